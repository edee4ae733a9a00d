#pragma once
// A drawing as the preview control (components/PictureWnd.h) shows it: read-only (picture objects draw
// no frame), texts of any size, and grayed on request (lines and texts in the fixed colour, fills white).
// Whatever the paint changes of the module state comes back afterwards, also when painting fails: the
// colour mode and fixed colour, the text height limit, the read-only flag and the clip box.
#include "components/PictureWnd.h"
#include "drawing/DrawingSource.h"

#include <memory>

class TDrawingPreview : public TPictureDrawing {
public:
    explicit TDrawingPreview(std::shared_ptr<IDrawingSource> Drawing) : FDrawing(std::move(Drawing)) {}
    IDrawingSource* Drawing() const { return FDrawing.get(); }
    TRect GetExtents() override;
    void Paint(HDC Dc, double UnitsPerPixel, const TPreviewPaint& Mode) override;

private:
    // Shared, so that the drawing lives as long as a window shows it.
    std::shared_ptr<IDrawingSource> FDrawing;
};
