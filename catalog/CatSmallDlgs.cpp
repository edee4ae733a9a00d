/*
 * Runs two catalogue windows: a modal prompt for a new symbol and a window that hosts an item's
 * own form. TF_CatItemInfo takes over the form passed to SetItemForm, sizes itself to it and frees
 * it when another form replaces it or the window is destroyed. The catalogue is told which form is
 * current when either of the two is set.
 */
#include "CatSmallDlgs.h"

#include "objects/tools/FormPlacement.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"

#include <memory>

BEGIN_CLASS(TF_RenameCatItem, TBar_Form)
    PUBLISHED_FIELD("L_OldSymbol", &TF_RenameCatItem::L_OldSymbol)
    PUBLISHED_FIELD("ED_OldSymbol", &TF_RenameCatItem::ED_OldSymbol)
    PUBLISHED_FIELD("L_NewSymbol", &TF_RenameCatItem::L_NewSymbol)
    PUBLISHED_FIELD("ED_NewSymbol", &TF_RenameCatItem::ED_NewSymbol)
    PUBLISHED_FIELD("Btn_Ok", &TF_RenameCatItem::Btn_Ok)
    PUBLISHED_FIELD("Btn_Cancel", &TF_RenameCatItem::Btn_Cancel)
    PUBLISHED_METHOD("ED_NewSymbolChange", &TF_RenameCatItem::ED_NewSymbolChange)
END_CLASS

void TF_RenameCatItem::ED_NewSymbolChange(TObject*) { Btn_Ok->SetEnabled(!IsBlank(ED_NewSymbol->Text())); }

bool RunRenameCatItemDialog(TCatItem*, const String& OldSymbol, String& NewSymbol) {
    const HWND Active = GetActiveWindow();
    std::unique_ptr<TF_RenameCatItem, TFreeObject> F(Create<TF_RenameCatItem>(Application));
    F->ED_OldSymbol->SetText(OldSymbol);
    // NewSymbol works both ways: a value already in it is offered for editing, otherwise the old
    // symbol is.
    F->ED_NewSymbol->SetText(NewSymbol.isEmpty() ? OldSymbol : NewSymbol);
    // Called by hand so that Btn_Ok matches the text from the start.
    F->ED_NewSymbolChange(F->ED_NewSymbol);
    F->SetActiveControl(F->ED_NewSymbol);
    const bool Ok = F->ShowModal() == mrOk && !IsBlank(F->ED_NewSymbol->Text());
    if (Ok) NewSymbol = F->ED_NewSymbol->Text().trimmed();
    F.reset();
    if (Active && IsWindow(Active)) SetActiveWindow(Active);
    return Ok;
}

// ---------------------------------------------------------------------------------------------------------
// TF_CatItemInfo

BEGIN_CLASS(TF_CatItemInfo, TBar_Form)
    PUBLISHED_FIELD("P_Buttons", &TF_CatItemInfo::P_Buttons)
    PUBLISHED_FIELD("Btn_Close", &TF_CatItemInfo::Btn_Close)
    PUBLISHED_FIELD("Btn_Help", &TF_CatItemInfo::Btn_Help)
    PUBLISHED_METHOD("FormClose", &TF_CatItemInfo::FormClose)
    PUBLISHED_METHOD("P_ButtonsResize", &TF_CatItemInfo::P_ButtonsResize)
END_CLASS

void TF_CatItemInfo::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FItemForm) FItemForm = nullptr;
    if (AComponent == FCat) FCat = nullptr;
}

void TF_CatItemInfo::SetItemForm(TCustomForm* Form) {
    if (Form != FItemForm) {
        if (TCustomForm* Old = FItemForm) {
            // The pointer is cleared before the old form is freed, so nothing reached from its
            // destruction finds it here.
            FItemForm = nullptr;
            FreeObject(Old);
        }
        FItemForm = Form;
        if (Form) {
            Form->FreeNotification(this);
            // The client area takes the form plus the button panel: a form 300 high with a panel
            // of 40 gives 340.
            SetClientSize(Form->Width(), Form->Height() + P_Buttons->Height());
            SetCaption(Form->Caption());
            if (auto* ItemForm = dynamic_cast<TCustomCatItemForm0*>(Form)) OnItemSelChange = ItemForm->OnItemSelChange;
            EmbedForm(Form, this);
            Form->SetBounds(0, 0, Form->Width(), Form->Height());
            const bool Sizeable = BorderStyle() == bsSizeable || BorderStyle() == bsSizeToolWin;
            if (Sizeable) {
                // The form fills the window from now on; the present size becomes the minimum
                // before the stored placement is loaded.
                Form->SetAlign(alClient);
                Constraints()->SetMinWidth(Width());
                Constraints()->SetMinHeight(Height());
            }
            LoadFormPlacementAs(this, Form->Name(), Sizeable, 1);
            Form->Show();
        }
    }
    if (FCat) FCat->SetCurrentItemForm(FItemForm);
}

void TF_CatItemInfo::SetCat(TCustomCat* Cat) {
    if (Cat == FCat) return;
    if (FCat) FCat->RemoveFreeNotification(this);
    FCat = Cat;
    if (Cat) {
        Cat->FreeNotification(this);
        Cat->SetCurrentItemForm(FItemForm);
    }
}

void TF_CatItemInfo::FormClose(TObject*, TCloseAction& Action) {
    if (!FItemForm) return;
    PassCloseTo(FItemForm, Action);
    SaveFormPlacementAs(this, FItemForm->Name(), 1);
}

void TF_CatItemInfo::DoDestroy() {
    // The catalogue forgets the form only if it is still this one; another window may have set its
    // own since.
    if (FCat && FCat->CurrentItemForm() == FItemForm) FCat->SetCurrentItemForm(nullptr);
    if (TCustomForm* Form = FItemForm) {
        FItemForm = nullptr;
        FreeObject(Form);
    }
    inherited::DoDestroy();
}

void TF_CatItemInfo::P_ButtonsResize(TObject*) {
    if (!Btn_Help || !Btn_Close) return;
    // Both buttons are placed from the right edge, Help first since Close is measured from it:
    // with a panel width of 300 and buttons 75 wide, Help goes to 221 and Close to 142.
    Btn_Help->SetLeft(P_Buttons->ClientWidth() - 4 - Btn_Help->Width());
    Btn_Close->SetLeft(Btn_Help->Left() - 4 - Btn_Close->Width());
}
