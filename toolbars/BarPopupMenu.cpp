/*
 * Shows a context menu built from a manager's item links and ties such menus to controls.
 * PopupForControl tries the links of a control in order; LinkPopup works out the point, lets
 * OnAction change it and calls Popup. Popup gets its window from the item links and pumps messages
 * until CloseUp clears FShowing. A command run in that loop may destroy the menu, so the code
 * after it checks a free watch or reads only locals. The font is a copy of the manager's until it
 * is changed directly, and FSettingFont tells the two kinds of change apart.
 */
#include "BarPopupMenu.h"

#include "BarHelpers.h"
#include "BarItemControl.h"
#include "BarItems.h"
#include "BarLinks.h"
#include "BarManager.h"
#include "BarRegistry.h"
#include "BarSeams.h"

#include "platform/core/StringTable.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"

// Font is stored only while the menu has its own; otherwise it is a copy that the manager
// supplies.
BEGIN_CLASS(TBarPopupMenu, TComponent)
    PROPERTY("BarManager", &TBarPopupMenu::BarManager, &TBarPopupMenu::SetBarManager)
    PROPERTY("BarSize", &TBarPopupMenu::BarSize, &TBarPopupMenu::SetBarSize) DEFAULT(0)
    PROPERTY("Font", &TBarPopupMenu::Font, &TBarPopupMenu::SetFont)
        STORED([](TObject* O) { return static_cast<TBarPopupMenu*>(O)->UseOwnFont(); })
    PROPERTY("ItemLinks", &TBarPopupMenu::ItemLinks, &TBarPopupMenu::SetItemLinks)
    PROPERTY("UseOwnFont", &TBarPopupMenu::UseOwnFont, &TBarPopupMenu::SetUseOwnFont) NODEFAULT
    PROPERTY("UseRecentItems", &TBarPopupMenu::UseRecentItems, &TBarPopupMenu::SetUseRecentItems) DEFAULT(false)
    EVENT("OnCloseUp", &TBarPopupMenu::OnCloseUp)
    EVENT("OnPaintBar", &TBarPopupMenu::OnPaintBar)
    EVENT("OnPopup", &TBarPopupMenu::OnPopup)
END_CLASS

TBarPopupMenu::TBarPopupMenu(TComponent* Owner) : TComponent(Owner) {
    TBarManagerList* L = BarManagerList();
    if (!L || L->Count() == 0) throw Exception(LoadStr(sBarNoManagers));
    // A menu owned by a form takes that form's manager; with another owner, none, or a form
    // without a manager, the first one in the list serves.
    TBarManager* M = dynamic_cast<TCustomForm*>(Owner) ? GetBarManagerByForm(Owner) : nullptr;
    if (!M) M = L->Items(0);
    FFont = std::make_unique<TFont>();
    // Copied before OnChange is bound, or FontChanged would take the manager's font for the menu's
    // own.
    FFont->Assign(M->Font());
    FFont->OnChange.Bind(this, &TBarPopupMenu::FontChanged);
    FItemLinks = std::make_unique<TBarItemLinks>(M, this);
    FItemLinks->SetUseRecentItems(false);
    FBarManager = M;
    M->AddPopupMenu(this);
}

TBarPopupMenu::~TBarPopupMenu() {
    // The links go first, while the manager they were built with is still set and this menu is
    // still registered there.
    FItemLinks.reset();
    if (FBarManager) FBarManager->RemovePopupMenu(this);
    FFont->OnChange = {};
    if (FFontHandle) DeleteObject(FFontHandle);
}

void TBarPopupMenu::SetBarManager(TBarManager* Value) {
    if (Value == FBarManager) return;
    // A menu must have a manager while it lives, so nullptr is accepted only during destruction.
    if (!Value && !IsDestroying()) return;
    if (FBarManager) FBarManager->RemovePopupMenu(this);
    FBarManager = Value;
    if (Value) Value->AddPopupMenu(this);
    FItemLinks->SetBarManager(Value);
}

void TBarPopupMenu::SetFont(TFont* Value) { FFont->Assign(Value); }

// Runs on every change of FFont, through SetFont or on the font object itself. A change not made
// by ManagerFontChanged turns the font into the menu's own and renews the handle.
void TBarPopupMenu::FontChanged(TObject*) {
    if (FSettingFont) return;
    FUseOwnFont = true;
    CreateBarFontHandle(FFont.get(), FFontHandle, false);
}

void TBarPopupMenu::ManagerFontChanged() {
    if (FUseOwnFont || !FBarManager) return;
    FSettingFont = true;
    FFont->Assign(FBarManager->Font());
    FSettingFont = false;
}

void TBarPopupMenu::SetUseOwnFont(bool Value) {
    if (Value) {
        FUseOwnFont = true;
        return;
    }
    // Cleared before the call below, since ManagerFontChanged does nothing while the flag is set.
    FUseOwnFont = false;
    if (FFontHandle) DeleteObject(FFontHandle);
    FFontHandle = nullptr;
    ManagerFontChanged();
}

void TBarPopupMenu::SetItemLinks(TBarItemLinks* Value) { FItemLinks->Assign(Value); }

bool TBarPopupMenu::UseRecentItems() const { return FItemLinks->UseRecentItems(); }
void TBarPopupMenu::SetUseRecentItems(bool Value) { FItemLinks->SetUseRecentItems(Value); }

void TBarPopupMenu::Loaded() {
    inherited::Loaded();
    FItemLinks->ApplyLoadedState(true);
}

void TBarPopupMenu::DoPaintBar(TCanvas* Canvas, const TRect& R) {
    if (OnPaintBar) OnPaintBar(this, Canvas, R);
}

void TBarPopupMenu::SetOpenerControl(TBarItemControl* Control) {
    // Without an open window the cast gives nullptr and the call has no effect.
    if (auto* W = dynamic_cast<IBarSubMenuWindow*>(FItemLinks->BarControl())) W->SetOpenerControl(Control);
}

void TBarPopupMenu::CloseUp() {
    // Cleared before the event, so the loop in Popup ends even if the handler throws.
    FShowing = false;
    if (OnCloseUp) OnCloseUp(this);
}

void TBarPopupMenu::Popup(int X, int Y) {
    // A bar control means that the menu is already open: a second call is ignored.
    if (FItemLinks->BarControl()) return;
    // Whoever holds the mouse capture is told to end its mode first, so that the menu does not
    // open in the middle of a drag.
    if (HWND C = GetCapture()) {
        SendMessage(C, WM_CANCELMODE, 0, 0);
        ReleaseCapture();
    }
    auto* W = dynamic_cast<IBarSubMenuWindow*>(FItemLinks->CreateBarControl());
    if (!W) return;
    W->SetPosition(X, Y);
    W->SetDropSize(FDropWidth, FDropHeight);
    if (auto* C = dynamic_cast<TWinControl*>(Owner()); C && C->HandleAllocated()) W->SetOwnerWindow(C->Handle());
    W->OnCloseUp = [this] { CloseUp(); };
    W->OnPopup = [this] {
        if (OnPopup) OnPopup(this);
    };
    W->SetByMouse(FByMouse);
    // A chosen command may free the form and so this menu: the loop then ends without touching it.
    TBarFreeWatch Self(this);
    W->ShowMenu();
    // A drop-down returns here with FShowing still false: its messages are left to the caller's
    // own loop.
    if (Self.Gone() || FAsDropDown) return;
    FShowing = true;
    MSG Msg;
    while (!Self.Gone() && FShowing) {
        if (!GetModalLoopMessage(Msg)) break;
        if (Self.Gone() || !FShowing) {
            // Read after the menu closed: handled after the loop.
            PostMessage(Msg.hwnd, Msg.message, Msg.wParam, Msg.lParam);
            break;
        }
        if (Msg.message == WM_COMMAND) continue;
        TranslateMessage(&Msg);
        DispatchMessage(&Msg);
    }
}

// The arguments hold for this one call: Popup hands them to the window, then the defaults (by
// mouse, size 0 by 0) come back, after an exception too. A menu freed meanwhile is not written to.
void TBarPopupMenu::PopupEx(int X, int Y, bool ByMouse, int DropHeight, int DropWidth) {
    FByMouse = ByMouse;
    FDropHeight = DropHeight;
    FDropWidth = DropWidth;
    TBarFreeWatch Self(this);
    try {
        Popup(X, Y);
    } catch (...) {
        if (Self.Gone()) throw;
        FByMouse = true;
        FDropHeight = FDropWidth = 0;
        throw;
    }
    if (Self.Gone()) return;
    FByMouse = true;
    FDropHeight = FDropWidth = 0;
}

// ===== Popup-menu links =====

BEGIN_CLASS(TBarPopupMenuLink, TCollectionItem)
    PROPERTY("Control", &TBarPopupMenuLink::Control, &TBarPopupMenuLink::SetControl)
    PROPERTY("PopupMenu", &TBarPopupMenuLink::PopupMenu, &TBarPopupMenuLink::SetPopupMenu)
    EVENT("OnAction", &TBarPopupMenuLink::OnAction)
END_CLASS

TBarManager* TBarPopupMenuLink::BarManager() const {
    auto* L = static_cast<TBarPopupMenuLinks*>(Collection());
    return L ? L->BarManager() : nullptr;
}

void TBarPopupMenuLink::SetControl(TWinControl* Value) {
    TBarManager* M = BarManager();
    // A control of another form keeps no link.
    if (Value && M && GetParentForm(Value) != M->OwnerForm() && !M->IsLoading()) Value = nullptr;
    FControl = Value;
    // The link keeps a plain pointer and is no component itself, so the manager is the one told
    // when the control is freed.
    if (Value && M) Value->FreeNotification(M);
}

void TBarPopupMenuLink::SetPopupMenu(TBarPopupMenu* Value) {
    FPopupMenu = Value;
    if (Value)
        if (TBarManager* M = BarManager()) Value->FreeNotification(M);
}

void TBarPopupMenuLink::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TBarPopupMenuLink*>(Source)) {
        // The setters apply the form check and the free notification with this link's manager,
        // which may differ from the source's.
        SetControl(S->FControl);
        SetPopupMenu(S->FPopupMenu);
        return;
    }
    inherited::Assign(Source);
}

bool TBarPopupMenuLink::LinkPopup(HWND Window, TPoint Point) {
    MSG Waiting;
    // Takes a context-menu message already queued for the window, so that it does not ask for the
    // menu again.
    PeekMessage(&Waiting, Window, WM_CONTEXTMENU, WM_CONTEXTMENU, PM_REMOVE);
    const bool ByMouse = Point.X != -1;
    TPoint P;
    if (ByMouse) {
        P = Point;
        ScreenToClient(Window, &P);
    } else if (HideCaret(Window)) {
        GetCaretPos(&P);
        ShowCaret(Window);
    }
    bool AllowPopup = FPopupMenu != nullptr;
    if (OnAction && FControl && FControl->HandleAllocated()) {
        // The handler sees the point in FControl's client coordinates, though Window may be a
        // child of it. With the child's client origin at (10, 20), a point (5, 5) is passed as
        // (15, 25); if the handler sets (0, 0), it maps back to (-10, -20).
        MapWindowPoints(Window, FControl->Handle(), &P, 1);
        int X = P.X, Y = P.Y;
        OnAction(this, X, Y, ByMouse, AllowPopup);
        P = TPoint(X, Y);
        MapWindowPoints(FControl->Handle(), Window, &P, 1);
    }
    if (AllowPopup && FPopupMenu) {
        if (IsWindowEnabled(Window)) SetFocus(Window);
        ClientToScreen(Window, &P);
        FPopupMenu->Popup(P.X, P.Y);
    }
    // True without a menu as well, when OnAction set AllowPopup: the handler did the work and the
    // search stops.
    return AllowPopup;
}

IMPLEMENT_CLASS(TBarPopupMenuLinks, TCollection)

TBarPopupMenuLinks::TBarPopupMenuLinks(TBarManager* Manager)
    : TCollection(TBarPopupMenuLink::StaticClass()), FBarManager(Manager) {}

TPersistent* TBarPopupMenuLinks::GetOwner() { return FBarManager; }

bool TBarPopupMenuLinks::PopupForControl(TWinControl* Control, HWND Window, TPoint Point) {
    if (!Control || (FBarManager && FBarManager->Designing())) return false;
    // A link that declines lets the next link of the same control try. After a success the list is
    // not read again, as the menu's command may have freed it.
    for (int I = 0; I < Count(); ++I)
        if (TBarPopupMenuLink* L = Items(I); L->Control() == Control && L->LinkPopup(Window, Point)) return true;
    return false;
}
