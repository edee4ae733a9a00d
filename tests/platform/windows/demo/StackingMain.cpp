// Windows of the layer on a real display, driven by commands on standard input, for the Xvfb tests of
// stacking, the popup's pointer grab and the end of a local loop when the application loses the
// activation, for a window made off every monitor, and for keys typed ahead of a window's going. Three windows filled with one colour each: an
// owner (red), a tool window it owns (blue) and another form (green). Prints READY once painted; each
// command answers with a line.
#include "platform/core/Modules.h"
#include "platform/forms/Forms.h"
#include "platform/windows/Display.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <cstdio>

#include <unistd.h>

namespace {
HWND Owner, Tool, Other, Far;

void Say(const char* Format, int A = 0, int B = 0) {
    std::printf(Format, A, B);
    std::printf("\n");
    std::fflush(stdout);
}

LRESULT ColourProc(COLORREF Colour, HWND W, UINT Msg, WPARAM WP, LPARAM LP) {
    if (Msg == WM_PAINT) {
        PAINTSTRUCT PS;
        HDC Dc = BeginPaint(W, &PS);
        HBRUSH B = CreateSolidBrush(Colour);
        TRect R;
        GetClientRect(W, &R);
        FillRect(Dc, &R, B);
        DeleteObject(B);
        EndPaint(W, &PS);
        return 0;
    }
    return DefWindowProc(W, Msg, WP, LP);
}

HWND MakeColoured(COLORREF Colour, DWORD Style, DWORD ExStyle, int X, int Y, int CX, int CY, HWND Parent,
                  const QString& Title = QStringLiteral("Okno")) {
    return CreateWindowExProc([Colour](HWND W, UINT M, WPARAM WP, LPARAM LP) { return ColourProc(Colour, W, M, WP, LP); },
                              ExStyle, QStringLiteral("ArdWindow"), Title, Style, X, Y, CX, CY, Parent, nullptr, nullptr);
}

// A popup that holds the capture, as an open menu does: it ends on a click outside it (or when the capture
// goes), and says where the click was.
void RunPopup() {
    HWND Popup = MakeColoured(RGB(255, 255, 0), WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, 700, 500, 100, 100, Owner);
    SetCapture(Popup);
    Application->ProcessMessages();
    Say("GRAB");
    MSG M;
    while (GetCapture() == Popup && GetMessage(&M, nullptr, 0, 0)) {
        if (M.message == WM_LBUTTONDOWN && M.hwnd == Popup) {
            TRect R;
            GetWindowRect(Popup, &R);
            if (M.pt.X < R.Left || M.pt.X >= R.Right || M.pt.Y < R.Top || M.pt.Y >= R.Bottom) {
                Say("OUTSIDE %d %d", M.pt.X, M.pt.Y);
                break;
            }
        }
        DispatchMessage(&M);
    }
    if (GetCapture() == Popup) ReleaseCapture();
    else Say("CAPTURE LOST");
    DestroyWindow(Popup);
}

// A local loop that holds the mouse until the capture goes.
void RunLoop() {
    SetCapture(Owner);
    Say("LOOPING");
    MSG M;
    while (GetCapture() == Owner && GetMessage(&M, nullptr, 0, 0)) DispatchMessage(&M);
    Say(GetActiveWindow() ? "LOOP ENDED ACTIVE" : "LOOP ENDED INACTIVE");
}

// Input given while the focused window goes away (a dialog closed by Escape, then at once Ctrl+F and a
// click): the display sends it to that window, which had its focus and the pointer when it was given; it
// must reach the windows that have the focus and lie under the point when it is taken. A "Dialog" over
// the owner takes the display's focus; xdotool types Ctrl+F and clicks in the dialog while the program
// takes no events, so all is surely sent to the dialog's X window; then the dialog is destroyed and the
// owner focused, and the program waits (at most Ms) for the key and the click at the owner. Answers
// "TYPEAHEAD KEY k DOWN d UP u HELD h": the key seen, the button's press and release seen, the button
// still held as the layer has it afterwards.
void RunTypeAhead(int Ms) {
    HWND Dialog = MakeColoured(RGB(255, 0, 255), WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 130, 140, 150, 100, nullptr,
                               QStringLiteral("Dialog"));
    SetFocus(Dialog);
    QElapsedTimer Clock;
    Clock.start();
    auto Focused = [] {
        const QWindow* F = QGuiApplication::focusWindow();
        return F && F->title() == QLatin1String("Dialog");
    };
    while (!Focused() && Clock.elapsed() < Ms) {
        Application->ProcessMessages();
        QThread::msleep(5);
    }
    if (!Focused()) {
        DestroyWindow(Dialog);
        return Say("TYPEAHEAD NOFOCUS");
    }
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+f"), QStringLiteral("mousemove"),
                                                 QStringLiteral("205"), QStringLiteral("200"), QStringLiteral("click"),
                                                 QStringLiteral("1")});
    // xdotool ends once the display has taken all it typed; the program reads none of it before the
    // dialog is gone.
    DestroyWindow(Dialog);
    SetFocus(Owner);
    int Key = 0, Down = 0, Up = 0;
    Clock.restart();
    while (!(Key && Up) && Clock.elapsed() < Ms) {
        MSG M;
        if (!PeekMessage(&M, nullptr, 0, 0, PM_REMOVE)) {
            QThread::msleep(5);
            continue;
        }
        if (M.hwnd == Owner) {
            if (M.message == WM_KEYDOWN && M.wParam == 'F' && GetKeyState(VK_CONTROL) < 0) ++Key;
            if (M.message == WM_LBUTTONDOWN || M.message == WM_LBUTTONDBLCLK) ++Down;
            if (M.message == WM_LBUTTONUP) ++Up;
        }
        TranslateMessage(&M);
        DispatchMessage(&M);
    }
    std::printf("TYPEAHEAD KEY %d DOWN %d UP %d HELD %d\n", Key, Down, Up, GetKeyState(VK_LBUTTON) < 0 ? 1 : 0);
    std::fflush(stdout);
}

void Command(const QByteArray& Line) {
    const UINT Keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    if (Line == "activate-owner") {
        SetActiveWindow(Owner);
    } else if (Line == "topmost-other") {
        SetWindowPos(Other, HWND_TOPMOST, 0, 0, 0, 0, Keep);
    } else if (Line == "notopmost-other") {
        SetWindowPos(Other, HWND_NOTOPMOST, 0, 0, 0, 0, Keep);
        SetWindowPos(Owner, HWND_TOP, 0, 0, 0, 0, Keep);
    } else if (Line == "far-make") {
        // Shown where no monitor is, as the server's main form.
        Far = MakeColoured(RGB(0, 255, 255), WS_OVERLAPPEDWINDOW | WS_VISIBLE, WS_EX_TOOLWINDOW, -1500, -1500, 200, 150,
                           nullptr, QStringLiteral("Daleko"));
    } else if (Line == "far-on") {
        SetWindowPos(Far, nullptr, 700, 450, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (Line == "far-off") {
        SetWindowPos(Far, nullptr, -1500, -1500, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (Line == "popup") {
        RunPopup();
    } else if (Line == "loop") {
        RunLoop();
    } else if (Line.startsWith("typeahead ")) {
        RunTypeAhead(Line.mid(10).toInt());
    } else if (Line == "quit") {
        Application->Terminate();
        return;
    }
    // Painted and shown before the answer, so a screenshot after it sees the result.
    Application->ProcessMessages();
    SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        Say("OK");
    });
}
}  // namespace

int main(int argc, char** argv) {
    PrepareDisplay();
    QApplication App(argc, argv);
    InitializePlatformForms();
    Owner = MakeColoured(RGB(255, 0, 0), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 100, 100, 300, 200, nullptr);
    Tool = MakeColoured(RGB(0, 0, 255), WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, 300, 150, 200, 100, Owner);
    Other = MakeColoured(RGB(0, 255, 0), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 350, 200, 300, 200, nullptr);
    SetTimer(nullptr, 0, 800, [](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        Say("READY");
    });
    SetTimer(nullptr, 0, 60000, [](HWND, UINT, UINT_PTR, DWORD) { Application->Terminate(); });
    QSocketNotifier Input(0, QSocketNotifier::Read);
    QByteArray Pending;
    QObject::connect(&Input, &QSocketNotifier::activated, [&] {
        char Buf[256];
        const ssize_t N = ::read(0, Buf, sizeof Buf);
        if (N <= 0) {
            Input.setEnabled(false);
            Application->Terminate();
            return;
        }
        Pending.append(Buf, N);
        qsizetype End;
        while ((End = Pending.indexOf('\n')) >= 0) {
            const QByteArray Line = Pending.left(End).trimmed();
            Pending.remove(0, End + 1);
            // Commands run from a timer: a local loop must not run inside the notifier's signal.
            QTimer::singleShot(0, [Line] { Command(Line); });
        }
    });
    Application->Run();
    FinalizeModules();
    return 0;
}
