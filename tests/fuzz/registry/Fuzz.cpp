// The registry stand-in's files: the bytes as the file of the current user's root, every key and value
// read, then a value written (which writes the whole file again) and everything read back.
#include "FuzzSupport.h"

#include "platform/system/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    return 0;
}

namespace {
// Reads every value of the key and walks its sub-keys (a bounded number of keys in all).
void Walk(const String& Path, int& Budget) {
    TRegistry R;
    if (--Budget < 0 || !R.OpenKeyReadOnly(Path)) return;
    QStringList Values, Keys;
    R.GetValueNames(Values);
    for (const String& V : Values) {
        try {
            switch (R.GetDataType(V)) {
            case rdString:
            case rdExpandString: R.ReadString(V); break;
            case rdInteger: R.ReadInteger(V); break;
            default: R.ReadBinaryData(V); break;
            }
        } catch (const Exception&) {
        }
    }
    R.GetKeyNames(Keys);
    R.CloseKey();
    for (const String& K : Keys) Walk(Path + QLatin1Char('\\') + K, Budget);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const String Name = RegistryFileName(HKEY_CURRENT_USER);
    QDir().mkpath(QFileInfo(Name).absolutePath());
    {
        QFile F(Name);
        if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        F.write(reinterpret_cast<const char*>(Data), qint64(Size));
    }
    RegistryReload();
    int Budget = 2000;
    Walk(QStringLiteral("\\"), Budget);
    try {
        TRegistry R;
        if (R.OpenKey(QStringLiteral("\\Software\\Fuzz"), true)) R.WriteInteger(QStringLiteral("Written"), 1);
    } catch (const Exception&) {
    }
    RegistryReload();
    Budget = 2000;
    Walk(QStringLiteral("\\"), Budget);
    return 0;
}
