// Undo and redo on a drawing of the real object classes (the drawing of every class: groups, a nested
// group, dimensions, pictures, marks, texts; with labels added on a line, a text and a mark): the faults
// one by one, then long random sequences of edits whose every state comes back byte for byte.
#include "MiscObjectsSupport.h"

#include "drawing/EllipseObjects.h"
#include "drawing/GraphClipBoard.h"
#include "drawing/GroupObject.h"
#include "drawing/LabelObjects.h"
#include "drawing/RectObjects.h"
#include "drawing/Selector.h"
#include "drawing/config/DrawConfig.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

QByteArray EveryClassBytes() {
    QFile F(QStringLiteral(":/tests/data/every_class.drw"));
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

struct TRealDrawing {
    std::unique_ptr<TVectPicture> P;
    TLabelObject* OnLine = nullptr;
    TLabelObject* OnText = nullptr;
    TLabelObject* OnMark = nullptr;

    explicit TRealDrawing(bool Undo = true) {
        MakeGroupFromSelection = MakeGroupObjectFromSelection;
        TObjectStream S;
        FillStream(S, EveryClassBytes());
        P.reset(TVectPicture::Load(S));
        P->ResolveAfterLoad();
        if (Undo) P->EnableUndo(true, true);
        OnLine = LabelOn(First("TLineObject"));
        OnText = LabelOn(First("TTextObject"));
        OnMark = LabelOn(First("TKotaObject"));
        Bytes();  // the first store drops loose connectors once
    }
    ~TRealDrawing() {
        P.reset();
        SetGraphClipBoard(nullptr);
    }
    TGraphObject* First(const char* Class) const {
        for (TLayer* L : P->Layers)
            for (Integer I = 0; I < L->Objects->Count(); ++I)
                if (L->Objects->Obj(I)->ClassName() == QLatin1String(Class)) return L->Objects->Obj(I);
        return nullptr;
    }
    TLabelObject* LabelOn(TGraphObject* Host) {
        EXPECT_NE(Host, nullptr);
        if (!Host) return nullptr;
        auto* L = new TLabelObject(Host->X, Host->Y, Host->X + 15, Host->Y - 12);
        Host->Layer->AddObject(L);
        L->SetAttachedTo(Host);
        EXPECT_EQ(L->Host, Host);
        return L;
    }
    TGroupObject* Group(Integer I) const { return dynamic_cast<TGroupObject*>(P->GroupLayer->Objects->Obj(I)); }
    QByteArray Bytes() {
        TObjectStream S;
        P->Store(S);
        return StreamBytes(S);
    }
    void Select(std::initializer_list<TGraphObject*> Objs) {
        P->DeselectAll();
        for (TGraphObject* O : Objs) P->SelectObject(O, true);
    }
    // Top-level objects of the user layers and "G".
    std::vector<TGraphObject*> TopLevel() const { return TopLevelObjects(*P); }
    // Moves the selection as the drawing window's keyboard move does, with its undo step.
    void MoveSelection(Integer DX, Integer DY) {
        if (!P->CanMove()) return;
        // A label moved on its own goes whole, as when its leader is grabbed.
        if (P->Selection.size() == 1)
            if (auto* L = dynamic_cast<TLabelObject*>(P->Selection.front())) L->Part = 0;
        P->BeginMove();
        P->ClampMoveDelta(DX, DY);
        auto* U = new TUndoMove(Integer(P->Selection.size()));
        U->DX = -DX;
        U->DY = -DY;
        P->UndoList->Add(U);
        for (TGraphObject* O : P->MovingObjects) O->OffsetBy(O->X, O->Y, DX, DY);
        U->AddSelection(P.get());
        P->EndMove();
    }
};

TEST(UndoRealClasses, DeletingOrPastingANestedGroupComesBackWithEveryMember) {
    TRealDrawing F;
    TGroupObject* Inner = F.Group(0);
    TGroupObject* Outer = F.Group(1);
    ASSERT_TRUE(Inner && Outer);
    ASSERT_EQ(Inner->OwnerGroup, Outer);
    const auto InnerMembers = Inner->Members(), OuterMembers = Outer->Members();
    ASSERT_EQ(OuterMembers.size(), 2u);

    F.Select({Outer});
    const QByteArray Before = F.Bytes();
    F.P->DeleteSelection();
    EXPECT_EQ(F.P->GroupLayer->Objects->Count(), 0);
    F.P->UndoList->Undo();
    EXPECT_TRUE(SameBytes(F.Bytes(), Before));
    EXPECT_EQ(Outer->Members(), OuterMembers);
    EXPECT_EQ(Inner->Members(), InnerMembers);
    // Stored and read again the grouping is still there (a group without members would be dropped).
    {
        TObjectStream S;
        FillStream(S, Before);
        std::unique_ptr<TVectPicture> Again(TVectPicture::Load(S));
        EXPECT_EQ(Again->GroupLayer->Objects->Count(), 2);
    }
    F.P->RedoList->Redo();
    F.P->UndoList->Undo();
    EXPECT_TRUE(SameBytes(F.Bytes(), Before));

    // A pasted copy undone and redone comes back grouped as it was pasted.
    F.Select({Outer});
    ASSERT_TRUE(F.P->CopySelection());
    F.P->PasteAt(-100, 150);
    ASSERT_EQ(F.P->GroupLayer->Objects->Count(), 4);
    const QByteArray Pasted = F.Bytes();
    F.P->UndoList->Undo();
    EXPECT_TRUE(SameBytes(F.Bytes(), Before));
    F.P->RedoList->Redo();
    EXPECT_TRUE(SameBytes(F.Bytes(), Pasted));
    ASSERT_EQ(F.P->GroupLayer->Objects->Count(), 4);
    for (Integer I = 2; I < 4; ++I) EXPECT_EQ(F.Group(I)->Members().size(), 2u) << I;
}

TEST(UndoRealClasses, UndoneDeletionsGiveTheLabelsTheirHostsBack) {
    TRealDrawing F;
    for (TLabelObject* L : {F.OnLine, F.OnText, F.OnMark}) {
        TGraphObject* Host = L->Host;
        ASSERT_NE(Host, nullptr);
        SCOPED_TRACE(Host->ClassName().toStdString());
        const QByteArray Before = F.Bytes();
        // The host deleted takes its label along; the label deleted alone leaves its host.
        for (TGraphObject* Deleted : {Host, static_cast<TGraphObject*>(L)}) {
            F.Select({Deleted});
            F.P->DeleteSelection();
            F.P->UndoList->Undo();
            EXPECT_EQ(L->Host, Host);
            EXPECT_TRUE(Host->IsDependent(L));
            EXPECT_TRUE(SameBytes(F.Bytes(), Before));
            EXPECT_EQ(L->RefIndex, Host->Number);
            F.P->RedoList->Redo();
            F.P->UndoList->Undo();
            EXPECT_EQ(L->Host, Host);
        }
    }
}

// A deleted host takes its labels along, but not those the deletion leaves in the drawing (on a frozen
// layer, or members of a group that stays): they let go of the host, and the undone deletion gives it
// back to them. A label and a text label on a line, a text, a mark and a relative insertion point, the
// host deleted alone and with its group.
TEST(UndoRealClasses, UndoneDeletionsGiveTheLabelsTheyLeftBehindTheirHosts) {
    struct TCase {
        const char* Name;
        bool Frozen, LabelGrouped, HostGrouped;
    };
    const TCase Cases[] = {
        {"label on a frozen layer", true, false, false},
        {"label grouped", false, true, false},
        {"label grouped, on a frozen layer", true, true, false},
        {"label on a frozen layer, host deleted with its group", true, false, true},
        {"label grouped, host deleted with its group", false, true, true},
    };
    for (const TCase& C : Cases)
        for (const char* HostClass : {"TLineObject", "TTextObject", "TKotaObject", "TRelativeInsertionPointObject"})
            for (bool Text : {false, true}) {
                SCOPED_TRACE(std::string(C.Name) + (Text ? ", text label on " : ", label on ") + HostClass);
                TRealDrawing F;
                TGraphObject* Host = F.First(HostClass);
                ASSERT_NE(Host, nullptr);
                TLayer* Labels = F.P->NewLayer(QStringLiteral("Opisy"));
                const Integer X = Host->X, Y = Host->Y;
                TLabelObject* L =
                    Text ? new TTextLabelObject(X, Y, X + 15, Y - 12) : new TLabelObject(X, Y, X + 15, Y - 12);
                Labels->AddObject(L);
                L->SetAttachedTo(Host);
                ASSERT_EQ(L->Host, Host);
                // Each grouped with an object of its own layer (a rectangle beside the label).
                auto GroupWith = [&](TGraphObject* O, TGraphObject* Other) {
                    F.Select({O, Other});
                    F.P->GroupSelection();
                    ASSERT_NE(O->OwnerGroup, nullptr);
                };
                if (C.LabelGrouped) {
                    auto* Beside = new TRectangleObject(L->X + 40, L->Y, L->X + 60, L->Y + 10);
                    Labels->AddObject(Beside);
                    GroupWith(L, Beside);
                }
                if (C.HostGrouped) {
                    auto* Beside = new TRectangleObject(Host->X + 40, Host->Y, Host->X + 60, Host->Y + 10);
                    Host->Layer->AddObject(Beside);
                    GroupWith(Host, Beside);
                }
                if (C.Frozen) Labels->SetFrozen(true);
                F.P->ClearUndo();
                F.P->ClearRedo();
                const QByteArray Before = F.Bytes();
                TGraphObject* Deleted = C.HostGrouped ? Host->OwnerGroup : Host;
                F.Select({Deleted});
                F.P->DeleteSelection();
                ASSERT_EQ(L->Layer, Labels);
                EXPECT_EQ(L->Host, nullptr);
                F.P->UndoList->Undo();
                EXPECT_EQ(L->Host, Host);
                EXPECT_TRUE(Host->IsDependent(L));
                EXPECT_TRUE(SameBytes(F.Bytes(), Before));
                F.P->RedoList->Redo();
                EXPECT_EQ(L->Host, nullptr);
                F.P->UndoList->Undo();
                EXPECT_EQ(L->Host, Host);
                EXPECT_TRUE(SameBytes(F.Bytes(), Before));
            }
}

// A label's handles dragged as the window drags them (the step keeping the shapes): whether the label lets
// go of its host when a move starts depends on the part the last hit test left, which may differ between
// the drag and its undo. Every part at the drag against every part at the undo and redo, for each handle
// of a label on a line, a text and a mark: undo and redo give the bytes, and the host, back.
TEST(UndoRealClasses, AHandleDragsUndoKeepsTheLabelsHostWhateverTheLastHitTestLeft) {
    TRealDrawing F;
    for (TLabelObject* L : {F.OnLine, F.OnText, F.OnMark}) {
        TGraphObject* Host = L->Host;
        ASSERT_NE(Host, nullptr);
        for (Byte DragPart : {0, 1, 2})
            for (Byte UndoPart : {0, 1, 2})
                for (size_t K = 0; K < 2; ++K) {
                    SCOPED_TRACE(testing::Message() << Host->ClassName().toStdString() << ", handle " << K << ", part "
                                                    << int(DragPart) << " at the drag, " << int(UndoPart) << " at the undo");
                    ASSERT_EQ(L->Host, Host);
                    F.Select({L});
                    F.P->UpdateSelectors();
                    std::vector<TSelector*> Hs;
                    for (Integer I = 0; I < F.P->SelectionLayer->Objects->Count(); ++I)
                        if (auto* S = dynamic_cast<TSelector*>(F.P->SelectionLayer->Objects->Obj(I)); S && S->Owner == L)
                            Hs.push_back(S);
                    ASSERT_EQ(Hs.size(), 2u);
                    const QByteArray Before = F.Bytes();
                    delete F.P->DragCopy;
                    F.P->DragCopy = nullptr;
                    Hs[K]->Clone(nullptr, nullptr, F.P->DragCopy);
                    auto* Copy = static_cast<TSelector*>(F.P->DragCopy);
                    L->Part = DragPart;
                    auto* U = new TUndoMovePoint(L, Copy->Index, Copy->HandleAngle);
                    U->NewX = U->DX = Copy->X;
                    U->NewY = U->DY = Copy->Y;
                    F.P->BeginMove();
                    U->KeepShapes();
                    F.P->UndoList->Add(U);
                    const TPoint From{Copy->X, Copy->Y};
                    Integer DX = 9, DY = -5;
                    F.P->ClampMoveDelta(DX, DY);
                    Copy->DragBy(From.X + DX, From.Y + DY, DX, DY);
                    U->DX = From.X - Copy->X;
                    U->DY = From.Y - Copy->Y;
                    F.P->EndMove();
                    delete F.P->DragCopy;
                    F.P->DragCopy = nullptr;
                    const QByteArray After = F.Bytes();
                    TGraphObject* HostAfter = L->Host;
                    for (int Round = 0; Round < 2; ++Round) {
                        L->Part = UndoPart;
                        F.P->UndoList->Undo();
                        EXPECT_EQ(L->Host, Host) << "undo, round " << Round;
                        EXPECT_TRUE(SameBytes(F.Bytes(), Before)) << "undo, round " << Round;
                        L->Part = UndoPart;
                        F.P->RedoList->Redo();
                        EXPECT_EQ(L->Host, HostAfter) << "redo, round " << Round;
                        EXPECT_TRUE(SameBytes(F.Bytes(), After)) << "redo, round " << Round;
                    }
                    F.P->UndoList->Undo();
                    if (L->Host != Host) L->SetAttachedTo(Host);
                    F.P->ClearUndo();
                    F.P->ClearRedo();
                }
    }
}

TEST(UndoRealClasses, AfterUndoOfAnUngroupTheGroupIsTheSelection) {
    TRealDrawing F;
    TGroupObject* Outer = F.Group(1);
    F.Select({Outer});
    F.P->UnGroupSelection();
    F.P->UndoList->Undo();
    ASSERT_EQ(Outer->Layer, F.P->GroupLayer);
    ASSERT_FALSE(F.P->Selection.empty());
    EXPECT_EQ(F.P->Selection.front(), Outer);
    EXPECT_EQ(Outer->PaintMode, pmSelected);
    EXPECT_TRUE(F.P->CanDelete());
    EXPECT_TRUE(F.P->CanMove());
    F.P->DeleteSelection();
    EXPECT_EQ(F.P->GroupLayer->Objects->Count(), 0);
}

TEST(UndoRealClasses, UndoOfAGroupingKeepsTheGroupsThatWereThere) {
    TRealDrawing F;
    TGroupObject* Outer = F.Group(1);
    const QByteArray Before = F.Bytes();
    F.Select({Outer, F.OnLine->Host});
    F.P->GroupSelection();
    ASSERT_EQ(Outer->OwnerGroup, F.Group(2));
    const QByteArray Grouped = F.Bytes();
    F.P->UndoList->Undo();
    EXPECT_EQ(F.P->GroupLayer->Objects->Count(), 2);
    EXPECT_EQ(Outer->Members().size(), 2u);
    EXPECT_TRUE(SameBytes(F.Bytes(), Before));
    F.P->RedoList->Redo();
    EXPECT_TRUE(SameBytes(F.Bytes(), Grouped));
}

// Dissolved groups belong to the step that can bring them back and die with it; without undo at once.
// (A group left behind shows as a leak when the test program ends in the sanitizer build.)
TEST(UndoRealClasses, DissolvedGroupsDieWithTheirStep) {
    {
        TRealDrawing F(false);
        F.Select({F.Group(1)});
        F.P->UnGroupSelection();
        EXPECT_EQ(F.P->GroupLayer->Objects->Count(), 1);
    }
    {
        TRealDrawing F;
        F.Select({F.Group(1)});
        F.P->UnGroupSelection();
        F.P->ClearUndo();
        EXPECT_EQ(F.P->GroupLayer->Objects->Count(), 1);
    }
    {
        TRealDrawing F;
        F.Select({F.Group(1), F.OnText->Host});
        F.P->GroupSelection();
        F.P->UndoList->Undo();  // the new group is held by the redo step
        F.Select({F.OnLine});
        F.P->DeleteSelection();  // which a new step drops
        EXPECT_EQ(F.P->RedoList->Count(), 0);
    }
    {
        TRealDrawing F;  // and the drawing closed with the step still there
        F.Select({F.Group(1)});
        F.P->UnGroupSelection();
    }
}

// Long random sequences of select, move, group, ungroup, delete, copy and paste, cut, mirrored copy,
// undo and redo: after each step the drawing's bytes are kept; every undo and redo must give the bytes
// of the state it returns to, and at the end undoing everything and redoing everything passes every
// state again.
TEST(UndoRealClasses, RandomEditSequencesComeBackStateByState) {
    for (unsigned Seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(Seed);
        TRealDrawing F;
        std::mt19937 Rng(Seed);
        auto Pick = [&](size_t N) { return size_t(std::uniform_int_distribution<size_t>(0, N - 1)(Rng)); };
        std::vector<QByteArray> States{F.Bytes()};
        size_t Cur = 0;
        for (int Step = 0; Step < 60; ++Step) {
            const size_t Op = Pick(10);
            SCOPED_TRACE(testing::Message() << "step " << Step << ", operation " << Op);
            const Integer Steps = F.P->UndoList->Count();
            // Most edits act on a fresh selection of one to three objects.
            if (Op == 0 || (Op < 8 && Pick(3) > 0)) {
                const std::vector<TGraphObject*> Top = F.TopLevel();
                F.P->DeselectAll();
                for (size_t K = 1 + Pick(3); K > 0 && !Top.empty(); --K) F.P->SelectObject(Top[Pick(Top.size())], false);
            }
            switch (Op) {
            case 0: continue;
            case 1: F.MoveSelection(Integer(Pick(41)) - 20, Integer(Pick(41)) - 20); break;
            case 2: F.P->GroupSelection(); break;
            case 3: F.P->UnGroupSelection(); break;
            case 4: F.P->DeleteSelection(); break;
            case 5:
                if (F.P->CopySelection()) F.P->PasteAt(Integer(Pick(200)) - 100, Integer(Pick(200)));
                break;
            case 6: F.P->CutSelection(); break;
            case 7: F.P->MirrorRight(0); break;
            case 8:
                if (F.P->CanUndo()) {
                    F.P->UndoList->Undo();
                    ASSERT_GT(Cur, 0u);
                    --Cur;
                    ASSERT_TRUE(SameBytes(F.Bytes(), States[Cur])) << "undo";
                }
                continue;
            default:
                if (F.P->CanRedo()) {
                    F.P->RedoList->Redo();
                    ++Cur;
                    ASSERT_LT(Cur, States.size());
                    ASSERT_TRUE(SameBytes(F.Bytes(), States[Cur])) << "redo";
                }
                continue;
            }
            const QByteArray Now = F.Bytes();
            if (F.P->UndoList->Count() == Steps) {
                // Nothing recorded: nothing changed.
                ASSERT_TRUE(SameBytes(Now, States[Cur]));
                continue;
            }
            ASSERT_EQ(F.P->UndoList->Count(), Steps + 1);
            States.resize(Cur + 1);
            States.push_back(Now);
            ++Cur;
            ASSERT_EQ(F.P->RedoList->Count(), 0);
        }
        while (F.P->CanUndo()) {
            F.P->UndoList->Undo();
            ASSERT_GT(Cur, 0u);
            --Cur;
            ASSERT_TRUE(SameBytes(F.Bytes(), States[Cur])) << "undo all";
        }
        EXPECT_EQ(Cur, 0u);
        while (F.P->CanRedo()) {
            F.P->RedoList->Redo();
            ++Cur;
            ASSERT_LT(Cur, States.size());
            ASSERT_TRUE(SameBytes(F.Bytes(), States[Cur])) << "redo all";
        }
        EXPECT_EQ(Cur, States.size() - 1);
    }
}

}  // namespace

// A move the drawing area's edge swallows whole changes nothing and records no step, by the keys' way (one
// step) and the mouse's (two): the objects' end of the move neither widens a collapsed ellipse, arc or
// triangle nor deletes a zero-length line. Before, each did, recorded in the step before,
// an unrelated one, whose undo then gave back more than it did.
TEST(UndoRealClasses, AMoveSwallowedWholeLeavesCollapsedShapesAsTheyAre) {
    struct TCase {
        const char* Name;
        std::function<TGraphObject*()> Make;
    };
    const TCase Cases[] = {
        {"ellipse collapsed across", [] { return new TEllipseObject(0, 0, 0, 40); }},
        {"ellipse collapsed along", [] { return new TEllipseObject(0, 0, 40, 0); }},
        {"arc collapsed", [] { return new TArcObject(0, 0, 0, 40); }},
        {"zero-length line", [] { return new TLineObject(0, 0, 0, 0); }},
        {"triangle on an axis",
         [] {
             auto* T = new TTriangleObject(0, 0);
             T->dX = 0;
             T->dY = 30;
             T->dX3 = 0;
             T->dY3 = 15;
             T->UpdateLineData();
             return T;
         }},
    };
    const TGlobalDrawConfig* G = GlobalDrawConfig();
    const Integer Shrink = G && G->ConnSupport ? G->DefaultAutoConnectDist : 0;
    const Integer Edge = 32000 - DrawState().WorldOffset - 5;
    auto Bytes = [](TVectPicture& P) {
        TObjectStream S;
        P.Store(S);
        return StreamBytes(S);
    };
    // The window's move: the step dropped when nothing moved, else going back by what moved.
    auto Move = [](TVectPicture& P, std::vector<TPoint> Ways) {
        P.BeginMove();
        auto* U = new TUndoMove(Integer(P.Selection.size()));
        P.UndoList->Add(U);
        for (TPoint W : Ways) {
            P.ClampMoveDelta(W.X, W.Y);
            for (TGraphObject* O : P.MovingObjects) O->OffsetBy(O->X, O->Y, W.X, W.Y);
        }
        if (P.MoveDone == TPoint{0, 0} && P.UndoList->Last() == U) {
            P.UndoList->AtFree(P.UndoList->Count() - 1);
        } else {
            U->DX = -P.MoveDone.X;
            U->DY = -P.MoveDone.Y;
            U->AddSelection(&P);
        }
        P.EndMove();
    };
    for (const TCase& C : Cases)
        for (bool Mouse : {false, true}) {
            SCOPED_TRACE(testing::Message() << C.Name << (Mouse ? ", mouse" : ", keys"));
            TVectPicture P;
            P.EnableUndo(true, true);
            auto* Other = new TLineObject(-100, -100, -50, -100);
            P.BaseLayer->AddObject(Other);
            TGraphObject* O = C.Make();
            P.BaseLayer->AddObject(O);
            // The box of the move (its area less the connection distance) ends exactly at the edge.
            TUpdateRegion Area;
            O->AddToRegion(&Area);
            O->MoveBy(Edge + Shrink - Area.Right, 0);
            const QByteArray First = Bytes(P);
            P.DeselectAll();
            P.SelectObject(Other, false);
            Move(P, {TPoint{5, 0}});
            ASSERT_EQ(P.UndoList->Count(), 1);
            const QByteArray Before = Bytes(P);
            P.DeselectAll();
            P.SelectObject(O, false);
            Move(P, Mouse ? std::vector<TPoint>{{4, 0}, {3, 0}} : std::vector<TPoint>{{5, 0}});
            EXPECT_EQ(P.BaseLayer->Objects->IndexOf(O), 1);
            EXPECT_EQ(P.UndoList->Count(), 1);
            EXPECT_TRUE(SameBytes(Bytes(P), Before));
            P.UndoList->Undo();
            EXPECT_TRUE(SameBytes(Bytes(P), First)) << "the step before";
        }
}
