#pragma once
// Basic Windows-style value types of the drawing layer: points, sizes, rectangles, colour references,
// and the rectangle helpers the class library code calls.
#include "platform/core/Types.h"

#include <QPoint>
#include <QRect>
#include <QSize>

using UINT = uint32_t;
using DWORD = uint32_t;
using BOOL = int32_t;
using COLORREF = uint32_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using LONG = int32_t;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    constexpr TPoint() = default;
    constexpr TPoint(int32_t AX, int32_t AY) : X(AX), Y(AY) {}
    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
    QPoint ToQPoint() const { return QPoint(X, Y); }
};

struct TSize {
    int32_t cx = 0;
    int32_t cy = 0;
    constexpr TSize() = default;
    constexpr TSize(int32_t W, int32_t H) : cx(W), cy(H) {}
    friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

// Left/Top inclusive, Right/Bottom exclusive, as everywhere in the drawing layer.
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    constexpr TRect() = default;
    constexpr TRect(int32_t L, int32_t T, int32_t R, int32_t B) : Left(L), Top(T), Right(R), Bottom(B) {}
    constexpr TRect(TPoint TopLeft, TPoint BottomRight)
        : Left(TopLeft.X), Top(TopLeft.Y), Right(BottomRight.X), Bottom(BottomRight.Y) {}
    friend constexpr bool operator==(const TRect&, const TRect&) = default;
    constexpr int32_t Width() const { return Right - Left; }
    constexpr int32_t Height() const { return Bottom - Top; }
    constexpr TPoint TopLeft() const { return {Left, Top}; }
    constexpr TPoint BottomRight() const { return {Right, Bottom}; }
    QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    static TRect FromQRect(const QRect& R) { return TRect(R.left(), R.top(), R.left() + R.width(), R.top() + R.height()); }
};

using POINT = TPoint;
using SIZE = TSize;
using RECT = TRect;

constexpr TPoint Point(int32_t X, int32_t Y) { return {X, Y}; }
constexpr TRect Rect(int32_t L, int32_t T, int32_t R, int32_t B) { return {L, T, R, B}; }
constexpr TRect Bounds(int32_t L, int32_t T, int32_t W, int32_t H) { return {L, T, L + W, T + H}; }

BOOL SetRect(TRect* R, int L, int T, int Rt, int B);
BOOL SetRectEmpty(TRect* R);
BOOL CopyRect(TRect* Dst, const TRect* Src);
BOOL IsRectEmpty(const TRect* R);
BOOL EqualRect(const TRect* A, const TRect* B);
BOOL PtInRect(const TRect* R, TPoint P);
BOOL OffsetRect(TRect* R, int DX, int DY);
BOOL InflateRect(TRect* R, int DX, int DY);
// Return FALSE and an empty result when the rectangles do not overlap.
BOOL IntersectRect(TRect* Dst, const TRect* A, const TRect* B);
BOOL UnionRect(TRect* Dst, const TRect* A, const TRect* B);
BOOL SubtractRect(TRect* Dst, const TRect* A, const TRect* B);

// Object Pascal-style helpers.
bool IntersectRect(TRect& Dst, const TRect& A, const TRect& B);
bool PtInRect(const TRect& R, const TPoint& P);
bool IsRectEmpty(const TRect& R);

// (A * B) / C rounded to the nearest integer (halves away from zero); -1 when C is 0.
int32_t MulDiv(int32_t A, int32_t B, int32_t C);
