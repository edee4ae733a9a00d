// The block's preparation (reference points out of the drawing and back), its mirrored variants, its
// painting by pixels and the geometry the block objects ask of it.
#include "BlockTestSupport.h"

#include "drawing/DrawState.h"
#include "drawing/Layer.h"
#include "drawing/Selector.h"
#include "drawing/UpdateRegion.h"
#include "drawing/LineObjects.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "editor/blocks/Block.h"
#include "platform/graphics/Gdi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TLayer* Base(TBlock& B) { return B.Picture->FindLayerById(0); }

template <class T> T* Put(TBlock& B, T* O) {
    Base(B)->AddObject(O);
    return O;
}

TConnectionPointObject* Conn(Integer X, Integer Y, Integer Order) {
    auto* C = new TConnectionPointObject(X, Y);
    C->Order = Order;
    return C;
}

// A block drawn as a horizontal line from (0, 0) to (20, 0) and a short vertical one at its right end,
// with its reference points.
void MakeArrow(TBlock& B, Integer InsX = 0, Integer InsY = 0) {
    Put(B, new TLineObject(InsX, InsY, InsX + 20, InsY));
    Put(B, new TLineObject(InsX + 20, InsY - 4, InsX + 20, InsY + 4));
    Put(B, new TInsertionPointObject(InsX, InsY));
    Put(B, Conn(InsX + 20, InsY, 2));
    Put(B, Conn(InsX, InsY, 1));
    Put(B, new TRotatePointObject(InsX + 10, InsY - 6));
    auto* R = Put(B, new TRelativeInsertionPointObject(InsX + 5, InsY + 5));
    R->Options = PointOption::PaintWhileMoving;
}

TEST(BlockPreparation, TheInsertionPointBecomesTheOriginAndThePointsLeaveTheDrawing) {
    TBlock B;
    MakeArrow(B, 30, -20);
    B.PrepareBlock();
    TLayer* L = Base(B);
    ASSERT_NE(L, nullptr);
    ASSERT_EQ(L->Objects->Count(), 2);  // only the lines stay
    EXPECT_EQ(L->Objects->Obj(0)->X, 0);
    EXPECT_EQ(L->Objects->Obj(0)->Y, 0);
    EXPECT_EQ(L->FindByObjClass(okInsertionPoint), nullptr);
    ASSERT_EQ(B.ConnectionPoints->Count(), 2);
    EXPECT_EQ(B.ConnectionPoints->Point(0)->Order, 1);  // sorted by Order
    EXPECT_EQ(B.ConnectionPoints->Obj(1)->X, 20);
    EXPECT_EQ(B.ControlPoints->Count(), 1);
    EXPECT_EQ(B.RelativePoints->Count(), 1);
    EXPECT_FALSE(B.Picture->SystemEdit || B.Picture->Updating);

    B.RestoreReferencePoints();
    ASSERT_NE(L->FindByObjClass(okInsertionPoint), nullptr);
    EXPECT_EQ(L->FindByObjClass(okInsertionPoint)->X, 0);
    EXPECT_EQ(L->Objects->Count(), 7);
    EXPECT_EQ(B.ConnectionPoints->Count() + B.ControlPoints->Count() + B.RelativePoints->Count(), 0);
}

TEST(BlockPreparation, WithoutOrWithTwoInsertionPoints) {
    {
        TBlock B;
        Put(B, new TLineObject(5, 6, 10, 6));
        B.PrepareBlock();
        EXPECT_EQ(Base(B)->Objects->Obj(0)->X, 5);  // nothing shifted
        B.RestoreReferencePoints();
        EXPECT_NE(Base(B)->FindByObjClass(okInsertionPoint), nullptr);
    }
    {
        TBlock B;
        Put(B, new TInsertionPointObject(3, 3));
        Put(B, new TInsertionPointObject(8, 8));
        B.PrepareBlock();
        // The first sets the origin and goes; the second stays as an ordinary object.
        ASSERT_EQ(Base(B)->Objects->Count(), 1);
        EXPECT_EQ(Base(B)->Objects->Obj(0)->X, 5);
    }
}

TEST(BlockPreparation, AFrozenBaseLayerStillGivesUpItsPoints) {
    TBlock B;
    MakeArrow(B);
    Base(B)->SetFrozen(true);
    B.PrepareBlock();  // used to scan the same refused point for ever
    EXPECT_EQ(B.ConnectionPoints->Count(), 2);
    EXPECT_EQ(Base(B)->Objects->Count(), 2);
    EXPECT_TRUE(Base(B)->Frozen());
}

TEST(BlockPreparation, EmptyLayersGoOnlyForKind0) {
    for (Byte Kind : {Byte(0), Byte(1)}) {
        TBlock B(Kind);
        B.Picture->NewLayer(QStringLiteral("pusta"));
        Put(B, new TLineObject(0, 0, 1, 1));
        B.PrepareBlock();
        EXPECT_EQ(B.Picture->Layers.size(), Kind == 0 ? 1u : 2u) << int(Kind);
    }
}

TEST(BlockVariants, BothMirrorsGiveThreeVariantsOfTheirKinds) {
    TBlock B;
    MakeArrow(B);
    B.PrepareBlock();
    B.SetHasMirrorV(true);
    B.SetHasMirrorH(true);
    B.SetSymbol(QStringLiteral("STRZ"));
    B.SetDXFDWGName(QStringLiteral("STRZ_DXF"));
    B.ResolveLinks(nullptr);
    B.AfterResolveLinks();
    ASSERT_NE(B.VMirrorVariant, nullptr);
    ASSERT_NE(B.HMirrorVariant, nullptr);
    ASSERT_NE(B.BothMirrorVariant, nullptr);
    EXPECT_EQ(B.VMirrorVariant->VariantKind, 2);
    EXPECT_EQ(B.HMirrorVariant->VariantKind, 1);
    EXPECT_EQ(B.BothMirrorVariant->VariantKind, 3);
    EXPECT_EQ(B.GetMirrorVariant(true, true), B.BothMirrorVariant);
    EXPECT_EQ(B.GetMirrorVariant(false, false), &B);
    EXPECT_EQ(B.BothMirrorVariant->GetDXFDWGName(), QStringLiteral("STRZ_DXF"));
    EXPECT_EQ(B.BothMirrorVariant->ParentBlock, &B);
    // What the export sees: the name it gives the block is the one its variants insert.
    IExportBlock& Export = B;
    Export.SetExportName(QStringLiteral("STRZ1"));
    EXPECT_EQ(static_cast<IExportBlock*>(B.BothMirrorVariant)->ExportName(), QStringLiteral("STRZ1"));
    EXPECT_EQ(Export.ExportSymbol(), QStringLiteral("STRZ"));
    EXPECT_EQ(Export.ExportPicture(), B.Picture);
    EXPECT_FALSE(Export.ExportDrawByLayer());
    B.SetDXFDWGName(QStringLiteral("STRZ_DXF"));
    EXPECT_EQ(B.VMirrorVariant->Picture->NameStr, QStringLiteral("STRZ"));
    // Mirrored about x = 0 the arrow points left, its far connection point too; about y = 0 the
    // rotation point goes below.
    EXPECT_EQ(B.Extents.Left, -B.VMirrorVariant->Extents.Right);
    EXPECT_EQ(B.VMirrorVariant->ConnectionPoints->Obj(1)->X, -20);
    EXPECT_EQ(B.HMirrorVariant->ControlPoints->Obj(0)->Y, 6);
    EXPECT_EQ(B.BothMirrorVariant->ControlPoints->Obj(0)->X, -10);
    EXPECT_EQ(B.BothMirrorVariant->ControlPoints->Obj(0)->Y, 6);
    // The block itself is at rest again: no insertion point in its drawing.
    EXPECT_EQ(Base(B)->FindByObjClass(okInsertionPoint), nullptr);
    EXPECT_EQ(B.ConnectionPoints->Count(), 2);

    TBlock Plain;
    MakeArrow(Plain);
    Plain.PrepareBlock();
    Plain.ResolveLinks(nullptr);
    EXPECT_EQ(Plain.GetMirrorVariant(true, false), &Plain);  // no variant: the block itself
}

TEST(BlockVariants, ACopyCarriesTheDrawingAndThePoints) {
    TBlock B;
    MakeArrow(B);
    B.PrepareBlock();
    B.SetSymbol(QStringLiteral("A"));
    B.Reserved1 = 4;
    B.SetProducer(QStringLiteral("P"));
    B.AfterResolveLinks();
    TStreamableObject* D = nullptr;
    B.CopyTo(D);
    std::unique_ptr<TStreamableObject> Keep(D);
    auto* C = dynamic_cast<TBlock*>(D);
    ASSERT_NE(C, nullptr);
    EXPECT_EQ(C->GetSymbol(), QStringLiteral("A"));
    EXPECT_EQ(C->Reserved1, 4);
    EXPECT_EQ(C->GetProducer(), QString());  // the producer is not copied
    EXPECT_EQ(C->ConnectionPoints->Count(), 2);
    EXPECT_EQ(C->Picture->FindLayerById(0)->Objects->Count(), 2);
    EXPECT_NE(C->Picture, B.Picture);
    EXPECT_EQ(B.ConnectionPoints->Count(), 2);
    EXPECT_EQ(C->Extents, B.Extents);
}

// ---- painting ----

// A plain horizontal bar from (0, 0) to (40, 0) and a tick up at its left end, on a pen of width 1.
void MakeBar(TBlock& B) {
    Put(B, new TLineObject(0, 0, 40, 0));
    Put(B, new TLineObject(0, 0, 0, -10));
    B.PrepareBlock();
    B.ResolveLinks(nullptr);
    B.AfterResolveLinks();
}

TEST(BlockPainting, AtItsInsertionPointTurnedAndMirrored) {
    TBlock B;
    MakeBar(B);
    TPixels P;
    B.Draw(P.Dc, 50, 60, 1, pmNormal, false);
    TRect I = P.Ink();
    EXPECT_NEAR(I.Left, 50, 1);
    EXPECT_NEAR(I.Right, 90, 1);
    EXPECT_NEAR(I.Top, 50, 1);
    EXPECT_NEAR(I.Bottom, 60, 1);

    // A quarter turn: x' = X + y, y' = Y - x: the bar runs up from (50, 60), the tick to the left.
    P.Clear();
    B.DrawAtAngle(P.Dc, 50, 60, 1, std::numbers::pi / 2, pmNormal);
    I = P.Ink();
    EXPECT_NEAR(I.Left, 40, 1);
    EXPECT_NEAR(I.Right, 50, 1);
    EXPECT_NEAR(I.Top, 20, 1);
    EXPECT_NEAR(I.Bottom, 60, 1);

    // The vertical-mirror variant runs to the left of the insertion point.
    TBlock M;
    M.SetHasMirrorV(true);
    MakeBar(M);
    P.Clear();
    M.GetMirrorVariant(true, false)->Draw(P.Dc, 60, 60, 1, pmNormal, false);
    I = P.Ink();
    EXPECT_NEAR(I.Left, 20, 1);
    EXPECT_NEAR(I.Right, 60, 1);
}

TEST(BlockPainting, IntoRectanglesAtTwoScales) {
    TBlock B;
    MakeBar(B);
    const TRect E = B.Picture->GetExtents(false);
    for (int Size : {60, 120}) {
        SCOPED_TRACE(Size);
        TPixels P;
        const TRect R{0, 0, Size, Size};
        B.DrawInRect(P.Dc, R, 10);
        const double S = TBlock::FitScale(E, R, 10);
        const TRect I = P.Ink();
        // The bar's 40 units fill width / 1.1 of the rectangle, centred.
        EXPECT_NEAR(I.Right - I.Left, 40 / S, 2);
        EXPECT_NEAR((I.Left + I.Right) / 2.0, Size / 2.0, 2);
        EXPECT_GE(I.Top, 0);
        EXPECT_LT(I.Bottom, Size);
        // The device context is as it was.
        EXPECT_EQ(GetMapMode(P.Dc), MM_TEXT);
    }
}

TEST(BlockPainting, FitScaleAndTheRectanglesThatPaintNothing) {
    struct TCase {
        TRect E, R;
        double Want;
    } Cases[] = {
        {{0, 0, 100, 50}, {0, 0, 100, 100}, 1.1},  // width decides
        {{0, 0, 50, 200}, {0, 0, 100, 100}, 2.2},  // height decides
        {{0, 0, 4, 4}, {0, 0, 100, 100}, 0.2},     // a tiny block is not drawn larger than 0.2
    };
    for (const TCase& C : Cases) EXPECT_NEAR(TBlock::FitScale(C.E, C.R, 10), C.Want, 1e-9);
    TBlock B;
    MakeBar(B);
    TPixels P;
    B.DrawInRect(P.Dc, TRect{0, 0, 1, 100}, 10);
    B.DrawInRect(P.Dc, TRect{0, 0, 100, 1}, 10);
    EXPECT_GT(P.Ink().Left, P.Ink().Right);
}

TEST(BlockPainting, ABlockBeingPaintedIsNotPaintedAgainAndMovingMarksItsPoints) {
    TBlock B;
    MakeArrow(B);
    B.PrepareBlock();
    TPixels P;
    B.Drawing = true;
    B.Draw(P.Dc, 50, 50, 1, pmNormal, false);
    EXPECT_GT(P.Ink().Left, P.Ink().Right);
    B.Drawing = false;
    // Moving: the relative point with option M at (5, 5) gets its cross; the drawing is XOR outlined.
    B.Draw(P.Dc, 50, 50, 1, pmMoving, true);
    EXPECT_NE(GetPixel(P.Dc, 55 - 3, 55), RGB(255, 255, 255));
    EXPECT_NE(GetPixel(P.Dc, 55, 55 + 3), RGB(255, 255, 255));
    EXPECT_FALSE(B.Drawing);
}

// ---- geometry ----

TEST(BlockGeometry, BoxesTurnedAndPlain) {
    TBlock B;
    B.Extents = TRect{0, -10, 40, 10};
    const TRect Frame{90, 90, 140, 110};
    EXPECT_TRUE(B.InsideRect(100, 100, Frame));
    EXPECT_FALSE(B.InsideRect(101, 100, Frame));  // the right edge one past
    EXPECT_TRUE(B.TouchesRect(100, 100, TRect{139, 109, 200, 200}));
    EXPECT_FALSE(B.TouchesRect(100, 100, TRect{141, 0, 200, 200}));
    // Turned a quarter: the box runs from y = 60 to 100 at x 90..110.
    const double C = 0, S = 1;
    EXPECT_TRUE(B.InsideRectRotated(100, 100, C, S, TRect{90, 60, 110, 100}));
    EXPECT_FALSE(B.InsideRectRotated(100, 100, C, S, Frame));
    EXPECT_TRUE(B.TouchesRectRotated(100, 100, C, S, TRect{95, 70, 96, 71}));   // inside the box
    EXPECT_FALSE(B.TouchesRectRotated(100, 100, C, S, TRect{120, 70, 130, 80}));
    // Turned by 45 degrees the corners of the bounding box lie outside the turned box: a rectangle over
    // such a corner that reaches out of the bounding box touches only when an edge crosses it (a
    // rectangle wholly inside the bounding box counts as touching).
    const double Q = std::sqrt(0.5);
    B.Extents = TRect{-10, -10, 10, 10};
    EXPECT_FALSE(B.TouchesRectRotated(0, 0, Q, Q, TRect{11, 11, 20, 20}));
    EXPECT_TRUE(B.TouchesRectRotated(0, 0, Q, Q, TRect{11, 11, 14, 14}));
    EXPECT_TRUE(B.TouchesRectRotated(0, 0, Q, Q, TRect{5, 5, 20, 20}));
    TUpdateRegion R;
    B.AddToRegionAtAngle(&R, 0, 0, std::numbers::pi / 4, false);
    EXPECT_EQ(R.Right, 14);
    EXPECT_EQ(R.Left, -14);
}

TEST(BlockGeometry, DistancesToTheBoxAndPrecise) {
    TBlock B;
    Put(B, new TLineObject(0, 0, 40, 0));
    Put(B, new TLineObject(0, 20, 40, 20));
    Put(B, Conn(20, 10, 1));
    B.PrepareBlock();
    B.AfterResolveLinks();
    EXPECT_EQ(B.DistanceTo(120, 10, 100, 0), 0);  // inside the box
    EXPECT_EQ(B.DistanceTo(150, 10, 100, 0), 10);
    B.SetPrecDistCalc(true);
    EXPECT_EQ(B.DistanceTo(125, 10, 100, 0), 5);  // to the connection point with option O
    B.ConnectionPoints->Point(0)->Options = 0;
    EXPECT_EQ(B.DistanceTo(125, 10, 100, 0), 10);  // to the lines
    // Turned a quarter, the probe is turned back into the block's frame.
    B.SetPrecDistCalc(false);
    EXPECT_EQ(B.DistanceToRotated(110, 80, 100, 100, 0, 1), 0);
    EXPECT_EQ(B.DistanceToRotated(150, 80, 100, 100, 0, 1), 30);
}

TEST(BlockGeometry, ConnectionPointsFoundByKindGroupAndDistance) {
    TBlock B;
    auto* Left = Put(B, Conn(-10, 0, 1));
    auto* Right = Put(B, Conn(10, 0, 2));
    auto* Far = Put(B, Conn(40, 0, 3));
    B.PrepareBlock();
    TLineObject Pipe(0, 0, 1, 1);
    Pipe.ObjClass = 5;
    // New connection points (RelatedClass -1) match no target.
    TPoint P{8, 1};
    EXPECT_EQ(B.FindConnectionPoint(nullptr, &Pipe, P, EmptyInt, 1, 0), nullptr);
    EXPECT_EQ(P, (TPoint{8, 1}));
    for (auto* C : {Left, Right, Far}) C->RelatedClass = EmptyInt;
    Right->RelatedClass = 6;
    P = TPoint{8, 1};
    EXPECT_EQ(B.FindConnectionPoint(nullptr, &Pipe, P, EmptyInt, 1, 0), Left);  // Right is for another kind
    EXPECT_EQ(P, (TPoint{-10, 0}));
    Right->RelatedClass = 5;
    Right->ConnPointsGroup = 2;
    P = TPoint{8, 1};
    EXPECT_EQ(B.FindConnectionPoint(nullptr, &Pipe, P, 2, 1, 0), Right);
    P = TPoint{8, 1};
    EXPECT_EQ(B.FindConnectionPoint(nullptr, &Pipe, P, 3, 1, 0), nullptr);  // no point of group 3
    // Turned a quarter: the probe at (0, -38) lies next to the far point, which comes back turned.
    P = TPoint{0, -38};
    EXPECT_EQ(B.FindConnectionPoint(nullptr, &Pipe, P, EmptyInt, 0, 1), Far);
    EXPECT_EQ(P, (TPoint{0, -40}));
}

TEST(BlockGeometry, ControlHandlesStandTurnedAndTheRotationOneOnlyWithoutHost) {
    TBlock B;
    Put(B, new TLineObject(0, 0, 10, 0));
    Put(B, new TMirrorVPointObject(8, 0));
    Put(B, new TRotatePointObject(0, -8));
    B.PrepareBlock();
    TVectPicture Drawing;
    auto* Obj = new TLineObject(100, 100, 101, 100);
    Drawing.BaseLayer->AddObject(Obj);
    B.AddControlHandles(Obj, 0, 1, std::numbers::pi / 2);
    ASSERT_EQ(Drawing.SelectorCount(), 2);
    auto* V = static_cast<TSelector*>(Drawing.Handles[0]);
    EXPECT_EQ(V->X, 100);
    EXPECT_EQ(V->Y, 92);
    EXPECT_DOUBLE_EQ(V->HandleAngle, VectorAngle(0, 0, 8, 0));
    Drawing.ClearHandles();
    TLineObject Host(0, 0, 1, 1);
    Obj->Host = &Host;
    B.AddControlHandles(Obj, 1, 0, 0);
    EXPECT_EQ(Drawing.SelectorCount(), 1);
    Obj->Host = nullptr;
    Drawing.ClearHandles();
}

}  // namespace
