// The thin-line rule where Bresenham's error term ties, and arcs whose radials coincide.
#include "Support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace {

using TPixels = std::set<std::pair<int, int>>;

TPixels Drawn(const TestCanvasDC& Dc, COLORREF C) {
    TPixels P;
    for (int Y = 0; Y < Dc.Image.height(); ++Y)
        for (int X = 0; X < Dc.Image.width(); ++X)
            if (Dc.At(X, Y) == C) P.insert({X, Y});
    return P;
}

}  // namespace

// Lines of slope 2:1 and 1:2 pass exactly between two pixels at every other step. The layer's rule:
// the minor coordinate steps only when the line is past the midpoint, so a tie stays on the side of
// the start point; the last point is left out. Every octant, every pixel.
TEST(LineRule, TiesStayOnTheSideOfTheStartPointInAllEightOctants) {
    struct Case {
        int DX, DY;
        std::vector<std::pair<int, int>> Pixels;  // offsets from the start
    } Cases[] = {
        {4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {4, -2, {{0, 0}, {1, 0}, {2, -1}, {3, -1}}},
        {-4, 2, {{0, 0}, {-1, 0}, {-2, 1}, {-3, 1}}},
        {-4, -2, {{0, 0}, {-1, 0}, {-2, -1}, {-3, -1}}},
        {2, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {2, -4, {{0, 0}, {0, -1}, {1, -2}, {1, -3}}},
        {-2, 4, {{0, 0}, {0, 1}, {-1, 2}, {-1, 3}}},
        {-2, -4, {{0, 0}, {0, -1}, {-1, -2}, {-1, -3}}},
        // Longer lines repeat the pattern: three ties.
        {8, 4, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {7, 3}}},
        {-4, -8, {{0, 0}, {0, -1}, {-1, -2}, {-1, -3}, {-2, -4}, {-2, -5}, {-3, -6}, {-3, -7}}},
    };
    const int X0 = 10, Y0 = 10;
    for (const Case& C : Cases) {
        TPixels Want;
        for (auto [X, Y] : C.Pixels) Want.insert({X0 + X, Y0 + Y});
        for (int Rop : {R2_COPYPEN, R2_XORPEN}) {
            TestCanvasDC Dc(21, 21, Rop == R2_XORPEN ? 0xFF000000u : 0xFFFFFFFFu);
            SetROP2(Dc, Rop);
            if (Rop == R2_XORPEN) {
                Selected P(Dc, CreatePen(PS_SOLID, 0, RGB(255, 255, 255)));
                MoveToEx(Dc, X0, Y0, nullptr);
                LineTo(Dc, X0 + C.DX, Y0 + C.DY);
                EXPECT_EQ(Drawn(Dc, RGB(255, 255, 255)), Want) << C.DX << "," << C.DY << " xor";
            } else {
                MoveToEx(Dc, X0, Y0, nullptr);
                LineTo(Dc, X0 + C.DX, Y0 + C.DY);
                EXPECT_EQ(Drawn(Dc, RGB(0, 0, 0)), Want) << C.DX << "," << C.DY;
            }
        }
        // The same rule inside a polyline and through a mapping that only moves the origin.
        TestCanvasDC Poly(21, 21);
        SetViewportOrgEx(Poly, 3, 2, nullptr);
        TPoint Pts[] = {{X0 - 3, Y0 - 2}, {X0 - 3 + C.DX, Y0 - 2 + C.DY}};
        Polyline(Poly, Pts, 2);
        EXPECT_EQ(Drawn(Poly, RGB(0, 0, 0)), Want) << C.DX << "," << C.DY << " polyline";
    }
}

// Start and end radials on the same line: the whole ellipse, whichever the arc direction.
TEST(LineRule, ArcWithCoincidingRadialsIsTheWholeEllipseInBothDirections) {
    struct Case {
        int L, T, R, B, XS, YS;
    } Cases[] = {
        {0, 0, 41, 41, 40, 20},   // circle, radial east
        {2, 5, 39, 30, 20, 0},    // wide ellipse, radial north
        {5, 1, 30, 40, 0, 40},    // tall ellipse, radial to the lower left
    };
    for (const Case& C : Cases) {
        TestCanvasDC Ccw(42, 42), Cw(42, 42), Outline(42, 42);
        SetArcDirection(Ccw, AD_COUNTERCLOCKWISE);
        SetArcDirection(Cw, AD_CLOCKWISE);
        Arc(Ccw, C.L, C.T, C.R, C.B, C.XS, C.YS, C.XS, C.YS);
        Arc(Cw, C.L, C.T, C.R, C.B, C.XS, C.YS, C.XS, C.YS);
        Selected NB(Outline, GetStockObject(NULL_BRUSH));
        Ellipse(Outline, C.L, C.T, C.R, C.B);
        TPixels A = Drawn(Ccw, 0), B = Drawn(Cw, 0), E = Drawn(Outline, 0);
        EXPECT_EQ(B, A) << C.L << "," << C.T;
        EXPECT_EQ(B.size(), E.size()) << C.L << "," << C.T;
        // Every quadrant of the box has its part of the outline.
        int MX = (C.L + C.R) / 2, MY = (C.T + C.B) / 2;
        for (int Q = 0; Q < 4; ++Q) {
            int X0 = (Q & 1) ? MX : C.L, X1 = (Q & 1) ? C.R : MX;
            int Y0 = (Q & 2) ? MY : C.T, Y1 = (Q & 2) ? C.B : MY;
            EXPECT_GT(Cw.Count(0, X0, Y0, X1, Y1), (X1 - X0) / 2) << C.L << "," << C.T << " quadrant " << Q;
        }
    }
}
