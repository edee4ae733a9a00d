/*
 * Checks the numeric helpers against fixed values: table interpolation, powers, decimal exponents
 * and the two maximum functions. The cases concentrate on the edges, such as values outside a
 * table, repeated knots, an empty table, zero or negative bases and ties. Results that must be
 * exact are compared with EXPECT_EQ, those that may differ in the last bits with EXPECT_DOUBLE_EQ.
 * The tests share no state and can run in any order.
 */
#include "objects/tools/MathHelpers.h"
#include "objects/tools/Tools.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct TInterpolateCase {
    double Value;
    double Expected;
};

class LinearInterpolateTest : public testing::TestWithParam<TInterpolateCase> {};

TEST_P(LinearInterpolateTest, ClampsAtBothEndsAndInterpolatesBetween) {
    const double X[] = {0, 10, 20};
    const double Y[] = {1, 3, 7};
    EXPECT_DOUBLE_EQ(LinearInterpolate(X, Y, 3, GetParam().Value), GetParam().Expected);
}

// At 15, halfway between the knots 10 and 20, the result is 3 + 0.5 * (7 - 3) = 5; -5 and 25 take
// the end values 1 and 7.
INSTANTIATE_TEST_SUITE_P(Table, LinearInterpolateTest,
                         testing::Values(TInterpolateCase{-5, 1}, TInterpolateCase{0, 1}, TInterpolateCase{5, 2},
                                         TInterpolateCase{10, 3}, TInterpolateCase{15, 5},
                                         TInterpolateCase{20, 7}, TInterpolateCase{25, 7}));

TEST(LinearInterpolate, FirstEqualKnotDecidesAtARepeatedX) {
    const double X[] = {0, 10, 10, 20};
    const double Y[] = {0, 1, 5, 6};
    EXPECT_DOUBLE_EQ(LinearInterpolate(X, Y, 4, 10), 1);
    // Past the repeated knot the second 10 is the starting point: 5 + 0.5 * (6 - 5) = 5.5.
    EXPECT_DOUBLE_EQ(LinearInterpolate(X, Y, 4, 15), 5.5);
}

TEST(LinearInterpolate, CountSmallerThanArrayAndEmptyTable) {
    const double X[] = {0, 10, 20};
    const double Y[] = {1, 3, 7};
    EXPECT_DOUBLE_EQ(LinearInterpolate(X, Y, 2, 15), 3);  // only the first two points count
    EXPECT_DOUBLE_EQ(LinearInterpolate(X, Y, 1, 15), 1);
    EXPECT_EQ(LinearInterpolate(X, Y, 0, 5), EmptyFloat);  // no point: no value, nothing read
}

TEST(Power, ComputesInExtendedPrecision) {
    EXPECT_EQ(Power(2, 0.5), std::sqrt(2.0));
    // In double arithmetic this gives 1.9999999999999998; extended precision gives exactly 2.
    EXPECT_NE(std::exp(1.0 / 3 * std::log(8.0)), 2.0);
    EXPECT_EQ(Power(8, 1.0 / 3), 2.0);
    EXPECT_EQ(Power(10, 0), 1.0);
    EXPECT_DOUBLE_EQ(Power(0.5, -2), 4.0);
}

TEST(Power, RaisesFloatingPointErrors) {
    // A zero base raises whatever the exponent, unlike std::pow, which gives 0 for the first call
    // and 1 for the second.
    EXPECT_THROW(Power(0, 2), EZeroDivide);
    EXPECT_THROW(Power(0, 0), EZeroDivide);
    EXPECT_THROW(Power(-8, 1.0 / 3), EInvalidOp);
    EXPECT_THROW(Power(std::nan(""), 1), EInvalidOp);
    EXPECT_THROW(Power(10, 400), EOverflow);
    EXPECT_EQ(Power(10, -400), 0.0);  // underflow is not an error
}

// Rounding comes first: 999.9999999999 has 13 digits and becomes 1000, exponent 3, while
// 999.999999999 has 12, stays as it is and gives 2.
TEST(DecimalExponent, ReadsTheExponentAfterRoundingToTwelveDigits) {
    const struct {
        double X;
        Integer Expected;
    } Cases[] = {
        {0, 0},     {0.00123, -3},        {123456, 5},          {-42, 1},      {1, 0},
        {9.5, 0},   {999.9999999999, 3},  {999.999999999, 2},   {-0.1, -1},    {1e-300, -300},
        {1e300, 300}, {9.99999999999949, 1}, {9.99999999999, 0}, {5e-324, -324},
    };
    for (const auto& C : Cases) EXPECT_EQ(DecimalExponent(C.X), C.Expected) << C.X;
    EXPECT_EQ(DecimalExponent(INFINITY), 0);
}

TEST(Maxima, PickTheLargerAndTheSecondOnTies) {
    EXPECT_EQ(FloatMax(1.5, -2), 1.5);
    EXPECT_EQ(FloatMax(-2, 1.5), 1.5);
    // The two zeros compare equal, so only the sign bit tells which argument came back.
    EXPECT_TRUE(std::signbit(FloatMax(0.0, -0.0)));  // equal: B
    EXPECT_EQ(IntMax(-3, -7), -3);
    EXPECT_EQ(IntMax(EmptyInt, 0), 0);
}

}  // namespace
