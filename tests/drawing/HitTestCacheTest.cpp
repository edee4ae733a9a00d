// The hit test's kept boxes (TVectPicture::ObjectAt): after every kind of edit the pick is the one of
// the walk over the objects themselves (ObjectAtUncached), and the boxes are gathered again exactly
// when something changed.
#include "MiscObjectsSupport.h"

#include "drawing/EllipseObjects.h"
#include "drawing/GraphClipBoard.h"
#include "drawing/GroupObject.h"
#include "drawing/LabelObjects.h"
#include "drawing/LineObjects.h"
#include "drawing/PolyObjects.h"
#include "drawing/RectObjects.h"
#include "drawing/TextObjects.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

QByteArray EveryClassBytes() {
    QFile F(QStringLiteral(":/tests/data/every_class.drw"));
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

std::unique_ptr<TVectPicture> LoadPicture(const QByteArray& Bytes) {
    TObjectStream S;
    FillStream(S, Bytes);
    std::unique_ptr<TVectPicture> P(TVectPicture::Load(S));
    P->ResolveAfterLoad();
    return P;
}

QByteArray StoredBytes(TVectPicture& P) {
    TObjectStream S;
    P.Store(S);
    return StreamBytes(S);
}

// One object of the classes the hit test keeps boxes of (line, rectangle, ellipse, quarter arc, text,
// polyline), by Kind, around X, Y.
TGraphObject* BoxedObject(int Kind, Integer X, Integer Y, Integer DX, Integer DY, bool Filled) {
    switch (Kind % 6) {
    case 0: return new TLineObject(X, Y, X + DX, Y + DY);
    case 1: {
        auto* R = new TRectangleObject(X, Y, X + DX, Y + DY);
        R->Filled = Filled;
        return R;
    }
    case 2: {
        auto* E = new TEllipseObject(X, Y, X + DX, Y + DY);
        E->Filled = Filled;
        return E;
    }
    case 3: {
        auto* A = new TArcObject(X, Y, X + DX, Y + DY);
        A->Filled = Filled;
        return A;
    }
    case 4: {
        auto* T = new TTextObject(X, Y);
        T->SetTextValue(QStringLiteral("Tekst %1").arg(DX));
        return T;
    }
    default: {
        auto* P = new TPolyLineObject(X, Y);
        P->Points = {TPoint{DX, 0}, TPoint{DX, DY}, TPoint{0, DY / 2}};
        return P;
    }
    }
}

// The drawing of every class, with undo, a second user layer and some 240 boxed objects crowded over
// its area on both layers (so that objects overlap, tie and hide each other), labels on a line and a
// text, painted once (texts measure their boxes when painted).
struct TEditedDrawing {
    std::unique_ptr<TVectPicture> P;
    TLayer* Second = nullptr;
    TRect Area{};
    std::mt19937 Rng;

    explicit TEditedDrawing(unsigned Seed) : Rng(Seed) {
        MakeGroupFromSelection = MakeGroupObjectFromSelection;
        P = LoadPicture(EveryClassBytes());
        P->EnableUndo(true, true);
        Second = P->NewLayer(QStringLiteral("Druga"));
        Area = P->GetExtents(false);
        for (int I = 0; I < 240; ++I) {
            TLayer* L = I % 3 ? P->Layers.front() : Second;
            const Integer X = Area.Left + Pick(Area.Right - Area.Left + 1), Y = Area.Top + Pick(Area.Bottom - Area.Top + 1);
            L->AddObject(BoxedObject(I, X, Y, Pick(61) - 30, Pick(61) - 30, I % 4 == 0));
        }
        for (const char* Host : {"TLineObject", "TTextObject"})
            if (TGraphObject* H = First(Host)) {
                auto* Label = new TLabelObject(H->X, H->Y, H->X + 15, H->Y - 12);
                H->Layer->AddObject(Label);
                Label->SetAttachedTo(H);
            }
        Paint();
    }
    ~TEditedDrawing() {
        P.reset();
        SetGraphClipBoard(nullptr);
    }
    Integer Pick(Integer N) { return Integer(std::uniform_int_distribution<Integer>(0, std::max<Integer>(N, 1) - 1)(Rng)); }
    TGraphObject* First(const char* Class) const {
        for (TLayer* L : P->Layers)
            for (Integer I = 0; I < L->Objects->Count(); ++I)
                if (L->Objects->Obj(I)->ClassName() == QLatin1String(Class)) return L->Objects->Obj(I);
        return nullptr;
    }
    std::vector<TGraphObject*> UserObjects() const {
        std::vector<TGraphObject*> R;
        for (TLayer* L : P->Layers)
            for (Integer I = 0; I < L->Objects->Count(); ++I) R.push_back(L->Objects->Obj(I));
        return R;
    }
    std::vector<TGraphObject*> TopLevel() const { return TopLevelObjects(*P); }
    TGraphObject* Any() {
        const std::vector<TGraphObject*> All = UserObjects();
        return All.empty() ? nullptr : All[size_t(Pick(Integer(All.size())))];
    }
    void SelectSome() {
        const std::vector<TGraphObject*> Top = TopLevel();
        P->DeselectAll();
        for (Integer K = 1 + Pick(3); K > 0 && !Top.empty(); --K) P->SelectObject(Top[size_t(Pick(Integer(Top.size())))], false);
    }
    void Paint() {
        TTestWindow W;
        P->Paint(W.Dc, 1);
    }
    // As the drawing window moves the selection by the keyboard, with its undo step; Dragging: as the
    // mouse drags it, the XOR image wiped and drawn around each step, the hit test run in the middle.
    void MoveSelection(Integer DX, Integer DY, const std::function<void()>& MidDrag = nullptr) {
        if (!P->CanMove()) return;
        P->BeginMove();
        P->ClampMoveDelta(DX, DY);
        auto* U = new TUndoMove(Integer(P->Selection.size()));
        U->DX = -DX;
        U->DY = -DY;
        P->UndoList->Add(U);
        if (MidDrag) {
            // Two steps of the mouse, the hit test after each.
            for (const Integer Part : {DX / 2, DX - DX / 2}) {
                P->EraseMovingObjects();
                for (TGraphObject* O : P->MovingObjects) O->OffsetBy(O->X, O->Y, Part, DY / 2);
                P->EraseMovingObjects();
                MidDrag();
            }
            DY -= 2 * (DY / 2);
            DX = 0;
        }
        for (TGraphObject* O : P->MovingObjects) O->OffsetBy(O->X, O->Y, DX, DY);
        U->AddSelection(P.get());
        P->EndMove();
    }
    // A handle dragged as the window's handle move ends: begin, move the handle, end, the step recorded.
    void DragHandle(TGraphObject* O, Integer DX, Integer DY) {
        TPoint H;
        O->GetPoint(0, H);
        O->SetMoving();
        O->BeginMove();
        O->MoveHandle(0, H.X + DX, H.Y + DY, DX, DY, 0);
        O->EndMove();
        if (O->Layer) O->PaintMode = pmNormal;
        P->MovingObjects.clear();
        auto* U = new TUndoMovePoint(O, 0, 0);
        U->NewX = H.X;
        U->NewY = H.Y;
        U->DX = -DX;
        U->DY = -DY;
        P->UndoList->Add(U);
    }
};

// The picks of ObjectAt and of the uncached walk at Count points of the area (and at the anchors of
// some objects), tolerances 0, 3 and 40, now and then excluding an object; the first difference fails.
testing::AssertionResult SameHits(TEditedDrawing& D, int Count) {
    const TRect& A = D.Area;
    const std::vector<TGraphObject*> All = D.UserObjects();
    for (int I = 0; I < Count; ++I) {
        Integer X = A.Left - 20 + D.Pick(A.Right - A.Left + 41), Y = A.Top - 20 + D.Pick(A.Bottom - A.Top + 41);
        if (I % 4 == 0 && !All.empty()) {
            const TGraphObject* O = All[size_t(D.Pick(Integer(All.size())))];
            X = O->X + D.Pick(5) - 2, Y = O->Y + D.Pick(5) - 2;
        }
        const Integer Tol = I % 3 == 0 ? 0 : I % 3 == 1 ? 3 : 40;
        TGraphObject* Exclude = (I % 7 == 0 && !All.empty()) ? All[size_t(D.Pick(Integer(All.size())))] : nullptr;
        TGraphObject* Got = D.P->ObjectAt(X, Y, Tol, Exclude);
        TGraphObject* Want = D.P->ObjectAtUncached(X, Y, Tol, Exclude);
        if (Got != Want)
            return testing::AssertionFailure() << "at " << X << ", " << Y << " within " << Tol << ": "
                                               << (Got ? Got->ClassName().toStdString() : "nil") << " instead of "
                                               << (Want ? Want->ClassName().toStdString() : "nil");
    }
    return testing::AssertionSuccess();
}

// Random sequences of the edits a user makes (move by keyboard and by dragging, handle drags, text and
// coordinate edits, polyline vertices cut in and glued out, mirrored copies and mirroring the drawing,
// delete, cut, copy and paste, group, ungroup, change of layer, undo, redo, hiding and showing a layer,
// pen widths, scaling and offsetting the drawing, the compact store, painting, loading the drawing
// back) on the drawing of every class: after each one the hit test picks what the walk over the objects
// picks, at 90 points (and at 40 points in the middle of each drag).
TEST(HitTestCache, RandomEditsPickWhatTheObjectsThemselvesGive) {
    for (unsigned Seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(Seed);
        TEditedDrawing D(Seed);
        ASSERT_TRUE(SameHits(D, 200));
        for (int Step = 0; Step < 70; ++Step) {
            const Integer Op = D.Pick(23);
            SCOPED_TRACE(testing::Message() << "step " << Step << ", operation " << Op);
            if (Op < 12 && D.Pick(3) > 0) D.SelectSome();
            switch (Op) {
            case 0: D.MoveSelection(D.Pick(41) - 20, D.Pick(41) - 20); break;
            case 1: {
                testing::AssertionResult Mid = testing::AssertionSuccess();
                D.MoveSelection(D.Pick(61) - 30, D.Pick(61) - 30, [&] { Mid = SameHits(D, 40); });
                ASSERT_TRUE(Mid) << "in the middle of the drag";
                break;
            }
            case 2: D.P->GroupSelection(); break;
            case 3: D.P->UnGroupSelection(); break;
            case 4: D.P->DeleteSelection(); break;
            case 5:
                if (D.P->CopySelection()) D.P->PasteAt(D.Area.Left + D.Pick(200), D.Area.Top + D.Pick(200));
                break;
            case 6: D.P->CutSelection(); break;
            case 7: D.P->MirrorRight(0); break;
            case 8:
            case 9: {
                // Another layer current, the selection moved onto it.
                TLayer* L = D.P->Layers[size_t(D.Pick(Integer(D.P->Layers.size())))];
                D.P->SetActiveLayer(L);
                D.P->MoveSelectionToCurLayer();
                break;
            }
            case 10:
                if (auto* T = dynamic_cast<TTextObject*>(D.First("TTextObject"))) {
                    T->SetText(QStringLiteral("Zmieniony tekst %1|druga linia").arg(Step));
                    if (D.Pick(2)) D.Paint();
                }
                break;
            case 11:
                if (TGraphObject* O = D.Any()) {
                    O->SetX(O->X + D.Pick(31) - 15);
                    O->SetY(O->Y + D.Pick(31) - 15);
                }
                break;
            case 12:
                if (TGraphObject* O = D.Any(); O && O->CanMove()) D.DragHandle(O, D.Pick(21) - 10, D.Pick(21) - 10);
                break;
            case 13:
            case 14:
                if (D.P->CanUndo()) D.P->UndoList->Undo();
                break;
            case 15:
                if (D.P->CanRedo()) D.P->RedoList->Redo();
                break;
            case 16: {
                TLayer* L = D.P->Layers[size_t(D.Pick(Integer(D.P->Layers.size())))];
                L->SetVisible(!L->Visible());
                break;
            }
            case 17:
                if (D.Pick(2)) {
                    D.P->Layers.front()->SetPenWidth(1 + D.Pick(8));
                } else if (TGraphObject* O = D.Any()) {
                    O->SetPenWidth(1 + D.Pick(8));
                    O->SetFontSize(8 + D.Pick(10));
                    D.Paint();
                }
                break;
            case 18:
                if (D.Pick(2))
                    D.P->FlipHorizontal();
                else
                    D.P->OffsetObjects(D.Pick(21) - 10, D.Pick(21) - 10);
                break;
            case 19: D.P->ScaleObjects(D.Pick(2) ? 1.25 : 0.8); break;
            case 21:
                // The cut and glue tools on a polyline: a vertex put in on a segment, a vertex taken out.
                if (auto* L = dynamic_cast<TPolyLineObject*>(D.First("TPolyLineObject")); L && L->Count() >= 2) {
                    const TPoint A = L->Absolute(0), B = L->Absolute(1);
                    const Integer MX = (A.X + B.X) / 2, MY = (A.Y + B.Y) / 2;
                    if (D.Pick(2) && L->CanCut(MX, MY))
                        L->CutAt(MX, MY);
                    else if (L->Count() >= 3) {
                        const TPoint V = L->Absolute(1);
                        if (L->CanGlue(V.X, V.Y)) L->GlueAt(V.X, V.Y);
                    }
                }
                break;
            case 20: {
                // The compact store drops the objects outside the drawing area from the drawing itself.
                TObjectStream S;
                D.P->StoreCompact(S);
                break;
            }
            default: {
                // Stored and loaded back: the loaded drawing is the one edited on.
                D.P = LoadPicture(StoredBytes(*D.P));
                D.P->EnableUndo(true, true);
                D.Paint();
                break;
            }
            }
            D.Area = D.P->GetExtents(false);
            ASSERT_TRUE(SameHits(D, 90));
        }
    }
}

// A drawing of two layers of boxed objects, all far apart: a change is seen at once by a hit test, and
// nothing but a change gathers the boxes again.
struct TSmallDrawing {
    TPictureFixture F;
    TLineObject* Line = new TLineObject(0, 0, 40, 0);
    TRectangleObject* Rect = new TRectangleObject(100, 0, 140, 30);
    TTextObject* Text = new TTextObject(200, 0);
    TEllipseObject* Ellipse = new TEllipseObject(0, 100, 40, 130);
    TPolyLineObject* Poly = new TPolyLineObject(150, 60);
    TSmallDrawing() {
        Poly->Points = {TPoint{0, 0}, TPoint{30, 40}, TPoint{60, 0}, TPoint{90, 40}, TPoint{120, 0}, TPoint{150, 40}};
        F.Base->AddObject(Poly);
        F.Base->AddObject(Line);
        F.Base->AddObject(Rect);
        F.A->AddObject(Text);
        F.A->AddObject(Ellipse);
        Text->SetTextValue(QStringLiteral("Tekst"));
    }
    TVectPicture& P() { return *F.Picture; }
    void Select(TGraphObject* O) {
        P().DeselectAll();
        P().SelectObject(O, false);
    }
    void Move(Integer DX, Integer DY) {
        P().BeginMove();
        auto* U = new TUndoMove(Integer(P().Selection.size()));
        U->DX = -DX;
        U->DY = -DY;
        P().UndoList->Add(U);
        for (TGraphObject* O : P().MovingObjects) O->OffsetBy(O->X, O->Y, DX, DY);
        U->AddSelection(&P());
        P().EndMove();
    }
    void Paint() {
        TTestWindow W;
        P().Paint(W.Dc, 1);
    }
};

TEST(HitTestCache, BoxesAreGatheredAgainExactlyWhenSomethingChanged) {
    struct TCase {
        const char* Name;
        // The change, made twice in a row.
        std::function<void(TSmallDrawing&)> Change;
    };
    const TCase Cases[] = {
        {"a keyboard move", [](TSmallDrawing& S) { S.Select(S.Line), S.Move(7, 9); }},
        // One step of a mouse drag: the XOR image wiped, the objects moved, drawn again.
        {"a drag step", [](TSmallDrawing& S) {
             if (S.P().MovingObjects.empty()) S.Select(S.Rect), S.P().BeginMove();
             S.P().EraseMovingObjects();
             for (TGraphObject* O : S.P().MovingObjects) O->OffsetBy(O->X, O->Y, 6, 8);
             S.P().EraseMovingObjects();
         }},
        {"a coordinate edited", [](TSmallDrawing& S) { S.Rect->SetX(S.Rect->X - 11); }},
        {"a handle dragged", [](TSmallDrawing& S) {
             S.Line->SetMoving();
             S.Line->BeginMove();
             S.Line->MoveHandle(1, S.Line->X + S.Line->dX + 5, S.Line->Y + S.Line->dY + 5, 5, 5, 0);
             S.Line->EndMove();
             S.Line->PaintMode = pmNormal;
             S.P().MovingObjects.clear();
         }},
        {"undo", [](TSmallDrawing& S) {
             S.Select(S.Ellipse), S.Move(3, 4);
             S.P().UndoList->Undo();
         }},
        {"redo", [](TSmallDrawing& S) {
             S.Select(S.Ellipse), S.Move(-3, 4), S.P().UndoList->Undo();
             S.P().RedoList->Redo();
         }},
        {"a deletion", [](TSmallDrawing& S) {
             for (TLayer* L : S.P().Layers)
                 if (L->Objects->Count() > 0) {
                     S.Select(L->Objects->Obj(L->Objects->Count() - 1));
                     break;
                 }
             S.P().DeleteSelection();
         }},
        {"a change of layer", [](TSmallDrawing& S) {
             S.Select(S.Rect);
             S.P().SetActiveLayer(S.Rect->Layer == S.F.A ? S.F.Base : S.F.A);
             S.P().MoveSelectionToCurLayer();
         }},
        {"a mirrored drawing", [](TSmallDrawing& S) { S.P().FlipHorizontal(); }},
        {"a paste", [](TSmallDrawing& S) {
             S.Select(S.Text);
             if (S.P().CopySelection()) S.P().PasteAt(300, 40);
         }},
        {"a new object", [](TSmallDrawing& S) { S.F.A->AddObject(new TLineObject(0, 60, 40, 60)); }},
        {"a layer hidden or shown", [](TSmallDrawing& S) { S.F.A->SetVisible(!S.F.A->Visible()); }},
        {"a text edited", [](TSmallDrawing& S) { S.Text->SetText(S.Text->Text() + QStringLiteral(" dłuższy")); }},
        // Set without telling anyone, the text gets its box when it is painted.
        {"a text measured anew by painting", [](TSmallDrawing& S) {
             S.Text->SetTextValue(S.Text->Text() + QStringLiteral(" i jeszcze"));
             S.Paint();
         }},
        {"a polyline's vertex glued out", [](TSmallDrawing& S) {
             const TPoint V = S.Poly->Absolute(1);
             ASSERT_TRUE(S.Poly->CanGlue(V.X, V.Y));
             S.Poly->GlueAt(V.X, V.Y);
         }},
        {"the layer's pen", [](TSmallDrawing& S) { S.F.Base->SetPenWidth(S.F.Base->PenWidth + 2); }},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TSmallDrawing S;
        S.Paint();
        auto Hits = [&] {
            for (Integer Y = -10; Y <= 160; Y += 5)
                for (Integer X = -10; X <= 320; X += 5)
                    if (S.P().ObjectAt(X, Y, 3, nullptr) != S.P().ObjectAtUncached(X, Y, 3, nullptr))
                        return testing::AssertionFailure() << "at " << X << ", " << Y;
            return testing::AssertionSuccess();
        };
        ASSERT_TRUE(Hits());
        const Integer Built = S.P().HitBoxBuilds();
        const Integer Cells = S.P().HitCellBuilds();
        EXPECT_GE(Cells, 1) << "the hit tests after the first on the same boxes use cells";
        // Asking again, at other tolerances, excluding an object, after a paint that changes nothing:
        // the same boxes.
        EXPECT_EQ(S.P().ObjectAt(20, 0, 0, nullptr), S.Line);
        EXPECT_EQ(S.P().ObjectAt(20, 0, 40, S.Line), S.P().ObjectAtUncached(20, 0, 40, S.Line));
        S.Paint();
        ASSERT_TRUE(Hits());
        EXPECT_EQ(S.P().HitBoxBuilds(), Built);
        EXPECT_EQ(S.P().HitCellBuilds(), Cells);
        // The change: the next hit test gathers them again, once, and sees it; the cells are sorted
        // again at the second hit test (the first one after a change walks the boxes).
        C.Change(S);
        EXPECT_EQ(S.P().ObjectAt(20, 0, 3, nullptr), S.P().ObjectAtUncached(20, 0, 3, nullptr));
        EXPECT_EQ(S.P().HitCellBuilds(), Cells);
        ASSERT_TRUE(Hits()) << "after the change";
        EXPECT_EQ(S.P().HitBoxBuilds(), Built + 1);
        EXPECT_EQ(S.P().HitCellBuilds(), Cells + 1);
        // The second change in a row too: its cells are dropped with its boxes.
        C.Change(S);
        ASSERT_TRUE(Hits()) << "after the second change";
        EXPECT_EQ(S.P().HitBoxBuilds(), Built + 2);
        EXPECT_EQ(S.P().HitCellBuilds(), Cells + 2);
        // Two changes with no hit test between them: one gathering.
        C.Change(S);
        C.Change(S);
        ASSERT_TRUE(Hits()) << "after two changes";
        EXPECT_EQ(S.P().HitBoxBuilds(), Built + 3);
        EXPECT_EQ(S.P().HitCellBuilds(), Cells + 3);
    }
}

// The cells over the boxes (drawing/HitGrid.h): a hit test measures only the objects in the cells near
// its point, and still picks what the walk over every object picks. Some 300 small objects over 300 x 300
// units make cells of some 17 units on the lowest level; each case adds what crosses the cells' rules.
// The points: every unit along rows and columns through the area (every cell border on every level)
// and past its edges, at tolerances 0 and 3, and a coarser net at 40 and the largest tolerance (rings
// of cells out to the whole grid), now and then excluding an object.
TEST(HitTestCache, CellsPickWhatTheWalkOverTheObjectsPicks) {
    struct TCase {
        const char* Name;
        std::function<void(TPictureFixture&)> Add;
    };
    const TCase Cases[] = {
        {"objects spanning many cells", [](TPictureFixture& F) {
             F.Base->AddObject(new TLineObject(0, 0, 300, 300));
             F.Base->AddObject(new TLineObject(300, 10, 5, 290));
             F.A->AddObject(new TRectangleObject(20, 40, 260, 250));
             F.A->AddObject(new TEllipseObject(30, 30, 280, 200));
             auto* P = new TPolyLineObject(0, 150);
             P->Points = {TPoint{60, -100}, TPoint{120, 100}, TPoint{180, -120}, TPoint{240, 110}, TPoint{300, 0}};
             F.Base->AddObject(P);
         }},
        {"boxes bigger than the grid", [](TPictureFixture& F) {
             // The extent, and so the cells, grow to these: the small objects share a few cells.
             F.Base->AddObject(new TRectangleObject(-2000000, -2000000, 2000000, 2000000));
             F.A->AddObject(new TLineObject(-1000000000, 150, 1000000000, 151));
         }},
        {"ties between levels and duplicates", [](TPictureFixture& F) {
             // The same edge on a long line and on short ones, on both layers: on it the later one wins.
             F.Base->AddObject(new TLineObject(0, 100, 300, 100));
             for (Integer X = 0; X < 300; X += 37) F.A->AddObject(new TLineObject(X, 100, X + 20, 100));
             F.Base->AddObject(new TLineObject(0, 100, 300, 100));
             F.Base->AddObject(new TRectangleObject(50, 50, 150, 150));
             F.A->AddObject(new TRectangleObject(150, 50, 160, 150));
             F.Base->AddObject(new TRectangleObject(150, 50, 160, 150));
         }},
        {"a crowd in one cell, past two chunks of a cell's scan", [](TPictureFixture& F) {
             // 65 short lines from one corner (one cell of the lowest level), ends differing and
             // repeating, so that ties fall on both sides of the 32nd and 64th box.
             for (Integer I = 0; I < 65; ++I)
                 (I % 2 ? F.A : F.Base)->AddObject(new TLineObject(150, 150, 150 + I % 4, 150 + (I / 4) % 4));
         }},
        {"lines, ellipses and quarter arcs told from their kept fields", [](TPictureFixture& F) {
             // Each sign of the offsets, zero and unit offsets, circles, steep and flat lines: what
             // decides their distance before the object is read (the line through a line, the ring
             // between an ellipse's radii, a quarter arc's own quarter and the pick tolerance).
             for (Integer SX : {-1, 1})
                 for (Integer SY : {-1, 1}) {
                     const Integer CX = 150 + SX * 70, CY = 150 + SY * 70;
                     F.Base->AddObject(new TArcObject(CX, CY, CX + SX * 60, CY + SY * 25));
                     F.A->AddObject(new TArcObject(CX, CY, CX + SX * 9, CY + SY * 9));
                     F.Base->AddObject(new TEllipseObject(CX - SX * 30, CY, CX + SX * 30, CY + SY * 44));
                     F.A->AddObject(new TLineObject(CX, CY, CX + SX * 1, CY + SY * 120));
                     F.Base->AddObject(new TLineObject(CX, CY, CX + SX * 130, CY + SY * 2));
                 }
             F.Base->AddObject(new TArcObject(150, 150, 150, 190));
             F.Base->AddObject(new TArcObject(150, 150, 110, 150));
             F.A->AddObject(new TEllipseObject(100, 100, 101, 160));
             F.A->AddObject(new TEllipseObject(40, 40, 100, 100));
             F.A->AddObject(new TEllipseObject(200, 40, 160, 80));
         }},
        {"boxes of one size, some of twice and some of many times its size", [](TPictureFixture& F) {
             // The lowest cells take the boxes up to twice their side, the larger ones go a level up.
             for (Integer I = 0; I < 40; ++I) {
                 F.Base->AddObject(new TRectangleObject(7 * I, 290 - 7 * I, 7 * I + 34, 290 - 7 * I + 33));
                 F.A->AddObject(new TLineObject(300 - 7 * I, 7 * I, 300 - 7 * I - 35, 7 * I + 35));
             }
             for (Integer I = 0; I < 6; ++I) F.Base->AddObject(new TEllipseObject(50 * I, 0, 50 * I + 150, 300));
         }},
        {"a hidden layer and objects in no cell", [](TPictureFixture& F) {
             for (Integer I = 0; I < 12; ++I) F.AddShape(I % 2 ? F.A : F.Base, 25 * I, 20 * I, 30, 15);
             F.A->AddObject(new TLineObject(0, 0, 300, 300));
             F.A->SetVisible(false);
         }},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TPictureFixture F;
        std::mt19937 Rng(7);
        auto Pick = [&](Integer N) { return Integer(std::uniform_int_distribution<Integer>(0, N - 1)(Rng)); };
        for (int I = 0; I < 300; ++I)
            F.Base->AddObject(BoxedObject(I, Pick(300), Pick(300), Pick(41) - 20, Pick(41) - 20, I % 4 == 0));
        C.Add(F);
        TVectPicture& P = *F.Picture;
        std::vector<TGraphObject*> All;
        for (TLayer* L : P.Layers)
            for (Integer I = 0; I < L->Objects->Count(); ++I) All.push_back(L->Objects->Obj(I));
        int Asked = 0;
        auto Same = [&](Integer X, Integer Y, Integer Tol) {
            TGraphObject* Exclude = ++Asked % 11 == 0 ? All[size_t(Pick(Integer(All.size())))] : nullptr;
            TGraphObject* Got = P.ObjectAt(X, Y, Tol, Exclude);
            TGraphObject* Want = P.ObjectAtUncached(X, Y, Tol, Exclude);
            if (Got == Want) return testing::AssertionSuccess();
            return testing::AssertionFailure() << "at " << X << ", " << Y << " within " << Tol << ": "
                                               << (Got ? Got->ClassName().toStdString() : "nil") << " instead of "
                                               << (Want ? Want->ClassName().toStdString() : "nil");
        };
        for (Integer Tol : {0, 3})
            for (Integer Line : {-7, 0, 99, 100, 101, 150, 233, 300, 317})
                for (Integer T = -20; T <= 320; ++T) {
                    ASSERT_TRUE(Same(T, Line, Tol));
                    ASSERT_TRUE(Same(Line, T, Tol));
                }
        for (Integer Tol : {40, 2147483647})
            for (Integer Y = -60; Y <= 360; Y += 23)
                for (Integer X = -60; X <= 360; X += 19) ASSERT_TRUE(Same(X, Y, Tol));
        EXPECT_EQ(P.HitCellBuilds(), 1) << "one drawing, one sorting into cells";
    }
}

// The boxes of a drawing beyond 32 bits (a line reaching past the largest coordinate) and hit tests
// that start below zero take the objects' own bounds: the same picks as the walk over the objects.
TEST(HitTestCache, BoxesBeyondThirtyTwoBitsAndNegativeReachPickAsBefore) {
    TPictureFixture F;
    // Ends past the largest and the smallest integer, as a damaged record can give them.
    auto* Far = new TLineObject(0, 0, 1, 0);
    Far->X = 2147483000;
    Far->dX = 2147483000;
    F.Base->AddObject(Far);
    F.Base->AddObject(new TLineObject(0, 10, 50, 10));
    auto* Wide = new TLineObject(0, 5, 1, 5);
    Wide->X = -2147483000;
    Wide->dX = -2147483000;
    F.Base->AddObject(Wide);
    for (Integer X : {-2147483647, -100, 0, 25, 2147483000, 2147483647})
        for (Integer Y : {-20, 0, 10, 20})
            for (Integer Tol : {-5, -2, -1, 0, 3, 2147483647}) {
                SCOPED_TRACE(testing::Message() << X << ", " << Y << " within " << Tol);
                EXPECT_EQ(F.Picture->ObjectAt(X, Y, Tol, nullptr), F.Picture->ObjectAtUncached(X, Y, Tol, nullptr));
            }
}

// Every class whose hit test keeps geometry (the line's slope and intercept, which the triangle and the
// label measure with too; the drawing's kept boxes and cells for the boxed classes) moved every way an
// object moves: afterwards a hit test at the place it moved to finds it, and one at the place it left
// does not. Measured against the objects' own places, not against the walk over the objects (a stale
// line is as stale in the walk).
TEST(HitTestCache, MovedObjectsArePickedWhereTheyAreNow) {
    struct TMade {
        TGraphObject* O;
        TPoint On;  // a point on the object
    };
    struct TClass {
        const char* Name;
        std::function<TMade()> Make;  // slanted, around 60..360 x 40..140
    };
    const TClass Classes[] = {
        {"line", [] { return TMade{new TLineObject(60, 40, 360, 140), {210, 90}}; }},
        {"triangle", [] {
             auto* T = new TTriangleObject(60, 40);
             T->dX = 300, T->dY = 100, T->dX3 = 0, T->dY3 = 200;
             T->UpdateLineData();
             return TMade{T, {210, 90}};
         }},
        {"label", [] { return TMade{new TLabelObject(60, 40, 360, 140), {210, 90}}; }},
        {"polyline", [] {
             auto* P = new TPolyLineObject(60, 40);
             P->Points = {TPoint{0, 0}, TPoint{300, 100}};
             return TMade{P, {210, 90}};
         }},
        {"rectangle", [] { return TMade{new TRectangleObject(60, 40, 360, 140), {60, 90}}; }},
        {"ellipse", [] { return TMade{new TEllipseObject(60, 40, 360, 140), {60, 90}}; }},
        {"quarter arc", [] { return TMade{new TArcObject(210, 90, 360, 140), {360, 90}}; }},
        {"text", [] {
             // Narrower than the moves' 45 units: undone, the place it left lies off its box.
             auto* T = new TTextObject(60, 40);
             T->SetTextValue(QStringLiteral("I"));
             return TMade{T, {62, 50}};  // near its left: the drawing scaled, the font is not
         }},
    };
    // A move, and where it takes a point of the object (Where): for the moves that shift the object
    // whole, by as much as its origin moved.
    struct TContext {
        TSmallDrawing& S;
        TGraphObject* O;
        TPoint Origin;  // before the move
        TPoint Before;  // before its last step (an undo's: where the move took it)
    };
    using TWhere = std::function<TPoint(const TContext&, TPoint)>;
    const TWhere Shifted = [](const TContext& C, TPoint P) {
        return TPoint{P.X + C.O->X - C.Origin.X, P.Y + C.O->Y - C.Origin.Y};
    };
    auto MoveSelected = [](TSmallDrawing& S, TGraphObject* O, Integer DX, Integer DY) {
        S.Select(O);
        S.Move(DX, DY);
        S.P().DeselectAll();
    };
    struct TMove {
        const char* Name;
        std::function<void(TContext&)> Do;
        TWhere Where;
    };
    const std::vector<TMove> Moves = {
        {"moved with the selection", [&](TContext& C) { MoveSelected(C.S, C.O, 45, 0); }, Shifted},
        {"dragged by the mouse", [&](TContext& C) {
             C.S.Select(C.O);
             C.S.P().BeginMove();
             for (const Integer Step : {20, 25}) {
                 C.S.P().EraseMovingObjects();
                 for (TGraphObject* M : C.S.P().MovingObjects) M->OffsetBy(M->X, M->Y, Step, 0);
                 C.S.P().EraseMovingObjects();
             }
             C.S.P().EndMove();
             C.S.P().DeselectAll();
         }, Shifted},
        {"its coordinates edited", [](TContext& C) {
             C.O->SetX(C.O->X + 45);
             C.O->SetY(C.O->Y - 6);
         }, Shifted},
        {"the drawing offset", [](TContext& C) { C.S.P().OffsetObjects(45, -6); }, Shifted},
        {"dragged by its host", [](TContext& C) {
             // A line up from the object's origin, the object hanging on its end; the end handle
             // dragged aside, the object glued back onto the line (some 44 units aside).
             auto* Host = new TLineObject(C.Origin.X, C.Origin.Y - 400, C.Origin.X, C.Origin.Y);
             C.S.F.A->AddObject(Host);
             Host->AttachDependent(C.O);
             Host->SetMoving();
             Host->BeginMove();
             Host->MoveHandle(2, C.Origin.X + 45, C.Origin.Y, 45, 0, 0);
             Host->EndMove();
             Host->PaintMode = pmNormal;
             C.S.P().MovingObjects.clear();
             ASSERT_NE(TPoint(C.O->X, C.O->Y), C.Origin) << "the host took it along";
         }, Shifted},
        {"the move undone", [&](TContext& C) {
             MoveSelected(C.S, C.O, 45, 0);
             C.Before = TPoint{C.O->X, C.O->Y};
             C.S.P().UndoList->Undo();
             C.S.P().DeselectAll();
         }, Shifted},
        {"the move undone and redone", [&](TContext& C) {
             MoveSelected(C.S, C.O, 45, 0);
             C.S.P().UndoList->Undo();
             C.Before = TPoint{C.O->X, C.O->Y};
             C.S.P().RedoList->Redo();
             C.S.P().DeselectAll();
         }, Shifted},
        {"the drawing scaled", [](TContext& C) { ASSERT_TRUE(C.S.P().ScaleObjects(1.5)); },
         [](const TContext&, TPoint P) { return TPoint{RoundCoord(P.X * 1.5), RoundCoord(P.Y * 1.5)}; }},
        {"the drawing mirrored", [](TContext& C) { C.S.P().FlipHorizontal(); },
         [](const TContext&, TPoint P) { return TPoint{-P.X, P.Y}; }},
    };
    for (const TClass& K : Classes)
        for (const TMove& M : Moves) {
            SCOPED_TRACE(testing::Message() << "a " << K.Name << ", " << M.Name);
            // Alone in the drawing (the small drawing's objects taken out), painted (a text's box).
            TSmallDrawing S;
            for (TGraphObject* O : std::vector<TGraphObject*>{S.Poly, S.Line, S.Rect, S.Text, S.Ellipse}) {
                S.Select(O);
                S.P().DeleteSelection();
            }
            S.P().ClearUndo();
            const TMade Made = K.Make();
            S.F.A->AddObject(Made.O);
            S.Paint();
            // Asked twice before the move: the boxes gathered and the cells built.
            ASSERT_EQ(S.P().ObjectAt(Made.On.X, Made.On.Y, 1, nullptr), Made.O) << "before the move";
            ASSERT_EQ(S.P().ObjectAt(Made.On.X, Made.On.Y, 1, nullptr), Made.O) << "before the move";
            TContext C{S, Made.O, TPoint{Made.O->X, Made.O->Y}, TPoint{Made.O->X, Made.O->Y}};
            M.Do(C);
            if (HasFatalFailure()) return;
            S.Paint();
            const TPoint Now = M.Where(C, Made.On);
            const TPoint Was{Made.On.X + C.Before.X - C.Origin.X, Made.On.Y + C.Before.Y - C.Origin.Y};
            ASSERT_NE(Now, Was) << "the move moved it";
            for (int Ask = 0; Ask < 2; ++Ask) {
                EXPECT_EQ(S.P().ObjectAt(Now.X, Now.Y, 1, nullptr), Made.O) << "where it is now, " << Now.X << ", " << Now.Y;
                EXPECT_EQ(S.P().ObjectAt(Was.X, Was.Y, 1, nullptr), nullptr) << "where it was, " << Was.X << ", " << Was.Y;
            }
        }
}

}  // namespace
