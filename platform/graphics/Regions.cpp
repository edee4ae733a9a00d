// Region objects: sets of device pixels kept as QRegion.
#include "Raster.h"

#include <cmath>

using namespace Raster;

namespace {
constexpr double Pi = 3.14159265358979323846;

// Cuts each row into runs of set pixels, each a rectangle one pixel high: a row with pixels 2, 3,
// 4 and 7 set gives one 3 wide at 2 and one 1 wide at 7.
QRegion MaskToRegion(const TMask& M) {
    std::vector<QRect> Rects;
    for (int Y = M.B.top(); Y <= M.B.bottom(); ++Y) {
        int X = M.B.left();
        while (X <= M.B.right()) {
            if (!M.Test(X, Y)) {
                ++X;
                continue;
            }
            int X0 = X;
            while (X <= M.B.right() && M.Test(X, Y)) ++X;
            Rects.emplace_back(X0, Y, X - X0, 1);
        }
    }
    QRegion R;
    // setRects needs rectangles sorted by row, then column, that neither overlap nor touch
    // sideways; the scan order, and ending a run only at a gap, ensure this.
    if (!Rects.empty()) R.setRects(Rects.data(), int(Rects.size()));
    return R;
}

// The caller owns the handle and frees it with DeleteObject.
HRGN NewRegion(const QRegion& R) {
    auto* G = new TGdiRegion;
    G->Region = R;
    Gdi::Register(G);
    return G;
}

int TypeOf(const QRegion& R) {
    if (R.isEmpty()) return NULLREGION;
    return R.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The pixels of a closed curve (inclusive box) with its inside.
QRegion CurveRegion(const std::vector<QPointF>& Samples, const QRect& Bounds) {
    std::vector<QPoint> Chain;
    CurveChain(Chain, Samples, true);
    TMask M(Bounds.adjusted(-1, -1, 1, 1));
    FillChain(M, Chain);
    // The curve's own pixels belong to the region, whatever the fill left out.
    for (const QPoint& P : Chain) M.Set(P.x(), P.y());
    return MaskToRegion(M);
}
}  // namespace

HRGN CreateRgnFromQRegion(const QRegion& R) { return NewRegion(R); }

QRegion RegionToQRegion(HRGN Rgn) {
    TGdiRegion* G = Gdi::Region(Rgn);
    return G ? G->Region : QRegion();
}

HRGN CreateRectRgn(int L, int T, int R, int B) {
    if (L > R) std::swap(L, R);
    if (T > B) std::swap(T, B);
    // Right and bottom are exclusive: 10, 10, 20, 15 covers 10 by 5 pixels. Equal edges give a
    // handle to an empty region, not null.
    return NewRegion(QRegion(QRect(L, T, R - L, B - T)));
}

HRGN CreateRectRgnIndirect(const TRect* R) {
    if (!R) return nullptr;
    return CreateRectRgn(R->Left, R->Top, R->Right, R->Bottom);
}

HRGN CreateEllipticRgn(int L, int T, int R, int B) {
    if (L > R) std::swap(L, R);
    if (T > B) std::swap(T, B);
    if (R - L < 1 || B - T < 1) return NewRegion(QRegion());
    // The curve passes through the box's first and last pixels, so the exclusive edges move in by
    // one: 0 to 10 gives centre 4.5 and radius 4.5.
    double L2 = L, T2 = T, R2 = R - 1, B2 = B - 1;
    std::vector<QPointF> S;
    EllipseSamples(S, QPointF((L2 + R2) / 2, (T2 + B2) / 2), (R2 - L2) / 2, (B2 - T2) / 2, 0, 2 * Pi);
    return NewRegion(CurveRegion(S, QRect(L, T, R - L, B - T)));
}

HRGN CreateEllipticRgnIndirect(const TRect* R) {
    if (!R) return nullptr;
    return CreateEllipticRgn(R->Left, R->Top, R->Right, R->Bottom);
}

HRGN CreateRoundRectRgn(int L, int T, int R, int B, int W, int H) {
    if (L > R) std::swap(L, R);
    if (T > B) std::swap(T, B);
    if (R - L < 1 || B - T < 1) return NewRegion(QRegion());
    double L2 = L, T2 = T, R2 = R - 1, B2 = B - 1;
    // A corner ellipse W pixels wide has radius (W - 1) / 2, with W held to the box: 8 in a box 20
    // wide gives 3.5, and 0 gives 0, a square corner.
    double RX = std::max(0.0, (std::min<double>(std::abs(W), R2 - L2 + 1) - 1) / 2);
    double RY = std::max(0.0, (std::min<double>(std::abs(H), B2 - T2 + 1) - 1) / 2);
    std::vector<QPointF> S;
    // The arcs must follow one another round the box, since the straight sides are just the steps
    // from one arc's end to the next one's start.
    EllipseSamples(S, QPointF(R2 - RX, T2 + RY), RX, RY, 0, Pi / 2);
    EllipseSamples(S, QPointF(L2 + RX, T2 + RY), RX, RY, Pi / 2, Pi);
    EllipseSamples(S, QPointF(L2 + RX, B2 - RY), RX, RY, Pi, 3 * Pi / 2);
    EllipseSamples(S, QPointF(R2 - RX, B2 - RY), RX, RY, 3 * Pi / 2, 2 * Pi);
    return NewRegion(CurveRegion(S, QRect(L, T, R - L, B - T)));
}

HRGN CreatePolyPolygonRgn(const TPoint* Points, const int* Counts, int PolyCount, int FillMode) {
    if (!Points || !Counts || PolyCount < 1) return nullptr;
    std::vector<std::vector<QPointF>> Polys;
    const TPoint* P = Points;
    std::vector<QPointF> All;
    for (int I = 0; I < PolyCount; ++I) {
        if (Counts[I] < 0) return nullptr;
        std::vector<QPointF> Poly;
        for (int J = 0; J < Counts[I]; ++J) Poly.emplace_back(P[J].X, P[J].Y);
        All.insert(All.end(), Poly.begin(), Poly.end());
        // The polygons lie end to end in Points: counts 3 and 4 take points 0 to 2, then 3 to 6.
        P += Counts[I];
        Polys.push_back(std::move(Poly));
    }
    TMask M(BoundsOf(All, 1));
    FillPolygons(M, Polys, FillMode == WINDING);
    return NewRegion(MaskToRegion(M));
}

HRGN CreatePolygonRgn(const TPoint* Points, int Count, int FillMode) {
    return CreatePolyPolygonRgn(Points, &Count, 1, FillMode);
}

int CombineRgn(HRGN Dest, HRGN Src1, HRGN Src2, int Mode) {
    TGdiRegion* D = Gdi::Region(Dest);
    TGdiRegion* A = Gdi::Region(Src1);
    if (!D || !A) return ERROR;
    // A copy never looks at Src2, so it may be null here.
    if (Mode == RGN_COPY) {
        D->Region = A->Region;
        return TypeOf(D->Region);
    }
    TGdiRegion* B = Gdi::Region(Src2);
    if (!B) return ERROR;
    // Built apart from Dest, which may be one of the sources and keeps its content when Mode is
    // unknown.
    QRegion R;
    switch (Mode) {
    case RGN_AND: R = A->Region.intersected(B->Region); break;
    case RGN_OR: R = A->Region.united(B->Region); break;
    case RGN_XOR: R = A->Region.xored(B->Region); break;
    case RGN_DIFF: R = A->Region.subtracted(B->Region); break;
    default: return ERROR;
    }
    D->Region = R;
    return TypeOf(R);
}

BOOL EqualRgn(HRGN A, HRGN B) {
    TGdiRegion* RA = Gdi::Region(A);
    TGdiRegion* RB = Gdi::Region(B);
    if (!RA || !RB) return FALSE;
    return RA->Region == RB->Region;
}

int OffsetRgn(HRGN Rgn, int DX, int DY) {
    TGdiRegion* G = Gdi::Region(Rgn);
    if (!G) return ERROR;
    G->Region.translate(DX, DY);
    return TypeOf(G->Region);
}

BOOL PtInRegion(HRGN Rgn, int X, int Y) {
    TGdiRegion* G = Gdi::Region(Rgn);
    return G && G->Region.contains(QPoint(X, Y));
}

BOOL RectInRegion(HRGN Rgn, const TRect* R) {
    TGdiRegion* G = Gdi::Region(Rgn);
    if (!G || !R) return FALSE;
    return G->Region.intersects(R->ToQRect().normalized());
}

int GetRgnBox(HRGN Rgn, TRect* R) {
    TGdiRegion* G = Gdi::Region(Rgn);
    if (!G || !R) return ERROR;
    *R = G->Region.isEmpty() ? TRect() : TRect::FromQRect(G->Region.boundingRect());
    // An empty region is no error: the box is then a default TRect and the result NULLREGION.
    return TypeOf(G->Region);
}

BOOL SetRectRgn(HRGN Rgn, int L, int T, int R, int B) {
    TGdiRegion* G = Gdi::Region(Rgn);
    if (!G) return FALSE;
    if (L > R) std::swap(L, R);
    if (T > B) std::swap(T, B);
    G->Region = QRegion(QRect(L, T, R - L, B - T));
    return TRUE;
}

// Paint wins over Brush; with a null Paint, the caller must have checked Brush.
static BOOL PaintRegion(HDC Dc, TRegionKind Kind, const QRegion& R, const TPaint* Paint, TGdiBrush* Brush, int Rop) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return FALSE;
    // Regions are in device units.
    TRegionCall C;
    C.Kind = Kind;
    C.Region = R;
    C.Bounds = R.boundingRect();
    C.Paint = Paint ? *Paint : BrushPaint(D, Brush);
    C.Rop2 = Rop;
    D->Driver->Region(D, C);
    return TRUE;
}

BOOL FillRgn(HDC Dc, HRGN Rgn, HBRUSH Brush) {
    TGdiRegion* G = Gdi::Region(Rgn);
    TGdiBrush* B = Gdi::Brush(Brush);
    if (!G || !B) return FALSE;
    // R2_COPYPEN whatever the context's own mode; PaintRgn is the one that follows it.
    return PaintRegion(Dc, TRegionKind::FillRgn, G->Region, nullptr, B, R2_COPYPEN);
}

BOOL PaintRgn(HDC Dc, HRGN Rgn) {
    TDeviceContext* D = Gdi::DC(Dc);
    TGdiRegion* G = Gdi::Region(Rgn);
    if (!D || !G) return FALSE;
    TGdiBrush* B = Gdi::Brush(D->S.Brush);
    if (!B) return FALSE;
    return PaintRegion(Dc, TRegionKind::PaintRgn, G->Region, nullptr, B, D->S.Rop2);
}

BOOL InvertRgn(HDC Dc, HRGN Rgn) {
    TGdiRegion* G = Gdi::Region(Rgn);
    if (!G) return FALSE;
    // R2_NOT uses only the pixel underneath, so the colour is a filler, and a second call restores
    // the pixels.
    TPaint P = SolidPaint(0);
    return PaintRegion(Dc, TRegionKind::InvertRgn, G->Region, &P, nullptr, R2_NOT);
}

BOOL FrameRgn(HDC Dc, HRGN Rgn, HBRUSH Brush, int W, int H) {
    TGdiRegion* G = Gdi::Region(Rgn);
    TGdiBrush* B = Gdi::Brush(Brush);
    if (!G || !B || W < 0 || H < 0) return FALSE;
    // The frame is the region less its inside shrunk by W and H.
    QRegion Inner = G->Region;
    // A pixel stays inside only if all pixels up to W left and right and up to H above and below
    // are in the region; diagonals are not tested. A 10 by 10 region with W = 2 and H = 1 keeps
    // columns 2 to 7 and rows 1 to 8. With both 0 the frame is empty.
    for (int DX = -W; DX <= W; ++DX) Inner = Inner.intersected(G->Region.translated(DX, 0));
    for (int DY = -H; DY <= H; ++DY) Inner = Inner.intersected(G->Region.translated(0, DY));
    return PaintRegion(Dc, TRegionKind::FrameRgn, G->Region.subtracted(Inner), nullptr, B, R2_COPYPEN);
}
