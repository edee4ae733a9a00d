// Activation and focus, hooks, painting through DCs at any time, frames and hit testing, scroll bars,
// Qt windows only for windows on a monitor.
#include "WindowSupport.h"

#include <QWidget>

#include <algorithm>
#include <tuple>

namespace {
const DWORD FormStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
// Without WS_VISIBLE, so that a test can show the popup itself with a command that does not
// activate it.
const DWORD PopupStyle = WS_POPUP | WS_BORDER;

// False both for a window with no Qt window and for one whose Qt window is hidden; where the
// difference matters the tests compare PeerWidget with nullptr as well.
bool PeerShown(HWND W) {
    const QWidget* P = PeerWidget(W);
    return P && P->isVisible();
}
}  // namespace

class WindowModelTest : public TWindowFixture {};

// Runs the same click and key press against two ways of refusing the activation: the popup's
// answer to WM_MOUSEACTIVATE, and the WS_EX_NOACTIVATE style with no answer of its own.
TEST_F(WindowModelTest, PopupNeverTakesTheActivationWhileTheFormKeepsTheFocus) {
    enum TKind { AnswersNoActivate, NoActivateStyle };
    for (TKind Kind : {AnswersNoActivate, NoActivateStyle}) {
        SCOPED_TRACE(int(Kind));
        // The log runs on from pass to pass, so each kind starts with an empty one.
        Log.clear();
        HWND Form = Make(FormStyle, 0, Bounds(50, 50, 300, 200));
        HWND Edit = Make(WS_CHILD | WS_VISIBLE, 0, Bounds(10, 10, 100, 20), Form);
        Drain();
        ASSERT_EQ(GetActiveWindow(), Form);
        SetFocus(Edit);
        const DWORD Ex = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | (Kind == NoActivateStyle ? DWORD(WS_EX_NOACTIVATE) : 0u);
        // A handler that returns true has answered the message with R; false leaves it to the
        // usual handling. For NoActivateStyle it returns false throughout, so the style has to do
        // the work.
        HWND Popup = Make(PopupStyle, Ex, Bounds(100, 150, 120, 80), Form, [&](HWND, UINT M, WPARAM, LPARAM, LRESULT& R) {
            if (M == WM_MOUSEACTIVATE && Kind == AnswersNoActivate) return R = LRESULT(MA_NOACTIVATE), true;
            return false;
        });
        ShowWindow(Popup, SW_SHOWNOACTIVATE);
        Drain();
        // Drops what the creation and showing sent, so the zero counts below speak of the click
        // and the key alone.
        Log.clear();
        InputClick(Popup, TPoint(20, 20));
        InputKeyPress('K');
        Drain();
        EXPECT_EQ(Count(Popup, WM_LBUTTONDOWN), 1);
        EXPECT_EQ(Count(Popup, WM_LBUTTONUP), 1);
        EXPECT_EQ(GetActiveWindow(), Form);
        EXPECT_EQ(GetFocus(), Edit);
        // Not even a passing loss is allowed: had the form lost the activation and regained it,
        // GetActiveWindow would look right but these counts would not be 0.
        EXPECT_EQ(Count(Form, WM_ACTIVATE), 0);
        EXPECT_EQ(Count(Form, WM_NCACTIVATE), 0);
        EXPECT_EQ(Count(Edit, WM_KILLFOCUS), 0);
        EXPECT_EQ(Count(Popup, WM_ACTIVATE), 0);
        // Keys still go to the focus in the form.
        EXPECT_EQ(Count(Edit, WM_KEYDOWN), 1);
        EXPECT_EQ(Count(Popup, WM_KEYDOWN), 0);
        // The popup stays above the form.
        EXPECT_EQ(WindowFromPoint(TPoint(110, 160)), Popup);
        DestroyWindow(Form);  // takes the owned popup with it
        EXPECT_FALSE(IsWindow(Popup));
        Drain();
    }
}

TEST_F(WindowModelTest, ClickingAnInactiveFormActivatesItAndMovesTheFocus) {
    HWND A = Make(FormStyle, 0, Bounds(0, 0, 200, 200));
    HWND B = Make(FormStyle, 0, Bounds(300, 0, 200, 200));
    Drain();
    // The form made last has the activation, which leaves A as the inactive one to click.
    EXPECT_EQ(GetActiveWindow(), B);
    EXPECT_EQ(GetFocus(), B);
    Log.clear();
    InputClick(A, TPoint(10, 10));
    Drain();
    EXPECT_EQ(GetActiveWindow(), A);
    EXPECT_EQ(GetFocus(), A);
    // Messages picks the listed messages from the window's log in the order they came. The old
    // form is deactivated before it loses the focus.
    EXPECT_EQ(Messages(B, {WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}),
              (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}));
    // The clicked form is first asked whether it wants the activation, then gets it and the focus,
    // and the button press comes last, so a press handler already runs in the active window.
    EXPECT_EQ(Messages(A, {WM_MOUSEACTIVATE, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_LBUTTONDOWN}),
              (std::vector<UINT>{WM_MOUSEACTIVATE, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_LBUTTONDOWN}));
    // The low word of WParam tells how the activation came; here it must be by a click, not by a
    // call. The list above has already shown that the message is in the log.
    for (const TLogged& L : Log) {
        if (L.Wnd == A && L.Msg == WM_ACTIVATE) {
            EXPECT_EQ(LOWORD(L.WParam), WA_CLICKACTIVE);
        }
    }
    // Destroying the active form activates the next one.
    DestroyWindow(A);
    EXPECT_EQ(GetActiveWindow(), B);
}

// The usual state while a modal form is open: the owner is disabled, a click on it does nothing to
// it, yet a mouse hook still learns where the click fell.
TEST_F(WindowModelTest, DisabledFormGetsNoClicksButHooksSeeThem) {
    HWND Owner = Make(FormStyle, 0, Bounds(0, 0, 300, 300));
    HWND Modal = Make(FormStyle, 0, Bounds(400, 0, 200, 200), Owner);
    Drain();
    EnableWindow(Owner, FALSE);
    std::vector<std::pair<HWND, UINT>> Seen;
    HHOOK H = SetWindowsHookEx(WH_MOUSE, [&](int Code, WPARAM WP, LPARAM LP) -> LRESULT {
        auto* M = reinterpret_cast<MOUSEHOOKSTRUCT*>(LP);
        // Button presses are recorded and moves are not, so one click makes one entry. The client
        // and the caption variant are both accepted.
        if (Code == HC_ACTION && (WP == WM_LBUTTONDOWN || WP == WM_NCLBUTTONDOWN)) Seen.push_back({M->hwnd, M->wHitTestCode});
        return 0;
    }, nullptr, GetCurrentThreadId());
    Log.clear();
    InputClick(Owner, TPoint(50, 50));
    Drain();
    // The hook writes to the local Seen by reference, so it has to be removed before the test
    // returns.
    UnhookWindowsHookEx(H);
    EXPECT_EQ(Count(Owner, WM_LBUTTONDOWN), 0);
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].first, Owner);
    // HTERROR is negative while the hook's field is unsigned, hence the cast to int before
    // comparing.
    EXPECT_EQ(int(Seen[0].second), HTERROR);
    EXPECT_EQ(GetActiveWindow(), Modal);
}

TEST_F(WindowModelTest, HooksSeeKeysAndClicksFirstAndMaySwallowThem) {
    HWND W = Make(FormStyle, 0, Bounds(0, 0, 300, 300));
    Drain();
    SetFocus(W);
    std::vector<std::string> Trace;
    HHOOK First = SetWindowsHookEx(WH_KEYBOARD, [&](int Code, WPARAM Vk, LPARAM Data) -> LRESULT {
        // Bit 31 of the key data is set on a release. LPARAM(1) keeps the shift from running into
        // the sign of a plain int.
        Trace.push_back("first " + std::to_string(Vk) + ((Data & (LPARAM(1) << 31)) ? " up" : " down"));
        return CallNextHookEx(nullptr, Code, Vk, Data);
    }, nullptr, 0);
    // Declared before it is assigned because the hook passes its own handle on to CallNextHookEx;
    // the lambda holds the variable by reference and reads it when it runs.
    HHOOK Second = nullptr;
    Second = SetWindowsHookEx(WH_KEYBOARD, [&](int Code, WPARAM Vk, LPARAM Data) -> LRESULT {
        Trace.push_back("second " + std::to_string(Vk));
        if (Vk == VK_F5) return 1;  // swallowed
        return CallNextHookEx(Second, Code, Vk, Data);
    }, nullptr, 0);
    // Swallows both halves of a right click and passes the rest on, so the left click below shows
    // that the hook does not block the mouse as a whole.
    HHOOK Mouse = SetWindowsHookEx(WH_MOUSE, [&](int Code, WPARAM Msg, LPARAM LP) -> LRESULT {
        (void)LP;
        if (Msg == WM_RBUTTONDOWN || Msg == WM_RBUTTONUP) return 1;
        return CallNextHookEx(nullptr, Code, Msg, LP);
    }, nullptr, 0);
    InputKeyPress(VK_F5);
    InputKeyPress(VK_F6);
    InputClick(W, TPoint(10, 10), TTestButton::Right);
    InputClick(W, TPoint(10, 10), TTestButton::Left);
    Drain();
    // The newest hook runs first; a swallowed key reaches neither the older hook nor the window.
    EXPECT_EQ(Trace, (std::vector<std::string>{"second 116", "second 116", "second 117", "first 117 down",
                                               "second 117", "first 117 up"}));
    // The one key press that arrived is F6.
    EXPECT_EQ(Count(W, WM_KEYDOWN), 1);
    EXPECT_EQ(Count(W, WM_RBUTTONDOWN), 0);
    EXPECT_EQ(Count(W, WM_LBUTTONDOWN), 1);
    // A hook that removes itself while it runs is safe; the chain goes on without it.
    Trace.clear();
    HHOOK Once = nullptr;
    // Being the newest, this hook gets the press of Q, removes itself and swallows it. The release
    // (81 is 'Q') then finds the two older hooks alone, so the trace has "once" a single time and
    // no "first 81 down".
    Once = SetWindowsHookEx(WH_KEYBOARD, [&](int, WPARAM, LPARAM) -> LRESULT {
        Trace.push_back("once");
        UnhookWindowsHookEx(Once);
        return 1;
    }, nullptr, 0);
    InputKeyPress('Q');
    Drain();
    EXPECT_EQ(Trace, (std::vector<std::string>{"once", "second 81", "first 81 up"}));
    // These hooks refer to local variables too, so none may outlive the test.
    UnhookWindowsHookEx(First);
    UnhookWindowsHookEx(Second);
    UnhookWindowsHookEx(Mouse);
}

TEST_F(WindowModelTest, CallWindowHookSeesSentMessagesBeforeTheWindow) {
    HWND W = Make(FormStyle, 0, Bounds(0, 0, 100, 100));
    Drain();
    std::vector<UINT> Seen;
    size_t LogAtHook = 0;
    HHOOK H = SetWindowsHookEx(WH_CALLWNDPROC, [&](int, WPARAM, LPARAM LP) -> LRESULT {
        auto* C = reinterpret_cast<CWPSTRUCT*>(LP);
        // The size of the log is taken while the hook runs, before the window has logged the
        // message; the comparison after the call rests on that. Other messages to other windows
        // are passed over.
        if (C->hwnd == W && C->message == WM_USER + 7) Seen.push_back(C->message), LogAtHook = Log.size();
        return 0;
    }, nullptr, 0);
    SendMessage(W, WM_USER + 7, 1, 2);
    UnhookWindowsHookEx(H);
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Log.size(), LogAtHook + 1);  // the window got it after the hook
}

TEST_F(WindowModelTest, GetDCDrawsXorOutsidePaintingAndARepaintRestores) {
    const COLORREF Blue = RGB(0, 0, 255);
    // Paints a blue square from 20 to 60 each way and leaves the rest to the background, which
    // gives the XOR line two colours to cross.
    HWND W = Make(FormStyle, 0, Bounds(0, 0, 200, 150), nullptr, [&](HWND H, UINT M, WPARAM, LPARAM, LRESULT&) {
        if (M != WM_PAINT) return false;
        PAINTSTRUCT PS;
        HDC Dc = BeginPaint(H, &PS);
        HBRUSH B = CreateSolidBrush(Blue);
        TRect R(20, 20, 60, 60);
        FillRect(Dc, &R, B);
        DeleteObject(B);
        EndPaint(H, &PS);
        return true;
    });
    Drain();
    ASSERT_EQ(ClientPixel(W, 5, 5), Rgb(GetSysColor(COLOR_WINDOW)));  // erased by the class brush
    ASSERT_EQ(ClientPixel(W, 30, 30), Rgb(Blue));
    // Draws a white line over row 30 with XOR, which inverts each pixel it meets; drawing it again
    // inverts them back. The old pen is selected again before P is deleted, as a pen must not be
    // deleted while a DC holds it.
    auto XorLine = [&] {
        HDC Dc = GetDC(W);
        HPEN P = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        HPEN Old = SelectPen(Dc, P);
        SetROP2(Dc, R2_XORPEN);
        MoveToEx(Dc, 0, 30, nullptr);
        LineTo(Dc, 100, 30);
        SelectPen(Dc, Old);
        DeleteObject(P);
        ReleaseDC(W, Dc);
    };
    XorLine();
    // Column 5 is background and column 30 lies in the blue square, so both colours are seen
    // inverted.
    EXPECT_EQ(ClientPixel(W, 5, 30), Rgb(GetSysColor(COLOR_WINDOW)) ^ 0xFFFFFF);
    EXPECT_EQ(ClientPixel(W, 30, 30), Rgb(Blue) ^ 0xFFFFFF);
    // The pen is one pixel wide: the next row is untouched.
    EXPECT_EQ(ClientPixel(W, 30, 31), Rgb(Blue));
    XorLine();  // twice: every pixel back
    EXPECT_EQ(ClientPixel(W, 5, 30), Rgb(GetSysColor(COLOR_WINDOW)));
    EXPECT_EQ(ClientPixel(W, 30, 30), Rgb(Blue));
    // A third line stays on the window this time; the erase and the repaint have to remove it, not
    // another XOR.
    XorLine();
    InvalidateRect(W, nullptr, TRUE);
    UpdateWindow(W);
    EXPECT_EQ(ClientPixel(W, 5, 30), Rgb(GetSysColor(COLOR_WINDOW)));
    EXPECT_EQ(ClientPixel(W, 30, 30), Rgb(Blue));
    // A DC kept past the window's end draws nothing and does not crash.
    HDC Kept = GetDC(W);
    DestroyWindow(W);
    TRect R(0, 0, 10, 10);
    FillRect(Kept, &R, GetSysColorBrush(COLOR_WINDOWTEXT));
    // The window no longer exists, so the DC is released with a null window.
    ReleaseDC(nullptr, Kept);
}

TEST_F(WindowModelTest, PaintClipsToTheInvalidRegionAndScrollingMovesPixels) {
    // The first paint fills with the window colour and later ones with the highlight colour, so
    // the colour of a pixel tells whether a later paint reached it.
    int Paints = 0;
    TRect LastPaint;
    HWND W = Make(FormStyle, 0, Bounds(0, 0, 200, 150), nullptr, [&](HWND H, UINT M, WPARAM, LPARAM, LRESULT&) {
        if (M != WM_PAINT) return false;
        ++Paints;
        PAINTSTRUCT PS;
        HDC Dc = BeginPaint(H, &PS);
        LastPaint = PS.rcPaint;
        // Bigger than the client area on purpose: it is the clip to the invalid region, not this
        // rectangle, that has to keep the other pixels.
        TRect All(0, 0, 200, 200);
        FillRect(Dc, &All, GetSysColorBrush(Paints == 1 ? COLOR_WINDOW : COLOR_HIGHLIGHT));
        EndPaint(H, &PS);
        return true;
    });
    Drain();
    // TRect takes left, top, right and bottom with the last two excluded, so this covers pixels 10
    // to 19; Bounds in these tests takes a width and a height.
    TRect Part(10, 10, 20, 20);
    InvalidateRect(W, &Part, FALSE);
    UpdateWindow(W);
    EXPECT_EQ(LastPaint, Part);
    EXPECT_EQ(ClientPixel(W, 15, 15), Rgb(GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_EQ(ClientPixel(W, 25, 25), Rgb(GetSysColor(COLOR_WINDOW)));  // outside: untouched
    // Scroll the highlighted square 30 px right: the pixels move, the uncovered strip is invalid.
    ScrollWindow(W, 30, 0, nullptr, nullptr);
    // Pixel 15 moved by 30 is now at 45. Row 25 was not highlighted, so its moved pixel keeps the
    // window colour.
    EXPECT_EQ(ClientPixel(W, 45, 15), Rgb(GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_EQ(ClientPixel(W, 45, 25), Rgb(GetSysColor(COLOR_WINDOW)));
    TRect U;
    EXPECT_TRUE(GetUpdateRect(W, &U, FALSE));
    TRect Client;
    GetClientRect(W, &Client);
    // The strip is as wide as the scroll and as high as the client area.
    EXPECT_EQ(U, TRect(0, 0, 30, Client.Bottom));
    UpdateWindow(W);
    EXPECT_EQ(LastPaint, U);
    EXPECT_EQ(ClientPixel(W, 5, 100), Rgb(GetSysColor(COLOR_HIGHLIGHT)));
    // Column 35 holds what was in column 5 before the scroll and lies right of the strip, so the
    // repaint must leave it alone.
    EXPECT_EQ(ClientPixel(W, 35, 100), Rgb(GetSysColor(COLOR_WINDOW)));
}

TEST_F(WindowModelTest, StandardFrameGivesClientAreaHitCodesAndPaintsTheCaption) {
    // Made first, so that W, made after it, has the activation when the caption colours are
    // compared.
    HWND Other = Make(FormStyle, 0, Bounds(500, 0, 100, 100));
    HWND W = Make(FormStyle, WS_EX_CLIENTEDGE, Bounds(100, 100, 300, 200));
    Drain();
    TRect C;
    GetClientRect(W, &C);
    const int F = GetSystemMetrics(SM_CXFRAME), Cap = GetSystemMetrics(SM_CYCAPTION), E = GetSystemMetrics(SM_CXEDGE);
    // The frame and the client edge count twice in each direction, the caption once and in the
    // height alone.
    EXPECT_EQ(C, TRect(0, 0, 300 - 2 * F - 2 * E, 200 - 2 * F - Cap - 2 * E));
    TPoint O(0, 0);
    ClientToScreen(W, &O);
    EXPECT_EQ(O, TPoint(100 + F + E, 100 + F + Cap + E));
    struct TCase {
        TPoint P;
        int Hit;
    };
    // The window covers (100,100) to (400,300), so 101 and 398 lie in the frame on either side.
    // Where two edges meet the corner code wins, and (50,50) is outside the window.
    for (TCase T : {TCase{{250, 110}, HTCAPTION}, TCase{{101, 150}, HTLEFT}, TCase{{398, 150}, HTRIGHT},
                    TCase{{250, 298}, HTBOTTOM}, TCase{{101, 101}, HTTOPLEFT}, TCase{{398, 298}, HTBOTTOMRIGHT},
                    TCase{{250, 200}, HTCLIENT}, TCase{{50, 50}, HTNOWHERE}}) {
        EXPECT_EQ(SendMessage(W, WM_NCHITTEST, 0, PointToLParam(T.P)), T.Hit) << T.P.X << "," << T.P.Y;
    }
    TRect Close;
    GetWindowRect(W, &Close);
    // A point 8 pixels inside the frame from the top right corner falls on the close button.
    EXPECT_EQ(SendMessage(W, WM_NCHITTEST, 0, PointToLParam(TPoint(Close.Right - F - 8, Close.Top + F + 8))), HTCLOSE);
    // Caption colours follow the activation.
    const int CapY = F + Cap / 2;
    EXPECT_EQ(WindowPixel(W, 150, CapY), Rgb(GetSysColor(COLOR_ACTIVECAPTION)));
    EXPECT_EQ(WindowPixel(Other, 50, CapY), Rgb(GetSysColor(COLOR_INACTIVECAPTION)));
    // No Drain follows: both captions have to show their new colours as soon as the call returns.
    SetActiveWindow(Other);
    EXPECT_EQ(WindowPixel(W, 150, CapY), Rgb(GetSysColor(COLOR_INACTIVECAPTION)));
    EXPECT_EQ(WindowPixel(Other, 50, CapY), Rgb(GetSysColor(COLOR_ACTIVECAPTION)));
}

// The default screen is one 1024x768 monitor at (0, 0).
TEST_F(WindowModelTest, WindowOffEveryScreenIsNotPaintedTillPartOfItComesOnOne) {
    struct TCase {
        TRect R;
        bool OnScreen;
    };
    // Most cases come in pairs one pixel apart. A window at -300 with width 300 ends at 0, which
    // is excluded, so it is off the screen; at -299 one column shows. Likewise 1024 and 1023 at
    // the right, -200 and -199 at the top, 768 and 767 at the bottom.
    const TCase Cases[] = {
        {Bounds(-1500, -1500, 300, 200), false}, {Bounds(-300, 100, 300, 200), false},
        {Bounds(-299, 100, 300, 200), true},     {Bounds(1024, 100, 300, 200), false},
        {Bounds(1023, 100, 300, 200), true},     {Bounds(100, -200, 300, 200), false},
        {Bounds(100, -199, 300, 200), true},     {Bounds(100, 768, 300, 200), false},
        {Bounds(100, 767, 300, 200), true},
    };
    for (const TCase& T : Cases) {
        SCOPED_TRACE(testing::Message() << T.R.Left << "," << T.R.Top);
        Log.clear();
        HWND W = Make(FormStyle, 0, T.R);
        HWND Child = Make(WS_CHILD | WS_VISIBLE, 0, Bounds(10, 10, 50, 40), W);
        Drain();
        // Neither a forced update nor a new title may paint a window that no monitor shows.
        UpdateWindow(W);
        SetWindowText(W, QStringLiteral("Renamed"));
        // Compares whether there was a paint at all, since the new title may cause more than one.
        EXPECT_EQ(Count(W, WM_PAINT) > 0, T.OnScreen);
        EXPECT_EQ(Count(W, WM_NCPAINT) > 0, T.OnScreen);
        EXPECT_EQ(Count(Child, WM_PAINT) > 0, T.OnScreen);
        const int CapY = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
        const QRgb Caption = Rgb(GetSysColor(COLOR_ACTIVECAPTION));
        EXPECT_EQ(WindowPixel(W, 150, CapY) == Caption, T.OnScreen);
        // Only a window on a monitor has a Qt window; off every monitor it has none, nor its children.
        EXPECT_EQ(PeerShown(W), T.OnScreen);
        EXPECT_EQ(PeerShown(Child), T.OnScreen);
        if (!T.OnScreen) {
            EXPECT_EQ(PeerWidget(W), nullptr);
            EXPECT_EQ(PeerWidget(Child), nullptr);
            // IsWindowVisible speaks of the window's own state, not of a monitor, and stays true
            // without a Qt window.
            EXPECT_TRUE(IsWindowVisible(W));
            EXPECT_TRUE(IsWindowVisible(Child));
            // What was left unpainted is painted, frame and children too, once part of it shows.
            SetWindowPos(W, nullptr, 200, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            Drain();
            // The log has not been cleared since the window was made, so exactly 1 also proves
            // that nothing was painted before the move.
            EXPECT_EQ(Count(W, WM_PAINT), 1);
            EXPECT_EQ(Count(W, WM_NCPAINT), 1);
            EXPECT_EQ(Count(Child, WM_PAINT), 1);
            EXPECT_EQ(WindowPixel(W, 150, CapY), Caption);
            ASSERT_TRUE(PeerShown(W));
            // The Qt window made late has to take over the state set before it existed: the place,
            // the size and the title.
            EXPECT_EQ(PeerWidget(W)->geometry(), QRect(200, 200, T.R.Width(), T.R.Height()));
            EXPECT_EQ(PeerWidget(W)->windowTitle(), QStringLiteral("Renamed"));
            ASSERT_TRUE(PeerShown(Child));
            EXPECT_EQ(PeerWidget(Child)->parentWidget(), PeerWidget(W));
        }
        // Back where it was: a Qt window once made stays as it was (shown), and what is invalidated waits.
        SetWindowPos(W, nullptr, T.R.Left, T.R.Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Drain();
        EXPECT_TRUE(PeerShown(W));
        Log.clear();
        InvalidateRect(W, nullptr, TRUE);
        Drain();
        // On a monitor the paint comes at once. Off every monitor the count stays 0 and the
        // invalid area is kept.
        EXPECT_EQ(Count(W, WM_PAINT), T.OnScreen ? 1 : 0);
        SetWindowPos(W, nullptr, 300, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Drain();
        // The total is 1 either way: the window off the screen now gets its waiting paint, and the
        // other has had its paint already and must not get a second for being moved.
        EXPECT_EQ(Count(W, WM_PAINT), 1);
        ShowWindow(W, SW_HIDE);
        EXPECT_FALSE(PeerShown(W));
        // Made hidden where no monitor is and shown there: still no Qt window; sized onto a monitor, one.
        HWND Hidden = Make(WS_OVERLAPPEDWINDOW, 0, T.R);
        // On a monitor even a hidden window has a Qt window, so the check is for its existence,
        // not for being shown.
        EXPECT_EQ(PeerWidget(Hidden) != nullptr, T.OnScreen);
        ShowWindow(Hidden, SW_SHOWNA);
        EXPECT_EQ(PeerShown(Hidden), T.OnScreen);
        EXPECT_TRUE(IsWindowVisible(Hidden));
        if (!T.OnScreen) {
            // The top left corner stays and the window grows right and down.
            SetWindowPos(Hidden, nullptr, 0, 0, 2000, 2000, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            // The same rule as above, worked out for the new size. From (-1500,-1500) the window
            // now ends at 500 and is seen; at left 1024 or top 768 it starts past the monitor and
            // stays unseen however large it is.
            const bool Reaches = T.R.Left < 1024 && T.R.Left + 2000 > 0 && T.R.Top < 768 && T.R.Top + 2000 > 0;
            EXPECT_EQ(PeerShown(Hidden), Reaches);
        }
        DestroyWindow(Hidden);
        DestroyWindow(W);
        Drain();
    }
}

TEST_F(WindowModelTest, WindowOnASecondMonitorIsPainted) {
    SetScreenGeometry({{QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 740)},
                       {QRect(1024, 0, 800, 600), QRect(1024, 0, 800, 600)}});
    // The second monitor covers columns 1024 to 1823 and rows 0 to 599. Beyond starts one past its
    // right edge and Below one past its bottom edge, where the first monitor does not reach
    // either.
    HWND Second = Make(FormStyle, 0, Bounds(1300, 100, 300, 200));
    HWND Beyond = Make(FormStyle, 0, Bounds(1824, 100, 300, 200));
    HWND Below = Make(FormStyle, 0, Bounds(1300, 600, 300, 200));
    Drain();
    EXPECT_EQ(Count(Second, WM_PAINT), 1);
    EXPECT_EQ(Count(Beyond, WM_PAINT), 0);
    EXPECT_EQ(Count(Below, WM_PAINT), 0);
    EXPECT_TRUE(PeerShown(Second));
    EXPECT_EQ(PeerWidget(Beyond), nullptr);
    EXPECT_EQ(PeerWidget(Below), nullptr);
    // Beyond the second monitor's bottom but still above the first one's.
    SetWindowPos(Below, nullptr, 900, 700, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Drain();
    // At (900,700) the window is seen on the first monitor alone, in columns up to 1023 and rows
    // up to 767.
    EXPECT_EQ(Count(Below, WM_PAINT), 1);
    EXPECT_TRUE(PeerShown(Below));
    // A monitor added under a window gives it its Qt window.
    SetScreenGeometry({{QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 740)},
                       {QRect(1024, 0, 800, 600), QRect(1024, 0, 800, 600)},
                       {QRect(1824, 0, 800, 600), QRect(1824, 0, 800, 600)}});
    Drain();
    EXPECT_TRUE(PeerShown(Beyond));
    // The first paint, waiting since the window was made, comes now and once.
    EXPECT_EQ(Count(Beyond, WM_PAINT), 1);
    // Taken away again: the Qt windows stay as they are.
    SetScreenGeometry({{QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 740)}});
    EXPECT_TRUE(PeerShown(Beyond));
    EXPECT_TRUE(PeerShown(Second));
    EXPECT_TRUE(IsWindowVisible(Second));
}

// A window of no size, which no monitor shows, has no Qt window until it is given a size.
TEST_F(WindowModelTest, WindowOfNoSizeHasNoQtWindowTillItHasOne) {
    struct TCase {
        int Width, Height;
        bool Peer;
    };
    // One side of 0 is enough to count as no size; a single pixel is enough to count as a size.
    const TCase Cases[] = {{0, 0, false}, {0, 10, false}, {10, 0, false}, {1, 1, true}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Width << "x" << C.Height);
        HWND W = Make(WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, Bounds(100, 100, C.Width, C.Height));
        HWND Child = Make(WS_CHILD | WS_VISIBLE, 0, Bounds(0, 0, 5, 5), W);
        EXPECT_EQ(PeerShown(W), C.Peer);
        // The child has a size in each case, but without a Qt window of its parent it gets none of
        // its own.
        EXPECT_EQ(PeerWidget(Child) != nullptr, C.Peer);
        EXPECT_TRUE(IsWindowVisible(W));
        SetWindowPos(W, nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Checked without a Drain: the sizing call itself has to make the Qt windows, the child's
        // included.
        EXPECT_TRUE(PeerShown(W));
        EXPECT_TRUE(PeerShown(Child));
        DestroyWindow(W);
    }
}

// What the layer answers and sends does not depend on whether a window has a Qt window: the same calls
// on a window on a monitor and on one off every monitor give the same messages (painting aside) and
// the same answers.
TEST_F(WindowModelTest, WindowOffEveryMonitorActsAsOneOnAMonitor) {
    // The record of one run, free of handles and screen positions so that two runs can be
    // compared. A message is kept as the window's role, the message and its WParam.
    struct TRun {
        std::vector<std::tuple<int, UINT, WPARAM>> Messages;
        std::vector<LONG_PTR> Answers;
    };
    // Plays a fixed script of activation, focus, capture, z-order and visibility calls on a window
    // placed at At, noting each answer, and then reads the log.
    auto Run = [&](TPoint At) {
        Log.clear();
        HWND Back = Make(FormStyle, 0, Bounds(50, 50, 300, 200));
        HWND W = Make(FormStyle, 0, Bounds(At.X, At.Y, 300, 200));
        HWND Child = Make(WS_CHILD | WS_VISIBLE, 0, Bounds(10, 10, 50, 40), W);
        Drain();
        TRun R;
        auto Answer = [&](LONG_PTR A) { R.Answers.push_back(A); };
        // Handles differ from run to run, so windows are named by role: 1 for W, 2 for Back, 3 for
        // Child and 0 for null or another window.
        auto Role = [&](HWND H) { return H == W ? 1 : H == Back ? 2 : H == Child ? 3 : 0; };
        SetActiveWindow(Back);
        SetActiveWindow(W);
        Answer(Role(GetActiveWindow()));
        SetFocus(Child);
        Answer(Role(GetFocus()));
        SetCapture(W);
        Answer(Role(GetCapture()));
        ReleaseCapture();
        // Sent to the bottom, W should follow Back, which the next line asks; bringing it to the
        // top is then asked through GetTopWindow.
        SetWindowPos(W, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Answer(Role(GetWindow(Back, GW_HWNDNEXT)));
        BringWindowToTop(W);
        Answer(Role(GetTopWindow(nullptr)));
        SetActiveWindow(Back);
        Answer(Role(GetActiveWindow()));
        ShowWindow(W, SW_HIDE);
        Answer(IsWindowVisible(W));
        ShowWindow(W, SW_SHOW);
        // Asks about the child although W was the one hidden and shown, as a child's visibility
        // depends on its parents too.
        Answer(IsWindowVisible(Child));
        Answer(Role(GetActiveWindow()));
        SetActiveWindow(nullptr);
        Answer(Role(GetActiveWindow()));
        TRect WR, CR;
        GetWindowRect(W, &WR);
        GetClientRect(W, &CR);
        // The left edge is noted relative to At, as the absolute one would differ between the
        // runs.
        Answer(WR.Left - At.X);
        Answer(WR.Width());
        Answer(CR.Height());
        Drain();
        // Destroyed before the log is read, so that the messages of the destruction are compared
        // too, and no window of the first run stays in the z-order of the second.
        DestroyWindow(W);
        DestroyWindow(Back);
        Drain();
        for (const TLogged& L : Log) {
            // Painting is the one thing that may differ: a window off every monitor gets none.
            if (L.Msg == WM_PAINT || L.Msg == WM_NCPAINT || L.Msg == WM_ERASEBKGND) continue;
            // For the two focus messages WParam is a window handle and must be turned into a role;
            // other messages keep theirs as it came.
            const bool Wnd = L.Msg == WM_SETFOCUS || L.Msg == WM_KILLFOCUS;  // WParam: the other window
            R.Messages.emplace_back(Role(L.Wnd), L.Msg, Wnd ? WPARAM(Role(reinterpret_cast<HWND>(L.WParam))) : L.WParam);
        }
        return R;
    };
    const TRun On = Run(TPoint(400, 300)), Off = Run(TPoint(-1500, -1500));
    EXPECT_EQ(On.Answers, Off.Answers);
    EXPECT_EQ(On.Messages, Off.Messages);
    // Equal records would also come from two runs in which nothing happened. These counts prove
    // that W was activated and that it was told of the application losing the activation.
    EXPECT_NE(std::count(On.Messages.begin(), On.Messages.end(), std::make_tuple(1, UINT(WM_ACTIVATE), WPARAM(WA_ACTIVE))), 0);
    EXPECT_NE(std::count(On.Messages.begin(), On.Messages.end(), std::make_tuple(1, UINT(WM_ACTIVATEAPP), WPARAM(FALSE))), 0);
}

TEST_F(WindowModelTest, CustomFrameIsPaintedIntoTheSameImageAndHitTested) {
    const COLORREF Red = RGB(255, 0, 0);
    // With WS_BORDER taken out no standard frame is left, so the whole frame comes from the
    // handler below: its size, its painting and its hit codes.
    HWND W = Make(PopupStyle & ~WS_BORDER, WS_EX_TOOLWINDOW, Bounds(100, 100, 120, 60), nullptr,
                  [&](HWND H, UINT M, WPARAM WP, LPARAM LP, LRESULT& R) {
                      switch (M) {
                      case WM_NCCALCSIZE: {
                          // With a non-zero WParam, LParam points to NCCALCSIZE_PARAMS, whose
                          // first rectangle is the one to shrink; with zero it points to the
                          // rectangle itself.
                          TRect* Rc = WP ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(LP)->rgrc[0] : reinterpret_cast<TRect*>(LP);
                          Rc->Left += 3, Rc->Right -= 3, Rc->Bottom -= 3, Rc->Top += 12;  // a grab strip on top
                          R = 0;
                          return true;
                      }
                      case WM_NCPAINT: {
                          // A window DC counts from the window's corner, not the client's, so
                          // (0,0) is in the grab strip.
                          HDC Dc = GetWindowDC(H);
                          TRect All(0, 0, 120, 60);
                          HBRUSH B = CreateSolidBrush(Red);
                          FillRect(Dc, &All, B);  // the client part is painted over by WM_PAINT
                          DeleteObject(B);
                          ReleaseDC(H, Dc);
                          return R = 0, true;
                      }
                      case WM_NCHITTEST: {
                          TPoint P = LParamToPoint(LP);
                          TRect Wr;
                          GetWindowRect(H, &Wr);
                          // The top 12 rows pass for a caption; below them the standard answer is
                          // good enough. LParam holds screen coordinates, hence the window
                          // rectangle.
                          R = P.Y < Wr.Top + 12 ? LRESULT(HTCAPTION) : DefWindowProc(H, M, WP, LP);
                          return true;
                      }
                      // Answered here because the default handling of a press on a caption would
                      // start moving the window.
                      case WM_NCLBUTTONDOWN: return R = 0, true;  // no system move here
                      default: return false;
                      }
                  });
    ShowWindow(W, SW_SHOWNA);
    Drain();
    TRect C;
    GetClientRect(W, &C);
    // 120 - 3 - 3 = 114 wide and 60 - 12 - 3 = 45 high.
    EXPECT_EQ(C, TRect(0, 0, 114, 45));
    EXPECT_EQ(WindowPixel(W, 1, 1), Rgb(Red));
    EXPECT_EQ(WindowPixel(W, 60, 5), Rgb(Red));
    EXPECT_EQ(WindowPixel(W, 118, 58), Rgb(Red));
    // A client pixel: the red fill covered it too, but the client painting came after.
    EXPECT_EQ(WindowPixel(W, 60, 30), Rgb(GetSysColor(COLOR_WINDOW)));
    // The window starts at row 100, so row 105 lies in the grab strip of 12 rows.
    InputMouseMove(TPoint(150, 105));
    InputMouseButton(TTestButton::Left, true, TPoint(150, 105));
    InputMouseButton(TTestButton::Left, false, TPoint(150, 105));
    Drain();
    ASSERT_EQ(Count(W, WM_NCLBUTTONDOWN), 1);
    for (const TLogged& L : Log)
        if (L.Msg == WM_NCLBUTTONDOWN) {
            EXPECT_EQ(int(L.WParam), HTCAPTION);
            EXPECT_EQ(LParamToPoint(L.LParam), TPoint(150, 105));  // screen coordinates
        }
    // A press in the frame must not reach the window as a client press as well.
    EXPECT_EQ(Count(W, WM_LBUTTONDOWN), 0);
}

TEST_F(WindowModelTest, DraggingTheCaptionMovesAndTheFrameSizes) {
    HWND W = Make(FormStyle, 0, Bounds(100, 100, 300, 200));
    Drain();
    InputMouseMove(TPoint(250, 110));
    InputMouseButton(TTestButton::Left, true, TPoint(250, 110));
    InputMouseMove(TPoint(280, 150));
    InputMouseButton(TTestButton::Left, false, TPoint(280, 150));
    Drain();
    TRect R;
    GetWindowRect(W, &R);
    // The pointer went 30 right and 40 down, and so did the window, from (100,100) to (130,140),
    // with its size unchanged.
    EXPECT_EQ(R, Bounds(130, 140, 300, 200));
    // The drag holds the mouse by the capture and has to give it back at the end.
    EXPECT_EQ(GetCapture(), nullptr);
    // The right edge makes it wider; WM_SIZE tells the new client size.
    InputMouseMove(TPoint(R.Right - 1, 200));
    // Right is excluded, so Right - 1 is the last column of the window and lies in the frame.
    InputMouseButton(TTestButton::Left, true, TPoint(R.Right - 1, 200));
    InputMouseMove(TPoint(R.Right + 49, 260));
    InputMouseButton(TTestButton::Left, false, TPoint(R.Right + 49, 260));
    Drain();
    GetWindowRect(W, &R);
    // The pointer moves 50 right, from Right - 1 to Right + 49, and 300 becomes 350. It also goes
    // 60 down, which the right edge ignores.
    EXPECT_EQ(R, Bounds(130, 140, 350, 200));
    // The log runs from the creation of the window, so WM_SIZE messages sent before the sizing
    // count here too.
    EXPECT_GE(Count(W, WM_SIZE), 2);
}

TEST_F(WindowModelTest, ScrollBarsTakeFrameSpaceAndReportTheirCodes) {
    std::vector<std::pair<int, int>> Codes;
    HWND W = Make(FormStyle, 0, Bounds(0, 0, 300, 200), nullptr, [&](HWND, UINT M, WPARAM WP, LPARAM, LRESULT&) {
        // The high word is a 16-bit position and is read as signed.
        if (M == WM_VSCROLL) Codes.push_back({LOWORD(WP), int(int16_t(HIWORD(WP)))});
        return false;
    });
    Drain();
    TRect Before, After;
    GetClientRect(W, &Before);
    SCROLLINFO SI;
    SI.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    SI.nMin = 0, SI.nMax = 99, SI.nPage = 10, SI.nPos = 200;
    // 99 - 10 + 1 = 90 is the last position at which a full page still fits, so the 200 asked for
    // becomes 90.
    EXPECT_EQ(SetScrollInfo(W, SB_VERT, &SI, TRUE), 90);  // clamped to Max - Page + 1
    GetClientRect(W, &After);
    EXPECT_EQ(After.Right, Before.Right - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_TRUE(GetWindowLong(W, GWL_STYLE) & WS_VSCROLL);
    // 8 pixels right of the client area is inside the bar, and 8 above the bottom is on its arrow.
    TPoint Bar(After.Right + 8, After.Bottom - 8);  // the down arrow
    ClientToScreen(W, &Bar);
    EXPECT_EQ(SendMessage(W, WM_NCHITTEST, 0, PointToLParam(Bar)), HTVSCROLL);
    InputMouseMove(Bar);
    InputMouseButton(TTestButton::Left, true, Bar);
    InputMouseButton(TTestButton::Left, false, Bar);
    Drain();
    // A click on an arrow is one line step and then the end of scrolling. The position word is 0
    // in both, although the bar stands at 90, so a handler has to take the position from
    // elsewhere.
    EXPECT_EQ(Codes, (std::vector<std::pair<int, int>>{{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));
    // A range that fits in the page hides the bar again.
    SI.fMask = SIF_RANGE | SIF_PAGE;
    // Positions 0 to 5 are fewer than the page of 10, which is still in SI, so there is nothing to
    // scroll.
    SI.nMax = 5;
    SetScrollInfo(W, SB_VERT, &SI, TRUE);
    EXPECT_FALSE(GetWindowLong(W, GWL_STYLE) & WS_VSCROLL);
    GetClientRect(W, &After);
    // The width taken by the bar is given back in full.
    EXPECT_EQ(After, Before);
}

TEST_F(WindowModelTest, WindowTreeGeometryAndReparenting) {
    HWND Form = Make(FormStyle, 0, Bounds(100, 100, 300, 200));
    HWND A = Make(WS_CHILD | WS_VISIBLE, 0, Bounds(10, 10, 50, 50), Form);
    HWND B = Make(WS_CHILD | WS_VISIBLE, 0, Bounds(40, 40, 50, 50), Form);
    Drain();
    EXPECT_EQ(GetWindow(Form, GW_CHILD), A);  // creation order is tab and z-order
    EXPECT_EQ(GetWindow(A, GW_HWNDNEXT), B);
    // A covers 10 to 59 and B 40 to 89 each way, so (45,45) lies in both.
    TPoint P(45, 45);
    EXPECT_EQ(ChildWindowFromPoint(Form, P), A);  // A is above B where they overlap
    // P is converted in place and is a screen point from here on, as WindowFromPoint needs.
    ClientToScreen(Form, &P);
    EXPECT_EQ(WindowFromPoint(P), A);
    // With the z-order changed the same point finds B; hiding B then uncovers A again.
    SetWindowPos(B, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(WindowFromPoint(P), B);
    ShowWindow(B, SW_HIDE);
    EXPECT_EQ(WindowFromPoint(P), A);
    EnableWindow(A, FALSE);
    EXPECT_EQ(WindowFromPoint(P), Form);  // disabled children are transparent
    EXPECT_TRUE(IsChild(Form, A));
    // A child made top-level keeps its coordinates, now on the screen.
    EXPECT_EQ(SetParent(A, nullptr), Form);
    EXPECT_FALSE(IsChild(Form, A));
    TRect R;
    GetWindowRect(A, &R);
    EXPECT_EQ(R, Bounds(10, 10, 50, 50));
    // SetParent answers with the former parent, which is null while A is a top-level window.
    EXPECT_EQ(SetParent(A, Form), nullptr);
    EXPECT_TRUE(IsChild(Form, A));
    // A is a child of the form again, so it is destroyed along with B; as a top-level window it
    // would not have belonged to the form's children.
    DestroyWindow(Form);
    EXPECT_FALSE(IsWindow(A));
    EXPECT_FALSE(IsWindow(B));
}
