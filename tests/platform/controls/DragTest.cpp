// Drag and drop driven by the mouse: list boxes and tree views dragged by themselves, targets taking or
// refusing the source, Escape cancelling, and a drag started by hand with a drag object of its own.
#include "ControlsSupport.h"

#include "platform/controls/ComCtrls.h"
#include "platform/controls/ExtCtrls.h"

namespace {
// Gives the text that goes into the log. Every state other than enter and leave reads as "move",
// so an added drag state would be logged as a move too.
const char* StateName(TDragState S) {
    switch (S) {
    case dsDragEnter: return "enter";
    case dsDragLeave: return "leave";
    default: return "move";
    }
}

// The fixture is built anew for each test, so Log starts empty and DropY at -1 without any reset
// in SetUp.
class DragTest : public ControlsTest {
public:
    // Top and size are fixed and only Left varies: lists at 10 and 200 span 10 to 130 and 200 to
    // 320, so they never overlap and a pointer is over one of them at most.
    TListBox* MakeList(int Left, std::initializer_list<const char*> Items) {
        auto* L = Add<TListBox>(Left, 10, 120, 150);
        for (const char* S : Items) L->Items()->Add(QString::fromUtf8(S));
        return L;
    }
    static TPoint ItemPoint(TListBox* L, int I) {
        TRect R = L->ItemRect(I);
        return L->ClientToScreen(TPoint(R.Left + 10, R.Top + R.Height() / 2));
    }
    // Press at From, move in steps to To, release there.
    static void Drag(TPoint From, TPoint To, bool Release = true) {
        InputMouseMove(From);
        InputMouseButton(TTestButton::Left, true, From);
        // The press is handled before any movement is queued, so the control has selected its item
        // and begun watching for a drag when the moves arrive.
        Pump();
        // Multiplying before dividing makes the last step land exactly on To. From X 30 to X 250
        // the moves go to 85, 140, 195 and 250.
        for (int Step = 1; Step <= 4; ++Step)
            InputMouseMove(TPoint(From.X + (To.X - From.X) * Step / 4, From.Y + (To.Y - From.Y) * Step / 4));
        Pump();
        // With Release false the button stays down, so a test can look at the drag in progress;
        // that test must then send the release itself.
        if (Release) {
            InputMouseButton(TTestButton::Left, false, To);
            Pump();
        }
    }
    // A target that takes list boxes and moves their item to itself.
    void MakeTarget(TListBox* Target) {
        // A list box refuses itself as the source. That matters for the drop handler, which would
        // otherwise add and delete within one list.
        Target->OnDragOver = [this](TObject* Sender, TObject* Source, int, int, TDragState State, bool& Accept) {
            Log.push_back(std::string(StateName(State)) + (Sender == Source ? " self" : ""));
            Accept = dynamic_cast<TListBox*>(Source) && Source != Sender;
        };
        // The static_cast relies on OnDragOver having accepted list boxes only, and ItemIndex on
        // the press having selected the dragged item. The text is copied to the target before the
        // source deletes it.
        Target->OnDragDrop = [this, Target](TObject*, TObject* Source, int, int Y) {
            auto* From = static_cast<TListBox*>(Source);
            Log.push_back("drop");
            DropY = Y;
            Target->Items()->Add(From->Items()->Strings(From->ItemIndex()));
            From->Items()->Delete(From->ItemIndex());
        };
    }
    std::vector<std::string> Log;
    // The Y of the last drop in the target's client coordinates, or -1 while nothing was dropped.
    int DropY = -1;
};
}  // namespace

TEST_F(DragTest, ListBoxItemDraggedToAnotherListBox) {
    auto* Source = MakeList(10, {"Grzejnik", "Rura", "Zawór"});
    auto* Target = MakeList(200, {"Kocioł"});
    Source->SetDragMode(dmAutomatic);
    MakeTarget(Target);
    // Starts as a value the test does not expect, so the final check fails if OnEndDrag never
    // runs.
    TObject* EndTarget = Source;
    int Starts = 0;
    Source->OnStartDrag = [&](TObject*, TDragObject*&) { ++Starts; };
    Source->OnEndDrag = [&](TObject*, TObject* T, int, int) { EndTarget = T; };
    ShowForm();
    const TPoint Drop = Target->ClientToScreen(TPoint(40, 60));
    Drag(ItemPoint(Source, 1), Drop, false);
    // The press selected the item; the drag runs and the target heard it come in.
    EXPECT_EQ(Source->ItemIndex(), 1);
    EXPECT_TRUE(Source->Dragging());
    EXPECT_EQ(Starts, 1);
    ASSERT_NE(ActiveDragObject(), nullptr);
    EXPECT_EQ(ActiveDragObject()->DragTarget(), Target);
    EXPECT_EQ(GetCursor(), Screen->Cursors(crDrag));
    InputMouseButton(TTestButton::Left, false, Drop);
    Pump();
    EXPECT_FALSE(Source->Dragging());
    EXPECT_EQ(ActiveDragObject(), nullptr);
    // Guards the reads below: on a shorter log, size minus two could wrap round. The number of
    // moves in between is left open; only the first and the last two entries are fixed, with the
    // leave coming before the drop.
    ASSERT_GE(Log.size(), 3u);
    EXPECT_EQ(Log.front(), "enter");
    EXPECT_EQ(Log[Log.size() - 2], "leave");
    EXPECT_EQ(Log.back(), "drop");
    EXPECT_EQ(DropY, 60);
    EXPECT_EQ(EndTarget, Target);
    EXPECT_EQ(Target->Items()->Count(), 2);
    EXPECT_EQ(Target->Items()->Strings(1), QStringLiteral("Rura"));
    EXPECT_EQ(Source->Items()->Count(), 2);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(DragTest, AClickWithoutMovingSelectsAndDropsNothing) {
    auto* Source = MakeList(10, {"A", "B", "C"});
    Source->SetDragMode(dmAutomatic);
    int Clicks = 0, Ends = 0;
    TObject* EndTarget = Source;
    Source->OnClick = [&](TObject*) { ++Clicks; };
    Source->OnEndDrag = [&](TObject*, TObject* T, int, int) {
        ++Ends;
        EndTarget = T;
    };
    // Any question to the list as a target would leave an entry, so an empty log shows that the
    // small movement never became a drag.
    Source->OnDragOver = [&](TObject*, TObject*, int, int, TDragState, bool&) { Log.push_back("over"); };
    ShowForm();
    const TPoint P = ItemPoint(Source, 2);
    InputMouseMove(P);
    InputMouseButton(TTestButton::Left, true, P);
    InputMouseMove(TPoint(P.X + 2, P.Y + 1));  // under the threshold
    InputMouseButton(TTestButton::Left, false, P);
    Pump();
    EXPECT_EQ(Source->ItemIndex(), 2);
    EXPECT_EQ(Clicks, 1);
    EXPECT_TRUE(Log.empty());
    // In automatic mode even a plain click ends with one OnEndDrag, with a null target.
    EXPECT_EQ(Ends, 1);
    EXPECT_EQ(EndTarget, nullptr);
    EXPECT_FALSE(Source->Dragging());
}

TEST_F(DragTest, RefusedDropAndEscapeCancelTheDrag) {
    auto* Source = MakeList(10, {"A", "B"});
    auto* Target = MakeList(200, {});
    Source->SetDragMode(dmAutomatic);
    // Without OnDragOver a control takes nothing: the release drops nothing.
    TObject* EndTarget = Source;
    Source->OnEndDrag = [&](TObject*, TObject* T, int, int) { EndTarget = T; };
    ShowForm();
    Drag(ItemPoint(Source, 0), Target->ClientToScreen(TPoint(30, 30)), false);
    EXPECT_EQ(GetCursor(), Screen->Cursors(crNoDrop));
    InputMouseButton(TTestButton::Left, false, Target->ClientToScreen(TPoint(30, 30)));
    Pump();
    EXPECT_EQ(EndTarget, nullptr);
    EXPECT_EQ(Source->Items()->Count(), 2);
    // Escape ends a drag the target would take; it hears the pointer leave and nothing drops.
    MakeTarget(Target);
    Log.clear();
    // The refused drop above left this null. Without the reset, the null check after Escape would
    // pass even if OnEndDrag were not called.
    EndTarget = Source;
    Drag(ItemPoint(Source, 1), Target->ClientToScreen(TPoint(30, 30)), false);
    EXPECT_TRUE(Source->Dragging());
    Key(VK_ESCAPE);
    EXPECT_FALSE(Source->Dragging());
    EXPECT_EQ(Log.back(), "leave");
    EXPECT_EQ(EndTarget, nullptr);
    // Escape ended the drag with the button still down. The late release must drop nothing, and it
    // leaves the button up for the next drag.
    InputMouseButton(TTestButton::Left, false, Target->ClientToScreen(TPoint(30, 30)));
    Pump();
    EXPECT_EQ(Target->Items()->Count(), 0);
    // A right press cancels too.
    Drag(ItemPoint(Source, 1), Target->ClientToScreen(TPoint(30, 30)), false);
    InputMouseButton(TTestButton::Right, true, Target->ClientToScreen(TPoint(30, 30)));
    Pump();
    EXPECT_FALSE(Source->Dragging());
    // Both buttons are down here, so both are released before the list is checked.
    InputMouseButton(TTestButton::Right, false, Target->ClientToScreen(TPoint(30, 30)));
    InputMouseButton(TTestButton::Left, false, Target->ClientToScreen(TPoint(30, 30)));
    Pump();
    EXPECT_EQ(Target->Items()->Count(), 0);
}

TEST_F(DragTest, MultiSelectionDraggedFromASelectedItem) {
    auto* Source = MakeList(10, {"A", "B", "C", "D"});
    Source->SetMultiSelect(true);
    Source->SetDragMode(dmAutomatic);
    auto* Target = MakeList(200, {});
    std::vector<int> Dropped;
    Target->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& Accept) { Accept = true; };
    Target->OnDragDrop = [&](TObject*, TObject* S, int, int) {
        auto* L = static_cast<TListBox*>(S);
        // The selection is read at the moment of the drop, in index order. Had the press on item 2
        // reduced the selection to that item, the result would be {2} and not {0, 2}.
        for (int I = 0; I < L->Items()->Count(); ++I)
            if (L->Selected(I)) Dropped.push_back(I);
    };
    ShowForm();
    // Ctrl-clicks build the selection (and drag nothing).
    Click(Source, Source->ScreenToClient(ItemPoint(Source, 0)));
    Click(Source, Source->ScreenToClient(ItemPoint(Source, 2)), {VK_CONTROL});
    EXPECT_TRUE(Source->Selected(0));
    EXPECT_TRUE(Source->Selected(2));
    // A press on a selected item keeps the selection and drags it (a while later: not a double click).
    AdvanceClock(GetDoubleClickTime() + 1);
    Drag(ItemPoint(Source, 2), Target->ClientToScreen(TPoint(30, 30)));
    EXPECT_EQ(Dropped, (std::vector<int>{0, 2}));
}

TEST_F(DragTest, TreeNodeDraggedOntoAnotherNode) {
    auto* Tree = Add<TTreeView>(10, 10, 200, 200);
    TTreeNode* A = Tree->Items()->Add(nullptr, QStringLiteral("Instalacje"));
    TTreeNode* B = Tree->Items()->Add(nullptr, QStringLiteral("Grzejniki"));
    TTreeNode* C = Tree->Items()->Add(nullptr, QStringLiteral("Rury"));
    Tree->SetDragMode(dmAutomatic);
    // The tree is both source and target. The press selects the dragged node, so Selected stands
    // for it throughout; empty space (no node) and the node itself are refused.
    Tree->OnDragOver = [&](TObject*, TObject* Source, int X, int Y, TDragState, bool& Accept) {
        TTreeNode* Over = Tree->GetNodeAt(X, Y);
        Accept = Source == Tree && Over && Over != Tree->Selected();
    };
    Tree->OnDragDrop = [&](TObject*, TObject*, int X, int Y) {
        // GetNodeAt is not checked for null here, because a drop follows only where OnDragOver
        // found a node.
        Tree->Selected()->MoveTo(Tree->GetNodeAt(X, Y), naAddChild);
    };
    ShowForm();
    // Both rectangles are taken before the drag. Moving C under A can shift the rows, which is why
    // B's rectangle is read only after that.
    const TRect RC = C->DisplayRect(true), RA = A->DisplayRect(true);
    Drag(Tree->ClientToScreen(TPoint(RC.Left + 5, RC.Top + RC.Height() / 2)),
         Tree->ClientToScreen(TPoint(RA.Left + 5, RA.Top + RA.Height() / 2)));
    EXPECT_EQ(C->Parent(), A);
    EXPECT_EQ(A->Count(), 1);
    EXPECT_EQ(Tree->Items()->GetFirstNode()->GetNextSibling(), B);
    // Dropped on itself: refused.
    const TRect RB = B->DisplayRect(true);
    const TPoint PB = Tree->ClientToScreen(TPoint(RB.Left + 5, RB.Top + RB.Height() / 2));
    // Ten pixels to the right stays on B's own row, so the node under the pointer is the selected
    // one.
    Drag(PB, TPoint(PB.X + 10, PB.Y));
    EXPECT_EQ(B->Parent(), nullptr);
}

TEST_F(DragTest, DragStartedByHandWithItsOwnObject) {
    // Counts how often the drag reports its end and keeps the outcome. It is a local object, which
    // works because Drag returns only after the release has been processed.
    class TPayload : public TDragObject {
    public:
        int Ends = 0;
        bool WasAccepted = false;
        void Finished(TObject*, int, int, bool Accepted) override {
            ++Ends;
            WasAccepted = Accepted;
        }
    } Payload;
    auto* Handle = Add<TPanel>(10, 10, 60, 60);
    auto* Target = Add<TPanel>(200, 10, 100, 100);
    Handle->OnMouseDown = [&](TObject*, TMouseButton B, TShiftState, int, int) {
        // The drag does not start at once but after 10 pixels of movement; the first of the four
        // steps already covers 55 of the 220 pixels across.
        if (B == mbLeft) Handle->BeginDrag(false, 10);
    };
    // Handing over an object here makes it the Source that the target's handlers receive, in place
    // of the panel, so they compare with &Payload.
    Handle->OnStartDrag = [&](TObject*, TDragObject*& Obj) { Obj = &Payload; };
    TObject* Got = nullptr;
    Target->OnDragOver = [&](TObject*, TObject* Source, int, int, TDragState, bool& Accept) { Accept = Source == &Payload; };
    Target->OnDragDrop = [&](TObject*, TObject* Source, int, int) { Got = Source; };
    ShowForm();
    Drag(Handle->ClientToScreen(TPoint(20, 20)), Target->ClientToScreen(TPoint(50, 50)));
    EXPECT_EQ(Got, &Payload);
    EXPECT_EQ(Payload.Ends, 1);
    EXPECT_TRUE(Payload.WasAccepted);
    EXPECT_TRUE(Payload.Dropped());
}
