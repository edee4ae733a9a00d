// Start-up of the controls layer: the standard control window classes, the classes form resources
// create by name, and the hooks the forms layer calls for shortcuts, context menus and idle-time actions.
#include "platform/controls/PlatformControls.h"

#include "platform/controls/NativeSupport.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ComCtrls.h"
#include "platform/controls/Dialogs.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/Modules.h"

namespace {
// Idle time: every visible control of a visible form that has an action brings it up to date.
void TraverseClients(TControl* C) {
    if (!C->Visible()) return;
    if (auto* A = dynamic_cast<TActionClient*>(C)) A->InitiateAction();
    if (auto* W = dynamic_cast<TWinControl*>(C))
        for (int I = 0; I < W->ControlCount(); ++I) TraverseClients(W->Controls(I));
}

// The form's main menu: its Menu, else (a form built in code) the first main menu it owns.
TMainMenu* FormMenu(TCustomForm* Form) {
    if (auto* M = dynamic_cast<TMainMenu*>(Form->Menu())) return M;
    for (int I = 0; I < Form->ComponentCount(); ++I)
        if (auto* M = dynamic_cast<TMainMenu*>(Form->Components(I))) return M;
    return nullptr;
}

void UpdateFormActions(TCustomForm* Form) {
    for (int I = 0; I < Form->ControlCount(); ++I) TraverseClients(Form->Controls(I));
    // The top items of the form's main menu too.
    if (TMainMenu* M = FormMenu(Form))
        for (int K = 0; K < M->Items()->Count(); ++K) M->Items()->Items(K)->InitiateAction();
}

// A form's shortcuts: its main menu, then its action lists.
bool FormIsShortCut(TCustomForm* Form, TMessage& M) {
    if (TMainMenu* Menu = FormMenu(Form); Menu && Menu->IsShortCut(M)) return true;
    for (int I = 0; I < Form->ComponentCount(); ++I)
        if (auto* List = dynamic_cast<TCustomActionList*>(Form->Components(I)); List && List->IsShortCut(M)) return true;
    return false;
}

// A key down at a control: the popup menus of the control and the controls it sits in, its form, then
// the main form.
bool IsMenuKey(TWinControl* Control, TMessage& M) {
    for (TControl* C = Control; C; C = C->Parent())
        if (auto* PM = dynamic_cast<TPopupMenu*>(C->PopupMenu()); PM && PM->WindowHandle() && PM->IsShortCut(M)) return true;
    TCustomForm* Form = GetParentForm(Control);
    if (Form && FormIsShortCut(Form, M)) return true;
    TCustomForm* Main = Application ? Application->MainForm() : nullptr;
    if (Main && Main != Form && Main->HandleAllocated() && IsWindowEnabled(Main->Handle()) && FormIsShortCut(Main, M))
        return true;
    return false;
}

// A control's context menu at a screen point ((-1, -1): at the control).
bool ContextPopup(TControl* Control, TPoint P) {
    auto* PM = dynamic_cast<TPopupMenu*>(Control->PopupMenu());
    if (!PM || !PM->AutoPopup()) return false;
    if (HWND Capture = GetCapture()) SendMessage(Capture, WM_CANCELMODE, 0, 0);
    PM->SetPopupComponent(Control);
    if (P == TPoint(-1, -1)) P = Control->ClientToScreen(TPoint(0, 0));
    PM->Popup(P.X, P.Y);
    return true;
}
}  // namespace

void InitializePlatformControls() {
    StartModule(
        "platform.controls",
        [] {
            InitializePlatformForms();
            RegisterStandardControlClasses();
            RegisterClasses({TLabel::StaticClass(), TEdit::StaticClass(), TMemo::StaticClass(),
                             TComboBox::StaticClass(), TListBox::StaticClass(), TButton::StaticClass(),
                             TCheckBox::StaticClass(), TRadioButton::StaticClass(), TGroupBox::StaticClass(),
                             TScrollBar::StaticClass(), TActionList::StaticClass(), TAction::StaticClass(),
                             TPanel::StaticClass(), TBevel::StaticClass(), TShape::StaticClass(), TImage::StaticClass(),
                             TPaintBox::StaticClass(), TSplitter::StaticClass(), TScrollBox::StaticClass(),
                             TSpeedButton::StaticClass(), TBitBtn::StaticClass(), TMenuItem::StaticClass(),
                             TMainMenu::StaticClass(), TPopupMenu::StaticClass(), TTreeView::StaticClass(),
                             TTabControl::StaticClass(), TPageControl::StaticClass(), TTabSheet::StaticClass(),
                             TStatusBar::StaticClass(), TProgressBar::StaticClass(), TFontDialog::StaticClass(),
                             TColorDialog::StaticClass(), TPrintDialog::StaticClass(),
                             TPrinterSetupDialog::StaticClass()});
            InitializeSystemDialogs();
            InitializeMenus();
            ControlHooks().UpdateActions = UpdateFormActions;
            ControlHooks().IsMenuKey = IsMenuKey;
            ControlHooks().ContextPopup = ContextPopup;
        },
        [] {
            ControlHooks() = TControlHooks();
            FinalizeMenus();
        });
}
