// Ellipses, arcs, pies and chords hundreds of millions of pixels across (a zoomed drawing) crossing a
// small image: the pixels QPainter gives the same shape (its outline worked out in double precision)
// within a pixel, for work that follows the image, not the radius.
#include "Support.h"
#include "platform/graphics/Raster.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <string>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int Size = 64;
const COLORREF PenColor = RGB(255, 0, 0), BrushColor = RGB(0, 0, 255);

enum class TKind { Ellipse, Arc, Pie, Chord };
// Wide: 5 pixels, inside the sampling window's margin; Huge: 100 pixels, a reach past that margin.
enum class TPenKind { Thin, Wide, Huge, Null };
int PenWidth(TPenKind K) { return K == TPenKind::Wide ? 5 : K == TPenKind::Huge ? 100 : 0; }

struct THugeCase {
    const char* Name;
    TKind Kind;
    TPenKind Pen;
    bool Brush;
    // The box (right and bottom exclusive) and the radials of arcs, pies and chords, logical units;
    // device units are Scale times as large.
    double L, T, R, B;
    double XS = 0, YS = 0, XE = 0, YE = 0;
    int Scale = 1;
};

constexpr double Big = 4e8;
// The left end of an ellipse 8e8 tall at (32, 32): its edge runs down the middle of the image.
constexpr double ML = 32, MT = 32 - Big, MR = 32 + 4 * Big / 3, MB = 33 + Big;
// A circle of radius Big around the image's pixel (32, 32).
constexpr double CL = 32 - Big, CT = 32 - Big, CR = 33 + Big, CB = 33 + Big;
// The ellipse of the first row with its left end D pixels left of the image, the image inside it.
constexpr double EL(double D) { return -D; }
constexpr double ER(double D) { return -D + 4 * Big / 3; }
// A circle of radius Big whose rightmost point is D pixels left of the image, at the height of its
// middle; the image lies outside it.
constexpr double WL(double D) { return -D - 2 * Big; }
constexpr double WR(double D) { return -D + 1; }
// A circle of radius 3e8 centred at (-212132022, -212132022).
constexpr double QL = -212132022 - 3e8, QR = -212132022 + 3e8 + 1;

// The box of an ellipse whose edge passes (32, 32) with its centre DX to the right and below.
THugeCase Through(const char* Name, double DX, double RX, double RY) {
    const double DY = RY * std::sqrt(1 - (DX / RX) * (DX / RX));
    const double CX = 32 + DX, CY = std::round(32 + DY);
    return {Name, TKind::Ellipse, TPenKind::Thin, true, CX - RX, CY - RY, CX + RX + 1, CY + RY + 1};
}

// Where the shapes cross the 64 x 64 image.
const THugeCase HugeCases[] = {
    {"EdgeThroughTheMiddle", TKind::Ellipse, TPenKind::Thin, true, ML, MT, MR, MB},
    {"EdgeThroughTheMiddleNullPen", TKind::Ellipse, TPenKind::Null, true, ML, MT, MR, MB},
    {"EdgeThroughTheMiddleWidePen", TKind::Ellipse, TPenKind::Wide, true, ML, MT, MR, MB},
    {"EdgeThroughTheMiddleWideOutline", TKind::Ellipse, TPenKind::Wide, false, ML, MT, MR, MB},
    // The same ellipse a fortieth as large in a drawing zoomed 40 times (the largest record).
    {"EdgeThroughTheMiddleZoomed", TKind::Ellipse, TPenKind::Thin, true, ML / 32, MT / 32, MR / 32, MB / 32, 0, 0, 0, 0, 32},
    // Tilted edges across the image, from above and from below.
    Through("TiltedEdgeFromAbove", 1.5e8, 3e8, 1.5e8),
    Through("TiltedEdgeFromBelow", -1.5e8, 2e8, -3e8),
    // A circle of radius 3e8 through (12.4, 12.4), its centre up and left: only the corner is inside.
    {"OnlyTheCorner", TKind::Ellipse, TPenKind::Thin, true, QL, QL, QR, QR},
    {"OnlyTheCornerWidePen", TKind::Ellipse, TPenKind::Wide, true, QL, QL, QR, QR},
    // Around the whole image: all fill, or nothing for an outline.
    {"AroundTheImage", TKind::Ellipse, TPenKind::Thin, true, CL, CT, CR, CB},
    {"AroundTheImageNullPen", TKind::Ellipse, TPenKind::Null, true, CL, CT, CR, CB},
    {"AroundTheImageOutline", TKind::Ellipse, TPenKind::Thin, false, CL, CT, CR, CB},
    {"AroundTheImageWideOutline", TKind::Ellipse, TPenKind::Wide, false, CL, CT, CR, CB},
    // Far from the image: nothing.
    {"FarAway", TKind::Ellipse, TPenKind::Thin, true, 1e8, 1e8, 1e8 + Big, 1e8 + Big},
    // The upper left quarter of the first ellipse, ending at (32, 32): the upper half of its edge.
    {"ArcEndingInTheMiddle", TKind::Arc, TPenKind::Thin, false, ML, MT, MR, MB, (ML + MR) / 2, -Big, 0, 32},
    {"WideArcEndingInTheMiddle", TKind::Arc, TPenKind::Wide, false, ML, MT, MR, MB, (ML + MR) / 2, -Big, 0, 32},
    // A pie of the circle from 0 to 90 degrees: its corner and radials in the middle.
    {"PieCornerInTheMiddle", TKind::Pie, TPenKind::Thin, true, CL, CT, CR, CB, 64, 32, 32, 0},
    {"PieCornerInTheMiddleWidePen", TKind::Pie, TPenKind::Wide, true, CL, CT, CR, CB, 64, 32, 32, 0},
    {"PieCornerInTheMiddleNullPen", TKind::Pie, TPenKind::Null, true, CL, CT, CR, CB, 64, 32, 32, 0},
    // A pen of 100 pixels on curves outside the image: 60 pixels out its reach (50) stops short of the
    // image, and the fill stays on its side; 40 pixels out it paints the image's first 10 columns.
    // The window the curves are sampled in must reach as far as the pen: points put on a narrower
    // window's border would be stroked inside the image.
    {"HugePenEdgeBeyondItsReach", TKind::Ellipse, TPenKind::Huge, true, EL(60), MT, ER(60), MB},
    {"HugePenEdgeBeyondItsReachOutline", TKind::Ellipse, TPenKind::Huge, false, EL(60), MT, ER(60), MB},
    {"HugePenEdgeWithinItsReach", TKind::Ellipse, TPenKind::Huge, true, EL(40), MT, ER(40), MB},
    {"HugePenEdgeWithinItsReachOutline", TKind::Ellipse, TPenKind::Huge, false, EL(40), MT, ER(40), MB},
    // The image outside the shape: a circle, an arc and a pie whose curve passes 60 pixels to the left
    // paint nothing; 40 pixels to the left the pen reaches in.
    {"HugePenOutsideBeyondItsReach", TKind::Ellipse, TPenKind::Huge, true, WL(60), MT, WR(60), MB},
    {"HugePenArcBeyondItsReach", TKind::Arc, TPenKind::Huge, false, WL(60), MT, WR(60), MB, 0, 32 + Big / 2, 0, 32 - Big / 2},
    {"HugePenPieBeyondItsReach", TKind::Pie, TPenKind::Huge, true, WL(60), MT, WR(60), MB, 0, 32 + Big / 2, 0, 32 - Big / 2},
    {"HugePenPieWithinItsReach", TKind::Pie, TPenKind::Huge, true, WL(40), MT, WR(40), MB, 0, 32 + Big / 2, 0, 32 - Big / 2},
    // A chord of the circle from 0 to 180 degrees: through the middle, its ends far away.
    {"ChordThroughTheMiddle", TKind::Chord, TPenKind::Thin, true, CL, CT, CR, CB, 64, 32, 0, 32},
    {"ChordThroughTheMiddleNullPen", TKind::Chord, TPenKind::Null, true, CL, CT, CR, CB, 64, 32, 0, 32},
    // From 0 to 90 degrees: the image lies on the other side of the chord, nothing shows.
    {"ChordFarAway", TKind::Chord, TPenKind::Thin, true, CL, CT, CR, CB, 64, 32, 32, 0},
};

// The shape's outline as a polygon on the true ellipse: steps fine enough to stay within 1/100 pixel
// of it wherever they can come near View, longer elsewhere as long as they stay away from View.
void AddTrueArc(QPainterPath& P, double CX, double CY, double RX, double RY, double A0, double A1, const QRectF& View) {
    auto At = [&](double A) { return QPointF(CX + RX * std::cos(A), CY - RY * std::sin(A)); };
    std::function<void(double, double, QPointF, QPointF)> Piece = [&](double A, double B, QPointF PA, QPointF PB) {
        const double S = std::sin((B - A) / 4), Bulge = std::max(RX, RY) * 2 * S * S;
        const QRectF Box = QRectF(PA, PB).normalized().adjusted(-Bulge, -Bulge, Bulge, Bulge);
        if (B - A <= Pi / 2 && (Bulge < 0.01 || !Box.adjusted(-Bulge, -Bulge, Bulge, Bulge).intersects(View))) {
            P.lineTo(PB);
            return;
        }
        const double M = (A + B) / 2;
        const QPointF PM = At(M);
        Piece(A, M, PA, PM);
        Piece(M, B, PM, PB);
    };
    if (P.elementCount() == 0) P.moveTo(At(A0));
    else P.lineTo(At(A0));
    Piece(A0, A1, At(A0), At(A1));
}

// QPainter's pixels of a case: the outline on the box's inclusive edges, the radials taken from the
// box's centre, counter-clockwise.
QImage PainterImage(const THugeCase& C) {
    QImage I(Size, Size, QImage::Format_RGB32);
    I.fill(Qt::white);
    auto D = [&](double V) { return double(std::lround(V)) * C.Scale; };
    const double L = D(C.L), T = D(C.T), R = D(C.R), B = D(C.B);
    const double CX = (L + R - 1) / 2, CY = (T + B - 1) / 2, RX = (R - 1 - L) / 2, RY = (B - 1 - T) / 2;
    const double Reach = 20 + PenWidth(C.Pen);
    const QRectF View(-Reach, -Reach, Size + 2 * Reach, Size + 2 * Reach);
    double A0 = 0, A1 = 2 * Pi;
    if (C.Kind != TKind::Ellipse) {
        A0 = std::atan2((CY - D(C.YS)) / RY, (D(C.XS) - CX) / RX);
        A1 = std::atan2((CY - D(C.YE)) / RY, (D(C.XE) - CX) / RX);
        while (A1 <= A0) A1 += 2 * Pi;
    }
    QPainterPath P;
    if (C.Kind == TKind::Pie) P.moveTo(CX, CY);
    AddTrueArc(P, CX, CY, RX, RY, A0, A1, View);
    if (C.Kind != TKind::Arc) P.closeSubpath();
    QPainter Pt(&I);
    Pt.setRenderHint(QPainter::Antialiasing, false);
    QPen Pen(QColor(255, 0, 0), C.Pen == TPenKind::Thin ? 1 : PenWidth(C.Pen), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (C.Pen == TPenKind::Thin) Pen.setCosmetic(true);
    Pt.setPen(C.Pen == TPenKind::Null ? QPen(Qt::NoPen) : Pen);
    Pt.setBrush(C.Brush && C.Kind != TKind::Arc ? QBrush(QColor(0, 0, 255)) : QBrush(Qt::NoBrush));
    Pt.drawPath(P);
    return I;
}

// Draws a case through the DC; the number of ellipse samples it made.
uint64_t DrawCase(TestCanvasDC& Dc, const THugeCase& C) {
    HPEN Pen = C.Pen == TPenKind::Null ? CreatePen(PS_NULL, 1, 0) : CreatePen(PS_SOLID, PenWidth(C.Pen) * C.Scale, PenColor);
    HBRUSH Brush = C.Brush ? CreateSolidBrush(BrushColor) : HBRUSH(GetStockObject(NULL_BRUSH));
    Selected P(Dc, Pen);
    HGDIOBJ OldBrush = SelectObject(Dc, Brush);
    auto I = [](double V) { return int(std::lround(V)); };
    if (C.Scale != 1) {
        SetMapMode(Dc, MM_ANISOTROPIC);
        SetWindowExtEx(Dc, 1, 1, nullptr);
        SetViewportExtEx(Dc, C.Scale, C.Scale, nullptr);
    }
    const uint64_t Before = Raster::EllipseSamplesMade();
    switch (C.Kind) {
    case TKind::Ellipse: Ellipse(Dc, I(C.L), I(C.T), I(C.R), I(C.B)); break;
    case TKind::Arc: Arc(Dc, I(C.L), I(C.T), I(C.R), I(C.B), I(C.XS), I(C.YS), I(C.XE), I(C.YE)); break;
    case TKind::Pie: Pie(Dc, I(C.L), I(C.T), I(C.R), I(C.B), I(C.XS), I(C.YS), I(C.XE), I(C.YE)); break;
    case TKind::Chord: Chord(Dc, I(C.L), I(C.T), I(C.R), I(C.B), I(C.XS), I(C.YS), I(C.XE), I(C.YE)); break;
    }
    const uint64_t Made = Raster::EllipseSamplesMade() - Before;
    SelectObject(Dc, OldBrush);
    DeleteObject(Brush);
    return Made;
}

// Each pixel of A (away from the image's border) has a pixel of its colour in B at most one pixel
// away; the first that has none, as text.
std::string NotWithinAPixel(const QImage& A, const QImage& B, const char* NameA, const char* NameB) {
    for (int Y = 1; Y < Size - 1; ++Y)
        for (int X = 1; X < Size - 1; ++X) {
            const QRgb Want = A.pixel(X, Y) & 0xFFFFFF;
            bool Found = false;
            for (int DY = -1; DY <= 1 && !Found; ++DY)
                for (int DX = -1; DX <= 1 && !Found; ++DX) Found = (B.pixel(X + DX, Y + DY) & 0xFFFFFF) == Want;
            if (!Found)
                return std::string(NameA) + " has " + std::to_string(Want) + " at (" + std::to_string(X) + "," +
                       std::to_string(Y) + "), " + NameB + " not near";
        }
    return {};
}

int CountColor(const QImage& I, QRgb C) {
    int N = 0;
    for (int Y = 0; Y < I.height(); ++Y)
        for (int X = 0; X < I.width(); ++X) N += (I.pixel(X, Y) & 0xFFFFFF) == (C & 0xFFFFFF);
    return N;
}

void PrintTo(const THugeCase& C, std::ostream* Os) { *Os << C.Name; }

class HugeShapes : public testing::TestWithParam<THugeCase> {};

TEST_P(HugeShapes, MatchQPainterWithinAPixelForWorkThatFollowsTheImage) {
    const THugeCase& C = GetParam();
    TestCanvasDC Dc(Size, Size);
    const uint64_t Made = DrawCase(Dc, C);
    const QImage Want = PainterImage(C);
    EXPECT_EQ(NotWithinAPixel(Dc.Image, Want, "GDI", "QPainter"), "");
    EXPECT_EQ(NotWithinAPixel(Want, Dc.Image, "QPainter", "GDI"), "");
    // Both show as much of the pen and the brush (not all of it along an edge a pixel off).
    for (QRgb Color : {qRgb(255, 0, 0), qRgb(0, 0, 255)}) {
        const int Got = CountColor(Dc.Image, Color), Expected = CountColor(Want, Color);
        EXPECT_NEAR(Got, Expected, 2 * Size) << "colour " << std::hex << Color;
    }
    // The samples follow the sampled window (the image grown by the chains' margin and the pen's
    // reach): a convex curve inside a rectangle is no longer than its perimeter, 4 samples a pixel,
    // with room for the few dozen more where the curve leaves it. The whole set has 65,537.
    const double Perimeter = 4 * (Size + 2 * (24 + PenWidth(C.Pen)));
    EXPECT_LE(double(Made), 8 * Perimeter) << "samples made";
    if (HasFailure()) {
        Dc.Image.save(QString("/tmp/huge-%1-gdi.png").arg(C.Name));
        Want.save(QString("/tmp/huge-%1-qpainter.png").arg(C.Name));
    }
}

// A repaint of part of the image (a window scrolled, a selection taken away) paints there the pixels
// the whole paint has: the samples kept do not depend on the clip.
TEST_P(HugeShapes, PartOfTheImageRepaintsItsOwnPixels) {
    const THugeCase& C = GetParam();
    TestCanvasDC Whole(Size, Size), Part(Size, Size);
    DrawCase(Whole, C);
    const QRect Clip(QPoint(21, 9), QPoint(47, 40));
    IntersectClipRect(Part, Clip.left(), Clip.top(), Clip.right() + 1, Clip.bottom() + 1);
    DrawCase(Part, C);
    for (int Y = 0; Y < Size; ++Y)
        for (int X = 0; X < Size; ++X)
            if (Clip.contains(X, Y)) { ASSERT_EQ(Part.At(X, Y), Whole.At(X, Y)) << X << "," << Y; }
}

// The pen's own reach, apart from QPainter: a curve 60 pixels out leaves the image as the fill has it;
// 40 pixels out the pen covers the first 10 columns of every row, and no more.
TEST(HugeShapesPenReach, AHundredPixelPenPaintsTheImageOnlyWithinFiftyPixelsOfTheCurve) {
    int Checked = 0;
    for (const THugeCase& C : HugeCases) {
        if (C.Pen != TPenKind::Huge) continue;
        SCOPED_TRACE(C.Name);
        ++Checked;
        TestCanvasDC Dc(Size, Size);
        DrawCase(Dc, C);
        const bool Within = std::string(C.Name).find("WithinItsReach") != std::string::npos;
        const bool Inside = C.L > -100;  // the image inside the shape: its brush, if any, fills it
        const QRgb Rest = Inside && C.Brush ? qRgb(0, 0, 255) : qRgb(255, 255, 255);
        for (int Y = 0; Y < Size; ++Y)
            for (int X = 0; X < Size; ++X) {
                const QRgb Want = Within && X <= 8 ? qRgb(255, 0, 0) : Rest;
                if (Within && (X == 9 || X == 10)) continue;  // the pen's edge, rounding either way
                ASSERT_EQ(Dc.Image.pixel(X, Y) & 0xFFFFFF, Want & 0xFFFFFF) << X << "," << Y;
            }
    }
    EXPECT_EQ(Checked, 8);
}

INSTANTIATE_TEST_SUITE_P(Cases, HugeShapes, testing::ValuesIn(HugeCases),
                         [](const testing::TestParamInfo<THugeCase>& I) { return std::string(I.param.Name); });

}  // namespace

namespace {

struct TWindowCase {
    const char* Name;
    double CX, CY, RX, RY, T0, T1;
};

// Arcs of each way the samples are worked out: cached steps from 0 and turned by a start angle (up to
// 8192 steps), steps of their own (up to 65536), and an ellipse too large for 65536.
const TWindowCase WindowCases[] = {
    {"CachedFromZero", 150, 40, 180, 120, 0, 2 * Pi},
    {"CachedTurned", 150, 40, 180, 120, 0.7, 0.7 + 2 * Pi},
    {"CachedPartTurn", -60, 100, 200, 150, 2.5, 0.3},
    {"OwnSteps", 2000, 32, 1990, 2500, 1.1, 1.1 + 2 * Pi},
    {"BeyondTheLimit", 32 + 3e8, 32, 3e8, 4e8, 0.2, 0.2 + 2 * Pi},
};

void PrintTo(const TWindowCase& C, std::ostream* Os) { *Os << C.Name; }

class EllipseSamplesInAWindow : public testing::TestWithParam<TWindowCase> {};

// The samples kept are the whole set's own, bit for bit, in order; the first and last are there; the
// rest lie on the window's border, and every sample of the whole set inside the window is kept.
TEST_P(EllipseSamplesInAWindow, KeepTheWholeSetsSamplesInsideAndGoRoundOnTheBorder) {
    const TWindowCase& C = GetParam();
    const QRectF W(-24, -24, 112, 112);
    std::vector<QPointF> All, Some;
    Raster::EllipseSamples(All, QPointF(C.CX, C.CY), C.RX, C.RY, C.T0, C.T1);
    {
        const Raster::TSampleWindow Window(W);
        Raster::EllipseSamples(Some, QPointF(C.CX, C.CY), C.RX, C.RY, C.T0, C.T1);
    }
    ASSERT_GE(Some.size(), 2u);
    auto Inner = [&](const QPointF& P) { return P.x() > W.left() && P.x() < W.right() && P.y() > W.top() && P.y() < W.bottom(); };
    if (std::string(C.Name) != "BeyondTheLimit") {
        EXPECT_EQ(Some.front(), All.front());
        EXPECT_EQ(Some.back(), All.back());
        size_t J = 0, Inside = 0;
        for (const QPointF& P : Some) {
            const bool OnBorder = P.x() == W.left() || P.x() == W.right() || P.y() == W.top() || P.y() == W.bottom();
            while (J < All.size() && All[J] != P) ++J;
            if (J == All.size()) {
                EXPECT_TRUE(OnBorder) << P.x() << "," << P.y() << " is neither a sample nor on the border";
                J = 0;
            }
        }
        for (const QPointF& P : All) {
            if (!Inner(P)) continue;
            ++Inside;
            EXPECT_NE(std::find(Some.begin(), Some.end(), P), Some.end()) << P.x() << "," << P.y() << " left out";
        }
        EXPECT_GT(Inside, 0u);
    }
    // Beyond the limit of the whole set: a quarter of a pixel apart inside the window, on the ellipse.
    double Widest = 0;
    for (size_t I = 1; I < Some.size(); ++I)
        if (Inner(Some[I]) && Inner(Some[I - 1]))
            Widest = std::max(Widest, std::hypot(Some[I].x() - Some[I - 1].x(), Some[I].y() - Some[I - 1].y()));
    EXPECT_LE(Widest, 0.3);
    for (const QPointF& P : Some)
        if (Inner(P)) {
            const double U = (P.x() - C.CX) / C.RX, V = (P.y() - C.CY) / C.RY;
            EXPECT_NEAR(std::hypot(U, V), 1, 1e-3 / std::max(C.RX, C.RY));
        }
    EXPECT_LE(Some.size(), 4 * 4 * 112 + 256u);
}

INSTANTIATE_TEST_SUITE_P(Cases, EllipseSamplesInAWindow, testing::ValuesIn(WindowCases),
                         [](const testing::TestParamInfo<TWindowCase>& I) { return std::string(I.param.Name); });

// An ellipse that fits the window, and one drawn inside the image, make the samples they always made.
TEST(EllipseSamplesInAWindow, AnEllipseInsideIsSampledWhole) {
    std::vector<QPointF> All, Some;
    Raster::EllipseSamples(All, QPointF(30, 30), 20, 14, 0.4, 0.4 + 2 * Pi);
    {
        const Raster::TSampleWindow Window(QRectF(10, 16, 40, 28));
        Raster::EllipseSamples(Some, QPointF(30, 30), 20, 14, 0.4, 0.4 + 2 * Pi);
    }
    EXPECT_EQ(Some, All);
    All.clear();
    Raster::EllipseSamples(All, QPointF(30, 30.5), 20, 14.5, 0, 2 * Pi);
    TestCanvasDC Dc(64, 64);
    const uint64_t Before = Raster::EllipseSamplesMade();
    Ellipse(Dc, 10, 16, 51, 46);
    EXPECT_EQ(Raster::EllipseSamplesMade() - Before, All.size());
}

}  // namespace

namespace {

// Ellipses as wide as a record allows (2^24) and a few pixels tall, the tip in the image, with the
// widest pen (255): their samples, a quarter pixel apart along the largest radius, lie thousands to a
// pixel near the tip, and each inner join of the stroke's outline runs to its sample and back across
// the pen, over every row of the image.
struct TFlatCase {
    const char* Name;
    int Top, Bottom;  // the box's rows, its left at 10 and its right 2^24 further
    int Width;
    int Join;  // PS_JOIN_ROUND, PS_JOIN_BEVEL or PS_JOIN_MITER
    bool Brush;
};

const TFlatCase FlatCases[] = {
    {"TipFilled", 30, 41, 255, PS_JOIN_ROUND, true},
    {"TipOutline", 30, 41, 255, PS_JOIN_ROUND, false},
    {"TipBevel", 20, 60, 255, PS_JOIN_BEVEL, true},
    {"TipMiter", 30, 41, 255, PS_JOIN_MITER, false},
    {"HairThinTip", 32, 34, 255, PS_JOIN_ROUND, true},
    {"NarrowPen", 30, 41, 9, PS_JOIN_ROUND, true},
};

constexpr int FlatL = 10, FlatR = FlatL + (1 << 24);

void PrintTo(const TFlatCase& C, std::ostream* Os) { *Os << C.Name; }

// Draws a case; the crossings its fills counted.
uint64_t DrawFlat(TestCanvasDC& Dc, const TFlatCase& C) {
    LOGBRUSH Lb{BS_SOLID, PenColor, 0};
    HPEN Pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | DWORD(C.Join), DWORD(C.Width), &Lb, 0, nullptr);
    HBRUSH Brush = C.Brush ? CreateSolidBrush(BrushColor) : HBRUSH(GetStockObject(NULL_BRUSH));
    Selected P(Dc, Pen);
    HGDIOBJ OldBrush = SelectObject(Dc, Brush);
    const uint64_t Before = Raster::FillCrossingsCounted();
    Ellipse(Dc, FlatL, C.Top, FlatR, C.Bottom);
    const uint64_t Counted = Raster::FillCrossingsCounted() - Before;
    SelectObject(Dc, OldBrush);
    DeleteObject(Brush);
    return Counted;
}

QImage FlatPainterImage(const TFlatCase& C) {
    QImage I(Size, Size, QImage::Format_RGB32);
    I.fill(Qt::white);
    const double CX = (FlatL + FlatR - 1) / 2.0, CY = (C.Top + C.Bottom - 1) / 2.0;
    const double RX = (FlatR - 1 - FlatL) / 2.0, RY = (C.Bottom - 1 - C.Top) / 2.0;
    const double Reach = C.Width * (C.Join == PS_JOIN_MITER ? 11 : 1) + 20;
    QPainterPath P;
    AddTrueArc(P, CX, CY, RX, RY, 0, 2 * Pi, QRectF(-Reach, -Reach, Size + 2 * Reach, Size + 2 * Reach));
    P.closeSubpath();
    QPainter Pt(&I);
    Pt.setRenderHint(QPainter::Antialiasing, false);
    // A bevel join between samples a fraction of a pixel apart rounds the pen as a round join does
    // (the true outline's steps are far longer at the tip).
    const Qt::PenJoinStyle Join = C.Join == PS_JOIN_MITER ? Qt::MiterJoin : Qt::RoundJoin;
    QPen Pen(QColor(255, 0, 0), C.Width, Qt::SolidLine, Qt::RoundCap, Join);
    Pen.setMiterLimit(10);
    Pt.setPen(Pen);
    Pt.setBrush(C.Brush ? QBrush(QColor(0, 0, 255)) : QBrush(Qt::NoBrush));
    Pt.drawPath(P);
    return I;
}

class FlatEllipseWidePen : public testing::TestWithParam<TFlatCase> {};

// The pixels QPainter gives the true outline with that pen, within a pixel, for a fill whose crossings
// follow the image: at most a thousand a row (the joins round the tip), where the outline of every
// sample counted some 280,000 a row.
TEST_P(FlatEllipseWidePen, MatchesQPainterForCrossingsThatFollowTheImage) {
    const TFlatCase& C = GetParam();
    TestCanvasDC Dc(Size, Size);
    const uint64_t Counted = DrawFlat(Dc, C);
    const QImage Want = FlatPainterImage(C);
    EXPECT_EQ(NotWithinAPixel(Dc.Image, Want, "GDI", "QPainter"), "");
    EXPECT_EQ(NotWithinAPixel(Want, Dc.Image, "QPainter", "GDI"), "");
    for (QRgb Color : {qRgb(255, 0, 0), qRgb(0, 0, 255)})
        EXPECT_NEAR(CountColor(Dc.Image, Color), CountColor(Want, Color), 2 * Size) << "colour " << std::hex << Color;
    EXPECT_LE(Counted, uint64_t(Size) * 1024) << "crossings counted";
    if (HasFailure()) {
        Dc.Image.save(QString("/tmp/flat-%1-gdi.png").arg(C.Name));
        Want.save(QString("/tmp/flat-%1-qpainter.png").arg(C.Name));
    }
}

// A repaint of part of the image gives the whole paint's pixels there.
TEST_P(FlatEllipseWidePen, PartOfTheImageRepaintsItsOwnPixels) {
    const TFlatCase& C = GetParam();
    TestCanvasDC Whole(Size, Size), Part(Size, Size);
    DrawFlat(Whole, C);
    const QRect Clip(QPoint(5, 21), QPoint(47, 40));
    IntersectClipRect(Part, Clip.left(), Clip.top(), Clip.right() + 1, Clip.bottom() + 1);
    DrawFlat(Part, C);
    for (int Y = 0; Y < Size; ++Y)
        for (int X = 0; X < Size; ++X)
            if (Clip.contains(X, Y)) { ASSERT_EQ(Part.At(X, Y), Whole.At(X, Y)) << X << "," << Y; }
}

INSTANTIATE_TEST_SUITE_P(Cases, FlatEllipseWidePen, testing::ValuesIn(FlatCases),
                         [](const testing::TestParamInfo<TFlatCase>& I) { return std::string(I.param.Name); });

// A pen millions of pixels wide (a hostile metafile's) widens the window a curve is sampled in far beyond
// any screen: its samples stop at a step of a few pixels there (10 million and 4.7 GB of stroke before),
// and the pen still covers the image.
TEST(HugePen, APieWithAPenMillionsOfPixelsWideTakesBoundedSamplesAndCoversTheImage) {
    for (int Width : {2000000}) {
        TestCanvasDC Dc(Size, Size);
        LOGBRUSH Lb{BS_SOLID, PenColor, 0};
        HPEN Pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND, DWORD(Width), &Lb, 0, nullptr);
        Selected P(Dc, Pen);
        const uint64_t Before = Raster::EllipseSamplesMade();
        // A circle of radius 3 million through the image, its centre far to the left.
        constexpr int R = 3000000;
        Pie(Dc, -2 * R, -R, 0, R, 0, -1, 0, 1);
        EXPECT_LE(Raster::EllipseSamplesMade() - Before, (uint64_t(1) << 18) + 1);
        EXPECT_EQ(CountColor(Dc.Image, qRgb(255, 0, 0)), Size * Size);
    }
}

}  // namespace
