#pragma once
// The message loop of the Xvfb demos: it ends when the test writes "quit" to the demo's standard input
// or goes (its end of the pipe closes), or after CTest's own limit of ten minutes so that a forgotten demo
// never outlives the test run; then the modules are finalised.
#include "platform/core/Modules.h"
#include "platform/forms/Forms.h"
#include "platform/windows/WinApi.h"

#include <QObject>
#include <QSocketNotifier>

// The loop alone, for a demo that has work left (saving what was edited) before the modules go.
inline void RunDemoLoop() {
    SetTimer(nullptr, 0, 600000, [](HWND, UINT, UINT_PTR, DWORD) { Application->Terminate(); });
    QSocketNotifier Input(0, QSocketNotifier::Read);
    QObject::connect(&Input, &QSocketNotifier::activated, [&] {
        Input.setEnabled(false);
        Application->Terminate();
    });
    Application->Run();
}

inline int RunDemoUntilQuit() {
    RunDemoLoop();
    FinalizeModules();
    return 0;
}
