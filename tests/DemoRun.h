#pragma once
// The message loop of the Xvfb demos: it ends when the test writes "quit" to the demo's standard input
// or goes (its end of the pipe closes), or after CTest's own limit of ten minutes so that a forgotten demo
// never outlives the test run; then the modules are finalised.
#include "platform/core/Modules.h"
#include "platform/forms/Forms.h"
#include "platform/windows/WinApi.h"

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <string>

#include <unistd.h>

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

// The same loop for a demo driven by commands: each line of the standard input goes to Command, and the
// first line it does not take (or the end of the input) ends the demo.
inline int RunDemoCommands(const std::function<bool(const std::string&)>& Command) {
    SetTimer(nullptr, 0, 600000, [](HWND, UINT, UINT_PTR, DWORD) { Application->Terminate(); });
    QSocketNotifier Input(0, QSocketNotifier::Read);
    std::string Line;
    QObject::connect(&Input, &QSocketNotifier::activated, [&] {
        char C;
        while (::read(0, &C, 1) == 1) {
            if (C != '\n') {
                Line += C;
                continue;
            }
            const std::string Taken = Line;
            Line.clear();
            if (Command(Taken)) return;
            break;
        }
        Input.setEnabled(false);
        Application->Terminate();
    });
    Application->Run();
    FinalizeModules();
    return 0;
}
