// Every change of the drawing made through the window is one undo step, and nothing else is: random
// drawings of every host class with marks, labels and text labels on them, groups, frozen and hidden
// layers, edited by random mouse drags (of the selection, of handles, Ctrl copy-drags, Esc on the way,
// out and back, one-pixel jiggles), keys, layer commands, undo and redo (EditSequences.h, which the fuzz
// target drawwnd runs from the fuzzer's bytes). After every edit the stored bytes changed exactly when
// one step was added and the drawing was marked; an edit that changed nothing keeps the redo list; undo
// all and redo all give back every state byte for byte. Then the faults the sequences found, each alone.
#include "editor/window/DrawWnd.h"
#include "editor/window/EditorTools.h"

#include "drawing/DimObject.h"
#include "drawing/DrawState.h"
#include "drawing/EllipseObjects.h"
#include "drawing/GraphClipBoard.h"
#include "drawing/GroupObject.h"
#include "drawing/KotaObjects.h"
#include "drawing/LabelObjects.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/PointObjects.h"
#include "drawing/RectObjects.h"
#include "drawing/Selector.h"
#include "drawing/Undo.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "platform/forms/Forms.h"
#include "platform/windows/TestServices.h"
#include "platform/windows/WinApi.h"

#include "EditSequences.h"
#include "HostClasses.h"
#include "UndoWindow.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <string>

namespace {

testing::AssertionResult SameBytes(const QByteArray& Got, const QByteArray& Expected) {
    if (Got == Expected) return testing::AssertionSuccess();
    qsizetype I = 0;
    while (I < Got.size() && I < Expected.size() && Got[I] == Expected[I]) ++I;
    return testing::AssertionFailure() << Got.size() << " bytes, expected " << Expected.size() << "; first difference at "
                                       << I << ": " << Got.mid(I, 24).toHex().toStdString() << " instead of "
                                       << Expected.mid(I, 24).toHex().toStdString();
}

// The window as the undo tests open it, a new drawing in it; the sequences' choices from a seeded
// generator, their hosts the twelve classes of HostClasses() and a relative insertion point.
class DrawWndEditSteps : public testing::Test, public TEditSequence {
protected:
    void SetUp() override {
        ResetTestServices();
        Application->ResetTerminated();
        Config = GlobalDrawConfig();
        ASSERT_NE(Config, nullptr);
        Config->SetDefaults();
        Config->SelMode = smSelect;
        DrawState().ToolCursorId = 6;
        DrawState().PickKinds.reset();
        DrawState().PickKinds.set(255);
        MakeGroupFromSelection = MakeGroupObjectFromSelection;
        W = OpenUndoWindow(Form, [this](TDrawWnd* Wnd) {
            W = Wnd;
            Fresh();
        });
        SetModalHook([](const TModalEvent& E) {
            if (E.Kind == TModalKind::MessageBox && E.Phase == TModalPhase::Opened) E.Close(IDOK);
        });
    }
    void TearDown() override {
        InputKey(VK_CONTROL, false);
        Application->ProcessMessages();
        SetGraphClipBoard(nullptr);
        Config->ConstructedObject = nullptr;
        FreeObject(Form);
        Application->ProcessMessages();
        delete Pic;
        Config->SetDefaults();
        ResetTestServices();
    }
    void Fresh() {
        TVectPicture* Old = Pic;
        Pic = new TVectPicture();
        Pic->ZeroPosY = 0;
        W->SetPicture(Pic);
        delete Old;
        SetGraphClipBoard(nullptr);
    }

    size_t Pick(size_t N) override { return size_t(std::uniform_int_distribution<size_t>(0, N - 1)(Rng)); }
    TGraphObject* MakeHost(size_t Class, Integer X, Integer Y) override {
        if (Class < HostClasses().size()) return HostClasses()[Class].Make(X, Y);
        return new TRelativeInsertionPointObject(X, Y);
    }

    // Random sequences from each seed, each of Edits edits at most.
    void Sequences(unsigned FirstSeed, unsigned Count, int Edits);

    std::mt19937 Rng;
};

// Each group of seeds is its own CTest entry.
class DrawWndEditStepsB : public DrawWndEditSteps {};
class DrawWndEditStepsC : public DrawWndEditSteps {};

// The faults the random sequences found, each shown alone.
class DrawWndEditStepCases : public DrawWndEditSteps {
protected:
    struct TBefore {
        QByteArray Bytes;
        Integer Steps, Redo;
        bool Marked;
    };
    TBefore Take(bool Marked) {
        TBefore B{Bytes(), Pic->UndoList->Count(), Pic->RedoList->Count(), Marked};
        Pic->Modified = Marked;
        return B;
    }
    // After an edit from B: changed exactly when one step was added and the drawing marked, the step's
    // undo giving B back and its redo the edit's bytes; unchanged, the lists and the flag as they were.
    testing::AssertionResult OneStepExactlyWhenChanged(const TBefore& B, bool& Changed) {
        const bool Marked = Pic->Modified;
        const QByteArray Now = Bytes();
        const Integer Added = Pic->UndoList->Count() - B.Steps;
        Changed = Now != B.Bytes;
        if (!Changed) {
            if (Added != 0) return testing::AssertionFailure() << "a step for an edit that changed nothing";
            if (Pic->RedoList->Count() != B.Redo) return testing::AssertionFailure() << "the redo list changed";
            if (Marked != B.Marked) return testing::AssertionFailure() << "the flag changed";
            return testing::AssertionSuccess();
        }
        if (Added != 1) return testing::AssertionFailure() << "a change with " << Added << " steps";
        if (!Marked) return testing::AssertionFailure() << "a change not marked";
        Command(WM_UNDO);
        if (testing::AssertionResult R = SameBytes(Bytes(), B.Bytes); !R) return R << " (undo)";
        Command(0xFCD);
        if (testing::AssertionResult R = SameBytes(Bytes(), Now); !R) return R << " (redo)";
        return testing::AssertionSuccess();
    }
};
class DrawWndEditStepCasesB : public DrawWndEditStepCases {};
class DrawWndEditStepCasesC : public DrawWndEditStepCases {};
class DrawWndEditStepCasesD : public DrawWndEditStepCases {};

void DrawWndEditSteps::Sequences(unsigned FirstSeed, unsigned Count, int Edits) {
    for (unsigned Seed = FirstSeed; Seed < FirstSeed + Count; ++Seed) {
        SCOPED_TRACE(testing::Message() << "seed " << Seed);
        Fresh();
        Rng.seed(Seed);
        Build();
        ASSERT_TRUE(RunEdits(Edits)) << Failure;
    }
    for (size_t I = 0; I < Kinds.size(); ++I) {
        EXPECT_GT(Kinds[I], 0u) << KindNames[I];
        RecordProperty(KindNames[I], int(Kinds[I]));
    }
}

}  // namespace

TEST_F(DrawWndEditSteps, EveryChangeIsOneStepAndNothingElseIs) { Sequences(1, 16, 30); }
TEST_F(DrawWndEditStepsB, EveryChangeIsOneStepAndNothingElseIs) { Sequences(101, 16, 30); }
TEST_F(DrawWndEditStepsC, EveryChangeIsOneStepAndNothingElseIs) { Sequences(201, 16, 30); }

// A label's leader handle (at its start on the host) dragged by one pixel each way, the pointer coming to
// it over the leader or over the box (the part the label's rule reads): whether the label lets go of its
// host is decided at the end of the drag, and the step with it. On every host class, labels and text
// labels. Before, the step was judged before the drag's end let the label go: no step, the drawing left
// unmarked, and Undo took back the edit before.
TEST_F(DrawWndEditStepCases, AOnePixelDragOfALabelsLeaderHandleIsOneStepExactlyWhenItChangesTheDrawing) {
    int Changes = 0, Cases = 0;
    for (size_t Class = 0; Class < HostClassCount(); ++Class)
        for (const bool Text : {false, true}) {
            SCOPED_TRACE(testing::Message() << (Class < HostClasses().size() ? HostClasses()[Class].Name : "relative insertion point")
                                            << (Text ? ", text label" : ", label"));
            Fresh();
            TGraphObject* Host = MakeHost(Class, -20, -20);
            Pic->BaseLayer->AddObject(Host);
            TLabelObject* L = Text ? new TTextLabelObject(-15, -15, 40, 60) : new TLabelObject(-15, -15, 40, 60);
            if (Text) L->SetTextValue(QStringLiteral("Opis"));
            Pic->BaseLayer->AddObject(L);
            L->SetAttachedTo(Host);
            ASSERT_EQ(L->Host, Host);
            Application->ProcessMessages();
            for (const TPoint D : {TPoint{1, 0}, TPoint{0, 1}, TPoint{-1, 0}, TPoint{0, -1}})
                for (const bool OverBox : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "by " << D.X << ", " << D.Y << (OverBox ? ", over the box" : ", over the leader"));
                    Select({L});
                    Pic->UpdateSelectors();
                    Application->ProcessMessages();
                    const TPoint At{L->X, L->Y};
                    const TRect Box = L->GetLabelBox();
                    const TPoint Over = OverBox ? TPoint{(Box.Left + Box.Right) / 2, (Box.Top + Box.Bottom) / 2}
                                                : TPoint{L->X + L->dX / 2, L->Y + L->dY / 2};
                    for (const TPoint P : {Over, At}) {
                        InputMouseMove(Screen(P));
                        Application->ProcessMessages();
                    }
                    auto* H = dynamic_cast<TSelector*>(Pic->HotObject);
                    if (!H || H->Owner != L || H->Index != 1) continue;  // the host's own place under it
                    const TBefore B = Take((Cases & 1) == 0);
                    DragAlong({At, TPoint{At.X + Pixels(D.X), At.Y + Pixels(D.Y)}}, false, {});
                    bool Changed = false;
                    EXPECT_TRUE(OneStepExactlyWhenChanged(B, Changed));
                    Changes += Changed;
                    ++Cases;
                    // Back to the label on its host for the next case.
                    while (W->CanUndo()) Command(WM_UNDO);
                    Pic->ClearRedo();
                    if (L->Host != Host) L->SetAttachedTo(Host);
                }
        }
    EXPECT_GT(Cases, 100);
    EXPECT_GT(Changes, 0);
}

// Edits that change nothing keep the redo list (and leave no step, and the flag as it was): the selection
// or a handle dragged out and back, with Esc on the way or not, a one-pixel jiggle of the selection that
// snapping takes back, a click, a key's step of a handle at the drawing area's edge. Before, the step was
// added as the drag started, which emptied the redo list, and dropped at the release.
TEST_F(DrawWndEditStepCases, EditsThatChangeNothingKeepTheRedoList) {
    auto Make = [&] {
        Fresh();
        auto* Line = new TLineObject(0, 0, 60, 0);
        Pic->BaseLayer->AddObject(Line);
        auto* Mark = new TKotaObject(0, 0);
        Pic->BaseLayer->AddObject(Mark);
        Mark->SetAttachedTo(Line);
        auto* Label = new TLabelObject(5, 5, 25, 60);
        Pic->BaseLayer->AddObject(Label);
        Label->SetAttachedTo(Line);
        const Integer Edge = Pic->XLimit() - DrawState().WorldOffset - 5;
        auto* AtEdge = new TLineObject(Edge - 40, 0, Edge, 0);
        Pic->BaseLayer->AddObject(AtEdge);
        auto* Other = new TRectangleObject(-150, -120, -100, -90);
        Pic->BaseLayer->AddObject(Other);
        Application->ProcessMessages();
        // A step to redo: the rectangle moved and the move undone.
        Select({Other});
        InputMouseMove(Screen(TPoint{-215, -165}));
        CtrlArrow(VK_RIGHT);
        Command(WM_UNDO);
        EXPECT_EQ(Pic->RedoList->Count(), 1);
        return std::make_tuple(Line, Label, AtEdge);
    };
    auto Esc = [] {
        InputKeyPress(VK_ESCAPE);
        Application->ProcessMessages();
    };
    auto OnHandle = [&](TGraphObject* Obj, TPoint At) {
        Select({Obj});
        Pic->UpdateSelectors();
        Application->ProcessMessages();
        for (const TPoint P : {TPoint{At.X - Pixels(12), At.Y + Pixels(9)}, At}) {
            InputMouseMove(Screen(P));
            Application->ProcessMessages();
        }
        auto* S = dynamic_cast<TSelector*>(Pic->HotObject);
        EXPECT_TRUE(S && S->Owner == Obj);
        return At;
    };
    auto PickOf = [&](TGraphObject* Obj) {
        Select({Obj});
        const TPoint P = PickPoint(Obj);
        EXPECT_NE(P.X, EmptyInt);
        return P;
    };
    auto OutAndBack = [&](TPoint At, std::function<void()> Midway) {
        DragAlong({At, TPoint{At.X + Pixels(15), At.Y + Pixels(10)}, At}, false, std::move(Midway));
    };
    struct TCase {
        const char* Name;
        std::function<void(TLineObject*, TLabelObject*, TLineObject*)> Do;
    };
    const TCase Cases[] = {
        {"the selection dragged out and back", [&](TLineObject* L, TLabelObject*, TLineObject*) { OutAndBack(PickOf(L), {}); }},
        {"the selection dragged out and back with Esc", [&](TLineObject* L, TLabelObject*, TLineObject*) { OutAndBack(PickOf(L), Esc); }},
        {"a lone label dragged out and back", [&](TLineObject*, TLabelObject* B, TLineObject*) { OutAndBack(PickOf(B), {}); }},
        {"a handle dragged out and back", [&](TLineObject* L, TLabelObject*, TLineObject*) { OutAndBack(OnHandle(L, {60, 0}), {}); }},
        {"a handle dragged out and back with Esc", [&](TLineObject* L, TLabelObject*, TLineObject*) { OutAndBack(OnHandle(L, {60, 0}), Esc); }},
        {"a handle dragged past the area's edge",
         [&](TLineObject*, TLabelObject*, TLineObject* E) {
             W->ZoomToRect(E->X + E->dX - 220, -170, E->X + E->dX + 220, 170);
             Application->ProcessMessages();
             const TPoint At = OnHandle(E, {E->X + E->dX, 0});
             DragAlong({At, TPoint{At.X + Pixels(15), At.Y}}, false, {});
         }},
        {"a handle stepped by the keys past the area's edge",
         [&](TLineObject*, TLabelObject*, TLineObject* E) {
             W->ZoomToRect(E->X + E->dX - 220, -170, E->X + E->dX + 220, 170);
             Application->ProcessMessages();
             OnHandle(E, {E->X + E->dX, 0});
             CtrlArrow(VK_RIGHT);
         }},
        {"a click on the selection",
         [&](TLineObject* L, TLabelObject*, TLineObject*) {
             const TPoint At = PickOf(L);
             DragAlong({At}, false, {});
         }},
    };
    for (const TCase& C : Cases)
        for (const bool Marked : {false, true}) {
            SCOPED_TRACE(testing::Message() << C.Name << (Marked ? ", marked before" : ""));
            auto [Line, Label, AtEdge] = Make();
            const TBefore B = Take(Marked);
            C.Do(Line, Label, AtEdge);
            Config->SelMode = smSelect;
            W->ZoomToRect(-220, -170, 220, 170);
            Application->ProcessMessages();
            bool Changed = true;
            EXPECT_TRUE(OneStepExactlyWhenChanged(B, Changed));
            EXPECT_FALSE(Changed);
        }
}

// The layer command is a change like any other: one step, whose undo puts every object back on its layer
// in its place there, and whose redo moves them again. Before, it recorded none.
TEST_F(DrawWndEditStepCases, TheLayerCommandIsOneStep) {
    TLayer* Other = Pic->NewLayer(QStringLiteral("Opisy"));
    std::vector<TGraphObject*> Objs;
    for (Integer I = 0; I < 6; ++I) {
        auto* L = new TLineObject(-150 + 40 * I, -50, -130 + 40 * I, 20);
        (I % 2 ? Other : Pic->BaseLayer)->AddObject(L);
        Objs.push_back(L);
    }
    Application->ProcessMessages();
    for (TLayer* Target : {Other, Pic->BaseLayer}) {
        SCOPED_TRACE(Target == Other ? "onto the other layer" : "onto the base layer");
        Select({Objs[4], Objs[0], Objs[3]});
        Pic->SetActiveLayer(Target);
        const TBefore B = Take(false);
        W->ChangeLayer();
        Application->ProcessMessages();
        bool Changed = false;
        EXPECT_TRUE(OneStepExactlyWhenChanged(B, Changed));
        EXPECT_TRUE(Changed);
    }
}

// The redo of a deletion takes again what the deletion took, also from a layer frozen after the deletion
// was undone (the deletion passes over frozen layers, and its redo left the objects there: other bytes than
// the deletion's). Objects alone, a host with its label and mark, a group; the layer of the objects or of
// the label frozen.
TEST_F(DrawWndEditStepCasesB, TheRedoOfADeletionTakesWhatTheDeletionTookFromALayerFrozenSince) {
    struct TCase {
        const char* Name;
        bool Group;
        bool FreezeLabelsLayer;
    };
    const TCase Cases[] = {{"a host with its label and mark", false, false},
                           {"the label's layer frozen", false, true},
                           {"a group", true, false},
                           {"a group, the label's layer frozen", true, true}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Fresh();
        TLayer* Frozen = Pic->NewLayer(QStringLiteral("Opisy"));
        TLayer* LabelLayer = C.FreezeLabelsLayer ? Frozen : Pic->NewLayer(QStringLiteral("Inne"));
        auto* Host = new TLineObject(-50, 0, 50, 0);
        Frozen->AddObject(Host);
        auto* Label = new TLabelObject(-40, 5, -20, 60);
        LabelLayer->AddObject(Label);
        Label->SetAttachedTo(Host);
        auto* Mark = new TKotaObject(0, 0);
        Frozen->AddObject(Mark);
        Mark->SetAttachedTo(Host);
        auto* Rect = new TRectangleObject(80, -40, 120, -10);
        Frozen->AddObject(Rect);
        Application->ProcessMessages();
        Select({Host, Rect});
        if (C.Group) {
            Command(0xFDD);
            Pic->ClearUndo();
        }
        const QByteArray Before = Bytes();
        Command(WM_CLEAR);
        const QByteArray Deleted = Bytes();
        ASSERT_NE(Deleted, Before);
        Command(WM_UNDO);
        ASSERT_TRUE(SameBytes(Bytes(), Before));
        Frozen->SetFrozen(true);
        Command(0xFCD);
        EXPECT_TRUE(SameBytes(Bytes(), Deleted)) << "redo";
        Command(WM_UNDO);
        EXPECT_TRUE(SameBytes(Bytes(), Before)) << "undo after redo";
    }
}

// A mirrored copy whose copies come to nothing (a zero-length line, an empty rectangle, which delete
// themselves at the end of their move; objects on a layer frozen since they were selected) changes nothing: no step, the redo list and the flag as they were; with an ordinary
// object beside them, one step that undoes and redoes to the bytes. Before, the copy's deletion was
// joined to the paste's step, which stayed, and the paste emptied the redo list even when it pasted
// nothing.
TEST_F(DrawWndEditStepCasesB, AMirroredCopyThatComesToNothingChangesNothing) {
    struct TCase {
        const char* Name;
        std::function<TGraphObject*()> Make;
        bool Freeze, WithOrdinary;
    };
    const TCase Cases[] = {
        {"a zero-length line", [] { return new TLineObject(40, 30, 40, 30); }, false, false},
        {"an empty rectangle", [] { return new TRectangleObject(40, 30, 40, 30); }, false, false},
        {"a zero-length line beside a line", [] { return new TLineObject(40, 30, 40, 30); }, false, true},
        {"an empty rectangle beside a line", [] { return new TRectangleObject(40, 30, 40, 30); }, false, true},
        {"a line on a frozen layer", [] { return new TLineObject(40, 30, 70, 50); }, true, false},
    };
    int Kept = 0;
    for (const TCase& C : Cases)
        for (const UINT Cmd : {0xFE1u, 0xFE2u, 0xFE3u, 0xFE4u})
            for (const bool Marked : {false, true}) {
                SCOPED_TRACE(testing::Message() << C.Name << ", command " << std::hex << Cmd << (Marked ? ", marked before" : ""));
                Fresh();
                TLayer* L = Pic->NewLayer(QStringLiteral("Inne"));
                TGraphObject* Obj = C.Make();
                L->AddObject(Obj);
                std::vector<TGraphObject*> Sel{Obj};
                if (C.WithOrdinary) {
                    auto* Line = new TLineObject(-60, -40, -20, -10);
                    Pic->BaseLayer->AddObject(Line);
                    Sel.push_back(Line);
                }
                // A step to redo: a rectangle moved by a key and the move undone.
                auto* Other = new TRectangleObject(-150, -120, -100, -90);
                Pic->BaseLayer->AddObject(Other);
                Application->ProcessMessages();
                Select({Other});
                InputMouseMove(Screen(TPoint{-215, -165}));
                CtrlArrow(VK_RIGHT);
                Command(WM_UNDO);
                ASSERT_EQ(Pic->RedoList->Count(), 1);
                Select(Sel);
                if (C.Freeze) L->SetFrozen(true);
                const TBefore B = Take(Marked);
                Command(Cmd);
                bool Changed = false;
                EXPECT_TRUE(OneStepExactlyWhenChanged(B, Changed));
                EXPECT_EQ(Changed, C.WithOrdinary);
                Kept += Pic->RedoList->Count() == 1;
            }
    EXPECT_EQ(Kept, 24);
}

// The other way round: the redo of a deletion leaves what the deletion left, also on a layer thawed
// since (a label or mark on a frozen layer, taken off its deleted host). Before, the redo took it with the
// host: other bytes than the deletion's.
TEST_F(DrawWndEditStepCasesB, TheRedoOfADeletionLeavesWhatTheDeletionLeftOnALayerThawedSince) {
    for (const bool Group : {false, true}) {
        SCOPED_TRACE(Group ? "a group" : "a host alone");
        Fresh();
        TLayer* Frozen = Pic->NewLayer(QStringLiteral("Opisy"));
        auto* Host = new TLineObject(-50, 0, 50, 0);
        Pic->BaseLayer->AddObject(Host);
        auto* Label = new TLabelObject(-40, 5, -20, 60);
        Frozen->AddObject(Label);
        Label->SetAttachedTo(Host);
        auto* Mark = new TKotaObject(0, 0);
        Frozen->AddObject(Mark);
        Mark->SetAttachedTo(Host);
        auto* Rect = new TRectangleObject(80, -40, 120, -10);
        Pic->BaseLayer->AddObject(Rect);
        Application->ProcessMessages();
        Select({Host, Rect});
        if (Group) {
            Command(0xFDD);
            Pic->ClearUndo();
        }
        Frozen->SetFrozen(true);
        const QByteArray Before = Bytes();
        Command(WM_CLEAR);
        const QByteArray Deleted = Bytes();
        ASSERT_NE(Deleted, Before);
        ASSERT_EQ(Label->Host, nullptr);
        Command(WM_UNDO);
        ASSERT_TRUE(SameBytes(Bytes(), Before));
        Frozen->SetFrozen(false);
        Command(0xFCD);
        EXPECT_TRUE(SameBytes(Bytes(), Deleted)) << "redo";
        Command(WM_UNDO);
        EXPECT_TRUE(SameBytes(Bytes(), Before)) << "undo after redo";
    }
}

// A group whose member is a zero-length line, arc or rectangle with a mark on it, moved by the keys and by
// the mouse: the member stays (a deletion takes a member only with its group) and ends its move, and the
// mark with it, so that the move's undo takes the mark back. Before, the member "deleted itself" at the end
// of its move, which the deletion refused: an empty deletion joined the step, and the mark, never ended,
// stayed where the move put it when the move was undone.
TEST_F(DrawWndEditStepCasesB, AGroupsZeroSizeMemberEndsItsMoveWithWhatHangsOnIt) {
    struct TCase {
        const char* Name;
        std::function<TGraphObject*()> Make;
    };
    const TCase Cases[] = {{"a zero-length line", [] { return new TLineObject(-30, 20, -30, 20); }},
                           {"an empty rectangle", [] { return new TRectangleObject(-30, 20, -30, 20); }},
                           {"a flat arc", [] { return new TArcObject(-30, 20, -30, 20); }}};
    for (const TCase& C : Cases)
        for (const bool Mouse : {false, true}) {
            SCOPED_TRACE(testing::Message() << C.Name << (Mouse ? ", by the mouse" : ", by the keys"));
            Fresh();
            TGraphObject* Member = C.Make();
            Pic->BaseLayer->AddObject(Member);
            auto* Mark = new TKotaObject(-30, 20);
            Pic->BaseLayer->AddObject(Mark);
            Mark->SetAttachedTo(Member);
            auto* Line = new TLineObject(-90, -50, 100, 10);
            Pic->BaseLayer->AddObject(Line);
            Application->ProcessMessages();
            Select({Member, Line});
            Command(0xFDD);
            ASSERT_NE(Line->OwnerGroup, nullptr);
            Pic->ClearUndo();
            Select({Line->OwnerGroup});
            const TBefore B = Take(false);
            if (Mouse) {
                const TPoint At = PickPoint(Line);
                ASSERT_NE(At.X, EmptyInt);
                DragAlong({At, TPoint{At.X + Pixels(7), At.Y + Pixels(3)}}, false, {});
            } else {
                InputMouseMove(Screen(TPoint{-215, -165}));
                CtrlArrow(VK_DOWN);
            }
            bool Changed = false;
            EXPECT_TRUE(OneStepExactlyWhenChanged(B, Changed));
            EXPECT_TRUE(Changed);
            EXPECT_EQ(Mark->Host, Member);
        }
}

// A group moved with another object, one of its members on a frozen layer with a mark on it there: the
// member moves with its group and ends its move, and the mark with it, so that the move's undo takes both
// back. Before, the picture ended no selected object on a frozen layer: the mark stayed moving, and the
// undo, which starts only what is not yet moving, left it where the move put it. By the keys and by the
// mouse; the member a line or a rectangle; the group alone too (which does not move).
TEST_F(DrawWndEditStepCasesB, AGroupsMemberOnAFrozenLayerEndsItsMoveWithWhatHangsOnIt) {
    int Changes = 0;
    for (const bool Rect : {false, true})
        for (const bool Mouse : {false, true})
            for (const bool Alone : {false, true}) {
                SCOPED_TRACE(testing::Message() << (Rect ? "a rectangle" : "a line") << (Mouse ? ", by the mouse" : ", by the keys")
                                                << (Alone ? ", the group alone" : ""));
                Fresh();
                TLayer* Frozen = Pic->NewLayer(QStringLiteral("Opisy"));
                TLayer* Other = Pic->NewLayer(QStringLiteral("Inne"));
                TGraphObject* Member = Rect ? static_cast<TGraphObject*>(new TRectangleObject(14, 40, 60, 80)) : new TLineObject(14, 40, 60, 80);
                Frozen->AddObject(Member);
                auto* Mark = new TKotaObject(29, 68);
                Frozen->AddObject(Mark);
                Mark->SetAttachedTo(Member);
                auto* Line = new TLineObject(-90, -50, 100, 10);
                Pic->BaseLayer->AddObject(Line);
                auto* Point = new TPointObject(-150, -20);
                Pic->BaseLayer->AddObject(Point);
                auto* Label = new TTextLabelObject(-140, -10, -120, 20);
                Label->SetTextValue(QStringLiteral("Opis"));
                Other->AddObject(Label);
                Label->SetAttachedTo(Point);
                Application->ProcessMessages();
                Select({Member, Line});
                Command(0xFDD);
                ASSERT_NE(Line->OwnerGroup, nullptr);
                Pic->ClearUndo();
                Frozen->SetFrozen(true);
                std::vector<TGraphObject*> Sel{Line->OwnerGroup};
                if (!Alone) Sel.push_back(Label);
                Select(Sel);
                const TBefore B = Take(false);
                if (Mouse) {
                    const TPoint At = PickPoint(Line);
                    ASSERT_NE(At.X, EmptyInt);
                    DragAlong({At, TPoint{At.X + Pixels(7), At.Y + Pixels(3)}}, false, {});
                } else {
                    InputMouseMove(Screen(TPoint{-215, -165}));
                    CtrlArrow(VK_RIGHT);
                }
                bool Changed = false;
                EXPECT_TRUE(OneStepExactlyWhenChanged(B, Changed));
                EXPECT_EQ(Mark->Host, Member);
                Changes += Changed;
            }
    EXPECT_EQ(Changes, 4);
}


// A drag of a selection the picture will not move (a group with a member on a frozen layer, alone or with
// its members selected) moves nothing and changes nothing, whatever its members do at the end of a move:
// no step, the redo list and the flag as they were, and the step before it undoes to its own bytes. The
// members: a line, pressed on, and a flat arc, a flat ellipse, a collapsed triangle or a zero-length line
// (each with a mark), or a label hosted outside the group; the frozen member a text label hosted outside. Plain, out and
// back, a one-pixel jiggle, Esc on the way, a Ctrl copy-drag. Before, the release ended the move that
// never began: the shapes were fixed, the line deleted itself and the labels looked for hosts, recorded
// in the drag's empty move step (whose undo then let the frozen label go of its host) or, for the
// copy-drag, which opens none, joined to the step before.
TEST_F(DrawWndEditStepCasesC, ADragOfASelectionThePictureWillNotMoveChangesNothing) {
    struct TMember {
        const char* Name;
        std::function<TGraphObject*()> Make;
        bool Mark;
    };
    const TMember Members[] = {
        {"a flat arc", [] { return new TArcObject(40, -20, 40, 20); }, true},
        {"a flat ellipse", [] { return new TEllipseObject(40, -20, 80, -20); }, true},
        {"a collapsed triangle",
         [] {
             auto* T = new TTriangleObject(40, -20);
             T->dX = 40;
             T->UpdateLineData();
             return T;
         },
         true},
        {"a zero-length line", [] { return new TLineObject(40, -20, 40, -20); }, true},
        {"a label hosted outside", [] { return new TLabelObject(45, -15, 70, 30); }, false},
    };
    const char* Ways[] = {"plain", "out and back", "a jiggle", "Esc on the way", "a Ctrl copy-drag"};
    for (const TMember& M : Members)
        for (const bool WithMembers : {false, true})
            for (int Way = 0; Way < 5; ++Way) {
                SCOPED_TRACE(testing::Message() << M.Name << (WithMembers ? ", the members selected too" : "") << ", " << Ways[Way]);
                Fresh();
                TLayer* Frozen = Pic->NewLayer(QStringLiteral("Opisy"));
                auto* Outside = new TLineObject(-150, -40, -60, -40);
                Pic->BaseLayer->AddObject(Outside);
                auto* FrozenLabel = new TTextLabelObject(-100, -40, -80, 10);
                FrozenLabel->SetTextValue(QStringLiteral("Opis"));
                Frozen->AddObject(FrozenLabel);
                FrozenLabel->SetAttachedTo(Outside);
                TGraphObject* Member = M.Make();
                Pic->BaseLayer->AddObject(Member);
                if (M.Mark) {
                    auto* Mark = new TKotaObject(Member->X, Member->Y);
                    Pic->BaseLayer->AddObject(Mark);
                    Mark->SetAttachedTo(Member);
                } else {
                    Member->SetAttachedTo(Outside);
                }
                auto* Line = new TLineObject(-40, 60, 100, 60);
                Pic->BaseLayer->AddObject(Line);
                auto* Other = new TRectangleObject(-150, -120, -100, -90);
                Pic->BaseLayer->AddObject(Other);
                Application->ProcessMessages();
                Select({FrozenLabel, Member, Line});
                Command(0xFDD);
                TGraphObject* Group = Member->OwnerGroup;
                ASSERT_NE(Group, nullptr);
                Pic->ClearUndo();
                Frozen->SetFrozen(true);
                // The step before: the rectangle moved by a key; a step to redo: moved again and undone.
                Select({Other});
                InputMouseMove(Screen(TPoint{-215, -165}));
                const QByteArray First = Bytes();
                CtrlArrow(VK_RIGHT);
                CtrlArrow(VK_DOWN);
                Command(WM_UNDO);
                ASSERT_EQ(Pic->RedoList->Count(), 1);
                std::vector<TGraphObject*> Sel{Group};
                if (WithMembers) Sel.insert(Sel.end(), {FrozenLabel, Member});
                Select(Sel);
                ASSERT_FALSE(Pic->CanMove());
                const TPoint At = PickPoint(Line);
                ASSERT_NE(At.X, EmptyInt);
                const TPoint To{At.X + Pixels(12), At.Y + Pixels(7)};
                const std::vector<TPoint> Path = Way == 1   ? std::vector<TPoint>{At, To, At}
                                                 : Way == 2 ? std::vector<TPoint>{At, TPoint{At.X + Pixels(1), At.Y}}
                                                            : std::vector<TPoint>{At, To};
                const TBefore B = Take(Way % 2 == 0);
                DragAlong(Path, Way == 4, Way == 3 ? std::function<void()>([] {
                    InputKeyPress(VK_ESCAPE);
                    Application->ProcessMessages();
                })
                                                   : std::function<void()>());
                Config->SelMode = smSelect;
                bool Changed = true;
                EXPECT_TRUE(OneStepExactlyWhenChanged(B, Changed));
                EXPECT_FALSE(Changed);
                EXPECT_EQ(FrozenLabel->Host, Outside);
                // The step before gives back its own bytes.
                if (!Changed) {
                    Command(WM_UNDO);
                    EXPECT_TRUE(SameBytes(Bytes(), First)) << "the step before undone";
                }
            }
}

// A zero-size host that deletes itself at the end of its move, selected with what hangs on it (a mark, a
// label, a text label; before it in the selection or after it), moved by the mouse (plain, a one-pixel
// jiggle, with a bend, Esc on the way) and by the keys: its deletion takes what hangs on it out of the
// drawing into the move's step, and so out of the selection and the moving objects too. The next edit, a
// key step of what is selected then, changes nothing and leaves no step; the move is one step; undo all
// gives back the drawing. Before, the dependent stayed selected out of the drawing: the next key step
// moved it inside the step that held it, a step for an edit that changed nothing (found by the fuzz target
// drawwnd).
TEST_F(DrawWndEditStepCasesD, WhatADeletedHostTookWithItLeavesTheSelection) {
    struct THost {
        const char* Name;
        std::function<TGraphObject*(Integer X, Integer Y)> Make;
    };
    const THost Hosts[] = {
        {"a zero-length line", [](Integer X, Integer Y) { return new TLineObject(X, Y, X, Y); }},
        {"an empty rectangle", [](Integer X, Integer Y) { return new TRectangleObject(X, Y, X, Y); }},
        {"an empty ellipse", [](Integer X, Integer Y) { return new TEllipseObject(X, Y, X, Y); }},
        {"an empty arc", [](Integer X, Integer Y) { return new TArcObject(X, Y, X, Y); }},
        {"an empty three-point arc", [](Integer X, Integer Y) { return new TArc2Object(X, Y, X, Y); }},
        {"a collapsed triangle",
         [](Integer X, Integer Y) {
             auto* T = new TTriangleObject(X, Y);
             T->dX3 = T->dY3 = 0;
             T->UpdateLineData();
             return T;
         }},
        {"a zero-length dimension", [](Integer X, Integer Y) { return new TDimObject(X, Y, X, Y, okDimHorizontal); }},
    };
    const char* Dependents[] = {"a mark", "a label", "a text label"};
    const char* Ways[] = {"plain", "a jiggle", "with a bend", "Esc on the way", "by the keys"};
    auto InDrawing = [](TGraphObject* O) { return O->Layer && O->Layer->Objects->IndexOf(O) >= 0; };
    for (const THost& H : Hosts)
        for (int Dep = 0; Dep < 3; ++Dep)
            for (const bool HostFirst : {true, false})
                for (int Way = 0; Way < 5; ++Way) {
                    SCOPED_TRACE(testing::Message() << H.Name << " with " << Dependents[Dep] << (HostFirst ? " after it" : " before it") << ", "
                                                    << Ways[Way]);
                    Fresh();
                    // (A key step with nothing selected scrolls the view.)
                    W->ZoomToRect(-220, -170, 220, 170);
                    TGraphObject* Host = H.Make(-30, 20);
                    Pic->BaseLayer->AddObject(Host);
                    TGraphObject* Hung = nullptr;
                    if (Dep == 0) {
                        Hung = new TKotaObject(-30, 20);
                    } else if (Dep == 1) {
                        Hung = new TLabelObject(-25, 25, 5, 70);
                    } else {
                        auto* T = new TTextLabelObject(-25, 25, 5, 70);
                        T->SetTextValue(QStringLiteral("Opis"));
                        Hung = T;
                    }
                    Pic->BaseLayer->AddObject(Hung);
                    Hung->SetAttachedTo(Host);
                    auto* Other = new TRectangleObject(-150, -120, -100, -90);
                    Pic->BaseLayer->AddObject(Other);
                    Application->ProcessMessages();
                    const QByteArray First = Bytes();
                    Select(HostFirst ? std::vector<TGraphObject*>{Host, Hung} : std::vector<TGraphObject*>{Hung, Host});
                    const TBefore B = Take(false);
                    if (Way == 4) {
                        InputMouseMove(Screen(TPoint{-215, -165}));
                        CtrlArrow(VK_RIGHT);
                    } else {
                        TPoint At = PickPoint(Hung);
                        if (At.X == EmptyInt) At = PickPoint(Host);
                        ASSERT_NE(At.X, EmptyInt);
                        const TPoint To{At.X + Pixels(12), At.Y + Pixels(7)};
                        const std::vector<TPoint> Path = Way == 1   ? std::vector<TPoint>{At, TPoint{At.X + Pixels(1), At.Y}}
                                                         : Way == 2 ? std::vector<TPoint>{At, TPoint{At.X + Pixels(6), At.Y}, To}
                                                                    : std::vector<TPoint>{At, To};
                        DragAlong(Path, false, Way == 3 ? std::function<void()>([] {
                            InputKeyPress(VK_ESCAPE);
                            Application->ProcessMessages();
                        })
                                                        : std::function<void()>());
                        Config->SelMode = smSelect;
                    }
                    ASSERT_FALSE(InDrawing(Host)) << "the host did not delete itself";
                    EXPECT_FALSE(InDrawing(Hung));
                    for (TGraphObject* O : Pic->Selection) EXPECT_TRUE(InDrawing(O)) << "a selected object out of the drawing";
                    EXPECT_EQ(Pic->MovingObjects.size(), 0u);
                    // The next edit: a key step of what is selected now.
                    const QByteArray Moved = Bytes();
                    const Integer Steps = Pic->UndoList->Count();
                    const TBefore Next = Take(true);
                    InputMouseMove(Screen(TPoint{-215, -165}));
                    CtrlArrow(VK_DOWN);
                    bool Changed = true;
                    EXPECT_TRUE(OneStepExactlyWhenChanged(Next, Changed)) << "the next edit";
                    EXPECT_FALSE(Changed);
                    // The move: one step, undone to the drawing before it and redone to its bytes.
                    EXPECT_EQ(Steps, B.Steps + 1);
                    Command(WM_UNDO);
                    EXPECT_TRUE(SameBytes(Bytes(), B.Bytes)) << "the move undone";
                    EXPECT_EQ(Hung->Host, Host);
                    Command(0xFCD);
                    EXPECT_TRUE(SameBytes(Bytes(), Moved)) << "the move redone";
                    while (W->CanUndo()) Command(WM_UNDO);
                    EXPECT_TRUE(SameBytes(Bytes(), First)) << "undo all";
                }
}

// A Ctrl copy-drag of a mark and a label whose copy a frozen layer refuses: the paste tells the user so
// in a box as the drag starts, and the box takes the mouse (the capture released). The release then comes
// while the box holds the mouse, or after it outside the window, and never reaches the window: the
// copy-drag ends where the pointer was when the box took the mouse, one step (the mark's copy), and the
// next drag, of the label alone, is a step of its own that moves only the label; undo all gives back the
// drawing byte for byte, redo all the last state. Before, the copy-drag never ended: the mark's copy
// stayed moving, and the next drag moved it with the label while its step recorded only the label (found
// by the fuzz target drawwnd).
TEST_F(DrawWndEditStepCasesD, ACopyDragWhoseMouseABoxTookEndsWhereThePointerWas) {
    for (const bool WhileBoxOpen : {true, false}) {
        SCOPED_TRACE(WhileBoxOpen ? "released while the box holds the mouse" : "released outside the window after the box");
        Fresh();
        W->ZoomToRect(-220, -170, 220, 170);
        TLayer* Frozen = Pic->NewLayer(QStringLiteral("Opisy"));
        auto* Line = new TLineObject(-120, 20, 60, 20);
        Pic->BaseLayer->AddObject(Line);
        auto* Mark = new TKotaObject(-60, 20);
        Pic->BaseLayer->AddObject(Mark);
        Mark->SetAttachedTo(Line);
        auto* Label = new TLabelObject(20, 20, 50, 80);
        Frozen->AddObject(Label);
        Label->SetAttachedTo(Line);
        Application->ProcessMessages();
        const QByteArray First = Bytes();
        Frozen->SetFrozen(true);
        Select({Mark, Label});
        const TPoint At = PickPoint(Mark);
        ASSERT_NE(At.X, EmptyInt);
        const TPoint To{At.X + Pixels(12), At.Y + Pixels(7)};
        // Beyond the window's right edge, on its form.
        const TPoint Outside{W->GetViewRect().Right + Pixels(80), At.Y};
        std::vector<QString> Boxes;
        SetModalHook([&](const TModalEvent& E) {
            if (E.Kind != TModalKind::MessageBox || E.Phase != TModalPhase::Opened) return;
            Boxes.push_back(E.Text);
            if (WhileBoxOpen) {
                InputMouseMove(Screen(Outside));
                InputMouseButton(TTestButton::Left, false, Screen(Outside));
                Application->ProcessMessages();
            }
            E.Close(IDOK);
        });
        const TBefore B = Take(false);
        // Ctrl held, pressed on the mark; the first move starts the copy-drag (and the box).
        TInputSteps S;
        InputKey(VK_CONTROL, true);
        S.Step([] { AdvanceClock(1000); });
        S.Step([&] { InputMouseMove(Screen(At)); });
        S.Step([&] { InputMouseButton(TTestButton::Left, true, Screen(At)); });
        S.Step([&] { AdvanceClock(Config->DrawDelay + 10); });
        S.Step([&] { InputMouseMove(Screen(To)); });
        if (!WhileBoxOpen) {
            S.Step([&] { InputMouseMove(Screen(Outside)); });
            S.Step([&] { InputMouseButton(TTestButton::Left, false, Screen(Outside)); });
        }
        S.Run();
        InputKey(VK_CONTROL, false);
        Application->ProcessMessages();
        Config->SelMode = smSelect;
        SetModalHook([](const TModalEvent& E) {
            if (E.Kind == TModalKind::MessageBox && E.Phase == TModalPhase::Opened) E.Close(IDOK);
        });
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_TRUE(Boxes[0].contains(QStringLiteral("Opisy"))) << Boxes[0].toStdString();
        EXPECT_EQ(Pic->MovingObjects.size(), 0u) << "the copy-drag still under way";
        // One step for the copy, the drawing marked (not undone here: the undo would end what the drag
        // left moving).
        const QByteArray Copied = Bytes();
        EXPECT_NE(Copied, B.Bytes);
        EXPECT_EQ(Pic->UndoList->Count(), B.Steps + 1);
        // The next drag: the label alone, its layer thawed.
        Frozen->SetFrozen(false);
        Select({Label});
        const TPoint LabelAt = PickPoint(Label);
        ASSERT_NE(LabelAt.X, EmptyInt);
        const TBefore Next = Take(false);
        std::vector<std::pair<TGraphObject*, TPoint>> Others;
        for (TLayer* L : Pic->Layers)
            for (Integer I = 0; I < L->Objects->Count(); ++I)
                if (TGraphObject* O = L->Objects->Obj(I); O != Label) Others.emplace_back(O, TPoint{O->X, O->Y});
        DragAlong({LabelAt, TPoint{LabelAt.X + Pixels(15), LabelAt.Y + Pixels(10)}}, false, {});
        for (auto [O, P] : Others) EXPECT_EQ((TPoint{O->X, O->Y}), P) << "an object the label's drag moved, class " << int(O->ObjClass);
        bool Changed = false;
        EXPECT_TRUE(OneStepExactlyWhenChanged(Next, Changed)) << "the next drag";
        EXPECT_TRUE(Changed);
        const QByteArray Dragged = Bytes();
        Command(WM_UNDO);
        EXPECT_TRUE(SameBytes(Bytes(), Copied)) << "the next drag undone";
        Command(WM_UNDO);
        EXPECT_TRUE(SameBytes(Bytes(), First)) << "the copy-drag undone";
        EXPECT_FALSE(W->CanUndo());
        while (W->CanRedo()) Command(0xFCD);
        EXPECT_TRUE(SameBytes(Bytes(), Dragged)) << "redo all";
    }
}
