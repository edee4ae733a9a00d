// Notices of system changes to the top-level windows (colours, settings, screens, the clock, fonts, the
// application's activation), and the end of local loops when the application loses the activation.
#include "TestSkips.h"
#include "WindowSupport.h"

#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>

#include <cstdio>

namespace {
const DWORD FormStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;

class SystemChangeTest : public TWindowFixture {
public:
    void SetUp() override {
        TWindowFixture::SetUp();
        A = Make(FormStyle, 0, Bounds(0, 0, 200, 150));
        B = Make(WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, Bounds(300, 0, 100, 100));
        Hidden = Make(WS_OVERLAPPEDWINDOW, 0, Bounds(0, 300, 100, 100));
        Child = Make(WS_CHILD | WS_VISIBLE, 0, Bounds(10, 10, 50, 50), A);
        Drain();
        Log.clear();
    }
    void TearDown() override {
        ResetSysColors();
        TWindowFixture::TearDown();
    }
    // What each window received of one message: its parameters, in order.
    std::vector<std::pair<WPARAM, LPARAM>> Received(HWND W, UINT Msg) const {
        std::vector<std::pair<WPARAM, LPARAM>> R;
        for (const TLogged& L : Log)
            if (L.Wnd == W && L.Msg == Msg) R.push_back({L.WParam, L.LParam});
        return R;
    }
    // Every top-level window, shown or not, got the message once with these parameters; the child none.
    void ExpectBroadcast(UINT Msg, WPARAM WParam, LPARAM LParam) {
        for (HWND W : {A, B, Hidden}) EXPECT_EQ(Received(W, Msg), (std::vector<std::pair<WPARAM, LPARAM>>{{WParam, LParam}}));
        EXPECT_EQ(Count(Child, Msg), 0);
    }
    HWND A = nullptr, B = nullptr, Hidden = nullptr, Child = nullptr;
};
}  // namespace

TEST_F(SystemChangeTest, ColoursSettingsAndScreensAreToldToEveryTopLevelWindow) {
    const int Index = COLOR_BTNFACE;
    const COLORREF Red = RGB(255, 0, 0);
    ASSERT_TRUE(SetSysColors(1, &Index, &Red));
    ExpectBroadcast(WM_SYSCOLORCHANGE, 0, 0);
    const int Bad = 999;
    Log.clear();
    EXPECT_FALSE(SetSysColors(1, &Bad, &Red));
    EXPECT_EQ(Count(A, WM_SYSCOLORCHANGE), 0);

    // A setting changes quietly unless the caller asks for the notice.
    Log.clear();
    EXPECT_TRUE(SystemParametersInfo(SPI_SETMENUSHOWDELAY, 100, nullptr, 0));
    EXPECT_EQ(Count(A, WM_SETTINGCHANGE), 0);
    int Delay = 0;
    SystemParametersInfo(SPI_GETMENUSHOWDELAY, 0, &Delay, 0);
    EXPECT_EQ(Delay, 100);
    EXPECT_TRUE(SystemParametersInfo(SPI_SETMENUSHOWDELAY, 200, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE));
    ExpectBroadcast(WM_WININICHANGE, SPI_SETMENUSHOWDELAY, 0);
    NONCLIENTMETRICS N;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &N, 0);
    N.lfMenuFont.lfHeight = -15;
    Log.clear();
    EXPECT_TRUE(SystemParametersInfo(SPI_SETNONCLIENTMETRICS, 0, &N, SPIF_SENDCHANGE));
    ExpectBroadcast(WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
    NONCLIENTMETRICS Back;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &Back, 0);
    EXPECT_EQ(Back.lfMenuFont.lfHeight, -15);
    // A setting this layer does not keep is refused, and nobody hears of it.
    Log.clear();
    EXPECT_FALSE(SystemParametersInfo(0x7FFF, 0, nullptr, SPIF_SENDCHANGE));
    EXPECT_EQ(Count(A, WM_SETTINGCHANGE), 0);

    // A new screen size is a display change; a moved work area alone is a setting change; the same
    // geometry again is nothing.
    Log.clear();
    SetScreenGeometry({TMonitorGeometry{QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 1000)}});
    ExpectBroadcast(WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 1024));
    EXPECT_EQ(Count(A, WM_SETTINGCHANGE), 0);
    Log.clear();
    SetScreenGeometry({TMonitorGeometry{QRect(0, 0, 1280, 1024), QRect(0, 30, 1280, 994)}});
    ExpectBroadcast(WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    EXPECT_EQ(Count(A, WM_DISPLAYCHANGE), 0);
    Log.clear();
    SetScreenGeometry({TMonitorGeometry{QRect(0, 0, 1280, 1024), QRect(0, 30, 1280, 994)}});
    // A second monitor is a display change too.
    EXPECT_TRUE(Log.empty());
    SetScreenGeometry({TMonitorGeometry{QRect(0, 0, 1280, 1024), QRect(0, 30, 1280, 994)},
                       TMonitorGeometry{QRect(1280, 0, 800, 600), QRect()}});
    EXPECT_EQ(Count(A, WM_DISPLAYCHANGE), 1);
}

TEST_F(SystemChangeTest, WallClockJumpsAndFontsAreTimeAndFontChanges) {
    InputWallClockJump(500);  // drift, not a change
    EXPECT_EQ(Count(A, WM_TIMECHANGE), 0);
    InputWallClockJump(3600 * 1000);
    ExpectBroadcast(WM_TIMECHANGE, 0, 0);
    Log.clear();
    InputWallClockJump(-3600 * 1000);
    EXPECT_EQ(Count(A, WM_TIMECHANGE), 1);

    QFile F(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    if (!F.open(QIODevice::ReadOnly)) SKIP_MISSING() << "no font file to add";
    Log.clear();
    const int Id = QFontDatabase::addApplicationFontFromData(F.readAll());
    ASSERT_GE(Id, 0);
    ExpectBroadcast(WM_FONTCHANGE, 0, 0);
    Log.clear();
    QFontDatabase::removeApplicationFont(Id);
    EXPECT_EQ(Count(A, WM_FONTCHANGE), 1);
}

// The zone is chosen by replacing the zone link, by rewriting the file it leads to, or through TZ; each is
// one time change to every top-level window, seen by the next pass of the pump.
TEST_F(SystemChangeTest, ChangingTheTimeZoneIsATimeChange) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    auto Write = [&](const QString& Name, const QByteArray& Bytes) {
        QFile F(Dir.filePath(Name));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
        F.write(Bytes);
    };
    auto Link = [&](const QString& Target) {  // as the system does it: a new link renamed over the old
        const QString Tmp = Dir.filePath(QStringLiteral("localtime.new"));
        ASSERT_TRUE(QFile::link(Dir.filePath(Target), Tmp));
        ASSERT_EQ(std::rename(QFile::encodeName(Tmp).constData(), QFile::encodeName(Dir.filePath(QStringLiteral("localtime"))).constData()), 0);
    };
    Write(QStringLiteral("Warsaw"), "TZif zone one");
    Write(QStringLiteral("London"), "TZif zone two");
    Link(QStringLiteral("Warsaw"));
    const bool HadTz = qEnvironmentVariableIsSet("TZ");
    const QByteArray OldTz = qgetenv("TZ");
    qunsetenv("TZ");
    SetTimeZoneFile(Dir.filePath(QStringLiteral("localtime")));
    struct TRestore {
        bool Had;
        QByteArray Tz;
        ~TRestore() {
            if (Had) qputenv("TZ", Tz);
            else qunsetenv("TZ");
            SetTimeZoneFile(QString());
        }
    } Restore{HadTz, OldTz};

    Drain();
    EXPECT_EQ(Count(A, WM_TIMECHANGE), 0);  // choosing the file to watch is no change
    Link(QStringLiteral("London"));
    Drain();
    ExpectBroadcast(WM_TIMECHANGE, 0, 0);
    Log.clear();
    Drain();
    EXPECT_EQ(Count(A, WM_TIMECHANGE), 0);  // told once
    Write(QStringLiteral("London"), "TZif zone two, new rules");
    Drain();
    EXPECT_EQ(Count(A, WM_TIMECHANGE), 1);

    // TZ, when set, names the zone: setting it, changing it and taking it away are changes.
    for (const char* Tz : std::initializer_list<const char*>{"Europe/Warsaw", "UTC", nullptr}) {
        Log.clear();
        if (Tz) qputenv("TZ", Tz);
        else qunsetenv("TZ");
        Drain();
        EXPECT_EQ(Count(A, WM_TIMECHANGE), 1) << (Tz ? Tz : "unset");
        EXPECT_EQ(Count(Hidden, WM_TIMECHANGE), 1);
    }
    // The zone file gone is a change as well, not an error.
    Log.clear();
    ASSERT_TRUE(QFile::remove(Dir.filePath(QStringLiteral("localtime"))));
    Drain();
    EXPECT_EQ(Count(A, WM_TIMECHANGE), 1);
}

TEST_F(SystemChangeTest, ApplicationActivationIsToldOnceWhenItIsGainedAndLost) {
    HWND A2 = Make(FormStyle, 0, Bounds(0, 400, 200, 150));
    Drain();
    SetActiveWindow(nullptr);
    Log.clear();
    // Gaining: every top-level window hears of it before the window itself is activated.
    SetActiveWindow(A);
    EXPECT_EQ(Received(A, WM_ACTIVATEAPP), (std::vector<std::pair<WPARAM, LPARAM>>{{TRUE, 0}}));
    EXPECT_EQ(Received(A2, WM_ACTIVATEAPP), (std::vector<std::pair<WPARAM, LPARAM>>{{TRUE, 0}}));
    EXPECT_EQ(Messages(A, {WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE}),
              (std::vector<UINT>{WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE}));
    // Moving between the application's windows is no news to the application.
    Log.clear();
    SetActiveWindow(A2);
    EXPECT_EQ(Count(A, WM_ACTIVATEAPP) + Count(A2, WM_ACTIVATEAPP), 0);

    // Another program takes over: the window is deactivated first, then the application hears it.
    Log.clear();
    InputApplicationActivation(false);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(Messages(A2, {WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE}),
              (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP}));
    EXPECT_EQ(Received(A, WM_ACTIVATEAPP), (std::vector<std::pair<WPARAM, LPARAM>>{{FALSE, 0}}));
    InputApplicationActivation(false);  // nothing more to lose
    EXPECT_EQ(Count(A, WM_ACTIVATEAPP), 1);
    // Coming back: the window that had the activation has it again, unless the display names another.
    Log.clear();
    InputApplicationActivation(true);
    EXPECT_EQ(GetActiveWindow(), A2);
    EXPECT_EQ(Received(A, WM_ACTIVATEAPP), (std::vector<std::pair<WPARAM, LPARAM>>{{TRUE, 0}}));
    InputApplicationActivation(false);
    InputApplicationActivation(true, Child);
    EXPECT_EQ(GetActiveWindow(), A);
}

TEST_F(SystemChangeTest, LosingTheActivationEndsALocalLoopThatHoldsTheMouse) {
    SetActiveWindow(A);
    SetCapture(A);
    Drain();
    Log.clear();
    bool Deactivated = false;
    SetWaitHandler([&] {
        if (Deactivated) return false;
        Deactivated = true;
        InputApplicationActivation(false);
        return true;
    });
    // The loop of a menu or a drag: it runs while it has the capture.
    MSG M;
    int Turns = 0;
    while (GetCapture() == A && ++Turns < 100 && GetMessage(&M, nullptr, 0, 0)) DispatchMessage(&M);
    EXPECT_TRUE(Deactivated);
    EXPECT_LT(Turns, 100);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Messages(A, {WM_CANCELMODE, WM_CAPTURECHANGED, WM_ACTIVATEAPP}),
              (std::vector<UINT>{WM_CANCELMODE, WM_CAPTURECHANGED, WM_ACTIVATEAPP}));
    SetWaitHandler(nullptr);
}

TEST_F(SystemChangeTest, HoverComesOnceAfterThePointerRestsForTheHoverTime) {
    UINT HoverTime = 0, HoverWidth = 0;
    SystemParametersInfo(SPI_GETMOUSEHOVERTIME, 0, &HoverTime, 0);
    SystemParametersInfo(SPI_GETMOUSEHOVERWIDTH, 0, &HoverWidth, 0);
    ASSERT_EQ(HoverTime, 400u);
    ASSERT_EQ(HoverWidth, 4u);
    TPoint P(100, 100);  // clear of the child
    ClientToScreen(A, &P);
    InputMouseMove(P);
    Drain();
    TRACKMOUSEEVENT T;
    T.dwFlags = TME_HOVER | TME_LEAVE;
    T.hwndTrack = A;
    T.dwHoverTime = HOVER_DEFAULT;
    ASSERT_TRUE(TrackMouseEvent(&T));
    TRACKMOUSEEVENT Q;
    Q.dwFlags = TME_QUERY;
    TrackMouseEvent(&Q);
    EXPECT_EQ(Q.hwndTrack, A);
    EXPECT_EQ(Q.dwFlags, DWORD(TME_HOVER | TME_LEAVE));
    EXPECT_EQ(Q.dwHoverTime, 400u);
    Log.clear();
    AdvanceClock(300);
    InputMouseMove(TPoint(P.X + 2, P.Y - 2));  // within half the hover square: still resting
    Drain();
    AdvanceClock(99);
    Drain();
    EXPECT_EQ(Count(A, WM_MOUSEHOVER), 0);
    AdvanceClock(1);
    Drain();
    EXPECT_EQ(Received(A, WM_MOUSEHOVER), (std::vector<std::pair<WPARAM, LPARAM>>{{0, MAKELPARAM(102, 98)}}));
    AdvanceClock(1000);
    Drain();
    EXPECT_EQ(Count(A, WM_MOUSEHOVER), 1);  // once: tracking ends with the message

    // A move one pixel past the square starts the time again; a loop waiting for the hover gets it.
    T.dwHoverTime = 100;
    TrackMouseEvent(&T);
    AdvanceClock(60);
    InputMouseMove(TPoint(P.X + 5, P.Y));
    Drain();
    AdvanceClock(60);
    Drain();
    EXPECT_EQ(Count(A, WM_MOUSEHOVER), 1);
    MSG M;
    do ASSERT_TRUE(GetMessage(&M, nullptr, 0, 0));
    while (M.message != WM_MOUSEHOVER);
    EXPECT_EQ(M.hwnd, A);
    EXPECT_EQ(M.lParam, MAKELPARAM(105, 100));

    // Cancelled, or with the pointer gone elsewhere, nothing comes.
    TrackMouseEvent(&T);
    T.dwFlags = TME_HOVER | TME_CANCEL;
    TrackMouseEvent(&T);
    AdvanceClock(500);
    Drain();
    T.dwFlags = TME_HOVER;
    TrackMouseEvent(&T);
    TPoint Out(50, 50);
    ClientToScreen(B, &Out);
    InputMouseMove(Out);
    AdvanceClock(500);
    Log.clear();
    Drain();
    EXPECT_EQ(Count(A, WM_MOUSEHOVER), 0);
}

TEST_F(SystemChangeTest, LockedWindowPaintsNothingUntilUnlockedThenAllOfIt) {
    int PaintsA = 0, PaintsChild = 0;
    HWND Form = Make(FormStyle, 0, Bounds(0, 0, 200, 150), nullptr,
                     [&](HWND, UINT M, WPARAM, LPARAM, LRESULT&) { return M == WM_PAINT && (++PaintsA, false); });
    HWND Kid = Make(WS_CHILD | WS_VISIBLE, 0, Bounds(10, 10, 50, 50), Form, [&](HWND, UINT M, WPARAM, LPARAM, LRESULT&) {
        return M == WM_PAINT && (++PaintsChild, false);
    });
    Drain();
    PaintsA = PaintsChild = 0;
    ASSERT_TRUE(LockWindowUpdate(Form));
    EXPECT_FALSE(LockWindowUpdate(A));  // one lock at a time
    EXPECT_TRUE(LockWindowUpdate(Form));
    InvalidateRect(Form, nullptr, TRUE);
    InvalidateRect(Kid, nullptr, TRUE);
    Drain();
    UpdateWindow(Form);
    EXPECT_EQ(PaintsA + PaintsChild, 0);
    TRect R;
    EXPECT_TRUE(GetUpdateRect(Kid, &R, FALSE));  // still waiting
    // Drawing into it meanwhile is lost; a DC that asks to draw over the lock still draws.
    const QRgb Before = ClientPixel(Kid, 5, 5);
    HDC Dc = GetDC(Kid);
    HBRUSH Red = CreateSolidBrush(RGB(255, 0, 0));
    TRect All(0, 0, 50, 50);
    FillRect(Dc, &All, Red);
    ReleaseDC(Kid, Dc);
    EXPECT_EQ(ClientPixel(Kid, 5, 5), Before);
    Dc = GetDCEx(Kid, nullptr, DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    FillRect(Dc, &All, Red);
    ReleaseDC(Kid, Dc);
    EXPECT_EQ(ClientPixel(Kid, 5, 5), 0xFF0000u);
    DeleteObject(Red);
    // Another window paints as usual.
    InvalidateRect(A, nullptr, TRUE);
    Drain();
    EXPECT_FALSE(GetUpdateRect(A, &R, FALSE));
    // Unlocked: both paint once, and the child's background is its own again.
    ASSERT_TRUE(LockWindowUpdate(nullptr));
    Drain();
    EXPECT_EQ(PaintsA, 1);
    EXPECT_EQ(PaintsChild, 1);
    EXPECT_EQ(ClientPixel(Kid, 5, 5), Before);
    EXPECT_TRUE(LockWindowUpdate(A));
    DestroyWindow(A);  // a destroyed locked window leaves no lock behind
    EXPECT_TRUE(LockWindowUpdate(Form));
    LockWindowUpdate(nullptr);
}

TEST_F(SystemChangeTest, DeferredPositionsApplyTogetherAndABadWindowDropsThem) {
    HWND C1 = Make(WS_CHILD | WS_VISIBLE, 0, Bounds(0, 0, 20, 20), A);
    HWND C2 = Make(WS_CHILD | WS_VISIBLE, 0, Bounds(30, 0, 20, 20), A);
    Drain();
    Log.clear();
    HDWP D = BeginDeferWindowPos(2);
    D = DeferWindowPos(D, C1, nullptr, 5, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    D = DeferWindowPos(D, C2, nullptr, 0, 0, 40, 30, SWP_NOMOVE | SWP_NOZORDER);
    D = DeferWindowPos(D, C1, nullptr, 0, 0, 11, 12, SWP_NOMOVE | SWP_NOZORDER);  // adds the size to the move
    ASSERT_NE(D, nullptr);
    TRect R1, R2;
    GetWindowRect(C1, &R1);
    EXPECT_EQ(R1.Width(), 20);  // nothing moves before the end
    EXPECT_EQ(Count(C1, WM_WINDOWPOSCHANGED), 0);
    ASSERT_TRUE(EndDeferWindowPos(D));
    GetClientRect(C1, &R1);
    EXPECT_EQ(R1, TRect(0, 0, 11, 12));
    TPoint P(0, 0);
    MapWindowPoints(C1, A, &P, 1);
    EXPECT_EQ(P, TPoint(5, 6));
    GetClientRect(C2, &R2);
    EXPECT_EQ(R2, TRect(0, 0, 40, 30));
    EXPECT_EQ(Count(C1, WM_WINDOWPOSCHANGED), 1);

    HWND Gone = Make(WS_CHILD | WS_VISIBLE, 0, Bounds(0, 0, 5, 5), A);
    DestroyWindow(Gone);
    D = BeginDeferWindowPos(1);
    D = DeferWindowPos(D, C1, nullptr, 50, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(DeferWindowPos(D, Gone, nullptr, 0, 0, 0, 0, 0), nullptr);
    EXPECT_FALSE(EndDeferWindowPos(nullptr));
    P = TPoint(0, 0);
    MapWindowPoints(C1, A, &P, 1);
    EXPECT_EQ(P, TPoint(5, 6));
}
