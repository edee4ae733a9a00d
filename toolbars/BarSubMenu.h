#pragma once
// The window of every menu: the drop-down of a sub-item, the sub-menu inside another menu and the
// popup menu; with the personalized menus (expand button), scrolling and the detach bar.
#include "BarWindows.h"

// The window of every menu: a sub-item's drop-down or sub-menu, a popup menu.
class TBarSubMenuControl : public TCustomBarControl, public IBarSubMenuWindow {
    DECLARE_CLASS(TBarSubMenuControl, TCustomBarControl)
    DECLARE_MESSAGE_MAP
public:
    TBarSubMenuControl(TBarManager* Manager, TBarItemLinks* Links);
    ~TBarSubMenuControl() override;

    int SeparatorSize() const override;
    bool IsMenuLike() const override { return true; }
    HBRUSH BackgroundBrush() const override;
    HFONT ItemFontHandle() const override;
    void CalcMetrics() override;
    void DrawItem(TBarItemControl* Control) override;
    void HideAllWindows() override;
    void RebuildLayout() override;
    bool HandleKey(Word Key) override;
    int GlyphBoxSize() const;
    int MenuBorderOffset() const;
    int DropDownPartWidth() const { return ItemHeight / 4 * 3 + 1; }
    // The layout; with Size it also computes the size the menu needs.
    void CalcItemRects(TPoint* Size = nullptr);
    void PlaceWindow();
    void CloseMenu();
    TBarSubItemControl* OpenerItem = nullptr;
    TBarButtonControl* OpenerButton = nullptr;
    int AvoidWidth = 0, AvoidHeight = 0;
    bool FlippedH = false, FlippedV = false;

    // IBarWindow
    TBarItemLinks* ItemLinks() const override { return FLinks; }
    bool IsToolbar() const override { return false; }
    TBarDockingStyle DockingStyle() const override { return dsNone; }
    bool IsCustomizing() const override { return IsCustomizingWindow(); }
    bool IsActive() const override { return FActive; }
    bool IsDestroying() const override { return FDestroying; }
    bool HandleAllocated() const override { return TCustomBarControl::HandleAllocated(); }
    HWND WindowHandle() const override;
    TBarItemControl* SelectedControl() const override { return FSelectedControl; }
    void SetSelectedControl(TBarItemControl* C) override { TCustomBarControl::SetSelectedControl(C); }
    void RecalcLayout() override { RebuildLayout(); }
    void Repaint() override { Invalidate(); }
    void PostRecalc() override;
    IBarWindow* ParentBar() const override;
    void HideAll() override { HideAllWindows(); }
    TBarItemControl* OpenerControl() const override;
    void FreeWindow() override { CloseMenu(); }
    // IBarSubMenuWindow
    void SetPosition(int X, int Y) override;
    void SetDropSize(int Width, int Height) override;
    void SetOwnerWindow(HWND Window) override { FOwnerWindow = Window; }
    void SetByMouse(bool Value) override { FByMouse = Value; }
    void SetOpenerControl(TBarItemControl* Control) override;
    void ShowMenu() override;
    void SelectLink(TBarItemLink* Link) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void WMNCCalcSize(TMessage& M);
    void WMNCPaint(TMessage& M);
    void WMSize(TMessage& M);

private:
    HWND FOwnerWindow = nullptr;
    bool FByMouse = true;
    bool FClosing = false;
    int FOriginLeft = 0, FOriginTop = 0;
};

