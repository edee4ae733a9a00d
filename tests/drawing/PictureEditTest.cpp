/*
 * Runs a drawing's editing commands on small drawings built in memory and checks what they leave
 * behind: layers, selection, undo steps, clipboard boxes and stored bytes. The usual path is a
 * fixture with two layers, shapes put straight on them, a selection, one command, then the checks;
 * undo is judged by storing the whole drawing before and after and comparing the bytes. The
 * clipboard, the group maker, the current tool and the object under construction are global, so
 * the fixtures put them back for the next test. The last tests change the tool during a
 * construction, scale up to the coordinate limit and paste a line that deletes itself.
 */
#include "DrawTestSupport.h"

#include "drawing/GraphClipBoard.h"
#include "drawing/GroupObject.h"
#include "drawing/LineObjects.h"
#include "drawing/ToolState.h"
#include "drawing/config/DrawConfig.h"
#include "platform/forms/Forms.h"
#include "platform/system/MessageBox.h"

#include <gtest/gtest.h>

namespace {

QByteArray Bytes(TVectPicture* P) {
    TObjectStream S;
    P->StoreEx(S);  // the loose-connector clean-up of Store would change what is compared
    return StreamBytes(S);
}

// A drawing with undo, layers "0" and "A" and the group maker in force; the clipboard is emptied at the
// end.
struct TEditFixture {
    // Grouping goes through a global hook, which has to be set before a test calls GroupSelection.
    TEditFixture() : P(new TVectPicture()) {
        MakeGroupFromSelection = MakeGroupObjectFromSelection;
        A = P->NewLayer(QStringLiteral("A"));
    }
    // The hook and the clipboard outlive the drawing. A clipboard left filled would break the test
    // that expects CanPaste to be false before anything was copied.
    ~TEditFixture() {
        delete P;
        SetGraphClipBoard(nullptr);
        MakeGroupFromSelection = nullptr;
    }
    // Puts the shape on the layer directly, which records no undo step, so the counts in the tests
    // hold only what the commands add. The drawing holds the shape afterwards; callers just keep
    // the pointer to look at it.
    TTestShape* Shape(TLayer* L, Integer X, Integer Y, Integer W = 10, Integer H = 10) {
        auto* S = new TTestShape(X, Y, W, H);
        L->AddObject(S);
        return S;
    }
    TVectPicture* P;
    TLayer* A;
};

// What every command must give: Undo brings back the bytes before it, Redo those after it.
void CheckUndo(TEditFixture& F, const std::function<void()>& Command) {
    const QByteArray Before = Bytes(F.P);
    const Integer Items = F.P->UndoList->Count();
    Command();
    ASSERT_EQ(F.P->UndoList->Count(), Items + 1) << "one step per command";
    const QByteArray After = Bytes(F.P);
    // A command that did nothing would pass the undo and redo comparisons below without proving
    // anything.
    ASSERT_NE(Before, After);
    F.P->UndoList->Undo();
    // Compared as hex so that a failure prints readable text instead of raw bytes.
    EXPECT_EQ(Bytes(F.P).toHex(), Before.toHex());
    F.P->RedoList->Redo();
    EXPECT_EQ(Bytes(F.P).toHex(), After.toHex());
}

TEST(PictureEdit, EveryCommandUndoesAndRedoesToTheSameBytes) {
    TMessageBoxTestSink Boxes;
    struct TCase {
        const char* Name;
        std::function<void(TEditFixture&)> Command;
    };
    // Each command gets a fresh drawing with two selected shapes and has to record exactly one
    // step, however many objects or layers it touches.
    const TCase Cases[] = {
        {"delete", [](TEditFixture& F) { F.P->DeleteSelection(); }},
        {"cut", [](TEditFixture& F) { EXPECT_TRUE(F.P->CutSelection()); }},
        {"paste", [](TEditFixture& F) {
             // The copy is part of the command here: it must add no step of its own, or CheckUndo
             // would count two.
             F.P->CopySelection();
             F.P->PasteAt(500, 600);
         }},
        {"group", [](TEditFixture& F) { F.P->GroupSelection(); }},
        {"mirror left", [](TEditFixture& F) { F.P->MirrorLeft(0); }},
        {"mirror bottom", [](TEditFixture& F) { F.P->MirrorBottom(5); }},
        {"delete one", [](TEditFixture& F) { F.P->DeleteObject(F.P->Selection.front(), false, true, true); }},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TEditFixture F;
        // Each layer holds one selected and one unselected shape. S1 lies before its neighbour and
        // S3 after its own, so an undo that put a deleted shape back at the wrong place in its
        // layer would change the bytes.
        TTestShape* S1 = F.Shape(F.P->BaseLayer, 0, 0);
        F.Shape(F.A, 20, 30);
        TTestShape* S3 = F.Shape(F.A, 100, 100);
        F.Shape(F.P->BaseLayer, 200, 0);
        F.P->SelectObject(S1, true);
        F.P->SelectObject(S3, true);
        CheckUndo(F, [&] { C.Command(F); });
    }
    // The sink catches message boxes; none of these commands may raise one.
    EXPECT_EQ(Boxes.Count(), 0);
}

TEST(PictureEdit, UngroupUndoesAndRedoes) {
    TEditFixture F;
    // The members come from two layers: the group object goes to the group layer while its members
    // stay where they are.
    TTestShape* S[3] = {F.Shape(F.P->BaseLayer, 0, 0), F.Shape(F.A, 20, 20), F.Shape(F.A, 40, 40)};
    for (TTestShape* O : S) F.P->SelectObject(O, true);
    F.P->GroupSelection();
    ASSERT_EQ(F.P->GroupLayer->Objects->Count(), 1);
    // G stays valid after the ungrouping because the undo step holds the group; the end of the
    // test reads it again.
    TGraphObject* G = F.P->GroupLayer->Objects->Obj(0);
    ASSERT_EQ(F.P->Selection.size(), 4u);  // the group, then its members
    EXPECT_EQ(F.P->Selection.front(), G);
    EXPECT_TRUE(F.P->CanUnGroup());
    // CheckUndo ends with Redo, so the checks after it see the ungrouped state.
    CheckUndo(F, [&] { F.P->UnGroupSelection(); });
    // Three objects selected on their own, no group left in "G".
    EXPECT_EQ(F.P->GroupLayer->Objects->Count(), 0);
    EXPECT_EQ(F.P->Selection.size(), 3u);
    for (TTestShape* O : S) {
        EXPECT_EQ(O->PaintMode, pmSelected);
        EXPECT_EQ(O->OwnerGroup, nullptr);
    }
    F.P->UndoList->Undo();  // the group back on its layer, freed with the drawing
    EXPECT_EQ(G->Layer, F.P->GroupLayer);
}

TEST(PictureEdit, ClickingAMemberSelectsItsGroupAndToggleGivesTheSelectionBack) {
    TEditFixture F;
    TTestShape* Other = F.Shape(F.A, 300, 300);
    TTestShape* M1 = F.Shape(F.A, 0, 0);
    TTestShape* M2 = F.Shape(F.A, 20, 0);
    F.P->SelectObject(M1, true);
    F.P->SelectObject(M2, true);
    F.P->GroupSelection();
    TGraphObject* G = F.P->Selection.front();
    F.P->DeselectAll();
    F.P->SelectObject(Other, false);
    // With true the click adds to the selection or takes away from it. Clicking a member acts on
    // its whole group, and the group is what comes back, not M2.
    EXPECT_EQ(F.P->SelectObject(M2, true), G);
    EXPECT_EQ(F.P->Selection.size(), 4u);  // Other, the group and its members
    // The other member toggles the same group off. Null tells that nothing was selected by this
    // click, and the group's members leave the selection with it: 4 entries become 1.
    EXPECT_EQ(F.P->SelectObject(M1, true), nullptr);  // unselects the group
    ASSERT_EQ(F.P->Selection.size(), 1u);
    EXPECT_EQ(F.P->Selection.front(), Other);
    EXPECT_EQ(Other->PaintMode, pmSelected);
    EXPECT_EQ(G->PaintMode, pmNormal);
}

TEST(PictureEdit, FrozenLayerObjectsStayAndEndUnselected) {
    TEditFixture F;
    TTestShape* Free = F.Shape(F.P->BaseLayer, 0, 0);
    TTestShape* Held = F.Shape(F.A, 20, 0);
    F.A->SetFrozen(true);
    // Deleting a single object on a frozen layer leaves it in place.
    F.P->DeleteObject(Held);
    EXPECT_EQ(Held->Layer, F.A);
    F.P->SelectObject(Free, true);
    F.P->SelectObject(Held, true);
    // Of the two selected objects only the one on the unfrozen layer goes. The frozen one stays on
    // its layer but drops out of the selection and is painted normally again.
    F.P->DeleteSelection();
    EXPECT_EQ(F.A->Objects->Count(), 1);
    EXPECT_EQ(F.P->BaseLayer->Objects->Count(), 0);
    EXPECT_TRUE(F.P->Selection.empty());
    EXPECT_EQ(Held->PaintMode, pmNormal);
}

TEST(PictureEdit, DeletingManyObjectsIsOneStep) {
    TEditFixture F;
    std::vector<TTestShape*> S;
    for (int I = 0; I < 150; ++I) S.push_back(F.Shape(F.A, I * 20, 0));
    for (TTestShape* O : S) F.P->SelectObject(O, true);
    // All 150 objects must fit in one step, and a single Undo brings them all back.
    CheckUndo(F, [&] { F.P->DeleteSelection(); });
    EXPECT_EQ(F.A->Objects->Count(), 0);
    F.P->UndoList->Undo();
    EXPECT_EQ(F.A->Objects->Count(), 150);
}

TEST(PictureEdit, EnableTestsFollowEditModeAndTheSelection) {
    TEditFixture F;
    EXPECT_FALSE(F.P->CanCopy());
    EXPECT_FALSE(F.P->CanPaste());  // nothing copied yet
    TTestShape* S = F.Shape(F.A, 0, 0);
    F.P->SelectObject(S, false);
    EXPECT_TRUE(F.P->CanCopy() && F.P->CanDelete() && F.P->CanMove() && F.P->CanMirror());
    // One selected object is not enough to make a group, and a plain shape has nothing to ungroup.
    EXPECT_FALSE(F.P->CanGroup());
    EXPECT_FALSE(F.P->CanUnGroup());
    EXPECT_FALSE(F.P->CanAddNext());
    // Adding the next object needs a handler for it; the selection is the same before and after
    // this line.
    F.P->OnNextTop = [](TVectPicture*) {};
    EXPECT_TRUE(F.P->CanAddNext());
    F.P->CopySelection();
    F.P->PasteAt(100, 100);
    EXPECT_TRUE(F.P->CanPaste());  // the clipboard stays for further pastes
    // Edit mode 1 forbids what changes the drawing but still lets the selection be copied.
    F.P->SetEditMode(1);
    EXPECT_FALSE(F.P->CanPaste() || F.P->CanDelete() || F.P->CanMove());
    EXPECT_TRUE(F.P->CanCopy());
    // Edit mode 2 leaves only moving out of these commands, and the selection layer is hidden
    // until mode 0 returns.
    F.P->SetEditMode(2);
    EXPECT_FALSE(F.P->CanCopy() || F.P->CanPaste() || F.P->CanDelete());
    EXPECT_TRUE(F.P->CanMove());
    EXPECT_FALSE(F.P->SelectionLayer->Visible());
    F.P->SetEditMode(0);
    EXPECT_TRUE(F.P->SelectionLayer->Visible());
    // A read-only drawing turns its undo off as well, so CanUndo is false whatever was recorded
    // earlier.
    F.P->SetReadOnly(true);
    EXPECT_FALSE(F.P->UndoEnabled());
    EXPECT_FALSE(F.P->CanChangeLayer() || F.P->CanUndo());
}

TEST(PictureEdit, ClampMoveDeltaStopsInsideTheAreaAndPaysTheRestBack) {
    struct TCase {
        TRect Box;
        TPoint Rest;
        Integer DX, DY;
        Integer WantDX, WantDY;
        TPoint WantRest;
    };
    // The box stops 5 inside the area, while the rest is measured from the area's edge itself.
    // First case: -15990 - 20 = -16010, so the box moves -5 to -15995 and the rest is -16010 +
    // 16000 = -10. Third case: a rest of -6 uses up 6 of the 12 asked, and the box moves the other
    // 6.
    const TCase Cases[] = {
        // Against the left edge: the box stops 5 inside; the rest is how far the mouse went past the edge.
        {{-15990, 0, -15900, 10}, {0, 0}, -20, 0, -5, 0, {-10, 0}},
        // Coming back: the rest is paid back first.
        {{-15995, 0, -15905, 10}, {-10, 0}, 4, 0, 0, 0, {-6, 0}},
        {{-15995, 0, -15905, 10}, {-6, 0}, 12, 0, 6, 0, {0, 0}},
        // Right and bottom edges at 16000 - 5.
        {{15900, 15900, 15990, 15990}, {0, 0}, 20, 20, 5, 5, {10, 10}},
        {{0, 0, 10, 10}, {0, 0}, 30, -40, 30, -40, {0, 0}},
        // Exactly at the edge: no move left, nothing swallowed.
        {{-15995, 0, 0, 10}, {0, 0}, 0, 0, 0, 0, {0, 0}},
    };
    for (const TCase& C : Cases) {
        TVectPicture P;
        P.MovingBox = C.Box;
        P.MoveRest = C.Rest;
        // The deltas go in as what the mouse asked for and come out as what the objects may move.
        Integer DX = C.DX, DY = C.DY;
        P.ClampMoveDelta(DX, DY);
        EXPECT_EQ(DX, C.WantDX) << C.Box.Left;
        EXPECT_EQ(DY, C.WantDY) << C.Box.Left;
        EXPECT_EQ(P.MoveRest.X, C.WantRest.X) << C.Box.Left;
        EXPECT_EQ(P.MoveRest.Y, C.WantRest.Y) << C.Box.Left;
        // The box follows the allowed move, so the next call of the same drag starts from the
        // right place.
        EXPECT_EQ(P.MovingBox.Left, C.Box.Left + DX);
    }
}

TEST(PictureEdit, ClampMoveDeltaUsesTheDrawingsOwnLimit) {
    // With XLimit 10000 the area ends at -6000: objects may not be dragged past it.
    TVectPicture P;
    // The limit is counted from -16000: -16000 + 10000 = -6000.
    P.SetXLimit(10000);
    P.MovingBox = TRect{-6100, 0, -6050, 10};
    Integer DX = 100, DY = 0;
    P.ClampMoveDelta(DX, DY);
    // The right edge may reach -6005, and -6005 + 6050 = 45. The mouse would have taken it to
    // -5950, which is 50 past the area's edge and becomes the rest.
    EXPECT_EQ(DX, 45);
    EXPECT_EQ(P.MoveRest.X, 50);
}

TEST(PictureEdit, MoveOfTheSelectionEndsSelectedAndModified) {
    TEditFixture F;
    TTestShape* S = F.Shape(F.A, 0, 0);
    F.P->SelectObject(S, false);
    F.P->Modified = false;
    // The selected objects pass into the moving list and the moving paint mode; EndMove has to
    // follow to bring them back to the selected state.
    F.P->BeginMove();
    EXPECT_EQ(S->PaintMode, pmMoving);
    EXPECT_EQ(F.P->MovingObjects.size(), 1u);
    // The box of the moving objects, less the auto-connect distance on every side.
    TGlobalDrawConfig* C = GlobalDrawConfig();
    // The distance counts only while connector support is on. With D = 0 the box is the shape's
    // own, 0 to 10; with D = 3 it would run from 3 to 7.
    const Integer D = C->ConnSupport ? C->DefaultAutoConnectDist : 0;
    EXPECT_EQ(F.P->MovingBox.Left, D);
    EXPECT_EQ(F.P->MovingBox.Right, 10 - D);
    // The test drags the shape itself, in place of the drawing window, between the begin and the
    // end of the move.
    S->DragBy(0, 0, 5, 5);
    F.P->EndMove();
    EXPECT_EQ(S->PaintMode, pmSelected);
    EXPECT_TRUE(F.P->MovingObjects.empty());
    EXPECT_TRUE(F.P->Modified);
    EXPECT_EQ(S->X, 5);
}

TEST(PictureEdit, RubberBand) {
    TEditFixture F;
    TTestShape* In = F.Shape(F.A, 10, 10);
    TTestShape* Out = F.Shape(F.A, 500, 500);
    // A band without size selects nothing.
    F.P->SelectInRect(0, 0, 0, 0);
    EXPECT_TRUE(F.P->Selection.empty());
    // The band is drawn from its lower right corner back to the origin, so the corners have to be
    // put in order first. The shape at 10 to 20 lies inside.
    F.P->SelectInRect(50, 50, 0, 0);
    ASSERT_EQ(F.P->Selection.size(), 1u);
    EXPECT_EQ(F.P->Selection.front(), In);
    EXPECT_EQ(Out->PaintMode, pmNormal);
    // Objects on a hidden layer can't be picked, even when the band covers them.
    F.A->SetVisible(false);
    F.P->DeselectAll();
    F.P->SelectInRect(0, 0, 1000, 1000);
    EXPECT_TRUE(F.P->Selection.empty());
}

TEST(PictureEdit, CopyToMakesTheLayersByNameWithoutViewsZeroOrConnectors) {
    TEditFixture F;
    F.Shape(F.A, 1, 2);
    TTestShape* M = F.Shape(F.P->BaseLayer, 5, 5);
    F.P->SelectObject(M, false);
    F.P->SelectObject(F.A->Objects->Obj(0), true);
    F.P->GroupSelection();
    // This object stands on the connector layer, whose contents must not reach the copy.
    auto* C = new TTestShape(0, 0, 1, 1);
    C->ObjClass = okConnector;
    F.P->ConnectorLayer->AddObject(C);
    F.P->SetStoreViews(true);
    F.P->SetZeroPos(7, 8);
    F.P->NameStr = QStringLiteral("Rys");
    // With a null pointer CopyTo makes the drawing, and the caller owns it; the unique_ptr frees
    // it.
    TVectPicture* D = nullptr;
    F.P->CopyTo(D);
    std::unique_ptr<TVectPicture> Own(D);
    ASSERT_EQ(D->Layers.size(), 2u);
    EXPECT_EQ(D->Layers[1]->GetName(), QStringLiteral("A"));
    EXPECT_EQ(D->Layers[1]->Objects->Count(), 1);
    EXPECT_EQ(D->Layers[0]->Objects->Count(), 1);
    EXPECT_EQ(D->GroupLayer->Objects->Count(), 1);
    // The group's copy has to be tied to copies of both members, although these lie on two
    // different layers.
    EXPECT_EQ(D->GroupLayer->Objects->Obj(0)->Dependents->Count(), 2);
    EXPECT_EQ(D->ConnectorLayer->Objects->Count(), 0);
    EXPECT_FALSE(D->StoreViews());
    EXPECT_EQ(D->ZeroPosX, 0);
    EXPECT_EQ(D->NameStr, QStringLiteral("Rys"));
}

TEST(PictureEdit, LayerBookkeeping) {
    TEditFixture F;
    TLayer* B = F.P->NewLayer(QStringLiteral("B"));
    F.Shape(B, 0, 0);
    // Index 2 comes after the layers 0 and A.
    EXPECT_EQ(F.P->LayerIndex(QStringLiteral("B")), 2);
    EXPECT_EQ(F.P->FindLayerById(0), F.P->BaseLayer);
    // Empty layers go; the base layer too, and the active layer with it.
    F.P->RemoveEmptyLayers();
    ASSERT_EQ(F.P->Layers.size(), 1u);
    EXPECT_EQ(F.P->Layers.front(), B);
    EXPECT_EQ(F.P->BaseLayer, nullptr);
    EXPECT_EQ(F.P->ActiveLayer, nullptr);
    // Without an active layer the current one falls back on a layer that is still there, here the
    // only one left.
    EXPECT_EQ(F.P->CurLayer(), B);

    // CopyLayersTo makes the missing layers and brings them into this drawing's order.
    TVectPicture T;
    T.NewLayer(QStringLiteral("Y"));
    T.NewLayer(QStringLiteral("X"));
    TVectPicture S;
    S.NewLayer(QStringLiteral("X"))->PenColor = 0xFF;
    S.NewLayer(QStringLiteral("Y"));
    S.NewLayer(QStringLiteral("Z"));
    // The target holds 0, Y, X and the source 0, X, Y, Z. Z is added, X and Y change places, and
    // the X already present takes over the source's pen colour.
    S.CopyLayersTo(&T);
    ASSERT_EQ(T.Layers.size(), 4u);
    EXPECT_EQ(T.Layers[1]->GetName(), QStringLiteral("X"));
    EXPECT_EQ(T.Layers[1]->PenColor, 0xFF);
    EXPECT_EQ(T.Layers[2]->GetName(), QStringLiteral("Y"));
    EXPECT_EQ(T.Layers[3]->GetName(), QStringLiteral("Z"));
}

TEST(PictureEdit, WindowsTimersAndZeroPosition) {
    TVectPicture P;
    TTestWindow W;
    P.AddWindow(&W);
    // Adding a window twice must not list it twice.
    P.AddWindow(&W);
    EXPECT_EQ(P.Windows.size(), 1u);
    // The timers exist only while the drawing has a window, and they start switched off; removing
    // the last window takes the redraw timer away again.
    EXPECT_TRUE(P.RedrawTimer && P.PanTimer);
    EXPECT_FALSE(P.RedrawTimer->Enabled());
    int Fired = 0;
    P.OnZeroPosChange = [&](TObject*, Integer X, Integer Y) {
        ++Fired;
        EXPECT_EQ(X, 3);
        EXPECT_EQ(Y, 4);
    };
    EXPECT_TRUE(P.SetZeroPos(3, 4));
    // Setting the same position again returns false and fires no event, so listeners hear only of
    // real changes.
    EXPECT_FALSE(P.SetZeroPos(3, 4));
    EXPECT_EQ(Fired, 1);
    P.RemoveWindow(&W);
    EXPECT_TRUE(P.Windows.empty());
    EXPECT_EQ(P.RedrawTimer, nullptr);
}

// ---- Clipboard ----

class TSnapWindow : public TTestWindow {
public:
    Integer Snap() const override { return 10; }
    bool SnapOn() const override { return true; }
};

TEST(GraphClipBoard, BoundsGrowOutwardToTheGridAtTheZeroPosition) {
    TEditFixture F;
    TSnapWindow W;
    F.P->Windows.push_back(&W);
    F.P->ZeroPosX = 0;
    F.P->ZeroPosY = 0;
    // The shape covers 3 to 27 across and 4 to 14 down. Rounded outward to tens this gives 0 to 30
    // and 0 to 20, while RawBounds keeps the exact box.
    TTestShape* S = F.Shape(F.A, 3, 4, 24, 10);
    F.P->SelectObject(S, false);
    ASSERT_TRUE(F.P->CopySelection());
    TGraphClipBoard* C = GraphClipBoard();
    EXPECT_EQ(C->RawBounds.Left, 3);
    EXPECT_EQ(C->RawBounds.Right, 27);
    EXPECT_EQ(C->Bounds.Left, 0);
    EXPECT_EQ(C->Bounds.Right, 30);
    EXPECT_EQ(C->Bounds.Top, 0);
    EXPECT_EQ(C->Bounds.Bottom, 20);
    // W is destroyed before the fixture, as it was declared later, so the drawing must stop
    // listing it first.
    F.P->Windows.clear();
}

TEST(GraphClipBoard, PastePlacementAndTheRightLimit) {
    TEditFixture F;
    TTestShape* S = F.Shape(F.A, 0, 0, 20, 10);
    F.P->SelectObject(S, false);
    F.P->CopySelection();
    F.P->PasteAt(100, 200);  // left edge at 100, largest-Y edge at 200
    ASSERT_EQ(F.A->Objects->Count(), 2);
    TGraphObject* Copy = F.A->Objects->Obj(1);
    EXPECT_EQ(Copy->X, 100);
    // The shape is 10 high, and 200 - 10 = 190.
    EXPECT_EQ(Copy->Y, 190);
    EXPECT_EQ(F.P->Selection.size(), 1u);
    EXPECT_EQ(F.P->Selection.front(), Copy);
    F.P->PasteAt(15995, 200);  // the box would cross x = 16000
    TGraphObject* Far = F.A->Objects->Obj(2);
    // At 15995 the 20 wide box would end at 16015, so the whole copy is shifted left until its
    // right edge is 15999.
    EXPECT_EQ(Far->X + 20, 15999);
}

TEST(GraphClipBoard, PasteIntoAnotherDrawingMakesTheLayerOnceAndWorksWithoutUndo) {
    TEditFixture F;
    F.P->SelectObject(F.Shape(F.A, 0, 0), true);
    F.P->SelectObject(F.Shape(F.A, 30, 0), true);
    F.P->CopySelection();
    TVectPicture Q;
    Q.EnableUndo(false, false);  // as a loaded drawing
    int Added = 0;
    // The event tells that a paste had to create layers. The second paste finds layer A there and
    // must not fire it again.
    Q.OnAddedLayersDuringPaste = [&](TVectPicture*) { ++Added; };
    Q.PasteAt(0, 100);
    EXPECT_EQ(Added, 1);
    TLayer* A = Q.FindLayer(QStringLiteral("A"));
    ASSERT_TRUE(A);
    // The new layer must belong to the drawing pasted into, not to the one copied from.
    EXPECT_EQ(A->Picture, &Q);
    EXPECT_EQ(A->Objects->Count(), 2);
    EXPECT_EQ(Q.Selection.size(), 2u);
    Q.PasteAt(0, 200);
    EXPECT_EQ(Added, 1);
    EXPECT_EQ(A->Objects->Count(), 4);
}

TEST(GraphClipBoard, FrozenTargetAndRefusedObjectsAreReported) {
    TMessageBoxTestSink Boxes;
    TEditFixture F;
    F.P->SelectObject(F.Shape(F.A, 0, 0), true);
    F.P->SelectObject(F.Shape(F.P->BaseLayer, 30, 0), true);
    F.P->SelectObject(F.Shape(F.P->BaseLayer, 60, 0), true);
    F.P->CopySelection();
    // Frozen after copying, so the clipboard holds an object for a layer that can't take it.
    F.A->SetFrozen(true);
    F.P->PasteAt(0, 100);
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_TRUE(Boxes.Last().Text.contains(QStringLiteral("zamrożoną warstwę 'A'")));
    EXPECT_EQ(F.P->BaseLayer->Objects->Count(), 4);  // the other layer pasted
    EXPECT_EQ(F.A->Objects->Count(), 1);

    // Refuses every object, so nothing on the clipboard can be pasted and the message for
    // incompatible objects is due.
    struct TPicky : TVectPicture {
        bool CanPasteObject(TGraphObject*) override { return false; }
    } Picky;
    Boxes.Clear();
    Picky.PasteAt(0, 100);
    ASSERT_EQ(Boxes.Count(), 1);  // once per paste
    EXPECT_EQ(Boxes.Last().Text, QStringLiteral("Część obiektów graficznych nie została wstawiona ponieważ była niezgodna z typem rysunku."));
}

TEST(GraphClipBoard, MirrorsAboutEachEdge) {
    TMessageBoxTestSink Boxes;
    struct TCase {
        int Edge;
        Integer Grid;
        Integer WantL, WantT, WantR, WantB;  // Bounds after the mirror
        Integer WantX, WantY;               // the shape's place
    };
    // The copied box runs from (12, 4) to (32, 14).
    const TCase Cases[] = {
        {0, 0, -8, 4, 12, 14, -8, 4},
        {1, 0, 32, 4, 52, 14, 32, 4},
        {2, 0, 12, -6, 32, 4, 12, -6},
        {3, 0, 12, 14, 32, 24, 12, 14},
        // Axis 12 snaps to 10 with grid 10 (A < A' is false): no correction, the mirror runs about 10.
        {0, 10, -8, 4, 12, 14, -12, 4},
        // Axis 32 snaps to 30 (A' < A): corrected by one grid step to the right.
        {1, 10, 42, 4, 62, 14, 38, 4},
    };
    for (const TCase& C : Cases) {
        TGraphClipBoard Clip;
        TLayer* L = new TLayer();
        L->SetName(QStringLiteral("A"));
        Clip.LayerCopies.Insert(L);
        auto* S = new TTestShape(12, 4, 20, 10);
        L->AddObject(S);
        // The boxes are filled by hand, as no copying took place; both are the shape's own box, so
        // Bounds isn't grown to the grid here.
        Clip.Bounds.AddRect(12, 4, 32, 14);
        Clip.RawBounds.AddRect(12, 4, 32, 14);
        bool Ok = false;
        switch (C.Edge) {
        case 0: Ok = Clip.MirrorLeft(0, C.Grid); break;
        case 1: Ok = Clip.MirrorRight(0, C.Grid); break;
        case 2: Ok = Clip.MirrorTop(0, C.Grid); break;
        default: Ok = Clip.MirrorBottom(0, C.Grid); break;
        }
        SCOPED_TRACE(testing::Message() << C.Edge << " grid " << C.Grid);
        ASSERT_TRUE(Ok);
        EXPECT_EQ(Clip.Bounds.Left, C.WantL);
        EXPECT_EQ(Clip.Bounds.Top, C.WantT);
        EXPECT_EQ(Clip.Bounds.Right, C.WantR);
        EXPECT_EQ(Clip.Bounds.Bottom, C.WantB);
        EXPECT_EQ(S->X, C.WantX);
        EXPECT_EQ(S->Y, C.WantY);
    }
    EXPECT_EQ(Boxes.Count(), 0);
}

TEST(GraphClipBoard, MirrorOfAZeroWidthBoxAndRefusalAtTheArea) {
    TMessageBoxTestSink Boxes;
    TGraphClipBoard Clip;
    auto* L = new TLayer();
    Clip.LayerCopies.Insert(L);
    auto* S = new TTestShape(50, 0, 0, 10);
    L->AddObject(S);
    Clip.RawBounds.AddRect(50, 0, 50, 10);
    Clip.Bounds.AddRect(50, 0, 50, 10);
    // A box without width mirrored about its own edge would land on itself: 2 x 50 - 50 = 50. The
    // axis is moved out so that the mirror shows.
    ASSERT_TRUE(Clip.MirrorLeft(0, 0));
    EXPECT_EQ(S->X, 30);  // mirrored about x = 40, ten units left of the box
    EXPECT_EQ(Boxes.Count(), 0);

    TGraphClipBoard Far;
    Far.RawBounds.AddRect(-8000, 0, 0, 10);  // 2 x -8000 - 0 = -16000: on the edge, refused
    Far.Bounds.AddRect(-8000, 0, 0, 10);
    EXPECT_FALSE(Far.MirrorLeft(0, 0));
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_EQ(Boxes.Last().Text, QStringLiteral("Lustrzane odbicie nie może wyjść poza zakres rysunku."));
    // The refusal comes before anything is changed, so the clipboard can still be pasted as it
    // was.
    EXPECT_EQ(Far.Bounds.Left, -8000);
    TGraphClipBoard Near;
    Near.RawBounds.AddRect(-7999, 0, 0, 10);
    Near.Bounds.AddRect(-7999, 0, 0, 10);
    // One unit less is accepted: 2 x -7999 - 0 = -15998 lies inside the area.
    EXPECT_TRUE(Near.MirrorLeft(0, 0));
}

TEST(GraphClipBoard, GroupsTravelWithTheirMembers) {
    TEditFixture F;
    F.P->SelectObject(F.Shape(F.A, 0, 0), true);
    F.P->SelectObject(F.Shape(F.P->BaseLayer, 30, 0), true);
    F.P->GroupSelection();
    F.P->CopySelection();
    F.P->PasteAt(0, 300);
    ASSERT_EQ(F.P->GroupLayer->Objects->Count(), 2);
    TGraphObject* G = F.P->GroupLayer->Objects->Obj(1);
    EXPECT_EQ(G->Dependents->Count(), 2);
    // The new group and its two member copies are selected, with the group first as after
    // grouping.
    ASSERT_EQ(F.P->Selection.size(), 3u);
    EXPECT_EQ(F.P->Selection.front(), G);
    EXPECT_EQ(F.A->Objects->Count(), 2);
    // The copy must point to the copied group; a link left to the original group would tie the two
    // together.
    EXPECT_EQ(F.A->Objects->Obj(1)->OwnerGroup, G);
    EXPECT_EQ(F.A->Objects->Obj(1)->Y, 290);
}

}  // namespace

namespace {

// A polyline still being drawn. Ending the tool works through the interface: it counts the
// vertices, takes off the floating one and marks the construction finished.
class TConstructedPoly : public TTestPoly, public IConstructedPolyline {
public:
    bool UnderConstruction = true;
    Integer VertexCount() const override { return Integer(Points.size()); }
    void DeleteLastVertex() override { Points.pop_back(); }
    void SetUnderConstruction(bool V) override { UnderConstruction = V; }
};

// The tool changes while an object is under construction; the creation was recorded as one step.
struct TConstruction {
    TEditFixture F;
    TGlobalDrawConfig* C = GlobalDrawConfig();
    Integer StepsBefore;
    explicit TConstruction(TGraphObject* Obj) {
        // This step must survive whatever becomes of the construction, which shows that only the
        // creation's own step is taken off the list.
        F.P->UndoList->Add(new TUndoMove());  // an earlier step
        StepsBefore = F.P->UndoList->Count();
        F.A->AddObject(Obj);
        F.P->UndoList->Add(new TUndoPaste());  // stands for the creation
        // The tool is set before the object is registered, because a change of tool with an object
        // registered would end its construction at once.
        C->SetSelMode(1);
        C->ConstructedObject = Obj;
    }
    ~TConstruction() {
        // The object is unregistered before the tool changes, so that the change doesn't end a
        // construction here. The fixture, and the object with it, is still alive, as members are
        // destroyed after this body.
        C->ConstructedObject = nullptr;
        C->LastVertexFixed = false;
        C->SetSelMode(112);
    }
};

TEST(ToolState, ChangingTheToolEndsTheConstruction) {
    {
        auto* S = new TTestShape(0, 0, 5, 5);
        TConstruction T(S);
        T.C->SetSelMode(113);  // zoom window keeps it
        EXPECT_EQ(T.C->ConstructedObject, S);
        T.C->SetSelMode(112);
        EXPECT_EQ(T.C->ConstructedObject, nullptr);
        EXPECT_EQ(T.F.A->Objects->Count(), 0);  // abandoned: deleted
        EXPECT_EQ(T.F.P->UndoList->Count(), T.StepsBefore);  // and no step left of it
    }
    {
        auto* P = new TConstructedPoly();
        // Taking off the floating vertex would leave a single point, which is no line, so the
        // whole object is abandoned.
        P->Points = {{0, 0}, {10, 0}};  // the second one floats
        TConstruction T(P);
        T.C->SetSelMode(112);
        EXPECT_EQ(T.F.A->Objects->Count(), 0);
        EXPECT_EQ(T.F.P->UndoList->Count(), T.StepsBefore);
    }
    {
        auto* P = new TConstructedPoly();
        // Two fixed vertices remain once the floating one is gone, enough to keep the polyline and
        // select it.
        P->Points = {{0, 0}, {10, 0}, {10, 10}};
        TConstruction T(P);
        T.C->SetSelMode(112);
        EXPECT_EQ(T.C->ConstructedObject, nullptr);
        ASSERT_EQ(T.F.A->Objects->Count(), 1);
        EXPECT_EQ(P->Points.size(), 2u);  // the floating vertex went
        EXPECT_FALSE(P->UnderConstruction);
        ASSERT_EQ(T.F.P->Selection.size(), 1u);
        EXPECT_EQ(T.F.P->Selection.front(), P);
        EXPECT_EQ(T.F.P->UndoList->Count(), T.StepsBefore + 1);  // its creation stays
    }
    {
        auto* P = new TConstructedPoly();
        P->Points = {{0, 0}, {10, 0}};
        TConstruction T(P);
        T.C->LastVertexFixed = true;  // both fixed: it stays whole
        T.C->SetSelMode(112);
        ASSERT_EQ(T.F.A->Objects->Count(), 1);
        EXPECT_EQ(P->Points.size(), 2u);
        // The flag belongs to the finished construction and must not carry over to the next one.
        EXPECT_FALSE(T.C->LastVertexFixed);
    }
}

TEST(ToolState, TheCrossHairOptionReloadsTheToolCursors) {
    ASSERT_TRUE(GlobalDrawConfig()->OnReloadToolCursors);
    if (!Screen) GTEST_SKIP() << "no screen";
    TGlobalDrawConfig* C = GlobalDrawConfig();
    const bool Was = C->ThreadCursor;
    // Flipping the option, whatever it was, forces a reload; the second call puts the user's
    // setting back and must give another cursor handle.
    C->SetThreadCursor(!Was);
    HCURSOR First = Screen->Cursors(TCursor(3));
    EXPECT_NE(First, nullptr);
    C->SetThreadCursor(Was);
    EXPECT_NE(Screen->Cursors(TCursor(3)), First);  // the other variant
}

// Scaling the drawing (the block editor's "Powiększ" and "Zmniejsz") keeps every coordinate and size
// within the records' range, 2^24 units, at exactly its edge; past it the scaling is refused with a
// message and nothing changes, the undo steps kept. A scaling done drops the steps, which hold places and
// sizes from before it.
TEST(PictureEdit, ScalingThatWouldLeaveTheRecordsRangeIsRefused) {
    TMessageBoxTestSink Boxes;
    // Doubling Half gives exactly 2^24. One unit more gives 2^24 + 2, the first even value past
    // the edge.
    constexpr Integer Half = MaxRecordCoord / 2, Quarter = MaxRecordCoord / 4;
    struct TCase {
        const char* Name;
        TRect Line;  // its start and end
        double Factor;
        bool Scales;
    };
    // The span cases keep both ends well inside, at about plus and minus 2^23 after doubling, but
    // the length between them reaches 2^24, so sizes are checked apart from places. For ten times,
    // 1677721 x 10 = 16777210 still fits and 1677722 x 10 = 16777220 doesn't.
    const TCase Cases[] = {
        {"end at the edge", {0, 0, Half, 0}, 2, true},
        {"end past it", {0, 0, Half + 1, 0}, 2, false},
        {"upward end at the edge", {0, 0, 0, -Half}, 2, true},
        {"upward end past it", {0, 0, 0, -Half - 1}, 2, false},
        {"span at the edge", {-Quarter, 5, Quarter, 5}, 2, true},
        {"span past it", {-Quarter, 5, Quarter + 1, 5}, 2, false},
        {"ten times at the edge", {0, 0, MaxRecordCoord / 10, 3}, 10, true},
        {"ten times past it", {0, 0, MaxRecordCoord / 10 + 1, 3}, 10, false},
        {"a tenth of the edge", {-MaxRecordCoord, 0, 0, MaxRecordCoord}, 0.1, true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TEditFixture F;
        auto* Line = new TLineObject(C.Line.Left, C.Line.Top, C.Line.Right, C.Line.Bottom);
        F.P->BaseLayer->AddObject(Line);
        // This line would fit at each factor; when the other one doesn't, it must stay unscaled
        // too, which the byte comparison shows.
        F.P->BaseLayer->AddObject(new TLineObject(10, 10, 40, 30));
        // Makes the one undo step that a refusal has to keep and a finished scaling has to drop.
        F.P->DeleteObject(F.Shape(F.A, 0, 0), false, true, true);
        ASSERT_EQ(F.P->UndoList->Count(), 1);
        const QByteArray Before = Bytes(F.P);
        Boxes.Clear();
        EXPECT_EQ(F.P->ScaleObjects(C.Factor), C.Scales);
        if (C.Scales) {
            EXPECT_EQ(Boxes.Count(), 0);
            EXPECT_EQ(Line->EndX(), RoundCoord(C.Line.Right * C.Factor));
            EXPECT_EQ(Line->EndY(), RoundCoord(C.Line.Bottom * C.Factor));
            EXPECT_LE(std::abs(Line->dX), MaxRecordCoord);
            EXPECT_FALSE(F.P->CanUndo());
        } else {
            ASSERT_EQ(Boxes.Count(), 1);
            EXPECT_EQ(Boxes.Last().Text, QStringLiteral("Skalowanie nie może wyjść poza zakres współrzędnych rysunku."));
            EXPECT_TRUE(SameBytes(Bytes(F.P), Before));
            EXPECT_EQ(F.P->UndoList->Count(), 1);
        }
    }
}

// A zero-length line (the block editor's "Zmniejsz 10 razy" makes them) copied and pasted: its copy
// deletes itself at the end of its move, as any such line does, freed at once; the paste must not read
// it again.
TEST(PictureEdit, APastedZeroLengthLineIsNotReadOnceDeleted) {
    // Run both ways because without undo no step is recorded for the paste, and the deleted copy
    // must not be touched in either case.
    for (bool Undo : {false, true}) {
        SCOPED_TRACE(Undo ? "with undo" : "without undo");
        TEditFixture F;
        F.P->EnableUndo(Undo, Undo);
        auto* Dot = new TLineObject(5, 5, 5, 5);
        F.P->BaseLayer->AddObject(Dot);
        F.P->BaseLayer->AddObject(new TLineObject(0, 0, 30, 20));
        for (Integer I = 0; I < 2; ++I) F.P->SelectObject(F.P->BaseLayer->Objects->Obj(I), true);
        const QByteArray Before = Bytes(F.P);
        ASSERT_TRUE(F.P->CopySelection());
        F.P->PasteAt(50, 50);
        // Two originals and two copies, less the zero-length copy. The original dot isn't moved,
        // so it stays.
        EXPECT_EQ(F.P->BaseLayer->Objects->Count(), 3);
        // Only the copy that survived may be selected; an entry for the other one would point to
        // freed memory.
        EXPECT_EQ(F.P->Selection.size(), 1u);
        if (!Undo) continue;
        // The undo of the paste must take away the surviving copy alone and bring back the very
        // bytes from before it.
        F.P->UndoList->Undo();
        EXPECT_TRUE(SameBytes(Bytes(F.P), Before));
    }
}

}  // namespace
