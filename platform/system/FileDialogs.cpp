/*
 * Publishes the properties of the file dialog classes and runs the dialogs through the file dialog
 * service. Execute copies the properties into a request, passes it to RunFileDialog and copies an
 * accepted answer back. The dialog's options travel as OFN_ flag bits.
 */
#include "FileDialogs.h"

#include "platform/core/Modules.h"

BEGIN_CLASS(TCommonDialog, TComponent)
    PROPERTY("HelpContext", &TCommonDialog::HelpContext, &TCommonDialog::SetHelpContext) DEFAULT(0)
    EVENT("OnClose", &TCommonDialog::OnClose)
    EVENT("OnShow", &TCommonDialog::OnShow)
END_CLASS

BEGIN_CLASS(TOpenDialog, TCommonDialog)
    PROPERTY("DefaultExt", &TOpenDialog::FDefaultExt, &TOpenDialog::SetDefaultExt)
    PROPERTY("FileEditStyle", &TOpenDialog::FileEditStyle, &TOpenDialog::SetFileEditStyle) DEFAULT(fsEdit)
    PROPERTY("FileName", &TOpenDialog::FFileName, &TOpenDialog::SetFileName)
    PROPERTY("Filter", &TOpenDialog::FFilter, &TOpenDialog::SetFilter)
    PROPERTY("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex) DEFAULT(1)
    PROPERTY("InitialDir", &TOpenDialog::FInitialDir, &TOpenDialog::SetInitialDir)
    PROPERTY("Options", &TOpenDialog::Options, &TOpenDialog::SetOptions)
        DEFAULT((TOpenOptions{ofHideReadOnly, ofEnableSizing}))
    PROPERTY("Title", &TOpenDialog::FTitle, &TOpenDialog::SetTitle)
END_CLASS

BEGIN_CLASS(TSaveDialog, TOpenDialog)
END_CLASS

uint32_t OpenOptionsToFlags(TOpenOptions Options) {
    static constexpr struct {
        TOpenOption Option;
        uint32_t Flag;
    } Map[] = {
        {ofReadOnly, OFN_READONLY},
        {ofOverwritePrompt, OFN_OVERWRITEPROMPT},
        {ofHideReadOnly, OFN_HIDEREADONLY},
        {ofNoChangeDir, OFN_NOCHANGEDIR},
        {ofShowHelp, OFN_SHOWHELP},
        {ofNoValidate, OFN_NOVALIDATE},
        {ofAllowMultiSelect, OFN_ALLOWMULTISELECT},
        {ofExtensionDifferent, OFN_EXTENSIONDIFFERENT},
        {ofPathMustExist, OFN_PATHMUSTEXIST},
        {ofFileMustExist, OFN_FILEMUSTEXIST},
        {ofCreatePrompt, OFN_CREATEPROMPT},
        {ofShareAware, OFN_SHAREAWARE},
        {ofNoReadOnlyReturn, OFN_NOREADONLYRETURN},
        {ofNoTestFileCreate, OFN_NOTESTFILECREATE},
        {ofNoNetworkButton, OFN_NONETWORKBUTTON},
        {ofNoLongNames, OFN_NOLONGNAMES},
        {ofNoDereferenceLinks, OFN_NODEREFERENCELINKS},
        {ofEnableSizing, OFN_ENABLESIZING},
    };
    // Each option in the set contributes its own bit, so ofHideReadOnly with ofEnableSizing gives
    // 0x00800004. An option without a row in the table would be dropped silently.
    uint32_t Flags = 0;
    for (const auto& M : Map)
        if (Options.Contains(M.Option)) Flags |= M.Flag;
    return Flags;
}

TOpenDialog::TOpenDialog(TComponent* AOwner)
    : TCommonDialog(AOwner), FHistoryList(std::make_unique<TStringList>()), FFiles(std::make_unique<TStringList>()) {}

// Returns true only when the user accepted. On a cancel the file name, filter index and file list
// keep their values from before the call.
bool TOpenDialog::Execute() {
    TFileDialogRequest R;
    R.Kind = Kind();
    R.Title = FTitle;
    R.FileName = FFileName;
    R.InitialDir = FInitialDir;
    R.Filter = FFilter;
    R.FilterIndex = FFilterIndex;
    R.DefaultExt = FDefaultExt;
    R.Options = OpenOptionsToFlags(FOptions);
    R.HelpContext = HelpContext();
    R.HistoryCombo = FFileEditStyle == fsComboBox;
    for (Integer I = 0; I < FHistoryList->Count(); ++I) R.History.append(FHistoryList->Strings(I));
    // The request is already complete here, so properties changed in an OnShow handler do not
    // affect this run.
    OnShow(this);
    const TFileDialogAnswer A = RunFileDialog(R);
    // Fires after a cancel too, and before the answer is stored, so a handler still sees the
    // former file name.
    OnClose(this);
    if (!A.Accepted) return false;
    FFileName = A.FileName;
    FFilterIndex = A.FilterIndex;
    FFiles->Clear();
    // An answer may name its file only in FileName; the list then gets that one entry, so it is
    // never empty after an accepted dialog.
    FFiles->AddStrings(A.Files.isEmpty() ? QStringList{A.FileName} : A.Files);
    return true;
}

void InitializeSystemDialogs() {
    StartModule("system dialogs", [] {
        // A further dialog class needs an entry in this list besides its property block above.
        for (TClass C : {TOpenDialog::StaticClass(), TSaveDialog::StaticClass()}) RegisterClass(C);
    });
}
