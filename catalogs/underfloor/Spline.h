#pragma once
// Cubic-spline interpolation in one, two and three dimensions over tables of doubles: the readings of
// the floor-heating coefficient tables. Nothing is cached; every reading sets its splines up again.
#include "platform/core/Types.h"

// An end slope above this value stands for a natural end (second derivative 0).
constexpr double SplineNaturalEnd = 1e30;

// Second derivatives y2[0..n-1] of the spline through (x[i], y[i]), i < n, with the end slopes yp1
// and ypn (above 0.99e30: natural end). The knots must ascend strictly. With fewer than two knots
// there is no curve: y2 is all zeros.
void SplineSetup(const double* x, const double* y, Integer n, double yp1, double ypn, double* y2);

// The spline of SplineSetup at x, found by bisection; a point outside the knots is extrapolated with
// the end interval's cubic. Returns 0, or 2 when the two knots bracketing x are equal (also for fewer
// than two knots); y is then EmptyFloat.
Integer SplineEval(const double* xa, const double* ya, const double* y2a, Integer n, double x, double& y);

// The value of row Row, column Col of an nr x nc grid stored row by row, or EmptyFloat outside it.
double GridValue(Integer Row, Integer Col, const double* Grid, Integer nr, Integer nc);

// A grid of nr rows (axis x1a) by nc columns (axis x2a) read at (x1, x2): a natural spline along the
// rows for each column, then a natural spline across the column results. Returns the first non-zero
// code of the one-dimensional readings, else 0.
Integer Spline2D(Integer nr, Integer nc, const double* x1a, const double* x2a, const double* Grid, double x1,
                 double x2, double& y);

// ns consecutive nr x nc grids (axis x3a across them) read at (x1, x2, x3): Spline2D in each grid,
// then a natural spline across the grid results.
Integer Spline3D(Integer nr, Integer nc, Integer ns, const double* x1a, const double* x2a, const double* x3a,
                 const double* Table, double x1, double x2, double x3, double& y);
