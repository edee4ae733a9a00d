// Customizing mode: the switch (every bar shows all its links, the Customize dialog opens), the dialog's
// notifications, and dragging commands between the dialog and the bars.
#include "BarCustomizingPopups.h"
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

// Bars without a control, or whose control is no bar window, are skipped, so Fn gets a pointer it
// need not test for null.
void EachBarWindow(TBarManager* M, const std::function<void(TCustomBarControl*)>& Fn) {
    for (int I = 0; I < M->Bars()->Count(); ++I)
        if (IBarToolbarWindow* W = M->Bars()->Items(I)->Control())
            if (TCustomBarControl* C = BarWindowOf(W)) Fn(C);
}

// Holds no state of its own. The notifications look the dialog up through BarCustomizingForm() at
// each call, so they may arrive at any time and do nothing while no dialog is open.
class TBarCustomization : public IBarCustomization, public IBarCustomizeNotifier {
public:
    void SetCustomizing(TBarManager* M, bool Value) override {
        if (Value == M->Customizing()) return;
        // One dialog serves the whole program: while it exists, no manager can enter the mode.
        // Leaving is not held back by this test.
        if (Value && BarCustomizingForm()) return;
        // Nothing closes the quick-customization bar in customizing mode.
        if (TBarQuickControl* Q = BarQuickControl()) {
            // The bar the quick control belongs to may already be gone, so it is checked before
            // its mark is cleared.
            if (IsBarControlAlive(Q->Source())) Q->Source()->SetMarkState(0);
            // Clearing the mark may have closed the quick bar already. The global is read again,
            // and Q is used only if it is still the current one.
            if (BarQuickControl() == Q) Q->Close();
        }
        // Item controls are destroyed while the old state still holds and made again after the
        // switch, so none of them outlives the link lists it was built from.
        EachBarWindow(M, [](TCustomBarControl* C) {
            C->HideAllWindows();
            C->DestroyControls();
        });
        // The state has to change before the lists are rebuilt, because the set of shown links
        // depends on it.
        M->SetCustomizingState(Value);
        for (int I = 0; I < M->Bars()->Count(); ++I) {
            TBar* B = M->Bars()->Items(I);
            // The list comes first and the controls second, as CreateControls works from the
            // rebuilt links.
            B->ItemLinks()->RebuildLists();
            if (IBarToolbarWindow* W = B->Control())
                if (TCustomBarControl* C = BarWindowOf(W)) C->CreateControls();
        }
        // Submenus and popup menus have no standing window here, so rebuilding their lists is
        // enough.
        for (int I = 0; I < M->ItemCount(); ++I)
            if (auto* S = dynamic_cast<TCustomBarSubItem*>(M->GetItem(I))) S->ItemLinks()->RebuildLists();
        for (int I = 0; I < M->PopupMenuCount(); ++I) M->GetPopupMenu(I)->ItemLinks()->RebuildLists();
        if (Value) {
            // Showing the dialog may leave no form behind. The notifier is set only when there is
            // one to notify.
            SetCustomizeDialogShown(M, true);
            if (BarCustomizingForm()) BarCustomizeNotifier() = this;
        } else {
            // The notifier is cleared before the dialog goes, so changes made while it closes are
            // not reported to it.
            BarCustomizeNotifier() = nullptr;
            SetCustomizeDialogShown(M, false);
        }
        // The layout waits until the dialog has been shown or closed and all bars have their new
        // controls.
        EachBarWindow(M, [](TCustomBarControl* C) { C->RebuildLayout(); });
    }
    // The leading :: is needed, since the plain name would find this method and not the free
    // function.
    void ShowToolbarsPopup(TBarManager* M, int X, int Y) override { ::ShowToolbarsPopup(nullptr, M, TPoint(X, Y)); }

    void CommandListChanged(TBarManager*) override {
        if (TBarCustomizingForm* D = BarCustomizingForm()) {
            D->CommandsList->Invalidate();
            if (D->SelectingInternally) D->LCommandsClick(nullptr);
            if (D->Manager() && D->Manager()->Designing()) D->MeasureAllCommands();
        }
    }
    void SelectItemCategory(TBarItem* Item) override {
        if (TBarCustomizingForm* D = BarCustomizingForm()) D->SelectItem(Item, false);
    }
    void GroupsChanged(TBarManager* M) override {
        // Groups are refilled at design time only, and only when the dialog belongs to the manager
        // that changed.
        if (TBarCustomizingForm* D = BarCustomizingForm(); D && D->Manager() == M && M->Designing()) D->FillGroups();
    }
    void ItemRemoved(TBarItem* Item) override {
        if (TBarCustomizingForm* D = BarCustomizingForm(); D && D->Manager() == Item->BarManager()) D->ItemRemoved();
    }
    void ItemNameChanged(TBarItem* Item) override {
        TBarCustomizingForm* D = BarCustomizingForm();
        if (!D || D->Manager() != Item->BarManager() || !Item->BarManager()->Designing()) return;
        // The commands are measured again before the list is refilled, because a new name may have
        // another width.
        D->MeasureAllCommands();
        D->RefillGroupItems();
    }
    void BarChanged(TBar* Bar) override {
        TBarCustomizingForm* D = BarCustomizingForm();
        if (!D) return;
        // The row is found by the bar object and not by its caption, which may be the very thing
        // that changed. A bar not in the list is ignored.
        const int Row = D->BarsList->Items()->IndexOfObject(Bar);
        if (Row < 0) return;
        // The string is replaced only when it differs; Click then runs the list's own handler so
        // that what depends on the selected bar follows.
        if (D->BarsList->Items()->Strings(Row) != Bar->Caption()) D->BarsList->Items()->SetStrings(Row, Bar->Caption());
        D->BarsList->Click();
        D->BarsList->Invalidate();
    }
    // Gives nullptr when there is no dialog, when it belongs to another manager, or when it has no
    // window yet.
    HWND DialogWindow(TBarManager* M) const override {
        TBarCustomizingForm* D = BarCustomizingForm();
        return D && D->Manager() == M && D->HandleAllocated() ? D->Handle() : nullptr;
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

// One instance made at first use. Its fixed address is what RemoveBarCustomization compares with
// to recognise its own registration.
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

// Leaving the mode comes first because it still needs the installed object. Each global is then
// cleared only if it points to this object, so another implementation put there meanwhile stays.
void RemoveBarCustomization() {
    // An open dialog ends with its manager's customizing mode while the mode can still be left.
    if (TBarCustomizingForm* D = BarCustomizingForm())
        if (D->Manager()) D->Manager()->SetCustomizing(false);
    if (BarCustomization() == &Customization()) BarCustomization() = nullptr;
    if (BarCustomizeNotifier() == &Customization()) BarCustomizeNotifier() = nullptr;
}

// Puts a new link to Item into Target and returns it, or nullptr without a target or item. A move
// is a copy followed by deleting Dragged, so a caller must not use Dragged after a move.
TBarItemLink* DropBarCommand(TBarItemLinks* Target, TBarItem* Item, TBarItemLink* Dragged, TBarItemLink* At,
                             bool Before, bool Copy, bool Outside) {
    if (!Target || !Item) return nullptr;
    TBarItemLink* L = Target->Add();
    try {
        L->SetItem(Item);
    } catch (...) {
        // A link that got no item is useless in the list and is deleted before the exception goes
        // on; one that did get its item stays.
        if (!L->Item()) delete L;
        throw;
    }
    if (Dragged) {
        L->Assign(Dragged);
        // The group start belongs to the old place and is not carried along with the other
        // settings.
        L->SetBeginGroup(false);
    }
    L->MarkUsed(true);
    // A neighbour from another list is ignored, and the link then stays at the end where Add put
    // it.
    if (At && At->Links() == Target) {
        const int Index = At->Index();
        // With At at index 3, a drop before it gives 3 and a drop after it gives 4. A drop on its
        // separator gives 3 on both sides; the group flags below then decide which group the link
        // joins.
        L->SetIndex(Outside || Before ? Index : Index + 1);
        // Dropped on the separator of a group, or before the start of a group: the new link starts it.
        if ((Outside && !Before) || (!Outside && Before && At->OwnBeginGroup())) {
            L->SetBeginGroup(true);
            At->SetBeginGroup(false);
        }
    }
    // Deleted last, since At may be the dragged link itself and its index and group flag are still
    // needed above.
    if (Dragged && !Copy) delete Dragged;
    return L;
}

namespace {
// Step is -1 or 1 and counts shown links only. A link that is not shown has no neighbour, and
// callers test the result for null at either end of the bar.
TBarItemLink* ShownNeighbour(TBarItemLink* L, int Step) {
    if (!L || !L->Links()) return nullptr;
    const int I = L->ShownIndex();
    return I < 0 ? nullptr : L->Links()->GetShownLink(I + Step);
}

// The drop place of one drag and its insertion mark.
struct TCommandDrag {
    // Null when the command comes from the dialog and not from a bar; such a drag can add a link
    // but has none to move.
    TBarItemLink* DraggedLink = nullptr;
    TCustomBarControl* Target = nullptr;
    TBarItemControl* Current = nullptr;
    bool Outside = false, AcrossRows = false, Before = false;
    // The mark is drawn by inversion, so this flag is the one record of whether the next drawing
    // shows or erases it.
    bool MarkShown = false;
    bool CtrlDown = false, CtrlChanged = false;

    // Whether a drop at the current place would change anything (a link dropped next to itself does not).
    bool IsDropPlaceChanged() const {
        if (!Current) return false;
        // A new or copied link changes the bar wherever it lands, so the tests for a link's own
        // place are for moves only.
        if (!DraggedLink || CtrlDown) return true;
        // On itself nothing changes, except before its own separator, which would take the link
        // into the group in front.
        if (Current == DraggedLink->Control() && !(Outside && Before)) return false;
        TBarItemLink* Prev = ShownNeighbour(DraggedLink, -1);
        // The place right after the previous link is where the dragged link already stands, unless
        // a separator lies between them.
        if (Prev && Prev->Control() == Current && !DraggedLink->BeginGroup() && !Outside && !Before) return false;
        TBarItemLink* Next = ShownNeighbour(DraggedLink, 1);
        if (!Next) return true;
        // The same from the other side: before the next link, or before that link's separator, is
        // the present place again.
        if (Next->Control() == Current && ((Outside && Before) || (!Next->BeginGroup() && Before))) return false;
        return true;
    }
    // Must run with the same place fields that drew the mark, so callers erase first and change
    // Current, Outside and Before afterwards.
    void ToggleInsertMark() {
        if (!Current || !Target) return;
        DrawBarInsertMark(Target, Current, Outside, AcrossRows, Before);
        MarkShown = !MarkShown;
    }
};
}  // namespace

// An I-beam 6 pixels wide at an edge of a control, drawn inverted so that drawing it again erases it.
void DrawBarInsertMark(TCustomBarControl* W, TBarItemControl* Control, bool Outside, bool AcrossRows, bool Before) {
    if (!W || !Control || !W->HandleAllocated()) return;
    TBarItemLink* L = Control->ItemLink();
    TBarItemControl* At = Control;
    bool Far = false;
    // Before a separator means the end of the previous group, so the mark goes to the far edge of
    // the previous link's control.
    if (Outside && Before) {
        if (TBarItemLink* Prev = ShownNeighbour(L, -1); Prev && Prev->Control()) At = Prev->Control(), Far = true;
    } else if (!Outside && !Before) {
        // After a control is shown at the near edge of the next one, so "after A" and "before B"
        // give the same mark. At the end of a row or group the far edge of the control itself is
        // used.
        TBarItemLink* Next = ShownNeighbour(L, 1);
        if (Next && Next->Control() && !Control->LastInRow && !Next->BeginGroup()) At = Next->Control();
        else Far = true;
    }
    const TRect R = At->ItemLink() ? At->ItemLink()->ItemRect : At->ItemRect();
    TPoint P[12];
    if (!AcrossRows) {
        // With Left 100, Top 0 and Bottom 22 the strokes run from 100 to 106 at 0 and 21, from 101
        // to 105 at 1 and 20, and down columns 102 and 103. GDI leaves out the last point, which
        // makes the ends 6 pixels wide.
        const int X = Far ? R.Right - 6 : R.Left, T = R.Top, B = R.Bottom;
        const TPoint Pts[12] = {{X, T}, {X + 6, T}, {X + 1, T + 1}, {X + 5, T + 1}, {X + 2, T + 2}, {X + 2, B - 2},
                                {X + 3, T + 2}, {X + 3, B - 2}, {X + 1, B - 2}, {X + 5, B - 2}, {X, B - 1}, {X + 6, B - 1}};
        std::copy(std::begin(Pts), std::end(Pts), P);
    } else {
        const int Y = Far ? R.Bottom - 6 : R.Top, Lf = R.Left, Rt = R.Right;
        const TPoint Pts[12] = {{Lf, Y}, {Lf, Y + 6}, {Lf + 1, Y + 1}, {Lf + 1, Y + 5}, {Lf + 2, Y + 2}, {Rt - 2, Y + 2},
                                {Lf + 2, Y + 3}, {Rt - 2, Y + 3}, {Rt - 2, Y + 1}, {Rt - 2, Y + 5}, {Rt - 1, Y}, {Rt - 1, Y + 6}};
        std::copy(std::begin(Pts), std::end(Pts), P);
    }
    const DWORD Counts[6] = {2, 2, 2, 2, 2, 2};
    HDC Dc = GetDC(W->Handle());
    const int Old = SetROP2(Dc, R2_NOT);
    PolyPolyline(Dc, P, Counts, 6);
    // SetROP2 returns 0 on failure, which is no mode to restore; the default copy mode is set
    // then.
    SetROP2(Dc, Old == 0 ? R2_COPYPEN : Old);
    ReleaseDC(W->Handle(), Dc);
}

// Runs its own message loop until the button is released, Escape is pressed or the capture is
// lost. While it runs, PointerMoved keeps the drop place and the mark up to date; the drop itself
// is done after the loop.
void BarCustomizeDragItem(TBarManager* M, TBarItem* Item, TBarItemLink* Link) {
    if (!M || !Item) return;
    M->SetDragState(true, Item, Link);
    TPoint Start;
    GetCursorPos(&Start);
    TBarCustomizingForm* Dialog = BarCustomizingForm();
    // The dialog takes the mouse if it has a window, otherwise the owner form. Without either the
    // loop does not start and nothing is dropped.
    HWND Capture = Dialog && Dialog->HandleAllocated() ? Dialog->Handle()
                   : M->OwnerForm() && M->OwnerForm()->HandleAllocated() ? M->OwnerForm()->Handle()
                                                                          : nullptr;
    if (Capture) SetCapture(Capture);
    const TCursor SavedCursor = Screen ? Screen->Cursor() : crDefault;
    TCommandDrag D;
    D.DraggedLink = Link;
    D.CtrlDown = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    bool Dropped = false, Moved = false;
    auto PointerMoved = [&] {
        Moved = true;
        TPoint P;
        GetCursorPos(&P);
        auto* W = dynamic_cast<TCustomBarControl*>(TWinControl::FindControl(WindowAtPoint(P)));
        // Bars of another manager are no target, and neither is a window that is on its way out.
        if (W && (W->BarManager() != M || !IsBarControlAlive(W))) W = nullptr;
        if (W)
            if (auto* T = dynamic_cast<TBarControl*>(W); T && T->Bar() && !T->Bar()->AllowCustomizing()) W = nullptr;
        bool Outside = false, AcrossRows = false, Before = false;
        TBarItemControl* C = W ? W->ItemAtPos(W->ScreenToClient(P), Outside, AcrossRows, Before) : nullptr;
        const bool Copy = D.CtrlDown || !Link;
        // No drop is offered outside the bars or where a filled bar has no item under the pointer.
        // An empty bar accepts a drop anywhere, as it has no item to hit.
        if (Screen)
            Screen->SetCursor(!W || (!C && W->Links()->GetShownLinkCount() > 0) ? TCursor(1043) : Copy ? TCursor(1042) : TCursor(1041));
        if (!W) {
            // The mark is erased while Target and Current are still set, because drawing it again
            // needs both.
            if (D.MarkShown) D.ToggleInsertMark();
            D.Current = nullptr;
            D.Target = nullptr;
            return;
        }
        if (C != D.Current || W != D.Target || Outside != D.Outside || AcrossRows != D.AcrossRows || Before != D.Before ||
            D.CtrlChanged) {
            // Judged for the old place, whose fields are still in D, but with the new state of
            // Ctrl.
            const bool Changed = D.IsDropPlaceChanged();
            // On a move this erases the old mark. On a Ctrl change the place stays: over the
            // link's own place pressing Ctrl makes a mark appear, as a copy would change
            // something, and releasing it removes the mark.
            if ((!D.CtrlChanged && Changed) ||
                (D.CtrlChanged && ((D.CtrlDown && !D.MarkShown) || (!D.CtrlDown && D.MarkShown && !Changed))))
                D.ToggleInsertMark();
            D.Target = W;
            D.Current = C;
            if (C && !D.CtrlChanged) {
                D.Outside = Outside, D.AcrossRows = AcrossRows, D.Before = Before;
                if (D.IsDropPlaceChanged()) D.ToggleInsertMark();
            }
            D.CtrlChanged = false;
        }
    };
    MSG Msg;
    // Losing the capture to another window ends the drag with Dropped still false, the same as
    // Escape.
    while (Capture && GetCapture() == Capture) {
        if (!GetModalLoopMessage(Msg)) break;
        if (Msg.message == WM_KEYDOWN || Msg.message == WM_KEYUP) {
            if (Msg.wParam == VK_ESCAPE) break;
            if (Msg.wParam != VK_CONTROL) continue;
            // Ctrl pressed or released: the place is looked at again at once (move or copy).
            const bool Down = Msg.message == WM_KEYDOWN;
            // A held Ctrl key repeats its key-down message; comparing with the known state keeps
            // the repeats from toggling the mark.
            D.CtrlChanged = Down != D.CtrlDown;
            D.CtrlDown = Down;
            PointerMoved();
            continue;
        }
        if (Msg.message == WM_LBUTTONUP) {
            Dropped = true;
            break;
        }
        if (Msg.message == WM_MOUSEMOVE) {
            PointerMoved();
            continue;
        }
        TranslateMessage(&Msg);
        DispatchMessage(&Msg);
    }
    // Dispatched messages may have destroyed the target, so it is checked before the mark is
    // erased.
    if (D.MarkShown && D.Target && IsBarControlAlive(D.Target)) D.ToggleInsertMark();
    if (GetCapture() == Capture) ReleaseCapture();
    if (Screen) Screen->SetCursor(SavedCursor);
    M->SetDragState(false, Item, Link);
    // A click without any mouse movement changes nothing.
    if (Dropped && Moved) {
        TPoint P;
        GetCursorPos(&P);
        const bool Copy = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
        TCustomBarControl* W = D.Target && IsBarControlAlive(D.Target) ? D.Target : nullptr;
        // Released away from the bars, a dragged link is removed. With Ctrl held, or for a command
        // from the dialog, nothing happens.
        if (!W) {
            if (Link && !Copy) {
                delete Link;
                M->DesignerModified();
            }
        } else {
            TBarItemLink* AtLink = D.Current ? D.Current->ItemLink() : nullptr;
            if (!AtLink || !Link || (AtLink != Link && D.IsDropPlaceChanged()) || Copy || (D.Outside && D.Before)) {
                const TPoint C = W->ScreenToClient(P);
                const TRect CR = W->ClientRect();
                // Without a link under the pointer a drop counts only inside an empty bar.
                if (AtLink || (PtInRect(&CR, C) && W->Links()->GetShownLinkCount() == 0)) {
                    DropBarCommand(W->Links(), Item, Link, AtLink, D.Before, Copy, D.Outside);
                    M->DesignerModified();
                }
            } else {
                // Nudged on its own place: more than 3 pixels along the bar starts or ends a group.
                const int Dist = Vertical(W) ? P.Y - Start.Y : P.X - Start.X;
                // On a horizontal bar with the drag begun at 200, a release at 205 starts a group
                // at the link, 195 ends it, and 202 leaves it as it was.
                if (std::abs(Dist) > 3) Link->SetBeginGroup(Dist > 0);
            }
        }
    }
    // The link may have been deleted by the drop, so the manager must not keep a pointer to it.
    M->SetDragState(false, nullptr, nullptr);
}
