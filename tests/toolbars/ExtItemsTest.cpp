// The extended items: registration, the colour, font-name, date, spin, list, progress and container
// items driven through their models, and a form resource with every kind read, written and read back.
#include "BarFakes.h"

#include "toolbars/BarLookupCombo.h"
#include "toolbars/BarRegistry.h"
#include "toolbars/ExtItems.h"

#include "platform/controls/Dialogs.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/FormResources.h"

namespace {
// The fixture adds nothing to BarTest; it only gives these tests a suite name of their own. The
// two plain TEST cases below use other suite names because googletest refuses to mix TEST and
// TEST_F within one suite.
class ExtItemsTest : public BarTest {};

// Lists the class names in registration order, so a position in the result is also the index into
// BarItemClasses().
std::vector<QString> RegisteredNames() {
    std::vector<QString> R;
    for (const TBarItemClassInfo& I : BarItemClasses()) R.push_back(I.ItemClass->ClassName());
    return R;
}

// Takes the place of the system's modal dialog, so the combo's click path runs without a user.
// Execute first records the colour the caller had preset, then puts in the scripted answer, so one
// run shows both what went in and what came out.
class TScriptedColorDialog : public TColorDialog {
public:
    using TColorDialog::TColorDialog;
    bool Execute() override {
        Seen = Color();
        SetColor(Answer);
        return Ok;
    }
    TColor Seen = clNone, Answer = clNone;
    bool Ok = true;
};
}  // namespace

TEST_F(ExtItemsTest, TheThirteenClassesFollowTheFrameworksOwnInOrder) {
    const std::vector<QString> Ext = {"TBarStatic", "TBarLargeButton", "TBarColorCombo", "TBarFontNameCombo",
                                      "TBarDateCombo", "TBarTreeViewCombo", "TBarImageCombo",
                                      "TBarToolbarsListItem", "TBarSpinEdit", "TBarControlContainerItem",
                                      "TBarProgressItem", "TBarMRUListItem", "TBarInPlaceSubItem"};
    const std::vector<QString> All = RegisteredNames();
    // The range built below reaches up to begin() + 23, so a shorter registry has to stop the test
    // here. The same goes for the check of 24 before All[23] is read.
    ASSERT_GE(All.size(), 23u);
    // Positions 0 to 9 belong to the framework, which puts the thirteen at 10 to 22. Counted from
    // there, index 13 is the font-name combo and 21 the recent list, the two whose control class
    // is checked below. Registering a class anywhere but at the end moves these numbers.
    EXPECT_EQ(std::vector<QString>(All.begin() + 10, All.begin() + 23), Ext);
    ASSERT_GE(All.size(), 24u);
    EXPECT_EQ(All[23], QStringLiteral("TBarLookupCombo"));
    for (std::size_t I = 10; I < 23; ++I) EXPECT_TRUE(BarItemClasses()[I].ShowInCustomizing);
    EXPECT_EQ(BarItemClasses()[13].ControlClass, TBarComboControl::StaticClass());  // font names: plain combo
    EXPECT_EQ(BarItemClasses()[21].ControlClass, TBarContainerItemControl::StaticClass());
    // The framework's seven shown classes, all thirteen, the lookup combo and whatever later hooks add
    // (the component library's two pull-down buttons: 23).
    int Shown = 0;
    for (const TBarItemClassInfo& I : BarItemClasses()) Shown += I.ShowInCustomizing ? 1 : 0;
    EXPECT_EQ(GetCustomizingItemClassCount(), Shown);
    // With 24 classes registered this is 7 + 13 + 24 - 23 = 21; with two more it is 23. The sum
    // holds only while each class from index 23 on is registered as shown in customizing, because
    // it counts them without looking at their flag.
    EXPECT_EQ(GetCustomizingItemClassCount(), 7 + 13 + int(All.size()) - 23);
    EXPECT_EQ(GetCustomizingItemClass(GetCustomizingItemClassCount() - 1)->ClassName(), All.back());
}

namespace {
// Stand-ins for the component library's two pull-down buttons, registered as it registers them.
class TStandInPullDown : public TBarButton {
    DECLARE_CLASS(TStandInPullDown, TBarButton)
public:
    using TBarButton::TBarButton;
};
IMPLEMENT_CLASS(TStandInPullDown, TBarButton)
class TStandInPullDown2 : public TBarButton {
    DECLARE_CLASS(TStandInPullDown2, TBarButton)
public:
    using TBarButton::TBarButton;
};
IMPLEMENT_CLASS(TStandInPullDown2, TBarButton)
}  // namespace

// Seven shown framework classes, thirteen extended items, the lookup combo and the two pull-down
// buttons: 23 in the customize dialog's list, the lookup combo before the buttons.
TEST(ExtItemsCount, TwoPullDownButtonsMakeTwentyThreeCustomizableClasses) {
    // When the component library is linked in, its own buttons are already counted, and the start
    // value of 21 expected next would not hold.
    if (GetClass(QStringLiteral("TPullDownBarButton"))) GTEST_SKIP() << "the component library registers them";
    ASSERT_EQ(GetCustomizingItemClassCount(), 21);
    // The first function registers, the second takes out in reverse order. The counts are checked
    // straight after this call, so the test also relies on the hook registering at once and not at
    // some later start.
    AddBarStartupHook(
        [] {
            RegisterBarItemClass(TStandInPullDown::StaticClass(), TBarButtonControl::StaticClass(), true);
            RegisterBarItemClass(TStandInPullDown2::StaticClass(), TBarButtonControl::StaticClass(), true);
        },
        [] {
            UnregisterBarItemClass(TStandInPullDown2::StaticClass());
            UnregisterBarItemClass(TStandInPullDown::StaticClass());
        });
    EXPECT_EQ(GetCustomizingItemClassCount(), 23);
    EXPECT_EQ(GetCustomizingItemClass(20)->ClassName(), QStringLiteral("TBarLookupCombo"));
    EXPECT_EQ(GetCustomizingItemClass(21), TStandInPullDown::StaticClass());
    EXPECT_EQ(GetCustomizingItemClass(22), TStandInPullDown2::StaticClass());
    // Valid indices run from 0 to count - 1; one past the last gives nullptr, so a caller can walk
    // the list until it ends.
    EXPECT_EQ(GetCustomizingItemClass(23), nullptr);
    // The registry outlives this test. Taking both classes out by hand brings the count back to 21
    // for the tests that run after it.
    UnregisterBarItemClass(TStandInPullDown2::StaticClass());
    UnregisterBarItemClass(TStandInPullDown::StaticClass());
    EXPECT_EQ(GetCustomizingItemClassCount(), 21);
}

TEST_F(ExtItemsTest, ColourComboSelectsByColourAndColourByRow) {
    auto* C = Item<TBarColorCombo>("Col");
    C->OnClick = {};
    EXPECT_EQ(C->Items()->Count(), 16);
    EXPECT_EQ(C->ItemIndex(), 0);
    EXPECT_EQ(C->Text(), QStringLiteral("Czarny"));
    // Choosing by colour looks up the row in the table of 16 and takes the text from it; red is
    // row 5. Once the automatic row is put in at the top, the same colour is row 6, and code that
    // keeps a row number across that change would point at the wrong colour.
    C->SetColor(clRed);
    EXPECT_EQ(C->ItemIndex(), 5);
    EXPECT_EQ(C->Text(), QStringLiteral("Czerwony"));
    C->SetShowAutoColor(true);  // row moves down one, the drop-down count follows its default
    EXPECT_EQ(C->ItemIndex(), 6);
    EXPECT_EQ(C->DropDownCount(), 17);
    EXPECT_EQ(C->Items()->Strings(0), QStringLiteral("(automatyczny)"));
    C->SetItemIndex(0);  // the automatic row
    EXPECT_EQ(C->Color(), clWindowText);
    // With the automatic row at 0 the table's rows are shifted by one, so 16 is the last of the 16
    // colours, not a row past the end.
    C->SetItemIndex(16);
    EXPECT_EQ(C->Color(), TColor(0xC0C0C0));
    // A colour outside the table is still kept: no row is selected, and ColorOf(-1) answers with
    // the combo's own colour instead of a table entry.
    C->SetColor(TColor(0x123456));  // not in the table: no row
    EXPECT_EQ(C->ItemIndex(), -1);
    EXPECT_EQ(C->ColorOf(-1), TColor(0x123456));
    C->SetShowAutoColor(false);
    EXPECT_EQ(C->DropDownCount(), 16);
    // The count follows the number of rows only while it equals the default: it went 16, 17 and
    // back to 16 above. Ten differs from the default, so adding the automatic row no longer
    // touches it.
    C->SetDropDownCount(10);
    C->SetShowAutoColor(true);
    EXPECT_EQ(C->DropDownCount(), 10);  // a count of its own stays
    // The dialog: preset to the colour, or to the shown row's colour after the ellipsis button.
    auto* D = new TScriptedColorDialog(nullptr);
    // ExtColorDialog() returns a reference to the shared pointer, so assigning to it swaps the
    // dialog for the whole program. The old pointer is kept here and put back before the scripted
    // dialog is deleted; the other way round the shared pointer would be left at freed memory.
    TColorDialog* Saved = ExtColorDialog();
    ExtColorDialog() = D;
    C->SetColor(clBlue);
    D->Answer = clLime;
    C->Click();
    EXPECT_EQ(D->Seen, clBlue);
    EXPECT_EQ(C->Color(), clLime);
    EXPECT_EQ(C->Text(), QStringLiteral("Zielony"));
    D->Answer = clYellow;
    C->CustomButtonClick();
    EXPECT_EQ(D->Seen, clLime);
    // The button's click sets a mark that tells it from a plain click. It must be down again
    // afterwards, or the next ordinary Click would be taken for one from the button.
    EXPECT_FALSE(C->CustomButtonClicked());
    EXPECT_EQ(C->Color(), clYellow);
    D->Ok = false;
    C->Click();
    EXPECT_EQ(C->Color(), clYellow);
    ExtColorDialog() = Saved;
    delete D;
}

TEST_F(ExtItemsTest, FontNameComboTakesOnlyListedNamesWhileEdited) {
    auto* F = Item<TBarFontNameCombo>("Fonts");
    ASSERT_GT(F->Items()->Count(), 0);
    EXPECT_TRUE(F->Sorted());
    EXPECT_EQ(F->Width(), 160);
    // Comparing neighbours is enough to rule out duplicates because the list is sorted: equal
    // names would stand next to each other.
    for (int I = 1; I < F->Items()->Count(); ++I) EXPECT_NE(F->Items()->Strings(I - 1), F->Items()->Strings(I));
    const String First = F->Items()->Strings(0);
    F->SetText(First);  // not edited: taken as is
    EXPECT_EQ(F->ItemIndex(), 0);
    F->SetText(QStringLiteral("NoSuchFace"));
    EXPECT_EQ(F->Text(), QStringLiteral("NoSuchFace"));
}

// A face's row shows the mark of its kind in a 16 x 12 box at the left, then its name.
TEST_F(ExtItemsTest, FontNameRowsShowTheMarkOfTheirKindThenTheName) {
    auto* F = Item<TBarFontNameCombo>("Fonts");
    ASSERT_GT(F->Items()->Count(), 0);
    // Gives the first row of the wanted kind, or -1 when the system has no such face, so that the
    // loop below can pass over that kind instead of failing on it.
    auto Row = [&](bool TrueType) {
        for (int I = 0; I < F->Items()->Count(); ++I)
            if (F->IsTrueTypeRow(I) == TrueType) return I;
        return -1;
    };
    // DrawValue paints the selected row, so the index has to be set before it. The bitmap starts
    // white with a black font, which lets the checks treat each pixel that is not white as drawn.
    // The caller must hold the returned bitmap for as long as it uses its device context.
    auto Paint = [&](int Index) {
        auto B = std::make_unique<TBitmap>();
        B->SetSize(120, 16);
        B->Canvas()->Brush()->SetColor(clWhite);
        B->Canvas()->Font()->SetColor(clBlack);
        F->SetItemIndex(Index);
        F->DrawValue(B->Canvas(), TRect(0, 0, 120, 16), nullptr);
        return B;
    };
    for (bool TrueType : {true, false}) {
        const int I = Row(TrueType);
        if (I < 0) continue;  // no face of that kind on this system
        SCOPED_TRACE(TrueType);
        auto B = Paint(I);
        HDC Dc = B->Canvas()->Handle();
        TBitmap* Mark = TrueType ? TrueTypeFontBitmap() : NonTrueTypeFontBitmap();
        // The box is centred: 2 px above it are white; its magenta stays transparent.
        EXPECT_EQ(GetPixel(Dc, 0, 0) & 0xFFFFFF, RGB(255, 255, 255));
        // The box is 12 high in a row of 16, so it starts at (16 - 12) / 2 = 2 and covers rows 2
        // to 13. This pixel is the box's own top left corner: white here means that the mark's
        // background was left out, not that nothing was due there.
        EXPECT_EQ(GetPixel(Dc, 0, 2) & 0xFFFFFF, RGB(255, 255, 255));
        // The mark's first inked pixel shows at its place in the box.
        HDC MarkDc = Mark->Canvas()->Handle();
        int X = -1, Y = -1;
        // Both loops also test X < 0, so the search ends at the first pixel that is not magenta. Y
        // is stored in the row's coordinates, 2 below the mark's, which is why the mark itself is
        // read at Y - 2.
        for (int My = 0; My < Mark->Height() && X < 0; ++My)
            for (int Mx = 0; Mx < Mark->Width() && X < 0; ++Mx)
                if ((GetPixel(MarkDc, Mx, My) & 0xFFFFFF) != RGB(255, 0, 255)) X = Mx, Y = My + 2;
        ASSERT_GE(X, 0);
        const COLORREF Ink = GetPixel(MarkDc, X, Y - 2) & 0xFFFFFF;
        EXPECT_EQ(GetPixel(Dc, X, Y) & 0xFFFFFF, Ink);
        int Text = 0;  // the name, right of the box
        // The name starts no earlier than the box's right edge at 16; counting from 18 keeps the
        // mark out of the sum. Only a rough number of inked pixels is asked for, since the shapes
        // depend on the face and on how the system smooths them.
        for (int Yy = 0; Yy < 16; ++Yy)
            for (int Xx = 18; Xx < 120; ++Xx) Text += (GetPixel(Dc, Xx, Yy) & 0xFFFFFF) != RGB(255, 255, 255);
        EXPECT_GT(Text, 10);
    }
}

TEST_F(ExtItemsTest, SpinEditStepsTypesAndKeepsItsLimits) {
    auto* S = Item<TBarSpinEdit>("Spin");
    EXPECT_EQ(S->Text(), QStringLiteral("0"));
    EXPECT_EQ(S->Value(), 0);
    // Unlimited: stepping down from 0 goes below 0.
    S->DoButtonClick(sebDown);
    S->DoButtonClick(sebDown);
    EXPECT_EQ(S->Text(), QStringLiteral("-2"));
    // Text that is no number leaves the last accepted value in place instead of becoming 0.
    S->SetText(QStringLiteral("abc"));
    EXPECT_EQ(S->Text(), QStringLiteral("-2"));
    // Limits at exactly their boundary.
    S->SetMaxValue(10);
    S->SetMinValue(1);
    EXPECT_EQ(S->Value(), 1);
    S->SetText(QStringLiteral("10"));
    S->DoButtonClick(sebUp);
    EXPECT_EQ(S->Value(), 10);
    S->SetText(QStringLiteral("11"));
    EXPECT_EQ(S->Text(), QStringLiteral("10"));
    S->SetText(QStringLiteral("7.9"));  // not an integer: refused
    EXPECT_EQ(S->Text(), QStringLiteral("10"));
    // Minimum above maximum drags the maximum along.
    S->SetMinValue(15);
    EXPECT_EQ(S->MaxValue(), 15);
    EXPECT_EQ(S->Value(), 15);
    // Increments by value type.
    S->SetIncrement(0.5);
    EXPECT_EQ(S->Increment(), 1);
    S->SetValueType(svtFloat);
    S->SetIncrement(0.5);
    EXPECT_EQ(S->Increment(), 0.5);
    S->SetIncrement(0);
    EXPECT_EQ(S->Increment(), 1);
    // Prefix after the number; the value reads through it.
    S->SetMinValue(0);
    S->SetMaxValue(0);
    S->SetMinValue(0);
    S->SetValue(2.7);
    S->SetPrefix(QStringLiteral(" mm"));
    // The number part is built with FloatToStr because the decimal separator depends on the
    // locale; a literal "2.7 mm" would fail where it is a comma.
    EXPECT_EQ(S->Text(), FloatToStr(2.7) + QStringLiteral(" mm"));
    EXPECT_EQ(S->Value(), 2.7);
    S->SetValueType(svtInteger);  // truncates
    EXPECT_EQ(S->Text(), QStringLiteral("2 mm"));
    // Shows the direction of the cut: towards zero, so -2.7 gives -2, where rounding down would
    // give -3.
    S->SetValue(-2.7);
    EXPECT_EQ(S->Value(), -2);
    // Typed characters: "-" only when the minimum is below 0.
    S->SetMaxValue(100);
    // KeyPress takes the character by reference and refuses it by setting it to 0; an accepted one
    // comes back unchanged. With a minimum of 0 and a maximum of 100 a minus sign could never lead
    // to a valid value.
    QChar K = u'-';
    S->KeyPress(K);
    EXPECT_EQ(K, QChar(0));
    K = u'7';
    S->KeyPress(K);
    EXPECT_EQ(K, QChar(u'7'));
    S->SetMinValue(-5);
    K = u'-';
    S->KeyPress(K);
    EXPECT_EQ(K, QChar(u'-'));
    // Buttons only where the control is wide enough.
    EXPECT_EQ(TBarSpinEditControl::ButtonsWidth(100, 22), 4 * 4 + 3);
    EXPECT_EQ(TBarSpinEditControl::ButtonsWidth(38, 22), 0);
}

// The forms a user types: the locale's day-month-year with any of the usual separators, two-digit years,
// and ISO; anything else is no date.
TEST_F(ExtItemsTest, DateTextAcceptsTheLocalesAndIsoFormsAndNothingElse) {
    const TDateTime D = EncodeDate(2026, 12, 10);
    // The cases fix some rules that are easy to miss. Two-digit years split at 50: 49 is 2049, 50
    // is 1950. Three digits are no year. A word before the date is skipped without being compared,
    // so "śr." (Wednesday) passes with 10 December 2026, a Thursday. Days are checked against the
    // month and the leap year, so 29 February exists in 2028 and not in 2026.
    struct TCase {
        const char* Text;
        TDateTime Expected;
    } Cases[] = {
        {"10.12.2026", D},        {"2026-12-10", D},        {"10/12/2026", D},       {"10-12-2026", D},
        {"10 12 2026", D},        {"10.12.26", D},          {" 10.12.2026 ", D},     {"śr. 2026-12-10", D},
        {"1.1.2000", EncodeDate(2000, 1, 1)},               {"31.12.49", EncodeDate(2049, 12, 31)},
        {"1.1.50", EncodeDate(1950, 1, 1)},                 {"29.02.2028", EncodeDate(2028, 2, 29)},
        {"29.02.2026", NullDate}, {"2026-13-01", NullDate}, {"10.12", NullDate},     {"10.12.2026.1", NullDate},
        {"10.12.202", NullDate},  {"dziś", NullDate},       {"", NullDate},          {"10.x.2026", NullDate},
        {"0.12.2026", NullDate},
    };
    for (const TCase& C : Cases) EXPECT_EQ(TextToDate(QString::fromUtf8(C.Text)), C.Expected) << C.Text;
    auto* Combo = Item<TBarDateCombo>("Date");
    // The accepted text is not kept as typed: it is turned into a date and written out again in
    // the combo's own form, with the short weekday in front.
    Combo->SetText(QStringLiteral("2026-12-10"));
    EXPECT_EQ(Combo->Text(), QStringLiteral("czw. 10.12.2026"));
    Combo->SetText(QStringLiteral("10/12/2026"));
    EXPECT_EQ(Combo->Date(), D);
    // The text is judged before anything is stored, so a refusal leaves the earlier date whole.
    // Callers that pass on what a user typed must expect EConvertError.
    EXPECT_THROW(Combo->SetText(QStringLiteral("10.12")), EConvertError);
    EXPECT_EQ(Combo->Date(), D);
}

TEST_F(ExtItemsTest, DateTextReadsBackTheSameDayInPolish) {
    const TDateTime D = EncodeDate(2026, 12, 10);
    const String T = DateToText(D);
    EXPECT_EQ(T, QStringLiteral("czw. 10.12.2026"));
    EXPECT_EQ(TextToDate(T), D);
    EXPECT_EQ(TextToDate(QStringLiteral("cokolwiek 10.12.2026")), D);
    EXPECT_EQ(TextToDate(QStringLiteral("10.12.2026")), D);
    EXPECT_EQ(TextToDate(QStringLiteral("x 31.02.2026")), NullDate);
    EXPECT_EQ(TextToDate(QStringLiteral("abc")), NullDate);
    EXPECT_EQ(DateToText(NullDate), String());
    auto* C = Item<TBarDateCombo>("Date");
    C->SetDate(D);
    EXPECT_EQ(C->Date(), D);
    // Text that is no date is refused with a message; the date stays. Empty text clears it.
    EXPECT_THROW(C->SetText(QStringLiteral("nie data")), EConvertError);
    EXPECT_EQ(C->Date(), D);
    // Blank text counts as empty, not as a bad date: it clears the combo without a message.
    C->SetText(QStringLiteral("  "));
    EXPECT_EQ(C->Text(), String());
    C->SetDate(D);
    // Works on text alone, without an item: the text is read as a date, moved by the given days
    // and written out again, so the weekday changes along with the day. Empty text holds no date
    // to move and stays empty.
    EXPECT_EQ(TBarDateCombo::StepDateText(T, 1), QStringLiteral("pt. 11.12.2026"));
    EXPECT_EQ(TBarDateCombo::StepDateText(String(), 1), String());
    EXPECT_TRUE(C->CheckKeyForDropDownWindow(VK_RETURN, {}));
}

TEST_F(ExtItemsTest, CalendarWeekStartsOnMondayWithPolishNames) {
    EXPECT_EQ(FirstWeekDay(), 1);
    // The locale's digit counts from Monday as 0, the result from Sunday as 0. So 0 gives 1 and 6
    // gives 0. The digit 7 lies past the last day and also gives Sunday, where plain wrapping
    // would have gone on to Monday.
    EXPECT_EQ(FirstWeekDayFromLocaleDigit(0), 1);
    EXPECT_EQ(FirstWeekDayFromLocaleDigit(6), 0);
    EXPECT_EQ(FirstWeekDayFromLocaleDigit(7), 0);
    EXPECT_EQ(DayColumn(EncodeDate(2026, 12, 7)), 0);   // a Monday
    EXPECT_EQ(DayColumn(EncodeDate(2026, 12, 13)), 6);  // a Sunday
    // December 2026 starts on a Tuesday: the grid starts on Monday 30 November; June 2026 starts on a
    // Monday: a whole week earlier.
    EXPECT_EQ(NavigatorFirstVisibleDate(EncodeDate(2026, 12, 1)), EncodeDate(2026, 11, 30));
    EXPECT_EQ(NavigatorFirstVisibleDate(EncodeDate(2026, 6, 1)), EncodeDate(2026, 5, 25));
    // The day is cut to the length of the month reached, 28 or 29 for February, and does not run
    // over into March. Steps may be negative and longer than a year: 13 months back from January
    // 2026 is December 2024.
    EXPECT_EQ(IncMonthClipped(EncodeDate(2026, 1, 31), 1), EncodeDate(2026, 2, 28));
    EXPECT_EQ(IncMonthClipped(EncodeDate(2024, 1, 31), 1), EncodeDate(2024, 2, 29));
    EXPECT_EQ(IncMonthClipped(EncodeDate(2026, 1, 15), -13), EncodeDate(2024, 12, 15));
    EXPECT_EQ(IncMonthClipped(EncodeDate(2026, 12, 15), 1), EncodeDate(2027, 1, 15));
    EXPECT_EQ(CalendarMonthName(1), QStringLiteral("styczeń"));
    EXPECT_EQ(CalendarMonthName(12), QStringLiteral("grudzień"));
    EXPECT_EQ(TodayCaption(), QStringLiteral("Dzisiaj"));
    EXPECT_EQ(ClearCaption(), QStringLiteral("Wyczyść"));
}

TEST_F(ExtItemsTest, StaticProgressAndRecentListKeepTheirRules) {
    auto* S = Item<TBarStatic>("Stat");
    // The first argument picks the measure: 3 is the width, held at 600 at most, and 1 is the left
    // indent, held at 0 at least. Values out of range are clamped, not refused.
    S->SetSize(3, 700);
    EXPECT_EQ(S->Width(), 600);
    S->SetSize(1, -3);
    EXPECT_EQ(S->LeftIndent(), 0);
    EXPECT_FALSE(S->CanClick());
    EXPECT_FALSE(S->HasAccelerator(nullptr));
    EXPECT_EQ(TBarStatic::BorderWidthOf(sbsBump), 2);
    auto* P = Item<TBarProgressItem>("Prog");
    EXPECT_EQ(P->BorderStyle(), sbsLowered);
    P->SetPosition(150);
    EXPECT_EQ(P->Position(), 100);
    // Moving a limit carries the position with it: 100 falls to the new maximum of 50. The minimum
    // of 80 then lifts the maximum and the position to 80, the one value left in the range.
    P->SetMax(50);
    EXPECT_EQ(P->Position(), 50);
    P->SetMin(80);  // above the maximum: the maximum follows
    EXPECT_EQ(P->Max(), 80);
    EXPECT_EQ(P->Position(), 80);
    auto* L = Item<TBarMRUListItem>("Recent");
    for (const char* N : {"a", "b", "c", "d", "e"}) L->Items()->Add(QString::fromLatin1(N));
    // Zero means no limit, so the five entries stay. A limit of 2 drops entries from the end and
    // keeps "a" and "b". A negative limit is stored as 0.
    L->SetMaxItemCount(0);
    EXPECT_EQ(L->Items()->Count(), 5);
    L->SetMaxItemCount(2);
    EXPECT_EQ(L->Items()->Count(), 2);
    EXPECT_EQ(L->Items()->Strings(1), QStringLiteral("b"));
    L->SetMaxItemCount(-1);
    EXPECT_EQ(L->MaxItemCount(), 0);
    L->SetRemoveItemOnClick(true);
    // Click acts on the entry the index points to, so the index has to be set first. With removal
    // on, "a" goes and the index returns to -1; left at 0 it would now mean "b", which nobody
    // chose.
    L->SetItemIndex(0);
    L->Click();
    EXPECT_EQ(L->Items()->Count(), 1);
    EXPECT_EQ(L->Items()->Strings(0), QStringLiteral("b"));
    EXPECT_EQ(L->ItemIndex(), -1);
}

TEST_F(ExtItemsTest, ContainerHostsOneControlAndForgetsAFreedOne) {
    auto* A = Item<TBarControlContainerItem>("HostA");
    auto* B = Item<TBarControlContainerItem>("HostB");
    auto* E = new TEdit(Form);
    A->SetControl(E);
    EXPECT_EQ(A->Control(), E);
    // A control can sit in one container at a time. The second host throws before it takes the
    // control, so B stays empty and A keeps its own.
    EXPECT_THROW(B->SetControl(E), Exception);
    EXPECT_EQ(B->Control(), nullptr);
    EXPECT_FALSE(A->CanClick());
    EXPECT_TRUE(A->IsHiddenInCommandList());
    delete E;
    EXPECT_EQ(A->Control(), nullptr);
}

namespace {
// The form layer writes only controls; this form also lists its other components.
class TF_Ext : public TForm {
    DECLARE_CLASS(TF_Ext, TForm)
public:
    using TForm::TForm;
    // The base class reports the controls; the loop adds the owned components that are neither
    // controls nor have a parent, such as the data source, the image list and the bar manager. The
    // HasParent() test keeps out those that their parent writes inside its own block; reported
    // here as well, they would be written twice.
    void GetChildren(TGetChildProc Proc, TComponent* Root) override {
        TForm::GetChildren(Proc, Root);
        for (int I = 0; I < ComponentCount(); ++I)
            if (TComponent* C = Components(I); !dynamic_cast<TControl*>(C) && !C->HasParent()) Proc(C);
    }
    // The handlers do nothing. They exist so that the names in the form resource, such as OnClick
    // = StatClick, can be resolved through the published methods below; each signature has to fit
    // the event it is assigned to.
    void StatClick(TObject*) {}
    void SpinButtonClick(TBarSpinEdit*, TBarSpinEditButton) {}
    void PlaceAfterExpand(TBarInPlaceSubItem*, TBarItemLink*) {}
    void PlaceBeforeCollapse(TBarInPlaceSubItem*, TBarItemLink*) {}
};
BEGIN_CLASS(TF_Ext, TForm)
    PUBLISHED_METHOD("StatClick", &TF_Ext::StatClick)
    PUBLISHED_METHOD("SpinButtonClick", &TF_Ext::SpinButtonClick)
    PUBLISHED_METHOD("PlaceAfterExpand", &TF_Ext::PlaceAfterExpand)
    PUBLISHED_METHOD("PlaceBeforeCollapse", &TF_Ext::PlaceBeforeCollapse)
END_CLASS

const char* const ExtForm = R"(object F_Ext: TF_Ext
  object E: TEdit
  end
  object DS: TDataSource
  end
  object IL: TImageList
    Height = 20
    Width = 24
  end
  object M: TBarManager
    Bars = <
      item
        Caption = 'Ext'
        DockingStyle = dsTop
        ItemLinks = <
          item
            Item = Stat
            Visible = True
          end
          item
            Item = Col
            Visible = True
          end
          item
            Item = Spin
            Visible = True
          end
          item
            Item = Img
            Visible = True
          end
          item
            Item = Host
            Visible = True
          end>
        Visible = True
      end>
    Categories.Strings = (
      'Default')
    Categories.ItemsVisibles = (
      2)
    Categories.Visibles = (
      True)
    object Stat: TBarStatic
      Caption = 'Stan'
      Category = 0
      Visible = ivAlways
      BorderStyle = sbsBump
      Width = 80
      OnClick = StatClick
    end
    object Col: TBarColorCombo
      Category = 0
      Visible = ivAlways
      Color = clRed
      ShowAutoColor = True
      Width = 100
    end
    object Spin: TBarSpinEdit
      Category = 0
      Visible = ivAlways
      Width = 100
      MaxValue = 20.000000000000000000
      MinValue = 1.000000000000000000
      Prefix = ' mm'
      Value = 7.000000000000000000
      OnButtonClick = SpinButtonClick
    end
    object Img: TBarImageCombo
      Category = 0
      Visible = ivAlways
      Width = 100
      Items.Strings = (
        'jeden'
        'dwa'
        'trzy')
      ItemIndex = -1
      Images = IL
      ImageIndexes = (
        4
        2)
    end
    object Host: TBarControlContainerItem
      Category = 0
      Visible = ivAlways
      Control = E
    end
    object Prog: TBarProgressItem
      Category = 0
      Visible = ivAlways
      Max = 40
      Position = 30
    end
    object Date1: TBarDateCombo
      Category = 0
      Visible = ivAlways
      Text = 'czw. 10.12.2026'
      Width = 100
      ShowClearButton = False
    end
    object Look: TBarLookupCombo
      Category = 0
      Visible = ivAlways
      Width = 100
      KeyField = 'Id'
      ListField = 'Name'
      ListSource = DS
      RowCount = 9
    end
    object Place: TBarInPlaceSubItem
      Category = 0
      Visible = ivAlways
      KeepBeginGroupWhileExpanded = True
      OnAfterExpand = PlaceAfterExpand
      OnBeforeCollapse = PlaceBeforeCollapse
    end
    object Recent: TBarMRUListItem
      Category = 0
      Visible = ivAlways
      Items.Strings = (
        'a.ard'
        'b.ard')
      MaxItemCount = 3
      RemoveItemOnClick = True
    end
    object Large: TBarLargeButton
      Caption = 'Duży'
      Category = 0
      Visible = ivAlways
      GlyphLayout = glLeft
      LargeImageIndex = 3
      ShowCaption = False
      Width = 60
    end
    object Fonts: TBarFontNameCombo
      Category = 0
      Visible = ivAlways
      DropDownCount = 20
      Width = 140
    end
    object Lists: TBarToolbarsListItem
      Caption = 'Paski'
      Category = 0
      Visible = ivAlways
    end
  end
end
)";

// Runs twice, on the form read from the text above and on the one read from what that form wrote,
// so a property lost in writing shows up in the second run. It returns void because googletest's
// ASSERT macros leave the function with a plain return; a failure here ends this check but not the
// calling test.
void CheckExtForm(TForm* F) {
    auto Find = [F](const char* N) { return F->FindComponent(QString::fromLatin1(N)); };
    auto* Stat = dynamic_cast<TBarStatic*>(Find("Stat"));
    ASSERT_TRUE(Stat);
    EXPECT_EQ(Stat->BorderStyle(), sbsBump);
    EXPECT_EQ(Stat->Width(), 80);
    auto* Col = dynamic_cast<TBarColorCombo*>(Find("Col"));
    ASSERT_TRUE(Col);
    EXPECT_EQ(Col->Color(), clRed);
    // Neither number is in the resource. Red is row 5 of the table and the automatic row makes it
    // 6; the drop-down count is 16 + 1 as no count is stored.
    EXPECT_EQ(Col->ItemIndex(), 6);
    EXPECT_EQ(Col->DropDownCount(), 17);
    auto* Spin = dynamic_cast<TBarSpinEdit*>(Find("Spin"));
    ASSERT_TRUE(Spin);
    EXPECT_EQ(Spin->Text(), QStringLiteral("7 mm"));
    EXPECT_EQ(Spin->MaxValue(), 20);
    auto* Img = dynamic_cast<TBarImageCombo*>(Find("Img"));
    ASSERT_TRUE(Img);
    EXPECT_EQ(Img->ImageIndexes(0), 4);
    EXPECT_EQ(Img->ImageIndexes(1), 2);
    EXPECT_EQ(Img->ImageIndexes(2), -1);  // fewer stored than strings
    EXPECT_EQ(Img->Images(), Find("IL"));
    // Only checks that a handler was bound to the name; none of them is called.
    EXPECT_TRUE(Stat->OnClick);
    EXPECT_TRUE(Spin->OnButtonClick);
    auto* Place = dynamic_cast<TBarInPlaceSubItem*>(Find("Place"));
    ASSERT_TRUE(Place);
    EXPECT_TRUE(Place->KeepBeginGroupWhileExpanded());
    EXPECT_TRUE(Place->OnAfterExpand);
    EXPECT_TRUE(Place->OnBeforeCollapse);
    auto* Host = dynamic_cast<TBarControlContainerItem*>(Find("Host"));
    ASSERT_TRUE(Host);
    EXPECT_EQ(Host->Control(), Find("E"));
    auto* Prog = dynamic_cast<TBarProgressItem*>(Find("Prog"));
    ASSERT_TRUE(Prog);
    EXPECT_EQ(Prog->Max(), 40);
    EXPECT_EQ(Prog->Position(), 30);
    auto* Date1 = dynamic_cast<TBarDateCombo*>(Find("Date1"));
    ASSERT_TRUE(Date1);
    // The resource stores just the text, so the date proves that it was read through the same
    // conversion as typed text.
    EXPECT_EQ(Date1->Date(), EncodeDate(2026, 12, 10));
    EXPECT_FALSE(Date1->ShowClearButton());
    auto* Recent = dynamic_cast<TBarMRUListItem*>(Find("Recent"));
    ASSERT_TRUE(Recent);
    EXPECT_EQ(Recent->MaxItemCount(), 3);
    EXPECT_EQ(Recent->Items()->Count(), 2);
    auto* Look = dynamic_cast<TBarLookupCombo*>(Find("Look"));
    ASSERT_TRUE(Look);
    EXPECT_EQ(Look->ListSource(), Find("DS"));
    EXPECT_EQ(Look->KeyField(), QStringLiteral("Id"));
    EXPECT_EQ(Look->RowCount(), 9);
    auto* Large = dynamic_cast<TBarLargeButton*>(Find("Large"));
    ASSERT_TRUE(Large);
    EXPECT_EQ(Large->GlyphLayout(), glLeft);
    EXPECT_EQ(Large->LargeImageIndex(), 3);
    EXPECT_FALSE(Large->ShowCaption());
    EXPECT_EQ(Large->Width(), 60);
    auto* Fonts = dynamic_cast<TBarFontNameCombo*>(Find("Fonts"));
    ASSERT_TRUE(Fonts);
    EXPECT_EQ(Fonts->DropDownCount(), 20);
    EXPECT_EQ(Fonts->Width(), 140);
    auto* Lists = dynamic_cast<TBarToolbarsListItem*>(Find("Lists"));
    ASSERT_TRUE(Lists);
    EXPECT_EQ(Lists->Caption(), QString::fromUtf8("Paski"));
    auto* M = dynamic_cast<TBarManager*>(Find("M"));
    ASSERT_TRUE(M);
    // Only Stat, Col, Spin, Img and Host are linked on the bar. The others have no link and still
    // belong to the manager because they stand inside its object, which the loop below checks for
    // three of them.
    EXPECT_EQ(M->Bars()->Items(0)->ItemLinks()->Count(), 5);
    for (TBarItem* I : std::initializer_list<TBarItem*>{Large, Fonts, Lists}) EXPECT_EQ(I->BarManager(), M);
}
}  // namespace

TEST_F(ExtItemsTest, FormResourceWithEveryKindReadsWritesAndReadsBack) {
    UseFakeWindows();
    // The form is created through TCreateNew, which gives an empty form without looking for a
    // resource of its own, and is then filled from the text. The caller owns it.
    auto Read = [](const String& Text) {
        auto* F = new TF_Ext(nullptr, TCustomForm::TCreateNew{});
        ReadComponentFromText(Text, F);
        return F;
    };
    std::unique_ptr<TForm, TFreeObject> F(Read(QString::fromUtf8(ExtForm)));
    CheckExtForm(F.get());
    const String Written = WriteComponentResText(F.get());
    EXPECT_TRUE(Written.contains(QStringLiteral("ImageIndexes")));
    EXPECT_FALSE(Written.contains(QStringLiteral("Czerwony")));  // the colour combo's text is not stored
    // The first form goes before its text is read back, so that no reference in the second can
    // lead to a component of the first.
    F.reset();
    std::unique_ptr<TForm, TFreeObject> G(Read(Written));
    CheckExtForm(G.get());
    // Compared with the first written text, not with ExtForm: reading and writing again must
    // change nothing in the writer's own output. Standard strings let googletest print the
    // difference.
    EXPECT_EQ(WriteComponentResText(G.get()).toStdString(), Written.toStdString());
}

TEST_F(ExtItemsTest, LookupComboChoosesARecordOfTheDataSet) {
    auto* Data = new TDataSet(Form);
    Data->AddField(QStringLiteral("Id"));
    Data->AddField(QStringLiteral("Name"));
    Data->AppendRecord({1, QStringLiteral("Miedź")});
    Data->AppendRecord({2, QStringLiteral("Stal")});
    Data->AppendRecord({3, QStringLiteral("Stal nierdzewna")});
    Data->AppendRecord({4, QStringLiteral("PEX")});
    auto* Source = new TDataSource(Form);
    Source->SetDataSet(Data);
    auto* L = Item<TBarLookupCombo>("Lookup");
    int Changes = 0;
    L->OnKeyValueChange = [&](TObject*) { ++Changes; };
    L->SetListSource(Source);
    L->SetKeyField(QStringLiteral("Id"));
    L->SetListField(QStringLiteral("Name"));
    EXPECT_FALSE(L->ListActive());  // the data set is closed
    // Nothing is called on the combo here: it learns through the data source that the set has
    // opened, and only then can it find its fields.
    Data->Open();
    ASSERT_TRUE(L->ListActive());
    EXPECT_EQ(L->ListFieldObject()->FieldName(), QStringLiteral("Name"));
    L->SetKeyValue(2);
    EXPECT_EQ(L->Text(), QStringLiteral("Stal"));
    EXPECT_EQ(Changes, 1);
    L->SetKeyValue(2);  // unchanged: not applied again
    EXPECT_EQ(Changes, 1);
    // Keys of the list move the record; Enter takes its key.
    L->ListKeyDown(VK_DOWN);
    EXPECT_EQ(L->Text(), QStringLiteral("Stal nierdzewna"));
    L->ListKeyDown(VK_END);
    L->ListKeyDown(VK_DOWN);  // past the end: stays
    EXPECT_EQ(L->Text(), QStringLiteral("PEX"));
    EXPECT_TRUE(L->CheckKeyForDropDownWindow(VK_DOWN, {}));
    // The answer says whether the drop-down keeps the key for itself. Enter is let through, unlike
    // in the date combo, but leaves EnterPressed set, and the KeyDown that follows takes the
    // record's key.
    EXPECT_FALSE(L->CheckKeyForDropDownWindow(VK_RETURN, {}));
    EXPECT_TRUE(L->EnterPressed());
    Word Key = VK_RETURN;
    L->KeyDown(Key, {});
    EXPECT_EQ(L->KeyValue(), QVariant(4));
    // Incremental search, case-insensitive and partial; a character that finds nothing is dropped.
    QChar C = u's';
    L->KeyPress(C);
    EXPECT_EQ(C, QChar(0));
    EXPECT_EQ(L->Text(), QStringLiteral("Stal"));
    C = u't';
    L->KeyPress(C);
    C = u'q';
    L->KeyPress(C);
    EXPECT_EQ(L->SearchText(), QStringLiteral("st"));
    Key = VK_ESCAPE;
    L->KeyDown(Key, {});
    EXPECT_EQ(L->SearchText(), String());
    // A key that is not in the data set: the first record is shown.
    L->SetKeyValue(99);
    EXPECT_EQ(L->Text(), QStringLiteral("Miedź"));
    // The key field's list used when no list field is named; an unknown key field forgets the key.
    L->SetListField(String());
    EXPECT_EQ(L->ListFieldObject()->FieldName(), QStringLiteral("Id"));
    L->SetKeyField(QStringLiteral("Nope"));
    EXPECT_FALSE(L->KeyValue().isValid());
    EXPECT_FALSE(L->ListActive());
    // A freed data source is forgotten.
    delete Source;
    EXPECT_EQ(L->ListSource(), nullptr);
}

// Form resources name classes and properties by exactly these strings, so renaming one would stop
// stored forms from loading. Only the names are looked up, not types or values. The ASSERT on the
// class comes first because the property lookup needs it.
TEST(ExtItemsPublished, EveryClassPublishesItsNames) {
    const std::vector<std::pair<const char*, std::vector<const char*>>> Table = {
        {"TBarStatic", {"Alignment", "AllowClick", "BorderStyle", "Glyph", "ImageIndex", "LeftIndent", "RightIndent",
                        "ShowCaption", "Width", "Height", "OnClick"}},
        {"TBarLargeButton", {"AutoGrayScale", "GlyphLayout", "Height", "HotGlyph", "HotImageIndex", "LargeGlyph",
                             "LargeImageIndex", "ShowCaption", "Width"}},
        {"TBarColorCombo", {"AutoColor", "AutoColorText", "Color", "CustomColorText", "DropDownCount",
                            "ShowAutoColor", "ShowCustomColorButton", "ShowEditor", "Text"}},
        {"TBarImageCombo", {"Images", "ShowText", "Items", "Sorted", "ItemIndex", "ShowEditor"}},
        {"TBarSpinEdit", {"ValueType", "Increment", "MaxValue", "MinValue", "Prefix", "PrefixPlace", "Text", "Value",
                          "OnButtonClick"}},
        {"TBarControlContainerItem", {"Control"}},
        {"TBarProgressItem", {"Max", "Min", "Position", "Smooth", "Step", "BorderStyle"}},
        {"TBarMRUListItem", {"MaxItemCount", "RemoveItemOnClick"}},
        {"TBarInPlaceSubItem", {"Expanded", "KeepBeginGroupWhileExpanded", "OnAfterExpand", "OnBeforeCollapse"}},
        {"TBarDateCombo", {"ShowTodayButton", "ShowClearButton"}},
        {"TBarTreeViewCombo", {"AllowResizing", "ChooseByDblClick", "DropDownHeight", "DropDownWidth", "FullExpand",
                               "Images", "StateImages", "Indent", "Items", "ShowButtons", "ShowLines", "ShowRoot",
                               "SortType", "ShowImageInEdit", "OnCanSelectNode", "OnTreeViewChange", "OnChanging",
                               "OnCollapsed", "OnCollapsing", "OnCompare", "OnExpanded", "OnExpanding", "OnGetImageIndex",
                               "OnGetSelectedIndex"}},
        {"TBarLookupCombo", {"ListSource", "KeyField", "ListField", "ListFieldIndex", "RowCount", "PopupWidth",
                             "AllowResizing", "Color", "ImmediateDropDown", "Text", "OnKeyValueChange"}},
    };
    for (const auto& [Class, Names] : Table) {
        TClass C = GetClass(QString::fromLatin1(Class));
        ASSERT_TRUE(C) << Class;
        for (const char* N : Names) EXPECT_TRUE(GetPropInfo(C, QString::fromLatin1(N))) << Class << "." << N;
    }
}

TEST_F(ExtItemsTest, ImageComboMeasuresByItsImagesAndForgetsAFreedList) {
    auto* C = Item<TBarImageCombo>("Img");
    C->Items()->Add(QStringLiteral("jeden"));
    C->Items()->Add(QStringLiteral("dwa"));
    EXPECT_EQ(C->ImageIndexes(0), -1);  // strings without an index
    C->SetImageIndexes(1, 0);
    EXPECT_EQ(C->ImageIndexes(1), 0);
    auto* IL = new TImageList(Form);
    IL->SetWidth(24);
    IL->SetHeight(20);
    C->SetImages(IL);
    C->SetShowText(false);
    Integer W = -1;
    C->MeasureItemWidth(0, W);
    EXPECT_EQ(W, 24 + 2);  // only the image
    // Row 0 has no image index and row 1 has one, yet both are equally wide: the width comes from
    // the list's image size plus 2, not from whether the row has a picture. This keeps the rows
    // aligned.
    C->MeasureItemWidth(1, W);
    EXPECT_EQ(W, 24 + 2);
    Integer H = 0;
    C->MeasureItem(0, H);
    EXPECT_EQ(H, 20 + 2);
    // A handler of its own decides the height alone.
    C->OnMeasureItem = [](TObject*, Integer, Integer& Height) { Height = 5; };
    C->MeasureItem(0, H);
    EXPECT_EQ(H, 5);
    delete IL;
    EXPECT_EQ(C->Images(), nullptr);
    C->MeasureItemWidth(0, W);
    EXPECT_EQ(W, 2);  // the inherited width without a canvas
}

// The menu holds Place, A, B and Next. A and B are linked by hand to stand for the unfolded block,
// because the item finds the entry after the block by stepping over as many links as it has
// itself, here two. With fewer links in between, the group mark would land elsewhere.
TEST_F(ExtItemsTest, InPlaceSubItemUnfoldsAndMarksTheEntryAfterTheBlock) {
    auto* Menu = Item<TBarSubItem>("Menu");
    auto* Place = Item<TBarInPlaceSubItem>("Place");
    auto* A = Item("A");
    auto* B = Item("B");
    auto* Next = Item("Next");
    Link(Place->ItemLinks(), A);
    Link(Place->ItemLinks(), B);
    TBarItemLink* PlaceLink = Link(Menu->ItemLinks(), Place);
    // The two entries the menu shows for the unfolded block, then the entry after it.
    Link(Menu->ItemLinks(), A);
    Link(Menu->ItemLinks(), B);
    TBarItemLink* After = Link(Menu->ItemLinks(), Next);
    std::vector<std::string> Events;
    Place->OnAfterExpand = [&](TBarInPlaceSubItem*, TBarItemLink* L) { Events.push_back(L == PlaceLink ? "after" : "?"); };
    // Records the state seen inside the event: before a collapse the item must still report itself
    // as expanded, so a handler can work with the open block.
    Place->OnBeforeCollapse = [&](TBarInPlaceSubItem* S, TBarItemLink*) {
        Events.push_back(S->Expanded() ? "before expanded" : "before collapsed");
    };
    EXPECT_FALSE(Place->ReplacedByList());
    // Without KeepBeginGroupWhileExpanded the entry after the block is left alone.
    Place->SetExpanded(true);
    EXPECT_FALSE(After->BeginGroup());
    Place->SetExpanded(false);
    Place->SetKeepBeginGroupWhileExpanded(true);
    Place->SetExpanded(true);
    EXPECT_TRUE(After->BeginGroup());
    Place->SetExpanded(true);  // unchanged: no events
    Place->SetExpanded(false);
    EXPECT_FALSE(After->BeginGroup());
    // Two rounds of unfolding and folding give four events. The repeated SetExpanded(true) adds
    // none, and the text "before collapsed" would show that the state had changed too early.
    EXPECT_EQ(Events, (std::vector<std::string>{"after", "before expanded", "after", "before expanded"}));
    // Listed entries exist only while expanded; the first does not begin a group.
    TBarItemLinks Other(Manager, nullptr);
    Place->AddListedLinks(&Other, 0, PlaceLink, false);
    EXPECT_EQ(Other.Count(), 0);
    Place->SetExpanded(true);
    Place->AddListedLinks(&Other, 0, PlaceLink, false);
    ASSERT_EQ(Other.Count(), 2);
    EXPECT_FALSE(Other.Items(0)->BeginGroup());
    Place->DeleteListedLinks(&Other, 0);
    EXPECT_EQ(Other.Count(), 0);
}
