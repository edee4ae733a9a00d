// The hit test's rule, walked here as it is stated and nowhere else: over the visible user layers in
// layer order and list order, skipping the excluded object, an object whose distance is at most the best
// distance so far (starting at the tolerance) becomes the pick. Both the kept boxes and their cells
// (ObjectAt) and the walk over the objects (ObjectAtUncached) must give its pick, on crowded drawings
// whose layers' pens reach 255 units (elevation marks measure their box less half the pen, so they reach
// below zero) and where objects with and without hit boxes overlap and tie.
#include "MiscObjectsSupport.h"

#include "drawing/DimObject.h"
#include "drawing/EllipseObjects.h"
#include "drawing/KotaObjects.h"
#include "drawing/LabelObjects.h"
#include "drawing/LineObjects.h"
#include "drawing/PointObjects.h"
#include "drawing/PolyObjects.h"
#include "drawing/RectObjects.h"
#include "drawing/TextObjects.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TGraphObject* RuleWalk(TVectPicture& P, Integer X, Integer Y, Integer MaxDist, TGraphObject* Exclude) {
    TGraphObject* Pick = nullptr;
    Integer Best = MaxDist;
    for (TLayer* L : P.Layers) {
        if (!L->Visible()) continue;
        for (Integer I = 0; I < L->Objects->Count(); ++I) {
            TGraphObject* O = L->Objects->Obj(I);
            if (O == Exclude) continue;
            const Integer D = O->DistanceTo(X, Y);
            if (D <= Best) {
                Best = D;
                Pick = O;
            }
        }
    }
    return Pick;
}

// One object of fifteen kinds around X, Y: the first six have hit boxes (line, rectangle, ellipse,
// quarter arc, text, polyline), the others none (elevation marks, label, text label, dimension, point,
// triangle, curve).
TGraphObject* AnyObject(int Kind, Integer X, Integer Y, Integer DX, Integer DY) {
    switch (Kind % 15) {
    case 0: return new TLineObject(X, Y, X + DX, Y + DY);
    case 1: return new TRectangleObject(X, Y, X + DX, Y + DY);
    case 2: return new TEllipseObject(X, Y, X + DX, Y + DY);
    case 3: return new TArcObject(X, Y, X + DX, Y + DY);
    case 4: {
        auto* T = new TTextObject(X, Y);
        T->SetTextValue(QStringLiteral("T%1").arg(DX));
        return T;
    }
    case 5: {
        auto* P = new TPolyLineObject(X, Y);
        P->Points = {TPoint{0, 0}, TPoint{DX, 0}, TPoint{DX, DY}};
        return P;
    }
    case 6:
    case 7: return new TKotaObject(X, Y);
    case 8: return new TKotaObject(X, Y + 3);
    case 9: return new TLabelObject(X, Y, X + DX, Y + DY);
    case 10: return new TTextLabelObject(X, Y, X + DX, Y + DY);
    case 11: return new TDimObject(X, Y, X + DX, Y, okDimHorizontal);
    case 12: return new TPointObject(X, Y);
    case 13: {
        auto* T = new TTriangleObject(X, Y);
        T->dX = DX;
        T->dX3 = DX / 2;
        T->dY3 = DY == 0 ? 7 : DY;
        return T;
    }
    default: {
        auto* B = new TPolyBezierObject(X, Y);
        B->AddVertex(X + DX, Y);
        B->AddVertex(X + DX, Y + DY);
        return B;
    }
    }
}

TEST(HitTestRule, PicksOfTheCachedAndUncachedWalkAreTheRulesAtEveryPen) {
    int Asked = 0, Differ = 0;
    for (unsigned Seed = 1; Seed <= 12; ++Seed) {
        SCOPED_TRACE(Seed);
        TPictureFixture F;
        TVectPicture& P = *F.Picture;
        TLayer* Third = P.NewLayer(QStringLiteral("Trzecia"));
        std::mt19937 Rng(Seed);
        auto Pick = [&](Integer N) { return Integer(std::uniform_int_distribution<Integer>(0, N - 1)(Rng)); };
        // The pens: the product's 0 to 16 on some drawings, up to the records' 255 on the others, and the
        // boundaries themselves.
        const Integer PenTop = Seed % 3 == 0 ? 17 : 256;
        std::vector<TLayer*> Layers{F.Base, F.A, Third};
        for (TLayer* L : Layers) L->PenWidth = Seed == 1 ? 255 : Seed == 2 ? 0 : Pick(PenTop);
        std::vector<TGraphObject*> All;
        for (int I = 0; I < 90; ++I) {
            TLayer* L = Layers[size_t(Pick(3))];
            TGraphObject* O;
            if (I >= 10 && Pick(4) == 0) {
                // A second object at the place of an earlier one (two marks at one place, a mark on a
                // line's start): equal distances, the later one is the pick.
                const TGraphObject* Twin = All[size_t(Pick(Integer(All.size())))];
                O = AnyObject(Pick(2) ? 6 : Pick(15), Twin->X, Twin->Y, Pick(41) - 20, Pick(41) - 20);
            } else {
                O = AnyObject(I, Pick(160), Pick(160), Pick(41) - 20, Pick(41) - 20);
            }
            L->AddObject(O);
            if (Pick(5) == 0) O->SetPenWidth(Pick(PenTop));
            All.push_back(O);
        }
        {
            // Texts and labels measure their boxes when painted.
            TTestWindow W;
            P.Paint(W.Dc, 1);
        }
        for (int Round = 0; Round < 3; ++Round) {
            if (Round == 2) Third->SetVisible(false);
            for (int Q = 0; Q < 400; ++Q) {
                const TGraphObject* Near = All[size_t(Pick(Integer(All.size())))];
                const Integer X = Q % 2 ? Near->X + Pick(9) - 4 : Pick(200) - 20;
                const Integer Y = Q % 2 ? Near->Y + Pick(9) - 4 : Pick(200) - 20;
                static const Integer Tols[] = {-200, -3, -2, -1, 0, 1, 3, 40, 2147483647};
                const Integer Tol = Tols[Pick(9)];
                TGraphObject* Exclude = Pick(6) == 0 ? All[size_t(Pick(Integer(All.size())))] : nullptr;
                // Now and then the first hit test after a change (the walk over the kept boxes), else the
                // cells.
                if (Q % 7 == 0) NoteDrawingChange();
                TGraphObject* Want = RuleWalk(P, X, Y, Tol, Exclude);
                TGraphObject* Got = P.ObjectAt(X, Y, Tol, Exclude);
                TGraphObject* Walked = P.ObjectAtUncached(X, Y, Tol, Exclude);
                ++Asked;
                if (Got != Want || Walked != Want) ++Differ;
                if (Differ == 1 && (Got != Want || Walked != Want))
                    ADD_FAILURE() << "at " << X << ", " << Y << " within " << Tol << ": "
                                  << (Got ? Got->ClassName().toStdString() : "nil") << " and "
                                  << (Walked ? Walked->ClassName().toStdString() : "nil") << " instead of "
                                  << (Want ? Want->ClassName().toStdString() : "nil");
            }
        }
    }
    EXPECT_EQ(Differ, 0) << "of " << Asked << " picks";
}

}  // namespace
