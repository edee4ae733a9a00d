#include "BarMove.h"

#include "BarDocks.h"
#include "BarHelpers.h"
#include "BarLinks.h"
#include "BarManager.h"
#include "BarSeams.h"
#include "Bars.h"

#include "platform/forms/Forms.h"
#include "platform/windows/Messages.h"
#include "platform/windows/WinApi.h"

#include <algorithm>

namespace {
// The move in progress (one at a time).
struct TMoveState {
    TBar* Bar = nullptr;
    TPoint Grab;          // cursor minus the window's top-left corner at the start
    TPoint GrabSize;      // the window's size at the start
    TBarDockingStyle StartStyle = dsNone;
    TPoint RowOffset;     // added to the cursor so that a docked bar keeps its row until moved clearly
    UINT_PTR Timer = 0;   // the docking wait of a floating bar
    bool Dragging = false;  // the bar's window keeps a docked and a floating window for the move
    bool InTimer = false;
};
TMoveState GMove;

TRect ScreenBounds(TDockControl* D) {
    const TPoint TL = D->ClientToScreen(TPoint(0, 0));
    return TRect(TL.X, TL.Y, TL.X + D->Width(), TL.Y + D->Height());
}

bool Usable(TDockControl* D) {
    for (TControl* C = D; C; C = C->Parent())
        if (!C->Visible() || !C->Enabled()) return false;
    return true;
}

void PlaceAt(TBar* Bar, TBarDockingStyle Style, TDockControl* Dock, TPoint P);

void DockingTimer(HWND, UINT, UINT_PTR Id, DWORD) {
    KillTimer(nullptr, Id);
    if (Id != GMove.Timer) return;
    GMove.Timer = 0;
    if (!GMove.Bar) return;
    TPoint P;
    GetCursorPos(&P);
    P.X += GMove.RowOffset.X, P.Y += GMove.RowOffset.Y;
    TBarScopedValue<bool> InTimer(GMove.InTimer, true);
    TDockControl* Dock = nullptr;
    const TBarDockingStyle Style = FindDockAt(GMove.Bar, P, &Dock);
    if (Style != dsNone) PlaceAt(GMove.Bar, Style, Dock, P);
}

void KillDockingTimer() {
    if (GMove.Timer) KillTimer(nullptr, GMove.Timer);
    GMove.Timer = 0;
}

// Moves the bar to a place found for P (the cursor plus the row offset).
void PlaceAt(TBar* Bar, TBarDockingStyle Style, TDockControl* Dock, TPoint P) {
    TBarManager* M = Bar->BarManager();
    if (!M->DoDocking(Bar, Style, Dock)) return;
    const bool Floating = Bar->DockingStyle() == dsNone;
    // A floating bar docks only after the cursor rested over a docking zone.
    if (Floating && Style != dsNone && !GMove.InTimer) {
        KillDockingTimer();
        GMove.Timer = SetTimer(nullptr, 0, UINT(std::max(M->WaitForDockingTime(), 1)), DockingTimer);
        Style = dsNone;
        Dock = nullptr;
    }
    const TPoint Cursor(P.X - GMove.RowOffset.X, P.Y - GMove.RowOffset.Y);
    // The window's corner for its shape in a style: the cursor keeps its relative place in the bar.
    auto TopLeftFor = [&](TBarDockingStyle S) {
        IBarToolbarWindow* W = Bar->Control();
        const TPoint G = W ? W->GetGripPoint(S) : GMove.Grab;
        return TPoint(Cursor.X - G.X, Cursor.Y - G.Y);
    };
    if (Style == dsNone) {
        const TPoint TopLeft = TopLeftFor(dsNone);
        if (Floating) {
            if (IBarToolbarWindow* W = Bar->Control()) {
                TRect R = W->BoundsRect();
                W->SetBoundsRect(TRect(TopLeft.X, TopLeft.Y, TopLeft.X + R.Width(), TopLeft.Y + R.Height()));
            }
            Bar->SetFloatLeft(TopLeft.X);
            Bar->SetFloatTop(TopLeft.Y);
            return;
        }
        Bar->SetFloatLeft(TopLeft.X);
        Bar->SetFloatTop(TopLeft.Y);
        Bar->ItemLinks()->SetRecentItemCount(-1);
        GMove.RowOffset = TPoint();
        if (IBarToolbarWindow* W = Bar->Control(); W && GMove.Dragging) {
            W->Hide();
            W->ChangeDockStyle(dsNone, nullptr);
            Bar->WindowPlaceChanged(dsNone, nullptr);
            const TPoint S = W->GetSize(dsNone);
            W->SetBoundsRect(TRect(TopLeft.X, TopLeft.Y, TopLeft.X + S.X, TopLeft.Y + S.Y));
            W->ShowNoActivate();
            return;
        }
        Bar->SetDockingStyle(dsNone);
        return;
    }
    TDockControl* Target = Dock ? Dock : M->Bars()->EdgeDock(Style);
    if (!Target) return;
    IBarToolbarWindow* W = Bar->Control();
    const TPoint TopLeft = TopLeftFor(Style);
    if (W && Bar->GetDockControl() == Target && Bar->DockingStyle() == Style && Target->FindCol(W)) {
        Target->MoveBarTo(Bar, W, P, TopLeft);
        return;
    }
    if (W && GMove.Dragging) {
        // The window leaves its place, takes the style and dock, and the dock inserts it by the point.
        W->Hide();
        Bar->ItemLinks()->SetRecentItemCount(-1);
        W->ChangeDockStyle(Style, Target);
        Bar->WindowPlaceChanged(Style, Target);
        Target->InsertBar(Bar, W, P, TopLeftFor(Style), false, true);
        W->ShowNoActivate();
        return;
    }
    // Another place: the bar is shown there by its row and place, as the dock would insert it. It leaves
    // its old place first: a dock it leaves may shrink and move the target dock.
    const bool Shown = Bar->Visible();
    Bar->SetVisible(false);
    bool NewRow = true;
    const int Row = Target->RowAt(P, NewRow);
    const TPoint C = Target->ScreenToClient(TopLeft);
    Bar->SetDockedLeft(std::max(C.X, 0));
    Bar->SetDockedTop(std::max(C.Y, 0));
    Bar->SetRow(Row);
    Bar->SetOneOnRow(NewRow);
    Bar->SetDockingStyleAndControl(Style, Dock ? Dock : nullptr);
    if (Shown) Bar->SetVisible(true);
}
}  // namespace

bool BarMoving() { return GMove.Bar != nullptr; }

bool MoveGrab(const TBar* Bar, TPoint& Offset, TPoint& Size, TBarDockingStyle& Style) {
    if (!Bar || GMove.Bar != Bar) return false;
    Offset = GMove.Grab;
    Size = GMove.GrabSize;
    Style = GMove.StartStyle;
    return true;
}
TBar* MovingBar() { return GMove.Bar; }

TBarDockingStyle FindDockAt(TBar* Bar, TPoint P, TDockControl** Dock) {
    if (Dock) *Dock = nullptr;
    if (!Bar || (GMove.Bar && (GetKeyState(VK_CONTROL) & 0x8000))) return dsNone;
    TBarManager* M = Bar->BarManager();
    const int Margin = Bar->Bars()->DockingZoneMargin();
    static const TBarDockingStyle Order[] = {dsLeft, dsRight, dsTop, dsBottom};
    for (TBarDockingStyle S : Order)
        for (int I = 0; I < M->DockControlCount(); ++I) {
            TDockControl* D = M->GetDockControl(I);
            if (D->GetDockingStyle() != S || !Usable(D)) continue;
            const TDockControl* Free = D->IsEdgeDock() ? nullptr : D;
            if (!M->DoDocking(Bar, S, const_cast<TDockControl*>(Free))) continue;
            TRect Z = ScreenBounds(D);
            Z.Left -= Margin;
            Z.Right += Margin;
            if (S == dsTop || S == dsBottom) {
                Z.Top -= Margin;
                Z.Bottom += Margin;
            }
            if (P.X >= Z.Left && P.X < Z.Right && P.Y >= Z.Top && P.Y < Z.Bottom) {
                if (Dock) *Dock = D->IsEdgeDock() ? nullptr : D;
                return S;
            }
        }
    // Nothing found with the row offset: the cursor itself is tried once more.
    if (GMove.Bar == Bar && (GMove.RowOffset.X || GMove.RowOffset.Y)) {
        const TPoint Saved = GMove.RowOffset;
        GMove.RowOffset = TPoint();
        const TBarDockingStyle S = FindDockAt(Bar, TPoint(P.X - Saved.X, P.Y - Saved.Y), Dock);
        GMove.RowOffset = Saved;
        return S;
    }
    return dsNone;
}

void MoveBar(TBar* Bar, const TPoint* PressedAt) {
    if (!Bar || GMove.Bar || !Bar->Visible() || !Bar->Control()) return;
    const TBarDockingStyles All{dsNone, dsLeft, dsTop, dsRight, dsBottom};
    if (Bar->NotDocking().ToBits() == All.ToBits()) return;
    TBarManager* M = Bar->BarManager();
    IBarToolbarWindow* W = Bar->Control();
    TPoint C0;
    if (PressedAt) C0 = *PressedAt;
    else GetCursorPos(&C0);
    const TRect R = W->BoundsRect();
    TPoint TL(R.Left, R.Top);
    GMove = TMoveState{};
    GMove.Bar = Bar;
    if (Bar->DockingStyle() != dsNone)
        if (TDockControl* D = Bar->GetDockControl()) {
            TL = D->ClientToScreen(TL);
            // The cursor counts from the middle of the zone that keeps the bar's row.
            if (D->FindCol(W)) {
                const TPoint CC = D->ScreenToClient(C0);
                const int Target = D->RowCenterPoint(W);
                if (D->IsHorizontal()) GMove.RowOffset.Y = Target - CC.Y;
                else GMove.RowOffset.X = Target - CC.X;
            }
        }
    GMove.Grab = TPoint(C0.X - TL.X, C0.Y - TL.Y);
    GMove.GrabSize = TPoint(R.Width(), R.Height());
    GMove.StartStyle = Bar->DockingStyle();
    HWND Capture = M->OwnerForm() && M->OwnerForm()->HandleAllocated() ? M->OwnerForm()->Handle() : W->WindowHandle();
    GMove.Dragging = W->SetDragging(true);
    struct TEnd {
        HWND Capture;
        TBar* Bar;
        ~TEnd() {
            KillDockingTimer();
            if (GetCapture() == Capture) ReleaseCapture();
            const bool Dragging = GMove.Dragging;
            GMove = TMoveState{};
            if (IBarToolbarWindow* W = Dragging && Bar->Visible() ? Bar->Control() : nullptr) W->SetDragging(false);
            // The bar's place as the move left it.
            if (TDockControl* D = Bar->Visible() ? Bar->GetDockControl() : nullptr) D->UpdateColPositions();
            if (IBarToolbarWindow* W = Bar->Visible() ? Bar->Control() : nullptr) W->StorePosition();
        }
    } End{Capture, Bar};
    SetCapture(Capture);
    TPoint Last(-1, -1);
    MSG Msg;
    while (GetCapture() == Capture && Bar->Visible()) {
        if (!GetModalLoopMessage(Msg)) break;
        if (Msg.message == WM_KEYDOWN || Msg.message == WM_KEYUP) {
            if (Msg.wParam == VK_ESCAPE) break;
            if (Msg.wParam != VK_CONTROL) continue;
            Last = TPoint(-1, -1);  // Ctrl pressed or released: the place is found again at once
            Msg.message = WM_MOUSEMOVE;
        }
        if (Msg.message == WM_MOUSEMOVE) {
            TPoint P;
            GetCursorPos(&P);
            if (P.X == Last.X && P.Y == Last.Y) continue;
            Last = P;
            P.X += GMove.RowOffset.X, P.Y += GMove.RowOffset.Y;
            TDockControl* Dock = nullptr;
            const TBarDockingStyle Style = FindDockAt(Bar, P, &Dock);
            PlaceAt(Bar, Style, Dock, P);
            continue;
        }
        if (Msg.message == WM_LBUTTONUP) break;
        TranslateMessage(&Msg);
        DispatchMessage(&Msg);
    }
}

bool ToggleBarDocking(TBar* Bar) {
    if (!Bar) return false;
    TBarManager* M = Bar->BarManager();
    if (Bar->DockingStyle() != dsNone) {
        if (!M->DoDocking(Bar, dsNone, nullptr)) return false;
        if (IBarToolbarWindow* W = Bar->Control()) W->StorePosition();
        Bar->SetDockingStyle(dsNone);
        return true;
    }
    // The last docked place; a bar never docked has the initial one, the top edge.
    TBarDockControl* Dock = Bar->DockedDockControl();
    const TBarDockingStyle Style = Bar->DockedDockingStyle() == dsNone ? dsTop : Bar->DockedDockingStyle();
    if (!M->DoDocking(Bar, Style, Dock)) return false;
    if (IBarToolbarWindow* W = Bar->Control()) W->StorePosition();
    // A bar never docked still has the initial place (row 0 at the dock's start, which the main menu holds).
    const bool NeverDocked = !Dock && Bar->Row() == 0 && Bar->DockedLeft() == 0 && Bar->DockedTop() == 0 && !Bar->OneOnRow();
    if (NeverDocked) {
        // Never docked: a row of its own after the dock's last one (row 0 keeps the main menu).
        TDockControl* Edge = M->Bars()->EdgeDock(Style);
        Bar->SetOneOnRow(true);
        Bar->SetRow(Edge ? Edge->RowCount() : 0);
    }
    if (Dock) Bar->SetDockControl(Dock);
    else Bar->SetDockingStyle(Style);
    return true;
}
