// List boxes and combo boxes: items with and without a window, selection by mouse and keys (single,
// multiple, extended), owner drawing through the owner, and the drop-down of a combo box.
#include "ControlsSupport.h"

#include "platform/graphics/ScreenMeasure.h"

#include <map>

namespace {
class ListBoxTest : public ControlsTest {
public:
    TListBox* MakeList(int Count, int Height = 100) {
        auto* L = new TListBox(Form);
        for (int I = 0; I < Count; ++I) L->Items()->Add(QStringLiteral("Pozycja %1").arg(I));
        L->SetBounds(10, 10, 150, Height);
        L->SetParent(Form);
        L->OnClick = [this](TObject*) { ++Clicks; };
        return L;
    }
    TPoint ItemPoint(TListBox* L, int I) {
        TRect R = L->ItemRect(I);
        return TPoint(R.Left + 10, R.Top + R.Height() / 2);
    }
    int Clicks = 0;
};
}  // namespace

TEST_F(ListBoxTest, ItemsKeptBeforeTheWindowAndSortedByCollation) {
    auto* L = new TListBox(Form);
    L->SetSorted(true);
    for (const char* S : {"żaba", "Zebra", "ąbc", "abc", "łoś", "Lis"}) L->Items()->Add(QString::fromUtf8(S));
    L->SetItemIndex(2);
    EXPECT_FALSE(L->HandleAllocated());
    L->SetBounds(10, 10, 150, 100);
    L->SetParent(Form);
    ShowForm();
    ASSERT_TRUE(L->HandleAllocated());
    QStringList Got;
    for (int I = 0; I < L->Items()->Count(); ++I) Got << L->Items()->Strings(I);
    EXPECT_EQ(Got, (QStringList{QStringLiteral("abc"), QStringLiteral("ąbc"), QStringLiteral("Lis"), QStringLiteral("łoś"),
                                QStringLiteral("Zebra"), QStringLiteral("żaba")}));
    EXPECT_EQ(L->ItemIndex(), 2);
    // Objects travel as item data; new items go to their place.
    TObject Marker;
    EXPECT_EQ(L->Items()->AddObject(QStringLiteral("kot"), &Marker), 2);
    EXPECT_EQ(L->Items()->Objects(2), &Marker);
    EXPECT_EQ(L->Items()->IndexOf(QStringLiteral("KOT")), 2);
    // A new window keeps items, objects and the selection.
    L->SetBorderStyle(bsNone);
    EXPECT_EQ(L->Items()->Count(), 7);
    EXPECT_EQ(L->Items()->Objects(2), &Marker);
    EXPECT_EQ(L->ItemIndex(), 3);
}

TEST_F(ListBoxTest, SingleSelectionByMouseAndKeys) {
    auto* L = MakeList(20);
    ShowForm();
    Click(L, ItemPoint(L, 3));
    EXPECT_EQ(L->ItemIndex(), 3);
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(GetFocus(), L->Handle());
    Click(L, ItemPoint(L, 3));  // the same item: no change, no click
    EXPECT_EQ(Clicks, 1);
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(L->ItemIndex(), 5);
    EXPECT_EQ(Clicks, 3);
    Key(VK_END);
    EXPECT_EQ(L->ItemIndex(), 19);
    EXPECT_GT(L->TopIndex(), 0);  // scrolled to show it
    Key(VK_HOME);
    EXPECT_EQ(L->ItemIndex(), 0);
    EXPECT_EQ(L->TopIndex(), 0);
    // A letter finds the next item starting with it.
    L->Items()->SetStrings(7, QStringLiteral("Xylofon"));
    Type(QStringLiteral("x"));
    EXPECT_EQ(L->ItemIndex(), 7);
    EXPECT_LE(L->ItemRect(7).Bottom, L->ClientHeight());  // scrolled to show it whole
    int Doubles = 0;
    L->OnDblClick = [&](TObject*) { ++Doubles; };
    L->SetTopIndex(0);
    AdvanceClock(1000);
    DoubleClick(L, ItemPoint(L, 1));
    EXPECT_EQ(Doubles, 1);
    EXPECT_EQ(L->ItemIndex(), 1);
    EXPECT_EQ(L->ItemAtPos(ItemPoint(L, 4), true), 4);
    EXPECT_EQ(L->Selected(1), true);
    EXPECT_EQ(L->SelCount(), -1);  // a single-selection list has no count
}

TEST_F(ListBoxTest, MultipleAndExtendedSelection) {
    auto* L = MakeList(10, 150);
    L->SetMultiSelect(true);
    L->SetExtendedSelect(true);
    ShowForm();
    auto Selection = [&] {
        std::vector<int> S;
        for (int I = 0; I < L->Items()->Count(); ++I)
            if (L->Selected(I)) S.push_back(I);
        return S;
    };
    Click(L, ItemPoint(L, 2));
    Click(L, ItemPoint(L, 5), {VK_SHIFT});
    EXPECT_EQ(Selection(), (std::vector<int>{2, 3, 4, 5}));
    Click(L, ItemPoint(L, 8), {VK_CONTROL});
    Click(L, ItemPoint(L, 3), {VK_CONTROL});
    EXPECT_EQ(Selection(), (std::vector<int>{2, 4, 5, 8}));
    EXPECT_EQ(L->SelCount(), 4);
    KeyWith({VK_SHIFT}, VK_DOWN);  // from the anchor (3) to 4
    EXPECT_EQ(Selection(), (std::vector<int>{3, 4}));
    Click(L, ItemPoint(L, 0));
    EXPECT_EQ(Selection(), (std::vector<int>{0}));
    // Plain multiple selection toggles.
    L->SetExtendedSelect(false);
    Click(L, ItemPoint(L, 6));
    Click(L, ItemPoint(L, 7));
    Click(L, ItemPoint(L, 0));
    EXPECT_EQ(Selection(), (std::vector<int>{6, 7}));
    L->SetSelected(9, true);
    EXPECT_EQ(L->SelCount(), 3);
    EXPECT_EQ(SendMessage(L->Handle(), LB_SETSEL, FALSE, -1), 0);
    EXPECT_EQ(L->SelCount(), 0);
}

TEST_F(ListBoxTest, OwnerDrawnItemsArePaintedByTheOwner) {
    auto* L = MakeList(6, 120);
    L->SetStyle(lbOwnerDrawVariable);
    L->OnMeasureItem = [](TWinControl*, Integer Index, Integer& Height) { Height = 10 + 4 * Index; };
    std::map<int, std::pair<TRect, TOwnerDrawState>> Drawn;
    L->OnDrawItem = [&](TWinControl* Control, Integer Index, TRect Rect, TOwnerDrawState State) {
        Drawn[Index] = {Rect, State};
        auto* C = static_cast<TListBox*>(Control)->Canvas();
        C->Brush()->SetColor(Index % 2 ? clRed : clBlue);
        C->FillRect(Rect);
    };
    ShowForm();
    L->SetItemIndex(1);
    L->SetFocus();
    Pump();
    UpdateWindow(L->Handle());
    ASSERT_EQ(Drawn.size(), 6u);
    int Top = 0;
    for (int I = 0; I < 6; ++I) {
        EXPECT_EQ(Drawn[I].first, TRect(0, Top, L->ClientWidth(), Top + 10 + 4 * I)) << I;
        Top += 10 + 4 * I;
    }
    EXPECT_TRUE(Drawn[1].second.Contains(odSelected));
    EXPECT_TRUE(Drawn[1].second.Contains(odFocused));
    EXPECT_FALSE(Drawn[2].second.Contains(odSelected));
    // The owner's colours are what the list shows, below the focus rectangle.
    EXPECT_EQ(Pixel(L, 40, Drawn[0].first.Top + 5), Rgb(clBlue));
    EXPECT_EQ(Pixel(L, 40, Drawn[3].first.Top + 10), Rgb(clRed));
    // A fixed height comes from ItemHeight.
    L->SetStyle(lbOwnerDrawFixed);
    L->SetItemHeight(22);
    Drawn.clear();
    UpdateWindow(L->Handle());
    EXPECT_EQ(Drawn[2].first, TRect(0, 44, L->ClientWidth(), 66));
    EXPECT_EQ(L->ItemAtPos(TPoint(5, 50), true), 2);
}

namespace {
class ComboBoxTest : public ControlsTest {
public:
    TComboBox* MakeCombo(TComboBoxStyle Style) {
        auto* C = new TComboBox(Form);
        C->SetStyle(Style);
        for (const char* S : {"Czerwony", "Zielony", "Niebieski", "Żółty"}) C->Items()->Add(QString::fromUtf8(S));
        C->SetBounds(10, 10, 150, 21);
        C->SetParent(Form);
        C->OnChange = [this, C](TObject*) { Log.push_back("change " + C->Text().toStdString()); };
        C->OnDropDown = [this](TObject*) { Log.push_back("dropdown"); };
        C->OnCloseUp = [this](TObject*) { Log.push_back("closeup"); };
        return C;
    }
    // A point of item I of the dropped list, in the list's client coordinates.
    static TPoint ListItemPoint(TComboBox* C, int I) {
        TRect R;
        SendMessage(C->ListHandle(), LB_GETITEMRECT, WPARAM(I), reinterpret_cast<LPARAM>(&R));
        return TPoint(R.Left + 5, R.Top + R.Height() / 2);
    }
    std::vector<std::string> Log;
};
}  // namespace

TEST_F(ComboBoxTest, TypingInADropDownComboFollowsTheItems) {
    auto* C = MakeCombo(csDropDown);
    ShowForm();
    C->SetFocus();
    Pump();
    EXPECT_EQ(GetFocus(), C->EditHandle());
    EXPECT_EQ(Screen->ActiveControl(), C);
    Type(QStringLiteral("Ziel"));
    EXPECT_EQ(C->ItemIndex(), -1);
    Type(QStringLiteral("ony"));
    EXPECT_EQ(C->Text(), QStringLiteral("Zielony"));
    EXPECT_EQ(C->ItemIndex(), 1);  // the text names an item
    EXPECT_EQ(Log.size(), 7u);
    EXPECT_EQ(Log.back(), "change Zielony");
    // Down picks the next item; the edit shows it, selected.
    Log.clear();
    Key(VK_DOWN);
    EXPECT_EQ(C->ItemIndex(), 2);
    EXPECT_EQ(C->Text(), QStringLiteral("Niebieski"));
    EXPECT_EQ(C->SelLength(), 9);
    EXPECT_EQ(Log, (std::vector<std::string>{"change Niebieski"}));
    // The box's key events come from its edit.
    std::vector<Word> Keys;
    C->OnKeyDown = [&](TObject*, Word& K, TShiftState) { Keys.push_back(K); };
    Key(VK_LEFT);
    EXPECT_EQ(Keys, (std::vector<Word>{VK_LEFT}));
    // Tab leaves the box.
    auto* E = Add<TEdit>(10, 50, 100, 21);
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), E->Handle());
}

TEST_F(ComboBoxTest, DropDownListChosenByMouseAndKeys) {
    auto* C = MakeCombo(csDropDownList);
    ShowForm();
    C->SetItemIndex(0);
    EXPECT_EQ(C->Text(), QStringLiteral("Czerwony"));
    Click(C, TPoint(20, 10));
    EXPECT_TRUE(C->DroppedDown());
    EXPECT_EQ(Log, (std::vector<std::string>{"dropdown"}));
    HWND List = C->ListHandle();
    ASSERT_TRUE(IsWindowVisible(List));
    TRect LR, CR;
    GetWindowRect(List, &LR);
    GetWindowRect(C->Handle(), &CR);
    EXPECT_EQ(LR.Top, CR.Bottom);  // below the box
    EXPECT_EQ(LR.Left, CR.Left);
    Log.clear();
    InputClick(List, ListItemPoint(C, 3));
    Pump();
    EXPECT_FALSE(C->DroppedDown());
    EXPECT_FALSE(IsWindowVisible(List));
    EXPECT_EQ(C->ItemIndex(), 3);
    EXPECT_EQ(C->Text(), QString::fromUtf8("Żółty"));
    EXPECT_EQ(Log, (std::vector<std::string>{"closeup", "change Żółty"}));
    // F4 opens, arrows move, Enter takes; Escape gives back what was there.
    Log.clear();
    Key(VK_F4);
    EXPECT_TRUE(C->DroppedDown());
    Key(VK_UP);
    Key(VK_RETURN);
    EXPECT_FALSE(C->DroppedDown());
    EXPECT_EQ(C->ItemIndex(), 2);
    Key(VK_F4);
    InputMouseMove([&] {
        TPoint P = ListItemPoint(C, 0);
        ClientToScreen(C->ListHandle(), &P);
        return P;
    }());
    Pump();
    Key(VK_ESCAPE);
    EXPECT_FALSE(C->DroppedDown());
    EXPECT_EQ(C->ItemIndex(), 2);
    // A click elsewhere closes the list without a choice.
    Click(C, TPoint(20, 10));
    EXPECT_TRUE(C->DroppedDown());
    InputClick(Form->Handle(), TPoint(300, 200));
    Pump();
    EXPECT_FALSE(C->DroppedDown());
    EXPECT_EQ(C->ItemIndex(), 2);
    // A letter picks the next item that starts with it.
    Type(QStringLiteral("c"));
    EXPECT_EQ(C->ItemIndex(), 0);
    // Text set in code selects its item.
    C->SetText(QStringLiteral("Zielony"));
    EXPECT_EQ(C->ItemIndex(), 1);
}

// The dropped list is the box's width, or the width set for it, unless an item needs more: then exactly
// as wide as the widest item drawn 2 pixels in with 2 to spare, its border and, for more items than
// it shows, its bar. Opened by a click on the box, as the user opens it.
TEST_F(ComboBoxTest, TheListOpensAsWideAsItsWidestItem) {
    const QString Long = QString::fromUtf8("Zawór regulacyjny trójdrogowy z siłownikiem elektrycznym, kątowy");
    struct TCase {
        const char* Name;
        int Extra;          // items added to the four short ones
        bool AddLong;
        int DropDownWidth;
        int Expected;       // the list's width; 0: as the long item needs it
    } const Cases[] = {
        {"short names", 0, false, 0, 150},
        {"a long name", 0, true, 0, 0},
        {"a long name among more than the list shows", 8, true, 0, 0},
        {"a width set wider than every name", 0, true, 600, 600},
    };
    for (const TCase& T : Cases) {
        SCOPED_TRACE(T.Name);
        auto* C = MakeCombo(csDropDownList);
        for (int I = 0; I < T.Extra; ++I) C->Items()->Add(QStringLiteral("Kolor %1").arg(I));
        if (T.AddLong) C->Items()->Add(Long);
        C->SetDropDownWidth(T.DropDownWidth);
        ShowForm();
        Click(C, TPoint(20, 10));
        ASSERT_TRUE(C->DroppedDown());
        HWND List = C->ListHandle();
        TRect LR, Client;
        GetWindowRect(List, &LR);
        GetClientRect(List, &Client);
        const bool Bar = C->Items()->Count() > C->DropDownCount();
        TScreenMeasure M;
        HGDIOBJ Old = SelectObject(M.Dc(), reinterpret_cast<HGDIOBJ>(SendMessage(List, WM_GETFONT, 0, 0)));
        TSize Size;
        GetTextExtentPoint32(M.Dc(), Long, &Size);
        SelectObject(M.Dc(), Old);
        const int Needed = 2 + Size.cx + 2 + 2 + (Bar ? GetSystemMetrics(SM_CXVSCROLL) : 0);
        EXPECT_EQ(LR.Width(), T.Expected ? T.Expected : Needed);
        if (T.AddLong) { EXPECT_GE(Client.Width(), 2 + Size.cx); }
        Click(C, TPoint(20, 10));
        EXPECT_FALSE(C->DroppedDown());
        FreeObject(C);
    }
}

TEST_F(ComboBoxTest, DropDownCanBeCancelledFromItsNotification) {
    auto* C = MakeCombo(csDropDownList);
    // The class library's way of closing the list at once: WM_CANCELMODE posted from CBN_DROPDOWN.
    C->OnDropDown = [&](TObject*) { PostMessage(C->Handle(), WM_CANCELMODE, 0, 0); };
    ShowForm();
    Click(C, TPoint(20, 10));
    EXPECT_FALSE(C->DroppedDown());
}

TEST_F(ComboBoxTest, OwnerDrawnComboDrawsTheFieldAndTheItems) {
    auto* C = MakeCombo(csOwnerDrawFixed);
    C->SetItemHeight(18);
    std::vector<std::pair<int, bool>> Drawn;  // index, is the field
    C->OnDrawItem = [&](TWinControl* Control, Integer Index, TRect Rect, TOwnerDrawState State) {
        Drawn.push_back({Index, State.Contains(odComboBoxEdit)});
        auto* Cv = static_cast<TComboBox*>(Control)->Canvas();
        Cv->Brush()->SetColor(clLime);
        Cv->FillRect(Rect);
    };
    ShowForm();
    C->SetItemIndex(2);
    UpdateWindow(C->Handle());
    ASSERT_FALSE(Drawn.empty());
    EXPECT_EQ(Drawn.back(), std::make_pair(2, true));
    EXPECT_EQ(Pixel(C, 10, C->ClientHeight() / 2), Rgb(clLime));
    EXPECT_EQ(C->Height(), 18 + 8);  // the field's height follows the item height
    Drawn.clear();
    C->SetDroppedDown(true);
    UpdateWindow(C->ListHandle());
    int Items = 0;
    for (auto& [I, Field] : Drawn)
        if (!Field) ++Items;
    EXPECT_EQ(Items, 4);
    TRect R;
    SendMessage(C->ListHandle(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&R));
    EXPECT_EQ(R.Height(), 18);
    C->SetDroppedDown(false);
}
