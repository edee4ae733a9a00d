#pragma once
// The item control: the visual instance of one item link on one bar window. The link owns it; the
// item sends it its change notifications. A bar window lays its controls out from their sizes, paints
// them into its canvas and hands them selection, presses, clicks and keys; the controls own no window
// of their own (the edit and combo controls show an in-place edit while they are edited).
#include "BarTypes.h"

#include "platform/controls/ActnList.h"
#include "platform/core/Object.h"
#include "platform/graphics/GdiTypes.h"
#include "platform/windows/WinApi.h"

class TBitmap;
class TCustomImageList;
class TCustomBarControl;
class TBarSubMenuControl;
class TCanvas;

// Paint types: a horizontal toolbar, a menu entry, a vertical toolbar with rotated captions.
enum : int { ptToolbar = 0, ptMenu = 1, ptRotated = 2 };

class TBarItemControl : public TObject {
    DECLARE_CLASS(TBarItemControl, TObject)
public:
    TBarItemControl() = default;
    ~TBarItemControl() override;
    // Created through the registry's class (default constructor), then bound to its link; the bar
    // window showing the link's collection becomes the control's parent.
    virtual void SetItemLink(TBarItemLink* Link);
    TBarItemLink* ItemLink() const { return FItemLink; }
    TBarItem* Item() const;
    TBarManager* BarManager() const;
    TCustomBarControl* Parent() const { return FParent; }
    // The control's rectangle in its bar window's client area (its link's); empty without a link.
    TRect ItemRect() const;

    // Active: a pressed button, an open sub-menu, a dropped combo, an edited window control.
    bool Active() const { return FActive; }
    // Immediate: a press, a key or a timer (not the mouse passing over it).
    virtual void Activate(bool Immediate = true) { (void)Immediate, FActive = true; }
    virtual void Deactivate(bool Immediate = true) { (void)Immediate, FActive = false; }
    bool IsWindowControl() const { return FIsWindowControl; }
    // The primary button is down over the control (a press in progress).
    virtual bool IsPressedByMouse() const;
    // Window controls: the in-place window is shown; its text and the combo's current index.
    virtual bool EditorShown() const { return false; }
    virtual String EditorText() const { return {}; }
    virtual void SetEditorText(const String&) {}
    // Combo controls.
    virtual bool DroppedDown() const { return false; }
    virtual void SetDroppedDown(bool) {}
    virtual Integer CurItemIndex() const { return -1; }
    virtual void SetCurItemIndex(Integer) {}
    // Whether the control can be selected with the keyboard or the mouse.
    virtual bool CanSelect() const;
    virtual bool IsCustomizable() const;
    bool CanTakeMouse() const { return CanSelect() || RunsItemClick(); }

    // Notifications from the item and the link.
    virtual void ParentWindowDestroying() {}
    virtual void CaptionChanged() { RecalcBar(); }
    virtual void EnabledChanged();
    virtual void GlyphChanged() { Repaint(); }
    virtual void ShortCutChanged();
    virtual void BeginGroupChanged() { RecalcBar(); }
    virtual void ButtonStyleChanged() { RecalcBar(); }
    virtual void DownChanged() { Repaint(); }
    virtual void DropDownEnabledChanged() { Repaint(); }
    virtual void PaintStyleChanged() { RecalcBar(); }
    virtual void WidthChanged() { RecalcBar(); }
    virtual void SizeChanged() { RecalcBar(); }
    virtual void Repaint();
    // The control asks its bar window to recompute the layout.
    virtual void RecalcBar();

    // Input from the bar window.
    virtual bool RunsItemClick() const { return true; }
    virtual void ControlClick(bool ByMouse);
    virtual void Press(bool ByMouse) { (void)ByMouse; }
    virtual void Click(bool ByMouse);
    virtual bool IsSelected() const;
    virtual void KeyDown(Word Key) { (void)Key; }
    virtual bool WantsKey(Word Key) const { (void)Key; return false; }
    virtual bool ClosesMenus() const { return true; }
    virtual bool IsSubMenuOpener() const { return false; }
    virtual bool CapturesMouse() const { return false; }
    virtual bool WantsDblClick() const { return IsSubMenuOpener(); }
    virtual void DblClick() {}
    virtual bool ShowsHint() const;

    // What the control shows.
    virtual String GetCaption() const;
    virtual bool GetEnabled() const;
    virtual String GetHint() const;
    virtual TShortCut GetShortCut() const;
    // The picture: the link's glyph, else the image of the manager's list (quick-customization entries
    // show their toolbar link's).
    virtual TBitmap* GetGlyph() const;
    virtual TCustomImageList* GetImages() const;
    virtual Integer GetImageIndex() const;
    bool HasGlyph() const;
    bool HasListImage() const;
    int GetMenuBandWidth() const;

    // Sizes: the bar window lays out from GetWidth and GetHeight.
    virtual int CalcWidth() const { return 0; }
    virtual int CalcHeight() const { return 0; }
    virtual int CalcMinWidth() const { return 1; }
    virtual int CalcMinHeight() const { return 1; }
    int GetWidth() const;
    int GetHeight() const;
    TBarItemAlign GetAlign() const;
    bool IsFlat() const;
    bool IsOnToolbar() const;
    bool IsOnRotatedBar() const;
    bool IsOnVerticalBar() const;

    // Paints the control into its bar window's canvas (clipped to R).
    virtual void Draw(const TRect& R, int PaintType) { (void)R, (void)PaintType; }

    // Painters shared by the controls.
    void DrawGlyph(TRect R, int PaintType, bool CaptionOnly, bool Selected, bool Down, bool Pressed,
                   bool WholeArea, bool NoMenuBand);
    void DrawMenuEntry(HDC Dc, TRect R, bool Down, bool ShowGlyph, bool Selected);
    void DrawCheckMark(HDC Dc, const TRect& R);
    void DrawLoweredFrame(HDC Dc, TRect& R);
    void DrawSelectionFrame(HDC Dc, TRect& R, bool Sunken, bool Selected);
    void GetArrowPartColors(bool Selected, bool Dropped, COLORREF& Color, HBRUSH& Brush);

    // Layout flags written by the bar windows.
    bool NewLine = false;
    bool LastInRow = false;
    int RowExtent = 0;
    TRect SeparatorRect;
    bool Doing() const { return FDoing; }
    void SetDoing(bool Value);
    bool SelectedByMouse = false;

protected:
    TBarItemLink* FItemLink = nullptr;
    TCustomBarControl* FParent = nullptr;
    bool FActive = false;
    bool FIsWindowControl = false;
    bool FDoing = false;
};

// Draws a caption into a bar window's DC with the framework's colours and accelerator rules.
void DrawItemCaption(TBarItemControl* Control, HDC Dc, const String& Caption, bool Flat, bool Clip, bool Vertical,
                     bool Selected, bool Enabled, int Alignment, TRect R);

class TBarButtonControl : public TBarItemControl {
    DECLARE_CLASS(TBarButtonControl, TBarItemControl)
public:
    TBarButtonControl() = default;
    void GlyphChanged() override;
    void Deactivate(bool Immediate = true) override;
    void Press(bool ByMouse) override;
    void Click(bool ByMouse) override;
    bool IsSelected() const override;
    void KeyDown(Word Key) override;
    bool WantsKey(Word Key) const override;
    int CalcHeight() const override;
    int CalcWidth() const override;
    bool ClosesMenus() const override;
    bool CapturesMouse() const override { return !FDroppedDown; }
    void Draw(const TRect& R, int PaintType) override;
    bool DroppedDown() const override { return FDroppedDown; }

    TBarButtonStyle GetButtonStyle() const;
    bool GetDown() const;
    bool GetDropDownEnabled() const;
    bool GetLowered() const;
    TBarPaintStyle GetPaintStyle() const;
    int GetArrowWidth() const;
    bool IsMouseOverArrow() const;
    bool IsArrowPressed() const;
    virtual void DropDown(bool ByMouse);
    virtual void CloseUp();

protected:
    int CalcButtonHeight() const;
    int CalcButtonWidth() const;
    void DrawArrowPart(TRect R, bool Selected, int PaintType);
    bool FDroppedDown = false;
};

// Window controls: the in-place edit (edit and combo items).
class TBarWinControl : public TBarItemControl {
    DECLARE_CLASS(TBarWinControl, TBarItemControl)
public:
    TBarWinControl() { FIsWindowControl = true; }
    ~TBarWinControl() override;
    void SetItemLink(TBarItemLink* Link) override;
    bool RunsItemClick() const override;
    void Deactivate(bool Immediate = true) override;
    void Press(bool ByMouse) override;
    bool ClosesMenus() const override { return false; }
    void ParentWindowDestroying() override;
    bool EditorShown() const override { return FFocused; }
    String EditorText() const override;
    void SetEditorText(const String& S) override;
    HWND EditHandle() const { return FHandle; }
    TRect GetEditRect() const;
    virtual void SetFocused(bool Value);
    // The in-place window's messages (subclassed).
    virtual LRESULT EditWndProc(UINT Msg, WPARAM W, LPARAM L);

protected:
    virtual void CreateEditWindow();
    void DestroyEditWindow();
    LRESULT CallOld(UINT Msg, WPARAM W, LPARAM L);
    void Commit(bool MarkUsed);
    HWND FHandle = nullptr;
    WNDPROC FOldProc;
    bool FFocused = false;
    bool FSettingText = false;
    // System key presses the in-place window has seen and not yet seen released.
    int FSysKeyCount = 0;
    HWND FPrevFocus = nullptr;
    TRect FEditRect;
};

class TBarEditControl : public TBarWinControl {
    DECLARE_CLASS(TBarEditControl, TBarWinControl)
public:
    TBarEditControl() = default;
    bool IsSelected() const override;
    int CalcHeight() const override;
    int CalcMinWidth() const override;
    int CalcWidth() const override;
    void Draw(const TRect& R, int PaintType) override;
    LRESULT EditWndProc(UINT Msg, WPARAM W, LPARAM L) override;
    int GetCaptionWidth() const;
    bool ShowsCaption() const;

protected:
    void DrawCaptionPart(HDC Dc, TRect& R, bool Selected, int PaintType);
    void DrawEditFrame(HDC Dc, TRect& R, bool Selected, int PaintType);
    void DrawValue(const TRect& R);
};

class TCustomBarComboControl : public TBarEditControl {
    DECLARE_CLASS(TCustomBarComboControl, TBarEditControl)
public:
    TCustomBarComboControl() = default;
    void Deactivate(bool Immediate = true) override;
    void Draw(const TRect& R, int PaintType) override;
    LRESULT EditWndProc(UINT Msg, WPARAM W, LPARAM L) override;
    bool DroppedDown() const override { return FDroppedDown; }
    void SetDroppedDown(bool Value) override;
    TRect ArrowRect() const { return FArrowRect; }

protected:
    TRect FArrowRect;
    bool FDroppedAtPress = false;
    bool FDroppedDown = false;
};

class TBarComboControl : public TCustomBarComboControl {
    DECLARE_CLASS(TBarComboControl, TCustomBarComboControl)
public:
    TBarComboControl() = default;
    void SetFocused(bool Value) override;
    LRESULT EditWndProc(UINT Msg, WPARAM W, LPARAM L) override;
    Integer CurItemIndex() const override { return FCurItemIndex; }
    void SetCurItemIndex(Integer Index) override;

private:
    Integer FCurItemIndex = -1;
};

class TBarSubItemControl : public TBarItemControl {
    DECLARE_CLASS(TBarSubItemControl, TBarItemControl)
public:
    TBarSubItemControl() = default;
    ~TBarSubItemControl() override;
    void GlyphChanged() override { RecalcBar(); }
    bool RunsItemClick() const override { return false; }
    void Activate(bool Immediate = true) override;
    void Deactivate(bool Immediate = true) override;
    void Press(bool ByMouse) override;
    void KeyDown(Word Key) override;
    bool WantsKey(Word Key) const override;
    int CalcHeight() const override;
    int CalcWidth() const override;
    bool ClosesMenus() const override { return false; }
    bool IsSubMenuOpener() const override { return true; }
    bool WantsDblClick() const override { return true; }
    void Draw(const TRect& R, int PaintType) override;

    virtual TBarSubMenuControl* GetSubMenuControl() const;
    virtual TBarSubMenuControl* CreateSubMenuControl();
    virtual bool CanOpen() const { return true; }
    int CalcSizeAcross() const;
    int CalcSizeAlong() const;
    bool OpenByMouse = false;

protected:
    void DrawSubArrow(const TRect& R);
};

// The delayed (400 ms) opening and closing of sub-menus: one control in the process waits at a time.
TBarSubItemControl* PendingSubItemControl();
void CancelPendingSubItem(TBarSubItemControl* Control);
constexpr UINT SubMenuHoverDelay = 400;

class TBarContainerItemControl : public TBarSubItemControl {
    DECLARE_CLASS(TBarContainerItemControl, TBarSubItemControl)
public:
    TBarContainerItemControl() = default;
    String GetCaption() const override;
    bool IsSubMenuOpener() const override;
    void Draw(const TRect& R, int PaintType) override;
    TBarSubMenuControl* CreateSubMenuControl() override;
    bool IsPlainEntry() const;
};

// The control classes of quick customization and the system menu come with those features.
// Entries of "Add or Remove Buttons": a check column at the left (ticked while the toolbar link the
// entry stands for is visible); a click switches it and leaves the menu open.
class TBarQuickCustExtButtonControl : public TBarButtonControl {
    DECLARE_CLASS(TBarQuickCustExtButtonControl, TBarButtonControl)
public:
    TBarQuickCustExtButtonControl() = default;
    int CalcWidth() const override;
    void Draw(const TRect& R, int PaintType) override;
};
class TBarQuickCustItemControl : public TBarButtonControl {
    DECLARE_CLASS(TBarQuickCustItemControl, TBarButtonControl)
public:
    TBarQuickCustItemControl() = default;
    TBarItemLink* TargetLink() const;
    String GetCaption() const override;
    String GetHint() const override;
    TShortCut GetShortCut() const override;
    TBitmap* GetGlyph() const override;
    TCustomImageList* GetImages() const override;
    Integer GetImageIndex() const override;
    int CalcWidth() const override;
    bool ClosesMenus() const override { return false; }
    void Click(bool ByMouse) override;
    void Draw(const TRect& R, int PaintType) override;
};
// The icon entry of the system menu: never customized, a small icon's size; a double click runs the
// window's default system command (closes the child).
class TSystemMenuSubItemControl : public TBarSubItemControl {
    DECLARE_CLASS(TSystemMenuSubItemControl, TBarSubItemControl)
public:
    TSystemMenuSubItemControl() = default;
    bool IsCustomizable() const override { return false; }
    bool CanSelect() const override;
    int CalcHeight() const override;
    int CalcWidth() const override;
    bool IsSubMenuOpener() const override { return false; }
    bool WantsDblClick() const override { return true; }
    void DblClick() override;
    void Draw(const TRect& R, int PaintType) override;
};
