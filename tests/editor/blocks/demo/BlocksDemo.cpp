// The block catalogue on a real display for the Xvfb test: the system blocks of the folder named by
// ARD_BLOCKS_FOLDER in their catalogue dialog, rows drawn with their blocks and the chosen block in the
// preview. Once painted it prints "FORM left top width height", "ROW left top right bottom" (the current
// row), "OTHER left top right bottom" (the row below it), "PREVIEW left top right bottom" (all on the
// screen) and READY; it quits on a line from standard input.
#include "catalog/CatDlg.h"
#include "catalog/CatListBox.h"
#include "catalog/DMActions.h"
#include "editor/blocks/BlocksInit.h"
#include "editor/blocks/SystemBlocks.h"
#include "platform/windows/Display.h"
#include "tests/DemoRun.h"

#include <QApplication>

#include <cstdio>

namespace {

TCustomForm* CurrentDialog() {
    for (int I = Screen->FormCount() - 1; I >= 0; --I)
        if (Screen->Forms(I)->Visible() && !Screen->Forms(I)->Parent()) return Screen->Forms(I);
    return nullptr;
}

void PrintRect(const char* Name, TControl* C, TRect R) {
    const TPoint A = C->ClientToScreen(TPoint(R.Left, R.Top)), B = C->ClientToScreen(TPoint(R.Right, R.Bottom));
    std::printf("%s %d %d %d %d\n", Name, A.X, A.Y, B.X, B.Y);
}

}  // namespace

int main(int argc, char** argv) {
    PrepareDisplay();
    QApplication App(argc, argv);
    InitializeBlocks();
    Create<TDM_Actions>(Application);
    auto* Blocks = new TSystemBlocks(Application);
    SetSystemBlocks(Blocks);
    InstallBlockServices();
    Blocks->Load(QString::fromLocal8Bit(qgetenv("ARD_BLOCKS_FOLDER")));

    SetTimer(nullptr, 0, 1500, [](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        auto* F = dynamic_cast<TF_Cat*>(CurrentDialog());
        if (!F) return;
        std::printf("FORM %d %d %d %d\n", F->Left(), F->Top(), F->Width(), F->Height());
        TCatListBox* L = F->LB_Items;
        if (L->ItemIndex() >= 0) {
            PrintRect("ROW", L, L->ItemRect(L->ItemIndex()));
            if (L->ItemIndex() + 1 < L->Items()->Count()) PrintRect("OTHER", L, L->ItemRect(L->ItemIndex() + 1));
        }
        if (F->PicWnd->Visible()) PrintRect("PREVIEW", F->PicWnd, F->PicWnd->ClientRect());
        std::printf("READY\n");
        std::fflush(stdout);
    });
    SetTimer(nullptr, 0, 100, [Blocks](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        String Result;
        Blocks->Cat_SystemBlocks->Select(QStringLiteral("ZAW_TERM"), nullptr, Result);
        Application->Terminate();
    });
    return RunDemoUntilQuit();
}
