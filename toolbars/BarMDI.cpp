// MDI menu merging: the main menu of an MDI frame takes the main-menu links of its maximized (or, with
// AlwaysMerge, active) child, whose own main-menu bar is hidden meanwhile.
#include "BarItems.h"
#include "BarLinks.h"
#include "BarManager.h"
#include "BarRegistry.h"
#include "BarSeams.h"
#include "Bars.h"

#include "platform/forms/Forms.h"
#include "platform/windows/WinMenus.h"

HWND TBarManager::GetActiveMDIChild() const {
    if (!FOwnerForm || FOwnerForm->FormStyle() != fsMDIForm) return nullptr;
    TCustomForm* C = FOwnerForm->ActiveMDIChild();
    return C && C->HandleAllocated() ? C->Handle() : nullptr;
}

void TBarManager::UpdateMDIChildMenus() {
    const HWND A = GetActiveMDIChild();
    const bool WasMax = FMDIChildMaximized;
    FMDIChildMaximized = A && IsZoomed(A);
    TBar* MM = FMainMenuBar;
    FMergeLock = MM ? MM->LockUpdate() : false;
    // The main-menu bar gets its lock back whatever happens (releasing it rebuilds the bar).
    struct TRestore {
        TBar* Bar;
        bool Lock;
        ~TRestore() {
            if (Bar) Bar->SetLockUpdate(Lock);
        }
    } Restore{MM, FMergeLock};
    if (FLastActiveChild == A && WasMax != FMDIChildMaximized) {
        MergeChildMenu(A, FMDIChildMaximized, FAlwaysMerge, false);
    } else if (FLastActiveChild != A) {
        MergeChildMenu(FLastActiveChild, false, false, true);
        MergeChildMenu(A, true, false, false);
    }
    FLastActiveChild = A;
    if (WasMax != FMDIChildMaximized && MM && MM->Control()) MM->Control()->RecalcLayout();
}

namespace {
// Locks a bar and gives it back the lock it had, so that a merge by hand leaves no bar locked (inside
// UpdateMDIChildMenus the remembered lock is put back afterwards anyway).
struct TRelockBar {
    TBar* Bar;
    bool Was;
    explicit TRelockBar(TBar* B) : Bar(B), Was(B->LockUpdate()) { Bar->SetLockUpdate(true); }
    ~TRelockBar() { Bar->SetLockUpdate(Was); }
};

// Hiding or showing the child's menu bar must not change the child form's recorded bounds.
void KeepingBounds(TCustomForm* Form, const std::function<void()>& Fn) {
    const TRect Before = Form->BoundsRect();
    Fn();
    if (Form->BoundsRect() != Before && Form->HandleAllocated() && !IsZoomed(Form->Handle()))
        Form->SetBounds(Before.Left, Before.Top, Before.Width(), Before.Height());
}
}  // namespace

void TBarManager::MergeChildMenu(HWND ChildWindow, bool Merge, bool SystemItemOnly, bool KeepLock) {
    if (!FMainMenuBar || !ChildWindow) return;
    auto* Child = dynamic_cast<TCustomForm*>(TWinControl::FindControl(ChildWindow));
    if (!Child) return;
    if (Merge && IsZoomed(ChildWindow)) AddSystemMenuItem(ChildWindow);
    else if (!Merge) RemoveSystemMenuItem();
    if (SystemItemOnly) return;
    TBarManager* CM = GetBarManagerByForm(Child);
    if (!CM || !CM->MainMenuBar()) return;
    TBar* CB = CM->MainMenuBar();
    if (Merge) {
        if (!FAlwaysMerge && !IsZoomed(ChildWindow)) return;
        FChildMainMenuWasVisible = CB->Visible();
        if (OnMenuMerge) {
            OnMenuMerge(this, CM, true);
        } else {
            FMainMenuBar->SetLockUpdate(true);
            TBarItemLinks* From = CB->ItemLinks();
            for (int I = 0; I < From->GetVisibleLinkCount(); ++I) FMainMenuBar->ItemLinks()->Add()->Assign(From->GetVisibleLink(I));
            FMainMenuBar->SetLockUpdate(FMergeLock);
        }
        KeepingBounds(Child, [CB] { CB->SetVisible(false); });
        return;
    }
    FMainMenuBar->SetLockUpdate(true);
    TBarItemLinks* Own = FMainMenuBar->ItemLinks();
    for (int I = Own->GetVisibleLinkCount() - 1; I >= 0; --I) {
        TBarItemLink* L = Own->GetVisibleLink(I);
        if (L->Item() && L->Item()->BarManager() == CM) delete L;
    }
    if (!KeepLock) FMainMenuBar->SetLockUpdate(FMergeLock);
    if (OnMenuMerge) OnMenuMerge(this, CM, false);
    if (!FAlwaysMerge && !CB->Visible()) {
        const bool Show = FChildMainMenuWasVisible;
        KeepingBounds(Child, [CB, Show] { CB->SetVisible(Show); });
    }
}

void TBarManager::AddSystemMenuItem(HWND ChildWindow) {
    if (!FMainMenuBar || !GetSystemMenu(ChildWindow, FALSE)) return;
    TBarItemLinks* Links = FMainMenuBar->ItemLinks();
    TRelockBar Lock(FMainMenuBar);
    // One entry at most: a second maximized child takes over the one there.
    if (Links->Count() > 0)
        if (auto* S = dynamic_cast<TSystemMenuSubItem*>(Links->Items(0)->Item())) {
            S->SetWindow(ChildWindow);
            return;
        }
    FreeUnusedTemporaryItems();
    auto* S = new TSystemMenuSubItem(FOwnerForm);
    S->AttachToManager(this);
    AddTemporaryItem(S);
    S->SetWindow(ChildWindow);
    TBarItemLink* L = Links->Add();
    L->SetItem(S);
    L->SetIndex(0);
}

void TBarManager::RemoveSystemMenuItem() {
    if (!FMainMenuBar || FMainMenuBar->ItemLinks()->Count() == 0) return;
    TBarItemLink* First = FMainMenuBar->ItemLinks()->Items(0);
    if (!dynamic_cast<TSystemMenuSubItem*>(First->Item())) return;
    TRelockBar Lock(FMainMenuBar);
    delete First;
    FreeUnusedTemporaryItems();
}
