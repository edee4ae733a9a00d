/*
 * Shows a vector drawing in a scrolled, zoomable window and draws the temporary pointer feedback
 * over it. FScale is the wanted number of world units per pixel; UpdateMapping turns it into the
 * measured FUnitsX and FUnitsY, on which coordinate conversion, scroll ranges and rulers rest.
 * Changes of view go through ZoomToRect, which sets scale, mapping, range and position in that
 * order. Cursor marks, rubber band and insert preview are inverting drawings: the same call draws
 * and erases them, so the flags and positions kept here must match what is on the screen.
 */
#include "editor/window/DrawWnd.h"

#include "components/PopupList.h"
#include "drawing/DrawAttrs.h"
#include "drawing/DrawState.h"
#include "drawing/DrawWndScroller.h"
#include "drawing/GraphObject.h"
#include "drawing/Layer.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "editor/window/EditorTools.h"
#include "editor/window/Rulers.h"
#include "objects/windows/Progress.h"
#include "platform/forms/Forms.h"
#include "platform/windows/WinApi.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS(TDrawWnd, TWindow)

BEGIN_MESSAGE_MAP(TDrawWnd, TWindow)
    MESSAGE_HANDLER(WM_SIZE, WMSize)
    MESSAGE_HANDLER(WM_HSCROLL, WMHScroll)
    MESSAGE_HANDLER(WM_VSCROLL, WMVScroll)
    MESSAGE_HANDLER(WM_MOUSEWHEEL, WMMouseWheel)
    MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus)
    MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd)
    MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode)
    MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
    MESSAGE_HANDLER(WM_RBUTTONDOWN, WMRButtonDown)
    MESSAGE_HANDLER(WM_CANCELMODE, WMCancelMode)
    MESSAGE_HANDLER(WM_CONTEXTMENU, WMContextMenu)
    MESSAGE_HANDLER(WM_MBUTTONDOWN, WMMButtonDown)
    MESSAGE_HANDLER(WM_MBUTTONUP, WMMButtonUp)
    MESSAGE_HANDLER(WM_CUT, WMCommandMessage)
    MESSAGE_HANDLER(WM_COPY, WMCommandMessage)
    MESSAGE_HANDLER(WM_PASTE, WMCommandMessage)
    MESSAGE_HANDLER(WM_CLEAR, WMCommandMessage)
    MESSAGE_HANDLER(WM_UNDO, WMCommandMessage)
    MESSAGE_HANDLER(0xFCD, WMCommandMessage)
    MESSAGE_HANDLER(0xFDD, WMCommandMessage)
    MESSAGE_HANDLER(0xFDE, WMCommandMessage)
    MESSAGE_HANDLER(0xFE1, WMCommandMessage)
    MESSAGE_HANDLER(0xFE2, WMCommandMessage)
    MESSAGE_HANDLER(0xFE3, WMCommandMessage)
    MESSAGE_HANDLER(0xFE4, WMCommandMessage)
    MESSAGE_HANDLER(0xFF3, WMCommandMessage)
    MESSAGE_HANDLER(0xFF4, WMCommandMessage)
    MESSAGE_HANDLER(0xFF5, WMCommandMessage)
    MESSAGE_HANDLER(0xFF6, WMCommandMessage)
    MESSAGE_HANDLER(0xFF7, WMCommandMessage)
    MESSAGE_HANDLER(0xFF8, WMCommandMessage)
    MESSAGE_HANDLER(0xFF9, WMCommandMessage)
END_MESSAGE_MAP

namespace {
// World coordinates run from -16000 to 16000, while the scroller and the rulers count from 0 at
// the left or top edge. Adding Offset turns world into scroll space: world -16000 is 0 and world 0
// is 16000.
constexpr Integer Offset = 16000;
// One unset coordinate is enough to make the point count as empty.
bool IsEmptyPoint(TPoint P) { return P.X == EmptyInt || P.Y == EmptyInt; }
Integer Rnd(double V) { return RoundCoord(V); }

// Selects a pen made here into Dc and deletes it again on the way out.
class TPenScope {
public:
    TPenScope(HDC Dc, int Style, TColor Color) : FDc(Dc) {
        // Width 0 gives a pen one pixel wide under any mapping, so feedback lines do not get
        // thicker with the zoom.
        FPen = CreatePen(Style, 0, COLORREF(ColorToRGB(Color)));
        FOld = SelectObject(Dc, reinterpret_cast<HGDIOBJ>(FPen));
    }
    ~TPenScope() {
        // The old pen goes back first, because a GDI pen must not be deleted while it is selected
        // into a device context.
        SelectObject(FDc, FOld);
        DeleteObject(reinterpret_cast<HGDIOBJ>(FPen));
    }

private:
    HDC FDc;
    HPEN FPen;
    HGDIOBJ FOld;
};

// The drawing model paints on the outermost device context of nested paints.
class TPaintDCScope {
public:
    // A nested scope finds PaintDC already set, leaves it alone and does not clear it at its end;
    // the scope that set it does.
    explicit TPaintDCScope(HDC Dc) : FOwn(!DrawState().PaintDC), FDc(Dc) {
        if (FOwn) DrawState().PaintDC = Dc;
    }
    ~TPaintDCScope() {
        if (FOwn && DrawState().PaintDC == FDc) DrawState().PaintDC = nullptr;
    }

private:
    bool FOwn;
    HDC FDc;
};
}  // namespace

// ---- Zoom arithmetic ----

double DrawZoom::NextIn(double Scale) {
    // 100 / Scale is the zoom in percent. The first entry clearly above it is taken, which needs a
    // table in rising order. The 0.99 keeps a rounded scale from finding its own step again: at
    // scale 2 the zoom is 50, and an entry of 50 gives 49.5 and is passed over. The answer 0 means
    // there is no further step.
    for (double E : Table)
        if (0.99 * E > 100.0 / Scale) return E;
    return 0;
}

double DrawZoom::NextOut(double Scale) {
    // The mirror of NextIn, searched from the last entry down. At 50 percent an entry of 50 gives
    // 50.5, which is not below 50, so the next smaller one is taken.
    for (int I = 22; I >= 0; --I)
        if (1.01 * Table[I] < 100.0 / Scale) return Table[I];
    return 0;
}

// Value is in world units per pixel. It is lowered until the window covers no more than the space
// in either direction: a width of 800 and a limit of 32000 turn 50 into 40. The lower bound is
// applied last and so wins over both limits. A width or height of 0 sets no limit, which also
// avoids a division by zero.
double DrawZoom::Clamp(double Value, Integer XLimit, Integer YLimit, Integer Width, Integer Height, Integer MaxZoom) {
    if (Width > 0 && XLimit < Width * Value) Value = double(XLimit) / Width;
    if (Height > 0 && YLimit < Height * Value) Value = double(YLimit) / Height;
    const double Least = XLimit < 32767 ? 100.0 / MaxZoom : 1.0;
    return std::max(Value, Least);
}

TRect DrawZoom::FitExtents(TRect B, Integer Width, Integer Height) {
    // About one percent of margin on each side. The right and bottom margins are taken from the
    // already widened box: a width of 1000 grows by 10 on the left and then by one percent of 1010
    // on the right.
    B.Left -= Rnd((B.Right - B.Left) * 0.01);
    B.Top -= Rnd((B.Bottom - B.Top) * 0.01);
    B.Right += Rnd((B.Right - B.Left) * 0.01);
    B.Bottom += Rnd((B.Bottom - B.Top) * 0.01);
    // A box without width or height, such as that of a straight line, gets 2 units, or the
    // divisions below would be by zero.
    if (B.Right == B.Left) B.Right = B.Left + 2;
    if (B.Bottom == B.Top) B.Bottom = B.Top + 2;
    const double Sx = double(Width) / (B.Right - B.Left), Sy = double(Height) / (B.Bottom - B.Top);
    // Sx and Sy are pixels per unit. The direction with pixels to spare is widened evenly, so the
    // box takes the window's proportions and stays centred. A box of 100 by 100 in a window of 200
    // by 100 gives Sx 2 and Sy 1, so D is 50 and the box becomes 200 wide.
    if (Sx > Sy) {
        const Integer D = Rnd((B.Right - B.Left) * (Sx / Sy - 1) / 2);
        B.Left -= D;
        B.Right += D;
    } else if (Sx < Sy) {
        const Integer D = Rnd((B.Bottom - B.Top) * (Sy / Sx - 1) / 2);
        B.Top -= D;
        B.Bottom += D;
    }
    return B;
}

// Shifts the span into 0..Limit without changing its length: -50..100 becomes 0..150. A span
// longer than Limit ends at Limit and starts below 0, so callers cannot count on Lo being
// positive.
void DrawZoom::IntoSpace(Integer& Lo, Integer& Hi, Integer Limit) {
    if (Lo < 0) {
        Hi -= Lo;
        Lo = 0;
    }
    if (Hi > Limit) {
        Lo -= Hi - Limit;
        Hi = Limit;
    }
}

// ---- Construction and binding ----

TDrawWnd::TDrawWnd(TComponent* AOwner) : TWindow(AOwner) {
    InitializeEditorWindow();
    SetBounds(Left(), Top(), 100, 100);
    FDrawScroller = new TDrawWndScroller(this, this, ScrollBarStyle());
    SetScroller(FDrawScroller);
    // The scroller reports its moves here; PositionChanged passes them on to the ruler and the
    // outer scroll bar of that direction.
    FDrawScroller->OnScrollX = [this](TObject*, Integer P) { PositionChanged(true, P); };
    FDrawScroller->OnScrollY = [this](TObject*, Integer P) { PositionChanged(false, P); };
    TakeDefaultPopupMenu();
}

void TDrawWnd::TakeDefaultPopupMenu() {
    // A menu that is already set is kept; the default provider is asked only when there is none.
    if (!PopupMenu() && DefaultPopupMenu)
        if (TComponent* M = DefaultPopupMenu()) SetPopupMenu(M);
}

TDrawWnd::~TDrawWnd() {
    // Set before anything is let go: SetPicture then stops after unlinking the old picture, and
    // SetDrawConfig does not repaint a window that is going away.
    FDestroying = true;
    if (FPicture) SetPicture(nullptr);
    SetDrawConfig(nullptr);
    if (TGlobalDrawConfig* C = GlobalDrawConfig()) {
        // The global configuration and the attached rulers and bars hold plain pointers to this
        // window. Each one has to be taken back here, or it would dangle after the destructor.
        auto Drop = [this](std::vector<IDrawWindow*>& L) { L.erase(std::remove(L.begin(), L.end(), this), L.end()); };
        Drop(C->DataDrawWindows());
        Drop(C->ResDrawWindows());
        if (C->ActiveWindow == this) C->ActiveWindow = nullptr;
        if (C->LastDataWindow == this) C->LastDataWindow = nullptr;
        if (C->MarkWindow == this) C->MarkWindow = nullptr;
    }
    if (FHRuler) FHRuler->Window = nullptr;
    if (FVRuler) FVRuler->Window = nullptr;
    if (FHScrollBar) FHScrollBar->Window = nullptr;
    if (FVScrollBar) FVScrollBar->Window = nullptr;
}

bool TDrawWnd::Destroying() const { return FDestroying || ComponentState().Contains(csDestroying); }

void TDrawWnd::Notification(TComponent* AComponent, TOperation Operation) {
    TWindow::Notification(AComponent, Operation);
    // A component being destroyed is forgotten without a call to it. The setters ask for this with
    // FreeNotification, so a new kind of attached component needs both the request there and a
    // line here.
    if (Operation != opRemove) return;
    if (AComponent == FHRuler) FHRuler = nullptr;
    if (AComponent == FVRuler) FVRuler = nullptr;
    if (AComponent == FHScrollBar) FHScrollBar = nullptr;
    if (AComponent == FVScrollBar) FVScrollBar = nullptr;
    if (AComponent == FDrawConfig) FDrawConfig = nullptr;
}

void TDrawWnd::SetDrawConfig(TDrawWndConfig* Value) {
    if (Value == FDrawConfig) return;
    if (FDrawConfig) {
        FDrawConfig->UnregisterWindow(this);
        FDrawConfig->RemoveFreeNotification(this);
    }
    FDrawConfig = Value;
    if (Value) {
        Value->RegisterWindow(this);
        Value->FreeNotification(this);
    }
    if (!FDestroying) Repaint();
}

bool TDrawWnd::ReadOnly() const { return FReadOnly || (FPicture && FPicture->ReadOnly); }

void TDrawWnd::SetPicture(TVectPicture* Value) {
    // The picture calls back here as it takes or lets go of the window.
    if (Value == FPicture || FSettingPicture) return;
    // Guards against re-entry: RemoveWindow and AddWindow can call SetPicture again while the two
    // sides are being linked.
    TFlagScope Guard(FSettingPicture, true);
    // An inverted rectangle stands for no previous view: its width is -2, and ZoomPrevious refuses
    // widths and heights of 1 or less.
    FPrevView = TRect{1, 1, -1, -1};
    ObjectUnderCursor = PickedObject = nullptr;
    FEdit.Cancel();
    TVectPicture* Old = FPicture;
    // The new picture is in place before the old one is told to let go, so a call back from
    // RemoveWindow already finds the window changed over.
    FPicture = Value;
    if (Old) Old->RemoveWindow(this);
    Moving = NothingSelected = false;
    LastMouse = TPoint{0, 0};
    DragAnchor = PanPress = TPoint{EmptyInt, EmptyInt};
    if (FDestroying) return;
    if (Value) Value->AddWindow(this);
    // The space limits and the zero point come from the picture, so range and rulers are renewed
    // before the listeners hear of the change and before the zoom to extents.
    UpdateScrollRange();
    UpdateRulerZeros();
    if (OnPictureChange) OnPictureChange(this, Value);
    if (FDisplayStyle == ds_ViewOnly) ZoomExtents();
    Repaint();
}

void TDrawWnd::SetHRuler(TQVRuler* Value) {
    if (FHRuler == Value) return;
    if (FHRuler) FHRuler->Window = nullptr;
    FHRuler = Value;
    if (!Value) return;
    Value->FreeNotification(this);
    Value->Window = this;
    // The ruler works in scroll space: its scale is pixels per world unit, its position is in
    // pixels and its zero point is shifted by Offset. With 2 units per pixel the scale is 0.5.
    Value->SetScale(1.0 / FUnitsX);
    Value->SetPos(Integer(ScrollPixelsX()));
    Value->SetZeroPos(Origin().X + Offset);
    Value->SetRange(XLimit());
}

void TDrawWnd::SetVRuler(TQVRuler* Value) {
    if (FVRuler == Value) return;
    if (FVRuler) FVRuler->Window = nullptr;
    FVRuler = Value;
    if (!Value) return;
    Value->FreeNotification(this);
    Value->Window = this;
    Value->SetScale(1.0 / FUnitsY);
    Value->SetPos(Integer(ScrollPixelsY()));
    Value->SetZeroPos(Origin().Y + Offset);
    Value->SetRange(YLimit());
}

void TDrawWnd::SetHScrollBar(TDrawWndScrollBar* Value) {
    if (FHScrollBar == Value) return;
    if (FHScrollBar) FHScrollBar->Window = nullptr;
    FHScrollBar = Value;
    if (!Value) return;
    Value->FreeNotification(this);
    Value->Window = this;
    Value->UpdateSteps();
    Value->SetFromWindow(FDrawScroller->XPos);
}

void TDrawWnd::SetVScrollBar(TDrawWndScrollBar* Value) {
    if (FVScrollBar == Value) return;
    if (FVScrollBar) FVScrollBar->Window = nullptr;
    FVScrollBar = Value;
    if (!Value) return;
    Value->FreeNotification(this);
    Value->Window = this;
    Value->UpdateSteps();
    Value->SetFromWindow(FDrawScroller->YPos);
}

void TDrawWnd::UpdateRulerZeros() {
    const TPoint O = Origin();
    if (FHRuler) FHRuler->SetZeroPos(O.X + Offset);
    if (FVRuler) FVRuler->SetZeroPos(O.Y + Offset);
}

void TDrawWnd::PositionChanged(bool Horizontal, Integer NewPos) {
    // The marks are taken off and forgotten, since their world position belongs to another place
    // in the window once it scrolls.
    HideCursorMarks();
    if (Horizontal) {
        if (OnHPosChange) OnHPosChange(this, NewPos);
        if (FHRuler) FHRuler->SetPos(NewPos * FDrawScroller->XUnit);
        if (FHScrollBar) FHScrollBar->SetFromWindow(NewPos);
    } else {
        if (OnVPosChange) OnVPosChange(this, NewPos);
        if (FVRuler) FVRuler->SetPos(NewPos * FDrawScroller->YUnit);
        if (FVScrollBar) FVScrollBar->SetFromWindow(NewPos);
    }
}

void TDrawWnd::DrawParamsChanged() {
    if (OnDrawParamsChange) OnDrawParamsChange(this);
    Repaint();
}

void TDrawWnd::Repaint() {
    // Done even when painting is blocked, so that no mark stays recorded as visible over a picture
    // that is about to be drawn anew.
    HideCursorMarks();
    if (FDestroying || PaintBlocked()) return;
    if (HandleAllocated()) TWindow::Repaint();
}

// Painting waits while the picture is in the middle of an update or while PaintLock is above 0.
// WMEraseBkgnd and Paint both ask here and must get the same answer.
bool TDrawWnd::PaintBlocked() const { return (FPicture && FPicture->Updating) || PaintLock > 0; }

void TDrawWnd::Update() {
    if (HandleAllocated()) TWindow::Update();
}

void TDrawWnd::InvalidateRect(const TRect& R, bool Erase) {
    if (HandleAllocated()) ::InvalidateRect(FHandle, &R, Erase ? TRUE : FALSE);
}

bool TDrawWnd::Visible() const { return Showing(); }

TSize TDrawWnd::ClientSize() const {
    auto* Self = const_cast<TDrawWnd*>(this);
    return TSize{Self->ClientWidth(), Self->ClientHeight()};
}

double TDrawWnd::ScrollPixelsX() const { return double(FDrawScroller->XPos) * FDrawScroller->XUnit; }
double TDrawWnd::ScrollPixelsY() const { return double(FDrawScroller->YPos) * FDrawScroller->YUnit; }

// ---- Configuration values ----

Integer TDrawWnd::GetSnap() const { return FDrawConfig ? FDrawConfig->Snap() : 5; }
bool TDrawWnd::GetSnapOn() const { return FDrawConfig ? FDrawConfig->SnapOn : true; }
// With snapping off the step is 1, so callers can round to it without a special case.
Integer TDrawWnd::GetSnapStep() const { return GetSnapOn() ? GetSnap() : 1; }
Integer TDrawWnd::GetGridStep() const { return FDrawConfig ? FDrawConfig->Grid() : 10; }
bool TDrawWnd::GetShowGrid() const { return FDrawConfig ? FDrawConfig->ShowGrid() : true; }
bool TDrawWnd::GetShowCoords() const { return FDrawConfig ? FDrawConfig->ShowCords : true; }

TPoint TDrawWnd::Origin() const {
    if (!FPicture) return TPoint{0, 0};
    // An unset vertical zero point counts as 0.
    return TPoint{FPicture->ZeroPosX, FPicture->ZeroPosY == EmptyInt ? 0 : FPicture->ZeroPosY};
}

Integer TDrawWnd::XLimit() const { return FPicture ? FPicture->XLimit() : 32000; }
Integer TDrawWnd::YLimit() const { return FPicture ? FPicture->YLimit() : 32000; }

// ---- Coordinates ----

TPoint TDrawWnd::ClientToWorld(TPoint P) const {
    // Window pixels plus the scrolled pixels, times units per pixel, less Offset. With 1000 pixels
    // scrolled, 2 units per pixel and X 100 this gives 1100 * 2 - 16000 = -13800. The clamp keeps
    // a pointer outside the drawing space on its edge.
    return TPoint{std::clamp(Rnd((ScrollPixelsX() + P.X) * FUnitsX) - Offset, -Offset, Offset),
                  std::clamp(Rnd((ScrollPixelsY() + P.Y) * FUnitsY) - Offset, -Offset, Offset)};
}

TPoint TDrawWnd::WorldToClient(TPoint P) const {
    // The inverse of ClientToWorld: -13800 gives 2200 / 2 - 1000 = 100.
    return TPoint{RoundClamp512000((P.X + Offset) / FUnitsX - ScrollPixelsX()),
                  RoundClamp512000((P.Y + Offset) / FUnitsY - ScrollPixelsY())};
}

TPoint TDrawWnd::WorldToScreen(TPoint P) {
    TPoint C = WorldToClient(P);
    if (HandleAllocated()) ::ClientToScreen(FHandle, &C);
    return C;
}

TPoint TDrawWnd::ScreenToWorld(TPoint P) {
    if (HandleAllocated()) ::ScreenToClient(FHandle, &P);
    return ClientToWorld(P);
}

TRect TDrawWnd::GetViewRect() const {
    TRect R;
    R.Left = Rnd(ScrollPixelsX() * FUnitsX) - Offset;
    R.Top = Rnd(ScrollPixelsY() * FUnitsY) - Offset;
    // The page is taken as pixels, which holds because WMSize sets the scroll units to 1 by 1.
    R.Right = Rnd(FDrawScroller->XPage * FUnitsX + R.Left);
    R.Bottom = Rnd(FDrawScroller->YPage * FUnitsY + R.Top);
    return R;
}

TRect TDrawWnd::DeviceToWorld(const TRect& D) const {
    // Not clamped, unlike ClientToWorld: a paint area may reach past the drawing space and must
    // still be wiped there.
    return TRect{Rnd((ScrollPixelsX() + D.Left) * FUnitsX) - Offset, Rnd((ScrollPixelsY() + D.Top) * FUnitsY) - Offset,
                 Rnd((ScrollPixelsX() + D.Right) * FUnitsX) - Offset,
                 Rnd((ScrollPixelsY() + D.Bottom) * FUnitsY) - Offset};
}

// ---- Mapping ----

void TDrawWnd::ComputeMapping(HDC Dc) {
    const TSize C = ClientSize();
    // Only the ratio of the two extents counts, so half the client size serves. With 800 pixels
    // and scale 2 the viewport gets 400 and the window 800, which is 2 units per pixel. The lower
    // bound of 1 keeps an empty window or a strong zoom from giving a zero extent.
    const Integer W = std::max(1, Rnd(C.cx / 2.0)), H = std::max(1, Rnd(C.cy / 2.0));
    SetMapMode(Dc, MM_ISOTROPIC);
    // In MM_ISOTROPIC the window extent has to be set before the viewport extent, because GDI then
    // adjusts the viewport to keep both axes at the same scale.
    SetWindowExtEx(Dc, std::max(1, Rnd(W * FScale)), std::max(1, Rnd(H * FScale)), nullptr);
    SetViewportExtEx(Dc, W, H, nullptr);
}

void TDrawWnd::UpdateMapping() {
    const bool Own = HandleAllocated();
    // Without a window handle a memory device context stands in, so the units can be worked out
    // before the window exists. The two kinds are given back differently below.
    HDC Dc = Own ? ::GetDC(FHandle) : CreateCompatibleDC(nullptr);
    ComputeMapping(Dc);
    TSize WinExt{}, ViewExt{};
    // The extents are read back instead of trusting FScale, because rounding and the isotropic
    // adjustment change the ratio. At 300 pixels and scale 0.333 the extents are 50 and 150, so
    // the unit is 0.3333. Conversions with FScale itself would drift from what GDI draws.
    GetWindowExtEx(Dc, &WinExt);
    GetViewportExtEx(Dc, &ViewExt);
    if (Own)
        ::ReleaseDC(FHandle, Dc);
    else
        DeleteDC(Dc);
    if (ViewExt.cx != 0) FUnitsX = std::fabs(double(WinExt.cx) / ViewExt.cx);
    if (ViewExt.cy != 0) FUnitsY = std::fabs(double(WinExt.cy) / ViewExt.cy);
    FDrawScroller->UnitsPerPixelX = FUnitsX;
    FDrawScroller->UnitsPerPixelY = FUnitsY;
    if (OnScaleChange) OnScaleChange(this, FUnitsX, FUnitsY, FDrawScroller->XPos, FDrawScroller->YPos);
    if (FHRuler) {
        FHRuler->SetScale(1.0 / FUnitsX);
        FHRuler->SetPos(Integer(ScrollPixelsX()));
    }
    if (FVRuler) {
        FVRuler->SetScale(1.0 / FUnitsY);
        FVRuler->SetPos(Integer(ScrollPixelsY()));
    }
    if (FHScrollBar) FHScrollBar->UpdateSteps();
    if (FVScrollBar) FVScrollBar->UpdateSteps();
}

void TDrawWnd::UpdateScrollRange() {
    const TDrawWndScroller* S = FDrawScroller;
    // The size of the space in scroll units, less one page, plus one. 32000 units at 2 per pixel
    // are 16000 pixels; a page of 800 leaves 15201. FUnitsX and FUnitsY must be current, so after
    // a change of scale UpdateMapping has to run first.
    const Integer RX = std::max(1, Rnd(XLimit() / double(S->XUnit) / FUnitsX) - S->XPage + 1);
    const Integer RY = std::max(1, Rnd(YLimit() / double(S->YUnit) / FUnitsY) - S->YPage + 1);
    FDrawScroller->SetRange(RX, RY);
    if (FHRuler) FHRuler->SetRange(XLimit());
    if (FVRuler) FVRuler->SetRange(YLimit());
}

// ---- Zoom and view ----

void TDrawWnd::SetScale(double Value) {
    HideCursorMarks();
    Value = std::max(Value, 100.0 / MaxZoom);
    if (Value == FScale) return;
    const TRect V = GetViewRect();
    const TSize C = ClientSize();
    Value = DrawZoom::Clamp(Value, XLimit(), YLimit(), C.cx, C.cy, MaxZoom);
    const Integer CX = Rnd((V.Left + V.Right) / 2.0), CY = Rnd((V.Top + V.Bottom) / 2.0);
    // The view keeps its centre while its size follows the scale: 1000 units wide at scale 2 and a
    // new scale of 1 give a half width of 250, so 500 units are shown.
    const Integer HW = Rnd(Value * (V.Right - V.Left) / FScale / 2), HH = Rnd(Value * (V.Bottom - V.Top) / FScale / 2);
    FScale = Value;
    if (!FPicture) {
        // Nothing to zoom to without a drawing, but the grid follows the new scale.
        UpdateMapping();
        UpdateScrollRange();
        Repaint();
        return;
    }
    const TGlobalDrawConfig* G = GlobalDrawConfig();
    // The view left behind is kept for ZoomPrevious only if ZoomToRect moved the window. With the
    // dynamic zoom tool it is not kept here, so a run of small steps does not overwrite the view
    // to go back to.
    if (ZoomToRect(CX - HW, CY - HH, CX + HW, CY + HH) && !(G && G->SelMode == smZoomDynamic)) FPrevView = V;
}

void TDrawWnd::ReapplyScale() { SetScale(FScale); }

void TDrawWnd::ZoomIn() {
    HideCursorMarks();
    // Table entries are percentages, so 200 becomes scale 0.5. At the end of the table the answer
    // is 0 and the scale stays.
    if (const double E = DrawZoom::NextIn(FScale)) SetScale(100.0 / E);
}

void TDrawWnd::ZoomOut() {
    HideCursorMarks();
    if (const double E = DrawZoom::NextOut(FScale)) SetScale(100.0 / E);
}

void TDrawWnd::ZoomAll() {
    HideCursorMarks();
    // Far more than can be shown, so that Clamp brings it down to where the window spans the space
    // in one direction. A window of 800 by 600 and limits of 32000 end at scale 40: the full width
    // and 24000 units of the height.
    SetScale(10000);
}

bool TDrawWnd::ZoomPrevious() {
    HideCursorMarks();
    if (FPrevView.Right - FPrevView.Left <= 1 || FPrevView.Bottom - FPrevView.Top <= 1) return false;
    const TRect Left = GetViewRect(), To = FPrevView;
    const bool Changed = ZoomToRect(To.Left, To.Top, To.Right, To.Bottom);
    // The view just left becomes the previous one, so a second call goes back again. It is read
    // before the zoom, as ZoomToRect changes what GetViewRect answers.
    FPrevView = Left;
    return Changed;
}

// Takes world coordinates with the corners in any order. True means that the scroll position
// moved; a change of scale alone is repainted but answers False, as does a call without a picture
// or with an empty rectangle. Callers use the answer to decide whether to keep the old view.
bool TDrawWnd::ZoomToRect(Integer Left, Integer Top, Integer Right, Integer Bottom) {
    HideCursorMarks();
    if (!FPicture || Left == Right || Top == Bottom) return false;
    Integer L = std::min(Left, Right) + Offset, R = std::max(Left, Right) + Offset;
    Integer T = std::min(Top, Bottom) + Offset, B = std::max(Top, Bottom) + Offset;
    DrawZoom::IntoSpace(L, R, XLimit());
    DrawZoom::IntoSpace(T, B, YLimit());
    TSize C = ClientSize();
    // A window without a size yet gets 10 pixels, which keeps the divisions below from being by
    // zero.
    if (C.cx <= 0) C.cx = 10;
    if (C.cy <= 0) C.cy = 10;
    const double Was = FScale;
    // The larger of the two ratios is taken so that the whole rectangle fits: 1000 by 300 units in
    // 500 by 300 pixels needs scale 2 for its width, while the height alone would need 1.
    FScale = DrawZoom::Clamp(std::max(double(R - L) / C.cx, double(B - T) / C.cy), XLimit(), YLimit(), C.cx, C.cy,
                             MaxZoom);
    UpdateMapping();
    const double Least = 100.0 / MaxZoom;
    // At the strongest zoom the rectangle may be smaller than the window, so the spare room is
    // split evenly. With least scale 0.25 and 800 pixels the window shows 200 units; a rectangle
    // 100 wide moves L by 50 to the left and ends up centred.
    if (Least + 0.005 >= FScale) {
        T -= Rnd((C.cy * Least - (B - T)) / 2);
        L -= Rnd((C.cx * Least - (R - L)) / 2);
    }
    UpdateScrollRange();
    const Integer NX = RoundClamp512000(L / FUnitsX), NY = RoundClamp512000(T / FUnitsY);
    if (NX == FDrawScroller->XPos && NY == FDrawScroller->YPos) {
        // The position stays but the scale may not: the view would be stale.
        if (FScale != Was) Repaint();
        return false;
    }
    // The scale may have changed, so pixels already on the screen are not fit to be shifted along
    // with the scroll.
    TFlagScope All(FDrawScroller->RepaintAll, true);
    FDrawScroller->ScrollTo(NX, NY);
    return true;
}

// X and Y are world coordinates, and Factor multiplies the size of the view: below 1 zooms in,
// above 1 zooms out. The point keeps its relative place. In a view from 0 to 1000, X 250 lies at
// 0.25; Factor 0.8 gives a width of 800 and a left edge of 250 - 200 = 50.
void TDrawWnd::ZoomAt(Integer X, Integer Y, double Factor) {
    TGlobalDrawConfig* G = GlobalDrawConfig();
    const TRect V = GetViewRect();
    Integer AX = X, AY = Y;
    double RX = V.Right > V.Left ? double(X - V.Left) / (V.Right - V.Left) : 0.5;
    double RY = V.Bottom > V.Top ? double(Y - V.Top) / (V.Bottom - V.Top) : 0.5;
    if (G) {
        // The first call of a series stores the anchor and its relative place; later calls use
        // these instead of their own X and Y, so rounding cannot let the point wander. A series
        // ends when ZoomAnchorX is set to EmptyInt, as the wheel handler does before its zoom.
        if (G->ZoomAnchorX == EmptyInt) {
            G->ZoomAnchorX = X;
            G->ZoomAnchorY = Y;
            G->ZoomAnchorRelX = RX;
            G->ZoomAnchorRelY = RY;
        }
        AX = G->ZoomAnchorX;
        AY = G->ZoomAnchorY;
        RX = G->ZoomAnchorRelX;
        RY = G->ZoomAnchorRelY;
    }
    const Integer W = Rnd(V.Right * Factor) - Rnd(V.Left * Factor);
    const Integer H = Rnd(V.Bottom * Factor) - Rnd(V.Top * Factor);
    Integer L = Rnd(AX - W * RX), T = Rnd(AY - H * RY);
    if (FPicture) {
        L = std::max(L, -Rnd(XLimit() / 2.0));
        T = std::max(T, -Rnd(YLimit() / 2.0));
    }
    ZoomToRect(L, T, L + W, T + H);
}

void TDrawWnd::ZoomExtents() {
    const TSize C = ClientSize();
    if (!FPicture || C.cx == 0 || C.cy == 0) return;
    HideCursorMarks();
    const TRect V = GetViewRect();
    const TRect F = DrawZoom::FitExtents(FPicture->GetExtents(false), C.cx, C.cy);
    if (ZoomToRect(F.Left, F.Top, F.Right, F.Bottom)) FPrevView = V;
}

void TDrawWnd::ScrollIntoView(const TRect& Region) {
    const TRect V = GetViewRect();
    // A region already in full view changes nothing, not even the previous view.
    if (Region.Left >= V.Left && Region.Right <= V.Right && Region.Top >= V.Top && Region.Bottom <= V.Bottom) return;
    TRect N = V;
    const Integer VW = V.Right - V.Left, VH = V.Bottom - V.Top;
    const Integer RW = Region.Right - Region.Left, RH = Region.Bottom - Region.Top;
    // A region that fits is centred in a view of the old size: a view 1000 wide and a region from
    // 2000 to 2100 give 1550 to 2550. One that does not fit becomes the view in that direction,
    // which makes ZoomToRect zoom out.
    if (VW >= RW) {
        N.Left = Region.Left - Rnd((VW - RW) / 2.0);
        N.Right = N.Left + VW;
    } else {
        N.Left = Region.Left;
        N.Right = Region.Right;
    }
    if (VH >= RH) {
        N.Top = Region.Top - Rnd((VH - RH) / 2.0);
        N.Bottom = N.Top + VH;
    } else {
        N.Top = Region.Top;
        N.Bottom = Region.Bottom;
    }
    if (ZoomToRect(N.Left, N.Top, N.Right, N.Bottom)) FPrevView = V;
}

void TDrawWnd::ShowObject(TGraphObject* Obj) {
    if (!Obj) return;
    TUpdateRegion R;
    Obj->AddToRegion(&R);
    if (R.IsEmpty()) return;
    TRect A{R.Left, R.Top, R.Right, R.Bottom};
    if (A.Right == A.Left) ++A.Right;
    if (A.Bottom == A.Top) ++A.Bottom;
    ScrollIntoView(A);
}

// ---- Messages ----

void TDrawWnd::WMSize(TMessage& M) {
    // One scroll unit is one pixel. GetViewRect and the conversion of positions in ZoomToRect rely
    // on this.
    FDrawScroller->SetUnits(1, 1);
    FDrawScroller->SetPageSize();
    UpdateScrollRange();
    ReapplyScale();
    FDrawScroller->XLine = std::max(1, Rnd(Width() / 10.0));
    FDrawScroller->YLine = std::max(1, Rnd(Height() / 10.0));
    UpdateMapping();
    TWindow::WMSize(M);
    const Integer Big = std::max(Width(), Height());
    // Keeps the longer side of the window from spanning more than 32000 units: 1600 pixels at
    // scale 25 would be 40000, so the scale drops to 20.
    if (Width() > 0 && Height() > 0 && 32000 < FScale * Big) SetScale(32000.0 / Big);
    if (FDisplayStyle == ds_ViewOnly) ZoomExtents();
}

void TDrawWnd::ScrollWithFeedback(const std::function<void()>& Scroll) {
    // Scrolling moves pixels, and the inverted feedback would move with them; drawing it again at
    // its world position would then leave traces instead of erasing. So it is off before the
    // scroll and back on after.
    HideXorFeedback();
    {
        // What the exposed area paints must not carry the feedback that is drawn again after.
        TFlagScope Scrolling(DrawState().AutoScrolling, true);
        Scroll();
        // The exposed area is painted now, while AutoScrolling is still set. Left to a later paint
        // message, it would be drawn with moving objects or rubber band, and ShowXorFeedback would
        // invert them once more.
        Update();
    }
    ShowXorFeedback();
}

void TDrawWnd::WMHScroll(TMessage& M) {
    ScrollWithFeedback([&] { TWindow::WMHScroll(M); });
}

void TDrawWnd::WMVScroll(TMessage& M) {
    ScrollWithFeedback([&] { TWindow::WMVScroll(M); });
}

void TDrawWnd::WMMouseWheel(TMessage& M) {
    M.Result = 0;
    const TGlobalDrawConfig* G = GlobalDrawConfig();
    const Byte Tool = G ? G->SelMode : smSelect;
    if (Tool == smPan || ScrollBars() == ssVertical || !GetSystemMetrics(SM_MOUSEPRESENT) ||
        !GetSystemMetrics(SM_MOUSEWHEELPRESENT))
        return;
    FPrevView = GetViewRect();
    // Three lines hold if the system setting cannot be read. Only the sign of Delta counts, so one
    // message is one step, however far the wheel turned.
    UINT Lines = 3;
    SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0);
    const short Delta = GET_WHEEL_DELTA_WPARAM(M.WParam);
    // With 3 lines and a YLine of 60 a turn forward gives 180, and the ScrollBy with -A below
    // moves the view towards the top.
    const Integer A = (Delta > 0 ? 1 : -1) * Integer(Lines) * FDrawScroller->YLine;
    const bool Ctrl = (LOWORD(M.WParam) & MK_CONTROL) != 0;
    const bool WheelScrolls = G && G->MouseWheelScroll;
    // A nonzero WheelTarget scrolls in any case, and the value 1 scrolls sideways. Otherwise
    // MouseWheelScroll decides what the plain wheel does, and Ctrl selects the other action. The
    // dynamic zoom tool zooms with or without Ctrl.
    const bool Scroll =
        WheelTarget != 0 || (Tool != smZoomDynamic && ((WheelScrolls && !Ctrl) || (!WheelScrolls && Ctrl)));
    if (Scroll) {
        ScrollWithFeedback([&] {
            if (WheelTarget == 1)
                FDrawScroller->ScrollBy(-A, 0);
            else
                FDrawScroller->ScrollBy(0, -A);
        });
        return;
    }
    // Starts a new anchor, so this step zooms about the present pointer position and not about
    // that of an earlier series.
    if (TGlobalDrawConfig* W = GlobalDrawConfig()) W->ZoomAnchorX = W->ZoomAnchorY = EmptyInt;
    if (A < 0) {
        const TSize C = ClientSize();
        // Zooming out needs at least 2 pixels of the space beyond the window in both directions;
        // at the limit there is nothing more to show.
        const bool Room = !FPicture || (XLimit() / FUnitsX - C.cx >= 2 && YLimit() / FUnitsY - C.cy >= 2);
        if (Room) ZoomAt(LastMouse.X, LastMouse.Y, 1.2);
    } else if (100.0 / FScale < MaxZoom) {
        ZoomAt(LastMouse.X, LastMouse.Y, 0.8);
    }
}

void TDrawWnd::WMKillFocus(TMessage& M) {
    TWindow::WMKillFocus(M);
    HideCursorMarks();
    if (GetShowCoords() && ApplPosLine) ApplPosLine->SetText(String());
}

// The erase comes only just before a paint (BeginPaint, PaintTo); a paint of the drawing wipes its area
// itself in the same colour (Paint), so erasing it first would fill the window twice.
void TDrawWnd::WMEraseBkgnd(TMessage& M) {
    // The condition must stay the same as the one for wiping in Paint. If this skipped the erase
    // when Paint does not wipe, old pixels would stay in the window.
    if (FPicture && !DrawState().PaintingSuppressed && !PaintBlocked()) {
        M.Result = 1;
        return;
    }
    INHERITED_MESSAGE(M);
}

void TDrawWnd::WMGetDlgCode(TMessage& M) {
    // Asks for arrows, Tab and the other keys, which a dialog would otherwise use to move between
    // its controls.
    M.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
}

void TDrawWnd::CMMouseLeave(TMessage& M) {
    INHERITED_MESSAGE(M);
    HideCursorMarks();
    TGlobalDrawConfig* G = GlobalDrawConfig();
    // EraseMovingObjects inverts, so PreviewHidden is tested first: a second call would draw the
    // objects again. Paint reads the same flag and leaves them out while it is set.
    if (G && G->ConstructedObject && FPicture && HandleAllocated() && ::GetFocus() == FHandle && !G->PreviewHidden) {
        FPicture->EraseMovingObjects();
        G->PreviewHidden = true;
    }
}

void TDrawWnd::FocusChanged() {
    if (!HandleAllocated() || ::GetFocus() != FHandle) return;
    Update();
    if (TGlobalDrawConfig* G = GlobalDrawConfig()) G->SetActiveWindow(this);
}

// ---- Painting ----

void TDrawWnd::PrepareDC(HDC Dc) {
    SetBkColor(Dc, COLORREF(ColorToRGB(Color())));
    DrawState().WindowBackColor = Color();
    // The last paint mode was noted for another device context; -1 drops it, so the next object is
    // not taken to have its settings already in place.
    DrawState().LastPaintMode = -1;
    ComputeMapping(Dc);
    FDrawScroller->BeginView(Dc);
}

void TDrawWnd::FinishDC() { FDrawScroller->EndView(); }

void TDrawWnd::Paint(const PAINTSTRUCT& PS) {
    HDC Dc = PS.hdc;
    TDrawState& St = DrawState();
    TPaintDCScope PaintDc(Dc);
    const bool Painting = !St.PaintingSuppressed && !PaintBlocked();
    PrepareDC(Dc);
    const TRect World = DeviceToWorld(PS.rcPaint);
    if (Painting && FPicture) {
        // A repaint without erasing keeps what the objects do not cover, the XOR feedback too: the marks
        // drawn again below would take them off there, and their next erase would put them back. The
        // area is wiped first (past the paint rectangle by a pixel's rounding; the clip keeps it inside).
        const Integer M = Integer(std::ceil(FScale)) + 1;
        const TRect Area{World.Left - M, World.Top - M, World.Right + M, World.Bottom + M};
        HBRUSH Back = CreateSolidBrush(COLORREF(ColorToRGB(Color())));
        FillRect(Dc, &Area, Back);
        DeleteObject(Back);
    }
    if (Painting) {
        if (FPicture) {
            // PaintObject later tests single objects against the view stored here.
            PaintView = GetViewRect();
            const TRect SavedClip = St.ClipBox;
            // The clip box reaches 18 units past the damaged area. It is shared state, so the old
            // box is put back before the feedback is drawn.
            St.ClipBox = TRect{World.Left - 18, World.Top - 18, World.Right + 18, World.Bottom + 18};
            {
                TFlagScope Ro(St.ReadOnlyPainting, ReadOnly());
                FPicture->Paint(Dc, FScale);
            }
            const TGlobalDrawConfig* G = GlobalDrawConfig();
            if (G && FScale < G->MinConnScale && FPicture->ConnectorLayer) FPicture->ConnectorLayer->Paint(Dc, FScale);
            PaintGrid(Dc, World);
            // During a scroll the moving objects are left out, as ShowXorFeedback inverts them
            // afterwards; while PreviewHidden is set they are not on the screen and must not come
            // back.
            if (!St.AutoScrolling && !(G && G->PreviewHidden)) FPicture->PaintMovingObjects(Dc);
            if (FPicture->SelectionLayer) FPicture->SelectionLayer->Paint(Dc, FScale);
            ReleaseDrawObjects(Dc);
            St.ClipBox = SavedClip;
            if (!St.AutoScrolling && RubberBandShown()) DrawRubberBand(Dc);
            // Feedback is drawn here just when the flags say it is on the screen. The wiped area
            // has lost its part and the rest of the window still shows its own, so the next
            // inverting call erases the whole again.
            if (Application && Application->Active() && !FMarksHidden && !IsEmptyPoint(FMark)) DrawCursorMarks(Dc, FMark.X, FMark.Y);
            // The pointer is compared before use: if another object is now to be inserted, the
            // remembered one may no longer exist.
            if (FPreviewShown && FPreviewObject == St.InsertingObject) DrawPreview(Dc);
        } else {
            PaintGrid(Dc, World);
        }
    }
    if (OnPaint) OnPaint(this, Canvas(), PS);
}

void TDrawWnd::PaintGrid(HDC Dc, const TRect& World) {
    const Integer Step = GetGridStep();
    // Points 5 pixels apart or closer are not drawn: a step of 10 shows nothing at scale 2, but
    // does at 1.9.
    if (!GetShowGrid() || Step <= 0 || Step / FScale <= 5) return;
    const TGlobalDrawConfig* G = GlobalDrawConfig();
    const COLORREF Color = COLORREF(ColorToRGB(G ? G->GridColor : TColor(clBlack)));
    const TPoint O = Origin();
    auto First = [Step](Integer From, Integer Zero) {
        // The last grid point at or before the edge, counted from the zero point. Rounding down
        // also holds for negative values: edge -23, zero 0 and step 10 give -30, where cutting off
        // the fraction would give -20 and miss the first partial cell.
        return Zero + Integer(std::floor(double(From - Zero) / Step)) * Step;
    };
    for (Integer Y = First(World.Top, O.Y); Y <= World.Bottom; Y += Step)
        for (Integer X = First(World.Left, O.X); X <= World.Right; X += Step) SetPixel(Dc, X, Y, Color);
}

// Draws one object directly, without invalidating the window. The test uses the view of the last
// Paint, so an object outside it costs no device context.
void TDrawWnd::PaintObject(TGraphObject* Obj) {
    if (!Obj || !Obj->Layer || !HandleAllocated()) return;
    if (!Obj->TouchesRect(PaintView.Left, PaintView.Top, PaintView.Right, PaintView.Bottom)) return;
    HDC Dc = GetXorDC();
    ::PaintObject(Obj, Dc, FScale);
    ReleaseDrawObjects(Dc);
    ReleaseXorDC(Dc);
}

HDC TDrawWnd::GetXorDC() {
    if (!HandleAllocated()) return nullptr;
    HDC Dc = ::GetDC(FHandle);
    if (!Dc) return nullptr;
    PrepareDC(Dc);
    // The drawing code paints on DrawState().PaintDC. Inside a running paint the outer context
    // stays in place, and ReleaseXorDC clears the entry only if it is this one. Each context got
    // here must go back through ReleaseXorDC.
    if (!DrawState().PaintDC) DrawState().PaintDC = Dc;
    return Dc;
}

void TDrawWnd::ReleaseXorDC(HDC Dc) {
    if (!Dc) return;
    if (DrawState().PaintDC == Dc) DrawState().PaintDC = nullptr;
    ::ReleaseDC(FHandle, Dc);
}

// ---- Cursor marks, rubber band ----

void TDrawWnd::DrawCursorMarks(HDC Dc, Integer X, Integer Y) {
    const TGlobalDrawConfig* G = GlobalDrawConfig();
    const Byte Tool = G ? G->SelMode : smSelect;
    if (FDisplayStyle == ds_ViewOnly || Tool == smZoomWindow || Tool == smZoomDynamic || Tool == smPan) return;
    // Five pixels in world units, so the small cross keeps its size on the screen at any zoom.
    const Integer B = Rnd(FScale * 5);
    // Drawing the same lines twice in this mode restores the pixels. Erasing therefore needs the
    // same position, scale, tool and colours as drawing did.
    const int OldRop = SetROP2(Dc, R2_NOTXORPEN);
    const bool Thread = G && G->ThreadCursor;
    if (Thread) {
        TPenScope Pen(Dc, PS_SOLID, G->ThreadCursorColor);
        TSize C = ClientSize();
        const TRect V = DeviceToWorld(TRect{0, 0, C.cx, C.cy});
        MoveToEx(Dc, V.Left, Y, nullptr);
        // The long lines leave a gap for the small cross drawn below. LineTo leaves out its end
        // point, so this line stops just before X - B, where the cross begins. An overlap would
        // invert twice and leave holes.
        LineTo(Dc, X - B, Y);
        MoveToEx(Dc, X + B + 1, Y, nullptr);
        LineTo(Dc, V.Right, Y);
        MoveToEx(Dc, X, V.Top, nullptr);
        LineTo(Dc, X, Y - B);
        MoveToEx(Dc, X, Y + B + 1, nullptr);
        LineTo(Dc, X, V.Bottom);
    }
    // With the selection tool and no thread cursor nothing is drawn, though the position is still
    // kept as the mark.
    if (Thread || Tool != smSelect) {
        TPenScope Pen(Dc, PS_SOLID, clBlack);
        MoveToEx(Dc, X - B, Y, nullptr);
        LineTo(Dc, X + B + 1, Y);
        MoveToEx(Dc, X, Y - B, nullptr);
        LineTo(Dc, X, Y + B + 1);
    }
    SetROP2(Dc, OldRop);
}

void TDrawWnd::DrawPreview(HDC Dc) {
    TGraphObject* Ins = FPreviewObject;
    const int OldRop = SetROP2(Dc, R2_NOTXORPEN);
    // Moves the object itself to the remembered place, so that the erasing call hits the same
    // pixels as the drawing one. FPreviewAt must not change while the preview is shown.
    Ins->MoveBy(FPreviewAt.X - Ins->X, FPreviewAt.Y - Ins->Y);
    const Byte Was = Ins->PaintMode;
    Ins->PaintMode = pmMoving;
    DrawState().LastPaintMode = -1;
    ::PaintObject(Ins, Dc, -1);
    ReleaseDrawObjects(Dc);
    Ins->PaintMode = Was;
    SetROP2(Dc, OldRop);
}

void TDrawWnd::ShowPreview(Integer X, Integer Y) {
    // The old preview has to go first, since the lines below overwrite the object and position
    // needed to erase it.
    ErasePreview();
    const TGlobalDrawConfig* G = GlobalDrawConfig();
    TGraphObject* Ins = DrawState().InsertingObject;
    if (!Ins || !G || !G->DrawInsertingObject || ReadOnly() || FMarksHidden || FDisplayStyle == ds_ViewOnly ||
        X == EmptyInt || Y == EmptyInt || GetKeyState(VK_LBUTTON) < 0 || !Application || !Application->Active())
        return;
    if (G->SelMode == smZoomWindow || G->SelMode == smZoomDynamic || G->SelMode == smPan) return;
    HDC Dc = GetXorDC();
    if (!Dc) return;
    FPreviewObject = Ins;
    FPreviewAt = TPoint{X, Y};
    FPreviewShown = true;
    DrawPreview(Dc);
    ReleaseXorDC(Dc);
    TUpdateRegion Box;
    Ins->AddToRegion(&Box);
    // Read after DrawPreview, which has moved the object to its place. ErasePreview uses this box
    // when the object can no longer be asked.
    FPreviewBox = TRect{Box.Left, Box.Top, Box.Right, Box.Bottom};
    // The window a change of the object to insert asks to take the preview back.
    if (TGlobalDrawConfig* C = GlobalDrawConfig()) C->MarkWindow = this;
}

void TDrawWnd::ErasePreview() {
    if (!FPreviewShown) return;
    // Cleared before the work: Update below runs Paint at once, which would otherwise still count
    // the preview as shown.
    FPreviewShown = false;
    if (FPreviewObject == DrawState().InsertingObject) {
        if (HDC Dc = GetXorDC()) {
            DrawPreview(Dc);
            ReleaseXorDC(Dc);
        }
        return;
    }
    // The object drawn is no longer the one to insert (it may be gone): its place is painted afresh.
    if (!HandleAllocated()) return;
    const TPoint A = WorldToClient(TPoint{FPreviewBox.Left, FPreviewBox.Top});
    const TPoint B = WorldToClient(TPoint{FPreviewBox.Right, FPreviewBox.Bottom});
    // Corners are sorted and a few pixels added, so the outer edge of the lines is repainted too.
    const TRect R{std::min(A.X, B.X) - 3, std::min(A.Y, B.Y) - 3, std::max(A.X, B.X) + 4, std::max(A.Y, B.Y) + 4};
    InvalidateRect(R, true);
    Update();
}

void TDrawWnd::ToggleCursorMarks(Integer X, Integer Y) {
    // Does nothing while the marks count as hidden, so callers clear FMarksHidden before drawing
    // and set it only after erasing.
    if (FMarksHidden || X == EmptyInt || Y == EmptyInt) return;
    const TGlobalDrawConfig* G = GlobalDrawConfig();
    const Byte Tool = G ? G->SelMode : smSelect;
    if (Tool == smZoomWindow || Tool == smZoomDynamic || Tool == smPan) return;
    if (HDC Dc = GetXorDC()) {
        DrawCursorMarks(Dc, X, Y);
        ReleaseXorDC(Dc);
    }
    FMark = TPoint{X, Y};
    if (TGlobalDrawConfig* W = GlobalDrawConfig()) W->MarkWindow = this;
}

// Takes the marks off but keeps FMark, unlike HideCursorMarks, which also forgets the position and
// clears the rulers. During a scroll it does nothing, as ScrollWithFeedback has already removed
// them.
void TDrawWnd::EraseCursorMarks() {
    if (DrawState().AutoScrolling) return;
    ErasePreview();
    if (FMarksHidden) return;
    if (IsEmptyPoint(FMark))
        Update();
    else
        ToggleCursorMarks(FMark.X, FMark.Y);
    FMarksHidden = true;
}

void TDrawWnd::HideCursorMarks() {
    ErasePreview();
    // The flag is set after this call, because ToggleCursorMarks would return at once if the marks
    // already counted as hidden.
    if (!FMarksHidden && !IsEmptyPoint(FMark) && HandleAllocated()) ToggleCursorMarks(FMark.X, FMark.Y);
    FMarksHidden = true;
    FMark = TPoint{EmptyInt, EmptyInt};
    if (FHRuler) FHRuler->SetMousePos(EmptyInt);
    if (FVRuler) FVRuler->SetMousePos(EmptyInt);
}

bool TDrawWnd::LookupFocused() {
    return dynamic_cast<TCustomLookUpList*>(TWinControl::FindControl(::GetFocus())) != nullptr;
}

void TDrawWnd::MoveCursorMarks(Integer X, Integer Y) {
    EraseCursorMarks();
    // Kept even if a lookup list stops the marks, so that wheel zoom and feedback start from the
    // latest position.
    LastMouse = TPoint{X, Y};
    // A lookup list dropped over the window has the keys and the pointer: no cross-hair under it.
    if (LookupFocused()) return;
    FMarksHidden = false;
    // Left empty if the application is not active; Paint then has no mark to draw at an old
    // position.
    FMark = TPoint{EmptyInt, EmptyInt};
    if (Application && Application->Active()) ToggleCursorMarks(X, Y);
    ShowPreview(X, Y);
    if (FHRuler) FHRuler->SetMousePos(X + Offset);
    if (FVRuler) FVRuler->SetMousePos(Y + Offset);
}

bool TDrawWnd::RubberBandShown() const {
    if (FDisplayStyle == ds_ViewOnly || !RubberBandActive || IsEmptyPoint(DragAnchor)) return false;
    const TGlobalDrawConfig* G = GlobalDrawConfig();
    const Byte Tool = G ? G->SelMode : smSelect;
    // The zoom window shows its band even over a picked object; other tools show one only when
    // nothing is picked, as the drag then moves the object.
    if (Tool == smZoomWindow) return true;
    return !PickedObject && Tool != smZoomDynamic && Tool != smPan;
}

void TDrawWnd::DrawRubberBand(HDC Dc) {
    // R2_NOT inverts what is there, so a second call with the same corners removes the band. It
    // must be toggled off before DragAnchor or LastMouse changes. The transparent background
    // leaves the gaps between the dots alone, and the empty brush the inside.
    const int OldRop = SetROP2(Dc, R2_NOT);
    const int OldBk = SetBkMode(Dc, TRANSPARENT);
    TPenScope Pen(Dc, PS_DOT, TColor(GetSysColor(COLOR_WINDOWTEXT)));
    HGDIOBJ OldBrush = SelectObject(Dc, GetStockObject(NULL_BRUSH));
    Rectangle(Dc, DragAnchor.X, DragAnchor.Y, LastMouse.X, LastMouse.Y);
    SelectObject(Dc, OldBrush);
    SetBkMode(Dc, OldBk);
    SetROP2(Dc, OldRop);
}

void TDrawWnd::ToggleRubberBand() {
    if (!RubberBandShown()) return;
    if (HDC Dc = GetXorDC()) {
        DrawRubberBand(Dc);
        ReleaseXorDC(Dc);
    }
}

// Pairs with ShowXorFeedback. Anchor, pointer, tool and Moving must be the same in both calls, or
// the second inverts something other than the first did.
void TDrawWnd::HideXorFeedback() {
    EraseCursorMarks();
    if (RubberBandShown())
        ToggleRubberBand();
    else if (Moving && FPicture)
        FPicture->EraseMovingObjects();
}

void TDrawWnd::ShowXorFeedback() {
    if (RubberBandShown())
        ToggleRubberBand();
    else if (Moving && FPicture)
        FPicture->EraseMovingObjects();  // the same XOR drawing puts them back
    // Cleared first, since ToggleCursorMarks and ShowPreview both return while the marks count as
    // hidden.
    FMarksHidden = false;
    if (Application && Application->Active()) ToggleCursorMarks(LastMouse.X, LastMouse.Y);
    ShowPreview(LastMouse.X, LastMouse.Y);
}
