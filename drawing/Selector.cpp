/*
 * Draws a selection handle, hit-tests it and turns a drag into a change of the object it belongs
 * to. Paint works out HalfSize from the scale, and TouchesRect and AddToRegion reuse it, so both
 * answer for the handle as last painted (0 before that). DragBy passes the handle's Index to the
 * owner's MoveHandle and then shifts the handle itself. The picture's HotObject is cleared when
 * the handle it points to is unlinked or destroyed.
 */
#include "drawing/Selector.h"

#include "drawing/DrawState.h"
#include "drawing/Geometry.h"
#include "drawing/Layer.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"

#include <cmath>

IMPLEMENT_CLASS(TSelector, TGraphObject)

TSelector::TSelector(TGraphObject* AOwner, Integer AIndex, Integer AX, Integer AY, Integer Shape)
    : TGraphObject(AX, AY), Owner(AOwner), Index(AIndex) {
    ObjClass = okSelector;
    SetStyleValue(Shape);
}

TSelector::~TSelector() { ClearHot(); }

void TSelector::ClearHot() {
    if (TVectPicture* P = GetPicture())
        if (P->HotObject == this) P->HotObject = nullptr;
}

void TSelector::Unlink() {
    // ClearHot goes first because it finds the picture through GetPicture, which the base call may
    // cut off.
    ClearHot();
    TGraphObject::Unlink();
}

TPoint TSelector::GetAnchorPoint() const {
    auto* Curve = dynamic_cast<IPointOwner*>(Owner);
    if (!Curve) return TPoint{X, Y};
    // A multiple of 3 is its own anchor, any other index is lowered by 2: 6 stays 6, 5 gives 3.
    Integer K = Index % 3 != 0 ? Index - 2 : Index;
    TPoint P = Curve->RelativePoint(K);
    return TPoint{P.X + Owner->X, P.Y + Owner->Y};
}

void TSelector::Paint(HDC Dc, double Scale) {
    if ((Layer && !Layer->Visible()) || Style == hsHidden) return;
    // Scale may be negative. Its size is world units per pixel, so the handle keeps about the same
    // size on screen at any zoom.
    const double S = std::fabs(Scale);
    const TGlobalDrawConfig* C = GlobalDrawConfig();
    HalfSize = Integer(S * (C ? C->SelectorSize : 4));
    if (HalfSize < 1) HalfSize = 1;
    // Truncation can leave the handle under 8 pixels wide: at S = 1.3 and size 4, 5.2 becomes 5,
    // 10 / 1.3 is 7.7 pixels, and HalfSize grows to 6. The S > 0 test keeps the division off zero.
    if (S > 0 && 2.0 * HalfSize / S < 8) ++HalfSize;
    TDrawState& St = DrawState();
    if (St.DrawPen && St.DrawBrush) {
        St.DrawPen->SetWidth(0);
        St.DrawPen->SetStyle(psSolid);
        if (PaintMode == pmNormal) {
            St.DrawPen->SetColor(RGB(200, 200, 200));
            St.DrawBrush->SetColor(RGB(100, 100, 100));
            SelectDrawPen(Dc, St.DrawPen);
            SelectDrawBrush(Dc, St.DrawBrush);
            // Keeps the screen's colour bits that the inverted pen also has. The other paint modes
            // set no colour or raster operation here and draw with what Dc already holds.
            SetROP2(Dc, R2_MASKNOTPEN);
        } else if (PaintMode == pmFound || PaintMode == pmFoundSelected) {
            St.DrawPen->SetColor(C ? C->SelectorColor : 0);
            St.DrawBrush->SetColor(C ? C->FoundSelObjectColor : 0xFFFF00);
            SelectDrawPen(Dc, St.DrawPen);
            SelectDrawBrush(Dc, St.DrawBrush);
            SetROP2(Dc, R2_COPYPEN);
        }
    }
    const Integer H = HalfSize;
    switch (Style) {
    case hsSquare: Rectangle(Dc, X - H, Y - H, X + H, Y + H); break;
    case hsDiamond:
    case hsDiamond5:
    case hsDiamond6: {
        TPoint P[4] = {{X - H - 1, Y}, {X, Y - H - 1}, {X + H + 1, Y}, {X, Y + H + 1}};
        Polygon(Dc, P, 4);
        break;
    }
    case hsBezierControl: {
        TPoint A = GetAnchorPoint();
        DrawSegment(Dc, X, Y, A.X, A.Y);
        DrawCircle(Dc, X, Y, H);
        break;
    }
    case hsCircle: DrawCircle(Dc, X, Y, H); break;
    case hsCross:
        DrawSegment(Dc, X - H, Y - H, X + H, Y + H);
        DrawSegment(Dc, X - H, Y + H, X + H, Y - H);
        DrawCircle(Dc, X, Y, RoundCoord(H / 3.0));
        break;
    default: break;
    }
}

bool TSelector::TouchesRect(Integer L, Integer T, Integer R, Integer B) {
    if (Style == hsBezierControl) {
        TPoint A = GetAnchorPoint();
        if (BoxOverlapsRect(X, Y, A.X, A.Y, L, T, R, B)) {
            // A horizontal or vertical line fills its whole bounding box, so the overlap is
            // enough. A slanted one needs an end inside the rectangle or a real crossing.
            if (A.X == X || A.Y == Y) return true;
            if (PointInRect(X, Y, L, T, R, B) || PointInRect(A.X, A.Y, L, T, R, B)) return true;
            if (SegmentCrossesRect(X, Y, A.X - X, A.Y - Y, TRect(L, T, R, B))) return true;
        }
    } else if (PointStrictlyInBox(X, Y, L, T, R - L, B - T)) {
        return true;
    }
    return DistanceToRectOutline(X, Y, L, T, R, B) <= HalfSize;
}

void TSelector::AddToRegion(TUpdateRegion* Region) {
    if (!Region) return;
    Region->AddRect(X - HalfSize, Y - HalfSize, X + HalfSize, Y + HalfSize);
    if (Style == hsBezierControl) {
        TPoint A = GetAnchorPoint();
        Region->AddRect(A.X - 1, A.Y - 1, A.X + 1, A.Y + 1);
    }
}

Integer TSelector::DistanceTo(Integer PX, Integer PY) {
    double DX = double(PX) - X, DY = double(PY) - Y;
    return RoundCoord(std::sqrt(DX * DX + DY * DY));
}

void TSelector::DragBy(Integer PX, Integer PY, Integer DX, Integer DY) {
    if ((DX == 0 && DY == 0) || !Owner) return;
    // In mode 32 each drawing is an XOR outline: the first wipes the previous one, the second shows the
    // new shape; nothing is repainted.
    const bool Auto = DrawState().AutoScrolling;
    // The first step of a drag has no outline to wipe, so it only switches the owner's mode.
    if (Owner->PaintMode != pmMoving)
        Owner->SetPaintMode(pmMoving);
    else if (!Auto)
        Owner->Redraw();
    Owner->MoveHandle(Index, PX, PY, DX, DY, HandleAngle);
    if (!Auto) Owner->Redraw();
    // The handle follows by the drag's own step, whatever the owner made of it.
    X += DX;
    Y += DY;
}

void TSelector::Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) {
    if (!Dest) Dest = new TSelector(Owner, Index, X, Y, GetStyle());
    TGraphObject::Clone(Layers, RefLayer, Dest);
    if (auto* D = dynamic_cast<TSelector*>(Dest)) {
        // Set for a Dest passed in as well. The copy points to the same owner, so dragging it
        // reshapes that object.
        D->Index = Index;
        D->Owner = Owner;
        // The window drags a copy: a block's rotation and mirror handles measure from this angle.
        D->HandleAngle = HandleAngle;
    }
}
