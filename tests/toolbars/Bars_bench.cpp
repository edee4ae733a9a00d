// The bar windows' speed: repainting a docked toolbar of 40 buttons, and opening and closing a menu of
// 30 entries (shown and painted, then closed and freed). Baselines from the same run: a plain window
// painting 40 framed captions with the same drawing calls, and a plain popup window of the menu's size
// shown, painted with 30 captions and destroyed. Each run prints both times and their ratio.
#include "../platform/windows/BenchApp.h"

#include "toolbars/BarItems.h"
#include "toolbars/BarLinks.h"
#include "toolbars/BarManager.h"
#include "toolbars/BarPopupMenu.h"
#include "toolbars/BarWindows.h"
#include "toolbars/Bars.h"
#include "toolbars/ToolbarsInit.h"

#include "platform/forms/Forms.h"
#include "platform/graphics/Gdi.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {
// The one form that both benchmarks share. The same button objects are linked to the bar and to
// the menu, so the two measurements draw the same captions.
struct TBenchForm {
    TForm* Form = nullptr;
    TBarManager* Manager = nullptr;
    TBar* Bar = nullptr;
    TBarPopupMenu* Menu = nullptr;
    TBenchForm() {
        // These two calls come first because the form below is owned by Application and its bar
        // classes need the toolbars to be initialised.
        EnsureBenchApp();
        InitializeToolbars();
        Form = new TForm(Application, TCustomForm::TCreateNew{});
        Form->AfterConstruction();
        Form->SetBounds(0, 0, 1200, 400);
        Manager = new TBarManager(Form);
        Bar = Manager->Bars()->Add();
        Bar->SetCaption(QStringLiteral("Bench"));
        Bar->SetDockingStyle(dsTop);
        Menu = new TBarPopupMenu(Form);
        Menu->SetBarManager(Manager);
        Menu->SetAsDropDown(true);
        for (int I = 0; I < 40; ++I) {
            auto* B = new TBarButton(Form);
            B->SetCaption(QStringLiteral("B%1").arg(I));
            Bar->ItemLinks()->Add()->SetItem(B);
            // An item can have several links: B0 to B29 are on both the bar and the menu, B30 to
            // B39 on the bar alone.
            if (I < 30) Menu->ItemLinks()->Add()->SetItem(B);
        }
        Bar->SetVisible(true);
        Form->Show();
        // Handles the messages queued by showing the form now, so that this work does not fall
        // into the first timed run.
        Application->ProcessMessages();
    }
    // Gives null while the links have no TBarControl, so it is of use only once the bar has been
    // shown.
    TBarControl* Window() const { return dynamic_cast<TBarControl*>(Bar->ItemLinks()->BarControl()); }
};

// Built on the first call and kept until the process ends; no destructor takes the windows down at
// exit.
TBenchForm& Bench() {
    static TBenchForm* B = new TBenchForm;
    return *B;
}

// The baseline window: 40 captions with a frame each, drawn with the calls a button uses.
class TPlainBar : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    // Popup is read when the window is created, so it must be set before the handle exists. Items
    // and Vertical are read at each paint.
    int Items = 40;
    bool Vertical = false;
    bool Popup = false;

protected:
    void CreateParams(TCreateParams& P) override {
        TCustomControl::CreateParams(P);
        if (Popup) {
            // Assigned rather than combined with the inherited flags, so the child style goes;
            // with no parent the window stands free on the screen, and it does not take
            // activation.
            P.Style = WS_POPUP;
            P.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
            P.WndParent = nullptr;
        }
    }
    void Paint() override {
        HDC Dc = Canvas()->Handle();
        const TRect CR = ClientRect();
        FillRect(Dc, &CR, GetSysColorBrush(COLOR_BTNFACE));
        SetBkMode(Dc, TRANSPARENT);
        for (int I = 0; I < Items; ++I) {
            // Upright, entry 29 spans 553 to 572 (2 + 19 * 29, height 19). In a row, button 39
            // spans 975 to 1000, inside the form's width of 1200.
            TRect R = Vertical ? Bounds(2, 2 + 19 * I, 120, 19) : Bounds(25 * I, 2, 25, 22);
            FrameRect(Dc, &R, GetSysColorBrush(COLOR_BTNFACE));
            TRect T = R;
            DrawText(Dc, QStringLiteral("B%1").arg(I), &T, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
        }
    }
};

// Returns the mean time of one Step in nanoseconds; Runs is the divisor and must be above zero.
template <typename F> double TimeNs(int Runs, F&& Step) {
    const auto T0 = std::chrono::steady_clock::now();
    for (int I = 0; I < Runs; ++I) Step();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - T0).count() / Runs;
}

void BM_ToolbarRepaint40(benchmark::State& State) {
    TBenchForm& B = Bench();
    TBarControl* W = B.Window();
    auto* Plain = new TPlainBar(B.Form);
    Plain->SetParent(B.Form);
    // Takes the bar's size so that both windows repaint the same area.
    Plain->SetBounds(0, 200, W->Width(), W->Height());
    Application->ProcessMessages();
    constexpr int Runs = 200;
    double Bar = 0, Base = 0;
    for (auto _ : State) {
        Bar = TimeNs(Runs, [&] {
            // Invalidate just marks the window and Update paints it at once. Without Update, the
            // 200 requests would merge into fewer paints.
            W->Invalidate();
            W->Update();
        });
        Base = TimeNs(Runs, [&] {
            Plain->Invalidate();
            Plain->Update();
        });
    }
    State.counters["toolbar_us"] = Bar / 1000;
    State.counters["plain_us"] = Base / 1000;
    State.counters["ratio"] = Bar / Base;
    std::printf("toolbar of 40 buttons: repaint %.1f us, plain window %.1f us, ratio %.2f\n", Bar / 1000, Base / 1000,
                Bar / Base);
    // The shared form outlives this benchmark, so the baseline window is removed here instead of
    // staying on as its child.
    delete Plain;
}
BENCHMARK(BM_ToolbarRepaint40)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SubMenuOpenClose30(benchmark::State& State) {
    TBenchForm& B = Bench();
    constexpr int Runs = 100;
    double Menu = 0, Base = 0;
    // The menu's size is carried over to the baseline popup, which is why the menu is timed first
    // in each pass.
    int W = 0, H = 0;
    for (auto _ : State) {
        Menu = TimeNs(Runs, [&] {
            B.Menu->Popup(100, 100);
            auto* M = dynamic_cast<TBarSubMenuControl*>(B.Menu->ItemLinks()->BarControl());
            M->Update();
            // Read before CloseMenu, because the menu window may be gone once the messages below
            // are handled.
            W = M->Width(), H = M->Height();
            M->CloseMenu();
            // Stays inside the timed step so that the work left over from closing counts; the
            // baseline step ends with the same call.
            Application->ProcessMessages();
        });
        Base = TimeNs(Runs, [&] {
            auto* P = new TPlainBar(nullptr);
            P->Items = 30;
            P->Vertical = true;
            P->Popup = true;
            P->SetBounds(100, 100, W, H);
            P->HandleNeeded();
            // The zero position and size are ignored because of the NOMOVE and NOSIZE flags; the
            // call just shows the popup on top without activating it.
            SetWindowPos(P->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            P->Update();
            delete P;
            Application->ProcessMessages();
        });
    }
    State.counters["menu_us"] = Menu / 1000;
    State.counters["plain_us"] = Base / 1000;
    State.counters["ratio"] = Menu / Base;
    std::printf("menu of 30 entries: open+close %.1f us, plain popup %.1f us, ratio %.2f\n", Menu / 1000, Base / 1000,
                Menu / Base);
}
BENCHMARK(BM_SubMenuOpenClose30)->Iterations(3)->Unit(benchmark::kMillisecond);
}  // namespace
