// A small form shown as a real window: a frame painted by the window layer, a windowed control and a
// graphic control painted by the class library. Prints READY once it has been painted and quits on a
// line from standard input (or after a minute).
#include "platform/core/Modules.h"
#include "platform/forms/Forms.h"

#include <QApplication>
#include <QSocketNotifier>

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
    // The window layer works in device pixels: no scaling of its windows by the display's DPI.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_SCALE_FACTOR", "1");
    qputenv("QT_FONT_DPI", "96");
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication App(argc, argv);
    InitializePlatformForms();
    auto* Form = new TForm(Application, TCustomForm::TCreateNew{});
    Form->AfterConstruction();
    Application->SetMainForm(Form);
    Form->SetCaption(QStringLiteral("Demonstracja"));
    Form->SetBounds(100, 100, 320, 200);
    auto* Box = new TDemoBox(Form);
    Box->SetBounds(20, 20, 100, 60);
    Box->SetParent(Form);
    auto* Mark = new TDemoMark(Form);
    Mark->SetBounds(150, 20, 60, 60);
    Mark->SetParent(Form);
    Form->Show();
    SetTimer(nullptr, 0, 800, [](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        std::printf("READY\n");
        std::fflush(stdout);
    });
    SetTimer(nullptr, 0, 60000, [](HWND, UINT, UINT_PTR, DWORD) { Application->Terminate(); });
    QSocketNotifier Input(0, QSocketNotifier::Read);
    QObject::connect(&Input, &QSocketNotifier::activated, [&] {
        Input.setEnabled(false);
        Application->Terminate();
    });
    Application->Run();
    FinalizeModules();
    return 0;
}
