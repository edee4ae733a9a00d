// The table view window: its cells measured on the loaded row, the selection moved by keys and the mouse
// (synthetic input), scrolling exactly at the last visible row, rows added to fill an editable view,
// header clicks and buttons, and painting checked at chosen pixels.
#include "TableTestSupport.h"

#include "objects/tools/DrawHelpers.h"
#include "components/GeneratedLookUps.h"
#include "objects/windows/Progress.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/FormResources.h"
#include "platform/forms/Forms.h"
#include "platform/system/MessageBox.h"
#include "platform/windows/TestServices.h"
#include "tables/TabView.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TabUndo;

namespace {

QRgb Px(TColor C) { return ColorRefToQRgb(COLORREF(ColorToRGB(C))) & 0xFFFFFF; }

// Three columns 4, 3 and 2 characters wide; the rows are "rNN" texts, so a row shows which it is.
class TabView : public TTabFormTest {
protected:
    void SetUp() override {
        MakeFormAndData("Name|Qty|U ");
        for (int I = 0; I < 30; ++I) Rows.push_back(RowFor(I));
        Data->HeaderChanged();
        Before = new TButton(Form);
        Before->SetParent(Form);
        Before->SetBounds(400, 10, 60, 20);
        W = new TTab(Form);
        W->SetParent(Form);
        W->SetBounds(10, 10, 300, 200);
        W->SetReadOnly(true);  // tests that want an editable view say so
        W->SetTabData(Data);
        After = new TButton(Form);
        After->SetParent(Form);
        After->SetBounds(400, 40, 60, 20);
        Form->Show();
        Application->ProcessMessages();
        W->SetFocus();
        Application->ProcessMessages();
        CW = W->CharWidth;
        LH = W->LineHeight;
    }
    void TearDown() override {
        SetWaitHandler(nullptr);
        FreeObject(Form);
        Application->ProcessMessages();
        ResetTestServices();
    }
    static String RowFor(int I) {
        const std::string N = (I < 10 ? "0" : "") + std::to_string(I);
        return Row(("r" + N + " |" + N + " |x ").c_str());
    }
    TPoint Screen(int X, int Y) const {
        TPoint P(X, Y);
        ClientToScreen(W->Handle(), &P);
        return P;
    }
    // Client point inside the cell (Col, Row of the view, header rows counted as negative rows).
    TPoint CellPoint(int Col, int Row) const {
        static const int Starts[] = {0, 5, 9};
        return TPoint((Starts[Col] - W->Scroller()->XPos) * CW + CW + 2,
                      (Row - W->Scroller()->YPos + W->HeaderRows()) * LH + LH / 2);
    }
    void Click(TPoint Client, bool Shift = false) {
        if (Shift) SetKeyDown(VK_SHIFT, true);
        InputMouseButton(TTestButton::Left, true, Screen(Client.X, Client.Y));
        InputMouseButton(TTestButton::Left, false, Screen(Client.X, Client.Y));
        Application->ProcessMessages();
        if (Shift) SetKeyDown(VK_SHIFT, false);
    }
    void Key(WORD K, bool Ctrl = false, bool Shift = false) {
        if (Ctrl) SetKeyDown(VK_CONTROL, true);
        if (Shift) SetKeyDown(VK_SHIFT, true);
        InputKeyPress(K);
        Application->ProcessMessages();
        if (Ctrl) SetKeyDown(VK_CONTROL, false);
        if (Shift) SetKeyDown(VK_SHIFT, false);
    }
    QRgb Pixel(int X, int Y) {
        W->Update();
        TPoint P = Screen(X, Y);
        TRect R;
        GetWindowRect(W->Handle(), &R);
        return GetWindowImage(W->Handle())->pixel(P.X - R.Left, P.Y - R.Top) & 0xFFFFFF;
    }
    void Accepting() {
        W->SetReadOnly(false);
        Data->OnInsRow = [this](TObject*, Integer R, bool& Ok) {
            Rows.insert(Rows.begin() + R, Row("    |   |  "));
            Ok = true;
        };
    }
    TMessageBoxTestSink Boxes;
    TTab* W = nullptr;
    TButton *Before = nullptr, *After = nullptr;
    int CW = 0, LH = 0;
};

}  // namespace

TEST_F(TabView, CellsOfTheLoadedRowSkipCodesAndOwnTheirSeparator) {
    Rows[0] = Row("%Rab|%%x|cd");  // display "ab|x|cd"; "%%" counts as a code
    Integer R = 0;
    ASSERT_TRUE(W->LoadRow(R));
    EXPECT_EQ(W->CellCount(), 3);
    struct Case {
        int Col, Start, Width;
        char Code;
    };
    for (const Case& C : {Case{0, 0, 2, 'R'}, Case{1, 3, 1, '%'}, Case{2, 5, 2, ' '}}) {
        EXPECT_EQ(W->CellStart(C.Col), C.Start) << C.Col;
        EXPECT_EQ(W->CellWidth(C.Col), C.Width) << C.Col;
        EXPECT_EQ(W->CellCodeAt(C.Col), QLatin1Char(C.Code)) << C.Col;
    }
    EXPECT_EQ(W->CellStart(3), 8);  // past the last cell: display length + 1
    // A display column belongs to the cell whose separator follows it; beyond the row: the last cell.
    struct At {
        int Char, Cell;
    };
    for (const At& A : {At{-1, 0}, At{0, 0}, At{1, 0}, At{2, 1}, At{3, 1}, At{4, 2}, At{6, 2}, At{50, 2}})
        EXPECT_EQ(W->CellAt(A.Char), A.Cell) << A.Char;
    // An empty row text has no cells; a row past the end of a read-only view is not added.
    Integer Past = 40;
    EXPECT_FALSE(W->LoadRow(Past));
    EXPECT_EQ(Past, 29);
}

TEST_F(TabView, HitTestPutsTheCellBoundaryHalfACharacterIn) {
    // Cell k's rectangle runs from its first character to the first character of the next cell.
    struct Case {
        int X, Col;
    };
    for (const Case& C : {Case{0, 0}, Case{5 * CW - 1, 0}, Case{5 * CW, 1}, Case{9 * CW - 1, 1}, Case{9 * CW, 2},
                          Case{60 * CW, 2}}) {
        TPoint Cell;
        ASSERT_TRUE(W->HitTest(TPoint(C.X, LH + 1), Cell));
        EXPECT_EQ(Cell, TPoint(C.Col, 0)) << C.X;
    }
    TPoint Cell;
    W->HitTest(TPoint(1, LH - 1), Cell);
    EXPECT_EQ(Cell.Y, -1);  // the header line
    W->HitTest(TPoint(1, 1000), Cell);
    EXPECT_EQ(Cell.Y, 29);  // at most the last row
    EXPECT_EQ(W->CellRect(1, 2, 2, 3), TRect(5 * CW, 3 * LH, 12 * CW, 5 * LH));
}

TEST_F(TabView, KeysMoveTheCurrentCell) {
    struct Case {
        TPoint From;
        WORD Key;
        bool Ctrl;
        TPoint To;
    };
    const Case Cases[] = {
        {{1, 3}, VK_UP, false, {1, 2}},      {{1, 0}, VK_UP, false, {1, 0}},
        {{1, 3}, VK_DOWN, false, {1, 4}},    {{1, 29}, VK_DOWN, false, {1, 29}},  // read-only: no new row
        {{1, 3}, VK_LEFT, false, {0, 3}},    {{0, 5}, VK_LEFT, false, {2, 4}},
        {{0, 0}, VK_LEFT, false, {0, 0}},    {{1, 3}, VK_RIGHT, false, {2, 3}},
        {{2, 3}, VK_RIGHT, false, {0, 4}},   {{2, 29}, VK_RIGHT, false, {2, 29}},
        {{2, 7}, VK_HOME, false, {0, 7}},    {{2, 7}, VK_HOME, true, {0, 0}},
        {{0, 7}, VK_END, false, {2, 7}},     {{0, 7}, VK_END, true, {2, 29}},
        {{1, 20}, VK_PRIOR, false, {1, 20 - W->VisibleRows()}},
        {{1, 2}, VK_PRIOR, false, {1, 0}},   {{1, 20}, VK_PRIOR, true, {1, 0}},
        {{1, 2}, VK_NEXT, false, {1, 2 + W->VisibleRows()}},
        {{1, 27}, VK_NEXT, false, {1, 29}},  {{1, 2}, VK_NEXT, true, {1, 29}},
        {{1, 3}, VK_RETURN, false, {1, 4}},
    };
    for (const Case& C : Cases) {
        W->GoToCell(C.From.Y, C.From.X);
        ASSERT_EQ(W->Current(), C.From);
        Key(C.Key, C.Ctrl);
        EXPECT_EQ(W->Current(), C.To) << "key " << C.Key << (C.Ctrl ? " ctrl" : "") << " from " << C.From.X << ","
                                      << C.From.Y;
        EXPECT_FALSE(W->HasSelection());
    }
}

TEST_F(TabView, ShiftExtendsFromTheAnchorAndAPlainKeyCollapses) {
    W->GoToCell(2, 1);
    Key(VK_DOWN, false, true);
    Key(VK_RIGHT, false, true);
    EXPECT_EQ(W->Selection(), TRect(1, 2, 2, 3));
    Key(VK_UP, false, true);
    Key(VK_UP, false, true);
    Key(VK_LEFT, false, true);
    Key(VK_LEFT, false, true);
    // Past the anchor the corners swap so that SelStart stays the smaller.
    EXPECT_EQ(W->Current(), TPoint(0, 1));
    EXPECT_EQ(W->Selection(), TRect(0, 1, 1, 2));
    EXPECT_EQ(W->Anchor(), TPoint(1, 2));
    Key(VK_DOWN);
    EXPECT_EQ(W->Selection(), TRect(0, 2, 0, 2));
    EXPECT_FALSE(W->HasSelection());
    EXPECT_EQ(ApplPosLine->Text, QStringLiteral("3 : 1"));
}

TEST_F(TabView, DownScrollsExactlyWhenLeavingTheLastVisibleRow) {
    const int V = W->VisibleRows();
    ASSERT_EQ(V, W->ClientHeight() / LH - 1);  // whole rows under the one header line
    EXPECT_EQ(W->Scroller()->YRange, 30 - V);
    W->GoToCell(V - 2, 0);
    Key(VK_DOWN);
    EXPECT_EQ(W->Current().Y, V - 1);
    EXPECT_EQ(W->Scroller()->YPos, 0);  // the last visible row: no scrolling yet
    Key(VK_DOWN);
    EXPECT_EQ(W->Current().Y, V);
    EXPECT_EQ(W->Scroller()->YPos, 1);
    // The newly shown row is painted under the header, not over it.
    const TRect R = W->CellRect(0, V, 0, V);
    EXPECT_EQ(R.Top, V * LH);
    Key(VK_UP);
    EXPECT_EQ(W->Scroller()->YPos, 1);  // row 1 is still the first visible one
    Key(VK_HOME, true);
    EXPECT_EQ(W->Scroller()->YPos, 0);
    Key(VK_END, true);
    EXPECT_EQ(W->Scroller()->YPos, 30 - V);  // the range's end, exactly
}

TEST_F(TabView, DownOnTheLastRowAddsARowInAnEditableView) {
    Accepting();
    W->GoToCell(29, 0);
    // Scrolled to its end, the table grows no row by painting alone.
    EXPECT_EQ(Rows.size(), 30u);
    Key(VK_DOWN);
    EXPECT_EQ(Rows.size(), 31u);
    EXPECT_EQ(W->Current(), TPoint(0, 30));
    EXPECT_TRUE(Data->Modified);
    // Ctrl+End asks for one more and goes to the row that was last before.
    const Integer Before = W->GetRowCount();
    Key(VK_END, true);
    EXPECT_EQ(W->Current(), TPoint(2, Before - 1));
    EXPECT_GT(W->GetRowCount(), Before);
    // A read-only view inserts none.
    Data->Modified = false;
    EXPECT_TRUE(W->InsertRowAt(5));
    EXPECT_TRUE(Data->Modified);
    EXPECT_EQ(Shown(Rows[5]), "    |   |  ");
    W->SetReadOnly(true);
    EXPECT_FALSE(W->InsertRowAt(5));
}

TEST_F(TabView, AnEditableViewFillsItsWindowWithRows) {
    Rows.resize(2);
    Accepting();
    Data->RowCountChanged();
    EXPECT_EQ(Integer(Rows.size()), W->VisibleRows() + 1);
    // An owner that says yes but adds nothing does not keep the view asking: the view asks once where
    // it sets its ranges up, and the row count's change is one such place. Taking rows away from a
    // scrolling table also takes its vertical bar away, and the window that the bar leaves wider gets a
    // size notice, as it does on Windows: a size change is the other place the view asks, so it asks
    // once more there. That is the rule of every size change, not a repeat of the first ask; the second
    // ask adds nothing, the range stays 0 and the bar stays away (it does not come and go).
    int Asked = 0;
    Data->OnInsRow = [&](TObject*, Integer, bool& Ok) {
        ++Asked;
        Ok = true;
    };
    const auto BarShown = [this] { return (GetWindowLong(W->Handle(), GWL_STYLE) & WS_VSCROLL) != 0; };
    ASSERT_TRUE(BarShown());
    struct TCase {
        const char* Name;
        int Asks;
    } const Cases[] = {{"the bar goes with the rows", 2}, {"no bar before or after", 1}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Asked = 0;
        Rows.resize(2);
        Data->RowCountChanged();
        EXPECT_EQ(Asked, C.Asks);
        EXPECT_FALSE(BarShown());
        EXPECT_EQ(W->Scroller()->YRange, 0);
    }
}

TEST_F(TabView, TabAndEnterLeaveTheTableUnlessItWantsThem) {
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), After->Handle());
    W->SetFocus();
    W->TabNextCell = true;
    W->GoToCell(0, 2);
    Key(VK_TAB);
    EXPECT_EQ(W->Current(), TPoint(0, 1));
    EXPECT_TRUE(W->EditorFocused());  // Tab to the next cell opens its editor

    W->WantReturns = false;
    int ParentKeys = 0;
    auto Old = Form->WindowProc;
    Form->WindowProc = [&](TMessage& M) {
        if (M.Msg == WM_KEYDOWN && M.WParam == VK_RETURN) ++ParentKeys;
        Old(M);
    };
    Key(VK_RETURN);
    EXPECT_EQ(ParentKeys, 1);
    EXPECT_EQ(W->Current(), TPoint(0, 1));
    Form->WindowProc = Old;
}

TEST_F(TabView, ClicksSelectCellsAndShiftClickExtends) {
    Click(CellPoint(1, 2));
    EXPECT_EQ(W->Current(), TPoint(1, 2));
    Click(CellPoint(2, 4), true);
    EXPECT_EQ(W->Selection(), TRect(1, 2, 2, 4));
    Click(CellPoint(0, 0));
    EXPECT_EQ(W->Selection(), TRect(0, 0, 0, 0));
    // Dragging extends cell by cell.
    InputMouseButton(TTestButton::Left, true, Screen(CellPoint(0, 1).X, CellPoint(0, 1).Y));
    InputMouseMove(Screen(CellPoint(1, 3).X, CellPoint(1, 3).Y));
    InputMouseButton(TTestButton::Left, false, Screen(CellPoint(1, 3).X, CellPoint(1, 3).Y));
    Application->ProcessMessages();
    EXPECT_EQ(W->Selection(), TRect(0, 1, 1, 3));
}

TEST_F(TabView, HeaderClicksSelectWholeColumns) {
    Data->FormatEnabled = false;
    Click(TPoint(5 * CW + CW + 3, LH / 2));
    EXPECT_EQ(W->Selection(), TRect(1, 0, 1, 29));
    Click(TPoint(9 * CW + 3, LH / 2), true);
    EXPECT_EQ(W->Selection(), TRect(1, 0, 2, 29));
    // Dragging in the header extends the column selection and never scrolls vertically.
    InputMouseButton(TTestButton::Left, true, Screen(CW * 2, LH / 2));
    InputMouseMove(Screen(CW * 6, LH / 2));
    InputMouseMove(Screen(CW * 6, W->ClientHeight() + 40));
    InputMouseButton(TTestButton::Left, false, Screen(CW * 6, W->ClientHeight() + 40));
    Application->ProcessMessages();
    EXPECT_EQ(W->Selection(), TRect(0, 0, 1, 29));
    EXPECT_EQ(W->Scroller()->YPos, 0);
}

TEST_F(TabView, HeaderButtonsSortHideAndShowColumns) {
    Data->FormatEnabled = true;
    Data->SortEnabled = true;
    int Sorts = 0;
    Data->OnCompareKeyChange = [&](TObject*, Integer) { ++Sorts; };
    const TPoint SortAt(2, 2);
    EXPECT_EQ(W->HeaderButtonAt(SortAt, 0), TTab::THeaderButton::Sort);
    Click(SortAt);
    EXPECT_EQ(Sorts, 1);  // key 0 was already the key: sorted again all the same
    EXPECT_EQ(Data->CompareKey(), 0);
    const TRect Qty = W->CellRect(1, 0, 1, 0);
    Click(TPoint(Qty.Left + 2, 2));
    EXPECT_EQ(Data->CompareKey(), 1);
    EXPECT_EQ(Sorts, 2);

    // Hide: the top-right corner of the column, both edges included.
    const Integer S = W->ButtonSize();
    struct Case {
        int X, Y;
        TTab::THeaderButton B;
    };
    for (const Case& C : {Case{Qty.Right - S - 1, 0, TTab::THeaderButton::Hide},
                          Case{Qty.Right - 1, S, TTab::THeaderButton::Hide},
                          Case{Qty.Right - 1, S + 1, TTab::THeaderButton::None},
                          Case{Qty.Right - S - 2, 0, TTab::THeaderButton::None}})
        EXPECT_EQ(W->HeaderButtonAt(TPoint(C.X, C.Y), 1), C.B) << C.X << "," << C.Y;
    Click(TPoint(Qty.Right - 2, 1));
    EXPECT_EQ(Data->ColMask() & 7, 5);
    // Now column 0 offers to show its right neighbour again.
    const TRect Name = W->CellRect(0, 0, 0, 0);
    const TPoint ShowRight(Name.Right - 2, LH - 2 - 1);
    EXPECT_EQ(W->HeaderButtonAt(ShowRight, 0), TTab::THeaderButton::ShowRight);
    Click(ShowRight);
    EXPECT_EQ(Data->ColMask() & 7, 7);

    // Hiding the last shown column is refused with the message of the table.
    Data->SetColMask(1);
    Click(TPoint(W->CellRect(0, 0, 0, 0).Right - 2, 1));
    EXPECT_EQ(Data->ColMask(), 1);
    ASSERT_GE(Boxes.Count(), 1);
}

TEST_F(TabView, PaintingShowsHeaderRowsSelectionAndBackground) {
    W->SetHeaderColor(TColor(RGB(200, 10, 10)));
    W->SetColor(TColor(RGB(10, 200, 10)));
    W->Invalidate();
    // Inside the first header cell, between characters; right of the table: the background.
    EXPECT_EQ(Pixel(1, 2), Px(TColor(RGB(200, 10, 10))));
    EXPECT_EQ(Pixel(13 * CW, LH + 2), Px(TColor(RGB(10, 200, 10))));
    EXPECT_EQ(Pixel(1, LH + 2), Px(TColor(RGB(10, 200, 10))));
    // A one-cell selection is not painted.
    W->GoToCell(1, 0);
    EXPECT_EQ(Pixel(CW / 2 - 1 + 5, 2 * LH + LH / 2), Px(TColor(RGB(10, 200, 10))));
    // Two cells: tint inside, black frame, fill handle at the bottom-right unless read-only.
    Key(VK_RIGHT, false, true);
    const TRect R = W->CellRect(0, 1, 1, 1);
    EXPECT_EQ(Pixel(R.Left + 4, R.Top + LH / 2), Px(W->SelectionTint()));
    EXPECT_EQ(Pixel(R.Left, R.Top + LH / 2), 0u);
    EXPECT_EQ(Pixel(R.Left + 1, R.Top + LH / 2), 0u);
    EXPECT_EQ(Pixel(R.Right - 1, R.Top + LH / 2), 0u);
    EXPECT_EQ(Pixel(R.Right - 2, R.Top + LH / 2), 0u);
    EXPECT_EQ(Pixel(R.Right - 3, R.Top + LH / 2), Px(TColor(RGB(10, 200, 10))));  // the inner frame
    EXPECT_EQ(Pixel(R.Right - 3, R.Bottom - 3), Px(TColor(RGB(10, 200, 10))));  // read-only: no handle
    W->SetReadOnly(false);
    W->Invalidate();
    EXPECT_EQ(Pixel(R.Right - 3, R.Bottom - 3), 0u);  // the handle's inside
    EXPECT_EQ(Pixel(R.Right - 3, R.Bottom - 6), Px(TColor(RGB(10, 200, 10))));  // its outline
    // Unfocused, the selection is shown no more.
    After->SetFocus();
    Application->ProcessMessages();
    EXPECT_EQ(Pixel(R.Left + 4, R.Top + LH / 2), Px(TColor(RGB(10, 200, 10))));
    // Collapsing it repaints the cells it left, frame and handle included.
    W->SetFocus();
    Application->ProcessMessages();
    ASSERT_EQ(Pixel(R.Left + 4, R.Top + LH / 2), Px(W->SelectionTint()));
    ASSERT_EQ(Pixel(R.Right - 2, R.Bottom - 2), 0u);  // the handle
    Key(VK_UP);
    EXPECT_EQ(W->Current(), TPoint(1, 0));
    EXPECT_EQ(Pixel(R.Left + 4, R.Top + LH / 2), Px(TColor(RGB(10, 200, 10))));
    EXPECT_EQ(Pixel(R.Right - 2, R.Bottom - 2), Px(TColor(RGB(10, 200, 10))));  // where the handle was
}

// A changed cell repaints where any of it shows, the partly shown row under the whole rows included;
// rows past that one or above the row before the top have nothing to paint and are passed over.
TEST_F(TabView, AChangedCellRepaintsOnlyWhereItShows) {
    int Fetched = 0;
    Data->OnGetLine = [&](TObject*, Integer R, String& S) {
        ++Fetched;
        if (R >= 0 && R < Integer(Rows.size())) S = Rows[std::size_t(R)];
    };
    W->SetBounds(10, 10, 300, 200 + LH / 2);  // half a row under the whole ones
    Application->ProcessMessages();
    const int V = W->VisibleRows();
    W->GoToCell(V + 3, 0);
    Application->ProcessMessages();
    const int Top = W->Scroller()->YPos;
    ASSERT_GE(Top, 2);
    ASSERT_LT(Top + V + 1, 30);
    ASSERT_GT(W->ClientHeight(), (V + 1) * LH);
    const struct {
        int Row;
        bool Painted;
    } Cases[] = {{Top, true}, {Top + V, true}, {Top + V + 1, false}, {Top - 2, false}};
    for (const auto& C : Cases) {
        Fetched = 0;
        Data->InvalidateCells(1, C.Row, 1, C.Row, true);
        EXPECT_EQ(Fetched > 0, C.Painted) << C.Row - Top;
    }
}

TEST_F(TabView, NotificationsAndTheDataSourceGoingAway) {
    W->GoToCell(4, 0);
    Key(VK_DOWN, false, true);
    Data->CollapseSelections();
    EXPECT_FALSE(W->HasSelection());
    Data->SelectRow(6);
    EXPECT_EQ(W->Selection(), TRect(0, 6, 2, 6));
    W->GoToCell(3, 2);
    // The header and the rows lose their last column: the current column is clamped into the row.
    for (String& R : Rows) R.truncate(R.lastIndexOf(TabSeparator));
    Data->HeaderLines()->SetStrings(0, Row("Name|Qty"));
    EXPECT_EQ(W->Current(), TPoint(1, 3));
    EXPECT_FALSE(W->HasSelection());
    delete Data;
    Data = nullptr;
    EXPECT_EQ(W->TabData(), nullptr);
    EXPECT_EQ(W->GetRowCount(), 0);
    Key(VK_DOWN);  // a view without data ignores keys
    W->Invalidate();
    W->Update();
}

TEST_F(TabView, DraggingBelowTheViewScrollsAndExtendsExceptInTheHeader) {
    struct Case {
        bool FromHeader;
        bool Scrolls;
    };
    for (const Case& C : {Case{false, true}, Case{true, false}}) {
        W->GoToCell(0, 0);
        W->Scroller()->ScrollTo(0, 0);
        AdvanceClock(1000);  // a press, not the second half of a double click
        const TPoint From = C.FromHeader ? TPoint(CW * 2, LH / 2) : CellPoint(1, 2);
        const TPoint Below(From.X, W->ClientHeight() + 20);  // 20 pixels out: two lines a tick
        int Waits = 0;
        SetWaitHandler([&] {
            switch (++Waits) {
            case 1: InputMouseMove(Screen(Below.X, Below.Y)); return true;
            case 5: InputMouseButton(TTestButton::Left, false, Screen(Below.X, Below.Y)); return true;
            default: return false;  // the clock goes on to the next tick
            }
        });
        InputMouseButton(TTestButton::Left, true, Screen(From.X, From.Y));
        Application->ProcessMessages();
        SetWaitHandler(nullptr);
        const Integer Y = W->Scroller()->YPos;
        if (C.Scrolls) {
            EXPECT_GT(Y, 1);
            // The selection runs from the pressed cell to the last row shown whole.
            EXPECT_EQ(W->Selection(), TRect(1, 2, 1, Y + W->VisibleRows() - 1));
        } else {
            EXPECT_EQ(Y, 0);
            EXPECT_EQ(W->Selection(), TRect(0, 0, 0, 29));
        }
    }
}

TEST_F(TabView, WheelScrollsOneRowAndTheMiddleButtonFirstOnlyFocuses) {
    InputMouseWheel(-WHEEL_DELTA, Screen(20, 2 * LH));
    InputMouseWheel(-WHEEL_DELTA, Screen(20, 2 * LH));
    Application->ProcessMessages();
    EXPECT_EQ(W->Scroller()->YPos, 2);
    EXPECT_EQ(W->CellRect(0, 2, 0, 2).Top, LH);  // row 2 right under the header
    EXPECT_EQ(W->CellRect(0, 1, 0, 1).Top, LH - 3);  // a row above the view
    InputMouseWheel(WHEEL_DELTA, Screen(20, 2 * LH));
    Application->ProcessMessages();
    EXPECT_EQ(W->Scroller()->YPos, 1);

    auto* Second = new TTab(Form);
    Second->SetParent(Form);
    Second->SetBounds(10, 220, 300, 100);
    Second->SetTabData(Data);
    Application->ProcessMessages();
    EXPECT_TRUE(Second->NeverFocused());
    TPoint P(20, 2 * LH);
    ClientToScreen(Second->Handle(), &P);
    InputMouseButton(TTestButton::Middle, true, P);
    InputMouseButton(TTestButton::Middle, false, P);
    Application->ProcessMessages();
    EXPECT_TRUE(Second->EditorFocused());  // the view got the focus and handed it to its editor
    EXPECT_FALSE(Second->NeverFocused());
    EXPECT_EQ(Second->Current(), TPoint(0, 0));
    // Two views on one table: the one with the focus is the active one.
    EXPECT_EQ(Data->GetActiveTab(), static_cast<TTabView*>(Second));
}

TEST_F(TabView, HintsComeFromTheTableAndTheHeaderButtons) {
    Data->FormatEnabled = true;
    Data->OnGetHint = [](TObject*, Integer Row, Integer Col, String& H) {
        H = QStringLiteral("row %1 col %2").arg(Row).arg(Col);
    };
    InputMouseMove(Screen(CellPoint(2, 3).X, CellPoint(2, 3).Y));
    Application->ProcessMessages();
    EXPECT_EQ(W->Hint(), QStringLiteral("row 3 col 2"));
    const TRect Qty = W->CellRect(1, 0, 1, 0);
    InputMouseMove(Screen(Qty.Right - 2, 1));
    Application->ProcessMessages();
    EXPECT_EQ(W->Hint(), QStringLiteral("Ukryj kolumnę"));
    W->SetShowFormatBtn(false);
    InputMouseMove(Screen(Qty.Right - 3, 1));
    Application->ProcessMessages();
    EXPECT_EQ(W->Hint(), QStringLiteral("row 0 col 1"));  // the header asks for the first row
}

TEST_F(TabView, ReadFromAFormResourceWithItsTable) {
    EXPECT_EQ(FindClass(QStringLiteral("TTab")), TTab::StaticClass());
    auto* F = new TForm(Application, TCustomForm::TCreateNew{});
    F->AfterConstruction();
    ReadComponentFromText(QStringLiteral("object F: TForm\n"
                                         "  object T_Rows: TTabData\n"
                                         "  end\n"
                                         "  object Tab1: TTab\n"
                                         "    Left = 4\n"
                                         "    Top = 4\n"
                                         "    Width = 200\n"
                                         "    Height = 120\n"
                                         "    TabData = T_Rows\n"
                                         "    ReadOnly = True\n"
                                         "    Showheader = False\n"
                                         "    HeaderColor = clYellow\n"
                                         "  end\n"
                                         "end\n"),
                          F);
    auto* T = static_cast<TTab*>(F->FindComponent(QStringLiteral("Tab1")));
    ASSERT_TRUE(T);
    EXPECT_EQ(T->TabData(), F->FindComponent(QStringLiteral("T_Rows")));
    EXPECT_TRUE(T->ReadOnly());
    EXPECT_FALSE(T->Showheader());
    EXPECT_EQ(T->HeaderRows(), 0);
    EXPECT_EQ(T->HeaderColor(), clYellow);
    // Writing gives back what differs from the defaults only.
    const String Text = WriteComponentToText(F);
    EXPECT_TRUE(Text.contains(QStringLiteral("TabData = T_Rows")));
    EXPECT_FALSE(Text.contains(QStringLiteral("WantReturns")));
    FreeObject(F);
}

TEST_F(TabView, HeaderButtonsGrowWithTheLineHeightFromNineteen) {
    EXPECT_EQ(W->ButtonSize(), 8);  // until the font changes
    const int Cell = W->CharHeight + W->ExternalLeading;
    struct Case {
        int LineHeight, Button;
    };
    for (const Case& C : {Case{17, 9}, Case{18, 9}, Case{19, 9}, Case{22, 10}, Case{25, 11}, Case{40, 18}}) {
        W->SetccYMul((C.LineHeight + 0.2) / Cell);
        W->Perform(CM_FONTCHANGED, 0, 0);
        ASSERT_EQ(W->LineHeight, C.LineHeight);
        EXPECT_EQ(W->ButtonSize(), C.Button) << C.LineHeight;
    }
}

TEST_F(TabView, CommandTestsFollowTheTableAndTheSelection) {
    W->SetReadOnly(false);
    Data->SortEnabled = true;
    Data->SetUndoEnabled(true);
    Data->SetRedoEnabled(true);
    // Sorting needs a second row; deleting rows a selection within one row.
    struct Case {
        int Rows;
        bool Sort;
    };
    for (const Case& C : {Case{1, false}, Case{2, true}}) {
        Rows.resize(std::size_t(C.Rows));
        EXPECT_EQ(W->CanSort(), C.Sort) << C.Rows;
    }
    EXPECT_TRUE(W->CanPaste());  // rows to paste into
    Rows.clear();
    EXPECT_FALSE(W->CanPaste());  // no rows and none can be inserted
    Accepting();
    EXPECT_TRUE(W->CanPaste());
    EXPECT_TRUE(W->CanInsertRow());
    Data->RowCountChanged();
    Data->OnDelRow = [](TObject*, Integer, bool& Ok) { Ok = true; };
    W->GoToCell(0, 0);
    EXPECT_TRUE(W->CanDeleteRow());
    W->SetCurrentCell(TPoint(2, 0), true);
    EXPECT_TRUE(W->CanDeleteRow());
    W->SetCurrentCell(TPoint(2, 1), true);
    EXPECT_FALSE(W->CanDeleteRow());
    EXPECT_FALSE(W->CanUndo());
    Data->UndoList()->Insert(new TUndoItem);
    EXPECT_TRUE(W->CanUndo());
    W->SetReadOnly(true);
    for (bool V : {W->CanUndo(), W->CanRedo(), W->CanPaste(), W->CanInsertRow(), W->CanDeleteRow()}) EXPECT_FALSE(V);
    EXPECT_TRUE(W->CanSort());  // sorting and printing change no cells
    EXPECT_TRUE(W->CanPrint());
}

TEST_F(TabView, PrintShowsThePreviewOrSaysThereIsNoPrinter) {
    std::vector<std::string> Previews;
    SetTabPrintPreview([&](TCustomTabData* D, bool Header, const String& Config) {
        Previews.push_back((D == Data ? "data " : "other ") + std::string(Header ? "header " : "") + Config.toStdString());
    });
    W->Print();
    W->SetShowheader(false);
    W->Print();
    NoPrinterInstalled = true;
    W->Print();
    NoPrinterInstalled = false;
    SetTabPrintPreview(nullptr);
    EXPECT_EQ(Previews, (std::vector<std::string>{"data header ", "data "}));
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_TRUE(Boxes.Last().Text.startsWith(QStringLiteral("W systemie operacyjnym")));
}
