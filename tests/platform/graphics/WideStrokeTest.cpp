// Wide pens along curves: the stroke that follows a curve's samples without the general path stroker
// gives the general stroker's pixels, for every kind of curve, pen, end, join, fill and clip.
#include "Support.h"

#include "platform/graphics/Raster.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

uint32_t WideRand(uint32_t& S) {
    S = S * 1664525u + 1013904223u;
    return S >> 8;
}

// The first pixel where A and B differ and how many do, or "".
std::string WideDifference(const QImage& A, const QImage& B) {
    int N = 0, FX = 0, FY = 0;
    for (int Y = 0; Y < A.height(); ++Y)
        for (int X = 0; X < A.width(); ++X)
            if (A.pixel(X, Y) != B.pixel(X, Y) && N++ == 0) FX = X, FY = Y;
    return N ? std::to_string(N) + " pixels, the first at " + std::to_string(FX) + ", " + std::to_string(FY) : "";
}

// One random shape of Seed with a wide pen on a 360 x 280 canvas: its kind, box, pen, brush and clip. Tips:
// an arc of a flat ellipse (as tall as the pen is wide, or a little more) with a solid geometric pen of
// bevel joins, whose inner side at the tip goes by the joined points. Upright: a round rectangle or a polyline of upright pieces with such a pen, whose
// outline lies on whole rows and columns, so that which rows and columns its ends take shows.
enum class TWideSet { Random, Tips, Upright };
QImage DrawWide(uint32_t Seed, std::string* What = nullptr, TWideSet Set = TWideSet::Random) {
    const bool Tips = Set == TWideSet::Tips, Upright = Set == TWideSet::Upright;
    uint32_t S = Seed * 2654435761u + 17;
    TestCanvasDC Dc(360, 280);
    const int Width = 2 + int(WideRand(S) % 7);  // 2 to 8 pixels
    const DWORD Caps[] = {PS_ENDCAP_ROUND, PS_ENDCAP_SQUARE, PS_ENDCAP_FLAT};
    const DWORD Joins[] = {PS_JOIN_BEVEL, PS_JOIN_ROUND, PS_JOIN_MITER};
    LOGBRUSH LB{BS_SOLID, RGB(20, 40, 200), 0};
    const int PenKind = Tips || Upright ? 6 : int(WideRand(S) % 8);
    HPEN Pen = nullptr;
    std::string P;
    switch (PenKind) {
    case 0:
    case 1: Pen = CreatePen(PS_SOLID, Width, RGB(20, 40, 200)), P = "solid"; break;
    case 2: Pen = CreatePen(PS_INSIDEFRAME, Width, RGB(20, 40, 200)), P = "inside frame"; break;
    case 3:
        Pen = ExtCreatePen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_ROUND | PS_JOIN_BEVEL, DWORD(Width), &LB, 0, nullptr);
        P = "dashed";
        break;
    default: {
        const DWORD Cap = Caps[WideRand(S) % 3], Join = PenKind == 4 ? PS_JOIN_ROUND : PenKind == 5 ? PS_JOIN_MITER : Joins[0];
        Pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | Cap | Join, DWORD(Width), &LB, 0, nullptr);
        P = "geometric cap " + std::to_string(Cap >> 8) + " join " + std::to_string(Join >> 12);
        break;
    }
    }
    Selected SP(Dc, Pen);
    const bool Filled = WideRand(S) % 3 == 0;
    Selected SB(Dc, Filled ? CreateSolidBrush(RGB(250, 200, 0)) : GetStockObject(NULL_BRUSH));
    // No clip, a band across, or two rectangles.
    const int Clip = Tips || Upright ? 0 : int(WideRand(S) % 3);
    if (Clip) {
        const int A = int(WideRand(S) % 280), B = A + 3 + int(WideRand(S) % 60);
        HRGN R = CreateRectRgn(0, A / 2, 360, B / 2);
        if (Clip == 2) {
            HRGN R2 = CreateRectRgn(A, 0, B, 280);
            CombineRgn(R, R, R2, RGN_OR);
            DeleteObject(R2);
        }
        SelectClipRgn(Dc, R);
        DeleteObject(R);
    }
    // Boxes of 1 to 300 pixels, a third of them flat (their tips turn by much between two samples, where
    // the inner side of a wide pen's join goes by the joined point), some reaching out of the canvas.
    int W = 1 + int(WideRand(S) % 300), H = 1 + int(WideRand(S) % 300);
    if (const uint32_t Flat = WideRand(S) % 6; Flat < 2) (Flat ? W : H) = 1 + int(WideRand(S) % 6);
    if (Tips) W = 20 + int(WideRand(S) % 41), H = Width + int(WideRand(S) % 4);
    const int L = int(WideRand(S) % 400) - 60, T = int(WideRand(S) % 320) - 60;
    const int R = L + W, B = T + H;
    auto Radial = [&] { return TPoint{L - 20 + int(WideRand(S) % unsigned(W + 40)), T - 20 + int(WideRand(S) % unsigned(H + 40))}; };
    TPoint Q[7] = {Radial(), Radial(), Radial(), Radial(), Radial(), Radial(), Radial()};
    if (WideRand(S) % 4 == 0) Q[1] = Q[0];  // a whole ellipse drawn as an arc
    const int Kind = Tips ? 1 : Upright ? (WideRand(S) % 2 ? 5 : 7) : int(WideRand(S) % 9);
    if (Upright)
        for (int I = 1; I < 7; ++I)
            Q[I] = I % 2 ? TPoint{Q[I - 1].X, Q[I].Y} : TPoint{Q[I].X, Q[I - 1].Y};
    // Both directions: the inner side of every join is the other side of the pieces.
    const bool Clockwise = WideRand(S) % 2;
    SetArcDirection(Dc, Clockwise ? AD_CLOCKWISE : AD_COUNTERCLOCKWISE);
    const char* Kinds[] = {"ellipse", "arc", "arc", "pie", "chord", "round rectangle", "bezier", "polyline", "ellipse"};
    switch (Kind) {
    case 0:
    case 8: Ellipse(Dc, L, T, R, B); break;
    case 1:
    case 2: Arc(Dc, L, T, R, B, Q[0].X, Q[0].Y, Q[1].X, Q[1].Y); break;
    case 3: Pie(Dc, L, T, R, B, Q[0].X, Q[0].Y, Q[1].X, Q[1].Y); break;
    case 4: Chord(Dc, L, T, R, B, Q[0].X, Q[0].Y, Q[1].X, Q[1].Y); break;
    case 5: RoundRect(Dc, L, T, R, B, 1 + int(WideRand(S) % 80), 1 + int(WideRand(S) % 80)); break;
    case 6: PolyBezier(Dc, Q, 7); break;
    default: Polyline(Dc, Q, 2 + int(WideRand(S) % 6)); break;
    }
    if (What)
        *What = std::string(Kinds[Kind]) + " " + std::to_string(W) + " x " + std::to_string(H) + " at " + std::to_string(L) +
                ", " + std::to_string(T) + ", " + P + " pen of " + std::to_string(Width) + (Filled ? ", filled" : "") +
                (Clip ? ", clipped" : "") + (Clockwise ? ", clockwise" : "");
    return Dc.Image.copy();
}

// The shapes of Seeds drawn with the curves' stroke and with the general stroker alone: "" when they give
// the same pixels, else the first difference.
std::string CompareWide(uint32_t Seeds, TWideSet Set) {
    int Failures = 0;
    std::string Out;
    for (uint32_t Seed = 0; Seed < Seeds && Failures < 5; ++Seed) {
        std::string What;
        const QImage Fast = DrawWide(Seed, &What, Set);
        QImage General;
        {
            Raster::TGeneralPaths Only;
            const uint64_t Made = Raster::CurveStrokesMade();
            General = DrawWide(Seed, nullptr, Set);
            if (Raster::CurveStrokesMade() != Made) return "the general paths took the curves' stroke";
        }
        const std::string D = WideDifference(Fast, General);
        if (!D.empty()) Out += "shape " + std::to_string(Seed) + ": " + What + ": " + D + "\n", ++Failures;
    }
    return Out;
}

}  // namespace

// Each random wide shape drawn with the curves' stroke and with the general stroker alone (TGeneralPaths):
// the same pixels. Solid pens with bevel or round joins take the curves' stroke (ellipses, arcs, pies,
// chords, round rectangles, Bezier curves, polylines; their large round joins and their ends the general
// stroker's own); the rest (dashes, miter joins, sharp turns) goes to the general stroker either way.
// Then arcs of flat ellipses, whose tips turn by much between two samples, and outlines on whole rows and
// columns. ARD_WIDE_STROKE_CASES sets the number of random shapes (500 by default; half as many of the others).
TEST(WideStroke, CurvesStrokeGivesTheGeneralStrokersPixels) {
    const char* Cases = std::getenv("ARD_WIDE_STROKE_CASES");
    const uint32_t N = Cases ? uint32_t(std::strtoul(Cases, nullptr, 10)) : 500;
    const uint64_t Before = Raster::CurveStrokesMade();
    EXPECT_EQ(CompareWide(N, TWideSet::Random), "");
    EXPECT_GT(Raster::CurveStrokesMade() - Before, N / 4);
    EXPECT_EQ(CompareWide(N / 2, TWideSet::Tips), "") << "arcs of flat ellipses";
    EXPECT_EQ(CompareWide(N / 2, TWideSet::Upright), "") << "upright round rectangles and polylines";
}
