// Lines and filled shapes: GDI's pixel rules, pen styles and widths, arcs, raster operations.
#include "AllocationWatch.h"
#include "Support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {
const COLORREF Red = RGB(255, 0, 0), Blue = RGB(0, 0, 255), White = RGB(255, 255, 255), Black = 0;
}

TEST(Shapes, RectangleLeavesOutRightAndBottomEdges) {
    TestCanvasDC Dc(20, 20);
    Selected B(Dc, CreateSolidBrush(Red));
    Rectangle(Dc, 2, 3, 12, 10);
    EXPECT_EQ(Dc.At(2, 3), Black);
    EXPECT_EQ(Dc.At(11, 9), Black);
    EXPECT_EQ(Dc.At(12, 9), White);
    EXPECT_EQ(Dc.At(11, 10), White);
    EXPECT_EQ(Dc.Count(Black), 2 * 10 + 2 * 5);
    EXPECT_EQ(Dc.Count(Red), 8 * 5);
}

TEST(Shapes, NullPenFillIsOnePixelSmaller) {
    TestCanvasDC Dc(20, 20);
    Selected P(Dc, CreatePen(PS_NULL, 1, 0));
    Selected B(Dc, CreateSolidBrush(Red));
    Rectangle(Dc, 2, 2, 12, 12);
    EXPECT_EQ(Dc.Count(Red), 9 * 9);
    EXPECT_EQ(Dc.At(10, 10), Red);
    EXPECT_EQ(Dc.At(11, 11), White);
}

TEST(Shapes, LineToLeavesOutItsLastPixelAndMovesThePosition) {
    TestCanvasDC Dc(20, 20);
    MoveToEx(Dc, 2, 5, nullptr);
    LineTo(Dc, 12, 5);
    EXPECT_EQ(Dc.Count(Black), 10);
    EXPECT_EQ(Dc.At(11, 5), Black);
    EXPECT_EQ(Dc.At(12, 5), White);
    TPoint P;
    GetCurrentPositionEx(Dc, &P);
    EXPECT_EQ(P, TPoint(12, 5));
}

TEST(Shapes, PolygonOutlineIncludesItsVertices) {
    TestCanvasDC Dc(20, 20);
    Selected B(Dc, CreateSolidBrush(Red));
    TPoint Pts[] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
    Polygon(Dc, Pts, 4);
    EXPECT_EQ(Dc.At(12, 12), Black);
    EXPECT_EQ(Dc.Count(Black), 40);
    EXPECT_EQ(Dc.Count(Red), 9 * 9);
}

TEST(Shapes, PolyFillModes) {
    // A five-pointed star: the centre is outside in alternate mode and inside in winding mode.
    TPoint Star[] = {{50, 5}, {78, 90}, {5, 35}, {95, 35}, {22, 90}};
    for (int Mode : {ALTERNATE, WINDING}) {
        TestCanvasDC Dc(100, 100);
        Selected P(Dc, CreatePen(PS_NULL, 0, 0));
        Selected B(Dc, CreateSolidBrush(Red));
        SetPolyFillMode(Dc, Mode);
        Polygon(Dc, Star, 5);
        EXPECT_EQ(Dc.At(50, 50), Mode == WINDING ? Red : White) << Mode;
        EXPECT_EQ(Dc.At(50, 20), Red);
    }
}

TEST(Shapes, EllipseIsSymmetricAndInsideItsBox) {
    TestCanvasDC Dc(40, 40);
    Selected B(Dc, CreateSolidBrush(Red));
    Ellipse(Dc, 5, 5, 35, 25);
    int Filled = 0;
    for (int Y = 0; Y < 40; ++Y)
        for (int X = 0; X < 40; ++X) {
            bool In = Dc.At(X, Y) != White;
            if (In) ++Filled;
            if (In) {
                EXPECT_TRUE(X >= 5 && X < 35 && Y >= 5 && Y < 25) << X << "," << Y;
                // Mirror images about the box centre.
                EXPECT_NE(Dc.At(39 - X, Y), White) << X << "," << Y;
                EXPECT_NE(Dc.At(X, 29 - Y), White) << X << "," << Y;
            }
        }
    EXPECT_EQ(Dc.At(20, 5), Black);
    EXPECT_EQ(Dc.At(5, 15), Black);
    EXPECT_EQ(Dc.At(20, 15), Red);
    EXPECT_NEAR(Filled, 3.14159 * 15 * 10, 40);
}

TEST(Shapes, ArcsRunCounterClockwiseFromStartRadialToEndRadial) {
    // Start on the right (east), end at the top (north): counter-clockwise is the upper-right quarter.
    struct Case {
        int Direction;
        bool UpperRight, LowerLeft;
    } Cases[] = {{AD_COUNTERCLOCKWISE, true, false}, {AD_CLOCKWISE, false, true}};
    for (const Case& C : Cases) {
        TestCanvasDC Dc(41, 41);
        SetArcDirection(Dc, C.Direction);
        Arc(Dc, 0, 0, 41, 41, 40, 20, 20, 0);
        EXPECT_EQ(Dc.Count(Black, 26, 0, 41, 14) > 0, C.UpperRight) << C.Direction;
        EXPECT_EQ(Dc.Count(Black, 0, 26, 14, 41) > 0, C.LowerLeft) << C.Direction;
    }
}

TEST(Shapes, ArcEndPointsAreRadialsNotPointsOnTheCurve) {
    // Points far along the same radials give the same arc.
    TestCanvasDC A(41, 41), B(41, 41);
    Arc(A, 0, 0, 41, 41, 40, 20, 20, 0);
    Arc(B, 0, 0, 41, 41, 400, 20, 20, -300);
    EXPECT_EQ(A.Image, B.Image);
    // Start equal to end: the whole ellipse.
    TestCanvasDC Full(41, 41), E(41, 41);
    Arc(Full, 0, 0, 41, 41, 40, 20, 40, 20);
    Selected NB(E, GetStockObject(NULL_BRUSH));
    Ellipse(E, 0, 0, 41, 41);
    EXPECT_EQ(Full.Count(Black), E.Count(Black));
}

TEST(Shapes, PieAndChordFillTheirSector) {
    TestCanvasDC Pie1(41, 41), Chord1(41, 41);
    {
        Selected B(Pie1, CreateSolidBrush(Red));
        Pie(Pie1, 0, 0, 41, 41, 40, 20, 20, 0);
    }
    {
        Selected B(Chord1, CreateSolidBrush(Red));
        Chord(Chord1, 0, 0, 41, 41, 40, 20, 20, 0);
    }
    EXPECT_EQ(Pie1.At(28, 12), Red);      // inside the upper-right quarter
    EXPECT_EQ(Pie1.At(12, 28), White);    // the other three quarters stay empty
    EXPECT_EQ(Pie1.At(20, 20), Black);    // the centre is on the outline
    EXPECT_EQ(Chord1.At(33, 7), Red);     // beyond the chord
    EXPECT_EQ(Chord1.At(24, 16), White);  // between the chord and the centre
}

TEST(Shapes, PenStylesUseFixedDeviceDashes) {
    struct Case {
        int Style;
        std::vector<int> Pattern;  // on, off, on, ...
    } Cases[] = {
        {PS_DASH, {18, 6, 18, 6}},
        {PS_DOT, {3, 3, 3, 3}},
        {PS_DASHDOT, {9, 6, 3, 6, 9}},
        {PS_DASHDOTDOT, {9, 3, 3, 3, 3, 3, 9}},
    };
    for (const Case& C : Cases) {
        for (int Bk : {OPAQUE, TRANSPARENT}) {
            TestCanvasDC Dc(100, 10);
            Selected P(Dc, CreatePen(C.Style, 0, Red));
            SetBkMode(Dc, Bk);
            SetBkColor(Dc, Blue);
            MoveToEx(Dc, 0, 5, nullptr);
            LineTo(Dc, 100, 5);
            auto R = Runs(Dc, Red, 5, 0, 100);
            ASSERT_GE(R.size(), C.Pattern.size()) << C.Style;
            for (size_t I = 0; I < C.Pattern.size(); ++I) EXPECT_EQ(R[I], C.Pattern[I]) << C.Style << " run " << I;
            // Gaps take the background colour only in opaque mode.
            EXPECT_EQ(Dc.At(C.Pattern[0], 5), Bk == OPAQUE ? Blue : White) << C.Style;
        }
    }
}

TEST(Shapes, PenWidthsScaleWithTheMapping) {
    struct Case {
        int Style, Width;
        int Rows;       // pixels across the line
        bool Dashed;
    } Cases[] = {
        {PS_SOLID, 0, 1, false},  // width 0 is one device pixel at any scale
        {PS_SOLID, 1, 3, false},
        {PS_SOLID, 2, 6, false},
        {PS_DASH, 0, 1, true},
        {PS_DASH, 1, 3, false},  // a dashed pen wider than a pixel is solid
    };
    for (const Case& C : Cases) {
        TestCanvasDC Dc(90, 40);
        SetMapMode(Dc, MM_ANISOTROPIC);
        SetWindowExtEx(Dc, 10, 10, nullptr);
        SetViewportExtEx(Dc, 30, 30, nullptr);
        Selected P(Dc, CreatePen(C.Style, C.Width, Red));
        MoveToEx(Dc, 0, 6, nullptr);
        LineTo(Dc, 30, 6);
        EXPECT_EQ(Dc.Count(Red, 40, 0, 41, 40), C.Rows) << C.Style << "/" << C.Width;
        EXPECT_EQ(Runs(Dc, Red, 18, 0, 80).size() > 1, C.Dashed) << C.Style << "/" << C.Width;
    }
}

TEST(Shapes, GeometricPenCapsAndJoins) {
    struct Case {
        DWORD Cap;
        int FirstX;  // the leftmost pixel of a 10-pixel line starting at x = 20
    } Cases[] = {{PS_ENDCAP_FLAT, 20}, {PS_ENDCAP_SQUARE, 15}, {PS_ENDCAP_ROUND, 15}};
    for (const Case& C : Cases) {
        TestCanvasDC Dc(80, 40);
        LOGBRUSH LB{BS_SOLID, Red, 0};
        Selected P(Dc, ExtCreatePen(PS_GEOMETRIC | PS_SOLID | C.Cap, 10, &LB, 0, nullptr));
        MoveToEx(Dc, 20, 20, nullptr);
        LineTo(Dc, 60, 20);
        int First = -1;
        for (int X = 0; X < 80 && First < 0; ++X)
            if (Dc.At(X, 20) == Red) First = X;
        EXPECT_EQ(First, C.FirstX) << C.Cap;
        EXPECT_EQ(Dc.Count(Red, 40, 0, 41, 40), 10) << C.Cap;
        // Beyond the end point a round cap is round (its corner stays empty), a square cap is not.
        if (C.Cap != PS_ENDCAP_FLAT) {
            EXPECT_EQ(Dc.At(C.FirstX, 16) == Red, C.Cap == PS_ENDCAP_SQUARE) << C.Cap;
        }
    }
    // A cosmetic pen must be one pixel wide; a bad style array is refused.
    LOGBRUSH LB{BS_SOLID, Red, 0};
    EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_SOLID, 3, &LB, 0, nullptr), nullptr);
    EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &LB, 0, nullptr), nullptr);
    DWORD Style[2] = {2, 5};
    HPEN U = ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &LB, 2, Style);
    ASSERT_NE(U, nullptr);
    TestCanvasDC Dc(30, 3);
    Selected P(Dc, U);
    SetBkMode(Dc, TRANSPARENT);
    MoveToEx(Dc, 0, 1, nullptr);
    LineTo(Dc, 30, 1);
    auto R = Runs(Dc, Red, 1, 0, 30);
    ASSERT_GE(R.size(), 3u);
    EXPECT_EQ(R[0], 2);
    EXPECT_EQ(R[1], 5);
}

TEST(Shapes, InsideFramePenStaysInsideTheBox) {
    TestCanvasDC In(40, 40), Centre(40, 40);
    {
        Selected P(In, CreatePen(PS_INSIDEFRAME, 4, Red));
        Rectangle(In, 10, 10, 30, 30);
    }
    {
        Selected P(Centre, CreatePen(PS_SOLID, 4, Red));
        Rectangle(Centre, 10, 10, 30, 30);
    }
    EXPECT_EQ(In.Count(Red, 0, 20, 40, 21), 8);
    EXPECT_EQ(In.At(10, 20), Red);
    EXPECT_EQ(In.At(29, 20), Red);
    EXPECT_EQ(In.At(30, 20), White);
    EXPECT_EQ(In.At(9, 20), White);
    // A centred wide pen reaches outside the box.
    EXPECT_EQ(Centre.At(9, 20), Red);
    EXPECT_EQ(Centre.At(30, 20), Red);
}

// Every ROP2 with what it makes of a pen (or brush) colour P over a destination D.
struct TRopCase {
    int Rop;
    std::function<uint32_t(uint32_t, uint32_t)> F;
};
const std::vector<TRopCase>& RopCases() {
    static const std::vector<TRopCase> Cases = {
        {R2_BLACK, [](uint32_t, uint32_t) { return 0u; }},
        {R2_NOTMERGEPEN, [](uint32_t P, uint32_t D) { return ~(P | D); }},
        {R2_MASKNOTPEN, [](uint32_t P, uint32_t D) { return ~P & D; }},
        {R2_NOTCOPYPEN, [](uint32_t P, uint32_t) { return ~P; }},
        {R2_MASKPENNOT, [](uint32_t P, uint32_t D) { return P & ~D; }},
        {R2_NOT, [](uint32_t, uint32_t D) { return ~D; }},
        {R2_XORPEN, [](uint32_t P, uint32_t D) { return P ^ D; }},
        {R2_NOTMASKPEN, [](uint32_t P, uint32_t D) { return ~(P & D); }},
        {R2_MASKPEN, [](uint32_t P, uint32_t D) { return P & D; }},
        {R2_NOTXORPEN, [](uint32_t P, uint32_t D) { return ~(P ^ D); }},
        {R2_NOP, [](uint32_t, uint32_t D) { return D; }},
        {R2_MERGENOTPEN, [](uint32_t P, uint32_t D) { return ~P | D; }},
        {R2_COPYPEN, [](uint32_t P, uint32_t) { return P; }},
        {R2_MERGEPENNOT, [](uint32_t P, uint32_t D) { return P | ~D; }},
        {R2_MERGEPEN, [](uint32_t P, uint32_t D) { return P | D; }},
        {R2_WHITE, [](uint32_t, uint32_t) { return 0xFFFFFFu; }},
    };
    return Cases;
}

TEST(Shapes, RasterOperationsOfPens) {
    const COLORREF Pen = RGB(0x3C, 0xA5, 0x0F), Dest = RGB(0x55, 0x0F, 0xF0);
    for (const TRopCase& C : RopCases()) {
        TestCanvasDC Dc(10, 3, ColorRefToQRgb(Dest));
        Selected P(Dc, CreatePen(PS_SOLID, 0, Pen));
        SetROP2(Dc, C.Rop);
        MoveToEx(Dc, 0, 1, nullptr);
        LineTo(Dc, 10, 1);
        EXPECT_EQ(Dc.At(4, 1), C.F(Pen, Dest) & 0xFFFFFF) << "ROP2 " << C.Rop;
        EXPECT_EQ(Dc.At(4, 0), Dest);
    }
}

// A curve's pixels are stored without reading the destination when the ROP2 does not depend on it
// (copy, not copy, black, white), and the fill of a solid brush by whole rows: each ROP2 still gives its
// colour on exactly the pixels the copy pen lights, and the fill stops at its edges.
TEST(Shapes, RasterOperationsOfCurvesAndFills) {
    const COLORREF Pen = RGB(0x3C, 0xA5, 0x0F), Dest = RGB(0x55, 0x0F, 0xF0);
    auto Outline = [&](int Rop) {
        auto Dc = std::make_unique<TestCanvasDC>(40, 24, ColorRefToQRgb(Dest));
        Selected P(*Dc, CreatePen(PS_SOLID, 0, Pen));
        SelectObject(*Dc, GetStockObject(NULL_BRUSH));
        SetROP2(*Dc, Rop);
        Arc(*Dc, 3, 2, 37, 21, 0, 0, 0, 0);
        Arc(*Dc, 6, 5, 30, 17, 30, 5, 6, 17);  // an open arc inside the ellipse
        return Dc;
    };
    const auto Copy = Outline(R2_COPYPEN);
    const int Lit = Copy->Count(Pen);
    ASSERT_GT(Lit, 80);
    for (const TRopCase& C : RopCases()) {
        const auto Dc = Outline(C.Rop);
        const COLORREF Want = C.F(Pen, Dest) & 0xFFFFFF;
        for (int Y = 0; Y < 24; ++Y)
            for (int X = 0; X < 40; ++X)
                ASSERT_EQ(Dc->At(X, Y), Copy->At(X, Y) == Pen ? Want : Dest) << "ROP2 " << C.Rop << " at " << X << ", " << Y;
    }
    // Solid brushes: white and black (one byte repeated) and a colour; copied, inverted and through XOR.
    for (COLORREF Brush : {RGB(255, 255, 255), RGB(0, 0, 0), RGB(0x3C, 0xA5, 0x0F)}) {
        for (int Rop : {R2_COPYPEN, R2_NOTCOPYPEN, R2_XORPEN}) {
            const COLORREF Want = (Rop == R2_COPYPEN ? Brush : Rop == R2_NOTCOPYPEN ? ~Brush : Brush ^ Dest) & 0xFFFFFF;
            if (Want == Dest) continue;  // black through XOR changes nothing
            TestCanvasDC Dc(60, 24, ColorRefToQRgb(Dest));
            SelectObject(Dc, GetStockObject(NULL_PEN));
            Selected B(Dc, CreateSolidBrush(Brush));
            SetROP2(Dc, Rop);
            Ellipse(Dc, 5, 4, 36, 20);
            Rectangle(Dc, 42, 8, 58, 16);  // a null pen fills 42..56 x 8..14
            EXPECT_EQ(Dc.Count(Want, 42, 8, 57, 15), 15 * 7) << std::hex << Brush << " ROP2 " << std::dec << Rop;
            EXPECT_EQ(Dc.Count(Want, 40, 0, 60, 24), 15 * 7) << std::hex << Brush << " ROP2 " << std::dec << Rop;
            EXPECT_GT(Dc.Count(Want, 0, 0, 40, 24), 300) << std::hex << Brush << " ROP2 " << std::dec << Rop;
            EXPECT_EQ(Dc.Count(Dest) + Dc.Count(Want), 60 * 24) << std::hex << Brush << " ROP2 " << std::dec << Rop;
            EXPECT_EQ(Dc.Count(Dest, 0, 0, 60, 4), 60 * 4);
        }
        // The background erase of a window: FillRect by whole rows, up to its right edge.
        TestCanvasDC Erase(40, 24, ColorRefToQRgb(Dest));
        HBRUSH H = CreateSolidBrush(Brush);
        const TRect R{1, 2, 39, 23};
        FillRect(Erase, &R, H);
        DeleteObject(H);
        EXPECT_EQ(Erase.Count(Brush, 1, 2, 39, 23), 38 * 21) << std::hex << Brush;
        EXPECT_EQ(Erase.Count(Dest), 40 * 24 - 38 * 21) << std::hex << Brush;
    }
}

TEST(Shapes, DrawingTwiceInXorModeRestoresEveryPixel) {
    using Draw = std::function<void(HDC)>;
    TPoint Star[] = {{50, 5}, {78, 90}, {5, 35}, {95, 35}, {22, 90}};
    TPoint Bez[] = {{5, 50}, {30, 0}, {70, 100}, {95, 50}};
    struct Case {
        const char* Name;
        int PenStyle, PenWidth, BrushKind;
        Draw F;
    } Cases[] = {
        {"rectangle", PS_SOLID, 0, 0, [](HDC D) { Rectangle(D, 10, 10, 60, 50); }},
        {"ellipse", PS_SOLID, 0, 0, [](HDC D) { Ellipse(D, 3, 7, 93, 71); }},
        {"wide ellipse", PS_SOLID, 7, 0, [](HDC D) { Ellipse(D, 3, 7, 93, 71); }},
        {"round rect", PS_DASH, 0, 1, [](HDC D) { RoundRect(D, 5, 5, 90, 60, 20, 14); }},
        {"pie", PS_DOT, 0, 1, [](HDC D) { Pie(D, 0, 0, 90, 90, 90, 10, 5, 80); }},
        {"chord", PS_SOLID, 5, 0, [](HDC D) { Chord(D, 0, 0, 90, 90, 90, 10, 5, 80); }},
        {"star", PS_SOLID, 0, 0, [&](HDC D) { Polygon(D, Star, 5); }},
        {"wide star", PS_SOLID, 9, 1, [&](HDC D) { Polygon(D, Star, 5); }},
        {"polyline", PS_DASHDOT, 0, 0, [&](HDC D) { Polyline(D, Star, 5); }},
        {"bezier", PS_SOLID, 3, 0, [&](HDC D) { PolyBezier(D, Bez, 4); }},
        {"arc", PS_SOLID, 0, 0, [](HDC D) { Arc(D, 10, 10, 90, 80, 0, 0, 90, 90); }},
    };
    for (int Rop : {R2_XORPEN, R2_NOTXORPEN, R2_NOT}) {
        for (const Case& C : Cases) {
            TestCanvasDC Dc(100, 100);
            Dc.Noise();
            QImage Before = Dc.Image.copy();
            Selected P(Dc, CreatePen(C.PenStyle, C.PenWidth, RGB(0x12, 0xF0, 0x77)));
            Selected B(Dc, C.BrushKind ? CreateHatchBrush(HS_DIAGCROSS, RGB(0xAA, 0x55, 0x33))
                                       : CreateSolidBrush(RGB(0x0F, 0x80, 0xC3)));
            SetROP2(Dc, Rop);
            C.F(Dc);
            EXPECT_NE(Dc.Image, Before) << C.Name;
            C.F(Dc);
            EXPECT_EQ(Dc.Image, Before) << C.Name << " ROP2 " << Rop;
        }
    }
}

TEST(Shapes, HatchAndPatternBrushes) {
    struct Case {
        int Hatch;
        std::function<bool(int, int)> On;
    } Cases[] = {
        {HS_HORIZONTAL, [](int, int Y) { return Y % 8 == 0; }},
        {HS_VERTICAL, [](int X, int) { return X % 8 == 0; }},
        {HS_FDIAGONAL, [](int X, int Y) { return X % 8 == Y % 8; }},
        {HS_BDIAGONAL, [](int X, int Y) { return (X + Y) % 8 == 7; }},
        {HS_CROSS, [](int X, int Y) { return X % 8 == 0 || Y % 8 == 0; }},
        {HS_DIAGCROSS, [](int X, int Y) { return X % 8 == Y % 8 || (X + Y) % 8 == 7; }},
    };
    for (const Case& C : Cases) {
        for (int Bk : {OPAQUE, TRANSPARENT}) {
            TestCanvasDC Dc(16, 16);
            HBRUSH B = CreateHatchBrush(C.Hatch, Red);
            SetBkMode(Dc, Bk);
            SetBkColor(Dc, Blue);
            TRect R(0, 0, 16, 16);
            FillRect(Dc, &R, B);
            DeleteObject(B);
            for (int Y = 0; Y < 16; ++Y)
                for (int X = 0; X < 16; ++X)
                    EXPECT_EQ(Dc.At(X, Y), C.On(X, Y) ? Red : (Bk == OPAQUE ? Blue : White))
                        << "hatch " << C.Hatch << " at " << X << "," << Y;
        }
    }
    // The brush origin moves the pattern.
    TestCanvasDC Dc(16, 16);
    HBRUSH B = CreateHatchBrush(HS_VERTICAL, Red);
    SetBrushOrgEx(Dc, 3, 0, nullptr);
    TRect R(0, 0, 16, 16);
    FillRect(Dc, &R, B);
    DeleteObject(B);
    EXPECT_EQ(Dc.At(3, 0), Red);
    EXPECT_EQ(Dc.At(0, 0), White);

    // A monochrome 8x8 pattern takes the DC's text colour for black and background colour for white.
    uint16_t Rows[8] = {0x00FF, 0x00FF, 0x00FF, 0x00FF, 0x00FF, 0x00FF, 0x00FF, 0x0000};
    uint8_t Bits[16];
    for (int I = 0; I < 8; ++I) Bits[2 * I] = uint8_t(Rows[I]), Bits[2 * I + 1] = 0;
    HBITMAP Pat = CreateBitmap(8, 8, 1, 1, Bits);
    HBRUSH PB = CreatePatternBrush(Pat);
    DeleteObject(Pat);  // the brush keeps its own copy
    TestCanvasDC P2(8, 8);
    SetTextColor(P2, Red);
    SetBkColor(P2, Blue);
    TRect R8(0, 0, 8, 8);
    FillRect(P2, &R8, PB);
    DeleteObject(PB);
    EXPECT_EQ(P2.At(0, 0), Blue);  // bits set are white
    EXPECT_EQ(P2.At(0, 7), Red);
}

TEST(Shapes, FocusRectAndInvertRectUndoThemselves) {
    TestCanvasDC Dc(30, 30);
    Dc.Noise(7);
    QImage Before = Dc.Image.copy();
    TRect R(3, 4, 25, 20);
    DrawFocusRect(Dc, &R);
    EXPECT_NE(Dc.Image, Before);
    EXPECT_EQ(Dc.Image.pixel(10, 10), Before.pixel(10, 10));  // inside is untouched
    DrawFocusRect(Dc, &R);
    EXPECT_EQ(Dc.Image, Before);
    InvertRect(Dc, &R);
    EXPECT_EQ(Dc.Image.pixel(10, 10) & 0xFFFFFF, ~Before.pixel(10, 10) & 0xFFFFFF);
    InvertRect(Dc, &R);
    EXPECT_EQ(Dc.Image, Before);
}

TEST(Shapes, FloodFillStopsAtTheBorderColour) {
    TestCanvasDC Dc(30, 30);
    Selected NB(Dc, GetStockObject(NULL_BRUSH));
    Rectangle(Dc, 5, 5, 20, 20);
    Selected B(Dc, CreateSolidBrush(Red));
    EXPECT_TRUE(FloodFill(Dc, 10, 10, Black));
    EXPECT_EQ(Dc.Count(Red), 13 * 13);
    EXPECT_EQ(Dc.At(25, 25), White);
    // Surface mode fills the area of one colour.
    EXPECT_TRUE(ExtFloodFill(Dc, 25, 25, White, FLOODFILLSURFACE));
    EXPECT_EQ(Dc.At(0, 0), Red);
    EXPECT_EQ(Dc.At(5, 5), Black);
}

TEST(Shapes, PathsStrokeAndFill) {
    TestCanvasDC Dc(40, 40);
    Selected B(Dc, CreateSolidBrush(Red));
    BeginPath(Dc);
    MoveToEx(Dc, 5, 5, nullptr);
    LineTo(Dc, 35, 5);
    LineTo(Dc, 35, 35);
    LineTo(Dc, 5, 35);
    CloseFigure(Dc);
    EndPath(Dc);
    EXPECT_EQ(Dc.Count(Black), 0);  // nothing drawn while the path is open
    StrokeAndFillPath(Dc);
    EXPECT_EQ(Dc.At(20, 20), Red);
    EXPECT_EQ(Dc.At(5, 20), Black);
    EXPECT_FALSE(StrokePath(Dc));  // the path is used up
}

TEST(Shapes, FarAwayCoordinatesDrawOnlyTheVisiblePart) {
    TestCanvasDC Dc(40, 20);
    Selected B(Dc, CreateSolidBrush(Red));
    Rectangle(Dc, -2000000000, 5, 2000000000, 15);
    EXPECT_EQ(Dc.Count(Black, 0, 5, 40, 6), 40);
    EXPECT_EQ(Dc.Count(Red, 0, 6, 40, 14), 40 * 8);
    EXPECT_EQ(Dc.Count(Black, 0, 14, 40, 15), 40);
    TestCanvasDC E(40, 20);
    Selected EB(E, CreateSolidBrush(Red));
    Ellipse(E, -30000000, -10, 30000000, 40);  // the canvas lies inside, near the top of the ellipse
    EXPECT_EQ(E.At(20, 10), Red);
    EXPECT_EQ(E.At(20, 0), Red);
    MoveToEx(E, -2000000000, 12, nullptr);
    LineTo(E, 2000000000, 12);
    EXPECT_EQ(E.Count(Black, 0, 12, 40, 13), 40);
    SetMapMode(E, MM_ANISOTROPIC);
    SetViewportExtEx(E, 1000000, 1000000, nullptr);  // every logical unit a million pixels
    EXPECT_TRUE(Ellipse(E, -5000, -5000, 5000, 5000));
}

TEST(Shapes, InvalidHandlesFailSafely) {
    TestCanvasDC Dc(10, 10);
    HPEN P = CreatePen(PS_SOLID, 1, 0);
    DeleteObject(P);
    EXPECT_EQ(SelectObject(Dc, P), nullptr);
    EXPECT_FALSE(Rectangle(nullptr, 0, 0, 5, 5));
    HBRUSH B = CreateSolidBrush(Red);
    HGDIOBJ Old = SelectObject(Dc, B);
    EXPECT_FALSE(DeleteObject(B));  // still selected
    SelectObject(Dc, Old);
    EXPECT_TRUE(DeleteObject(B));
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));  // stock objects ignore deletion
    EXPECT_NE(GetObjectType(GetStockObject(BLACK_PEN)), 0u);
}

// A curve reaching far beyond the device is walked only near what can show: its samples out there are
// not joined pixel by pixel (a control point millions of pixels away made chains of that length).
TEST(Shapes, CurvesFarBeyondTheDeviceAreWalkedOnlyNearIt) {
    TestCanvasDC Dc(40, 40);
    const POINT Far[4] = {{5, 20}, {5, 20}, {20000000, 20}, {20000000, 25}};
    const size_t Largest = LargestAllocationIn([&] { PolyBezier(Dc, Far, 4); });
    EXPECT_EQ(Dc.At(5, 20), Black);
    EXPECT_EQ(Dc.At(39, 20), Black);
    EXPECT_LT(Largest, size_t(1) << 20);
}

// Angles from damaged records: no number or infinite gives no arc, leaves the pixels and the current
// position alone; a sweep of many turns is still one circle's worth of samples.
TEST(Shapes, AngleArcRefusesAnglesThatAreNoNumber) {
    const float Nan = std::numeric_limits<float>::quiet_NaN(), Inf = std::numeric_limits<float>::infinity();
    const std::pair<float, float> Bad[] = {{Nan, 90}, {0, Nan}, {Inf, 90}, {0, -Inf}};
    for (const auto& [Start, Sweep] : Bad) {
        SCOPED_TRACE(std::to_string(Start) + " " + std::to_string(Sweep));
        TestCanvasDC Dc(40, 40);
        MoveToEx(Dc, 3, 4, nullptr);
        EXPECT_FALSE(AngleArc(Dc, 20, 20, 10, Start, Sweep));
        EXPECT_EQ(Dc.Count(Black), 0);
        TPoint P;
        GetCurrentPositionEx(Dc, &P);
        EXPECT_EQ(P, TPoint(3, 4));
    }
    TestCanvasDC Dc(40, 40);
    MoveToEx(Dc, 30, 20, nullptr);
    EXPECT_TRUE(AngleArc(Dc, 20, 20, 10, 0, 3.6e7f));
    EXPECT_EQ(Dc.At(20, 10), Black);
    EXPECT_EQ(Dc.At(10, 20), Black);
    EXPECT_EQ(Dc.At(20, 20), White);
    TPoint P;
    GetCurrentPositionEx(Dc, &P);
    EXPECT_EQ(P, TPoint(30, 20));
}

// The shapes keep their working memory per thread (figures, pixel chains, masks, polygon copies) from
// one call to the next. A shape drawn after any other, whatever that one left behind, gets the pixels it
// gets on a thread of its own (nothing kept there yet); and a shape drawn again allocates nothing.
namespace {
struct TKeptCase {
    const char* Name;
    int PenStyle, PenWidth;
    bool Brush;
    bool Allocates;  // wide pens (the stroker's paths) and dashes (the pen's runs) still allocate
    std::function<void(HDC)> Draw;
};

const std::vector<TKeptCase>& KeptCases() {
    static const std::vector<TKeptCase> Cases = [] {
        std::vector<TKeptCase> C;
        auto Add = [&](const char* Name, int Style, int Width, bool Brush, std::function<void(HDC)> Draw) {
            C.push_back({Name, Style, Width, Brush, Width > 1 || (Style != PS_SOLID && Style != PS_NULL), std::move(Draw)});
        };
        Add("Polyline", PS_SOLID, 1, false, [](HDC Dc) {
            const TPoint P[6] = {{3, 4}, {50, 9}, {12, 60}, {40, 33}, {60, 60}, {5, 30}};
            Polyline(Dc, P, 6);
        });
        Add("PolygonFilled", PS_SOLID, 1, true, [](HDC Dc) {
            const TPoint P[5] = {{10, 5}, {58, 20}, {40, 58}, {8, 50}, {30, 30}};
            Polygon(Dc, P, 5);
        });
        Add("PolygonNullPen", PS_NULL, 0, true, [](HDC Dc) {
            const TPoint P[4] = {{2, 2}, {40, 8}, {30, 50}, {6, 40}};
            Polygon(Dc, P, 4);
        });
        static std::vector<TPoint> Star;
        for (int I = 0; I < 400; ++I) {
            const double A = I * 3.14159265358979 / 200, R = I % 2 ? 20 : 31;
            Star.push_back(TPoint{32 + int(R * std::cos(A)), 32 + int(R * std::sin(A))});
        }
        Add("StarOf400Points", PS_SOLID, 1, true, [](HDC Dc) { Polygon(Dc, Star.data(), int(Star.size())); });
        Add("Rectangle", PS_SOLID, 1, true, [](HDC Dc) { Rectangle(Dc, 5, 7, 50, 41); });
        Add("EllipseHollow", PS_SOLID, 1, false, [](HDC Dc) { Ellipse(Dc, 4, 9, 61, 50); });
        Add("EllipseFilled", PS_SOLID, 1, true, [](HDC Dc) { Ellipse(Dc, 12, 3, 31, 60); });
        Add("EllipseNullPen", PS_NULL, 0, true, [](HDC Dc) { Ellipse(Dc, 2, 2, 40, 25); });
        Add("EllipseReachingFarOut", PS_SOLID, 1, true, [](HDC Dc) { Ellipse(Dc, -3000, 20, 3100, 9000); });
        Add("Arc", PS_SOLID, 1, false, [](HDC Dc) { Arc(Dc, 3, 3, 60, 60, 60, 30, 30, 3); });
        Add("Pie", PS_SOLID, 1, true, [](HDC Dc) { Pie(Dc, 5, 5, 55, 62, 5, 30, 55, 40); });
        Add("Chord", PS_SOLID, 1, true, [](HDC Dc) { Chord(Dc, 0, 10, 64, 50, 10, 10, 60, 50); });
        Add("RoundRect", PS_SOLID, 1, true, [](HDC Dc) { RoundRect(Dc, 6, 6, 58, 44, 20, 14); });
        Add("LineTo", PS_SOLID, 1, false, [](HDC Dc) {
            MoveToEx(Dc, 2, 60, nullptr);
            LineTo(Dc, 61, 3);
        });
        Add("PolylineTo", PS_SOLID, 1, false, [](HDC Dc) {
            MoveToEx(Dc, 30, 30, nullptr);
            const TPoint P[3] = {{60, 2}, {2, 2}, {33, 61}};
            PolylineTo(Dc, P, 3);
        });
        Add("EllipseWidePen", PS_SOLID, 5, true, [](HDC Dc) { Ellipse(Dc, 8, 8, 56, 50); });
        Add("PolylineDashed", PS_DASHDOT, 1, false, [](HDC Dc) {
            const TPoint P[4] = {{1, 1}, {62, 12}, {3, 40}, {60, 62}};
            Polyline(Dc, P, 4);
        });
        return C;
    }();
    return Cases;
}

void DrawKeptCase(const TKeptCase& C, HDC Dc) {
    Selected Pen(Dc, C.PenStyle == PS_NULL ? GetStockObject(NULL_PEN) : HGDIOBJ(CreatePen(C.PenStyle, C.PenWidth, Blue)));
    Selected Brush(Dc, C.Brush ? HGDIOBJ(CreateSolidBrush(Red)) : GetStockObject(NULL_BRUSH));
    SetBkColor(Dc, RGB(0, 200, 0));
    SetBkMode(Dc, OPAQUE);
    C.Draw(Dc);
}
}  // namespace

TEST(Shapes, KeptWorkingMemoryChangesNoPixel) {
    const auto& Cases = KeptCases();
    std::vector<QImage> Alone(Cases.size());
    for (size_t I = 0; I < Cases.size(); ++I) {
        std::thread Own([&] {
            TestCanvasDC Dc(64, 64);
            DrawKeptCase(Cases[I], Dc);
            Alone[I] = Dc.Image;
        });
        Own.join();
    }
    for (const TKeptCase& Before : Cases)
        for (size_t I = 0; I < Cases.size(); ++I) {
            {
                TestCanvasDC Dc(64, 64);
                DrawKeptCase(Before, Dc);
            }
            TestCanvasDC Dc(64, 64);
            DrawKeptCase(Cases[I], Dc);
            EXPECT_TRUE(Dc.Image == Alone[I]) << Cases[I].Name << " after " << Before.Name;
        }
}

TEST(Shapes, ShapeDrawnAgainAllocatesNothing) {
    for (const TKeptCase& C : KeptCases()) {
        if (C.Allocates) continue;
        TestCanvasDC Dc(64, 64);
        Selected Pen(Dc, C.PenStyle == PS_NULL ? GetStockObject(NULL_PEN) : HGDIOBJ(CreatePen(C.PenStyle, C.PenWidth, Blue)));
        Selected Brush(Dc, C.Brush ? HGDIOBJ(CreateSolidBrush(Red)) : GetStockObject(NULL_BRUSH));
        // The first calls make what is kept (the angle sets take a place on their second call).
        C.Draw(Dc);
        C.Draw(Dc);
        EXPECT_EQ(AllocationsIn([&] { C.Draw(Dc); }).Total, 0u) << C.Name;
    }
}
