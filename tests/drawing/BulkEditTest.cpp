// Edits of whole drawings with undo on, as the editor makes them: nests and rings of groups, drawings of
// a few thousand objects and a group of 2,000 members. Every step undone gives the drawing's bytes back
// (the object lists' stored capacities too), redone the edited ones; the order of the objects after
// bulk deletes and their undo is the order before; closing the drawing frees every object once (the
// sanitizer build's leak check finds one freed twice or never).
#include "MiscObjectsSupport.h"

#include "drawing/GraphClipBoard.h"
#include "drawing/GroupObject.h"
#include "drawing/LabelObjects.h"
#include "drawing/LineObjects.h"
#include "drawing/PointObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <random>

namespace {

// Nests and rings of groups as a damaged record gives them: Shapes[k] groups of which each holds the
// next and a line of its own; the last of a ring names the first of it, which the load refuses. A
// nest is a ring whose last group names nothing more.
struct TGroupShape {
    Integer Groups;
    bool Ring;
};

QByteArray GroupDrawing(const std::vector<TGroupShape>& Shapes) {
    TVectPicture Source;
    TLayer* L = Source.Layers.front();
    std::vector<std::pair<TGroupObject*, TGroupObject*>> RingEnds;  // last, first
    Integer Line = 0;
    for (const TGroupShape& S : Shapes) {
        std::vector<TGroupObject*> Made;
        TGroupObject* Inner = nullptr;
        for (Integer K = 0; K < S.Groups; ++K, ++Line) {
            auto* Own = new TLineObject(Line % 100 * 20, Line / 100 * 20, Line % 100 * 20 + 10, Line / 100 * 20);
            L->AddObject(Own);
            std::vector<TGraphObject*> Members{Own};
            if (Inner) {
                Members.insert(Members.begin(), Inner);
            } else if (S.Ring) {
                // The ring's last group keeps a member of its own when its first is refused.
                auto* Extra = new TLineObject(0, 500 + Line * 5, 10, 500 + Line * 5);
                L->AddObject(Extra);
                Members.push_back(Extra);
            }
            auto* G = new TGroupObject(Members);
            Source.GroupLayer->AddObject(G);  // a member must lie on a layer
            Made.push_back(G);
            Inner = G;
        }
        // Outermost first in "G", as the writers of such drawings put them.
        for (TGroupObject* G : Made) Source.GroupLayer->RemoveObject(G);
        for (auto It = Made.rbegin(); It != Made.rend(); ++It) Source.GroupLayer->AddObject(*It);
        if (S.Ring && Made.size() > 1) RingEnds.emplace_back(Made.front(), Made.back());
    }
    // A loose line, so that there is always something to group the groups with.
    L->AddObject(new TLineObject(0, 900, 10, 900));
    QByteArray Bytes = Stored(Source);
    // The innermost group's first member (its line) renamed to the outermost group: a ring.
    for (const auto& [Last, First] : RingEnds) {
        const qsizetype At = Bytes.indexOf(ObjectBytes(Last));
        EXPECT_GE(At, 0);
        // Base record (code, number, style, X, Y, reserved, override flag), width, height, count.
        PutInt(Bytes, At + 21 + 12, First->Number);
    }
    return Bytes;
}


// The step just made: undone gives Before, redone the edited bytes, undone again Before.
void CheckStep(TVectPicture& P, const QByteArray& Before, const char* Step) {
    SCOPED_TRACE(Step);
    ASSERT_TRUE(P.CanUndo());
    const QByteArray After = Stored(P);
    EXPECT_NE(After, Before);
    P.UndoList->Undo();
    EXPECT_TRUE(SameBytes(Stored(P), Before));
    ASSERT_TRUE(P.CanRedo());
    P.RedoList->Redo();
    EXPECT_TRUE(SameBytes(Stored(P), After));
    P.UndoList->Undo();
    EXPECT_TRUE(SameBytes(Stored(P), Before));
}

// Delete, group, ungroup and a mirrored copy of the whole drawing, each undone and redone.
void EditEverything(TVectPicture& P) {
    const QByteArray Start = Stored(P);
    SelectAll(P);
    P.DeleteSelection();
    CheckStep(P, Start, "delete");
    SelectAll(P);
    P.GroupSelection();
    CheckStep(P, Start, "group");
    SelectAll(P);
    P.UnGroupSelection();
    CheckStep(P, Start, "ungroup");
    SelectAll(P);
    P.MirrorRight(0);
    CheckStep(P, Start, "mirrored copy");
}

TEST(BulkEdit, NestsAndRingsOfGroupsComeBackByteForByte) {
    TGroupsOn On;
    // "G" holds 50 groups at most before the list grows: a mirrored copy of 25 groups makes 50 (no
    // growth), of 26 makes 52; grouping 50 top-level groups' nest makes the 51st.
    const std::vector<std::vector<TGroupShape>> Cases = {
        {{5, false}}, {{2, true}}, {{3, true}}, {{2, true}, {3, true}, {5, false}},
        {{25, false}}, {{26, false}}, {{50, false}}, {{10, true}, {16, true}},
    };
    for (size_t I = 0; I < Cases.size(); ++I) {
        SCOPED_TRACE(I);
        const QByteArray Bytes = GroupDrawing(Cases[I]);
        std::unique_ptr<TVectPicture> P = Loaded(Bytes);
        // The ring is broken where it closes, the same way at every read.
        Integer Groups = 0;
        for (const TGroupShape& S : Cases[I]) Groups += S.Groups;
        ASSERT_EQ(P->GroupLayer->Objects->Count(), Groups);
        for (Integer J = 0; J < Groups; ++J)
            EXPECT_EQ(P->GroupLayer->Objects->Obj(J)->OwnerGroup == nullptr,
                      J == 0 || J == Cases[I][0].Groups || (Cases[I].size() > 2 && J == Cases[I][0].Groups + Cases[I][1].Groups));
        const QByteArray Read = Stored(*P);
        EXPECT_TRUE(SameBytes(Stored(*Loaded(Read)), Read));
        P->EnableUndo(true, true);
        EditEverything(*P);
    }
}

TEST(BulkEdit, UndoingAStepThatGrewAListGivesItsCapacityBack) {
    TGroupsOn On;
    TVectPicture P;
    TLayer* L = P.Layers.front();
    for (Integer I = 0; I < 50; ++I) L->AddObject(new TLineObject(I * 20, 0, I * 20 + 10, 10));
    ASSERT_EQ(L->Objects->Limit(), 50);
    const QByteArray Before = Stored(P);
    SelectAll(P);
    P.MirrorRight(0);  // 100 lines: the list grows
    EXPECT_GT(L->Objects->Limit(), 50);
    CheckStep(P, Before, "mirrored copy");
    EXPECT_EQ(L->Objects->Limit(), 50);
}

std::vector<TGraphObject*> Order(TLayer* L) {
    return std::vector<TGraphObject*>(reinterpret_cast<TGraphObject* const*>(L->Objects->begin()),
                                      reinterpret_cast<TGraphObject* const*>(L->Objects->end()));
}

// A few thousand lines on two layers, every third one selected, deleted, undone and redone: the
// painting order of both layers comes back, the selection is the deleted objects in their order, and
// every step gives the bytes back. The drawing then closes with its undo lists holding the objects.
TEST(BulkEdit, DeletingThousandsKeepsTheOrderOfTheLayersAndTheSelection) {
    TGroupsOn On;
    TVectPicture P;
    TLayer* A = P.Layers.front();
    auto* B = new TLayer();
    B->SetName(QStringLiteral("B"));
    P.AddLayer(B);
    constexpr Integer N = 3000;
    for (Integer I = 0; I < N; ++I)
        (I % 2 ? B : A)->AddObject(new TLineObject(I % 300 * 10, I / 300 * 10, I % 300 * 10 + 5, I / 300 * 10 + 5));
    P.EnableUndo(true, true);
    const std::vector<TGraphObject*> OrderA = Order(A), OrderB = Order(B);
    std::vector<TGraphObject*> Picked;
    P.DeselectAll();
    for (TLayer* L : {A, B})
        for (Integer I = 0; I < L->Objects->Count(); I += 3) {
            P.SelectObject(L->Objects->Obj(I), false);
            Picked.push_back(L->Objects->Obj(I));
        }
    ASSERT_EQ(std::vector<TGraphObject*>(P.Selection), Picked);
    const QByteArray Before = Stored(P);
    P.DeleteSelection();
    EXPECT_TRUE(P.Selection.empty());
    EXPECT_EQ(A->Objects->Count() + B->Objects->Count(), N - Integer(Picked.size()));
    const QByteArray After = Stored(P);
    P.UndoList->Undo();
    EXPECT_EQ(Order(A), OrderA);
    EXPECT_EQ(Order(B), OrderB);
    EXPECT_EQ(std::vector<TGraphObject*>(P.Selection), Picked);
    EXPECT_TRUE(SameBytes(Stored(P), Before));
    P.RedoList->Redo();
    EXPECT_TRUE(SameBytes(Stored(P), After));
    // Moved as the keyboard moves it, then grouped, ungrouped and undone down to the start.
    SelectAll(P);
    P.GroupSelection();
    SelectAll(P);
    P.UnGroupSelection();
    while (P.CanUndo()) P.UndoList->Undo();
    EXPECT_TRUE(SameBytes(Stored(P), Before));
    while (P.CanRedo()) P.RedoList->Redo();
    SelectAll(P);
    EXPECT_EQ(P.Selection.size(), size_t(N - Integer(Picked.size())));
}

// A group of 2,000 members: selecting it selects them, deleting, grouping it again and ungrouping
// undo and redo to the bytes, and the members keep their order in the group and on the layer.
TEST(BulkEdit, AGroupOfTwoThousandMembersEditsAndComesBack) {
    TGroupsOn On;
    TVectPicture P;
    TLayer* L = P.Layers.front();
    std::vector<TGraphObject*> Members;
    for (Integer I = 0; I < 2000; ++I) {
        Members.push_back(new TLineObject(I % 200 * 10, I / 200 * 10, I % 200 * 10 + 5, I / 200 * 10));
        L->AddObject(Members.back());
    }
    auto* G = new TGroupObject(Members);
    P.GroupLayer->AddObject(G);
    L->AddObject(new TLineObject(0, 500, 10, 500));
    P.EnableUndo(true, true);
    const std::vector<TGraphObject*> Layer = Order(L);
    P.DeselectAll();
    P.SelectObject(Members[1234], false);
    EXPECT_EQ(P.Selection.front(), G);
    EXPECT_EQ(P.Selection.size(), 2001u);  // the group, then its members
    EditEverything(P);
    EXPECT_EQ(Order(L), Layer);
    EXPECT_EQ(G->Members(), Members);
}

// Which objects of a layer of N a case deletes, and in what order they are selected (the deletion
// takes them in selection order, which need not be the painting order).
struct TPick {
    const char* Name;
    std::function<std::vector<Integer>(Integer N)> Indices;
};

std::vector<Integer> Shuffled(std::vector<Integer> V, unsigned Seed) {
    std::mt19937 Gen(Seed);
    std::shuffle(V.begin(), V.end(), Gen);
    return V;
}

std::vector<Integer> Every(Integer N, Integer Step, Integer From = 0) {
    std::vector<Integer> V;
    for (Integer I = From; I < N; I += Step) V.push_back(I);
    return V;
}

const std::vector<TPick>& Picks() {
    static const std::vector<TPick> P = {
        {"the first", [](Integer) { return std::vector<Integer>{0}; }},
        {"the last", [](Integer N) { return std::vector<Integer>{N - 1}; }},
        {"the first half", [](Integer N) { return Every(N / 2, 1); }},
        {"the last half backwards",
         [](Integer N) {
             std::vector<Integer> V = Every(N, 1, N / 2);
             std::reverse(V.begin(), V.end());
             return V;
         }},
        {"every other in a random order", [](Integer N) { return Shuffled(Every(N, 2, 1), 7); }},
        {"scattered in a random order", [](Integer N) { return Shuffled(Every(N, 7, 3), 11); }},
        {"all but one in a random order",
         [](Integer N) {
             std::vector<Integer> V = Every(N, 1);
             V.erase(V.begin() + N / 3);
             return Shuffled(V, 13);
         }},
        {"all in a random order", [](Integer N) { return Shuffled(Every(N, 1), 17); }},
    };
    return P;
}

// Two layers of lines; on "0" some lines carry a label (after them on the layer), which goes with
// its line and comes back linked to it.
struct TScatteredDrawing {
    TVectPicture P;
    TLayer* A;
    TLayer* B;
    std::vector<TGraphObject*> Lines;  // on A, in order
    static constexpr Integer N = 1200;
    TScatteredDrawing() {
        A = P.Layers.front();
        B = new TLayer();
        B->SetName(QStringLiteral("B"));
        P.AddLayer(B);
        for (Integer I = 0; I < N; ++I) {
            Lines.push_back(new TLineObject(I % 100 * 20, I / 100 * 20, I % 100 * 20 + 10, I / 100 * 20 + 5));
            A->AddObject(Lines.back());
            if (I % 2 == 0) B->AddObject(new TLineObject(I % 100 * 20, 400 + I / 100 * 20, I % 100 * 20 + 10, 400 + I / 100 * 20));
            if (I % 5 == 0) {
                auto* L = new TLabelObject(Lines.back()->X, Lines.back()->Y, Lines.back()->X + 15, Lines.back()->Y - 12);
                A->AddObject(L);
                L->SetAttachedTo(Lines.back());
            }
        }
        P.EnableUndo(true, true);
    }
    void Select(const std::vector<Integer>& Indices, bool AlsoOnB) {
        P.DeselectAll();
        for (Integer I : Indices) {
            // Deleted ones are held by their step, not in the drawing.
            if (Lines[size_t(I)]->StateFlags & sfUnlinked) continue;
            P.SelectObject(Lines[size_t(I)], false);
            if (AlsoOnB && I % 2 == 0) P.SelectObject(B->Objects->Obj(I / 2), false);
        }
    }
};

// Deleting any choice of objects, picked in any order, leaves the others in their order, and the undo
// puts every one back at its place (labels linked again), to the bytes; redone and undone again the
// same.
TEST(BulkEdit, DeletingAnyChoiceOfObjectsComesBackInItsPlaces) {
    for (const TPick& Pick : Picks()) {
        for (bool AlsoOnB : {false, true}) {
            SCOPED_TRACE(std::string(Pick.Name) + (AlsoOnB ? ", both layers" : ""));
            TScatteredDrawing D;
            const std::vector<TGraphObject*> OrderA = Order(D.A), OrderB = Order(D.B);
            const std::vector<Integer> Indices = Pick.Indices(TScatteredDrawing::N);
            D.Select(Indices, AlsoOnB);
            std::vector<TGraphObject*> Gone(D.P.Selection);
            for (Integer I : Indices)
                if (TGraphObject* H = D.Lines[size_t(I)]; H->Dependents->Count() > 0) Gone.push_back(H->DependentAt(0));
            const QByteArray Before = Stored(D.P);
            D.P.DeleteSelection();
            std::vector<TGraphObject*> LeftA, LeftB;
            for (TGraphObject* O : OrderA)
                if (std::find(Gone.begin(), Gone.end(), O) == Gone.end()) LeftA.push_back(O);
            for (TGraphObject* O : OrderB)
                if (std::find(Gone.begin(), Gone.end(), O) == Gone.end()) LeftB.push_back(O);
            EXPECT_EQ(Order(D.A), LeftA);
            EXPECT_EQ(Order(D.B), LeftB);
            CheckStep(D.P, Before, "delete");
            EXPECT_EQ(Order(D.A), OrderA);
            EXPECT_EQ(Order(D.B), OrderB);
            for (Integer I = 0; I < TScatteredDrawing::N; I += 5)
                EXPECT_EQ(D.Lines[size_t(I)]->DependentAt(0)->Host, D.Lines[size_t(I)]);
        }
    }
}

// Several steps (scattered deletions, a deletion of objects one at a time joined into one step, a cut
// and a paste, a grouping and an ungrouping of many groups) undone down to the start give its bytes,
// redone up to the end the end's.
TEST(BulkEdit, UndoingAndRedoingEveryStepGivesTheBytesOfBothEnds) {
    TGroupsOn On;
    TScatteredDrawing D;
    TVectPicture& P = D.P;
    // 300 groups of two lines each on "G", half of them ungrouped below.
    TLayer* C = new TLayer();
    C->SetName(QStringLiteral("C"));
    P.AddLayer(C);
    for (Integer I = 0; I < 300; ++I) {
        std::vector<TGraphObject*> M;
        for (Integer J = 0; J < 2; ++J) {
            M.push_back(new TLineObject(I * 6, 800 + J * 5, I * 6 + 4, 800 + J * 5));
            C->AddObject(M.back());
        }
        P.GroupLayer->AddObject(new TGroupObject(M));
    }
    P.ClearUndo();
    const QByteArray Start = Stored(P);
    D.Select(Shuffled(Every(TScatteredDrawing::N, 3, 1), 3), true);
    P.DeleteSelection();
    // Objects deleted one at a time into the previous step, as the editor's tools do.
    for (Integer I = 0; I < 40; ++I) P.DeleteObject(D.A->Objects->Obj(D.A->Objects->Count() - 1 - I * 3), true, true, true);
    D.Select(Shuffled(Every(TScatteredDrawing::N, 4, 2), 5), false);
    ASSERT_TRUE(P.CutSelection());
    P.PasteAt(500, 900);
    P.DeselectAll();
    for (Integer I = 0; I < P.GroupLayer->Objects->Count(); I += 2) P.SelectObject(P.GroupLayer->Objects->Obj(I), false);
    P.UnGroupSelection();
    SelectAll(P);
    P.GroupSelection();
    const QByteArray End = Stored(P);
    Integer Steps = 0;
    while (P.CanUndo()) {
        P.UndoList->Undo();
        ++Steps;
    }
    EXPECT_EQ(Steps, 5);
    EXPECT_TRUE(SameBytes(Stored(P), Start));
    while (P.CanRedo()) P.RedoList->Redo();
    EXPECT_TRUE(SameBytes(Stored(P), End));
    while (P.CanUndo()) P.UndoList->Undo();
    EXPECT_TRUE(SameBytes(Stored(P), Start));
}

// Ungrouping scattered groups of "G" and undoing it puts each group back at its place in "G".
TEST(BulkEdit, UngroupingScatteredGroupsPutsThemBackInTheirPlaces) {
    TGroupsOn On;
    TVectPicture P;
    TLayer* L = P.Layers.front();
    for (Integer I = 0; I < 900; ++I) {
        std::vector<TGraphObject*> M;
        for (Integer J = 0; J < 2; ++J) {
            M.push_back(new TLineObject(I % 90 * 20 + J * 8, I / 90 * 10, I % 90 * 20 + J * 8 + 5, I / 90 * 10));
            L->AddObject(M.back());
        }
        P.GroupLayer->AddObject(new TGroupObject(M));
    }
    P.EnableUndo(true, true);
    const std::vector<TGraphObject*> Groups = Order(P.GroupLayer);
    const QByteArray Before = Stored(P);
    P.DeselectAll();
    std::vector<TGraphObject*> Dissolved;
    for (Integer I : Shuffled(Every(900, 3, 2), 23)) {
        P.SelectObject(Groups[size_t(I)], false);
        Dissolved.push_back(Groups[size_t(I)]);
    }
    P.UnGroupSelection();
    std::vector<TGraphObject*> Left;
    for (TGraphObject* G : Groups)
        if (std::find(Dissolved.begin(), Dissolved.end(), G) == Dissolved.end()) Left.push_back(G);
    EXPECT_EQ(Order(P.GroupLayer), Left);
    CheckStep(P, Before, "ungroup");
    EXPECT_EQ(Order(P.GroupLayer), Groups);
}

// Moving scattered objects to another layer and back: the layer left keeps the others in order, the
// target takes the moved ones after its own in selection order; moved back they come after the others.
TEST(BulkEdit, ChangingTheLayerOfManyObjectsAndBack) {
    TScatteredDrawing D;
    TVectPicture& P = D.P;
    const std::vector<TGraphObject*> OrderA = Order(D.A), OrderB = Order(D.B);
    const std::vector<Integer> Indices = Shuffled(Every(TScatteredDrawing::N, 3, 1), 29);
    D.Select(Indices, false);
    const std::vector<TGraphObject*> Moved(P.Selection);
    P.SetActiveLayer(D.B);
    P.MoveSelectionToCurLayer();
    std::vector<TGraphObject*> LeftA;
    for (TGraphObject* O : OrderA)
        if (std::find(Moved.begin(), Moved.end(), O) == Moved.end()) LeftA.push_back(O);
    std::vector<TGraphObject*> NowB = OrderB;
    NowB.insert(NowB.end(), Moved.begin(), Moved.end());
    EXPECT_EQ(Order(D.A), LeftA);
    EXPECT_EQ(Order(D.B), NowB);
    for (TGraphObject* O : Moved) EXPECT_EQ(O->Layer, D.B);
    EXPECT_EQ(std::vector<TGraphObject*>(P.Selection), Moved);
    P.SetActiveLayer(D.A);
    P.MoveSelectionToCurLayer();
    LeftA.insert(LeftA.end(), Moved.begin(), Moved.end());
    EXPECT_EQ(Order(D.A), LeftA);
    EXPECT_EQ(Order(D.B), OrderB);
}

// The compact store drops the objects wholly outside the drawing area, scattered over a big layer: the
// others keep their order and the bytes are those of a drawing made of them alone (with the capacity
// the list had).
TEST(BulkEdit, TheCompactStoreDropsManyScatteredObjectsInOnePass) {
    TVectPicture P;
    TLayer* L = P.Layers.front();
    TVectPicture Kept;
    TLayer* K = Kept.Layers.front();
    for (Integer I = 0; I < 5000; ++I) {
        const bool Outside = (I * 7919) % 5 < 3;  // three in five, scattered
        const Integer Y = Outside ? 40000 + I : I % 1000 * 10;
        L->AddObject(new TLineObject(I % 50 * 10, Y, I % 50 * 10 + 5, Y));
        if (!Outside) K->AddObject(new TLineObject(I % 50 * 10, Y, I % 50 * 10 + 5, Y));
    }
    K->Objects->SetLimit(L->Objects->Limit());
    const Integer Counter = DrawState().ObjectCounter;
    TObjectStream S;
    P.StoreCompact(S);
    EXPECT_EQ(L->Objects->Count(), 2000);
    for (Integer I = 0; I < L->Objects->Count(); ++I) EXPECT_LT(L->Objects->Obj(I)->Y, 32000);
    DrawState().ObjectCounter = Counter;
    TObjectStream S2;
    Kept.StoreCompact(S2);
    EXPECT_TRUE(SameBytes(StreamBytes(S), StreamBytes(S2)));
}

// Objects freed together let go of the connectors joined to them and of the undo steps referring to
// them in one walk each: after a layer deleted in the layer table, a paste undone in a drawing without a
// redo list and the compact store, no connector and no step holds a freed object, while the objects
// that stay keep their joins. Connectors join a line of the base layer and lines of the second layer
// (some inside the drawing area, some outside it).
TEST(BulkEdit, ObjectsFreedTogetherLeaveNoConnectorOrStepHoldingThem) {
    struct TCase {
        const char* Name;
        // Frees objects of the drawing; answers the steps that must still be there.
        std::function<void(TPictureFixture&, std::vector<TGraphObject*>&)> Free;
    };
    const TCase Cases[] = {
        {"a layer deleted in the layer table", [](TPictureFixture& F, std::vector<TGraphObject*>&) { FreeObject(F.A); }},
        {"a paste undone without a redo list", [](TPictureFixture& F, std::vector<TGraphObject*>& Joinable) {
             F.Picture->SetRedoEnabled(false);
             F.Picture->DeselectAll();
             for (Integer I = 0; I < F.A->Objects->Count(); I += 2) F.Picture->SelectObject(F.A->Objects->Obj(I), true);
             ASSERT_TRUE(F.Picture->CopySelection());
             F.Picture->PasteAt(300, 300);
             // The pasted objects joined too, then taken back.
             const std::vector<TGraphObject*> Pasted(F.Picture->Selection.begin(), F.Picture->Selection.end());
             ASSERT_GT(Pasted.size(), 40u);
             for (size_t I = 0; I < Pasted.size(); ++I)
                 F.Picture->ConnectorLayer->Objects->Obj(Integer(I % 20))->AttachDependent(Pasted[I]);
             Joinable.insert(Joinable.end(), Pasted.begin(), Pasted.end());
             F.Picture->UndoList->Undo();
         }},
        {"the compact store", [](TPictureFixture& F, std::vector<TGraphObject*>&) {
             TObjectStream S;
             F.Picture->StoreCompact(S);
         }},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TPictureFixture F;
        TVectPicture& P = *F.Picture;
        P.EnableUndo(true, true);
        std::vector<TGraphObject*> Joinable;
        for (Integer I = 0; I < 20; ++I) F.Base->AddObject(new TLineObject(I * 10, 0, I * 10 + 5, 0));
        for (Integer I = 0; I < 100; ++I) {
            const Integer Y = I % 3 == 0 ? 40000 : 100 + I;  // a third outside the drawing area
            F.A->AddObject(new TLineObject(I * 10, Y, I * 10 + 5, Y));
        }
        for (Integer I = 0; I < 20; ++I) {
            auto* Conn = new TConnector();
            P.ConnectorLayer->AddObject(Conn);
            Conn->AttachDependent(F.Base->Objects->Obj(I));
            for (Integer K = I; K < 100; K += 20) Conn->AttachDependent(F.A->Objects->Obj(K));
        }
        // Steps referring to the second layer's objects: a move of half of them and a mirrored copy.
        P.DeselectAll();
        for (Integer I = 0; I < 100; I += 2) P.SelectObject(F.A->Objects->Obj(I), true);
        P.BeginMove();
        auto* Move = new TUndoMove(Integer(P.Selection.size()));
        Move->DX = -1;
        P.UndoList->Add(Move);
        for (TGraphObject* O : P.MovingObjects) O->OffsetBy(O->X, O->Y, 1, 0);
        Move->AddSelection(&P);
        P.EndMove();
        for (Integer I = 0; I < F.Base->Objects->Count(); ++I) Joinable.push_back(F.Base->Objects->Obj(I));
        for (Integer I = 0; I < F.A->Objects->Count(); ++I) Joinable.push_back(F.A->Objects->Obj(I));
        C.Free(F, Joinable);
        std::set<TGraphObject*> Live;
        for (TLayer* L : P.Layers)
            for (Integer I = 0; I < L->Objects->Count(); ++I) Live.insert(L->Objects->Obj(I));
        // Every join left is to an object still in the drawing, and every such join is still there.
        size_t Joins = 0, Expected = 0;
        for (TGraphObject* O : Joinable)
            if (Live.count(O)) ++Expected;
        for (Integer I = 0; I < P.ConnectorLayer->Objects->Count(); ++I) {
            TGraphObject* Conn = P.ConnectorLayer->Objects->Obj(I);
            for (Integer K = 0; K < Conn->Dependents->Count(); ++K) {
                EXPECT_TRUE(Live.count(Conn->DependentAt(K))) << "connector " << I << " holds a freed object";
                ++Joins;
            }
        }
        EXPECT_EQ(Joins, Expected);
        for (TPictureUndo* U : {P.UndoList, P.RedoList})
            if (U)
                for (TObject* Item : *U)
                    if (auto* M = dynamic_cast<TUndoMove*>(Item)) {
                        for (TGraphObject* O : M->Objects) EXPECT_TRUE(Live.count(O)) << "the move step holds a freed object";
                    }
        // What is left undoes to the drawing's state before the move, as far as its objects remain.
        while (P.CanUndo()) P.UndoList->Undo();
        const QByteArray Bytes = Stored(P);
        EXPECT_FALSE(Bytes.isEmpty());
    }
}

// A paste undone in a drawing without a redo list frees its copies for good: the drawing comes back to
// its bytes and its lists' order whatever was selected when the paste was undone (the paste itself in
// its order, the paste and a kept object, part of the paste, nothing), and with the copies of a group
// and of two layers (one of them frozen after the paste, which the undo passes over as the paste's).
TEST(BulkEdit, APasteUndoneWithoutARedoListGivesTheDrawingBack) {
    enum TSelect { AsPasted, WithAKeptOne, HalfOfIt, Nothing, Reversed };
    struct TCase {
        const char* Name;
        TSelect Select;
        bool Group, Frozen;
    };
    const TCase Cases[] = {
        {"as pasted", AsPasted, false, false},         {"as pasted, frozen layer", AsPasted, false, true},
        {"as pasted, with a group", AsPasted, true, false}, {"with a kept object", WithAKeptOne, false, false},
        {"half of it", HalfOfIt, false, false},        {"nothing", Nothing, false, false},
        {"in reverse order", Reversed, false, false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TGroupsOn On;
        TPictureFixture F;
        TVectPicture& P = *F.Picture;
        for (Integer I = 0; I < 300; ++I) F.Base->AddObject(new TLineObject(I % 30 * 10, I / 30 * 10, I % 30 * 10 + 5, I / 30 * 10));
        for (Integer I = 0; I < 40; ++I) F.A->AddObject(new TLineObject(I * 10, 200, I * 10 + 5, 205));
        if (C.Group) {
            std::vector<TGraphObject*> M{F.A->Objects->Obj(0), F.A->Objects->Obj(1)};
            P.GroupLayer->AddObject(new TGroupObject(M));
        }
        P.EnableUndo(true, false);
        const QByteArray Before = Stored(P);
        std::vector<std::vector<TGraphObject*>> Lists;
        for (TLayer* L : {F.Base, F.A, P.GroupLayer}) Lists.push_back(Order(L));
        P.DeselectAll();
        for (TLayer* L : {F.Base, F.A, P.GroupLayer})
            for (Integer I = 0; I < L->Objects->Count(); ++I)
                if (!L->Objects->Obj(I)->OwnerGroup) P.SelectObject(L->Objects->Obj(I), false);
        ASSERT_TRUE(P.CopySelection());
        P.PasteAt(500, 500);
        const std::vector<TGraphObject*> Pasted(P.Selection);
        ASSERT_GE(Pasted.size(), 340u);
        if (C.Frozen) F.A->SetFrozen(true);
        switch (C.Select) {
        case AsPasted: break;
        case WithAKeptOne: P.SelectObject(F.Base->Objects->Obj(7), false); break;
        case HalfOfIt:
            for (size_t I = 0; I < Pasted.size(); I += 2) P.Deselect(Pasted[I]);
            break;
        case Nothing: P.DeselectAll(); break;
        case Reversed:
            P.DeselectAll();
            for (auto It = Pasted.rbegin(); It != Pasted.rend(); ++It) P.SelectObject(*It, false);
            break;
        }
        P.UndoList->Undo();
        if (C.Frozen) {
            EXPECT_TRUE(F.A->Frozen());
            F.A->SetFrozen(false);
        }
        EXPECT_TRUE(SameBytes(Stored(P), Before));
        std::vector<std::vector<TGraphObject*>> Now;
        for (TLayer* L : {F.Base, F.A, P.GroupLayer}) Now.push_back(Order(L));
        EXPECT_EQ(Now, Lists);
        for (TGraphObject* O : P.Selection) EXPECT_NE(O->Layer, nullptr);
        EXPECT_FALSE(P.CanUndo());
    }
}

}  // namespace

// The places an undone deletion puts its objects back at: the rule is "object i takes the
// Positions[i]-th place not taken by those before it (the last one when past the end)"; a deletion in
// painting order (rising places) takes a shortcut that must give the same, also at the end of the list
// exactly and one past it, with equal places and with unknown ones (-1, which leave the shortcut).
TEST(BulkEdit, PlacesOfAnUndoneDeletionFollowOneRule) {
    auto ByRule = [](const std::vector<Integer>& Positions, Integer Count) {
        Integer Known = 0;
        for (Integer P : Positions) Known += P >= 0;
        std::vector<bool> Taken(size_t(Count + Known), false);
        std::vector<Integer> Places;
        for (Integer P : Positions) {
            if (P < 0) {
                Places.push_back(-1);
                continue;
            }
            const Integer Free = Integer(std::count(Taken.begin(), Taken.end(), false));
            Integer Want = std::min(P, Free - 1), At = 0;
            for (;; ++At)
                if (!Taken[size_t(At)] && Want-- == 0) break;
            Taken[size_t(At)] = true;
            Places.push_back(At);
        }
        return Places;
    };
    struct TCase {
        std::vector<Integer> Positions;
        Integer Count;
    };
    const TCase Cases[] = {
        {{0, 1, 3}, 3},         // rising, the last at the end exactly
        {{0, 1, 4}, 3},         // one past the end: taken as the end
        {{2, 2, 2}, 3},         // equal places
        {{0, 0, 0, 0}, 0},      // an emptied list
        {{5, 3, 1}, 4},         // falling
        {{1, -1, 2}, 4},        // an unknown place
        {{0, 2, 2, 7, 9}, 10},  // rising with gaps
        {{3}, 0},               // past the end of an empty list
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::PrintToString(C.Positions) + " in " + std::to_string(C.Count));
        EXPECT_EQ(TLayer::PlacesFromPositions(C.Positions, C.Count), ByRule(C.Positions, C.Count));
    }
}

// The selection's set against a plain list, through random adds (again of objects there), erasures
// (of objects not there too), a clear and a reuse: the same members in the same order after every step.
// Thousands of objects allocated together fill runs of neighbouring places in its table, so erasing
// from the middle of a run must leave every later member findable.
TEST(BulkEdit, TheSelectionSetKeepsItsMembersAndTheirOrderThroughRandomEdits) {
    std::vector<std::unique_ptr<TLineObject>> Lines;
    for (int I = 0; I < 3000; ++I) Lines.push_back(std::make_unique<TLineObject>(I, 0, I + 5, 5));
    std::mt19937 Rng(5);
    TObjectSet Set;
    std::vector<TGraphObject*> Plain;
    auto Same = [&](const char* After) {
        const std::vector<TGraphObject*> Got(Set);
        if (Got != Plain) return testing::AssertionFailure() << "order after " << After;
        if (Set.size() != Plain.size()) return testing::AssertionFailure() << "size after " << After;
        for (const auto& L : Lines)
            if (Set.contains(L.get()) != (std::find(Plain.begin(), Plain.end(), L.get()) != Plain.end()))
                return testing::AssertionFailure() << "membership after " << After;
        return testing::AssertionSuccess();
    };
    for (int Round = 0; Round < 3; ++Round) {
        SCOPED_TRACE(Round);
        for (int Step = 0; Step < 6000; ++Step) {
            TGraphObject* O = Lines[std::uniform_int_distribution<size_t>(0, Lines.size() - 1)(Rng)].get();
            const bool There = std::find(Plain.begin(), Plain.end(), O) != Plain.end();
            if (Rng() % 3) {
                EXPECT_EQ(Set.push_back(O), !There);
                if (!There) Plain.push_back(O);
            } else {
                EXPECT_EQ(Set.erase(O), There);
                if (There) Plain.erase(std::find(Plain.begin(), Plain.end(), O));
            }
            if (Step % 1000 == 999) { ASSERT_TRUE(Same("random edits")); }
        }
        // Every member out in a random order, and in again.
        std::vector<TGraphObject*> Out = Plain;
        std::shuffle(Out.begin(), Out.end(), Rng);
        for (size_t I = 0; I < Out.size(); ++I) {
            EXPECT_TRUE(Set.erase(Out[I]));
            Plain.erase(std::find(Plain.begin(), Plain.end(), Out[I]));
            if (I % 500 == 0) { ASSERT_TRUE(Same("erasing every member")); }
        }
        ASSERT_TRUE(Set.empty());
        for (TGraphObject* O : Out) Set.push_back(O), Plain.push_back(O);
        ASSERT_TRUE(Same("adding them back"));
        if (Round == 1) {
            Set.clear();
            Plain.clear();
            ASSERT_TRUE(Same("clear"));
        }
    }
}
