// Window objects: classes, creation and destruction, the window tree and z-order, geometry, styles.
#include "platform/windows/WindowObjects.h"

#include "platform/core/Sanitizers.h"

#include <QHash>

#include <algorithm>
#include <deque>
#include <new>
#include <unordered_set>

#if ARD_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
// In an address-sanitizer build a retired window block is marked unreadable, so that a use of it
// through a stale pointer is reported at once.
#define ARD_POISON(P, N) ASAN_POISON_MEMORY_REGION(P, N)
#define ARD_UNPOISON(P, N) ASAN_UNPOISON_MEMORY_REGION(P, N)
#else
// The casts to void use both arguments, so the calls stay valid statements without unused-value
// warnings.
#define ARD_POISON(P, N) ((void)(P), (void)(N))
#define ARD_UNPOISON(P, N) ((void)(P), (void)(N))
#endif

namespace {
// Keyed by the class name in lower case; every lookup has to lower its name first or it finds
// nothing.
QHash<QString, TWndClass>& Classes() {
    static QHash<QString, TWndClass> C;
    return C;
}
// The set that decides whether a handle names a window. A lookup compares addresses only, so it
// can be asked about a handle whose object is long gone.
std::unordered_set<TWnd*>& Live() {
    static std::unordered_set<TWnd*> L;
    return L;
}
// The handle found last: a run of messages to one window checks it without hashing.
TWnd* GLastLive = nullptr;
// Top-level and child windows together, in order of creation.
std::vector<TWnd*>& Created() {
    static std::vector<TWnd*> L;
    return L;
}
// The z-order of the top-level windows, front element uppermost: first the topmost windows, then
// the normal ones. PlaceOne relies on that split.
std::vector<TWnd*>& TopList() {
    static std::vector<TWnd*> L;
    return L;
}
// Destroyed windows whose objects still stand, because a function further up the stack may hold a
// pointer to them. FreeDestroyed empties it.
std::vector<TWnd*>& Graveyard() {
    static std::vector<TWnd*> L;
    return L;
}
int GDispatchDepth = 0;
int GSerial = 0;

// A window handle is the address of its object, so the memory of a destroyed window is held back until
// this many other windows have gone: a stale handle kept by a caller then names no window (IsWindow is
// false, messages to it are dropped) instead of quietly naming the next window made.
constexpr size_t RetiredHandles = 8192;
// A queue with the oldest block at the front. The blocks hold no object any more, RetireWnd has
// run the destructor, so only raw memory is given back here.
struct TRetired {
    std::deque<void*> Blocks;
    ~TRetired() {
        for (void* P : Blocks) {
            ARD_UNPOISON(P, sizeof(TWnd));
            ::operator delete(P);
        }
    }
};
TRetired& Retired() {
    static TRetired R;
    return R;
}

// Takes new memory until the queue holds RetiredHandles blocks, then reuses the one that has
// waited longest. An address thus comes back as late as the queue allows.
TWnd* NewWnd() {
    auto& R = Retired().Blocks;
    void* P;
    if (R.size() < RetiredHandles) {
        P = ::operator new(sizeof(TWnd));
    } else {
        P = R.front();
        R.pop_front();
        // RetireWnd poisoned the block; the mark must go before the constructor writes to it.
        ARD_UNPOISON(P, sizeof(TWnd));
    }
    return new (P) TWnd;
}

// The destructor has to run before the poisoning, since it still reads the members. The memory
// itself is kept for NewWnd.
void RetireWnd(TWnd* W) {
    W->~TWnd();
    ARD_POISON(W, sizeof(TWnd));
    Retired().Blocks.push_back(W);
}
WNDPROC GCreationProc;

bool IsTopMost(const TWnd* W) { return (W->ExStyle & WS_EX_TOPMOST) != 0; }

// Does nothing when W is not in the list, so DestroyTree and SetParent can call it without knowing
// which list holds the window.
void RemoveFrom(std::vector<TWnd*>& L, TWnd* W) { L.erase(std::remove(L.begin(), L.end(), W), L.end()); }

// Places a top-level window in the z-order: topmost windows stay above the others.
void PlaceOne(TWnd* W, HWND After) {
    auto& L = TopList();
    // W leaves the list first, so that the positions found below are those among the other
    // windows.
    RemoveFrom(L, W);
    if (After == HWND_TOPMOST) W->ExStyle |= WS_EX_TOPMOST;
    else if (After == HWND_NOTOPMOST) W->ExStyle &= ~WS_EX_TOPMOST;
    // The border between the two groups; it is the end of the list when all the others are
    // topmost.
    auto FirstNormal = std::find_if(L.begin(), L.end(), [](TWnd* T) { return !IsTopMost(T); });
    if (After == HWND_BOTTOM) {
        // For a topmost window the bottom is the end of its own group, still above the normal
        // windows.
        if (IsTopMost(W)) L.insert(FirstNormal, W);
        else L.push_back(W);
        return;
    }
    TWnd* A = (After == HWND_TOP || After == HWND_TOPMOST || After == HWND_NOTOPMOST) ? nullptr : Win::Get(After);
    // A neighbour counts only within the same group. With T topmost in [T, N1, N2], a normal W
    // placed after N1 gives [T, N1, W, N2]; placed after T it falls through to the top of the
    // normal windows, [T, W, N1, N2].
    if (A && A != W && IsTopMost(A) == IsTopMost(W)) {
        auto It = std::find(L.begin(), L.end(), A);
        L.insert(It == L.end() ? L.end() : It + 1, W);
        return;
    }
    if (IsTopMost(W)) L.insert(L.begin(), W);
    else L.insert(FirstNormal, W);
}

// Follows the owner links upward and does not count W as owned by itself. It ends only if the
// chain has no loop, which is why SetWindowLongPtr refuses an owner that would close one.
bool OwnedBy(const TWnd* W, const TWnd* Owner) {
    for (const TWnd* O = W->Owner; O; O = O->Owner)
        if (O == Owner) return true;
    return false;
}

// An owned window stays above its owner: the windows a window owns (at any depth) that fell below it
// come back to just above it, in their order; the windows of a topmost owner are topmost too.
void KeepOwnedAbove() {
    auto& L = TopList();
    // A pass mends one owner and then starts again from the top, because the move changes the
    // positions and can put another pair out of order. The pass limit keeps the loop finite.
    for (size_t Pass = 0; Pass < L.size() + 1; ++Pass) {
        bool Moved = false;
        for (size_t I = 0; I < L.size() && !Moved; ++I) {
            TWnd* Owner = L[I];
            std::vector<TWnd*> Below;
            for (size_t J = I + 1; J < L.size(); ++J)
                if (OwnedBy(L[J], Owner)) Below.push_back(L[J]);
            if (Below.empty()) continue;
            // In [O, X, D1, D2], where O owns both D windows, these are taken out and put back
            // before O: [D1, D2, O, X].
            for (TWnd* O : Below) {
                // They are about to stand in front of a topmost window, so without the bit a
                // normal window would sit inside the topmost group.
                if (IsTopMost(Owner)) O->ExStyle |= WS_EX_TOPMOST;
                RemoveFrom(L, O);
            }
            L.insert(std::find(L.begin(), L.end(), Owner), Below.begin(), Below.end());
            Moved = true;
        }
        if (!Moved) return;
    }
}

// The second step can override the first: if O owns D in [D, X, O], sending D to the bottom gives
// [X, O, D], and the repair then makes it [X, D, O].
void PlaceTopLevel(TWnd* W, HWND After) {
    PlaceOne(W, After);
    KeepOwnedAbove();
}

// W must have a parent. Siblings have no topmost group, so HWND_TOPMOST and HWND_NOTOPMOST simply
// mean the top here.
void PlaceChild(TWnd* W, HWND After) {
    auto& L = W->Parent->Children;
    RemoveFrom(L, W);
    if (After == HWND_BOTTOM) {
        L.push_back(W);
        return;
    }
    TWnd* A = (After == HWND_TOP || After == HWND_TOPMOST || After == HWND_NOTOPMOST) ? nullptr : Win::Get(After);
    // A window under another parent, or a handle that names no window, is no neighbour; W then
    // goes to the top.
    if (A && A != W && A->Parent == W->Parent) {
        auto It = std::find(L.begin(), L.end(), A);
        L.insert(It == L.end() ? L.end() : It + 1, W);
        return;
    }
    L.insert(L.begin(), W);
}

void DestroyTree(TWnd* W);

// Runs from parent to child, so a parent hears WM_DESTROY while its children still exist.
// DestroyTree takes the opposite direction afterwards.
void SendDestroy(TWnd* W) {
    Win::Send(W, WM_DESTROY, 0, 0);
    // A copy, because the handlers may create or destroy children during the walk; the check below
    // skips those that went.
    std::vector<TWnd*> Kids = W->Children;
    for (TWnd* C : Kids)
        if (Win::Get(C) && !C->Destroyed) {
            // From here on a DestroyWindow call for this child, even from its own handler, is
            // turned away.
            C->Destroying = true;
            SendDestroy(C);
        }
}

// Takes the window apart from the leaves up: the children are finished before W gets its
// WM_NCDESTROY. W is still a valid handle during that message and stops being one further down.
void DestroyTree(TWnd* W) {
    // Each child removes itself from W->Children as it goes, so the loop needs its own copy.
    std::vector<TWnd*> Kids = W->Children;
    for (TWnd* C : Kids)
        if (Win::Get(C)) DestroyTree(C);
    Win::Send(W, WM_NCDESTROY, 0, 0);
    Win::WindowGone(W);
    Win::DetachTargets(W);
    Win::DestroyPeer(W);
    if (W->Parent) RemoveFrom(W->Parent->Children, W);
    RemoveFrom(TopList(), W);
    RemoveFrom(Created(), W);
    // Owned windows normally went earlier in DestroyWindow, but one that is still there must not
    // keep a pointer to W.
    for (TWnd* T : TopList())
        if (T->Owner == W) T->Owner = nullptr;
    Live().erase(W);
    // Get answers from this cache before it looks in the set, so a leftover entry would keep the
    // dead handle valid.
    if (GLastLive == W) GLastLive = nullptr;
    Win::FreeSystemMenu(W);
    W->Destroyed = true;
    // The pixels are let go now; the object itself may wait in the graveyard for a while.
    W->Image = QImage();
    W->Proc = nullptr;
    Graveyard().push_back(W);
    // Notes that there is something to free; FreeDestroyed clears the flag again.
    Win::PumpChores.Graveyard = true;
}
}  // namespace

// ---- TWnd ----

TPoint TWnd::WindowOrigin() const {
    // A child's Rect counts from its parent's client area, a top-level window's from the screen.
    // With the parent at (100, 50), its client area at (8, 30) inside it and the child at (10,
    // 20), the child's origin is (118, 100).
    if (IsChild()) {
        TPoint P = Parent->ClientOrigin();
        return TPoint(P.X + Rect.Left, P.Y + Rect.Top);
    }
    return Rect.TopLeft();
}

// Client counts from the window's own corner. This method and WindowOrigin call each other up the
// parent chain until a top-level window ends it.
TPoint TWnd::ClientOrigin() const {
    TPoint P = WindowOrigin();
    return TPoint(P.X + Client.Left, P.Y + Client.Top);
}

TRect TWnd::ScreenRect() const {
    TPoint P = WindowOrigin();
    return Bounds(P.X, P.Y, Rect.Width(), Rect.Height());
}

TRect TWnd::ClientScreenRect() const {
    TPoint P = ClientOrigin();
    return Bounds(P.X, P.Y, Client.Width(), Client.Height());
}

// Climbs parent links only; the owner of a top-level window is not followed.
TWnd* TWnd::Root() {
    TWnd* W = this;
    while (W->IsChild()) W = W->Parent;
    return W;
}

// ---- Internal ----

TWnd* Win::Get(HWND H) {
    // H is never dereferenced before it is known to be live, so any stale value may be passed in.
    // Code that sends a message calls this again afterwards, as the handler may have destroyed the
    // window.
    if (!H) return nullptr;
    if (H == GLastLive) return H;
    if (!Live().count(H)) return nullptr;
    GLastLive = H;
    return H;
}

bool Win::LiveFromAnyThread(HWND H) { return H && Live().count(H) != 0; }

// This is the list itself, which changes whenever a window is placed or destroyed. Code that sends
// messages while walking it needs a copy.
const std::vector<TWnd*>& Win::TopLevels() { return TopList(); }
// A copy, so the walk survives changes, but its entries can die meanwhile and need a check with
// Get.
std::vector<TWnd*> Win::AllWindows() { return Created(); }

Win::TPumpChores Win::PumpChores;

int Win::DispatchDepth() { return GDispatchDepth; }
void Win::EnterDispatch() { ++GDispatchDepth; }
void Win::LeaveDispatch() { --GDispatchDepth; }

void Win::FreeDestroyed() {
    // Above zero a message is still being handled, and the functions waiting for it may yet read a
    // destroyed window's fields.
    if (GDispatchDepth > 0) return;
    for (TWnd* W : Graveyard()) RetireWnd(W);
    Graveyard().clear();
    PumpChores.Graveyard = false;
}

// The window and all its parents must have the bit. Owners and the minimized state play no part.
bool Win::Visible(const TWnd* W) {
    for (const TWnd* P = W; P; P = P->IsChild() ? P->Parent : nullptr)
        if (!(P->Style & WS_VISIBLE)) return false;
    return true;
}

// Looks at the window's own bit only: an enabled child of a disabled parent still counts as
// enabled.
bool Win::Enabled(const TWnd* W) { return !(W->Style & WS_DISABLED); }

// Sets Client, relative to the window's corner, from the current Rect. It can send a message, so
// the caller has to check that W is still there.
void Win::RecalcClient(TWnd* W, bool SendCalc) {
    TRect R(0, 0, W->Rect.Width(), W->Rect.Height());
    if (SendCalc && W->Proc) {
        // The window answers in its parent's coordinates, as the API has it.
        NCCALCSIZE_PARAMS P;
        P.rgrc[0] = W->Rect;
        P.rgrc[1] = W->Rect;
        // The client area so far, moved from window coordinates to those of the parent.
        P.rgrc[2] = TRect(W->Rect.Left + W->Client.Left, W->Rect.Top + W->Client.Top,
                          W->Rect.Left + W->Client.Right, W->Rect.Top + W->Client.Bottom);
        Send(W, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&P));
        if (!Get(W)) return;
        // Back to window coordinates: for a window at (100, 50), an answer that starts at (108,
        // 80) gives a client area at (8, 30).
        R = P.rgrc[0];
        OffsetRect(&R, -W->Rect.Left, -W->Rect.Top);
    } else {
        DefNcCalcSize(W, R);
    }
    // Borders wider than the window would turn the rectangle inside out; it collapses to zero
    // width or height instead.
    if (R.Right < R.Left) R.Right = R.Left;
    if (R.Bottom < R.Top) R.Bottom = R.Top;
    W->Client = R;
}

// Searches from the top of the z-order down and goes into the children before it settles for a
// window, so the deepest match wins. Hit receives the code of the window returned.
TWnd* Win::HitWindow(TPoint Screen, int* Hit, bool SendHitTest) {
    int Code = HTNOWHERE;
    std::function<TWnd*(const std::vector<TWnd*>&, bool)> Find = [&](const std::vector<TWnd*>& List, bool TopLevel) -> TWnd* {
        for (TWnd* W : List) {
            // Testing the window's own bit is enough, because its parents passed the same test on
            // the way down.
            if (!(W->Style & WS_VISIBLE) || W->Minimized) continue;
            TRect R = W->ScreenRect();
            if (!PtInRect(R, Screen)) continue;
            if (W->HasWindowRgn) {
                TPoint O = W->WindowOrigin();
                // The region is kept relative to the window's corner, so the screen point is
                // shifted first.
                if (!W->WindowRgn.contains(QPoint(Screen.X - O.X, Screen.Y - O.Y))) continue;
            }
            if (!TopLevel && !Enabled(W)) continue;  // disabled child windows are transparent
            if (Enabled(W) && PtInRect(W->ClientScreenRect(), Screen)) {
                if (TWnd* C = Find(W->Children, false)) return C;
            }
            // Only a top-level window gets here disabled. It keeps the point from the windows
            // below but is not asked, and its children are not searched.
            if (!Enabled(W)) {
                Code = HTERROR;
                return W;
            }
            Code = SendHitTest ? int(Send(W, WM_NCHITTEST, 0, PointToLParam(Screen))) : HTCLIENT;
            if (!Get(W)) return nullptr;
            // The search goes on with the next window below in the same list, and if none takes
            // the point, with the parent.
            if (Code == HTTRANSPARENT) continue;
            return W;
        }
        return nullptr;
    };
    TWnd* W = Find(TopList(), true);
    // Code may still hold the answer of a window that was passed over, so it counts only when a
    // window was found.
    if (Hit) *Hit = W ? Code : HTNOWHERE;
    return W;
}

// ---- Classes ----

ATOM RegisterClassEx(const WNDCLASSEX* Class) {
    if (!Class || Class->lpszClassName.isEmpty()) return 0;
    QString Key = Class->lpszClassName.toLower();
    // A second registration of a name fails and leaves the first as it was, whatever the case of
    // the letters.
    if (Classes().contains(Key)) return 0;
    Classes().insert(Key, TWndClass{*Class});
    // The count after the insertion, so the first class gives 1, and 0 is left to mean failure.
    return ATOM(Classes().size());
}

BOOL UnregisterClass(const QString& ClassName, HINSTANCE) {
    QString Key = ClassName.toLower();
    // Created holds child windows too, so one child of the class anywhere is enough to refuse.
    for (TWnd* W : Created())
        if (W->ClassName.toLower() == Key) return FALSE;
    return Classes().remove(Key) > 0;
}

BOOL GetClassInfoEx(HINSTANCE, const QString& ClassName, WNDCLASSEX* Class) {
    auto It = Classes().find(ClassName.toLower());
    if (It == Classes().end()) return FALSE;
    // Class may be null when the caller only wants to know whether the name is registered.
    if (Class) *Class = It->Info;
    return TRUE;
}

QString GetClassName(HWND Wnd) {
    TWnd* W = Win::Get(Wnd);
    return W ? W->ClassName : QString();
}

DWORD GetClassStyle(HWND Wnd) {
    TWnd* W = Win::Get(Wnd);
    return W ? W->ClassStyle : 0;
}

// ---- Creation and destruction ----

HWND CreateWindowEx(DWORD ExStyle, const QString& ClassName, const QString& WindowName, DWORD Style, int X, int Y,
                    int Width, int Height, HWND Parent, HMENU Menu, HINSTANCE, void* Param) {
    return CreateWindowExProc(nullptr, ExStyle, ClassName, WindowName, Style, X, Y, Width, Height, Parent, Menu, Param);
}

// Returns null when the class is unknown, a child has no parent, or the window refuses or does not
// survive its creation messages. Those handlers may do anything, including destroying the window,
// hence the repeated checks with Get.
HWND CreateWindowExProc(const WNDPROC& Proc, DWORD ExStyle, const QString& ClassName, const QString& WindowName,
                        DWORD Style, int X, int Y, int Width, int Height, HWND Parent, HMENU Menu, void* Param) {
    auto It = Classes().find(ClassName.toLower());
    if (It == Classes().end()) return nullptr;
    TWnd* ParentWnd = Win::Get(Parent);
    if ((Style & WS_CHILD) && !ParentWnd) return nullptr;
    // A reference into the class table, which handlers may change by registering classes. What is
    // needed from it is therefore copied into W before the first message.
    const WNDCLASSEX& C = It->Info;
    TWnd* W = NewWnd();
    W->ClassName = C.lpszClassName;
    W->ClassStyle = C.style;
    W->ClassCursor = C.hCursor;
    W->ClassBackground = C.hbrBackground;
    // A procedure passed in takes the place of the class's own from the very first message.
    W->Proc = Proc ? Proc : C.lpfnWndProc;
    // The window stays hidden through its creation; ShowWindow at the end sets the bit along with
    // the usual messages.
    W->Style = Style & ~WS_VISIBLE;
    W->ExStyle = ExStyle;
    W->Serial = ++GSerial;
    // The default in X decides for both, so a Y given with it is dropped; the width does the same
    // for the height below.
    if (X == CW_USEDEFAULT) X = Y = 0;
    if (Width == CW_USEDEFAULT) Width = 400, Height = 300;
    W->Rect = Bounds(X, Y, std::max(Width, 0), std::max(Height, 0));
    if (Style & WS_CHILD) {
        W->Parent = ParentWnd;
        // A child has no menu; the argument carries its identifier.
        W->Id = LONG_PTR(reinterpret_cast<intptr_t>(Menu));
        ParentWnd->Children.push_back(W);  // new child windows go to the bottom: tab order is z-order
    } else {
        // Owners are always top-level: when a child is passed in, the window around it becomes the
        // owner.
        W->Owner = ParentWnd ? ParentWnd->Root() : nullptr;
        PlaceTopLevel(W, HWND_TOP);
    }
    // Must come before the first message, since the handlers use W as a handle and Get has to find
    // it.
    Live().insert(W);
    Created().push_back(W);

    CREATESTRUCT CS;
    CS.lpCreateParams = Param;
    CS.hMenu = Menu;
    CS.hwndParent = Parent;
    CS.x = X, CS.y = Y, CS.cx = Width, CS.cy = Height;
    // The handlers see the style as the caller gave it, with WS_VISIBLE, although W->Style lacks
    // it at this point.
    CS.style = Style;
    CS.dwExStyle = ExStyle;
    CS.lpszName = WindowName;
    CS.lpszClass = ClassName;
    W->Text = WindowName;
    // Zero refuses the window. It is taken down without WM_DESTROY, as it was never fully created,
    // but still gets WM_NCDESTROY.
    if (!Win::Send(W, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&CS))) {
        if (Win::Get(W)) {
            W->Destroying = true;
            DestroyTree(W);
        }
        return nullptr;
    }
    if (!Win::Get(W)) return nullptr;
    Win::RecalcClient(W, true);
    if (!Win::Get(W)) return nullptr;
    Win::SetImageSize(W);
    Win::CreatePeer(W);
    // Unlike a refusal in WM_NCCREATE, this takes the full route through DestroyWindow, WM_DESTROY
    // included.
    if (Win::Send(W, WM_CREATE, 0, reinterpret_cast<LPARAM>(&CS)) == -1) {
        DestroyWindow(W);
        return nullptr;
    }
    if (!Win::Get(W)) return nullptr;
    W->Created = true;
    Win::Send(W, WM_SIZE, SIZE_RESTORED, MAKELPARAM(W->Client.Width(), W->Client.Height()));
    if (!Win::Get(W)) return nullptr;
    // WM_MOVE gives the client corner in the parent's client coordinates for a child, and in
    // screen coordinates for a top-level window.
    TPoint CO = W->IsChild() ? TPoint(W->Rect.Left + W->Client.Left, W->Rect.Top + W->Client.Top) : W->ClientOrigin();
    Win::Send(W, WM_MOVE, 0, PointToLParam(CO));
    if (!Win::Get(W)) return nullptr;
    // Nothing has been drawn yet, so the whole client area, its background and the frame are
    // marked for painting.
    W->Update = QRegion(0, 0, W->Client.Width(), W->Client.Height());
    W->Erase = true;
    W->NcDirty = true;
    if (Style & WS_VISIBLE) ShowWindow(W, (Style & WS_CHILD) ? SW_SHOWNA : SW_SHOW);
    // Showing the window runs handlers as well; if they destroyed it, the caller gets null.
    return Win::Get(W);
}

// The order is owned windows, hiding, WM_DESTROY from the top down, then DestroyTree from the
// bottom up. Handlers run at every stage, and if one of them finishes the job the result is still
// TRUE.
BOOL DestroyWindow(HWND Wnd) {
    TWnd* W = Win::Get(Wnd);
    if (!W || W->Destroying) return FALSE;
    // Set before anything else, so a nested call from a handler returns FALSE instead of starting
    // a second destruction.
    W->Destroying = true;
    // Owned windows go first.
    std::vector<TWnd*> Owned;
    // Collected first, because every destruction below changes TopList.
    for (TWnd* T : TopList())
        if (T->Owner == W) Owned.push_back(T);
    for (TWnd* T : Owned) DestroyWindow(T);
    if (!Win::Get(W)) return TRUE;
    if (W->Style & WS_VISIBLE)
        SetWindowPos(W, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!Win::Get(W)) return TRUE;
    SendDestroy(W);
    if (!Win::Get(W)) return TRUE;
    DestroyTree(W);
    return TRUE;
}

BOOL IsWindow(HWND Wnd) { return Win::Get(Wnd) != nullptr; }

BOOL IsWindowVisible(HWND Wnd) {
    TWnd* W = Win::Get(Wnd);
    return W && Win::Visible(W);
}

BOOL IsWindowEnabled(HWND Wnd) {
    TWnd* W = Win::Get(Wnd);
    return W && Win::Enabled(W);
}

// The result is whether the window was disabled before, not whether the call succeeded.
BOOL EnableWindow(HWND Wnd, BOOL Enable) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return FALSE;
    bool WasDisabled = !Win::Enabled(W);
    if (Enable == !WasDisabled) return WasDisabled;
    if (Enable) {
        W->Style &= ~WS_DISABLED;
    } else {
        // Sent while the window is still enabled, so it can end a drag or menu before input is cut
        // off.
        Win::Send(W, WM_CANCELMODE, 0, 0);
        if (!Win::Get(W)) return WasDisabled;
        W->Style |= WS_DISABLED;
        if (GetCapture() == W) ReleaseCapture();
        HWND F = GetFocus();
        // The focus is also taken from any window inside W, at any depth.
        if (F && (F == W || IsChild(W, F))) SetFocus(nullptr);
    }
    if (Win::Get(W)) Win::Send(W, WM_ENABLE, Enable ? TRUE : FALSE, 0);
    return WasDisabled;
}

BOOL IsIconic(HWND Wnd) {
    TWnd* W = Win::Get(Wnd);
    return W && W->Minimized;
}

BOOL IsZoomed(HWND Wnd) {
    TWnd* W = Win::Get(Wnd);
    return W && W->Maximized;
}

// True at any depth below Parent, but not for Parent itself; the step from an owned window to its
// owner does not count.
BOOL IsChild(HWND Parent, HWND Wnd) {
    TWnd* W = Win::Get(Wnd);
    if (!W || !Win::Get(Parent)) return FALSE;
    for (TWnd* P = W->IsChild() ? W->Parent : nullptr; P; P = P->IsChild() ? P->Parent : nullptr)
        if (P == Parent) return TRUE;
    return FALSE;
}

// ---- Position, size, z-order, showing ----

BOOL SetWindowPos(HWND Wnd, HWND InsertAfter, int X, int Y, int CX, int CY, UINT Flags) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return FALSE;
    WINDOWPOS WP;
    WP.hwnd = W;
    WP.hwndInsertAfter = InsertAfter;
    // Values the caller asked to keep are filled in from the window, so the comparisons further
    // down need not look at the flags.
    WP.x = (Flags & SWP_NOMOVE) ? W->Rect.Left : X;
    WP.y = (Flags & SWP_NOMOVE) ? W->Rect.Top : Y;
    WP.cx = (Flags & SWP_NOSIZE) ? W->Rect.Width() : std::max(CX, 0);
    WP.cy = (Flags & SWP_NOSIZE) ? W->Rect.Height() : std::max(CY, 0);
    WP.flags = Flags;
    if (!(Flags & SWP_NOSENDCHANGING)) {
        Win::Send(W, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&WP));
        if (!Win::Get(W)) return FALSE;
        // The handler may have changed the flags as well as the rectangle; the rest works with its
        // answer.
        Flags = WP.flags;
    }
    const bool WasVisible = (W->Style & WS_VISIBLE) != 0;
    // Compares real values: a move to the place where the window already is does not count as one.
    const bool Moved = WP.x != W->Rect.Left || WP.y != W->Rect.Top;
    const bool Sized = WP.cx != W->Rect.Width() || WP.cy != W->Rect.Height();
    // Kept before RecalcClient overwrites it, to tell later whether the client area changed.
    const TRect OldClient = W->Client;
    // The sizes are limited once more, because the handler could have put negative ones into WP.
    W->Rect = Bounds(WP.x, WP.y, std::max(WP.cx, 0), std::max(WP.cy, 0));
    if (Sized || (Flags & SWP_FRAMECHANGED)) {
        Win::RecalcClient(W, true);
        if (!Win::Get(W)) return FALSE;
        Win::SetImageSize(W);
    }
    if (!(Flags & SWP_NOZORDER)) {
        if (W->IsChild()) PlaceChild(W, WP.hwndInsertAfter);
        else PlaceTopLevel(W, WP.hwndInsertAfter);
        Win::SyncPeerZOrder(W);
    }
    if (Flags & SWP_SHOWWINDOW) W->Style |= WS_VISIBLE;
    // Comes second, so hiding wins when both flags are given.
    if (Flags & SWP_HIDEWINDOW) W->Style &= ~WS_VISIBLE;
    const bool Visible = (W->Style & WS_VISIBLE) != 0;
    const bool ClientChanged = !(W->Client == OldClient);
    if (!(Flags & SWP_NOREDRAW)) {
        if ((Visible && !WasVisible) || ClientChanged || Sized) {
            Win::InvalidateClient(W, QRegion(0, 0, W->Client.Width(), W->Client.Height()), true);
            Win::InvalidateFrame(W);
        } else if (Flags & SWP_FRAMECHANGED) {
            Win::InvalidateFrame(W);
        }
    }
    Win::SyncPeerGeometry(W);
    if (Visible != WasVisible) Win::SyncPeerVisible(W);
    if (WasVisible && !Visible) Win::WindowHidden(W);
    if (!Win::Get(W)) return FALSE;
    // Only a visible top-level window is activated, and only after the native side has its new
    // place and visibility.
    if (!(Flags & SWP_NOACTIVATE) && !W->IsChild() && Visible && !(W->ExStyle & WS_EX_NOACTIVATE))
        Win::ActivateWindow(W, WA_ACTIVE);
    if (!Win::Get(W)) return FALSE;
    WINDOWPOS Done = WP;
    // The final message reports what happened, not what was asked: MoveWindow to the same corner
    // with a new width arrives with SWP_NOMOVE set and SWP_NOSIZE clear.
    Done.flags = Flags & ~(SWP_NOMOVE | SWP_NOSIZE);
    if (!Moved) Done.flags |= SWP_NOMOVE;
    if (!Sized) Done.flags |= SWP_NOSIZE;
    // A frame change (a scroll bar that comes or goes) can change the client area without a new size:
    // the window hears of it by WM_SIZE all the same.
    if (W->Client.Width() == OldClient.Width() && W->Client.Height() == OldClient.Height()) Done.flags |= SWP_NOCLIENTSIZE;
    // Left out only if the caller suppressed the first message and neither place, size,
    // visibility, frame nor z-order was touched.
    if (!(Flags & SWP_NOSENDCHANGING) || Moved || Sized || Visible != WasVisible || (Flags & SWP_FRAMECHANGED) ||
        !(Flags & SWP_NOZORDER))
        Win::Send(W, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&Done));
    return TRUE;
}

BOOL MoveWindow(HWND Wnd, int X, int Y, int Width, int Height, BOOL Repaint) {
    return SetWindowPos(Wnd, nullptr, X, Y, Width, Height, SWP_NOZORDER | SWP_NOACTIVATE | (Repaint ? 0u : UINT(SWP_NOREDRAW)));
}

// Without SWP_NOACTIVATE this also activates the window if it is a visible top-level one.
BOOL BringWindowToTop(HWND Wnd) { return SetWindowPos(Wnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// Returns whether the window was visible before, so FALSE is no sign of failure.
BOOL ShowWindow(HWND Wnd, int Cmd) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return FALSE;
    const bool WasVisible = (W->Style & WS_VISIBLE) != 0;
    UINT Flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    bool Show = true;
    switch (Cmd) {
    case SW_HIDE: Show = false; Flags |= SWP_HIDEWINDOW | SWP_NOACTIVATE; break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA: Flags |= SWP_SHOWWINDOW | SWP_NOACTIVATE; break;
    case SW_SHOWMAXIMIZED: {
        // Saved only on the first call; maximizing again would otherwise overwrite the normal
        // rectangle with the maximized one.
        if (!W->Maximized) W->NormalRect = W->Rect;
        W->Maximized = true;
        W->Minimized = false;
        W->Style = (W->Style | WS_MAXIMIZE) & ~WS_MINIMIZE;
        MONITORINFO MI;
        GetMonitorInfo(MonitorFromWindow(W, MONITOR_DEFAULTTONEAREST), &MI);
        TRect R = MI.rcWork;
        // A maximized child fills its parent's client area instead of the monitor's work area.
        if (W->IsChild()) GetClientRect(W->Parent, &R);
        Flags = SWP_SHOWWINDOW | SWP_FRAMECHANGED;
        if (WasVisible != true) Win::Send(W, WM_SHOWWINDOW, TRUE, 0);
        if (!Win::Get(W)) return WasVisible;
        SetWindowPos(W, HWND_TOP, R.Left, R.Top, R.Width(), R.Height(), Flags);
        if (Win::Get(W)) Win::Send(W, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(W->Client.Width(), W->Client.Height()));
        return WasVisible;
    }
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        // Rect is left as it is, so restoring a window that was only minimized needs no saved
        // rectangle.
        W->Minimized = true;
        W->Style |= WS_MINIMIZE;
        Flags |= SWP_SHOWWINDOW | SWP_NOACTIVATE;
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        if (W->Minimized || W->Maximized) {
            bool WasMax = W->Maximized;
            // Both states end together: a window maximized and then minimized goes straight back
            // to its normal rectangle.
            W->Minimized = W->Maximized = false;
            W->Style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            if (WasMax) {
                if (!WasVisible) Win::Send(W, WM_SHOWWINDOW, TRUE, 0);
                if (!Win::Get(W)) return WasVisible;
                TRect R = W->NormalRect;
                SetWindowPos(W, HWND_TOP, R.Left, R.Top, R.Width(), R.Height(), SWP_SHOWWINDOW | SWP_FRAMECHANGED);
                return WasVisible;
            }
        }
        Flags |= SWP_SHOWWINDOW;
        Flags &= ~SWP_NOZORDER;
        break;
    default: Flags |= SWP_SHOWWINDOW; Flags &= ~SWP_NOZORDER; break;
    }
    // The commands that get this far neither activate a child nor change its place among its
    // siblings.
    if (W->IsChild()) Flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    // Already in the wanted state, so no WM_SHOWWINDOW is sent and at most the window is raised.
    // Minimizing goes on, because it changes the window without changing its visibility.
    if (Show == WasVisible && Cmd != SW_MINIMIZE && Cmd != SW_SHOWMINIMIZED && Cmd != SW_SHOWMINNOACTIVE) {
        if (Show && !(Flags & SWP_NOACTIVATE)) SetWindowPos(W, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return WasVisible;
    }
    if (Show != WasVisible) Win::Send(W, WM_SHOWWINDOW, Show ? TRUE : FALSE, 0);
    if (!Win::Get(W)) return WasVisible;
    SetWindowPos(W, HWND_TOP, 0, 0, 0, 0, Flags);
    return WasVisible;
}

// ---- Geometry ----

BOOL GetWindowRect(HWND Wnd, TRect* R) {
    TWnd* W = Win::Get(Wnd);
    if (!W || !R) return FALSE;
    *R = W->ScreenRect();
    return TRUE;
}

BOOL GetClientRect(HWND Wnd, TRect* R) {
    TWnd* W = Win::Get(Wnd);
    if (!W || !R) return FALSE;
    *R = TRect(0, 0, W->Client.Width(), W->Client.Height());
    return TRUE;
}

BOOL ClientToScreen(HWND Wnd, TPoint* P) {
    TWnd* W = Win::Get(Wnd);
    if (!W || !P) return FALSE;
    TPoint O = W->ClientOrigin();
    P->X += O.X;
    P->Y += O.Y;
    return TRUE;
}

BOOL ScreenToClient(HWND Wnd, TPoint* P) {
    TWnd* W = Win::Get(Wnd);
    if (!W || !P) return FALSE;
    TPoint O = W->ClientOrigin();
    P->X -= O.X;
    P->Y -= O.Y;
    return TRUE;
}

int MapWindowPoints(HWND From, HWND To, TPoint* Points, UINT Count) {
    TPoint F, T;
    if (TWnd* W = Win::Get(From)) F = W->ClientOrigin();
    if (TWnd* W = Win::Get(To)) T = W->ClientOrigin();
    // From a client area at (118, 100) to one at (100, 50) the points move by (18, 50); the result
    // packs the same two numbers.
    int DX = F.X - T.X, DY = F.Y - T.Y;
    for (UINT I = 0; I < Count; ++I) {
        Points[I].X += DX;
        Points[I].Y += DY;
    }
    return MAKELPARAM(DX, DY);
}

HWND WindowFromPoint(TPoint ScreenPoint) {
    int Hit = 0;
    return Win::HitWindow(ScreenPoint, &Hit, true);
}

// Looks at direct children only, uppermost first. Outside the client area the result is null;
// inside it, where no child matches, it is the parent itself.
HWND ChildWindowFromPointEx(HWND Parent, TPoint ClientPoint, UINT Flags) {
    TWnd* P = Win::Get(Parent);
    if (!P) return nullptr;
    if (!PtInRect(TRect(0, 0, P->Client.Width(), P->Client.Height()), ClientPoint)) return nullptr;
    for (TWnd* C : P->Children) {
        if ((Flags & CWP_SKIPINVISIBLE) && !(C->Style & WS_VISIBLE)) continue;
        if ((Flags & CWP_SKIPDISABLED) && !Win::Enabled(C)) continue;
        if ((Flags & CWP_SKIPTRANSPARENT) && (C->ExStyle & WS_EX_TRANSPARENT)) continue;
        // A child's Rect already counts from the parent's client area, so the point needs no
        // conversion.
        if (PtInRect(C->Rect, ClientPoint)) return C;
    }
    return P;
}

HWND ChildWindowFromPoint(HWND Parent, TPoint ClientPoint) { return ChildWindowFromPointEx(Parent, ClientPoint, CWP_ALL); }

// ---- Tree ----

HWND GetParent(HWND Wnd) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return nullptr;
    // For a top-level window this is the owner; GetAncestor with GA_PARENT gives null there.
    return W->IsChild() ? W->Parent : W->Owner;
}

// Returns the former parent, so null comes back both for a failure and for a window that was
// top-level.
HWND SetParent(HWND Wnd, HWND NewParent) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return nullptr;
    TWnd* NP = Win::Get(NewParent);
    if (NewParent && !NP) return nullptr;
    // W cannot go under itself or one of its descendants: the parent chain would become a loop,
    // and the walks up it would not end.
    for (TWnd* P = NP; P; P = P->IsChild() ? P->Parent : nullptr)
        if (P == W) return nullptr;
    TWnd* Old = W->IsChild() ? W->Parent : nullptr;
    Win::DestroyPeer(W);
    if (W->Parent) RemoveFrom(W->Parent->Children, W);
    RemoveFrom(TopList(), W);
    if (NP) {
        W->Parent = NP;
        W->Style = (W->Style | WS_CHILD) & ~WS_POPUP;
        W->Owner = nullptr;
        // Joins above its new siblings, whereas a newly created child starts at the bottom.
        NP->Children.insert(NP->Children.begin(), W);
    } else {
        W->Parent = nullptr;
        W->Style &= ~WS_CHILD;
        PlaceTopLevel(W, HWND_TOP);
    }
    Win::CreatePeer(W);
    Win::InvalidateClient(W, QRegion(0, 0, W->Client.Width(), W->Client.Height()), true);
    Win::InvalidateFrame(W);
    return Old;
}

HWND GetWindow(HWND Wnd, UINT Cmd) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return nullptr;
    const std::vector<TWnd*>& Siblings = W->IsChild() ? W->Parent->Children : TopList();
    auto It = std::find(Siblings.begin(), Siblings.end(), W);
    switch (Cmd) {
    case GW_HWNDFIRST: return Siblings.empty() ? nullptr : Siblings.front();
    case GW_HWNDLAST: return Siblings.empty() ? nullptr : Siblings.back();
    // The lists run from top to bottom, so the next window is the one below and the previous one
    // the one above.
    case GW_HWNDNEXT: return (It == Siblings.end() || It + 1 == Siblings.end()) ? nullptr : *(It + 1);
    case GW_HWNDPREV: return (It == Siblings.end() || It == Siblings.begin()) ? nullptr : *(It - 1);
    case GW_OWNER: return W->IsChild() ? nullptr : W->Owner;
    case GW_CHILD: return W->Children.empty() ? nullptr : W->Children.front();
    default: return nullptr;
    }
}

HWND GetAncestor(HWND Wnd, UINT Flags) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return nullptr;
    switch (Flags) {
    case GA_PARENT: return W->IsChild() ? W->Parent : nullptr;
    case GA_ROOT: return W->Root();
    case GA_ROOTOWNER: {
        TWnd* R = W->Root();
        while (R->Owner) R = R->Owner->Root();
        return R;
    }
    default: return nullptr;
    }
}

HWND GetTopWindow(HWND Wnd) {
    // Null stands for the desktop, which matches what GetDesktopWindow returns.
    if (!Wnd) return TopList().empty() ? nullptr : TopList().front();
    return GetWindow(Wnd, GW_CHILD);
}

HWND GetDesktopWindow() { return nullptr; }

LONG_PTR GetWindowLongPtr(HWND Wnd, int Index) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return 0;
    switch (Index) {
    case GWL_STYLE: return LONG_PTR(W->Style);
    case GWL_EXSTYLE: return LONG_PTR(W->ExStyle);
    case GWLP_ID: return W->Id;
    case GWLP_USERDATA: return W->UserData;
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(W->IsChild() ? W->Parent : W->Owner);
    default: return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND Wnd, int Index, LONG_PTR Value) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return 0;
    // Read before the change, as it is the result. An old value of 0 looks the same as a failure.
    LONG_PTR Old = GetWindowLongPtr(W, Index);
    switch (Index) {
    case GWL_STYLE: {
        DWORD NewStyle = DWORD(Value);
        const bool WasChild = W->IsChild();
        // Visibility and the disabled state have their own calls; the bits follow them.
        W->Style = (NewStyle & ~(WS_VISIBLE)) | (W->Style & WS_VISIBLE);
        if (WasChild != W->IsChild()) {
            Win::DestroyPeer(W);
            Win::CreatePeer(W);
        }
        break;
    }
    case GWL_EXSTYLE: {
        bool WasTop = IsTopMost(W);
        W->ExStyle = DWORD(Value);
        if (!W->IsChild() && WasTop != IsTopMost(W)) {
            // The new bit moves the window to the other group of the z-order, which must stay
            // unmixed.
            PlaceTopLevel(W, IsTopMost(W) ? HWND_TOPMOST : HWND_NOTOPMOST);
            Win::SyncPeerZOrder(W);
        }
        break;
    }
    case GWLP_ID: W->Id = Value; break;
    case GWLP_USERDATA: W->UserData = Value; break;
    case GWLP_HWNDPARENT:
        if (!W->IsChild()) {
            TWnd* O = Win::Get(reinterpret_cast<HWND>(Value));
            W->Owner = O ? O->Root() : nullptr;
            // An owner that would own itself through the chain is refused.
            if (W->Owner && (W->Owner == W || OwnedBy(W->Owner, W))) W->Owner = nullptr;
            // W may lie below its new owner in the z-order and then has to come up above it.
            KeepOwnedAbove();
            Win::SyncPeerZOrder(W);
        }
        break;
    default: return 0;
    }
    return Old;
}

WNDPROC GetWindowProc(HWND Wnd) {
    TWnd* W = Win::Get(Wnd);
    return W ? W->Proc : WNDPROC();
}

// Returns the former procedure, so a replacement can pass on the messages it does not handle.
WNDPROC SetWindowProc(HWND Wnd, WNDPROC Proc) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return nullptr;
    WNDPROC Old = W->Proc;
    W->Proc = std::move(Proc);
    return Old;
}

BOOL SetWindowText(HWND Wnd, const QString& Text) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return FALSE;
    // Goes through the window procedure, so a control can keep its text its own way. LParam points
    // to a QString, not to a character array, and is valid only during the call.
    return SendMessage(W, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(&Text)) != 0;
}

QString GetWindowText(HWND Wnd) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return QString();
    QString Text;
    SendMessage(W, WM_GETTEXT, 0x7FFFFFFF, reinterpret_cast<LPARAM>(&Text));
    return Text;
}

int GetWindowTextLength(HWND Wnd) {
    TWnd* W = Win::Get(Wnd);
    return W ? int(SendMessage(W, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

int SetWindowRgn(HWND Wnd, HRGN Rgn, BOOL Redraw) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return 0;
    if (Rgn) {
        W->WindowRgn = RegionToQRegion(Rgn);
        W->HasWindowRgn = true;
        // The window keeps its own copy and the call takes over the handle: the caller must not
        // use or delete Rgn afterwards.
        DeleteObject(reinterpret_cast<HGDIOBJ>(Rgn));
    } else {
        W->WindowRgn = QRegion();
        W->HasWindowRgn = false;
    }
    Win::SyncPeerGeometry(W);
    if (Redraw) {
        Win::InvalidateClient(W, QRegion(0, 0, W->Client.Width(), W->Client.Height()), true);
        Win::InvalidateFrame(W);
    }
    return 1;
}

int GetWindowRgn(HWND Wnd, HRGN Rgn) {
    TWnd* W = Win::Get(Wnd);
    if (!W || !W->HasWindowRgn || !Rgn) return ERROR;
    HRGN Tmp = CreateRgnFromQRegion(W->WindowRgn);
    // Copied into the region the caller made and still owns; only the temporary one is deleted
    // here.
    int Result = CombineRgn(Rgn, Tmp, nullptr, RGN_COPY);
    DeleteObject(reinterpret_cast<HGDIOBJ>(Tmp));
    return Result;
}

BOOL EnumWindows(const WNDENUMPROC& Proc, LPARAM Param) {
    // The callback may destroy or reorder windows, so the walk uses a copy and skips entries that
    // have gone.
    std::vector<TWnd*> L = TopList();
    for (TWnd* W : L)
        if (Win::Get(W) && !Proc(W, Param)) return FALSE;
    return TRUE;
}

BOOL EnumChildWindows(HWND Parent, const WNDENUMPROC& Proc, LPARAM Param) {
    TWnd* P = Win::Get(Parent);
    // Without a valid parent the top-level windows are listed instead, without their children.
    if (!P) return EnumWindows(Proc, Param);
    std::function<bool(TWnd*)> Walk = [&](TWnd* W) {
        std::vector<TWnd*> Kids = W->Children;
        for (TWnd* C : Kids) {
            if (!Win::Get(C)) continue;
            if (!Proc(C, Param)) return false;
            // Each child is reported before its own children. It is checked again because the
            // callback may just have destroyed it.
            if (Win::Get(C) && !Walk(C)) return false;
        }
        return true;
    };
    return Walk(P) ? TRUE : FALSE;
}

// GetWindowThreadProcessId names the same thread for every window, so the thread argument has
// nothing to filter.
BOOL EnumThreadWindows(DWORD, const WNDENUMPROC& Proc, LPARAM Param) { return EnumWindows(Proc, Param); }

DWORD GetWindowThreadProcessId(HWND, DWORD* ProcessId) {
    if (ProcessId) *ProcessId = 1;
    return GetCurrentThreadId();
}

DWORD GetCurrentThreadId() { return 1; }
