#pragma once
// A context menu built from item links of its form's manager. Popup shows it as a sub-menu window
// (through the window factory of BarSeams.h) and runs a local message loop until it closes.
#include "BarTypes.h"

#include "platform/graphics/Gdi.h"

#include "platform/core/Collection.h"
#include "platform/core/Component.h"
#include "platform/graphics/GdiTypes.h"
#include "platform/windows/WinApi.h"

#include <memory>

class TFont;
class IBarSubMenuWindow;

class TBarPopupMenu : public TComponent {
    DECLARE_CLASS(TBarPopupMenu, TComponent)
public:
    explicit TBarPopupMenu(TComponent* Owner);
    ~TBarPopupMenu() override;

    TBarManager* BarManager() const { return FBarManager; }
    void SetBarManager(TBarManager* Value);
    Integer BarSize() const { return FBarSize; }
    void SetBarSize(Integer Value) { FBarSize = Value < 0 ? 0 : Value; }
    TFont* Font() const { return FFont.get(); }
    // The handle of the own font (nullptr while the manager's font is used).
    HFONT FontHandle() const { return FFontHandle; }
    void SetFont(TFont* Value);
    TBarItemLinks* ItemLinks() const { return FItemLinks.get(); }
    void SetItemLinks(TBarItemLinks* Value);
    bool UseOwnFont() const { return FUseOwnFont; }
    void SetUseOwnFont(bool Value);
    bool UseRecentItems() const;
    void SetUseRecentItems(bool Value);
    TNotifyEvent OnCloseUp, OnPopup;
    TBarPaintSubMenuBarEvent OnPaintBar;

    bool Showing() const { return FShowing; }
    // Set by a drop-down button around its call: Popup returns as soon as the menu shows.
    bool AsDropDown() const { return FAsDropDown; }
    void SetAsDropDown(bool Value) { FAsDropDown = Value; }
    void Popup(int X, int Y);
    void PopupEx(int X, int Y, bool ByMouse, int DropHeight, int DropWidth);
    virtual void DoPaintBar(TCanvas* Canvas, const TRect& R);
    // The manager's font changed: a menu without its own font follows it.
    void ManagerFontChanged();
    // The button control that dropped the menu down (set by TBarButton::DropDown).
    void SetOpenerControl(TBarItemControl* Control);

protected:
    void Loaded() override;

private:
    void FontChanged(TObject* Sender);
    void CloseUp();
    TBarManager* FBarManager = nullptr;
    Integer FBarSize = 0;
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TBarItemLinks> FItemLinks;
    bool FUseOwnFont = false;
    bool FShowing = false;
    bool FAsDropDown = false;
    bool FByMouse = true;
    int FDropWidth = 0, FDropHeight = 0;
    bool FSettingFont = false;
    HFONT FFontHandle = nullptr;
};

class TWinControl;
class TBarPopupMenuLink;
using TBarPopupMenuLinkActionEvent =
    TEvent<void(TBarPopupMenuLink* Sender, int& X, int& Y, bool ClickedByMouse, bool& AllowPopup)>;

// Binds a control of the manager's form to a popup menu: a right click or the context-menu key on the
// control shows the menu (the input hooks call PopupForControl).
class TBarPopupMenuLink : public TCollectionItem {
    DECLARE_CLASS(TBarPopupMenuLink, TCollectionItem)
public:
    explicit TBarPopupMenuLink(TCollection* Collection) : TCollectionItem(Collection) {}
    void Assign(TPersistent* Source) override;
    TBarManager* BarManager() const;
    TWinControl* Control() const { return FControl; }
    void SetControl(TWinControl* Value);
    TBarPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TBarPopupMenu* Value);
    TBarPopupMenuLinkActionEvent OnAction;
    // Shows the menu for Window at a screen point ((-1, -1) from the keyboard); whether it was handled.
    bool LinkPopup(HWND Window, TPoint Point);

private:
    TWinControl* FControl = nullptr;
    TBarPopupMenu* FPopupMenu = nullptr;
};

class TBarPopupMenuLinks : public TCollection {
    DECLARE_CLASS(TBarPopupMenuLinks, TCollection)
public:
    explicit TBarPopupMenuLinks(TBarManager* Manager);
    TBarManager* BarManager() const { return FBarManager; }
    TBarPopupMenuLink* Add() { return static_cast<TBarPopupMenuLink*>(TCollection::Add()); }
    TBarPopupMenuLink* Items(int Index) const { return static_cast<TBarPopupMenuLink*>(TCollection::Items(Index)); }
    // Runs LinkPopup of every link of Control, in order, until one handles it.
    bool PopupForControl(TWinControl* Control, HWND Window, TPoint Point);

protected:
    TPersistent* GetOwner() override;

private:
    TBarManager* FBarManager;
};
