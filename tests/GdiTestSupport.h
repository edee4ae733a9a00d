#pragma once
// A fingerprint of a bitmap's pixels, for tests that pin what a decoder or an image list keeps.
#include "platform/graphics/Gdi.h"

#include <QImage>

#include <cstdint>

// H folded with every pixel of B, row by row (FNV-1a steps on whole pixels).
inline uint64_t PlanePrint(uint64_t H, HBITMAP B) {
    const QImage& I = *BitmapImage(B);
    for (int Y = 0; Y < I.height(); ++Y) {
        const QRgb* Row = reinterpret_cast<const QRgb*>(I.constScanLine(Y));
        for (int X = 0; X < I.width(); ++X) H = (H ^ Row[X]) * 1099511628211ull;
    }
    return H;
}
