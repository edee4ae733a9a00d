// Floor heating by the characteristic-curve method. Expected values marked "oracle" were computed once
// from an independent transcription of the method with SciPy's CubicSpline reading the tables; the
// published figures (rounded) are checked to their last shown digit.
#include "catalogs/underfloor/EN1264.h"
#include "objects/tools/Tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Exercises the floor heating functions from the bottom up: error texts, temperature difference
// and small factors first, then heat flux and limit curves per construction type, then the spline
// tables, and last the error codes. The functions return a code, 0 meaning success, and hand the
// result back through a reference. The input structs hold a complete valid case, so a test builds
// one, overrides the fields it cares about and calls Run. Tests share nothing but constants, so
// their order is free. A changed default moves the expected values of the tests that leave that
// field alone.
constexpr double Rel = 1e-10;  // against the oracle: same formulas, different spline code

// The tolerance scales with the expected value: 67.85 is allowed an error of about 6.8e-9. An
// expected value of 0 would leave no tolerance at all. Expected is expanded twice, so pass a plain
// value without side effects.
#define EXPECT_ORACLE(Value, Expected) EXPECT_NEAR(Value, Expected, std::fabs(Expected) * Rel)

// The hand-checkable case: T 0.15, RlB 0.10, su 0.045, lambdaE 1.2, pipe 20 x 2 with lambda 0.35
// (the reference pipe, so B = 6.7), 45/35/20 deg C.
struct TAC {
    double V = 45, R = 35, I = 20, RlB = 0.10, LE = 1.2, T = 0.15, su = 0.045, da = 0.020, sR = 0.002,
           LR = 0.35, dM = 0, LM = 0;
    // Hands the fields over by position, and since most of them are doubles the compiler won't
    // notice two that are swapped.
    Integer Run(double& q) const { return HeatFluxTypeAC(V, R, I, RlB, LE, T, su, da, sR, LR, dM, LM, q); }
};

struct TB {
    // L equals T here, so the element spans the whole spacing. A test that lowers T has to lower L
    // too, because L above T is refused with code 10. sWL * LWL is 0.05, which together with the
    // screed puts KWL between 0.5 and 1.
    double V = 45, R = 35, I = 20, RlB = 0.10, LE = 1.2, T = 0.15, su = 0.045, da = 0.016, L = 0.15,
           sWL = 0.0005, LWL = 100, sR = 0.002, LR = 0.35, dM = 0, LM = 0;
    Integer Run(double& q) const {
        return HeatFluxTypeB(V, R, I, RlB, LE, T, su, da, L, sWL, LWL, sR, LR, dM, LM, q);
    }
};

struct TBLimit {
    double su = 0.045, LE = 1.2, sWL = 0.0005, LWL = 100, L = 0.15, da = 0.016, T = 0.15, FMax = 29, I = 20,
           DTH = 19.576151889712175;
    Integer Run(double& qG) const { return LimitCurveTypeB(su, LE, sWL, LWL, L, da, T, FMax, I, DTH, qG); }
};

// This is 10 / ln(25 / 15), where 25 and 15 are supply and return above the room temperature.
// TBLimit repeats the number as its default, so the two must change together.
const double DThetaH = 19.576151889712175;  // of 45/35/20

// Texts are compared character by character, so a change of wording has to be made here as well.
// Codes 0 to 25 must each differ from the fallback text, and a new code 26 would break the loop
// over unknown codes.
TEST(FloorHeating, ErrorTexts) {
    EXPECT_EQ(FloorErrorText(0), QStringLiteral("Obliczenia zakończone sukcesem."));
    EXPECT_EQ(FloorErrorText(1), QStringLiteral("Argument spoza dopuszczalnego zakresu."));
    EXPECT_EQ(FloorErrorText(7), QStringLiteral("Zbyt mała średnica rury grzjenej."));
    EXPECT_EQ(FloorErrorText(14), QStringLiteral("Błędny zestaw temperatur Tz, Tp i Ti."));
    EXPECT_EQ(FloorErrorText(22), QStringLiteral("Wartość aT^mT musi być większa od zera."));
    EXPECT_EQ(FloorErrorText(24),
              QStringLiteral("Udział objętościowy \"Noppen\"??? spoza dopuszczalnego zakresu."));
    EXPECT_EQ(FloorErrorText(25), QStringLiteral("Wartość LambdaW spoza dopuszczalnego zakresu."));
    for (Integer Code : {-1, 26, 1000}) EXPECT_EQ(FloorErrorText(Code), QStringLiteral("Błąd nieznany.")) << Code;
    for (Integer Code = 0; Code <= 25; ++Code)
        EXPECT_NE(FloorErrorText(Code), QStringLiteral("Błąd nieznany.")) << Code;
}

TEST(FloorHeating, LogMeanTemperatureDifference) {
    double D = 0;
    EXPECT_EQ(LogMeanTempDiff(45, 35, 20, D), 0);
    EXPECT_NEAR(D, 19.58, 0.005);
    EXPECT_DOUBLE_EQ(D, 10 / std::log(25.0 / 15.0));
    EXPECT_EQ(LogMeanTempDiff(30, 40, 20, D), 0);  // return above supply: still positive
    // Numerator and logarithm change sign together: -10 / ln(10 / 20) gives 14.43.
    EXPECT_DOUBLE_EQ(D, -10 / std::log(0.5));
    // Failures keep the previous output.
    const struct {
        double V, R, I;
        // The first two rows fix the order of the checks: 20/20/20 also has return equal to room
        // and supply equal to return, yet it reports 11. The row with 5e-8 shows that supply and
        // return count as equal within a small tolerance, since the logarithm would otherwise
        // approach 0. Code 14 covers a room temperature lying between supply and return, where the
        // logarithm has no real value.
        Integer Code;
    } Failures[] = {{20, 35, 20, 11}, {20, 20, 20, 11}, {45, 20, 20, 12}, {45, 45, 20, 13},
                    {45, 45 + 5e-8, 20, 13}, {15, 25, 20, 14}, {25, 15, 20, 14}};
    for (const auto& F : Failures) {
        // A fresh marker for each row shows that a failing call didn't write to D. The other
        // calculations tested here behave differently and set their output to EmptyFloat.
        D = 123;
        EXPECT_EQ(LogMeanTempDiff(F.V, F.R, F.I, D), F.Code) << F.V << " " << F.R << " " << F.I;
        EXPECT_EQ(D, 123);
    }
}

TEST(FloorHeating, LimitFactorAndStudCorrection) {
    double Phi = 0;
    EXPECT_EQ(LimitFactorPhi(29, 20, Phi), 0);
    EXPECT_DOUBLE_EQ(Phi, 1);
    EXPECT_EQ(LimitFactorPhi(35, 20, Phi), 0);
    // Both readings fit ((floor - room) / 9)^1.1: 9 / 9 gives 1 for 29 over 20, and 15 / 9 gives
    // 1.754 for 35 over 20.
    EXPECT_ORACLE(Phi, 1.7540162985815426);
    // A floor no warmer than the room is an error and not a factor of 0, hence 23 for equal
    // temperatures too.
    EXPECT_EQ(LimitFactorPhi(20, 20, Phi), 23);
    EXPECT_EQ(Phi, EmptyFloat);
    EXPECT_EQ(LimitFactorPhi(19, 20, Phi), 23);

    double L = 0;
    EXPECT_EQ(StudCorrectedLambda(1.2, 0.3, 0.1, L), 0);
    // The result is a mean weighted by volume share: 1.08 + 0.03 = 1.11.
    EXPECT_DOUBLE_EQ(L, 0.9 * 1.2 + 0.1 * 0.3);
    EXPECT_EQ(StudCorrectedLambda(1.2, 0.3, 0, L), 0);
    EXPECT_DOUBLE_EQ(L, 1.2);
    EXPECT_EQ(StudCorrectedLambda(1.2, 0.3, 0.15 + 5e-8, L), 0);  // upper bounds admit 1e-7
    EXPECT_EQ(StudCorrectedLambda(1.2, 0.3, 0.1500002, L), 24);
    EXPECT_EQ(L, EmptyFloat);
    EXPECT_EQ(StudCorrectedLambda(1.2, 0.3, -0.01, L), 24);
    // A negative stud conductivity is refused, but 0 is allowed and merely drops the second term,
    // as the next call shows.
    EXPECT_EQ(StudCorrectedLambda(1.2, -1, 0.1, L), 25);
    EXPECT_EQ(StudCorrectedLambda(1.2, 0, 0.1, L), 0);
}

// The inputs sit on table knots, so no interpolation enters and the result can be redone by hand.
// The spacing of 0.15 makes mT equal to -1, which is why 1.156 appears as a divisor. Dividing q by
// the temperature difference leaves the product of the factors, about 3.466.
TEST(FloorHeating, TypeACHandCheckableCase) {
    double q = 0;
    ASSERT_EQ(TAC{}.Run(q), 0);
    // mU = mD = 0, aB = 0.1375926 / 0.2300926 = 0.597988, aT^mT = 1 / 1.156, B = 6.7.
    EXPECT_NEAR(q / DThetaH, 6.7 * (0.1375926 / 0.2300926) / 1.156, 1e-12);
    EXPECT_NEAR(q, 67.848, 0.0005);
    EXPECT_ORACLE(q, 67.847948473746129);

    double qG = 0;
    // The curve takes su and lambdaE as the ratio 0.045 / 1.2 = 0.0375. With a floor 9 K above the
    // room phi is 1, leaving 76.3 * 19.576^0.076 = 95.65.
    ASSERT_EQ(LimitCurveTypeAC(0.045, 1.2, 0.15, 29, 20, DThetaH, qG), 0);
    EXPECT_NEAR(qG, 76.3 * std::pow(DThetaH, 0.076), 1e-9);  // at knots: BG 76.3, nG 0.076, phi 1
    EXPECT_NEAR(qG, 95.652, 0.0005);
}

TEST(FloorHeating, TypeACOffTheKnotsAndWideSpacing) {
    TAC Off;
    // Spacing, covering resistance, screed and diameter all move away from the hand-checkable
    // case, so the splines and the exponents mU and mD now affect the result.
    Off.T = 0.125;
    Off.RlB = 0.075;
    Off.su = 0.05;
    Off.da = 0.016;
    double q = 0;
    ASSERT_EQ(Off.Run(q), 0);
    EXPECT_NEAR(q, 75.487, 0.0005);
    EXPECT_ORACLE(q, 75.486654113721031);
    double qG = 0;
    ASSERT_EQ(LimitCurveTypeAC(0.05, 1.2, 0.125, 29, 20, DThetaH, qG), 0);
    EXPECT_NEAR(qG, 98.232, 0.0005);
    EXPECT_ORACLE(qG, 98.232374334180221);

    // T = 0.45 is computed at 0.375 and scaled by 0.375 / 0.45, the limit curve likewise.
    TAC Wide, AtMax;
    Wide.T = 0.45;
    AtMax.T = 0.375;
    double qWide = 0, qMax = 0;
    ASSERT_EQ(Wide.Run(qWide), 0);
    ASSERT_EQ(AtMax.Run(qMax), 0);
    EXPECT_NEAR(qWide, 36.600, 0.0005);
    EXPECT_ORACLE(qWide, 36.600074725223408);
    // The factor is 0.8333, so 36.600 corresponds to 43.920 at the widest tabulated spacing.
    // Comparing two runs tests the scaling rule separately from the table values.
    EXPECT_DOUBLE_EQ(qWide, qMax * 0.375 / 0.45);
    double qGWide = 0, qGMax = 0;
    ASSERT_EQ(LimitCurveTypeAC(0.045, 1.2, 0.45, 29, 20, DThetaH, qGWide), 0);
    ASSERT_EQ(LimitCurveTypeAC(0.045, 1.2, 0.375, 29, 20, DThetaH, qGMax), 0);
    EXPECT_ORACLE(qGWide, 50.587091332894829);
    EXPECT_DOUBLE_EQ(qGWide, qGMax * 0.375 / 0.45);
}

TEST(FloorHeating, TypeACPipeVariants) {
    // A sheathed pipe (da < dM) and a pipe of another material, both off the reference.
    TAC Sheathed;
    Sheathed.V = 50, Sheathed.R = 40, Sheathed.RlB = 0.05, Sheathed.LE = 1.5, Sheathed.T = 0.2, Sheathed.su = 0.03,
    Sheathed.da = 0.017, Sheathed.sR = 0.0015, Sheathed.LR = 0.4, Sheathed.dM = 0.020, Sheathed.LM = 0.25;
    double q = 0;
    ASSERT_EQ(Sheathed.Run(q), 0);
    EXPECT_ORACLE(q, 95.099525740537175);
    TAC Pex;
    // lambdaE 2.0 is the highest value accepted; 2.0000002 gives code 2. su / lambdaE is 0.01,
    // which the heat flux accepts although LimitCurveTypeAC refuses that ratio with code 6.
    Pex.V = 40, Pex.R = 30, Pex.RlB = 0, Pex.LE = 2.0, Pex.T = 0.1, Pex.su = 0.02, Pex.da = 0.025, Pex.sR = 0.0023;
    ASSERT_EQ(Pex.Run(q), 0);
    EXPECT_ORACLE(q, 128.53872695469576);
}

TEST(FloorHeating, TypeB) {
    const struct {
        const char* Name;
        // The order of these fields must match the columns of the rows below. lambdaE, wall
        // thickness, pipe conductivity and room temperature are not listed and keep the defaults
        // of TB. KWL is (sWL * LWL + bu * su * lambdaE) / 0.125, so rows with 0.001 and 200
        // already reach 1.6 through the element alone, whatever the screed adds.
        double RlB, T, su, da, L, sWL, LWL, V, R, dM, LM, Expected;
    } Cases[] = {
        {"KWL above 1, element as wide as T", 0.1, 0.15, 0.045, 0.016, 0.15, 0.001, 200, 45, 35, 0, 0,
         70.242845583106671},
        {"KWL above 1, no element width", 0.1, 0.15, 0.045, 0.016, 0, 0.001, 200, 45, 35, 0, 0, 62.611065080009716},
        {"KWL between 0.5 and 1", 0.1, 0.15, 0.045, 0.016, 0.15, 0.0005, 100, 45, 35, 0, 0, 67.146985842184321},
        {"KWL below 0.5, narrow element", 0.05, 0.2, 0.045, 0.018, 0.1, 0.0002, 100, 45, 35, 0, 0,
         69.959379605276226},
        {"T above 0.375, sheathed pipe", 0.15, 0.45, 0.06, 0.020, 0.4, 0.001, 200, 50, 40, 0.022, 0.3,
         41.327954423389166},
        {"T = 0.05", 0.1, 0.05, 0.045, 0.016, 0.05, 0.001, 200, 45, 35, 0, 0, 77.996216188487608},
    };
    for (const auto& C : Cases) {
        TB In;
        In.RlB = C.RlB, In.T = C.T, In.su = C.su, In.da = C.da, In.L = C.L, In.sWL = C.sWL, In.LWL = C.LWL,
        In.V = C.V, In.R = C.R, In.dM = C.dM, In.LM = C.LM;
        double q = 0;
        // A failed ASSERT ends the whole test, so later rows are not run once one of them returns
        // a code.
        ASSERT_EQ(In.Run(q), 0) << C.Name;
        EXPECT_ORACLE(q, C.Expected) << C.Name;
    }
}

// KWL exactly 0.5 and 1.0 read the second aWL table, which has no diameter axis; just below 0.5 and
// above 1.0 the diameter table is read and refuses a 25 mm pipe.
TEST(FloorHeating, TypeBElementConductanceBranchEdges) {
    // The diameter serves as a probe: 0.025 lies outside the diameter table, so code 8 reveals
    // that this table was read and code 0 that it was not. With bu and lambdaE both 1, KWL is
    // simply (sWL * LWL + su) / 0.125. Thus 0.0625 gives 0.5, 0.0624 gives 0.4992, and 0.125 +
    // 0.00125 gives 1.01.
    TB In;
    In.T = 0.1;  // bu = 1
    In.LE = 1.0;
    In.sWL = 0;
    In.L = 0.1;
    In.da = 0.025;
    const struct {
        // Holds the product sWL * LWL. The loop divides it by the default LWL of 100 to get the
        // thickness, so 0.00125 becomes 0.0000125.
        double su, sWLLWL;
        Integer Code;
    } Cases[] = {
        {0.0625, 0, 0},         // KWL 0.5
        {0.0624, 0, 8},         // KWL 0.4992: the diameter table
        {0.125, 0, 0},          // KWL 1.0
        {0.125, 0.00125, 8},    // KWL 1.01: extrapolation from the diameter table's KWL 0 slab
    };
    for (const auto& C : Cases) {
        In.su = C.su;
        In.sWL = C.sWLLWL / In.LWL;
        double q = 0;
        EXPECT_EQ(In.Run(q), C.Code) << C.su << " " << C.sWLLWL;
    }
}

// The flux must grow with the element width between the two end points, none and the full spacing.
TEST(FloorHeating, TypeBElementWidth) {
    TB Full, None, Narrow;
    None.L = 0;
    Narrow.L = 0.075;
    double qFull = 0, qNone = 0, qNarrow = 0;
    ASSERT_EQ(Full.Run(qFull), 0);
    ASSERT_EQ(None.Run(qNone), 0);
    ASSERT_EQ(Narrow.Run(qNarrow), 0);
    EXPECT_LT(qNone, qNarrow);
    EXPECT_LT(qNarrow, qFull);
    // L = 0 is the value without an element.
    TB Bare;
    // This case keeps L at the full spacing but takes the element's thickness away, so KWL comes
    // from the screed alone. It must match L = 0 exactly, which ties the lower end of the width
    // interpolation to a construction without an element.
    Bare.sWL = 0;
    double qBare = 0;
    ASSERT_EQ(Bare.Run(qBare), 0);
    EXPECT_DOUBLE_EQ(qNone, qBare);
    TB Wider;
    Wider.L = 0.15 + 5e-8;  // within the tolerance: treated as L = T
    double qWider = 0;
    ASSERT_EQ(Wider.Run(qWider), 0);
    EXPECT_DOUBLE_EQ(qWider, qFull);
}

TEST(FloorHeating, TypeBLimitCurve) {
    const struct {
        // lambdaE and the room temperature stay at the TBLimit defaults. The first two rows differ
        // only in L and show the limit rising with the element width, from 90.93 to 91.15. The
        // last row has a spacing above 0.375, and its DTH of 24.663 is 10 / ln(30 / 20), as for
        // 50/40/20.
        double su, sWL, LWL, L, da, T, FMax, DTH, Expected;
    } Cases[] = {
        {0.045, 0.0005, 100, 0.1, 0.016, 0.15, 29, 19.576151889712175, 90.934381007886557},
        {0.045, 0.0005, 100, 0.15, 0.016, 0.15, 29, 19.576151889712175, 91.153085158861344},
        {0.045, 0.0002, 100, 0.2, 0.018, 0.3, 35, 19.576151889712175, 99.10681766445299},
        {0.06, 0.001, 100, 0.4, 0.02, 0.45, 33, 24.663034623764318, 93.118191629945102},
    };
    for (const auto& C : Cases) {
        TBLimit In;
        In.su = C.su, In.sWL = C.sWL, In.LWL = C.LWL, In.L = C.L, In.da = C.da, In.T = C.T, In.FMax = C.FMax,
        In.DTH = C.DTH;
        double qG = 0;
        ASSERT_EQ(In.Run(qG), 0) << C.Expected;
        EXPECT_ORACLE(qG, C.Expected);
    }
}

TEST(FloorHeating, SurfaceElements) {
    double q = 0;
    // The signature is as long as the one for piped types, though several arguments have no
    // effect. The second call proves it by passing 99 where this one passes 0.
    ASSERT_EQ(HeatFluxSurfaceElements(45, 35, 20, 0.1, 1.2, 0, 0.045, 0, 0, 0, 0, 0, q), 0);
    EXPECT_ORACLE(q, 82.520898254503919);
    ASSERT_EQ(HeatFluxSurfaceElements(40, 30, 20, 0, 1.5, 99, 0.05, 99, 99, 99, 99, 99, q), 0);  // unused args
    EXPECT_ORACLE(q, 108.610961840214);
    double qG = 0;
    ASSERT_EQ(LimitSurfaceElements(35, 20, 999, qG), 0);
    // This is 100 times the phi of 1.7540 found for the same temperatures in the limit factor
    // test, so the 999 has no influence.
    EXPECT_ORACLE(qG, 175.40162985815426);
    EXPECT_EQ(LimitSurfaceElements(20, 20, 10, qG), 23);
    EXPECT_EQ(qG, EmptyFloat);
}

TEST(FloorHeating, TableReadingsAgainstAnIndependentSpline) {
    using namespace EN1264Tables;
    const struct {
        const char* Name;
        // Wrapping each reading in a lambda hides the differing number of table coordinates, so
        // one loop can run them all. For the aWL readings the spacing comes first and KWL last,
        // with the diameter between them in the 3-D one. The readings named "beyond" expect
        // extrapolated values with code 0: aU accepts a spacing of 0.04 and a resistance of 0.16,
        // while HeatFluxTypeAC refuses them with codes 4 and 3.
        std::function<Integer(double&)> Read;
        double Expected;
    } Cases[] = {
        {"aU off", [](double& v) { return aU(0.125, 0.075, v); }, 1.0418486279545807},
        {"aD off", [](double& v) { return aD(0.125, 0.075, v); }, 1.0280919284914258},
        {"aU knot", [](double& v) { return aU(0.05, 0, v); }, 1.069},
        {"aU beyond", [](double& v) { return aU(0.04, 0.16, v); }, 1.0370372105234666},
        {"aD beyond", [](double& v) { return aD(0.04, 0.16, v); }, 1.0097359640164376},
        {"BG off", [](double& v) { return BG_AC(0.125, 0.04, v); }, 84.681018488516074},
        {"nG off", [](double& v) { return nG_AC(0.125, 0.04, v); }, 0.048880291604161533},
        {"BG", [](double& v) { return BG_AC(0.3, 0.05, v); }, 43.818309804904352},
        {"nG", [](double& v) { return nG_AC(0.3, 0.05, v); }, 0.21273434876312575},
        {"nG knot 0.2625", [](double& v) { return nG_AC(0.2625, 0.03, v); }, 0.19578508060183034},
        {"bu", [](double& v) { return bu(0.175, v); }, 0.57460927731932987},
        {"bu", [](double& v) { return bu(0.4, v); }, 0.062168319857742189},
        {"bu", [](double& v) { return bu(0.12, v); }, 0.92710001500375094},
        {"a-infinity", [](double& v) { return aInf(0.25, v); }, 1.0781456250082999},
        {"a-infinity beyond its 8 knots", [](double& v) { return aInf(0.45, v); }, 1.0811186805306563},
        {"a-infinity", [](double& v) { return aInf(0.06, v); }, 1.0040006023664394},
        {"aK", [](double& v) { return aK(0.25, v); }, 0.87612669462415216},
        {"aK", [](double& v) { return aK(0.32, v); }, 0.79527223195694441},
        {"aK before", [](double& v) { return aK(0.04, v); }, 0.996673196304519},
        {"aWL 2-D", [](double& v) { return aWL2D(0.125, 0.75, v); }, 0.97507058094177057},
        {"aWL 2-D", [](double& v) { return aWL2D(0.26, 0.55, v); }, 0.8717276467299846},
        {"aWL 3-D", [](double& v) { return aWL3D(0.125, 0.017, 0.25, v); }, 0.84367668723069356},
        {"aWL 3-D", [](double& v) { return aWL3D(0.2, 0.021, 0.45, v); }, 0.87909223742951126},
        {"aWL 3-D", [](double& v) { return aWL3D(0.11, 0.015, 0.05, v); }, 0.56853848987055666},
        {"aWL 3-D knot", [](double& v) { return aWL3D(0.05, 0.014, 0, v); }, 0.82},
        {"aWL 3-D knot", [](double& v) { return aWL3D(0.3, 0.02, 0.3, v); }, 0.72},
        {"BG type B", [](double& v) { return BG_B(0.5, 0.2, v); }, 64.60705467372135},
        {"nG type B", [](double& v) { return nG_B(0.5, 0.2, v); }, 0.083343915343915331},
        {"BG type B", [](double& v) { return BG_B(1.2, 0.3, v); }, 72.676952380952386},
        {"nG type B", [](double& v) { return nG_B(1.2, 0.3, v); }, 0.062958095238095244},
        {"BG type B knot", [](double& v) { return BG_B(1.0, 0.15, v); }, 89},
    };
    for (const auto& C : Cases) {
        double v = 0;
        ASSERT_EQ(C.Read(v), 0) << C.Name;
        // The tolerance is absolute and much tighter than Rel, so reading errors show up here
        // before they are mixed into a heat flux.
        EXPECT_NEAR(v, C.Expected, 1e-12) << C.Name;
    }
    // The published rounded readings.
    double v = 0;
    // The return codes can be dropped from here on because the loop above has asserted the same
    // readings with the same coordinates. Each tolerance is half a unit of the last digit given:
    // 5e-7 for six decimals, 5e-5 for four.
    bu(0.175, v);
    EXPECT_NEAR(v, 0.574609, 5e-7);
    aInf(0.25, v);
    EXPECT_NEAR(v, 1.078146, 5e-7);
    aK(0.25, v);
    EXPECT_NEAR(v, 0.876127, 5e-7);
    aU(0.125, 0.075, v);
    EXPECT_NEAR(v, 1.041849, 5e-7);
    aD(0.125, 0.075, v);
    EXPECT_NEAR(v, 1.028092, 5e-7);
    BG_AC(0.125, 0.04, v);
    EXPECT_NEAR(v, 84.6810, 5e-5);
    nG_AC(0.125, 0.04, v);
    EXPECT_NEAR(v, 0.048880, 5e-7);
    // The slab KWL 0.5 of the diameter table and the KWL 0.5 column of the second table agree.
    for (double T : {0.05, 0.12, 0.3, 0.45}) {
        double A = 0, B = 0;
        aWL3D(T, 0.016, 0.5, A);
        aWL2D(T, 0.5, B);
        EXPECT_NEAR(A, B, 1e-12) << T;
    }
}

// Every error code that an input can cause, with the output left empty.
TEST(FloorHeating, ErrorCodes) {
    const double D = DThetaH;
    // Each row spoils a valid input just enough to cause one code. Rows with two or more faults
    // pin the order of the checks: supply equal to room (11) wins over all the rest, and the
    // covering resistance (3) wins over lambdaE (2). Reordering checks in the code under test can
    // therefore break these rows even when each check is still correct.
    const struct {
        const char* Name;
        // Type B rows that lower T below 0.15 lower L with it, to keep clear of the L > T fault.
        // Rows aimed at the diameter table set sWL to 0, which leaves KWL at bu * 0.054 / 0.125,
        // below 0.432 while bu is below 1.
        std::function<Integer(double&)> Run;
        // Some worked limits: su 0.192 over 1.2 is 0.16 and gives 6; su 0.01 with bu and lambdaE 1
        // gives KWL 0.08 and code 9. A wall of 0.01 in a 0.020 pipe leaves no bore and gives 18. A
        // negative temperature difference gives 1, as it has no real value under a fractional
        // exponent.
        Integer Code;
    } Cases[] = {
        {"lambdaE 0.5 before aT", [](double& q) { TAC In; In.LE = 0.5; return In.Run(q); }, 2},
        {"lambdaE 2.0000002", [](double& q) { TAC In; In.LE = 2.0000002; return In.Run(q); }, 2},
        {"limit A/C lambdaE 0", [D](double& q) { return LimitCurveTypeAC(0.045, 0, 0.15, 29, 20, D, q); }, 2},
        {"type B lambdaE 0", [](double& q) { TB In; In.LE = 0; return In.Run(q); }, 2},
        {"surface lambdaE 0",
         [](double& q) { return HeatFluxSurfaceElements(45, 35, 20, 0.1, 0, 0, 0.045, 0, 0, 0, 0, 0, q); }, 2},
        {"RlB 0.16", [](double& q) { TAC In; In.RlB = 0.16; return In.Run(q); }, 3},
        {"RlB 0.16 with lambdaE 0.5", [](double& q) { TAC In; In.RlB = 0.16; In.LE = 0.5; return In.Run(q); }, 3},
        {"RlB negative", [](double& q) { TAC In; In.RlB = -0.01; return In.Run(q); }, 3},
        {"surface RlB 0.2",
         [](double& q) { return HeatFluxSurfaceElements(45, 35, 20, 0.2, 1.2, 0, 0.045, 0, 0, 0, 0, 0, q); }, 3},
        {"T 0.04", [](double& q) { TAC In; In.T = 0.04; return In.Run(q); }, 4},
        {"limit A/C T 0.04", [D](double& q) { return LimitCurveTypeAC(0.045, 1.2, 0.04, 29, 20, D, q); }, 4},
        {"type B T 0.04", [](double& q) { TB In; In.T = 0.04; In.L = 0.04; return In.Run(q); }, 4},
        {"type B T 0.4500002", [](double& q) { TB In; In.T = 0.4500002; In.L = 0.4; return In.Run(q); }, 4},
        {"limit B T 0.5", [](double& q) { TBLimit In; In.T = 0.5; In.L = 0.4; return In.Run(q); }, 4},
        {"su 0.014", [](double& q) { TAC In; In.su = 0.014; return In.Run(q); }, 5},
        {"limit A/C su/lambdaE 0.01", [D](double& q) { return LimitCurveTypeAC(0.012, 1.2, 0.15, 29, 20, D, q); }, 6},
        {"limit A/C su/lambdaE 0.06", [D](double& q) { return LimitCurveTypeAC(0.072, 1.2, 0.15, 29, 20, D, q); }, 6},
        {"type B s 0.16", [](double& q) { TB In; In.su = 0.192; return In.Run(q); }, 6},
        {"surface s 0.01",
         [](double& q) { return HeatFluxSurfaceElements(45, 35, 20, 0.1, 1.2, 0, 0.012, 0, 0, 0, 0, 0, q); }, 6},
        {"da 0.009", [](double& q) { TAC In; In.da = 0.009; return In.Run(q); }, 7},
        {"type B da 0.013 in the diameter table",
         [](double& q) { TB In; In.sWL = 0; In.da = 0.013; In.T = 0.2; In.L = 0.2; return In.Run(q); }, 7},
        {"da 0.032", [](double& q) { TAC In; In.da = 0.032; return In.Run(q); }, 8},
        {"da 0.0300002", [](double& q) { TAC In; In.da = 0.0300002; return In.Run(q); }, 8},
        {"type B da 0.023 in the diameter table",
         [](double& q) { TB In; In.sWL = 0; In.da = 0.023; In.T = 0.2; In.L = 0.2; return In.Run(q); }, 8},
        {"type B KWL negative", [](double& q) { TB In; In.LWL = -100; return In.Run(q); }, 9},
        {"limit B KWL 0.08",
         [](double& q) { TBLimit In; In.su = 0.01; In.LE = 1.0; In.sWL = 0; In.T = 0.1; In.L = 0.1; return In.Run(q); },
         9},
        {"limit B KWL 1.9", [](double& q) { TBLimit In; In.sWL = 0.001; In.LWL = 200; return In.Run(q); }, 9},
        {"type B L > T", [](double& q) { TB In; In.L = 0.2; return In.Run(q); }, 10},
        {"type B L negative", [](double& q) { TB In; In.L = -0.01; return In.Run(q); }, 10},
        {"limit B L > T", [](double& q) { TBLimit In; In.L = 0.16; return In.Run(q); }, 10},
        {"supply = room before anything else",
         [](double& q) { TAC In; In.V = 20; In.RlB = 0.16; In.LE = 0.5; In.T = 0.04; return In.Run(q); }, 11},
        {"return = room", [](double& q) { TB In; In.R = 20; return In.Run(q); }, 12},
        {"supply = return",
         [](double& q) { return HeatFluxSurfaceElements(40, 40, 20, 0.1, 1.2, 0, 0.045, 0, 0, 0, 0, 0, q); }, 13},
        {"supply below room, return above", [](double& q) { TAC In; In.V = 15; In.R = 25; return In.Run(q); }, 14},
        {"pipe lambda 0", [](double& q) { TAC In; In.LR = 0; return In.Run(q); }, 16},
        {"type B pipe lambda 0", [](double& q) { TB In; In.LR = 0; return In.Run(q); }, 16},
        {"sheath lambda 0", [](double& q) { TAC In; In.da = 0.017; In.dM = 0.02; In.LM = 0; return In.Run(q); }, 17},
        {"wall of half the diameter", [](double& q) { TAC In; In.sR = 0.01; return In.Run(q); }, 18},
        {"no wall", [](double& q) { TAC In; In.sR = 0; return In.Run(q); }, 18},
        {"sheathed, wall too thick",
         [](double& q) { TAC In; In.da = 0.017; In.dM = 0.02; In.LM = 0.3; In.sR = 0.0085; return In.Run(q); }, 18},
        {"sheath hardly above the pipe",
         [](double& q) { TAC In; In.dM = 0.02 + 5e-8; In.LM = 0.3; return In.Run(q); }, 19},
        {"limit A/C floor at room", [D](double& q) { return LimitCurveTypeAC(0.045, 1.2, 0.15, 20, 20, D, q); }, 23},
        {"limit B floor below room", [](double& q) { TBLimit In; In.FMax = 18; return In.Run(q); }, 23},
        {"not finite", [](double& q) { TAC In; In.T = std::nan(""); return In.Run(q); }, 1},
        {"limit of a cooling flow",
         [](double& q) { return LimitCurveTypeAC(0.045, 1.2, 0.15, 29, 20, -7.2, q); }, 1},
    };
    for (const auto& C : Cases) {
        // The starting value 42 makes sure that EmptyFloat was written by the failing call itself.
        double q = 42;
        EXPECT_EQ(C.Run(q), C.Code) << C.Name;
        EXPECT_EQ(q, EmptyFloat) << C.Name;
    }
}

// |1/B| <= 1e-7: reached in type B by a very small pipe, where the reference pipe term dominates.
// The pole is found by bisection on the diameter, using the sign of q on both sides of it.
TEST(FloorHeating, ErrorCodeFifteenAtThePoleOfB) {
    TB In;
    In.RlB = 0;  // r = 1: B alone decides the sign of q
    In.T = 0.1;
    In.LE = 1.0;
    In.su = 0.0625;  // KWL 0.5: the table without a diameter axis
    In.sWL = 0;
    In.L = 0.1;
    // The wall has to be positive, since 0 gives code 18, and twice its thickness has to fit
    // inside the smallest diameter tried.
    In.sR = 1e-6;
    // Lo must keep giving a negative q and Hi a positive one. B changes sign by passing through
    // infinity, not zero, so the point enclosed between them is where 1/B vanishes. The table in
    // use here admits a 4 mm pipe.
    double Lo = 0.00401, Hi = 0.02, q = 0;
    // The comma expression sets the diameter first and yields the code of the run. Its own
    // parentheses keep the macro from taking the comma as an argument separator.
    ASSERT_EQ((In.da = Lo, In.Run(q)), 0);
    ASSERT_LT(q, 0);
    ASSERT_EQ((In.da = Hi, In.Run(q)), 0);
    ASSERT_GT(q, 0);
    Integer Code = 0;
    // Halving stops at the first nonzero code. The 200 steps are merely a bound, as the interval
    // shrinks to neighbouring doubles after about 55.
    for (int Step = 0; Step < 200 && Code == 0; ++Step) {
        In.da = (Lo + Hi) / 2;
        Code = In.Run(q);
        // The conditional picks which bound to overwrite, so the signs at Lo and Hi are kept.
        // After a failure q holds EmptyFloat and its sign means nothing, hence the test of Code
        // first.
        if (Code == 0) (q < 0 ? Lo : Hi) = In.da;
    }
    // Fails both when the search never met the pole and when some other error ended it.
    EXPECT_EQ(Code, 15);
    EXPECT_EQ(q, EmptyFloat);
}

}  // namespace
