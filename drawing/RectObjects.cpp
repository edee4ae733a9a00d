/*
 * Draws, resizes, hit-tests, loads and stores axis-parallel rectangles, and runs the crop frame on
 * the same geometry. RectHandlePoint places the handles and ResizeRect moves them by the same
 * index, so the two switches must stay in step. A rectangle keeps offsets of either sign, while
 * ClampToPicture turns the crop frame's to positive after an offset and at the end of a move. Both
 * classes work out LongLine again after a resize, and their PaintOutline chooses the drawing
 * routine by it.
 */
#include "drawing/RectObjects.h"

#include "drawing/DrawState.h"
#include "drawing/Geometry.h"
#include "drawing/Layer.h"
#include "drawing/Seams.h"
#include "drawing/Selector.h"
#include "drawing/ShapeSupport.h"
#include "drawing/Undo.h"
#include "drawing/VectPicture.h"
#include "objects/StreamRegistry.h"
#include "platform/windows/Messages.h"
#include "platform/windows/WinApi.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_CLASS(TRectangleObject, TLineObject)
IMPLEMENT_CLASS(TCommandGraphObject, TLineObject)
IMPLEMENT_CLASS(TCropObject0, TCommandGraphObject)
IMPLEMENT_CLASS(TCropObject, TCropObject0)

namespace {
// Zero counts as positive, so a side dragged to 0 still gets a length when squared: SignOf(0) * 40
// is 40.
Integer SignOf(Integer V) { return V < 0 ? -1 : 1; }

// Lengthens the side Pos..Pos+Len to NewLen (at least as long), moving Pos away from the fixed end.
void PushOut(Integer& Pos, Integer& Len, Integer NewLen) {
    // Example: Pos 10, Len 4, NewLen 10 gives Diff 6, so Pos 4 and Len 10, and the end stays at
    // 14. With Len -4 the result is Pos 16 and Len -10, and the end stays at 6.
    const Integer Diff = NewLen - std::abs(Len);
    if (Diff <= 0) return;
    if (Len >= 0) {
        Pos -= Diff;
        Len += Diff;
    } else {
        Pos += Diff;
        Len -= Diff;
    }
}
}  // namespace

bool HandleShiftDown(const TGraphObject* Obj) {
    if (TVectPicture* P = Obj ? Obj->GetPicture() : nullptr) {
        if ((P->UndoList && P->UndoList->Executing) || (P->RedoList && P->RedoList->Executing)) return false;
    }
    // GetKeyState sets the high bit of its signed 16-bit result while the key is down, so a held
    // key reads as negative.
    return GetKeyState(VK_SHIFT) < 0;
}

TPoint RectHandlePoint(Integer Index, Integer X, Integer Y, Integer DX, Integer DY) {
    const Integer HX = RoundCoord(DX / 2.0), HY = RoundCoord(DY / 2.0);
    switch (Index) {
    case 1: return {X, Y};
    case 2: return {X + DX, Y + DY};
    case 3: return {X, Y + DY};
    case 4: return {X + DX, Y};
    case 5: return {X + HX, Y};
    case 6: return {X + HX, Y + DY};
    case 7: return {X, Y + HY};
    default: return {X + DX, Y + HY};
    }
}

void ResizeRect(Integer Index, Integer NewX, Integer NewY, Integer MX, Integer MY, bool Square, Integer& X, Integer& Y,
                Integer& DX, Integer& DY) {
    // Corner handles take the new position and ignore the delta; side handles 5 to 8 take the
    // delta and ignore both the position and Square.
    switch (Index) {
    case 1: {
        // The opposite corner must be saved before X and Y change, as the offsets are measured
        // from it again. Example with Square: box 0, 0, 100, 50 dragged to 20, 10 gives offsets 80
        // and 40; PushOut then moves Y to -30 and DY to 80, still ending at 50.
        const Integer OX = X + DX, OY = Y + DY;
        X = NewX;
        Y = NewY;
        DX = OX - X;
        DY = OY - Y;
        if (Square) {
            if (std::abs(DX) < std::abs(DY))
                PushOut(X, DX, std::abs(DY));
            else
                PushOut(Y, DY, std::abs(DX));
        }
        break;
    }
    case 2:
    case -1:
        DX = NewX - X;
        DY = NewY - Y;
        if (Square) {
            // X, Y is the fixed corner here, so the offsets can grow to the longer side without
            // PushOut.
            const Integer M = std::max(std::abs(DX), std::abs(DY));
            DX = SignOf(DX) * M;
            DY = SignOf(DY) * M;
        }
        break;
    case 3: {
        // Mixed corner: X is dragged but Y is fixed, so widening goes through PushOut while DY is
        // simply set. Handle 4 does the same with the axes exchanged.
        const Integer Right = X + DX;
        X = NewX;
        DX = Right - X;
        DY = NewY - Y;
        if (Square) {
            if (std::abs(DY) < std::abs(DX))
                DY = SignOf(DY) * std::abs(DX);
            else
                PushOut(X, DX, std::abs(DY));
        }
        break;
    }
    case 4: {
        const Integer Bottom = Y + DY;
        Y = NewY;
        DY = Bottom - Y;
        DX = NewX - X;
        if (Square) {
            if (std::abs(DY) < std::abs(DX))
                PushOut(Y, DY, std::abs(DX));
            else
                DX = SignOf(DX) * std::abs(DY);
        }
        break;
    }
    case 5:
        // Start and length change by opposite amounts to hold the far edge: Y 10, DY 40 and MY 5
        // give 15 and 35, still ending at 50.
        Y += MY;
        DY -= MY;
        break;
    case 6: DY += MY; break;
    case 7:
        X += MX;
        DX -= MX;
        break;
    case 8: DX += MX; break;
    default: break;
    }
}

// ---- TRectangleObject ----

TRectangleObject::TRectangleObject() { ObjClass = okRectangle; }

TRectangleObject::TRectangleObject(Integer X1, Integer Y1, Integer X2, Integer Y2) : TLineObject(X1, Y1, X2, Y2) {
    // A virtual KindFor called here would not reach a derived override, so a derived class with
    // another kind sets ObjClass in its own constructor.
    ObjClass = okRectangle;
}

void TRectangleObject::Load(TObjectStream& S) {
    TLineObject::Load(S);
    Filled = TRecordFields(S, 1).Bool();
    // The kind is derived from the flag through the virtual KindFor, so a derived class gets its
    // own kind byte.
    ObjClass = KindFor(Filled);
}

// The results layout holds the line's record only; the object keeps the kind of its class (outline).
void TRectangleObject::LoadEx(TObjectStream& S) {
    TLineObject::LoadEx(S);
    Filled = false;
    ObjClass = KindFor(false);
}

void TRectangleObject::Load16(TObjectStream& S) {
    TLineObject::Load16(S);
    Filled = false;
    ObjClass = KindFor(false);
}

void TRectangleObject::Store(TObjectStream& S) {
    TLineObject::Store(S);
    S.WriteBoolean(Filled);
}

void TRectangleObject::SetFilled(bool Value) {
    if (Value == Filled) return;
    TLineObject::SetFilled(Value);
    // Must follow the base call, because the kind is taken from the Filled field and not from
    // Value.
    ObjClass = KindFor(Filled);
}

void TRectangleObject::PaintOutline(HDC Dc) {
    if (LongLine)
        DrawRectInQuarters(Dc, X, Y, dX, dY);
    else
        DrawRectOutline(Dc, X, Y, dX, dY);
}

void TRectangleObject::Paint(HDC Dc, double) {
    if (Filled) {
        const TPoint P[4] = {{X, Y}, {X + dX, Y}, {X + dX, Y + dY}, {X, Y + dY}};
        Polygon(Dc, P, 4);
    } else {
        PaintOutline(Dc);
    }
}

void TRectangleObject::TransformedCorners(Integer DX, Integer DY, double Cos, double Sin, TPoint* P) const {
    const TPoint C[4] = {{X, Y}, {X + dX, Y}, {X + dX, Y + dY}, {X, Y + dY}};
    // Each corner is turned, rounded and only then shifted. With Cos 0 and Sin 1, corner 10, 0
    // becomes DX, DY - 10.
    for (int I = 0; I < 4; ++I)
        P[I] = TPoint{DX + RoundCoord(C[I].X * Cos + C[I].Y * Sin), DY + RoundCoord(C[I].Y * Cos - C[I].X * Sin)};
}

void TRectangleObject::PaintTransformed(HDC Dc, double, Integer DX, Integer DY, double Cos, double Sin) {
    TPoint P[5];
    TransformedCorners(DX, DY, Cos, Sin, P);
    // Polyline does not close its figure, so the first corner is repeated; Polygon closes by
    // itself and takes four points.
    P[4] = P[0];
    if (Filled)
        Polygon(Dc, P, 4);
    else
        Polyline(Dc, P, 5);
}

void TRectangleObject::ExportToCanvas(IExportCanvas& Canvas) {
    if (Filled)
        Canvas.FilledRectangle(X, Y, dX, dY);
    else
        Canvas.RectangleOutline(X, Y, dX, dY);
}

void TRectangleObject::GetHint(String& S) {
    S = HintKindAndPosition(this) + QStringLiteral("  dX=") + HintNumber(dX) + QStringLiteral("  dY=") +
        HintNumber(-double(dY)) + HintLayer(this);
}

void TRectangleObject::CreateSelectors() {
    TVectPicture* P = GetPicture();
    if (!P) return;
    for (Integer I = 1; I <= 8; ++I) {
        const TPoint H = RectHandlePoint(I, X, Y, dX, dY);
        P->SetSelector(I, new TSelector(this, I, H.X, H.Y, hsSquare));
    }
}

void TRectangleObject::MoveHandle(Integer Index, Integer NewX, Integer NewY, Integer DX, Integer DY, double) {
    ResizeRect(Index, NewX, NewY, DX, DY, HandleShiftDown(this), X, Y, dX, dY);
    LongLine = std::abs(dX) > 5000 || std::abs(dY) > 5000;
}

Integer TRectangleObject::DistanceTo(Integer PX, Integer PY) {
    return DistanceToInsetRectOutline(PX, PY, X, Y, X + dX, Y + dY);
}

bool TRectangleObject::TouchesRect(Integer L, Integer T, Integer R, Integer B) {
    return BoxTouchesRect(X, Y, X + dX, Y + dY, L, T, R, B);
}

TGraphObject* TRectangleObject::GetAttachPoint(TGraphObject*, Integer& PX, Integer& PY) {
    NearestPointOnRect(PX, PY, X, Y, X + dX, Y + dY);
    return DrawState().DefaultConnectionPoint;
}

void TRectangleObject::Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) {
    // A derived class can pass in an object it has already made; a plain rectangle is created only
    // when Dest is null. The constructor takes two corners, not offsets.
    if (!Dest) Dest = new TRectangleObject(X, Y, X + dX, Y + dY);
    TLineObject::Clone(Layers, RefLayer, Dest);
}

// ---- TCropObject0 ----

TCropObject0::TCropObject0(Integer X1, Integer Y1, Integer X2, Integer Y2, TGraphObject* APictureObject, bool ABeep)
    : TCommandGraphObject(X1, Y1, X2, Y2), PictureObject(APictureObject), Beep(ABeep) {
    ObjClass = okCropFrame;
}

TCropObject0::~TCropObject0() = default;

TRect TCropObject0::PictureBox() const {
    auto* R = dynamic_cast<TLineObject*>(PictureObject);
    // A null PictureObject also fails the cast. The width of this box is 1073741824, which still
    // fits a 32-bit Integer when ClampToPicture subtracts its edges.
    if (!R) return TRect(-536870912, -536870912, 536870912, 536870912);
    return TRect(std::min(R->X, R->X + R->dX), std::min(R->Y, R->Y + R->dY), std::max(R->X, R->X + R->dX),
                 std::max(R->Y, R->Y + R->dY));
}

void TCropObject0::ClampToPicture() {
    // Turns a negative side round without moving the frame: X 100, dX -30 becomes X 70, dX 30.
    if (dX < 0) {
        const Integer D = dX;
        dX = -dX;
        SetX(X + D);
    }
    if (dY < 0) {
        const Integer D = dY;
        dY = -dY;
        SetY(Y + D);
    }
    dX = std::max(dX, 1);
    dY = std::max(dY, 1);
    const TRect Box = PictureBox();
    // Remembered after the sign and minimum-size steps, so those alone do not sound the beep.
    const Integer OX = X, OY = Y, ODX = dX, ODY = dY;
    // Size is limited before position; otherwise pulling the frame in from the right could push it
    // past the left edge. In a box 0 to 100, X 80 and dX 30 end as X 70, while dX 150 is cut to
    // 100 and X becomes 0.
    dX = std::min(dX, Box.Right - Box.Left);
    dY = std::min(dY, Box.Bottom - Box.Top);
    if (X < Box.Left) SetX(Box.Left);
    if (Y < Box.Top) SetY(Box.Top);
    if (X + dX > Box.Right) SetX(Box.Right - dX);
    if (Y + dY > Box.Bottom) SetY(Box.Bottom - dY);
    LongLine = dX > 5000 || dY > 5000;
    if (Beep && (OX != X || OY != Y || ODX != dX || ODY != dY)) MessageBeep(0);
}

void TCropObject0::Paint(HDC Dc, double) {
    TDrawState& St = DrawState();
    // Wiping (background colour) and the moving outline (XOR) keep the pen their mode prepared: a red
    // pen would leave the frame on the screen.
    if (PaintMode == pmErased || PaintMode == pmMoving) {
        PaintOutline(Dc);
        return;
    }
    // Brush and pen are shared through DrawState and stay red after this call, hence the reset of
    // LastPaintMode below.
    if (St.DrawBrush) {
        St.DrawBrush->SetColor(TColor(0x0000FF));
        SelectDrawBrush(Dc, St.DrawBrush);
    }
    if (St.DrawPen) {
        St.DrawPen->SetColor(TColor(0x0000FF));
        SelectDrawPen(Dc, St.DrawPen);
    }
    // The layer's preparation runs again for the next object.
    St.LastPaintMode = -1;
    PaintOutline(Dc);
}

void TCropObject0::PaintOutline(HDC Dc) {
    if (LongLine)
        DrawRectInQuarters(Dc, X, Y, dX, dY);
    else
        DrawRectOutline(Dc, X, Y, dX, dY);
}

void TCropObject0::CreateSelectors() {
    TVectPicture* P = GetPicture();
    if (!P) return;
    TLayer* S = P->SelectionLayer;
    const bool WasVisible = S->Visible();
    S->SetVisible(false);
    // Restores the layer's visibility on every way out, an exception included, and only after the
    // handles have been given their hidden style.
    struct TRestore {
        TLayer* S;
        bool V;
        ~TRestore() { S->SetVisible(V); }
    } Restore{S, WasVisible};
    for (Integer I = 1; I <= 8; ++I) {
        const TPoint H = RectHandlePoint(I, X, Y, dX, dY);
        P->SetSelector(I, new TSelector(this, I, H.X, H.Y, hsSquare));
    }
    for (Integer I = 1; I <= 8; ++I)
        if (TGraphObject* H = P->GetSelector(I)) H->SetStyleValue(hsHidden);
}

Integer TCropObject0::DistanceTo(Integer PX, Integer PY) { return DistanceToRect(PX, PY, X, Y, X + dX, Y + dY); }

void TCropObject0::MoveHandle(Integer Index, Integer NewX, Integer NewY, Integer DX, Integer DY, double) {
    ResizeRect(Index, NewX, NewY, DX, DY, HandleShiftDown(this), X, Y, dX, dY);
    LongLine = std::abs(dX) > 5000 || std::abs(dY) > 5000;
    // During a drag the edges are limited but the signs are left alone: dX or dY may be negative
    // or 0 until EndMove calls ClampToPicture.
    const TRect Box = PictureBox();
    X = std::clamp(X, Box.Left, Box.Right);
    dX = std::clamp(X + dX, Box.Left, Box.Right) - X;
    Y = std::clamp(Y, Box.Top, Box.Bottom);
    dY = std::clamp(Y + dY, Box.Top, Box.Bottom) - Y;
}

void TCropObject0::OffsetBy(Integer PX, Integer PY, Integer DX, Integer DY) {
    // Move first, clamp second: a frame that fits the picture stops at its edge with its size
    // unchanged.
    TCommandGraphObject::OffsetBy(PX, PY, DX, DY);
    ClampToPicture();
}

void TCropObject0::EndMove() {
    TCommandGraphObject::EndMove();
    ClampToPicture();
}

void RegisterRectObjects() { RegisterStreamClass<TRectangleObject>(); }
