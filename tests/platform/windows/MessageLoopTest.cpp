// The queue, local loops, capture, timers and the order of messages.
#include "WindowSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <deque>
#include <thread>

namespace {
const DWORD FormStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;

struct TDragLog {
    std::vector<TPoint> Moves;
    bool Started = false, Ended = false, Cancelled = false, CaptureLost = false;
    int QuitSeen = -1;
};

// A drag of the kind bar windows run: capture, follow the moves, end on button up or Escape, and give a
// quit that arrives meanwhile back to the outer loop.
void RunDragLoop(HWND W, TDragLog& Log) {
    Log.Started = true;
    SetCapture(W);
    MSG M;
    for (;;) {
        if (!GetMessage(&M, nullptr, 0, 0)) {
            Log.QuitSeen = int(M.wParam);
            PostQuitMessage(int(M.wParam));
            break;
        }
        if (GetCapture() != W) break;
        if (M.message == WM_MOUSEMOVE) {
            TPoint P = M.pt;
            Log.Moves.push_back(P);
        } else if (M.message == WM_LBUTTONUP) {
            Log.Ended = true;
            break;
        } else if (M.message == WM_KEYDOWN && M.wParam == VK_ESCAPE) {
            Log.Cancelled = true;
            break;
        } else if (M.message != WM_KEYUP && M.message != WM_CHAR) {
            TranslateMessage(&M);
            DispatchMessage(&M);
        }
    }
    ReleaseCapture();
}
}  // namespace

class MessageLoopTest : public TWindowFixture {};

TEST_F(MessageLoopTest, LocalDragLoopFollowsMovesUnderCaptureAndEnds) {
    enum TEnd { ByButtonUp, ByEscape, ByQuit };
    for (TEnd End : {ByButtonUp, ByEscape, ByQuit}) {
        SCOPED_TRACE(int(End));
        TDragLog Drag;
        HWND W = Make(FormStyle, 0, Bounds(100, 100, 200, 150), nullptr,
                      [&](HWND H, UINT M, WPARAM, LPARAM, LRESULT&) {
                          if (M == WM_LBUTTONDOWN) RunDragLoop(H, Drag);
                          return false;
                      });
        Drain();
        SetFocus(W);
        TPoint Start(20, 20);
        ClientToScreen(W, &Start);
        InputMouseMove(Start);
        InputMouseButton(TTestButton::Left, true, Start);
        InputMouseMove(TPoint(Start.X + 30, Start.Y + 10));
        InputMouseButton(TTestButton::Right, true, TPoint(Start.X + 30, Start.Y + 10));  // not a move: separates the runs
        InputMouseMove(TPoint(900, 700));  // far outside the window: the capture still brings it
        if (End == ByEscape) InputKeyPress(VK_ESCAPE);
        // A quit comes only once the input is read; the loop hands it back to the outer loop.
        if (End == ByQuit) PostQuitMessage(7);
        else InputMouseButton(TTestButton::Left, false, TPoint(900, 700));
        Drain();

        EXPECT_TRUE(Drag.Started);
        ASSERT_EQ(Drag.Moves.size(), 2u);
        EXPECT_EQ(Drag.Moves[0], TPoint(Start.X + 30, Start.Y + 10));
        EXPECT_EQ(Drag.Moves[1], TPoint(900, 700));
        EXPECT_EQ(Drag.Ended, End == ByButtonUp);
        EXPECT_EQ(Drag.Cancelled, End == ByEscape);
        EXPECT_EQ(Drag.QuitSeen, End == ByQuit ? 7 : -1);
        EXPECT_EQ(Quits, End == ByQuit ? std::vector<int>{7} : std::vector<int>{});
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(Count(W, WM_CAPTURECHANGED), 1);
        Quits.clear();
        SetKeyDown(VK_LBUTTON, false);
        DestroyWindow(W);
        Drain();
    }
}

TEST_F(MessageLoopTest, CaptureChangeNotifiesTheWindowThatLosesIt) {
    HWND A = Make(FormStyle, 0, Bounds(0, 0, 100, 100));
    HWND B = Make(FormStyle, 0, Bounds(200, 0, 100, 100));
    EXPECT_EQ(SetCapture(A), nullptr);
    EXPECT_EQ(SetCapture(B), A);
    ASSERT_EQ(Count(A, WM_CAPTURECHANGED), 1);
    EXPECT_EQ(Log.back().LParam, reinterpret_cast<LPARAM>(B));
    DestroyWindow(B);  // a destroyed window gives up the capture
    EXPECT_EQ(GetCapture(), nullptr);
    // Input for the destroyed capture window goes to the window under the pointer instead.
    InputClick(A, TPoint(10, 10));
    Drain();
    EXPECT_EQ(Count(A, WM_LBUTTONDOWN), 1);
}

TEST_F(MessageLoopTest, QueueOrderIsPostedThenInputThenQuitThenPaintThenTimers) {
    HWND W = Make(FormStyle, 0, Bounds(0, 0, 100, 100));
    Drain();
    SetFocus(W);
    SetTimer(W, 1, 10);
    AdvanceClock(10);
    InvalidateRect(W, nullptr, TRUE);
    InputKey('A', true);
    PostQuitMessage(3);
    PostMessage(W, WM_USER + 5, 0, 0);
    std::vector<UINT> Order;
    MSG M;
    while (PeekMessage(&M, nullptr, 0, 0, PM_REMOVE)) {
        Order.push_back(M.message);
        if (M.message == WM_TIMER) KillTimer(W, 1);
        if (M.message != WM_QUIT) DispatchMessage(&M);
    }
    EXPECT_EQ(Order, (std::vector<UINT>{WM_USER + 5, WM_KEYDOWN, WM_QUIT, WM_PAINT, WM_TIMER}));
}

TEST_F(MessageLoopTest, SendRunsAtOnceWhilePostWaitsForTheLoop) {
    std::vector<std::string> Trace;
    HWND W = nullptr;
    W = Make(FormStyle, 0, Bounds(0, 0, 100, 100), nullptr, [&](HWND H, UINT M, WPARAM, LPARAM, LRESULT& R) {
        if (M == WM_USER + 1) {
            Trace.push_back("1 begin");
            PostMessage(H, WM_USER + 2, 0, 0);
            R = SendMessage(H, WM_USER + 3, 0, 0);
            Trace.push_back("1 end, send gave " + std::to_string(R));
            return true;
        }
        if (M == WM_USER + 2) return Trace.push_back("2"), true;
        if (M == WM_USER + 3) return Trace.push_back("3"), R = 33, true;
        return false;
    });
    Drain();
    PostMessage(W, WM_USER + 1, 0, 0);
    PostMessage(W, WM_USER + 4, 0, 0);
    Drain();
    EXPECT_EQ(Trace, (std::vector<std::string>{"1 begin", "3", "1 end, send gave 33", "2"}));
    // WM_USER+4 was posted before WM_USER+2 and so came first.
    auto Posted = Messages(W, {WM_USER + 2, WM_USER + 4});
    EXPECT_EQ(Posted, (std::vector<UINT>{WM_USER + 4, WM_USER + 2}));
    // Posting to a window that is gone fails; messages for it are dropped.
    PostMessage(W, WM_USER + 9, 0, 0);
    DestroyWindow(W);
    EXPECT_FALSE(PostMessage(W, WM_USER + 9, 0, 0));
    EXPECT_EQ(SendMessage(W, WM_USER + 3, 0, 0), 0);
    Drain();
    EXPECT_EQ(Count(W, WM_USER + 9), 0);
}

TEST_F(MessageLoopTest, RegisteredMessagesAreSharedByNameIgnoringCase) {
    UINT A = RegisterWindowMessage(QStringLiteral("ArdBroadcast"));
    EXPECT_GE(A, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage(QStringLiteral("ARDBROADCAST")), A);
    EXPECT_NE(RegisterWindowMessage(QStringLiteral("Other")), A);
    EXPECT_EQ(RegisterWindowMessage(QString()), 0u);
}

TEST_F(MessageLoopTest, TimersFireInOrderOfDueTimeOnTheManualClock) {
    HWND W = Make(FormStyle, 0, Bounds(0, 0, 100, 100));
    Drain();
    std::vector<std::pair<int, DWORD>> Fired;
    SetTimer(W, 1, 30);
    SetTimer(W, 2, 50);
    UINT_PTR Thread = SetTimer(nullptr, 0, 70, [&](HWND, UINT, UINT_PTR Id, DWORD) { Fired.push_back({int(Id), GetTickCount()}); });
    ASSERT_NE(Thread, 0u);
    auto Pump = [&](MSG& M) {
        if (M.message == WM_TIMER && M.hwnd == W) Fired.push_back({int(M.wParam), GetTickCount()});
        DispatchMessage(&M);
    };
    MSG M;
    EXPECT_FALSE(PeekMessage(&M, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));  // nothing is due yet
    // The clock jumps past all three: each fires once, in order of due time (timers do not catch up).
    AdvanceClock(100);
    while (PeekMessage(&M, nullptr, 0, 0, PM_REMOVE)) Pump(M);
    EXPECT_EQ(Fired, (std::vector<std::pair<int, DWORD>>{{1, 100}, {2, 100}, {int(Thread), 100}}));
    // Waiting moves the clock to the next timer: the sequence of a real run, at once.
    Fired.clear();
    for (int I = 0; I < 6; ++I) {
        ASSERT_TRUE(GetMessage(&M, nullptr, 0, 0));
        Pump(M);
    }
    EXPECT_EQ(Fired, (std::vector<std::pair<int, DWORD>>{{1, 130}, {2, 150}, {1, 160}, {int(Thread), 170}, {1, 190}, {2, 200}}));
    // With nothing left that could ever come, waiting is an error rather than a hang.
    KillTimer(W, 1);
    KillTimer(W, 2);
    KillTimer(nullptr, Thread);
    EXPECT_THROW(GetMessage(&M, nullptr, 0, 0), EWaitForever);
}

TEST_F(MessageLoopTest, ResettingATimerRestartsItsInterval) {
    HWND W = Make(FormStyle, 0, Bounds(0, 0, 100, 100));
    Drain();
    SetTimer(W, 5, 100);
    AdvanceClock(90);
    SetTimer(W, 5, 100);  // same id: restarts
    AdvanceClock(90);
    MSG M;
    EXPECT_FALSE(PeekMessage(&M, W, WM_TIMER, WM_TIMER, PM_REMOVE));
    AdvanceClock(10);
    EXPECT_TRUE(PeekMessage(&M, W, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(M.wParam, 5u);
    // A timer of a destroyed window dies with it.
    DestroyWindow(W);
    AdvanceClock(1000);
    EXPECT_FALSE(PeekMessage(&M, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

TEST_F(MessageLoopTest, WaitHandlerFeedsALoopThatWouldOtherwiseWait) {
    HWND W = Make(FormStyle, 0, Bounds(0, 0, 100, 100));
    Drain();
    int Calls = 0;
    SetWaitHandler([&] {
        ++Calls;
        if (Calls == 1) PostMessage(W, WM_USER, 0, 0);
        return Calls == 1;
    });
    MSG M;
    ASSERT_TRUE(GetMessage(&M, nullptr, 0, 0));
    EXPECT_EQ(M.message, WM_USER);
    EXPECT_THROW(GetMessage(&M, nullptr, 0, 0), EWaitForever);
}

TEST_F(MessageLoopTest, DoubleClicksNeedTheClassStyleTimeAndPlace) {
    HWND W = Make(FormStyle, 0, Bounds(0, 0, 200, 200));
    Drain();
    struct TCase {
        DWORD Gap;
        int Dx;
        bool Double;
    };
    for (TCase C : {TCase{100, 0, true}, TCase{600, 0, false}, TCase{100, 10, false}}) {
        Log.clear();
        InputClick(W, TPoint(50, 50));
        AdvanceClock(C.Gap);
        InputClick(W, TPoint(50 + C.Dx, 50));
        Drain();
        EXPECT_EQ(Count(W, WM_LBUTTONDBLCLK), C.Double ? 1 : 0) << C.Gap << " " << C.Dx;
        AdvanceClock(1000);
    }
}

TEST_F(MessageLoopTest, KeysBecomeKeyAndCharMessagesAndKeepState) {
    HWND W = Make(FormStyle, 0, Bounds(0, 0, 200, 200));
    Drain();
    SetFocus(W);
    std::vector<WPARAM> Chars;
    InputKey(VK_SHIFT, true);
    InputKeyPress('A');
    InputKey(VK_SHIFT, false);
    InputKeyPress('B');
    InputKey(VK_CONTROL, true);
    InputKeyPress('C');
    InputKey(VK_CONTROL, false);
    InputKey(0xDE, true, U'ą');  // a character the layout gives
    InputKey(0xDE, false);
    MSG M;
    while (PeekMessage(&M, nullptr, 0, 0, PM_REMOVE)) {
        if (M.message == WM_KEYDOWN && M.wParam == 'A') {
            EXPECT_TRUE(GetKeyState(VK_SHIFT) < 0);
        }
        if (M.message == WM_KEYDOWN && M.wParam == 'B') {
            EXPECT_FALSE(GetKeyState(VK_SHIFT) < 0);
        }
        if (M.message == WM_CHAR) Chars.push_back(M.wParam);
        TranslateMessage(&M);
        DispatchMessage(&M);
    }
    EXPECT_EQ(Chars, (std::vector<WPARAM>{'A', 'b', 3, 0x105}));
    // Alt turns keys into system keys.
    InputKey(VK_MENU, true);
    InputKeyPress('X');
    InputKey(VK_MENU, false);
    Drain();
    EXPECT_EQ(Count(W, WM_SYSKEYDOWN), 2);
    EXPECT_EQ(Count(W, WM_SYSCHAR), 1);
}

TEST_F(MessageLoopTest, QtInputOnThePeerBecomesTheSameMessages) {
    HWND W = Make(FormStyle, 0, Bounds(100, 100, 200, 150));
    Drain();
    QWidget* Peer = PeerWidget(W);
    ASSERT_NE(Peer, nullptr);
    TRect R;
    GetWindowRect(W, &R);
    TPoint C(30, 40);
    ClientToScreen(W, &C);
    QPointF Local(C.X - R.Left, C.Y - R.Top);
    QMouseEvent Press(QEvent::MouseButtonPress, Local, Local, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Peer, &Press);
    Drain();
    ASSERT_EQ(Count(W, WM_LBUTTONDOWN), 1);
    for (const TLogged& L : Log)
        if (L.Msg == WM_LBUTTONDOWN) {
            EXPECT_EQ(LParamToPoint(L.LParam), TPoint(30, 40));
            EXPECT_EQ(L.WParam, WPARAM(MK_LBUTTON));
        }
    EXPECT_TRUE(GetAsyncKeyState(VK_LBUTTON) < 0);
    QMouseEvent Release(QEvent::MouseButtonRelease, Local, Local, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Peer, &Release);
    Drain();
    EXPECT_EQ(Count(W, WM_LBUTTONUP), 1);
    EXPECT_FALSE(GetKeyState(VK_LBUTTON) < 0);
}

TEST_F(MessageLoopTest, MouseLeaveIsPostedOnceWhenThePointerLeaves) {
    HWND A = Make(FormStyle, 0, Bounds(0, 0, 200, 200));
    HWND B = Make(FormStyle, 0, Bounds(300, 0, 200, 200));
    Drain();
    InputClick(A, TPoint(50, 50));
    Drain();
    TRACKMOUSEEVENT T;
    T.dwFlags = TME_LEAVE;
    T.hwndTrack = A;
    TrackMouseEvent(&T);
    TPoint P(60, 60);
    ClientToScreen(A, &P);
    InputMouseMove(P);
    Drain();
    EXPECT_EQ(Count(A, WM_MOUSELEAVE), 0);
    P = TPoint(10, 10);
    ClientToScreen(B, &P);
    InputMouseMove(P);
    Drain();
    InputMouseMove(TPoint(P.X + 5, P.Y));
    Drain();
    EXPECT_EQ(Count(A, WM_MOUSELEAVE), 1);
    // Tracking a window the pointer is not over gives the notice at once.
    TrackMouseEvent(&T);
    Drain();
    EXPECT_EQ(Count(A, WM_MOUSELEAVE), 2);
}

TEST_F(MessageLoopTest, WaitingMessagesAreAnsweredWithoutQtUntilItIsDue) {
    HWND W = Make(FormStyle, 0, Bounds(0, 0, 100, 100));
    Drain();
    // A Qt event waits while our queue has messages; an empty queue takes it in.
    int QtEvents = 0;
    QObject Receiver;
    auto Post = [&] { QMetaObject::invokeMethod(&Receiver, [&] { ++QtEvents; }, Qt::QueuedConnection); };
    Post();
    PostMessage(W, WM_USER, 0, 0);
    PostMessage(W, WM_USER + 1, 0, 0);
    MSG M;
    Drain();  // the last look, with the queue empty, takes the event in
    const int Before = QtEvents;
    EXPECT_EQ(Before, 1);
    Post();
    PostMessage(W, WM_USER, 0, 0);
    ASSERT_TRUE(PeekMessage(&M, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(M.message, UINT(WM_USER));
    EXPECT_EQ(QtEvents, 1);  // answered from the queue
    EXPECT_FALSE(PeekMessage(&M, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(QtEvents, 2);
    // A loop that keeps its own queue full still takes Qt's events in (a loop that never did would spin
    // here until CTest's timeout).
    UseRealClock();
    Post();
    while (QtEvents < 3) {
        PostMessage(W, WM_USER, 0, 0);
        ASSERT_TRUE(PeekMessage(&M, nullptr, 0, 0, PM_REMOVE));
    }
    EXPECT_EQ(QtEvents, 3);
    Drain();
}

TEST_F(MessageLoopTest, PostFromAnotherThreadWakesASleepingLoop) {
    HWND W = Make(FormStyle, 0, Bounds(0, 0, 100, 100));
    Drain();
    UseRealClock();
    std::thread Poster([W] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        PostMessage(W, WM_USER + 7, 0, 0);
    });
    MSG M;
    ASSERT_TRUE(GetMessage(&M, nullptr, 0, 0));  // sleeps: nothing is queued and no timer is set
    EXPECT_EQ(M.message, UINT(WM_USER + 7));
    Poster.join();
}

TEST_F(MessageLoopTest, PostedMessagesKeepTheirOrderAsTheQueueGrowsWrapsAndIsFiltered) {
    HWND W = Make(FormStyle, 0, Bounds(0, 0, 100, 100));
    Drain();
    // Rounds of posts and partial reads move the queue's head around while it grows; every seventh
    // message is taken out of the middle by a filter first. A plain deque is the model.
    std::deque<std::pair<UINT, WPARAM>> Model;
    WPARAM Next = 0;
    MSG M;
    for (int Round = 1; Round <= 8; ++Round) {
        SCOPED_TRACE(Round);
        for (int I = 0; I < 40 * Round; ++I, ++Next) {
            const UINT Msg = Next % 7 == 0 ? WM_USER + 1 : WM_USER;
            ASSERT_TRUE(PostMessage(W, Msg, Next, 0));
            Model.push_back({Msg, Next});
        }
        ASSERT_EQ(PostedMessageCount(), int(Model.size()));
        if (Round % 2 == 0) {
            while (PeekMessage(&M, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE)) {
                auto It = std::find_if(Model.begin(), Model.end(), [](const auto& E) { return E.first == WM_USER + 1; });
                ASSERT_NE(It, Model.end());
                EXPECT_EQ(M.wParam, It->second);
                Model.erase(It);
            }
        }
        for (int I = 0; I < 30 * Round && !Model.empty(); ++I) {
            ASSERT_TRUE(PeekMessage(&M, nullptr, 0, 0, PM_REMOVE));
            EXPECT_EQ(std::make_pair(M.message, M.wParam), Model.front());
            Model.pop_front();
        }
    }
    while (!Model.empty()) {
        ASSERT_TRUE(PeekMessage(&M, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(std::make_pair(M.message, M.wParam), Model.front());
        Model.pop_front();
    }
    EXPECT_EQ(PostedMessageCount(), 0);
}

TEST_F(MessageLoopTest, PostsFromAnotherThreadKeepTheirPlaceAmongTheThreadsOwn) {
    HWND W = Make(FormStyle, 0, Bounds(0, 0, 100, 100));
    HWND Gone = Make(FormStyle, 0, Bounds(0, 0, 100, 100));
    Drain();
    DestroyWindow(Gone);
    Drain();
    PostMessage(W, WM_USER, 1, 0);
    BOOL ToGone = TRUE;
    std::thread([&] {
        PostMessage(W, WM_USER, 2, 0);
        ToGone = PostMessage(Gone, WM_USER, 9, 0);
    }).join();
    PostMessage(W, WM_USER, 3, 0);
    EXPECT_FALSE(ToGone);
    EXPECT_EQ(PostedMessageCount(), 3);
    std::vector<WPARAM> Order;
    MSG M;
    while (PeekMessage(&M, nullptr, 0, 0, PM_REMOVE))
        if (M.message == WM_USER) Order.push_back(M.wParam);
    EXPECT_EQ(Order, (std::vector<WPARAM>{1, 2, 3}));
}
