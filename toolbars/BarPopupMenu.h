#pragma once
// A context menu built from item links of its form's manager. Popup shows it as a sub-menu window
// (through the window factory of BarSeams.h) and runs a local message loop until it closes.
#include "BarTypes.h"

#include "platform/graphics/Gdi.h"

#include "platform/core/Component.h"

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
