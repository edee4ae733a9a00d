#pragma once
// Waiting on a virtual display for what a test needs, never for a fixed time: a window shown, focused or
// gone, the screen changed, settled or showing what a condition asks. Each wait is bounded by a time that only a hung run reaches. The
// windows are found, focused and given input with xdotool.
#include "XvfbSupport.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>
#include <ostream>

// Asks Cond every 50 ms until it holds, at most Ms; whether it held.
inline bool PollUntil(const std::function<bool()>& Cond, int Ms) {
    const QDeadlineTimer Deadline(Ms);
    for (;;) {
        if (Cond()) return true;
        if (Deadline.hasExpired()) return false;
        QThread::msleep(50);
    }
}

// xdotool with Args on the session's display, at most Ms; its output, or nothing when it failed.
inline bool XdoTool(const TXvfbSession& S, const QStringList& Args, int Ms = 10000, QByteArray* Out = nullptr) {
    const QString Path = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (Path.isEmpty()) return false;
    QProcess P;
    QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
    E.insert(QStringLiteral("DISPLAY"), S.Display);
    P.setProcessEnvironment(E);
    P.start(Path, Args);
    const bool Ended = P.waitForFinished(Ms);
    if (Out) *Out = P.readAllStandardOutput().trimmed();
    return Ended && P.exitStatus() == QProcess::NormalExit && P.exitCode() == 0;
}

// The first visible window whose name matches Caption, once one shows (at most Ms); 0 when none did.
// A search fails at once when a window it looks at goes while it looks (an X error ends xdotool: a
// dialog closing as the next one opens), so a failed search is tried again until the time is up.
inline qulonglong WaitWindow(const TXvfbSession& S, const QString& Caption, int Ms = 30000) {
    const QDeadlineTimer Deadline(Ms);
    qulonglong Id = 0;
    PollUntil([&] {
        QByteArray Ids;
        const int Left = int(qMax<qint64>(Deadline.remainingTime(), 1));
        if (!XdoTool(S, {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), Caption},
                     Left, &Ids))
            return false;
        Id = Ids.split('\n').value(0).toULongLong();
        return Id != 0;
    }, Ms);
    return Id;
}

// The names of the visible windows that have one, for a failure's message.
inline QStringList VisibleWindowNames(const TXvfbSession& S) {
    QByteArray Ids;
    QStringList Names;
    XdoTool(S, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral(".")}, 10000, &Ids);
    for (const QByteArray& Id : Ids.split('\n')) {
        QByteArray Name;
        if (!Id.isEmpty() && XdoTool(S, {QStringLiteral("getwindowname"), QString::fromLatin1(Id)}, 10000, &Name))
            Names << QString::fromUtf8(Name);
    }
    return Names;
}

// The rectangle of the visible window whose name matches Caption (its first match).
inline bool WindowRect(const TXvfbSession& S, const QString& Caption, QRect& R) {
    QByteArray Out;
    if (!XdoTool(S, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), Caption,
                     QStringLiteral("getwindowgeometry"), QStringLiteral("--shell")},
                 10000, &Out))
        return false;
    int X = -1, Y = -1, W = 0, H = 0;
    for (const QByteArray& Line : Out.split('\n')) {
        const QList<QByteArray> KV = Line.split('=');
        if (KV.size() != 2) continue;
        const int V = KV[1].toInt();
        if (KV[0] == "X") X = V;
        else if (KV[0] == "Y") Y = V;
        else if (KV[0] == "WIDTH") W = V;
        else if (KV[0] == "HEIGHT") H = V;
    }
    R = QRect(X, Y, W, H);
    return X >= 0 && Y >= 0 && W > 0 && H > 0;
}

// Waits until no visible window matches Caption (at most Ms); whether none does.
inline bool WaitGone(const TXvfbSession& S, const QString& Caption, int Ms = 10000) {
    // Only a search that ran to its end and found nothing says the window went: one that an X error
    // ended (a window going while it looks) or that outlived its time on a loaded machine says nothing,
    // and taken for "gone" it let the next step find the old dialog under the same caption.
    const QString Path = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (Path.isEmpty()) return false;
    return PollUntil([&] {
        QProcess P;
        QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
        E.insert(QStringLiteral("DISPLAY"), S.Display);
        P.setProcessEnvironment(E);
        P.start(Path, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), Caption});
        if (!P.waitForFinished(10000)) {
            P.kill();
            P.waitForFinished();
            return false;
        }
        return P.exitStatus() == QProcess::NormalExit && P.exitCode() == 1 && P.readAllStandardOutput().trimmed().isEmpty() &&
               !P.readAllStandardError().contains("Error");
    }, int(Ms * XvfbWaitScale()));
}

// The dialog whose caption matches Caption, once shown, with the display's focus, as the window
// manager would give it on a click; false when none showed or it never took the focus. A window just
// mapped may not hold the focus at once (the window closed before it can still take it back on a loaded
// machine): the focus is asked for again until the window has it.
inline bool FocusDialog(const TXvfbSession& S, const QString& Caption) {
    // The dialog may come after a long computation (a drawing read by the sanitizer build on a loaded
    // machine): the bound is stretched as the other waits are.
    const qulonglong Id = WaitWindow(S, Caption, 30000 * XvfbWaitScale());
    if (!Id) return false;
    const QString Window = QString::number(Id);
    return PollUntil([&] {
        if (!XdoTool(S, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), Window}, 5000 * XvfbWaitScale())) return false;
        QByteArray Focused;
        return XdoTool(S, {QStringLiteral("getwindowfocus")}, 10000, &Focused) && Focused.toULongLong() == Id;
    }, 20000 * XvfbWaitScale());
}

// Keys pressed on the display's focused window (xdotool key ...).
inline bool PressKeys(const TXvfbSession& S, const QStringList& Keys) {
    return XdoTool(S, QStringList{QStringLiteral("key")} + Keys);
}

// A click of the first button at a point of the screen. (No --sync on the move: it would wait for a
// motion that never comes when the pointer is there already.)
inline bool ClickAt(const TXvfbSession& S, const QPoint& At) {
    return XdoTool(S, {QStringLiteral("mousemove"), QString::number(At.x()), QString::number(At.y()), QStringLiteral("click"),
                       QStringLiteral("1")});
}

// Text typed on the display's focused window, a key every Delay ms as a person types.
inline bool TypeText(const TXvfbSession& S, const QString& Text, int Delay = 60) {
    return XdoTool(S, {QStringLiteral("type"), QStringLiteral("--delay"), QString::number(Delay), Text}, 10000 + Delay * int(Text.size()));
}

// A screenshot once Ready holds for it and the screen has settled: the shot before it held too and
// differs from it by at most a caret's worth of pixels (at most Ms, by default a bound stretched for a
// loaded machine); the last one taken when never.
inline TXwdImage SettledShot(const TXvfbSession& S, const std::function<bool(const TXwdImage&)>& Ready,
                             int Ms = 15000 * XvfbWaitScale()) {
    TXwdImage Now;
    Now.Read(SettledScreen(S, [&](const TXwdImage& I) { return Ready(I) ? 1 : 0; }, Ms));
    return Now;
}

// Screenshots every Every ms until Condition holds for one, at most Ms (by default a bound stretched for
// a loaded machine); the last one either way. Reading the screen file takes no round trip, so a short
// Every catches a window's first frame.
inline QByteArray ShotWhen(const TXvfbSession& S, const std::function<bool(const TXwdImage&)>& Condition,
                           int Ms = 15000 * XvfbWaitScale(), int Every = 50) {
    const QDeadlineTimer Deadline(Ms);
    for (;;) {
        const QByteArray Shot = S.Shot();
        TXwdImage I;
        if ((I.Read(Shot) && Condition(I)) || Deadline.hasExpired()) return Shot;
        QThread::msleep(Every);
    }
}

// What an area of a shot shows: pixels of the window's background colour, black ones (nothing painted
// there) and dark ones (black included: text, lines, frames).
struct TPaintCount {
    int All = 0, Background = 0, Black = 0, Dark = 0;
    // Painted as a window with text: a fifth at least its background, under a tenth black (text is
    // thinner than that), some ink.
    bool Painted(int Ink = 20) const { return All > 0 && Background * 5 >= All && Black * 10 < All && Dark >= Ink; }
};

inline TPaintCount CountPaint(const TXwdImage& I, const QRect& Area, QRgb Background) {
    TPaintCount C;
    const QRect A = Area.intersected(I.Rect());
    for (int Y = A.top(); Y <= A.bottom(); ++Y)
        for (int X = A.left(); X <= A.right(); ++X) {
            const QRgb P = I.Pixel(X, Y);
            ++C.All;
            C.Background += P == Background;
            C.Black += P == 0;
            C.Dark += qGray(P) < 60;
        }
    return C;
}

inline std::ostream& operator<<(std::ostream& O, const TPaintCount& C) {
    return O << C.Background << " background, " << C.Black << " black, " << C.Dark << " dark of " << C.All;
}
