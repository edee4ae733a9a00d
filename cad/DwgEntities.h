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
// 3DFACE: corners in DXF order (a triangle repeats the third); the invisible edges as DXF 70 (1 the first
// edge ... 8 the fourth).
QByteArray Dwg3dFaceEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgPoint3 (&Corners)[4],
                           uint16_t InvisibleEdges = 0);
// RAY (from the point on) and XLINE (both ways): a point and the unit direction.
QByteArray DwgRayEntity(uint64_t Handle, const TDwgEntityCommon& Common, TDwgPoint3 At, TDwgPoint3 Direction);
QByteArray DwgXlineEntity(uint64_t Handle, const TDwgEntityCommon& Common, TDwgPoint3 At, TDwgPoint3 Direction);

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
    // More than one column or row makes an array (MINSERT).
    uint16_t Columns = 1, Rows = 1;
    double ColumnSpacing = 0, RowSpacing = 0;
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

// POLYLINE as a polygon mesh (DXF 70 bit 16) or a polyface mesh (bit 64), with its vertices and SEQEND.
// A mesh: flags as DXF 70 (1 closed in M, 32 closed in N), the smooth surface type as DXF 75, the vertex
// counts and densities as DXF 71 to 74. A polyface: the counts of vertices (71) and faces (72); its
// vertices come first, then its faces.
struct TDwgPolyMesh {
    bool Polyface = false;
    uint16_t Flags = 16, SurfaceType = 0;
    uint16_t MCount = 0, NCount = 0, MDensity = 0, NDensity = 0;
    uint64_t FirstVertex = 0, LastVertex = 0, SeqEnd = 0;
};
QByteArray DwgPolyMeshEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgPolyMesh& Mesh);
// A vertex of a mesh or a polyface (flags as DXF 70 of VERTEX).
QByteArray DwgMeshVertexEntity(uint64_t Handle, const TDwgEntityCommon& Common, bool Polyface, uint8_t Flags,
                               TDwgPoint3 At);
// A face of a polyface: up to four vertex numbers from 1 (DXF 71 to 74), negative before an invisible
// edge, 0 where unused.
QByteArray DwgPolyfaceFaceEntity(uint64_t Handle, const TDwgEntityCommon& Common, const int16_t (&Vertices)[4]);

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

// DIMENSION of each kind through its anonymous block of graphics. Points as DXF: 10 the definition point,
// 11 the text midpoint, 12 the clone insertion point, then by kind: linear and aligned 13 and 14 the
// extension lines; angular by two lines 13-14 the first line, 15-10 the second, 16 a point on the arc;
// angular by three points 15 the vertex, 13 and 14 the ends, 10 a point on the arc; radius and diameter 15
// the point on the curve (10 the centre or the opposite point); ordinate 13 the feature, 14 the leader end.
struct TDwgDimension {
    uint8_t Kind = 0;                   // DXF 70 & 7: 0 rotated, 1 aligned, 2 angular by two lines,
                                        // 3 diameter, 4 radius, 5 angular by three points, 6 ordinate
    TDwgPoint3 Extrusion{0, 0, 1};
    double TextX = 0, TextY = 0;
    double Elevation = 0;
    uint8_t Flags = 11;                 // bit 0 text at its default position, bit 1 block used only here
    QByteArray UserText;
    double TextRotation = 0, HorizontalDirection = 0;
    uint16_t Attachment = 5;
    double Measurement = 0;
    double CloneX = 0, CloneY = 0;
    TDwgPoint3 ExtensionLine1, ExtensionLine2, Definition;     // 13, 14, 10
    TDwgPoint3 Point15;
    double ArcX = 0, ArcY = 0;          // 16
    double ObliqueAngle = 0, Rotation = 0;  // linear and aligned; rotation: linear only
    double LeaderLength = 0;            // radius and diameter (DXF 40)
    bool OrdinateX = false;             // an ordinate measuring X (DXF 70 bit 64)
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

// LEADER: its vertices (at least one) and how it ends at its annotation (an MTEXT, TOLERANCE or INSERT
// by handle, or none).
struct TDwgLeader {
    uint16_t AnnotationType = 3;        // DXF 73: 0 text, 1 tolerance, 2 block, 3 none
    uint16_t PathType = 0;              // DXF 72: 0 straight, 1 spline
    std::vector<TDwgPoint3> Vertices;
    TDwgPoint3 Extrusion{0, 0, 1}, XDirection{1, 0, 0};
    TDwgPoint3 BlockOffset, AnnotationOffset;   // DXF 212, 213
    double TextHeight = 0, TextWidth = 0;       // DXF 40, 41
    bool Arrowhead = true;              // DXF 71
    bool HooklineOnXDirection = false;  // DXF 74
    bool Hookline = false;              // DXF 75
    uint64_t Annotation = 0, DimensionStyle = 0;
};
QByteArray DwgLeaderEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgLeader& Leader);

// TOLERANCE: the frame's text with its DXF codes ("%%v" between fields, "^J" a new line).
struct TDwgTolerance {
    TDwgPoint3 At, XDirection{1, 0, 0}, Extrusion{0, 0, 1};
    QByteArray Text;
    uint64_t DimensionStyle = 0;
};
QByteArray DwgToleranceEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgTolerance& Tolerance);

// VIEWPORT of paper space: its rectangle on the sheet and the view of model space it shows.
struct TDwgViewportEntity {
    TDwgPoint3 Centre;
    double Width = 0, Height = 0;
    TDwgPoint3 Target, Direction{0, 0, 1};
    double Twist = 0, ViewHeight = 1, LensLength = 50, FrontClip = 0, BackClip = 0, SnapAngle = 0;
    double ViewCentreX = 0, ViewCentreY = 0, SnapBaseX = 0, SnapBaseY = 0;
    double SnapSpacingX = 10, SnapSpacingY = 10, GridSpacingX = 10, GridSpacingY = 10;
    uint16_t CircleZoom = 1000;
    uint32_t Status = 32800;            // DXF 90
    QByteArray StyleSheet;
    uint8_t RenderMode = 0;
    bool UcsAtOrigin = false, UcsPerViewport = true;
    TDwgPoint3 UcsOrigin, UcsXAxis{1, 0, 0}, UcsYAxis{0, 1, 0};
    double UcsElevation = 0;
    uint16_t UcsOrthographic = 0;
    std::vector<uint64_t> FrozenLayers;
};
QByteArray DwgViewportEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgViewportEntity& Viewport);

// SHAPE: a shape of a shape file (its text style) by number, placed like a text.
struct TDwgShape {
    TDwgPoint3 At;
    double Scale = 1, Rotation = 0, WidthFactor = 1, Oblique = 0, Thickness = 0;
    uint16_t Number = 0;
    TDwgPoint3 Extrusion{0, 0, 1};
    uint64_t Style = 0;
};
QByteArray DwgShapeEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgShape& Shape);

// MLINE: its vertices, each with its direction, mitre direction and, for each line of its style, the
// segment and area fill parameters (DXF 41 and 42).
struct TDwgMline {
    double Scale = 1;
    uint8_t Justification = 0;          // DXF 70
    TDwgPoint3 Base, Extrusion{0, 0, 1};
    uint16_t OpenClosed = 1;            // DXF 71: 1 open, 3 closed
    uint8_t LinesInStyle = 0;           // DXF 73
    struct TLine {
        std::vector<double> Segment, AreaFill;
    };
    struct TVertex {
        TDwgPoint3 At, Direction, Mitre;
        std::vector<TLine> Lines;       // LinesInStyle of them
    };
    std::vector<TVertex> Vertices;
    uint64_t Style = 0;
};
QByteArray DwgMlineEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgMline& Mline);

// REGION, 3DSOLID and BODY: the modeler's data as stored (DXF 70 version 1: the SAT text in its
// enciphered form, lines ended by a new line), no wireframe.
QByteArray DwgModelerEntity(uint16_t Type, uint64_t Handle, const TDwgEntityCommon& Common, const QByteArray& Data);

// IMAGE and WIPEOUT (classes DwgClassImage, DwgClassWipeout): placement, size in pixels, display and
// clip boundary (a rectangle by two corners, or a polygon), the definition and its reactor.
struct TDwgImage {
    TDwgPoint3 At, U{1, 0, 0}, V{0, 1, 0};
    double Width = 0, Height = 0;
    uint16_t Display = 7;               // DXF 70
    bool Clipping = false;
    uint8_t Brightness = 50, Contrast = 50, Fade = 0;
    uint16_t ClipKind = 1;              // DXF 71: 1 a rectangle by two corners, 2 a polygon
    std::vector<std::pair<double, double>> Clip;
    uint64_t Definition = 0, Reactor = 0;
};
QByteArray DwgImageEntity(uint16_t Type, uint64_t Handle, const TDwgEntityCommon& Common, const TDwgImage& Image);
