/*
 * Keeps the user's calculation inputs, the linked construction and the results in step for the
 * catalogue window and for the host's calculation dialog. Selecting an item links it to the item
 * and result records; RunCalcStep then gathers the inputs into one data block, has UFRadCalcStep
 * work on it and writes the results back to the fields. FCalculating stops a step from starting
 * another, and FOwnTid holds the user's temperature below while the construction's location
 * dictates that field. DoCreate must run before the host can call, and the destructor takes the
 * host entry back and saves the inputs.
 */
#include "DMCatUFRad.h"

#include "UFRadCalcForm.h"
#include "UFRadHost.h"
#include "UFRadItemForm.h"

#include "catalog/DMDataCommon.h"
#include "catalog/DMSystem.h"
#include "catalogs/common/CatModuleSetup.h"
#include "catalogs/materials/DMCatMat.h"
#include "catalogs/materials/MatLayer.h"
#include "catalogs/pipes/CatPipes.h"
#include "catalogs/pipes/PipesCore.h"
#include "components/Edits.h"
#include "components/Fields.h"
#include "editor/blocks/SystemBlocks.h"
#include "components/NumericFields.h"
#include "components/TextFields.h"
#include "objects/Collections.h"
#include "objects/tools/Checks.h"
#include "objects/tools/Evaluator.h"
#include "objects/tools/Messages.h"
#include "objects/tools/Tools.h"
#include "platform/core/Collation.h"
#include "server/CatalogModules.h"
#include "server/CopyData.h"
#include "tables/DBTab.h"
#include "tables/Tab.h"

#include <cmath>
#include <limits>

namespace {

// Set first thing in DoCreate and cleared by the destructor of that same module, so both
// DM_CatUFRad and the host entry see nil outside that span.
TDM_CatUFRad* Instance = nullptr;

bool Given(double V) { return V != EmptyFloat; }

// The host's CalcUFRad reaches the module while it exists.
class THostEntry : public THostUnderfloor {
public:
    void Run(TObjectStream& Stream) override {
        // The entry is a static object that outlives the module, so each call has to check that
        // the module is there.
        if (!Instance) throw ECatalogNotAvailable(QStringLiteral("The underfloor module is not created"));
        Instance->RunHostBlock(Stream);
    }
};
THostEntry HostEntry;

// A value chosen from a list stands for the whole text (the fields insert at the caret otherwise, for
// formulas); a table cell's own callback does what the cell does.
TSetTextEvent ReplacingText(TObject* Control, const TSetTextEvent& OnSetText) {
    // Only a TCustomQVEdit has its whole text replaced; for other controls the callback that came
    // in is handed on unchanged.
    auto* Edit = dynamic_cast<TCustomQVEdit*>(Control);
    if (!Edit) return OnSetText;
    return TSetTextEvent(Edit, &TCustomQVEdit::ReplaceText);
}

const char* const BorderInputs[] = {"PF_Bb", "PF_Qob", "PF_Fb", "PF_Lb"};
const char* const BorderResults[] = {"PF_Qtopb", "PF_Qbottomb", "PF_Ttopb", "PF_Tbottomb"};
// PF_Tbottomb is in this list and in BorderResults, so its visibility depends on both the location
// and the border zone; ApplyVisibility settles that by the order of its loops.
const char* const CeilingResults[] = {"PF_Tbottom", "PF_Alfabottom", "PF_Tbottomb"};

}  // namespace

// Returns nil when the system blocks are absent or their catalogue is not loaded, so a caller has
// to cope without a block.
TBlock* UFRadSystemBlock(const String& Symbol) {
    TSystemBlocks* SB = SystemBlocks();
    TCat* Cat = SB ? SB->Cat_SystemBlocks : nullptr;
    if (!Cat || Cat->IsNotLoaded()) return nullptr;
    // Exact symbol: the catalogue's search ignores case.
    auto* B = dynamic_cast<TBlock*>(Cat->FindBySymbol(Symbol));
    return B && B->GetSymbol() == Symbol ? B : nullptr;
}

// Hands out a reference to the one finder, so an assignment to it changes the lookup for later
// callers; it starts as UFRadSystemBlock.
TUFRadBlockFinder& UFRadSystemBlocks() {
    static TUFRadBlockFinder F = UFRadSystemBlock;
    return F;
}

TDM_CatUFRad* DM_CatUFRad() { return Instance; }

BEGIN_CLASS(TDM_CatUFRad, TDataModule)
    PUBLISHED_FIELD("Cat", &TDM_CatUFRad::Cat)
    PUBLISHED_FIELD("IndCat", &TDM_CatUFRad::IndCat)
    PUBLISHED_FIELD("TempCat", &TDM_CatUFRad::TempCat)
    PUBLISHED_FIELD("IndCatDoc", &TDM_CatUFRad::IndCatDoc)
    PUBLISHED_FIELD("TempCatDoc", &TDM_CatUFRad::TempCatDoc)
    PUBLISHED_FIELD("CatDlg", &TDM_CatUFRad::CatDlg)
    PUBLISHED_FIELD("IndCatDlg", &TDM_CatUFRad::IndCatDlg)
    PUBLISHED_FIELD("CatManDlg", &TDM_CatUFRad::CatManDlg)
    PUBLISHED_FIELD("IndCatManDlg", &TDM_CatUFRad::IndCatManDlg)
    PUBLISHED_FIELD("LUp_Types", &TDM_CatUFRad::LUp_Types)
    PUBLISHED_FIELD("LUp_Location", &TDM_CatUFRad::LUp_Location)
    PUBLISHED_FIELD("LUp_CalcMethod", &TDM_CatUFRad::LUp_CalcMethod)
    PUBLISHED_FIELD("LUp_ENRadiatorType", &TDM_CatUFRad::LUp_ENRadiatorType)
    PUBLISHED_FIELD("LUp_RoomDescription", &TDM_CatUFRad::LUp_RoomDescription)
    PUBLISHED_FIELD("R_CatItem", &TDM_CatUFRad::R_CatItem)
    PUBLISHED_FIELD("R_CalcData", &TDM_CatUFRad::R_CalcData)
    PUBLISHED_FIELD("R_CalcRes", &TDM_CatUFRad::R_CalcRes)
    PUBLISHED_FIELD("TD_MatLayersTop", &TDM_CatUFRad::TD_MatLayersTop)
    PUBLISHED_FIELD("TD_MatLayersBottom", &TDM_CatUFRad::TD_MatLayersBottom)
    PUBLISHED_FIELD("TD_Print", &TDM_CatUFRad::TD_Print)
    PUBLISHED_METHOD("PF_PipeSymbolChange", &TDM_CatUFRad::PF_PipeSymbolChange)
    PUBLISHED_METHOD("PF_LocationChange", &TDM_CatUFRad::PF_LocationChange)
    PUBLISHED_METHOD("PF_HumCondChange", &TDM_CatUFRad::PF_HumCondChange)
    PUBLISHED_METHOD("PF_CalcMethodChange", &TDM_CatUFRad::PF_CalcMethodChange)
    PUBLISHED_METHOD("PF_BorderZoneChange", &TDM_CatUFRad::PF_BorderZoneChange)
    PUBLISHED_METHOD("PF_DnCheckText", &TDM_CatUFRad::PF_DnCheckText)
    PUBLISHED_METHOD("PF_DnPullDown", &TDM_CatUFRad::PF_DnPullDown)
    PUBLISHED_METHOD("PF_TiPullDown", &TDM_CatUFRad::PF_TiPullDown)
END_CLASS

TDM_CatUFRad::TDM_CatUFRad(TComponent* AOwner) : TDataModule(AOwner) {}

TDM_CatUFRad::~TDM_CatUFRad() {
    // A module that never became the instance, or was replaced as such, must not unhook the host
    // entry or save its inputs over those of the current one.
    if (Instance != this) return;
    // The item belongs to a catalogue or to the host's block, so the records let go of it before
    // the module's parts are destroyed.
    LinkItem(nullptr);
    // The inputs are kept for the next start (they were read at start-up and never written, so what the
    // user typed was lost with the process). Their formulas are evaluated on the way, which needs the
    // process's validation result: a module outliving it has saved after its last dialog.
    if (CheckResult) SaveCalcData();
    SetHostUnderfloor(nullptr);
    Instance = nullptr;
}

// Writes the inputs to the settings with the user's own temperature below, not the one forced by
// the location. With 20 typed and 8 set by the location, the settings receive 20 and the field
// shows 8 again afterwards.
void TDM_CatUFRad::SaveCalcData() {
    auto* Tid = R_CalcData->FindField(QStringLiteral("PF_Tibottom"));
    if (!Tid || !Tid->ReadOnly() || !Given(FOwnTid)) {
        R_CalcData->SaveToRegistry(Section("CatCalcData\\"), 1);
        return;
    }
    // The location's tid is written back once the user's has been saved; no step runs on the way.
    const double Set = Tid->GetAsFloat();
    // The earlier state is put back at the end instead of false, so a call from within a running
    // step does not open the way for a second one.
    const bool Was = FCalculating;
    FCalculating = true;
    Tid->SetAsFloat(FOwnTid);
    R_CalcData->SaveToRegistry(Section("CatCalcData\\"), 1);
    Tid->SetAsFloat(Set);
    FCalculating = Was;
}

// Goes back to the stored inputs, which RunHostBlock uses when the dialog is not confirmed.
// FCalculating is held on during the load so that fields changing one by one do not each start a
// step on half-loaded data.
void TDM_CatUFRad::LoadCalcData() {
    const bool Was = FCalculating;
    FCalculating = true;
    R_CalcData->LoadFromRegistry(Section("CatCalcData\\"), 1);
    FCalculating = Was;
    // The settings hold the user's tid; the shown construction's location sets it again at its next step.
    if (auto* Tid = R_CalcData->FindField(QStringLiteral("PF_Tibottom")); Tid && Tid->ReadOnly()) {
        // Unlocking the field makes the next SetTidByLocation treat its value as the user's, so a
        // location that sets the temperature keeps this value aside again.
        FOwnTid = Tid->GetAsFloat();
        Tid->SetReadOnly(false);
    }
}

// The field's read-only state doubles as the mark that the location owns it. Typed 20, then set to
// 8 and later to 5: only the first call stores 20, the second finds the field locked and leaves
// FOwnTid alone, and a release writes 20 back. Value is ignored when Set is false, and releasing
// an unlocked field does nothing.
void TDM_CatUFRad::SetTidByLocation(bool Set, double Value) {
    auto* Tid = FindAnyField(QStringLiteral("PF_Tibottom"));
    if (!Tid) return;
    if (Set) {
        // The user's value is kept aside the first time the location takes the field.
        if (!Tid->ReadOnly()) FOwnTid = Tid->GetAsFloat();
        // Has to come after the user's value was stored, because the lock is what tells the next
        // call that the value shown is no longer the user's.
        Tid->SetReadOnly(true);
        Tid->SetAsFloat(Value);
    } else if (Tid->ReadOnly()) {
        Tid->SetReadOnly(false);
        if (Given(FOwnTid)) Tid->SetAsFloat(FOwnTid);
        FOwnTid = EmptyFloat;
    }
}

// The module's name is part of the settings key, so renaming the module makes it look for its
// stored inputs elsewhere.
String TDM_CatUFRad::Section(const char* Prefix) const { return QString::fromLatin1(Prefix) + Name(); }

void TDM_CatUFRad::DoCreate() {
    Instance = this;
    ReadCatOptions(Cat, IndCat, Name());
    R_CalcData->LoadFromRegistry(Section("CatCalcData\\"), 1);
    // Fields are looked up by their text, so this spelling has to match the record's field; a miss
    // only skips the setting.
    if (auto* F = R_CatItem->FindField(QStringLiteral("PF_Predefinied"))) F->SetReadOnly(true);
    if (auto* F = R_CatItem->FindField(QStringLiteral("PF_Visible"))) F->SetVisible(false);
    // What is linked to the inputs is linked to the results too.
    R_CalcData->OnLinkObject = [this](TCustomQVDBRecord* Sender) { R_CalcRes->SetLinkObject(Sender->LinkObject()); };
    SetUpCatalogues();
    SetUpTables();
    SetUpPrint();
    ApplyVisibility();
    // The host entry is offered only after the catalogues, tables and visibility are set up, so
    // that a block never meets a half-prepared module.
    SetHostUnderfloor(&HostEntry);
    TDataModule::DoCreate();
}

void TDM_CatUFRad::SetUpCatalogues() {
    SetPlainItemEvents<TCatUFRadItem>(Cat);
    Cat->OnLoadItems = [](TObject*, String&, TFileVerInfo*& Info, bool& UseDefault) {
        Info = UFRadVerInfo();
        UseDefault = true;
    };
    // Storing shares the loading handler, so files are written with the same version info they are
    // read with.
    Cat->OnStoreItems = Cat->OnLoadItems;
    for (TCustomCat* C : {static_cast<TCustomCat*>(Cat), static_cast<TCustomCat*>(IndCat)}) {
        // Looks in the cache TempCat first and then goes through the index, ignoring case; the
        // first matching entry has its full record loaded into the cache, so a later search for
        // the symbol can end there. Item is nil when neither has it or the index is not loaded.
        C->OnFindCatItemEx = [this](const String& Symbol, const String&, TCatItem*& Item) {
            const String Wanted = TrimStr(Symbol);
            Item = TempCat->FindBySymbol(Wanted);
            if (Item || IndCat->IsNotLoaded()) return;
            for (Integer I = 0; I < IndCat->GetCount() && !Item; ++I)
                if (auto* Entry = dynamic_cast<TIndCatItem*>(IndCat->GetItem(I)); Entry && AnsiSameText(Entry->GetSymbol(), Wanted))
                    Item = LoadIntoCache(Entry, TempCat, IndCat);
        };
        C->OnGetDocItems = [this](TCatItem* Item, TDocItemsCollection*& Docs) {
            TCatItem* Doc = nullptr;
            Docs = Item && !IndCatDoc->IsNotLoaded() && FindCachedCatItem(Item->GetSymbol(), TempCatDoc, IndCatDoc, Doc)
                       ? Doc->GetDocItems()
                       : nullptr;
        };
        C->OnGetFormEx = [this](TObject* Sender, TCatDisplayMode Mode, TCatItem* Item, TComponent*& Form) {
            // The record lets go of the previous item before a form is chosen, also on the paths
            // that return without a new form.
            LinkItem(nullptr);
            // No form for an index entry: its record could not be read.
            if (!Item || Item->Is<TIndCatItem>()) {
                Form = nullptr;
                return;
            }
            R_CatItem->SetReadOnly(Mode != cdmEditItems);
            // Set again after the record's own switch, so that this field stays locked in edit
            // mode too.
            if (auto* F = R_CatItem->FindField(QStringLiteral("PF_Predefinied"))) F->SetReadOnly(true);
            // The form is kept while the item's class stays.
            if (Form && Form->Tag() == Integer(Item->GetRegCode())) return;
            auto* F = dynamic_cast<TF_CatUFRadItem*>(Form);
            if (!F) F = Create<TF_CatUFRadItem>(dynamic_cast<TComponent*>(Sender));
            F->SetDisplayMode(Mode);
            Form = F;
            // The tag records which item class the form was made for; the test above compares it
            // to decide whether the form can stay.
            Form->SetTag(Integer(Item->GetRegCode()));
        };
        C->OnItemSelChange = [this](TObject* Sender, TCatItem* NewItem, bool GetDataFromItem) {
            // Must run before LinkItem, while the record is still linked to the item being left.
            if (GetDataFromItem) R_CatItem->SetFieldData();
            auto* Cat = dynamic_cast<TCustomCat*>(Sender);
            if (Cat && (Cat->ViewEx || Cat->SelectEx || Cat->DisplayMode() == cdmEditItems)) {
                TCatItem* Shown = NewItem;
                // An index entry holds no construction, so its full record is fetched for display.
                // If that fails, Shown remains the entry, the cast below gives nil and the records
                // are unlinked.
                if (auto* Entry = dynamic_cast<TIndCatItem*>(NewItem)) {
                    TCatItem* Full = nullptr;
                    Cat->OnFindCatItemEx(Entry->GetSymbol(), String(), Full);
                    if (Full) Shown = Full;
                }
                LinkItem(dynamic_cast<TCatUFRadItem*>(Shown));
                TellItemForm(Sender, NewItem, GetDataFromItem);
            }
            RunCalcStep();
        };
    }
}

void TDM_CatUFRad::SetUpTables() {
    // The list is fetched through the linked item on each call, so the same two tables follow a
    // change of item without being set up again. With no item the tables are empty and refuse
    // inserts and deletes.
    auto Layers = [this](bool Top) -> TObjectCollection* {
        TCatUFRadItem* I = Item();
        return I ? (Top ? I->TopLayers() : I->BottomLayers()) : nullptr;
    };
    for (bool Top : {true, false}) {
        TDBTabData* T = Top ? TD_MatLayersTop : TD_MatLayersBottom;
        T->OnGetCount = [Layers, Top](TObject*, Integer& Count) {
            TObjectCollection* L = Layers(Top);
            Count = L ? L->Count() : 0;
        };
        T->OnGetRecordLinkedObject = [Layers, Top](TObject*, Integer Row, TObject*& Obj) {
            TObjectCollection* L = Layers(Top);
            Obj = L && Row >= 0 && Row < L->Count() ? L->At(Row) : nullptr;
        };
        T->OnInsRow = [this, Layers, Top](TObject*, Integer Row, bool& IsOk) {
            TObjectCollection* L = Layers(Top);
            IsOk = L != nullptr;
            if (!IsOk) return;
            auto* Layer = new TMatLayer();
            // The row is clamped to the list: with three layers, row 7 appends at 3 and row -1
            // inserts at 0. The list owns the layer from here on.
            L->AtInsert(std::clamp(Row, Integer(0), L->Count()), Layer);
            // The new layer needs its list and item before it is used, since it takes the humidity
            // condition and flow group from its owner. Item() cannot be nil here, as the list came
            // from it.
            Item()->SetLayerOwners();
        };
        T->OnDelRow = [Layers, Top](TObject*, Integer Row, bool& IsOk) {
            TObjectCollection* L = Layers(Top);
            IsOk = L && Row >= 0 && Row < L->Count();
            if (IsOk) L->AtFree(Row);
        };
    }
}

TCatUFRadItem* TDM_CatUFRad::Item() const { return dynamic_cast<TCatUFRadItem*>(R_CatItem->LinkObject()); }

// Links or unlinks the item record and the result record together, so they cannot point at
// different constructions. Visibility and the layer tables depend on the item and are refreshed
// either way.
void TDM_CatUFRad::LinkItem(TCatUFRadItem* NewItem) {
    if (NewItem) {
        R_CatItem->SetLinkObject(NewItem);
        R_CalcRes->SetLinkObject(NewItem);
    } else {
        R_CatItem->SetLinkObjectSilent(nullptr);
        R_CalcRes->SetLinkObjectSilent(nullptr);
    }
    ApplyVisibility();
    for (TDBTabData* T : {TD_MatLayersTop, TD_MatLayersBottom}) T->DataChanged();
}

// The first record that has the name wins, in the order inputs, results, item, so a name used in
// two records would hide the later one.
TCustomQVField* TDM_CatUFRad::FindAnyField(const String& Name) const {
    for (TQVDBRecord* R : {R_CalcData, R_CalcRes, R_CatItem})
        if (TCustomQVField* F = R->FindField(Name)) return F;
    return nullptr;
}

// A missing field reads as empty, just as an empty field does; callers cannot tell the two apart.
double TDM_CatUFRad::FloatOf(const String& Name) const {
    TCustomQVField* F = FindAnyField(Name);
    return F ? F->GetAsFloat() : EmptyFloat;
}

void TDM_CatUFRad::SetFloat(const String& Name, double Value) {
    if (TCustomQVField* F = FindAnyField(Name)) F->SetAsFloat(Value);
}

// Takes a snapshot of the inputs for UFRadCalcStep. Missing number fields come through as empty,
// and a missing border zone field counts as switched off.
TUFRadCalcData TDM_CatUFRad::CalcData() const {
    TUFRadCalcData D;
    auto F = [this](const char* Name) { return FloatOf(QString::fromLatin1(Name)); };
    D.Ts = F("PF_Ts");
    D.dT = F("PF_dT");
    D.TiTop = F("PF_TiTop");
    D.Tibottom = F("PF_Tibottom");
    auto* Dn = dynamic_cast<TCustomIntegerField*>(FindAnyField(QStringLiteral("PF_Dn")));
    D.Dn = Dn ? Dn->GetAsInteger() : EmptyInt;
    D.B = F("PF_B");
    D.Qo = F("PF_Qo");
    D.F = F("PF_F");
    D.L = F("PF_L");
    D.Lcon = F("PF_Lcon");
    auto* Border = dynamic_cast<TCustomBooleanField*>(FindAnyField(QStringLiteral("PF_BorderZone")));
    D.BorderZone = Border && Border->GetAsBoolean();
    D.Bb = F("PF_Bb");
    D.Qob = F("PF_Qob");
    D.Fb = F("PF_Fb");
    D.Lb = F("PF_Lb");
    D.ModeMain = ModeMain;
    D.ModeBorder = ModeBorder;
    // Without the common data module the two design temperatures keep the defaults of
    // TUFRadCalcData.
    if (TDM_DataCommon* Common = DM_DataCommon()) {
        D.Te = Common->DesignTemperature(false);
        D.Tg = Common->DesignTemperature(true);
    }
    // Without a flux the totals keep what they were.
    D.Fc = F("PF_Fc");
    D.Lc = F("PF_Lc");
    D.Qoc = F("PF_Qoc");
    return D;
}

// Runs one calculation for the linked item and returns false, changing nothing, when there is no
// item, its pipe is not found or a step is already running. The last case matters because writing
// the results changes fields, whose events can lead back here.
bool TDM_CatUFRad::RunCalcStep() {
    TCatUFRadItem* I = Item();
    if (!I || !I->FindPipe() || FCalculating) return false;
    FCalculating = true;
    // Clears the flag on every way out, exceptions included; otherwise one failed step would block
    // all later ones.
    struct TDone {
        bool& B;
        ~TDone() { B = false; }
    } Done{FCalculating};
    R_CalcData->CheckControls(false);
    R_CalcData->SetFieldData();
    // A construction between storeys is calculated with the user's tid, not one an earlier location set.
    if (!UFRadLocationSetsTid(I)) SetTidByLocation(false, EmptyFloat);
    // Comes after the release of the temperature below and before CalcData reads the fields, so
    // that formulas and calculation work from the same values.
    R_CalcData->RecalcFormulas();
    TUFRadCalcData D = CalcData();
    // D carries the inputs in and brings the results back, among them whether the location
    // dictates the temperature below.
    UFRadCalcStep(I, D);
    SetTidByLocation(D.TibottomReadOnly, D.Tibottom);
    const std::pair<const char*, double> Values[] = {
        {"PF_Qtop", D.Qtop}, {"PF_Qbottom", D.Qbottom}, {"PF_Alfatop", D.Alfatop}, {"PF_Alfabottom", D.Alfabottom},
        {"PF_Ttop", D.Ttop}, {"PF_Tbottom", D.Tbottom}, {"PF_Fc", D.Fc},            {"PF_Lc", D.Lc},
        {"PF_Qoc", D.Qoc},   {"PF_G", D.G},             {"PF_dP", D.dP}};
    for (const auto& [Name, V] : Values) SetFloat(QString::fromLatin1(Name), V);
    // The zone's driving value stays as typed; the other two follow.
    if (D.ModeMain != ufEnteredOutput) SetFloat(QStringLiteral("PF_Qo"), D.Qo);
    if (D.ModeMain != ufEnteredArea) SetFloat(QStringLiteral("PF_F"), D.F);
    if (D.ModeMain != ufEnteredLength) SetFloat(QStringLiteral("PF_L"), D.L);
    // With the border zone off its fields are not written and keep their last values;
    // ApplyVisibility hides them.
    if (D.BorderZone) {
        const std::pair<const char*, double> Border[] = {
            {"PF_Qtopb", D.Qtopb}, {"PF_Qbottomb", D.Qbottomb}, {"PF_Ttopb", D.Ttopb}, {"PF_Tbottomb", D.Tbottomb}};
        for (const auto& [Name, V] : Border) SetFloat(QString::fromLatin1(Name), V);
        if (D.ModeBorder != ufEnteredOutput) SetFloat(QStringLiteral("PF_Qob"), D.Qob);
        if (D.ModeBorder != ufEnteredArea) SetFloat(QStringLiteral("PF_Fb"), D.Fb);
        if (D.ModeBorder != ufEnteredLength) SetFloat(QStringLiteral("PF_Lb"), D.Lb);
    }
    R_CalcRes->UpdateControls();
    return true;
}

// Makes sure the chosen diameter is one the pipe has. DnIndexOf answers 255 for an unknown
// diameter, and then the pipe's first row is taken; a diameter that exists is not touched.
void TDM_CatUFRad::FixDn() {
    TCatUFRadItem* I = Item();
    TCatPipeItem* Pipe = I ? I->FindPipe() : nullptr;
    auto* Dn = dynamic_cast<TCustomIntegerField*>(FindAnyField(QStringLiteral("PF_Dn")));
    if (!Pipe || !Dn || Pipe->DnCount() == 0) return;
    if (Pipe->DnIndexOf(Dn->GetAsInteger()) != 255) return;
    if (TPipeDnItem* First = Pipe->DnRow(0)) Dn->SetAsInteger(First->Dnom);
}

// Works out visibility from the location, the border zone switch and the calculation method. With
// no item linked the ceiling results count as visible and the EN 1264 system type is hidden.
void TDM_CatUFRad::ApplyVisibility() {
    TCatUFRadItem* I = Item();
    const bool Ground = I && I->Location == ufLocOnGround;
    for (const char* Name : CeilingResults)
        if (auto* F = FindAnyField(QString::fromLatin1(Name))) F->SetVisible(!Ground);
    auto* Border = dynamic_cast<TCustomBooleanField*>(FindAnyField(QStringLiteral("PF_BorderZone")));
    const bool BorderOn = Border && Border->GetAsBoolean();
    for (const char* Name : BorderInputs)
        if (auto* F = FindAnyField(QString::fromLatin1(Name))) F->SetVisible(BorderOn);
    // Has to follow the ceiling loop, which has already set PF_Tbottomb by location alone. Between
    // storeys with the border zone off, that loop shows the field and this one hides it again.
    for (const char* Name : BorderResults)
        if (auto* F = FindAnyField(QString::fromLatin1(Name))) F->SetVisible(BorderOn && !(Ground && QString::fromLatin1(Name) == QLatin1String("PF_Tbottomb")));
    if (auto* F = FindAnyField(QStringLiteral("PF_ENRadiatorType"))) F->SetVisible(I && I->CalcMethod == ufMethodEN1264);
    // A copy: a listener may remove itself.
    const auto Listeners = FVisibilityListeners;
    // Listeners run last, when the fields already have their new visibility. One that is added
    // during the round is first called in the next.
    for (const auto& [Key, Listener] : Listeners) Listener();
}

// A second listener under the same key replaces the first, so each receiver needs a key of its own
// and has to remove it before it goes away.
void TDM_CatUFRad::AddVisibilityListener(const void* Key, std::function<void()> Listener) {
    FVisibilityListeners[Key] = std::move(Listener);
}

void TDM_CatUFRad::RemoveVisibilityListener(const void* Key) { FVisibilityListeners.erase(Key); }

// ---- field events ----

void TDM_CatUFRad::PF_PipeSymbolChange(TObject*) {
    TCatUFRadItem* I = Item();
    TCatPipeItem* Pipe = I ? I->FindPipe() : nullptr;
    // A diameter the new pipe does not have is cleared.
    for (const char* Name : {"PF_Dnmin", "PF_Dnmax"}) {
        auto* F = dynamic_cast<TCustomIntegerField*>(R_CatItem->FindField(QString::fromLatin1(Name)));
        if (!F || F->GetAsInteger() == EmptyInt) continue;
        // Without a pipe no diameter can be confirmed, so both limits are cleared.
        if (!Pipe || Pipe->DnIndexOf(F->GetAsInteger()) == 255) F->SetAsInteger(EmptyInt);
    }
}

void TDM_CatUFRad::PF_LocationChange(TObject*) {
    TCatUFRadItem* I = Item();
    if (I && I->Location == ufLocBetweenStoreys) {
        // The room below takes the room above: that is the user's tid from now on.
        SetTidByLocation(false, EmptyFloat);
        SetFloat(QStringLiteral("PF_Tibottom"), FloatOf(QStringLiteral("PF_TiTop")));
    }
    ApplyVisibility();
}

void TDM_CatUFRad::PF_HumCondChange(TObject*) {
    // Rows are neither added nor removed, but the layers take their lambda by the item's humidity
    // condition, so the values shown need painting again.
    for (TDBTabData* T : {TD_MatLayersTop, TD_MatLayersBottom}) T->RepaintViews();
}

void TDM_CatUFRad::PF_CalcMethodChange(TObject*) { ApplyVisibility(); }

void TDM_CatUFRad::PF_BorderZoneChange(TObject*) {
    // The border fields are shown or hidden first, then the step fills their results if the zone
    // is now on.
    ApplyVisibility();
    RunCalcStep();
}

// Accepts a number or formula whose rounded value is a diameter of the item's pipe. Blank text
// passes unless the field is required, and text that gives no usable number is left to the field's
// default check.
void TDM_CatUFRad::PF_DnCheckText(TObject* Sender, bool, bool, const String& Text, Byte& Result, bool& UseDefaultProc) {
    Result = ckNone;
    auto* Field = dynamic_cast<TQVField*>(Sender);
    if (IsBlank(Text)) {
        if (Field && Field->Required()) Result = ckRequired;
        return;
    }
    double Number = EmptyFloat;
    {
        // Evaluation messages are held back, since the default check reports the same text itself.
        TMessagesEnabledScope Quiet(false);
        // What is no number the field's own check reports.
        // Nor what lies outside the field's range (the nearest diameter of 1e10 is no integer).
        auto* Numeric = dynamic_cast<TCustomQVField*>(Sender);
        // The range test has to stand before the conversion below, because converting a double
        // beyond the integer range is undefined in C++.
        if (!EvaluateFloat(Text, Number) || Number == EmptyFloat || !std::isfinite(Number) ||
            (Numeric && (Number < Numeric->GetMinValue() || Number > Numeric->GetMaxValue())) ||
            std::fabs(Number) > double(std::numeric_limits<Integer>::max())) {
            UseDefaultProc = true;
            return;
        }
    }
    // Rounds to the nearest whole diameter, so 16.4 is checked as 16; under the default rounding
    // mode a half goes to the even neighbour, 16.5 to 16 and 17.5 to 18.
    const Integer Dn = Integer(std::nearbyint(Number));
    TCatUFRadItem* I = Item();
    // With no item linked there is no pipe to check against, and every number ends in the message
    // below.
    if (I && PipeCatalogs().CheckPipeDn(I->PipeSymbol(), Dn, false)) return;
    CheckResult->SetKind(ckMessageText);
    CheckResult->InputText = Text;
    // The message names the rounded diameter, while InputText keeps what was typed.
    CheckResult->MessageText = LoadMessageText(20190, {Dn});
    Result = ckMessageText;
}

void TDM_CatUFRad::PF_DnPullDown(TObject* Sender, TSetTextEvent OnSetText, const String&, Integer, Integer, Integer,
                                 Integer) {
    TCatUFRadItem* I = Item();
    TPipeCatalogs& Pipes = PipeCatalogs();
    // Without an item the symbol is empty; when no list can be filled, nothing is pulled down.
    if (!Pipes.FillDnList(I ? I->PipeSymbol() : String(), false)) return;
    Pipes.LUp_Dn->PullDown(dynamic_cast<TControl*>(Sender), rsIdStr, ReplacingText(Sender, OnSetText));
}

void TDM_CatUFRad::PF_TiPullDown(TObject* Sender, TSetTextEvent OnSetText, const String&, Integer, Integer, Integer,
                                 Integer) {
    TDM_System* System = DM_System();
    if (!System || !System->LUp_Ti) return;
    System->LUp_Ti->PullDown(dynamic_cast<TControl*>(Sender), rsId, ReplacingText(Sender, OnSetText));
}

// ---- the host's calculation ----

void TDM_CatUFRad::RunHostBlock(TObjectStream& S) {
    // A second block would replace the materials and the construction the open dialog calculates.
    if (FHostDialogOpen) throw Exception(QStringLiteral("the calculation dialog is open; block not taken"));
    // Read only after the test above, so a refused block leaves the stream untouched.
    THostCalcBlock Block = ReadCalcUFRadBlock(S);
    // The host's materials must be in place before ResolveLinks, so that the construction's links
    // are resolved with them present.
    if (TDM_CatMat* Mat = DM_CatMat()) Mat->TakeHostMaterials(Block.Materials.get());
    // The construction's pipe comes from the active pipe catalogue, its index read when none is.
    PipeCatalogs().ActiveCat();
    Block.Item->ResolveLinks(nullptr);
    // Formula texts are evaluated before the dialog opens, so it starts from values that match
    // them.
    Block.Item->ApplyFormulas();
    FHostDialogOpen = true;
    // Lets the next block in again however this one ends, by an exception too.
    struct TOpen {
        bool& B;
        ~TOpen() { B = false; }
    } Open{FHostDialogOpen};
    // The settings hold the inputs as they were: "Zamknij" keeps what was typed, Escape and the close
    // box go back to them.
    SaveCalcData();
    Integer Result = mrCancel;
    // A function set here takes the place of the built-in dialog; its result is treated the same
    // way, so it has to return mrOk for the inputs to be kept.
    if (ShowCalcDialog) Result = ShowCalcDialog(Block.Item.get());
    else {
        std::unique_ptr<TF_UFRadCalc, TFreeObject> Dialog(Create<TF_UFRadCalc>(nullptr));
        Dialog->SetItem(Block.Item.get());
        // Declared after Dialog and therefore destroyed before it: the dialog drops the item
        // first, then is freed, and Block with the item goes last.
        struct TUnlink {
            TF_UFRadCalc* D;
            ~TUnlink() { D->SetItem(nullptr); }
        } Unlink{Dialog.get()};
        Result = Dialog->ShowModal();
    }
    if (Result == mrOk) SaveCalcData();
    else LoadCalcData();
}
