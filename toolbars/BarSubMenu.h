#pragma once
// The window of every menu: the drop-down of a sub-item, the sub-menu inside another menu and the
// popup menu; with the personalized menus (expand button), scrolling and the detach bar.
#include "BarWindows.h"

#include <vector>

// Set when a menu of the current menu cycle was expanded (or the cycle began while customizing): every
// later menu of the cycle opens full. A new cycle begins when a bar window becomes active while no
// other is.
bool& BarMenusExpanded();

// The window of every menu: a sub-item's drop-down or sub-menu, a popup menu.
class TBarSubMenuControl : public TCustomBarControl, public IBarSubMenuWindow {
    DECLARE_CLASS(TBarSubMenuControl, TCustomBarControl)
    DECLARE_MESSAGE_MAP
public:
    TBarSubMenuControl(TBarManager* Manager, TBarItemLinks* Links);
    ~TBarSubMenuControl() override;

    int SeparatorSize() const override;
    bool IsMenuLike() const override { return true; }
    bool CanCustomizeItems() const override;
    HBRUSH BackgroundBrush() const override;
    HFONT ItemFontHandle() const override;
    void CalcMetrics() override;
    void DrawItem(TBarItemControl* Control) override;
    void HideAllWindows() override;
    void RebuildLayout() override;
    bool HandleKey(Word Key) override;
    void SetActive(bool Value) override;
    void SetMarkState(int State) override;
    bool HasMark() const override;
    // Container items (lists, containers) show their listed links in place of their own entry (or after
    // it, for a container that keeps its entry) while the menu is open; customizing shows them as they are.
    void CreateControls() override;
    void DestroyControls() override;
    bool ContainersExpanded() const { return FContainersExpanded; }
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
    bool PreferRight = true, PreferDown = true;
    // The width of the owner's side bar (a popup menu's or a sub-item's BarSize), and its painting.
    int BarSize() const;
    void PaintSideBar(TRect R);

    // Personalized menus: only the recently used links are shown until the menu is expanded.
    bool MarkUnusedItems() const;
    void ApplyRecentLimit();
    void Expand();
    int ExpandButtonHeight = 0;
    int ChevronSize() const { return (ExpandButtonHeight - 6) / 2; }
    TRect GetExpandButtonRect() const;
    bool IsOverExpandButton(TPoint Client) const;
    // A link drawn as not recently used (after the last layout).
    bool IsNotRecent(const TBarItemLink* Link) const;
    // Window timers: 1 scrolls, 2 makes the expand button hot, 3 expands.
    void StartExpandTimer(UINT Delay, bool Expand);
    void StopExpandTimer();
    static constexpr UINT ExpandDelay = 4000, ExpandHotDelay = 1000, ScrollInterval = 80;

    // Scrolling: the first shown link at the top of the window; the arrows take the first and the
    // last slot while there is more above or below.
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int Index);
    int VisibleItemCount() const { return FVisibleCount; }
    bool IsScrolled() const { return FTopIndex > 0; }
    bool HasMoreBelow() const;
    bool IsOverUpArrow(TPoint Client) const;
    bool IsOverDownArrow(TPoint Client) const;
    TRect UpArrowRect() const { return FUpSlot; }
    TRect DownArrowRect() const { return FDownSlot; }

    // Detaching: a menu of a detachable sub-item has a bar at its top that drags it off as a toolbar.
    bool IsDetachable() const;
    bool CanDetach() const;
    int DetachBarHeight() const;
    // In window coordinates (0, 0 at the window's top left).
    TRect GetDetachBarRect() const;
    bool IsOverDetachBar(TPoint Screen) const;
    bool DetachHot() const { return FDetachHot; }
    void SetDetachHot(bool Value);
    void DragDetach();
    static constexpr int DetachZone = 15;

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
    void SetSelectedControl(TBarItemControl* C) override;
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
    void WMNCHitTest(TMessage& M);
    void WMSize(TMessage& M);
    void WMTimer(TMessage& M);
    void WMMouseMove(TMessage& M);
    void WMLButtonDown(TMessage& M);
    void WMMouseLeave(TMessage& M);
    void CMFontChanged(TMessage& M);
    void MouseLeft() override;

private:
    void ShowWindowNow();
    void DrawArrow(HDC Dc, const TRect& Slot, bool Up);
    void DrawExpandButton(HDC Dc);
    void DrawDetachBar(HDC Dc, const TRect& R);
    void StopScrollTimer();
    void ScrollTick();
    void FollowSelection(TBarItemControl* Control);
    HBRUSH RecentBrush() const;
    void CollapseContainers();
    // The container links replaced or followed by their listed links, with their places.
    struct TContainerLink {
        int Index;
        TBarItemLink* Link;
        bool Replaced;
    };
    std::vector<TContainerLink> FContainerLinks;
    bool FContainersExpanded = false;
    HWND FOwnerWindow = nullptr;
    bool FByMouse = true;
    bool FClosing = false;
    bool FDetachHot = false;
    bool FPaintingNotRecent = false;
    int FOriginLeft = 0, FOriginTop = 0;
    int FTopIndex = 0;
    int FVisibleCount = 0;
    TRect FUpSlot, FDownSlot;
    UINT_PTR FScrollTimer = 0, FExpandTimer = 0;
    int FScrollDir = 0;
    HBRUSH FRecentBrush = nullptr;
    // Per shown link (from TopIndex): drawn as not recently used; a boundary line above it.
    std::vector<TBarItemLink*> FNotRecent, FBoundary;
};
