// Painting of the drawing on screen, for print and for export, the XOR image of moving objects, hit
// tests and extents, the highlighted and found objects, and the handles on the selection layer.
#include "drawing/DrawAttrs.h"
#include "drawing/EllipseObjects.h"
#include "drawing/Geometry.h"
#include "drawing/GraphObject.h"
#include "drawing/PolyObjects.h"
#include "drawing/RectObjects.h"
#include "drawing/Selector.h"
#include "drawing/TextObjects.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "drawing/MetafileExport.h"
#include "drawing/config/DrawConfig.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <typeinfo>

#include <QtGlobal>

namespace {
const TRect RestingClipBox{-64000, -64000, 64000, 64000};

bool FrozenLayer(TGraphObject* O) { return O->Layer && O->Layer->Frozen(); }

bool IsReferencePoint(const TGraphObject* O) { return O->ObjClass >= 96 && O->ObjClass <= 100; }

// Shows an object again after a change of its paint mode: its area is invalidated, a large object is
// drawn at once instead.
void ShowChanged(TGraphObject* O) {
    TUpdateRegion R;
    O->AddToRegion(&R);
    if (!R.IsEmpty() && (R.Right - R.Left > 1000 || R.Bottom - R.Top > 1000))
        O->RedrawAll();
    else
        R.Invalidate(O->GetPicture(), false);
}
// The box outside which the object's distance to a point is at least the larger axis distance to the
// box (a unit of rounding aside), for the classes whose distance is measured to geometry inside it: the
// classes themselves, not classes derived from them, which may measure otherwise. False: no bound.
// The names' addresses only: a class whose type information lives elsewhere is just not bounded
// (comparing the names themselves cost more than the distances saved).
// Shape: whether the box gives the distance itself (a plain rectangle's inset outline, a text's box), or
// where in it the figure lies (an ellipse's or a quarter arc's ring about its centre, a slanted line's
// diagonal falling or rising from the left).
enum TBoxShape { sbOther, sbRect, sbText, sbEllipse, sbArc, sbFall, sbRise };
// Inlined into the gathering of the boxes, where the call was a fifth of the gathering's time.
[[gnu::always_inline]] inline bool HitBox(const TGraphObject* O, const char* Type, double& L, double& T, double& R, double& B, TBoxShape* Shape = nullptr) {
    auto Span = [&](double X0, double Y0, double X1, double Y1) {
        L = std::min(X0, X1), R = std::max(X0, X1);
        T = std::min(Y0, Y1), B = std::max(Y0, Y1);
    };
    static const char* const Line = typeid(TLineObject).name();
    static const char* const Rect = typeid(TRectangleObject).name();
    static const char* const Ellipse = typeid(TEllipseObject).name();
    static const char* const Arc = typeid(TArcObject).name();
    static const char* const Text = typeid(TTextObject).name();
    static const char* const Poly = typeid(TPolyLineObject).name();
    if (Shape) *Shape = Type == Rect ? sbRect : Type == Text ? sbText : Type == Ellipse ? sbEllipse : Type == Arc ? sbArc : sbOther;
    if (Type == Line || Type == Rect) {
        auto* Ln = static_cast<const TLineObject*>(O);
        Span(Ln->X, Ln->Y, double(Ln->X) + Ln->dX, double(Ln->Y) + Ln->dY);
        if (Shape && Type == Line && Ln->dX != 0 && Ln->dY != 0) *Shape = (Ln->dX > 0) == (Ln->dY > 0) ? sbFall : sbRise;
    } else if (Type == Ellipse) {
        // The radii are rounded halves: the curve may pass a unit beyond the box.
        auto* E = static_cast<const TEllipseObject*>(O);
        Span(E->X, E->Y, double(E->X) + E->dX, double(E->Y) + E->dY);
        L -= 1, T -= 1, R += 1, B += 1;
    } else if (Type == Arc) {
        // Measured to the whole ellipse about X, Y: on its axes the far side counts too.
        auto* A = static_cast<const TArcObject*>(O);
        const double RX = std::max(std::abs(double(A->dX)), 1.0), RY = std::max(std::abs(double(A->dY)), 1.0);
        Span(A->X - RX, A->Y - RY, A->X + RX, A->Y + RY);
    } else if (Type == Text) {
        const TRect Box = static_cast<const TTextObject*>(O)->TextBox();
        Span(Box.Left, Box.Top, Box.Right, Box.Bottom);
    } else if (Type == Poly) {
        auto* P = static_cast<const TPolyLineObject*>(O);
        if (P->Points.size() < 2) return false;
        const TPoint First = P->Absolute(0);
        L = R = First.X;
        T = B = First.Y;
        for (Integer I = 1; I < P->Count(); ++I) {
            const TPoint Q = P->Absolute(I);
            L = std::min(L, double(Q.X)), R = std::max(R, double(Q.X));
            T = std::min(T, double(Q.Y)), B = std::max(B, double(Q.Y));
        }
    } else {
        return false;
    }
    return true;
}

// A lower bound of the object's distance to a point (the larger axis distance to its hit box), one unit
// of rounding aside; minus infinity for an object with no such box: its distance may lie anywhere below
// zero (a mark measures its box less half its layer's pen, up to 127 units).
double DistanceFloor(const TGraphObject* O, Integer PX, Integer PY) {
    double L, T, R, B;
    if (!HitBox(O, typeid(*O).name(), L, T, R, B)) return -std::numeric_limits<double>::infinity();
    const double DX = std::max({L - PX, 0.0, PX - R}), DY = std::max({T - PY, 0.0, PY - B});
    return std::max(DX, DY);
}

// The object's distance to the point where it is at most Bound; otherwise some value above Bound. Cheaper
// than the distance for the classes with a lower bound of their own (these classes themselves, as in
// HitBox): a polyline's segment whose box lies farther than Bound, or than a segment measured before,
// is not measured (a segment's distance is at least its box's); an ellipse's (or a quarter arc's whole
// ellipse's) curve lies between the circles of its smaller and larger radius about its centre, and
// both measure along the line through the centre, so a point farther from that ring than Bound plus a
// unit of rounding is not measured.
Integer DistanceWithin(TGraphObject* O, Integer PX, Integer PY, Integer Bound) {
    static const char* const Ellipse = typeid(TEllipseObject).name();
    static const char* const Arc = typeid(TArcObject).name();
    static const char* const Poly = typeid(TPolyLineObject).name();
    const char* const Type = typeid(*O).name();
    if (Type == Poly) {
        auto* P = static_cast<const TPolyLineObject*>(O);
        const TPoint* Pt = P->Points.data();
        const size_t N = P->Points.size();
        Integer Best = 2147483647;
        if (N < 2) return Best;
        int64_t AX = WorldSum(P->X, Pt[0].X), AY = WorldSum(P->Y, Pt[0].Y);
        for (size_t I = 1; I < N; ++I) {
            const int64_t BX = WorldSum(P->X, Pt[I].X), BY = WorldSum(P->Y, Pt[I].Y);
            const int64_t Excess = std::max({std::min(AX, BX) - PX, PX - std::max(AX, BX), std::min(AY, BY) - PY, PY - std::max(AY, BY)});
            if (Excess <= Bound && Excess < Best)
                Best = std::min(Best, SegmentDistance(PX, PY, Integer(AX), Integer(AY), Integer(BX), Integer(BY)));
            AX = BX, AY = BY;
        }
        return Best;
    }
    if (Type == Ellipse || Type == Arc) {
        auto* E = static_cast<const TLineObject*>(O);
        double CX, CY, RMin, RMax;
        if (Type == Ellipse) {
            if (std::abs(E->dX) < 2 || std::abs(E->dY) < 2) return O->DistanceTo(PX, PY);
            const Integer Rx = RoundCoord(E->dX / 2.0), Ry = RoundCoord(E->dY / 2.0);
            CX = double(E->X) + Rx, CY = double(E->Y) + Ry;
            RMin = std::min(std::abs(double(Rx)), std::abs(double(Ry)));
            RMax = std::max(std::abs(double(Rx)), std::abs(double(Ry)));
        } else {
            CX = E->X, CY = E->Y;
            RMin = std::min(std::abs(double(E->dX)), std::abs(double(E->dY)));
            RMax = std::max({std::abs(double(E->dX)), std::abs(double(E->dY)), 1.0});
        }
        const double D = std::sqrt((PX - CX) * (PX - CX) + (PY - CY) * (PY - CY));
        if (Bound < 2147483647 && std::max(D - RMax, RMin - D) > double(Bound) + 1) return Bound + 1;
    }
    return O->DistanceTo(PX, PY);
}

// Whether an object whose box and kind a cell's entry holds measures farther than Bound from the point,
// judged from the entry alone (the object not read): a point farther than Bound plus a unit of rounding
// from the ring where an ellipse's or quarter arc's curve lies (as DistanceWithin judges it, with the
// slack of the centre and radii the box gives), or from the line through a slanted line's diagonal (a
// line measures at least its distance from that line). False: it may be nearer, measure it.
bool FarFromFigure(Byte Kind, const THitGrid::TBox& B, Integer PX, Integer PY, Integer Bound) {
    const double L = B.L, T = B.T, R = B.R, Bt = B.B, X = PX, Y = PY;
    switch (Kind) {
    case 3: {  // hbEllipse: the box is the ellipse's widened by a unit on every side
        const double W = R - L - 2, H = Bt - T - 2;
        if (W < 2 || H < 2) return false;
        // The ellipse's centre and radii are its offsets' halves rounded: each within half a unit of
        // the box's, so its ring distance within 0.5 + sqrt(0.5) of this one.
        const double CX = (L + R) / 2, CY = (T + Bt) / 2;
        const double D = std::sqrt((X - CX) * (X - CX) + (Y - CY) * (Y - CY));
        return std::max(D - std::max(W, H) / 2, std::min(W, H) / 2 - D) - 1.25 > double(Bound) + 1;
    }
    case 4: {  // hbArc: the box is the whole ellipse's about the arc's X, Y, a zero radius taken as 1
        const double CX = (L + R) / 2, CY = (T + Bt) / 2, RX = (R - L) / 2, RY = (Bt - T) / 2;
        const double D = std::sqrt((X - CX) * (X - CX) + (Y - CY) * (Y - CY));
        return std::max(D - std::max(RX, RY), std::min(RX, RY) - 1 - D) > double(Bound) + 1;
    }
    case 5:
    case 6: {  // hbFall, hbRise: the line's ends are the box's corners
        const double W = R - L, H = Bt - T;
        const double Across = Kind == 5 ? (X - L) * H - (Y - T) * W : (X - L) * H + (Y - Bt) * W;
        return std::fabs(Across) / std::sqrt(W * W + H * H) > double(Bound) + 2;
    }
    default: return false;
    }
}

}  // namespace

// ---- Painting ----

void TVectPicture::Paint(HDC Dc, double Scale) {
    TDrawState& St = DrawState();
    St.PaintDC = Dc;
    for (TLayer* L : Layers)
        if (L->Visible()) L->Paint(Dc, Scale);
    GroupLayer->Paint(Dc, Scale);
    ReleaseDrawObjects(Dc);
}

void TVectPicture::PaintForPrint(HDC Dc, Integer ColorMode) {
    TDrawState& St = DrawState();
    TRect Clip{};
    GetClipBox(Dc, &Clip);
    St.ClipBox = Clip;
    struct TBack {
        TDrawState& St;
        HDC Dc;
        ~TBack() {
            ReleaseDrawObjects(Dc);
            St.ClipBox = RestingClipBox;
        }
    } Back{St, Dc};
    for (TLayer* L : Layers)
        if (L->Printable()) L->PaintForPrint(Dc, ColorMode);
}

void TVectPicture::PaintForExport(HDC Dc, bool SelectedOnly) {
    TDrawState& St = DrawState();
    struct TBack {
        TDrawState& St;
        HDC Dc, Was;
        ~TBack() {
            ReleaseDrawObjects(Dc);
            St.PaintDC = Was;
        }
    } Back{St, Dc, St.PaintDC};
    St.PaintDC = Dc;
    for (TLayer* L : Layers)
        if (L->Printable()) L->PaintMoved(Dc, SelectedOnly, 1);
}

void TVectPicture::PaintMovingObjects(HDC Dc) {
    TDrawState& St = DrawState();
    if (St.XorSuppressed) return;
    TGlobalDrawConfig* C = GlobalDrawConfig();
    std::vector<TGraphObject*> Objs;
    if (C && C->ConstructedObject)
        Objs.push_back(C->ConstructedObject);
    else
        Objs = MovingObjects;
    // Each object is prepared in its moving mode: the XOR pen of the configuration, no fill, italic
    // Arial 10 (PaintObject), drawn with its Paint slot.
    St.LastPaintMode = -1;
    for (TGraphObject* O : Objs) {
        if (O->PaintMode != pmMoving || (O->Layer && !O->Layer->Visible())) continue;
        PaintObject(O, Dc, -1);
    }
    ReleaseDrawObjects(Dc);
    SetROP2(Dc, R2_COPYPEN);
}

void TVectPicture::PaintAsBlock(HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin, Byte Mode,
                                bool ByLayer) {
    TDrawState& St = DrawState();
    // Painted on its own (a preview), the drawing is the device context's painter for the call.
    struct TBack {
        TDrawState& St;
        HDC Was;
        ~TBack() { St.PaintDC = Was; }
    } Back{St, St.PaintDC};
    if (!St.PaintDC) St.PaintDC = Dc;
    for (TLayer* L : Layers) {
        if (!L->Visible() || L->Objects->Count() == 0) continue;
        if (!ByLayer && Mode != pmMoving) St.LastPaintMode = -1;
        for (Integer I = 0; I < L->Objects->Count(); ++I) {
            TGraphObject* O = L->Objects->Obj(I);
            if (O->ObjClass == 96) continue;
            struct TMode {
                TGraphObject* O;
                Byte Was;
                ~TMode() { O->PaintMode = Was; }
            } Keep{O, O->PaintMode};
            O->PaintMode = Mode;
            PaintObjectTransformed(O, Dc, Scale, DX, DY, Cos, Sin);
        }
    }
}

void TVectPicture::PaintAt(HDC Dc, double Scale, Integer DX, Integer DY, Byte Mode) {
    PaintAsBlock(Dc, Scale, DX, DY, 1, 0, Mode, false);
}

void TVectPicture::PaintAtByLayer(HDC Dc, double Scale, Integer DX, Integer DY, Byte Mode) {
    PaintAsBlock(Dc, Scale, DX, DY, 1, 0, Mode, true);
}

void TVectPicture::PaintTransformed(HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin, Byte Mode) {
    PaintAsBlock(Dc, Scale, DX, DY, Cos, Sin, Mode, false);
}

void TVectPicture::PaintTransformedByLayer(HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin,
                                           Byte Mode) {
    PaintAsBlock(Dc, Scale, DX, DY, Cos, Sin, Mode, true);
}

void TVectPicture::EraseMovingObjects() {
    // Called around every step of a drag: the moving objects change between the two calls.
    TDrawingChangeScope Changing;
    TDrawState& St = DrawState();
    for (IDrawWindow* W : Windows) {
        HDC Dc = W->GetXorDC();
        if (!Dc) continue;
        const bool Own = !St.PaintDC;
        if (Own) St.PaintDC = Dc;
        PaintMovingObjects(Dc);
        W->ReleaseXorDC(Dc);
        if (St.PaintDC == Dc) St.PaintDC = nullptr;
    }
    St.ClipBox = RestingClipBox;
}

// ---- Hit tests and extents ----

Integer TVectPicture::MinDistance(Integer X, Integer Y) {
    Integer Best = INT_MAX;
    for (TLayer* L : Layers) {
        if (!L->Visible()) continue;
        for (Integer I = 0; I < L->Objects->Count(); ++I) Best = std::min(Best, L->Objects->Obj(I)->DistanceTo(X, Y));
    }
    DrawState().LastMinDistance = Best;
    return Best;
}

// The rule itself, every object measured: the reference the kept boxes are checked against.
TGraphObject* TVectPicture::ObjectAtUncached(Integer X, Integer Y, Integer MaxDist, TGraphObject* Exclude) {
    TGraphObject* Result = nullptr;
    Integer Best = MaxDist;
    for (TLayer* L : Layers) {
        if (!L->Visible()) continue;
        TObject* const* Items = L->Objects->begin();
        const Integer N = L->Objects->Count();
        for (Integer I = 0; I < N; ++I) {
            // The objects lie apart in memory: the next ones are fetched while this one is measured.
            if (I + 8 < N) __builtin_prefetch(Items[I + 8]);
            auto* O = static_cast<TGraphObject*>(Items[I]);
            if (O == Exclude) continue;
            const Integer D = O->DistanceTo(X, Y);
            if (D <= Best) {
                Best = D;
                Result = O;
            }
        }
    }
    return Result;
}

// An object's distance as the kept boxes give it: a plain rectangle's and a text's from their box (the
// same call on the same corners as the classes make), any other from the object.
Integer TVectPicture::KeptDistance(Byte Kind, const THitBoxes::TBox& B, TGraphObject* O, Integer X, Integer Y) {
    switch (Kind) {
    case THitBoxes::hbRect: return DistanceToInsetRectOutline(X, Y, B.L, B.T, B.R, B.B);
    case THitBoxes::hbText: return DistanceToRect(X, Y, B.L, B.T, B.R, B.B);
    default: return O->DistanceTo(X, Y);
    }
}

bool TVectPicture::HitBoxesCurrent() const {
    const THitBoxes& H = FHitBoxes;
    if (!H.Built || H.Count != DrawingChangeCount() || H.Layers != Layers) return false;
    for (size_t I = 0; I < Layers.size(); ++I)
        if (H.Lists[I] != Layers[I]->Objects || H.Ends[I] - (I ? H.Ends[I - 1] : 0) != size_t(Layers[I]->Objects->Count()))
            return false;
    return true;
}

void TVectPicture::BuildHitBoxes() {
    THitBoxes& H = FHitBoxes;
    H.Built = false;
    H.Count = DrawingChangeCount();
    H.Layers = Layers;
    H.Lists.clear();
    H.Ends.clear();
    H.Boxes.clear();
    H.Objects.clear();
    H.Kinds.clear();
    H.Grid.Clear();
    H.Queries = 0;
    size_t Total = 0;
    for (TLayer* L : Layers) Total += size_t(L->Objects->Count());
    H.Boxes.reserve(Total);
    H.Objects.reserve(Total);
    H.Kinds.reserve(Total);
    constexpr double Lo = INT32_MIN, Hi = INT32_MAX;
    for (TLayer* L : Layers) {
        H.Lists.push_back(L->Objects);
        TObject* const* Items = L->Objects->begin();
        const Integer N = L->Objects->Count();
        for (Integer I = 0; I < N; ++I) {
            // The objects lie apart in memory: the next ones are fetched while this one is read.
            if (I + 8 < N) __builtin_prefetch(Items[I + 8]);
            auto* O = static_cast<TGraphObject*>(Items[I]);
            THitBoxes::TBox Box{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
            Byte Kind = THitBoxes::hbNone;
            TBoxShape Shape = sbOther;
            double BL, BT, BR, BB;
            if (HitBox(O, typeid(*O).name(), BL, BT, BR, BB, &Shape)) {
                if (BL >= Lo && BT >= Lo && BR <= Hi && BB <= Hi) {
                    static constexpr Byte KindOf[] = {THitBoxes::hbBox,     THitBoxes::hbRect, THitBoxes::hbText, THitBoxes::hbEllipse,
                                                      THitBoxes::hbArc,     THitBoxes::hbFall, THitBoxes::hbRise};
                    Box = {int32_t(BL), int32_t(BT), int32_t(BR), int32_t(BB)};
                    Kind = KindOf[Shape];
                } else {
                    Kind = THitBoxes::hbWide;
                }
            }
            H.Boxes.push_back(Box);
            H.Objects.push_back(O);
            H.Kinds.push_back(Kind);
        }
        H.Ends.push_back(H.Boxes.size());
    }
    H.Built = true;
    ++H.Builds;
}

// The walk of ObjectAtUncached over the kept boxes: an object is read only when its box lies within
// the best distance so far plus one unit; the same objects measured in the same order give the same
// pick, ties included.
TGraphObject* TVectPicture::ScanHitBoxes(Integer X, Integer Y, Integer MaxDist, TGraphObject* Exclude) {
    const THitBoxes& H = FHitBoxes;
    TGraphObject* Result = nullptr;
    Integer Best = MaxDist;
    int64_t Lim = 0, XLo = 0, XHi = 0, YLo = 0, YHi = 0;
    auto Reach = [&] {
        Lim = int64_t(Best) + 1;
        XLo = X - Lim, XHi = X + Lim, YLo = Y - Lim, YHi = Y + Lim;
    };
    Reach();
    const THitBoxes::TBox* Boxes = H.Boxes.data();
    size_t Begin = 0;
    for (size_t LI = 0; LI < H.Layers.size(); ++LI) {
        const size_t End = H.Ends[LI];
        if (H.Layers[LI]->Visible())
            for (size_t I = Begin; I < End; ++I) {
                // A negative reach (a class measuring below zero) takes the objects' own bounds.
                if (Lim >= 0) {
                    const THitBoxes::TBox& B = Boxes[I];
                    if (B.L > XHi || B.R < XLo || B.T > YHi || B.B < YLo) continue;
                }
                TGraphObject* O = H.Objects[I];
                if (O == Exclude) continue;
                if ((Lim < 0 || H.Kinds[I] == THitBoxes::hbWide) && DistanceFloor(O, X, Y) > double(Best) + 1) continue;
                const Integer D = KeptDistance(H.Kinds[I], Boxes[I], O, X, Y);
                if (D <= Best) {
                    Best = D;
                    Result = O;
                    Reach();
                }
            }
        Begin = End;
    }
    return Result;
}

// The walk's pick is the last object in the walk's order at the least distance (within MaxDist): the
// boxes it passes over are farther than the best distance at that moment, so they could not have been
// picked later either. So the objects near the point may be measured in any order, the later one
// taken on equal distance. A tolerance below -1 is left to the walk.
bool TVectPicture::PickFromCells(Integer X, Integer Y, Integer MaxDist, TGraphObject* Exclude, TGraphObject*& Result) {
    THitBoxes& H = FHitBoxes;
    Result = nullptr;
    if (MaxDist < -1) return false;
    static_assert(THitBoxes::hbRise < (1 << THitGrid::KindBits) && THitBoxes::hbEllipse == 3 && THitBoxes::hbArc == 4 &&
                  THitBoxes::hbFall == 5 && THitBoxes::hbRise == 6);
    if (!H.Grid.Built()) {
        if (H.Queries++ == 0) return false;
        H.Grid.Build(H.Boxes, H.Kinds, THitBoxes::hbRise);
        ++H.GridBuilds;
    }
    bool AllShown = true;
    for (TLayer* L : H.Layers) AllShown = AllShown && L->Visible();
    Integer Best = MaxDist;
    int64_t Lim = int64_t(Best) + 1;
    int64_t Pick = -1;
    auto Shown = [&](uint32_t I) {
        if (AllShown) return true;
        const size_t LI = size_t(std::upper_bound(H.Ends.begin(), H.Ends.end(), size_t(I)) - H.Ends.begin());
        return H.Layers[LI]->Visible();
    };
    auto Take = [&](uint32_t I, Integer D) {
        if (D < Best || (D == Best && int64_t(I) > Pick)) {
            Best = D;
            Pick = I;
            Lim = int64_t(Best) + 1;
        }
    };
    // Measure and MeasureRing inlined as the cells' walk is (HitGrid.h): called per candidate and per
    // ring of every hit test.
    auto Measure = [&](uint32_t I, Byte Kind) __attribute__((always_inline)) {
        TGraphObject* O = H.Objects[I];
        if (O == Exclude || !Shown(I)) return;
        if (Kind == THitBoxes::hbWide && DistanceFloor(O, X, Y) > double(Best) + 1) return;
        const bool Bounded = Kind == THitBoxes::hbBox || (Kind >= THitBoxes::hbEllipse && Kind <= THitBoxes::hbRise);
        Take(I, Bounded ? DistanceWithin(O, X, Y, Best) : KeptDistance(Kind, H.Boxes[I], O, X, Y));
    };
    auto Far = [&](const THitBoxes::TBox& B) { return B.L > X + Lim || B.R < X - Lim || B.T > Y + Lim || B.B < Y - Lim; };
    // Objects without a box of 32 bits lie in no cell: each is measured (its full-range box is near
    // every point), also once the best distance is below zero: a class without a box may measure
    // further below it.
    for (uint32_t I : H.Grid.Apart()) Measure(I, H.Kinds[I]);
    // Below -1 no object in a cell can be picked (a box bounds its distance from below, one unit of
    // rounding aside, and the box's distance is never below zero).
    if (Lim < 0) {
        if (Pick >= 0) Result = H.Objects[size_t(Pick)];
        return true;
    }
    // The boxes near the point are gathered a ring of cells at a time. The rectangles and texts among
    // them are measured first from their boxes alone; the others are read with the next ones fetched
    // ahead (the objects lie apart in memory, and at 10^5 objects reading them is most of a hit test),
    // unless they cannot be picked: a box farther than the best distance so far plus one unit, a figure
    // the entry shows far (FarFromFigure), or a best distance of zero or below that an earlier object
    // could only tie (no class with a box measures below zero).
    std::vector<THitGrid::TEntry>& Near = H.Near;
    Near.clear();
    auto Gather = [&](const THitGrid::TEntry& E) { Near.push_back(E); };
    auto MeasureRing = [&]() __attribute__((always_inline)) {
        size_t K = 0;
        for (const THitGrid::TEntry& E : Near) {
            const Byte Kind = E.Kind();
            if (Kind == THitBoxes::hbRect || Kind == THitBoxes::hbText) {
                if (!Far(E.Box) && H.Objects[E.Index()] != Exclude && Shown(E.Index()))
                    Take(E.Index(), KeptDistance(Kind, E.Box, nullptr, X, Y));
            } else if (Kind == THitBoxes::hbBox || Best == 2147483647 || !FarFromFigure(Kind, E.Box, X, Y, Best)) {
                Near[K++] = E;
            }
        }
        // The first ones fetched before any is measured: a ring mostly holds fewer than eight.
        for (size_t N = 0; N < K && N < 8; ++N) {
            const char* Ahead = reinterpret_cast<const char*>(H.Objects[Near[N].Index()]);
            __builtin_prefetch(Ahead);
            __builtin_prefetch(Ahead + 64);
        }
        for (size_t N = 0; N < K && Lim >= 0; ++N) {
            if (N + 16 < K) __builtin_prefetch(&H.Objects[Near[N + 16].Index()]);
            if (N + 8 < K) {
                const char* Ahead = reinterpret_cast<const char*>(H.Objects[Near[N + 8].Index()]);
                __builtin_prefetch(Ahead);
                __builtin_prefetch(Ahead + 64);
            }
            const THitGrid::TEntry& E = Near[N];
            if (Far(E.Box) || (Best < 0 || (Best == 0 && int64_t(E.Index()) < Pick))) continue;
            Measure(E.Index(), E.Kind());
        }
        Near.clear();
    };
    H.Grid.Near(X, Y, Lim, Gather, MeasureRing);
    if (Lim < 0) return false;
    if (Pick >= 0) Result = H.Objects[size_t(Pick)];
    return true;
}

TGraphObject* TVectPicture::ObjectAt(Integer X, Integer Y, Integer MaxDist, TGraphObject* Exclude) {
    if (!HitBoxesCurrent()) BuildHitBoxes();
    TGraphObject* Result = nullptr;
    if (!PickFromCells(X, Y, MaxDist, Exclude, Result)) Result = ScanHitBoxes(X, Y, MaxDist, Exclude);
#ifndef NDEBUG
    // Debug builds check every answer against the objects: a change that did not count shows here.
    if (Result != ObjectAtUncached(X, Y, MaxDist, Exclude))
        qFatal("TVectPicture::ObjectAt: the kept hit boxes or their cells are out of date (a change did not call NoteDrawingChange)");
#endif
    return Result;
}

TRect TVectPicture::GetExtents(bool SelectedOnly) {
    TUpdateRegion R;
    for (TLayer* L : Layers) {
        if (!L->Visible()) continue;
        for (Integer I = 0; I < L->Objects->Count(); ++I) {
            TGraphObject* O = L->Objects->Obj(I);
            if (IsReferencePoint(O)) continue;
            if (SelectedOnly && O->PaintMode != pmSelected && O->PaintMode != pmFoundSelected) continue;
            O->AddToRegion(&R);
        }
    }
    if (R.IsEmpty()) return TRect{0, 0, 1, 1};
    return TRect{R.Left, R.Top, R.Right, R.Bottom};
}

bool TVectPicture::SaveAsMetafile(String& FileName, bool Backup) {
    return ::SaveAsMetafile(*this, FileName, Backup);
}

bool TVectPicture::CopyMetafileToClipboard(bool SelectedOnly) {
    return ::CopyMetafileToClipboard(*this, SelectedOnly);
}

// ---- Highlighted and found objects ----

void TVectPicture::SetHotObject(TGraphObject* Obj) {
    if (Obj == HotObject) return;
    if (TGraphObject* Old = HotObject) {
        HotObject = nullptr;
        if (TGlobalDrawConfig* C = GlobalDrawConfig())
            if (C->ActiveWindow) C->ActiveWindow->HideCursorMarks();
        Old->Hide();
        Old->PaintMode = pmNormal;
        // The hide repainted its area at once while the handle was still erased, so that paint left it
        // out: without this the handle stayed wiped until some other repaint of its area.
        ShowChanged(Old);
    }
    HotObject = Obj;
    if (Obj) {
        Obj->PaintMode = pmFound;
        // Shown hot now, not only when something else happens to repaint it.
        ShowChanged(Obj);
    }
}

void TVectPicture::SetFoundObject(TGraphObject* Obj) {
    if (Obj == FoundObject) return;
    TDrawState& St = DrawState();
    TFlagScope Xor(St.XorSuppressed, true);
    if (TGraphObject* Old = FoundObject) {
        Old->PaintMode = (Old->StateFlags & sfSelected) ? pmSelected : pmNormal;
        TFlagScope Sel(St.Selecting, Old->ObjClass == 65 ? true : St.Selecting);
        ShowChanged(Old);
    }
    FoundObject = Obj;
    if (Obj) {
        Obj->PaintMode = (Obj->StateFlags & sfSelected) ? pmFoundSelected : pmFound;
        ShowChanged(Obj);
    }
}

// ---- Handles ----

TGraphObject* TVectPicture::GetSelector(Integer I) const {
    if (I < 1 || I > Integer(Handles.size())) return nullptr;
    return Handles[size_t(I - 1)];
}

void TVectPicture::SetSelector(Integer I, TGraphObject* Sel) {
    if (I < 1 || !Sel) return;
    if (I <= Integer(Handles.size())) {
        if (TGraphObject* Old = Handles[size_t(I - 1)]) {
            Handles[size_t(I - 1)] = nullptr;
            FreeObject(Old);  // its unlink takes it off "S"
        }
        SelectionLayer->AddObject(Sel);
        Handles[size_t(I - 1)] = Sel;
    } else {
        Handles.resize(size_t(I - 1), nullptr);
        SelectionLayer->AddObject(Sel);
        Handles.push_back(Sel);
    }
    Sel->Redraw();
}

void TVectPicture::ShowPointSelector(Integer X, Integer Y, IDrawWindow* Wnd) {
    for (TGraphObject* H : Handles)
        if (H && H->GetStyle() == hsCross && H->X == X && H->Y == Y) return;
    RemovePointSelectors(Wnd);
    TGlobalDrawConfig* C = GlobalDrawConfig();
    if (C && (C->SelMode == 118 || C->SelMode == 119)) return;
    SetSelector(SelectorCount() + 1, new TSelector(nullptr, 2147483643, X, Y, hsCross));
}

void TVectPicture::RemovePointSelectors(IDrawWindow* Wnd) {
    TDrawState& St = DrawState();
    EraseMovingObjects();
    {
        TFlagScope Xor(St.XorSuppressed, true);
        if (Wnd) Wnd->HideCursorMarks();
        Handles.erase(std::remove(Handles.begin(), Handles.end(), nullptr), Handles.end());
        for (size_t I = 0; I < Handles.size();) {
            TGraphObject* H = Handles[I];
            if (H->GetStyle() != hsCross) {
                ++I;
                continue;
            }
            H->Hide();
            Handles.erase(Handles.begin() + Integer(I));
            FreeObject(H);
        }
    }
    EraseMovingObjects();
}

void TVectPicture::UpdateSelectors() {
    ClearHandles();
    if (Selection.size() != 1 || ReadOnly || EditMode != 0) return;
    TGraphObject* S = Selection.front();
    if (!FrozenLayer(S) && !S->OwnerGroup) S->CreateSelectors();
}

namespace {
// Erases many handles through one region invalidated once; the shared region is put back after.
class THandleBatch {
public:
    explicit THandleBatch(bool On) : FOn(On), FSaved(DrawState().PendingUpdateRegion) {
        if (On) DrawState().PendingUpdateRegion = &FRegion;
    }
    ~THandleBatch() {
        if (FOn) DrawState().PendingUpdateRegion = FSaved;
    }
    void Finish(TVectPicture* P) {
        if (!FOn) return;
        DrawState().PendingUpdateRegion = FSaved;
        FOn = false;
        // The handles were not drawn away one by one: the area is erased before it is painted again.
        FRegion.Invalidate(P, true);
    }

private:
    bool FOn;
    TUpdateRegion* FSaved;
    TUpdateRegion FRegion;
};
}  // namespace

void TVectPicture::HideSelectors() {
    const Integer N = SelectionLayer->Objects->Count();
    THandleBatch Batch(N >= 4);
    for (Integer I = 0; I < N; ++I) SelectionLayer->Objects->Obj(I)->Hide();
    Batch.Finish(this);
}

void TVectPicture::ShowSelectors() {
    for (Integer I = 0; I < SelectionLayer->Objects->Count(); ++I) SelectionLayer->Objects->Obj(I)->Show();
}

void TVectPicture::RemoveSelectorsFromLayer() {
    HotObject = nullptr;
    const Integer N = SelectionLayer->Objects->Count();
    if (N > 0) {
        THandleBatch Batch(N >= 4);
        for (Integer I = 0; I < N; ++I) {
            TGraphObject* H = SelectionLayer->Objects->Obj(I);
            H->Hide();
            if (N < 4) H->RedrawAll();
        }
        Batch.Finish(this);
    }
    SelectionLayer->UnlinkAll();
}

void TVectPicture::FreeHandles() {
    std::vector<TGraphObject*> Was;
    Was.swap(Handles);
    for (TGraphObject* H : Was)
        if (H) {
            // Off "S" already, or taken off now: the layer does not free it.
            if (H->Layer == SelectionLayer) SelectionLayer->Objects->Delete(H);
            H->Layer = nullptr;
            FreeObject(H);
        }
}

void TVectPicture::ClearHandleList() {
    RemoveSelectorsFromLayer();
    FreeHandles();
}

void TVectPicture::ClearHandles() {
    RemoveSelectorsFromLayer();
    if (DragCopy) {
        FreeObject(DragCopy);
        DragCopy = nullptr;
    }
    FreeHandles();
    SetHotObject(nullptr);
}
