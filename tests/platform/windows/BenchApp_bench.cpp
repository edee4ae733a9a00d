#include "BenchApp.h"

#include "platform/forms/Forms.h"
#include "platform/windows/Display.h"

#include <QApplication>

#include <cstdlib>
#include <ctime>

double ProcessCpuNs() {
    timespec T;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
    return double(T.tv_sec) * 1e9 + double(T.tv_nsec);
}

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
