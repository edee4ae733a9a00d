/*
 * Edits a text in a memo dialog, where the caller's string uses a vertical bar as line separator.
 * ShowTextEditor splits the string into lines, runs the form and passes the joined result to the
 * caller's event after OK. The same form serves as a viewer when read-only, in which case nothing
 * is passed back. Controls elsewhere reach it through a service object that
 * InstallTextEditorService registers.
 */
#include "TextEditor.h"

#include "catalog/DMActions.h"
#include "objects/tools/FormPlacement.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/Reflection.h"
#include "platform/system/FileDialogs.h"
#include "toolbars/BarItems.h"
#include "toolbars/BarManager.h"

BEGIN_CLASS(TF_TextEditor, TBar_Form)
    PUBLISHED_FIELD("M_Text", &TF_TextEditor::M_Text)
    PUBLISHED_FIELD("Btn_Ok", &TF_TextEditor::Btn_Ok)
    PUBLISHED_FIELD("Btn_Cancel", &TF_TextEditor::Btn_Cancel)
    PUBLISHED_FIELD("Btn_Help", &TF_TextEditor::Btn_Help)
    PUBLISHED_FIELD("Btn_Close", &TF_TextEditor::Btn_Close)
    PUBLISHED_FIELD("BarManager1", &TF_TextEditor::BarManager1)
    PUBLISHED_FIELD("G_NotReadOnly", &TF_TextEditor::G_NotReadOnly)
    PUBLISHED_FIELD("M_EditUndo", &TF_TextEditor::M_EditUndo)
    PUBLISHED_FIELD("M_EditCut", &TF_TextEditor::M_EditCut)
    PUBLISHED_FIELD("M_EditCopy", &TF_TextEditor::M_EditCopy)
    PUBLISHED_FIELD("M_EditPaste", &TF_TextEditor::M_EditPaste)
    PUBLISHED_FIELD("M_EditDelete", &TF_TextEditor::M_EditDelete)
    PUBLISHED_FIELD("M_FileOpen", &TF_TextEditor::M_FileOpen)
    PUBLISHED_FIELD("M_FileSaveAs", &TF_TextEditor::M_FileSaveAs)
    PUBLISHED_FIELD("M_S2", &TF_TextEditor::M_S2)
    PUBLISHED_FIELD("M_S3", &TF_TextEditor::M_S3)
    PUBLISHED_FIELD("M_S4", &TF_TextEditor::M_S4)
    PUBLISHED_FIELD("M_S5", &TF_TextEditor::M_S5)
    PUBLISHED_FIELD("M_S6", &TF_TextEditor::M_S6)
    PUBLISHED_FIELD("M_S7", &TF_TextEditor::M_S7)
    PUBLISHED_FIELD("M_S8", &TF_TextEditor::M_S8)
    PUBLISHED_FIELD("M_S9", &TF_TextEditor::M_S9)
    PUBLISHED_FIELD("M_S10", &TF_TextEditor::M_S10)
    PUBLISHED_FIELD("M_S11", &TF_TextEditor::M_S11)
    PUBLISHED_FIELD("M_S12", &TF_TextEditor::M_S12)
    PUBLISHED_FIELD("M_S13", &TF_TextEditor::M_S13)
    PUBLISHED_FIELD("M_S14", &TF_TextEditor::M_S14)
    PUBLISHED_FIELD("M_S15", &TF_TextEditor::M_S15)
    PUBLISHED_FIELD("M_S16", &TF_TextEditor::M_S16)
    PUBLISHED_FIELD("M_S17", &TF_TextEditor::M_S17)
    PUBLISHED_FIELD("M_S18", &TF_TextEditor::M_S18)
    PUBLISHED_FIELD("M_S19", &TF_TextEditor::M_S19)
    PUBLISHED_FIELD("M_S20", &TF_TextEditor::M_S20)
    PUBLISHED_FIELD("OpenDialog", &TF_TextEditor::OpenDialog)
    PUBLISHED_FIELD("SaveDialog", &TF_TextEditor::SaveDialog)
    PUBLISHED_METHOD("FormCreate", &TF_TextEditor::FormCreate)
    PUBLISHED_METHOD("FormDestroy", &TF_TextEditor::FormDestroy)
    PUBLISHED_METHOD("FormActivate", &TF_TextEditor::FormActivate)
    PUBLISHED_METHOD("M_FileOpenClick", &TF_TextEditor::M_FileOpenClick)
    PUBLISHED_METHOD("M_FileSaveAsClick", &TF_TextEditor::M_FileSaveAsClick)
    PUBLISHED_METHOD("M_SClick", &TF_TextEditor::M_SClick)
END_CLASS

void TF_TextEditor::SetEditorText(const String& Text) {
    TStrings* L = M_Text->Lines();
    L->Clear();
    // An empty text leaves no lines at all, whereas the split below would add one empty line.
    if (Text.isEmpty()) return;
    String Rest = Text;
    // Each bar ends a line and the remainder is added last, so "a||b" gives three lines, the
    // middle one empty, and a text ending in a bar gets an empty last line.
    for (qsizetype I = Rest.indexOf(QLatin1Char('|')); I >= 0; I = Rest.indexOf(QLatin1Char('|'))) {
        L->Add(Rest.left(I));
        Rest = Rest.mid(I + 1);
    }
    L->Add(Rest);
}

String TF_TextEditor::GetEditorText() const {
    const TStrings* L = M_Text->Lines();
    String S;
    for (Integer I = 0; I < L->Count(); ++I) {
        // Without MultiLine the lines are joined by blanks, so "a|b" loaded and accepted unchanged
        // comes back as "a b".
        if (I > 0) S += MultiLine ? QLatin1Char('|') : QLatin1Char(' ');
        S += L->Strings(I);
    }
    return S;
}

void TF_TextEditor::FormCreate(TObject*) {
    LoadFormPlacement(this, 1);
    // The editing buttons run the application's edit actions when that module exists.
    if (TDM_Actions* A = DM_Actions()) {
        const std::pair<TBarButton*, TBasicAction*> Links[] = {{M_EditUndo, A->act_EditExUndo},
                                                               {M_EditCut, A->act_EditExCut},
                                                               {M_EditCopy, A->act_EditExCopy},
                                                               {M_EditPaste, A->act_EditExPaste},
                                                               {M_EditDelete, A->act_EditExDelete}};
        // A pair with either side missing is skipped, and that button keeps whatever it had.
        for (const auto& [B, Act] : Links)
            if (B && Act) B->SetAction(Act);
    }
}

void TF_TextEditor::FormDestroy(TObject*) { SaveFormPlacement(this, 1); }

void TF_TextEditor::FormActivate(TObject*) {
    // Decided here and not in FormCreate because ShowTextEditor sets the read-only state after the
    // form has been created. A read-only text offers Close in place of OK and has the
    // G_NotReadOnly group disabled.
    const bool Editable = !M_Text->ReadOnly();
    Btn_Close->SetVisible(!Editable);
    Btn_Ok->SetVisible(Editable);
    G_NotReadOnly->SetEnabled(Editable);
    if (M_Text->CanFocus()) M_Text->SetFocus();
}

void TF_TextEditor::M_FileOpenClick(TObject*) {
    // The file replaces all lines of the memo; when the file dialog is cancelled the text stays as
    // it was.
    if (OpenDialog->Execute()) M_Text->Lines()->LoadFromFile(OpenDialog->FileName());
}

void TF_TextEditor::M_FileSaveAsClick(TObject*) {
    if (SaveDialog->Execute()) M_Text->Lines()->SaveToFile(SaveDialog->FileName());
}

void TF_TextEditor::M_SClick(TObject* Sender) {
    if (M_Text->ReadOnly()) return;
    // The pressed button's caption is itself the text inserted, in place of the selection, so
    // changing a caption changes what is typed.
    if (auto* B = dynamic_cast<TBarButton*>(Sender)) M_Text->SetSelText(B->Caption());
}

bool ShowTextEditor(TComponent* Owner, bool MultiLine, bool ReadOnly, Integer MaxLength, const String& Text,
                    const TSetTextEvent& OnSetText) {
    auto* F = Create<TF_TextEditor>(Owner);
    bool Ok = false;
    try {
        F->SetEditorText(Text);
        F->M_Text->SetMaxLength(MaxLength);
        F->MultiLine = MultiLine;
        F->M_Text->SetReadOnly(ReadOnly);
        F->M_Text->SetScrollBars(ReadOnly ? ssVertical : ssBoth);
        // A read-only run returns False whatever button closed it. Otherwise OK returns True even
        // without an event to call. The event runs while the form still exists, and if it throws
        // the form is freed before the exception goes on.
        if (F->ShowModal() == mrOk && !ReadOnly) {
            const String NewText = F->GetEditorText();
            if (OnSetText) OnSetText(Owner, NewText);
            Ok = true;
        }
    } catch (...) {
        FreeObject(F);
        throw;
    }
    FreeObject(F);
    return Ok;
}

namespace {
class TTextEditorDialog : public TTextEditorService {
public:
    // The leading :: below is needed because this method hides the free function of the same name.
    // The arguments change order on the way: Text comes second here and fifth there. The result is
    // dropped, so the caller learns of an accepted text only through OnSetText.
    void ShowTextEditor(TControl* Control, const String& Text, bool MultiLine, bool ReadOnly, Integer MaxLength,
                        const TSetTextEvent& OnSetText) override {
        ::ShowTextEditor(Control, MultiLine, ReadOnly, MaxLength, Text, OnSetText);
    }
};
}  // namespace

void InstallTextEditorService() {
    // Static because the registered pointer has to stay valid after this function returns; a
    // repeated call registers the same object again.
    static TTextEditorDialog Service;
    SetTextEditorService(&Service);
}
