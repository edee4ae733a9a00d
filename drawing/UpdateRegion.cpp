/*
 * Collects the world rectangle touched by drawing changes and turns it into pixel rectangles for
 * the windows of a picture. Changes widen a region through AddPoint and AddRect; Invalidate
 * converts the result with the scale and scroll position of each window. The shared flag
 * PaintingSuppressed links the parts: a batch sets it and Invalidate obeys it. The rest streams
 * named views and rounds or clamps coordinates.
 */
#include "drawing/UpdateRegion.h"

#include "drawing/DrawAttrs.h"
#include "drawing/DrawState.h"
#include "drawing/GraphObject.h"
#include "drawing/VectPicture.h"
#include "objects/ObjStream.h"
#include "platform/graphics/ScreenInfo.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS(TUpdateRegion, TObject)
IMPLEMENT_CLASS(TView, TObject)

void TUpdateRegion::Clear() {
    // The sides start crossed, so IsEmpty holds and the first point sets all four: after
    // AddPoint(5, 7), Left and Right are 5, Top and Bottom 7.
    Left = Top = 2147483647;
    Right = Bottom = -2147483646;
}

void TUpdateRegion::AddPoint(Integer X, Integer Y) {
    Left = std::min(Left, X);
    Top = std::min(Top, Y);
    Right = std::max(Right, X);
    Bottom = std::max(Bottom, Y);
}

TUpdateRegion* TUpdateRegion::AddRect(Integer X1, Integer Y1, Integer X2, Integer Y2) {
    AddPoint(std::min(X1, X2), std::min(Y1, Y2));
    AddPoint(std::max(X1, X2), std::max(Y1, Y2));
    return this;
}

void TUpdateRegion::Invalidate(TVectPicture* Picture, bool Erase) const {
    // A region is invalidated after the objects in it changed (batches and undo steps collect them).
    NoteDrawingChange();
    if (!Picture) return;
    const TDrawState& St = DrawState();
    for (IDrawWindow* W : Picture->Windows) {
        if (IsEmpty() || St.PaintingSuppressed) continue;
        // Doubles keep the widening by 9 from overflowing near the ends of Integer.
        double L = double(Left) - 9, T = double(Top) - 9, R = double(Right) + 9, B = double(Bottom) + 9;
        if (!W->Visible()) continue;
        double UX = W->UnitsPerPixelX(), UY = W->UnitsPerPixelY();
        // The negated test also skips a NaN scale, not only zero or a negative one.
        if (!(UX > 0) || !(UY > 0)) continue;
        Integer SX = RoundClamp512000(W->ScrollPixelsX()), SY = RoundClamp512000(W->ScrollPixelsY());
        auto PX = [&](double V) { return RoundClamp512000((V + St.WorldOffset) / UX) - SX; };
        auto PY = [&](double V) { return RoundClamp512000((V + St.WorldOffset) / UY) - SY; };
        TRect Pixels(PX(L) - 5, PY(T) - 5, PX(R) + 5, PY(B) + 5);
        W->InvalidateRect(Pixels, Erase);
        W->Update();
    }
}

void AddBoundsInflated(TGraphObject* Obj, TUpdateRegion* Region) {
    TUpdateRegion Scratch;
    Obj->AddToRegion(&Scratch);
    // Without the empty check, AddRect would sort the crossed sides of Scratch into a rectangle
    // covering nearly the whole Integer range.
    if (Scratch.IsEmpty() || !Region) return;
    Region->AddRect(Scratch.Left - 9, Scratch.Top - 9, Scratch.Right + 9, Scratch.Bottom + 9);
}

TRegionBatch::TRegionBatch(TVectPicture* Picture) : FPicture(Picture), FSaved(DrawState().PaintingSuppressed) {
    DrawState().PaintingSuppressed = true;
}

TRegionBatch::~TRegionBatch() {
    // An exception on the way: the flag goes back, the region is dropped (the windows repaint on their
    // own terms later); nothing is invalidated twice.
    if (!FDone) DrawState().PaintingSuppressed = FSaved;
}

void TRegionBatch::Finish(bool Erase) {
    if (FDone) return;
    FDone = true;
    // The flag has to go back first, because Invalidate repaints nothing while it is set.
    DrawState().PaintingSuppressed = FSaved;
    FRegion.Invalidate(FPicture, Erase);
}

void TView::Load(TObjectStream& S) {
    Name = ReadCheckedString(S);
    RequireBytes(S, 16);
    for (Integer& V : Values) V = S.ReadInteger();
}

void TView::Store(TObjectStream& S) const {
    S.WriteString(Name);
    for (Integer V : Values) S.WriteInteger(V);
}

Integer RoundClamp512000(double V) {
    if (V > 512000) return 512000;
    if (V < -512000) return -512000;
    return RoundCoord(V);
}

Integer RoundClamp32000(double V) {
    if (V > 32000) return 32000;
    if (V < -32000) return -32000;
    return RoundCoord(V);
}

Integer AutoScrollStep(Integer C, Integer Size) {
    // Within 0..Size the step stays 0. C = -10 gives -(10 + 1) = -11, and 20 past Size gives 40 +
    // 1 = 41; from 23 outside on, the limit of 50 applies.
    double Step = 0;
    if (C < 0)
        Step = -(double(RoundCoord(0.1 * double(C) * C)) + 1);
    else if (C > Size)
        Step = double(RoundCoord(0.1 * (double(C) - Size) * (double(C) - Size))) + 1;
    return Integer(std::clamp(Step, -50.0, 50.0));
}

Integer ScreenFontPixelsPerInch() { return GetScreenInfo().PixelsPerInch; }
