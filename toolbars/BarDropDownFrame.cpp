/*
 * Draws and runs the frame of a combo's drop-down window: a one-pixel border and, if it can be
 * sized, a strip with a size grip and a close button. WM_NCCALCSIZE picks the corner facing away
 * from the edit box and reserves the strip there. WM_NCPAINT draws the parts and records the grip
 * and button rectangles in screen coordinates, and the mouse messages test against those, so they
 * depend on an earlier paint. Hot and Pressed carry the button's state between messages.
 */
#include "BarDropDownFrame.h"

#include "BarItemControl.h"
#include "BarItems.h"
#include "BarLinks.h"
#include "BarWindows.h"

#include <algorithm>

namespace {
bool IsLeft(TDropDownCorner C) { return C == dcTopLeft || C == dcBottomLeft; }
bool IsTop(TDropDownCorner C) { return C == dcTopLeft || C == dcTopRight; }
void FillFace(HDC Dc, const TRect& R) { FillRect(Dc, &R, GetSysColorBrush(COLOR_BTNFACE)); }
}  // namespace

int DropDownStripHeight() {
    // Leaves room for both the grip and the button: a scroll bar height of 17 and a caption button
    // height of 18 give max(20, 19) = 20.
    return std::max(GetSystemMetrics(SM_CYHSCROLL) + 3, GetSystemMetrics(SM_CYSIZE) + 1);
}

// Both rectangles must use the same coordinates. An edit box at 100 to 200 across and 50 to 70
// down with a list at 100 to 250 and 70 to 200 gives bottom right; a list ending at 50, above the
// box, gives top right.
TDropDownCorner DropDownCorner(const TRect& E, const TRect& D) {
    const bool Right = E.Left < D.Right, Below = E.Bottom < D.Bottom;
    if (Right) return Below ? dcBottomRight : dcTopRight;
    return Below ? dcBottomLeft : dcTopLeft;
}

// Windows starts its own sizing loop for these codes, so the frame needs no resizing code.
int CornerHitTest(TDropDownCorner Corner) {
    switch (Corner) {
    case dcTopLeft: return HTTOPLEFT;
    case dcTopRight: return HTTOPRIGHT;
    case dcBottomLeft: return HTBOTTOMLEFT;
    default: return HTBOTTOMRIGHT;
    }
}

// Rect comes in as the strip and goes out as the grip's square, which the caller uses for clipping
// and hit testing.
void PaintSizeGrip(HDC Dc, TRect& Rect, TDropDownCorner Corner) {
    const int SW = GetSystemMetrics(SM_CXVSCROLL), SH = GetSystemMetrics(SM_CYHSCROLL);
    if (IsLeft(Corner)) Rect.Right = Rect.Left + SW;
    else Rect.Left = Rect.Right - SW;
    if (IsTop(Corner)) Rect.Bottom = Rect.Top + SH;
    else Rect.Top = Rect.Bottom - SH;
    const bool MirrorX = IsLeft(Corner), MirrorY = IsTop(Corner);
    // A 2-pixel band on the two outer sides keeps the grip off the edges.
    TRect G = Rect;
    const TRect BandX = MirrorX ? TRect(G.Left, G.Top, G.Left + 2, G.Bottom) : TRect(G.Right - 2, G.Top, G.Right, G.Bottom);
    const TRect BandY = MirrorY ? TRect(G.Left, G.Top, G.Right, G.Top + 2) : TRect(G.Left, G.Bottom - 2, G.Right, G.Bottom);
    FillFace(Dc, BandX);
    FillFace(Dc, BandY);
    if (MirrorX) G.Left += 2;
    else G.Right -= 2;
    if (MirrorY) G.Top += 2;
    else G.Bottom -= 2;
    const int W = G.Width(), H = G.Height();
    if (W <= 0 || H <= 0) return;
    HDC Mem = CreateCompatibleDC(Dc);
    HBITMAP Bmp = CreateCompatibleBitmap(Dc, W, H);
    HGDIOBJ Old = SelectObject(Mem, Bmp);
    TRect Box(0, 0, W, H);
    DrawFrameControl(Mem, &Box, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    // The system grip points to the bottom right; mirrored, its ridges point into the grip's corner.
    if (!MirrorX && !MirrorY) {
        BitBlt(Dc, G.Left, G.Top, W, H, Mem, 0, 0, SRCCOPY);
    } else {
        // Each pixel is read from the opposite side: with W = 15, column 0 takes column 14 when
        // mirrored.
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X)
                SetPixel(Dc, G.Left + X, G.Top + Y, GetPixel(Mem, MirrorX ? W - 1 - X : X, MirrorY ? H - 1 - Y : Y));
    }
    // The bitmap has to leave the DC before it can be deleted.
    SelectObject(Mem, Old);
    DeleteObject(Bmp);
    DeleteDC(Mem);
}

// The button takes the end of the strip opposite the grip and returns its rectangle in Rect. With
// SM_CXSIZE 18 and a strip from 0 to 19, a top corner gives 0 to 19 and a bottom corner 1 to 20,
// before the sides shrink by 1 and 2 pixels.
void PaintDropDownCloseButton(HDC Dc, TRect& Rect, bool Active, bool Down, bool Flat, TDropDownCorner Corner) {
    const int W = GetSystemMetrics(SM_CXSIZE), H = GetSystemMetrics(SM_CXSIZE) + 1;
    if (IsLeft(Corner)) Rect.Left = Rect.Right - W;
    else Rect.Right = Rect.Left + W;
    Rect.Top = (Rect.Top + Rect.Bottom - H) / 2 + (IsTop(Corner) ? 0 : 1);
    Rect.Bottom = Rect.Top + H;
    InflateRect(&Rect, -1, -2);
    TRect F = Rect;
    // The face-coloured frame also wipes out the edge of an earlier hot or pressed state.
    if (Active && !Flat) DrawEdge(Dc, &F, Down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    else FrameRect(Dc, &F, GetSysColorBrush(COLOR_BTNFACE));
    InflateRect(&F, -1, -1);
    FrameRect(Dc, &F, GetSysColorBrush(COLOR_BTNFACE));
    const int Saved = SaveDC(Dc);
    // Clipping cuts off the system button's own border, leaving its inside within the edge drawn
    // above.
    IntersectClipRect(Dc, Rect.Left + 2, Rect.Top + 2, Rect.Right - 2, Rect.Bottom - 2);
    TRect G = Rect;
    if (GetSystemMetrics(SM_CXSIZE) != 22) OffsetRect(&G, 0, 1);
    DrawFrameControl(Dc, &G, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_FLAT | (Down && !Flat ? UINT(DFCS_PUSHED) : 0u));
    RestoreDC(Dc, Saved);
}

void DropDownNCCalcSize(HWND Window, TRect& Rect, TDropDownCorner& Corner, TCustomBarCombo* Combo, bool Sizeable) {
    InflateRect(&Rect, -1, -1);
    if (!Sizeable || !Combo) return;
    TBarItemLink* L = Combo->GetActiveLink();
    auto* C = L ? dynamic_cast<TBarWinControl*>(L->Control()) : nullptr;
    TCustomBarControl* Bar = C ? C->Parent() : nullptr;
    // Without a control on a bar with a window there is nothing to compare with: Corner keeps its
    // value and no strip is reserved.
    if (!C || !Bar || !Bar->HandleAllocated()) return;
    TRect D;
    GetWindowRect(Window, &D);
    // Mapping two points converts the whole rectangle from screen to the bar's client coordinates,
    // to match GetEditRect.
    MapWindowPoints(nullptr, Bar->Handle(), reinterpret_cast<TPoint*>(&D), 2);
    Corner = DropDownCorner(C->GetEditRect(), D);
    if (IsTop(Corner)) Rect.Top += DropDownStripHeight();
    else Rect.Bottom -= DropDownStripHeight();
}

void DropDownNCPaint(HWND Window, bool Sizeable, bool Flat, bool Pressed, bool Hot, TRect& CloseRect, TRect& GripRect,
                     TDropDownCorner Corner) {
    HDC Dc = GetWindowDC(Window);
    TRect WS;
    GetWindowRect(Window, &WS);
    TRect WR(0, 0, WS.Width(), WS.Height());
    TPoint Origin(0, 0);
    ::ClientToScreen(Window, &Origin);
    // The border width is measured as the distance from the window's left side to its client area.
    const int B = Origin.X - WS.Left;
    HBRUSH Frame = GetSysColorBrush(Flat ? COLOR_BTNSHADOW : COLOR_WINDOWFRAME);
    FrameRect(Dc, &WR, Frame);
    GripRect = CloseRect = WS;
    if (!Sizeable) {
        // Empty rectangles contain no point, so later hit tests find neither grip nor button.
        GripRect = CloseRect = TRect();
        ReleaseDC(Window, Dc);
        return;
    }
    TRect In = WR;
    InflateRect(&In, -B, -B);
    const int SH = DropDownStripHeight();
    TRect Strip = In, Sep;
    if (IsTop(Corner)) {
        // The strip gets one pixel less than was reserved and the separator takes that pixel: 19 +
        // 1 for a height of 20.
        Strip.Bottom = Strip.Top + SH - 1;
        Sep = TRect(In.Left, Strip.Bottom, In.Right, Strip.Bottom + 1);
    } else {
        Strip.Top = Strip.Bottom - (SH - 1);
        Sep = TRect(In.Left, Strip.Top - 1, In.Right, Strip.Top);
    }
    FillRect(Dc, &Sep, Frame);
    const int Saved = SaveDC(Dc);
    TRect Grip = Strip;
    PaintSizeGrip(Dc, Grip, Corner);
    // The finished grip, and later the button, are clipped out so that the final fill of the strip
    // does not paint over them.
    ExcludeClipRect(Dc, Grip.Left, Grip.Top, Grip.Right, Grip.Bottom);
    // The grip reacts two pixels beyond its drawing, but not above or below the strip.
    InflateRect(&Grip, 2, 2);
    Grip.Top = std::max(Grip.Top, Strip.Top);
    Grip.Bottom = std::min(Grip.Bottom, Strip.Bottom);
    GripRect = Grip;
    OffsetRect(&GripRect, WS.Left, WS.Top);
    TRect Close = Strip;
    PaintDropDownCloseButton(Dc, Close, Hot || Pressed, Hot && Pressed, Flat, Corner);
    ExcludeClipRect(Dc, Close.Left, Close.Top, Close.Right, Close.Bottom);
    CloseRect = Close;
    OffsetRect(&CloseRect, WS.Left, WS.Top);
    FillFace(Dc, Strip);
    if (!IsTop(Corner)) {
        const LONG_PTR Style = GetWindowLongPtr(Window, GWL_STYLE);
        if ((Style & WS_HSCROLL) && (Style & WS_VSCROLL)) {
            const TRect Box(In.Right - GetSystemMetrics(SM_CXVSCROLL), Sep.Top - GetSystemMetrics(SM_CYHSCROLL), In.Right,
                            Sep.Top);
            FillFace(Dc, Box);
        }
    }
    RestoreDC(Dc, Saved);
    ReleaseDC(Window, Dc);
}

void TDropDownFrame::Repaint(HWND Window) {
    // WParam 1 asks for the whole frame; invalidating the window would only repaint its client
    // area.
    if (Window) SendMessage(Window, WM_NCPAINT, 1, 0);
}

// True means the message is finished, with Inherited already called where needed; false leaves it
// to the caller.
bool TDropDownFrame::Message(TMessage& M, HWND Window, TCustomBarCombo* Combo, bool Sizeable, bool DoubleClickPresses,
                             const std::function<void(TMessage&)>& Inherited, const std::function<void()>& Close) {
    switch (M.Msg) {
    case WM_NCCALCSIZE: {
        Inherited(M);
        TRect* R = M.WParam ? reinterpret_cast<TRect*>(&reinterpret_cast<NCCALCSIZE_PARAMS*>(M.LParam)->rgrc[0])
                            : reinterpret_cast<TRect*>(M.LParam);
        if (R) DropDownNCCalcSize(Window, *R, Corner, Combo, Sizeable);
        return true;
    }
    case WM_NCPAINT:
        Inherited(M);
        DropDownNCPaint(Window, Sizeable, Combo->IsFlatStyle(), Pressed, Hot, CloseRect, GripRect, Corner);
        return true;
    case WM_NCHITTEST: {
        const TPoint P(GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
        if (PtInRect(&GripRect, P)) {
            M.Result = CornerHitTest(Corner);
            return true;
        }
        Inherited(M);
        // Another window's capture keeps the button unlit, but the capture taken by a press on the
        // button itself must not.
        const bool NowHot = (!GetCapture() || Pressed) && PtInRect(&CloseRect, P);
        if (NowHot) M.Result = HTBORDER;
        if (NowHot != Hot) {
            Hot = NowHot;
            Repaint(Window);
        }
        return true;
    }
    case WM_NCLBUTTONDBLCLK:
        if (!DoubleClickPresses) return false;
        [[fallthrough]];
    case WM_NCLBUTTONDOWN:
        if (!Hot) return false;
        Pressed = true;
        // With the capture, moves and the release arrive as client messages even when the mouse is
        // outside, which is why WM_MOUSEMOVE converts its point to the screen.
        SetCapture(Window);
        Repaint(Window);
        M.Result = 0;
        return true;
    case WM_MOUSEMOVE: {
        if (!Pressed) return false;
        TPoint P(GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
        ::ClientToScreen(Window, &P);
        // Dragging off the button releases its look but not Pressed, so coming back pushes it in
        // again.
        if (const bool NowHot = PtInRect(&CloseRect, P); NowHot != Hot) {
            Hot = NowHot;
            Repaint(Window);
        }
        M.Result = 0;
        return true;
    }
    case WM_LBUTTONUP:
        if (!Pressed) return false;
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED: CaptureLost would
        // otherwise take it for a cancelled press, clear Hot and prevent the close.
        Pressed = false;
        ReleaseCapture();
        if (Hot) {
            Hot = false;
            Close();
        } else {
            Repaint(Window);
        }
        M.Result = 0;
        return true;
    case CM_MOUSELEAVE:
        if (!Hot) return false;
        Inherited(M);
        Hot = false;
        Repaint(Window);
        return true;
    default:
        return false;
    }
}

// Cancels a press when the capture goes elsewhere, without closing. It returns false if no press
// was under way.
bool TDropDownFrame::CaptureLost(HWND Window) {
    if (!Pressed) return false;
    Pressed = Hot = false;
    Repaint(Window);
    return true;
}
