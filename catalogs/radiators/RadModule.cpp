/*
 * Wires the radiator catalogue together: DoCreate gives the catalogues, record fields and row
 * tables their closures, then publishes the module. The item on show is held as the link object of
 * R_CatRadItem; CatItemSelChange sets it, and the closures fetch it anew on each call through
 * ShownRadiator or ShownSeries. ActiveCat decides whether the full catalogue or the index serves a
 * command, and may load the index on the way. Select, View and Info therefore bind the lookups
 * before they search or open a list. Full items are found through Cat, the cache TempCat and
 * IndCat, which also holds the merged entries of IndCat2.
 */
#include "RadModule.h"

#include "RadForms.h"
#include "RadIndex.h"
#include "RadInit.h"

#include "catalog/CatCollection.h"
#include "catalog/CatDlg.h"
#include "catalog/CatFiles.h"
#include "catalog/CatHolds.h"
#include "catalog/CatItemForm.h"
#include "catalog/CatListBox.h"
#include "catalog/CatSmallDlgs.h"
#include "catalog/DocItems.h"
#include "catalogs/common/CatModuleSetup.h"
#include "catalogs/producers/DMCatProd.h"
#include "catalogs/valves/DztCommon.h"
#include "components/NumericFields.h"
#include "components/TextFields.h"
#include "objects/tools/DrawHelpers.h"
#include "objects/tools/Messages.h"
#include "objects/tools/Settings.h"
#include "objects/tools/Tools.h"
#include "platform/core/Collation.h"
#include "platform/core/Modules.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"
#include "server/ServerPaths.h"
#include "tables/TablesInit.h"

#include <QFileInfo>
#include <QImage>

namespace {

// Set near the end of DoCreate, after the wiring, so DM_CatRad() gives null rather than a
// half-wired module.
TDM_CatRad* Instance = nullptr;

// The catalogue's picture (image 0), a character a pixel on the magenta key colour: a panel radiator.
const char* const RadiatorGlyph[16] = {
    "................",
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kwkwkwkwkwkwkk.",
    ".kwkwkwkwkwkwkk.",
    ".kwkwkwkwkwkwkk.",
    ".kwkwkwkwkwkwkk.",
    ".kwkwkwkwkwkwkk.",
    ".kwkwkwkwkwkwkk.",
    ".kwkwkwkwkwkwkk.",
    ".kwkwkwkwkwkwkk.",
    ".kkkkkkkkkkkkkk.",
    "..k..........k..",
    "..k..........k..",
    "................",
    "................",
};

// The list's size is set before the picture is added, to match the 16 by 16 glyph.
void AddRadiatorGlyph(TImageList* List) {
    List->SetWidth(16);
    List->SetHeight(16);
    // Format_RGB32 keeps four bytes a pixel, which is what lets a scan line be written as an array
    // of QRgb below.
    QImage Image(16, 16, QImage::Format_RGB32);
    for (int Y = 0; Y < 16; ++Y) {
        auto* Line = reinterpret_cast<QRgb*>(Image.scanLine(Y));
        for (int X = 0; X < 16; ++X) {
            const char C = RadiatorGlyph[Y][X];
            // Whatever is neither 'k' nor 'w' becomes 255, 0, 255, the same colour as clFuchsia.
            // AddMasked makes exactly that colour transparent, so another shade here would stay
            // visible as a background.
            Line[X] = C == 'k' ? qRgb(0, 0, 0) : C == 'w' ? qRgb(255, 255, 255) : qRgb(255, 0, 255);
        }
    }
    TBitmap Glyph;
    Glyph.SetImage(Image);
    List->AddMasked(&Glyph, clFuchsia);
}

// Only the last extension is cut, and a folder in front of the name is dropped: "Grzejniki.rad"
// gives "Grzejniki.cdoc", and "a.b.rad" would give "a.b.cdoc".
String DocIndexName(const char* CatalogueFile) {
    return QFileInfo(QString::fromLatin1(CatalogueFile)).completeBaseName() + QStringLiteral(".cdoc");
}

// Tells a real number from an empty field. NaN has to be refused here, because every "less than"
// or "greater than" test on it is false and it would pass a range check.
bool Given(double V) { return V != EmptyFloat && std::isfinite(V); }

// The type groups: the sub-lookups of LUp_Types and the ids each offers.
struct TTypeGroup {
    // A pointer to member, so the table can be constant and exist without a module; DoCreate
    // applies it to its own object.
    TSubLookUp* TDM_CatRad::*LookUp;
    std::initializer_list<int> Ids;
};
// No id stands in two groups; together they cover 1 to 14 and 19 to 23. An id missing here is
// offered by none of these sub-lookups. The id lists live as long as this table, since they are
// part of its initialisation.
const TTypeGroup TypeGroups[] = {
    {&TDM_CatRad::LUp_Plytowe, {2}},         {&TDM_CatRad::LUp_PlytoweVK, {3, 19}},
    {&TDM_CatRad::LUp_Konwektorowe, {4}},    {&TDM_CatRad::LUp_KonwektoroweVK, {5, 20}},
    {&TDM_CatRad::LUp_Czlonowe, {1, 23}},    {&TDM_CatRad::LUp_Lazienkowe, {6, 21}},
    {&TDM_CatRad::LUp_RuryH, {11, 12, 13, 14}}, {&TDM_CatRad::LUp_RuryOzebrH, {7, 8, 9, 10}},
    {&TDM_CatRad::LUp_Scienne, {22}},
};

}  // namespace

// The order of the tests is the priority: a size that is both removed and to be ordered gets the
// removed colour. clNone means no colour of its own, and the drawing code then leaves the brush as
// it is.
TColor RadSizeRowColor(const TRadNItem* Row) {
    if (!Row) return clNone;
    if (Row->Removed()) return TColor(CatRowRemovedColor);
    if (Row->NotRecommend()) return TColor(RadRowNotRecommendColor);
    if (Row->NeedOrder()) return TColor(CatRowNeedOrderColor);
    return clNone;
}

// Makes an item of the chosen kind for Cat without inserting it there. A kind that is neither a
// radiator nor a series gives null, which the caller has to expect.
TCatRadItem0* NewRadItemOfKind(Integer Kind, TCustomCat* Cat) {
    TCatRadItem0* Item = nullptr;
    if (Kind == nrkRadiator) Item = new TCatRadItem();
    else if (Kind == nrkSeries) Item = new TCatRadSeriesItem();
    if (Item) {
        // AfterResolveLinks builds on the links, so it has to follow ResolveLinks; the insert
        // handler of TD_CatRadItems keeps the same order.
        Item->ResolveLinks(Cat);
        Item->AfterResolveLinks();
    }
    return Item;
}

// The names under which the components are known to form resources, so each string has to match
// the component's name there. IndCat2 is absent because DoCreate makes it in code.
BEGIN_CLASS(TDM_CatRad, TDataModule)
    PUBLISHED_FIELD("Glyphs", &TDM_CatRad::Glyphs)
    PUBLISHED_FIELD("LUp_Types", &TDM_CatRad::LUp_Types)
    PUBLISHED_FIELD("LUp_ConnTypes", &TDM_CatRad::LUp_ConnTypes)
    PUBLISHED_FIELD("LUp_Beta2", &TDM_CatRad::LUp_Beta2)
    PUBLISHED_FIELD("LUp_Lmax", &TDM_CatRad::LUp_Lmax)
    PUBLISHED_FIELD("LUp_Qpr", &TDM_CatRad::LUp_Qpr)
    PUBLISHED_FIELD("LUp_NL", &TDM_CatRad::LUp_NL)
    PUBLISHED_FIELD("LUp_Plytowe", &TDM_CatRad::LUp_Plytowe)
    PUBLISHED_FIELD("LUp_PlytoweVK", &TDM_CatRad::LUp_PlytoweVK)
    PUBLISHED_FIELD("LUp_Konwektorowe", &TDM_CatRad::LUp_Konwektorowe)
    PUBLISHED_FIELD("LUp_KonwektoroweVK", &TDM_CatRad::LUp_KonwektoroweVK)
    PUBLISHED_FIELD("LUp_Czlonowe", &TDM_CatRad::LUp_Czlonowe)
    PUBLISHED_FIELD("LUp_Lazienkowe", &TDM_CatRad::LUp_Lazienkowe)
    PUBLISHED_FIELD("LUp_RuryH", &TDM_CatRad::LUp_RuryH)
    PUBLISHED_FIELD("LUp_RuryOzebrH", &TDM_CatRad::LUp_RuryOzebrH)
    PUBLISHED_FIELD("LUp_Scienne", &TDM_CatRad::LUp_Scienne)
    PUBLISHED_FIELD("LookUp", &TDM_CatRad::LookUp)
    PUBLISHED_FIELD("LUp_All", &TDM_CatRad::LUp_All)
    PUBLISHED_FIELD("Cat", &TDM_CatRad::Cat)
    PUBLISHED_FIELD("IndCat", &TDM_CatRad::IndCat)
    PUBLISHED_FIELD("TempCat", &TDM_CatRad::TempCat)
    PUBLISHED_FIELD("CatDzt", &TDM_CatRad::CatDzt)
    PUBLISHED_FIELD("IndCatDzt", &TDM_CatRad::IndCatDzt)
    PUBLISHED_FIELD("TempCatDzt", &TDM_CatRad::TempCatDzt)
    PUBLISHED_FIELD("IndCatDoc", &TDM_CatRad::IndCatDoc)
    PUBLISHED_FIELD("TempCatDoc", &TDM_CatRad::TempCatDoc)
    PUBLISHED_FIELD("IndCatDztDoc", &TDM_CatRad::IndCatDztDoc)
    PUBLISHED_FIELD("TempCatDztDoc", &TDM_CatRad::TempCatDztDoc)
    PUBLISHED_FIELD("CatDlg", &TDM_CatRad::CatDlg)
    PUBLISHED_FIELD("IndCatDlg", &TDM_CatRad::IndCatDlg)
    PUBLISHED_FIELD("CatDztDlg", &TDM_CatRad::CatDztDlg)
    PUBLISHED_FIELD("IndCatDztDlg", &TDM_CatRad::IndCatDztDlg)
    PUBLISHED_FIELD("CatManDlg", &TDM_CatRad::CatManDlg)
    PUBLISHED_FIELD("IndCatManDlg", &TDM_CatRad::IndCatManDlg)
    PUBLISHED_FIELD("CatDztManDlg", &TDM_CatRad::CatDztManDlg)
    PUBLISHED_FIELD("IndCatDztManDlg", &TDM_CatRad::IndCatDztManDlg)
    PUBLISHED_FIELD("R_CatRadItem", &TDM_CatRad::R_CatRadItem)
    PUBLISHED_FIELD("R_CatRadOptions", &TDM_CatRad::R_CatRadOptions)
    PUBLISHED_FIELD("R_SeriesCatRadItem", &TDM_CatRad::R_SeriesCatRadItem)
    PUBLISHED_FIELD("R_Series", &TDM_CatRad::R_Series)
    PUBLISHED_FIELD("R_RadKvDnItem", &TDM_CatRad::R_RadKvDnItem)
    PUBLISHED_FIELD("R_RadConnItem", &TDM_CatRad::R_RadConnItem)
    PUBLISHED_FIELD("R_RadNItem", &TDM_CatRad::R_RadNItem)
    PUBLISHED_FIELD("TD_Series", &TDM_CatRad::TD_Series)
    PUBLISHED_FIELD("TD_CatRadItems", &TDM_CatRad::TD_CatRadItems)
    PUBLISHED_FIELD("TD_RadKvDnItems", &TDM_CatRad::TD_RadKvDnItems)
    PUBLISHED_FIELD("TD_RadConnItems", &TDM_CatRad::TD_RadConnItems)
    PUBLISHED_FIELD("TD_RadNItems", &TDM_CatRad::TD_RadNItems)
END_CLASS

TDM_CatRad* DM_CatRad() { return Instance; }

TDM_CatRad::TDM_CatRad(TComponent* AOwner) : TDataModule(AOwner) {}

TDM_CatRad::~TDM_CatRad() {
    // Goes to the same section that ReadSettings loads from, so the conditions last typed come
    // back with the next module of this name.
    if (R_CatRadOptions) R_CatRadOptions->SaveToRegistry(Section("CatCalcData\\"), 1);
    // The merged entries are IndCat's to free.
    ReleaseRadiatorIndex2(IndCat2);
    RetireHeldCatItems(TempCatDoc);
    RetireHeldCatItems(TempCatDztDoc);
    // If another module has become the Instance meanwhile, the pointer and the window hook are its
    // own and must stay. Otherwise both are cleared, since the hook's closure holds this object.
    if (Instance == this) {
        Instance = nullptr;
        RadiatorInfoWindow() = nullptr;
    }
    UnregisterCatalogModule(this);
}

// The module's name ends the path: for a module named X, "IndCat\\" gives IndCat\X. Renaming the
// module therefore loses the settings stored so far.
String TDM_CatRad::Section(const char* Prefix) const { return QString::fromLatin1(Prefix) + Name(); }

// Accepts a null record. The callers test the result, so a missing field leaves out its own wiring
// and the rest goes on.
TCustomQVField* TDM_CatRad::Field(TQVDBRecord* R, const char* Name) const {
    return R ? R->FindField(QString::fromLatin1(Name)) : nullptr;
}

// The order counts here. IndCat2 is made before the loops and ReadSettings use it, and
// ReadSettings runs before WireFields attaches the change handlers, so a value put back to its
// default repaints nothing. The module is published after the wiring.
void TDM_CatRad::DoCreate() {
    if (!Glyphs) {
        Glyphs = new TImageList(this);
        Glyphs->SetName(QStringLiteral("Glyphs"));
    }
    // A list that already has pictures is kept; an empty one gets the drawn glyph, which becomes
    // image 0.
    if (Glyphs->Count() == 0) AddRadiatorGlyph(Glyphs);
    // The module owns this second index. It takes the caption, picture, type lookup and events of
    // IndCat, because a merged entry keeps IndCat2 as its owner and must get the same answers from
    // it.
    IndCat2 = new TIndCat(this);
    IndCat2->Caption = IndCat->Caption;
    IndCat2->ImageIndex = IndCat->ImageIndex;
    IndCat2->SetItemsTypeLookUp(LUp_Types);
    for (TCustomCat* C : {static_cast<TCustomCat*>(Cat), static_cast<TCustomCat*>(IndCat), static_cast<TCustomCat*>(IndCat2),
                          static_cast<TCustomCat*>(TempCat)})
        C->SetImages(Glyphs);
    for (const TTypeGroup& G : TypeGroups) {
        TSubLookUp* Sub = this->*G.LookUp;
        if (!Sub) continue;
        TSubSetItems::TBits Bits{};
        // One bit for each id, eight to a byte. For the group {3, 19}, id 3 sets bit 3 of byte 0
        // and id 19 sets bit 3 of byte 2 (19 / 8 = 2, 19 % 8 = 3), so the bytes begin 8, 0, 8.
        for (int Id : G.Ids) Bits[size_t(Id / 8)] |= uint8_t(1u << (Id % 8));
        Sub->SetSubSet(Bits);
    }
    ReadSettings();
    // A first binding, which gives null types if the producers' module is not there yet;
    // BindLookups repeats it before each command.
    BindValveTypes();

    // The catalogues' events.
    Cat->OnGetNewItem = [this](TObject* S, TCatItem*& New) { CatGetNewItem(S, New); };
    Cat->OnInsertItem = [](TObject*, TCatItem*, bool& CanDoIt) { CanDoIt = true; };
    // The default routine, with the radiator file's version: under the generic one a saved catalogue was
    // refused by the next load of "Grzejniki.rad".
    Cat->OnLoadItems = [](TObject*, String&, TFileVerInfo*& VerInfo, bool& UseDefault) {
        VerInfo = RadiatorsVerInfo();
        UseDefault = true;
    };
    // The same closure serves both directions, so a file is written with the version by which it
    // will be read.
    Cat->OnStoreItems = Cat->OnLoadItems;
    // VerInfo is left as it was passed in: the valve catalogue uses the default routine with no
    // version of its own.
    CatDzt->OnLoadItems = [](TObject*, String&, TFileVerInfo*&, bool& UseDefault) { UseDefault = true; };
    CatDzt->OnStoreItems = CatDzt->OnLoadItems;
    // Finds the documents by the item's symbol. Docs is set to null when there is no item or no
    // match, so the caller never goes on with an old pointer; the collection belongs to the
    // document item found.
    TGetDocItemsEvent DocItems = [this](TCatItem* Item, TDocItemsCollection*& Docs) {
        TCatItem* Doc = nullptr;
        Docs = Item && FindDocItem(Item->GetSymbol(), Doc) ? Doc->GetDocItems() : nullptr;
    };
    for (TCustomCat* C : {static_cast<TCustomCat*>(Cat), static_cast<TCustomCat*>(IndCat), static_cast<TCustomCat*>(IndCat2),
                          static_cast<TCustomCat*>(TempCat)})
        C->OnGetDocItems = DocItems;
    // Valve documents are looked for only in an index that is loaded already. The test stands
    // before the search in the condition, so an unloaded index simply gives no documents.
    TGetDocItemsEvent DztDocItems = [this](TCatItem* Item, TDocItemsCollection*& Docs) {
        TCatItem* Doc = nullptr;
        Docs = Item && !IndCatDztDoc->IsNotLoaded() && FindCachedCatItem(Item->GetSymbol(), TempCatDztDoc, IndCatDztDoc, Doc)
                   ? Doc->GetDocItems()
                   : nullptr;
    };
    for (TCustomCat* C : {static_cast<TCustomCat*>(CatDzt), static_cast<TCustomCat*>(IndCatDzt), static_cast<TCustomCat*>(TempCatDzt)})
        C->OnGetDocItems = DztDocItems;
    // FindBySymbol takes the symbol by a changeable reference, so it gets a copy of the constant
    // one.
    auto Find = [this](const String& Symbol, const String&, TCatItem*& Item) {
        String S = Symbol;
        FindBySymbol(S, Item);
    };
    IndCat->OnFindCatItemEx = Find;
    // A merged entry asks its own owner for the full item, so IndCat2 needs the same finder as
    // IndCat.
    IndCat2->OnFindCatItemEx = Find;
    // This module finds no full valve items, and says so by setting the result to null.
    IndCatDzt->OnFindCatItemEx = [](const String&, const String&, TCatItem*& Item) { Item = nullptr; };
    IndCatDoc->OnFindCatItemEx = [this](const String& Symbol, const String&, TCatItem*& Item) { FindDocItem(Symbol, Item); };
    for (TCustomCat* C : {static_cast<TCustomCat*>(Cat), static_cast<TCustomCat*>(IndCat), static_cast<TCustomCat*>(IndCat2)}) {
        C->OnGetFormEx = [this](TObject* S, TCatDisplayMode M, TCatItem* I, TComponent*& F) { CatGetFormEx(S, M, I, F); };
        C->OnItemSelChange = [this](TObject* S, TCatItem* I, bool G) { CatItemSelChange(S, I, G); };
    }

    // Fields the forms and tables leave out (the radiator's own need-order and removed boxes stay: the
    // form shows them, in their colours).
    for (TQVDBRecord* R : {R_CatRadItem, R_SeriesCatRadItem, R_RadNItem})
        for (const char* Name : {"PF_Visible", "PF_SeriesNeedOrder", "PF_SeriesRemoved", "PF_SeriesVisible", "PF_NPrice",
                                 "PF_NNeedOrder", "PF_NRemoved"})
            if (auto* F = dynamic_cast<TQVField*>(Field(R, Name))) F->SetVisible(false);
    // After ReadSettings, since the wiring applies the stored PF_EditNelInTab at once.
    WireFields();
    WireTables();

    Instance = this;
    // Lets code that knows only an item open its window. The closure holds this object, which is
    // why the destructor has to clear the hook.
    RadiatorInfoWindow() = [this](TComponent* Owner, TCatRadItem0* Item) { return ShowItemInfo(Owner, Item); };
    RegisterCatalogModule(TCatalogRole::Radiators, this);
    TDataModule::DoCreate();
}

// Loads the four catalogues' dialog settings and the design conditions. With nothing stored, both
// flags are true and the folder is empty.
void TDM_CatRad::ReadSettings() {
    const std::pair<TCustomCat*, const char*> Groups[] = {
        {Cat, "Cat\\"}, {IndCat, "IndCat\\"}, {CatDzt, "CatDzt\\"}, {IndCatDzt, "IndCatDzt\\"}};
    for (auto [C, Prefix] : Groups) {
        const String S = Section(Prefix);
        C->SelectEx = ReadSettingBool(S, QStringLiteral("SelectEx"), 1, true);
        C->ViewEx = ReadSettingBool(S, QStringLiteral("ViewEx"), 1, true);
        C->InitialDir = ReadSettingString(S, QStringLiteral("InitialDir"), 1, String());
    }
    // IndCat2 has no section of its own, so it follows IndCat.
    IndCat2->SelectEx = IndCat->SelectEx;
    IndCat2->ViewEx = IndCat->ViewEx;
    R_CatRadOptions->LoadFromRegistry(Section("CatCalcData\\"), 1);
    // A stored value outside its range (or none) gives the default back.
    auto Keep = [this](const char* Name, double Min, double Max, double Default) {
        auto* F = dynamic_cast<TCustomFloatField*>(Field(R_CatRadOptions, Name));
        if (!F) return;
        const double V = F->GetAsFloat();
        // The limits themselves are accepted. A stored PF_Tz of 150 stays, while 151, an empty
        // value or NaN gives 75.
        if (!Given(V) || V < Min || V > Max) F->SetAsFloat(Default);
    };
    Keep("PF_Tz", 25, 150, 75);
    Keep("PF_Tp", 25, 150, 65);
    Keep("PF_Ti", 5, 30, 20);
    // The count is an integer field with its own empty mark, EmptyInt, so Keep cannot serve it.
    // Values from 1 to 1000 stay; 0, 1001 or an empty one give 10.
    if (auto* F = dynamic_cast<TDataIntegerField*>(Field(R_CatRadOptions, "PF_N"))) {
        const Integer V = F->Value();
        if (V == EmptyInt || V < 1 || V > 1000) F->SetValue(10);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Loading and finding

void TDM_CatRad::LoadIndex() {
    // Nothing goes while a dialog shows the index: the cache below holds the items its form shows.
    IndCat->CheckNotInDialog();
    // ActiveCat prefers a filled Cat to the index, so without this unloading the freshly read
    // index would not be used.
    Cat->Unload();
    CatDzt->Unload();
    // The cache holds full items found through the old entries; left in place, they could answer a
    // search with data from before the reload.
    TempCat->Clear();
    LoadRadiatorIndexes(IndCat, IndCat2, CatDir, true);
}

// The document index is sought in DocDir under the catalogue file's own base name, so the two
// names have to stay in step.
void TDM_CatRad::LoadDocIndex() { LoadModuleDocIndex(IndCatDoc, TempCatDoc, FindCatalogFile(DocDir, DocIndexName(RadiatorsFile))); }

// Chooses the catalogue that serves a command: a filled Cat, else IndCat, which is read first if
// it is empty or a file of it has changed. A change is ignored while a dialog shows the index,
// since its rows would vanish under the user.
TCustomCat* TDM_CatRad::ActiveCat() {
    if (!Cat->IsNotLoaded() && Cat->GetCount() > 0) return Cat;
    // The index holds the entries of both index files.
    const bool Changed = !IndCat->InDialog() && (IndexFileChanged(IndCat) || IndexFileChanged(IndCat2));
    if (Changed && IndCat->Layout16()) {
        LoadIndex();
        // If the reload gives no entries, control falls through to the catalogue file below.
        if (IndCat->GetCount() > 0) return IndCat;
    }
    if (IndCat->IsNotLoaded() || IndCat->GetCount() == 0 || Changed) {
        // Reading IndCat again frees its entries, the merged ones included. IndCat2 has to let go
        // of them first, or it would keep pointers to freed entries.
        ReleaseRadiatorIndex2(IndCat2);
        TempCat->Clear();
        IndCat->LoadFromFile(FindCatalogFile(CatDir, QString::fromLatin1(RadiatorsFile)), RadiatorsVerInfo(), true, true);
        IndCat->ResolveLinks();
    }
    return IndCat;
}

// Without a producers' module the types are set to null, so no valve catalogue keeps a lookup it
// had from a module now gone.
void TDM_CatRad::BindValveTypes() {
    TCustomLookUp* Types = DM_CatProd() ? DM_CatProd()->LUp_Types : nullptr;
    for (TCustomCat* C : {static_cast<TCustomCat*>(CatDzt), static_cast<TCustomCat*>(IndCatDzt), static_cast<TCustomCat*>(TempCatDzt)})
        C->SetItemsTypeLookUp(Types);
}

// Runs at the start of each command, because the active catalogues can change between two of them,
// for instance when an index file is replaced on disk.
void TDM_CatRad::BindLookups() {
    BindValveTypes();
    TCustomCat* Producers = DM_CatProd() ? DM_CatProd()->ActiveCat() : nullptr;
    for (auto [R, Name] : {std::pair<TQVDBRecord*, const char*>{R_CatRadItem, "PF_Producer"}, {R_SeriesCatRadItem, "PF_SeriesProducer"}})
        if (auto* F = dynamic_cast<TQVField*>(Field(R, Name))) F->SetCat(Producers);
    // A series names its members by symbol, so this field looks into the radiators' own active
    // catalogue; ActiveCat may load the index here.
    if (auto* F = dynamic_cast<TQVField*>(Field(R_Series, "PF_SeriesItemSymbol"))) F->SetCat(ActiveCat());
}

// The one route for both kinds of symbol; the flag says which kind is meant. IndCat2 is not
// passed, as its entries already stand in IndCat.
bool TDM_CatRad::FindFull(String& Symbol, bool ByDisplaySymbol, TCatItem*& Item) {
    return FindFullInModuleCats(Cat, TempCat, IndCat, Symbol, ByDisplaySymbol, Item);
}

bool TDM_CatRad::FindBySymbol(String& Symbol, TCatItem*& Item) { return FindFull(Symbol, false, Item); }

bool TDM_CatRad::FindByDisplaySymbol(String& Symbol, TCatItem*& Item) { return FindFull(Symbol, true, Item); }

bool TDM_CatRad::FindDocItem(const String& Symbol, TCatItem*& Item) {
    return FindModuleDocItem(IndCatDoc, TempCatDoc, Symbol, Item);
}

// ---------------------------------------------------------------------------------------------------------
// Host commands

String TDM_CatRad::Select(const String& Symbol, const TTypeFilter* Filter) {
    // Before the dialog opens, so its producer and member fields have their catalogues when the
    // first item is shown.
    BindLookups();
    TCustomCat* C = ActiveCat();
    // The form writes the conditions while they are typed: a selection the user cancels takes them back.
    std::vector<std::pair<TCustomQVField*, double>> Kept;
    for (const char* Name : {"PF_Tz", "PF_Tp", "PF_Ti"})
        if (TCustomQVField* F = Field(R_CatRadOptions, Name)) Kept.emplace_back(F, F->GetAsFloat());
    const String Result = SelectInModuleCat(C, Symbol, Filter);
    // The dialog's result is what tells a cancel. If 75 was typed over with 55 and the dialog
    // cancelled, 75 is written back; a field that still has its old value is not written again.
    // With no dialog there is nothing to restore.
    if (auto* Dlg = dynamic_cast<TCatDlg*>(C->SelectCatDlg()); Dlg && Dlg->LastModalResult() != mrOk)
        for (const auto& [F, V] : Kept)
            if (F->GetAsFloat() != V) F->SetAsFloat(V);
    return Result;
}

// Unlike Select, it does not take typed conditions back when the dialog closes.
void TDM_CatRad::View(const String& Symbol, const TTypeFilter* Filter) {
    BindLookups();
    ViewInModuleCat(ActiveCat(), Symbol, Filter);
}

bool TDM_CatRad::Info(TComponent* Owner, const String& Symbol) {
    BindLookups();
    // Called for its loading alone: the search below goes through IndCat, and BindLookups asks for
    // the active catalogue only if the series record has its symbol field.
    ActiveCat();
    // The search may rewrite its argument, so it works on a copy and the message below can show
    // the symbol as it was asked for.
    String S = Symbol;
    TCatItem* Item = nullptr;
    auto* Rad = FindByDisplaySymbol(S, Item) ? dynamic_cast<TCatRadItem0*>(Item) : nullptr;
    if (!Rad) {
        ShowErrorFmt(10480, {TrimStr(Symbol)});
        return false;
    }
    Rad->ShowInfo(Owner);
    return true;
}

// The closure unlinks R_CatRadItem, so the record need not keep a pointer to the item the window
// showed.
bool TDM_CatRad::ShowItemInfo(TComponent* Owner, TCatRadItem0* Item) {
    // The window's icon: the picture of the item's own catalogue.
    return ShowCatItemInfoWindow(Owner, IndCat, Item, [this] { R_CatRadItem->SetLinkObjectSilent(nullptr); }, Item->Owner());
}

// ---------------------------------------------------------------------------------------------------------
// The item form and the shown item

void TDM_CatRad::CatGetNewItem(TObject* Sender, TCatItem*& Item) {
    // Null stays the answer when the dialog is cancelled or gives an unknown kind.
    Item = nullptr;
    // The holder frees the form on each way out, the early return included.
    std::unique_ptr<TF_NewRadCatItem, TFreeObject> Form(Create<TF_NewRadCatItem>(Application));
    if (Form->ShowModal() != mrOk) return;
    Item = NewRadItemOfKind(Form->Kind(), dynamic_cast<TCustomCat*>(Sender));
}

// Form comes in as the form now in use and leaves as the one to show, or null if there is no full
// item. Its tag keeps the class code of the item it was chosen for.
void TDM_CatRad::CatGetFormEx(TObject* Sender, TCatDisplayMode Mode, TCatItem* Item, TComponent*& Form) {
    // The records let go of the previous item before the form changes, silently, so nothing is
    // redrawn from an item on its way out; CatItemSelChange links the new one.
    for (TQVDBRecord* R : {R_CatRadItem, R_SeriesCatRadItem, R_Series, R_RadKvDnItem, R_RadConnItem, R_RadNItem})
        R->SetLinkObjectSilent(nullptr);
    // The list passes full items: an index entry comes only when its record could not be read (the list
    // told why), and has no class of its own to choose a form by.
    TCatItem* Shown = Item && !Item->Is<TIndCatItem>() ? Item : nullptr;
    if (!Shown) {
        Form = nullptr;
        return;
    }
    // The next item of the same class keeps the form, together with the read-only and visibility
    // flags set when it was chosen.
    if (Form && Form->Tag() == Integer(Shown->GetRegCode())) return;
    const bool Edit = Mode == cdmEditItems;
    for (TQVDBRecord* R : {R_CatRadItem, R_SeriesCatRadItem, R_Series, R_RadKvDnItem, R_RadConnItem, R_RadNItem})
        R->SetReadOnly(!Edit);
    // These two stay closed even while editing: WireFields derives both from the row's number, so
    // there is no stored value to type into.
    if (auto* F = dynamic_cast<TQVField*>(Field(R_RadConnItem, "PF_ConVariant"))) F->SetReadOnly(true);
    if (auto* F = dynamic_cast<TQVField*>(Field(R_RadKvDnItem, "PF_Dn"))) F->SetReadOnly(true);
    for (const char* Name : {"PF_prPrefL", "PF_Visible", "PF_CatSymbolTemplate"})
        if (auto* F = dynamic_cast<TQVField*>(Field(R_CatRadItem, Name))) F->SetVisible(Edit);
    auto* Owner = dynamic_cast<TComponent*>(Sender);
    if (Shown->GetSeries()) {
        // A form of the right type is used again; a null or different one fails the cast and a new
        // form is made, owned by the list that asked.
        auto* F = dynamic_cast<TF_CatRadSeriesItem*>(Form);
        if (!F) F = Create<TF_CatRadSeriesItem>(Owner);
        F->SetDisplayMode(Mode);
        Form = F;
    } else {
        auto* F = dynamic_cast<TF_CatRadItem*>(Form);
        if (!F) F = Create<TF_CatRadItem>(Owner);
        F->SetDisplayMode(Mode);
        Form = F;
    }
    Form->SetTag(Integer(Shown->GetRegCode()));
}

// Null when nothing is shown and also when a series is; ShownSeries is the counterpart. The
// callers have to allow for null.
TCatRadItem* TDM_CatRad::ShownRadiator() const { return dynamic_cast<TCatRadItem*>(R_CatRadItem->LinkObject()); }

TCatRadSeriesItem* TDM_CatRad::ShownSeries() const {
    return dynamic_cast<TCatRadSeriesItem*>(R_CatRadItem->LinkObject());
}

// False until a selection has set FShownCat, so the handlers that ask it refuse changes before
// then.
bool TDM_CatRad::Editing() const { return FShownCat && FShownCat->DisplayMode() == cdmEditItems; }

// Works from the outside in: the catalogue first, since Editing() reads it, then the link that
// ShownRadiator reads, then the columns that depend on both, and at the end the tables and the
// form.
void TDM_CatRad::CatItemSelChange(TObject* Sender, TCatItem* NewItem, bool GetDataFromItem) {
    auto* C = dynamic_cast<TCustomCat*>(Sender);
    FShownCat = C;
    // The list may pass an index entry; the closure gives LinkShownItem the means to get the full
    // item by its symbol.
    TCatItem* Shown = LinkShownItem(R_CatRadItem, Sender, NewItem, GetDataFromItem, [this](const String& Symbol, TCatItem*& Full) {
        String S = Symbol;
        return FindBySymbol(S, Full);
    });
    (void)Shown;
    const bool Edit = Editing();
    TCatRadItem* R = ShownRadiator();
    // In a view, true shows PF_Lall and hides PF_Nel, and false does the reverse; editing shows
    // both. With a series on show there is no radiator and PF_Nel is the one left visible.
    const bool PrefL = R && R->prPrefL();
    // Outside editing the sizes show the count or the length the radiator is chosen by, and nothing
    // to edit; editing shows the columns a view hid again (the price stays hidden, as at start).
    if (auto* F = dynamic_cast<TQVField*>(Field(R_RadNItem, "PF_Nel"))) F->SetVisible(Edit || !PrefL);
    if (auto* F = dynamic_cast<TQVField*>(Field(R_RadNItem, "PF_Lall"))) F->SetVisible(Edit || PrefL);
    for (const char* Name : {"PF_NSymbol", "PF_NDztInSeriesIndex"})
        if (auto* F = dynamic_cast<TQVField*>(Field(R_RadNItem, Name))) F->SetVisible(Edit);
    if (auto* F = dynamic_cast<TQVField*>(Field(R_RadNItem, "PF_NPrice"))) F->SetVisible(false);
    // Every column the fields allow, again: a column a radiator before hid comes back.
    TD_RadNItems->CountColumns(true);
    // The header has to follow CountColumns, which has just taken up the visibility set above.
    TD_RadNItems->HeaderChanged();
    RowTablesChanged();
    // Told last, so the form finds the records and tables already on the new item.
    TellItemForm(Sender, NewItem, GetDataFromItem);
}

// Makes the tables ask again for their counts and rows. The cell-enter handler is called by hand
// for row 0, as a new item need not move the cursor; with no series shown it unlinks the member
// record.
void TDM_CatRad::RowTablesChanged() {
    for (TDBTabData* T : {TD_Series, TD_RadKvDnItems, TD_RadConnItems, TD_RadNItems}) T->DataChanged();
    // The member record follows the series' first member.
    if (TD_Series->OnCellEnter) TD_Series->OnCellEnter(TD_Series, 0, 0);
}

// ---------------------------------------------------------------------------------------------------------
// Design conditions, fields and row tables

double TDM_CatRad::Tz() const {
    // A missing field gives the same EmptyFloat as an empty one, so a calculation has one case to
    // test.
    auto* F = dynamic_cast<TCustomFloatField*>(Field(R_CatRadOptions, "PF_Tz"));
    return F ? F->GetAsFloat() : EmptyFloat;
}
double TDM_CatRad::Tp() const {
    auto* F = dynamic_cast<TCustomFloatField*>(Field(R_CatRadOptions, "PF_Tp"));
    return F ? F->GetAsFloat() : EmptyFloat;
}
double TDM_CatRad::Ti() const {
    auto* F = dynamic_cast<TCustomFloatField*>(Field(R_CatRadOptions, "PF_Ti"));
    return F ? F->GetAsFloat() : EmptyFloat;
}
Integer TDM_CatRad::N() const {
    auto* F = dynamic_cast<TDataIntegerField*>(Field(R_CatRadOptions, "PF_N"));
    return F ? F->Value() : EmptyInt;
}

// Gives the derived fields their values. The closures run each time a field is read and fetch the
// linked row and radiator then; a pointer captured here would outlive its item.
void TDM_CatRad::WireFields() {
    auto Calc = [this](TQVDBRecord* R, const char* Name, std::function<double()> Of) {
        // A field that is missing or of another type is skipped. The handler captures Of by value,
        // because it runs long after Calc has returned.
        if (auto* F = dynamic_cast<TCalculatedField*>(Field(R, Name)))
            F->OnCalculate = [Of](TObject*, double& Result) { Result = Of(); };
    };
    auto Row = [this]() { return dynamic_cast<TRadNItem*>(R_RadNItem->LinkObject()); };
    Calc(R_CatRadItem, "PF_Qo", [this] {
        // The shown radiator's output for the count in the options; an empty count gives an empty
        // result.
        const Integer Count = N();
        return Count == EmptyInt ? EmptyFloat : RadDesignOutput(ShownRadiator(), Count, Tz(), Tp(), Ti());
    });
    Calc(R_RadNItem, "PF_NQo", [this, Row] {
        TRadNItem* N = Row();
        TCatRadItem* R = ShownRadiator();
        // Each size uses its own element count instead of the one in the options. An empty count,
        // or one below 1, leaves the cell empty.
        if (!N || !R || N->Nel() == EmptyInt || N->Nel() < 1) return EmptyFloat;
        return RadDesignOutput(R, N->Nel(), Tz(), Tp(), Ti());
    });
    // Row() is null while the record is linked to no size, and these three fields are then empty.
    Calc(R_RadNItem, "PF_Lall", [this, Row] { return Row() ? RadLall(ShownRadiator(), Row()->Nel()) : EmptyFloat; });
    Calc(R_RadNItem, "PF_Hall", [this, Row] { return Row() ? RadHall(ShownRadiator(), Row()->Nel()) : EmptyFloat; });
    Calc(R_RadNItem, "PF_Gall", [this, Row] { return Row() ? RadGall(ShownRadiator(), Row()->Nel()) : EmptyFloat; });

    if (auto* F = Field(R_RadKvDnItem, "PF_Dn"))
        F->OnGetText = [this](TObject*, String& Text, bool, bool&) {
            // The row stores no DN: its text comes from its position in the table. LinkedRow is
            // negative when no row is linked, and the text then stays empty.
            Text.clear();
            if (TD_RadKvDnItems->LinkedRow >= 0) DnText(TD_RadKvDnItems->LinkedRow, 3, Text);
        };
    // The variant is the row's own number, which works because the connection rows are fixed.
    if (auto* F = dynamic_cast<TEventLookUpField*>(Field(R_RadConnItem, "PF_ConVariant")))
        F->OnGetValue = [this](TObject*, Integer& V) { V = TD_RadConnItems->LinkedRow; };
    if (auto* F = Field(R_RadNItem, "PF_NCatSymbol")) {
        F->OnGetText = [this](TObject*, String& Text, bool DisplayText, bool& UseDefault) {
            auto* N = dynamic_cast<TRadNItem*>(R_RadNItem->LinkObject());
            TCatRadItem* R = ShownRadiator();
            // Set before the tests, so each early return leaves the stored symbol to the default
            // routine.
            UseDefault = true;
            // A size without a symbol of its own shows the one the radiator makes for it. The
            // exception is the text to edit while editing: there the field stays empty, so the
            // made symbol is not stored as if it had been typed.
            if (!N || !R || !N->CatSymbol().isEmpty() || !(DisplayText || !Editing())) return;
            const Integer Index = R->NItems()->IndexOf(N);
            // The linked size may not belong to the radiator now shown; it then has no index to
            // make a symbol from.
            if (Index < 0) return;
            Text = R->GetCatSymbol(Index);
            UseDefault = false;
        };
        F->OnGetTabCellStyle = [this](TObject*, QChar& Style) {
            auto* N = dynamic_cast<TRadNItem*>(R_RadNItem->LinkObject());
            auto* Template = dynamic_cast<TQVField*>(Field(R_CatRadItem, "PF_CatSymbolTemplate"));
            // Marks the cells whose symbol is made from the template, as long as the template
            // field is visible; CatGetFormEx shows that field in editing only.
            if (N && N->CatSymbol().isEmpty() && Template && Template->Visible()) Style = QChar(71);
        };
    }
    // The sizes in the catalogue lists' colours: withdrawn, not recommended, to order.
    TD_RadNItems->OnOwnerDrawCell = [this](TObject*, TCanvas* Canvas, Integer Row, Integer, Integer, TRect, Word Style,
                                           bool&, bool& DefaultDraw) {
        DefaultDraw = true;
        // Headers, selected cells and printed pages keep their usual colours.
        if (Style & (pfHeader | pfSelected | pfPrinting)) return;
        TCatRadItem* R = ShownRadiator();
        const TColor Color = R && Row >= 0 && Row < R->NCount() ? RadSizeRowColor(R->NItem(Row)) : clNone;
        // Only the brush is changed; the default drawing, left switched on above, then paints the
        // cell with it.
        if (Color != clNone) Canvas->Brush()->SetColor(Color);
    };
    if (auto* F = Field(R_CatRadItem, "PF_DocItem"))
        F->OnGetTabCellStyle = [this](TObject*, QChar& Style) {
            auto* Item = dynamic_cast<TCatItem*>(R_CatRadItem->LinkObject());
            TDocItemsCollection* Docs = Item ? Item->GetDocItems() : nullptr;
            // A single document needs no mark; the style is set from two documents on.
            if (Docs && Docs->Count() > 1) Style = QChar(45);
        };
    if (auto* F = Field(R_CatRadOptions, "PF_EditNelInTab")) {
        F->OnChange = [this](TObject*) {
            auto* Edit = dynamic_cast<TCustomBooleanField*>(Field(R_CatRadOptions, "PF_EditNelInTab"));
            // The sizes can be edited only with the option on; a missing option field counts as
            // off.
            if (auto* Items = dynamic_cast<TQVField*>(Field(R_CatRadItem, "PF_NItems")))
                Items->SetReadOnly(!(Edit && Edit->GetAsBoolean()));
        };
        // Called once by hand, because the stored option was loaded before this handler existed
        // and the read-only state must match it from the start.
        F->OnChange(F);
    }
    for (const char* Name : {"PF_Tz", "PF_Tp", "PF_Ti", "PF_N"})
        if (auto* F = Field(R_CatRadOptions, Name))
            F->OnChange = [this](TObject*) {
                // The outputs are calculated on reading and stored nowhere, so repainting is
                // enough to bring them up to date. PF_Qo has controls of its own, which are
                // updated separately.
                TD_RadNItems->RepaintViews();
                TD_CatRadItems->RepaintViews();
                if (auto* Qo = Field(R_CatRadItem, "PF_Qo")) Qo->UpdateControls(false);
            };
}

// Each table asks for its count, then for the object behind a row. The row number is checked every
// time, and one outside the list gives null instead of reaching the item. Inserting and deleting
// report through IsOk whether they were done.
void TDM_CatRad::WireTables() {
    // Members of the shown series.
    TD_Series->OnGetCount = [this](TObject*, Integer& Count) {
        TCatRadSeriesItem* S = ShownSeries();
        Count = S ? S->MemberCount() : 0;
    };
    TD_Series->OnGetRecordLinkedObject = [this](TObject*, Integer Row, TObject*& Obj) {
        TCatRadSeriesItem* S = ShownSeries();
        Obj = S && Row >= 0 && Row < S->MemberCount() ? S->Member(Row) : nullptr;
    };
    TD_Series->OnInsRow = [this](TObject*, Integer Row, bool& IsOk) {
        TCatRadSeriesItem* S = ShownSeries();
        IsOk = S && Editing();
        // The member is made only once the insertion is allowed, so a refusal leaves no object
        // behind.
        if (IsOk) S->InsertMember(Row, new TSeriesItem(S));
    };
    TD_Series->OnDelRow = [this](TObject*, Integer Row, bool& IsOk) {
        TCatRadSeriesItem* S = ShownSeries();
        IsOk = S && Editing() && Row >= 0 && Row < S->MemberCount();
        if (IsOk) S->DeleteMember(Row);
    };
    TD_Series->OnCellEnter = [this](TObject*, Integer Row, Integer) {
        TCatRadSeriesItem* S = ShownSeries();
        TCatItem* Member = S && Row >= 0 && Row < S->MemberCount() ? S->MemberRadiator(Row) : nullptr;
        // Links the radiator behind the entered row, so its fields can be shown beside the list.
        // Without one the record is unlinked, the second time silently, so that no earlier member
        // stays behind.
        R_SeriesCatRadItem->SetLinkObject(Member);
        if (!Member) R_SeriesCatRadItem->SetLinkObjectSilent(nullptr);
    };

    // DN rows: at most one per steel DN.
    TD_RadKvDnItems->OnGetCount = [this](TObject*, Integer& Count) {
        TCatRadItem* R = ShownRadiator();
        Count = R ? R->KvDnCount() : 0;
    };
    TD_RadKvDnItems->OnGetRecordLinkedObject = [this](TObject*, Integer Row, TObject*& Obj) {
        TCatRadItem* R = ShownRadiator();
        Obj = R && Row >= 0 && Row < R->KvDnCount() ? R->KvDnItem(Row) : nullptr;
    };
    TD_RadKvDnItems->OnInsRow = [this](TObject*, Integer Row, bool& IsOk) {
        TCatRadItem* R = ShownRadiator();
        // PF_Dn is read off the row's number, so a row beyond RadMaxDnRows would have no DN to
        // stand for and is refused.
        IsOk = R && R->KvDnCount() < RadMaxDnRows;
        if (IsOk) R->InsertKvDnItem(Row, new TRadKvDnItem());
    };
    TD_RadKvDnItems->OnDelRow = [this](TObject*, Integer Row, bool& IsOk) {
        TCatRadItem* R = ShownRadiator();
        IsOk = R && Row >= 0 && Row < R->KvDnCount();
        // The rows below move up one place and from then on show the DN of their new place.
        if (IsOk) R->DeleteKvDnItem(Row);
    };

    // Connection rows: fixed.
    TD_RadConnItems->OnGetCount = [this](TObject*, Integer& Count) {
        TCatRadItem* R = ShownRadiator();
        Count = R ? R->ConnCount() : 0;
    };
    TD_RadConnItems->OnGetRecordLinkedObject = [this](TObject*, Integer Row, TObject*& Obj) {
        TCatRadItem* R = ShownRadiator();
        Obj = R && Row >= 0 && Row < R->ConnCount() ? R->ConnItem(Row) : nullptr;
    };

    // Sizes: new ones while editing, never deleted here.
    TD_RadNItems->OnGetCount = [this](TObject*, Integer& Count) {
        TCatRadItem* R = ShownRadiator();
        Count = R ? R->NCount() : 0;
    };
    TD_RadNItems->OnGetRecordLinkedObject = [this](TObject*, Integer Row, TObject*& Obj) {
        TCatRadItem* R = ShownRadiator();
        Obj = R && Row >= 0 && Row < R->NCount() ? R->NItem(Row) : nullptr;
    };
    TD_RadNItems->OnInsRow = [this](TObject*, Integer Row, bool& IsOk) {
        TCatRadItem* R = ShownRadiator();
        // Refused outside editing, and also when the shown item is a series, which has no sizes of
        // its own here.
        IsOk = R && Editing();
        if (IsOk) R->InsertNItem(Row, new TRadNItem());
    };

    // The full catalogue, one row per item.
    TD_CatRadItems->OnGetCount = [this](TObject*, Integer& Count) { Count = Cat->GetCount(); };
    // Reads Cat itself, not ActiveCat, so the entries of the index do not appear in this table.
    TD_CatRadItems->OnGetRecordLinkedObject = [this](TObject*, Integer Row, TObject*& Obj) {
        Obj = Row >= 0 && Row < Cat->GetCount() ? Cat->GetItem(Row) : nullptr;
    };
    TD_CatRadItems->OnInsRow = [this](TObject*, Integer Row, bool& IsOk) {
        auto* Item = new TCatRadItem();
        // The new row is a plain radiator, with no question about its kind. Its links are resolved
        // against Cat before it goes in, so the catalogue never holds an unresolved one.
        Item->ResolveLinks(Cat);
        Item->AfterResolveLinks();
        // A row outside the list is moved to its nearer end instead of being refused: with 10
        // items, row 12 inserts at 10, behind the last, and row -1 inserts at 0.
        Cat->InsertAt(std::clamp<Integer>(Row, 0, Cat->GetCount()), Item);
        IsOk = true;
    };
    TD_CatRadItems->OnDelRow = [this](TObject*, Integer Row, bool& IsOk) {
        IsOk = Row >= 0 && Row < Cat->GetCount();
        // This removes the item and frees it too, so the row is checked first; one outside the
        // list leaves IsOk false and changes nothing.
        if (IsOk) Cat->FreeItemAt(Row);
    };
}

