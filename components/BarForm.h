#pragma once
// TBar_Form: the form most dialogs of the system derive from. On top of the standard form it scales its
// size constraints with the screen resolution, drops F1 help for controls whose field showed its own help
// (HelpContext -1), never aligns itself against the screen, passes the document-view mode up to an owning
// dialog, answers its bar manager, and lets Enter press the default button wherever the focus is.
//
// A dialog derives its class from TBar_Form and names that class in its form resource
// (`object F_Foo: TF_Foo`); TBar_Form has no resource of its own.
#include "platform/forms/Forms.h"

class TBarManager;
class TButton;

class TBar_Form : public TForm {
    DECLARE_CLASS(TBar_Form, TForm)
    DECLARE_MESSAGE_MAP
public:
    using TForm::TForm;

    // Document-view mode changed (1 document shown, 0 data shown); the base hands it to an owning
    // TBar_Form. Dialogs that react override it.
    virtual void PDFModeChanged(Byte Mode);
    // The bar manager placed on this form (nullptr when the form carries none).
    TBarManager* BarManager() const;
    // The first button among the form's components, in their order, that is Default, enabled and visible.
    TButton* DefaultButton() const;
    // Presses DefaultButton as a mouse click would (posted press and release); false when there is none.
    bool PressDefaultButton();

protected:
    void Loaded() override;
    void WMHelp(TMessage& M);
    void CMDialogKey(TMessage& M);
};

// Rounds Value x PixelsPerInch / 96 to the nearest integer, halves to even (0 stays 0).
Integer ScaleConstraint(Integer Value, Integer PixelsPerInch);
// The default button of Form as TBar_Form::DefaultButton finds it, for any form.
TButton* FindDefaultButton(const TCustomForm* Form);
// Posts a left press and release to Button (the click happens when the queue is handled).
void PostButtonClick(TButton* Button);
