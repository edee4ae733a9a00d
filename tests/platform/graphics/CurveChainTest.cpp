// The thin curve walk against a plain statement of its rule, on many random curves: every pixel the
// sampled curve passes (gaps bridged by Bresenham), each with the distance of its nearest sample from
// the pixel's centre, then thinned to one pixel by dropping, where a pixel's neighbours touch, the one
// farther from the curve. And the fill of a closed chain of pixels (a filled ellipse, arc or pie with a
// thin pen) against the polygon fill of the same points, which it replaces by a walk of its own.
#include "Support.h"
#include "platform/graphics/Raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace {

bool Near8(const QPoint& A, const QPoint& B) { return std::abs(A.x() - B.x()) <= 1 && std::abs(A.y() - B.y()) <= 1; }

std::vector<QPoint> ReferenceChain(const std::vector<QPointF>& Points, bool Closed) {
    double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
    if (!Points.empty()) {
        MinX = MaxX = Points[0].x();
        MinY = MaxY = Points[0].y();
        for (const QPointF& P : Points) {
            MinX = std::min(MinX, P.x()), MaxX = std::max(MaxX, P.x());
            MinY = std::min(MinY, P.y()), MaxY = std::max(MaxY, P.y());
        }
    }
    const double CX = (MinX + MaxX) / 2, CY = (MinY + MaxY) / 2;
    // Halves round towards the middle of the curve.
    auto R = [](double V, double C) { return int(V > C ? std::ceil(V - 0.5) : std::floor(V + 0.5)); };
    std::vector<QPoint> C;
    std::vector<double> Err;
    for (const QPointF& P : Points) {
        const QPoint Q(R(P.x(), CX), R(P.y(), CY));
        const double E = std::hypot(P.x() - Q.x(), P.y() - Q.y());
        if (!C.empty() && C.back() == Q) {
            if (E < Err.back()) Err.back() = E;
            continue;
        }
        if (!C.empty() && !Near8(C.back(), Q)) {
            std::vector<QPoint> L;
            Raster::LineChain(L, C.back(), Q, false);
            for (size_t I = 1; I < L.size(); ++I) C.push_back(L[I]), Err.push_back(1.0);
        }
        C.push_back(Q);
        Err.push_back(E);
    }
    if (Closed) {
        while (C.size() > 1 && C.back() == C.front()) {
            if (Err.back() < Err.front()) Err.front() = Err.back();
            C.pop_back();
            Err.pop_back();
        }
        if (C.size() > 1 && !Near8(C.back(), C.front())) {
            std::vector<QPoint> L;
            Raster::LineChain(L, C.back(), C.front(), false);
            for (size_t I = 1; I < L.size(); ++I) C.push_back(L[I]), Err.push_back(1.0);
        }
    }
    // Thinning rounds: every removable pixel (neighbours touching, not a vertex of the figure) that is
    // farther from the curve than its removable neighbours (ties: the earlier one) goes, unless the
    // one before it went in this round.
    for (bool Changed = true; Changed && C.size() > 3;) {
        Changed = false;
        const size_t N = C.size();
        auto Prev = [&](size_t I) { return I == 0 ? N - 1 : I - 1; };
        auto Next = [&](size_t I) { return I + 1 == N ? 0 : I + 1; };
        std::vector<char> Rem(N, 0), Drop(N, 0);
        for (size_t I = 0; I < N; ++I) {
            if (!Closed && (I == 0 || I + 1 == N)) continue;
            if (Err[I] < 1e-9) continue;
            Rem[I] = Near8(C[Prev(I)], C[Next(I)]);
        }
        for (size_t I = 0; I < N; ++I) {
            if (!Rem[I]) continue;
            const size_t Pv = Prev(I), Nx = Next(I);
            bool Wins = true;
            if ((Closed || I > 0) && Rem[Pv] && !(Err[I] > Err[Pv] || (Err[I] == Err[Pv] && !Drop[Pv] && I < Pv))) Wins = false;
            if (Wins && (Closed || I + 1 < N) && Rem[Nx] && !(Err[I] > Err[Nx] || (Err[I] == Err[Nx] && I < Nx))) Wins = false;
            if (Wins && !Drop[Pv]) Drop[I] = 1, Changed = true;
        }
        std::vector<QPoint> KeptC;
        std::vector<double> KeptE;
        for (size_t I = 0; I < N; ++I)
            if (!Drop[I]) KeptC.push_back(C[I]), KeptE.push_back(Err[I]);
        C.swap(KeptC);
        Err.swap(KeptE);
    }
    return C;
}

std::string Describe(const std::vector<QPoint>& C) {
    std::string S;
    for (const QPoint& P : C) S += "(" + std::to_string(P.x()) + "," + std::to_string(P.y()) + ")";
    return S;
}

// Ellipse arcs of every size a drawing has (flat ones, whole ones, centres on pixels, between them
// and far out), each walked open and closed; and jittered polylines sampled densely and sparsely (gaps
// the walk bridges), with repeated samples.
TEST(CurveChain, MatchesTheRuleOnRandomCurves) {
    std::mt19937 Rng(78);
    auto Uni = [&](double A, double B) { return std::uniform_real_distribution<double>(A, B)(Rng); };
    auto Int = [&](int A, int B) { return std::uniform_int_distribution<int>(A, B)(Rng); };
    int Checked = 0;
    for (int Case = 0; Case < 1200; ++Case) {
        std::vector<QPointF> Pts;
        const int Kind = Case % 3;
        if (Kind < 2) {
            // Box corners on whole or half pixels as the box shapes give them, or anywhere.
            const double Scale = Case % 7 == 0 ? 1e5 : 2000;
            QPointF Centre(Int(-int(Scale), int(Scale)) / 2.0, Int(-int(Scale), int(Scale)) / 2.0);
            if (Case % 5 == 0) Centre += QPointF(Uni(0, 1), Uni(0, 1));
            const double RX = Case % 11 == 0 ? Int(0, 3) / 2.0 : Int(1, 400) / 2.0;
            const double RY = Case % 13 == 0 ? Int(0, 3) / 2.0 : Int(1, 400) / 2.0;
            const double T0 = Kind == 0 ? 0 : Uni(-7, 7);
            const double T1 = Kind == 0 ? 2 * 3.14159265358979323846 : T0 + Uni(-7, 7);
            Raster::EllipseSamples(Pts, Centre, RX, RY, T0, T1);
        } else {
            QPointF P(Uni(-3000, 3000), Uni(-3000, 3000));
            const double Step = Case % 4 == 0 ? 3.0 : 0.3;
            for (int I = Int(1, 200); I > 0; --I) {
                Pts.push_back(P);
                if (Int(0, 9) == 0) Pts.push_back(P);  // a sample twice
                P += QPointF(Uni(-Step, Step), Uni(-Step, Step));
            }
        }
        for (const bool Closed : {false, true}) {
            std::vector<QPoint> Got{QPoint(-7, -7)};  // the walk appends
            Raster::CurveChain(Got, Pts, Closed);
            Got.erase(Got.begin());
            const std::vector<QPoint> Want = ReferenceChain(Pts, Closed);
            ASSERT_EQ(Describe(Got), Describe(Want)) << "case " << Case << (Closed ? " closed" : " open") << ", "
                                                     << Pts.size() << " samples";
            ++Checked;
        }
    }
    EXPECT_EQ(Checked, 2400);
}

std::string MaskDifference(const Raster::TMask& A, const Raster::TMask& B) {
    if (A.B != B.B) return "bounds differ";
    for (int Y = A.B.top(); Y <= A.B.bottom(); ++Y)
        for (int X = A.B.left(); X <= A.B.right(); ++X)
            if (A.Test(X, Y) != B.Test(X, Y))
                return "(" + std::to_string(X) + "," + std::to_string(Y) + "): " + std::to_string(A.Test(X, Y)) + " vs " +
                       std::to_string(B.Test(X, Y));
    return {};
}

// Closed chains of curves (ellipses, arcs, pies with their centre), of random 8-connected walks that
// cross themselves (winding counts above one, both directions) and of walks with longer steps; masks
// holding the chain whole or cut on any side (the clip of a shape partly off the window), one pixel
// wide, and missing the chain.
TEST(CurveChain, ChainFillMatchesThePolygonFill) {
    std::mt19937 Rng(781);
    auto Uni = [&](double A, double B) { return std::uniform_real_distribution<double>(A, B)(Rng); };
    auto Int = [&](int A, int B) { return std::uniform_int_distribution<int>(A, B)(Rng); };
    int Filled = 0;
    for (int Case = 0; Case < 1500; ++Case) {
        std::vector<QPoint> Chain;
        const int Kind = Case % 3;
        if (Kind == 0) {
            std::vector<QPointF> Pts;
            const QPointF Centre(Int(-200, 200) / 2.0, Int(-200, 200) / 2.0);
            const double RX = Int(0, 120) / 2.0, RY = Int(0, 120) / 2.0, T0 = Uni(-7, 7);
            Raster::EllipseSamples(Pts, Centre, RX, RY, T0, Case % 2 ? T0 + Uni(-7, 7) : T0 + 2 * 3.14159265358979323846);
            if (Case % 4 == 0) Pts.push_back(Centre);  // a pie
            Raster::CurveChain(Chain, Pts, true);
        } else {
            QPoint P(Int(-60, 60), Int(-60, 60));
            const int MaxStep = Kind == 1 ? 1 : 3;
            for (int I = Int(3, 120); I > 0; --I) {
                Chain.push_back(P);
                P += QPoint(Int(-MaxStep, MaxStep), Int(-MaxStep, MaxStep));
            }
            if (Kind == 1) {  // closed back to the start in steps of one
                std::vector<QPoint> Back;
                Raster::LineChain(Back, P, Chain.front(), false);
                Chain.insert(Chain.end(), Back.begin(), Back.end());
            }
        }
        QRect Box;
        for (const QPoint& P : Chain) Box |= QRect(P, QSize(1, 1));
        switch (Case % 6) {
        case 0: Box.adjust(-1, -1, 1, 1); break;
        case 1: Box.setLeft(Box.left() + Int(0, Box.width())); break;
        case 2: Box.setRight(Box.right() - Int(0, Box.width())); break;
        case 3: Box.setTop(Box.top() + Int(0, Box.height())), Box.setBottom(Box.bottom() - Int(0, Box.height() / 2)); break;
        case 4: Box = QRect(Box.left() + Int(0, std::max(0, Box.width() - 1)), Box.top() - 2, 1, Box.height() + 4); break;
        default: Box = Box.translated(Box.width() + Int(1, 5), 0); break;
        }
        Raster::TMask Got(Box), Want(Box);
        Raster::FillChain(Got, Chain);
        std::vector<std::vector<QPointF>> Poly(1);
        for (const QPoint& P : Chain) Poly[0].emplace_back(P);
        Raster::FillPolygons(Want, Poly, true);
        ASSERT_EQ(MaskDifference(Got, Want), "") << "case " << Case << ", " << Chain.size() << " pixels";
        ++Filled;
    }
    EXPECT_EQ(Filled, 1500);
}

}  // namespace
