#pragma once
// Entities of DWG R2000, each after the common entity part (DwgObject.h): coordinates as in DXF (the
// entity's own coordinate system for 2D kinds), angles in radians.
#include "cad/DwgObject.h"

#include <QByteArray>

#include <utility>
#include <vector>

struct TDwgPoint3 {
    double X = 0, Y = 0, Z = 0;
};
// Thickness and extrusion every kind below has.
struct TDwgPlanar {
    double Thickness = 0;
    TDwgPoint3 Extrusion{0, 0, 1};
};

// Handle and common part of the entity: Handle, then the common fields.
QByteArray DwgBlockEntity(uint64_t Handle, const TDwgEntityCommon& Common, const QByteArray& Name);
QByteArray DwgEndBlock(uint64_t Handle, const TDwgEntityCommon& Common);
QByteArray DwgSeqEnd(uint64_t Handle, const TDwgEntityCommon& Common);
QByteArray DwgPointEntity(uint64_t Handle, const TDwgEntityCommon& Common, TDwgPoint3 At, const TDwgPlanar& Planar = {});
QByteArray DwgLineEntity(uint64_t Handle, const TDwgEntityCommon& Common, TDwgPoint3 Start, TDwgPoint3 End,
                         const TDwgPlanar& Planar = {});
QByteArray DwgCircleEntity(uint64_t Handle, const TDwgEntityCommon& Common, TDwgPoint3 Centre, double Radius,
                           const TDwgPlanar& Planar = {});
// Counter-clockwise from Start to End.
QByteArray DwgArcEntity(uint64_t Handle, const TDwgEntityCommon& Common, TDwgPoint3 Centre, double Radius,
                        double Start, double End, const TDwgPlanar& Planar = {});
// Parameters 0 and 2 pi make a full ellipse; the major axis is relative to the centre.
QByteArray DwgEllipseEntity(uint64_t Handle, const TDwgEntityCommon& Common, TDwgPoint3 Centre, TDwgPoint3 MajorAxis,
                            double Ratio, double Start, double End, TDwgPoint3 Extrusion = {0, 0, 1});
// Corners in DXF order (a triangle repeats the third); Z of the first corner is the elevation.
QByteArray DwgSolidEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgPoint3 (&Corners)[4],
                          const TDwgPlanar& Planar = {});
// TRACE: a SOLID's fields under its own type.
QByteArray DwgTraceEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgPoint3 (&Corners)[4],
                          const TDwgPlanar& Planar = {});

// TEXT and the text part of ATTRIB and ATTDEF. Fields at their defaults are left out of the stream (a
// flag says so); the alignment point only with an alignment other than left/baseline.
struct TDwgText {
    double Elevation = 0;
    double X = 0, Y = 0;                // insertion point
    bool HasAlignmentPoint = false;
    double AlignX = 0, AlignY = 0;
    TDwgPlanar Planar;
    double Oblique = 0, Rotation = 0;   // radians
    double Height = 2.5;
    double WidthFactor = 1;
    QByteArray Value;                   // in the drawing's code page
    uint16_t Generation = 0;            // 2 backwards, 4 upside down
    uint16_t HorizontalAlignment = 0;   // 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit
    uint16_t VerticalAlignment = 0;     // 0 baseline, 1 bottom, 2 middle, 3 top
    uint64_t Style = 0;
};
QByteArray DwgTextEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgText& Text);
// Flags: 1 invisible, 2 constant, 4 verify, 8 preset. An ATTRIB is owned by its INSERT (mode 0).
QByteArray DwgAttribEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgText& Text,
                           const QByteArray& Tag, uint8_t Flags);
QByteArray DwgAttdefEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgText& Text,
                           const QByteArray& Tag, uint8_t Flags, const QByteArray& Prompt);

// An insert of a block header; with attributes, their first and last ATTRIB and the SEQEND after them.
struct TDwgInsert {
    TDwgPoint3 At;
    TDwgPoint3 Scale{1, 1, 1};
    double Rotation = 0;
    TDwgPoint3 Extrusion{0, 0, 1};
    uint64_t BlockHeader = 0;
    uint64_t FirstAttrib = 0, LastAttrib = 0, SeqEnd = 0;   // all 0 without attributes
};
QByteArray DwgInsertEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgInsert& Insert);

// MTEXT: text with the DXF inline codes ("\P" paragraph) unchanged.
struct TDwgMText {
    TDwgPoint3 At;
    TDwgPoint3 Extrusion{0, 0, 1};
    TDwgPoint3 XAxis{1, 0, 0};
    double RectangleWidth = 0;          // 0 no wrapping
    double Height = 2.5;
    uint16_t Attachment = 1;            // 1-9, top left to bottom right
    uint16_t Direction = 1;             // 1 left to right, 3 top to bottom, 5 by style
    double ExtentsHeight = 0, ExtentsWidth = 0;
    QByteArray Value;
    uint16_t LineSpacingStyle = 1;
    double LineSpacingFactor = 1;
    uint64_t Style = 0;
};
QByteArray DwgMTextEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgMText& Text);

// LWPOLYLINE: bulges and widths are written only when one of them is not 0 (empty vectors are all 0);
// at least one point.
struct TDwgLwPolyline {
    bool Closed = false;
    bool LinetypeGeneration = false;
    double ConstantWidth = 0, Elevation = 0;
    TDwgPlanar Planar;
    struct TVertex {
        double X = 0, Y = 0;
        double Bulge = 0;
        double StartWidth = 0, EndWidth = 0;
    };
    std::vector<TVertex> Vertices;
};
QByteArray DwgLwPolylineEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgLwPolyline& Polyline);

// POLYLINE (2D) with its vertices and SEQEND after it. Flags as DXF 70 (1 closed, 2 curve fit, 4 spline
// fit, 128 linetype generation).
struct TDwgPolyline2d {
    uint16_t Flags = 0;
    uint16_t CurveType = 0;
    double StartWidth = 0, EndWidth = 0;
    double Elevation = 0;
    TDwgPlanar Planar;
    uint64_t FirstVertex = 0, LastVertex = 0, SeqEnd = 0;
};
QByteArray DwgPolyline2dEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgPolyline2d& Polyline);
struct TDwgVertex2d {
    uint8_t Flags = 0;
    double X = 0, Y = 0;
    double StartWidth = 0, EndWidth = 0;
    double Bulge = 0;
    double TangentDirection = 0;
};
QByteArray DwgVertex2dEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgVertex2d& Vertex);

// POLYLINE (3D): its flags as DXF 70 (1 closed, 4 spline fit; 8, the 3D flag, is implied), its vertices
// (3D points, flags as DXF 70 of VERTEX) and SEQEND.
QByteArray DwgPolyline3dEntity(uint64_t Handle, const TDwgEntityCommon& Common, uint16_t Flags, uint16_t CurveType,
                               uint64_t FirstVertex, uint64_t LastVertex, uint64_t SeqEnd);
QByteArray DwgVertex3dEntity(uint64_t Handle, const TDwgEntityCommon& Common, uint8_t Flags, TDwgPoint3 At);

// SPLINE by control points (knots, weights when rational) or, without control points, by fit points.
struct TDwgSpline {
    uint32_t Degree = 3;
    bool Rational = false, Closed = false, Periodic = false;
    double KnotTolerance = 1e-10, ControlTolerance = 1e-10, FitTolerance = 1e-10;
    std::vector<double> Knots;
    std::vector<TDwgPoint3> ControlPoints;
    std::vector<double> Weights;        // one per control point when rational
    std::vector<TDwgPoint3> FitPoints;
    TDwgPoint3 StartTangent, EndTangent;
};
QByteArray DwgSplineEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgSpline& Spline);

// DIMENSION, linear (rotated) or aligned, through its anonymous block of graphics. Points as DXF: 10 the
// definition point, 11 the text midpoint, 12 the clone insertion point, 13 and 14 the extension lines.
struct TDwgDimension {
    bool Aligned = false;
    TDwgPoint3 Extrusion{0, 0, 1};
    double TextX = 0, TextY = 0;
    double Elevation = 0;
    uint8_t Flags = 11;                 // bit 0 text at its default position, bit 1 block used only here
    QByteArray UserText;
    double TextRotation = 0, HorizontalDirection = 0;
    uint16_t Attachment = 5;
    double Measurement = 0;
    double CloneX = 0, CloneY = 0;
    TDwgPoint3 ExtensionLine1, ExtensionLine2, Definition;
    double ObliqueAngle = 0, Rotation = 0;  // rotation: linear only
    uint64_t DimensionStyle = 0, Block = 0;
};
QByteArray DwgDimensionEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgDimension& Dimension);

// HATCH, a solid fill or a pattern, of paths of edges or polyline paths; no boundary objects.
struct TDwgHatchEdge {
    uint8_t Type = 1;                   // 1 line, 2 circular arc, 3 elliptic arc, 4 spline
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // line: start, end; arcs: centre, (elliptic) major axis end
    double Radius = 0;                  // circular arc; elliptic: minor/major ratio
    double Start = 0, End = 0;
    bool CounterClockwise = true;
    uint32_t Degree = 3;                // spline
    bool Rational = false, Periodic = false;
    std::vector<double> Knots;
    std::vector<std::pair<double, double>> ControlPoints;
    std::vector<double> Weights;
};
struct TDwgHatchPath {
    uint32_t Flags = 1;                 // 1 external, 2 polyline, 16 outermost
    std::vector<TDwgHatchEdge> Edges;   // without flag 2
    bool Closed = true;                 // with flag 2: vertices with their bulges
    struct TVertex {
        double X = 0, Y = 0, Bulge = 0;
    };
    std::vector<TVertex> Vertices;
};
// A pattern's definition line: angle (radians), base point, offset to the next line, dashes.
struct TDwgHatchLine {
    double Angle = 0;
    double BaseX = 0, BaseY = 0, OffsetX = 0, OffsetY = 0;
    std::vector<double> Dashes;
};
struct TDwgHatch {
    double Elevation = 0;
    TDwgPoint3 Extrusion{0, 0, 1};
    QByteArray Pattern = "SOLID";
    bool Solid = true;
    uint16_t Style = 0;             // 0 odd parity, 1 outermost, 2 everything
    uint16_t PatternType = 1;       // 0 user defined, 1 predefined, 2 custom
    double Angle = 0, Scale = 1;    // a pattern's (radians; scale or spacing)
    bool Double = false;
    std::vector<TDwgHatchLine> Lines;
    std::vector<TDwgHatchPath> Paths;
    std::vector<std::pair<double, double>> Seeds;
};
QByteArray DwgHatchEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgHatch& Hatch);
