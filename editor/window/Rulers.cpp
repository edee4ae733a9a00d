/*
 * Draws a drawing window's rulers and links its external scroll bars to the window's scroller. The
 * ruler's setters store the view's position, zero mark and scale and invalidate it only when a
 * value changes; Paint then works out ticks and labels from them. The mouse mark is drawn by
 * inversion outside Paint, so each drawing of it must be matched by one at the same place. The
 * scroll bar passes positions both ways, and FFromWindow keeps one direction from setting off the
 * other. Both controls tell the window which axis the mouse wheel should act on.
 */
#include "editor/window/Rulers.h"

#include "drawing/DrawAttrs.h"
#include "drawing/DrawWndScroller.h"
#include "drawing/UpdateRegion.h"
#include "editor/window/DrawWnd.h"
#include "platform/windows/WinApi.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS(TQVRuler, TGraphicControl)
IMPLEMENT_CLASS(TDrawWndScrollBar, TScrollBar)

BEGIN_MESSAGE_MAP(TQVRuler, TGraphicControl)
    MESSAGE_HANDLER(CM_VISIBLECHANGED, CMVisibleChanged)
    MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter)
    MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
END_MESSAGE_MAP

BEGIN_MESSAGE_MAP(TDrawWndScrollBar, TScrollBar)
    MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter)
    MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
END_MESSAGE_MAP

namespace {
Integer Rnd(double V) { return RoundCoord(V); }
}

// ---- Ruler ----

TQVRuler::TQVRuler(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(Left(), Top(), 100, 20);
    SetColor(clBtnFace);
    Steps();
}

// The steps keep major ticks at least 20 pixels apart down to a scale of 0.01: 0.25 gives 100 cm
// or 25 pixels, 0.1 gives 200 cm or 20 pixels. Below 0.01 the step stays at 5000.
Integer TQVRuler::MajorStepFor(double Scale) {
    if (Scale >= 0.25) return 100;
    if (Scale >= 0.1) return 200;
    if (Scale >= 0.05) return 500;
    if (Scale >= 0.025) return 1000;
    if (Scale >= 0.01) return 2000;
    return 5000;
}

void TQVRuler::Steps() {
    FMajor = MajorStepFor(FScale);
    FHalf = Rnd(FMajor / 2.0);
    FMinor = std::max(1, Rnd(FMajor / 10.0));
}

// Turns centimetres into whole metres, with the sign reversed on the vertical ruler: D = 300 reads
// 3 across and -3 down.
Integer TQVRuler::LabelAt(Integer D) const {
    const Integer M = Rnd(D / 100.0);
    return FStyle == rlVertical ? -M : M;
}

void TQVRuler::SetPos(Integer Value) {
    // At 0.5 pixels per cm, 500 pixels become 1000 cm. The scale in force at this call is used,
    // and SetScale leaves FPos as it is, so the scale has to be set before the position.
    const Integer P = FScale > 0 ? Rnd(Value / FScale) : 0;
    if (P == FPos) return;
    FPos = P;
    Steps();
    Invalidate();
}

void TQVRuler::SetZeroPos(Integer Value) {
    if (Value == FZeroPos) return;
    FZeroPos = Value;
    Steps();
    Invalidate();
}

void TQVRuler::SetScale(double Value) {
    if (Value == FScale) return;
    FScale = Value;
    Steps();
    Invalidate();
}

void TQVRuler::SetStart(Integer Value) {
    if (Value == FStart) return;
    FStart = Value;
    Invalidate();
}

void TQVRuler::SetRange(Integer Value) {
    if (Value == FRange) return;
    FRange = Value;
    Invalidate();
}

void TQVRuler::SetStyle(TQVRulerStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    Invalidate();
}

void TQVRuler::DrawMark(HDC Dc) {
    if (FMousePos == EmptyInt) return;
    // R2_NOT inverts the pixels under the line, so drawing the same line again restores them.
    const int Old = SetROP2(Dc, R2_NOT);
    if (FStyle == rlHorizontal) {
        const Integer X = Rnd(FScale * (FMousePos - FPos));
        MoveToEx(Dc, X, 0, nullptr);
        LineTo(Dc, X, Height());
    } else {
        const Integer Y = Rnd(FMousePos * FScale - FScale * FPos);
        MoveToEx(Dc, 0, Y, nullptr);
        LineTo(Dc, Width(), Y);
    }
    SetROP2(Dc, Old);
}

void TQVRuler::ToggleMark() {
    if (FMousePos == EmptyInt || !Parent() || !Parent()->HandleAllocated()) return;
    // A graphic control draws on its parent's window, moved to its own corner.
    HDC Dc = ::GetDC(Parent()->Handle());
    SetViewportOrgEx(Dc, Left(), Top(), nullptr);
    // Clip regions are in device coordinates and ignore the viewport origin set above, so this
    // rectangle is in the parent's coordinates while DrawMark works from the ruler's own corner.
    const TRect Clip{Left(), Top(), Left() + Width(), Top() + Height()};
    HRGN Rgn = CreateRectRgn(Clip.Left, Clip.Top, Clip.Right, Clip.Bottom);
    SelectClipRgn(Dc, Rgn);
    DrawMark(Dc);
    SelectClipRgn(Dc, nullptr);
    // SelectClipRgn works on a copy of the region, so the handle is still ours to delete.
    DeleteObject(reinterpret_cast<HGDIOBJ>(Rgn));
    ::ReleaseDC(Parent()->Handle(), Dc);
}

void TQVRuler::SetMousePos(Integer Value) {
    if (Value == FMousePos) return;
    // The first toggle erases the mark at the old position and the second draws it at the new one,
    // so FMousePos may change only between them. With EmptyInt on either side, that toggle does
    // nothing.
    ToggleMark();
    FMousePos = Value;
    ToggleMark();
}

void TQVRuler::Paint() {
    TCanvas* C = Canvas();
    const Integer W = Width(), H = Height();
    C->Brush()->SetColor(Color());
    C->FillRect(TRect{0, 0, W, H});
    C->Pen()->SetColor(clBlack);
    C->Font()->Assign(Font());
    const Integer TH = C->TextHeight("8");
    const bool Horz = FStyle == rlHorizontal;
    if (Horz) {
        C->MoveTo(0, H - 1);
        C->LineTo(W, H - 1);
    } else {
        C->MoveTo(W - 1, -1);
        C->LineTo(W - 1, H);
    }
    const Integer Len = Horz ? W : H;
    const Integer Minor = std::max(1, FMinor);
    SetBkMode(C->Handle(), TRANSPARENT);
    // D counts from the zero mark. The division cuts toward zero, so one more step back is taken
    // to start before the edge on the negative side too: with FPos - FZeroPos = -234 and Minor =
    // 10, D starts at -240.
    for (Integer D = Minor * ((FPos - FZeroPos) / Minor) - Minor;; D += Minor) {
        const Integer P = Rnd((D + FZeroPos - FPos) * FScale);
        if (P > Len + FMajor || D >= FPos + FRange) break;
        // With a major step of 100, D = 200 gets the 8-pixel tick, 250 the 5-pixel one and 210 the
        // 3-pixel one.
        const Integer Tick = D % FMajor == 0 ? 8 : D % FHalf == 0 ? 5 : 3;
        if (Horz) {
            C->MoveTo(P, H - 1);
            C->LineTo(P, H - 1 - Tick);
        } else {
            C->MoveTo(W - 1, P);
            C->LineTo(W - 1 - Tick, P);
        }
        if (Tick != 8) continue;
        const String Text = String::number(LabelAt(D)).left(5);
        const Integer TW = C->TextWidth(Text);
        if (Horz)
            C->TextOut(P - TW / 2, H - 1 - TH - 5, Text);
        else
            C->TextOut(W - 1 - 4 - TW, P - TH, Text);
    }
    // The fill above wiped the mark out, so it is drawn again; otherwise the next ToggleMark would
    // draw a line where it means to erase one.
    DrawMark(C->Handle());
}

void TQVRuler::Click() {
    TGraphicControl::Click();
    if (Window && Window->Showing() && Window->Enabled()) Window->SetFocus();
}

void TQVRuler::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == Window) Window = nullptr;
}

void TQVRuler::CMVisibleChanged(TMessage& M) {
    INHERITED_MESSAGE(M);
    if (OnVisibleChange) OnVisibleChange(this, Visible());
}

void TQVRuler::CMMouseEnter(TMessage& M) {
    INHERITED_MESSAGE(M);
    // 1 stands for the horizontal axis, 2 for the vertical, and 0, set on leaving, for neither.
    // The scroll bars use the same values.
    if (Window) Window->WheelTarget = FStyle == rlHorizontal ? 1 : 2;
}

void TQVRuler::CMMouseLeave(TMessage& M) {
    INHERITED_MESSAGE(M);
    if (Window) Window->WheelTarget = 0;
}

// ---- Scroll bar ----

TDrawWndScrollBar::TDrawWndScrollBar(TComponent* AOwner) : TScrollBar(AOwner) { SetMax(32000); }

Integer TDrawWndScrollBar::AxisRange() const {
    if (!Window) return 0;
    const TDrawWndScroller* S = Window->DrawScroller();
    return std::max(0, Kind() == sbHorizontal ? S->XRange : S->YRange);
}

void TDrawWndScrollBar::Change() {
    // A change that came from the window must not be sent back to it, so it uses up the flag and
    // also skips the inherited Change.
    if (FFromWindow) {
        FFromWindow = false;
        return;
    }
    if (Window) {
        FFromWindow = true;
        // Maps the bar's position to scroll units: with a range of 2000 and Max 32000, position
        // 8000 becomes 500. The flag set above swallows the echo if the scroller answers through
        // SetFromWindow.
        const Integer P = Rnd(double(AxisRange()) * Position() / std::max(1, Max()));
        TDrawWndScroller* S = Window->DrawScroller();
        if (Kind() == sbHorizontal)
            S->HScroll(SB_THUMBPOSITION, P);
        else
            S->VScroll(SB_THUMBPOSITION, P);
        FFromWindow = false;
    }
    TScrollBar::Change();
}

void TDrawWndScrollBar::SetFromWindow(Integer Pos) {
    const Integer R = AxisRange();
    FFromWindow = true;
    SetPosition(R > 0 ? std::clamp(Rnd(double(Pos) / R * Max()), Min(), Max()) : 0);
    // Cleared here as well because SetPosition may not have led to a Change; a flag left set would
    // swallow the user's next scroll.
    FFromWindow = false;
}

void TDrawWndScrollBar::UpdateSteps() {
    const Integer R = AxisRange();
    if (!Window || R <= 0) return;
    const TDrawWndScroller* S = Window->DrawScroller();
    const bool Horz = Kind() == sbHorizontal;
    const double Line = Horz ? S->XLine : S->YLine, Page = Horz ? S->XPage : S->YPage;
    // Converts scroll units to bar units: a line of 20 in a range of 2000 with Max 32000 gives
    // 320. The clamp comes before rounding to keep a tiny range from giving huge steps, and the
    // lower limit of 1 keeps the arrows moving.
    auto Step = [&](double V) { return std::max(1, Rnd(std::clamp(V / R * Max(), -32000.0, 32000.0))); };
    SetSmallChange(Step(Line));
    SetLargeChange(Step(Page));
}

void TDrawWndScrollBar::DoEnter() {
    TScrollBar::DoEnter();
    if (Window && Window->Showing() && Window->Enabled()) Window->SetFocus();
}

void TDrawWndScrollBar::Notification(TComponent* AComponent, TOperation Operation) {
    TScrollBar::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == Window) Window = nullptr;
}

void TDrawWndScrollBar::CMMouseEnter(TMessage& M) {
    INHERITED_MESSAGE(M);
    if (Window) Window->WheelTarget = Kind() == sbHorizontal ? 1 : 2;
}

void TDrawWndScrollBar::CMMouseLeave(TMessage& M) {
    INHERITED_MESSAGE(M);
    if (Window) Window->WheelTarget = 0;
}
