// The Customize dialog on a real window: the demo bars with customizing switched on. Once painted it
// prints the dialog's window ("DIALOG left top right bottom") and the first row of its toolbar list
// ("ROW left top right bottom"), then READY. It quits on a line from standard input (or after a minute).
#include "DemoBars.h"

#include "toolbars/CustomizeForm.h"
#include "toolbars/ToolbarsInit.h"

#include "platform/core/Modules.h"
#include "platform/forms/Forms.h"
#include "platform/windows/Display.h"
#include "tests/DemoRun.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    PrepareDisplay();
    QApplication App(argc, argv);
    InitializeToolbars();
    auto* Form = new TForm(Application, TCustomForm::TCreateNew{});
    Form->AfterConstruction();
    Form->SetCaption(QStringLiteral("Bars"));
    Form->SetBounds(40, 40, 500, 300);
    auto* Manager = new TBarManager(Form);
    Manager->SetStyle(bmsEnhanced);
    static TDemoBars Bars;
    Bars.Build(Form, Manager);
    Manager->Categories()->Add(QStringLiteral("File"));
    Manager->Categories()->Add(QStringLiteral("Tools"));
    for (TBarItem* I : std::initializer_list<TBarItem*>{Bars.Open, Bars.Save, Bars.Exit}) I->SetCategory(1);
    for (TBarItem* I : std::initializer_list<TBarItem*>{Bars.New, Bars.Bold, Bars.Cut, Bars.Name, Bars.Layer}) I->SetCategory(2);
    Application->SetMainForm(Form);
    Form->Show();
    Manager->SetCustomizing(true);
    SetTimer(nullptr, 0, 1000, [](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        TBarCustomizingForm* D = BarCustomizingForm();
        if (!D) {
            std::printf("NO DIALOG\n");
            std::fflush(stdout);
            return;
        }
        TRect R;
        GetWindowRect(D->Handle(), &R);
        std::printf("DIALOG %d %d %d %d\n", R.Left, R.Top, R.Right, R.Bottom);
        TRect Row = D->BarsList->ItemRect(0);
        TPoint TL(Row.Left, Row.Top), BR(Row.Right, Row.Bottom);
        ::ClientToScreen(D->BarsList->Handle(), &TL);
        ::ClientToScreen(D->BarsList->Handle(), &BR);
        std::printf("ROW %d %d %d %d\n", TL.X, TL.Y, BR.X, BR.Y);
        std::printf("READY\n");
        std::fflush(stdout);
    });
    return RunDemoUntilQuit();
}
