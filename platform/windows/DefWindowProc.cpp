// The default window procedure and the loops it runs: moving and sizing by the frame, the caption's close
// button, and scroll-bar tracking.
#include "platform/windows/WindowObjects.h"

namespace {
// Set on the tracked window itself, so it shares that window's timer ids; SetTimer with an id
// already in use replaces the timer.
constexpr UINT_PTR ScrollRepeatTimer = 0xFFF0;

// Runs a local loop with the capture until Done says so; messages it does not take are dispatched.
template <class F>
void CaptureLoop(TWnd* W, F Step) {
    SetCapture(W);
    MSG M;
    for (;;) {
        // WM_QUIT ends the local loop and is posted again with its exit code, so that the outer
        // message loop sees it too.
        if (!GetMessage(&M, nullptr, 0, 0)) {
            PostQuitMessage(int(M.wParam));
            break;
        }
        // The window may have been destroyed, or the capture taken by another, since the last
        // message. This one is then no longer the loop's to judge: it is dispatched as usual and
        // tracking ends.
        if (!Win::Get(W) || GetCapture() != W) {
            TranslateMessage(&M);
            DispatchMessage(&M);
            break;
        }
        if (Step(M)) break;
    }
    // A capture that has passed to another window is left alone.
    if (Win::Get(W) && GetCapture() == W) ReleaseCapture();
}

// The tracking steps drop these messages, so that no window reacts to the mouse or keyboard during
// a drag.
bool IsMouseOrKey(UINT Msg) {
    return (Msg >= WM_MOUSEFIRST && Msg <= WM_MOUSELAST) || (Msg >= WM_KEYFIRST && Msg <= WM_KEYLAST) ||
           (Msg >= WM_NCMOUSEMOVE && Msg <= WM_NCMBUTTONDBLCLK);
}

// Starts from the system limits and lets the window change them in place. DefWindowProc leaves the
// structure as it is, so a window without a handler keeps these values.
MINMAXINFO MinMax(TWnd* W) {
    MINMAXINFO MI;
    MI.ptMinTrackSize = TPoint(GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK));
    MI.ptMaxTrackSize = TPoint(GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK));
    MI.ptMaxSize = TPoint(GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED));
    Win::Send(W, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&MI));
    return MI;
}
}  // namespace

void Win::TrackMoveSize(TWnd* W, int Hit, TPoint Start) {
    // Each move is worked out from this rectangle and the whole distance from Start, so clamping
    // does not add up over the drag. Escape also restores it.
    const TRect Orig = W->Rect;
    Send(W, WM_ENTERSIZEMOVE, 0, 0);
    // A handler may destroy the window, so W is looked up again after a send before it is used.
    if (!Get(W)) return;
    const MINMAXINFO MI = MinMax(W);
    CaptureLoop(W, [&](const MSG& M) {
        if (M.message == WM_MOUSEMOVE) {
            const int DX = M.pt.X - Start.X, DY = M.pt.Y - Start.Y;
            TRect R = Orig;
            if (Hit == HTCAPTION) {
                OffsetRect(&R, DX, DY);
                // The handler gets a pointer to R and may change it; SetWindowPos below applies
                // what it leaves.
                Send(W, WM_MOVING, 0, reinterpret_cast<LPARAM>(&R));
            } else {
                // The opposite edge stays put and the dragged one stops at the minimum size. With
                // Left 100, Right 300 and a minimum width of 120, a DX of 150 asks for 250 but
                // gives 180.
                if (Hit == HTLEFT || Hit == HTTOPLEFT || Hit == HTBOTTOMLEFT) R.Left = std::min(R.Left + DX, R.Right - MI.ptMinTrackSize.X);
                if (Hit == HTRIGHT || Hit == HTTOPRIGHT || Hit == HTBOTTOMRIGHT) R.Right = std::max(R.Right + DX, R.Left + MI.ptMinTrackSize.X);
                if (Hit == HTTOP || Hit == HTTOPLEFT || Hit == HTTOPRIGHT) R.Top = std::min(R.Top + DY, R.Bottom - MI.ptMinTrackSize.Y);
                if (Hit == HTBOTTOM || Hit == HTBOTTOMLEFT || Hit == HTBOTTOMRIGHT) R.Bottom = std::max(R.Bottom + DY, R.Top + MI.ptMinTrackSize.Y);
                // The HT codes from HTLEFT to HTBOTTOMRIGHT run in the same order as the WMSZ
                // codes, so an offset converts one to the other.
                Send(W, WM_SIZING, WPARAM(Hit - HTLEFT + WMSZ_LEFT), reinterpret_cast<LPARAM>(&R));
            }
            if (!Get(W)) return true;
            SetWindowPos(W, nullptr, R.Left, R.Top, R.Width(), R.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            UpdateWindow(W);
            return false;
        }
        if (M.message == WM_LBUTTONUP) return true;
        if (M.message == WM_KEYDOWN && M.wParam == VK_ESCAPE) {
            SetWindowPos(W, nullptr, Orig.Left, Orig.Top, Orig.Width(), Orig.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            return true;
        }
        if (IsMouseOrKey(M.message)) return false;
        TranslateMessage(&M);
        DispatchMessage(&M);
        return false;
    });
    if (Get(W)) Send(W, WM_EXITSIZEMOVE, 0, 0);
}

// Starts pressed, because the click that leads here hit the button. The button follows the pointer
// in and out, and a release inside it closes the window.
void Win::TrackCloseButton(TWnd* W) {
    bool Pressed = true;
    auto Draw = [&] {
        HDC Dc = GetWindowDC(W);
        TRect R = CloseButtonRect(W);
        DrawFrameControl(Dc, &R, DFC_CAPTION, DFCS_CAPTIONCLOSE | (Pressed ? UINT(DFCS_PUSHED) : 0u));
        ReleaseDC(W, Dc);
    };
    Draw();
    bool Close = false;
    CaptureLoop(W, [&](const MSG& M) {
        if (M.message == WM_MOUSEMOVE || M.message == WM_LBUTTONUP) {
            // M.pt is in screen coordinates, the button's rectangle relative to the window's
            // corner.
            TPoint O = W->WindowOrigin();
            bool Inside = PtInRect(CloseButtonRect(W), TPoint(M.pt.X - O.X, M.pt.Y - O.Y));
            if (Inside != Pressed) {
                Pressed = Inside;
                Draw();
            }
            if (M.message == WM_LBUTTONUP) {
                // Just noted here; the close is sent after the loop has released the capture.
                Close = Inside;
                return true;
            }
            return false;
        }
        if (IsMouseOrKey(M.message)) return false;
        TranslateMessage(&M);
        DispatchMessage(&M);
        return false;
    });
    // The loop also ends on a lost capture or a quit. Close is then still false and the button is
    // merely drawn raised again.
    if (!Get(W)) return;
    Pressed = false;
    Draw();
    if (Close) Send(W, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void Win::TrackScrollBar(TWnd* W, int Bar, TPoint Start) {
    const UINT Msg = Bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    // S lies inside the window object, so it must not be touched once a handler has destroyed W.
    // The Get checks after the sends guard this.
    TScrollState& S = Bar == SB_VERT ? W->VScroll : W->HScroll;
    if (S.Max <= S.Min || S.Disabled == ESB_DISABLE_BOTH) return;
    const bool Vert = Bar == SB_VERT;
    auto Local = [&](TPoint P) {
        TPoint O = W->WindowOrigin();
        return TPoint(P.X - O.X, P.Y - O.Y);
    };
    const TRect R = ScrollBarRect(W, Bar);
    // On a short bar the two arrows share the length: a bar of 20 gives each at most 10.
    const int Arrow = Vert ? std::min(GetSystemMetrics(SM_CYVSCROLL), R.Height() / 2)
                           : std::min(GetSystemMetrics(SM_CXHSCROLL), R.Width() / 2);
    TRect Thumb;
    const bool HasThumb = ScrollThumbRect(W, Bar, &Thumb);
    TPoint P = Local(Start);
    const int Along = Vert ? P.Y : P.X;
    const int Lo = Vert ? R.Top : R.Left, Hi = Vert ? R.Bottom : R.Right;
    int Code;
    // The arrows are tested first, then the thumb; what remains is the track on either side of it.
    // Without a thumb the whole track counts as page down.
    if (Along < Lo + Arrow) Code = SB_LINEUP;
    else if (Along >= Hi - Arrow) Code = SB_LINEDOWN;
    else if (HasThumb && PtInRect(Thumb, P)) Code = SB_THUMBTRACK;
    else Code = HasThumb && Along < (Vert ? Thumb.Top : Thumb.Left) ? SB_PAGEUP : SB_PAGEDOWN;

    if (Code == SB_THUMBTRACK) {
        const int ThumbLen = Vert ? Thumb.Height() : Thumb.Width();
        // The distance the thumb's leading edge can travel between the arrows. Grab is where the
        // thumb was caught, so that it does not jump to the pointer.
        const int TrackLen = (Hi - Lo) - 2 * Arrow - ThumbLen;
        const int Grab = Along - (Vert ? Thumb.Top : Thumb.Left);
        // The last position that still shows a full page: with Max 99 and Page 10 it is 90. A Page
        // of 0 or 1 leaves Max itself.
        const int MaxPos = S.Max - std::max(int(S.Page) - 1, 0);
        S.Tracking = true;
        S.TrackPos = S.Pos;
        CaptureLoop(W, [&](const MSG& M) {
            if (M.message == WM_MOUSEMOVE || M.message == WM_LBUTTONUP) {
                const int A = (Vert ? Local(M.pt).Y : Local(M.pt).X) - Grab - (Lo + Arrow);
                // Maps the travel to the range. With Min 0, MaxPos 90 and a TrackLen of 128, 64
                // pixels give 45. A thumb that fills the track has no travel, and the test avoids
                // dividing by zero.
                int Pos = TrackLen > 0 ? S.Min + MulDiv(std::max(0, std::min(A, TrackLen)), MaxPos - S.Min, TrackLen) : S.Min;
                // The release is reported even at an unchanged position, because SB_THUMBPOSITION
                // is what tells the window the final one.
                if (Pos != S.TrackPos || M.message == WM_LBUTTONUP) {
                    S.TrackPos = Pos;
                    InvalidateFrame(W);
                    // MAKEWPARAM keeps 16 bits of Pos; the full value is in S.TrackPos, set before
                    // the send.
                    Send(W, Msg, MAKEWPARAM(M.message == WM_LBUTTONUP ? SB_THUMBPOSITION : SB_THUMBTRACK, Pos), 0);
                }
                return M.message == WM_LBUTTONUP || !Get(W);
            }
            if (IsMouseOrKey(M.message)) return false;
            TranslateMessage(&M);
            DispatchMessage(&M);
            return false;
        });
        if (!Get(W)) return;
        S.Tracking = false;
    } else {
        // The first step comes at once, the next after 400 ms, and then one each 50 ms while the
        // button is held.
        Send(W, Msg, MAKEWPARAM(Code, 0), 0);
        if (!Get(W)) return;
        SetTimer(W, ScrollRepeatTimer, 400, nullptr);
        bool Inside = true;
        CaptureLoop(W, [&](const MSG& M) {
            if (M.message == WM_LBUTTONUP) return true;
            if (M.message == WM_MOUSEMOVE) {
                // Tests the whole bar, not the part first pressed. Outside it the timer keeps
                // running but scrolls nothing, so coming back resumes the scrolling.
                Inside = PtInRect(R, Local(M.pt));
                return false;
            }
            if (M.message == WM_TIMER && M.hwnd == W && M.wParam == ScrollRepeatTimer) {
                // The same id replaces the timer, which turns the long first delay into the short
                // repeat.
                SetTimer(W, ScrollRepeatTimer, 50, nullptr);
                if (Inside) Send(W, Msg, MAKEWPARAM(Code, 0), 0);
                return !Get(W);
            }
            if (IsMouseOrKey(M.message)) return false;
            TranslateMessage(&M);
            DispatchMessage(&M);
            return false;
        });
        if (!Get(W)) return;
        KillTimer(W, ScrollRepeatTimer);
    }
    InvalidateFrame(W);
    // Ends both kinds of tracking, so a window can finish its work here whichever part was
    // pressed.
    Send(W, Msg, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

LRESULT DefWindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return 0;
    // Stays null for a window that is not a child, which stops the messages handed upwards below.
    TWnd* Parent = W->IsChild() ? W->Parent : nullptr;
    switch (Msg) {
    case WM_NCCREATE: return TRUE;
    case WM_NCCALCSIZE: {
        // With WParam set, LParam points to a structure whose first rectangle is the one to
        // change; otherwise it points to the rectangle itself.
        TRect* R = WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(LParam)->rgrc[0] : reinterpret_cast<TRect*>(LParam);
        if (!R) return 0;
        // DefNcCalcSize works on a rectangle at the origin, so the result is moved back: one at
        // 100,50 sized 300 by 200 goes in as 0,0,300,200.
        TRect Local(0, 0, R->Width(), R->Height());
        Win::DefNcCalcSize(W, Local);
        OffsetRect(&Local, R->Left, R->Top);
        *R = Local;
        return 0;
    }
    case WM_NCHITTEST: return Win::DefNcHitTest(W, LParamToPoint(LParam));
    case WM_NCPAINT: Win::DefNcPaint(W); return 0;
    case WM_NCACTIVATE:
        if (Win::Visible(W)) Win::DefNcPaint(W);
        return TRUE;
    case WM_ERASEBKGND:
        // Zero tells the caller that the background was not erased.
        if (!W->ClassBackground) return 0;
        Win::DefEraseBackground(W, reinterpret_cast<HDC>(WParam));
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT PS;
        // The empty pair marks the window as painted; without it the paint request would stay
        // pending.
        BeginPaint(W, &PS);
        EndPaint(W, &PS);
        return 0;
    }
    case WM_SETTEXT:
        // LParam carries a pointer to a QString, not to a character buffer; null clears the text.
        W->Text = LParam ? *reinterpret_cast<const QString*>(LParam) : QString();
        // WS_CAPTION consists of two style bits, so a plain non-zero test would also match a
        // window with just a border.
        if ((W->Style & WS_CAPTION) == WS_CAPTION && Win::Visible(W)) Win::DefNcPaint(W);
        return TRUE;
    case WM_GETTEXT: {
        if (!LParam) return 0;
        // WParam is the most characters to copy, capped so that it fits an int.
        auto* Out = reinterpret_cast<QString*>(LParam);
        *Out = W->Text.left(int(std::min<WPARAM>(WParam, 0x7FFFFFFF)));
        return Out->length();
    }
    case WM_GETTEXTLENGTH: return W->Text.length();
    case WM_CLOSE: DestroyWindow(W); return 0;
    case WM_SETICON: {
        // Any type but ICON_BIG goes to the small slot. The old icon is returned and not destroyed
        // here.
        HICON& Slot = WParam == ICON_BIG ? W->BigIcon : W->SmallIcon;
        HICON Old = Slot;
        Slot = reinterpret_cast<HICON>(LParam);
        return reinterpret_cast<LRESULT>(Old);
    }
    case WM_GETICON:
        if (WParam == ICON_BIG) return reinterpret_cast<LRESULT>(W->BigIcon);
        if (WParam == ICON_SMALL2) return reinterpret_cast<LRESULT>(W->SmallIcon ? W->SmallIcon : W->BigIcon);
        return reinterpret_cast<LRESULT>(W->SmallIcon);
    case WM_SYSCOMMAND:
        // The low four bits of a system command are reserved for the system: 0xF012 is still
        // SC_MOVE, 0xF010.
        switch (WParam & 0xFFF0) {
        case SC_CLOSE: SendMessage(W, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(W, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(W, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(W, SW_RESTORE); break;
        case SC_MOVE: {
            TPoint P;
            // The drag starts from the pointer's present place, so the window does not jump at the
            // first move.
            GetCursorPos(&P);
            Win::TrackMoveSize(W, HTCAPTION, P);
            break;
        }
        case SC_SIZE: {
            // From the system menu: the pointer drags the bottom-right corner until a click or Escape.
            if (!(W->Style & WS_THICKFRAME) || W->Minimized || W->Maximized) break;
            TPoint P;
            GetCursorPos(&P);
            Win::TrackMoveSize(W, HTBOTTOMRIGHT, P);
            break;
        }
        default: break;
        }
        return 0;
    case WM_NCLBUTTONDOWN: {
        TPoint P = LParamToPoint(LParam);
        switch (int(WParam)) {
        case HTCAPTION:
        case HTLEFT: case HTRIGHT: case HTTOP: case HTBOTTOM: case HTTOPLEFT: case HTTOPRIGHT: case HTBOTTOMLEFT:
        case HTBOTTOMRIGHT:
            if (!W->Maximized) Win::TrackMoveSize(W, int(WParam), P);
            break;
        case HTCLOSE: Win::TrackCloseButton(W); break;
        case HTVSCROLL: Win::TrackScrollBar(W, SB_VERT, P); break;
        case HTHSCROLL: Win::TrackScrollBar(W, SB_HORZ, P); break;
        default: break;
        }
        return 0;
    }
    case WM_NCLBUTTONDBLCLK:
        if (WParam == HTCAPTION && (W->Style & WS_MAXIMIZEBOX) && (W->Style & WS_THICKFRAME))
            ShowWindow(W, W->Maximized ? SW_RESTORE : SW_MAXIMIZE);
        return 0;
    case WM_MOUSEACTIVATE:
        if (Parent) {
            // The parent is asked first, and its default handler asks its own parent in turn. A
            // non-zero answer from above settles it.
            LRESULT R = SendMessage(Parent, WM_MOUSEACTIVATE, WParam, LParam);
            if (R) return R;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR: {
        if (Parent && SendMessage(Parent, WM_SETCURSOR, WParam, LParam)) return TRUE;
        // WParam names the window under the pointer. An ancestor asked through the line above
        // stops here and does not set its own cursor for a child.
        if (reinterpret_cast<HWND>(WParam) != W) return FALSE;
        // The cast keeps the sign: HTERROR is -2, which would read as 65534 from the unsigned
        // word.
        const int Hit = int(int16_t(LOWORD(uintptr_t(LParam))));
        int Id = IDC_ARROW;
        switch (Hit) {
        case HTCLIENT:
            if (W->ClassCursor) {
                SetCursor(W->ClassCursor);
                return TRUE;
            }
            return FALSE;
        case HTLEFT: case HTRIGHT: Id = IDC_SIZEWE; break;
        case HTTOP: case HTBOTTOM: Id = IDC_SIZENS; break;
        case HTTOPLEFT: case HTBOTTOMRIGHT: Id = IDC_SIZENWSE; break;
        case HTTOPRIGHT: case HTBOTTOMLEFT: Id = IDC_SIZENESW; break;
        case HTERROR: MessageBeep(0); return FALSE;
        default: break;
        }
        SetCursor(LoadCursor(nullptr, Id));
        return TRUE;
    }
    case WM_WINDOWPOSCHANGED: {
        const WINDOWPOS* P = reinterpret_cast<const WINDOWPOS*>(LParam);
        if (P && !(P->flags & SWP_NOMOVE)) {
            // The client area's corner, relative to the parent for a child and to the screen for
            // other windows.
            TPoint CO = W->IsChild() ? TPoint(W->Rect.Left + W->Client.Left, W->Rect.Top + W->Client.Top) : W->ClientOrigin();
            Win::Send(W, WM_MOVE, 0, PointToLParam(CO));
        }
        // Either a new outer size or a new client size leads to WM_SIZE, as when just the frame
        // changed. W is looked up again because the WM_MOVE handler may have destroyed it.
        if (P && (!(P->flags & SWP_NOSIZE) || !(P->flags & SWP_NOCLIENTSIZE)) && Win::Get(W)) {
            int Kind = W->Maximized ? SIZE_MAXIMIZED : W->Minimized ? SIZE_MINIMIZED : SIZE_RESTORED;
            Win::Send(W, WM_SIZE, WPARAM(Kind), MAKELPARAM(W->Client.Width(), W->Client.Height()));
        }
        return 0;
    }
    case WM_ACTIVATE:
        // The high word is set for a minimized window, which gets no focus.
        if (LOWORD(WParam) != WA_INACTIVE && !HIWORD(WParam)) SetFocus(W);
        return 0;
    case WM_CANCELMODE:
        // A running CaptureLoop notices the lost capture at its next message and ends.
        if (GetCapture() == W) ReleaseCapture();
        return 0;
    case WM_GETMINMAXINFO: return 0;
    case WM_SETREDRAW: W->Redraw = WParam != 0; return 0;
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
    case WM_HELP:
        // Passed up from parent to parent until one handles it or a window that is not a child is
        // reached.
        if (Parent) return SendMessage(Parent, Msg, WParam, LParam);
        return 0;
    case WM_SYSKEYDOWN:
        if (WParam == VK_F4 && (LParam & AltMask)) {
            // Alt+F4 in a child closes the top window, not the child.
            SendMessage(W->Root(), WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        }
        // A negative key state means the key is down. The -1 in place of a position marks a
        // request from the keyboard.
        if (WParam == VK_F10 && GetKeyState(VK_SHIFT) < 0) SendMessage(W, WM_CONTEXTMENU, WPARAM(W), -1);
        return 0;
    case WM_KEYDOWN:
        // F1 asks for help on the window; the menu key and Shift+F10 for its context menu at the keyboard.
        if (WParam == VK_F1) {
            // On the stack, which is enough because SendMessage returns after the handlers are
            // done with it.
            HELPINFO HI;
            HI.iContextType = HELPINFO_WINDOW;
            HI.iCtrlId = int(W->Id);
            HI.hItemHandle = W;
            HI.dwContextId = 0;
            GetCursorPos(&HI.MousePos);
            SendMessage(W, WM_HELP, 0, reinterpret_cast<LPARAM>(&HI));
        } else if (WParam == VK_APPS) {
            SendMessage(W, WM_CONTEXTMENU, WPARAM(W), -1);
        }
        return 0;
    case WM_RBUTTONUP: {
        TPoint P = LParamToPoint(LParam);
        // The click arrives in client coordinates, but WM_CONTEXTMENU carries screen coordinates.
        ClientToScreen(W, &P);
        SendMessage(W, WM_CONTEXTMENU, WPARAM(W), PointToLParam(P));
        return 0;
    }
    case WM_NCRBUTTONUP:
        // Non-client messages already carry screen coordinates, so LParam goes on unchanged.
        if (WParam == HTCAPTION) SendMessage(W, WM_CONTEXTMENU, WPARAM(W), LParam);
        return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return TRUE;
    default: return 0;
    }
}
