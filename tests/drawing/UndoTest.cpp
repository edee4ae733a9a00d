/*
 * Checks that undo and redo bring a drawing back byte for byte, one kind of step after another, on
 * a small picture of test shapes. Most tests make an edit by hand, put the matching step on the
 * undo list and let CheckUndoProperty run it back and forth; that helper ends with a redo, so the
 * checks after it see the edited state. The UndoLists tests turn to the lists themselves: their
 * limit, recording while a list runs, a step that throws, and an object freed while steps still
 * name it. EditedTabHooks, OnEndMove and MaxUndoLimit outlive a test, so the tests that change
 * them reset them.
 */
#include "DrawTestSupport.h"

#include "drawing/GroupObject.h"
#include "drawing/LabelObjects.h"
#include "drawing/config/DrawConfig.h"
#include "objects/windows/Progress.h"
#include "platform/system/MessageBox.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Reads the newest step of either list, so the list must not be empty. Given the redo list, it
// tells what the waiting step calls itself as an undo, not what Redo would show.
String UndoCaption(TPictureUndo* L) {
    String S;
    L->Last()->GetUndoCaption(S);
    return S;
}

String RedoCaption(TPictureUndo* L) {
    String S;
    L->Last()->GetRedoCaption(S);
    return S;
}

// The undo property: after the operation Undo gives the bytes before it, Redo the bytes after it, and a
// second round gives them again.
void CheckUndoProperty(TPictureFixture& F, const std::function<void()>& Operation) {
    const QByteArray Before = F.Bytes();
    Operation();
    const QByteArray After = F.Bytes();
    // An operation that changed nothing would pass the comparisons below without proving anything.
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(Before, After);
    // The operation must leave exactly one step on the list, so a test calling this helper twice
    // on one picture clears the undo list in between.
    ASSERT_EQ(F.Picture->UndoList->Count(), 1);
    // The first undo runs the step the operation recorded; the second round runs what the first
    // round put on the lists, so a counter step that restores too little shows up here.
    for (int Round = 0; Round < 2; ++Round) {
        F.Picture->UndoList->Undo();
        EXPECT_EQ(F.Bytes().toHex(), Before.toHex()) << "undo, round " << Round;
        EXPECT_EQ(F.Picture->UndoList->Count(), 0);
        ASSERT_EQ(F.Picture->RedoList->Count(), 1);
        F.Picture->RedoList->Redo();
        EXPECT_EQ(F.Bytes().toHex(), After.toHex()) << "redo, round " << Round;
        ASSERT_EQ(F.Picture->UndoList->Count(), 1);
        EXPECT_EQ(F.Picture->RedoList->Count(), 0);
    }
}

TEST(UndoProperty, Move) {
    TPictureFixture F;
    TTestShape* A = F.AddShape(F.A, 0, 0);
    TTestShape* B = F.AddShape(F.Base, 50, 50);
    F.AddShape(F.A, 80, 80);
    CheckUndoProperty(F, [&] {
        F.Picture->SelectObject(A, false);
        F.Picture->SelectObject(B, false);
        auto* U = new TUndoMove(2);
        U->AddSelection(F.Picture);
        for (TGraphObject* O : F.Picture->Selection) O->MoveBy(7, -3);
        // The step holds the way back: the shapes moved by (7, -3), so undo shifts them by (-7,
        // 3).
        U->DX = -7;
        U->DY = 3;
        F.Picture->UndoList->Add(U);
    });
    EXPECT_EQ(UndoCaption(F.Picture->UndoList), QStringLiteral("Przesunięcie obiektów"));
}

TEST(UndoProperty, DeleteKeepsThePaintingOrderAndThePartners) {
    TPictureFixture F;
    TTestShape* A = F.AddShape(F.A, 0, 0);
    F.AddShape(F.A, 10, 10);
    TTestShape* C = F.AddShape(F.A, 20, 20, 5, 5);
    TTestShape* P = F.AddShape(F.Base, 90, 90);
    A->SetPartner(P);
    CheckUndoProperty(F, [&] {
        F.Picture->SelectObject(A, true);
        F.Picture->SelectObject(C, true);
        // The step is on the list before the deletion starts. CurrentUndoDelete is shared drawing
        // state that outlasts the call, so it is cleared by hand afterwards.
        F.Picture->UndoList->Add(F.Picture->NewUndoDelete(2));
        F.Picture->DeleteSelection();
        DrawState().CurrentUndoDelete = nullptr;
        // P was not selected and stays in the drawing, so it has to let go of the deleted A.
        EXPECT_EQ(P->Partner, nullptr);
    });
    // The helper ended with a redo, so A and C are gone again and only the middle one of the
    // layer's three shapes is left.
    EXPECT_EQ(F.A->Objects->Count(), 1);
    F.Picture->UndoList->Undo();
    EXPECT_EQ(F.A->Objects->Obj(0), A);
    // Index 2 shows that C returned to its old place behind the shape that stayed; appending the
    // two restored shapes would not give 0 and 2.
    EXPECT_EQ(F.A->Objects->Obj(2), C);
    EXPECT_EQ(P->Partner, A);
    EXPECT_EQ(A->Partner, P);
    EXPECT_EQ(F.Picture->Selection.size(), 2u);
    EXPECT_EQ(RedoCaption(F.Picture->RedoList), QStringLiteral("Usunięcie obiektów"));
    // The waiting step has two names: redoing it deletes, while as an undo of its own it would be
    // an insertion.
    EXPECT_EQ(UndoCaption(F.Picture->RedoList), QStringLiteral("Wstawienie obiektów"));
}

TEST(UndoProperty, Paste) {
    TPictureFixture F;
    F.AddShape(F.A, 0, 0);
    CheckUndoProperty(F, [&] {
        auto* U = new TUndoPaste();
        // The shapes are already on the layer when the step gets them; it only lists what undo has
        // to take out again.
        for (int I = 0; I < 3; ++I) U->Objects.push_back(F.AddShape(F.A, 100 + I, 100));
        F.Picture->UndoList->Add(U);
    });
}

TEST(UndoProperty, MovePoint) {
    TPictureFixture F;
    TTestShape* A = F.AddShape(F.A, 0, 0, 10, 10);
    CheckUndoProperty(F, [&] {
        // Handle 0 goes from (10, 10) to (15, 16), that is by (5, 6). The step below names the
        // point to return to and the way there: 15 - 5 = 10 and 16 - 6 = 10.
        A->MoveHandle(0, 15, 16, 5, 6, 0);
        auto* U = new TUndoMovePoint(A, 0, 0);
        U->NewX = 10;
        U->NewY = 10;
        U->DX = -5;
        U->DY = -6;
        F.Picture->UndoList->Add(U);
    });
    EXPECT_EQ(UndoCaption(F.Picture->UndoList), QStringLiteral("Przesunięcie punktu"));
}

TTestPoly* AddPoly(TLayer* L, std::vector<TPoint> Points, bool Bezier = false) {
    auto* P = new TTestPoly();
    P->X = 100;
    P->Y = 100;
    P->Points = std::move(Points);
    P->Bezier = Bezier;
    L->AddObject(P);
    return P;
}

TEST(UndoProperty, CutAndGlue) {
    TPictureFixture F;
    TTestPoly* P = AddPoly(F.A, {{0, 0}, {10, 0}, {20, 10}});
    CheckUndoProperty(F, [&] {  // the cut tool inserts a vertex
        P->InsertVertex(1, 105, 100);
        // The index is enough for this step, since undoing a cut only removes the inserted vertex.
        // Undoing a glue, below, needs the coordinates as well.
        F.Picture->UndoList->Add(new TUndoCatObject(P, 1));
    });
    EXPECT_EQ(UndoCaption(F.Picture->UndoList), QStringLiteral("Przecięcie obiektu"));
    // The redo at the end of the first check left the cut step on the list, and the second check
    // expects to find only its own.
    F.Picture->ClearUndo();
    CheckUndoProperty(F, [&] {  // the glue tool removes one
        // Read before the vertex is deleted, because the step needs its coordinates to put it
        // back.
        TPoint V = P->Vertex(2);
        P->DeleteVertex(2);
        F.Picture->UndoList->Add(new TUndoGlueObject(P, V.X, V.Y, 2));
    });
    EXPECT_EQ(UndoCaption(F.Picture->UndoList), QStringLiteral("Sklejenie obiektu"));
}

TEST(UndoProperty, GlueOfACurveRestoresTheAnchorAndItsControlPoints) {
    TPictureFixture F;
    // Two curve segments sharing an anchor: points 0, 3 and 6 are anchors, 1 and 2 the control
    // points of the first segment, 4 and 5 those of the second.
    TTestPoly* P = AddPoly(F.A, {{0, 0}, {1, 5}, {2, 5}, {3, 0}, {4, -5}, {5, -5}, {6, 0}}, true);
    CheckUndoProperty(F, [&] {
        // Removing the anchor 3 takes its control points 2 and 4 with it.
        TPoint A = P->Vertex(3), C1 = P->Vertex(2), C2 = P->Vertex(4);
        P->DeleteVertex(3);
        F.Picture->UndoList->Add(new TUndoGlueBezierObject(P, A.X, A.Y, C1.X, C1.Y, C2.X, C2.Y, 3));
    });
    // Of the seven points the anchor and its two neighbours are gone, 7 - 3 = 4.
    EXPECT_EQ(P->Points.size(), 4u);
    F.Picture->UndoList->Undo();
    ASSERT_EQ(P->Points.size(), 7u);
    // Vertex gives the coordinates as they stand in Points, without the 100 that AddPoly puts in X
    // and Y.
    EXPECT_EQ(P->Vertex(2), TPoint(2, 5));
    EXPECT_EQ(P->Vertex(3), TPoint(3, 0));
    EXPECT_EQ(P->Vertex(4), TPoint(4, -5));
}

TEST(UndoProperty, CompoundStepUndoesInOne) {
    TPictureFixture F;
    TTestShape* A = F.AddShape(F.A, 0, 0);
    CheckUndoProperty(F, [&] {
        for (int Step = 0; Step < 3; ++Step) {
            F.Picture->SelectObject(A, false);
            auto* U = new TUndoMove(1);
            U->AddSelection(F.Picture);
            A->MoveBy(1, 2);
            U->DX = -1;
            U->DY = -2;
            // Only the first move opens a step; the other two join it through AddSubItem. The
            // count therefore stays 1, and a single undo takes back the whole way of (3, 6).
            if (Step == 0)
                F.Picture->UndoList->Add(U);
            else
                F.Picture->UndoList->AddSubItem(U);
        }
    });
    EXPECT_TRUE(F.Picture->UndoList->Last()->Is<TUndoSubItems>());
}

TEST(UndoProperty, GroupUngroupAndGroupAgain) {
    TPictureFixture F;
    TTestShape* A = F.AddShape(F.A, 0, 0);
    TTestShape* B = F.AddShape(F.Base, 20, 20);
    TGraphObject* G = nullptr;
    MakeGroupFromSelection = MakeGroupObjectFromSelection;
    CheckUndoProperty(F, [&] {
        F.Picture->SelectObject(A, true);
        F.Picture->SelectObject(B, true);
        F.Picture->GroupSelection();
        G = A->OwnerGroup;
        // A failed ASSERT here leaves only the lambda, not the test.
        ASSERT_TRUE(G && G->Is<TGroupObject>());
    });
    // Undo dissolves the group; Redo makes it again and names the step "Grupowanie" once more.
    EXPECT_EQ(A->OwnerGroup, G);
    EXPECT_EQ(UndoCaption(F.Picture->UndoList), QStringLiteral("Grupowanie"));
    F.Picture->UndoList->Undo();
    EXPECT_EQ(A->OwnerGroup, nullptr);
    // The dissolved group is off its layer but still alive, held by the step on the redo list, so
    // reading G is valid. Redo puts this same object back instead of building a new one.
    EXPECT_EQ(G->Layer, nullptr);
    EXPECT_EQ(RedoCaption(F.Picture->RedoList), QStringLiteral("Grupowanie"));
    F.Picture->RedoList->Redo();
    EXPECT_EQ(G->Layer, F.Picture->GroupLayer);
    EXPECT_EQ(B->OwnerGroup, G);
}

TEST(UndoProperty, UngroupStep) {
    TPictureFixture F;
    TTestShape* A = F.AddShape(F.A, 0, 0);
    // Built and added directly rather than through GroupSelection, so that no grouping step
    // precedes the ungroup step on the list.
    auto* G = new TGroupObject(std::vector<TGraphObject*>{A});
    F.Picture->GroupLayer->AddObject(G);
    CheckUndoProperty(F, [&] {
        F.Picture->SelectObject(G, false);
        F.Picture->UnGroupSelection();
        ASSERT_TRUE(F.Picture->UndoList->Last()->Is<TUndoUnGroup>());
    });
    // The groups are dissolved again after Undo and Redo; in between the redo caption is "Rozgrupowanie".
    EXPECT_EQ(G->Layer, nullptr);
    F.Picture->UndoList->Undo();
    EXPECT_EQ(RedoCaption(F.Picture->RedoList), QStringLiteral("Rozgrupowanie"));
    F.Picture->RedoList->Redo();
    EXPECT_EQ(G->Layer, nullptr);
    EXPECT_EQ(A->OwnerGroup, nullptr);
    F.Picture->UndoList->Undo();  // the group back on its layer, which frees it with the picture
    EXPECT_EQ(G->Layer, F.Picture->GroupLayer);
}

TEST(UndoProperty, LabelMove) {
    TPictureFixture F;
    auto* L = new TTextLabelObject(10, 10, 30, 10);
    L->SetTextValue(QStringLiteral("Zawór"));
    L->Part = 0;  // the whole label is dragged
    F.A->AddObject(L);
    CheckUndoProperty(F, [&] {
        // Made before the label changes: DX and DY, set later, say nothing about the direction Dir
        // had.
        auto* U = new TUndoMoveLabel(L);
        L->MoveBy(5, 7);
        L->Dir = ldUp;
        U->DX = -5;
        U->DY = -7;
        F.Picture->UndoList->Add(U);
    });
    EXPECT_EQ(L->X, 15);
    EXPECT_EQ(L->Dir, ldUp);
    // Replaying the step leaves the label selected, and the move it started is finished, with no
    // object left in MovingObjects.
    EXPECT_EQ(L->PaintMode, pmSelected);
    EXPECT_TRUE(F.Picture->MovingObjects.empty());
}

TEST(UndoProperty, PartnerLink) {
    TPictureFixture F;
    TTestShape* A = F.AddShape(F.A, 0, 0);
    TTestShape* B = F.AddShape(F.Base, 0, 0);
    // Set on A alone, yet the link works both ways: the checks below expect undo to clear it and
    // redo to restore it on both shapes.
    A->SetPartner(B);
    F.Picture->UndoList->Add(new TUndoSynchroObject(A, B));
    F.Picture->UndoList->Undo();
    EXPECT_EQ(A->Partner, nullptr);
    EXPECT_EQ(B->Partner, nullptr);
    F.Picture->RedoList->Redo();
    EXPECT_EQ(A->Partner, B);
    EXPECT_EQ(B->Partner, A);
    EXPECT_EQ(UndoCaption(F.Picture->UndoList), QStringLiteral("Wiązanie rozwinięcia z rzutem"));
}

// A table of one row whose column 0 is the object's IdStr.
// A table whose change handler, while on, counts the changes it would react to.
struct TIdTable : ITableEditHooks {
    TGraphObject* Shown = nullptr;
    bool HandlerOn = true;
    int Reactions = 0;
    // The single row belongs to the object shown last; -1 means the table has no row for the
    // object. Until ShowObject is called, Shown is null, CellText gives an empty text and
    // SetCellText writes nothing.
    Integer RowOf(TGraphObject* Obj) override { return Obj == Shown ? 0 : -1; }
    void ShowObject(TGraphObject* Obj) override { Shown = Obj; }
    void CloseEditors() override {}
    String CellText(Integer, Integer) override { return Shown ? Shown->IdStr : String(); }
    void SetCellText(Integer, Integer, const String& Text) override {
        // Stands for a table that would take a written cell for typing. A replay that left the
        // handler on would be counted here.
        if (HandlerOn) ++Reactions;
        if (Shown) Shown->IdStr = Text;
    }
    bool ChangeHandlerEnabled() const override { return HandlerOn; }
    void SetChangeHandlerEnabled(bool On) override { HandlerOn = On; }
};

TEST(UndoProperty, TypedCellsMergeIntoOneStep) {
    TPictureFixture F;
    TTestShape* A = F.AddShape(F.A, 0, 0);
    TIdTable Table;
    EditedTabHooks() = &Table;
    A->IdStr = QStringLiteral("Z1");
    for (const char* Text : {"Z12", "Z123", "Z1234"}) {
        // Called before the text changes, with the old text. The last argument is false for the
        // first change, from Z1, and true for those from Z12 and Z123, which therefore join the
        // first step.
        AddChangeCellUndo(A, 0, A->IdStr, A->IdStr != QStringLiteral("Z1"));
        A->IdStr = QString::fromLatin1(Text);
    }
    ASSERT_EQ(F.Picture->UndoList->Count(), 1);
    EXPECT_EQ(UndoCaption(F.Picture->UndoList), QStringLiteral("Pisanie tekstu"));
    F.Picture->UndoList->Undo();
    EXPECT_EQ(A->IdStr, QStringLiteral("Z1"));
    ASSERT_EQ(F.Picture->RedoList->Count(), 1);  // one compound counter step
    F.Picture->RedoList->Redo();
    EXPECT_EQ(A->IdStr, QStringLiteral("Z1234"));
    ASSERT_EQ(F.Picture->UndoList->Count(), 1);
    F.Picture->UndoList->Undo();
    EXPECT_EQ(A->IdStr, QStringLiteral("Z1"));
    // Undo and redo wrote the cells with the table's change handler off, and switched it on again.
    EXPECT_EQ(Table.Reactions, 0);
    EXPECT_TRUE(Table.HandlerOn);
    Table.HandlerOn = false;  // a handler that was off stays off
    F.Picture->RedoList->Redo();
    EXPECT_FALSE(Table.HandlerOn);
    // Table is local while the hook is global, so the pointer is taken back here.
    EditedTabHooks() = nullptr;
}

TEST(UndoProperty, ALongReplayShowsItsProgress) {
    TPictureFixture F;
    std::vector<TTestShape*> Shapes;
    for (int I = 0; I < 150; ++I) Shapes.push_back(F.AddShape(F.A, I * 10, 0));
    for (TTestShape* O : Shapes) F.Picture->SelectObject(O, true);
    F.Picture->UndoList->Add(F.Picture->NewUndoDelete(150));
    F.Picture->DeleteSelection();
    DrawState().CurrentUndoDelete = nullptr;
    ASSERT_NE(ApplProgress, nullptr);
    int During = 0;
    // Adds 1 for each call made while the progress is active. The hook is static and the lambda
    // refers to a local, so it is removed right after the undo.
    TTestShape::OnEndMove = [&](TTestShape*) { During += ApplProgress->Active; };
    F.Picture->UndoList->Undo();
    TTestShape::OnEndMove = nullptr;
    EXPECT_EQ(During, 150);
    EXPECT_FALSE(ApplProgress->Active);
    EXPECT_EQ(F.A->Objects->Count(), 150);
    EXPECT_EQ(F.Picture->Selection.size(), 150u);
    // 100 objects or fewer: no progress.
    F.Picture->DeselectAll();
    // The undo above left all 150 shapes selected, hence the DeselectAll. Exactly 100 are selected
    // now, the largest number that still shows no progress.
    for (int I = 0; I < 100; ++I) F.Picture->SelectObject(Shapes[size_t(I)], true);
    F.Picture->UndoList->Add(F.Picture->NewUndoDelete(100));
    F.Picture->DeleteSelection();
    DrawState().CurrentUndoDelete = nullptr;
    During = 0;
    TTestShape::OnEndMove = [&](TTestShape*) { During += ApplProgress->Active; };
    F.Picture->UndoList->Undo();
    TTestShape::OnEndMove = nullptr;
    EXPECT_EQ(During, 0);
}

TEST(UndoLists, LimitAndCaptions) {
    TPictureFixture F;
    GlobalDrawConfig()->MaxUndoLimit = 3;
    std::vector<TUndoMove*> Items;
    for (int I = 0; I < 4; ++I) {
        Items.push_back(new TUndoMove());
        Items.back()->DX = I;
        F.Picture->UndoList->Add(Items.back());
    }
    // Raised again before the first ASSERT, so that a failure below cannot leave the limit of 3 to
    // other tests.
    GlobalDrawConfig()->MaxUndoLimit = 1000;
    ASSERT_EQ(F.Picture->UndoList->Count(), 3);
    // Four steps with DX 0 to 3 met a limit of 3, so the oldest, with DX 0, was dropped and DX 1
    // is now at the front.
    EXPECT_EQ(static_cast<TUndoMove*>(F.Picture->UndoList->At(0))->DX, 1);
    // A new step clears the redo list.
    F.Picture->RedoList->AddKeepRedo(new TUndoMove());
    F.Picture->UndoList->Add(new TUndoMove());
    EXPECT_EQ(F.Picture->RedoList->Count(), 0);
    // Captions of the group steps.
    TUndoGroup G(nullptr);
    TUndoUnGroup U;
    TUndoMultyGroup M;
    String S;
    G.GetUndoCaption(S);
    EXPECT_EQ(S, QStringLiteral("Grupowanie"));
    G.GetRedoCaption(S);
    EXPECT_EQ(S, QStringLiteral("Rozgrupowanie"));
    U.GetUndoCaption(S);
    EXPECT_EQ(S, QStringLiteral("Rozgrupowanie"));
    U.GetRedoCaption(S);
    EXPECT_EQ(S, QStringLiteral("Grupowanie"));
    M.GetUndoCaption(S);  // on the undo list after an ungroup was redone: the grouping again
    EXPECT_EQ(S, QStringLiteral("Grupowanie"));
    M.GetRedoCaption(S);
    EXPECT_EQ(S, QStringLiteral("Rozgrupowanie"));
    TUndoSubItems Empty;
    Empty.GetUndoCaption(S);
    // S still held the previous caption, so the dash shows that an empty compound step writes one
    // of its own.
    EXPECT_EQ(S, QStringLiteral("-"));
}

TEST(UndoLists, NothingIsRecordedWhileAListRuns) {
    TPictureFixture F;
    // A step that tries to record while it is being run, both as a new step and as a part of the
    // last one.
    struct TRecorder : TUndoItem {
        TPictureUndo* List;
        explicit TRecorder(TPictureUndo* L) : List(L) {}
        void Execute(bool, TVectPicture*) override {
            List->Add(new TUndoMove());
            List->AddSubItem(new TUndoMove());
        }
    };
    F.Picture->UndoList->Add(new TRecorder(F.Picture->UndoList));
    F.Picture->UndoList->Undo();
    EXPECT_EQ(F.Picture->UndoList->Count(), 0);
    // Undo adds no counter step by itself: this step supplied none, so the redo list stays empty.
    EXPECT_EQ(F.Picture->RedoList->Count(), 0);
}

TEST(UndoLists, AFailingStepEmptiesBothListsAndSaysSo) {
    TMessageBoxTestSink Boxes;
    TPictureFixture F;
    struct TFailing : TUndoItem {
        TTestShape* O;
        explicit TFailing(TTestShape* AO) : O(AO) {}
        void Execute(bool, TVectPicture*) override {
            // Changes the drawing before throwing, so the step fails half done.
            O->MoveBy(1, 1);
            throw Exception(QStringLiteral("step failed"));
        }
    };
    TTestShape* A = F.AddShape(F.A, 0, 0);
    F.Picture->RedoList->AddKeepRedo(new TUndoMove());
    F.Picture->UndoList->Add(new TUndoMove());
    // Add above has just cleared the redo list, so this goes on without clearing and the next line
    // fills the redo list again. When Undo runs, both lists hold steps and the failing one is the
    // last.
    F.Picture->UndoList->AddKeepRedo(new TFailing(A));
    F.Picture->RedoList->AddKeepRedo(new TUndoMove());
    F.Picture->UndoList->Undo();
    EXPECT_EQ(F.Picture->UndoList->Count(), 0);
    // The remaining steps count on states the half-done step has broken, so neither list may keep
    // them.
    EXPECT_EQ(F.Picture->RedoList->Count(), 0);
    // A flag left on would keep later edits from being recorded, as nothing is recorded while a
    // list runs.
    EXPECT_FALSE(F.Picture->UndoList->Executing);
    EXPECT_FALSE(F.Picture->RedoList->Executing);
    EXPECT_EQ(A->X, 1);  // as the step left it
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_EQ(DrawState().CurrentUndoDelete, nullptr);
}

TEST(UndoLists, AnObjectFreedElsewhereIsForgotten) {
    TPictureFixture F;
    TTestShape* A = F.AddShape(F.A, 0, 0);
    TTestShape* B = F.AddShape(F.A, 0, 0);
    // The deletion of A must remember B as its partner, which gives the delete step a second way
    // to reach the freed object.
    A->SetPartner(B);
    F.Picture->SelectObject(A, false);
    F.Picture->UndoList->Add(F.Picture->NewUndoDelete(1));
    F.Picture->DeleteSelection();
    DrawState().CurrentUndoDelete = nullptr;
    auto* Move = new TUndoMove();
    Move->Objects.push_back(B);
    F.Picture->UndoList->AddKeepRedo(Move);
    // B goes for good; neither the move nor A's remembered partner may keep it.
    F.Picture->ForgetObject(B);
    // Deleted only after ForgetObject, while both steps that knew B are still on the list.
    delete B;
    EXPECT_TRUE(Move->Objects.empty());
    // Drops the move, at index 1 above the delete step, so that Undo runs the deletion. Move is
    // not valid after this line.
    F.Picture->UndoList->AtFree(1);
    F.Picture->UndoList->Undo();
    EXPECT_EQ(A->Layer, F.A);
    // A returns without a partner: the remembered B was forgotten, so the undo must not link to
    // it.
    EXPECT_EQ(A->Partner, nullptr);
}

}  // namespace
