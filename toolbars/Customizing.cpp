// Customizing mode: the switch (every bar shows all its links, the Customize dialog opens), the dialog's
// notifications, and dragging commands between the dialog and the bars.
#include "BarHelpers.h"
#include "BarItemControl.h"
#include "BarItems.h"
#include "BarLinks.h"
#include "BarManager.h"
#include "BarPopupMenu.h"
#include "BarRegistry.h"
#include "BarSeams.h"
#include "BarWindows.h"
#include "Bars.h"
#include "CustomizeForm.h"

#include "platform/windows/Messages.h"
#include "platform/windows/WinApi.h"

namespace {

void EachBarWindow(TBarManager* M, const std::function<void(TCustomBarControl*)>& Fn) {
    for (int I = 0; I < M->Bars()->Count(); ++I)
        if (IBarToolbarWindow* W = M->Bars()->Items(I)->Control())
            if (TCustomBarControl* C = BarWindowOf(W)) Fn(C);
}

class TBarCustomization : public IBarCustomization, public IBarCustomizeNotifier {
public:
    void SetCustomizing(TBarManager* M, bool Value) override {
        if (Value == M->Customizing()) return;
        if (Value && BarCustomizingForm()) return;
        EachBarWindow(M, [](TCustomBarControl* C) {
            C->HideAllWindows();
            C->DestroyControls();
        });
        M->SetCustomizingState(Value);
        for (int I = 0; I < M->Bars()->Count(); ++I) {
            TBar* B = M->Bars()->Items(I);
            B->ItemLinks()->RebuildLists();
            if (IBarToolbarWindow* W = B->Control())
                if (TCustomBarControl* C = BarWindowOf(W)) C->CreateControls();
        }
        for (int I = 0; I < M->ItemCount(); ++I)
            if (auto* S = dynamic_cast<TCustomBarSubItem*>(M->GetItem(I))) S->ItemLinks()->RebuildLists();
        for (int I = 0; I < M->PopupMenuCount(); ++I) M->GetPopupMenu(I)->ItemLinks()->RebuildLists();
        if (Value) {
            SetCustomizeDialogShown(M, true);
            if (BarCustomizingForm()) BarCustomizeNotifier() = this;
        } else {
            BarCustomizeNotifier() = nullptr;
            SetCustomizeDialogShown(M, false);
        }
        EachBarWindow(M, [](TCustomBarControl* C) { C->RebuildLayout(); });
    }
    void ShowToolbarsPopup(TBarManager*, int, int) override {}

    void CommandListChanged(TBarManager*) override {
        if (TBarCustomizingForm* D = BarCustomizingForm()) {
            D->CommandsList->Invalidate();
            if (D->SelectingInternally) D->LCommandsClick(nullptr);
        }
    }
    void SelectItemCategory(TBarItem* Item) override {
        if (TBarCustomizingForm* D = BarCustomizingForm()) D->SelectItem(Item, false);
    }
    void GroupsChanged(TBarManager*) override {}
    void BarChanged(TBar* Bar) override {
        TBarCustomizingForm* D = BarCustomizingForm();
        if (!D) return;
        const int Row = D->BarsList->Items()->IndexOfObject(Bar);
        if (Row < 0) return;
        if (D->BarsList->Items()->Strings(Row) != Bar->Caption()) D->BarsList->Items()->SetStrings(Row, Bar->Caption());
        D->BarsList->Click();
        D->BarsList->Invalidate();
    }
    void OptionsChanged(TBarManager*) override {
        if (TBarCustomizingForm* D = BarCustomizingForm()) D->UpdateOptions();
    }
    void HelpButtonChanged(TBarManager*) override {
        if (TBarCustomizingForm* D = BarCustomizingForm()) D->UpdateHelpButton();
    }
    void AllPagesChanged(TBarManager*) override {
        if (TBarCustomizingForm* D = BarCustomizingForm()) {
            D->ApplyStyle();
            D->UpdateOptions();
            D->CommandsList->Invalidate();
        }
    }
};

TBarCustomization& Customization() {
    static TBarCustomization C;
    return C;
}

// Along the bar: vertical in menus and on the left and right docks.
bool Vertical(TCustomBarControl* W) {
    return W->IsMenuLike() || W->DockStyle() == dsLeft || W->DockStyle() == dsRight;
}

}  // namespace

void InstallBarCustomization() { BarCustomization() = &Customization(); }

void RemoveBarCustomization() {
    // An open dialog ends with its manager's customizing mode while the mode can still be left.
    if (TBarCustomizingForm* D = BarCustomizingForm())
        if (D->Manager()) D->Manager()->SetCustomizing(false);
    if (BarCustomization() == &Customization()) BarCustomization() = nullptr;
    if (BarCustomizeNotifier() == &Customization()) BarCustomizeNotifier() = nullptr;
}

TBarItemLink* DropBarCommand(TBarItemLinks* Target, TBarItem* Item, TBarItemLink* Dragged, TBarItemLink* At,
                             bool Before, bool Copy) {
    if (!Target || !Item) return nullptr;
    TBarItemLink* L = Target->Add();
    try {
        L->SetItem(Item);
    } catch (...) {
        if (!L->Item()) delete L;
        throw;
    }
    if (Dragged) {
        L->Assign(Dragged);
        L->SetBeginGroup(false);
    }
    L->MarkUsed(true);
    if (At && At->Links() == Target) {
        const int Index = At->Index();
        L->SetIndex(Before ? Index : Index + 1);
        // Dropped before the start of a group: the new link starts it.
        if (Before && At->OwnBeginGroup()) {
            L->SetBeginGroup(true);
            At->SetBeginGroup(false);
        }
    }
    if (Dragged && !Copy) delete Dragged;
    return L;
}

void BarCustomizeDragItem(TBarManager* M, TBarItem* Item, TBarItemLink* Link) {
    if (!M || !Item) return;
    M->SetDragState(true, Item, Link);
    TPoint Start;
    GetCursorPos(&Start);
    TBarCustomizingForm* Dialog = BarCustomizingForm();
    HWND Capture = Dialog && Dialog->HandleAllocated() ? Dialog->Handle()
                   : M->OwnerForm() && M->OwnerForm()->HandleAllocated() ? M->OwnerForm()->Handle()
                                                                          : nullptr;
    if (Capture) SetCapture(Capture);
    const TCursor SavedCursor = Screen ? Screen->Cursor() : crDefault;
    bool Dropped = false, Moved = false;
    MSG Msg;
    while (Capture && GetCapture() == Capture) {
        const int R = GetMessage(&Msg, nullptr, 0, 0);
        if (R == -1) break;
        if (R == 0) {
            PostQuitMessage(int(Msg.wParam));
            break;
        }
        if (Msg.message == WM_KEYDOWN || Msg.message == WM_KEYUP) {
            if (Msg.wParam == VK_ESCAPE) break;
            if (Msg.wParam != VK_CONTROL) continue;
        }
        if (Msg.message == WM_LBUTTONUP) {
            Dropped = true;
            break;
        }
        if (Msg.message == WM_MOUSEMOVE) {
            Moved = true;
            TPoint P;
            GetCursorPos(&P);
            auto* W = dynamic_cast<TCustomBarControl*>(TWinControl::FindControl(WindowAtPoint(P)));
            const bool Copy = (GetKeyState(VK_CONTROL) & 0x8000) || !Link;
            if (Screen) Screen->SetCursor(W && W->BarManager() == M ? (Copy ? TCursor(1042) : TCursor(1041)) : TCursor(1043));
            continue;
        }
        TranslateMessage(&Msg);
        DispatchMessage(&Msg);
    }
    if (GetCapture() == Capture) ReleaseCapture();
    if (Screen) Screen->SetCursor(SavedCursor);
    M->SetDragState(false, Item, Link);
    if (Dropped && Moved) {
        TPoint P;
        GetCursorPos(&P);
        const bool Copy = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
        auto* W = dynamic_cast<TCustomBarControl*>(TWinControl::FindControl(WindowAtPoint(P)));
        if (W && W->BarManager() != M) W = nullptr;
        if (!W) {
            if (Link && !Copy) {
                delete Link;
                M->DesignerModified();
            }
        } else {
            const TPoint C = W->ScreenToClient(P);
            TBarItemControl* At = W->ControlAtPos(C);
            TBarItemLink* AtLink = At ? At->ItemLink() : nullptr;
            if (AtLink && AtLink == Link && !Copy) {
                // Nudged on its own place: more than 3 pixels along the bar starts or ends a group.
                const int D = Vertical(W) ? P.Y - Start.Y : P.X - Start.X;
                if (std::abs(D) > 3) Link->SetBeginGroup(D > 0);
            } else if (AtLink || W->Links()->GetShownLinkCount() == 0) {
                bool Before = true;
                if (AtLink) {
                    const TRect& R = AtLink->ItemRect;
                    Before = Vertical(W) ? C.Y < (R.Top + R.Bottom) / 2 : C.X < (R.Left + R.Right) / 2;
                }
                DropBarCommand(W->Links(), Item, Link, AtLink, Before, Copy);
                M->DesignerModified();
            }
        }
    }
    M->SetDragState(false, nullptr, nullptr);
}
