/*
 * Builds each dialog's filter from string-table captions and fixed masks, then passes it to one
 * template that makes the dialog and runs it. The captions are looked up by number at every call,
 * so the string table has to be registered before a dialog opens.
 */
#include "drawing/config/DrawFileDialogs.h"

#include "objects/tools/Settings.h"
#include "platform/core/StringTable.h"
#include "platform/system/FileDialogs.h"

namespace {
// TDialog picks the open or save form. The dialog is a local without an owner, so it is gone when
// the call returns.
template <class TDialog>
bool Run(String& FileName, Word HelpContext, const String& Filter, const String& DefaultExt, Integer TitleId) {
    TDialog Dialog(nullptr);
    return ExecuteFileDialog(FileName, &Dialog, HelpContext, Filter, DefaultExt, LoadStr(TitleId));
}
}  // namespace

void RegisterDrawFileDialogStrings() { RegisterStringTable(QStringLiteral(":/drawconfig/DrawFileDialogs.str")); }

bool OpenDrawingFileDialog(String& FileName) {
    const String Filter = LoadStr(10258) + QStringLiteral(" (*.*)|*.dxf;*.dwg;|") + LoadStr(10262) +
                          QStringLiteral(" DXF (*.dxf)|*.dxf|") + LoadStr(10262) + QStringLiteral(" DWG (*.dwg)|*.dwg");
    return Run<TOpenDialog>(FileName, 60100, Filter, QStringLiteral("dxf;dwg,"), 10259);
}

bool SaveDXFDWGFileDialog(String& FileName) {
    const String Filter = LoadStr(10258) + QStringLiteral(" (*.*)|*.*|") + LoadStr(10273) +
                          QStringLiteral(" (*.dxf)|*.dxf|") + LoadStr(10274) + QStringLiteral(" (*.dwg)|*.dwg");
    return Run<TSaveDialog>(FileName, 60120, Filter, QStringLiteral("dwg"), 10272);
}

bool SaveEMFWMFFileDialog(String& FileName) {
    const String Filter = LoadStr(10258) + QStringLiteral(" (*.*)|*.emf;*.wmf|") + LoadStr(10277) +
                          QStringLiteral(" (*.emf)|*.emf|") + LoadStr(10276) + QStringLiteral(" (*.wmf)|*.wmf");
    return Run<TSaveDialog>(FileName, 60130, Filter, QStringLiteral("emf"), 10275);
}

bool SaveDrawingFileDialog(String& FileName, const String& Ext) {
    // An Ext of "DWG" or "dwg" gives the same dialog: "DWG (*.dwg)" in the caption, "*.dwg" as the
    // mask and "dwg" as the default extension.
    const String Lower = Ext.toLower();
    const String Filter = LoadStr(10262) + QStringLiteral(" ") + Ext.toUpper() + QStringLiteral(" (*.") + Lower +
                          QStringLiteral(")|*.") + Lower;
    return Run<TSaveDialog>(FileName, 60110, Filter, Lower, 10261);
}
