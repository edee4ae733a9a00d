/*
 * Draws and runs a month calendar for picking one date, shown either as the drop-down of the date
 * combo or inside its modal dialog. The base control keeps the selection as an anchor and an end
 * and changes it from mouse input under capture; the navigator folds both into one day and adds
 * arrows, buttons, keys and a pop-up month list. A press selects, a drag follows, and the release
 * reports through OnDateSelected, which the drop-down turns into the combo's date. All geometry
 * derives from font metrics, so the window handle, CalcMetrics and FitSize must come in that order
 * before hit tests or painting.
 */
#include "BarCalendar.h"

#include "BarHelpers.h"
#include "BarLinks.h"
#include "BarManager.h"
#include "BarRegistry.h"
#include "BarWindows.h"

#include "platform/controls/StdCtrls.h"
#include "platform/core/DateUtils.h"
#include "platform/core/StringTable.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"

#include <cmath>

namespace {
TDateTime FirstOfMonth(TDateTime D) {
    Word Y, M, Dd;
    DecodeDate(D, Y, M, Dd);
    return EncodeDate(Y, M, 1);
}

// Asks for day 31 and relies on ClippedDate to bring it down to the month's length, so a date in
// April gives 30 April.
TDateTime LastOfMonth(TDateTime D) {
    Word Y, M, Dd;
    DecodeDate(D, Y, M, Dd);
    return ClippedDate(Y, M, 31);
}

// Right and bottom are excluded, so a point on the border between two neighbouring rectangles
// belongs to one of them.
bool In(const TRect& R, int X, int Y) { return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; }

void Fill(HDC Dc, const TRect& R, COLORREF C) {
    HBRUSH B = CreateSolidBrush(C);
    FillRect(Dc, &R, B);
    DeleteObject(B);
}

// LineTo leaves out the end point, so callers pass an end one pixel past the last one they want.
// The old pen goes back before DeleteObject, because a pen still selected in a DC must not be
// deleted.
void Line(HDC Dc, int X1, int Y1, int X2, int Y2, COLORREF C) {
    HPEN P = CreatePen(PS_SOLID, 1, C);
    HGDIOBJ Old = SelectObject(Dc, P);
    MoveToEx(Dc, X1, Y1, nullptr);
    LineTo(Dc, X2, Y2);
    SelectObject(Dc, Old);
    DeleteObject(P);
}

COLORREF Rgb(TColor C) { return COLORREF(ColorToRGB(C)); }
}  // namespace

String MonthYearText(TDateTime D) {
    Word Y, M, Dd;
    DecodeDate(D, Y, M, Dd);
    return CalendarMonthName(M) + QLatin1Char(' ') + QString::number(Y);
}

// ===== TBarCustomCalendar =====

IMPLEMENT_CLASS(TBarCustomCalendar, TCustomControl)
BEGIN_MESSAGE_MAP(TBarCustomCalendar, TCustomControl)
    MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd)
    MESSAGE_HANDLER(WM_CANCELMODE, WMCancelMode)
    MESSAGE_HANDLER(WM_CAPTURECHANGED, WMCaptureChanged)
END_MESSAGE_MAP

TBarCustomCalendar::TBarCustomCalendar(TComponent* Owner) : TCustomControl(Owner) {
    const TDateTime Today = Date();
    FFirstDate = FAnchorDate = FEndDate = Today;
    FControlStyle.Include(csDoubleClicks);
}

void TBarCustomCalendar::CreateParams(TCreateParams& P) {
    TCustomControl::CreateParams(P);
    P.Style |= WS_CLIPCHILDREN;
    if (!FOwnBorder) P.ExStyle |= WS_EX_CLIENTEDGE;
}

// The font message is sent again once the handle exists: the navigator's handler measures text and
// sizes the window, and CalcMetrics and FitSize both return early without a handle.
void TBarCustomCalendar::CreateWnd() {
    TCustomControl::CreateWnd();
    Perform(CM_FONTCHANGED);
}

void TBarCustomCalendar::SetOwnBorder(bool Value) {
    if (FOwnBorder == Value) return;
    FOwnBorder = Value;
    // The border is chosen in CreateParams, so an existing window has to be made anew to show the
    // change.
    if (HandleAllocated()) RecreateWnd();
}

void TBarCustomCalendar::SetFirstDate(TDateTime D) {
    if (D == FFirstDate) return;
    FFirstDate = D;
    Invalidate();
}

// While the end is NullDate, as in the middle of SetSelStart, the anchor alone counts and the null
// value stays out of the comparison.
TDateTime TBarCustomCalendar::GetSelStart() const {
    if (FEndDate == NullDate) return FAnchorDate;
    return std::min(FAnchorDate, FEndDate);
}

TDateTime TBarCustomCalendar::GetSelFinish() const { return std::max(FAnchorDate, FEndDate); }

// Sets a new anchor and lets SetSelFinish do the scrolling and repainting. The end is nulled
// first, since SetSelFinish returns at once when the date equals the end; without that, picking
// the present end again would skip the update.
void TBarCustomCalendar::SetSelStart(TDateTime D) {
    FAnchorDate = D;
    FEndDate = NullDate;
    SetSelFinish(D);
}

void TBarCustomCalendar::SetSelFinish(TDateTime D) {
    if (D == FEndDate) return;
    MakeSelectionVisible();
    FEndDate = D;
    MakeSelectionVisible();
    Invalidate();
}

// Puts back the date saved at the press when a drag leaves the calendar or ends on no day. A
// NullDate is ignored, so a press made with nothing selected has nothing to go back to.
void TBarCustomCalendar::RestoreSelection(TDateTime D) {
    if (D == NullDate || D == GetSelFinish()) return;
    const TDateTime Old = FEndDate;
    SetSelFinish(D);
    // SetSelFinish does not repaint when the end is already D, so the repaint is asked for here.
    if (FEndDate == Old) Invalidate();
}

// Ends a drag by sending itself a button-up at (-1, -1). That point is outside the client area, so
// the normal MouseUp path releases the capture and finds no day there to report.
void TBarCustomCalendar::CancelTracking() {
    if (HandleAllocated()) SendMessage(FHandle, WM_LBUTTONUP, 0, MAKELPARAM(-1, -1));
}

void TBarCustomCalendar::DoDateSelected() {
    if (OnDateSelected) OnDateSelected(this);
}

// Starts a drag. The second press of a double click is ignored, as the first one has already
// selected the day.
void TBarCustomCalendar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || Shift.Contains(ssDouble)) return;
    // Must be read before SetSelStart below overwrites it; RestoreSelection needs the date from
    // before the press.
    FSavedSelStart = GetSelStart();
    const TDateTime D = GetDateAtPos(TPoint(X, Y));
    if (D != NullDate) SetSelStart(D);
    // Taken even when the press hit no day, so that moves and the release still arrive from
    // outside the window. The navigator's arrows and month list depend on this.
    if (HandleAllocated()) SetCapture(FHandle);
}

void TBarCustomCalendar::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    // Without our own capture the drag did not start here or has been cancelled, so the button
    // state alone is not enough.
    if (!Shift.Contains(ssLeft) || !HandleAllocated() || GetCapture() != FHandle) return;
    const TDateTime D = GetDateAtPos(TPoint(X, Y));
    // A point inside the window but on no day, such as the header, leaves the selection as it is;
    // only leaving the client area brings back the saved date.
    if (D != NullDate) SetSelFinish(D);
    else if (!In(ClientRect(), X, Y)) RestoreSelection(FSavedSelStart);
    // Paints now instead of waiting for the message queue to run empty, so the selection keeps up
    // with the mouse.
    Update();
}

void TBarCustomCalendar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (HandleAllocated() && GetCapture() == FHandle) ReleaseCapture();
}

// Reports the background as erased. Paint fills the whole client area itself, and erasing first
// would flicker.
void TBarCustomCalendar::WMEraseBkgnd(TMessage& M) { M.Result = 1; }

void TBarCustomCalendar::WMCancelMode(TMessage& M) {
    INHERITED_MESSAGE(M);
    CancelTracking();
}

void TBarCustomCalendar::WMCaptureChanged(TMessage& M) {
    INHERITED_MESSAGE(M);
    // LParam is the window that gains the capture. It is null after a plain ReleaseCapture, so the
    // release done in MouseUp does not lead back into CancelTracking.
    const HWND New = reinterpret_cast<HWND>(M.LParam);
    if (New && New != FHandle) CancelTracking();
}

// ===== TBarDateNavigator =====

IMPLEMENT_CLASS(TBarDateNavigator, TBarCustomCalendar)
BEGIN_MESSAGE_MAP(TBarDateNavigator, TBarCustomCalendar)
    MESSAGE_HANDLER(WM_NCCALCSIZE, WMNCCalcSize)
    MESSAGE_HANDLER(WM_NCPAINT, WMNCPaint)
    MESSAGE_HANDLER(WM_SIZE, WMSize)
    MESSAGE_HANDLER(WM_TIMER, WMTimer)
    MESSAGE_HANDLER(WM_KEYDOWN, WMKeyDown)
    MESSAGE_HANDLER(WM_DESTROY, WMDestroy)
    MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
    MESSAGE_HANDLER(WM_MOUSEACTIVATE, WMMouseActivate)
END_MESSAGE_MAP

TBarDateNavigator::TBarDateNavigator(TComponent* Owner, TBarDateCombo* Combo, bool DropDownMode)
    : TBarCustomCalendar(Owner), FCombo(Combo), FDropDownMode(DropDownMode) {
    FVisible = false;
    // A stand-by size: FitSize replaces it as soon as there is a handle to measure with.
    SetBounds(0, 0, 20, 20);
    FFirstDate = FirstOfMonth(FFirstDate);
}

TBarDateNavigator::~TBarDateNavigator() {
    StopArrowTimer();
    delete FMonthListBox;
    FMonthListBox = nullptr;
}

// Turns border kind 1 into 2 when the combo's manager uses the flat style. WMNCPaint draws kind 2
// as a plain frame and other kinds as a sunken edge. Without a combo or manager the base's kind
// stands.
int TBarDateNavigator::GetBorderKind() const {
    const int K = TBarCustomCalendar::GetBorderKind();
    TBarManager* M = FCombo ? FCombo->BarManager() : nullptr;
    return K == 1 && M && M->Style() == bmsFlat ? 2 : K;
}

TDateTime TBarDateNavigator::GetFirstVisibleDate() const { return NavigatorFirstVisibleDate(FFirstDate); }
TDateTime TBarDateNavigator::GetLastDate() const { return LastOfMonth(FFirstDate); }

// Keeps the rule that FFirstDate is the first day of the shown month: 17 May is stored as 1 May.
// Paint relies on it to tell the month's own days from the neighbouring ones.
void TBarDateNavigator::SetFirstDate(TDateTime D) { TBarCustomCalendar::SetFirstDate(FirstOfMonth(D)); }

// Moves the anchor along with the end, so start and finish are the same day and a drag carries the
// selected day around instead of stretching a range.
void TBarDateNavigator::SetSelFinish(TDateTime D) {
    if (D == FEndDate) return;
    FAnchorDate = D;
    TBarCustomCalendar::SetSelFinish(D);
}

// Scrolls just when the selected day is outside the grid. The order of the two tests matters:
// going back from June to 20 April, the first one shows March, whose six weeks end before that
// day, and the second then settles on April. A day early in April may already be visible under
// March, and the view stays there.
void TBarDateNavigator::MakeSelectionVisible() {
    if (FAnchorDate == NullDate) return;
    if (GetFirstVisibleDate() > FAnchorDate) SetFirstDate(IncMonthClipped(FirstOfMonth(FAnchorDate), -1));
    if (GetLastVisibleDate() < FAnchorDate) SetFirstDate(FAnchorDate);
}

// Derives all sizes from the font, measuring a "0" on the canvas, which needs the handle. With a
// digit 6 wide and 13 high, a day cell is 18 by 15, the side margin 12, and the header 18 with the
// own border or 17 without.
void TBarDateNavigator::CalcMetrics() {
    if (!HandleAllocated()) return;
    Canvas()->Font()->Assign(Font());
    const int TW = Canvas()->TextWidth(QStringLiteral("0")), TH = Canvas()->TextHeight(QStringLiteral("0"));
    const int Size = Font()->Size();
    ColWidth = 3 * TW;
    SideMargin = 2 * TW;
    RowHeight = TH + 2;
    HeaderHeight = TH + 4 + (FOwnBorder ? 1 : 0);
    WeekHeaderHeight = RowHeight + 1;
    TodayButtonWidth = Canvas()->TextWidth(TodayCaption()) + ColWidth;
    ClearButtonWidth = Canvas()->TextWidth(ClearCaption()) + ColWidth;
    // At font size 8 the gap above the buttons is 4, a button is 20 high and the area is 6 + 20 +
    // 4 = 30, which leaves 6 pixels below the buttons.
    ButtonTopGap = Size / 2;
    ButtonHeight = MulDiv(Size, 5, 2);
    ButtonAreaHeight = Size * 3 / 4 + ButtonHeight + ButtonTopGap;
}

// Sizes the window so that the client area holds exactly the margins, seven columns and six rows.
// SetBounds brings a WM_SIZE that calls this again; the comparison at the end finds the size right
// the second time and stops the recursion.
void TBarDateNavigator::FitSize() {
    if (!HandleAllocated()) return;
    TRect WR;
    GetWindowRect(FHandle, &WR);
    const TRect CR = ClientRect();
    const int W = (WR.Width() - CR.Width()) + 2 * SideMargin + 7 * ColWidth;
    // The window's frame is added to the wanted client height. Without the own border one more
    // pixel is needed for the dark line Paint draws under the header. The total must match the
    // bottom of GetDaysRect, plus the button area.
    int H = (WR.Height() - CR.Height()) + (FOwnBorder ? 0 : 1) + HeaderHeight + WeekHeaderHeight + 6 * RowHeight + 1;
    if (FDropDownMode && HasButtons()) H += ButtonAreaHeight;
    if (W != Width() || H != Height()) SetBounds(Left(), Top(), W, H);
}

void TBarDateNavigator::CreateParams(TCreateParams& P) {
    TBarCustomCalendar::CreateParams(P);
    // In the dialog the calendar stays an ordinary child window; what follows is for the
    // drop-down.
    if (!FDropDownMode) return;
    // Floats on the desktop above everything, never activated.
    P.Style = (P.Style & ~WS_CHILD) | WS_POPUP | (IsFlat() ? 0u : UINT(WS_DLGFRAME));
    P.ExStyle |= WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    P.WindowClass.style |= CS_SAVEBITS;
    P.WndParent = nullptr;
}

// The drop-down takes the font of the bar it was opened from. A new font is made from the bar
// font's description, so the navigator does not share the bar's handle. This has to come before
// the inherited call, which ends in the font message and so in the measuring.
void TBarDateNavigator::CreateWnd() {
    if (FDropDownMode && FCombo)
        if (TBarItemLink* L = FCombo->GetActiveLink())
            if (TCustomBarControl* W = BarWindowOf(L->Links() ? L->Links()->BarControl() : nullptr)) {
                LOGFONT LF{};
                if (GetObject(W->ItemFontHandle(), sizeof(LF), &LF)) Font()->SetHandle(CreateFontIndirect(&LF));
            }
    Font()->SetColor(clWindowText);
    TBarCustomCalendar::CreateWnd();
}

void TBarDateNavigator::CMFontChanged(TMessage& M) {
    INHERITED_MESSAGE(M);
    CalcMetrics();
    // Leads to WMSize and so to FitSize. The zero size in the message does no harm there, as
    // FitSize reads the real rectangles.
    if (HandleAllocated()) SendMessage(FHandle, WM_SIZE, 0, 0);
}

void TBarDateNavigator::WMSize(TMessage& M) {
    INHERITED_MESSAGE(M);
    FitSize();
}

void TBarDateNavigator::WMNCCalcSize(TMessage& M) {
    INHERITED_MESSAGE(M);
    // With WParam zero, LParam points to a plain RECT and not to NCCALCSIZE_PARAMS, so the cast
    // below would not hold.
    if (!FOwnBorder || !M.WParam) return;
    auto* P = reinterpret_cast<NCCALCSIZE_PARAMS*>(M.LParam);
    // Takes one more pixel on each side from the client area, after the inherited frame is off;
    // WMNCPaint draws the own border in that ring.
    InflateRect(&P->rgrc[0], -1, -1);
}

void TBarDateNavigator::WMNCPaint(TMessage& M) {
    INHERITED_MESSAGE(M);
    if (!FOwnBorder || !HandleAllocated()) return;
    HDC Dc = GetWindowDC(FHandle);
    TRect WR;
    GetWindowRect(FHandle, &WR);
    // A window DC has its origin at the window's top left corner, so the screen rectangle is moved
    // to (0, 0).
    OffsetRect(&WR, -WR.Left, -WR.Top);
    if (GetBorderKind() == 2) {
        FrameRect(Dc, &WR, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        // The distance from the window's edge to the ring reserved in WMNCCalcSize. With a window
        // 158 wide and a client area of 150 it is 8 / 2 - 1 = 3, and the edge is drawn right
        // around the client area.
        const int In_ = (WR.Width() - ClientRect().Width()) / 2 - 1;
        InflateRect(&WR, -In_, -In_);
        DrawEdge(Dc, &WR, BDR_SUNKENOUTER, BF_RECT);
    }
    ReleaseDC(FHandle, Dc);
}

void TBarDateNavigator::WMMouseActivate(TMessage& M) {
    // MA_NOACTIVATE keeps the activation where it is, yet still delivers the click to the
    // calendar.
    if (FDropDownMode) M.Result = MA_NOACTIVATE;
    else INHERITED_MESSAGE(M);
}

void TBarDateNavigator::WMDestroy(TMessage& M) {
    // Comes before the inherited handling, since KillTimer needs the handle.
    StopArrowTimer();
    INHERITED_MESSAGE(M);
}

TRect TBarDateNavigator::GetHeaderRect() { return TRect(0, 0, ClientRect().Width(), HeaderHeight); }

TRect TBarDateNavigator::GetDaysRect() {
    // With the own border the days start directly at HeaderHeight; without it they start a pixel
    // lower, below the dark line under the header.
    const int Top = HeaderHeight + 1 - (FOwnBorder ? 1 : 0);
    return TRect(0, Top, ClientRect().Width(), Top + WeekHeaderHeight + 6 * RowHeight + 1);
}

TRect TBarDateNavigator::GetDayCellsRect() {
    const TRect D = GetDaysRect();
    const int Top = D.Top + WeekHeaderHeight;
    return TRect(SideMargin, Top, ClientRect().Width() - SideMargin, Top + 6 * RowHeight);
}

TRect TBarDateNavigator::GetPrevArrowRect() { return TRect(1, 1, ColWidth - 1, HeaderHeight - 1); }

TRect TBarDateNavigator::GetNextArrowRect() {
    // Without the own border Paint draws a dark line down the header's right edge, so one more
    // pixel is kept off there.
    const int W = ClientRect().Width(), F = FOwnBorder ? 1 : 0;
    return TRect(W - ColWidth, 1, W - (1 - F) - 1, HeaderHeight - 1);
}

TRect TBarDateNavigator::GetMonthCaptionRect() {
    const int W = ClientRect().Width(), F = FOwnBorder ? 1 : 0;
    return TRect(ColWidth, 1, W - (1 - F) - ColWidth, HeaderHeight - 1);
}

// Shares the free width out as equal gaps: with a client width of 150 and buttons of 51 and 48
// wide, G is 51 / 3 = 17, so Today spans 17 to 68. Alone, the button is centred between two gaps.
TRect TBarDateNavigator::GetTodayButtonRect() {
    const TRect C = ClientRect();
    const int G = (C.Width() - TodayButtonWidth - (ShowClearButton ? ClearButtonWidth : 0)) / (ShowClearButton ? 3 : 2);
    const int Top = C.Height() + ButtonTopGap - ButtonAreaHeight;
    return TRect(G, Top, G + TodayButtonWidth, Top + ButtonHeight);
}

TRect TBarDateNavigator::GetClearButtonRect() {
    const TRect C = ClientRect();
    const int G = (C.Width() - (ShowTodayButton ? TodayButtonWidth : 0) - ClearButtonWidth) / (ShowTodayButton ? 3 : 2);
    const int Top = C.Height() + ButtonTopGap - ButtonAreaHeight;
    // Measured from the right edge, so a remainder of the division falls into the gap between the
    // two buttons. In the example above, Clear spans 85 to 133.
    const int L = C.Width() - ClearButtonWidth - G;
    return TRect(L, Top, L + ClearButtonWidth, Top + ButtonHeight);
}

// Maps a client point to a day, or to NullDate off the cells. With cells of 18 by 15, a point 40
// right and 20 below the grid's corner is column 2, row 1, so the first visible day plus 9.
TDateTime TBarDateNavigator::GetDateAtPos(TPoint P) {
    const TRect B = GetDayCellsRect();
    if (!In(ClientRect(), P.X, P.Y) || !In(B, P.X, P.Y)) return NullDate;
    const int Col = (P.X - B.Left) / ColWidth, Row = (P.Y - B.Top) / RowHeight;
    // Guards against a client area wider than seven columns, as when something else has set the
    // window's size.
    if (Col > 6 || Row > 5) return NullDate;
    return GetFirstVisibleDate() + 7 * Row + Col;
}

void TBarDateNavigator::PrevMonth() {
    SetFirstDate(IncMonthClipped(FFirstDate, -1));
}

void TBarDateNavigator::NextMonth() {
    SetFirstDate(IncMonthClipped(FFirstDate, 1));
}

// FArrowTimer is both the timer's id and the state: 1 while the previous arrow is held, 2 for the
// next arrow, 0 for neither.
void TBarDateNavigator::StopArrowTimer() {
    if (FArrowTimer && HandleAllocated()) KillTimer(FHandle, FArrowTimer);
    FArrowTimer = 0;
}

// Drops whatever the mouse was doing without touching the selection or reporting a date.
void TBarDateNavigator::EndTracking() {
    StopArrowTimer();
    delete FMonthListBox;
    FMonthListBox = nullptr;
    FTodayPressed = FTodayHot = FClearPressed = FClearHot = false;
}

// The button-up sent by the base lets MouseUp finish the current action first; EndTracking then
// clears what is left, also when there is no handle to send the message to.
void TBarDateNavigator::CancelTracking() {
    TBarCustomCalendar::CancelTracking();
    EndTracking();
}

void TBarDateNavigator::WMTimer(TMessage& M) {
    if (M.WParam != FArrowTimer || !FArrowTimer) {
        INHERITED_MESSAGE(M);
        return;
    }
    // A timer message says nothing of where the mouse is now, so the cursor is asked. Off the
    // arrow the month stands still but the timer runs on, and moving back resumes the stepping.
    TPoint P;
    GetCursorPos(&P);
    ::ScreenToClient(FHandle, &P);
    if (FArrowTimer == 1 && In(GetPrevArrowRect(), P.X, P.Y)) PrevMonth();
    else if (FArrowTimer == 2 && In(GetNextArrowRect(), P.X, P.Y)) NextMonth();
}

// Tries the targets in order: bottom buttons, arrows, double click on a day, then the base's day
// selection, and last the month caption.
void TBarDateNavigator::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && FDropDownMode && HasButtons()) {
        if (ShowTodayButton && In(GetTodayButtonRect(), X, Y)) {
            FTodayPressed = FTodayHot = true;
            SetCapture(FHandle);
            Invalidate();
            return;
        }
        if (ShowClearButton && In(GetClearButtonRect(), X, Y)) {
            FClearPressed = FClearHot = true;
            SetCapture(FHandle);
            Invalidate();
            return;
        }
        // A press between the buttons is swallowed, so it starts no drag.
        if (Y >= ClientRect().Height() - ButtonAreaHeight) return;
    }
    if (Button == mbLeft && !Shift.Contains(ssDouble)) {
        const bool Prev = In(GetPrevArrowRect(), X, Y), Next = In(GetNextArrowRect(), X, Y);
        if (Prev || Next) {
            if (Prev) PrevMonth();
            else NextMonth();
            // The press itself has already moved one month; the timer repeats it each 170 ms while
            // the button is held. The id is kept only if SetTimer succeeds, so a failure leaves
            // the single step.
            if (!FArrowTimer) FArrowTimer = SetTimer(FHandle, Prev ? 1 : 2, 170, nullptr) ? (Prev ? 1 : 2) : 0;
        }
    }
    // A double click on a day of the dialog's calendar closes the dialog.
    if (Button == mbLeft && Shift.Contains(ssDouble) && !FDropDownMode && GetDateAtPos(TPoint(X, Y)) != NullDate) {
        // The first click has already reported the day and so filled the dialog's edit, which
        // makes closing with mrOk enough.
        for (TWinControl* P = Parent(); P; P = P->Parent())
            if (auto* F = dynamic_cast<TCustomForm*>(P)) {
                F->SetModalResult(mrOk);
                break;
            }
        return;
    }
    // Also reached after an arrow press. No day lies under an arrow, so the selection stays, but
    // the capture is taken and the release will stop the timer even outside the window.
    TBarCustomCalendar::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft && !Shift.Contains(ssDouble) && In(GetMonthCaptionRect(), X, Y)) {
        FMonthOffset = 0;
        delete FMonthListBox;
        FMonthListBox = new TAMonthListBox(this);
        // The list has seven rows, so starting three months back puts the shown month in the
        // middle: for June it runs from March to September.
        FMonthListBox->TopDate = IncMonthClipped(FFirstDate, -3);
        FMonthListBox->HandleNeeded();
        const TRect C = GetMonthCaptionRect();
        // Centres the list on the caption, which brings the middle row under the mouse area. The
        // list is a pop-up without a parent, so the point is converted to screen coordinates.
        TPoint P((C.Left + C.Right - FMonthListBox->Width()) / 2, (C.Top + C.Bottom) / 2 - FMonthListBox->Height() / 2);
        ::ClientToScreen(FHandle, &P);
        FMonthListBox->SetBounds(P.X, P.Y, FMonthListBox->Width(), FMonthListBox->Height());
        // Shown without activation, while the navigator keeps the capture and passes the mouse on
        // to the list from MouseMove.
        ShowWindow(FMonthListBox->Handle(), SW_SHOWNOACTIVATE);
        FMonthListBox->Update();
    }
}

void TBarDateNavigator::MouseMove(TShiftState Shift, int X, int Y) {
    // While an arrow is held, WMTimer follows the cursor itself, and a move must not start
    // selecting days.
    if (FArrowTimer) return;
    if (FMonthListBox) {
        TPoint P(X, Y);
        // The capture delivers points relative to the navigator, so they are mapped into the
        // list's window.
        MapWindowPoints(FHandle, FMonthListBox->Handle(), &P, 1);
        FMonthListBox->TrackMouse(P.X, P.Y);
        return;
    }
    if (FTodayPressed || FClearPressed) {
        // A pressed button is drawn sunken only while the mouse is over it. The repaint is limited
        // to the moments when the mouse crosses its edge.
        bool& Hot = FTodayPressed ? FTodayHot : FClearHot;
        const bool Now = In(FTodayPressed ? GetTodayButtonRect() : GetClearButtonRect(), X, Y);
        if (Now != Hot) {
            Hot = Now;
            Invalidate();
        }
        return;
    }
    TBarCustomCalendar::MouseMove(Shift, X, Y);
}

// Ends whichever action the press began. Arrows and the month list return early without reporting
// a date, so the drop-down stays open after them.
void TBarDateNavigator::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TBarCustomCalendar::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    if (FArrowTimer) {
        StopArrowTimer();
        return;
    }
    if (FMonthListBox) {
        // Read before the list is deleted. NullDate means the button was released off the rows,
        // and the month stays.
        const TDateTime D = FMonthListBox->SelectedDate();
        delete FMonthListBox;
        FMonthListBox = nullptr;
        if (D != NullDate) {
            // Changes the month on view, not the selected day.
            SetFirstDate(IncMonthClipped(D, -FMonthOffset));
            Invalidate();
        }
        return;
    }
    if (FTodayPressed || FClearPressed) {
        const bool Today = FTodayPressed, Hot = FTodayPressed ? FTodayHot : FClearHot;
        FTodayPressed = FTodayHot = FClearPressed = FClearHot = false;
        Invalidate();
        // Moving off the button before the release takes the click back.
        if (!Hot) return;
        // Goes on to the tests below, where the same point lies in the button's rectangle and the
        // date is reported. Clear selects NullDate, which GetSelStart then returns.
        SetSelStart(Today ? Date() : NullDate);
    }
    if (Shift.Contains(ssDouble)) return;
    const bool OnDay = In(ClientRect(), X, Y) && GetDateAtPos(TPoint(X, Y)) != NullDate;
    if (OnDay || (ShowTodayButton && In(GetTodayButtonRect(), X, Y)) ||
        (ShowClearButton && In(GetClearButtonRect(), X, Y)))
        DoDateSelected();
    else
        RestoreSelection(FSavedSelStart);
}

// Moves the selected day by key and tells whether the key was used. The moves only select; Enter
// reports the day, except while the month list is open, when it is used up without effect.
bool TBarDateNavigator::HandleKey(Word Key, TShiftState Shift) {
    const TDateTime S = GetSelStart();
    if (Key == VK_RETURN) {
        if (!FMonthListBox) DoDateSelected();
        return true;
    }
    if (S == NullDate) return false;
    const bool CtrlAlone = Shift == TShiftState{ssCtrl};
    TDateTime D;
    switch (Key) {
    // Clipped to the month's length: from 31 May, Page Up gives 30 April.
    case VK_PRIOR: D = IncMonthClipped(S, -1); break;
    case VK_NEXT: D = IncMonthClipped(S, 1); break;
    // DayColumn is the day's place in its row. From column 2, End adds 6 - 2 = 4 days and Home
    // takes 2 away; with Ctrl alone they go to the ends of the month instead.
    case VK_END: D = CtrlAlone ? LastOfMonth(S) : S + 6 - DayColumn(S); break;
    case VK_HOME: D = CtrlAlone ? FirstOfMonth(S) : S - DayColumn(S); break;
    case VK_LEFT: D = S - 1; break;
    case VK_RIGHT: D = S + 1; break;
    case VK_UP: D = S - 7; break;
    case VK_DOWN: D = S + 7; break;
    default: return false;
    }
    SetSelStart(D);
    return true;
}

void TBarDateNavigator::WMKeyDown(TMessage& M) {
    INHERITED_MESSAGE(M);
    if (FDropDownMode) HandleKey(Word(M.WParam), KeyDataToShiftState(M.LParam));
}

void TBarDateNavigator::PaintButton(HDC Dc, const TRect& B, const String& Caption, bool Pressed) {
    TRect R = B;
    // Draws a shadow frame with a face-coloured one inside it, then restores R, because the
    // branches below start from the full rectangle.
    if (IsFlat()) {
        FrameRect(Dc, &R, GetSysColorBrush(COLOR_BTNSHADOW));
        InflateRect(&R, -1, -1);
        FrameRect(Dc, &R, GetSysColorBrush(COLOR_BTNFACE));
        R = B;
    }
    TRect T = B;
    InflateRect(&T, -2, -2);
    if (Pressed) {
        DrawFrameControl(Dc, &R, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
        // The caption moves a pixel right and down along with the sunken face.
        OffsetRect(&T, 1, 1);
    } else if (!IsFlat()) {
        // Builds the raised look line by line: dark at the outer bottom and right, shadow just
        // inside them, highlight along the inner top and left.
        Fill(Dc, R, GetSysColor(COLOR_BTNFACE));
        Line(Dc, R.Left, R.Bottom - 1, R.Right, R.Bottom - 1, GetSysColor(COLOR_BTNTEXT));
        Line(Dc, R.Right - 1, R.Top, R.Right - 1, R.Bottom, GetSysColor(COLOR_BTNTEXT));
        Line(Dc, R.Left, R.Top, R.Right - 1, R.Top, GetSysColor(COLOR_BTNFACE));
        Line(Dc, R.Left, R.Top, R.Left, R.Bottom - 1, GetSysColor(COLOR_BTNFACE));
        Line(Dc, R.Left + 1, R.Bottom - 2, R.Right - 1, R.Bottom - 2, GetSysColor(COLOR_BTNSHADOW));
        Line(Dc, R.Right - 2, R.Top + 1, R.Right - 2, R.Bottom - 1, GetSysColor(COLOR_BTNSHADOW));
        Line(Dc, R.Left + 1, R.Top + 1, R.Right - 2, R.Top + 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        Line(Dc, R.Left + 1, R.Top + 1, R.Left + 1, R.Bottom - 2, GetSysColor(COLOR_BTNHIGHLIGHT));
        SetPixel(Dc, R.Right - 2, R.Top + 1, GetSysColor(COLOR_BTNFACE));
    } else {
        InflateRect(&R, -2, -2);
        Fill(Dc, R, GetSysColor(COLOR_BTNFACE));
    }
    SetTextColor(Dc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(Dc, GetSysColor(COLOR_BTNFACE));
    SetBkMode(Dc, OPAQUE);
    DrawText(Dc, Caption, &T, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TBarDateNavigator::Paint() {
    HDC Dc = Canvas()->Handle();
    const HGDIOBJ OldFont = SelectObject(Dc, Font()->Handle());
    const TRect C = ClientRect();
    const TDateTime Today = Date(), Last = GetLastDate();
    Fill(Dc, C, Rgb(clWindow));
    TRect H = GetHeaderRect();
    const TRect D = GetDaysRect();
    // Header: a raised band (a shadow line below it in the flat style), the arrows and the caption.
    Fill(Dc, H, Rgb(clBtnFace));
    if (!FOwnBorder) {
        Line(Dc, H.Left, H.Bottom, H.Right, H.Bottom, Rgb(clBtnText));
        Line(Dc, H.Right - 1, H.Top, H.Right - 1, H.Bottom, Rgb(clBtnText));
        H.Right -= 1;
    }
    if (IsFlat()) {
        const TRect B(H.Left, H.Bottom - 1, H.Right, H.Bottom);
        FillRect(Dc, &B, GetSysColorBrush(COLOR_BTNSHADOW));
        H.Bottom -= 1;
    } else {
        DrawEdge(Dc, &H, BDR_RAISEDINNER, BF_RECT);
        InflateRect(&H, -1, -1);
    }
    // An odd height gives the arrow a middle row for its tip: a header of 18 gives 9, one of 17
    // gives 8 and then 9. The tip then lies N / 2 = 4 pixels from the base.
    int N = HeaderHeight / 2;
    if (N % 2 == 0) ++N;
    {
        HBRUSH B = CreateSolidBrush(Rgb(clBtnText));
        HPEN P = CreatePen(PS_SOLID, 1, Rgb(clBtnText));
        HGDIOBJ OB = SelectObject(Dc, B), OP = SelectObject(Dc, P);
        const int Y0 = (H.Top + H.Bottom - N) / 2;
        const int XL = H.Left + SideMargin - 2, XR = H.Right - SideMargin + 1;
        POINT Left[3] = {{XL, Y0}, {XL, Y0 + N - 1}, {XL - N / 2, Y0 + N / 2}};
        POINT Right[3] = {{XR, Y0}, {XR, Y0 + N - 1}, {XR + N / 2, Y0 + N / 2}};
        Polygon(Dc, Left, 3);
        Polygon(Dc, Right, 3);
        SelectObject(Dc, OB);
        SelectObject(Dc, OP);
        DeleteObject(B);
        DeleteObject(P);
        const String Caption = MonthYearText(FFirstDate);
        SIZE Sz{};
        GetTextExtentPoint32(Dc, Caption, &Sz);
        SetTextColor(Dc, GetSysColor(COLOR_BTNTEXT));
        SetBkMode(Dc, TRANSPARENT);
        TRect T = H;
        // The caption is centred on the whole header but clipped between the arrows, so a long
        // month name does not run over them.
        T.Left = XL + 2, T.Right = XR - 2;
        const int X = (H.Left + H.Right - Sz.cx) / 2, Y = (H.Top + H.Bottom - Sz.cy) / 2;
        ExtTextOut(Dc, X, Y, ETO_CLIPPED, &T, Caption, nullptr);
    }
    // Week-day header.
    const TRect WH(SideMargin + D.Left, D.Top, D.Right - SideMargin, D.Top + WeekHeaderHeight - 2);
    Line(Dc, WH.Left, WH.Bottom, WH.Right, WH.Bottom, Rgb(clBtnShadow));
    SetBkMode(Dc, OPAQUE);
    SetBkColor(Dc, Rgb(clWindow));
    SetTextColor(Dc, GetSysColor(COLOR_BTNTEXT));
    for (int I = 0; I < 7; ++I) {
        // The 3 pixels kept free on the right match those of the day numbers below, so letters and
        // numbers line up.
        TRect Cell(WH.Left + I * ColWidth, WH.Top, WH.Left + (I + 1) * ColWidth - 3, WH.Bottom);
        // Wraps the week into the indexes 1 to 7: with FirstWeekDay() returning 1, the columns use
        // 2, 3, 4, 5, 6, 7 and 1.
        const String Day = CalendarShortDayName((FirstWeekDay() + I) % 7 + 1).left(1);
        DrawText(Dc, Day, &Cell, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    // Day cells.
    const TRect B = GetDayCellsRect();
    const TDateTime First = GetFirstVisibleDate(), S0 = GetSelStart(), S1 = GetSelFinish();
    TBarManager* M = FCombo ? FCombo->BarManager() : nullptr;
    for (int Row = 0; Row < 6; ++Row)
        for (int Col = 0; Col < 7; ++Col) {
            const TDateTime Day = First + 7 * Row + Col;
            TRect Cell(B.Left + Col * ColWidth, B.Top + Row * RowHeight, B.Left + (Col + 1) * ColWidth,
                       B.Top + (Row + 1) * RowHeight);
            // Today's frame shrinks Cell so that the fill leaves it standing; the number is placed
            // by the full cell and does not shift.
            const TRect Full = Cell;
            if (Day == Today) {
                HBRUSH Fr = CreateSolidBrush(RGB(128, 0, 0));
                FrameRect(Dc, &Cell, Fr);
                DeleteObject(Fr);
                InflateRect(&Cell, -1, -1);
            }
            const bool Sel = S0 != NullDate && Day >= S0 && Day <= S1;
            COLORREF Back = Rgb(clWindow);
            if (Sel && IsFlat() && M) {
                LOGBRUSH LB{};
                // The fill needs a colour and the manager holds a brush, so the colour is read
                // back from the brush.
                GetObject(M->FlatSelectionBrush(), sizeof(LB), &LB);
                Back = LB.lbColor;
            } else if (Sel) {
                Back = Rgb(FOwnBorder ? clBtnFace : clHighlight);
            }
            COLORREF Text;
            if (Sel) Text = GetSysColor(IsFlat() ? COLOR_WINDOWTEXT : COLOR_HIGHLIGHTTEXT);
            else Text = GetSysColor(Day < FFirstDate || Day > Last ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
            Fill(Dc, Cell, Back);
            Word Y, Mo, Dd;
            DecodeDate(Day, Y, Mo, Dd);
            TRect T = Full;
            T.Right -= 3;
            SetBkColor(Dc, Back);
            SetTextColor(Dc, Text);
            SetBkMode(Dc, TRANSPARENT);
            DrawText(Dc, QString::number(Dd), &T, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        }
    if (FDropDownMode && HasButtons()) {
        const int Y = C.Height() - ButtonAreaHeight - 1;
        Line(Dc, SideMargin, Y, C.Width() - SideMargin, Y, Rgb(clBtnShadow));
        if (ShowTodayButton) PaintButton(Dc, GetTodayButtonRect(), TodayCaption(), FTodayPressed && FTodayHot);
        if (ShowClearButton) PaintButton(Dc, GetClearButtonRect(), ClearCaption(), FClearPressed && FClearHot);
    }
    SelectObject(Dc, OldFont);
}

// ===== TAMonthListBox =====

IMPLEMENT_CLASS(TAMonthListBox, TCustomControl)
BEGIN_MESSAGE_MAP(TAMonthListBox, TCustomControl)
    MESSAGE_HANDLER(WM_TIMER, WMTimer)
    MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd)
    MESSAGE_HANDLER(WM_MOUSEACTIVATE, WMMouseActivate)
END_MESSAGE_MAP

TAMonthListBox::TAMonthListBox(TBarDateNavigator* Navigator) : TCustomControl(Navigator), FNavigator(Navigator) {
    FVisible = false;
    Font()->Assign(Navigator->Font());
    MonthRowHeight = Navigator->HeaderHeight - 2;
    SetBounds(0, 0, 2 * GetSystemMetrics(SM_CXBORDER) + 6 * Navigator->ColWidth,
              2 * GetSystemMetrics(SM_CYBORDER) + 7 * MonthRowHeight);
}

TAMonthListBox::~TAMonthListBox() { StopTimer(); }

void TAMonthListBox::CreateParams(TCreateParams& P) {
    TCustomControl::CreateParams(P);
    // Replaces the inherited styles instead of adding to them, so no child style is left on this
    // parentless pop-up.
    P.Style = WS_POPUP | WS_BORDER;
    P.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    P.WindowClass.style |= CS_SAVEBITS;
    P.WndParent = nullptr;
}

void TAMonthListBox::CreateWnd() { TCustomControl::CreateWnd(); }

// The highlighted row is the number of months after TopDate: with March on top, row 3 is June.
// Without a highlighted row there is no date.
TDateTime TAMonthListBox::SelectedDate() const {
    if (HotIndex < 0 || TopDate == NullDate) return NullDate;
    return IncMonthClipped(TopDate, HotIndex);
}

void TAMonthListBox::StopTimer() {
    if (FTimerId && HandleAllocated()) KillTimer(FHandle, FTimerId);
    FTimerId = 0;
}

// Inside the list it highlights the row under the mouse; above or below it scrolls by timer,
// faster the further away the mouse is. The navigator calls it for its captured moves.
void TAMonthListBox::TrackMouse(int X, int Y) {
    const TRect C = ClientRect();
    if (In(C, X, Y)) {
        StopTimer();
        const int I = Y / std::max(1, MonthRowHeight);
        if (I != HotIndex) {
            HotIndex = I;
            Invalidate();
        }
        return;
    }
    if (HotIndex != -1) {
        HotIndex = -1;
        Invalidate();
    }
    // Beside the list the highlight goes but a running timer is left alone.
    if (Y >= 0 && Y < C.Height()) return;
    const int Distance = Y < 0 ? Y : Y - C.Height() + 1;
    const int Sign = Distance < 0 ? -1 : 1;
    // One speed step for each 12 pixels, up to 4. At 30 pixels above the list, D is -1 - 2 = -3,
    // which gives id 2 and a period of 100 ms.
    int D = Sign + Distance / 12;
    if (std::abs(D) > 4) D = 4 * Sign;
    // The id holds both direction and speed: 1 to 4 scroll up, 6 to 9 scroll down. It cannot be 0,
    // which stands for no timer.
    const UINT_PTR Id = UINT_PTR(D + 5);
    // Restarting the timer on each move at the same speed would keep putting off its next tick.
    if (FTimerId == Id) return;
    StopTimer();
    static constexpr UINT Period[] = {500, 250, 100, 50};
    if (HandleAllocated() && SetTimer(FHandle, Id, Period[std::abs(D) - 1], nullptr)) FTimerId = Id;
}

void TAMonthListBox::WMTimer(TMessage& M) {
    if (!FTimerId || M.WParam != FTimerId) return;
    // Ids below 6 belong to a mouse above the list and bring in earlier months.
    TopDate = IncMonthClipped(TopDate, FTimerId < 6 ? -1 : 1);
    Invalidate();
}

void TAMonthListBox::Paint() {
    HDC Dc = Canvas()->Handle();
    const HGDIOBJ OldFont = SelectObject(Dc, Font()->Handle());
    const TRect C = ClientRect();
    for (int I = 0; I < 7; ++I) {
        TRect R(0, I * MonthRowHeight, C.Width(), (I + 1) * MonthRowHeight);
        const bool Hot = I == HotIndex;
        Fill(Dc, R, Rgb(Hot ? clWindowText : clWindow));
        SetTextColor(Dc, Rgb(Hot ? clWindow : clWindowText));
        SetBkMode(Dc, TRANSPARENT);
        if (TopDate != NullDate)
            DrawText(Dc, MonthYearText(IncMonthClipped(TopDate, I)), &R, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    }
    SelectObject(Dc, OldFont);
}

// ===== The date combo's drop-down and dialog =====

void TBarDateCombo::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomBarCombo::Notification(AComponent, Operation);
    // Forgets a navigator that is being destroyed, so the tests of FNavigator elsewhere do not
    // meet a dangling pointer.
    if (Operation == opRemove && AComponent == FNavigator) FNavigator = nullptr;
}

HWND TBarDateCombo::GetDropDownWindow() {
    HWND W = TCustomBarCombo::GetDropDownWindow();
    if (!W && FNavigator) W = FNavigator->Handle();
    return W;
}

// Prepares the navigator before the inherited call. The button flags come first because FitSize
// reads them, then the handle, the metrics and the size.
void TBarDateCombo::DropDown(int X, int Y) {
    if (FNavigator) {
        TDateTime D = Date();
        // Date() here is the combo's own date and ::Date() is today, which an empty combo opens
        // on.
        if (D == NullDate) D = ::Date();
        FNavigator->ShowTodayButton = FShowTodayButton;
        FNavigator->ShowClearButton = FShowClearButton;
        FNavigator->HandleNeeded();
        FNavigator->CalcMetrics();
        FNavigator->FitSize();
        // Set before the selection so that D's own month is shown; SetSelStart alone would leave a
        // neighbouring month in view if D were visible in its grid.
        FNavigator->SetFirstDate(D);
        FNavigator->SetSelStart(D);
        FNavigator->OnDateSelected = [this](TObject* S) { NavigatorDateSelected(S); };
    }
    TCustomBarCombo::DropDown(X, Y);
}

// Releases the capture directly instead of through CancelTracking, so no button-up is made up and
// no date gets picked on closing.
void TBarDateCombo::CloseUp() {
    if (FNavigator && FNavigator->HandleAllocated() && IsWindowVisible(FNavigator->Handle())) {
        if (GetCapture() == FNavigator->Handle()) ReleaseCapture();
        FNavigator->EndTracking();
    }
    TCustomBarCombo::CloseUp();
}

void TBarDateCombo::NavigatorDateSelected(TObject*) {
    if (!FNavigator) return;
    // Read before the bars are hidden; SetDate comes last, so whatever it sets off runs after
    // HideAll.
    const TDateTime D = FNavigator->GetSelStart();
    if (TBarItemLink* L = GetActiveLink()) L->BaseLink()->MarkUsed(true);
    if (IBarWindow* A = ActiveBarControl()) A->HideAll();
    SetDate(D);
}

void TBarDateCombo::DoClick() {
    TCustomBarCombo::DoClick();
    // A click handler of the program replaces the dialog, and a read-only combo has nothing to
    // edit.
    if (OnClick || ReadOnly()) return;
    std::unique_ptr<TForm> F = NewComboDialog(BarManager(), LoadStr(10556));
    F->SetBorderStyle(bsDialog);
    auto* Edit = new TEdit(F.get());
    Edit->SetParent(F.get());
    // The form owns the controls made here, so they go with it when F leaves scope.
    auto* Cal = new TBarDateNavigator(F.get(), this, false);
    Cal->SetOwnBorder(false);
    Cal->SetParent(F.get());
    Cal->SetVisible(true);
    Cal->HandleNeeded();
    // Calendar to edit. The other way, SetSelStart does not call OnDateSelected, so the two do not
    // drive each other in circles.
    Cal->OnDateSelected = [Cal, Edit](TObject*) { Edit->SetText(DateToText(Cal->GetSelStart())); };
    Edit->OnChange = [Cal, Edit](TObject*) {
        const String T = Edit->Text();
        const TDateTime D = TextToDate(T);
        // Half-typed text that is no date leaves the calendar as it is, while an emptied edit
        // clears the selection.
        if (D != NullDate || T.trimmed().isEmpty()) Cal->SetSelStart(D);
    };
    TButton* Ok = AddDialogButton(F.get(), LoadStr(10553), mrOk);
    TButton* Cancel = AddDialogButton(F.get(), LoadStr(10554), mrCancel);
    // With mrNone these buttons change the date and leave the dialog open.
    TButton* Today = FShowTodayButton ? AddDialogButton(F.get(), TodayCaption(), mrNone) : nullptr;
    TButton* Clear = FShowClearButton ? AddDialogButton(F.get(), ClearCaption(), mrNone) : nullptr;
    auto SetBoth = [Cal, Edit](TDateTime D) {
        Cal->SetSelStart(D);
        Edit->SetText(DateToText(D));
    };
    if (Today) Today->OnClick = [SetBoth](TObject*) { SetBoth(::Date()); };
    if (Clear) Clear->OnClick = [SetBoth](TObject*) { SetBoth(NullDate); };
    // Uses the metrics CalcMetrics left in the calendar, hence the HandleNeeded above. A Today
    // width of 50 and a height of 20 give buttons of 75 by 23 and a spacing of 5.
    const int BW = MulDiv(Cal->TodayButtonWidth, 3, 2), BH = MulDiv(Cal->ButtonHeight, 7, 6), E = Cal->ButtonHeight / 4;
    Edit->SetBounds(E, E, Cal->Width(), Edit->Height());
    Cal->SetBounds(E, Edit->Top() + Edit->Height() + E, Cal->Width(), Cal->Height());
    F->SetClientSize(Cal->Width() + BW + 3 * E, Edit->Height() + Cal->Height() + 3 * E);
    const int CH = F->ClientHeight(), BL = Edit->Left() + Edit->Width() + E;
    Ok->SetBounds(BL, E, BW, BH);
    Cancel->SetBounds(BL, 2 * E + BH, BW, BH);
    // Today and Clear are placed up from the bottom edge, OK and Cancel down from the top.
    if (Today) Today->SetBounds(BL, CH - 2 * E - 2 * BH, BW, BH);
    if (Clear) Clear->SetBounds(BL, CH - E - BH, BW, BH);
    Edit->SetText(DateToText(Date()));
    if (Date() != NullDate) Cal->SetSelStart(Date());
    // Text that is no date is refused (the date stays), as typed in the combo.
    if (F->ShowModal() == mrOk) SetText(Edit->Text());
}

IMPLEMENT_CLASS(TBarDateComboControl, TCustomBarComboControl)

// "+" and "-" typed in the edit move its date by a day; they are never inserted.
LRESULT TBarDateComboControl::EditWndProc(UINT Msg, WPARAM W, LPARAM L) {
    if (Msg == WM_CHAR && (W == '+' || W == '-') && FHandle) {
        const String S = GetWindowText(FHandle);
        if (TextToDate(S) != NullDate) {
            SetWindowText(FHandle, TBarDateCombo::StepDateText(S, W == '+' ? 1 : -1));
            // Selects the whole text, so a digit typed next replaces the date.
            SendMessage(FHandle, EM_SETSEL, 0, -1);
        }
        return 0;
    }
    return TCustomBarComboControl::EditWndProc(Msg, W, L);
}
