#pragma once
// The small menus of customizing: the toolbars popup (a right click on a toolbar or a dock: the bars
// with their check marks and "Customize..."), the customizing popup of an item link in customizing
// mode, and quick customization (the bar that opens from a toolbar's "More Buttons" mark with the
// hidden items and "Add or Remove Buttons"). Their entries are temporary items.
#include "BarSubMenu.h"

#include <memory>

class TBarSubItem;
class TBarQuickCustItem;

class TBarToolbarsPopup : public TBarSubMenuControl {
    DECLARE_CLASS(TBarToolbarsPopup, TBarSubMenuControl)
public:
    explicit TBarToolbarsPopup(TBarManager* Manager);
    ~TBarToolbarsPopup() override;
    // Behaves as a normal menu while the manager customizes.
    bool IsCustomizingWindow() const override { return false; }

private:
    std::unique_ptr<TBarItemLinks> FOwnLinks;
};

// Opens the toolbars popup at a screen point; nothing when it would be empty.
void ShowToolbarsPopup(TCustomBarControl* Control, TBarManager* Manager, TPoint Screen);

class TBarCustomizingPopup : public TBarSubMenuControl {
    DECLARE_CLASS(TBarCustomizingPopup, TBarSubMenuControl)
public:
    explicit TBarCustomizingPopup(TBarManager* Manager);
    ~TBarCustomizingPopup() override;
    bool IsCustomizingWindow() const override { return false; }
    void PrepareForLink(TBarItemLink* Link);
    void ItemClick(TObject* Sender);
    void NameEditAccepted(TObject* Sender);
    // Entries by index (= Tag): 0 reset, 1 delete, 2 name, 3-6 paint styles, 7 begin a group,
    // 8 visible and 9 most recently used (only while the form is designed).
    TBarItem* Entry(int Tag) const;

private:
    std::unique_ptr<TBarItemLinks> FOwnLinks;
};

TBarCustomizingPopup* ActiveCustomizingPopup();
TBarItemLink* CustomizingPopupLink();
// Opens the customizing popup of Link at a screen point (the right click in customizing mode).
void ShowCustomizingPopup(TBarManager* Manager, TBarItemLink* Link, TPoint Screen);

class TBarQuickControl : public TBarControl {
    DECLARE_CLASS(TBarQuickControl, TBarControl)
    DECLARE_MESSAGE_MAP
public:
    TBarQuickControl(TBarManager* Manager, TBarControl* Source);
    ~TBarQuickControl() override;
    TBarControl* Source() const { return FSource; }
    TBarSubItem* AddRemoveItem() const { return FAddRemoveItem; }
    // Shows the bar beside the source's mark (screen coordinates).
    void ShowAt(const TRect& MarkRect);
    void FillAddRemoveMenu(TObject* Sender);
    bool IsMenuLike() const override { return true; }
    HBRUSH BackgroundBrush() const override;
    void HideAllWindows() override;
    // Keeps the size it was shown with: only the items are laid out again.
    void RebuildLayout() override;
    // Hides the bar, frees its bar and entries now and the window once the current message is done.
    void Close();
    static void StartQuickTimer();
    static void StopQuickTimer();
    static constexpr UINT QuickDelay = 200;

protected:
    void WMNCCalcSize(TMessage& M);
    void WMNCPaint(TMessage& M);
    void WMNCHitTest(TMessage& M);
    void WMRButtonDown(TMessage& M);

private:
    void Detach();
    TBarControl* FSource;
    TBarSubItem* FAddRemoveItem = nullptr;
    TBarQuickCustItem* FQuickItem = nullptr;
    bool FClosed = false;
};

// The open quick-customization bar, nullptr when none.
TBarQuickControl* BarQuickControl();
// A toolbar's mark changed state: pressed opens its quick-customization bar, any other state closes it.
void BarMarkStateChanged(TBarControl* Toolbar, int State);
// The selection of a bar window moved to Control (the quick bar closes when it moves elsewhere).
void BarSelectionMoved(TCustomBarControl* Window, TBarItemControl* Control);
// A toolbar window is going: its quick-customization bar closes with it.
void BarQuickSourceGoing(TBarControl* Toolbar);
// A mouse press reached Window: outside the quick bar it closes the quick bar.
void BarQuickMousePress(HWND Window);
