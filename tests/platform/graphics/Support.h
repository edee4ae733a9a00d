#pragma once
// Small bitmap DCs and pixel helpers for the drawing tests.
#include "platform/graphics/Gdi.h"

#include <QImage>

#include <cstdint>
#include <vector>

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
    // Pixels of colour C in [X0, X1) x [Y0, Y1).
    int Count(COLORREF C, int X0, int Y0, int X1, int Y1) const {
        int N = 0;
        for (int Y = Y0; Y < Y1; ++Y)
            for (int X = X0; X < X1; ++X)
                if (At(X, Y) == C) ++N;
        return N;
    }
    int Count(COLORREF C) const { return Count(C, 0, 0, Image.width(), Image.height()); }
    // Fills the image with a fixed pseudo-random pattern, so that raster operations show everywhere.
    void Noise(uint32_t Seed = 12345) {
        for (int Y = 0; Y < Image.height(); ++Y)
            for (int X = 0; X < Image.width(); ++X) {
                Seed = Seed * 1103515245u + 12345u;
                Image.setPixel(X, Y, 0xFF000000u | (Seed >> 8));
            }
    }
    QImage Image;
    TImageTarget Target;
    HDC Dc;
};

// Selects a GDI object for the lifetime of the guard and deletes it afterwards.
class Selected {
public:
    Selected(HDC Dc, HGDIOBJ Obj) : FDc(Dc), FObj(Obj), FOld(SelectObject(Dc, Obj)) {}
    ~Selected() {
        SelectObject(FDc, FOld);
        DeleteObject(FObj);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC FDc;
    HGDIOBJ FObj;
    HGDIOBJ FOld;
};

// Run lengths of pixels of colour C (true) and others (false) along row Y from X0 to X1.
inline std::vector<int> Runs(const TestCanvasDC& D, COLORREF C, int Y, int X0, int X1) {
    std::vector<int> R;
    bool Cur = D.At(X0, Y) == C;
    int N = 0;
    for (int X = X0; X < X1; ++X) {
        bool On = D.At(X, Y) == C;
        if (On != Cur) {
            R.push_back(N);
            N = 0;
            Cur = On;
        }
        ++N;
    }
    R.push_back(N);
    return R;
}
