// Start-up of the controls layer: the standard control window classes, the classes form resources
// create by name, and the hooks the forms layer calls for shortcuts, context menus and idle-time actions.
#include "platform/controls/PlatformControls.h"

#include "platform/controls/NativeSupport.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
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

void UpdateFormActions(TCustomForm* Form) {
    for (int I = 0; I < Form->ControlCount(); ++I) TraverseClients(Form->Controls(I));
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
                             TSpeedButton::StaticClass(), TBitBtn::StaticClass()});
            ControlHooks().UpdateActions = UpdateFormActions;
        },
        [] { ControlHooks() = TControlHooks(); });
}
