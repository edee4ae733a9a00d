/*
 * Supplies the further kinds of bar items: static text, large buttons, several combos, a spin
 * edit, a hosted control, a progress bar, a recent list and a submenu unfolding in place. An item
 * object keeps the value and settings, while its control, paired with it in one table, measures,
 * draws and takes input for one link. Setters store the value and then repaint or ask for a new
 * layout, which leads back to the control's size methods and Draw. Init makes the dialogs,
 * captions and first week day that the items share, and Finalize releases them. The date functions
 * in between turn dates into text and calendar columns and back.
 */
#include "ExtItems.h"
#include "BarCalendar.h"
#include "BarHelpers.h"
#include "BarTreeViewCombo.h"
#include "BarWindows.h"

#include "BarLinks.h"
#include "BarManager.h"
#include "Bars.h"
#include "BarRegistry.h"

#include "platform/forms/Controls.h"
#include "platform/controls/Dialogs.h"
#include "platform/core/Filer.h"
#include "platform/core/StringTable.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Graphics.h"
#include "platform/windows/Resources.h"

#include <QFontDatabase>
#include <QLocale>

#include <cmath>

// ---- Shared objects ----
namespace {
TColorDialog* GColorDialog = nullptr;
TFontDialog* GFontDialog = nullptr;
// Counted from Sunday = 0, so Monday is 1; DayColumn relies on this.
int GFirstWeekDay = 0;
// Loaded at the first drawing of a font row and released by FinalizeExtendedItems.
std::unique_ptr<TBitmap> GTrueTypeMark, GOtherFaceMark;
String GTodayCaption, GClearCaption;
bool GExtStarted = false;

// Functions and not class references are stored, so a class is asked for when the table is used
// and not while globals are being set up.
struct TExtClass {
    TClass (*Item)();
    TClass (*Control)();
};
// The order matters in two ways: classes are registered from first to last and taken off from last
// to first.
const TExtClass ExtClasses[] = {
    {&TBarStatic::StaticClass, &TBarStaticControl::StaticClass},
    {&TBarLargeButton::StaticClass, &TBarLargeButtonControl::StaticClass},
    {&TBarColorCombo::StaticClass, &TBarColorComboControl::StaticClass},
    {&TBarFontNameCombo::StaticClass, &TBarComboControl::StaticClass},
    {&TBarDateCombo::StaticClass, &TBarDateComboControl::StaticClass},
    {&TBarTreeViewCombo::StaticClass, &TBarTreeViewComboControl::StaticClass},
    {&TBarImageCombo::StaticClass, &TBarImageComboControl::StaticClass},
    {&TBarToolbarsListItem::StaticClass, &TBarToolbarsListItemControl::StaticClass},
    {&TBarSpinEdit::StaticClass, &TBarSpinEditControl::StaticClass},
    {&TBarControlContainerItem::StaticClass, &TBarControlContainerControl::StaticClass},
    {&TBarProgressItem::StaticClass, &TBarProgressControl::StaticClass},
    {&TBarMRUListItem::StaticClass, &TBarContainerItemControl::StaticClass},
    {&TBarInPlaceSubItem::StaticClass, &TBarInPlaceSubItemControl::StaticClass},
};

// The system is Polish: the calendar and the date text use the Polish locale's names and week.
const QLocale& DateLocale() {
    static const QLocale L(QLocale::Polish, QLocale::Poland);
    return L;
}
}  // namespace

void RegisterExtendedItems() {
    for (const TExtClass& C : ExtClasses) RegisterBarItemClass(C.Item(), C.Control(), true);
}

void UnregisterExtendedItems() {
    for (auto It = std::rbegin(ExtClasses); It != std::rend(ExtClasses); ++It) UnregisterBarItemClass(It->Item());
}

// A second call does nothing until FinalizeExtendedItems has run, so the dialogs are not created
// twice.
void InitExtendedItems() {
    if (GExtStarted) return;
    GColorDialog = new TColorDialog(nullptr);
    GFontDialog = new TFontDialog(nullptr);
    // Qt numbers the days 1 = Monday ... 7 = Sunday; the locale digit counts from Monday = 0.
    GFirstWeekDay = FirstWeekDayFromLocaleDigit(int(DateLocale().firstDayOfWeek()) - 1);
    GTodayCaption = LoadStr(10552);
    GClearCaption = LoadStr(10555);
    GExtStarted = true;
}

// Clears the pointers as well as deleting, since the dialog users test them for null, and drops
// the flag last so that a later start builds everything again.
void FinalizeExtendedItems() {
    if (!GExtStarted) return;
    delete GFontDialog;
    GFontDialog = nullptr;
    delete GColorDialog;
    GColorDialog = nullptr;
    GTodayCaption.clear();
    GClearCaption.clear();
    GTrueTypeMark.reset();
    GOtherFaceMark.reset();
    GExtStarted = false;
}

// Hands out the variable itself. It is null before the start and after the end, and a dialog put
// there by a caller is deleted by FinalizeExtendedItems.
TColorDialog*& ExtColorDialog() { return GColorDialog; }
TFontDialog*& ExtFontDialog() { return GFontDialog; }
int& FirstWeekDay() { return GFirstWeekDay; }
const String& TodayCaption() { return GTodayCaption; }
const String& ClearCaption() { return GClearCaption; }

// ---- Calendar arithmetic ----
int FirstWeekDayFromLocaleDigit(int Digit) {
    // A digit outside 0 to 6 falls back to Sunday.
    if (Digit < 0 || Digit > 6) return 0;
    // Monday as 0 becomes 1, and Sunday as 6 becomes 0.
    return (Digit + 1) % 7;
}

// Column 0 to 6 of a date in a calendar week. With Monday first, a Monday gives (2 - 1 - 1) % 7 =
// 0, while a Sunday gives -1, as % keeps the sign in C++, and is lifted to 6.
int DayColumn(TDateTime D) {
    const int C = (DayOfWeek(D) - 1 - GFirstWeekDay) % 7;
    return C < 0 ? C + 7 : C;
}

// The small addition is under a microsecond. It makes a value that rounding left just below
// midnight, such as 44999.999999999993, count as day 45000.
TDateTime WholeDay(TDateTime D) { return std::trunc(D + 1e-11); }

// Works with months from 0 to 11 and corrects the year once, as the remainder of N is less than a
// year. February 2024 moved by -3 gives 1 - 3 = -2, then 10 in 2023, which is November 2023.
void MoveMonths(int& Year, int& Month, int N) {
    int M = Month - 1 + N % 12;
    Year += N / 12;
    if (M < 0) M += 12, --Year;
    if (M > 11) M -= 12, ++Year;
    Month = M + 1;
}

// A day past the end of the month becomes its last day, so day 31 in February 2024 gives the 29th;
// a day below 1 becomes the 1st.
TDateTime ClippedDate(int Year, int Month, int Day) {
    const int Len = DaysInMonth(Word(Year), Word(Month));
    return EncodeDate(Word(Year), Word(Month), Word(Day < 1 ? 1 : Day > Len ? Len : Day));
}

// The time of day is dropped. The way back need not lead to the start: 31 January 2024 plus one
// month is 29 February, and minus one month is then 29 January.
TDateTime IncMonthClipped(TDateTime D, int N) {
    Word Y, M, Dd;
    DecodeDate(D, Y, M, Dd);
    int Year = Y, Month = M;
    MoveMonths(Year, Month, N);
    return ClippedDate(Year, Month, Dd);
}

// A month that begins in the first column gets a whole week of the previous month above it. With
// Monday first, January 2024 starts on a Monday and is shown from 25 December, while February 2024
// starts on a Thursday and is shown from 29 January.
TDateTime NavigatorFirstVisibleDate(TDateTime FirstOfMonth) {
    const int C = DayColumn(FirstOfMonth);
    return FirstOfMonth - (C == 0 ? 7 : C);
}

String CalendarMonthName(int Month) {
    // The standalone form is the name used without a day, which differs in Polish from the one
    // inside a full date. Months out of range are pulled to 1 or 12.
    return DateLocale().standaloneMonthName(Month < 1 ? 1 : Month > 12 ? 12 : Month, QLocale::LongFormat);
}

String CalendarShortDayName(int Dow) {
    // Qt counts from Monday = 1; the calendar from Sunday = 1.
    const int Q = Dow <= 1 ? 7 : Dow - 1;
    // Sunday, 1, becomes 7 and Monday, 2, becomes 1. Values outside the week end up as Sunday.
    return DateLocale().dayName(Q > 7 ? 7 : Q, QLocale::ShortFormat);
}

// The null date gives empty text, and TextToDate turns empty text into the null date again. Other
// dates get the short day name, a blank and day.month.year.
String DateToText(TDateTime D) {
    if (D == NullDate) return String();
    Word Y, M, Dd;
    DecodeDate(D, Y, M, Dd);
    const QDate Q(Y, M, Dd);
    return DateLocale().toString(Q, QStringLiteral("ddd ")) + DateLocale().toString(Q, QStringLiteral("dd.MM.yyyy"));
}

// Returns NullDate for whatever is not a full date; it does not throw. Separators are turned into
// blanks first, so the parts can be split the same way for all accepted forms.
TDateTime TextToDate(const String& S) {
    String T = S.trimmed();
    // The short day name DateToText writes first (a word, not a number) is not part of the date.
    if (const qsizetype Sp = T.indexOf(u' '); Sp > 0 && !T.at(0).isDigit()) T = T.mid(Sp + 1);
    // The locale's separator and the common ones ("10.12.2026", "10/12/2026", "10-12-2026", "2026-12-10").
    for (QChar C : {QChar(u'.'), QChar(u'/'), QChar(u'-')}) T.replace(C, u' ');
    const QStringList Parts = T.simplified().split(u' ', Qt::SkipEmptyParts);
    if (Parts.size() != 3) return NullDate;
    int N[3];
    for (int I = 0; I < 3; ++I) {
        bool Ok = false;
        N[I] = Parts[I].toInt(&Ok);
        // Parts longer than four digits are refused before any range check.
        if (!Ok || Parts[I].size() > 4 || N[I] < 0) return NullDate;
    }
    // A four-digit first part is the ISO order year-month-day; otherwise the locale's day-month-year.
    const bool Iso = Parts[0].size() == 4;
    // "2026-12-10" has a four-digit first part and is read as year, month, day; "10.12.2026" is
    // read the other way round. The month is in the middle in both.
    int Year = Iso ? N[0] : N[2], Month = N[1], Day = Iso ? N[2] : N[0];
    // One or two digits get a century: 49 becomes 2049 and 50 becomes 1950.
    if (!Iso && Parts[2].size() <= 2) Year += Year < 50 ? 2000 : 1900;
    if (!Iso && Parts[2].size() == 3) return NullDate;
    TDateTime R;
    // The ranges are checked before the casts to Word, which would otherwise cut a large number to
    // a wrong but possible one. TryEncodeDate then refuses days the month lacks, such as 31
    // February.
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || !TryEncodeDate(Word(Year), Word(Month), Word(Day), R))
        return NullDate;
    return R;
}

// ---- Static item ----
BEGIN_CLASS(TBarStatic, TBarItem)
    PROPERTY("Alignment", &TBarStatic::Alignment, &TBarStatic::SetAlignment) DEFAULT(taCenter)
    PROPERTY("AllowClick", &TBarStatic::AllowClick, &TBarStatic::SetAllowClick) DEFAULT(false)
    PROPERTY("BorderStyle", &TBarStatic::BorderStyle, &TBarStatic::SetBorderStyle)
        STORED(&TBarStatic::IsBorderStyleStored)
    PROPERTY("Glyph", &TBarItem::Glyph, &TBarItem::SetGlyph)
    PROPERTY("ImageIndex", &TBarItem::ImageIndex, &TBarItem::SetImageIndex) DEFAULT(-1)
        STORED(&TBarItem::IsImageIndexStored)
    PROPERTY("LeftIndent", [](TBarStatic* S) { return S->GetSize(1); }, [](TBarStatic* S, Integer V) { S->SetSize(1, V); }) DEFAULT(0)
    PROPERTY("RightIndent", [](TBarStatic* S) { return S->GetSize(2); }, [](TBarStatic* S, Integer V) { S->SetSize(2, V); }) DEFAULT(0)
    PROPERTY("ShowCaption", &TBarStatic::ShowCaption, &TBarStatic::SetShowCaption) DEFAULT(true)
    PROPERTY("Width", [](TBarStatic* S) { return S->GetSize(3); }, [](TBarStatic* S, Integer V) { S->SetSize(3, V); }) DEFAULT(0)
    PROPERTY("Height", [](TBarStatic* S) { return S->GetSize(4); }, [](TBarStatic* S, Integer V) { S->SetSize(4, V); }) DEFAULT(0)
    EVENT("OnClick", &TBarItem::OnClick) STORED(&TBarItem::IsOnClickStored)
END_CLASS

void TBarStatic::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    // Alignment does not affect the size, so a repaint is enough. While the manager is loading
    // nothing is done at all.
    if (!ManagerLoading()) RepaintControls();
}

void TBarStatic::SetBorderStyle(TBarStaticBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    if (ManagerLoading()) return;
    // With both sizes fixed, a border of another width cannot change the box. Otherwise the
    // automatic size includes the border and the bar needs a new layout.
    if (FWidth != 0 && FHeight != 0)
        RepaintControls();
    else
        SizeChanged();
}

// Compared with DefaultBorderStyle() and not with a constant, because the progress item starts
// with a different style.
bool TBarStatic::IsBorderStyleStored() const { return FBorderStyle != DefaultBorderStyle(); }

Integer TBarStatic::GetSize(int Index) const {
    // The numbers are the ones passed in the property list above: 1 left indent, 2 right indent, 3
    // width, and height for the rest.
    switch (Index) {
    case 1: return FLeftIndent;
    case 2: return FRightIndent;
    case 3: return FWidth;
    default: return FHeight;
    }
}

void TBarStatic::SetSize(int Index, Integer Value) {
    // Limits the four sizes to 0 to 600: -5 is stored as 0 and 900 as 600. Zero for width or
    // height means automatic.
    Value = Value < 0 ? 0 : Value > 600 ? 600 : Value;
    Integer& F = Index == 1 ? FLeftIndent : Index == 2 ? FRightIndent : Index == 3 ? FWidth : FHeight;
    if (F == Value) return;
    F = Value;
    if (!ManagerLoading()) SizeChanged();
}

void TBarStatic::SetShowCaption(bool Value) {
    if (FShowCaption == Value) return;
    FShowCaption = Value;
    if (!ManagerLoading()) SizeChanged();
}

// Must agree with the number of lines Draw puts on each side, as the size methods reserve exactly
// this much. The etched and bump styles take 2.
int TBarStatic::BorderWidthOf(TBarStaticBorderStyle Style) {
    switch (Style) {
    case sbsNone: return 0;
    case sbsLowered:
    case sbsRaised: return 1;
    default: return 2;
    }
}

IMPLEMENT_CLASS(TBarStaticControl, TBarItemControl)
TBarStatic* TBarStaticControl::StaticItem() const { return dynamic_cast<TBarStatic*>(Item()); }

// A fixed width does not depend on the text, so only the picture changes; an automatic one needs a
// new layout.
void TBarStaticControl::CaptionChanged() {
    if (StaticItem() && StaticItem()->Width() > 0) Repaint();
    else RecalcBar();
}

bool TBarStaticControl::RunsItemClick() const { return StaticItem() && StaticItem()->AllowClick(); }

// Outside customizing mode a static cannot be selected, even if it accepts clicks.
bool TBarStaticControl::CanSelect() const {
    TBarManager* M = BarManager();
    return M && M->IsCustomizing();
}

// Width of glyph and text without indents and border. A caption 40 wide with a 23-pixel glyph
// place gives 40 + 23 + 4 = 67; without a glyph and with item height 20 it gives 40 + 10 = 50.
int TBarStaticControl::CalcNaturalWidth() const {
    TBarStatic* S = StaticItem();
    TBarManager* M = BarManager();
    if (!S || !FParent || !M) return 0;
    const bool Rotated = IsOnRotatedBar();
    int W = S->ShowCaption() ? FParent->TextSize(StripAccelerators(GetCaption())).cx : 0;
    // An item with neither caption nor content still gets the place of a button, so it does not
    // shrink to nothing.
    if (HasGlyph() || (!S->ShowCaption() && !HasContent())) {
        W += Rotated ? M->DefaultButtonHeight() : M->DefaultButtonWidth();
        if (S->ShowCaption()) W += 4;
    } else if (S->ShowCaption()) {
        W += FParent->ItemHeight / 2;
    }
    return W;
}

int TBarStaticControl::CalcBoxWidth() const {
    TBarStatic* S = StaticItem();
    if (!S) return 0;
    // A fixed width is the whole box, with indents and border inside it. An automatic one adds
    // them: 50 natural, indents of 5 and 5 and a lowered border give 62.
    if (S->Width() > 0) return S->Width();
    return CalcNaturalWidth() + S->LeftIndent() + S->RightIndent() + 2 * BorderWidth();
}

int TBarStaticControl::CalcBoxHeight() const {
    TBarStatic* S = StaticItem();
    TBarManager* M = BarManager();
    if (!S || !FParent || !M) return 0;
    if (S->Height() > 0) return S->Height();
    int H;
    if (IsOnToolbar()) {
        const bool Rotated = IsOnRotatedBar();
        // Zero here means there is no glyph place, and the text alone decides the height. With
        // both, the larger wins: a button height of 22 against 20 - 3 gives 22.
        const int A = HasGlyph() || (!S->ShowCaption() && !HasContent())
                          ? (Rotated ? M->DefaultButtonWidth() : M->DefaultButtonHeight())
                          : 0;
        H = A == 0 ? FParent->ItemHeight - 3 : A;
        if (A != 0 && S->ShowCaption()) H = std::max(H, FParent->ItemHeight - 3);
    } else {
        H = FParent->ItemHeight;
    }
    return H + 2 * BorderWidth();
}

void TBarStaticControl::Draw(const TRect& Rect, int PaintType) {
    TBarStatic* S = StaticItem();
    if (IsRectEmpty(&Rect) || !S || !FParent) return;
    HDC Dc = FParent->Canvas()->Handle();
    HBRUSH Back = FParent->BackgroundBrush();
    const bool Rotated = IsOnRotatedBar();
    TRect R = Rect;
    // The indents lie outside the border: their strips are filled with the background and cut off
    // before the frame is drawn. On a rotated bar the left indent is at the top and the right one
    // at the bottom.
    if (S->LeftIndent() > 0) {
        TRect I = R;
        if (Rotated) I.Bottom = R.Top + S->LeftIndent(), R.Top = I.Bottom;
        else I.Right = R.Left + S->LeftIndent(), R.Left = I.Right;
        FillRect(Dc, &I, Back);
    }
    if (S->RightIndent() > 0) {
        TRect I = R;
        if (Rotated) I.Top = R.Bottom - S->RightIndent(), R.Bottom = I.Top;
        else I.Left = R.Right - S->RightIndent(), R.Right = I.Left;
        FillRect(Dc, &I, Back);
    }
    const int BW = BorderWidth();
    if (S->BorderStyle() != sbsNone) {
        if (IsFlat()) {
            // In the flat look a border is BW nested one-pixel frames, the rectangle shrinking
            // after each.
            for (int I = 0; I < BW; ++I) {
                FrameRect(Dc, &R, GetSysColorBrush(COLOR_BTNSHADOW));
                InflateRect(&R, -1, -1);
            }
        } else if (S->BorderStyle() == sbsBump) {
            // A bump is two single edges drawn inside each other, so the rectangle shrinks once
            // after each of them.
            DrawEdge(Dc, &R, BDR_RAISEDINNER, BF_RECT);
            InflateRect(&R, -1, -1);
            DrawEdge(Dc, &R, BDR_SUNKENOUTER, BF_RECT);
            InflateRect(&R, -1, -1);
        } else {
            const UINT Edge = S->BorderStyle() == sbsLowered ? BDR_SUNKENOUTER
                              : S->BorderStyle() == sbsRaised ? BDR_RAISEDINNER
                                                               : EDGE_ETCHED;
            DrawEdge(Dc, &R, Edge, BF_RECT);
            InflateRect(&R, -BW, -BW);
        }
    }
    // What is left inside indents and border goes to DrawContent, which the progress control
    // replaces to add its bar.
    DrawContent(Dc, R, PaintType);
}

void TBarStaticControl::DrawContent(HDC Dc, const TRect& R, int PaintType) { DrawStaticContent(Dc, R, PaintType, true); }

// Full is false when the progress control calls this for the surroundings of its bar; the glyph
// then does not take the whole area, and centred text gets a margin like the other alignments.
void TBarStaticControl::DrawStaticContent(HDC Dc, const TRect& Rect, int PaintType, bool Full) {
    TBarStatic* S = StaticItem();
    TBarManager* M = BarManager();
    if (!S || !FParent || !M || IsRectEmpty(&Rect)) return;
    HBRUSH Back = FParent->BackgroundBrush();
    const bool Rotated = IsOnRotatedBar();
    TRect R = Rect;
    int Margin;
    if (HasGlyph()) {
        Margin = 2;
        TRect G = R;
        bool WholeArea = Full;
        if (PaintType == ptMenu) {
            WholeArea = Full && !S->ShowCaption();
            if (!(Full && !S->ShowCaption())) {
                // In a menu the glyph gets a square as high as the row, and the rest of the row is
                // cleared for the text.
                G.Right = G.Left + R.Height();
                R.Left = G.Right;
                FillRect(Dc, &R, Back);
            }
        } else if (S->ShowCaption()) {
            // On a rotated bar the glyph stands above the text, otherwise to the left of it. R is
            // cut down to the part that remains for the caption.
            if (Rotated) {
                G.Bottom = G.Top + M->DefaultButtonHeight();
                R.Top = G.Bottom;
            } else {
                G.Right = G.Left + M->DefaultButtonWidth();
                R.Left = G.Right;
            }
            FillRect(Dc, &R, Back);
        }
        DrawGlyph(G, PaintType, false, false, false, false, WholeArea, true);
    } else {
        Margin = FParent->ItemHeight / 4;
        FillRect(Dc, &R, Back);
    }
    if (!S->ShowCaption() || IsRectEmpty(&R)) return;
    const TAlignment A = GetAlignment();
    // Text centred over the full area needs no margin. On a rotated bar the margin goes to the top
    // or bottom, since the text runs along the bar.
    if (!(Full && A == taCenter)) {
        if (A == taLeftJustify) (Rotated ? R.Top : R.Left) += Margin;
        else (Rotated ? R.Bottom : R.Right) -= Margin;
    }
    // DrawItemCaption takes 0 for the start, 1 for the centre and 2 for the end, which is not the
    // order of the alignment type.
    const int Align = A == taLeftJustify ? 0 : A == taCenter ? 1 : 2;
    DrawItemCaption(this, Dc, GetCaption(), IsFlat(), true, Rotated, false, GetEnabled(), Align, R);
}
TAlignment TBarStaticControl::GetAlignment() const { return StaticItem() ? StaticItem()->Alignment() : taCenter; }
int TBarStaticControl::BorderWidth() const {
    return StaticItem() ? TBarStatic::BorderWidthOf(StaticItem()->BorderStyle()) : 0;
}

// ---- Large button ----
BEGIN_CLASS(TBarLargeButton, TBarButton)
    PROPERTY("AutoGrayScale", &TBarLargeButton::AutoGrayScale, &TBarLargeButton::SetAutoGrayScale) DEFAULT(true)
    PROPERTY("GlyphLayout", &TBarLargeButton::GlyphLayout, &TBarLargeButton::SetGlyphLayout) DEFAULT(glTop)
    PROPERTY("Height", &TBarLargeButton::Height, &TBarLargeButton::SetHeight) DEFAULT(0)
    PROPERTY("HotGlyph", &TBarLargeButton::HotGlyph, &TBarLargeButton::SetHotGlyph)
    PROPERTY("HotImageIndex", &TBarLargeButton::HotImageIndex, &TBarLargeButton::SetHotImageIndex) DEFAULT(-1)
    PROPERTY("LargeGlyph", &TBarLargeButton::LargeGlyph, &TBarLargeButton::SetLargeGlyph)
    PROPERTY("LargeImageIndex", &TBarLargeButton::LargeImageIndex, &TBarLargeButton::SetLargeImageIndex) DEFAULT(-1)
    PROPERTY("ShowCaption", &TBarLargeButton::ShowCaption, &TBarLargeButton::SetShowCaption) DEFAULT(true)
    PROPERTY("Width", &TBarLargeButton::Width, &TBarLargeButton::SetWidth) DEFAULT(0)
END_CLASS

TBarLargeButton::TBarLargeButton(TComponent* Owner)
    : TBarButton(Owner), FHotGlyph(std::make_unique<TBitmap>()), FLargeGlyph(std::make_unique<TBitmap>()) {}
TBarLargeButton::~TBarLargeButton() = default;

void TBarLargeButton::SetAutoGrayScale(bool Value) {
    if (FAutoGrayScale == Value) return;
    FAutoGrayScale = Value;
    RepaintControls();
}
void TBarLargeButton::SetGlyphLayout(TBarGlyphLayout Value) {
    if (FGlyphLayout == Value) return;
    FGlyphLayout = Value;
    GlyphLayoutChanged();
}
void TBarLargeButton::SetHeight(Integer Value) {
    // Negative sizes are ignored, and zero means that the control works out the size itself.
    if (Value < 0 || FHeight == Value) return;
    FHeight = Value;
    HeightChanged();
}
void TBarLargeButton::SetWidth(Integer Value) {
    if (Value < 0 || FWidth == Value) return;
    FWidth = Value;
    WidthChanged();
}
void TBarLargeButton::SetHotGlyph(TBitmap* Value) {
    // The own bitmap object stays and takes over the given picture. Pictures are not compared, so
    // the controls are told on each assignment.
    FHotGlyph->Assign(Value);
    HotImagesChanged();
}
void TBarLargeButton::SetLargeGlyph(TBitmap* Value) {
    FLargeGlyph->Assign(Value);
    LargeImagesChanged();
}
void TBarLargeButton::SetHotImageIndex(Integer Value) {
    if (FHotImageIndex == Value) return;
    FHotImageIndex = Value;
    HotImagesChanged();
}
void TBarLargeButton::SetLargeImageIndex(Integer Value) {
    if (FLargeImageIndex == Value) return;
    FLargeImageIndex = Value;
    LargeImagesChanged();
}
void TBarLargeButton::SetShowCaption(bool Value) {
    if (FShowCaption == Value) return;
    FShowCaption = Value;
    ShowCaptionChanged();
}
bool TBarLargeButton::HasAccelerator(TBarItemLink* Link) const {
    // On a toolbar without the caption the underlined letter is not visible, so it does not count.
    // In a menu the caption is shown and the letter still works.
    if (!TBarButton::HasAccelerator(Link)) return false;
    const bool OnToolbar = Link && Link->Links() && dynamic_cast<TBar*>(Link->Links()->OwnerObject());
    return !(OnToolbar && !FShowCaption);
}

IMPLEMENT_CLASS(TBarLargeButtonControl, TBarButtonControl)

// ---- Large button control ----
bool TBarLargeButtonControl::GetGlyphSource(bool Hot, TBitmap*& Glyph, int& ImageIndex, TCustomImageList*& Images) const {
    // The results are cleared first, because callers also read them when the answer is false.
    Glyph = nullptr;
    ImageIndex = -1;
    Images = nullptr;
    auto* B = dynamic_cast<TBarLargeButton*>(Item());
    TBarManager* M = BarManager();
    if (!B) return false;
    // Looks for one of the two pictures, hot or normal. An own bitmap goes before the image list,
    // and an index outside the list counts as no picture.
    auto Source = [&](bool HotSource) {
        TBitmap* Bmp = HotSource ? B->HotGlyph() : B->LargeGlyph();
        if (Bmp && !Bmp->Empty()) {
            Glyph = Bmp;
            return true;
        }
        TCustomImageList* L = M ? (HotSource ? M->HotImages() : M->LargeImages()) : nullptr;
        const int I = HotSource ? B->HotImageIndex() : B->LargeImageIndex();
        if (L && I >= 0 && I < L->Count()) {
            Images = L;
            ImageIndex = I;
            return true;
        }
        return false;
    };
    // If the wanted picture is missing the other one is used, so a button with just a normal
    // picture keeps it while hot.
    if (Source(Hot) || Source(!Hot)) return true;
    // There is no picture to draw, but a list is still handed back so that the layout can reserve
    // its image size.
    Images = M ? (M->LargeImages() ? M->LargeImages() : M->HotImages()) : nullptr;
    return false;
}

// A button without a caption has no text to turn, so its width and height are not swapped on a
// rotated bar.
bool TBarLargeButtonControl::IsRot() const {
    auto* B = dynamic_cast<TBarLargeButton*>(Item());
    return IsOnRotatedBar() && B && B->ShowCaption();
}

TSize TBarLargeButtonControl::GlyphSize() const {
    TBitmap* G;
    int I;
    TCustomImageList* L;
    // Asks for the normal picture, so the size of the button does not change when it becomes hot.
    // The answer is not needed: with no picture a list may still give the size.
    GetGlyphSource(false, G, I, L);
    if (G) return TSize(G->Width(), G->Height());
    if (L) return TSize(L->Width(), L->Height());
    return TSize(0, 0);
}

// Height as seen along the text. A 32 x 32 glyph above text 13 high gives 32 + 6 + 13 + 1 = 52;
// with the glyph beside the text it is the larger of 38 and 19. Without any glyph size 26 replaces
// the 38.
int TBarLargeButtonControl::CalcLargeHeight() const {
    auto* B = dynamic_cast<TBarLargeButton*>(Item());
    if (!B || !FParent) return 0;
    if (B->Height() > 0) return B->Height();
    const TSize G = GlyphSize();
    const bool Any = G.cx > 0 || G.cy > 0;
    // The picture itself is not turned on a rotated bar, so its width counts here.
    int H = Any ? (IsRot() ? G.cx : G.cy) + 6 : 26;
    if (B->ShowCaption()) {
        const int TH = FParent->TextSize(QStringLiteral("Qq")).cy;
        if (B->GlyphLayout() == glLeft || B->GlyphLayout() == glRight) H = std::max(H, TH + 6);
        else H += TH + 1;
    }
    if (B->Lowered()) H += 2;
    return H;
}

// The counterpart for the width: a 32-pixel glyph gives 42. A caption 50 wide below it needs the
// larger of 42 and 66, while beside it the sum is 42 + 56 = 98.
int TBarLargeButtonControl::CalcLargeWidth() const {
    auto* B = dynamic_cast<TBarLargeButton*>(Item());
    if (!B || !FParent) return 0;
    if (B->Width() > 0) return B->Width();
    const TSize G = GlyphSize();
    const bool Any = G.cx > 0 || G.cy > 0;
    int W = Any ? (IsRot() ? G.cy : G.cx) + 10 : 30;
    if (B->ShowCaption()) {
        const int TW = FParent->TextSize(StripAccelerators(GetCaption())).cx;
        if (B->GlyphLayout() == glTop || B->GlyphLayout() == glBottom) W = std::max(W, TW + 16);
        else W += TW + 6;
    }
    if (B->Lowered()) W += 2;
    return W;
}

// On a toolbar the large sizes apply, swapped when the button is turned. In menus it is measured
// like a plain button.
int TBarLargeButtonControl::CalcHeight() const {
    if (!IsOnToolbar()) return TBarButtonControl::CalcHeight();
    return IsRot() ? CalcLargeWidth() : CalcLargeHeight();
}

int TBarLargeButtonControl::CalcWidth() const {
    if (!IsOnToolbar()) return TBarButtonControl::CalcWidth();
    int W = IsRot() ? CalcLargeHeight() : CalcLargeWidth();
    // The arrow part is added to the real width after the swap, as Draw cuts it off the right side
    // on rotated bars too.
    if (GetButtonStyle() == bsDropDown && BarManager()) W += BarManager()->LargeArrowWidth();
    return W;
}

void TBarLargeButtonControl::Draw(const TRect& Rect, int PaintType) {
    auto* Btn = dynamic_cast<TBarLargeButton*>(Item());
    // In a menu the large button looks like a normal one, which matches the sizes CalcHeight and
    // CalcWidth give there.
    if (PaintType == ptMenu || !Btn) {
        TBarButtonControl::Draw(Rect, PaintType);
        return;
    }
    if (IsRectEmpty(&Rect) || !FParent) return;
    HDC Dc = FParent->Canvas()->Handle();
    TRect All = Rect;
    if (GetLowered()) DrawLoweredFrame(Dc, All);
    TRect B = All;
    const bool DropDown = GetButtonStyle() == bsDropDown;
    if (DropDown && BarManager()) B.Right -= BarManager()->LargeArrowWidth();
    const bool Selected = IsSelected(), Flat = IsFlat();
    // With its menu dropped down the face does not count as pressed. A running action shows as
    // pressed too, except on a check button, where the down state already tells it.
    const bool Pressed = (Selected && FParent->IsBarActive() && IsPressedByMouse() && !FDroppedDown) ||
                         (Doing() && GetButtonStyle() != bsChecked);
    TRect R = B;
    InflateRect(&R, -1, -1);
    // The raised look moves the contents by one pixel when down and by one more when pressed, so
    // both together give two. The flat look does not move them.
    if (!Flat) {
        if (GetDown()) OffsetRect(&R, 1, 1);
        if (Pressed) OffsetRect(&R, 1, 1);
    }
    TBitmap* Glyph;
    int Index;
    TCustomImageList* Images;
    // Being selected is what makes the hot picture the wanted one.
    const bool HasSource = GetGlyphSource(Selected, Glyph, Index, Images);
    // Without a source the list's image size, or 20 x 20 without a list, still places the caption
    // as if a picture were there.
    TSize G = HasSource ? (Glyph ? TSize(Glyph->Width(), Glyph->Height()) : TSize(Images->Width(), Images->Height()))
                        : (Images ? TSize(Images->Width(), Images->Height()) : TSize(20, 20));
    const bool Rot = IsOnRotatedBar();
    TRect Box;
    auto Place = [&](int X, int Y) { Box = TRect(X, Y, X + G.cx, Y + G.cy); };
    const int CX = (R.Left + R.Right - G.cx) / 2, CY = (R.Top + R.Bottom - G.cy) / 2;
    if (!Btn->ShowCaption()) Place(R.Left + 4, R.Top + 2);
    else if (!Rot) {
        switch (Btn->GlyphLayout()) {
        case glTop: Place(CX, R.Top + 2); break;
        case glBottom: Place(CX, R.Bottom - 2 - G.cy); break;
        case glLeft: Place(R.Left + 4, CY); break;
        case glRight: Place(R.Right - 4 - G.cx, CY); break;
        }
    } else {
        // The text is turned by a quarter, so the glyph places turn with it: top becomes the right
        // side, bottom the left, left the upper end and right the lower end.
        switch (Btn->GlyphLayout()) {
        case glTop: Place(R.Right - 2 - G.cx, CY); break;
        case glBottom: Place(R.Left + 2, CY); break;
        case glLeft: Place(CX, R.Top + 4); break;
        case glRight: Place(CX, R.Bottom - 4 - G.cy); break;
        }
    }
    // The face: raised while selected, sunken while down or pressed.
    TRect Face = B;
    if (Selected || GetDown() || Pressed) DrawSelectionFrame(Dc, Face, GetDown() || Pressed, true);
    else FillRect(Dc, &Face, FParent->BackgroundBrush());
    if (HasSource) {
        TBarManager* M = BarManager();
        // Grey scale applies to the unselected button only, so the colours return when the pointer
        // is over it.
        DrawItemGlyph(Dc, FParent->BackgroundBrush(), Box, Box, Glyph, Glyph ? nullptr : Images, Index, GetEnabled(),
                      Btn->AutoGrayScale() && !Selected, Flat, Selected, GetDown(),
                      M ? COLORREF(ColorToRGB(M->ImageListBkColor())) : 0);
    }
    if (Btn->ShowCaption()) {
        // The caption gets what the glyph leaves free. Beside a glyph there is a gap of 3 and the
        // text is aligned towards the glyph; above or below it the text is centred.
        TRect C = R;
        int Align = 1;
        switch (Btn->GlyphLayout()) {
        case glLeft: (Rot ? C.Top : C.Left) = (Rot ? Box.Bottom : Box.Right) + 3, Align = 0; break;
        case glRight: (Rot ? C.Bottom : C.Right) = (Rot ? Box.Top : Box.Left) - 3, Align = 2; break;
        case glTop: (Rot ? C.Right : C.Top) = Rot ? Box.Left : Box.Bottom; break;
        case glBottom: (Rot ? C.Left : C.Bottom) = Rot ? Box.Right : Box.Top; break;
        }
        DrawItemCaption(this, Dc, GetCaption(), Flat, false, Rot, false, GetEnabled(), Align, C);
    }
    // Drawn over the whole rectangle, since the face B was already shortened by the arrow's width.
    if (DropDown) DrawArrowPart(All, Selected, PaintType);
}

// ---- Colour combo ----
namespace {
// Red is in the lowest byte, so 0x0000FF is red and 0xFF0000 blue. The order must match the
// sixteen names that FillList loads, as row and colour are tied by position alone.
constexpr TColor StdColors[16] = {TColor(0x000000), TColor(0xFF0000), TColor(0xFFFF00), TColor(0x00FF00),
                                  TColor(0xFF00FF), TColor(0x0000FF), TColor(0x00FFFF), TColor(0xFFFFFF),
                                  TColor(0x800000), TColor(0x808000), TColor(0x008000), TColor(0x800080),
                                  TColor(0x000080), TColor(0x008080), TColor(0x808080), TColor(0xC0C0C0)};
}
const TColor* StandardBarColors() { return StdColors; }

BEGIN_CLASS(TBarColorCombo, TBarCustomCombo)
    PROPERTY("AutoColor", &TBarColorCombo::AutoColor, &TBarColorCombo::SetAutoColor) DEFAULT(clWindowText) TYPE_NAME("TColor")
    PROPERTY("AutoColorText", &TBarColorCombo::AutoColorText, &TBarColorCombo::SetAutoColorText)
        STORED(&TBarColorCombo::IsAutoColorTextStored)
    PROPERTY("Color", &TBarColorCombo::Color, &TBarColorCombo::SetColor) NODEFAULT TYPE_NAME("TColor")
    PROPERTY("CustomColorText", &TBarColorCombo::CustomColorText, &TBarColorCombo::SetCustomColorText)
        STORED(&TBarColorCombo::IsCustomColorTextStored)
    PROPERTY("DropDownCount", &TBarCustomCombo::DropDownCount, &TBarCustomCombo::SetDropDownCount)
        STORED(&TBarColorCombo::IsDropDownCountStored)
    PROPERTY("ShowAutoColor", &TBarColorCombo::ShowAutoColor, &TBarColorCombo::SetShowAutoColor) DEFAULT(false)
    PROPERTY("ShowCustomColorButton", &TBarColorCombo::ShowCustomColorButton,
             &TBarColorCombo::SetShowCustomColorButton) DEFAULT(false)
    PROPERTY("ShowEditor", &TCustomBarCombo::ShowEditor, &TCustomBarCombo::SetShowEditor) DEFAULT(false)
    PROPERTY("Text", &TBarWindowItem::Text, &TBarWindowItem::SetText) STORED(false)
END_CLASS

TBarColorCombo::TBarColorCombo(TComponent* Owner)
    : TBarCustomCombo(Owner), FAutoColorText(LoadStr(10242)), FCustomColorText(LoadStr(10243)) {
    // Sixteen is the number of fixed colours; IsDropDownCountStored treats it as the default.
    FDropDownCount = 16;
    Glyph()->LoadFromResourceName(HInstance, QStringLiteral("BARCOLORCOMBO"));
    FillList();
    SetItemIndex(0);
    SetShowEditor(false);
}

void TBarColorCombo::FillList() {
    FItems->BeginUpdate();
    FItems->Clear();
    // The automatic row goes first and moves the colour rows down by one. ColorOf and IndexOfColor
    // take the same shift into account.
    if (FShowAutoColor) FItems->Add(FAutoColorText);
    for (int I = 0; I < 16; ++I) FItems->Add(LoadStr(10225 + I));
    FItems->EndUpdate();
}

// A row outside the list, such as -1, stands for the own colour kept in FColor. With the automatic
// row shown, row 0 gives FAutoColor and row 1 the first fixed colour.
TColor TBarColorCombo::ColorOf(Integer Index) const {
    const int A = FShowAutoColor ? 1 : 0;
    if (Index < 0 || Index >= A + 16) return FColor;
    if (A && Index == 0) return FAutoColor;
    return StdColors[Index - A];
}

// The automatic colour is compared as it stands and goes first, so it wins over an equal fixed
// one. A system colour is then resolved to its RGB value, and -1 means a colour outside the list.
Integer TBarColorCombo::IndexOfColor(TColor C) const {
    const int A = FShowAutoColor ? 1 : 0;
    if (A && C == FAutoColor) return 0;
    const TColor Rgb = ColorToRGB(C);
    for (int I = 0; I < 16; ++I)
        if (StdColors[I] == Rgb) return I + A;
    return -1;
}

void TBarColorCombo::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    // While this flag is set, Change does not take the colour back from the selected row. Without
    // it an own colour would depend on what the row gives.
    TBarScopedValue<bool> Guard(FUpdatingInternally, true);
    const Integer I = IndexOfColor(Value);
    // Two different own colours both have row -1, so setting the index would not show a change.
    // The repaint and the change event are then done by hand.
    if (I == FItemIndex) {
        RepaintControls();
        Change();
    } else {
        SetItemIndex(I);
    }
}

void TBarColorCombo::SetAutoColor(TColor Value) {
    if (FAutoColor == Value) return;
    FAutoColor = Value;
    // Without the automatic row the new value changes neither the list nor the selection.
    if (!FShowAutoColor) return;
    {
        TBarScopedValue<bool> Guard(FUpdatingInternally, true);
        // The current colour may now match the automatic one, or no longer match it, so its row is
        // looked up again.
        SetItemIndex(IndexOfColor(FColor));
    }
    RepaintControls();
}

void TBarColorCombo::SetAutoColorText(const String& Value) {
    if (FAutoColorText == Value) return;
    FAutoColorText = Value;
    if (!FShowAutoColor) return;
    // The automatic text is row 0 whenever the row is shown, so it can be replaced in place.
    FItems->Delete(0);
    FItems->Insert(0, Value);
    RepaintControls();
}

void TBarColorCombo::SetCustomColorText(const String& Value) {
    if (FCustomColorText == Value) return;
    FCustomColorText = Value;
    RepaintControls();
}

void TBarColorCombo::SetShowCustomColorButton(bool Value) {
    if (FShowCustomColorButton == Value) return;
    FShowCustomColorButton = Value;
    RepaintControls();
}

void TBarColorCombo::SetShowAutoColor(bool Value) {
    if (FShowAutoColor == Value) return;
    const int Previous = FShowAutoColor ? 1 : 0;
    TBarScopedValue<bool> Guard(FUpdatingInternally, true);
    FShowAutoColor = Value;
    if (Value)
        FItems->Insert(0, FAutoColorText);
    else
        FItems->Delete(0);
    // The row count follows the list only if it still had its default: 16 becomes 17, while a
    // count of 10 set by hand stays.
    if (FDropDownCount == 16 + Previous) FDropDownCount = 16 + (Value ? 1 : 0);
    FItemIndex = -2;  // force the selection to be set again over the changed list
    SetItemIndex(IndexOfColor(FColor));
    RepaintControls();
}

bool TBarColorCombo::IsAutoColorTextStored() const { return FAutoColorText != LoadStr(10242); }
bool TBarColorCombo::IsCustomColorTextStored() const { return FCustomColorText != LoadStr(10243); }
// The default grows with the automatic row, 16 without it and 17 with it, in step with
// SetShowAutoColor.
bool TBarColorCombo::IsDropDownCountStored() const { return FDropDownCount != 16 + (FShowAutoColor ? 1 : 0); }

void TBarColorCombo::Change() {
    // When the user picks a row the colour follows the row. When SetColor started the change, the
    // colour is already right and must stay.
    if (!FUpdatingInternally) FColor = ColorOf(FItemIndex);
    TBarCustomCombo::Change();
}

void TBarColorCombo::CustomButtonClick() {
    // The flag tells DoClick to start the dialog with the colour of the row being edited and not
    // with the stored one.
    FCustomButtonClicked = true;
    FCustomButtonColor = ColorOf(GetCurItemIndex());
    Click();
}

void TBarColorCombo::DoClick() {
    TBarCustomCombo::DoClick();
    // A handler for the click replaces the built-in dialog, and a read-only combo does not open
    // it.
    if (!OnClick && !ReadOnly() && GColorDialog) {
        GColorDialog->SetColor(FCustomButtonClicked ? FCustomButtonColor : FColor);
        // Cleared before the dialog runs, so that a click during it is not taken for the custom
        // button.
        FCustomButtonClicked = false;
        if (GColorDialog->Execute()) SetColor(GColorDialog->Color());
    }
    // Covers the way past the dialog, where the flag would otherwise last until the next click.
    FCustomButtonClicked = false;
}

void TBarColorCombo::DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State) {
    TCanvas* C = GetCanvas();
    if (OnDrawItem || !C) {
        TBarCustomCombo::DrawItem(Index, Rect, State);
        return;
    }
    // Index -1 is the own colour, shown with its general text as it has no name in the list.
    const String Text = Index < 0 ? FCustomColorText : FItems->Strings(Index);
    // A value that is neither a colour nor a system colour has nothing to show.
    const bool Swatch = !(Index < 0 && FColor < 0 && (quint32(FColor) < 0x80000000u || quint32(FColor) > 0x80000018u));
    TRect T = Rect;
    if (Swatch) T.Left += 30;
    C->FillRect(T);
    C->TextOut(T.Left + 1, (T.Top + T.Bottom - C->TextHeight(Text)) / 2, Text);
    if (Swatch) {
        // The brush holds the row's background, selected or not. It is borrowed for the swatch and
        // put back afterwards.
        const TColor Back = C->Brush()->Color();
        // The swatch place is 30 wide: a frame in the row's background, a shadow frame inside it,
        // and 26 pixels of colour.
        TRect S(Rect.Left, Rect.Top, Rect.Left + 30, Rect.Bottom);
        C->FrameRect(S);
        InflateRect(&S, -1, -1);
        C->Brush()->SetColor(clBtnShadow);
        C->FrameRect(S);
        InflateRect(&S, -1, -1);
        C->Brush()->SetColor(ColorOf(Index));
        C->FillRect(S);
        C->Brush()->SetColor(Back);
    }
    if (State.Contains(odFocused)) C->DrawFocusRect(Rect);
}

void TBarColorCombo::MeasureItem(Integer Index, Integer& Height) {
    if (OnMeasureItem) {
        TBarCustomCombo::MeasureItem(Index, Height);
        return;
    }
    TCanvas* C = GetCanvas();
    // Without a canvas 13 stands in for the text height, which gives 17.
    Height = (C ? C->TextHeight(QStringLiteral("0")) : 13) + 4;
}

void TBarColorCombo::MeasureItemWidth(Integer Index, Integer& Width) {
    TBarCustomCombo::MeasureItemWidth(Index, Width);
    // The same 30 pixels that DrawItem takes for the swatch.
    Width += 30;
}

IMPLEMENT_CLASS(TBarColorComboControl, TBarComboControl)

void TBarColorComboControl::Draw(const TRect& Rect, int PaintType) {
    // Press tests this rectangle, so it is emptied first; a control drawn without the button then
    // has no place to hit.
    FCustomButtonRect = TRect();
    auto* Combo = dynamic_cast<TBarColorCombo*>(Item());
    // The button is a multiple of 7 plus two pixels of edge on either side. A height of 21 gives
    // (17 / 7) * 7 + 4 = 18, so 14 remain inside for the dots.
    const int A = ((Rect.Height() - 4) / 7) * 7 + 4;
    // The button is left out when it would take half the width or more.
    if (!Combo || !Combo->ShowCustomColorButton() || A >= Rect.Width() / 2 || !FParent) {
        TBarComboControl::Draw(Rect, PaintType);
        return;
    }
    TRect R = Rect;
    R.Right -= A;
    TBarComboControl::Draw(R, PaintType);
    HDC Dc = FParent->Canvas()->Handle();
    TRect B(R.Right, Rect.Top, Rect.Right, Rect.Bottom);
    FrameRect(Dc, &B, FParent->BackgroundBrush());
    InflateRect(&B, -1, -1);
    FrameRect(Dc, &B, FParent->BackgroundBrush());
    InflateRect(&B, -1, -1);
    FCustomButtonRect = B;
    const bool Flat = IsFlat(), Pressed = FCustomButtonDown;
    DrawSelectionFrame(Dc, B, Pressed, IsSelected());
    // One seventh of the inside: the three dots and the gaps around them fill seven equal steps.
    // With 14 pixels a dot is 2 wide and the dots start at 2, 6 and 10.
    const int D = std::max(1, FCustomButtonRect.Width() / 7);
    int X = FCustomButtonRect.Left + D, Y = FCustomButtonRect.Bottom - 2 * D;
    if (Pressed && !Flat) ++X, ++Y;
    auto Dots = [&](int DX, int SysColor) {
        for (int I = 0; I < 3; ++I) {
            const TRect Dot(X + DX + 2 * I * D, Y + DX, X + DX + 2 * I * D + D, Y + DX + D);
            FillRect(Dc, &Dot, GetSysColorBrush(SysColor));
        }
    };
    if (GetEnabled()) {
        Dots(0, COLOR_BTNTEXT);
    } else {
        // A disabled button in the raised look gets light dots shifted by one pixel first, then
        // the dark ones over them.
        if (!Flat) Dots(1, COLOR_BTNHIGHLIGHT);
        Dots(0, COLOR_BTNSHADOW);
    }
}

void TBarColorComboControl::Press(bool ByMouse) {
    // The rectangle was recorded in the bar window's coordinates, so the pointer is converted to
    // that window. A press from the keyboard goes to the combo itself.
    if (ByMouse && FParent && FParent->HandleAllocated() && !IsRectEmpty(&FCustomButtonRect)) {
        TPoint P;
        GetCursorPos(&P);
        ::ScreenToClient(FParent->Handle(), &P);
        if (PtInRect(&FCustomButtonRect, P)) {
            CustomButtonPress();
            return;
        }
    }
    TBarComboControl::Press(ByMouse);
}

// Reached by a mouse press on the button or by Ctrl+Enter in the editor. Combo and Link are
// fetched before anything can destroy this control, and the work goes on through them.
void TBarColorComboControl::CustomButtonPress() {
    auto* Combo = dynamic_cast<TBarColorCombo*>(Item());
    TBarItemLink* Link = ItemLink();
    if (!Combo || !Link) return;
    if (Link->BaseLink()) Link->BaseLink()->MarkUsed(true);
    const bool OnToolbar = IsOnToolbar();
    if (OnToolbar) {
        FCustomButtonDown = true;
        SetDoing(true);
        Repaint();
    } else if (IBarWindow* W = Link->Links() ? Link->Links()->BarControl() : nullptr) {
        // In a menu the windows are closed before the dialog opens; on a toolbar the button is
        // shown pressed instead.
        W->HideAll();
    }
    // The dialog is modal: this control may be gone when it returns.
    TBarItemControl* Self = this;
    Combo->CustomButtonClick();
    // Members are touched only if the link still has this very control. The pointer is just
    // compared and not followed.
    if (OnToolbar && Link->Control() == Self) {
        FCustomButtonDown = false;
        SetDoing(false);
        Repaint();
    }
}

LRESULT TBarColorComboControl::EditWndProc(UINT Msg, WPARAM W, LPARAM L) {
    if (Msg == WM_KEYDOWN && W == VK_RETURN && (GetKeyState(VK_CONTROL) & 0x8000)) {
        CustomButtonPress();
        return 0;
    }
    return TBarComboControl::EditWndProc(Msg, W, L);
}

// ---- Font-name combo ----
BEGIN_CLASS(TBarFontNameCombo, TBarCustomCombo)
    PROPERTY("DropDownCount", &TBarCustomCombo::DropDownCount, &TBarCustomCombo::SetDropDownCount) DEFAULT(12)
    PROPERTY("ShowEditor", &TCustomBarCombo::ShowEditor, &TCustomBarCombo::SetShowEditor) DEFAULT(false)
    PROPERTY("Width", &TBarEdit::Width, &TBarEdit::SetWidth) DEFAULT(160)
END_CLASS

TBarFontNameCombo::TBarFontNameCombo(TComponent* Owner) : TBarCustomCombo(Owner) {
    SetShowEditor(false);
    // Sorting is switched on before the names are loaded.
    SetSorted(true);
    FDropDownCount = 12;
    FWidth = 160;
    Glyph()->LoadFromResourceName(HInstance, QStringLiteral("BARFONTNAMECOMBO"));
    LoadFontNames();
}

void TBarFontNameCombo::LoadFontNames() {
    // The platform's font database stands for the printer's or the screen's face list; a face
    // listed once per writing system appears once (sorted, no duplicates).
    FItems->BeginUpdate();
    for (const QString& Family : QFontDatabase::families()) {
        // Names are cut to 32 characters, so two families with the same first 32 share one row.
        const String Face = Family.left(32);
        if (FItems->IndexOf(Face) >= 0) continue;
        const bool TrueType = QFontDatabase::isSmoothlyScalable(Family);
        // The object slot holds the number 1 or 0 and no real object. IsTrueTypeRow just tests it
        // for null, and it must not be followed.
        FItems->AddObject(Face, reinterpret_cast<TObject*>(std::intptr_t(TrueType ? 1 : 0)));
    }
    FItems->EndUpdate();
}

bool TBarFontNameCombo::IsTrueTypeRow(Integer Index) const {
    return Index >= 0 && Index < FItems->Count() && FItems->Objects(Index) != nullptr;
}

void TBarFontNameCombo::SetText(const String& Value) {
    String S = Value;
    // While a link is being edited the text is completed to the first face with that beginning,
    // and a text matching none is ignored. Empty text may still pass, and outside editing a name
    // that is not listed is accepted.
    if (GetActiveLink()) {
        const Integer I = FindItemByPrefix(S);
        if (I < 0) {
            if (!S.isEmpty()) return;
        } else {
            S = FItems->Strings(I);
        }
    }
    TBarCustomCombo::SetText(S);
}

void TBarFontNameCombo::DoClick() {
    TBarCustomCombo::DoClick();
    if (OnClick || ReadOnly() || !GFontDialog) return;
    // The dialog opens with the current face, and only the face name is taken back from it; size
    // and style are ignored.
    GFontDialog->Font()->SetName(FText);
    if (GFontDialog->Execute()) SetText(GFontDialog->Font()->Name());
}

namespace {
// A mark loaded once; a missing resource leaves it empty (the row then shows its name only).
TBitmap* FontMark(std::unique_ptr<TBitmap>& Mark, const char* Name) {
    // The bitmap object is made even when the resource is missing, so the loading is tried once
    // and callers always get a pointer.
    if (!Mark) {
        Mark = std::make_unique<TBitmap>();
        if (HBITMAP B = LoadBitmap(HInstance, QString::fromLatin1(Name))) Mark->SetHandle(B);
    }
    return Mark.get();
}
}  // namespace

TBitmap* TrueTypeFontBitmap() { return FontMark(GTrueTypeMark, "BARTRUETYPEFONT"); }

TBitmap* NonTrueTypeFontBitmap() { return FontMark(GOtherFaceMark, "BARNONTRUETYPEFONT"); }

// The mark of the face's kind, then its name.
void TBarFontNameCombo::DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State) {
    TCanvas* C = GetCanvas();
    if (OnDrawItem || Index < 0 || !C) {
        TBarCustomCombo::DrawItem(Index, Rect, State);
        return;
    }
    C->FillRect(Rect);
    TBitmap* Mark = IsTrueTypeRow(Index) ? TrueTypeFontBitmap() : NonTrueTypeFontBitmap();
    const int W = Mark->Width(), H = Mark->Height();
    // The mark is centred in the row by its own height, and the name starts 2 pixels to the right
    // of it.
    const TRect Box(Rect.Left, (Rect.Top + Rect.Bottom - H) / 2, Rect.Left + W, (Rect.Top + Rect.Bottom - H) / 2 + H);
    TBarManager* M = BarManager();
    DrawItemGlyph(C->Handle(), C->Brush()->Handle(), Box, Box, Mark, nullptr, -1, true, false, false, false, false,
                  M ? COLORREF(ColorToRGB(M->ImageListBkColor())) : 0);
    const String S = FItems->Strings(Index);
    C->TextOut(Box.Right + 2, (Rect.Top + Rect.Bottom - C->TextHeight(S)) / 2, S);
    if (State.Contains(odFocused)) C->DrawFocusRect(Rect);
}

void TBarFontNameCombo::MeasureItemWidth(Integer Index, Integer& Width) {
    TBarCustomCombo::MeasureItemWidth(Index, Width);
    Width += 16 + 1;  // the TrueType mark (16 x 12)
}

// ---- Date combo ----
BEGIN_CLASS(TBarDateCombo, TCustomBarCombo)
    PROPERTY("ShowClearButton", &TBarDateCombo::ShowClearButton, &TBarDateCombo::SetShowClearButton) DEFAULT(true)
    PROPERTY("ShowTodayButton", &TBarDateCombo::ShowTodayButton, &TBarDateCombo::SetShowTodayButton) DEFAULT(true)
END_CLASS

TBarDateCombo::TBarDateCombo(TComponent* Owner) : TCustomBarCombo(Owner) {
    Glyph()->LoadFromResourceName(HInstance, QStringLiteral("BARDATECOMBO"));
    FNavigator = new TBarDateNavigator(this, this, true);
    // Asks for a notice when the navigator goes, as the pointer kept here would otherwise outlive
    // it.
    FNavigator->FreeNotification(this);
}

// Text that is no date is refused and the date kept; empty text clears it.
void TBarDateCombo::SetText(const String& Value) {
    const TDateTime D = TextToDate(Value);
    if (D == NullDate && !Value.trimmed().isEmpty())
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(Value.trimmed()));
    // The text is written in one form whatever was typed: "10/12/2026" is stored with the day name
    // and dots.
    TCustomBarCombo::SetText(DateToText(D));
}

bool TBarDateCombo::CheckKeyForDropDownWindow(Word Key, TShiftState Shift) {
    // Enter goes to the drop-down window without asking the base class.
    if (Key == VK_RETURN) return true;
    return TCustomBarCombo::CheckKeyForDropDownWindow(Key, Shift);
}

// Text that is no date comes back as it was. Days may be negative, and month and year ends need no
// care, as dates are plain day numbers: 31.12.2025 plus 1 is 01.01.2026.
String TBarDateCombo::StepDateText(const String& S, int Days) {
    const TDateTime D = TextToDate(S);
    if (D == NullDate) return S;
    return DateToText(D + Days);
}


// ---- Tree-view combo ----

// ---- Image combo ----
BEGIN_CLASS(TBarImageCombo, TBarCustomCombo)
    PROPERTY("Items", &TBarCustomCombo::Items, &TBarCustomCombo::SetItems)
    PROPERTY("Sorted", &TBarCustomCombo::Sorted, &TBarCustomCombo::SetSorted) DEFAULT(false)
    PROPERTY("ItemIndex", &TBarCustomCombo::ItemIndex, &TBarCustomCombo::SetItemIndex) NODEFAULT
    PROPERTY("ShowEditor", &TCustomBarCombo::ShowEditor, &TCustomBarCombo::SetShowEditor) DEFAULT(false)
    PROPERTY("ShowText", &TBarImageCombo::ShowText, &TBarImageCombo::SetShowText) DEFAULT(true)
    PROPERTY("Images", &TBarImageCombo::Images, &TBarImageCombo::SetImages)
END_CLASS

TBarImageCombo::TBarImageCombo(TComponent* Owner) : TBarCustomCombo(Owner) {
    FImageChangeLink = std::make_unique<TChangeLink>();
    // The change link reports altered images, while the notices asked for in SetImages report that
    // the list itself goes away. Both are needed.
    FImageChangeLink->OnChange.Bind(this, &TBarImageCombo::ImagesChanged);
    Glyph()->LoadFromResourceName(HInstance, QStringLiteral("BARIMAGECOMBO"));
    SetShowEditor(false);
}

TBarImageCombo::~TBarImageCombo() {
    if (FImages) {
        // The list may live longer than this combo and must not keep a pointer to the change link
        // that is about to be freed.
        FImages->UnRegisterChanges(FImageChangeLink.get());
        FImages->RemoveFreeNotification(this);
    }
}

void TBarImageCombo::SetImages(TCustomImageList* Value) {
    if (Value == FImages) return;
    // The old list is released completely before the new one is tied in, so no notice from it
    // arrives any more.
    if (FImages) {
        FImages->UnRegisterChanges(FImageChangeLink.get());
        FImages->RemoveFreeNotification(this);
    }
    FImages = Value;
    if (FImages) {
        FImages->RegisterChanges(FImageChangeLink.get());
        FImages->FreeNotification(this);
    }
    // During loading the controls are left alone, as the remaining properties are still to come.
    if (!ComponentState().Contains(csLoading)) UpdateImageControls();
}

void TBarImageCombo::ImagesChanged(TObject*) {
    if (!ComponentState().Contains(csLoading)) UpdateImageControls();
}

void TBarImageCombo::Notification(TComponent* AComponent, TOperation Operation) {
    TBarCustomCombo::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) {
        // The going list is not asked anything (it may be half destroyed); it drops its links itself.
        FImages = nullptr;
        // When the combo itself is being destroyed its controls are no longer updated.
        if (!ComponentState().Contains(csDestroying)) UpdateImageControls();
    }
}

void TBarImageCombo::UpdateImageControls() {
    for (TBarItemLink* L : FLinks)
        if (auto* C = dynamic_cast<TBarImageComboControl*>(L->Control())) C->ImagesResized();
}

void TBarImageCombo::DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State) {
    TCanvas* C = GetCanvas();
    if (OnDrawItem || !FImages || !C) {
        TBarCustomCombo::DrawItem(Index, Rect, State);
        return;
    }
    C->FillRect(Rect);
    const int W = FImages->Width(), H = FImages->Height();
    TRect Box;
    // With text the image stands at the left edge; without it the image is centred.
    Box.Left = FShowText ? Rect.Left + 1 : (Rect.Left + Rect.Right - W) / 2;
    Box.Top = (Rect.Top + Rect.Bottom - H) / 2;
    Box.Right = Box.Left + W;
    Box.Bottom = Box.Top + H;
    // The edited value, -1, has no image of its own.
    const Integer Image = Index < 0 ? -1 : ImageIndexes(Index);
    if (Image >= 0 && Image < FImages->Count())
        FImages->Draw(C, Box.Left, Box.Top, Image, true);
    else if (!GetEditingLink())
        Box.Right = Box.Left;  // no image: the text moves left, unless the edited value keeps its place
    if (FShowText) {
        const String S = Index < 0 ? FText : FItems->Strings(Index);
        C->TextOut(Box.Right + 2, (Rect.Top + Rect.Bottom - C->TextHeight(S)) / 2, S);
    }
    if (State.Contains(odFocused)) C->DrawFocusRect(Rect);
}

void TBarImageCombo::DoClick() {
    // The base handles the click first. The list dialog is the default action and does not appear
    // if a handler is set or the combo is read-only.
    TBarCustomCombo::DoClick();
    if (OnClick || ReadOnly()) return;
    std::unique_ptr<TForm> F = NewComboDialog(BarManager(), LoadStr(10558));
    F->SetBorderStyle(bsDialog);
    // A one-pixel bitmap provides a canvas for measuring with the form's font before any window
    // exists.
    TBitmap Probe;
    Probe.SetSize(1, 1);
    Probe.Canvas()->Font()->Assign(F->Font());
    const TSize Zero = Probe.Canvas()->TextExtent(QStringLiteral("0"));
    // All distances come from the size of the digit 0. At 7 x 13 a button is 84 wide and 22 high,
    // since 13 * 5 / 3 is rounded, and the margin is 5.
    const int BW = 12 * Zero.cx, BH = MulDiv(Zero.cy, 5, 3), M = BH / 4;
    auto* List = new TListBox(F.get());
    List->SetParent(F.get());
    List->SetStyle(lbOwnerDrawVariable);
    List->Items()->Assign(FItems.get());
    // The rows are drawn by the combo's own drawing code on the canvas of this list, so they look
    // as in the drop-down.
    List->OnDrawItem = [this, List](TWinControl*, Integer Index, TRect Rect, TOwnerDrawState State) {
        DrawItemOn(List->Canvas(), Index, Rect, State);
    };
    List->OnMeasureItem = [this, List](TWinControl*, Integer Index, Integer& Height) {
        TBitmap B;
        B.SetSize(1, 1);
        B.Canvas()->Font()->Assign(List->Font());
        Height = MeasureItemOn(B.Canvas(), Index);
    };
    // F is caught by reference, which holds because the list belongs to the form and goes with it.
    List->OnDblClick = [&F](TObject*) { F->SetModalResult(mrOk); };
    // The window has to exist before the difference between outer and client size is read below.
    List->HandleNeeded();
    const int N = std::min(int(FItems->Count()), int(FDropDownCount));
    int ClientH = 0;
    {
        TBitmap B;
        B.SetSize(1, 1);
        B.Canvas()->Font()->Assign(List->Font());
        // The height of the first row stands for all of them.
        ClientH = MeasureItemOn(B.Canvas(), 0) * N;
    }
    const int Frame = List->Height() - List->ClientHeight();
    // At least high enough for the two buttons and the gap between them: 5 + 44 = 49 with the
    // sizes above.
    const int ListH = std::max(ClientH + Frame, M + 2 * BH);
    const int ListW = GetDropDownWidth() - 4 + (List->Width() - List->ClientWidth());
    List->SetBounds(M, M, ListW, ListH);
    TButton* Ok = AddDialogButton(F.get(), LoadStr(10553), mrOk);
    TButton* Cancel = AddDialogButton(F.get(), LoadStr(10554), mrCancel);
    // Three margins: left of the list, between list and buttons, and right of the buttons.
    const int CW = ListW + BW + 3 * M;
    F->SetFormClientWidth(CW);
    F->SetFormClientHeight(ListH + 2 * M);
    Ok->SetBounds(CW - M - BW, M, BW, BH);
    Cancel->SetBounds(CW - M - BW, M + BH + M, BW, BH);
    List->SetItemIndex(FItemIndex);
    // Set while the dialog is shown and cleared on both ways out, as the list is destroyed with
    // the form.
    FDialogList = List;
    TModalResult R = mrCancel;
    try {
        R = F->ShowModal();
    } catch (...) {
        FDialogList = nullptr;
        throw;
    }
    FDialogList = nullptr;
    if (R == mrOk) SetItemIndex(List->ItemIndex());
}

void TBarImageCombo::MeasureItem(Integer Index, Integer& Height) {
    TBarCustomCombo::MeasureItem(Index, Height);
    // Room for the image with a pixel above and below; a measuring handler has the last word.
    if (!OnMeasureItem && FImages) Height = std::max(Height, Integer(FImages->Height() + 2));
}

void TBarImageCombo::MeasureItemWidth(Integer Index, Integer& Width) {
    TBarCustomCombo::MeasureItemWidth(Index, Width);
    if (!FImages) return;
    // Without text only the image counts, so the measured text width is thrown away.
    if (!FShowText) Width = 0;
    Width += FImages->Width() + 2;
}

void TBarImageCombo::SetShowText(bool Value) {
    if (FShowText == Value) return;
    FShowText = Value;
    RepaintControls();
}

// The object slot holds the image number plus one, so an empty slot reads as -1, no image, and
// image 3 is kept as 4. The slot is a number and must not be followed as a pointer.
Integer TBarImageCombo::ImageIndexes(Integer Index) const {
    if (Index < 0 || Index >= FItems->Count()) return -1;
    return Integer(reinterpret_cast<std::intptr_t>(FItems->Objects(Index))) - 1;
}

void TBarImageCombo::SetImageIndexes(Integer Index, Integer Value) {
    if (Index < 0 || Index >= FItems->Count()) return;
    FItems->SetObjects(Index, reinterpret_cast<TObject*>(std::intptr_t(Value) + 1));
    // Only the chosen row is visible on the bar; other rows are read when the list drops down.
    if (Index == FItemIndex) RepaintControls();
}

void TBarImageCombo::DefineProperties(TFiler* Filer) {
    TBarCustomCombo::DefineProperties(Filer);
    // Stores the image numbers as a list in the order of the strings. Reading stops at the number
    // of strings, so Items has to be read before it; with fewer values the remaining rows keep
    // theirs.
    Filer->DefineProperty(
        QStringLiteral("ImageIndexes"),
        [this](TReader* R) {
            R->ReadListBegin();
            int I = 0;
            while (!R->EndOfList() && I < FItems->Count()) SetImageIndexes(I++, R->ReadInteger());
            R->ReadListEnd();  // more values than strings: the reader's end-of-list error
        },
        [this](TWriter* W) {
            W->WriteListBegin();
            for (int I = 0; I < FItems->Count(); ++I) W->WriteInteger(ImageIndexes(I));
            W->WriteListEnd();
        },
        true);
}

IMPLEMENT_CLASS(TBarImageComboControl, TBarComboControl)

int TBarImageComboControl::CalcHeight() const {
    int H = TBarComboControl::CalcHeight();
    auto* Combo = dynamic_cast<TBarImageCombo*>(Item());
    // Room for the image and 3 pixels on either side. On a rotated bar the combo keeps its normal
    // height.
    if (Combo && Combo->Images() && !IsOnRotatedBar()) H = std::max(H, Combo->Images()->Height() + 6);
    return H;
}

void TBarImageComboControl::ImagesResized() { RecalcBar(); }

// ---- Toolbars list ----
BEGIN_CLASS(TBarToolbarsListItem, TCustomBarSubItem)
END_CLASS
IMPLEMENT_CLASS(TBarToolbarsListItemControl, TBarSubItemControl)

TBarSubMenuControl* TBarToolbarsListItemControl::CreateSubMenuControl() {
    TBarManager* M = BarManager();
    auto* S = dynamic_cast<TCustomBarSubItem*>(Item());
    // While customizing there is no submenu, because its contents are made by the program and not
    // by the user.
    if (!M || !S || !S->ItemLinks() || M->IsCustomizing()) return nullptr;
    FreeUnusedTemporaryItems();
    // The list is emptied and filled again at each opening, so it shows the bars as they are at
    // that moment.
    S->ItemLinks()->Clear();
    M->BuildToolbarsMenu(S->ItemLinks());
    return TBarSubItemControl::CreateSubMenuControl();
}

// ---- Spin edit ----
BEGIN_CLASS(TBarSpinEdit, TBarEdit)
    PROPERTY("ValueType", &TBarSpinEdit::ValueType, &TBarSpinEdit::SetValueType) DEFAULT(svtInteger)
    PROPERTY("Increment", &TBarSpinEdit::Increment, &TBarSpinEdit::SetIncrement) STORED(&TBarSpinEdit::IsIncrementStored)
    PROPERTY("MaxValue", &TBarSpinEdit::MaxValue, &TBarSpinEdit::SetMaxValue) STORED(&TBarSpinEdit::IsMaxValueStored)
    PROPERTY("MinValue", &TBarSpinEdit::MinValue, &TBarSpinEdit::SetMinValue) STORED(&TBarSpinEdit::IsMinValueStored)
    PROPERTY("Prefix", &TBarSpinEdit::Prefix, &TBarSpinEdit::SetPrefix)
    PROPERTY("PrefixPlace", &TBarSpinEdit::PrefixPlace, &TBarSpinEdit::SetPrefixPlace) DEFAULT(ppEnd)
    PROPERTY("Value", &TBarSpinEdit::Value, &TBarSpinEdit::SetValue) STORED(&TBarSpinEdit::IsValueStored)
    EVENT("OnButtonClick", &TBarSpinEdit::OnButtonClick)
END_CLASS

TBarSpinEdit::TBarSpinEdit(TComponent* Owner) : TBarEdit(Owner) { FText = QStringLiteral("0"); }

// Cuts towards zero and does not round: 2.7 becomes 2 and -2.7 becomes -2.
Extended TBarSpinEdit::NormalizeValue(Extended X) const { return FValueType == svtInteger ? std::trunc(X) : X; }

Extended TBarSpinEdit::CheckValue(Extended X) const {
    X = NormalizeValue(X);
    if (LimitsActive()) {
        if (X < FMinValue) X = FMinValue;
        if (X > FMaxValue) X = FMaxValue;
    }
    return X;
}

// Takes out the first occurrence wherever it stands, so the text reads correctly with the prefix
// at either end. With "%" the text "50%" becomes "50".
String TBarSpinEdit::RemovePrefix(const String& S) const {
    if (FPrefix.isEmpty()) return S;
    String R = S;
    const qsizetype P = R.indexOf(FPrefix);
    if (P >= 0) R.remove(P, FPrefix.size());
    return R;
}

// In spite of its name the prefix may also stand behind the number; PrefixPlace decides.
String TBarSpinEdit::AddPrefix(const String& S) const { return FPrefixPlace == ppStart ? FPrefix + S : S + FPrefix; }

// X is written only on success, so callers can keep their own default. In whole-number mode a text
// with a fraction is refused and not cut.
bool TBarSpinEdit::TryConvert(const String& T, Extended& X) const {
    if (FValueType == svtFloat) {
        double D = 0;
        if (!TryStrToFloat(T, D)) return false;
        X = D;
        return true;
    }
    Int64 I = 0;
    if (!TryStrToInt64(T, I)) return false;
    X = Extended(I);
    return true;
}

Extended TBarSpinEdit::TextToValue(const String& S) const {
    Extended X = 0;
    // Unreadable text counts as the lowest value.
    return TryConvert(RemovePrefix(S), X) ? X : FMinValue;
}

String TBarSpinEdit::ValueToText(Extended X) const {
    if (FValueType == svtFloat) return AddPrefix(FloatToStr(X));
    return AddPrefix(QString::number(qint64(std::trunc(X))));
}

void TBarSpinEdit::SetText(const String& Value) {
    const String T = RemovePrefix(Value);
    Extended X = 0;
    // Text that is no number is ignored and the old value stays. A readable one is limited and
    // written again in the standard form.
    if (!TryConvert(T, X)) return;
    TBarEdit::SetText(ValueToText(CheckValue(X)));
}

void TBarSpinEdit::SetValue(Extended X) {
    const Extended C = CheckValue(X);
    // The text is compared as well as the value, so a text that means the same number but looks
    // different is still put into the standard form.
    if (C != Value() || FText != ValueToText(C)) TBarEdit::SetText(ValueToText(C));
}

Extended TBarSpinEdit::GetCurValue() const { return TextToValue(GetCurrentText()); }

// Works on the text being edited, while SetValue changes the stored one.
void TBarSpinEdit::SetCurValue(Extended X) {
    const Extended C = CheckValue(X);
    if (C != GetCurValue()) SetCurrentText(ValueToText(C));
}

void TBarSpinEdit::DoButtonClick(TBarSpinEditButton Button) {
    // The limits apply in SetCurValue, so a step past the maximum stops there. The button event is
    // raised even when the value did not move.
    if (Button == sebUp) SetCurValue(GetCurValue() + FIncrement);
    if (Button == sebDown) SetCurValue(GetCurValue() - FIncrement);
    if (OnButtonClick) OnButtonClick(this, Button);
}

void TBarSpinEdit::SetIncrement(Extended X) {
    X = NormalizeValue(X);
    // In whole-number mode 0.5 has already been cut to 0 and becomes 1; in float mode 0.5 stays
    // and only zero or less becomes 1.
    if (FValueType == svtInteger ? X < 1 : X <= 0) X = 1;
    FIncrement = X;
}

void TBarSpinEdit::SetMaxValue(Extended X) {
    X = NormalizeValue(X);
    if (X == FMaxValue) return;
    FMaxValue = X;
    // The limits never cross: setting the maximum to -5 with a minimum of 0 moves the minimum to
    // -5 too.
    if (X < FMinValue) FMinValue = X;
    // The stored value and the one being edited are both brought inside the new limits.
    SetValue(CheckValue(Value()));
    SetCurValue(CheckValue(GetCurValue()));
}

void TBarSpinEdit::SetMinValue(Extended X) {
    X = NormalizeValue(X);
    if (X == FMinValue) return;
    FMinValue = X;
    // A minimum above the maximum pulls the maximum up with it, the mirror of SetMaxValue.
    if (X > FMaxValue) FMaxValue = X;
    SetValue(CheckValue(Value()));
    SetCurValue(CheckValue(GetCurValue()));
}

void TBarSpinEdit::SetPrefix(const String& S) {
    if (FPrefix == S) return;
    // The value is read while the old prefix is still set, because the text contains that one.
    // Read afterwards, the old prefix would stay in the text and spoil the number.
    const Extended V = Value();
    FPrefix = S;
    TBarEdit::SetText(ValueToText(V));
}

void TBarSpinEdit::SetPrefixPlace(TBarSpinEditPrefixPlace P) {
    if (FPrefixPlace == P) return;
    const Extended V = Value();
    FPrefixPlace = P;
    TBarEdit::SetText(ValueToText(V));
}

void TBarSpinEdit::SetValueType(TBarSpinEditValueType T) {
    if (FValueType == T) return;
    // Both values are read under the old type. After the switch "2.5" would no longer be readable
    // as a whole number and would count as the minimum.
    const Extended V = Value(), Cur = GetCurValue();
    FValueType = T;
    if (T == svtInteger) {
        // Going to whole numbers cuts the step, the limits and the values in turn, the limits
        // before the values that are checked against them. Going to float needs no change, as
        // whole numbers are valid there.
        SetIncrement(FIncrement);
        FMinValue = NormalizeValue(FMinValue);
        FMaxValue = NormalizeValue(FMaxValue);
        TBarEdit::SetText(ValueToText(CheckValue(V)));
        SetCurValue(Cur);
    }
}

namespace {
// Gives null when nothing is being edited or when the edited link has another kind of control.
TBarSpinEditControl* EditingSpinControl(const TBarSpinEdit* E) {
    TBarItemLink* L = E->GetEditingLink();
    return L ? dynamic_cast<TBarSpinEditControl*>(L->Control()) : nullptr;
}
}  // namespace

// The keyboard's own repetition steps once per repeated key; a button held with the mouse wins.
void TBarSpinEdit::KeyDown(Word& Key, TShiftState Shift) {
    TBarEdit::KeyDown(Key, Shift);
    if ((Key == VK_UP || Key == VK_DOWN) && GetEditingLink() && !ReadOnly()) {
        TBarSpinEditControl* C = EditingSpinControl(this);
        // A running timer means that the mouse holds a button, and the key then does not step.
        if (!C || !C->RepeatTimer()) {
            if (C) C->SetPressedButton(Key == VK_UP ? sebUp : sebDown);
            DoButtonClick(Key == VK_UP ? sebUp : sebDown);
        }
        // The key is used up in both cases, so the editor does not move the caret with it.
        Key = 0;
    }
}

void TBarSpinEdit::KeyUp(Word& Key, TShiftState Shift) {
    // The button lit by the key goes up again, unless the mouse is holding one.
    TBarEdit::KeyUp(Key, Shift);
    if (Key == VK_UP || Key == VK_DOWN)
        if (TBarSpinEditControl* C = EditingSpinControl(this); C && !C->RepeatTimer()) C->SetPressedButton(sebNone);
}

void TBarSpinEdit::KeyPress(QChar& Key) {
    TBarEdit::KeyPress(Key);
    // Lets through backspace, digits, a minus if the minimum is negative, and the decimal
    // separator in float mode. Another character becomes 0, which drops it.
    const char16_t C = Key.unicode();
    const bool Ok = C == 8 || (C >= u'0' && C <= u'9') || (C == u'-' && FMinValue < 0) ||
                    (FValueType == svtFloat && Key == DecimalSeparator);
    if (!Ok) Key = QChar(0);
}

IMPLEMENT_CLASS(TBarSpinEditControl, TBarEditControl)

int TBarSpinEditControl::ButtonsWidth(int W, int H) {
    // For a height of 20, A is (10 - 2) / 2 = 4 and the width 4 * 4 + 3 = 19. It counts only below
    // half the control's width, so 30 pixels give 0, no buttons. Draw must use the same formula.
    const int A = (H / 2 - 2) / 2;
    const int Bw = 4 * A + 3;
    return Bw < W / 2 ? Bw : 0;
}

TBarSpinEditControl::~TBarSpinEditControl() { StopRepeat(); }

// Remembers which button is held and shows it down. SetButtonDown alone can raise it again without
// forgetting which one it was.
void TBarSpinEditControl::SetPressedButton(TBarSpinEditButton B) {
    if (B == FPressedButton) return;
    FPressedButton = B;
    SetButtonDown(B != sebNone);
}

void TBarSpinEditControl::SetButtonDown(bool D) {
    if (D == FButtonDown) return;
    FButtonDown = D;
    Repaint();
}

void TBarSpinEditControl::StopRepeat() {
    // The field holds the number of the running timer, so the same call ends either the first or
    // the repeating one.
    if (FRepeatTimer && FHandle) KillTimer(FHandle, FRepeatTimer);
    FRepeatTimer = 0;
}

void TBarSpinEditControl::ReleaseButton() {
    // Releasing the capture sends WM_CAPTURECHANGED at once, which may enter this method again.
    // The capture is gone by then, so the inner call just finishes the work and the outer one
    // finds nothing left to do.
    if (FHandle && GetCapture() == FHandle) ReleaseCapture();
    SetPressedButton(sebNone);
    StopRepeat();
}

TBarSpinEditButton TBarSpinEditControl::ButtonAtPos(TPoint P) const {
    auto* E = dynamic_cast<TBarSpinEdit*>(Item());
    if (!E || E->ReadOnly() || !FHandle || !FParent || !FParent->HandleAllocated()) return sebNone;
    // The mouse position is relative to the editor window, while the rectangle was recorded in the
    // bar window's coordinates.
    MapWindowPoints(FHandle, FParent->Handle(), &P, 1);
    const TRect& B = FButtonsRect;
    if (IsRectEmpty(&B) || P.X < B.Left || P.X >= B.Right || P.Y < B.Top || P.Y >= B.Bottom) return sebNone;
    // The upper half of the rectangle is the up button, the lower half the down button.
    return P.Y < (B.Top + B.Bottom) / 2 ? sebUp : sebDown;
}

void TBarSpinEditControl::Draw(const TRect& Rect, int PaintType) {
    TRect R = Rect;
    // With a height of 20, A is 4, the arrow is 7 wide and the buttons take 19. If that is half
    // the width or more, they are left out.
    const int A = (R.Height() / 2 - 2) / 2, Base = 2 * A - 1;
    int W = 4 * A + 3;
    if (W < R.Width() / 2) R.Right -= W;
    else W = 0;
    // Cleared before drawing, so a control now too narrow for buttons has nothing left to hit.
    FButtonsRect = TRect();
    TBarEditControl::Draw(R, PaintType);
    if (W <= 0 || !FParent) return;
    HDC Dc = FParent->Canvas()->Handle();
    // One column of background on each side separates the buttons from the editor and from the
    // edge; 17 of the 19 pixels remain for them.
    const TRect First(R.Right, R.Top, R.Right + 1, R.Bottom), Last(R.Right + W - 1, R.Top, R.Right + W, R.Bottom);
    FillRect(Dc, &First, FParent->BackgroundBrush());
    FillRect(Dc, &Last, FParent->BackgroundBrush());
    FButtonsRect = TRect(R.Right + 1, R.Top, R.Right + W - 1, R.Bottom);
    const int H = R.Height() / 2;
    const bool Flat = IsFlat(), Selected = IsSelected(), Enabled = GetEnabled();
    for (TBarSpinEditButton B : {sebUp, sebDown}) {
        // In the flat look the upper button is one pixel higher, so its lower line and the upper
        // line of the other fall together.
        TRect Box = B == sebUp ? TRect(FButtonsRect.Left, R.Top, FButtonsRect.Right, R.Top + H + (Flat ? 1 : 0))
                               : TRect(FButtonsRect.Left, R.Top + H, FButtonsRect.Right, R.Bottom);
        const bool Pressed = FPressedButton == B && FButtonDown;
        DrawSelectionFrame(Dc, Box, Pressed, Selected);
        // Box is now the interior.
        int X = Box.Left + A, Y = (Box.Top + Box.Bottom - A) / 2 + (B == sebUp ? A - 1 : 0);
        if (Pressed && !Flat) ++X, ++Y;
        auto Arrow = [&](int DX, COLORREF C) {
            // The tip lies half the base above or below it, 3 pixels for a base of 7, which gives
            // sides at 45 degrees.
            const int Tip = B == sebUp ? -Base / 2 : Base / 2;
            POINT Pts[3] = {{X + DX, Y + DX}, {X + DX + Base - 1, Y + DX}, {X + DX + Base / 2, Y + DX + Tip}};
            HPEN Pen = CreatePen(PS_SOLID, 1, C);
            HBRUSH Brush = CreateSolidBrush(C);
            HGDIOBJ OP = SelectObject(Dc, Pen), OB = SelectObject(Dc, Brush);
            Polygon(Dc, Pts, 3);
            // The old pen and brush go back first, as GDI objects must not be deleted while
            // selected.
            SelectObject(Dc, OP);
            SelectObject(Dc, OB);
            DeleteObject(Pen);
            DeleteObject(Brush);
        };
        if (Enabled) {
            Arrow(0, GetSysColor(COLOR_BTNTEXT));
        } else {
            if (!Flat) Arrow(1, GetSysColor(COLOR_BTNHIGHLIGHT));
            Arrow(0, GetSysColor(COLOR_BTNSHADOW));
        }
    }
}

// A held button steps at once, again after the double-click time, then every 100 ms while the pointer
// stays over it.
LRESULT TBarSpinEditControl::EditWndProc(UINT Msg, WPARAM W, LPARAM L) {
    if (Msg == WM_TIMER && (W == 1 || W == 2) && FHandle) {
        if (W == 1) {
            // Timer 1 ends the waiting time and steps nothing itself; it starts timer 2, which
            // does the stepping.
            KillTimer(FHandle, 1);
            FRepeatTimer = SetTimer(FHandle, 2, 100, nullptr) ? 2 : 0;
        } else if (FButtonDown) {
            // The timer goes on while the pointer is off the button, but steps only while the
            // button is shown down.
            if (auto* E = dynamic_cast<TBarSpinEdit*>(Item())) E->DoButtonClick(FPressedButton);
        }
        return 0;
    }
    // The base handling may close the editor. The window is compared and tested before the members
    // are used again.
    const HWND Own = FHandle;
    const LRESULT R = TBarEditControl::EditWndProc(Msg, W, L);
    if (!Own || FHandle != Own || !IsWindow(Own)) return R;
    switch (Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (FPressedButton == sebNone) {
            SetPressedButton(ButtonAtPos(TPoint(GET_X_LPARAM(L), GET_Y_LPARAM(L))));
            if (FPressedButton != sebNone) {
                // With the capture the release of the mouse button arrives here even outside the
                // window.
                SetCapture(FHandle);
                if (auto* E = dynamic_cast<TBarSpinEdit*>(Item())) E->DoButtonClick(FPressedButton);
                StopRepeat();
                // The waiting time is 100 ms shorter than the double-click time because timer 2
                // adds its first 100 ms: with 500 the timer runs 400, and the second step comes at
                // 500.
                FRepeatTimer = SetTimer(FHandle, 1, std::max<UINT>(1, GetDoubleClickTime() - 100), nullptr) ? 1 : 0;
            }
        }
        break;
    case WM_MOUSEMOVE:
        // Off the button it is shown raised but stays the held one, so coming back presses it
        // again.
        if (FRepeatTimer && FPressedButton != sebNone)
            SetButtonDown(ButtonAtPos(TPoint(GET_X_LPARAM(L), GET_Y_LPARAM(L))) == FPressedButton);
        break;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (FRepeatTimer) ReleaseButton();
        break;
    case WM_KILLFOCUS:
        if (FPressedButton != sebNone) ReleaseButton();
        break;
    default:
        break;
    }
    return R;
}

// ---- Control container ----
BEGIN_CLASS(TBarControlContainerItem, TBarItem)
    PROPERTY("Control", &TBarControlContainerItem::Control, &TBarControlContainerItem::SetControl)
END_CLASS

TBarControlContainerItem::TBarControlContainerItem(TComponent* Owner) : TBarItem(Owner) {
    // The hosted control lives in this borderless form. The form, and not the control, is moved
    // between bar windows, so the control keeps one parent.
    FHolderForm = new TForm(nullptr, TCustomForm::TCreateNew{});
    FHolderForm->AfterConstruction();
    FHolderForm->SetBorderStyle(bsNone);
}

TBarControlContainerItem::~TBarControlContainerItem() {
    // The control is given back before the holder is freed, as the holder would otherwise take it
    // along. The holder in turn leaves the bar window first.
    SetControl(nullptr);
    if (FHolderForm && FHolderForm->HandleAllocated()) ::SetParent(FHolderForm->Handle(), nullptr);
    FreeAndNil(FHolderForm);
}

void TBarControlContainerItem::SetControl(TControl* Value) {
    // The search runs before anything is changed, so the exception leaves this item as it was.
    // Without a manager there are no other items to compare with.
    if (Value && FBarManager) {
        for (int I = 0; I < FBarManager->ItemCount(); ++I) {
            auto* Other = dynamic_cast<TBarControlContainerItem*>(FBarManager->GetItem(I));
            if (Other && Other != this && Other->FControl == Value)
                throw Exception(QStringLiteral(
                    "You cannot assign the same control to more than one TBarControlContainerItem."));
        }
    }
    if (Value == FControl) return;
    if (FControl) {
        // The control gets back the window procedure that was found when it was taken.
        FControl->WindowProc = FSavedWindowProc;
        FSavedWindowProc = nullptr;
        FControl->RemoveFreeNotification(this);
        const bool Designing = FBarManager && FBarManager->Designing();
        // A control being destroyed is not given another parent, and at design time it keeps the
        // one it has, since it was not moved into the holder.
        if (!FControl->ComponentState().Contains(csDestroying) && !Designing) FControl->SetParent(nullptr);
    }
    FControl = Value;
    if (FControl) {
        FControl->FreeNotification(this);
        FSavedWindowProc = FControl->WindowProc;
        FControl->WindowProc = [this](TMessage& M) { HookedWindowProc(M); };
        // The size at the start is remembered, so that a first size message without a real change
        // does not cause a layout.
        FKnownControlSize = TSize(FControl->Width(), FControl->Height());
    }
    SizeChanged();
}

// The hosted control's messages: a size changed from outside makes the bars make room for it.
void TBarControlContainerItem::HookedWindowProc(TMessage& M) {
    TControl* C = FControl;
    // The control handles its message first. That may have replaced or removed it here, so the
    // pointer is compared with the one from before.
    if (FSavedWindowProc) FSavedWindowProc(M);
    // FPlacing is above zero while PlaceControl sets the size. Reacting to that would ask for a
    // layout, which places the control again, and so on without end.
    if (!C || C != FControl || FPlacing > 0) return;
    if (M.Msg != WM_SIZE && !(M.Msg == WM_WINDOWPOSCHANGED && M.LParam == 0)) return;
    const TSize Now(C->Width(), C->Height());
    // Only a real difference from the last known size asks for a layout, as size messages also
    // arrive without one.
    if (Now.cx == FKnownControlSize.cx && Now.cy == FKnownControlSize.cy) return;
    FKnownControlSize = Now;
    SizeChanged();
}

void TBarControlContainerItem::Notification(TComponent* AComponent, TOperation Operation) {
    TBarItem::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FControl) {
        // The going control gets its own procedure back before the pointer is dropped, as the hook
        // refers to this item.
        FControl->WindowProc = FSavedWindowProc;
        FSavedWindowProc = nullptr;
        FControl = nullptr;
        SizeChanged();
    }
}

void TBarControlContainerItem::SetName(const String& NewName) {
    TBarItem::SetName(NewName);
    if (!FControl && !ComponentState().Contains(csLoading)) SizeChanged();  // the place holder shows the name
}

// Called when a control of this item is destroyed. The holder leaves the bar window, so that it is
// not destroyed together with that window.
void TBarControlContainerItem::HideWindowedControl(TBarItemControl* ItemControl) {
    auto* C = dynamic_cast<TBarControlContainerControl*>(ItemControl);
    if (!C || !C->CanHost() || !FHolderForm) return;
    FHolderForm->Hide();
    if (FHolderForm->HandleAllocated()) ::SetParent(FHolderForm->Handle(), nullptr);
}

IMPLEMENT_CLASS(TBarControlContainerControl, TBarItemControl)

TBarControlContainerControl::~TBarControlContainerControl() {
    if (TBarControlContainerItem* I = ContainerItem()) I->HideWindowedControl(this);
}

TBarControlContainerItem* TBarControlContainerControl::ContainerItem() const {
    return dynamic_cast<TBarControlContainerItem*>(Item());
}

// At design time the control stays on its own form and the bar shows a placeholder.
bool TBarControlContainerControl::CanHost() const {
    TBarControlContainerItem* I = ContainerItem();
    TBarManager* M = BarManager();
    return I && I->Control() && !(M && M->Designing());
}

// Asks the window system for the holder's present parent and keeps no flag of its own, as another
// link of the item may have taken the holder away.
bool TBarControlContainerControl::IsHostingHere() const {
    TBarControlContainerItem* I = ContainerItem();
    return I && I->Control() && I->FHolderForm && I->FHolderForm->HandleAllocated() && FParent &&
           FParent->HandleAllocated() && GetParent(I->FHolderForm->Handle()) == FParent->Handle();
}

// Moves the holder into this bar window, over the item's rectangle, and lets the control fill it.
// Called from Draw, so the control follows the layout.
void TBarControlContainerControl::PlaceControl() {
    if (!CanHost() || !FParent) return;
    TBarControlContainerItem* I = ContainerItem();
    TForm* Holder = I->FHolderForm;
    TBarScopedValue<bool> Placing(FPlacingControl, true);
    // Counted and not just set, so a nested call does not clear it too early. It is taken back on
    // both ways out.
    ++I->FPlacing;
    try {
        const TRect R = ItemLink() ? ItemLink()->ItemRect : TRect();
        const bool HasRect = !IsRectEmpty(&R);
        Holder->HandleNeeded();
        // The holder moves here if this link has a place or is the only one. With several links
        // one without a place must not take the control away from the bar that shows it.
        if ((HasRect || I->GetLinkCount() == 1) && GetParent(Holder->Handle()) != FParent->Handle())
            ::SetParent(Holder->Handle(), FParent->Handle());
        if (HasRect || IsHostingHere()) Holder->SetBounds(R.Left, R.Top, R.Width(), R.Height());
        TControl* C = I->Control();
        if (C->Parent() != Holder) C->SetParent(Holder);
        if (HasRect) {
            C->SetBounds(0, 0, Holder->ClientWidth(), Holder->ClientHeight());
            C->SetVisible(true);
        }
        LOGBRUSH LB{};
        // The holder takes the colour of the bar's brush, so it does not show up as a block around
        // the control.
        if (GetObject(FParent->BackgroundBrush(), sizeof(LB), &LB)) Holder->SetColor(TColor(LB.lbColor));
        Holder->SetVisible(true);
    } catch (...) {
        --I->FPlacing;
        throw;
    }
    --I->FPlacing;
}

void TBarControlContainerControl::ParentWindowDestroying() {
    TBarControlContainerItem* I = ContainerItem();
    // A bar window that does not have the holder must leave it alone; it may be in use on another
    // bar.
    if (!I || !IsHostingHere()) return;
    if (!dynamic_cast<TWinControl*>(I->Control())) return;
    // The holder takes the control's window out of the going bar window (kept, not destroyed).
    I->FHolderForm->Hide();
    ::SetParent(I->FHolderForm->Handle(), nullptr);
}

bool TBarControlContainerControl::CanSelect() const {
    TBarManager* M = BarManager();
    return M && M->Designing();
}

int TBarControlContainerControl::CalcHeight() const {
    TBarControlContainerItem* I = ContainerItem();
    // The hosted control's own size decides. The rest is for the placeholder.
    if (I && I->Control()) return I->Control()->Height();
    if (!FParent) return 0;
    int H = FParent->ItemHeight;
    if (IsOnToolbar() && BarManager()) H = std::max(H, BarManager()->DefaultButtonHeight());
    return H;
}

int TBarControlContainerControl::CalcWidth() const {
    TBarControlContainerItem* I = ContainerItem();
    if (I && I->Control()) return I->Control()->Width();
    if (!FParent || !I) return 0;
    const String N = StripAccelerators(I->Name());
    LOGFONT LF{};
    GetObject(FParent->ItemFontHandle(), sizeof(LF), &LF);
    // Font height in points at 96 dots per inch, rounded: a height of 11 gives (792 + 48) / 96 =
    // 8. It serves as the spare room beside the name.
    const int Points = (std::abs(int(LF.lfHeight)) * 72 + 48) / 96;
    if (!IsOnToolbar()) return FParent->TextSize(N).cx + 2 * FParent->ItemHeight + 6 + (IsFlat() ? 9 : 0);
    return FParent->TextSize(N).cx + Points;
}

void TBarControlContainerControl::Draw(const TRect& Rect, int PaintType) {
    TBarControlContainerItem* I = ContainerItem();
    if (!I || !FParent || IsRectEmpty(&Rect)) return;
    TBarManager* M = BarManager();
    // In normal running nothing is painted, as the control in the holder draws itself.
    if (I->Control() && !(M && M->Designing())) {
        PlaceControl();
        return;
    }
    HDC Dc = FParent->Canvas()->Handle();
    TRect R = Rect;
    DrawDesignPlaceholder(Dc, R, FParent->BackgroundBrush());
    const String Text = I->Control() ? LoadStr(10561) + I->Control()->Name() : I->Name();
    DrawItemCaption(this, Dc, Text, IsFlat(), true, PaintType == ptRotated, false, true, 1, R);
}

// ---- Progress bar ----
BEGIN_CLASS(TBarProgressItem, TBarStatic)
    PROPERTY("Max", &TBarProgressItem::Max, &TBarProgressItem::SetMax) DEFAULT(100)
    PROPERTY("Min", &TBarProgressItem::Min, &TBarProgressItem::SetMin) DEFAULT(0)
    PROPERTY("Position", &TBarProgressItem::Position, &TBarProgressItem::SetPosition) DEFAULT(0)
    PROPERTY("Smooth", &TBarProgressItem::Smooth, &TBarProgressItem::SetSmooth) DEFAULT(false)
    PROPERTY("Step", &TBarProgressItem::Step, &TBarProgressItem::SetStep) NODEFAULT
END_CLASS

TBarProgressItem::TBarProgressItem(TComponent* Owner) : TBarStatic(Owner) { FBorderStyle = sbsLowered; }

void TBarProgressItem::SetMax(Integer V) {
    // A maximum below the minimum pulls the minimum along: with 0 to 100, setting -10 gives -10 to
    // -10.
    if (V != FMax) SetRange(V < FMin ? V : FMin, V);
}
void TBarProgressItem::SetMin(Integer V) {
    // The mirror case: a minimum of 150 with 0 to 100 gives 150 to 150.
    if (V != FMin) SetRange(V, FMax > V ? FMax : V);
}

void TBarProgressItem::SetRange(Integer A, Integer B) {
    if (A == FMin && B == FMax) return;
    FMin = A;
    FMax = B;
    // While loading, the raw values are kept, as the other limit may still be to come; Loaded puts
    // them in order.
    if (ComponentState().Contains(csLoading)) return;
    if (FMax < FMin) FMin = FMax;
    // The position is brought into the new range at once, so the drawing can rely on it.
    if (FPosition < FMin)
        FPosition = FMin;
    else if (FPosition > FMax)
        FPosition = FMax;
    RepaintProgress();
}

void TBarProgressItem::SetPosition(Integer V) {
    // No limiting during loading: a position of 150 may be read before a maximum of 200.
    if (!ComponentState().Contains(csLoading)) V = V < FMin ? FMin : V > FMax ? FMax : V;
    if (V == FPosition) return;
    FPosition = V;
    RepaintProgress();
}

void TBarProgressItem::RepaintProgress() {
    if (ComponentState().Contains(csLoading)) return;
    // Only the bar's own rectangle is invalidated; caption and border do not depend on the
    // position.
    for (TBarItemLink* L : FLinks)
        if (auto* C = dynamic_cast<TBarProgressControl*>(L->Control())) C->InvalidateProgress();
}

void TBarProgressItem::SetSmooth(bool V) {
    if (V == FSmooth) return;
    FSmooth = V;
    RepaintProgress();
}

void TBarProgressItem::Loaded() {
    TBarStatic::Loaded();
    // Values read in any order: the invariant holds once all are in.
    if (FMax < FMin) FMin = FMax;
    FPosition = FPosition < FMin ? FMin : FPosition > FMax ? FMax : FPosition;
}

IMPLEMENT_CLASS(TBarProgressControl, TBarStaticControl)

int TBarProgressControl::CalcBoxWidth() const {
    int W = TBarStaticControl::CalcBoxWidth();
    TBarStatic* S = StaticItem();
    // An automatic width reserves 150 for the bar and the gaps around it: 2 after a caption, or 4
    // without one. ProgressRect counts with the same numbers.
    if (S && S->Width() == 0) W += 150 + (S->ShowCaption() ? 2 : 4);
    return W;
}

// Worked out from the link's rectangle and the settings, so it can be used for invalidating
// without drawing. DrawContent uses the same result.
TRect TBarProgressControl::ProgressRect() const {
    TBarStatic* S = StaticItem();
    TBarItemLink* Link = ItemLink();
    if (!S || !Link || !FParent) return TRect();
    const TRect R = Link->ItemRect;
    const bool Rotated = IsOnRotatedBar();
    const int BW = BorderWidth();
    int L;
    if (S->Width() == 0 && GetAlign() != iaClient) {
        L = 150;
    } else {
        int E;
        if (!IsOnToolbar()) E = R.Width();
        else if (GetAlign() == iaClient) E = Rotated ? R.Height() : R.Width();
        else E = S->Width();
        // What caption and gaps leave free: a fixed width of 200 with 50 for the caption gives
        // 148. It does not go below zero.
        L = std::max(0, E - CalcNaturalWidth() - (S->ShowCaption() ? 2 : 4));
    }
    const int Across = Rotated ? R.Width() : R.Height();
    // Two thirds of the height inside the border. With 22 and a border of 1 this is 13; the
    // remainder of 9 is odd, so it becomes 14 and can be centred exactly.
    int T = MulDiv(Across - 2 * BW, 2, 3);
    if ((Across - T) % 2 != 0) ++T;
    const int D = BW + L + S->RightIndent() + 2;
    if (Rotated) {
        // The bar lies at the far end, at the bottom on a rotated bar and at the right otherwise,
        // before the right indent and the border.
        const int Left = (R.Left + R.Right - T) / 2, Top = R.Bottom - D;
        return TRect(Left, Top, Left + T, Top + L);
    }
    const int Left = R.Right - D, Top = (R.Top + R.Bottom - T) / 2;
    return TRect(Left, Top, Left + L, Top + T);
}

void TBarProgressControl::InvalidateProgress() {
    if (!FParent || !FParent->HandleAllocated()) return;
    const TRect P = ProgressRect();
    // The last argument leaves out erasing the background, since drawing covers the whole
    // rectangle; this avoids flicker.
    InvalidateRect(FParent->Handle(), &P, false);
}

void TBarProgressControl::DrawContent(HDC Dc, const TRect& R, int PaintType) {
    auto* Item = dynamic_cast<TBarProgressItem*>(StaticItem());
    if (!Item || !FParent) return;
    const TRect P = ProgressRect();
    // The static's own content around the bar.
    const int Saved = SaveDC(Dc);
    // The bar's rectangle is cut out of the clip region, so the static part does not paint over it
    // first; SaveDC and RestoreDC bring the old region back.
    ExcludeClipRect(Dc, P.Left, P.Top, P.Right, P.Bottom);
    DrawStaticContent(Dc, R, PaintType, false);
    RestoreDC(Dc, Saved);
    HBRUSH Back = FParent->BackgroundBrush();
    const bool Vertical = PaintType == ptRotated;
    const int Length = Vertical ? P.Height() : P.Width();
    const int Across = Vertical ? P.Width() : P.Height();
    const int Range = Item->Max() - Item->Min();
    // An empty range would mean dividing by zero and gives an empty bar. With length 150 and 30
    // out of 0 to 100, 45 pixels are filled.
    const int Filled = Range > 0 ? MulDiv(Length, Item->Position() - Item->Min(), Range) : 0;
    // Turns distances along the bar into a rectangle, so the code below need not know the
    // direction. A vertical bar fills from the top.
    auto Part = [&](int From, int To) {
        return Vertical ? TRect(P.Left, P.Top + From, P.Right, P.Top + To) : TRect(P.Left + From, P.Top, P.Left + To, P.Bottom);
    };
    if (Item->Smooth()) {
        const TRect F = Part(0, Filled);
        FillRect(Dc, &F, GetProgressBrush());
    } else {
        // Blocks two thirds as long as the bar is thick, at least 1: a thickness of 14 gives 9.
        // With gaps of 2 and 45 filled they start at 0, 11, 22, 33 and 44, the last one cut to a
        // single pixel.
        const int Block = std::max(1, MulDiv(Across, 2, 3));
        for (int X = 0; X < Filled; X += Block + 2) {
            const TRect B = Part(X, std::min(X + Block, Filled));
            FillRect(Dc, &B, GetProgressBrush());
            const TRect Gap = Part(std::min(X + Block, Filled), std::min(X + Block + 2, Filled));
            if (!IsRectEmpty(&Gap)) FillRect(Dc, &Gap, Back);
        }
    }
    // The unfilled part is painted too, since the background is not erased when the position
    // falls.
    const TRect Rest = Part(Filled, Length);
    if (!IsRectEmpty(&Rest)) FillRect(Dc, &Rest, Back);
}

// ---- Recent list ----
BEGIN_CLASS(TBarMRUListItem, TBarListItem)
    PROPERTY("MaxItemCount", &TBarMRUListItem::MaxItemCount, &TBarMRUListItem::SetMaxItemCount) DEFAULT(5)
    PROPERTY("RemoveItemOnClick", &TBarMRUListItem::RemoveItemOnClick, &TBarMRUListItem::SetRemoveItemOnClick)
        DEFAULT(false)
END_CLASS

void TBarMRUListItem::SetMaxItemCount(Integer Value) {
    if (Value < 0) Value = 0;
    if (Value == FMaxItemCount) return;
    FMaxItemCount = Value;
    // Zero stands for no limit, so nothing is removed. Otherwise entries go from the end of the
    // list.
    if (Value == 0) return;
    while (Items()->Count() > Value) Items()->Delete(Items()->Count() - 1);
}

void TBarMRUListItem::GetDisplayText(const String& S, String& Result) {
    // The display copy holds at most 517 characters: longer strings are cut before shortening.
    Result = S.left(517);
    HDC Dc = GetDC(nullptr);
    // Without a device context the text stays as it is, cut but not shortened.
    if (!Dc) return;
    TRect R(0, 0, 300, 100);
    // Nothing is drawn: DT_CALCRECT only measures, and DT_MODIFYSTRING writes the text with the
    // dots in the middle of the path back into Result. The limit is 300 pixels.
    DrawTextEx(Dc, &Result, &R, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT | DT_PATH_ELLIPSIS | DT_MODIFYSTRING);
    ReleaseDC(nullptr, Dc);
}

void TBarMRUListItem::RemoveItem(const String& S, TObject* AObject) {
    // The text decides if there is one; the object is used only when the text is empty. Something
    // not in the list is ignored.
    const Integer I = !S.isEmpty() ? Items()->IndexOf(S) : Items()->IndexOfObject(AObject);
    if (I >= 0) Items()->Delete(I);
}

void TBarMRUListItem::Click() {
    TBarListItem::Click();
    // While one of the item's controls is active the entry is not removed.
    for (TBarItemLink* L : FLinks)
        if (L->Control() && L->Control()->Active()) return;
    if (FBarManager && FBarManager->IsCustomizing()) return;
    if (FRemoveItemOnClick && ItemIndex() >= 0 && ItemIndex() < Items()->Count()) {
        RemoveItem(Items()->Strings(ItemIndex()), nullptr);
        // After the removal the old index would point to the following entry.
        SetItemIndex(-1);
    }
}

// ---- In-place sub-item ----
BEGIN_CLASS(TBarInPlaceSubItem, TBarContainerItem)
    PROPERTY("Expanded", &TBarInPlaceSubItem::Expanded, &TBarInPlaceSubItem::SetExpanded) DEFAULT(false)
    PROPERTY("KeepBeginGroupWhileExpanded", &TBarInPlaceSubItem::KeepBeginGroupWhileExpanded,
             &TBarInPlaceSubItem::SetKeepBeginGroupWhileExpanded) DEFAULT(false)
    EVENT("OnAfterExpand", &TBarInPlaceSubItem::OnAfterExpand)
    EVENT("OnBeforeCollapse", &TBarInPlaceSubItem::OnBeforeCollapse)
END_CLASS

void TBarInPlaceSubItem::SetExpanded(bool Value) {
    if (FExpanded == Value) return;
    // A copy, because the event handlers and the new layout may change the item's links during the
    // loops.
    const std::vector<TBarItemLink*> Links = FLinks;
    // Collapsing is announced while the listed entries are still in the menu, as
    // SetBeginGroupAfter counts past them to find the link behind.
    if (!Value)
        for (TBarItemLink* L : Links) DoBeforeCollapse(L);
    FExpanded = Value;
    if (!ComponentState().Contains(csLoading)) {
        // Tells DeleteListedLinks that the lists are changing while FExpanded already has its new
        // value.
        TBarScopedValue<bool> Updating(FUpdatingLinks, true);
        // Every menu window showing the item rebuilds its entries once.
        std::vector<IBarWindow*> Windows;
        // A window with several links of this item is collected once. Toolbars are left out, as
        // the item does not unfold there.
        for (TBarItemLink* L : Links)
            if (IBarWindow* W = L->Links() ? L->Links()->BarControl() : nullptr;
                W && !W->IsToolbar() && std::find(Windows.begin(), Windows.end(), W) == Windows.end())
                Windows.push_back(W);
        for (IBarWindow* W : Windows) W->RecalcLayout();
    }
    // Announced after the layout, when the unfolded entries are in the lists and can be counted.
    if (Value)
        for (TBarItemLink* L : Links) DoAfterExpand(L);
    RepaintControls();
}

void TBarInPlaceSubItem::DoAfterExpand(TBarItemLink* Link) {
    if (OnAfterExpand) OnAfterExpand(this, Link);
    // The handler runs first and the group flag second, so the link to be marked is looked up
    // after whatever the handler did.
    SetBeginGroupAfter(Link, true);
}

void TBarInPlaceSubItem::DoBeforeCollapse(TBarItemLink* Link) {
    if (OnBeforeCollapse) OnBeforeCollapse(this, Link);
    SetBeginGroupAfter(Link, false);
}

void TBarInPlaceSubItem::SetBeginGroupAfter(TBarItemLink* Link, bool Value) {
    TBarItemLinks* Links = Link ? Link->Links() : nullptr;
    if (!FKeepBeginGroupWhileExpanded || !Links) return;
    if (Links->BarControl() && Links->BarControl()->IsToolbar()) return;
    const bool Designing = FBarManager && FBarManager->Designing();
    // The place after this link and its unfolded entries: index 2 with 3 entries gives 6. At
    // design time the entries are not counted.
    const int After = Link->Index() + 1 + (Designing ? 0 : FItemLinks->Count());
    if (After < Links->Count()) Links->Items(After)->SetBeginGroup(Value);
}

void TBarInPlaceSubItem::AddListedLinks(TBarItemLinks* Links, int Index, TBarItemLink* Link, bool GetData) {
    // A folded item adds nothing, so only its own header is in the menu.
    if (FExpanded) TBarContainerItem::AddListedLinks(Links, Index, Link, GetData);
}

// While unfolding, both flags are true and nothing is deleted, as no entries have been added yet;
// a folded item outside a change has none either.
void TBarInPlaceSubItem::DeleteListedLinks(TBarItemLinks* Links, int Index) {
    // The listed entries are there while expanded, and still there while a collapse is in progress.
    if (FExpanded != FUpdatingLinks) TBarContainerItem::DeleteListedLinks(Links, Index);
}

IMPLEMENT_CLASS(TBarInPlaceSubItemControl, TBarContainerItemControl)

void TBarInPlaceSubItemControl::Press(bool ByMouse) {
    TBarContainerItemControl::Press(ByMouse);
    auto* S = dynamic_cast<TBarInPlaceSubItem*>(Item());
    if (!S || IsOnToolbar() || !FParent) return;
    // Unfolding rebuilds the menu's controls: keep what is needed of this one first.
    TBarItemLink* Link = ItemLink();
    // The window is kept too, as this control may be gone after SetExpanded and FParent could no
    // longer be read.
    TCustomBarControl* Window = FParent;
    const bool WasSelected = Window->Selected() == this;
    S->Click();
    S->SetExpanded(!S->Expanded());
    // The selection moves to the new control of the same link, so the keyboard goes on from the
    // same entry. The window is tested because the click handler may have closed it.
    if (WasSelected && Link && Link->Control() && IsBarControlAlive(Window)) Window->SetSelectedControl(Link->Control());
}

// The second click of a fast pair arrives as a double-click; treating it as a press makes two
// quick clicks unfold and fold again.
void TBarInPlaceSubItemControl::DblClick() {
    if (GetEnabled()) Press(true);
}

void TBarInPlaceSubItemControl::KeyDown(Word Key) {
    // Both keys just switch over. WantsKey sees to the direction by accepting the left key while
    // unfolded and the right key while folded.
    if (Key == VK_LEFT || Key == VK_RIGHT) Press(false);
}

bool TBarInPlaceSubItemControl::WantsKey(Word Key) const {
    if (IsOnToolbar()) return TBarContainerItemControl::WantsKey(Key);
    auto* S = dynamic_cast<TBarInPlaceSubItem*>(Item());
    return S && ((Key == VK_LEFT && S->Expanded()) || (Key == VK_RIGHT && !S->Expanded()));
}

bool TBarInPlaceSubItemControl::IsSubMenuOpener() const {
    // In a menu the entries appear in the same window, so there is no submenu to open; on a
    // toolbar the item opens one like its base class.
    return IsOnToolbar() ? TBarContainerItemControl::IsSubMenuOpener() : false;
}

bool TBarInPlaceSubItemControl::CanOpen() const { return IsOnToolbar() && TBarContainerItemControl::CanOpen(); }

int TBarInPlaceSubItemControl::CalcHeight() const {
    const int H = TBarContainerItemControl::CalcHeight();
    // The extra pixel in a menu is the background line Draw leaves under the header.
    return IsOnToolbar() ? H : H + 1;
}

int TBarInPlaceSubItemControl::CalcWidth() const {
    if (IsOnToolbar() || !FParent) return TBarContainerItemControl::CalcWidth();
    // Text, one item height for the arrow, and 5 for the indent at which Draw starts the text.
    return FParent->TextSize(StripAccelerators(GetCaption())).cx + FParent->ItemHeight + 5;
}

void TBarInPlaceSubItemControl::Draw(const TRect& Rect, int PaintType) {
    auto* S = dynamic_cast<TBarInPlaceSubItem*>(Item());
    if (PaintType != ptMenu || !S || !FParent) {
        TBarContainerItemControl::Draw(Rect, PaintType);
        return;
    }
    if (IsRectEmpty(&Rect)) return;
    HDC Dc = FParent->Canvas()->Handle();
    TRect R = Rect;
    // The lowest line is filled with the background and cut off, which separates the header from
    // the first entry.
    const TRect Bottom(R.Left, R.Bottom - 1, R.Right, R.Bottom);
    FillRect(Dc, &Bottom, FParent->BackgroundBrush());
    R.Bottom -= 1;
    const bool Selected = IsSelected(), Flat = IsFlat();
    HBRUSH Band = Selected ? FParent->HighlightBrush() : GetSysColorBrush(COLOR_BTNSHADOW);
    if (Flat) {
        if (Selected) DrawFlatSelectionFrame(Dc, R);
        else FrameRect(Dc, &R, GetSysColorBrush(COLOR_BTNSHADOW));
        InflateRect(&R, -1, -1);
    }
    FillRect(Dc, &R, Band);
    TRect T = R;
    T.Left += 5;
    DrawItemCaption(this, Dc, GetCaption(), Flat && Selected, false, false, true, true, 0, T);
    if (GetEnabled()) {
        // The arrow gets a place one item height wide at the right end; while folded it starts one
        // text margin later.
        TRect A(R.Right - FParent->ItemHeight + (S->Expanded() ? 0 : FParent->TextMargin), R.Top, R.Right, R.Bottom);
        DrawArrow(Dc, A, S->Expanded(), FParent->TextMargin, !(Flat && Selected), true, Flat);
    }
}
