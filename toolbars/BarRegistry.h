#pragma once
// Process-wide state of the toolbar framework and its free-standing helpers: the item class registry
// (which item control shows which item class), the list of managers, the temporary items of the
// framework's own menus, the active bar window, and the start-up and shut-down of the framework with
// a hook for the classes registered later (extended items, the component library's buttons).
#include "BarTypes.h"

#include "platform/core/Object.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Gdi.h"

#include <functional>
#include <vector>

class IBarWindow;
class TComponent;
class TFont;

// ---- Item class registry ----
struct TBarItemClassInfo {
    TClass ItemClass = nullptr;     // a TBarItem descendant
    TClass ControlClass = nullptr;  // a TBarItemControl descendant
    bool ShowInCustomizing = false; // offered in the customize dialog's new-command list
};
// The records in registration order.
const std::vector<TBarItemClassInfo>& BarItemClasses();
// Appends a record and registers ItemClass for form resources.
void RegisterBarItemClass(TClass ItemClass, TClass ControlClass, bool ShowInCustomizing);
// Removes the first record of ItemClass (and its form-resource registration); nothing when absent.
void UnregisterBarItemClass(TClass ItemClass);
int GetCustomizingItemClassCount();
// The Index-th class shown in customizing (from 0, registration order); nullptr out of range.
TClass GetCustomizingItemClass(int Index);
// The control class registered for exactly Item's class (no inheritance); nullptr when none.
TClass FindItemControlClass(const TBarItem* Item);

// ---- Managers ----
// Every manager of the process, in construction order.
class TBarManagerList {
public:
    ~TBarManagerList();  // frees the managers still in it
    int Count() const { return int(FItems.size()); }
    TBarManager* Items(int Index) const;  // nullptr out of range
    TBarManager* FirstCustomizingManager() const;
    void Add(TBarManager* Manager) { FItems.push_back(Manager); }
    void Remove(TBarManager* Manager);

private:
    std::vector<TBarManager*> FItems;
};
// nullptr before start-up and after shut-down.
TBarManagerList* BarManagerList();
// The manager whose owner form is Component; nullptr for nullptr or when there is none.
TBarManager* GetBarManagerByForm(const TComponent* Component);
void NotifyManagerModified(TBarManager* Manager);

// ---- Temporary items (items made on the fly for the framework's own menus; the list owns them) ----
std::vector<TBarItem*>& TemporaryItems();
void AddTemporaryItem(TBarItem* Item);
// Frees, last first, every temporary item none of whose links has an item control now.
void FreeUnusedTemporaryItems();

// ---- Bar windows ----
// The bar window in menu mode, nullptr when none (kept by the bar windows).
IBarWindow*& ActiveBarControl();

// ---- Small helpers ----
TBarItemVisible BooleanToItemVisible(bool Value);
// Widths of links and edit items: 20..600 pixels.
constexpr int MinItemWidth = 20, MaxItemWidth = 600;
void ClampItemWidth(Integer& Width);
// '&' marks taken out: "&&" gives "&", "&File" gives "File", a final '&' stays.
String StripAccelerators(const String& Caption);
// The system colour Index with the offsets added to its channels, each kept within 0..255.
TColor ShiftSysColor(int Index, int DR, int DG, int DB);

// The work area of the monitor nearest to a screen point.
TRect GetWorkArea(const TPoint& ScreenPoint);

// ---- Bar fonts ----
// The height a scaled bar font takes from the icon-title font's height: never smaller than 11 pixels.
int ScaledBarFontHeight(int IconTitleHeight);
// Replaces Handle (deleted when set) by a font made from Font: with Scaled, Font's description with the
// icon-title font's height (ScaledBarFontHeight); otherwise a plain copy.
void CreateBarFontHandle(TFont* Font, HFONT& Handle, bool Scaled);
HFONT CopyFontHandle(HFONT FontHandle);

// ---- Start-up and shut-down ----
// Registration of item classes that come after the framework's own (extended items, lookup combo, the
// component library's pull-down buttons). Register runs at start-up after the framework's classes, in
// the order the hooks were added, or at once when start-up has run; Unregister runs at shut-down.
void AddBarStartupHook(std::function<void()> Register, std::function<void()> Unregister = {});
// The framework's start-up (system flags, manager list, temporary items, registry with its ten classes,
// cursors, then the hooks) and shut-down. Run by InitializeToolbars.
void InitBarUnit();
void FinalizeBarUnit();
bool BarUnitStarted();

// Screen cursor numbers of the framework.
enum : int { crBarDrag = 1041, crBarDragCopy = 1042, crBarDragNoDrop = 1043, crBarEditSizing = 1044 };
