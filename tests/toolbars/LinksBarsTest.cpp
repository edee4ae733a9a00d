// Item links (separators, overrides, recent order), bars (captions, places, the main menu, border
// sizes) and the popup menu with its loop, against fake windows.
#include "BarFakes.h"

#include "toolbars/BarRegistry.h"

#include "platform/controls/StdCtrls.h"
#include "platform/windows/Messages.h"

#include "platform/core/StringTable.h"

TEST_F(BarTest, SeparatorsPassFromHiddenLinks) {
    TBar* Bar = AddBar("Bar");
    TBarItemLink* First = Link(Bar->ItemLinks(), Item("A"), true);
    TBarItemLink* Hidden = Link(Bar->ItemLinks(), Item("B"), true);
    TBarItemLink* Next = Link(Bar->ItemLinks(), Item("C"));
    EXPECT_FALSE(First->BeginGroup());  // the first shown link draws none
    EXPECT_TRUE(Hidden->BeginGroup());
    EXPECT_FALSE(Next->BeginGroup());
    Hidden->SetVisible(false);
    EXPECT_TRUE(Next->BeginGroup());
    EXPECT_TRUE(Hidden->BeginGroup());  // not shown: its own flag
    EXPECT_EQ(Hidden->ShownIndex(), -1);
    EXPECT_EQ(Next->ShownIndex(), 1);
}

TEST_F(BarTest, LinkOverridesAndItsItem) {
    TBar* Bar = AddBar("Bar");
    auto* E = Item<TBarEdit>("E");
    TBarItemLink* L = Link(Bar->ItemLinks(), E);
    EXPECT_EQ(L->Width(), 100);
    L->SetUserWidth(100);  // the effective width: no override
    EXPECT_FALSE(L->UserDefine().Contains(udWidth));
    L->SetUserWidth(5);
    EXPECT_EQ(L->UserWidth(), 20);
    L->SetUserWidth(1000);
    EXPECT_EQ(L->UserWidth(), 600);
    EXPECT_TRUE(L->UserDefine().Contains(udWidth));
    L->SetUserCaption(QStringLiteral("Find"));
    EXPECT_EQ(L->Caption(), QStringLiteral("Find"));
    L->SetUserDefine(TBarUserDefines{udWidth});
    EXPECT_EQ(L->Caption(), QStringLiteral("E"));
    EXPECT_TRUE(L->UserCaption().isEmpty());
    // Setting the item to nil frees the link.
    L->SetItem(nullptr);
    EXPECT_EQ(Bar->ItemLinks()->Count(), 0);
    EXPECT_EQ(E->GetLinkCount(), 0);
}

TEST_F(BarTest, RecursiveSubMenusAreRefused) {
    auto* File = Item<TBarSubItem>("File");
    auto* Inner = Item<TBarSubItem>("Inner");
    Link(File->ItemLinks(), Inner);
    TBarItemLink* L = Inner->ItemLinks()->Add();
    try {
        L->SetItem(File);
        FAIL();
    } catch (const Exception& Ex) {
        EXPECT_EQ(Ex.Message(), LoadStr(39009));
    }
    EXPECT_EQ(L->Item(), nullptr);
    EXPECT_EQ(Inner->ItemLinks()->GetAvailableLinkCount(), 0);
    TBarItemLink* Self = File->ItemLinks()->Add();
    EXPECT_THROW(Self->SetItem(File), Exception);
}

TEST_F(BarTest, RecentItemsShortenMenus) {
    Manager->SetStyle(bmsEnhanced);
    auto* Menu = new TBarPopupMenu(Form);
    Menu->SetUseRecentItems(true);
    TBarItemLinks* Links = Menu->ItemLinks();
    std::vector<TBarItemLink*> L;
    for (const char* N : {"A", "B", "C", "D"}) L.push_back(Link(Links, Item(N)));
    // Use counts 20, 20, 21, 40 with P = 95: threshold 20 + MulDiv(20, 5, 100) = 21.
    const int Counts[] = {20, 20, 21, 40};
    for (int I = 0; I < 4; ++I) L[size_t(I)]->SetUseCount(Counts[I]);
    for (int I = 0; I < 4; ++I) L[size_t(I)]->SetRecentIndex(I);
    EXPECT_EQ(Links->CalcRecentItemCount(), -1);  // the last position counting is the last one: all shown
    L[3]->SetRecentIndex(0);                        // D, A, B, C
    EXPECT_EQ(Links->CalcRecentItemCount(), -1);
    L[2]->SetRecentIndex(0);  // C, D, A, B: the last position with at least 21 is 1
    EXPECT_EQ(Links->CalcRecentItemCount(), 2);
    Links->SetRecentItemCount(2);
    EXPECT_EQ(Links->GetShownLinkCount(), 2);
    EXPECT_EQ(Links->GetShownLink(0), L[2]);  // in collection order
    EXPECT_EQ(Links->GetShownLink(1), L[3]);
    Links->SetRecentItemCount(0);
    EXPECT_EQ(Links->GetShownLinkCount(), 0);
    // The standard style shows every visible link.
    Manager->SetStyle(bmsStandard);
    EXPECT_EQ(Links->CalcRecentItemCount(), -1);
    Links->SetRecentItemCount(2);
    EXPECT_EQ(Links->GetShownLinkCount(), 4);
}

TEST_F(BarTest, BarCaptionsNamesAndMainMenu) {
    TBar* A = AddBar("Toolbar");
    TBar* B = AddBar("Other");
    B->SetCaption(QStringLiteral("Toolbar"));  // another bar has it: refused
    EXPECT_EQ(B->Caption(), QStringLiteral("Other"));
    TBar* C = Manager->Bars()->Add();
    A->SetCaption(QStringLiteral("Renamed"));
    C->SetCaption(QStringLiteral("Toolbar"));
    EXPECT_EQ(C->Name(), QStringLiteral("Toolbar1"));  // "Toolbar" is A's name
    A->SetIsMainMenu(true);
    B->SetIsMainMenu(true);
    EXPECT_FALSE(A->IsMainMenu());
    EXPECT_EQ(Manager->MainMenuBar(), B);
    EXPECT_TRUE(B->MultiLine());
    B->SetMultiLine(false);
    EXPECT_TRUE(B->MultiLine());
    EXPECT_FALSE(B->CanClose());
    EXPECT_EQ(Manager->FindBarByName(QStringLiteral("Toolbar1")), C);
    B->SetDockedLeft(-5);
    B->SetRow(-2);
    EXPECT_EQ(B->DockedLeft(), 0);
    EXPECT_EQ(B->Row(), 0);
    // Freeing the main-menu bar clears the manager's reference.
    delete B;
    EXPECT_EQ(Manager->MainMenuBar(), nullptr);
}

TEST_F(BarTest, BorderSizes) {
    TBar* B = AddBar("Bar");
    const int F = Manager->FrameWidth(), C = GetSystemMetrics(SM_CYSMCAPTION);
    EXPECT_EQ(B->HorzBorderSize(dsNone), 2 * F + 8);
    EXPECT_EQ(B->VertBorderSize(dsNone), C + 2 * Manager->FrameHeight() + 3);
    EXPECT_EQ(B->HorzBorderSize(dsTop), 10);
    EXPECT_EQ(B->VertBorderSize(dsLeft), 10);
    EXPECT_EQ(B->HorzBorderSize(dsLeft), 4);
    Manager->SetStyle(bmsFlat);
    EXPECT_EQ(B->HorzBorderSize(dsNone), 8);
    EXPECT_EQ(B->VertBorderSize(dsNone), C + 8);
    Manager->SetStyle(bmsStandard);
    EXPECT_EQ(B->HorzBorderSize(dsBottom), 13);
    B->SetBorderStyle(bbsNone);
    B->SetDockingStyle(dsBottom);
    EXPECT_TRUE(B->IsStatusBar());
    EXPECT_EQ(B->VertBorderSize(dsBottom), 2);
}

TEST_F(BarTest, HidingAndShowingKeepsTheFloatingPlace) {
    UseFakeWindows();
    std::vector<std::string> Changes;
    Manager->OnBarVisibleChange = [&](TBarManager*, TBar* B) {
        Changes.push_back(B->Caption().toStdString() + (B->Visible() ? " shown" : " hidden"));
    };
    TBar* B = AddBar("Float", dsNone);
    B->SetFloatLeft(40);
    B->SetFloatTop(30);
    Link(B->ItemLinks(), Item("A"));
    B->SetVisible(true);
    ASSERT_TRUE(B->Control());
    auto* W = TFakeToolbar::Live().back();
    EXPECT_EQ(W->Left, 40);
    W->Left = 70;  // the user moved it
    B->SetVisible(false);
    EXPECT_EQ(B->Control(), nullptr);
    EXPECT_TRUE(TFakeToolbar::Live().empty());
    EXPECT_EQ(B->FloatLeft(), 70);
    B->SetVisible(true);
    EXPECT_EQ(TFakeToolbar::Live().back()->Left, 70);
    EXPECT_EQ(Changes, (std::vector<std::string>{"Float shown", "Float hidden", "Float shown"}));
    // Docking a shown bar moves its window: hidden, then shown at the new place.
    B->SetDockingStyle(dsLeft);
    EXPECT_EQ(TFakeToolbar::Live().back()->Style, dsLeft);
    EXPECT_EQ(B->GetDockControl(), Manager->Bars()->EdgeDock(dsLeft));
    Manager->OnBarVisibleChange = {};
}

TEST_F(BarTest, PopupMenuRunsItsLoopUntilItCloses) {
    UseFakeWindows();
    auto* Menu = new TBarPopupMenu(Form);
    auto* Open = Item("Open");
    Link(Menu->ItemLinks(), Open);
    std::vector<std::string> Events;
    Menu->OnPopup = [&](TObject*) { Events.push_back("popup"); };
    Menu->OnCloseUp = [&](TObject*) { Events.push_back("closeup"); };
    // The window chooses the command and closes: Popup returns after the click.
    TFakeSubMenu::Script() = [&](TFakeSubMenu* W) {
        Events.push_back(Menu->Showing() ? "showing" : "not showing");
        Menu->Popup(1, 1);  // already open: nothing
        W->ItemLinks()->Items(0)->Item()->Click();
        W->Close();
    };
    Menu->Popup(100, 50);
    EXPECT_EQ(Events, (std::vector<std::string>{"popup", "showing", "closeup"}));
    EXPECT_EQ(Log, std::vector<std::string>{"click Open"});
    EXPECT_FALSE(Menu->Showing());
    EXPECT_EQ(Menu->ItemLinks()->BarControl(), nullptr);
    // A quit request while the menu is open ends the loop and stays posted for the application.
    TFakeSubMenu::Script() = [](TFakeSubMenu*) { PostQuitMessage(3); };
    Menu->Popup(0, 0);
    MSG Msg;
    ASSERT_TRUE(PeekMessage(&Msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(Msg.wParam, WPARAM(3));
    TFakeSubMenu* Still = TFakeSubMenu::Last();
    ASSERT_TRUE(Still);
    Still->Close();
    // PopupEx hands its drop extents to the window and resets them afterwards.
    int SeenW = -1;
    TFakeSubMenu::Script() = [&](TFakeSubMenu* W) {
        SeenW = W->DropW;
        EXPECT_FALSE(W->ByMouse);
        W->Close();
    };
    Menu->PopupEx(5, 5, false, 0, 40);
    EXPECT_EQ(SeenW, 40);
    TFakeSubMenu::Script() = [&](TFakeSubMenu* W) {
        SeenW = W->DropW;
        W->Close();
    };
    Menu->Popup(5, 5);
    EXPECT_EQ(SeenW, 0);
}

TEST_F(BarTest, DropDownButtonOpensItsMenu) {
    UseFakeWindows();
    auto* Menu = new TBarPopupMenu(Form);
    Link(Menu->ItemLinks(), Item("First"));
    auto* Drop = Item("Drop");
    Drop->SetButtonStyle(bsDropDown);
    Drop->SetDropDownMenu(Menu);
    Drop->DropDown(10, 20, false);
    // As a drop-down the menu returns at once and stays open; keyboard opening selects the first entry.
    TFakeSubMenu* W = TFakeSubMenu::Last();
    ASSERT_TRUE(W);
    EXPECT_EQ(W->X, 10);
    EXPECT_TRUE(W->Selected);
    EXPECT_FALSE(Menu->AsDropDown());
    W->Close();
}

TEST(BarPopupMenuAlone, NeedsAManager) {
    auto* Form = new TForm(nullptr);
    // Other tests' managers are gone: no manager in the process.
    ASSERT_EQ(BarManagerList()->Count(), 0);
    try {
        new TBarPopupMenu(Form);
        FAIL();
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), LoadStr(39005));
    }
    // An item made where there is no manager works on its own: no notification reaches a manager.
    auto* Lone = new TBarButton(Form);
    EXPECT_EQ(Lone->BarManager(), nullptr);
    int Clicks = 0;
    Lone->OnClick = [&](TObject*) { ++Clicks; };
    Lone->Click();
    Lone->DirectClick();
    EXPECT_EQ(Clicks, 2);
    Lone->SetCategory(0);  // no categories without a manager: ignored
    EXPECT_EQ(Lone->Category(), -1);
    Lone->SetVisible(ivNever);
    Lone->SetCaption(QStringLiteral("&Lone"));
    EXPECT_EQ(Lone->Hint(), QStringLiteral("Lone"));
    Lone->SetButtonStyle(bsChecked);
    Lone->SetGroupIndex(4);
    Lone->SetDown(true);
    EXPECT_TRUE(Lone->Down());
    FreeObject(Form);
}

TEST_F(BarTest, ClickLinkIsForgottenWhenTheLinkGoes) {
    TBar* Bar = AddBar("Bar");
    auto* B = Item("B");
    TBarItemLink* L = Link(Bar->ItemLinks(), B);
    B->OnClick = [&](TObject*) {
        EXPECT_EQ(B->ClickItemLink(), L);
        delete L;  // the click removes its own link
        EXPECT_EQ(B->ClickItemLink(), nullptr);
    };
    B->ClickThrough(L);
    EXPECT_EQ(B->ClickItemLink(), nullptr);
    EXPECT_EQ(B->GetLinkCount(), 0);
}

TEST_F(BarTest, AcceleratorsCycleAmongTheirLinks) {
    auto* Menu = new TBarPopupMenu(Form);
    TBarItemLinks* Links = Menu->ItemLinks();
    int N = 0;
    auto Add = [&](const char* Caption) {
        auto* I = Item(QStringLiteral("I%1").arg(++N).toLatin1().constData());
        I->SetCaption(QString::fromUtf8(Caption));
        return Link(Links, I);
    };
    TBarItemLink *Open = Add("&Open"), *Options = Add("&options"), *Save = Add("Sa&ve"), *Exit = Add("E&&xit &x");
    EXPECT_EQ(Exit->Accelerator(), QChar(QLatin1Char('x')));
    EXPECT_TRUE(Open->AccelMatches('O', {}));
    EXPECT_TRUE(Open->AccelMatches('O', TShiftState{ssShift}));  // an upper-case accelerator ignores Shift
    EXPECT_FALSE(Options->AccelMatches('O', TShiftState{ssShift}));
    EXPECT_FALSE(Open->AccelMatches('O', TShiftState{ssCtrl}));
    EXPECT_TRUE(Open->AccelMatches('O', TShiftState{ssAlt}));  // Alt is the menu key itself
    // In a menu: from the link after the start, around, ending with the start itself.
    EXPECT_EQ(Links->FindAccelLink('O', {}, nullptr), Options);
    EXPECT_EQ(Links->FindAccelLink('O', {}, Options), Open);
    EXPECT_EQ(Links->FindAccelLink('V', {}, Save), Save);  // the only one: itself (unique)
    EXPECT_EQ(Links->FindAccelLink('Q', {}, nullptr), nullptr);
    // A disabled item is not selected by its accelerator.
    Options->Item()->SetEnabled(false);
    EXPECT_EQ(Links->FindAccelLink('O', {}, Open), Open);
    Options->Item()->SetEnabled(true);
    // On a toolbar only the links that fit its window count, the first from nil included.
    UseFakeWindows();
    TBar* Bar = AddBar("Bar");
    TBarItemLinks* BL = Bar->ItemLinks();
    TBarItemLink* B1 = Link(BL, Open->Item());
    TBarItemLink* B2 = Link(BL, Options->Item());
    TBarItemLink* B3 = Link(BL, Item("Hidden"));
    B3->Item()->SetCaption(QStringLiteral("&Other"));
    Bar->SetVisible(true);
    B1->ItemRect = TRect(0, 0, 20, 20);
    B2->ItemRect = TRect(20, 0, 40, 20);  // B3 does not fit: empty rectangle
    EXPECT_EQ(BL->FittingLinkCount(), 2);
    EXPECT_EQ(BL->FindAccelLink('O', {}, nullptr), B1);
    EXPECT_EQ(BL->FindAccelLink('O', {}, B1), B2);
    EXPECT_EQ(BL->FindAccelLink('O', {}, B2), B1);
    EXPECT_EQ(BL->NextSelectableLink(B2), B1);
    EXPECT_EQ(BL->PrevSelectableLink(B1), B2);
}

TEST_F(BarTest, UsingACommandInASubMenuMarksItsOpener) {
    UseFakeWindows();
    Manager->SetStyle(bmsEnhanced);
    TBar* Bar = AddBar("Bar");
    auto* File = Item<TBarSubItem>("File");
    TBarItemLink* Top = Link(Bar->ItemLinks(), Item("Other"));
    TBarItemLink* Opener = Link(Bar->ItemLinks(), File);
    TBarItemLink* Inner = Link(File->ItemLinks(), Item("Open"));
    Bar->SetVisible(true);
    Top->SetRecentIndex(0);
    EXPECT_EQ(Opener->RecentIndex(), 1);
    // The sub-menu is open: its entry's control is active.
    ASSERT_TRUE(Opener->Control());
    Opener->Control()->Activate();
    const Integer Before = Opener->UseCount();
    Inner->MarkUsed(true);
    EXPECT_EQ(Opener->RecentIndex(), 0);
    EXPECT_EQ(Opener->UseCount(), Before + 1);
    EXPECT_EQ(Inner->UseCount(), Manager->RecentBaseCount() + 1);
}

TEST_F(BarTest, DraggedLinkPassesItsSeparatorOn) {
    TBar* Bar = AddBar("Bar");
    TBarItemLink* A = Link(Bar->ItemLinks(), Item("A"));
    TBarItemLink* B = Link(Bar->ItemLinks(), Item("B"), true);
    TBarItemLink* C = Link(Bar->ItemLinks(), Item("C"));
    // B starts a group and C has none: C takes it over when the dragged B goes.
    Manager->SetDragState(true, B->Item(), B);
    delete B;
    EXPECT_TRUE(C->OwnBeginGroup());
    EXPECT_EQ(Manager->DraggedLink(), nullptr);
    // The first visible link dragged away: the next one's separator would lead; it is dropped.
    Manager->SetDragState(true, A->Item(), A);
    delete A;
    EXPECT_FALSE(C->OwnBeginGroup());
    // A dragged item that is freed is forgotten too.
    Manager->SetDragState(true, C->Item(), nullptr);
    FreeObject(C->Item());
    EXPECT_EQ(Manager->DraggedItem(), nullptr);
    Manager->SetDragState(false, nullptr, nullptr);
}

TEST_F(BarTest, OwnerFormMessagesMoveTheFloatingBars) {
    UseFakeWindows();
    TBar* Floating = AddBar("Floating", dsNone);
    TBar* Docked = AddBar("Docked", dsTop);
    Manager->SetCustomizingState(true);  // shown at once, whatever the form's activation
    Floating->SetVisible(true);
    Docked->SetVisible(true);
    Manager->SetCustomizingState(false);
    auto* FW = static_cast<TFakeToolbar*>(Floating->Control());
    auto* DW = static_cast<TFakeToolbar*>(Docked->Control());
    ASSERT_TRUE(FW->IsShown());
    // Minimizing hides the floating toolbars only; restoring shows them without activation.
    Manager->HandleOwnerFormMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_FALSE(FW->IsShown());
    EXPECT_TRUE(DW->IsShown());
    Manager->HandleOwnerFormMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(FW->IsShown());
    // Another application becomes active: the floating toolbars hide.
    Manager->HandleOwnerFormMessage(WM_ACTIVATEAPP, 0, 0);
    EXPECT_FALSE(FW->IsShown());
    // The form active again: they show again, without activation.
    Manager->HandleOwnerFormMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(FW->IsShown());
    // The work area shrinks: the floating window moves inside it, a bar without a window its place.
    FW->SetBoundsRect(TRect(900, 700, 1000, 740));
    const TRect Area = GetWorkArea(TPoint(Form->Left() + Form->Width() / 2, Form->Top() + Form->Height() / 2));
    Manager->KeepFloatingBarsOnScreen();
    EXPECT_LE(FW->BoundsRect().Right, Area.Right);
    EXPECT_LE(FW->BoundsRect().Bottom, Area.Bottom);
    EXPECT_EQ(FW->BoundsRect().Width(), 100);
    TBar* Stored = AddBar("Stored", dsNone);
    Stored->SetFloatLeft(Area.Left - 50);
    Stored->SetFloatTop(Area.Top - 10);
    Manager->HandleOwnerFormMessage(WM_WININICHANGE, SPI_SETWORKAREA, 0);
    EXPECT_EQ(Stored->FloatLeft(), Area.Left);
    EXPECT_EQ(Stored->FloatTop(), Area.Top);
    // Bars waiting for their dock's window are shown when the form's window is made; a freed one is
    // forgotten.
    TBar* Waiting = AddBar("Waiting", dsTop);
    TBar* Gone = AddBar("Gone", dsTop);
    Manager->AddBarToShow(Waiting);
    Manager->AddBarToShow(Gone);
    delete Gone;
    EXPECT_EQ(Manager->BarsToShow().size(), 1u);
    Manager->HandleOwnerFormMessage(WM_CREATE, 0, 0);
    EXPECT_TRUE(Waiting->Visible());
    EXPECT_TRUE(Manager->BarsToShow().empty());
}

TEST_F(BarTest, PopupMenuLinksShowTheirMenuForTheirControl) {
    UseFakeWindows();
    auto* Edit = new TEdit(Form);
    Edit->SetParent(Form);
    auto* Menu = new TBarPopupMenu(Form);
    Link(Menu->ItemLinks(), Item("Cut"));
    TBarPopupMenuLink* L = Manager->PopupMenuLinks()->Add();
    L->SetControl(Edit);
    L->SetPopupMenu(Menu);
    int ShownAtX = -1;
    TFakeSubMenu::Script() = [&](TFakeSubMenu* W) {
        ShownAtX = W->X;
        W->Close();
    };
    TPoint At(Form->Left() + 30, Form->Top() + 40);
    EXPECT_TRUE(Manager->PopupMenuLinks()->PopupForControl(Edit, Edit->Handle(), At));
    EXPECT_EQ(ShownAtX, At.X);
    // An action that forbids the popup lets the click through.
    L->OnAction = [](TBarPopupMenuLink*, int&, int&, bool ByMouse, bool& Allow) {
        EXPECT_TRUE(ByMouse);
        Allow = false;
    };
    ShownAtX = -1;
    EXPECT_FALSE(Manager->PopupMenuLinks()->PopupForControl(Edit, Edit->Handle(), At));
    EXPECT_EQ(ShownAtX, -1);
    // A control of another form is refused; freed controls and menus are forgotten.
    auto* Other = new TForm(nullptr);
    auto* Foreign = new TEdit(Other);
    Foreign->SetParent(Other);
    TBarPopupMenuLink* L2 = Manager->PopupMenuLinks()->Add();
    L2->SetControl(Foreign);
    EXPECT_EQ(L2->Control(), nullptr);
    FreeObject(Other);
    FreeObject(Menu);
    EXPECT_EQ(L->PopupMenu(), nullptr);
    FreeObject(Edit);
    EXPECT_EQ(L->Control(), nullptr);
}

TEST_F(BarTest, PopupMenuChoosesItsManager) {
    auto* Menu = new TBarPopupMenu(Form);
    EXPECT_EQ(Menu->BarManager(), Manager);
    Menu->SetBarSize(-4);
    EXPECT_EQ(Menu->BarSize(), 0);
    Menu->SetBarManager(nullptr);  // refused outside destruction
    EXPECT_EQ(Menu->BarManager(), Manager);
    EXPECT_FALSE(Menu->UseRecentItems());
    // Owned by something that is no form with a manager: the first manager of the process.
    auto* Other = new TForm(nullptr);
    auto* Stray = new TBarPopupMenu(Other);
    EXPECT_EQ(Stray->BarManager(), Manager);
    EXPECT_EQ(Manager->PopupMenuCount(), 2);
    FreeObject(Other);
    EXPECT_EQ(Manager->PopupMenuCount(), 1);
}

TEST_F(BarTest, StoredRecentOrderAndCompaction) {
    TBar* Bar = AddBar("Bar");
    TBarItemLinks* Links = Bar->ItemLinks();
    std::vector<TBarItemLink*> L;
    for (const char* N : {"A", "B", "C", "D"}) L.push_back(Link(Links, Item(N)));
    // Positions and counts read from a stored layout are applied by position.
    L[3]->SetLoadedRecentState(0, 7);
    L[0]->SetLoadedRecentState(2, 3);
    Links->ApplyLoadedState(false);
    EXPECT_EQ(L[3]->RecentIndex(), 0);
    EXPECT_EQ(L[3]->UseCount(), 7);
    EXPECT_EQ(L[0]->RecentIndex(), 2);
    // Compaction brings the visible links before the hidden ones, keeping their order.
    L[1]->SetVisible(false);
    const std::vector<TBarItemLink*> Before = Links->RecentList();
    Links->CompactRecentList();
    std::vector<TBarItemLink*> Expected;
    for (TBarItemLink* X : Before)
        if (X->Visible()) Expected.push_back(X);
    Expected.push_back(L[1]);
    EXPECT_EQ(Links->RecentList(), Expected);
}

TEST_F(BarTest, ComboDropDownWidth) {
    auto* C = Item<TBarCombo>("C");
    C->SetDropDownWidth(150);
    C->SetDropDownCount(2);
    C->Items()->Add(QStringLiteral("a"));
    EXPECT_EQ(C->GetDropDownWidth(), 154);
    C->Items()->Add(QStringLiteral("b"));
    C->Items()->Add(QStringLiteral("c"));
    EXPECT_EQ(C->GetDropDownWidth(), 154 + GetSystemMetrics(SM_CXVSCROLL));
}
