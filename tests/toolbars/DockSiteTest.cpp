// Dock sites with the real bar windows: bars sharing a row keep their rows and places through the dock's
// layout, a form resize and hiding; a row too short shortens its last bar; bars move between rows by
// their grip (a new row where the zones say so, never beside a whole-row bar); an empty free dock
// collapses, and a free dock aligned to the left turns its bars vertical.
#include "TestSupport.h"
#include "WindowsSupport.h"

#include "toolbars/BarDocks.h"
#include "toolbars/BarMove.h"

#include <memory>

namespace {
class DockSiteTest : public BarWindowTest {
public:
    TDockControl* Top() { return Manager->Bars()->EdgeDock(dsTop); }
    int RowOf(TBar* B) {
        const TDockCol* C = Top()->FindCol(Window(B));
        return C ? Top()->RowIndex(C->Row) : -1;
    }
    // Long shares the row of Tools at a place of the dock.
    void LongBesideTools(int Left) {
        Long->SetVisible(false);
        Long->SetRow(1);
        Long->SetOneOnRow(false);
        Long->SetDockedLeft(Left);
        Long->SetVisible(true);
        Pump();
    }
    static TPoint ClientToScreenOf(TCustomBarControl* W, TPoint P) {
        ::ClientToScreen(W->Handle(), &P);
        return P;
    }
    TPoint Grip(TBar* B) {
        TRect R;
        GetWindowRect(Window(B)->Handle(), &R);
        return TPoint(R.Left + 4, R.Top + 5);
    }
    void Drag(TBar* B, TPoint To) {
        UseManualClock();
        AdvanceClock(1000);
        MoveTo(Grip(B));
        Script({[=] { InputMouseMove(To); }, [=] { InputMouseButton(TTestButton::Left, false, To); }});
        MoveBar(B);
        SetWaitHandler(nullptr);
        Pump();
    }
};
}  // namespace

TEST_F(DockSiteTest, BarsInTwoRowsKeepTheirRowsAndPlaces) {
    LongBesideTools(400);
    TBarControl *M = Window(MainMenu), *T = Window(Tools), *L = Window(Long);
    ASSERT_TRUE(M && T && L);
    ASSERT_EQ(Top()->RowCount(), 2);
    EXPECT_EQ(Top()->GetRow(1)->ColCount(), 2);
    auto Check = [&](const char* When) {
        SCOPED_TRACE(When);
        EXPECT_EQ(RowOf(MainMenu), 0);
        EXPECT_EQ(RowOf(Tools), 1);
        EXPECT_EQ(RowOf(Long), 1);
        EXPECT_EQ(T->Left(), 0);
        EXPECT_EQ(T->Top(), M->Height());
        EXPECT_EQ(L->Top(), M->Height());
        // The row is too short for Long, so it stands right after the full length of Tools.
        EXPECT_EQ(L->Left(), T->Width());
        // Long is far longer than the rest of the row: it is shortened to it and shows its chevron.
        EXPECT_EQ(L->Left() + L->Width(), Top()->ClientWidth());
        EXPECT_TRUE(L->ItemsHidden);
        EXPECT_FALSE(T->ItemsHidden);
        EXPECT_EQ(Top()->Height(), M->Height() + std::max(T->Height(), L->Height()));
    };
    Check("shown");
    Top()->RepositionBars();
    Top()->UpdateDock();
    Check("arranged again");
    // The bars record their places: the row, that they share it, where they stand.
    EXPECT_EQ(Long->Row(), 1);
    EXPECT_FALSE(Long->OneOnRow());
    EXPECT_FALSE(Tools->OneOnRow());
    EXPECT_TRUE(MainMenu->OneOnRow());
    EXPECT_EQ(Long->DockedLeft(), Window(Tools)->Width());
    // A narrower form shortens Long further; wide again, it stands where it stood.
    Form->SetWidth(450);
    Pump();
    EXPECT_EQ(Window(Long)->Left(), Window(Tools)->Width());
    EXPECT_EQ(Window(Long)->Left() + Window(Long)->Width(), Top()->ClientWidth());
    Form->SetWidth(500);
    Pump();
    Check("wide again");
    // Hidden and shown again, from what the bars recorded.
    Long->SetVisible(false);
    Tools->SetVisible(false);
    Tools->SetVisible(true);
    Long->SetVisible(true);
    Pump();
    M = Window(MainMenu), T = Window(Tools), L = Window(Long);
    Check("shown again");
}

// Too short for both: the bars keep their places as far as the least lengths before them allow; the
// last bar of the row gives up its items, the first keeps at least the rest of the row.
TEST_F(DockSiteTest, SeveralBarsInARowAreShortened) {
    const int ToolsFull = Window(Tools)->Width();
    LongBesideTools(100);
    TBarControl *T = Window(Tools), *L = Window(Long);
    EXPECT_EQ(T->Left(), 0);
    EXPECT_EQ(T->Width(), 100);
    EXPECT_EQ(L->Left(), 100);
    EXPECT_TRUE(L->ItemsHidden);
    EXPECT_TRUE(T->ItemsHidden);
    // The shortened bar paints its chevron in its mark.
    const TRect Mark = T->GetMarkRect();
    EXPECT_GT(Count(T, Mark, Sys(COLOR_BTNTEXT)) + Count(T, Mark, Sys(COLOR_BTNSHADOW)), 0);
    // Placed beyond the full length of Tools: Tools is whole, Long shortened after it.
    LongBesideTools(ToolsFull + 50);
    T = Window(Tools), L = Window(Long);
    EXPECT_EQ(T->Width(), ToolsFull);
    EXPECT_FALSE(T->ItemsHidden);
    EXPECT_EQ(L->Left(), ToolsFull);
    EXPECT_EQ(L->Left() + L->Width(), Top()->ClientWidth());
}

TEST_F(DockSiteTest, BarsMoveBetweenRowsByTheirGrip) {
    TBarControl* T = Window(Tools);
    const int RowH = T->Height();
    // Dragged up by one row and to the right: Long joins the row of Tools after it.
    const TPoint G = Grip(Long);
    Drag(Long, TPoint(G.X + 320, G.Y - RowH));
    ASSERT_EQ(Long->DockingStyle(), dsTop);
    EXPECT_EQ(RowOf(Long), 1);
    EXPECT_EQ(RowOf(Tools), 1);
    EXPECT_EQ(Top()->RowCount(), 2);
    EXPECT_EQ(Window(Long)->Left(), Window(Tools)->Width());  // the row is too short to stand at 320
    EXPECT_EQ(Long->Row(), 1);
    EXPECT_FALSE(Long->OneOnRow());
    // Dragged down below the rows (still inside the docking zone): a new last row.
    const TPoint G2 = Grip(Long);
    TRect D;
    GetWindowRect(Top()->Handle(), &D);
    Drag(Long, TPoint(G2.X - 200, D.Bottom + 8));
    EXPECT_EQ(Top()->RowCount(), 3);
    EXPECT_EQ(RowOf(Long), 2);
    // Too long for the row: it starts at the row's start whatever the drop point.
    EXPECT_EQ(Window(Long)->Left(), 0);
    EXPECT_EQ(Window(Long)->Width(), Top()->ClientWidth());
    EXPECT_TRUE(Long->OneOnRow());
    EXPECT_EQ(RowOf(Tools), 1);
    // Dropped on the whole-row main menu's row: a row of its own, the menu keeps its row alone.
    const TPoint G3 = Grip(Tools);
    TRect MR;
    GetWindowRect(Window(MainMenu)->Handle(), &MR);
    Drag(Tools, TPoint(G3.X + 100, G3.Y - (G3.Y - MR.Top) + 2 + (Window(Tools)->Height() - Window(MainMenu)->Height())));
    ASSERT_EQ(Tools->DockingStyle(), dsTop);
    const int MenuRow = RowOf(MainMenu);
    EXPECT_EQ(Top()->GetRow(MenuRow)->ColCount(), 1);
    EXPECT_NE(RowOf(Tools), MenuRow);
    EXPECT_EQ(Top()->RowCount(), 3);
}

TEST_F(DockSiteTest, AnEmptyFreeDockCollapses) {
    auto* Free = new TBarDockControl(Form);
    Free->SetParent(Form);
    Free->SetBounds(0, 0, 400, 22);
    Free->SetBarManager(Manager);
    Free->UpdateDock();
    EXPECT_EQ(Free->Height(), 0);
    // A bar docked there: as deep as the bar; gone again: no depth.
    Tools->SetDockControl(Free);
    Pump();
    ASSERT_TRUE(Window(Tools));
    EXPECT_EQ(Window(Tools)->Parent(), Free);
    EXPECT_EQ(Free->Height(), Window(Tools)->Height());
    EXPECT_EQ(RowOf(Tools), -1);  // no longer in the edge dock's rows
    // Aligned to the left the dock turns its bar vertical and takes the bar's width.
    Free->SetDockAlign(dalLeft);
    Pump();
    TBarControl* T = Window(Tools);
    ASSERT_TRUE(T);
    EXPECT_EQ(Tools->DockingStyle(), dsLeft);
    EXPECT_TRUE(T->IsVertical());
    EXPECT_GT(T->Height(), T->Width());
    EXPECT_EQ(Free->Width(), T->Width());
    EXPECT_EQ(RowOf(Tools), -1);
    Free->SetDockAlign(dalTop);
    Pump();
    EXPECT_EQ(Tools->DockingStyle(), dsTop);
    EXPECT_FALSE(Window(Tools)->IsVertical());
    EXPECT_EQ(Free->Height(), Window(Tools)->Height());
    Tools->SetVisible(false);
    Pump();
    EXPECT_EQ(Free->Height(), 0);
    EXPECT_EQ(Free->RowCount(), 0);
}

// A stored layout brings the rows back: the bars sharing a row, their order in it and their places.
TEST_F(DockSiteTest, AStoredLayoutKeepsRowsAndPlaces) {
    // The store finds items by their names.
    for (int I = 0; I < Form->ComponentCount(); ++I)
        if (auto* Item = dynamic_cast<TBarItem*>(Form->Components(I))) Item->SetName(QStringLiteral("Item%1").arg(I));
    LongBesideTools(400);
    const int LongLeft = Window(Long)->Left(), LongTop = Window(Long)->Top();
    const String Ini = TestTempFolder() + QStringLiteral("/dock-rows.ini");
    Manager->SaveLayoutToIniFile(Ini);
    // Rearranged: Long on a row of its own, Tools floating.
    Long->SetVisible(false);
    Long->SetRow(5);
    Long->SetOneOnRow(true);
    Long->SetVisible(true);
    Tools->SetDockingStyle(dsNone);
    Pump();
    ASSERT_EQ(Top()->GetRow(RowOf(Long))->ColCount(), 1);
    Manager->LoadLayoutFromIniFile(Ini);
    Pump();
    ASSERT_EQ(Tools->DockingStyle(), dsTop);
    EXPECT_EQ(Tools->ItemLinks()->Count(), 5);
    EXPECT_EQ(MainMenu->ItemLinks()->Count(), 2);
    EXPECT_EQ(Top()->RowCount(), 2);
    EXPECT_EQ(RowOf(Tools), 1);
    EXPECT_EQ(RowOf(Long), 1);
    EXPECT_EQ(Top()->GetRow(1)->Col(0)->Bar, Tools);
    EXPECT_EQ(Window(Tools)->Left(), 0);
    EXPECT_EQ(Window(Long)->Left(), LongLeft);
    EXPECT_EQ(Window(Long)->Top(), LongTop);
    EXPECT_EQ(Window(Tools)->Top(), LongTop);
}

// The main menu's close button (the manager's ShowCloseButton): at the end of the menu's row, beside its
// titles; it reports a click only when released over it.
TEST_F(DockSiteTest, TheMainMenuCloseButton) {
    UseManualClock();
    int Clicks = 0;
    Manager->OnCloseButtonClick = [&](TObject*) { ++Clicks; };
    TBarControl* M = Window(MainMenu);
    const TRect None = M->GetSysButtonRect();
    EXPECT_TRUE(IsRectEmpty(&None));
    Manager->SetShowCloseButton(true);
    Pump();
    M = Window(MainMenu);
    const TRect B = M->GetSysButtonRect();
    ASSERT_FALSE(IsRectEmpty(&B));
    EXPECT_EQ(B.Right, M->ClientWidth());
    EXPECT_EQ(B.Width(), GetSystemMetrics(SM_CXMENUSIZE) - 2);
    EXPECT_EQ(B.Height(), GetSystemMetrics(SM_CYMENUSIZE) - 4);
    EXPECT_LE(LinkOf(MainMenu->ItemLinks(), EditMenu)->ItemRect.Right, B.Left);
    EXPECT_GT(Count(M, B, Sys(COLOR_BTNTEXT)), 4);  // the cross
    const TPoint On = ClientToScreenOf(M, TPoint((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2));
    // Pressed, moved off, released: nothing.
    AdvanceClock(1000);
    MoveTo(On);
    Down(On);
    EXPECT_TRUE(M->SysButtonPressed());
    MoveTo(TPoint(On.X - 100, On.Y));
    Up(TPoint(On.X - 100, On.Y));
    EXPECT_EQ(Clicks, 0);
    EXPECT_FALSE(M->SysButtonPressed());
    EXPECT_EQ(GetCapture(), nullptr);
    // Clicked: reported once; the menu stays.
    Click(On);
    EXPECT_EQ(Clicks, 1);
    EXPECT_TRUE(MainMenu->Visible());
    // Off again: the titles have the row to themselves.
    Manager->SetShowCloseButton(false);
    Pump();
    const TRect Gone = Window(MainMenu)->GetSysButtonRect();
    EXPECT_TRUE(IsRectEmpty(&Gone));
}

// A double click on a dock's empty part switches customizing on (unless the manager forbids it).
TEST_F(DockSiteTest, ADoubleClickOnADockCustomizes) {
    UseManualClock();
    AdvanceClock(1000);
    TRect D;
    GetWindowRect(Top()->Handle(), &D);
    // Right of the shortest bar in its row: the dock itself.
    const TPoint Empty(D.Right - 5, D.Top + Window(MainMenu)->Height() + 3);
    ASSERT_EQ(WindowFromPoint(Empty), Top()->Handle());
    Manager->SetCanCustomize(false);
    MoveTo(Empty);
    Down(Empty), Up(Empty), Down(Empty), Up(Empty);
    EXPECT_FALSE(Manager->Customizing());
    Manager->SetCanCustomize(true);
    AdvanceClock(1000);
    Down(Empty), Up(Empty), Down(Empty), Up(Empty);
    EXPECT_TRUE(Manager->Customizing());
    Manager->SetCustomizing(false);
    Pump();
}

// The sunken border: a one-pixel frame around a dock that holds bars (shadow at the top and left,
// highlight at the bottom and right), outside its client area, so the dock grows by two pixels. An empty
// dock stays 0 deep. A free dock may keep a border of its own while the manager has none.
TEST_F(DockSiteTest, TheSunkenBorderFramesDocksThatHoldBars) {
    TDockControl* Bottom = Manager->Bars()->EdgeDock(dsBottom);
    const int Depth = Top()->Height();
    ASSERT_GT(Depth, 0);
    auto EdgePixels = [this](TDockControl* D) {
        const QImage* I = GetWindowImage(D->Handle());
        const int W = D->Width(), H = D->Height();
        return std::vector<QRgb>{I->pixel(0, H / 2) & 0xFFFFFF, I->pixel(W / 2, 0) & 0xFFFFFF,
                                 I->pixel(W - 1, H / 2) & 0xFFFFFF, I->pixel(W / 2, H - 1) & 0xFFFFFF};
    };
    const std::vector<QRgb> Sunken{Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT),
                                   Sys(COLOR_BTNHIGHLIGHT)};
    Manager->SetSunkenBorder(true);
    Pump();
    EXPECT_EQ(Top()->Height(), Depth + 2);
    EXPECT_EQ(Top()->ClientHeight(), Depth);
    EXPECT_EQ(Top()->ClientWidth(), Top()->Width() - 2);
    EXPECT_EQ(Window(MainMenu)->Top(), 0);  // the rows start inside the frame
    TRect DockR, MenuR;
    GetWindowRect(Top()->Handle(), &DockR);
    GetWindowRect(Window(MainMenu)->Handle(), &MenuR);
    EXPECT_EQ(MenuR.Left, DockR.Left + 1);
    EXPECT_EQ(MenuR.Top, DockR.Top + 1);
    EXPECT_EQ(EdgePixels(Top()), Sunken);
    EXPECT_EQ(Bottom->Height(), 0);

    // A free dock with its own border while the manager's is off; back to the manager's, it goes.
    Manager->SetSunkenBorder(false);
    Pump();
    EXPECT_EQ(Top()->Height(), Depth);
    EXPECT_EQ(Top()->ClientWidth(), Top()->Width());
    auto* Free = new TBarDockControl(Form);
    Free->SetParent(Form);
    Free->SetBounds(0, 0, 400, 22);
    Free->SetBarManager(Manager);
    Tools->SetDockControl(Free);
    Pump();
    const int FreeDepth = Free->Height();
    Free->SetSunkenBorder(true);
    Pump();
    EXPECT_TRUE(Free->UseOwnSunkenBorder());
    EXPECT_EQ(Free->Height(), FreeDepth + 2);
    EXPECT_EQ(EdgePixels(Free), Sunken);
    EXPECT_EQ(Top()->Height(), Top()->GetRowsSize());
    Free->SetUseOwnSunkenBorder(false);
    Pump();
    EXPECT_EQ(Free->Height(), FreeDepth);
    EXPECT_EQ(Free->ClientHeight(), FreeDepth);
}

// A dock whose depth changes closes the open menus (they would no longer stand at their bar); an
// arrangement that keeps the depth leaves them open.
TEST_F(DockSiteTest, AChangeOfTheDocksDepthClosesTheOpenMenus) {
    UseManualClock();
    Click(At(MainMenu->ItemLinks(), File));
    ASSERT_TRUE(Menu(File));
    Top()->UpdateDock();
    Pump();
    EXPECT_TRUE(Menu(File));
    const int Depth = Top()->Height();
    Long->SetVisible(false);
    Pump();
    ASSERT_NE(Top()->Height(), Depth);
    EXPECT_EQ(Menu(File), nullptr);
    EXPECT_EQ(ActiveBarWindow(), nullptr);
}

// A free dock's window made again brings back the bars whose windows went with it, in their places;
// a bar waiting for another dock stays hidden. The form's window made again brings back every bar.
TEST_F(DockSiteTest, BarsComeBackWhenTheirDocksWindowIsMadeAgain) {
    auto* Free = new TBarDockControl(Form);
    Free->SetParent(Form);
    Free->SetBounds(0, 0, 400, 22);
    Free->SetBarManager(Manager);
    Tools->SetDockControl(Free);
    Pump();
    TBarControl* Old = Window(Tools);
    ASSERT_TRUE(Old);
    const TRect Place = Old->BoundsRect();
    Long->SetVisible(false);
    Manager->AddBarToShow(Long);
    Free->RecreateWnd();
    Pump();
    ASSERT_TRUE(Tools->Visible());
    ASSERT_TRUE(Window(Tools));
    EXPECT_EQ(Window(Tools)->Parent(), Free);
    EXPECT_TRUE(IsWindowVisible(Window(Tools)->Handle()));
    EXPECT_EQ(Window(Tools)->BoundsRect(), Place);
    EXPECT_EQ(Free->Height(), Place.Height());
    EXPECT_FALSE(Long->Visible());
    EXPECT_EQ(Manager->BarsToShow(), std::vector<TBar*>{Long});
    Manager->RemoveBarToShow(Long);
    Long->SetVisible(true);
    Pump();

    // The whole form: docked bars (edge and free docks) come back in their rows, and a floating bar,
    // whose window the form's took with it, at its place.
    const int LongRow = RowOf(Long), MenuRow = RowOf(MainMenu);
    Tools->SetDockingStyle(dsNone);
    Pump();
    ASSERT_TRUE(Window(Tools));
    const TRect Floating = Window(Tools)->BoundsRect();
    Form->RecreateWnd();
    ShowWindow(Form->Handle(), SW_SHOW);  // the floating bar shows when the form is active again
    SetForegroundWindow(Form->Handle());
    Pump();
    for (TBar* B : {MainMenu, Tools, Long}) {
        SCOPED_TRACE(B->Caption().toStdString());
        EXPECT_TRUE(B->Visible());
        ASSERT_TRUE(Window(B));
        ASSERT_TRUE(Window(B)->HandleAllocated());
        EXPECT_TRUE(GetWindowLong(Window(B)->WindowHandle(), GWL_STYLE) & WS_VISIBLE);
    }
    EXPECT_EQ(RowOf(Long), LongRow);
    EXPECT_EQ(RowOf(MainMenu), MenuRow);
    EXPECT_EQ(Window(Tools)->BoundsRect(), Floating);
    EXPECT_TRUE(Manager->BarsToShow().empty());
}
