/*
 * Runs a three-page form for one construction, whose current item is asked from the data module
 * each time it is needed. ShowPage is the one place that changes the page: it checks that the page
 * may open, shows its panel, brings the tab set into line, creates the embedded pane on the first
 * visit and ends with Arrange. Tab clicks and the page remembered in the settings both go through
 * it. A change of item refreshes the flags and passes the new item to the panes that exist.
 */
#include "UFRadItemForm.h"

#include "DMCatUFRad.h"
#include "UFRadCalcForm.h"

#include "catalog/CatItems.h"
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
#include "platform/core/Reflection.h"
#include "tables/DBTab.h"
#include "tables/TabView.h"

BEGIN_CLASS(TF_CatUFRadItem, TCustomCatItemForm0)
    PUBLISHED_FIELD("Notebook", &TF_CatUFRadItem::Notebook)
    PUBLISHED_FIELD("P_Page0", &TF_CatUFRadItem::P_Page0)
    PUBLISHED_FIELD("P_Page1", &TF_CatUFRadItem::P_Page1)
    PUBLISHED_FIELD("P_Page2", &TF_CatUFRadItem::P_Page2)
    PUBLISHED_FIELD("P_LayersTop", &TF_CatUFRadItem::P_LayersTop)
    PUBLISHED_FIELD("P_LayersBottom", &TF_CatUFRadItem::P_LayersBottom)
    PUBLISHED_FIELD("GB_EN", &TF_CatUFRadItem::GB_EN)
    PUBLISHED_FIELD("QVTabSet", &TF_CatUFRadItem::QVTabSet)
    PUBLISHED_FIELD("ED_Producer", &TF_CatUFRadItem::ED_Producer)
    PUBLISHED_FIELD("SB_ProducerInfo", &TF_CatUFRadItem::SB_ProducerInfo)
    PUBLISHED_FIELD("CHB_NeedOrder", &TF_CatUFRadItem::CHB_NeedOrder)
    PUBLISHED_FIELD("CHB_Removed", &TF_CatUFRadItem::CHB_Removed)
    PUBLISHED_METHOD("FormCreate", &TF_CatUFRadItem::FormCreate)
    PUBLISHED_METHOD("FormDestroy", &TF_CatUFRadItem::FormDestroy)
    PUBLISHED_METHOD("FormResize", &TF_CatUFRadItem::FormResize)
    PUBLISHED_METHOD("QVTabSetChange", &TF_CatUFRadItem::QVTabSetChange)
    PUBLISHED_METHOD("SB_ProducerInfoClick", &TF_CatUFRadItem::SB_ProducerInfoClick)
END_CLASS

namespace {
const String TabIndexValue = QStringLiteral("TabIndex");
// The calculation dialog's own margin round its groups.
constexpr Integer CalcMargin = 6;
}  // namespace

void TF_CatUFRadItem::FormCreate(TObject*) {
    TDM_CatUFRad* M = DM_CatUFRad();
    // Without the data module the lookup answers null for every name, and the two layer tables are
    // not made.
    BindFormControls(this, [M](const String& Name) { return M ? M->FindAnyField(Name) : nullptr; });
    if (M) {
        Tab_LayersTop = MakeFormTable(this, P_LayersTop, M->TD_MatLayersTop, "Tab_LayersTop");
        Tab_LayersBottom = MakeFormTable(this, P_LayersBottom, M->TD_MatLayersBottom, "Tab_LayersBottom");
    }
    // The documents pane is updated only while its page shows, because ShowPage hands it the
    // current documents on opening. The calculation pane is relinked on any page, so that it does
    // not keep the previous item.
    OnItemSelChange = [this](TObject*, TCatItem*, bool) {
        RefreshState();
        if (FDocItems && FPage == 2) FDocItems->SetDocItems(ShownItem() ? ShownItem()->GetDocItems() : nullptr);
        if (FCalc) FCalc->SetItem(ShownItem());
    };
    for (TQVDBCheckBox* B : {CHB_NeedOrder, CHB_Removed})
        if (B) B->OnClick = [this](TObject*) { RefreshState(); };
    if (ED_Producer) ED_Producer->OnChange = [this](TObject*) { RefreshState(); };
    // A stored index outside 0 to 2 falls back to page 0.
    const Integer Tab = ReadSettingInt(Name(), TabIndexValue, 1, 0);
    FPage = Tab >= 0 && Tab <= 2 ? Tab : 0;
    // The calculation page needs a complete item: it opens on the first page otherwise.
    if (!ShowPage(FPage)) ShowPage(0);
    RefreshState();
}

// FPage changes only after ShowPage has accepted a page, so a refused page is never the one
// remembered.
void TF_CatUFRadItem::FormDestroy(TObject*) { WriteSettingInt(FPage, Name(), TabIndexValue, 1); }

// Clears the pointer of a pane that is being removed. ShowPage then creates the pane anew instead
// of using a dead one, and Arrange passes over it.
void TF_CatUFRadItem::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FDocItems) FDocItems = nullptr;
    if (AComponent == FCalc) FCalc = nullptr;
    if (AComponent == FCalcBox) FCalcBox = nullptr;
}

TCatUFRadItem* TF_CatUFRadItem::ShownItem() const {
    TDM_CatUFRad* M = DM_CatUFRad();
    return M ? M->Item() : nullptr;
}

void TF_CatUFRadItem::RefreshState() {
    if (SB_ProducerInfo && ED_Producer) SB_ProducerInfo->SetEnabled(!IsBlank(ED_Producer->Text()));
    if (CHB_Removed) CHB_Removed->SetColor(CHB_Removed->Checked() ? clRed : clBtnFace);
    if (CHB_NeedOrder) CHB_NeedOrder->SetColor(CHB_NeedOrder->Checked() ? clFuchsia : clBtnFace);
    TCatUFRadItem* I = ShownItem();
    // EN is false when there is no item, which keeps the next test from reading through a null
    // pointer.
    const bool EN = I && I->CalcMethod == ufMethodEN1264;
    // The heat-distributing element belongs to type B of the European method.
    if (GB_EN) GB_EN->SetVisible(EN && I->ENRadiatorType == ufTypeB);
}

// The refusal comes before any state changes, so the old page, its panel and FPage stay as they
// were. A missing item is refused for page 1 like an incomplete one, while pages 0 and 2 open
// without an item.
bool TF_CatUFRadItem::ShowPage(Integer Page) {
    TCatUFRadItem* I = ShownItem();
    if (Page == 1 && (!I || !I->IsComplete())) {
        ShowError(10492);
        return false;
    }
    FPage = Page;
    P_Page0->SetVisible(Page == 0);
    P_Page1->SetVisible(Page == 1);
    P_Page2->SetVisible(Page == 2);
    if (QVTabSet && QVTabSet->TabIndex() != Page) {
        // The tab set asks this form again: the page is settled already.
        FSettingTab = true;
        QVTabSet->SetTabIndex(Page);
        FSettingTab = false;
    }
    if (Page == 1) {
        // The pane is built once and kept; later visits just link the current item and prepare it
        // again.
        if (!FCalc) {
            // The dialog keeps its own arrangement, which is wider and taller than the page: the page
            // scrolls it.
            FCalcBox = Create<TScrollBox>(this);
            FCalcBox->SetName(QStringLiteral("SB_Calc"));
            FCalcBox->SetBorderStyle(bsNone);
            FCalcBox->SetParent(P_Page1);
            FCalcBox->SetAlign(alClient);
            FCalc = Create<TF_UFRadCalc>(this);
            FCalc->SetBorderStyle(bsNone);
            FCalc->SetParent(FCalcBox);
            // At the page's top left, not centred as the dialog on its own is.
            FCalc->SetPosition(poDesigned);
            FCalc->SetBounds(0, 0, FCalc->Width(), FCalc->Height());
            if (FCalc->Btn_Close) FCalc->Btn_Close->SetVisible(false);
            FCalc->Show();
        }
        // The item must be linked before Prepare, which works on the linked item.
        FCalc->SetItem(I);
        FCalc->Prepare();
    }
    if (Page == 2) {
        PDFModeChanged(1);
        if (!FDocItems) {
            FDocItems = Create<TF_DocItems>(this);
            FDocItems->SetBorderStyle(bsNone);
            FDocItems->SetParent(P_Page2);
            FDocItems->Show();
        }
        FDocItems->SetDocItems(I ? I->GetDocItems() : nullptr);
    } else {
        PDFModeChanged(0);
    }
    // Comes last because Arrange sizes the pane of the page in FPage, which by now is set and has
    // its pane created.
    Arrange();
    return true;
}

// While ShowPage itself moves the tab, the flag lets the change through without calling ShowPage
// again. For any other change the result of ShowPage decides, so a refused page also keeps its tab
// from being selected.
void TF_CatUFRadItem::QVTabSetChange(TObject*, Integer NewTab, bool& AllowChange) {
    AllowChange = FSettingTab || ShowPage(std::clamp<Integer>(NewTab, 0, 2));
}

void TF_CatUFRadItem::FormResize(TObject*) { Arrange(); }

void TF_CatUFRadItem::Arrange() {
    if (!Notebook || !QVTabSet) return;
    // The top edge of the tab set is the height left for the pages; the limit of 0 keeps a very
    // small window from giving a negative height.
    Notebook->SetBounds(0, 0, ClientWidth(), std::max(0, QVTabSet->Top()));
    if (FCalc && FPage == 1) {
        // As large as what it shows, where the scroll box has put it.
        Integer W = 0, H = 0;
        // Finds the furthest right and bottom edges of the visible controls; hidden ones, such as
        // the close button, add nothing. A control at left 10 and 200 wide gives W = 210, and with
        // the margin the pane becomes 216 wide.
        for (int I = 0; I < FCalc->ControlCount(); ++I)
            if (TControl* C = FCalc->Controls(I); C->Visible()) {
                W = std::max(W, C->Left() + C->Width());
                H = std::max(H, C->Top() + C->Height());
            }
        FCalc->SetBounds(FCalc->Left(), FCalc->Top(), W + CalcMargin, H + CalcMargin);
    }
    // Subtracting 6 leaves a gap on the far sides too: in a notebook 600 wide the pane runs from 4
    // to 598.
    if (FDocItems && FPage == 2)
        FDocItems->SetBounds(4, 2, std::max(0, Notebook->Width() - 6), std::max(0, Notebook->Height() - 6));
}

void TF_CatUFRadItem::SB_ProducerInfoClick(TObject*) {
    const String Producer = ED_Producer ? TrimStr(ED_Producer->Text()) : String();
    const auto& Show = CatItemHooks().ShowProducerInfo;
    // The message with the producer's name appears when no hook is set as well as when the hook
    // answers false; the empty hook is tested first because calling it would throw.
    if (!Show || !Show(this, Producer)) ShowErrorFmt(20130, {Producer});
}
