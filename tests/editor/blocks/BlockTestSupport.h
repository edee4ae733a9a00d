#pragma once
// A white 120 x 120 colour bitmap to paint blocks into and find the ink on.
#include "platform/graphics/Gdi.h"
#include "platform/windows/WinApi.h"

#include <algorithm>

struct TPixels {
    static constexpr int W = 120, H = 120;
    HDC Dc;
    HBITMAP Bmp, Old;
    TPixels() {
        Dc = CreateCompatibleDC(nullptr);
        // In colour: a bitmap compatible with a memory device context would have one bit a pixel.
        HDC Screen = GetDC(nullptr);
        Bmp = CreateCompatibleBitmap(Screen, W, H);
        ReleaseDC(nullptr, Screen);
        Old = SelectBitmap(Dc, Bmp);
        Clear();
    }
    ~TPixels() {
        SelectBitmap(Dc, Old);
        DeleteObject(Bmp);
        DeleteDC(Dc);
    }
    void Clear() {
        TRect R{0, 0, W, H};
        FillRect(Dc, &R, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    // The box of the pixels that are not white (Right and Bottom inclusive); empty: Left > Right.
    TRect Ink() const {
        TRect R{W, H, -1, -1};
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X)
                if (GetPixel(Dc, X, Y) != RGB(255, 255, 255)) {
                    R.Left = std::min(R.Left, X);
                    R.Top = std::min(R.Top, Y);
                    R.Right = std::max(R.Right, X);
                    R.Bottom = std::max(R.Bottom, Y);
                }
        return R;
    }
};
