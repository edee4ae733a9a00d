/*
 * Turns scroll positions into the viewport origin and scrolls the window while a tool is dragged
 * beyond its edge. AutoScroll measures the cursor against the client area, scrolls by the
 * resulting steps and then sends a mouse move so the running tool catches up.
 */
#include "drawing/DrawWndScroller.h"

#include "drawing/DrawState.h"
#include "drawing/UpdateRegion.h"
#include "drawing/config/DrawConfig.h"
#include "platform/windows/WinApi.h"

#include <algorithm>

IMPLEMENT_CLASS(TDrawWndScroller, TScroller)

TDrawWndScroller::TDrawWndScroller(TWindow* AWindow, IDrawWindow* ADrawWnd, DWORD AStyle)
    : TScroller(AWindow, AStyle, 1, 1, 0, 0), DrawWnd(ADrawWnd) {}

void TDrawWndScroller::BeginView(HDC Dc) {
    if (!AutoOrg) return;
    const double Offset = DrawState().WorldOffset;
    // With 10 units per pixel, offset 16000, XPos 100 and XUnit 1, the origin is 1600 - 100 = 1500
    // pixels.
    SetViewportOrgEx(Dc, RoundClamp512000(Offset / UnitsPerPixelX - double(XPos) * XUnit),
                     RoundClamp512000(Offset / UnitsPerPixelY - double(YPos) * YUnit), nullptr);
}

TPoint TDrawWndScroller::AutoScrollSteps(TPoint P, TSize Size) {
    return TPoint{AutoScrollStep(P.X, Size.cx), AutoScrollStep(P.Y, Size.cy)};
}

void TDrawWndScroller::AutoScroll() {
    const TGlobalDrawConfig* C = GlobalDrawConfig();
    if (C && (C->SelMode == smZoomDynamic || C->SelMode == smPan)) return;
    HWND H = WindowHandle();
    if (!H) return;
    TPoint P;
    GetCursorPos(&P);
    ScreenToClient(H, &P);
    TRect R;
    GetClientRect(H, &R);
    const TPoint Step = AutoScrollSteps(P, TSize{R.Right - R.Left, R.Bottom - R.Top});
    if (Step.X == 0 && Step.Y == 0) return;
    TFlagScope Scrolling(DrawState().AutoScrolling, true);
    // Feedback is hidden before the pixels shift and shown again after the tool has moved.
    if (DrawWnd) DrawWnd->HideXorFeedback();
    ScrollBy(Step.X, Step.Y);
    // Negative client coordinates are raised to 0, so a cursor left of or above the window counts
    // as on its edge.
    SendMessage(H, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(std::max(P.X, 0), std::max(P.Y, 0)));
    if (DrawWnd) DrawWnd->ShowXorFeedback();
}
