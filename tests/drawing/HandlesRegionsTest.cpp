/*
 * Checks selection handles, update regions, view records and scrolling arithmetic against exact
 * pixels, rectangles and bytes. Handles are painted into a test window's image, from which single
 * pixels are read back, and the same window records the invalidations and updates it receives. A
 * handle's size in world units comes from painting, so a hit test without a paint has to set it
 * first. Pictures hold plain pointers to the test windows, so the tests that register a window
 * empty that list before the window goes out of scope.
 */
#include "DrawTestSupport.h"

#include "drawing/DrawWndScroller.h"
#include "drawing/Selector.h"

#include <gtest/gtest.h>

namespace {

TEST(SelectorHandles, HalfSizeFollowsTheScale) {
    struct TCase {
        double Scale;
        Integer Half;
    };
    // SelectorSize 4: |Scale| x 4 truncated, at least 1, one more when the handle is under 8 pixels.
    const TCase Cases[] = {{1, 4}, {-1, 4}, {0.1, 1}, {0.3, 2}, {2.6, 11}, {-2, 8}, {0.25, 1}};
    TTestWindow W;
    for (const TCase& C : Cases) {
        TSelector S(nullptr, 0, 50, 50, hsSquare);
        // Paint derives HalfSize from the scale. At 2.6, 4 x 2.6 = 10.4 is cut to 10; the handle's
        // 20 units then span 7.7 pixels, under 8, so it becomes 11. At 0.25 the half size 1 spans
        // exactly 8 pixels and stays.
        S.Paint(W.Dc, C.Scale);
        EXPECT_EQ(S.HalfSize, C.Half) << C.Scale;
    }
    ReleaseDrawObjects(W.Dc);
}

TEST(SelectorHandles, HiddenHandleIsNeverPaintedAndHitsOnlyAtItsPosition) {
    TTestWindow W;
    const QImage Before = W.Image.copy();
    TSelector S(nullptr, 0, 50, 50, hsHidden);
    S.Paint(W.Dc, 1);
    EXPECT_EQ(S.HalfSize, 0);
    EXPECT_EQ(W.Image, Before);
    // With a half size of 0 the rectangle has to reach (50, 50) itself. Its edges count: 50 as
    // right and bottom hits, 49 misses.
    EXPECT_TRUE(S.TouchesRect(40, 40, 50, 50));
    EXPECT_FALSE(S.TouchesRect(40, 40, 49, 49));
}

TEST(SelectorHandles, NormalHandleDarkensWhatLiesBelow) {
    TTestWindow W;
    TSelector S(nullptr, 0, 50, 50, hsSquare);
    S.Paint(W.Dc, 1);
    ReleaseDrawObjects(W.Dc);
    SetROP2(W.Dc, R2_COPYPEN);
    // Inside: white masked with the inverted brush RGB(100, 100, 100) gives RGB(155, 155, 155).
    EXPECT_EQ(QColor(W.Image.pixel(50, 50)), QColor(155, 155, 155));
    // Outline: white masked with the inverted pen RGB(200, 200, 200).
    EXPECT_EQ(QColor(W.Image.pixel(46, 50)), QColor(55, 55, 55));
    // The handle covers 46 to 54 on both axes, so (60, 60) keeps the background.
    EXPECT_EQ(QColor(W.Image.pixel(60, 60)), QColor(Qt::white));
}

TEST(SelectorHandles, HitTestAndArea) {
    TSelector S(nullptr, 0, 50, 50, hsSquare);
    // No Paint runs here, so the size it would compute is set by hand.
    S.HalfSize = 4;
    EXPECT_TRUE(S.TouchesRect(0, 0, 100, 100));   // strictly inside
    EXPECT_TRUE(S.TouchesRect(54, 40, 70, 60));   // within HalfSize of the outline
    // The handle's right edge is 50 + 4 = 54: a rectangle starting there touches it, one starting
    // at 55 does not.
    EXPECT_FALSE(S.TouchesRect(55, 40, 70, 60));
    TUpdateRegion R;
    S.AddToRegion(&R);
    EXPECT_EQ(R.Left, 46);
    EXPECT_EQ(R.Bottom, 54);
    // Offsets 3 and 4 from the centre give the distance 5.
    EXPECT_EQ(S.DistanceTo(53, 54), 5);
}

TEST(SelectorHandles, DraggingReshapesTheOwner) {
    TPictureFixture F;
    TTestShape* O = F.AddShape(F.A, 0, 0, 10, 10);
    auto* S = new TSelector(O, 0, 10, 10, hsSquare);
    F.Picture->SelectionLayer->AddObject(S);
    // The first two arguments are the new position, the last two the step that led there; a zero
    // step must not switch the owner to moving mode.
    S->DragBy(10, 10, 0, 0);
    EXPECT_EQ(O->PaintMode, pmNormal);  // no step: nothing
    S->DragBy(15, 16, 5, 6);
    EXPECT_EQ(O->PaintMode, pmMoving);
    EXPECT_EQ(O->W, 15);
    EXPECT_EQ(O->H, 16);
    EXPECT_EQ(S->X, 15);
    EXPECT_EQ(S->Y, 16);
    // A hot handle must be forgotten along with the others, or the picture would keep a pointer to
    // the object deleted below.
    F.Picture->HotObject = S;
    F.Picture->ClearHandles();
    EXPECT_EQ(F.Picture->HotObject, nullptr);
    delete S;
}

TEST(SelectorHandles, DraggingTheOwnerOutlineTwiceRestoresThePixels) {
    TPictureFixture F;
    TTestWindow W;
    F.Picture->Windows.push_back(&W);
    TTestShape* O = F.AddShape(F.A, 20, 20, 30, 30);
    auto* S = new TSelector(O, 0, 50, 50, hsSquare);
    F.Picture->SelectionLayer->AddObject(S);
    S->DragBy(55, 55, 5, 5);  // into moving mode: its area invalidated, then the outline drawn
    const QImage WithOutline = W.Image.copy();
    S->DragBy(60, 60, 5, 5);  // the old outline wiped, the new one drawn
    // Back at 55, the image can match the first one only if each wipe hits exactly the pixels
    // drawn before it; a leftover of the outline at 60 would show.
    S->DragBy(55, 55, -5, -5);
    EXPECT_EQ(W.Image, WithOutline);
    // W is declared after F and so destroyed before it; the picture must not keep its address.
    F.Picture->Windows.clear();
    delete S;
}

TEST(UpdateRegions, CollectAndInvalidate) {
    TUpdateRegion R;
    EXPECT_TRUE(R.IsEmpty());
    TPictureFixture F;
    TTestWindow W1, W2, W3;
    W3.Shown = false;
    F.Picture->Windows = {&W1, &W2, &W3};
    // Nothing was collected yet, so even a shown window gets no invalidation.
    R.Invalidate(F.Picture, true);
    EXPECT_TRUE(W1.Invalidated.empty());
    R.AddPoint(10, 20);
    EXPECT_EQ(R.Left, 10);
    EXPECT_EQ(R.Bottom, 20);
    R.Invalidate(F.Picture, true);
    // Widened by 9 world units, then 5 pixels on every side; each window alike, each updated at once.
    for (TTestWindow* W : {&W1, &W2}) {
        ASSERT_EQ(W->Invalidated.size(), 1u);
        // A single point still gives an area: 10 - 9 - 5 = -4 and 20 - 9 - 5 = 6 at left top, 10 +
        // 14 = 24 and 20 + 14 = 34 at right bottom.
        EXPECT_EQ(W->Invalidated[0].Rect, TRect(-4, 6, 24, 34));
        EXPECT_TRUE(W->Invalidated[0].Erase);
        EXPECT_EQ(W->Updates, 1);
    }
    EXPECT_TRUE(W3.Invalidated.empty());
    EXPECT_EQ(R.Left, 10);  // the region itself is not widened
    TUpdateRegion Q;
    // The corners come in reversed order and must be sorted, or Left would exceed Right.
    Q.AddRect(50, 80, 10, 20);
    EXPECT_EQ(Q.Left, 10);
    EXPECT_EQ(Q.Top, 20);
    EXPECT_EQ(Q.Right, 50);
    EXPECT_EQ(Q.Bottom, 80);
    {
        TFlagScope Suppress(DrawState().PaintingSuppressed, true);
        Q.Invalidate(F.Picture, false);
    }
    // Still the one invalidation from R: Q's was dropped while painting was suppressed.
    EXPECT_EQ(W1.Invalidated.size(), 1u);
    // A null picture is accepted; the call only has to return.
    R.Invalidate(nullptr, true);
    F.Picture->Windows.clear();
}

TEST(UpdateRegions, ABatchInvalidatesOnceAndRestoresTheFlagOnException) {
    TPictureFixture F;
    TTestWindow W;
    F.Picture->Windows = {&W};
    TTestShape* A = F.AddShape(F.A, 0, 0);
    TTestShape* B = F.AddShape(F.A, 100, 100);
    {
        TRegionBatch Batch(F.Picture);
        for (TTestShape* O : {A, B}) {
            // The area is collected before the object is hidden, as hiding invalidates nothing by
            // itself inside the batch.
            O->AddToRegion(Batch.Region());
            O->Hide();  // suppressed: no paint, no invalidation of its own
            O->HideInRegion(nullptr);
        }
        EXPECT_TRUE(W.Invalidated.empty());
        EXPECT_EQ(W.Paints, 0);
        Batch.Finish(true);
    }
    ASSERT_EQ(W.Invalidated.size(), 1u);
    // One rectangle spans both shapes, widened by 9 + 5 = 14: 0 - 14 = -14 and 110 + 14 = 124.
    EXPECT_EQ(W.Invalidated[0].Rect, TRect(-14, -14, 124, 124));
    EXPECT_FALSE(DrawState().PaintingSuppressed);
    W.Invalidated.clear();
    try {
        TRegionBatch Batch(F.Picture);
        A->AddToRegion(Batch.Region());
        // Leaving without Finish must still restore the flag, but the collected area is discarded.
        throw Exception(QStringLiteral("failed"));
    } catch (const Exception&) {
    }
    EXPECT_FALSE(DrawState().PaintingSuppressed);
    EXPECT_TRUE(W.Invalidated.empty());
    // A batch inside a batch leaves the outer one suppressed.
    {
        TRegionBatch Outer(F.Picture);
        {
            TRegionBatch Inner(F.Picture);
            Inner.Finish(true);
        }
        // The inner batch puts back the value it found, which is true here, instead of simply
        // clearing the flag.
        EXPECT_TRUE(DrawState().PaintingSuppressed);
    }
    EXPECT_FALSE(DrawState().PaintingSuppressed);
    F.Picture->Windows.clear();
}

TEST(Views, RecordWrittenAndReadBack) {
    TView V;
    V.Name = QStringLiteral("Widok");
    V.Values[0] = 1;
    V.Values[1] = -1;
    V.Values[2] = 300;
    V.Values[3] = 0;
    TObjectStream S;
    V.Store(S);
    // A 16-bit length and the name's characters come first, then the four values as 32-bit
    // integers, low byte first: 300 is 0x12C, stored as 2C010000.
    const QByteArray Expected = HexBytes("0500 5769646F6B 01000000 FFFFFFFF 2C010000 00000000");
    EXPECT_EQ(StreamBytes(S).toHex(), Expected.toHex());
    TObjectStream R;
    FillStream(R, Expected);
    TView B;
    B.Load(R);
    EXPECT_EQ(B.Name, V.Name);
    EXPECT_EQ(B.Values[2], 300);
    TObjectStream Short;
    // Ten bytes are the length (2), the name (5) and 3 of the first value's 4, so the record
    // breaks off inside a number.
    FillStream(Short, Expected.left(10));
    EXPECT_THROW(B.Load(Short), EObjectStream);
}

TEST(WindowHelpers, RoundingAndAutoScroll) {
    EXPECT_EQ(RoundClamp32000(40000.7), 32000);
    EXPECT_EQ(RoundClamp512000(-2.4), -2);
    EXPECT_EQ(RoundClamp512000(-600000), -512000);
    // A half goes to the even neighbour, so 2.5 gives 2, not 3.
    EXPECT_EQ(RoundClamp512000(2.5), 2);
    struct TCase {
        Integer C, Size, Step;
    };
    const TCase Cases[] = {{-10, 100, -11}, {-40, 100, -50}, {50, 100, 0}, {0, 100, 0}, {100, 100, 0},
                           {110, 100, 11},  {101, 100, 1},   {140, 100, 50}};
    // Positions from 0 to Size, both included, do not scroll. Outside, the sign points past the
    // crossed edge and the step outgrows the distance: 1 past gives 1, 10 past gives 11, 40 past
    // gives 50.
    for (const TCase& C : Cases) EXPECT_EQ(AutoScrollStep(C.C, C.Size), C.Step) << C.C;
}

}  // namespace

namespace {

// A curve owner whose point K is (10 K, K).
struct TCurve : TTestShape, IPointOwner {
    // Every K gives a different point, so a wrong choice of K shows in the result; negative K
    // works too.
    TPoint RelativePoint(Integer K) const override { return TPoint{10 * K, K}; }
};

TEST(SelectorHandles, ControlHandleAnchors) {
    TCurve C;
    C.X = 1000;
    C.Y = 2000;
    struct TCase {
        Integer Index;
        TPoint Anchor;
    };
    // A control point (index not a multiple of 3) belongs to the anchor before it, else the one after.
    const TCase Cases[] = {{1, {990, 1999}}, {2, {1000, 2000}}, {3, {1030, 2003}}, {4, {1020, 2002}}};
    for (const TCase& T : Cases) {
        TSelector S(&C, T.Index, 0, 0, hsBezierControl);
        // The anchor is the owner's origin plus its relative point: index 1 takes K = -1, so (1000
        // - 10, 2000 - 1), while index 4 takes K = 2 and index 3 takes K = 3.
        EXPECT_EQ(S.GetAnchorPoint(), T.Anchor) << T.Index;
    }
    TSelector S(&C, 2, 1500, 2000, hsBezierControl);
    // The guide line from (1500, 2000) to the anchor (1000, 2000) is horizontal: touched where it runs.
    EXPECT_TRUE(S.TouchesRect(1200, 1990, 1210, 2010));
    EXPECT_FALSE(S.TouchesRect(1200, 2010, 1210, 2020));
    TUpdateRegion R;
    S.AddToRegion(&R);
    // The area reaches one unit past the anchor at 1000, far left of the handle at 1500, so that
    // the guide line is repainted too.
    EXPECT_EQ(R.Left, 999);
    TGraphObject* Copy = nullptr;
    S.Clone(nullptr, nullptr, Copy);
    auto* SC = dynamic_cast<TSelector*>(Copy);
    ASSERT_NE(SC, nullptr);
    // The copy refers to the same owner, which is not cloned with it.
    EXPECT_EQ(SC->Owner, &C);
    EXPECT_EQ(SC->Index, 2);
    EXPECT_EQ(SC->GetStyle(), hsBezierControl);
    EXPECT_EQ(SC->ObjClass, okSelector);
    delete Copy;
}

TEST(SelectorHandles, FoundHandleIsDrawnInTheConfigurationColours) {
    TTestWindow W;
    TSelector S(nullptr, 0, 50, 50, hsSquare);
    S.PaintMode = pmFound;
    S.Paint(W.Dc, 1);
    ReleaseDrawObjects(W.Dc);
    // Unlike the masked normal handle, a found one leaves plain copying set, so its colours do not
    // depend on what lies below.
    EXPECT_EQ(GetROP2(W.Dc), R2_COPYPEN);
    // Brush FoundSelObjectColor $FFFF00 (aqua) inside, pen SelectorColor black on the outline.
    EXPECT_EQ(QColor(W.Image.pixel(50, 50)), QColor(0, 255, 255));
    EXPECT_EQ(QColor(W.Image.pixel(46, 50)), QColor(Qt::black));
}

}  // namespace

namespace {

TEST(DrawWndScroller, ViewportOriginPutsTheWorldCornerAtTheScrolledLeftTop) {
    TTestWindow W;
    TDrawWndScroller S(nullptr, &W, 0);
    S.UnitsPerPixelX = 2;
    S.UnitsPerPixelY = 4;
    S.XRange = S.YRange = 100000;
    S.XPos = 7000;
    S.YPos = 100;
    S.BeginView(W.Dc);
    TPoint Org;
    GetViewportOrgEx(W.Dc, &Org);
    // The origin is the world corner in pixels less the scroll position: 8000 - 7000 = 1000 across
    // and 4000 - 100 = 3900 down.
    EXPECT_EQ(Org, TPoint(16000 / 2 - 7000, 16000 / 4 - 100));
    S.UnitsPerPixelX = 0.01;  // far out: clamped
    S.BeginView(W.Dc);
    GetViewportOrgEx(W.Dc, &Org);
    // Unclamped this would be 16000 / 0.01 - 7000 = 1593000.
    EXPECT_EQ(Org.X, 512000);
    // Without a window, or while zooming or panning, nothing scrolls.
    S.AutoScroll();
    EXPECT_EQ(S.XPos, 7000);
    // Each axis is judged by itself: 10 before the left edge gives -11, 50 past the bottom gives
    // 50, no more than 40 past gives.
    EXPECT_EQ(TDrawWndScroller::AutoScrollSteps(TPoint(-10, 250), TSize(200, 200)), TPoint(-11, 50));
}

}  // namespace
