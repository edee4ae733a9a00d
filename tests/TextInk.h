#pragma once
// The ink of text as a window painted it, beside the same text drawn alone in a font: tests that look
// at a window's picture to tell whether the text it shows is whole (nothing cut at an edge or under a
// frame, no word wrapped out of sight, drawn in the font it was measured in).
#include "platform/graphics/Graphics.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// The pixels taken for ink inside an area, cropped to their bounding box.
struct TInk {
    int Left = 0, Top = 0;     // of the box, in the picture's pixels
    int Width = 0, Height = 0;
    int Count = 0;
    std::vector<uint8_t> Mask;  // the box row by row: 1 for ink, 0 for the rest
    bool At(int X, int Y) const { return Mask[std::size_t(Y * Width + X)] != 0; }
    bool operator==(const TInk& O) const { return Width == O.Width && Height == O.Height && Mask == O.Mask; }
};

// The pixels of Area (clipped to the picture) that differ from Background (RGB, alpha ignored).
inline TInk InkOf(const QImage& Img, TRect Area, QRgb Background) {
    Area.Left = std::max(0, int(Area.Left)), Area.Top = std::max(0, int(Area.Top));
    Area.Right = std::min(Img.width(), int(Area.Right)), Area.Bottom = std::min(Img.height(), int(Area.Bottom));
    int L = Area.Right, T = Area.Bottom, R = -1, B = -1, N = 0;
    auto Ink = [&](int X, int Y) { return (Img.pixel(X, Y) & 0xFFFFFF) != (Background & 0xFFFFFF); };
    for (int Y = Area.Top; Y < Area.Bottom; ++Y)
        for (int X = Area.Left; X < Area.Right; ++X)
            if (Ink(X, Y)) {
                L = std::min(L, X), R = std::max(R, X), T = std::min(T, Y), B = std::max(B, Y);
                ++N;
            }
    TInk Result;
    if (N == 0) return Result;
    Result.Left = L, Result.Top = T, Result.Count = N;
    Result.Width = R - L + 1, Result.Height = B - T + 1;
    for (int Y = T; Y <= B; ++Y)
        for (int X = L; X <= R; ++X) Result.Mask.push_back(Ink(X, Y) ? 1 : 0);
    return Result;
}

// Text drawn alone in Font, black on white, through a bitmap's canvas. CellWidth > 0 puts each character
// at the start of its own cell of that width, as the tables draw their cells.
inline TInk DrawnTextInk(TFont* Font, const String& Text, int CellWidth = 0) {
    TBitmap B;
    B.Canvas()->Font()->Assign(Font);
    B.Canvas()->Font()->SetColor(clBlack);
    const int H = std::max(8, B.Canvas()->TextHeight(QStringLiteral("Wj")));
    const int W = CellWidth > 0 ? CellWidth * int(Text.length()) : B.Canvas()->TextWidth(Text);
    B.SetWidth(W + 4 * H);
    B.SetHeight(3 * H);
    B.Canvas()->Brush()->SetColor(clWhite);
    B.Canvas()->FillRect(TRect(0, 0, B.Width(), B.Height()));
    B.Canvas()->Brush()->SetStyle(bsClear);
    if (CellWidth > 0)
        for (int I = 0; I < Text.length(); ++I) B.Canvas()->TextOut(H + I * CellWidth, H, Text.mid(I, 1));
    else
        B.Canvas()->TextOut(H, H, Text);
    return InkOf(B.Image(), TRect(0, 0, B.Width(), B.Height()), qRgb(255, 255, 255));
}

// The mask as rows of '#' and '.', for a failure's message.
inline std::string InkPicture(const TInk& Ink) {
    std::string S;
    for (int Y = 0; Y < Ink.Height; ++Y) {
        for (int X = 0; X < Ink.Width; ++X) S += Ink.At(X, Y) ? '#' : '.';
        S += '\n';
    }
    return S;
}
