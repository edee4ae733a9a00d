/*
 * Implements how the point classes paint, get hit, mark areas for repainting, copy and stream
 * themselves. Each class widens the one above it: a plain point is a small cross, reference points
 * paint only under system edit and try the hook DrawReferencePointBlock first, and relative points
 * add attributes to the stream record. Connectors differ most: they paint as squares, keep a list
 * of joined objects and must wipe themselves before they are unlinked. Painting relies on the pen,
 * brush and font shared through DrawState, so code that changes them has to put them back.
 */
#include "drawing/PointObjects.h"

#include "drawing/DrawAttrs.h"
#include "drawing/DrawState.h"
#include "drawing/Geometry.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/Seams.h"
#include "drawing/Selector.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "objects/StreamRegistry.h"
#include "platform/core/Reflection.h"
#include "platform/core/StringTable.h"

#include <cmath>

IMPLEMENT_CLASS(TPointObject, TGraphObject)
IMPLEMENT_CLASS(TInsertionPointObject, TPointObject)
BEGIN_CLASS(TRelativeInsertionPointObject, TInsertionPointObject)
    PROPERTY("LayerId", &TRelativeInsertionPointObject::LayerId, &TRelativeInsertionPointObject::LayerId)
    PROPERTY("RelatedClass", &TRelativeInsertionPointObject::RelatedClass, &TRelativeInsertionPointObject::RelatedClass)
    PROPERTY("ObjectType", &TRelativeInsertionPointObject::ObjectType, &TRelativeInsertionPointObject::ObjectType)
    PROPERTY("PointId", &TRelativeInsertionPointObject::PointId, &TRelativeInsertionPointObject::PointId)
    PROPERTY("ConnPointsGroup", &TRelativeInsertionPointObject::ConnPointsGroup, &TRelativeInsertionPointObject::ConnPointsGroup)
    PROPERTY("Order", &TRelativeInsertionPointObject::Order, &TRelativeInsertionPointObject::Order)
    PROPERTY("RotAngleRad", &TRelativeInsertionPointObject::RotAngleRad, &TRelativeInsertionPointObject::RotAngleRad)
    PROPERTY("Options", &TRelativeInsertionPointObject::Options, &TRelativeInsertionPointObject::Options)
END_CLASS
IMPLEMENT_CLASS(TMirrorHPointObject, TInsertionPointObject)
IMPLEMENT_CLASS(TMirrorVPointObject, TInsertionPointObject)
IMPLEMENT_CLASS(TRotatePointObject, TInsertionPointObject)
IMPLEMENT_CLASS(TConnectionPointObject, TRelativeInsertionPointObject)
IMPLEMENT_CLASS(TConnector, TPointObject)

bool (*DrawReferencePointBlock)(TGraphObject* Point, HDC Dc, double Scale) = nullptr;

namespace {
void Stroke(HDC Dc, TPoint A, TPoint B) {
    const TPoint P[2] = {A, B};
    Polyline(Dc, P, 2);
}

// Turns the point about the origin, then shifts it by DX, DY. With Cos 0, Sin 1 and a shift of
// (100, 50), the point (10, 0) lands at (100, 40).
TPoint Transformed(Integer PX, Integer PY, Integer DX, Integer DY, double Cos, double Sin) {
    return TPoint{DX + RoundCoord(PX * Cos + PY * Sin), DY + RoundCoord(PY * Cos - PX * Sin)};
}

// The XOR pen of a point being moved.
void PrepareMovingPen(HDC Dc) {
    TPen* Pen = DrawState().DrawPen;
    if (!Pen) return;
    Pen->SetStyle(psSolid);
    Pen->SetColor(0);
    // With pen colour 0 this mode inverts the pixels underneath, so painting the same cross a
    // second time takes it off again.
    SetROP2(Dc, R2_NOTXORPEN);
    SelectDrawPen(Dc, Pen);
}
}  // namespace

// ---- TPointObject ----

void TPointObject::Load16(TObjectStream& S) {
    TGraphObject::Load16(S);
    ObjClass = okPoint;
}

void TPointObject::Paint(HDC Dc, double) {
    if (PaintMode == pmMoving) PrepareMovingPen(Dc);
    Stroke(Dc, {WorldSum(X, -1), Y}, {WorldSum(X, 1), Y});
    Stroke(Dc, {X, WorldSum(Y, -1)}, {X, WorldSum(Y, 1)});
}

// The ends of the strokes are transformed, not just the centre, so the cross turns with the block
// it belongs to.
void TPointObject::PaintTransformed(HDC Dc, double, Integer DX, Integer DY, double Cos, double Sin) {
    if (PaintMode == pmMoving) PrepareMovingPen(Dc);
    auto T = [&](Integer PX, Integer PY) { return Transformed(PX, PY, DX, DY, Cos, Sin); };
    Stroke(Dc, T(WorldSum(X, -1), Y), T(WorldSum(X, 1), Y));
    Stroke(Dc, T(X, WorldSum(Y, -1)), T(X, WorldSum(Y, 1)));
}

void TPointObject::ExportToCanvas(IExportCanvas& Canvas) { Canvas.Point(X, Y); }

void TPointObject::GetHint(String& S) {
    GetTypeStr(S);
    // Without a layer Y changes its sign: a point stored at Y 30 is shown with -30.
    const Integer UX = Layer ? Layer->UserX(X) : X, UY = Layer ? Layer->UserY(Y) : -Y;
    S += QStringLiteral("  X=") + HintNumber(UX) + QStringLiteral("  Y=") + HintNumber(UY) + QStringLiteral("  ") +
         LoadStr(10408) + QStringLiteral(": ") + GetLayerName();
}

void TPointObject::CreateSelectors() {
    // Derived kinds carry another ObjClass and get no handle here.
    if (ObjClass != okPoint) return;
    if (TVectPicture* P = GetPicture()) P->SetSelector(1, new TSelector(this, 1, X, Y, hsSquare));
}

TGraphObject* TPointObject::GetHighlightHandle() {
    TVectPicture* P = GetPicture();
    return P ? P->GetSelector(1) : nullptr;
}

// The whole object is one point, so the handle's index and position do not matter and the shift
// applies directly.
void TPointObject::MoveHandle(Integer, Integer, Integer, Integer DX, Integer DY, double) {
    X += DX;
    Y += DY;
}

bool TPointObject::TouchesRect(Integer L, Integer T, Integer R, Integer B) { return PointInRect(X, Y, L, T, R, B); }

void TPointObject::AddToRegion(TUpdateRegion* Region) {
    TGraphObject::AddToRegion(Region);
    // The cross reaches one unit around the point.
    if (Region) Region->AddRect(WorldSum(X, -1), WorldSum(Y, -1), WorldSum(X, 1), WorldSum(Y, 1));
}

// ClassType gives the run-time class, so a rotation point yields a rotation point. Only the
// position is set here; the Clone chain fills in the rest.
TGraphObject* TPointObject::NewOfClass() const {
    auto* O = static_cast<TGraphObject*>(ClassType()->NewInstance());
    O->X = X;
    O->Y = Y;
    return O;
}

void TPointObject::Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) {
    // A derived Clone may already have made the object. Creating it only when Dest is null lets
    // each level of the chain fill the same copy.
    if (!Dest) Dest = NewOfClass();
    TGraphObject::Clone(Layers, RefLayer, Dest);
}

// ---- Reference points ----

void TInsertionPointObject::Paint(HDC Dc, double Scale) {
    TVectPicture* P = GetPicture();
    if (!P || !P->SystemEdit) return;
    if (DrawReferencePointBlock) {
        // The block's objects use the shared pen, brush and font; the next object of this layer may
        // skip its preparation, so they get back what this point's layer prepared.
        TDrawState& St = DrawState();
        TPen Pen;
        TBrush Brush;
        TFont Font;
        // The copies are taken only when all three shared objects exist; otherwise the hook still
        // runs, but nothing is put back.
        const bool Shared = St.DrawPen && St.DrawBrush && St.DrawFont;
        if (Shared) {
            Pen.Assign(St.DrawPen);
            Brush.Assign(St.DrawBrush);
            Font.Assign(St.DrawFont);
        }
        const bool Drawn = DrawReferencePointBlock(this, Dc, Scale);
        if (Drawn && Shared) {
            St.DrawPen->Assign(&Pen);
            St.DrawBrush->Assign(&Brush);
            St.DrawFont->Assign(&Font);
            // Assigning restores the shared objects' values; selecting them again puts those
            // values to use on the Dc.
            SelectDrawFont(Dc, St.DrawFont);
            SelectDrawPen(Dc, St.DrawPen);
            SelectDrawBrush(Dc, St.DrawBrush);
        }
        if (Drawn) return;
    }
    Stroke(Dc, {WorldSum(X, -4), Y}, {WorldSum(X, 4), Y});
    Stroke(Dc, {X, WorldSum(Y, -4)}, {X, WorldSum(Y, 4)});
}

// Goes past TPointObject straight to TGraphObject, since the point's version would paint its small
// cross.
void TInsertionPointObject::PaintTransformed(HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin) {
    // Outside the block's own drawing a reference point stays invisible, also inside a block.
    TGraphObject::PaintTransformed(Dc, Scale, DX, DY, Cos, Sin);
}

// The box for hits reaches 2 units from the point, less than the 4 units of the painted strokes.
Integer TInsertionPointObject::DistanceTo(Integer PX, Integer PY) { return DistanceToRect(PX, PY, WorldSum(X, -2), WorldSum(Y, -2), WorldSum(X, 2), WorldSum(Y, 2)); }

// Uses the full reach of the cross, so a rectangle that meets only the end of a stroke counts: a
// point at X 100 spans 96 to 104.
bool TInsertionPointObject::TouchesRect(Integer L, Integer T, Integer R, Integer B) {
    return BoxTouchesRect(WorldSum(X, -4), WorldSum(Y, -4), WorldSum(X, 4), WorldSum(Y, 4), L, T, R, B);
}

void TInsertionPointObject::AddToRegion(TUpdateRegion* Region) {
    TPointObject::AddToRegion(Region);
    if (Region) Region->AddRect(WorldSum(X, -4), WorldSum(Y, -4), WorldSum(X, 4), WorldSum(Y, 4));
}

void TRelativeInsertionPointObject::Load(TObjectStream& S) {
    TInsertionPointObject::Load(S);
    // Six Int32 values (24 bytes), the float64 (8) and Options (4) make 36, asked for before the
    // first of them is read.
    RequireBytes(S, 36);
    LayerId = S.ReadInteger();
    RelatedClass = S.ReadInteger();
    ObjectType = S.ReadInteger();
    PointId = S.ReadInteger();
    ConnPointsGroup = S.ReadInteger();
    Order = S.ReadInteger();
    RotAngleRad = S.ReadDouble();
    Options = S.ReadInteger();
}

void TRelativeInsertionPointObject::Store(TObjectStream& S) {
    TInsertionPointObject::Store(S);
    // The order of this list is the stream layout and must match the reads in Load.
    for (Integer V : {LayerId, RelatedClass, ObjectType, PointId, ConnPointsGroup, Order}) S.WriteInteger(V);
    S.WriteDouble(RotAngleRad);
    S.WriteInteger(Options);
}

void TRelativeInsertionPointObject::Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) {
    if (!Dest) Dest = NewOfClass();
    // A Dest of another class skips these attributes but still gets the base copy below.
    if (auto* D = dynamic_cast<TRelativeInsertionPointObject*>(Dest)) {
        D->LayerId = LayerId;
        D->RelatedClass = RelatedClass;
        D->Order = Order;
        D->PointId = PointId;
        D->ConnPointsGroup = ConnPointsGroup;
        D->ObjectType = ObjectType;
        D->RotAngleRad = RotAngleRad;
        D->Options = Options;
    }
    TInsertionPointObject::Clone(Layers, RefLayer, Dest);
}

// ---- TConnector ----

void TConnector::WipeIntoPendingRegion() {
    TDrawState& St = DrawState();
    // Setting pmErased below makes this a one-time step: a second call finds the mode and does
    // nothing.
    if (St.PendingUpdateRegion && PaintMode != pmErased) {
        AddToRegion(St.PendingUpdateRegion);
        PaintMode = pmErased;
        // Suppression is lifted for this block, so that Redraw is not held back while the deletion
        // collects its region.
        TFlagScope Paint(St.PaintingSuppressed, false);
        Redraw();
    }
}

void TConnector::BeforeDestruction() {
    // Unlinking takes the connector off its layer and back to paint mode 1: wiped afterwards it would
    // paint nothing and add its area a second time.
    if (!(StateFlags & sfUnlinked)) WipeIntoPendingRegion();
    TPointObject::BeforeDestruction();
}

// After BeforeDestruction has run, the unlinked flag or the erased mode stops a second wipe. The
// wipe belongs in this destructor because virtual calls still reach TConnector's AddToRegion here;
// in a base destructor they would not.
TConnector::~TConnector() {
    // A plain delete: not unlinked yet.
    if (!(StateFlags & sfUnlinked)) WipeIntoPendingRegion();
}

void TConnector::Load(TObjectStream& S) {
    TPointObject::Load(S);
    ObjClass = okConnector;
}

void TConnector::Load16(TObjectStream& S) {
    TPointObject::Load16(S);
    // TPointObject::Load16 leaves the kind at okPoint, so it has to be set again after that call.
    ObjClass = okConnector;
}

Integer TConnector::HalfSize() const {
    const TGlobalDrawConfig* C = GlobalDrawConfig();
    return C ? C->ConSize : 2;
}

void TConnector::Paint(HDC Dc, double Scale) {
    const TGlobalDrawConfig* C = GlobalDrawConfig();
    // With a limit of 10, a scale of 5 or -5 paints and 10 does not. The negated comparison also
    // turns away a scale that is not a number.
    if (!C || !(C->MinConnScale > std::fabs(Scale))) return;
    const Integer H = HalfSize();
    Rectangle(Dc, WorldSum(X, -H), WorldSum(Y, -H), WorldSum(X, H), WorldSum(Y, H));
}

void TConnector::AddToRegion(TUpdateRegion* Region) {
    // One unit more than the painted square on each side: a half-size of 2 marks 3 units around
    // the point.
    const Integer H = HalfSize() + 1;
    if (Region) Region->AddRect(WorldSum(X, -H), WorldSum(Y, -H), WorldSum(X, H), WorldSum(Y, H));
}

bool TConnector::TouchesRect(Integer L, Integer T, Integer R, Integer B) {
    const Integer H = HalfSize();
    return BoxOverlapsRect(WorldSum(X, -H), WorldSum(Y, -H), WorldSum(X, H), WorldSum(Y, H), L, T, R, B);
}

void TConnector::HideInRegion(TUpdateRegion* Region) {
    TVectPicture* P = GetPicture();
    // Erasing object by object repaints the connector at once in erased mode, then still goes on
    // to the region steps below.
    if (P && P->ErasingObjectByObject) {
        PaintMode = pmErased;
        if (Layer && !DrawState().RedrawSuppressed) Layer->RedrawObject(this);
    }
    // Leaves before any region is touched; outside object-by-object erasing the paint mode stays
    // as it was too.
    if (DrawState().PaintingSuppressed) return;
    if (Region) {
        AddToRegion(Region);
        PaintMode = pmErased;
        return;
    }
    // With no region from the caller, a local one covers the connector and is invalidated right
    // away. Without a picture only the paint mode changes.
    TUpdateRegion Own;
    AddToRegion(&Own);
    PaintMode = pmErased;
    if (P) {
        TFlagScope Xor(DrawState().XorSuppressed, true);
        Own.Invalidate(P, true);
    }
}

void TConnector::AttachDependent(TGraphObject* Obj) {
    // Refuses null, the connector itself and duplicates, so one Delete is enough to remove an
    // object from the list.
    if (Obj && Obj != this && !IsDependent(Obj)) Dependents->Insert(Obj);
}

void TConnector::DetachDependent(TGraphObject* Obj) {
    if (!Obj || !IsDependent(Obj)) return;
    // Taken off the list before it is told, so a handler that looks back here already finds itself
    // gone.
    Dependents->Delete(Obj);
    Obj->DetachedNotify(this);
}

void TConnector::DetachedNotify(TGraphObject* OldHost) {
    TPointObject::DetachedNotify(OldHost);
    // Deletes from the list directly: DetachDependent would send OldHost a notice in return for
    // the one being handled.
    if (OldHost && IsDependent(OldHost)) Dependents->Delete(OldHost);
}

// ---- Registration ----

void RegisterPointObjects() {
    // A class added to this family needs its own line here as well as its IMPLEMENT_CLASS entry,
    // or streams cannot create it by registration.
    RegisterStreamClass<TConnector>();
    RegisterStreamClass<TPointObject>();
    RegisterStreamClass<TInsertionPointObject>();
    RegisterStreamClass<TRelativeInsertionPointObject>();
    RegisterStreamClass<TMirrorHPointObject>();
    RegisterStreamClass<TMirrorVPointObject>();
    RegisterStreamClass<TRotatePointObject>();
    RegisterStreamClass<TConnectionPointObject>();
}

// Each call makes a new object at (0, 0) and keeps no pointer to it, so the caller has to hold on
// to the result.
TGraphObject* MakeConnectionPoint() { return new TConnectionPointObject(0, 0); }
