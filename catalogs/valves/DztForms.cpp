/*
 * Runs two information forms for valve catalogue items and a small dialog that picks the kind of a
 * new item. FormCreate of the shared base binds the controls to the records of DM_CatDzt(), makes
 * the drawing windows and calls the derived Created. From then on a change of item comes in
 * through OnItemSelChange, a change of page through QVTabSetChange, and a change of mode through
 * SetDisplayMode. These paths share FPage and FMode and end in the virtual Arrange, where the
 * derived forms lay out their own pages around the base layout. The two forms also write each
 * other's stored page, so that each opens on the counterpart of the page last chosen.
 */
#include "DztForms.h"

#include "DztModule.h"

#include "catalog/CatDlg.h"
#include "catalog/CatItems.h"
#include "catalog/CatListBox.h"
#include "catalogs/common/CatItemFormParts.h"
#include "catalogs/common/CatModuleSetup.h"
#include "catalogs/documents/DocItemsPane.h"
#include "components/DBControls.h"
#include "components/LookUpControls.h"
#include "components/Records.h"
#include "components/TabSets.h"
#include "components/TextFields.h"
#include "editor/blocks/Block.h"
#include "editor/window/DrawWnd.h"
#include "objects/tools/FormPlacement.h"
#include "objects/tools/Messages.h"
#include "objects/tools/Settings.h"
#include "objects/tools/Tools.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/Reflection.h"
#include "platform/graphics/Graphics.h"
#include "tables/TabView.h"

namespace {
// A read-only table over Data filling Parent.
TTab* MakeTable(TComponent* Owner, TWinControl* Parent, TCustomTabData* Data, const char* Name) {
    TTab* T = MakeFormTable(Owner, Parent, Data, Name);
    // Tables start read-only. ItemChanged of the valve form and Arrange of the series form lift
    // this in edit mode for the tables they handle.
    T->SetReadOnly(true);
    return T;
}

// A drawing window filling Parent that only shows.
TDrawWnd* MakeDrawing(TComponent* Owner, TWinControl* Parent, const char* Name) {
    // A form without this panel gets no window; ShowBlock and ShowItemDrawings accept the null.
    if (!Parent) return nullptr;
    auto* W = new TDrawWnd(Owner);
    W->SetName(QString::fromLatin1(Name));
    W->SetParent(Parent);
    W->SetAlign(alClient);
    W->SetReadOnly(true);
    W->SetDisplayStyle(ds_ViewOnly);
    // The drawing fills the window once the window has its size.
    W->OnResize = [W](TObject*) {
        // A window without a picture or without an area is left alone, since there is nothing to
        // fit or nowhere to fit it.
        if (W->Picture() && W->ClientWidth() > 0 && W->ClientHeight() > 0) W->ZoomExtents();
    };
    return W;
}

// Puts the picture of Block into W. Null, or an object that is no TBlock, gives a null picture and
// so empties the window.
void ShowBlock(TDrawWnd* W, TObject* Block) {
    if (!W) return;
    auto* B = dynamic_cast<TBlock*>(Block);
    TVectPicture* P = B ? B->Picture : nullptr;
    // A picture already on show is left as it is, so a repeated refresh for the same item does not
    // reset the zoom.
    if (W->Picture() == P) return;
    W->SetPicture(P);
    // While the window has no size yet, fitting is left to the OnResize handler set in
    // MakeDrawing.
    if (P && W->ClientWidth() > 0 && W->ClientHeight() > 0) W->ZoomExtents();
}

// Where the rows under the group boxes of the valve form's page 0 start in its resource.
constexpr Integer LowerRowsTop = 360;

// Gives a box the Ticked colour while it is checked and the plain button face otherwise. It reads
// the present state, so it must run after the box has changed.
void Colour(TQVDBCheckBox* B, COLORREF Ticked) {
    if (B) B->SetColor(B->Checked() ? TColor(Ticked) : clBtnFace);
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The common part of both item forms

BEGIN_CLASS(TDztItemFormBase, TCustomCatItemForm0)
    PUBLISHED_FIELD("Notebook", &TDztItemFormBase::Notebook)
    PUBLISHED_FIELD("QVTabSet", &TDztItemFormBase::QVTabSet)
    PUBLISHED_FIELD("ED_Symbol", &TDztItemFormBase::ED_Symbol)
    PUBLISHED_FIELD("ED_Producer", &TDztItemFormBase::ED_Producer)
    PUBLISHED_FIELD("SB_ProducerInfo", &TDztItemFormBase::SB_ProducerInfo)
    PUBLISHED_FIELD("CB_NeedOrder", &TDztItemFormBase::CB_NeedOrder)
    PUBLISHED_FIELD("CB_Removed", &TDztItemFormBase::CB_Removed)
    PUBLISHED_FIELD("ED_BlockForDiagramSymbol", &TDztItemFormBase::ED_BlockForDiagramSymbol)
    PUBLISHED_FIELD("ED_BlockForPlanSymbol", &TDztItemFormBase::ED_BlockForPlanSymbol)
    PUBLISHED_FIELD("ED_PictureSymbol", &TDztItemFormBase::ED_PictureSymbol)
    PUBLISHED_FIELD("P_BlockForDiagram", &TDztItemFormBase::P_BlockForDiagram)
    PUBLISHED_FIELD("P_BlockForPlan", &TDztItemFormBase::P_BlockForPlan)
    PUBLISHED_FIELD("P_Picture", &TDztItemFormBase::P_Picture)
    PUBLISHED_METHOD("FormCreate", &TDztItemFormBase::FormCreate)
    PUBLISHED_METHOD("FormResize", &TDztItemFormBase::FormResize)
    PUBLISHED_METHOD("QVTabSetChange", &TDztItemFormBase::QVTabSetChange)
    PUBLISHED_METHOD("SB_ProducerInfoClick", &TDztItemFormBase::SB_ProducerInfoClick)
    PUBLISHED_METHOD("ED_ProducerChange", &TDztItemFormBase::ED_ProducerChange)
    PUBLISHED_METHOD("CB_NeedOrderClick", &TDztItemFormBase::CB_NeedOrderClick)
    PUBLISHED_METHOD("CB_RemovedClick", &TDztItemFormBase::CB_RemovedClick)
    PUBLISHED_METHOD("ED_BlockForDiagramSymbolExit", &TDztItemFormBase::ED_BlockForDiagramSymbolExit)
END_CLASS

void TDztItemFormBase::FormCreate(TObject*) {
    // The stored page may be out of range for this form, so it is clamped: with 5 pages a stored 7
    // becomes 4 and a stored -1 becomes 0. Created reads FPage and may change it, so this comes
    // first.
    FPage = std::clamp<Integer>(StoredFormPage(Section()), 0, PageCount() - 1);
    BindControls();
    DWnd_Diagram = MakeDrawing(this, P_BlockForDiagram, "DWnd_Diagram");
    DWnd_Plan = MakeDrawing(this, P_BlockForPlan, "DWnd_Plan");
    DWnd_Picture = MakeDrawing(this, P_Picture, "DWnd_Picture");
    // Created needs the bound controls and the drawing windows above, because it ends in
    // SetDisplayMode and so in Arrange. The tab and the page are set only after it, from the FPage
    // it leaves behind.
    Created();
    // For a new item the colours come first, then the derived form's tables and tabs, and the
    // drawings and documents last.
    OnItemSelChange = [this](TObject*, TCatItem*, bool) {
        RefreshState();
        ItemChanged();
        ShowItemDrawings(ShownItem());
        // A field shown again for the new item stays under the documents page.
        if (FPage == DocPage()) CoverHeader(true);
    };
    // The handlers are attached in code for the controls the form has; a form without one of them
    // just skips it.
    if (ED_Producer) ED_Producer->OnChange = [this](TObject* S) { ED_ProducerChange(S); };
    if (CB_NeedOrder) CB_NeedOrder->OnClick = [this](TObject* S) { CB_NeedOrderClick(S); };
    if (CB_Removed) CB_Removed->OnClick = [this](TObject* S) { CB_RemovedClick(S); };
    // The three symbol edits share one handler, which writes and redraws all of them whichever was
    // left.
    for (TQVDBEdit* E : {ED_BlockForDiagramSymbol, ED_BlockForPlanSymbol, ED_PictureSymbol})
        if (E) E->OnExit = [this](TObject* S) { ED_BlockForDiagramSymbolExit(S); };
    QVTabSet->SetTabIndex(FPage);
    ShowPage(FPage);
}

// Forgets a child that is being destroyed. The other methods test these pointers for null before
// use, so a stale one would pass the test and be used after its object is gone.
void TDztItemFormBase::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FDocItems) FDocItems = nullptr;
    if (AComponent == DWnd_Diagram) DWnd_Diagram = nullptr;
    if (AComponent == DWnd_Plan) DWnd_Plan = nullptr;
    if (AComponent == DWnd_Picture) DWnd_Picture = nullptr;
}

// Arrange is virtual: the derived forms read FMode there to show or hide their edit-only parts, so
// the mode must be stored before the call.
void TDztItemFormBase::SetDisplayMode(TCatDisplayMode Mode) {
    FMode = Mode;
    Arrange();
}

TCatItem* TDztItemFormBase::ShownItem() const {
    TDM_CatDzt* M = DM_CatDzt();
    return M ? M->ShownItem() : nullptr;
}

void TDztItemFormBase::BindControls() {
    TDM_CatDzt* M = DM_CatDzt();
    if (!M) return;
    // R_CatItem stands first, so it supplies a field that both records have.
    BindFormToRecords(this, {M->R_CatItem, M->R_SeriesCatItem});
    RefreshState();
}

// Brings the header in line with the present values: the producer button works only with a
// producer name that is not blank, and the two flags get their row colours.
void TDztItemFormBase::RefreshState() {
    if (SB_ProducerInfo && ED_Producer) SB_ProducerInfo->SetEnabled(!IsBlank(ED_Producer->Text()));
    Colour(CB_Removed, CatRowRemovedColor);
    Colour(CB_NeedOrder, CatRowNeedOrderColor);
}

TDocItemsCollection* TDztItemFormBase::ItemDocs(TCatItem* Item) const { return Item ? Item->GetDocItems() : nullptr; }

// An item that is no TCatDztItem0, or a null one, clears all three drawings.
void TDztItemFormBase::ShowItemDrawings(TCatItem* Item) {
    auto* Valve = dynamic_cast<TCatDztItem0*>(Item);
    ShowBlock(DWnd_Diagram, Valve ? Valve->GetBlockForDiagram(0, 0) : nullptr);
    ShowBlock(DWnd_Plan, Valve ? Valve->GetBlockForPlan(0, 0) : nullptr);
    ShowBlock(DWnd_Picture, Valve ? Valve->GetPictureBlock() : nullptr);
    // The picture's panel is hidden when there is nothing to show in it. This has to follow
    // ShowBlock, which decides whether the window holds a picture.
    if (P_Picture) P_Picture->SetVisible(DWnd_Picture && DWnd_Picture->Picture());
    // The document list is refreshed only while its page is open or while it has no parent. In the
    // other case ShowPage hands over the item's documents when the page is opened.
    if (FDocItems && (FPage == DocPage() || !FDocItems->Parent())) FDocItems->SetDocItems(ItemDocs(Item));
}

// Shows one page panel and hides the rest, then lays the form out. It neither selects the tab nor
// stores the choice; callers that need this do it themselves.
void TDztItemFormBase::ShowPage(Integer Index) {
    FPage = std::clamp<Integer>(Index, 0, PageCount() - 1);
    for (Integer I = 0; I < PageCount(); ++I)
        if (TPanel* P = this->Page(I)) P->SetVisible(I == FPage);
    if (FPage == DocPage()) {
        // The matching call with 0 is in Arrange, which makes it for each page other than the
        // documents page.
        PDFModeChanged(1);
        ShowDocPane(this, FDocItems, this->Page(DocPage()), ItemDocs(ShownItem()));
    }
    Arrange();
}

// The page is shown first because ShowPage clamps the index; the stored value and the one given to
// PageChosen are then the page really open, not the raw NewTab.
void TDztItemFormBase::QVTabSetChange(TObject*, Integer NewTab, bool& AllowChange) {
    AllowChange = true;
    ShowPage(NewTab);
    StoreFormPage(Section(), FPage);
    PageChosen(FPage);
}

void TDztItemFormBase::FormResize(TObject*) { Arrange(); }

// Covering records just the controls it hides, so uncovering brings back those and leaves alone
// the ones that were hidden for another reason. Calling it again while covered is harmless: hidden
// controls are passed over, so none is recorded twice, and a control shown in the meantime is
// added.
void TDztItemFormBase::CoverHeader(bool Cover) {
    if (!Cover) {
        for (TControl* C : FCovered) C->SetVisible(true);
        FCovered.clear();
        return;
    }
    for (int I = 0; I < ControlCount(); ++I) {
        TControl* C = Controls(I);
        if (C == Notebook || C == QVTabSet || !C->Visible()) continue;
        C->SetVisible(false);
        FCovered.push_back(C);
    }
    Notebook->BringToFront();
}

// Base layout, run after each change of page, mode or size. The header must be uncovered before it
// is measured, since hidden controls do not count towards its height.
void TDztItemFormBase::Arrange() {
    if (!Notebook || !QVTabSet) return;
    // The documents page covers the header (symbol, producer, description, the series' flags): its
    // controls are hidden under it, so that none is drawn over the document list or takes the focus.
    CoverHeader(FPage == DocPage());
    if (FPage == DocPage()) {
        // The notebook reaches from the form's top edge down to the tab set, over the place of the
        // hidden header.
        Notebook->SetBounds(0, 0, ClientWidth(), std::max(0, QVTabSet->Top()));
        if (FDocItems) {
            FDocItems->SetVisible(true);
            PlaceDocPane(FDocItems, Notebook);
        }
        return;
    }
    PDFModeChanged(0);
    if (FDocItems) FDocItems->SetVisible(false);
    auto* Memo = dynamic_cast<TControl*>(FindComponent(QStringLiteral("MB_Description")));
    // The pages start under the lowest control of the header: the series form's flags lie under the
    // description, and a page drawn from the description down covered them.
    Integer Top = 0;
    // Only visible controls without alignment count as header. One at 60 with a height of 21 puts
    // the notebook at 82, unless another reaches lower.
    for (int I = 0; I < ControlCount(); ++I)
        if (TControl* C = Controls(I); C != Notebook && C != QVTabSet && C->Visible() && C->Align() == alNone)
            Top = std::max(Top, C->Top() + C->Height() + 1);
    // With no header control to measure, the notebook keeps the top it has.
    if (Top == 0) Top = Notebook->Top();
    Notebook->SetBounds(0, Top, ClientWidth(), std::max(0, QVTabSet->Top() - Top));
    // The description runs to 4 pixels from the right edge but never gets narrower than 40.
    if (Memo) Memo->SetWidth(std::max(40, ClientWidth() - Memo->Left() - 4));
    // The drawings are laid out only while their page is open; ShowPage calls Arrange on each
    // change of page, so they are placed when it opens.
    if (TPanel* Blocks = Page(BlocksPage()); Blocks && FPage == BlocksPage())
        ArrangePicturePage(Blocks, nullptr, ED_BlockForDiagramSymbol, P_BlockForDiagram, nullptr, ED_BlockForPlanSymbol,
                           P_BlockForPlan, nullptr, ED_PictureSymbol, P_Picture);
}

void TDztItemFormBase::SB_ProducerInfoClick(TObject*) { ShowProducerInfoOf(this, ED_Producer ? ED_Producer->Text() : String()); }

void TDztItemFormBase::ED_ProducerChange(TObject*) {
    if (SB_ProducerInfo && ED_Producer) SB_ProducerInfo->SetEnabled(!IsBlank(ED_Producer->Text()));
}

// The clicked box is the one coloured, because the series form sends the clicks of its page-0 box
// here too. Any other sender falls back to the header's box.
void TDztItemFormBase::CB_NeedOrderClick(TObject* Sender) {
    Colour(dynamic_cast<TQVDBCheckBox*>(Sender) ? dynamic_cast<TQVDBCheckBox*>(Sender) : CB_NeedOrder, CatRowNeedOrderColor);
}

// Works like CB_NeedOrderClick, with the colour of removed rows and CB_Removed as the fallback.
void TDztItemFormBase::CB_RemovedClick(TObject* Sender) {
    Colour(dynamic_cast<TQVDBCheckBox*>(Sender) ? dynamic_cast<TQVDBCheckBox*>(Sender) : CB_Removed, CatRowRemovedColor);
}

// The typed symbols go into the record first, because the drawings are then fetched from the item
// and not from the edits. The layout comes last, after ShowItemDrawings may have shown or hidden
// the picture's panel.
void TDztItemFormBase::ED_BlockForDiagramSymbolExit(TObject*) {
    for (TQVDBEdit* E : {ED_BlockForDiagramSymbol, ED_BlockForPlanSymbol, ED_PictureSymbol})
        if (E) E->SetFieldData();
    ShowItemDrawings(ShownItem());
    Arrange();
}

// ---------------------------------------------------------------------------------------------------------
// TF_CatDztItem

BEGIN_CLASS(TF_CatDztItem, TDztItemFormBase)
    PUBLISHED_FIELD("P_Page0", &TF_CatDztItem::P_Page0)
    PUBLISHED_FIELD("P_Page1", &TF_CatDztItem::P_Page1)
    PUBLISHED_FIELD("P_Page2", &TF_CatDztItem::P_Page2)
    PUBLISHED_FIELD("P_Page3", &TF_CatDztItem::P_Page3)
    PUBLISHED_FIELD("P_Page4", &TF_CatDztItem::P_Page4)
    PUBLISHED_FIELD("SB_Page0", &TF_CatDztItem::SB_Page0)
    PUBLISHED_FIELD("CB_H2O", &TF_CatDztItem::CB_H2O)
    PUBLISHED_FIELD("CB_CHSupply", &TF_CatDztItem::CB_CHSupply)
    PUBLISHED_FIELD("CB_CHReturn", &TF_CatDztItem::CB_CHReturn)
    PUBLISHED_FIELD("CB_CHSupplyOrReturn", &TF_CatDztItem::CB_CHSupplyOrReturn)
    PUBLISHED_FIELD("CB_OnCUPipeConn", &TF_CatDztItem::CB_OnCUPipeConn)
    PUBLISHED_FIELD("GB_Properties", &TF_CatDztItem::GB_Properties)
    PUBLISHED_FIELD("GB_AddProperties", &TF_CatDztItem::GB_AddProperties)
    PUBLISHED_FIELD("L_AddFitt", &TF_CatDztItem::L_AddFitt)
    PUBLISHED_FIELD("P_AddFittItems", &TF_CatDztItem::P_AddFittItems)
    PUBLISHED_FIELD("Pic_AddFitt", &TF_CatDztItem::Pic_AddFitt)
    PUBLISHED_FIELD("Pic_CatItem", &TF_CatDztItem::Pic_CatItem)
    PUBLISHED_FIELD("P_DnItems", &TF_CatDztItem::P_DnItems)
    PUBLISHED_FIELD("P_Presets", &TF_CatDztItem::P_Presets)
    PUBLISHED_FIELD("L_ActivePresetsDn", &TF_CatDztItem::L_ActivePresetsDn)
    PUBLISHED_FIELD("P_TcyrItems", &TF_CatDztItem::P_TcyrItems)
    PUBLISHED_METHOD("CB_H2OClick", &TF_CatDztItem::CB_H2OClick)
    PUBLISHED_METHOD("CB_CHSupplyOrReturnClick", &TF_CatDztItem::CB_CHSupplyOrReturnClick)
    PUBLISHED_METHOD("CB_CHSupplyClick", &TF_CatDztItem::CB_CHSupplyClick)
    PUBLISHED_METHOD("CB_CHReturnClick", &TF_CatDztItem::CB_CHReturnClick)
END_CLASS

TPanel* TF_CatDztItem::Page(Integer Index) const {
    // An index outside 0 to 4 gives null, which the callers test for.
    switch (Index) {
        case 0: return P_Page0;
        case 1: return P_Page1;
        case 2: return P_Page2;
        case 3: return P_Page3;
        case 4: return P_Page4;
    }
    return nullptr;
}

void TF_CatDztItem::Created() {
    // These start hidden. Arrange brings GB_AddProperties back in edit mode. The casts give the
    // list one element type.
    for (TControl* C : {static_cast<TControl*>(GB_Properties), static_cast<TControl*>(GB_AddProperties),
                        static_cast<TControl*>(L_AddFitt), static_cast<TControl*>(P_AddFittItems),
                        static_cast<TControl*>(Pic_AddFitt)})
        if (C) C->SetVisible(false);
    if (TDM_CatDzt* M = DM_CatDzt()) {
        T_DnItems = MakeTable(this, P_DnItems, M->TD_DnItems, "T_DnItems");
        T_Presets = MakeTable(this, P_Presets, M->TD_Presets, "T_Presets");
        T_TcyrItems = MakeTable(this, P_TcyrItems, M->TD_TPresetItems, "T_TcyrItems");
        if (P_AddFittItems) T_AddFittItems = MakeTable(this, P_AddFittItems, M->TD_AddFittItems, "T_AddFittItems");
    }
    if (CB_H2O) {
        CB_H2O->SetCheckedValue(true);
        CB_H2O->OnClick = [this](TObject* S) { CB_H2OClick(S); };
    }
    if (CB_CHSupplyOrReturn) CB_CHSupplyOrReturn->OnClick = [this](TObject* S) { CB_CHSupplyOrReturnClick(S); };
    // This box shares the handler of CB_CHSupplyOrReturn, so ticking it also clears the separate
    // supply and return boxes.
    if (CB_OnCUPipeConn) CB_OnCUPipeConn->OnClick = [this](TObject* S) { CB_CHSupplyOrReturnClick(S); };
    if (CB_CHSupply) CB_CHSupply->OnClick = [this](TObject* S) { CB_CHSupplyClick(S); };
    if (CB_CHReturn) CB_CHReturn->OnClick = [this](TObject* S) { CB_CHReturnClick(S); };
    for (TQVDBCheckBox* B : {CB_CHSupply, CB_CHReturn, CB_CHSupplyOrReturn, CB_OnCUPipeConn})
        if (B) B->SetSetFieldDataAfterClick(true);
    if (SB_Page0) {
        SB_Page0->VertScrollBar()->SetIncrement(16);
        // "Dodatkowe cechy" (shown while editing) sits under the narrower groups beside the strength.
        auto* Scope = dynamic_cast<TControl*>(FindComponent(QStringLiteral("GB_Scope")));
        auto* Location = dynamic_cast<TControl*>(FindComponent(QStringLiteral("GB_Location")));
        // The group goes 4 pixels under the lower of the two: with bottoms at 180 and 200 its top
        // becomes 204.
        if (GB_AddProperties && Scope && Location)
            GB_AddProperties->SetTop(std::max(Scope->Top() + Scope->Height(), Location->Top() + Location->Height()) + 4);
        // The original tops are recorded once, before the first Arrange moves anything.
        // ArrangePage0 adds its shift to these and not to the current tops, so repeated layouts do
        // not drift. Group boxes are left out, as the shift is worked out from them.
        for (int I = 0; I < SB_Page0->ControlCount(); ++I)
            if (TControl* C = SB_Page0->Controls(I); !dynamic_cast<TGroupBox*>(C) && C->Top() >= LowerRowsTop)
                FLowerRows.emplace_back(C, C->Top());
    }
    UpdateTabs();
    // The mode starts elsewhere so that the first one takes effect.
    FMode = cdmEditItems;
    SetDisplayMode(cdmViewItems);
}

// Tab 2 depends on the item's type and tab 3 on the mode, so a change of either has to be followed
// by a fresh look at the tabs. With no item the casts give null and tab 2 is hidden.
bool TF_CatDztItem::TabShown(Integer Tab) const {
    if (Tab == 2) {
        TCatItem* I = ShownItem();
        return dynamic_cast<TCatDztTVCyrKvItem*>(I) || dynamic_cast<TCatDztTVMixCWUKvItem*>(I);
    }
    if (Tab == 3) return FMode == cdmEditItems;
    return true;
}

void TF_CatDztItem::UpdateTabs() {
    if (!QVTabSet) return;
    TTabs* Tabs = QVTabSet->Tabs();
    // Visibility is set only where it differs. The count is tested first, as the tab set may hold
    // fewer tabs.
    for (Integer T : {2, 3})
        if (T < Tabs->Count())
            if (TTabObject* O = Tabs->TabObject(T); O && O->Visible() != TabShown(T)) O->SetVisible(TabShown(T));
    // A hidden tab that is selected gives way to the tab before it.
    Integer Tab = QVTabSet->TabIndex();
    while (Tab > 0 && !TabShown(Tab)) --Tab;
    // Tab 3 selected in view mode, with an item that has no tab 2, steps back to 2 and then to 1.
    // The search always ends, because tabs 0 and 1 are shown for any item and mode.
    if (Tab != QVTabSet->TabIndex()) {
        QVTabSet->SetTabIndex(Tab);
        ShowPage(Tab);
    }
}

// Stores the counterpart page for the series form: documents 4 becomes 2, drawings 3 becomes 1,
// and the pages the series form does not have become 0.
void TF_CatDztItem::PageChosen(Integer Page) {
    StoreFormPage(DztSeriesFormSection, Page == 4 ? 2 : Page == 3 ? 1 : 0);
}

// Adapts tables, picture and tabs to the new item. Arrange comes last because it splits page 1 by
// whether P_Presets is visible, and UpdateTabs goes before it because it may change the page.
void TF_CatDztItem::ItemChanged() {
    TDM_CatDzt* M = DM_CatDzt();
    // The preset panel appears only while the module has a current preset row.
    const bool Presets = M && M->CurrentPresetRow();
    if (P_Presets && P_Presets->Visible() != Presets) P_Presets->SetVisible(Presets);
    const bool Edit = FMode == cdmEditItems;
    for (TTab* T : {T_DnItems, T_Presets, T_TcyrItems})
        if (T) {
            T->SetReadOnly(!Edit);
            // The module's table data now belongs to another item, so the tables are repainted.
            T->Invalidate();
        }
    if (TDM_CatDzt* Mod = DM_CatDzt(); Pic_CatItem && Mod) {
        TCatItem* I = ShownItem();
        // An item without a picture symbol clears the window, or the previous item's picture would
        // stay.
        if (I && !IsBlank(I->GetPictureSymbol())) Pic_CatItem->ShowSymbol(Mod->TempPicturesCat, I->GetPictureSymbol());
        else Pic_CatItem->Clear();
    }
    UpdateTabs();
    Arrange();
}

// Adds the valve form's own pages to the base layout.
void TF_CatDztItem::Arrange() {
    if (GB_AddProperties) GB_AddProperties->SetVisible(FMode == cdmEditItems);
    // SetDisplayMode reaches Arrange but not UpdateTabs, so the edit-only tab 3 is brought in line
    // here.
    if (QVTabSet && QVTabSet->Tabs()->Count() > 3)
        if (TTabObject* O = QVTabSet->Tabs()->TabObject(3); O && O->Visible() != TabShown(3)) O->SetVisible(TabShown(3));
    // The base sizes the notebook first; the page sizes read below depend on it.
    TDztItemFormBase::Arrange();
    if (FPage == DocPage()) return;
    ArrangePage0();
    if (P_Page1 && P_DnItems) {
        const Integer H = P_Page1->ClientHeight();
        // The panel's left margin is kept on the right side as well.
        const Integer W = std::max(0, P_Page1->ClientWidth() - 2 * P_DnItems->Left());
        if (P_Presets && P_Presets->Visible()) {
            // The presets take about the lower half. With H = 400 this is 196 - 4 = 192, so the
            // panel runs from 204 to 396 and leaves 4 pixels below it.
            const Integer PH = std::max(0, Integer(std::lround((H - 8) / 2.0)) - 4);
            P_Presets->SetBounds(P_DnItems->Left(), H - PH - 4, W, PH);
            // The label of the presets' DN sits between the two panels.
            Integer Bottom = P_Presets->Top() - 4;
            if (L_ActivePresetsDn) {
                // Continuing with H = 400 and a label 17 high, the label lands at 185 and the DN
                // table must end at 183.
                L_ActivePresetsDn->SetBounds(P_DnItems->Left(), P_Presets->Top() - L_ActivePresetsDn->Height() - 2, W,
                                             L_ActivePresetsDn->Height());
                Bottom = L_ActivePresetsDn->Top() - 2;
            }
            P_DnItems->SetBounds(P_DnItems->Left(), P_DnItems->Top(), W, std::max(0, Bottom - P_DnItems->Top()));
        } else {
            // Without presets the DN table takes the whole height, less 4 pixels.
            P_DnItems->SetBounds(P_DnItems->Left(), P_DnItems->Top(), W, std::max(0, H - P_DnItems->Top() - 4));
        }
    }
    // The margin is 4 pixels right and below; the width stays at 40 or more and the height does
    // not go below zero.
    if (P_TcyrItems && P_Page2)
        P_TcyrItems->SetBounds(P_TcyrItems->Left(), P_TcyrItems->Top(), std::max(40, P_Page2->ClientWidth() - P_TcyrItems->Left() - 4),
                               std::max(0, P_Page2->ClientHeight() - P_TcyrItems->Top() - 4));
    if (P_AddFittItems && P_AddFittItems->Visible() && P_Page0)
        P_AddFittItems->SetHeight(std::max(50, P_Page0->ClientHeight() - P_AddFittItems->Top() - 4));
}

// Moves the rows below the group boxes up or down with the lowest visible group, so that hiding
// GB_AddProperties leaves no gap. Arrange sets that group's visibility before it calls this.
void TF_CatDztItem::ArrangePage0() {
    if (!SB_Page0) return;
    // Laid out from the top: the scroll position is put back afterwards.
    const Integer Scrolled = SB_Page0->VertScrollBar()->Position();
    SB_Page0->VertScrollBar()->SetPosition(0);
    if (auto* Typ = dynamic_cast<TControl*>(FindComponent(QStringLiteral("CB_Typ"))))
        Typ->SetWidth(std::max(40, SB_Page0->ClientWidth() - Typ->Left() - 4));
    // The connection rows, the symbols, the preferred connections and the picture come 8 pixels under
    // the lowest group shown, as the resource has them under "Dodatkowe cechy".
    Integer Bottom = 0;
    // Hidden groups do not count, so the rows close up under the ones that are left.
    for (int I = 0; I < SB_Page0->ControlCount(); ++I)
        if (TControl* C = SB_Page0->Controls(I); dynamic_cast<TGroupBox*>(C) && C->Visible())
            Bottom = std::max(Bottom, C->Top() + C->Height());
    // A lowest edge at 352 gives a shift of 0, the resource's own layout. An edge at 452 gives
    // 100, and a row recorded at 402 moves to 502.
    const Integer Shift = Bottom + 8 - LowerRowsTop;
    for (const auto& [C, Top] : FLowerRows) C->SetTop(Top + Shift);
    // This follows the loop above, so the symbol rows get their final places here even if they are
    // among the rows just shifted.
    ArrangeSymbolRows(LowerRowsTop + 42 + Shift);
    SB_Page0->VertScrollBar()->SetPosition(Scrolled);
}

// Works in two passes: the first finds the visible rows and the widest caption, the second places
// them, since no edit can be placed before that width is known.
void TF_CatDztItem::ArrangeSymbolRows(Integer Top) {
    // The labelled symbol edits, one a row and only those shown, the edits after the widest caption: the
    // preferred connections' captions are longer than the resource's two columns gave them, and the
    // second column ran under the item's picture and the scroll bar.
    static const std::pair<const char*, const char*> Rows[] = {{"L_SRSymbol", "ED_SRSymbol"},
                                                               {"L_MatSetSymbol", "ED_MatSetSymbol"},
                                                               {"L_PrefConnSymbol", "ED_PrefConnSymbol"},
                                                               {"L_PrefConnSymbol16", "ED_PrefConnSymbol16"}};
    std::vector<std::pair<TQVDBCaptionLabel*, TControl*>> Shown;
    Integer LabelWidth = 0;
    TBitmap Measure;
    for (const auto& [LabelName, EditName] : Rows) {
        auto* L = dynamic_cast<TQVDBCaptionLabel*>(FindComponent(QString::fromLatin1(LabelName)));
        auto* E = dynamic_cast<TControl*>(FindComponent(QString::fromLatin1(EditName)));
        // A row that lacks its label or edit, or whose edit is hidden, is dropped and takes no
        // space.
        if (!L || !E || !E->Visible()) continue;
        // The text is measured on a bitmap's canvas in the label's own font, as the labels may
        // differ in font.
        Measure.Canvas()->Font()->Assign(L->Font());
        // A label bound to a field is measured by the field's caption, an unbound one by its own.
        LabelWidth = std::max<Integer>(LabelWidth, Measure.Canvas()->TextWidth(L->QVField() ? L->QVField()->Caption() : L->Caption()));
        Shown.emplace_back(L, E);
    }
    Integer EditsRight = 0;
    for (const auto& [L, E] : Shown) {
        // With a widest caption of 120 the edits start at 130. Labels sit 4 pixels lower than
        // their edits, and rows are 28 pixels apart.
        E->SetBounds(4 + LabelWidth + 6, Top, E->Width(), E->Height());
        L->SetBounds(4, Top + 4, LabelWidth + 2, L->Height());
        EditsRight = E->Left() + E->Width();
        Top += 28;
    }
    // The picture keeps to the right edge but stays at least 8 pixels clear of the edits. With
    // edits ending at 230 and a picture 160 wide, a box 500 wide puts it at 336, while one 380
    // wide puts it at 238 instead of 216.
    if (Pic_CatItem)
        Pic_CatItem->SetLeft(std::max<Integer>(EditsRight + 8, SB_Page0->ClientWidth() - Pic_CatItem->Width() - 4));
}

void TF_CatDztItem::CB_H2OClick(TObject*) {
    // Water is always a medium: the box stays ticked.
    if (CB_H2O && !CB_H2O->Checked()) CB_H2O->SetCheckedValue(true);
}

void TF_CatDztItem::CB_CHSupplyOrReturnClick(TObject* Sender) {
    // The rules answer the user's clicks; showing a valve (all three flags set) changes nothing.
    auto* B = dynamic_cast<TQVDBCheckBox*>(Sender);
    // Only a tick made by the user counts; unticking leaves the other boxes as they are.
    if (!B || B->Updating() || !B->Checked()) return;
    for (TQVDBCheckBox* Other : {CB_CHSupply, CB_CHReturn})
        if (Other && Other->Checked()) {
            // If clearing the box raises its own click, that handler returns at once because the
            // box is no longer checked. SetFieldData then passes the cleared value on to the
            // field.
            Other->SetCheckedValue(false);
            Other->SetFieldData();
        }
}

// The reverse rule: ticking supply or return clears the combined box. Supply and return may be
// ticked together, and CB_OnCUPipeConn is not touched.
void TF_CatDztItem::CB_CHSupplyClick(TObject* Sender) {
    auto* B = dynamic_cast<TQVDBCheckBox*>(Sender);
    if (!B || B->Updating() || !B->Checked() || !CB_CHSupplyOrReturn || !CB_CHSupplyOrReturn->Checked()) return;
    CB_CHSupplyOrReturn->SetCheckedValue(false);
    CB_CHSupplyOrReturn->SetFieldData();
}

// The shared handler looks only at Sender, so the same rule serves both boxes.
void TF_CatDztItem::CB_CHReturnClick(TObject* Sender) { CB_CHSupplyClick(Sender); }

// ---------------------------------------------------------------------------------------------------------
// TF_CatDztSeriesItem

BEGIN_CLASS(TF_CatDztSeriesItem, TDztItemFormBase)
    PUBLISHED_FIELD("P_Page0", &TF_CatDztSeriesItem::P_Page0)
    PUBLISHED_FIELD("P_Page1", &TF_CatDztSeriesItem::P_Page1)
    PUBLISHED_FIELD("P_Page2", &TF_CatDztSeriesItem::P_Page2)
    PUBLISHED_FIELD("P_SerieItems", &TF_CatDztSeriesItem::P_SerieItems)
    PUBLISHED_FIELD("CB_Removed0", &TF_CatDztSeriesItem::CB_Removed0)
    PUBLISHED_FIELD("CB_NeedOrder0", &TF_CatDztSeriesItem::CB_NeedOrder0)
END_CLASS

TPanel* TF_CatDztSeriesItem::Page(Integer Index) const {
    // An index outside 0 to 2 gives null.
    switch (Index) {
        case 0: return P_Page0;
        case 1: return P_Page1;
        case 2: return P_Page2;
    }
    return nullptr;
}

// Sets up the members' table and the second pair of flag boxes, then the tabs. It may correct
// FPage, which FormCreate reads again afterwards.
void TF_CatDztSeriesItem::Created() {
    if (TDM_CatDzt* M = DM_CatDzt()) T_SerieItems = MakeTable(this, P_SerieItems, M->TD_Series, "T_SerieItems");
    // The page-0 boxes show the same fields as the header's.
    TDM_CatDzt* M = DM_CatDzt();
    // The box is bound by hand because the binding by name would look for PF_Removed0. A missing
    // field, or one that is not boolean, gives a null field.
    if (M && CB_Removed0) CB_Removed0->SetQVField(dynamic_cast<TCustomBooleanField*>(M->R_CatItem->FindField(QStringLiteral("PF_Removed"))));
    if (M && CB_NeedOrder0)
        CB_NeedOrder0->SetQVField(dynamic_cast<TCustomBooleanField*>(M->R_CatItem->FindField(QStringLiteral("PF_NeedOrder"))));
    // The base handlers colour the box that sent the click, so they serve these boxes too.
    if (CB_Removed0) CB_Removed0->OnClick = [this](TObject* S) { CB_RemovedClick(S); };
    if (CB_NeedOrder0) CB_NeedOrder0->OnClick = [this](TObject* S) { CB_NeedOrderClick(S); };
    if (QVTabSet && QVTabSet->Tabs()->Count() > 1)
        if (TTabObject* O = QVTabSet->Tabs()->TabObject(1)) O->SetVisible(false);
    // The stored page may be 1, as the valve form writes it for its drawings page. That tab is
    // hidden in view mode, in which the form starts, so page 0 is opened instead.
    if (FPage == 1) {
        FPage = 0;
        QVTabSet->SetTabIndex(0);
    }
    FMode = cdmEditItems;
    SetDisplayMode(cdmViewItems);
}

// Stores the counterpart page for the valve form. Its pages 0, 1 and 2 all match page 0 here, so a
// stored 1 is kept, while 3 or 4 goes back to 0.
void TF_CatDztSeriesItem::PageChosen(Integer Page) {
    if (Page == 2) StoreFormPage(DztFormSection, 4);
    else if (Page == 1) StoreFormPage(DztFormSection, 3);
    else if (StoredFormPage(DztFormSection) > 2) StoreFormPage(DztFormSection, 0);
}

void TF_CatDztSeriesItem::Arrange() {
    // The members can be edited only in edit mode.
    if (T_SerieItems) T_SerieItems->SetReadOnly(FMode != cdmEditItems);
    if (QVTabSet && QVTabSet->Tabs()->Count() > 1)
        if (TTabObject* O = QVTabSet->Tabs()->TabObject(1); O && O->Visible() != (FMode == cdmEditItems))
            O->SetVisible(FMode == cdmEditItems);
    // Sizes the notebook, and so the page whose client size is used below.
    TDztItemFormBase::Arrange();
    // The members' table takes what is left of the page under the series' fields.
    if (P_SerieItems && P_Page0)
        P_SerieItems->SetBounds(P_SerieItems->Left(), P_SerieItems->Top(), std::max(40, P_Page0->ClientWidth() - 2 * P_SerieItems->Left()),
                                std::max(40, P_Page0->ClientHeight() - P_SerieItems->Top() - 4));
    RefreshState();
    // RefreshState colours only the header's boxes, so their twins on page 0 are done here.
    Colour(CB_Removed0, CatRowRemovedColor);
    Colour(CB_NeedOrder0, CatRowNeedOrderColor);
}

// ---------------------------------------------------------------------------------------------------------
// TF_NewDztCatItem

BEGIN_CLASS(TF_NewDztCatItem, TBar_Form)
    PUBLISHED_FIELD("LookUp", &TF_NewDztCatItem::LookUp)
    PUBLISHED_FIELD("LB_Items", &TF_NewDztCatItem::LB_Items)
    PUBLISHED_FIELD("Btn_Ok", &TF_NewDztCatItem::Btn_Ok)
    PUBLISHED_FIELD("Btn_Cancel", &TF_NewDztCatItem::Btn_Cancel)
    PUBLISHED_FIELD("Btn_Help", &TF_NewDztCatItem::Btn_Help)
    PUBLISHED_METHOD("FormCreate", &TF_NewDztCatItem::FormCreate)
    PUBLISHED_METHOD("FormDestroy", &TF_NewDztCatItem::FormDestroy)
    PUBLISHED_METHOD("LB_ItemsDblClick", &TF_NewDztCatItem::LB_ItemsDblClick)
    PUBLISHED_METHOD("Btn_HelpClick", &TF_NewDztCatItem::Btn_HelpClick)
END_CLASS

Integer TF_NewDztCatItem::Kind() const {
    // No list and no selection both end in -1, which is not the id of a row.
    const Integer I = LB_Items ? LB_Items->ItemIndex() : -1;
    return I >= 0 ? LB_Items->GetItemId(I) : -1;
}

void TF_NewDztCatItem::SetKind(Integer Kind) {
    // An empty list has no row to select, so the selection stays untouched.
    if (!LB_Items || LB_Items->GetItemCount() == 0) return;
    Integer Row = 0;
    // The search runs to the end of the list, so with a repeated id the last such row would be
    // chosen. Row stays 0 when nothing matches.
    for (Integer I = 0; I < LB_Items->GetItemCount(); ++I)
        if (LB_Items->GetItemId(I) == Kind) Row = I;
    LB_Items->SetItemIndex(Row);
}

void TF_NewDztCatItem::FormCreate(TObject*) {
    // FormDestroy stores -1 when no row was chosen; SetKind then falls back to the first row.
    SetKind(ReadSettingInt(Name(), QStringLiteral("Index"), 1, 0));
    LoadFormPlacementAs(this, Name(), false, 1);
}

// The choice is kept however the dialog was closed, so a cancelled one also sets the row offered
// next time.
void TF_NewDztCatItem::FormDestroy(TObject*) {
    WriteSettingInt(Kind(), Name(), QStringLiteral("Index"), 1);
    SaveFormPositionAs(this, Name(), 1);
}

// A double click on a row closes the modal dialog with mrOk, the same as accepting the selected
// row.
void TF_NewDztCatItem::LB_ItemsDblClick(TObject*) { SetModalResult(mrOk); }

void TF_NewDztCatItem::Btn_HelpClick(TObject*) {
    constexpr int HelpFinder = 0x000B;  // the help's contents
    if (HelpContext() != 0) Application->HelpContext(HelpContext());
    else Application->HelpCommand(HelpFinder, 0);
}
