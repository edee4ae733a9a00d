// The window layer at the edges of its rules: double-click limits, the key repeat bit, timers due together
// and window handles that do not come back for the next window.
#include "WindowSupport.h"

#include <set>

namespace {
const DWORD FormStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;

class EdgeTest : public TWindowFixture {};
}  // namespace

TEST_F(EdgeTest, DoubleClickHoldsAtExactlyTheTimeAndHalfTheSize) {
    HWND W = Make(FormStyle, 0, Bounds(0, 0, 200, 200));
    Drain();
    const DWORD Time = GetDoubleClickTime();
    const int HalfX = GetSystemMetrics(SM_CXDOUBLECLK) / 2, HalfY = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    struct TCase {
        DWORD Gap;
        int Dx, Dy;
        bool Double;
    };
    const TCase Cases[] = {
        {Time, 0, 0, true},      {Time + 1, 0, 0, false},  {0, HalfX, 0, true},   {0, HalfX + 1, 0, false},
        {0, -HalfX, 0, true},    {0, -HalfX - 1, 0, false}, {0, 0, HalfY, true},  {0, 0, HalfY + 1, false},
        {Time, HalfX, -HalfY, true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Gap << " " << C.Dx << " " << C.Dy);
        Log.clear();
        InputClick(W, TPoint(50, 50));
        AdvanceClock(C.Gap);
        InputClick(W, TPoint(50 + C.Dx, 50 + C.Dy));
        Drain();
        EXPECT_EQ(Count(W, WM_LBUTTONDBLCLK), C.Double ? 1 : 0);
        EXPECT_EQ(Count(W, WM_LBUTTONDOWN), C.Double ? 1 : 2);
        AdvanceClock(Time * 4);
    }
    // A third click after a double click starts over: a plain click, and the fourth is a double one again.
    Log.clear();
    for (int I = 0; I < 4; ++I) InputClick(W, TPoint(50, 50));
    Drain();
    EXPECT_EQ(Messages(W, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
    // A set double-click time is the new limit, on both sides.
    SetDoubleClickTime(200);
    for (DWORD Gap : {200u, 201u}) {
        AdvanceClock(1000);
        Log.clear();
        InputClick(W, TPoint(50, 50));
        AdvanceClock(Gap);
        InputClick(W, TPoint(50, 50));
        Drain();
        EXPECT_EQ(Count(W, WM_LBUTTONDBLCLK), Gap == 200 ? 1 : 0) << Gap;
    }
}

TEST_F(EdgeTest, RepeatedKeyDownCarriesThePreviousStateBit) {
    HWND W = Make(FormStyle, 0, Bounds(0, 0, 200, 200));
    Drain();
    SetFocus(W);
    Log.clear();
    const LPARAM Previous = LPARAM(1) << 30, Released = LPARAM(1) << 31;
    InputKey('K', true);
    InputKey('K', true);  // held: the keyboard repeats
    InputKey('K', true);
    InputKey('K', false);
    InputKey('L', true);  // another key after the release starts clear again
    Drain();
    std::vector<std::pair<UINT, LPARAM>> Seen;
    for (const TLogged& L : Log)
        if (L.Msg == WM_KEYDOWN || L.Msg == WM_KEYUP) Seen.push_back({L.Msg, L.LParam & (Previous | Released)});
    EXPECT_EQ(Seen, (std::vector<std::pair<UINT, LPARAM>>{{WM_KEYDOWN, 0},
                                                          {WM_KEYDOWN, Previous},
                                                          {WM_KEYDOWN, Previous},
                                                          {WM_KEYUP, Previous | Released},
                                                          {WM_KEYDOWN, 0}}));
    InputKey('L', false);
    Drain();
}

TEST_F(EdgeTest, TimersDueOnTheSameTickComeInTheOrderTheyWereSet) {
    HWND A = Make(FormStyle, 0, Bounds(0, 0, 100, 100));
    HWND B = Make(FormStyle, 0, Bounds(200, 0, 100, 100));
    Drain();
    std::vector<std::string> Fired;
    SetTimer(B, 7, 50);
    SetTimer(A, 9, 50);
    const UINT_PTR Thread =
        SetTimer(nullptr, 0, 50, [&](HWND, UINT, UINT_PTR, DWORD) { Fired.push_back("thread"); });
    SetTimer(A, 3, 50);
    AdvanceClock(50);
    MSG M;
    auto Run = [&] {
        while (PeekMessage(&M, nullptr, 0, 0, PM_REMOVE)) {
            if (M.message == WM_TIMER && M.hwnd) Fired.push_back((M.hwnd == A ? "A" : "B") + std::to_string(M.wParam));
            DispatchMessage(&M);
        }
    };
    Run();
    const std::vector<std::string> Order{"B7", "A9", "thread", "A3"};
    EXPECT_EQ(Fired, Order);
    // Due together again on the next tick: the same order.
    Fired.clear();
    AdvanceClock(50);
    Run();
    EXPECT_EQ(Fired, Order);
    KillTimer(nullptr, Thread);
}

TEST_F(EdgeTest, HandleOfADestroyedWindowDoesNotComeBackForTheNextOne) {
    std::set<HWND> Seen;
    HWND First = nullptr;
    for (int I = 0; I < 500; ++I) {
        HWND W = Make(FormStyle, 0, Bounds(0, 0, 100, 100));
        ASSERT_NE(W, nullptr);
        EXPECT_TRUE(Seen.insert(W).second) << "handle reused after " << I << " windows";
        if (!First) First = W;
        DestroyWindow(W);
        Drain();  // the pump frees what was destroyed
    }
    Created.clear();
    // The stale handle names nothing: no window, no messages, no text.
    EXPECT_FALSE(IsWindow(First));
    EXPECT_EQ(SendMessage(First, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(First, WM_USER, 0, 0));
    EXPECT_EQ(GetWindowText(First), QString());
}
