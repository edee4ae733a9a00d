#include "ObjectClassSupport.h"

#include "drawing/LineObjects.h"
#include "drawing/PolyObjects.h"
#include "drawing/Selector.h"
#include "drawing/config/DrawConfig.h"
#include "platform/graphics/Metafile.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <cmath>

namespace {

const char* const BaseHex = "07000000 FFFF 64000000 ECFFFFFF 0000 00";  // number 7, X 100, Y -20
const char* const LegacyBaseHex = "07000000 FFFF FF 64000000 ECFFFFFF 0000";

TPolyLineObject* AddPoly(TLayer* L, std::vector<TPoint> Abs) {
    auto* P = new TPolyLineObject(Abs.front().X, Abs.front().Y);
    for (size_t I = 1; I < Abs.size(); ++I) P->AddVertex(Abs[I].X, Abs[I].Y);
    if (L) L->AddObject(P);
    return P;
}

// A curve with the points given in world coordinates (3n + 1 of them).
TPolyBezierObject* AddCurve(TLayer* L, std::vector<TPoint> Abs) {
    auto* C = new TPolyBezierObject(Abs.front().X, Abs.front().Y);
    C->Points.clear();
    for (const TPoint& P : Abs) C->Points.push_back(TPoint{P.X - C->X, P.Y - C->Y});
    C->RecalcBounds();
    if (L) L->AddObject(C);
    return C;
}

std::vector<TPoint> Abs(const TPolyLineObject* P) {
    std::vector<TPoint> R;
    for (Integer I = 0; I < P->Count(); ++I) R.push_back(P->Absolute(I));
    return R;
}

// ---- Records ----

TEST(PolyRecord, PolylineAndCurveInTheCurrentLayout) {
    const QByteArray Pts = HexBytes("03000000 00000000 00000000 1E000000 00000000 1E000000 D8FFFFFF");
    for (bool Fill : {false, true}) {
        const QByteArray Bytes = HexBytes("D6020000") + HexBytes(BaseHex) + QByteArray(1, char(Fill)) + Pts;
        std::unique_ptr<TGraphObject> O = ReadFramed(Bytes, TLayout::Current);
        auto* P = dynamic_cast<TPolyLineObject*>(O.get());
        ASSERT_NE(P, nullptr);
        EXPECT_EQ(P->ClassType(), TPolyLineObject::StaticClass());
        EXPECT_EQ(P->ObjClass, Fill ? okFilledPolyLine : okPolyLine);
        EXPECT_EQ(Abs(P), (std::vector<TPoint>{{100, -20}, {130, -20}, {130, -60}}));
        EXPECT_EQ(WriteFramed(P, TLayout::Current).toHex(), Bytes.toHex());
    }
    // The curve adds its box (which is read as stored).
    const QByteArray Curve = HexBytes("D0020000") + HexBytes(BaseHex) + HexBytes("01 04000000") +
                             HexBytes("00000000 00000000 00000000 B0FFFFFF 50000000 B0FFFFFF 50000000 00000000") +
                             HexBytes("00000000 C4FFFFFF 50000000 00000000");
    std::unique_ptr<TGraphObject> O = ReadFramed(Curve, TLayout::Current);
    auto* C = dynamic_cast<TPolyBezierObject*>(O.get());
    ASSERT_NE(C, nullptr);
    EXPECT_EQ(C->ObjClass, okFilledPolyBezier);
    EXPECT_EQ(C->VertexCount(), 2);
    EXPECT_EQ(TRect(C->MinX, C->MinY, C->MaxX, C->MaxY), TRect(0, -60, 80, 0));
    EXPECT_EQ(WriteFramed(C, TLayout::Current).toHex(), Curve.toHex());
    C->RecalcBounds();  // the stored box is the one the curve has
    EXPECT_EQ(TRect(C->MinX, C->MinY, C->MaxX, C->MaxY), TRect(0, -60, 80, 0));
}

TEST(PolyRecord, OtherLayoutsCarryTheBaseRecordOnly) {
    struct TCase {
        Cardinal Code;
        TClass Class;
    };
    for (const TCase& C : {TCase{726, TPolyLineObject::StaticClass()}, TCase{720, TPolyBezierObject::StaticClass()}}) {
        QByteArray Ex(4, 0);
        qToLittleEndian<quint32>(C.Code + 10000, Ex.data());
        std::unique_ptr<TGraphObject> O = ReadFramed(Ex + HexBytes(BaseHex), TLayout::Results);
        EXPECT_EQ(O->ClassType(), C.Class);
        EXPECT_EQ(static_cast<TPolyLineObject*>(O.get())->Count(), 0);
        EXPECT_EQ(WriteFramed(O.get(), TLayout::Results).toHex(), (Ex + HexBytes(BaseHex)).toHex());
        QByteArray Legacy(2, 0);
        qToLittleEndian<quint16>(quint16(C.Code), Legacy.data());
        std::unique_ptr<TGraphObject> L = ReadFramed(Legacy + HexBytes(LegacyBaseHex), TLayout::Legacy);
        EXPECT_EQ(static_cast<TPolyLineObject*>(L.get())->Count(), 0);
    }
    // A polyline with points is written without them in the results layout.
    TPolyLineObject* P = AddPoly(nullptr, {{100, -20}, {200, -20}});
    P->Number = 7;
    P->SetStyleValue(-1);
    EXPECT_EQ(WriteFramed(P, TLayout::Results).toHex(), (HexBytes("E6290000") + HexBytes(BaseHex)).toHex());
    delete P;
}

TEST(PolyRecord, DamagedCountsAreErrors) {
    const QByteArray Head = HexBytes("D6020000") + HexBytes(BaseHex) + HexBytes("00");
    EXPECT_THROW(ReadFramed(Head + HexBytes("FFFFFFFF"), TLayout::Current), EObjectStream);  // negative
    EXPECT_THROW(ReadFramed(Head + HexBytes("02000000 00000000 00000000 01000000"), TLayout::Current), EObjectStream);
    const QByteArray Curve = HexBytes("D0020000") + HexBytes(BaseHex) + HexBytes("00 01000000 00000000 00000000 00000000");
    EXPECT_THROW(ReadFramed(Curve, TLayout::Current), EObjectStream);  // a short box
}

// ---- Painting ----

TEST(PolyPainting, FilledPolylineClosingEdgeIsFilledNotStroked) {
    TPictureFixture F;
    F.A->SetBrushColor(0x0000FF);  // red
    TPolyLineObject* P = AddPoly(F.A, {{10, 10}, {60, 10}, {60, 50}});
    const QImage Open = PaintedImage(P);
    EXPECT_EQ(Open.pixel(30, 10) & 0xFFFFFF, 0u);
    EXPECT_EQ(Open.pixel(60, 30) & 0xFFFFFF, 0u);
    EXPECT_FALSE(IsInk(Open, 35, 30));  // no closing edge
    EXPECT_FALSE(IsInk(Open, 50, 20));
    P->SetFilled(true);
    EXPECT_EQ(P->ObjClass, okFilledPolyLine);
    const QImage Filled = PaintedImage(P);
    EXPECT_EQ(Filled.pixel(50, 20) & 0xFFFFFF, 0xFF0000u);  // inside
    EXPECT_EQ(Filled.pixel(35, 30) & 0xFFFFFF, 0xFF0000u);  // on the closing edge: the fill's colour
    EXPECT_EQ(Filled.pixel(30, 10) & 0xFFFFFF, 0u);         // the stroked edges stay black
    const QImage Zoomed = PaintedImage(P, 2);
    EXPECT_EQ(Zoomed.pixel(100, 40) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Zoomed.pixel(60, 20) & 0xFFFFFF, 0u);
    EXPECT_FALSE(IsInk(Zoomed, 40, 80));
    // Moving: the outline only.
    P->PaintMode = pmMoving;
    const QImage Moving = PaintedImage(P);
    EXPECT_FALSE(IsInk(Moving, 50, 20));
}

TEST(PolyPainting, CurveThroughItsPathAndNothingBelowFourPoints) {
    TPictureFixture F;
    F.A->SetBrushColor(0x0000FF);
    // B(0.5) = (50, 40): the top of the arch.
    TPolyBezierObject* C = AddCurve(F.A, {{10, 100}, {10, 20}, {90, 20}, {90, 100}});
    const QImage One = PaintedImage(C);
    EXPECT_TRUE(IsInk(One, 50, 40));
    EXPECT_FALSE(IsInk(One, 50, 30));
    EXPECT_FALSE(IsInk(One, 50, 70));
    EXPECT_EQ(InkBounds(One).Top, 40);
    const QImage Two = PaintedImage(C, 2);
    EXPECT_TRUE(IsInk(Two, 100, 80) || IsInk(Two, 100, 81));
    EXPECT_EQ(InkBounds(Two).Top, 80);
    const std::vector<DWORD> R = PaintRecords(C);
    // The recorder keeps a stroked path as the polyline it flattens to.
    EXPECT_EQ(CountRecords(R, {EMR_POLYLINE, EMR_POLYLINE16}), 1);
    C->SetFilled(true);
    EXPECT_EQ(C->ObjClass, okFilledPolyBezier);
    EXPECT_EQ(PaintedImage(C).pixel(50, 70) & 0xFFFFFF, 0xFF0000u);

    // Three points: nothing painted or exported, yet the box is hit.
    TPolyBezierObject* Short = AddCurve(F.A, {{10, 10}, {20, 30}, {40, 10}});
    EXPECT_EQ(InkCount(PaintedImage(Short)), 0);
    EXPECT_TRUE(PaintRecords(Short).empty());
    TRecordingCanvas Canvas;
    Short->ExportToCanvas(Canvas);
    EXPECT_TRUE(Canvas.Ops.isEmpty());
    EXPECT_TRUE(Short->TouchesRect(15, 0, 16, 16));  // its box: the line from the first to the last point
}

TEST(PolyExport, PolylinesAndCurves) {
    TRecordingCanvas C;
    TPolyLineObject* P = AddPoly(nullptr, {{10, 10}, {60, 10}, {60, 50}});
    P->ExportToCanvas(C);
    P->SetFilled(true);
    P->ExportToCanvas(C);
    TPolyBezierObject* B = AddCurve(nullptr, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    B->ExportToCanvas(C);
    B->SetFilled(true);
    B->ExportToCanvas(C);
    EXPECT_EQ(C.Ops, QStringList({QStringLiteral("Polyline 10 10 60 10 60 50"), QStringLiteral("FilledPolyline 10 10 60 10 60 50"),
                                  QStringLiteral("PolyBezier 0 0 0 10 10 10 10 0"),
                                  QStringLiteral("FilledPolyBezier 0 0 0 10 10 10 10 0")}));
    delete P;
    delete B;
}

// ---- Hit tests ----

TEST(PolyHits, AtTheToleranceBoundary) {
    TPictureFixture F;
    TPolyLineObject* P = AddPoly(F.A, {{0, 0}, {100, 0}, {100, 100}});
    EXPECT_EQ(P->DistanceTo(50, 6), 6);
    EXPECT_EQ(P->DistanceTo(106, 50), 6);
    EXPECT_EQ(F.Picture->ObjectAt(106, 50, 6, nullptr), P);
    EXPECT_EQ(F.Picture->ObjectAt(107, 50, 6, nullptr), nullptr);
    EXPECT_FALSE(P->TouchesRect(10, 10, 90, 90));  // inside the corner, touching nothing
    EXPECT_TRUE(P->TouchesRect(90, 40, 110, 60));
    EXPECT_TRUE(P->InsideRect(0, 0, 100, 100));
    EXPECT_FALSE(P->InsideRect(0, 1, 100, 100));
    TPolyLineObject One(5, 5);
    EXPECT_EQ(One.DistanceTo(5, 5), 2147483647);
    EXPECT_FALSE(One.TouchesRect(0, 0, 10, 10));

    TPolyBezierObject* C = AddCurve(F.A, {{10, 100}, {10, 20}, {90, 20}, {90, 100}});
    EXPECT_EQ(C->DistanceTo(50, 46), 6);
    EXPECT_EQ(F.Picture->ObjectAt(50, 46, 6, nullptr), C);
    EXPECT_EQ(F.Picture->ObjectAt(50, 47, 6, nullptr), nullptr);
    // Far away the box distance is the answer without sampling.
    EXPECT_EQ(C->DistanceTo(50, 40 - 600), 600);
    EXPECT_TRUE(C->TouchesRect(40, 60, 60, 80));  // the box test: inside the arch
    EXPECT_TRUE(C->InsideRect(10, 40, 90, 100));
    EXPECT_FALSE(C->InsideRect(10, 41, 90, 100));
}

// ---- Handles ----

TEST(PolyHandles, OnePerPointAndTheirShapes) {
    TPictureFixture F;
    TPolyBezierObject* C = AddCurve(F.A, {{10, 100}, {10, 20}, {90, 20}, {90, 100}});
    F.Picture->SelectObject(C, false);
    F.Picture->UpdateSelectors();
    ASSERT_EQ(F.Picture->SelectorCount(), 4);
    const Integer Shapes[4] = {hsSquare, hsBezierControl, hsBezierControl, hsSquare};
    for (Integer I = 1; I <= 4; ++I) EXPECT_EQ(F.Picture->GetSelector(I)->GetStyle(), Shapes[I - 1]);
    // A control handle's guide runs to its own anchor.
    EXPECT_EQ(static_cast<TSelector*>(F.Picture->GetSelector(3))->GetAnchorPoint(), TPoint(90, 100));
    F.Picture->DeselectAll();
    TPolyLineObject* P = AddPoly(F.A, {{0, 0}, {10, 0}, {10, 10}});
    F.Picture->SelectObject(P, false);
    F.Picture->UpdateSelectors();
    ASSERT_EQ(F.Picture->SelectorCount(), 3);
    EXPECT_EQ(TPoint(F.Picture->GetSelector(3)->X, F.Picture->GetSelector(3)->Y), TPoint(10, 10));
    P->StateFlags |= sfMoveStarted;
    F.Picture->ClearHandles();
    P->CreateSelectors();
    EXPECT_EQ(F.Picture->SelectorCount(), 0);  // none while moving
}

TEST(PolyHandles, MovingHandles) {
    TPolyLineObject* P = AddPoly(nullptr, {{0, 0}, {10, 0}, {10, 10}});
    P->MoveHandle(1, 5, 5, 5, 5, 0);
    EXPECT_EQ(Abs(P), (std::vector<TPoint>{{5, 5}, {10, 0}, {10, 10}}));  // the others stay on screen
    EXPECT_EQ(P->Points[0], TPoint(0, 0));
    P->MoveHandle(2, 0, 0, 1, 2, 0);
    P->MoveHandle(-1, 30, 40, 0, 0, 0);
    EXPECT_EQ(Abs(P), (std::vector<TPoint>{{5, 5}, {11, 2}, {30, 40}}));
    delete P;

    TPolyBezierObject* C = AddCurve(nullptr, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {10, -10}, {20, -10}, {20, 0}});
    C->MoveHandle(4, 0, 0, 5, 5, 0);  // an anchor takes its control points along
    EXPECT_EQ(Abs(C)[2], TPoint(15, 15));
    EXPECT_EQ(Abs(C)[3], TPoint(15, 5));
    EXPECT_EQ(Abs(C)[4], TPoint(15, -5));
    C->MoveHandle(1, 0, 0, -5, 0, 0);  // the first anchor with its control
    EXPECT_EQ(Abs(C)[0], TPoint(-5, 0));
    EXPECT_EQ(Abs(C)[1], TPoint(-5, 10));
    EXPECT_EQ(Abs(C)[2], TPoint(15, 15));
    EXPECT_GE(C->MaxY, 10);
    delete C;

    // Drawing a curve: the floating last anchor of a single segment gets controls on the chord.
    TPolyBezierObject D(0, 0);
    D.AddVertex(10, 10);
    EXPECT_EQ(D.Points, (std::vector<TPoint>{{0, 0}, {3, 3}, {7, 7}, {10, 10}}));  // the 0.3 rule
    D.MoveHandle(-1, 100, 0, 0, 0, 0);
    EXPECT_EQ(D.Points, (std::vector<TPoint>{{0, 0}, {30, 0}, {70, 0}, {100, 0}}));
}

// ---- Cut and glue ----

TEST(PolyCutGlue, CutInsertsTheProjectedBreakOnEverySegment) {
    TPictureFixture F;
    TPolyLineObject* P = AddPoly(F.A, {{0, 0}, {100, 0}, {200, 100}});
    ExpectUndoProperty(F, [&] { P->CutAt(150, 40); });  // the diagonal: foot (145, 45)
    EXPECT_EQ(Abs(P)[2], TPoint(145, 45));
    F.Picture->ClearUndo();
    ExpectUndoProperty(F, [&] { P->CutAt(40, 3); });  // horizontal: the break keeps the segment's y
    EXPECT_EQ(Abs(P), (std::vector<TPoint>{{0, 0}, {40, 0}, {100, 0}, {145, 45}, {200, 100}}));
    F.Picture->ClearUndo();
    P->CutAt(-20, 0);  // beyond the first vertex: no break outside the segment
    P->CutAt(40, 0);  // onto a vertex
    EXPECT_EQ(P->Count(), 5);
    EXPECT_EQ(F.Picture->UndoList->Count(), 0);
    EXPECT_TRUE(P->CanCut(0, 0));
}

TEST(PolyCutGlue, GlueRemovesTheNearestInteriorVertex) {
    TPictureFixture F;
    TPolyLineObject* Two = AddPoly(F.A, {{0, 0}, {10, 0}});
    Two->GlueAt(0, 0);
    EXPECT_EQ(Two->Count(), 2);
    EXPECT_FALSE(Two->CanGlue(0, 0));
    TPolyLineObject* P = AddPoly(F.A, {{0, 0}, {20, 0}, {40, 0}, {60, 0}});
    EXPECT_TRUE(P->CanGlue(20, 10));   // MaxGluDist 10: exactly at it
    EXPECT_FALSE(P->CanGlue(20, 11));
    EXPECT_FALSE(P->CanGlue(0, 0));    // an end is not glued
    ExpectUndoProperty(F, [&] { P->GlueAt(30, 0); });  // equally near to 20 and 40: the first
    EXPECT_EQ(Abs(P), (std::vector<TPoint>{{0, 0}, {40, 0}, {60, 0}}));
}

TEST(PolyCutGlue, CurveCutSmoothsAndUndoesExactly) {
    TPictureFixture F;
    TPolyBezierObject* C = AddCurve(F.A, {{0, 100}, {0, 20}, {100, 20}, {100, 100}, {100, 180}, {200, 180}, {200, 100}});
    ExpectUndoProperty(F, [&] { C->CutAt(52, 43); });
    ASSERT_EQ(C->Count(), 10);
    EXPECT_EQ(Abs(C)[3], TPoint(52, 43));  // the click itself is the new anchor
    // Its control points lie on either side of it along the mean direction (rightwards here).
    EXPECT_LT(Abs(C)[2].X, 52);
    EXPECT_GT(Abs(C)[4].X, 52);
    F.Picture->ClearUndo();
    ExpectUndoProperty(F, [&] { C->CutAt(150, 130); });  // the last segment
    EXPECT_EQ(Abs(C)[9], TPoint(150, 130));
    F.Picture->ClearUndo();
    // A click sharing x or y with an anchor of the chord inserts nothing.
    C->CutAt(100, 150);
    EXPECT_EQ(F.Picture->UndoList->Count(), 0);
    EXPECT_FALSE(C->CanGlue(0, 100));  // the ends are not glued
    EXPECT_TRUE(C->CanGlue(52, 53));
    ExpectUndoProperty(F, [&] { C->GlueAt(52, 43); });
    EXPECT_EQ(C->VertexCount(), 4);
    // The box again encloses the remaining curve.
    const TPolyBezierObject* K = C;
    for (Integer I = 0; I + 3 < K->Count(); I += 3)
        for (int S = 0; S <= 100; ++S) {
            const double T = S / 100.0, U = 1 - T;
            const TPoint* Q = &K->Points[size_t(I)];
            const double X = U * U * U * Q[0].X + 3 * U * U * T * Q[1].X + 3 * U * T * T * Q[2].X + T * T * T * Q[3].X;
            const double Y = U * U * U * Q[0].Y + 3 * U * U * T * Q[1].Y + 3 * U * T * T * Q[2].Y + T * T * T * Q[3].Y;
            EXPECT_GE(X, K->MinX - 1);
            EXPECT_LE(X, K->MaxX + 1);
            EXPECT_GE(Y, K->MinY - 1);
            EXPECT_LE(Y, K->MaxY + 1);
        }
}

TEST(PolyCurve, VertexEditingAndSmoothing) {
    // InsertVertex: the new anchor's controls 0.3 of the way towards its neighbours.
    TPolyBezierObject C(0, 0);
    C.AddVertex(100, 0);
    C.InsertVertex(3, 50, 50);
    EXPECT_EQ(C.Points, (std::vector<TPoint>{{0, 0}, {30, 0}, {35, 35}, {50, 50}, {65, 35}, {70, 0}, {100, 0}}));
    EXPECT_EQ(C.VertexCount(), 3);
    C.DeleteVertex(3);
    EXPECT_EQ(C.Points, (std::vector<TPoint>{{0, 0}, {30, 0}, {70, 0}, {100, 0}}));
    C.DeleteVertex(7);  // above the count: the last anchor
    EXPECT_EQ(C.Points, (std::vector<TPoint>{{0, 0}}));

    struct TCase {
        TPoint P, A, N;
        TPoint Before, After;
    };
    const TCase Cases[] = {
        // Straight on: controls along the line.
        {{0, 0}, {50, 0}, {100, 0}, {34, 0}, {66, 0}},  // 33.5 and 66.5: halves to even
        // Vertical tangent downwards and upwards: the controls point back to P and on to N.
        {{0, 0}, {10, 50}, {0, 100}, {10, 33}, {10, 67}},
        {{0, 100}, {10, 50}, {0, 0}, {10, 67}, {10, 33}},
        // Turning through the left (directions near +pi and -pi): no fold.
        {{100, -10}, {0, 0}, {-100, -10}, {33, 0}, {-33, 0}},
    };
    for (const TCase& T : Cases) {
        TPolyBezierObject S(0, 0);
        S.Points = {T.P, T.P, T.A, T.A, T.A, T.N, T.N, T.N, T.N, T.N};
        S.SmoothAt(3);
        EXPECT_EQ(S.Points[2], T.Before) << T.A.X << " " << T.A.Y;
        EXPECT_EQ(S.Points[4], T.After) << T.A.X << " " << T.A.Y;
        EXPECT_EQ(S.Points[5], T.N);  // N is not the last point: its control is left alone
    }
    // The anchor before the last: the last segment's control follows.
    TPolyBezierObject L(0, 0);
    L.Points = {{0, 0}, {0, 0}, {50, 0}, {50, 0}, {50, 0}, {0, 0}, {100, 0}};
    L.SmoothAt(3);
    EXPECT_EQ(L.Points[5], TPoint(84, 0));
}

TEST(PolyCurve, BoundsOfAnSCurve) {
    TPolyBezierObject* C = AddCurve(nullptr, {{0, 0}, {30, -90}, {60, 90}, {90, 0}});
    // y(t) = 270 t (1-t) (2t-1): extremes +-25.98 at t = 0.5 -+ 0.2887.
    EXPECT_EQ(TRect(C->MinX, C->MinY, C->MaxX, C->MaxY), TRect(0, -26, 90, 26));
    C->Scale(2);
    EXPECT_EQ(TRect(C->MinX, C->MinY, C->MaxX, C->MaxY), TRect(0, -52, 180, 52));
    C->MirrorX(0);
    EXPECT_EQ(TRect(C->MinX, C->MinY, C->MaxX, C->MaxY), TRect(-180, -52, 0, 52));
    delete C;
}

// ---- Cloning, undo of handles, construction ----

TEST(PolyClone, PointsAndBox) {
    TPictureFixture F;
    TPolyBezierObject* C = AddCurve(F.A, {{0, 0}, {30, -90}, {60, 90}, {90, 0}});
    C->SetFilled(true);
    TObjectCollection Layers(1);
    Layers.Insert(F.A);
    TGraphObject* Dest = nullptr;
    C->Clone(&Layers, nullptr, Dest);
    Layers.DeleteAll();
    auto* D = dynamic_cast<TPolyBezierObject*>(Dest);
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(D->Points, C->Points);
    EXPECT_EQ(D->ObjClass, okFilledPolyBezier);
    EXPECT_EQ(WriteFramed(D, TLayout::Current).mid(8), WriteFramed(C, TLayout::Current).mid(8));
    TPolyLineObject* P = AddPoly(F.A, {{1, 2}, {3, 4}});
    Dest = nullptr;
    P->Clone(nullptr, nullptr, Dest);
    EXPECT_EQ(Dest->ClassType(), TPolyLineObject::StaticClass());
    EXPECT_EQ(static_cast<TPolyLineObject*>(Dest)->Points, P->Points);
    delete Dest;
}

TEST(PolyUndo, HandleMoves) {
    TPictureFixture F;
    TPolyLineObject* P = AddPoly(F.A, {{0, 0}, {10, 0}, {10, 10}});
    ExpectUndoProperty(F, [&] { DragHandle(F, P, 1, 5, 5, 5, 5); });
    TPolyBezierObject* C = AddCurve(F.A, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {10, -10}, {20, -10}, {20, 0}});
    F.Picture->ClearUndo();
    ExpectUndoProperty(F, [&] { DragHandle(F, C, 4, 15, 5, 5, 5); });
}

TEST(PolyConstruction, EndOfConstruction) {
    TPictureFixture F;
    TPolyLineObject* P = AddPoly(F.A, {{0, 0}, {10, 0}, {20, 5}});
    IConstructedPolyline* C = P;
    C->SetUnderConstruction(true);
    EXPECT_TRUE(P->StateFlags & sfUnderConstruction);
    C->DeleteLastVertex();
    EXPECT_EQ(C->VertexCount(), 2);
    C->SetUnderConstruction(false);
    EXPECT_FALSE(P->StateFlags & sfUnderConstruction);
    TPolyBezierObject* B = AddCurve(F.A, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {10, -10}, {20, -10}, {20, 0}});
    static_cast<IConstructedPolyline*>(B)->DeleteLastVertex();
    EXPECT_EQ(B->Count(), 4);
    EXPECT_EQ(static_cast<IConstructedPolyline*>(B)->VertexCount(), 2);
}

// Selecting another object while a curve is the selection repaints the curve's area at once: its
// handles stand outside its outline.
TEST(PolyBezierSelection, SelectingBesideASelectedCurveRepaintsTheCurvesArea) {
    TPictureFixture F;
    TTestWindow W;
    F.Picture->Windows.push_back(&W);
    TPolyBezierObject* C = AddCurve(F.A, {{10, 100}, {10, 20}, {90, 20}, {90, 100}});
    TTestShape* S = F.AddShape(F.A, 150, 150);
    auto Covers = [&](TPoint P) {
        for (const auto& I : W.Invalidated)
            if (I.Erase && I.Rect.Left <= P.X && P.X <= I.Rect.Right && I.Rect.Top <= P.Y && P.Y <= I.Rect.Bottom) return true;
        return false;
    };
    for (bool CurveFirst : {true, false}) {
        SCOPED_TRACE(CurveFirst);
        F.Picture->DeselectAll();
        F.Picture->SelectObject(CurveFirst ? static_cast<TGraphObject*>(C) : S, false);
        W.Invalidated.clear();
        F.Picture->SelectObject(CurveFirst ? static_cast<TGraphObject*>(S) : C, true);
        EXPECT_EQ(F.Picture->Selection.size(), 2u);
        // Only the curve as the one selected object is repainted so.
        EXPECT_EQ(Covers(TPoint{50, 90}), CurveFirst);
    }
    F.Picture->Windows.clear();
}

}  // namespace
