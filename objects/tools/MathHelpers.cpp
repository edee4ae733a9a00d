/*
 * Calculates powers, decimal exponents, table interpolation and maxima without any shared state.
 */
#include "MathHelpers.h"

#include "objects/tools/Tools.h"
#include "platform/core/Exceptions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

double Power(double Base, double Exponent) {
    if (Base == 0.0) throw EZeroDivide(QStringLiteral("Floating point division by zero"));
    // Written as a negation so that NaN, for which every comparison is false, is refused as well.
    if (!(Base > 0.0)) throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    // Extended precision matters: Power(8, 1/3) must come out as exactly 2.
    const long double R = std::exp(static_cast<long double>(Exponent) * std::log(static_cast<long double>(Base)));
    if (std::isnan(R)) throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    // An infinite result is not NaN and is caught here.
    if (std::fabs(R) > static_cast<long double>(std::numeric_limits<double>::max()))
        throw EOverflow(QStringLiteral("Floating point overflow"));
    return static_cast<double>(R);
}

Integer DecimalExponent(double X) {
    if (X == 0.0 || !std::isfinite(X)) return 0;
    // One digit, a point and 11 more digits: the exponent after rounding to 12 significant digits.
    char Buf[64];
    std::snprintf(Buf, sizeof Buf, "%.11e", X);
    const char* E = std::strchr(Buf, 'e');
    // strtol accepts the sign and leading zeros, so "+03" gives 3 and "-05" gives -5.
    return E ? static_cast<Integer>(std::strtol(E + 1, nullptr, 10)) : 0;
}

double LinearInterpolate(const double* X, const double* Y, Integer N, double Value) {
    if (N <= 0 || !X || !Y) return EmptyFloat;
    Integer I = 0;
    while (I < N && X[I] < Value) ++I;
    // A Value of NaN also ends here, as no X compares below it.
    if (I == 0) return Y[0];
    if (I == N) return Y[N - 1];
    // Here X[I - 1] < Value <= X[I], so the divisor is above 0. Between (0, 0) and (10, 50) a
    // Value of 4 gives 20.
    return Y[I - 1] + (Y[I] - Y[I - 1]) * (Value - X[I - 1]) / (X[I] - X[I - 1]);
}

double FloatMax(double A, double B) { return A > B ? A : B; }

Integer IntMax(Integer A, Integer B) { return A > B ? A : B; }
