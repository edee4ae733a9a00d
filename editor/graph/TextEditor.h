#pragma once
// TF_TextEditor ("Tekst"): the multi-line editor of the texts of drawing objects and of long string
// fields. A text is one string whose lines are separated by "|"; the memo shows them as lines.
// ShowTextEditor runs it modally and hands the edited text to the caller's setter on OK.
#include "components/BarForm.h"
#include "components/ComponentTypes.h"

class TBarButton;
class TBarGroup;
class TBarManager;
class TButton;
class TMemo;
class TOpenDialog;
class TSaveDialog;

class TF_TextEditor : public TBar_Form {
    DECLARE_CLASS(TF_TextEditor, TBar_Form)
public:
    using TBar_Form::TBar_Form;

    // ---- from the resource ----
    TMemo* M_Text = nullptr;
    TButton* Btn_Ok = nullptr;
    TButton* Btn_Cancel = nullptr;
    TButton* Btn_Help = nullptr;
    TButton* Btn_Close = nullptr;
    TBarManager* BarManager1 = nullptr;
    TBarGroup* G_NotReadOnly = nullptr;
    TBarButton *M_EditUndo = nullptr, *M_EditCut = nullptr, *M_EditCopy = nullptr, *M_EditPaste = nullptr,
               *M_EditDelete = nullptr, *M_FileOpen = nullptr, *M_FileSaveAs = nullptr;
    TBarButton *M_S2 = nullptr, *M_S3 = nullptr, *M_S4 = nullptr, *M_S5 = nullptr, *M_S6 = nullptr, *M_S7 = nullptr,
               *M_S8 = nullptr, *M_S9 = nullptr, *M_S10 = nullptr, *M_S11 = nullptr, *M_S12 = nullptr,
               *M_S13 = nullptr, *M_S14 = nullptr, *M_S15 = nullptr, *M_S16 = nullptr, *M_S17 = nullptr,
               *M_S18 = nullptr, *M_S19 = nullptr, *M_S20 = nullptr;
    TOpenDialog* OpenDialog = nullptr;
    TSaveDialog* SaveDialog = nullptr;

    // The call's multi-line flag: GetEditorText joins lines with "|" when set, with " " otherwise.
    bool MultiLine = true;

    // Text split at each "|" into the memo's lines (none for an empty text).
    void SetEditorText(const String& Text);
    String GetEditorText() const;

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormActivate(TObject* Sender);
    void M_FileOpenClick(TObject* Sender);
    void M_FileSaveAsClick(TObject* Sender);
    // A character button: its caption replaces the memo's selection.
    void M_SClick(TObject* Sender);
};

// Runs the text editor modally on Text; on OK the edited text goes to OnSetText (with Owner as Sender)
// and the answer is True. A read-only call shows only the close button and answers False.
bool ShowTextEditor(TComponent* Owner, bool MultiLine, bool ReadOnly, Integer MaxLength, const String& Text,
                    const TSetTextEvent& OnSetText);

// The component library's text editor service, answered by ShowTextEditor.
void InstallTextEditorService();
