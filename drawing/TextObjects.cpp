/*
 * Lays out, paints, exports, edits and stores text objects. Measure is the centre: it sizes the
 * lines in the current font and writes dX, dY and AlignOffset back into the object, and hit tests,
 * regions, mirroring and the handle then work from those values. X, Y is the anchor, not the box
 * corner, so code of the base rectangle is called with the position shifted for a moment.
 * TTextObject supplies the lines, reads and writes the record, and wraps each visible edit so that
 * the old and the new area are both repainted.
 */
#include "drawing/TextObjects.h"

#include "components/ComponentTypes.h"
#include "drawing/DrawState.h"
#include "drawing/Geometry.h"
#include "drawing/Layer.h"
#include "drawing/Seams.h"
#include "drawing/Selector.h"
#include "drawing/Undo.h"
#include "drawing/ShapeSupport.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "objects/StreamRegistry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Align is set without a repaint through TTextObject0, but through ChangeAlign, which repaints, in
// TTextObject.
BEGIN_CLASS(TTextObject0, TRectangleObject)
    PROPERTY("Align", &TTextObject0::GetAlign, &TTextObject0::SetAlign)
END_CLASS

BEGIN_CLASS(TTextObject, TTextObject0)
    PROPERTY("Text", &TTextObject::Text, &TTextObject::SetText)
    PROPERTY("Align", &TTextObject::GetAlign, &TTextObject::ChangeAlign)
END_CLASS

namespace {
// Tells whether text would reach the configured minimum height in pixels. A height of 30 units at
// 10 units per pixel is 3 pixels, so a minimum of 4 fails and only the box is drawn. A zero scale
// counts as large enough, which also avoids the division.
bool LargeEnough(HDC Dc, double Scale) {
    const Integer Min = GlobalDrawConfig() ? GlobalDrawConfig()->MinScreenTextHeigh : 0;
    const double S = std::fabs(Scale);
    if (S == 0) return true;
    HDC M = DrawState().PaintDC ? DrawState().PaintDC : Dc;
    return TextHeight(M, QStringLiteral("W")) / S >= Min;
}

// The two marker characters stay in the line as shown; Measure leaves them out of the width.
bool IsMarked(const String& Line) { return Line.size() >= 2 && Line[0] == QLatin1Char('%') && Line[1] == QLatin1Char('B'); }

// While alive, X (horizontal text) or Y (vertical text) is shifted so that X, Y, dX, dY is the box.
struct TShiftToBox {
    TTextObject0* O;
    Integer SX, SY;
    explicit TShiftToBox(TTextObject0* AO) : O(AO), SX(AO->X), SY(AO->Y) {
        if (O->Vertical())
            O->Y -= O->AlignOffset;
        else
            O->X += O->AlignOffset;
    }
    // Puts back the saved values rather than undoing the shift, so a change made to X or Y
    // meanwhile is lost.
    ~TShiftToBox() {
        O->X = SX;
        O->Y = SY;
    }
};
}  // namespace

// ---- TTextObject0 ----

TTextObject0::TTextObject0() { ObjClass = okText; }

TTextObject0::TTextObject0(Integer AX, Integer AY) : TRectangleObject(AX, AY, AX + 10, AY + 10) {
    TextFlags = tfHorizontal;
    ObjClass = okText;
}

// If several alignment bits are set, left wins over centred and centred over right.
Integer TTextObject0::GetAlign() const {
    if (TextFlags & tfLeft) return 1;
    if (TextFlags & tfCentred) return 2;
    if (TextFlags & tfRight) return 3;
    return 1;
}

void TTextObject0::SetAlign(Integer Value) {
    if (Value < 1 || Value > 3) return;
    // The shift turns 1, 2, 3 into 16, 32, 64, the three alignment bits. The orientation bits are
    // kept.
    TextFlags = Byte((TextFlags & ~(tfLeft | tfCentred | tfRight)) | (1 << (Value + 3)));
    UpdateAlignOffset();
}

Byte TTextObject0::KindFor(bool AFilled) const {
    // Without a frame the kind stays okText even when Filled is set.
    if (!Framed) return okText;
    return AFilled ? okTextFramedFilled : okTextFramed;
}

void TTextObject0::SetFramed(bool Value) {
    if (Value == Framed) return;
    Framed = Value;
    ObjClass = KindFor(Filled);
}

void TTextObject0::SetFilled(bool Value) {
    if (Value == Filled) return;
    TRectangleObject::SetFilled(Value);
    ObjClass = KindFor(Filled);
}

void TTextObject0::UpdateAlignOffset() {
    // Vertical text reads upwards and has a negative dY, so -dY is its length. For a length of 100
    // the offset is 0 aligned left, -50 centred and -100 aligned right.
    const Integer Len = Vertical() ? -dY : dX;
    switch (GetAlign()) {
    case 2: AlignOffset = -RoundCoord(Len / 2.0); break;
    case 3: AlignOffset = -Len; break;
    default: AlignOffset = 0; break;
    }
}

// The handle sits just past the end of the text, midway across it. With X = 100, dX = 80, dY = 20
// and a centred offset of -40, its x is 100 + 80 - 40 + 5 = 145.
TPoint TTextObject0::TextHandlePoint() const {
    if (Vertical()) return {X + RoundCoord(dX / 2.0), Y + dY - AlignOffset - RoundCoord(dX / 4.0)};
    return {X + dX + AlignOffset + RoundCoord(dY / 4.0), Y + RoundCoord(dY / 2.0)};
}

TRect TTextObject0::TextBox() const {
    Integer L = X, T = Y;
    if (Vertical())
        T -= AlignOffset;
    else
        L += AlignOffset;
    // dY is negative for vertical text, so the corners are sorted here.
    return TRect(std::min(L, L + dX), std::min(T, T + dY), std::max(L, L + dX), std::max(T, T + dY));
}

namespace {
// A measure of the layout limited as a record's sizes are: a hostile font size (a line 2^29 units high)
// times the lines overflowed an int.
Integer LimitedMeasure(int64_t V) { return Integer(std::clamp<int64_t>(V, -MaxRecordCoord, MaxRecordCoord)); }
}  // namespace

// Measures the lines and stores the resulting box in the object, so calling it can change the
// drawing. Code that needs the current box, such as TextBox or LinePlace, must run after it.
TTextObjectLayout TTextObject0::Measure(HDC Dc) {
    TMeasureDC Measuring(Dc);
    HDC M = Measuring.Dc();
    TTextObjectLayout Lay;
    // An accented capital and a letter with a descender make the line height cover both extremes.
    Lay.LineHeight = TextHeight(M, QStringLiteral("Śj"));
    Lay.Quarter = RoundCoord(Lay.LineHeight / 4.0);
    const Integer N = TextLineCount();
    int64_t Extra = 0;
    for (Integer I = 0; I < N; ++I) {
        String Line;
        GetTextLine(I, Line);
        Integer W = 0;
        // A blank line among others keeps width 0 but is still added to Shown, so it takes up its
        // line height.
        if (Line.trimmed().isEmpty()) {
            // A blank line alone is shown as "???", measured as shown so that the box holds it.
            if (N == 1) {
                Line = QStringLiteral("???");
                W = TextWidth(M, Line);
            }
        } else if (IsMarked(Line)) {
            Extra += Lay.Quarter;
            // The width is that of the text without its two marker characters plus a quarter line
            // at each side. The line also adds one quarter to the total height through Extra.
            W = LimitedMeasure(int64_t(TextWidth(M, Line.mid(2))) + 2 * int64_t(Lay.Quarter));
        } else {
            W = TextWidth(M, Line);
        }
        W = LimitedMeasure(W);
        Lay.Shown.push_back(Line);
        Lay.Measures.push_back(W);
        Lay.Widest = std::max(Lay.Widest, W);
    }
    if (N == 0) {
        // No lines at all: shown as "???" too, or the object could be neither seen nor picked.
        Lay.Shown.push_back(QStringLiteral("???"));
        Lay.Measures.push_back(TextWidth(M, Lay.Shown.back()));
        Lay.Widest = Lay.Measures.back();
    }
    Lay.DX = Lay.Widest;
    // Two unmarked lines of height 20 give 40. A frame then adds a quarter, here 5, on both sides,
    // making 50; a widest line of 90 becomes 100.
    Lay.DY = LimitedMeasure(int64_t(Lay.Shown.size()) * Lay.LineHeight + Extra);
    if (Framed) {
        Lay.Pad = Lay.Quarter;
        Lay.DX = LimitedMeasure(int64_t(Lay.DX) + 2 * int64_t(Lay.Quarter));
        Lay.DY = LimitedMeasure(int64_t(Lay.DY) + 2 * int64_t(Lay.Quarter));
    }
    // Must come before the turn below, while Lay.DX is still the length along the reading
    // direction.
    switch (GetAlign()) {
    case 2: Lay.AlignOffset = -RoundCoord(Lay.DX / 2.0); break;
    case 3: Lay.AlignOffset = -Lay.DX; break;
    default: Lay.AlignOffset = 0; break;
    }
    // Turned upwards, a box of 100 by 50 becomes dX = 50 and dY = -100.
    if (Vertical()) {
        const Integer T = Lay.DX;
        Lay.DX = Lay.DY;
        Lay.DY = -T;
    }
    // Measured while painting: a new font or text gives the box its size here.
    if (dX != Lay.DX || dY != Lay.DY || AlignOffset != Lay.AlignOffset) NoteDrawingChange();
    dX = Lay.DX;
    dY = Lay.DY;
    AlignOffset = Lay.AlignOffset;
    LongLine = std::abs(dX) > 5000 || std::abs(dY) > 5000;
    return Lay;
}

namespace {
// The place of line I of the layout (before any transform) and its offset within the widest line.
TPoint LinePlace(const TTextObject0& O, const TTextObjectLayout& Lay, size_t I) {
    const Integer W = Lay.Measures[I];
    // Shorter lines are moved within the widest one. With Widest 90, a centred line of 40 gets 25;
    // at X = 200, offset -50 and Pad 5 it starts at 180 and ends at 220, evenly about the anchor.
    Integer Off = 0;
    if (O.GetAlign() == 2)
        Off = RoundCoord((Lay.Widest - W) / 2.0);
    else if (O.GetAlign() == 3)
        Off = Lay.Widest - W;
    const Integer Step = LimitedMeasure(int64_t(I) * Lay.LineHeight);
    // For vertical text the lines follow each other to the right, and the offset within a line
    // runs upwards, hence the minus signs.
    if (O.Vertical()) return {O.X + Lay.Pad + Step, O.Y - Lay.AlignOffset - Lay.Pad - Off};
    return {O.X + Lay.AlignOffset + Lay.Pad + Off, O.Y + Lay.Pad + Step};
}
}  // namespace

void TTextObject0::Paint(HDC Dc, double Scale) {
    // While being moved, or when too small to read, the object is drawn as its box only. Measure
    // is not called, so the box keeps its last size.
    if (PaintMode == pmMoving || !LargeEnough(Dc, Scale)) {
        TShiftToBox Shift(this);
        TRectangleObject::Paint(Dc, Scale);
        return;
    }
    // Has to precede TextBox and LinePlace below, which read the offset and sizes it stores.
    const TTextObjectLayout Lay = Measure(Dc);
    const int OldMode = SetBkMode(Dc, TRANSPARENT);
    // Puts the background mode back on leaving the method, so the caller's Dc does not stay
    // transparent.
    struct TRestore {
        HDC Dc;
        int Mode;
        ~TRestore() { SetBkMode(Dc, Mode); }
    } Restore{Dc, OldMode};
    if (Framed) {
        const TRect B = TextBox();
        if (Filled)
            FillRectPolygon(Dc, B.Left, B.Top, B.Right, B.Bottom);
        else
            DrawRectInQuarters(Dc, B.Left, B.Top, B.Right - B.Left, B.Bottom - B.Top);
    }
    for (size_t I = 0; I < Lay.Shown.size(); ++I) {
        const TPoint P = LinePlace(*this, Lay, I);
        if (Vertical()) {
            if (DrawState().DrawFont) TextOutRotated(Dc, DrawState().DrawFont, P.X, P.Y, Lay.Shown[I], std::numbers::pi / 2);
        } else {
            TextOutStr(Dc, P.X, P.Y, Lay.Shown[I]);
        }
    }
    // Measuring may have changed the box, which leaves the handle at the old end of the text. Slot
    // 1 may hold another object's handle, so the owner is checked before it is moved.
    TVectPicture* Pic = GetPicture();
    auto* H = Pic ? dynamic_cast<TSelector*>(Pic->GetSelector(1)) : nullptr;
    if (H && H->Owner == this) {
        const TPoint Q = TextHandlePoint();
        if (H->X != Q.X || H->Y != Q.Y) {
            const Byte Mode = H->PaintMode;
            // The handle is redrawn as erased at its old place before X and Y change, then drawn
            // at the new place in the mode it had.
            H->PaintMode = pmErased;
            H->Redraw();
            H->X = Q.X;
            H->Y = Q.Y;
            H->PaintMode = Mode;
            H->Redraw();
        }
    }
}

void TTextObject0::PaintTransformed(HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin) {
    if (PaintMode == pmMoving || !LargeEnough(Dc, Scale)) {
        TShiftToBox Shift(this);
        TRectangleObject::PaintTransformed(Dc, Scale, DX, DY, Cos, Sin);
        return;
    }
    const TTextObjectLayout Lay = Measure(Dc);
    // The angle is recovered from the sine and cosine for the rotated text output; vertical text
    // adds a quarter turn to it.
    const double A = std::atan2(Sin, Cos);
    const int OldMode = SetBkMode(Dc, TRANSPARENT);
    struct TRestore {
        HDC Dc;
        int Mode;
        ~TRestore() { SetBkMode(Dc, Mode); }
    } Restore{Dc, OldMode};
    if (Framed) {
        const TRect B = TextBox();
        TPoint P[5] = {TransformPoint(B.Left, B.Top, DX, DY, Cos, Sin), TransformPoint(B.Right, B.Top, DX, DY, Cos, Sin),
                       TransformPoint(B.Right, B.Bottom, DX, DY, Cos, Sin),
                       TransformPoint(B.Left, B.Bottom, DX, DY, Cos, Sin)};
        // Polyline does not close a figure, so the first corner is repeated. Polygon closes itself
        // and takes four points.
        P[4] = P[0];
        if (Filled)
            Polygon(Dc, P, 4);
        else
            Polyline(Dc, P, 5);
    }
    // Here horizontal lines also go through TextOutRotated, which is given the font, so without
    // one only the frame is drawn.
    if (!DrawState().DrawFont) return;
    for (size_t I = 0; I < Lay.Shown.size(); ++I) {
        const TPoint L = LinePlace(*this, Lay, I);
        const TPoint P = TransformPoint(L.X, L.Y, DX, DY, Cos, Sin);
        TextOutRotated(Dc, DrawState().DrawFont, P.X, P.Y, Lay.Shown[I], Vertical() ? A + std::numbers::pi / 2 : A);
    }
}

void TTextObject0::ExportToCanvas(IExportCanvas& Canvas) {
    // No painting context is passed, so TMeasureDC takes PaintDC or makes a context of its own.
    const TTextObjectLayout Lay = Measure(nullptr);
    if (Framed) {
        // The corner is where the text begins, and dX and dY go out with their signs: for vertical
        // text dY is negative and the box extends upwards from T.
        const Integer L = Vertical() ? X : X + AlignOffset;
        const Integer T = Vertical() ? Y - AlignOffset : Y;
        if (Filled)
            Canvas.FilledRectangle(L, T, dX, dY);
        else
            Canvas.RectangleOutline(L, T, dX, dY);
    }
    for (size_t I = 0; I < Lay.Shown.size(); ++I) {
        const TPoint P = LinePlace(*this, Lay, I);
        Canvas.Text(P.X, P.Y, Lay.Shown[I], GetAlign(), Vertical() ? std::numbers::pi / 2 : 0.0, Lay.LineHeight);
    }
}

void TTextObject0::CreateSelectors() {
    TVectPicture* P = GetPicture();
    if (!P) return;
    const TPoint H = TextHandlePoint();
    // Slot 1 is where Paint looks for this handle to keep it at the end of the text.
    P->SetSelector(1, new TSelector(this, TextHandleIndex, H.X, H.Y, hsDiamond));
}

// Dragging the handle does not resize the text, it chooses the orientation: vertical if the new
// point is further from the anchor in Y than in X, horizontal otherwise, ties included. From an
// anchor at (0, 0), the point (10, -40) makes it vertical.
void TTextObject0::MoveHandle(Integer, Integer NewX, Integer NewY, Integer, Integer, double) {
    const bool WasVertical = Vertical();
    const Byte Align = TextFlags & (tfLeft | tfCentred | tfRight);
    if (std::abs(NewX - X) < std::abs(NewY - Y)) {
        TextFlags = Byte(Align | tfVertical);
        if (!WasVertical) {
            // A box of 100 by 20 becomes dX = 20 and dY = -100. The reading length stays 100, so
            // AlignOffset remains valid and is not recomputed.
            const Integer T = dX;
            dX = dY;
            dY = -T;
        }
    } else {
        TextFlags = Byte(Align | tfHorizontal);
        if (WasVertical) {
            const Integer T = dX;
            dX = -dY;
            dY = T;
        }
    }
}

void TTextObject0::KeepShape(TShapeState& S) const {
    TRectangleObject::KeepShape(S);
    // RestoreShape reads these in the same order, after the base class's values; keep the two in
    // step.
    S.Put(TextFlags);
    S.Put(AlignOffset);
}

void TTextObject0::RestoreShape(TShapeState& S) {
    TRectangleObject::RestoreShape(S);
    TextFlags = Byte(S.GetInt());
    AlignOffset = S.GetInt();
}

void TTextObject0::MarkSelected() {
    TVectPicture* P = GetPicture();
    if (P) P->DoObjectSelChange(this, true);
    StateFlags |= sfSelected;
    PaintMode = pmSelected;
    // Added without a check for duplicates, so an object that is already selected must not be
    // marked again.
    if (P) P->Selection.push_back(this);
}

// Unlike MarkSelected, this leaves the picture's Selection list as it is.
void TTextObject0::Unselect() {
    if (TVectPicture* P = GetPicture()) P->DoObjectSelChange(this, false);
    StateFlags &= ~sfSelected;
    PaintMode = pmNormal;
}

// The inverse of TextBox. AlignOffset depends on the new dX and dY, and X or Y on the new
// AlignOffset, so the order of the steps matters. A vertical centred text in a box from 0 to 100
// gets dY = -100, offset -50 and Y = 50.
void TTextObject0::PlaceBox(const TRect& Box) {
    const Integer W = Box.Right - Box.Left, H = Box.Bottom - Box.Top;
    if (Vertical()) {
        dX = W;
        dY = -H;
        UpdateAlignOffset();
        X = Box.Left;
        Y = Box.Bottom + AlignOffset;
    } else {
        dX = W;
        dY = H;
        UpdateAlignOffset();
        X = Box.Left - AlignOffset;
        Y = Box.Top;
    }
    UpdateLineData();
}

// The box is mirrored as a whole (the letters are not); a horizontal text that is not centred swaps
// its alignment about a vertical axis.
void TTextObject0::MirrorX(Integer A) {
    const TRect B = TextBox();
    if (!Vertical()) {
        const Integer Al = GetAlign();
        if (Al == 3)
            TextFlags = Byte((TextFlags & ~(tfLeft | tfCentred | tfRight)) | tfLeft);
        else if (Al == 1)
            TextFlags = Byte((TextFlags & ~(tfLeft | tfCentred | tfRight)) | tfRight);
    }
    // The old right edge becomes the new left one, which keeps the box in order. About A = 100, a
    // left-aligned text from 110 to 150 lands on 50 to 90, right-aligned, and its anchor moves
    // from 110 to 90, its mirror image.
    PlaceBox(TRect(2 * A - B.Right, B.Top, 2 * A - B.Left, B.Bottom));
}

// The alignment is kept in both orientations; only the box is reflected.
void TTextObject0::MirrorY(Integer A) {
    const TRect B = TextBox();
    PlaceBox(TRect(B.Left, 2 * A - B.Bottom, B.Right, 2 * A - B.Top));
}

Integer TTextObject0::DistanceTo(Integer PX, Integer PY) {
    const TRect B = TextBox();
    return DistanceToRect(PX, PY, B.Left, B.Top, B.Right, B.Bottom);
}

bool TTextObject0::TouchesRect(Integer L, Integer T, Integer R, Integer B) {
    // The base class takes X, Y as the corner of the box, so the anchor is moved there for the
    // call. InsideRect and AddToRegion do the same.
    TShiftToBox Shift(this);
    return TRectangleObject::TouchesRect(L, T, R, B);
}

bool TTextObject0::InsideRect(Integer L, Integer T, Integer R, Integer B) {
    TShiftToBox Shift(this);
    return TRectangleObject::InsideRect(L, T, R, B);
}

void TTextObject0::AddToRegion(TUpdateRegion* Region) {
    TShiftToBox Shift(this);
    TRectangleObject::AddToRegion(Region);
}

void TTextObject0::GetHint(String& S) { S = HintKindAndPosition(this) + HintLayer(this); }

void TTextObject0::Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) {
    if (!Dest) Dest = new TTextObject0(X, Y);
    // Runs before the text's own fields are copied, so that these end up as they are here. A
    // descendant passes its own Dest and no plain TTextObject0 is made.
    TRectangleObject::Clone(Layers, RefLayer, Dest);
    if (auto* D = dynamic_cast<TTextObject0*>(Dest)) {
        D->Framed = Framed;
        D->dX = dX;
        D->dY = dY;
        D->AlignOffset = AlignOffset;
        D->TextFlags = TextFlags;
    }
}

// ---- TTextObject ----

namespace {
// The text of a new object, shared: a loaded object replaces it at once, so making it per object (a
// list of its own) was an allocation for nothing.
const QStringList& UnknownText() {
    static const QStringList Lines{QStringLiteral("???")};
    return Lines;
}
}  // namespace

TTextObject::TTextObject() {
    // No orientation bit is set; Vertical tests only tfVertical, so the text counts as horizontal.
    TextFlags = tfLeft;
    Lines = UnknownText();
}

TTextObject::TTextObject(Integer AX, Integer AY) : TTextObject0(AX, AY) {
    TextFlags = tfLeft;
    Lines = UnknownText();
}

void TTextObject::SetTextValue(const String& Value) {
    // A new empty list rather than clear(): clearing the shared "???" list of a new text made a copy of
    // it first (a loaded text paid an allocation for nothing).
    Lines = QStringList();
    // An empty value leaves no lines at all, which Measure then shows as a placeholder.
    if (Value.isEmpty()) return;
    // One line (most texts) is the value itself rather than a copy split off it.
    if (Value.contains(QLatin1Char('|')))
        Lines = Value.split(QLatin1Char('|'));
    else
        Lines = QStringList{Value};
}

// The callers must have set Framed, Filled, TextFlags and the rectangle first, because the kind
// and the alignment offset are derived from them here.
void TTextObject::AfterLoad(const String& Stored) {
    String Id, Text;
    SplitIdText(Stored, Id, Text);
    IdStr = Id;
    SetTextValue(Text);
    ObjClass = KindFor(Filled);
    UpdateAlignOffset();
}

void TTextObject::Load(TObjectStream& S) {
    TRectangleObject::Load(S);
    const String Stored = ReadCheckedString(S);
    // The three one-byte fields after the text: Framed, the flags and Filled, in the order Store
    // writes them.
    TRecordFields F(S, 3);
    Framed = F.Bool();
    TextFlags = F.UInt8();
    Filled = F.Bool();
    AfterLoad(Stored);
}

// The results layout holds the line's record only: the text is not there.
void TTextObject::LoadEx(TObjectStream& S) {
    TRectangleObject::LoadEx(S);
    // These fields are not in this record either, so they are reset before AfterLoad uses them.
    Framed = false;
    TextFlags = tfLeft;
    AfterLoad(QStringLiteral("???"));
}

void TTextObject::Load16(TObjectStream& S) {
    TRectangleObject::Load16(S);
    // The length byte is checked and read ahead so that the whole rest can be checked: a length of
    // 5 needs 7 more bytes, 5 of text plus Framed and the flags. The position is then set back, as
    // ReadShortStr reads the length itself.
    RequireBytes(S, 1);
    const int64_t Pos = S.GetPosition();
    RequireBytes(S, int64_t(S.ReadByte()) + 2);
    S.SetPosition(Pos);
    String Stored;
    S.ReadShortStr(Stored);
    Framed = S.ReadBool();
    TextFlags = S.ReadByte();
    // This record has no fill byte after the flags.
    Filled = false;
    AfterLoad(Stored);
}

// The order of the fields must match Load. The text is stored with its lines joined by the same
// character that SetTextValue splits at.
void TTextObject::Store(TObjectStream& S) {
    TRectangleObject::Store(S);
    S.WriteString(JoinIdText(IdStr, Text()));
    S.WriteBoolean(Framed);
    S.WriteByte(TextFlags);
    S.WriteBoolean(Filled);
}

namespace {
// Hides the handles and collects the old area; the destructor repaints, invalidates and shows them.
struct TTextChange {
    TTextObject* O;
    TVectPicture* P;
    TUpdateRegion R;
    // Must be created before the object changes, while AddToRegion still gives the old area.
    explicit TTextChange(TTextObject* AO) : O(AO), P(AO->GetPicture()) {
        if (P) P->HideSelectors();
        O->AddToRegion(&R);
    }
    // Redraw comes before the second AddToRegion, because the new box is known only once painting
    // has measured it. Both areas are then invalidated together, and the handles return last.
    ~TTextChange() {
        O->Redraw();
        O->AddToRegion(&R);
        R.Invalidate(P, true);
        if (P) P->ShowSelectors();
    }
};
}  // namespace

void TTextObject::SetText(const String& Value) {
    if (Value == Text()) return;
    // A named local, so its destructor runs after the new value is in place.
    TTextChange Change(this);
    SetTextValue(Value);
}

void TTextObject::ChangeAlign(Integer Value) {
    if (Value == GetAlign()) return;
    TTextChange Change(this);
    SetAlign(Value);
}

void TTextObject::GetHint(String& S) { TTextObject0::GetHint(S); }

void TTextObject::Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) {
    if (!Dest) Dest = new TTextObject(X, Y);
    TTextObject0::Clone(Layers, RefLayer, Dest);
    // SetTextValue rather than SetText: the copy needs no repaint or handle changes.
    if (Dest) Dest->SetTextValue(Text());
}

void TTextObject::EditOnDblClick(TObject*) {
    TTextEditorService* Editor = TextEditorService();
    if (!Editor) return;
    // Texts in a result picture or on a frozen layer can be viewed but not changed.
    const bool ReadOnly = InResultPicture() || (Layer && Layer->Frozen());
    Editor->ShowTextEditor(nullptr, Text(), true, ReadOnly, 2048,
                           TSetTextEvent([this, ReadOnly](TObject*, const String& T) {
                               // A read-only view changes nothing, whatever it answers.
                               if (ReadOnly) return;
                               SetText(T);
                               if (ITableEditHooks* Tab = EditedTabHooks()) Tab->ObjectChanged(this);
                           }));
}

// Only TTextObject is registered here; TTextObject0 adds no record of its own.
void RegisterTextObjects() { RegisterStreamClass<TTextObject>(); }
