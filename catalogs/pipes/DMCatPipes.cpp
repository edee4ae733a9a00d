/*
 * Puts the user interface onto the pipe catalogues that PipeCatalogs() holds: dialogs, lookups,
 * item forms, tables, documentation entries and project pipes. The constructor borrows the
 * catalogues, DoCreate wires them and publishes the module through Instance and the two global
 * hooks, and the destructor takes the wiring off again because the catalogues live on. A selection
 * in Cat or IndCat reaches CatItemSelChange, which links the item to R_CatItem; the diameter table
 * then reads its rows from that linked pipe through ShownPipe. Project pipes take a parallel path,
 * with FShownProject naming the one whose diameters are listed. Searches and checks by symbol are
 * passed on to the core.
 */
#include "DMCatPipes.h"

#include "CatPipes.h"
#include "PipeItemForm.h"
#include "PipesCore.h"
#include "ProjectPipes.h"

#include "catalog/CatFiles.h"
#include "catalog/CatHolds.h"
#include "catalog/CatItemForm.h"
#include "catalog/CatListBox.h"
#include "catalog/CatSmallDlgs.h"
#include "catalogs/common/CatModuleSetup.h"
#include "catalogs/producers/DMCatProd.h"
#include "catalogs/valves/DztModuleSeam.h"
#include "components/TextFields.h"
#include "objects/tools/Checks.h"
#include "objects/tools/Messages.h"
#include "platform/core/StringTable.h"
#include "objects/tools/Settings.h"
#include "objects/tools/Tools.h"
#include "platform/forms/Forms.h"
#include "platform/windows/Resources.h"
#include "server/ServerPaths.h"

#include <QFileInfo>

#include <array>

namespace {

// Set near the end of DoCreate and cleared by the destructor of the same module, so DM_CatPipes()
// can return null and callers have to allow for it.
TDM_CatPipes* Instance = nullptr;

// Only the last suffix of the pipe file's name is replaced: a name such as "a.b.pipe" would give
// "a.b.cdoc".
String DocIndexName() {
    return QFileInfo(QString::fromLatin1(PipesFile)).completeBaseName() + QStringLiteral(".cdoc");
}

// The working, index and temporary catalogue in one list, so that set-up and tear-down go over the
// same three. An event added to them in set-up needs its reset in the destructor's loop.
std::array<TCustomCat*, 3> Catalogues(TDM_CatPipes* M) { return {M->Cat, M->IndCat, M->TempCat}; }

}  // namespace

BEGIN_CLASS(TDM_CatPipes, TDataModule)
    PUBLISHED_FIELD("Glyphs", &TDM_CatPipes::Glyphs)
    PUBLISHED_FIELD("IndCatDoc", &TDM_CatPipes::IndCatDoc)
    PUBLISHED_FIELD("TempCatDoc", &TDM_CatPipes::TempCatDoc)
    PUBLISHED_FIELD("CatDlg", &TDM_CatPipes::CatDlg)
    PUBLISHED_FIELD("IndCatDlg", &TDM_CatPipes::IndCatDlg)
    PUBLISHED_FIELD("CatDztDlg", &TDM_CatPipes::CatDztDlg)
    PUBLISHED_FIELD("CatDztDlg2", &TDM_CatPipes::CatDztDlg2)
    PUBLISHED_FIELD("CatFittDlg", &TDM_CatPipes::CatFittDlg)
    PUBLISHED_FIELD("CatFittDlg2", &TDM_CatPipes::CatFittDlg2)
    PUBLISHED_FIELD("CatConnDlg", &TDM_CatPipes::CatConnDlg)
    PUBLISHED_FIELD("CatSetDlg", &TDM_CatPipes::CatSetDlg)
    PUBLISHED_FIELD("CatManDlg", &TDM_CatPipes::CatManDlg)
    PUBLISHED_FIELD("IndCatManDlg", &TDM_CatPipes::IndCatManDlg)
    PUBLISHED_FIELD("LUp_Types", &TDM_CatPipes::LUp_Types)
    PUBLISHED_FIELD("LUp_Dng", &TDM_CatPipes::LUp_Dng)
    PUBLISHED_FIELD("LUp_PipesConnTypes", &TDM_CatPipes::LUp_PipesConnTypes)
    PUBLISHED_FIELD("LUp_ConnTypes", &TDM_CatPipes::LUp_ConnTypes)
    PUBLISHED_FIELD("SLUp_ConnTypes", &TDM_CatPipes::SLUp_ConnTypes)
    PUBLISHED_FIELD("LUp_KolLuk", &TDM_CatPipes::LUp_KolLuk)
    PUBLISHED_FIELD("LUp_Odg", &TDM_CatPipes::LUp_Odg)
    PUBLISHED_FIELD("LUp_ProjectDataPipes", &TDM_CatPipes::LUp_ProjectDataPipes)
    PUBLISHED_FIELD("LUp_ProjectResPipes", &TDM_CatPipes::LUp_ProjectResPipes)
    PUBLISHED_FIELD("LUp_Cat", &TDM_CatPipes::LUp_Cat)
    PUBLISHED_FIELD("R_CatItem", &TDM_CatPipes::R_CatItem)
    PUBLISHED_FIELD("R_DnItem", &TDM_CatPipes::R_DnItem)
    PUBLISHED_FIELD("R_CalcParams", &TDM_CatPipes::R_CalcParams)
    PUBLISHED_FIELD("R_ProjectPipeData", &TDM_CatPipes::R_ProjectPipeData)
    PUBLISHED_FIELD("R_ProjectPipeDnData", &TDM_CatPipes::R_ProjectPipeDnData)
    PUBLISHED_FIELD("TD_DnItems", &TDM_CatPipes::TD_DnItems)
    PUBLISHED_FIELD("TD_ProjectPipeData", &TDM_CatPipes::TD_ProjectPipeData)
    PUBLISHED_FIELD("TD_ProjectPipeDnData", &TDM_CatPipes::TD_ProjectPipeDnData)
END_CLASS

TDM_CatPipes* DM_CatPipes() { return Instance; }

// Null when the module is not up, the lookup is absent or the id is unknown, so a caller can ask
// at any time and must check the result.
TBitmap* ConnTypeGlyph(Integer Id) {
    TCustomLookUpItem* Item = Instance && Instance->LUp_ConnTypes ? Instance->LUp_ConnTypes->FindItemById(Id) : nullptr;
    return Item ? Item->GetGlyph() : nullptr;
}

// The pointers are copied from the core, not created here, and the destructor does not delete
// them. LUp_Dn is the core's own list too, which is why PullDownDn can open it after the core has
// filled it.
TDM_CatPipes::TDM_CatPipes(TComponent* AOwner) : TDataModule(AOwner) {
    TPipeCatalogs& Core = PipeCatalogs();
    Cat = Core.Cat;
    IndCat = Core.IndCat;
    TempCat = Core.TempCat;
    LUp_Dn = Core.LUp_Dn;
}

TDM_CatPipes::~TDM_CatPipes() {
    RetireHeldCatItems(TempCatDoc);
    // The core's catalogues outlive the module: they forget its dialogs, lookups, events and records.
    for (TCustomCat* C : Catalogues(this)) {
        C->SetEditCatDlg(nullptr);
        C->SetViewCatDlg(nullptr);
        C->SetSelectCatDlg(nullptr);
        C->SetCatManagerDlg(nullptr);
        C->SetItemsTypeLookUp(nullptr);
        C->SetImages(nullptr);
        // The handlers set in SetUpCatalogues are lambdas, and several of them capture this
        // module. Left in place, they would be called on a destroyed object.
        C->OnGetNewItem = nullptr;
        C->OnInsertItem = nullptr;
        C->OnLoadItems = nullptr;
        C->OnStoreItems = nullptr;
        C->OnGetFormEx = nullptr;
        C->OnItemSelChange = nullptr;
        C->OnGetDocItems = nullptr;
        // Comes after OnItemSelChange is cleared, so dropping the selection cannot call back into
        // CatItemSelChange while the module is being destroyed.
        C->ItemSelChange(nullptr, false);
    }
    // The hooks below also capture the module that set them. The test keeps a module that is not
    // the current one from wiping the hooks of the one that is.
    if (Instance == this) {
        Instance = nullptr;
        ProjectPipeTaken() = nullptr;
        PipeInfoWindow() = nullptr;
    }
    UnregisterCatalogModule(this);
}

// Settings are kept per module name: the prefix "Cat\" and the name together make the section, so
// renaming the module loses its stored settings.
String TDM_CatPipes::Section(const char* Prefix) const { return QString::fromLatin1(Prefix) + Name(); }

// Null for a missing record as well as for an unknown name. Callers test the result or pass it
// through dynamic_cast, which accepts null, so a field absent from the form is simply skipped.
TCustomQVField* TDM_CatPipes::Field(TQVDBRecord* R, const char* Name) const {
    return R ? R->FindField(QString::fromLatin1(Name)) : nullptr;
}

void TDM_CatPipes::DoCreate() {
    // The connection types' pictures, in the order of LUp_ConnTypes' image indexes (a list of their own:
    // Glyphs, once filled, gives the catalogues their item pictures).
    ConnTypeGlyphs = new TImageList(this);
    ImageListGetResource(ConnTypeGlyphs, QStringLiteral("CONNTYPES"), 16, clFuchsia);
    if (LUp_ConnTypes) LUp_ConnTypes->SetImages(ConnTypeGlyphs);
    // The connection types a choice offers: the first 14 by position.
    if (SLUp_ConnTypes) {
        // One bit per position, lowest bit first: position 13 is bit 5 of byte 1. The 14 positions
        // fill byte 0 with 0xFF and byte 1 with 0x3F. Since the choice goes by position,
        // reordering LUp_ConnTypes changes what is offered.
        TSubSetItems::TBits Bits{};
        for (Integer I = 0; I < 14; ++I) Bits[size_t(I / 8)] |= uint8_t(1u << (I % 8));
        SLUp_ConnTypes->SetSubSet(Bits);
    }
    SetUpCatalogues();
    ReadSettings();
    // Fields the form leaves out.
    for (auto [R, Name] : {std::pair<TQVDBRecord*, const char*>{R_CatItem, "PF_Visible"}, {R_CatItem, "PF_Alfa"},
                           {R_CatItem, "PF_Family"}, {R_CatItem, "PF_Material"}, {R_CatItem, "PF_G_DN_DW"},
                           {R_DnItem, "PF_DnSymbol"}, {R_DnItem, "PF_DnWminH2O"}, {R_DnItem, "PF_DnWmaxH2O"},
                           {R_DnItem, "PF_DnPrice"}, {R_DnItem, "PF_DnLRollMax"}, {R_DnItem, "PF_DnLBarMax"},
                           {R_DnItem, "PF_DnNeedOrder"}, {R_DnItem, "PF_DnRemoved"}, {R_DnItem, "PF_PresetNotRecommend"}})
        if (auto* F = dynamic_cast<TQVField*>(Field(R, Name))) F->SetVisible(false);
    // Follows the hiding of fields above, so the columns are counted and the stored format is read
    // once the visible set is settled.
    TD_DnItems->CountColumns(true);
    TD_DnItems->LoadFormat(Section("Cat\\"), 1);
    WireFields();
    WireTables();
    // Published only after the catalogues, fields and tables are wired. Code that runs earlier in
    // DoCreate must use this module directly, since DM_CatPipes() does not return it yet.
    Instance = this;
    ProjectPipeTaken() = [this](TProjectPipeData*, TCatPipeItem* Pipe) {
        // The index entry of the pipe joins the list of project pipes (only the index's own entries: the
        // list forgets what the index frees, not what the cache does).
        if (!LUp_Cat || !Pipe || IndCat->IsNotLoaded()) return;
        // The pipe passed in is used only for its display symbol. A pipe without an index entry
        // under that symbol adds nothing to the list.
        if (TCatItem* Entry = IndCat->FindByDisplaySymbol(Pipe->GetDisplaySymbol())) LUp_Cat->AddItem(Entry);
    };
    PipeInfoWindow() = [this](TComponent* Owner, TCatPipeItem* Pipe) { return ShowItemInfo(Owner, Pipe); };
    RegisterCatalogModule(TCatalogRole::Pipes, this);
    TDataModule::DoCreate();
}

// Called once from DoCreate, before the settings are read. Cat gets the file titles and the edit
// dialog, while the index gets dialogs for viewing, selecting and managing only.
void TDM_CatPipes::SetUpCatalogues() {
    for (TCustomCat* C : Catalogues(this)) {
        C->Caption = QStringLiteral("Katalog rur");
        C->SetItemsTypeLookUp(LUp_Types);
        // An empty image list is not handed over, so the catalogues then keep whatever pictures
        // they had.
        if (Glyphs && Glyphs->Count() > 0) C->SetImages(Glyphs);
    }
    Cat->DefaultExt = QStringLiteral("pipe");
    Cat->Filter = QStringLiteral("Wszystkie pliki (*.*)|*.*|Rury (*.pipe)|*.pipe");
    Cat->FilterIndex = 2;
    Cat->OpenTitle = QStringLiteral("Otwórz rury");
    Cat->StoreTitle = QStringLiteral("Zachowaj rury");
    Cat->SetEditCatDlg(CatDlg);
    Cat->SetViewCatDlg(CatDlg);
    Cat->SetSelectCatDlg(CatDlg);
    Cat->SetCatManagerDlg(CatManDlg);
    IndCat->SetViewCatDlg(IndCatDlg);
    IndCat->SetSelectCatDlg(IndCatDlg);
    IndCat->SetCatManagerDlg(IndCatManDlg);
    if (LUp_Cat) LUp_Cat->SetCat(IndCat);

    // A new pipe without a dialog; the pipe file's own version when loading and saving (under the generic
    // one a saved catalogue would be refused by the next load of "Rury.pipe").
    Cat->OnGetNewItem = [](TObject*, TCatItem*& New) { New = new TCatPipeItem(); };
    Cat->OnInsertItem = [](TObject*, TCatItem*, bool& CanDoIt) { CanDoIt = true; };
    Cat->OnLoadItems = [](TObject*, String&, TFileVerInfo*& VerInfo, bool& UseDefault) {
        VerInfo = PipesVerInfo();
        UseDefault = true;
    };
    // Loading and storing share one handler, so the version written is the version expected on
    // reading. Changing one alone would break that match.
    Cat->OnStoreItems = Cat->OnLoadItems;
    // Docs is assigned on every path: it becomes null for no item or for a symbol without a
    // documentation entry, so a value left from an earlier query does not survive.
    TGetDocItemsEvent DocItems = [this](TCatItem* Item, TDocItemsCollection*& Docs) {
        TCatItem* Doc = nullptr;
        Docs = Item && FindDocItem(Item->GetSymbol(), Doc) ? Doc->GetDocItems() : nullptr;
    };
    for (TCustomCat* C : Catalogues(this)) C->OnGetDocItems = DocItems;
    IndCatDoc->OnFindCatItemEx = [this](const String& Symbol, const String&, TCatItem*& Item) { FindDocItem(Symbol, Item); };
    // TempCat is left out on purpose of the loop: selecting in it neither changes the shown item
    // nor asks this module for a form.
    for (TCustomCat* C : {static_cast<TCustomCat*>(Cat), static_cast<TCustomCat*>(IndCat)}) {
        C->OnGetFormEx = [this](TObject* S, TCatDisplayMode M, TCatItem* I, TComponent*& F) { CatGetFormEx(S, M, I, F); };
        C->OnItemSelChange = [this](TObject* S, TCatItem* I, bool G) { CatItemSelChange(S, I, G); };
    }
}

// Cat and IndCat each have their own section, so the extended select and view modes are remembered
// separately; both default to off.
void TDM_CatPipes::ReadSettings() {
    for (auto [C, Prefix] : {std::pair<TCustomCat*, const char*>{Cat, "Cat\\"}, {IndCat, "IndCat\\"}}) {
        const String S = Section(Prefix);
        C->SelectEx = ReadSettingBool(S, QStringLiteral("SelectEx"), 1, false);
        C->ViewEx = ReadSettingBool(S, QStringLiteral("ViewEx"), 1, false);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Loading and finding

void TDM_CatPipes::LoadIndex() {
    // The folder is emptied before the load, so the global index is not read with a folder left
    // from earlier use.
    PipeCatalogs().Folder.clear();
    PipeCatalogs().LoadGlobalIndex();
}

void TDM_CatPipes::LoadDocIndex() { LoadModuleDocIndex(IndCatDoc, TempCatDoc, FindCatalogFile(DocDir, DocIndexName())); }

TCustomCat* TDM_CatPipes::ActiveCat() { return PipeCatalogs().ActiveCat(); }

// The active catalogue is asked for anew on each call, which is why Select and View call this
// before opening a window. Without the producers' module its field gets a null catalogue.
void TDM_CatPipes::BindLookups() {
    TCustomCat* Producers = DM_CatProd() ? DM_CatProd()->ActiveCat() : nullptr;
    if (auto* F = dynamic_cast<TQVField*>(Field(R_CatItem, "PF_Producer"))) F->SetCat(Producers);
    if (auto* F = dynamic_cast<TQVField*>(Field(R_ProjectPipeData, "PF_PipeSymbol"))) F->SetCat(ActiveCat());
}

bool TDM_CatPipes::FindBySymbol(String& Symbol, TCatItem*& Item) { return PipeCatalogs().FindBySymbol(Symbol, Item); }

// Symbol is passed on by reference and may come back changed. Callers holding a const text, such
// as Info, hand in a copy.
bool TDM_CatPipes::FindByDisplaySymbol(String& Symbol, TCatItem*& Item) {
    return PipeCatalogs().FindByDisplaySymbol(Symbol, Item);
}

bool TDM_CatPipes::FindDocItem(const String& Symbol, TCatItem*& Item) {
    return FindModuleDocItem(IndCatDoc, TempCatDoc, Symbol, Item);
}

bool TDM_CatPipes::CheckPipeSymbol(const String& Symbol, TCatPipeItem*& Item, bool Show) {
    return PipeCatalogs().CheckPipeSymbol(Symbol, Item, Show);
}

bool TDM_CatPipes::CheckPipeDn(const String& Symbol, Integer Dnom, bool Show) {
    return PipeCatalogs().CheckPipeDn(Symbol, Dnom, Show);
}

// The core fills the shared LUp_Dn for the symbol first. When that fails, nothing is opened and
// the caller sees false; true means the list was opened, not that a diameter was chosen, which
// arrives through OnSetText.
bool TDM_CatPipes::PullDownDn(TObject*, bool WithChoice, Integer X, Integer Y, const String& Symbol,
                              const TSetTextEvent& OnSetText) {
    if (!PipeCatalogs().FillDnList(Symbol, WithChoice)) return false;
    LUp_Dn->PullDownAt(X, Y, 0, 0, rsIdStr, OnSetText);
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Host commands

String TDM_CatPipes::Select(const String& Symbol, const TTypeFilter* Filter) {
    BindLookups();
    return SelectInModuleCat(ActiveCat(), Symbol, Filter);
}

void TDM_CatPipes::View(const String& Symbol, const TTypeFilter* Filter) {
    BindLookups();
    ViewInModuleCat(ActiveCat(), Symbol, Filter);
}

bool TDM_CatPipes::Info(TComponent* Owner, const String& Symbol) {
    ActiveCat();
    String S = Symbol;
    TCatItem* Item = nullptr;
    // An item found under the symbol that is not a pipe, such as a bare index entry, counts as not
    // found and leads to the same error.
    auto* Pipe = FindByDisplaySymbol(S, Item) ? dynamic_cast<TCatPipeItem*>(Item) : nullptr;
    if (!Pipe) {
        ShowErrorFmt(10511, {TrimStr(Symbol)});
        return false;
    }
    Pipe->ShowInfo(Owner);
    return true;
}

// The callback handed over unlinks both records without notice, so that they do not go on pointing
// at the item shown in the information window.
bool TDM_CatPipes::ShowItemInfo(TComponent* Owner, TCatItem* Item) {
    return ShowCatItemInfoWindow(Owner, IndCat, Item, [this] {
        R_CatItem->SetLinkObjectSilent(nullptr);
        R_DnItem->SetLinkObjectSilent(nullptr);
    });
}

// ---------------------------------------------------------------------------------------------------------
// The armature catalogue of a pipe

void TDM_CatPipes::EditDztCat(TCatPipeItem* Pipe) {
    if (!Pipe) return;
    TCat* Dzt = Pipe->DztCat();
    // The valve module lends the catalogue its titles, filter, item types, handlers and lookups.
    PrepareDztSubCatalogue(Dzt);
    Dzt->SetEditCatDlg(CatDztDlg);
    // The destructor of this local drops the selection in the valve catalogue however Edit ends,
    // including by an exception. Otherwise the item shown last would stay selected after the
    // window is gone.
    struct TNoItem {
        TCat* C;
        ~TNoItem() { C->ItemSelChange(nullptr, false); }
    } NoItem{Dzt};
    String Result;
    Dzt->Edit(String(), true, Result);
}

// ---------------------------------------------------------------------------------------------------------
// The item form and the shown item

void TDM_CatPipes::CatGetFormEx(TObject* Sender, TCatDisplayMode Mode, TCatItem* Item, TComponent*& Form) {
    // The records let go of the previous item before any form is kept, swapped or refused, so the
    // early returns below leave no stale link behind.
    R_CatItem->SetLinkObjectSilent(nullptr);
    R_DnItem->SetLinkObjectSilent(nullptr);
    // No form for an index entry: its record could not be read.
    if (!Item || Item->Is<TIndCatItem>()) {
        Form = nullptr;
        return;
    }
    if (Form && Form->Tag() == Integer(Item->GetRegCode())) return;
    auto* Owner = dynamic_cast<TComponent*>(Sender);
    if (dynamic_cast<TMatCatItem*>(Item)) {
        // An existing material form is reused; one of another type is replaced. Either way it is
        // bound afresh to R_CatItem, which makes the static_cast below valid.
        if (!dynamic_cast<TF_CatMatItem*>(Form)) Form = Create<TF_CatMatItem>(Owner);
        static_cast<TF_CatMatItem*>(Form)->BindRecord(R_CatItem);
        return;
    }
    // The records take the mode of the window asking, for a kept form too: another window's item form
    // may have set them to its own since.
    for (TQVDBRecord* R : {R_CatItem, R_DnItem}) R->SetReadOnly(Mode != cdmEditItems);
    // Capacity and weight are worked out from the diameters and the pipe's density and have no
    // setter, so these two fields stay read-only even when the item is being edited.
    for (const char* Name : {"PF_DnCapacityL", "PF_DnWeight"})
        if (auto* Fd = dynamic_cast<TQVField*>(Field(R_DnItem, Name))) Fd->SetReadOnly(true);
    if (dynamic_cast<TF_CatPipeItem*>(Form)) return;
    auto* F = Create<TF_CatPipeItem>(Owner);
    F->SetDisplayMode(Mode);
    F->HideLimitGroups();
    Form = F;
}

// Null when nothing is linked or the linked item is not a pipe, for example a material item. The
// callbacks of the diameter table rely on this test.
TCatPipeItem* TDM_CatPipes::ShownPipe() const { return dynamic_cast<TCatPipeItem*>(R_CatItem->LinkObject()); }

// Depends on the catalogue that last reported a selection. Rows can be inserted or deleted only
// while that catalogue is in edit mode.
bool TDM_CatPipes::Editing() const { return FShownCat && FShownCat->DisplayMode() == cdmEditItems; }

void TDM_CatPipes::CatItemSelChange(TObject* Sender, TCatItem* NewItem, bool GetDataFromItem) {
    FShownCat = dynamic_cast<TCustomCat*>(Sender);
    // The callback finds the full item for a symbol, so that an index entry can be shown with its
    // complete data. It searches with a copy because FindBySymbol takes the symbol by reference.
    LinkShownItem(R_CatItem, Sender, NewItem, GetDataFromItem, [this](const String& Symbol, TCatItem*& Full) {
        String S = Symbol;
        return FindBySymbol(S, Full);
    });
    // Must follow the linking: the table gets its count and rows from ShownPipe, which reads the
    // record's linked object. Refreshed earlier, it would show the previous pipe's diameters.
    TD_DnItems->DataChanged();
    TellItemForm(Sender, NewItem, GetDataFromItem);
}

// ---------------------------------------------------------------------------------------------------------
// Fields and tables

TColor PipeDnRowColor(const TPipeDnItem* Row) {
    // The order of the tests is the priority when several flags are set. Flags 0x0103 (needs
    // order, removed, not recommended) gives the removed colour, and 0x0101 gives the not
    // recommended one. clNone means the cell keeps its normal background.
    if (!Row) return clNone;
    if (Row->Removed()) return TColor(CatRowRemovedColor);
    if (Row->NotRecommend()) return TColor(PipeRowNotRecommendColor);
    if (Row->NeedOrder()) return TColor(CatRowNeedOrderColor);
    return clNone;
}

void TDM_CatPipes::WireFields() {
    // The insulation of a project diameter: a whole number, or one with '%', from 0 to 95.
    if (auto* F = Field(R_ProjectPipeDnData, "PF_SymbolIns")) {
        F->OnCheckText = [](TObject*, bool ShowErrMsg, bool, const String& Text, Byte& Result, bool& UseDefault) {
            UseDefault = false;
            Result = 0;
            // Three outcomes: an empty text is refused as required, a number with or without '%'
            // is range-checked here, and other text goes to the field's own check. Result 0 means
            // accepted.
            const String T = TrimStr(Text);
            if (T.isEmpty()) {
                CheckResult->Clear();
                CheckResult->SetKind(ckRequired);
                Result = ckRequired;
                if (ShowErrMsg) CheckResult->ShowError();
                return;
            }
            const bool Percent = T.endsWith(QLatin1Char('%'));
            bool Whole = false;
            // Trimmed again after the sign is cut, so "25 %" counts as a number just like "25%".
            TrimStr(Percent ? T.left(T.size() - 1) : T).toInt(&Whole);
            // Any other text (a symbol of an insulation) is the field's to check.
            if (!Whole) {
                UseDefault = true;
                return;
            }
            Integer V = 0;
            // The suffix passed is '%' or a blank, matching the text. "95%" lies within the range,
            // while "96" and "-5" are whole numbers outside it and give the kind of error found
            // instead of 0.
            Result = CheckIntSuffixRange(T, ShowErrMsg, Percent ? QLatin1Char('%') : QLatin1Char(' '), V, 0, 95) ? 0 : CheckResult->Kind();
        };
        F->OnGetText = [F](TObject*, String& Text, bool DisplayText, bool& UseDefault) {
            UseDefault = true;
            if (!DisplayText) return;
            const String T = TrimStr(F->GetAsString());
            if (!T.endsWith(QLatin1Char('%'))) return;
            // Pads the number to four characters so percentages line up in the column: "5%" is
            // shown as three blanks and "5%". Only the displayed text changes; the text being
            // edited stays as entered.
            Text = T.left(T.size() - 1).rightJustified(4) + QLatin1Char('%');
            UseDefault = false;
        };
    }
    if (auto* F = Field(R_ProjectPipeDnData, "PF_GIns")) {
        // An empty value is shown as string 10313, in display only. When the cell is edited the
        // default text is used, so the substitute never enters the data.
        F->OnGetText = [F](TObject*, String& Text, bool DisplayText, bool& UseDefault) {
            UseDefault = true;
            if (!DisplayText || !F->IsEmpty()) return;
            Text = LoadStr(10313);
            UseDefault = false;
        };
        F->OnGetTabCellStyle = [this](TObject*, QChar& Style) {
            TCustomQVField* Ins = Field(R_ProjectPipeDnData, "PF_SymbolIns");
            const String T = Ins ? TrimStr(Ins->GetAsString()) : String();
            TCustomQVField* G = Field(R_ProjectPipeDnData, "PF_GIns");
            // The style follows the insulation field of the same record: '-' when it is empty or a
            // percentage, 'G' when it names something else and this field is still empty. In the
            // remaining case the table's own style is left alone.
            if (T.isEmpty() || T.endsWith(QLatin1Char('%'))) Style = QLatin1Char('-');
            else if (G && G->IsEmpty()) Style = QLatin1Char('G');
        };
    }
}

// The callbacks look up the shown pipe or project pipe on every call and keep no copy. Showing
// another one therefore takes only a new link or pointer followed by DataChanged.
void TDM_CatPipes::WireTables() {
    TD_DnItems->OnGetCount = [this](TObject*, Integer& Count) {
        TCatPipeItem* P = ShownPipe();
        Count = P ? P->DnCount() : 0;
    };
    TD_DnItems->OnGetRecordLinkedObject = [this](TObject*, Integer Row, TObject*& Obj) {
        TCatPipeItem* P = ShownPipe();
        Obj = P ? P->DnRow(Row) : nullptr;
    };
    TD_DnItems->OnInsRow = [this](TObject*, Integer Row, bool& IsOk) {
        TCatPipeItem* P = ShownPipe();
        IsOk = P && Editing() && P->DnCount() < PipeMaxDnRows;
        // The row is created only once the insertion is allowed, so a refusal leaves nothing to
        // free. InsertDnRow also sets the row's owner, which its weight calculation needs for the
        // density.
        if (IsOk) P->InsertDnRow(Row, new TPipeDnItem());
    };
    // Checked against the current row count, since the table's row number need not belong to an
    // existing diameter.
    TD_DnItems->OnDelRow = [this](TObject*, Integer Row, bool& IsOk) {
        TCatPipeItem* P = ShownPipe();
        IsOk = P && Editing() && Row >= 0 && Row < P->DnCount();
        if (IsOk) P->DeleteDnRow(Row);
    };
    TD_DnItems->OnOwnerDrawCell = [this](TObject*, TCanvas* Canvas, Integer Row, Integer, Integer, TRect, Word Style,
                                         bool&, bool& DefaultDraw) {
        DefaultDraw = true;
        // Headers, selected cells and printouts keep their own colours. For the others only the
        // brush is changed, and DefaultDraw leaves the painting to the table.
        if (Style & (pfHeader | pfSelected | pfPrinting)) return;
        TCatPipeItem* P = ShownPipe();
        const TColor Color = P ? PipeDnRowColor(P->DnRow(Row)) : clNone;
        if (Color != clNone) Canvas->Brush()->SetColor(Color);
    };

    // Project pipes: 16 types; a cell entered shows the type's diameters.
    TD_ProjectPipeData->OnGetCount = [](TObject*, Integer& Count) { Count = ProjectPipeTypes; };
    TD_ProjectPipeData->OnGetRecordLinkedObject = [this](TObject*, Integer Row, TObject*& Obj) {
        Obj = ProjectPipe(Row);
    };
    TD_ProjectPipeData->OnCellEnter = [this](TObject*, Integer Row, Integer) { ShowProjectPipeDns(ProjectPipe(Row)); };
    TD_ProjectPipeData->OnChangeCell = [this](TObject*, Integer Row, Integer Col, const String&, const String&, const String&) {
        if (Col == 1) ShowProjectPipeDns(ProjectPipe(Row));
    };
    TD_ProjectPipeDnData->OnGetCount = [this](TObject*, Integer& Count) { Count = FShownProject ? FShownProject->DnCount() : 0; };
    TD_ProjectPipeDnData->OnGetRecordLinkedObject = [this](TObject*, Integer Row, TObject*& Obj) {
        Obj = FShownProject ? FShownProject->Dn(Row) : nullptr;
    };
}

// The module keeps the pointer and does not free the data. Whoever owns it must set the row to
// another object or null before deleting it, or the tables would read freed memory.
void TDM_CatPipes::SetProjectPipe(Integer Row, TProjectPipeData* Data) {
    if (Row < 0 || Row >= ProjectPipeTypes) return;
    // When the replaced entry is the one whose diameters are listed, that table is emptied first,
    // while the old data is still in place.
    if (FProject[Row] == FShownProject && FShownProject) ShowProjectPipeDns(nullptr);
    FProject[Row] = Data;
    TD_ProjectPipeData->DataChanged();
}

// Rows outside the 16 types and types without data both give null, so table callbacks can pass any
// row number.
TProjectPipeData* TDM_CatPipes::ProjectPipe(Integer Row) const {
    return Row >= 0 && Row < ProjectPipeTypes ? FProject[Row] : nullptr;
}

void TDM_CatPipes::ShowProjectPipeDns(TProjectPipeData* Data) {
    // Moving between cells of one row calls this again with the same data; returning here keeps
    // the undo history of the diameters.
    if (Data == FShownProject) return;
    FShownProject = Data;
    // Recorded steps belong to the diameters shown before. Kept, an undo could be applied to the
    // rows of another pipe type.
    TD_ProjectPipeDnData->ClearUndo();
    TD_ProjectPipeDnData->ClearRedo();
    TD_ProjectPipeDnData->DataChanged();
}

