/*
 * Shows and edits a radiator or a radiator series in paged item forms, and asks for the kind of a
 * new item in a small dialog. Creation restores the stored page, binds the controls to the
 * module's records, lets the derived form build its tables and only then shows the page.
 * Afterwards tab changes go through ShowPage and selection changes through OnItemSelChange, while
 * FPage and FMode steer what Arrange lays out. The two item forms are also linked through the
 * settings: each PageChosen adjusts the other form's stored page, so that both open on the
 * documents or both off them.
 */
#include "RadForms.h"

#include "RadModule.h"

#include "catalog/CatDlgEx.h"
#include "catalog/CatItems.h"
#include "catalogs/common/CatItemFormParts.h"
#include "catalogs/common/CatModuleSetup.h"
#include "catalogs/documents/DocItemsPane.h"
#include "components/DBControls.h"
#include "components/LookUpControls.h"
#include "components/Records.h"
#include "components/TabSets.h"
#include "components/TextFields.h"
#include "objects/tools/FormPlacement.h"
#include "objects/tools/Messages.h"
#include "objects/tools/Settings.h"
#include "objects/tools/Tools.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/Reflection.h"
#include "tables/TabView.h"

// ---------------------------------------------------------------------------------------------------------
// The common part of both item forms

BEGIN_CLASS(TRadItemFormBase, TCustomCatItemForm0)
    PUBLISHED_FIELD("Notebook", &TRadItemFormBase::Notebook)
    PUBLISHED_FIELD("QVTabSet", &TRadItemFormBase::QVTabSet)
    PUBLISHED_FIELD("ED_Symbol", &TRadItemFormBase::ED_Symbol)
    PUBLISHED_FIELD("ED_Producer", &TRadItemFormBase::ED_Producer)
    PUBLISHED_FIELD("SB_ProducerInfo", &TRadItemFormBase::SB_ProducerInfo)
    PUBLISHED_FIELD("CHB_NeedOrder", &TRadItemFormBase::CHB_NeedOrder)
    PUBLISHED_FIELD("CHB_Removed", &TRadItemFormBase::CHB_Removed)
    PUBLISHED_METHOD("FormCreate", &TRadItemFormBase::FormCreate)
    PUBLISHED_METHOD("FormDestroy", &TRadItemFormBase::FormDestroy)
    PUBLISHED_METHOD("FormResize", &TRadItemFormBase::FormResize)
    PUBLISHED_METHOD("QVTabSetChange", &TRadItemFormBase::QVTabSetChange)
    PUBLISHED_METHOD("SB_ProducerInfoClick", &TRadItemFormBase::SB_ProducerInfoClick)
    PUBLISHED_METHOD("ED_SymbolKeyDown", &TRadItemFormBase::ED_SymbolKeyDown)
END_CLASS

void TRadItemFormBase::FormCreate(TObject*) {
    // The radiator form's documents page is 2, the series' 1: a stored page past the last is the last.
    FPage = std::clamp<Integer>(StoredFormPage(Section()), 0, PageCount() - 1);
    BindControls();
    Created();
    OnItemSelChange = [this](TObject*, TCatItem*, bool) {
        RefreshState();
        ItemChanged();
        // While another page is showing, a pane that sits in a parent keeps its old documents;
        // ShowPage passes the current ones when the documents page is opened.
        if (FDocItems && (FPage == DocPage() || !FDocItems->Parent())) FDocItems->SetDocItems(ItemDocs());
    };
    for (TQVDBCheckBox* B : {CHB_NeedOrder, CHB_Removed})
        if (B) B->OnClick = [this](TObject*) { RefreshState(); };
    if (ED_Producer) ED_Producer->OnChange = [this](TObject*) { RefreshState(); };
    if (ED_Symbol) ED_Symbol->OnKeyDown = [this](TObject* S, Word& Key, TShiftState Shift) { ED_SymbolKeyDown(S, Key, Shift); };
    QVTabSet->SetTabIndex(FPage);
    // Called outright, so that panels, documents pane and layout match FPage whether or not
    // setting the tab raised a change event.
    ShowPage(FPage);
}

// Nothing is left to save here, because QVTabSetChange stores the page at every tab change.
void TRadItemFormBase::FormDestroy(TObject*) {}

void TRadItemFormBase::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // The pane can be destroyed before this form. Clearing the pointer keeps Arrange and the
    // selection handler from using a dead object.
    if (Operation == opRemove && AComponent == FDocItems) FDocItems = nullptr;
}

// Arrange is virtual, so the derived form applies the new mode to its own controls in the same
// call.
void TRadItemFormBase::SetDisplayMode(TCatDisplayMode Mode) {
    FMode = Mode;
    Arrange();
}

void TRadItemFormBase::BindControls() {
    TDM_CatRad* M = DM_CatRad();
    // Without the module the controls stay unbound and keep their initial look.
    if (!M) return;
    BindFormToRecords(this, {M->R_CatRadItem, M->R_CatRadOptions, M->R_SeriesCatRadItem});
    RefreshState();
}

void TRadItemFormBase::RefreshState() {
    if (SB_ProducerInfo && ED_Producer) SB_ProducerInfo->SetEnabled(!IsBlank(ED_Producer->Text()));
    if (CHB_Removed) CHB_Removed->SetColor(CHB_Removed->Checked() ? clRed : clBtnFace);
    if (CHB_NeedOrder) CHB_NeedOrder->SetColor(CHB_NeedOrder->Checked() ? clFuchsia : clBtnFace);
}

// Null when there is no module or the record is not linked to a TCatItem; the callers hand that
// null on to the pane as it is.
TDocItemsCollection* TRadItemFormBase::ItemDocs() const {
    TDM_CatRad* M = DM_CatRad();
    auto* Item = M ? dynamic_cast<TCatItem*>(M->R_CatRadItem->LinkObject()) : nullptr;
    return Item ? Item->GetDocItems() : nullptr;
}

// An index outside the pages is clamped: 5 gives 2 on the radiator form and 1 on the series form.
// Arrange comes last because it places the documents pane, which has to be on its page by then.
void TRadItemFormBase::ShowPage(Integer Index) {
    FPage = std::clamp<Integer>(Index, 0, PageCount() - 1);
    for (Integer I = 0; I < PageCount(); ++I)
        if (TPanel* P = this->Page(I)) P->SetVisible(I == FPage);
    if (FPage == DocPage()) {
        PDFModeChanged(1);
        ShowDocPane(this, FDocItems, this->Page(DocPage()), ItemDocs());
    } else {
        PDFModeChanged(0);
    }
    Arrange();
}

void TRadItemFormBase::QVTabSetChange(TObject*, Integer NewTab, bool& AllowChange) {
    AllowChange = true;
    ShowPage(NewTab);
    // FPage is stored rather than NewTab, since ShowPage has just clamped it; both calls below
    // therefore have to follow ShowPage.
    StoreFormPage(Section(), FPage);
    PageChosen(FPage);
}

void TRadItemFormBase::FormResize(TObject*) { Arrange(); }

void TRadItemFormBase::Arrange() {
    if (!Notebook || !QVTabSet) return;
    // The notebook fills the form to its right edge and down to the tab set. On a very low form
    // the tab set can rise above the notebook's top, and the limit of 0 then prevents a negative
    // height.
    Notebook->SetBounds(Notebook->Left(), Notebook->Top(), ClientWidth() - Notebook->Left(),
                        std::max(0, QVTabSet->Top() - Notebook->Top()));
    if (FDocItems) {
        FDocItems->SetVisible(FPage == DocPage());
        if (FPage == DocPage()) PlaceDocPane(FDocItems, Notebook);
    }
}

void TRadItemFormBase::SB_ProducerInfoClick(TObject*) { ShowProducerInfoOf(this, ED_Producer ? ED_Producer->Text() : String()); }

// Enter in the symbol field presses the owning dialog's OK button. If the owner is not a TF_CatEx
// or the button is disabled, the key passes through untouched. Otherwise the text is selected, so
// that typing replaces it, and Key is zeroed to mark the key as handled.
void TRadItemFormBase::ED_SymbolKeyDown(TObject*, Word& Key, TShiftState) {
    if (Key != VK_RETURN) return;
    auto* Dialog = dynamic_cast<TF_CatEx*>(Owner());
    if (!Dialog || !Dialog->SB_Ok || !Dialog->SB_Ok->Enabled()) return;
    Dialog->SB_Ok->Click();
    if (ED_Symbol) ED_Symbol->SelectAll();
    Key = 0;
}

// ---------------------------------------------------------------------------------------------------------
// TF_CatRadItem

BEGIN_CLASS(TF_CatRadItem, TRadItemFormBase)
    PUBLISHED_FIELD("P_Page0", &TF_CatRadItem::P_Page0)
    PUBLISHED_FIELD("P_Page1", &TF_CatRadItem::P_Page1)
    PUBLISHED_FIELD("P_Page2", &TF_CatRadItem::P_Page2)
    PUBLISHED_FIELD("GB_Hydraulic", &TF_CatRadItem::GB_Hydraulic)
    PUBLISHED_FIELD("GB_Thermal", &TF_CatRadItem::GB_Thermal)
    PUBLISHED_FIELD("GB_Construction", &TF_CatRadItem::GB_Construction)
    PUBLISHED_FIELD("GB_Connections", &TF_CatRadItem::GB_Connections)
    PUBLISHED_FIELD("P_KvDn", &TF_CatRadItem::P_KvDn)
    PUBLISHED_FIELD("P_Conn", &TF_CatRadItem::P_Conn)
    PUBLISHED_FIELD("P_Sizes", &TF_CatRadItem::P_Sizes)
    PUBLISHED_FIELD("ED_Tz", &TF_CatRadItem::ED_Tz)
    PUBLISHED_FIELD("ED_Tp", &TF_CatRadItem::ED_Tp)
    PUBLISHED_FIELD("ED_Ti", &TF_CatRadItem::ED_Ti)
    PUBLISHED_FIELD("ED_CatSymbolTemplate", &TF_CatRadItem::ED_CatSymbolTemplate)
    PUBLISHED_FIELD("ED_Description", &TF_CatRadItem::ED_Description)
END_CLASS

TPanel* TF_CatRadItem::Page(Integer Index) const {
    switch (Index) {
        case 0: return P_Page0;
        case 1: return P_Page1;
        case 2: return P_Page2;
    }
    // ShowPage tests for this null before it switches a panel's visibility.
    return nullptr;
}

void TF_CatRadItem::Created() {
    TDM_CatRad* M = DM_CatRad();
    if (!M) return;
    // If the module is missing these pointers stay null, which is why ItemChanged tests each
    // table.
    Tab_KvDn = MakeFormTable(this, P_KvDn, M->TD_RadKvDnItems, "Tab_KvDn");
    Tab_Conn = MakeFormTable(this, P_Conn, M->TD_RadConnItems, "Tab_Conn");
    Tab_Sizes = MakeFormTable(this, P_Sizes, M->TD_RadNItems, "Tab_Sizes");
    // The design conditions go into their fields while they are typed, so the outputs follow.
    for (TQVDBEdit* E : {ED_Tz, ED_Tp, ED_Ti})
        if (E) E->OnChange = [E](TObject*) { E->SetFieldData(); };
    if (ED_CatSymbolTemplate)
        ED_CatSymbolTemplate->OnChange = [this](TObject*) {
            // The record must get the new template before the repaint, or the size rows would be
            // redrawn with the old one still in the field.
            ED_CatSymbolTemplate->SetFieldData();
            if (TDM_CatRad* Mod = DM_CatRad()) Mod->TD_RadNItems->RepaintViews();
        };
}

void TF_CatRadItem::PageChosen(Integer Page) {
    const Integer Series = StoredFormPage(RadSeriesFormSection);
    // The series form has only pages 0 and 1, so the stored 2 is clamped to 1, its documents page,
    // when that form is created. Leaving the documents here resets a stored 1 or 2 to 0; moving
    // between pages 0 and 1 leaves a stored 0 alone.
    if (Page == 2 && Series == 0) StoreFormPage(RadSeriesFormSection, 2);
    else if (Page < 2 && Series >= 1) StoreFormPage(RadSeriesFormSection, 0);
}

// Runs from the selection handler. The tables stay the same objects from item to item, so they are
// invalidated to draw the new item's rows.
void TF_CatRadItem::ItemChanged() {
    const bool Edit = FMode == cdmEditItems;
    for (TTab* T : {Tab_KvDn, Tab_Conn, Tab_Sizes})
        if (T) {
            T->SetReadOnly(!Edit);
            T->Invalidate();
        }
}

void TF_CatRadItem::Arrange() {
    const bool Edit = FMode == cdmEditItems;
    // These two groups are visible only in edit mode.
    if (GB_Thermal) GB_Thermal->SetVisible(Edit);
    if (GB_Construction) GB_Construction->SetVisible(Edit);
    TRadItemFormBase::Arrange();
    // Keeps a margin of 6 on the right and a width of at least 40: with a client width of 300, a
    // left of 100 gives 194, while a left of 280 would give 14 and is raised to 40.
    if (ED_Description) ED_Description->SetWidth(std::max(40, ClientWidth() - ED_Description->Left() - 6));
    // The type box reaches the page's right edge (the flags sit on the line below it).
    if (auto* Typ = dynamic_cast<TControl*>(FindComponent(QStringLiteral("CB_Typ"))); Typ && P_Page0)
        Typ->SetWidth(std::max(40, P_Page0->ClientWidth() - Typ->Left() - 4));
}

// ---------------------------------------------------------------------------------------------------------
// TF_CatRadSeriesItem

BEGIN_CLASS(TF_CatRadSeriesItem, TRadItemFormBase)
    PUBLISHED_FIELD("P_Page0", &TF_CatRadSeriesItem::P_Page0)
    PUBLISHED_FIELD("P_Page1", &TF_CatRadSeriesItem::P_Page1)
    PUBLISHED_FIELD("P_Members", &TF_CatRadSeriesItem::P_Members)
END_CLASS

TPanel* TF_CatRadSeriesItem::Page(Integer Index) const { return Index == 0 ? P_Page0 : Index == 1 ? P_Page1 : nullptr; }

void TF_CatRadSeriesItem::Created() {
    if (TDM_CatRad* M = DM_CatRad()) Tab_Members = MakeFormTable(this, P_Members, M->TD_Series, "Tab_Members");
}

void TF_CatRadSeriesItem::PageChosen(Integer Page) {
    const Integer Radiator = StoredFormPage(RadFormSection);
    // Opening the documents here sends the radiator form to its page 2. Going back resets it to 0
    // only if it stood on 2, so a stored page 1 survives.
    if (Page == 1 && Radiator != 2) StoreFormPage(RadFormSection, 2);
    else if (Page == 0 && Radiator == 2) StoreFormPage(RadFormSection, 0);
}

void TF_CatRadSeriesItem::Arrange() {
    // Set here because SetDisplayMode ends in Arrange, so the members table follows a mode change
    // at once.
    if (Tab_Members) Tab_Members->SetReadOnly(FMode != cdmEditItems);
    TRadItemFormBase::Arrange();
}

// ---------------------------------------------------------------------------------------------------------
// TF_NewRadCatItem

BEGIN_CLASS(TF_NewRadCatItem, TForm)
    PUBLISHED_FIELD("LB_Kinds", &TF_NewRadCatItem::LB_Kinds)
    PUBLISHED_FIELD("Btn_Ok", &TF_NewRadCatItem::Btn_Ok)
    PUBLISHED_FIELD("Btn_Cancel", &TF_NewRadCatItem::Btn_Cancel)
    PUBLISHED_METHOD("FormCreate", &TF_NewRadCatItem::FormCreate)
    PUBLISHED_METHOD("FormDestroy", &TF_NewRadCatItem::FormDestroy)
    PUBLISHED_METHOD("LB_KindsDblClick", &TF_NewRadCatItem::LB_KindsDblClick)
END_CLASS

Integer TF_NewRadCatItem::Kind() const { return LB_Kinds ? LB_Kinds->ItemIndex() : -1; }

// Clamping guarantees a valid row: a stored -1, which Kind gives when nothing is selected, becomes
// 0, and 7 becomes 1.
void TF_NewRadCatItem::SetKind(Integer Kind) {
    if (LB_Kinds) LB_Kinds->SetItemIndex(std::clamp<Integer>(Kind, 0, 1));
}

void TF_NewRadCatItem::FormCreate(TObject*) {
    // The section is the form's own name, as in FormDestroy; renaming the form would lose the
    // remembered choice.
    SetKind(ReadSettingInt(Name(), QStringLiteral("Index"), 1, 0));
    LoadFormPlacementAs(this, Name(), false, 1);
}

void TF_NewRadCatItem::FormDestroy(TObject*) {
    // Written however the dialog was closed, so a choice that was then cancelled is remembered
    // too.
    WriteSettingInt(Kind(), Name(), QStringLiteral("Index"), 1);
    SaveFormPositionAs(this, Name(), 1);
}

// A double click accepts the kind at once, ending the modal dialog as OK does.
void TF_NewRadCatItem::LB_KindsDblClick(TObject*) { SetModalResult(mrOk); }
