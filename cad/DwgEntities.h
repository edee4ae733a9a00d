#pragma once
// Entities of DWG R2000, each after the common entity part (DwgObject.h): coordinates as in DXF (the
// entity's own coordinate system for 2D kinds), angles in radians.
#include "cad/DwgObject.h"

#include <QByteArray>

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
