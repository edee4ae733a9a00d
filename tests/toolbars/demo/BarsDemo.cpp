// The bars of the window tests on a real window. Once painted it prints where the File title is
// ("AT File x y", screen centre; "TITLE left top right bottom"), the top dock ("DOCK x y width height"), the
// Tools bar's first button ("TOOL x y") and READY; then it reports "HINT left top right bottom" whenever
// the bar hint shows, "OPENED name" and "CLOSED name" as menus open and close, and "COMMAND caption" for each command run. It quits on a line from standard input
// (or after a minute). With ARD_DEMO_FLOAT set the Tools bar floats: it prints "FLOAT left top right
// bottom" and "CAPTION x y" (a point of its caption, screen) before READY, "MOVING" once a bar's move has
// started, and "FLOATAT left top" each
// time its window has moved.
#include "DemoBars.h"

#include "toolbars/BarDocks.h"
#include "toolbars/BarHint.h"
#include "toolbars/BarLinks.h"
#include "toolbars/BarMove.h"
#include "toolbars/BarRegistry.h"
#include "toolbars/BarWindows.h"
#include "toolbars/ToolbarsInit.h"

#include "platform/controls/StdCtrls.h"
#include "platform/core/Modules.h"
#include "platform/forms/Forms.h"
#include "platform/windows/Display.h"
#include "tests/DemoRun.h"

#include <QApplication>

#include <cstdlib>

#include <cstdio>

namespace {
void Say(const std::string& Line) {
    std::printf("%s\n", Line.c_str());
    std::fflush(stdout);
}
}  // namespace

int main(int argc, char** argv) {
    PrepareDisplay();
    QApplication App(argc, argv);
    InitializeToolbars();
    auto* Form = new TForm(Application, TCustomForm::TCreateNew{});
    Form->AfterConstruction();
    Form->SetCaption(QStringLiteral("Bars"));
    Form->SetBounds(80, 60, 500, 300);
    auto* Manager = new TBarManager(Form);
    Manager->SetStyle(bmsStandard);
    auto* Edit = new TEdit(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(20, 200, 120, 22);
    static TDemoBars Bars;
    Bars.OnCommand = [](const std::string& C) { Say("COMMAND " + C); };
    Bars.Build(Form, Manager);
    for (TBarSubItem* S : {Bars.File, Bars.EditMenu}) {
        const std::string N = StripAccelerators(S->Caption()).toStdString();
        S->OnPopup = [N](TObject*) { Say("OPENED " + N); };
        S->OnCloseUp = [N](TObject*) { Say("CLOSED " + N); };
    }
    Application->SetMainForm(Form);
    Form->Show();
    Edit->SetFocus();
    static const bool Float = std::getenv("ARD_DEMO_FLOAT") != nullptr;
    if (Float) {
        Bars.Tools->SetFloatLeft(620);
        Bars.Tools->SetFloatTop(120);
        Bars.Tools->SetDockingStyle(dsNone);
    }
    SetTimer(nullptr, 0, 1000, [](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        if (Float) {
            auto* T = dynamic_cast<TBarControl*>(Bars.Tools->ItemLinks()->BarControl());
            TRect R;
            GetWindowRect(T->Handle(), &R);
            std::printf("FLOAT %d %d %d %d\n", R.Left, R.Top, R.Right, R.Bottom);
            const TRect C = T->GetCaptionRect();
            std::printf("CAPTION %d %d\n", R.Left + C.Left + 30, R.Top + C.Top + C.Height() / 2);
            SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) {
                static TRect Last;
                static bool SaidMoving = false;
                if (BarMoving() && !SaidMoving) {
                    SaidMoving = true;
                    Say("MOVING");
                }
                auto* W = dynamic_cast<TBarControl*>(Bars.Tools->ItemLinks()->BarControl());
                if (!W || !W->HandleAllocated() || Bars.Tools->DockingStyle() != dsNone) return;
                TRect Now;
                GetWindowRect(W->Handle(), &Now);
                if (Now.Left == Last.Left && Now.Top == Last.Top) return;
                if (Last.Right != 0) Say("FLOATAT " + std::to_string(Now.Left) + " " + std::to_string(Now.Top));
                Last = Now;
            });
        }
        TBarItemLink* L = Bars.MainMenu->ItemLinks()->Items(0);
        auto* W = BarWindowOf(Bars.MainMenu->ItemLinks()->BarControl());
        TPoint P((L->ItemRect.Left + L->ItemRect.Right) / 2, (L->ItemRect.Top + L->ItemRect.Bottom) / 2);
        ::ClientToScreen(W->Handle(), &P);
        std::printf("AT File %d %d\n", P.X, P.Y);
        TPoint TL(L->ItemRect.Left, L->ItemRect.Top), BR(L->ItemRect.Right, L->ItemRect.Bottom);
        ::ClientToScreen(W->Handle(), &TL);
        ::ClientToScreen(W->Handle(), &BR);
        std::printf("TITLE %d %d %d %d\n", TL.X, TL.Y, BR.X, BR.Y);
        TDockControl* D = Bars.MainMenu->BarManager()->Bars()->EdgeDock(dsTop);
        const TPoint O = D->ClientToScreen(TPoint(0, 0));
        std::printf("DOCK %d %d %d %d\n", O.X, O.Y, D->Width(), D->Height());
        // The Tools bar's first button, whose hint the test waits for, and the hint whenever it shows.
        TBarItemLink* N = Bars.Tools->ItemLinks()->Items(0);
        auto* TW = BarWindowOf(Bars.Tools->ItemLinks()->BarControl());
        TPoint B((N->ItemRect.Left + N->ItemRect.Right) / 2, (N->ItemRect.Top + N->ItemRect.Bottom) / 2);
        ::ClientToScreen(TW->Handle(), &B);
        std::printf("TOOL %d %d\n", B.X, B.Y);
        SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
            static bool Was = false;
            if (BarHintVisible() == Was) return;
            if ((Was = BarHintVisible())) {
                TRect R;
                GetWindowRect(BarHintWindow()->Handle(), &R);
                std::printf("HINT %d %d %d %d\n", R.Left, R.Top, R.Right, R.Bottom);
                std::fflush(stdout);
            }
        });
        Say("READY");
    });
    return RunDemoUntilQuit();
}
