/*
 * Draws, edits, stores and hit-tests point chains in a vector drawing: straight polylines, and
 * cubic curves built on top of them. Points are offsets from X, Y, so moving the origin carries
 * the whole shape along; painting first turns them into world coordinates in a buffer shared
 * through DrawState. The curve reuses the polyline's storage and paint path but replaces its
 * vertex edits to keep anchors and controls in step. It also caches a bounding box that must
 * follow its points, since hit tests and redraw regions read it. Cutting and glueing change the
 * chain and leave an undo step when the picture accepts one.
 */
#include "drawing/PolyObjects.h"

#include "drawing/DrawAttrs.h"
#include "drawing/Geometry.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/Seams.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "objects/StreamRegistry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

IMPLEMENT_CLASS(TPolyLineObject, TGraphObject)
IMPLEMENT_CLASS(TPolyBezierObject, TPolyLineObject)

namespace {
// More samples than a segment inside the drawing limits ever needs: damaged points cannot make the
// bounds run for ever.
constexpr Integer MaxBoundsSamples = 30000;

// Works without a configuration too: the reach then falls back to 10.
Integer MaxGluDist() {
    const TGlobalDrawConfig* C = GlobalDrawConfig();
    return C ? C->MaxGluDist : 10;
}

Integer IgnoreDistance() {
    const TGlobalDrawConfig* C = GlobalDrawConfig();
    return C ? C->IgnoreDistance : 500;
}

// P + (Q - P) * F, componentwise and rounded.
TPoint Towards(TPoint P, TPoint Q, double F) {
    // The difference is taken in double, so coordinates far apart cannot overflow an Integer. F =
    // 0 gives P and F = 1 gives Q; from 0 to 100 with F = 0.3 the result is 30.
    return TPoint{RoundCoord(P.X + (double(Q.X) - P.X) * F), RoundCoord(P.Y + (double(Q.Y) - P.Y) * F)};
}

// A direction angle with the convention of the curve's smoothing: atan2, with dx = 0 giving +pi/2 for
// a positive dy and -pi/2 otherwise.
double Direction(double DX, double DY) {
    // This differs from plain atan2 only when both deltas are 0, where it gives -pi/2 instead of
    // 0. SmoothAt returns before asking for the direction of such a zero-length chord.
    if (DX == 0) return DY > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    return std::atan2(DY, DX);
}

// The box of a cubic segment's samples (t = 0, 1/n, ..., (n-1)/n) added to Min/Max.
struct TBox {
    // Starting from 0 rather than from the first sample means the box always contains the object's
    // origin. It also keeps Min <= Max from the start, which the else-if in Add relies on: a value
    // below Min cannot be above Max as well.
    Integer MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    void Add(Integer X, Integer Y) {
        if (X < MinX)
            MinX = X;
        else if (X > MaxX)
            MaxX = X;
        if (Y < MinY)
            MinY = Y;
        else if (Y > MaxY)
            MaxY = Y;
    }
};
}  // namespace

// ---- TPolyLineObject ----

TPolyLineObject::TPolyLineObject() : TPolyLineObject(0, 0) {}

// A new object already holds one point, at its own origin, so construction continues from Count()
// == 1.
TPolyLineObject::TPolyLineObject(Integer AX, Integer AY) : TGraphObject(AX, AY), Points{TPoint{0, 0}} { ObjClass = okPolyLine; }

// The index is not checked here: callers keep it within 0..Count() - 1.
TPoint TPolyLineObject::Absolute(Integer I) const {
    const TPoint& P = Points[size_t(I)];
    return TPoint{WorldSum(X, P.X), WorldSum(Y, P.Y)};
}

// An index outside the points gives 0, 0, which a caller cannot tell from a real point at the
// origin.
TPoint TPolyLineObject::Vertex(Integer Index) const {
    return Index >= 0 && Index < Count() ? Points[size_t(Index)] : TPoint{0, 0};
}

// The vertex edits count as changes of the drawing (the hit test's boxes, drawing/Layer.h): the cut
// and glue tools and construction call them without a redraw of their own.
void TPolyLineObject::SetVertex(Integer Index, TPoint P) {
    NoteDrawingChange();
    if (Index >= 0 && Index < Count()) Points[size_t(Index)] = P;
}

void TPolyLineObject::InsertVertex(Integer Index, Integer AbsX, Integer AbsY) {
    NoteDrawingChange();
    // After clamping, Index == Count() appends and 0 puts the point in front. X and Y stay as they
    // are, so a point inserted in front need not be at offset 0, 0.
    Index = std::clamp(Index, 0, Count());
    Points.insert(Points.begin() + Index, TPoint{AbsX - X, AbsY - Y});
}

void TPolyLineObject::AddVertex(Integer AbsX, Integer AbsY) {
    NoteDrawingChange();
    Points.push_back(TPoint{AbsX - X, AbsY - Y});
}

void TPolyLineObject::DeleteVertex(Integer Index) {
    NoteDrawingChange();
    // DeleteLastVertex on an empty chain arrives here with -1 and changes nothing. Deleting point
    // 0 does not move X, Y to the next point.
    if (Index >= 0 && Index < Count()) Points.erase(Points.begin() + Index);
}

void TPolyLineObject::SetUnderConstruction(bool Value) {
    if (Value)
        StateFlags |= sfUnderConstruction;
    else
        StateFlags &= ~sfUnderConstruction;
}

void TPolyLineObject::Load(TObjectStream& S) {
    TGraphObject::Load(S);
    // The 5 bytes are the Filled flag (1) and the point count (4); the points are read separately
    // once the count is known.
    TRecordFields F(S, 5);
    Filled = F.Bool();
    const Integer N = F.Int32();
    // A negative count is refused before it can be used as a size for the points.
    if (N < 0) throw EObjectStream(-15, {N, Integer(0)});
    ReadCoordPoints(S, Points, N);
    ObjClass = Filled ? okFilledPolyLine : okPolyLine;
}

void TPolyLineObject::LoadEx(TObjectStream& S) {
    TGraphObject::LoadEx(S);
    // The constructor's single point is dropped, because this layout brings no points of its own.
    Points.clear();
}

void TPolyLineObject::Load16(TObjectStream& S) {
    TGraphObject::Load16(S);
    Points.clear();
}

// The order written here must stay the order Load reads: base record, Filled, count, then x and y
// of each point.
void TPolyLineObject::Store(TObjectStream& S) {
    TGraphObject::Store(S);
    S.WriteBoolean(Filled);
    S.WriteInteger(Count());
    for (const TPoint& P : Points) {
        S.WriteInteger(P.X);
        S.WriteInteger(P.Y);
    }
}

void TPolyLineObject::SetFilled(bool Value) {
    if (Value == Filled) return;
    TGraphObject::SetFilled(Value);
    // The kind byte is derived after the base call, so that it reflects the new Filled. The curve
    // has its own version because these two kinds would turn it into a polyline.
    ObjClass = Filled ? okFilledPolyLine : okPolyLine;
}

void TPolyLineObject::Scale(double Factor) {
    TGraphObject::Scale(Factor);
    // Offsets are scaled about X, Y and each is rounded on its own, so scaling is not exactly
    // reversible: 5 scaled by 0.5 becomes a whole number, and doubling that can never give 5
    // again.
    for (TPoint& P : Points) P = TPoint{RoundCoord(P.X * Factor), RoundCoord(P.Y * Factor)};
}

Integer TPolyLineObject::FillPointBuffer(Integer DX, Integer DY, double Cos, double Sin, bool Transform) {
    const Integer N = Count();
    EnsurePointBuffer(N);
    // The pointer is taken only after the buffer has been sized, as growing it may move its
    // storage. The contents last until the next fill by any user of the shared buffer, so they are
    // to be used at once.
    TPoint* B = DrawState().PointBuffer.data();
    for (Integer I = 0; I < N; ++I) {
        const TPoint A = Absolute(I);
        // The transform rotates about the world origin and then shifts by DX, DY. With Cos = 0 and
        // Sin = 1 the point 10, 0 lands at DX, DY - 10. Without Transform the other four arguments
        // are ignored.
        B[I] = Transform ? TPoint{WorldSum(DX, RoundCoord(A.X * Cos + A.Y * Sin)), WorldSum(DY, RoundCoord(A.Y * Cos - A.X * Sin))} : A;
    }
    return N;
}

void TPolyLineObject::PaintPoints(HDC Dc, const TPoint* P, Integer N) {
    TDrawState& St = DrawState();
    // While the object is being moved only its outline is drawn. The fill also needs both a pen
    // and a brush, since it borrows the pen and gives it the brush colour.
    if (Filled && PaintMode != pmMoving && St.DrawPen && St.DrawBrush) {
        // The fill takes the brush colour also on its edges: the closing edge is not stroked.
        const TColor Pen = St.DrawPen->Color();
        St.DrawPen->SetColor(St.DrawBrush->Color());
        SelectDrawPen(Dc, St.DrawPen);
        Polygon(Dc, P, int(N));
        // The pen gets its own colour back before the outline is drawn, and it is selected again
        // so that the device context uses that colour.
        St.DrawPen->SetColor(Pen);
        SelectDrawPen(Dc, St.DrawPen);
    }
    Polyline(Dc, P, int(N));
}

void TPolyLineObject::Paint(HDC Dc, double) {
    const Integer N = FillPointBuffer();
    PaintPoints(Dc, DrawState().PointBuffer.data(), N);
}

void TPolyLineObject::PaintTransformed(HDC Dc, double, Integer DX, Integer DY, double Cos, double Sin) {
    const Integer N = FillPointBuffer(DX, DY, Cos, Sin, true);
    PaintPoints(Dc, DrawState().PointBuffer.data(), N);
}

void TPolyLineObject::ExportToCanvas(IExportCanvas& Canvas) {
    if (Points.empty()) return;
    std::vector<T2DPoint> P(Points.size());
    // The sum is formed in double, so it cannot overflow as an Integer addition could. The canvas
    // then receives the last point's index, not the count: four points pass 3.
    for (Integer I = 0; I < Count(); ++I) P[size_t(I)] = T2DPoint{double(X) + Points[size_t(I)].X, double(Y) + Points[size_t(I)].Y};
    if (Filled)
        Canvas.FilledPolyline(P.data(), Count() - 1);
    else
        Canvas.Polyline(P.data(), Count() - 1);
}

void TPolyLineObject::GetHint(String& S) {
    GetTypeStr(S);
    S += QStringLiteral(": ") + GetLayerName();
}

void TPolyLineObject::CreateSelectors() {
    if ((StateFlags & sfMoveStarted) || (ObjClass != okPolyLine && ObjClass != okFilledPolyLine)) return;
    TVectPicture* P = GetPicture();
    if (!P) return;
    for (Integer I = 0; I < Count(); ++I) {
        const TPoint A = Absolute(I);
        P->SetSelector(I + 1, new TSelector(this, I + 1, A.X, A.Y, hsSquare));
    }
}

void TPolyLineObject::Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) {
    // Only a missing Dest is created here. The curve's Clone creates its own object first and
    // passes it down, which keeps a copied curve a curve.
    if (!Dest) Dest = new TPolyLineObject(X, Y);
    if (auto* D = dynamic_cast<TPolyLineObject*>(Dest)) D->Points = Points;
    TGraphObject::Clone(Layers, RefLayer, Dest);
}

void TPolyLineObject::MirrorX(Integer A) {
    // Reflecting the origin and negating the offsets reflects every point about x = A. With A =
    // 100, X = 30 and an offset of 20, the point at 50 goes to 170 - 20 = 150, as far from 100 as
    // before.
    X = 2 * A - X;
    for (TPoint& P : Points) P.X = -P.X;
}

void TPolyLineObject::MirrorY(Integer A) {
    Y = 2 * A - Y;
    for (TPoint& P : Points) P.Y = -P.Y;
}

// Index is a handle number from 1, or -1 for the last point. The numbered handles move by DX, DY,
// while -1 places the point at the absolute position HX, HY.
void TPolyLineObject::MoveHandle(Integer Index, Integer HX, Integer HY, Integer DX, Integer DY, double) {
    if (Points.empty()) return;
    if (Index == 1) {
        // The first vertex moves, the others stay where they are.
        X += DX;
        Y += DY;
        // The new origin would carry the other points along, so the same step is taken off their
        // offsets: with X = 100, an offset of 40 and DX = 5, 105 + 35 is still 140.
        for (Integer I = 1; I < Count(); ++I) {
            Points[size_t(I)].X -= DX;
            Points[size_t(I)].Y -= DY;
        }
    } else if (Index == -1) {
        Points.back() = TPoint{HX - X, HY - Y};
    } else if (Index > 1 && Index <= Count()) {
        Points[size_t(Index - 1)].X += DX;
        Points[size_t(Index - 1)].Y += DY;
    }
}

void TPolyLineObject::KeepShape(TShapeState& S) const {
    TGraphObject::KeepShape(S);
    // The count goes first because RestoreShape sizes the vector from it before reading the
    // coordinates in the same order.
    S.Put(double(Points.size()));
    for (const TPoint& P : Points) {
        S.Put(P.X);
        S.Put(P.Y);
    }
}

void TPolyLineObject::RestoreShape(TShapeState& S) {
    TGraphObject::RestoreShape(S);
    Points.resize(size_t(S.GetInt()));
    for (TPoint& P : Points) {
        P.X = S.GetInt();
        P.Y = S.GetInt();
    }
}

Integer TPolyLineObject::GlueCandidate(Integer PX, Integer PY) const {
    Integer Best = -1, BestDist = 0;
    // The two end points are left out, so glueing never shortens the chain at its ends.
    for (Integer I = 1; I < Count() - 1; ++I) {
        const TPoint A = Absolute(I);
        const Integer D = PointDistance(A.X, A.Y, PX, PY);
        // A distance equal to MaxGluDist still counts, and on a tie the earlier vertex wins. With
        // a limit of 10 and distances 12, 7, 7 the second vertex is chosen.
        if (D > MaxGluDist() || (Best >= 0 && D >= BestDist)) continue;
        Best = I;
        BestDist = D;
        if (D == 0) break;
    }
    return Best;
}

bool TPolyLineObject::CanGlue(Integer PX, Integer PY) { return Count() > 2 && GlueCandidate(PX, PY) >= 0; }

void TPolyLineObject::CutAt(Integer PX, Integer PY) {
    if (Count() < 2) return;
    Integer Seg = 0, Best = 0;
    for (Integer I = 0; I + 1 < Count(); ++I) {
        const TPoint A = Absolute(I), B = Absolute(I + 1);
        const Integer D = SegmentDistance(PX, PY, A.X, A.Y, B.X, B.Y);
        // The first segment is taken whatever its distance, which gives Best a real value to
        // compare with; on a tie the earlier segment stays.
        if (I == 0 || D < Best) {
            Seg = I;
            Best = D;
        }
    }
    const TPoint A = Absolute(Seg), B = Absolute(Seg + 1);
    Integer QX = PX, QY = PY;
    // The break is put on the segment's line rather than at the clicked point, so cutting does not
    // bend the chain beyond coordinate rounding.
    ProjectOntoLine(QX, QY, A.X, A.Y, B.X, B.Y);
    // A break goes where the segment is, between its ends (also on a horizontal or vertical segment).
    if (!PointInRect(QX, QY, std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y))) return;
    // A projection that falls on an end would only duplicate an existing vertex, so nothing is
    // inserted.
    if ((QX == A.X && QY == A.Y) || (QX == B.X && QY == B.Y)) return;
    InsertVertex(Seg + 1, QX, QY);
    TVectPicture* P = GetPicture();
    if (P && P->CanAddUndo()) P->UndoList->Add(new TUndoCatObject(this, Seg + 1));
}

void TPolyLineObject::GlueAt(Integer PX, Integer PY) {
    if (Count() < 3) return;
    const Integer I = GlueCandidate(PX, PY);
    if (I < 0) return;
    TVectPicture* P = GetPicture();
    // The undo step takes the vertex's relative position and index, so it has to be made before
    // DeleteVertex removes them.
    if (P && P->CanAddUndo()) P->UndoList->Add(new TUndoGlueObject(this, Points[size_t(I)].X, Points[size_t(I)].Y, I));
    DeleteVertex(I);
}

Integer TPolyLineObject::DistanceTo(Integer PX, Integer PY) {
    // With fewer than two points there is no segment, and the largest 32-bit value is returned, so
    // the object reads as infinitely far.
    Integer Best = 2147483647;
    for (Integer I = 0; I + 1 < Count(); ++I) {
        const TPoint A = Absolute(I), B = Absolute(I + 1);
        Best = std::min(Best, SegmentDistance(PX, PY, A.X, A.Y, B.X, B.Y));
    }
    return Best;
}

bool TPolyLineObject::TouchesRect(Integer L, Integer T, Integer R, Integer B) {
    for (Integer I = 0; I + 1 < Count(); ++I) {
        const TPoint P = Absolute(I), Q = Absolute(I + 1);
        // The box test comes first as a cheap filter. SegmentCrossesRect takes the start point and
        // the deltas to the end, not the second point itself.
        if (BoxOverlapsRect(P.X, P.Y, Q.X, Q.Y, L, T, R, B) && SegmentCrossesRect(P.X, P.Y, Q.X - P.X, Q.Y - P.Y, TRect(L, T, R, B)))
            return true;
    }
    return false;
}

bool TPolyLineObject::InsideRect(Integer L, Integer T, Integer R, Integer B) {
    for (Integer I = 0; I < Count(); ++I) {
        const TPoint P = Absolute(I);
        if (!PointInRect(P.X, P.Y, L, T, R, B)) return false;
    }
    return true;
}

void TPolyLineObject::AddToRegion(TUpdateRegion* Region) {
    if (!Region || Count() < 2) return;
    for (Integer I = 0; I < Count(); ++I) {
        const TPoint P = Absolute(I);
        Region->AddPoint(P.X, P.Y);
    }
}

// ---- TPolyBezierObject ----

TPolyBezierObject::TPolyBezierObject() : TPolyBezierObject(0, 0) {}

TPolyBezierObject::TPolyBezierObject(Integer AX, Integer AY) : TPolyLineObject(AX, AY) {
    ObjClass = okPolyBezier;
    RecalcBounds();
}

void TPolyBezierObject::RecalcBounds() {
    TBox Box;
    const Integer N = Count();
    auto At = [&](Integer I) { return Points[size_t(I)]; };
    // Steps from anchor to anchor; points that do not complete a segment are not sampled.
    for (Integer I = 0; I + 3 < N; I += 3) {
        const TPoint P0 = At(I), P1 = At(I + 1), P2 = At(I + 2), P3 = At(I + 3);
        Box.Add(P0.X, P0.Y);
        const double Chord = std::max(std::fabs(double(P0.X) - P3.X), std::fabs(double(P0.Y) - P3.Y));
        // About one sample for each 3 units of the chord's longer axis: a chord of 300 by 40 gets
        // 100 steps, and one of 90000 or more stops at the cap.
        Integer Steps = std::min(RoundCoord(Chord / 3), MaxBoundsSamples);
        // Ends that coincide or nearly so give 0 steps, yet the curve may loop out between them.
        // Two steps sample the start and the middle, and also avoid dividing by 0.
        if (Steps == 0) Steps = 2;
        for (Integer K = 0; K < Steps; ++K) {
            const double T = double(K) / Steps, U = 1 - T;
            // The Bernstein weights of the four points, which add up to 1: at T = 0.5 they are
            // 0.125, 0.375, 0.375 and 0.125.
            const double A = U * U * U, B = 3 * U * U * T, C = 3 * U * T * T, D = T * T * T;
            Box.Add(RoundCoord(A * P0.X + B * P1.X + C * P2.X + D * P3.X), RoundCoord(A * P0.Y + B * P1.Y + C * P2.Y + D * P3.Y));
        }
    }
    // Sampling stops short of T = 1, as each end is the start of the next segment. The last point
    // has no next segment and is added here.
    if (N > 0) Box.Add(At(N - 1).X, At(N - 1).Y);
    MinX = Box.MinX;
    MinY = Box.MinY;
    MaxX = Box.MaxX;
    MaxY = Box.MaxY;
}

void TPolyBezierObject::SmoothAt(Integer Index) {
    const Integer N = Count();
    // Only an interior anchor has neighbours on both sides; for the first and last anchors nothing
    // changes. Index is expected to be a multiple of 3, which is not checked. Callers recompute
    // the bounds afterwards.
    if (Index < 3 || Index + 3 >= N) return;
    const TPoint A = Points[size_t(Index)], P = Points[size_t(Index - 3)], Q = Points[size_t(Index + 3)];
    const double D1 = std::hypot(double(A.X) - P.X, double(A.Y) - P.Y);
    const double D2 = std::hypot(double(Q.X) - A.X, double(Q.Y) - A.Y);
    if (D1 == 0 || D2 == 0) return;
    double A1 = Direction(double(A.X) - P.X, double(A.Y) - P.Y);
    double A2 = Direction(double(Q.X) - A.X, double(Q.Y) - A.Y);
    // The two directions averaged on the shorter side of the circle: a curve turning through the left
    // (directions near +pi and -pi) keeps its direction instead of folding back.
    if (A2 - A1 > std::numbers::pi)
        A1 += 2 * std::numbers::pi;
    else if (A1 - A2 > std::numbers::pi)
        A2 += 2 * std::numbers::pi;
    // Each direction is weighted by the length of its chord, so the longer side dominates. Chords
    // of 300 at 0 degrees and 100 at 90 degrees give 22.5 degrees, with the controls 99 behind and
    // 33 ahead of the anchor.
    const double H = (A1 * D1 + A2 * D2) / (D1 + D2);
    const double L = 0.33 * D1, M = 0.33 * D2;
    // The control before the anchor lies back along the mean direction, the one after it forward.
    const double UX = std::cos(H), UY = std::sin(H);
    Points[size_t(Index - 1)] = TPoint{RoundCoord(A.X - L * UX), RoundCoord(A.Y - L * UY)};
    Points[size_t(Index + 1)] = TPoint{RoundCoord(A.X + M * UX), RoundCoord(A.Y + M * UY)};
    // When the next anchor is the last one, its control is rebuilt too, a third of the way back
    // towards A, because the last anchor is never smoothed itself. CutAt has to undo this step.
    if (Index == N - 4) Points[size_t(Index + 2)] = Towards(Q, A, 0.33);
}

void TPolyBezierObject::InsertVertex(Integer Index, Integer AbsX, Integer AbsY) {
    Index = std::clamp(Index, 1, std::max(Count(), 1));
    const TPoint A{AbsX - X, AbsY - Y};
    // The three copies go in one place before Index, between the old segment's two controls, so
    // each old control stays with its own anchor. Cutting a 4-point curve at Index 3 puts the new
    // points at 2, 3 and 4, and the old points 2 and 3 become 5 and 6.
    Points.insert(Points.begin() + std::min<Integer>(Index - 1, Count()), {A, A, A});
    const Integer N = Count();
    // A missing neighbour is replaced by the anchor itself, which places that control exactly on
    // the anchor.
    const TPoint Prev = Index >= 3 ? Points[size_t(Index - 3)] : A;
    const TPoint Next = Index + 3 < N ? Points[size_t(Index + 3)] : A;
    Points[size_t(Index - 1)] = Towards(A, Prev, 0.3);
    Points[size_t(Index)] = A;
    if (Index + 1 < N) Points[size_t(Index + 1)] = Towards(A, Next, 0.3);
    RecalcBounds();
}

void TPolyBezierObject::AddVertex(Integer AbsX, Integer AbsY) {
    const TPoint A{AbsX - X, AbsY - Y};
    if (Points.empty()) {
        Points.push_back(A);
    } else {
        const TPoint L = Points.back();
        // Three points are added for each new anchor, so the count goes 1, 4, 7. The controls lie
        // on the chord, which makes the new segment straight: from 0 to 100 they are at 30 and 70.
        Points.push_back(Towards(L, A, 0.3));
        Points.push_back(Towards(A, L, 0.3));
        Points.push_back(A);
    }
    RecalcBounds();
}

void TPolyBezierObject::DeleteVertex(Integer Index) {
    const Integer N = Count();
    // A curve of a single anchor is left as it is, so this method never empties the chain.
    if (N < 4 || Index < 0) return;
    // Each branch below removes exactly three points, which keeps the 3n + 1 layout. With 7
    // points, Index 6 drops 4 to 6, Index 0 drops 0 to 2, and Index 3 drops 2 to 4, joining the
    // outer controls of both segments.
    if (Index > N - 2) Index = N - 1;
    if (Index == N - 1)
        Points.erase(Points.end() - 3, Points.end());
    else if (Index == 0)
        Points.erase(Points.begin(), Points.begin() + 3);
    else
        Points.erase(Points.begin() + Index - 1, Points.begin() + Index + 2);
    RecalcBounds();
}

void TPolyBezierObject::Load(TObjectStream& S) {
    TPolyLineObject::Load(S);
    // The 16 bytes are the four stored bounds, which are taken as they are instead of being
    // sampled again.
    RequireBytes(S, 16);
    MinX = ReadCoord(S);
    MinY = ReadCoord(S);
    MaxX = ReadCoord(S);
    MaxY = ReadCoord(S);
    // The polyline's Load has just set a polyline kind, so the curve's kind must be set after it.
    ObjClass = Filled ? okFilledPolyBezier : okPolyBezier;
}

void TPolyBezierObject::Store(TObjectStream& S) {
    TPolyLineObject::Store(S);
    for (Integer V : {MinX, MinY, MaxX, MaxY}) S.WriteInteger(V);
}

void TPolyBezierObject::SetFilled(bool Value) {
    if (Value == Filled) return;
    // Calls the base class past TPolyLineObject, whose version would set a polyline kind.
    TGraphObject::SetFilled(Value);
    ObjClass = Filled ? okFilledPolyBezier : okPolyBezier;
}

void TPolyBezierObject::Scale(double Factor) {
    TPolyLineObject::Scale(Factor);
    RecalcBounds();
}

void TPolyBezierObject::PaintPoints(HDC Dc, const TPoint* P, Integer N) {
    // One cubic segment needs four points, so a curve still at its first anchor draws nothing.
    if (N < 4) return;
    TDrawState& St = DrawState();
    BeginPath(Dc);
    PolyBezier(Dc, P, int(N));
    EndPath(Dc);
    if (Filled && PaintMode != pmMoving && St.DrawPen && St.DrawBrush) {
        const TColor Pen = St.DrawPen->Color();
        St.DrawPen->SetColor(St.DrawBrush->Color());
        SelectDrawPen(Dc, St.DrawPen);
        StrokeAndFillPath(Dc);
        St.DrawPen->SetColor(Pen);
        SelectDrawPen(Dc, St.DrawPen);
        // StrokeAndFillPath uses up the path, so it is built again for the outline, which
        // StrokePath draws with the restored pen.
        BeginPath(Dc);
        PolyBezier(Dc, P, int(N));
        EndPath(Dc);
    }
    StrokePath(Dc);
}

void TPolyBezierObject::ExportToCanvas(IExportCanvas& Canvas) {
    if (Count() <= 3) return;
    std::vector<T2DPoint> P(Points.size());
    for (Integer I = 0; I < Count(); ++I) P[size_t(I)] = T2DPoint{double(X) + Points[size_t(I)].X, double(Y) + Points[size_t(I)].Y};
    if (Filled)
        Canvas.FilledPolyBezier(P.data(), Count() - 1);
    else
        Canvas.PolyBezier(P.data(), Count() - 1);
}

void TPolyBezierObject::CreateSelectors() {
    if (StateFlags & sfMoveStarted) return;
    TVectPicture* P = GetPicture();
    if (!P) return;
    for (Integer I = 0; I < Count(); ++I) {
        const TPoint A = Absolute(I);
        // Every third point is an anchor and gets a square; those between are control points with
        // a handle shape of their own.
        P->SetSelector(I + 1, new TSelector(this, I + 1, A.X, A.Y, I % 3 == 0 ? hsSquare : hsBezierControl));
    }
}

void TPolyBezierObject::Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) {
    // The object must exist before the inherited Clone runs, which would otherwise create a plain
    // polyline.
    if (!Dest) Dest = new TPolyBezierObject(X, Y);
    if (auto* D = dynamic_cast<TPolyBezierObject*>(Dest)) {
        D->MinX = MinX;
        D->MinY = MinY;
        D->MaxX = MaxX;
        D->MaxY = MaxY;
    }
    TPolyLineObject::Clone(Layers, RefLayer, Dest);
}

void TPolyBezierObject::MirrorX(Integer A) {
    TPolyLineObject::MirrorX(A);
    // The bounds are sampled anew, since negating the offsets swaps the roles of minimum and
    // maximum.
    RecalcBounds();
}

void TPolyBezierObject::MirrorY(Integer A) {
    TPolyLineObject::MirrorY(A);
    RecalcBounds();
}

void TPolyBezierObject::MoveHandle(Integer Index, Integer HX, Integer HY, Integer DX, Integer DY, double) {
    const Integer N = Count();
    if (N == 0) return;
    auto Shift = [&](Integer I) {
        if (I < 0 || I >= N) return;
        Points[size_t(I)].X += DX;
        Points[size_t(I)].Y += DY;
    };
    if (Index == 1) {
        // The first anchor and its control point move together, the rest stays.
        X += DX;
        Y += DY;
        // Starts at 2, not at 1 as in the polyline, so that control point 1 follows its anchor.
        for (Integer I = 2; I < N; ++I) {
            Points[size_t(I)].X -= DX;
            Points[size_t(I)].Y -= DY;
        }
    } else if (Index == -1) {
        Points.back() = TPoint{HX - X, HY - Y};
        // A single segment has no interior anchor to smooth, so its controls are laid on the
        // chord. Longer curves smooth the anchor before the last, which also resets the last
        // anchor's control.
        if (N == 4) {
            const TPoint A0 = Points[0], A3 = Points[3];
            Points[1] = Towards(A0, A3, 0.3);
            Points[2] = Towards(A3, A0, 0.3);
        } else {
            SmoothAt(N - 4);
        }
    } else if (Index > 1 && Index <= N) {
        Shift(Index - 1);
        // Handle 4 is point 3, an anchor, and takes points 2 and 4 along, which keeps the tangent
        // there. Handle 3 is a control point and moves alone.
        if ((Index - 1) % 3 == 0) {
            Shift(Index - 2);
            if (Index < N) Shift(Index);
        }
    }
    RecalcBounds();
}

// The bounds as stored, not computed again: a record's need not be what the sampling gives.
void TPolyBezierObject::KeepShape(TShapeState& S) const {
    TPolyLineObject::KeepShape(S);
    for (Integer V : {MinX, MinY, MaxX, MaxY}) S.Put(V);
}

void TPolyBezierObject::RestoreShape(TShapeState& S) {
    TPolyLineObject::RestoreShape(S);
    for (Integer* V : {&MinX, &MinY, &MaxX, &MaxY}) *V = S.GetInt();
}

bool TPolyBezierObject::CanGlue(Integer PX, Integer PY) {
    // Runs over interior anchors only: with 7 points just index 3 qualifies, and with 4 points
    // none does.
    for (Integer I = 3; I < Count() - 2; I += 3) {
        const TPoint A = Absolute(I);
        if (PointDistance(A.X, A.Y, PX, PY) <= MaxGluDist()) return true;
    }
    return false;
}

void TPolyBezierObject::CutAt(Integer PX, Integer PY) {
    Integer Seg = -1, Best = 0;
    for (Integer I = 0; I < Count() - 3; I += 3) {
        const TPoint A = Absolute(I), B = Absolute(I + 3);
        // The distance is measured to the straight chord between the anchors, not to the curve
        // itself.
        const Integer D = SegmentDistance(PX, PY, A.X, A.Y, B.X, B.Y);
        if (Seg < 0 || D < Best) {
            Seg = I;
            Best = D;
        }
    }
    if (Seg < 0) return;
    const TPoint A = Absolute(Seg), B = Absolute(Seg + 3);
    if (PX == A.X || PY == A.Y || PX == B.X || PY == B.Y) return;
    const Integer Index = Seg + 3;
    // Only the new anchor's own control points are rebuilt, so that undoing the cut gives the curve back
    // exactly.
    auto Insert = [&] {
        // Must be determined before the insertion, while Index still names the old end anchor. If
        // that is the last one, SmoothAt would rewrite its control, so the control is saved here
        // and put back three places further on, at Index + 2.
        const bool LastSegment = Index == Count() - 1;
        const TPoint Kept = LastSegment ? Points[size_t(Index - 1)] : TPoint{};
        InsertVertex(Index, PX, PY);
        SmoothAt(Index);
        if (LastSegment) Points[size_t(Index + 2)] = Kept;
        // Needed again, because the controls have changed since InsertVertex computed the bounds.
        RecalcBounds();
    };
    TVectPicture* P = GetPicture();
    if (!P) {
        Insert();
        return;
    }
    TUpdateRegion R;
    // The old extent is collected before the edit, as the bounds change with it and the area the
    // curve used to cover must be redrawn.
    AddToRegion(&R);
    Insert();
    P->DeselectAll();
    R.Invalidate(P, true);
    P->SelectObject(this, false);
    if (P->CanAddUndo()) P->UndoList->Add(new TUndoCatObject(this, Index));
}

void TPolyBezierObject::GlueAt(Integer PX, Integer PY) {
    Integer Best = -1, BestDist = 0;
    // Takes the nearest interior anchor with no distance limit; the limit is tested in CanGlue.
    for (Integer I = 3; I < Count() - 2; I += 3) {
        const TPoint A = Absolute(I);
        const Integer D = PointDistance(A.X, A.Y, PX, PY);
        if (Best < 0 || D < BestDist) {
            Best = I;
            BestDist = D;
        }
    }
    if (Best < 0) return;
    TVectPicture* P = GetPicture();
    if (!P) {
        DeleteVertex(Best);
        return;
    }
    TUpdateRegion R;
    AddToRegion(&R);
    if (P->CanAddUndo()) {
        // Both controls are recorded with the anchor, because DeleteVertex removes all three and
        // the originals could not be computed from the anchors left.
        const TPoint A = Points[size_t(Best)], C1 = Points[size_t(Best - 1)], C2 = Points[size_t(Best + 1)];
        P->UndoList->Add(new TUndoGlueBezierObject(this, A.X, A.Y, C1.X, C1.Y, C2.X, C2.Y, Best));
    }
    DeleteVertex(Best);
    P->DeselectAll();
    R.Invalidate(P, true);
    P->SelectObject(this, false);
}

Integer TPolyBezierObject::DistanceTo(Integer PX, Integer PY) {
    const Integer D = DistanceToRect(PX, PY, WorldSum(X, MinX), WorldSum(Y, MinY), WorldSum(X, MaxX), WorldSum(Y, MaxY));
    // Far from the box its distance is a good enough answer and saves measuring the whole curve:
    // with the fallback limit of 500, a box 800 away simply returns 800.
    if (D >= IgnoreDistance()) return D;
    const Integer N = FillPointBuffer();
    return PolyBezierDistance(PX, PY, DrawState().PointBuffer.data(), N);
}

bool TPolyBezierObject::TouchesRect(Integer L, Integer T, Integer R, Integer B) {
    // Tests the bounding box, so a rectangle in an empty corner of the box can count as touching
    // though the curve does not pass through it.
    return BoxTouchesRect(WorldSum(X, MinX), WorldSum(Y, MinY), WorldSum(X, MaxX), WorldSum(Y, MaxY), L, T, R, B);
}

bool TPolyBezierObject::InsideRect(Integer L, Integer T, Integer R, Integer B) {
    // Two opposite corners inside the rectangle put the whole box inside it, and with it the
    // sampled curve.
    return PointInRect(WorldSum(X, MinX), WorldSum(Y, MinY), L, T, R, B) &&
           PointInRect(WorldSum(X, MaxX), WorldSum(Y, MaxY), L, T, R, B);
}

void TPolyBezierObject::AddToRegion(TUpdateRegion* Region) {
    if (!Region) return;
    Region->AddRect(WorldSum(X, MinX), WorldSum(Y, MinY), WorldSum(X, MaxX), WorldSum(Y, MaxY));
    TVectPicture* P = GetPicture();
    // Control points can lie outside the sampled box, so they are added when this curve is the
    // only one selected and the paint mode is not the normal one.
    if (PaintMode != pmNormal && P && P->Selection.size() == 1 && P->Selection.front() == this)
        for (Integer I = 0; I < Count(); ++I) {
            const TPoint A = Absolute(I);
            Region->AddPoint(A.X, A.Y);
        }
}

void RegisterPolyObjects() {
    RegisterStreamClass<TPolyLineObject>();
    RegisterStreamClass<TPolyBezierObject>();
}
