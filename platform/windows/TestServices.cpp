// The modal hook and the start-up of the window layer.
#include "platform/windows/TestServices.h"
#include "platform/windows/WindowObjects.h"

#include "platform/core/Modules.h"

namespace {
TModalHook& Hook() {
    static TModalHook H;
    return H;
}
}  // namespace

void SetModalHook(TModalHook H) { Hook() = std::move(H); }
const TModalHook& GetModalHook() { return Hook(); }

void NotifyModal(const TModalEvent& Event) {
    if (Hook()) {
        TModalHook H = Hook();  // the hook may replace itself
        H(Event);
    }
}

namespace {
TFormShowHook& ShowHook() {
    static TFormShowHook H;
    return H;
}
}  // namespace

void SetFormShowHook(TFormShowHook H) { ShowHook() = std::move(H); }

void NotifyFormShow(TObject* Form, TFormShowPhase Phase) {
    if (ShowHook()) {
        TFormShowHook H = ShowHook();
        H(Form, Phase);
    }
}

void InitializePlatformWindows() {
    StartModule(
        "platform.windows",
        [] {
            InitializePlatform();
            WNDCLASSEX C;
            C.lpszClassName = QStringLiteral("ArdWindow");
            C.lpfnWndProc = DefWindowProc;
            C.style = CS_DBLCLKS;
            C.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_BTNFACE + 1));
            RegisterClassEx(&C);
            // Forms are placed and centred on the screens that show them.
            if (Win::RealDisplay()) Win::TakeDisplayGeometry();
            Win::WatchSystem();
        },
        [] {
            // Windows left open at shut-down go now, while the layer still works.
            for (int Guard = 0; Guard < 10000 && !Win::TopLevels().empty(); ++Guard)
                DestroyWindow(Win::TopLevels().front());
            Win::FreeDestroyed();
            Win::ResetTimers();
            Win::FreeStockCursors();
            Win::FreeResourceHandles();
            ResetInputState();
            SetModalHook(nullptr);
            SetFormShowHook(nullptr);
            SetWaitHandler(nullptr);
        });
}

void ResetTestServices() {
    ResetInputState();
    Win::ResetTimers();
    UseManualClock(0);
    ResetScreenGeometry();
    ResetSystemMetrics();
    SetWaitHandler(nullptr);
    SetModalHook(nullptr);
    SetFormShowHook(nullptr);
    SetDoubleClickTime(500);
}
