#pragma once
// Ellipses and arcs: rectangle-shaped objects with curved outlines. TEllipseObject is the ellipse
// inscribed in its box; TArcObject a quarter ellipse around the centre X, Y whose quadrant follows the
// signs of dX and dY; TArc2Object a half ellipse on a horizontal or vertical chord. Angles follow the
// drawing's convention on a y-down plane: 0 points right, pi/2 down.
#include "drawing/RectObjects.h"

#include <vector>

// Kind bytes.
constexpr Byte okEllipse = 40, okEllipseFilled = 41, okArc = 25, okArcFilled = 26, okHalfArcH = 30,
               okHalfArcV = 31, okHalfArcHFilled = 35, okHalfArcVFilled = 36;
// The largest |dX|, |dY| a handle drag gives an ellipse or arc.
constexpr Integer MaxArcOffset = 3200;

// The arc helpers (shared by the arc classes).
// The angle A brought into -pi .. pi.
double NormalizeAngle(double A);
// The parametric angle of the ellipse of semi-axes Rx, Ry for the direction A.
double ParametricAngle(double A, double Rx, double Ry);
// The cubic Bezier points of the unit-circle arc from Start to End (3n + 1 points, each segment at most a
// quarter turn); empty when the sweep is nothing.
std::vector<std::pair<double, double>> BuildUnitArcBezier(double Start, double End);
// Scales the unit points by Rx, Ry and places them turned by Cos, Sin around (CX, CY), rounded.
std::vector<TPoint> PlaceArcPoints(const std::vector<std::pair<double, double>>& Unit, double Rx, double Ry, double CX,
                                   double CY, double Cos, double Sin);
// The points of a closed ellipse of N cubic segments (3N + 1 points) placed as PlaceArcPoints does.
std::vector<TPoint> EllipseBezierPoints(Integer N, double Cos, double Sin, double Ry, double Rx, double CY, double CX);
// Strokes (and fills) a closed ellipse of N cubic segments.
void EllipseBezier(HDC Dc, Integer N, bool Filled, double Cos, double Sin, double Ry, double Rx, double CY, double CX);
// Strokes an arc of the ellipse around (CX, CY) from Start to End; Filled: the sector is filled first
// with the pen in the brush colour.
void DrawArcBezier(HDC Dc, double CX, double CY, double Rx, double Ry, double Start, double End, double Cos, double Sin,
                   bool Filled);
// The smaller distance from P to the points where the line through Q and P cuts the ellipse of centre C
// and semi-axes A, B (rounded); 2147483647 when it does not cut it.
Integer LineEllipseDistance(Integer PX, Integer PY, double QX, double QY, double CX, double CY, double A, double B);

class TEllipseObject : public TRectangleObject {
    DECLARE_CLASS(TEllipseObject, TRectangleObject)
    DECLARE_REG_CODE(DrawRegCode::EllipseObject)
public:
    TEllipseObject();
    TEllipseObject(Integer X1, Integer Y1, Integer X2, Integer Y2);

    // Legacy layout: the line's legacy record, then the centre's radii Rx, Ry (Ry absent when the
    // stream's version index is above 1000).
    void Load16(TObjectStream& S) override;

    void Paint(HDC Dc, double Scale) override;
    void PaintTransformed(HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin) override;
    void ExportToCanvas(IExportCanvas& Canvas) override;
    Integer DistanceTo(Integer PX, Integer PY) override;
    void MoveHandle(Integer Index, Integer NewX, Integer NewY, Integer DX, Integer DY, double HandleAngle) override;
    void EndMove() override;
    void Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) override;

protected:
    Byte KindFor(bool AFilled) const override { return AFilled ? okEllipseFilled : okEllipse; }
    // Offsets of 0 become 1 after a move that kept the object.
    void FixZeroOffsets();
};

class TArcObject : public TRectangleObject {
    DECLARE_CLASS(TArcObject, TRectangleObject)
    DECLARE_REG_CODE(DrawRegCode::ArcObject)
public:
    TArcObject();
    TArcObject(Integer X1, Integer Y1, Integer X2, Integer Y2);

    // Current layout: the rectangle's record, then Filled again (this copy wins).
    void Load(TObjectStream& S) override;
    void LoadEx(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;

    void Paint(HDC Dc, double Scale) override;
    void PaintTransformed(HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin) override;
    void ExportToCanvas(IExportCanvas& Canvas) override;
    void GetHint(String& S) override;
    TGraphObject* GetHighlightHandle() override;
    Integer DistanceTo(Integer PX, Integer PY) override;
    void MoveHandle(Integer Index, Integer NewX, Integer NewY, Integer DX, Integer DY, double HandleAngle) override;
    void EndMove() override;
    void Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) override;

    // The eight values of the GDI Pie and Arc calls (box, start, end); Outline: the arc's own start.
    virtual void ArcValues(int V[8], bool Outline) const;

protected:
    Byte KindFor(bool AFilled) const override { return AFilled ? okArcFilled : okArc; }
    // The base record and the offsets (both 0 read as 1, 1).
    void ReadOffsets16(TObjectStream& S);
    void FixZeroOffsets();
};

class TArc2Object : public TArcObject {
    DECLARE_CLASS(TArc2Object, TArcObject)
    DECLARE_REG_CODE(DrawRegCode::Arc2Object)
public:
    TArc2Object();
    TArc2Object(Integer X1, Integer Y1, Integer X2, Integer Y2);

    bool Vertical = false;
    void SetVertical(bool Value);

    // Current layout: the quarter arc's record, then Filled (a third copy, which wins) and Vertical.
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;

    void PaintTransformed(HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin) override;
    Integer DistanceTo(Integer PX, Integer PY) override;
    void Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) override;
    void ArcValues(int V[8], bool Outline) const override;

protected:
    Byte KindFor(bool AFilled) const override;
};

void RegisterEllipseObjects();
