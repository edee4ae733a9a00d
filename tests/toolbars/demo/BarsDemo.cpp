// The bars of the window tests on a real window. Once painted it prints where the File title is
// ("AT File x y", screen centre; "TITLE left top right bottom"), the top dock ("DOCK x y width height") and READY; then it reports "OPENED name" and "CLOSED name" as menus
// open and close, and "COMMAND caption" for each command run. It quits on a line from standard input
// (or after a minute).
#include "DemoBars.h"

#include "toolbars/BarDocks.h"
#include "toolbars/BarLinks.h"
#include "toolbars/BarRegistry.h"
#include "toolbars/BarWindows.h"
#include "toolbars/ToolbarsInit.h"

#include "platform/controls/StdCtrls.h"
#include "platform/core/Modules.h"
#include "platform/forms/Forms.h"
#include "platform/windows/Display.h"
#include "tests/DemoRun.h"

#include <QApplication>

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
    SetTimer(nullptr, 0, 1000, [](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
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
        Say("READY");
    });
    return RunDemoUntilQuit();
}
