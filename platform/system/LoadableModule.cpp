/*
 * Tries the candidate paths in order and returns the function from the first module that both
 * loads and exports it.
 */
#include "platform/system/LoadableModule.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>

void* LoadModuleFunction(const char* FileName, const char* BuildPath, const char* Function, const char* What) {
    QStringList Paths;
    if (QCoreApplication::instance())
        Paths << QCoreApplication::applicationDirPath() + QLatin1Char('/') + QString::fromUtf8(FileName);
    Paths << QString::fromUtf8(BuildPath);
    for (const QString& Path : Paths) {
        if (!QFileInfo(Path).isFile()) continue;
        // RTLD_NOW resolves the module's symbols here, so a missing one fails the load instead of
        // a later call.
        void* Handle = dlopen(QFile::encodeName(Path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!Handle) {
            if (What) qWarning("%s: %s", What, dlerror());
            continue;
        }
        if (void* F = dlsym(Handle, Function)) return F;
        // Lacking the function, this module is closed and the next path tried.
        dlclose(Handle);
    }
    if (What) qWarning("%s: the module %s was not found", What, FileName);
    return nullptr;
}
