/*
 * Runs the extended catalogue dialog: a list of items on the left and, on the right, a form for
 * the current item that the catalogue's OnGetFormEx handler supplies. SetCatDlg has to come first,
 * since it takes the catalogue and its chain from the launcher and binds the list's events; the
 * first FormActivate then fills tabs, filters and list and places everything through FormResize.
 * From then on a change of the current item swaps the embedded form, and UpdateState brings
 * buttons and counter in line with the list. The user's choice leaves through ChosenSymbol and the
 * modal result. FormClose commits pending edits and may refuse to close, while DoDestroy detaches
 * the catalogues and stores the placement and the tab.
 */
#include "CatDlgEx.h"

#include "CatItemForm.h"
#include "CatListBox.h"
#include "platform/forms/WaitCursor.h"

#include "components/ComponentTypes.h"
#include "components/Split.h"
#include "components/TabSets.h"
#include "objects/tools/FormPlacement.h"
#include "objects/tools/Settings.h"
#include "platform/controls/ActnList.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/ImgList.h"

#include <cmath>

// Rows to scroll per timer tick when the cursor is D pixels outside the list. The speed grows with
// the square of the distance and is at least one row: D = 5 gives 0.0625, rounded to 0, so 1 row;
// D = 20 gives 1 + 1 = 2; D = 60 gives 9 + 1 = 10.
Integer DragScrollRows(Integer D) {
    const double Q = double(D) / 20.0;
    // nearbyint rounds halves to even.
    return Integer(std::nearbyint(Q * Q)) + 1;
}

namespace {
// A toolbar button shows the picture of its menu entry's action (the common picture list when the
// action has none); the text stays for a button whose entry has no picture.
void TakeEntryGlyph(TSpeedButton* Button, TMenuItem* Item) {
    auto* A = dynamic_cast<TCustomAction*>(Item->Action());
    TCustomImageList* Images = A && A->ActionList() && A->ActionList()->Images() ? A->ActionList()->Images() : CommonImages();
    const Integer Index = Item->ImageIndex();
    // Leaving here, or at the check below, keeps the button's caption, so a button never ends up
    // with neither picture nor text.
    if (!Images || Index < 0 || Index >= Images->Count()) return;
    TBitmap Glyph;
    if (!Images->GetBitmap(Index, &Glyph) || Glyph.Empty()) return;
    Button->SetGlyph(&Glyph);
    Button->SetCaption(String());
}
}  // namespace

// Ties the controls and handlers to their names as text, so a renamed member needs its string
// considered too. LB_ItemsChange, LB_ItemsEnter, LB_ItemsListUpdateEnd and LB_ItemsChangeItem have
// no entry here; SetCatDlg binds them in code.
BEGIN_CLASS(TF_CatEx, TBar_Form)
    PUBLISHED_FIELD("QVTabControl", &TF_CatEx::QVTabControl)
    PUBLISHED_FIELD("oxSplit1", &TF_CatEx::oxSplit1)
    PUBLISHED_FIELD("oxPane1", &TF_CatEx::oxPane1)
    PUBLISHED_FIELD("oxPane2", &TF_CatEx::oxPane2)
    PUBLISHED_FIELD("SymboleItems", &TF_CatEx::SymboleItems)
    PUBLISHED_FIELD("LB_Items", &TF_CatEx::LB_Items)
    PUBLISHED_FIELD("P_ToolBar", &TF_CatEx::P_ToolBar)
    PUBLISHED_FIELD("SB_Insert", &TF_CatEx::SB_Insert)
    PUBLISHED_FIELD("SB_Delete", &TF_CatEx::SB_Delete)
    PUBLISHED_FIELD("SB_Ok", &TF_CatEx::SB_Ok)
    PUBLISHED_FIELD("SB_Cancel", &TF_CatEx::SB_Cancel)
    PUBLISHED_FIELD("SB_OpenFile", &TF_CatEx::SB_OpenFile)
    PUBLISHED_FIELD("SB_SaveFile", &TF_CatEx::SB_SaveFile)
    PUBLISHED_FIELD("SB_SelectAll", &TF_CatEx::SB_SelectAll)
    PUBLISHED_FIELD("SB_TabEdit", &TF_CatEx::SB_TabEdit)
    PUBLISHED_FIELD("SB_ApplLangEdit", &TF_CatEx::SB_ApplLangEdit)
    PUBLISHED_FIELD("Label5", &TF_CatEx::Label5)
    PUBLISHED_FIELD("L_ElNo", &TF_CatEx::L_ElNo)
    PUBLISHED_FIELD("L_SelProducer", &TF_CatEx::L_SelProducer)
    PUBLISHED_FIELD("CB_SelProducer", &TF_CatEx::CB_SelProducer)
    PUBLISHED_FIELD("Label2", &TF_CatEx::Label2)
    PUBLISHED_FIELD("Btn_ShowCatEditData", &TF_CatEx::Btn_ShowCatEditData)
    PUBLISHED_FIELD("P_SelTyp", &TF_CatEx::P_SelTyp)
    PUBLISHED_FIELD("L_SelTyp", &TF_CatEx::L_SelTyp)
    PUBLISHED_FIELD("CB_SelTyp", &TF_CatEx::CB_SelTyp)
    PUBLISHED_FIELD("Btn_CloseInfo", &TF_CatEx::Btn_CloseInfo)
    PUBLISHED_FIELD("Btn_Select", &TF_CatEx::Btn_Select)
    PUBLISHED_FIELD("Btn_Cancel", &TF_CatEx::Btn_Cancel)
    PUBLISHED_FIELD("Btn_Help", &TF_CatEx::Btn_Help)
    PUBLISHED_FIELD("PopupMenu1", &TF_CatEx::PopupMenu1)
    PUBLISHED_FIELD("M_Characteristics", &TF_CatEx::M_Characteristics)
    PUBLISHED_FIELD("M_ProducerInfo", &TF_CatEx::M_ProducerInfo)
    PUBLISHED_FIELD("M_Select", &TF_CatEx::M_Select)
    PUBLISHED_FIELD("M_Insert", &TF_CatEx::M_Insert)
    PUBLISHED_FIELD("M_Delete", &TF_CatEx::M_Delete)
    PUBLISHED_FIELD("M_SelectAll", &TF_CatEx::M_SelectAll)
    PUBLISHED_FIELD("M_OpenFile", &TF_CatEx::M_OpenFile)
    PUBLISHED_FIELD("M_SaveFile", &TF_CatEx::M_SaveFile)
    PUBLISHED_FIELD("M_Ok", &TF_CatEx::M_Ok)
    PUBLISHED_FIELD("M_Cancel", &TF_CatEx::M_Cancel)
    PUBLISHED_FIELD("M_ApplLangEdit", &TF_CatEx::M_ApplLangEdit)
    PUBLISHED_FIELD("M_TabEdit", &TF_CatEx::M_TabEdit)
    PUBLISHED_FIELD("Timer", &TF_CatEx::Timer)
    PUBLISHED_METHOD("FormActivate", &TF_CatEx::FormActivate)
    PUBLISHED_METHOD("FormClose", &TF_CatEx::FormClose)
    PUBLISHED_METHOD("FormResize", &TF_CatEx::FormResize)
    PUBLISHED_METHOD("FormShow", &TF_CatEx::FormShow)
    PUBLISHED_METHOD("LB_ItemsDblClick", &TF_CatEx::LB_ItemsDblClick)
    PUBLISHED_METHOD("LB_ItemsStartDrag", &TF_CatEx::LB_ItemsStartDrag)
    PUBLISHED_METHOD("LB_ItemsEndDrag", &TF_CatEx::LB_ItemsEndDrag)
    PUBLISHED_METHOD("TimerTimer", &TF_CatEx::TimerTimer)
    PUBLISHED_METHOD("Btn_SelectClick", &TF_CatEx::Btn_SelectClick)
    PUBLISHED_METHOD("Btn_CloseInfoClick", &TF_CatEx::Btn_CloseInfoClick)
    PUBLISHED_METHOD("Btn_CancelClick", &TF_CatEx::Btn_CancelClick)
    PUBLISHED_METHOD("M_ProducerInfoClick", &TF_CatEx::M_ProducerInfoClick)
    PUBLISHED_METHOD("SB_OkClick", &TF_CatEx::SB_OkClick)
    PUBLISHED_METHOD("SB_CancelClick", &TF_CatEx::SB_CancelClick)
    PUBLISHED_METHOD("SB_InsertClick", &TF_CatEx::SB_InsertClick)
    PUBLISHED_METHOD("SB_DeleteClick", &TF_CatEx::SB_DeleteClick)
    PUBLISHED_METHOD("SB_SelectAllClick", &TF_CatEx::SB_SelectAllClick)
    PUBLISHED_METHOD("SB_OpenFileClick", &TF_CatEx::SB_OpenFileClick)
    PUBLISHED_METHOD("SB_SaveFileClick", &TF_CatEx::SB_SaveFileClick)
    PUBLISHED_METHOD("NoActionClick", &TF_CatEx::NoActionClick)
    PUBLISHED_METHOD("QVTabControlChange", &TF_CatEx::QVTabControlChange)
    PUBLISHED_METHOD("oxSplit1Change", &TF_CatEx::oxSplit1Change)
END_CLASS

bool TF_CatEx::EditMode() const {
    // Follows the display mode of the catalogue now shown, so the answer can change with FCat;
    // without a catalogue it is false.
    return FCat && (FCat->DisplayMode() == cdmEditItems || FCat->DisplayMode() == cdmEditandSelectItems);
}

// Prepares the dialog for its launcher before it is shown. The controls must exist already, and
// FormActivate does its first-time setup only if both the launcher and its catalogue were set
// here.
void TF_CatEx::SetCatDlg(TCatDlg* Dlg) {
    TWaitCursor Wait;
    // Holds only until the first activation, where FormActivate sets the normal style again.
    SetFormStyle(fsStayOnTop);
    FCatDlg = Dlg;
    FCat = Dlg ? Dlg->Cat() : nullptr;
    FChain = CatChain(FCat);
    // Tabs appear only when the next catalogue of the chain holds items. FChain keeps the whole
    // chain either way, so the clean-up loops also reach catalogues without a tab.
    FTabs = FCat && FCat->NextCat() && FCat->NextCat()->GetCount() > 0;
    // The width PDFModeChanged goes back to; FormResize replaces it after each layout.
    FNormalWidth = LB_Items->Width();
    LB_Items->OnChange.Bind(this, &TF_CatEx::LB_ItemsChange);
    LB_Items->OnEnter.Bind(this, &TF_CatEx::LB_ItemsEnter);
    LB_Items->OnListUpdateEnd.Bind(this, &TF_CatEx::LB_ItemsListUpdateEnd);
    LB_Items->OnChangeItem.Bind(this, &TF_CatEx::LB_ItemsChangeItem);
    LB_Items->OnStartDrag.Bind(this, &TF_CatEx::LB_ItemsStartDrag);
    LB_Items->OnEndDrag.Bind(this, &TF_CatEx::LB_ItemsEndDrag);
    // The filters are linked to each other and to the list here, but get their catalogue only in
    // BindControls.
    CB_SelTyp->SetProdComboBox(CB_SelProducer);
    CB_SelTyp->SetCatListBox(LB_Items);
    CB_SelProducer->SetCatListBox(LB_Items);
    SetHelpContext(Dlg ? Dlg->HelpContext : 0);
    // A catalogue implies a launcher, because FCat came from Dlg, so Dlg needs no check of its own
    // inside.
    if (FCat) {
        const bool Edit = EditMode();
        P_ToolBar->SetVisible(Edit);
        Btn_CloseInfo->SetVisible(!Edit && Dlg->Options.Contains(voInfoItemBtn));
    }
    const std::pair<TSpeedButton*, TMenuItem*> Hints[] = {{SB_Ok, M_Ok},         {SB_Cancel, M_Cancel},
                                                          {SB_Delete, M_Delete}, {SB_Insert, M_Insert},
                                                          {SB_OpenFile, M_OpenFile}, {SB_SaveFile, M_SaveFile},
                                                          {SB_SelectAll, M_SelectAll}};
    for (auto [Button, Item] : Hints) {
        // The menu entry is the one source for both hint and picture: its own hint if it has one,
        // else its caption without the hotkey mark.
        Button->SetHint(Item->Hint().isEmpty() ? StripHotkey(Item->Caption()) : Item->Hint());
        TakeEntryGlyph(Button, Item);
    }
    Btn_ShowCatEditData->SetVisible(false);
    // Without a catalogue the menu is cut down as for Select.
    const TCatDisplayMode Mode = FCat ? FCat->DisplayMode() : cdmSelectItem;
    if (Mode == cdmSelectItem || Mode == cdmViewItems) {
        // Select and View lose the editing entries, and View also loses M_Select as there is
        // nothing to choose.
        for (TMenuItem* Item : {M_Ok, M_Cancel, M_Insert, M_Delete, M_OpenFile, M_SaveFile, M_SelectAll}) PopupMenu1->Items()->Remove(Item);
        if (Mode == cdmViewItems) PopupMenu1->Items()->Remove(M_Select);
    } else {
        LB_Items->SetSorted(false);
        // Automatic drag mode lets the list start a drag by itself, which leads to
        // LB_ItemsStartDrag and its scroll timer.
        LB_Items->SetDragMode(dmAutomatic);
        LB_Items->SetMultiSelect(true);
    }
    if (Dlg && Dlg->StoreSize) LoadFormPlacementAs(this, Dlg->Name(), true, 1);
    // A list width of 200 puts the splitter at 204; a width of 0 means none was set and gives 219.
    oxSplit1->SetPositionX(Dlg && Dlg->ItemsListBoxWidth > 0 ? Dlg->ItemsListBoxWidth + 4 : 219);
}

// Drops the pointer when the embedded form is freed by someone else; ShowItemForm asks for this
// notice with FreeNotification.
void TF_CatEx::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FItemForm) FItemForm = nullptr;
}

void TF_CatEx::DoDestroy() {
    // The catalogues let go of the item form before it is freed below. A catalogue may have been
    // destroyed while the dialog was open, hence the check before each call.
    for (TCustomCat* C : FChain)
        if (IsLiveCatalogue(C)) C->SetCurrentItemForm(nullptr);
    if (FItemForm) {
        TCustomForm* Form = FItemForm;
        // Cleared before the free, so that Notification finds no match and nothing can reach the
        // form while it goes.
        FItemForm = nullptr;
        FreeObject(Form);
    }
    if (FCatDlg) {
        // Placement and tab are read from the form and its controls, so they are saved before the
        // inherited destruction.
        if (FCatDlg->StoreSize) SaveFormPlacementAs(this, FCatDlg->Name(), 1);
        // Without an owner CatDlgTabSection is empty, so the tab is stored, and read again in
        // FormActivate, only when there is one.
        if (FTabs && FCatDlg->Owner())
            WriteSettingInt(QVTabControl->TabIndex(), CatDlgTabSection(FCatDlg), QStringLiteral("CatTabIndex"), 1);
        if (FCatDlg->CurrentForm() == this) FCatDlg->SetCurrentForm(nullptr);
    }
    for (TCustomCat* C : FChain)
        if (IsLiveCatalogue(C)) C->SetInDialog(false);
    // A modeless dialog keeps the catalogue's display mode until it closes; this call lets the
    // launcher put the old one back.
    if (FModeless && FCatDlg) FCatDlg->ModelessClosed();
    inherited::DoDestroy();
}

// Must run again whenever FCat changes, else the filters stay on the former catalogue. Both
// filters go back to their first entry.
void TF_CatEx::BindControls() { BindFilterCombos(CB_SelTyp, CB_SelProducer, FCatDlg, FCat); }

// Until this flag is set FormResize does nothing and LB_ItemsChangeItem leaves the size of the
// embedded form alone.
void TF_CatEx::FormShow(TObject*) { FShown = true; }

// The first activation does the setup that depends on the launcher's options and the display mode;
// later ones only refresh the state.
void TF_CatEx::FormActivate(TObject*) {
    SetFormStyle(fsNormal);
    if (!FFirstActivation || !FCatDlg || !FCat) {
        UpdateState();
        return;
    }
    // Cleared before the work starts, so an activation raised during the setup does not run it a
    // second time.
    FFirstActivation = false;
    const TCatDisplayMode Mode = FCat->DisplayMode();
    SetCaption(FCatDlg->DialogCaption());
    if (!FCatDlg->ListCaption.isEmpty()) SymboleItems->SetCaption(FCatDlg->ListCaption);
    SetHelpContext(FCatDlg->HelpContext);
    Btn_CloseInfo->SetVisible(!P_ToolBar->Visible() && FCatDlg->Options.Contains(voInfoItemBtn));
    CB_SelProducer->SetVisible(FCatDlg->Options.Contains(voSelProd));
    L_SelProducer->SetVisible(FCatDlg->Options.Contains(voSelProd));
    // Can only hide the button: one hidden already stays hidden. In View it goes away, which also
    // turns off the double click in LB_ItemsDblClick.
    if (Btn_Select->Visible())
        Btn_Select->SetVisible(Mode == cdmSelectItem || Mode == cdmEditItems || Mode == cdmEditandSelectItems);
    // View and plain Edit have no choice to cancel, so the button reads as Close there and as
    // Cancel in the selecting modes.
    const bool Closes = Mode == cdmViewItems || Mode == cdmEditItems;
    Btn_Cancel->SetKind(Closes ? bkClose : bkCancel);
    Btn_Cancel->SetCaption(TBitBtn::KindCaption(Closes ? bkClose : bkCancel));
    const bool Types = FCatDlg->Options.Contains(voSeltyp);
    CB_SelTyp->SetVisible(Types);
    L_SelTyp->SetVisible(Types);
    P_SelTyp->SetVisible(Types);
    auto* AsCat = dynamic_cast<TCat*>(FCat);
    const bool TabEdit = AsCat && AsCat->OnTabEdit;
    SB_TabEdit->SetVisible(TabEdit);
    M_TabEdit->SetVisible(TabEdit);
    QVTabControl->Tabs()->Clear();
    if (FTabs) {
        for (TCustomCat* C : FChain) QVTabControl->Tabs()->Add(C->Caption);
        // The tab of the last session comes first; the tab holding ChosenSymbol, looked up below,
        // takes precedence over it.
        if (FCatDlg->Owner())
            ShowChainTab(QVTabControl, FChain, ReadSettingInt(CatDlgTabSection(FCatDlg), QStringLiteral("CatTabIndex"), 1, 0), FCat);
    } else {
        // Without tabs the label and the list move up into the freed space. FormResize keeps the
        // list's top, so it has to be right before the layout.
        QVTabControl->SetVisible(false);
        QVTabControl->SetHeight(0);
        SymboleItems->SetTop(2);
        LB_Items->SetTop(17);
    }
    LB_Items->SetMultiSelect(EditMode());
    // If no catalogue of the chain holds the symbol the index is -1, and the tab chosen above
    // stays.
    if (FTabs) ShowChainTab(QVTabControl, FChain, ChainIndexOf(FChain, ChosenSymbol), FCat);
    // Only now is FCat final, as either ShowChainTab call may have changed it.
    BindControls();
    if (LB_Items->MultiSelect()) LB_Items->DeselectAll();
    OpenListAt(LB_Items, ChosenSymbol);
    // The layout depends on which controls are visible, so it follows all the SetVisible calls
    // above.
    FormResize(this);
    if (LB_Items->CanFocus()) LB_Items->SetFocus();
    UpdateState();
}

// Brings buttons and counter in line with the list. It changes no data, so it can be called after
// any event; the toolbar buttons are skipped while the toolbar is hidden.
void TF_CatEx::UpdateState() {
    Btn_CloseInfo->SetVisible(!P_ToolBar->Visible() && FCatDlg && FCatDlg->Options.Contains(voInfoItemBtn));
    TCatItem* Item = LB_Items->GetCurrentItem();
    Btn_Select->SetEnabled(Item != nullptr);
    const Integer N = LB_Items->Items()->Count();
    L_ElNo->SetCaption(ElementNumberCaption(LB_Items->ItemIndex(), N));
    if (P_ToolBar->Visible()) {
        SB_Ok->SetEnabled(N > 0);
        SB_Cancel->SetEnabled(SB_Ok->Enabled());
        SB_Insert->SetEnabled(LB_Items->CanInsert());
        SB_Delete->SetEnabled(LB_Items->CanModifySelected());
        SB_OpenFile->SetEnabled(LB_Items->CanLoad());
        SB_SaveFile->SetEnabled(LB_Items->CanStore());
        SB_SelectAll->SetEnabled(SB_Ok->Enabled() && LB_Items->MultiSelect());
    }
}

// Replaces the embedded form and takes over its lifetime: the old form is told to close, hidden
// and freed. Passing the current form changes nothing, and null leaves the pane empty.
void TF_CatEx::ShowItemForm(TCustomForm* Form) {
    if (Form == FItemForm) return;
    if (TCustomForm* Old = FItemForm) {
        // Cleared first, so that neither the notice from the free nor an exception leaves a
        // pointer to a dying form.
        FItemForm = nullptr;
        TCloseAction Action = caHide;
        try {
            PassCloseTo(Old, Action);
            Old->Hide();
            FreeObject(Old);
        } catch (...) {
            // A form that fails while going is gone for this dialog all the same.
        }
    }
    FItemForm = Form;
    if (!Form) return;
    // Without this a form freed elsewhere would leave FItemForm dangling, since Notification would
    // not hear of it.
    Form->FreeNotification(this);
    EmbedForm(Form, oxPane2);
    Form->SetAlign(alClient);
    Form->Show();
}

// Asks the catalogue for the form of the new current item. The handler is given the form now
// shown: if it keeps it, ShowItemForm sees the same pointer and does nothing. Without an item the
// result is null and the old form goes. A catalogue without the handler leaves the pane as it is.
void TF_CatEx::LB_ItemsChangeItem(TObject*, TCatItem* Item) {
    if (!FCat || !FCat->OnGetFormEx) return;
    TComponent* Form = Item ? FItemForm : nullptr;
    if (Item) FCat->OnGetFormEx(this, FCat->DisplayMode(), Item, Form);
    auto* NewForm = dynamic_cast<TCustomForm*>(Form);
    // Comes before ShowItemForm, so the catalogues point to the new form by the time the old one
    // is freed.
    for (TCustomCat* C : FChain) C->SetCurrentItemForm(NewForm);
    ShowItemForm(NewForm);
    if (FItemForm && FShown) FItemForm->SetBounds(0, 0, oxPane2->ClientWidth(), oxPane2->ClientHeight());
}

void TF_CatEx::LB_ItemsChange(TObject*) {
    PDFModeChanged(0);
    UpdateState();
}

void TF_CatEx::LB_ItemsEnter(TObject*) { UpdateState(); }

// Shows the bare count after a list update; UpdateState puts the row number back in front of it.
void TF_CatEx::LB_ItemsListUpdateEnd(TObject*) { L_ElNo->SetCaption(QString::number(LB_Items->Items()->Count())); }

// Mode 0 returns the list to the width of the last layout; other values change nothing, nor does a
// width not yet known (0).
void TF_CatEx::PDFModeChanged(Byte Mode) {
    if (Mode == 0 && FNormalWidth > 0 && LB_Items->Width() != FNormalWidth) LB_Items->SetWidth(FNormalWidth);
}

// The button's visibility decides whether choosing is allowed, so a double click in View has no
// effect.
void TF_CatEx::LB_ItemsDblClick(TObject* Sender) {
    if (Btn_Select->Visible()) Btn_SelectClick(Sender);
}

void TF_CatEx::Btn_SelectClick(TObject*) {
    ChosenSymbol = CurrentDisplaySymbol(LB_Items);
    SetModalResult(mrOk);
}

// Hands over the current symbol along with the switch result, so that the launcher can open the
// simple dialog on the same item.
void TF_CatEx::Btn_CloseInfoClick(TObject*) {
    ChosenSymbol = CurrentDisplaySymbol(LB_Items);
    SetModalResult(mrSwitchDialog);
}

// FormClose commits the current item in the edit modes, so its pending changes are dropped here
// beforehand.
void TF_CatEx::Btn_CancelClick(TObject*) {
    if (P_ToolBar->Visible() && SB_Cancel->Visible()) LB_Items->CancelCurrent();
}

void TF_CatEx::M_ProducerInfoClick(TObject*) {
    if (TCatItem* Item = LB_Items->GetCurrentItem()) Item->ShowProducerInfo(this);
}

void TF_CatEx::SB_OkClick(TObject*) {
    LB_Items->CommitCurrent();
    // After the commit the catalogue's current item is looked up again by its symbol, as the one
    // held before may no longer apply.
    RefreshCatCurrentItem(FCat);
    UpdateState();
}

void TF_CatEx::SB_CancelClick(TObject*) { LB_Items->CancelCurrent(); }
void TF_CatEx::SB_InsertClick(TObject*) { LB_Items->InsertNew(); }
void TF_CatEx::SB_DeleteClick(TObject*) { LB_Items->DeleteSelected(); }
void TF_CatEx::SB_SelectAllClick(TObject*) { LB_Items->SelectAll(); }
void TF_CatEx::SB_OpenFileClick(TObject*) { LB_Items->ImportFromFile(-1, String()); }
void TF_CatEx::SB_SaveFileClick(TObject*) { LB_Items->ExportSelected(String()); }
void TF_CatEx::NoActionClick(TObject*) {}

void TF_CatEx::QVTabControlChange(TObject*) {
    const Integer I = QVTabControl->TabIndex();
    // Rejects -1 (no tab) and any index beyond the chain.
    if (I < 0 || I >= Integer(FChain.size())) return;
    FCat = FChain[size_t(I)];
    TCustomCat* First = FChain.front();
    // A chained catalogue without handlers of its own borrows those of the first, else its items
    // would get no form here. The handlers stay set on that catalogue after the dialog closes.
    if (!FCat->OnGetFormEx) FCat->OnGetFormEx = First->OnGetFormEx;
    if (!FCat->OnItemSelChange) FCat->OnItemSelChange = First->OnItemSelChange;
    if (!FCat->OnGetDocItems) FCat->OnGetDocItems = First->OnGetDocItems;
    FCat->ViewEx = true;
    BindControls();
    UpdateState();
}

// The timer runs for the length of the drag, so the list goes on scrolling while the cursor rests
// outside it; LB_ItemsEndDrag stops it.
void TF_CatEx::LB_ItemsStartDrag(TObject*, TDragObject*&) {
    FDragTop = LB_Items->TopIndex();
    Timer->SetEnabled(true);
}

void TF_CatEx::LB_ItemsEndDrag(TObject*, TObject*, int, int) { Timer->SetEnabled(false); }

void TF_CatEx::TimerTimer(TObject*) {
    TPoint P;
    GetCursorPos(&P);
    DragScrollTick(LB_Items->ScreenToClient(P));
}

// One scroll step for a cursor at P in the list's client coordinates; inside the list nothing
// moves. With P.Y = -40 the step is 4 + 1 = 5 rows, so a top row of 12 becomes 7. The result is
// kept within 0 and the last row, and is 0 for an empty list.
void TF_CatEx::DragScrollTick(TPoint P) {
    Integer Top = LB_Items->TopIndex();
    if (P.Y < 0) Top -= DragScrollRows(-P.Y);
    else if (P.Y > LB_Items->ClientHeight()) Top += DragScrollRows(P.Y - LB_Items->ClientHeight());
    else return;
    const Integer Last = std::max(Integer(0), LB_Items->Items()->Count() - 1);
    LB_Items->SetTopIndex(std::clamp(Top, Integer(0), Last));
}

void TF_CatEx::oxSplit1Change(TObject*) {
    // Should setting the position raise this event again, the test fails the second time and the
    // repetition ends.
    if (oxSplit1->PositionX() < CatExMinPaneWidth) oxSplit1->SetPositionX(CatExMinPaneWidth);
}

// In the edit modes the current item is committed first, and only if the dialog may really close
// are the item form and the catalogues informed.
void TF_CatEx::FormClose(TObject*, TCloseAction& Action) {
    if (EditMode()) {
        SB_OkClick(this);
        // A row still without symbol where the catalogue allows none (error 20134 was shown): the user
        // stays on it rather than leaving a blank item in the catalogue.
        TCatItem* Item = LB_Items->GetCurrentItem();
        if (Item && FCat && !FCat->AllowEmptySymbols && IsBlank(Item->GetSymbol())) {
            // caNone keeps the dialog open, and returning here leaves the item form untouched.
            Action = caNone;
            return;
        }
    }
    if (FItemForm) PassCloseTo(FItemForm, Action);
    for (TCustomCat* C : FChain)
        if (IsLiveCatalogue(C)) C->SetCurrentItemForm(nullptr);
    // Nobody waits for a modeless dialog, so it frees itself; DoDestroy then reports the end to
    // the launcher.
    if (FModeless) Action = caFree;
}

// Places everything by hand in a fixed order: the bottom buttons, then the splitter above them,
// then the left pane from its bottom edge upwards. Each step reads positions set by the one
// before.
void TF_CatEx::FormResize(TObject*) {
    if (!FShown || !Btn_Help) return;
    const Integer W = ClientWidth(), H = ClientHeight();
    const Integer BtnTop = H - 1 - Btn_CloseInfo->Height();
    Btn_CloseInfo->SetTop(BtnTop);
    // The buttons line up from the right edge with gaps of 2. With W = 600 and widths of 75, Help
    // starts at 523, Cancel at 446 and Select at 369.
    Btn_Help->SetBounds(W - 2 - Btn_Help->Width(), BtnTop, Btn_Help->Width(), Btn_Help->Height());
    Btn_Cancel->SetBounds(Btn_Help->Left() - 2 - Btn_Cancel->Width(), BtnTop, Btn_Cancel->Width(), Btn_Cancel->Height());
    Btn_Select->SetBounds(Btn_Cancel->Left() - 2 - Btn_Select->Width(), BtnTop, Btn_Select->Width(), Btn_Select->Height());
    // Beside the buttons, within the window: the combo is taller than a button with the form's font.
    CB_SelTyp->SetTop(std::min(BtnTop + 3, H - 1 - CB_SelTyp->Height()));
    P_SelTyp->SetTop(CB_SelTyp->Top() - P_SelTyp->Height());
    const bool Bottom = Btn_CloseInfo->Visible() || Btn_Select->Visible() || Btn_Cancel->Visible() || Btn_Help->Visible() ||
                        CB_SelTyp->Visible();
    const Integer SplitTop = QVTabControl->Visible() ? QVTabControl->Top() + QVTabControl->Height() : 0;
    // The type filter's label sits between the splitter and the bottom buttons.
    const Integer SplitBottom = P_SelTyp->Visible() ? P_SelTyp->Top() - 1 : Bottom ? BtnTop - 3 : H;
    // A very low window would give a negative height, hence the lower limit of 0.
    oxSplit1->SetBounds(0, SplitTop, W, std::max(Integer(0), SplitBottom - SplitTop));
    if (FItemForm) FItemForm->SetBounds(0, 0, oxPane2->ClientWidth(), oxPane2->ClientHeight());
    // The left pane.
    const Integer PH = oxPane1->ClientHeight(), PW = oxPane1->ClientWidth();
    const Integer Y = PH - 2;
    CB_SelProducer->SetTop(Y - CB_SelProducer->Height());
    L_SelProducer->SetTop(CB_SelProducer->Top() - 2 - L_SelProducer->Height());
    const bool Labels = L_SelProducer->Visible() || L_SelTyp->Visible();
    // With a pane height of 300, a combo 21 high and labels 13 high, the combo is at 277, its
    // label at 262 and Label5 at 245. With neither filter label visible, Label5 drops to 283.
    Label5->SetTop((Labels ? L_SelProducer->Top() : PH) - 4 - Label5->Height());
    L_ElNo->SetTop(Label5->Top());
    P_ToolBar->SetTop(Label5->Top() - 2 - P_ToolBar->Height());
    // The list takes what is left above the toolbar or the counter, but never less than 10 by 10.
    const Integer ListBottom = P_ToolBar->Visible() ? P_ToolBar->Top() : Label5->Top() - 4;
    LB_Items->SetBounds(LB_Items->Left(), LB_Items->Top(), std::max(Integer(10), PW - 2),
                        std::max(Integer(10), ListBottom - LB_Items->Top()));
    // Keeps PDFModeChanged from going back to the width of an earlier layout.
    FNormalWidth = LB_Items->Width();
    CB_SelProducer->SetWidth(LB_Items->Width());
    P_ToolBar->SetWidth(LB_Items->Width());
    Btn_ShowCatEditData->SetBounds(CB_SelProducer->Left() + CB_SelProducer->Width() - Btn_ShowCatEditData->Width(),
                                   L_SelProducer->Top() - 2 - Btn_ShowCatEditData->Height(), Btn_ShowCatEditData->Width(),
                                   Btn_ShowCatEditData->Height());
}
