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
