#pragma once
// Rendering a DXF drawing into a device context (a metafile recorder above all) with only the records
// the picture's coloured replay recolours: lines as MoveToEx/LineTo with CreatePen pens, filled areas
// (solids, traces, solid hatches, text glyphs) as one Polygon each under a solid brush and a null pen
// with their outlines as lines, points as SetPixelV.
#include "cad/CadGeometry.h"
#include "platform/graphics/Metafile.h"

struct TCadView {
    // World -> the DC's logical units: X = (x - OriginX) * Scale, Y = (y - OriginY) * Scale.
    double OriginX = 0, OriginY = 0, Scale = 1;
    // Logical units per 0.01 mm of lineweight; 0 draws every line one pixel wide. Lineweights of
    // 0.25 mm and less (and the default one) stay one pixel wide.
    double LineWeightScale = 0;
    uint32_t Color7 = 0x000000;
    std::function<const TDxfDocument*(const QString& Path)> Xref;
};

void RenderCad(const TDxfDocument& Doc, HDC Dc, const TCadView& View);

// The picture of a drawing as an enhanced metafile of Width x Height screen pixels whose logical
// space is WorldWidth x WorldHeight with y up (anisotropic mapping, winding fill), Extents filling
// the world with the same scale on both axes. Null when the sizes are not positive. The caller frees
// the handle (DeleteEnhMetaFile).
// A new metafile DC of Width x Height pixels whose world of WorldWidth x WorldHeight units has its y axis
// upwards, as the drawing's coordinates are; null when none can be made.
HDC CreateCadMetafileDC(int Width, int Height, int WorldWidth, int WorldHeight);

HENHMETAFILE RenderCadToMetafile(const TDxfDocument& Doc, const TCadBox& Extents, int Width, int Height,
                                 int WorldWidth, int WorldHeight, double LineWeightScale = 0,
                                 const std::function<const TDxfDocument*(const QString&)>& Xref = {});
