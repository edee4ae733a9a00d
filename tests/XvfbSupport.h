#pragma once
// Screenshots of a virtual X display for the Xvfb tests: the pixels of what xwd writes.
#include "platform/graphics/Colors.h"

#include <QByteArray>
#include <QRect>
#include <QRgb>

#include <cstdint>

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
