#pragma once
// Numeric routines shared by the calculations, the expression evaluator, the number formatting and the
// drawing code. Where a result depends on it they compute in extended precision (long double).
#include "platform/core/Types.h"

// Base raised to Exponent as exp(Exponent * ln Base), in extended precision. Base must be above 0:
// a zero base raises EZeroDivide, a negative one EInvalidOp; a result beyond the double range raises
// EOverflow.
double Power(double Base, double Exponent);

// The power of ten of X in scientific notation with 12 significant digits (0 for X = 0 and for
// values that are not finite). Rounding counts: 999.9999999999 gives 3.
Integer DecimalExponent(double X);

// Linear interpolation in a table of N points whose X values ascend, clamped at both ends: the first
// X[i] at or above Value decides; below X[0] gives Y[0], beyond X[N-1] gives Y[N-1]. An empty table
// (N <= 0) has no value and gives EmptyFloat.
double LinearInterpolate(const double* X, const double* Y, Integer N, double Value);

// A when A > B, otherwise B.
double FloatMax(double A, double B);
Integer IntMax(Integer A, Integer B);
