// A small form shown as a real window: a frame painted by the window layer, a windowed control and a
// graphic control painted by the class library. The form is first moved and sized in many small steps,
// each handled at once, as a dragged window is. Once it has been painted it prints where the layer
// has it ("BOUNDS"), the screen size ("SCREEN") and READY, and quits on a line from standard input
// (or after a minute).
#include "platform/core/Modules.h"
#include "platform/forms/Forms.h"
#include "platform/windows/Display.h"
#include "tests/DemoRun.h"

#include <QApplication>

#include <cstdio>

namespace {
class TDemoBox : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

protected:
    void Paint() override {
        Canvas()->Brush()->SetColor(clRed);
        Canvas()->FillRect(ClientRect());
    }
};

class TDemoMark : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;

protected:
    void Paint() override {
        Canvas()->Brush()->SetColor(clBlue);
        Canvas()->FillRect(ClientRect());
    }
};
}  // namespace

int main(int argc, char** argv) {
    PrepareDisplay();
    QApplication App(argc, argv);
    InitializePlatformForms();
    auto* Form = new TForm(Application, TCustomForm::TCreateNew{});
    Form->AfterConstruction();
    Application->SetMainForm(Form);
    Form->SetCaption(QStringLiteral("Demonstracja"));
    Form->SetBounds(40, 40, 260, 140);
    auto* Box = new TDemoBox(Form);
    Box->SetBounds(20, 20, 100, 60);
    Box->SetParent(Form);
    auto* Mark = new TDemoMark(Form);
    Mark->SetBounds(150, 20, 60, 60);
    Mark->SetParent(Form);
    Form->Show();
    SetTimer(nullptr, 0, 200, [Form](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        // The form ends at (100, 100, 320, 200); the display reports the steps while they go on.
        for (int I = 1; I <= 60; ++I) {
            Form->SetBounds(40 + I, 40 + I, 260 + I, 140 + I);
            Application->ProcessMessages();
        }
        // However long the steps took, the last one has had time to be shown.
        SetTimer(nullptr, 0, 800, [Form](HWND, UINT, UINT_PTR Id2, DWORD) {
            KillTimer(nullptr, Id2);
            std::printf("BOUNDS %d %d %d %d\n", Form->Left(), Form->Top(), Form->Width(), Form->Height());
            std::printf("SCREEN %d %d %d %d\n", Screen->Width(), Screen->Height(), Screen->WorkAreaWidth(),
                        Screen->WorkAreaHeight());
            std::printf("READY\n");
            std::fflush(stdout);
        });
    });
    return RunDemoUntilQuit();
}
