#include "BenchApp.h"

#include "platform/forms/Forms.h"
#include "platform/windows/Display.h"

#include <QApplication>

#include <cstdlib>

void EnsureBenchApp() {
    if (QCoreApplication::instance()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    PrepareDisplay();
    static int Argc = 1;
    static char Name[] = "ard_benchmarks";
    static char* Argv[] = {Name, nullptr};
    static QApplication* App = new QApplication(Argc, Argv);
    (void)App;
    InitializePlatformForms();
}
