#pragma once
// The objects behind HWND and the layer's internal helpers shared by its modules. Not for callers.
#include "platform/windows/WinApi.h"

#include <QImage>
#include <QRegion>

#include <memory>
#include <vector>

class TWndPeer;
class TWindowTarget;

struct TWndClass {
    WNDCLASSEX Info;
};

struct TScrollState {
    int Min = 0, Max = 0, Pos = 0, TrackPos = 0;
    UINT Page = 0;
    UINT Disabled = 0;  // ESB_* arrows disabled
    bool Tracking = false;
};

struct TWnd {
    QString ClassName;
    UINT ClassStyle = 0;
    HCURSOR ClassCursor = nullptr;
    HBRUSH ClassBackground = nullptr;
    WNDPROC Proc;
    DWORD Style = 0, ExStyle = 0;
    TWnd* Parent = nullptr;  // child windows
    TWnd* Owner = nullptr;   // top-level windows
    std::vector<TWnd*> Children;  // z-order, top first
    TRect Rect;    // window rectangle: parent client coordinates (child) or screen (top-level)
    TRect Client;  // client rectangle in window coordinates (from the window's top-left)
    QString Text;
    LONG_PTR UserData = 0, Id = 0;
    bool Destroyed = false;
    bool Destroying = false;
    bool Created = false;   // WM_CREATE done
    // Painting
    QRegion Update;         // client coordinates
    bool Erase = false;
    bool NcDirty = false;
    bool InternalPaint = false;
    QImage Image;           // the whole window
    std::vector<TWindowTarget*> Targets;
    QRegion WindowRgn;      // empty: none
    bool HasWindowRgn = false;
    bool Redraw = true;     // WM_SETREDRAW
    // Scroll bars
    TScrollState HScroll, VScroll;
    // Show state
    bool Minimized = false, Maximized = false;
    TRect NormalRect;
    TWndPeer* Peer = nullptr;
    int Serial = 0;         // creation order
    HMENU SystemMenu = nullptr;  // made by the first GetSystemMenu
    HICON SmallIcon = nullptr, BigIcon = nullptr;  // WM_SETICON (not owned)

    bool IsChild() const { return (Style & WS_CHILD) != 0 && Parent; }
    TPoint WindowOrigin() const;  // screen
    TPoint ClientOrigin() const;  // screen
    TRect ScreenRect() const;
    TRect ClientScreenRect() const;
    TWnd* Root();
};

namespace Win {
// Live windows
TWnd* Get(HWND H);  // nullptr for a stale or foreign handle
bool LiveFromAnyThread(HWND H);  // Get's check without its cache, which only the window thread keeps
const std::vector<TWnd*>& TopLevels();  // z-order, top first
std::vector<TWnd*> AllWindows();         // creation order
// Messages straight to the window procedure (with the call-window hooks), as SendMessage does.
LRESULT Send(TWnd* W, UINT Msg, WPARAM WParam, LPARAM LParam);
// Window procedures called by this layer that could be re-entered by destroying the window.
int DispatchDepth();
void EnterDispatch();
void LeaveDispatch();
void FreeDestroyed();
// Set when the pump has work besides its queue (destroyed windows to free, a caret, hover tracking);
// the tick that finds nothing more to do clears its flag. Spares the pump three calls per message.
struct TPumpChores {
    bool Graveyard = false, Caret = false, Hover = false;
};
extern TPumpChores PumpChores;
void FreeSystemMenu(TWnd* W);
// Geometry
void SetImageSize(TWnd* W);
void RecalcClient(TWnd* W, bool SendCalc);
TWnd* HitWindow(TPoint Screen, int* Hit, bool SendHitTest);  // deepest window under a point
bool Visible(const TWnd* W);
// The window's top-level window lies wholly off every monitor: it gets no paint messages (what is invalid
// waits) until part of it comes onto a screen.
bool OffScreen(const TWnd* W);
bool Enabled(const TWnd* W);
// Painting
void InvalidateClient(TWnd* W, const QRegion& R, bool Erase);
void InvalidateFrame(TWnd* W);
void PaintNow(TWnd* W, bool Children);
TWnd* NextPaintWindow(TWnd* Filter);
void ShowImage(TWnd* W, const QRect& WindowRect);
void DetachTargets(TWnd* W);
void DefNcCalcSize(TWnd* W, TRect& R);
LRESULT DefNcHitTest(TWnd* W, TPoint Screen);
void DefNcPaint(TWnd* W);
void DefEraseBackground(TWnd* W, HDC Dc);
// Scroll-bar geometry in window coordinates (empty when the bar is not shown).
TRect ScrollBarRect(TWnd* W, int Bar);
bool ScrollThumbRect(TWnd* W, int Bar, TRect* Thumb);
void TrackScrollBar(TWnd* W, int Bar, TPoint Screen);
void TrackMoveSize(TWnd* W, int Hit, TPoint Screen);
void TrackCloseButton(TWnd* W);
TRect CloseButtonRect(TWnd* W);
TRect CaptionRect(TWnd* W);
// Input, focus and activation
void WindowGone(TWnd* W);  // focus, capture, activation, tracking and timers of a destroyed window
void WindowHidden(TWnd* W);
bool ActivateWindow(TWnd* W, int How);
TWnd* ActiveWindow();
// Peers
void CreatePeer(TWnd* W);
void DestroyPeer(TWnd* W);
void FreeRetiredPeers();  // the peers of gone windows, once the display can send them nothing more
// Also makes the peer of a top-level window that has come onto a monitor for the first time.
void SyncPeerGeometry(TWnd* W);
// The same for every top-level window, after the monitors changed.
void SyncPeersToMonitors();
void SyncPeerVisible(TWnd* W);
void SyncPeerZOrder(TWnd* W);
void SyncPeerCursor(HCURSOR Cursor);
// ShowCursor's count below zero hides the pointer over the application.
void HidePeerCursor(bool Hidden, HCURSOR Cursor);
// A real pointer grab while a popup holds the capture, so that it sees clicks outside the application,
// and while a normal window took it with a button down, so that the drag reaches it; nullptr ends it.
void SyncPeerGrab(TWnd* Capture);
void EndPeerDragGrab();  // the buttons are up: a drag's grab ends, the capture stays
// The window shown by a Qt window (nullptr for one that is not ours).
TWnd* WndOfQtWindow(const class QWindow* Window);
bool RealDisplay();  // a platform that shows windows (not offscreen)
// The monitors and work areas of the real display become the screen geometry.
void TakeDisplayGeometry();
// Clock and waiting
DWORD Now();
void WakeUp();
// Modal-form bookkeeping shared with the class library (message boxes).
// Stamp is the display's own time of the event in milliseconds (0: none, the event happens now); input
// that waited in the queue keeps the spacing the user gave it (double clicks, drags).
void QueueMouse(UINT Kind, int Button, TPoint Screen, int Delta, quint64 Stamp = 0);
void QueueKey(WORD Vk, bool Down, char32_t Char, quint64 Stamp = 0);
char32_t VkToChar(WORD Vk, bool Shift);
}  // namespace Win

// The DC target over a window's backing image: the client area or the whole window.
class TWindowTarget : public TDCTarget {
public:
    TWindowTarget(TWnd* W, bool WholeWindow);
    ~TWindowTarget() override;
    QImage* Image() override { return FWnd ? &FSub : &FDummy; }
    QSize Size() const override { return FWnd ? FSub.size() : QSize(1, 1); }
    QRegion VisibleRegion() const override { return FWnd ? FVisible : QRegion(); }
    void Changed(const QRect& DeviceRect) override;
    // Points the target at the window's current image (after a resize).
    void Rebind();
    void Detach();
    void SetVisible(const QRegion& R) { FVisible = R; }
    TWnd* Wnd() const { return FWnd; }
    QPoint Offset() const { return FOffset; }
    HDC Dc = nullptr;

private:
    TWnd* FWnd;
    bool FWhole;
    QPoint FOffset;
    QImage FSub;
    QImage FDummy{1, 1, QImage::Format_RGB32};
    QRegion FVisible;
};

// Input as the display (or a test) delivers it, waiting in the thread's queue until a message pump
// takes it; it becomes a window message then, against the capture, focus and windows of that moment.
struct TRawInput {
    enum TKind { Mouse, Key, Leave } Kind = Mouse;
    UINT Msg = 0;       // mouse: WM_MOUSEMOVE, WM_xBUTTONDOWN/UP, WM_MOUSEWHEEL
    int Delta = 0;      // wheel
    TPoint Pt;          // screen
    WORD Vk = 0;
    bool Down = false;
    char32_t Char = 0;
    DWORD Time = 0;
};

namespace Win {
void PushInput(const TRawInput& In);
void ClearInput();
enum TCook { ckDeliver, ckDrop };
// Makes the message of an input; with Remove, applies its effects (key state, hooks, activation) and
// may drop it (swallowed by a hook, eaten by activation, aimed at a disabled window).
TCook CookInput(const TRawInput& In, MSG& Out, bool Remove);
// Calls the hook chain of a kind; returns the chain's answer (0 when no hook is installed).
LRESULT CallHooks(int Kind, int Code, WPARAM WParam, LPARAM LParam);
bool HasHooks(int Kind);
void KillWindowTimers(TWnd* W);
// The IDC_* number of a cursor LoadCursor gave; 0 for any other.
int StockCursorId(HCURSOR Cursor);
void FreeStockCursors();
// The shared icons and cursors of LoadIcon and LoadCursor by name (at shut-down).
void FreeResourceHandles();
void ResetTimers();
// The caret: blinks when its time has come (called by the pump); the milliseconds until it next turns
// (INFINITE with no caret showing); hidden from BeginPaint to EndPaint of its window.
void CaretTick();
DWORD NextCaretTick();
void CaretPaint(TWnd* W, bool Begin);
// Hover tracking: posts WM_MOUSEHOVER when due (called by the pump); the milliseconds until it is due.
void HoverTick();
DWORD NextHoverTick();
// System changes: a message sent to every top-level window (WM_SYSCOLORCHANGE, WM_SETTINGCHANGE, ...).
void BroadcastSystemChange(UINT Msg, WPARAM WParam, LPARAM LParam);
// Follows the display, the font database and the application state through Qt's signals.
void WatchSystem();
// Compares the wall clock with the steady one: a jump is a time change (called by the pump).
void CheckWallClock();
// The application gained or lost the activation (Focus: the window the display activated, if known).
void ApplicationActivation(bool Active, TWnd* Focus);
}  // namespace Win
