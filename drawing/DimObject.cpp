/*
 * Calculates, draws, stores and edits a dimension from its kind, end points, LineDist, TextPos and
 * the last measured text size. Lines, Ticks and TextBox derive the rest on request, and painting,
 * export, handles and hit tests go through them, so a change there reaches all these uses. TextBox
 * fits the text only after MeasureText, which painting and export therefore call first; handles
 * and hit tests work with the sizes left from then.
 */
#include "drawing/DimObject.h"

#include "drawing/DrawAttrs.h"
#include "drawing/Geometry.h"
#include "drawing/KotaObjects.h"
#include "drawing/Layer.h"
#include "drawing/MiscObjectsStrings.h"
#include "drawing/Selector.h"
#include "drawing/ShapeSupport.h"
#include "drawing/Seams.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "objects/ObjStream.h"
#include "objects/StreamRegistry.h"
#include "platform/core/StringTable.h"
#include "platform/core/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

IMPLEMENT_CLASS(TDimObject, TLineObject)

namespace {
Integer DimOver() { return GlobalDrawConfig() ? GlobalDrawConfig()->DimOver : 3; }
Integer DimTextDist() { return GlobalDrawConfig() ? GlobalDrawConfig()->DimTextDist : 20; }
Integer Half(double V) { return RoundCoord(V / 2); }

void Handle(TGraphObject* Owner, Integer Position, Integer Index, Integer HX, Integer HY, Integer Shape) {
    if (TVectPicture* P = Owner->GetPicture()) P->SetSelector(Position, new TSelector(Owner, Index, HX, HY, Shape));
}
}  // namespace

TDimObject::TDimObject() { ObjClass = Kind; }

TDimObject::TDimObject(Integer X1, Integer Y1, Integer X2, Integer Y2, Byte AKind) : TLineObject(X1, Y1, X2, Y2) {
    Kind = AKind;
    ObjClass = AKind;
    LineDist = GlobalDrawConfig() ? GlobalDrawConfig()->DimLineDist : 0;
    TextPos = 1;
    TextWidth = GlobalDrawConfig() ? GlobalDrawConfig()->MinLabelLen : 20;
    TextHeight = 3;
}

// ---- Records ----

void TDimObject::LoadOwn(TObjectStream& S) {
    // 1 + 4 + 1 + 4 + 4 bytes, checked at once so that a cut record throws before a field of this
    // class changes.
    RequireBytes(S, 14);
    Kind = S.ReadByte();
    ObjClass = Kind;
    LineDist = ReadCoord(S);
    TextPos = S.ReadByte();
    TextWidth = ReadCoord(S);
    TextHeight = ReadCoord(S);
}

// Order and widths must match LoadOwn, whose 14-byte check has to grow with any new field.
void TDimObject::StoreOwn(TObjectStream& S) {
    S.WriteByte(Kind);
    S.WriteInteger(LineDist);
    S.WriteByte(TextPos);
    S.WriteInteger(TextWidth);
    S.WriteInteger(TextHeight);
}

void TDimObject::Load(TObjectStream& S) {
    TLineObject::Load(S);
    LoadOwn(S);
}
void TDimObject::LoadEx(TObjectStream& S) {
    TLineObject::LoadEx(S);
    LoadOwn(S);
}
void TDimObject::Load16(TObjectStream& S) {
    TLineObject::Load16(S);
    LoadOwn(S);
}
void TDimObject::Store(TObjectStream& S) {
    TLineObject::Store(S);
    StoreOwn(S);
}
void TDimObject::StoreEx(TObjectStream& S) {
    TLineObject::StoreEx(S);
    StoreOwn(S);
}

// ---- Geometry ----

void TDimObject::GetText(String& S) {
    switch (Kind) {
    // Coordinates count hundredths of the shown unit: a dX of -1250 gives 12.50. The conversion to
    // double comes before abs, which would overflow for the lowest integer.
    case okDimHorizontal: S = FloatToStrF(std::abs(double(dX)) / 100, ffFixed, 15, 2); break;
    case okDimVertical: S = FloatToStrF(std::abs(double(dY)) / 100, ffFixed, 15, 2); break;
    default: S = QStringLiteral("????"); break;
    }
}

Integer TDimObject::LinePos() const { return Kind == okDimVertical ? X + LineDist : Y + LineDist; }

// Out needs room for three segments. The result is the number filled in, and 0 makes the callers
// leave out the ticks as well.
Integer TDimObject::Lines(TSegment* Out) const {
    const Integer O = DimOver(), L = LinePos();
    if (Kind == okDimHorizontal) {
        // Runs from the point to DimOver past the dimension line. With Y = 100 and DimOver 3 it
        // ends at 153 for LineDist 50 and at 47 for LineDist -50.
        Out[0] = {X, Y, X, LineDist >= 1 ? L + O : L - O};
        // The second point can lie at another height, even beyond the dimension line, so its own
        // coordinate decides the direction instead of the sign of LineDist.
        Out[1] = {X + dX, Y + dY, X + dX, Y + dY < L ? L + O : L - O};
        Out[2] = dX >= 1 ? TSegment{X - O, L, X + dX + O, L} : TSegment{X + O, L, X + dX - O, L};
        return 3;
    }
    if (Kind == okDimVertical) {
        Out[0] = {X, Y, LineDist >= 1 ? L + O : L - O, Y};
        Out[1] = {X + dX, Y + dY, X + dX < L ? L + O : L - O, Y + dY};
        Out[2] = dY >= 1 ? TSegment{L, Y - O, L, Y + dY + O} : TSegment{L, Y + O, L, Y + dY - O};
        return 3;
    }
    return 0;
}

// Diagonals through the crossings with the extension lines. The kind without lines is not tested
// here, so call this only when Lines returned segments.
void TDimObject::Ticks(TSegment* Out) const {
    const Integer O = DimOver(), L = LinePos();
    if (Kind == okDimVertical) {
        Out[0] = {L - O, Y - O, L + O, Y + O};
        Out[1] = {L - O, Y + dY - O, L + O, Y + dY + O};
    } else {
        Out[0] = {X - O, L - O, X + O, L + O};
        Out[1] = {X + dX - O, L - O, X + dX + O, L + O};
    }
}

// Places 1 and 2 run along the dimension line, 3 and 4 across it, so which pair is turned depends
// on the kind.
bool TDimObject::TextTurned() const {
    if (Kind == okDimVertical) return TextPos != 3 && TextPos != 4;
    return Kind == okDimHorizontal && (TextPos == 3 || TextPos == 4);
}

TRect TDimObject::TextBox() const {
    const Integer D = DimTextDist(), W = TextWidth, H = TextHeight, L = LinePos();
    // DimTextDist is a percentage of the text height. With D = 20 and H = 10 the offsets are 12
    // and 2: a box starting 12 before the line and 10 deep leaves the same gap of 2 as one
    // starting 2 after it.
    const Integer G1 = RoundCoord((D + 100) / 100.0 * H), G0 = RoundCoord(D / 100.0 * H);
    TRect B;
    if (Kind == okDimVertical) {
        switch (TextPos) {
        case 2:
            B.Left = L + G0;
            // Centred on the span: Y = 0, dY = 100 and W = 40 give Bottom 70 and Top 30. The sum
            // is made in double so that it cannot overflow.
            B.Bottom = Y + Half(double(dY) + W);
            B.Right = B.Left + H;
            B.Top = B.Bottom - W;
            break;
        case 3:
            B.Right = L - G0;
            B.Bottom = Y + Half(double(dY) + H);
            B.Left = B.Right - W;
            B.Top = B.Bottom - H;
            break;
        case 4:
            B.Left = L + G0;
            B.Bottom = Y + Half(double(dY) + H);
            B.Right = B.Left + W;
            B.Top = B.Bottom - H;
            break;
        default:
            B.Left = L - G1;
            B.Bottom = Y + Half(double(dY) + W);
            B.Right = B.Left + H;
            B.Top = B.Bottom - W;
            break;
        }
        return B;
    }
    // Kind 85, and the text-only kind placed as a horizontal dimension's text.
    switch (Kind == okDimHorizontal ? TextPos : (TextPos == 2 ? 2 : 1)) {
    case 2:
        B.Left = X + Half(double(dX) - W);
        B.Top = L + G0;
        B.Right = B.Left + W;
        B.Bottom = B.Top + H;
        break;
    case 3:
        B.Left = X + Half(double(dX) - H);
        B.Bottom = L - G0;
        B.Right = B.Left + H;
        B.Top = B.Bottom - W;
        break;
    case 4:
        B.Left = X + Half(double(dX) - H);
        B.Top = L + G0;
        B.Right = B.Left + H;
        B.Bottom = B.Top + W;
        break;
    default:
        B.Left = X + Half(double(dX) - W);
        B.Top = L - G1;
        B.Right = B.Left + W;
        B.Bottom = B.Top + H;
        break;
    }
    return B;
}

void TDimObject::MeasureText(HDC Dc) {
    // The reference context wins over the one drawn to, so the sizes follow it and not the output
    // device. With neither, the earlier sizes stay.
    HDC M = DrawState().PaintDC ? DrawState().PaintDC : Dc;
    if (!M) return;
    String T;
    GetText(T);
    TextWidth = ::TextWidth(M, T);
    TextHeight = ::TextHeight(M, QStringLiteral("Śj"));
}

// ---- Painting and export ----

void TDimObject::Paint(HDC Dc, double Scale) { PaintPlaced(Dc, Scale, 0, 0, 1, 0, false); }

void TDimObject::PaintTransformed(HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin) {
    PaintPlaced(Dc, Scale, DX, DY, Cos, Sin, true);
}

// Inside a block every point takes the block's offset and turn, and the text turns with it.
void TDimObject::PaintPlaced(HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin, bool Moved) {
    auto At = [&](Integer PX, Integer PY) { return Moved ? TransformPoint(PX, PY, DX, DY, Cos, Sin) : TPoint{PX, PY}; };
    auto Segment = [&](const TSegment& K) {
        const TPoint A = At(K.X1, K.Y1), B = At(K.X2, K.Y2);
        DrawSegment(Dc, A.X, A.Y, B.X, B.Y);
    };
    MeasureText(Dc);
    TSegment S[3];
    const Integer N = Lines(S);
    for (Integer I = 0; I < N; ++I) Segment(S[I]);
    // When the text would be too small to read, the ticks are left out with it and only the lines
    // remain.
    if (!TextLegibleAt(Dc, Scale)) return;
    const TRect B = TextBox();
    // During a move a frame stands for the text, drawn corner by corner because a turned block
    // turns the box too.
    if (PaintMode == pmMoving) {
        TPoint P[5] = {At(B.Left, B.Top), At(B.Right, B.Top), At(B.Right, B.Bottom), At(B.Left, B.Bottom), At(B.Left, B.Top)};
        Polyline(Dc, P, 5);
        return;
    }
    const int OldBk = SetBkMode(Dc, TRANSPARENT);
    if (N > 0) {
        TSegment T[2];
        Ticks(T);
        for (const TSegment& K : T) Segment(K);
    }
    String Text;
    GetText(Text);
    const double Turn = Moved ? std::atan2(Sin, Cos) : 0;
    if (TextTurned()) {
        // Text turned by pi/2 runs upwards, so it starts at the lower left corner of the box. The
        // turn of the block is added to the quarter turn.
        const TPoint P = At(B.Left, B.Bottom);
        if (DrawState().DrawFont) TextOutRotated(Dc, DrawState().DrawFont, P.X, P.Y, Text, Turn + std::numbers::pi / 2);
    } else if (Moved && Turn != 0) {
        const TPoint P = At(B.Left, B.Top);
        if (DrawState().DrawFont) TextOutRotated(Dc, DrawState().DrawFont, P.X, P.Y, Text, Turn);
    } else {
        const TPoint P = At(B.Left, B.Top);
        TextOutStr(Dc, P.X, P.Y, Text);
    }
    SetBkMode(Dc, OldBk);
}

void TDimObject::ExportToCanvas(IExportCanvas& Canvas) {
    MeasureText(nullptr);
    TSegment S[3];
    const Integer N = Lines(S);
    for (Integer I = 0; I < N; ++I) Canvas.LineFromTo(S[I].X1, S[I].Y1, S[I].X2, S[I].Y2);
    if (N > 0) {
        TSegment T[2];
        Ticks(T);
        for (const TSegment& K : T) Canvas.LineFromTo(K.X1, K.Y1, K.X2, K.Y2);
    }
    struct TAlign {
        Integer H, V;
    };
    // By kind and text place: 85/1..4, 86/1..4.
    static constexpr TAlign Horizontal[4] = {{2, 3}, {2, 1}, {1, 2}, {3, 2}};
    static constexpr TAlign Vertical[4] = {{1, 2}, {3, 2}, {2, 3}, {2, 1}};
    // Keeps the table index in range and agrees with TextBox, whose default branch is also place
    // 1.
    const Integer Pos = TextPos >= 1 && TextPos <= 4 ? TextPos : 1;
    const TAlign A = Kind == okDimVertical ? Vertical[Pos - 1] : Horizontal[(Kind == okDimHorizontal ? Pos : 1) - 1];
    const TRect B = TextBox();
    String Text;
    GetText(Text);
    if (TextTurned())
        Canvas.TextBox(A.H, A.V, B.Left, B.Bottom, TextWidth, TextHeight, std::numbers::pi / 2, Text);
    else
        Canvas.TextBox(A.H, A.V, B.Left, B.Top, TextWidth, TextHeight, 0, Text);
}

// ---- Handles and editing ----

void TDimObject::CreateSelectors() {
    TLineObject::CreateSelectors();
    if (Kind != okDimHorizontal && Kind != okDimVertical) return;
    const Integer L = LinePos();
    if (Kind == okDimHorizontal)
        Handle(this, 3, 3, X + Half(dX), L, hsSquare);
    else
        Handle(this, 3, 3, L, Y + Half(dY), hsSquare);
    const Integer Sz = GlobalDrawConfig() ? GlobalDrawConfig()->SelectorSize : 4;
    const TRect B = TextBox();
    const Integer MidX = Half(double(B.Left) + B.Right), MidY = Half(double(B.Top) + B.Bottom);
    TPoint P;
    // The handle stands SelectorSize beyond one end of the text. For text across the line this is
    // the end away from the line.
    if (Kind == okDimHorizontal) {
        if (TextPos == 3)
            P = TPoint{MidX, B.Top - Sz};
        else if (TextPos == 4)
            P = TPoint{MidX, B.Bottom + Sz};
        else
            P = TPoint{B.Right + Sz, MidY};
    } else {
        if (TextPos == 3)
            P = TPoint{B.Left - Sz, MidY};
        else if (TextPos == 4)
            P = TPoint{B.Right + Sz, MidY};
        else
            P = TPoint{MidX, B.Top - Sz};
    }
    Handle(this, 4, DimTextHandle, P.X, P.Y, hsDiamond);
}

void TDimObject::MoveHandle(Integer Index, Integer HX, Integer HY, Integer DX, Integer DY, double HandleAngle) {
    const bool Vertical = Kind == okDimVertical;
    switch (Index) {
    case 1:
        // LineDist counts from the first point, so the opposite step keeps the dimension line in
        // place: with Y = 100, LineDist = 50 and DY = 10 the line stays at 110 + 40 = 150.
        LineDist -= Vertical ? DX : DY;
        TLineObject::MoveHandle(Index, HX, HY, DX, DY, HandleAngle);
        break;
    case 3: LineDist += Vertical ? DX : DY; break;
    case DimTextHandle: {
        // The pointer's side of the line and its distance choose the place. With L = 200 and
        // TextWidth = 40, 150 gives 3, 180 gives 1, 220 gives 2 and 250 gives 4; exactly on the
        // line counts as 2.
        const Integer L = LinePos(), P = Vertical ? HX : HY;
        if (P < L)
            TextPos = P < L - TextWidth ? 3 : 1;
        else
            TextPos = P > L + TextWidth ? 4 : 2;
        break;
    }
    default: TLineObject::MoveHandle(Index, HX, HY, DX, DY, HandleAngle); break;
    }
}

// RestoreShape must take the values back in this order, after those of the base class. Kind is not
// kept, as no edit here changes it.
void TDimObject::KeepShape(TShapeState& S) const {
    TLineObject::KeepShape(S);
    S.Put(LineDist);
    S.Put(TextPos);
    S.Put(TextWidth);
    S.Put(TextHeight);
}

void TDimObject::RestoreShape(TShapeState& S) {
    TLineObject::RestoreShape(S);
    LineDist = S.GetInt();
    TextPos = Byte(S.GetInt());
    TextWidth = S.GetInt();
    TextHeight = S.GetInt();
}

// The line moves to the other side of its point and the text goes with it: 1 changes with 2, 3
// with 4. Two calls restore the first state.
void TDimObject::SwapSides() {
    LineDist = -LineDist;
    static constexpr Byte Swap[5] = {0, 2, 1, 4, 3};
    if (TextPos >= 1 && TextPos <= 4) TextPos = Swap[TextPos];
}

// Only a vertical dimension measures LineDist along X; for the others the mirrored points are
// enough.
void TDimObject::MirrorX(Integer A) {
    TLineObject::MirrorX(A);
    if (Kind == okDimVertical) SwapSides();
}

void TDimObject::MirrorY(Integer A) {
    TLineObject::MirrorY(A);
    if (Kind == okDimHorizontal) SwapSides();
}

void TDimObject::GetHint(String& S) {
    String T;
    GetText(T);
    S = EditorServices().KindCaption(ObjClass) + QStringLiteral(" L = ") + T + LoadStr(10118) + QStringLiteral("  ") +
        LoadStr(10408) + QStringLiteral(": ") + GetLayerName();
}

void TDimObject::Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) {
    // A caller may pass a ready object, which then only receives the fields; otherwise the new one
    // is handed back through Dest.
    if (!Dest) Dest = new TDimObject(X, Y, X + dX, Y + dY, Kind);
    if (auto* D = dynamic_cast<TDimObject*>(Dest)) {
        D->Kind = Kind;
        D->TextPos = TextPos;
        D->TextWidth = TextWidth;
        D->TextHeight = TextHeight;
        D->LineDist = LineDist;
    }
    TLineObject::Clone(Layers, RefLayer, Dest);
}

// ---- Hit tests ----

Integer TDimObject::DistanceTo(Integer PX, Integer PY) {
    TSegment S[3];
    const Integer N = Lines(S);
    const TRect B = TextBox();
    Integer D = DistanceToRect(PX, PY, B.Left, B.Top, B.Right, B.Bottom);
    for (Integer I = 0; I < N; ++I) D = std::min(D, DistanceToSegment(PX, PY, S[I].X1, S[I].Y1, S[I].X2, S[I].Y2));
    return D;
}

// The segments are parallel to the axes, so each one equals its bounding box and the box test is
// exact for them.
bool TDimObject::TouchesRect(Integer L, Integer T, Integer R, Integer B) {
    TSegment S[3];
    const Integer N = Lines(S);
    for (Integer I = 0; I < N; ++I)
        if (BoxOverlapsRect(S[I].X1, S[I].Y1, S[I].X2, S[I].Y2, L, T, R, B)) return true;
    const TRect Bx = TextBox();
    return BoxOverlapsRect(Bx.Left, Bx.Top, Bx.Right, Bx.Bottom, L, T, R, B);
}

void TDimObject::AddToRegion(TUpdateRegion* Region) {
    if (Region) {
        TSegment S[3];
        const Integer N = Lines(S);
        for (Integer I = 0; I < N; ++I) Region->AddRect(S[I].X1, S[I].Y1, S[I].X2, S[I].Y2);
        const TRect B = TextBox();
        Region->AddRect(B.Left, B.Top, B.Right, B.Bottom);
    }
    TGraphObject::AddToRegion(Region);
}

// Has to run before a dimension is read from a stream, which finds the class through this
// registration.
void RegisterDimObjects() {
    RegisterMiscObjectStrings();
    RegisterStreamClass<TDimObject>();
}
