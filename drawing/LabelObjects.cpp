/*
 * Draws, measures, hit-tests, moves and stores labels that hang on a host element. The box is
 * derived from the leader's end, the direction and the last measured sizes, so painting and export
 * measure first and take the box afterwards. The last hit test leaves its result in Part, which
 * later decides whether a drag moves the box alone or the whole label, and whether the host is let
 * go. A label with a host hands drawing, measuring and export over to it, and otherwise falls back
 * to the common code. After a move the label is queued, and resolving the queue looks for a host
 * at the leader's start.
 */
#include "drawing/LabelObjects.h"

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

IMPLEMENT_CLASS(TCustomLabelObject, TLineObject)
IMPLEMENT_CLASS(TLabelObject, TCustomLabelObject)

BEGIN_CLASS(TTextLabelObject, TLabelObject)
    PROPERTY("Text", &TTextLabelObject::Text, &TTextLabelObject::SetText)
    PROPERTY("Align", &TTextLabelObject::GetAlign, &TTextLabelObject::SetAlign)
END_CLASS

namespace {
// Read from the configuration at each call, with 20 standing in while there is none.
Integer MinLabelLen() { return GlobalDrawConfig() ? GlobalDrawConfig()->MinLabelLen : 20; }

// Values outside the documented styles match none of these three tests, so they show bare text as
// style 3 does. 255 counts as leader and underline but not as dot.
bool StyleHasLeader(Byte S) { return S == 0 || S == 1 || S == 4 || S == 5 || S == 255; }
bool StyleHasUnderline(Byte S) { return S == 0 || S == 2 || S == 4 || S == 255; }
bool StyleHasDot(Byte S) { return S == 4 || S == 5; }
}  // namespace

// Horizontal boxes put Width along X and Above/Below along Y; vertical ones swap the axes, with
// Above to the left of E. For E = (100, 50), W = 40, A = 12, D = 3, ldRight gives (100, 38, 140,
// 53) and ldUp gives (88, 10, 103, 50).
TRect LabelBoxFor(Byte Direction, Integer EX, Integer EY, Integer W, Integer A, Integer D) {
    switch (Direction) {
    case ldLeft: return TRect(EX - W, EY - A, EX, EY + D);
    case ldRight: return TRect(EX, EY - A, EX + W, EY + D);
    case ldUp: return TRect(EX - A, EY - W, EX + D, EY);
    case ldDown: return TRect(EX - A, EY, EX + D, EY + W);
    // Half is subtracted and the full width added back, so an odd width isn't shortened by the
    // integer division: EX = 10 and W = 5 give 8 to 13.
    case ldCentredH: return TRect(EX - W / 2, EY - A, EX - W / 2 + W, EY + D);
    case ldCentredV: return TRect(EX - A, EY + W / 2 - W, EX + D, EY + W / 2);
    // An unknown direction gives an empty box at E.
    default: return TRect(EX, EY, EX, EY);
    }
}

// ---- TCustomLabelObject ----

TCustomLabelObject::TCustomLabelObject() { Width = MinLabelLen(); }

// The width starts at the minimum so that the box has a length before the first measurement.
TCustomLabelObject::TCustomLabelObject(Integer X1, Integer Y1, Integer X2, Integer Y2) : TLineObject(X1, Y1, X2, Y2) {
    Width = MinLabelLen();
}

TRect TCustomLabelObject::GetLabelBox() const { return LabelBoxFor(Dir, X + dX, Y + dY, Width, Above, Below); }

// The handle stands 5 units past the box's far side, level with E: E = (100, 50) and Width = 40
// facing right give (145, 50). Centred directions have it at E itself. It depends on Width, so it
// shifts whenever the text is measured differently.
TPoint TCustomLabelObject::BoxHandlePoint() const {
    const Integer EX = X + dX, EY = Y + dY;
    switch (Dir) {
    case ldLeft: return {EX - Width - 5, EY};
    case ldRight: return {EX + Width + 5, EY};
    case ldUp: return {EX, EY - Width - 5};
    case ldDown: return {EX, EY + Width + 5};
    default: return {EX, EY};
    }
}

// Only the axis the label already lies on is looked at: a right label with dX = -10 turns left,
// while an up label ignores dX. A zero delta and the centred directions change nothing.
void TCustomLabelObject::FixDirection() {
    if (Dir == ldRight && dX < 0)
        Dir = ldLeft;
    else if (Dir == ldLeft && dX > 0)
        Dir = ldRight;
    else if (Dir == ldDown && dY < 0)
        Dir = ldUp;
    else if (Dir == ldUp && dY > 0)
        Dir = ldDown;
}

void TCustomLabelObject::Load(TObjectStream& S) {
    TLineObject::Load(S);
    // One byte for the direction, three 4-byte sizes and one byte for the style make 14. The
    // fields must be read in the order Store writes them.
    RequireBytes(S, 14);
    Dir = S.ReadByte();
    Width = ReadCoord(S);
    Above = ReadCoord(S);
    Below = ReadCoord(S);
    LabelStyle = S.ReadByte();
    // OwnKind is virtual, so a derived label gets its own kind byte here and not the line's. Part
    // is cleared because no hit test has been made on the object just read.
    ObjClass = OwnKind();
    Part = 0;
}

// Reads no label fields of its own: direction, sizes and style keep the values they had.
void TCustomLabelObject::LoadEx(TObjectStream& S) {
    TLineObject::LoadEx(S);
    ObjClass = OwnKind();
    Part = 0;
}

void TCustomLabelObject::Store(TObjectStream& S) {
    TLineObject::Store(S);
    S.WriteByte(Dir);
    S.WriteInteger(Width);
    S.WriteInteger(Above);
    S.WriteInteger(Below);
    S.WriteByte(LabelStyle);
}

// The host's whole height goes above the reading line, so nothing is left below it.
void TCustomLabelObject::SetLabelSize(Integer AWidth, Integer AHeight) {
    Width = AWidth;
    Above = AHeight;
    Below = 0;
}

Integer TCustomLabelObject::MeasureLabel(HDC Dc, const String& Text, bool ResetBelow) {
    TMeasureDC Measuring(Dc);
    HDC M = Measuring.Dc();
    Width = TextWidth(M, Text);
    if (ResetBelow) Below = 0;
    // The height comes from a fixed sample and not from the text, so labels in one font are
    // equally high whatever they say.
    Above = TextHeight(M, QStringLiteral("Śj"));
    const Integer LabelMargin = GlobalDrawConfig() ? GlobalDrawConfig()->LabelMargin : 20;
    // The margin is a percentage of the text height, halved for each side: LabelMargin = 20 and a
    // height of 30 give 3, so Above becomes 36 and Width grows by 6. The minimum length is applied
    // after the margins.
    const Integer Margin = RoundCoord(LabelMargin / 100.0 * Above / 2);
    Width += 2 * Margin;
    Above += 2 * Margin;
    Width = std::max(Width, MinLabelLen());
    return Margin;
}

// A height of 16 at scale 4 counts as 4 pixels and fails a minimum of 5. The sign of the scale is
// ignored, and scale 0 passes before it could be divided by. The painting reference context is
// preferred over Dc for measuring.
bool TCustomLabelObject::TextLargeEnough(HDC Dc, double Scale) {
    const Integer Min = GlobalDrawConfig() ? GlobalDrawConfig()->MinScreenTextHeigh : 0;
    const double S = std::fabs(Scale);
    if (S == 0) return true;
    HDC M = DrawState().PaintDC ? DrawState().PaintDC : Dc;
    return TextHeight(M, QStringLiteral("W")) / S >= Min;
}

// Uses the sizes of the last measurement and takes no new one. The first corner is repeated
// because Polyline doesn't close the figure.
void TCustomLabelObject::DrawOutline(HDC Dc) {
    const TRect B = GetLabelBox();
    DrawSegment(Dc, X, Y, X + dX, Y + dY);
    const TPoint P[5] = {{B.Left, B.Top}, {B.Right, B.Top}, {B.Right, B.Bottom}, {B.Left, B.Bottom}, {B.Left, B.Top}};
    Polyline(Dc, P, 5);
}

void TCustomLabelObject::DrawLabel(HDC Dc, double Scale) {
    if (PaintMode == pmMoving || !TextLargeEnough(Dc, Scale)) {
        DrawOutline(Dc);
        return;
    }
    if (StyleHasDot(LabelStyle)) DrawCircle(Dc, X, Y, 2);
    if (StyleHasLeader(LabelStyle)) TLineObject::Paint(Dc, Scale);
    String Text;
    GetLabelText(Text);
    // Must come before GetLabelBox, which works from the Width, Above and Below set here. With
    // Below at 0 the underline runs through E, where the leader ends.
    const Integer Margin = MeasureLabel(Dc, Text, true);
    const TRect B = GetLabelBox();
    if (Dir == ldLeft || Dir == ldRight) {
        TextOutStr(Dc, B.Left + Margin, B.Top + Margin, Text);
        // On screen the underline ends at the box (the export's runs one unit on).
        if (StyleHasUnderline(LabelStyle)) DrawSegment(Dc, B.Left, B.Bottom, B.Right, B.Bottom);
    } else if (Dir == ldUp || Dir == ldDown) {
        // Turned by a quarter, the text starts at the bottom left and reads upwards, so its
        // underline is the box's right edge. Centred directions are measured but get neither text
        // nor underline.
        if (DrawState().DrawFont)
            TextOutRotated(Dc, DrawState().DrawFont, B.Left + Margin, B.Bottom - Margin, Text, std::numbers::pi / 2);
        if (StyleHasUnderline(LabelStyle)) DrawSegment(Dc, B.Right, B.Bottom, B.Right, B.Top);
    }
}

// The condition must stay the same as in DrawLabel; otherwise the area worked out beforehand would
// differ from what is then painted.
void TCustomLabelObject::MeasureForPaint(HDC Dc, double Scale) {
    // As DrawLabel measures: text too small to show is drawn as the outline it has.
    if (PaintMode == pmMoving || !TextLargeEnough(Dc, Scale)) return;
    String Text;
    GetLabelText(Text);
    MeasureLabel(Dc, Text, true);
}

// Unlike DrawLabel, this has no size limit and no outline form, because an export has no screen
// scale. Below is kept as it stands, so a label with a Below has its underline that far from E.
void TCustomLabelObject::ExportLabel(IExportCanvas& Canvas) {
    if (StyleHasDot(LabelStyle)) Canvas.Circle(X, Y, 2);
    if (StyleHasLeader(LabelStyle)) TLineObject::ExportToCanvas(Canvas);
    String Text;
    GetLabelText(Text);
    const Integer Margin = MeasureLabel(nullptr, Text, false);
    const TRect B = GetLabelBox();
    // Takes the margins off again to get the bare text height: Above = 36 with a margin of 3 gives
    // 30.
    const Integer TextH = Above - 2 * Margin;
    switch (Dir) {
    case ldLeft: Canvas.Text(B.Left + Margin, B.Top + Margin, Text, 1, 0, TextH); break;
    case ldRight: Canvas.Text(B.Left + Margin, B.Top + Margin, Text, 3, 0, TextH); break;
    case ldUp: Canvas.Text(B.Left + Margin, B.Bottom - Margin, Text, 3, std::numbers::pi / 2, TextH); break;
    case ldDown: Canvas.Text(B.Left + Margin, B.Bottom - Margin, Text, 1, std::numbers::pi / 2, TextH); break;
    default: break;
    }
    if (!StyleHasUnderline(LabelStyle)) return;
    if (Dir == ldLeft || Dir == ldRight)
        Canvas.LineFromTo(B.Left, B.Bottom, B.Right + 1, B.Bottom);
    else if (Dir == ldUp || Dir == ldDown)
        Canvas.LineFromTo(B.Right, B.Bottom, B.Right, B.Top - 1);
}

void TCustomLabelObject::Paint(HDC Dc, double Scale) {
    TDrawState& St = DrawState();
    const TBrushStyle OldStyle = St.DrawBrush ? St.DrawBrush->Style() : bsSolid;
    const TColor OldBrush = St.DrawBrush ? St.DrawBrush->Color() : 0;
    const TColor OldPen = St.DrawPen ? St.DrawPen->Color() : 0;
    // A clear brush keeps the dot and other closed shapes unfilled while the label is drawn.
    if (St.DrawBrush) {
        St.DrawBrush->SetStyle(bsClear);
        SelectDrawBrush(Dc, St.DrawBrush);
    }
    const int OldMode = SetBkMode(Dc, TRANSPARENT);
    // Puts the shared brush, pen and background mode back on leaving Paint, even through an
    // exception. A host may have changed the colours while drawing the label. The tools are
    // selected again only when something differs.
    struct TRestore {
        HDC Dc;
        int Mode;
        TBrushStyle Style;
        TColor Brush, Pen;
        ~TRestore() {
            TDrawState& St = DrawState();
            SetBkMode(Dc, Mode);
            if (St.DrawBrush && (St.DrawBrush->Style() != Style || St.DrawBrush->Color() != Brush)) {
                St.DrawBrush->SetStyle(Style);
                St.DrawBrush->SetColor(Brush);
                SelectDrawBrush(Dc, St.DrawBrush);
            }
            if (St.DrawPen && St.DrawPen->Color() != Pen) {
                St.DrawPen->SetColor(Pen);
                SelectDrawPen(Dc, St.DrawPen);
            }
        }
    } Restore{Dc, OldMode, OldStyle, OldBrush, OldPen};
    // Drawing comes before the handle check because it measures the text, and a new Width moves
    // the box handle.
    DrawLabel(Dc, Scale);
    TVectPicture* P = GetPicture();
    auto* H = P ? dynamic_cast<TSelector*>(P->GetSelector(2)) : nullptr;
    // The slot may hold another object's selector, so the owner is checked before it is moved.
    if (H && H->Owner == this) {
        const TPoint Q = BoxHandlePoint();
        if (H->X != Q.X || H->Y != Q.Y) {
            const Byte Mode = H->PaintMode;
            // The handle is erased at its old place before its coordinates change, then drawn at
            // the new one in its former mode. Moving it first would leave the old image behind.
            H->PaintMode = pmErased;
            H->Redraw();
            H->X = Q.X;
            H->Y = Q.Y;
            H->PaintMode = Mode;
            H->Redraw();
        }
    }
}

void TCustomLabelObject::GetHint(String& S) { S = HintKindAndPosition(this) + HintLayer(this); }

// Besides the distance this records the nearer part in Part, which DraggingBox and
// ShouldDetachOnMove read later. The leader wins only when strictly nearer, so at E, where both
// distances can be 0, the box is taken.
Integer TCustomLabelObject::DistanceTo(Integer PX, Integer PY) {
    const TRect B = GetLabelBox();
    const Integer Db = DistanceToRect(PX, PY, B.Left, B.Top, B.Right, B.Bottom);
    Part = 2;
    const Integer Dl = LineDistance(PX, PY);
    if (Dl < Db) {
        Part = 1;
        return Dl;
    }
    return Db;
}

bool TCustomLabelObject::TouchesRect(Integer L, Integer T, Integer R, Integer B) {
    const TRect Box = GetLabelBox();
    return LineTouchesRect(L, T, R, B) || BoxOverlapsRect(Box.Left, Box.Top, Box.Right, Box.Bottom, L, T, R, B);
}

// Two opposite corners are enough for the box, since its sides are parallel to the axes.
bool TCustomLabelObject::InsideRect(Integer L, Integer T, Integer R, Integer B) {
    const TRect Box = GetLabelBox();
    return TLineObject::InsideRect(L, T, R, B) && PointInRect(Box.Left, Box.Top, L, T, R, B) &&
           PointInRect(Box.Right, Box.Bottom, L, T, R, B);
}

void TCustomLabelObject::AddToRegion(TUpdateRegion* Region) {
    // A label never keeps dependents.
    while (Dependents->Count() > 0) DetachDependent(DependentAt(0));
    TLineObject::AddToRegion(Region);
    // Without a region the call still drops the dependents. With one, the leader and the box are
    // both added, as the box can lie well away from the line.
    if (!Region) return;
    const TRect B = GetLabelBox();
    Region->AddRect(B.Left, B.Top, B.Right, B.Bottom);
}

// RestoreShape must take the values back in this same order. LabelStyle isn't part of the kept
// shape.
void TCustomLabelObject::KeepShape(TShapeState& S) const {
    TLineObject::KeepShape(S);
    S.Put(Dir);
    S.Put(Width);
    S.Put(Above);
    S.Put(Below);
}

void TCustomLabelObject::RestoreShape(TShapeState& S) {
    TLineObject::RestoreShape(S);
    Dir = Byte(S.GetInt());
    Width = S.GetInt();
    Above = S.GetInt();
    Below = S.GetInt();
}

// Only left and right swap. Vertical and centred labels keep their direction, since their reading
// direction isn't turned by this mirroring.
void TCustomLabelObject::MirrorX(Integer A) {
    TLineObject::MirrorX(A);
    if (Dir == ldLeft)
        Dir = ldRight;
    else if (Dir == ldRight)
        Dir = ldLeft;
}

void TCustomLabelObject::MirrorY(Integer A) {
    TLineObject::MirrorY(A);
    if (Dir == ldUp)
        Dir = ldDown;
    else if (Dir == ldDown)
        Dir = ldUp;
}

void TCustomLabelObject::AttachedNotify(TGraphObject* NewHost) {
    if (!NewHost) return;
    // The present start is passed in, so a host that leaves the point alone causes no move.
    Integer PX = X, PY = Y;
    NewHost->GetLabelAttachPoint(this, PX, PY);
    TLayer* L = NewHost->GetLabelLayer();
    TUpdateRegion R;
    // The old area is collected before the layer or the position changes; afterwards it could no
    // longer be worked out.
    AddToRegion(&R);
    if (L && Layer && L != Layer) {
        Layer->Objects->Delete(this);
        L->Objects->Insert(this);
        Layer = L;
    }
    if (PX != X || PY != Y) {
        // With Part at 2 DragBy could shift only the box end. Clearing it makes the whole label
        // move, so the start lands on the host's attach point. The handles are cleared because
        // they stand at the old place.
        Part = 0;
        DragBy(PX, PY, PX - X, PY - Y);
        if (TVectPicture* P = GetPicture()) P->ClearHandles();
    }
    R.Invalidate(GetPicture(), true);
    Redraw();
}

void TCustomLabelObject::DetachedNotify(TGraphObject* OldHost) {
    const Byte Mode = PaintMode;
    // The label is redrawn as erased before the base handles the detaching, and its mode is put
    // back only after that.
    PaintMode = pmErased;
    Redraw();
    TLineObject::DetachedNotify(OldHost);
    PaintMode = Mode;
}

void TCustomLabelObject::Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) {
    // Each derived class creates its own type before calling down, so an object is made here only
    // when none was passed.
    if (!Dest) Dest = new TCustomLabelObject(X, Y, X + dX, Y + dY);
    TLineObject::Clone(Layers, RefLayer, Dest);
    if (auto* D = dynamic_cast<TCustomLabelObject*>(Dest)) {
        D->Part = 0;
        D->Dir = Dir;
        D->Width = Width;
        D->Above = Above;
        // A copy keeps how it is drawn.
        D->Below = Below;
        D->LabelStyle = LabelStyle;
    }
}

void TCustomLabelObject::EditOnDblClick(TObject*) {
    if (TVectPicture* P = GetPicture()) P->EditLabels(this);
}

// ---- TLabelObject ----

TLabelObject::TLabelObject() { ObjClass = okLabel; }

TLabelObject::TLabelObject(Integer X1, Integer Y1, Integer X2, Integer Y2) : TCustomLabelObject(X1, Y1, X2, Y2) {
    ObjClass = okLabel;
}

void TLabelObject::Load(TObjectStream& S) {
    TCustomLabelObject::Load(S);
    RequireBytes(S, 4);
    RefIndex = S.ReadInteger();
}

void TLabelObject::Load16(TObjectStream& S) {
    // Goes straight to the line's record, as the custom label has no legacy one. The 13 bytes are
    // RefIndex, a direction byte and two sizes; here RefIndex comes first, while the current
    // layout has it last. Below and the style aren't in the record and are set to 0, which means
    // leader and underline.
    TLineObject::Load16(S);
    RequireBytes(S, 13);
    RefIndex = S.ReadInteger();
    Dir = S.ReadByte();
    Width = ReadCoord(S);
    Above = ReadCoord(S);
    Below = 0;
    LabelStyle = 0;
    ObjClass = OwnKind();
    Part = 0;
}

void TLabelObject::Store(TObjectStream& S) {
    // Taken from the host at the moment of storing, so the host's Number must already be right for
    // the picture being written.
    RefIndex = Host ? Host->Number : -1;
    TCustomLabelObject::Store(S);
    S.WriteInteger(RefIndex);
}

void TLabelObject::GetLabelText(String& S) {
    if (Host)
        Host->GetLabelText(S);
    else
        S = QStringLiteral("----");
}

// The host paints the label only when its text will show. While moving, too small or without a
// host, the common code takes over, and a label without a host then reads "----".
void TLabelObject::DrawLabel(HDC Dc, double Scale) {
    if (PaintMode != pmMoving && Host && TextLargeEnough(Dc, Scale)) {
        Host->PaintLabel(Dc, this);
        return;
    }
    TCustomLabelObject::DrawLabel(Dc, Scale);
}

void TLabelObject::MeasureForPaint(HDC Dc, double Scale) {
    if (PaintMode != pmMoving && Host && TextLargeEnough(Dc, Scale)) {
        String Text;
        // The host sizes the label under the same condition as it paints it in DrawLabel. The text
        // it returns isn't needed here.
        Host->SizeLabel(Dc, *this, Text);
        return;
    }
    TCustomLabelObject::MeasureForPaint(Dc, Scale);
}

void TLabelObject::ExportLabel(IExportCanvas& Canvas) {
    if (Host) {
        Host->ExportLabel(Canvas, this);
        return;
    }
    TCustomLabelObject::ExportLabel(Canvas);
}

bool TLabelObject::DraggingBox() const {
    // Not a label dragged along by its moving host: that one moves whole, whatever part the last hit
    // test left.
    if (Part != 2 || PaintMode != pmMoving || (Host && Host->PaintMode == pmMoving)) return false;
    TVectPicture* P = GetPicture();
    // A label in no picture counts as selected alone.
    return !P || P->Selection.size() <= 1;
}

// Moving just the box keeps the host, and so does a move of the host itself. Dragging the leader,
// or the box with two or more objects selected, moves the start away and lets the host go.
bool TLabelObject::ShouldDetachOnMove() {
    if (!Host || Host->PaintMode == pmMoving) return false;
    if (Part == 2) {
        TVectPicture* P = GetPicture();
        if (!P || P->Selection.size() <= 1) return false;
    }
    return true;
}

void TLabelObject::DragBy(Integer PX, Integer PY, Integer DX, Integer DY) {
    // Only the leader's end shifts, so the start stays on the host.
    if (DraggingBox()) {
        dX += DX;
        dY += DY;
        return;
    }
    TCustomLabelObject::DragBy(PX, PY, DX, DY);
}

// Works as DragBy does for the box, but also turns the direction to the new side and refreshes the
// line's data.
void TLabelObject::OffsetBy(Integer PX, Integer PY, Integer DX, Integer DY) {
    if (DraggingBox()) {
        dX += DX;
        dY += DY;
        FixDirection();
        UpdateLineData();
        return;
    }
    TCustomLabelObject::OffsetBy(PX, PY, DX, DY);
}

void TLabelObject::MoveHandle(Integer Index, Integer NewX, Integer NewY, Integer DX, Integer DY, double HandleAngle) {
    // Index -1 moves the leader's end by the given delta, and index 1 is left to the line. Both
    // can change which side the leader points to, so the direction is checked after them.
    if (Index == -1) {
        dX += DX;
        dY += DY;
        FixDirection();
    } else if (Index == 1) {
        TCustomLabelObject::MoveHandle(Index, NewX, NewY, DX, DY, HandleAngle);
        FixDirection();
    } else if (Index == BoxHandleIndex) {
        // The box handle changes only the direction, by the larger offset from E. With E = (100,
        // 50), a handle dragged to (90, 80) gives -10 and 30, hence ldDown. Equal offsets choose
        // left or right.
        const Integer EX = NewX - (X + dX), EY = NewY - (Y + dY);
        if (std::abs(EX) < std::abs(EY))
            Dir = EY < 0 ? ldUp : ldDown;
        else
            Dir = EX < 0 ? ldLeft : ldRight;
    }
}

void TLabelObject::CreateSelectors() {
    TVectPicture* P = GetPicture();
    if (!P) return;
    P->SetSelector(1, new TSelector(this, 1, X, Y, hsSquare));
    const TPoint H = BoxHandlePoint();
    // Slot 2 is where Paint looks for the box handle to keep it beside the box. The slot number
    // and the handle index passed to MoveHandle are different things.
    P->SetSelector(2, new TSelector(this, BoxHandleIndex, H.X, H.Y, hsDiamond));
}

void TLabelObject::MarkSelected() {
    TVectPicture* P = GetPicture();
    if (P) P->DoObjectSelChange(this, true);
    StateFlags |= sfSelected;
    PaintMode = pmSelected;
    if (P) P->Selection.push_back(this);
    // Inside a group the label must move whole, so an earlier hit on the box is forgotten.
    if (OwnerGroup) Part = 0;
    if (Host) Host->DependentSelected(this);
}

void TLabelObject::Unselect() {
    if (TVectPicture* P = GetPicture()) P->DoObjectSelChange(this, false);
    StateFlags &= ~sfSelected;
    PaintMode = pmNormal;
    if (Host) Host->DependentUnselected(this);
}

// Returns true in every case, also when no host was found or there is no picture. An existing host
// is never replaced.
bool TLabelObject::ResolveConnection() {
    if (Host) return true;
    TVectPicture* P = GetPicture();
    if (!P) return true;
    TGraphObject* Found = P->GetConnectedToObject(this, X, Y);
    TGlobalDrawConfig* C = GlobalDrawConfig();
    // A second search is made only if the set distance is smaller than the default: with 5 set and
    // a default of 20, a miss within 5 is tried again within 20.
    if (!Found && C && C->AutoConnectDist < C->DefaultAutoConnectDist) {
        const Integer Saved = C->AutoConnectDist;
        C->AutoConnectDist = C->DefaultAutoConnectDist;
        // The distance is a global setting, so it is put back even if the search throws.
        struct TRestore {
            TGlobalDrawConfig* C;
            Integer V;
            ~TRestore() { C->AutoConnectDist = V; }
        } Restore{C, Saved};
        Found = P->GetConnectedToObject(this, X, Y);
    }
    if (Found && Found != this) SetAttachedTo(Found);
    return true;
}

void TLabelObject::Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) {
    if (!Dest) Dest = new TLabelObject(X, Y, X + dX, Y + dY);
    TCustomLabelObject::Clone(Layers, RefLayer, Dest);
}

// ---- TTextLabelObject ----

TTextLabelObject::TTextLabelObject() { ObjClass = okTextLabel; }

TTextLabelObject::TTextLabelObject(Integer X1, Integer Y1, Integer X2, Integer Y2) : TLabelObject(X1, Y1, X2, Y2) {
    ObjClass = okTextLabel;
}

void TTextLabelObject::Load(TObjectStream& S) {
    TLabelObject::Load(S);
    String Id;
    SplitIdText(ReadCheckedString(S), Id, FText);
    IdStr = Id;
    // The stored width is dropped in favour of the minimum until the text is measured again.
    Width = MinLabelLen();
}

void TTextLabelObject::Load16(TObjectStream& S) {
    TLabelObject::Load16(S);
    RequireBytes(S, 1);
    // The length byte is read once to check that the whole text is there, then the position goes
    // back because ReadShortStr reads that byte itself. A length of 5 needs 5 more bytes after it.
    const int64_t Pos = S.GetPosition();
    RequireBytes(S, int64_t(S.ReadByte()));
    S.SetPosition(Pos);
    String Stored;
    S.ReadShortStr(Stored);
    String Id;
    SplitIdText(Stored, Id, FText);
    IdStr = Id;
    Width = MinLabelLen();
}

void TTextLabelObject::Store(TObjectStream& S) {
    TLabelObject::Store(S);
    S.WriteString(JoinIdText(IdStr, FText));
}

// The old area is invalidated while the old text is in place, and the new area after the change
// and redraw, so a longer or shorter text leaves no remains. An equal text does nothing.
void TTextLabelObject::SetText(const String& Value) {
    if (Value == FText) return;
    TUpdateRegion Old;
    AddToRegion(&Old);
    Old.Invalidate(GetPicture(), true);
    FText = Value;
    Redraw();
    TUpdateRegion New;
    AddToRegion(&New);
    New.Invalidate(GetPicture(), true);
}

void TTextLabelObject::Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) {
    if (!Dest) Dest = new TTextLabelObject(X, Y, X + dX, Y + dY);
    TLabelObject::Clone(Layers, RefLayer, Dest);
    // SetTextValue sets the text without repainting, unlike SetText, and being virtual it needs no
    // cast of Dest.
    if (Dest) Dest->SetTextValue(FText);
}

void TTextLabelObject::EditOnDblClick(TObject*) {
    TTextEditorService* Editor = TextEditorService();
    if (!Editor) return;
    // Results pictures and frozen layers open the text for viewing only.
    const bool ReadOnly = InResultPicture() || (Layer && Layer->Frozen());
    Editor->ShowTextEditor(nullptr, FText, false, ReadOnly, 2048,
                           TSetTextEvent([this, ReadOnly](TObject*, const String& T) {
                               // A read-only view changes nothing, whatever it answers.
                               if (ReadOnly) return;
                               // The answer arrives through a callback holding this label, so the
                               // label must still exist then. The table is told after the text is
                               // set, even if the text came back unchanged.
                               SetText(T);
                               if (ITableEditHooks* Tab = EditedTabHooks()) Tab->ObjectChanged(this);
                           }));
}

// The custom label isn't registered here, as only the two concrete kinds are stored under codes of
// their own.
void RegisterLabelObjects() {
    RegisterStreamClass<TLabelObject>();
    RegisterStreamClass<TTextLabelObject>();
}

// ---- The picture's list of labels ----

void TCustomLabelObject::Unlink() {
    // Leaves the queue first, so that the picture doesn't later try to connect a label that has
    // been unlinked.
    if (TVectPicture* P = GetPicture()) P->UnqueueConnection(this);
    TLineObject::Unlink();
}

void TLabelObject::EndMove() {
    TLineObject::EndMove();
    // Only queued here: ResolveConnection does the search later, when the label has its final
    // place.
    if (TVectPicture* P = GetPicture()) P->QueueConnection(this);
}
