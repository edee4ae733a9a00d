/*
 * Checks TDimObject, a dimension between two points, from its stored bytes through its geometry to
 * its output. The first tests pin the record layouts and the segments, ticks and text box worked
 * out from the points, LineDist and TextPos; the later ones build on the same numbers for export,
 * handle drags, mirroring, hit tests and painting. The expected coordinates depend on the global
 * drawing configuration, so each test holds a TDimConfig, which fixes it before a dimension is
 * built and restores it on leaving. The handle and painting tests place the object in a picture
 * fixture.
 */
#include "MiscObjectsSupport.h"

#include "drawing/DimObject.h"
#include "drawing/Selector.h"
#include "drawing/config/DrawConfig.h"
#include "platform/core/SysUtils.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// Configuration values the geometry uses, set for the tests and put back afterwards.
struct TDimConfig {
    Integer Over, TextDist, LineDist;
    // Saves the current values before overwriting them. As the restore sits in the destructor, it
    // also runs when a failed ASSERT returns early from a test.
    TDimConfig() {
        TGlobalDrawConfig* C = GlobalDrawConfig();
        Over = C->DimOver;
        TextDist = C->DimTextDist;
        LineDist = C->DimLineDist;
        C->DimOver = 3;
        C->DimTextDist = 50;
        C->DimLineDist = 20;
    }
    ~TDimConfig() {
        TGlobalDrawConfig* C = GlobalDrawConfig();
        C->DimOver = Over;
        C->DimTextDist = TextDist;
        C->DimLineDist = LineDist;
    }
};

TEST(DimObjectRecord, TheLineRecordThenTheDimensionFieldsInEveryLayout) {
    TDimConfig Cfg;
    TDimObject D(10, 20, 260, 20, okDimHorizontal);
    D.Number = 3;
    D.TextWidth = 30;
    D.TextHeight = 12;
    // Number 3, Style 0, X 10, Y 20, Reserved 0, no own attributes; dX 250, dY 0; kind 85, LineDist 20,
    // TextPos 1, TextWidth 30, TextHeight 12.
    const QByteArray Own = HexBytes("03000000 0000 0A000000 14000000 0000 00 FA000000 00000000 55 14000000 01 1E000000 0C000000");
    // Store puts four more bytes in front of the record that StoreEx writes; the rest is
    // identical. LineDist and TextPos are not set above, so this also pins their starting values,
    // 20 and 1.
    EXPECT_EQ(ObjectBytes(&D).toHex(), (HexBytes("CC020000") + Own).toHex());
    TObjectStream Ex;
    D.StoreEx(Ex);
    EXPECT_EQ(StreamBytes(Ex).toHex(), Own.toHex());
    // Layouts 0 and 1 read the same bytes. Layout 2 has its attribute bytes before X and Y, and
    // holds other values (kind 86, LineDist ECFFFFFF = -20, TextPos 4), so a field that was not
    // read would show.
    for (int Layout = 0; Layout < 3; ++Layout) {
        TObjectStream R;
        FillStream(R, Layout == 2 ? HexBytes("03000000 FFFF FF 0A000000 14000000 0000 FA000000 00000000 56 ECFFFFFF 04 1E000000 0C000000")
                                  : Own);
        TDimObject B;
        if (Layout == 0) B.Load(R);
        if (Layout == 1) B.LoadEx(R);
        if (Layout == 2) B.Load16(R);
        EXPECT_EQ(B.Kind, Layout == 2 ? okDimVertical : okDimHorizontal);
        EXPECT_EQ(B.ObjClass, B.Kind);
        EXPECT_EQ(B.LineDist, Layout == 2 ? -20 : 20);
        EXPECT_EQ(B.TextPos, Layout == 2 ? 4 : 1);
        EXPECT_EQ(B.TextHeight, 12);
        EXPECT_EQ(B.dX, 250);
    }
    TObjectStream Short;
    // Dropping five bytes removes the whole TextHeight and the last byte of TextWidth, so the
    // stream ends in the middle of a field and Load has to throw.
    FillStream(Short, Own.left(Own.size() - 5));
    TDimObject S;
    EXPECT_THROW(S.Load(Short), EObjectStream);
}

TEST(DimObject, TextAndGeometryOfBothKinds) {
    TDimConfig Cfg;
    TDimObject H(100, 50, -150, 70, okDimHorizontal);  // dX -250
    String T;
    H.GetText(T);
    // The text is the length without its sign, 100 units to the metre with two decimals: dX -250
    // gives 2.5.
    EXPECT_EQ(T, FloatToStrF(2.5, ffFixed, 15, 2));
    TDimObject::TSegment S[3];
    ASSERT_EQ(H.Lines(S), 3);
    // The dimension line lies at Y + LineDist. The extension lines run from the measured points to
    // 3 units (DimOver) past it, and the side each point lies on decides the sign. The second
    // point is exactly on L, which counts as not below it, so its line ends at 67 rather than 73.
    const Integer L = 50 + 20;
    EXPECT_EQ(TRect(S[0].X1, S[0].Y1, S[0].X2, S[0].Y2), TRect(100, 50, 100, L + 3));           // LineDist >= 1
    EXPECT_EQ(TRect(S[1].X1, S[1].Y1, S[1].X2, S[1].Y2), TRect(-150, 70, -150, L - 3));         // Y + dY not < L
    EXPECT_EQ(TRect(S[2].X1, S[2].Y1, S[2].X2, S[2].Y2), TRect(100 + 3, L, -150 - 3, L));       // dX < 1
    TDimObject V(0, 0, 40, 80, okDimVertical);
    V.GetText(T);
    EXPECT_EQ(T, FloatToStrF(0.8, ffFixed, 15, 2));
    ASSERT_EQ(V.Lines(S), 3);
    EXPECT_EQ(TRect(S[1].X1, S[1].Y1, S[1].X2, S[1].Y2), TRect(40, 80, 20 - 3, 80));  // X + dX not < L
    // The vertical kind swaps the axes: the line is at X + LineDist = 20 and overshoots 0 and 80
    // by 3 at both ends.
    EXPECT_EQ(TRect(S[2].X1, S[2].Y1, S[2].X2, S[2].Y2), TRect(20, -3, 20, 83));
    TDimObject::TSegment K[2];
    V.Ticks(K);
    // A tick is a diagonal reaching 3 units each way from the crossing of the dimension line and
    // an extension line, here (20, 80).
    EXPECT_EQ(TRect(K[1].X1, K[1].Y1, K[1].X2, K[1].Y2), TRect(17, 77, 23, 83));
    TDimObject W(0, 0, 40, 0, okDimText);
    W.GetText(T);
    EXPECT_EQ(T, QStringLiteral("????"));
    // A kind that is neither horizontal nor vertical has no segments, and the return value says
    // how many entries of S are valid.
    EXPECT_EQ(W.Lines(S), 0);
}

TEST(DimObject, TextBoxesByKindAndPlace) {
    TDimConfig Cfg;  // D 50: G1 = 1.5 H, G0 = 0.5 H
    struct TCase {
        Byte Kind, Pos;
        TRect Box;
        bool Turned;
    };
    // X 0, Y 0, dX 100 (85) or dY 100 (86); LineDist 20; W 30, H 10: G1 15, G0 5.
    const TCase Cases[] = {
        {85, 1, {35, 5, 65, 15}, false},  {85, 2, {35, 25, 65, 35}, false}, {85, 3, {45, -15, 55, 15}, true},
        {85, 4, {45, 25, 55, 55}, true},  {86, 1, {5, 35, 15, 65}, true},   {86, 2, {25, 35, 35, 65}, true},
        {86, 3, {-15, 45, 15, 55}, false}, {86, 4, {25, 45, 55, 55}, false},
    };
    for (const TCase& C : Cases) {
        TDimObject D(0, 0, C.Kind == 85 ? 100 : 0, C.Kind == 86 ? 100 : 0, C.Kind);
        D.TextPos = C.Pos;
        D.TextWidth = 30;
        D.TextHeight = 10;
        EXPECT_EQ(D.TextBox(), C.Box) << int(C.Kind) << "/" << int(C.Pos);
        EXPECT_EQ(D.TextTurned(), C.Turned) << int(C.Kind) << "/" << int(C.Pos);
    }
}

TEST(DimObject, ExportWritesLinesTicksAndTheTextWithItsAlignment) {
    TDimConfig Cfg;
    TObjectImage Ref(10, 10);
    struct TCase {
        Byte Kind, Pos;
        Integer HAlign, VAlign;
        double Angle;
    };
    const TCase Cases[] = {{85, 1, 2, 3, 0}, {85, 2, 2, 1, 0}, {85, 3, 1, 2, std::numbers::pi / 2},
                           {85, 4, 3, 2, std::numbers::pi / 2}, {86, 1, 1, 2, std::numbers::pi / 2},
                           {86, 2, 3, 2, std::numbers::pi / 2}, {86, 3, 2, 3, 0}, {86, 4, 2, 1, 0}};
    for (const TCase& C : Cases) {
        TDimObject D(0, 0, C.Kind == 85 ? 100 : 0, C.Kind == 86 ? 100 : 0, C.Kind);
        D.TextPos = C.Pos;
        // The export gets a device context through the shared draw state. It is cleared before the
        // asserts, because a failed ASSERT leaves the test and destroys Ref.
        DrawState().PaintDC = Ref.Dc;
        TMiscRecordingCanvas Canvas;
        D.ExportToCanvas(Canvas);
        DrawState().PaintDC = nullptr;
        // Three segments and two ticks make five lines. Checking the counts first also keeps
        // Texts[0] within range.
        ASSERT_EQ(Canvas.Lines.size(), 5u);
        ASSERT_EQ(Canvas.Texts.size(), 1u);
        const auto& T = Canvas.Texts[0];
        EXPECT_EQ(T.HAlign, C.HAlign) << int(C.Kind) << "/" << int(C.Pos);
        EXPECT_EQ(T.VAlign, C.VAlign) << int(C.Kind) << "/" << int(C.Pos);
        EXPECT_DOUBLE_EQ(T.Angle, C.Angle);
        const TRect B = D.TextBox();
        // Turned text is anchored at the bottom left of its box, since at an angle of pi / 2 it
        // runs upwards from there.
        EXPECT_EQ(TPoint(T.X, T.Y), C.Angle == 0 ? TPoint(B.Left, B.Top) : TPoint(B.Left, B.Bottom));
        EXPECT_EQ(T.S, FloatToStrF(1.0, ffFixed, 15, 2));
        EXPECT_GT(D.TextWidth, 0);
        EXPECT_GT(D.TextHeight, 0);
    }
}

TEST(DimObject, HandlesMoveThePointsTheLineAndTheText) {
    TDimConfig Cfg;
    TPictureFixture F;
    auto* D = new TDimObject(0, 0, 100, 0, okDimHorizontal);
    F.Base->AddObject(D);
    D->TextWidth = 30;
    D->TextHeight = 10;
    F.Picture->SelectObject(D, false);
    D->CreateSelectors();
    ASSERT_GE(F.Picture->SelectorCount(), 4);
    auto* Mid = dynamic_cast<TSelector*>(F.Picture->GetSelector(3));
    auto* Text = dynamic_cast<TSelector*>(F.Picture->GetSelector(4));
    ASSERT_TRUE(Mid && Text);
    EXPECT_EQ(TPoint(Mid->X, Mid->Y), TPoint(50, 20));
    EXPECT_EQ(Text->Index, DimTextHandle);
    const Integer S = GlobalDrawConfig()->SelectorSize;
    EXPECT_EQ(TPoint(Text->X, Text->Y), TPoint(65 + S, 10));  // right of the box (35, 5, 65, 15)
    // The first point: the dimension line stays where it was.
    D->MoveHandle(1, 0, 7, 0, 7, 0);
    EXPECT_EQ(D->Y, 7);
    // Y went from 0 to 7 while the line stayed at 20, so LineDist must have shrunk to 13. Dragging
    // the line by 10 to Y 30 then gives the 23 expected below.
    EXPECT_EQ(D->LinePos(), 20);
    D->MoveHandle(3, 50, 30, 0, 10, 0);
    EXPECT_EQ(D->LineDist, 23);
    // The text handle: far above (more than TextWidth) 3, just above 1, just below 2, far below 4.
    struct TCase {
        Integer Y;
        Byte Pos;
    };
    // L is 30 here. The cases sit on both sides of each limit: a distance of exactly TextWidth
    // (30) still counts as near, 31 is far, and a point on the line itself counts as below.
    const Integer L = D->LinePos();
    for (const TCase& C : {TCase{L - 31, 3}, TCase{L - 30, 1}, TCase{L - 1, 1}, TCase{L, 2}, TCase{L + 30, 2}, TCase{L + 31, 4}}) {
        D->MoveHandle(DimTextHandle, 50, C.Y, 0, 0, 0);
        EXPECT_EQ(D->TextPos, C.Pos) << C.Y - L;
    }
    F.Picture->DeselectAll();
    // The undo property of a handle drag.
    CheckUndoProperty(F, [&] {
        D->MoveHandle(3, 50, 40, 0, 10, 0);
        // The undo record describes the way back: the drag took the line from 30 to 40, so it
        // holds the old position (50, 30) and the opposite step, -10.
        auto* U = new TUndoMovePoint(D, 3, 0);
        U->NewX = 50;
        U->NewY = 30;
        U->DX = 0;
        U->DY = -10;
        F.Picture->UndoList->Add(U);
    });
}

TEST(DimObject, MirrorsSwapTheSidesAcrossTheMeasuredDirection) {
    TDimConfig Cfg;
    TDimObject H(0, 0, 100, 0, okDimHorizontal);
    H.TextPos = 1;
    // Mirroring across the measured direction negates LineDist and swaps the text side, 1 to 2
    // here and 4 to 3 for the vertical kind below. Mirroring along it, as MirrorX(50) does, moves
    // the points (X 0 becomes 100) but leaves both fields alone.
    H.MirrorY(0);
    EXPECT_EQ(H.LineDist, -20);
    EXPECT_EQ(H.TextPos, 2);
    H.TextPos = 3;
    H.MirrorX(50);
    EXPECT_EQ(H.LineDist, -20);
    EXPECT_EQ(H.TextPos, 3);
    EXPECT_EQ(H.X, 100);
    TDimObject V(0, 0, 0, 100, okDimVertical);
    V.TextPos = 4;
    V.MirrorX(0);
    EXPECT_EQ(V.LineDist, -20);
    EXPECT_EQ(V.TextPos, 3);
    V.MirrorY(0);
    EXPECT_EQ(V.TextPos, 3);
}

TEST(DimObject, HitTestsOnTheLinesAndTheTextBox) {
    TDimConfig Cfg;
    TDimObject D(0, 0, 100, 0, okDimHorizontal);
    D.TextWidth = 30;
    D.TextHeight = 10;  // box (35, 5, 65, 15); line at y 20 from -3 to 103
    EXPECT_EQ(D.DistanceTo(50, 20), 0);
    EXPECT_EQ(D.DistanceTo(50, 26), 6);
    EXPECT_EQ(D.DistanceTo(50, 10), 0);  // inside the text box
    // Measured from the end of the overshoot, not from the measured point: 110 - 103 = 7.
    EXPECT_EQ(D.DistanceTo(110, 20), 7);
    // Edges count as touching: a rectangle starting at 103 meets the line's end, while one
    // starting at (104, 24) is just past both the line and the tick, which ends at (103, 23).
    EXPECT_TRUE(D.TouchesRect(103, 20, 110, 30));
    EXPECT_FALSE(D.TouchesRect(104, 24, 110, 30));
    EXPECT_TRUE(D.TouchesRect(40, -10, 45, 5));   // the text box's top
    EXPECT_FALSE(D.TouchesRect(40, -10, 45, 4));
    TUpdateRegion R;
    D.AddToRegion(&R);
    // The region reaches from the measured points at Y 0 to the overshoot at 20 + 3, and sideways
    // by 3 past each end. The text box lies inside it.
    EXPECT_EQ(TRect(R.Left, R.Top, R.Right, R.Bottom), TRect(-3, 0, 103, 23));
}

TEST(DimObject, PaintsLinesTicksAndTextAtEveryZoomAndClones) {
    TDimConfig Cfg;
    TPictureFixture F;
    auto* D = new TDimObject(20, 10, 180, 10, okDimHorizontal);
    D->LineDist = 60;
    F.Base->AddObject(D);
    for (int Zoom : {1, 2}) {
        // The image grows with the zoom, but the points given to Inked stay in drawing units, so
        // the same coordinates hold at both zooms. The dimension line is at 10 + 60 = 70.
        TObjectImage Img(220 * Zoom, 120 * Zoom, Zoom);
        Img.Paint(D);
        EXPECT_TRUE(Img.Inked(20, 40)) << Zoom;          // first extension line
        EXPECT_TRUE(Img.Inked(180, 40)) << Zoom;         // second
        EXPECT_TRUE(Img.Inked(100, 70)) << Zoom;         // dimension line
        EXPECT_TRUE(Img.Inked(20 + 2, 70 + 2)) << Zoom;  // tick
        EXPECT_FALSE(Img.Inked(100, 90)) << Zoom;
        // The test sets no text size itself, so the box is taken only after painting. Its pixels
        // are then counted, as the exact shape of the digits depends on the font.
        const TRect B = D->TextBox();
        int Ink = 0;
        for (Integer X = B.Left; X < B.Right; ++X)
            for (Integer Y = B.Top; Y < B.Bottom; ++Y) Ink += Img.Inked(X, Y);
        EXPECT_GT(Ink, 5) << Zoom;
    }
    TGraphObject* Copy = nullptr;
    // Differs from the starting value 1, so the check on the copy fails if Clone leaves TextPos
    // out.
    D->TextPos = 4;
    D->Clone(nullptr, nullptr, Copy);
    auto* C = dynamic_cast<TDimObject*>(Copy);
    ASSERT_NE(C, nullptr);
    EXPECT_EQ(C->Kind, okDimHorizontal);
    EXPECT_EQ(C->LineDist, 60);
    EXPECT_EQ(C->TextPos, 4);
    EXPECT_EQ(C->dX, 160);
    delete Copy;
    String Hint;
    D->GetHint(Hint);
    EXPECT_TRUE(Hint.contains(QStringLiteral(" L = ") + FloatToStrF(1.6, ffFixed, 15, 2) + QStringLiteral("m  Warstwa: 0")))
        << Hint.toStdString();
}

}  // namespace
