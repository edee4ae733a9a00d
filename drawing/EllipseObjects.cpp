/*
 * Paints, hit-tests, reshapes, streams and copies ellipses, quarter arcs and half arcs. Upright
 * painting and export pass box and ray values straight to GDI or the canvas. Turned painting goes
 * through the Bezier helpers, which compute points on the unit circle, then scale, turn and round
 * them. The half arc inherits the quarter arc's Paint and ExportToCanvas and changes their result
 * by overriding ArcValues, just as KindFor lets the shared loaders set the right kind byte.
 * Painting relies on the shared DrawState for its point buffer, pen and brush, so calls that use
 * it must not overlap.
 */
#include "drawing/EllipseObjects.h"

#include "drawing/DrawState.h"
#include "drawing/Geometry.h"
#include "drawing/Seams.h"
#include "drawing/ShapeSupport.h"
#include "drawing/VectPicture.h"
#include "drawing/PutBack.h"
#include "objects/StreamRegistry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

IMPLEMENT_CLASS(TEllipseObject, TRectangleObject)
IMPLEMENT_CLASS(TArcObject, TRectangleObject)
IMPLEMENT_CLASS(TArc2Object, TArcObject)

namespace {
constexpr double Pi = std::numbers::pi;
// Hit tests return this for "nowhere near"; RoundDistance also caps at it, so a real distance
// never exceeds it.
constexpr Integer Far = 2147483647;

Integer ClampOffset(Integer V) { return std::clamp(V, -MaxArcOffset, MaxArcOffset); }

// The cap is tested on the double, before RoundCoord has to bring the value into Integer range.
Integer RoundDistance(double D) { return D >= 2147483647.0 ? Far : RoundCoord(D); }

double Hypot(double X, double Y) { return std::sqrt(X * X + Y * Y); }

// Strokes, or strokes and fills, one PolyBezier path over Points.
void BezierPath(HDC Dc, const std::vector<TPoint>& Points, bool Fill) {
    // One cubic segment needs four points, so a shorter list (an arc without sweep gives an empty
    // one) draws nothing.
    if (Points.size() < 4) return;
    EnsurePointBuffer(Integer(Points.size()));
    std::copy(Points.begin(), Points.end(), DrawState().PointBuffer.begin());
    BeginPath(Dc);
    PolyBezier(Dc, DrawState().PointBuffer.data(), int(Points.size()));
    EndPath(Dc);
    if (Fill)
        StrokeAndFillPath(Dc);
    else
        StrokePath(Dc);
}

// The pen of the device context takes the brush's colour for the life of the object.
struct TPenInBrushColour {
    HDC Dc;
    TColor Saved = 0;
    bool On = false;
    // Without a shared pen or brush the object does nothing, and On stays false so that the
    // destructor leaves the pen alone too.
    explicit TPenInBrushColour(HDC ADc) : Dc(ADc) {
        TDrawState& St = DrawState();
        if (!St.DrawPen || !St.DrawBrush) return;
        Saved = St.DrawPen->Color();
        St.DrawPen->SetColor(St.DrawBrush->Color());
        SelectDrawPen(Dc, St.DrawPen);
        On = true;
    }
    // Puts the saved colour back on the shared pen and selects it again. DrawState's pen must
    // still be the one the constructor changed, so keep the object in a narrow scope around the
    // fill.
    ~TPenInBrushColour() {
        if (!On) return;
        TDrawState& St = DrawState();
        St.DrawPen->SetColor(Saved);
        SelectDrawPen(Dc, St.DrawPen);
    }
};
}  // namespace

// ---- The arc helpers ----

double NormalizeAngle(double A) {
    double T = A / (2 * Pi);
    // Takes off the nearest whole number of turns, leaving -0.5 up to but not including 0.5. 3 pi
    // / 2 is 0.75 of a turn and becomes -0.25, that is -pi / 2; pi itself comes out as -pi.
    T -= std::floor(T + 0.5);
    return T * 2 * Pi;
}

// Scaling the unit circle by unequal radii shifts directions, so the angle is corrected
// beforehand. With Rx 200 and Ry 100, the direction of 45 degrees needs the parameter atan2(200,
// 100), about 63.4 degrees. Directions along the axes stay as they are.
double ParametricAngle(double A, double Rx, double Ry) { return std::atan2(Rx * std::sin(A), Ry * std::cos(A)); }

std::vector<std::pair<double, double>> BuildUnitArcBezier(double Start, double End) {
    std::vector<std::pair<double, double>> P;
    Start = NormalizeAngle(Start);
    End = NormalizeAngle(End);
    // F is half the sweep, taken in the direction of growing angles. From pi / 2 to pi the
    // normalized ends are pi / 2 and -pi, giving -3 pi / 4; adding pi makes it pi / 4, half of a
    // quarter turn. Equal ends give 0, so a full turn cannot be asked for here.
    double F = (End - Start) / 2;
    if (F < 0) F += Pi;
    if (!std::isfinite(F)) return P;
    // One segment per quarter turn begun: F = pi / 2, a half ellipse, gives 2. The small
    // subtraction keeps rounding noise in F from adding another segment.
    const Integer N = std::max<Integer>(1, Integer(std::ceil(F * 4 / Pi - 1e-9)));
    const double Phi = N < 2 ? F : F / N;
    // S would be close to zero below, and W divides by it.
    if (Phi < 1e-12) return P;
    const double C = std::cos(Phi), S = std::sin(Phi);
    const double W = 4 * (1 - C) / (3 * S);
    // One segment symmetrical about angle 0, from -Phi to Phi, with its control points on the end
    // tangents at distance W (about 0.5523 for a quarter turn, where Phi is pi / 4). The loop
    // turns this pattern to the middle angle R of each segment.
    const std::pair<double, double> Seg[4] = {{C, -S}, {C + W * S, -S + W * C}, {C + W * S, S - W * C}, {C, S}};
    for (Integer I = 0; I < N; ++I) {
        const double R = Start + (2 * I + 1) * Phi;
        const double RC = std::cos(R), RS = std::sin(R);
        // Later segments leave out their first point, which is the last one of the segment before;
        // PolyBezier expects shared joints.
        for (int K = (I == 0 ? 0 : 1); K < 4; ++K)
            P.emplace_back(Seg[K].first * RC - Seg[K].second * RS, Seg[K].first * RS + Seg[K].second * RC);
    }
    return P;
}

std::vector<TPoint> PlaceArcPoints(const std::vector<std::pair<double, double>>& Unit, double Rx, double Ry, double CX,
                                   double CY, double Cos, double Sin) {
    std::vector<TPoint> P;
    P.reserve(Unit.size());
    for (const auto& U : Unit) {
        const double X = U.first * Rx, Y = U.second * Ry;
        // With Cos 0 and Sin 1 the point (1, 0) goes to (0, -1), so on the y-down plane a positive
        // angle turns counter-clockwise. Rounding happens only here, after scaling and turning, so
        // errors do not add up.
        P.push_back(TPoint{RoundCoord(Cos * X + CX + Sin * Y), RoundCoord(Cos * Y + CY - Sin * X)});
    }
    return P;
}

// The parameters run Ry, Rx, CY, CX, the reverse of PlaceArcPoints; swapping a pair compiles
// without complaint and distorts or misplaces the ellipse.
std::vector<TPoint> EllipseBezierPoints(Integer N, double Cos, double Sin, double Ry, double Rx, double CY, double CX) {
    // A single segment would span the full turn, with sin(H) practically zero in the divisor of K.
    N = std::max<Integer>(N, 2);
    const double H = Pi / N;
    const double K = 4 * (1 - std::cos(H)) / (3 * std::sin(H));
    std::vector<std::pair<double, double>> U;
    for (Integer I = 0; I < N; ++I) {
        const double T = 2 * H * I, C = std::cos(T), S = std::sin(T);
        const double T2 = I + 1 == N ? 0.0 : 2 * H * (I + 1), C2 = std::cos(T2), S2 = std::sin(T2);
        if (I == 0) U.emplace_back(C, S);
        U.emplace_back(C - K * S, S + K * C);
        U.emplace_back(C2 + K * S2, S2 - K * C2);
        // The last point is a copy of the first, so the outline closes exactly after rounding as
        // well.
        U.emplace_back(I == N - 1 ? U.front() : std::pair<double, double>(C2, S2));
    }
    return PlaceArcPoints(U, Rx, Ry, CX, CY, Cos, Sin);
}

void EllipseBezier(HDC Dc, Integer N, bool Filled, double Cos, double Sin, double Ry, double Rx, double CY, double CX) {
    BezierPath(Dc, EllipseBezierPoints(N, Cos, Sin, Ry, Rx, CY, CX), Filled);
}

void DrawArcBezier(HDC Dc, double CX, double CY, double Rx, double Ry, double Start, double End, double Cos, double Sin,
                   bool Filled) {
    // Start and End come in as directions seen from the centre, while the unit arc needs
    // parameters. For a circle the two are equal.
    if (Rx != Ry) {
        Start = ParametricAngle(Start, Rx, Ry);
        End = ParametricAngle(End, Rx, Ry);
    }
    const std::vector<TPoint> P = PlaceArcPoints(BuildUnitArcBezier(Start, End), Rx, Ry, CX, CY, Cos, Sin);
    if (P.size() < 4) return;
    // The path fills the piece between curve and chord, and the triangle from the centre to both
    // arc ends fills the rest of the sector. Stroking both in the brush colour hides the seam
    // along the chord. The block ends before the last PolyBezier, so the outline gets the pen's
    // own colour back.
    if (Filled) {
        TPenInBrushColour Pen(Dc);
        BezierPath(Dc, P, true);
        const TPoint Sector[3] = {{RoundCoord(CX), RoundCoord(CY)}, P.front(), P.back()};
        Polygon(Dc, Sector, 3);
    }
    EnsurePointBuffer(Integer(P.size()));
    std::copy(P.begin(), P.end(), DrawState().PointBuffer.begin());
    PolyBezier(Dc, DrawState().PointBuffer.data(), int(P.size()));
}

// Measures along the line through Q and P, not to the nearest point of the ellipse. With Q and C
// at (0, 0), A = B = 5 and P at (10, 0), t is -0.5 and 0.5, the cuts lie at x = -5 and 5, and the
// result is 5.
Integer LineEllipseDistance(Integer PX, Integer PY, double QX, double QY, double CX, double CY, double A, double B) {
    A = std::fabs(A);
    B = std::fabs(B);
    if (A == 0 || B == 0) return Far;
    double UX = PX - QX, UY = PY - QY;
    // P on Q gives no direction, so a horizontal line is used.
    if (UX == 0 && UY == 0) UX = 1;
    // (QX + t UX - CX)^2 / A^2 + (QY + t UY - CY)^2 / B^2 = 1
    const double DX = QX - CX, DY = QY - CY;
    const double Qa = UX * UX / (A * A) + UY * UY / (B * B);
    const double Qb = 2 * (DX * UX / (A * A) + DY * UY / (B * B));
    const double Qc = DX * DX / (A * A) + DY * DY / (B * B) - 1;
    const double Disc = Qb * Qb - 4 * Qa * Qc;
    if (Disc < 0 || Qa == 0) return Far;
    const double R = std::sqrt(Disc);
    double Best = 1e300;
    for (double T : {(-Qb - R) / (2 * Qa), (-Qb + R) / (2 * Qa)}) {
        const double IX = QX + T * UX, IY = QY + T * UY;
        Best = std::min(Best, Hypot(PX - IX, PY - IY));
    }
    return RoundDistance(Best);
}

// ---- TEllipseObject ----

TEllipseObject::TEllipseObject() { ObjClass = okEllipse; }

TEllipseObject::TEllipseObject(Integer X1, Integer Y1, Integer X2, Integer Y2) : TRectangleObject(X1, Y1, X2, Y2) {
    ObjClass = okEllipse;
}

void TEllipseObject::Load16(TObjectStream& S) {
    TRectangleObject::Load16(S);
    RequireBytes(S, 4);
    Integer Rx = ReadCoord(S);
    Integer Ry = Rx;
    // Streams with a higher version index carry one radius, which then serves for both axes.
    if (S.VersionIndex() <= 1000) {
        RequireBytes(S, 4);
        Ry = ReadCoord(S);
    }
    // The box made of the centre and radii obeys the same limit as every record's coordinates, so that
    // what is written reads back as it was.
    Rx = std::clamp(Rx, 1, MaxRecordCoord / 2);
    Ry = std::clamp(Ry, 1, MaxRecordCoord / 2);
    // Until here X and Y hold the centre; they become the box corner: centre 100 and radius 30
    // give X = 70, dX = 60. The subtraction is done in 64 bits and cut to one past the limit, so
    // it fits an Integer while LimitCoord still sees that it was out of range.
    X = LimitCoord(Integer(std::clamp<int64_t>(int64_t(X) - Rx, -int64_t(MaxRecordCoord) - 1, MaxRecordCoord + 1)));
    dX = 2 * Rx;
    Y = LimitCoord(Integer(std::clamp<int64_t>(int64_t(Y) - Ry, -int64_t(MaxRecordCoord) - 1, MaxRecordCoord + 1)));
    dY = 2 * Ry;
    ObjClass = okEllipse;
    UpdateLineData();
}

void TEllipseObject::Paint(HDC Dc, double) {
    // Arc with equal start and end points draws the whole ellipse and, unlike Ellipse, leaves the
    // interior unpainted.
    if (Filled)
        Ellipse(Dc, X, Y, X + dX, Y + dY);
    else
        Arc(Dc, X, Y, X + dX, Y + dY, 0, 0, 0, 0);
}

void TEllipseObject::PaintTransformed(HDC Dc, double, Integer DX, Integer DY, double Cos, double Sin) {
    const double MX = X + dX / 2.0, MY = Y + dY / 2.0;
    const double CX = DX + MX * Cos + MY * Sin, CY = DY + MY * Cos - MX * Sin;
    // A circle looks the same at any angle, so only its centre is turned and plain GDI calls draw
    // it; unequal axes need the Bezier outline.
    if (std::abs(dX) != std::abs(dY)) {
        EllipseBezier(Dc, 4, Filled && PaintMode != pmMoving, Cos, Sin, dY / 2.0, dX / 2.0, CY, CX);
        return;
    }
    const Integer L = RoundCoord(CX - dX / 2.0), T = RoundCoord(CY - dY / 2.0);
    if (Filled)
        Ellipse(Dc, L, T, L + dX, T + dY);
    else
        Arc(Dc, L, T, L + dX, T + dY, 0, 0, 0, 0);
}

void TEllipseObject::ExportToCanvas(IExportCanvas& Canvas) {
    if (Filled)
        Canvas.FilledEllipse(X, Y, dX, dY);
    else
        Canvas.Ellipse(X, Y, dX, dY);
}

Integer TEllipseObject::DistanceTo(Integer PX, Integer PY) {
    const Integer Rx = RoundCoord(dX / 2.0), Ry = RoundCoord(dY / 2.0);
    const Integer CX = X + Rx, CY = Y + Ry;
    const double D = Hypot(double(PX) - CX, double(PY) - CY);
    if (std::abs(dX) == std::abs(dY)) return RoundDistance(std::fabs(D - std::abs(Rx)));
    // The quadratic divides by the squared radii, so a box this thin is measured as a rectangle
    // instead.
    if (std::abs(dX) < 2 || std::abs(dY) < 2) return TRectangleObject::DistanceTo(PX, PY);
    if (PY == CY) return RoundDistance(std::fabs(D - std::abs(Rx)));
    if (PX == CX) return RoundDistance(std::fabs(D - std::abs(Ry)));
    // Rejects distant points before the line through the centre is tried, which would give an
    // oblique distance for them.
    if (DistanceToRect(PX, PY, X, Y, X + dX, Y + dY) > 2 * CurrentPickTolerance()) return Far;
    return LineEllipseDistance(PX, PY, CX, CY, CX, CY, Rx, Ry);
}

void TEllipseObject::MoveHandle(Integer Index, Integer NewX, Integer NewY, Integer DX, Integer DY, double HandleAngle) {
    TRectangleObject::MoveHandle(Index, NewX, NewY, DX, DY, HandleAngle);
    dX = ClampOffset(dX);
    dY = ClampOffset(dY);
}

void TEllipseObject::FixZeroOffsets() {
    if (dX == 0) dX = 1;
    if (dY == 0) dY = 1;
    UpdateLineData();
}

void TEllipseObject::EndMove() {
    // A zero-size object is deleted by the line's EndMove and must not be touched afterwards.
    const bool Deleted = DeletesItselfAtEndMove();
    TRectangleObject::EndMove();
    if (Deleted || !FixesShapeAtEndMove(this) || (dX != 0 && dY != 0)) return;
    // The offsets before the fix go to RecordShapeFix, so they must be read before FixZeroOffsets
    // overwrites them.
    const Integer WasX = dX, WasY = dY;
    FixZeroOffsets();
    RecordShapeFix(this, WasX, WasY, 0, 0);
}

void TEllipseObject::Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) {
    // Only an empty Dest gets a new object. A derived class creates its own type first and passes
    // it down, so the base calls just fill it in.
    if (!Dest) Dest = new TEllipseObject(X, Y, X + dX, Y + dY);
    TRectangleObject::Clone(Layers, RefLayer, Dest);
}

// ---- TArcObject ----

TArcObject::TArcObject() { ObjClass = okArc; }

TArcObject::TArcObject(Integer X1, Integer Y1, Integer X2, Integer Y2) : TRectangleObject(X1, Y1, X2, Y2) {
    ObjClass = okArc;
}

// Read here rather than through the line, which turns offsets 0, 0 into 1, 0: an arc takes 1, 1.
void TArcObject::Load(TObjectStream& S) {
    TGraphObject::Load(S);
    // Ten bytes: two coordinates of four and two flags. Both flags must be read, as Store writes
    // the rectangle's record and then Filled once more.
    TRecordFields F(S, 10);
    // Offsets 0, 0 made 1, 1 on the values read (FixZeroOffsets tests the two fields as one 8-byte
    // word, which waits until both fresh stores are written).
    const Integer DX = F.Coord(), DY = F.Coord();
    const bool Zero = DX == 0 && DY == 0;
    dX = Zero ? 1 : DX;
    dY = Zero ? 1 : DY;
    Filled = F.Bool();
    Filled = F.Bool();
    UpdateLineData();
    // KindFor is virtual: for a half arc this sets a half-arc kind, which TArc2Object::Load sets
    // again once Vertical is known.
    ObjClass = KindFor(Filled);
}

void TArcObject::LoadEx(TObjectStream& S) {
    TGraphObject::LoadEx(S);
    RequireBytes(S, 8);
    dX = ReadCoord(S);
    dY = ReadCoord(S);
    Filled = false;
    FixZeroOffsets();
    ObjClass = KindFor(false);
}

void TArcObject::ReadOffsets16(TObjectStream& S) {
    TGraphObject::Load16(S);
    RequireBytes(S, 8);
    dX = ReadCoord(S);
    dY = ReadCoord(S);
    Filled = false;
    FixZeroOffsets();
}

void TArcObject::Load16(TObjectStream& S) {
    ReadOffsets16(S);
    ObjClass = KindFor(false);
}

void TArcObject::FixZeroOffsets() {
    // Only the pair 0, 0 is changed; 0, 5 stays as loaded. EndMove is stricter and raises each
    // zero offset by itself.
    if (dX == 0 && dY == 0) dX = dY = 1;
    UpdateLineData();
}

void TArcObject::Store(TObjectStream& S) {
    TRectangleObject::Store(S);
    S.WriteBoolean(Filled);
}

void TArcObject::ArcValues(int V[8], bool) const {
    V[0] = X + dX;
    V[1] = Y + dY;
    V[2] = X - dX;
    V[3] = Y - dY;
    // GDI draws counter-clockwise by default, so the ends swap with the quadrant. For X = Y = 100,
    // dX = 50, dY = 30 the arc runs from (100, 130) at the bottom to (150, 100) at the right. The
    // product is taken in 64 bits because two large offsets would overflow an Integer.
    if (int64_t(dX) * dY < 0) {
        V[4] = X + dX;
        V[5] = Y;
        V[6] = X;
        V[7] = Y + dY;
    } else {
        V[4] = X;
        V[5] = Y + dY;
        V[6] = X + dX;
        V[7] = Y;
    }
}

void TArcObject::Paint(HDC Dc, double) {
    int V[8];
    if (Filled && PaintMode != pmMoving) {
        ArcValues(V, false);
        // The pie's straight edges are drawn in the brush colour and so vanish into the fill; the
        // Arc call below, outside this scope, draws the curve in the pen's colour.
        TPenInBrushColour Pen(Dc);
        Pie(Dc, V[0], V[1], V[2], V[3], V[4], V[5], V[6], V[7]);
    }
    ArcValues(V, true);
    Arc(Dc, V[0], V[1], V[2], V[3], V[4], V[5], V[6], V[7]);
}

void TArcObject::PaintTransformed(HDC Dc, double, Integer DX, Integer DY, double Cos, double Sin) {
    double Start, End;
    if (dX > 0 && dY > 0) {
        Start = 0;
        End = Pi / 2;
    } else if (dX <= 0 && dY > 0) {
        Start = Pi / 2;
        End = Pi;
    } else if (dX <= 0) {
        Start = Pi;
        End = 3 * Pi / 2;
    } else {
        Start = 3 * Pi / 2;
        // 0 stands for a full turn here; BuildUnitArcBezier takes the sweep from 3 pi / 2 forward
        // to it, a quarter turn.
        End = 0;
    }
    const double CX = DX + X * Cos + Y * Sin, CY = DY + Y * Cos - X * Sin;
    DrawArcBezier(Dc, CX, CY, std::abs(dX), std::abs(dY), Start, End, Cos, Sin, Filled && PaintMode != pmMoving);
}

void TArcObject::ExportToCanvas(IExportCanvas& Canvas) {
    int V[8];
    ArcValues(V, false);
    if (Filled)
        Canvas.FilledPie(V[0], V[1], V[2], V[3], V[4], V[5], V[6], V[7]);
    else
        Canvas.EllipticArc(V[0], V[1], V[2], V[3], V[4], V[5], V[6], V[7]);
}

void TArcObject::GetHint(String& S) {
    // The offsets are shown with their signs reversed: a dX of 50 is passed on as -50.
    S = HintKindAndPosition(this) + QStringLiteral("  dX=") + HintNumber(-double(dX)) + QStringLiteral("  dY=") +
        HintNumber(-double(dY)) + HintLayer(this);
}

TGraphObject* TArcObject::GetHighlightHandle() {
    TVectPicture* P = GetPicture();
    return P ? P->GetSelector(3) : nullptr;
}

Integer TArcObject::DistanceTo(Integer PX, Integer PY) {
    const double D = Hypot(double(PX) - X, double(PY) - Y);
    if (PY == Y) return RoundDistance(std::fabs(D - std::abs(dX)));
    if (PX == X) return RoundDistance(std::fabs(D - std::abs(dY)));
    // The line below cuts the whole ellipse, so for a point off both axes this box test is what
    // leaves out the other three quadrants.
    if (DistanceToRect(PX, PY, X, Y, X + dX, Y + dY) > CurrentPickTolerance()) return Far;
    // A zero offset is measured as 1 (the object itself is not changed by a hit test).
    const Integer A = dX == 0 ? 1 : dX, B = dY == 0 ? 1 : dY;
    return LineEllipseDistance(PX, PY, X, Y, X, Y, A, B);
}

void TArcObject::MoveHandle(Integer Index, Integer NewX, Integer NewY, Integer DX, Integer DY, double HandleAngle) {
    // Index -1 stands for handle 3, the one GetHighlightHandle returns.
    TRectangleObject::MoveHandle(Index == -1 ? 3 : Index, NewX, NewY, DX, DY, HandleAngle);
    dX = ClampOffset(dX);
    dY = ClampOffset(dY);
}

void TArcObject::EndMove() {
    const bool Deleted = DeletesItselfAtEndMove();
    TRectangleObject::EndMove();
    if (Deleted || !FixesShapeAtEndMove(this) || (dX != 0 && dY != 0)) return;
    const Integer WasX = dX, WasY = dY;
    if (dX == 0) dX = 1;
    if (dY == 0) dY = 1;
    UpdateLineData();
    RecordShapeFix(this, WasX, WasY, 0, 0);
}

void TArcObject::Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) {
    if (!Dest) Dest = new TArcObject(X, Y, X + dX, Y + dY);
    TRectangleObject::Clone(Layers, RefLayer, Dest);
}

// ---- TArc2Object ----

TArc2Object::TArc2Object() { ObjClass = okHalfArcH; }

TArc2Object::TArc2Object(Integer X1, Integer Y1, Integer X2, Integer Y2) : TArcObject(X1, Y1, X2, Y2) {
    ObjClass = okHalfArcH;
}

Byte TArc2Object::KindFor(bool AFilled) const {
    if (Vertical) return AFilled ? okHalfArcVFilled : okHalfArcV;
    return AFilled ? okHalfArcHFilled : okHalfArcH;
}

// Vertical is a public field, but the kind byte depends on it; assigning it directly leaves
// ObjClass behind unless it is set too, as Clone does.
void TArc2Object::SetVertical(bool Value) {
    if (Value == Vertical) return;
    Vertical = Value;
    ObjClass = KindFor(Filled);
}

void TArc2Object::Load(TObjectStream& S) {
    TArcObject::Load(S);
    RequireBytes(S, 2);
    Filled = S.ReadBool();
    Vertical = S.ReadBool();
    ObjClass = KindFor(Filled);
}

void TArc2Object::Store(TObjectStream& S) {
    TArcObject::Store(S);
    S.WriteBoolean(Filled);
    S.WriteBoolean(Vertical);
}

void TArc2Object::ArcValues(int V[8], bool Outline) const {
    const bool Opposite = int64_t(dX) * dY < 0;
    if (Vertical) {
        V[0] = X - dX;
        V[1] = Y;
        V[2] = X + dX;
        V[3] = Y + dY;
        if (Opposite) {
            V[4] = X;
            V[5] = Y;
            V[6] = X;
            V[7] = Y + dY;
        } else {
            V[4] = X;
            V[5] = Y + dY;
            V[6] = X;
            V[7] = Y;
        }
        return;
    }
    // The chord runs from X to X + dX at height Y, and the box reaches dY to both sides of it, so
    // its centre is the chord's middle. The order of the ends picks the half towards Y + dY.
    V[0] = X;
    V[1] = Y - dY;
    V[2] = X + dX;
    V[3] = Y + dY;
    if (Opposite) {
        V[4] = X + dX;
        // Only the outline's start ray is moved down by one; the pie and the export use the
        // chord's exact end.
        V[5] = Outline ? Y + 1 : Y;
        V[6] = X;
        V[7] = Y;
    } else {
        V[4] = X;
        V[5] = Y;
        V[6] = X + dX;
        V[7] = Y;
    }
}

void TArc2Object::PaintTransformed(HDC Dc, double, Integer DX, Integer DY, double Cos, double Sin) {
    double MX, MY, Rx, Ry, Start, End;
    if (Vertical) {
        MX = X;
        MY = Y + dY / 2.0;
        Rx = std::abs(dX);
        Ry = std::abs(dY) / 2.0;
        Start = dX > 0 ? -Pi / 2 : Pi / 2;
        // For dX > 0 the sweep passes through 0, the right side; otherwise it goes from pi / 2
        // through pi, the left side.
        End = -Start;
    } else {
        MX = X + dX / 2.0;
        MY = Y;
        Rx = std::abs(dX) / 2.0;
        Ry = std::abs(dY);
        Start = dY > 0 ? 0 : Pi;
        End = dY > 0 ? Pi : 0;
    }
    const double CX = DX + MX * Cos + MY * Sin, CY = DY + MY * Cos - MX * Sin;
    DrawArcBezier(Dc, CX, CY, Rx, Ry, Start, End, Cos, Sin, Filled && PaintMode != pmMoving);
}

Integer TArc2Object::DistanceTo(Integer PX, Integer PY) {
    if (Vertical) {
        const Integer MY = Y + RoundCoord(dY / 2.0);
        if (PY == MY) return std::abs(PX - (X + dX));
        // On the chord's line the nearest part of the arc is one of its ends: with Y = 0, dY = 100
        // and PY = 30 the distance is |20 - 50| = 30.
        if (PX == X) return RoundDistance(std::fabs(std::fabs(PY - (Y + dY / 2.0)) - std::abs(dY) / 2.0));
    } else {
        const Integer MX = X + RoundCoord(dX / 2.0);
        if (PX == MX) return std::abs(PY - (Y + dY));
        if (PY == Y) return RoundDistance(std::fabs(std::fabs(PX - (X + dX / 2.0)) - std::abs(dX) / 2.0));
    }
    if (DistanceToRect(PX, PY, X, Y, X + dX, Y + dY) > CurrentPickTolerance()) return Far;
    if (Vertical) return LineEllipseDistance(PX, PY, X, Y, X, Y + dY / 2.0, dX, dY / 2.0);
    return LineEllipseDistance(PX, PY, X, Y, X + dX / 2.0, Y, dX / 2.0, dY);
}

void TArc2Object::Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) {
    if (!Dest) Dest = new TArc2Object(X, Y, X + dX, Y + dY);
    TArcObject::Clone(Layers, RefLayer, Dest);
    if (auto* D = dynamic_cast<TArc2Object*>(Dest)) {
        // Set after TArcObject::Clone, since the kind byte needs the copy's Filled as well as its
        // Vertical.
        D->Vertical = Vertical;
        D->ObjClass = D->KindFor(D->Filled);
    }
}

void RegisterEllipseObjects() {
    RegisterStreamClass<TEllipseObject>();
    RegisterStreamClass<TArcObject>();
    RegisterStreamClass<TArc2Object>();
}
