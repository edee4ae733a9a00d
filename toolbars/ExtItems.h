#pragma once
// The extended bar items: static text, large button, colour and font-name combos, date combo with its
// calendar arithmetic, tree-view combo, image combo, toolbars list, spin edit, control container,
// progress bar, recent-files list and in-place sub-item; their controls; their registration.
#include "BarItemControl.h"
#include "BarItems.h"

#include "platform/core/DateUtils.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/ImgList.h"

class TControl;
class TListBox;
class TColorDialog;
class TFontDialog;

// ---- Registration and the module's shared objects ----
// The thirteen extended classes, after the framework's own (run by the framework's start-up).
void RegisterExtendedItems();
void UnregisterExtendedItems();
// The module's start-up and shut-down (run once each): dialogs, calendar values, captions.
void InitExtendedItems();
void FinalizeExtendedItems();
TColorDialog*& ExtColorDialog();  // replaceable (tests put a scripted dialog here)
TFontDialog*& ExtFontDialog();

// ---- Calendar values and arithmetic ----
constexpr TDateTime NullDate = -700000.0;
// First day of the week, 0 = Sunday ... 6 = Saturday (Monday for the Polish locale).
int& FirstWeekDay();
const String& TodayCaption();
const String& ClearCaption();
// The first day of the week from a locale's numbering where 0 = Monday ... 6 = Sunday (7 gives 0).
int FirstWeekDayFromLocaleDigit(int Digit);
// Column 0..6 of a date in a week row.
int DayColumn(TDateTime D);
// The whole day of a date.
TDateTime WholeDay(TDateTime D);
// Year/month moved by N months; Day clipped to 1..length of the resulting month.
void MoveMonths(int& Year, int& Month, int N);
TDateTime ClippedDate(int Year, int Month, int Day);
// The date one month-step away (N months), keeping the day where the month allows.
TDateTime IncMonthClipped(TDateTime D, int N);
// The one-month grid: its first cell (a whole week earlier when the month starts a row) and its last (+41).
TDateTime NavigatorFirstVisibleDate(TDateTime FirstOfMonth);
// The Polish names the calendar shows.
String CalendarMonthName(int Month);  // 1..12, nominative
String CalendarShortDayName(int DayOfWeek);  // 1 = Sunday ... 7 = Saturday

// Date text of the date combo: the short day name, a space and the short date ("czw. 10.12.2026").
String DateToText(TDateTime D);
// A leading day name dropped; day-month-year with ".", "/", "-" or spaces (two-digit years: 1950-2049),
// or ISO year-month-day; NullDate when no date.
TDateTime TextToDate(const String& S);

// ---- Static item ----
ENUM(TBarStaticBorderStyle, sbsNone, sbsLowered, sbsRaised, sbsEtched, sbsBump)

class TBarStatic : public TBarItem {
    DECLARE_CLASS(TBarStatic, TBarItem)
public:
    explicit TBarStatic(TComponent* Owner) : TBarItem(Owner) {}
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool AllowClick() const { return FAllowClick; }
    void SetAllowClick(bool Value) { FAllowClick = Value; }
    TBarStaticBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBarStaticBorderStyle Value);
    // 1 LeftIndent, 2 RightIndent, 3 Width, 4 Height; each kept within 0..600.
    Integer GetSize(int Index) const;
    void SetSize(int Index, Integer Value);
    Integer LeftIndent() const { return FLeftIndent; }
    Integer RightIndent() const { return FRightIndent; }
    Integer Width() const { return FWidth; }
    Integer Height() const { return FHeight; }
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value);
    bool IsBorderStyleStored() const;

    bool CanClick() const override { return FAllowClick; }
    bool HasAccelerator(TBarItemLink*) const override { return false; }
    // Border width by style: 0, 1, 1, 2, 2.
    static int BorderWidthOf(TBarStaticBorderStyle Style);

protected:
    virtual TBarStaticBorderStyle DefaultBorderStyle() const { return sbsNone; }
    TAlignment FAlignment = taCenter;
    bool FAllowClick = false;
    TBarStaticBorderStyle FBorderStyle = sbsNone;
    Integer FLeftIndent = 0, FRightIndent = 0, FWidth = 0, FHeight = 0;
    bool FShowCaption = true;
};

class TBarStaticControl : public TBarItemControl {
    DECLARE_CLASS(TBarStaticControl, TBarItemControl)
public:
    TBarStaticControl() = default;
    // Shows something besides caption and glyph (the progress bar).
    virtual bool HasContent() const { return false; }
    virtual void DrawContent(HDC Dc, const TRect& R, int PaintType);
    virtual TAlignment GetAlignment() const;
    // The unturned height and width.
    virtual int CalcBoxHeight() const;
    virtual int CalcBoxWidth() const;
    int BorderWidth() const;
    int CalcNaturalWidth() const;
    TBarStatic* StaticItem() const;

    void CaptionChanged() override;
    void GlyphChanged() override { RecalcBar(); }
    bool RunsItemClick() const override;
    // Selectable only while customizing.
    bool CanSelect() const override;
    bool ClosesMenus() const override { return RunsItemClick(); }
    int CalcHeight() const override { return IsOnRotatedBar() ? CalcBoxWidth() : CalcBoxHeight(); }
    int CalcWidth() const override { return IsOnRotatedBar() ? CalcBoxHeight() : CalcBoxWidth(); }
    void Draw(const TRect& R, int PaintType) override;

protected:
    // The content body: glyph, then the caption; Full is False for the progress bar's share.
    void DrawStaticContent(HDC Dc, const TRect& R, int PaintType, bool Full);
};

// ---- Large button ----
ENUM(TBarGlyphLayout, glLeft, glRight, glTop, glBottom)

class TBarLargeButton : public TBarButton {
    DECLARE_CLASS(TBarLargeButton, TBarButton)
public:
    explicit TBarLargeButton(TComponent* Owner);
    ~TBarLargeButton() override;
    bool AutoGrayScale() const { return FAutoGrayScale; }
    void SetAutoGrayScale(bool Value);
    TBarGlyphLayout GlyphLayout() const { return FGlyphLayout; }
    void SetGlyphLayout(TBarGlyphLayout Value);
    Integer Height() const { return FHeight; }
    void SetHeight(Integer Value);
    Integer Width() const { return FWidth; }
    void SetWidth(Integer Value);
    TBitmap* HotGlyph() const { return FHotGlyph.get(); }
    void SetHotGlyph(TBitmap* Value);
    TBitmap* LargeGlyph() const { return FLargeGlyph.get(); }
    void SetLargeGlyph(TBitmap* Value);
    Integer HotImageIndex() const { return FHotImageIndex; }
    void SetHotImageIndex(Integer Value);
    Integer LargeImageIndex() const { return FLargeImageIndex; }
    void SetLargeImageIndex(Integer Value);
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value);

    bool UsesHotImages() const override { return FHotImageIndex >= 0; }
    bool UsesLargeImages() const override { return FLargeImageIndex >= 0; }
    bool HasAccelerator(TBarItemLink* Link) const override;
    virtual void GlyphLayoutChanged() { SizeChanged(); }
    virtual void HeightChanged() { SizeChanged(); }
    virtual void ShowCaptionChanged() { SizeChanged(); }
    virtual void WidthChanged() { SizeChanged(); }

protected:
    bool FAutoGrayScale = true;
    TBarGlyphLayout FGlyphLayout = glTop;
    Integer FHeight = 0, FWidth = 0;
    std::unique_ptr<TBitmap> FHotGlyph, FLargeGlyph;
    Integer FHotImageIndex = -1, FLargeImageIndex = -1;
    bool FShowCaption = true;
};

class TBarLargeButtonControl : public TBarButtonControl {
    DECLARE_CLASS(TBarLargeButtonControl, TBarButtonControl)
public:
    TBarLargeButtonControl() = default;
    // The picture shown: hot (when Hot) or large, from the item's bitmaps or the manager's lists. False
    // when there is none; Images is then the list whose size still counts.
    bool GetGlyphSource(bool Hot, TBitmap*& Glyph, int& ImageIndex, TCustomImageList*& Images) const;
    // The unturned sizes on a toolbar.
    int CalcLargeHeight() const;
    int CalcLargeWidth() const;
    int CalcHeight() const override;
    int CalcWidth() const override;
    void Draw(const TRect& R, int PaintType) override;

private:
    bool IsRot() const;
    TSize GlyphSize() const;
};

// ---- Colour combo ----
// The sixteen standard colours in list order.
const TColor* StandardBarColors();

class TBarColorCombo : public TBarCustomCombo {
    DECLARE_CLASS(TBarColorCombo, TBarCustomCombo)
public:
    explicit TBarColorCombo(TComponent* Owner);
    TColor AutoColor() const { return FAutoColor; }
    void SetAutoColor(TColor Value);
    const String& AutoColorText() const { return FAutoColorText; }
    void SetAutoColorText(const String& Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    const String& CustomColorText() const { return FCustomColorText; }
    void SetCustomColorText(const String& Value);
    bool ShowAutoColor() const { return FShowAutoColor; }
    void SetShowAutoColor(bool Value);
    bool ShowCustomColorButton() const { return FShowCustomColorButton; }
    void SetShowCustomColorButton(bool Value);
    bool CustomButtonClicked() const { return FCustomButtonClicked; }
    // The press of the ellipsis button (or Ctrl+Enter): the dialog opens preset to the shown row's colour.
    void CustomButtonClick();

    TColor ColorOf(Integer Index) const;
    Integer IndexOfColor(TColor C) const;
    bool IsAutoColorTextStored() const;
    bool IsCustomColorTextStored() const;
    bool IsDropDownCountStored() const;

    void Change() override;
    void DoClick() override;
    // A swatch of the row's colour before its name (none for the custom text of a value outside the table
    // that is neither a colour nor a system colour).
    void DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State) override;
    void MeasureItem(Integer Index, Integer& Height) override;
    void MeasureItemWidth(Integer Index, Integer& Width) override;

private:
    void FillList();
    TColor FAutoColor = clWindowText;
    String FAutoColorText, FCustomColorText;
    TColor FColor = clBlack;
    bool FShowAutoColor = false, FShowCustomColorButton = false;
    bool FUpdatingInternally = false, FCustomButtonClicked = false;
    TColor FCustomButtonColor = clBlack;
};

class TBarColorComboControl : public TBarComboControl {
    DECLARE_CLASS(TBarColorComboControl, TBarComboControl)
public:
    TBarColorComboControl() = default;
    // The ellipsis button in the bar window's client coordinates; empty when not shown.
    const TRect& CustomButtonRect() const { return FCustomButtonRect; }
    void Draw(const TRect& R, int PaintType) override;
    // A press on the ellipsis button opens the colour dialog instead of editing the combo.
    void Press(bool ByMouse) override;
    // Ctrl+Enter in the edit does what the ellipsis button does.
    LRESULT EditWndProc(UINT Msg, WPARAM W, LPARAM L) override;
    void CustomButtonPress();

private:
    TRect FCustomButtonRect;
    bool FCustomButtonDown = false;
};

// ---- Font-name combo ----
class TBarFontNameCombo : public TBarCustomCombo {
    DECLARE_CLASS(TBarFontNameCombo, TBarCustomCombo)
public:
    explicit TBarFontNameCombo(TComponent* Owner);
    void LoadFontNames();
    // 1 for a scalable (TrueType-like) face, else 0.
    bool IsTrueTypeRow(Integer Index) const;
    void SetText(const String& Value) override;
    void DoClick() override;
    void MeasureItemWidth(Integer Index, Integer& Width) override;
    void DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State) override;
};
// The 16 x 12 marks of TrueType and other faces, drawn in code (made at first use).
TBitmap* TrueTypeFontBitmap();
TBitmap* NonTrueTypeFontBitmap();

// ---- Date combo ----
class TBarDateCombo : public TCustomBarCombo {
    DECLARE_CLASS(TBarDateCombo, TCustomBarCombo)
public:
    explicit TBarDateCombo(TComponent* Owner);
    TDateTime Date() const { return TextToDate(FText); }
    void SetDate(TDateTime D) { SetText(DateToText(D)); }
    bool ShowTodayButton() const { return FShowTodayButton; }
    void SetShowTodayButton(bool Value) { FShowTodayButton = Value; }
    bool ShowClearButton() const { return FShowClearButton; }
    void SetShowClearButton(bool Value) { FShowClearButton = Value; }
    void SetText(const String& Value) override;
    bool CheckKeyForDropDownWindow(Word Key, TShiftState Shift) override;
    HWND GetDropDownWindow() override;
    void DropDown(int X, int Y) override;
    void CloseUp() override;
    // "+" or "-" typed in the in-place edit: the text moved by a day; empty when the text is no date.
    static String StepDateText(const String& S, int Days);
    // The drop-down calendar (reused for every drop-down).
    class TBarDateNavigator* Navigator() const { return FNavigator; }

protected:
    void DoClick() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void NavigatorDateSelected(TObject* Sender);
    bool FShowTodayButton = true, FShowClearButton = true;
    class TBarDateNavigator* FNavigator = nullptr;
};

class TBarDateComboControl : public TCustomBarComboControl {
    DECLARE_CLASS(TBarDateComboControl, TCustomBarComboControl)
public:
    TBarDateComboControl() = default;
    LRESULT EditWndProc(UINT Msg, WPARAM W, LPARAM L) override;
};

// ---- Image combo ----
class TBarImageCombo : public TBarCustomCombo {
    DECLARE_CLASS(TBarImageCombo, TBarCustomCombo)
public:
    explicit TBarImageCombo(TComponent* Owner);
    ~TBarImageCombo() override;
    // Not owned: a change of the list resizes the controls; a freed list is forgotten.
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    bool ShowText() const { return FShowText; }
    void SetShowText(bool Value);
    // The image index of string Index: kept in the string's object slot as index + 1 (-1 when none).
    Integer ImageIndexes(Integer Index) const;
    void SetImageIndexes(Integer Index, Integer Value);
    // Every link's control is told that the images changed size.
    virtual void UpdateImageControls();
    void DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State) override;
    void MeasureItem(Integer Index, Integer& Height) override;
    void MeasureItemWidth(Integer Index, Integer& Width) override;

    // The selection dialog's list while it is open (nullptr otherwise).
    TListBox* DialogList() const { return FDialogList; }

protected:
    void DefineProperties(TFiler* Filer) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Clicked in a menu: the strings with their images in a small modal dialog.
    void DoClick() override;

private:
    void ImagesChanged(TObject* Sender);
    TListBox* FDialogList = nullptr;
    bool FShowText = true;
    TCustomImageList* FImages = nullptr;
    std::unique_ptr<TChangeLink> FImageChangeLink;
};

class TBarImageComboControl : public TBarComboControl {
    DECLARE_CLASS(TBarImageComboControl, TBarComboControl)
public:
    TBarImageComboControl() = default;
    // Tall enough for the images, except on a vertical bar that turns its items.
    int CalcHeight() const override;
    virtual void ImagesResized();
};

// ---- Toolbars list ----
class TBarToolbarsListItem : public TCustomBarSubItem {
    DECLARE_CLASS(TBarToolbarsListItem, TCustomBarSubItem)
public:
    explicit TBarToolbarsListItem(TComponent* Owner) : TCustomBarSubItem(Owner) {}
};

class TBarToolbarsListItemControl : public TBarSubItemControl {
    DECLARE_CLASS(TBarToolbarsListItemControl, TBarSubItemControl)
public:
    TBarToolbarsListItemControl() = default;
    // The manager's toolbar list, made afresh each time; no menu while customizing.
    TBarSubMenuControl* CreateSubMenuControl() override;
};

// ---- Spin edit ----
ENUM(TBarSpinEditValueType, svtInteger, svtFloat)
ENUM(TBarSpinEditPrefixPlace, ppStart, ppEnd)
ENUM(TBarSpinEditButton, sebNone, sebUp, sebDown)
class TBarSpinEdit;
using TBarSpinEditButtonClickEvent = TEvent<void(TBarSpinEdit* Sender, TBarSpinEditButton Button)>;

class TBarSpinEdit : public TBarEdit {
    DECLARE_CLASS(TBarSpinEdit, TBarEdit)
public:
    explicit TBarSpinEdit(TComponent* Owner);
    TBarSpinEditValueType ValueType() const { return FValueType; }
    void SetValueType(TBarSpinEditValueType Value);
    Extended Increment() const { return FIncrement; }
    void SetIncrement(Extended Value);
    Extended MaxValue() const { return FMaxValue; }
    void SetMaxValue(Extended Value);
    Extended MinValue() const { return FMinValue; }
    void SetMinValue(Extended Value);
    const String& Prefix() const { return FPrefix; }
    void SetPrefix(const String& Value);
    TBarSpinEditPrefixPlace PrefixPlace() const { return FPrefixPlace; }
    void SetPrefixPlace(TBarSpinEditPrefixPlace Value);
    Extended Value() const { return TextToValue(FText); }
    void SetValue(Extended Value);
    TBarSpinEditButtonClickEvent OnButtonClick;

    bool LimitsActive() const { return FMinValue != FMaxValue || FMinValue != 0; }
    Extended NormalizeValue(Extended X) const;
    Extended CheckValue(Extended X) const;
    String RemovePrefix(const String& S) const;
    String AddPrefix(const String& S) const;
    Extended TextToValue(const String& S) const;
    String ValueToText(Extended X) const;
    Extended GetCurValue() const;
    void SetCurValue(Extended X);
    void DoButtonClick(TBarSpinEditButton Button);

    void SetText(const String& Value) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    bool IsIncrementStored() const { return FIncrement != 1; }
    bool IsMaxValueStored() const { return FMaxValue != 0; }
    bool IsMinValueStored() const { return FMinValue != 0; }
    bool IsValueStored() const { return Value() != 0; }

private:
    bool TryConvert(const String& T, Extended& X) const;
    TBarSpinEditValueType FValueType = svtInteger;
    Extended FIncrement = 1, FMaxValue = 0, FMinValue = 0;
    String FPrefix;
    TBarSpinEditPrefixPlace FPrefixPlace = ppEnd;
};

class TBarSpinEditControl : public TBarEditControl {
    DECLARE_CLASS(TBarSpinEditControl, TBarEditControl)
public:
    TBarSpinEditControl() = default;
    ~TBarSpinEditControl() override;
    // The arrow buttons' width for a control height H; 0 when the control (width W) is too narrow.
    static int ButtonsWidth(int W, int H);
    TBarSpinEditButton PressedButton() const { return FPressedButton; }
    bool ButtonDown() const { return FButtonDown; }
    const TRect& ButtonsRect() const { return FButtonsRect; }
    UINT_PTR RepeatTimer() const { return FRepeatTimer; }
    void SetPressedButton(TBarSpinEditButton B);
    void SetButtonDown(bool D);
    void ReleaseButton();
    // P in the in-place window's coordinates.
    TBarSpinEditButton ButtonAtPos(TPoint P) const;
    void Draw(const TRect& R, int PaintType) override;
    LRESULT EditWndProc(UINT Msg, WPARAM W, LPARAM L) override;

private:
    void StopRepeat();
    TBarSpinEditButton FPressedButton = sebNone;
    bool FButtonDown = false;
    TRect FButtonsRect;
    UINT_PTR FRepeatTimer = 0;
};

// ---- Control container ----
class TBarControlContainerItem : public TBarItem {
    DECLARE_CLASS(TBarControlContainerItem, TBarItem)
public:
    explicit TBarControlContainerItem(TComponent* Owner);
    ~TBarControlContainerItem() override;
    TControl* Control() const { return FControl; }
    void SetControl(TControl* Value);
    // The borderless form the hosted control lives in while a bar window shows the item.
    TForm* HolderForm() const { return FHolderForm; }
    bool CanClick() const override { return false; }
    bool IsHiddenInCommandList() const override { return true; }
    bool HasAccelerator(TBarItemLink*) const override { return false; }
    bool HasWindowedControl() const override { return true; }
    void HideWindowedControl(TBarItemControl* ItemControl) override;
    void SetName(const String& NewName) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TBarControlContainerControl;
    void HookedWindowProc(TMessage& M);
    TControl* FControl = nullptr;
    TForm* FHolderForm = nullptr;
    TWndMethod FSavedWindowProc;
    TSize FKnownControlSize;
    int FPlacing = 0;
};

class TBarControlContainerControl : public TBarItemControl {
    DECLARE_CLASS(TBarControlContainerControl, TBarItemControl)
public:
    TBarControlContainerControl() = default;
    ~TBarControlContainerControl() override;
    TBarControlContainerItem* ContainerItem() const;
    bool CanHost() const;
    bool IsHostingHere() const;
    // Moves the holder form into the bar window over the item's rectangle, with the control in it.
    void PlaceControl();
    bool PlacingControl() const { return FPlacingControl; }
    void ParentWindowDestroying() override;
    bool RunsItemClick() const override { return false; }
    bool CanSelect() const override;
    bool ClosesMenus() const override { return false; }
    bool CapturesMouse() const override { return false; }
    int CalcHeight() const override;
    int CalcWidth() const override;
    // The hosted control, or a hatched place holder (at design time, or without a control).
    void Draw(const TRect& R, int PaintType) override;

private:
    bool FPlacingControl = false;
};

// ---- Progress bar ----
class TBarProgressItem : public TBarStatic {
    DECLARE_CLASS(TBarProgressItem, TBarStatic)
public:
    explicit TBarProgressItem(TComponent* Owner);
    Integer Max() const { return FMax; }
    void SetMax(Integer Value);
    Integer Min() const { return FMin; }
    void SetMin(Integer Value);
    Integer Position() const { return FPosition; }
    void SetPosition(Integer Value);
    bool Smooth() const { return FSmooth; }
    void SetSmooth(bool Value);
    Integer Step() const { return FStep; }
    void SetStep(Integer Value) { FStep = Value; }
    void SetRange(Integer NewMin, Integer NewMax);
    void StepIt() { SetPosition(FPosition + FStep); }
    // Every control repaints its bar.
    void RepaintProgress();

protected:
    void Loaded() override;
    TBarStaticBorderStyle DefaultBorderStyle() const override { return sbsLowered; }

private:
    Integer FMax = 100, FMin = 0, FPosition = 0, FStep = 10;
    bool FSmooth = false;
};

class TBarProgressControl : public TBarStaticControl {
    DECLARE_CLASS(TBarProgressControl, TBarStaticControl)
public:
    TBarProgressControl() = default;
    bool HasContent() const override { return true; }
    TAlignment GetAlignment() const override { return taLeftJustify; }
    int CalcBoxWidth() const override;
    void DrawContent(HDC Dc, const TRect& R, int PaintType) override;
    virtual HBRUSH GetProgressBrush() const { return GetSysColorBrush(COLOR_HIGHLIGHT); }
    // The bar's rectangle in the bar window's client area.
    TRect ProgressRect() const;
    void InvalidateProgress();
};

// ---- Recent list ----
class TBarMRUListItem : public TBarListItem {
    DECLARE_CLASS(TBarMRUListItem, TBarListItem)
public:
    explicit TBarMRUListItem(TComponent* Owner) : TBarListItem(Owner) {}
    Integer MaxItemCount() const { return FMaxItemCount; }
    void SetMaxItemCount(Integer Value);
    bool RemoveItemOnClick() const { return FRemoveItemOnClick; }
    void SetRemoveItemOnClick(bool Value) { FRemoveItemOnClick = Value; }
    void RemoveItem(const String& S, TObject* AObject);
    void Click() override;
    // The string shortened with a path ellipsis to 300 pixels of the screen's font.
    void GetDisplayText(const String& S, String& Result) override;

private:
    Integer FMaxItemCount = 5;
    bool FRemoveItemOnClick = false;
};

// ---- In-place sub-item ----
class TBarInPlaceSubItem;
using TBarInPlaceSubItemEvent = TEvent<void(TBarInPlaceSubItem* Sender, TBarItemLink* Link)>;

class TBarInPlaceSubItem : public TBarContainerItem {
    DECLARE_CLASS(TBarInPlaceSubItem, TBarContainerItem)
public:
    explicit TBarInPlaceSubItem(TComponent* Owner) : TBarContainerItem(Owner) {}
    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool Value);
    bool KeepBeginGroupWhileExpanded() const { return FKeepBeginGroupWhileExpanded; }
    void SetKeepBeginGroupWhileExpanded(bool Value) { FKeepBeginGroupWhileExpanded = Value; }
    bool UpdatingLinks() const { return FUpdatingLinks; }
    TBarInPlaceSubItemEvent OnAfterExpand, OnBeforeCollapse;

    // The entries unfold under the item's own entry, which stays.
    bool ReplacedByList() const override { return false; }
    void AddListedLinks(TBarItemLinks* Links, int Index, TBarItemLink* Link, bool GetData) override;
    void DeleteListedLinks(TBarItemLinks* Links, int Index) override;

protected:
    virtual void DoAfterExpand(TBarItemLink* Link);
    virtual void DoBeforeCollapse(TBarItemLink* Link);
    // With KeepBeginGroupWhileExpanded, in a menu: the entry after the unfolded block starts a group.
    void SetBeginGroupAfter(TBarItemLink* Link, bool Value);

private:
    bool FExpanded = false, FKeepBeginGroupWhileExpanded = false, FUpdatingLinks = false;
};

// In a menu the entry unfolds its links under itself: a press, a double click or Left/Right toggles
// Expanded and no sub-menu opens. On a toolbar it is a plain container control.
class TBarInPlaceSubItemControl : public TBarContainerItemControl {
    DECLARE_CLASS(TBarInPlaceSubItemControl, TBarContainerItemControl)
public:
    TBarInPlaceSubItemControl() = default;
    void Press(bool ByMouse) override;
    void DblClick() override;
    void KeyDown(Word Key) override;
    bool WantsKey(Word Key) const override;
    bool IsSubMenuOpener() const override;
    bool CanOpen() const override;
    int CalcHeight() const override;
    int CalcWidth() const override;
    void Draw(const TRect& R, int PaintType) override;
};
