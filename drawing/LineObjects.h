#pragma once
// TLineObject, the straight segment: a start point X, Y and an offset dX, dY to the end point. It is
// also the base of every object described by a start point and an offset (rectangles, texts, ellipses
// and arcs, command objects, the crop frame, labels, dimensions). TTriangleObject adds a third vertex.
//
// The line keeps one derived flag (a long line, drawn in four strokes), recomputed by the constructors,
// every loader, Scale, the mirrors, MoveHandle and EndMove. Its slope, intercept and norm are worked out
// from X, Y, dX, dY when asked: kept, they went stale wherever the origin moved without a refresh (the
// drawing offset, a line dragged by its host, a label's box dragged), and the hit test measured the
// line where it had been.
#include "drawing/DrawState.h"
#include "drawing/GraphObject.h"

#include <cmath>
#include <cstdint>

// A point plus an offset as a world coordinate, held within +-2^29 so that damaged records with huge
// values cannot overflow the arithmetic of painting and hit tests (differences of two such coordinates
// and small margins around them stay within 32 bits).
inline Integer WorldSum(int64_t A, int64_t B) {
    constexpr int64_t Limit = int64_t(1) << 29;
    const int64_t S = A + B;
    return Integer(S < -Limit ? -Limit : S > Limit ? Limit : S);
}
// Kind bytes of the classes here.
constexpr Byte okLine = 5, okTriangle = 10, okFilledTriangle = 11;

class TLineObject : public TGraphObject {
    DECLARE_CLASS(TLineObject, TGraphObject)
    DECLARE_REG_CODE(DrawRegCode::LineObject)
public:
    TLineObject();
    TLineObject(Integer X1, Integer Y1, Integer X2, Integer Y2);

    // The end point is (X + dX, Y + dY).
    Integer dX = 0, dY = 0;
    // Derived: |dX| or |dY| above 5000 (such lines are drawn in four strokes).
    bool LongLine = false;
    // The line y = Slope x + Intercept, Norm = sqrt(Slope^2 + 1); all three EmptyFloat for a vertical line.
    double Slope() const { return dX == 0 ? EmptyFloat : double(dY) / dX; }
    double Intercept() const { return dX == 0 ? EmptyFloat : Y - Slope() * X; }
    double Norm() const {
        const double K = Slope();
        return dX == 0 ? EmptyFloat : std::sqrt(K * K + 1);
    }
    Integer EndX() const { return WorldSum(X, dX); }
    Integer EndY() const { return WorldSum(Y, dY); }

    // Recomputes the derived flag from dX, dY. Virtual so that a class that also answers another
    // interface's UpdateLineData (the label's move item) has one operation for both.
    virtual void UpdateLineData();
    // Whether EndMove deletes the object when it has been dragged to zero length.
    virtual bool DeleteWhenDegenerate() { return true; }
    // Whether EndMove deletes the object now (degenerate, in a drawing, no step being replayed).
    bool DeletesItselfAtEndMove();
    // Puts each dependent back onto the line after the line changed (a handle drag).
    void GlueDependents();

    // Records: the base record, then dX, dY (Int32 each) in every layout. Offsets 0, 0 read as dX 1.
    void Load(TObjectStream& S) override;
    void LoadEx(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void StoreEx(TObjectStream& S) override;

    void Scale(double Factor) override;
    double GetAngle() override;
    void EndMove() override;
    void Paint(HDC Dc, double Scale) override;
    void PaintTransformed(HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin) override;
    void ExportToCanvas(IExportCanvas& Canvas) override;
    TGraphObject* GetHighlightHandle() override;
    void CreateSelectors() override;
    void GetHint(String& S) override;
    void GetPoint(Integer Index, TPoint& P) override;
    void Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) override;
    void MirrorX(Integer A) override;
    void MirrorY(Integer A) override;
    void MoveHandle(Integer Index, Integer HX, Integer HY, Integer DX, Integer DY, double HandleAngle) override;
    void KeepShape(TShapeState& S) const override;
    void RestoreShape(TShapeState& S) override;
    Integer DistanceTo(Integer PX, Integer PY) override;
    bool InsideRect(Integer L, Integer T, Integer R, Integer B) override;
    bool TouchesRect(Integer L, Integer T, Integer R, Integer B) override;
    void AddToRegion(TUpdateRegion* Region) override;
    TGraphObject* GetAttachPoint(TGraphObject* Target, Integer& PX, Integer& PY) override;

protected:
    // The line's own tests, for classes that override the public ones and still need them.
    Integer LineDistance(Integer PX, Integer PY) const;
    bool LineTouchesRect(Integer L, Integer T, Integer R, Integer B) const;
    void ReadOffsets(TObjectStream& S);
};

class TTriangleObject : public TLineObject {
    DECLARE_CLASS(TTriangleObject, TLineObject)
    DECLARE_REG_CODE(DrawRegCode::TriangleObject)
public:
    TTriangleObject();
    TTriangleObject(Integer AX, Integer AY);

    // The third vertex is (X + dX3, Y + dY3).
    Integer dX3 = 10, dY3 = 10;

    // Current layout: the line's record, dX3, dY3, Filled. Legacy: the line's, dX3, dY3. Results
    // layout: the line's record only.
    void Load(TObjectStream& S) override;
    void LoadEx(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;

    // Only a triangle whose three vertices coincide is deleted at the end of a move.
    bool DeleteWhenDegenerate() override { return dX3 == 0 && dY3 == 0; }
    void SetFilled(bool Value) override;
    void Scale(double Factor) override;
    void EndMove() override;
    void Paint(HDC Dc, double Scale) override;
    void PaintTransformed(HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin) override;
    void ExportToCanvas(IExportCanvas& Canvas) override;
    void CreateSelectors() override;
    void GetHint(String& S) override;
    void Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) override;
    void MirrorX(Integer A) override;
    void MirrorY(Integer A) override;
    void MoveHandle(Integer Index, Integer HX, Integer HY, Integer DX, Integer DY, double HandleAngle) override;
    void KeepShape(TShapeState& S) const override;
    void RestoreShape(TShapeState& S) override;
    Integer DistanceTo(Integer PX, Integer PY) override;
    bool InsideRect(Integer L, Integer T, Integer R, Integer B) override;
    bool TouchesRect(Integer L, Integer T, Integer R, Integer B) override;
    void AddToRegion(TUpdateRegion* Region) override;
};

// Distance from P to the segment 1-2: the perpendicular distance to the line through it (the distance in
// x or y for a vertical or horizontal segment), raised to the amount P lies outside the segment's x and
// y ranges; rounded, at most 2147483647.
Integer SegmentDistance(Integer PX, Integer PY, Integer X1, Integer Y1, Integer X2, Integer Y2);

// The user coordinate of a value as hints show it: divided by 100, two decimals.
String HintNumber(double Value);

void RegisterLineObjects();
