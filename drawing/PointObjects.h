#pragma once
// The point object (a tiny cross), the reference points a block's drawing carries (insertion point,
// relative insertion point, mirror axes, rotation point, connection point; seen only while a block's
// own drawing is edited) and the connector, the joint of the host's pipe networks that keeps the list
// of the objects joined at it and lives on the picture's connector layer "L".
#include "drawing/DrawState.h"
#include "drawing/GraphObject.h"

// Kind bytes of the classes here.
constexpr Byte okPoint = 1, okConnectionPoint = 95, okInsertionPoint = 96, okRelativeInsertionPoint = 97,
               okMirrorHPoint = 98, okMirrorVPoint = 99, okRotatePoint = 100;

// Options bits of the relative insertion and connection points (the letters the editor shows).
namespace PointOption {
constexpr Integer AlignX = 1, AlignY = 2, CreateConnector = 4, FirstInsertionOnly = 8, ForceMirrorV = 16,
                  ForceMirrorH = 32, PaintWhileMoving = 64, DoNotConnect = 128, MeasureDistance = 256;
}

class TPointObject : public TGraphObject {
    DECLARE_CLASS(TPointObject, TGraphObject)
    DECLARE_REG_CODE(DrawRegCode::PointObject)
public:
    TPointObject() { ObjClass = okPoint; }
    TPointObject(Integer AX, Integer AY) : TGraphObject(AX, AY) { ObjClass = okPoint; }

    // Every class here stores the base record only (the relative points add their attributes in the
    // current layout); the legacy loader gives every class the point's kind.
    void Load16(TObjectStream& S) override;

    void Paint(HDC Dc, double Scale) override;
    void PaintTransformed(HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin) override;
    void ExportToCanvas(IExportCanvas& Canvas) override;
    void GetHint(String& S) override;
    void CreateSelectors() override;
    TGraphObject* GetHighlightHandle() override;
    void MoveHandle(Integer Index, Integer HX, Integer HY, Integer DX, Integer DY, double HandleAngle) override;
    void MirrorX(Integer A) override { X = 2 * A - X; }
    void MirrorY(Integer A) override { Y = 2 * A - Y; }
    bool TouchesRect(Integer L, Integer T, Integer R, Integer B) override;
    void AddToRegion(TUpdateRegion* Region) override;
    void Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) override;

protected:
    // A new object of this object's class at its place.
    TGraphObject* NewOfClass() const;
};

class TInsertionPointObject : public TPointObject {
    DECLARE_CLASS(TInsertionPointObject, TPointObject)
    DECLARE_REG_CODE(DrawRegCode::InsertionPoint)
public:
    TInsertionPointObject() { ObjClass = okInsertionPoint; }
    TInsertionPointObject(Integer AX, Integer AY) : TPointObject(AX, AY) { ObjClass = okInsertionPoint; }

    // Painted only while the block's own drawing is edited (system edit): the editor's block for this
    // kind of point, else a cross of two 8-unit strokes. Never exported; hit as a small square.
    void Paint(HDC Dc, double Scale) override;
    void PaintTransformed(HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin) override;
    void ExportToCanvas(IExportCanvas&) override {}
    Integer DistanceTo(Integer PX, Integer PY) override;
    bool TouchesRect(Integer L, Integer T, Integer R, Integer B) override;
    void AddToRegion(TUpdateRegion* Region) override;
    bool CanChangeLayer() override { return false; }
};

class TRelativeInsertionPointObject : public TInsertionPointObject {
    DECLARE_CLASS(TRelativeInsertionPointObject, TInsertionPointObject)
    DECLARE_REG_CODE(DrawRegCode::RelativeInsertionPoint)
public:
    TRelativeInsertionPointObject() { ObjClass = okRelativeInsertionPoint; }
    TRelativeInsertionPointObject(Integer AX, Integer AY) : TInsertionPointObject(AX, AY) {
        ObjClass = okRelativeInsertionPoint;
    }

    Integer LayerId = -1;
    Integer RelatedClass = -1;
    Integer ObjectType = EmptyInt;
    Integer PointId = EmptyInt;
    Integer ConnPointsGroup = EmptyInt;
    Integer Order = EmptyInt;
    double RotAngleRad = 0;
    Integer Options = PointOption::AlignX | PointOption::AlignY;

    // Current layout: the base record, then LayerId, RelatedClass, ObjectType, PointId,
    // ConnPointsGroup, Order (Int32 each), RotAngleRad (float64), Options (Int32). The results layout
    // carries the base record only.
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;

    Integer GetConnPointsGroup() override { return ConnPointsGroup; }
    void SetConnPointsGroup(Integer V) override { ConnPointsGroup = V; }
    void Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) override;
};

class TMirrorHPointObject : public TInsertionPointObject {
    DECLARE_CLASS(TMirrorHPointObject, TInsertionPointObject)
    DECLARE_REG_CODE(DrawRegCode::MirrorHPoint)
public:
    TMirrorHPointObject() { ObjClass = okMirrorHPoint; }
    TMirrorHPointObject(Integer AX, Integer AY) : TInsertionPointObject(AX, AY) { ObjClass = okMirrorHPoint; }
};

class TMirrorVPointObject : public TInsertionPointObject {
    DECLARE_CLASS(TMirrorVPointObject, TInsertionPointObject)
    DECLARE_REG_CODE(DrawRegCode::MirrorVPoint)
public:
    TMirrorVPointObject() { ObjClass = okMirrorVPoint; }
    TMirrorVPointObject(Integer AX, Integer AY) : TInsertionPointObject(AX, AY) { ObjClass = okMirrorVPoint; }
};

class TRotatePointObject : public TInsertionPointObject {
    DECLARE_CLASS(TRotatePointObject, TInsertionPointObject)
    DECLARE_REG_CODE(DrawRegCode::RotatePoint)
public:
    TRotatePointObject() { ObjClass = okRotatePoint; }
    TRotatePointObject(Integer AX, Integer AY) : TInsertionPointObject(AX, AY) { ObjClass = okRotatePoint; }
};

class TConnectionPointObject : public TRelativeInsertionPointObject {
    DECLARE_CLASS(TConnectionPointObject, TRelativeInsertionPointObject)
    DECLARE_REG_CODE(DrawRegCode::ConnectionPoint)
public:
    TConnectionPointObject() : TConnectionPointObject(0, 0) {}
    TConnectionPointObject(Integer AX, Integer AY) : TRelativeInsertionPointObject(AX, AY) {
        ObjClass = okConnectionPoint;
        Options |= PointOption::MeasureDistance;
    }
};

// The joint of a pipe network: the objects joined at it stand in its Dependents without it being their
// host. Connectors come only from streams; copying never carries them.
class TConnector : public TPointObject {
    DECLARE_CLASS(TConnector, TPointObject)
    DECLARE_REG_CODE(DrawRegCode::Connector)
public:
    TConnector() { ObjClass = okConnector; }
    ~TConnector() override;
    // Freed while a deletion collects its region, the connector wipes itself first, while it still
    // lies on its layer and has its paint mode.
    void BeforeDestruction() override;

    Integer ConnectedCount() const { return Dependents->Count(); }

    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;

    // A square of half-size ConSize, only when zoomed in further than MinConnScale units a pixel.
    void Paint(HDC Dc, double Scale) override;
    void AddToRegion(TUpdateRegion* Region) override;
    bool TouchesRect(Integer L, Integer T, Integer R, Integer B) override;
    void MarkErased() override { PaintMode = pmErased; }
    void MarkNormal() override { PaintMode = pmNormal; }
    void Show() override {}
    void HideInRegion(TUpdateRegion* Region) override;
    void BeginMove() override {}
    void EndMove() override {}
    void DragBy(Integer PX, Integer PY, Integer DX, Integer DY) override { OffsetBy(PX, PY, DX, DY); }
    void Clone(TObjectCollection*, TLayer*, TGraphObject*&) override {}
    void AttachDependent(TGraphObject* Obj) override;
    void DetachDependent(TGraphObject* Obj) override;
    // An object that lets the connector go (it held the connector among its dependents) is no longer
    // joined at it.
    void DetachedNotify(TGraphObject* OldHost) override;

private:
    Integer HalfSize() const;
    void WipeIntoPendingRegion();
};

// Draws the editor's block for a reference point's kind at the point in its paint mode; false when the
// editor has none (the point then draws its cross). Nil until the editor sets it.
extern bool (*DrawReferencePointBlock)(TGraphObject* Point, HDC Dc, double Scale);

void RegisterPointObjects();
// The shared connection point of the module state (the base's attach point answer).
TGraphObject* MakeConnectionPoint();
