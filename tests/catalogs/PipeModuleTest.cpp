// The pipe module over the sample folder: the global index LoadCatDoc reads and the fallback file, the
// documentation index, the lookups, the records' limits, the diameter pull-down, the host's Select and
// Info, the form "Informacja o rurach" with its pages and DN table, the armature catalogue of a pipe edited
// through the valve module's services, the project pipe tables, and the underfloor calculation finding
// its pipe in the index read at LoadCatDoc.
#include "SampleCatalogs.h"
#include "SampleModules.h"

#include "catalogs/documents/DocItemsPane.h"
#include "catalogs/pipes/CatPipes.h"
#include "catalogs/pipes/DMCatPipes.h"
#include "catalogs/valves/DztModuleSeam.h"
#include "catalogs/pipes/PipeItemForm.h"
#include "catalogs/pipes/PipesCore.h"
#include "catalogs/pipes/ProjectPipes.h"
#include "catalogs/underfloor/CatUFRad.h"
#include "catalogs/valves/DztModuleSeam.h"

#include "catalog/CatDlg.h"
#include "catalog/CatDlgEx.h"
#include "catalog/CatFiles.h"
#include "catalog/CatListBox.h"
#include "catalog/CatSmallDlgs.h"
#include "catalog/DocItems.h"
#include "components/ComponentTypes.h"
#include "components/DBControls.h"
#include "components/TabSets.h"
#include "objects/tools/Checks.h"
#include "objects/tools/Messages.h"
#include "objects/tools/Settings.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Graphics.h"
#include "platform/system/FileDialogService.h"
#include "platform/system/MessageBox.h"
#include "platform/windows/TestServices.h"
#include "server/TypeFilter.h"
#include "tables/TabView.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include "TestPaths.h"

namespace {

// The popup list as a test sees it: what was offered, and the entry the "user" picks.
struct TPopupSink : TLookUpPopupService {
    QStringList Captions, IdStrs;
    TRect At;
    // Minus one means nobody picks: the list is recorded and the callback stays silent.
    Integer Pick = -1;
    // Copies everything the lookup offers, then answers at once, inside the call, so a test can
    // compare the chosen text as soon as PullDownDn returns. The lists are cleared first, so they
    // hold the latest pull-down only.
    void PullDown(TCustomLookUp* LookUp, TControl*, const TRect& R, TReturnStr ReturnStr, const TSetTextEvent& OnSetText) override {
        Captions.clear();
        IdStrs.clear();
        At = R;
        for (Integer I = 0; I < LookUp->GetCount(); ++I) {
            Captions << LookUp->GetItem(I)->GetCaption();
            IdStrs << LookUp->GetItem(I)->GetIdStr();
        }
        EXPECT_EQ(ReturnStr, rsIdStr);
        // The answer is the id string, not the caption. A Pick outside the list or an empty
        // callback is passed over; with the ids "", "10", "15", "20", a Pick of 2 sends "15".
        if (Pick >= 0 && Pick < IdStrs.size() && OnSetText) OnSetText(nullptr, IdStrs[Pick]);
    }
    void PullDownBoolean(TControl*, const String&, const String&, const TSetTextEvent&) override {}
};

// The valve module's services as the pipe module meets them: a catalogue set up for editing.
struct TValveStandIn : TNullDztModuleServices, IDztSubCatalogueServices {
    // One entry per call, in call order. The same catalogue prepared twice counts twice, which is
    // how a test tells that a second opening set it up again.
    std::vector<TCustomCat*> Prepared;
    // Takes the item of each selection change, null included, so the last entry tells whether the
    // editing ended with no item announced.
    std::vector<TCatItem*> Announced;
    // Leaves marks the test can look for afterwards: the catalogue in Prepared, a new OpenTitle,
    // and a selection handler that writes to Announced.
    void PrepareSubCatalogue(TCustomCat* Cat) override {
        Prepared.push_back(Cat);
        Cat->OnItemSelChange = [this](TObject*, TCatItem* Item, bool) { Announced.push_back(Item); };
        Cat->OpenTitle = QStringLiteral("Otwórz armaturę");
        Cat->OnInsertItem = [](TObject*, TCatItem*, bool& CanDoIt) { CanDoIt = true; };
    }
};

// Opens the sample modules over a fresh temporary folder for each test and frees them afterwards.
// Modal windows are driven from Steps: a test queues what is to be done in the next window, makes
// the call that opens it, and then checks that Steps is empty, which proves that the window did
// appear.
class PipeModule : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp, and the test body is then not run.
        ASSERT_FALSE(MakeSampleCatalogs(Dir).isEmpty());
        CreateSettingsStores();
        OpenSampleModules(Dir.path() + QLatin1Char('/'), DocItems, Prod, Doc);
        // PipeCatalogs() is shared by the tests of the process, while Dir is a new folder each
        // time, so no folder from an earlier test may stay behind.
        PipeCatalogs().Folder.clear();
        Pipes = Create<TDM_CatPipes>(nullptr);
        // Runs one queued step per window. The hook can be called repeatedly for the same form, so
        // the form already served is remembered in Handled. When a form opens at that same address
        // it counts as a new window, and Handled is reset for it.
        SetModalHook([this](const TModalEvent& E) {
            if (E.Kind != TModalKind::Form) return;
            if (E.Phase == TModalPhase::Opened) {
                if (E.Form == Handled) Handled = nullptr;
                return;
            }
            // A window without a queued step is left alone, and so is one whose step has already
            // run.
            if (E.Form == Handled || Steps.empty()) return;
            Handled = E.Form;
            // The step is taken out of the queue, and Handled is set, before it runs. A step may
            // pump messages and so enter this hook again; the same form is then skipped, and a
            // further window gets the next step instead of this one.
            auto Step = Steps.front();
            Steps.erase(Steps.begin());
            Step(E);
        });
    }
    // Undoes SetUp from the outside in: first the hook, which holds this fixture, then the valve
    // services, then the pipe module, and only after it the catalogues it works on. The other
    // modules follow in the reverse of the order in which they are passed to OpenSampleModules.
    void TearDown() override {
        SetModalHook(nullptr);
        // Needed here although a test may reset the services itself: a failed ASSERT returns from
        // the test body early, and the registered object is a local of that body.
        SetDztModuleServices(nullptr);
        FreeObject(Pipes);
        // The core's catalogues live on: the next test starts with nothing loaded.
        PipeCatalogs().Cat->Unload();
        PipeCatalogs().IndCat->Unload();
        PipeCatalogs().TempCat->Clear();
        FreeObject(Doc);
        FreeObject(Prod);
        FreeObject(DocItems);
        CatDir.clear();
        DocDir.clear();
        CheckResult->Clear();
        Application->ProcessMessages();
        ResetTestServices();
    }
    TCustomQVField* F(TQVDBRecord* R, const char* Name) const { return R->FindField(QString::fromLatin1(Name)); }
    // Answers null in two cases: the symbol is not found, or the item found is not a pipe. The
    // search goes through the module, so the result comes from whichever catalogue it consults at
    // that moment.
    TCatPipeItem* Full(const char* Symbol) {
        String S = QString::fromLatin1(Symbol);
        TCatItem* Item = nullptr;
        return Pipes->FindBySymbol(S, Item) ? dynamic_cast<TCatPipeItem*>(Item) : nullptr;
    }

    // The temporary folder is deleted with the fixture object, thus after TearDown has freed the
    // modules that read from it.
    QTemporaryDir Dir;
    TMessageBoxTestSink Boxes;
    TDM_DocItem* DocItems = nullptr;
    TDM_CatProd* Prod = nullptr;
    TDM_CatDoc* Doc = nullptr;
    TDM_CatPipes* Pipes = nullptr;
    // Steps are used up from the front, one for each window, so their order must be the order in
    // which the windows open.
    std::vector<std::function<void(const TModalEvent&)>> Steps;
    // Serves for comparing addresses only and is never dereferenced, so it may outlive the form it
    // names.
    TObject* Handled = nullptr;
};

}  // namespace

// The order of the calls is the point here: the active catalogue is asked for before LoadIndex,
// because afterwards the index is already filled and the fallback would not be taken.
TEST_F(PipeModule, LoadCatDocReadsTheGlobalIndexAndNothingLoadedReadsTheFullFile) {
    EXPECT_EQ(DM_CatPipes(), Pipes);
    // The cast makes both sides pointers to the same base, since the address of a base part can
    // differ from that of the whole object.
    EXPECT_EQ(&CatalogModule(TCatalogRole::Pipes), static_cast<TCatalogModule*>(Pipes));
    EXPECT_EQ(Pipes->Cat, PipeCatalogs().Cat) << "the module works on the core's catalogues";
    // Nothing loaded: "Rury.pipe" becomes the index.
    EXPECT_EQ(Pipes->ActiveCat(), Pipes->IndCat);
    EXPECT_EQ(Pipes->IndCat->GetCount(), 5);
    // Both files hold five pipes, so the count cannot tell which one was read. Layout16 can: it is
    // false after "Rury.pipe" and true after "Rury.rur".
    EXPECT_FALSE(Pipes->IndCat->Layout16());
    Pipes->LoadIndex();
    EXPECT_EQ(Pipes->ActiveCat(), Pipes->IndCat);
    EXPECT_TRUE(Pipes->IndCat->Layout16()) << "\"Rury.rur\"";
    EXPECT_EQ(Pipes->IndCat->GetCount(), 5);
    // Settings: select and view keep the simple dialog unless the settings say otherwise.
    EXPECT_FALSE(Pipes->Cat->SelectEx);
    EXPECT_FALSE(Pipes->IndCat->ViewEx);
    EXPECT_EQ(Pipes->Cat->Filter, "Wszystkie pliki (*.*)|*.*|Rury (*.pipe)|*.pipe");
    // The filter index counts from one, so 2 is the second pair, "Rury (*.pipe)|*.pipe".
    EXPECT_EQ(Pipes->Cat->FilterIndex, 2);
    EXPECT_EQ(Pipes->IndCat->ItemsTypeLookUp(), Pipes->LUp_Types);
    // The documentation: the pipe's documents come from "Rury.cdoc".
    Pipes->LoadDocIndex();
    TCatItem* Entry = nullptr;
    // One pipe with documents and one without are asked for. The box count at the end of the test
    // shows that the missing entry brings no message.
    EXPECT_TRUE(Pipes->FindDocItem(QStringLiteral("PEX-EVOH"), Entry));
    ASSERT_NE(Entry, nullptr);
    EXPECT_EQ(Entry->GetDescription(), "Rury do ogrzewania podłogowego");
    EXPECT_FALSE(Pipes->FindDocItem(QStringLiteral("CU-R220"), Entry));
    EXPECT_EQ(Boxes.Count(), 0);
}

TEST_F(PipeModule, TheUnderfloorCalculationFindsItsPipeInTheIndexReadAtLoadCatDoc) {
    // Without the full file only the global index holds the pipes.
    ASSERT_TRUE(QFile::remove(Dir.path() + QStringLiteral("/Rury.pipe")));
    // The full file was removed before anything was loaded, so any pipe found from here on can
    // only come from the global index.
    Pipes->LoadIndex();
    TCatUFRadItem Construction;
    Construction.SetPipeSymbol(QStringLiteral("PEX-EVOH"));
    TCatPipeItem* Pipe = Construction.FindPipe();
    ASSERT_NE(Pipe, nullptr);
    EXPECT_EQ(Pipe->DnCount(), 3);
    // The check goes by nominal diameter. The rows of this pipe are 10, 15 and 20, so 15 passes;
    // 16 is the outer diameter of its first row and is refused.
    EXPECT_TRUE(PipeCatalogs().CheckPipeDn(QStringLiteral("PEX-EVOH"), 15, false));
    EXPECT_FALSE(PipeCatalogs().CheckPipeDn(QStringLiteral("PEX-EVOH"), 16, false));
    // The active catalogue is the index read, not the full file asked for again.
    EXPECT_EQ(PipeCatalogs().ActiveCat(), Pipes->IndCat);
    EXPECT_TRUE(Pipes->IndCat->Layout16());
    EXPECT_EQ(Boxes.Count(), 0);
}

// Each case names a lookup by pointer to member and checks its size and one entry. The picked
// entries are mostly the first and last ones, where a shifted or shortened list shows up.
TEST_F(PipeModule, LookupsHoldTheirEntries) {
    struct {
        TCustomLookUp* TDM_CatPipes::*LookUp;
        Integer Count;
        // Position and id are different things. In LUp_Dng a blank entry comes first, so "10"
        // stands at position 1 with id 0, and "500" at position 19 with id 18. In LUp_ConnTypes
        // position 6 has the id 125.
        Integer Index;
        const char* Caption;
        const char* IdStr;
        Integer Id;
    } Cases[] = {
        {reinterpret_cast<TCustomLookUp* TDM_CatPipes::*>(&TDM_CatPipes::LUp_Types), 4, 0, "Inny typ", "INNE", 0},
        {reinterpret_cast<TCustomLookUp* TDM_CatPipes::*>(&TDM_CatPipes::LUp_Types), 4, 3, "Miedziane", "MIEDZIANE", 3},
        {reinterpret_cast<TCustomLookUp* TDM_CatPipes::*>(&TDM_CatPipes::LUp_Dng), 20, 0, "", "", EmptyInt},
        {reinterpret_cast<TCustomLookUp* TDM_CatPipes::*>(&TDM_CatPipes::LUp_Dng), 20, 1, "10", "", 0},
        {reinterpret_cast<TCustomLookUp* TDM_CatPipes::*>(&TDM_CatPipes::LUp_Dng), 20, 19, "500", "", 18},
        {reinterpret_cast<TCustomLookUp* TDM_CatPipes::*>(&TDM_CatPipes::LUp_PipesConnTypes), 10, 2, "Zaciskowe ", "", 2},
        {reinterpret_cast<TCustomLookUp* TDM_CatPipes::*>(&TDM_CatPipes::LUp_PipesConnTypes), 10, 9, "Kielichowe", "", 9},
        {reinterpret_cast<TCustomLookUp* TDM_CatPipes::*>(&TDM_CatPipes::LUp_ConnTypes), 14, 0, "", "", EmptyInt},
        {reinterpret_cast<TCustomLookUp* TDM_CatPipes::*>(&TDM_CatPipes::LUp_ConnTypes), 14, 6, "F16", "F16", 125},
        {reinterpret_cast<TCustomLookUp* TDM_CatPipes::*>(&TDM_CatPipes::LUp_ConnTypes), 14, 13, "DZ", "DZ", 0},
        {reinterpret_cast<TCustomLookUp* TDM_CatPipes::*>(&TDM_CatPipes::SLUp_ConnTypes), 14, 13, "DZ", "DZ", 0},
        {reinterpret_cast<TCustomLookUp* TDM_CatPipes::*>(&TDM_CatPipes::LUp_KolLuk), 2, 1, "Kolana", "K", 1},
        {reinterpret_cast<TCustomLookUp* TDM_CatPipes::*>(&TDM_CatPipes::LUp_Odg), 5, 4, "Rozgałęzienie typu T", "ROZG", 4},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Caption);
        TCustomLookUp* L = Pipes->*C.LookUp;
        ASSERT_NE(L, nullptr);
        L->UpdateItems();
        // Fatal on purpose: with a shorter list the index used in the next step could lie outside
        // it.
        ASSERT_EQ(L->GetCount(), C.Count);
        TCustomLookUpItem* Item = L->GetItem(C.Index);
        // The literals hold Polish letters in UTF-8; read as Latin-1, each such letter would turn
        // into two characters.
        EXPECT_EQ(Item->GetCaption(), QString::fromUtf8(C.Caption));
        EXPECT_EQ(Item->GetIdStr(), QString::fromUtf8(C.IdStr));
        EXPECT_EQ(Item->GetId(), C.Id);
    }
    EXPECT_EQ(Pipes->LUp_Dng->GetItem(0)->GetHint(), "Nie podana średnica.");
    EXPECT_EQ(Pipes->LUp_ConnTypes->GetItem(0)->GetHint(), "Brak połączenia");
    // The project lookups are empty because this test has supplied no project pipe.
    EXPECT_EQ(Pipes->LUp_ProjectDataPipes->GetCount(), 0);
    EXPECT_EQ(Pipes->LUp_ProjectResPipes->GetCount(), 0);
    EXPECT_EQ(Pipes->LUp_Cat->Cat(), Pipes->IndCat);
}

// Every numeric field is tried with four texts: just below the lower limit, the limit itself, the
// upper limit and just above it. For PF_TRmax these are 19, 20, 300 and 301, so both limits belong
// to the permitted range, and a limit moved by one step makes a case fail.
TEST_F(PipeModule, RecordsKeepTheirLimitsAtTheBoundaries) {
    struct {
        TQVDBRecord* TDM_CatPipes::*Record;
        const char* Field;
        const char* Below;
        const char* Min;
        const char* Max;
        const char* Above;
    } Cases[] = {
        {&TDM_CatPipes::R_CatItem, "PF_TRmax", "19", "20", "300", "301"},
        {&TDM_CatPipes::R_CatItem, "PF_Tmax", "19", "20", "300", "301"},
        {&TDM_CatPipes::R_CatItem, "PF_TRmin", "-51", "-50", "10", "11"},
        {&TDM_CatPipes::R_CatItem, "PF_Tmin", "-51", "-50", "10", "11"},
        {&TDM_CatPipes::R_CatItem, "PF_PRmax", "0.099", "0.1", "10", "10.01"},
        {&TDM_CatPipes::R_CatItem, "PF_Pmax", "0.099", "0.1", "10", "10.01"},
        {&TDM_CatPipes::R_CatItem, "PF_Alfa", "0.0099", "0.01", "0.3", "0.301"},
        {&TDM_CatPipes::R_CatItem, "PF_Kmm", "0.00049", "0.0005", "2", "2.001"},
        {&TDM_CatPipes::R_CatItem, "PF_Ro", "799", "800", "10000", "10001"},
        {&TDM_CatPipes::R_CatItem, "PF_Lambda", "0.099", "0.1", "500", "500.01"},
        {&TDM_CatPipes::R_CatItem, "PF_BetaConn", "0.99", "1", "1.5", "1.51"},
        {&TDM_CatPipes::R_CatItem, "PF_C1V", "0.99", "1", "20", "20.01"},
        {&TDM_CatPipes::R_CatItem, "PF_C1H", "0.99", "1", "20", "20.01"},
        {&TDM_CatPipes::R_CatItem, "PF_C2V", "0.499", "0.5", "1.2", "1.201"},
        {&TDM_CatPipes::R_CatItem, "PF_C2H", "0.499", "0.5", "1.2", "1.201"},
        {&TDM_CatPipes::R_CatItem, "PF_MV", "0.099", "0.1", "0.4", "0.401"},
        {&TDM_CatPipes::R_CatItem, "PF_MH", "0.099", "0.1", "0.4", "0.401"},
        {&TDM_CatPipes::R_DnItem, "PF_DnDnom", "4", "5", "1000", "1001"},
        {&TDM_CatPipes::R_DnItem, "PF_DnWminCH", "0.0099", "0.01", "1", "1.001"},
        {&TDM_CatPipes::R_DnItem, "PF_DnWmaxCH", "0.049", "0.05", "5", "5.01"},
        {&TDM_CatPipes::R_DnItem, "PF_DnWminH2O", "0.0099", "0.01", "1", "1.001"},
        {&TDM_CatPipes::R_DnItem, "PF_DnWmaxH2O", "0.049", "0.05", "7", "7.01"},
        {&TDM_CatPipes::R_DnItem, "PF_DnPrice", "-0.01", "0", "9999.99", "10000"},
        {&TDM_CatPipes::R_DnItem, "PF_DnLRollMax", "0.99", "1", "999", "999.1"},
        {&TDM_CatPipes::R_DnItem, "PF_DnLBarMax", "0.99", "1", "20", "20.1"},
        {&TDM_CatPipes::R_ProjectPipeDnData, "PF_K2", "-0.01", "0", "3", "3.01"},
        {&TDM_CatPipes::R_ProjectPipeDnData, "PF_GK", "-0.01", "0", "3", "3.01"},
        {&TDM_CatPipes::R_ProjectPipeDnData, "PF_WminH2O", "0.049", "0.05", "0.5", "0.501"},
        {&TDM_CatPipes::R_ProjectPipeDnData, "PF_WmaxH2O", "0.299", "0.3", "3", "3.01"},
        {&TDM_CatPipes::R_ProjectPipeDnData, "PF_RmaxH2O", "49", "50", "7000", "7001"},
        {&TDM_CatPipes::R_ProjectPipeDnData, "PF_WminCyr", "0.0099", "0.01", "0.5", "0.501"},
        {&TDM_CatPipes::R_ProjectPipeDnData, "PF_WmaxCyr", "0.299", "0.3", "2", "2.01"},
        {&TDM_CatPipes::R_ProjectPipeDnData, "PF_Rmaxcyr", "29", "30", "2000", "2001"},
        {&TDM_CatPipes::R_ProjectPipeDnData, "PF_GIns", "0.9", "1", "200", "201"},
    };
    // Half of the texts tried below are meant to be refused, so messages are off for as long as
    // Quiet is in scope.
    TMessagesEnabledScope Quiet(false);
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Field);
        TCustomQVField* Field = F(Pipes->*C.Record, C.Field);
        ASSERT_NE(Field, nullptr);
        // CheckText answers zero for a text it accepts and another value for one it refuses.
        EXPECT_NE(Field->CheckText(QString::fromLatin1(C.Below), true, false), 0);
        EXPECT_EQ(Field->CheckText(QString::fromLatin1(C.Min), true, false), 0);
        EXPECT_EQ(Field->CheckText(QString::fromLatin1(C.Max), true, false), 0);
        EXPECT_NE(Field->CheckText(QString::fromLatin1(C.Above), true, false), 0);
    }
    // Texts: their lengths and captions.
    struct {
        TQVDBRecord* TDM_CatPipes::*Record;
        const char* Field;
        Integer MaxLength;
        const char* Caption;
    } Texts[] = {
        {&TDM_CatPipes::R_CatItem, "PF_Symbol", 20, "Symbol"},
        {&TDM_CatPipes::R_CatItem, "PF_Producer", 15, "Producent"},
        {&TDM_CatPipes::R_CatItem, "PF_Family", 15, "Rodzina"},
        {&TDM_CatPipes::R_CatItem, "PF_Material", 20, "Materiał"},
        {&TDM_CatPipes::R_DnItem, "PF_DnCatSymbol", 20, "Nr katalogowy"},
        {&TDM_CatPipes::R_DnItem, "PF_DnSymbol", 15, "Oznaczenie"},
    };
    for (const auto& T : Texts) {
        SCOPED_TRACE(T.Field);
        auto* Field = dynamic_cast<TQVField*>(F(Pipes->*T.Record, T.Field));
        ASSERT_NE(Field, nullptr);
        EXPECT_EQ(Field->MaxLength(), T.MaxLength);
        EXPECT_EQ(Field->Caption(), QString::fromUtf8(T.Caption));
    }
    // The three options of diameter selection start ticked.
    for (const char* Name : {"PF_NoSelNeedOrder", "PF_NoSelRemoved", "PF_NoSelNotRecommend"})
        EXPECT_TRUE(F(Pipes->R_CalcParams, Name)->GetAsBoolean()) << Name;
    // Fields the form does not show.
    for (auto [R, Name] : {std::pair<TQVDBRecord*, const char*>{Pipes->R_CatItem, "PF_Visible"}, {Pipes->R_CatItem, "PF_Alfa"},
                           {Pipes->R_DnItem, "PF_DnPrice"}, {Pipes->R_DnItem, "PF_PresetNotRecommend"}})
        EXPECT_FALSE(dynamic_cast<TQVField*>(F(R, Name))->Visible()) << Name;
    // The counterpart to the hidden fields: without one visible field the test would also pass if
    // Visible() were false everywhere.
    EXPECT_TRUE(dynamic_cast<TQVField*>(F(Pipes->R_DnItem, "PF_DnDnom"))->Visible());
}

// Writes through the record's fields and reads the pipe's own members, and the other way round, so
// that both the link and the conversion of each value are checked.
TEST_F(PipeModule, TheRecordsReadAndWriteAPipeAndItsRow) {
    Pipes->LoadIndex();
    TCatPipeItem* Pipe = Full("PEX-EVOH");
    ASSERT_NE(Pipe, nullptr);
    Pipes->R_CatItem->SetLinkObject(Pipe);
    EXPECT_EQ(F(Pipes->R_CatItem, "PF_Symbol")->GetAsString(), "PEX-EVOH");
    EXPECT_EQ(F(Pipes->R_CatItem, "PF_Typ")->GetAsString(), "Plastikowe");
    F(Pipes->R_CatItem, "PF_FloorInst")->SetAsBoolean(true);
    EXPECT_TRUE(Pipe->PipeFlag(ppFloorInst));
    F(Pipes->R_CatItem, "PF_HasConnData")->SetAsBoolean(true);
    EXPECT_TRUE(Pipe->PipeFlag(ppHasConnData));
    // The caption is turned into a number on its way to the pipe. This field stores the position
    // of the entry in its list, while the collar field after it stores the entry's id.
    F(Pipes->R_CatItem, "PF_PipesConn")->SetAsString(QStringLiteral("Zgrzewane"));
    EXPECT_EQ(Pipe->PipesConn, 5) << "by position";
    F(Pipes->R_CatItem, "PF_DnCollarMin")->SetAsString(QStringLiteral("50"));
    EXPECT_EQ(Pipe->DnCollarMin, 6) << "by id";
    // The field shows a thousand times the stored value: 0.007 entered is kept as 0.007 / 1000 =
    // 0.000007.
    F(Pipes->R_CatItem, "PF_Kmm")->SetAsFloat(0.007);
    EXPECT_DOUBLE_EQ(Pipe->k, 0.000007);
    // A row: the DN series index through its lookup, the empty entry as 255.
    TPipeDnItem* Row = Pipe->DnRow(0);
    Pipes->R_DnItem->SetLinkObject(Row);
    // The id is stored, not the position. The blank entry comes first in the list and "10" has id
    // 0, so "15" gives 1, although it stands at position 2.
    F(Pipes->R_DnItem, "PF_DnDngInd")->SetAsString(QStringLiteral("15"));
    EXPECT_EQ(Row->DngInd, 1);
    // A blank text selects the entry without a diameter. The row keeps it as 255, and reading the
    // field back must give the blank text again, not a number.
    F(Pipes->R_DnItem, "PF_DnDngInd")->SetAsString(String());
    EXPECT_EQ(Row->DngInd, 255);
    EXPECT_EQ(F(Pipes->R_DnItem, "PF_DnDngInd")->GetAsString(), "");
    // Compared with a tolerance, because scaling the stored value for display need not give
    // exactly 16 in floating point.
    EXPECT_NEAR(F(Pipes->R_DnItem, "PF_DnDoutmm")->GetAsFloat(), 16, 1e-9);
    // The links are dropped, the row's before that of the pipe it belongs to, so that neither
    // record still points into the catalogue once the test ends.
    Pipes->R_DnItem->SetLinkObjectSilent(nullptr);
    Pipes->R_CatItem->SetLinkObjectSilent(nullptr);
}

TEST_F(PipeModule, TheDiameterPullDownOffersThePipesRows) {
    Pipes->LoadIndex();
    TPopupSink Sink;
    // Sink is a local object, so the service in use before it is kept and put back at the end of
    // the test.
    TLookUpPopupService* Saved = LookUpPopupService();
    SetLookUpPopupService(&Sink);
    struct {
        const char* Symbol;
        // With the choice, "Dobór dn" is put before the diameters with an empty id string, which
        // moves each row down by one. Without it the list starts at the first row of the pipe.
        bool WithChoice;
        QStringList Captions;
        QStringList IdStrs;
    } Cases[] = {
        {"PEX-EVOH", true, {"Dobór dn", "10×2,0", "15×2,0", "20×2,3"}, {"", "10", "15", "20"}},
        {"pex-evoh", false, {"10×2,0", "15×2,0", "20×2,3"}, {"10", "15", "20"}},
        {"STAL-OC", false, {"15", "20", "25", "32", "40", "50"}, {"15", "20", "25", "32", "40", "50"}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Symbol);
        // A dash is no entry's id string, so a callback that was never called is told apart from
        // every possible answer, the blank one included.
        String Chosen = QStringLiteral("-");
        // Both picks land on a real diameter: 2 with the extra first entry gives "15" for
        // PEX-EVOH, and 0 without it gives "10" for the same pipe and "15" for STAL-OC.
        Sink.Pick = C.WithChoice ? 2 : 0;
        ASSERT_TRUE(Pipes->PullDownDn(nullptr, C.WithChoice, 100, 200, QString::fromLatin1(C.Symbol),
                                      [&](TObject*, const String& Text) { Chosen = Text; }));
        EXPECT_EQ(Sink.Captions, C.Captions);
        EXPECT_EQ(Sink.IdStrs, C.IdStrs);
        EXPECT_EQ(Sink.At.Left, 100);
        EXPECT_EQ(Sink.At.Top, 200);
        EXPECT_EQ(Chosen, C.IdStrs[Sink.Pick]) << "the chosen Dnom";
    }
    // A blank or unknown symbol: the message and no list.
    Sink.Captions.clear();
    // Two spaces count as no symbol at all, so this call gets a different message from the next
    // one, whose symbol is merely unknown.
    EXPECT_FALSE(Pipes->PullDownDn(nullptr, true, 0, 0, QStringLiteral("  ")));
    EXPECT_FALSE(Pipes->PullDownDn(nullptr, true, 0, 0, QStringLiteral("RURA-X")));
    // The list was emptied just before the two calls, so it stays empty only if neither of them
    // reached the popup.
    EXPECT_TRUE(Sink.Captions.isEmpty());
    ASSERT_EQ(Boxes.Count(), 2);
    EXPECT_EQ(Boxes.Boxes()[0].Text, "Nie podano typu rur z których wykonana jest działka.");
    EXPECT_TRUE(Boxes.Boxes()[1].Text.contains("typu RURA-X lub podano nieprawidłowy symbol")) << Boxes.Boxes()[1].Text.toStdString();
    // The check of a diameter the pipe lacks names it.
    EXPECT_FALSE(Pipes->CheckPipeDn(QStringLiteral("PEX-EVOH"), 25, false));
    EXPECT_EQ(CheckResult->Text(), "Podano nieprawidłową średnicę nominalną dn= 25 [mm].");
    EXPECT_TRUE(Pipes->CheckPipeDn(QStringLiteral("PEX-EVOH"), 20, false));
    SetLookUpPopupService(Saved);
}

// Runs the modal dialog three times with different type filters and chooses a row with the
// keyboard, then once more to leave with Escape. The answer is checked against the rows seen in
// the dialog, not against a fixed symbol, so it holds for each filter.
TEST_F(PipeModule, SelectOffersTheFilteredTypesAndAnswersTheRowChosenWithTheKeys) {
    Pipes->LoadIndex();
    struct {
        // Each byte is one type number: 02 admits type 2, while 01 03 admits types 1 and 3. The
        // length is given explicitly, so the bytes are taken as data and not as a terminated text.
        QByteArray Line;
        std::set<Integer> Types;
    } Cases[] = {{QByteArray("\x02", 1), {2}}, {QByteArray("\x01\x03", 2), {1, 3}}, {QByteArray(), {}}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Line.toHex().constData());
        TTypeFilter Filter;
        // The result tells whether there is anything to filter by. If not, Select gets a null
        // filter, and the empty line is expected to show all five pipes.
        const bool Any = BuildTypeFilter(C.Line, false, Filter);
        QStringList Rows;
        QString Caption;
        Steps.push_back([&](const TModalEvent& E) {
            auto* Dlg = dynamic_cast<TF_Cat*>(E.Form);
            ASSERT_NE(Dlg, nullptr) << "the simple dialog";
            Caption = Dlg->Caption();
            // The rows are copied while the dialog is open; the checks after Select no longer
            // touch the window.
            for (Integer I = 0; I < Dlg->LB_Items->Items()->Count(); ++I) Rows << Dlg->LB_Items->Items()->Strings(I);
            Dlg->LB_Items->SetFocus();
            // Home and then Down reach the second row from wherever the dialog placed the
            // selection for CU-R220, which is why Rows[1] is the expected answer and at least two
            // rows are required.
            InputKeyPress(VK_HOME);
            InputKeyPress(VK_DOWN);
            // The movement keys are processed before Return is sent, so that the choice is made on
            // the row they reached.
            Application->ProcessMessages();
            InputKeyPress(VK_RETURN);
            Application->ProcessMessages();
        });
        const String Chosen = Pipes->Select(QStringLiteral("CU-R220"), Any ? &Filter : nullptr);
        EXPECT_TRUE(Steps.empty());
        EXPECT_EQ(Caption, "Katalog rur");
        ASSERT_GE(Rows.size(), 2);
        for (const QString& Row : Rows) {
            // The list shows display symbols, so each row is traced back to its item in the index
            // to learn its type.
            TCatItem* Item = Pipes->IndCat->FindByDisplaySymbol(Row);
            ASSERT_NE(Item, nullptr) << Row.toStdString();
            if (!C.Types.empty()) { EXPECT_TRUE(C.Types.count(Item->GetTyp())) << Row.toStdString(); }
        }
        if (C.Types.empty()) { EXPECT_EQ(Rows.size(), 5); }
        EXPECT_EQ(Chosen, Rows[1]);
    }
    // Leaving with Escape gives back the symbol that was passed in, so a caller can assign the
    // result without asking whether the user cancelled.
    Steps.push_back([&](const TModalEvent&) {
        InputKeyPress(VK_ESCAPE);
        Application->ProcessMessages();
    });
    EXPECT_EQ(Pipes->Select(QStringLiteral("STAL-OC"), nullptr), "STAL-OC");
    EXPECT_TRUE(Steps.empty());
}

TEST_F(PipeModule, InfoShowsThePipesFormOrTellsThatThereIsNone) {
    Pipes->LoadIndex();
    QString Caption, Shown;
    Integer Rows = -1;
    // Each flag starts as the opposite of what is expected, so a step that never ran cannot pass
    // for a correct window.
    bool StrengthShown = true, DocTabShown = false, HeatTabShown = true;
    Steps.push_back([&](const TModalEvent& E) {
        auto* W = dynamic_cast<TF_CatItemInfo*>(E.Form);
        ASSERT_NE(W, nullptr);
        auto* Form = dynamic_cast<TF_CatPipeItem*>(W->ItemForm());
        ASSERT_NE(Form, nullptr);
        Caption = Form->Caption();
        Shown = Form->ED_Symbol->Text();
        // Read inside the step, because the pipe is unlinked when the window closes and the table
        // then no longer stands for it.
        Rows = Pipes->TD_DnItems->GetCount();
        StrengthShown = Form->GB_Strength->Visible();
        HeatTabShown = Form->QVTabSet->Tabs()->TabObject(1)->Visible();
        DocTabShown = Form->QVTabSet->Tabs()->TabObject(5)->Visible();
        // Info waits for its window, so the step must close it for the call to return.
        E.Close(mrOk);
    });
    // The symbol is given in small letters and the form shows it as the catalogue spells it.
    EXPECT_TRUE(Pipes->Info(nullptr, QStringLiteral("cu-r220")));
    EXPECT_TRUE(Steps.empty());
    EXPECT_EQ(Caption, "Informacja o rurach");
    EXPECT_EQ(Shown, "CU-R220");
    EXPECT_EQ(Rows, Full("CU-R220")->DnCount());
    EXPECT_FALSE(StrengthShown);
    EXPECT_FALSE(HeatTabShown);
    EXPECT_TRUE(DocTabShown);
    EXPECT_EQ(Pipes->R_CatItem->LinkObject(), nullptr) << "unlinked after the window";
    Boxes.Clear();
    // The spaces around the symbol are removed before the search, as the message shows: it names
    // 'NIEMA' without them.
    EXPECT_FALSE(Pipes->Info(nullptr, QStringLiteral("  NIEMA  ")));
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_EQ(Boxes.Last().Text, "Brak informacji o rurach 'NIEMA'.");

    // Asked directly (as a catalogue dialog's information button asks its item), the pipe item opens the
    // same window, its index entry too; no generic message.
    Boxes.Clear();
    // The cast is needed because the entries of a braced list in a range loop must share one type.
    for (TCatItem* Item : {static_cast<TCatItem*>(Full("CU-R220")), Pipes->IndCat->FindBySymbol(QStringLiteral("CU-R220"))}) {
        ASSERT_NE(Item, nullptr);
        // Emptied for each item; otherwise the symbol seen in the previous window would satisfy
        // the check.
        Shown.clear();
        Steps.push_back([&](const TModalEvent& E) {
            auto* W = dynamic_cast<TF_CatItemInfo*>(E.Form);
            ASSERT_NE(W, nullptr);
            auto* Form = dynamic_cast<TF_CatPipeItem*>(W->ItemForm());
            ASSERT_NE(Form, nullptr);
            Shown = Form->ED_Symbol->Text();
            E.Close(mrOk);
        });
        Item->ShowInfo(nullptr);
        EXPECT_TRUE(Steps.empty());
        EXPECT_EQ(Shown, "CU-R220");
    }
    EXPECT_EQ(Boxes.Count(), 0);
}

// Every connection type has its own 16 x 16 picture (the connection-key columns draw it); no connection
// and an unknown id have none.
TEST_F(PipeModule, ConnectionTypesHaveTheirOwnGlyphs) {
    std::set<QString> Seen;
    // These are the 13 types of LUp_ConnTypes without its blank entry. Zero is among them: it is
    // the id of "DZ" and must not be taken for "no connection", which is EmptyInt.
    for (Integer Id : {105, 100, 205, 200, 120, 125, 130, 225, 220, 10, 15, 5, 0}) {
        TBitmap* G = ConnTypeGlyph(Id);
        ASSERT_NE(G, nullptr) << Id;
        ASSERT_EQ(G->Width(), 16) << Id;
        ASSERT_EQ(G->Height(), 16) << Id;
        QString Pixels;
        int Ink = 0;
        for (int Y = 0; Y < 16; ++Y)
            for (int X = 0; X < 16; ++X) {
                const TColor C = G->Canvas()->Pixels(X, Y);
                // The comma keeps neighbouring values apart, so that two different pictures cannot
                // run together into the same text.
                Pixels += QString::number(qulonglong(C), 16) + QLatin1Char(',');
                // Fuchsia counts as background. More than 20 of the 256 pixels must differ from
                // it, so a blank picture does not pass.
                Ink += C != clFuchsia;
            }
        EXPECT_GT(Ink, 20) << Id;
        // The whole picture is the key of the set, so insert reports false as soon as two ids have
        // identical pixels.
        EXPECT_TRUE(Seen.insert(Pixels).second) << Id << " looks like another type";
    }
    EXPECT_EQ(ConnTypeGlyph(EmptyInt), nullptr);
    EXPECT_EQ(ConnTypeGlyph(999), nullptr);
}

// Takes one form through its life without a modal window: made by the catalogue, linked to a pipe
// by announcing the item, reused for another pipe, switched between pages and finally detached.
TEST_F(PipeModule, TheFormShowsItsPagesTheDnTableAndTheFlagColours) {
    Pipes->LoadIndex();
    Pipes->LoadDocIndex();
    // A page that is not visited below, so the values read back later can only have been written
    // by the page changes.
    WriteSettingInt(0, QString::fromLatin1(PipeFormSection), QStringLiteral("TabIndex"), 1);
    TCatPipeItem* Pipe = Full("PEX-EVOH");
    ASSERT_NE(Pipe, nullptr);
    // Goes in as null, which asks for a new form. Further down the existing form goes in, and the
    // same one has to come out.
    TComponent* Made = nullptr;
    std::unique_ptr<TForm, TFreeObject> Host(Create<TForm>(nullptr));
    Pipes->IndCat->GetFormEx(Host.get(), cdmViewItems, Pipe, Made);
    auto* Form = dynamic_cast<TF_CatPipeItem*>(Made);
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->Tag(), 301);
    Pipes->IndCat->SetCurrentItemForm(Form);
    Pipes->IndCat->ViewEx = true;
    // Announcing the item is what makes the pipe the shown one and fills the DN table, so the form
    // is made known to the catalogue before this call.
    Pipes->IndCat->ItemSelChange(Pipe, false);
    EXPECT_EQ(Pipes->ShownPipe(), Pipe);
    ASSERT_NE(Form->Tab_DnItems, nullptr);
    EXPECT_EQ(Pipes->TD_DnItems->GetCount(), 3);
    EXPECT_TRUE(Form->Tab_DnItems->ReadOnly());
    EXPECT_EQ(Form->ED_Symbol->Text(), "PEX-EVOH");
    // The form of the same class answers the next pipe.
    TComponent* Again = Form;
    Pipes->CatGetFormEx(Host.get(), cdmViewItems, Full("CU-R250"), Again);
    EXPECT_EQ(Again, Form);
    // The flags in the lists' colours while ticked.
    TCatPipeItem* ToOrder = Full("CU-R250");
    Pipes->IndCat->ItemSelChange(ToOrder, false);
    Form->RefreshState();
    EXPECT_EQ(Form->CHB_NeedOrder->Color(), TColor(CatRowNeedOrderColor));
    EXPECT_EQ(Form->CHB_Removed->Color(), clBtnFace);
    EXPECT_TRUE(Form->CHB_Water->Checked());
    // The tick is removed and the click handler called by hand, as a click would do. The handler
    // has to put the tick back.
    Form->CHB_Water->SetCheckedValue(false);
    Form->CHB_Water->OnClick(Form->CHB_Water);
    EXPECT_TRUE(Form->CHB_Water->Checked()) << "water always stays";
    // Pages: the basic page and the documents; the documents pane made on the first visit; leaving the
    // basic page packs the pipe (an empty row goes).
    Pipes->IndCat->ItemSelChange(Pipe, false);
    // The pipe has rows 0 to 2, so index 3 appends an empty row and the count becomes 4. When the
    // basic page is left, the row is packed away and the count is 3 again.
    Pipe->InsertDnRow(3, new TPipeDnItem());
    ASSERT_EQ(Pipe->DnCount(), 4);
    // The order matters: the documents page comes first, so the pane does not exist before it. On
    // the way back to page 0 the pane exists but has to be hidden.
    struct {
        Integer Tab;
        bool DocPane;
    } Pages[] = {{PipeDocPage, true}, {0, false}};
    for (const auto& P : Pages) {
        SCOPED_TRACE(P.Tab);
        // Starts as false, so the permission has to come from the handler.
        bool Allow = false;
        Form->QVTabSetChange(Form->QVTabSet, P.Tab, Allow);
        EXPECT_TRUE(Allow);
        EXPECT_EQ(Form->PageIndex(), P.Tab);
        EXPECT_EQ(Form->P_Page0->Visible(), P.Tab == 0);
        EXPECT_EQ(Form->P_Page5->Visible(), P.Tab == PipeDocPage);
        EXPECT_EQ(Form->DocItemsForm() != nullptr && Form->DocItemsForm()->Visible(), P.DocPane);
        EXPECT_EQ(ReadSettingInt(QString::fromLatin1(PipeFormSection), QStringLiteral("TabIndex"), 1, -1), P.Tab);
    }
    EXPECT_EQ(Pipe->DnCount(), 3);
    EXPECT_EQ(Form->DocItemsForm()->DocItems(), Pipe->GetDocItems());
    // The form was made for Host, which is freed at the end of this body, while the catalogue
    // lives on. It is therefore detached first, and then the item is withdrawn.
    Pipes->IndCat->SetCurrentItemForm(nullptr);
    Pipes->IndCat->ItemSelChange(nullptr, false);
}

// Calls the table's row events directly, once in a view and then while editing, with the pipe
// filled to just below the limit so that one insertion is accepted and the next refused.
TEST_F(PipeModule, TheDnTableTakesRowsOnlyWhileEditingAndUpToItsLimit) {
    auto* Pipe = new TCatPipeItem();
    Pipe->SetSymbol(QStringLiteral("RURA-T"));
    Pipes->Cat->Clear();
    Pipes->Cat->AddItem(Pipe);
    Pipes->Cat->SetDisplayMode(cdmViewItems);
    Pipes->Cat->ViewEx = true;
    Pipes->Cat->ItemSelChange(Pipe, false);
    ASSERT_EQ(Pipes->ShownPipe(), Pipe);
    // Preset to true, so a refusal has to be written by the handler.
    bool Ok = true;
    Pipes->TD_DnItems->OnInsRow(Pipes->TD_DnItems, 0, Ok);
    EXPECT_FALSE(Ok) << "not in a view";
    Pipes->Cat->SetDisplayMode(cdmEditItems);
    // The pipe is announced again after the change of mode, so that the table meets it as an item
    // being edited.
    Pipes->Cat->ItemSelChange(Pipe, false);
    // Fills the pipe to one row below the limit. The first case below then inserts the last
    // permitted row, and the second starts from the full pipe that the first one left, so the two
    // cannot be swapped.
    for (Integer I = 0; I < PipeMaxDnRows - 1; ++I) Pipe->InsertDnRow(I, new TPipeDnItem());
    struct {
        Integer Count;
        bool Inserts;
    } Cases[] = {{PipeMaxDnRows - 1, true}, {PipeMaxDnRows, false}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Count);
        ASSERT_EQ(Pipe->DnCount(), C.Count);
        // Preset to the opposite of the expected answer, so a handler that leaves the flag
        // untouched fails in either case.
        Ok = !C.Inserts;
        Pipes->TD_DnItems->OnInsRow(Pipes->TD_DnItems, 0, Ok);
        EXPECT_EQ(Ok, C.Inserts);
    }
    EXPECT_EQ(Pipe->DnCount(), PipeMaxDnRows);
    Pipes->TD_DnItems->OnDelRow(Pipes->TD_DnItems, 5, Ok);
    EXPECT_TRUE(Ok);
    EXPECT_EQ(Pipe->DnCount(), PipeMaxDnRows - 1);
    // Row colours: withdrawn before not recommended before to order.
    TPipeDnItem Row;
    EXPECT_EQ(PipeDnRowColor(&Row), clNone);
    // The flags are added one after another and none is cleared, so each new colour proves that
    // its flag wins over those already set.
    Row.SetNeedOrder(true);
    EXPECT_EQ(PipeDnRowColor(&Row), TColor(CatRowNeedOrderColor));
    Row.SetNotRecommend(true);
    EXPECT_EQ(PipeDnRowColor(&Row), TColor(PipeRowNotRecommendColor));
    Row.SetRemoved(true);
    EXPECT_EQ(PipeDnRowColor(&Row), TColor(CatRowRemovedColor));
    // The shared catalogue goes back to no item and to selection mode, so that the editing state
    // does not stay with it.
    Pipes->Cat->ItemSelChange(nullptr, false);
    Pipes->Cat->SetDisplayMode(cdmSelectItem);
}

TEST_F(PipeModule, TheArmatureCatalogueIsEditedAsTheValveModuleSetsItUp) {
    // "Rury.pipe" carries the embedded catalogues ("Rury.rur" has none).
    Pipes->ActiveCat();
    TCatPipeItem* Pipe = Full("PEX-AL-PEX");
    ASSERT_NE(Pipe, nullptr);
    // Without this the later comparison of the dialog's rows with the catalogue's count would hold
    // trivially for an empty catalogue.
    ASSERT_GT(Pipe->DztCat()->GetCount(), 0);
    TValveStandIn Valves;
    SetDztModuleServices(&Valves);
    QString Caption;
    QStringList Rows;
    Steps.push_back([&](const TModalEvent& E) {
        auto* Dlg = dynamic_cast<TF_CatEx*>(E.Form);
        ASSERT_NE(Dlg, nullptr) << "the extended dialog of editing";
        Caption = Dlg->Caption();
        for (Integer I = 0; I < Dlg->LB_Items->Items()->Count(); ++I) Rows << Dlg->LB_Items->Items()->Strings(I);
        // Closing with cancel ends EditDztCat; the checks that follow concern how the catalogue
        // was set up, not a change to it.
        E.Close(mrCancel);
    });
    Pipes->EditDztCat(Pipe);
    EXPECT_TRUE(Steps.empty());
    ASSERT_EQ(Valves.Prepared.size(), 1u);
    EXPECT_EQ(Valves.Prepared[0], Pipe->DztCat());
    EXPECT_EQ(Pipe->DztCat()->OpenTitle, "Otwórz armaturę");
    EXPECT_EQ(Pipe->DztCat()->EditCatDlg(), Pipes->CatDztDlg);
    EXPECT_TRUE(Caption.startsWith("Katalog armatury związanej z rurami")) << Caption.toStdString();
    EXPECT_EQ(Rows.size(), Pipe->DztCat()->GetCount());
    // Fatal on purpose, since taking the last element of an empty vector is undefined.
    ASSERT_FALSE(Valves.Announced.empty());
    EXPECT_EQ(Valves.Announced.back(), nullptr) << "no item announced afterwards";
    // The form's button opens it only while the pipe's catalogue is edited.
    TComponent* Made = nullptr;
    std::unique_ptr<TForm, TFreeObject> Host(Create<TForm>(nullptr));
    Pipes->Cat->GetFormEx(Host.get(), cdmViewItems, Pipe, Made);
    auto* Form = dynamic_cast<TF_CatPipeItem*>(Made);
    ASSERT_NE(Form, nullptr);
    // Linked by hand, because this form was made without announcing an item to the catalogue.
    Pipes->R_CatItem->SetLinkObject(Pipe);
    // No step is queued for this click, and the count of prepared catalogues staying at one shows
    // that nothing was set up.
    Form->BTN_DztClick(Form->BTN_Dzt);
    EXPECT_EQ(Valves.Prepared.size(), 1u) << "a view leaves the accessories alone";
    Form->SetDisplayMode(cdmEditItems);
    Steps.push_back([&](const TModalEvent& E) { E.Close(mrCancel); });
    Form->BTN_DztClick(Form->BTN_Dzt);
    EXPECT_TRUE(Steps.empty());
    // The same catalogue is prepared anew for each opening, hence a second entry and not a reused
    // one.
    EXPECT_EQ(Valves.Prepared.size(), 2u);
    Pipes->R_CatItem->SetLinkObjectSilent(nullptr);
    // Without the valve module the catalogue still opens as it is.
    SetDztModuleServices(nullptr);
    EXPECT_FALSE(PrepareDztSubCatalogue(Pipe->DztCat()));
}

// Follows a project pipe type from its symbol to its list of diameters, then the values of one
// diameter with and without a formula, and last the two linked tables, where the row entered in
// the first decides what the second shows.
TEST_F(PipeModule, ProjectTablesShowATypesDiametersAndItsValues) {
    Pipes->LoadIndex();
    Integer Count = 0;
    Pipes->TD_ProjectPipeData->OnGetCount(Pipes->TD_ProjectPipeData, Count);
    EXPECT_EQ(Count, ProjectPipeTypes);
    // A marker that is not null and is never dereferenced: the handler must overwrite it with null
    // for a row that has no type.
    TObject* Obj = reinterpret_cast<TObject*>(1);
    Pipes->TD_ProjectPipeData->OnGetRecordLinkedObject(Pipes->TD_ProjectPipeData, 3, Obj);
    EXPECT_EQ(Obj, nullptr) << "no type supplied";
    TProjectPipeData Data(2);
    EXPECT_EQ(Data.TypStr(), "A2");
    Data.SetDisplaySymbol(QStringLiteral("cu-r250"));
    EXPECT_EQ(Data.DisplaySymbol(), "CU-R250") << "as the pipe writes it";
    ASSERT_EQ(Data.DnCount(), Full("CU-R250")->DnCount());
    EXPECT_EQ(Pipes->LUp_Cat->OwnItems().size(), 1u) << "the pipe joins the project pipes";
    TCatPipeItem* Pipe = Full("CU-R250");
    for (Integer I = 0; I < Data.DnCount(); ++I) {
        const TPipeDnItem* R = Pipe->DnRow(I);
        EXPECT_EQ(Data.Dn(I)->Dnom(), R->Dnom);
        // A diameter that is withdrawn or not recommended in the catalogue is still listed, but it
        // starts disabled.
        EXPECT_EQ(Data.Dn(I)->Enabled, !R->Removed() && !R->NotRecommend());
    }
    // A value without formula follows the pipe; with one it is the type's own.
    TProjectPipeDnData* Dn = Data.Dn(0);
    EXPECT_DOUBLE_EQ(Dn->K(), Pipe->k);
    EXPECT_DOUBLE_EQ(Dn->GK(), 0);
    EXPECT_DOUBLE_EQ(Dn->WminCyr(), Pipe->DnRow(0)->WminCyr);
    // Storing a number alone changes nothing visible: K() keeps answering the pipe's value until
    // ForK holds a text, and only then 0.5.
    Dn->SetK(0.5);
    EXPECT_DOUBLE_EQ(Dn->K(), Pipe->k);
    Dn->ForK = QStringLiteral("0.5");
    EXPECT_DOUBLE_EQ(Dn->K(), 0.5);
    EXPECT_DOUBLE_EQ(Dn->Dins(), Pipe->DnRow(0)->Dins);
    // A new symbol empties the list; an unknown one leaves it empty.
    Data.SetDisplaySymbol(QStringLiteral("RURA-X"));
    // The diameters belong to the symbol, so those of CU-R250 must not remain under a symbol that
    // no pipe has.
    EXPECT_EQ(Data.DnCount(), 0);
    // The table shows the diameters of the type whose cell is entered.
    TProjectPipeData Second(5);
    Second.SetDisplaySymbol(QStringLiteral("STAL-OC"));
    // The module is given the address of a local object, so the row is set back to null at the
    // end, before Second goes out of scope.
    Pipes->SetProjectPipe(5, &Second);
    Pipes->TD_ProjectPipeData->OnCellEnter(Pipes->TD_ProjectPipeData, 5, 1);
    EXPECT_EQ(Pipes->ShownProjectPipe(), &Second);
    Pipes->TD_ProjectPipeDnData->OnGetCount(Pipes->TD_ProjectPipeDnData, Count);
    EXPECT_EQ(Count, 6);
    // Row 4 has no type, so entering it must empty the table of diameters instead of leaving the
    // six of STAL-OC there.
    Pipes->TD_ProjectPipeData->OnCellEnter(Pipes->TD_ProjectPipeData, 4, 1);
    Pipes->TD_ProjectPipeDnData->OnGetCount(Pipes->TD_ProjectPipeDnData, Count);
    EXPECT_EQ(Count, 0);
    Pipes->SetProjectPipe(5, nullptr);
}

TEST_F(PipeModule, TheInsulationOfAProjectDiameterIsCheckedAndShown) {
    TCustomQVField* Ins = F(Pipes->R_ProjectPipeDnData, "PF_SymbolIns");
    TCustomQVField* G = F(Pipes->R_ProjectPipeDnData, "PF_GIns");
    // A number is accepted from 0 to 95, with or without the percent sign, so 95% passes and 96%
    // does not. Another text, such as OTULINA-PE, is taken as a symbol; an empty one is refused.
    struct {
        const char* Text;
        bool Ok;
    } Cases[] = {{"", false}, {"0", true}, {"95", true}, {"96", false}, {"-1", false}, {"95%", true},
                 {"96%", false}, {"0%", true}, {"OTULINA-PE", true}};
    TMessagesEnabledScope Quiet(false);
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Text);
        EXPECT_EQ(Ins->CheckText(QString::fromLatin1(C.Text), true, false) == 0, C.Ok);
    }
    TProjectPipeData Data(0);
    TProjectPipeDnData Dn(&Data);
    Pipes->R_ProjectPipeDnData->SetLinkObject(&Dn);
    // The cell style depends on two values together. A percentage or a blank gives '-', a symbol
    // without a thickness gives 'G', and a symbol with its thickness leaves the style alone.
    struct {
        const char* Symbol;
        const char* Shown;
        bool Thickness;
        QChar Style;
    } Shows[] = {{"5%", "   5%", false, QLatin1Char('-')}, {"", "", false, QLatin1Char('-')},
                 {"OTULINA-PE", "OTULINA-PE", false, QLatin1Char('G')}, {"OTULINA-PE", "OTULINA-PE", true, QChar()}};
    for (const auto& S : Shows) {
        SCOPED_TRACE(S.Symbol);
        Dn.DisplaySymbolIns = QString::fromLatin1(S.Symbol);
        // EmptyFloat stands for a thickness that was not given; the field then shows "Obl." in
        // place of a number.
        Dn.SetGIns(S.Thickness ? 20 : EmptyFloat);
        EXPECT_EQ(Ins->DisplayText(), QString::fromLatin1(S.Shown));
        // A default QChar is the null character, which is what the last case expects to find when
        // the handler sets nothing.
        QChar Style;
        G->OnGetTabCellStyle(G, Style);
        EXPECT_EQ(Style, S.Style);
        EXPECT_EQ(G->DisplayText(), S.Thickness ? QStringLiteral("20") : QStringLiteral("Obl."));
    }
    // Dn is a local object, so the record has to let go of it before the body ends.
    Pipes->R_ProjectPipeDnData->SetLinkObjectSilent(nullptr);
}

// Takes a change all the way round: records, extended dialog, file dialog, file on disk. The
// result is then read twice, by the separate Python script and by the engine, so an error made
// alike in the engine's writing and reading does not go unnoticed.
TEST_F(PipeModule, AnEditedPipeIsSavedToTheFileChosenAndReadsBack) {
    const QString From = Dir.path() + QStringLiteral("/Rury.pipe");
    Pipes->Cat->LoadFromFile(From, PipesVerInfo(), true, true);
    Pipes->Cat->ResolveLinks();
    ASSERT_EQ(Pipes->Cat->GetCount(), 5);
    Pipes->Cat->InitialDir = Dir.path();
    // This name is not used for any file before the save, so its existence afterwards shows that
    // the dialog's choice was followed.
    const QString Chosen = Dir.path() + QStringLiteral("/Wybrane.pipe");
    TFileDialogTestSink Files;
    // Queued before the dialog opens, because the save asks for its file name while the step is
    // running.
    Files.QueueChoice(Chosen);
    Steps.push_back([&](const TModalEvent& E) {
        auto* Dlg = dynamic_cast<TF_CatEx*>(E.Form);
        ASSERT_NE(Dlg, nullptr);
        TCatPipeItem* Pipe = Pipes->ShownPipe();
        ASSERT_NE(Pipe, nullptr);
        ASSERT_EQ(Pipe->GetSymbol(), "PEX-EVOH");
        // The description and a row's catalogue number and diameter through the records.
        F(Pipes->R_CatItem, "PF_Description")->SetAsString(QStringLiteral("Rura PE-X po edycji"));
        // R_DnItem writes to the row it is linked to, so row 1, the second one, has to be linked
        // before its fields are set.
        ASSERT_TRUE(Pipes->TD_DnItems->LinkRow(1));
        F(Pipes->R_DnItem, "PF_DnCatSymbol")->SetAsString(QStringLiteral("NOWY-20"));
        // Entered as 15.5 and kept as 0.0155, the value expected again after the file is read
        // back.
        F(Pipes->R_DnItem, "PF_DnDinsmm")->SetAsFloat(15.5);
        // All five pipes are expected in the file, not just the one being edited, so all are
        // selected before saving.
        Dlg->SB_SelectAll->Click();
        Dlg->SB_SaveFile->Click();
        // The file is already written at this point, so cancelling the dialog does not take the
        // saved changes back.
        E.Close(mrCancel);
    });
    String Result;
    Pipes->Cat->Edit(QStringLiteral("PEX-EVOH"), true, Result);
    EXPECT_TRUE(Steps.empty());
    ASSERT_EQ(Files.Count(), 1);
    const TFileDialogRequest& R = Files.Last();
    EXPECT_EQ(R.Kind, TFileDialogKind::Save);
    EXPECT_EQ(R.Title, "Zachowaj rury");
    EXPECT_EQ(R.Filter, "Wszystkie pliki (*.*)|*.*|Rury (*.pipe)|*.pipe");
    EXPECT_EQ(R.FilterIndex, 2);
    ASSERT_TRUE(QFile::exists(Chosen));
    // The generator's own reader of the layout: the version of the pipe file and every pipe.
    QProcess Reader;
    Reader.start(Python3(), {SourcePath("/tools/make_sample_catalogs.py"), QStringLiteral("--read"), Chosen});
    ASSERT_TRUE(Reader.waitForFinished(30000));
    ASSERT_EQ(Reader.exitCode(), 0) << Reader.readAllStandardError().toStdString();
    // Empty parts are skipped so that the line break at the end of the output does not count as a
    // line: one version line and five pipes make six.
    const QStringList Lines = QString::fromUtf8(Reader.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(Lines.size(), 6);
    EXPECT_EQ(Lines[0], "version QOTDKRUR4.00");
    EXPECT_TRUE(Lines.contains(QStringLiteral("301\tPEX-EVOH\tRura PE-X po edycji\tRUREX"))) << Lines.join('\n').toStdString();
    // A pipe that was not edited has to come through the save with its description unchanged.
    EXPECT_TRUE(Lines.contains(QStringLiteral("301\tSTAL-OC\tRura stalowa ze szwem ocynkowana wg PN-EN 10255\tRUREX")));
    // The engine reads the edited row back.
    std::unique_ptr<TCustomCat, TFreeObject> Saved(TCustomCat::CreateFromFile(nullptr, Chosen, PipesVerInfo(), true));
    ASSERT_NE(Saved, nullptr);
    auto* Pipe = dynamic_cast<TCatPipeItem*>(Saved->FindBySymbol(QStringLiteral("PEX-EVOH")));
    ASSERT_NE(Pipe, nullptr);
    ASSERT_EQ(Pipe->DnCount(), 3);
    EXPECT_EQ(Pipe->DnRow(1)->CatSymbol(), "NOWY-20");
    EXPECT_DOUBLE_EQ(Pipe->DnRow(1)->Dins, 0.0155);
    // The neighbouring row keeps its catalogue number, which shows that the edit reached row 1
    // only.
    EXPECT_EQ(Pipe->DnRow(0)->CatSymbol(), "PEX-EVOH-16");
    EXPECT_EQ(Boxes.Count(), 0);
}
