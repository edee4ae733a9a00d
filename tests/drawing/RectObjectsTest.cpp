#include "ShapeTestSupport.h"

#include "drawing/RectObjects.h"
#include "drawing/Selector.h"
#include "drawing/config/DrawConfig.h"
#include "platform/graphics/Metafile.h"
#include "platform/windows/Messages.h"
#include "platform/windows/TestServices.h"

#include <gtest/gtest.h>

namespace {

// Holds Shift down for the life of the object.
struct TShiftHeld {
    explicit TShiftHeld(bool Down = true) { SetKeyDown(VK_SHIFT, Down); }
    ~TShiftHeld() { SetKeyDown(VK_SHIFT, false); }
};

// Records written by tests/drawing/every_class/records_shapes.py: number 7 at (10, 20), offsets (100,
// -40); the current one filled with own attributes (pen colour 255, font Arial charset 238); the
// legacy one with style 3.
const char* RectCurrent =
    "be020000 07000000 ffff 0a000000 14000000 0000 01"
    " ff000000 ffffffff ffffffff ffffffff ffffffff ffffffff 0500 417269616c ffffffff ffffffff ee000000"
    " 64000000 d8ffffff 01";
const char* RectResults = "ce290000 07000000 ffff 0a000000 14000000 0000 00 64000000 d8ffffff";
const char* RectLegacy = "be02 07000000 ffff 03 0a000000 14000000 0000 64000000 d8ffffff";

TEST(Rectangles, RecordsInEachLayout) {
    struct TCase {
        const char* Hex;
        TLayout Layout;
        Byte Kind;
        bool Filled;
        Word Style;
    };
    const TCase Cases[] = {{RectCurrent, TLayout::Current, 16, true, 0xFFFF},
                           {RectResults, TLayout::Results, 15, false, 0xFFFF},
                           {RectLegacy, TLayout::Legacy, 15, false, 3}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Hex);
        std::unique_ptr<TGraphObject> O = ReadFramed(HexBytes(C.Hex), C.Layout);
        auto* R = dynamic_cast<TRectangleObject*>(O.get());
        ASSERT_NE(R, nullptr);
        EXPECT_EQ(R->Number, 7);
        EXPECT_EQ(TPoint(R->X, R->Y), TPoint(10, 20));
        EXPECT_EQ(TPoint(R->dX, R->dY), TPoint(100, -40));
        EXPECT_EQ(R->ObjClass, C.Kind);
        EXPECT_EQ(R->Filled, C.Filled);
        EXPECT_EQ(R->Style, C.Style);
        if (C.Layout != TLayout::Legacy) {
            EXPECT_EQ(WriteFramed(R, C.Layout).toHex(), HexBytes(C.Hex).toHex());
        }
    }
    // The results layout drops Filled: what the host gets of a filled rectangle.
    std::unique_ptr<TGraphObject> O = ReadFramed(HexBytes(RectCurrent), TLayout::Current);
    O->PenFontBrush.reset();
    EXPECT_EQ(WriteFramed(O.get(), TLayout::Results).toHex(), HexBytes(RectResults).toHex());
    // A legacy rectangle written in the current layout is the current record with Filled False.
    std::unique_ptr<TGraphObject> L = ReadFramed(HexBytes(RectLegacy), TLayout::Legacy);
    EXPECT_EQ(WriteFramed(L.get(), TLayout::Current).right(9).toHex(), QByteArray("64000000d8ffffff00"));
}

TEST(Rectangles, AShortRecordIsAnErrorNotLeftoverBytes) {
    QByteArray B = HexBytes(RectCurrent);
    B.chop(1);
    EXPECT_THROW(ReadFramed(B, TLayout::Current), EObjectStream);
}

// The eight handles of a 100 x 40 rectangle at (10, 20), each dragged by (+6, +8), with and without Shift.
TEST(Rectangles, HandlesResizeByTheirRules) {
    struct TCase {
        Integer Index;
        bool Shift;
        TRect Expected;  // X, Y, dX, dY
    };
    const TCase Cases[] = {
        {1, false, {16, 28, 94, 32}},  {2, false, {10, 20, 106, 48}}, {3, false, {16, 20, 94, 48}},
        {4, false, {10, 28, 106, 32}}, {5, false, {10, 28, 100, 32}}, {6, false, {10, 20, 100, 48}},
        {7, false, {16, 20, 94, 40}},  {8, false, {10, 20, 106, 40}},
        // Shift: the shorter side grows to the longer one, away from the fixed corner or side.
        {1, true, {16, -34, 94, 94}},  {2, true, {10, 20, 106, 106}}, {3, true, {16, 20, 94, 94}},
        {4, true, {10, -46, 106, 106}}, {-1, true, {10, 20, 106, 106}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << "handle " << C.Index << (C.Shift ? " shift" : ""));
        TRectangleObject R(10, 20, 110, 60);
        const TPoint H = RectHandlePoint(C.Index == -1 ? 2 : C.Index, 10, 20, 100, 40);
        TShiftHeld Shift(C.Shift);
        R.MoveHandle(C.Index, H.X + 6, H.Y + 8, 6, 8, 0);
        EXPECT_EQ(TRect(R.X, R.Y, R.dX, R.dY), C.Expected);
    }
}

TEST(Rectangles, ShiftOnTheFarCornerKeepsTheSigns) {
    TShiftHeld Shift;
    const TPoint Starts[] = {{100, 40}, {-100, 40}, {100, -40}, {-100, -40}};
    for (TPoint D : Starts) {
        TRectangleObject R(0, 0, 0, 0);
        R.MoveHandle(2, D.X, D.Y, D.X, D.Y, 0);
        EXPECT_EQ(TPoint(R.dX, R.dY), TPoint(D.X < 0 ? -100 : 100, D.Y < 0 ? -100 : 100));
    }
}

TEST(Rectangles, HitsNearTheOutlineOnlyUpToThePickDistance) {
    TPictureFixture F;
    auto* R = new TRectangleObject(10, 20, 110, 60);
    R->SetFilled(true);
    F.Base->AddObject(R);
    const Integer Max = GlobalDrawConfig()->MaxSelectDist;  // 5
    // The outline is that of the box shrunk by one: x = 11 on the left side.
    EXPECT_EQ(R->DistanceTo(11 - Max, 40), Max);
    EXPECT_EQ(F.Picture->ObjectAt(11 - Max, 40, Max, nullptr), R);
    EXPECT_EQ(F.Picture->ObjectAt(10 - Max, 40, Max, nullptr), nullptr);
    // Inside: the nearest side counts, so the centre of a filled rectangle is no hit.
    EXPECT_EQ(R->DistanceTo(11 + Max, 40), Max);
    EXPECT_EQ(F.Picture->ObjectAt(12 + Max, 40, Max, nullptr), nullptr);
    EXPECT_EQ(F.Picture->ObjectAt(60, 40, Max, nullptr), nullptr);
    // Rubber band: the box against the rectangle.
    EXPECT_TRUE(R->TouchesRect(100, 50, 200, 200));
    EXPECT_FALSE(R->TouchesRect(111, 61, 200, 200));
}

TEST(Rectangles, AttachPointGoesToTheNearestSide) {
    TRectangleObject R(0, 0, 100, 40);
    struct TCase {
        TPoint P, Expected;
    };
    const TCase Cases[] = {{{-5, 20}, {0, 20}}, {{150, 50}, {100, 40}}, {{10, 20}, {0, 20}},
                           {{50, 20}, {50, 0}},  {{50, 21}, {50, 40}},  {{90, 30}, {100, 30}}};
    for (const TCase& C : Cases) {
        Integer X = C.P.X, Y = C.P.Y;
        R.GetAttachPoint(nullptr, X, Y);
        EXPECT_EQ(TPoint(X, Y), C.Expected) << C.P.X << "," << C.P.Y;
    }
}

TEST(Rectangles, PaintedByPixelsAtOneToOneAndAtAZoom) {
    TPictureFixture F;
    auto* R = new TRectangleObject(10, 20, 60, 50);
    F.Base->AddObject(R);
    QImage I = PaintedImage(R);
    EXPECT_EQ(InkBounds(I), TRect(10, 20, 60, 50));
    EXPECT_TRUE(IsInk(I, 10, 35));
    EXPECT_FALSE(IsInk(I, 35, 35));
    I = PaintedImage(R, 2);
    EXPECT_EQ(InkBounds(I), TRect(19, 39, 120, 100));  // the pen one unit wide is two pixels
    EXPECT_FALSE(IsInk(I, 70, 70));
    F.Base->BrushColor = 0x00FF00;
    R->SetFilled(true);
    I = PaintedImage(R, 2);
    EXPECT_TRUE(IsInk(I, 70, 70));
    // Long sides are drawn in four strokes each, short ones as one closed polyline.
    TRectangleObject Long(0, 0, 5001, 10);
    Long.UpdateLineData();
    EXPECT_EQ(CountRecords(PaintRecords(&Long), {EMR_POLYLINE16, EMR_POLYLINE, EMR_LINETO}), 16);
    TRectangleObject Short(0, 0, 5000, 10);
    EXPECT_EQ(CountRecords(PaintRecords(&Short), {EMR_POLYLINE16, EMR_POLYLINE}), 1);
}

TEST(Rectangles, TransformedPaintingTurnsTheCorners) {
    TPictureFixture F;
    auto* R = new TRectangleObject(0, 0, 40, 20);
    F.Base->AddObject(R);
    // A quarter turn (cos 0, sin 1) maps (x, y) to (y, -x); shifted by (100, 100).
    QImage I(200, 200, QImage::Format_RGB32);
    I.fill(Qt::white);
    TImageTarget T(&I);
    HDC Dc = CreateTargetDC(&T);
    R->PaintTransformed(Dc, 1, 100, 100, 0, 1);
    DeleteDC(Dc);
    EXPECT_EQ(InkBounds(I), TRect(100, 60, 120, 100));
}

TEST(Rectangles, ExportsFilledOrOutline) {
    TRectangleObject R(10, 20, 110, 60);
    TShapeCanvas C;
    R.ExportToCanvas(C);
    R.SetFilled(true);
    R.ExportToCanvas(C);
    EXPECT_EQ(C.Ops, QStringList({"RectangleOutline 10 20 100 40", "FilledRectangle 10 20 100 40"}));
}

TEST(Rectangles, CloneCopiesGeometryFillAndAttributes) {
    TPictureFixture F;
    std::unique_ptr<TGraphObject> O = ReadFramed(HexBytes(RectCurrent), TLayout::Current);
    TGraphObject* Copy = nullptr;
    O->Clone(nullptr, nullptr, Copy);
    std::unique_ptr<TGraphObject> Own(Copy);
    ASSERT_NE(dynamic_cast<TRectangleObject*>(Copy), nullptr);
    Copy->Number = 7;
    EXPECT_EQ(WriteFramed(Copy, TLayout::Current).toHex(), HexBytes(RectCurrent).toHex());
    EXPECT_EQ(Copy->ObjClass, 16);
}

TEST(Rectangles, HandleMovesUndoAndRedoToTheSameBytes) {
    for (Integer Index : {1, 2, 3, 4, 5, 6, 7, 8}) {
        SCOPED_TRACE(Index);
        TPictureFixture F;
        auto* R = new TRectangleObject(10, 20, 110, 60);
        F.Base->AddObject(R);
        const TPoint H = RectHandlePoint(Index, 10, 20, 100, 40);
        ExpectUndoProperty(F, [&] { DragHandle(F, R, Index, H.X + 7, H.Y - 5, 7, -5); });
    }
}

TEST(Rectangles, UndoReplaysAMoveAsMadeWhileShiftIsHeld) {
    TPictureFixture F;
    auto* R = new TRectangleObject(10, 20, 110, 60);
    F.Base->AddObject(R);
    DragHandle(F, R, 2, 130, 70, 20, 10);
    const QByteArray After = F.Bytes();
    {
        TShiftHeld Shift;
        F.Picture->UndoList->Undo();
        EXPECT_EQ(TRect(R->X, R->Y, R->dX, R->dY), TRect(10, 20, 100, 40));
        F.Picture->RedoList->Redo();
    }
    EXPECT_EQ(F.Bytes().toHex(), After.toHex());
}

TEST(CommandObjects, CannotBeCopiedOrDeletedButMoved) {
    TCommandGraphObject C(0, 0, 10, 10);
    EXPECT_FALSE(C.CanCopy());
    EXPECT_FALSE(C.CanDelete());
    EXPECT_TRUE(C.CanMove());
    EXPECT_EQ(C.CommandCode, 0);
    // Not registered: it is written under the line's code.
    EXPECT_EQ(WriteFramed(&C, TLayout::Current).left(4).toHex(), QByteArray("bd020000"));
}

TEST(CropFrame, StaysInsideThePictureAndNeverVanishes) {
    TPictureFixture F;
    auto* Pic = new TRectangleObject(0, 0, 100, 80);
    F.Base->AddObject(Pic);
    auto* Crop = new TCropObject(50, 40, Pic);
    F.Base->AddObject(Crop);
    EXPECT_EQ(Crop->ObjClass, 88);
    // Dragged to zero size: 1 x 1, not deleted.
    Crop->SetMoving();
    Crop->BeginMove();
    Crop->MoveHandle(2, 50, 40, 0, 0, 0);
    Crop->EndMove();
    ASSERT_EQ(F.Base->Objects->IndexOf(Crop), 1);
    EXPECT_EQ(TRect(Crop->X, Crop->Y, Crop->dX, Crop->dY), TRect(50, 40, 1, 1));
    // A handle dragged beyond the picture stops at its edge.
    Crop->MoveHandle(2, 300, 300, 249, 259, 0);
    EXPECT_EQ(TRect(Crop->X, Crop->Y, Crop->dX, Crop->dY), TRect(50, 40, 50, 40));
    Crop->MoveHandle(1, -20, -30, -70, -70, 0);
    EXPECT_EQ(TRect(Crop->X, Crop->Y, Crop->dX, Crop->dY), TRect(0, 0, 100, 80));
    // Moving the whole frame: it is pushed back inside, the picture's size at most.
    Crop->OffsetBy(0, 0, 30, 30);
    EXPECT_EQ(TRect(Crop->X, Crop->Y, Crop->dX, Crop->dY), TRect(0, 0, 100, 80));
    Crop->MoveHandle(2, 60, 50, -40, -30, 0);
    Crop->OffsetBy(0, 0, 70, -10);
    EXPECT_EQ(TRect(Crop->X, Crop->Y, Crop->dX, Crop->dY), TRect(40, 0, 60, 50));
    // A frame turned inside out is put right side out.
    Crop->dX = -20;
    Crop->EndMove();
    EXPECT_EQ(TRect(Crop->X, Crop->Y, Crop->dX, Crop->dY), TRect(20, 0, 20, 50));
}

TEST(CropFrame, HandlesAreInvisibleButGrabbedAndInsideIsAHit) {
    TPictureFixture F;
    auto* Pic = new TRectangleObject(0, 0, 100, 80);
    F.Base->AddObject(Pic);
    auto* Crop = new TCropObject0(10, 10, 60, 50, Pic, false);
    F.Base->AddObject(Crop);
    const bool Visible = F.Picture->SelectionLayer->Visible();
    Crop->CreateSelectors();
    EXPECT_EQ(F.Picture->SelectionLayer->Visible(), Visible);
    ASSERT_EQ(F.Picture->SelectorCount(), 8);
    for (Integer I = 1; I <= 8; ++I) EXPECT_EQ(F.Picture->GetSelector(I)->GetStyle(), hsHidden);
    auto* H2 = static_cast<TSelector*>(F.Picture->GetSelector(2));
    EXPECT_EQ(TPoint(H2->X, H2->Y), TPoint(60, 50));
    H2->Owner->MoveHandle(H2->Index, 70, 60, 10, 10, 0);
    EXPECT_EQ(TPoint(Crop->dX, Crop->dY), TPoint(60, 50));
    EXPECT_EQ(Crop->DistanceTo(30, 30), 0);
    EXPECT_EQ(Crop->DistanceTo(75, 30), 5);
}

TEST(CropFrame, PaintsRed) {
    TPictureFixture F;
    auto* Crop = new TCropObject0(10, 10, 60, 50, nullptr, false);
    F.Base->AddObject(Crop);
    const QImage I = PaintedImage(Crop);
    EXPECT_EQ(I.pixel(10, 30) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(InkBounds(I), TRect(10, 10, 60, 50));
}

}  // namespace
