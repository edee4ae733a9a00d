// The order of top-level windows: topmost changed after creation, owned windows above their owners.
#include "WindowSupport.h"

namespace {
const DWORD FormStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;

class StackingTest : public TWindowFixture {
public:
    // The windows of this test from the top down.
    std::vector<HWND> Order() const {
        std::vector<HWND> R;
        EnumWindows(
            [&](HWND W, LPARAM) {
                if (std::find(Created.begin(), Created.end(), W) != Created.end()) R.push_back(W);
                return TRUE;
            },
            0);
        return R;
    }
};
}  // namespace

TEST_F(StackingTest, TopmostChangesAfterCreationMoveTheWindowBetweenTheBands) {
    HWND A = Make(FormStyle, 0, Bounds(0, 0, 100, 100));
    HWND B = Make(FormStyle, 0, Bounds(50, 0, 100, 100));
    HWND C = Make(FormStyle, 0, Bounds(100, 0, 100, 100));
    Drain();
    EXPECT_EQ(Order(), (std::vector<HWND>{C, B, A}));
    SetWindowPos(A, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_TRUE(GetWindowLong(A, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(Order(), (std::vector<HWND>{A, C, B}));
    // Bringing a normal window to the top leaves it under the topmost one.
    SetWindowPos(B, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(Order(), (std::vector<HWND>{A, B, C}));
    // No longer topmost: the top of the normal windows.
    SetWindowPos(A, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(GetWindowLong(A, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(Order(), (std::vector<HWND>{A, B, C}));
    SetWindowPos(C, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(Order(), (std::vector<HWND>{C, A, B}));
    // The second topmost window goes above the first.
    SetWindowPos(B, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(A, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(Order(), (std::vector<HWND>{A, B, C}));
}

TEST_F(StackingTest, OwnedWindowsStayAboveTheirOwners) {
    HWND Owner = Make(FormStyle, 0, Bounds(0, 0, 200, 200));
    HWND Tool = Make(WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, Bounds(20, 20, 50, 50), Owner);
    HWND Dialog = Make(FormStyle, 0, Bounds(40, 40, 100, 100), Owner);
    HWND Sub = Make(WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, Bounds(60, 60, 20, 20), Dialog);
    HWND Other = Make(FormStyle, 0, Bounds(300, 0, 100, 100));
    Drain();
    ASSERT_EQ(GetWindow(Tool, GW_OWNER), Owner);
    EXPECT_EQ(Order(), (std::vector<HWND>{Other, Sub, Dialog, Tool, Owner}));
    // The owner brought to the top takes what it owns along, at every depth, in their order.
    SetActiveWindow(Owner);
    EXPECT_EQ(Order(), (std::vector<HWND>{Sub, Dialog, Tool, Owner, Other}));
    // An owned window sent to the bottom stops just above its owner.
    SetWindowPos(Tool, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(Order(), (std::vector<HWND>{Sub, Dialog, Tool, Owner, Other}));
    SetWindowPos(Other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(Dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(Order(), (std::vector<HWND>{Sub, Dialog, Other, Tool, Owner}));
    // A topmost owner makes what it owns topmost too.
    SetWindowPos(Owner, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(Order(), (std::vector<HWND>{Sub, Dialog, Tool, Owner, Other}));
    for (HWND W : {Tool, Dialog, Sub}) EXPECT_TRUE(GetWindowLong(W, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // A new owner given later: the window comes above it; an owner cycle is refused.
    SetWindowPos(Owner, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowLongPtr(Other, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(Sub));
    EXPECT_EQ(GetWindow(Other, GW_OWNER), Sub);
    const std::vector<HWND> O = Order();
    EXPECT_LT(std::find(O.begin(), O.end(), Other) - O.begin(), std::find(O.begin(), O.end(), Sub) - O.begin());
    SetWindowLongPtr(Owner, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(Other));
    EXPECT_EQ(GetWindow(Owner, GW_OWNER), nullptr);
}
