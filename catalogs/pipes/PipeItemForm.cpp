/*
 * Drives the pipe item window: binds its controls to the module's records, shows one page at a
 * time and remembers the page between uses. The item comes from the module each time it is needed,
 * so the form keeps no pointer to it. Tab changes, mode changes and creation all go through
 * ShowPage, which sets FPage, then lets Arrange lay the controls out. RefreshState handles only
 * colours and button state, after the item or a flag changes.
 */
#include "PipeItemForm.h"

#include "CatPipes.h"
#include "DMCatPipes.h"

#include "catalog/CatItems.h"
#include "catalog/CatListBox.h"
#include "catalogs/common/CatItemFormParts.h"
#include "catalogs/common/CatModuleSetup.h"
#include "catalogs/documents/DocItemsPane.h"
#include "components/DBControls.h"
#include "components/Records.h"
#include "components/TabSets.h"
#include "objects/tools/Messages.h"
#include "objects/tools/Settings.h"
#include "objects/tools/Tools.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "tables/TabView.h"


BEGIN_CLASS(TF_CatPipeItem, TCustomCatItemForm0)
    PUBLISHED_FIELD("Notebook", &TF_CatPipeItem::Notebook)
    PUBLISHED_FIELD("QVTabSet", &TF_CatPipeItem::QVTabSet)
    PUBLISHED_FIELD("ED_Symbol", &TF_CatPipeItem::ED_Symbol)
    PUBLISHED_FIELD("ED_Producer", &TF_CatPipeItem::ED_Producer)
    PUBLISHED_FIELD("ED_Description", &TF_CatPipeItem::ED_Description)
    PUBLISHED_FIELD("SB_ProducerInfo", &TF_CatPipeItem::SB_ProducerInfo)
    PUBLISHED_FIELD("CHB_NeedOreder", &TF_CatPipeItem::CHB_NeedOrder)
    PUBLISHED_FIELD("CHB_Removed", &TF_CatPipeItem::CHB_Removed)
    PUBLISHED_FIELD("CHB_Water", &TF_CatPipeItem::CHB_Water)
    PUBLISHED_FIELD("P_Page0", &TF_CatPipeItem::P_Page0)
    PUBLISHED_FIELD("P_Page1", &TF_CatPipeItem::P_Page1)
    PUBLISHED_FIELD("P_Page2", &TF_CatPipeItem::P_Page2)
    PUBLISHED_FIELD("P_Page3", &TF_CatPipeItem::P_Page3)
    PUBLISHED_FIELD("P_Page4", &TF_CatPipeItem::P_Page4)
    PUBLISHED_FIELD("P_Page5", &TF_CatPipeItem::P_Page5)
    PUBLISHED_FIELD("P_DnItems", &TF_CatPipeItem::P_DnItems)
    PUBLISHED_FIELD("GB_Physical", &TF_CatPipeItem::GB_Physical)
    PUBLISHED_FIELD("GB_Strength", &TF_CatPipeItem::GB_Strength)
    PUBLISHED_FIELD("GB_Usage", &TF_CatPipeItem::GB_Usage)
    PUBLISHED_FIELD("BTN_ConnSets", &TF_CatPipeItem::BTN_ConnSets)
    PUBLISHED_FIELD("BTN_Fitt2", &TF_CatPipeItem::BTN_Fitt2)
    PUBLISHED_FIELD("BTN_Dzt", &TF_CatPipeItem::BTN_Dzt)
    PUBLISHED_FIELD("BTN_Fitt", &TF_CatPipeItem::BTN_Fitt)
    PUBLISHED_FIELD("BTN_Conn", &TF_CatPipeItem::BTN_Conn)
    PUBLISHED_FIELD("BTN_Sets", &TF_CatPipeItem::BTN_Sets)
    PUBLISHED_FIELD("BTN_Calc", &TF_CatPipeItem::BTN_Calc)
    PUBLISHED_FIELD("BTN_Transfer", &TF_CatPipeItem::BTN_Transfer)
    PUBLISHED_FIELD("BTN_CopyOptions", &TF_CatPipeItem::BTN_CopyOptions)
    PUBLISHED_METHOD("FormCreate", &TF_CatPipeItem::FormCreate)
    PUBLISHED_METHOD("FormDestroy", &TF_CatPipeItem::FormDestroy)
    PUBLISHED_METHOD("FormResize", &TF_CatPipeItem::FormResize)
    PUBLISHED_METHOD("QVTabSetChange", &TF_CatPipeItem::QVTabSetChange)
    PUBLISHED_METHOD("SB_ProducerInfoClick", &TF_CatPipeItem::SB_ProducerInfoClick)
    PUBLISHED_METHOD("BTN_DztClick", &TF_CatPipeItem::BTN_DztClick)
END_CLASS

void TF_CatPipeItem::FormCreate(TObject*) {
    // Without the module the form still opens, but with unbound controls and no DN table, so
    // Tab_DnItems can stay null and later code has to test it.
    TDM_CatPipes* M = DM_CatPipes();
    if (M) {
        BindFormToRecords(this, {M->R_CatItem});
        Tab_DnItems = MakeFormTable(this, P_DnItems, M->TD_DnItems, "Tab_DnItems");
        Tab_DnItems->SetReadOnly(true);
    }
    // Only the basic and the documents page are offered.
    for (Integer I = 1; I <= 4; ++I)
        if (TTabObject* T = QVTabSet->Tabs()->TabObject(I)) T->SetVisible(false);
    if (BTN_ConnSets) BTN_ConnSets->SetVisible(false);
    if (BTN_Fitt2) BTN_Fitt2->SetVisible(false);
    // Water is always among the uses.
    if (CHB_Water) {
        CHB_Water->SetCheckedValue(true);
        // The box is not disabled; a click that clears it is undone at once, so it reads as
        // checked whatever the user does.
        CHB_Water->OnClick = [this](TObject*) {
            if (!CHB_Water->Checked()) CHB_Water->SetCheckedValue(true);
        };
    }
    // The document pane follows the item only while its page is showing or while it has no parent.
    // Otherwise it is left alone, because ShowPage hands it the current documents when the page is
    // next opened.
    OnItemSelChange = [this](TObject*, TCatItem*, bool) {
        RefreshState();
        if (FDocItems && (FPage == PipeDocPage || !FDocItems->Parent())) FDocItems->SetDocItems(ItemDocs());
    };
    for (TQVDBCheckBox* B : {CHB_NeedOrder, CHB_Removed})
        if (B) B->OnClick = [this](TObject*) { RefreshState(); };
    if (ED_Producer) ED_Producer->OnChange = [this](TObject*) { RefreshState(); };
    Integer Stored = StoredFormPage(PipeFormSection);
    // A hidden page is not restored.
    if (Stored != 0 && Stored != PipeDocPage) Stored = 0;
    // For example, a stored 3 has become 0 here, while 5 stays. FPage, the tab strip and the
    // visible panel must be set to the same index.
    FPage = Stored;
    QVTabSet->SetTabIndex(FPage);
    ShowPage(FPage);
    RefreshState();
}

void TF_CatPipeItem::FormDestroy(TObject*) {
    StoreFormPage(PipeFormSection, FPage);
}

void TF_CatPipeItem::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // The pane may be destroyed before the form. Clearing the pointer keeps Arrange and the
    // item-change handler from using a dead object.
    if (Operation == opRemove && AComponent == FDocItems) FDocItems = nullptr;
}

void TF_CatPipeItem::SetDisplayMode(TCatDisplayMode Mode) {
    FMode = Mode;
    // With the tab strip hidden the user could not get back from another page, so the form returns
    // to page 0 first.
    if (QVTabSet && !QVTabSet->Visible() && FPage != 0) {
        QVTabSet->SetTabIndex(0);
        ShowPage(0);
    }
    Arrange();
}

TPanel* TF_CatPipeItem::Page(Integer Index) const {
    switch (Index) {
        case 0: return P_Page0;
        case 1: return P_Page1;
        case 2: return P_Page2;
        case 3: return P_Page3;
        case 4: return P_Page4;
        case 5: return P_Page5;
    }
    return nullptr;
}

// Null when there is no module or the module shows no pipe; callers must test it.
TCatPipeItem* TF_CatPipeItem::Pipe() const {
    TDM_CatPipes* M = DM_CatPipes();
    return M ? M->ShownPipe() : nullptr;
}

// Goes through the record's linked object rather than Pipe(), so an item that is not a pipe still
// yields its documents. Null when nothing is linked.
TDocItemsCollection* TF_CatPipeItem::ItemDocs() const {
    TDM_CatPipes* M = DM_CatPipes();
    auto* Item = M ? dynamic_cast<TCatItem*>(M->R_CatItem->LinkObject()) : nullptr;
    return Item ? Item->GetDocItems() : nullptr;
}

void TF_CatPipeItem::RefreshState() {
    if (SB_ProducerInfo && ED_Producer) SB_ProducerInfo->SetEnabled(!IsBlank(ED_Producer->Text()));
    if (CHB_Removed) CHB_Removed->SetColor(CHB_Removed->Checked() ? TColor(CatRowRemovedColor) : clBtnFace);
    if (CHB_NeedOrder) CHB_NeedOrder->SetColor(CHB_NeedOrder->Checked() ? TColor(CatRowNeedOrderColor) : clBtnFace);
}

void TF_CatPipeItem::ShowPage(Integer Index) {
    // An index out of range is pulled to the nearest page: 9 becomes 5 and -1 becomes 0. FPage is
    // set before the loop and Arrange, which both read it.
    FPage = std::clamp<Integer>(Index, 0, PipeFormPages - 1);
    for (Integer I = 0; I < PipeFormPages; ++I)
        if (TPanel* P = Page(I)) P->SetVisible(I == FPage);
    if (FPage == PipeDocPage) {
        PDFModeChanged(1);
        // FDocItems is handed over along with the host panel and the documents; after this,
        // Arrange positions the pane.
        ShowDocPane(this, FDocItems, P_Page5, ItemDocs());
    } else {
        PDFModeChanged(0);
    }
    Arrange();
}

void TF_CatPipeItem::QVTabSetChange(TObject*, Integer NewTab, bool& AllowChange) {
    // The change is always allowed. Pack runs before the new page is shown, and since it can
    // remove rows the DN table is told that its data changed. Going to page 0 packs nothing.
    AllowChange = true;
    // Leaving the basic page packs the pipe (its empty rows go).
    if (NewTab != 0)
        if (TCatPipeItem* P = Pipe()) {
            P->Pack();
            if (TDM_CatPipes* M = DM_CatPipes()) M->TD_DnItems->DataChanged();
        }
    ShowPage(NewTab);
    StoreFormPage(PipeFormSection, FPage);
}

void TF_CatPipeItem::FormResize(TObject*) { Arrange(); }

// Fits the controls to the window and can be called at any time, since missing controls are
// skipped. The read-only state is set again on each pass, so the DN table cannot stay editable
// after a layout.
void TF_CatPipeItem::Arrange() {
    if (Tab_DnItems) Tab_DnItems->SetReadOnly(true);
    if (!Notebook || !QVTabSet) return;
    // The notebook runs to the right edge and down to the tab strip: with a client width of 600
    // and a left of 8 it is 592 wide. The lower limits here and below keep a very small window
    // from giving negative sizes.
    Notebook->SetBounds(Notebook->Left(), Notebook->Top(), ClientWidth() - Notebook->Left(),
                        std::max(0, QVTabSet->Top() - Notebook->Top()));
    if (ED_Description) ED_Description->SetWidth(std::max(40, ClientWidth() - ED_Description->Left() - 6));
    if (FDocItems) {
        FDocItems->SetVisible(FPage == PipeDocPage);
        if (FPage == PipeDocPage) PlaceDocPane(FDocItems, Notebook);
    }
    if (P_DnItems && P_Page0)
        P_DnItems->SetBounds(P_DnItems->Left(), P_DnItems->Top(), std::max(40, P_Page0->ClientWidth() - P_DnItems->Left() - 4),
                             std::max(40, P_Page0->ClientHeight() - P_DnItems->Top() - 4));
}

void TF_CatPipeItem::HideLimitGroups() {
    if (GB_Strength) GB_Strength->SetVisible(false);
    if (GB_Usage) GB_Usage->SetVisible(false);
    // With the button at top 60 and height 25, the table starts at 89. Arrange must follow,
    // because the table's height depends on its new top.
    if (P_DnItems && BTN_Fitt2) P_DnItems->SetTop(BTN_Fitt2->Top() + BTN_Fitt2->Height() + 4);
    Arrange();
}

void TF_CatPipeItem::SB_ProducerInfoClick(TObject*) { ShowProducerInfoOf(this, ED_Producer ? ED_Producer->Text() : String()); }

void TF_CatPipeItem::BTN_DztClick(TObject*) {
    // The pipe's own catalogue must be open for editing: a view leaves its accessories alone.
    TDM_CatPipes* M = DM_CatPipes();
    TCatPipeItem* P = Pipe();
    // FMode starts as cdmViewItems, so the button does nothing until SetDisplayMode has passed
    // cdmEditItems.
    if (!M || !P || FMode != cdmEditItems) return;
    M->EditDztCat(P);
}
