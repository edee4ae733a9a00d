// The date navigator (grid, keys, mouse, buttons, month list) and the date combo that drops it down.
#include "WindowsSupport.h"

#include "toolbars/BarCalendar.h"

#include "platform/core/DateUtils.h"

namespace {
// Puts a date combo on a bar of its own, in addition to what the base fixture sets up. Tests reach
// the calendar through the combo, either directly with a created handle or by dropping it down.
class CalendarTest : public BarWindowTest {
public:
    void SetUp() override {
        BarWindowTest::SetUp();
        SavedFirstDay = FirstWeekDay();
        // FirstWeekDay gives access to a setting shared by the whole process. The expected grids
        // below all count from Monday, and TearDown puts the saved value back for other tests.
        FirstWeekDay() = 1;  // Monday
        Combo = new TBarDateCombo(Form);
        Combo->SetCaption(QStringLiteral("Date"));
        Combo->SetWidth(120);
        Dates = Manager->Bars()->Add();
        Dates->SetCaption(QStringLiteral("Dates"));
        Dates->SetDockingStyle(dsTop);
        Dates->SetRow(3);
        Link(Dates->ItemLinks(), Combo);
        Dates->SetVisible(true);
        Pump();
    }
    void TearDown() override {
        FirstWeekDay() = SavedFirstDay;
        BarWindowTest::TearDown();
    }
    TBarDateNavigator* Nav() const { return Combo->Navigator(); }
    // Looked up through the link at each call rather than stored, so it gives the link's current
    // control.
    TCustomBarComboControl* Control() {
        return dynamic_cast<TCustomBarComboControl*>(LinkOf(Dates->ItemLinks(), Combo)->Control());
    }
    void DropDown() {
        Click(At(Dates->ItemLinks(), Combo));
        // When the click alone has not opened the list, F4 does. The check comes first because F4
        // on an open list could close it again.
        if (!Control()->DroppedDown()) Key(VK_F4);
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_TRUE(Control()->DroppedDown());
        ASSERT_TRUE(IsWindowVisible(Nav()->Handle()));
    }
    // The screen point of a navigator's client point.
    TPoint Screen(TPoint P) const {
        ::ClientToScreen(Nav()->Handle(), &P);
        return P;
    }
    // Columns run from 0 to 6 and rows from 0 to 5. Half a cell is added in both directions so
    // that the point lies well away from the borders between days.
    TPoint CellCentre(TBarDateNavigator* N, int Col, int Row) const {
        const TRect B = N->GetDayCellsRect();
        return TPoint(B.Left + Col * N->ColWidth + N->ColWidth / 2, B.Top + Row * N->RowHeight + N->RowHeight / 2);
    }
    int SavedFirstDay = 0;
    TBarDateCombo* Combo = nullptr;
    TBar* Dates = nullptr;
};
}  // namespace

TEST_F(CalendarTest, TheGridHoldsFortyTwoDaysFromTheWeekBeforeAMonthStartingARow) {
    TBarDateNavigator* N = Nav();
    N->HandleNeeded();
    // Any day of the month will do: the 17th is brought back to 1 June. As that is a Monday, the
    // grid puts a whole week of May before it: 7 days of May, 30 of June and 5 of July make 42.
    N->SetFirstDate(EncodeDate(2026, 6, 17));  // June 2026 starts on a Monday
    EXPECT_EQ(N->FirstDate(), EncodeDate(2026, 6, 1));
    EXPECT_EQ(N->GetFirstVisibleDate(), EncodeDate(2026, 5, 25));
    EXPECT_EQ(N->GetLastVisibleDate(), EncodeDate(2026, 7, 5));
    EXPECT_EQ(N->GetLastDate(), EncodeDate(2026, 6, 30));
    EXPECT_EQ(N->GetDateAtPos(CellCentre(N, 0, 0)), EncodeDate(2026, 5, 25));
    EXPECT_EQ(N->GetDateAtPos(CellCentre(N, 6, 5)), EncodeDate(2026, 7, 5));
    // Column 3 of row 1 is cell 10 (7 * 1 + 3), and ten days after 25 May is 4 June.
    EXPECT_EQ(N->GetDateAtPos(CellCentre(N, 3, 1)), EncodeDate(2026, 6, 4));
    const TRect B = N->GetDayCellsRect();
    // The grid's bottom edge is already outside, as is one pixel left of it; both give NullDate
    // rather than the nearest day.
    EXPECT_EQ(N->GetDateAtPos(TPoint(B.Left - 1, B.Top)), NullDate);
    EXPECT_EQ(N->GetDateAtPos(TPoint(B.Left, B.Bottom)), NullDate);
    // The size follows the font: seven columns and the side margins, plus the window's frame.
    TRect WR;
    GetWindowRect(N->Handle(), &WR);
    EXPECT_EQ(N->ClientRect().Width(), 2 * N->SideMargin + 7 * N->ColWidth);
    EXPECT_EQ(N->ClientRect().Height(),
              N->HeaderHeight + N->WeekHeaderHeight + 6 * N->RowHeight + 1 + N->ButtonAreaHeight);
}

TEST_F(CalendarTest, KeysMoveTheSelectedDay) {
    TBarDateNavigator* N = Nav();
    N->HandleNeeded();
    // One key press: the day it starts from, the day it must select, and the first day of the
    // month that must then be shown. To is checked against both ends of the selection, so a key
    // must leave a single day selected.
    struct Case {
        TDateTime From;
        Word Key;
        TShiftState Shift;
        TDateTime To, Shown;
    };
    const TShiftState None{}, Ctrl{ssCtrl}, CtrlShift{ssCtrl, ssShift};
    // A month step keeps the day number where it can and otherwise takes the month's last day, so
    // 31 January gives 29 February in 2024 and 28 in 2023. 10 December 2026 is a Thursday: Home
    // goes to Monday the 7th and End to Sunday the 13th, while Ctrl makes them go to the 1st and
    // the 31st. Adding Shift to Ctrl brings End back to the week.
    const std::vector<Case> Cases = {
        {EncodeDate(2024, 1, 31), VK_NEXT, None, EncodeDate(2024, 2, 29), EncodeDate(2024, 2, 1)},
        {EncodeDate(2023, 1, 31), VK_NEXT, None, EncodeDate(2023, 2, 28), EncodeDate(2023, 2, 1)},
        // Into the trailing days of the month before: January's grid ends on 4 February.
        {EncodeDate(2024, 3, 3), VK_PRIOR, None, EncodeDate(2024, 2, 3), EncodeDate(2024, 1, 1)},
        {EncodeDate(2026, 12, 10), VK_END, Ctrl, EncodeDate(2026, 12, 31), EncodeDate(2026, 12, 1)},
        {EncodeDate(2026, 12, 10), VK_END, None, EncodeDate(2026, 12, 13), EncodeDate(2026, 12, 1)},
        {EncodeDate(2026, 12, 10), VK_END, CtrlShift, EncodeDate(2026, 12, 13), EncodeDate(2026, 12, 1)},
        {EncodeDate(2026, 12, 10), VK_HOME, Ctrl, EncodeDate(2026, 12, 1), EncodeDate(2026, 12, 1)},
        {EncodeDate(2026, 12, 10), VK_HOME, None, EncodeDate(2026, 12, 7), EncodeDate(2026, 12, 1)},
        {EncodeDate(2026, 12, 10), VK_UP, None, EncodeDate(2026, 12, 3), EncodeDate(2026, 12, 1)},
        // Still within December's grid (it runs to 10 January): December stays shown.
        {EncodeDate(2026, 12, 31), VK_DOWN, None, EncodeDate(2027, 1, 7), EncodeDate(2026, 12, 1)},
        {EncodeDate(2026, 12, 31), VK_RIGHT, None, EncodeDate(2027, 1, 1), EncodeDate(2026, 12, 1)},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Key);
        // The month is set before the selection so that each case starts from its own month, not
        // from where the previous case left the grid.
        N->SetFirstDate(C.From);
        N->SetSelStart(C.From);
        EXPECT_TRUE(N->HandleKey(C.Key, C.Shift));
        EXPECT_EQ(N->GetSelStart(), C.To);
        EXPECT_EQ(N->GetSelFinish(), C.To);
        EXPECT_EQ(N->FirstDate(), C.Shown);
    }
    // March 2024 starts its grid on 26 February: Left from there selects 25 February and shows February.
    N->SetFirstDate(EncodeDate(2024, 3, 1));
    // Selecting a day of the neighbouring month that is already visible does not turn the page, as
    // the next check shows.
    N->SetSelStart(EncodeDate(2024, 2, 26));
    EXPECT_EQ(N->FirstDate(), EncodeDate(2024, 3, 1));
    N->HandleKey(VK_LEFT, None);
    EXPECT_EQ(N->GetSelStart(), EncodeDate(2024, 2, 25));
    EXPECT_EQ(N->FirstDate(), EncodeDate(2024, 2, 1));
}

TEST_F(CalendarTest, DropDownOpensOnTodayAndKeysAndEnterChoose) {
    ASSERT_EQ(Combo->Date(), NullDate);
    DropDown();
    const TDateTime Today = ::Date();
    // An empty combo opens with today selected in the calendar.
    EXPECT_EQ(Nav()->GetSelStart(), Today);
    Key(VK_RIGHT);
    EXPECT_EQ(Nav()->GetSelStart(), Today + 1);
    Key(VK_RETURN);
    // Enter passes the calendar's selected day to the combo, closes the calendar and leaves no bar
    // window active.
    EXPECT_EQ(Combo->Date(), Today + 1);
    EXPECT_FALSE(IsWindowVisible(Nav()->Handle()));
    EXPECT_EQ(ActiveBarWindow(), nullptr);
}

// The three drop-downs build on one another: the day chosen in the first must survive the
// abandoned click in the second, and the last starts from the emptied combo.
TEST_F(CalendarTest, MouseChoosesADayAndTheButtonsTodayAndClear) {
    Combo->SetDate(EncodeDate(2026, 12, 10));
    DropDown();
    TBarDateNavigator* N = Nav();
    EXPECT_EQ(N->FirstDate(), EncodeDate(2026, 12, 1));
    // 30 November to 6 December in the first row: the day in column 2 of row 2 is 16 December.
    const TPoint P = Screen(CellCentre(N, 2, 2));
    MoveTo(P);
    Down(P);
    Up(P);
    EXPECT_EQ(Combo->Date(), EncodeDate(2026, 12, 16));
    EXPECT_FALSE(IsWindowVisible(N->Handle()));

    // "Wyczyść" pressed and released away from it does nothing; released over it, it empties the item.
    DropDown();
    ASSERT_TRUE(N->ShowClearButton);
    const TRect CB = N->GetClearButtonRect();
    const TPoint Clear = Screen(TPoint((CB.Left + CB.Right) / 2, (CB.Top + CB.Bottom) / 2));
    MoveTo(Clear);
    Down(Clear);
    // The release point is 20 pixels left of and 40 above the button's corner. The calendar must
    // stay open after it, since the next press follows without another DropDown.
    MoveTo(Screen(TPoint(CB.Left - 20, CB.Top - 40)));
    Up(Screen(TPoint(CB.Left - 20, CB.Top - 40)));
    EXPECT_EQ(Combo->Date(), EncodeDate(2026, 12, 16));
    EXPECT_TRUE(IsWindowVisible(N->Handle()));
    MoveTo(Clear);
    Down(Clear);
    Up(Clear);
    EXPECT_EQ(Combo->Date(), NullDate);
    EXPECT_EQ(Combo->Text(), QString());

    // "Dzisiaj" chooses today.
    DropDown();
    const TRect TB = N->GetTodayButtonRect();
    const TPoint Today = Screen(TPoint((TB.Left + TB.Right) / 2, (TB.Top + TB.Bottom) / 2));
    MoveTo(Today);
    Down(Today);
    Up(Today);
    EXPECT_EQ(Combo->Date(), ::Date());
}

TEST_F(CalendarTest, WithoutButtonsThereIsNoButtonArea) {
    Combo->SetShowTodayButton(false);
    Combo->SetShowClearButton(false);
    DropDown();
    // The same sum as in the grid test but without ButtonAreaHeight: with both buttons off, the
    // area goes altogether instead of staying empty.
    EXPECT_EQ(Nav()->ClientRect().Height(),
              Nav()->HeaderHeight + Nav()->WeekHeaderHeight + 6 * Nav()->RowHeight + 1);
    Key(VK_ESCAPE);
}

// One long mouse gesture: the button goes down on the month caption and is released only over the
// chosen row, so every move in between is made with it held.
TEST_F(CalendarTest, TheMonthListChoosesAMonthAndScrollsWhileTheMouseIsBelowIt) {
    Combo->SetDate(EncodeDate(2026, 12, 10));
    DropDown();
    TBarDateNavigator* N = Nav();
    const TRect C = N->GetMonthCaptionRect();
    const TPoint Caption = Screen(TPoint((C.Left + C.Right) / 2, (C.Top + C.Bottom) / 2));
    MoveTo(Caption);
    Down(Caption);
    TAMonthListBox* L = N->MonthListBox();
    ASSERT_TRUE(L);
    // Seven rows from September to March put December at index 3, with three months on either
    // side.
    EXPECT_EQ(L->TopDate, EncodeDate(2026, 9, 1));  // the shown month in the middle of seven
    // Over the first row: September.
    TPoint Row0(L->ClientRect().Width() / 2, L->MonthRowHeight / 2);
    ::ClientToScreen(L->Handle(), &Row0);
    MoveTo(Row0);
    EXPECT_EQ(L->HotIndex, 0);
    // 30 pixels below the list: one month every 100 ms; beside it, the scrolling goes on.
    TPoint Below(L->ClientRect().Width() / 2, L->ClientRect().Height() - 1 + 30);
    ::ClientToScreen(L->Handle(), &Below);
    MoveTo(Below);
    EXPECT_EQ(L->HotIndex, -1);
    // Checks the interval from both sides: after 99 ms the list must not have moved, and the 100th
    // brings October to the top.
    Wait(99);
    EXPECT_EQ(L->TopDate, EncodeDate(2026, 9, 1));
    Wait(1);
    EXPECT_EQ(L->TopDate, EncodeDate(2026, 10, 1));
    TPoint Beside(L->ClientRect().Width() + 10, L->MonthRowHeight / 2);
    ::ClientToScreen(L->Handle(), &Beside);
    // This point is level with the first row but right of the list. Leaving the area below does
    // not stop the timer, so another 100 ms brings November to the top.
    MoveTo(Beside);
    Wait(100);
    EXPECT_EQ(L->TopDate, EncodeDate(2026, 11, 1));
    // Back over the second row and released: November 2026 is shown; the selection stays.
    TPoint Row1(L->ClientRect().Width() / 2, L->MonthRowHeight + L->MonthRowHeight / 2);
    ::ClientToScreen(L->Handle(), &Row1);
    // November is the top row by now, so the second row stands for December 2026, the month
    // expected below.
    MoveTo(Row1);
    Up(Row1);
    // The list is gone after the release, so L must not be used from here on.
    EXPECT_EQ(N->MonthListBox(), nullptr);
    EXPECT_EQ(N->FirstDate(), EncodeDate(2026, 12, 1));
    EXPECT_EQ(N->GetSelStart(), EncodeDate(2026, 12, 10));
    Key(VK_ESCAPE);
}

// Both keys act on the date in the editor, and Enter then stores it in the item: two pluses and
// one minus take the 10th to the 11th.
TEST_F(CalendarTest, PlusAndMinusMoveTheEditedDate) {
    Combo->SetDate(EncodeDate(2026, 12, 10));
    Combo->SetShowEditor(true);
    Click(At(Dates->ItemLinks(), Combo));
    auto* C = dynamic_cast<TBarWinControl*>(Control());
    ASSERT_TRUE(C && C->EditorShown());
    Key(VK_ADD, U'+');
    Key(VK_ADD, U'+');
    Key(VK_SUBTRACT, U'-');
    // The text is parsed back to a date, so the check does not depend on how the editor formats
    // it.
    EXPECT_EQ(TextToDate(C->EditorText()), EncodeDate(2026, 12, 11));
    Key(VK_RETURN);
    EXPECT_EQ(Combo->Date(), EncodeDate(2026, 12, 11));
    // With no date a plus changes nothing and is not typed.
    Combo->SetText(QString());
    Click(At(Dates->ItemLinks(), Combo));
    Key(VK_ADD, U'+');
    EXPECT_EQ(C->EditorText(), QString());
    Key(VK_ESCAPE);
}

TEST_F(CalendarTest, ItsClickChoosesInADialog) {
    Combo->SetDate(EncodeDate(2026, 12, 10));
    std::vector<QString> Captions;
    // Must be set before Click, which does not return until the dialog closes; the hook works the
    // dialog from inside that call and ends it with E.Close.
    SetModalHook([&](const TModalEvent& E) {
        // Other phases are passed over, so Captions gets one entry for each dialog opened.
        if (E.Phase != TModalPhase::Opened) return;
        Captions.push_back(E.Caption);
        auto* F = dynamic_cast<TForm*>(E.Form);
        ASSERT_TRUE(F);
        TEdit* Edit = nullptr;
        TBarDateNavigator* Cal = nullptr;
        int Buttons = 0;
        for (int I = 0; I < F->ControlCount(); ++I) {
            // The controls are found by type, since the test has no names for them. The cast gives
            // null for other types, and the button count grows by one for each match.
            if (auto* X = dynamic_cast<TEdit*>(F->Controls(I))) Edit = X;
            if (auto* X = dynamic_cast<TBarDateNavigator*>(F->Controls(I))) Cal = X;
            Buttons += dynamic_cast<TButton*>(F->Controls(I)) != nullptr;
        }
        ASSERT_TRUE(Edit && Cal);
        EXPECT_EQ(Buttons, 4);
        EXPECT_EQ(Cal->GetSelStart(), EncodeDate(2026, 12, 10));
        // The words before the date are skipped: the calendar follows the date found in the text.
        Edit->SetText(QStringLiteral("cokolwiek 24.12.2026"));
        EXPECT_EQ(Cal->GetSelStart(), EncodeDate(2026, 12, 24));
        Edit->SetText(QStringLiteral("24.1"));  // not a date yet: the calendar stays
        EXPECT_EQ(Cal->GetSelStart(), EncodeDate(2026, 12, 24));
        Edit->SetText(QStringLiteral("25.12.2026"));
        E.Close(mrOk);
    });
    Combo->Click();
    // The hook refers to the local Captions, so it is removed before the test ends.
    SetModalHook(nullptr);
    EXPECT_EQ(Captions, std::vector<QString>{QStringLiteral("Wybierz datę")});
    // The dialog's last full date, 25 December, is the one that reaches the combo after mrOk.
    EXPECT_EQ(Combo->Date(), EncodeDate(2026, 12, 25));
}
