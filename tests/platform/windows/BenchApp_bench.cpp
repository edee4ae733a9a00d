#include "BenchApp.h"

#include "platform/core/Modules.h"
#include "platform/forms/Forms.h"
#include "platform/windows/Display.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

namespace {
QApplication* BenchApp = nullptr;
}  // namespace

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
    BenchApp = new QApplication(Argc, Argv);
    InitializePlatformForms();
}

// The program ends its application as every Qt program does, before the statics go: the modules shut
// down, and what lives as long as the application (the CAD text faces, the font database) is freed,
// so that the sanitizer build's leak check passes.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (BenchApp) {
        FinalizeModules();
        delete BenchApp;
        BenchApp = nullptr;
    }
    return 0;
}
