// Mapping modes, clipping and regions.
#include "Support.h"

#include <gtest/gtest.h>

namespace {
// White is what these tests read as "not drawn on": the pixels outside a clip or a frame are
// expected to keep it.
const COLORREF Red = RGB(255, 0, 0), White = RGB(255, 255, 255);
}

TEST(Mapping, IsotropicExtentsReadBackAsAdjusted) {
    struct Case {
        TSize Window, Viewport, Expected;
    } Cases[] = {
        {{100, 100}, {200, -50}, {50, -50}},    // x shrinks to the y scale, signs kept
        {{1000, 500}, {300, 300}, {300, 150}},  // y shrinks to the x scale
        {{100, -100}, {-40, 40}, {-40, 40}},    // already equal
        {{3, 1000}, {1000, 1}, {1, 1}},         // never below one unit
    };
    for (const Case& C : Cases) {
        TestCanvasDC Dc(10, 10);
        SetMapMode(Dc, MM_ISOTROPIC);
        // The window extent goes in before the viewport extent, because the viewport is what gets
        // shrunk to fit it. For window 1000 x 500 and viewport 300 x 300 the scales are 0.3 and
        // 0.6; the smaller one wins, so y becomes 500 * 0.3 = 150.
        SetWindowExtEx(Dc, C.Window.cx, C.Window.cy, nullptr);
        SetViewportExtEx(Dc, C.Viewport.cx, C.Viewport.cy, nullptr);
        TSize W, V;
        GetWindowExtEx(Dc, &W);
        GetViewportExtEx(Dc, &V);
        EXPECT_EQ(W, C.Window);
        EXPECT_EQ(V, C.Expected) << C.Viewport.cx << "," << C.Viewport.cy;
    }
}

// One DC goes through all the modes in turn, so each step depends on the mapping the previous one
// left.
TEST(Mapping, ModesAndPointConversion) {
    TestCanvasDC Dc(100, 100);
    // Extents are fixed in MM_TEXT and the metric modes.
    EXPECT_TRUE(SetWindowExtEx(Dc, 5, 5, nullptr));
    TSize E;
    GetWindowExtEx(Dc, &E);
    // The call above reports success although the extent stays 1 x 1, so only reading it back
    // shows that it was ignored.
    EXPECT_EQ(E, TSize(1, 1));
    SetMapMode(Dc, MM_LOMETRIC);
    // Logical units here are tenths of a millimetre: 254 of them are 25.4 mm.
    TPoint P[2] = {{254, -254}, {0, 0}};
    LPtoDP(Dc, P, 2);
    EXPECT_EQ(P[0], TPoint(96, 96));  // one inch at 96 dots per inch, y upwards
    SetMapMode(Dc, MM_ANISOTROPIC);   // keeps the metric extents
    GetWindowExtEx(Dc, &E);
    EXPECT_EQ(E.cx, GetDeviceCaps(Dc, HORZSIZE) * 10);
    SetWindowExtEx(Dc, 10, 20, nullptr);
    SetViewportExtEx(Dc, 30, 20, nullptr);
    SetWindowOrgEx(Dc, 5, 5, nullptr);
    SetViewportOrgEx(Dc, 1, 2, nullptr);
    TPoint Q[1] = {{15, 25}};
    LPtoDP(Dc, Q, 1);
    // x: (15 - 5) * 30 / 10 + 1 = 31; y: (25 - 5) * 20 / 20 + 2 = 22.
    EXPECT_EQ(Q[0], TPoint(31, 22));
    // Q still holds the device point, so this is a round trip; both divisions are exact and no
    // rounding can blur it.
    DPtoLP(Dc, Q, 1);
    EXPECT_EQ(Q[0], TPoint(15, 25));
    // A zero extent is refused.
    EXPECT_FALSE(SetWindowExtEx(Dc, 0, 4, nullptr));
}

TEST(Mapping, DeviceCapsOfTheScreenService) {
    TestCanvasDC Dc(10, 10);
    EXPECT_EQ(GetDeviceCaps(Dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(Dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(Dc, HORZRES), 1024);  // a display reports the screen, not the window
    EXPECT_EQ(GetDeviceCaps(Dc, TECHNOLOGY), DT_RASDISPLAY);
    HDC Mem = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(Mem, BITSPIXEL), 1);  // its default bitmap is monochrome
    DeleteDC(Mem);
}

TEST(Clipping, RegionsLimitDrawingAndClipBoxIsLogical) {
    TestCanvasDC Dc(60, 60);
    HRGN R = CreateEllipticRgn(10, 10, 50, 50);
    EXPECT_EQ(SelectClipRgn(Dc, R), COMPLEXREGION);
    DeleteObject(R);  // the DC keeps its own copy
    TRect All(0, 0, 60, 60);
    HBRUSH B = CreateSolidBrush(Red);
    FillRect(Dc, &All, B);
    EXPECT_EQ(Dc.At(30, 30), Red);
    EXPECT_EQ(Dc.At(12, 12), White);  // corner of the box, outside the ellipse
    EXPECT_EQ(Dc.At(5, 30), White);
    TRect Box;
    GetClipBox(Dc, &Box);
    EXPECT_EQ(Box, TRect(10, 10, 50, 50));
    SetViewportOrgEx(Dc, 10, 5, nullptr);
    GetClipBox(Dc, &Box);
    // The clip stays put in device pixels; only its logical description moves, by minus the
    // origin: 10 - 10 = 0, 10 - 5 = 5, 50 - 10 = 40, 50 - 5 = 45.
    EXPECT_EQ(Box, TRect(0, 5, 40, 45));
    SetViewportOrgEx(Dc, 0, 0, nullptr);

    // Save, narrow, restore.
    int Saved = SaveDC(Dc);
    IntersectClipRect(Dc, 0, 0, 30, 60);
    ExcludeClipRect(Dc, 0, 0, 60, 20);
    GetClipBox(Dc, &Box);
    // The first call cuts x to 10..30, the second removes the rows above 20; both narrow the
    // ellipse already selected instead of replacing it.
    EXPECT_EQ(Box, TRect(10, 20, 30, 50));
    RestoreDC(Dc, Saved);
    GetClipBox(Dc, &Box);
    EXPECT_EQ(Box, TRect(10, 10, 50, 50));
    // A null region removes the clip, so the box grows back to the whole canvas.
    SelectClipRgn(Dc, nullptr);
    GetClipBox(Dc, &Box);
    EXPECT_EQ(Box, TRect(0, 0, 60, 60));
    DeleteObject(B);
}

TEST(Regions, CombineOffsetAndPointTests) {
    // A and B overlap in the square 5..10. D starts empty but must exist, since CombineRgn writes
    // into an existing region.
    HRGN A = CreateRectRgn(0, 0, 10, 10), B = CreateRectRgn(5, 5, 15, 15), D = CreateRectRgn(0, 0, 0, 0);
    struct Case {
        int Mode, Type;
        TPoint In, Out;
    } Cases[] = {
        {RGN_AND, SIMPLEREGION, {7, 7}, {2, 2}},
        {RGN_OR, COMPLEXREGION, {2, 2}, {12, 2}},
        {RGN_XOR, COMPLEXREGION, {2, 2}, {7, 7}},
        {RGN_DIFF, COMPLEXREGION, {2, 2}, {7, 7}},
        {RGN_COPY, SIMPLEREGION, {9, 9}, {10, 10}},
    };
    for (const Case& C : Cases) {
        // D is overwritten on each pass, so the cases don't affect one another. RGN_COPY ignores
        // B: (10, 10) lies in B but just past A's right and bottom edges.
        EXPECT_EQ(CombineRgn(D, A, B, C.Mode), C.Type) << C.Mode;
        EXPECT_TRUE(PtInRegion(D, C.In.X, C.In.Y)) << C.Mode;
        EXPECT_FALSE(PtInRegion(D, C.Out.X, C.Out.Y)) << C.Mode;
    }
    // This moves A itself, so it has to follow the loop that relies on A's first position.
    EXPECT_EQ(OffsetRgn(A, 3, 4), SIMPLEREGION);
    TRect Box;
    GetRgnBox(A, &Box);
    EXPECT_EQ(Box, TRect(3, 4, 13, 14));
    EXPECT_EQ(CombineRgn(D, A, nullptr, RGN_AND), ERROR);
    TPoint Tri[] = {{0, 0}, {20, 0}, {0, 20}};
    HRGN T = CreatePolygonRgn(Tri, 3, ALTERNATE);
    EXPECT_TRUE(PtInRegion(T, 5, 5));
    // The slanted side is x + y = 20: (5, 5) sums to 10 and is inside, (15, 15) sums to 30 and is
    // outside.
    EXPECT_FALSE(PtInRegion(T, 15, 15));
    EXPECT_FALSE(PtInRegion(T, 20, 0));  // right edge left out
    for (HRGN R : {A, B, D, T}) DeleteObject(R);
}

TEST(Regions, FillFrameAndInvert) {
    TestCanvasDC Dc(30, 30);
    HRGN R = CreateRectRgn(5, 5, 25, 25);
    HBRUSH B = CreateSolidBrush(Red);
    // The width of 2 applies to the upright sides (columns 5 and 6), the height of 1 to the level
    // ones (row 5 only).
    FrameRgn(Dc, R, B, 2, 1);
    EXPECT_EQ(Dc.At(5, 15), Red);
    EXPECT_EQ(Dc.At(6, 15), Red);
    EXPECT_EQ(Dc.At(7, 15), White);
    EXPECT_EQ(Dc.At(15, 5), Red);
    EXPECT_EQ(Dc.At(15, 6), White);
    FillRgn(Dc, R, B);
    // 20 x 20 pixels: the fill covers the frame too, and nothing outside the region turns red.
    EXPECT_EQ(Dc.Count(Red), 400);
    InvertRgn(Dc, R);
    EXPECT_EQ(Dc.At(10, 10), RGB(0, 255, 255));
    DeleteObject(R);
    DeleteObject(B);
}
