#pragma once
// What the preview control and the metafile export need of a drawing: its extents and two ways of
// painting it. The drawing document implements it; tests use small drawings of their own.
#include "platform/graphics/Gdi.h"

class IDrawingSource {
public:
    virtual ~IDrawingSource() = default;
    // The union of the areas of the objects of the visible user layers (only the selected ones with
    // SelectedOnly); (0, 0, 1, 1) when there are none.
    virtual TRect GetExtents(bool SelectedOnly) = 0;
    // Paints the visible layers on Dc, whose mapping the caller has set (Scale: drawing units a pixel).
    virtual void Paint(HDC Dc, double Scale) = 0;
    // Paints the printable layers for export on Dc, every object shifted by (MoveDeltaX, MoveDeltaY) of
    // the module state; with SelectedOnly only the selected objects.
    virtual void PaintForExport(HDC Dc, bool SelectedOnly) = 0;
};
