#include "components/Split.h"

#include "platform/core/Filer.h"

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
    FPen->OnChange.Bind(this, &TQVShape::StyleChanged);
    FBrush->OnChange.Bind(this, &TQVShape::StyleChanged);
}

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

TQVShape::TFigure TQVShape::Figure(TQVShapeType Shape, int Width, int Height, int PenWidth) {
    TFigure F;
    int X = PenWidth / 2, Y = X;
    int W = Width - PenWidth + (PenWidth == 0 ? 0 : 1);
    int H = Height - PenWidth + (PenWidth == 0 ? 0 : 1);
    const int S = std::min(W, H);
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
            F.Corner = S / 4;
            break;
        case stqEllipse:
        case stqCircle: F.Kind = TFigure::Ellipse; F.Rect = TRect(X, Y, X + W, Y + H); break;
        case stqLineLTRB: F.Kind = TFigure::Line; F.From = TPoint(X, Y); F.To = TPoint(X + W, Y + H); break;
        case stqLineLBRT: F.Kind = TFigure::Line; F.From = TPoint(X, Y + H); F.To = TPoint(X + W, Y); break;
        case stqLineH: {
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

ToxScrollPane::ToxScrollPane(TComponent* AOwner) : TScrollBox(AOwner) {
    SetBorderStyle(bsNone);
    FColor = clWindow;
}

ToxScrollPane::~ToxScrollPane() {
    if (FSplitter) FSplitter->RemovePane(this);
}

Integer ToxScrollPane::PaneIndex() const {
    if (!FSplitter) return -1;
    const auto& P = FSplitter->FPanes;
    return Integer(std::find(P.begin(), P.end(), this) - P.begin());
}

void ToxScrollPane::SetPaneIndex(Integer Value) {
    if (!FSplitter) return;
    auto& P = FSplitter->FPanes;
    P.erase(std::find(P.begin(), P.end(), this));
    Value = std::clamp(Value, 0, Integer(P.size()));
    P.insert(P.begin() + Value, this);
    FSplitter->Realign();
}

void ToxScrollPane::SetParent(TWinControl* AParent) {
    if (FSplitter && FSplitter != AParent) FSplitter->RemovePane(this);
    TScrollBox::SetParent(AParent);
    if (auto* S = dynamic_cast<ToxCustomSplit*>(AParent); S && FSplitter != S) S->AddPane(this);
}

void ToxScrollPane::SetVisible(bool Value) {
    const bool Changed = Value != Visible();
    TScrollBox::SetVisible(Value);
    if (Changed && FSplitter) FSplitter->Realign();
}

BEGIN_CLASS(TTabPane, ToxScrollPane)
END_CLASS

TTabPane::TTabPane(TComponent* AOwner) : ToxScrollPane(AOwner) { SetAutoDock(false); }

TTabPane::~TTabPane() {
    TComponent* C = FOwned;
    FOwned = nullptr;
    delete C;
}

void TTabPane::SetOwnedComponent(TComponent* Value) {
    if (FOwned == Value) return;
    if (FOwned) FOwned->RemoveFreeNotification(this);
    FOwned = Value;
    if (Value) Value->FreeNotification(this);
}

void TTabPane::Notification(TComponent* AComponent, TOperation Operation) {
    ToxScrollPane::Notification(AComponent, Operation);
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

void ToxCustomSplit::Loaded() {
    TCustomControl::Loaded();
    ApplyStyle();
    Realign();
}

ToxCustomSplit::~ToxCustomSplit() {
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
    if (!IsDestroying()) Realign();
}

std::vector<ToxScrollPane*> ToxCustomSplit::LayoutPanes() const {
    std::vector<ToxScrollPane*> R;
    for (ToxScrollPane* P : FPanes)
        if (P->Visible() || !FOptions.Contains(oxsHideInvisible) || IsDesigning()) R.push_back(P);
    return R;
}

void ToxCustomSplit::ApplyStyle() {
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
    ApplyStyle();
    Invalidate();
    Realign();
}

void ToxCustomSplit::SetOptions(ToxsOptions Value) {
    FOptions = Value;
    if (!IsLoading()) Realign();
}

void ToxCustomSplit::UpdatePositions() {
    const TPoint A = Available();
    if (FOptions.Contains(oxsVer1Compat)) {
        FPosX = std::clamp(FPosX, 0, std::max(A.X, 0));
        FPosY = std::clamp(FPosY, 0, std::max(A.Y, 0));
    } else {
        FPosX = std::max(FPosX, 0);
        FPosY = std::max(FPosY, 0);
    }
    if (A.X > 0) FPercentX = Byte(std::clamp(FPosX * 100 / A.X, 0, 100));
    if (A.Y > 0) FPercentY = Byte(std::clamp(FPosY * 100 / A.Y, 0, 100));
    if (IsLoading() || IsDestroying()) return;
    Realign();
    Invalidate();
    if (!FInResize) {
        FInResize = true;
        OnResize(this);
        FInResize = false;
    }
}

void ToxCustomSplit::UpdatePercents() {
    const TPoint A = Available();
    FPosX = std::clamp(A.X * FPercentX / 100, 0, std::max(A.X, 0));
    FPosY = std::clamp(A.Y * FPercentY / 100, 0, std::max(A.Y, 0));
    if (IsLoading() || IsDestroying()) return;
    Realign();
    Invalidate();
    if (!FInResize) {
        FInResize = true;
        OnResize(this);
        FInResize = false;
    }
}

void ToxCustomSplit::Resize() {
    // Positions follow the size as they are kept.
    if (FOptions.Contains(oxsSaveAsPercent)) UpdatePercents();
    else UpdatePositions();
}

std::vector<TRect> ToxCustomSplit::PaneRects(int N) {
    std::vector<TRect> R;
    const TRect C(FInset, FInset, Width() - FInset, Height() - FInset);
    int X = FPosX, Y = FPosY;
    if (!FOptions.Contains(oxsVer1Compat)) {
        X = std::min(X, C.Width());
        Y = std::min(Y, C.Height());
    }
    const int BW = FBarWidth, L = C.Left, T = C.Top, Rt = C.Right, B = C.Bottom;
    const int PX = FPosX, PY = FPosY;
    const bool HorzPair = FOrientation == oxsHorz || FOrientation == oxsTop || FOrientation == oxsBottom;
    switch (N) {
        case 0: break;
        case 1: R = {C}; break;
        case 2:
            if (HorzPair) R = {TRect(L, T, Rt, Y), TRect(L, PY + BW, Rt, B)};
            else R = {TRect(L, T, X, B), TRect(PX + BW, T, Rt, B)};
            break;
        case 3:
            switch (FOrientation) {
                case oxsHorz:
                case oxsBottom: R = {TRect(L, T, X, Y), TRect(PX + BW, T, Rt, Y), TRect(L, PY + BW, Rt, B)}; break;
                case oxsTop: R = {TRect(L, T, Rt, Y), TRect(PX + BW, PY + BW, Rt, B), TRect(L, PY + BW, X, B)}; break;
                case oxsRight: R = {TRect(L, T, X, Y), TRect(PX + BW, T, Rt, B), TRect(L, PY + BW, X, B)}; break;
                default: R = {TRect(L, T, X, B), TRect(PX + BW, T, Rt, Y), TRect(PX + BW, PY + BW, Rt, B)}; break;
            }
            break;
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
    for (size_t I = 0; I < P.size() && I < R.size(); ++I) P[I]->SetBoundsRect(R[I]);
    TCustomControl::AlignControls(AControl, Rect);
}

TRect ToxCustomSplit::VertBar() {
    const int N = int(LayoutPanes().size());
    const bool HorzPair = FOrientation == oxsHorz || FOrientation == oxsTop || FOrientation == oxsBottom;
    if (N < 2 || (N == 2 && HorzPair)) return TRect();
    TRect R(FPosX + FInset, 0, FPosX + FInset + FBarWidth, Height());
    if (N == 3) {
        if (FOrientation == oxsHorz || FOrientation == oxsBottom) R.Bottom = FPosY + FInset + FBarWidth;
        else if (FOrientation == oxsTop) R.Top = FPosY;
    }
    return R;
}

TRect ToxCustomSplit::HorzBar() {
    const int N = int(LayoutPanes().size());
    const bool HorzPair = FOrientation == oxsHorz || FOrientation == oxsTop || FOrientation == oxsBottom;
    if (N < 2 || (N == 2 && !HorzPair)) return TRect();
    TRect R(0, FPosY + FInset, Width(), FPosY + FInset + FBarWidth);
    if (N == 3) {
        if (FOrientation == oxsVert || FOrientation == oxsLeft) R.Left = FPosX;
        else if (FOrientation == oxsRight) R.Right = FPosX + FInset + FBarWidth;
    }
    return R;
}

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
        FHot = B != 2;
        if (B != 2) {
            ::SetCursor(ScreenCursorHandle(B == 0 ? crSizeAll : B == -1 ? crHSplit : crVSplit));
            M.Result = 1;
            return;
        }
    }
    INHERITED_MESSAGE(M);
}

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
    const int X = FDragPoint.X - FGrip.X, Y = FDragPoint.Y - FGrip.Y;
    if (FDragBar <= 0) Invert(TRect(X, 0, X + FBarWidth, Height()));
    if (FDragBar >= 0 && FDragBar != 2) Invert(TRect(0, Y, Width(), Y + FBarWidth));
    C.SetHandle(nullptr);
    ReleaseDC(Handle(), Dc);
    FGhostShown = !FGhostShown;
}

void ToxCustomSplit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || (FLocked && !IsDesigning())) return;
    FDragBar = BarAt(TPoint(X, Y));
    if (FDragBar == 2) return;
    FGrip = TPoint(X - FPosX - FInset, Y - FPosY - FInset);
    FDragPoint = TPoint(X, Y);
    SetCaptureControl(this);
    if (!FAutoUpdate) DrawGhost();
}

void ToxCustomSplit::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (FDragBar == 2) return;
    if (FGhostShown) DrawGhost();
    FDragPoint.X = std::clamp(X, FInset + FGrip.X, std::max(FInset + FGrip.X, ClientWidth() + FGrip.X - FBarWidth));
    FDragPoint.Y = std::clamp(Y, FInset + FGrip.Y, std::max(FInset + FGrip.Y, ClientHeight() + FGrip.Y - FBarWidth));
    if (FAutoUpdate) {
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
        if (FGhostShown) DrawGhost();
        const int Bar = FDragBar;
        FDragBar = 2;
        if (Bar <= 0) FPosX = FDragPoint.X - FGrip.X - FInset;
        if (Bar >= 0) FPosY = FDragPoint.Y - FGrip.Y - FInset;
        UpdatePositions();
        OnChange(this);
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void ToxCustomSplit::Paint() {
    TCanvas* C = Canvas();
    C->Brush()->SetColor(Color());
    C->FillRect(ClientRect());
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

void ToxCustomSplit::ReadState(TReader* Reader) { TCustomControl::ReadState(Reader); }

void ToxCustomSplit::DefineProperties(TFiler* Filer) {
    TCustomControl::DefineProperties(Filer);
    // Properties of older forms: read and dropped, never written.
    for (const char* Name : {"BarPosition", "PaneTabOrder", "AutoScroll", "BarColor", "BarPosition.X", "BarPosition.Y"})
        Filer->DefineProperty(QString::fromLatin1(Name), [](TReader* R) { R->SkipValue(); }, nullptr, false);
}
