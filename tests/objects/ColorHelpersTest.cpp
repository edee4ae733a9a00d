// Colour, line-weight and geometry helpers: the fixed tables and conversions, lossy ones included.
#include "objects/tools/ColorHelpers.h"

#include "platform/windows/WinApi.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
struct TRgb {
    int R, G, B;
};
TColor Rgb(TRgb C) { return TColor(RGB(C.R, C.G, C.B)); }
}  // namespace

TEST(ColorHelpers, StandardColorsAndTheirGreys) {
    struct TCase {
        TColor Color;
        Integer Index;
        TColor Gray16;
    };
    const TCase Cases[] = {
        {clBlack, 0, clBlack},   {clBlue, 1, clBlack},    {clAqua, 2, clSilver},   {clLime, 3, clSilver},
        {clFuchsia, 4, clGray},  {clRed, 5, clBlack},     {clYellow, 6, clSilver}, {clWhite, 7, clWhite},
        {clNavy, 8, clBlack},    {clTeal, 9, clGray},     {clGreen, 10, clGray},   {clPurple, 11, clBlack},
        {clMaroon, 12, clBlack}, {clOlive, 13, clGray},   {clGray, 14, clGray},    {clSilver, 15, clSilver},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Index);
        EXPECT_EQ(StdColorIndex(C.Color), C.Index);
        EXPECT_EQ(StandardColors[C.Index], C.Color);
        EXPECT_EQ(ColorToGray16(C.Color), C.Gray16);
    }
    // Exact values only; a system colour is not one of them, but converts through its RGB.
    EXPECT_EQ(StdColorIndex(0x0000FE), -1);
    EXPECT_EQ(StdColorIndex(clBtnFace), -1);
    EXPECT_EQ(ColorToGray16(clBtnFace), clSilver);  // the classic face colour is silver
    EXPECT_EQ(ColorToGray16(0x0000FE), ColorToGray(0x0000FE));
}

TEST(ColorHelpers, GreyMonoAndTints) {
    struct TCase {
        TColor Color;
        int Gray;
    };
    // 0.30 R + 0.59 G + 0.11 B, nearest integer, halves to even.
    const TCase Grays[] = {
        {clBlue, 28},                  // 28.05
        {clRed, 76},                   // 76.5 goes to the even 76
        {clLime, 150},                 // 150.45
        {clWhite, 255},                //
        {clBlack, 0},                  //
        {TColor(RGB(1, 1, 1)), 1},     //
        {TColor(RGB(0, 0, 50)), 6},    // 5.5 goes to the even 6
        {TColor(RGB(10, 0, 0)), 3},    //
        {TColor(RGB(100, 50, 25)), 62} // 30 + 29.5 + 2.75 = 62.25
    };
    for (const TCase& C : Grays) {
        SCOPED_TRACE(C.Color);
        EXPECT_EQ(ColorToGray(C.Color), Rgb({C.Gray, C.Gray, C.Gray}));
    }
    EXPECT_EQ(ColorToGray(clWindow), ColorToGray(ColorToRGB(clWindow)));

    // Black and white output: only white stays white (lossy: silver and a near-white go black).
    EXPECT_EQ(ColorToMono(clWhite), clWhite);
    EXPECT_EQ(ColorToMono(clSilver), clBlack);
    EXPECT_EQ(ColorToMono(TColor(RGB(255, 255, 254))), clBlack);
    EXPECT_EQ(ColorToMono(clWindow), clWhite);  // a system colour resolved first

    const COLORREF Hl = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(AddToSysColor(COLOR_HIGHLIGHT, 0, 0, 0), Integer(Hl));
    EXPECT_EQ(AddToSysColor(COLOR_HIGHLIGHT, 10, 20, 300),
              Integer(RGB(std::min(255, GetRValue(Hl) + 10), std::min(255, GetGValue(Hl) + 20), 255)));
    EXPECT_EQ(AddToSysColor(COLOR_WINDOW, 40, 40, 40), Integer(RGB(255, 255, 255)));  // capped
    EXPECT_EQ(NearestScreenColor(clTeal), clTeal);  // a true-colour screen shows every colour
    EXPECT_EQ(NearestScreenColor(clBtnFace), ColorToRGB(clBtnFace));
}

TEST(ColorHelpers, DrawingColourIndex) {
    struct TCase {
        int Index;
        TRgb Rgb;
    };
    const TCase Cases[] = {
        {0, {0, 0, 0}},         {1, {255, 0, 0}},       {2, {255, 255, 0}},    {3, {0, 255, 0}},
        {4, {0, 255, 255}},     {5, {0, 0, 255}},       {6, {255, 0, 255}},    {7, {255, 255, 255}},
        {8, {152, 152, 152}},   {9, {192, 192, 192}},   {10, {255, 0, 0}},     {11, {255, 128, 128}},
        {12, {166, 0, 0}},      {13, {166, 83, 83}},    {19, {38, 19, 19}},    {30, {255, 128, 0}},
        {31, {255, 191, 128}},  {91, {128, 255, 128}},  {90, {0, 255, 0}},     {170, {0, 0, 255}},
        {240, {255, 0, 64}},    {241, {255, 128, 159}}, {249, {38, 19, 24}},   {250, {84, 84, 84}},
        {251, {118, 118, 118}}, {252, {152, 152, 152}}, {253, {187, 187, 187}}, {254, {221, 221, 221}},
        {255, {255, 255, 255}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Index);
        const COLORREF Got = COLORREF(AciToColor(C.Index));
        // The stored table may differ from the rule by one unit per component.
        EXPECT_LE(std::abs(GetRValue(Got) - C.Rgb.R), 1);
        EXPECT_LE(std::abs(GetGValue(Got) - C.Rgb.G), 1);
        EXPECT_LE(std::abs(GetBValue(Got) - C.Rgb.B), 1);
    }
    // Lossy by design: any index outside 0..255 is black.
    for (int Bad : {-1, 256, 300, 100000}) EXPECT_EQ(AciToColor(Bad), clBlack) << Bad;
}

TEST(ColorHelpers, PenWidthsAndLineWeights) {
    const int Weights[18] = {-1, 0, 13, 18, 25, 30, 35, 50, 60, 70, 80, 90, 100, 120, 140, 158, 200, 211};
    for (int Width = -1; Width <= 16; ++Width) {
        SCOPED_TRACE(Width);
        EXPECT_EQ(PenWidthToLineWeight(Width), Weights[Width + 1]);
        EXPECT_EQ(LineWeightToPenWidth(Weights[Width + 1]), Width);
    }
    // Lossy ends, as given: below -1 an invalid -3, above 16 the weight of width 15 (200 < 211);
    // an unknown weight becomes width 1.
    struct TCase {
        int In, Out;
    };
    for (TCase C : {TCase{-2, -3}, TCase{-5, -3}, TCase{17, 200}, TCase{1000, 200}})
        EXPECT_EQ(PenWidthToLineWeight(C.In), C.Out) << C.In;
    for (int Weight : {15, -3, 1, 212, 201}) EXPECT_EQ(LineWeightToPenWidth(Weight), 1) << Weight;
    EXPECT_EQ(LineWeightToPenWidth(PenWidthToLineWeight(17)), 15);  // a round trip that loses
}

TEST(ColorHelpers, LayerStyleCodesAndDisplayStyle) {
    const int Expected[10] = {0, 2, 1, 3, 4, 6, 5, 7, 0, 0};
    for (int Code = 0; Code < 10; ++Code) EXPECT_EQ(MapLayerStyleCode(Byte(Code)), Expected[Code]) << Code;
    EXPECT_EQ(MapLayerStyleCode(255), 0);
    EXPECT_FALSE(GlobalStyleIs2());
}

TEST(ColorHelpers, RectangleTestsIncludeTheirEdges) {
    const TRect A(0, 0, 10, 10);
    struct TCase {
        TRect B;
        bool Overlap;
    };
    const TCase Cases[] = {
        {TRect(10, 10, 20, 20), true},   // corner to corner
        {TRect(10, 0, 20, 10), true},    // edge to edge
        {TRect(11, 0, 20, 10), false},   //
        {TRect(0, 11, 10, 20), false},   //
        {TRect(-10, -10, -1, -1), false},
        {TRect(-10, -10, 0, 0), true},
        {TRect(2, 2, 3, 3), true},       // inside
        {TRect(-5, -5, 50, 50), true},   // around
    };
    for (const TCase& C : Cases) {
        EXPECT_EQ(RectsOverlap(A, C.B), C.Overlap) << C.B.Left << "," << C.B.Top;
        EXPECT_EQ(RectsOverlap(C.B, A), C.Overlap);
    }
    EXPECT_TRUE(PtInRectIncl(10, 10, A));
    EXPECT_TRUE(PtInRectIncl(0, 0, A));
    EXPECT_FALSE(PtInRectIncl(11, 5, A));
    EXPECT_FALSE(PtInRectIncl(5, -1, A));
}

TEST(ColorHelpers, ScaleOfADeviceContext) {
    QImage Img(10, 10, QImage::Format_RGB32);
    TImageTarget Target(&Img);
    HDC Dc = CreateTargetDC(&Target);
    EXPECT_DOUBLE_EQ(GetDCScaleX(Dc), 1.0);
    SetMapMode(Dc, MM_ANISOTROPIC);
    SetWindowExtEx(Dc, 300, 100, nullptr);
    SetViewportExtEx(Dc, 120, 50, nullptr);
    EXPECT_DOUBLE_EQ(GetDCScaleX(Dc), 2.5);
    DeleteDC(Dc);
}
