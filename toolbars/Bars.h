/*
 * Separates the settings of the bars from their run-time state: the fields up to FWholeRow hold
 * values reached through getters and setters, and those after it hold the window, the pending
 * place and some flags. A bar owns its font and links through unique_ptr, but keeps docks,
 * sub-items and its window as raw pointers, so these have to be dropped when the objects go away.
 * For the window that is done by ControlDestroyed, for a detaching sub-item by
 * RemoveDetachingSubItem and for an edge dock by ClearEdgeDock. The collection carries the loading
 * flag and the table of edge docks that its bars share.
 */
#pragma once
// Bars: the toolbars and the menu bar of a form, elements of the manager's Bars. A bar holds its item
// links, remembers where it sits (on an edge dock, on a free dock, or floating) and, while visible, owns
// its toolbar window (made through the window factory of BarSeams.h).
#include "BarTypes.h"

#include "platform/graphics/Gdi.h"

#include "platform/core/Collection.h"

#include <memory>
#include <vector>

class TFont;
class IBarToolbarWindow;

class TBar : public TCollectionItem {
    DECLARE_CLASS(TBar, TCollectionItem)
public:
    explicit TBar(TCollection* Collection);
    ~TBar() override;
    void Assign(TPersistent* Source) override;

    TBars* Bars() const;
    TBarManager* BarManager() const;

    bool AllowClose() const { return FAllowClose; }
    void SetAllowClose(bool Value);
    bool AllowCustomizing() const { return FAllowCustomizing; }
    // Setters with an inline body like this one store the value and do nothing else. A caller that
    // wants the window to follow has to see to that itself.
    void SetAllowCustomizing(bool Value) { FAllowCustomizing = Value; }
    bool AllowQuickCustomizing() const { return FAllowQuickCustomizing; }
    void SetAllowQuickCustomizing(bool Value);
    bool AllowReset() const { return FAllowReset; }
    void SetAllowReset(bool Value) { FAllowReset = Value; }
    TBarBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBarBorderStyle Value);
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    TBarDockControl* DockControl() const { return FDockControl; }
    void SetDockControl(TBarDockControl* Value);
    TBarDockControl* DockedDockControl() const { return FDockedDockControl; }
    void SetDockedDockControl(TBarDockControl* Value);
    TBarDockingStyle DockedDockingStyle() const;
    void SetDockedDockingStyle(TBarDockingStyle Value) { FDockedDockingStyle = Value; }
    Integer DockedLeft() const { return FDockedLeft; }
    void SetDockedLeft(Integer Value);
    Integer DockedTop() const { return FDockedTop; }
    void SetDockedTop(Integer Value);
    TBarDockingStyle DockingStyle() const;
    void SetDockingStyle(TBarDockingStyle Value);
    Integer FloatLeft() const { return FFloatLeft; }
    void SetFloatLeft(Integer Value);
    Integer FloatTop() const { return FFloatTop; }
    void SetFloatTop(Integer Value);
    Integer FloatClientWidth() const { return FFloatClientWidth; }
    void SetFloatClientWidth(Integer Value);
    Integer FloatClientHeight() const { return FFloatClientHeight; }
    void SetFloatClientHeight(Integer Value);
    // Lent out, as is the result of ItemLinks(): the bar keeps ownership through a unique_ptr, so
    // a caller must not delete the object or hold it longer than the bar lives.
    TFont* Font() const { return FFont.get(); }
    // The handle of the own font (nullptr while the manager's font is used).
    HFONT FontHandle() const { return FFontHandle; }
    void SetFont(TFont* Value);
    bool Hidden() const { return FHidden; }
    void SetHidden(bool Value);
    bool IsMainMenu() const { return FIsMainMenu; }
    void SetIsMainMenu(bool Value);
    TBarItemLinks* ItemLinks() const { return FItemLinks.get(); }
    void SetItemLinks(TBarItemLinks* Value);
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool Value);
    const String& Name() const { return FName; }
    void SetName(const String& Value) { FName = Value; }
    TBarDockingStyles NotDocking() const { return FNotDocking; }
    void SetNotDocking(TBarDockingStyles Value) { FNotDocking = Value; }
    bool OneOnRow() const { return FOneOnRow; }
    void SetOneOnRow(bool Value) { FOneOnRow = Value; }
    bool RotateWhenVertical() const { return FRotateWhenVertical; }
    void SetRotateWhenVertical(bool Value);
    Integer Row() const { return FRow; }
    // Rows start at 0, and a negative value is stored as 0: after SetRow(-3), Row() gives 0.
    void SetRow(Integer Value) { FRow = Value < 0 ? 0 : Value; }
    bool ShowMark() const { return FShowMark; }
    void SetShowMark(bool Value);
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool Value);
    bool UseOwnFont() const { return FUseOwnFont; }
    void SetUseOwnFont(bool Value);
    bool UseRecentItems() const { return FUseRecentItems; }
    void SetUseRecentItems(bool Value);
    bool UseRestSpace() const { return FUseRestSpace; }
    void SetUseRestSpace(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool WholeRow() const { return FWholeRow; }
    void SetWholeRow(bool Value);

    // Run-time state.
    IBarToolbarWindow* Control() const { return FControl; }
    // Has the same return type as TBars::EdgeDock, so the result can stand for an edge dock too,
    // whereas DockControl() gives just the TBarDockControl assigned to the bar.
    TDockControl* GetDockControl() const;
    bool IsFlat() const;
    bool IsStatusBar() const;
    bool SizeGripVisible() const;
    bool CanClose() const;
    // Both conditions are needed: a bar that is not predefined cannot be reset, even though
    // AllowReset is true by default.
    bool CanReset() const { return FIsPredefined && FAllowReset; }
    bool IsPredefined() const { return FIsPredefined; }
    bool AutoHidden() const { return FAutoHidden; }
    // Records the state only; FVisible and FHidden stay as they are.
    void SetAutoHidden(bool Value) { FAutoHidden = Value; }
    bool LockUpdate() const { return FLockUpdate; }
    void SetLockUpdate(bool Value);
    int HorzBorderSize(TBarDockingStyle Style) const;
    int VertBorderSize(TBarDockingStyle Style) const;
    bool IsShortCut(Word Key);
    // Back to the design-time state of the form's resource (links; everything with UseFullReset).
    void Reset();
    // Asks first (39001 with the caption, OK/Cancel).
    void ResetWithConfirmation();
    // Takes the style and the dock in one call, whereas SetDockingStyle and SetDockControl take
    // one of them each.
    void SetDockingStyleAndControl(TBarDockingStyle Style, TDockControl* Dock);
    // The bar's window went to another place by itself (a move switching its window): the bar takes the
    // place without hiding and showing the window.
    void WindowPlaceChanged(TBarDockingStyle Style, TDockControl* Dock);
    // Returns the list itself, not a copy. Adding or removing a sub-item while looping over it
    // invalidates the iterators, so copy the list first if the loop can cause either.
    const std::vector<TCustomBarSubItem*>& DetachingSubItems() const { return FDetachingSubItems; }
    void AddDetachingSubItem(TCustomBarSubItem* Item) { FDetachingSubItems.push_back(Item); }
    void RemoveDetachingSubItem(TCustomBarSubItem* Item);
    void NotifyDetachingSubItems();
    // The window frees itself: the bar forgets it.
    void ControlDestroyed() { FControl = nullptr; }

    // The style counts as stored only while no dock control is set; with one set, the style is
    // left out. The same rule links FDockControl and the current style below.
    bool IsDockedDockingStyleStored() const { return FDockedDockControl == nullptr; }
    bool IsDockingStyleStored() const { return FDockControl == nullptr; }

private:
    // The manager and the collection need this access for state without a public setter, such as
    // FIsPredefined and the pending fields.
    friend class TBarManager;
    friend class TBars;
    void ApplyLoaded();
    void FontChanged(TObject* Sender);
    void LinksChanged(TObject* Sender);
    void ShowWindow();
    void ShowFloating();
    bool Loading() const;
    void DockingStyleChanged();

    bool FAllowClose = true;
    bool FAllowCustomizing = true;
    bool FAllowQuickCustomizing = true;
    bool FAllowReset = true;
    TBarBorderStyle FBorderStyle = bbsSingle;
    String FCaption;
    TBarDockControl* FDockControl = nullptr;
    TBarDockControl* FDockedDockControl = nullptr;
    TBarDockingStyle FDockedDockingStyle = dsTop;
    Integer FDockedLeft = 0, FDockedTop = 0;
    // A new bar starts undocked here, while its docked style starts as dsTop, so the two defaults
    // differ on purpose of use: one is the present place, the other the docked one.
    TBarDockingStyle FDockingStyle = dsNone;
    Integer FFloatLeft = 0, FFloatTop = 0, FFloatClientWidth = 0, FFloatClientHeight = 0;
    std::unique_ptr<TFont> FFont;
    bool FHidden = false;
    bool FIsMainMenu = false;
    std::unique_ptr<TBarItemLinks> FItemLinks;
    bool FMultiLine = false;
    String FName;
    TBarDockingStyles FNotDocking;
    bool FOneOnRow = false;
    bool FRotateWhenVertical = true;
    Integer FRow = 0;
    bool FShowMark = true;
    bool FSizeGrip = true;
    bool FUseOwnFont = false;
    bool FUseRecentItems = true;
    bool FUseRestSpace = false;
    bool FVisible = false;
    bool FWholeRow = false;

    // Not owned, because the window frees itself. It is nullptr while there is no window, so test
    // it before use.
    IBarToolbarWindow* FControl = nullptr;
    std::vector<TCustomBarSubItem*> FDetachingSubItems;
    bool FAutoHidden = false;
    bool FIsPredefined = false;
    // This field and the next two mirror FDockControl, FDockingStyle and FVisible without
    // replacing them, and they start with the same defaults: no dock, dsNone and not visible.
    TBarDockControl* FPendingDockControl = nullptr;
    TBarDockingStyle FPendingDockingStyle = dsNone;
    bool FPendingVisible = false;
    bool FLockUpdate = false;
    bool FNested = false;
    bool FSettingFont = false;
    HFONT FFontHandle = nullptr;
};

class TBars : public TCollection {
    DECLARE_CLASS(TBars, TCollection)
public:
    explicit TBars(TBarManager* Manager);
    ~TBars() override;
    TBarManager* BarManager() const { return FBarManager; }
    // The cast here and in Items is unchecked. It holds as long as the collection creates TBar
    // elements and nothing else.
    TBar* Add() { return static_cast<TBar*>(TCollection::Add()); }
    TBar* Items(int Index) const { return static_cast<TBar*>(TCollection::Items(Index)); }
    // The edge dock of a style (dsLeft..dsBottom); nullptr for dsNone or when it was removed.
    TDockControl* EdgeDock(TBarDockingStyle Style) const;
    void ClearEdgeDock(TDockControl* Dock);
    int DockingZoneMargin() const { return 23; }
    bool Loading() const { return FLoading; }
    void SetLoading(bool Value) { FLoading = Value; }
    void DockBar(TBarDockingStyle Style, TDockControl* Dock, IBarToolbarWindow* Window);
    void UndockBar(TBarDockingStyle Style, TDockControl* Dock, IBarToolbarWindow* Window);

protected:
    // Empty, so a change notice from the base collection ends here and causes no work for the
    // collection as a whole.
    void Update(TCollectionItem*) override {}
    TPersistent* GetOwner() override;

private:
    TBarManager* FBarManager;
    // The slots start as nullptr, so an edge that has not been given a dock reads as having none.
    TDockControl* FEdgeDocks[5] = {};
    bool FLoading = false;
};
