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

// One random shape of Seed with a wide pen on a 360 x 280 canvas: its kind, box, pen, brush and clip.
QImage DrawWide(uint32_t Seed, std::string* What = nullptr) {
    uint32_t S = Seed * 2654435761u + 17;
    TestCanvasDC Dc(360, 280);
    const int Width = 2 + int(WideRand(S) % 7);  // 2 to 8 pixels
    const DWORD Caps[] = {PS_ENDCAP_ROUND, PS_ENDCAP_SQUARE, PS_ENDCAP_FLAT};
    const DWORD Joins[] = {PS_JOIN_BEVEL, PS_JOIN_ROUND, PS_JOIN_MITER};
    LOGBRUSH LB{BS_SOLID, RGB(20, 40, 200), 0};
    const int PenKind = int(WideRand(S) % 8);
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
    const int Clip = int(WideRand(S) % 3);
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
    // Boxes of 1 to 300 pixels, a tenth of them flat, some reaching out of the canvas.
    int W = 1 + int(WideRand(S) % 300), H = 1 + int(WideRand(S) % 300);
    if (WideRand(S) % 10 == 0) H = 1 + int(WideRand(S) % 4);
    const int L = int(WideRand(S) % 400) - 60, T = int(WideRand(S) % 320) - 60;
    const int R = L + W, B = T + H;
    auto Radial = [&] { return TPoint{L - 20 + int(WideRand(S) % unsigned(W + 40)), T - 20 + int(WideRand(S) % unsigned(H + 40))}; };
    TPoint Q[7] = {Radial(), Radial(), Radial(), Radial(), Radial(), Radial(), Radial()};
    if (WideRand(S) % 4 == 0) Q[1] = Q[0];  // a whole ellipse drawn as an arc
    const int Kind = int(WideRand(S) % 9);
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
                (Clip ? ", clipped" : "");
    return Dc.Image.copy();
}

}  // namespace

// Each random wide shape drawn with the curves' stroke and with the general stroker alone (TGeneralPaths):
// the same pixels. Shapes whose stroke goes to the general stroker either way (dashes, round or miter
// joins of pies, chords and round rectangles) keep their pixels too; the ellipses and arcs of a solid pen
// take the curves' stroke. ARD_WIDE_STROKE_CASES sets the number of shapes (700 by default).
TEST(WideStroke, CurvesStrokeGivesTheGeneralStrokersPixels) {
    const char* Cases = std::getenv("ARD_WIDE_STROKE_CASES");
    const uint32_t N = Cases ? uint32_t(std::strtoul(Cases, nullptr, 10)) : 700;
    int Failures = 0;
    const uint64_t Before = Raster::CurveStrokesMade();
    for (uint32_t Seed = 0; Seed < N && Failures < 5; ++Seed) {
        std::string What;
        const QImage Fast = DrawWide(Seed, &What);
        QImage General;
        {
            Raster::TGeneralPaths Only;
            const uint64_t Made = Raster::CurveStrokesMade();
            General = DrawWide(Seed);
            EXPECT_EQ(Raster::CurveStrokesMade(), Made) << "the general paths took the curves' stroke";
        }
        const std::string D = WideDifference(Fast, General);
        EXPECT_EQ(D, "") << "shape " << Seed << ": " << What;
        if (!D.empty()) ++Failures;
    }
    EXPECT_GT(Raster::CurveStrokesMade() - Before, N / 4);
}
