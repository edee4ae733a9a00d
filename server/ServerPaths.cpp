/*
 * Holds the process-wide folder variables and turns host and registry paths into local ones with
 * forward slashes; HostFolderToLocal and CommonFilesDir both pass through HostFileToLocal.
 */
#include "server/ServerPaths.h"

#include "platform/system/Registry.h"

String ExeDir;
String CatDir;
String DocDir;
String FamilyDocDir;
bool HostMode = false;

String ExeFolder(const String& Exe) {
    const int Cut = int(Exe.lastIndexOf(QLatin1Char('/')));
    if (Cut < 0) return String();
    // For "/server" the cut is at 0, where Exe.left(0) would give an empty name instead of the
    // root.
    if (Cut == 0) return QStringLiteral("/");
    return Exe.left(Cut);
}

String HostFileToLocal(const String& FileName) {
    String R = FileName;
    R.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return R;
}

String HostFolderToLocal(const String& Folder) {
    String R = HostFileToLocal(Folder);
    // An empty folder stays empty; a slash added to it would name the root.
    if (!R.isEmpty() && !R.endsWith(QLatin1Char('/'))) R += QLatin1Char('/');
    return R;
}

String CommonFilesDir() {
    TRegistry Reg;
    Reg.SetRootKey(HKEY_LOCAL_MACHINE);
    String R;
    try {
        if (Reg.OpenKeyReadOnly(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion")) &&
            Reg.ValueExists(QStringLiteral("CommonFilesDir")))
            R = Reg.ReadString(QStringLiteral("CommonFilesDir"));
    } catch (const std::exception&) {
        R.clear();  // a value of another type counts as missing
    }
    return HostFileToLocal(R);
}
