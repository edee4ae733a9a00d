/*
 * Scrolls a window's contents in whole units and keeps its scroll bars in step. The window hands
 * scroll-bar, wheel and drag input to its scroller, which changes XPos and YPos in MovePosition
 * and then shifts or invalidates the client area. The paint that follows runs between BeginView
 * and EndView, and EndView brings the thumbs to the new position. CreateWnd passes ranges and
 * positions on again, since recreating the window replaces its bars. The font window turns its
 * font's measurements into scroller units, so a new font or line spacing changes the page sizes
 * too.
 */
#include "WinBases.h"

#include "objects/tools/Checks.h"
#include "objects/tools/DrawHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {
// Ticks of the drag loop. The system's speeds (a step per tick, growing with the square of the distance)
// were tuned on a platform whose timers fire at most about every 15 ms, whatever shorter interval is asked.
constexpr UINT DragScrollInterval = 15;

Integer ClampToInteger(double V) {
    // The comparisons are negated so that a NaN, for which both are false, ends here with the
    // minimum and never reaches the cast, which is undefined for values outside the type.
    if (!(V > double(std::numeric_limits<Integer>::min()))) return std::numeric_limits<Integer>::min();
    if (!(V < double(std::numeric_limits<Integer>::max()))) return std::numeric_limits<Integer>::max();
    return Integer(V);
}
}  // namespace

// ---- TScroller ----

Integer ScaleMulDiv(Integer A, Integer B, Integer C) {
    // A zero divisor gives 0 instead of an infinity or NaN. Otherwise halves round to the even
    // neighbour: 5 * 1 / 2 gives 2 and 7 * 1 / 2 gives 4.
    if (C == 0) return 0;
    return ClampToInteger(std::nearbyint(double(A) * double(B) / double(C)));
}

IMPLEMENT_CLASS(TScroller, TObject)

TScroller::TScroller(TWindow* AWindow, DWORD AStyle, Integer AXUnit, Integer AYUnit, Integer AXRange,
                     Integer AYRange)
    : Window(AWindow), XUnit(AXUnit), YUnit(AYUnit), XRange(std::max(0, AXRange)), YRange(std::max(0, AYRange)) {
    SetScrollBars(AStyle);
}

HWND TScroller::WindowHandle() const {
    return Window && Window->HandleAllocated() ? Window->Handle() : nullptr;
}

Integer TScroller::PosToBar(Integer Pos, Integer Range) {
    // A Range up to ScrollBarMax maps one to one. A larger one is scaled so that Range itself
    // lands on ScrollBarMax; several positions then share a bar position, and BarToPos cannot
    // return each of them exactly.
    return Range > ScrollBarMax ? ScaleMulDiv(Pos, ScrollBarMax, Range) : Pos;
}

Integer TScroller::BarToPos(Integer Bar, Integer Range) {
    return Range > ScrollBarMax ? ScaleMulDiv(Bar, Range, ScrollBarMax) : Bar;
}

void TScroller::SetThumb(int Bar, Integer BarPos, bool Redraw) {
    if (HWND H = WindowHandle()) SetScrollPos(H, Bar, BarPos, Redraw ? TRUE : FALSE);
}

void TScroller::SetScrollBars(DWORD Style) {
    HasHBar = (Style & WS_HSCROLL) != 0;
    HasVBar = (Style & WS_VSCROLL) != 0;
}

// Needs a window and units above 0; otherwise the old page sizes stay. A page is the number of
// whole units that fit, less one, so that one unit stays in view: a height of 200 with YUnit 16
// gives 12 - 1 = 11.
void TScroller::SetPageSize() {
    HWND H = WindowHandle();
    if (!H || XUnit <= 0 || YUnit <= 0) return;
    TRect R;
    GetClientRect(H, &R);
    if (R.Width() <= 0 || R.Height() <= 0) return;
    // A client area smaller than two units still pages by one unit, never backwards.
    XPage = std::max(1, R.Width() / XUnit - 1);
    YPage = std::max(1, R.Height() / YUnit - 1);
}

void TScroller::SetUnits(Integer AXUnit, Integer AYUnit) {
    XUnit = AXUnit;
    YUnit = AYUnit;
    SetPageSize();
}

void TScroller::SetSBarRange() {
    HWND H = WindowHandle();
    if (!H) return;
    if (HasHBar) SetScrollRange(H, SB_HORZ, 0, std::max(0, std::min(XRange, ScrollBarMax)), FALSE);
    if (HasVBar) SetScrollRange(H, SB_VERT, 0, std::max(0, std::min(YRange, ScrollBarMax)), FALSE);
}

// The new ranges are stored first because MovePosition, reached through ScrollTo, clamps to them.
// Negative ranges become 0, which leaves 0 as the one valid position.
void TScroller::SetRange(Integer AXRange, Integer AYRange) {
    XRange = std::max(0, AXRange);
    YRange = std::max(0, AYRange);
    SetSBarRange();
    const Integer NewX = std::min(XPos, XRange), NewY = std::min(YPos, YRange);
    if (HasHBar) SetThumb(SB_HORZ, XPosToBar(NewX), true);
    if (HasVBar) SetThumb(SB_VERT, YPosToBar(NewY), true);
    ScrollTo(NewX, NewY);
    // Without a window ScrollTo does nothing; the positions still come down, and the listeners hear it.
    if (XPos > XRange) {
        OnScrollX(Window, XRange);
        XPos = XRange;
    }
    if (YPos > YRange) {
        OnScrollY(Window, YRange);
        YPos = YRange;
    }
}

// Listeners are called before the field changes, so during the call XPos or YPos still holds the
// old position and the argument the new one. The result is old minus new, the sign ScrollWindow
// needs: going from row 10 to 13 gives -3, and the contents move up.
TPoint TScroller::MovePosition(Integer X, Integer Y) {
    const Integer NewX = std::clamp(X, 0, XRange), NewY = std::clamp(Y, 0, YRange);
    const Integer DX = XPos - NewX, DY = YPos - NewY;
    if (DX != 0) {
        OnScrollX(Window, NewX);
        XPos = NewX;
    }
    if (DY != 0) {
        OnScrollY(Window, NewY);
        YPos = NewY;
    }
    return TPoint(DX, DY);
}

void TScroller::ScrollTo(Integer X, Integer Y) {
    if (!Window) return;
    const TPoint Moved = MovePosition(X, Y);
    const Integer DX = Moved.X, DY = Moved.Y;
    HWND H = WindowHandle();
    if (!H) return;
    // Nothing moved, for example at the end of the range. With RepaintAll the window is still
    // painted afresh; otherwise there is nothing to do.
    if (DX == 0 && DY == 0) {
        if (RepaintAll) {
            InvalidateRect(H, nullptr, TRUE);
            UpdateWindow(H);
        }
        return;
    }
    // Shifting the pixels pays only while part of the old view stays visible, hence the comparison
    // with the page sizes; AutoOrg shifts at any distance. In the other cases the whole client
    // area is invalidated. The thumbs are not moved here but in EndView.
    if (!RepaintAll && (AutoOrg || (std::abs(DX) < XPage && std::abs(DY) < YPage))) {
        ScrollWindow(H, DX * XUnit, DY * YUnit, nullptr, nullptr);
    } else {
        InvalidateRect(H, nullptr, TRUE);
    }
    UpdateWindow(H);
}

void TScroller::VScroll(Integer ScrollCode, Integer ThumbPos) {
    switch (ScrollCode) {
    case SB_LINEUP: ScrollBy(0, -YLine); break;
    case SB_LINEDOWN: ScrollBy(0, YLine); break;
    case SB_PAGEUP: ScrollBy(0, -YPage); break;
    case SB_PAGEDOWN: ScrollBy(0, YPage); break;
    case SB_THUMBPOSITION: ScrollTo(XPos, BarToYPos(ThumbPos)); break;
    case SB_THUMBTRACK: {
        // The destructor switches thumb tracking off however this case is left, also when a scroll
        // listener raises.
        struct TTrackGuard {
            TWindow* W;
            ~TTrackGuard() {
                if (W) W->SetThumbTracking(false);
            }
        } Guard{Window};
        if (TrackMode) {
            if (Window) Window->SetThumbTracking(true);
            ScrollTo(XPos, BarToYPos(ThumbPos));
        }
        // The thumb stays under the mouse at the raw ThumbPos, even where scaling rounds the
        // scrolled position. Without TrackMode only the thumb moves, and the contents follow at
        // SB_THUMBPOSITION.
        if (HasVBar) SetThumb(SB_VERT, ThumbPos, true);
        break;
    }
    default: break;
    }
}

void TScroller::HScroll(Integer ScrollCode, Integer ThumbPos) {
    switch (ScrollCode) {
    case SB_LINELEFT: ScrollBy(-XLine, 0); break;
    case SB_LINERIGHT: ScrollBy(XLine, 0); break;
    case SB_PAGELEFT: ScrollBy(-XPage, 0); break;
    case SB_PAGERIGHT: ScrollBy(XPage, 0); break;
    case SB_THUMBPOSITION: ScrollTo(BarToXPos(ThumbPos), YPos); break;
    case SB_THUMBTRACK:
        if (TrackMode) ScrollTo(BarToXPos(ThumbPos), YPos);
        if (HasHBar) SetThumb(SB_HORZ, ThumbPos, true);
        break;
    default: break;
    }
}

void TScroller::BeginView(HDC Dc) {
    if (!AutoOrg) return;
    // Multiplied in 64 bits because position times unit can exceed 32. The origin moves only when
    // both offsets are within ScrollBarMax: XPos 3 with XUnit 8 shifts the drawing 24 to the left.
    const Int64 OX = Int64(XPos) * XUnit, OY = Int64(YPos) * YUnit;
    if (OX <= ScrollBarMax && OY <= ScrollBarMax) SetViewportOrgEx(Dc, -Integer(OX), -Integer(OY), nullptr);
}

void TScroller::EndView() {
    HWND H = WindowHandle();
    if (!H) return;
    // The bar is asked first, so a thumb already in place is not redrawn at every paint.
    if (HasHBar && GetScrollPos(H, SB_HORZ) != XPosToBar(XPos)) SetThumb(SB_HORZ, XPosToBar(XPos), true);
    if (HasVBar && GetScrollPos(H, SB_VERT) != YPosToBar(YPos)) SetThumb(SB_VERT, YPosToBar(YPos), true);
}

void TScroller::AutoScroll() {
    HWND H = WindowHandle();
    if (!H) return;
    TPoint P;
    GetCursorPos(&P);
    ScreenToClient(H, &P);
    TRect R;
    GetClientRect(H, &R);
    // D pixels outside (the first pixel beyond an edge is 1): a step of Round(0.08 * D * D) + 1 units.
    auto Step = [](int Before, int After) {
        // One pixel outside gives 0 + 1 = 1 unit, 5 pixels 2 + 1 = 3, and 10 pixels 8 + 1 = 9. The
        // added 1 makes sure that the smallest distance still scrolls.
        auto Units = [](int D) { return int(std::nearbyint(0.08 * double(D) * double(D))) + 1; };
        if (Before > 0) return -Units(Before);
        if (After > 0) return Units(After);
        return 0;
    };
    // Right and Bottom lie just beyond the client area, so the last inside pixel is Right - 1 and
    // a pointer at Right counts as 1 outside.
    const int SX = Step(R.Left - P.X, P.X - (R.Right - 1));
    const int SY = Step(R.Top - P.Y, P.Y - (R.Bottom - 1));
    if (SX == 0 && SY == 0) return;
    // Scrolling runs listeners and a paint, which may destroy the window. The check that follows
    // uses the local H and touches no field of the scroller.
    ScrollBy(SX, SY);
    // A drag in progress follows the scrolled contents, whichever way they moved.
    if (IsWindow(H)) SendMessage(H, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(P.X, P.Y));
}

// ---- TWindow ----

BEGIN_CLASS(TWindow, TCustomControl)
    PROPERTY("Tracking", &TWindow::Tracking, &TWindow::SetTracking) DEFAULT(true)
    PROPERTY("ScrollBars", &TWindow::ScrollBars, [](TWindow* W, TScrollStyle V) { W->SetScrollBars(V); })
        DEFAULT(ssBoth)
END_CLASS

BEGIN_MESSAGE_MAP(TWindow, TCustomControl)
    MESSAGE_HANDLER(WM_PAINT, WMPaint)
    MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode)
    MESSAGE_HANDLER(WM_LBUTTONDOWN, WMLButtonDown)
    MESSAGE_HANDLER(WM_SIZE, WMSize)
    MESSAGE_HANDLER(WM_SETFOCUS, WMSetFocus)
    MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus)
    MESSAGE_HANDLER(WM_HSCROLL, WMHScroll)
    MESSAGE_HANDLER(WM_VSCROLL, WMVScroll)
    MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
END_MESSAGE_MAP

TWindow::TWindow(TComponent* AOwner) : TCustomControl(AOwner) {
    FWidth = 200;
    FHeight = 100;
    FColor = clWindow;
    FParentColor = false;
}

TWindow::~TWindow() {
    // FAlive points to a local of a WMLButtonDown still running; clearing it tells that call, and
    // its drag loop, to leave the object alone.
    if (FAlive) *FAlive = false;
}

void TWindow::SetScroller(TScroller* Value) {
    // Takes ownership: the former scroller is freed here. If the window exists, the new one reads
    // the bars from the actual window style, and SetRange with its own ranges serves to pass them
    // and the positions to those bars.
    FScroller.reset(Value);
    if (FScroller) FScroller->TrackMode = FTracking;
    if (FScroller && HandleAllocated()) {
        FScroller->SetScrollBars(DWORD(GetWindowLong(FHandle, GWL_STYLE)));
        FScroller->SetRange(FScroller->XRange, FScroller->YRange);
        FScroller->SetPageSize();
    }
}

void TWindow::SetTracking(bool Value) {
    FTracking = Value;
    if (FScroller) FScroller->TrackMode = Value;
}

void TWindow::SetScrollBars(TScrollStyle Value) {
    if (Value == FScrollBars) return;
    FScrollBars = Value;
    if (FScroller) FScroller->SetScrollBars(ScrollBarStyle());
    // The bars are part of the style that CreateParams hands over at creation, so a change needs a
    // new window; CreateWnd then sets up the scroller again.
    RecreateWnd();
}

DWORD TWindow::ScrollBarStyle() const {
    DWORD Style = 0;
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) Style |= WS_HSCROLL;
    if (FScrollBars == ssVertical || FScrollBars == ssBoth) Style |= WS_VSCROLL;
    return Style;
}

void TWindow::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    Params.Style |= ScrollBarStyle();
}

void TWindow::CreateWnd() {
    inherited::CreateWnd();
    // A new window has bars of its own: they get the scroller's ranges and positions again.
    if (FScroller) {
        FScroller->SetScrollBars(DWORD(GetWindowLong(FHandle, GWL_STYLE)));
        FScroller->SetRange(FScroller->XRange, FScroller->YRange);
        FScroller->SetPageSize();
    }
}

void TWindow::Paint(const PAINTSTRUCT&) { Paint(); }

void TWindow::WMPaint(TMessage& M) {
    HDC Dc = reinterpret_cast<HDC>(M.WParam);
    PAINTSTRUCT PS;
    // A DC in WParam belongs to the sender: it is painted on without BeginPaint or EndPaint, and
    // its clip box stands in for the update rectangle.
    const bool Own = Dc == nullptr;
    if (Own) {
        Dc = BeginPaint(FHandle, &PS);
    } else {
        PS.hdc = Dc;
        GetClipBox(Dc, &PS.rcPaint);
    }
    if (!Dc) return;
    auto* C = static_cast<TControlCanvas*>(Canvas());
    FControlState.Include(csCustomPaint);
    C->Lock();
    C->SetPaintDC(Dc, TPoint());
    // Undoes the set-up on both ways out. The canvas lets go of the DC before EndPaint releases
    // it; skipping this after an exception would leave the canvas locked and csCustomPaint set.
    auto Done = [&] {
        C->SetPaintDC(nullptr, TPoint());
        C->Unlock();
        if (Own) EndPaint(FHandle, &PS);
        FControlState.Exclude(csCustomPaint);
    };
    try {
        if (FScroller) FScroller->BeginView(Dc);
        C->Font()->Assign(Font());
        C->Brush()->SetColor(Color());
        Paint(PS);
        if (FScroller) FScroller->EndView();
    } catch (...) {
        Done();
        throw;
    }
    Done();
    M.Result = 1;
}

void TWindow::WMGetDlgCode(TMessage& M) {
    M.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTCHARS;  // 135
}

void TWindow::WMLButtonDown(TMessage& M) {
    // Handlers run from here may free this window. The flag lives on the stack, so it can be read
    // after that, while FAlive is a field and is put back only if the window still exists.
    bool Alive = true;
    bool* Outer = FAlive;
    FAlive = &Alive;
    try {
        INHERITED_MESSAGE(M);
        if (Alive && FScroller && HandleAllocated()) RunDragLoop();
    } catch (...) {
        if (Alive) FAlive = Outer;
        throw;
    }
    if (Alive) FAlive = Outer;
}

void TWindow::RunDragLoop() {
    // A reference to the caller's flag, and a local copy of the handle below: both stay usable
    // once the window object is gone.
    bool& Alive = *FAlive;
    HWND H = FHandle;
    if (GetCapture() != H) SetCapture(H);
    bool Tick = false;
    // Runs inside DispatchMessage and only notes the tick; the scrolling is done by the loop
    // itself, after the checks that may end the drag.
    const TIMERPROC OnTick = [&Tick](HWND, UINT, UINT_PTR, DWORD) { Tick = true; };
    UINT_PTR Timer = SetTimer(nullptr, 0, DragScrollInterval, OnTick);
    // The timer belongs to the thread, not to the window, so it is stopped even when the window is
    // gone. The capture is given up only if this window still holds it.
    auto Finish = [&] {
        if (Timer) KillTimer(nullptr, Timer);
        if (!Alive) return;
        if (GetCaptureControl() == this) SetCaptureControl(nullptr);
        else if (GetCapture() == H) ReleaseCapture();
    };
    try {
        // Waits for each message: the timer's ticks wake the loop when nothing else happens.
        while (GetKeyState(VK_LBUTTON) < 0) {
            MSG Msg;
            if (!GetMessage(&Msg, nullptr, 0, 0)) {
                PostQuitMessage(int(Msg.wParam));  // for the application's own loop
                break;
            }
            TranslateMessage(&Msg);
            DispatchMessage(&Msg);
            // Tested after the dispatch, so the window has already handled the button release, and
            // before any field is read, as the dispatched message may have freed the object.
            if (!Alive || Msg.message == WM_LBUTTONUP) break;
            if (!ScrollWithoutFocus && GetFocus() != H) break;
            if (GetKeyState(VK_LBUTTON) >= 0) break;
            if (Tick) {
                // The timer rests during the scroll, and a full interval starts only once the
                // repaint is done, so slow painting still leaves time for input. Timer = 0 keeps
                // Finish from stopping it a second time if AutoScroll raises or the window is
                // freed.
                KillTimer(nullptr, Timer);
                Timer = 0;
                Tick = false;
                if (FScroller) FScroller->AutoScroll();
                if (!Alive) break;
                Timer = SetTimer(nullptr, 0, DragScrollInterval, OnTick);
            }
        }
    } catch (...) {
        Finish();
        throw;
    }
    Finish();
}

void TWindow::WMSize(TMessage& M) {
    INHERITED_MESSAGE(M);
    // A minimized window has no useful client area, so the page sizes from before are kept.
    if (FScroller && M.WParam != SIZE_MINIMIZED) FScroller->SetPageSize();
    Invalidate();
}

void TWindow::WMSetFocus(TMessage& M) {
    INHERITED_MESSAGE(M);
    FocusChanged();
}

void TWindow::WMKillFocus(TMessage& M) {
    INHERITED_MESSAGE(M);
    FocusChanged();
}

Integer TWindow::MessageThumbPos(int Bar, const TMessage& M) {
    const int Code = M.WParamLo();
    const Integer Short = M.WParamHi();
    // Only thumb codes carry a position, and a non-zero LParam means a separate scroll bar
    // control, about which this window's own bar knows nothing.
    if ((Code != SB_THUMBTRACK && Code != SB_THUMBPOSITION) || M.LParam != 0 || !HandleAllocated()) return Short;
    // The message carries 16 bits of the thumb position; the bar itself knows all of it.
    SCROLLINFO SI;
    SI.fMask = SIF_TRACKPOS;
    // The low 16 bits must agree, which shows that the bar still refers to the position in the
    // message: a thumb at 70000 arrives as 4464, and 70000 & 0xFFFF is 4464, so 70000 is returned.
    // On a mismatch the message's own value counts.
    if (GetScrollInfo(FHandle, Bar, &SI) && (SI.nTrackPos & 0xFFFF) == Short) return SI.nTrackPos;
    return Short;
}

void TWindow::WMHScroll(TMessage& M) {
    if (!FScroller) {
        INHERITED_MESSAGE(M);
        return;
    }
    FScroller->HScroll(M.WParamLo(), MessageThumbPos(SB_HORZ, M));
}

void TWindow::WMVScroll(TMessage& M) {
    if (!FScroller) {
        INHERITED_MESSAGE(M);
        return;
    }
    FScroller->VScroll(M.WParamLo(), MessageThumbPos(SB_VERT, M));
}

void TWindow::CMEnabledChanged(TMessage& M) {
    INHERITED_MESSAGE(M);
    Invalidate();
}

// ---- TFontWindow ----

BEGIN_CLASS(TFontWindow, TWindow)
    PROPERTY("ParentFont", &TControl::ParentFont, &TControl::SetParentFont) DEFAULT(false)
    PROPERTY("ccYMul", &TFontWindow::ccYMul, &TFontWindow::SetccYMul)
    PROPERTY("DefaultFont", &TFontWindow::DefaultFont, &TFontWindow::SetDefaultFont) DEFAULT(true)
END_CLASS

BEGIN_MESSAGE_MAP(TFontWindow, TWindow)
    MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
    MESSAGE_HANDLER(WM_MOUSEWHEEL, WMMouseWheel)
END_MESSAGE_MAP

TFontWindow::TFontWindow(TComponent* AOwner) : TWindow(AOwner) {
    FParentFont = false;
    // A window made in code takes its font now; one read from a form resource when loading ends.
    if (!IsLoading() && !IsDesigning()) TakeDefaultFont();
}

Integer TFontWindow::CalcLineHeight(Integer Height, Integer Leading, double YMul) {
    // The fraction is cut, not rounded: height 16 with factor 1.1 gives 17. Where long double is
    // wider than double, the product keeps the stored factor's error: 20 * 1.15 comes out just
    // under 23 and gives 22, while a double product would round to 23.
    const long double H = static_cast<long double>(Height + Leading) * static_cast<long double>(YMul);
    return ClampToInteger(double(std::trunc(H)));
}

void TFontWindow::SetccYMul(double Value) {
    if (Value == FccYMul) return;
    // A factor the check turns down leaves the old factor, line height and scroller units in
    // place.
    if (!CheckFloatRangeStrict(0, Value, 0.9, 20)) return;
    FccYMul = Value;
    LineHeight = CalcLineHeight(CharHeight, ExternalLeading, FccYMul);
    if (FScroller) FScroller->SetUnits(CharWidth, LineHeight);
    Repaint();
}

void TFontWindow::SetDefaultFont(bool Value) {
    FDefaultFont = Value;
    if (Value && !IsDesigning()) TakeDefaultFont();
    // Done for either value: once DefaultFont has been set, the window no longer takes over its
    // parent's font.
    SetParentFont(false);
}

void TFontWindow::Loaded() {
    inherited::Loaded();
    if (FDefaultFont && !IsDesigning()) TakeDefaultFont();
}

void TFontWindow::TakeDefaultFont() {
    // The font-change handling puts the default table font in place and measures it.
    Perform(CM_FONTCHANGED, 0, 0);
}

void TFontWindow::MeasureFont() {
    // Without a window the screen's DC is used, so a font can be measured before the handle
    // exists.
    HWND W = HandleAllocated() ? FHandle : nullptr;
    HDC Dc = GetDC(W);
    HGDIOBJ Old = SelectObject(Dc, reinterpret_cast<HGDIOBJ>(Font()->Handle()));
    // Zeroed at the start, so metrics that cannot be read count as 0; SetPageSize then refuses the
    // units and keeps the old page sizes.
    TEXTMETRIC TM{};
    GetTextMetrics(Dc, &TM);
    SelectObject(Dc, Old);
    ReleaseDC(W, Dc);
    CharHeight = Word(TM.tmHeight);
    CharWidth = Word(TM.tmAveCharWidth);
    ExternalLeading = Word(TM.tmExternalLeading);
    LineHeight = CalcLineHeight(CharHeight, ExternalLeading, FccYMul);
    if (FScroller) FScroller->SetUnits(CharWidth, LineHeight);
}

void TFontWindow::CMFontChanged(TMessage& M) {
    if (FTakingFont) return;  // the font is being replaced below and measured once afterwards
    // While FDefaultFont is on, a font just assigned is replaced by DefaultTableFont, so a window
    // that is to keep its own font needs DefaultFont off first. Assign sends this same message
    // again, which FTakingFont swallows; it is reset on an exception too, or later font changes
    // would be ignored.
    if (FDefaultFont && !IsDesigning() && DefaultTableFont) {
        FTakingFont = true;
        try {
            Font()->Assign(DefaultTableFont);
        } catch (...) {
            FTakingFont = false;
            throw;
        }
        FTakingFont = false;
    }
    // Measured before the inherited handling and the new window, so both already find the new line
    // height and units.
    MeasureFont();
    INHERITED_MESSAGE(M);
    RecreateWnd();
}

void TFontWindow::Paint(const PAINTSTRUCT& PaintStruct) { PaintWindow(PaintStruct); }

void TFontWindow::PaintWindow(const PAINTSTRUCT&) {}

void TFontWindow::WMMouseWheel(TMessage& M) {
    if (!FScroller || !GetSystemMetrics(SM_MOUSEWHEELPRESENT)) {
        INHERITED_MESSAGE(M);
        return;
    }
    // Only the sign of the wheel movement counts: 120 and 240 both scroll up by one YLine.
    if (GET_WHEEL_DELTA_WPARAM(M.WParam) > 0) FScroller->ScrollBy(0, -FScroller->YLine);
    else FScroller->ScrollBy(0, FScroller->YLine);
    M.Result = 1;
}
