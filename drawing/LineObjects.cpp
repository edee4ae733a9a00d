/*
 * Implements a line and a triangle held as a start point plus offsets; painting, hit tests, handle
 * drags, mirroring, hints and records work out the other vertices from these. Vertices computed
 * for painting and hit tests pass through WorldSum, which keeps them within its limit. A change of
 * dX or dY is followed by UpdateLineData or a copy of its flag, because DrawStrokes chooses the
 * number of strokes by it. Many triangle methods let the line's version handle the first edge and
 * then add the third vertex. Store and Load must agree on the order of fields, as must KeepShape
 * and RestoreShape.
 */
#include "drawing/LineObjects.h"

#include "drawing/DrawAttrs.h"
#include "drawing/Geometry.h"
#include "drawing/Layer.h"
#include "drawing/Seams.h"
#include "drawing/Selector.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "drawing/PutBack.h"
#include "objects/StreamRegistry.h"
#include "platform/core/StringTable.h"
#include "platform/core/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

IMPLEMENT_CLASS(TLineObject, TGraphObject)
IMPLEMENT_CLASS(TTriangleObject, TLineObject)

namespace {
// Applied by TTriangleObject::MoveHandle alone: the furthest a drag may leave the second or third
// vertex from the start, on either axis.
constexpr Integer MaxTriangleOffset = 16000;

// The perpendicular distance D raised to the amount P lies outside the x and y ranges of the segment.
Integer RangeExcess(double D, Integer PX, Integer PY, Integer X1, Integer Y1, Integer X2, Integer Y2) {
    // The limit is tested before rounding, so a huge distance never reaches the conversion to
    // Integer.
    double R = D >= 2147483647.0 ? 2147483647.0 : double(RoundCoord(D));
    const double MinX = std::min(X1, X2), MaxX = std::max(X1, X2), MinY = std::min(Y1, Y2), MaxY = std::max(Y1, Y2);
    // Inside the ranges the four differences are zero or negative and R stands. For the segment
    // (0, 0)-(10, 0), the point (13, 4) gives 4, as it is only 3 past the end, while (30, 4) gives
    // 20.
    R = std::max({R, MinX - PX, PX - MaxX, MinY - PY, PY - MaxY});
    return R >= 2147483647.0 ? 2147483647 : Integer(R);
}

// One two-point polyline, or four between the quarter points for a long line.
void DrawStrokes(HDC Dc, TPoint A, TPoint B, bool Long) {
    // Neighbouring strokes share a point, so the line has no gaps: from X 0 to 8000 the points are
    // 0, 2000, 4000, 6000 and 8000.
    const int N = Long ? 4 : 1;
    TPoint P[5];
    for (int K = 0; K <= N; ++K)
        P[K] = TPoint{WorldSum(A.X, RoundCoord((double(B.X) - A.X) / N * K)), WorldSum(A.Y, RoundCoord((double(B.Y) - A.Y) / N * K))};
    for (int K = 0; K < N; ++K) Polyline(Dc, &P[K], 2);
}

// Turns the point about the origin first and shifts it by DX, DY afterwards. With Cos 0 and Sin 1
// the point (100, 0) lands on (DX, DY - 100).
TPoint Transformed(Integer PX, Integer PY, Integer DX, Integer DY, double Cos, double Sin) {
    return TPoint{WorldSum(DX, RoundCoord(PX * Cos + PY * Sin)), WorldSum(DY, RoundCoord(PY * Cos - PX * Sin))};
}

// The user coordinates of a point: from the picture's origin, Y upwards.
Integer UserX(const TGraphObject* O, Integer X) { return O->Layer ? O->Layer->UserX(X) : X; }
// Without a layer there is no origin to measure from, so Y only changes its sign.
Integer UserY(const TGraphObject* O, Integer Y) { return O->Layer ? O->Layer->UserY(Y) : -Y; }

String LayerPart(TGraphObject* O) { return QStringLiteral("  ") + LoadStr(10408) + QStringLiteral(": ") + O->GetLayerName(); }

void AddHandle(TGraphObject* Owner, Integer Index, Integer HX, Integer HY, Integer Shape) {
    // An object outside a picture gets no handles, and no selector is created for it.
    if (TVectPicture* P = Owner->GetPicture()) P->SetSelector(Index, new TSelector(Owner, Index, HX, HY, Shape));
}
}  // namespace

Integer SegmentDistance(Integer PX, Integer PY, Integer X1, Integer Y1, Integer X2, Integer Y2) {
    // Equal X values are handled first to avoid dividing by zero. That branch also takes a segment
    // of no length: from (0, 0) to the point (3, 4) D is 3, which RangeExcess raises to 4.
    double D;
    if (X1 == X2)
        D = std::fabs(double(PX) - X1);
    else if (Y1 == Y2)
        D = std::fabs(double(PY) - Y1);
    else {
        const double K = (double(Y2) - Y1) / (double(X2) - X1);
        const double B = Y1 - K * X1;
        // Distance to the line Kx - y + B = 0. For the segment (0, 0)-(30, 40) and the point (30,
        // 0), K is 4/3 and B is 0, so 40 is divided by 5/3 and gives 24.
        D = std::fabs(K * PX - PY + B) / std::sqrt(K * K + 1);
    }
    return RangeExcess(D, PX, PY, X1, Y1, X2, Y2);
}

String HintNumber(double Value) { return FloatToStrF(Value / 100, ffFixed, 15, 2); }

// ---- TLineObject ----

TLineObject::TLineObject() {
    ObjClass = okLine;
    // Called from a constructor, this virtual call runs TLineObject's own version, not an override
    // in a derived class.
    UpdateLineData();
}

TLineObject::TLineObject(Integer X1, Integer Y1, Integer X2, Integer Y2) : TGraphObject(X1, Y1), dX(X2 - X1), dY(Y2 - Y1) {
    ObjClass = okLine;
    UpdateLineData();
}

void TLineObject::UpdateLineData() {
    // An offset of exactly 5000 is still short, 5001 or -5001 is long. Comparing with both signs
    // avoids taking the absolute value of the lowest int, which does not fit.
    LongLine = dX > 5000 || dX < -5000 || dY > 5000 || dY < -5000;
}

void TLineObject::ReadOffsets(TObjectStream& S) {
    TRecordFields F(S, 8);
    // Tested on the values read, not on the fields just stored: the compiler tests the two fields as
    // one 8-byte word, which waits until both stores are written.
    const Integer DX = F.Coord(), DY = F.Coord();
    // Gives a line read with no length one unit of width, so that EndMove does not take it for a
    // line dragged to nothing. Offsets 0, 5 stay as read.
    dX = DX == 0 && DY == 0 ? 1 : DX;
    dY = DY;
    // Set after the base loader has run. The triangle's Load and Load16 set their own kind after
    // this in turn.
    ObjClass = okLine;
    UpdateLineData();
}

void TLineObject::Load(TObjectStream& S) {
    TGraphObject::Load(S);
    ReadOffsets(S);
}

void TLineObject::LoadEx(TObjectStream& S) {
    TGraphObject::LoadEx(S);
    ReadOffsets(S);
}

void TLineObject::Load16(TObjectStream& S) {
    TGraphObject::Load16(S);
    ReadOffsets(S);
}

void TLineObject::Store(TObjectStream& S) {
    TGraphObject::Store(S);
    // Written in the order in which ReadOffsets takes them, directly after the base record.
    S.WriteInteger(dX);
    S.WriteInteger(dY);
}

void TLineObject::StoreEx(TObjectStream& S) {
    TGraphObject::StoreEx(S);
    S.WriteInteger(dX);
    S.WriteInteger(dY);
}

void TLineObject::Scale(double Factor) {
    TGraphObject::Scale(Factor);
    dX = RoundCoord(dX * Factor);
    dY = RoundCoord(dY * Factor);
    // Scaling can carry a line over the limit: dX 3000 with a factor of 2 becomes 6000, which
    // needs four strokes.
    UpdateLineData();
}

bool TLineObject::DeletesItselfAtEndMove() {
    // While a step is replayed nothing records the deletion: freed, the object would be read again by
    // the step (and by the steps that hold it). The move that made it so recorded it already.
    // A group's member stays (a deletion takes a member only with its group): it ends its move as any.
    TVectPicture* P = dX == 0 && dY == 0 && !OwnerGroup && DeleteWhenDegenerate() ? GetPicture() : nullptr;
    // P is null when the object has a length, belongs to a group, is kept by DeleteWhenDegenerate
    // or has no picture; in all these cases the answer is false.
    return P && !P->Replaying() && !P->EndingMoveOfNothing;
}

double TLineObject::GetAngle() {
    // The minus sign makes angles count upwards although Y grows downwards: offsets 100, -100 give
    // pi/4. Offsets -100, 100 give pi/4 too, as the slope does not tell the direction.
    if (dX != 0) return -std::atan(Slope());
    // Slope has no usable value for a vertical line, so the sign of dY decides; a line of no
    // length gets pi/2.
    return dY < 0 ? 3 * std::numbers::pi / 2 : std::numbers::pi / 2;
}

void TLineObject::EndMove() {
    if (DeletesItselfAtEndMove()) {
        // Part of the step that moved it: its undo brings the object back.
        GetPicture()->DeleteObject(this, true, true, true);
        return;  // held by that step, or freed
    }
    // Reached only by an object that stays; after DeleteObject no member may be touched, so the
    // branch above returns at once.
    TGraphObject::EndMove();
    UpdateLineData();
}

void TLineObject::Paint(HDC Dc, double) {
    // Draws with the pen already selected in Dc; the scale is not used.
    DrawStrokes(Dc, TPoint{X, Y}, TPoint{EndX(), EndY()}, LongLine);
}

void TLineObject::PaintTransformed(HDC Dc, double, Integer DX, Integer DY, double Cos, double Sin) {
    const TPoint A = Transformed(X, Y, DX, DY, Cos, Sin);
    const TPoint B = Transformed(EndX(), EndY(), DX, DY, Cos, Sin);
    // The flag comes from the offsets before turning, so a line keeps its number of strokes at
    // every angle.
    DrawStrokes(Dc, A, B, LongLine);
}

// The canvas is given the start and the offsets, not two end points.
void TLineObject::ExportToCanvas(IExportCanvas& Canvas) { Canvas.Line(X, Y, dX, dY); }

TGraphObject* TLineObject::GetHighlightHandle() {
    TVectPicture* P = GetPicture();
    return P ? P->GetSelector(1) : nullptr;
}

void TLineObject::CreateSelectors() {
    // These indices are the ones MoveHandle gets back: 1 for the start, 2 for the end.
    // GetHighlightHandle relies on the start being 1.
    AddHandle(this, 1, X, Y, hsSquare);
    AddHandle(this, 2, EndX(), EndY(), hsSquare);
}

void TLineObject::GetHint(String& S) {
    GetTypeStr(S);
    // dY changes its sign because hints count Y upwards, and the length is computed in double so
    // that the squares cannot overflow: offsets 300 and 400 show L=5.00.
    S += QStringLiteral("  X=") + HintNumber(UserX(this, X)) + QStringLiteral("  Y=") + HintNumber(UserY(this, Y)) +
         QStringLiteral("  dX=") + HintNumber(dX) + QStringLiteral("  dY=") + HintNumber(-double(dY)) +
         QStringLiteral("  L=") + HintNumber(std::sqrt(double(dX) * dX + double(dY) * dY)) + LayerPart(this);
}

void TLineObject::GetPoint(Integer Index, TPoint& P) {
    // Index 1 means the end point here and any other index the start, unlike the handles, where 1
    // is the start.
    P = Index == 1 ? TPoint{EndX(), EndY()} : TPoint{X, Y};
}

void TLineObject::Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) {
    // A derived class passes in the object it has already created; a line is made only when Dest
    // is still null.
    if (!Dest) Dest = new TLineObject(X, Y, EndX(), EndY());
    if (auto* D = dynamic_cast<TLineObject*>(Dest)) {
        // Copied directly because the constructor above got an end point limited by WorldSum: with
        // X at 536870912 and dX 10 it would work out an offset of 0.
        D->dX = dX;
        D->dY = dY;
        D->LongLine = LongLine;
    }
    TGraphObject::Clone(Layers, RefLayer, Dest);
}

void TLineObject::MirrorX(Integer A) {
    // Reflects the start about x = A and reverses the offset, which reflects the end as well. With
    // A 50, a line from 10 to 40 gets X 90 and dX -30, so it ends at 60.
    X = 2 * A - X;
    dX = -dX;
    UpdateLineData();
}

void TLineObject::MirrorY(Integer A) {
    Y = 2 * A - Y;
    dY = -dY;
    UpdateLineData();
}

void TLineObject::MoveHandle(Integer Index, Integer, Integer, Integer DX, Integer DY, double) {
    // Moving the start takes the same amount off the offsets, so the end stays put: X 0 and dX 100
    // moved by 10 become 10 and 90.
    if (Index == 1) {
        X += DX;
        Y += DY;
        dX -= DX;
        dY -= DY;
    } else {
        dX += DX;
        dY += DY;
    }
    UpdateLineData();
    // Comes last, as the dependents are projected onto the new position of the line.
    GlueDependents();
}

void TLineObject::KeepShape(TShapeState& S) const {
    TGraphObject::KeepShape(S);
    // The long-line flag is not kept, since RestoreShape works it out again from the offsets.
    S.Put(dX);
    S.Put(dY);
}

void TLineObject::RestoreShape(TShapeState& S) {
    TGraphObject::RestoreShape(S);
    dX = S.GetInt();
    dY = S.GetInt();
    UpdateLineData();
}

void TLineObject::GlueDependents() {
    // A copy: a dependent dragged here may leave the list.
    std::vector<TGraphObject*> List;
    for (Integer I = 0; I < Dependents->Count(); ++I) List.push_back(DependentAt(I));
    for (TGraphObject* D : List) {
        // Asked again for each entry before it is used, as moving an earlier dependent may have
        // detached this one.
        if (!IsDependent(D)) continue;
        TPoint O;
        D->GetAttachOrigin(O);
        Integer NX = O.X, NY = O.Y;
        // NX, NY go in as the dependent's present origin and come back as its place on the line;
        // if they are unchanged, it already lies there and is skipped.
        GetAttachPoint(D, NX, NY);
        if (NX == O.X && NY == O.Y) continue;
        // Redrawn on both sides of the drag, once for the place it leaves and once for the place
        // it reaches.
        D->RedrawAll();
        D->DragBy(NX, NY, NX - O.X, NY - O.Y);
        D->BeforeHostMove();
        D->RedrawAll();
    }
}

Integer TLineObject::LineDistance(Integer PX, Integer PY) const {
    // The same measure as SegmentDistance, but the slope comes from the stored offsets and not
    // from the limited end point.
    double D;
    if (dX == 0)
        D = std::fabs(double(PX) - X);
    else if (dY == 0)
        D = std::fabs(double(PY) - Y);
    else {
        // From the line as it stands: kept, the intercept went stale when the origin moved unrefreshed.
        const double K = double(dY) / dX;
        D = std::fabs(K * PX - PY + (Y - K * X)) / std::sqrt(K * K + 1);
    }
    return RangeExcess(D, PX, PY, X, Y, EndX(), EndY());
}

Integer TLineObject::DistanceTo(Integer PX, Integer PY) { return LineDistance(PX, PY); }

bool TLineObject::LineTouchesRect(Integer L, Integer T, Integer R, Integer B) const {
    if (!BoxOverlapsRect(X, Y, EndX(), EndY(), L, T, R, B)) return false;
    // For a horizontal or vertical line the bounding box is the line itself, so the overlap found
    // above already settles it. A slanted line can miss a rectangle that its box overlaps, hence
    // the crossing test below.
    if (dX == 0 || dY == 0 || PointInRect(X, Y, L, T, R, B) || PointInRect(EndX(), EndY(), L, T, R, B)) return true;
    // The start gets the same limit as the end, so their difference is at most 2^30 and fits an
    // Integer.
    const Integer SX = WorldSum(X, 0), SY = WorldSum(Y, 0);
    return SegmentCrossesRect(SX, SY, EndX() - SX, EndY() - SY, TRect(L, T, R, B));
}

bool TLineObject::TouchesRect(Integer L, Integer T, Integer R, Integer B) { return LineTouchesRect(L, T, R, B); }

bool TLineObject::InsideRect(Integer L, Integer T, Integer R, Integer B) {
    // A rectangle is convex, so a segment with both ends inside lies wholly inside.
    return PointInRect(X, Y, L, T, R, B) && PointInRect(EndX(), EndY(), L, T, R, B);
}

void TLineObject::AddToRegion(TUpdateRegion* Region) {
    TGraphObject::AddToRegion(Region);
    if (Region) Region->AddRect(X, Y, EndX(), EndY());
}

TGraphObject* TLineObject::GetAttachPoint(TGraphObject*, Integer& PX, Integer& PY) {
    // PX, PY are both input and result: the point is replaced by its projection.
    ProjectOntoLine(PX, PY, X, Y, EndX(), EndY());
    return DrawState().DefaultConnectionPoint;
}

// ---- TTriangleObject ----

TTriangleObject::TTriangleObject() { ObjClass = okTriangle; }

// Both line ends start at the same point, but the default third vertex, 10 away on each axis,
// keeps the new triangle from counting as degenerate.
TTriangleObject::TTriangleObject(Integer AX, Integer AY) : TLineObject(AX, AY, AX, AY) { ObjClass = okTriangle; }

void TTriangleObject::Load(TObjectStream& S) {
    TLineObject::Load(S);
    // Nine bytes: four each for dX3 and dY3, one for the fill flag. Checked before the first of
    // them is read.
    RequireBytes(S, 9);
    dX3 = ReadCoord(S);
    dY3 = ReadCoord(S);
    Filled = S.ReadBool();
    ObjClass = Filled ? okFilledTriangle : okTriangle;
}

void TTriangleObject::LoadEx(TObjectStream& S) {
    // The results layout carries the line only: the object reads back as a line of its class.
    TLineObject::LoadEx(S);
}

void TTriangleObject::Load16(TObjectStream& S) {
    TLineObject::Load16(S);
    RequireBytes(S, 8);
    dX3 = ReadCoord(S);
    dY3 = ReadCoord(S);
    // The legacy record has no fill flag: kind and flag agree on an outline, as it was painted.
    Filled = false;
    ObjClass = okTriangle;
}

void TTriangleObject::Store(TObjectStream& S) {
    TLineObject::Store(S);
    S.WriteInteger(dX3);
    S.WriteInteger(dY3);
    S.WriteBoolean(Filled);
}

void TTriangleObject::SetFilled(bool Value) {
    if (Value == Filled) return;
    TGraphObject::SetFilled(Value);
    // The kind follows Filled as the base class left it, not Value.
    ObjClass = Filled ? okFilledTriangle : okTriangle;
}

void TTriangleObject::Scale(double Factor) {
    TLineObject::Scale(Factor);
    dX3 = RoundCoord(dX3 * Factor);
    dY3 = RoundCoord(dY3 * Factor);
}

void TTriangleObject::EndMove() {
    // Three coincident vertices go (the line's EndMove deletes the object); otherwise the third vertex
    // keeps the triangle from collapsing onto an axis.
    const bool FixX = dX == 0 && dX3 == 0, FixY = dY == 0 && dY3 == 0;
    // FixX means that all three vertices share one X. Offsets 0, 50 and 0, 20 get dX3 1, which
    // gives the triangle some width.
    if (!(dX == 0 && dY == 0 && dX3 == 0 && dY3 == 0) && (FixX || FixY) && FixesShapeAtEndMove(this)) {
        // The old offsets are saved before the change because RecordShapeFix is given the shape as
        // it was.
        const Integer WasX3 = dX3, WasY3 = dY3;
        if (FixX) dX3 = 1;
        if (FixY) dY3 = 1;
        RecordShapeFix(this, dX, dY, WasX3, WasY3);
    }
    // Called last, since it may delete the object.
    TLineObject::EndMove();
}

void TTriangleObject::Paint(HDC Dc, double) {
    // The start is repeated as a fourth point to close the outline; Polygon closes the shape
    // itself and takes three.
    const TPoint P[4] = {{X, Y}, {EndX(), EndY()}, {WorldSum(X, dX3), WorldSum(Y, dY3)}, {X, Y}};
    if (Filled)
        Polygon(Dc, P, 3);
    else
        Polyline(Dc, P, 4);
}

void TTriangleObject::PaintTransformed(HDC Dc, double, Integer DX, Integer DY, double Cos, double Sin) {
    const TPoint A = Transformed(X, Y, DX, DY, Cos, Sin);
    const TPoint P[4] = {A, Transformed(EndX(), EndY(), DX, DY, Cos, Sin), Transformed(WorldSum(X, dX3), WorldSum(Y, dY3), DX, DY, Cos, Sin), A};
    if (Filled)
        Polygon(Dc, P, 3);
    else
        Polyline(Dc, P, 4);
}

void TTriangleObject::ExportToCanvas(IExportCanvas& Canvas) {
    if (Filled) {
        Canvas.FilledTriangle(X, Y, EndX(), EndY(), WorldSum(X, dX3), WorldSum(Y, dY3));
        return;
    }
    // The outline is computed in double from the offsets, without the limit that WorldSum puts on
    // the filled form.
    const T2DPoint P[4] = {{double(X), double(Y)},
                           {double(X) + dX, double(Y) + dY},
                           {double(X) + dX3, double(Y) + dY3},
                           {double(X), double(Y)}};
    Canvas.Polyline(P, 3);
}

void TTriangleObject::CreateSelectors() {
    TLineObject::CreateSelectors();
    AddHandle(this, 3, WorldSum(X, dX3), WorldSum(Y, dY3), hsSquare);
}

void TTriangleObject::GetHint(String& S) {
    GetTypeStr(S);
    const TPoint V[3] = {{X, Y}, {EndX(), EndY()}, {WorldSum(X, dX3), WorldSum(Y, dY3)}};
    for (int I = 0; I < 3; ++I) {
        const String N = QString::number(I + 1);
        S += QStringLiteral("  X") + N + QStringLiteral("=") + HintNumber(UserX(this, V[I].X)) + QStringLiteral("  Y") + N +
             QStringLiteral("=") + HintNumber(UserY(this, V[I].Y));
    }
    S += LayerPart(this);
}

void TTriangleObject::Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) {
    // Created before the line's Clone runs, which would otherwise make a plain line.
    if (!Dest) Dest = new TTriangleObject(X, Y);
    if (auto* D = dynamic_cast<TTriangleObject*>(Dest)) {
        D->dX3 = dX3;
        D->dY3 = dY3;
    }
    TLineObject::Clone(Layers, RefLayer, Dest);
}

void TTriangleObject::MirrorX(Integer A) {
    TLineObject::MirrorX(A);
    // The third vertex hangs on the reflected start, so its offset must be reversed as well.
    dX3 = -dX3;
}

void TTriangleObject::MirrorY(Integer A) {
    TLineObject::MirrorY(A);
    dY3 = -dY3;
}

void TTriangleObject::MoveHandle(Integer Index, Integer HX, Integer HY, Integer, Integer, double) {
    if (Index == 1) {
        // The other two vertices stay where they are.
        dX += X - HX;
        dY += Y - HY;
        dX3 += X - HX;
        dY3 += Y - HY;
        // X and Y change last because the offsets are adjusted with their old values: X 0 and dX
        // 100 with the handle at 10 give dX 90, and the end stays at 100.
        X = HX;
        Y = HY;
    } else if (Index == 2 || Index == -1) {
        // Works from the handle's absolute position, not from the step as the line's MoveHandle
        // does.
        dX = HX - X;
        dY = HY - Y;
    } else if (Index == 3) {
        dX3 = HX - X;
        dY3 = HY - Y;
    }
    // A second vertex dragged 20000 right of the start stops at 16000. When the start is dragged
    // too far from another vertex, that vertex is pulled along.
    for (Integer* V : {&dX, &dY, &dX3, &dY3}) *V = std::clamp(*V, -MaxTriangleOffset, MaxTriangleOffset);
    UpdateLineData();
}

void TTriangleObject::KeepShape(TShapeState& S) const {
    TLineObject::KeepShape(S);
    S.Put(dX3);
    S.Put(dY3);
}

void TTriangleObject::RestoreShape(TShapeState& S) {
    TLineObject::RestoreShape(S);
    // Taken after the line's two values, in the order in which KeepShape put them.
    dX3 = S.GetInt();
    dY3 = S.GetInt();
    UpdateLineData();
}

Integer TTriangleObject::DistanceTo(Integer PX, Integer PY) {
    // The nearest of the three edges counts, also for a point inside a filled triangle.
    return std::min({LineDistance(PX, PY), SegmentDistance(PX, PY, X, Y, WorldSum(X, dX3), WorldSum(Y, dY3)),
                     SegmentDistance(PX, PY, EndX(), EndY(), WorldSum(X, dX3), WorldSum(Y, dY3))});
}

bool TTriangleObject::TouchesRect(Integer L, Integer T, Integer R, Integer B) {
    return LineTouchesRect(L, T, R, B) || BoxTouchesRect(X, Y, WorldSum(X, dX3), WorldSum(Y, dY3), L, T, R, B);
}

bool TTriangleObject::InsideRect(Integer L, Integer T, Integer R, Integer B) {
    // With all three vertices inside a rectangle, the whole triangle is inside.
    return TLineObject::InsideRect(L, T, R, B) && PointInRect(WorldSum(X, dX3), WorldSum(Y, dY3), L, T, R, B);
}

void TTriangleObject::AddToRegion(TUpdateRegion* Region) {
    TLineObject::AddToRegion(Region);
    if (Region) Region->AddRect(X, Y, WorldSum(X, dX3), WorldSum(Y, dY3));
}

void RegisterLineObjects() {
    RegisterStreamClass<TLineObject>();
    RegisterStreamClass<TTriangleObject>();
}
