// Input: key and button state, the pointer, capture, focus and activation, mouse-leave tracking,
// cursors, the caret, and input becoming window messages.
#include "platform/windows/Resources.h"
#include "platform/windows/TestServices.h"
#include "platform/windows/WindowObjects.h"

#include <QCursor>
#include <QHash>

#include <cstring>

namespace {
// Turns raw key and mouse events into window messages and keeps the state they depend on: focus,
// activation, capture, leave and hover tracking, the cursor and the caret. The queue functions
// note an event in GAsync and GCursor at once and push it; CookInput later takes it, brings
// GLogical up to date and picks the target window. GAsync therefore runs ahead of GLogical while
// events wait. Messages sent from here run handlers that can destroy windows or move the
// activation, so the code checks its pointers again after sending. WindowGone clears a dying
// window out of these globals.
BYTE GAsync[256];
// Key state as of the last event taken from the queue; bit 0x80 means down, bit 0x01 is the
// toggle. CookInput changes it only when it removes the event, so GetKeyState agrees with the
// message being handled.
BYTE GLogical[256];
TPoint GCursor(0, 0);
TWnd* GCapture = nullptr;
// The window that was active when the application lost the activation: it gets it back.
TWnd* GReactivate = nullptr;
TWnd* GFocus = nullptr;
TWnd* GActive = nullptr;
// The one window waiting for a leave notice. A new TME_LEAVE request replaces it, and it is
// cleared as soon as the notice is posted, so a handler has to ask again.
TWnd* GTracked = nullptr;
// The flags of that request; only TME_NONCLIENT is read later, to tell which part of the window
// counts as inside.
DWORD GTrackFlags = 0;
// Hover tracking: WM_MOUSEHOVER once the pointer has rested within a small square for the hover time.
struct THover {
    TWnd* Wnd = nullptr;
    // Set when the request carried TME_NONCLIENT: the pointer must then rest on the frame, not on
    // the client area.
    bool NonClient = false;
    DWORD Time = 0;   // ms
    DWORD Since = 0;  // when the pointer came to rest
    TPoint At;        // screen
} GHover;
UINT GDoubleClickTime = 500;
std::vector<TPoint> GCursorRequests;
HCURSOR GCurrentCursor = nullptr;
int GCursorCount = 0;

// The last button press taken from the queue, compared with the next one to recognise a double
// click.
struct TLastDown {
    TWnd* Wnd = nullptr;
    UINT Msg = 0;
    DWORD Time = 0;
    // In screen coordinates, so that a window moving between two presses does not change the
    // distance.
    TPoint Pt;
    // Cleared once a double click was made of it, so a third quick press counts as a first one
    // again.
    bool Valid = false;
} GLastDown;

// The caret: inverted into its window's image while it shows, blinking on the layer's clock.
struct TCaret {
    TWnd* Wnd = nullptr;
    // In client coordinates of Wnd, because InvertCaret draws through the window's client DC.
    TPoint Pos;
    int W = 0, H = 0;
    int Hidden = 0;       // HideCaret count; a new caret starts hidden
    bool On = false;      // inverted into the window now
    bool Painting = false;  // hidden between BeginPaint and EndPaint
    // What On was when painting began; CaretPaint puts it back at the end.
    bool OnBeforePaint = false;
    DWORD Toggled = 0;    // when the blink last turned
} GCaret;
UINT GCaretBlinkTime = 530;

// Inverting the same rectangle twice restores the pixels, so drawing and erasing are the same
// call. Each change of On needs exactly one call, with position and size unchanged in between, or
// a stale caret stays in the image.
void InvertCaret() {
    TWnd* W = Win::Get(GCaret.Wnd);
    if (!W) return;
    HDC Dc = GetDC(W);
    PatBlt(Dc, GCaret.Pos.X, GCaret.Pos.Y, GCaret.W, GCaret.H, DSTINVERT);
    ReleaseDC(W, Dc);
}
void CaretOff() {
    if (!GCaret.On) return;
    GCaret.On = false;
    InvertCaret();
}
// Tells whether the caret may be visible at all, whatever phase the blink is in: its window
// exists, no HideCaret is outstanding and no paint is running.
bool CaretShows() { return Win::Get(GCaret.Wnd) && GCaret.Hidden == 0 && !GCaret.Painting; }
// Shows the caret at once and starts the blink over (after it moved or was shown).
void CaretOn() {
    // Set even if the caret can't show now or is already on, so the next blink is a full interval
    // away.
    GCaret.Toggled = Win::Now();
    if (GCaret.On || !CaretShows()) return;
    GCaret.On = true;
    InvertCaret();
}

QHash<int, HCURSOR>& StockCursors() {
    static QHash<int, HCURSOR> H;
    return H;
}

// The mask keeps the index inside the 256-entry table for any Vk.
bool Down(const BYTE* S, int Vk) { return (S[Vk & 0xFF] & 0x80) != 0; }

// Works on whichever table is passed: GAsync, GLogical or a scratch copy made by CookInput.
void SetState(BYTE* S, int Vk, bool IsDown) {
    Vk &= 0xFF;
    if (IsDown) {
        // Only the change from up to down toggles; auto-repeat presses find 0x80 already set and
        // leave the bit alone.
        if (!(S[Vk] & 0x80)) S[Vk] ^= 0x01;  // a press toggles
        S[Vk] |= 0x80;
    } else {
        S[Vk] &= ~0x80;
    }
    // The left and right keys report through the generic ones too.
    auto Pair = [&](int L, int R, int G) {
        // The generic key stays down while either side is: with both Shifts held, releasing the
        // left one leaves VK_SHIFT down because the right one still has 0x80. The toggle bit of
        // the generic key is kept.
        if (Vk == L || Vk == R) {
            bool Any = (S[L] & 0x80) || (S[R] & 0x80);
            S[G] = (S[G] & ~0x80) | (Any ? 0x80 : 0);
        } else if (Vk == G) {
            // A release reported only for the generic key lifts both sides, or a later event of
            // one side would find the other still down. A generic press can't tell the side and
            // marks neither.
            if (!IsDown) S[L] &= ~0x80, S[R] &= ~0x80;
        }
    };
    Pair(VK_LSHIFT, VK_RSHIFT, VK_SHIFT);
    Pair(VK_LCONTROL, VK_RCONTROL, VK_CONTROL);
    Pair(VK_LMENU, VK_RMENU, VK_MENU);
}

// Returns 0 for moves and the wheel, which callers use to skip the button state.
int ButtonVk(UINT Msg) {
    switch (Msg) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: return VK_LBUTTON;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: return VK_RBUTTON;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: return VK_MBUTTON;
    default: return 0;
    }
}
bool IsButtonDown(UINT Msg) { return Msg == WM_LBUTTONDOWN || Msg == WM_RBUTTONDOWN || Msg == WM_MBUTTONDOWN; }

UINT MouseKeys(const BYTE* S) {
    UINT K = 0;
    if (Down(S, VK_LBUTTON)) K |= MK_LBUTTON;
    if (Down(S, VK_RBUTTON)) K |= MK_RBUTTON;
    if (Down(S, VK_MBUTTON)) K |= MK_MBUTTON;
    if (Down(S, VK_SHIFT)) K |= MK_SHIFT;
    if (Down(S, VK_CONTROL)) K |= MK_CONTROL;
    return K;
}

// These keys get bit 24 in the lParam. It separates keys that share a scan code: VK_HOME and
// VK_NUMPAD7 are both 71, and only VK_HOME is extended.
bool IsExtendedKey(WORD Vk) {
    switch (Vk) {
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_LEFT: case VK_UP: case VK_RIGHT:
    case VK_DOWN: case VK_INSERT: case VK_DELETE: case VK_DIVIDE: case VK_RCONTROL: case VK_RMENU:
    case VK_APPS: case VK_LWIN: case VK_RWIN: return true;
    default: return false;
    }
}

// Scan codes of the standard keyboard (set 1).
const QHash<int, int>& ScanCodes() {
    static const QHash<int, int> H = [] {
        QHash<int, int> M;
        M[VK_ESCAPE] = 1;
        const char* Digits = "1234567890";
        // The digits follow their order on the keyboard, so '1' gets 2 and '0', the last, gets 11.
        for (int I = 0; I < 10; ++I) M[Digits[I]] = 2 + I;
        M[0xBD] = 12; M[0xBB] = 13; M[VK_BACK] = 14; M[VK_TAB] = 15;
        const char* Row1 = "QWERTYUIOP";
        for (int I = 0; I < 10; ++I) M[Row1[I]] = 16 + I;
        M[0xDB] = 26; M[0xDD] = 27; M[VK_RETURN] = 28; M[VK_CONTROL] = 29; M[VK_LCONTROL] = 29;
        const char* Row2 = "ASDFGHJKL";
        for (int I = 0; I < 9; ++I) M[Row2[I]] = 30 + I;
        M[0xBA] = 39; M[0xDE] = 40; M[0xC0] = 41; M[VK_SHIFT] = 42; M[VK_LSHIFT] = 42; M[0xDC] = 43;
        const char* Row3 = "ZXCVBNM";
        for (int I = 0; I < 7; ++I) M[Row3[I]] = 44 + I;
        M[0xBC] = 51; M[0xBE] = 52; M[0xBF] = 53; M[VK_RSHIFT] = 54; M[VK_MULTIPLY] = 55; M[VK_MENU] = 56;
        M[VK_LMENU] = 56; M[VK_SPACE] = 57; M[VK_CAPITAL] = 58;
        for (int I = 0; I < 10; ++I) M[VK_F1 + I] = 59 + I;
        M[VK_NUMLOCK] = 69; M[VK_SCROLL] = 70; M[VK_HOME] = 71; M[VK_UP] = 72; M[VK_PRIOR] = 73;
        M[VK_SUBTRACT] = 74; M[VK_LEFT] = 75; M[VK_CLEAR] = 76; M[VK_RIGHT] = 77; M[VK_ADD] = 78;
        M[VK_END] = 79; M[VK_DOWN] = 80; M[VK_NEXT] = 81; M[VK_INSERT] = 82; M[VK_DELETE] = 83;
        M[VK_F11] = 87; M[VK_F12] = 88; M[VK_APPS] = 93;
        // The number pad shares its codes with the navigation keys; MapVirtualKey has to choose
        // between them on the way back.
        M[VK_NUMPAD7] = 71; M[VK_NUMPAD8] = 72; M[VK_NUMPAD9] = 73; M[VK_NUMPAD4] = 75; M[VK_NUMPAD5] = 76;
        M[VK_NUMPAD6] = 77; M[VK_NUMPAD1] = 79; M[VK_NUMPAD2] = 80; M[VK_NUMPAD3] = 81; M[VK_NUMPAD0] = 82;
        M[VK_DECIMAL] = 83;
        return M;
    }();
    return H;
}

// Polish letters typed with the right Alt (Ctrl+Alt) on the programmer's layout.
struct TPolishKey {
    char16_t Lower, Upper;
    char Key;
};
constexpr TPolishKey PolishKeys[] = {
    {u'ą', u'Ą', 'A'}, {u'ć', u'Ć', 'C'}, {u'ę', u'Ę', 'E'}, {u'ł', u'Ł', 'L'}, {u'ń', u'Ń', 'N'},
    {u'ó', u'Ó', 'O'}, {u'ś', u'Ś', 'S'}, {u'ź', u'Ź', 'X'}, {u'ż', u'Ż', 'Z'},
};

TWnd* UnderCursor(TPoint Pt, int* Hit) { return Win::HitWindow(Pt, Hit, true); }

void CheckLeave(TPoint Pt) {
    if (!GTracked) return;
    int Hit = HTNOWHERE;
    TWnd* U = UnderCursor(Pt, &Hit);
    const bool NonClient = (GTrackFlags & TME_NONCLIENT) != 0;
    // Pointer comparison only, so GTracked is not dereferenced here. For non-client tracking,
    // moving from the frame into the client area of the same window counts as leaving, and the
    // reverse for client tracking.
    const bool Inside = U == GTracked && (NonClient ? Hit != HTCLIENT : Hit == HTCLIENT);
    if (!Inside) {
        TWnd* T = GTracked;
        // Cleared before posting: a request gives one notice.
        GTracked = nullptr;
        PostMessage(T, NonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
    }
}

bool InHoverSquare(TPoint Pt) {
    // Used if the system parameters leave the values untouched. A width of 4 lets the pointer
    // stray 2 pixels to either side of the resting point.
    UINT Width = 4, Height = 4;
    SystemParametersInfo(SPI_GETMOUSEHOVERWIDTH, 0, &Width, 0);
    SystemParametersInfo(SPI_GETMOUSEHOVERHEIGHT, 0, &Height, 0);
    const int HalfX = int(Width / 2), HalfY = int(Height / 2);
    return std::abs(Pt.X - GHover.At.X) <= HalfX && std::abs(Pt.Y - GHover.At.Y) <= HalfY;
}

// Picks the window that takes over from one that is destroyed or hidden: its owner if that can be
// activated, otherwise the first suitable window in the order of TopLevels, or nullptr.
TWnd* NextToActivate(TWnd* Gone) {
    if (Gone && Gone->Owner && Win::Get(Gone->Owner) && Win::Visible(Gone->Owner) && Win::Enabled(Gone->Owner) &&
        !Gone->Owner->Destroying)
        return Gone->Owner;
    // WS_CAPTION consists of two style bits, so it is compared as a whole; a window with just a
    // border would pass a plain bit test.
    for (TWnd* T : Win::TopLevels())
        if (T != Gone && !T->Destroying && (T->Style & WS_VISIBLE) && Win::Enabled(T) && !T->Minimized &&
            !(T->ExStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)) && (T->Style & WS_CAPTION) == WS_CAPTION)
            return T;
    return nullptr;
}
}  // namespace

// ---- Input to messages ----

Win::TCook Win::CookInput(const TRawInput& In, MSG& Out, bool Remove) {
    // With Remove false this is only a look at the queue: key state, tracking and the last press
    // stay as they are, and no hook or window is called. With Remove true the event takes effect.
    // ckDrop means that no message comes of it.
    Out = MSG();
    Out.time = In.Time;
    Out.pt = In.Pt;
    // The pointer left the application's windows: no message of its own results, only the notice
    // for a tracked window.
    if (In.Kind == TRawInput::Leave) {
        if (Remove && GTracked) {
            TWnd* T = GTracked;
            GTracked = nullptr;
            PostMessage(T, (GTrackFlags & TME_NONCLIENT) ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
        }
        return ckDrop;
    }
    if (In.Kind == TRawInput::Key) {
        // Read before the table changes; it becomes bit 30, which tells a repeat from a first
        // press.
        const bool WasDown = Down(GLogical, In.Vk);
        BYTE State[256];
        std::memcpy(State, GLogical, sizeof State);
        // The change is made on a copy so that a look without removal still sees the modifiers as
        // they will be, while GLogical stays untouched.
        SetState(State, In.Vk, In.Down);
        if (Remove) std::memcpy(GLogical, State, sizeof State);
        const bool Alt = Down(State, VK_MENU), Ctrl = Down(State, VK_CONTROL), Shift = Down(State, VK_SHIFT);
        TWnd* Target = Get(GFocus);
        bool Sys = false;
        // Without a focus window, keys go to the active window and always as system keys.
        if (!Target) {
            Target = Get(GActive);
            Sys = true;
        }
        // Alt with Ctrl is how the right Alt types letters, so that pair stays an ordinary key.
        // VK_MENU is tested by itself because on its release Alt is already up in State, and the
        // message must still be WM_SYSKEYUP.
        if ((Alt && !Ctrl) || In.Vk == VK_F10 || (In.Vk == VK_MENU && !Ctrl)) Sys = true;
        int Scan = ScanCodes().value(In.Vk, 0);
        // The repeat count is 1 and the scan code sits in bits 16 to 23. Pressing A (scan code 30)
        // gives 0x001E0001; releasing it adds bits 30 and 31 and gives 0xC01E0001.
        LPARAM L = 1 | (LPARAM(Scan & 0xFF) << 16);
        if (IsExtendedKey(In.Vk)) L |= LPARAM(1) << 24;
        if (Alt) L |= AltMask;
        if (WasDown) L |= LPARAM(1) << 30;
        if (!In.Down) L |= LPARAM(1) << 31;
        Out.hwnd = Target;
        Out.message = In.Down ? (Sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (Sys ? WM_SYSKEYUP : WM_KEYUP);
        Out.wParam = In.Vk;
        Out.lParam = L;
        if (In.Down) {
            char32_t C = In.Char;
            // A character that came with the event wins; only without one is it worked out from
            // the key and Shift.
            if (!C) {
                C = VkToChar(In.Vk, Shift);
                if (Ctrl && !Alt && C) {
                    // Ctrl with a letter gives its control code in either case: 'c' and 'C' both
                    // become 3. Other characters are dropped, except those of Return, Backspace
                    // and Escape.
                    if (C >= U'a' && C <= U'z') C = C - U'a' + 1;
                    else if (C >= U'A' && C <= U'Z') C = C - U'A' + 1;
                    else if (In.Vk != VK_RETURN && In.Vk != VK_BACK && In.Vk != VK_ESCAPE) C = 0;
                }
            }
            Out.Char = C;
        }
        if (!Target) return ckDrop;
        // A nonzero hook result swallows the key, but GLogical has already recorded it.
        if (Remove && HasHooks(WH_KEYBOARD) && CallHooks(WH_KEYBOARD, HC_ACTION, In.Vk, L) != 0) return ckDrop;
        return ckDeliver;
    }

    // Mouse
    BYTE State[256];
    std::memcpy(State, GLogical, sizeof State);
    // Moves and the wheel have no button and leave the state alone. A press is already included in
    // the MK_ flags of its own message, and a release is already gone from them.
    if (int Vk = ButtonVk(In.Msg)) SetState(State, Vk, IsButtonDown(In.Msg));
    if (Remove) std::memcpy(GLogical, State, sizeof State);
    const UINT Keys = MouseKeys(State);
    if (Remove && In.Msg == WM_MOUSEMOVE) CheckLeave(In.Pt);

    if (In.Msg == WM_MOUSEWHEEL) {
        // The wheel goes to the focus window, or else the active one, not to the window under the
        // pointer. Its lParam stays in screen coordinates.
        TWnd* Target = Get(GFocus) ? GFocus : Get(GActive);
        if (!Target) return ckDrop;
        Out.hwnd = Target;
        Out.message = WM_MOUSEWHEEL;
        Out.wParam = MAKEWPARAM(int(Keys), In.Delta);
        Out.lParam = PointToLParam(In.Pt);
        if (Remove && HasHooks(WH_MOUSE)) {
            MOUSEHOOKSTRUCT MH{In.Pt, Target, HTCLIENT, 0};
            if (CallHooks(WH_MOUSE, HC_ACTION, WM_MOUSEWHEEL, reinterpret_cast<LPARAM>(&MH)) != 0) return ckDrop;
        }
        return ckDeliver;
    }

    // While a window has the capture no hit test is made and this value stands, so it gets client
    // messages even for points outside it, with coordinates that can be negative.
    int Hit = HTCLIENT;
    TWnd* Target = Get(GCapture);
    if (!Target) Target = HitWindow(In.Pt, &Hit, true);
    // The pointer moved out of the small square: the rest starts over here, at the time of the
    // event and not of its reading.
    if (Remove && GHover.Wnd && In.Msg == WM_MOUSEMOVE && !InHoverSquare(In.Pt)) {
        GHover.At = In.Pt;
        GHover.Since = In.Time;
    }
    if (!Target) return ckDrop;
    UINT Msg = In.Msg;
    if (Hit == HTCLIENT) {
        TPoint P = In.Pt;
        ScreenToClient(Target, &P);
        Out.lParam = PointToLParam(P);
        Out.wParam = Keys;
    } else {
        // Client and non-client mouse messages run in the same order, so the distance from the
        // move message carries over: WM_LBUTTONDOWN (0x201) becomes WM_NCLBUTTONDOWN (0xA1).
        Msg = Msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        Out.lParam = PointToLParam(In.Pt);
        Out.wParam = WPARAM(Hit);
    }
    if (IsButtonDown(In.Msg)) {
        const int CX = GetSystemMetrics(SM_CXDOUBLECLK), CY = GetSystemMetrics(SM_CYDOUBLECLK);
        // A double click needs the same window and button, within the time limit and at most half
        // the system's size away on each axis. The unsigned time difference stays right when the
        // clock wraps.
        const bool Double = GLastDown.Valid && GLastDown.Wnd == Target && GLastDown.Msg == In.Msg &&
                            In.Time - GLastDown.Time <= GDoubleClickTime &&
                            std::abs(In.Pt.X - GLastDown.Pt.X) <= CX / 2 && std::abs(In.Pt.Y - GLastDown.Pt.Y) <= CY / 2;
        // The double-click message is two above the press, as 0x201 and 0x203 for the left button.
        // In the client area only classes with CS_DBLCLKS get it; others see a second plain press.
        if (Double && (Hit != HTCLIENT || (Target->ClassStyle & CS_DBLCLKS))) Msg += 2;
        if (Remove) {
            if (Double) GLastDown.Valid = false;
            else GLastDown = TLastDown{Target, In.Msg, In.Time, In.Pt, true};
        }
    }
    Out.hwnd = Target;
    Out.message = Msg;
    // From here on hooks and windows are called, which a mere look at the queue must not do.
    if (!Remove) return Hit == HTERROR ? ckDrop : ckDeliver;

    if (HasHooks(WH_MOUSE)) {
        MOUSEHOOKSTRUCT MH{In.Pt, Target, UINT(Hit), 0};
        if (CallHooks(WH_MOUSE, HC_ACTION, Msg, reinterpret_cast<LPARAM>(&MH)) != 0) return ckDrop;
        // The hook may have destroyed the target.
        if (!Get(Target)) return ckDrop;
    }
    if (Hit == HTERROR) {
        // A window disabled by a modal one: the click brings the modal window forward.
        if (IsButtonDown(In.Msg)) {
            for (TWnd* T : TopLevels())
                if (T->Owner == Target && (T->Style & WS_VISIBLE) && Enabled(T)) {
                    ActivateWindow(T, WA_CLICKACTIVE);
                    break;
                }
        }
        return ckDrop;
    }
    const bool Captured = Get(GCapture) != nullptr;
    // A press in a window of an inactive top-level window first asks the target, through
    // WM_MOUSEACTIVATE, whether to activate it and whether to keep the press. Under capture this
    // is skipped.
    if (IsButtonDown(In.Msg) && !Captured) {
        TWnd* Root = Target->Root();
        if (Root != GActive) {
            LRESULT R = Send(Target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(Root), MAKELPARAM(Hit, In.Msg));
            if (!Get(Target)) return ckDrop;
            // A window that gives no answer is activated and still gets the press.
            if (R == 0) R = MA_ACTIVATE;
            // WS_EX_NOACTIVATE overrules the answer on activation but keeps its other half: a
            // press that was to be eaten is still eaten.
            if (Root->ExStyle & WS_EX_NOACTIVATE) R = (R == MA_ACTIVATEANDEAT || R == MA_NOACTIVATEANDEAT) ? MA_NOACTIVATEANDEAT : MA_NOACTIVATE;
            if (R == MA_ACTIVATE || R == MA_ACTIVATEANDEAT) ActivateWindow(Root, WA_CLICKACTIVE);
            if (R == MA_ACTIVATEANDEAT || R == MA_NOACTIVATEANDEAT) return ckDrop;
            if (!Get(Target)) return ckDrop;
        }
    }
    // The window sets its cursor before it sees the move or press; a captured mouse keeps the
    // cursor it has.
    if (!Captured && (In.Msg == WM_MOUSEMOVE || IsButtonDown(In.Msg))) {
        Send(Target, WM_SETCURSOR, reinterpret_cast<WPARAM>(Target), MAKELPARAM(Hit, In.Msg));
        if (!Get(Target)) return ckDrop;
    }
    return ckDeliver;
}

char32_t Win::VkToChar(WORD Vk, bool Shift) {
    const bool Caps = (GLogical[VK_CAPITAL] & 1) != 0;
    // Shift and Caps Lock cancel out: with both on, the key A gives 'a'. The other keys ignore
    // Caps Lock.
    if (Vk >= 'A' && Vk <= 'Z') return (Shift != Caps) ? char32_t(Vk) : char32_t(Vk - 'A' + 'a');
    // The string is indexed by the digit, starting with that of 0: Shift with 3 gives '#'.
    if (Vk >= '0' && Vk <= '9') return Shift ? char32_t(")!@#$%^&*("[Vk - '0']) : char32_t(Vk);
    if (Vk >= VK_NUMPAD0 && Vk <= VK_NUMPAD9) return char32_t('0' + Vk - VK_NUMPAD0);
    switch (Vk) {
    case VK_SPACE: return U' ';
    case VK_RETURN: return U'\r';
    case VK_TAB: return U'\t';
    case VK_BACK: return U'\b';
    case VK_ESCAPE: return 0x1B;
    case VK_MULTIPLY: return U'*';
    case VK_ADD: return U'+';
    case VK_SUBTRACT: return U'-';
    case VK_DECIMAL: return U',';
    case VK_DIVIDE: return U'/';
    case 0xBA: return Shift ? U':' : U';';
    case 0xBB: return Shift ? U'+' : U'=';
    case 0xBC: return Shift ? U'<' : U',';
    case 0xBD: return Shift ? U'_' : U'-';
    case 0xBE: return Shift ? U'>' : U'.';
    case 0xBF: return Shift ? U'?' : U'/';
    case 0xC0: return Shift ? U'~' : U'`';
    case 0xDB: return Shift ? U'{' : U'[';
    case 0xDC: return Shift ? U'|' : U'\\';
    case 0xDD: return Shift ? U'}' : U']';
    case 0xDE: return Shift ? U'"' : U'\'';
    default: return 0;
    }
}

// ---- Activation, focus, capture ----

TWnd* Win::ActiveWindow() { return Get(GActive); }

// Makes W the active top-level window, or none if W is nullptr. Returns false if W is hidden,
// disabled or being destroyed, or if a handler changed the activation on the way; the nested
// change then stands and the remaining steps are left out.
bool Win::ActivateWindow(TWnd* W, int How) {
    TWnd* Old = Get(GActive);
    if (W == Old) return true;
    if (W && (!(W->Style & WS_VISIBLE) || !Enabled(W) || W->Destroying)) return false;
    // Set before any message goes out, so handlers already see the new active window, and the
    // checks below can tell whether one of them activated another.
    GActive = W;
    if (Old) {
        Send(Old, WM_NCACTIVATE, FALSE, 0);
        if (Get(Old)) Send(Old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, Old->Minimized ? 1 : 0), reinterpret_cast<LPARAM>(W));
    }
    if (GActive != W) return false;
    if (!W) {
        if (Get(GFocus)) SetFocus(nullptr);
        // No window of the application is active any more: it lost the activation.
        if (Old) BroadcastSystemChange(WM_ACTIVATEAPP, FALSE, 0);
        return true;
    }
    // The application had no active window, so it gains the activation as a whole; its windows
    // hear of that before W gets its own messages.
    if (!Old) {
        BroadcastSystemChange(WM_ACTIVATEAPP, TRUE, 0);
        if (!Get(W) || GActive != W) return false;
    }
    // Raises W without moving or sizing it; SWP_NOACTIVATE keeps this from asking for activation
    // again.
    SetWindowPos(W, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (!Get(W) || GActive != W) return false;
    Send(W, WM_NCACTIVATE, TRUE, 0);
    if (!Get(W) || GActive != W) return false;
    Send(W, WM_ACTIVATE, MAKEWPARAM(How, W->Minimized ? 1 : 0), reinterpret_cast<LPARAM>(Old));
    if (!Get(W) || GActive != W) return false;
    // The focus never stays in a window that is no longer active.
    if (Get(GFocus) && GFocus->Root() != W) SetFocus(nullptr);
    if (RealDisplay()) SyncPeerVisible(W);
    return true;
}

// A child stands for its top-level window. Returns the window active before, even if the
// activation was refused; nullptr also answers a handle that is not a window.
HWND SetActiveWindow(HWND Wnd) {
    TWnd* Old = Win::Get(GActive);
    TWnd* W = Win::Get(Wnd);
    if (Wnd && !W) return nullptr;
    if (W) W = W->Root();
    Win::ActivateWindow(W, WA_ACTIVE);
    return Old;
}

HWND GetActiveWindow() { return Win::Get(GActive); }
HWND GetForegroundWindow() { return Win::Get(GActive); }
BOOL SetForegroundWindow(HWND Wnd) {
    TWnd* W = Win::Get(Wnd);
    return W && Win::ActivateWindow(W->Root(), WA_ACTIVE);
}

HWND SetFocus(HWND Wnd) {
    TWnd* W = Win::Get(Wnd);
    if (Wnd && !W) return nullptr;
    TWnd* Old = Win::Get(GFocus);
    if (W == Old) return Old;
    if (W) {
        // A window can't take the focus if it or a parent up to its top-level window is disabled.
        for (TWnd* P = W; P; P = P->IsChild() ? P->Parent : nullptr)
            if (!Win::Enabled(P)) return nullptr;
        TWnd* Root = W->Root();
        // The focus belongs to the active window, so W's top-level window is activated first.
        // Handlers run meanwhile: W may be gone, and the focus may have moved or already be on W,
        // so both are read again.
        if (Root != Win::Get(GActive)) {
            if (!Win::ActivateWindow(Root, WA_ACTIVE)) return nullptr;
            if (!Win::Get(W)) return nullptr;
            Old = Win::Get(GFocus);
            if (W == Old) return Old;
        }
    }
    if (Old) {
        Win::Send(Old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(W), 0);
        // GFocus still holds the old window during WM_KILLFOCUS, so any other value here means
        // that a nested call has taken over.
        if (Win::Get(GFocus) != Old) return Old;  // the handler moved the focus itself
    }
    // The handler may have destroyed W; then nothing has the focus.
    if (W && !Win::Get(W)) W = nullptr;
    GFocus = W;
    if (W) Win::Send(W, WM_SETFOCUS, reinterpret_cast<WPARAM>(Old && Win::Get(Old) ? Old : nullptr), 0);
    return Old;
}

HWND GetFocus() { return Win::Get(GFocus); }

HWND SetCapture(HWND Wnd) {
    TWnd* W = Win::Get(Wnd);
    TWnd* Old = Win::Get(GCapture);
    // A null or dead handle changes nothing; only ReleaseCapture gives the capture up.
    if (!W || W == Old) return Old;
    // Changed before WM_CAPTURECHANGED goes out, so the loser's handler finds the new owner in
    // GetCapture.
    GCapture = W;
    Win::SyncPeerGrab(W);
    if (Old) Win::Send(Old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(W));
    return Old;
}

BOOL ReleaseCapture() {
    TWnd* Old = Win::Get(GCapture);
    GCapture = nullptr;
    Win::SyncPeerGrab(nullptr);
    if (Old) Win::Send(Old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

void Win::ApplicationActivation(bool Active, TWnd* Focus) {
    if (!Active) {
        TWnd* Was = ActiveWindow();
        if (!Was) return;
        GReactivate = Was;
        // Loops that hold the mouse (menus, drags, moving) end as when another program takes over: the
        // capture window is told to cancel, the capture goes, and a message wakes a loop that waits.
        if (TWnd* C = Get(GCapture)) {
            Send(C, WM_CANCELMODE, 0, 0);
            // The handler of WM_CANCELMODE may have released the capture itself; a second release
            // is avoided.
            if (Get(GCapture)) ReleaseCapture();
        }
        ActivateWindow(nullptr, WA_INACTIVE);
        PostMessage(nullptr, WM_NULL, 0, 0);
        return;
    }
    // A window is active already, so a repeated notice is ignored and does not disturb it.
    if (ActiveWindow()) return;
    // The window the caller names comes first, the remembered one only without it. Either stands
    // for its top-level window.
    TWnd* W = Get(Focus) ? Focus : Get(GReactivate);
    GReactivate = nullptr;
    if (W && Get(W)) ActivateWindow(W->Root(), WA_ACTIVE);
}

void InputApplicationActivation(bool Active, HWND Focus) { Win::ApplicationActivation(Active, Win::Get(Focus)); }

HWND GetCapture() { return Win::Get(GCapture); }

BOOL TrackMouseEvent(TRACKMOUSEEVENT* E) {
    if (!E) return FALSE;
    if (E->dwFlags & TME_QUERY) {
        // Leave and hover tracking can belong to different windows while one answer holds one
        // window: the leave request is reported first, and hover is added only for the same
        // window.
        TWnd* T = Win::Get(GTracked) ? GTracked : Win::Get(GHover.Wnd);
        E->dwFlags = 0;
        if (T && T == Win::Get(GTracked)) E->dwFlags |= TME_LEAVE | (GTrackFlags & TME_NONCLIENT);
        if (T && T == Win::Get(GHover.Wnd)) {
            E->dwFlags |= TME_HOVER | (GHover.NonClient ? DWORD(TME_NONCLIENT) : 0);
            E->dwHoverTime = GHover.Time;
        }
        E->hwndTrack = T;
        return TRUE;
    }
    TWnd* W = Win::Get(E->hwndTrack);
    if (!W) return FALSE;
    if (E->dwFlags & TME_CANCEL) {
        // Only the kinds of tracking named in the flags end, and only if they belong to this
        // window.
        if (GTracked == W && (E->dwFlags & TME_LEAVE)) GTracked = nullptr;
        if (GHover.Wnd == W && (E->dwFlags & TME_HOVER)) GHover = THover();
        return TRUE;
    }
    if (E->dwFlags & TME_HOVER) {
        GHover.Wnd = W;
        // Tells the pump that there is hover work; HoverTick turns it off again once no window is
        // tracked.
        Win::PumpChores.Hover = true;
        GHover.NonClient = (E->dwFlags & TME_NONCLIENT) != 0;
        UINT Default = 400;
        SystemParametersInfo(SPI_GETMOUSEHOVERTIME, 0, &Default, 0);
        GHover.Time = E->dwHoverTime == HOVER_DEFAULT ? Default : E->dwHoverTime;
        // The rest is counted from the request and the present pointer position, not from the last
        // move.
        GHover.Since = Win::Now();
        GHover.At = GCursor;
    }
    if (E->dwFlags & TME_LEAVE) {
        GTracked = W;
        GTrackFlags = E->dwFlags;
        int Hit = HTNOWHERE;
        TWnd* U = UnderCursor(GCursor, &Hit);
        const bool NonClient = (E->dwFlags & TME_NONCLIENT) != 0;
        if (U != W || (NonClient ? Hit == HTCLIENT : Hit != HTCLIENT)) {
            // The pointer is already outside: the notice comes at once.
            GTracked = nullptr;
            PostMessage(W, NonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
        }
    }
    return TRUE;
}

// Must run for each window that goes, as the globals hold plain pointers. Activation comes last
// because it sends messages, and by then nothing here points to W any more.
void Win::WindowGone(TWnd* W) {
    if (GFocus == W) GFocus = nullptr;
    if (GCapture == W) GCapture = nullptr;
    if (GTracked == W) GTracked = nullptr;
    if (GReactivate == W) GReactivate = nullptr;
    if (GHover.Wnd == W) GHover = THover();
    if (GLastDown.Wnd == W) GLastDown.Valid = false, GLastDown.Wnd = nullptr;
    if (GCaret.Wnd == W) GCaret = TCaret();
    KillWindowTimers(W);
    if (GActive == W) {
        // Cleared first so that ActivateWindow finds no previous window and sends the dying one no
        // deactivation messages.
        GActive = nullptr;
        if (TWnd* Next = NextToActivate(W)) ActivateWindow(Next, WA_ACTIVE);
    }
}

void Win::WindowHidden(TWnd* W) {
    if (GActive == W) {
        TWnd* Next = NextToActivate(W);
        // No successor would accept the activation: the hidden window must still not stay active.
        if (!ActivateWindow(Next, WA_ACTIVE)) ActivateWindow(nullptr, WA_ACTIVE);
    }
}

// ---- Key state and the pointer ----

SHORT GetKeyState(int VirtKey) {
    BYTE B = GLogical[VirtKey & 0xFF];
    // 0xFF80 sets the sign bit, so a key that is down gives a negative value; a key down and
    // toggled gives 0xFF81.
    return SHORT(((B & 0x80) ? 0xFF80 : 0) | (B & 0x01));
}

// Reads the table that changes when input is queued, so it can report a key whose message has not
// been taken yet.
SHORT GetAsyncKeyState(int VirtKey) { return (GAsync[VirtKey & 0xFF] & 0x80) ? SHORT(0x8000) : 0; }

BOOL GetKeyboardState(BYTE* KeyState) {
    if (!KeyState) return FALSE;
    std::memcpy(KeyState, GLogical, 256);
    return TRUE;
}

// The position last queued, which can be ahead of the mouse message being handled.
BOOL GetCursorPos(TPoint* P) {
    if (!P) return FALSE;
    *P = GCursor;
    return TRUE;
}

BOOL SetCursorPos(int X, int Y) {
    // Kept for CursorPosRequests until ResetInputState clears the list.
    GCursorRequests.push_back(TPoint(X, Y));
    if (Win::RealDisplay()) QCursor::setPos(X, Y);
    // Queues a move as the mouse would, so that GetCursorPos agrees at once and the window there
    // hears of it.
    InputMouseMove(TPoint(X, Y));
    return TRUE;
}

const std::vector<TPoint>& CursorPosRequests() { return GCursorRequests; }

HCURSOR SetCursor(HCURSOR Cursor) {
    HCURSOR Old = GCurrentCursor;
    GCurrentCursor = Cursor;
    if (Cursor != Old) Win::SyncPeerCursor(Cursor);
    return Old;
}

HCURSOR GetCursor() { return GCurrentCursor; }

HCURSOR LoadCursor(HINSTANCE Instance, int Id) {
    auto& H = StockCursors();
    auto It = H.find(Id);
    if (It != H.end()) return *It;
    switch (Id) {
    case IDC_ARROW: case IDC_IBEAM: case IDC_WAIT: case IDC_CROSS: case IDC_UPARROW: case IDC_SIZE: case IDC_ICON:
    case IDC_SIZENWSE: case IDC_SIZENESW: case IDC_SIZEWE: case IDC_SIZENS: case IDC_SIZEALL: case IDC_NO:
    case IDC_HAND: case IDC_APPSTARTING: case IDC_HELP: break;
    // The program's own cursor of that number.
    default: return Instance ? LoadCursor(Instance, MakeIntResource(Id)) : nullptr;
    }
    // A blank 32x32 cursor stands for the system one; the peers show the matching Qt shape. The first
    // one made lends its planes to the others.
    HCURSOR C;
    if (!H.isEmpty()) {
        // Each number needs a handle of its own, because StockCursorId finds the number by the
        // handle.
        C = CopyIcon(*H.begin());
    } else {
        // One bit per pixel makes 4 bytes a row, 128 for 32 rows. AND bits of one with XOR bits of
        // zero leave the screen as it is.
        std::vector<BYTE> And(32 * 4, 0xFF), Xor(32 * 4, 0x00);
        C = CreateCursor(nullptr, 0, 0, 32, 32, And.data(), Xor.data());
    }
    H.insert(Id, C);
    return C;
}

int Win::StockCursorId(HCURSOR Cursor) {
    const auto& H = StockCursors();
    for (auto It = H.begin(); It != H.end(); ++It)
        if (It.value() == Cursor) return It.key();
    return 0;
}

int ShowCursor(BOOL Show) {
    // The calls are counted: the cursor is hidden below 0, so two hides need two shows.
    Show ? ++GCursorCount : --GCursorCount;
    Win::HidePeerCursor(GCursorCount < 0, GCurrentCursor);
    return GCursorCount;
}

UINT GetDoubleClickTime() { return GDoubleClickTime; }
BOOL SetDoubleClickTime(UINT Ms) {
    GDoubleClickTime = Ms ? Ms : 500;
    return TRUE;
}

// The low byte is the key, the high byte the modifiers: 1 Shift, 2 Ctrl, 4 Alt. 'A' gives 0x141
// and 'ą' gives 0x641, which is Ctrl+Alt+A. Returns -1 if no key types the character.
SHORT VkKeyScan(char16_t Ch) {
    if (Ch >= u'a' && Ch <= u'z') return SHORT(Ch - u'a' + 'A');
    if (Ch >= u'A' && Ch <= u'Z') return SHORT(0x100 | Ch);
    if (Ch >= u'0' && Ch <= u'9') return SHORT(Ch);
    for (const TPolishKey& K : PolishKeys) {
        if (Ch == K.Lower) return SHORT(0x600 | K.Key);
        if (Ch == K.Upper) return SHORT(0x700 | K.Key);
    }
    // The lowest key code wins: '*' is found on Shift with 8 (0x138) before the number pad's key.
    // Letters were dealt with above and are skipped, since VkToChar would let Caps Lock alter
    // them.
    for (int Vk = 0; Vk < 256; ++Vk) {
        if (Vk >= 'A' && Vk <= 'Z') continue;
        if (Win::VkToChar(WORD(Vk), false) == Ch) return SHORT(Vk);
        if (Win::VkToChar(WORD(Vk), true) == Ch) return SHORT(0x100 | Vk);
    }
    // Comes after the search so that Return, Tab and Backspace map to their own keys; the rest
    // become Ctrl with a letter, as 3 gives 0x243 for Ctrl+C.
    if (Ch >= 1 && Ch <= 26) return SHORT(0x200 | ('A' + Ch - 1));
    return -1;
}

UINT MapVirtualKey(UINT Code, UINT MapType) {
    switch (MapType) {
    case MAPVK_VK_TO_VSC: return UINT(ScanCodes().value(int(Code), 0));
    case MAPVK_VSC_TO_VK:
        // The hash has no fixed order, so keys that share a code are ruled out to keep the answer
        // stable: 42 gives VK_SHIFT rather than VK_LSHIFT, 71 VK_HOME rather than VK_NUMPAD7.
        for (auto It = ScanCodes().begin(); It != ScanCodes().end(); ++It)
            if (UINT(It.value()) == Code && It.key() != VK_LSHIFT && It.key() != VK_LCONTROL && It.key() != VK_LMENU &&
                !(It.key() >= VK_NUMPAD0 && It.key() <= VK_DECIMAL))
                return UINT(It.key());
        return 0;
    case MAPVK_VK_TO_CHAR: {
        char32_t C = Win::VkToChar(WORD(Code), false);
        // Letters are reported in upper case, whatever Caps Lock says.
        if (C >= U'a' && C <= U'z') C = C - U'a' + U'A';
        return UINT(C);
    }
    default: return 0;
    }
}

BOOL CreateCaret(HWND Wnd, HBITMAP, int Width, int Height) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return FALSE;
    // The old caret must be erased while its window, place and size are still known.
    CaretOff();
    // Width or height 0 is the system's border width (the caret of an edit).
    GCaret = TCaret{W, TPoint(), Width > 0 ? Width : GetSystemMetrics(SM_CXBORDER), Height > 0 ? Height : GetSystemMetrics(SM_CYBORDER), 1};
    Win::PumpChores.Caret = true;
    return TRUE;
}
BOOL DestroyCaret() {
    if (!GCaret.Wnd) return FALSE;
    CaretOff();
    GCaret = TCaret();
    return TRUE;
}
BOOL SetCaretPos(int X, int Y) {
    if (!GCaret.Wnd) return FALSE;
    // Setting the same position again does not restart the blink.
    if (GCaret.Pos == TPoint(X, Y)) return TRUE;
    const bool WasOn = GCaret.On;
    // Erased at the old position before Pos changes, or the old image would remain.
    CaretOff();
    GCaret.Pos = TPoint(X, Y);
    if (WasOn || CaretShows()) CaretOn();
    return TRUE;
}
BOOL GetCaretPos(TPoint* P) {
    if (!P || !GCaret.Wnd) return FALSE;
    *P = GCaret.Pos;
    return TRUE;
}
// Only the window that owns the caret (or nullptr for it) shows and hides it.
BOOL ShowCaret(HWND Wnd) {
    if (!GCaret.Wnd || (Wnd && Wnd != GCaret.Wnd)) return FALSE;
    // Only the show that brings the count to 0 displays the caret; surplus shows are not saved up
    // against later hides.
    if (GCaret.Hidden > 0 && --GCaret.Hidden == 0) CaretOn();
    return TRUE;
}
BOOL HideCaret(HWND Wnd) {
    if (!GCaret.Wnd || (Wnd && Wnd != GCaret.Wnd)) return FALSE;
    ++GCaret.Hidden;
    CaretOff();
    return TRUE;
}
UINT GetCaretBlinkTime() { return GCaretBlinkTime; }
BOOL SetCaretBlinkTime(UINT Ms) {
    if (Ms == 0) return FALSE;
    GCaretBlinkTime = Ms;
    return TRUE;
}

void Win::CaretTick() {
    if (!GCaret.Wnd) PumpChores.Caret = false;
    if (!GCaret.Wnd || GCaretBlinkTime == INFINITE || !CaretShows()) return;
    const DWORD Now = Win::Now();
    // The signed difference stays right when the millisecond clock wraps: from 0xFFFFFFF0 to 0x10
    // counts as 32 ms.
    if (int32_t(Now - GCaret.Toggled) < int32_t(GCaretBlinkTime)) return;
    GCaret.Toggled = Now;
    GCaret.On = !GCaret.On;
    InvertCaret();
}

// How long the pump may sleep before the next blink: turned at 1000 with 530 ms to go and now 1200
// gives 330. A blink already due gives 0, no blinking INFINITE.
DWORD Win::NextCaretTick() {
    if (!GCaret.Wnd || GCaretBlinkTime == INFINITE || !CaretShows()) return INFINITE;
    const int32_t Left = int32_t(GCaret.Toggled + GCaretBlinkTime - Win::Now());
    return Left > 0 ? DWORD(Left) : 0;
}

void Win::HoverTick() {
    TWnd* W = Get(GHover.Wnd);
    if (!GHover.Wnd) PumpChores.Hover = false;
    if (!W) return;
    if (int32_t(Win::Now() - GHover.Since) < int32_t(GHover.Time)) return;
    // Due: only while the pointer rests over the tracked part of the window; tracking ends either way.
    const THover H = GHover;
    // Reset before the checks and the post, so one request gives at most one hover message.
    GHover = THover();
    int Hit = HTNOWHERE;
    if (HitWindow(GCursor, &Hit, true) != W || (H.NonClient ? Hit == HTCLIENT : Hit != HTCLIENT)) return;
    if (H.NonClient) {
        PostMessage(W, WM_NCMOUSEHOVER, WPARAM(Hit), PointToLParam(GCursor));
    } else {
        TPoint P = GCursor;
        ScreenToClient(W, &P);
        PostMessage(W, WM_MOUSEHOVER, MouseKeys(GLogical), PointToLParam(P));
    }
}

DWORD Win::NextHoverTick() {
    if (!Get(GHover.Wnd)) return INFINITE;
    const int32_t Left = int32_t(GHover.Since + GHover.Time - Win::Now());
    return Left > 0 ? DWORD(Left) : 0;
}

void Win::CaretPaint(TWnd* W, bool Begin) {
    if (GCaret.Wnd != W) return;
    // The blink keeps its phase across the paint: a caret that was off stays off until its time.
    if (Begin) {
        // A nested begin must not overwrite OnBeforePaint, as the caret is already off by then.
        if (GCaret.Painting) return;
        GCaret.OnBeforePaint = GCaret.On;
        CaretOff();
        // From here CaretShows is false, so neither a blink nor a move can invert the caret in the
        // middle of painting.
        GCaret.Painting = true;
    } else if (GCaret.Painting) {
        GCaret.Painting = false;
        if (GCaret.OnBeforePaint && CaretShows()) {
            GCaret.On = true;
            InvertCaret();
        }
    }
}

// ---- Input from the display or a test ----

namespace {
// The display's clock mapped onto ours by the smallest delay seen: an event read late (a busy or loaded
// application) keeps the time it happened, never later than now, and so the spacing between events.
DWORD InputTime(quint64 Stamp) {
    static bool Known = false;
    static DWORD Offset = 0;
    const DWORD N = Win::Now();
    // No time from the display: the event counts as happening now.
    if (!Stamp) return N;
    const DWORD Off = N - DWORD(Stamp);
    // Stamp 1000 read at 5000 gives offset 4000. Stamp 1100 read late, at 5300, would give 4200;
    // the smaller 4000 stays and the event is dated 5100. A quicker reading lowers the offset.
    if (!Known || int32_t(Off - Offset) < 0) {
        Offset = Off;
        Known = true;
    }
    return DWORD(Stamp) + Offset;
}
}  // namespace

void Win::QueueMouse(UINT Kind, int Button, TPoint Screen, int Delta, quint64 Stamp) {
    (void)Button;
    // Position and GAsync change at once, before the event is taken from the queue; GLogical
    // follows in CookInput.
    GCursor = Screen;
    TRawInput In;
    In.Kind = TRawInput::Mouse;
    In.Msg = Kind;
    In.Pt = Screen;
    In.Delta = Delta;
    In.Time = InputTime(Stamp);
    if (int Vk = ButtonVk(Kind)) SetState(GAsync, Vk, IsButtonDown(Kind));
    PushInput(In);
}

void Win::QueueKey(WORD Vk, bool IsDown, char32_t Char, quint64 Stamp) {
    SetState(GAsync, Vk, IsDown);
    TRawInput In;
    In.Kind = TRawInput::Key;
    In.Vk = Vk;
    In.Down = IsDown;
    In.Char = Char;
    // A key event carries the pointer position of the moment it is queued, which becomes the
    // message's point.
    In.Pt = GCursor;
    In.Time = InputTime(Stamp);
    PushInput(In);
}

void InputMouseMove(TPoint Screen) { Win::QueueMouse(WM_MOUSEMOVE, 0, Screen, 0); }

void InputMouseButton(TTestButton Button, bool IsDown, TPoint Screen) {
    UINT Msg = 0;
    switch (Button) {
    case TTestButton::Left: Msg = IsDown ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
    case TTestButton::Right: Msg = IsDown ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
    case TTestButton::Middle: Msg = IsDown ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
    }
    Win::QueueMouse(Msg, 0, Screen, 0);
}

void InputMouseWheel(int Delta, TPoint Screen) { Win::QueueMouse(WM_MOUSEWHEEL, 0, Screen, Delta); }

void InputKey(WORD VirtKey, bool IsDown, char32_t Char) { Win::QueueKey(VirtKey, IsDown, Char); }

void InputMouseLeft() {
    // The pointer is no longer where the application saw it last: what asks where it is (the idle check
    // of the control under the mouse) must not find the window it left.
    if (Win::RealDisplay()) {
        const QPoint P = QCursor::pos();
        GCursor = TPoint(P.x(), P.y());
    } else {
        GCursor = TPoint(-32000, -32000);  // off every window
    }
    TRawInput In;
    In.Kind = TRawInput::Leave;
    In.Time = Win::Now();
    Win::PushInput(In);
}

// Only queues the three events; messages arise when the queue is read. The move comes first so
// that tracking and the cursor follow as with a real mouse.
void InputClick(HWND Wnd, TPoint Client, TTestButton Button) {
    TPoint P = Client;
    ClientToScreen(Wnd, &P);
    InputMouseMove(P);
    InputMouseButton(Button, true, P);
    InputMouseButton(Button, false, P);
}

// With Char 0, CookInput works the character out from the key; the release never carries one.
void InputKeyPress(WORD VirtKey, char32_t Char) {
    InputKey(VirtKey, true, Char);
    InputKey(VirtKey, false, 0);
}

// Changes both tables directly without queuing anything, so no window gets a message.
void SetKeyDown(WORD VirtKey, bool IsDown) {
    SetState(GAsync, VirtKey, IsDown);
    SetState(GLogical, VirtKey, IsDown);
}

// Sends no messages, not even WM_CAPTURECHANGED. Focus, active window, caret and pointer position
// are left as they are.
void ResetInputState() {
    std::memset(GAsync, 0, sizeof GAsync);
    std::memset(GLogical, 0, sizeof GLogical);
    GCapture = nullptr;
    GTracked = nullptr;
    GHover = THover();
    GReactivate = nullptr;
    GLastDown = TLastDown();
    GCursorRequests.clear();
    Win::ClearInput();
}

void Win::FreeStockCursors() {
    for (HCURSOR C : StockCursors()) DestroyCursor(C);
    // Emptied so that a later LoadCursor makes new cursors instead of returning destroyed handles.
    StockCursors().clear();
    GCurrentCursor = nullptr;
}
