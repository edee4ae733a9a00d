#include "MiscObjectsSupport.h"

#include "drawing/GraphClipBoard.h"
#include "drawing/GroupObject.h"
#include "drawing/LabelObjects.h"
#include "drawing/LineObjects.h"
#include "platform/core/StringTable.h"
#include "platform/system/MessageBox.h"

#include <gtest/gtest.h>

namespace {

// Base record: Number 5, Style 0, X 0, Y 0, Reserved 0, no own attributes.
const char* const GroupBaseHex = "05000000 0000 00000000 00000000 0000 00";

struct TGroupFixture : TPictureFixture {
    TGroupFixture() { MakeGroupFromSelection = MakeGroupObjectFromSelection; }
    ~TGroupFixture() { MakeGroupFromSelection = nullptr; }
    TGroupObject* GroupOf(std::initializer_list<TGraphObject*> Objs) {
        auto* G = new TGroupObject(std::vector<TGraphObject*>(Objs));
        Picture->GroupLayer->AddObject(G);
        return G;
    }
};

TEST(GroupObjectRecord, CurrentAndResultsLayoutsCarryTheBoxAndTheMemberNumbers) {
    TGroupFixture F;
    TTestShape* A = F.AddShape(F.A, 0, 0, 10, 10);
    TTestShape* B = F.AddShape(F.Base, 20, 5, 10, 20);
    TGroupObject* G = F.GroupOf({A, B});
    G->Number = 5;
    A->Number = 3;
    B->Number = 4;
    const QByteArray Expected = HexBytes("C0020000") + HexBytes(GroupBaseHex) +
                                HexBytes("1E000000 19000000 02000000 03000000 04000000");
    EXPECT_EQ(ObjectBytes(G).toHex(), Expected.toHex());
    TObjectStream Ex;
    G->StoreEx(Ex);
    EXPECT_EQ(StreamBytes(Ex).toHex(), Expected.mid(4).toHex());

    for (bool Results : {false, true}) {
        TObjectStream R;
        FillStream(R, Expected.mid(4));
        TGroupObject Back;
        if (Results)
            Back.LoadEx(R);
        else
            Back.Load(R);
        EXPECT_EQ(Back.Width, 30);
        EXPECT_EQ(Back.Height, 25);
        EXPECT_EQ(Back.MemberIndexes, (std::vector<Integer>{3, 4}));
        EXPECT_EQ(Back.ObjClass, okGroup);
        EXPECT_EQ(R.GetPosition(), Expected.size() - 4);
    }
}

TEST(GroupObjectRecord, LegacyLayoutHasNoMembersAndDamagedCountsAreRefused) {
    // Number 5, owner group none, style 255, X 7, Y 8, Reserved 0; Width 30, Height 25, the Int16 ignored.
    TObjectStream R;
    FillStream(R, HexBytes("05000000 FFFF FF 07000000 08000000 0000 1E000000 19000000 0300"));
    TGroupObject Old;
    Old.Load16(R);
    EXPECT_EQ(Old.X, 7);
    EXPECT_EQ(Old.Width, 30);
    EXPECT_EQ(Old.Height, 25);
    EXPECT_TRUE(Old.MemberIndexes.empty());
    EXPECT_EQ(R.GetPosition(), 27);

    const char* const Damaged[] = {
        "1E000000 19000000 FFFFFFFF",           // a negative count
        "1E000000 19000000 03000000 01000000",  // three members, one number
        "1E000000 19000000",                    // no count
    };
    for (const char* Tail : Damaged) {
        TObjectStream D;
        FillStream(D, HexBytes(GroupBaseHex) + HexBytes(Tail));
        TGroupObject G;
        EXPECT_THROW(G.Load(D), EObjectStream) << Tail;
    }
}

TEST(GroupObject, CreatedAroundItsMembersLeavingOutGroupedAndLooseObjects) {
    TGroupFixture F;
    TTestShape* A = F.AddShape(F.A, 0, 0, 10, 10);
    TTestShape* B = F.AddShape(F.Base, 20, 5, 10, 20);
    TTestShape* C = F.AddShape(F.Base, 50, 50);
    TGroupObject* First = F.GroupOf({C});
    TTestShape Loose(0, 0, 100, 100);  // on no layer: cannot be copied
    TGroupObject* G = F.GroupOf({A, B, C, &Loose});
    EXPECT_EQ(G->X, 0);
    EXPECT_EQ(G->Y, 0);
    EXPECT_EQ(G->Width, 30);
    EXPECT_EQ(G->Height, 25);
    EXPECT_EQ(G->Members(), (std::vector<TGraphObject*>{A, B}));
    EXPECT_EQ(C->OwnerGroup, First);
    EXPECT_EQ(Loose.OwnerGroup, nullptr);
    EXPECT_EQ(A->Layer, F.A);  // members stay on their layers
    String Hint;
    G->GetHint(Hint);
    EXPECT_EQ(Hint, QStringLiteral("Grupa obiektów."));
}

TEST(GroupObject, DrawingRoundTripResolvesTheMembersAndStoresTheSameBytes) {
    TGroupFixture F;
    TTestShape* A = F.AddShape(F.A, 0, 0, 10, 10);
    TTestShape* B = F.AddShape(F.Base, 20, 5, 10, 20);
    TGroupObject* Inner = F.GroupOf({A});
    F.GroupOf({Inner, B});
    TObjectStream S;
    F.Picture->Store(S);
    const QByteArray Bytes = StreamBytes(S);
    TObjectStream R;
    FillStream(R, Bytes);
    std::unique_ptr<TVectPicture> Back(TVectPicture::Load(R));
    Back->ResolveAfterLoad();
    ASSERT_EQ(Back->GroupLayer->Objects->Count(), 2);
    auto* BInner = dynamic_cast<TGroupObject*>(Back->GroupLayer->Objects->Obj(0));
    auto* BOuter = dynamic_cast<TGroupObject*>(Back->GroupLayer->Objects->Obj(1));
    ASSERT_TRUE(BInner && BOuter);
    ASSERT_EQ(BInner->Members().size(), 1u);
    EXPECT_EQ(BInner->Members()[0]->X, 0);
    EXPECT_EQ(BInner->OwnerGroup, BOuter);
    EXPECT_EQ(BOuter->Members().size(), 2u);
    TObjectStream Again;
    Back->Store(Again);
    EXPECT_EQ(StreamBytes(Again).toHex(), Bytes.toHex());
}

TEST(GroupObject, MirroringMovesTheBoxOnlyAndMovingCarriesTheMembers) {
    TGroupFixture F;
    TTestShape* A = F.AddShape(F.A, 0, 0, 10, 10);
    TTestShape* B = F.AddShape(F.Base, 20, 5, 10, 20);
    TGroupObject* G = F.GroupOf({A, B});
    G->MirrorX(100);
    EXPECT_EQ(G->X, 170);
    EXPECT_EQ(A->X, 0);  // the selection mirrors the members
    G->MirrorY(100);
    EXPECT_EQ(G->Y, 175);
    G->MirrorX(100);
    G->MirrorY(100);
    G->MoveBy(3, -4);
    EXPECT_EQ(TPoint(G->X, G->Y), TPoint(3, -4));
    EXPECT_EQ(TPoint(A->X, A->Y), TPoint(3, -4));
    EXPECT_EQ(TPoint(B->X, B->Y), TPoint(23, 1));
    G->DragBy(0, 0, -3, 4);
    EXPECT_EQ(TPoint(G->X, G->Y), TPoint(0, 0));
    EXPECT_EQ(TPoint(B->X, B->Y), TPoint(20, 5));
}

TEST(GroupObject, HitTestsAtTheEdgesOfTheBox) {
    TGroupFixture F;
    TGroupObject* G = F.GroupOf({F.AddShape(F.A, 0, 0, 10, 10), F.AddShape(F.Base, 20, 5, 10, 20)});
    // Box 0, 0 .. 30, 25.
    struct TCase {
        TRect R;
        bool Touches, Inside;
    };
    const TCase Cases[] = {
        {{30, 25, 40, 40}, true, false},   // touches the far corner
        {{31, 0, 40, 40}, false, false},   // one unit right of it
        {{-10, 26, 40, 40}, false, false},  // one unit below
        {{-10, -10, -1, 40}, false, false}, // one unit left
        {{0, 0, 30, 25}, true, true},      // exactly the box
        {{1, 0, 30, 25}, true, false},     // the left edge outside
        {{0, 0, 30, 24}, true, false},     // the bottom edge outside
    };
    for (const TCase& C : Cases) {
        EXPECT_EQ(G->TouchesRect(C.R.Left, C.R.Top, C.R.Right, C.R.Bottom), C.Touches) << C.R.Left << "," << C.R.Top;
        EXPECT_EQ(G->InsideRect(C.R.Left, C.R.Top, C.R.Right, C.R.Bottom), C.Inside) << C.R.Left << "," << C.R.Top;
    }
    TUpdateRegion Region;
    G->AddToRegion(&Region);
    EXPECT_EQ(TRect(Region.Left, Region.Top, Region.Right, Region.Bottom), TRect(0, 0, 30, 25));
}

TEST(GroupObject, SelectionPassesToTheMembersAndAFrozenMemberKeepsTheGroup) {
    TGroupFixture F;
    TTestShape* A = F.AddShape(F.A, 0, 0, 10, 10);
    TTestShape* B = F.AddShape(F.Base, 20, 5, 10, 20);
    TGroupObject* G = F.GroupOf({A, B});
    TTestWindow W;
    F.Picture->AddWindow(&W);
    F.Picture->SelectObject(A, false);  // a member picks its group
    EXPECT_EQ(G->PaintMode, pmSelected);
    EXPECT_EQ(A->PaintMode, pmSelected);
    EXPECT_EQ(B->PaintMode, pmSelected);
    EXPECT_GE(B->Painted, 1);  // redrawn by the group
    EXPECT_EQ(F.Picture->Selection.size(), 3u);
    G->Unselect();
    EXPECT_EQ(A->PaintMode, pmNormal);
    EXPECT_EQ(B->StateFlags & sfSelected, 0u);
    EXPECT_TRUE(G->CanDelete());
    F.A->SetFrozen(true);
    EXPECT_FALSE(G->CanDelete());
    F.Picture->RemoveWindow(&W);
}

TEST(GroupObject, PaintsNothingOfItsOwn) {
    TGroupFixture F;
    TGroupObject* G = F.GroupOf({F.AddShape(F.A, 2, 2, 10, 10)});
    for (int Zoom : {1, 3}) {
        TObjectImage Img(60, 60, Zoom);
        Img.Paint(G);
        EXPECT_EQ(Img.InkedCount(), 0) << Zoom;
        TMiscRecordingCanvas C;
        G->ExportToCanvas(C);
        EXPECT_TRUE(C.Lines.empty() && C.Texts.empty());
    }
}

// Refuses every object whose X is 20.
struct TRefusingPicture : TVectPicture {
    bool CanPasteObject(TGraphObject* O) override { return O->X != 20; }
};

TEST(GroupObject, CloneCopiesMembersAndLeavesOutWhatThePasteRefuses) {
    TGroupFixture F;
    TTestShape* A = F.AddShape(F.A, 0, 0, 10, 10);
    TTestShape* B = F.AddShape(F.Base, 20, 5, 10, 20);
    TGroupObject* G = F.GroupOf({A, B});
    for (bool Paste : {false, true}) {
        TRefusingPicture Target;
        TObjectCollection Layers(5);
        for (TLayer* L : Target.Layers) Layers.Insert(L);
        DrawState().PasteRefused = false;
        DrawState().LayersAddedByClone = false;
        if (Paste) G->StateFlags |= 0x10;
        TGraphObject* Copy = nullptr;
        G->Clone(&Layers, Target.GroupLayer, Copy);
        G->StateFlags &= ~Cardinal(0x10);
        for (Integer I = 0; I < Layers.Count(); ++I)
            if (std::find(Target.Layers.begin(), Target.Layers.end(), Layers.At(I)) == Target.Layers.end())
                Target.AddLayer(static_cast<TLayer*>(Layers.At(I)));
        auto* C = dynamic_cast<TGroupObject*>(Copy);
        ASSERT_NE(C, nullptr);
        EXPECT_EQ(C->Layer, Target.GroupLayer);
        EXPECT_EQ(C->Members().size(), Paste ? 1u : 2u) << Paste;
        EXPECT_EQ(DrawState().PasteRefused, Paste);
        EXPECT_EQ(C->Width, Paste ? 10 : 30);
        EXPECT_EQ(C->Members()[0]->Layer->GetName(), QStringLiteral("A"));
        EXPECT_TRUE(DrawState().LayersAddedByClone);  // "A" was not in the target
        Layers.DeleteAll();
    }
    DrawState().PasteRefused = false;
}

TEST(GroupObjectUndo, GroupingTheSelectionAndMovingTheGroup) {
    TGroupFixture F;
    TTestShape* A = F.AddShape(F.A, 0, 0, 10, 10);
    TTestShape* B = F.AddShape(F.Base, 20, 5, 10, 20);
    CheckUndoProperty(F, [&] {
        F.Picture->SelectObject(A, false);
        F.Picture->SelectObject(B, false);
        F.Picture->GroupSelection();
    });
    ASSERT_EQ(F.Picture->GroupLayer->Objects->Count(), 1);
    auto* G = dynamic_cast<TGroupObject*>(F.Picture->GroupLayer->Objects->Obj(0));
    ASSERT_NE(G, nullptr);
    EXPECT_EQ(G->Width, 30);
    F.Picture->UndoList->FreeAll();
    F.Picture->DeselectAll();
    CheckUndoProperty(F, [&] {
        F.Picture->SelectObject(G, false);
        auto* U = new TUndoMove(3);
        U->AddSelection(F.Picture);
        G->MoveBy(7, -3);
        U->DX = -7;
        U->DY = 3;
        F.Picture->UndoList->Add(U);
    });
    EXPECT_EQ(B->X, 27);
}

// Small drawings of groups, nested groups, loose objects and a label on a line (in the line's group,
// another group or none), read as a file is: every group ungrouped alone and all at once, then
// everything ungrouped step by step; each undo gives the stored bytes before, each redo those after,
// and undoing all then redoing all passes every state again.
TEST(GroupObjectUndo, UngroupOfEveryGroupComesBackByteForByte) {
    MakeGroupFromSelection = MakeGroupObjectFromSelection;
    struct TCase {
        const char* Name;
        // Groups by member indexes: 0-3 the lines, 4 the label, 10 + i the i-th group made before.
        std::vector<std::vector<int>> Groups;
        int LabelHost;  // the line the label stands on, -1 none
    } const Cases[] = {
        {"two groups, two lines loose", {{0, 1}, {2, 3}}, -1},
        {"two groups, one inside the other", {{0, 1}, {10, 2}}, -1},
        {"two groups in a third", {{0, 1}, {2, 3}, {10, 11}}, -1},
        {"label loose on a grouped line", {{0, 1}, {2, 3}}, 0},
        {"label in the other group than its line", {{0, 4}, {2, 3}}, 2},
        {"label in its line's group", {{0, 4}, {2, 3}}, 0},
        {"label in an outer group, its line inner", {{0, 1}, {10, 4}}, 1},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TVectPicture Source;
        TLayer* L = Source.Layers.front();
        std::vector<TGraphObject*> Objs;
        for (Integer I = 0; I < 4; ++I) Objs.push_back(new TLineObject(20 * I, 0, 20 * I + 10, 10));
        Objs.push_back(new TLabelObject(5, 40, 25, 20));
        for (TGraphObject* O : Objs) L->AddObject(O);
        std::vector<TGraphObject*> Made;
        for (const auto& Ids : C.Groups) {
            std::vector<TGraphObject*> M;
            for (int Id : Ids) M.push_back(Id >= 10 ? Made[size_t(Id - 10)] : Objs[size_t(Id)]);
            auto* G = new TGroupObject(M);
            Source.GroupLayer->AddObject(G);
            Made.push_back(G);
        }
        if (C.LabelHost >= 0) Objs[4]->SetAttachedTo(Objs[size_t(C.LabelHost)]);
        const QByteArray Bytes = Stored(Source);
        if (C.LabelHost >= 0) { ASSERT_NE(Loaded(Bytes)->Layers.front()->Objects->Obj(4)->Host, nullptr); }
        auto TopGroups = [](TVectPicture& P) {
            std::vector<TGraphObject*> R;
            for (Integer I = 0; I < P.GroupLayer->Objects->Count(); ++I)
                if (!P.GroupLayer->Objects->Obj(I)->OwnerGroup) R.push_back(P.GroupLayer->Objects->Obj(I));
            return R;
        };
        auto Ungroup = [](TVectPicture& P, const std::vector<TGraphObject*>& Gs) {
            P.DeselectAll();
            for (TGraphObject* G : Gs) P.SelectObject(G, true);
            P.UnGroupSelection();
        };
        // Each top-level group alone, and all of them at once.
        const size_t N = TopGroups(*Loaded(Bytes)).size();
        for (size_t Which = 0; Which <= N; ++Which) {
            SCOPED_TRACE(Which == N ? std::string("all") : std::to_string(Which));
            std::unique_ptr<TVectPicture> P = Loaded(Bytes);
            P->EnableUndo(true, true);
            const QByteArray Before = Stored(*P);
            const std::vector<TGraphObject*> Top = TopGroups(*P);
            Ungroup(*P, Which == N ? Top : std::vector<TGraphObject*>{Top[Which]});
            ASSERT_NE(Stored(*P), Before);
            const QByteArray After = ExpectUndoRedoUndo(*P, Before);
        }
        // Step by step down to no group, then back and forth whole.
        std::unique_ptr<TVectPicture> P = Loaded(Bytes);
        P->EnableUndo(true, true);
        std::vector<QByteArray> States{Stored(*P)};
        while (!TopGroups(*P).empty()) {
            Ungroup(*P, {TopGroups(*P).back()});
            States.push_back(Stored(*P));
        }
        for (size_t I = States.size() - 1; I-- > 0;) {
            P->UndoList->Undo();
            EXPECT_TRUE(SameBytes(Stored(*P), States[I])) << "undo all, state " << I;
        }
        for (size_t I = 1; I < States.size(); ++I) {
            P->RedoList->Redo();
            EXPECT_TRUE(SameBytes(Stored(*P), States[I])) << "redo all, state " << I;
        }
    }
    MakeGroupFromSelection = nullptr;
}

// A group with a member on a frozen layer, copied mirrored with a loose line (a group alone with a frozen
// member cannot be deleted, so neither copied mirrored): the copy's member lands on the frozen layer too
// (the group brings it), and undo takes it back with the rest; redo and undo again as well.
TEST(GroupObjectUndo, MirroredCopyOfAGroupReachingAFrozenLayerIsUndoneWhole) {
    MakeGroupFromSelection = MakeGroupObjectFromSelection;
    for (bool FrozenFirst : {true, false}) {
        SCOPED_TRACE(FrozenFirst);
        TVectPicture Source;
        TLayer* Open = Source.Layers.front();
        TLayer* Other = Source.NewLayer(QStringLiteral("Two"));
        auto* A = new TLineObject(10, 0, 40, 10);
        auto* B = new TLineObject(20, 0, 50, 10);
        Open->AddObject(A);
        Other->AddObject(B);
        Source.NewLayer(QStringLiteral("Three"))->AddObject(new TLineObject(0, 30, 20, 40));
        Source.GroupLayer->AddObject(new TGroupObject({A, B}));
        (FrozenFirst ? Open : Other)->SetFrozen(true);
        std::unique_ptr<TVectPicture> P = Loaded(Stored(Source));
        P->EnableUndo(true, true);
        const QByteArray Before = Stored(*P);
        P->SelectObject(P->GroupLayer->Objects->Obj(0), false);
        P->SelectObject(P->Layers[2]->Objects->Obj(0), true);
        P->MirrorRight(0);
        const QByteArray After = Stored(*P);
        ASSERT_EQ(P->GroupLayer->Objects->Count(), 2);
        P->UndoList->Undo();
        EXPECT_TRUE(SameBytes(Stored(*P), Before));
        EXPECT_TRUE(P->Layers[FrozenFirst ? 0 : 1]->Frozen());
        P->RedoList->Redo();
        EXPECT_TRUE(SameBytes(Stored(*P), After));
        P->UndoList->Undo();
        EXPECT_TRUE(SameBytes(Stored(*P), Before));
        SetGraphClipBoard(nullptr);
    }
    MakeGroupFromSelection = nullptr;
}

// A label in a group standing on a line outside it: deleting the line takes the label off it without
// taking the label (it stays with its group, or goes with it); undo links it to the line again.
TEST(GroupObjectUndo, AGroupedLabelGetsItsDeletedHostBack) {
    struct TCase {
        const char* Name;
        bool WithGroup;  // the group deleted too, after the line
    } const Cases[] = {{"line deleted alone", false}, {"line, then the group", true}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TVectPicture Source;
        TLayer* L = Source.Layers.front();
        auto* Line = new TLineObject(0, 0, 40, 0);
        auto* Other = new TLineObject(0, 30, 40, 30);
        auto* Label = new TLabelObject(10, 0, 30, -20);
        for (TGraphObject* O : {static_cast<TGraphObject*>(Line), static_cast<TGraphObject*>(Other), static_cast<TGraphObject*>(Label)})
            L->AddObject(O);
        Label->SetAttachedTo(Line);
        Source.GroupLayer->AddObject(new TGroupObject({Other, Label}));
        std::unique_ptr<TVectPicture> P = Loaded(Stored(Source));
        TGraphObject* PLine = P->Layers.front()->Objects->Obj(0);
        TGraphObject* PLabel = P->Layers.front()->Objects->Obj(2);
        ASSERT_EQ(PLabel->Host, PLine);
        P->EnableUndo(true, true);
        const QByteArray Before = Stored(*P);
        P->SelectObject(PLine, false);
        if (C.WithGroup) P->SelectObject(P->GroupLayer->Objects->Obj(0), true);
        P->DeleteSelection();
        EXPECT_EQ(PLabel->Host, nullptr);
        const QByteArray After = Stored(*P);
        P->UndoList->Undo();
        EXPECT_EQ(PLabel->Host, PLine);
        EXPECT_TRUE(SameBytes(Stored(*P), Before));
        P->RedoList->Redo();
        EXPECT_TRUE(SameBytes(Stored(*P), After));
        P->UndoList->Undo();
        EXPECT_TRUE(SameBytes(Stored(*P), Before));
    }
}

// Groups a record puts on a user layer (one empty, one naming members) take no members there (only the
// groups of "G" do): they are not kept, the objects stay on their layer, and there is nothing to ungroup.
TEST(GroupObjectUndo, GroupsARecordPutsOnAUserLayerAreNotKept) {
    MakeGroupFromSelection = MakeGroupObjectFromSelection;
    TVectPicture Source;
    TLayer* L = Source.Layers.front();
    auto* A = new TLineObject(0, 0, 10, 10);
    auto* B = new TLineObject(20, 0, 30, 10);
    L->AddObject(A);
    L->AddObject(new TGroupObject(std::vector<TGraphObject*>{}));
    L->AddObject(B);
    L->AddObject(new TGroupObject({A, B}));
    std::unique_ptr<TVectPicture> P = Loaded(Stored(Source));
    TLayer* PL = P->Layers.front();
    ASSERT_EQ(PL->Objects->Count(), 2);
    for (Integer I = 0; I < 2; ++I) {
        EXPECT_NE(PL->Objects->Obj(I)->ObjClass, okGroup);
        EXPECT_EQ(PL->Objects->Obj(I)->OwnerGroup, nullptr);
    }
    P->EnableUndo(true, true);
    const QByteArray Before = Stored(*P);
    SelectAll(*P);
    P->UnGroupSelection();
    EXPECT_EQ(P->UndoList->Count(), 0);
    EXPECT_TRUE(SameBytes(Stored(*P), Before));
    MakeGroupFromSelection = nullptr;
}

}  // namespace

namespace {
// Empty groups: one a record puts on a user layer (only the groups of "G" take members), a group of
// "G" whose only member is that one, and a group without members made in the drawing. None is kept or
// copied; a paste of nothing pastes nothing.
TEST(GroupObject, AGroupWithoutMembersIsNotKeptAndCopiesAsNothing) {
    TGroupFixture F;
    TMessageBoxTestSink Boxes;
    TTestShape* A = F.AddShape(F.A, 0, 0, 10, 10);
    TTestShape* B = F.AddShape(F.Base, 40, 5, 10, 20);
    auto* OnUserLayer = new TGroupObject(std::vector<TGraphObject*>{B});
    F.A->AddObject(OnUserLayer);
    F.GroupOf({OnUserLayer});
    F.GroupOf({A});
    TObjectStream S;
    F.Picture->Store(S);
    TObjectStream R;
    FillStream(R, StreamBytes(S));
    std::unique_ptr<TVectPicture> Back(TVectPicture::Load(R));
    Back->ResolveAfterLoad();
    Back->EnableUndo(true, true);
    std::vector<TGraphObject*> Groups;
    for (TLayer* L : Back->Layers)
        for (Integer I = 0; I < L->Objects->Count(); ++I)
            if (L->Objects->Obj(I)->ObjClass == okGroup) Groups.push_back(L->Objects->Obj(I));
    EXPECT_TRUE(Groups.empty());
    ASSERT_EQ(Back->GroupLayer->Objects->Count(), 1);
    EXPECT_EQ(dynamic_cast<TGroupObject*>(Back->GroupLayer->Objects->Obj(0))->Members().size(), 1u);

    // Selected with everything, copied and pasted: the copies of what is there.
    for (TLayer* L : Back->Layers)
        for (Integer I = 0; I < L->Objects->Count(); ++I)
            if (!L->Objects->Obj(I)->OwnerGroup) Back->SelectObject(L->Objects->Obj(I), true);
    Back->SelectObject(Back->GroupLayer->Objects->Obj(0), true);
    ASSERT_TRUE(Back->CopySelection());
    Integer Objects = 0;
    for (TLayer* L : Back->Layers) Objects += L->Objects->Count();
    Back->PasteAt(100, 100);
    Integer Pasted = 0;
    for (TLayer* L : Back->Layers) Pasted += L->Objects->Count();
    EXPECT_EQ(Pasted, Objects + 2);
    EXPECT_EQ(Back->GroupLayer->Objects->Count(), 2);
    EXPECT_EQ(Back->UndoList->Count(), 1);

    // A group that has no members: copying it copies nothing, and there is nothing to paste.
    auto* Empty = new TGroupObject();
    Back->GroupLayer->AddObject(Empty);
    TObjectStream Before;
    Back->Store(Before);
    Back->DeselectAll();
    Back->SelectObject(Empty, false);
    EXPECT_FALSE(Back->CopySelection());
    EXPECT_EQ(GraphClipBoard(), nullptr);
    Back->PasteAt(100, 100);
    EXPECT_EQ(Back->UndoList->Count(), 1);
    TObjectStream After;
    Back->Store(After);
    EXPECT_TRUE(SameBytes(StreamBytes(After), StreamBytes(Before)));
    EXPECT_EQ(Boxes.Count(), 0);
    SetGraphClipBoard(nullptr);
}
}  // namespace
