#include "platform/printing/PrintSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace PrintSupport {

// Never unloaded: printers and dialogs made by it may live until the end.
const TModule* Module() {
    static const TModule* const Loaded = []() -> const TModule* {
        QStringList Paths;
        if (QCoreApplication::instance())
            Paths << QCoreApplication::applicationDirPath() + QStringLiteral("/" ARD_PRINT_MODULE_NAME);
        Paths << QStringLiteral(ARD_PRINT_MODULE);
        for (const QString& Path : Paths) {
            if (!QFileInfo(Path).isFile()) continue;
            void* Handle = dlopen(QFile::encodeName(Path).constData(), RTLD_NOW | RTLD_LOCAL);
            if (!Handle) {
                qWarning("Printing: %s", dlerror());
                continue;
            }
            if (auto F = reinterpret_cast<TModuleFunction>(dlsym(Handle, ModuleFunctionName)))
                if (const TModule* M = F()) return M;
            dlclose(Handle);
        }
        qWarning("Printing: the module %s was not found; nothing can be printed", ARD_PRINT_MODULE_NAME);
        return nullptr;
    }();
    return Loaded;
}

}  // namespace PrintSupport
