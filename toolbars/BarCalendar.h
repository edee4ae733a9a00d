/*
 * Splits a month calendar into an abstract base and a concrete navigator. The base holds the first
 * shown date, the selection dates and the border flag, and receives the mouse and capture
 * messages; it leaves hit-testing, the last date and scrolling the selection into view to its
 * descendant. The navigator adds the geometry, month paging, keys, buttons and painting, and keeps
 * pointers to its combo and to a list of months. That list points back to the navigator, so the
 * two work as a pair.
 */
#pragma once
// The calendar of the date combo: a one-month date navigator with the "Dzisiaj" and "Wyczyść"
// buttons, its month list, and the selection logic of the calendar base.
#include "ExtItems.h"

#include "platform/forms/Controls.h"

// Forward declarations are enough here because both classes are used only through pointers.
class TBarDateCombo;
class TAMonthListBox;

class TBarCustomCalendar : public TCustomControl {
    DECLARE_CLASS(TBarCustomCalendar, TCustomControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TBarCustomCalendar(TComponent* Owner);

    TDateTime FirstDate() const { return FFirstDate; }
    virtual void SetFirstDate(TDateTime D);
    virtual TDateTime GetSelStart() const;
    virtual TDateTime GetSelFinish() const;
    virtual void SetSelStart(TDateTime D);
    virtual void SetSelFinish(TDateTime D);
    // The base gives only 1 or 0, so IsFlat, which tests for 2, can become true only through an
    // override.
    virtual int GetBorderKind() const { return FOwnBorder ? 1 : 0; }
    bool IsFlat() const { return GetBorderKind() == 2; }
    virtual TDateTime GetFirstVisibleDate() const { return FFirstDate; }
    virtual TDateTime GetLastVisibleDate() const { return GetLastDate(); }
    // These pure virtuals keep the base abstract: a descendant must supply all three before it can
    // be created.
    virtual TDateTime GetLastDate() const = 0;
    virtual void MakeSelectionVisible() = 0;
    virtual TDateTime GetDateAtPos(TPoint P) = 0;
    bool OwnBorder() const { return FOwnBorder; }
    void SetOwnBorder(bool Value);
    // Ends any mouse tracking (a release at (-1, -1)).
    virtual void CancelTracking();
    virtual void DoDateSelected();
    void RestoreSelection(TDateTime D);
    TNotifyEvent OnDateSelected;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void WMEraseBkgnd(TMessage& M);
    void WMCancelMode(TMessage& M);
    void WMCaptureChanged(TMessage& M);

    TDateTime FFirstDate, FAnchorDate, FEndDate, FSavedSelStart = NullDate;
    bool FOwnBorder = true;
};

class TBarDateNavigator : public TBarCustomCalendar {
    DECLARE_CLASS(TBarDateNavigator, TBarCustomCalendar)
    DECLARE_MESSAGE_MAP
public:
    TBarDateNavigator(TComponent* Owner, TBarDateCombo* Combo, bool DropDownMode);
    ~TBarDateNavigator() override;
    TBarDateCombo* Combo() const { return FCombo; }
    bool DropDownMode() const { return FDropDownMode; }
    // With these defaults HasButtons is true; it turns false only when both flags are off.
    bool ShowTodayButton = true, ShowClearButton = false;
    bool HasButtons() const { return ShowTodayButton || ShowClearButton; }

    // Metrics of the font (TW, TH: the text "0"; Size: the point size).
    int ColWidth = 21, SideMargin = 14, RowHeight = 15, HeaderHeight = 18, WeekHeaderHeight = 16;
    // As initialised, the gap and the button take 4 + 20 = 24 of the 30 pixels of the area. Keep
    // the area at least as high as that sum when changing one of them.
    int TodayButtonWidth = 60, ClearButtonWidth = 60, ButtonTopGap = 4, ButtonHeight = 20, ButtonAreaHeight = 30;

    int GetBorderKind() const override;
    TDateTime GetFirstVisibleDate() const override;
    // The range is inclusive, so +41 covers 42 days, six full weeks. A grid that starts on 26
    // February 2024 ends on 7 April 2024.
    TDateTime GetLastVisibleDate() const override { return GetFirstVisibleDate() + 41; }
    TDateTime GetLastDate() const override;
    void SetFirstDate(TDateTime D) override;
    void SetSelFinish(TDateTime D) override;
    void MakeSelectionVisible() override;
    TDateTime GetDateAtPos(TPoint P) override;
    void CancelTracking() override;

    TRect GetHeaderRect();
    TRect GetDaysRect();
    TRect GetDayCellsRect();
    TRect GetPrevArrowRect();
    TRect GetNextArrowRect();
    TRect GetMonthCaptionRect();
    TRect GetTodayButtonRect();
    TRect GetClearButtonRect();
    void PrevMonth();
    void NextMonth();
    void EndTracking();
    void FitSize();
    void CalcMetrics();
    // The field starts as nullptr, so a caller must test the result before using it.
    TAMonthListBox* MonthListBox() const { return FMonthListBox; }
    int MonthOffset() const { return FMonthOffset; }
    // Keys of the drop-down calendar (Enter, pages, Home, End, arrows).
    bool HandleKey(Word Key, TShiftState Shift);

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void WMNCCalcSize(TMessage& M);
    void WMNCPaint(TMessage& M);
    void WMSize(TMessage& M);
    void WMTimer(TMessage& M);
    void WMKeyDown(TMessage& M);
    void WMDestroy(TMessage& M);
    void CMFontChanged(TMessage& M);
    void WMMouseActivate(TMessage& M);

private:
    void PaintButton(HDC Dc, const TRect& R, const String& Caption, bool Pressed);
    void StopArrowTimer();
    TBarDateCombo* FCombo;
    bool FDropDownMode;
    TAMonthListBox* FMonthListBox = nullptr;
    int FMonthOffset = 0;
    // Zero can stand for "no timer" because SetTimer returns a nonzero id on success.
    UINT_PTR FArrowTimer = 0;
    // Pressed and hot are separate flags for each button, so a button that is held down can be
    // told apart from one that is also under the pointer.
    bool FTodayPressed = false, FTodayHot = false, FClearPressed = false, FClearHot = false;
};

// Seven months around the shown one; scrolls while the mouse is held above or below it.
class TAMonthListBox : public TCustomControl {
    DECLARE_CLASS(TAMonthListBox, TCustomControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TAMonthListBox(TBarDateNavigator* Navigator);
    ~TAMonthListBox() override;
    TDateTime TopDate = NullDate;
    int MonthRowHeight = 16;
    int HotIndex = 0;
    TDateTime SelectedDate() const;
    void TrackMouse(int X, int Y);
    UINT_PTR TimerId() const { return FTimerId; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Paint() override;
    void WMTimer(TMessage& M);
    // A result of 1 tells Windows that the background is done. Nothing is erased before Paint,
    // which therefore has to cover the whole client area itself.
    void WMEraseBkgnd(TMessage& M) { M.Result = 1; }
    // The click is still delivered, but the list does not become the active window, so activation
    // stays where it was.
    void WMMouseActivate(TMessage& M) { M.Result = MA_NOACTIVATE; }

private:
    void StopTimer();
    TBarDateNavigator* FNavigator;
    UINT_PTR FTimerId = 0;
};

// The long month name, a space and the year.
String MonthYearText(TDateTime D);
