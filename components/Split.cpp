/*
 * Draws a simple figure control and lays out scroll panes around one vertical and one horizontal
 * bar that the user can drag. A pane joins or leaves a splitter through SetParent, and its place
 * in the splitter's FPanes list decides which rectangle it gets. Positions and percents describe
 * the same bars: a change of one recomputes the other or the pixels, then Realign places the panes
 * by PaneRects. Mouse drags write the positions and take the same path. Pane captions live in the
 * non-client area and exist only while the pane has a splitter, so joining or leaving one
 * recalculates the frame.
 */
#include "components/Split.h"

#include "platform/core/Filer.h"
#include "platform/windows/Resources.h"

#include <algorithm>
#include <cmath>

// ---- TQVShape ----

BEGIN_CLASS(TQVShape, TGraphicControl)
    PROPERTY("Shape", &TQVShape::Shape, &TQVShape::SetShape) DEFAULT(stqRectangle)
    PROPERTY("Pen", &TQVShape::Pen, &TQVShape::SetPen)
    PROPERTY("Brush", &TQVShape::Brush, &TQVShape::SetBrush)
END_CLASS

TQVShape::TQVShape(TComponent* AOwner)
    : TGraphicControl(AOwner), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()) {
    FWidth = 65;
    FHeight = 65;
    FControlStyle.Include(csReplicatable);
    // A change inside the pen or brush object, not just a newly assigned one, repaints the shape.
    FPen->OnChange.Bind(this, &TQVShape::StyleChanged);
    FBrush->OnChange.Bind(this, &TQVShape::StyleChanged);
}

// Both handlers are unbound first, so neither object can call back into a shape that is being
// destroyed.
TQVShape::~TQVShape() {
    FPen->OnChange = TNotifyEvent();
    FBrush->OnChange = TNotifyEvent();
}

void TQVShape::StyleChanged(TObject*) { Invalidate(); }

void TQVShape::SetShape(TQVShapeType Value) {
    if (FShape == Value) return;
    FShape = Value;
    Invalidate();
}

// Computes the geometry without drawing; Paint draws it. The outline is moved in by half the pen
// so that thick lines stay inside the control: a 65 by 65 control with pen width 3 starts at 1,
// gets size 63 and ends at 64.
TQVShape::TFigure TQVShape::Figure(TQVShapeType Shape, int Width, int Height, int PenWidth) {
    TFigure F;
    int X = PenWidth / 2, Y = X;
    int W = Width - PenWidth + (PenWidth == 0 ? 0 : 1);
    int H = Height - PenWidth + (PenWidth == 0 ? 0 : 1);
    const int S = std::min(W, H);
    // The equal-sided shapes use the shorter side and are centred on the longer one: 100 by 60
    // gives a side of 60, moved 20 to the right.
    if (Shape == stqSquare || Shape == stqRoundSquare || Shape == stqCircle) {
        X += (W - S) / 2;
        Y += (H - S) / 2;
        W = H = S;
    }
    switch (Shape) {
        case stqRectangle:
        case stqSquare: F.Kind = TFigure::Rectangle; F.Rect = TRect(X, Y, X + W, Y + H); break;
        case stqRoundRect:
        case stqRoundSquare:
            F.Kind = TFigure::RoundRect;
            F.Rect = TRect(X, Y, X + W, Y + H);
            // The corner follows the shorter side, so a side of 65 gives 16; Paint uses it for
            // both the width and the height of the corner ellipse.
            F.Corner = S / 4;
            break;
        case stqEllipse:
        case stqCircle: F.Kind = TFigure::Ellipse; F.Rect = TRect(X, Y, X + W, Y + H); break;
        case stqLineLTRB: F.Kind = TFigure::Line; F.From = TPoint(X, Y); F.To = TPoint(X + W, Y + H); break;
        case stqLineLBRT: F.Kind = TFigure::Line; F.From = TPoint(X, Y + H); F.To = TPoint(X + W, Y); break;
        case stqLineH: {
            // In the default rounding mode a half goes to the even number: a height of 65 starting
            // at 0 has its middle at 32.5 and the line at 32.
            const int M = int(std::nearbyint(Y + H / 2.0));
            F.Kind = TFigure::Line;
            F.From = TPoint(X, M);
            F.To = TPoint(X + W, M);
            break;
        }
        case stqLineV: {
            const int M = int(std::nearbyint(X + W / 2.0));
            F.Kind = TFigure::Line;
            F.From = TPoint(M, Y + H);
            F.To = TPoint(M, Y);
            break;
        }
    }
    return F;
}

void TQVShape::Paint() {
    TCanvas* C = Canvas();
    C->Pen()->Assign(FPen.get());
    C->Brush()->Assign(FBrush.get());
    const TFigure F = Figure(FShape, Width(), Height(), FPen->Width());
    switch (F.Kind) {
        case TFigure::Rectangle: C->Rectangle(F.Rect); break;
        case TFigure::RoundRect:
            C->RoundRect(F.Rect.Left, F.Rect.Top, F.Rect.Right, F.Rect.Bottom, F.Corner, F.Corner);
            break;
        case TFigure::Ellipse: C->Ellipse(F.Rect); break;
        case TFigure::Line:
            C->MoveTo(F.From.X, F.From.Y);
            C->LineTo(F.To.X, F.To.Y);
            break;
        case TFigure::None: break;
    }
}

// ---- Panes ----

BEGIN_CLASS(ToxScrollPane, TScrollBox)
    PROPERTY("CaptionStyle", &ToxScrollPane::CaptionStyle, &ToxScrollPane::SetCaptionStyle) DEFAULT(oxsNone)
    PROPERTY("CaptionOrientation", &ToxScrollPane::CaptionOrientation, &ToxScrollPane::SetCaptionOrientation)
        DEFAULT(oxsHorz)
    PROPERTY("CloseBox", &ToxScrollPane::CloseBox, &ToxScrollPane::SetCloseBox) DEFAULT(true)
    PROPERTY("AboutReg", [](ToxScrollPane*) { return Integer(83887104); }, [](ToxScrollPane*, Integer) {})
        STORED(false)
END_CLASS

BEGIN_MESSAGE_MAP(ToxScrollPane, TScrollBox)
    MESSAGE_HANDLER(WM_NCCALCSIZE, WMNCCalcSize)
    MESSAGE_HANDLER(WM_NCPAINT, WMNCPaint)
    MESSAGE_HANDLER(WM_NCHITTEST, WMNCHitTest)
    MESSAGE_HANDLER(WM_NCLBUTTONDOWN, WMNCLButtonDown)
    MESSAGE_HANDLER(WM_NCLBUTTONDBLCLK, WMNCLButtonDown)
END_MESSAGE_MAP

ToxScrollPane::ToxScrollPane(TComponent* AOwner) : TScrollBox(AOwner) {
    SetBorderStyle(bsNone);
    FColor = clWindow;
}

// Leaves the splitter first, so that its pane list keeps no pointer to a freed pane.
ToxScrollPane::~ToxScrollPane() {
    if (FSplitter) FSplitter->RemovePane(this);
}

// The index counts hidden panes too, so it can differ from the place among the panes laid out.
// Without a splitter it is -1.
Integer ToxScrollPane::PaneIndex() const {
    if (!FSplitter) return -1;
    const auto& P = FSplitter->FPanes;
    return Integer(std::find(P.begin(), P.end(), this) - P.begin());
}

void ToxScrollPane::SetPaneIndex(Integer Value) {
    if (!FSplitter) return;
    auto& P = FSplitter->FPanes;
    // The pane is taken out before the index is clamped, so the index refers to the list without
    // it. With three panes, a Value of 5 becomes 2 and puts the pane last.
    P.erase(std::find(P.begin(), P.end(), this));
    Value = std::clamp(Value, 0, Integer(P.size()));
    P.insert(P.begin() + Value, this);
    FSplitter->Realign();
    FSplitter->Invalidate();
}

// The old splitter is left before the base class changes the parent and the new one is joined
// after it, so AddPane lays out a pane that is already its child. The test against FSplitter keeps
// a pane from being listed twice.
void ToxScrollPane::SetParent(TWinControl* AParent) {
    const ToxCustomSplit* Old = FSplitter;
    if (FSplitter && FSplitter != AParent) FSplitter->RemovePane(this);
    TScrollBox::SetParent(AParent);
    if (auto* S = dynamic_cast<ToxCustomSplit*>(AParent); S && FSplitter != S) S->AddPane(this);
    // CaptionSize is 0 without a splitter, so gaining or losing one changes the client area. Old
    // is only compared, not used as an object.
    if (FSplitter != Old) FrameChanged();
}

void ToxScrollPane::SetVisible(bool Value) {
    // Read before the base call, which changes it. The other panes may take over or give back the
    // room, depending on oxsHideInvisible.
    const bool Changed = Value != Visible();
    TScrollBox::SetVisible(Value);
    if (Changed && FSplitter) {
        FSplitter->Realign();
        FSplitter->Invalidate();
    }
}

void ToxScrollPane::SetCaptionStyle(ToxsCaptionStyle Value) {
    if (FCaptionStyle == Value) return;
    FCaptionStyle = Value;
    FrameChanged();
}

void ToxScrollPane::SetCaptionOrientation(ToxsOrientation Value) {
    // A caption lies either on top or on the left; the other orientations belong to the splitter
    // and are ignored here.
    if (Value != oxsVert && Value != oxsHorz) return;
    if (FCaptionOrientation == Value) return;
    FCaptionOrientation = Value;
    FrameChanged();
}

void ToxScrollPane::SetCloseBox(bool Value) {
    if (FCloseBox == Value) return;
    FCloseBox = Value;
    FrameChanged();
}

// SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE again, which reserves or releases the band.
// Without a window there is nothing to do, as creating one asks for the client area anyway.
void ToxScrollPane::FrameChanged() {
    if (HandleAllocated())
        SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The one source for the thickness of the band: size calculation, painting and hit testing all
// depend on it, and 0 means no band at all.
int ToxScrollPane::CaptionSize() const {
    if (!FSplitter) return 0;
    switch (FCaptionStyle) {
        case oxsTitlebar: return GetSystemMetrics(SM_CYSMCAPTION);
        case oxsGrabBar: return 11;
        default: return 0;
    }
}

// The result is in window coordinates, as GetWindowDC needs them. With the window at screen (100,
// 50) and its client area at (100, 61), an 11 pixel band on top runs from (0, 0) to (client width,
// 11).
TRect ToxScrollPane::CaptionRect() const {
    const int S = CaptionSize();
    if (S == 0 || !HandleAllocated()) return TRect();
    // The band lies just outside the client area, on its top or left side.
    TRect W;
    GetWindowRect(FHandle, &W);
    TPoint O(0, 0);
    ::ClientToScreen(FHandle, &O);
    const int L = O.X - W.Left, T = O.Y - W.Top;
    TRect C;
    ::GetClientRect(FHandle, &C);
    if (FCaptionOrientation == oxsVert) return TRect(L - S, T, L, T + C.Height());
    return TRect(L, T - S, L + C.Width(), T);
}

// A square two pixels smaller than the band, one pixel off its edges, at the right end of a top
// band or the upper end of a left one. A band of 11 ending at x 200 gives a box from 190 to 199.
// An empty rectangle means no box, and PtInRect then finds nothing in it.
TRect ToxScrollPane::CloseBoxRect() const {
    const TRect B = CaptionRect();
    const int S = CaptionSize();
    if (!FCloseBox || IsRectEmpty(B) || S < 4) return TRect();
    const int Side = S - 2;
    if (FCaptionOrientation == oxsVert) return TRect(B.Left + 1, B.Top + 1, B.Left + 1 + Side, B.Top + 1 + Side);
    return TRect(B.Right - 1 - Side, B.Top + 1, B.Right - 1, B.Top + 1 + Side);
}

void ToxScrollPane::WMNCCalcSize(TMessage& M) {
    // The base class goes first, so borders and scroll bars are already deducted and the band is
    // cut from what remains.
    INHERITED_MESSAGE(M);
    const int S = CaptionSize();
    if (S == 0) return;
    // With a nonzero WParam, Windows passes a structure whose first rectangle is the one to
    // shrink; otherwise LParam points to that rectangle itself.
    TRect* R = M.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(M.LParam)->rgrc[0] : reinterpret_cast<TRect*>(M.LParam);
    if (!R) return;
    // The limit keeps the client rectangle from turning inside out when the pane is smaller than
    // the band.
    if (FCaptionOrientation == oxsVert) R->Left = std::min(R->Left + S, R->Right);
    else R->Top = std::min(R->Top + S, R->Bottom);
}

void ToxScrollPane::WMNCPaint(TMessage& M) {
    INHERITED_MESSAGE(M);
    if (CaptionSize() == 0 || !HandleAllocated()) return;
    // A window DC has its origin at the corner of the whole window, which matches CaptionRect; a
    // client DC could not reach the band.
    HDC Dc = GetWindowDC(FHandle);
    PaintCaption(Dc);
    ReleaseDC(FHandle, Dc);
}

void ToxScrollPane::PaintCaption(HDC Dc) {
    const TRect B = CaptionRect();
    if (IsRectEmpty(B)) return;
    const bool Left = FCaptionOrientation == oxsVert;
    TRect Box = CloseBoxRect();
    // What the caption or the grab lines may take: the band less the close box.
    TRect Free = B;
    if (!IsRectEmpty(Box)) {
        if (Left) Free.Top = Box.Bottom + 1;
        else Free.Right = Box.Left - 1;
    }
    if (FCaptionStyle == oxsTitlebar) {
        FillRect(Dc, &B, GetSysColorBrush(COLOR_ACTIVECAPTION));
        NONCLIENTMETRICS NCM;
        SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(NCM), &NCM, 0);
        LOGFONT LF = NCM.lfSmCaptionFont;
        // Angles are in tenths of a degree: 900 turns the text a quarter counterclockwise, so it
        // reads upwards. That is why the left caption starts at the bottom of the free part.
        if (Left) LF.lfEscapement = LF.lfOrientation = 900;
        HFONT Font = CreateFontIndirect(&LF);
        HGDIOBJ OldFont = SelectObject(Dc, Font);
        SetBkMode(Dc, TRANSPARENT);
        SetTextColor(Dc, COLORREF(ColorToRGB(clCaptionText)));
        // Saved after the font is selected, so that restoring drops only the clipping that keeps a
        // long caption off the close box.
        const int Saved = SaveDC(Dc);
        IntersectClipRect(Dc, Free.Left, Free.Top, Free.Right, Free.Bottom);
        TEXTMETRIC TM;
        GetTextMetrics(Dc, &TM);
        const String Text = Caption();
        if (Left) TextOut(Dc, Free.Left + (Free.Width() - TM.tmHeight) / 2, Free.Bottom - 2, Text);
        else TextOut(Dc, Free.Left + 2, Free.Top + (Free.Height() - TM.tmHeight) / 2, Text);
        RestoreDC(Dc, Saved);
        // The old font goes back first, because a font must not be deleted while it is selected
        // into a DC.
        SelectObject(Dc, OldFont);
        DeleteObject(Font);
    } else {
        FillRect(Dc, &B, GetSysColorBrush(COLOR_BTNFACE));
        // Two etched lines 3 pixels apart along the band.
        for (int I = 0; I < 2; ++I) {
            TRect L;
            if (Left) {
                // The two lines take 5 pixels together, 2 each and 1 between. In a band 11 wide
                // they start at 3 and 6.
                const int X = B.Left + (B.Width() - 5) / 2 + 3 * I;
                L = TRect(X, Free.Top + 2, X + 2, Free.Bottom - 2);
                DrawEdge(Dc, &L, EDGE_ETCHED, BF_LEFT);
            } else {
                const int Y = B.Top + (B.Height() - 5) / 2 + 3 * I;
                L = TRect(Free.Left + 2, Y, Free.Right - 2, Y + 2);
                DrawEdge(Dc, &L, EDGE_ETCHED, BF_TOP);
            }
        }
    }
    if (!IsRectEmpty(Box)) DrawFrameControl(Dc, &Box, DFC_CAPTION, DFCS_CAPTIONCLOSE | (FClosePressed ? UINT(DFCS_PUSHED) : 0u));
}

void ToxScrollPane::WMNCHitTest(TMessage& M) {
    if (CaptionSize() > 0) {
        TRect W;
        GetWindowRect(FHandle, &W);
        // The message carries screen coordinates. The signed macros matter on monitors left of or
        // above the primary one, where these are negative.
        const TPoint P(GET_X_LPARAM(M.LParam) - W.Left, GET_Y_LPARAM(M.LParam) - W.Top);
        // Tested before the band, which contains the box. The codes returned here come back as
        // WParam of WM_NCLBUTTONDOWN.
        if (PtInRect(CloseBoxRect(), P)) {
            M.Result = HTCLOSE;
            return;
        }
        if (PtInRect(CaptionRect(), P)) {
            M.Result = HTCAPTION;
            return;
        }
    }
    INHERITED_MESSAGE(M);
}

void ToxScrollPane::WMNCLButtonDown(TMessage& M) {
    // The band is ours: the window layer must not move the pane as it would a window by its title.
    if (M.WParam == HTCLOSE) {
        FClosePressed = true;
        // With the capture, the release arrives in WndProc as WM_LBUTTONUP even when the mouse has
        // left the box or the pane.
        SetCapture(FHandle);
        // WParam 1 stands for the whole frame, so the box is redrawn in its pressed look.
        SendMessage(FHandle, WM_NCPAINT, 1, 0);
        return;
    }
    if (M.WParam == HTCAPTION) {
        if (FAutoDock && !IsDesigning()) BeginDrag(false);
        return;
    }
    INHERITED_MESSAGE(M);
}

void ToxScrollPane::WndProc(TMessage& M) {
    switch (M.Msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // A press on the pane itself starts its drag once the mouse has moved beyond the threshold.
            if (FAutoDock && FSplitter && !IsDesigning() && !Dragging()) {
                BeginDrag(false);
                return;
            }
            break;
        case WM_LBUTTONUP:
            if (FClosePressed) {
                // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED
                // at once, and that branch would take the flag for a press that was cancelled.
                FClosePressed = false;
                if (GetCapture() == FHandle) ReleaseCapture();
                // The release comes in client coordinates while the box is kept in window
                // coordinates, so the point goes through the screen.
                TPoint P(GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
                ::ClientToScreen(FHandle, &P);
                TRect W;
                GetWindowRect(FHandle, &W);
                const bool Over = PtInRect(CloseBoxRect(), TPoint(P.X - W.Left, P.Y - W.Top));
                SendMessage(FHandle, WM_NCPAINT, 1, 0);
                // Closing only hides the pane. It stays in the splitter's list and can be shown
                // again at its old place.
                if (Over) SetVisible(false);
                return;
            }
            break;
        // The capture was lost in another way, so the press ends without closing the pane.
        case WM_CAPTURECHANGED:
            if (FClosePressed) {
                FClosePressed = false;
                SendMessage(FHandle, WM_NCPAINT, 1, 0);
            }
            break;
        default: break;
    }
    TScrollBox::WndProc(M);
    // Runs after the base class has scrolled, so the other panes are given the new position.
    if ((M.Msg == WM_HSCROLL || M.Msg == WM_VSCROLL || M.Msg == WM_MOUSEWHEEL) && FSplitter) FSplitter->SyncPanes(this);
}

void ToxScrollPane::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    TScrollBox::DragOver(Source, X, Y, State, Accept);
    // What the base class refuses is still accepted if the splitter could dock it, so a pane can
    // be dropped on another pane as well as on a bar.
    if (!Accept && FSplitter) Accept = FSplitter->CanDock(Source);
}

void ToxScrollPane::DragDrop(TObject* Source, int X, int Y) {
    auto* Pane = dynamic_cast<ToxScrollPane*>(Source);
    if (Pane && FSplitter && FSplitter->CanDock(Source)) {
        // DockPane looks for the target among the splitter's own children, so it is given a screen
        // point instead of one relative to this pane.
        FSplitter->DockPane(Pane, ClientToScreen(TPoint(X, Y)));
        return;
    }
    TScrollBox::DragDrop(Source, X, Y);
}

BEGIN_CLASS(TTabPane, ToxScrollPane)
END_CLASS

TTabPane::TTabPane(TComponent* AOwner) : ToxScrollPane(AOwner) { SetAutoDock(false); }

TTabPane::~TTabPane() {
    // The field is cleared before the delete, so the removal notice of the component finds nothing
    // left to reset.
    TComponent* C = FOwned;
    FOwned = nullptr;
    delete C;
}

// The component assigned here is freed together with the pane. One that is replaced is not freed,
// only no longer watched.
void TTabPane::SetOwnedComponent(TComponent* Value) {
    if (FOwned == Value) return;
    if (FOwned) FOwned->RemoveFreeNotification(this);
    FOwned = Value;
    if (Value) Value->FreeNotification(this);
}

void TTabPane::Notification(TComponent* AComponent, TOperation Operation) {
    ToxScrollPane::Notification(AComponent, Operation);
    // Freed by someone else, the component must be forgotten here, or the destructor would delete
    // it a second time.
    if (Operation == opRemove && AComponent == FOwned) FOwned = nullptr;
}

// ---- Splitter ----

BEGIN_CLASS(ToxCustomSplit, TCustomControl)
END_CLASS

BEGIN_CLASS(ToxSplit, ToxCustomSplit)
    PROPERTY("PositionX", &ToxSplit::PositionX, &ToxSplit::SetPositionX)
        STORED(&ToxSplit::PositionsStored)
    PROPERTY("PositionY", &ToxSplit::PositionY, &ToxSplit::SetPositionY)
        STORED(&ToxSplit::PositionsStored)
    PROPERTY("PercentX", &ToxSplit::PercentX, &ToxSplit::SetPercentX)
        STORED(&ToxSplit::PercentsStored)
    PROPERTY("PercentY", &ToxSplit::PercentY, &ToxSplit::SetPercentY)
        STORED(&ToxSplit::PercentsStored)
    PROPERTY("BarWidth", &ToxSplit::BarWidth, &ToxSplit::SetBarWidth) DEFAULT(6)
    PROPERTY("Orientation", &ToxSplit::Orientation, &ToxSplit::SetOrientation)
    PROPERTY("Style", &ToxSplit::Style, &ToxSplit::SetStyle)
    PROPERTY("Options", &ToxSplit::Options, &ToxSplit::SetOptions) DEFAULT(ToxsOptions{oxsHideInvisible})
    PROPERTY("AutoUpdate", &ToxSplit::AutoUpdate, &ToxSplit::SetAutoUpdate) DEFAULT(false)
    PROPERTY("SyncScroll", &ToxSplit::SyncScroll, &ToxSplit::SetSyncScroll) DEFAULT(false)
    PROPERTY("Locked", &ToxSplit::Locked, &ToxSplit::SetLocked) DEFAULT(false)
    PROPERTY("DockSite", &ToxSplit::DockSite, &ToxSplit::SetDockSite) DEFAULT(true)
    PROPERTY("AboutReg", &ToxSplit::AboutReg, &ToxSplit::SetAboutReg)
    EVENT("OnChange", &ToxSplit::OnChange)
END_CLASS

BEGIN_MESSAGE_MAP(ToxCustomSplit, TCustomControl)
    MESSAGE_HANDLER(WM_SETCURSOR, WMSetCursor)
    MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd)
END_MESSAGE_MAP

ToxCustomSplit::ToxCustomSplit(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                  csDoubleClicks};
    FColor = clBtnFace;
    FWidth = 200;
    FHeight = 150;
    FEffStyle = oxsWin95;  // a new splitter has no inset until a style is applied
}

// While loading, the setters store their values and put off style and layout; both are done here
// once, with all values known. The style goes first because it sets the inset that the layout
// uses.
void ToxCustomSplit::Loaded() {
    TCustomControl::Loaded();
    ApplyStyle();
    Realign();
}

ToxCustomSplit::~ToxCustomSplit() {
    // Panes may outlive the splitter; with the pointer cleared, their destructors do not call back
    // into it.
    for (ToxScrollPane* P : FPanes) P->FSplitter = nullptr;
}

void ToxCustomSplit::AddPane(ToxScrollPane* Pane) {
    Pane->FSplitter = this;
    FPanes.push_back(Pane);
    Realign();
}

void ToxCustomSplit::RemovePane(ToxScrollPane* Pane) {
    FPanes.erase(std::remove(FPanes.begin(), FPanes.end(), Pane), FPanes.end());
    Pane->FSplitter = nullptr;
    // A splitter that is going away needs no new layout for the panes that remain.
    if (!IsDestroying()) Realign();
}

// The number and order of these panes choose the layout. Hiding one of three with oxsHideInvisible
// set gives the two-pane layout, except in the designer, where hidden panes keep their place.
std::vector<ToxScrollPane*> ToxCustomSplit::LayoutPanes() const {
    std::vector<ToxScrollPane*> R;
    for (ToxScrollPane* P : FPanes)
        if (P->Visible() || !FOptions.Contains(oxsHideInvisible) || IsDesigning()) R.push_back(P);
    return R;
}

void ToxCustomSplit::ApplyStyle() {
    // FStyle keeps what was chosen and FEffStyle what is drawn, so oxsAuto remains readable as
    // such.
    ToxsStyle S = FStyle == oxsAuto ? oxsWin95 : FStyle;
    FEffStyle = S;
    switch (S) {
        case oxsWin31: FInset = 0; break;
        case oxsWin95:
        case oxsWin97: FInset = 2; break;
        case oxsInset:
        case oxsGroove:
        case oxsRaised: FInset = 1; break;
        default: break;  // plain keeps the inset it has
    }
}

// The pixels that the panes on both sides of a bar share. Width 200 with inset 2 and bar 6 leaves
// 190. A tiny control gives a negative result, which the callers handle.
TPoint ToxCustomSplit::Available() {
    return TPoint(Width() - 2 * FInset - FBarWidth, Height() - 2 * FInset - FBarWidth);
}

void ToxCustomSplit::SetPositionX(Integer Value) {
    if (FPosX == Value) return;
    FPosX = Value;
    UpdatePositions();
}

void ToxCustomSplit::SetPositionY(Integer Value) {
    if (FPosY == Value) return;
    FPosY = Value;
    UpdatePositions();
}

void ToxCustomSplit::SetPercentX(Byte Value) {
    Value = std::min<Byte>(Value, 100);
    if (FPercentX == Value) return;
    FPercentX = Value;
    UpdatePercents();
}

void ToxCustomSplit::SetPercentY(Byte Value) {
    Value = std::min<Byte>(Value, 100);
    if (FPercentY == Value) return;
    FPercentY = Value;
    UpdatePercents();
}

void ToxCustomSplit::SetBarWidth(Integer Value) {
    if (FBarWidth == Value) return;
    FBarWidth = Value;
    Realign();
    Invalidate();
}

void ToxCustomSplit::SetOrientation(ToxsOrientation Value) {
    if (FOrientation == Value) return;
    FOrientation = Value;
    if (IsLoading()) return;
    Realign();
    Invalidate();
}

void ToxCustomSplit::SetStyle(ToxsStyle Value) {
    FStyle = Value;
    if (IsLoading()) return;
    // ApplyStyle comes before Realign because the pane rectangles start from the inset it sets.
    ApplyStyle();
    Invalidate();
    Realign();
}

void ToxCustomSplit::SetOptions(ToxsOptions Value) {
    FOptions = Value;
    if (!IsLoading()) Realign();
}

// Here the pixel positions rule and the percents are derived: position 95 of 190 available gives
// 50. With no room available the old percent is kept, so a control shrunk to nothing does not lose
// it.
void ToxCustomSplit::UpdatePositions() {
    const TPoint A = Available();
    // Compatible mode cuts the stored position to the room available. Otherwise a position that is
    // too large is kept, and PaneRects caps it only for display.
    if (FOptions.Contains(oxsVer1Compat)) {
        FPosX = std::clamp(FPosX, 0, std::max(A.X, 0));
        FPosY = std::clamp(FPosY, 0, std::max(A.Y, 0));
    } else {
        FPosX = std::max(FPosX, 0);
        FPosY = std::max(FPosY, 0);
    }
    // In 64 bits: a position past 21,474,836 pixels times 100 does not fit an Integer.
    if (A.X > 0) FPercentX = Byte(std::clamp<int64_t>(int64_t(FPosX) * 100 / A.X, 0, 100));
    if (A.Y > 0) FPercentY = Byte(std::clamp<int64_t>(int64_t(FPosY) * 100 / A.Y, 0, 100));
    if (IsLoading() || IsDestroying()) return;
    Realign();
    Invalidate();
    // An OnResize handler may move a bar or change the size and so come back here; the flag keeps
    // that from firing the event again.
    if (!FInResize) {
        FInResize = true;
        OnResize(this);
        FInResize = false;
    }
}

// Here the percents rule. They are not computed back from the pixels, since rounding would make
// them drift: 33 percent of 190 is 62, and 62 of 190 would be 32 percent.
void ToxCustomSplit::UpdatePercents() {
    const TPoint A = Available();
    FPosX = Integer(std::clamp<int64_t>(int64_t(A.X) * FPercentX / 100, 0, std::max(A.X, 0)));
    FPosY = Integer(std::clamp<int64_t>(int64_t(A.Y) * FPercentY / 100, 0, std::max(A.Y, 0)));
    if (IsLoading() || IsDestroying()) return;
    Realign();
    Invalidate();
    if (!FInResize) {
        FInResize = true;
        OnResize(this);
        FInResize = false;
    }
}

// Widening from 200 to 400 with inset 2 and bar 6 moves a bar at 50 percent from 95 to 195 when
// percents are kept. Otherwise it stays at 95 and its percent falls to 24.
void ToxCustomSplit::Resize() {
    // Positions follow the size as they are kept.
    if (FOptions.Contains(oxsSaveAsPercent)) UpdatePercents();
    else UpdatePositions();
}

// Returns the rectangles in pane order. Two panes side by side in 200 by 150, with inset 2, bar 6
// and position 95, get (2, 2, 95, 148) and (101, 2, 198, 148).
std::vector<TRect> ToxCustomSplit::PaneRects(int N) {
    std::vector<TRect> R;
    const TRect C(FInset, FInset, Width() - FInset, Height() - FInset);
    int X = FPosX, Y = FPosY;
    if (!FOptions.Contains(oxsVer1Compat)) {
        X = std::min(X, C.Width());
        Y = std::min(Y, C.Height());
    }
    const int BW = FBarWidth, L = C.Left, T = C.Top, Rt = C.Right, B = C.Bottom;
    // A position past the client area puts the panes after it out of sight either way; capped there,
    // adding the bar to it cannot overflow.
    const int PX = std::min(FPosX, C.Width()), PY = std::min(FPosY, C.Height());
    // With two panes, these orientations put one above the other; the rest put them side by side.
    const bool HorzPair = FOrientation == oxsHorz || FOrientation == oxsTop || FOrientation == oxsBottom;
    switch (N) {
        case 0: break;
        case 1: R = {C}; break;
        case 2:
            if (HorzPair) R = {TRect(L, T, Rt, Y), TRect(L, PY + BW, Rt, B)};
            else R = {TRect(L, T, X, B), TRect(PX + BW, T, Rt, B)};
            break;
        case 3:
            // The orientation tells which side gets the undivided pane. The order runs clockwise
            // in each case, so with oxsTop the lower right pane comes before the lower left one.
            switch (FOrientation) {
                case oxsHorz:
                case oxsBottom: R = {TRect(L, T, X, Y), TRect(PX + BW, T, Rt, Y), TRect(L, PY + BW, Rt, B)}; break;
                case oxsTop: R = {TRect(L, T, Rt, Y), TRect(PX + BW, PY + BW, Rt, B), TRect(L, PY + BW, X, B)}; break;
                case oxsRight: R = {TRect(L, T, X, Y), TRect(PX + BW, T, Rt, B), TRect(L, PY + BW, X, B)}; break;
                default: R = {TRect(L, T, X, B), TRect(PX + BW, T, Rt, Y), TRect(PX + BW, PY + BW, Rt, B)}; break;
            }
            break;
        // Four panes run clockwise from the upper left. Larger numbers give the same four
        // rectangles.
        default:
            R = {TRect(L, T, PX, PY), TRect(PX + BW, T, Rt, PY), TRect(PX + BW, PY + BW, Rt, B),
                 TRect(L, PY + BW, PX, B)};
            break;
    }
    return R;
}

void ToxCustomSplit::AlignControls(TControl* AControl, TRect& Rect) {
    const std::vector<ToxScrollPane*> P = LayoutPanes();
    const std::vector<TRect> R = PaneRects(std::min(int(P.size()), 6));
    // Panes beyond the last rectangle keep the bounds they have.
    for (size_t I = 0; I < P.size() && I < R.size(); ++I) P[I]->SetBoundsRect(R[I]);
    TCustomControl::AlignControls(AControl, Rect);
}

// Empty when the layout has no such bar. Position 95, inset 2 and bar 6 give x from 97 to 103.
TRect ToxCustomSplit::VertBar() {
    const int N = int(LayoutPanes().size());
    const bool HorzPair = FOrientation == oxsHorz || FOrientation == oxsTop || FOrientation == oxsBottom;
    if (N < 2 || (N == 2 && HorzPair)) return TRect();
    const int PX = std::min(FPosX, Width()), PY = std::min(FPosY, Height());
    TRect R(PX + FInset, 0, PX + FInset + FBarWidth, Height());
    if (N == 3) {
        // With three panes the bar ends at the horizontal one but includes the crossing, so that
        // BarAt finds both bars there and lets them be dragged together.
        if (FOrientation == oxsHorz || FOrientation == oxsBottom) R.Bottom = PY + FInset + FBarWidth;
        else if (FOrientation == oxsTop) R.Top = PY;
    }
    return R;
}

TRect ToxCustomSplit::HorzBar() {
    const int N = int(LayoutPanes().size());
    const bool HorzPair = FOrientation == oxsHorz || FOrientation == oxsTop || FOrientation == oxsBottom;
    if (N < 2 || (N == 2 && !HorzPair)) return TRect();
    const int PX = std::min(FPosX, Width()), PY = std::min(FPosY, Height());
    TRect R(0, PY + FInset, Width(), PY + FInset + FBarWidth);
    if (N == 3) {
        if (FOrientation == oxsVert || FOrientation == oxsLeft) R.Left = PX;
        else if (FOrientation == oxsRight) R.Right = PX + FInset + FBarWidth;
    }
    return R;
}

// Answers -1 for the vertical bar, 1 for the horizontal one, 0 for their crossing and 2 for none.
// The drag code relies on the signs: up to 0 moves X, from 0 moves Y, and 2 has to be ruled out
// first.
int ToxCustomSplit::BarAt(TPoint P) {
    const bool V = PtInRect(VertBar(), P), H = PtInRect(HorzBar(), P);
    if (V && H) return 0;
    if (V) return -1;
    if (H) return 1;
    return 2;
}

void ToxCustomSplit::WMSetCursor(TMessage& M) {
    if (LOWORD(M.LParam) == HTCLIENT && (!FLocked || IsDesigning())) {
        TPoint P;
        GetCursorPos(&P);
        const int B = BarAt(ScreenToClient(P));
        SetHot(B != 2);
        if (B != 2) {
            ::SetCursor(B == 0 ? LoadCursor(HInstance, QStringLiteral("SplitCursor"))
                               : ScreenCursorHandle(B == -1 ? crHSplit : crVSplit));
            // A nonzero result tells Windows that the cursor is set; otherwise the default
            // handling would replace it.
            M.Result = 1;
            return;
        }
    }
    INHERITED_MESSAGE(M);
}

void ToxCustomSplit::SetHot(bool Value) {
    if (FHot == Value) return;
    FHot = Value;
    // Only the Win97 frames show the hot state.
    if (FEffStyle == oxsWin97 && Enabled()) Invalidate();
}

// Paint fills the whole client area itself, so erasing it beforehand would only flicker.
void ToxCustomSplit::WMEraseBkgnd(TMessage& M) { M.Result = 1; }

void ToxCustomSplit::DrawGhost() {
    // The ghost is drawn inverted on the control's own picture: drawing it again takes it away.
    HDC Dc = GetDC(Handle());
    TCanvas C;
    C.SetHandle(Dc);
    C.Pen()->SetMode(pmNot);
    C.Brush()->SetStyle(bsSolid);
    C.Brush()->SetColor(clBlack);
    auto Invert = [&](const TRect& R) {
        if (!IsRectEmpty(R)) PatBlt(Dc, R.Left, R.Top, R.Width(), R.Height(), DSTINVERT);
    };
    // The grip is the distance from the edge of the bar to the mouse, so the ghost does not jump
    // to the pointer.
    const int X = FDragPoint.X - FGrip.X, Y = FDragPoint.Y - FGrip.Y;
    if (FDragBar <= 0) Invert(TRect(X, 0, X + FBarWidth, Height()));
    if (FDragBar >= 0 && FDragBar != 2) Invert(TRect(0, Y, Width(), Y + FBarWidth));
    // The canvas lets go of the DC before it is released, so it is not left holding a handle that
    // is no longer valid.
    C.SetHandle(nullptr);
    ReleaseDC(Handle(), Dc);
    // Every call flips the picture, so the flag has to flip along with it; callers use it to know
    // whether a ghost must be taken away.
    FGhostShown = !FGhostShown;
}

void ToxCustomSplit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || (FLocked && !IsDesigning())) return;
    FDragBar = BarAt(TPoint(X, Y));
    if (FDragBar == 2) return;
    // A press at x 100 with position 95 and inset 2 gives a grip of 3. The position is capped as
    // in the bar rectangles, so a bar kept beyond the edge is measured where it is shown.
    FGrip = TPoint(X - std::min(FPosX, Width()) - FInset, Y - std::min(FPosY, Height()) - FInset);
    FDragPoint = TPoint(X, Y);
    SetCaptureControl(this);
    if (!FAutoUpdate) DrawGhost();
}

void ToxCustomSplit::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (FDragBar == 2) return;
    // The old ghost must go before FDragPoint changes, as inverting at the new place would leave
    // it on the screen.
    if (FGhostShown) DrawGhost();
    // Keeps the bar inside the control: width 200, bar 6, inset 2 and grip 3 allow x from 5 to
    // 197, which are positions 0 to 192. The inner maximum keeps the upper limit from falling
    // below the lower one in a tiny control, which std::clamp does not allow.
    FDragPoint.X = std::clamp(X, FInset + FGrip.X, std::max(FInset + FGrip.X, ClientWidth() + FGrip.X - FBarWidth));
    FDragPoint.Y = std::clamp(Y, FInset + FGrip.Y, std::max(FInset + FGrip.Y, ClientHeight() + FGrip.Y - FBarWidth));
    if (FAutoUpdate) {
        // The fields are written directly, so that a drag at the crossing lays out the panes once
        // for both axes.
        if (FDragBar <= 0) FPosX = FDragPoint.X - FGrip.X - FInset;
        if (FDragBar >= 0) FPosY = FDragPoint.Y - FGrip.Y - FInset;
        UpdatePositions();
    } else {
        DrawGhost();
    }
}

void ToxCustomSplit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FDragBar != 2) {
        SetCaptureControl(nullptr);
        // DrawGhost reads FDragBar, so the ghost is removed before the drag is marked as ended.
        if (FGhostShown) DrawGhost();
        const int Bar = FDragBar;
        // Ended before the events below, so a mouse move that arrives during a handler does not
        // continue the drag.
        FDragBar = 2;
        if (Bar <= 0) FPosX = FDragPoint.X - FGrip.X - FInset;
        if (Bar >= 0) FPosY = FDragPoint.Y - FGrip.Y - FInset;
        UpdatePositions();
        // Fired once when the drag ends, with positions and percents already updated, not for the
        // steps in between.
        OnChange(this);
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void ToxCustomSplit::Paint() {
    TCanvas* C = Canvas();
    C->Brush()->SetColor(Color());
    C->FillRect(ClientRect());
    // TL colours the left and top edges, BR the right and bottom ones. LineTo leaves out its end
    // point, so the last line runs one pixel past the corner to fill it.
    auto Frame = [&](TRect R, TColor TL, TColor BR) {
        C->Pen()->SetColor(TL);
        C->MoveTo(R.Left, R.Bottom - 1);
        C->LineTo(R.Left, R.Top);
        C->LineTo(R.Right - 1, R.Top);
        C->Pen()->SetColor(BR);
        C->LineTo(R.Right - 1, R.Bottom - 1);
        C->LineTo(R.Left - 1, R.Bottom - 1);
    };
    auto Inflate = [](TRect R, int D) { return TRect(R.Left - D, R.Top - D, R.Right + D, R.Bottom + D); };
    // The frames lie outside the pane bounds, in the inset and the gaps, because the panes cover
    // their own area.
    for (ToxScrollPane* P : LayoutPanes()) {
        const TRect B = P->BoundsRect();
        switch (FEffStyle) {
            case oxsWin31: Frame(Inflate(B, 1), clBtnShadow, clBtnHighlight); break;
            case oxsWin95:
            case oxsRaised: {
                const int D = FEffStyle == oxsRaised ? 3 : 2;
                Frame(Inflate(B, D), clBtnShadow, clBtnHighlight);
                Frame(Inflate(B, D - 1), clWindowFrame, clBtnFace);
                break;
            }
            case oxsInset: Frame(Inflate(B, 1), clBtnShadow, clBtnHighlight); break;
            case oxsGroove: {
                TRect G = Inflate(TRect(B.Left + 1, B.Top + 1, B.Right + 1, B.Bottom + 1), FBarWidth / 2);
                Frame(G, clBtnHighlight, clWindowFrame);
                Frame(Inflate(G, -1), clBtnFace, clBtnShadow);
                break;
            }
            case oxsWin97:
                if (FHot) {
                    Frame(Inflate(B, 2), clBtnShadow, clBtnHighlight);
                    Frame(Inflate(B, 1), clWindowFrame, clBtnFace);
                } else {
                    Frame(Inflate(B, 2), clBtnFace, clBtnFace);
                    Frame(Inflate(B, 1), clBtnShadow, clBtnHighlight);
                }
                break;
            default: break;
        }
    }
    if (FEffStyle == oxsWin31) {
        C->Brush()->SetColor(clWindowFrame);
        C->FrameRect(ClientRect());
    }
}

void ToxCustomSplit::SyncPanes(ToxScrollPane* From) {
    if (!FSyncScroll || FSyncing) return;
    // Moving the other scroll bars can lead back here; without the flag the panes would keep
    // synchronizing each other.
    FSyncing = true;
    for (ToxScrollPane* P : FPanes)
        if (P != From) {
            P->HorzScrollBar()->SetPosition(From->HorzScrollBar()->Position());
            P->VertScrollBar()->SetPosition(From->VertScrollBar()->Position());
        }
    FSyncing = false;
}

bool ToxCustomSplit::CanDock(TObject* Source) const {
    auto* P = dynamic_cast<ToxScrollPane*>(Source);
    if (!P || !FDockSite) return false;
    // A pane already here can be dropped to change its place even when the splitter is full.
    if (P->FSplitter == this) return true;
    // A pane cannot go inside itself.
    for (const TWinControl* C = this; C; C = C->Parent())
        if (C == P) return false;
    // Hidden panes count too. With three a fourth may come in, with four no more.
    return FPanes.size() <= 3;
}

void ToxCustomSplit::DockPane(ToxScrollPane* Pane, TPoint ScreenPos) {
    if (!CanDock(Pane)) return;
    const TPoint P = ScreenToClient(ScreenPos);
    Integer Index = -1;
    // PaneIndex counts in the full list, as SetPaneIndex expects, not among the panes laid out. A
    // pane dropped on itself finds no target and keeps its place.
    for (ToxScrollPane* L : LayoutPanes())
        if (L != Pane && PtInRect(L->BoundsRect(), P)) Index = L->PaneIndex();
    if (Pane->FSplitter != this) {
        // SetParent appends the pane to the list, and SetPaneIndex then moves it to the target's
        // place. Dropped on the second of three, it goes from index 3 to 1 and the target moves to
        // 2. Without a target it stays last.
        Pane->SetParent(this);
        // A pane that was closed earlier would otherwise be docked without appearing.
        Pane->SetVisible(true);
    }
    if (Index >= 0) Pane->SetPaneIndex(Index);
}

void ToxCustomSplit::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    TCustomControl::DragOver(Source, X, Y, State, Accept);
    if (!Accept) Accept = CanDock(Source);
}

void ToxCustomSplit::DragDrop(TObject* Source, int X, int Y) {
    if (auto* P = dynamic_cast<ToxScrollPane*>(Source); P && CanDock(P)) {
        DockPane(P, ClientToScreen(TPoint(X, Y)));
        return;
    }
    TCustomControl::DragDrop(Source, X, Y);
}

void ToxCustomSplit::ReadState(TReader* Reader) { TCustomControl::ReadState(Reader); }

// Each old property needs its value skipped in full, so that the reader stands at the next
// property name.
void ToxCustomSplit::DefineProperties(TFiler* Filer) {
    TCustomControl::DefineProperties(Filer);
    // Properties of older forms: read and dropped, never written.
    for (const char* Name : {"BarPosition", "PaneTabOrder", "AutoScroll", "BarColor", "BarPosition.X", "BarPosition.Y"})
        Filer->DefineProperty(QString::fromLatin1(Name), [](TReader* R) { R->SkipValue(); }, nullptr, false);
}
