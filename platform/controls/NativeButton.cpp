// The BUTTON window class: push buttons (default or not), check boxes (two and three states), radio
// buttons, group boxes and owner-drawn buttons, pressed by the mouse or Space, answering BM_* and sending
// BN_* to the parent.
#include "platform/controls/NativeSupport.h"

#include <algorithm>

namespace {
using namespace Native;

// State kept for each button window. Pushed is only how the button looks; a click also needs the
// release that ends a mouse hold (Tracking) or a Space hold (SpaceDown), and Pushed at that moment
// decides whether it counts.
struct TButtonData : TBaseData {
    UINT Check = BST_UNCHECKED;
    bool Pushed = false;     // drawn pressed (mouse held inside, Space held, BM_SETSTATE)
    bool Tracking = false;   // the mouse holds the button
    bool SpaceDown = false;
    bool Focused = false;
    bool Double = false;     // the press was a double click
};

// A local static is built on first use, so the table does not depend on the start-up order of
// other globals.
TStateTable<TButtonData>& Table() {
    static TStateTable<TButtonData> T;
    return T;
}

// The button types are numbers under BS_TYPEMASK, not separate flags, so they are compared whole
// with ==.
DWORD Type(HWND W) { return Style(W) & BS_TYPEMASK; }
bool IsPush(HWND W) { return Type(W) == BS_PUSHBUTTON || Type(W) == BS_DEFPUSHBUTTON; }
bool IsRadio(HWND W) { return Type(W) == BS_RADIOBUTTON || Type(W) == BS_AUTORADIOBUTTON; }
bool IsGroup(HWND W) { return Type(W) == BS_GROUPBOX; }
bool IsOwnerDraw(HWND W) { return Type(W) == BS_OWNERDRAW; }

// Does nothing when the state is unchanged, so repeated mouse moves cause no extra repaint or
// notification. With BS_NOTIFY the parent's code runs in here and may destroy the button, which is
// why callers test D->Dead before going on.
void SetPushed(TButtonData* D, bool Value) {
    if (D->Pushed == Value) return;
    D->Pushed = Value;
    InvalidateRect(D->Wnd, nullptr, FALSE);
    if (Style(D->Wnd) & BS_NOTIFY) NotifyParent(D->Wnd, Value ? BN_HILITE : BN_UNHILITE);
}

// Stores a check state after fitting it to the button type. A value above BST_INDETERMINATE
// becomes BST_CHECKED, and BST_INDETERMINATE itself becomes BST_CHECKED unless the type has three
// states: BM_SETCHECK with 2 on a BS_AUTOCHECKBOX stores 1. The parent is not told; that is left
// to Clicked.
void SetCheck(TButtonData* D, UINT Value) {
    if (Value > BST_INDETERMINATE) Value = BST_CHECKED;
    if (Value == BST_INDETERMINATE && Type(D->Wnd) != BS_3STATE && Type(D->Wnd) != BS_AUTO3STATE) Value = BST_CHECKED;
    if (D->Check == Value) return;
    D->Check = Value;
    // A checked radio button is a tab stop of its group.
    if (IsRadio(D->Wnd) && Type(D->Wnd) == BS_AUTORADIOBUTTON) {
        LONG S = GetWindowLong(D->Wnd, GWL_STYLE);
        // The tab stop moves with the check mark, so Tab enters the group at the chosen button.
        SetWindowLong(D->Wnd, GWL_STYLE, Value ? (S | LONG(WS_TABSTOP)) : (S & ~LONG(WS_TABSTOP)));
    }
    InvalidateRect(D->Wnd, nullptr, FALSE);
}

// The automatic radio buttons of W's group (between WS_GROUP marks among its siblings), W excluded.
std::vector<HWND> RadioGroup(HWND W) {
    // The siblings are listed in z-order, which is the order that gives WS_GROUP its meaning. From
    // W the search goes back to the nearest window with WS_GROUP (W itself may be it) or to the
    // first sibling, then forward to the next mark. With A(group), B, C, D(group), the group of C
    // gives A and B.
    std::vector<HWND> Siblings;
    for (HWND C = GetWindow(W, GW_HWNDFIRST); C; C = GetWindow(C, GW_HWNDNEXT)) Siblings.push_back(C);
    auto It = std::find(Siblings.begin(), Siblings.end(), W);
    if (It == Siblings.end()) return {};
    auto Start = It;
    while (Start != Siblings.begin() && !(Style(*Start) & WS_GROUP)) --Start;
    std::vector<HWND> Group;
    for (auto I = Start; I != Siblings.end(); ++I) {
        if (I != Start && (Style(*I) & WS_GROUP)) break;
        // The class name is compared too, because the low style bits mean something else in
        // windows of other classes.
        if (*I != W && Type(*I) == BS_AUTORADIOBUTTON && GetClassName(*I) == GetClassName(W)) Group.push_back(*I);
    }
    return Group;
}

// A completed press: automatic styles change their state, then the parent hears BN_CLICKED.
void Clicked(TButtonData* D) {
    // Reached from a mouse release, a Space release, WM_CHAR and BM_CLICK. The new state is stored
    // before BN_CLICKED, so a parent that asks with BM_GETCHECK in its handler sees the result.
    // Types without automatic behaviour keep their state and leave the change to the parent. The
    // notification comes last, so D is not touched after the parent's code has run.
    const HWND W = D->Wnd;
    switch (Type(W)) {
    case BS_AUTOCHECKBOX: SetCheck(D, D->Check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); break;
    case BS_AUTO3STATE:
        // The cycle is unchecked, checked, indeterminate, then unchecked again (0, 1, 2, 0).
        SetCheck(D, D->Check == BST_UNCHECKED ? BST_CHECKED : D->Check == BST_CHECKED ? BST_INDETERMINATE : BST_UNCHECKED);
        break;
    case BS_AUTORADIOBUTTON:
        // The others are cleared first, by message, so each one updates its own tab stop and
        // repaints. Those messages can run other code, hence the test of D->Dead before this
        // button is checked.
        for (HWND O : RadioGroup(W)) SendMessage(O, BM_SETCHECK, BST_UNCHECKED, 0);
        if (D->Dead) return;
        SetCheck(D, BST_CHECKED);
        break;
    default: break;
    }
    NotifyParent(W, BN_CLICKED);
}

// Draws with the text colour already set in Dc when enabled; a disabled caption replaces that
// colour with the two embossing colours. R is a copy, so the caller's rectangle does not move.
void DrawCaption(HDC Dc, const QString& Text, TRect R, UINT Format, bool Enabled) {
    SetBkMode(Dc, TRANSPARENT);
    if (!Enabled) {
        // Embossed: the highlight one pixel down and right, then the shadow.
        OffsetRect(&R, 1, 1);
        SetTextColor(Dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawText(Dc, Text, &R, Format);
        OffsetRect(&R, -1, -1);
        SetTextColor(Dc, GetSysColor(COLOR_BTNSHADOW));
    }
    DrawText(Dc, Text, &R, Format);
}

// Draws the whole button in one of four ways: by the parent (owner-drawn), as a push button, as a
// group box, or as a box with a caption. BS_PUSHLIKE sends check boxes and radio buttons down the
// push button path.
void Paint(TButtonData* D) {
    PAINTSTRUCT PS;
    HDC Dc = BeginPaint(D->Wnd, &PS);
    if (!Dc) return;
    const HWND W = D->Wnd;
    const DWORD S = Style(W);
    const bool Enabled = IsWindowEnabled(W);
    TRect C;
    GetClientRect(W, &C);
    const QString Text = GetWindowText(W);
    HGDIOBJ OldFont = SelectObject(Dc, reinterpret_cast<HGDIOBJ>(FontOf(D)));
    if (IsOwnerDraw(W)) {
        DRAWITEMSTRUCT DI;
        DI.CtlType = ODT_BUTTON;
        DI.CtlID = UINT(GetWindowLongPtr(W, GWLP_ID));
        // Each repaint asks the parent for a complete drawing; pressed, focused and disabled
        // travel together in itemState instead of as separate draw actions.
        DI.itemAction = ODA_DRAWENTIRE;
        DI.itemState = (D->Pushed ? UINT(ODS_SELECTED) : 0u) | (D->Focused ? UINT(ODS_FOCUS) : 0u) |
                       (Enabled ? 0u : UINT(ODS_DISABLED));
        DI.hwndItem = W;
        DI.hDC = Dc;
        DI.rcItem = C;
        if (HWND P = GetParent(W)) SendMessage(P, WM_DRAWITEM, DI.CtlID, reinterpret_cast<LPARAM>(&DI));
        if (D->Dead) return;
    } else if (IsPush(W) || (S & BS_PUSHLIKE)) {
        HBRUSH Back = ControlColor(W, Dc, WM_CTLCOLORBTN, COLOR_BTNFACE, COLOR_BTNTEXT);
        // Read straight after ControlColor, so a text colour set in the DC there is kept for the
        // caption.
        const COLORREF TextColor = GetTextColor(Dc);
        FillRect(Dc, &C, Back);
        TRect R = C;
        const bool Default = Type(W) == BS_DEFPUSHBUTTON;
        // A push-like check box or radio button stays down while it is checked, not just while it
        // is pressed.
        const bool Down = D->Pushed || ((S & BS_PUSHLIKE) && D->Check == BST_CHECKED);
        // A default or focused button gives its outermost pixel to a dark frame, and the button
        // face is drawn one pixel further in.
        if (Default || D->Focused) {
            FrameRect(Dc, &R, GetSysColorBrush(COLOR_WINDOWFRAME));
            InflateRect(&R, -1, -1);
        }
        if (Down && (Default || D->Focused)) {
            FrameRect(Dc, &R, GetSysColorBrush(COLOR_BTNSHADOW));
        } else {
            TRect F = R;
            DrawFrameControl(Dc, &F, DFC_BUTTON, DFCS_BUTTONPUSH | (Down ? UINT(DFCS_PUSHED) : 0u) | ((S & BS_FLAT) ? UINT(DFCS_FLAT) : 0u));
        }
        // The caption is placed from the full client area, not from the shrunken R, so it does not
        // jump when the frame appears. It moves one pixel right and down while the button is down.
        TRect T = C;
        if (Down) OffsetRect(&T, 1, 1);
        SetTextColor(Dc, TextColor);
        UINT Fmt = DT_CENTER | DT_VCENTER | ((S & BS_MULTILINE) ? UINT(DT_WORDBREAK) : UINT(DT_SINGLELINE));
        // BS_CENTER is the BS_LEFT and BS_RIGHT bits together, so the masked value must equal one
        // of them exactly. Neither bit or both bits leave the caption centred.
        if ((S & BS_CENTER) == BS_LEFT) Fmt = (Fmt & ~UINT(DT_CENTER)) | DT_LEFT;
        else if ((S & BS_CENTER) == BS_RIGHT) Fmt = (Fmt & ~UINT(DT_CENTER)) | DT_RIGHT;
        DrawCaption(Dc, Text, T, Fmt, Enabled);
        if (D->Focused) {
            TRect Fc = C;
            InflateRect(&Fc, -4, -4);
            DrawFocusRect(Dc, &Fc);
        }
    } else if (IsGroup(W)) {
        HBRUSH Back = ControlColor(W, Dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE, COLOR_WINDOWTEXT);
        const COLORREF TextColor = GetTextColor(Dc);
        FillRect(Dc, &C, Back);
        TEXTMETRIC TM;
        GetTextMetrics(Dc, &TM);
        // The frame starts half a text line down, so its top edge runs through the middle of the
        // caption: with a text height of 16 it starts at 8.
        TRect Frame(C.Left, C.Top + TM.tmHeight / 2, C.Right, C.Bottom);
        DrawEdge(Dc, &Frame, EDGE_ETCHED, BF_RECT);
        if (!Text.isEmpty()) {
            TRect T(0, 0, 0, 0);
            DrawText(Dc, Text, &T, DT_CALCRECT | DT_SINGLELINE);
            // The caption's background is filled over the frame to leave a gap in the line, with
            // two pixels to spare on each side. A text 40 wide clears x from 8 to 52 and is drawn
            // from 10.
            T = Bounds(8, C.Top, T.Width() + 4, TM.tmHeight);
            FillRect(Dc, &T, Back);
            SetTextColor(Dc, TextColor);
            TRect Tx = T;
            Tx.Left += 2;
            DrawCaption(Dc, Text, Tx, DT_LEFT | DT_SINGLELINE, Enabled);
        }
    } else {
        // Check box or radio button: the box beside the caption.
        HBRUSH Back = ControlColor(W, Dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE, COLOR_WINDOWTEXT);
        const COLORREF TextColor = GetTextColor(Dc);
        FillRect(Dc, &C, Back);
        const int Box = 13;
        const bool Right = (S & BS_LEFTTEXT) != 0;
        // Centres the box vertically: in a client height of 17 the 13-pixel box starts 2 pixels
        // down.
        const int Y = C.Top + (C.Height() - Box) / 2;
        TRect B = Right ? Bounds(C.Right - Box, Y, Box, Box) : Bounds(C.Left, Y, Box, Box);
        UINT State = IsRadio(W) ? UINT(DFCS_BUTTONRADIO) : UINT(DFCS_BUTTONCHECK);
        if (D->Check == BST_CHECKED) State |= DFCS_CHECKED;
        // The third state needs both flags: DFCS_BUTTON3STATE picks the three-state look and
        // DFCS_CHECKED puts the mark in it.
        if (D->Check == BST_INDETERMINATE) State |= DFCS_BUTTON3STATE | DFCS_CHECKED;
        if (D->Pushed) State |= DFCS_PUSHED;
        if (!Enabled) State |= DFCS_INACTIVE;
        if (S & BS_FLAT) State |= DFCS_FLAT;
        DrawFrameControl(Dc, &B, DFC_BUTTON, State);
        TRect T = Right ? TRect(C.Left, C.Top, B.Left - 4, C.Bottom) : TRect(B.Right + 4, C.Top, C.Right, C.Bottom);
        SetTextColor(Dc, TextColor);
        UINT Fmt = DT_VCENTER | ((S & BS_MULTILINE) ? UINT(DT_WORDBREAK) : UINT(DT_SINGLELINE)) | (Right ? UINT(DT_RIGHT) : UINT(DT_LEFT));
        DrawCaption(Dc, Text, T, Fmt, Enabled);
        if (D->Focused && !Text.isEmpty()) {
            TRect F = T;
            // Only the width and height of the measured text are used. The focus rectangle is then
            // placed around the text one pixel out, centred in T and held to the side the text is
            // aligned to. With T 20 high and text 14 high, it runs from 2 to 18 below T.Top.
            DrawText(Dc, Text, &F, DT_CALCRECT | Fmt);
            const int H = F.Height();
            F = Right ? TRect(T.Right - F.Width() - 1, T.Top + (T.Height() - H) / 2 - 1, T.Right + 1, T.Top + (T.Height() - H) / 2 + H + 1)
                      : TRect(T.Left - 1, T.Top + (T.Height() - H) / 2 - 1, T.Left + F.Width() + 1, T.Top + (T.Height() - H) / 2 + H + 1);
            DrawFocusRect(Dc, &F);
        }
    }
    SelectObject(Dc, OldFont);
    EndPaint(W, &PS);
}

// The window procedure of the button class. State exists from WM_NCCREATE to WM_NCDESTROY; a
// message outside that span finds no entry and gets the default handling.
LRESULT ButtonProc(HWND W, UINT Msg, WPARAM WP, LPARAM LP) {
    if (Msg == WM_NCCREATE) {
        Table().Create(W);
        return DefWindowProc(W, Msg, WP, LP);
    }
    TButtonData* D = Table().Get(W);
    if (!D) return DefWindowProc(W, Msg, WP, LP);
    // Handlers read D->Dead after calls that may destroy the window, so D has to stay readable
    // until the handler returns. The guard covers the whole message for that reason.
    TUse Guard(D);
    switch (Msg) {
    case WM_NCDESTROY:
        Table().Remove(W);
        return DefWindowProc(W, Msg, WP, LP);
    case WM_SETFONT:
        D->Font = reinterpret_cast<HFONT>(WP);
        if (LP) InvalidateRect(W, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(D->Font);
    // Reports the background as erased, because Paint fills the client area itself (or leaves it
    // to the parent of an owner-drawn button). Erasing first would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(D); return 0;
    case WM_ENABLE: InvalidateRect(W, nullptr, TRUE); return 0;
    case WM_SETTEXT: {
        // The default handler stores the new text, so it must run before the repaint is asked for.
        LRESULT R = DefWindowProc(W, Msg, WP, LP);
        InvalidateRect(W, nullptr, TRUE);
        return R;
    }
    case WM_NCHITTEST:
        // A group box lets the mouse through to the windows below.
        if (IsGroup(W)) return HTTRANSPARENT;
        return DefWindowProc(W, Msg, WP, LP);
    case WM_GETDLGCODE:
        if (IsGroup(W)) return DLGC_STATIC;
        if (IsRadio(W)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        // The dialog manager uses these codes to move the default-button look between push buttons
        // as the focus moves.
        if (IsPush(W)) return DLGC_BUTTON | (Type(W) == BS_DEFPUSHBUTTON ? UINT(DLGC_DEFPUSHBUTTON) : UINT(DLGC_UNDEFPUSHBUTTON));
        return DLGC_BUTTON;
    case WM_SETFOCUS:
        D->Focused = true;
        InvalidateRect(W, nullptr, FALSE);
        if (Style(W) & BS_NOTIFY) NotifyParent(W, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        D->Focused = false;
        // Losing the focus while Space is held cancels the press. With SpaceDown cleared, a later
        // WM_KEYUP is not taken as a click.
        if (D->SpaceDown) {
            D->SpaceDown = false;
            SetPushed(D, false);
        }
        // Releasing the capture sends WM_CAPTURECHANGED to this window, and that handler ends the
        // mouse hold and lifts the button.
        if (D->Tracking && GetCapture() == W) ReleaseCapture();
        InvalidateRect(W, nullptr, FALSE);
        if (!D->Dead && (Style(W) & BS_NOTIFY)) NotifyParent(W, BN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDBLCLK:
        // The second press of a double click is reported first and then handled as an ordinary
        // press, so releasing it inside gives BN_CLICKED as well.
        if (IsRadio(W) || IsOwnerDraw(W) || (Style(W) & BS_NOTIFY)) {
            NotifyParent(W, BN_DOUBLECLICKED);
            if (D->Dead) return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (IsGroup(W)) return 0;
        // The focus is taken before the hold begins, because the focus messages may run code that
        // destroys the button.
        if (GetFocus() != W) SetFocus(W);
        if (D->Dead) return 0;
        D->Tracking = true;
        SetCapture(W);
        SetPushed(D, true);
        return 0;
    case WM_MOUSEMOVE:
        // While the mouse is held, the button rises when the pointer leaves it and goes down again
        // when it returns.
        if (D->Tracking && GetCapture() == W) {
            TRect C;
            GetClientRect(W, &C);
            SetPushed(D, PtInRect(C, LParamToPoint(LP)));
        }
        return 0;
    case WM_LBUTTONUP:
        if (D->Tracking) {
            // Tracking is cleared before the capture is released, so WM_CAPTURECHANGED does not
            // treat this as a lost hold. Pushed is read before it is reset: it is false when the
            // mouse was released outside, and then there is no click.
            D->Tracking = false;
            const bool Click = D->Pushed;
            SetPushed(D, false);
            if (GetCapture() == W) ReleaseCapture();
            if (!D->Dead && Click) Clicked(D);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Another window has taken the capture, or it was released elsewhere: the press ends
        // without a click.
        if (D->Tracking && reinterpret_cast<HWND>(LP) != W) {
            D->Tracking = false;
            SetPushed(D, false);
        }
        return 0;
    case WM_CANCELMODE:
        // A Space press is dropped here too: Pushed becomes false, so the WM_KEYUP that follows
        // finds nothing to click.
        if (D->Tracking && GetCapture() == W) ReleaseCapture();
        D->Tracking = false;
        SetPushed(D, false);
        return 0;
    case WM_KEYDOWN:
        if (WP == VK_SPACE && !IsGroup(W)) {
            // Holding the key repeats WM_KEYDOWN; SpaceDown lets only the first one press the
            // button.
            if (!D->SpaceDown) {
                D->SpaceDown = true;
                SetPushed(D, true);
            }
            return 0;
        }
        return DefWindowProc(W, Msg, WP, LP);
    case WM_KEYUP:
        if (WP == VK_SPACE && D->SpaceDown) {
            D->SpaceDown = false;
            const bool Click = D->Pushed;
            SetPushed(D, false);
            if (!D->Dead && Click) Clicked(D);
            return 0;
        }
        return DefWindowProc(W, Msg, WP, LP);
    case WM_CHAR:
        // '+', '=' and '-' set and clear an automatic check box.
        if (Type(W) == BS_AUTOCHECKBOX && (WP == '+' || WP == '=' || WP == '-')) {
            // A key that asks for the present state does nothing. Otherwise the toggle in Clicked
            // leads to the wanted state, and the parent hears BN_CLICKED as with the mouse.
            const UINT Want = WP == '-' ? BST_UNCHECKED : BST_CHECKED;
            if (D->Check != Want) Clicked(D);
        }
        return 0;
    case BM_GETCHECK: return D->Check;
    case BM_SETCHECK: SetCheck(D, UINT(WP)); return 0;
    case BM_GETSTATE:
        // The check state is in the low two bits with the flags above it: checked and focused
        // gives 1 | 8 = 9.
        return D->Check | (D->Pushed ? UINT(BST_PUSHED) : 0u) | (D->Focused ? UINT(BST_FOCUS) : 0u);
    case BM_SETSTATE: SetPushed(D, WP != 0); return 0;
    case BM_SETSTYLE: {
        LONG S = GetWindowLong(W, GWL_STYLE);
        // Only the low 16 bits, the button styles, are replaced. The WS_* window styles in the
        // high half are kept.
        SetWindowLong(W, GWL_STYLE, LONG((DWORD(S) & ~DWORD(0xFFFF)) | (DWORD(WP) & 0xFFFF)));
        if (LP) InvalidateRect(W, nullptr, TRUE);
        return 0;
    }
    case BM_CLICK:
        if (!IsWindowEnabled(W) || IsGroup(W)) return 0;
        // Goes straight to the click, without moving the focus or drawing the button pressed.
        Clicked(D);
        return 0;
    default: return DefWindowProc(W, Msg, WP, LP);
    }
}

// ---- SCROLLBAR ----

struct TBarState {
    // Min and Max are both reachable values of the range. Page 0 means no page size is set.
    // TrackPos counts only while Tracking is true, that is, during a thumb drag; Pos keeps the
    // last position that was set.
    int Min = 0, Max = 100, Pos = 0, TrackPos = 0;
    UINT Page = 0;
    UINT Disabled = 0;
    bool Tracking = false;
};

struct TBarData : TBaseData {
    TBarState S;
    // 1 is the up or left arrow, 2 the down or right arrow, 3 the thumb, 4 the track before the
    // thumb and 5 the rest of the track. S.Tracking is separate and is true for the thumb only.
    int Tracking = 0;  // 0 none, else the part being held
    bool Focused = false;
};

TStateTable<TBarData>& Bars() {
    static TStateTable<TBarData> T;
    return T;
}

bool Vert(HWND W) { return (Style(W) & SBS_VERT) != 0; }

struct TBarGeometry {
    TRect Up, Down, Track, Thumb;
    bool HasThumb = false;
};

// Works out the parts in client coordinates from the current size and state. Painting and hit
// testing both use it, so what is drawn is what can be pressed.
TBarGeometry Geometry(const TBarData* D) {
    TRect C;
    GetClientRect(D->Wnd, &C);
    TBarGeometry G;
    const bool V = Vert(D->Wnd);
    const int Len = V ? C.Height() : C.Width();
    // Arrows are square until the bar gets too short, then they share its length: a bar 16 thick
    // and 20 long has two arrows of 10 and no track.
    const int Arrow = std::min(V ? C.Width() : C.Height(), Len / 2);
    if (V) {
        G.Up = TRect(C.Left, C.Top, C.Right, C.Top + Arrow);
        G.Down = TRect(C.Left, C.Bottom - Arrow, C.Right, C.Bottom);
        G.Track = TRect(C.Left, G.Up.Bottom, C.Right, G.Down.Top);
    } else {
        G.Up = TRect(C.Left, C.Top, C.Left + Arrow, C.Bottom);
        G.Down = TRect(C.Right - Arrow, C.Top, C.Right, C.Bottom);
        G.Track = TRect(G.Up.Right, C.Top, G.Down.Left, C.Bottom);
    }
    const int TrackLen = V ? G.Track.Height() : G.Track.Width();
    const int Range = D->S.Max - D->S.Min + 1;
    // With a single position, a track under 8 pixels or a disabled bar there is no thumb.
    if (Range <= 1 || TrackLen < 8 || !IsWindowEnabled(D->Wnd)) return G;
    // The thumb takes the page's share of the track. With a track of 200, range 0 to 99 and Page
    // 10, it is 200 * 10 / 100 = 20 long. Without a page it is as long as an arrow.
    int ThumbLen = D->S.Page ? MulDiv(TrackLen, int(D->S.Page), Range) : Arrow;
    ThumbLen = std::max(ThumbLen, 8);
    if (ThumbLen >= TrackLen) return G;
    // The highest position is the one where the last page ends at Max: 99 - 9 = 90 in that
    // example. Pos 45 then puts the thumb at 180 * 45 / 90 = 90 along the track.
    const int MaxPos = D->S.Max - std::max(int(D->S.Page) - 1, 0);
    // During a drag the thumb is drawn at the dragged position, so it follows the mouse even if
    // the parent does not update Pos.
    const int Pos = D->S.Tracking ? D->S.TrackPos : D->S.Pos;
    const int Offset = MaxPos > D->S.Min ? MulDiv(TrackLen - ThumbLen, Pos - D->S.Min, MaxPos - D->S.Min) : 0;
    G.HasThumb = true;
    G.Thumb = V ? Bounds(G.Track.Left, G.Track.Top + Offset, G.Track.Width(), ThumbLen)
                : Bounds(G.Track.Left + Offset, G.Track.Top, ThumbLen, G.Track.Height());
    return G;
}

void PaintBar(TBarData* D) {
    PAINTSTRUCT PS;
    HDC Dc = BeginPaint(D->Wnd, &PS);
    if (!Dc) return;
    const TBarGeometry G = Geometry(D);
    const bool V = Vert(D->Wnd);
    // A range with nowhere to go shows its arrows inactive, just like a disabled bar.
    const bool Enabled = IsWindowEnabled(D->Wnd) && D->S.Max > D->S.Min;
    HBRUSH Back = ControlColor(D->Wnd, Dc, WM_CTLCOLORSCROLLBAR, COLOR_SCROLLBAR, COLOR_WINDOWTEXT);
    FillRect(Dc, &G.Track, Back);
    TRect U = G.Up, Dn = G.Down;
    const UINT Inactive = Enabled ? 0u : UINT(DFCS_INACTIVE);
    DrawFrameControl(Dc, &U, DFC_SCROLL, (V ? UINT(DFCS_SCROLLUP) : UINT(DFCS_SCROLLLEFT)) | Inactive | (D->Tracking == 1 ? UINT(DFCS_PUSHED | DFCS_FLAT) : 0u));
    DrawFrameControl(Dc, &Dn, DFC_SCROLL, (V ? UINT(DFCS_SCROLLDOWN) : UINT(DFCS_SCROLLRIGHT)) | Inactive | (D->Tracking == 2 ? UINT(DFCS_PUSHED | DFCS_FLAT) : 0u));
    if (G.HasThumb) {
        TRect T = G.Thumb;
        FillSys(Dc, T, COLOR_BTNFACE);
        DrawEdge(Dc, &T, EDGE_RAISED, BF_RECT);
        if (D->Focused) {
            TRect F = G.Thumb;
            InflateRect(&F, -3, -3);
            DrawFocusRect(Dc, &F);
        }
    }
    EndPaint(D->Wnd, &PS);
}

// Reports to the parent; the bar's own Pos is not changed here, so the parent answers by setting
// it. Pos travels in a 16-bit half of wParam, and a parent that needs the full value during a drag
// can ask with SIF_TRACKPOS.
void SendScroll(TBarData* D, int Code, int Pos) {
    HWND P = GetParent(D->Wnd);
    if (P) SendMessage(P, Vert(D->Wnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(Code, Pos), reinterpret_cast<LPARAM>(D->Wnd));
}

// Fields missing from fMask keep their values, but the limits are applied again each time, so a
// smaller range also pulls in Page and Pos. The order matters: Page is cut to the range, and Pos
// to what both allow. With 0 to 100 and Page 10 the limit is 100 - 9 = 91, so 95 becomes 91. The
// parent is not notified.
void SetInfo(TBarData* D, const SCROLLINFO& SI, bool Redraw) {
    if (SI.fMask & SIF_RANGE) D->S.Min = SI.nMin, D->S.Max = SI.nMax;
    if (SI.fMask & SIF_PAGE) D->S.Page = SI.nPage;
    if (SI.fMask & SIF_POS) D->S.Pos = SI.nPos;
    if (D->S.Max < D->S.Min) D->S.Max = D->S.Min;
    const int Range = D->S.Max - D->S.Min + 1;
    if (D->S.Page > UINT(Range)) D->S.Page = UINT(Range);
    const int MaxPos = D->S.Max - std::max(int(D->S.Page) - 1, 0);
    D->S.Pos = std::clamp(D->S.Pos, D->S.Min, std::max(D->S.Min, MaxPos));
    if (Redraw) InvalidateRect(D->Wnd, nullptr, FALSE);
}

// The mouse holds a part: arrows and the track repeat, the thumb is dragged.
void Track(TBarData* D, TPoint P) {
    // Runs its own message loop and returns when the button is released, the capture is lost, the
    // window dies or WM_QUIT arrives. Nothing happens on a disabled bar or an empty range.
    const TBarGeometry G = Geometry(D);
    const bool V = Vert(D->Wnd);
    if (D->S.Max <= D->S.Min || !IsWindowEnabled(D->Wnd)) return;
    int Code;
    // The arrows are tested first and the thumb before the track around it; a press on a track
    // without a thumb counts as a page down.
    if (PtInRect(G.Up, P)) Code = SB_LINEUP, D->Tracking = 1;
    else if (PtInRect(G.Down, P)) Code = SB_LINEDOWN, D->Tracking = 2;
    else if (G.HasThumb && PtInRect(G.Thumb, P)) Code = SB_THUMBTRACK, D->Tracking = 3;
    else if (G.HasThumb && (V ? P.Y < G.Thumb.Top : P.X < G.Thumb.Left)) Code = SB_PAGEUP, D->Tracking = 4;
    else Code = SB_PAGEDOWN, D->Tracking = 5;
    const HWND W = D->Wnd;
    InvalidateRect(W, nullptr, FALSE);
    SetCapture(W);
    if (Code == SB_THUMBTRACK) {
        // This is the distance the thumb can travel, not the length of the track. Grab is where
        // the thumb was caught, and subtracting it later keeps the thumb from jumping to the
        // pointer.
        const int TrackLen = (V ? G.Track.Height() : G.Track.Width()) - (V ? G.Thumb.Height() : G.Thumb.Width());
        const int Grab = (V ? P.Y - G.Thumb.Top : P.X - G.Thumb.Left);
        const int MaxPos = D->S.Max - std::max(int(D->S.Page) - 1, 0);
        D->S.Tracking = true;
        D->S.TrackPos = D->S.Pos;
        MSG M;
        while (GetMessage(&M, nullptr, 0, 0)) {
            if (D->Dead || GetCapture() != W) break;
            if (M.message == WM_MOUSEMOVE || M.message == WM_LBUTTONUP) {
                TPoint Q = M.pt;
                ScreenToClient(W, &Q);
                const int A = (V ? Q.Y - G.Track.Top : Q.X - G.Track.Left) - Grab;
                // Turns the thumb's offset back into a position, the reverse of Geometry: with a
                // travel of 180, Min 0 and MaxPos 90, an offset of 60 gives 30. Clamping holds the
                // thumb at the ends when the pointer goes past them.
                const int Pos = TrackLen > 0 ? D->S.Min + MulDiv(std::clamp(A, 0, TrackLen), MaxPos - D->S.Min, TrackLen) : D->S.Min;
                const bool Up = M.message == WM_LBUTTONUP;
                // The parent hears SB_THUMBTRACK when the position changes, and SB_THUMBPOSITION
                // on release even when it did not. TrackPos is stored first, so the parent can
                // query it while handling the message.
                if (Pos != D->S.TrackPos || Up) {
                    D->S.TrackPos = Pos;
                    InvalidateRect(W, nullptr, FALSE);
                    SendScroll(D, Up ? SB_THUMBPOSITION : SB_THUMBTRACK, Pos);
                }
                if (Up || D->Dead) break;
                continue;
            }
            // Other mouse and key input is dropped during the drag; painting, timers and the rest
            // are still dispatched.
            if ((M.message >= WM_MOUSEFIRST && M.message <= WM_MOUSELAST) || (M.message >= WM_KEYFIRST && M.message <= WM_KEYLAST)) continue;
            TranslateMessage(&M);
            DispatchMessage(&M);
        }
        // This loop consumed WM_QUIT, so it is posted again for the outer message loop.
        if (M.message == WM_QUIT) PostQuitMessage(int(M.wParam));
        if (!D->Dead) D->S.Tracking = false;
    } else {
        // The first step comes at once, the next after 400 ms, and then one every 50 ms while the
        // button is held.
        SendScroll(D, Code, 0);
        constexpr UINT_PTR RepeatTimer = 1;
        if (!D->Dead) SetTimer(W, RepeatTimer, 400, nullptr);
        bool Inside = true;
        MSG M;
        while (!D->Dead && GetMessage(&M, nullptr, 0, 0)) {
            if (D->Dead || GetCapture() != W) break;
            if (M.message == WM_LBUTTONUP) break;
            if (M.message == WM_MOUSEMOVE) {
                TPoint Q = M.pt;
                ScreenToClient(W, &Q);
                // Measured anew on each move, as the parent may have changed the bar while
                // scrolling. Repeating pauses while the pointer is off the held part; for paging,
                // that part is the whole track.
                const TBarGeometry Now = Geometry(D);
                const TRect Part = D->Tracking == 1 ? Now.Up : D->Tracking == 2 ? Now.Down : Now.Track;
                Inside = PtInRect(Part, Q);
                continue;
            }
            if (M.message == WM_TIMER && M.hwnd == W && M.wParam == RepeatTimer) {
                // Setting a timer with the same id replaces it, which changes the first long delay
                // to the short one.
                SetTimer(W, RepeatTimer, 50, nullptr);
                if (Inside) SendScroll(D, Code, 0);
                continue;
            }
            if ((M.message >= WM_MOUSEFIRST && M.message <= WM_MOUSELAST) || (M.message >= WM_KEYFIRST && M.message <= WM_KEYLAST)) continue;
            TranslateMessage(&M);
            DispatchMessage(&M);
        }
        if (M.message == WM_QUIT) PostQuitMessage(int(M.wParam));
        if (!D->Dead) KillTimer(W, RepeatTimer);
    }
    if (D->Dead) return;
    // The hold is cleared and the repaint requested before SB_ENDSCROLL, the last message of each
    // hold, because the parent may do anything in reply.
    if (GetCapture() == W) ReleaseCapture();
    D->Tracking = 0;
    InvalidateRect(W, nullptr, FALSE);
    SendScroll(D, SB_ENDSCROLL, 0);
}

LRESULT ScrollBarProc(HWND W, UINT Msg, WPARAM WP, LPARAM LP) {
    if (Msg == WM_NCCREATE) {
        TBarData* D = Bars().Create(W);
        D->S.Max = 100;
        return DefWindowProc(W, Msg, WP, LP);
    }
    TBarData* D = Bars().Get(W);
    if (!D) return DefWindowProc(W, Msg, WP, LP);
    TUse Guard(D);
    switch (Msg) {
    case WM_NCDESTROY:
        Bars().Remove(W);
        return DefWindowProc(W, Msg, WP, LP);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: PaintBar(D); return 0;
    case WM_ENABLE:
    case WM_SIZE: InvalidateRect(W, nullptr, FALSE); return 0;
    case WM_SETFOCUS: D->Focused = true; InvalidateRect(W, nullptr, FALSE); return 0;
    case WM_KILLFOCUS: D->Focused = false; InvalidateRect(W, nullptr, FALSE); return 0;
    // Asks the dialog manager to leave the arrow keys to the bar instead of moving the focus with
    // them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    // A double click is a second press here, so quick clicks on an arrow each scroll.
    case WM_LBUTTONDBLCLK:
        if ((Style(W) & WS_TABSTOP) && GetFocus() != W) SetFocus(W);
        if (!D->Dead) Track(D, LParamToPoint(LP));
        return 0;
    case WM_KEYDOWN: {
        // Keys are only reported to the parent, as a scroll code followed by SB_ENDSCROLL. Both
        // pairs of arrow keys work whichever way the bar lies.
        int Code = -1;
        switch (WP) {
        case VK_UP: case VK_LEFT: Code = SB_LINEUP; break;
        case VK_DOWN: case VK_RIGHT: Code = SB_LINEDOWN; break;
        case VK_PRIOR: Code = SB_PAGEUP; break;
        case VK_NEXT: Code = SB_PAGEDOWN; break;
        case VK_HOME: Code = SB_TOP; break;
        case VK_END: Code = SB_BOTTOM; break;
        default: return DefWindowProc(W, Msg, WP, LP);
        }
        SendScroll(D, Code, 0);
        if (!D->Dead) SendScroll(D, SB_ENDSCROLL, 0);
        return 0;
    }
    case SBM_SETPOS: {
        // SetInfo may clamp the new position, but the answer is the one held before the call.
        const int Old = D->S.Pos;
        SCROLLINFO SI;
        SI.fMask = SIF_POS;
        SI.nPos = int(intptr_t(WP));
        SetInfo(D, SI, LP != 0);
        return Old;
    }
    case SBM_GETPOS: return D->S.Pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        SCROLLINFO SI;
        SI.fMask = SIF_RANGE;
        SI.nMin = int(intptr_t(WP));
        SI.nMax = int(LP);
        SetInfo(D, SI, Msg == SBM_SETRANGEREDRAW);
        return D->S.Pos;
    }
    case SBM_GETRANGE:
        if (WP) *reinterpret_cast<int*>(WP) = D->S.Min;
        if (LP) *reinterpret_cast<int*>(LP) = D->S.Max;
        return 0;
    case SBM_ENABLE_ARROWS: D->S.Disabled = UINT(WP); InvalidateRect(W, nullptr, FALSE); return TRUE;
    case SBM_SETSCROLLINFO:
        if (LP) SetInfo(D, *reinterpret_cast<const SCROLLINFO*>(LP), WP != 0);
        return D->S.Pos;
    case SBM_GETSCROLLINFO: {
        auto* SI = reinterpret_cast<SCROLLINFO*>(LP);
        if (!SI) return FALSE;
        // Only the fields named in fMask are written; the caller's other fields stay as they were.
        // Outside a drag the track position is simply Pos.
        if (SI->fMask & SIF_RANGE) SI->nMin = D->S.Min, SI->nMax = D->S.Max;
        if (SI->fMask & SIF_PAGE) SI->nPage = D->S.Page;
        if (SI->fMask & SIF_POS) SI->nPos = D->S.Pos;
        if (SI->fMask & SIF_TRACKPOS) SI->nTrackPos = D->S.Tracking ? D->S.TrackPos : D->S.Pos;
        return TRUE;
    }
    default: return DefWindowProc(W, Msg, WP, LP);
    }
}
}  // namespace

// Without CS_DBLCLKS the system would send a second WM_LBUTTONDOWN instead of WM_LBUTTONDBLCLK,
// and BN_DOUBLECLICKED would not be sent.
void RegisterButtonClass() { RegisterControlClass(WC_BUTTON, CS_DBLCLKS | CS_PARENTDC, ButtonProc); }
void RegisterScrollBarClass() { RegisterControlClass(WC_SCROLLBAR, CS_DBLCLKS | CS_PARENTDC, ScrollBarProc); }
