#include "BarDropDownList.h"

#include "BarItemControl.h"
#include "BarItems.h"
#include "BarLinks.h"
#include "BarManager.h"
#include "BarWindows.h"

#include <algorithm>

IMPLEMENT_CLASS(TBarDropDownListBox, TCustomListBox)

BEGIN_MESSAGE_MAP(TBarDropDownListBox, TCustomListBox)
    MESSAGE_HANDLER(WM_MOUSEMOVE, WMMouseMove)
    MESSAGE_HANDLER(WM_LBUTTONUP, WMLButtonUp)
    MESSAGE_HANDLER(WM_MOUSEACTIVATE, WMMouseActivate)
    MESSAGE_HANDLER(WM_CAPTURECHANGED, WMCaptureChanged)
    MESSAGE_HANDLER(WM_KEYDOWN, WMKeyDown)
END_MESSAGE_MAP

TBarDropDownListBox::TBarDropDownListBox(TBarCustomCombo* Combo) : TCustomListBox(nullptr), FCombo(Combo) {
    FVisible = false;
    SetStyle(lbOwnerDrawVariable);
}

void TBarDropDownListBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* C = Canvas();
    if (State.Contains(odSelected)) {
        C->Brush()->SetColor(clHighlight);
        C->Font()->SetColor(clHighlightText);
    }
    FCombo->DrawItemOn(C, Index, Rect, State);
}

void TBarDropDownListBox::MeasureItem(Integer Index, Integer& Height) {
    // Measured off screen: the list's own canvas draws only while it paints.
    TBitmap B;
    B.SetSize(1, 1);
    B.Canvas()->Font()->Assign(Font());
    Height = FCombo->MeasureItemOn(B.Canvas(), Index);
}

void TBarDropDownListBox::CreateParams(TCreateParams& P) {
    inherited::CreateParams(P);
    P.Style = (P.Style & ~WS_CHILD) | WS_POPUP | WS_BORDER;
    P.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    P.WindowClass.style |= CS_SAVEBITS;
    // Owned by the manager's form, which hands the owner-draw messages back to the list.
    TBarManager* M = FCombo->BarManager();
    TCustomForm* F = M ? M->OwnerForm() : nullptr;
    P.WndParent = F && F->HandleAllocated() ? F->Handle() : nullptr;
}

void TBarDropDownListBox::Fill(int MinWidth) {
    Items()->Assign(FCombo->Items());
    const int Rows = std::max(1, std::min(int(FCombo->Items()->Count()), int(FCombo->DropDownCount())));
    const int W = std::max(MinWidth, int(FCombo->DropDownWidth()));
    HandleNeeded();
    int H = 0;
    for (int I = 0; I < Rows; ++I) H += I < Items()->Count() ? ItemRect(I).Height() : ItemHeight();
    SetBounds(Left(), Top(), W, H + 4);
    SetItemIndex(FCombo->ItemIndex());
}

void TBarDropDownListBox::WMMouseActivate(TMessage& M) { M.Result = MA_NOACTIVATE; }

void TBarDropDownListBox::WMCaptureChanged(TMessage& M) {
    INHERITED_MESSAGE(M);
    PressPending = false;
}

void TBarDropDownListBox::Selected(int Index) {
    if (Index < 0) return;
    if (TBarItemLink* L = FCombo->GetActiveLink(); L && L->Control()) L->Control()->SetCurItemIndex(Index);
}

// Hot tracking: the entry under the mouse becomes the selection and shows in the combo's edit.
void TBarDropDownListBox::WMMouseMove(TMessage& M) {
    INHERITED_MESSAGE(M);
    const TPoint P(GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
    const int I = ItemAtPos(P, true);
    if (I >= 0 && I != ItemIndex()) {
        SetItemIndex(I);
        Selected(I);
    }
}

// The release chooses the entry: the menus close, then the combo takes the index.
void TBarDropDownListBox::WMLButtonUp(TMessage& M) {
    INHERITED_MESSAGE(M);
    const TPoint P(GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
    const int I = ItemAtPos(P, true);
    if (PressPending) {
        // The release of the press that dropped the list: over an entry (dragged into the list) it
        // chooses that entry; elsewhere (on the arrow) the list stays open.
        PressPending = false;
        if (GetCapture() == Handle()) ReleaseCapture();
        const TRect CR = ClientRect();
        if (I < 0 || !PtInRect(&CR, P)) return;
    }
    TBarCustomCombo* C = FCombo;
    if (TBarItemLink* L = C->GetActiveLink()) {
        L->BaseLink()->MarkUsed(true);
        if (IBarWindow* W = L->Links() ? L->Links()->BarControl() : nullptr) W->HideAll();
    }
    if (I >= 0) C->SetItemIndex(I);
}

void TBarDropDownListBox::WMKeyDown(TMessage& M) {
    if (ItemIndex() < 0 && Items()->Count() > 0) SetItemIndex(TopIndex());
    else INHERITED_MESSAGE(M);
    Selected(ItemIndex());
}

// ===== The combo's own list =====

HWND TBarCustomCombo::GetDropDownWindow() {
    if (OnGetDropDownWindow) return TCustomBarCombo::GetDropDownWindow();
    if (!FListBox) FListBox = std::make_unique<TBarDropDownListBox>(this);
    return FListBox->Handle();
}

void TBarCustomCombo::InitDropDownWindow() {
    if (OnGetDropDownWindow || !FListBox) return;
    TBarItemLink* L = GetActiveLink();
    FListBox->Fill(L ? L->ItemRect.Width() : 100);
    FListBox->PressPending = (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
    if (FListBox->PressPending) SetCapture(FListBox->Handle());
}

void TBarCustomCombo::CloseUp() {
    TCustomBarCombo::CloseUp();
    if (FListBox && GetCapture() == FListBox->Handle()) ReleaseCapture();
}
