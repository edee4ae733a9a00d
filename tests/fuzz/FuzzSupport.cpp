/*
 * Holds the process-wide state the fuzz targets run in: the temporary folder and the Qt
 * application. Start-up works once, even after a shutdown, because its flag is not reset. Shutdown
 * finalises the modules while both still exist, and does nothing without an application.
 */
#include "FuzzSupport.h"

#include "platform/core/Modules.h"
#include "platform/system/Registry.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {
QTemporaryDir* Folder = nullptr;
QApplication* App = nullptr;
}  // namespace

void FuzzStartUp() {
    static bool Started = false;
    if (Started) return;
    Started = true;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Folder = new QTemporaryDir();
    setenv("XDG_CONFIG_HOME", Folder->path().toLocal8Bit().constData(), 1);
    // QApplication keeps references to these arguments, so they are static to outlive this call.
    static int Argc = 1;
    static char Name[] = "fuzz";
    static char* Argv[] = {Name, nullptr};
    App = new QApplication(Argc, Argv);  // lives as long as the process
    SetRegistryFolder(Folder->path() + QStringLiteral("/registry"));
    InitializePlatform();
}

void FuzzShutDown() {
    if (!App) return;
    FinalizeModules();
    delete App;
    App = nullptr;
    delete Folder;
    Folder = nullptr;
}

String FuzzFolder() { return Folder ? Folder->path() : String(); }

void FuzzCheckFailed(const char* Condition, const char* File, int Line) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", File, Line, Condition);
    std::abort();
}
