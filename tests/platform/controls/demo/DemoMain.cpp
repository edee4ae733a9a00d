// The gallery form (Gallery.dfm) shown as a real window. Once it has been painted it prints the screen
// position of its client area ("CLIENT x y") and of a few controls ("AT name x y"), then READY, and quits
// on a line from standard input (or after a minute).
#include "Gallery.h"

#include "platform/controls/PlatformControls.h"
#include "platform/core/Modules.h"
#include "platform/windows/Display.h"
#include "tests/DemoRun.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    PrepareDisplay();
    QApplication App(argc, argv);
    InitializePlatformControls();
    RegisterClass(TF_Gallery::StaticClass());
    auto* G = Create<TF_Gallery>(Application);
    Application->SetMainForm(G);
    G->Show();
    SetTimer(nullptr, 0, 1000, [G](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        const TPoint Client = G->ClientToScreen(TPoint(0, 0));
        std::printf("CLIENT %d %d\n", Client.X, Client.Y);
        for (TControl* C : std::initializer_list<TControl*>{G->Shape1, G->PaintBox1, G->Image1, G->ListBox1, G->Edit1}) {
            const TPoint P = C->ClientToScreen(TPoint(0, 0));
            std::printf("AT %s %d %d\n", qPrintable(C->Name()), P.X, P.Y);
        }
        std::printf("READY\n");
        std::fflush(stdout);
    });
    return RunDemoUntilQuit();
}
