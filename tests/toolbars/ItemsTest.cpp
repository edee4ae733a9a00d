// Bar items: enabling and visibility, radio groups, clicks, actions and shortcut search.
#include "BarFakes.h"

#include "toolbars/BarRegistry.h"

#include "platform/core/StringTable.h"

TEST_F(BarTest, RadioGroupsAcrossTheManager) {
    auto Radio = [this](const char* Name, int Group) {
        auto* B = Item(Name);
        B->SetButtonStyle(bsChecked);
        B->SetGroupIndex(Group);
        return B;
    };
    auto *A1 = Radio("A1", 99), *A2 = Radio("A2", 99), *B1 = Radio("B1", 7), *B2 = Radio("B2", 7);
    A1->SetDown(true);
    B1->SetDown(true);
    A2->SetDown(true);
    EXPECT_FALSE(A1->Down());
    EXPECT_TRUE(A2->Down());
    // The second group is untouched by the first.
    EXPECT_TRUE(B1->Down());
    EXPECT_FALSE(B2->Down());
    // The last down button of a group cannot go up without AllowAllUp.
    A2->SetDown(false);
    EXPECT_TRUE(A2->Down());
    A1->SetAllowAllUp(true);  // copied to the whole group
    EXPECT_TRUE(A2->AllowAllUp());
    EXPECT_FALSE(B1->AllowAllUp());
    A2->SetDown(false);
    EXPECT_FALSE(A2->Down());
    // A plain button is never down; GroupIndex needs bsChecked.
    auto* Plain = Item("Plain");
    Plain->SetDown(true);
    EXPECT_FALSE(Plain->Down());
    Plain->SetGroupIndex(5);
    EXPECT_EQ(Plain->GroupIndex(), 0);
    // Changing the style releases the button.
    B1->SetButtonStyle(bsDefault);
    EXPECT_FALSE(B1->Down());
}

TEST_F(BarTest, ClicksRunTheManagerEventThenTheItem) {
    Manager->OnClickItem = [this](TBarManager*, TBarItem* I) { Log.push_back("manager " + I->Name().toStdString()); };
    auto* Open = Item("Open");
    Open->Click();
    EXPECT_EQ(Log, (std::vector<std::string>{"manager Open", "click Open"}));
    Log.clear();
    Open->SetEnabled(false);
    Open->Click();
    EXPECT_TRUE(Log.empty());
    // While customizing at run time every item with a category reads as enabled.
    Manager->SetCustomizingState(true);
    EXPECT_TRUE(Open->GetEnabled());
    Manager->SetCustomizingState(false);
    // A failing handler goes to the application's exception handler, not to the caller.
    Open->SetEnabled(true);
    Open->OnClick = [](TObject*) { throw Exception(QStringLiteral("boom")); };
    String Seen;
    Application->OnException = [&](TObject*, Exception* E) { Seen = E->Message(); };
    EXPECT_NO_THROW(Open->Click());
    EXPECT_EQ(Seen, QStringLiteral("boom"));
}

TEST_F(BarTest, CaptionCarriesTheHint) {
    auto* B = Item("B");
    B->SetCaption(QStringLiteral("&Open..."));
    B->SetHint(QStringLiteral("Open|Opens a file"));
    B->SetCaption(QStringLiteral("&Save..."));
    EXPECT_EQ(B->Hint(), QStringLiteral("Save|Opens a file"));
    B->SetHint(QStringLiteral("Load"));
    B->SetCaption(QStringLiteral("&Print"));
    EXPECT_EQ(B->Hint(), QStringLiteral("Load"));
    B->SetHint(QString());
    B->SetCaption(QStringLiteral("&Close"));
    EXPECT_EQ(B->Hint(), QStringLiteral("Close"));
    // A sub-item's hint never follows.
    auto* S = Item<TBarSubItem>("S");
    S->SetHint(QString());
    S->SetCaption(QStringLiteral("&File"));
    EXPECT_TRUE(S->Hint().isEmpty());
}

TEST_F(BarTest, VisibilityMakesAndFreesControls) {
    UseFakeWindows();
    TBar* Bar = AddBar("Bar");
    auto *A = Item("A"), *B = Item("B");
    Link(Bar->ItemLinks(), A);
    TBarItemLink* LB = Link(Bar->ItemLinks(), B);
    Bar->SetVisible(true);
    ASSERT_TRUE(LB->Control());
    B->SetVisible(ivNever);
    EXPECT_EQ(LB->Control(), nullptr);
    EXPECT_EQ(Bar->ItemLinks()->RecentList().back(), LB);
    B->SetVisible(ivAlways);
    EXPECT_TRUE(LB->Control());
    EXPECT_EQ(Bar->ItemLinks()->RecentList().front(), LB);
    // ivInCustomizing shows only while customizing.
    B->SetVisible(ivInCustomizing);
    EXPECT_FALSE(B->IsVisibleNow());
    Manager->SetCustomizingState(true);
    EXPECT_TRUE(B->IsVisibleNow());
    Manager->SetCustomizingState(false);
    EXPECT_FALSE(Manager->UpdateLock());
    // The controls go with the window.
    B->SetVisible(ivAlways);
    ASSERT_TRUE(LB->Control());
    Bar->SetVisible(false);
    EXPECT_EQ(LB->Control(), nullptr);
    EXPECT_EQ(Bar->ItemLinks()->Items(0)->Control(), nullptr);
}

TEST_F(BarTest, ActionsKeepTheirItemsInStep) {
    auto* List = new TActionList(Form);
    auto* A = new TAction(Form);
    A->SetActionList(List);
    A->SetCaption(QStringLiteral("Copy"));
    A->SetImageIndex(3);
    A->SetShortCut(TShortCut(scCtrl | 'C'));
    A->OnExecute = [this](TObject*) { Log.push_back("execute"); };
    auto* B = Item("B");
    B->OnClick = {};
    B->SetAction(A);
    EXPECT_EQ(B->Caption(), QStringLiteral("Copy"));
    EXPECT_EQ(B->ImageIndex(), 3);
    EXPECT_EQ(B->ShortCut(), TShortCut(scCtrl | 'C'));
    EXPECT_FALSE(B->IsCaptionStored());
    B->Click();
    EXPECT_EQ(Log, std::vector<std::string>{"execute"});
    // The action's changes follow while the item still shows the action's value.
    A->SetEnabled(false);
    EXPECT_FALSE(B->Enabled());
    A->SetCaption(QStringLiteral("Copy all"));
    EXPECT_EQ(B->Caption(), QStringLiteral("Copy all"));
    B->SetCaption(QStringLiteral("Mine"));
    A->SetCaption(QStringLiteral("Copy again"));
    EXPECT_EQ(B->Caption(), QStringLiteral("Mine"));
    EXPECT_TRUE(B->IsCaptionStored());
    A->SetVisible(false);
    EXPECT_EQ(B->Visible(), ivNever);
    // A handler of its own wins over the action.
    A->SetEnabled(true);
    Log.clear();
    B->OnClick = [this](TObject*) { Log.push_back("own"); };
    B->Click();
    EXPECT_EQ(Log, std::vector<std::string>{"own"});
    // Checked follows Down of a button.
    B->SetButtonStyle(bsChecked);
    A->SetChecked(true);
    EXPECT_TRUE(B->Down());
    // The action freed: the item forgets it.
    FreeObject(A);
    EXPECT_EQ(B->GetAction(), nullptr);
    // Copying an item into an action.
    auto* To = new TAction(Form);
    B->SetVisible(ivInCustomizing);
    To->Assign(B);
    EXPECT_EQ(To->Caption(), QStringLiteral("Mine"));
    EXPECT_TRUE(To->Checked());
    EXPECT_TRUE(To->Visible());
}

TEST_F(BarTest, ShortcutsSearchBarsSubMenusAndDropDownMenus) {
    const Word CtrlO = BarCtrlKey | 'O', CtrlS = BarCtrlKey | 'S', CtrlP = BarCtrlKey | 'P', F5 = VK_F5;
    TBar* Menu = AddBar("Menu");
    Menu->SetIsMainMenu(true);
    TBar* Tools = AddBar("Tools");
    auto* Open = Item("Open");
    Open->SetShortCut(CtrlO);
    auto* File = Item<TBarSubItem>("File");
    Link(File->ItemLinks(), Open);
    Link(Menu->ItemLinks(), File);
    // The same shortcut on a toolbar: the main menu is asked first.
    auto* Twin = Item("Twin");
    Twin->SetShortCut(CtrlO);
    Link(Tools->ItemLinks(), Twin);
    Menu->SetVisible(true);
    Tools->SetVisible(true);
    EXPECT_TRUE(Manager->DispatchShortCut(CtrlO));
    EXPECT_EQ(Log, std::vector<std::string>{"click Open"});
    // A checked button toggles Down before its click.
    auto* Bold = Item("Bold");
    Bold->SetButtonStyle(bsChecked);
    Bold->SetShortCut(CtrlS);
    Bold->OnClick = [this, Bold](TObject*) { Log.push_back(Bold->Down() ? "down" : "up"); };
    Link(Tools->ItemLinks(), Bold);
    Log.clear();
    EXPECT_TRUE(Manager->DispatchShortCut(CtrlS));
    EXPECT_TRUE(Manager->DispatchShortCut(CtrlS));
    EXPECT_EQ(Log, (std::vector<std::string>{"down", "up"}));
    // A drop-down button's menu is searched; the menu may even hold the button itself.
    auto* Drop = Item("Drop");
    Drop->SetButtonStyle(bsDropDown);
    auto* Menu2 = new TBarPopupMenu(Form);
    Drop->SetDropDownMenu(Menu2);
    Link(Menu2->ItemLinks(), Drop);
    auto* Print = Item("Print");
    Print->SetShortCut(CtrlP);
    Link(Menu2->ItemLinks(), Print);
    Link(Tools->ItemLinks(), Drop);
    Log.clear();
    EXPECT_TRUE(Manager->DispatchShortCut(CtrlP));
    EXPECT_EQ(Log, std::vector<std::string>{"click Print"});
    EXPECT_FALSE(Manager->DispatchShortCut(F5));
    EXPECT_FALSE(Manager->DispatchShortCut(0));
    // Disabled items, hidden bars and items that cannot be clicked are skipped.
    Print->SetEnabled(false);
    EXPECT_FALSE(Manager->DispatchShortCut(CtrlP));
    Tools->SetVisible(false);
    Twin->SetShortCut(F5);
    EXPECT_FALSE(Manager->DispatchShortCut(F5));
    auto* Edit = Item<TBarEdit>("Edit");
    Edit->SetShortCut(F5);
    Link(Menu->ItemLinks(), Edit);
    EXPECT_FALSE(Manager->DispatchShortCut(F5));
    // A freed drop-down menu is forgotten by its button.
    FreeObject(Menu2);
    EXPECT_EQ(Drop->DropDownMenu(), nullptr);
}

TEST_F(BarTest, ComboKeepsIndexAndText) {
    auto* C = Item<TBarCombo>("C");
    C->Items()->Add(QStringLiteral("one"));
    C->Items()->Add(QStringLiteral("two"));
    C->Items()->Add(QStringLiteral("three"));
    int Changes = 0;
    C->OnChange = [&](TObject*) { ++Changes; };
    C->SetItemIndex(1);
    EXPECT_EQ(C->Text(), QStringLiteral("two"));
    C->SetText(QStringLiteral("THREE"));
    EXPECT_EQ(C->ItemIndex(), 2);
    C->SetText(QStringLiteral("four"));
    EXPECT_EQ(C->ItemIndex(), -1);
    C->SetItemIndex(5);
    EXPECT_EQ(C->ItemIndex(), -1);
    C->SetItemIndex(0);
    Changes = 0;
    C->Items()->Clear();
    EXPECT_EQ(C->ItemIndex(), -1);
    EXPECT_TRUE(C->Text().isEmpty());
    EXPECT_EQ(Changes, 1);
    for (const char* S : {"Alpha", "Beta", "Betamax"}) C->Items()->Add(QString::fromLatin1(S));
    EXPECT_EQ(C->FindItemByPrefix(QStringLiteral("bet")), 1);
    EXPECT_EQ(C->FindItemByPrefix(QStringLiteral("Betam")), 2);
    EXPECT_EQ(C->FindItemByPrefix(QStringLiteral("x")), -1);
    // Sorting finds the index again from the text.
    C->SetText(QStringLiteral("Alpha"));
    C->Items()->Insert(0, QStringLiteral("Zulu"));
    C->SetSorted(true);
    EXPECT_EQ(C->ItemIndex(), 0);
    // Edit widths stay within 20..600.
    C->SetWidth(5);
    EXPECT_EQ(C->Width(), 20);
    C->SetMaxLength(-3);
    EXPECT_EQ(C->MaxLength(), 0);
}

TEST_F(BarTest, ListItemMakesNumberedButtons) {
    auto* L = Item<TBarListItem>("L");
    for (const char* S : {"a", "-", "b", "c"}) L->Items()->Add(QString::fromLatin1(S));
    L->SetItemIndex(2);
    EXPECT_EQ(L->DataIndex(), 1);
    L->SetDataIndex(7);  // no such entry
    EXPECT_EQ(L->ItemIndex(), -1);
    L->SetShowCheck(true);
    L->SetItemIndex(2);
    auto* Menu = new TBarPopupMenu(Form);
    L->AddListedLinks(Menu->ItemLinks(), 0, nullptr, true);
    ASSERT_EQ(Menu->ItemLinks()->Count(), 3);
    EXPECT_EQ(Menu->ItemLinks()->Items(0)->Caption(), QStringLiteral("&1 a"));
    EXPECT_EQ(Menu->ItemLinks()->Items(1)->Caption(), QStringLiteral("&2 b"));
    EXPECT_TRUE(Menu->ItemLinks()->Items(1)->OwnBeginGroup());
    EXPECT_FALSE(Menu->ItemLinks()->Items(2)->OwnBeginGroup());
    EXPECT_TRUE(L->Buttons()[1]->Down());
    // Clicking an entry selects its string (separators counted) and clicks the list item.
    L->OnClick = [this, L](TObject*) { Log.push_back("list " + std::to_string(L->ItemIndex())); };
    L->Buttons()[2]->Click();
    EXPECT_EQ(Log, std::vector<std::string>{"list 3"});
    // A generated button freed by its form leaves the list (no dangling pointer).
    FreeObject(L->Buttons()[0]);
    EXPECT_EQ(L->Buttons().size(), 2u);
    L->DeleteListedLinks(Menu->ItemLinks(), 0);
    EXPECT_EQ(Menu->ItemLinks()->Count(), 0);
    // Ten entries: the tenth is numbered A.
    auto* Ten = Item<TBarListItem>("Ten");
    for (int I = 0; I < 10; ++I) Ten->Items()->Add(QString::number(I));
    Ten->AddListedLinks(Menu->ItemLinks(), 0, nullptr, false);
    EXPECT_TRUE(Menu->ItemLinks()->Items(9)->Caption().startsWith(QStringLiteral("&A")));
}

TEST_F(BarTest, DropDownStaysInsideTheWorkArea) {
    auto* Combo = Item<TCustomBarCombo>("Combo");
    auto* DropForm = new TForm(Form);
    DropForm->SetBounds(0, 0, 100, 200);
    HWND Drop = DropForm->Handle();
    int Dropped = 0, Closed = 0;
    Combo->OnGetDropDownWindow = [&](TObject*, HWND& W) { W = Drop; };
    Combo->OnDropDown = [&](TObject*) { ++Dropped; };
    Combo->OnCloseUp = [&](TObject*) { ++Closed; };
    TRect Area;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &Area, 0);
    // Near the bottom right corner: it moves left to fit and opens above, where there is more room.
    int X = Area.Right - 10, Y = Area.Bottom - 50;
    Combo->AdjustDropDownPosition(X, Y);
    EXPECT_EQ(X, Area.Right - 100);
    EXPECT_EQ(Y, Area.Bottom - 50 - 200);
    // Room enough below: unchanged.
    X = Area.Left + 10, Y = Area.Top + 10;
    Combo->AdjustDropDownPosition(X, Y);
    EXPECT_EQ(X, Area.Left + 10);
    EXPECT_EQ(Y, Area.Top + 10);
    Combo->DropDown(Area.Left + 5, Area.Top + 5);
    EXPECT_TRUE(IsWindowVisible(Drop));
    Combo->CloseUp();
    EXPECT_FALSE(IsWindowVisible(Drop));
    EXPECT_EQ(Dropped, 1);
    EXPECT_EQ(Closed, 1);
    // Keys for the drop-down window: Tab, Enter and Escape stay with the combo.
    EXPECT_FALSE(Combo->CheckKeyForDropDownWindow(VK_RETURN, {}));
    EXPECT_TRUE(Combo->CheckKeyForDropDownWindow(VK_DOWN, {}));
    auto* List = Item<TBarCombo>("List");
    EXPECT_TRUE(List->CheckKeyForDropDownWindow(VK_NEXT, {}));
    EXPECT_FALSE(List->CheckKeyForDropDownWindow(VK_DOWN, TShiftState{ssAlt}));
    EXPECT_FALSE(List->CheckKeyForDropDownWindow('A', {}));
}
