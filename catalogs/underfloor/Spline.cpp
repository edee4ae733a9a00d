/*
 * Interpolates tables with cubic splines: one pass solves a tridiagonal system for the second
 * derivatives at the knots, another evaluates the cubic between the two knots around x. The
 * readings in two and three dimensions reduce one axis at a time, with natural ends throughout:
 * the columns at x1, their results at x2, then the grids at x3. SplineSetup must have filled y2
 * for the same knots before SplineEval uses it. A non-zero code from an inner reading ends the
 * outer one with EmptyFloat.
 */
#include "Spline.h"

#include "objects/tools/Tools.h"

#include <vector>

void SplineSetup(const double* x, const double* y, Integer n, double yp1, double ypn, double* y2) {
    if (n <= 0) return;
    if (n < 2) {
        y2[0] = 0;
        return;
    }
    // The forward sweep keeps the reduced right-hand side in u and the upper coefficients in y2;
    // the loop at the end turns both into the second derivatives.
    std::vector<double> u(n);
    if (yp1 > 0.99e30) {
        y2[0] = u[0] = 0;
    } else {
        y2[0] = -0.5;
        u[0] = (3 / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - yp1);
    }
    for (Integer i = 1; i <= n - 2; ++i) {
        // With evenly spaced knots sig is 0.5, so after a natural start p is 2 and y2[1] is -0.25
        // until the back substitution.
        const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
        const double p = sig * y2[i - 1] + 2;
        y2[i] = (sig - 1) / p;
        u[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
        u[i] = (6 * u[i] / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p;
    }
    double qn, un;
    if (ypn > 0.99e30) {
        qn = un = 0;
    } else {
        qn = 0.5;
        un = (3 / (x[n - 1] - x[n - 2])) * (ypn - (y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]));
    }
    y2[n - 1] = (un - qn * u[n - 2]) / (qn * y2[n - 2] + 1);
    for (Integer k = n - 2; k >= 0; --k) y2[k] = y2[k] * y2[k + 1] + u[k];
}

Integer SplineEval(const double* xa, const double* ya, const double* y2a, Integer n, double x, double& y) {
    if (n < 2) {
        y = EmptyFloat;
        return 2;
    }
    Integer lo = 0, hi = n - 1;
    // Stops when lo and hi are neighbours; an x equal to an inner knot falls in the interval to
    // its right.
    while (hi - lo > 1) {
        const Integer k = (hi + lo) / 2;
        if (xa[k] <= x)
            lo = k;
        else
            hi = k;
    }
    const double h = xa[hi] - xa[lo];
    if (h == 0) {
        y = EmptyFloat;
        return 2;
    }
    const double a = (xa[hi] - x) / h;
    const double b = (x - xa[lo]) / h;
    y = a * ya[lo] + b * ya[hi] + ((a * a * a - a) * y2a[lo] + (b * b * b - b) * y2a[hi]) * (h * h) / 6;
    return 0;
}

double GridValue(Integer Row, Integer Col, const double* Grid, Integer nr, Integer nc) {
    if (Row < 0 || Row >= nr || Col < 0 || Col >= nc) return EmptyFloat;
    return Grid[Row * nc + Col];
}

namespace {
// A natural spline through (xa, ya) read at x.
Integer NaturalSpline(const double* xa, const double* ya, Integer n, double x, double& y) {
    std::vector<double> y2(n > 0 ? n : 1);
    SplineSetup(xa, ya, n, SplineNaturalEnd, SplineNaturalEnd, y2.data());
    return SplineEval(xa, ya, y2.data(), n, x, y);
}
}  // namespace

Integer Spline2D(Integer nr, Integer nc, const double* x1a, const double* x2a, const double* Grid, double x1,
                 double x2, double& y) {
    if (nc < 1) {
        y = EmptyFloat;
        return 2;
    }
    std::vector<double> column(nr > 0 ? nr : 1), r(nc);
    for (Integer j = 0; j < nc; ++j) {
        for (Integer i = 0; i < nr; ++i) column[i] = GridValue(i, j, Grid, nr, nc);
        if (const Integer Code = NaturalSpline(x1a, column.data(), nr, x1, r[j])) {
            y = EmptyFloat;
            return Code;
        }
    }
    return NaturalSpline(x2a, r.data(), nc, x2, y);
}

Integer Spline3D(Integer nr, Integer nc, Integer ns, const double* x1a, const double* x2a, const double* x3a,
                 const double* Table, double x1, double x2, double x3, double& y) {
    if (ns < 1) {
        y = EmptyFloat;
        return 2;
    }
    std::vector<double> s(ns);
    // Grid k starts k * nr * nc elements into Table, so with 2 x 3 grids the second starts at
    // element 6.
    for (Integer k = 0; k < ns; ++k)
        if (const Integer Code = Spline2D(nr, nc, x1a, x2a, Table + static_cast<ptrdiff_t>(k) * nr * nc, x1, x2, s[k])) {
            y = EmptyFloat;
            return Code;
        }
    return NaturalSpline(x3a, s.data(), ns, x3, y);
}
