// The editor data module made from its resource: its components, lookups and records against their
// tables, the settings it reads at creation, its catalogues and system blocks, and its services.
#include "editor/graph/DMGraph.h"

#include "catalog/DMActions.h"
#include "drawing/DrawState.h"
#include "drawing/GraphObject.h"
#include "drawing/Layer.h"
#include "drawing/PictureObject.h"
#include "drawing/PointObjects.h"
#include "drawing/Seams.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "editor/blocks/BlockObject.h"
#include "objects/tools/Settings.h"
#include "objects/tools/Tools.h"
#include "platform/core/Reflection.h"
#include "platform/system/MessageBox.h"
#include "platform/system/Registry.h"
#include "platform/system/FileDialogService.h"
#include "platform/windows/TestServices.h"
#include "drawing/config/DrawWindowIntf.h"
#include "printing/Plotting.h"
#include "server/ServerPaths.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "TestPaths.h"

namespace {

// The sample catalogue folder of tools/make_sample_catalogs.py (ending in a separator); empty on failure.
QString Samples(QTemporaryDir& Dir) {
    // The generator writes into the folder behind Dir. Dir belongs to the caller and is taken by
    // reference because QTemporaryDir deletes its folder when it is destroyed, so the returned
    // path is good just as long as the caller's object lives.
    QProcess P;
    P.start(Python3(), {SourcePath("/tools/make_sample_catalogs.py"), Dir.path()});
    // Waits up to a minute. waitForFinished also returns false when the interpreter could not be
    // started, and the exit code is looked at only after the process has finished. The test is in
    // this order because exitCode means nothing for a process that is still running.
    if (!P.waitForFinished(60000) || P.exitCode() != 0) {
        // ADD_FAILURE and not a fatal assertion: gtest's ASSERT macros and FAIL return without a
        // value and so need a void function. The test is marked as failed here, and the caller has
        // to stop itself when it gets the empty string.
        ADD_FAILURE() << "generator: " << P.readAllStandardError().toStdString();
        return QString();
    }
    // The closing slash belongs to the result, because the value goes into CatDir as it is, in the
    // same form as the default folder of CreateModules.
    return Dir.path() + QLatin1Char('/');
}

// DM_Actions (whose actions and pictures the module refers to) and DM_Graph on a catalogue folder, with
// settings stores of their own.
class DMGraphTest : public testing::Test {
protected:
    // Points the registry at this test's temporary folder before the settings stores are made. The
    // modules are not made here: a test calls CreateModules itself, so that it can first write
    // settings that creation reads, install a message box sink or choose another catalogue folder.
    void SetUp() override {
        SetRegistryFolder(Registry.path());
        CreateSettingsStores();
    }
    // Undoes SetUp in reverse: the modules go first, then the stores, then the registry folder and
    // the catalogue folder. Tests that have already freed the modules arrive here with both
    // pointers null, as FreeModules resets them.
    void TearDown() override {
        FreeModules();
        FreeSettingsStores();
        SetRegistryFolder(QString());
        CatDir = SavedCatDir;
    }
    // CatDir has to be set before the modules are made, because TDM_Graph loads its catalogues
    // from it while it is created. The default names a folder that does not exist, which leaves
    // the catalogues empty and spares tests that need no blocks a run of the generator. The old
    // pointers are overwritten, so call FreeModules before calling this a second time.
    void CreateModules(const String& Folder = QStringLiteral("/nonexistent/folder/")) {
        CatDir = Folder;
        // The actions module comes first: the graph module's action list uses its image list, and
        // the zoom and property entries refer to its actions.
        Actions = Create<TDM_Actions>(nullptr);
        Graph = Create<TDM_Graph>(nullptr);
    }
    // Frees in the reverse order of creation, the graph module before the actions it refers to.
    // Setting the pointers to null lets a test call this early and TearDown call it again without
    // freeing a module twice.
    void FreeModules() {
        FreeObject(Graph);
        FreeObject(Actions);
        Graph = nullptr;
        Actions = nullptr;
    }
    // Finds a field by its name in the record. EXPECT is used because an ASSERT cannot return from
    // a function with a result; the message carries the name looked for, and the caller still
    // receives the pointer that FindField gave.
    TCustomQVField* Field(TQVDBRecord* R, const char* Name) {
        TCustomQVField* F = R->FindField(QString::fromLatin1(Name));
        EXPECT_NE(F, nullptr) << Name;
        return F;
    }

    // gtest makes a new fixture object for each test, so each one starts with an empty folder of
    // its own and settings written by one test do not reach the next. The folder is deleted with
    // the fixture, after TearDown has freed the stores.
    QTemporaryDir Registry;
    // Taken when the fixture is constructed, before SetUp and CreateModules run, so it holds the
    // value from outside the test, which TearDown puts back.
    String SavedCatDir = CatDir;
    // Both modules are created with no owner, so the fixture has to free them.
    TDM_Actions* Actions = nullptr;
    TDM_Graph* Graph = nullptr;
};

TEST_F(DMGraphTest, MadeFromItsResourceWithEveryComponent) {
    CreateModules();
    TDM_Graph& G = *Graph;
    EXPECT_EQ(DM_Graph(), &G);
    EXPECT_EQ(G.Name(), QStringLiteral("DM_Graph"));
    // The list type is spelled out because the members have different pointer types and the
    // compiler could not deduce a common one. Each converts to TComponent*, and a null member
    // stays null in that conversion, so the check below still sees it.
    for (TComponent* C : std::initializer_list<TComponent*>{
             G.Glyphs, G.ActionList, G.ZoomLookUp, G.LUp_Classes, G.SLUp_Text, G.LUp_DWGColor, G.R_GlobalDrawConfig,
             G.R_DrawWndConfig, G.R_RIPVIPConfig, G.R_PictureProp, G.R_TextItem, G.R_GraphItem, G.R_RefPoint,
             G.R_Layer, G.R_PLO_Plot, G.TD_TxtItems, G.TD_GraphItems, G.TD_RefPoints, G.PLO_Plot,
             G.CurentPicturePlotLayout, G.CurentPicturePlotData, G.Cat_SystemBlocks, G.Cat_RipProg, G.CatBlocksDlg,
             G.ColorDialog, G.act_DrawSelect, G.act_FileCopyEMFToClipboard, G.AC_PicProp, G.R_Block})
        EXPECT_NE(C, nullptr);
    // The two modules share one image list: the graph module's action list holds a reference to
    // the one in the actions module, which is why the actions module must exist first and be freed
    // last.
    EXPECT_EQ(G.ActionList->Images(), Actions->ImageList);
    // The zoom list: the view actions of the actions module, two columns.
    ASSERT_EQ(G.ZoomLookUp->GetCount(), 16);
    EXPECT_EQ(G.ZoomLookUp->Columns(), 2);
    EXPECT_EQ(G.AC_Zoom200->Action(), Actions->ActionList->FindAction(QStringLiteral("act_ViewZoom200")));
    EXPECT_EQ(G.AC_ZoomDyn->Action(), Actions->ActionList->FindAction(QStringLiteral("act_ViewZoomDynamic")));
    EXPECT_EQ(G.AC_PicProp->Action(), Actions->ActionList->FindAction(QStringLiteral("act_ViewDrawProperties")));
    // The selection lists: texts and graphics unsorted with duplicates, reference points without.
    ASSERT_NE(G.TextItems, nullptr);
    EXPECT_TRUE(G.TextItems->Duplicates() && G.TextItems->Unsorted());
    EXPECT_TRUE(G.GraphItems->Duplicates() && G.GraphItems->Unsorted());
    EXPECT_FALSE(G.RefPoints->Duplicates());
    // Process-wide values.
    EXPECT_TRUE(G.PaintPipeFlowDir && G.PaintPipeInsul && G.PaintCritItems);
    EXPECT_FALSE(G.PlotPipeFlowDir || G.PlotPipeInsul || G.PlotCritItems);
    // From here on the reference G points to a freed object and must not be used. The checks that
    // follow go through the process-wide functions instead.
    FreeModules();
    EXPECT_EQ(DM_Graph(), nullptr);
    // Kind 5 is in the kind list, with the caption "Linia", so an empty answer here shows that the
    // service no longer reaches the freed module and not just that the kind is unknown.
    EXPECT_EQ(EditorServices().KindCaption(5), String());
}

// ---- lookups ----

struct TRow {
    // One expected row of a lookup, in the order in which the tables below are written: caption,
    // number, text identifier, hint.
    const char* Caption;
    int Id;
    const char* IdStr;
    const char* Hint;  // nullptr: the caption stands for it
};

// Turns a whole lookup into one text, a line for each row, so that a single comparison covers the
// number of rows, their order and their contents, and a failure prints the differing lines. The
// first row of LUp_Allign becomes "Lewo|1||Równanie tekstu do lewej.", with nothing between the
// second and third bars because its text identifier is empty.
std::string Rows(TCustomLookUp* L) {
    std::string S;
    for (Integer I = 0; I < L->GetCount(); ++I) {
        TCustomLookUpItem* It = L->GetItem(I);
        S += It->GetCaption().toStdString() + "|" + std::to_string(It->GetId()) + "|" + It->GetIdStr().toStdString() +
             "|" + It->GetHint().toStdString() + "\n";
    }
    return S;
}

// The expected side in the same format as the overload above; the two must be changed together. A
// null hint is written as the caption, since a row without a hint answers GetHint with its
// caption: kind 1 gives "Punkt|1||Punkt". The parameter hides the function name inside the body.
std::string Rows(const std::vector<TRow>& Rows) {
    std::string S;
    for (const TRow& R : Rows)
        S += std::string(R.Caption) + "|" + std::to_string(R.Id) + "|" + R.IdStr + "|" + (R.Hint ? R.Hint : R.Caption) + "\n";
    return S;
}

TEST_F(DMGraphTest, LookupsHoldTheirRowsInOrder) {
    CreateModules();
    TDM_Graph& G = *Graph;
    // Written in the order of the list, which is not quite the order of the numbers: 96 stands
    // before 95. The comparison is by position, so sorting this table would make the test fail.
    // The captions are compared exactly, letter for letter.
    const std::vector<std::pair<int, const char*>> Kinds = {
        {1, "Punkt"}, {5, "Linia"}, {10, "Trójkąt"}, {11, "Trójkąt wypełniony"}, {15, "Prostokąt"},
        {16, "Prostokąt wypełniony"}, {20, "Łamana"}, {21, "Łamana wypełniona"}, {22, "Krzywa"},
        {23, "Krzywa wypełniona"}, {25, "Łuk"}, {26, "Łuk wypełniony"}, {30, "Półkole lub pół elipsy w poziomie"},
        {31, "Półkole lub pół elipsy w pionie"}, {35, "Półkole lub pół elipsy w poziomie wypełniona"},
        {36, "Półkole lub pół elipsy w pionie wypełniona"}, {40, "Okrąg lub elipsa"}, {41, "Okrąg lub elipsa wypełniona"},
        {45, "Tekst"}, {46, "Tekst w ramce"}, {47, "Tekst w ramce wypełnionej"}, {55, "Etykieta elementu instalacji"},
        {60, "Etykieta tekstowa"}, {65, "Rysunek"}, {68, "Blok"}, {80, "Rzędna zerowa (odniesienia)"}, {81, "Rzędna"},
        {85, "Wymiarowanie poziome"}, {86, "Wymiarowanie pionowe"}, {96, "Punkt wstawiania obiektu"},
        {95, "Punk podłączenia innego obiektu"}, {97, "Punkt odniesienia względem innego obiektu"},
        {98, "Punkt selektora odbicia względem poziomej osi przechodzącej przez punkt wstawiania obiektu"},
        {99, "Punkt selektora odbicia względem pionowej osi przechodzącej przez punkt wstawiania obiektu"},
        {100, "Punkt selektora obrotu"}};
    // The kinds carry neither a text identifier nor a hint of their own, so the short pairs above
    // are widened to full rows with an empty identifier and a null hint, which the expected text
    // fills with the caption.
    std::vector<TRow> KindRows;
    for (const auto& [Id, Caption] : Kinds) KindRows.push_back({Caption, Id, "", nullptr});

    // The member Rows has the same name as the two functions outside. In the loop below the
    // unqualified name is still the functions, and the argument type picks the overload: a lookup
    // pointer or a vector of expected rows.
    struct TCase {
        TCustomLookUp* List;
        std::vector<TRow> Rows;
    };
    // Null hints mark rows where the lookup is expected to repeat its caption; a hint written out
    // must differ from it in the resource. The text identifiers can carry data of their own, such
    // as the factor to metres in the units list, "0.01" for centimetres.
    const std::vector<TCase> Cases = {
        {G.LUp_Classes, KindRows},
        {G.LUp_Allign,
         {{"Lewo", 1, "", "Równanie tekstu do lewej."},
          {"Środek", 2, "", "Równanie tekstu do środka."},
          {"Prawo", 3, "", "Równanie tekstu do prawej."}}},
        {G.LUp_PointsOptions,
         {{"(X) - Równaj do X", 0, "X", "Wyrównywanie do współrzędnej X."},
          {"(Y) - Równaj do Y", 1, "Y", "Wyrównywanie do współrzędnej Y."},
          {"(C) - Twórz konektor przy podłączaniu obiektu", 2, "C", nullptr},
          {"(I) - Równaj tylko przy pierwszym wstawianiu.", 3, "I", nullptr},
          {"(V) - Wymuś lustrzane odbicie V.", 4, "V", "Wymuś lustrzane odbicie względem osi pionowej."},
          {"(H) - Wymuś lustrzane odbicie H.", 5, "H", "Wymuś lustrzane odbicie względem osi poziomej."},
          {"(M) - Maluj punkt", 6, "M", "Przy przesuwaniu maluj ten punkt."},
          {"(N) - Nie podłączaj do znalezionego obiektu", 7, "N", nullptr},
          {"(O) - Uwzględniaj punkt przy określaniu odległości od obiektu", 8, "O", nullptr}}},
        {G.LUp_ColorMode,
         {{"Domyślnie", 0, "", nullptr}, {"W kolorze", 1, "", nullptr}, {"W odcieniach szarości", 2, "", nullptr},
          {"W odcieniach szarości ciemniej", 3, "", nullptr}, {"Czarno biało", 4, "", nullptr},
          {"Monochromatycznie", 7, "", nullptr}, {"Monochromatycznie wszystko", 8, "", nullptr}}},
        {G.LUp_RipPaintMode,
         {{"Domyślnie", 0, "", nullptr}, {"Standardowy (szybki)", 1, "", nullptr}, {"Z pogrubianiem", 2, "", nullptr},
          {"Z wygładzaniem", 3, "", nullptr}}},
        {G.LUp_PlotScale,
         {{"1:10", 10, "", nullptr}, {"1:20", 20, "", nullptr}, {"1:50", 50, "", nullptr}, {"1:100", 100, "", nullptr},
          {"1:200", 200, "", nullptr}, {"1:500", 500, "", nullptr}, {"1:1000", 1000, "", nullptr},
          {"Skala użytkownika", -1, "", nullptr}, {"Wypełnij kartkę", -2, "", nullptr}}},
        {G.LUp_PictureUnits,
         {{"Milimetry [mm]", 0, "0.001", nullptr}, {"Centymetry [cm]", 1, "0.01", nullptr}, {"Metry [m]", 2, "1", nullptr},
          {"Cale [in]", 3, "0.0254", nullptr}, {"Stopy [ft.]", 4, "0.304", nullptr}}},
        {G.LUp_PictureType,
         {{"Rozwinięcie", 0, "0", "Rysunek rozwinięcia instalacji."},
          {"Rzut", 1, "1", "Rysunek rzutu instalacji."},
          {"Rysunek", 2, "2", "Rysunek przeznaczony wyłącznie do rysowania (nie jest uwzględniany w trakcie obliczeń)."}}},
        {G.LUp_DXFDWGAttchedStoreMode,
         {{"Zawsze z pytaniem", 0, "", "Zapisuj zawsze zadając pytanie gdy jest już plik a takiej nazwie."},
          {"Zawsze bez pytania", 1, "", "Zachowuj zawsze bez pytania nawet gdy jest już plik o takiej nazwie."},
          {"Gdy nowsze lub brak", 2, "",
           "Zachowuj tylko gdy wstawiony plik jest nowszy lub gdy w folderze nie ma jeszcze takiego pliku."}}},
        {G.LUp_LabelRowStyle,
         {{"Bez ramki", 0, "", nullptr}, {"Ramka", 1, "", nullptr}, {"Góra", 2, "", nullptr}, {"Boki", 3, "", nullptr},
          {"Dół", 4, "", nullptr}, {"Ramka zaokr.", 5, "", nullptr}, {"Góra zaokr.", 6, "", nullptr},
          {"Dół zaokr.", 7, "", nullptr}, {"Ram góra zaokr.", 8, "", nullptr}, {"Ram dół zaokr.", 9, "", nullptr}}},
        {G.LUp_LabelStyle,
         {{"0", 0, "0", nullptr}, {"1", 1, "1", nullptr}, {"2", 2, "2", nullptr}, {"3", 3, "3", nullptr},
          {"4", 4, "4", nullptr}, {"5", 5, "5", nullptr}}},
    };
    for (const TCase& C : Cases) {
        // Fatal, because the next line reads the list through this pointer, both for its rows and
        // for the name in the message.
        ASSERT_NE(C.List, nullptr);
        EXPECT_EQ(Rows(C.List), Rows(C.Rows)) << C.List->Name().toStdString();
    }

    // The sub-lookups offer these ids of their source, in the source's order.
    struct TSubCase {
        // Sub is the list under test, Source the lookup it must be attached to, and Ids the
        // numbers it lets through. The captions need no check here, as those of the sources were
        // compared above.
        TSubLookUp* Sub;
        TCustomLookUp* Source;
        std::vector<int> Ids;
    };
    // A sub-lookup filters its source by number. Of the seven colour modes 0, 1, 2, 3, 4, 7 and 8,
    // SLUp_ColorMode leaves out 0, the default entry, and SLUp_PlotColorMode also leaves out the
    // monochrome modes 7 and 8. An id missing from the source would shorten the collected list and
    // fail the comparison.
    for (const TSubCase& C : std::vector<TSubCase>{{G.SLUp_Traingle, G.LUp_Classes, {10, 11}},
                                                   {G.SLUp_Rectangle, G.LUp_Classes, {15, 16}},
                                                   {G.SLUp_PolyLine, G.LUp_Classes, {20, 21}},
                                                   {G.SLUp_PolyBezier, G.LUp_Classes, {22, 23}},
                                                   {G.SLUp_Arc, G.LUp_Classes, {25, 26}},
                                                   {G.SLUp_Arc2, G.LUp_Classes, {30, 31, 35, 36}},
                                                   {G.SLUp_Elipse, G.LUp_Classes, {40, 41}},
                                                   {G.SLUp_Text, G.LUp_Classes, {45, 46, 47}},
                                                   {G.SLUp_ColorMode, G.LUp_ColorMode, {1, 2, 3, 4, 7, 8}},
                                                   {G.SLUp_PlotColorMode, G.LUp_ColorMode, {1, 2, 3, 4}},
                                                   {G.SLUp_RipPaintMode, G.LUp_RipPaintMode, {1, 2, 3}},
                                                   {G.SLUp_RoomLabelStyle, G.LUp_LabelStyle, {1, 3, 5}}}) {
        // Adds the sub-lookup's name to the failures inside this round, which would otherwise all
        // point at the same lines.
        SCOPED_TRACE(C.Sub->Name().toStdString());
        EXPECT_EQ(C.Sub->LookUp(), C.Source);
        std::vector<int> Ids;
        // The numbers are collected into a vector first, so that one comparison checks count,
        // values and order together.
        for (Integer I = 0; I < C.Sub->GetCount(); ++I) Ids.push_back(C.Sub->GetItem(I)->GetId());
        EXPECT_EQ(Ids, C.Ids);
    }

    // The pen, colour and font lists: the first ones with the "Jak warstwa" row, the second ones without.
    for (auto [With, Without] : std::vector<std::pair<TCustomLookUp*, TCustomLookUp*>>{
             {G.LUp_Color, G.LUp_Color2}, {G.LUp_LineColor, G.LUp_LineColor2}, {G.LUp_PenWidth, G.LUp_PenWidth2},
             {G.LUp_PenStyle, G.LUp_PenStyle2}, {G.LUp_FontSize, G.LUp_FontSize2}, {G.LUp_FontStyle, G.LUp_FontStyle2},
             {G.LUp_Font, G.LUp_Font2}}) {
        SCOPED_TRACE(With->Name().toStdString());
        // Stops the test before row 0 of an empty list is read. The list without the layer row
        // gets a softer treatment below: it may be empty, and then it has no first row to compare.
        // The braces there keep gtest's macro, which contains an if and else of its own, apart
        // from the outer if.
        ASSERT_GT(With->GetCount(), 0);
        EXPECT_EQ(With->GetItem(0)->GetCaption(), QStringLiteral("Jak warstwa"));
        if (Without->GetCount() > 0) { EXPECT_NE(Without->GetItem(0)->GetCaption(), QStringLiteral("Jak warstwa")); }
    }
    EXPECT_EQ(G.LUp_LineColor->GlyphShape(), lgs_Line);
    EXPECT_EQ(G.LUp_LineColor2->GlyphShape(), lgs_Line);
    EXPECT_EQ(G.LUp_DWGColor->GlyphShape(), lgs_Line);
    EXPECT_EQ(G.LUp_Color->GlyphShape(), lgs_Square);
    EXPECT_TRUE(G.LUp_DWGColor->SlimRows());
    EXPECT_EQ(G.LUp_DWGColor->GetCount(), 256);
    // RGB entries are off after creation (a colour outside the sixteen has no row).
    EXPECT_FALSE(G.LUp_Color->RGBColors());
    EXPECT_FALSE(G.LUp_LineColor->RGBColors());
    // TrueType fonts of screen and printer.
    EXPECT_EQ(G.LUp_Font->FontDevice(), fdBoth);
    EXPECT_TRUE(G.LUp_Font->FontOptions().Contains(fdTrueTypeOnly));
    EXPECT_TRUE(G.LUp_Font2->FontOptions().Contains(fdTrueTypeOnly));
}

TEST_F(DMGraphTest, KindCaptionsAndHintsComeFromTheKindList) {
    CreateModules();
    // Starts with a text, so that the empty result below proves that the handler cleared its
    // output parameter and did not just leave it alone.
    String S = QStringLiteral("x");
    // 87 lies between the numbers in use, after 86 and before 95, so this is a gap in the list and
    // not a value beyond its end.
    Graph->KindCaption(87, S);
    EXPECT_TRUE(S.isEmpty());  // a kind the list lacks
    Graph->KindHint(68, S);
    EXPECT_EQ(S, QStringLiteral("Blok"));  // no hint: the caption
    // Kinds that the list does not hold have an empty hint. For 88 the string still contains
    // "Blok" from the call before, so that first round also shows that an old text is cleared.
    for (Byte K : {88, 110, 111, 112}) {
        Graph->KindHint(K, S);
        EXPECT_TRUE(S.isEmpty()) << int(K);
    }
    Graph->KindCaption(96, S);
    EXPECT_EQ(S, QStringLiteral("Punkt wstawiania obiektu"));
    // The objects reach them through the drawing model.
    TPointObject P(0, 0);
    // The string is new, so the caption in it can only come from the object's call, which gets it
    // from the module through the drawing model's services.
    String T;
    P.GetTypeStr(T);
    EXPECT_EQ(T, QStringLiteral("Punkt"));
    TBlockObject B(0, 0);
    B.GetHint(T);
    // Only the beginning is compared: the kind's caption and the opening quotation mark. What
    // follows depends on the block the object shows, which this test leaves open.
    EXPECT_TRUE(T.startsWith(QStringLiteral("Blok \""))) << T.toStdString();
    // S still holds the caption of kind 96 here, so the empty result shows that the handler writes
    // its output for a layer number it has no name for.
    Graph->GetLayerIdName(3, S);
    EXPECT_TRUE(S.isEmpty());
}

// ---- records ----

// Kind, property, caption, lookup, units, minimum, maximum, increment ("" where the table gives none).
struct TFieldRow {
    // The component name of the field. It is compared on its own and is not part of the text
    // Describe makes.
    const char* Name;
    // The class name of the field. Property fields work on a property of the record's linked
    // object, data fields keep a value of their own and event fields take theirs from handlers;
    // only the first sort has an entry under Property.
    const char* Kind;
    const char* Property;
    const char* Caption;
    const char* LookUp;
    const char* Units;
    // The limits and the step are texts, compared with the property's value as a string. An empty
    // one means "not checked", not "has none".
    const char* Min;
    const char* Max;
    const char* Step;
};

// Describes an actual field in the format of the overload for the expected row. For
// PF_MaxSelectDist both must give "TPropertyIntegerField|MaxSelectDist|Maksymalna odległość
// odnajdywania obiektu||cm|1|100|1", where the empty place after the caption is the missing
// lookup. Want is needed only to know which limits to read.
std::string Describe(TCustomQVField* F, const TFieldRow& Want) {
    auto Prop = [&](const char* Name) -> std::string {
        const String N = QString::fromLatin1(Name);
        // Not every field class publishes every property: a boolean field need not have an
        // increment. Asking first lets one function serve the different classes, and a property
        // that is absent reads as an empty text.
        return IsPublishedProp(F, N) ? GetPropValue(F, N).AsString().toStdString() : std::string();
    };
    std::string S = F->ClassType()->ClassName().toStdString() + "|" + Prop("ValueProperty") + "|" +
                    F->Caption().toStdString() + "|" + (F->LookUp() ? F->LookUp()->Name().toStdString() : "") + "|" +
                    F->Units().toStdString();
    // A limit is read only where the table names one, so both sides are empty otherwise. A field
    // whose limit is left blank in the table therefore passes whatever its limit is; fill in the
    // column to have it checked.
    S += std::string("|") + (*Want.Min ? Prop("MinValue") : "") + "|" + (*Want.Max ? Prop("MaxValue") : "") + "|" +
         (*Want.Step ? Prop("Increment") : "");
    return S;
}

// Must keep the order and the separators of the overload above, since the two texts are compared
// as they are.
std::string Describe(const TFieldRow& R) {
    return std::string(R.Kind) + "|" + R.Property + "|" + R.Caption + "|" + R.LookUp + "|" + R.Units + "|" + R.Min + "|" +
           R.Max + "|" + R.Step;
}

TEST_F(DMGraphTest, RecordFieldsFollowTheirTables) {
    CreateModules();
    TDM_Graph& G = *Graph;
    const char* PL = "TPropertyLookUpField";
    const char* PI = "TPropertyIntegerField";
    const char* PB = "TPropertyBooleanField";
    const char* DB = "TDataBooleanField";
    // The fields are listed in the order in which the record holds them, and the loop below
    // compares them by position. A field added to the resource needs its row at the same place
    // here.
    const std::vector<std::pair<TQVDBRecord*, std::vector<TFieldRow>>> Records = {
        {G.R_GlobalDrawConfig,
         {{"PF_SelectorColor", PL, "SelectorColor", "Kolor selektora", "LUp_Color2", "", "", "", ""},
          {"PF_ConnectorPenColor", PL, "ConnectorPenColor", "Kolor łącznika", "LUp_Color2", "", "", "", ""},
          {"PF_ConnectorBrushColor", PL, "ConnectorBrushColor", "Kolor tła łącznika", "LUp_Color2", "", "", "", ""},
          {"PF_FoundObjectColor", PL, "FoundObjectColor", "Kolor znalezionego obiektu", "LUp_Color2", "", "", "", ""},
          {"PF_FoundSelObjectColor", PL, "FoundSelObjectColor", "Kolor znalezionego zaznaczonego obiektu", "LUp_Color2", "", "", "", ""},
          {"PF_SelectedObjectColor", PL, "SelectedObjectColor", "Kolor zaznaczonego obiektu", "LUp_Color2", "", "", "", ""},
          {"PF_GridColor", PL, "GridColor", "Kolor punktów siatki", "LUp_Color2", "", "", "", ""},
          {"PF_ThreadCursorColor", PL, "ThreadCursorColor", "Kolor kursora nitkowego", "LUp_Color2", "", "", "", ""},
          {"PF_GroupFrameColor", PL, "GroupFrameColor", "Kolor ramki grupy obiektów", "LUp_Color2", "", "", "", ""},
          {"PF_MovingObjectColor", PL, "MovingObjectColor", "Kolor obiektów w trakcie przesuwania", "LUp_Color2", "", "", "", ""},
          {"PF_MovingObjectPenStyle", PL, "MovingObjectPenStyle", "Styl linii obiektów w trakcie przesuwania", "LUp_PenStyle2", "", "", "", ""},
          {"PF_DefMonoColor", PI, "DefMonoColor", "Kolor monochromatycznego rysunku", "", "", "0", "16777215", ""},
          {"PF_DefRipPaintMode", PL, "DefRipPaintMode", "Malowanie map bitowych", "SLUp_RipPaintMode", "", "", "", ""},
          {"PF_DefColorMode", PL, "DefColorMode", "Odwzorowanie kolorów", "SLUp_ColorMode", "", "", "", ""},
          {"PF_LightGrayLevel", "TPropertyByteField", "LightGrayLevel", "Szarość poprzedniego rysunku.", "", "", "", "250", "1"},
          {"PF_SelInWindow", PB, "SelInWindow", "Zaznaczaj obiekty w oknie", "", "", "", "", ""},
          {"PF_ThreadCursor", PB, "ThreadCursor", "Kursor nitkowy", "", "", "", "", ""},
          {"PF_DrawInsertingObject", PB, "DrawInsertingObject", "Rysuj wstawiany obiekt", "", "", "", "", ""},
          {"PF_MouseWheelScroll", PB, "MouseWheelScroll", "Przewijanie rysunku rolką myszki", "", "", "", "", ""},
          {"PF_SelCross", DB, "", "Zaznaczaj przecięte obiekty", "", "", "", "", ""},
          {"PF_ConnSupport", PB, "ConnSupport", "Wspomaganie łączenia", "", "", "", "", ""},
          {"PF_Orto", PB, "Orto", "Rysowanie w trybie ORTO", "", "", "", "", ""},
          {"PF_MaxSelectDist", PI, "MaxSelectDist", "Maksymalna odległość odnajdywania obiektu", "", "cm", "1", "100", "1"},
          {"PF_MaxGluDist", PI, "MaxGluDist", "Maksymalna odległość sklejania", "", "cm", "1", "100", "1"},
          {"PF_DefaultAutoConnectDist", PI, "DefaultAutoConnectDist", "Maksymalny odstęp auto łączenia", "", "cm", "1", "100", "1"},
          {"PF_DrawDelay", PI, "DrawDelay", "Opóźnienie rysowania", "", "ms", "50", "1000", "50"},
          {"PF_PanTimerInterval", PI, "PanTimerInterval", "Wyłączanie trybu przesuwania", "", "ms", "500", "100000", "100"},
          {"PF_IgnoreDistance", PI, "IgnoreDistance", "Dystans ignorowania obiektu", "", "cm", "100", "1000", "100"},
          {"PF_MaxUndoLimit", PI, "MaxUndoLimit", "Limit cofania", "", "", "1", "1000000", "100"},
          {"PF_StartInvalidateNo", PI, "StartInvalidateNo", "Limit wymuszenia odmalowania okna", "", "", "0", "10000", "100"},
          {"PF_MinScreenTextHeigh", PI, "MinScreenTextHeigh", "Wysokość upraszczania tekstu", "", "punkty", "0", "10", "1"},
          {"PF_MinConnScale", PI, "MinConnScale", "Skala ukrywania łączników", "", "%", "0", "50", "10"},
          {"PF_MinSimpleScale", PI, "MinSimpleScale", "Skala upraszczania rysunku", "", "%", "0", "50", "1"},
          {"PF_ConSize", PI, "ConSize", "Wielkość łącznika", "", "", "1", "10", "1"},
          {"PF_SelectorSize", PI, "SelectorSize", "Wielkość selektora", "", "", "1", "10", ""},
          {"PF_MinLabelLen", PI, "MinLabelLen", "Minimalna długość etykiety", "", "", "1", "100", "1"},
          {"PF_LabelMargin", PI, "LabelMargin", "Margines etykiety", "", "%", "0", "100", "1"},
          {"PF_DimOver", PI, "DimOver", "Przedłużenie linii wymiarowej", "", "", "0", "100", "1"},
          {"PF_DimLineDist", PI, "DimLineDist", "Odległość linii wymiarowej", "", "", "0", "100", "1"},
          {"PF_DimTextDist", PI, "DimTextDist", "Odległość wymiaru od linii", "", "%", "0", "100", "1"},
          {"PF_WinPicFileName", "TEventStringField", "", "Plik z rysunkiem", "", "", "", "", ""},
          {"PF_DXFDWGFileName", "TEventStringField", "", "Plik dla rysunku DXF lub DWG", "", "", "", "", ""},
          {"PF_EMFWMFFileName", "TEventStringField", "", "Plik dla rysunku EMF lub WMF", "", "", "", "", ""},
          {"PF_DiagramPlanSynchro", DB, "", "Synchronizacja rzutu z rozwinięciem", "", "", "", "", ""},
          {"PF_SynchroPanDataSelect", DB, "", "Umieszczaj w tabeli danych elementy zaznaczone na rzucie", "", "", "", "", ""},
          {"PF_SynchroDiagrams", DB, "", "Synchronizuj rozwinięcia", "", "", "", "", ""},
          {"PF_SynchroPlans", DB, "", "Synchronizuj rzuty", "", "", "", "", ""},
          {"PF_SynchroPictures", DB, "", "Synchronizuj rysunki", "", "", "", "", ""},
          {"PF_SynchroDataRes", DB, "", "Synchronizuj dane z wynikami", "", "", "", "", ""},
          {"PF_GrayTypeEQPrevPicture", DB, "", "Maluj gdy tego samego typu", "", "", "", "", ""},
          {"PF_DrawBlocksInCatListBox", DB, "", "Maluj minatury bloków", "", "", "", "", ""},
          {"PF_ContinuePipesDraw", DB, "", "Maluj przewody tak jak łamane.", "", "", "", "", ""},
          {"PF_PaintPipeFlowDir", "TEventBooleanField", "", "Pokazuj kierunek przepływu w przewodach.", "", "", "", "", ""},
          {"PF_PaintPipeInsul", "TEventBooleanField", "", "Pokazuj izolację na przewodach", "", "", "", "", ""},
          {"PF_PaintCritItems", "TEventBooleanField", "", "Pokazuj gałęzie i obiegi krytyczne", "", "", "", "", ""}}},
        {G.R_DrawWndConfig,
         {{"PF_Scale", PI, "Scale", "Skala", "ZoomLookUp", "%", "1", "200", "5"},
          {"PF_Grid", PI, "Grid", "Wielkość siatki", "", "cm", "5", "1000", "1"},
          {"PF_Snap", PI, "Snap", "Skok kursora", "", "cm", "1", "1000", "1"},
          {"PF_ShowGrid", PB, "ShowGrid", "Pokaż siatkę", "", "", "", "", ""},
          {"PF_HRulerVisible", PB, "HRulerVisible", "Pokaż poziomą linijkę", "", "", "", "", ""},
          {"PF_VRulerVisible", PB, "VRulerVisible", "Pokaż pionową linijkę", "", "", "", "", ""},
          {"PF_SnapOn", PB, "SnapOn", "Włącz skok ", "", "", "", "", ""},
          {"PF_ShowCords", PB, "ShowCords", "Pokazuj współrzędne", "", "", "", "", ""},
          {"PF_GrayPrevPicture", PB, "GrayPrevPicture", "Maluj poprzedni rysunek", "", "", "", "", ""},
          {"PF_SynchroPrevPicture", PB, "SynchroPrevPicture", "Synchronizuj z poprzednim", "", "", "", "", ""}}},
        {G.R_RIPVIPConfig,
         {{"PF_DXFDWGTurnOffNotPrintLayersOnStore", DB, "", "Wyłączaj warstwy nieprzeznaczone do druku", "", "", "", "", ""},
          {"PF_DXFDWGTurnOffFillLayersOnStore", DB, "", "Wyłączaj warstwy z wypełnieniami obiektów", "", "", "", "", ""},
          {"PF_DXFDWGUseTextAlignment", DB, "", "Używaj funkcje równania tekstu", "", "", "", "", ""},
          {"PF_DXFDWGAttachedFilesStoreMode", "TDataLookUpField", "", "Zapisywanie wstawionych rysunków DXF i DWG.",
           "LUp_DXFDWGAttchedStoreMode", "", "", "", ""},
          {"PF_RIPConvertBMPICOtoTIF", DB, "", "Konwertuj pliki BMP i ICO do formatu TIF", "", "", "", "", ""},
          {"PF_RipWarningSize", "TDataIntegerField", "", "Zalecana maksymalna wielkość rysunku", "", "[MB]", "1", "500", ""}}},
        {G.R_PictureProp,
         {{"PF_PictureColorMode", PL, "ColorModeF", "Odwzorowanie kolorów", "LUp_ColorMode", "", "", "", ""},
          {"PF_MonoColor", PI, "MonoColorF", "Monochromatyczny kolor rysunku", "", "", "0", "16777215", ""},
          {"PF_RipPaintMode", PL, "RipPaintModeF", "Malowanie mapy bitowej", "LUp_RipPaintMode", "", "", "", ""},
          {"PF_PicFormatName", "TPropertyStringField", "PicFormatName", "Typ rysunku", "", "", "", "", ""},
          {"PF_PictureFileName", "TPropertyStringField", "FileName", "Wczytany z pliku", "", "", "", "", ""},
          {"PF_DateTime", "TPropertyFloatField", "DateTime", "Data i czas utworzenia rysunku", "", "", "", "", ""},
          {"PF_PctureFilled", PB, "Filled", "Maluj z wypełnieniem", "", "", "", "", ""}}},
    };
    for (const auto& [R, Fields] : Records) {
        SCOPED_TRACE(R->Name().toStdString());
        // Fatal, since the loop below indexes the table with the record's field numbers and a
        // longer record would read past its end.
        ASSERT_EQ(R->GetFieldCount(), Integer(Fields.size()));
        for (Integer I = 0; I < R->GetFieldCount(); ++I) {
            TCustomQVField* F = R->GetField(I);
            // Checked apart from the description, so that two fields that have changed places are
            // reported by name and not just as differing properties.
            EXPECT_EQ(F->Name().toStdString(), Fields[I].Name);
            EXPECT_EQ(Describe(F, Fields[I]), Describe(Fields[I])) << Fields[I].Name;
        }
    }
    // The data fields' defaults.
    for (auto [Name, Want] : std::vector<std::pair<const char*, bool>>{
             {"PF_SelCross", false}, {"PF_DiagramPlanSynchro", true}, {"PF_SynchroPanDataSelect", true},
             {"PF_SynchroDiagrams", true}, {"PF_SynchroPlans", true}, {"PF_SynchroPictures", false},
             {"PF_SynchroDataRes", true}, {"PF_GrayTypeEQPrevPicture", true}, {"PF_DrawBlocksInCatListBox", true},
             {"PF_ContinuePipesDraw", true}})
        EXPECT_EQ(Field(G.R_GlobalDrawConfig, Name)->GetAsBoolean(), Want) << Name;
    for (auto [Name, Want] : std::vector<std::pair<const char*, bool>>{{"PF_DXFDWGTurnOffNotPrintLayersOnStore", true},
                                                                       {"PF_DXFDWGTurnOffFillLayersOnStore", true},
                                                                       {"PF_DXFDWGUseTextAlignment", false},
                                                                       {"PF_RIPConvertBMPICOtoTIF", true}})
        EXPECT_EQ(Field(G.R_RIPVIPConfig, Name)->GetAsBoolean(), Want) << Name;
    // The defaults are those the resource gives when no stored settings exist, which holds here
    // because the fixture's registry folder is new. Mode 0 is the entry "Zawsze z pytaniem", and
    // 20 lies inside the range of 1 to 500 given above.
    EXPECT_EQ(Field(G.R_RIPVIPConfig, "PF_DXFDWGAttachedFilesStoreMode")->GetAsInteger(), 0);
    EXPECT_EQ(Field(G.R_RIPVIPConfig, "PF_RipWarningSize")->GetAsInteger(), 20);
    // One radio group for the two selection rules.
    EXPECT_EQ(GetPropValue(Field(G.R_GlobalDrawConfig, "PF_SelInWindow"), QStringLiteral("GroupIndex")).AsString(), QStringLiteral("1"));
    EXPECT_EQ(GetPropValue(Field(G.R_GlobalDrawConfig, "PF_SelCross"), QStringLiteral("GroupIndex")).AsString(), QStringLiteral("1"));
    // The date accepts any value (no range) and is read only; the formula of the default colour.
    TCustomQVField* Date = Field(G.R_PictureProp, "PF_DateTime");
    EXPECT_GT(GetPropValue(Date, QStringLiteral("MinValue")).AsDouble(), GetPropValue(Date, QStringLiteral("MaxValue")).AsDouble());
    EXPECT_TRUE(Date->ReadOnly());
    EXPECT_EQ(GetPropValue(Field(G.R_GlobalDrawConfig, "PF_DefMonoColor"), QStringLiteral("FormulaProperty")).AsString(),
              QStringLiteral("ForDefMonoColor"));
    // Hidden after creation.
    EXPECT_FALSE(Field(G.R_PictureProp, "PF_MonoColor")->Visible());
    EXPECT_FALSE(Field(G.R_PictureProp, "PF_PictureColorMode")->Visible());
    // The configuration record reads and writes the process-wide configuration.
    EXPECT_EQ(G.R_GlobalDrawConfig->LinkObject(), GlobalDrawConfig());
    // Writes through the field and reads the object directly, which shows that the record is
    // linked to the one shared configuration and not to a copy. 42 is inside the field's range of
    // 1 to 100. The configuration outlives the module; creating the next one resets it to the
    // defaults first.
    Field(G.R_GlobalDrawConfig, "PF_MaxSelectDist")->SetAsInteger(42);
    EXPECT_EQ(GlobalDrawConfig()->MaxSelectDist, 42);
}

// ---- settings ----

TEST_F(DMGraphTest, CreationReadsTheConfigurationAndCustomColoursOfStoreOne) {
    // What a previous run left: two configuration values, a damaged store mode and custom colours, one of
    // them blank; and a value in another store, which is not read.
    auto Put = [](const char* Section, Integer Value, Byte Store = 1) {
        // A field's setting lies in a section made of the record's and the field's names. These
        // values are stored under the name "V"; store 1 is the one that creation reads.
        WriteSettingInt(Value, QString::fromLatin1(Section), QStringLiteral("V"), Store);
    };
    Put("R_GlobalDrawConfig\\PF_MaxSelectDist", 7);
    WriteSettingBool(false, QStringLiteral("R_GlobalDrawConfig\\PF_ThreadCursor"), QStringLiteral("V"), 1);
    // Written to store 2 on purpose. 900 is a valid delay, in the range of 50 to 1000, so it could
    // only be missing afterwards because that store was not read.
    Put("R_GlobalDrawConfig\\PF_DrawDelay", 900, 2);
    Put("R_RIPVIPConfig\\PF_RipWarningSize", 64);
    // The lookup field keeps its value under "F" and as text, unlike the ones above. -5 is not a
    // number of the mode list, which has 0, 1 and 2.
    WriteSettingString(QStringLiteral("-5"), QStringLiteral("R_RIPVIPConfig\\PF_DXFDWGAttachedFilesStoreMode"),
                       QStringLiteral("F"), 1);
    // Writes sixteen entries, of which number 3 is only blanks. The others are a name with a
    // letter and six hexadecimal digits: for 4 the letter is 'A' + 4 = 'E' and the value 4 *
    // 0x101010 = 0x404040, giving "ColorE=404040". The padding with zeros matters for entry 0,
    // which must read 000000.
    for (int I = 0; I < 16; ++I)
        WriteSettingString(I == 3 ? QStringLiteral("   ") : QStringLiteral("Color%1=%2").arg(QChar('A' + I)).arg(0x101010 * I, 6, 16, QChar('0')),
                           QStringLiteral("DM_Graph"), QStringLiteral("CustomColor%1").arg(I), 1);
    // Must stand before CreateModules. The value is neither the stored 900 nor inside the field's
    // range, so finding it later would mean that creation had skipped the defaults.
    GlobalDrawConfig()->DrawDelay = 12345;  // the defaults come first
    CreateModules();
    TDM_Graph& G = *Graph;
    TGlobalDrawConfig* C = GlobalDrawConfig();
    EXPECT_EQ(C->MaxSelectDist, 7);
    EXPECT_FALSE(C->ThreadCursor);
    // Two checks in place of the default's own number, so that the default can change without
    // touching this test: not 12345 means that the defaults were set, not 900 means that store 2
    // was left alone.
    EXPECT_NE(C->DrawDelay, 12345);
    EXPECT_NE(C->DrawDelay, 900);
    EXPECT_EQ(Field(G.R_RIPVIPConfig, "PF_RipWarningSize")->GetAsInteger(), 64);
    // The stored -5 does not come through; the field ends at 0, the first mode, which is also its
    // default.
    EXPECT_EQ(Field(G.R_RIPVIPConfig, "PF_DXFDWGAttachedFilesStoreMode")->GetAsInteger(), 0);
    // Fifteen colours: the blank one adds none, the ones after it are still read.
    TStrings* Custom = G.ColorDialog->CustomColors();
    // Sixteen entries less the blank one. Fatal, because the lines below index the list up to 14.
    ASSERT_EQ(Custom->Count(), 15);
    EXPECT_EQ((*Custom)[0], QStringLiteral("ColorA=000000"));
    // The list closes up over the blank entry: stored number 3 adds nothing, so number 4, ColorE,
    // moves to index 3 and number 15, ColorP, to index 14.
    EXPECT_EQ((*Custom)[3], QStringLiteral("ColorE=404040"));
    EXPECT_EQ((*Custom)[14], QStringLiteral("ColorP=f0f0f0"));
    // Nothing is written back.
    Field(G.R_RIPVIPConfig, "PF_RipWarningSize")->SetAsInteger(99);
    FreeModules();
    // The field held 99 when the module was freed, but the store still has the 64 written at the
    // start. The stores belong to the fixture, so they can be read after the modules are gone.
    EXPECT_EQ(ReadSettingInt(QStringLiteral("R_RIPVIPConfig\\PF_RipWarningSize"), QStringLiteral("V"), 1, 0), 64);
}

TEST_F(DMGraphTest, AValidStoredModeReadsBackAndTheFirstModeIsTheLimit) {
    // Each pair is a mode to store and the mode to read back. 0 follows 2 in the same store, so it
    // also proves that saving overwrites the earlier value. -1 is below the first entry and comes
    // back as 0.
    for (auto [Stored, Want] : std::vector<std::pair<int, int>>{{2, 2}, {0, 0}, {-1, 0}}) {
        SCOPED_TRACE(Stored);
        CreateModules();
        TCustomQVField* F = Field(Graph->R_RIPVIPConfig, "PF_DXFDWGAttachedFilesStoreMode");
        // The cast relies on the field being a TDataLookUpField, which the test of the record
        // tables checks by class name. SetValue is not available through the base pointer that
        // Field returns.
        static_cast<TDataLookUpField*>(F)->SetValue(Stored);
        // Saving has to be asked for, as freeing the module writes nothing back. The second module
        // then reads the value during its creation, as it would at the next start of the program.
        Graph->R_RIPVIPConfig->SaveToRegistry(String(), 1);
        FreeModules();
        CreateModules();
        EXPECT_EQ(Field(Graph->R_RIPVIPConfig, "PF_DXFDWGAttachedFilesStoreMode")->GetAsInteger(), Want);
        // Ends the round with no modules, because CreateModules at the top of the next one
        // overwrites the pointers without freeing what they held.
        FreeModules();
    }
}

// ---- catalogues and system blocks ----

TEST_F(DMGraphTest, AMissingSystemBlocksFileLeavesTheCatalogueEmptySilently) {
    // Has to exist before the modules are made, since the loading happens during their creation
    // and a message about the missing file would appear then.
    TMessageBoxTestSink Boxes;
    CreateModules(QStringLiteral("/nonexistent/folder/"));
    EXPECT_EQ(Boxes.Count(), 0);
    EXPECT_EQ(Graph->Cat_SystemBlocks->GetCount(), 0);
    EXPECT_EQ(Graph->Cat_RipProg->GetCount(), 0);
    EXPECT_EQ(Graph->NoBlock(), nullptr);
    // The same question asked twice: the line above asks the module, this one the process-wide
    // function that drawing objects use.
    EXPECT_EQ(NoBlock(), nullptr);
    // Reference points are plain crosses, a block object without its block shows the missing-block text.
    ASSERT_NE(SystemBlocks(), nullptr);
    // The block references object is there even without a file; it just has no block for the
    // point, and the null pointer is what makes the point fall back to its plain cross.
    EXPECT_EQ(SystemBlocks()->ReferencePointBlock(okInsertionPoint), nullptr);
    TBlockObject B(0, 0);
    EXPECT_EQ(B.Block, nullptr);
}

TEST_F(DMGraphTest, TheSampleCataloguesGiveTheElevenSystemBlocksAndTheirServices) {
    QTemporaryDir Dir;
    const QString Folder = Samples(Dir);
    // Samples has already reported why the generator failed; this line only ends the test, so that
    // the counts below do not add misleading failures.
    ASSERT_FALSE(Folder.isEmpty());
    CreateModules(Folder);
    TDM_Graph& G = *Graph;
    // The catalogues' settings from the resource.
    EXPECT_EQ(G.Cat_SystemBlocks->Caption, QStringLiteral("Bloki Systemowe"));
    EXPECT_EQ(G.Cat_SystemBlocks->DefaultExt, QStringLiteral("sbl"));
    EXPECT_EQ(G.Cat_SystemBlocks->Filter, QStringLiteral("Wszystkie pliki (*.*)|*.*|Bloki systemowe (*.sbl)|*.sbl"));
    // Filter entries are counted from 1, as in the Windows file dialogs, so 2 selects the second
    // pair of the filter text, the one with *.sbl.
    EXPECT_EQ(G.Cat_SystemBlocks->FilterIndex, 2);
    EXPECT_TRUE(G.Cat_SystemBlocks->AllowEmptySymbols);
    EXPECT_FALSE(G.Cat_SystemBlocks->AllowDuplicates);
    EXPECT_EQ(G.Cat_SystemBlocks->ImageIndex, 1);
    EXPECT_EQ(G.Cat_RipProg->Caption, QStringLiteral("Programy korekcji rysunków"));
    EXPECT_EQ(G.Cat_RipProg->Filter, QStringLiteral("Wszystkie pliki (*.*)|*.*|Programy korekcji (*.pkr)|*.pkr"));
    EXPECT_EQ(G.Cat_RipProg->OpenTitle, QStringLiteral("Otwórz program korekcji"));
    EXPECT_EQ(G.Cat_RipProg->StoreTitle, QStringLiteral("Zachowaj program korekcji"));
    EXPECT_EQ(G.CatBlocksDlg->ListCaption, QStringLiteral("Symbole bloków"));
    EXPECT_TRUE(G.CatBlocksDlg->StoreSize);
    // Loaded from the catalogue folder.
    EXPECT_EQ(G.Cat_SystemBlocks->GetCount(), 20);
    EXPECT_EQ(G.Cat_RipProg->GetCount(), 3);
    TSystemBlocks* SB = G.SystemBlockRefs();
    // The process-wide reference and the module's must be one object, because the checks on SB
    // below stand for what the drawing code sees. Fatal for the same reason.
    ASSERT_EQ(SystemBlocks(), SB);
    for (TBlock* B : {SB->HAlign, SB->VAlign, SB->ScaleBlock, SB->ScaleEnd, SB->InsertionPoint, SB->ConnectionPoint,
                      SB->RelativeInsertionPoint, SB->MirrorHPoint, SB->MirrorVPoint, SB->RotatePoint, SB->NoBlock})
        ASSERT_NE(B, nullptr);
    // The fourth character of this symbol is a small l among capitals. The comparison is exact, so
    // it must be typed the same way as in the sample catalogue.
    EXPECT_EQ(G.NoBlock()->GetSymbol(), QStringLiteral("NOBlOCK"));
    EXPECT_EQ(NoBlock(), G.NoBlock());
    EXPECT_EQ(SB->ReferencePointBlock(okConnectionPoint)->GetSymbol(), QStringLiteral("CONNECTIONPOINT"));
    // The catalogue's handlers: a new item is a block; insertion allowed; rows 60 pixels high.
    TCatItem* New = nullptr;
    // The handler makes the item and hands it out through the parameter. It is not put into the
    // catalogue here, so it stays the test's to delete.
    G.Cat_SystemBlocksGetNewItem(G.Cat_SystemBlocks, New);
    ASSERT_NE(dynamic_cast<TBlock*>(New), nullptr);
    EXPECT_EQ(static_cast<TBlock*>(New)->PictureKind, 0);
    // Starts as false, so that the permission can only come from the handler. The call answers
    // whether the item may be inserted and does not insert it, which is why the delete below does
    // not leave the catalogue with a dead item.
    bool Can = false;
    G.Cat_SystemBlocksInsertItem(G.Cat_SystemBlocks, New, Can);
    EXPECT_TRUE(Can);
    delete New;
    Integer H = 0;
    // Called directly with null for the control, the item and the rest: the height is a constant
    // and depends on none of them, and it is returned through H, which starts at 0.
    G.Cat_SystemBlocksMeasureCatItem(nullptr, nullptr, nullptr, H, 0);
    EXPECT_EQ(H, BlockCatItemHeight);
    // Finding again after an item went: its reference becomes nil.
    const Integer I = G.Cat_SystemBlocks->IndexOf(SB->HAlign);
    ASSERT_GE(I, 0);
    // The item is destroyed with its place in the catalogue, and SB still holds the old address
    // until FindSystemBlocks has run. Do not read HAlign between these two calls.
    G.Cat_SystemBlocks->FreeItemAt(I);
    G.FindSystemBlocks();
    EXPECT_EQ(SB->HAlign, nullptr);
    // The other references have to survive the second search, so a block that is still in the
    // catalogue is found again and not merely cleared along with the missing one.
    EXPECT_NE(SB->VAlign, nullptr);
}

// ---- handlers ----

// A drawing window that counts what the module asks of it.
class TCountingWindow : public IDrawWindow {
public:
    // The only state of the window. The other methods give fixed answers, a visible window of 100
    // by 100 pixels at scale 1, or do nothing; partial updates through InvalidateRect and Update
    // are not counted.
    int ParamsChanged = 0, Repaints = 0;
    bool Visible() const override { return true; }
    TSize ClientSize() const override { return {100, 100}; }
    double Scale() const override { return 1; }
    void SetScale(double) override {}
    double UnitsPerPixelX() const override { return 1; }
    double UnitsPerPixelY() const override { return 1; }
    double ScrollPixelsX() const override { return 0; }
    double ScrollPixelsY() const override { return 0; }
    void InvalidateRect(const TRect&, bool) override {}
    void Update() override {}
    void PaintObject(TGraphObject*) override {}
    void DrawParamsChanged() override { ++ParamsChanged; }
    TColor BackColor() const override { return clWhite; }
    void Repaint() override { ++Repaints; }
};

// Answers the next colour dialog with Colour (IDOK) or cancels it.
void AnswerColourDialog(bool Ok, TColor Colour) {
    // The lambda copies both values because it runs later, after this function has returned. It
    // stays installed for further dialogs until another call replaces it or SetModalHook(nullptr)
    // removes it, so a test that uses it must clear it at its end.
    SetModalHook([Ok, Colour](const TModalEvent& E) {
        // The hook is told of every modal event. It must react only when a common dialog has
        // opened; answering at another phase or for another kind of window would close something
        // the test did not mean.
        if (E.Kind != TModalKind::CommonDialog || E.Phase != TModalPhase::Opened) return;
        // The colour is set even when the dialog is about to be cancelled. A handler that ignored
        // the result of the dialog would then pass this colour on, and the check for an empty
        // answer would catch it.
        if (auto* D = dynamic_cast<TColorDialog*>(E.Form)) D->SetColor(Colour);
        E.Close(Ok ? IDOK : IDCANCEL);
    });
}

TEST_F(DMGraphTest, ConfigurationHandlersKeepTheDrawingStateInStep) {
    CreateModules();
    TDM_Graph& G = *Graph;
    TGlobalDrawConfig* C = GlobalDrawConfig();
    // The automatic connection distance follows the support switch and the default distance.
    Field(G.R_GlobalDrawConfig, "PF_DefaultAutoConnectDist")->SetAsInteger(7);
    // Traced through: with a default distance of 7, switching support on gives 7 and switching it
    // off gives 0. Changing the default to 9 while support is off must leave 0, so both handlers
    // have to look at the switch and not simply copy the distance.
    Field(G.R_GlobalDrawConfig, "PF_ConnSupport")->SetAsBoolean(true);
    EXPECT_EQ(C->AutoConnectDist, 7);
    Field(G.R_GlobalDrawConfig, "PF_ConnSupport")->SetAsBoolean(false);
    EXPECT_EQ(C->AutoConnectDist, 0);
    Field(G.R_GlobalDrawConfig, "PF_DefaultAutoConnectDist")->SetAsInteger(9);
    EXPECT_EQ(C->AutoConnectDist, 0);

    // The pipe display flags repaint the data and results windows when they change, not otherwise.
    TCountingWindow Data, Res;
    // The configuration keeps plain pointers to these two local windows. They have to be taken out
    // again before the test body ends, since the configuration lives on and TearDown still frees
    // the modules afterwards.
    C->DataDrawWindows().push_back(&Data);
    C->ResDrawWindows().push_back(&Res);
    TCustomQVField* Insul = Field(G.R_GlobalDrawConfig, "PF_PaintPipeInsul");
    EXPECT_TRUE(Insul->GetAsBoolean());
    Insul->SetAsBoolean(false);
    EXPECT_FALSE(G.PaintPipeInsul);
    EXPECT_FALSE(Insul->GetAsBoolean());
    // The window is told that its parameters changed and is repainted, once each. Comparing the
    // two counters as a pair prints both when either is wrong.
    EXPECT_EQ(std::make_pair(Data.ParamsChanged, Data.Repaints), std::make_pair(1, 1));
    EXPECT_EQ(Res.Repaints, 1);
    // The same value again. The counter staying at 1 shows that the handler compares before it
    // repaints.
    Insul->SetAsBoolean(false);
    EXPECT_EQ(Data.Repaints, 1);
    Field(G.R_GlobalDrawConfig, "PF_PaintCritItems")->SetAsBoolean(false);
    EXPECT_FALSE(G.PaintCritItems);
    EXPECT_TRUE(G.PaintPipeFlowDir);
    EXPECT_EQ(Data.Repaints, 2);
    Field(G.R_GlobalDrawConfig, "PF_SynchroDataRes")->SetAsBoolean(false);
    // Three real changes so far reached the results window: the insulation flag, the critical
    // items flag and the synchronisation of data with results. The repeated false in between did
    // not count.
    EXPECT_EQ(Res.Repaints, 3);
    // Clears the whole lists, not just the two windows added above, which is enough here because
    // the test has no other drawing windows.
    C->DataDrawWindows().clear();
    C->ResDrawWindows().clear();

    // The file name fields show and keep the last names.
    TCustomQVField* Dxf = Field(G.R_GlobalDrawConfig, "PF_DXFDWGFileName");
    Dxf->SetAsString(QStringLiteral("/plany/a.dxf"));
    EXPECT_EQ(DrawState().LastDXFDWGFileName, QStringLiteral("/plany/a.dxf"));
    // The opposite direction to the line before: the state is changed directly and the field must
    // show it, so the field keeps no copy of the name.
    DrawState().LastEMFWMFFileName = QStringLiteral("/plany/b.emf");
    EXPECT_EQ(Field(G.R_GlobalDrawConfig, "PF_EMFWMFFileName")->Text(), QStringLiteral("/plany/b.emf"));
    TFileDialogTestSink Dialogs;
    // The answer has to be queued before the handler runs, as the handler opens the dialog and
    // waits for its result.
    Dialogs.QueueChoice(QStringLiteral("/plany/c.dwg"));
    String Chosen;
    // The handler passes the chosen file to the callback instead of writing to the field. The
    // current name given to it must turn up as the dialog's starting file, which the check on the
    // last dialog confirms.
    G.PF_WinPicFileNamePullDown(Dxf, [&](TObject*, const String& T) { Chosen = T; }, QStringLiteral("/plany/a.dxf"), 0, 0, 0, 0);
    EXPECT_EQ(Chosen, QStringLiteral("/plany/c.dwg"));
    EXPECT_EQ(Dialogs.Last().FileName, QStringLiteral("/plany/a.dxf"));
    Dialogs.QueueCancel();
    // Without this the name from the previous choice would still be there, and a callback that was
    // rightly not called could not be told from one that repeated it.
    Chosen.clear();
    G.PF_DXFDWGFileNamePullDown(Dxf, [&](TObject*, const String& T) { Chosen = T; }, String(), 0, 0, 0, 0);
    EXPECT_TRUE(Chosen.isEmpty());

    // The colour pull-downs: the chosen colour as decimal text, nothing on Cancel.
    TCustomQVField* Mono = Field(G.R_GlobalDrawConfig, "PF_DefMonoColor");
    // 0x00FF00 is 255 * 256 = 65280, and the handler hands the colour on in decimal, not
    // hexadecimal, which suits the integer field it is meant for.
    AnswerColourDialog(true, TColor(0x00FF00));
    G.PF_DefMonoColorPullDown(Mono, [&](TObject*, const String& T) { Chosen = T; }, String(), 0, 0, 0, 0);
    EXPECT_EQ(Chosen, QStringLiteral("65280"));
    Chosen.clear();
    // Cancelled with a colour set in the dialog. The next round accepts the same colour and gets
    // "255", so the empty text here is due to the cancelling alone.
    AnswerColourDialog(false, TColor(0xFF));
    G.LUp_ColorEditItems(G.LUp_Color, [&](TObject*, const String& T) { Chosen = T; });
    EXPECT_TRUE(Chosen.isEmpty());
    AnswerColourDialog(true, TColor(0xFF));
    G.LUp_ColorEditItems(G.LUp_Color, [&](TObject*, const String& T) { Chosen = T; });
    EXPECT_EQ(Chosen, QStringLiteral("255"));
    // The hook is process-wide; left in place, it would answer colour dialogs of later tests.
    SetModalHook(nullptr);
}

TEST_F(DMGraphTest, PicturePropertiesShowTheMonochromeColourOnlyWhenTheModeNeedsIt) {
    CreateModules();
    TDM_Graph& G = *Graph;
    // A mode in colour, so that the monochrome colour is not needed on account of the default when
    // the picture is linked below.
    GlobalDrawConfig()->DefColorMode = 1;
    TPictureObject P(0, 0, 10, 10);
    TCustomQVField* Mono = Field(G.R_PictureProp, "PF_MonoColor");
    TCustomQVField* Mode = Field(G.R_PictureProp, "PF_PictureColorMode");
    // Linking the picture runs the handlers that decide which fields are visible. The record keeps
    // a plain pointer to the local P, so it has to be unlinked before the test body ends.
    G.R_PictureProp->SetLinkObject(&P);
    EXPECT_FALSE(Field(G.R_PictureProp, "PF_RipPaintMode")->Visible());
    EXPECT_FALSE(Mono->Visible());
    // 7 is a monochrome mode and needs the colour; 2, shades of grey, does not. The visibility
    // changes with each write to the mode field.
    Mode->SetAsInteger(7);
    EXPECT_EQ(P.ColorModeF, 7);
    EXPECT_TRUE(Mono->Visible());
    Mode->SetAsInteger(2);
    EXPECT_FALSE(Mono->Visible());
    // The default mode counts when the picture takes the default.
    GlobalDrawConfig()->DefColorMode = 8;
    // Mode 0 means "as the default", which was just set to 8, the second monochrome mode. The
    // default is changed before this write, because it is the write that makes the module decide
    // again.
    Mode->SetAsInteger(0);
    EXPECT_TRUE(Mono->Visible());
    // An empty colour reads "Domyślny" and edits as a blank.
    P.MonoColorF = EmptyInt;
    String Text;
    // Goes in as true and comes back false when the handler has supplied the text itself. Left
    // true, as for the ordinary value 255 below, it tells the field to format its value in the
    // usual way.
    bool Default = true;
    G.PF_MonoColorGetText(Mono, Text, true, Default);
    EXPECT_EQ(Text, QStringLiteral("Domyślny"));
    EXPECT_FALSE(Default);
    // With false the handler gives the text for editing instead of the one for display: a single
    // blank in place of the word for the default colour.
    G.PF_MonoColorGetText(Mono, Text, false, Default);
    EXPECT_EQ(Text, QStringLiteral(" "));
    P.MonoColorF = 255;
    Default = true;
    G.PF_MonoColorGetText(Mono, Text, true, Default);
    EXPECT_TRUE(Default);
    // The colour dialog's choice goes into the field.
    AnswerColourDialog(true, TColor(0x123456));
    // The callback is null here, unlike in the pull-downs of the other test: this handler writes
    // the chosen colour to the field, and through it to the linked picture.
    G.PF_MonoColorPullDown(Mono, nullptr, String(), 0, 0, 0, 0);
    SetModalHook(nullptr);
    EXPECT_EQ(P.MonoColorF, 0x123456);
    // The date: empty for the empty value, else the short date and time.
    TCustomQVField* Date = Field(G.R_PictureProp, "PF_DateTime");
    G.PF_DateTimeGetText(Date, Text, true, Default);
    // The text is checked only when the date is the empty value. For a real date it would follow
    // the regional settings of the machine, so nothing is compared then.
    if (Date->GetAsFloat() == EmptyFloat) { EXPECT_TRUE(Text.isEmpty()); }
    G.R_PictureProp->SetLinkObject(nullptr);
    // The default mode was changed twice above and the configuration is shared by the whole
    // process, so it is put back for the tests that follow.
    GlobalDrawConfig()->SetDefaults();
}

TEST_F(DMGraphTest, TheCurrentDrawingsPlotJobIsTheModules) {
    CreateModules();
    TDM_Graph& G = *Graph;
    // Compares addresses: while the module exists, the printing code's function must return the
    // module's own component and not an equal copy.
    EXPECT_EQ(&CurentPicturePlotData(), G.CurentPicturePlotData);
    EXPECT_TRUE(G.CurentPicturePlotData->PlotingCurentPicture);
    EXPECT_EQ(G.CurentPicturePlotData->PictureLayOut(), G.CurentPicturePlotLayout);
    EXPECT_EQ(G.CurentPicturePlotData->Caption, QStringLiteral("Dane"));
    EXPECT_EQ(G.CurentPicturePlotData->JobTitle, QStringLiteral("Drukowanie rysunku"));
    // G and the job it pointed to are gone after this, and the lines below ask the printing code
    // afresh.
    FreeModules();
    // Printing takes its own again: reading it must not touch the freed module's job (the sanitizer build
    // reports that; comparing addresses would not, as the allocator may hand out the same one).
    TVectPicturesPlotData& Own = CurentPicturePlotData();
    // An object without an owner was not made as part of a module, so its life does not depend on
    // one. The same is asked of its layout, which is checked for null first because the last line
    // reads through it.
    EXPECT_EQ(Own.Owner(), nullptr);
    ASSERT_NE(Own.PictureLayOut(), nullptr);
    EXPECT_EQ(Own.PictureLayOut()->Owner(), nullptr);
}

}  // namespace
