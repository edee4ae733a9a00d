#include "DrawTestSupport.h"
#include "ObjectClassSupport.h"

#include "drawing/EllipseObjects.h"
#include "drawing/LineObjects.h"
#include "drawing/PolyObjects.h"
#include "drawing/RectObjects.h"
#include "drawing/Selector.h"
#include "drawing/TextObjects.h"
#include "drawing/config/DrawConfig.h"
#include "platform/graphics/Metafiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(PictureHitTest, NearestObjectLaterWinsTiesAndTheExcludedNeverComes) {
    TVectPicture P;
    TLayer* A = P.NewLayer(QStringLiteral("A"));
    auto* Near1 = new TTestShape(10, 0, 1, 1);
    auto* Near2 = new TTestShape(-10, 0, 1, 1);  // the same distance from the origin, later in order
    auto* Nearest = new TTestShape(0, 3, 1, 1);
    P.BaseLayer->AddObject(Near1);
    A->AddObject(Near2);
    struct TCase {
        Integer X, Y, MaxDist;
        TGraphObject* Exclude;
        TGraphObject* Want;
    };
    const TCase Cases[] = {
        {0, 0, 10, nullptr, Near2},
        {0, 0, 9, nullptr, nullptr},  // nothing within 9
        {0, 0, 10, Near2, Near1},
        {10, 0, 0, nullptr, Near1},  // exactly on it, distance 0 <= 0
    };
    for (const TCase& C : Cases) EXPECT_EQ(P.ObjectAt(C.X, C.Y, C.MaxDist, C.Exclude), C.Want) << C.X << " " << C.MaxDist;
    A->AddObject(Nearest);
    EXPECT_EQ(P.ObjectAt(0, 0, 10, nullptr), Nearest);
    EXPECT_EQ(P.ObjectAt(0, 0, 10, Nearest), Near2);
    EXPECT_EQ(P.MinDistance(0, 0), 3);
    A->SetVisible(false);  // hidden layers are not hit
    EXPECT_EQ(P.ObjectAt(0, 0, 10, nullptr), Near1);
    TVectPicture Empty;
    EXPECT_EQ(Empty.MinDistance(0, 0), INT_MAX);
}

TEST(PictureHitTest, ExtentsLeaveOutReferencePointsAndFollowTheSelection) {
    TVectPicture P;
    auto* Ref = new TTestShape(100, 100, 5, 5);
    Ref->ObjClass = 96;
    P.BaseLayer->AddObject(Ref);
    auto* Ref2 = new TTestShape(-50, 0, 5, 5);
    Ref2->ObjClass = 100;
    P.BaseLayer->AddObject(Ref2);
    EXPECT_EQ(P.GetExtents(false), (TRect{0, 0, 1, 1}));
    auto* S = new TTestShape(10, 20, 30, 40);
    auto* T = new TTestShape(-5, -6, 1, 1);
    P.BaseLayer->AddObject(S);
    P.BaseLayer->AddObject(T);
    EXPECT_EQ(P.GetExtents(false), (TRect{-5, -6, 40, 60}));
    P.SelectObject(S, false);
    EXPECT_EQ(P.GetExtents(true), (TRect{10, 20, 40, 60}));
}

TEST(PictureHitTest, SkippingFarBoxesPicksWhatMeasuringEveryObjectPicks) {
    // Every class with a box bound (polylines, rectangles filled or not, slanted and straight lines,
    // ellipses and circles, quarter arcs, texts) and classes without one, crowded and overlapping, with
    // offsets of both signs, at random points, at the far points of the arcs' own axes (an arc is
    // measured to its whole ellipse there) and around the ellipses' rounded boxes, at tolerances 0, 3
    // and 40: the pick is the one of a plain scan of every object's distance.
    TVectPicture P;
    uint32_t Seed = 99;
    auto Next = [&](int N) {
        Seed = Seed * 1103515245u + 12345u;
        return Integer((Seed >> 8) % uint32_t(N));
    };
    std::vector<TPoint> Probes;
    for (int I = 0; I < 700; ++I) {
        const Integer X = Next(400), Y = Next(400), DX = Next(61) - 30, DY = Next(61) - 30;
        TGraphObject* O;
        switch (I % 7) {
        case 0: {
            auto* L = new TPolyLineObject(X, Y);
            for (int K = 0; K < 1 + I % 5; ++K) L->Points.push_back(TPoint{Next(80) - 40, Next(80) - 40});
            O = L;
            break;
        }
        case 1: {
            auto* R = new TRectangleObject(X, Y, X + DX, Y + DY);
            R->Filled = I % 14 == 1;
            O = R;
            break;
        }
        case 2: O = new TLineObject(X, Y, X + DX, Y + (I % 28 == 2 ? 0 : DY)); break;
        case 3: {
            // Every third a circle; odd sizes round their radii.
            const bool Circle = I % 21 == 3;
            O = new TEllipseObject(X, Y, X + DX, Y + (Circle ? (DY < 0 ? -std::abs(DX) : std::abs(DX)) : DY));
            for (Integer K = -1; K <= 1; ++K)
                Probes.push_back(TPoint{X + DX + K, Y + DY / 2}), Probes.push_back(TPoint{X + DX / 2, Y - 1 + K});
            break;
        }
        case 4: {
            auto* A = new TArcObject(X, Y, X + DX, Y + DY);
            A->Filled = I % 14 == 4;
            O = A;
            Probes.push_back(TPoint{X - DX, Y});
            Probes.push_back(TPoint{X, Y - DY});
            Probes.push_back(TPoint{X - DX / 2, Y - DY / 2});
            break;
        }
        case 5: {
            auto* T = new TTextObject(X, Y);
            T->SetTextValue(QStringLiteral("Tekst %1").arg(I));
            O = T;
            break;
        }
        default:
            O = I % 14 == 6 ? static_cast<TGraphObject*>(new TTestShape(X, Y, Next(30), Next(30)))
                            : new TArc2Object(X, Y, X + DX, Y + DY);
            break;
        }
        P.BaseLayer->AddObject(O);
    }
    for (int I = 0; I < 3000; ++I) Probes.push_back(TPoint{Next(500) - 50, Next(500) - 50});
    for (size_t I = 0; I < Probes.size(); ++I) {
        const Integer X = Probes[I].X, Y = Probes[I].Y, MaxDist = (I % 3 == 0) ? 0 : (I % 3 == 1) ? 3 : 40;
        TGraphObject* Expected = nullptr;
        Integer Best = MaxDist;
        for (Integer K = 0; K < P.BaseLayer->Objects->Count(); ++K) {
            TGraphObject* O = P.BaseLayer->Objects->Obj(K);
            const Integer D = O->DistanceTo(X, Y);
            if (D <= Best) Best = D, Expected = O;
        }
        ASSERT_EQ(P.ObjectAt(X, Y, MaxDist, nullptr), Expected) << X << ", " << Y << " within " << MaxDist;
    }
}

TEST(PicturePaint, PrintSkipsLayersNotPrintableAndPutsTheClipBoxBack) {
    TVectPicture P;
    TLayer* A = P.NewLayer(QStringLiteral("A"));
    auto* Printed = new TTestShape(10, 10, 5, 5);
    auto* Hidden = new TTestShape(20, 20, 5, 5);
    P.BaseLayer->AddObject(Printed);
    A->AddObject(Hidden);
    A->SetPrintable(false);
    TTestWindow W;
    P.PaintForPrint(W.Dc, 1);
    EXPECT_EQ(Printed->Painted, 1);
    EXPECT_EQ(Hidden->Painted, 0);
    EXPECT_EQ(DrawState().ClipBox, (TRect{-64000, -64000, 64000, 64000}));
    // The screen paint takes every visible layer and skips hidden ones.
    P.Paint(W.Dc, 1);
    EXPECT_EQ(Printed->Painted, 2);
    EXPECT_EQ(Hidden->Painted, 1);
    A->SetVisible(false);
    P.Paint(W.Dc, 1);
    EXPECT_EQ(Hidden->Painted, 1);
}

TEST(PicturePaint, ObjectsOutsideTheDeviceClipAreNotPainted) {
    // 10,000 boxes 300 units apart: only the one at the origin lies in the 200 x 200 window.
    TVectPicture P;
    std::vector<TTestShape*> Far;
    for (Integer I = 0; I < 100; ++I)
        for (Integer J = 0; J < 100; ++J) {
            auto* S = new TTestShape(I * 300 - 3000, J * 300 - 3000, 30, 30);
            P.BaseLayer->AddObject(S);
            Far.push_back(S);
        }
    TTestWindow W;
    P.Paint(W.Dc, 1);
    int Painted = 0;
    for (TTestShape* S : Far) Painted += S->Painted;
    EXPECT_EQ(Painted, 1);
    EXPECT_EQ(Far[10 * 100 + 10]->Painted, 1);  // the box at 0, 0
    // Scrolled by the mapping, the window shows another box.
    SetWindowOrgEx(W.Dc, 600, 900, nullptr);
    P.Paint(W.Dc, 1);
    EXPECT_EQ(Far[12 * 100 + 13]->Painted, 1);  // 600, 900
    Painted = 0;
    for (TTestShape* S : Far) Painted += S->Painted;
    EXPECT_EQ(Painted, 2);
    // A metafile has no surface: every object is recorded.
    HDC Meta = CreateEnhMetaFile(nullptr, QString(), nullptr, QString());
    P.Paint(Meta, 1);
    DeleteEnhMetaFile(CloseEnhMetaFile(Meta));
    Painted = 0;
    for (TTestShape* S : Far) Painted += S->Painted;
    EXPECT_EQ(Painted, 2 + 10000);
}

TEST(PicturePaint, ObjectsCrossingTheClipEdgeGiveThePixelsOfAnUnculledPaint) {
    // Boxes across every edge, just outside it (their pen reaches in or not), and one outside whose own
    // wide pen reaches into the window.
    const struct {
        Integer X, Y, W, H, PenWidth;
    } Cases[] = {
        {-20, 50, 30, 30, -1}, {190, 60, 30, 30, -1}, {70, -10, 20, 15, -1}, {80, 195, 20, 30, -1},
        {-30, -30, 235, 235, -1}, {200, 20, 10, 10, -1}, {-11, 100, 10, 10, -1}, {100, -3, 10, 2, 3},
        {-14, 20, 2, 120, 30},  {205, 20, 2, 120, 20},  {60, 230, 40, 5, 70},    {500, 500, 5, 5, 1},
    };
    TVectPicture P;
    P.BaseLayer->PenColor = 0x0000FF;
    std::vector<TTestShape*> Shapes;
    for (const auto& C : Cases) {
        auto* S = new TTestShape(C.X, C.Y, C.W, C.H);
        P.BaseLayer->AddObject(S);
        if (C.PenWidth != -1) S->SetPenWidth(C.PenWidth);
        Shapes.push_back(S);
    }
    TTestWindow Culled, Plain;
    P.Paint(Culled.Dc, 1);
    ReleaseDrawObjects(Culled.Dc);
    for (TTestShape* S : Shapes) Plain.PaintObject(S);
    EXPECT_EQ(Culled.Image, Plain.Image);
    EXPECT_GT(InkCount(Culled.Image), 0);
    // The wide pens reach in: their boxes were painted; the far box was not.
    EXPECT_EQ(Shapes[8]->Painted, 2);
    EXPECT_EQ(Shapes[11]->Painted, 1);
}

TEST(PicturePaint, MovingImageDrawnTwiceLeavesThePixels) {
    TVectPicture P;
    TTestWindow W;
    P.Windows.push_back(&W);
    auto* S = new TTestShape(20, 20, 60, 40);
    auto* Still = new TTestShape(50, 30, 60, 60);
    P.BaseLayer->AddObject(Still);
    P.BaseLayer->AddObject(S);
    P.Paint(W.Dc, 1);
    P.SelectObject(S, false);  // drawn selected
    S->SetMoving();
    const QImage Before = W.Image.copy();
    P.EraseMovingObjects();  // draws the image
    EXPECT_NE(W.Image, Before);
    P.EraseMovingObjects();  // and wipes it
    EXPECT_EQ(W.Image, Before);
    // While XOR feedback is suppressed nothing is drawn.
    {
        TFlagScope Off(DrawState().XorSuppressed, true);
        P.EraseMovingObjects();
        EXPECT_EQ(W.Image, Before);
    }
    P.Windows.clear();
}

TEST(PictureHandles, PointMarkersAndPositions) {
    TVectPicture P;
    TTestWindow W;
    P.ShowPointSelector(10, 20, &W);
    ASSERT_EQ(P.SelectorCount(), 1);
    TGraphObject* M = P.GetSelector(1);
    P.ShowPointSelector(10, 20, &W);  // the same point: no second marker
    EXPECT_EQ(P.SelectorCount(), 1);
    EXPECT_EQ(P.GetSelector(1), M);
    P.ShowPointSelector(30, 20, &W);  // elsewhere: the old one goes
    ASSERT_EQ(P.SelectorCount(), 1);
    EXPECT_EQ(P.GetSelector(1)->X, 30);
    EXPECT_EQ(P.SelectionLayer->Objects->Count(), 1);
    // Positions with gaps.
    auto* H = new TSelector(nullptr, 0, 5, 5, hsSquare);
    P.SetSelector(4, H);
    EXPECT_EQ(P.SelectorCount(), 4);
    EXPECT_EQ(P.GetSelector(2), nullptr);
    EXPECT_EQ(P.GetSelector(4), H);
    EXPECT_EQ(P.GetSelector(5), nullptr);
    P.SetSelector(4, new TSelector(nullptr, 0, 6, 6, hsSquare));  // the one there is freed
    EXPECT_EQ(P.SelectionLayer->Objects->Count(), 2);
    P.RemovePointSelectors(&W);  // markers go, other handles stay, gaps are dropped
    EXPECT_EQ(P.SelectorCount(), 1);
    EXPECT_EQ(P.GetSelector(1)->X, 6);
    P.ClearHandles();
    EXPECT_EQ(P.SelectorCount(), 0);
    EXPECT_EQ(P.SelectionLayer->Objects->Count(), 0);
}

TEST(PictureHandles, FoundAndHotObjectsTakeTheirModes) {
    TVectPicture P;
    auto* A = new TTestShape(0, 0, 5, 5);
    auto* B = new TTestShape(10, 0, 5, 5);
    P.BaseLayer->AddObject(A);
    P.BaseLayer->AddObject(B);
    P.SelectObject(B, false);
    P.SetFoundObject(A);
    EXPECT_EQ(A->PaintMode, pmFound);
    P.SetFoundObject(B);
    EXPECT_EQ(A->PaintMode, pmNormal);
    EXPECT_EQ(B->PaintMode, pmFoundSelected);
    P.SetFoundObject(nullptr);
    EXPECT_EQ(B->PaintMode, pmSelected);
    P.SetHotObject(A);
    EXPECT_EQ(A->PaintMode, pmFound);
    P.SetHotObject(nullptr);
    EXPECT_EQ(A->PaintMode, pmNormal);
    EXPECT_EQ(P.HotObject, nullptr);
}

}  // namespace

namespace {

// The document is a drawing source: its own export paints its objects into a metafile of its extents.
TEST(PictureExport, TheDocumentSavesItselfAsAMetafile) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    TVectPicture P;
    auto* S = new TTestShape(1000, 500, 60, 60);
    P.BaseLayer->AddObject(S);
    String Name = Dir.filePath(QStringLiteral("rysunek"));
    ASSERT_TRUE(P.SaveAsMetafile(Name, false));
    EXPECT_TRUE(Name.endsWith(QStringLiteral(".emf")));
    EXPECT_GT(S->Painted, 0);
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    TMetafile M;
    M.LoadFromBytes(F.readAll());
    EXPECT_EQ(M.Width(), 61);
    EXPECT_EQ(M.Height(), 61);
}

}  // namespace

namespace {

// Notes, as it is painted, where it stands, its paint mode and the paint mode prepared before it.
class TNotingShape : public TTestShape {
public:
    using TTestShape::TTestShape;
    struct TNote {
        Integer X, Y;
        Byte Mode;
        Integer LastMode;
    };
    std::vector<TNote> Notes;
    void Paint(HDC Dc, double Scale) override {
        Notes.push_back({X, Y, PaintMode, DrawState().LastPaintMode});
        TTestShape::Paint(Dc, Scale);
    }
};

TEST(PictureBlockPaint, ShiftedTurnedInTheCallersModeWithoutInsertionPoints) {
    TVectPicture P;
    auto* A = new TNotingShape(10, 0, 2, 2);
    auto* Ins = new TNotingShape(0, 0, 1, 1);
    Ins->ObjClass = 96;
    auto* Hidden = new TNotingShape(5, 5, 1, 1);
    P.BaseLayer->AddObject(A);
    P.BaseLayer->AddObject(Ins);
    TLayer* Off = P.NewLayer(QStringLiteral("ukryta"));
    Off->AddObject(Hidden);
    Off->SetVisible(false);
    HDC Dc = CreateCompatibleDC(nullptr);
    P.PaintAt(Dc, 1, 100, 50, pmMoving);
    ASSERT_EQ(A->Notes.size(), 1u);
    EXPECT_EQ(A->Notes[0].X, 110);
    EXPECT_EQ(A->Notes[0].Y, 50);
    EXPECT_EQ(A->Notes[0].Mode, pmMoving);
    EXPECT_EQ(A->PaintMode, pmNormal);  // back in its own mode
    EXPECT_EQ(A->X, 10);
    EXPECT_TRUE(Ins->Notes.empty());
    EXPECT_TRUE(Hidden->Notes.empty());
    // A quarter turn: x' = DX + y, y' = DY - x.
    P.PaintTransformed(Dc, 1, 100, 50, 0, 1, pmNormal);
    ASSERT_EQ(A->Notes.size(), 2u);
    EXPECT_EQ(A->Notes[1].X, 100);
    EXPECT_EQ(A->Notes[1].Y, 40);
    // The plain forms prepare each layer afresh; the by-layer forms keep what the caller prepared.
    DrawState().LastPaintMode = pmNormal;
    P.PaintAt(Dc, 1, 0, 0, pmNormal);
    EXPECT_EQ(A->Notes.back().LastMode, -1);
    DrawState().LastPaintMode = pmNormal;
    P.PaintTransformedByLayer(Dc, 1, 0, 0, 1, 0, pmNormal);
    EXPECT_EQ(A->Notes.back().LastMode, pmNormal);
    // A paint that fails leaves the object in its own mode.
    A->ThrowOnPaint = true;
    EXPECT_ANY_THROW(P.PaintAtByLayer(Dc, 1, 0, 0, pmSelected));
    EXPECT_EQ(A->PaintMode, pmNormal);
    ReleaseDrawObjects(Dc);
    DeleteDC(Dc);
}

}  // namespace
