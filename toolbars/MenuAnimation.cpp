/*
 * Animates a menu window opening by showing growing parts of a picture painted beforehand. Start
 * computes the step plan, paints the contents into a memory DC and shows step one; Tick shows the
 * later steps through ShowPart, and Finish releases the GDI objects and restores the final bounds.
 * All of them share GRun, so one animation runs at a time, and a null GRun.Window means none is
 * running.
 */
#include "MenuAnimation.h"

#include "platform/graphics/Gdi.h"

#include <QRandomGenerator>

TMenuAnimationPlan TMenuAnimationPlan::Make(TBarMenuAnimations Kind, int ClientW, int ClientH) {
    TMenuAnimationPlan P;
    P.Kind = Kind == maSlide ? maSlide : maUnfold;
    P.ClientW = ClientW;
    P.ClientH = ClientH;
    // Unfolding grows both sides by 8 per step, and the shorter side sets the step count. A 200 x
    // 120 client gives Diff -80 and Total 120, so 15 steps from 88 x 8 to 200 x 120.
    if (P.Kind == maUnfold) {
        P.Diff = ClientH - ClientW;
        P.Total = P.Diff <= 0 ? ClientH : ClientW;
        P.Step = 8;
    } else {
        P.Diff = 0;
        P.Total = ClientH;
        P.Step = 17;
    }
    return P;
}

TPoint TMenuAnimationPlan::SizeAt(int K) const {
    // A wide menu starts with its excess width already shown. Otherwise Diff is the excess height,
    // or 0 for a slide, which keeps the full width throughout.
    if (Diff < 0) return TPoint(-Diff + K * Step, K * Step);
    return TPoint(Kind == maSlide ? ClientW : K * Step, Diff + K * Step);
}

std::function<int()> TMenuAnimation::Random = [] { return int(QRandomGenerator::global()->bounded(100)); };

namespace {
struct TRun {
    HWND Window = nullptr;
    TMenuAnimationPlan Plan;
    bool GrowLeft = false, GrowUp = false;
    TRect Final;  // window bounds at the end
    int FrameW = 0, FrameH = 0;
    HDC ImageDC = nullptr;
    HBITMAP Image = nullptr, OldImage = nullptr;
    int K = 0;
    UINT_PTR Timer = 0;
};
TRun GRun;

void ShowPart(const TPoint& S) {
    const TMenuAnimationPlan& P = GRun.Plan;
    // Where the window's client area lies now: the edge it grows away from stays in place.
    const int X = GRun.GrowLeft ? GRun.Final.Right - GRun.FrameW - S.X : GRun.Final.Left;
    const int Y = GRun.GrowUp ? GRun.Final.Bottom - GRun.FrameH - S.Y : GRun.Final.Top;
    SetWindowPos(GRun.Window, nullptr, X, Y, S.X + GRun.FrameW, S.Y + GRun.FrameH,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER);
    // The part of the finished picture this step shows.
    int SX = 0, SY = 0;
    // Growing up, the picture's top follows the moving top edge. Growing down, its bottom rows
    // come first, so the contents slide out from the fixed edge.
    if (GRun.GrowUp) {
        SX = 0, SY = 0;
    } else if (GRun.GrowLeft) {
        SX = P.ClientW - S.X, SY = P.ClientH - S.Y;
    } else {
        SX = 0, SY = P.ClientH - S.Y;
    }
    if (HDC Dc = GetDC(GRun.Window)) {
        BitBlt(Dc, 0, 0, S.X, S.Y, GRun.ImageDC, SX, SY, SRCCOPY);
        ReleaseDC(GRun.Window, Dc);
    }
}

void Finish() {
    if (!GRun.Window) return;
    if (GRun.Timer) KillTimer(nullptr, GRun.Timer);
    const HWND W = GRun.Window;
    if (GRun.ImageDC) {
        // The bitmap must be deselected before it can be deleted.
        SelectObject(GRun.ImageDC, GRun.OldImage);
        DeleteDC(GRun.ImageDC);
    }
    if (GRun.Image) DeleteObject(GRun.Image);
    const TRect F = GRun.Final;
    // Cleared before the window calls below, which send messages synchronously: a handler that
    // gets back here finds nothing to finish.
    GRun = TRun{};
    if (IsWindow(W)) {
        SetWindowPos(W, nullptr, F.Left, F.Top, F.Width(), F.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER);
        InvalidateRect(W, nullptr, true);
        UpdateWindow(W);
    }
}

void Tick(HWND, UINT, UINT_PTR Id, DWORD) {
    // KillTimer leaves already posted WM_TIMER messages in the queue, so a late tick of an earlier
    // run can still arrive.
    if (Id != GRun.Timer) return;
    if (!IsWindow(GRun.Window) || GRun.K >= GRun.Plan.Steps()) {
        Finish();
        return;
    }
    ++GRun.K;
    ShowPart(GRun.Plan.SizeAt(GRun.K));
}
}  // namespace

void TMenuAnimation::Start(HWND Window, TBarMenuAnimations Kind, bool GrowLeft, bool GrowUp,
                           const std::function<void(HDC)>& Paint) {
    if (GRun.Window) Finish();
    if (!Window || Kind == maNone) return;
    if (Kind == maRandom) Kind = Random() >= 50 ? maSlide : maUnfold;
    TRect WR, CR;
    GetWindowRect(Window, &WR);
    GetClientRect(Window, &CR);
    GRun.Window = Window;
    // The window must already have its final bounds when Start is called.
    GRun.Final = WR;
    GRun.FrameW = WR.Width() - CR.Width();
    GRun.FrameH = WR.Height() - CR.Height();
    GRun.GrowLeft = GrowLeft;
    GRun.GrowUp = GrowUp;
    GRun.Plan = TMenuAnimationPlan::Make(Kind, CR.Width(), CR.Height());
    HDC Screen = GetDC(Window);
    GRun.ImageDC = CreateCompatibleDC(Screen);
    GRun.Image = CreateCompatibleBitmap(Screen, std::max(CR.Width(), 1), std::max(CR.Height(), 1));
    ReleaseDC(Window, Screen);
    GRun.OldImage = HBITMAP(SelectObject(GRun.ImageDC, GRun.Image));
    if (Paint) Paint(GRun.ImageDC);
    // Too small for one step, such as a slide under 17 high: go straight to the full size.
    if (GRun.Plan.Steps() == 0) {
        Finish();
        return;
    }
    GRun.K = 1;
    ShowPart(GRun.Plan.SizeAt(1));
    GRun.Timer = SetTimer(nullptr, 0, TMenuAnimation::StepInterval, Tick);
}

void TMenuAnimation::WaitForAnimation(HWND Window) {
    if (Window && GRun.Window == Window) Finish();
}

bool TMenuAnimation::Running(HWND Window) { return Window && GRun.Window == Window; }
