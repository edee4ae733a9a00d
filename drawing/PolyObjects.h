#pragma once
// TPolyLineObject, an open or filled chain of straight segments, and TPolyBezierObject, a chain of cubic
// Bezier segments sharing their anchors. Both keep their points relative to X, Y (the editor's objects
// start with point 0 at 0, 0), grow and shrink point by point while they are drawn, and carry the
// object side of the cut tool (a break vertex inserted) and the glue tool (an interior vertex removed),
// with their undo steps.
//
// A curve's points are 3n + 1: anchors at 0, 3, 6, ..., and between two anchors the two control points
// of that segment (i + 1 belongs to anchor i, i + 2 to anchor i + 3). It keeps the bounding box of its
// sampled curve (relative to X, Y) for fast hit tests.
#include "drawing/DrawState.h"
#include "drawing/GraphObject.h"
#include "drawing/Selector.h"
#include "drawing/ToolState.h"
#include "drawing/Undo.h"

#include <vector>

// Kind bytes of the classes here.
constexpr Byte okPolyLine = 20, okFilledPolyLine = 21, okPolyBezier = 22, okFilledPolyBezier = 23;
// StateFlags bit of an object under construction.
constexpr Cardinal sfUnderConstruction = 0x400;

class TPolyLineObject : public TGraphObject,
                        public IVertexEditable,
                        public IConstructedPolyline,
                        public IPointOwner {
    DECLARE_CLASS(TPolyLineObject, TGraphObject)
    DECLARE_REG_CODE(DrawRegCode::PolyLineObject)
public:
    TPolyLineObject();
    TPolyLineObject(Integer AX, Integer AY);

    // Points relative to X, Y.
    std::vector<TPoint> Points;
    Integer Count() const { return Integer(Points.size()); }
    // Point I in world coordinates.
    TPoint Absolute(Integer I) const;

    // The vertices as the user sees them: the polyline's points, the curve's anchors.
    Integer VertexCount() const override { return Count(); }
    // A vertex given in world coordinates at Index (clamped to the count).
    void InsertVertex(Integer Index, Integer AbsX, Integer AbsY) override;
    virtual void AddVertex(Integer AbsX, Integer AbsY);
    // Nothing when Index is not a point.
    void DeleteVertex(Integer Index) override;

    // What undo, the construction's end and the curve's handles use.
    bool IsBezier() const override { return false; }
    TPoint Vertex(Integer Index) const override;
    void SetVertex(Integer Index, TPoint P) override;
    void DeleteLastVertex() override { DeleteVertex(Count() - 1); }
    void SetUnderConstruction(bool Value) override;
    TPoint RelativePoint(Integer K) const override { return Vertex(K); }

    // Current layout: the base record, Filled (1 byte), the point count (Int32), the points (Int32 x,
    // y each). The legacy and results layouts carry the base record only: such an object has no points.
    void Load(TObjectStream& S) override;
    void LoadEx(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;

    void SetFilled(bool Value) override;
    void Scale(double Factor) override;
    void Paint(HDC Dc, double Scale) override;
    void PaintTransformed(HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin) override;
    void ExportToCanvas(IExportCanvas& Canvas) override;
    void GetHint(String& S) override;
    void CreateSelectors() override;
    void Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) override;
    void MirrorX(Integer A) override;
    void MirrorY(Integer A) override;
    void MoveHandle(Integer Index, Integer HX, Integer HY, Integer DX, Integer DY, double HandleAngle) override;
    void KeepShape(TShapeState& S) const override;
    void RestoreShape(TShapeState& S) override;
    bool CanCut(Integer, Integer) override { return true; }
    bool CanGlue(Integer PX, Integer PY) override;
    void CutAt(Integer PX, Integer PY) override;
    void GlueAt(Integer PX, Integer PY) override;
    Integer DistanceTo(Integer PX, Integer PY) override;
    bool InsideRect(Integer L, Integer T, Integer R, Integer B) override;
    bool TouchesRect(Integer L, Integer T, Integer R, Integer B) override;
    void AddToRegion(TUpdateRegion* Region) override;

protected:
    // The absolute points in the module's point buffer; their count.
    Integer FillPointBuffer(Integer DX = 0, Integer DY = 0, double Cos = 1, double Sin = 0, bool Transform = false);
    // The interior vertex nearest to P within MaxGluDist; -1 when none.
    Integer GlueCandidate(Integer PX, Integer PY) const;
    virtual void PaintPoints(HDC Dc, const TPoint* P, Integer N);
};

class TPolyBezierObject : public TPolyLineObject {
    DECLARE_CLASS(TPolyBezierObject, TPolyLineObject)
    DECLARE_REG_CODE(DrawRegCode::PolyBezierObject)
public:
    TPolyBezierObject();
    TPolyBezierObject(Integer AX, Integer AY);

    // The bounding box of the sampled curve, relative to X, Y.
    Integer MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;

    void RecalcBounds();
    // Rebuilds the control points around the anchor Index so that the curve passes it smoothly.
    void SmoothAt(Integer Index);

    Integer VertexCount() const override { return Count() > 0 ? (Count() - 1) / 3 + 1 : 0; }
    // An anchor with its two control points (0.3 of the way to the neighbour anchors).
    void InsertVertex(Integer Index, Integer AbsX, Integer AbsY) override;
    void AddVertex(Integer AbsX, Integer AbsY) override;
    // The anchor Index with its two control points; the last anchor with the two before it.
    void DeleteVertex(Integer Index) override;
    void DeleteLastVertex() override { DeleteVertex(Count() - 1); }
    bool IsBezier() const override { return true; }
    void SetVertex(Integer Index, TPoint P) override {
        TPolyLineObject::SetVertex(Index, P);
        RecalcBounds();
    }

    // Current layout: the polyline's record, then MinX, MinY, MaxX, MaxY (Int32 each).
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;

    void SetFilled(bool Value) override;
    void Scale(double Factor) override;
    void ExportToCanvas(IExportCanvas& Canvas) override;
    void CreateSelectors() override;
    void Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) override;
    void MirrorX(Integer A) override;
    void MirrorY(Integer A) override;
    void MoveHandle(Integer Index, Integer HX, Integer HY, Integer DX, Integer DY, double HandleAngle) override;
    void KeepShape(TShapeState& S) const override;
    void RestoreShape(TShapeState& S) override;
    bool CanGlue(Integer PX, Integer PY) override;
    void CutAt(Integer PX, Integer PY) override;
    void GlueAt(Integer PX, Integer PY) override;
    Integer DistanceTo(Integer PX, Integer PY) override;
    bool InsideRect(Integer L, Integer T, Integer R, Integer B) override;
    bool TouchesRect(Integer L, Integer T, Integer R, Integer B) override;
    void AddToRegion(TUpdateRegion* Region) override;

protected:
    void PaintPoints(HDC Dc, const TPoint* P, Integer N) override;
};

void RegisterPolyObjects();
