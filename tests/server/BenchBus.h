#pragma once
// What the host-link benchmarks share: the application object the bus code needs (the benchmark main
// makes none) and one private dbus-daemon for the whole binary (the process's session bus connection is
// made once, so every benchmark must use the same daemon).
#include "host/PrivateBus.h"

#include <QCoreApplication>
#include <QString>

#include <memory>

inline QCoreApplication* BenchApp() {
    static int Argc = 1;
    static char Name[] = "ard_benchmarks";
    static char* Argv[] = {Name, nullptr};
    static QCoreApplication* A = QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(Argc, Argv);
    return A;
}

// Starts the daemon on first use; false when it cannot be started.
inline bool BenchBus() {
    static std::unique_ptr<TPrivateBus> B;
    static bool Started = false;
    if (!B) {
        BenchApp();
        B = std::make_unique<TPrivateBus>();
        Started = B->Start();
    }
    return Started;
}
