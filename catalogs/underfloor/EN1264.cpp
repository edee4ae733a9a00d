/*
 * Calculates the heat flux of floor heating systems and the highest flux a given floor temperature
 * allows, for types A/C and B and for surface elements. The flux operations turn supply, return
 * and room temperature into one logarithmic difference, build a product of factors from formulas
 * and spline-read tables, and correct it for the pipe through FactorB. The limit operations take
 * that difference ready-made, so it has to be calculated first. Failures travel upwards as nonzero
 * Integer codes, and FloorErrorText turns a code into its message. Flux and limit outputs are
 * EmptyFloat from the first statement until Finish stores a finite value, so a failed call leaves
 * no old number behind.
 */
#include "EN1264.h"

#include "catalogs/underfloor/Spline.h"
#include "objects/tools/Tools.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Upper bounds admit this much more than their value (0.375 admits 0.3750001).
constexpr double UpperTolerance = 1e-7;

// The lower bound is exact and only the upper one has the tolerance. A NaN does not count as
// outside, since both comparisons are false.
bool Outside(double Value, double Low, double High) { return Value < Low || Value > High + UpperTolerance; }

// Every result that is not a finite number (a non-physical input that slipped past the checks) is
// reported with the general argument error instead of being handed on.
Integer Finish(double Value, double& Result) {
    // Catches infinities as well as NaN, for example from std::pow with a negative base and a
    // fractional exponent.
    if (!std::isfinite(Value)) {
        Result = EmptyFloat;
        return feArgument;
    }
    Result = Value;
    return feOK;
}

// ---- Coefficient tables ----

// Spacing axes.
constexpr double T8[] = {0.05, 0.075, 0.1, 0.15, 0.2, 0.225, 0.3, 0.375};
// Shared by several tables. The aInf spline uses only its first eight points, while aK, aWL and
// the type B curves use all nine.
constexpr double T9[] = {0.05, 0.075, 0.1, 0.15, 0.2, 0.225, 0.3, 0.375, 0.45};
// Has two points more than T8, 0.2625 and 0.3375, so nG_AC has ten rows where BG_AC has eight.
// Both axes end at 0.375, which is why the type A and C operations clamp the spacing there.
constexpr double T10[] = {0.05, 0.075, 0.1, 0.15, 0.2, 0.225, 0.2625, 0.3, 0.3375, 0.375};
// Covering resistance axis.
constexpr double RlB4[] = {0, 0.05, 0.10, 0.15};
// su / lambdaE axis.
constexpr double SuLe5[] = {0.0208333, 0.0291667, 0.0375, 0.0458333, 0.0541667};

// aU by T (rows) and RlB (columns).
constexpr double TabAU[8 * 4] = {
    1.069,  1.056, 1.043,  1.037,   //
    1.066,  1.053, 1.041,  1.035,   //
    1.063,  1.050, 1.039,  1.0335,  //
    1.057,  1.046, 1.035,  1.0305,  //
    1.051,  1.041, 1.0315, 1.0275,  //
    1.048,  1.038, 1.0295, 1.026,   //
    1.0395, 1.031, 1.024,  1.021,   //
    1.030,  1.024, 1.018,  1.016,
};

// aD by T and RlB.
constexpr double TabAD[8 * 4] = {
    1.013, 1.013, 1.012, 1.011,  //
    1.021, 1.019, 1.016, 1.014,  //
    1.029, 1.025, 1.022, 1.018,  //
    1.040, 1.034, 1.029, 1.024,  //
    1.046, 1.040, 1.035, 1.030,  //
    1.049, 1.043, 1.038, 1.033,  //
    1.053, 1.049, 1.044, 1.039,  //
    1.056, 1.051, 1.046, 1.042,
};

// BG of types A and C by T (8 rows) and su / lambdaE.
constexpr double TabBG_AC[8 * 5] = {
    91.5, 96.8, 100,  100,  100,   //
    83.5, 89.9, 96.3, 99.5, 100,   //
    75.4, 82.9, 89.3, 95.5, 98.8,  //
    61.3, 69.2, 76.3, 82.8, 87.8,  //
    48.2, 56.2, 63.1, 69.1, 74.5,  //
    42.5, 49.5, 56.5, 62.0, 67.1,  //
    26.8, 31.6, 36.4, 41.5, 46.0,  //
    13.4, 15.5, 18.2, 21.1, 24.1,
};

// nG of types A and C by T (10 rows) and su / lambdaE.
constexpr double TabNG_AC[10 * 5] = {
    0.005, 0.002, 0,     0,     0,      //
    0.021, 0.018, 0.011, 0.002, 0,      //
    0.043, 0.041, 0.033, 0.014, 0.005,  //
    0.085, 0.082, 0.076, 0.055, 0.038,  //
    0.130, 0.129, 0.123, 0.105, 0.083,  //
    0.154, 0.153, 0.146, 0.130, 0.110,  //
    0.196, 0.196, 0.190, 0.173, 0.150,  //
    0.253, 0.253, 0.245, 0.225, 0.200,  //
    0.321, 0.321, 0.310, 0.293, 0.265,  //
    0.421, 0.421, 0.405, 0.385, 0.354,
};

// bu by T (zero slope at the first point, natural at the last).
constexpr double BuT[] = {0.1, 0.15, 0.2, 0.225, 0.3, 0.375, 0.45};
// The value 1.0 and the zero slope at T = 0.1 continue the constant 1 that FactorBu returns below
// that spacing. At T = 0.45 bu is 0, so only the conducting element still adds to KWL.
constexpr double TabBu[] = {1.0, 0.7, 0.5, 0.43, 0.25, 0.1, 0.0};

// a-infinity by T (natural at the first point, zero slope at the last); the ninth entry, 1.1 at
// T = 0.45, is not part of the spline.
constexpr double TabAInf[9] = {1.0, 1.01, 1.02, 1.04, 1.06, 1.07, 1.09, 1.1, 1.1};
// Also cuts T9 off at 0.375 for this spline; FactorAWL uses the fixed 1.1 beyond that.
constexpr Integer AInfCount = 8;

// aK by T (zero slope at the first point, natural at the last).
constexpr double TabAK[9] = {1.0, 0.99, 0.98, 0.95, 0.92, 0.90, 0.82, 0.72, 0.60};

// aWL for 0.5 <= KWL <= 1 by T (rows) and KWL (columns).
constexpr double KWL6[] = {0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
// The last column is 1.0 for every spacing. The formula FactorAWL uses above KWL = 1 starts from
// that same value, so the two ranges join without a step.
constexpr double TabAWL2D[9 * 6] = {
    0.995, 0.998, 1.0,   1.0,   1.0,   1.0,  //
    0.979, 0.984, 0.99,  0.995, 0.998, 1.0,  //
    0.963, 0.972, 0.98,  0.988, 0.995, 1.0,  //
    0.924, 0.945, 0.96,  0.974, 0.99,  1.0,  //
    0.894, 0.921, 0.943, 0.961, 0.98,  1.0,  //
    0.88,  0.908, 0.934, 0.955, 0.975, 1.0,  //
    0.83,  0.87,  0.91,  0.94,  0.97,  1.0,  //
    0.815, 0.86,  0.9,   0.93,  0.97,  1.0,  //
    0.81,  0.86,  0.9,   0.93,  0.97,  1.0,
};

// aWL for KWL < 0.5: six grids for KWL = 0 .. 0.5, each by T (rows) and da (columns).
constexpr double KWLSlabs[] = {0, 0.1, 0.2, 0.3, 0.4, 0.5};
// The ends of this axis are the pipe diameter limits that FactorAWL checks before it reads the
// three-dimensional table.
constexpr double Da5[] = {0.014, 0.016, 0.018, 0.020, 0.022};
// The grid for KWL = 0.5 repeats the first column of TabAWL2D for each da. This makes both tables
// agree at the table spacings where FactorAWL switches between them, so a change to one needs the
// same change in the other.
constexpr double TabAWL3D[6 * 9 * 5] = {
    // KWL = 0
    0.82,  0.86,  0.90,  0.93,  0.96,   //
    0.59,  0.644, 0.70,  0.754, 0.80,   //
    0.488, 0.533, 0.576, 0.617, 0.658,  //
    0.387, 0.415, 0.444, 0.47,  0.505,  //
    0.337, 0.357, 0.379, 0.40,  0.422,  //
    0.32,  0.34,  0.357, 0.376, 0.396,  //
    0.288, 0.30,  0.315, 0.33,  0.344,  //
    0.266, 0.278, 0.29,  0.30,  0.312,  //
    0.25,  0.264, 0.28,  0.29,  0.30,   //
    // KWL = 0.1
    0.88,  0.905, 0.93,  0.955, 0.975,  //
    0.74,  0.776, 0.812, 0.836, 0.859,  //
    0.66,  0.693, 0.726, 0.76,  0.77,   //
    0.561, 0.58,  0.60,  0.621, 0.642,  //
    0.49,  0.51,  0.53,  0.55,  0.57,   //
    0.467, 0.485, 0.504, 0.522, 0.54,   //
    0.435, 0.444, 0.453, 0.462, 0.472,  //
    0.411, 0.421, 0.434, 0.446, 0.46,   //
    0.41,  0.42,  0.43,  0.44,  0.45,   //
    // KWL = 0.2
    0.92,  0.937, 0.955, 0.97,  0.985,  //
    0.845, 0.865, 0.885, 0.893, 0.902,  //
    0.81,  0.821, 0.832, 0.843, 0.855,  //
    0.735, 0.745, 0.755, 0.765, 0.775,  //
    0.68,  0.688, 0.695, 0.703, 0.71,   //
    0.655, 0.663, 0.67,  0.678, 0.685,  //
    0.585, 0.592, 0.60,  0.608, 0.615,  //
    0.55,  0.558, 0.565, 0.573, 0.58,   //
    0.55,  0.555, 0.56,  0.565, 0.57,   //
    // KWL = 0.3
    0.95,  0.96,  0.97,  0.98,  0.99,   //
    0.92,  0.925, 0.93,  0.935, 0.94,   //
    0.90,  0.905, 0.91,  0.915, 0.92,   //
    0.855, 0.855, 0.855, 0.855, 0.855,  //
    0.80,  0.80,  0.80,  0.80,  0.80,   //
    0.79,  0.79,  0.79,  0.79,  0.79,   //
    0.72,  0.72,  0.72,  0.72,  0.72,   //
    0.69,  0.69,  0.69,  0.69,  0.69,   //
    0.68,  0.68,  0.68,  0.68,  0.68,   //
    // KWL = 0.4
    0.97,  0.978, 0.985, 0.99,  0.995,  //
    0.965, 0.964, 0.963, 0.962, 0.96,   //
    0.94,  0.94,  0.94,  0.94,  0.94,   //
    0.895, 0.895, 0.895, 0.895, 0.895,  //
    0.86,  0.86,  0.86,  0.86,  0.86,   //
    0.84,  0.84,  0.84,  0.84,  0.84,   //
    0.78,  0.78,  0.78,  0.78,  0.78,   //
    0.76,  0.76,  0.76,  0.76,  0.76,   //
    0.75,  0.75,  0.75,  0.75,  0.75,   //
    // KWL = 0.5
    0.995, 0.995, 0.995, 0.995, 0.995,  //
    0.979, 0.979, 0.979, 0.979, 0.979,  //
    0.963, 0.963, 0.963, 0.963, 0.963,  //
    0.924, 0.924, 0.924, 0.924, 0.924,  //
    0.894, 0.894, 0.894, 0.894, 0.894,  //
    0.88,  0.88,  0.88,  0.88,  0.88,   //
    0.83,  0.83,  0.83,  0.83,  0.83,   //
    0.815, 0.815, 0.815, 0.815, 0.815,  //
    0.81,  0.81,  0.81,  0.81,  0.81,
};

// Limit curves of type B by KWL (rows) and T (columns). Only the rows for KWL 0.1, 1.0 and 1.5 are
// known here; the curves are read across those three.
constexpr double KWLB[] = {0.1, 1.0, 1.5};
constexpr double TabBG_B[3 * 9] = {
    92.0,  86.7,  79.4,  64.8, 50.8, 45.8, 27.5, 9.9,  0.0,   //
    100.0, 98.5,  96.5,  89.0, 80.7, 76.6, 65.4, 51.4, 37.3,  //
    100.0, 100.0, 100.0, 98.6, 94.8, 91.7, 83.0, 71.0, 53.4,
};
// Must keep the same layout as TabBG_B, because LimitCurveTypeB reads both at the same KWL and T.
constexpr double TabNG_B[3 * 9] = {
    0.0029, 0.017, 0.032, 0.067, 0.122, 0.151, 0.235, 0.333, 1.0,    //
    0.0,    0.005, 0.01,  0.024, 0.044, 0.053, 0.083, 0.11,  0.143,  //
    0.0,    0.0,   0.0,   0.009, 0.02,  0.025, 0.04,  0.055, 0.07,
};

// Sets the spline up anew on each call and keeps nothing between calls. The local buffer holds one
// value per table point, so n must not exceed 16; the tables read here have 7, 8 or 9 points. An
// end takes either a slope or SplineNaturalEnd.
Integer Spline1D(const double* xa, const double* ya, Integer n, double yp1, double ypn, double x, double& y) {
    double y2[16];
    SplineSetup(xa, ya, n, yp1, ypn, y2);
    return SplineEval(xa, ya, y2, n, x, y);
}

// ---- Shared steps ----

// The factor B from 1/B = 1/B0 + (1.1/pi) * Product * Spacing * (pipe terms), sheathed when da < dM.
Integer FactorB(double B0, double Product, double Spacing, double da, double sR, double LambdaR, double dM,
                double LambdaM, double& B) {
    double PipeTerms;
    // A dM that is not above da means a pipe without a sheath, and LambdaM is then not looked at.
    // With a sheath the checks run first because each logarithm and division below needs positive
    // diameters, conductivities and wall thickness.
    if (da < dM) {
        if (da < 1e-7) return fePipeTooSmall;
        // A sheath thinner than this tolerance is an error and does not fall back to the
        // unsheathed formula.
        if (da + 1e-7 > dM) return feSheathTooSmall;
        if (LambdaR < 1e-7) return fePipeLambda;
        if (LambdaM < 1e-7) return feSheathLambda;
        if (da - 2 * sR < 1e-7 || sR < 1e-7) return feWallThickness;
        // Sheath and pipe wall add up as resistances. The subtracted reference wall is taken at
        // the outer diameter dM here, not at da.
        PipeTerms = std::log(dM / da) / (2 * LambdaM) + std::log(da / (da - 2 * sR)) / (2 * LambdaR) -
                    std::log(dM / (dM - 0.004)) / (2 * 0.35);
    } else {
        if (da < 1e-7) return fePipeTooSmall;
        if (LambdaR < 1e-7) return fePipeLambda;
        if (da - 2 * sR < 1e-7 || sR < 1e-7) return feWallThickness;
        // The subtracted term has the form of the wall term with a thickness of 0.002 and a
        // conductivity of 0.35. A pipe with da = 0.016, sR = 0.002 and LambdaR = 0.35 therefore
        // gives zero, and B stays equal to B0.
        PipeTerms = std::log(da / (da - 2 * sR)) / (2 * LambdaR) - std::log(da / (da - 0.004)) / (2 * 0.35);
    }
    const double InvB = 1 / B0 + (1.1 / std::numbers::pi) * Product * Spacing * PipeTerms;
    // Stops the division when the pipe terms cancel 1/B0 almost exactly.
    if (std::fabs(InvB) <= 1e-7) return feFactorB;
    B = 1 / InvB;
    return feOK;
}

// bu of type B: 1 up to T = 0.1, else from its table.
Integer FactorBu(double T, double& Bu) {
    if (Outside(T, 0.05, 0.45)) return feSpacing;
    // The bu table begins at 0.1, so smaller spacings must be answered here and never reach the
    // spline.
    if (T <= 0.1) {
        Bu = 1.0;
        return feOK;
    }
    return EN1264Tables::bu(T, Bu);
}

// The element conductance KWL of a type B system, and KWL0, the same without the heat conducting element.
Integer ElementConductances(double T, double su, double LambdaE, double sWL, double LambdaWL, double& KWL,
                            double& KWL0) {
    double Bu = 0;
    if (const Integer Code = FactorBu(T, Bu)) return Code;
    // Example: T = 0.1 gives Bu = 1. With su = 0.045, LambdaE = 1.2, sWL = 0.0005 and LambdaWL =
    // 200 this is (0.1 + 0.054) / 0.125 = 1.232, and KWL0 is 0.054 / 0.125 = 0.432.
    KWL = (sWL * LambdaWL + Bu * su * LambdaE) / 0.125;
    KWL0 = Bu * su * LambdaE / 0.125;
    return feOK;
}

// aWL for the element conductance KWL.
Integer FactorAWL(double T, double da, double KWL, double& AWL) {
    if (KWL < 0) return feKWL;
    // Three ranges of KWL follow: below 0.5 the table over T, da and KWL, from 0.5 to 1 the table
    // over T and KWL, where da has no influence, and above 1 a formula. Exactly 0.5 belongs to the
    // second range.
    if (KWL < 0.5) {
        if (Outside(T, 0.05, 0.45)) return feSpacing;
        if (da < 0.014) return fePipeTooSmall;
        if (da > 0.022 + UpperTolerance) return fePipeTooLarge;
        if (KWL > 0.5 + UpperTolerance) return feKWL;
        return EN1264Tables::aWL3D(T, da, KWL, AWL);
    }
    if (KWL <= 1) {
        if (Outside(T, 0.05, 0.45)) return feSpacing;
        if (Outside(KWL, 0.5, 1.0)) return feKWL;
        return EN1264Tables::aWL2D(T, KWL, AWL);
    }
    double A0 = 0, AInf = 0;
    // Calls itself once only, as KWL = 0 ends in the first range. That call also applies the
    // limits for T and da to this range.
    if (const Integer Code = FactorAWL(T, da, 0, A0)) return Code;
    // The spline ends at 0.375 with the value 1.1 and zero slope, so the constant carries it on
    // smoothly.
    if (T > 0.375) {
        AInf = 1.1;
    } else {
        if (Outside(T, 0.05, 0.45)) return feSpacing;
        if (const Integer Code = EN1264Tables::aInf(T, AInf)) return Code;
    }
    // At KWL = 1 the expression reduces to exactly 1, and with growing KWL it approaches AInf.
    // Example: T = 0.2 and da = 0.016 give A0 = 0.357 and AInf = 1.06, so KWL = 2 yields 1.06 -
    // 0.703 * (0.06 / 0.703)^2, about 1.055.
    AWL = AInf - (AInf - A0) * std::pow((AInf - 1) / (AInf - A0), KWL);
    return feOK;
}

// aWL for an element of width L (0..T); a narrower element than the spacing is blended towards the
// value without an element (KWL0).
Integer FactorAWLWidth(double L, double T, double da, double KWL, double KWL0, double& AWL) {
    if (L < 0 || L > T + UpperTolerance) return feElementWidth;
    if (const Integer Code = FactorAWL(T, da, KWL, AWL)) return Code;
    // At full width the blend is skipped and KWL0 is not used.
    if (L < T) {
        double AWL0 = 0;
        if (const Integer Code = FactorAWL(T, da, KWL0, AWL0)) return Code;
        const double x = L / T;
        // The polynomial is the share of the value without an element: 1 at x = 0, 0 at x = 1. At
        // half the spacing it is 1 - 1.6 + 0.85 - 0.15 = 0.1, so the element already has nine
        // tenths of its effect. Its coefficients must keep the sum 0, or the result jumps where L
        // reaches T.
        AWL = AWL - (AWL - AWL0) * (1 - 3.2 * x + 3.4 * x * x - 1.2 * x * x * x);
    }
    return feOK;
}

}  // namespace

// ---- Table readings ----

namespace EN1264Tables {
// The readings in this namespace do no range checks of their own; the operations in this file
// bound the arguments before they call. The order of arguments follows the table, row axis first.
Integer aU(double T, double RLambdaB, double& Value) { return Spline2D(8, 4, T8, RlB4, TabAU, T, RLambdaB, Value); }
Integer aD(double T, double RLambdaB, double& Value) { return Spline2D(8, 4, T8, RlB4, TabAD, T, RLambdaB, Value); }
Integer BG_AC(double T, double SuByLambdaE, double& Value) {
    return Spline2D(8, 5, T8, SuLe5, TabBG_AC, T, SuByLambdaE, Value);
}
Integer nG_AC(double T, double SuByLambdaE, double& Value) {
    return Spline2D(10, 5, T10, SuLe5, TabNG_AC, T, SuByLambdaE, Value);
}
Integer bu(double T, double& Value) { return Spline1D(BuT, TabBu, 7, 0.0, SplineNaturalEnd, T, Value); }
Integer aInf(double T, double& Value) { return Spline1D(T9, TabAInf, AInfCount, SplineNaturalEnd, 0.0, T, Value); }
Integer aK(double T, double& Value) { return Spline1D(T9, TabAK, 9, 0.0, SplineNaturalEnd, T, Value); }
Integer aWL2D(double T, double KWL, double& Value) { return Spline2D(9, 6, T9, KWL6, TabAWL2D, T, KWL, Value); }
Integer aWL3D(double T, double da, double KWL, double& Value) {
    return Spline3D(9, 5, 6, T9, Da5, KWLSlabs, TabAWL3D, T, da, KWL, Value);
}
Integer BG_B(double KWL, double T, double& Value) { return Spline2D(3, 9, KWLB, T9, TabBG_B, KWL, T, Value); }
Integer nG_B(double KWL, double T, double& Value) { return Spline2D(3, 9, KWLB, T9, TabNG_B, KWL, T, Value); }
}  // namespace EN1264Tables

// ---- Operations ----

String FloorErrorText(Integer Code) {
    // The case numbers have to stay in step with the fe... codes, so a new or renumbered code
    // needs its text here, or the default text appears. Zero is success, which the "if (const
    // Integer Code = ...)" tests throughout rely on.
    switch (Code) {
    case 0: return QStringLiteral("Obliczenia zakończone sukcesem.");
    case 1: return QStringLiteral("Argument spoza dopuszczalnego zakresu.");
    case 2: return QStringLiteral("Lambda jastrychu wykracza poza dopuszczalny przedział.");
    case 3: return QStringLiteral("Opór warstwy wykończeniowej wykracza poza dopuszczalny przedział.");
    case 4: return QStringLiteral("Rozstaw rur wykracza poza dopuszczalny przedział.");
    case 5: return QStringLiteral("Zbyt mała grubość jastrychu nad rurami.");
    case 6:
        return QStringLiteral("Stosunek grubości jastrychu nad rurami do współczynnika przewodzenia ciepła jastrychu "
                              "wykracza poza dopuszczalny przedział.");
    case 7: return QStringLiteral("Zbyt mała średnica rury grzjenej.");
    case 8: return QStringLiteral("Zbyt duża średnica rury grzjenej.");
    case 9: return QStringLiteral("Wartość KWL spoza dopuszczalnego zakresu.");
    case 10: return QStringLiteral("Wartość L spoza dopuszczalnego zakresu (0..T).");
    case 11: return QStringLiteral("Temperatura zasilania nie może równać się temperaturze wewnętrznej.");
    case 12: return QStringLiteral("Temperatura powrotu nie może równać się temperaturze wewnętrznej.");
    case 13: return QStringLiteral("Temperatura zasilania nie może równać się temperaturze powrotu.");
    case 14: return QStringLiteral("Błędny zestaw temperatur Tz, Tp i Ti.");
    case 15: return QStringLiteral("Błąd w określeniu współczynnika B.");
    case 16: return QStringLiteral("Lambda rury musi być większa od zera.");
    case 17: return QStringLiteral("Lambda płaszcza musi być większa od zera.");
    case 18: return QStringLiteral("Błędna grubość ścianki.");
    case 19: return QStringLiteral("Zbyt mała średnica płaszcza.");
    case 20: return QStringLiteral("Współczynnik B musi być większy od zera.");
    case 21: return QStringLiteral("Współczynnik aU musi być większy od zera.");
    case 22: return QStringLiteral("Wartość aT^mT musi być większa od zera.");
    case 23: return QStringLiteral("Wartość TFmax musi być większa od Ti.");
    case 24: return QStringLiteral("Udział objętościowy \"Noppen\"??? spoza dopuszczalnego zakresu.");
    case 25: return QStringLiteral("Wartość LambdaW spoza dopuszczalnego zakresu.");
    default: return QStringLiteral("Błąd nieznany.");
    }
}

// Logarithmic mean of the supply and return temperatures over the room: 40, 30 and 20 give 10 / ln
// 2, about 14.43. The three equality checks come first because each such case would lead to a zero
// divisor or the logarithm of zero. A room temperature between supply and return makes the ratio
// negative and returns feTemperatures. Supply and return both below the room pass and give a
// negative difference. On failure DeltaThetaH is left untouched.
Integer LogMeanTempDiff(double ThetaV, double ThetaR, double ThetaI, double& DeltaThetaH) {
    if (std::fabs(ThetaV - ThetaI) < 1e-7) return feSupplyIsRoom;
    if (std::fabs(ThetaR - ThetaI) < 1e-7) return feReturnIsRoom;
    if (std::fabs(ThetaV - ThetaR) < 1e-7) return feSupplyIsReturn;
    const double Ratio = (ThetaV - ThetaI) / (ThetaR - ThetaI);
    if (Ratio < 1e-7) return feTemperatures;
    const double Value = (ThetaV - ThetaR) / std::log(Ratio);
    if (!std::isfinite(Value)) return feArgument;
    DeltaThetaH = Value;
    return feOK;
}

// Scales the limit curves to the permitted excess of the floor over the room, with 9 degrees as
// the unit: 29 over 20 gives 1, and 35 over 20 gives (15 / 9)^1.1, about 1.75. The check keeps the
// base of the power positive and Phi above zero, which the limit curves need because they divide
// by it.
Integer LimitFactorPhi(double ThetaFMax, double ThetaI, double& Phi) {
    Phi = EmptyFloat;
    if (ThetaFMax - ThetaI < 1e-7) return feFloorNotAboveRoom;
    return Finish(std::pow((ThetaFMax - ThetaI) / 9, 1.1), Phi);
}

// Average of two conductivities weighted by the volume share Psi, which may be 0 to 0.15. With
// LambdaE = 1.2, LambdaW = 0.2 and Psi = 0.1 the result is 1.08 + 0.02 = 1.1; Psi = 0 gives
// LambdaE back.
Integer StudCorrectedLambda(double LambdaE, double LambdaW, double Psi, double& LambdaE1) {
    LambdaE1 = EmptyFloat;
    if (Outside(Psi, 0, 0.15)) return feStudShare;
    if (LambdaW < 0) return feStudLambda;
    return Finish((1 - Psi) * LambdaE + Psi * LambdaW, LambdaE1);
}

// Multiplies B, the factor aB, three powers and the logarithmic temperature difference. The tables
// end at a spacing of 0.375, so a wider one is calculated at 0.375 and the flux then reduced by
// 0.375 / T, for example by 0.833 at T = 0.45. Each range check stands before the reading that
// depends on it, and the order decides which code is returned when several inputs are wrong.
Integer HeatFluxTypeAC(double ThetaV, double ThetaR, double ThetaI, double RLambdaB, double LambdaE, double T,
                       double su, double da, double sR, double LambdaR, double dM, double LambdaM, double& q) {
    q = EmptyFloat;
    const double Tc = std::min(T, 0.375);
    double DeltaThetaH = 0;
    if (const Integer Code = LogMeanTempDiff(ThetaV, ThetaR, ThetaI, DeltaThetaH)) return Code;
    // aB
    if (Outside(RLambdaB, 0, 0.15)) return feCoverResistance;
    if (Outside(LambdaE, 0.6, 2.0)) return feLambdaE;
    // Equals 1 for a bare floor with LambdaE = 1, since 0.045 + 0.0925926 = 0.1375926. More
    // covering resistance lowers it.
    const double aB = 0.1375926 / (RLambdaB + 0.045 / LambdaE + 0.0925926);
    // aT and mT
    const double aT = 2 * RLambdaB * RLambdaB - 0.94 * RLambdaB + 1.23;
    if (Outside(Tc, 0.05, 0.375)) return feSpacing;
    // Zero at a spacing of 0.075, where aT drops out; -1 at 0.15, where the product is divided by
    // aT.
    const double mT = 1 - Tc / 0.075;
    // aU and mU
    double aU = 0;
    if (const Integer Code = EN1264Tables::aU(Tc, RLambdaB, aU)) return Code;
    if (su < 0.0149999) return feScreedTooThin;
    // Zero at su = 0.045. As the tabulated aU is above 1, a thicker layer lowers the flux: 0.065
    // gives the exponent -2.
    const double mU = 100 * (0.045 - su);
    // aD and mD
    double aD = 0;
    if (const Integer Code = EN1264Tables::aD(Tc, RLambdaB, aD)) return Code;
    if (da < 0.01) return fePipeTooSmall;
    if (da > 0.03 + UpperTolerance) return fePipeTooLarge;
    // Zero at da = 0.02 and -1 at da = 0.016, so a thinner pipe gives less flux, aD being above 1
    // in the table.
    const double mD = 250 * (da - 0.02);
    // B
    const double Product = aB * std::pow(aT, mT) * std::pow(aU, mU) * std::pow(aD, mD);
    double B = 0;
    if (const Integer Code = FactorB(6.7, Product, Tc, da, sR, LambdaR, dM, LambdaM, B)) return Code;
    // Product enters twice, here and inside B through the pipe terms. Example: RLambdaB = 0,
    // LambdaE = 1, T = 0.075, su = 0.045 and da = 0.02 make Product 1, an unsheathed 0.002 wall
    // with LambdaR = 0.35 leaves B at 6.7, and 40/30/20 degrees give 6.7 * 14.43, about 96.7.
    double Value = B * Product * DeltaThetaH;
    if (T > 0.375) Value *= 0.375 / T;
    return Finish(Value, q);
}

// Evaluates Phi * BG * (DeltaThetaH / Phi)^nG with BG and nG read from the tables. Example: su =
// 0.045 and LambdaE = 1.2 give the ratio 0.0375, which at T = 0.15 reads BG = 76.3 and nG = 0.076;
// with Phi = 1 and DeltaThetaH = 14.43 the limit is about 93.5.
Integer LimitCurveTypeAC(double su, double LambdaE, double T, double ThetaFMax, double ThetaI,
                         double DeltaThetaH, double& qG) {
    qG = EmptyFloat;
    const double Tc = std::min(T, 0.375);
    if (LambdaE == 0) return feLambdaE;
    const double Ratio = su / LambdaE;
    // Slightly wider than the axis SuLe5, so that ratios rounded at its ends are still accepted.
    if (Outside(Ratio, 0.0208, 0.0542)) return feScreedRatio;
    if (Outside(Tc, 0.05, 0.375)) return feSpacing;
    double BG = 0, nG = 0;
    if (const Integer Code = EN1264Tables::BG_AC(Tc, Ratio, BG)) return Code;
    if (const Integer Code = EN1264Tables::nG_AC(Tc, Ratio, nG)) return Code;
    // Between the zero entries of the table a spline can dip below zero, and a negative exponent
    // would make the limit fall as the temperature difference rises.
    if (nG < 0) nG = 0;
    double Phi = 0;
    if (const Integer Code = LimitFactorPhi(ThetaFMax, ThetaI, Phi)) return Code;
    double Value = Phi * BG * std::pow(DeltaThetaH / Phi, nG);
    // The same reduction as in HeatFluxTypeAC, so flux and limit stay comparable for wide
    // spacings.
    if (T > 0.375) Value *= 0.375 / T;
    return Finish(Value, qG);
}

// Differs from types A and C in that the covering acts through a separate factor r, and the
// conducting element through aWL. Spacings up to 0.45 are covered by the tables, so nothing is
// clamped or scaled afterwards. B depends on r through the pipe terms and r depends on B, hence
// the iteration before the final product.
Integer HeatFluxTypeB(double ThetaV, double ThetaR, double ThetaI, double RLambdaB, double LambdaE, double T,
                      double su, double da, double L, double sWL, double LambdaWL, double sR, double LambdaR,
                      double dM, double LambdaM, double& q) {
    q = EmptyFloat;
    double DeltaThetaH = 0;
    if (const Integer Code = LogMeanTempDiff(ThetaV, ThetaR, ThetaI, DeltaThetaH)) return Code;
    // aT by s = su / lambdaE
    if (LambdaE == 0) return feLambdaE;
    const double s = su / LambdaE;
    if (Outside(s, 0.02, 0.15)) return feScreedRatio;
    const double aT = 0.433451313903977 * s * s - 0.353932952483072 * s + 1.1071026403954;
    // mT
    if (Outside(T, 0.05, 0.45)) return feSpacing;
    const double mT = 1 - T / 0.075;
    // aB
    const double aB = 0.1375926 / (s + 0.0925926);
    // bu and the element conductance
    double KWL = 0, KWL0 = 0;
    if (const Integer Code = ElementConductances(T, su, LambdaE, sWL, LambdaWL, KWL, KWL0)) return Code;
    double aWL = 0;
    if (const Integer Code = FactorAWLWidth(L, T, da, KWL, KWL0, aWL)) return Code;
    // aK
    if (Outside(T, 0.05, 0.45)) return feSpacing;
    double aK = 0;
    if (const Integer Code = EN1264Tables::aK(T, aK)) return Code;
    // Covering factor r, starting from B = 6.5, then B and r again until r settles (at most 10 passes).
    if (T < 0.05) return feSpacing;
    const double aTmT = std::pow(aT, mT);
    const double Cover = RLambdaB * (1 + 0.44 * std::sqrt(T));
    double B = 6.5;
    double r = 1 / (1 + B * aB * aTmT * aWL * aK * Cover);
    // A value r cannot come near, so the loop runs at least once. Without covering r is 1 from the
    // start, and that one pass is what brings the pipe into B.
    double Previous = -1;
    for (int Pass = 0; Pass < 10 && std::fabs(r - Previous) > 0.001; ++Pass) {
        if (const Integer Code = FactorB(6.5, r * aB * aTmT * aWL * aK, T, da, sR, LambdaR, dM, LambdaM, B))
            return Code;
        Previous = r;
        // Calculated after B, so the final product uses an r that belongs to the latest B. If ten
        // passes are not enough, the last pair is used without an error.
        r = 1 / (1 + B * aB * aTmT * aWL * aK * Cover);
    }
    return Finish(aTmT * B * r * aB * aWL * aK * DeltaThetaH, q);
}

// Reads the limit for an element as wide as the spacing and scales it by the ratio of aWL at width
// L to aWL at width T. KWL is confined to 0.1 to 1.5, the ends of the axis KWLB. That check
// follows the aWL steps, so their codes come first.
Integer LimitCurveTypeB(double su, double LambdaE, double sWL, double LambdaWL, double L, double da, double T,
                        double ThetaFMax, double ThetaI, double DeltaThetaH, double& qG) {
    qG = EmptyFloat;
    double KWL = 0, KWL0 = 0;
    if (const Integer Code = ElementConductances(T, su, LambdaE, sWL, LambdaWL, KWL, KWL0)) return Code;
    double aWLOfL = 0, aWLOfT = 0;
    if (const Integer Code = FactorAWLWidth(L, T, da, KWL, KWL0, aWLOfL)) return Code;
    // With the width equal to T no blending takes place. For L = T both values are the same and
    // the ratio is 1.
    if (const Integer Code = FactorAWLWidth(T, T, da, KWL, KWL0, aWLOfT)) return Code;
    if (Outside(KWL, 0.1, 1.5)) return feKWL;
    if (Outside(T, 0.05, 0.45)) return feSpacing;
    double BG = 0, nG = 0;
    if (const Integer Code = EN1264Tables::BG_B(KWL, T, BG)) return Code;
    if (const Integer Code = EN1264Tables::nG_B(KWL, T, nG)) return Code;
    double Phi = 0;
    if (const Integer Code = LimitFactorPhi(ThetaFMax, ThetaI, Phi)) return Code;
    return Finish(Phi * BG * std::pow(DeltaThetaH / Phi, nG) * aWLOfL / aWLOfT, qG);
}

// The spacing and pipe inputs are accepted but have no influence, so neither FactorB nor a table
// is used. Constants stand in their place, and only the layer above and the covering change the
// result.
Integer HeatFluxSurfaceElements(double ThetaV, double ThetaR, double ThetaI, double RLambdaB, double LambdaE,
                                double /*T*/, double su, double /*da*/, double /*sR*/, double /*LambdaR*/,
                                double /*dM*/, double /*LambdaM*/, double& q) {
    q = EmptyFloat;
    double DeltaThetaH = 0;
    if (const Integer Code = LogMeanTempDiff(ThetaV, ThetaR, ThetaI, DeltaThetaH)) return Code;
    if (LambdaE == 0) return feLambdaE;
    const double s = su / LambdaE;
    if (Outside(s, 0.02, 0.15)) return feScreedRatio;
    const double aU = 0.1375926 / (s + 0.0925926);
    const double B = 6.5;
    const double aTmT = 1.06;
    if (Outside(RLambdaB, 0, 0.15)) return feCoverResistance;
    if (B < 1e-7) return feBNotPositive;
    if (aU < 1e-7) return feAUNotPositive;
    if (aTmT < 1e-7) return feATmTNotPositive;
    // Plays the part of r in HeatFluxTypeB, but B is fixed here, so no iteration is needed. With s
    // = 0.045 aU is 1, and RLambdaB = 0.1 gives 1 / 1.689, about 0.592.
    const double aB = 1 / (1 + B * aU * aTmT * RLambdaB);
    // Repeats the values of B and aTmT as literals, so a change to those constants has to be made
    // here too.
    return Finish(6.5 * 1.06 * aB * aU * DeltaThetaH, q);
}

// Depends on the permitted floor temperature alone, not on the temperature difference of the
// water: 29 over a room of 20 gives 100.
Integer LimitSurfaceElements(double ThetaFMax, double ThetaI, double /*DeltaThetaH*/, double& qG) {
    qG = EmptyFloat;
    double Phi = 0;
    if (const Integer Code = LimitFactorPhi(ThetaFMax, ThetaI, Phi)) return Code;
    return Finish(100 * Phi, qG);
}
