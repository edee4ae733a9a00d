// Expected values off the knots were computed once with an independent cubic-spline routine (SciPy's
// CubicSpline with natural or first-derivative end conditions, applied column by column for grids).
#include "catalogs/underfloor/Spline.h"
#include "objects/tools/Tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Absolute, not relative, so a case with much larger expected values would need a wider bound of
// its own, as the second derivatives below have.
constexpr double Tol = 1e-12;

// Solves for the second derivatives, then evaluates once at At; yp1 and ypn are the slopes at the
// first and last knot, or SplineNaturalEnd. x and y must be equally long, since only x gives the
// count. A nonzero code from SplineEval fails the calling test but does not stop it, so a value
// still comes back.
double Read1D(const std::vector<double>& x, const std::vector<double>& y, double yp1, double ypn, double At) {
    std::vector<double> y2(x.size());
    SplineSetup(x.data(), y.data(), static_cast<Integer>(x.size()), yp1, ypn, y2.data());
    double Result = 0;
    EXPECT_EQ(SplineEval(x.data(), y.data(), y2.data(), static_cast<Integer>(x.size()), At, Result), 0);
    return Result;
}

// By hand: the middle second derivative is -3, so halfway along the first interval the value is
// the chord's 0.5 plus (0.125 - 0.5) * -3 / 6 = 0.1875, which makes 0.6875. These numbers are
// exact in binary, hence EXPECT_EQ.
TEST(Spline1D, ThreeKnotsWithNaturalEnds) {
    const double x[] = {0, 1, 2}, y[] = {0, 1, 0};
    double y2[3];
    SplineSetup(x, y, 3, SplineNaturalEnd, SplineNaturalEnd, y2);
    EXPECT_EQ(y2[0], 0);
    EXPECT_EQ(y2[1], -3);
    EXPECT_EQ(y2[2], 0);
    double v = 0;
    EXPECT_EQ(SplineEval(x, y, y2, 3, 0.5, v), 0);
    EXPECT_EQ(v, 0.6875);
    // Any end value above 0.99e30 is a natural end.
    SplineSetup(x, y, 3, 0.991e30, 5e30, y2);
    EXPECT_EQ(y2[1], -3);
}

TEST(Spline1D, TwoKnotsGiveTheStraightLine) {
    const std::vector<double> x = {1, 3}, y = {2, 8};
    // The slope is (8 - 2) / (3 - 1) = 3, giving 3 * At - 1. 0.0 and 4.5 lie outside the knots and
    // must continue the same line.
    for (double At : {1.0, 2.0, 3.0, 0.0, 4.5})
        EXPECT_NEAR(Read1D(x, y, SplineNaturalEnd, SplineNaturalEnd, At), 3 * At - 1, Tol) << At;
}

TEST(Spline1D, EndConditionsAgainstAnIndependentSpline) {
    const std::vector<double> x = {0, 0.5, 1.5, 2, 3.5}, y = {1, 2, 0.5, -1, 3};
    const double N = SplineNaturalEnd;
    // Each row holds one position and its value under three pairs of end conditions: slopes 0.7
    // and -2, both ends natural, and a natural start with slope 0 at the end.
    const struct {
        double At, Clamped, Natural, ZeroSlopeAtEnd;
    } Cases[] = {
        // knots
        {0, 1, 1, 1},
        {1.5, 0.5, 0.5, 0.5},
        {3.5, 3, 3, 3},
        // between knots
        {0.25, 1.4407274590163934, 1.596875, 1.5923576732673266},
        {1, 1.9298155737704921, 1.7875000000000001, 1.8236386138613863},
        {1.75, -0.44290471311475421, -0.35000000000000009, -0.40872524752475248},
        {2.9, 1.9226688524590156, 0.29119999999999935, 1.4430099009900994},
        // beyond the ends: the end interval's cubic
        {-0.5, 2.9516393442622952, 0, 0},
        {4, -0.56378263509411042, 5.3111111111111109, 1.1404473780711406},
    };
    for (const auto& C : Cases) {
        EXPECT_NEAR(Read1D(x, y, 0.7, -2, C.At), C.Clamped, Tol) << C.At;
        EXPECT_NEAR(Read1D(x, y, N, N, C.At), C.Natural, Tol) << C.At;
        // An end value of 0 is a real slope, not a request for a natural end, so this column
        // differs from the natural one off the knots.
        EXPECT_NEAR(Read1D(x, y, N, 0, C.At), C.ZeroSlopeAtEnd, Tol) << C.At;
    }
    // The second derivatives themselves, with slopes 0.7 and -2 at the ends.
    std::vector<double> y2(5);
    SplineSetup(x.data(), y.data(), 5, 0.7, -2, y2.data());
    const double Expected[] = {11.806557377049181, -8.0131147540983605, -2.8639344262295072, 15.20983606557377,
                               -16.93825136612022};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(y2[i], Expected[i], 1e-11) << i;
}

TEST(Spline1D, OnlyTheFirstNEntriesCount) {
    // The ninth knot is a trap: 9 lies beyond the eighth knot, 7, but inside the interval 7 to
    // 100, so reading one entry too many would pick another interval and a wildly different value.
    const double x[] = {0, 1, 2, 3, 4, 5, 6, 7, 100}, y[] = {0, 1, 4, 9, 16, 25, 36, 49, -1e6};
    double y2[9] = {}, Short[2], Long[2];
    SplineSetup(x, y, 8, SplineNaturalEnd, 0, y2);
    EXPECT_EQ(SplineEval(x, y, y2, 8, 6.5, Short[0]), 0);
    EXPECT_EQ(SplineEval(x, y, y2, 8, 9, Short[1]), 0);
    const std::vector<double> x8(x, x + 8), y8(y, y + 8);
    Long[0] = Read1D(x8, y8, SplineNaturalEnd, 0, 6.5);
    Long[1] = Read1D(x8, y8, SplineNaturalEnd, 0, 9);
    // Exact equality holds because both sides do the same arithmetic on the same eight knots.
    EXPECT_EQ(Short[0], Long[0]);
    EXPECT_EQ(Short[1], Long[1]);
    EXPECT_EQ(y2[8], 0);  // untouched beyond the count
}

TEST(Spline1D, EqualBracketingKnotsOrTooFewKnotsHaveNoValue) {
    const double x[] = {0, 0, 1, 2, 2}, y[] = {0, 1, 2, 3, 4};
    // With zero second derivatives the cubic term vanishes, so 1.5 gives the mean of 2 and 3.
    // Equal knots elsewhere in x do no harm; only the pair around the position matters.
    const double y2[5] = {};
    double v = 42;
    EXPECT_EQ(SplineEval(x, y, y2, 5, 1.5, v), 0);
    EXPECT_EQ(v, 2.5);
    EXPECT_EQ(SplineEval(x, y, y2, 5, -0.5, v), 2);  // bracketed by the first two knots
    EXPECT_EQ(v, EmptyFloat);
    // Reset so that the next check proves the failing call itself wrote EmptyFloat.
    v = 42;
    EXPECT_EQ(SplineEval(x, y, y2, 5, 3, v), 2);  // by the last two
    EXPECT_EQ(v, EmptyFloat);
    const double One[] = {3};
    // Starts at 7 to show that the setup writes the 0 even for a single knot.
    double OneY2[1] = {7};
    SplineSetup(One, One, 1, 0, 0, OneY2);
    EXPECT_EQ(OneY2[0], 0);
    v = 42;
    // Fails although 3 is exactly the one knot: a value needs two knots to bracket it.
    EXPECT_EQ(SplineEval(One, One, OneY2, 1, 3, v), 2);
    EXPECT_EQ(v, EmptyFloat);
    EXPECT_EQ(SplineEval(One, One, OneY2, 0, 3, v), 2);
}

// Grid of 4 rows (x1) by 3 columns (x2), row by row.
const double G1[] = {0, 0.5, 2, 3};
const double G2[] = {-1, 0, 1.5};
const double Grid[] = {1, 2, 0, 3, -1, 4, 0.5, 0.5, 2, -2, 1, 1};

TEST(GridValue, InsideAndOutsideTheGrid) {
    // Row 1, column 2 is entry 1 * 3 + 2 = 5 of Grid.
    EXPECT_EQ(GridValue(1, 2, Grid, 4, 3), 4);
    EXPECT_EQ(GridValue(3, 0, Grid, 4, 3), -2);
    // Row 0, column 3 would be flat entry 3, still inside the array, so each index has to be
    // checked against its own bound.
    for (auto [Row, Col] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {100, 100}})
        EXPECT_EQ(GridValue(Row, Col, Grid, 4, 3), EmptyFloat) << Row << "," << Col;
}

TEST(Spline2D, KnotsBetweenAndBeyondAgainstAnIndependentSpline) {
    const struct {
        double x1, x2, Expected;
    } Cases[] = {
        {0.5, 0, -1},  // a knot
        {2, 1.5, 2},   // a knot
        {1, 0.5, -1.0498174230568598},
        {2.5, -0.5, 0.20985915492957757},
        {-0.5, 2, -8.6000000000000068},  // beyond both axes
        {3.5, 1, 1.4425665101721443},
    };
    for (const auto& C : Cases) {
        double v = 0;
        EXPECT_EQ(Spline2D(4, 3, G1, G2, Grid, C.x1, C.x2, v), 0);
        EXPECT_NEAR(v, C.Expected, Tol) << C.x1 << "," << C.x2;
    }
}

TEST(Spline2D, EqualKnotsReportCodeTwo) {
    const double Flat[] = {0, 0, 2, 3};
    double v = 0;
    EXPECT_EQ(Spline2D(4, 3, Flat, G2, Grid, -0.5, 0, v), 2);
    EXPECT_EQ(v, EmptyFloat);
    // Here the column axis has the equal pair: 0.5 lies beyond the last knot and is bracketed by
    // the last two, both 0.
    const double FlatCols[] = {-1, 0, 0};
    EXPECT_EQ(Spline2D(4, 3, G1, FlatCols, Grid, 1, 0.5, v), 2);
}

TEST(Spline3D, KnotsBetweenAndBeyondAgainstAnIndependentSpline) {
    const double G3[] = {0, 1, 3};
    // Three slabs of 12 entries, one per x3 knot, so the third axis varies slowest. The knot (0.5,
    // 0, 1) falls in the second slab: -1 * 2 - 1 = -3.
    std::vector<double> Table(Grid, Grid + 12);
    for (double v : Grid) Table.push_back(v * 2 - 1);
    for (double v : Grid) Table.push_back(v * v / 3);
    const struct {
        double x1, x2, x3, Expected;
    } Cases[] = {
        {0.5, 0, 1, -3},  // a knot of every axis
        {2, 1.5, 3, 1.3333333333333335},
        {1, 0.5, 2, -2.1602764736567552},
        {2.5, -0.5, 0.5, -0.25958223298122057},
        {-0.5, 2, -1, 0.99999999999999645},
        {3.5, 1, 4, -1.0560348200312997},
    };
    for (const auto& C : Cases) {
        double v = 0;
        EXPECT_EQ(Spline3D(4, 3, 3, G1, G2, G3, Table.data(), C.x1, C.x2, C.x3, v), 0);
        EXPECT_NEAR(v, C.Expected, Tol) << C.x1 << "," << C.x2 << "," << C.x3;
    }
    // 1.5 is bracketed by the last two x3 knots, both 1, so the failure comes from the third axis
    // while the rows and columns are sound.
    const double FlatSlabs[] = {0, 1, 1};
    double v = 0;
    EXPECT_EQ(Spline3D(4, 3, 3, G1, G2, FlatSlabs, Table.data(), 1, 0.5, 1.5, v), 2);
    EXPECT_EQ(v, EmptyFloat);
}

}  // namespace
