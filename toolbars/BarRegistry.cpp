/*
 * Keeps the shared tables and slots of the toolbar framework, and brings them up and down in a
 * fixed order. InitBarUnit makes the manager list, registers the framework's own classes, then the
 * extended and lookup items, and then runs the hooks; FinalizeBarUnit takes all that back and
 * deletes the list. Most tables are statics inside accessor functions, built on first use, so code
 * that runs during static initialization can already add to them. The manager list exists just
 * between start-up and shut-down, so its users must allow for nullptr.
 */
#include "BarRegistry.h"
#include "BarLookupCombo.h"
#include "ExtItems.h"

#include "BarItemControl.h"
#include "BarItems.h"
#include "BarLinks.h"
#include "BarManager.h"
#include "BarSeams.h"
#include "BarDocks.h"
#include "BarPopupMenu.h"

#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"
#include "platform/windows/Resources.h"

#include <algorithm>

namespace {
std::vector<TBarItemClassInfo>& Registry() {
    static std::vector<TBarItemClassInfo> R;
    return R;
}

// Either function may be empty, so both are tested before they are called.
struct TStartupHook {
    std::function<void()> Register, Unregister;
};
std::vector<TStartupHook>& StartupHooks() {
    static std::vector<TStartupHook> H;
    return H;
}

// Owned here: made by InitBarUnit, deleted by FinalizeBarUnit.
TBarManagerList* GManagers = nullptr;
bool GStarted = false;

// The framework's own classes, in registration order.
struct TOwnClass {
    // The class getters are stored as function pointers, so no class object is asked for before
    // InitBarUnit walks the table.
    TClass (*Item)();
    TClass (*Control)();
    bool Show;
};
const TOwnClass OwnClasses[] = {
    {&TBarButton::StaticClass, &TBarButtonControl::StaticClass, true},
    {&TBarEdit::StaticClass, &TBarEditControl::StaticClass, true},
    {&TCustomBarCombo::StaticClass, &TCustomBarComboControl::StaticClass, true},
    {&TBarCombo::StaticClass, &TBarComboControl::StaticClass, true},
    {&TBarSubItem::StaticClass, &TBarSubItemControl::StaticClass, true},
    {&TBarListItem::StaticClass, &TBarContainerItemControl::StaticClass, true},
    {&TBarContainerItem::StaticClass, &TBarContainerItemControl::StaticClass, true},
    {&TBarQuickCustExtButton::StaticClass, &TBarQuickCustExtButtonControl::StaticClass, false},
    {&TBarQuickCustItem::StaticClass, &TBarQuickCustItemControl::StaticClass, false},
    {&TSystemMenuSubItem::StaticClass, &TSystemMenuSubItemControl::StaticClass, false},
};
}  // namespace

// ---- Registry ----

const std::vector<TBarItemClassInfo>& BarItemClasses() { return Registry(); }

// Duplicates are not refused: a second record of a class goes to the end, and FindItemControlClass
// keeps using the first.
void RegisterBarItemClass(TClass ItemClass, TClass ControlClass, bool ShowInCustomizing) {
    Registry().push_back({ItemClass, ControlClass, ShowInCustomizing});
    RegisterClass(ItemClass);
}

void UnregisterBarItemClass(TClass ItemClass) {
    auto& R = Registry();
    auto It = std::find_if(R.begin(), R.end(), [&](const TBarItemClassInfo& I) { return I.ItemClass == ItemClass; });
    if (It == R.end()) return;
    R.erase(It);
    UnRegisterClass(ItemClass);
}

int GetCustomizingItemClassCount() {
    return int(std::count_if(Registry().begin(), Registry().end(),
                             [](const TBarItemClassInfo& I) { return I.ShowInCustomizing; }));
}

// Hidden records are skipped without being counted: with the records shown, hidden, shown, index 1
// gives the third. A negative index matches no count and falls through to nullptr.
TClass GetCustomizingItemClass(int Index) {
    int N = 0;
    for (const TBarItemClassInfo& I : Registry()) {
        if (!I.ShowInCustomizing) continue;
        if (N == Index) return I.ItemClass;
        ++N;
    }
    return nullptr;
}

TClass FindItemControlClass(const TBarItem* Item) {
    if (!Item) return nullptr;
    for (const TBarItemClassInfo& I : Registry())
        if (I.ItemClass == Item->ClassType()) return I.ControlClass;
    return nullptr;
}

// ---- Managers ----

TBarManagerList::~TBarManagerList() {
    // Each manager leaves the list in its destructor.
    while (!FItems.empty()) FreeObject(FItems.back());
}

TBarManager* TBarManagerList::Items(int Index) const {
    return Index >= 0 && Index < Count() ? FItems[size_t(Index)] : nullptr;
}

TBarManager* TBarManagerList::FirstCustomizingManager() const {
    for (TBarManager* M : FItems)
        if (M->IsCustomizing()) return M;
    return nullptr;
}

// Keeps the order of the remaining managers; a manager that is not in the list changes nothing.
void TBarManagerList::Remove(TBarManager* Manager) {
    FItems.erase(std::remove(FItems.begin(), FItems.end(), Manager), FItems.end());
}

TBarManagerList* BarManagerList() { return GManagers; }

TBarManager* GetBarManagerByForm(const TComponent* Component) {
    if (!Component || !GManagers) return nullptr;
    // Both sides are compared as TComponent pointers. A manager without an owner form cannot
    // match, as a null Component has already been turned away.
    for (int I = 0; I < GManagers->Count(); ++I)
        if (TBarManager* M = GManagers->Items(I); static_cast<const TComponent*>(M->OwnerForm()) == Component)
            return M;
    return nullptr;
}

void NotifyManagerModified(TBarManager* Manager) {
    if (Manager) Manager->DesignerModified();
}

// ---- Temporary items ----

std::vector<TBarItem*>& TemporaryItems() {
    static std::vector<TBarItem*> Items;
    return Items;
}

void AddTemporaryItem(TBarItem* Item) {
    if (Item) TemporaryItems().push_back(Item);
}

void FreeUnusedTemporaryItems() {
    auto& L = TemporaryItems();
    // Runs backwards, so that an item leaving the list does not move those still to be visited.
    // The test at the top of the loop covers the case that freeing one item shortened the list by
    // more than one.
    for (int I = int(L.size()) - 1; I >= 0; --I) {
        if (I >= int(L.size())) continue;
        TBarItem* Item = L[size_t(I)];
        if (!Item->HasControls()) FreeObject(Item);  // leaves the list in its destructor
    }
}

// Hands out the slot itself, so callers set the active window by assigning to the result.
IBarWindow*& ActiveBarControl() {
    static IBarWindow* Active = nullptr;
    return Active;
}

// ---- Helpers ----

TBarItemVisible BooleanToItemVisible(bool Value) { return Value ? ivAlways : ivNever; }

void ClampItemWidth(Integer& Width) { Width = std::clamp<Integer>(Width, MinItemWidth, MaxItemWidth); }

String StripAccelerators(const String& Caption) {
    String Result = Caption;
    for (int I = 0; I < Result.size(); ++I)
        if (Result[I] == QLatin1Char('&') && I < Result.size() - 1) Result.remove(I, 1);
    return Result;
}

TColor ShiftSysColor(int Index, int DR, int DG, int DB) {
    const COLORREF C = GetSysColor(Index);
    // Large negative offsets (the flat style's pressed colour on a dark face) stop at 0.
    auto Shift = [](int V, int D) { return std::clamp(V + D, 0, 255); };
    return TColor(RGB(Shift(GetRValue(C), DR), Shift(GetGValue(C), DG), Shift(GetBValue(C), DB)));
}

TRect GetWorkArea(const TPoint& ScreenPoint) {
    MONITORINFO Info;
    if (HMONITOR M = MonitorFromPoint(ScreenPoint, MONITOR_DEFAULTTONEAREST); M && GetMonitorInfo(M, &Info))
        return Info.rcWork;
    // With no usable monitor data, the work area of the primary monitor is taken.
    TRect R;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &R, 0);
    return R;
}

// ---- Bar fonts ----

int ScaledBarFontHeight(int IconTitleHeight) { return IconTitleHeight >= -10 ? -11 : IconTitleHeight; }

// The new font belongs to the caller, who must delete it; nullptr when there is no font to
// describe.
HFONT CopyFontHandle(HFONT FontHandle) {
    LOGFONT LF{};
    if (!FontHandle || !GetObject(FontHandle, sizeof(LF), &LF)) return nullptr;
    return CreateFontIndirect(&LF);
}

void CreateBarFontHandle(TFont* Font, HFONT& Handle, bool Scaled) {
    // Handle must be owned by the caller, as it is deleted here. It is cleared at once, so a null
    // Font leaves nullptr and not a deleted handle.
    if (Handle) DeleteObject(Handle);
    Handle = nullptr;
    if (!Font) return;
    if (Scaled) {
        LOGFONT LF = Font->LogFont();
        LOGFONT Title{};
        // When the query fails, Font's own height stays. A title height of -12 is used as it is,
        // while -9 becomes -11.
        if (SystemParametersInfo(SPI_GETICONTITLELOGFONT, sizeof(Title), &Title, 0))
            LF.lfHeight = ScaledBarFontHeight(Title.lfHeight);
        Handle = CreateFontIndirect(&LF);
    } else {
        Handle = CopyFontHandle(Font->Handle());
    }
}

// ---- Seams ----

TBarWindowFactory& BarWindowFactory() {
    static TBarWindowFactory F;
    return F;
}

IBarCustomizeNotifier*& BarCustomizeNotifier() {
    static IBarCustomizeNotifier* N = nullptr;
    return N;
}

IBarCustomization*& BarCustomization() {
    static IBarCustomization* C = nullptr;
    return C;
}

namespace {
// Stands in when no designer is set, so BarDesigner() can return a reference and callers need no
// null test.
class TNoDesigner : public IBarDesigner {
public:
    void Modified(TCustomForm*) override {}
};
TNoDesigner NoDesigner;
IBarDesigner* GDesigner = &NoDesigner;
}  // namespace

IBarDesigner& BarDesigner() { return *GDesigner; }
void SetBarDesigner(IBarDesigner* Designer) { GDesigner = Designer ? Designer : &NoDesigner; }

// ---- Start-up and shut-down ----

void AddBarStartupHook(std::function<void()> Register, std::function<void()> Unregister) {
    StartupHooks().push_back({std::move(Register), std::move(Unregister)});
    // The parameters have been moved from by now, so the stored function is the one to call.
    if (GStarted && StartupHooks().back().Register) StartupHooks().back().Register();
}

bool BarUnitStarted() { return GStarted; }

void InitBarUnit() {
    if (GStarted) return;
    // Made before any registration or hook runs, so these already find a manager list.
    GManagers = new TBarManagerList;
    TemporaryItems().clear();
    RegisterClass(TBarGroup::StaticClass());
    RegisterClasses({TBarManager::StaticClass(), TBarPopupMenu::StaticClass(), TBarDockControl::StaticClass()});
    for (const TOwnClass& C : OwnClasses) RegisterBarItemClass(C.Item(), C.Control(), C.Show);
    RegisterExtendedItems();
    RegisterLookupComboItem();
    // The drag, drag-copy, no-drop and sizing cursors.
    if (Screen) {
        Screen->SetCursors(crBarDrag, LoadCursor(HInstance, QStringLiteral("BARDRAGCURSOR")));
        Screen->SetCursors(crBarDragCopy, LoadCursor(HInstance, QStringLiteral("BARDRAGCOPYCURSOR")));
        Screen->SetCursors(crBarDragNoDrop, LoadCursor(HInstance, QStringLiteral("BARDRAGNODROPCURSOR")));
        Screen->SetCursors(crBarEditSizing, LoadCursor(HInstance, QStringLiteral("BAREDITSIZINGCURSOR")));
    }
    // Raised before the hooks run, so BarUnitStarted() is already true inside them.
    GStarted = true;
    for (std::size_t I = 0; I < StartupHooks().size(); ++I)
        if (StartupHooks()[I].Register) StartupHooks()[I].Register();
}

void FinalizeBarUnit() {
    if (!GStarted) return;
    // Own classes leave in the reverse of their registration order.
    for (auto It = std::rbegin(OwnClasses); It != std::rend(OwnClasses); ++It) UnregisterBarItemClass(It->Item());
    UnregisterLookupComboItem();
    UnregisterExtendedItems();
    // The hooks themselves stay in their list, so a later InitBarUnit runs them again.
    for (const TStartupHook& H : StartupHooks())
        if (H.Unregister) H.Unregister();
    Registry().clear();
    TemporaryItems().clear();
    // GManagers is cleared after the delete and not before: the managers freed by the list's
    // destructor must still find the list to leave it, and that destructor loops until it is
    // empty.
    delete GManagers;
    GManagers = nullptr;
    GStarted = false;
}
