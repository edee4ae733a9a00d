// The menu window on the real bar windows: personalized menus (rarely used items behind the expand
// button, expanding by delay, key and click, one expansion per menu cycle), a menu taller than the
// work area scrolling with its arrows, and a sub-menu dragged off by its detach bar as a toolbar.
#include "WindowsSupport.h"

#include "toolbars/BarHint.h"
#include "toolbars/BarRegistry.h"
#include "toolbars/BarSubMenu.h"

#include <functional>
#include <memory>

namespace {
class SubMenuTest : public BarWindowTest {
public:
    void SetUp() override {
        BarWindowTest::SetUp();
        UseManualClock();
    }
    // Enhanced style: personalized menus are on. Save and Exit of File were not used recently.
    void Personalize() {
        Manager->SetStyle(bmsEnhanced);
        LinkOf(File->ItemLinks(), Save)->SetMostRecentlyUsed(false);
        LinkOf(File->ItemLinks(), Exit)->SetMostRecentlyUsed(false);
        Pump();
    }
    TBarSubMenuControl* OpenFile() {
        Click(At(MainMenu->ItemLinks(), File));
        return Menu(File);
    }
    static int Shown(TBarItemLinks* L) { return L->GetShownLinkCount(); }
    void CloseAll() {
        Key(VK_ESCAPE);
        Key(VK_ESCAPE);
        Key(VK_ESCAPE);
        ASSERT_EQ(ActiveBarWindow(), nullptr);
    }
    static TPoint ScreenOf(TCustomBarControl* W, TPoint Client) {
        ::ClientToScreen(W->Handle(), &Client);
        return Client;
    }
};
}  // namespace

TEST_F(SubMenuTest, PersonalizedMenuShowsRecentItemsAndExpandsAfterFourSeconds) {
    Personalize();
    TBarSubMenuControl* M = OpenFile();
    ASSERT_TRUE(M);
    // Open and Recent only; Save and Exit wait behind the expand button.
    EXPECT_TRUE(M->HasMark());
    EXPECT_EQ(Shown(File->ItemLinks()), 2);
    EXPECT_TRUE(IsRectEmpty(&LinkOf(File->ItemLinks(), Save)->ItemRect));
    EXPECT_FALSE(IsRectEmpty(&LinkOf(File->ItemLinks(), Recent)->ItemRect));
    const int Short = M->Height();
    // The chevron is drawn in the expand button.
    M->Update();
    EXPECT_GT(Count(M, M->GetExpandButtonRect(), Sys(COLOR_BTNTEXT)), 6);
    Wait(3999);
    EXPECT_TRUE(M->HasMark());
    Wait(1);
    ASSERT_TRUE(IsBarControlAlive(M));
    EXPECT_FALSE(M->HasMark());
    EXPECT_EQ(Shown(File->ItemLinks()), 4);
    EXPECT_GT(M->Height(), Short);
    EXPECT_TRUE(M->IsNotRecent(LinkOf(File->ItemLinks(), Save)));
    EXPECT_TRUE(M->IsNotRecent(LinkOf(File->ItemLinks(), Exit)));
    EXPECT_FALSE(M->IsNotRecent(LinkOf(File->ItemLinks(), Open)));
    // The rarely used entries lie on the lighter face.
    M->Update();
    const TRect SR = LinkOf(File->ItemLinks(), Save)->ItemRect;
    const COLORREF F = GetSysColor(COLOR_BTNFACE);
    const QRgb Light = qRgb(std::min(GetRValue(F) + 20, 255), std::min(GetGValue(F) + 20, 255), std::min(GetBValue(F) + 20, 255)) & 0xFFFFFF;
    EXPECT_EQ(Pixel(M, SR.Right - 2, SR.Top + 1), Light);
    const TRect OR = LinkOf(File->ItemLinks(), Open)->ItemRect;
    EXPECT_EQ(Pixel(M, OR.Right - 2, OR.Top + 1), Sys(COLOR_BTNFACE));
    // Every later menu of the cycle opens full: Edit's rarely used Copy is shown at once.
    LinkOf(EditMenu->ItemLinks(), Copy)->SetMostRecentlyUsed(false);
    Link(EditMenu->ItemLinks(), New);
    MoveTo(At(MainMenu->ItemLinks(), EditMenu));
    ASSERT_TRUE(Menu(EditMenu));
    EXPECT_FALSE(Menu(EditMenu)->HasMark());
    EXPECT_EQ(Shown(EditMenu->ItemLinks()), 2);
    // A new cycle is personalized again.
    CloseAll();
    M = OpenFile();
    ASSERT_TRUE(M);
    EXPECT_TRUE(M->HasMark());
    EXPECT_EQ(Shown(File->ItemLinks()), 2);
}

TEST_F(SubMenuTest, ExpandingByKeysAndByTheButton) {
    Personalize();
    // Ctrl+Down expands at once.
    TBarSubMenuControl* M = OpenFile();
    ASSERT_TRUE(M && M->HasMark());
    SetKeyDown(VK_CONTROL, true);
    Key(VK_DOWN);
    SetKeyDown(VK_CONTROL, false);
    EXPECT_FALSE(M->HasMark());
    EXPECT_EQ(Shown(File->ItemLinks()), 4);
    CloseAll();
    // Down on the last recently used entry expands and moves on to the next entry, a hidden one.
    M = OpenFile();
    ASSERT_TRUE(M);
    Key(VK_DOWN);
    ASSERT_TRUE(M->Selected());
    EXPECT_EQ(M->Selected()->Item(), Open);
    Key(VK_DOWN);
    EXPECT_EQ(M->Selected()->Item(), Recent);
    EXPECT_TRUE(M->HasMark());
    Key(VK_DOWN);
    EXPECT_FALSE(M->HasMark());
    ASSERT_TRUE(M->Selected());
    EXPECT_EQ(M->Selected()->Item(), Exit);
    CloseAll();
    // A click on the button makes it hot, a second click expands.
    M = OpenFile();
    ASSERT_TRUE(M);
    const TRect B = M->GetExpandButtonRect();
    const TPoint P = ScreenOf(M, TPoint((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2));
    Manager->SetShowFullMenusAfterDelay(false);
    MoveTo(P);
    EXPECT_EQ(M->MarkState(), 1);
    EXPECT_TRUE(M->HasMark());
    Down(P);
    Up(P);
    EXPECT_FALSE(M->HasMark());
    EXPECT_EQ(M->MarkState(), 0);
}

// A letter whose entry waits behind the expand button: a unique command runs at once; when the letter
// only selects (several entries have it, or a sub-menu entry that keeps the menu open), the menu shows
// its rarely used entries first, so that the selection is seen.
TEST_F(SubMenuTest, ALetterOfAHiddenEntryExpandsTheMenuWhenItOnlySelects) {
    Personalize();
    // Two entries with S, both rarely used: the first is selected in the expanded menu, nothing runs.
    TBarButton* Sort = Item("&Sort");
    Link(File->ItemLinks(), Sort)->SetMostRecentlyUsed(false);
    TBarSubMenuControl* M = OpenFile();
    ASSERT_TRUE(M && M->HasMark());
    ASSERT_EQ(Shown(File->ItemLinks()), 2);
    Key('S', 's');
    ASSERT_TRUE(IsBarControlAlive(M));
    EXPECT_FALSE(M->HasMark());
    EXPECT_EQ(Shown(File->ItemLinks()), 5);
    EXPECT_EQ(M->Selected(), LinkOf(File->ItemLinks(), Save)->Control());
    EXPECT_FALSE(IsRectEmpty(&LinkOf(File->ItemLinks(), Save)->ItemRect));
    EXPECT_TRUE(Log.empty());
    CloseAll();
    // Save alone: it runs at once, from the shortened menu.
    LinkOf(File->ItemLinks(), Sort)->SetItem(nullptr);
    M = OpenFile();
    ASSERT_TRUE(M && M->HasMark());
    Key('S', 's');
    EXPECT_EQ(Log, std::vector<std::string>{"click Save"});
    EXPECT_EQ(ActiveBarWindow(), nullptr);
    // A rarely used sub-menu entry: the menu expands and its sub-menu opens.
    LinkOf(File->ItemLinks(), Recent)->SetMostRecentlyUsed(false);
    M = OpenFile();
    ASSERT_TRUE(M && M->HasMark());
    ASSERT_TRUE(IsRectEmpty(&LinkOf(File->ItemLinks(), Recent)->ItemRect));
    Key('R', 'r');
    ASSERT_TRUE(IsBarControlAlive(M));
    EXPECT_FALSE(M->HasMark());
    EXPECT_EQ(M->Selected(), LinkOf(File->ItemLinks(), Recent)->Control());
    EXPECT_FALSE(IsRectEmpty(&LinkOf(File->ItemLinks(), Recent)->ItemRect));
    EXPECT_TRUE(Menu(Recent));
}

TEST_F(SubMenuTest, HoveringTheExpandButtonExpandsAfterOneSecondOrShowsItsHint) {
    Personalize();
    Manager->SetShowHint(true);
    TBarSubMenuControl* M = OpenFile();
    ASSERT_TRUE(M);
    TRect B = M->GetExpandButtonRect();
    MoveTo(ScreenOf(M, TPoint((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2)));
    EXPECT_EQ(M->MarkState(), 1);
    Wait(999);
    EXPECT_TRUE(M->HasMark());
    Wait(1);
    EXPECT_FALSE(M->HasMark());
    CloseAll();
    // Without the delayed expansion the hot button shows its hint and nothing expands by itself.
    Manager->SetShowFullMenusAfterDelay(false);
    M = OpenFile();
    ASSERT_TRUE(M);
    B = M->GetExpandButtonRect();
    MoveTo(ScreenOf(M, TPoint((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2)));
    EXPECT_EQ(M->MarkState(), 1);
    Wait(BarHintShowDelay);
    EXPECT_TRUE(BarHintVisible());
    EXPECT_EQ(BarHintWindow()->Caption(), QStringLiteral("Expand (Ctrl-Down)"));
    Wait(5000);
    EXPECT_TRUE(M->HasMark());
}

TEST_F(SubMenuTest, AStandardStyleMenuShowsEverythingWithoutAButton) {
    LinkOf(File->ItemLinks(), Save)->SetMostRecentlyUsed(false);
    TBarSubMenuControl* M = OpenFile();
    ASSERT_TRUE(M);
    EXPECT_FALSE(M->HasMark());
    EXPECT_EQ(Shown(File->ItemLinks()), 4);
    EXPECT_FALSE(M->IsNotRecent(LinkOf(File->ItemLinks(), Save)));
}

TEST_F(SubMenuTest, AMenuTallerThanTheWorkAreaScrolls) {
    auto* Many = new TBarSubItem(Form);
    Many->SetCaption(QStringLiteral("&Many"));
    std::vector<TBarButton*> Items;
    for (int I = 0; I < 60; ++I) {
        Items.push_back(Bars.Item(Form, ("Entry" + std::to_string(I)).c_str()));
        Link(Many->ItemLinks(), Items.back());
    }
    Link(MainMenu->ItemLinks(), Many);
    Window(MainMenu)->RebuildLayout();
    Pump();
    Click(At(MainMenu->ItemLinks(), Many));
    TBarSubMenuControl* M = Menu(Many);
    ASSERT_TRUE(M);
    TRect WR;
    GetWindowRect(M->Handle(), &WR);
    const TRect WA = GetWorkArea(TPoint(WR.Left, WR.Top));
    EXPECT_EQ(WR.Bottom, WA.Bottom);  // shortened to the work area below the main menu
    EXPECT_EQ(M->TopIndex(), 0);
    EXPECT_FALSE(M->IsScrolled());
    ASSERT_TRUE(M->HasMoreBelow());
    const int Visible = M->VisibleItemCount();
    EXPECT_LT(Visible, 60);
    // The last slot holds the down arrow, not its item.
    EXPECT_GT(M->DownArrowRect().Height(), 0);
    EXPECT_TRUE(IsRectEmpty(&Many->ItemLinks()->Items(Visible - 1)->ItemRect));
    M->Update();
    EXPECT_GT(Count(M, M->DownArrowRect(), Sys(COLOR_BTNTEXT)), 4);
    // Resting on the arrow scrolls one entry every 80 ms.
    const TRect D = M->DownArrowRect();
    MoveTo(ScreenOf(M, TPoint((D.Left + D.Right) / 2, (D.Top + D.Bottom) / 2)));
    EXPECT_EQ(M->TopIndex(), 0);
    Wait(80);
    EXPECT_EQ(M->TopIndex(), 1);
    EXPECT_TRUE(M->IsScrolled());
    EXPECT_GT(M->UpArrowRect().Height(), 0);
    Wait(80);
    Wait(80);
    EXPECT_EQ(M->TopIndex(), 3);
    // Off the arrow the scrolling stops.
    MoveTo(At(Many->ItemLinks(), Items[10]));
    Wait(400);
    EXPECT_EQ(M->TopIndex(), 3);
    // The keyboard selection scrolls the menu: End shows the last entry, Home goes back up.
    Key(VK_END);
    ASSERT_TRUE(M->Selected());
    EXPECT_EQ(M->Selected()->Item(), Items[59]);
    EXPECT_FALSE(M->HasMoreBelow());
    EXPECT_FALSE(IsRectEmpty(&Many->ItemLinks()->Items(59)->ItemRect));
    Key(VK_HOME);
    EXPECT_EQ(M->Selected()->Item(), Items[0]);
    EXPECT_EQ(M->TopIndex(), 0);
    EXPECT_FALSE(IsRectEmpty(&Many->ItemLinks()->Items(0)->ItemRect));
    // Up from the first entry wraps to the last one, scrolled in.
    Key(VK_UP);
    EXPECT_EQ(M->Selected()->Item(), Items[59]);
    EXPECT_FALSE(IsRectEmpty(&Many->ItemLinks()->Items(59)->ItemRect));
}

TEST_F(SubMenuTest, AnEmptyMenuIsAHundredPixelsWide) {
    auto* Empty = new TBarSubItem(Form);
    Empty->SetCaption(QStringLiteral("&Nothing"));
    Link(MainMenu->ItemLinks(), Empty);
    Window(MainMenu)->RebuildLayout();
    Pump();
    Click(At(MainMenu->ItemLinks(), Empty));
    ASSERT_TRUE(Menu(Empty));
    EXPECT_EQ(Menu(Empty)->Width(), 100);
}

namespace {
class DetachTest : public SubMenuTest {
public:
    void SetUp() override {
        SubMenuTest::SetUp();
        Floater = Manager->Bars()->Add();
        Floater->SetCaption(QStringLiteral("File commands"));
        Link(Floater->ItemLinks(), Open);
        Link(Floater->ItemLinks(), Save);
        File->SetDetachable(true);
        File->SetDetachingBar(Floater->Index());
        File->OnDetaching = [this](TObject*) { ++Detaching; };
        Pump();
    }
    // The middle of the detach bar of an open menu, on the screen.
    TPoint Grip(TBarSubMenuControl* M) {
        const TRect R = M->GetDetachBarRect();
        TRect WR;
        GetWindowRect(M->Handle(), &WR);
        return TPoint(WR.Left + (R.Left + R.Right) / 2, WR.Top + (R.Top + R.Bottom) / 2);
    }
    TBar* Floater = nullptr;
    int Detaching = 0;
};
}  // namespace

TEST_F(DetachTest, DraggingTheDetachBarFloatsTheToolbarUnderTheCursor) {
    TBarSubMenuControl* M = OpenFile();
    ASSERT_TRUE(M && M->IsDetachable() && M->CanDetach());
    // The detach bar sits above the items, outside the client area.
    TRect WR, CR;
    GetWindowRect(M->Handle(), &WR);
    CR = M->ClientRect();
    TPoint Origin(0, 0);
    ::ClientToScreen(M->Handle(), &Origin);
    EXPECT_EQ(Origin.Y - WR.Top, 1 + M->DetachBarHeight());
    const TPoint G = Grip(M);
    MoveTo(G);
    EXPECT_TRUE(M->DetachHot());
    // Within 15 pixels nothing happens; beyond, the menu closes and the bar floats under the cursor.
    const TPoint Far(G.X + 200, G.Y + 150);
    bool MenuOpenInZone = false;
    Script({[&] { InputMouseMove(TPoint(G.X + 10, G.Y + 10)); },
            [&] { MenuOpenInZone = Menu(File) != nullptr; InputMouseMove(Far); },
            [&] { InputMouseButton(TTestButton::Left, false, Far); }});
    Down(G);
    SetWaitHandler(nullptr);
    EXPECT_EQ(Detaching, 1);
    EXPECT_TRUE(MenuOpenInZone);
    EXPECT_EQ(Menu(File), nullptr);
    EXPECT_FALSE(Manager->DetachingSubMenu());
    ASSERT_TRUE(Floater->Visible());
    EXPECT_EQ(Floater->DockingStyle(), dsNone);
    ASSERT_TRUE(Floater->Control());
    const TRect BR = Floater->Control()->BoundsRect();
    EXPECT_EQ((BR.Left + BR.Right) / 2, Far.X);
    EXPECT_EQ(BR.Top, Far.Y - GetSystemMetrics(SM_CYSMCAPTION) / 2);
    EXPECT_EQ(ActiveBarWindow(), nullptr);
}

TEST_F(DetachTest, BackInTheZoneReopensTheMenuAndEscapeCancels) {
    TBarSubMenuControl* M = OpenFile();
    ASSERT_TRUE(M);
    TPoint G = Grip(M);
    MoveTo(G);
    bool FloatedOnTheWay = false;
    Script({[&] { InputMouseMove(TPoint(G.X + 300, G.Y + 200)); },
            [&] { FloatedOnTheWay = Floater->Visible(); InputMouseMove(G); }});
    Down(G);
    SetWaitHandler(nullptr);
    EXPECT_TRUE(FloatedOnTheWay);
    EXPECT_FALSE(Floater->Visible());
    ASSERT_TRUE(Menu(File));
    // Escape in the middle of a drag: the floating bar goes again and the menu is back.
    M = Menu(File);
    G = Grip(M);
    MoveTo(G);
    ASSERT_TRUE(M->DetachHot());
    Script({[&] { InputMouseMove(TPoint(G.X + 300, G.Y + 200)); }, [&] { InputKeyPress(VK_ESCAPE); }});
    Down(G);
    SetWaitHandler(nullptr);
    EXPECT_FALSE(Floater->Visible());
    EXPECT_TRUE(Menu(File));
    EXPECT_FALSE(Manager->DetachingSubMenu());
}

TEST_F(DetachTest, NoDetachingOntoTheBarTheMenuCameFrom) {
    File->SetDetachingBar(MainMenu->Index());
    TBarSubMenuControl* M = OpenFile();
    ASSERT_TRUE(M);
    EXPECT_TRUE(M->IsDetachable());
    EXPECT_FALSE(M->CanDetach());
    const TPoint G = Grip(M);
    MoveTo(G);
    Down(G);
    Up(G);
    EXPECT_EQ(Detaching, 1);
    EXPECT_TRUE(MainMenu->Visible());
    EXPECT_FALSE(Manager->DetachingSubMenu());
}
