/*
 * Keeps the stored state of each toolbar in step with the window that shows it. Setters store a
 * value and then tell the window in FControl, if there is one, which part to refresh: frame, font
 * or layout. SetVisible creates and destroys that window, and moves between docks pass through it,
 * so that the window is rebuilt in its new place. While the manager loads, dock, style and
 * visibility are parked in pending fields until ApplyLoaded replays them. The collection holds the
 * four edge docks used by bars without a dock control of their own, and Reset copies a bar back
 * from a freshly built design form.
 */
#include "Bars.h"

#include "BarDocks.h"
#include "BarItems.h"
#include "BarLinks.h"
#include "BarManager.h"
#include "BarRegistry.h"
#include "BarSeams.h"

#include "platform/core/StringTable.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"

#include <algorithm>

// ===== TBar =====

BEGIN_CLASS(TBar, TCollectionItem)
    PROPERTY("AllowClose", &TBar::AllowClose, &TBar::SetAllowClose) DEFAULT(true)
    PROPERTY("AllowCustomizing", &TBar::AllowCustomizing, &TBar::SetAllowCustomizing) DEFAULT(true)
    PROPERTY("AllowQuickCustomizing", &TBar::AllowQuickCustomizing, &TBar::SetAllowQuickCustomizing) DEFAULT(true)
    PROPERTY("AllowReset", &TBar::AllowReset, &TBar::SetAllowReset) DEFAULT(true)
    PROPERTY("BorderStyle", &TBar::BorderStyle, &TBar::SetBorderStyle) DEFAULT(bbsSingle)
    PROPERTY("Caption", &TBar::Caption, &TBar::SetCaption)
    PROPERTY("DockControl", [](TBar* B) { return B->Loading() ? B->FPendingDockControl : B->DockControl(); },
             &TBar::SetDockControl)
    PROPERTY("DockedDockControl", &TBar::DockedDockControl, &TBar::SetDockedDockControl)
    PROPERTY("DockedDockingStyle", &TBar::DockedDockingStyle, &TBar::SetDockedDockingStyle) NODEFAULT
        STORED(&TBar::IsDockedDockingStyleStored)
    PROPERTY("DockedLeft", &TBar::DockedLeft, &TBar::SetDockedLeft) NODEFAULT
    PROPERTY("DockedTop", &TBar::DockedTop, &TBar::SetDockedTop) NODEFAULT
    PROPERTY("DockingStyle", [](TBar* B) { return B->Loading() ? B->FPendingDockingStyle : B->DockingStyle(); },
             &TBar::SetDockingStyle) NODEFAULT STORED(&TBar::IsDockingStyleStored)
    PROPERTY("FloatLeft", &TBar::FloatLeft, &TBar::SetFloatLeft) NODEFAULT
    PROPERTY("FloatTop", &TBar::FloatTop, &TBar::SetFloatTop) NODEFAULT
    PROPERTY("FloatClientWidth", &TBar::FloatClientWidth, &TBar::SetFloatClientWidth) NODEFAULT
    PROPERTY("FloatClientHeight", &TBar::FloatClientHeight, &TBar::SetFloatClientHeight) NODEFAULT
    PROPERTY("Font", &TBar::Font, &TBar::SetFont) STORED([](TObject* O) { return static_cast<TBar*>(O)->UseOwnFont(); })
    PROPERTY("Hidden", &TBar::Hidden, &TBar::SetHidden) DEFAULT(false)
    PROPERTY("IsMainMenu", &TBar::IsMainMenu, &TBar::SetIsMainMenu) DEFAULT(false)
    PROPERTY("ItemLinks", &TBar::ItemLinks, &TBar::SetItemLinks)
    PROPERTY("MultiLine", &TBar::MultiLine, &TBar::SetMultiLine) DEFAULT(false)
    PROPERTY("Name", &TBar::Name, &TBar::SetName)
    PROPERTY("NotDocking", &TBar::NotDocking, &TBar::SetNotDocking) DEFAULT(TBarDockingStyles{})
    PROPERTY("OneOnRow", &TBar::OneOnRow, &TBar::SetOneOnRow) NODEFAULT
    PROPERTY("RotateWhenVertical", &TBar::RotateWhenVertical, &TBar::SetRotateWhenVertical) DEFAULT(true)
    PROPERTY("Row", &TBar::Row, &TBar::SetRow) NODEFAULT
    PROPERTY("ShowMark", &TBar::ShowMark, &TBar::SetShowMark) DEFAULT(true)
    PROPERTY("SizeGrip", &TBar::SizeGrip, &TBar::SetSizeGrip) DEFAULT(true)
    PROPERTY("UseOwnFont", &TBar::UseOwnFont, &TBar::SetUseOwnFont) NODEFAULT
    PROPERTY("UseRecentItems", &TBar::UseRecentItems, &TBar::SetUseRecentItems) DEFAULT(true)
    PROPERTY("UseRestSpace", &TBar::UseRestSpace, &TBar::SetUseRestSpace) DEFAULT(false)
    PROPERTY("Visible", [](TBar* B) { return B->Loading() ? B->FPendingVisible : B->Visible(); }, &TBar::SetVisible)
        NODEFAULT
    PROPERTY("WholeRow", &TBar::WholeRow, &TBar::SetWholeRow) NODEFAULT
END_CLASS

TBar::TBar(TCollection* Collection) : TCollectionItem(Collection) {
    TBarManager* M = BarManager();
    FFont = std::make_unique<TFont>();
    if (M) FFont->Assign(M->Font());
    // Bound after the copy above: FontChanged treats a change that has a sender as the bar's own
    // font and would set FUseOwnFont for every new bar.
    FFont->OnChange.Bind(this, &TBar::FontChanged);
    FItemLinks = std::make_unique<TBarItemLinks>(M, this);
    FItemLinks->OnChange.Bind(this, &TBar::LinksChanged);
    // Bars created while the manager loads raise no event and do not mark the design as modified.
    if (M && !M->IsLoading()) {
        if (M->OnBarAdd) M->OnBarAdd(M, this);
        M->DesignerModified();
    }
}

TBar::~TBar() {
    TBarManager* M = BarManager();
    if (M && !M->IsDestroying()) {
        M->DesignerModified();
        if (M->OnBarDelete) M->OnBarDelete(M, this);
    }
    // The normal way out stores the position and raises OnBarVisibleChange. It is skipped when the
    // manager itself is going, and the next block then removes the window without those steps.
    if (FVisible && !(M && M->IsDestroying())) SetVisible(false);
    if (FControl) {
        // Cleared before the window is destroyed, so that a setter reached during the teardown
        // finds no window to call.
        FControl = nullptr;
        FItemLinks->DestroyBarControl();
    }
    // Sub-items waiting on this bar are told while its links still exist; FItemLinks goes further
    // down.
    NotifyDetachingSubItems();
    FDetachingSubItems.clear();
    if (M && M->FMainMenuBar == this) M->FMainMenuBar = nullptr;
    if (M) M->RemoveBarToShow(this);
    FItemLinks.reset();
    FFont->OnChange = {};
    if (FFontHandle) DeleteObject(FFontHandle);
}

TBars* TBar::Bars() const { return static_cast<TBars*>(Collection()); }
// Answers nullptr for a bar outside a collection, which is why the methods here test the manager
// before using it.
TBarManager* TBar::BarManager() const { return Bars() ? Bars()->BarManager() : nullptr; }

bool TBar::Loading() const {
    TBarManager* M = BarManager();
    return M && M->IsLoading();
}

void TBar::LinksChanged(TObject*) {
    if (TBarManager* M = BarManager()) M->DesignerModified();
}

namespace {
void NotifyDialog(TBar* B) {
    if (IBarCustomizeNotifier* N = BarCustomizeNotifier()) N->BarChanged(B);
}
}  // namespace

void TBar::SetAllowClose(bool Value) {
    if (Value == FAllowClose) return;
    FAllowClose = Value;
    // The close button sits in the caption of the floating frame, so a docked window needs no new
    // layout.
    if (FControl && DockingStyle() == dsNone) FControl->RecalcLayout();
    NotifyDialog(this);
}

void TBar::SetAllowQuickCustomizing(bool Value) {
    if (Value == FAllowQuickCustomizing) return;
    FAllowQuickCustomizing = Value;
    if (FControl && BarManager() && BarManager()->Style() != bmsStandard) FControl->RecalcLayout();
}

void TBar::SetBorderStyle(TBarBorderStyle Value) {
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    if (FControl) {
        // The border sizes depend on the border style, so the frame is renewed first and the
        // layout then works with the new client area.
        FControl->FrameChanged();
        FControl->RecalcLayout();
    }
}

void TBar::SetSizeGrip(bool Value) {
    if (Value == FSizeGrip) return;
    FSizeGrip = Value;
    // The grip matters to a status bar alone: HorzBorderSize reserves the width of a scroll bar
    // for it there.
    if (FControl && IsStatusBar()) {
        FControl->FrameChanged();
        FControl->RecalcLayout();
    }
}

void TBar::SetCaption(const String& Value) {
    if (Value == FCaption) return;
    TBarManager* M = BarManager();
    // A caption that the manager already finds on a bar is refused silently; the old one stays.
    if (M && M->FindBarByCaption(Value)) return;
    FCaption = Value;
    if (FControl) FControl->CaptionChanged();
    // The first caption given outside loading also names the bar. If "Tools" is taken as a name,
    // the loop tries "Tools1", then "Tools2", until one is free. Later captions leave the name
    // alone.
    if (FName.isEmpty() && M && !M->IsLoading()) {
        String N = Value;
        for (int I = 1; M->FindBarByName(N); ++I) N = Value + QString::number(I);
        FName = N;
    }
    NotifyDialog(this);
    if (M) M->DesignerModified();
}

// The bar's own dock control wins over the edge dock of its style. A style outside dsLeft to
// dsBottom has no edge dock and gives nullptr.
TDockControl* TBar::GetDockControl() const {
    if (FDockControl) return FDockControl;
    return Bars() ? Bars()->EdgeDock(FDockingStyle) : nullptr;
}

TBarDockingStyle TBar::DockingStyle() const { return FDockControl ? FDockControl->GetDockingStyle() : FDockingStyle; }

TBarDockingStyle TBar::DockedDockingStyle() const {
    return FDockedDockControl ? FDockedDockControl->GetDockingStyle() : FDockedDockingStyle;
}

void TBar::DockingStyleChanged() {
    if (TBarManager* M = BarManager()) M->DoBarDockingStyleChange(this);
}

void TBar::SetDockControl(TBarDockControl* Value) {
    TBarManager* M = BarManager();
    // A dock that belongs to another manager is ignored.
    if (Value && Value->BarManager() && Value->BarManager() != M) return;
    if (Loading()) {
        FPendingDockControl = Value;
        return;
    }
    if (Value == FDockControl) return;
    // Read before FDockControl changes, because the style comes from the dock while one is
    // attached. A bar released from a dock on the left thus keeps dsLeft and falls back to the
    // left edge dock.
    const TBarDockingStyle Before = DockingStyle();
    const bool Hide = FControl && FVisible;
    // Hiding stores the position while the old dock is still set; showing again builds the window
    // in the new dock.
    if (Hide) SetVisible(false);
    FDockControl = Value;
    FItemLinks->SetRecentItemCount(-1);
    if (!FNested) {
        FNested = true;
        FDockingStyle = Value ? Value->GetDockingStyle() : Before;
        FNested = false;
    }
    if (Hide) SetVisible(true);
    if (!FNested) DockingStyleChanged();
}

void TBar::SetDockingStyle(TBarDockingStyle Value) {
    if (Loading()) {
        FPendingDockingStyle = Value;
        return;
    }
    // With a dock control attached, an equal style still has an effect: the call detaches the bar
    // from that dock.
    if (Value == FDockingStyle && !FDockControl) return;
    const bool Hide = FControl && FVisible && DockingStyle() != Value;
    if (Hide) SetVisible(false);
    FDockingStyle = Value;
    if (!FNested) {
        FNested = true;
        FDockControl = nullptr;
        FNested = false;
    }
    FItemLinks->SetRecentItemCount(-1);
    if (Hide) SetVisible(true);
    if (!FNested) DockingStyleChanged();
}

void TBar::SetDockedDockControl(TBarDockControl* Value) {
    TBarManager* M = BarManager();
    if (Value && Value->BarManager() && Value->BarManager() != M) return;
    FDockedDockControl = Value;
    if (M) M->DesignerModified();
}

// Picks the setter that leads to the wanted place in one step. An edge dock counts as no dock
// control. A floating bar sent to the top edge has a new style and no free dock, so
// SetDockingStyle(dsTop) runs. A bar going from a free dock at the top to the top edge keeps its
// style, so SetDockControl(nullptr) runs and releases the dock.
void TBar::SetDockingStyleAndControl(TBarDockingStyle Style, TDockControl* Dock) {
    auto* Free = dynamic_cast<TBarDockControl*>(Dock);
    if (Dock && Dock->IsEdgeDock()) Free = nullptr;
    if (Style == DockingStyle() || (Free && Free != FDockControl)) SetDockControl(Free);
    else SetDockingStyle(Style);
}

// Records a place without touching the window: unlike the two setters it writes the fields
// directly and neither hides nor shows the bar. A floating style drops the dock passed with it,
// and an edge dock is stored as nullptr, so the comparison below sees the same form as the fields.
void TBar::WindowPlaceChanged(TBarDockingStyle Style, TDockControl* Dock) {
    auto* Free = Style != dsNone ? dynamic_cast<TBarDockControl*>(Dock) : nullptr;
    if (Free && Free->IsEdgeDock()) Free = nullptr;
    if (Style == DockingStyle() && Free == FDockControl) return;
    FDockingStyle = Style;
    FDockControl = Free;
    FItemLinks->SetRecentItemCount(-1);
    DockingStyleChanged();
}

namespace {
void Modified(TBar* B) {
    if (TBarManager* M = B->BarManager()) M->DesignerModified();
}
}  // namespace

void TBar::SetDockedLeft(Integer Value) {
    // Offsets inside a dock start at 0, so negative values are raised to it; the floating position
    // below is stored as given.
    FDockedLeft = std::max<Integer>(Value, 0);
    Modified(this);
}
void TBar::SetDockedTop(Integer Value) {
    FDockedTop = std::max<Integer>(Value, 0);
    Modified(this);
}
void TBar::SetFloatLeft(Integer Value) {
    FFloatLeft = Value;
    Modified(this);
}
void TBar::SetFloatTop(Integer Value) {
    FFloatTop = Value;
    Modified(this);
}
void TBar::SetFloatClientWidth(Integer Value) {
    FFloatClientWidth = Value;
    Modified(this);
}
void TBar::SetFloatClientHeight(Integer Value) {
    FFloatClientHeight = Value;
    Modified(this);
}

void TBar::SetFont(TFont* Value) { FFont->Assign(Value); }

// Serves two callers, told apart by Sender: the bar's font object passes itself, while nullptr
// stands for a change of the manager's font and needs a manager to be there. In both cases the
// window is told at the end, unless the change came from a copy made here.
void TBar::FontChanged(TObject* Sender) {
    if (Sender) {
        // A change of the bar's own font.
        if (FSettingFont) return;
        FUseOwnFont = true;
        CreateBarFontHandle(FFont.get(), FFontHandle, false);
    } else {
        // The manager's font changed: a bar without its own font follows it.
        if (!FUseOwnFont) {
            // Assigning raises OnChange and enters this method again with a sender. The flag makes
            // that inner call return, so the bar is not marked as having its own font.
            FSettingFont = true;
            FFont->Assign(BarManager()->Font());
            FSettingFont = false;
        }
    }
    if (FControl) FControl->FontChanged();
}

void TBar::SetUseOwnFont(bool Value) {
    if (Value) {
        FUseOwnFont = true;
        return;
    }
    if (TBarManager* M = BarManager()) {
        // The flag keeps FontChanged from taking this copy for a font of the bar's own.
        FSettingFont = true;
        FFont->Assign(M->Font());
        FSettingFont = false;
    }
    FUseOwnFont = false;
    if (FFontHandle) DeleteObject(FFontHandle);
    // Cleared after the delete, since the destructor deletes a handle that is not null.
    FFontHandle = nullptr;
    if (FControl) FControl->FontChanged();
}

void TBar::SetHidden(bool Value) {
    if (Value == FHidden) return;
    FHidden = Value;
    Modified(this);
}

// Keeps at most one main menu per manager: a new one first demotes the old one. The main menu
// takes a whole row and several lines, and losing the role sets both back to false whatever they
// were before. The fields are written directly, which avoids the hiding and showing in
// SetWholeRow.
void TBar::SetIsMainMenu(bool Value) {
    if (Value == FIsMainMenu) return;
    TBarManager* M = BarManager();
    TBarUpdateLock Lock(M);
    if (Value) {
        if (M && M->FMainMenuBar && M->FMainMenuBar != this) M->FMainMenuBar->SetIsMainMenu(false);
        FIsMainMenu = true;
        if (M) M->FMainMenuBar = this;
        FWholeRow = true;
        FMultiLine = true;
    } else {
        FIsMainMenu = false;
        if (M && M->FMainMenuBar == this) M->FMainMenuBar = nullptr;
        FMultiLine = false;
        FWholeRow = false;
    }
    if (!Loading()) {
        if (FControl && DockingStyle() != dsNone) FControl->RecalcLayout();
        NotifyDialog(this);
    }
}

void TBar::SetItemLinks(TBarItemLinks* Value) { FItemLinks->Assign(Value); }

void TBar::SetMultiLine(bool Value) {
    // The main menu stays multi-line: a request for a single line is ignored while the bar has
    // that role.
    if (Value == FMultiLine || (!Value && FIsMainMenu)) return;
    FMultiLine = Value;
    if (FControl && DockingStyle() != dsNone) FControl->RecalcLayout();
}

void TBar::SetRotateWhenVertical(bool Value) {
    if (Value == FRotateWhenVertical) return;
    FRotateWhenVertical = Value;
    // Rotation changes the font the window draws with, so this goes through the font refresh and
    // not just a new layout.
    if (FControl) FControl->FontChanged();
}

void TBar::SetShowMark(bool Value) {
    if (Value == FShowMark) return;
    FShowMark = Value;
    if (FControl) FControl->RecalcLayout();
}

void TBar::SetUseRecentItems(bool Value) {
    if (Value == FUseRecentItems) return;
    FUseRecentItems = Value;
    FItemLinks->SetUseRecentItems(Value);
    if (FControl) FControl->RecalcLayout();
}

void TBar::SetUseRestSpace(bool Value) {
    if (Value == FUseRestSpace) return;
    FUseRestSpace = Value;
    if (FControl) FControl->RecalcLayout();
}

void TBar::SetWholeRow(bool Value) {
    if (Value == FWholeRow) return;
    FWholeRow = Value;
    if (FControl && FVisible && DockingStyle() != dsNone) {
        // Taking the window down and up again makes ShowWindow place it anew under the changed
        // setting. OnBarVisibleChange is raised for both steps.
        SetVisible(false);
        SetVisible(true);
    }
}

void TBar::SetLockUpdate(bool Value) {
    FLockUpdate = Value;
    // Releasing the lock makes up for the layouts held back with one recalculation.
    if (!Value && FControl) FControl->RecalcLayout();
}

// The one place where the bar's window comes and goes. While loading the value is just parked for
// ApplyLoaded, and a manager being destroyed can no longer show a bar.
void TBar::SetVisible(bool Value) {
    TBarManager* M = BarManager();
    if (Loading()) {
        FAutoHidden = false;
        FPendingVisible = Value;
        return;
    }
    if (Value == FVisible || (Value && M && M->IsDestroying())) return;
    FAutoHidden = false;
    // Has to run while the window still exists, since the position is taken from it.
    if (!Value && FControl) FControl->StorePosition();
    FVisible = Value;
    if (Value) {
        ShowWindow();
    } else if (FControl) {
        FControl = nullptr;
        FItemLinks->DestroyBarControl();
    }
    if (M && M->Customizing()) NotifyDialog(this);
    if (M && !M->IsDestroying() && M->OnBarVisibleChange) M->OnBarVisibleChange(M, this);
    if (M && !(Bars() && Bars()->Loading())) M->DesignerModified();
}

// Builds the window and puts it in place. FControl stays nullptr when no toolbar window could be
// made, and the setters then work on the stored values alone.
void TBar::ShowWindow() {
    IBarWindow* W = FItemLinks->CreateBarControl();
    FControl = dynamic_cast<IBarToolbarWindow*>(W);
    if (!FControl) return;
    // The layout is computed over the controls of the shown links, so they are created before the
    // window is placed and sized.
    for (int I = 0; I < FItemLinks->GetVisibleLinkCount(); ++I) FItemLinks->GetVisibleLink(I)->CreateControl();
    const TBarDockingStyle Style = DockingStyle();
    if (Style != dsNone) {
        FControl->PlaceDocked(Style, FDockControl);
        FControl->ShowNoActivate();
    } else {
        FControl->PlaceFloating(FFloatLeft, FFloatTop);
        TBarManager* M = BarManager();
        TCustomForm* F = M ? M->OwnerForm() : nullptr;
        // A floating window is created and placed in any case, but it appears at once only while
        // customizing or when the owner form is visible and active. Otherwise FVisible is true and
        // the window stays hidden for now.
        if (M && (M->IsCustomizing() || (F && F->Visible() && F->Active()))) FControl->ShowNoActivate();
    }
}

// Must run after loading has ended, or the setters would park the values again. The dock comes
// before the visibility so that the window is built once, in its final place; a pending dock
// control takes precedence over the pending style.
void TBar::ApplyLoaded() {
    if (FPendingDockControl) SetDockControl(FPendingDockControl);
    else SetDockingStyle(FPendingDockingStyle);
    SetVisible(FPendingVisible);
}

bool TBar::IsFlat() const { return BarManager() && BarManager()->IsFlat(); }

bool TBar::IsStatusBar() const { return FBorderStyle == bbsNone && DockingStyle() == dsBottom; }

bool TBar::SizeGripVisible() const {
    if (!IsStatusBar() || !FSizeGrip) return false;
    TBarManager* M = BarManager();
    // A maximized form cannot be sized by its corner, so the grip gives up its space.
    if (M && M->OwnerForm() && M->OwnerForm()->WindowState() == wsMaximized) return false;
    return true;
}

bool TBar::CanClose() const { return FAllowClose && !FIsMainMenu && (!FControl || FControl->AllowsClose()); }

// The width that the frame adds to the client area in a given style. With a frame width of 4 a
// floating bar adds 2 * 4 + 2 = 10 when flat and 16 otherwise. The grab area lies along the row,
// so a bar at the top or bottom with a grab size of 8 adds 12, and one at the left or right adds
// 4.
int TBar::HorzBorderSize(TBarDockingStyle Style) const {
    TBarManager* M = BarManager();
    const int F = M ? M->FrameWidth() : 0;
    if (Style == dsNone) return IsFlat() ? 2 * F + 2 : 2 * F + 8;
    if (FBorderStyle == bbsNone) return SizeGripVisible() ? GetSystemMetrics(SM_CXHSCROLL) : 0;
    return Style == dsTop || Style == dsBottom ? (M ? M->GrabSize() : 0) + 4 : 4;
}

// The counterpart for the height, where the grab area counts for bars at the left or right. A
// floating bar also adds its caption: with a caption of 20 and a frame height of 4 that is 20 + 8
// + 2 = 30 when flat, else 31.
int TBar::VertBorderSize(TBarDockingStyle Style) const {
    TBarManager* M = BarManager();
    const int F = M ? M->FrameHeight() : 0;
    const int C = GetSystemMetrics(SM_CYSMCAPTION);
    if (Style == dsNone) return IsFlat() ? C + 2 * F + 2 : C + 2 * F + 3;
    if (FBorderStyle == bbsNone) return IsStatusBar() ? 2 : 0;
    return Style == dsLeft || Style == dsRight ? (M ? M->GrabSize() : 0) + 4 : 4;
}

bool TBar::IsShortCut(Word Key) {
    // Actions are brought up to date first, so that the key is tested against their current state.
    FItemLinks->UpdateActions();
    return FItemLinks->IsShortCut(Key);
}

void TBar::RemoveDetachingSubItem(TCustomBarSubItem* Item) {
    FDetachingSubItems.erase(std::remove(FDetachingSubItems.begin(), FDetachingSubItems.end(), Item),
                             FDetachingSubItems.end());
}

void TBar::NotifyDetachingSubItems() {
    // BarRemoved may lead back to RemoveDetachingSubItem and shorten the list. Walking down by
    // index and testing the size again before each access keeps the loop within bounds.
    for (int I = int(FDetachingSubItems.size()) - 1; I >= 0; --I)
        if (I < int(FDetachingSubItems.size())) FDetachingSubItems[size_t(I)]->BarRemoved(opRemove, this);
    FDetachingSubItems.clear();
}

// Copies through the setters, so their side effects and their order count. A bar of the same
// manager passes on its other settings but not its caption, which SetCaption refuses as already in
// use.
void TBar::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TBar*>(Source);
    if (!S) {
        inherited::Assign(Source);
        return;
    }
    SetAllowClose(S->FAllowClose);
    SetAllowCustomizing(S->FAllowCustomizing);
    SetAllowQuickCustomizing(S->FAllowQuickCustomizing);
    SetAllowReset(S->FAllowReset);
    SetCaption(S->FCaption);
    SetDockedDockControl(S->FDockedDockControl);
    SetDockedDockingStyle(S->DockedDockingStyle());
    SetDockedLeft(S->FDockedLeft);
    SetDockedTop(S->FDockedTop);
    SetFloatLeft(S->FFloatLeft);
    SetFloatTop(S->FFloatTop);
    SetFloatClientWidth(S->FFloatClientWidth);
    SetFloatClientHeight(S->FFloatClientHeight);
    SetHidden(S->FHidden);
    SetIsMainMenu(S->FIsMainMenu);
    SetItemLinks(S->FItemLinks.get());
    SetNotDocking(S->FNotDocking);
    SetOneOnRow(S->FOneOnRow);
    SetRotateWhenVertical(S->FRotateWhenVertical);
    SetRow(S->FRow);
    // Comes after SetIsMainMenu, which forces this value, so the source's own setting wins.
    SetWholeRow(S->FWholeRow);
    SetDockingStyleAndControl(S->DockingStyle(), S->FDockControl);
    SetUseRecentItems(S->FUseRecentItems);
    SetUseRestSpace(S->FUseRestSpace);
    SetFont(S->FFont.get());
    // Has to follow SetFont: a changed font sets FUseOwnFont, and this call puts the source's
    // choice back, returning to the manager's font if that is false.
    SetUseOwnFont(S->FUseOwnFont);
    // Last, so that a bar hidden until now gets its window with all the other settings in place.
    SetVisible(S->FVisible);
}

// ===== TBars =====

IMPLEMENT_CLASS(TBars, TCollection)

TBars::TBars(TBarManager* Manager) : TCollection(TBar::StaticClass()), FBarManager(Manager) {
    for (TBarDockingStyle S : {dsLeft, dsTop, dsRight, dsBottom}) FEdgeDocks[S] = TDockControl::CreateEdgeDock(S, Manager);
}

TBars::~TBars() {
    for (TBarDockingStyle S : {dsLeft, dsTop, dsRight, dsBottom}) {
        TDockControl* D = FEdgeDocks[S];
        // The slot is emptied before the dock is freed, so EdgeDock() cannot hand out a dock that
        // is going. When Clear() then frees the bars, they find no edge docks at all.
        FEdgeDocks[S] = nullptr;
        if (D) FreeObject(D);
    }
    Clear();
}

TPersistent* TBars::GetOwner() { return FBarManager; }

TDockControl* TBars::EdgeDock(TBarDockingStyle Style) const {
    return Style >= dsLeft && Style <= dsBottom ? FEdgeDocks[Style] : nullptr;
}

// Forgets a dock without freeing it; the destructor then skips the empty slot.
void TBars::ClearEdgeDock(TDockControl* Dock) {
    for (TDockControl*& D : FEdgeDocks)
        if (D == Dock) D = nullptr;
}

void TBars::DockBar(TBarDockingStyle Style, TDockControl* Dock, IBarToolbarWindow* Window) {
    if (!Window) return;
    if (!Dock) Dock = EdgeDock(Style);
    // The dock's own style is used, not the one passed in. An edge dock is handed over as nullptr,
    // the same form ShowWindow uses for a bar without a dock control.
    if (Dock) Window->PlaceDocked(Dock->GetDockingStyle(), Dock->IsEdgeDock() ? nullptr : Dock);
}

void TBars::UndockBar(TBarDockingStyle, TDockControl*, IBarToolbarWindow* Window) {
    if (Window) Window->Hide();
}

// ---- Reset ----

namespace {
// The sub-menus of the reset links take their links (and usage flags) from the items of the same name
// in the design copy, and so on down.
void ResetSubMenus(TBarItemLinks* Links, TBarManager* Copy, std::vector<TCustomBarSubItem*>& Done) {
    for (int I = 0; I < Links->Count(); ++I) {
        auto* S = dynamic_cast<TCustomBarSubItem*>(Links->Items(I)->Item());
        // Done holds the sub-menus already handled. One that is linked from several places is
        // assigned once, and menus that contain each other do not recurse forever.
        if (!S || std::find(Done.begin(), Done.end(), S) != Done.end()) continue;
        Done.push_back(S);
        auto* D = dynamic_cast<TCustomBarSubItem*>(Copy->FindItemByName(S->Name()));
        // A sub-menu without a counterpart in the design copy keeps its present links.
        if (!D) continue;
        {
            // The links assigned here point to items of the copy's manager; resolving by name ties
            // them to the items of this one.
            TBarScopedValue ByName(S->ItemLinks()->ResolveItemsByName, true);
            S->ItemLinks()->Assign(D->ItemLinks());
        }
        S->ItemLinks()->CopyMostRecentlyUsed(D->ItemLinks());
        ResetSubMenus(S->ItemLinks(), Copy, Done);
    }
}
}  // namespace

void TBar::Reset() {
    TBarManager* M = BarManager();
    if (!M) return;
    // The design form lives until this method returns and is then freed with its manager and bars,
    // so nothing may hold on to Copy or Design.
    std::unique_ptr<TCustomForm, TFreeObject> Layout(M->BuildDesignLayoutForm());
    if (!Layout) return;
    auto* Copy = dynamic_cast<TBarManager*>(Layout->FindComponent(M->Name()));
    // Bars are matched by their index, not by name. A bar beyond the design's count has nothing to
    // go back to and is left alone, without raising the reset events.
    if (!Copy || Index() >= Copy->Bars()->Count()) return;
    TBar* Design = Copy->Bars()->Items(Index());
    if (M->OnBarBeforeReset) M->OnBarBeforeReset(M, this);
    std::vector<TCustomBarSubItem*> Done;
    // Shared by both kinds of reset: assign the links by name, copy the usage data over them, then
    // go down into the sub-menus that the new links lead to.
    auto AssignLinks = [&](auto&& Assign) {
        {
            TBarScopedValue ByName(FItemLinks->ResolveItemsByName, true);
            Assign();
        }
        FItemLinks->CopyMostRecentlyUsed(Design->ItemLinks());
        ResetSubMenus(FItemLinks.get(), Copy, Done);
    };
    if (M->UseFullReset()) {
        TBarUpdateLock Lock(M);
        const bool WasVisible = FVisible;
        // Hidden first, so the setters called by Assign work without a window. Assign ends with
        // the design's visibility, so the state from before the reset is put back afterwards.
        SetVisible(false);
        AssignLinks([&] { Assign(Design); });
        SetVisible(WasVisible);
    } else {
        const bool Saved = FLockUpdate;
        // Here just the links are replaced and the window stays. The lock is held during the
        // assignment, and its earlier value is restored on an exception too, so that a failed
        // reset does not leave the bar locked.
        SetLockUpdate(true);
        try {
            AssignLinks([&] { FItemLinks->Assign(Design->ItemLinks()); });
        } catch (...) {
            SetLockUpdate(Saved);
            throw;
        }
        SetLockUpdate(Saved);
    }
    if (M->OnBarAfterReset) M->OnBarAfterReset(M, this);
}

void TBar::ResetWithConfirmation() {
    if (!Application) return;
    const String Text = FmtLoadStr(sBarResetToolbar, {FCaption});
    if (Application->MessageBox(Text, Application->Title, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK) Reset();
}
