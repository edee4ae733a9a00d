#pragma once
// Screenshots of a virtual X display for the Xvfb tests: Xvfb's own screen file (-fbdir), an XWD dump
// of its framebuffer. Not xwd -root: Qt gives each top-level window a colormap of its own, so xwd reads
// the top-levels one by one and pastes them together, and where one of our windows covers another it
// pastes the covered one's undefined (black) pixels over the window on top.
#include "platform/graphics/Colors.h"

#include <QByteArray>
#include <QRect>
#include <QList>
#include <QPair>
#include <QRgb>
#include <QStringList>

#include <cstdint>
#include <functional>

class QProcess;

// The pixels of an XWD file (the format of Xvfb's screen file): a big-endian header, colours, then the rows.
struct TXwdImage {
    int Width = 0, Height = 0, BytesPerLine = 0, BitsPerPixel = 0;
    bool Lsb = true;
    uint32_t RedMask = 0, GreenMask = 0, BlueMask = 0;
    QByteArray Pixels;

    // False for anything but a 24- or 32-bit ZPixmap whose rows are all there.
    bool Read(const QByteArray& Data);
    // The colour at (X, Y) without alpha, as Rgb() gives it.
    QRgb Pixel(int X, int Y) const;
    QRect Rect() const { return QRect(0, 0, Width, Height); }
    // The smallest rectangle holding every pixel of one colour inside Area, and how many there are.
    QRect Box(QRgb Colour, const QRect& Area, int* Count) const;
    // Keeps the screenshot (of Area alone when it is given) as a PNG where ARD_XVFB_SCREENSHOT names a file.
    void SaveIfAsked(const QRect& Area = QRect()) const;
};

// Pixels of Area that differ between two shots of one size.
int DifferingPixels(const TXwdImage& A, const TXwdImage& B, const QRect& Area);

// A colour as the screenshot holds it.
QRgb ScreenRgb(TColor C);

// The numbers after Word at the start of the first line of a demo's output that has it
// ("BOUNDS 100 100 320 200"); none when no line does.
QList<int> OutputNumbers(const QByteArray& Output, const QByteArray& Word);

// One run of a demo program as a real window on a virtual X display.
struct TXvfbRun {
    bool ToolsMissing = false;  // Xvfb is not installed
    QString Failure;            // why the display could not be had; empty when it could
    bool Ready = false;         // the program printed READY
    QByteArray Output, Errors;  // what the program printed
    QByteArray Shot;            // the screen once the script ended (or the demo was ready) and it settled
    int ExitCode = -1;
};

// What a script can do while the demo runs (after READY, before the last screenshot).
struct TXvfbSession {
    QString Display;
    QProcess* Demo = nullptr;
    QByteArray* Output = nullptr;
    QString ScreenFile;  // Xvfb's framebuffer, memory-mapped: what the screen shows now
    // A screenshot of the whole screen now.
    QByteArray Shot() const;
    // The same, read; false when the file was not a whole screen.
    bool Image(TXwdImage& Img) const { return Img.Read(Shot()); }
    // Runs a tool of the display (xdotool ...) and waits for it; false when it failed or is missing.
    bool Tool(const QString& Program, const QStringList& Args) const;
    // Puts the Polish letters on keys of their own (xmodmap). Without them xdotool maps each such letter
    // onto a spare key just before pressing it, and a client busy with the previous change of the key
    // map can read the press with the old map and lose the letter.
    bool MapPolishLetters() const;
    // Reads the demo's output until it holds Text (from the end of what was read before), at most Ms
    // times XvfbWaitScale() on the clock, or until the demo ends.
    bool WaitFor(const QByteArray& Text, int Ms) const;
};

// Screenshots every 50 ms until PairsNeeded (of the newest shot) pairs of shots in a row agree, up to a
// caret's worth of pixels; a shot for which it answers 0 is not ready and starts the count anew. At most
// Ms; the last shot either way, and in Settled whether it settled.
QByteArray SettledScreen(const TXvfbSession& S, const std::function<int(const TXwdImage&)>& PairsNeeded, int Ms,
                         bool* Settled = nullptr);

// Whether the screen shows nothing but the black root window.
bool AllBlack(const TXwdImage& I);

// How much longer than its nominal bound a condition may take on a loaded machine
// (ARD_TEST_WAIT_SCALE, default 6).
int XvfbWaitScale();

// Starts Xvfb on a free display with ScreenArgs (e.g. "-screen 0 1024x768x24 -dpi 96") and its screen
// file in a temporary folder, without a pointer that could paint into a shot, runs Program on it with Env
// added to the environment, waits for it to print READY and the screen to settle, takes a screenshot, then
// asks it to quit ("quit" on its standard input) and stops the server.
// With a Script, it runs once the demo is ready and the screen settled, before the final screenshot,
// which is taken once the screen has settled again.
TXvfbRun RunOnXvfb(const QString& Program, const QStringList& ScreenArgs,
                   const QList<QPair<QString, QString>>& Env,
                   const std::function<void(const TXvfbSession&)>& Script = {});
