#include "ObjectClassSupport.h"

#include "drawing/Geometry.h"
#include "drawing/LineObjects.h"
#include "drawing/Selector.h"
#include "drawing/config/DrawConfig.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Metafile.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// Number 7, Style none, X 100, Y -20, Reserved 0, no own attributes; the legacy base record (group -1,
// style byte 255).
const char* const BaseHex = "07000000 FFFF 64000000 ECFFFFFF 0000 00";
const char* const LegacyBaseHex = "07000000 FFFF FF 64000000 ECFFFFFF 0000";

TLineObject* AddLine(TLayer* L, Integer X1, Integer Y1, Integer X2, Integer Y2) {
    auto* O = new TLineObject(X1, Y1, X2, Y2);
    L->AddObject(O);
    return O;
}

TTriangleObject* AddTriangle(TLayer* L, Integer X, Integer Y, Integer DX, Integer DY, Integer DX3, Integer DY3) {
    auto* T = new TTriangleObject(X, Y);
    T->dX = DX;
    T->dY = DY;
    T->dX3 = DX3;
    T->dY3 = DY3;
    T->UpdateLineData();
    L->AddObject(T);
    return T;
}

// ---- Records ----

TEST(LineRecord, EveryLayoutReadsAndTheWrittenOnesWriteBack) {
    struct TCase {
        TLayout Layout;
        QByteArray Bytes;
    };
    const QByteArray Offsets = HexBytes("1E000000 D8FFFFFF");  // dX 30, dY -40
    const TCase Cases[] = {
        {TLayout::Current, HexBytes("BD020000") + HexBytes(BaseHex) + Offsets},
        {TLayout::Results, HexBytes("CD290000") + HexBytes(BaseHex) + Offsets},  // 701 + 10000
        {TLayout::Legacy, HexBytes("BD02") + HexBytes(LegacyBaseHex) + Offsets},
    };
    for (const TCase& C : Cases) {
        std::unique_ptr<TGraphObject> O = ReadFramed(C.Bytes, C.Layout);
        auto* L = dynamic_cast<TLineObject*>(O.get());
        ASSERT_NE(L, nullptr);
        EXPECT_EQ(L->ClassType(), TLineObject::StaticClass());
        EXPECT_EQ(L->ObjClass, okLine);
        EXPECT_EQ(L->Number, 7);
        EXPECT_EQ(L->X, 100);
        EXPECT_EQ(L->Y, -20);
        EXPECT_EQ(L->dX, 30);
        EXPECT_EQ(L->dY, -40);
        EXPECT_DOUBLE_EQ(L->Slope(), -40.0 / 30);
        EXPECT_DOUBLE_EQ(L->Intercept(), -20 + 40.0 / 30 * 100);
        if (C.Layout != TLayout::Legacy) {
            EXPECT_EQ(WriteFramed(L, C.Layout).toHex(), C.Bytes.toHex());
        }
    }
    // A legacy line is written in the current layout.
    std::unique_ptr<TGraphObject> O = ReadFramed(Cases[2].Bytes, TLayout::Legacy);
    EXPECT_EQ(WriteFramed(O.get(), TLayout::Current).toHex(), Cases[0].Bytes.toHex());
}

TEST(LineRecord, ZeroOffsetsReadAsOneUnitInEveryLayout) {
    const QByteArray Zero = HexBytes("00000000 00000000");
    const std::pair<TLayout, QByteArray> Cases[] = {
        {TLayout::Current, HexBytes("BD020000") + HexBytes(BaseHex) + Zero},
        {TLayout::Results, HexBytes("CD290000") + HexBytes(BaseHex) + Zero},
        {TLayout::Legacy, HexBytes("BD02") + HexBytes(LegacyBaseHex) + Zero},
    };
    for (const auto& [Layout, Bytes] : Cases) {
        std::unique_ptr<TGraphObject> O = ReadFramed(Bytes, Layout);
        auto* L = static_cast<TLineObject*>(O.get());
        EXPECT_EQ(L->dX, 1);
        EXPECT_EQ(L->dY, 0);
    }
}

TEST(LineRecord, ShortRecordIsAnError) {
    const QByteArray Bytes = HexBytes("BD020000") + HexBytes(BaseHex) + HexBytes("1E000000 D8FF");
    EXPECT_THROW(ReadFramed(Bytes, TLayout::Current), EObjectStream);
    const QByteArray Tri = HexBytes("D1020000") + HexBytes(BaseHex) + HexBytes("01000000 02000000 03000000 04000000");
    EXPECT_THROW(ReadFramed(Tri, TLayout::Current), EObjectStream);  // no fill byte
}

TEST(TriangleRecord, Layouts) {
    const QByteArray Vertices = HexBytes("1E000000 D8FFFFFF 0A000000 14000000");  // 30, -40, 10, 20
    // Current: the fill flag chooses the kind.
    for (bool Fill : {false, true}) {
        const QByteArray Bytes = HexBytes("D1020000") + HexBytes(BaseHex) + Vertices + QByteArray(1, char(Fill));
        std::unique_ptr<TGraphObject> O = ReadFramed(Bytes, TLayout::Current);
        auto* T = dynamic_cast<TTriangleObject*>(O.get());
        ASSERT_NE(T, nullptr);
        EXPECT_EQ(T->ObjClass, Fill ? okFilledTriangle : okTriangle);
        EXPECT_EQ(T->Filled, Fill);
        EXPECT_EQ(T->dX3, 10);
        EXPECT_EQ(T->dY3, 20);
        EXPECT_EQ(WriteFramed(T, TLayout::Current).toHex(), Bytes.toHex());
    }
    // Legacy: no fill flag; kind and flag agree on an outline.
    {
        std::unique_ptr<TGraphObject> O =
            ReadFramed(HexBytes("D102") + HexBytes(LegacyBaseHex) + Vertices, TLayout::Legacy);
        auto* T = static_cast<TTriangleObject*>(O.get());
        EXPECT_EQ(T->ObjClass, okTriangle);
        EXPECT_FALSE(T->Filled);
        EXPECT_EQ(T->dX3, 10);
        EXPECT_EQ(T->dY3, 20);
    }
    // Results: the line's record only, read back as a line kind of the triangle class.
    {
        TTriangleObject T(100, -20);
        T.Number = 7;
        T.SetStyleValue(-1);
        T.dX = 30;
        T.dY = -40;
        T.SetFilled(true);
        const QByteArray Bytes = HexBytes("E1290000") + HexBytes(BaseHex) + HexBytes("1E000000 D8FFFFFF");
        EXPECT_EQ(WriteFramed(&T, TLayout::Results).toHex(), Bytes.toHex());
        std::unique_ptr<TGraphObject> O = ReadFramed(Bytes, TLayout::Results);
        EXPECT_EQ(O->ClassType(), TTriangleObject::StaticClass());
        EXPECT_EQ(O->ObjClass, okLine);
    }
}

// ---- Geometry ----

TEST(LineGeometry, AngleConvention) {
    struct TCase {
        Integer DX, DY;
        double Angle;
    };
    const double Pi = std::numbers::pi;
    const TCase Cases[] = {
        {10, 0, 0},          {0, -10, 3 * Pi / 2}, {0, 10, Pi / 2},  {10, -10, Pi / 4},
        {-10, 10, Pi / 4},   // right to left: the same angle as left to right
        {10, 10, -Pi / 4},   {-10, -10, -Pi / 4},
    };
    for (const TCase& C : Cases) {
        TLineObject L(0, 0, C.DX, C.DY);
        EXPECT_NEAR(L.GetAngle(), C.Angle, 1e-12) << C.DX << " " << C.DY;
    }
    EXPECT_DOUBLE_EQ(TLineObject(5, 5, 5, 0).GetAngle(), 4.71238898038469);
}

TEST(LineGeometry, DistanceAtTheToleranceBoundary) {
    TPictureFixture F;
    TLineObject* H = AddLine(F.A, 0, 0, 100, 0);
    TLineObject* D = AddLine(F.A, 0, 200, 100, 300);  // y = x + 200
    struct TCase {
        TLineObject* L;
        Integer PX, PY, Dist;
    };
    const TCase Cases[] = {
        {H, 50, 7, 7},   {H, 50, -8, 8},   {H, 107, 0, 7},  {H, -7, 3, 7},  // beyond an end: the excess
        {D, 50, 257, 5}, // |50 - 257 + 200| / sqrt 2 = 4.95
        {D, 50, 258, 6}, // 5.66
        {D, 50, 150, 71}, // below the start: the perpendicular (70.7) beats the y excess (50)
        {D, -60, 195, 60}, // left of the start: the x excess (60) beats the perpendicular (45.3)
    };
    for (const TCase& C : Cases) EXPECT_EQ(C.L->DistanceTo(C.PX, C.PY), C.Dist) << C.PX << " " << C.PY;
    // The picture's hit test takes an object at exactly the tolerance and not one unit beyond.
    EXPECT_EQ(F.Picture->ObjectAt(50, 7, 7, nullptr), H);
    EXPECT_EQ(F.Picture->ObjectAt(50, 8, 7, nullptr), nullptr);
    EXPECT_EQ(F.Picture->ObjectAt(50, 257, 5, nullptr), D);
    EXPECT_EQ(F.Picture->ObjectAt(50, 258, 5, nullptr), nullptr);
}

// Hit testing of slanted segments, steep and shallow, rising and falling: the perpendicular distance
// (|slope * x - y + intercept| / sqrt(slope^2 + 1)), at least what the point lies beyond the segment's
// x and y ranges. Slopes other than +-1 tell the terms of the formula apart.
TEST(LineGeometry, SlantedSegmentsAtEverySlope) {
    struct TCase {
        Integer X1, Y1, X2, Y2, PX, PY, Dist;
    };
    const TCase Cases[] = {
        {10, 0, 20, 100, 30, 50, 15},   // steep rising: 150 / sqrt 101 = 14.93, the x excess 10 less
        {10, 0, 20, 100, 12, 50, 3},    // 30 / sqrt 101 = 2.99
        {20, 0, 10, 100, 0, 50, 15},    // steep falling
        {20, 0, 10, 100, 18, 50, 3},
        {0, 0, 100, 10, 50, 25, 20},    // shallow rising: 20 / sqrt 1.01 = 19.90, the y excess 15 less
        {0, 0, 100, 10, 50, 2, 3},      // 3 / sqrt 1.01 = 2.99
        {0, 10, 100, 0, 50, -15, 20},   // shallow falling
        {0, 100, 100, 0, 50, 30, 14},   // diagonal falling: 20 / sqrt 2 = 14.14
        {0, 100, 100, 0, 40, 60, 0},    // on it
        {0, 100, 100, 0, 130, -30, 30}, // on its extension: the x excess
        {100, 0, 0, 100, 50, 30, 14},   // drawn the other way
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.X1 << "," << C.Y1 << " " << C.X2 << "," << C.Y2 << " at " << C.PX << "," << C.PY);
        TLineObject L(C.X1, C.Y1, C.X2, C.Y2);
        EXPECT_EQ(L.DistanceTo(C.PX, C.PY), C.Dist);
        EXPECT_EQ(SegmentDistance(C.PX, C.PY, C.X1, C.Y1, C.X2, C.Y2), C.Dist);
    }
    // A click between two steep parallel lines picks the nearer one.
    TPictureFixture F;
    TLineObject* A = AddLine(F.A, 10, 0, 20, 100);  // y = 10x - 100
    TLineObject* B = AddLine(F.A, 15, 0, 25, 100);  // y = 10x - 150
    EXPECT_EQ(F.Picture->ObjectAt(12, 50, 10, nullptr), A);  // 3 from A, 8 from B
    EXPECT_EQ(F.Picture->ObjectAt(19, 50, 10, nullptr), B);  // 4 from A, 1 from B
    EXPECT_EQ(F.Picture->ObjectAt(12, 50, 2, nullptr), nullptr);
}

TEST(LineGeometry, RectangleTests) {
    TLineObject D(0, 0, 100, 100);
    EXPECT_FALSE(D.TouchesRect(60, 0, 100, 30));  // the box overlaps, the segment passes by
    EXPECT_TRUE(D.TouchesRect(40, 45, 60, 55));   // crossed, no end inside
    EXPECT_TRUE(D.TouchesRect(100, 100, 120, 120));  // an end on the edge
    EXPECT_FALSE(D.TouchesRect(101, 0, 120, 120));
    TLineObject H(0, 10, 100, 10);
    EXPECT_TRUE(H.TouchesRect(20, 10, 30, 20));   // the edge counts
    EXPECT_FALSE(H.TouchesRect(20, 11, 30, 20));
    EXPECT_TRUE(D.InsideRect(0, 0, 100, 100));
    EXPECT_FALSE(D.InsideRect(0, 0, 100, 99));

    TTriangleObject T(0, 0);
    T.dX = 100;
    T.dY = 0;
    T.dX3 = 50;
    T.dY3 = 80;
    T.UpdateLineData();
    EXPECT_EQ(T.DistanceTo(50, -4), 4);   // edge 1-2
    EXPECT_EQ(T.DistanceTo(110, 40), 30);  // edge 2-3 (56 / sqrt 3.56 = 29.7)
    EXPECT_TRUE(T.TouchesRect(20, 70, 30, 90));  // the box of vertices 1 and 3
    EXPECT_FALSE(T.InsideRect(0, 0, 100, 79));
    EXPECT_TRUE(T.InsideRect(0, 0, 100, 80));
}

TEST(LineGeometry, AttachPointIsTheFootOfThePerpendicular) {
    struct TCase {
        TRect Line;
        TPoint P, Foot;
    };
    const TCase Cases[] = {
        {{0, 0, 100, 100}, {0, 50}, {25, 25}},
        {{0, 0, 100, 100}, {200, 0}, {100, 100}},  // the infinite line, beyond the end
        {{10, 0, 10, 50}, {40, 7}, {10, 7}},
        {{0, 10, 50, 10}, {40, 70}, {40, 10}},
    };
    for (const TCase& C : Cases) {
        Integer X = C.P.X, Y = C.P.Y;
        TLineObject L(C.Line.Left, C.Line.Top, C.Line.Right, C.Line.Bottom);
        EXPECT_EQ(L.GetAttachPoint(nullptr, X, Y), DrawState().DefaultConnectionPoint);
        EXPECT_EQ(TPoint(X, Y), C.Foot);
    }
}

// ---- Painting ----

TEST(LinePainting, PixelsAtOneToOneAndAtAZoom) {
    TPictureFixture F;
    TLineObject* L = AddLine(F.A, 10, 20, 60, 20);
    const QImage One = PaintedImage(L);
    EXPECT_EQ(InkBounds(One), TRect(10, 20, 59, 20));  // the end point is not drawn
    EXPECT_EQ(One.pixel(30, 20) & 0xFFFFFF, 0u);  // the layer's black pen
    const QImage Two = PaintedImage(L, 2);
    EXPECT_TRUE(IsInk(Two, 20, 40));
    EXPECT_TRUE(IsInk(Two, 118, 40));
    EXPECT_FALSE(IsInk(Two, 60, 30));
    EXPECT_FALSE(IsInk(Two, 122, 40));

    // Selected: in the configuration's colour.
    L->PaintMode = pmSelected;
    const QImage Sel = PaintedImage(L);
    EXPECT_EQ(Sel.pixel(30, 20) & 0xFFFFFF, QColor(GetRValue(GlobalDrawConfig()->SelectedObjectColor),
                                                   GetGValue(GlobalDrawConfig()->SelectedObjectColor),
                                                   GetBValue(GlobalDrawConfig()->SelectedObjectColor))
                                                  .rgb() & 0xFFFFFF);
}

TEST(LinePainting, LongLinesAreDrawnInFourStrokes) {
    struct TCase {
        Integer DX, DY;
        int Strokes;
    };
    const TCase Cases[] = {{5000, 0, 1}, {5001, 0, 4}, {0, -5000, 1}, {0, -5001, 4}, {-5001, 3, 4}};
    for (const TCase& C : Cases) {
        TLineObject L(0, 0, C.DX, C.DY);
        EXPECT_EQ(L.LongLine, C.Strokes == 4);
        const std::vector<DWORD> R = PaintRecords(&L);
        // The recorder keeps a two-point polyline as a move and a line.
        EXPECT_EQ(CountRecords(R, {EMR_POLYLINE, EMR_POLYLINE16, EMR_LINETO}), C.Strokes) << C.DX << " " << C.DY;
    }
}

TEST(LinePainting, TransformedEnds) {
    TPictureFixture F;
    TLineObject* L = AddLine(F.A, 0, 0, 10, 0);
    QImage Image(200, 200, QImage::Format_RGB32);
    Image.fill(Qt::white);
    TImageTarget Target(&Image);
    HDC Dc = CreateTargetDC(&Target);
    DrawState().LastPaintMode = -1;
    // A quarter turn: (x, y) goes to (50 + y, 50 - x).
    PaintObjectTransformed(L, Dc, 1, 50, 50, 0, 1);
    ReleaseDrawObjects(Dc);
    DeleteDC(Dc);
    EXPECT_EQ(InkBounds(Image), TRect(50, 41, 50, 50));
    EXPECT_EQ(L->X, 0);  // put back
}

TEST(TrianglePainting, FilledAndOutline) {
    TPictureFixture F;
    F.A->SetBrushColor(0x0000FF);  // red
    TTriangleObject* T = AddTriangle(F.A, 10, 10, 80, 0, 40, 60);
    const QImage Outline = PaintedImage(T);
    EXPECT_TRUE(IsInk(Outline, 10, 10));
    EXPECT_TRUE(IsInk(Outline, 30, 40));  // edge 1-3 at half way
    EXPECT_FALSE(IsInk(Outline, 50, 30));  // inside
    EXPECT_EQ(CountRecords(PaintRecords(T), {EMR_POLYLINE, EMR_POLYLINE16}), 1);
    T->SetFilled(true);
    EXPECT_EQ(T->ObjClass, okFilledTriangle);
    const QImage Filled = PaintedImage(T);
    EXPECT_EQ(Filled.pixel(50, 30) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(CountRecords(PaintRecords(T), {EMR_POLYGON, EMR_POLYGON16}), 1);
    const QImage Zoomed = PaintedImage(T, 2);
    EXPECT_EQ(Zoomed.pixel(100, 60) & 0xFFFFFF, 0xFF0000u);
    EXPECT_FALSE(IsInk(Zoomed, 20, 100));  // below the first vertex, outside
    T->SetFilled(false);
    EXPECT_EQ(T->ObjClass, okTriangle);
}

TEST(LineExport, Canvas) {
    TRecordingCanvas C;
    TLineObject(100, -20, 130, -60).ExportToCanvas(C);
    TTriangleObject T(0, 0);
    T.dX = 10;
    T.dY = 0;
    T.dX3 = 5;
    T.dY3 = 8;
    T.ExportToCanvas(C);
    T.SetFilled(true);
    T.ExportToCanvas(C);
    EXPECT_EQ(C.Ops, QStringList({QStringLiteral("Line 100 -20 30 -40"), QStringLiteral("Polyline 0 0 10 0 5 8 0 0"),
                                  QStringLiteral("Solid 0 0 10 0 5 8 5 8"), QStringLiteral("Polyline 0 0 10 0 5 8 0 0")}));
}

TEST(LineHint, UserCoordinatesWithTwoDecimals) {
    const QChar Saved = DecimalSeparator;
    DecimalSeparator = u'.';
    TPictureFixture F;
    TLineObject* L = AddLine(F.A, 100, -20, 130, -60);
    EXPECT_EQ(L->HintText(), QStringLiteral("  X=1.00  Y=0.20  dX=0.30  dY=0.40  L=0.50  Warstwa: A"));
    TTriangleObject* T = AddTriangle(F.A, 0, 0, 150, 0, 0, -250);
    EXPECT_EQ(T->HintText(), QStringLiteral("  X1=0.00  Y1=0.00  X2=1.50  Y2=0.00  X3=0.00  Y3=2.50  Warstwa: A"));
    DecimalSeparator = Saved;
}

// ---- Handles, moving, cloning, undo ----

TEST(LineHandles, CreatedAtTheEnds) {
    TPictureFixture F;
    TTriangleObject* T = AddTriangle(F.A, 10, 20, 30, 0, 5, 40);
    F.Picture->SelectObject(T, false);
    F.Picture->UpdateSelectors();
    ASSERT_EQ(F.Picture->SelectorCount(), 3);
    const TPoint Expected[3] = {{10, 20}, {40, 20}, {15, 60}};
    for (Integer I = 1; I <= 3; ++I) {
        auto* S = dynamic_cast<TSelector*>(F.Picture->GetSelector(I));
        ASSERT_NE(S, nullptr);
        EXPECT_EQ(S->Index, I);
        EXPECT_EQ(S->Owner, T);
        EXPECT_EQ(S->GetStyle(), hsSquare);
        EXPECT_EQ(TPoint(S->X, S->Y), Expected[I - 1]);
    }
    EXPECT_EQ(T->GetHighlightHandle(), F.Picture->GetSelector(1));
}

TEST(LineHandles, DraggingAnEndKeepsTheOtherAndGluesDependentsBack) {
    TPictureFixture F;
    TLineObject* L = AddLine(F.A, 0, 0, 100, 0);
    TTestShape* D = F.AddShape(F.A, 50, 0);
    L->AttachDependent(D);
    L->MoveHandle(2, 100, 100, 0, 100, 0);
    EXPECT_EQ(TPoint(L->X, L->Y), TPoint(0, 0));
    EXPECT_EQ(TPoint(L->dX, L->dY), TPoint(100, 100));
    EXPECT_DOUBLE_EQ(L->Slope(), 1);
    EXPECT_EQ(TPoint(D->X, D->Y), TPoint(25, 25));  // the foot on y = x
    L->MoveHandle(1, -10, 5, -10, 5, 0);
    EXPECT_EQ(TPoint(L->X + L->dX, L->Y + L->dY), TPoint(100, 100));  // the end stays
    EXPECT_EQ(TPoint(L->X, L->Y), TPoint(-10, 5));
}

TEST(LineHandles, DraggedToZeroLengthTheLineIsDeleted) {
    TPictureFixture F;
    TLineObject* L = AddLine(F.A, 0, 0, 10, 10);
    TLineObject* Kept = AddLine(F.A, 50, 50, 60, 60);
    F.Picture->SelectObject(L, false);
    F.Picture->BeginMove();
    L->MoveHandle(2, 0, 0, -10, -10, 0);
    F.Picture->EndMove();  // the picture goes on without the freed object
    EXPECT_EQ(F.A->Objects->Count(), 1);
    EXPECT_EQ(F.A->Objects->At(0), Kept);
    EXPECT_TRUE(F.Picture->Selection.empty());
}

TEST(TriangleHandles, AbsolutePositionsClampAndDegenerateEnds) {
    TPictureFixture F;
    TTriangleObject* T = AddTriangle(F.A, 0, 0, 100, 0, 50, 80);
    T->MoveHandle(1, 10, 20, 10, 20, 0);  // the other vertices stay
    EXPECT_EQ(TPoint(T->X, T->Y), TPoint(10, 20));
    EXPECT_EQ(TPoint(T->X + T->dX, T->Y + T->dY), TPoint(100, 0));
    EXPECT_EQ(TPoint(T->X + T->dX3, T->Y + T->dY3), TPoint(50, 80));
    T->MoveHandle(3, 30000, -30000, 0, 0, 0);
    EXPECT_EQ(TPoint(T->dX3, T->dY3), TPoint(16000, -16000));  // stops at the limit
    T->MoveHandle(3, 10 + 16000, 20 - 16000, 0, 0, 0);
    EXPECT_EQ(TPoint(T->dX3, T->dY3), TPoint(16000, -16000));  // exactly at it
    T->MoveHandle(-1, 40, 20, 0, 0, 0);
    EXPECT_EQ(TPoint(T->dX, T->dY), TPoint(30, 0));

    // The first two vertices made to coincide: a triangle with a third vertex stays (as a line of
    // two vertices), and one whose vertices all coincide is deleted.
    T->MoveHandle(2, 10, 20, 0, 0, 0);
    T->EndMove();
    ASSERT_EQ(F.A->Objects->Count(), 1);
    TTriangleObject* U = AddTriangle(F.A, 0, 0, 0, 0, 0, 0);
    U->EndMove();
    EXPECT_EQ(F.A->Objects->Count(), 1);
    EXPECT_EQ(F.A->Objects->At(0), T);

    // End of a move with an axis-flat triangle: the third vertex is moved off the axis.
    TTriangleObject* V = AddTriangle(F.A, 0, 0, 0, 30, 0, 10);
    V->EndMove();
    EXPECT_EQ(V->dX3, 1);
    EXPECT_EQ(V->dY3, 10);
}

TEST(LineClone, CopiesItsOwnFieldsOntoTheNamedLayer) {
    TPictureFixture F;
    TTriangleObject* T = AddTriangle(F.A, 1, 2, 30, 40, 50, 60);
    T->SetFilled(true);
    TObjectCollection Layers(2);
    Layers.Insert(F.A);
    TGraphObject* Dest = nullptr;
    T->Clone(&Layers, nullptr, Dest);
    auto* C = dynamic_cast<TTriangleObject*>(Dest);
    ASSERT_NE(C, nullptr);
    EXPECT_EQ(C->Layer, F.A);
    EXPECT_EQ(C->ObjClass, okFilledTriangle);
    EXPECT_EQ(TRect(C->dX, C->dY, C->dX3, C->dY3), TRect(30, 40, 50, 60));
    EXPECT_DOUBLE_EQ(C->Slope(), T->Slope());
    Layers.DeleteAll();
    EXPECT_EQ(WriteFramed(C, TLayout::Current).mid(8), WriteFramed(T, TLayout::Current).mid(8));  // past the number
}

TEST(LineUndo, HandleMovesUndoAndRedoToTheSameBytes) {
    TPictureFixture F;
    TLineObject* L = AddLine(F.A, 0, 0, 100, 0);
    ExpectUndoProperty(F, [&] { DragHandle(F, L, 2, 100, 30, 0, 30); });
    F.Picture->ClearUndo();
    ExpectUndoProperty(F, [&] { DragHandle(F, L, 1, 5, -5, 5, -5); });
    TTriangleObject* T = AddTriangle(F.A, 0, 0, 100, 0, 50, 80);
    F.Picture->ClearUndo();
    ExpectUndoProperty(F, [&] { DragHandle(F, T, 3, 60, 90, 10, 10); });
}

TEST(LineMirrorAndScale, KeepTheLineData) {
    TLineObject L(10, 20, 40, 60);
    L.MirrorX(0);
    EXPECT_EQ(TRect(L.X, L.Y, L.dX, L.dY), TRect(-10, 20, -30, 40));
    EXPECT_DOUBLE_EQ(L.Slope(), 40.0 / -30);
    L.MirrorY(100);
    EXPECT_EQ(TRect(L.X, L.Y, L.dX, L.dY), TRect(-10, 180, -30, -40));
    L.Scale(2.5);
    EXPECT_EQ(TRect(L.X, L.Y, L.dX, L.dY), TRect(-25, 450, -75, -100));
    EXPECT_DOUBLE_EQ(L.Intercept(), 450 - (-100.0 / -75) * -25);
}

}  // namespace
