#pragma once
// Screenshots of a virtual X display for the Xvfb tests: the pixels of what xwd writes.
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

// The pixels of an XWD file (the format xwd writes): a big-endian header, colours, then the rows.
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
    // Keeps the screenshot as a PNG where ARD_XVFB_SCREENSHOT names a file.
    void SaveIfAsked() const;
};

// A colour as the screenshot holds it.
QRgb ScreenRgb(TColor C);

// The numbers after Word at the start of the first line of a demo's output that has it
// ("BOUNDS 100 100 320 200"); none when no line does.
QList<int> OutputNumbers(const QByteArray& Output, const QByteArray& Word);

// One run of a demo program as a real window on a virtual X display.
struct TXvfbRun {
    bool ToolsMissing = false;  // Xvfb or xwd is not installed
    QString Failure;            // why the display could not be had; empty when it could
    bool Ready = false;         // the program printed READY
    QByteArray Output, Errors;  // what the program printed
    QByteArray Shot;            // the xwd screenshot of the root window, taken once it was ready
    int ExitCode = -1;
};

// What a script can do while the demo runs (after READY, before the last screenshot).
struct TXvfbSession {
    QString Display;
    QProcess* Demo = nullptr;
    QByteArray* Output = nullptr;
    // A screenshot of the root window now.
    QByteArray Shot() const;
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

// How much longer than its nominal bound a condition may take on a loaded machine
// (ARD_TEST_WAIT_SCALE, default 6).
int XvfbWaitScale();

// Starts Xvfb on a free display with ScreenArgs (e.g. "-screen 0 1024x768x24 -dpi 96"), runs Program on it
// with Env added to the environment, waits for it to print READY, takes a screenshot, then asks it to quit
// ("quit" on its standard input) and stops the server.
// With a Script, it runs once the demo is ready, before the final screenshot.
TXvfbRun RunOnXvfb(const QString& Program, const QStringList& ScreenArgs,
                   const QList<QPair<QString, QString>>& Env,
                   const std::function<void(const TXvfbSession&)>& Script = {});
