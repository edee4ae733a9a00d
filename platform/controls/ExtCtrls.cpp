// TPanel, TBevel, TShape, TImage, TPaintBox, TSplitter and the scroll box.
#include "platform/controls/ExtCtrls.h"

#include <algorithm>

// Implements simple drawn controls, a drag bar that resizes its neighbour, and a container that
// scrolls its children. Setters store a value and then ask for a repaint, a realign or a new
// window, and Paint later draws from the stored fields. A splitter drag runs from MouseDown
// through MouseMove to MouseUp, sharing FSized, FSplit and FNewSize. Scrolling is split between
// the container, which measures and moves the children, and its two bar objects, which hold range
// and position and call back into it. Frame3D draws one-pixel frames and shrinks Rect past them,
// so successive calls nest.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
    Canvas->Pen()->SetWidth(1);
    // Right and Bottom lie one past the last pixel, while the pen draws on the coordinate itself,
    // so both step in for the loop and back out after it. With Width 2, a rectangle 0,0,100,40
    // comes back as 2,2,98,38; with Width 0 it comes back unchanged.
    --Rect.Bottom;
    --Rect.Right;
    while (Width-- > 0) {
        Canvas->Pen()->SetColor(TopColor);
        Canvas->Polyline({TPoint(Rect.Left, Rect.Bottom), TPoint(Rect.Left, Rect.Top), TPoint(Rect.Right, Rect.Top)});
        Canvas->Pen()->SetColor(BottomColor);
        // Polyline leaves out its last point, so the line runs on to Left - 1 to cover the bottom
        // left corner pixel.
        Canvas->Polyline({TPoint(Rect.Right, Rect.Top), TPoint(Rect.Right, Rect.Bottom), TPoint(Rect.Left - 1, Rect.Bottom)});
        InflateRect(&Rect, -1, -1);
    }
    ++Rect.Bottom;
    ++Rect.Right;
}

// ---- TCustomPanel ----

IMPLEMENT_CLASS(TCustomPanel, TCustomControl)

BEGIN_CLASS(TPanel, TCustomPanel)
    PROPERTY("Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment) DEFAULT(taCenter)
    PROPERTY("BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner) DEFAULT(bvNone)
    PROPERTY("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter) DEFAULT(bvRaised)
    PROPERTY("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth) DEFAULT(1)
    PROPERTY("BorderStyle", &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle) DEFAULT(bsNone)
    PROPERTY("BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth) DEFAULT(0)
    PROPERTY("Color", &TControl::Color, &TControl::SetColor) DEFAULT(clBtnFace) TYPE_NAME("TColor")
        STORED([](TObject* O) { return !static_cast<TControl*>(O)->ParentColor(); })
    PROPERTY("FullRepaint", &TCustomPanel::FullRepaint, &TCustomPanel::SetFullRepaint) DEFAULT(true)
    PROPERTY("Locked", &TCustomPanel::Locked, &TCustomPanel::SetLocked) DEFAULT(false)
    PROPERTY("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop) DEFAULT(false)
    PROPERTY("OnPaint", &TCustomControl::OnPaint, &TCustomControl::OnPaint)
END_CLASS

BEGIN_MESSAGE_MAP(TCustomPanel, TCustomControl)
    MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged)
END_MESSAGE_MAP

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    // Assigning replaces the whole style set of the base class instead of adding to it. csOpaque
    // fits because Paint covers the full client rectangle with frames and fill.
    FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                  csDoubleClicks, csReplicatable};
    FWidth = 185;
    FHeight = 41;
    FColor = clBtnFace;
}

void TCustomPanel::CreateParams(TCreateParams& P) {
    inherited::CreateParams(P);
    if (FBorderStyle == bsSingle) P.ExStyle |= WS_EX_CLIENTEDGE;
    // Without these class styles Windows does not invalidate the whole panel on a change of size,
    // which cuts flicker. Whatever depends on the size must therefore ask for its own repaint.
    P.WindowClass.style &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

// Thickness of everything Paint draws around the inner area. A border of 3 with a raised outer
// bevel of width 2 and no inner bevel gives 5. It must add up the same parts that Paint passes to
// Frame3D, or aligned children would cover the frame or leave a gap.
int TCustomPanel::FrameSize() const {
    int S = FBorderWidth;
    if (FBevelOuter != bvNone) S += FBevelWidth;
    if (FBevelInner != bvNone) S += FBevelWidth;
    return S;
}

void TCustomPanel::AlignControls(TControl* AControl, TRect& Rect) {
    // Shrinks the area before the base class hands it out, so aligned children stay inside the
    // bevels and the border.
    InflateRect(&Rect, -FrameSize(), -FrameSize());
    inherited::AlignControls(AControl, Rect);
}

// Works from the outside in: R shrinks with each Frame3D call, so the order outer bevel, border,
// inner bevel decides where they land, and what is left of R is filled and takes the caption.
void TCustomPanel::Paint() {
    TCanvas* C = Canvas();
    TRect R = ClientRect();
    auto Colors = [](TPanelBevel B, TColor& Top, TColor& Bottom) {
        Top = B == bvLowered ? clBtnShadow : clBtnHighlight;
        Bottom = B == bvLowered ? clBtnHighlight : clBtnShadow;
    };
    TColor Top, Bottom;
    if (FBevelOuter != bvNone) {
        Colors(FBevelOuter, Top, Bottom);
        Frame3D(C, R, Top, Bottom, FBevelWidth);
    }
    // The border is a frame with both sides in the panel's own colour; a width of 0 draws nothing
    // and leaves R as it was.
    Frame3D(C, R, Color(), Color(), FBorderWidth);
    if (FBevelInner != bvNone) {
        Colors(FBevelInner, Top, Bottom);
        Frame3D(C, R, Top, Bottom, FBevelWidth);
    }
    C->Brush()->SetColor(Color());
    C->Brush()->SetStyle(bsSolid);
    C->FillRect(R);
    const String Text = Caption();
    if (!Text.isEmpty()) {
        C->Brush()->SetStyle(bsClear);
        C->Font()->Assign(Font());
        const int H = C->TextHeight(QStringLiteral("W"));
        // Centres one line of text by hand from the height of a sample letter. With R from 1 to 40
        // and a height of 13, Top becomes (40 + 1 - 13) / 2 = 14 and Bottom 27.
        R.Top = (R.Bottom + R.Top - H) / 2;
        R.Bottom = R.Top + H;
        UINT Flags = DT_EXPANDTABS | DT_VCENTER | DT_SINGLELINE;
        Flags |= FAlignment == taLeftJustify ? UINT(DT_LEFT) : FAlignment == taRightJustify ? UINT(DT_RIGHT) : UINT(DT_CENTER);
        HDC Dc = C->Handle();
        // Keeps the text from painting its own background box over the fill.
        SetBkMode(Dc, TRANSPARENT);
        SetTextColor(Dc, COLORREF(ColorToRGB(Enabled() ? Font()->Color() : clGrayText)));
        DrawText(Dc, Text, &R, Flags);
    }
    // Comes last, so anything the base class draws or triggers here lands on top of the finished
    // panel.
    inherited::Paint();
}

void TCustomPanel::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel Value) {
    FBevelInner = Value;
    // The bevels count in FrameSize, so aligned children have to be laid out again as well as the
    // panel repainted.
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelOuter(TPanelBevel Value) {
    FBevelOuter = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelWidth(Integer Value) {
    // The width never drops below 1; a bevel is hidden by setting it to bvNone, not by a width of
    // 0.
    FBevelWidth = std::max(1, Value);
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderWidth(Integer Value) {
    FBorderWidth = std::max(0, Value);
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    // The border is a window style that CreateParams reads when the window is made, so a change
    // needs a new window.
    RecreateWnd();
}

void TCustomPanel::CMTextChanged(TMessage& M) {
    // Paint draws the caption itself, so a new text shows up only after a repaint.
    Invalidate();
    INHERITED_MESSAGE(M);
}

// ---- TBevel ----

BEGIN_CLASS(TBevel, TGraphicControl)
    PROPERTY("Shape", &TBevel::Shape, &TBevel::SetShape) DEFAULT(bsBox)
    PROPERTY("Style", &TBevel::Style, &TBevel::SetStyle) DEFAULT(bsLowered)
END_CLASS

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
    FControlStyle.Include(csReplicatable);
    FWidth = 50;
    FHeight = 50;
}

void TBevel::SetShape(TBevelShape Value) {
    if (FShape == Value) return;
    FShape = Value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Invalidate();
}

void TBevel::Paint() {
    TCanvas* C = Canvas();
    C->Pen()->SetWidth(1);
    TColor Color1 = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
    TColor Color2 = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
    // Captures Color1 and Color2 by reference, so it uses whatever they hold at the time of the
    // call; the bsFrame case relies on this. The second polyline stops short of the bottom left
    // pixel, which keeps Color1 from the first.
    auto BevelRect = [&](const TRect& R) {
        C->Pen()->SetColor(Color1);
        C->Polyline({TPoint(R.Left, R.Bottom), TPoint(R.Left, R.Top), TPoint(R.Right, R.Top)});
        C->Pen()->SetColor(Color2);
        C->Polyline({TPoint(R.Right, R.Top), TPoint(R.Right, R.Bottom), TPoint(R.Left, R.Bottom)});
    };
    auto BevelLine = [&](TColor Col, int X1, int Y1, int X2, int Y2) {
        C->Pen()->SetColor(Col);
        C->MoveTo(X1, Y1);
        C->LineTo(X2, Y2);
    };
    const int W = Width(), H = Height();
    switch (FShape) {
    case bsBox: BevelRect(TRect(0, 0, W - 1, H - 1)); break;
    case bsFrame: {
        // Draws two single-coloured rectangles, one pixel apart, to form a groove or a ridge. For
        // bsLowered the highlight rectangle goes first at 1,1 and the shadow one follows at 0,0,
        // overwriting the pixels where they cross. Swapping the two calls would change those
        // crossings.
        const TColor Temp = Color1;
        Color1 = Color2;
        BevelRect(TRect(1, 1, W - 1, H - 1));
        Color2 = Temp;
        Color1 = Temp;
        BevelRect(TRect(0, 0, W - 2, H - 2));
        break;
    }
    case bsTopLine:
        // LineTo does not draw its end point, so running to W fills the row up to pixel W - 1.
        BevelLine(Color1, 0, 0, W, 0);
        BevelLine(Color2, 0, 1, W, 1);
        break;
    case bsBottomLine:
        // The pair takes the last two rows: with a height of 50 these are 48 and 49.
        BevelLine(Color1, 0, H - 2, W, H - 2);
        BevelLine(Color2, 0, H - 1, W, H - 1);
        break;
    case bsLeftLine:
        BevelLine(Color1, 0, 0, 0, H);
        BevelLine(Color2, 1, 0, 1, H);
        break;
    case bsRightLine:
        BevelLine(Color1, W - 2, 0, W - 2, H);
        BevelLine(Color2, W - 1, 0, W - 1, H);
        break;
    case bsSpacer: break;
    }
}

// ---- TShape ----

BEGIN_CLASS(TShape, TGraphicControl)
    PROPERTY("Brush", &TShape::Brush, &TShape::SetBrush)
    PROPERTY("Pen", &TShape::Pen, &TShape::SetPen)
    PROPERTY("Shape", &TShape::Shape, &TShape::SetShape) DEFAULT(stRectangle)
END_CLASS

TShape::TShape(TComponent* AOwner) : TGraphicControl(AOwner) {
    FControlStyle.Include(csReplicatable);
    FWidth = 65;
    FHeight = 65;
    FPen = std::make_unique<TPen>();
    // Changes made directly on the pen or brush object bypass the setters of this class, so both
    // objects report back here to get the shape repainted.
    FPen->OnChange = [this](TObject*) { Invalidate(); };
    FBrush = std::make_unique<TBrush>();
    FBrush->OnChange = [this](TObject*) { Invalidate(); };
}

TShape::~TShape() = default;

void TShape::SetShape(TShapeType Value) {
    if (FShape == Value) return;
    FShape = Value;
    Invalidate();
}

// Insets the outline by half the pen width, because the pen is centred on the edge and a wide one
// would otherwise be cut off by the control's bounds. With a width of 65 and a pen of 4, X is 2
// and W is 62.
void TShape::Paint() {
    TCanvas* C = Canvas();
    C->SetPen(FPen.get());
    C->SetBrush(FBrush.get());
    const int PW = FPen->Width();
    int X = PW / 2, Y = X;
    int W = Width() - PW + 1, H = Height() - PW + 1;
    // A pen of width 0 still draws one pixel, so it needs the same size as a pen of width 1.
    // Without the step back, W would be 66 in a control 65 wide and the right and bottom edges
    // would fall outside.
    if (PW == 0) {
        --W;
        --H;
    }
    const int S = std::min(W, H);
    // The equal-sided shapes use the shorter side and are centred along the longer one: with W 65
    // and H 41, S is 41 and X moves in by 12.
    if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
        X += (W - S) / 2;
        Y += (H - S) / 2;
        W = H = S;
    }
    switch (FShape) {
    case stRectangle:
    case stSquare: C->Rectangle(X, Y, X + W, Y + H); break;
    case stRoundRect:
    case stRoundSquare: C->RoundRect(X, Y, X + W, Y + H, S / 4, S / 4); break;
    case stCircle:
    case stEllipse: C->Ellipse(X, Y, X + W, Y + H); break;
    }
}

// ---- TImage ----

BEGIN_CLASS(TImage, TGraphicControl)
    PROPERTY("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize) DEFAULT(false)
    PROPERTY("Center", &TImage::Center, &TImage::SetCenter) DEFAULT(false)
    PROPERTY("Picture", &TImage::Picture, &TImage::SetPicture)
    PROPERTY("Proportional", &TImage::Proportional, &TImage::SetProportional) DEFAULT(false)
    PROPERTY("Stretch", &TImage::Stretch, &TImage::SetStretch) DEFAULT(false)
    PROPERTY("Transparent", &TImage::Transparent, &TImage::SetTransparent) DEFAULT(false)
    PROPERTY("OnMouseEnter", &TControl::OnMouseEnter, &TControl::OnMouseEnter)
    PROPERTY("OnMouseLeave", &TControl::OnMouseLeave, &TControl::OnMouseLeave)
END_CLASS

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) {
    FControlStyle.Include(csReplicatable);
    FWidth = 105;
    FHeight = 105;
    FPicture = std::make_unique<TPicture>();
    // Sends picture changes through PictureChanged, so size and transparency follow a new picture
    // as well as the repaint.
    FPicture->OnChange = [this](TObject* Sender) { PictureChanged(Sender); };
}

TImage::~TImage() = default;

// Works out where the picture goes, in the control's own coordinates. With neither Stretch nor
// Proportional it keeps its natural size. Proportional alone shrinks a picture that is too large
// but does not enlarge a small one; together with Stretch it does both.
TRect TImage::DestRect() const {
    int W = FPicture->Width(), H = FPicture->Height();
    const int CW = FWidth, CH = FHeight;
    if (FStretch || (FProportional && (W > CW || H > CH))) {
        // The size checks keep Aspect from dividing by zero; a picture without a width or height
        // falls to the branch that takes the full control size.
        if (FProportional && W > 0 && H > 0) {
            const double Aspect = double(W) / H;
            // Fits the longer side first and falls back to the other if the result does not fit. A
            // 200 x 100 picture in a 100 x 40 control first becomes 100 x 50, which is too high,
            // and then 80 x 40.
            if (W > H) {
                W = CW;
                H = int(CW / Aspect);
                if (H > CH) {
                    H = CH;
                    W = int(CH * Aspect);
                }
            } else {
                H = CH;
                W = int(CH * Aspect);
                if (W > CW) {
                    W = CW;
                    H = int(CW / Aspect);
                }
            }
        } else {
            W = CW;
            H = CH;
        }
    }
    TRect R(0, 0, W, H);
    // The offset goes negative for a picture larger than the control, which then shows its middle
    // part.
    if (FCenter) OffsetRect(&R, (CW - W) / 2, (CH - H) / 2);
    return R;
}

void TImage::Paint() {
    if (FPicture->Graphic() && !FPicture->Graphic()->Empty()) Canvas()->StretchDraw(DestRect(), FPicture->Graphic());
}

void TImage::Loaded() {
    inherited::Loaded();
    // PictureChanged holds back the AutoSize step while IsLoading() is true, so it runs once more
    // at the end of loading.
    PictureChanged(this);
}

void TImage::PictureChanged(TObject*) {
    // An empty picture leaves the size alone, so the control does not collapse to nothing when its
    // picture is cleared.
    if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0 && !IsLoading())
        SetBounds(FLeft, FTop, FPicture->Width(), FPicture->Height());
    if (TGraphic* G = FPicture->Graphic()) G->SetTransparent(FTransparent);
    Invalidate();
}

// Gives callers something to draw on even before a picture is set: a missing or empty graphic is
// first replaced by a bitmap of the control's current size.
TCanvas* TImage::ImageCanvas() {
    if (!FPicture->Graphic() || FPicture->Graphic()->Empty()) {
        TBitmap B;
        B.SetSize(FWidth, FHeight);
        FPicture->SetGraphic(&B);
    }
    // B is gone by now, so the canvas has to come from the bitmap held by the picture.
    return FPicture->Bitmap()->Canvas();
}

void TImage::SetAutoSize(bool Value) {
    FAutoSize = Value;
    // Turning it on takes the picture's size at once; turning it off keeps the present size, since
    // the old one is not remembered.
    PictureChanged(this);
}
void TImage::SetCenter(bool Value) {
    FCenter = Value;
    Invalidate();
}
void TImage::SetStretch(bool Value) {
    FStretch = Value;
    Invalidate();
}
void TImage::SetProportional(bool Value) {
    FProportional = Value;
    Invalidate();
}
void TImage::SetTransparent(bool Value) {
    FTransparent = Value;
    // PictureChanged is what passes the flag on to the graphic, so a plain repaint would not be
    // enough.
    PictureChanged(this);
}

// ---- TPaintBox ----

BEGIN_CLASS(TPaintBox, TGraphicControl)
    PROPERTY("Color", &TControl::Color, &TControl::SetColor) DEFAULT(clBtnFace) TYPE_NAME("TColor")
        STORED([](TObject* O) { return !static_cast<TControl*>(O)->ParentColor(); })
    PROPERTY("ParentColor", &TControl::ParentColor, &TControl::SetParentColor) DEFAULT(true)
    PROPERTY("OnPaint", &TGraphicControl::OnPaint, &TGraphicControl::OnPaint)
END_CLASS

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {
    FControlStyle.Include(csReplicatable);
    FWidth = 105;
    FHeight = 105;
    FColor = clBtnFace;
    FParentColor = true;
}

// ---- TSplitter ----

BEGIN_CLASS(TSplitter, TGraphicControl)
    PROPERTY("Align", &TControl::Align, &TControl::SetAlign) DEFAULT(alLeft)
    PROPERTY("AutoSnap", &TSplitter::AutoSnap, &TSplitter::SetAutoSnap) DEFAULT(true)
    PROPERTY("Beveled", &TSplitter::Beveled, &TSplitter::SetBeveled) DEFAULT(false)
    PROPERTY("Color", &TControl::Color, &TControl::SetColor) DEFAULT(clBtnFace) TYPE_NAME("TColor")
        STORED([](TObject* O) { return !static_cast<TControl*>(O)->ParentColor(); })
    PROPERTY("Cursor", &TControl::Cursor, &TControl::SetCursor) DEFAULT(crHSplit) TYPE_NAME("TCursor")
    PROPERTY("MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize) DEFAULT(30)
    PROPERTY("ParentColor", &TControl::ParentColor, &TControl::SetParentColor) DEFAULT(true)
    PROPERTY("ResizeStyle", &TSplitter::ResizeStyle, &TSplitter::SetResizeStyle) DEFAULT(rsPattern)
    PROPERTY("OnCanResize", &TSplitter::OnCanResize, &TSplitter::OnCanResize)
    PROPERTY("OnMoved", &TSplitter::OnMoved, &TSplitter::OnMoved)
END_CLASS

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
    // Align, Cursor, Color and ParentColor start with the values the property table above gives as
    // DEFAULT, so change both places together.
    FAlign = alLeft;
    FWidth = 3;
    FHeight = 100;
    FCursor = crHSplit;
    FColor = clBtnFace;
    FParentColor = true;
}

void TSplitter::SetBeveled(bool Value) {
    FBeveled = Value;
    Invalidate();
}

void TSplitter::Paint() {
    TCanvas* C = Canvas();
    TRect R = ClientRect();
    C->Brush()->SetColor(Color());
    C->FillRect(R);
    if (!FBeveled) return;
    if (FAlign == alLeft || FAlign == alRight) InflateRect(&R, -1, 2);
    else InflateRect(&R, 2, -1);
    OffsetRect(&R, 1, 1);
    Frame3D(C, R, clBtnHighlight, clBtnHighlight, 1);
    OffsetRect(&R, -2, -2);
    Frame3D(C, R, clBtnShadow, clBtnShadow, 1);
}

// Finds the control to resize by probing the pixel just outside the splitter's top left corner, on
// the side it is aligned to. Returns the first visible, enabled sibling that covers it, or null
// without a parent, without a hit, or for alignments other than the four sides.
TControl* TSplitter::FindSizedControl() const {
    if (!FParent) return nullptr;
    TPoint P(FLeft, FTop);
    switch (FAlign) {
    case alLeft: --P.X; break;
    case alRight: P.X += FWidth; break;
    case alTop: --P.Y; break;
    case alBottom: P.Y += FHeight; break;
    default: return nullptr;
    }
    for (int I = 0; I < FParent->ControlCount(); ++I) {
        TControl* C = FParent->Controls(I);
        if (C == this || !C->Visible() || !C->Enabled()) continue;
        TRect R = C->BoundsRect();
        // A control snapped to size 0 covers no pixel, so its rectangle is widened by one towards
        // the probe. With alLeft and the splitter at X 0, the probe is at -1 and the control's
        // range becomes -1 to 0, so it can be dragged open again.
        if (R.Width() == 0) {
            if (FAlign == alTop || FAlign == alLeft) --R.Left;
            else ++R.Right;
        }
        if (R.Height() == 0) {
            if (FAlign == alTop || FAlign == alLeft) --R.Top;
            else ++R.Bottom;
        }
        if (PtInRect(R, P)) return C;
    }
    return nullptr;
}

// The handler may change NewSize as well as refuse it, so snapping comes after it and works on the
// changed value. CalcSplitSize does not go below FMinSize, so with AutoSnap reaching the minimum
// of 30 turns into 0, which closes the control.
bool TSplitter::CanResize(Integer& NewSize) {
    bool Accept = true;
    OnCanResize(this, NewSize, Accept);
    if (Accept && FAutoSnap && NewSize <= FMinSize) NewSize = 0;
    return Accept;
}

// Turns a mouse position into the new size of FSized and the distance the splitter moves. For
// alRight and alBottom the control lies beyond the splitter, so moving towards it makes it smaller
// and the sign is reversed.
void TSplitter::CalcSplitSize(int X, int Y, Integer& NewSize, Integer& Split) {
    Split = (FAlign == alLeft || FAlign == alRight) ? X - FDownPos.X : Y - FDownPos.Y;
    int S = 0;
    switch (FAlign) {
    case alLeft: S = FSized->Width() + Split; break;
    case alRight: S = FSized->Width() - Split; break;
    case alTop: S = FSized->Height() + Split; break;
    case alBottom: S = FSized->Height() - Split; break;
    default: break;
    }
    NewSize = S;
    if (S < FMinSize) NewSize = FMinSize;
    else if (S > FMaxSize) NewSize = FMaxSize;
    // When the size was limited, the distance is corrected to match. For alLeft with a width of
    // 100, a minimum of 30 and a drag of -90, S is 10, NewSize 30 and Split becomes -70.
    if (S != NewSize) {
        S = (FAlign == alRight || FAlign == alBottom) ? S - NewSize : NewSize - S;
        Split += S;
    }
}

// Toggles the line, and FLineVisible tracks whether it is on screen. FSplit and the splitter's
// bounds must be the same for the drawing and the erasing call, or a stray line stays behind.
void TSplitter::DrawLine() {
    if (!FLineDC || !FParent) return;
    FLineVisible = !FLineVisible;
    // The line shows where the edge will be, inverted over the parent (drawn twice, it goes away).
    TRect R = BoundsRect();
    if (FAlign == alLeft || FAlign == alRight) OffsetRect(&R, FSplit, 0);
    else OffsetRect(&R, 0, FSplit);
    if (FResizeStyle == rsPattern) {
        HBRUSH B = CreateHatchBrush(HS_DIAGCROSS, RGB(255, 255, 255));
        HGDIOBJ Old = SelectObject(FLineDC, reinterpret_cast<HGDIOBJ>(B));
        PatBlt(FLineDC, R.Left, R.Top, R.Width(), R.Height(), PATINVERT);
        // The old brush goes back in first, because GDI does not delete an object properly while
        // it is selected into a device context.
        SelectObject(FLineDC, Old);
        DeleteObject(B);
    } else {
        PatBlt(FLineDC, R.Left, R.Top, R.Width(), R.Height(), DSTINVERT);
    }
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    FSized = FindSizedControl();
    FDownPos = TPoint(X, Y);
    // Without a control to resize there is no drag: MouseMove and MouseUp test FSized and leave at
    // once.
    if (!FSized) return;
    const bool Horz = FAlign == alLeft || FAlign == alRight;
    // The most it may take: the parent's room minus the other controls aligned the same way.
    FMaxSize = (Horz ? FParent->ClientWidth() : FParent->ClientHeight()) - FMinSize;
    for (int I = 0; I < FParent->ControlCount(); ++I) {
        TControl* C = FParent->Controls(I);
        if (!C->Visible()) continue;
        if (Horz && (C->Align() == alLeft || C->Align() == alRight)) FMaxSize -= C->Width();
        if (!Horz && (C->Align() == alTop || C->Align() == alBottom)) FMaxSize -= C->Height();
    }
    FMaxSize += Horz ? FSized->Width() : FSized->Height();
    FOldSize = Horz ? FSized->Width() : FSized->Height();
    FNewSize = FOldSize;
    FSplit = 0;
    if (FResizeStyle == rsLine || FResizeStyle == rsPattern) {
        // The flags leave out DCX_CLIPCHILDREN, so the line can be drawn across the parent's child
        // windows. The context is kept for the whole drag and released in StopSizing.
        FLineDC = GetDCEx(FParent->Handle(), nullptr, DCX_CACHE | DCX_CLIPSIBLINGS | DCX_LOCKWINDOWUPDATE);
        DrawLine();
    }
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y) {
    inherited::MouseMove(Shift, X, Y);
    if (!FSized || !Shift.Contains(ssLeft)) return;
    Integer NewSize, Split;
    CalcSplitSize(X, Y, NewSize, Split);
    // A refused size leaves FNewSize and FSplit at the last accepted values, and the line stays
    // where it is.
    if (!CanResize(NewSize)) return;
    // Erases the old line while FSplit still holds its position; the second call below draws it at
    // the new one.
    if (FResizeStyle == rsLine || FResizeStyle == rsPattern) DrawLine();
    FNewSize = NewSize;
    FSplit = Split;
    if (FResizeStyle == rsUpdate) UpdateControlSize();
    if (FResizeStyle == rsLine || FResizeStyle == rsPattern) DrawLine();
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseUp(Button, Shift, X, Y);
    if (!FSized) return;
    // The line has to go before the resize, because that can move the splitter and so the place
    // where DrawLine would erase.
    if (FLineVisible) DrawLine();
    // With rsUpdate the size is normally in place already and this does nothing; with the other
    // styles this is where the drag takes effect.
    UpdateControlSize();
    StopSizing();
}

// Ends the drag: removes a line still showing, gives back the device context and clears FSized,
// which turns off the mouse handling. It can be called with no drag under way.
void TSplitter::StopSizing() {
    if (FLineDC) {
        if (FLineVisible) DrawLine();
        ReleaseDC(FParent ? FParent->Handle() : nullptr, FLineDC);
        FLineDC = nullptr;
    }
    FLineVisible = false;
    FSized = nullptr;
}

void TSplitter::UpdateControlSize() {
    // A click without movement ends here, so it neither resizes nor calls OnMoved.
    if (!FSized || FNewSize == FOldSize) return;
    switch (FAlign) {
    case alLeft: FSized->SetWidth(FNewSize); break;
    case alTop: FSized->SetHeight(FNewSize); break;
    case alRight:
        // The right edge must stay put, so Left and width change together: from Left 400 and width
        // 100 to a width of 80, Left becomes 420. Alignment is held off so that the parent does
        // not lay out its controls during the change.
        FParent->DisableAlign();
        FSized->SetBounds(FSized->Left() + FSized->Width() - FNewSize, FSized->Top(), FNewSize, FSized->Height());
        FParent->EnableAlign();
        break;
    case alBottom:
        FParent->DisableAlign();
        FSized->SetBounds(FSized->Left(), FSized->Top() + FSized->Height() - FNewSize, FSized->Width(), FNewSize);
        FParent->EnableAlign();
        break;
    default: break;
    }
    Update();
    // Records the applied size, so repeated calls with rsUpdate call OnMoved once for each real
    // change.
    FOldSize = FNewSize;
    OnMoved(this);
}

// ---- TControlScrollBar ----

BEGIN_CLASS(TControlScrollBar, TPersistent)
    PROPERTY("Increment", &TControlScrollBar::Increment, &TControlScrollBar::SetIncrement) DEFAULT(8)
    PROPERTY("Margin", &TControlScrollBar::Margin, &TControlScrollBar::SetMargin) DEFAULT(0)
    PROPERTY("Position", &TControlScrollBar::Position, &TControlScrollBar::SetPosition) DEFAULT(0)
    PROPERTY("Range", &TControlScrollBar::Range, &TControlScrollBar::SetRange) DEFAULT(0)
    PROPERTY("Tracking", &TControlScrollBar::Tracking, &TControlScrollBar::SetTracking) DEFAULT(false)
    PROPERTY("Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible) DEFAULT(true)
END_CLASS

void TControlScrollBar::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TControlScrollBar*>(Source)) {
        // Writes the fields directly, because SetRange would switch off the owner's automatic
        // range.
        FIncrement = S->FIncrement;
        FMargin = S->FMargin;
        FRange = S->FRange;
        FTracking = S->FTracking;
        FVisible = S->FVisible;
        SetPosition(S->FPosition);
        Update();
        return;
    }
    inherited::Assign(Source);
}

Integer TControlScrollBar::ControlSize() const {
    if (!FControl) return 0;
    TRect R = FControl->ClientRect();
    return FKind == sbHorizontal ? R.Width() : R.Height();
}

// FCalcRange is brought up to date by Update, so the answer reflects the last Update call and not
// a range written since then.
bool TControlScrollBar::IsScrollBarVisible() const { return FVisible && FCalcRange > ControlSize(); }

void TControlScrollBar::SetMargin(Integer Value) {
    FMargin = Value;
    if (FVisible && FControl) FControl->Realign();
}

void TControlScrollBar::SetRange(Integer Value) {
    FRange = std::max(0, Value);
    // A range set by hand ends automatic ranging, as CalcAutoRange would otherwise overwrite it.
    // Code in this unit that sets a range without that effect writes FRange directly.
    if (FControl) FControl->FAutoScroll = false;
    Update();
}

void TControlScrollBar::SetVisible(bool Value) {
    FVisible = Value;
    Update();
}

void TControlScrollBar::SetPosition(Integer Value) {
    // During loading the value is stored without limits or scrolling, as the range and the
    // children may not be complete yet.
    if (!FControl || FControl->IsLoading()) {
        FPosition = Value;
        return;
    }
    // The largest position is the one that brings the end of the contents to the edge of the
    // client area: with a range of 500 and a client size of 200 it is 300, so a request for 350
    // ends at 300.
    const Integer Max = std::max(0, FCalcRange - ControlSize());
    Value = std::clamp(Value, 0, Max);
    if (Value == FPosition) return;
    const Integer Old = FPosition;
    // Must be set before ScrollBy, because AlignControls and CalcAutoRange read it if moving the
    // children leads to a realign. The children move against the position: going from 250 to 300
    // shifts them by -50.
    FPosition = Value;
    if (FKind == sbHorizontal) FControl->ScrollBy(Old - Value, 0);
    else FControl->ScrollBy(0, Old - Value);
    if (FControl->HandleAllocated()) SetScrollPos(FControl->Handle(), FKind == sbHorizontal ? SB_HORZ : SB_VERT, Value, TRUE);
}

void TControlScrollBar::Update() {
    if (!FControl) return;
    // A hidden bar counts as having no range, which also brings the position back to 0 at the end
    // of this method.
    FCalcRange = FVisible ? FRange : 0;
    if (!FControl->HandleAllocated()) return;
    const int Bar = FKind == sbHorizontal ? SB_HORZ : SB_VERT;
    SCROLLINFO SI;
    SI.fMask = SIF_ALL;
    SI.nMin = 0;
    // nMax is inclusive, so a range of 500 gives 499. Windows hides the bar once the page covers
    // the whole range.
    SI.nMax = FCalcRange > 0 ? FCalcRange - 1 : 0;
    SI.nPage = UINT(std::max(0, ControlSize()));
    SI.nPos = FPosition;
    SetScrollInfo(FControl->Handle(), Bar, &SI, TRUE);
    // The client may have grown or shrunk with the bar: keep the position in range.
    const Integer Max = std::max(0, FCalcRange - ControlSize());
    // If the client grows from 200 to 350 with a range of 500, the maximum falls from 300 to 150,
    // and a position of 300 is pulled back so that no empty space shows past the end.
    if (FPosition > Max) SetPosition(Max);
}

// Converts the scroll code into a new position and leaves all limits to SetPosition, so the steps
// here may go past either end.
void TControlScrollBar::ScrollMessage(TMessage& M) {
    const int Code = LOWORD(M.WParam);
    switch (Code) {
    case SB_LINEUP: SetPosition(FPosition - FIncrement); break;
    case SB_LINEDOWN: SetPosition(FPosition + FIncrement); break;
    case SB_PAGEUP: SetPosition(FPosition - ControlSize()); break;
    case SB_PAGEDOWN: SetPosition(FPosition + ControlSize()); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // Without Tracking the contents stay still while the thumb is dragged and move when it is
        // released.
        if (Code == SB_THUMBPOSITION || FTracking) {
            SCROLLINFO SI;
            SI.fMask = SIF_TRACKPOS;
            // The message carries just 16 bits of the thumb position, so the full value is asked
            // for here.
            GetScrollInfo(FControl->Handle(), FKind == sbHorizontal ? SB_HORZ : SB_VERT, &SI);
            SetPosition(SI.nTrackPos);
        }
        break;
    case SB_TOP: SetPosition(0); break;
    // Deliberately past the end; SetPosition reduces it to the last valid position.
    case SB_BOTTOM: SetPosition(FCalcRange); break;
    default: break;
    }
}

// ---- TScrollingWinControl ----

IMPLEMENT_CLASS(TScrollingWinControl, TWinControl)

BEGIN_MESSAGE_MAP(TScrollingWinControl, TWinControl)
    MESSAGE_HANDLER(WM_HSCROLL, WMHScroll)
    MESSAGE_HANDLER(WM_VSCROLL, WMVScroll)
    MESSAGE_HANDLER(WM_SIZE, WMSize)
    MESSAGE_HANDLER(WM_MOUSEWHEEL, WMMouseWheel)
END_MESSAGE_MAP

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner) : TWinControl(AOwner) {
    FHorz = std::make_unique<TControlScrollBar>(this, sbHorizontal);
    FVert = std::make_unique<TControlScrollBar>(this, sbVertical);
}

TScrollingWinControl::~TScrollingWinControl() = default;

void TScrollingWinControl::CreateWnd() {
    inherited::CreateWnd();
    // TControlScrollBar::Update cannot touch the window before a handle exists, so ranges set
    // earlier reach the bars here.
    UpdateScrollBars();
}

void TScrollingWinControl::SetAutoScroll(bool Value) {
    if (FAutoScroll == Value) return;
    FAutoScroll = Value;
    if (Value) CalcAutoRange();
    else {
        // Set directly and for both bars before one common update; the empty ranges remove the
        // bars and scroll back to the start.
        FHorz->FRange = 0;
        FVert->FRange = 0;
        UpdateScrollBars();
    }
}

void TScrollingWinControl::AlignControls(TControl* AControl, TRect& Rect) {
    // Aligned controls fill the whole scrolled area.
    OffsetRect(&Rect, -FHorz->FPosition, -FVert->FPosition);
    inherited::AlignControls(AControl, Rect);
    CalcAutoRange();
}

void TScrollingWinControl::CalcAutoRange() {
    // FAutoRanging stops a nested run: updating the bars can change the client size, which can
    // realign the children and lead back here.
    if (!FAutoScroll || FAutoRanging || IsLoading()) {
        UpdateScrollBars();
        return;
    }
    FAutoRanging = true;
    // The contents reach to the farthest right and bottom edge of the unaligned controls.
    int NewW = 0, NewH = 0;
    for (int I = 0; I < ControlCount(); ++I) {
        TControl* C = Controls(I);
        if (!C->Visible()) continue;
        // Child coordinates already include the scrolling, so the position is added back. A child
        // at Top -100 with height 400 and a scroll position of 150 reaches down to 450 whatever
        // part is in view.
        if (C->Align() == alNone || C->Align() == alLeft || C->Align() == alTop)
            NewW = std::max(NewW, C->Left() + C->Width() + FHorz->FPosition);
        if (C->Align() == alNone || C->Align() == alLeft || C->Align() == alTop)
            NewH = std::max(NewH, C->Top() + C->Height() + FVert->FPosition);
    }
    // The margin is added just when there is something to show, so an empty container gets no bar
    // from its margin alone.
    FHorz->FRange = NewW > 0 ? NewW + FHorz->FMargin : 0;
    FVert->FRange = NewH > 0 ? NewH + FVert->FMargin : 0;
    UpdateScrollBars();
    FAutoRanging = false;
}

void TScrollingWinControl::UpdateScrollBars() {
    // Showing or hiding a bar changes the client size and can bring WMSize back here in the middle
    // of an update; the outer call finishes the work.
    if (FUpdatingScrollBars) return;
    FUpdatingScrollBars = true;
    // Each bar takes room from the other's client size: twice settles it.
    for (int Pass = 0; Pass < 2; ++Pass) {
        FVert->Update();
        FHorz->Update();
    }
    FUpdatingScrollBars = false;
}

void TScrollingWinControl::ScrollBy(Integer DX, Integer DY) {
    if (DX == 0 && DY == 0) return;
    // Holds off alignment until all children have moved, or a layout pass could run on a
    // half-moved set after each SetBounds.
    DisableAlign();
    for (int I = 0; I < ControlCount(); ++I) {
        TControl* C = Controls(I);
        C->SetBounds(C->Left() + DX, C->Top() + DY, C->Width(), C->Height());
    }
    EnableAlign();
    Invalidate();
}

void TScrollingWinControl::ScrollInView(TControl* AControl) {
    if (!AControl || !ContainsControl(AControl)) return;
    // The control in this client area's coordinates, through the screen: a parent between them with a
    // border has its client area inside its bounds.
    const TPoint At = ScreenToClient(AControl->Parent()->ClientToScreen(TPoint(AControl->Left(), AControl->Top())));
    const TRect R(At.X, At.Y, At.X + AControl->Width(), At.Y + AControl->Height());
    // What shows of the client area: the part the parents' client areas leave of it (a pane lower than
    // the page it stands on shows only its top).
    const TRect C = ClientRect();
    TRect V = C;
    for (TWinControl* P = Parent(); P; P = P->Parent()) {
        const TRect PC = P->ClientRect();
        const TPoint O = ScreenToClient(P->ClientToScreen(TPoint(0, 0)));
        V = TRect(std::max(V.Left, O.X), std::max(V.Top, O.Y), std::min(V.Right, O.X + PC.Width()), std::min(V.Bottom, O.Y + PC.Height()));
    }
    // If the parents leave nothing visible, there is no useful part to aim for, and the whole
    // client area is used.
    if (V.Right <= V.Left || V.Bottom <= V.Top) V = C;
    // By what the control lies beyond it; one larger than it shows from its left or top edge.
    if (R.Left < V.Left) FHorz->SetPosition(FHorz->FPosition + R.Left - V.Left);
    else if (R.Right > V.Right) FHorz->SetPosition(FHorz->FPosition + std::min(R.Right - V.Right, R.Left - V.Left));
    // With a visible part from 0 to 200, a control from 250 to 280 scrolls by min(80, 250) = 80.
    // One from 50 to 400 is too tall and scrolls by min(200, 50) = 50, which puts its top edge at
    // the top.
    if (R.Top < V.Top) FVert->SetPosition(FVert->FPosition + R.Top - V.Top);
    else if (R.Bottom > V.Bottom) FVert->SetPosition(FVert->FPosition + std::min(R.Bottom - V.Bottom, R.Top - V.Top));
}

void TScrollingWinControl::WMHScroll(TMessage& M) {
    // LParam is 0 for the window's own bar and holds a handle when a scroll bar control sent the
    // message; those go on to WMControlNotify.
    if (M.LParam == 0) FHorz->ScrollMessage(M);
    else WMControlNotify(M);
}

void TScrollingWinControl::WMVScroll(TMessage& M) {
    if (M.LParam == 0) FVert->ScrollMessage(M);
    else WMControlNotify(M);
}

void TScrollingWinControl::WMSize(TMessage& M) {
    INHERITED_MESSAGE(M);
    if (HandleAllocated()) UpdateScrollBars();
}

void TScrollingWinControl::WMMouseWheel(TMessage& M) {
    // With nothing to scroll vertically, the wheel message is left to the default handling.
    if (!FVert->IsScrollBarVisible()) {
        DefaultHandler(M);
        return;
    }
    const int Lines = Mouse ? Mouse->WheelScrollLines() : 3;
    // Turning the wheel away from the user gives a positive delta and scrolls up. One notch with 3
    // lines and an increment of 8 moves 24 pixels.
    FVert->SetPosition(FVert->FPosition - GET_WHEEL_DELTA_WPARAM(M.WParam) / WHEEL_DELTA * Lines * FVert->FIncrement);
    M.Result = 1;
}

// ---- TScrollBox ----

BEGIN_CLASS(TScrollBox, TScrollingWinControl)
    PROPERTY("AutoScroll", &TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll) DEFAULT(true)
    PROPERTY("BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle) DEFAULT(bsSingle)
    PROPERTY("HorzScrollBar", &TScrollingWinControl::HorzScrollBar, &TScrollingWinControl::SetHorzScrollBar)
    PROPERTY("VertScrollBar", &TScrollingWinControl::VertScrollBar, &TScrollingWinControl::SetVertScrollBar)
END_CLASS

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner) {
    FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    FWidth = 185;
    FHeight = 41;
    FColor = clBtnFace;
}

void TScrollBox::CreateParams(TCreateParams& P) {
    inherited::CreateParams(P);
    if (FBorderStyle == bsSingle) P.ExStyle |= WS_EX_CLIENTEDGE;
    // Keeps the box from painting over the areas of its child windows.
    P.Style |= WS_CLIPCHILDREN;
}

void TScrollBox::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    // As with the panel, the edge style is applied in CreateParams, so the window has to be made
    // again.
    RecreateWnd();
}
