// TSpeedButton, TBitBtn and the glyphs they draw.
#include "platform/controls/Buttons.h"

#include "platform/controls/NativeSupport.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
// The transparent colour of a glyph: its bottom-left pixel.
QRgb TransparentOf(const QImage& I) { return I.isNull() ? 0 : I.pixel(0, I.height() - 1) & 0xFFFFFF; }

// The pictures of the kinds of bitmap buttons, drawn here (18 x 18, olive background).
QImage KindPicture(TBitBtnKind Kind) {
    // Drawings must keep clear of pixel (0, 17): TransparentOf reads the key colour from the
    // bottom-left pixel, and here that has to stay the olive fill.
    QImage I(18, 18, QImage::Format_RGB32);
    I.fill(qRgb(128, 128, 0));
    QPainter P(&I);
    // Smoothed edges would blend with the olive fill into colours that no longer equal the key,
    // and show as a fringe around the strokes.
    P.setRenderHint(QPainter::Antialiasing, false);
    auto Check = [&](QColor C) {
        P.setPen(QPen(C, 3));
        P.drawLine(3, 9, 7, 13);
        P.drawLine(7, 13, 14, 4);
    };
    auto Cross = [&](QColor C) {
        P.setPen(QPen(C, 3));
        P.drawLine(4, 4, 13, 13);
        P.drawLine(13, 4, 4, 13);
    };
    switch (Kind) {
    case bkOK:
    case bkYes: Check(QColor(0, 128, 0)); break;
    case bkAll:
        Check(QColor(0, 128, 0));
        P.setPen(QPen(QColor(0, 96, 0), 2));
        P.drawLine(9, 14, 16, 6);
        break;
    case bkCancel:
    case bkNo:
    case bkAbort: Cross(QColor(192, 0, 0)); break;
    case bkHelp: {
        P.setPen(QPen(QColor(0, 0, 160), 3));
        // Angles are in sixteenths of a degree. The hook of the question mark starts at the left
        // (180) and runs 250 degrees clockwise over the top, ending near the bottom.
        P.drawArc(5, 2, 8, 7, 180 * 16, -250 * 16);
        P.drawLine(9, 9, 9, 11);
        P.drawPoint(9, 15);
        break;
    }
    case bkClose: {
        P.setPen(QPen(QColor(0, 0, 0), 1));
        P.setBrush(QColor(128, 128, 128));
        P.drawRect(3, 2, 9, 14);
        P.setBrush(QColor(255, 255, 0));
        P.drawRect(10, 7, 1, 2);
        break;
    }
    case bkRetry: {
        P.setPen(QPen(QColor(0, 128, 0), 3));
        // The arc runs counter-clockwise from 30 to 310 degrees, which leaves an 80 degree gap on
        // the right for the stroke below.
        P.drawArc(3, 3, 12, 12, 30 * 16, 280 * 16);
        P.drawLine(13, 2, 13, 7);
        break;
    }
    case bkIgnore: {
        P.setPen(QPen(QColor(0, 0, 128), 2));
        P.drawLine(3, 14, 14, 3);
        P.drawEllipse(3, 3, 11, 11);
        break;
    }
    case bkCustom: break;
    }
    return I;
}

// Searched by kind, so the order of the entries is free. The texts are UTF-8, and '&' marks the
// accelerator key. bkCustom has no entry and so gets an empty caption.
const std::pair<TBitBtnKind, const char*> KindCaptions[] = {
    {bkOK, "OK"}, {bkCancel, "Anuluj"}, {bkHelp, "Pomo&c"}, {bkYes, "&Tak"}, {bkNo, "&Nie"},
    {bkClose, "&Zamknij"}, {bkAbort, "Przerwij"}, {bkRetry, "&Ponów"}, {bkIgnore, "&Ignoruj"}, {bkAll, "&Wszystkie"},
};

// bkHelp, bkClose and bkCustom fall to mrNone; TBitBtn::Click deals with the first two itself.
TModalResult KindResult(TBitBtnKind K) {
    switch (K) {
    case bkOK: return mrOk;
    case bkCancel: return mrCancel;
    case bkYes: return mrYes;
    case bkNo: return mrNo;
    case bkAbort: return mrAbort;
    case bkRetry: return mrRetry;
    case bkIgnore: return mrIgnore;
    case bkAll: return mrAll;
    default: return mrNone;
    }
}
}  // namespace

// ---- TButtonGlyph ----

TButtonGlyph::TButtonGlyph() : FOriginal(std::make_unique<TBitmap>()) {}
TButtonGlyph::~TButtonGlyph() = default;

// Copies Value into the glyph's own bitmap, or starts an empty one for nullptr. OnChange fires in
// both cases, even when the picture is the same as before.
void TButtonGlyph::SetGlyph(TBitmap* Value) {
    if (Value) FOriginal->Assign(Value);
    else FOriginal = std::make_unique<TBitmap>();
    // A strip of square pictures tells how many it holds.
    if (!FOriginal->Empty() && FOriginal->Height() > 0 && FOriginal->Width() % FOriginal->Height() == 0) {
        // A 64 x 16 strip gives 4. An 80 x 16 strip would give 5, which is out of range, so the
        // earlier count stays, as it does when the width is no multiple of the height.
        const int N = FOriginal->Width() / FOriginal->Height();
        if (N >= 1 && N <= 4) FNumGlyphs = N;
    }
    if (OnChange) OnChange();
}

void TButtonGlyph::SetNumGlyphs(TNumGlyphs Value) {
    // The count divides the strip's width in CalcLayout and DrawGlyph, so it must never reach 0.
    Value = std::clamp(Value, 1, 4);
    if (Value == FNumGlyphs) return;
    FNumGlyphs = Value;
    if (OnChange) OnChange();
}

// Finds where the glyph and the text go. All positions are worked out relative to the client's
// corner, and Client and Offset are added only at the end. Margin is the distance from the edge
// the glyph sits at, Spacing the gap between glyph and text; -1 in either asks for it to be
// computed. The examples below use a client 100 wide, a glyph 18 wide and a text 40 wide, side by
// side.
void TButtonGlyph::CalcLayout(TCanvas* Canvas, const TRect& Client, TPoint Offset, const String& Caption,
                              TButtonLayout Layout, int Margin, int Spacing, TPoint& GlyphPos, TRect& TextBounds) {
    const TPoint ClientSize(Client.Width(), Client.Height());
    TPoint GlyphSize;
    // The size of one picture, not of the strip: 36 x 18 with two pictures gives 18 x 18.
    if (!FOriginal->Empty()) GlyphSize = TPoint(FOriginal->Width() / FNumGlyphs, FOriginal->Height());
    TPoint TextSize;
    TextBounds = TRect(0, 0, Client.Width(), 0);
    if (!Caption.isEmpty()) {
        HDC Dc = Canvas->Handle();
        HGDIOBJ Old = SelectObject(Dc, reinterpret_cast<HGDIOBJ>(Canvas->Font()->Handle()));
        // DT_CALCRECT only measures: it resizes TextBounds to the text and draws nothing. The
        // caption's font has to be selected before this, or the size would be that of another
        // font.
        DrawText(Dc, Caption, &TextBounds, DT_CALCRECT);
        SelectObject(Dc, Old);
        TextSize = TPoint(TextBounds.Width(), TextBounds.Height());
    } else {
        TextBounds = TRect();
    }
    TPoint TextPos;
    // A glyph beside the text: both centred vertically; above or below: both centred horizontally.
    if (Layout == blGlyphLeft || Layout == blGlyphRight) {
        // The added 1 rounds an odd remainder up: height 22 with a glyph of 17 gives 3, not 2.
        GlyphPos.Y = (ClientSize.Y - GlyphSize.Y + 1) / 2;
        TextPos.Y = (ClientSize.Y - TextSize.Y + 1) / 2;
    } else {
        GlyphPos.X = (ClientSize.X - GlyphSize.X + 1) / 2;
        TextPos.X = (ClientSize.X - TextSize.X + 1) / 2;
    }
    // With only a glyph or only a text there is nothing to separate. This also turns a Spacing of
    // -1 into 0, so a lone part is centred by the fixed-spacing branch below.
    if (TextSize.X == 0 || GlyphSize.X == 0) Spacing = 0;
    const bool Beside = Layout == blGlyphLeft || Layout == blGlyphRight;
    if (Margin == -1) {
        if (Spacing == -1) {
            const TPoint Total(GlyphSize.X + TextSize.X, GlyphSize.Y + TextSize.Y);
            // The free room is split in three equal parts, before, between and after: (100 - 58) /
            // 3 = 14 for both Margin and Spacing.
            Margin = Beside ? (ClientSize.X - Total.X) / 3 : (ClientSize.Y - Total.Y) / 3;
            Spacing = Margin;
        } else {
            const TPoint Total(GlyphSize.X + Spacing + TextSize.X, GlyphSize.Y + Spacing + TextSize.Y);
            // Glyph, gap and text are centred as one block: with Spacing 4, (100 - 62 + 1) / 2 =
            // 19. When the block is wider than the client the margin turns negative and the block
            // sticks out on both sides.
            Margin = Beside ? (ClientSize.X - Total.X + 1) / 2 : (ClientSize.Y - Total.Y + 1) / 2;
        }
    } else if (Spacing == -1) {
        const TPoint Total(ClientSize.X - (Margin + GlyphSize.X), ClientSize.Y - (Margin + GlyphSize.Y));
        // The margin is given, so the text is centred in the room the glyph leaves: with Margin
        // 10, 72 remain and (72 - 40) / 2 = 16.
        Spacing = Beside ? (Total.X - TextSize.X) / 2 : (Total.Y - TextSize.Y) / 2;
    }
    switch (Layout) {
    case blGlyphLeft:
        // The coordinate across this axis was set by the centring above. With Margin 19 and
        // Spacing 4 the glyph starts at 19 and the text at 41, ending at 81, which leaves 19 on
        // the right too.
        GlyphPos.X = Margin;
        TextPos.X = GlyphPos.X + GlyphSize.X + Spacing;
        break;
    case blGlyphRight:
        GlyphPos.X = ClientSize.X - Margin - GlyphSize.X;
        TextPos.X = GlyphPos.X - Spacing - TextSize.X;
        break;
    case blGlyphTop:
        GlyphPos.Y = Margin;
        TextPos.Y = GlyphPos.Y + GlyphSize.Y + Spacing;
        break;
    case blGlyphBottom:
        GlyphPos.Y = ClientSize.Y - Margin - GlyphSize.Y;
        TextPos.Y = GlyphPos.Y - Spacing - TextSize.Y;
        break;
    }
    GlyphPos.X += Client.Left + Offset.X;
    GlyphPos.Y += Client.Top + Offset.Y;
    // TextBounds still starts at its measured origin, so moving it by the position gives the final
    // rectangle.
    OffsetRect(&TextBounds, TextPos.X + Client.Left + Offset.X, TextPos.Y + Client.Top + Offset.Y);
}

// Draws the picture of the strip that belongs to State. The pictures stand in the order up,
// disabled, down, held down. A state without its own picture uses the first one, except disabled,
// which is embossed from it.
void TButtonGlyph::DrawGlyph(TCanvas* Canvas, TPoint Pos, TButtonState State, bool) {
    if (FOriginal->Empty()) return;
    const QImage Strip = FOriginal->Image();
    const int W = Strip.width() / FNumGlyphs, H = Strip.height();
    int Index = 0;
    switch (State) {
    // -1 means that no picture exists for the disabled state and leads to the embossing at the
    // end.
    case bsDisabled: Index = FNumGlyphs > 1 ? 1 : -1; break;
    case bsDown: Index = FNumGlyphs > 2 ? 2 : 0; break;
    case bsExclusive: Index = FNumGlyphs > 3 ? 3 : 0; break;
    case bsUp: Index = 0; break;
    }
    // Taken once from the first picture and used for the whole strip, so the other pictures must
    // have the same background colour.
    const QRgb Transparent = TransparentOf(Strip);
    HDC Dc = Canvas->Handle();
    if (Index >= 0) {
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X) {
                // The mask drops the alpha bits, as TransparentOf does, so that the comparison
                // looks at colour alone. Skipped pixels leave the button's face as it is; this
                // also holds for pixels inside the picture that happen to have the key colour.
                const QRgb P = Strip.pixel(Index * W + X, Y) & 0xFFFFFF;
                if (P != Transparent) SetPixelV(Dc, Pos.X + X, Pos.Y + Y, QRgbToColorRef(P));
            }
        return;
    }
    // Disabled without its own picture: the dark parts embossed, highlight then shadow.
    const COLORREF Hi = GetSysColor(COLOR_BTNHIGHLIGHT), Sh = GetSysColor(COLOR_BTNSHADOW);
    // Light parts, of grey 192 and above, are left out, so only the outlines and darker areas form
    // the relief.
    auto Dark = [&](int X, int Y) {
        const QRgb P = Strip.pixel(X, Y) & 0xFFFFFF;
        return P != Transparent && qGray(P) < 192;
    };
    // The highlight lies one pixel down and right and goes first. Drawn second, it would cover
    // shadow pixels wherever the dark area is more than one pixel wide.
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            if (Dark(X, Y)) SetPixelV(Dc, Pos.X + X + 1, Pos.Y + Y + 1, Hi);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            if (Dark(X, Y)) SetPixelV(Dc, Pos.X + X, Pos.Y + Y, Sh);
}

// Lays out, then draws the glyph and the caption with the canvas's font. Returns the text
// rectangle in canvas coordinates with Offset included; it is empty when there is no caption.
TRect TButtonGlyph::Draw(TCanvas* Canvas, const TRect& Client, TPoint Offset, const String& Caption,
                         TButtonLayout Layout, int Margin, int Spacing, TButtonState State, bool Transparent) {
    TPoint GlyphPos;
    TRect TextBounds;
    CalcLayout(Canvas, Client, Offset, Caption, Layout, Margin, Spacing, GlyphPos, TextBounds);
    DrawGlyph(Canvas, GlyphPos, State, Transparent);
    if (!Caption.isEmpty()) {
        HDC Dc = Canvas->Handle();
        HGDIOBJ Old = SelectObject(Dc, reinterpret_cast<HGDIOBJ>(Canvas->Font()->Handle()));
        SetBkMode(Dc, TRANSPARENT);
        // A copy, so that the shifts for the disabled look do not reach the returned rectangle.
        TRect T = TextBounds;
        if (State == bsDisabled) {
            // The same relief as for the glyph: highlight one pixel down and right, then the
            // shadow colour on top in the proper place.
            OffsetRect(&T, 1, 1);
            SetTextColor(Dc, GetSysColor(COLOR_BTNHIGHLIGHT));
            DrawText(Dc, Caption, &T, DT_CENTER | DT_VCENTER);
            OffsetRect(&T, -1, -1);
            SetTextColor(Dc, GetSysColor(COLOR_BTNSHADOW));
        } else {
            SetTextColor(Dc, COLORREF(ColorToRGB(Canvas->Font()->Color())));
        }
        DrawText(Dc, Caption, &T, DT_CENTER | DT_VCENTER);
        SelectObject(Dc, Old);
    }
    return TextBounds;
}

// ---- TSpeedButton ----

BEGIN_CLASS(TSpeedButton, TGraphicControl)
    PROPERTY("Action", &TSpeedButton::Action, &TSpeedButton::SetAction)
    PROPERTY("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp) DEFAULT(false)
    PROPERTY("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex) DEFAULT(0)
    PROPERTY("Down", &TSpeedButton::Down, &TSpeedButton::SetDown) DEFAULT(false)
    PROPERTY("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat) DEFAULT(false)
    PROPERTY("Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph)
    PROPERTY("Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout) DEFAULT(blGlyphLeft)
    PROPERTY("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin) DEFAULT(-1)
    PROPERTY("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs) DEFAULT(1)
    PROPERTY("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing) DEFAULT(4)
    PROPERTY("Transparent", &TSpeedButton::Transparent, &TSpeedButton::SetTransparent) DEFAULT(true)
    PROPERTY("OnMouseEnter", &TControl::OnMouseEnter, &TControl::OnMouseEnter)
    PROPERTY("OnMouseLeave", &TControl::OnMouseLeave, &TControl::OnMouseLeave)
END_CLASS

BEGIN_MESSAGE_MAP(TSpeedButton, TGraphicControl)
    MESSAGE_HANDLER(CM_BUTTONPRESSED, CMButtonPressed)
    MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar)
    MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
    MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged)
    MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter)
    MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
END_MESSAGE_MAP

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    FGlyph = std::make_unique<TButtonGlyph>();
    // The glyph belongs to the button, so the captured pointer stays valid as long as the glyph
    // can call it.
    FGlyph->OnChange = [this] { Invalidate(); };
    FWidth = 23;
    FHeight = 22;
    // csOpaque is left out because a button starts transparent; SetTransparent keeps the two in
    // step afterwards.
    FControlStyle = TControlStyle{csCaptureMouse, csDoubleClicks};
    FParentFont = true;
    FColor = clBtnFace;
}

TSpeedButton::~TSpeedButton() = default;

TBasicAction* TSpeedButton::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }
void TSpeedButton::SetAction(TBasicAction* Value) { SetClientAction(this, FActionLink, Value); }
void TSpeedButton::InitiateAction() {
    if (FActionLink) FActionLink->Update();
}

void TSpeedButton::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    ActionRemoved(AComponent, Operation);
}

void TSpeedButton::Loaded() {
    inherited::Loaded();
    ActionLoaded();
}

// Takes over the values of a changed or newly set action. With CheckDefaults the click handler and
// a pressed state the button already has are kept. Actions that are no TCustomAction carry no such
// values and are ignored.
void TSpeedButton::ActionChange(TBasicAction* Sender, bool CheckDefaults) {
    auto* A = dynamic_cast<TCustomAction*>(Sender);
    if (!A) return;
    TakeActionValues(this, A, CheckDefaults);
    if (!CheckDefaults || !OnClick) OnClick = A->OnExecute;
    if (CheckDefaults || FGroupIndex == 0) SetGroupIndex(A->GroupIndex());
    // Must follow the group index: SetDown turns true into false while the button is in no group.
    if (!CheckDefaults || !FDown) SetDown(A->Checked());
    // The picture comes from the action list's images when the button has none of its own.
    if (Glyph()->Empty() && A->ActionList() && A->ActionList()->Images() && A->ImageIndex() >= 0 &&
        A->ImageIndex() < A->ActionList()->Images()->Count()) {
        TBitmap B;
        A->ActionList()->Images()->GetBitmap(A->ImageIndex(), &B);
        SetGlyph(&B);
    }
}

// A handler of the button's own wins over the action. ActionChange copies the action's OnExecute
// into OnClick, so the comparison tells an own handler from a copied one. A copied one is not
// called directly but runs through the link, which passes this button on as the component that
// started the action.
void TSpeedButton::Click() {
    if (OnClick && (!FActionLink || !FActionLink->Action() || !(OnClick == FActionLink->Action()->OnExecute))) {
        OnClick(this);
        return;
    }
    if (FActionLink && FActionLink->Action()) {
        FActionLink->Execute(this);
        return;
    }
    OnClick(this);
}

// The setting holds for the whole group, so the siblings are told. They store it directly in
// CMButtonPressed without sending it on, which keeps the broadcast from going round.
void TSpeedButton::SetAllowAllUp(bool Value) {
    if (FAllowAllUp == Value) return;
    FAllowAllUp = Value;
    UpdateExclusive();
}

void TSpeedButton::SetGroupIndex(Integer Value) {
    if (FGroupIndex == Value) return;
    FGroupIndex = Value;
    // When this button is down, joining the group releases the member that was down there.
    UpdateExclusive();
}

// Only a button in a group can stay down; in group 0 every request becomes false. Going down
// releases the others of the group.
void TSpeedButton::SetDown(bool Value) {
    if (FGroupIndex == 0) Value = false;
    if (Value == FDown) return;
    // The last button down in a group stays down unless the group allows all up.
    if (FDown && !FAllowAllUp) return;
    FDown = Value;
    if (Value) {
        // Coming from MouseUp the state is already bsDown, and MouseUp repaints by itself.
        if (FState == bsUp) Invalidate();
        FState = bsExclusive;
    } else {
        FState = bsUp;
        Repaint();
    }
    // Must come after FDown is stored, because the siblings ask the sender for Down.
    if (Value) UpdateExclusive();
}

void TSpeedButton::SetFlat(bool Value) {
    FFlat = Value;
    Invalidate();
}
void TSpeedButton::SetLayout(TButtonLayout Value) {
    FLayout = Value;
    Invalidate();
}
void TSpeedButton::SetMargin(Integer Value) {
    // -1 stands for a computed margin in CalcLayout, so anything lower becomes -1.
    FMargin = std::max(-1, Value);
    Invalidate();
}
void TSpeedButton::SetSpacing(Integer Value) {
    FSpacing = Value;
    Invalidate();
}
void TSpeedButton::SetTransparent(bool Value) {
    FTransparent = Value;
    // csOpaque declares that the button fills its whole rectangle, which is true only when it is
    // not transparent.
    if (Value) FControlStyle.Exclude(csOpaque);
    else FControlStyle.Include(csOpaque);
    Invalidate();
}

// Sends the group and this button to all controls of the parent. A group therefore lives within
// one parent: the same index on another panel is a separate group. Without a parent nothing is
// sent.
void TSpeedButton::UpdateExclusive() {
    if (FGroupIndex == 0 || !FParent) return;
    for (int I = 0; I < FParent->ControlCount(); ++I)
        FParent->Controls(I)->Perform(CM_BUTTONPRESSED, WPARAM(FGroupIndex), reinterpret_cast<LPARAM>(this));
}

void TSpeedButton::CMButtonPressed(TMessage& M) {
    if (Integer(M.WParam) != FGroupIndex) return;
    auto* Sender = reinterpret_cast<TSpeedButton*>(M.LParam);
    // The broadcast reaches the sender as well; it must not release itself.
    if (Sender == this) return;
    if (Sender->Down() && FDown) {
        // Set directly, since SetDown would refuse to release a down button while the group does
        // not allow all up. FDown is cleared before the action is unchecked, so a change coming
        // back from the action finds nothing left to do.
        FDown = false;
        FState = bsUp;
        if (auto* A = dynamic_cast<TCustomAction*>(Action())) A->SetChecked(false);
        Invalidate();
    }
    // Adopted from every sender of the group, also when no button had to be released.
    FAllowAllUp = Sender->AllowAllUp();
}

void TSpeedButton::CMDialogChar(TMessage& M) {
    // The parent is asked too, so a button on a hidden page does not answer to its accelerator.
    // Click is called directly, without the toggling of Down that MouseUp does.
    if (Native::IsAccel(QChar(char16_t(M.WParam)), Caption()) && Enabled() && Visible() && FParent && FParent->Showing()) {
        Click();
        M.Result = 1;
    }
}

// Paint itself moves FState to bsDisabled and back, so a repaint is enough.
void TSpeedButton::CMEnabledChanged(TMessage&) { Repaint(); }
void TSpeedButton::CMTextChanged(TMessage&) { Invalidate(); }

void TSpeedButton::CMMouseEnter(TMessage& M) {
    INHERITED_MESSAGE(M);
    if (FFlat && Enabled()) Invalidate();
}

void TSpeedButton::CMMouseLeave(TMessage& M) {
    INHERITED_MESSAGE(M);
    // While the mouse button is held, MouseMove looks after the appearance.
    if (FFlat && Enabled() && !FDragging) Invalidate();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled()) return;
    // A button held down keeps its look, but the press is still tracked so that the release can
    // let it up.
    if (!FDown) {
        FState = bsDown;
        Invalidate();
    }
    FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
    inherited::MouseMove(Shift, X, Y);
    if (!FDragging) return;
    // Outside the button the look returns to the resting state, and back inside it is pressed
    // again. The bounds test is the same as in MouseUp, so the look shows whether a release would
    // click.
    TButtonState New = FDown ? bsExclusive : bsUp;
    if (X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight()) New = FDown ? bsExclusive : bsDown;
    if (New != FState) {
        FState = New;
        Invalidate();
    }
}

// Ends the press begun in MouseDown; without one it does nothing more than the inherited part. A
// release outside the button cancels the click.
void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseUp(Button, Shift, X, Y);
    if (!FDragging) return;
    FDragging = false;
    const bool DoClick = X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight();
    if (FGroupIndex == 0) {
        // A plain button comes back up.
        FState = bsUp;
        FMouseInControl = false;
        Invalidate();
    } else if (DoClick) {
        // In a group that does not allow all up, a second click on the down button is refused here
        // and it stays down.
        SetDown(!FDown);
        if (FDown) Repaint();
        else if (FState != bsUp) {
            FState = FDown ? bsExclusive : bsUp;
            Repaint();
        }
    } else {
        if (FDown) FState = bsExclusive;
        Repaint();
    }
    // Last, so that the handler sees the new Down and the press already ended.
    if (DoClick) Click();
}

void TSpeedButton::Paint() {
    // FState is brought in line with Enabled here. Disabling also drops a press under way, so a
    // later release does not click; enabling again restores the look from FDown.
    if (!Enabled()) {
        FState = bsDisabled;
        FDragging = false;
    } else if (FState == bsDisabled) {
        FState = (FDown && FGroupIndex != 0) ? bsExclusive : bsUp;
    }
    TCanvas* C = Canvas();
    // The glyph measures and colours the caption with the canvas's font, so the button's font has
    // to be there first.
    C->Font()->Assign(Font());
    HDC Dc = C->Handle();
    TRect R = ClientRect();
    const bool Pressed = FState == bsDown || FState == bsExclusive;
    if (!FFlat) {
        // DFCS_ADJUSTRECT shrinks R to the inside of the frame, and the contents are laid out in
        // what remains.
        DrawFrameControl(Dc, &R, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (Pressed ? UINT(DFCS_PUSHED) : 0u));
    } else {
        if (Pressed || (FMouseInControl && FState != bsDisabled)) {
            TRect E = R;
            // BF_MIDDLE fills the inside, which a transparent button must not do. The edge is
            // drawn on a copy, as R is reduced below in the same way with or without an edge, and
            // the glyph does not jump when the edge appears.
            DrawEdge(Dc, &E, Pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, (FTransparent ? 0u : UINT(BF_MIDDLE)) | BF_RECT);
        } else if (!FTransparent) {
            C->Brush()->SetColor(Color());
            C->Brush()->SetStyle(bsSolid);
            C->FillRect(R);
        }
        InflateRect(&R, -1, -1);
    }
    TPoint Offset;
    if (Pressed) {
        if (FState == bsExclusive && (!FFlat || !FMouseInControl)) {
            // A button held down shows the dithered face.
            TBitmap Pattern;
            Pattern.SetSize(8, 8);
            QImage I(8, 8, QImage::Format_RGB32);
            const QRgb Face = ColorRefToQRgb(COLORREF(ColorToRGB(clBtnFace)));
            const QRgb Light = ColorRefToQRgb(COLORREF(ColorToRGB(clBtnHighlight)));
            // A checkerboard: pixels with an even X + Y are light, the others have the face
            // colour.
            for (int Y = 0; Y < 8; ++Y)
                for (int X = 0; X < 8; ++X) I.setPixel(X, Y, ((X + Y) & 1) ? Face : Light);
            Pattern.SetImage(I);
            C->Brush()->SetBitmap(&Pattern);
            C->FillRect(R);
            // Pattern is destroyed at the end of this block, so the brush has to let go of it
            // first.
            C->Brush()->SetBitmap(nullptr);
        }
        // Glyph and caption move one pixel right and down with the pressed face.
        Offset = TPoint(1, 1);
    }
    FGlyph->Draw(C, R, Offset, Caption(), FLayout, FMargin, FSpacing, FState, FTransparent);
}

// ---- TBitBtn ----

BEGIN_CLASS(TBitBtn, TButton)
    PROPERTY("Glyph", &TBitBtn::Glyph, &TBitBtn::SetGlyph)
        STORED([](TObject* O) { return static_cast<TBitBtn*>(O)->IsCustomGlyph(); })
    PROPERTY("Kind", &TBitBtn::Kind, &TBitBtn::SetKind) DEFAULT(bkCustom)
    PROPERTY("Layout", &TBitBtn::Layout, &TBitBtn::SetLayout) DEFAULT(blGlyphLeft)
    PROPERTY("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin) DEFAULT(-1)
    PROPERTY("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs) DEFAULT(1)
    PROPERTY("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing) DEFAULT(4)
    PROPERTY("Style", &TBitBtn::Style, &TBitBtn::SetStyle) DEFAULT(bsAutoDetect)
END_CLASS

BEGIN_MESSAGE_MAP(TBitBtn, TButton)
    MESSAGE_HANDLER(CN_DRAWITEM, CNDrawItem)
    MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
    MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
END_MESSAGE_MAP

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {
    FGlyph = std::make_unique<TButtonGlyph>();
    FGlyph->OnChange = [this] { Invalidate(); };
    // Has no device context of its own; CNDrawItem lends it one for each drawing.
    FCanvas = std::make_unique<TCanvas>();
}

TBitBtn::~TBitBtn() = default;

String TBitBtn::KindCaption(TBitBtnKind Kind) {
    for (auto& [K, C] : KindCaptions)
        if (K == Kind) return QString::fromUtf8(C);
    return String();
}

void TBitBtn::CreateParams(TCreateParams& P) {
    inherited::CreateParams(P);
    // Has Windows ask the parent to draw the button, and the request comes back here as
    // CN_DRAWITEM.
    P.Style |= BS_OWNERDRAW;
}

// FIsFocused records whether this is the form's default button. The keyboard focus is a separate
// matter that CNDrawItem reads from the draw request.
void TBitBtn::SetButtonStyle(bool ADefault) {
    if (ADefault == FIsFocused) return;
    FIsFocused = ADefault;
    Invalidate();
}

void TBitBtn::SetGlyph(TBitmap* Value) {
    FGlyph->SetGlyph(Value);
    FModifiedGlyph = true;
}

// A kind other than bkCustom sets default, cancel, caption, modal result and glyph together: bkYes
// gives a default button "&Tak" with mrYes and the green tick. bkCustom only changes the kind and
// leaves all these as they are.
void TBitBtn::SetKind(TBitBtnKind Value) {
    if (Value == FKind) return;
    if (Value != bkCustom) {
        SetDefault(Value == bkOK || Value == bkYes);
        SetCancel(Value == bkCancel || Value == bkNo);
        // A caption read from the form stays; otherwise the kind names the button.
        if (!IsLoading() || Caption().isEmpty()) SetCaption(KindCaption(Value));
        SetModalResult(KindResult(Value));
        TBitmap B;
        B.SetImage(KindPicture(Value));
        // Goes straight to the glyph, because the button's own SetGlyph would mark the picture as
        // modified.
        FGlyph->SetGlyph(&B);
        FGlyph->SetNumGlyphs(1);
        FModifiedGlyph = false;
    }
    FKind = Value;
    Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout Value) {
    FLayout = Value;
    Invalidate();
}
void TBitBtn::SetMargin(Integer Value) {
    FMargin = std::max(-1, Value);
    Invalidate();
}
void TBitBtn::SetSpacing(Integer Value) {
    FSpacing = Value;
    Invalidate();
}

// Close and help buttons do their work here and skip the inherited click. Without a form to close,
// or a help context to show, they click like any other button.
void TBitBtn::Click() {
    switch (FKind) {
    case bkClose:
        if (TCustomForm* F = GetParentForm(this)) {
            F->Close();
            return;
        }
        break;
    case bkHelp: {
        // The nearest help context counts: with 0 on the button and its panel and 120 on the form,
        // 120 is shown.
        TControl* C = this;
        while (C && C->HelpContext() == 0) C = C->Parent();
        if (C && Application) {
            Application->HelpContext(C->HelpContext());
            return;
        }
        break;
    }
    default: break;
    }
    inherited::Click();
}

void TBitBtn::CMFontChanged(TMessage& M) {
    INHERITED_MESSAGE(M);
    Invalidate();
}

void TBitBtn::CMEnabledChanged(TMessage& M) {
    INHERITED_MESSAGE(M);
    Invalidate();
}

// Draws the whole button on the context that comes with the message: frame, face, glyph and
// caption, then the focus rectangle.
void TBitBtn::CNDrawItem(TMessage& M) {
    auto* DI = reinterpret_cast<DRAWITEMSTRUCT*>(M.LParam);
    FCanvas->SetHandle(DI->hDC);
    HDC Dc = DI->hDC;
    TRect R = ClientRect();
    const bool IsDown = (DI->itemState & ODS_SELECTED) != 0;
    const bool IsFocused = (DI->itemState & ODS_FOCUS) != 0;
    UINT Flags = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT;
    if (IsDown) Flags |= DFCS_PUSHED;
    if (DI->itemState & ODS_DISABLED) Flags |= DFCS_INACTIVE;
    // The default button's black frame, then the face inside it.
    if (FIsFocused || IsFocused) {
        FrameRect(Dc, &R, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&R, -1, -1);
    }
    if (IsDown) {
        FillRect(Dc, &R, GetSysColorBrush(COLOR_BTNFACE));
        FrameRect(Dc, &R, GetSysColorBrush(COLOR_BTNSHADOW));
        InflateRect(&R, -1, -1);
    } else {
        DrawFrameControl(Dc, &R, DFC_BUTTON, Flags);
    }
    if (FIsFocused) {
        // Drops the insets taken so far: the contents of a 75 x 25 default button are laid out in
        // (1, 1, 74, 24).
        R = ClientRect();
        InflateRect(&R, -1, -1);
    }
    FCanvas->Font()->Assign(FFont.get());
    // The pressed shift is applied to the rectangle, so Draw gets a zero offset; passing one as
    // well would move the contents twice.
    if (IsDown) OffsetRect(&R, 1, 1);
    // Disabled comes before pressed.
    const TButtonState State = !Enabled() ? bsDisabled : IsDown ? bsDown : bsUp;
    FGlyph->Draw(FCanvas.get(), R, TPoint(), Caption(), FLayout, FMargin, FSpacing, State, true);
    // Drawn last, over the face, because DrawFocusRect inverts what is already there.
    if (IsFocused) {
        TRect F = ClientRect();
        InflateRect(&F, -4, -4);
        DrawFocusRect(Dc, &F);
    }
    // The context is only lent for this message, so the canvas must not keep it.
    FCanvas->SetHandle(nullptr);
    M.Result = 1;
}
