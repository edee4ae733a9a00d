#pragma once
// The bar windows: the base of every toolbar and menu window (TCustomBarControl), the docked toolbar
// window (TBarControl) and the sub-menu / popup-menu window (TBarSubMenuControl). They implement the
// window seams of BarSeams.h; InstallBarWindows() puts their factory into the seam's slot.
#include "BarItemControl.h"
#include "BarLayout.h"
#include "BarSeams.h"

#include "platform/forms/Controls.h"

#include <vector>

class TBarControl;

class TCustomBarControl : public TCustomControl {
    DECLARE_CLASS(TCustomBarControl, TCustomControl)
    DECLARE_MESSAGE_MAP
public:
    TCustomBarControl(TBarManager* Manager, TBarItemLinks* Links);
    ~TCustomBarControl() override;

    TBarManager* BarManager() const { return FManager; }
    TBarItemLinks* Links() const { return FLinks; }
    bool IsFlat() const;
    bool HasShadow() const;
    TBarDockingStyle DockStyle() const { return FDockingStyle; }
    TCustomBarControl* ParentBarControl() const { return FParentBar; }
    void SetParentBarControl(TCustomBarControl* P) { FParentBar = P; }
    TBarSubMenuControl* ChildMenu() const { return FChildMenu; }
    void SetChildMenu(TBarSubMenuControl* M) { FChildMenu = M; }
    bool IsBarActive() const { return FActive; }
    TBarItemControl* Selected() const { return FSelectedControl; }
    bool DragPending() const { return FDragPending; }
    int MarkState() const { return FMarkState; }
    bool IgnoreMouseButton = false;
    bool Destroying() const { return FDestroying; }

    // Metrics measured with the text "0".
    int ItemHeight = 19, TextMargin = 4, FontItemHeight = 19, DoubleDigitWidth = 13;
    virtual void CalcMetrics();
    virtual bool CanAlignItems() const { return false; }
    // Whether customizing may select, drag or delete the window's links (a designed form always may).
    virtual bool CanCustomizeItems() const;
    virtual int SeparatorSize() const = 0;
    virtual HFONT ItemFontHandle() const;
    // The font the window paints its controls with.
    virtual HFONT CanvasFont() { return ItemFontHandle(); }
    virtual TRect GetItemDrawRect(TBarItemControl* Control) const;
    virtual bool IsCustomizingWindow() const;
    virtual HBRUSH BackgroundBrush() const;
    HBRUSH CheckedBrush() const;
    HBRUSH PressedBrush() const;
    HBRUSH HighlightBrush() const;
    virtual bool IsMenuLike() const { return false; }
    virtual bool HasMark() const { return false; }
    virtual bool IgnoreMouse() const;
    virtual void DrawItem(TBarItemControl* Control);
    void PaintControl(HDC Dc, TBarItemControl* C, const TRect& Clip, int PaintType);
    void RepaintSelection(TBarItemControl* Old);
    virtual void SetActive(bool Value);
    virtual void SelectControl(TBarItemControl* Control);
    virtual void SetMarkState(int State) { FMarkState = State; }
    void SelectAndOpen(TBarItemControl* Control);
    virtual void SetSelectedControl(TBarItemControl* Control);
    virtual void HideAllWindows();
    virtual void RebuildLayout() {}
    virtual void CreateControls();
    virtual void DestroyControls();
    bool IsAncestorOf(const TCustomBarControl* W) const;
    bool InActiveChain() const;
    TBarItemControl* ControlAtPos(TPoint P) const;
    // The drop target of a customizing drag at a client point: the control, whether the point is on
    // its separator rather than on it (Outside), whether the mark runs across the rows, and whether the
    // point lies in the control's first half.
    virtual TBarItemControl* ItemAtPos(TPoint P, bool& Outside, bool& AcrossRows, bool& Before);
    bool HasControl(TBarItemControl* C) const;
    bool SelectedKeyDown(Word Key);
    TCustomBarControl* RootBar();
    // The extent of a text in the window's item font.
    TSize TextSize(const String& S) const;
    // Handles a key as the window's WM_KEYDOWN (navigation, mnemonics); answers whether it was used.
    virtual bool HandleKey(Word Key);

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void WndProc(TMessage& M) override;
    void WMMouseActivate(TMessage& M);
    void WMLButtonDown(TMessage& M);
    void WMLButtonUp(TMessage& M);
    void WMLButtonDblClk(TMessage& M);
    void WMRButtonDown(TMessage& M);
    void WMMouseMove(TMessage& M);
    void WMMouseLeave(TMessage& M);
    void WMKeyDown(TMessage& M);
    void WMEraseBkgnd(TMessage& M);
    void WMCaptureChanged(TMessage& M);
    void WMRecalc(TMessage& M);
    void WMCommand(TMessage& M);
    void WMGetDlgCode(TMessage& M);
    virtual void MouseLeft();
    void StartLeaveTracking();
    bool ForwardBesideEdit(TBarItemControl* C, TPoint P, const TMessage& M);
    bool ContinuePendingDrag(const TMessage& M);
    void CustomizingPress(TBarItemControl* C, bool Inside, TPoint P);
    void AbandonDrag();
    // The window rect in window coordinates for WM_NCPAINT; a window with a shadow paints it along the
    // right and bottom edges first and leaves it out of the rect.
    TRect PaintShadowNC(HDC Dc) const;
    // The window region of a window with a shadow: the squares beside the shadow's ends are cut out so
    // that what lies under them shows.
    void ApplyShadowRegion();
    // The window's width and height without the shadow.
    int WidthNoShadow() const { return Width() - (HasShadow() ? 2 : 0); }
    int HeightNoShadow() const { return Height() - (HasShadow() ? 2 : 0); }

    TBarManager* FManager;
    TBarItemLinks* FLinks;
    TBarDockingStyle FDockingStyle = dsNone;
    TCustomBarControl* FParentBar = nullptr;
    TCustomBarControl* FPreviousActive = nullptr;
    TBarSubMenuControl* FChildMenu = nullptr;
    bool FActive = false;
    TBarItemControl* FSelectedControl = nullptr;
    TBarItemControl* FPressedControl = nullptr;
    bool FPressedUnderMouse = false;
    // Customizing: a press on a control becomes a drag of its link once the pointer leaves the drag
    // rectangle around the press point.
    bool FDragPending = false;
    TPoint FDragPressPoint;
    TBarItemControl* FDragControl = nullptr;
    int FMarkState = 0;
    bool FDestroyingControls = false;
    bool FDestroying = false;
    bool FTrackingLeave = false;
    TPoint FLastCursorPos{-1, -1};
};

// The active (innermost) bar window of the open chain; nullptr when none.
TCustomBarControl* ActiveBarWindow();
bool IsBarControlAlive(const TCustomBarControl* W);
TCustomBarControl* BarWindowOf(IBarWindow* W);

// A docked or floating toolbar (the main menu too).
class TBarControl : public TCustomBarControl, public IBarToolbarWindow {
    DECLARE_CLASS(TBarControl, TCustomBarControl)
    DECLARE_MESSAGE_MAP
public:
    TBarControl(TBarManager* Manager, TBar* Bar);
    ~TBarControl() override;
    TBar* Bar() const { return FBar; }
    bool ItemsHidden = false;
    bool KeyboardMode = false;

    bool IsMultiLine() const;
    bool IsVertical() const { return FDockingStyle == dsLeft || FDockingStyle == dsRight; }
    bool IsRotated() const;
    bool CanAlignItems() const override { return !IsMultiLine(); }
    bool CanCustomizeItems() const override;
    int SeparatorSize() const override;
    bool HasMark() const override;
    HFONT ItemFontHandle() const override;
    TRect GetItemDrawRect(TBarItemControl* Control) const override;
    HBRUSH BackgroundBrush() const override;
    void DrawItem(TBarItemControl* Control) override;
    void SetActive(bool Value) override;
    void SelectControl(TBarItemControl* Control) override;
    void SetMarkState(int State) override;
    void HideAllWindows() override;
    void RebuildLayout() override;
    bool HandleKey(Word Key) override;
    bool IgnoreMouse() const override;
    void EnterMenuMode(TBarItemControl* Control);
    void LeaveMenuMode();

    // Layout (BarLayout.h over the shown links' controls).
    void CalcItemRects();
    TBarItemControl* ItemAtPos(TPoint P, bool& Outside, bool& AcrossRows, bool& Before) override;
    TBarLayoutFrame LayoutFrame() const;
    std::vector<TBarLayoutItem> LayoutItems();
    // Client sizes in a docking style: the least and the full length along each axis, and the size for a
    // given width or height (several rows wrap to it; one row shows what fits: a personalized toolbar
    // too short for all its buttons keeps showing its most recently used ones that fit).
    int GetMinWidth(TBarDockingStyle Style);
    int GetMinHeight(TBarDockingStyle Style);
    int GetMaxWidth(TBarDockingStyle Style);
    int GetMaxHeight(TBarDockingStyle Style);
    TPoint GetSizeForWidth(TBarDockingStyle Style, int Width);
    TPoint GetSizeForHeight(TBarDockingStyle Style, int Height);
    // The window size (client plus the bar's borders) in a docking style.
    TPoint GetSize(TBarDockingStyle Style) override;
    // While the bar is moved: the grab offset in the style the move began in, else the same relative
    // place of the window's size in Style (the bar changes shape under the cursor); (0, 0) otherwise.
    TPoint GetGripPoint(TBarDockingStyle Style) override;
    // The mark: client coordinates (above the client area in a floating bar's caption), and the
    // caption's mark in window coordinates.
    TRect GetMarkRect() const;
    TRect GetCaptionMarkRect() const;
    // The 50 ms check that returns a floating bar's hot mark to normal once the cursor has left it.
    void StartMarkTracking();
    void StopMarkTracking();
    bool MarkTracking() const { return FMarkTimer; }
    int GetDockRowIndex() const;
    int GetDockColIndex() const;
    TDockControl* Dock() const { return FDock; }
    void BeginRecreate() { ++FRecreateLock; }
    void EndRecreate() { FRecreateLock = FRecreateLock > 0 ? FRecreateLock - 1 : 0; }
    bool InRecreate() const { return FRecreateLock > 0; }
    // The move's switch between the docked and the floating window: both windows are kept while the
    // move runs (DockedHandle, FloatingHandle); at its end the one not in use is destroyed.
    bool SetDragging(bool Value) override;
    void ChangeDockStyle(TBarDockingStyle Style, TDockControl* Dock) override;
    bool Dragging() const { return FDragging; }
    HWND DockedHandle() const { return FDockedHandle; }
    HWND FloatingHandle() const { return FFloatingHandle; }

    // The floating frame (window coordinates): the caption, its close button; 0 normal, 1 hot, 2 pressed.
    bool HasCaption = true;
    TRect GetCaptionRect() const;
    TRect GetCloseButtonRect() const;
    int CloseButtonState() const { return FCloseButtonState; }
    // The main menu's system buttons: minimize, restore and close of the frame's maximized MDI child
    // (indexes 0, 1, 2), or the close button alone (index 2) while the manager shows it.
    bool HasMDIButtons() const;
    bool HasSysButtons() const;
    int SysButtonWidth() const { return GetSystemMetrics(SM_CXMENUSIZE) - 2; }
    int SysButtonHeight() const { return GetSystemMetrics(SM_CYMENUSIZE) - 4; }
    // The extent of the whole group (three buttons run along the row, 2 pixels before the close button).
    int SysButtonsWidth() const {
        return HasMDIButtons() && !IsVertical() ? 3 * SysButtonWidth() + 2 : SysButtonWidth();
    }
    int SysButtonsHeight() const {
        return HasMDIButtons() && IsVertical() ? 3 * SysButtonHeight() + 2 : SysButtonHeight();
    }
    TRect GetSysButtonRect(int Index = 2) const;
    // The button of a client point, -1 when none.
    int SysButtonAt(TPoint P) const;
    bool IsSysButtonEnabled(int Index) const;
    bool SysButtonPressed() const { return FSysPressed; }
    int SysButtonIndex() const { return FSysIndex; }
    // Resizing an edit item in customizing mode: the cursor is on a sizing zone of the selected edit,
    // and the width being chosen (0 when none).
    bool EditSizing() const { return FEditSizing; }
    int EditNewWidth() const { return FEditNewWidth; }
    int HitCode() const { return FHitCode; }
    // A status bar's size grip: shown while the bar may show it and its window reaches the form's lower
    // right corner (recomputed with the frame); window coordinates, empty when not shown.
    bool SizeGripShown() const { return FSizeGripShown; }
    TRect GetSizeGripRect() const;
    int CaptionColor() const;

    // IBarWindow
    TBarItemLinks* ItemLinks() const override { return FLinks; }
    bool IsToolbar() const override { return true; }
    TBarDockingStyle DockingStyle() const override { return FDockingStyle; }
    bool IsCustomizing() const override { return IsCustomizingWindow(); }
    bool IsActive() const override { return FActive; }
    bool IsDestroying() const override { return FDestroying; }
    bool HandleAllocated() const override { return TCustomBarControl::HandleAllocated(); }
    HWND WindowHandle() const override;
    TBarItemControl* SelectedControl() const override { return FSelectedControl; }
    void SetSelectedControl(TBarItemControl* C) override { TCustomBarControl::SetSelectedControl(C); }
    void RecalcLayout() override { RebuildLayout(); }
    void Repaint() override;
    void PostRecalc() override;
    IBarWindow* ParentBar() const override { return nullptr; }
    void HideAll() override { HideAllWindows(); }
    TBarItemControl* OpenerControl() const override { return nullptr; }
    void FreeWindow() override;
    // IBarToolbarWindow
    void StorePosition() override;
    void PlaceDocked(TBarDockingStyle Style, TDockControl* Dock) override;
    void PlaceFloating(int Left, int Top) override;
    void ShowNoActivate() override;
    void Hide() override;
    bool IsShown() const override { return Visible(); }
    TRect BoundsRect() const override { return TCustomBarControl::BoundsRect(); }
    void SetBoundsRect(const TRect& R) override { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
    void CaptionChanged() override;
    void FontChanged() override;
    void FrameChanged() override;
    void StyleChanged() override;
    bool AllowsClose() const override { return HasCaption; }

protected:
    void Paint() override;
    void WMNCCalcSize(TMessage& M);
    void WMNCPaint(TMessage& M);
    void WMNCHitTest(TMessage& M);
    void WMSize(TMessage& M);
    void WMSizing(TMessage& M);
    void WMWindowPosChanging(TMessage& M);
    void WMWindowPosChanged(TMessage& M);
    void WMGetMinMaxInfo(TMessage& M);
    void WMLButtonDown(TMessage& M);
    void WMLButtonUp(TMessage& M);
    void WMCaptureChanged(TMessage& M);
    void WMMouseMove(TMessage& M);
    void WMNCLButtonDown(TMessage& M);
    void DrawSysButton(HDC Dc, int Index, bool Pressed);
    void WMSetCursor(TMessage& M);
    void WMNCMouseMove(TMessage& M);
    void WMNCMouseLeave(TMessage& M);
    void CMFontChanged(TMessage& M);
    void TrackCloseButtonHot(TPoint Screen);
    void WMTimer(TMessage& M);
    void WMDestroy(TMessage& M);
    TRect EditSizingRect(int Width) const;
    void DrawEditSizingFrame(int Width);
    void StopEditSizing();
    void WMNCLButtonDblClk(TMessage& M);
    bool InMoveArea(TPoint Screen) const;
    bool CalcSizeGripShown() const;
    void DrawCaption(HDC Dc);
    void DrawCloseButton(HDC Dc);
    void SetCloseButtonState(int State);
    void TrackCloseButton();
    // Runs Fn with the window seen in another docking style (the sizes of the layout depend on it).
    template <class F>
    auto InStyle(TBarDockingStyle Style, F Fn);
    void CreateParams(TCreateParams& P) override;
    void CreateWnd() override;
    void SwitchHandle(TBarDockingStyle Style, TDockControl* Dock);
    void MouseLeft() override;
    void DrawSeparator(HDC Dc, TBarItemControl* C);
    void DrawMark(HDC Dc);
    HFONT CanvasFont() override;
    void FreeRotatedFont();

private:
    TPoint FitSingleRow(int Length);
    TBar* FBar;
    HFONT FRotatedFont = nullptr;
    TDockControl* FDock = nullptr;
    HWND FSavedFocus = nullptr;
    int FRecreateLock = 0;
    bool FDragging = false, FMakingTwin = false;
    HWND FDockedHandle = nullptr, FFloatingHandle = nullptr;
    int FCloseButtonState = 0;
    int FHitCode = 0;
    bool FSizeGripShown = false;
    bool FShadowRegion = false;
    bool FSysPressed = false, FSysInside = false;
    int FSysIndex = 2;
    bool FEditSizing = false, FEditSizingFromRight = false;
    bool FMarkTimer = false;
    int FEditNewWidth = 0;
    TBarItemControl* FSizedControl = nullptr;
};

// Frees a window object once the current message is done (a menu closes from its own click).
void ReleaseBarWindowLater(TCustomBarControl* W);

// Puts the real windows into the window factory; RemoveBarWindows empties it again.
void InstallBarWindows();
void RemoveBarWindows();

// The thread hooks of the framework (keyboard: menu mode with Alt and F10, shortcuts; mouse: clicks
// outside an open menu close it), installed with the first bar manager that shows a window.
void InstallBarHooks();
void RemoveBarHooks();

// Closes the open menus, popups and the quick-customization bar of a manager that is going.
void CloseBarWindowsOf(TBarManager* Manager);

// The row layout of a dock's toolbar windows (the dock's RepositionBars).
void ArrangeDock(TDockControl* Dock);

// Help asked for on a manager's form (its WM_HELP): the command of the open menus or under the pointer.
void BarContextHelp(TBarManager* Manager, const HELPINFO& Info);

#include "BarSubMenu.h"
