// A box shape's thin or null-pen outline is walked in the box's own pixels and kept for the next time:
// the same shape has the same pixels wherever it lies, whole or partly hidden, kept or walked anew.
#include "Support.h"
#include "platform/graphics/Raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace {

uint32_t Rand(uint32_t& S) {
    S = S * 1103515245u + 12345u;
    return S >> 8;
}

// A shape of a seed, drawn with its box's top-left corner at (X, Y); its box's size in W, H.
struct TShape {
    int Kind = 0;  // 0 ellipse, 1 arc, 2 pie, 3 chord, 4 round rectangle, 5 rectangle
    int W = 0, H = 0;
    TPoint S{}, E{};  // radials from the box's corner
    int CornerW = 0, CornerH = 0;
    int Pen = 0;  // 0 solid, 1 solid of width 1, 2 dashed, 3 null, 4 wide dashed, 5 wide, 6 wide with miter joins
    bool Brush = false;
    int Rop = R2_COPYPEN;
    int Direction = AD_COUNTERCLOCKWISE;
    std::string Name() const {
        static const char* Kinds[] = {"ellipse", "arc", "pie", "chord", "round rectangle", "rectangle"};
        return std::string(Kinds[Kind]) + " " + std::to_string(W) + "x" + std::to_string(H) + " pen " + std::to_string(Pen) +
               (Brush ? " filled" : "") + " rop " + std::to_string(Rop) + " radials " + std::to_string(S.X) + "," +
               std::to_string(S.Y) + " " + std::to_string(E.X) + "," + std::to_string(E.Y);
    }
    void Draw(HDC Dc, int X, int Y) const {
        static const int Styles[] = {PS_SOLID, PS_SOLID, PS_DASHDOT, PS_NULL};
        LOGBRUSH LB{BS_SOLID, RGB(0, 0, 255), 0};
        HGDIOBJ Made = Pen == 3   ? GetStockObject(NULL_PEN)
                       : Pen == 4 ? HGDIOBJ(ExtCreatePen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT, 3, &LB, 0, nullptr))
                       : Pen == 5 ? HGDIOBJ(CreatePen(PS_SOLID, 3, RGB(0, 0, 255)))
                       : Pen == 6 ? HGDIOBJ(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_JOIN_MITER | PS_ENDCAP_SQUARE, 6, &LB, 0, nullptr))
                                  : HGDIOBJ(CreatePen(Styles[Pen], Pen == 1 ? 1 : 0, RGB(0, 0, 255)));
        Selected P(Dc, Made);
        Selected B(Dc, Brush ? HGDIOBJ(CreateSolidBrush(RGB(255, 0, 0))) : GetStockObject(NULL_BRUSH));
        SetROP2(Dc, Rop);
        SetBkMode(Dc, OPAQUE);
        SetBkColor(Dc, RGB(0, 160, 0));
        SetArcDirection(Dc, Direction);
        const int L = X, T = Y, R = X + W, Bo = Y + H;
        switch (Kind) {
        case 0: Ellipse(Dc, L, T, R, Bo); break;
        case 1: Arc(Dc, L, T, R, Bo, X + S.X, Y + S.Y, X + E.X, Y + E.Y); break;
        case 2: Pie(Dc, L, T, R, Bo, X + S.X, Y + S.Y, X + E.X, Y + E.Y); break;
        case 3: Chord(Dc, L, T, R, Bo, X + S.X, Y + S.Y, X + E.X, Y + E.Y); break;
        case 4: RoundRect(Dc, L, T, R, Bo, CornerW, CornerH); break;
        default: Rectangle(Dc, L, T, R, Bo); break;
        }
    }
};

TShape ShapeOf(uint32_t Seed) {
    uint32_t S = Seed * 2654435761u + 7;
    TShape Sh;
    Sh.Kind = int(Rand(S) % 6);
    // Tiny boxes, odd and even sizes, and curves of a few hundred pixels.
    auto Size = [&] { return Rand(S) % 5 == 0 ? 1 + int(Rand(S) % 4) : 4 + int(Rand(S) % 150); };
    Sh.W = Size();
    Sh.H = Size();
    auto Radial = [&] { return TPoint{int(Rand(S) % unsigned(Sh.W + 41)) - 20, int(Rand(S) % unsigned(Sh.H + 41)) - 20}; };
    Sh.S = Radial();
    Sh.E = Rand(S) % 8 == 0 ? Sh.S : Radial();  // equal radials: a whole ellipse
    Sh.CornerW = int(Rand(S) % 60);
    Sh.CornerH = int(Rand(S) % 60);
    Sh.Pen = int(Rand(S) % 6);
    Sh.Brush = Rand(S) % 3 == 0;
    Sh.Rop = Rand(S) % 4 == 0 ? R2_XORPEN : R2_COPYPEN;
    Sh.Direction = Rand(S) % 2 ? AD_CLOCKWISE : AD_COUNTERCLOCKWISE;
    return Sh;
}

constexpr int CanvasW = 360, CanvasH = 280;
constexpr int Home = 30;  // where each shape is first drawn

// The first difference between the pixels of A around (AX, AY) and of B around (BX, BY), over the
// shape's box and a margin, where both lie on their canvas (and B's pixel in Within); empty when none.
std::string Difference(const TestCanvasDC& A, int AX, int AY, const TestCanvasDC& B, int BX, int BY, const TShape& Sh,
                       const QRect& Within = QRect(0, 0, CanvasW, CanvasH)) {
    for (int Y = -3; Y < Sh.H + 3; ++Y)
        for (int X = -3; X < Sh.W + 3; ++X) {
            const int X1 = AX + X, Y1 = AY + Y, X2 = BX + X, Y2 = BY + Y;
            if (X1 < 0 || Y1 < 0 || X1 >= CanvasW || Y1 >= CanvasH || !Within.contains(X2, Y2)) continue;
            if (A.At(X1, Y1) != B.At(X2, Y2))
                return "at " + std::to_string(X) + "," + std::to_string(Y) + " of the box: " + std::to_string(A.At(X1, Y1)) + " vs " +
                       std::to_string(B.At(X2, Y2));
        }
    return {};
}

// Puts the room the kept outlines may take back when a test ends.
struct TRoom {
    explicit TRoom(size_t Bytes) { Raster::SetOutlineRoom(Bytes); }
    ~TRoom() { Raster::SetOutlineRoom(Raster::DefaultOutlineRoom); }
};

}  // namespace

// Every kind of box shape, every kind of pen (thin solid and dashed, none, wide solid and dashed), filled or not,
// copied or XORed: drawn first at one place, then elsewhere (its outline found kept), clipped to a strip
// across it, partly beyond the canvas's top-left corner and beyond its bottom-right one (its dash runs
// too go on as in the whole shape), and elsewhere again with nothing kept. Each gives the first drawing's
// pixels moved, where they show.
TEST(KeptOutlines, ABoxShapeHasTheSamePixelsWhereverItLiesKeptOrNot) {
    int Failures = 0, Found = 0, Curved = 0;
    for (uint32_t Seed = 0; Seed < 600 && Failures < 5; ++Seed) {
        const TShape Sh = ShapeOf(Seed);
        SCOPED_TRACE("seed " + std::to_string(Seed) + ": " + Sh.Name());
        TestCanvasDC First(CanvasW, CanvasH);
        Sh.Draw(First, Home, Home);
        uint32_t S = Seed * 7919u + 3;
        const int MX = Home + 20 + int(Rand(S) % unsigned(CanvasW - Sh.W - Home - 40));
        const int MY = Home + 20 + int(Rand(S) % unsigned(CanvasH - Sh.H - Home - 40));
        // A strip of the window across the shape, as a scrolled window paints it.
        const QRect Strip(MX + Sh.W / 3, 0, 7, CanvasH);
        const struct {
            const char* Where;
            int X, Y;
            bool Kept;
            QRect Clip;
        } Places[] = {
            {"elsewhere, whole", MX, MY, true, QRect()},
            {"elsewhere, in a strip of the window", MX, MY, true, Strip},
            {"beyond the top-left corner", -Sh.W / 2 - 1, -Sh.H / 3 - 1, true, QRect()},
            {"beyond the bottom-right corner", CanvasW - Sh.W / 3 - 1, CanvasH - Sh.H / 2 - 1, true, QRect()},
            {"elsewhere, nothing kept", MX, MY, false, QRect()},
        };
        for (const auto& P : Places) {
            TRoom Room(P.Kept ? size_t(16) << 20 : 0);
            const Raster::TOutlineCounts Before = Raster::OutlineCounts();
            TestCanvasDC Moved(CanvasW, CanvasH);
            if (!P.Clip.isNull()) IntersectClipRect(Moved, P.Clip.left(), P.Clip.top(), P.Clip.right() + 1, P.Clip.bottom() + 1);
            Sh.Draw(Moved, P.X, P.Y);
            // A curved shape with a thin outline or a fill (an arc has none), drawn whole again.
            if (P.Kept && P.X == MX && P.Clip.isNull() && Sh.Kind < 5 && (Sh.Pen < 3 || (Sh.Pen == 3 && Sh.Brush && Sh.Kind != 1))) {
                ++Curved;
                Found += Raster::OutlineCounts().Found > Before.Found;
            }
            const std::string D =
                Difference(First, Home, Home, Moved, P.X, P.Y, Sh, P.Clip.isNull() ? QRect(0, 0, CanvasW, CanvasH) : P.Clip);
            EXPECT_EQ(D, "") << P.Where;
            if (!D.empty()) ++Failures;
        }
    }
    // Every curved shape drawn whole the second time found its outline kept.
    EXPECT_EQ(Found, Curved);
}

// The kept outlines stay within the room given: the ones drawn longest ago give way, and a shape whose
// outline gave way is walked again to the same pixels.
TEST(KeptOutlines, TheKeptOutlinesStayWithinTheirRoom) {
    constexpr size_t Room = 48 << 10;
    TRoom R(Room);
    TestCanvasDC Dc(CanvasW, CanvasH), Again(CanvasW, CanvasH);
    for (int I = 0; I < 400; ++I) {
        Ellipse(Dc, 10 + I % 40, 10 + I % 30, 60 + I, 30 + I / 2);
        EXPECT_LE(Raster::OutlineCounts().Bytes, Room);
    }
    EXPECT_GT(Raster::OutlineCounts().Outlines, 10u);
    for (int I = 0; I < 400; ++I) Ellipse(Again, 10 + I % 40, 10 + I % 30, 60 + I, 30 + I / 2);
    EXPECT_TRUE(Dc.Image == Again.Image);
}

// A drawing whose outlines take more than the room, painted again and again in the same order: from the
// third paint on, each repaint finds the outlines kept, where pushing out the one drawn longest ago would
// push out each just before it is drawn again and find none.
TEST(KeptOutlines, ARepaintOfMoreThanTheRoomFindsWhatIsKept) {
    constexpr size_t Room = 48 << 10;
    TRoom R(Room);
    TestCanvasDC Dc(CanvasW, CanvasH), Again(CanvasW, CanvasH);
    auto Paint = [](HDC To) {
        // 400 sizes, each once.
        for (int I = 0; I < 400; ++I) Ellipse(To, 5 + I % 7, 5 + I % 5, 20 + I % 7 + I % 200, 20 + I % 5 + I / 2);
    };
    Paint(Dc);
    for (int Pass = 1; Pass < 6; ++Pass) {
        SCOPED_TRACE(Pass);
        const Raster::TOutlineCounts Before = Raster::OutlineCounts();
        Paint(Again);
        const Raster::TOutlineCounts After = Raster::OutlineCounts();
        EXPECT_LE(After.Bytes, Room);
        if (Pass >= 2) {
            EXPECT_GE(After.Found - Before.Found, After.Outlines * 9 / 10);
            EXPECT_GT(After.Outlines, 10u);
        }
        EXPECT_TRUE(Dc.Image == Again.Image);
    }
}

// An outline of up to 4096 pixels is kept, a larger one walked again whenever it is drawn.
TEST(KeptOutlines, OutlinesOfUpTo4096PixelsAreKept) {
    TRoom R(size_t(16) << 20);
    for (const size_t Pixels : {size_t(4096), size_t(4097)}) {
        SCOPED_TRACE(Pixels);
        Raster::TChainSet Chains;
        // Two chains, a jump between them, steps of every direction and a pixel passed twice.
        std::vector<QPoint> A, B;
        for (size_t I = 0; I < Pixels / 2; ++I) A.emplace_back(int(I % 7) - 3 + int(I), int(I % 3) == 0 ? 5 : 6);
        A.back() = A[A.size() - 2];
        for (size_t I = Pixels / 2; I < Pixels; ++I) B.emplace_back(-900000, int(I));
        Chains.Add() = A;
        Chains.Add() = B;
        Raster::TOutlineKey K;
        K.Kind = 99;
        K.W = int(Pixels);
        K.Args = {0.5, -0.0, 1e300, 3, 4};
        Raster::KeepOutline(K, Chains);
        Raster::TChainSet Found;
        const bool Kept = Raster::FindOutline(K, Found);
        EXPECT_EQ(Kept, Pixels <= 4096);
        if (Kept) {
            ASSERT_EQ(Found.size(), 2u);
            EXPECT_EQ(Found.begin()[0], A);
            EXPECT_EQ(Found.begin()[1], B);
        }
        // Arguments equal in value but not in bits (0 and -0: an arc's radial on either side of its
        // axis) name another outline.
        Raster::TOutlineKey Other = K;
        Other.Args[1] = 0.0;
        EXPECT_FALSE(Raster::FindOutline(Other, Found));
    }
}

// Dash runs go on along the whole walk of a figure made of points (lines, polylines, polygons, Bézier
// curves) however it is cut: drawn whole, in a strip of the window, and reaching out of the canvas on
// either side, a dashed figure, thin or wide, shows the same pixels where it shows.
TEST(KeptOutlines, DashedFiguresHaveTheRunsOfTheirWholeWalkHoweverTheyAreCut) {
    const int Styles[] = {PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
    int Failures = 0;
    for (uint32_t Seed = 0; Seed < 300 && Failures < 5; ++Seed) {
        uint32_t S = Seed * 2654435761u + 11;
        const int Kind = int(Rand(S) % 4);  // 0 line, 1 polyline, 2 polygon, 3 Bézier
        TPoint P[7];
        for (TPoint& Q : P) Q = TPoint{int(Rand(S) % 700) - 170, int(Rand(S) % 560) - 140};
        const int Style = Styles[Rand(S) % 4];
        const bool Wide = Rand(S) % 3 == 0;
        const bool Filled = Rand(S) % 3 == 0;
        SCOPED_TRACE("seed " + std::to_string(Seed) + " kind " + std::to_string(Kind));
        auto Draw = [&](HDC Dc, int DX, int DY) {
            LOGBRUSH LB{BS_SOLID, RGB(0, 0, 255), 0};
            Selected Pen(Dc, Wide ? HGDIOBJ(ExtCreatePen(PS_GEOMETRIC | DWORD(Style) | PS_ENDCAP_FLAT, 3, &LB, 0, nullptr))
                                  : HGDIOBJ(CreatePen(Style, 0, RGB(0, 0, 255))));
            Selected Brush(Dc, Filled ? HGDIOBJ(CreateSolidBrush(RGB(255, 0, 0))) : GetStockObject(NULL_BRUSH));
            SetBkMode(Dc, OPAQUE);
            SetBkColor(Dc, RGB(0, 160, 0));
            TPoint Q[7];
            for (int I = 0; I < 7; ++I) Q[I] = TPoint{P[I].X + DX, P[I].Y + DY};
            switch (Kind) {
            case 0:
                MoveToEx(Dc, Q[0].X, Q[0].Y, nullptr);
                LineTo(Dc, Q[1].X, Q[1].Y);
                break;
            case 1: Polyline(Dc, Q, 6); break;
            case 2: Polygon(Dc, Q, 5); break;
            default: PolyBezier(Dc, Q, 7); break;
            }
        };
        // Whole, on a canvas large enough for every point.
        constexpr int BigW = 1200, BigH = 1000, Off = 300;
        TestCanvasDC Whole(BigW, BigH);
        Draw(Whole, Off, Off);
        const struct {
            const char* Where;
            QRect Clip;
        } Cuts[] = {{"in a strip", QRect(int(Rand(S) % 300), 0, 9, CanvasH)},
                    {"in a band", QRect(0, int(Rand(S) % 250), CanvasW, 6)},
                    {"on a canvas it reaches out of", QRect(0, 0, CanvasW, CanvasH)}};
        for (const auto& C : Cuts) {
            TestCanvasDC Cut(CanvasW, CanvasH);
            IntersectClipRect(Cut, C.Clip.left(), C.Clip.top(), C.Clip.right() + 1, C.Clip.bottom() + 1);
            Draw(Cut, 0, 0);
            std::string D;
            for (int Y = C.Clip.top(); Y <= C.Clip.bottom() && D.empty(); ++Y)
                for (int X = C.Clip.left(); X <= C.Clip.right() && D.empty(); ++X)
                    if (Cut.At(X, Y) != Whole.At(X + Off, Y + Off))
                        D = "at " + std::to_string(X) + "," + std::to_string(Y) + ": " + std::to_string(Cut.At(X, Y)) + " vs " +
                            std::to_string(Whole.At(X + Off, Y + Off));
            EXPECT_EQ(D, "") << C.Where;
            if (!D.empty()) ++Failures;
        }
    }
}

// A box shape is walked whole when it meets the visible part, and not at all when it does not: every kind,
// every pen (thin solid and dashed, none, wide solid, dashed and with miter joins), filled or not, copied
// or XORed, drawn with a clip that lies beside its box at distances from overlapping by three pixels to 40
// pixels away on each side, shows in the clip the pixels it shows there drawn with no clip at all; and
// one whose box, grown by its pen's reach, misses the clip samples nothing and keeps no outline.
TEST(OffScreenShapes, AShapeShowsInTheClipWhatItShowsWholeAndIsNotWalkedBesideIt) {
    TRoom Room(size_t(16) << 20);
    int Failures = 0, Skipped = 0;
    constexpr QRgb Ground = 0xFF806040;  // XOR shows over it
    constexpr int X = 110, Y = 90, W = 300, H = 260;
    TestCanvasDC Whole(W, H), Cut(W, H);
    for (uint32_t Seed = 0; Seed < 84 && Failures < 5; ++Seed) {
        TShape Sh = ShapeOf(Seed + 1000);
        Sh.Kind = int(Seed % 6);
        Sh.Pen = int(Seed / 6 % 7);
        Sh.Brush = Seed / 42 == 1;
        Sh.W = 6 + Sh.W % 75;
        Sh.H = 6 + Sh.H % 75;
        SCOPED_TRACE("seed " + std::to_string(Seed) + ": " + Sh.Name());
        Whole.Image.fill(Ground);
        Sh.Draw(Whole, X, Y);
        const QRect Box(X, Y, Sh.W, Sh.H);
        for (const int Side : {0, 1, 2, 3})
            for (const int Gap : {-3, -1, 0, 1, 4, 12, 25, 40}) {
                // A 20-pixel band beside the box: Gap pixels between them (negative: overlapping).
                QRect Clip = Side == 0   ? QRect(Box.left() - Gap - 20, 0, 20, H)
                             : Side == 1 ? QRect(Box.right() + 1 + Gap, 0, 20, H)
                             : Side == 2 ? QRect(0, Box.top() - Gap - 20, W, 20)
                                         : QRect(0, Box.bottom() + 1 + Gap, W, 20);
                Clip = Clip.intersected(QRect(0, 0, W, H));
                if (Clip.isEmpty()) continue;
                Cut.Image.fill(Ground);
                SelectClipRgn(Cut, nullptr);
                IntersectClipRect(Cut, Clip.left(), Clip.top(), Clip.right() + 1, Clip.bottom() + 1);
                const uint64_t Samples = Raster::EllipseSamplesMade();
                const uint64_t Made = Raster::OutlineCounts().Made;
                Sh.Draw(Cut, X, Y);
                std::string D;
                for (int PY = Clip.top(); PY <= Clip.bottom() && D.empty(); ++PY)
                    if (std::memcmp(Cut.Image.constScanLine(PY) + 4 * Clip.left(), Whole.Image.constScanLine(PY) + 4 * Clip.left(),
                                    size_t(4 * Clip.width())) != 0)
                        D = "in row " + std::to_string(PY);
                EXPECT_EQ(D, "") << "side " << Side << " gap " << Gap;
                if (!D.empty()) ++Failures;
                // Beyond every pen's reach here (a miter of 6 pixels reaches 10 widths): nothing sampled or kept.
                if (Gap >= 25 + (Sh.Pen == 6 ? 66 : Sh.Pen >= 4 ? 3 : 0)) {
                    ++Skipped;
                    EXPECT_EQ(Raster::EllipseSamplesMade(), Samples) << "side " << Side << " gap " << Gap;
                    EXPECT_EQ(Raster::OutlineCounts().Made, Made) << "side " << Side << " gap " << Gap;
                }
            }
    }
    EXPECT_GT(Skipped, 200);
}

// A whole ellipse drawn as an arc (its two radials one point, as a drawing draws its ellipses, pointing at the
// world's origin) with a thin solid pen has the same pixels whatever its radial and direction, and equal
// ones share one kept outline wherever they lie; with a dashed pen its runs start at its radial.
TEST(OffScreenShapes, AWholeEllipseDrawnAsAnArcIsKeptByItsSizeAlone) {
    TRoom Room(size_t(16) << 20);
    const QSize Sizes[] = {{5, 5}, {6, 9}, {40, 40}, {41, 40}, {120, 77}, {300, 17}};
    for (const QSize& Sz : Sizes) {
        SCOPED_TRACE(std::to_string(Sz.width()) + "x" + std::to_string(Sz.height()));
        auto Draw = [&](HDC Dc, int X, int Y, TPoint Radial, int Direction, int Style) {
            Selected P(Dc, CreatePen(Style, 0, RGB(0, 0, 255)));
            SetArcDirection(Dc, Direction);
            SetBkMode(Dc, TRANSPARENT);
            Arc(Dc, X, Y, X + Sz.width(), Y + Sz.height(), Radial.X, Radial.Y, Radial.X, Radial.Y);
        };
        TestCanvasDC First(CanvasW, CanvasH);
        Draw(First, 20, 20, TPoint{0, 0}, AD_COUNTERCLOCKWISE, PS_SOLID);
        const struct {
            int X, Y;
            TPoint Radial;
            int Direction;
        } Others[] = {{7, 3, {0, 0}, AD_COUNTERCLOCKWISE},
                      {31, 12, {0, 0}, AD_CLOCKWISE},
                      {13, 40, {500, -7}, AD_COUNTERCLOCKWISE},
                      {2, 25, {-3, 900}, AD_CLOCKWISE}};
        for (const auto& O : Others) {
            const uint64_t Found = Raster::OutlineCounts().Found;
            TestCanvasDC Moved(CanvasW, CanvasH);
            Draw(Moved, O.X, O.Y, O.Radial, O.Direction, PS_SOLID);
            EXPECT_EQ(Raster::OutlineCounts().Found, Found + 1) << O.X << "," << O.Y;
            TShape Sh;
            Sh.W = Sz.width();
            Sh.H = Sz.height();
            EXPECT_EQ(Difference(First, 20, 20, Moved, O.X, O.Y, Sh), "") << O.X << "," << O.Y;
        }
        // Dashed, its runs begin where the radial points: to the right and to the left differ.
        TestCanvasDC Right(CanvasW, CanvasH), Left(CanvasW, CanvasH);
        Draw(Right, 20, 20, TPoint{1000, 20 + Sz.height() / 2}, AD_COUNTERCLOCKWISE, PS_DASH);
        Draw(Left, 20, 20, TPoint{-1000, 20 + Sz.height() / 2}, AD_COUNTERCLOCKWISE, PS_DASH);
        if (Sz.width() >= 40) {
            EXPECT_FALSE(Right.Image == Left.Image);
        }
    }
}
