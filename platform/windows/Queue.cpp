// The thread message queue: posted messages, input, quit, paint and timer messages in the order the
// Windows queue gives them; sending, dispatching, hooks, timers, the clock and waiting.
#include "platform/windows/TestServices.h"
#include "platform/windows/WindowObjects.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include <time.h>

struct THookEntry {
    int Kind = 0;
    HOOKPROC Proc;
    bool Removed = false;
};

namespace {
// Posted messages in a ring that grows by doubling: no allocation per message once it has grown.
class TMsgRing {
public:
    size_t size() const { return FCount; }
    bool empty() const { return FCount == 0; }
    MSG& operator[](size_t I) { return FSlots[(FHead + I) & FMask]; }
    // The new last slot, to be filled in place (a message built aside and copied in costs more).
    MSG& emplace_back() {
        if (FCount == FMask + 1 || !FSlots) Grow();
        return (*this)[FCount++];
    }
    void push_back(const MSG& M) { emplace_back() = M; }
    void pop_front() {
        FHead = (FHead + 1) & FMask;
        --FCount;
    }
    void erase(size_t I) {
        for (; I + 1 < FCount; ++I) (*this)[I] = (*this)[I + 1];
        --FCount;
    }
    void clear() { FHead = FCount = 0; }

private:
    void Grow() {
        const size_t Capacity = FSlots ? (FMask + 1) * 2 : 64;
        std::unique_ptr<MSG[]> Slots(new MSG[Capacity]);
        for (size_t I = 0; I < FCount; ++I) Slots[I] = (*this)[I];
        FSlots = std::move(Slots);
        FMask = Capacity - 1;
        FHead = 0;
    }
    std::unique_ptr<MSG[]> FSlots;
    size_t FMask = 0, FHead = 0, FCount = 0;
};

// The thread that pumps the queue posts into it without a lock; other threads post into an inbox that
// the pumping thread moves over, in order, before it looks at or adds to its queue.
TMsgRing GPosted;
std::atomic<const void*> GOwner{nullptr};
std::mutex GInboxLock;
std::vector<MSG> GInbox;
std::atomic<bool> GInboxFull{false};

// A per-thread address tells threads apart without a library call.
const void* ThisThread() {
    static thread_local char Mark;
    return &Mark;
}
bool OwnerThread() { return GOwner.load(std::memory_order_relaxed) == ThisThread(); }

void TakeInboxMessages() {
    std::lock_guard<std::mutex> Lock(GInboxLock);
    for (const MSG& M : GInbox) GPosted.push_back(M);
    GInbox.clear();
    GInboxFull.store(false, std::memory_order_relaxed);
}
inline void TakeInbox() {
    if (GInboxFull.load(std::memory_order_acquire)) TakeInboxMessages();
}

std::deque<TRawInput>& Input() {
    static std::deque<TRawInput> Q;
    return Q;
}
bool GQuit = false;
int GQuitCode = 0;
MSG GLastMsg;

// ---- Clock ----
bool GManual = false;
DWORD GManualNow = 0;
// The real clock ticks with the kernel's coarse clock, as GetTickCount does with the system tick: reading
// it costs a few nanoseconds instead of a hardware counter read per message stamped.
int64_t CoarseMs() {
    timespec T;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &T);
    return int64_t(T.tv_sec) * 1000 + T.tv_nsec / 1000000;
}
// Messages posted while one message is handled are stamped with the reading taken when it was
// retrieved (the clock's tick is coarser than most handlers anyway): one reading per message pumped.
DWORD GStamp = 0;
bool GStampValid = false;

DWORD StampNow() {
    if (GManual || !GStampValid || !OwnerThread()) return Win::Now();
    return GStamp;
}

// ---- Timers ----
struct TTimerEntry {
    TWnd* Wnd = nullptr;
    UINT_PTR Id = 0;
    UINT Interval = 0;
    DWORD Due = 0;
    TIMERPROC Proc;
    LPARAM Serial = 0;
};
std::vector<TTimerEntry>& Timers() {
    static std::vector<TTimerEntry> L;
    return L;
}
LPARAM GTimerSerial = 0;
UINT_PTR GNextThreadTimerId = 0x7FF0;

bool Due(DWORD Now, DWORD When) { return int32_t(Now - When) >= 0; }

// ---- Hooks ----
std::vector<THookEntry*> GHooks;  // constant-initialised: usable before any static constructor runs
std::vector<THookEntry*>& Hooks() { return GHooks; }
int GHookDepth = 0;

void PruneHooks() {
    if (GHookDepth > 0) return;
    auto& L = Hooks();
    for (auto It = L.begin(); It != L.end();) {
        if ((*It)->Removed) {
            delete *It;
            It = L.erase(It);
        } else {
            ++It;
        }
    }
}

LRESULT CallHookFrom(size_t Start, int Kind, int Code, WPARAM WParam, LPARAM LParam) {
    auto& L = Hooks();
    for (size_t I = Start; I < L.size(); ++I) {
        THookEntry* H = L[I];
        if (H->Kind != Kind || H->Removed) continue;
        ++GHookDepth;
        struct Guard {
            ~Guard() { --GHookDepth; }
        } G;
        HOOKPROC P = H->Proc;
        return P(Code, WParam, LParam);
    }
    return 0;
}

// ---- Registered messages ----
QHash<QString, UINT>& RegisteredMessages() {
    static QHash<QString, UINT> H;
    return H;
}

TWaitHandler& WaitHandler() {
    static TWaitHandler H;
    return H;
}
int GVirtualJumps = 0;

bool MatchesWindow(HWND Filter, HWND Wnd) {
    if (!Filter) return true;
    if (Filter == reinterpret_cast<HWND>(intptr_t(-1))) return Wnd == nullptr;
    return Wnd == Filter || IsChild(Filter, Wnd);
}

bool MatchesRange(UINT Min, UINT Max, UINT Msg) {
    if (Min == 0 && Max == 0) return true;
    return Msg >= Min && Msg <= Max;
}

// Qt is asked for its events (display input, expose, sockets) only when our own queue has nothing for the
// caller, or when it has not been asked for a while: a loop that keeps its queue full must not starve the
// display, but a message that is already waiting costs no system call.
constexpr int32_t QtEventsInterval = 10;  // ms of the layer's clock (the manual one in tests)
DWORD GLastQtEvents = 0;
// Set while the thread sleeps in Qt's dispatcher: only then does a post need to wake it.
std::atomic<bool> GSleeping{false};

void ProcessQtEvents(DWORD Now) {
    if (!QCoreApplication::instance()) return;
    GLastQtEvents = Now;
    GStampValid = false;  // Qt's events may take a while; what they post reads the clock
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    Win::FreeRetiredPeers();
    Win::CheckWallClock();
}

bool QtEventsDue(DWORD Now) {
    if (!QCoreApplication::instance()) return false;
    const int32_t Since = int32_t(Now - GLastQtEvents);
    return Since >= QtEventsInterval || Since < 0;  // a clock set back by a test counts as due
}

struct TDispatchGuard {
    TDispatchGuard() { Win::EnterDispatch(); }
    ~TDispatchGuard() { Win::LeaveDispatch(); }
};

// With QueuedOnly, looks at posted messages and input only (what Qt's events could not come before).
bool Fetch(MSG* Out, HWND Filter, UINT Min, UINT Max, bool Remove, bool QueuedOnly = false) {
    // Posted messages first.
    TakeInbox();
    for (size_t I = 0; I < GPosted.size(); ++I) {
        const MSG& M = GPosted[I];
        if (!MatchesWindow(Filter, M.hwnd) || !MatchesRange(Min, Max, M.message)) continue;
        *Out = M;
        if (Remove) {
            if (I == 0) GPosted.pop_front();
            else GPosted.erase(I);
        }
        return true;
    }
    // Then input.
    for (size_t I = 0; I < Input().size();) {
        TRawInput In = Input()[I];
        MSG M;
        if (Win::CookInput(In, M, false) == Win::ckDrop) {
            if (Remove) {
                // Input no window takes still has its effects (key state, leave notices, hooks).
                Input().erase(Input().begin() + I);
                Win::CookInput(In, M, true);
                continue;
            }
            ++I;
            continue;
        }
        if (!MatchesWindow(Filter, M.hwnd) || !MatchesRange(Min, Max, M.message)) {
            ++I;
            continue;
        }
        if (!Remove) {
            *Out = M;
            return true;
        }
        Input().erase(Input().begin() + I);
        if (Win::CookInput(In, M, true) == Win::ckDrop) continue;
        *Out = M;
        return true;
    }
    if (QueuedOnly) return false;
    // Quit when the queue is empty.
    if (GQuit) {
        *Out = MSG();
        Out->message = WM_QUIT;
        Out->wParam = WPARAM(GQuitCode);
        Out->time = Win::Now();
        if (Remove) GQuit = false;
        return true;
    }
    // Paint.
    if (MatchesRange(Min, Max, WM_PAINT)) {
        TWnd* P = Win::Get(Filter) ? Win::NextPaintWindow(Filter) : (Filter ? nullptr : Win::NextPaintWindow(nullptr));
        if (P) {
            *Out = MSG();
            Out->hwnd = P;
            Out->message = WM_PAINT;
            Out->time = Win::Now();
            GetCursorPos(&Out->pt);
            return true;
        }
    }
    // Timers, the one due first.
    if (MatchesRange(Min, Max, WM_TIMER)) {
        DWORD Now = Win::Now();
        TTimerEntry* Best = nullptr;
        for (TTimerEntry& T : Timers()) {
            if (!Due(Now, T.Due) || !MatchesWindow(Filter, T.Wnd)) continue;
            if (!Best || int32_t(T.Due - Best->Due) < 0) Best = &T;
        }
        if (Best) {
            *Out = MSG();
            Out->hwnd = Best->Wnd;
            Out->message = WM_TIMER;
            Out->wParam = Best->Id;
            Out->lParam = Best->Proc ? Best->Serial : 0;
            Out->time = Now;
            GetCursorPos(&Out->pt);
            if (Remove) Best->Due = Now + Best->Interval;
            return true;
        }
    }
    return false;
}

bool Retrieve(MSG* Out, HWND Filter, UINT Min, UINT Max, bool Remove) {
    if (Win::PumpChores.Graveyard) Win::FreeDestroyed();
    if (Win::PumpChores.Caret) Win::CaretTick();
    if (Win::PumpChores.Hover) Win::HoverTick();
    GOwner.store(ThisThread(), std::memory_order_relaxed);
    const DWORD Now = Win::Now();
    GStamp = Now;
    GStampValid = true;
    const bool Queued = !QtEventsDue(Now) && Fetch(Out, Filter, Min, Max, Remove, true);
    if (!Queued) {
        ProcessQtEvents(Now);
        if (!Fetch(Out, Filter, Min, Max, Remove)) return false;
    }
    if (Remove) {
        if (Out->message != WM_TIMER) GVirtualJumps = 0;
        if (Win::HasHooks(WH_GETMESSAGE)) Win::CallHooks(WH_GETMESSAGE, HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(Out));
        GLastMsg = *Out;
    }
    return true;
}

// Waits until something may have arrived; raises EWaitForever when nothing ever can.
void Wait() {
    if (WaitHandler() && WaitHandler()()) return;
    const DWORD Now = Win::Now();
    const TTimerEntry* Next = nullptr;
    for (const TTimerEntry& T : Timers())
        if (!Next || int32_t(T.Due - Next->Due) < 0) Next = &T;
    // A hover due is work to come as a timer is.
    const DWORD Hover = Win::NextHoverTick();
    if (GManual) {
        if (Hover != INFINITE && (!Next || int32_t(Now + Hover - Next->Due) < 0) && ++GVirtualJumps < 100000) {
            GManualNow = Now + Hover;
            return;
        }
        if (Next && ++GVirtualJumps < 100000) {
            if (!Due(Now, Next->Due)) GManualNow = Next->Due;
            return;
        }
        GVirtualJumps = 0;
        throw EWaitForever(QStringLiteral("The message loop waits for input that nothing will deliver"));
    }
    if (!QCoreApplication::instance()) return;
    QTimer Wake;
    Wake.setSingleShot(true);
    // The caret's blink wakes the real clock's wait too (not the manual one: it never makes work).
    DWORD Ms = std::min(Win::NextCaretTick(), Hover);
    if (Next) Ms = std::min<DWORD>(Ms, Due(Now, Next->Due) ? 0 : DWORD(Next->Due - Now));
    if (Ms != INFINITE) Wake.start(int(Ms));
    GSleeping.store(true, std::memory_order_release);
    struct TAwake {
        ~TAwake() { GSleeping.store(false, std::memory_order_release); }
    } Awake;
    GStampValid = false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    GLastQtEvents = Win::Now();
}
}  // namespace

// ---- Clock ----

DWORD Win::Now() {
    if (GManual) return GManualNow;
    static const int64_t Start = CoarseMs();
    return DWORD(CoarseMs() - Start);
}

void Win::WakeUp() {
    QCoreApplication* App = QCoreApplication::instance();
    if (!App) return;
    // The thread itself looks at its queue before it sleeps; another thread cannot know, so it always wakes.
    if (!GSleeping.load(std::memory_order_acquire) && QThread::currentThread() == App->thread()) return;
    if (auto* D = QAbstractEventDispatcher::instance(App->thread())) D->wakeUp();
}

DWORD GetTickCount() { return Win::Now(); }

void UseManualClock(DWORD Start) {
    GManual = true;
    GManualNow = Start;
}

void UseRealClock() { GManual = false; }
bool ManualClock() { return GManual; }
void AdvanceClock(DWORD Ms) {
    if (GManual) GManualNow += Ms;
}
void SetClock(DWORD Now) {
    if (GManual) GManualNow = Now;
}

void SetWaitHandler(TWaitHandler Handler) { WaitHandler() = std::move(Handler); }

// ---- Sending ----

LRESULT Win::Send(TWnd* W, UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (!Get(W) || !W->Proc) return 0;
    if (HasHooks(WH_CALLWNDPROC)) {
        CWPSTRUCT C{LParam, WParam, Msg, W};
        CallHooks(WH_CALLWNDPROC, HC_ACTION, 0, reinterpret_cast<LPARAM>(&C));
        if (!Get(W) || !W->Proc) return 0;
    }
    LRESULT R;
    {
        TDispatchGuard G;
        WNDPROC P = W->Proc;  // a copy: the procedure may replace itself or destroy the window
        R = P(W, Msg, WParam, LParam);
    }
    if (HasHooks(WH_CALLWNDPROCRET)) {
        CWPRETSTRUCT C{R, LParam, WParam, Msg, W};
        CallHooks(WH_CALLWNDPROCRET, HC_ACTION, 0, reinterpret_cast<LPARAM>(&C));
    }
    return R;
}

LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (Wnd == HWND_BROADCAST) {
        std::vector<TWnd*> L = Win::TopLevels();
        for (TWnd* W : L) Win::Send(W, Msg, WParam, LParam);
        return 0;
    }
    return Win::Send(Win::Get(Wnd), Msg, WParam, LParam);
}

BOOL PostMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (Wnd == HWND_BROADCAST) {
        std::vector<TWnd*> L = Win::TopLevels();
        for (TWnd* W : L) PostMessage(W, Msg, WParam, LParam);
        return TRUE;
    }
    const bool Owner = OwnerThread();
    if (Wnd && !(Owner ? Win::Get(Wnd) != nullptr : Win::LiveFromAnyThread(Wnd))) return FALSE;
    auto Fill = [&](MSG& M) {
        M.hwnd = Wnd;
        M.message = Msg;
        M.wParam = WParam;
        M.lParam = LParam;
        M.time = StampNow();
        GetCursorPos(&M.pt);
        M.Char = 0;
    };
    if (Owner) {
        TakeInbox();
        Fill(GPosted.emplace_back());
        // The thread itself looks at its queue before it sleeps: no wake-up unless it sleeps now (a post
        // from a Qt event handler while it waits).
        if (GSleeping.load(std::memory_order_relaxed)) Win::WakeUp();
        return TRUE;
    }
    MSG M;
    Fill(M);
    {
        std::lock_guard<std::mutex> Lock(GInboxLock);
        GInbox.push_back(M);
        GInboxFull.store(true, std::memory_order_release);
    }
    Win::WakeUp();
    return TRUE;
}

BOOL PostThreadMessage(DWORD, UINT Msg, WPARAM WParam, LPARAM LParam) {
    return PostMessage(nullptr, Msg, WParam, LParam);
}

void PostQuitMessage(int ExitCode) {
    GQuit = true;
    GQuitCode = ExitCode;
    Win::WakeUp();
}

int PostedMessageCount() {
    std::lock_guard<std::mutex> Lock(GInboxLock);
    return int(GPosted.size() + GInbox.size());
}

// ---- Pumping ----

BOOL GetMessage(MSG* Msg, HWND Wnd, UINT FilterMin, UINT FilterMax) {
    if (Wnd && Wnd != reinterpret_cast<HWND>(intptr_t(-1)) && !Win::Get(Wnd)) return -1;
    for (;;) {
        if (Retrieve(Msg, Wnd, FilterMin, FilterMax, true)) return Msg->message == WM_QUIT ? FALSE : TRUE;
        Wait();
    }
}

BOOL PeekMessage(MSG* Msg, HWND Wnd, UINT FilterMin, UINT FilterMax, UINT RemoveMsg) {
    return Retrieve(Msg, Wnd, FilterMin, FilterMax, (RemoveMsg & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL WaitMessage() {
    MSG M;
    while (!Retrieve(&M, nullptr, 0, 0, false)) Wait();
    return TRUE;
}

BOOL TranslateMessage(const MSG* Msg) {
    if (!Msg || !Msg->Char) return FALSE;
    if (Msg->message == WM_KEYDOWN) return PostMessage(Msg->hwnd, WM_CHAR, WPARAM(Msg->Char), Msg->lParam);
    if (Msg->message == WM_SYSKEYDOWN) return PostMessage(Msg->hwnd, WM_SYSCHAR, WPARAM(Msg->Char), Msg->lParam);
    return FALSE;
}

LRESULT DispatchMessage(const MSG* Msg) {
    if (!Msg) return 0;
    if (Msg->message == WM_TIMER && Msg->lParam != 0) {
        for (const TTimerEntry& T : Timers())
            if (T.Serial == Msg->lParam) {
                TIMERPROC P = T.Proc;
                TDispatchGuard G;
                P(Msg->hwnd, WM_TIMER, Msg->wParam, Msg->time);
                return 0;
            }
        return 0;
    }
    TWnd* W = Win::Get(Msg->hwnd);
    if (!W || !W->Proc) return 0;
    LRESULT R;
    {
        TDispatchGuard G;
        WNDPROC P = W->Proc;
        R = P(W, Msg->message, Msg->wParam, Msg->lParam);
    }
    if (Msg->message == WM_PAINT && Win::Get(W)) {
        // A procedure that ignored WM_PAINT would get it forever.
        W->Update = QRegion();
        W->Erase = W->NcDirty = W->InternalPaint = false;
    }
    return R;
}

UINT RegisterWindowMessage(const QString& Name) {
    if (Name.isEmpty()) return 0;
    auto& H = RegisteredMessages();
    QString Key = Name.toLower();
    auto It = H.find(Key);
    if (It != H.end()) return *It;
    UINT Id = 0xC000 + UINT(H.size());
    H.insert(Key, Id);
    return Id;
}

LRESULT CallWindowProc(const WNDPROC& Proc, HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (!Proc) return DefWindowProc(Wnd, Msg, WParam, LParam);
    return Proc(Wnd, Msg, WParam, LParam);
}

DWORD GetMessagePos() { return DWORD(MAKELPARAM(GLastMsg.pt.X, GLastMsg.pt.Y)); }
DWORD GetMessageTime() { return GLastMsg.time; }
BOOL InSendMessage() { return FALSE; }

void Win::PushInput(const TRawInput& In) {
    auto& Q = Input();
    // Moves are coalesced, as the display does: only the latest position of a run of moves counts.
    if (In.Kind == TRawInput::Mouse && In.Msg == WM_MOUSEMOVE && !Q.empty() && Q.back().Kind == TRawInput::Mouse &&
        Q.back().Msg == WM_MOUSEMOVE) {
        Q.back() = In;
    } else {
        Q.push_back(In);
    }
    WakeUp();
}

void Win::ClearInput() {
    Input().clear();
    std::lock_guard<std::mutex> Lock(GInboxLock);
    GPosted.clear();
    GInbox.clear();
    GInboxFull.store(false, std::memory_order_relaxed);
    GQuit = false;
}

// ---- Timers ----

UINT_PTR SetTimer(HWND Wnd, UINT_PTR Id, UINT Elapse, TIMERPROC Proc) {
    TWnd* W = Win::Get(Wnd);
    if (Wnd && !W) return 0;
    Elapse = std::max<UINT>(Elapse, 10);  // USER_TIMER_MINIMUM
    auto& L = Timers();
    for (TTimerEntry& T : L)
        if (T.Wnd == W && T.Id == Id && (W || Id != 0)) {
            T.Interval = Elapse;
            T.Due = Win::Now() + Elapse;
            T.Proc = std::move(Proc);
            return W ? Id : T.Id;
        }
    TTimerEntry T;
    T.Wnd = W;
    T.Id = W ? Id : (Id ? Id : ++GNextThreadTimerId);
    T.Interval = Elapse;
    T.Due = Win::Now() + Elapse;
    T.Proc = std::move(Proc);
    T.Serial = ++GTimerSerial;
    L.push_back(std::move(T));
    Win::WakeUp();
    return (W && Id == 0) ? 1 : L.back().Id;
}

BOOL KillTimer(HWND Wnd, UINT_PTR Id) {
    TWnd* W = Win::Get(Wnd);
    if (Wnd && !W) return FALSE;
    auto& L = Timers();
    for (auto It = L.begin(); It != L.end(); ++It)
        if (It->Wnd == W && It->Id == Id) {
            L.erase(It);
            return TRUE;
        }
    return FALSE;
}

void Win::KillWindowTimers(TWnd* W) {
    auto& L = Timers();
    L.erase(std::remove_if(L.begin(), L.end(), [W](const TTimerEntry& T) { return T.Wnd == W; }), L.end());
}

void Win::ResetTimers() { Timers().clear(); }

// ---- Hooks ----

HHOOK SetWindowsHookEx(int Kind, HOOKPROC Proc, HINSTANCE, DWORD) {
    if (!Proc) return nullptr;
    auto* H = new THookEntry;
    H->Kind = Kind;
    H->Proc = std::move(Proc);
    Hooks().insert(Hooks().begin(), H);  // the newest hook runs first
    return H;
}

BOOL UnhookWindowsHookEx(HHOOK Hook) {
    auto& L = Hooks();
    if (!Hook || std::find(L.begin(), L.end(), Hook) == L.end() || Hook->Removed) return FALSE;
    Hook->Removed = true;
    PruneHooks();
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK Hook, int Code, WPARAM WParam, LPARAM LParam) {
    auto& L = Hooks();
    auto It = std::find(L.begin(), L.end(), Hook);
    if (It == L.end()) return 0;
    return CallHookFrom(size_t(It - L.begin()) + 1, Hook->Kind, Code, WParam, LParam);
}

LRESULT Win::CallHooks(int Kind, int Code, WPARAM WParam, LPARAM LParam) {
    LRESULT R = CallHookFrom(0, Kind, Code, WParam, LParam);
    PruneHooks();
    return R;
}

bool Win::HasHooks(int Kind) {
    for (THookEntry* H : Hooks())
        if (H->Kind == Kind && !H->Removed) return true;
    return false;
}

int DispatchLevel() { return Win::DispatchDepth(); }
