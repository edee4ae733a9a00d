// The bar manager: construction, defaults and metrics, categories and groups.
#include "BarFakes.h"

#include "toolbars/BarRegistry.h"

#include "platform/core/StringTable.h"
#include "platform/graphics/Graphics.h"

TEST_F(BarTest, ConstructionChecksItsOwner) {
    try {
        // The fixture's Manager already serves Form, as the lookup near the end confirms, so this
        // constructor has to throw before it returns.
        new TBarManager(Form);
        FAIL() << "a second manager";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), LoadStr(39003));
    }
    auto* NotAForm = new TComponent(nullptr);
    try {
        new TBarManager(NotAForm);
        FAIL() << "a component owner";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), LoadStr(39004));
    }
    FreeObject(NotAForm);
    // Without an owner the manager serves the application's main form.
    TCustomForm* SavedMain = Application->MainForm();
    auto* Main = new TForm(nullptr);
    // With a null owner the constructor looks for the main form, so Main must be installed before
    // the manager is made.
    Application->SetMainForm(Main);
    auto* M = new TBarManager(nullptr);
    EXPECT_EQ(M->OwnerForm(), Main);
    EXPECT_EQ(GetBarManagerByForm(Main), M);
    FreeObject(M);
    // The saved main form goes back before Main is freed; otherwise the application would keep
    // pointing at a dead form.
    Application->SetMainForm(SavedMain);
    FreeObject(Main);
    // Only the fixture's manager is left: neither the two failed constructions nor the freed
    // manager may leave an entry in the list.
    EXPECT_EQ(BarManagerList()->Count(), 1);
    EXPECT_EQ(GetBarManagerByForm(Form), Manager);
    EXPECT_EQ(GetBarManagerByForm(nullptr), nullptr);
}

TEST_F(BarTest, DefaultsAndStyleMetrics) {
    EXPECT_EQ(Manager->Style(), bmsEnhanced);
    EXPECT_TRUE(Manager->UseSystemFont());
    EXPECT_EQ(Manager->ImageListBkColor(), TColor(0xFF00FF));
    EXPECT_EQ(Manager->ButtonArrowWidth(), 9);
    EXPECT_EQ(Manager->LargeButtonArrowWidth(), 14);
    EXPECT_EQ(Manager->MostRecentItemsPercents(), 95);
    EXPECT_EQ(Manager->RecentBaseCount(), 20);
    EXPECT_EQ(Manager->WaitForDockingTime(), 21);
    EXPECT_EQ(Manager->Categories()->Strings(0), QStringLiteral("Default"));
    EXPECT_EQ(Manager->DefaultButtonWidth(), 23);
    EXPECT_EQ(Manager->DefaultButtonHeight(), 22);
    struct {
        TBarManagerStyle Style;
        int Offset, Grab, Indent, Arrow;
    } Styles[] = {{bmsFlat, 1, 6, 8, 8}, {bmsStandard, 2, 9, 2, 9}, {bmsEnhanced, 1, 6, 12, 9}};
    // The rows run in this order on purpose for what follows: the last one leaves bmsEnhanced set,
    // and the first large icon checks rely on that.
    for (auto& S : Styles) {
        Manager->SetStyle(S.Style);
        EXPECT_EQ(Manager->GrabOffset(), S.Offset);
        EXPECT_EQ(Manager->GrabSize(), S.Grab);
        EXPECT_EQ(Manager->MenuSeparatorIndent(), S.Indent);
        EXPECT_EQ(Manager->ArrowWidth(), S.Arrow);
    }
    Manager->SetLargeIcons(true);
    // Large icons add 16 pixels each way: 23 + 16 = 39 wide and 22 + 16 = 38 high. Flat arrows
    // stay one pixel narrower than enhanced ones, 18 against 19 here and 8 against 9 with small
    // icons.
    EXPECT_EQ(Manager->DefaultButtonWidth(), 39);
    EXPECT_EQ(Manager->DefaultButtonHeight(), 38);
    EXPECT_EQ(Manager->ArrowWidth(), 19);
    Manager->SetStyle(bmsFlat);
    EXPECT_EQ(Manager->ArrowWidth(), 18);
    // Values that are ignored or capped.
    Manager->SetButtonArrowWidth(1);
    // A width of 1 is dropped, not raised to the minimum, so the earlier 9 survives; 2 is
    // accepted.
    EXPECT_EQ(Manager->ButtonArrowWidth(), 9);
    Manager->SetButtonArrowWidth(2);
    EXPECT_EQ(Manager->ButtonArrowWidth(), 2);
    Manager->SetWaitForDockingTime(-1);
    EXPECT_EQ(Manager->WaitForDockingTime(), 21);
    Manager->SetWaitForDockingTime(0);
    EXPECT_EQ(Manager->WaitForDockingTime(), 0);
    // The expected base is 100 / (100 - P): 95 gives 100 / 5 = 20 and 99 gives 100 / 1 = 100. At
    // 100 the divisor would be zero and the base is 0; 200 still fits a Byte and is capped to 100,
    // which the check after the loop reads back.
    for (auto [P, Base] : {std::pair{95, 20}, {50, 2}, {0, 1}, {99, 100}, {100, 0}, {200, 0}}) {
        Manager->SetMostRecentItemsPercents(Byte(P));
        EXPECT_EQ(Manager->RecentBaseCount(), Base) << P;
    }
    EXPECT_EQ(Manager->MostRecentItemsPercents(), 100);
}

TEST_F(BarTest, DockColorAndFont) {
    Form->SetColor(clRed);
    // Until a dock colour is set, the manager answers its form's colour; setting one turns
    // AutoDockColor off.
    EXPECT_EQ(Manager->DockColor(), clRed);
    Manager->SetDockColor(clBlue);
    EXPECT_FALSE(Manager->AutoDockColor());
    EXPECT_EQ(Manager->DockColor(), clBlue);
    // A font change of a scaled manager takes the system menu font's height and leaves the system font.
    NONCLIENTMETRICS M;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(M), &M, 0);
    // The offset makes the new height differ from the system's. With a menu font height of -12 the
    // test sets -19 and expects to read -12 back.
    Manager->Font()->SetHeight(M.lfMenuFont.lfHeight - 7);
    EXPECT_FALSE(Manager->UseSystemFont());
    EXPECT_EQ(Manager->Font()->Height(), M.lfMenuFont.lfHeight);
}

TEST_F(BarTest, UncheckedIndexesAnswerNothing) {
    EXPECT_EQ(Manager->GetItem(-1), nullptr);
    EXPECT_EQ(Manager->GetItem(0), nullptr);
    EXPECT_EQ(Manager->GetGroup(0), nullptr);
    EXPECT_EQ(Manager->GetDockControl(99), nullptr);
    EXPECT_EQ(BarManagerList()->Items(5), nullptr);
    auto* B = Item("B");
    EXPECT_EQ(B->GetLink(0), nullptr);
    // Index 0 was out of range a few lines up, while the manager had no items; the first item
    // makes it valid.
    EXPECT_EQ(Manager->GetItem(0), B);
    Manager->MoveItem(0, 3);  // out of range: nothing
    EXPECT_EQ(Manager->GetCategoryItemsVisible(5), ivNever);
    EXPECT_FALSE(Manager->GetCategoryVisible(-1));
    Manager->SetCategoryItemsVisible(7, ivNever);
    EXPECT_EQ(B->Visible(), ivAlways);
    // The lookup ignores case: the item is named "B" and is found as "b".
    EXPECT_EQ(Manager->FindItemByName(QStringLiteral("b")), B);
}

namespace {
// Gives the items' categories in the order passed, so one vector comparison checks a whole
// renumbering.
std::vector<int> Categories(std::initializer_list<TBarItem*> Items) {
    std::vector<int> R;
    for (TBarItem* I : Items) R.push_back(I->Category());
    return R;
}
}  // namespace

TEST_F(BarTest, CategoriesRenumberTheirItems) {
    TStrings* C = Manager->Categories();
    C->Add(QStringLiteral("Third"));
    C->Add(QStringLiteral("Fourth"));
    // One item per category, so each expected vector below reads as a map from the starting
    // category to the present one.
    auto *A = Item("A", 0), *B = Item("B", 1), *D = Item("D", 2), *E = Item("E", 3);
    // Move 0 to 2 of four: 0 goes to 2, 1 and 2 to 0 and 1, 3 stays; the record travels with the name.
    Manager->SetCategoryVisible(0, false);
    C->Move(0, 2);
    EXPECT_EQ(Categories({A, B, D, E}), (std::vector<int>{2, 0, 1, 3}));
    EXPECT_EQ(C->Strings(2), QStringLiteral("Default"));
    EXPECT_FALSE(Manager->GetCategoryVisible(2));
    EXPECT_TRUE(Manager->GetCategoryVisible(0));
    // Categories 0, 1 and 3 are visible, so position 2 among them is category 3 and there is no
    // position 3.
    EXPECT_EQ(Manager->GetVisibleCategoryIndex(2), 3);
    EXPECT_EQ(Manager->GetVisibleCategoryIndex(3), -1);
    // Exchange through the items' setter.
    C->Exchange(0, 3);
    // Only B (0 to 3) and E (3 to 0) change places; A and D sit in categories outside the
    // exchange.
    EXPECT_EQ(Categories({A, B, D, E}), (std::vector<int>{2, 3, 1, 0}));
    // Insert at 0 moves every item up; at Count none.
    C->Insert(0, QStringLiteral("New"));
    EXPECT_EQ(Categories({A, B, D, E}), (std::vector<int>{3, 4, 2, 1}));
    C->Insert(C->Count(), QStringLiteral("Last"));
    EXPECT_EQ(Categories({A, B, D, E}), (std::vector<int>{3, 4, 2, 1}));
    // Deleting a category frees its items and renumbers the later ones.
    C->Delete(3);
    // A sat in category 3 and is freed with it, so it is looked up by name; its pointer must not
    // be used from here on. B moves from 4 to 3, while D and E lie below the gap.
    EXPECT_EQ(Manager->FindItemByName(QStringLiteral("A")), nullptr);
    EXPECT_EQ(Categories({B, D, E}), (std::vector<int>{3, 2, 1}));
    while (C->Count() > 1) C->Delete(0);
    // Deleting from the front leaves "Last" as the sole category. The original "Default" went with
    // A above, so the one found after this delete is new: the list refuses to stay empty.
    C->Delete(0);
    EXPECT_EQ(C->Count(), 1);
    EXPECT_EQ(C->Strings(0), QStringLiteral("Default"));
    EXPECT_EQ(Manager->ItemCount(), 0);
}

TEST_F(BarTest, CategoryItemsVisibleChangesOnlyItemsAtTheOldValue) {
    auto *A = Item("A", 1), *B = Item("B", 1), *Custom = Item("Custom", 1), *Other = Item("Other", 0);
    Custom->SetVisible(ivInCustomizing);
    // The category's old value is ivAlways. A and B hold it and follow; Custom was given a value
    // of its own and stays out of this change and the one back.
    Manager->SetCategoryItemsVisible(1, ivNever);
    EXPECT_EQ(A->Visible(), ivNever);
    EXPECT_EQ(B->Visible(), ivNever);
    EXPECT_EQ(Custom->Visible(), ivInCustomizing);
    EXPECT_EQ(Other->Visible(), ivAlways);
    Manager->SetCategoryItemsVisible(1, ivAlways);
    EXPECT_EQ(A->Visible(), ivAlways);
    EXPECT_EQ(Custom->Visible(), ivInCustomizing);
    EXPECT_EQ(Manager->GetCategoryItemsVisible(1), ivAlways);
    // The lock taken for a batch of changes has to be released again.
    EXPECT_FALSE(Manager->UpdateLock());
}

TEST_F(BarTest, GroupsSetTheirMembersTogether) {
    auto *A = Item("A"), *B = Item("B");
    TBarGroup* G = Manager->CreateGroup();
    TBarGroup* Inner = Manager->CreateGroup();
    G->Add(A);
    // B is reachable from G only through Inner, so the checks on B prove that a change passes down
    // nested groups.
    G->Add(Inner);
    Inner->Add(B);
    // Nothing for nil, a duplicate or a component that is no item or group.
    auto* Plain = new TComponent(Form);
    G->Add(nullptr);
    G->Add(A);
    G->Add(Plain);
    EXPECT_EQ(G->Count(), 2);
    // A group holding itself through a nested group.
    try {
        // G already holds Inner, so this would close a cycle. Unlike a null or a duplicate, it is
        // refused with an exception, and Inner keeps its single member.
        Inner->Add(G);
        FAIL();
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), LoadStr(39012));
    }
    EXPECT_EQ(Inner->Count(), 1);
    G->SetEnabled(false);
    EXPECT_FALSE(A->Enabled());
    EXPECT_FALSE(B->Enabled());
    EXPECT_FALSE(Inner->Enabled());
    // The group's value unchanged: members changed by other means stay as they are.
    A->SetEnabled(true);
    // G is already disabled, so the setter does nothing and A, enabled directly, stays enabled.
    G->SetEnabled(false);
    EXPECT_TRUE(A->Enabled());
    G->SetVisible(ivNever);
    EXPECT_EQ(B->Visible(), ivNever);
    EXPECT_FALSE(Manager->UpdateLock());
    // A freed member leaves the group.
    FreeObject(B);
    EXPECT_EQ(Inner->Count(), 0);
    EXPECT_EQ(G->Index(), 0);
    Inner->SetIndex(0);
    EXPECT_EQ(Manager->GetGroup(0), Inner);
    // A group made in code without a manager works on its members without a lock.
    auto* Loose = new TBarGroup(Form);
    // A still belongs to G as well; an item can be a member of several groups.
    Loose->Add(A);
    Loose->SetEnabled(false);
    EXPECT_FALSE(A->Enabled());
}

// A member freed by a plain delete (a designer's way) leaves its group too, an item as well as a nested group.
TEST_F(BarTest, MembersFreedByAPlainDeleteLeaveTheGroup) {
    for (bool NestedGroup : {false, true}) {
        SCOPED_TRACE(NestedGroup);
        TBarGroup* G = Manager->CreateGroup();
        TComponent* Member = NestedGroup ? static_cast<TComponent*>(Manager->CreateGroup()) : Item("M");
        // The first pass's item is still alive during the second, hence the different names.
        TBarItem* Other = Item(NestedGroup ? "Other2" : "Other1");
        G->Add(Member);
        G->Add(Other);
        delete Member;
        // An assertion that stops the test, because the next line reads member 0.
        ASSERT_EQ(G->Count(), 1);
        EXPECT_EQ(G->Items(0), Other);
    }
}

TEST_F(BarTest, BarFontsFollowTheManagerUnlessTheirOwn) {
    // Heights are negative, so a larger font has a lower number. Anything smaller than 11 is
    // raised to 11 (-8 becomes -11), and -13 passes unchanged.
    EXPECT_EQ(ScaledBarFontHeight(-8), -11);
    EXPECT_EQ(ScaledBarFontHeight(-10), -11);
    EXPECT_EQ(ScaledBarFontHeight(-11), -11);
    EXPECT_EQ(ScaledBarFontHeight(-13), -13);
    EXPECT_TRUE(Manager->FontHandle());
    TBar* Follows = AddBar("Follows");
    TBar* Own = AddBar("Own");
    auto* Menu = new TBarPopupMenu(Form);
    // Changing a bar's font directly is enough to make it the bar's own, with its own font handle.
    Own->Font()->SetName(QStringLiteral("Courier New"));
    EXPECT_TRUE(Own->UseOwnFont());
    EXPECT_TRUE(Own->FontHandle());
    EXPECT_FALSE(Follows->UseOwnFont());
    // A scaled manager resets the height on a font change, as DockColorAndFont checks; with
    // scaling off the new font is taken as set.
    Manager->SetScaled(false);
    Manager->Font()->SetName(QStringLiteral("Tahoma"));
    EXPECT_EQ(Follows->Font()->Name(), QStringLiteral("Tahoma"));
    EXPECT_EQ(Menu->Font()->Name(), QStringLiteral("Tahoma"));
    EXPECT_FALSE(Menu->UseOwnFont());
    EXPECT_EQ(Own->Font()->Name(), QStringLiteral("Courier New"));
    // Giving up the own font drops Courier New at once for the manager's present font, and the
    // bar's handle goes too.
    Own->SetUseOwnFont(false);
    EXPECT_EQ(Own->Font()->Name(), QStringLiteral("Tahoma"));
    EXPECT_FALSE(Own->FontHandle());
}

TEST_F(BarTest, FlatStyleColoursFromTheSystemColours) {
    const int Indexes[] = {COLOR_BTNFACE, COLOR_HIGHLIGHT};
    // System colours are shared by the whole desktop, so they are saved here and put back on the
    // last line. Keep the checks between as EXPECT: a failing ASSERT would return early and leave
    // the test colours in place.
    const COLORREF Saved[] = {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_HIGHLIGHT)};
    const COLORREF Fixed[] = {RGB(212, 208, 200), RGB(10, 36, 106)};
    SetSysColors(2, Indexes, Fixed);
    Manager->CreateFlatBrushes();
    // The background is the face plus 10 in each channel, 212 + 10 = 222.
    EXPECT_EQ(COLORREF(Manager->FlatBackgroundColor()), RGB(222, 218, 210));
    EXPECT_EQ(COLORREF(Manager->FlatDownColor()), RGB(212, 208, 216));
    EXPECT_EQ(COLORREF(Manager->FlatPressedColor()), RGB(133, 146, 182));
    EXPECT_EQ(COLORREF(Manager->FlatSelectionColor()), RGB(182, 189, 210));
    EXPECT_TRUE(Manager->FlatSelectionBrush());
    // On a dark face the pressed colour stops at black instead of wrapping.
    const COLORREF Dark[] = {RGB(40, 40, 40), RGB(10, 36, 106)};
    SetSysColors(2, Indexes, Dark);
    Manager->CreateFlatBrushes();
    // With the same highlight, the pressed colour lay 79, 62 and 18 below the face. From 40 the
    // first two would go negative and stop at 0; blue gives 40 - 18 = 22.
    EXPECT_EQ(COLORREF(Manager->FlatPressedColor()), RGB(0, 0, 22));
    SetSysColors(2, Indexes, Saved);
}
