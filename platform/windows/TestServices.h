#pragma once
// Services that tests set so that nothing depends on the machine: the clock behind GetTickCount and the
// timers, input (pointer, buttons, keys) fed into the thread's queue as if it came from the display,
// screen geometry and system metrics, and the hook that runs when a modal form or message box opens.
#include "platform/core/Exceptions.h"
#include "platform/windows/WinApi.h"

#include <QRect>

#include <functional>
#include <vector>

// ---- Clock ----
// The manual clock stands still until AdvanceClock moves it; a thread that waits for a message with
// nothing to do then jumps the clock to the next timer that is due (virtual time), so timer sequences run
// at once and in order. The real clock counts milliseconds since start-up.
void UseManualClock(DWORD Start = 0);
void UseRealClock();
bool ManualClock();
void AdvanceClock(DWORD Ms);
void SetClock(DWORD Now);

// ---- Input, as the display delivers it (the same path the Qt peers use) ----
enum class TTestButton { Left, Right, Middle };
void InputMouseMove(TPoint Screen);
void InputMouseButton(TTestButton Button, bool Down, TPoint Screen);
void InputMouseWheel(int Delta, TPoint Screen);
// A key going down or up; Char is the character it types (0 derives it from the key and Shift).
void InputKey(WORD VirtKey, bool Down, char32_t Char = 0);
// The pointer left every window of the process.
void InputMouseLeft();
// The application lost the activation to another program, or got it back (Focus: the window the display
// activates; nullptr gives it back to the window that had it).
void InputApplicationActivation(bool Active, HWND Focus = nullptr);
// The wall clock was set forward or back by Ms (the steady clock runs on): a time change.
void InputWallClockJump(int64_t Ms);
// The zone file the local time zone is read from when TZ is not set (empty: /etc/localtime). The pump
// looks at TZ and at this file each time it takes Qt's events: a change is a time change too.
void SetTimeZoneFile(const QString& Path);
// Conveniences: a click (down and up) at a point of a window's client area, a key pressed and released.
void InputClick(HWND Wnd, TPoint Client, TTestButton Button = TTestButton::Left);
void InputKeyPress(WORD VirtKey, char32_t Char = 0);
// Sets a key or button as held without a message (GetKeyState and GetAsyncKeyState see it).
void SetKeyDown(WORD VirtKey, bool Down);
// Forgets every held key and button, queued input and tracking state (between tests).
void ResetInputState();
// Every SetCursorPos call, for tests of code that moves the pointer.
const std::vector<TPoint>& CursorPosRequests();

// ---- Waiting ----
// Called when the thread would wait for a message and nothing is queued or due. It may inject input,
// post messages or close forms, and returns true when it did something; with the manual clock and no
// handler (or a handler that did nothing) and no timer to jump to, the wait raises EWaitForever
// instead of hanging the test.
using TWaitHandler = std::function<bool()>;
void SetWaitHandler(TWaitHandler Handler);
DECLARE_EXCEPTION(EWaitForever, Exception)

// ---- Screen ----
struct TMonitorGeometry {
    QRect Bounds;
    QRect WorkArea;
};
// The monitors, the primary one first (its size becomes the screen size of the drawing layer too).
void SetScreenGeometry(const std::vector<TMonitorGeometry>& Monitors);
void ResetScreenGeometry();  // one 1024x768 monitor with a 28-pixel task bar at the bottom
void SetSystemMetric(int Index, int Value);
void ResetSystemMetrics();

// ---- Modal forms and message boxes ----
// CommonDialog: a font, colour, print or printer set-up dialog; Form is then the dialog component, whose
// values the hook may set before closing it with IDOK.
enum class TModalKind { Form, MessageBox, CommonDialog };
enum class TModalPhase { Opened, Idle };
struct TModalEvent {
    TModalKind Kind = TModalKind::Form;
    TModalPhase Phase = TModalPhase::Opened;
    HWND Window = nullptr;
    class TObject* Form = nullptr;  // the form (nullptr for a message box)
    QString Caption;
    QString Text;                   // the text of a message box
    int Level = 0;                  // 1 for the outermost modal loop
    // Ends the modal loop with this result (ModalResult of a form, ID* of a box).
    std::function<void(int)> Close;
};
// Runs when a modal form or box opens (Opened) and each time its loop has nothing to do (Idle).
using TModalHook = std::function<void(const TModalEvent&)>;
void SetModalHook(TModalHook Hook);
const TModalHook& GetModalHook();
// For the modal loops of the class library: reports an event to the hook (does nothing without one).
void NotifyModal(const TModalEvent& Event);

// ---- Forms shown ----
// Runs when a form shows (Shown), and when a form that shows is about to be hidden (Hiding) or freed
// (Freeing): for checks of the windows that show only while work runs (a modeless form shown and freed
// inside one call of the program).
enum class TFormShowPhase { Shown, Hiding, Freeing };
using TFormShowHook = std::function<void(class TObject* Form, TFormShowPhase Phase)>;
void SetFormShowHook(TFormShowHook Hook);
// For the class library's forms: reports a form shown, hidden or freed to the hook (nothing without one).
void NotifyFormShow(TObject* Form, TFormShowPhase Phase);

// Puts every service above back to its default for the next test: the manual clock at 0, no held keys or
// buttons, no queued input or messages, no thread timers, the default screen and metrics, no wait
// handler, no modal hook and no form show hook.
void ResetTestServices();
// The Qt widget that shows a window, for tests of input translation; nullptr without a QApplication and
// for a top-level window that has not yet been on a monitor (and for its children).
class QWidget;
QWidget* PeerWidget(HWND Wnd);
