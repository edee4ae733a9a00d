#pragma once
// Bases of the large scrolling views (tables, drawings, print and plot previews; the rows of a table
// come from TLinesDataSource, LinesDataSource.h):
//   TScroller         the scrolling state of a window in scroll units (cells, pixels or pages), with the
//                     scroll-bar codes, drag auto-scrolling and a scale for ranges above 512000;
//   TWindow           a custom control that owns a scroller, paints through a virtual Paint and runs the
//                     drag loop that scrolls while the mouse is dragged outside it;
//   TFontWindow       a TWindow measured in the character cells of its font.
#include "platform/controls/StdCtrls.h"  // TScrollStyle
#include "platform/forms/Controls.h"

#include <memory>

using TPosEvent = TEvent<void(TObject* Sender, Integer NewPos)>;

// The platform's scroll bars hold positions up to this; larger ranges are shown scaled onto 0..ScrollBarMax.
constexpr Integer ScrollBarMax = 512000;
// Round(A * B / C) in floating point, halves to even; 0 when C is 0.
Integer ScaleMulDiv(Integer A, Integer B, Integer C);

class TWindow;

class TScroller : public TObject {
    DECLARE_CLASS(TScroller, TObject)
public:
    // AStyle: window-style bits; WS_HSCROLL and WS_VSCROLL tell which scroll bars the window has.
    TScroller(TWindow* AWindow, DWORD AStyle, Integer AXUnit, Integer AYUnit, Integer AXRange, Integer AYRange);

    TWindow* Window;  // not owned
    Integer XPos = 0, YPos = 0;
    Integer XUnit, YUnit;          // pixels per scroll unit
    Integer XRange, YRange;        // largest positions, never negative
    Integer XLine = 1, YLine = 1;  // units per line step
    Integer XPage = 1, YPage = 1;  // units per page step
    bool HasHBar = false, HasVBar = false;
    bool TrackMode = true;   // follow the thumb while it is dragged
    bool AutoOrg = true;     // viewport origin from the position when painting; always move the contents
    bool RepaintAll = false; // repaint everything on each scroll instead of moving the contents
    // Told before a position changes, with the window as Sender.
    TPosEvent OnScrollX, OnScrollY;

    // Page sizes from the client area: Trunc(client / unit) - 1 (only with a handle, a client area and units).
    virtual void SetPageSize();
    // The platform's bar ranges 0..Min(range, ScrollBarMax), without redrawing.
    virtual void SetSBarRange();
    // One step of drag scrolling towards the cursor when it is outside the client area.
    virtual void AutoScroll();
    // The position clamped to 0..range; listeners are told first; the contents move or are repainted.
    virtual void ScrollTo(Integer X, Integer Y);
    virtual void VScroll(Integer ScrollCode, Integer ThumbPos);
    virtual void HScroll(Integer ScrollCode, Integer ThumbPos);
    // Before painting: the viewport origin from the position (AutoOrg). After: the thumbs follow the position.
    virtual void BeginView(HDC Dc);
    virtual void EndView();

    void SetScrollBars(DWORD Style);
    // Negative ranges become 0; a position above its new range comes down through ScrollTo, so listeners
    // hear of it and the contents follow.
    void SetRange(Integer AXRange, Integer AYRange);
    void SetUnits(Integer AXUnit, Integer AYUnit);
    void ScrollBy(Integer DX, Integer DY) { ScrollTo(XPos + DX, YPos + DY); }

    // Positions and thumb positions, scaled when the range exceeds ScrollBarMax.
    Integer XPosToBar(Integer Pos) const { return PosToBar(Pos, XRange); }
    Integer YPosToBar(Integer Pos) const { return PosToBar(Pos, YRange); }
    Integer BarToXPos(Integer Bar) const { return BarToPos(Bar, XRange); }
    Integer BarToYPos(Integer Bar) const { return BarToPos(Bar, YRange); }

protected:
    HWND WindowHandle() const;  // nullptr while the window has none
    // The position clamped to the ranges, listeners told first; answers old minus new position.
    TPoint MovePosition(Integer X, Integer Y);
    static Integer PosToBar(Integer Pos, Integer Range);
    static Integer BarToPos(Integer Bar, Integer Range);
    void SetThumb(int Bar, Integer BarPos, bool Redraw);
};

class TWindow : public TCustomControl {
    DECLARE_CLASS(TWindow, TCustomControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TWindow(TComponent* AOwner);
    ~TWindow() override;

    TScroller* Scroller() const { return FScroller.get(); }
    // Takes the scroller (descendants create theirs); the previous one is freed.
    void SetScroller(TScroller* Value);

    bool Tracking() const { return FTracking; }
    void SetTracking(bool Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    // No change when equal; otherwise stores the style and recreates the window.
    virtual void SetScrollBars(TScrollStyle Value);
    // WS_HSCROLL / WS_VSCROLL of ScrollBars, for the scroller's AStyle.
    DWORD ScrollBarStyle() const;
    // The drag loop goes on while the window does not have the focus.
    bool ScrollWithoutFocus = false;

    // Told while the vertical thumb is dragged with track mode on (True before the view follows it,
    // False after); the table view refuses to insert rows meanwhile.
    virtual void SetThumbTracking(bool Value) { (void)Value; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    // The window's drawing, with the canvas on the paint DC and the scroller's view begun (origin set).
    virtual void Paint(const PAINTSTRUCT& PaintStruct);
    using TCustomControl::Paint;
    // Called after the window gained or lost the focus.
    virtual void FocusChanged() {}

    void WMPaint(TMessage& M);
    void WMGetDlgCode(TMessage& M);
    void WMLButtonDown(TMessage& M);
    void WMSize(TMessage& M);
    void WMSetFocus(TMessage& M);
    void WMKillFocus(TMessage& M);
    void WMHScroll(TMessage& M);
    void WMVScroll(TMessage& M);
    void CMEnabledChanged(TMessage& M);

    std::unique_ptr<TScroller> FScroller;

private:
    // The thumb position of a WM_HSCROLL / WM_VSCROLL (32 bits while the thumb is dragged).
    Integer MessageThumbPos(int Bar, const TMessage& M);
    void RunDragLoop();
    bool FTracking = true;
    TScrollStyle FScrollBars = ssBoth;
    bool* FAlive = nullptr;  // cleared by the destructor while a drag loop runs
};

class TFontWindow : public TWindow {
    DECLARE_CLASS(TFontWindow, TWindow)
    DECLARE_MESSAGE_MAP
public:
    explicit TFontWindow(TComponent* AOwner);

    double ccYMul() const { return FccYMul; }
    // Accepted from 0.9 to 20 (a value outside fails the range check and is ignored).
    void SetccYMul(double Value);
    bool DefaultFont() const { return FDefaultFont; }
    void SetDefaultFont(bool Value);

    Word CharWidth = 10;
    Word CharHeight = 20;
    Word ExternalLeading = 5;
    Integer LineHeight = 34;

    // Trunc((Height + Leading) * YMul) in extended precision (25 * 1.4 gives 34, not 35).
    static Integer CalcLineHeight(Integer Height, Integer Leading, double YMul);

protected:
    void Loaded() override;
    void Paint(const PAINTSTRUCT& PaintStruct) override;
    using TWindow::Paint;
    // The drawing of the cells, between the scroller's BeginView and EndView.
    virtual void PaintWindow(const PAINTSTRUCT& PaintStruct);
    using TCustomControl::PaintWindow;

    void CMFontChanged(TMessage& M);
    void WMMouseWheel(TMessage& M);

private:
    void TakeDefaultFont();
    void MeasureFont();
    double FccYMul = 1.4;
    bool FDefaultFont = true;
    bool FTakingFont = false;
};
