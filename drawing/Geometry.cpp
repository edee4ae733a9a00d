/*
 * Tests boxes and points for overlap, measures distances and finds nearest or crossing points on
 * Integer coordinates. Functions given a box by two corners sort their own copies with Order
 * before comparing, so later tests can rely on first <= second; a rectangle given as Left, Top,
 * Right, Bottom has to arrive sorted. Slopes and squares are worked out in double, and RoundCoord
 * or ClampDist brings the result back to Integer. BoxTouchesRect also depends on shared drawing
 * state.
 */
#include "drawing/Geometry.h"

#include "drawing/DrawAttrs.h"
#include "drawing/DrawState.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
void Order(Integer& A, Integer& B) {
    if (A > B) std::swap(A, B);
}
// Holds a distance at the largest Integer: two far corners can be more than 2147483647 apart,
// which no Integer can hold.
Integer ClampDist(double D) { return D >= 2147483647.0 ? 2147483647 : RoundCoord(D); }
// Stands for the slope of a vertical line in LineIntersection. A quotient of two Integers cannot
// get that large, so it does not collide with a real slope, and two vertical lines compare as
// parallel.
constexpr double NoSlope = -1e17;
}  // namespace

bool BoxOverlapsRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Left, Integer Top, Integer Right, Integer Bottom) {
    Order(X1, X2);
    Order(Y1, Y2);
    // Shared edges count as overlap: a box ending at 10 meets a rectangle starting at 10.
    return !(X2 < Left || X1 > Right || Y2 < Top || Y1 > Bottom);
}

bool BoxTouchesRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Left, Integer Top, Integer Right, Integer Bottom) {
    if (!BoxOverlapsRect(X1, Y1, X2, Y2, Left, Top, Right, Bottom)) return false;
    if (DrawState().OutlineOnlySelection) {
        // BoxOverlapsRect sorted its own copies, so the corners here are still in the caller's
        // order.
        Order(X1, X2);
        Order(Y1, Y2);
        if (Left > X1 && Right < X2 && Top > Y1 && Bottom < Y2) return false;
    }
    return true;
}

bool PointInRect(Integer X, Integer Y, Integer Left, Integer Top, Integer Right, Integer Bottom) {
    return Left <= X && X <= Right && Top <= Y && Y <= Bottom;
}

bool PointInBox(Integer X, Integer Y, Integer X0, Integer Y0, Integer W, Integer H) {
    // W and H may be negative: X0 = 10 with W = -4 covers 6 to 10 once sorted.
    Integer X1 = X0, X2 = X0 + W, Y1 = Y0, Y2 = Y0 + H;
    Order(X1, X2);
    Order(Y1, Y2);
    return X >= X1 && X <= X2 && Y >= Y1 && Y <= Y2;
}

bool PointStrictlyInBox(Integer X, Integer Y, Integer X0, Integer Y0, Integer W, Integer H) {
    Integer X1 = X0, X2 = X0 + W, Y1 = Y0, Y2 = Y0 + H;
    Order(X1, X2);
    Order(Y1, Y2);
    return X > X1 && X < X2 && Y > Y1 && Y < Y2;
}

Integer PointDistance(Integer X1, Integer Y1, Integer X2, Integer Y2) {
    double DX = double(X2) - X1, DY = double(Y2) - Y1;
    double Sq = DX * DX + DY * DY;
    if (Sq < 0.5) return 0;
    return ClampDist(std::sqrt(Sq));
}

// Takes the distance to the unbounded line, then raises it to the overshoot past the segment's
// ends along either axis. For (0,0)-(10,0) and the point (13,4) these are 4, 3 and 4, so the
// result is 4, not the true 5.
Integer DistanceToSegment(Integer X, Integer Y, Integer X1, Integer Y1, Integer X2, Integer Y2) {
    double Perp;
    if (X1 == X2)
        Perp = std::fabs(double(X) - X1);
    else if (Y1 == Y2)
        Perp = std::fabs(double(Y) - Y1);
    else {
        double K = (double(Y2) - Y1) / (double(X2) - X1);
        double B = Y1 - K * X1;
        Perp = std::fabs(K * X - Y + B) / std::sqrt(K * K + 1);
    }
    Integer D = ClampDist(Perp);
    Integer MinX = std::min(X1, X2), MaxX = std::max(X1, X2), MinY = std::min(Y1, Y2), MaxY = std::max(Y1, Y2);
    Integer BeyondX = X < MinX ? MinX - X : X > MaxX ? X - MaxX : 0;
    Integer BeyondY = Y < MinY ? MinY - Y : Y > MaxY ? Y - MaxY : 0;
    return std::max({D, BeyondX, BeyondY});
}

// Drops a perpendicular onto the unbounded line, so the result may lie beyond both given points.
// For the line through (0,0) and (10,10), K is 1 and B is 0, and (4,0) becomes (2,2). Vertical
// lines go first because K would divide by zero.
void ProjectOntoLine(Integer& PX, Integer& PY, Integer X1, Integer Y1, Integer X2, Integer Y2) {
    if (X1 == X2) {
        PX = X1;
        return;
    }
    if (Y1 == Y2) {
        PY = Y1;
        return;
    }
    double K = (double(Y2) - Y1) / (double(X2) - X1);
    double B = Y1 - K * X1;
    double X = (PX + K * (PY - B)) / (K * K + 1);
    PX = RoundCoord(X);
    PY = RoundCoord(K * X + B);
}

void NearestPointOnRect(Integer& PX, Integer& PY, Integer X1, Integer Y1, Integer X2, Integer Y2) {
    Order(X1, X2);
    Order(Y1, Y2);
    if (PX < X1 || PX > X2 || PY < Y1 || PY > Y2) {
        PX = std::clamp(PX, X1, X2);
        PY = std::clamp(PY, Y1, Y2);
        return;
    }
    // Inside, the point goes to the closest edge. In a box from 0 to 10 both ways, (3,2) has gaps
    // 3, 7, 2 and 8 and moves to (3,0). The strict tests below let left or right win a tie with
    // top or bottom.
    Integer DL = PX - X1, DR = X2 - PX, DT = PY - Y1, DB = Y2 - PY;
    Integer Best;
    Integer NX = PX, NY = PY;
    if (DL <= DR) {
        Best = DL;
        NX = X1;
    } else {
        Best = DR;
        NX = X2;
    }
    if (DT < Best) {
        Best = DT;
        NX = PX;
        NY = Y1;
    }
    if (DB < Best) {
        NX = PX;
        NY = Y2;
    }
    PX = NX;
    PY = NY;
}

Integer DistanceToRectOutline(Integer X, Integer Y, Integer X1, Integer Y1, Integer X2, Integer Y2) {
    Order(X1, X2);
    Order(Y1, Y2);
    if (X >= X1 && X <= X2 && Y >= Y1 && Y <= Y2) return std::min({X - X1, X2 - X, Y - Y1, Y2 - Y});
    // Outside, the larger of the two axis gaps counts, so near a corner the result is below the
    // straight distance.
    Integer DX = X < X1 ? X1 - X : X > X2 ? X - X2 : 0;
    Integer DY = Y < Y1 ? Y1 - Y : Y > Y2 ? Y - Y2 : 0;
    return std::max(DX, DY);
}

Integer DistanceToInsetRectOutline(Integer X, Integer Y, Integer X1, Integer Y1, Integer X2, Integer Y2) {
    Order(X1, X2);
    Order(Y1, Y2);
    // Sorting first makes the inset go inward. A box of zero width at 5 becomes 6 and 4, which
    // DistanceToRectOutline sorts again to 4 and 6.
    return DistanceToRectOutline(X, Y, X1 + 1, Y1 + 1, X2 - 1, Y2 - 1);
}

Integer DistanceToRect(Integer X, Integer Y, Integer X1, Integer Y1, Integer X2, Integer Y2) {
    Order(X1, X2);
    Order(Y1, Y2);
    if (X >= X1 && X <= X2 && Y >= Y1 && Y <= Y2) return 0;
    return DistanceToRectOutline(X, Y, X1, Y1, X2, Y2);
}

// Meets two unbounded lines, each given by a point and a direction. PX and PY are also read when
// the lines coincide, so callers must set them first; parallel lines apart return False and leave
// them unchanged.
bool LineIntersection(Integer X1, Integer Y1, Integer DX1, Integer DY1, Integer X2, Integer Y2, Integer DX2, Integer DY2,
                      double& PX, double& PY) {
    double K1 = DX1 == 0 ? NoSlope : double(DY1) / DX1;
    double K2 = DX2 == 0 ? NoSlope : double(DY2) / DX2;
    // For a vertical line B holds its X instead of the intercept, so comparing B1 with B2 still
    // tells parallel lines from coincident ones.
    double B1 = DX1 == 0 ? double(X1) : Y1 - X1 * K1;
    double B2 = DX2 == 0 ? double(X2) : Y2 - X2 * K2;
    if (K1 == K2) {
        if (B1 != B2) return false;
        Integer EX = X1 + DX1, EY = Y1 + DY1;
        Integer QX = RoundCoord(PX), QY = RoundCoord(PY);
        // On coincident lines the result is whichever end of the first line lies nearer to the
        // incoming point.
        if (PointDistance(QX, QY, EX, EY) <= PointDistance(QX, QY, X1, Y1)) {
            PX = EX;
            PY = EY;
        } else {
            PX = X1;
            PY = Y1;
        }
        return true;
    }
    if (DX1 != 0) {
        PX = DX2 == 0 ? double(X2) : (B2 - B1) / (K1 - K2);
        PY = B1 + K1 * PX;
    } else {
        PX = X1;
        PY = B2 + X1 * K2;
    }
    return true;
}

// Works on the unbounded line through (X, Y): a line that passes through a rectangle meets at
// least one of its two diagonals inside it, so two intersections are enough.
bool SegmentCrossesRect(Integer X, Integer Y, Integer DX, Integer DY, const TRect& Box) {
    // The edges' lengths must fit an Integer: the open clip box spans nearly the whole range, and no
    // drawing coordinate comes near a billion.
    constexpr Integer Far = 1000000000;
    const TRect R(std::clamp(Box.Left, -Far, Far), std::clamp(Box.Top, -Far, Far), std::clamp(Box.Right, -Far, Far),
                  std::clamp(Box.Bottom, -Far, Far));
    auto Inside = [&](double PX, double PY) {
        return PointInRect(RoundCoord(PX), RoundCoord(PY), R.Left, R.Top, R.Right, R.Bottom);
    };
    double PX = 0, PY = 0;
    if (LineIntersection(X, Y, DX, DY, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, PX, PY) && Inside(PX, PY))
        return true;
    // The first call may have overwritten the point, which LineIntersection reads again for
    // coincident lines.
    PX = PY = 0;
    return LineIntersection(X, Y, DX, DY, R.Left, R.Bottom, R.Right - R.Left, R.Top - R.Bottom, PX, PY) && Inside(PX, PY);
}
