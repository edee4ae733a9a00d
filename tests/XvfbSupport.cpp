/*
 * Runs a program on an X server of its own and judges it by what that server shows. RunOnXvfb
 * starts Xvfb and then the program, waits for READY in its output, lets the screen settle, hands a
 * session to the script and takes a last shot before ending both. The server keeps its screen in a
 * file in xwd format; TXwdImage decodes a copy of it, and SettledScreen compares such copies until
 * they stop changing. The session only points at the process and output owned by RunOnXvfb, so it
 * must not outlive the script.
 */
#include "XvfbSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstring>

namespace {
// Header words are big-endian whatever the pixels' byte order: Index 2 takes bytes 8 to 11. No
// bounds are checked here; Read's minimum of 100 bytes covers indexes 0 to 24.
uint32_t Field(const QByteArray& D, int Index) {
    const auto* U = reinterpret_cast<const unsigned char*>(D.constData() + 4 * Index);
    return (uint32_t(U[0]) << 24) | (uint32_t(U[1]) << 16) | (uint32_t(U[2]) << 8) | uint32_t(U[3]);
}

int Channel(uint32_t V, uint32_t Mask) {
    // A mask of zero has no set bit for the loop below to stop at.
    if (!Mask) return 0;
    int Shift = 0;
    while (!((Mask >> Shift) & 1)) ++Shift;
    // V 0x123456 with mask 0x00FF00 has a shift of 8 and gives 0x34. The value is not scaled, so a
    // mask narrower than eight bits gives a smaller range.
    return int((V & Mask) >> Shift);
}
}  // namespace

// The fields may be set even when the result is false, so the picture may be used only after true.
bool TXwdImage::Read(const QByteArray& D) {
    if (D.size() < 100 || Field(D, 2) != 2) return false;  // ZPixmap only
    const uint32_t HeaderSize = Field(D, 0), Colors = Field(D, 19);
    Width = int(Field(D, 4)), Height = int(Field(D, 5));
    Lsb = Field(D, 7) == 0;
    BitsPerPixel = int(Field(D, 11)), BytesPerLine = int(Field(D, 12));
    RedMask = Field(D, 14), GreenMask = Field(D, 15), BlueMask = Field(D, 16);
    // The pixels follow the header and a colour table of 12 bytes an entry: a header of 160 bytes
    // and 256 colours put them at 160 + 3072 = 3232.
    Pixels = D.mid(qsizetype(HeaderSize) + qsizetype(Colors) * 12);
    // A depth-24 screen comes as 24 or 32 bits per pixel, and rows may be longer than their pixels:
    // with windows shown, xwd gives packed 24-bit pixels in rows as long as 32-bit ones. Reading a
    // pixel size off the row length shrinks everything to 3/4 across.
    return (BitsPerPixel == 24 || BitsPerPixel == 32) && Width > 0 && Height > 0 &&
           BytesPerLine >= Width * (BitsPerPixel / 8) && Pixels.size() >= qsizetype(BytesPerLine) * Height;
}

// X and Y must lie inside the picture. The alpha byte is cleared, so colours compared with the
// result need a zero alpha too, as ScreenRgb gives.
QRgb TXwdImage::Pixel(int X, int Y) const {
    const int Bytes = BitsPerPixel / 8;
    const char* P = Pixels.constData() + qsizetype(Y) * BytesPerLine + qsizetype(X) * Bytes;
    uint32_t V = 0;
    for (int I = 0; I < Bytes; ++I) {
        const uint32_t B = uint8_t(P[I]);
        // Bytes 56 34 12 with the lowest first, or 12 34 56 with the highest first, both make
        // 0x123456.
        V |= Lsb ? B << (8 * I) : B << (8 * (Bytes - 1 - I));
    }
    return qRgb(Channel(V, RedMask), Channel(V, GreenMask), Channel(V, BlueMask)) & 0xFFFFFF;
}

// The match is exact, and Area is clipped to the picture. With no match the result is a null
// rectangle and Count is 0; Count itself must not be null.
QRect TXwdImage::Box(QRgb Colour, const QRect& Area, int* Count) const {
    int L = 1 << 30, T = 1 << 30, R = -1, B = -1, N = 0;
    for (int Y = std::max(0, Area.top()); Y <= std::min(Height - 1, Area.bottom()); ++Y)
        for (int X = std::max(0, Area.left()); X <= std::min(Width - 1, Area.right()); ++X)
            if (Pixel(X, Y) == Colour) L = std::min(L, X), T = std::min(T, Y), R = std::max(R, X), B = std::max(B, Y), ++N;
    *Count = N;
    return N ? QRect(QPoint(L, T), QPoint(R, B)) : QRect();
}

void TXwdImage::SaveIfAsked(const QRect& Area) const {
    const QByteArray Keep = qgetenv("ARD_XVFB_SCREENSHOT");
    if (Keep.isEmpty()) return;
    // An invalid Area stands for the whole picture. Each call writes to the same file, so the last
    // one stays.
    const QRect R = Area.isValid() ? Area.intersected(Rect()) : Rect();
    QImage Png(R.size(), QImage::Format_RGB32);
    for (int Y = 0; Y < R.height(); ++Y)
        for (int X = 0; X < R.width(); ++X) Png.setPixel(X, Y, Pixel(R.left() + X, R.top() + Y) | 0xFF000000u);
    Png.save(QString::fromLocal8Bit(Keep));
}

// Counts only where Area and both pictures overlap, so a difference in size does not show in the
// result; SettledScreen compares the sizes itself.
int DifferingPixels(const TXwdImage& A, const TXwdImage& B, const QRect& Area) {
    const QRect In = Area & A.Rect() & B.Rect();
    const bool SameLayout = A.BitsPerPixel == B.BitsPerPixel && A.BytesPerLine == B.BytesPerLine && A.Lsb == B.Lsb &&
                            A.RedMask == B.RedMask && A.GreenMask == B.GreenMask && A.BlueMask == B.BlueMask;
    const int Bytes = A.BitsPerPixel / 8;
    int N = 0;
    for (int Y = In.top(); Y <= In.bottom(); ++Y) {
        // Whole screens are compared many times a second while waiting: equal rows are skipped at once.
        if (SameLayout) {
            const qsizetype At = qsizetype(Y) * A.BytesPerLine + qsizetype(In.left()) * Bytes;
            // Unequal bytes decide nothing yet: the unused byte of a 32-bit pixel may differ, and
            // the loop below counts by colour.
            if (std::memcmp(A.Pixels.constData() + At, B.Pixels.constData() + At, size_t(In.width()) * Bytes) == 0) continue;
        }
        for (int X = In.left(); X <= In.right(); ++X)
            if (A.Pixel(X, Y) != B.Pixel(X, Y)) ++N;
    }
    return N;
}

QRgb ScreenRgb(TColor C) { return ColorRefToQRgb(COLORREF(ColorToRGB(C))) & 0xFFFFFF; }

// The numbers of the first line that starts with Word: "BOX 10 20" gives 10 and 20 for "BOX". A
// piece that is no number, or the gap between two spaces, counts as 0.
QList<int> OutputNumbers(const QByteArray& Output, const QByteArray& Word) {
    for (const QByteArray& Line : Output.split('\n')) {
        const QList<QByteArray> P = Line.trimmed().split(' ');
        if (P.value(0) != Word) continue;
        QList<int> N;
        for (qsizetype I = 1; I < P.size(); ++I) N.push_back(P[I].toInt());
        return N;
    }
    return {};
}

namespace {
// A file that cannot be read gives no bytes, which TXwdImage::Read refuses, so waiting callers
// simply try again.
QByteArray ReadScreen(const QString& ScreenFile) {
    QFile F(ScreenFile);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}
}  // namespace

QByteArray TXvfbSession::Shot() const { return ReadScreen(ScreenFile); }

// PairsNeeded says how many times in a row a shot must match the one before it; 0 means this is
// not yet the screen waited for. An answer of 3 takes four like shots, so at least 150 ms. When Ms
// runs out the latest shot is returned all the same, and only Settled, which may be null, tells
// the difference.
QByteArray SettledScreen(const TXvfbSession& S, const std::function<int(const TXwdImage&)>& PairsNeeded, int Ms,
                         bool* Settled) {
    // A caret may blink meanwhile: up to 20 pixels may differ between shots that count as the same.
    TXwdImage Last, Now;
    QByteArray Shot;
    int Streak = 0;
    QElapsedTimer Clock;
    Clock.start();
    for (;;) {
        Shot = S.Shot();
        const int Pairs = Now.Read(Shot) ? PairsNeeded(Now) : 0;
        if (Pairs > 0) {
            const bool Same = Last.Width == Now.Width && Last.Height == Now.Height && DifferingPixels(Last, Now, Now.Rect()) <= 20;
            Streak = Same ? Streak + 1 : 0;
            // Each shot is held against the one just before, not against the first of the streak.
            Last = Now;
            if (Streak >= Pairs) break;
        } else {
            Streak = 0;
            // Forgetting the last picture makes the next usable shot start a new streak.
            Last = TXwdImage();
        }
        // Tested after the shot, so even a limit of 0 takes one.
        if (Clock.elapsed() > Ms) {
            if (Settled) *Settled = false;
            return Shot;
        }
        QThread::msleep(50);
    }
    if (Settled) *Settled = true;
    return Shot;
}

// Looks at every second pixel of every second row, a quarter of the picture.
bool AllBlack(const TXwdImage& I) {
    for (int Y = 0; Y < I.Height; Y += 2)
        for (int X = 0; X < I.Width; X += 2)
            if (I.Pixel(X, Y)) return false;
    return true;
}

// True only when the program is installed, ends by itself within ten seconds and returns 0. One
// still running then is killed as P goes out of scope.
bool TXvfbSession::Tool(const QString& Program, const QStringList& Args) const {
    const QString Path = QStandardPaths::findExecutable(Program);
    if (Path.isEmpty()) return false;
    QProcess P;
    QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
    E.insert(QStringLiteral("DISPLAY"), Display);
    P.setProcessEnvironment(E);
    P.start(Path, Args);
    return P.waitForFinished(10000) && P.exitStatus() == QProcess::NormalExit && P.exitCode() == 0;
}

bool TXvfbSession::MapPolishLetters() const {
    // Key codes that the server's default key map leaves empty.
    static const char* const Keys[] = {"keycode 93 = aogonek Aogonek",  "keycode 97 = cacute Cacute",
                                       "keycode 103 = eogonek Eogonek", "keycode 120 = lstroke Lstroke",
                                       "keycode 132 = nacute Nacute",   "keycode 149 = oacute Oacute",
                                       "keycode 154 = sacute Sacute",   "keycode 168 = zacute Zacute",
                                       "keycode 178 = zabovedot Zabovedot"};
    // All the mappings go to one xmodmap run, each as an expression of its own.
    QStringList Args;
    for (const char* K : Keys) Args << QStringLiteral("-e") << QString::fromLatin1(K);
    return Tool(QStringLiteral("xmodmap"), Args);
}

int XvfbWaitScale() {
    bool Ok = false;
    const int Scale = qEnvironmentVariableIntValue("ARD_TEST_WAIT_SCALE", &Ok);
    // Unset, not a number, zero or negative all give 6, which turns a limit of 10000 ms into a
    // minute.
    return Ok && Scale > 0 ? Scale : 6;
}

// Only output read during this call counts, so the same word from an earlier step does not end the
// wait. The search restarts at From each time and so finds a text that came in two pieces.
bool TXvfbSession::WaitFor(const QByteArray& Text, int Ms) const {
    // A bound on a condition, not a pause: it ends as soon as the text comes, and is measured on the
    // clock (each line read used to count as 50 ms) and stretched for a loaded machine.
    const qsizetype From = Output->size();
    QElapsedTimer Clock;
    Clock.start();
    const qint64 Limit = qint64(Ms) * XvfbWaitScale();
    do {
        Demo->waitForReadyRead(50);
        *Output += Demo->readAllStandardOutput();
        if (Output->indexOf(Text, From) >= 0) return true;
    } while (Clock.elapsed() <= Limit && Demo->state() == QProcess::Running);
    *Output += Demo->readAllStandardOutput();
    // A demo that has just ended may have left its last words in the pipe.
    return Output->indexOf(Text, From) >= 0;
}

// ToolsMissing means there is no Xvfb, and Failure names a set-up step that went wrong. A demo
// that started but never said READY sets neither: Ready stays false, the script is not run, and
// Output and Errors hold what it wrote.
TXvfbRun RunOnXvfb(const QString& Program, const QStringList& ScreenArgs,
                   const QList<QPair<QString, QString>>& Env,
                   const std::function<void(const TXvfbSession&)>& Script) {
    TXvfbRun R;
    const QString Xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (Xvfb.isEmpty()) {
        R.ToolsMissing = true;
        return R;
    }
    // Declared before the server's process, so the folder is removed after that process object is
    // gone.
    QTemporaryDir FrameBuffer;
    if (!FrameBuffer.isValid()) {
        R.Failure = QStringLiteral("no temporary folder for the screen file");
        return R;
    }
    // Xvfb takes a free display number and writes it once it accepts connections.
    QProcess Server;
    // The display number goes to descriptor 1, the pipe read below. The black root window (-br) is
    // what AllBlack recognises, and without a cursor the pointer does not show in the shots.
    Server.start(Xvfb, QStringList{QStringLiteral("-displayfd"), QStringLiteral("1")} + ScreenArgs +
                           QStringList{QStringLiteral("-fbdir"), FrameBuffer.path(), QStringLiteral("-nocursor"), QStringLiteral("-br"),
                                       QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!Server.waitForStarted(5000)) {
        R.Failure = QStringLiteral("Xvfb did not start");
        return R;
    }
    QByteArray Number;
    QElapsedTimer Clock;
    Clock.start();
    // The line break marks the number as whole: "12" arriving in two pieces would otherwise pass
    // for display 1.
    while (!Number.contains('\n') && Server.state() == QProcess::Running && Clock.elapsed() < 10000 * XvfbWaitScale()) {
        Server.waitForReadyRead(100);
        Number += Server.readAllStandardOutput();
    }
    bool NumberOk = false;
    const int N = Number.trimmed().toInt(&NumberOk);
    if (!NumberOk || !Number.contains('\n')) {
        R.Failure = QStringLiteral("Xvfb gave no display number: ") + QString::fromLocal8Bit(Server.readAllStandardError());
        Server.terminate();
        Server.waitForFinished(5000);
        return R;
    }
    const QString Display = QStringLiteral(":%1").arg(N);

    QProcess Demo;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert(QStringLiteral("DISPLAY"), Display);
    Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The entry's sanitizer options stay (the later of two settings holds); leaks are not judged here.
    const QString Sanitizer = Environment.value(QStringLiteral("ASAN_OPTIONS"));
    Environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       Sanitizer.isEmpty() ? QStringLiteral("detect_leaks=0") : Sanitizer + QStringLiteral(":detect_leaks=0"));
    // Inserted last, so the caller's values win over those set above.
    for (const auto& [Name, Value] : Env) Environment.insert(Name, Value);
    Demo.setProcessEnvironment(Environment);
    Demo.start(Program, {});
    if (!Demo.waitForStarted(5000)) {
        R.Failure = QStringLiteral("the demo did not start");
        Server.terminate();
        Server.waitForFinished(5000);
        return R;
    }
    // A sanitizer build starting beside a full test run may take minutes to show its first window.
    Clock.restart();
    // Ends early when the demo exits, but only after its output has been read once more.
    while (!R.Output.contains("READY") && Clock.elapsed() < 30000 * XvfbWaitScale()) {
        Demo.waitForReadyRead(100);
        R.Output += Demo.readAllStandardOutput();
        if (Demo.state() != QProcess::Running) break;
    }
    R.Ready = R.Output.contains("READY");
    const TXvfbSession Session{Display, &Demo, &R.Output, FrameBuffer.filePath(QStringLiteral("Xvfb_screen0"))};
    // The screen settles once what READY announced is mapped and painted. Some programs show nothing
    // (a host session before its first command, a clipboard peer): a black screen has to stay so longer.
    const auto Settle = [&] {
        // A black screen needs 20 equal pairs, about a second; one with something on it needs 3.
        return SettledScreen(Session, [](const TXwdImage& I) { return AllBlack(I) ? 20 : 3; }, 10000 * XvfbWaitScale());
    };
    if (R.Ready && Script) {
        // The script starts on painted windows; a screen that never settles delays it but does not
        // stop it.
        Settle();
        Script(Session);
    }
    if (R.Ready) R.Shot = Settle();
    // Either the command or the closed input ends a demo that runs the loops of DemoRun.h.
    Demo.write("quit\n");
    Demo.closeWriteChannel();
    if (!Demo.waitForFinished(10000)) Demo.kill();
    // The server goes after the demo, which would otherwise lose its display while closing.
    Server.terminate();
    Server.waitForFinished(5000);
    R.Errors = Demo.readAllStandardError();
    R.ExitCode = Demo.exitCode();
    return R;
}
