/*
 * Keeps a two-page item form in step with the record it shows. BindRecord links the controls to
 * the record; later item changes arrive through OnItemSelChange, which refreshes colours and
 * button state and hands the item's documents to the pane. Tab clicks and start-up both go through
 * ShowPage, which creates the documents pane when first needed and ends in Arrange. The page
 * number is kept in FPage, read from the settings in FormCreate and written back in FormDestroy.
 */
#include "MatItemForms.h"

#include "catalog/CatItems.h"
#include "catalogs/common/CatModuleSetup.h"
#include "catalogs/documents/DocItemsPane.h"
#include "components/DBControls.h"
#include "components/LookUpControls.h"
#include "components/Records.h"
#include "components/TabSets.h"
#include "components/TextFields.h"
#include "objects/tools/Messages.h"
#include "objects/tools/Settings.h"
#include "objects/tools/Tools.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/Reflection.h"

BEGIN_CLASS(TCatMatItemFormBase, TCustomCatItemForm0)
    PUBLISHED_FIELD("Notebook", &TCatMatItemFormBase::Notebook)
    PUBLISHED_FIELD("P_Page0", &TCatMatItemFormBase::P_Page0)
    PUBLISHED_FIELD("P_Page1", &TCatMatItemFormBase::P_Page1)
    PUBLISHED_FIELD("QVTabSet", &TCatMatItemFormBase::QVTabSet)
    PUBLISHED_FIELD("ED_Symbol", &TCatMatItemFormBase::ED_Symbol)
    PUBLISHED_FIELD("ED_Producer", &TCatMatItemFormBase::ED_Producer)
    PUBLISHED_FIELD("SB_ProducerInfo", &TCatMatItemFormBase::SB_ProducerInfo)
    PUBLISHED_FIELD("CHB_NeedOrder", &TCatMatItemFormBase::CHB_NeedOrder)
    PUBLISHED_FIELD("CHB_Removed", &TCatMatItemFormBase::CHB_Removed)
    PUBLISHED_FIELD("CHB_Visible", &TCatMatItemFormBase::CHB_Visible)
    PUBLISHED_FIELD("CHB_Predefinied", &TCatMatItemFormBase::CHB_Predefinied)
    PUBLISHED_METHOD("FormCreate", &TCatMatItemFormBase::FormCreate)
    PUBLISHED_METHOD("FormDestroy", &TCatMatItemFormBase::FormDestroy)
    PUBLISHED_METHOD("FormResize", &TCatMatItemFormBase::FormResize)
    PUBLISHED_METHOD("QVTabSetChange", &TCatMatItemFormBase::QVTabSetChange)
    PUBLISHED_METHOD("SB_ProducerInfoClick", &TCatMatItemFormBase::SB_ProducerInfoClick)
END_CLASS

IMPLEMENT_CLASS(TF_CatMatLamItem, TCatMatItemFormBase)
IMPLEMENT_CLASS(TF_CatMatRItem, TCatMatItemFormBase)

namespace {
// FormCreate and FormDestroy must use the same key, or the page is not restored.
const String TabIndexValue = QStringLiteral("TabIndex");
}  // namespace

void TCatMatItemFormBase::FormCreate(TObject*) {
    const Integer Tab = ReadSettingInt(Name(), TabIndexValue, 1, 0);
    // A stored value other than 1 falls back to page 0, so a damaged setting cannot leave both
    // pages hidden.
    FPage = Tab == 1 ? 1 : 0;
    QVTabSet->SetTabIndex(FPage);
    // A pane embedded in a hidden page is not refilled on each item change; ShowPage hands it the
    // current documents when page 1 opens. A pane without a parent is refilled whichever page is
    // shown.
    OnItemSelChange = [this](TObject*, TCatItem*, bool) {
        RefreshState();
        if (FDocItems && (FPage == 1 || !FDocItems->Parent())) FDocItems->SetDocItems(ItemDocs());
    };
    for (TQVDBCheckBox* B : {CHB_NeedOrder, CHB_Removed, CHB_Visible, CHB_Predefinied})
        if (B) B->OnClick = [this](TObject*) { RefreshState(); };
    if (ED_Producer) ED_Producer->OnChange = [this](TObject*) { RefreshState(); };
    ShowPage(FPage);
}

void TCatMatItemFormBase::FormDestroy(TObject*) { WriteSettingInt(FPage, Name(), TabIndexValue, 1); }

void TCatMatItemFormBase::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // The pane can be destroyed before the form. Clearing the pointer keeps Arrange and ShowPage
    // from using a dead object and lets ShowPage create a new pane.
    if (Operation == opRemove && AComponent == FDocItems) FDocItems = nullptr;
}

// A null Record is allowed: every control name then resolves to a null field, and ItemDocs returns
// null.
void TCatMatItemFormBase::BindRecord(TCustomQVDBRecord* Record) {
    FRecord = Record;
    BindFormControls(this, [Record](const String& Name) { return Record ? Record->FindField(Name) : nullptr; });
    RefreshState();
}

void TCatMatItemFormBase::RefreshState() {
    if (SB_ProducerInfo && ED_Producer) SB_ProducerInfo->SetEnabled(!IsBlank(ED_Producer->Text()));
    // A withdrawn material in red, one made to order in magenta; the other two boxes keep their colour.
    if (CHB_Removed) CHB_Removed->SetColor(CHB_Removed->Checked() ? clRed : clBtnFace);
    if (CHB_NeedOrder) CHB_NeedOrder->SetColor(CHB_NeedOrder->Checked() ? clFuchsia : clBtnFace);
}

TDocItemsCollection* TCatMatItemFormBase::ItemDocs() const {
    auto* Item = FRecord ? dynamic_cast<TCatItem*>(FRecord->LinkObject()) : nullptr;
    return Item ? Item->GetDocItems() : nullptr;
}

// Callers pass 0 or 1, since each panel is visible for its own number only.
void TCatMatItemFormBase::ShowPage(Integer Page) {
    FPage = Page;
    P_Page0->SetVisible(Page == 0);
    P_Page1->SetVisible(Page == 1);
    if (Page == 1) {
        PDFModeChanged(1);
        if (!FDocItems) {
            FDocItems = Create<TF_DocItems>(this);
            FDocItems->SetBorderStyle(bsNone);
            FDocItems->SetParent(P_Page1);
            FDocItems->Show();
        }
        FDocItems->SetDocItems(ItemDocs());
    } else {
        PDFModeChanged(0);
    }
    Arrange();
}

// The change is accepted at once and the page switched within the event, so FPage follows NewTab.
void TCatMatItemFormBase::QVTabSetChange(TObject*, Integer NewTab, bool& AllowChange) {
    AllowChange = true;
    ShowPage(NewTab == 1 ? 1 : 0);
}

void TCatMatItemFormBase::FormResize(TObject*) { Arrange(); }

void TCatMatItemFormBase::Arrange() {
    if (!Notebook || !QVTabSet) return;
    // The notebook fills the area above the tabs. With a client width of 500 and the tabs at Top
    // 300 it becomes 500 by 300, and the pane on page 1 gets 494 by 294 at (4, 2).
    Notebook->SetBounds(0, 0, ClientWidth(), std::max(0, QVTabSet->Top()));
    if (FDocItems) {
        FDocItems->SetVisible(FPage == 1);
        if (FPage == 1)
            FDocItems->SetBounds(4, 2, std::max(0, Notebook->Width() - 6), std::max(0, Notebook->Height() - 6));
    }
}

void TCatMatItemFormBase::SB_ProducerInfoClick(TObject*) {
    const String Producer = ED_Producer ? TrimStr(ED_Producer->Text()) : String();
    // The hook may be unset or may return false; the user sees the same error for both, with the
    // trimmed producer name.
    const auto& Show = CatItemHooks().ShowProducerInfo;
    if (!Show || !Show(this, Producer)) ShowErrorFmt(20130, {Producer});
}
