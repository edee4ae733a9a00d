/*
 * Supplies the behaviour dialogs share: size limits scaled after loading, help requests filtered,
 * mode changes passed to the owner, and Enter routed to the default button. The button search is a
 * free function, so other forms can use it. Enter clicks the button directly, whereas
 * PressDefaultButton only queues the mouse messages.
 */
#include "components/BarForm.h"

#include "platform/controls/StdCtrls.h"
#include "toolbars/BarRegistry.h"

#include <cmath>

BEGIN_CLASS(TBar_Form, TForm)
END_CLASS

BEGIN_MESSAGE_MAP(TBar_Form, TForm)
    MESSAGE_HANDLER(WM_HELP, WMHelp)
    MESSAGE_HANDLER(CM_DIALOGKEY, CMDialogKey)
END_MESSAGE_MAP

Integer ScaleConstraint(Integer Value, Integer PixelsPerInch) {
    if (Value == 0) return 0;
    // nearbyint rounds halves to even in the default rounding mode.
    return Integer(std::nearbyint(double(PixelsPerInch) * double(Value) / 96.0));
}

void TBar_Form::Loaded() {
    // The inherited call runs first; scaling then works on the constraints as loaded, and only
    // above 96 pixels per inch.
    inherited::Loaded();
    const Integer Ppi = PixelsPerInch();
    if (Ppi <= 96) return;
    TSizeConstraints* C = Constraints();
    if (C->MinHeight != 0) C->SetMinHeight(ScaleConstraint(C->MinHeight, Ppi));
    if (C->MinWidth != 0) C->SetMinWidth(ScaleConstraint(C->MinWidth, Ppi));
    if (C->MaxHeight != 0) C->SetMaxHeight(ScaleConstraint(C->MaxHeight, Ppi));
    if (C->MaxWidth != 0) C->SetMaxWidth(ScaleConstraint(C->MaxWidth, Ppi));
}

void TBar_Form::WMHelp(TMessage& M) {
    const auto* Info = reinterpret_cast<const HELPINFO*>(M.LParam);
    // Help contexts other than a window, such as a menu, go straight to the inherited handler.
    if (Info && Info->iContextType == HELPINFO_WINDOW) {
        TControl* C = TWinControl::FindControl(static_cast<HWND>(Info->hItemHandle));
        while (C && C->HelpContext() == 0) C = C->Parent();
        // No help here, or a field already showed its own for this key press.
        if (!C || C->HelpContext() == -1) {
            M.Result = 1;
            return;
        }
    }
    INHERITED_MESSAGE(M);
}

void TBar_Form::PDFModeChanged(Byte Mode) {
    // Each base implementation repeats this, so the mode climbs until an owner is no TBar_Form or
    // an override does not pass it on.
    if (auto* OwnerForm = dynamic_cast<TBar_Form*>(Owner())) OwnerForm->PDFModeChanged(Mode);
}

TBarManager* TBar_Form::BarManager() const { return GetBarManagerByForm(this); }

TButton* FindDefaultButton(const TCustomForm* Form) {
    if (!Form) return nullptr;
    for (int I = 0; I < Form->ComponentCount(); ++I)
        if (auto* B = dynamic_cast<TButton*>(Form->Components(I)))
            if (B->Default() && B->Enabled() && B->Visible()) return B;
    return nullptr;
}

void PostButtonClick(TButton* Button) {
    // Posting returns before the click happens, so the caller's code finishes first; the button
    // must still exist when the queue is handled.
    HWND W = Button->Handle();
    PostMessage(W, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    PostMessage(W, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
}

TButton* TBar_Form::DefaultButton() const { return FindDefaultButton(this); }

bool TBar_Form::PressDefaultButton() {
    TButton* B = DefaultButton();
    if (!B) return false;
    PostButtonClick(B);
    return true;
}

void TBar_Form::CMDialogKey(TMessage& M) {
    // Enter outside a button presses the default button in component order, whichever control has the
    // focus; a focused button keeps Enter for itself.
    if (M.WParam == VK_RETURN && KeyDataToShiftState(M.LParam).Empty() &&
        !dynamic_cast<TButton*>(ActiveControl())) {
        if (TButton* B = DefaultButton()) {
            // The click runs inside this message; Result = 1 then marks the key as handled.
            // Without a usable default button, Enter takes the inherited path.
            B->Click();
            M.Result = 1;
            return;
        }
    }
    INHERITED_MESSAGE(M);
}
