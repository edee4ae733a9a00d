// Edits of whole drawings with undo on, as the editor makes them: nests and rings of groups, drawings of
// a few thousand objects and a group of 2,000 members. Every step undone gives the drawing's bytes back
// (the object lists' stored capacities too), redone the edited ones; the order of the objects after
// bulk deletes and their undo is the order before; closing the drawing frees every object once (the
// sanitizer build's leak check finds one freed twice or never).
#include "MiscObjectsSupport.h"

#include "drawing/GraphClipBoard.h"
#include "drawing/GroupObject.h"
#include "drawing/LineObjects.h"

#include <gtest/gtest.h>

namespace {

QByteArray Stored(TVectPicture& P) {
    TObjectStream S;
    P.Store(S);
    return StreamBytes(S);
}

std::unique_ptr<TVectPicture> Loaded(const QByteArray& Bytes) {
    TObjectStream S;
    FillStream(S, Bytes);
    std::unique_ptr<TVectPicture> P(TVectPicture::Load(S));
    P->ResolveAfterLoad();
    return P;
}

void PutInt(QByteArray& B, qsizetype At, Integer V) {
    for (int I = 0; I < 4; ++I) B[At + I] = char((uint32_t(V) >> (8 * I)) & 0xFF);
}

struct TGroupsOn {
    TGroupsOn() { MakeGroupFromSelection = MakeGroupObjectFromSelection; }
    ~TGroupsOn() {
        MakeGroupFromSelection = nullptr;
        SetGraphClipBoard(nullptr);
    }
};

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

void SelectAll(TVectPicture& P) {
    P.DeselectAll();
    std::vector<TLayer*> All = P.Layers;
    All.push_back(P.GroupLayer);
    for (TLayer* L : All)
        for (Integer I = 0; I < L->Objects->Count(); ++I)
            if (!L->Objects->Obj(I)->OwnerGroup) P.SelectObject(L->Objects->Obj(I), false);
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

}  // namespace
