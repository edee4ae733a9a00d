// World transforms: the rules of the calls, and drawing through a transform against drawing the same
// figure where the transform puts it.
#include "Support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

XFORM Xf(float M11, float M12, float M21, float M22, float Dx, float Dy) {
    XFORM X;
    X.eM11 = M11;
    X.eM12 = M12;
    X.eM21 = M21;
    X.eM22 = M22;
    X.eDx = Dx;
    X.eDy = Dy;
    return X;
}

TPoint Device(HDC Dc, int X, int Y) {
    TPoint P(X, Y);
    LPtoDP(Dc, &P, 1);
    return P;
}

int Differences(const QImage& A, const QImage& B) {
    int N = 0;
    for (int Y = 0; Y < A.height(); ++Y)
        for (int X = 0; X < A.width(); ++X) N += (A.pixel(X, Y) & 0xFFFFFF) != (B.pixel(X, Y) & 0xFFFFFF);
    return N;
}

}  // namespace

TEST(WorldTransform, OnlyInAdvancedModeAndNeverSingular) {
    TestCanvasDC Dc(50, 50);
    const XFORM Move = Xf(1, 0, 0, 1, 10, 5);
    EXPECT_FALSE(SetWorldTransform(Dc, &Move));  // GM_COMPATIBLE
    EXPECT_FALSE(ModifyWorldTransform(Dc, &Move, MWT_LEFTMULTIPLY));
    EXPECT_EQ(SetGraphicsMode(Dc, GM_ADVANCED), GM_COMPATIBLE);
    EXPECT_TRUE(SetWorldTransform(Dc, &Move));
    XFORM Got;
    ASSERT_TRUE(GetWorldTransform(Dc, &Got));
    EXPECT_EQ(Got, Move);
    EXPECT_EQ(Device(Dc, 1, 2), TPoint(11, 7));
    // A transform that collapses the plane or is not a number is refused and changes nothing.
    const XFORM Flat = Xf(1, 2, 2, 4, 0, 0), NotANumber = Xf(std::nanf(""), 0, 0, 1, 0, 0), Huge = Xf(1e30f, 0, 0, 1e30f, 0, 0);
    EXPECT_FALSE(SetWorldTransform(Dc, &Flat));
    EXPECT_FALSE(SetWorldTransform(Dc, &NotANumber));
    EXPECT_FALSE(SetWorldTransform(Dc, nullptr));
    EXPECT_FALSE(ModifyWorldTransform(Dc, &Move, 7));
    GetWorldTransform(Dc, &Got);
    EXPECT_EQ(Got, Move);
    ASSERT_TRUE(SetWorldTransform(Dc, &Huge));
    EXPECT_FALSE(ModifyWorldTransform(Dc, &Huge, MWT_RIGHTMULTIPLY));  // the product overflows
    GetWorldTransform(Dc, &Got);
    EXPECT_EQ(Got, Huge);
    SetWorldTransform(Dc, &Move);
    // Back to GM_COMPATIBLE only once the transform is the identity again.
    EXPECT_EQ(SetGraphicsMode(Dc, GM_COMPATIBLE), 0);
    EXPECT_EQ(GetGraphicsMode(Dc), GM_ADVANCED);
    EXPECT_TRUE(ModifyWorldTransform(Dc, nullptr, MWT_IDENTITY));
    EXPECT_EQ(SetGraphicsMode(Dc, GM_COMPATIBLE), GM_ADVANCED);
    EXPECT_EQ(Device(Dc, 1, 2), TPoint(1, 2));
}

TEST(WorldTransform, OrderOfProductsSaveDCAndInverse) {
    TestCanvasDC Dc(50, 50);
    SetGraphicsMode(Dc, GM_ADVANCED);
    const XFORM Move = Xf(1, 0, 0, 1, 10, 0), Twice = Xf(2, 0, 0, 2, 0, 0);
    // Left: the new transform first, then the current one; right: after it.
    SetWorldTransform(Dc, &Move);
    ModifyWorldTransform(Dc, &Twice, MWT_LEFTMULTIPLY);
    EXPECT_EQ(Device(Dc, 1, 1), TPoint(12, 2));
    SetWorldTransform(Dc, &Move);
    ModifyWorldTransform(Dc, &Twice, MWT_RIGHTMULTIPLY);
    EXPECT_EQ(Device(Dc, 1, 1), TPoint(22, 2));
    XFORM C;
    ASSERT_TRUE(CombineTransform(&C, &Move, &Twice));
    EXPECT_EQ(C, Xf(2, 0, 0, 2, 20, 0));
    // The transform is part of the saved state.
    const int Saved = SaveDC(Dc);
    ModifyWorldTransform(Dc, nullptr, MWT_IDENTITY);
    EXPECT_EQ(Device(Dc, 1, 1), TPoint(1, 1));
    RestoreDC(Dc, Saved);
    EXPECT_EQ(Device(Dc, 1, 1), TPoint(22, 2));
    // With the page mapping after it, and back through DPtoLP.
    const XFORM Quarter = Xf(0, 1, -1, 0, 0, 0);  // x onto y, y onto -x
    SetWorldTransform(Dc, &Quarter);
    SetMapMode(Dc, MM_ANISOTROPIC);
    SetWindowExtEx(Dc, 10, 10, nullptr);
    SetViewportExtEx(Dc, 30, 20, nullptr);
    SetViewportOrgEx(Dc, 25, 25, nullptr);
    EXPECT_EQ(Device(Dc, 4, 1), TPoint(25 - 3, 25 + 8));
    TPoint Back(22, 33);
    DPtoLP(Dc, &Back, 1);
    EXPECT_EQ(Back, TPoint(4, 1));
}

// Drawing through a world transform gives the pixels of the same figure drawn where the transform puts
// it: moves and scales keep GDI's rules exactly, a mirror turns arcs round, a quarter turn turns text.
TEST(WorldTransform, FiguresLandWhereTheTransformPutsThem) {
    struct TCase {
        const char* Name;
        XFORM World;
        std::function<void(HDC)> Through, Direct;
    };
    auto Pen = [](HDC Dc, int W) { return SelectObject(Dc, CreatePen(PS_SOLID, W, RGB(0, 0, 200))); };
    auto Brush = [](HDC Dc) { return SelectObject(Dc, CreateSolidBrush(RGB(240, 160, 0))); };
    const std::vector<TCase> Cases = {
        {"moved box shapes and lines", Xf(1, 0, 0, 1, 30, 20),
         [&](HDC Dc) {
             Brush(Dc);
             Rectangle(Dc, 0, 0, 40, 30);
             Ellipse(Dc, 45, 0, 90, 35);
             RoundRect(Dc, 0, 40, 50, 70, 12, 10);
             MoveToEx(Dc, 0, 80, nullptr);
             LineTo(Dc, 90, 95);
         },
         [&](HDC Dc) {
             Brush(Dc);
             Rectangle(Dc, 30, 20, 70, 50);
             Ellipse(Dc, 75, 20, 120, 55);
             RoundRect(Dc, 30, 60, 80, 90, 12, 10);
             MoveToEx(Dc, 30, 100, nullptr);
             LineTo(Dc, 120, 115);
         }},
        {"scaled: pens and corners grow with it", Xf(3, 0, 0, 2, 0, 0),
         [&](HDC Dc) {
             Pen(Dc, 2);
             Brush(Dc);
             Rectangle(Dc, 5, 5, 20, 25);
             RoundRect(Dc, 25, 5, 45, 30, 8, 8);
             Polyline(Dc, std::vector<TPoint>{{5, 40}, {30, 55}, {50, 40}}.data(), 3);
         },
         [&](HDC Dc) {
             SelectObject(Dc, CreatePen(PS_SOLID, 6, RGB(0, 0, 200)));
             Brush(Dc);
             Rectangle(Dc, 15, 10, 60, 50);
             RoundRect(Dc, 75, 10, 135, 60, 24, 16);
             Polyline(Dc, std::vector<TPoint>{{15, 80}, {90, 110}, {150, 80}}.data(), 3);
         }},
        {"mirrored: arcs turn the other way", Xf(-1, 0, 0, 1, 160, 0),
         [&](HDC Dc) {
             Brush(Dc);
             Arc(Dc, 10, 10, 70, 60, 70, 20, 10, 50);
             Pie(Dc, 80, 10, 150, 70, 150, 40, 115, 10);
             Chord(Dc, 10, 70, 80, 115, 80, 70, 10, 110);
         },
         [&](HDC Dc) {
             Brush(Dc);
             SetArcDirection(Dc, AD_CLOCKWISE);
             Arc(Dc, 90, 10, 150, 60, 90, 20, 150, 50);
             Pie(Dc, 10, 10, 80, 70, 10, 40, 45, 10);
             Chord(Dc, 80, 70, 150, 115, 80, 70, 150, 110);
         }},
        {"a quarter turn: text along the turned axis", Xf(0, -1, 1, 0, 20, 110),
         [&](HDC Dc) {
             SelectObject(Dc, CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, QStringLiteral("Arial")));
             TextOut(Dc, 0, 0, QStringLiteral("Obrócony tekst"));
             TextOut(Dc, 10, 30, QStringLiteral("druga linia"));
         },
         [&](HDC Dc) {
             SelectObject(Dc, CreateFont(-14, 0, 900, 900, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, QStringLiteral("Arial")));
             TextOut(Dc, 20, 110, QStringLiteral("Obrócony tekst"));
             TextOut(Dc, 50, 100, QStringLiteral("druga linia"));
         }},
        {"moved clip and rectangles with a brush", Xf(1, 0, 0, 1, 15, 10),
         [&](HDC Dc) {
             IntersectClipRect(Dc, 0, 0, 100, 60);
             HBRUSH B = CreateHatchBrush(HS_DIAGCROSS, RGB(200, 0, 0));
             TRect R(-20, -20, 200, 200);
             FillRect(Dc, &R, B);
             DeleteObject(B);
             TRect I(20, 20, 60, 40);
             InvertRect(Dc, &I);
         },
         [&](HDC Dc) {
             IntersectClipRect(Dc, 15, 10, 115, 70);
             HBRUSH B = CreateHatchBrush(HS_DIAGCROSS, RGB(200, 0, 0));
             TRect R(-5, -10, 215, 210);
             FillRect(Dc, &R, B);
             DeleteObject(B);
             TRect I(35, 30, 75, 50);
             InvertRect(Dc, &I);
         }},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TestCanvasDC A(160, 120), B(160, 120);
        SetGraphicsMode(A, GM_ADVANCED);
        ASSERT_TRUE(SetWorldTransform(A, &C.World));
        const int SA = SaveDC(A), SB = SaveDC(B);
        C.Through(A);
        C.Direct(B);
        // The objects the cases made are freed with the restored selections.
        for (HDC Dc : {HDC(A), HDC(B)}) {
            HGDIOBJ P = GetCurrentObject(Dc, OBJ_PEN), Br = GetCurrentObject(Dc, OBJ_BRUSH), F = GetCurrentObject(Dc, OBJ_FONT);
            RestoreDC(Dc, Dc == HDC(A) ? SA : SB);
            for (HGDIOBJ O : {P, Br, F})
                if (O != GetCurrentObject(Dc, OBJ_PEN) && O != GetCurrentObject(Dc, OBJ_BRUSH) && O != GetCurrentObject(Dc, OBJ_FONT))
                    DeleteObject(O);
        }
        QImage Blank(160, 120, QImage::Format_RGB32);
        Blank.fill(0xFFFFFFFF);
        EXPECT_GT(Differences(A.Image, Blank), 0);
        EXPECT_EQ(Differences(A.Image, B.Image), 0);
    }
}

// A turned transform makes boxes parallelograms: a square turned by 45 degrees is a diamond, its clip
// rectangle too, and an ellipse keeps its area.
TEST(WorldTransform, TurnedShapesAndClips) {
    const double C = std::sqrt(0.5);
    const XFORM Turn = Xf(float(C), float(C), float(-C), float(C), 80, 60);  // 45 degrees about (80, 60)
    TestCanvasDC Dc(160, 120);
    SetGraphicsMode(Dc, GM_ADVANCED);
    SetWorldTransform(Dc, &Turn);
    HGDIOBJ Old = SelectObject(Dc, CreateSolidBrush(RGB(0, 0, 255)));
    SelectObject(Dc, GetStockObject(NULL_PEN));
    Rectangle(Dc, -30, -30, 30, 30);
    // The diamond: tips at about 42 pixels from the centre along the axes, corners of the square white.
    const COLORREF Blue = RGB(0, 0, 255), White = RGB(255, 255, 255);
    EXPECT_EQ(Dc.At(80, 60), Blue);
    EXPECT_EQ(Dc.At(80, 60 - 38), Blue);
    EXPECT_EQ(Dc.At(80 + 38, 60), Blue);
    EXPECT_EQ(Dc.At(80 - 26, 60 - 26), White);
    EXPECT_EQ(Dc.At(80 + 26, 60 + 26), White);
    EXPECT_NEAR(Dc.Count(Blue), 3600, 150);
    // An ellipse turned: its long axis along the diagonal.
    TestCanvasDC E(160, 120);
    SetGraphicsMode(E, GM_ADVANCED);
    SetWorldTransform(E, &Turn);
    SelectObject(E, GetStockObject(BLACK_BRUSH));
    Ellipse(E, -50, -10, 50, 10);
    EXPECT_EQ(E.At(80 + 30, 60 + 30), RGB(0, 0, 0));
    EXPECT_EQ(E.At(80 + 30, 60 - 30), White);
    EXPECT_NEAR(E.Count(RGB(0, 0, 0)), 3.14159 * 50 * 10, 200);
    // A turned arc is drawn, not left out.
    TestCanvasDC Arcs(160, 120);
    SetGraphicsMode(Arcs, GM_ADVANCED);
    SetWorldTransform(Arcs, &Turn);
    Arc(Arcs, -40, -20, 40, 20, 40, 0, -40, 0);
    EXPECT_GT(Arcs.Count(RGB(0, 0, 0)), 60);
    // The clip rectangle turns with it: a fill of everything stays inside the diamond.
    TestCanvasDC Clip(160, 120);
    SetGraphicsMode(Clip, GM_ADVANCED);
    SetWorldTransform(Clip, &Turn);
    IntersectClipRect(Clip, -30, -30, 30, 30);
    ModifyWorldTransform(Clip, nullptr, MWT_IDENTITY);
    TRect All(0, 0, 160, 120);
    FillRect(Clip, &All, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(Clip.At(80, 60 - 38), RGB(0, 0, 0));
    EXPECT_EQ(Clip.At(80 - 26, 60 - 26), White);
    EXPECT_NEAR(Clip.Count(RGB(0, 0, 0)), 3600, 150);
    TRect Box;
    GetClipBox(Clip, &Box);
    EXPECT_NEAR(Box.Left, 80 - 42, 2);
    EXPECT_NEAR(Box.Right, 80 + 43, 2);
    DeleteObject(SelectObject(Dc, Old));
}

// Measures come back in world units.
TEST(WorldTransform, TextExtentsInWorldUnits) {
    TestCanvasDC Dc(100, 100);
    HGDIOBJ Old = SelectObject(Dc, CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, QStringLiteral("Arial")));
    TSize Plain;
    GetTextExtentPoint32(Dc, QStringLiteral("Szerokość"), &Plain);
    SetGraphicsMode(Dc, GM_ADVANCED);
    const XFORM Twice = Xf(2, 0, 0, 2, 0, 0);
    SetWorldTransform(Dc, &Twice);
    TSize Scaled;
    GetTextExtentPoint32(Dc, QStringLiteral("Szerokość"), &Scaled);
    EXPECT_NEAR(Scaled.cx, Plain.cx, 1);
    EXPECT_NEAR(Scaled.cy, Plain.cy, 1);
    TEXTMETRIC TM;
    GetTextMetrics(Dc, &TM);
    EXPECT_NEAR(TM.tmHeight, Plain.cy, 1);
    DeleteObject(SelectObject(Dc, Old));
}
