// Moving bars with the mouse on the real bar windows: floating by dragging, docking after the docking
// wait (Ctrl keeps a bar floating), the docking zones, and the double-click switch.
#include "WindowsSupport.h"

#include "toolbars/BarDocks.h"
#include "toolbars/BarMove.h"

#include <memory>

namespace {
class BarMoveTest : public BarWindowTest {
public:
    TPoint GripOf(TBar* B) {
        TCustomBarControl* W = BarWindowOf(B->ItemLinks()->BarControl());
        TPoint P(3, 5);
        ::ClientToScreen(W->Handle(), &P);
        return P;
    }
    TRect DockRect(TBarDockingStyle S) {
        TDockControl* D = Manager->Bars()->EdgeDock(S);
        const TPoint O = D->ClientToScreen(TPoint(0, 0));
        return TRect(O.X, O.Y, O.X + D->Width(), O.Y + D->Height());
    }
};
}  // namespace

TEST_F(BarMoveTest, DockingZonesAndRefusals) {
    const TRect Top = DockRect(dsTop);
    TDockControl* Dock = nullptr;
    struct TCase {
        TPoint P;
        TBarDockingStyle Want;
    };
    const TCase Cases[] = {
        {TPoint(Top.Left + 50, Top.Top + 2), dsTop},
        {TPoint(Top.Left + 50, Top.Bottom + 22), dsTop},    // 23 pixels below still counts
        {TPoint(Top.Left + 50, Top.Bottom + 23), dsNone},   // the zone ends there
        {TPoint(Top.Left - 23, Top.Top + 2), dsTop},
        {TPoint(Top.Left - 24, Top.Top + 2), dsNone},
        {TPoint(Top.Right + 22, Top.Top + 2), dsTop},
        {TPoint(900, 700), dsNone},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.P.X << "," << C.P.Y);
        EXPECT_EQ(FindDockAt(Tools, C.P, &Dock), C.Want);
        EXPECT_EQ(Dock, nullptr);
    }
    // The bar may not go to the top: the same point finds nothing.
    Tools->SetNotDocking(TBarDockingStyles{dsTop});
    EXPECT_EQ(FindDockAt(Tools, TPoint(Top.Left + 50, Top.Top + 2), &Dock), dsNone);
}

TEST_F(BarMoveTest, FloatByDraggingDockAfterTheWaitAndByDoubleClick) {
    UseManualClock();
    const TPoint G = GripOf(Tools);
    TRect Before;
    GetWindowRect(Window(Tools)->Handle(), &Before);
    const int GrabX = G.X - Before.Left, GrabY = G.Y - Before.Top;
    MoveTo(G);
    // Dragged far from every dock: the bar floats there, the pointer at the same relative place in it.
    Script({[] { InputMouseMove(TPoint(600, 500)); },
            [] { InputMouseButton(TTestButton::Left, false, TPoint(600, 500)); }});
    MoveBar(Tools);
    EXPECT_FALSE(BarMoving());
    ASSERT_EQ(Tools->DockingStyle(), dsNone);
    ASSERT_TRUE(Tools->Control());
    const TRect F = Tools->Control()->BoundsRect();
    EXPECT_EQ(Tools->FloatLeft(), 600 - MulDiv(F.Width(), GrabX, Before.Width()));
    EXPECT_EQ(Tools->FloatTop(), 500 - MulDiv(F.Height(), GrabY, Before.Height()));
    EXPECT_EQ(F.Left, Tools->FloatLeft());
    Pump();
    // Over the top dock with Ctrl held: it stays floating, also when the wait is over.
    const TRect Top = DockRect(dsTop);
    const TPoint Over(Top.Left + 100, Top.Top + 3);
    MoveTo(TPoint(600, 500));
    SetKeyDown(VK_CONTROL, true);
    Script({[&] { InputMouseMove(Over); }, [] { AdvanceClock(100); },
            [&] { InputMouseButton(TTestButton::Left, false, Over); }});
    MoveBar(Tools);
    SetKeyDown(VK_CONTROL, false);
    EXPECT_EQ(Tools->DockingStyle(), dsNone);
    Pump();
    // Without Ctrl: the bar docks once the docking wait has run out, not at the move itself.
    MoveTo(TPoint(600, 500));
    TBarDockingStyle AtMove = dsTop;
    Script({[&] { InputMouseMove(Over); }, [&] { AtMove = Tools->DockingStyle(); }, nullptr,
            [&] { InputMouseButton(TTestButton::Left, false, Over); }});
    MoveBar(Tools);
    SetWaitHandler(nullptr);
    EXPECT_EQ(AtMove, dsNone);
    EXPECT_EQ(Tools->DockingStyle(), dsTop);
    Pump();
    // Double click: docked floats, floating goes back to its last docked place.
    ASSERT_TRUE(ToggleBarDocking(Tools));
    EXPECT_EQ(Tools->DockingStyle(), dsNone);
    Pump();
    ASSERT_TRUE(ToggleBarDocking(Tools));
    EXPECT_EQ(Tools->DockingStyle(), dsTop);
    // The manager may refuse: nothing changes.
    Manager->OnDocking = [](TBar*, TBarDockingStyle, TDockControl*, bool& Allow) { Allow = false; };
    EXPECT_FALSE(ToggleBarDocking(Tools));
    EXPECT_EQ(Tools->DockingStyle(), dsTop);
    Manager->OnDocking = {};
}

TEST_F(BarMoveTest, EscapeAndFixedBars) {
    UseManualClock();
    const TPoint G = GripOf(Tools);
    TRect Before;
    GetWindowRect(Window(Tools)->Handle(), &Before);
    MoveTo(G);
    Script({[] { InputMouseMove(TPoint(600, 500)); }, [] { InputKeyPress(VK_ESCAPE); },
            [] { InputMouseMove(TPoint(700, 600)); }});
    MoveBar(Tools);
    SetWaitHandler(nullptr);
    EXPECT_EQ(Tools->DockingStyle(), dsNone);
    EXPECT_EQ(Tools->FloatLeft(), 600 - (G.X - Before.Left));  // ended where it was at Esc
    Pump();
    // A bar that may go nowhere does not move (and takes no capture).
    Long->SetNotDocking(TBarDockingStyles{dsNone, dsLeft, dsTop, dsRight, dsBottom});
    MoveBar(Long);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Long->DockingStyle(), dsTop);
}

// The same through the bar window itself: a press on the grab handle starts the move, a double click on
// the frame of the floating bar docks it again; a press on an item does not move the bar.
TEST_F(BarMoveTest, GrabHandleAndDoubleClickOnTheBarWindow) {
    UseManualClock();
    TRect Before;
    GetWindowRect(Window(Tools)->Handle(), &Before);
    const TPoint Grab(Before.Left + 4, Before.Top + 5);
    AdvanceClock(1000);
    MoveTo(Grab);
    Script({[] { InputMouseMove(TPoint(600, 500)); },
            [] { InputMouseButton(TTestButton::Left, false, TPoint(600, 500)); }});
    Down(Grab);
    SetWaitHandler(nullptr);
    EXPECT_FALSE(BarMoving());
    ASSERT_EQ(Tools->DockingStyle(), dsNone);
    ASSERT_TRUE(Tools->Control());
    EXPECT_EQ(Tools->FloatLeft(), 600 - MulDiv(Tools->Control()->BoundsRect().Width(), 4, Before.Width()));
    EXPECT_EQ(Tools->FloatTop(), 500 - MulDiv(Tools->Control()->BoundsRect().Height(), 5, Before.Height()));
    EXPECT_EQ(GetCapture(), nullptr);
    Pump();
    // A double click on the caption of the floating bar: the first press runs a move that changes
    // nothing, the second docks the bar at its old place.
    ASSERT_TRUE(Tools->Control() && Tools->Control()->IsShown());
    const TRect F = Tools->Control()->BoundsRect();
    const TPoint Frame(F.Left + 12, F.Top + 10);
    AdvanceClock(1000);
    MoveTo(Frame);
    Script({[=] { InputMouseButton(TTestButton::Left, false, Frame); }});
    Down(Frame);
    SetWaitHandler(nullptr);
    EXPECT_EQ(Tools->DockingStyle(), dsNone);
    Down(Frame);
    Up(Frame);
    EXPECT_EQ(Tools->DockingStyle(), dsTop);
    EXPECT_FALSE(BarMoving());
    // The second case of the rule: a double click on the grab handle of the docked bar floats it again.
    Pump();
    GetWindowRect(Window(Tools)->Handle(), &Before);
    const TPoint Grab2(Before.Left + 4, Before.Top + 5);
    AdvanceClock(1000);
    MoveTo(Grab2);
    Script({[=] { InputMouseButton(TTestButton::Left, false, Grab2); }});
    Down(Grab2);
    SetWaitHandler(nullptr);
    EXPECT_EQ(Tools->DockingStyle(), dsTop);  // a press and release in place leaves it docked
    Down(Grab2);
    Up(Grab2);
    EXPECT_EQ(Tools->DockingStyle(), dsNone);
    Pump();
    // A press inside the client area is an item's, not a move.
    ASSERT_TRUE(ToggleBarDocking(Tools));
    Pump();
    AdvanceClock(1000);
    const TPoint Inside = GripOf(Long);
    MoveTo(Inside);
    Down(Inside);
    Up(Inside);
    EXPECT_EQ(Long->DockingStyle(), dsTop);
    EXPECT_FALSE(BarMoving());
}

// A bar that changes shape under the pointer (a horizontal bar dropped on the left dock) keeps the pointer
// at the same relative place: the grab offset scaled from the old window's size to the new one's. Back in
// the shape the move began with, the grab offset holds exactly. The window object stays through the move,
// switching between the windows it keeps for it.
TEST_F(BarMoveTest, TheBarKeepsThePointerAtTheSameRelativePlace) {
    auto Top = [this] { return Manager->Bars()->EdgeDock(dsTop); };
    Form->SetBounds(100, 100, 500, 600);
    Pump();
    UseManualClock();
    TRect Before;
    GetWindowRect(Window(Tools)->Handle(), &Before);
    const TPoint Grab(Before.Width() * 3 / 4, Before.Height() / 2);
    const TPoint Start(Before.Left + Grab.X, Before.Top + Grab.Y);
    const TRect Left = DockRect(dsLeft);
    const TPoint OnLeft(Left.Left + 5, Left.Top + 150);
    MoveTo(Start);
    TPoint During;
    int Height = 0;
    HWND DockedHandle = nullptr, OnTheWay = nullptr, Twin = nullptr;
    TBarControl* const Moved = Window(Tools);
    const HWND H0 = Moved->Handle();
    Script({[&] { InputMouseMove(OnLeft); },
            [&] {
                TRect R;
                GetWindowRect(Window(Tools)->Handle(), &R);
                During = TPoint(R.Left, R.Top);
                Height = R.Height();
                DockedHandle = Window(Tools)->DockedHandle();
                OnTheWay = Window(Tools)->WindowHandle();
                Twin = Window(Tools)->FloatingHandle();
                InputMouseMove(Start);
            },
            [&] { InputMouseButton(TTestButton::Left, false, Start); }});
    MoveBar(Tools, &Start);
    SetWaitHandler(nullptr);
    // On the way: vertical on the left dock, the pointer as far down the bar as it was across it.
    ASSERT_EQ(Tools->DockingStyle(), dsTop);
    EXPECT_EQ(OnLeft.Y - During.Y, MulDiv(Height, Grab.Y, Before.Height()));
    // One window object all the way: its docked window went to the left dock and back, the floating one
    // kept for the move is gone at its end.
    EXPECT_EQ(DockedHandle, H0);
    EXPECT_EQ(OnTheWay, H0);
    EXPECT_TRUE(Twin && Twin != H0);
    EXPECT_EQ(Window(Tools), Moved);
    EXPECT_EQ(Moved->WindowHandle(), H0);
    EXPECT_EQ(GetParent(H0), Top()->Handle());
    EXPECT_FALSE(IsWindow(Twin));
    EXPECT_FALSE(Moved->Dragging());
    // Back on the top dock where it started: exactly where it was.
    TRect After;
    GetWindowRect(Window(Tools)->Handle(), &After);
    EXPECT_EQ(After.Left, Before.Left);
    EXPECT_EQ(After.Top, Before.Top);
}

// A bar made floating and never docked docks at the top in a new last row, not above the main menu.
TEST_F(BarMoveTest, ANeverDockedBarDocksInANewLastRow) {
    TBar* Fresh = Manager->Bars()->Add();
    Fresh->SetCaption(QStringLiteral("Fresh"));
    Fresh->SetDockingStyle(dsNone);
    Link(Fresh->ItemLinks(), Item("Pen"));
    Fresh->SetVisible(true);
    Pump();
    TDockControl* Top = Manager->Bars()->EdgeDock(dsTop);
    const int Rows = Top->RowCount();
    ASSERT_TRUE(ToggleBarDocking(Fresh));
    Pump();
    EXPECT_EQ(Fresh->DockingStyle(), dsTop);
    EXPECT_EQ(Top->RowCount(), Rows + 1);
    EXPECT_EQ(Fresh->Row(), Rows);
    EXPECT_TRUE(Fresh->OneOnRow());
    EXPECT_EQ(MainMenu->Row(), 0);
    EXPECT_GT(Window(Fresh)->Top(), Window(Long)->Top());
    EXPECT_EQ(Window(MainMenu)->Top(), 0);
}
