#pragma once
// The rasteriser behind the device contexts: coverage masks built with GDI's pixel rules, painted
// onto the surface through a raster operation. Everything is aliased and works in device units, with
// pixel centres at integer coordinates.
#include "platform/graphics/DCDriver.h"

#include <QPainterPath>

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace Raster {

// Room for N more elements: growing by the exact amount at every piece (each segment of a polyline)
// would move the whole vector each time.
template <class T>
void Room(std::vector<T>& V, size_t N) {
    if (V.capacity() - V.size() < N) V.reserve(std::max(V.size() + N, 2 * V.capacity()));
}

// What a kept value may hold on to between shapes: a huge figure's buffers are given back.
constexpr size_t KeptBytes = size_t(1) << 20;
template <class T>
void TrimKept(std::vector<T>& V) {
    if (V.capacity() * sizeof(T) > KeptBytes) std::vector<T>().swap(V);
}

template <class T>
void TrimKept(std::vector<std::vector<T>>& V) {
    if (V.size() > 64) V.resize(64);
    for (std::vector<T>& I : V) TrimKept(I);
}
inline void TrimKept(std::vector<TPathFigure>& V) {
    if (V.size() > 64) V.resize(64);
    for (TPathFigure& F : V) TrimKept(F.Points);
}

// A value of T kept per thread (one per TSite) and lent to one holder at a time: the thousands of
// shapes of a paint reuse the memory of their figures, chains and masks instead of allocating their
// own. A holder that finds it lent out (a driver drawing from inside a call) gets a fresh one. The
// kept value is trimmed (TrimKept) when it comes back, so that a huge shape's memory is not kept.
template <class T, class TSite>
class TLent {
public:
    TLent() : FKept(!Busy()) {
        if (FKept) Busy() = true;
    }
    ~TLent() {
        if (!FKept) return;
        TrimKept(Kept());
        Busy() = false;
    }
    TLent(const TLent&) = delete;
    TLent& operator=(const TLent&) = delete;
    T& operator*() { return FKept ? Kept() : FOwn; }
    T* operator->() { return &**this; }

private:
    static bool& Busy() {
        thread_local bool B = false;
        return B;
    }
    static T& Kept() {
        thread_local T V;
        return V;
    }
    const bool FKept;
    T FOwn;
};

// The thin pixel chains of one drawing call, one per figure; the chains keep their memory when the set
// is used again.
class TChainSet {
public:
    // A new, empty chain at the end of the set.
    std::vector<QPoint>& Add() {
        if (FN == FChains.size()) FChains.emplace_back();
        std::vector<QPoint>& C = FChains[FN++];
        C.clear();
        return C;
    }
    void Clear() { FN = 0; }
    // Every pixel of the chains moved by O.
    void Move(QPoint O) {
        if (O.isNull()) return;
        for (size_t I = 0; I < FN; ++I)
            for (QPoint& P : FChains[I]) P += O;
    }
    size_t size() const { return FN; }
    const std::vector<QPoint>* begin() const { return FChains.data(); }
    const std::vector<QPoint>* end() const { return FChains.data() + FN; }
    operator std::span<const std::vector<QPoint>>() const { return {FChains.data(), FN}; }
    // Working room of the chains' making.
    std::vector<QPointF> Run;
    std::vector<QPoint> Rounded;
    friend void TrimKept(TChainSet& S) {
        if (S.FChains.size() > 64) S.FChains.resize(64);
        for (auto& C : S.FChains) TrimKept(C);
        TrimKept(S.Run);
        TrimKept(S.Rounded);
        S.FN = 0;
    }

private:
    std::vector<std::vector<QPoint>> FChains;
    size_t FN = 0;
};

// A set of device pixels inside a bounding rectangle.
struct TMask {
    QRect B;
    std::vector<uint8_t> Bits;
    TMask() = default;
    explicit TMask(const QRect& Bounds) { Init(Bounds); }
    void Init(const QRect& Bounds);
    bool Empty() const { return B.isEmpty(); }
    // Inside B (QRect::contains is not inline).
    bool Holds(int X, int Y) const { return X >= B.left() && X <= B.right() && Y >= B.top() && Y <= B.bottom(); }
    void Set(int X, int Y) {
        if (Holds(X, Y)) Bits[size_t(Y - B.top()) * size_t(B.width()) + size_t(X - B.left())] = 1;
    }
    void Clear(int X, int Y) {
        if (Holds(X, Y)) Bits[size_t(Y - B.top()) * size_t(B.width()) + size_t(X - B.left())] = 0;
    }
    bool Test(int X, int Y) const {
        return Holds(X, Y) && Bits[size_t(Y - B.top()) * size_t(B.width()) + size_t(X - B.left())];
    }
    // Pixels X0 .. X1 - 1 of row Y.
    void Span(int Y, int X0, int X1);
    void Subtract(const TMask& Other);
    void Unite(const TMask& Other);
    void AddRegion(const QRegion& R);
    friend void TrimKept(TMask& M) { TrimKept(M.Bits); }
};

// A set of device pixels as sorted, disjoint spans per row of a bounding rectangle: its memory follows
// the pixels set (a wide line across a page), not the rectangle.
struct TSpanMask {
    QRect B;
    // [X0, X1) per row of B, the first B.height() rows (a mask made again keeps the rows' memory, and the
    // rows past them belong to no pixel).
    std::vector<std::vector<std::pair<int, int>>> Rows;
    TSpanMask() = default;
    explicit TSpanMask(const QRect& Bounds) { Init(Bounds); }
    void Init(const QRect& Bounds);
    bool Empty() const { return B.isEmpty(); }
    // Pixels X0 .. X1 - 1 of row Y.
    void Span(int Y, int X0, int X1);
    friend void TrimKept(TSpanMask& M) {
        if (M.Rows.size() > 4096) M.Rows.resize(4096);
        for (auto& R : M.Rows) TrimKept(R);
    }
};

// The 8x8 hatch pattern bit of a hatch style at pattern position (X, Y), 0..7.
bool HatchBit(int Hatch, int X, int Y);

// Applies ROP2 Rop (R2_*) to 24-bit values.
inline uint32_t Rop2(int Rop, uint32_t P, uint32_t D) {
    unsigned Code = unsigned(Rop - 1) & 15;
    uint32_t R = 0;
    if (Code & 1) R |= ~P & ~D;
    if (Code & 2) R |= ~P & D;
    if (Code & 4) R |= P & ~D;
    if (Code & 8) R |= P & D;
    return R & 0xFFFFFF;
}
// Applies the ternary raster operation of a ROP3 code to 24-bit values.
inline uint32_t Rop3(DWORD Rop, uint32_t P, uint32_t S, uint32_t D) {
    unsigned Code = (Rop >> 16) & 0xFF;
    uint32_t R = 0;
    for (unsigned I = 0; I < 8; ++I)
        if (Code & (1u << I)) R |= ((I & 4) ? P : ~P) & ((I & 2) ? S : ~S) & ((I & 1) ? D : ~D);
    return R & 0xFFFFFF;
}
inline bool RopUsesSource(DWORD Rop) {
    unsigned C = (Rop >> 16) & 0xFF;
    return ((C >> 2) & 0x33) != (C & 0x33);
}
inline bool RopUsesPattern(DWORD Rop) {
    unsigned C = (Rop >> 16) & 0xFF;
    return ((C >> 4) & 0x0F) != (C & 0x0F);
}

// The clip of a drawing call: its rectangles (in QRegion's banded order) and a quick test for single
// pixels (a binary search over the bands).
class TClipRects {
public:
    TClipRects() = default;
    explicit TClipRects(const QRegion& R);
    explicit TClipRects(const QRect& R) : FBound(R.isValid() ? R : QRect()) {}
    bool Single() const { return FMany.empty(); }
    bool Empty() const { return FBound.isEmpty(); }
    const QRect& Bound() const { return FBound; }
    // The rectangles (one rectangle is kept without allocating).
    const QRect* begin() const { return FMany.empty() ? &FBound : FMany.data(); }
    const QRect* end() const { return FMany.empty() ? (FBound.isEmpty() ? &FBound : &FBound + 1) : FMany.data() + FMany.size(); }
    bool Contains(int X, int Y) const {
        // Inline: QRect::contains is a call into the library, once per pixel of a thin line.
        if (X < FBound.left() || X > FBound.right() || Y < FBound.top() || Y > FBound.bottom()) return false;
        return FMany.empty() || ContainsBanded(X, Y);
    }

private:
    bool ContainsBanded(int X, int Y) const;
    std::vector<QRect> FMany;  // more than one rectangle
    QRect FBound;
};

// The clip of a DC's drawing (its ClipRegion()), without region arithmetic when it is one rectangle of
// an image or bitmap.
TClipRects ClipOf(TDeviceContext* D);
// The same cut to a rectangle.
TClipRects ClipOf(TDeviceContext* D, const QRect& Within);
// The bounding rectangle of ClipOf(D).
QRect ClipBound(TDeviceContext* D);

// N pixels from Row set to V.
void FillPixels(uint32_t* Row, size_t N, uint32_t V);

// A DC's surface pixels (0xAARRGGBB); what the raster driver writes is opaque.
struct TPixels {
    uchar* Bits = nullptr;
    qsizetype Stride = 0;
    explicit TPixels(QImage& I) : Bits(I.bits()), Stride(I.bytesPerLine()) {}
    uint32_t* Row(int Y) const { return reinterpret_cast<uint32_t*>(Bits + Stride * Y); }
};

// Surface pixels are 0xAARRGGBB; colour references 0x00BBGGRR. Raster operations work bitwise, so they
// run on either order as long as both operands use the same one.
inline uint32_t RefToPix(COLORREF C) {
    return (uint32_t(GetRValue(C)) << 16) | (uint32_t(GetGValue(C)) << 8) | GetBValue(C);
}

// ROP2 with the pen colour known: the result is A where the destination bit is 0 and B where it is 1.
struct TRop2Terms {
    uint32_t A = 0, B = 0;
    TRop2Terms() = default;
    TRop2Terms(int Rop, uint32_t P) {
        unsigned Code = unsigned(Rop - 1) & 15;
        A = ((Code & 1) ? ~P : 0u) | ((Code & 4) ? P : 0u);
        B = ((Code & 2) ? ~P : 0u) | ((Code & 8) ? P : 0u);
        A &= 0xFFFFFF;
        B &= 0xFFFFFF;
    }
    uint32_t Apply(uint32_t D) const { return 0xFF000000u | ((A & ~D) | (B & D)); }
    // The result does not depend on the pixel (copy, its inverse, black, white): a store alone, so a
    // pixel not in the cache does not hold up the next one.
    bool Constant() const { return A == B; }
    void Put(uint32_t* Pix) const { *Pix = A == B ? 0xFF000000u | A : Apply(*Pix); }
};

// A paint resolved for one drawing call: colours converted for the surface (monochrome or not),
// patterns unpacked, so that a row of pixels is painted without a call per pixel.
class TPaintSpans {
public:
    // MissingIsBlack: where the paint has no colour (a null brush) the pixel gets black instead of being
    // left alone (the pattern of a bit transfer).
    TPaintSpans(const TPaint& P, bool Mono, bool MissingIsBlack = false);
    bool Solid() const { return FKind == kSolid; }
    bool None() const { return FKind == kNone; }
    uint32_t Color() const { return FColor; }
    // The paint's 24-bit value at a pixel; false where it leaves the pixel alone.
    bool At(int X, int Y, uint32_t& Pix) const;
    // Paints pixels X0 .. X1 - 1 of row Y through ROP2 Rop.
    void Span(uint32_t* Row, int Y, int X0, int X1, int Rop) const;

private:
    enum { kSolid, kHatch, kPattern, kNone } FKind = kSolid;
    uint32_t FColor = 0, FBack = 0;
    bool FOpaque = true;
    int FHatch = 0;
    QPoint FOrigin;
    int FPW = 0, FPH = 0;
    std::vector<uint32_t> FPattern;  // FPW x FPH values, rows top first
};

// Writes pixels of a DC's surface with clipping and the monochrome rule. For a vector target the
// pixels go to a transparent image that is painted on the device when the writer ends.
class TSurfaceWriter {
public:
    TSurfaceWriter(TDeviceContext* D, const QRect& Bounds);
    ~TSurfaceWriter();
    TSurfaceWriter(const TSurfaceWriter&) = delete;
    TSurfaceWriter& operator=(const TSurfaceWriter&) = delete;
    // The visible rectangles inside Bounds.
    const std::vector<QRect>& Rects() const { return FRects; }
    uint32_t Get(int X, int Y) const;
    void Put(int X, int Y, uint32_t Rgb24);
    bool Mono() const { return FMono; }

private:
    TDeviceContext* FD;
    QImage* FImage = nullptr;
    QImage FTemp;
    QPoint FTempOrigin;
    std::vector<QRect> FRects;
    QRect FDirty;
    bool FMono = false;
};

// Paints the pixels of M with Paint through ROP2 Rop.
void PaintMask(TDeviceContext* D, const TMask& M, const TPaint& Paint, int Rop);
// Paints an area (device units) of a DC with pixels with Paint through ROP2 Rop, row by row.
void PaintRegion(TDeviceContext* D, const QRegion& Area, const TPaint& Paint, int Rop);
// The same for a rectangle (device units), without a region.
void PaintRect(TDeviceContext* D, const QRect& Area, const TPaint& Paint, int Rop);

// Thin lines: the pixels of the line from A to B (Bresenham), without B unless IncludeLast.
void LineChain(std::vector<QPoint>& Out, QPoint A, QPoint B, bool IncludeLast);
// The same for a line that may reach far outside Limit: only its part near Limit is walked. A line
// inside Limit gives exactly the pixels of LineChain.
void LineChainClipped(std::vector<QPoint>& Out, QPoint A, QPoint B, bool IncludeLast, const QRect& Limit);
// A thin, 8-connected chain of pixels along a sampled curve (points given densely enough). Samples halfway
// between pixels round towards the curve's middle: Middle, or the middle of the samples' bounds.
void CurveChain(std::vector<QPoint>& Out, const std::vector<QPointF>& Points, bool Closed, const QPointF* Middle = nullptr);
// Fills polygons (device units) with pixel centres inside, left and top edges included.
void FillPolygons(TMask& M, const std::vector<std::vector<QPointF>>& Polys, bool Winding);
void FillPolygons(TSpanMask& M, const std::vector<std::vector<QPointF>>& Polys, bool Winding);
// Fills the polygon through the pixels of a closed chain (the chain's own pixels partly included).
void FillChain(TMask& M, const std::vector<QPoint>& Chain);

void StrokeFigures(TMask& M, const std::vector<TPathFigure>& Figures, const TStroke& S);
void StrokeFigures(TSpanMask& M, const std::vector<TPathFigure>& Figures, const TStroke& S);
// Paints the pixels of M with Paint through ROP2 Rop.
void PaintSpanMask(TDeviceContext* D, const TSpanMask& M, const TPaint& Paint, int Rop);

// Samples of an ellipse arc (centre, radii, parameter angles in radians, counter-clockwise on the
// screen when T1 > T0). Inside a TSampleWindow only the parts of the arc that can meet the window are
// sampled (see there).
void EllipseSamples(std::vector<QPointF>& Out, QPointF C, double RX, double RY, double T0, double T1);

// While one lives, EllipseSamples on this thread samples only the parts of an arc that can meet Window
// (device units): each part wholly outside it becomes a few points on the window's border, so that an
// ellipse as tall as a zoomed drawing costs what the visible part costs. The samples kept are exactly
// the ones the whole arc has (the same angles), the first and last samples are always there, and the
// way round the window's border keeps the winding of every point inside the window: outlines, fills
// and strokes inside the window do not change. An arc the window holds whole is sampled as before.
class TSampleWindow {
public:
    explicit TSampleWindow(const QRectF& Window);
    ~TSampleWindow();
    TSampleWindow(const TSampleWindow&) = delete;
    TSampleWindow& operator=(const TSampleWindow&) = delete;

private:
    QRectF FWindow;
    const QRectF* FOuter;
};

// How many points EllipseSamples has made on this thread (samples and border points), for tests that
// bound the work of a drawing call.
uint64_t EllipseSamplesMade();

// Text runs drawn from a font's glyphs keep their pixels (DrawTextCall), keyed by the font's glyphs, the
// characters and their advances: how often a run was found and made, and what is kept now.
struct TGlyphRunCounts {
    uint64_t Found = 0, Made = 0;
    size_t Runs = 0, Bytes = 0;
};
TGlyphRunCounts GlyphRunCounts();
// The room the kept runs may take (32 MB at the start; the runs drawn longest ago give way); 0 keeps
// none, and every run is rasterised from its glyphs as it is drawn.
void SetGlyphRunRoom(size_t Bytes);

// The thin pixel chains of a box shape's whole curved outline walked in the box's own pixels (from 0, 0 to
// W, H), kept so that a shape drawn again (a drawing's every repaint, a symbol's circles of one size) is
// not sampled and walked again. What else the outline depends on is in Args (TFigureCall::OutlineArgs),
// compared bit for bit.
struct TOutlineKey {
    int Kind = 0;
    int W = 0, H = 0;
    std::array<double, 5> Args{};
};
// Puts the kept chains of K into Out; false when none are kept.
bool FindOutline(const TOutlineKey& K, TChainSet& Out);
// Keeps the chains of K (not when they are too many pixels or no room is given).
void KeepOutline(const TOutlineKey& K, const TChainSet& Chains);
struct TOutlineCounts {
    uint64_t Found = 0, Made = 0;
    size_t Outlines = 0, Bytes = 0;
};
TOutlineCounts OutlineCounts();
// The room the kept outlines may take (DefaultOutlineRoom at the start: the outlines of 100,000 shapes of
// up to 400 pixels; past it the ones drawn longest ago give way, or, while the kept ones are drawn again
// and again, new ones are not kept: see KeptByUse.h); 0 keeps none.
constexpr size_t DefaultOutlineRoom = size_t(64) << 20;
void SetOutlineRoom(size_t Bytes);

// How many edge crossings FillPolygons has counted on this thread (an edge met on a row of its mask),
// for tests that bound the work of a fill or a stroke.
uint64_t FillCrossingsCounted();

// How many drawing calls this thread has stroked with a wide pen along their pieces without the general
// path stroker (the pixels are the same; tests compare the two).
uint64_t CurveStrokesMade();

// Leaves out of a wide pen's curve the samples its stroke cannot tell apart: each point dropped lies
// within Tolerance of the chord that replaces it, and the chords kept turn by at most MaxTurn from one
// to the next (the joins of a pen of half width H then move by less than H * MaxTurn^2 / 8). Samples a
// quarter pixel apart along the largest radius lie thousands to a pixel near the tip of a flat ellipse.
void ThinSamples(std::vector<QPointF>& Points, double Tolerance, double MaxTurn);

// The raster driver's handling of each call (Shapes.cpp, Text.cpp, Bitmaps.cpp, RasterDriver.cpp).
void DrawFigureCall(TDeviceContext* D, const TFigureCall& C);
void DrawTextCall(TDeviceContext* D, const TTextCall& C);
bool TransferCall(TDeviceContext* D, const TTransferCall& C);
void RegionCall(TDeviceContext* D, const TRegionCall& C);
void PixelCall(TDeviceContext* D, const TPixelCall& C);
bool FloodFillCall(TDeviceContext* D, QPoint P, COLORREF Color, UINT Type);

// The shortcuts that give the pixels of a general path more cheaply (thin solid pens stored straight
// into the rows, rectangles filled by rows, masks painted 16 bytes at a time) are taken unless a
// TGeneralPaths lives on this thread: tests compare the two.
bool FastPaths();
class TGeneralPaths {
public:
    TGeneralPaths();
    ~TGeneralPaths();
    TGeneralPaths(const TGeneralPaths&) = delete;
    TGeneralPaths& operator=(const TGeneralPaths&) = delete;

private:
    bool FWas;
};

// Bounding rectangle of points, grown by Margin.
QRect BoundsOf(const std::vector<QPointF>& P, int Margin);
}  // namespace Raster
