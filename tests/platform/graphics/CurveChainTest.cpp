// The thin curve walk against a plain statement of its rule, on many random curves: every pixel the
// sampled curve passes (gaps bridged by Bresenham), each with the distance of its nearest sample from
// the pixel's centre, then thinned to one pixel by dropping, where a pixel's neighbours touch, the one
// farther from the curve. And the fill of a closed chain of pixels (a filled ellipse, arc or pie with a
// thin pen) against the polygon fill of the same points, which it replaces by a walk of its own.
#include "Support.h"
#include "platform/graphics/Raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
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

// The walk as it was before it rounded both coordinates of a sample at once and thinned over plain
// arrays, kept to show that the walk gives the same pixels in the same order (the same arithmetic, the
// same ties).
namespace SampleWalk {
struct TDist {
    double DX, DY, Sq;
};
TDist DistOf(double DX, double DY) { return TDist{DX, DY, DX * DX + DY * DY}; }
constexpr double SqSlack = 1e-12;
int CompareDist(const TDist& A, const TDist& B) {
    if (A.Sq < B.Sq * (1 - SqSlack)) return -1;
    if (B.Sq < A.Sq * (1 - SqSlack)) return 1;
    const double HA = std::hypot(A.DX, A.DY), HB = std::hypot(B.DX, B.DY);
    return HA < HB ? -1 : HA > HB ? 1 : HA == HB ? 0 : 2;
}
bool OnVertex(const TDist& E) {
    constexpr double Lim = 1e-18;
    if (E.Sq < Lim * (1 - 1e-9)) return true;
    if (E.Sq > Lim * (1 + 1e-9)) return false;
    return std::hypot(E.DX, E.DY) < 1e-9;
}
std::vector<QPoint> Chain(const std::vector<QPointF>& Points, bool Closed) {
    double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
    if (!Points.empty()) {
        MinX = MaxX = Points[0].x();
        MinY = MaxY = Points[0].y();
        for (const QPointF& P : Points) {
            MinX = std::min(MinX, P.x()); MaxX = std::max(MaxX, P.x());
            MinY = std::min(MinY, P.y()); MaxY = std::max(MaxY, P.y());
        }
    }
    const double CX = (MinX + MaxX) / 2, CY = (MinY + MaxY) / 2;
    auto R = [&](double V, double C) { return int(V > C ? std::ceil(V - 0.5) : std::floor(V + 0.5)); };
    std::vector<QPoint> C, L;
    std::vector<TDist> Err;
    std::vector<char> Drop, Rem;
    const TDist Far = DistOf(1.0, 0.0);
    for (const QPointF& P : Points) {
        QPoint Q(R(P.x(), CX), R(P.y(), CY));
        const TDist E = DistOf(P.x() - Q.x(), P.y() - Q.y());
        if (!C.empty() && C.back() == Q) {
            if (CompareDist(E, Err.back()) == -1) Err.back() = E;
            continue;
        }
        if (!C.empty() && !Near8(C.back(), Q)) {
            L.clear();
            Raster::LineChain(L, C.back(), Q, false);
            for (size_t I = 1; I < L.size(); ++I) C.push_back(L[I]), Err.push_back(Far);
        }
        C.push_back(Q);
        Err.push_back(E);
    }
    if (Closed) {
        while (C.size() > 1 && C.back() == C.front()) {
            if (CompareDist(Err.back(), Err.front()) == -1) Err.front() = Err.back();
            C.pop_back();
            Err.pop_back();
        }
        if (C.size() > 1 && !Near8(C.back(), C.front())) {
            L.clear();
            Raster::LineChain(L, C.back(), C.front(), false);
            for (size_t I = 1; I < L.size(); ++I) C.push_back(L[I]), Err.push_back(Far);
        }
    }
    for (bool Changed = true; Changed && C.size() > 3;) {
        Changed = false;
        const size_t N = C.size();
        Rem.assign(N, 0);
        for (size_t I = 0; I < N; ++I) {
            if (!Closed && (I == 0 || I + 1 == N)) continue;
            if (OnVertex(Err[I])) continue;
            Rem[I] = Near8(C[I == 0 ? N - 1 : I - 1], C[I + 1 == N ? 0 : I + 1]);
        }
        Drop.assign(N, 0);
        for (size_t I = 0; I < N; ++I) {
            if (!Rem[I]) continue;
            const size_t Pv = I == 0 ? N - 1 : I - 1, Nx = I + 1 == N ? 0 : I + 1;
            bool Wins = true;
            if ((Closed || I > 0) && Rem[Pv]) {
                const int K = CompareDist(Err[I], Err[Pv]);
                if (!(K == 1 || (K == 0 && !Drop[Pv] && I < Pv))) Wins = false;
            }
            if (Wins && (Closed || I + 1 < N) && Rem[Nx]) {
                const int K = CompareDist(Err[I], Err[Nx]);
                if (!(K == 1 || (K == 0 && I < Nx))) Wins = false;
            }
            if (Wins && !Drop[Pv]) Drop[I] = 1, Changed = true;
        }
        if (!Changed) break;
        size_t W = 0;
        for (size_t I = 0; I < N; ++I)
            if (!Drop[I]) C[W] = C[I], Err[W] = Err[I], ++W;
        C.resize(W);
        Err.resize(W);
    }
    return C;
}
}  // namespace SampleWalk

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

// Cases for the walk against the former one: ellipses and arcs of every size from none to thousands of
// pixels (past the 65,536-sample limit, where samples lie more than a pixel apart), flat ones, spans and
// start angles anywhere and on the quarters, centres on whole and half pixels and anywhere, near the
// origin (halves next to 0.5, where adding 0.5 rounds) and near 2^30 (where the walk goes back to a
// sample at a time), pies, round rectangles' corners, arcs sampled inside a window (their border
// points), the runs the thin chains cut out of a curve reaching far out, and jittered polylines with
// samples on and beside the half-pixel lines. The case count can be raised with ARD_CURVE_WALK_CASES
// (hundreds of thousands in an optimised tree).
std::vector<QPointF> WalkCase(std::mt19937& Rng, int Case) {
    constexpr double Pi = 3.14159265358979323846;
    auto Uni = [&](double A, double B) { return std::uniform_real_distribution<double>(A, B)(Rng); };
    auto Int = [&](int A, int B) { return std::uniform_int_distribution<int>(A, B)(Rng); };
    std::vector<QPointF> Pts;
    const int Kind = Case % 10;
    if (Kind == 9) {
        // Samples on the half-pixel lines, just beside them and near the origin.
        const double Base = Int(0, 3) == 0 ? 0 : Int(-5000, 5000);
        QPointF P(Base + Int(-4, 4) / 2.0, Base + Int(-4, 4) / 2.0);
        for (int I = Int(1, 120); I > 0; --I) {
            Pts.push_back(P);
            const int Way = Int(0, 5);
            double DX = Int(-2, 2) / 4.0, DY = Int(-2, 2) / 4.0;
            if (Way == 0) DX = std::nextafter(DX, Int(0, 1) ? 1.0 : -1.0);
            if (Way == 1) DY = std::nextafter(DY, Int(0, 1) ? 1.0 : -1.0);
            if (Way == 2) DX = Uni(-1, 1), DY = Uni(-1, 1);
            P += QPointF(DX, DY);
            if (Way == 3) P = QPointF(std::nextafter(std::round(P.x()) + 0.5, 0.0), P.y());
            if (Way == 4) P = QPointF(0.49999999999999994 * (Int(0, 1) ? 1 : -1), std::nextafter(-1.5, 0.0));
        }
        return Pts;
    }
    // The box corners of a shape: whole pixels, so centres and radii on whole or half pixels, or anywhere.
    QPointF Centre;
    switch (Case % 7) {
    case 0: Centre = QPointF(Int(-8, 8) / 2.0, Int(-8, 8) / 2.0); break;  // around the origin
    case 1: {
        const double Far = double(1 << 30) + Int(-300, 300) / 2.0;
        Centre = QPointF(Int(0, 1) ? Far : -Far, Int(-4000, 4000) / 2.0);
        break;
    }
    case 2: Centre = QPointF(Uni(-3000, 3000), Uni(-3000, 3000)); break;
    default: Centre = QPointF(Int(-8000, 8000) / 2.0, Int(-8000, 8000) / 2.0); break;
    }
    auto Radius = [&] {
        switch (Int(0, 29)) {
        case 0: case 10: case 20: return Int(0, 4) / 2.0;
        case 1: case 11: case 21: return Uni(0, 3);
        case 2: return Int(0, 9) == 0 ? Int(5300, 8000) / 2.0 : Int(200, 2000) / 2.0;  // past 2,600: beyond 65,536 samples
        default: return Int(2, 260) / 2.0;
        }
    };
    double RX = Radius(), RY = Radius();
    if (Int(0, 5) == 0) RY = RX;  // circles
    auto Angle = [&] { return Int(0, 2) == 0 ? Int(-8, 8) * Pi / 2 : Uni(-7, 7); };
    const double T0 = Kind < 3 ? 0 : Angle();
    const double T1 = Kind < 3 ? 2 * Pi : Int(0, 3) == 0 ? T0 + Int(-4, 4) * Pi / 2 : T0 + Uni(-7, 7);
    if (Kind == 7) {  // a round rectangle's corners
        const double W = Int(0, 400) / 2.0, H = Int(0, 400) / 2.0;
        Raster::EllipseSamples(Pts, Centre + QPointF(W, -H), RX, RY, 0, Pi / 2);
        Raster::EllipseSamples(Pts, Centre + QPointF(-W, -H), RX, RY, Pi / 2, Pi);
        Raster::EllipseSamples(Pts, Centre + QPointF(-W, H), RX, RY, Pi, 3 * Pi / 2);
        Raster::EllipseSamples(Pts, Centre + QPointF(W, H), RX, RY, 3 * Pi / 2, 2 * Pi);
        return Pts;
    }
    if (Kind == 8) {  // sampled inside a window that cuts the curve
        const double R = std::max(RX, RY);
        const QRectF W(Centre.x() + Uni(-R, R), Centre.y() + Uni(-R, R), Uni(1, R + 2), Uni(1, R + 2));
        const Raster::TSampleWindow Window(W);
        Raster::EllipseSamples(Pts, Centre, RX, RY, T0, T1);
        return Pts;
    }
    Raster::EllipseSamples(Pts, Centre, RX, RY, T0, T1);
    if (Kind == 0) Pts.pop_back();  // the closed ellipse of the box shapes
    if (Kind == 4) Pts.push_back(Centre);  // a pie
    if (Kind == 5 && Pts.size() > 2) {  // a run of a curve cut at the visible part
        const size_t A = size_t(Int(0, int(Pts.size()) - 2)), B = size_t(Int(int(A) + 1, int(Pts.size())));
        Pts = std::vector<QPointF>(Pts.begin() + long(A), Pts.begin() + long(B));
    }
    return Pts;
}

// The cases in four slices, each its own entry: every case has its own seed, so that a slice holds
// the same cases however the others run, and the slices take cases of every kind alike.
class CurveWalk : public ::testing::TestWithParam<int> {};

TEST_P(CurveWalk, MatchesTheFormerWalk) {
    constexpr int Slices = 4;
    int Cases = 1000;
    if (const char* E = std::getenv("ARD_CURVE_WALK_CASES")) Cases = std::max(1, std::atoi(E));
    size_t Samples = 0;
    for (int Case = 0; Case < Cases; ++Case) {
        if (int((unsigned(Case) * 2654435761u) >> 20) % Slices != GetParam()) continue;
        std::mt19937 Rng(7802u + unsigned(Case));
        const std::vector<QPointF> Pts = WalkCase(Rng, Case);
        Samples += Pts.size();
        for (const bool Closed : {false, true}) {
            std::vector<QPoint> Got{QPoint(-7, -7)};  // the walk appends
            Raster::CurveChain(Got, Pts, Closed);
            Got.erase(Got.begin());
            const std::vector<QPoint> Want = SampleWalk::Chain(Pts, Closed);
            if (Got != Want)
                FAIL() << "case " << Case << (Closed ? " closed" : " open") << ", " << Pts.size() << " samples\n got "
                       << Describe(Got) << "\nwant " << Describe(Want);
        }
    }
    RecordProperty("samples", std::to_string(Samples));
}

INSTANTIATE_TEST_SUITE_P(Slices, CurveWalk, ::testing::Range(0, 4));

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
