// Lines, curves and filled shapes with GDI's pixel rules.
#include "Raster.h"

#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

using namespace Raster;

namespace {

constexpr double Pi = 3.14159265358979323846;

}  // namespace

TDevicePen RealizePen(TDeviceContext* D) {
    TDevicePen I;
    TGdiPen* P = Gdi::Pen(D->S.Pen);
    if (!P) return I;
    I.Color = P->DCPen ? D->S.DCPenColor : P->Color;
    UINT Style = P->BaseStyle();
    I.Style = P->Style;
    if (Style == PS_NULL) return I;
    I.Null = false;
    bool Geometric = P->Extended && P->Geometric();
    I.Width = P->Width == 0 ? 1 : std::max(1, D->DeviceLengthX(P->Width));
    I.Thin = I.Width <= 1 && !(Geometric && P->Width > 0 && I.Width > 1);
    I.InsideFrame = Style == PS_INSIDEFRAME;
    auto Runs = [&](std::initializer_list<int> L) { I.Dash.assign(L); };
    if (I.Thin) {
        switch (Style) {
        case PS_DASH: Runs({18, 6}); break;
        case PS_DOT: Runs({3, 3}); break;
        case PS_DASHDOT: Runs({9, 6, 3, 6}); break;
        case PS_DASHDOTDOT: Runs({9, 3, 3, 3, 3, 3}); break;
        case PS_ALTERNATE: Runs({1, 1}); break;
        case PS_USERSTYLE:
            for (DWORD V : P->UserStyle) I.Dash.push_back(int(std::max<DWORD>(V, 1)));
            if (I.Dash.size() % 2) I.Dash.push_back(I.Dash.back());
            break;
        default: break;
        }
        return I;
    }
    I.Stroke.Width = I.Width;
    if (Geometric) {
        UINT Cap = P->Style & PS_ENDCAP_MASK, Join = P->Style & PS_JOIN_MASK;
        I.Stroke.Cap = Cap == PS_ENDCAP_FLAT ? Qt::FlatCap : Cap == PS_ENDCAP_SQUARE ? Qt::SquareCap : Qt::RoundCap;
        I.Stroke.Join = Join == PS_JOIN_MITER ? Qt::MiterJoin : Join == PS_JOIN_BEVEL ? Qt::BevelJoin : Qt::RoundJoin;
        switch (Style) {
        case PS_DASH: I.Stroke.Dashes = {3, 1}; break;
        case PS_DOT: I.Stroke.Dashes = {1, 1}; break;
        case PS_DASHDOT: I.Stroke.Dashes = {3, 1, 1, 1}; break;
        case PS_DASHDOTDOT: I.Stroke.Dashes = {3, 1, 1, 1, 1, 1}; break;
        case PS_USERSTYLE:
            for (DWORD V : P->UserStyle) I.Stroke.Dashes.push_back(std::max(0.1, D->DeviceLengthX(V) / double(I.Width)));
            if (I.Stroke.Dashes.size() % 2) I.Stroke.Dashes.push_back(I.Stroke.Dashes.back());
            break;
        default: break;
        }
    }
    return I;
}

namespace {

bool HasBrush(TDeviceContext* D) {
    TGdiBrush* B = Gdi::Brush(D->S.Brush);
    return B && B->Style != BS_NULL;
}

// The point where the way from In (inside R) to Out leaves R; Out itself when it lies in R.
QPointF TowardsEdge(const QPointF& In, const QPointF& Out, const QRectF& R) {
    if (R.contains(Out)) return Out;
    double T = 1;
    const double DX = Out.x() - In.x(), DY = Out.y() - In.y();
    if (DX > 0) T = std::min(T, (R.right() - In.x()) / DX);
    if (DX < 0) T = std::min(T, (R.left() - In.x()) / DX);
    if (DY > 0) T = std::min(T, (R.bottom() - In.y()) / DY);
    if (DY < 0) T = std::min(T, (R.top() - In.y()) / DY);
    return QPointF(In.x() + DX * T, In.y() + DY * T);
}

// A straight piece between two points outside Near (a pie's radial, a chord) that may still cross the
// visible part: the steps of its whole walk inside Limit.
void CrossingChain(std::vector<QPoint>& C, const QPointF& A, const QPointF& B, const QRectF& Near, const QRect& Limit) {
    if (Near.contains(A)) return;  // walked with the run that A ends
    LineChainClipped(C, QPoint(Gdi::Round(A.x()), Gdi::Round(A.y())), QPoint(Gdi::Round(B.x()), Gdi::Round(B.y())), false,
                     Limit);
}

// Pixel chains of thin lines: straight figures by Bresenham (an open figure leaves out its last
// point), curved ones by sampling. Limit is the part of the device that can show (with a margin); a
// figure reaching far beyond it is walked only near it.
// Near: the caller knows every figure lies well inside Limit (a box shape's outline inside its box).
// Middle: where samples halfway between pixels round to (a box shape's centre), the same for the runs near
// the visible part as for the whole curve; without it, each curve's or run's own.
void Chains(TChainSet& Out, const std::vector<TPathFigure>& Figs, bool Curved, const QRect& Limit, bool Near = false,
            const QPointF* Middle = nullptr) {
    Out.Clear();
    for (const TPathFigure& F : Figs) {
        if (F.Points.empty()) continue;
        std::vector<QPoint>& C = Out.Add();
        if (Curved && (Near || Limit.contains(BoundsOf(F.Points, 2)))) {
            CurveChain(C, F.Points, F.Closed, Middle);
        } else if (Curved) {
            // Only the runs of samples near the visible part, each walked as a curve of its own.
            std::vector<QPointF>& Run = Out.Run;
            Run.clear();
            QRectF Near(Limit.adjusted(-4, -4, 4, 4));
            auto Flush = [&] {
                if (Run.size() > 1) CurveChain(C, Run, false, Middle);
                Run.clear();
            };
            const size_t N = F.Points.size();
            for (size_t I = 0; I < N + (F.Closed ? 1 : 0); ++I) {
                const QPointF& P = F.Points[I % N];
                bool In = Near.contains(P);
                // A sample far away is walked to only as far as the edge of the near part.
                if (!In && !Run.empty()) Run.push_back(TowardsEdge(Run.back(), P, Near));
                if (!In) {
                    Flush();
                    // A straight piece from far away to far away can still cross (a pie's radial).
                    if (I > 0) CrossingChain(C, F.Points[(I - 1) % N], P, Near, Limit);
                    continue;
                }
                if (Run.empty() && I > 0) Run.push_back(TowardsEdge(P, F.Points[(I - 1) % N], Near));
                Run.push_back(P);
            }
            Flush();
        } else {
            std::vector<QPoint>& P = Out.Rounded;
            P.clear();
            for (const QPointF& Q : F.Points) P.emplace_back(Gdi::Round(Q.x()), Gdi::Round(Q.y()));
            for (size_t I = 0; I + 1 < P.size(); ++I) LineChainClipped(C, P[I], P[I + 1], false, Limit);
            if (F.Closed && P.size() > 1) LineChainClipped(C, P.back(), P.front(), false, Limit);
            if (P.size() == 1 && F.Closed) C.push_back(P[0]);
        }
    }
}

QRect ChainBounds(std::span<const std::vector<QPoint>> Chains) {
    QRect B;
    for (const auto& C : Chains)
        for (const QPoint& P : C) B |= QRect(P, QSize(1, 1));
    return B;
}

QRect ClipBounds(TDeviceContext* D) { return ClipBound(D); }

// Thin chains on a vector target: through masks and a transparent image.
void PaintThinThroughMasks(TDeviceContext* D, std::span<const std::vector<QPoint>> Cs, const TDevicePen& Pen) {
    QRect B = ChainBounds(Cs).intersected(ClipBounds(D));
    TMask On(B), Off(B);
    size_t Run = 0;
    int Left = Pen.Dash.empty() ? 0 : Pen.Dash[0];
    for (const auto& C : Cs)
        for (const QPoint& P : C) {
            bool IsOn = Pen.Dash.empty() || Run % 2 == 0;
            if (IsOn) On.Set(P.x(), P.y());
            else Off.Set(P.x(), P.y());
            if (!Pen.Dash.empty() && --Left <= 0) {
                Run = (Run + 1) % Pen.Dash.size();
                Left = Pen.Dash[Run];
            }
        }
    PaintMask(D, On, SolidPaint(Pen.Color), D->S.Rop2);
    if (!Pen.Dash.empty() && D->S.BkMode == OPAQUE) PaintMask(D, Off, SolidPaint(D->S.BkColor), D->S.Rop2);
}

// The pixels of chains that may come back over themselves, each painted once (the pen's, then the
// gaps'), marked in a byte map over the chains' box instead of sorted; false (nothing painted) when
// the box is too large for the number of pixels.
template <class TPut, class TAhead>
bool RepeatsByMarks(std::span<const std::vector<QPoint>> Cs, bool Dashed, const TDevicePen& Pen, bool Gaps,
                    const TClipRects& Clip, TPut& Put, const TRop2Terms& On, const TRop2Terms& Off, TAhead&& Ahead) {
    int X0 = INT_MAX, Y0 = INT_MAX, X1 = INT_MIN, Y1 = INT_MIN;
    size_t Count = 0;
    for (const auto& C : Cs) {
        Count += C.size();
        for (const QPoint& P : C) {
            X0 = std::min(X0, P.x()); X1 = std::max(X1, P.x());
            Y0 = std::min(Y0, P.y()); Y1 = std::max(Y1, P.y());
            if (Clip.Contains(P.x(), P.y())) Ahead(P);
        }
    }
    if (Count == 0) return true;
    const int64_t W = int64_t(X1) - X0 + 1, H = int64_t(Y1) - Y0 + 1;
    if (W * H > int64_t(Count) * 64 + 4096) return false;
    thread_local std::vector<uint8_t> Marks;
    Marks.assign(size_t(W * H), 0);
    auto At = [&](const QPoint& P) -> uint8_t& { return Marks[size_t(P.y() - Y0) * size_t(W) + size_t(P.x() - X0)]; };
    size_t Run = 0;
    int Left = Dashed ? Pen.Dash[0] : 0;
    for (const auto& C : Cs)
        for (const QPoint& P : C) {
            const bool IsOn = !Dashed || Run % 2 == 0;
            if (Dashed && --Left <= 0) {
                Run = (Run + 1) % Pen.Dash.size();
                Left = Pen.Dash[Run];
            }
            if (!Clip.Contains(P.x(), P.y())) continue;
            if (IsOn) At(P) |= 1;
            else if (Gaps) At(P) |= 2;
        }
    for (const auto& C : Cs)
        for (const QPoint& P : C) {
            uint8_t& M = At(P);
            if (M & 1) {
                Put(P, On);
                M &= uint8_t(~1u);
            }
        }
    if (Gaps)
        for (const auto& C : Cs)
            for (const QPoint& P : C) {
                uint8_t& M = At(P);
                if (M & 2) {
                    Put(P, Off);
                    M &= uint8_t(~2u);
                }
            }
    return true;
}

// A solid thin pen whose pixels do not depend on the ones under them (copy, its inverse, black, white):
// a pixel passed twice gets the same value again, so the chains are stored as they are walked, without
// marking the pixels passed twice. The row of a pixel some steps ahead is asked for while the ones
// before it are stored (a chain crosses as many rows as it has pixels, most not in the cache).
void StoreThin(const TPixels& Px, const TClipRects& Clip, std::span<const std::vector<QPoint>> Cs, uint32_t V,
               QRect& Changed) {
    constexpr size_t Ahead = 8;
    const QRect& B = Clip.Bound();
    const int L = B.left(), T = B.top(), R = B.right(), Bo = B.bottom();
    int X0 = INT_MAX, Y0 = INT_MAX, X1 = INT_MIN, Y1 = INT_MIN;
    for (const auto& C : Cs) {
        const QPoint* P = C.data();
        const size_t N = C.size();
        for (size_t I = 0; I < N; ++I) {
            if (I + Ahead < N) {
                const QPoint& Q = P[I + Ahead];
                if (Q.x() >= L && Q.x() <= R && Q.y() >= T && Q.y() <= Bo) __builtin_prefetch(Px.Row(Q.y()) + Q.x(), 1);
            }
            const int X = P[I].x(), Y = P[I].y();
            if (!Clip.Contains(X, Y)) continue;
            Px.Row(Y)[X] = V;
            X0 = std::min(X0, X); X1 = std::max(X1, X);
            Y0 = std::min(Y0, Y); Y1 = std::max(Y1, Y);
        }
    }
    if (X0 <= X1) Changed = QRect(QPoint(X0, Y0), QPoint(X1, Y1));
}

// Draws thin chains with the pen's style, pixel by pixel of the walk: the dash runs go on along the
// chains, gaps take the background colour when OPAQUE. Every pixel is painted once, the gap colour last,
// so chains that cross or come back (Repeats) are sorted and made unique first.
void PaintThin(TDeviceContext* D, const TClipRects& Clip, std::span<const std::vector<QPoint>> Cs,
               const TDevicePen& Pen, bool Repeats) {
    QImage* Img = D->Surface();
    if (!Img) {
        PaintThinThroughMasks(D, Cs, Pen);
        return;
    }
    const int Rop = D->S.Rop2;
    if (Rop == R2_NOP) return;
    if (Clip.Empty()) return;
    const bool Mono = D->MonoSurface();
    const TRop2Terms On(Rop, RefToPix(Mono ? Gdi::ToMono(Pen.Color) : Pen.Color));
    const TRop2Terms Off(Rop, RefToPix(Mono ? Gdi::ToMono(D->S.BkColor) : D->S.BkColor));
    const bool Dashed = !Pen.Dash.empty(), Gaps = Dashed && D->S.BkMode == OPAQUE;
    const TPixels Px(*Img);
    int X0 = INT_MAX, Y0 = INT_MAX, X1 = INT_MIN, Y1 = INT_MIN;
    auto Put = [&](const QPoint& P, const TRop2Terms& T) {
        const int X = P.x(), Y = P.y();
        T.Put(Px.Row(Y) + X);
        X0 = std::min(X0, X); X1 = std::max(X1, X);
        Y0 = std::min(Y0, Y); Y1 = std::max(Y1, Y);
    };
    if (!Dashed && On.Constant() && FastPaths()) {
        QRect Changed;
        StoreThin(Px, Clip, Cs, 0xFF000000u | On.A, Changed);
        if (!Changed.isEmpty()) D->SurfaceChanged(Changed);
        return;
    }
    if (!Repeats && !Dashed) {
        for (const auto& C : Cs)
            for (const QPoint& P : C)
                if (Clip.Contains(P.x(), P.y())) Put(P, On);
    } else if (Repeats && RepeatsByMarks(Cs, Dashed, Pen, Gaps, Clip, Put, On, Off, [&](const QPoint& P) {
                   // The pixels a curve passes lie on as many rows: their cache lines are asked for
                   // while the marks are made, so that the stores do not wait for each in turn.
                   __builtin_prefetch(Px.Row(P.y()) + P.x(), 1);
               })) {
    } else {
        // Kept per thread: a dashed figure too large for the marks would allocate these at every call.
        thread_local std::vector<QPoint> OnPts, OffPts;
        OnPts.clear();
        OffPts.clear();
        size_t Run = 0;
        int Left = Dashed ? Pen.Dash[0] : 0;
        for (const auto& C : Cs)
            for (const QPoint& P : C) {
                const bool IsOn = !Dashed || Run % 2 == 0;
                if (Dashed && --Left <= 0) {
                    Run = (Run + 1) % Pen.Dash.size();
                    Left = Pen.Dash[Run];
                }
                if (!Clip.Contains(P.x(), P.y())) continue;
                if (!Repeats) {
                    if (IsOn) Put(P, On);
                    else if (Gaps) Put(P, Off);
                    continue;
                }
                if (IsOn) OnPts.push_back(P);
                else if (Gaps) OffPts.push_back(P);
            }
        if (Repeats) {
            auto Unique = [](std::vector<QPoint>& V) {
                auto Less = [](const QPoint& A, const QPoint& B) { return A.y() != B.y() ? A.y() < B.y() : A.x() < B.x(); };
                std::sort(V.begin(), V.end(), Less);
                V.erase(std::unique(V.begin(), V.end()), V.end());
            };
            Unique(OnPts);
            Unique(OffPts);
            for (const QPoint& P : OnPts) Put(P, On);
            for (const QPoint& P : OffPts) Put(P, Off);
        }
        TrimKept(OnPts);
        TrimKept(OffPts);
    }
    if (X0 <= X1) D->SurfaceChanged(QRect(QPoint(X0, Y0), QPoint(X1, Y1)));
}

// Whether the chains of figures can pass a pixel twice: anything but one straight open segment.
bool ChainsMayRepeat(const std::vector<TPathFigure>& Figs, bool Curved) {
    return Curved || Figs.size() != 1 || Figs[0].Points.size() != 2 || Figs[0].Closed;
}

QRect FiguresBounds(const std::vector<TPathFigure>& Figs, int Margin) {
    QRect B;
    for (const TPathFigure& F : Figs) B |= BoundsOf(F.Points, Margin);
    return B;
}

// R moved by O, its edges held within int.
QRect Moved(const QRect& R, QPoint O) {
    if (R.isEmpty()) return R;
    auto M = [](int V, int By) { return int(std::clamp<int64_t>(int64_t(V) + By, INT_MIN / 2, INT_MAX / 2)); };
    return QRect(QPoint(M(R.left(), O.x()), M(R.top(), O.y())), QPoint(M(R.right(), O.x()), M(R.bottom(), O.y())));
}

// Figures given relative to O (a box shape's in the box's own pixels) stroked with a wide pen.
struct TWideSite;
struct TWideFillSite;

void PaintWide(TDeviceContext* D, const std::vector<TPathFigure>& Figs, const TDevicePen& Pen, QPoint O = {}) {
    QRect B = FiguresBounds(Figs, Pen.Width + 2).intersected(Moved(ClipBounds(D), -O));
    TLent<TSpanMask, TWideSite> Lent;
    TSpanMask& M = *Lent;
    M.Init(B);
    StrokeFigures(M, Figs, Pen.Stroke);
    if (!O.isNull()) {
        M.B.translate(O);
        for (size_t Y = 0; Y < size_t(M.B.height()); ++Y)
            for (auto& Run : M.Rows[Y]) Run.first += O.x(), Run.second += O.x();
    }
    PaintSpanMask(D, M, SolidPaint(Pen.Color), D->S.Rop2);
}

void PaintFill(TDeviceContext* D, const TMask& M) {
    TGdiBrush* B = Gdi::Brush(D->S.Brush);
    if (!B || B->Style == BS_NULL) return;
    PaintMask(D, M, BrushPaint(D, B), D->S.Rop2);
}

// The inside of an upright rectangle filled by rows, without a mask: the pixels FillChain or the polygon
// fill gives it, less the outline's.
void PaintFillRect(TDeviceContext* D, const QRect& R) {
    TGdiBrush* B = Gdi::Brush(D->S.Brush);
    if (!B || B->Style == BS_NULL) return;
    PaintRect(D, R, BrushPaint(D, B), D->S.Rop2);
}

// The figures' points as the polygon fill takes them, in Out (kept per call site).
const std::vector<std::vector<QPointF>>& Polys(std::vector<std::vector<QPointF>>& Out, const std::vector<TPathFigure>& Figs) {
    Out.resize(Figs.size());
    for (size_t I = 0; I < Figs.size(); ++I) Out[I].assign(Figs[I].Points.begin(), Figs[I].Points.end());
    return Out;
}

// Sites of the buffers a drawing call borrows (TLent).
struct TPolysSite;
struct TFillSite;
struct TChainsSite;
struct TOutlineSite;

// Figures outlined with a wide pen; with Brush, the inside is filled first where the outline leaves it.
void PaintWideFigures(TDeviceContext* D, const std::vector<TPathFigure>& Figs, const TDevicePen& Pen, bool Brush,
                      bool Winding, QPoint O = {}) {
    if (Brush) {
        TLent<TMask, TFillSite> Lent;
        TMask& M = *Lent;
        M.Init(FiguresBounds(Figs, 1).intersected(Moved(ClipBounds(D), -O)));
        TLent<std::vector<std::vector<QPointF>>, TPolysSite> P;
        FillPolygons(M, Polys(*P, Figs), Winding);
        TLent<TSpanMask, TWideFillSite> LentS;
        TSpanMask& S = *LentS;
        S.Init(M.B);
        StrokeFigures(S, Figs, Pen.Stroke);
        for (int Y = S.B.top(); Y <= S.B.bottom(); ++Y)
            for (const auto& Run : S.Rows[size_t(Y - S.B.top())])
                for (int X = Run.first; X < Run.second; ++X) M.Clear(X, Y);
        M.B.translate(O);
        PaintFill(D, M);
    }
    PaintWide(D, Figs, Pen, O);
}

// Whether Figs is one closed upright rectangle with its corners on whole pixels (four corners, or five
// with the first again): its polygon fill is then the pixels [L, R) x [T, B) of its corners' box.
bool UprightRect(const std::vector<TPathFigure>& Figs, QRect& Corners) {
    if (Figs.size() != 1 || !Figs[0].Closed) return false;
    const std::vector<QPointF>& P = Figs[0].Points;
    if (P.size() != 4 && !(P.size() == 5 && P[4] == P[0])) return false;
    for (size_t I = 0; I < 4; ++I)
        if (P[I].x() != std::floor(P[I].x()) || P[I].y() != std::floor(P[I].y()) || std::fabs(P[I].x()) > 1 << 30 ||
            std::fabs(P[I].y()) > 1 << 30)
            return false;
    const bool Across = P[0].y() == P[1].y() && P[1].x() == P[2].x() && P[2].y() == P[3].y() && P[3].x() == P[0].x();
    const bool Down = P[0].x() == P[1].x() && P[1].y() == P[2].y() && P[2].x() == P[3].x() && P[3].y() == P[0].y();
    if (!Across && !Down) return false;
    Corners = QRect(QPoint(int(std::min(P[0].x(), P[2].x())), int(std::min(P[0].y(), P[2].y()))),
                    QPoint(int(std::max(P[0].x(), P[2].x())), int(std::max(P[0].y(), P[2].y()))));
    return true;
}

// Path bracket: figures go to the path instead of the surface.
void AddToPath(TDeviceContext* D, const std::vector<TPathFigure>& Figs) {
    for (const TPathFigure& F : Figs) D->Path.push_back(F);
    D->PathStartNew = true;
}

void PathLineTo(TDeviceContext* D, const std::vector<QPointF>& Pts) {
    if (D->PathStartNew || D->Path.empty() || D->Path.back().Closed) {
        TPathFigure F;
        F.Points.push_back(D->ToDeviceF(D->S.CurPos.X, D->S.CurPos.Y));
        D->Path.push_back(F);
        D->PathStartNew = false;
    }
    auto& P = D->Path.back().Points;
    P.insert(P.end(), Pts.begin(), Pts.end());
}

bool IsBoxKind(TFigureKind K);

// Where thin figures are walked: near the visible part (Limit), but a dashed pen's runs count every pixel
// of the walk, so figures whose walk takes up to 16384 pixels are walked whole: a part the clip cuts (a
// strip of a scrolled window, the window's edge) then has the runs of the whole figure.
QRect DashedWalkLimit(const std::vector<TPathFigure>& Figs, const TDevicePen& Pen, const QRect& Limit) {
    if (Pen.Dash.empty()) return Limit;
    constexpr double Within = 1 << 28, MaxWalk = 16384;
    double Walk = 0;
    for (const TPathFigure& F : Figs) {
        const size_t N = F.Points.size();
        for (size_t I = 0; I < N; ++I) {
            const QPointF& A = F.Points[I];
            if (!(std::fabs(A.x()) < Within && std::fabs(A.y()) < Within)) return Limit;
            if (I + 1 < N || (F.Closed && N > 1)) {
                const QPointF& B = F.Points[I + 1 < N ? I + 1 : 0];
                Walk += std::max(std::fabs(B.x() - A.x()), std::fabs(B.y() - A.y())) + 1;
            }
        }
        if (Walk > MaxWalk) return Limit;
    }
    return Limit.united(FiguresBounds(Figs, 4));
}

// The raster driver's figures: open or closed figures drawn with the pen, closed ones filled with the
// brush (Fill).
void RasterPlainFigures(TDeviceContext* D, const TFigureCall& Call) {
    const std::vector<TPathFigure>& Figs = Call.Figures;
    const TDevicePen& Pen = Call.Pen;
    const bool Curved = Call.Curved, Winding = Call.Winding;
    bool Brush = Call.Fill && HasBrush(D);
    // An upright rectangle on whole pixels is filled by rows: the polygon fill's pixels [L, R) x [T, B),
    // less the outline's when there is a thin one.
    QRect Corners;
    const bool Upright = Brush && !Curved && FastPaths() && D->Surface() && UprightRect(Figs, Corners);
    if (Pen.Null) {
        if (!Brush) return;
        if (Upright) {
            if (Corners.width() > 1 && Corners.height() > 1)
                PaintFillRect(D, QRect(Corners.topLeft(), Corners.bottomRight() - QPoint(1, 1)));
            return;
        }
        TLent<TMask, TFillSite> M;
        M->Init(FiguresBounds(Figs, 1).intersected(ClipBounds(D)));
        TLent<std::vector<std::vector<QPointF>>, TPolysSite> P;
        FillPolygons(*M, Polys(*P, Figs), Winding);
        PaintFill(D, *M);
        return;
    }
    if (Pen.Thin) {
        const TClipRects Clip = ClipOf(D);
        TLent<TChainSet, TChainsSite> Cs;
        Chains(*Cs, Figs, Curved, DashedWalkLimit(Figs, Pen, Clip.Bound().adjusted(-16, -16, 16, 16)));
        if (Upright) {
            if (Corners.width() > 2 && Corners.height() > 2)
                PaintFillRect(D, QRect(Corners.topLeft() + QPoint(1, 1), Corners.bottomRight() - QPoint(1, 1)));
        } else if (Brush) {
            TLent<TMask, TFillSite> M;
            M->Init(FiguresBounds(Figs, 1).intersected(Clip.Bound()));
            TLent<std::vector<std::vector<QPointF>>, TPolysSite> P;
            FillPolygons(*M, Polys(*P, Figs), Winding);
            for (const auto& C : *Cs)
                for (const QPoint& Q : C) M->Clear(Q.x(), Q.y());
            PaintFill(D, *M);
        }
        PaintThin(D, Clip, *Cs, Pen, ChainsMayRepeat(Figs, Curved));
        return;
    }
    PaintWideFigures(D, Figs, Pen, Brush, Winding);
}

// The cache lines of a box shape's pixels are asked for before its outline is sampled: a drawing's
// shapes lie all over an image larger than the caches, and a curve's pixels lie on as many rows, so
// its stores would otherwise wait for the lines one after another. Only the edges of an outline, the
// whole box of a filled shape; large boxes are left alone (their lines would not stay).
void PrefetchBox(TDeviceContext* D, const QRect& Box, const QRect& Clip, bool Inside) {
    const QImage* Img = D->Surface();
    if (!Img) return;
    const QRect R = Box.adjusted(-1, -1, 1, 1).intersected(Clip).intersected(Img->rect());
    if (R.isEmpty() || R.height() > 128 || R.width() > 128) return;
    const uchar* Bits = Img->constBits();
    const qsizetype Stride = Img->bytesPerLine();
    for (int Y = R.top(); Y <= R.bottom(); ++Y) {
        const uchar* Row = Bits + Stride * Y;
        if (Inside)
            for (int X = R.left(); X <= R.right(); X += 16) __builtin_prefetch(Row + 4 * X, 1);
        else
            __builtin_prefetch(Row + 4 * R.left(), 1);
        __builtin_prefetch(Row + 4 * R.right(), 1);
    }
}

// The raster driver's box shapes (GDI's pixel rules: a null pen fills one pixel less to the right and
// below, an inside-frame pen keeps inside the box).
// The outline is sampled, walked or stroked in the box's own pixels (its top-left one at 0, 0) and moved
// into place: the same shape then has the same pixels wherever it lies (a sample's last bits would
// otherwise follow its distance from the origin, and decide ties between pixels and where dashes end),
// and a thin pen's whole curved outline walked once is kept for the next time the same shape is drawn
// (FindOutline). Boxes beyond 2^28 pixels are drawn where they lie.
void RasterBoxFigure(TDeviceContext* D, const TFigureCall& Call) {
    const int DL = Call.Box.left(), DT = Call.Box.top(), DR = Call.Box.right() + 1, DB = Call.Box.bottom() + 1;
    const auto& Build = Call.Outline;
    const bool Curved = Call.Curved;
    const TDevicePen& Pen = Call.Pen;
    bool Brush = Call.Fill && HasBrush(D);
    QRect Clip = ClipBounds(D);
    // Curves reaching far out of the clip are sampled only where they can show: beyond the chains'
    // margin (16 pixels round the clip, and 4 more), and for a wide pen beyond its reach (a miter up to 10
    // widths from its corner).
    const int Reach = 24 + (Pen.Null || Pen.Thin ? 0 : Pen.Stroke.Join == Qt::MiterJoin ? 11 * Pen.Width : Pen.Width);
    // A shape whose box, grown by that reach, misses the clip sets no pixel: it is neither sampled nor
    // walked (a picture plays every circle of a drawing mostly off the screen), and its outline is not kept.
    if (Clip.isEmpty() || int64_t(DL) - Reach > Clip.right() || int64_t(DR) + Reach <= Clip.left() ||
        int64_t(DT) - Reach > Clip.bottom() || int64_t(DB) + Reach <= Clip.top())
        return;
    constexpr int Far = 1 << 28;
    auto Within = [](int V) { return V > -Far && V < Far; };
    const bool Local = Within(DL) && Within(DT) && Within(DR) && Within(DB);
    const QPoint O = Local ? QPoint(DL, DT) : QPoint();
    // The outline's points lie inside the box (rounding aside): a box well inside the chains' limit
    // spares the bounds of every figure's samples. An outline of up to 4096 pixels round its box is
    // sampled and walked or stroked whole even where it reaches out of the visible part: its pixels and
    // dashes are then the whole shape's wherever it is cut (a scrolled window paints a shape in strips),
    // and a thin curved one is kept. Larger ones are sampled only near the visible part.
    const QRect Box(QPoint(DL, DT), QPoint(DR - 1, DB - 1));
    const QRect Visible = Clip.adjusted(-16, -16, 16, 16);  // the chains' limit
    const bool Near = Visible.contains(Box.adjusted(-4, -4, 4, 4)) || (Local && 2 * (int64_t(DR) - DL + int64_t(DB) - DT) <= 4096);
    const QRect LocalLimit = Moved(Near ? Visible.united(Box.adjusted(-4, -4, 4, 4)) : Visible, -O);
    QRectF Sampled = QRectF(Clip).adjusted(-Reach, -Reach, Reach, Reach);
    if (Near) Sampled |= QRectF(QPointF(DL, DT), QPointF(DR, DB)).adjusted(-2, -2, 2, 2);
    const TSampleWindow Window(Sampled.translated(-O));
    TLent<std::vector<TPathFigure>, TOutlineSite> Figs;
    // The chains of the outline in the box ending at R, B (device pixels), in the box's own pixels; the
    // figures are built only when the chains are not kept (a whole outline needs none besides them).
    auto Walk = [&](TChainSet& Cs, int R, int B) {
        const bool Keep = Local && Near && Curved && Call.OutlineKeyed && FastPaths();
        TOutlineKey K;
        if (Keep) {
            K.Kind = int(Call.Kind);
            K.W = R - DL;
            K.H = B - DT;
            K.Args = Call.OutlineArgs;
            if (FindOutline(K, Cs)) return;
        }
        Build(*Figs, DL - O.x(), DT - O.y(), R - O.x(), B - O.y());
        const QPointF Middle((double(DL) + R) / 2 - O.x(), (double(DT) + B) / 2 - O.y());
        Chains(Cs, *Figs, Curved, LocalLimit, Near, &Middle);
        if (Keep) KeepOutline(K, Cs);
    };
    // A rectangle's fill is a rectangle of pixels (inside its outline, or one pixel smaller to the right
    // and below without one); the smallest ones are left to the general fill.
    const bool Upright = Call.Kind == TFigureKind::Rectangle && DR - DL >= 3 && DB - DT >= 3 && FastPaths() && D->Surface();
    if (Pen.Null) {
        if (!Brush) return;
        if (Upright) {
            PaintFillRect(D, QRect(QPoint(DL, DT), QPoint(DR - 2, DB - 2)));
            return;
        }
        // Without an outline the figure is one pixel smaller to the right and below.
        TLent<TChainSet, TChainsSite> Cs;
        Walk(*Cs, DR - 2, DB - 2);
        TLent<TMask, TFillSite> M;
        M->Init(Moved(QRect(QPoint(DL - 1, DT - 1), QPoint(DR, DB)).intersected(Clip), -O));
        bool Whole = Near || LocalLimit.contains(FiguresBounds(*Figs, 2));
        TLent<std::vector<std::vector<QPointF>>, TPolysSite> P;
        if (!Whole) FillPolygons(*M, Polys(*P, *Figs), true);
        for (const auto& C : *Cs) {
            if (Whole) FillChain(*M, C);
            for (const QPoint& Q : C) M->Set(Q.x(), Q.y());
        }
        M->B.translate(O);
        PaintFill(D, *M);
        return;
    }
    if (Pen.Thin) {
        PrefetchBox(D, QRect(QPoint(DL, DT), QPoint(DR - 1, DB - 1)), Clip, Brush);
        TLent<TChainSet, TChainsSite> Cs;
        Walk(*Cs, DR - 1, DB - 1);
        if (Brush && Upright) {
            PaintFillRect(D, QRect(QPoint(DL + 1, DT + 1), QPoint(DR - 2, DB - 2)));
        } else if (Brush) {
            TLent<TMask, TFillSite> M;
            M->Init(Moved(QRect(QPoint(DL - 1, DT - 1), QPoint(DR, DB)).intersected(Clip), -O));
            // A figure that reaches far outside is filled from its own outline, not from its pixels.
            bool Whole = Near || LocalLimit.contains(FiguresBounds(*Figs, 2));
            TLent<std::vector<std::vector<QPointF>>, TPolysSite> P;
            if (!Whole) FillPolygons(*M, Polys(*P, *Figs), true);
            if (Whole)
                for (const auto& C : *Cs) FillChain(*M, C);
            // The outline's pixels are the pen's: taken out of the fill once every chain has filled.
            for (const auto& C : *Cs)
                for (const QPoint& Q : C) M->Clear(Q.x(), Q.y());
            M->B.translate(O);
            PaintFill(D, *M);
        }
        Cs->Move(O);
        PaintThin(D, ClipOf(D), *Cs, Pen, true);
        return;
    }
    double W = Pen.Width, H = (W - 1) / 2.0;
    double L2 = DL - O.x(), T2 = DT - O.y(), R2 = DR - 1 - O.x(), B2 = DB - 1 - O.y();
    if (Pen.InsideFrame) {
        L2 += H; T2 += H; R2 -= H; B2 -= H;
        if (R2 < L2) L2 = R2 = (DL + DR - 1) / 2.0 - O.x();
        if (B2 < T2) T2 = B2 = (DT + DB - 1) / 2.0 - O.y();
    }
    // An ellipse or an arc has no corner: between its samples, a quarter pixel apart, a round join and a
    // bevel join differ by far less than a pixel, and a round join costs a curve of the pen's size each.
    TDevicePen Stroked = Pen;
    if ((Call.Kind == TFigureKind::Ellipse || Call.Kind == TFigureKind::Arc) && Stroked.Stroke.Join == Qt::RoundJoin)
        Stroked.Stroke.Join = Qt::BevelJoin;
    Build(*Figs, L2, T2, R2, B2);
    // More samples than a quarter pixel apart along the window's perimeter (the most an outline sampled
    // there has) come of a curve far flatter than its largest radius: those the stroke cannot tell apart
    // (a thousandth of a pixel, at the pen's edge too) are left out, so the stroke's outline, whose
    // inner joins each run to the sample and back across the pen, follows the window.
    const QRectF Win = QRectF(Clip).adjusted(-Reach, -Reach, Reach, Reach);
    const double Dense = 8 * (Win.width() + Win.height());
    for (TPathFigure& F : *Figs)
        if (!Near && double(F.Points.size()) > Dense) ThinSamples(F.Points, 1.0 / 1024, std::sqrt(8.0 / 1024 / std::max(1.0, W / 2)));
    PaintWideFigures(D, *Figs, Stroked, Brush, true, O);
}

}  // namespace

void Raster::DrawFigureCall(TDeviceContext* D, const TFigureCall& C) {
    if (IsBoxKind(C.Kind)) RasterBoxFigure(D, C);
    else RasterPlainFigures(D, C);
}

namespace {

bool IsBoxKind(TFigureKind K) {
    switch (K) {
    case TFigureKind::Rectangle:
    case TFigureKind::RoundRect:
    case TFigureKind::Ellipse:
    case TFigureKind::Arc:
    case TFigureKind::Chord:
    case TFigureKind::Pie: return true;
    default: return false;
    }
}

// Hands figures (device units) to the driver: open or closed figures drawn with the pen, closed ones
// filled with the brush (Fill).
void DrawFigures(TDeviceContext* D, TFigureKind Kind, std::vector<TPathFigure> Figs, bool Curved, bool Fill,
                 bool Winding) {
    TFigureCall C;
    C.Kind = Kind;
    C.Pen = RealizePen(D);
    C.Fill = Fill;
    C.Winding = Winding;
    C.Curved = Curved;
    C.Figures = std::move(Figs);
    C.Bounds = FiguresBounds(C.Figures, C.Pen.Width + 2);
    D->Driver->Figures(D, C);
}

// A closed shape given by its bounding box (logical units); Proto holds the kind, the outline builder
// and what a recorder needs of the shape.
using TBuild = std::function<void(std::vector<TPathFigure>& Out, double L, double T, double R, double B)>;
// The shape in logical units, for a world transform that turns it (no longer a box on the device).
using TLogicalShape = std::function<QPainterPath()>;

// Logical -> device as one transform.
QTransform DeviceTransform(TDeviceContext* D) {
    const XFORM& W = D->S.World;
    const double SX = D->ScaleX(), SY = D->ScaleY();
    QTransform Page(SX, 0, 0, SY, D->S.ViewportOrg.X - D->S.WindowOrg.X * SX, D->S.ViewportOrg.Y - D->S.WindowOrg.Y * SY);
    return QTransform(W.eM11, W.eM12, W.eM21, W.eM22, W.eDx, W.eDy) * Page;
}

// A shape turned by the world transform: its outline through the whole transform, as a path figure
// filled (Closed) or open.
bool TurnedShape(TDeviceContext* D, const QPainterPath& Logical, bool Closed, bool Curved) {
    std::vector<TPathFigure> Figs;
    for (const QPolygonF& Poly : Logical.toSubpathPolygons(DeviceTransform(D))) {
        TPathFigure F;
        F.Points.assign(Poly.begin(), Poly.end());
        if (Closed && F.Points.size() > 1 && F.Points.front() == F.Points.back()) F.Points.pop_back();
        F.Closed = Closed;
        if (F.Points.size() > 1) Figs.push_back(std::move(F));
    }
    if (D->PathOpen) {
        AddToPath(D, Figs);
        return true;
    }
    if (!Figs.empty())
        DrawFigures(D, Closed ? (Curved ? TFigureKind::Path : TFigureKind::Polygon) : TFigureKind::Path, std::move(Figs),
                    Curved, Closed, false);
    return true;
}

QRectF LogicalBox(int L, int T, int R, int B) { return QRectF(QPointF(L, T), QPointF(R, B)).normalized(); }

bool BoxShape(HDC Dc, int L, int T, int R, int B, TFigureCall& Proto, const TLogicalShape& Turned = nullptr) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return false;
    if (Turned && D->WorldTurns()) return TurnedShape(D, Turned(), Proto.Kind != TFigureKind::Arc, Proto.Curved);
    QPoint A = D->ToDevice(L, T), Z = D->ToDevice(R, B);
    int DL = std::min(A.x(), Z.x()), DR = std::max(A.x(), Z.x());
    int DT = std::min(A.y(), Z.y()), DB = std::max(A.y(), Z.y());
    if (D->PathOpen) {
        std::vector<TPathFigure> Figs;
        Proto.Outline(Figs, DL, DT, DR - 1, DB - 1);
        AddToPath(D, Figs);
        return true;
    }
    if (DR == DL || DB == DT) return true;
    Proto.Pen = RealizePen(D);
    Proto.Box = QRect(QPoint(DL, DT), QPoint(DR - 1, DB - 1));
    Proto.ArcDirection = D->DeviceArcDirection();
    int M = Proto.Pen.Null ? 1 : Proto.Pen.Width + 2;
    Proto.Bounds = Proto.Box.adjusted(-M, -M, M, M);
    D->Driver->Figures(D, Proto);
    return true;
}

TFigureCall BoxProto(TFigureKind Kind, TBuild Build, bool Curved, bool Filled) {
    TFigureCall C;
    C.Kind = Kind;
    C.Outline = std::move(Build);
    C.Curved = Curved;
    C.Fill = Filled;
    C.Winding = true;
    return C;
}

// The one figure of a box shape's outline: Out's first, emptied (the memory of its points kept).
TPathFigure& OneFigure(std::vector<TPathFigure>& Out, bool Closed) {
    Out.resize(1);
    Out[0].Points.clear();
    Out[0].Closed = Closed;
    return Out[0];
}

void RectFigure(std::vector<TPathFigure>& Out, double L, double T, double R, double B) {
    OneFigure(Out, true).Points = {{L, T}, {R, T}, {R, B}, {L, B}};
}

void EllipseFigure(std::vector<TPathFigure>& Out, double L, double T, double R, double B) {
    TPathFigure& F = OneFigure(Out, true);
    EllipseSamples(F.Points, QPointF((L + R) / 2, (T + B) / 2), (R - L) / 2, (B - T) / 2, 0, 2 * Pi);
    F.Points.pop_back();
}

// Parameter angle of the radial through (X, Y), in the counter-clockwise sense on the screen.
double RadialAngle(QPointF C, double RX, double RY, QPointF P) {
    double DX = P.x() - C.x(), DY = C.y() - P.y();
    if (RX <= 0 || RY <= 0) return std::atan2(DY, DX);
    return std::atan2(DY / RY, DX / RX);
}

// The arc from the start radial to the end radial in the DC's arc direction; equal radials make a
// full ellipse.
void ArcSamples(std::vector<QPointF>& Out, int Direction, double L, double T, double R, double B, QPointF S, QPointF E,
                QPointF* First = nullptr, QPointF* Last = nullptr) {
    QPointF C((L + R) / 2, (T + B) / 2);
    double RX = (R - L) / 2, RY = (B - T) / 2;
    double T0 = RadialAngle(C, RX, RY, S), T1 = RadialAngle(C, RX, RY, E);
    if (Direction == AD_CLOCKWISE) {
        while (T1 >= T0) T1 -= 2 * Pi;
    } else {
        while (T1 <= T0) T1 += 2 * Pi;
    }
    EllipseSamples(Out, C, RX, RY, T0, T1);
    if (First) *First = QPointF(C.x() + RX * std::cos(T0), C.y() - RY * std::sin(T0));
    if (Last) *Last = QPointF(C.x() + RX * std::cos(T1), C.y() - RY * std::sin(T1));
}

enum TArcKind { akArc, akPie, akChord };

bool ArcShape(HDC Dc, int L, int T, int R, int B, int XS, int YS, int XE, int YE, TArcKind Kind) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return false;
    QPoint A = D->ToDevice(L, T), Z = D->ToDevice(R, B);
    // The radials are taken in the box as drawn, so they go through the same device mapping.
    QPointF S = D->ToDeviceF(XS, YS), E = D->ToDeviceF(XE, YE);
    double DL = std::min(A.x(), Z.x()), DR = std::max(A.x(), Z.x());
    double DT = std::min(A.y(), Z.y()), DB = std::max(A.y(), Z.y());
    double CX = (DL + DR - 1) / 2, CY = (DT + DB - 1) / 2;
    // Radials measured from the centre of the drawn box, whatever the pen does to the box.
    // The builders take the call's values through one pointer: the call is over before this returns,
    // and a function object of one pointer allocates nothing.
    struct {
        QPointF SR, ER;
        int Dir;
        TArcKind Kind;
    } Radials{QPointF(S.x() - CX, S.y() - CY), QPointF(E.x() - CX, E.y() - CY), D->DeviceArcDirection(), Kind};
    // A whole ellipse drawn as an arc (one point for both radials) with a thin solid pen: where it starts
    // shows only in the phase of its samples, so it starts at angle 0, counter-clockwise, wherever its radial
    // points (a drawing's ellipses point at the world's origin), and equal ellipses share one kept outline
    // wherever they lie. A dashed pen's runs start at the radial, so its arc keeps it.
    if (Kind == akArc && S == E && !D->PathOpen && !D->WorldTurns()) {
        const TDevicePen Pen = RealizePen(D);
        if (!Pen.Null && Pen.Thin && Pen.Dash.empty()) {
            Radials.SR = Radials.ER = QPointF(1, 0);
            Radials.Dir = AD_COUNTERCLOCKWISE;
        }
    }
    TBuild Build = [Args = &Radials](std::vector<TPathFigure>& Out, double L2, double T2, double R2, double B2) {
        QPointF C((L2 + R2) / 2, (T2 + B2) / 2);
        TPathFigure& F = OneFigure(Out, Args->Kind != akArc);
        ArcSamples(F.Points, Args->Dir, L2, T2, R2, B2, C + Args->SR, C + Args->ER);
        if (Args->Kind == akPie) F.Points.push_back(C);
    };
    TFigureCall C = BoxProto(Kind == akArc ? TFigureKind::Arc : Kind == akPie ? TFigureKind::Pie : TFigureKind::Chord,
                             Build, true, Kind != akArc);
    C.Start = S;
    C.End = E;
    C.OutlineKeyed = true;
    C.OutlineArgs = {Radials.SR.x(), Radials.SR.y(), Radials.ER.x(), Radials.ER.y(), double(Radials.Dir)};
    // Turned by the world: the arc taken in logical units, in the DC's direction as the page shows it.
    const struct {
        int L, T, R, B, XS, YS, XE, YE;
        TArcKind Kind;
        TDeviceContext* D;
    } Given{L, T, R, B, XS, YS, XE, YE, Kind, D};
    TLogicalShape Turned = [G = &Given] {
        const int XS = G->XS, YS = G->YS, XE = G->XE, YE = G->YE;
        const TArcKind Kind = G->Kind;
        TDeviceContext* D = G->D;
        QRectF Box = LogicalBox(G->L, G->T, G->R, G->B);
        QPointF Ctr = Box.center();
        const double RX = Box.width() / 2, RY = Box.height() / 2;
        double A0 = RadialAngle(Ctr, RX, RY, QPointF(XS, YS)) * 180 / Pi;
        double A1 = RadialAngle(Ctr, RX, RY, QPointF(XE, YE)) * 180 / Pi;
        int LDir = D->S.ArcDirection;
        if (D->ScaleX() * D->ScaleY() < 0) LDir = LDir == AD_CLOCKWISE ? AD_COUNTERCLOCKWISE : AD_CLOCKWISE;
        if (LDir == AD_CLOCKWISE) {
            while (A1 >= A0) A1 -= 360;
        } else {
            while (A1 <= A0) A1 += 360;
        }
        QPainterPath P;
        if (Kind == akPie) {
            P.moveTo(Ctr);
            P.arcTo(Box, A0, A1 - A0);
        } else {
            P.arcMoveTo(Box, A0);
            P.arcTo(Box, A0, A1 - A0);
        }
        if (Kind != akArc) P.closeSubpath();
        return P;
    };
    return BoxShape(Dc, L, T, R, B, C, Turned);
}

bool PolyShape(HDC Dc, TFigureKind Kind, const std::vector<TPathFigure>& LogicalFigs, bool Curved, bool Fill) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return false;
    std::vector<TPathFigure> Figs = LogicalFigs;
    for (auto& F : Figs)
        for (auto& P : F.Points) {
            QPoint Q = D->ToDevice(int(P.x()), int(P.y()));
            P = QPointF(Q);
        }
    if (D->PathOpen) {
        AddToPath(D, Figs);
        return true;
    }
    DrawFigures(D, Kind, std::move(Figs), Curved, Fill, D->S.PolyFillMode == WINDING);
    return true;
}

struct TCallSite;

}  // namespace

static void TrimKept(TFigureCall& C) { Raster::TrimKept(C.Figures); }

namespace {

// Hands one figure (device units, filled in by Make) to the driver through a figure call kept per
// thread: a paint draws thousands of lines and polygons, and the figure keeps its memory.
template <class TMake>
void DrawOneFigure(TDeviceContext* D, TFigureKind Kind, bool Closed, bool Fill, TMake&& Make) {
    TLent<TFigureCall, TCallSite> Lent;
    TFigureCall& C = *Lent;
    Make(OneFigure(C.Figures, Closed).Points);
    C.Kind = Kind;
    C.Pen = RealizePen(D);
    C.Fill = Fill;
    C.Winding = D->S.PolyFillMode == WINDING;
    C.Curved = false;
    C.Bounds = FiguresBounds(C.Figures, C.Pen.Width + 2);
    D->Driver->Figures(D, C);
}

// One figure of logical points (First, when given, before the Count of Points) drawn, or added to the
// open path.
void PointsShape(TDeviceContext* D, TFigureKind Kind, const TPoint* First, const TPoint* Points, int Count, bool Closed,
                 bool Fill) {
    auto Make = [&](std::vector<QPointF>& P) {
        Room(P, size_t(Count) + 1);
        if (First) P.emplace_back(D->ToDevice(First->X, First->Y));
        for (int I = 0; I < Count; ++I) P.emplace_back(D->ToDevice(Points[I].X, Points[I].Y));
    };
    if (D->PathOpen) {
        std::vector<TPathFigure> Figs(1);
        Figs[0].Closed = Closed;
        Make(Figs[0].Points);
        AddToPath(D, Figs);
        return;
    }
    DrawOneFigure(D, Kind, Closed, Fill, Make);
}

std::vector<QPointF> BezierPoints(TDeviceContext* D, QPointF Start, const TPoint* Pts, int Count) {
    QPainterPath P;
    P.moveTo(Start);
    for (int I = 0; I + 2 < Count; I += 3) {
        QPointF C1 = D->ToDeviceF(Pts[I].X, Pts[I].Y), C2 = D->ToDeviceF(Pts[I + 1].X, Pts[I + 1].Y);
        QPointF E = D->ToDeviceF(Pts[I + 2].X, Pts[I + 2].Y);
        P.cubicTo(C1, C2, E);
    }
    std::vector<QPointF> Out;
    for (const QPolygonF& Poly : P.toSubpathPolygons())
        for (const QPointF& Q : Poly) Out.push_back(Q);
    return Out;
}

}  // namespace

// ---- Lines ----

BOOL MoveToEx(HDC Dc, int X, int Y, TPoint* Old) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return FALSE;
    if (Old) *Old = D->S.CurPos;
    D->S.CurPos = TPoint(X, Y);
    D->PathStartNew = true;
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC Dc, TPoint* P) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || !P) return FALSE;
    *P = D->S.CurPos;
    return TRUE;
}

BOOL LineTo(HDC Dc, int X, int Y) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return FALSE;
    if (D->PathOpen) {
        PathLineTo(D, {QPointF(D->ToDevice(X, Y))});
    } else {
        const QPointF A(D->ToDevice(D->S.CurPos.X, D->S.CurPos.Y)), B(D->ToDevice(X, Y));
        DrawOneFigure(D, TFigureKind::Polyline, false, false, [&](std::vector<QPointF>& P) {
            P.push_back(A);
            P.push_back(B);
        });
    }
    D->S.CurPos = TPoint(X, Y);
    return TRUE;
}

BOOL Polyline(HDC Dc, const TPoint* Points, int Count) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || !Points || Count < 2) return FALSE;
    PointsShape(D, TFigureKind::Polyline, nullptr, Points, Count, false, false);
    return TRUE;
}

BOOL PolylineTo(HDC Dc, const TPoint* Points, int Count) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || !Points || Count < 1) return FALSE;
    if (D->PathOpen) {
        std::vector<QPointF> P;
        for (int I = 0; I < Count; ++I) P.push_back(QPointF(D->ToDevice(Points[I].X, Points[I].Y)));
        PathLineTo(D, P);
    } else {
        PointsShape(D, TFigureKind::Polyline, &D->S.CurPos, Points, Count, false, false);
    }
    D->S.CurPos = Points[Count - 1];
    return TRUE;
}

BOOL PolyPolyline(HDC Dc, const TPoint* Points, const DWORD* Counts, int PolyCount) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || !Points || !Counts || PolyCount < 1) return FALSE;
    std::vector<TPathFigure> Figs;
    const TPoint* P = Points;
    for (int I = 0; I < PolyCount; ++I) {
        if (Counts[I] < 2) return FALSE;
        TPathFigure F;
        for (DWORD J = 0; J < Counts[I]; ++J) F.Points.emplace_back(P[J].X, P[J].Y);
        P += Counts[I];
        Figs.push_back(F);
    }
    return PolyShape(Dc, TFigureKind::PolyPolyline, Figs, false, false);
}

BOOL PolyBezier(HDC Dc, const TPoint* Points, int Count) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || !Points || Count < 1 || (Count - 1) % 3 != 0) return FALSE;
    TPathFigure F;
    F.Points = BezierPoints(D, D->ToDeviceF(Points[0].X, Points[0].Y), Points + 1, Count - 1);
    if (D->PathOpen) {
        AddToPath(D, {F});
        return TRUE;
    }
    DrawFigures(D, TFigureKind::PolyBezier, {F}, true, false, false);
    return TRUE;
}

BOOL PolyBezierTo(HDC Dc, const TPoint* Points, int Count) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || !Points || Count < 3 || Count % 3 != 0) return FALSE;
    auto P = BezierPoints(D, D->ToDeviceF(D->S.CurPos.X, D->S.CurPos.Y), Points, Count);
    if (D->PathOpen) {
        if (!P.empty()) P.erase(P.begin());
        PathLineTo(D, P);
    } else {
        TPathFigure F;
        F.Points = P;
        DrawFigures(D, TFigureKind::PolyBezier, {F}, true, false, false);
    }
    D->S.CurPos = Points[Count - 1];
    return TRUE;
}

BOOL Arc(HDC Dc, int L, int T, int R, int B, int XS, int YS, int XE, int YE) {
    return ArcShape(Dc, L, T, R, B, XS, YS, XE, YE, akArc);
}

BOOL ArcTo(HDC Dc, int L, int T, int R, int B, int XS, int YS, int XE, int YE) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return FALSE;
    QPoint A = D->ToDevice(L, T), Z = D->ToDevice(R, B);
    double DL = std::min(A.x(), Z.x()), DR = std::max(A.x(), Z.x()) - 1;
    double DT = std::min(A.y(), Z.y()), DB = std::max(A.y(), Z.y()) - 1;
    std::vector<QPointF> P;
    QPointF First, Last;
    ArcSamples(P, D->DeviceArcDirection(), DL, DT, DR, DB, D->ToDeviceF(XS, YS), D->ToDeviceF(XE, YE), &First, &Last);
    if (D->PathOpen) {
        PathLineTo(D, P);
    } else {
        TPathFigure Line;
        Line.Points = {D->ToDeviceF(D->S.CurPos.X, D->S.CurPos.Y), First};
        DrawFigures(D, TFigureKind::Polyline, {Line}, false, false, false);
        TPathFigure F;
        F.Points = P;
        DrawFigures(D, TFigureKind::Path, {F}, true, false, false);
    }
    QPointF LL = D->ToLogicalF(Last.x(), Last.y());
    D->S.CurPos = TPoint(Gdi::Round(LL.x()), Gdi::Round(LL.y()));
    return TRUE;
}

BOOL AngleArc(HDC Dc, int X, int Y, DWORD Radius, float StartAngle, float SweepAngle) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || Radius > 0x7FFFFFFF) return FALSE;
    // Angles that are no number (from damaged drawing records) give no arc and leave the position alone.
    if (!std::isfinite(StartAngle) || !std::isfinite(SweepAngle)) return FALSE;
    double R = Radius;
    double T0 = StartAngle * Pi / 180, T1 = (StartAngle + SweepAngle) * Pi / 180;
    std::vector<QPointF> Logical;
    EllipseSamples(Logical, QPointF(X, Y), R, R, T0, T1);
    std::vector<QPointF> P;
    for (const QPointF& Q : Logical) P.push_back(D->ToDeviceF(Q.x(), Q.y()));
    if (D->PathOpen) {
        PathLineTo(D, P);
    } else {
        TPathFigure Line;
        Line.Points = {D->ToDeviceF(D->S.CurPos.X, D->S.CurPos.Y), P.front()};
        DrawFigures(D, TFigureKind::Polyline, {Line}, false, false, false);
        TPathFigure F;
        F.Points = P;
        DrawFigures(D, TFigureKind::Path, {F}, true, false, false);
    }
    D->S.CurPos = TPoint(Gdi::Round(Logical.back().x()), Gdi::Round(Logical.back().y()));
    return TRUE;
}

// ---- Filled shapes ----

BOOL Rectangle(HDC Dc, int L, int T, int R, int B) {
    TFigureCall C = BoxProto(TFigureKind::Rectangle, RectFigure, false, true);
    return BoxShape(Dc, L, T, R, B, C, [=] {
        QPainterPath P;
        P.addRect(LogicalBox(L, T, R, B));
        return P;
    }) ? TRUE : FALSE;
}

BOOL Ellipse(HDC Dc, int L, int T, int R, int B) {
    TFigureCall C = BoxProto(TFigureKind::Ellipse, EllipseFigure, true, true);
    C.OutlineKeyed = true;
    return BoxShape(Dc, L, T, R, B, C, [=] {
        QPainterPath P;
        P.addEllipse(LogicalBox(L, T, R, B));
        return P;
    }) ? TRUE : FALSE;
}

BOOL RoundRect(HDC Dc, int L, int T, int R, int B, int W, int H) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return FALSE;
    double EW = D->DeviceLengthX(W), EH = D->DeviceLengthY(H);
    TBuild Build = [EW, EH](std::vector<TPathFigure>& Out, double L2, double T2, double R2, double B2) {
        double RX = std::max(0.0, (std::min(EW, R2 - L2 + 1) - 1) / 2);
        double RY = std::max(0.0, (std::min(EH, B2 - T2 + 1) - 1) / 2);
        TPathFigure& F = OneFigure(Out, true);
        EllipseSamples(F.Points, QPointF(R2 - RX, T2 + RY), RX, RY, 0, Pi / 2);
        EllipseSamples(F.Points, QPointF(L2 + RX, T2 + RY), RX, RY, Pi / 2, Pi);
        EllipseSamples(F.Points, QPointF(L2 + RX, B2 - RY), RX, RY, Pi, 3 * Pi / 2);
        EllipseSamples(F.Points, QPointF(R2 - RX, B2 - RY), RX, RY, 3 * Pi / 2, 2 * Pi);
    };
    TFigureCall C = BoxProto(TFigureKind::RoundRect, Build, true, true);
    C.Corner = QSize(int(EW), int(EH));
    C.OutlineKeyed = true;
    C.OutlineArgs = {EW, EH, 0, 0, 0};
    // One pointer to the call's values: a function object of one pointer allocates nothing.
    const struct {
        int L, T, R, B, W, H;
    } Given{L, T, R, B, W, H};
    return BoxShape(Dc, L, T, R, B, C, [G = &Given] {
        QPainterPath P;
        P.addRoundedRect(LogicalBox(G->L, G->T, G->R, G->B), std::abs(G->W) / 2.0, std::abs(G->H) / 2.0);
        return P;
    }) ? TRUE : FALSE;
}

BOOL Pie(HDC Dc, int L, int T, int R, int B, int XS, int YS, int XE, int YE) {
    return ArcShape(Dc, L, T, R, B, XS, YS, XE, YE, akPie);
}

BOOL Chord(HDC Dc, int L, int T, int R, int B, int XS, int YS, int XE, int YE) {
    return ArcShape(Dc, L, T, R, B, XS, YS, XE, YE, akChord);
}

BOOL Polygon(HDC Dc, const TPoint* Points, int Count) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || !Points || Count < 2) return FALSE;
    PointsShape(D, TFigureKind::Polygon, nullptr, Points, Count, true, true);
    return TRUE;
}

BOOL PolyPolygon(HDC Dc, const TPoint* Points, const int* Counts, int PolyCount) {
    if (!Gdi::DC(Dc) || !Points || !Counts || PolyCount < 1) return FALSE;
    std::vector<TPathFigure> Figs;
    const TPoint* P = Points;
    for (int I = 0; I < PolyCount; ++I) {
        if (Counts[I] < 2) return FALSE;
        TPathFigure F;
        for (int J = 0; J < Counts[I]; ++J) F.Points.emplace_back(P[J].X, P[J].Y);
        F.Closed = true;
        P += Counts[I];
        Figs.push_back(F);
    }
    return PolyShape(Dc, TFigureKind::PolyPolygon, Figs, false, true);
}

// ---- Rectangles with a brush ----

static TGdiBrush* BrushArg(HBRUSH Brush) {
    // A system colour index + 1 stands for that colour's brush.
    uintptr_t V = reinterpret_cast<uintptr_t>(Brush);
    if (V >= 1 && V <= uintptr_t(SysColorCount)) return GetSysColorBrush(int(V) - 1);
    return Gdi::Brush(Brush);
}

static QRect DeviceRect(TDeviceContext* D, const TRect* R) {
    QPoint A = D->ToDevice(R->Left, R->Top), Z = D->ToDevice(R->Right, R->Bottom);
    return QRect(QPoint(std::min(A.x(), Z.x()), std::min(A.y(), Z.y())),
                 QPoint(std::max(A.x(), Z.x()) - 1, std::max(A.y(), Z.y()) - 1));
}

// The area of a logical rectangle: a parallelogram under a turning world transform.
static QRegion DeviceArea(TDeviceContext* D, const TRect* R) {
    if (!D->WorldTurns()) return QRegion(DeviceRect(D, R));
    QPolygon P;
    for (TPoint C : {TPoint(R->Left, R->Top), TPoint(R->Right, R->Top), TPoint(R->Right, R->Bottom), TPoint(R->Left, R->Bottom)})
        P << D->ToDevice(C.X, C.Y);
    return QRegion(P);
}

static void RegionCall(TDeviceContext* D, TRegionKind Kind, QRegion R, const TPaint& Paint, int Rop) {
    TRegionCall C;
    C.Kind = Kind;
    C.Bounds = R.boundingRect();
    C.Region = std::move(R);
    C.Paint = Paint;
    C.Rop2 = Rop;
    D->Driver->Region(D, C);
}

int FillRect(HDC Dc, const TRect* R, HBRUSH Brush) {
    TDeviceContext* D = Gdi::DC(Dc);
    TGdiBrush* B = BrushArg(Brush);
    if (!D || !R || !B) return 0;
    if (R->Right <= R->Left || R->Bottom <= R->Top) return 1;
    RegionCall(D, TRegionKind::FillRect, DeviceArea(D, R), BrushPaint(D, B), R2_COPYPEN);
    return 1;
}

int FrameRect(HDC Dc, const TRect* R, HBRUSH Brush) {
    TDeviceContext* D = Gdi::DC(Dc);
    TGdiBrush* B = BrushArg(Brush);
    if (!D || !R || !B) return 0;
    if (R->Right <= R->Left || R->Bottom <= R->Top) return 1;
    QRect DR = DeviceRect(D, R);
    QRegion Frame(DR);
    Frame -= QRegion(DR.adjusted(1, 1, -1, -1));
    RegionCall(D, TRegionKind::FrameRect, Frame, BrushPaint(D, B), R2_COPYPEN);
    return 1;
}

BOOL InvertRect(HDC Dc, const TRect* R) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || !R) return FALSE;
    if (R->Right <= R->Left || R->Bottom <= R->Top) return TRUE;
    RegionCall(D, TRegionKind::InvertRect, DeviceArea(D, R), SolidPaint(0), R2_NOT);
    return TRUE;
}

BOOL DrawFocusRect(HDC Dc, const TRect* R) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || !R) return FALSE;
    if (R->Right <= R->Left || R->Bottom <= R->Top) return TRUE;
    QRect DR = DeviceRect(D, R);
    // Every other pixel of the frame inverted; a second call restores the frame.
    TPixelCall C;
    auto Dot = [&C](int X, int Y) {
        if (((X + Y) & 1) == 0) C.Points.emplace_back(X, Y);
    };
    for (int X = DR.left(); X <= DR.right(); ++X) {
        Dot(X, DR.top());
        if (DR.bottom() != DR.top()) Dot(X, DR.bottom());
    }
    for (int Y = DR.top() + 1; Y < DR.bottom(); ++Y) {
        Dot(DR.left(), Y);
        if (DR.right() != DR.left()) Dot(DR.right(), Y);
    }
    C.Paint = SolidPaint(0xFFFFFF);
    C.Rop2 = R2_XORPEN;
    C.Bounds = DR;
    D->Driver->Pixel(D, C);
    return TRUE;
}

// ---- Pixels ----

COLORREF GetNearestColor(HDC Dc, COLORREF Color) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return CLR_INVALID;
    Color &= 0xFFFFFF;
    return D->MonoSurface() ? Gdi::ToMono(Color) : Color;
}

COLORREF SetPixel(HDC Dc, int X, int Y, COLORREF Color) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return CLR_INVALID;
    QPoint P = D->ToDevice(X, Y);
    if (!D->ClipRegion().contains(P)) return CLR_INVALID;
    TPixelCall C;
    C.Points.push_back(P);
    C.Paint = SolidPaint(Color);
    C.Bounds = QRect(P, QSize(1, 1));
    D->Driver->Pixel(D, C);
    return GetNearestColor(Dc, Color);
}

BOOL SetPixelV(HDC Dc, int X, int Y, COLORREF Color) { return SetPixel(Dc, X, Y, Color) != CLR_INVALID; }

COLORREF GetPixel(HDC Dc, int X, int Y) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return CLR_INVALID;
    QPoint P = D->ToDevice(X, Y);
    QImage* Img = D->Driver->Pixels(D);
    if (!Img || !QRect(QPoint(0, 0), Img->size()).contains(P) || !D->ClipRegion().contains(P)) return CLR_INVALID;
    return QRgbToColorRef(Img->pixel(P));
}

BOOL ExtFloodFill(HDC Dc, int X, int Y, COLORREF Color, UINT Type) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return FALSE;
    return D->Driver->FloodFill(D, D->ToDevice(X, Y), Color, Type) ? TRUE : FALSE;
}

bool Raster::FloodFillCall(TDeviceContext* D, QPoint P, COLORREF Color, UINT Type) {
    QImage* Img = D->Surface();
    if (!Img) return false;
    QRegion Clip = D->ClipRegion();
    if (!Clip.contains(P)) return false;
    QRect B = Clip.boundingRect();
    uint32_t Ref = (D->MonoSurface() ? Gdi::ToMono(Color) : Color) & 0xFFFFFF;
    auto Px = [Img](int X, int Y) { return QRgbToColorRef(reinterpret_cast<const QRgb*>(Img->constScanLine(Y))[X]); };
    auto Fillable = [&](int X, int Y) {
        COLORREF C = Px(X, Y);
        return Type == FLOODFILLSURFACE ? C == Ref : C != Ref;
    };
    if (!Fillable(P.x(), P.y())) return false;
    TMask M(B);
    std::vector<QPoint> Stack{P};
    while (!Stack.empty()) {
        QPoint Q = Stack.back();
        Stack.pop_back();
        int Y0 = Q.y(), X0 = Q.x();
        if (M.Test(X0, Y0) || !Clip.contains(Q) || !Fillable(X0, Y0)) continue;
        int XL = X0, XR = X0;
        while (XL - 1 >= B.left() && !M.Test(XL - 1, Y0) && Clip.contains(QPoint(XL - 1, Y0)) && Fillable(XL - 1, Y0)) --XL;
        while (XR + 1 <= B.right() && !M.Test(XR + 1, Y0) && Clip.contains(QPoint(XR + 1, Y0)) && Fillable(XR + 1, Y0)) ++XR;
        M.Span(Y0, XL, XR + 1);
        for (int XX = XL; XX <= XR; ++XX) {
            if (Y0 > B.top()) Stack.emplace_back(XX, Y0 - 1);
            if (Y0 < B.bottom()) Stack.emplace_back(XX, Y0 + 1);
        }
    }
    TGdiBrush* Br = Gdi::Brush(D->S.Brush);
    if (Br && Br->Style != BS_NULL) PaintMask(D, M, BrushPaint(D, Br), R2_COPYPEN);
    return true;
}

BOOL FloodFill(HDC Dc, int X, int Y, COLORREF Color) { return ExtFloodFill(Dc, X, Y, Color, FLOODFILLBORDER); }

// ---- Paths ----

BOOL BeginPath(HDC Dc) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return FALSE;
    D->Path.clear();
    D->PathOpen = true;
    D->PathReady = false;
    D->PathStartNew = true;
    return TRUE;
}

BOOL EndPath(HDC Dc) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || !D->PathOpen) return FALSE;
    D->PathOpen = false;
    D->PathReady = true;
    return TRUE;
}

BOOL AbortPath(HDC Dc) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return FALSE;
    D->Path.clear();
    D->PathOpen = D->PathReady = false;
    return TRUE;
}

BOOL CloseFigure(HDC Dc) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || !D->PathOpen || D->Path.empty()) return FALSE;
    D->Path.back().Closed = true;
    D->PathStartNew = true;
    return TRUE;
}

static BOOL UsePath(HDC Dc, bool Stroke, bool Fill) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || !D->PathReady) return FALSE;
    std::vector<TPathFigure> Figs = std::move(D->Path);
    D->Path.clear();
    D->PathReady = false;
    bool Winding = D->S.PolyFillMode == WINDING;
    if (Fill) {
        // Filling closes every figure.
        for (auto& F : Figs) F.Closed = true;
        if (!Stroke) {
            TFigureCall C;
            C.Kind = TFigureKind::Path;
            C.Fill = true;
            C.Winding = Winding;
            C.Curved = true;
            C.Figures = std::move(Figs);
            C.Bounds = FiguresBounds(C.Figures, 1);
            D->Driver->Figures(D, C);
            return TRUE;
        }
    }
    DrawFigures(D, TFigureKind::Path, std::move(Figs), true, Fill, Winding);
    return TRUE;
}

BOOL StrokePath(HDC Dc) { return UsePath(Dc, true, false); }
BOOL FillPath(HDC Dc) { return UsePath(Dc, false, true); }
BOOL StrokeAndFillPath(HDC Dc) { return UsePath(Dc, true, true); }

HRGN PathToRegion(HDC Dc) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || !D->PathReady) return nullptr;
    std::vector<TPathFigure> Figs = std::move(D->Path);
    D->Path.clear();
    D->PathReady = false;
    TMask M(FiguresBounds(Figs, 1));
    std::vector<std::vector<QPointF>> P;
    FillPolygons(M, Polys(P, Figs), D->S.PolyFillMode == WINDING);
    QRegion R;
    for (int Y = M.B.top(); Y <= M.B.bottom(); ++Y) {
        int X = M.B.left();
        while (X <= M.B.right()) {
            if (!M.Test(X, Y)) { ++X; continue; }
            int X0 = X;
            while (X <= M.B.right() && M.Test(X, Y)) ++X;
            R += QRect(X0, Y, X - X0, 1);
        }
    }
    return CreateRgnFromQRegion(R);
}

BOOL SelectClipPath(HDC Dc, int Mode) {
    HRGN R = PathToRegion(Dc);
    if (!R) return FALSE;
    int Res = ExtSelectClipRgn(Dc, R, Mode);
    DeleteObject(R);
    return Res != ERROR;
}
