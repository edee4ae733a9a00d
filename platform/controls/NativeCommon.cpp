// The tab control, progress bar and status bar window classes.
#include "platform/controls/NativeSupport.h"

#include "platform/graphics/ImgList.h"

#include <algorithm>

namespace {
using namespace Native;

// ---- Tab control ----

struct TTab {
    QString Text;
    int Image = -1;
    LPARAM Param = 0;
    TRect Rect;  // client coordinates, as laid out
    // Rows between this tab and the pages, 0 for the row that touches them. It is the place after
    // Layout has rotated the rows, not the order in which they were filled.
    int Row = 0;
};

// State of one tab window. Painting and hit testing use the rectangles stored in Tabs, so a change
// to the tabs, the selection, the font, the images, First or FixedSize must be followed by Layout.
struct TTabData : TBaseData {
    std::vector<TTab> Tabs;
    // Index into Tabs, -1 when no tab is selected. It has to be shifted when tabs before it are
    // inserted or deleted.
    int Sel = -1;
    int Focus = -1;
    int First = 0;   // first tab shown (single line)
    int Rows = 1;
    // Borrowed: replacing the list hands the old one back to the sender and destroys nothing.
    HIMAGELIST Images = nullptr;
    // A zero in either direction means that size is measured. The width is exact with
    // TCS_FIXEDWIDTH and otherwise only a minimum.
    TSize FixedSize;  // TCM_SETITEMSIZE
    bool Focused = false;
};

// The table is built on the first call, so it does not depend on the order in which static objects
// are initialised.
TStateTable<TTabData>& Tabs() {
    static TStateTable<TTabData> T;
    return T;
}

bool Bottom(const TTabData* D) { return (Style(D->Wnd) & TCS_BOTTOM) != 0; }
bool Buttons(const TTabData* D) { return (Style(D->Wnd) & (TCS_BUTTONS | TCS_FLATBUTTONS)) != 0; }

// A fixed height wins. Otherwise the text line plus 6 is used, raised to the icon height plus 4 if
// needed: a line of 13 and an icon of 16 give max(19, 20) = 20.
int TabHeight(const TTabData* D) {
    if (D->FixedSize.cy > 0) return D->FixedSize.cy;
    TMeasureDC M(FontOf(D));
    int H = M.LineHeight() + 6;
    if (D->Images) {
        int CX, CY;
        ImageList_GetIconSize(D->Images, &CX, &CY);
        H = std::max(H, CY + 4);
    }
    return H;
}

// Measured from the text without its prefix marks, plus 12 for padding and the icon width plus 3
// when the tab has an image. A text of 40 with an icon of 16 gives 71.
int TabWidth(const TTabData* D, const TTab& T) {
    if ((Style(D->Wnd) & TCS_FIXEDWIDTH) && D->FixedSize.cx > 0) return D->FixedSize.cx;
    TMeasureDC M(FontOf(D));
    int W = M.Width(StripPrefix(T.Text)) + 12;
    if (D->Images && T.Image >= 0) {
        int CX, CY;
        ImageList_GetIconSize(D->Images, &CX, &CY);
        W += CX + 3;
    }
    return std::max(W, D->FixedSize.cx);
}

// Lays the tabs out in rows (the selected row nearest the pages) or in one scrolled row.
void Layout(TTabData* D) {
    // Two passes are needed: the first assigns tabs to rows, and only when the row count and the
    // selected tab's row are known can the second place the rectangles.
    TRect C;
    GetClientRect(D->Wnd, &C);
    const int H = TabHeight(D);
    const bool Multi = (Style(D->Wnd) & TCS_MULTILINE) != 0;
    // Kept at 1 or more, so a control with no width yet still gives a usable limit.
    const int Avail = std::max(1, C.Width() - 4);
    std::vector<int> RowOf(D->Tabs.size(), 0);
    int Row = 0, X = 0;
    for (size_t I = 0; I < D->Tabs.size(); ++I) {
        const int W = TabWidth(D, D->Tabs[I]);
        // X > 0 lets a tab wider than the control stay on a row of its own instead of leaving an
        // empty row before it. With 200 available and widths 90, 80 and 60, the third tab wraps
        // because 170 + 60 is too much.
        if (Multi && X > 0 && X + W > Avail) {
            ++Row;
            X = 0;
        }
        RowOf[I] = Row;
        X += W;
    }
    D->Rows = Multi ? Row + 1 : 1;
    // Deleting tabs can leave First past the end, so it is pulled back here; with no tabs it
    // becomes 0.
    if (!Multi) D->First = std::clamp(D->First, 0, std::max(0, int(D->Tabs.size()) - 1));
    // The row of the selected tab goes next to the pages.
    const int SelRow = D->Sel >= 0 && D->Sel < int(D->Tabs.size()) ? RowOf[size_t(D->Sel)] : 0;
    X = 2;
    int Last = -1;
    for (size_t I = 0; I < D->Tabs.size(); ++I) {
        TTab& T = D->Tabs[I];
        if (int(RowOf[I]) != Last) {
            X = 2;
            Last = RowOf[I];
        }
        // Rotates the rows and keeps their cyclic order. With 3 rows and the selection in row 1,
        // rows 0, 1, 2 become 2, 0, 1. Adding Rows keeps the left side of % from going negative.
        const int Shown = Multi ? (RowOf[I] - SelRow + D->Rows) % D->Rows : 0;  // 0 = next to the pages
        T.Row = Shown;
        const int W = TabWidth(D, T);
        // Row 0 is the lowest one when the tabs are on top and the highest one when they are at
        // the bottom. On top, with 3 rows of height 20, row 0 starts at 42 and row 2 at 2, which
        // fills the band of 62 that DisplayRect takes off.
        const int RowTop = Bottom(D) ? C.Bottom - (Shown + 1) * H : (D->Rows - 1 - Shown) * H + 2;
        int Left = X;
        if (!Multi) {
            // Tabs before the first shown go off to the left.
            int Off = 0;
            // The widths of the skipped tabs are taken off every position, so tab First starts at
            // 2 and the ones before it end at 2 or further left.
            for (int K = 0; K < D->First; ++K) Off += TabWidth(D, D->Tabs[size_t(K)]);
            Left = X - Off;
        }
        T.Rect = TRect(Left, RowTop, Left + W, RowTop + H);
        X += W;
    }
}

// The area left for the pages. It depends on Rows, so Layout must have run since the last change.
// Without tabs no band is taken off, and without button style 4 pixels on each side are kept for
// the frame that PaintTabs draws.
TRect DisplayRect(const TTabData* D) {
    TRect C;
    GetClientRect(D->Wnd, &C);
    const int Band = D->Tabs.empty() ? 0 : D->Rows * TabHeight(D) + 2;
    TRect R = C;
    if (Bottom(D)) R.Bottom -= Band;
    else R.Top += Band;
    if (!Buttons(D)) InflateRect(&R, -4, -4);
    return R;
}

// PtInRect leaves out the right and bottom edges, so a point on the border of two neighbours
// belongs to just one of them. Returns -1 when no tab is hit.
int HitTab(const TTabData* D, TPoint P) {
    for (size_t I = 0; I < D->Tabs.size(); ++I)
        if (PtInRect(D->Tabs[I].Rect, P)) return int(I);
    return -1;
}

// The parent's handler runs inside this call and may destroy the window, so a caller that goes on
// using it has to test D->Dead afterwards.
void NotifyTab(TTabData* D, int Code, LRESULT* Result = nullptr) {
    NMHDR H;
    const LRESULT R = NotifyParent(D->Wnd, &H, Code);
    if (Result) *Result = R;
}

// A user's choice of tab I: TCN_SELCHANGING may refuse it.
void Choose(TTabData* D, int I) {
    // Choosing the tab that is already selected sends no notifications.
    if (I < 0 || I >= int(D->Tabs.size()) || I == D->Sel) return;
    LRESULT Refuse = 0;
    NotifyTab(D, TCN_SELCHANGING, &Refuse);
    // Dead is tested because the parent may have destroyed the window while answering. A nonzero
    // answer keeps the old selection.
    if (D->Dead || Refuse) return;
    D->Sel = D->Focus = I;
    Layout(D);
    InvalidateRect(D->Wnd, nullptr, TRUE);
    // Sent last, so a parent that asks for TCM_GETCURSEL in its handler gets the new tab and the
    // new layout.
    NotifyTab(D, TCN_SELCHANGE);
}

// Into Given when there is one (a control that paints graphic children over the tabs), else as WM_PAINT.
void PaintTabs(TTabData* D, HDC Given) {
    PAINTSTRUCT PS;
    HDC Dc = Given ? Given : BeginPaint(D->Wnd, &PS);
    if (!Dc) return;
    TRect C;
    GetClientRect(D->Wnd, &C);
    HBRUSH Back = ControlColor(D->Wnd, Dc, WM_CTLCOLORDLG, COLOR_BTNFACE, COLOR_BTNTEXT);
    // Read after ControlColor, to pick up a text colour set there, and before the loop, which
    // overwrites the colour in the DC for each tab.
    const COLORREF TextColor = GetTextColor(Dc);
    FillRect(Dc, &C, Back);
    HGDIOBJ OldFont = SelectObject(Dc, reinterpret_cast<HGDIOBJ>(FontOf(D)));
    SetBkMode(Dc, TRANSPARENT);
    const TRect Pages = DisplayRect(D);
    if (!Buttons(D)) {
        TRect F = Pages;
        // Undoes the inset made by DisplayRect, so the frame lies just outside the page area and
        // meets the tab band.
        InflateRect(&F, 4, 4);
        DrawEdge(Dc, &F, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
    const bool Enabled = IsWindowEnabled(D->Wnd);
    // The selected tab last: it stands out over its neighbours.
    std::vector<int> Order;
    // Painting order only. The selected tab is drawn 2 pixels larger, so a neighbour painted after
    // it would cut into its edges.
    for (int I = 0; I < int(D->Tabs.size()); ++I)
        if (I != D->Sel) Order.push_back(I);
    if (D->Sel >= 0 && D->Sel < int(D->Tabs.size())) Order.push_back(D->Sel);
    for (int I : Order) {
        const TTab& T = D->Tabs[size_t(I)];
        TRect R = T.Rect;
        const bool Sel = I == D->Sel;
        // Tabs scrolled fully out of the client area are skipped.
        if (R.Right <= 0 || R.Left >= C.Right) continue;
        if (Buttons(D)) {
            TRect B = R;
            InflateRect(&B, -1, -1);
            DrawEdge(Dc, &B, Sel ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE);
        } else {
            // The selected tab grows sideways and away from the pages; the stored rectangle stays
            // as it is, so hit testing does not change.
            if (Sel) InflateRect(&R, 2, 0), Bottom(D) ? (R.Bottom += 2) : (R.Top -= 2);
            TRect Face = R;
            // With tabs on top, the extra pixel covers the frame line below the selected tab, so
            // tab and page look joined. For one row of height 20 the tab ends at 22, the frame
            // starts at 22, and the face reaches 23.
            if (Bottom(D)) Face.Top -= Sel ? 1 : 0;
            else Face.Bottom += Sel ? 1 : 0;
            FillRect(Dc, &Face, Back);
            // The side towards the pages gets no edge.
            DrawEdge(Dc, &Face, EDGE_RAISED, (Bottom(D) ? (BF_LEFT | BF_RIGHT | BF_BOTTOM) : (BF_LEFT | BF_TOP | BF_RIGHT)) | BF_SOFT);
        }
        // Taken from the stored rectangle and not the enlarged one, so the label does not move
        // when the tab is selected.
        TRect TR = T.Rect;
        if (D->Images && T.Image >= 0) {
            int CX, CY;
            ImageList_GetIconSize(D->Images, &CX, &CY);
            ImageList_Draw(D->Images, T.Image, Dc, TR.Left + 6, TR.Top + (TR.Height() - CY) / 2, ILD_TRANSPARENT);
            // The same icon width plus 3 that TabWidth added, which leaves the text centred in the
            // rest of the tab.
            TR.Left += CX + 3;
        }
        SetTextColor(Dc, Enabled ? TextColor : GetSysColor(COLOR_GRAYTEXT));
        DrawText(Dc, T.Text, &TR, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (Sel && D->Focused) {
            TRect F = T.Rect;
            InflateRect(&F, -3, -3);
            DrawFocusRect(Dc, &F);
        }
    }
    // Arrows when a single row does not fit.
    if (!(Style(D->Wnd) & TCS_MULTILINE) && !D->Tabs.empty() && (D->First > 0 || D->Tabs.back().Rect.Right > C.Right - 2)) {
        // The arrow squares are computed again in the mouse handler of TabProc. Both places must
        // use the same condition, size and position, or clicks will miss the painted arrows.
        const int S = TabHeight(D) - 4;
        TRect L = Bounds(C.Right - 2 * S, Bottom(D) ? C.Bottom - S - 2 : 2, S, S), Rt = L;
        OffsetRect(&Rt, S, 0);
        DrawFrameControl(Dc, &L, DFC_SCROLL, DFCS_SCROLLLEFT | (D->First > 0 ? 0u : UINT(DFCS_INACTIVE)));
        DrawFrameControl(Dc, &Rt, DFC_SCROLL, DFCS_SCROLLRIGHT);
    }
    // The font belongs to the window's state or the system, so it must not stay selected in a DC
    // that is about to be released or returned to the caller.
    SelectObject(Dc, OldFont);
    // Only a DC that came from BeginPaint is ended here; a given one stays with its caller.
    if (!Given) EndPaint(D->Wnd, &PS);
}

LRESULT TabProc(HWND W, UINT Msg, WPARAM WP, LPARAM LP) {
    if (Msg == WM_NCCREATE) {
        // The state exists from WM_NCCREATE to WM_NCDESTROY. Messages outside that span find no
        // entry and go to DefWindowProc.
        Tabs().Create(W);
        return DefWindowProc(W, Msg, WP, LP);
    }
    TTabData* D = Tabs().Get(W);
    if (!D) return DefWindowProc(W, Msg, WP, LP);
    // Held for the whole message, because handlers below notify the parent and then still read
    // D->Dead, even if the window was destroyed meanwhile.
    TUse Guard(D);
    switch (Msg) {
    case WM_NCDESTROY:
        Tabs().Remove(W);
        return DefWindowProc(W, Msg, WP, LP);
    // The client width decides where rows wrap, and the styles decide between rows, buttons and
    // the bottom position, so both need a new layout.
    case WM_SIZE:
    case WM_STYLECHANGED:
        Layout(D);
        InvalidateRect(W, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        D->Font = reinterpret_cast<HFONT>(WP);
        Layout(D);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(D->Font);
    // PaintTabs fills the whole client area itself; erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: PaintTabs(D, reinterpret_cast<HDC>(WP)); return 0;
    case WM_ENABLE: InvalidateRect(W, nullptr, TRUE); return 0;
    // Without this a dialog would use the arrow keys to move between controls, and WM_KEYDOWN
    // would not see them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        D->Focused = Msg == WM_SETFOCUS;
        InvalidateRect(W, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const TPoint P = LParamToPoint(LP);
        TRect C;
        GetClientRect(W, &C);
        // The scroll arrows of a single row.
        const int S = TabHeight(D) - 4;
        // Tested before the tabs, because the arrows are painted over them and a click there must
        // not select the tab underneath.
        if (!(Style(W) & TCS_MULTILINE) && !D->Tabs.empty() && (D->First > 0 || D->Tabs.back().Rect.Right > C.Right - 2)) {
            TRect L = Bounds(C.Right - 2 * S, Bottom(D) ? C.Bottom - S - 2 : 2, S, S), Rt = L;
            OffsetRect(&Rt, S, 0);
            if (PtInRect(L, P) || PtInRect(Rt, P)) {
                // Scrolls by one tab and leaves the selection alone. The condition above
                // guarantees at least one tab, so the upper limit is not below 0.
                D->First = std::clamp(D->First + (PtInRect(L, P) ? -1 : 1), 0, int(D->Tabs.size()) - 1);
                Layout(D);
                InvalidateRect(W, nullptr, TRUE);
                return 0;
            }
        }
        const int I = HitTab(D, P);
        if (I >= 0) {
            if (!(Style(W) & TCS_FOCUSNEVER) && (Style(W) & TCS_FOCUSONBUTTONDOWN) && GetFocus() != W) SetFocus(W);
            // SetFocus runs the focus handlers of other windows, which may have destroyed this
            // one.
            if (D->Dead) return 0;
            Choose(D, I);
            // Sent for a click on any tab, even if it was already selected or the change was
            // refused.
            if (!D->Dead) NotifyTab(D, NM_CLICK);
        }
        return 0;
    }
    case WM_RBUTTONUP:
        NotifyTab(D, NM_RCLICK);
        return D->Dead ? 0 : DefWindowProc(W, Msg, WP, LP);
    case WM_KEYDOWN: {
        // The key data follows the header directly; the parent gets a pointer to the header and
        // reads on from there. The braces zero the flags.
        struct {
            NMHDR hdr;
            WORD wVKey;
            UINT flags;
        } K{};
        K.wVKey = WORD(WP);
        NotifyParent(W, &K.hdr, TCN_KEYDOWN);
        if (D->Dead) return 0;
        if (WP == VK_LEFT || WP == VK_RIGHT) {
            Choose(D, std::clamp(D->Sel + (WP == VK_LEFT ? -1 : 1), 0, int(D->Tabs.size()) - 1));
            return 0;
        }
        return DefWindowProc(W, Msg, WP, LP);
    }
    case TCM_GETITEMCOUNT: return LRESULT(D->Tabs.size());
    case TCM_INSERTITEM: {
        const auto* It = reinterpret_cast<const TCITEM*>(LP);
        if (!It) return -1;
        TTab T;
        if (It->mask & TCIF_TEXT) T.Text = It->pszText;
        if (It->mask & TCIF_IMAGE) T.Image = It->iImage;
        if (It->mask & TCIF_PARAM) T.Param = It->lParam;
        // An index past the end appends and a negative one inserts at the front.
        const int I = std::clamp(int(WP), 0, int(D->Tabs.size()));
        D->Tabs.insert(D->Tabs.begin() + I, T);
        // Keeps the same tab selected: with Sel 2, an insert at 1 makes it 3. If nothing was
        // selected, tab 0 becomes the selection, without a notification to the parent.
        if (D->Sel >= I) ++D->Sel;
        if (D->Sel < 0) D->Sel = 0;
        Layout(D);
        InvalidateRect(W, nullptr, TRUE);
        return I;
    }
    case TCM_DELETEITEM: {
        const int I = int(WP);
        if (I < 0 || I >= int(D->Tabs.size())) return FALSE;
        D->Tabs.erase(D->Tabs.begin() + I);
        // Deleting the selected tab leaves no selection and picks no neighbour; a selection
        // further right moves down with its tab.
        if (D->Sel == I) D->Sel = -1;
        else if (D->Sel > I) --D->Sel;
        Layout(D);
        InvalidateRect(W, nullptr, TRUE);
        return TRUE;
    }
    case TCM_DELETEALLITEMS:
        D->Tabs.clear();
        D->Sel = D->Focus = -1;
        D->First = 0;
        Layout(D);
        InvalidateRect(W, nullptr, TRUE);
        return TRUE;
    case TCM_GETITEM:
    case TCM_SETITEM: {
        auto* It = reinterpret_cast<TCITEM*>(LP);
        const int I = int(WP);
        if (!It || I < 0 || I >= int(D->Tabs.size())) return FALSE;
        TTab& T = D->Tabs[size_t(I)];
        if (Msg == TCM_GETITEM) {
            if (It->mask & TCIF_TEXT) It->pszText = T.Text;
            if (It->mask & TCIF_IMAGE) It->iImage = T.Image;
            if (It->mask & TCIF_PARAM) It->lParam = T.Param;
        } else {
            if (It->mask & TCIF_TEXT) T.Text = It->pszText;
            if (It->mask & TCIF_IMAGE) T.Image = It->iImage;
            if (It->mask & TCIF_PARAM) T.Param = It->lParam;
            Layout(D);
            InvalidateRect(W, nullptr, TRUE);
        }
        return TRUE;
    }
    case TCM_GETCURSEL: return D->Sel;
    case TCM_SETCURSEL: {
        const int Old = D->Sel;
        const int I = int(intptr_t(WP));
        // -1 is a valid request and clears the selection. Unlike Choose, this path neither asks
        // nor notifies the parent.
        if (I < -1 || I >= int(D->Tabs.size())) return -1;
        D->Sel = D->Focus = I;
        Layout(D);
        InvalidateRect(W, nullptr, TRUE);
        return Old;
    }
    case TCM_GETCURFOCUS: return D->Focus;
    // Goes through Choose, so the parent is asked and can refuse, as for a click.
    case TCM_SETCURFOCUS: Choose(D, int(WP)); return 0;
    case TCM_GETITEMRECT: {
        const int I = int(WP);
        if (!LP || I < 0 || I >= int(D->Tabs.size())) return FALSE;
        *reinterpret_cast<TRect*>(LP) = D->Tabs[size_t(I)].Rect;
        return TRUE;
    }
    case TCM_HITTEST: {
        auto* H = reinterpret_cast<TCHITTESTINFO*>(LP);
        if (!H) return -1;
        const int I = HitTab(D, H->pt);
        H->flags = I < 0 ? TCHT_NOWHERE : TCHT_ONITEM;
        return I;
    }
    case TCM_ADJUSTRECT: {
        auto* R = reinterpret_cast<TRect*>(LP);
        if (!R) return 0;
        TRect C;
        GetClientRect(W, &C);
        const TRect Disp = DisplayRect(D);
        // Only the margins between client area and display area are applied, so the rectangle may
        // have any size. With one row of height 20 on top and no button style, the top margin is
        // 26: a display top of 26 becomes 0 here, and 0 becomes 26 in the other branch.
        if (WP) {
            // From a display area to the window that has it.
            R->Left -= Disp.Left - C.Left, R->Top -= Disp.Top - C.Top;
            R->Right += C.Right - Disp.Right, R->Bottom += C.Bottom - Disp.Bottom;
        } else {
            R->Left += Disp.Left - C.Left, R->Top += Disp.Top - C.Top;
            R->Right -= C.Right - Disp.Right, R->Bottom -= C.Bottom - Disp.Bottom;
        }
        return 0;
    }
    case TCM_SETIMAGELIST: {
        HIMAGELIST Old = D->Images;
        D->Images = reinterpret_cast<HIMAGELIST>(LP);
        Layout(D);
        InvalidateRect(W, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(Old);
    }
    case TCM_GETIMAGELIST: return reinterpret_cast<LRESULT>(D->Images);
    case TCM_GETROWCOUNT: return D->Rows;
    case TCM_SETITEMSIZE: {
        // The old size has to be measured before FixedSize changes. The width is that of an empty
        // tab without an image.
        const TSize Old(TabWidth(D, TTab()), TabHeight(D));
        D->FixedSize = TSize(LOWORD(uintptr_t(LP)), HIWORD(uintptr_t(LP)));
        Layout(D);
        InvalidateRect(W, nullptr, TRUE);
        return MAKELRESULT(Old.cx, Old.cy);
    }
    default: return DefWindowProc(W, Msg, WP, LP);
    }
}

// ---- Progress bar ----

struct TProgressData : TBaseData {
    // Min <= Max and Pos between them hold after each message; SetPos depends on this, as
    // std::clamp needs ordered limits.
    int Min = 0, Max = 100, Pos = 0, Step = 10;
    COLORREF Bar = CLR_DEFAULT_BAR;
    // The high byte is set, which RGB() never produces, so the marker cannot be mistaken for a
    // real colour.
    static constexpr COLORREF CLR_DEFAULT_BAR = 0xFF000000;
};

TStateTable<TProgressData>& Progress() {
    static TStateTable<TProgressData> T;
    return T;
}

void PaintProgress(TProgressData* D) {
    PAINTSTRUCT PS;
    HDC Dc = BeginPaint(D->Wnd, &PS);
    if (!Dc) return;
    TRect C;
    GetClientRect(D->Wnd, &C);
    FillSys(Dc, C, COLOR_BTNFACE);
    TRect E = C;
    DrawEdge(Dc, &E, BDR_SUNKENOUTER, BF_RECT);
    InflateRect(&E, -2, -2);
    const bool Vert = (Style(D->Wnd) & PBS_VERTICAL) != 0;
    const int Len = Vert ? E.Height() : E.Width();
    // At least 1, so an empty range with Min equal to Max does not divide by zero and paints an
    // empty bar.
    const int Range = std::max(1, D->Max - D->Min);
    // MulDiv keeps a 64-bit product and rounds to the nearest pixel. Position 33 of 0 to 100 on a
    // length of 200 fills 66.
    const int Filled = MulDiv(Len, std::clamp(D->Pos - D->Min, 0, Range), Range);
    HBRUSH B = D->Bar == TProgressData::CLR_DEFAULT_BAR ? GetSysColorBrush(COLOR_HIGHLIGHT) : CreateSolidBrush(D->Bar);
    if (Style(D->Wnd) & PBS_SMOOTH) {
        // A vertical bar grows upwards from the bottom.
        TRect F = Vert ? TRect(E.Left, E.Bottom - Filled, E.Right, E.Bottom) : TRect(E.Left, E.Top, E.Left + Filled, E.Bottom);
        FillRect(Dc, &F, B);
    } else {
        // Blocks two thirds as wide as the bar is high, with a gap between them.
        const int Block = std::max(2, ((Vert ? E.Width() : E.Height()) * 2) / 3);
        // A block is drawn whole once its start lies before Filled, so the bar may run a little
        // past the exact position. With blocks of 8 and Filled 25, blocks start at 0, 10 and 20
        // and the last ends at 28.
        for (int P = 0; P < Filled; P += Block + 2) {
            // The last block is cut off at the end of the bar.
            const int L = std::min(Block, Len - P);
            TRect F = Vert ? TRect(E.Left, E.Bottom - P - L, E.Right, E.Bottom - P) : TRect(E.Left + P, E.Top, E.Left + P + L, E.Bottom);
            FillRect(Dc, &F, B);
        }
    }
    // Only a brush created above is deleted; the system brush is shared and stays.
    if (D->Bar != TProgressData::CLR_DEFAULT_BAR) DeleteObject(B);
    EndPaint(D->Wnd, &PS);
}

LRESULT ProgressProc(HWND W, UINT Msg, WPARAM WP, LPARAM LP) {
    if (Msg == WM_NCCREATE) {
        Progress().Create(W);
        return DefWindowProc(W, Msg, WP, LP);
    }
    TProgressData* D = Progress().Get(W);
    if (!D) return DefWindowProc(W, Msg, WP, LP);
    TUse Guard(D);
    // Clamps to the range and returns the previous position, which is the result of the messages
    // that use it. An unchanged position causes no repaint.
    auto SetPos = [&](int P) {
        const int Old = D->Pos;
        D->Pos = std::clamp(P, D->Min, D->Max);
        if (D->Pos != Old) InvalidateRect(W, nullptr, FALSE);
        return Old;
    };
    switch (Msg) {
    case WM_NCDESTROY:
        Progress().Remove(W);
        return DefWindowProc(W, Msg, WP, LP);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: PaintProgress(D); return 0;
    case WM_SIZE: InvalidateRect(W, nullptr, FALSE); return 0;
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
        const LRESULT Old = MAKELRESULT(D->Min, D->Max);
        // The packed form carries two unsigned 16-bit limits, 0 to 65535; the 32-bit form also
        // takes negative ones.
        if (Msg == PBM_SETRANGE) D->Min = LOWORD(uintptr_t(LP)), D->Max = HIWORD(uintptr_t(LP));
        else D->Min = int(intptr_t(WP)), D->Max = int(LP);
        // Limits given in reverse are swapped, because the clamp on the next line needs them in
        // order.
        if (D->Max < D->Min) std::swap(D->Min, D->Max);
        D->Pos = std::clamp(D->Pos, D->Min, D->Max);
        InvalidateRect(W, nullptr, FALSE);
        return Old;
    }
    case PBM_GETRANGE: return WP ? D->Min : D->Max;
    case PBM_SETPOS: return SetPos(int(intptr_t(WP)));
    case PBM_GETPOS: return D->Pos;
    // Stops at the ends of the range, whereas PBM_STEPIT wraps.
    case PBM_DELTAPOS: return SetPos(D->Pos + int(intptr_t(WP)));
    case PBM_SETSTEP: {
        const int Old = D->Step;
        D->Step = int(intptr_t(WP));
        return Old;
    }
    case PBM_STEPIT: {
        // Past the end it starts again from the beginning.
        int P = D->Pos + D->Step;
        // The overshoot is carried over: with 0 to 100, position 95 and step 10, 105 becomes 5. A
        // negative step wraps the other way, so 5 with step -10 becomes 95. A step longer than the
        // range can still land outside, and SetPos clamps it.
        if (P > D->Max) P = D->Min + (P - D->Max);
        if (P < D->Min) P = D->Max - (D->Min - P);
        return SetPos(P);
    }
    case PBM_SETBARCOLOR: {
        const COLORREF Old = D->Bar;
        D->Bar = COLORREF(LP);
        InvalidateRect(W, nullptr, FALSE);
        return LRESULT(Old);
    }
    default: return DefWindowProc(W, Msg, WP, LP);
    }
}

// ---- Status bar ----

struct TStatusPart {
    QString Text;
    UINT Flags = 0;
};

struct TStatusData : TBaseData {
    // Has the same length as Parts, since PartRect uses a part's index here. SB_SETPARTS changes
    // both together.
    std::vector<int> Rights{-1};  // right edge of each part, -1: to the end
    std::vector<TStatusPart> Parts{TStatusPart()};
    bool Simple = false;
    // Kept apart from Parts, so their texts are still there when simple mode ends.
    TStatusPart SimplePart;
    int MinHeight = 0;
};

TStateTable<TStatusData>& Status() {
    static TStateTable<TStatusData> T;
    return T;
}

TRect PartRect(const TStatusData* D, int I) {
    TRect C;
    GetClientRect(D->Wnd, &C);
    if (D->Simple || I == int(SB_SIMPLEID)) return TRect(C.Left, C.Top + 2, C.Right, C.Bottom);
    // A part starts 2 pixels after the previous one's right edge. Edges 100, 200, -1 in a width of
    // 300 give 0 to 100, 102 to 200 and 202 to 300. After a part that runs to the end, the next
    // one is empty.
    const int Left = I == 0 ? 0 : (D->Rights[size_t(I - 1)] < 0 ? C.Right : D->Rights[size_t(I - 1)] + 2);
    const int Right = D->Rights[size_t(I)] < 0 ? C.Right : D->Rights[size_t(I)];
    // Edges that do not ascend give an empty part, not a rectangle with its sides reversed.
    return TRect(Left, C.Top + 2, std::max(Left, Right), C.Bottom);
}

void PaintStatus(TStatusData* D) {
    PAINTSTRUCT PS;
    HDC Dc = BeginPaint(D->Wnd, &PS);
    if (!Dc) return;
    TRect C;
    GetClientRect(D->Wnd, &C);
    FillSys(Dc, C, COLOR_BTNFACE);
    HGDIOBJ Old = SelectObject(Dc, reinterpret_cast<HGDIOBJ>(FontOf(D)));
    SetBkMode(Dc, TRANSPARENT);
    SetTextColor(Dc, GetSysColor(COLOR_BTNTEXT));
    // R is a copy, as it is shrunk for the text after the border has been drawn.
    auto Part = [&](const TStatusPart& P, TRect R, int Index) {
        if (!(P.Flags & SBT_NOBORDERS)) {
            TRect E = R;
            DrawEdge(Dc, &E, (P.Flags & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
        }
        InflateRect(&R, -2, -1);
        if (P.Flags & SBT_OWNERDRAW) {
            // The owner paints the part.
            DRAWITEMSTRUCT DI;
            DI.CtlID = UINT(GetWindowLongPtr(D->Wnd, GWLP_ID));
            DI.itemID = UINT(Index);
            DI.itemAction = ODA_DRAWENTIRE;
            DI.hwndItem = D->Wnd;
            DI.hDC = Dc;
            DI.rcItem = R;
            // The owner may change the font, colours or clipping; restoring the DC keeps that from
            // reaching the parts painted next.
            int Saved = SaveDC(Dc);
            if (HWND Parent = GetParent(D->Wnd)) SendMessage(Parent, WM_DRAWITEM, DI.CtlID, reinterpret_cast<LPARAM>(&DI));
            RestoreDC(Dc, Saved);
            return;
        }
        // Tabs in the text centre or right-align what follows them.
        QString S = P.Text;
        UINT Align = DT_LEFT;
        // Two tabs must be tested before one, since a text that starts with two also starts with
        // one. The tabs themselves are not drawn.
        if (S.startsWith(QLatin1String("\t\t"))) S = S.mid(2), Align = DT_RIGHT;
        else if (S.startsWith(QLatin1Char('\t'))) S = S.mid(1), Align = DT_CENTER;
        DrawText(Dc, S, &R, Align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    };
    if (D->Simple) Part(D->SimplePart, PartRect(D, int(SB_SIMPLEID)), int(SB_SIMPLEID));
    else
        for (size_t I = 0; I < D->Parts.size() && !D->Dead; ++I) Part(D->Parts[I], PartRect(D, int(I)), int(I));
    if (D->Dead) return;
    // Painted after the parts, as it lies over the corner of the last one.
    if (Style(D->Wnd) & SBARS_SIZEGRIP) {
        const int S = GetSystemMetrics(SM_CXVSCROLL);
        TRect G = Bounds(C.Right - S, C.Bottom - S, S, S);
        DrawFrameControl(Dc, &G, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    }
    SelectObject(Dc, Old);
    EndPaint(D->Wnd, &PS);
}

LRESULT StatusProc(HWND W, UINT Msg, WPARAM WP, LPARAM LP) {
    if (Msg == WM_NCCREATE) {
        Status().Create(W);
        return DefWindowProc(W, Msg, WP, LP);
    }
    TStatusData* D = Status().Get(W);
    if (!D) return DefWindowProc(W, Msg, WP, LP);
    TUse Guard(D);
    switch (Msg) {
    case WM_NCDESTROY:
        Status().Remove(W);
        return DefWindowProc(W, Msg, WP, LP);
    case WM_SETFONT:
        D->Font = reinterpret_cast<HFONT>(WP);
        InvalidateRect(W, nullptr, FALSE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(D->Font);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: PaintStatus(D); return 0;
    case WM_SIZE: InvalidateRect(W, nullptr, FALSE); return 0;
    case WM_NCHITTEST: {
        // The size grip sizes the form.
        if (Style(W) & SBARS_SIZEGRIP) {
            // The message brings screen coordinates, so they are converted before comparing with
            // the client area. The square has the size of the painted grip: with S 17 in a client
            // area of 400 by 22, it starts at X 383 and Y 5.
            TPoint P = LParamToPoint(LP);
            ScreenToClient(W, &P);
            TRect C;
            GetClientRect(W, &C);
            const int S = GetSystemMetrics(SM_CXVSCROLL);
            if (P.X >= C.Right - S && P.Y >= C.Bottom - S) return HTBOTTOMRIGHT;
        }
        return DefWindowProc(W, Msg, WP, LP);
    }
    case SB_SETPARTS: {
        const int N = std::clamp(int(WP), 1, 256);
        const int* Edges = reinterpret_cast<const int*>(LP);
        if (!Edges) return FALSE;
        D->Rights.assign(Edges, Edges + N);
        // Parts that remain keep their text and flags, new ones start blank, and surplus ones are
        // dropped.
        D->Parts.resize(size_t(N));
        InvalidateRect(W, nullptr, FALSE);
        return TRUE;
    }
    case SB_GETPARTS: {
        int* Out = reinterpret_cast<int*>(LP);
        // Copies no more edges than the sender has room for or the bar has parts. The full count
        // is returned either way, so a null LP can be used to ask for it.
        for (int I = 0; Out && I < int(WP) && I < int(D->Rights.size()); ++I) Out[I] = D->Rights[size_t(I)];
        return LRESULT(D->Rights.size());
    }
    case SB_SETTEXT: {
        // The low byte is the part and the next byte holds the drawing flags: 0x0102 means part 2
        // with SBT_NOBORDERS.
        const int I = int(WP & 0xFF);
        TStatusPart* P = I == int(SB_SIMPLEID) ? &D->SimplePart : (I < int(D->Parts.size()) ? &D->Parts[size_t(I)] : nullptr);
        if (!P) return FALSE;
        // LP points to a QString, not to a character buffer. The text is copied, and null clears
        // it.
        P->Text = LP ? *reinterpret_cast<const QString*>(LP) : QString();
        P->Flags = UINT(WP & 0xFF00);
        TRect R = PartRect(D, I);
        InvalidateRect(W, &R, FALSE);
        return TRUE;
    }
    case SB_GETTEXT:
    case SB_GETTEXTLENGTH: {
        const int I = int(WP);
        const TStatusPart* P = I == int(SB_SIMPLEID) ? &D->SimplePart : (I < int(D->Parts.size()) ? &D->Parts[size_t(I)] : nullptr);
        if (!P) return 0;
        if (Msg == SB_GETTEXT && LP) *reinterpret_cast<QString*>(LP) = P->Text;
        // Length in the low word, flags in the high word: a text of 5 characters with
        // SBT_NOBORDERS gives 5 and 0x0100.
        return MAKELRESULT(P->Text.length(), P->Flags);
    }
    case SB_SIMPLE:
        D->Simple = WP != 0;
        InvalidateRect(W, nullptr, FALSE);
        return 0;
    case SB_ISSIMPLE: return D->Simple;
    case SB_GETRECT: {
        if (!LP) return FALSE;
        *reinterpret_cast<TRect*>(LP) = PartRect(D, int(WP));
        return TRUE;
    }
    case SB_SETMINHEIGHT: D->MinHeight = int(WP); return 0;
    case SB_GETBORDERS: {
        int* B = reinterpret_cast<int*>(LP);
        // Side border, top border and gap between parts. These must match the offsets used in
        // PartRect.
        if (B) B[0] = 0, B[1] = 2, B[2] = 2;
        return TRUE;
    }
    default: return DefWindowProc(W, Msg, WP, LP);
    }
}
}  // namespace


// CS_DBLCLKS turns the second of two quick clicks into WM_LBUTTONDBLCLK. TabProc treats that as a
// normal press, so fast clicks on the scroll arrows all count.
void RegisterTabControlClass() { RegisterControlClass(WC_TABCONTROL, CS_DBLCLKS, TabProc); }
void RegisterProgressClass() { RegisterControlClass(PROGRESS_CLASS, 0, ProgressProc); }
void RegisterStatusBarClass() { RegisterControlClass(STATUSCLASSNAME, CS_DBLCLKS, StatusProc); }
