// The driver seam: every drawing call reaches a DC's driver once, in device units, after the DC has
// mapped and clipped it; devices without pixels refuse what needs pixels.
#include "Support.h"

#include "platform/graphics/DCDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One record for each driver call. Only what that kind of call carries is filled in: a pixel call
// leaves Box null, and Figures and Text stay empty unless the call has them.
struct TLogEntry {
    std::string What;
    QRect Box;      // box shapes, transfer destinations, region bounds
    QRect Bounds;
    std::vector<TPathFigure> Figures;
    QString Text;
};

// The DC takes ownership of the driver, so the driver records into a log and a counter that belong
// to the test. Both must outlive the DC, and they can still be read after it is deleted.
class TLogDriver : public TDCDriver {
public:
    explicit TLogDriver(std::vector<TLogEntry>* Log, int* Detached) : FLog(Log), FDetached(Detached) {}
    void Figures(TDeviceContext*, const TFigureCall& C) override {
        // Indexed by the numeric value of C.Kind, so the names must stay in the order of that
        // enumeration; a kind added without a name here would mislabel entries or read past the
        // end.
        static const char* Names[] = {"Polyline", "PolyPolyline", "PolyBezier", "Polygon", "PolyPolygon", "Rectangle",
                                      "RoundRect", "Ellipse", "Arc", "Chord", "Pie", "Path"};
        FLog->push_back({Names[int(C.Kind)], C.Box, C.Bounds, C.Figures, {}});
    }
    void Text(TDeviceContext*, const TTextCall& C) override { FLog->push_back({"Text", C.Rect, C.Bounds, {}, C.Text}); }
    bool Transfer(TDeviceContext*, const TTransferCall& C) override {
        FLog->push_back({"Transfer", C.Dest, C.Bounds, {}, {}});
        return true;
    }
    void Region(TDeviceContext*, const TRegionCall& C) override {
        FLog->push_back({"Region", C.Region.boundingRect(), C.Bounds, {}, {}});
    }
    void Pixel(TDeviceContext*, const TPixelCall& C) override {
        FLog->push_back({"Pixel", QRect(), C.Bounds, {}, {}});
        PixelCount += int(C.Points.size());
    }
    void Detach(TDeviceContext*) override { ++*FDetached; }
    int PixelCount = 0;

private:
    std::vector<TLogEntry>* FLog;
    int* FDetached;
};

// A reference device without pixels: 600 dots per inch, A4-sized.
class TReference : public TDCTarget {
public:
    // The null image is what makes this a device without pixels, which the refused reads and flood
    // fill below depend on.
    QImage* Image() override { return nullptr; }
    // At 600 dots per inch this is 4960 / 600 = 8.27 by 7016 / 600 = 11.69 inches.
    QSize Size() const override { return QSize(4960, 7016); }
    int LogPixelsX() const override { return 600; }
    int LogPixelsY() const override { return 600; }
    int Technology() const override { return DT_RASPRINTER; }
};

}  // namespace

TEST(Driver, EachCallReachesTheDriverOnceInDeviceUnits) {
    std::vector<TLogEntry> Log;
    int Detached = 0;
    TReference Ref;
    HDC Dc = CreateDriverDC(&Ref, std::make_unique<TLogDriver>(&Log, &Detached));
    ASSERT_NE(Dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(Dc, LOGPIXELSX), 600);
    EXPECT_EQ(GetDeviceCaps(Dc, TECHNOLOGY), DT_RASPRINTER);
    // Logical units of two device pixels, origin moved by (100, 50) device pixels.
    SetMapMode(Dc, MM_ANISOTROPIC);
    // The extents count only in a mapping mode that lets them be set, so the mode comes first.
    // From here on a logical point (x, y) lands on device (100 + 2x, 50 + 2y).
    SetWindowExtEx(Dc, 1, 1, nullptr);
    SetViewportExtEx(Dc, 2, 2, nullptr);
    SetViewportOrgEx(Dc, 100, 50, nullptr);

    // Moving logs nothing by itself; the position shows up as the first point of the next line's
    // figure.
    MoveToEx(Dc, 0, 0, nullptr);
    LineTo(Dc, 10, 5);
    Rectangle(Dc, 1, 2, 11, 22);
    Ellipse(Dc, 0, 0, 5, 5);
    TRect R(0, 0, 4, 3);
    FillRect(Dc, &R, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    TextOut(Dc, 5, 5, QStringLiteral("Ab"));
    SetPixel(Dc, 3, 3, RGB(1, 2, 3));
    PatBlt(Dc, 0, 0, 10, 10, PATCOPY);
    BeginPath(Dc);
    // Between BeginPath and EndPath nothing is logged. Both lines reach the driver as one
    // three-point figure when StrokePath runs.
    MoveToEx(Dc, 0, 0, nullptr);
    LineTo(Dc, 10, 0);
    LineTo(Dc, 10, 10);
    EndPath(Dc);
    StrokePath(Dc);

    // Fatal on failure, because the checks below index the log up to entry 7.
    ASSERT_EQ(Log.size(), 8u);
    EXPECT_EQ(Log[0].What, "Polyline");
    ASSERT_EQ(Log[0].Figures.size(), 1u);
    EXPECT_EQ(Log[0].Figures[0].Points, (std::vector<QPointF>{{100, 50}, {120, 60}}));
    EXPECT_EQ(Log[1].What, "Rectangle");
    // The logical corners (1, 2) and (11, 22) map to (102, 54) and (122, 94). A QRect made from
    // two points includes the second one, hence (121, 93).
    EXPECT_EQ(Log[1].Box, QRect(QPoint(102, 54), QPoint(121, 93)));  // right and bottom exclusive
    EXPECT_TRUE(Log[1].Bounds.contains(Log[1].Box));
    EXPECT_EQ(Log[2].What, "Ellipse");
    EXPECT_EQ(Log[2].Box, QRect(100, 50, 10, 10));
    EXPECT_EQ(Log[3].What, "Region");
    // FillRect arrives as a region: 4 by 3 logical units become 8 by 6 device pixels.
    EXPECT_EQ(Log[3].Box, QRect(100, 50, 8, 6));
    EXPECT_EQ(Log[4].What, "Text");
    EXPECT_EQ(Log[4].Text, QStringLiteral("Ab"));
    EXPECT_TRUE(Log[4].Bounds.contains(QPoint(111, 61)));
    EXPECT_EQ(Log[5].What, "Pixel");
    // A pixel stays one device pixel, although a logical unit spans two in each direction here.
    EXPECT_EQ(Log[5].Bounds, QRect(106, 56, 1, 1));
    EXPECT_EQ(Log[6].What, "Transfer");
    EXPECT_EQ(Log[6].Box, QRect(100, 50, 20, 20));
    EXPECT_EQ(Log[7].What, "Path");
    ASSERT_EQ(Log[7].Figures.size(), 1u);
    EXPECT_EQ(Log[7].Figures[0].Points, (std::vector<QPointF>{{100, 50}, {120, 50}, {120, 70}}));

    // Measuring needs no pixels; reading and flood filling do.
    TSize S;
    EXPECT_TRUE(GetTextExtentPoint32(Dc, QStringLiteral("Ab"), &S));
    EXPECT_GT(S.cx, 0);
    EXPECT_EQ(GetPixel(Dc, 3, 3), CLR_INVALID);
    EXPECT_FALSE(FloodFill(Dc, 3, 3, 0));
    // Neither the measuring nor the two refused calls added an entry.
    EXPECT_EQ(Log.size(), 8u);

    EXPECT_EQ(Detached, 0);
    EXPECT_TRUE(DeleteDC(Dc));
    EXPECT_EQ(Detached, 1);
}

TEST(Driver, CallsThatDrawNothingDoNotReachTheDriver) {
    std::vector<TLogEntry> Log;
    int Detached = 0;
    TReference Ref;
    HDC Dc = CreateDriverDC(&Ref, std::make_unique<TLogDriver>(&Log, &Detached), OBJ_ENHMETADC);
    EXPECT_EQ(GetObjectType(Dc), DWORD(OBJ_ENHMETADC));
    // Left equals right, so the box has no width.
    Rectangle(Dc, 5, 5, 5, 20);  // empty box
    TRect Empty(3, 3, 3, 9);
    FillRect(Dc, &Empty, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    BeginPath(Dc);  // figures go to the path
    Rectangle(Dc, 0, 0, 10, 10);
    AbortPath(Dc);
    EXPECT_TRUE(Log.empty());
    // Drawing that reads a source needs pixels: a driver DC is no source.
    TestCanvasDC Screen(10, 10);
    // Here the driver DC is the source and the raster DC the destination, the reverse of the
    // drawing above.
    EXPECT_FALSE(BitBlt(Screen, 0, 0, 5, 5, Dc, 0, 0, SRCCOPY));
    DeleteDC(Dc);
}

TEST(Driver, RasterDriverIsChosenForImagesAndBitmaps) {
    TestCanvasDC Screen(10, 10);
    HDC Mem = CreateCompatibleDC(Screen);
    EXPECT_EQ(GetDCDriver(Screen), RasterDriver());
    // No bitmap has been selected into the memory DC, yet it already shares the same raster driver
    // object as the canvas DC.
    EXPECT_EQ(GetDCDriver(Mem), RasterDriver());
    EXPECT_EQ(GetDCDriver(nullptr), nullptr);
    DeleteDC(Mem);
}
