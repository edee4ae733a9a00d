#pragma once
// The interfaces through which the bar model (manager, items, links, bars, docks, popup menus) reaches
// the parts of the framework that are built on top of it: the bar windows (toolbars and sub-menus), the
// customize dialog, quick customization and a form designer. Each is a small abstract class with a
// process-wide slot; an empty slot means "not there" (no window is made, nothing is refreshed), which is
// how the model runs headless. The window classes install their factories at start-up; tests install
// fakes.
#include "BarTypes.h"

#include "platform/graphics/GdiTypes.h"
#include "platform/windows/WinApi.h"

#include <functional>

class TCustomForm;

// A bar window: a toolbar (TBarControl) or a sub-menu / popup-menu window (TBarSubMenuControl). It shows
// one link collection, which points back at it through BarControl(). The window owns the item controls
// of the shown links through the links.
class IBarWindow {
public:
    virtual ~IBarWindow() = default;
    virtual TBarItemLinks* ItemLinks() const = 0;
    // A toolbar window (docked or floating), as opposed to a menu window.
    virtual bool IsToolbar() const = 0;
    // dsNone for floating toolbars and menus.
    virtual TBarDockingStyle DockingStyle() const = 0;
    // The manager is customizing or designing.
    virtual bool IsCustomizing() const = 0;
    // The window is in menu mode (keyboard or an open menu).
    virtual bool IsActive() const = 0;
    virtual bool IsDestroying() const = 0;
    virtual bool HandleAllocated() const = 0;
    // The window's handle (nullptr while it has none).
    virtual HWND WindowHandle() const = 0;
    virtual TBarItemControl* SelectedControl() const = 0;
    virtual void SetSelectedControl(TBarItemControl* Control) = 0;
    // Recomputes the layout and repaints (RebuildLayout of the window).
    virtual void RecalcLayout() = 0;
    virtual void Repaint() = 0;
    // Posted recalculation (the window's WM_USER + 1), for a docked toolbar whose shown set changed.
    virtual void PostRecalc() = 0;
    // The window this one was opened from (a sub-menu's parent), nullptr for a toplevel window.
    virtual IBarWindow* ParentBar() const = 0;
    // Closes this window's open menus and leaves menu mode (the manager's CloseMenus).
    virtual void HideAll() = 0;
    // Menus: the button control that dropped this menu down, nullptr when none.
    virtual TBarItemControl* OpenerControl() const = 0;
    // Frees the window (it clears its collection's BarControl on the way).
    virtual void FreeWindow() = 0;
};

// A toolbar window: what a bar (TBar) asks of it while it shows, hides and moves.
class IBarToolbarWindow : public IBarWindow {
public:
    // Writes the bar's current place into the bar (FloatLeft/Top/ClientWidth/ClientHeight when
    // floating; DockedDockingStyle, DockedDockControl, Row, DockedLeft, DockedTop when docked).
    virtual void StorePosition() = 0;
    // Takes a docking style and dock (nullptr: the edge dock of the style, or floating for dsNone) and
    // is placed: docked at DockedLeft/DockedTop through the dock, floating at FloatLeft/FloatTop.
    virtual void PlaceDocked(TBarDockingStyle Style, TDockControl* Dock) = 0;
    virtual void PlaceFloating(int Left, int Top) = 0;
    virtual void ShowNoActivate() = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() const = 0;
    // Bounds of the window in screen coordinates (floating) or in its dock (docked).
    virtual TRect BoundsRect() const = 0;
    virtual void SetBoundsRect(const TRect& R) = 0;
    // The bar's caption, font, frame or rotation changed.
    virtual void CaptionChanged() = 0;
    virtual void FontChanged() = 0;
    virtual void FrameChanged() = 0;
    // The manager's style changed: sizes, frame and painting are made again.
    virtual void StyleChanged() { FrameChanged(); }
    // The window allows its bar to be closed.
    virtual bool AllowsClose() const = 0;
    // The point of the window (from its top-left corner) that stays under the cursor while the bar is
    // moved, for the window's shape in a docking style.
    virtual TPoint GetGripPoint(TBarDockingStyle) { return TPoint(); }
    // A move of the bar begins or ends: while it runs the window keeps a docked and a floating window
    // and switches between them (ChangeDockStyle) instead of being made again. False when the window
    // cannot (the bar is then hidden and shown again at its new place).
    virtual bool SetDragging(bool) { return false; }
    virtual void ChangeDockStyle(TBarDockingStyle, TDockControl*) {}
    // The window's size in a docking style.
    virtual TPoint GetSize(TBarDockingStyle) { return TPoint(); }
};

// A sub-menu window used by a popup menu (and by sub-item controls).
class IBarSubMenuWindow : public IBarWindow {
public:
    // Screen point of the top-left corner; the extent of the button it drops from (the window avoids
    // covering it when it has to move); the window of a windowed control that owns the menu.
    virtual void SetPosition(int X, int Y) = 0;
    virtual void SetDropSize(int Width, int Height) = 0;
    virtual void SetOwnerWindow(HWND Window) = 0;
    virtual void SetByMouse(bool Value) = 0;
    virtual void SetOpenerControl(TBarItemControl* Control) = 0;
    // Called when the window closes (a command ran or the menu was cancelled), and before it shows.
    std::function<void()> OnCloseUp;
    std::function<void()> OnPopup;
    virtual void ShowMenu() = 0;
    // Selects the control of Link (keyboard opening).
    virtual void SelectLink(TBarItemLink* Link) = 0;
};

// Makes the windows. An unset function makes none: the model then keeps its state without a window.
// The collection records the window as its BarControl when the function returns; a window that makes
// its item controls while it is being constructed calls Links->SetBarControl(this) first.
struct TBarWindowFactory {
    std::function<IBarToolbarWindow*(TBar* Bar)> CreateToolbar;
    std::function<IBarSubMenuWindow*(TBarItemLinks* Links, TBarManager* Owner)> CreateSubMenu;
    // The manager is going: its open menus and popups close before its bars and items go.
    std::function<void(TBarManager* Manager)> ManagerDestroying;
    // A dock's depth changed: the open menus close, unless one of them holds the mouse capture.
    std::function<void()> DockDepthChanged;
    // Help asked for (WM_HELP of the owner form): the command of the open menus or under the pointer.
    std::function<void(TBarManager* Manager, const HELPINFO& Info)> ContextHelp;
};
TBarWindowFactory& BarWindowFactory();

// The run-time customize dialog, while it is open; the model tells it what to refresh.
class IBarCustomizeNotifier {
public:
    virtual ~IBarCustomizeNotifier() = default;
    virtual void CommandListChanged(TBarManager* Manager) = 0;
    virtual void SelectItemCategory(TBarItem* Item) = 0;
    virtual void GroupsChanged(TBarManager* Manager) = 0;
    virtual void BarChanged(TBar* Bar) = 0;
    virtual void OptionsChanged(TBarManager* Manager) = 0;
    virtual void HelpButtonChanged(TBarManager* Manager) = 0;
    virtual void AllPagesChanged(TBarManager* Manager) = 0;
    // An item with a category of the customized manager is going (it has left the manager already).
    virtual void ItemRemoved(TBarItem*) {}
    // An item was renamed (the design pages list items by name).
    virtual void ItemNameChanged(TBarItem*) {}
    // The dialog's window while it customizes Manager, else nullptr (activation is passed on to it).
    virtual HWND DialogWindow(TBarManager*) const { return nullptr; }
};
// nullptr while no customize dialog is open.
IBarCustomizeNotifier*& BarCustomizeNotifier();

// Customizing mode, the customizing popups and quick customization (toolbars/customize/). The manager
// forwards to it; without one customizing mode cannot be entered.
class IBarCustomization {
public:
    virtual ~IBarCustomization() = default;
    // Switches Manager's run-time customizing mode (opens or closes the customize dialog).
    virtual void SetCustomizing(TBarManager* Manager, bool Value) = 0;
    // The toolbars popup (right click on a dock) at a screen point.
    virtual void ShowToolbarsPopup(TBarManager* Manager, int X, int Y) = 0;
};
IBarCustomization*& BarCustomization();

// A form designer: told that a form changed. This system has none, so the default does nothing.
class IBarDesigner {
public:
    virtual ~IBarDesigner() = default;
    virtual void Modified(TCustomForm* Form) = 0;
};
IBarDesigner& BarDesigner();
void SetBarDesigner(IBarDesigner* Designer);  // nullptr restores the no-op designer
