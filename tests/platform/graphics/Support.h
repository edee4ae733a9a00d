#pragma once
// A small bitmap DC for pixel tests.
#include "platform/graphics/Gdi.h"

#include <QImage>

#include <memory>

class TestCanvasDC {
public:
    TestCanvasDC(int W, int H, QRgb Fill = 0xFFFFFFFF) : Image(W, H, QImage::Format_RGB32), Target(&Image) {
        Image.fill(Fill);
        Dc = CreateTargetDC(&Target);
    }
    ~TestCanvasDC() { DeleteDC(Dc); }
    TestCanvasDC(const TestCanvasDC&) = delete;
    TestCanvasDC& operator=(const TestCanvasDC&) = delete;
    operator HDC() const { return Dc; }
    COLORREF At(int X, int Y) const { return QRgbToColorRef(Image.pixel(X, Y)); }
    // Pixels of the given colour in the rectangle [X0, X1) x [Y0, Y1).
    int Count(COLORREF C, int X0, int Y0, int X1, int Y1) const {
        int N = 0;
        for (int Y = Y0; Y < Y1; ++Y)
            for (int X = X0; X < X1; ++X)
                if (At(X, Y) == C) ++N;
        return N;
    }
    int Count(COLORREF C) const { return Count(C, 0, 0, Image.width(), Image.height()); }
    QImage Image;
    TImageTarget Target;
    HDC Dc;
};
