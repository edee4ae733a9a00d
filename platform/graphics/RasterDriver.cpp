// The raster driver: device-context calls put into pixels.
#include "Raster.h"

namespace Raster {

void RegionCall(TDeviceContext* D, const TRegionCall& C) { PaintRegion(D, C.Region, C.Paint, C.Rop2); }

void PixelCall(TDeviceContext* D, const TPixelCall& C) {
    // Points are gathered in a mask first, so a pixel listed twice is painted once; under
    // R2_XORPEN a second pass would undo the first.
    TMask M(C.Bounds);
    for (const QPoint& P : C.Points) M.Set(P.x(), P.y());
    PaintMask(D, M, C.Paint, C.Rop2);
}

namespace {
// Adds no fields: what an override needs comes in its arguments, so one instance can serve many
// contexts.
class TRasterDriver : public TDCDriver {
public:
    QImage* Pixels(TDeviceContext* D) override { return D->Surface(); }
    void Figures(TDeviceContext* D, const TFigureCall& C) override { DrawFigureCall(D, C); }
    void Text(TDeviceContext* D, const TTextCall& C) override { DrawTextCall(D, C); }
    bool Transfer(TDeviceContext* D, const TTransferCall& C) override { return TransferCall(D, C); }
    void Region(TDeviceContext* D, const TRegionCall& C) override { RegionCall(D, C); }
    void Pixel(TDeviceContext* D, const TPixelCall& C) override { PixelCall(D, C); }
    bool FloodFill(TDeviceContext* D, QPoint P, COLORREF Color, UINT Type) override {
        return FloodFillCall(D, P, Color, Type);
    }
};
}  // namespace

}  // namespace Raster

TDCDriver* RasterDriver() {
    // Built on the first call and shared by all callers, which must not delete it.
    static Raster::TRasterDriver Driver;
    return &Driver;
}
