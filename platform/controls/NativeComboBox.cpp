// The COMBOBOX window class: simple, drop-down and drop-down-list combo boxes, owner-drawn of fixed or
// variable height, with an edit window for the editable styles and a list window (a drop-down popup or,
// for the simple style, a child), answering CB_* and sending CBN_* to the parent.
#include "platform/controls/NativeListBox.h"

#include <algorithm>

namespace {
using namespace Native;

constexpr UINT CB_SETMINVISIBLE = 0x1701, CB_GETMINVISIBLE = 0x1702;

// State of one combo box window. The list window holds the items and the selection, so neither is
// copied here. Code that notifies the parent can end in the window's destruction, so Dead is
// tested before D is used further.
struct TComboData : TBaseData {
    HWND Edit = nullptr;
    HWND List = nullptr;
    bool Dropped = false;
    // Least width of the dropped list; at 0 the list is as wide as the window, since DropDown
    // takes the larger of the two.
    int DropWidth = 0;
    // Works as an upper limit on the rows shown: DropDown uses the smaller of this and the item
    // count, but at least one row.
    int MinVisible = 8;
    int FieldItemHeight = 13;  // the selection field's item height
    // For the editable styles this stays set while the focus moves between the combo box, its edit
    // and its list, so the parent hears of one gain and one loss.
    bool Focused = false;
    bool ButtonDown = false;
    // The list's selection when it was dropped. CloseUp restores it on cancel and compares with it
    // to decide whether CBN_SELCHANGE is due.
    int SelAtDrop = -1;
    // With this set, a plain Down key opens the closed list instead of moving the selection.
    bool ExtendedUI = false;
    bool SettingEdit = false;  // the combo box itself is changing the edit's text
    int SimpleListHeight = 0;
};

TStateTable<TComboData>& Table() {
    static TStateTable<TComboData> T;
    return T;
}

// The three styles are the values 1, 2 and 3 of a two-bit field, so they must be compared as a
// whole: CBS_DROPDOWNLIST contains the bits of both others.
DWORD Kind(HWND W) { return Style(W) & 0x3; }
bool HasEdit(HWND W) { return Kind(W) == CBS_SIMPLE || Kind(W) == CBS_DROPDOWN; }
bool OwnerDraw(HWND W) { return (Style(W) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }

// An item height of 13 gives a field of 21. EditRect takes 3 off the top and bottom, which leaves
// 15, one spare pixel on each side of the item.
int FieldHeight(const TComboData* D) { return D->FieldItemHeight + 8; }

// The simple style's field is only the top strip of the client area, as its list fills the rest;
// for the other styles it is the whole client area.
TRect FieldRect(const TComboData* D) {
    TRect C;
    GetClientRect(D->Wnd, &C);
    return TRect(0, 0, C.Right, Kind(D->Wnd) == CBS_SIMPLE ? FieldHeight(D) : C.Bottom);
}

// Empty for the simple style. Otherwise it sits 2 pixels inside the field: with a client width of
// 100 and a scroll bar width of 17 it runs from 81 to 98. The max keeps its left edge inside a
// very narrow window.
TRect ButtonRect(const TComboData* D) {
    if (Kind(D->Wnd) == CBS_SIMPLE) return TRect();
    TRect F = FieldRect(D);
    const int W = GetSystemMetrics(SM_CXVSCROLL);
    return TRect(std::max(F.Left + 2, F.Right - 2 - W), F.Top + 2, F.Right - 2, F.Bottom - 2);
}

// Also the area where Paint draws the selected item when there is no edit. With the button
// starting at 81 it runs from 3 to 80; the max stops a narrow window from giving a negative width.
TRect EditRect(const TComboData* D) {
    TRect F = FieldRect(D);
    TRect B = ButtonRect(D);
    const int Right = Kind(D->Wnd) == CBS_SIMPLE ? F.Right - 3 : B.Left - 1;
    return TRect(F.Left + 3, F.Top + 3, std::max(F.Left + 3, Right), F.Bottom - 3);
}

int ListCount(const TComboData* D) { return int(SendMessage(D->List, LB_GETCOUNT, 0, 0)); }
// Negative when nothing is selected; callers rely on that.
int CurSel(const TComboData* D) { return int(SendMessage(D->List, LB_GETCURSEL, 0, 0)); }

// LB_GETTEXT gets the address of a QString here, not of a character buffer. A negative index gives
// an empty string without asking the list.
QString ItemText(const TComboData* D, int I) {
    QString S;
    if (I >= 0) SendMessage(D->List, LB_GETTEXT, WPARAM(I), reinterpret_cast<LPARAM>(&S));
    return S;
}

void Notify(TComboData* D, UINT Code) { NotifyParent(D->Wnd, Code); }

// SettingEdit covers just the SetWindowText call, so the EN_CHANGE and EN_UPDATE sent during it
// are not passed to the parent as typing. A caller that wants the list to follow the new text must
// call EditChanged itself.
void SetEditText(TComboData* D, const QString& S, bool SelectAll) {
    if (!D->Edit) return;
    D->SettingEdit = true;
    SetWindowText(D->Edit, S);
    D->SettingEdit = false;
    if (SelectAll && !D->Dead) SendMessage(D->Edit, EM_SETSEL, 0, -1);
}

// The field follows the list's selection (the edit's text, or a repaint of the drop-down list's field).
void SelectionToField(TComboData* D) {
    // With no selection ItemText is empty, so this clears the edit. The text is selected only
    // while the combo box has the focus.
    if (D->Edit) SetEditText(D, ItemText(D, CurSel(D)), D->Focused || GetFocus() == D->Edit);
    else InvalidateRect(D->Wnd, nullptr, FALSE);
}

void Layout(TComboData* D) {
    if (D->Edit) {
        TRect R = EditRect(D);
        SetWindowPos(D->Edit, nullptr, R.Left, R.Top, R.Width(), R.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (Kind(D->Wnd) == CBS_SIMPLE && D->List) {
        TRect C;
        GetClientRect(D->Wnd, &C);
        const int Top = FieldHeight(D);
        // With a client height of 100 and a field of 21 the list gets the lower 79 pixels; a
        // window shorter than its field gives the list height 0, not a negative one.
        SetWindowPos(D->List, nullptr, 0, Top, C.Width(), std::max(0, C.Height() - Top), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Takes the font's line height, then lets the parent of an owner-drawn box replace it. The caller
// must follow with FixHeight and Layout for the new height to take effect.
void MeasureField(TComboData* D) {
    TMeasureDC M(FontOf(D));
    D->FieldItemHeight = M.LineHeight();
    if (!OwnerDraw(D->Wnd)) return;
    MEASUREITEMSTRUCT MI;
    MI.CtlType = ODT_COMBOBOX;
    MI.CtlID = UINT(GetWindowLongPtr(D->Wnd, GWLP_ID));
    // An item number of -1 asks for the height of the selection field rather than of a list item.
    MI.itemID = UINT(-1);
    // Filled in before the call, so a parent that does not answer leaves the font's height in
    // force.
    MI.itemHeight = UINT(D->FieldItemHeight);
    MI.hwndItem = D->Wnd;
    if (HWND P = GetParent(D->Wnd)) SendMessage(P, WM_MEASUREITEM, MI.CtlID, reinterpret_cast<LPARAM>(&MI));
    if (!D->Dead && MI.itemHeight > 0) D->FieldItemHeight = int(MI.itemHeight);
}

// Keeps the window as high as its selection field (the simple style keeps its list below).
void FixHeight(TComboData* D) {
    if (Kind(D->Wnd) == CBS_SIMPLE) return;
    TRect R;
    GetWindowRect(D->Wnd, &R);
    // Asking for exactly the field height makes Extra zero in WM_WINDOWPOSCHANGING, so this resize
    // leaves MinVisible alone.
    if (R.Height() != FieldHeight(D))
        SetWindowPos(D->Wnd, nullptr, 0, 0, R.Width(), FieldHeight(D), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Hides the list and settles the selection. If it was dropped on item 2 and item 5 is accepted,
// the field takes item 5 and the parent gets CBN_SELENDOK, CBN_CLOSEUP and CBN_SELCHANGE; on
// cancel the list goes back to item 2 and the parent gets CBN_SELENDCANCEL and CBN_CLOSEUP.
void CloseUp(TComboData* D, bool Accept) {
    if (!D->Dropped) return;
    // Cleared before anything else, because ending the tracking, hiding the list or notifying the
    // parent may lead back here; the nested call then returns at once.
    D->Dropped = false;
    D->ButtonDown = false;
    SendMessage(D->List, LBCB_ENDTRACK, 0, 0);
    ShowWindow(D->List, SW_HIDE);
    InvalidateRect(D->Wnd, nullptr, FALSE);
    const int Sel = CurSel(D);
    if (!Accept && Sel != D->SelAtDrop) SendMessage(D->List, LB_SETCURSEL, WPARAM(D->SelAtDrop), 0);
    const bool Changed = Accept && Sel != D->SelAtDrop;
    if (Accept) SelectionToField(D);
    if (D->Dead) return;
    Notify(D, Accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (D->Dead) return;
    Notify(D, CBN_CLOSEUP);
    if (!D->Dead && Changed) Notify(D, CBN_SELCHANGE);
}

void DropDown(TComboData* D) {
    if (D->Dropped || Kind(D->Wnd) == CBS_SIMPLE || !IsWindowEnabled(D->Wnd)) return;
    // Sent before the items are counted, so the parent can fill the list in its handler. That
    // handler may also destroy the window or drop the list itself, hence the test that follows.
    Notify(D, CBN_DROPDOWN);
    if (D->Dead || D->Dropped) return;
    // The focus is moved before the list is shown, since the focus handlers of the combo box can
    // call CloseUp.
    if (GetFocus() != D->Wnd && GetFocus() != D->Edit) SetFocus(D->Edit ? D->Edit : D->Wnd);
    if (D->Dead) return;
    // The list goes below the field, or above it when there is no room on the screen.
    TRect R;
    GetWindowRect(D->Wnd, &R);
    const int N = ListCount(D);
    int H = 0;
    // Heights are added row by row because they can differ. Twenty items of 13 with MinVisible 8
    // give 104, and 106 with the 2 added below; an empty list still gets one row.
    for (int I = 0; I < std::max(1, std::min(N, D->MinVisible)); ++I)
        H += int(SendMessage(D->List, LB_GETITEMHEIGHT, WPARAM(I), 0));
    H += 2;
    const int W = std::max(D->DropWidth, R.Width());
    TRect Work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &Work, 0);
    int Y = R.Bottom;
    // The list flips only if it fits above. With a work area from 0 to 1000, a field from 950 to
    // 971 and H 106, 1077 is too low, so Y becomes 844. If neither side has room it stays below.
    if (Y + H > Work.Bottom && R.Top - H >= Work.Top) Y = R.Top - H;
    // Shifts a wide list left so that its right edge stays on the screen: a field at 900 with W
    // 200 and a work area from 0 to 1000 gives X 800.
    int X = std::min(R.Left, std::max(Work.Left, Work.Right - W));
    D->SelAtDrop = CurSel(D);
    if (D->Edit && D->SelAtDrop < 0) {
        // The list shows the item that matches the edit's text.
        QString Text = GetWindowText(D->Edit);
        int I = int(SendMessage(D->List, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(&Text)));
        if (I >= 0) SendMessage(D->List, LB_SETCURSEL, WPARAM(I), 0);
        // Read again after the match, so that preselecting it does not count as a change when the
        // list closes.
        D->SelAtDrop = CurSel(D);
    }
    SetWindowPos(D->List, HWND_TOPMOST, X, Y, W, H, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // Puts the selection in the last visible row when it lies further down: item 10 with
    // MinVisible 8 makes item 3 the top one. Items 0 to 7 leave the list at its start.
    if (D->SelAtDrop >= 0) SendMessage(D->List, LB_SETTOPINDEX, WPARAM(std::max(0, D->SelAtDrop - D->MinVisible + 1)), 0);
    D->Dropped = true;
    InvalidateRect(D->Wnd, nullptr, FALSE);
    // Paired with LBCB_ENDTRACK in CloseUp; sent last, when the list is visible and Dropped is
    // set.
    SendMessage(D->List, LBCB_STARTTRACK, 0, 0);
}

// A key that moves the selection (closed, or in the drop-down list).
bool MoveKey(TComboData* D, WORD Key) {
    const int N = ListCount(D);
    // True means the key is used up, even if nothing can move; false is returned only for keys not
    // handled here.
    if (N == 0) return true;
    const int Cur = CurSel(D);
    int To;
    // One row less than a full page, so a row of the old page stays in view: 8 visible rows move
    // by 7.
    const int Page = std::max(1, D->MinVisible - 1);
    switch (Key) {
    case VK_UP: To = Cur < 0 ? 0 : Cur - 1; break;
    case VK_DOWN: To = Cur + 1; break;
    case VK_PRIOR: To = Cur - Page; break;
    // Without a selection the first page down goes to the last row of that step, item 6 for a Page
    // of 7.
    case VK_NEXT: To = Cur < 0 ? Page - 1 : Cur + Page; break;
    case VK_HOME: To = 0; break;
    case VK_END: To = N - 1; break;
    default: return false;
    }
    // Up on item 0 gives -1, which becomes 0 again and equals Cur, so the parent is not told of a
    // change that did not happen.
    To = std::clamp(To, 0, N - 1);
    if (To == Cur) return true;
    SendMessage(D->List, LB_SETCURSEL, WPARAM(To), 0);
    SelectionToField(D);
    if (!D->Dead) Notify(D, CBN_SELCHANGE);
    return true;
}

// Returns true if the combo box used the key. The tests go from opening and closing to moving: Alt
// with an arrow must be caught before MoveKey would take the arrow as a step.
bool KeyDown(TComboData* D, WORD Key) {
    const bool Alt = GetKeyState(VK_MENU) < 0;
    if (Key == VK_F4 || (Alt && (Key == VK_DOWN || Key == VK_UP))) {
        if (Kind(D->Wnd) == CBS_SIMPLE) return true;
        // F4 and Alt with an arrow accept the current selection when they close the list, as Enter
        // does; Escape cancels.
        if (D->Dropped) CloseUp(D, true);
        else DropDown(D);
        return true;
    }
    if (D->Dropped && (Key == VK_RETURN || Key == VK_ESCAPE)) {
        CloseUp(D, Key == VK_RETURN);
        return true;
    }
    if (Key == VK_DOWN && D->ExtendedUI && !D->Dropped && Kind(D->Wnd) != CBS_SIMPLE) {
        DropDown(D);
        return true;
    }
    // In the edit of an editable combo box, Home and End move in the text.
    if (D->Edit && !D->Dropped && (Key == VK_HOME || Key == VK_END)) return false;
    return MoveKey(D, Key);
}

void Paint(TComboData* D) {
    PAINTSTRUCT PS;
    HDC Dc = BeginPaint(D->Wnd, &PS);
    if (!Dc) return;
    const bool Enabled = IsWindowEnabled(D->Wnd);
    TRect F = FieldRect(D);
    HBRUSH Back = ControlColor(D->Wnd, Dc, Enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC,
                               Enabled ? COLOR_WINDOW : COLOR_BTNFACE, COLOR_WINDOWTEXT);
    // Read after ControlColor, so that a text colour the parent has set in Dc is the one used.
    const COLORREF TextColor = Enabled ? GetTextColor(Dc) : GetSysColor(COLOR_GRAYTEXT);
    TRect Inner = F;
    InflateRect(&Inner, -2, -2);
    FillRect(Dc, &Inner, Back);
    TRect Frame = F;
    DrawEdge(Dc, &Frame, EDGE_SUNKEN, BF_RECT);
    if (Kind(D->Wnd) != CBS_SIMPLE) {
        TRect B = ButtonRect(D);
        DrawFrameControl(Dc, &B, DFC_SCROLL,
                         DFCS_SCROLLCOMBOBOX | (D->ButtonDown ? UINT(DFCS_PUSHED | DFCS_FLAT) : 0u) |
                             (Enabled ? 0u : UINT(DFCS_INACTIVE)));
    }
    if (!D->Edit) {
        // The drop-down list's field shows the selected item, highlighted while the box has the focus.
        TRect R = EditRect(D);
        const int Sel = CurSel(D);
        // While the list is dropped, the field is drawn without highlight.
        const bool Focus = D->Focused && !D->Dropped;
        if (OwnerDraw(D->Wnd)) {
            DRAWITEMSTRUCT DI;
            DI.CtlType = ODT_COMBOBOX;
            DI.CtlID = UINT(GetWindowLongPtr(D->Wnd, GWLP_ID));
            // With no selection the parent gets item number -1 and item data 0, and has to draw an
            // empty field.
            DI.itemID = UINT(Sel);
            DI.itemAction = ODA_DRAWENTIRE;
            DI.itemState = ODS_COMBOBOXEDIT | (Focus ? UINT(ODS_SELECTED | ODS_FOCUS) : 0u) | (Enabled ? 0u : UINT(ODS_DISABLED));
            DI.hwndItem = D->Wnd;
            DI.hDC = Dc;
            DI.rcItem = R;
            DI.itemData = Sel >= 0 ? uintptr_t(SendMessage(D->List, LB_GETITEMDATA, WPARAM(Sel), 0)) : 0;
            // The parent may change the device context while drawing; saving and restoring undoes
            // that, and the clip keeps its drawing off the button and frame.
            int Saved = SaveDC(Dc);
            IntersectClipRect(Dc, R.Left, R.Top, R.Right, R.Bottom);
            if (HWND P = GetParent(D->Wnd)) SendMessage(P, WM_DRAWITEM, DI.CtlID, reinterpret_cast<LPARAM>(&DI));
            if (!D->Dead) RestoreDC(Dc, Saved);
        } else {
            HGDIOBJ Old = SelectObject(Dc, reinterpret_cast<HGDIOBJ>(FontOf(D)));
            if (Focus) {
                FillSys(Dc, R, COLOR_HIGHLIGHT);
                SetTextColor(Dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            } else {
                SetTextColor(Dc, TextColor);
            }
            SetBkMode(Dc, TRANSPARENT);
            TRect T = R;
            T.Left += 1;
            DrawText(Dc, ItemText(D, Sel), &T, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            if (Focus) DrawFocusRect(Dc, &R);
            SelectObject(Dc, Old);
        }
    }
    if (!D->Dead) EndPaint(D->Wnd, &PS);
}

// The edit's text changed: the list's selection follows an item of equal text.
void EditChanged(TComboData* D) {
    QString Text = GetWindowText(D->Edit);
    const int I = int(SendMessage(D->List, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(&Text)));
    // The search starts before the first item and needs the whole text: with the items Red and
    // Green, typing "Gre" clears the selection and "Green" selects item 1.
    SendMessage(D->List, LB_SETCURSEL, WPARAM(I >= 0 ? I : -1), 0);
}

// The state record lives from WM_NCCREATE to WM_NCDESTROY; messages outside that span get default
// handling. Handlers here call out to the parent, which may send messages back or destroy the
// window, so they run under the guard and test Dead afterwards.
LRESULT ComboProc(HWND W, UINT Msg, WPARAM WP, LPARAM LP) {
    if (Msg == WM_NCCREATE) {
        Table().Create(W);
        // Scroll bars asked of the combo box are its list's (which always has its own): the combo box
        // itself shows none.
        const DWORD S = Style(W);
        if (S & (WS_VSCROLL | WS_HSCROLL)) SetWindowLongPtr(W, GWL_STYLE, LONG_PTR(S & ~DWORD(WS_VSCROLL | WS_HSCROLL)));
        return DefWindowProc(W, Msg, WP, LP);
    }
    TComboData* D = Table().Get(W);
    if (!D) return DefWindowProc(W, Msg, WP, LP);
    TUse Guard(D);
    switch (Msg) {
    case WM_CREATE: {
        const DWORD S = Style(W);
        // LBS_NOINTEGRALHEIGHT lets the list keep the exact height that DropDown or Layout gives
        // it, instead of rounding it to whole items.
        DWORD ListStyle = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
        if (S & CBS_OWNERDRAWFIXED) ListStyle |= LBS_OWNERDRAWFIXED;
        if (S & CBS_OWNERDRAWVARIABLE) ListStyle |= LBS_OWNERDRAWVARIABLE;
        if (S & CBS_HASSTRINGS) ListStyle |= LBS_HASSTRINGS;
        if (S & CBS_SORT) ListStyle |= LBS_SORT;
        if (S & CBS_DISABLENOSCROLL) ListStyle |= LBS_DISABLENOSCROLL;
        const auto* CS = reinterpret_cast<const CREATESTRUCT*>(LP);
        MeasureField(D);
        // The parent was just asked for a height and may have destroyed the window; -1 makes the
        // creation fail.
        if (D->Dead) return -1;
        D->List = CreateComboList(W, ListStyle, Kind(W) != CBS_SIMPLE);
        if (HasEdit(W)) {
            DWORD ES = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
            if (!(S & CBS_AUTOHSCROLL)) ES &= ~DWORD(ES_AUTOHSCROLL), ES |= ES_AUTOHSCROLL;
            if (S & CBS_UPPERCASE) ES |= ES_UPPERCASE;
            if (S & CBS_LOWERCASE) ES |= ES_LOWERCASE;
            // The combo box's window name becomes the edit's first text. The size of 10 by 10 is
            // provisional, as Layout places the edit below. D->Edit is still null during this
            // call, so notifications sent meanwhile are ignored.
            D->Edit = CreateWindowEx(0, WC_EDIT, CS ? CS->lpszName : QString(), ES, 0, 0, 10, 10, W,
                                     reinterpret_cast<HMENU>(intptr_t(1001)), nullptr, nullptr);
            SendMessage(D->Edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(1, 1));
            SendMessage(D->Edit, ComboEditMessage(), reinterpret_cast<WPARAM>(W), 0);
        }
        FixHeight(D);
        Layout(D);
        return 0;
    }
    case WM_NCDESTROY:
        Table().Remove(W);
        return DefWindowProc(W, Msg, WP, LP);
    case WM_DESTROY:
        // A popup list is not a child window, so it would not go away with the combo box's
        // children.
        if (D->List && IsWindow(D->List)) DestroyWindow(D->List);
        D->List = nullptr;
        return 0;
    case WM_WINDOWPOSCHANGING: {
        auto* P = reinterpret_cast<WINDOWPOS*>(LP);
        if (P && !(P->flags & SWP_NOSIZE) && Kind(W) != CBS_SIMPLE) {
            // A taller size asks for a taller drop-down list; the window keeps the field's height.
            const int Extra = P->cy - FieldHeight(D);
            // With an item height of 13 a requested height of 150 leaves Extra at 129, so (129 -
            // 2) / 13 gives 9 rows, and the window itself becomes 21 high. An Extra of up to two
            // item heights does not change the row count.
            if (Extra > 2 * D->FieldItemHeight) D->MinVisible = std::max(1, (Extra - 2) / std::max(1, D->FieldItemHeight));
            P->cy = FieldHeight(D);
        }
        return 0;
    }
    case WM_SIZE: Layout(D); InvalidateRect(W, nullptr, FALSE); return 0;
    case WM_SETFONT:
        D->Font = reinterpret_cast<HFONT>(WP);
        if (D->Edit) SendMessage(D->Edit, WM_SETFONT, WP, LP);
        if (D->List) SendMessage(D->List, WM_SETFONT, WP, LP);
        // An owner-drawn box keeps the height its parent chose, whatever the font.
        if (!OwnerDraw(W)) MeasureField(D);
        FixHeight(D);
        Layout(D);
        if (LP) InvalidateRect(W, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(D->Font);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(D); return 0;
    case WM_ENABLE:
        if (D->Edit) EnableWindow(D->Edit, WP != 0);
        if (D->List && Kind(W) == CBS_SIMPLE) EnableWindow(D->List, WP != 0);
        if (!WP) CloseUp(D, false);
        InvalidateRect(W, nullptr, TRUE);
        return 0;
    // While the list is dropped all keys are claimed, so that a dialog does not take Enter and
    // Escape before KeyDown can close the list.
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_WANTARROWS | (D->Dropped ? UINT(DLGC_WANTALLKEYS) : 0u);
    case WM_SETFOCUS:
        if (D->Edit) {
            // CBN_SETFOCUS is not sent here: the edit's EN_SETFOCUS does that.
            SetFocus(D->Edit);
            return 0;
        }
        D->Focused = true;
        InvalidateRect(W, nullptr, FALSE);
        Notify(D, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS: {
        HWND To = reinterpret_cast<HWND>(WP);
        // WP is the window gaining the focus; moving to the combo box's own edit or list is not a
        // loss and must not close the list.
        if (To == D->Edit || To == D->List) return 0;
        CloseUp(D, false);
        if (D->Dead) return 0;
        D->Focused = false;
        InvalidateRect(W, nullptr, FALSE);
        Notify(D, CBN_KILLFOCUS);
        return 0;
    }
    case WM_CANCELMODE: CloseUp(D, false); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (Kind(W) == CBS_SIMPLE) return 0;
        const TPoint P = LParamToPoint(LP);
        // Without an edit the whole field acts as the button; with one, only the button itself
        // does.
        if (!D->Edit || PtInRect(ButtonRect(D), P)) {
            if (GetFocus() != W && GetFocus() != D->Edit) SetFocus(W);
            if (D->Dead) return 0;
            if (D->Dropped) CloseUp(D, false);
            else {
                D->ButtonDown = true;
                DropDown(D);
            }
        }
        return 0;
    }
    case WM_MOUSEWHEEL:
        // One item per message, whatever the size of the wheel step; the wheel is ignored here
        // while the list is dropped.
        if (!D->Dropped) MoveKey(D, GET_WHEEL_DELTA_WPARAM(WP) > 0 ? VK_UP : VK_DOWN);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (KeyDown(D, WORD(WP))) return 0;
        return DefWindowProc(W, Msg, WP, LP);
    case WM_CHAR:
        if (D->Edit) return SendMessage(D->Edit, Msg, WP, LP);
        if (WP >= 0x20 && D->List) {
            // Typing in a drop-down list picks the next item that starts with the character.
            const int Before = CurSel(D);
            SendMessage(D->List, WM_CHAR, WP, LP);
            if (!D->Dead && CurSel(D) != Before) {
                SelectionToField(D);
                if (!D->Dead) Notify(D, CBN_SELCHANGE);
            }
        } else if (WP == VK_RETURN && D->Dropped) {
            CloseUp(D, true);
        }
        return 0;
    case WM_SETTEXT: {
        const QString S = LP ? *reinterpret_cast<const QString*>(LP) : QString();
        if (D->Edit) {
            SetEditText(D, S, false);
            // SetEditText has silenced EN_CHANGE, so the list's selection is matched to the new
            // text here.
            if (!D->Dead) EditChanged(D);
            return TRUE;
        }
        QString Copy = S;
        const int I = int(SendMessage(D->List, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(&Copy)));
        // Without an edit, text can only be set by choosing an item that has it; otherwise the
        // selection stays as it was.
        if (I < 0) return CB_ERR;
        SendMessage(D->List, LB_SETCURSEL, WPARAM(I), 0);
        InvalidateRect(W, nullptr, FALSE);
        return TRUE;
    }
    case WM_GETTEXT: {
        if (!LP) return 0;
        // LP points to a QString, and WP limits the number of characters copied, capped to what an
        // int can hold.
        auto* Out = reinterpret_cast<QString*>(LP);
        *Out = (D->Edit ? GetWindowText(D->Edit) : ItemText(D, CurSel(D))).left(int(std::min<WPARAM>(WP, 0x7FFFFFFF)));
        return Out->length();
    }
    case WM_GETTEXTLENGTH: return D->Edit ? GetWindowTextLength(D->Edit) : ItemText(D, CurSel(D)).length();
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        // The parts ask in the name of the combo box.
        if (HWND P = GetParent(W)) return SendMessage(P, Msg, WP, reinterpret_cast<LPARAM>(W));
        return 0;
    case WM_COMMAND: {
        const HWND From = reinterpret_cast<HWND>(LP);
        const UINT Code = HIWORD(WP);
        // The null test matters: a WM_COMMAND with LP 0 would otherwise match a combo box that has
        // no edit.
        if (From == D->Edit && D->Edit) {
            switch (Code) {
            case EN_CHANGE:
                if (D->SettingEdit) return 0;
                EditChanged(D);
                if (!D->Dead) Notify(D, CBN_EDITCHANGE);
                return 0;
            case EN_UPDATE:
                if (!D->SettingEdit) Notify(D, CBN_EDITUPDATE);
                return 0;
            case EN_SETFOCUS:
                if (!D->Focused) {
                    D->Focused = true;
                    Notify(D, CBN_SETFOCUS);
                }
                return 0;
            case EN_KILLFOCUS: {
                // The notification does not say where the focus went, so the current owner is
                // asked for.
                HWND To = GetFocus();
                if (To == W || To == D->List) return 0;
                CloseUp(D, false);
                if (D->Dead) return 0;
                D->Focused = false;
                Notify(D, CBN_KILLFOCUS);
                return 0;
            }
            default: return 0;
            }
        }
        if (From == D->List && D->List) {
            switch (Code) {
            case LBN_COMBO_CHOSEN:
                if (Kind(W) == CBS_SIMPLE) {
                    SelectionToField(D);
                    if (!D->Dead) Notify(D, CBN_SELCHANGE);
                } else {
                    CloseUp(D, true);
                }
                return 0;
            case LBN_COMBO_CANCEL: CloseUp(D, false); return 0;
            case LBN_DBLCLK: Notify(D, CBN_DBLCLK); return 0;
            default: return 0;
            }
        }
        return 0;
    }
    case LBCB_HOVER: return 0;

    // ---- Items: the list answers ----
    case CB_ADDSTRING: return SendMessage(D->List, LB_ADDSTRING, WP, LP);
    case CB_INSERTSTRING: return SendMessage(D->List, LB_INSERTSTRING, WP, LP);
    case CB_DELETESTRING: {
        // Read before the deletion, as the list's selection may change with it; the field needs a
        // repaint only if the item it shows was deleted.
        const int Sel = CurSel(D);
        LRESULT R = SendMessage(D->List, LB_DELETESTRING, WP, LP);
        if (!D->Dead && !D->Edit && Sel == int(intptr_t(WP))) InvalidateRect(W, nullptr, FALSE);
        return R;
    }
    case CB_RESETCONTENT:
        SendMessage(D->List, LB_RESETCONTENT, 0, 0);
        if (D->Dead) return 0;
        if (D->Edit) SetEditText(D, QString(), false);
        InvalidateRect(W, nullptr, FALSE);
        return CB_OKAY;
    case CB_GETCOUNT: return ListCount(D);
    case CB_GETLBTEXT: return SendMessage(D->List, LB_GETTEXT, WP, LP);
    case CB_GETLBTEXTLEN: return SendMessage(D->List, LB_GETTEXTLEN, WP, LP);
    case CB_GETITEMDATA: return SendMessage(D->List, LB_GETITEMDATA, WP, LP);
    case CB_SETITEMDATA: return SendMessage(D->List, LB_SETITEMDATA, WP, LP);
    case CB_FINDSTRING: return SendMessage(D->List, LB_FINDSTRING, WP, LP);
    case CB_FINDSTRINGEXACT: return SendMessage(D->List, LB_FINDSTRINGEXACT, WP, LP);
    case CB_SETCURSEL: {
        const int I = int(intptr_t(WP));
        // An index out of range, -1 included, clears the selection and the field, and the result
        // is then CB_ERR.
        SendMessage(D->List, LB_SETCURSEL, WPARAM(I >= 0 && I < ListCount(D) ? I : -1), 0);
        SelectionToField(D);
        return (I >= 0 && I < ListCount(D)) ? I : CB_ERR;
    }
    case CB_GETCURSEL: return CurSel(D);
    case CB_SELECTSTRING: {
        const LRESULT I = SendMessage(D->List, LB_FINDSTRING, WP, LP);
        if (I < 0) return CB_ERR;
        SendMessage(D->List, LB_SETCURSEL, WPARAM(I), 0);
        SelectionToField(D);
        return I;
    }
    case CB_SETTOPINDEX: return SendMessage(D->List, LB_SETTOPINDEX, WP, 0) < 0 ? CB_ERR : 0;
    case CB_GETTOPINDEX: return SendMessage(D->List, LB_GETTOPINDEX, 0, 0);
    case CB_SETHORIZONTALEXTENT: SendMessage(D->List, LB_SETHORIZONTALEXTENT, WP, 0); return 0;
    case CB_GETHORIZONTALEXTENT: return SendMessage(D->List, LB_GETHORIZONTALEXTENT, 0, 0);
    case CB_INITSTORAGE: return SendMessage(D->List, LB_INITSTORAGE, WP, LP);
    case CB_SETITEMHEIGHT: {
        const int H = int(LP);
        // Heights from 1 to 255 are accepted. Item -1 means the selection field, which resizes the
        // window; other numbers go to the list.
        if (H <= 0 || H > 255) return CB_ERR;
        if (int(intptr_t(WP)) == -1) {
            D->FieldItemHeight = H;
            FixHeight(D);
            Layout(D);
            InvalidateRect(W, nullptr, TRUE);
            return 0;
        }
        return SendMessage(D->List, LB_SETITEMHEIGHT, WP, LP);
    }
    case CB_GETITEMHEIGHT:
        if (int(intptr_t(WP)) == -1) return D->FieldItemHeight;
        return SendMessage(D->List, LB_GETITEMHEIGHT, WP, 0);
    // ---- Drop-down ----
    case CB_SHOWDROPDOWN:
        if (WP) DropDown(D);
        else CloseUp(D, false);
        return TRUE;
    case CB_GETDROPPEDSTATE: return D->Dropped;
    case CB_SETDROPPEDWIDTH:
        D->DropWidth = int(WP);
        return std::max(D->DropWidth, FieldRect(D).Width());
    case CB_GETDROPPEDWIDTH: return std::max(D->DropWidth, FieldRect(D).Width());
    case CB_GETDROPPEDCONTROLRECT:
        if (LP) {
            TRect R;
            GetWindowRect(D->Dropped ? D->List : W, &R);
            *reinterpret_cast<TRect*>(LP) = R;
        }
        return TRUE;
    case CB_SETEXTENDEDUI: D->ExtendedUI = WP != 0; return CB_OKAY;
    case CB_GETEXTENDEDUI: return D->ExtendedUI;
    case CB_SETMINVISIBLE:
        if (int(WP) <= 0) return FALSE;
        D->MinVisible = int(WP);
        return TRUE;
    case CB_GETMINVISIBLE: return D->MinVisible;
    // ---- The edit ----
    case CB_GETEDITSEL:
        if (!D->Edit) return CB_ERR;
        return SendMessage(D->Edit, EM_GETSEL, WP, LP);
    case CB_SETEDITSEL: {
        if (!D->Edit) return CB_ERR;
        // The 16-bit halves are taken as signed so that 0xFFFF becomes -1: LP 0xFFFF0000 gives
        // start 0 and end -1, which selects the whole text.
        const int Start = int16_t(LOWORD(uintptr_t(LP))), End = int16_t(HIWORD(uintptr_t(LP)));
        SendMessage(D->Edit, EM_SETSEL, WPARAM(intptr_t(Start)), End);
        return TRUE;
    }
    case CB_LIMITTEXT:
        if (!D->Edit) return CB_ERR;
        SendMessage(D->Edit, EM_LIMITTEXT, WP, 0);
        return TRUE;
    default:
        // The result tells the sender whether the key was used: 1 if KeyDown took it, 0 if not.
        // Enter, Escape, Home and End count only while the list is dropped, unless Alt is held.
        if (Msg == ComboKeyMessage()) {
            // Keys typed in the edit that drive the list.
            const WORD Key = WORD(WP);
            const bool Alt = GetKeyState(VK_MENU) < 0;
            const bool Always = Key == VK_F4 || Key == VK_UP || Key == VK_DOWN || Key == VK_PRIOR || Key == VK_NEXT || Alt;
            const bool WhenDropped = Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_HOME || Key == VK_END;
            if (!Always && !(WhenDropped && D->Dropped)) return 0;
            return KeyDown(D, Key) ? 1 : 0;
        }
        return DefWindowProc(W, Msg, WP, LP);
    }
}
}  // namespace

namespace Native {
// Null for a window without a state record, and also once WM_DESTROY has cleared the list's
// handle.
HWND ComboListOf(HWND Combo) {
    TComboData* D = Table().Get(Combo);
    return D ? D->List : nullptr;
}
}  // namespace Native

// CS_DBLCLKS makes a fast second click arrive as WM_LBUTTONDBLCLK, which ComboProc treats like a
// first press, so quick clicks still open and close the list.
void RegisterComboBoxClass() { RegisterControlClass(WC_COMBOBOX, CS_DBLCLKS | CS_PARENTDC, ComboProc); }
