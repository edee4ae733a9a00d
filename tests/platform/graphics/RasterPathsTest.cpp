// The raster driver's row and span paths where they meet clipping, dash runs, raster operations
// against their truth table, and the glyph cache when the font or the mapping changes.
#include "Support.h"
#include "platform/graphics/Raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Pixels inside the region take the clipped drawing's value; everything else keeps Before. A drawing
// done without a clip and then cut by the region must give the same image as the clipped drawing.
QImage CutByRegion(const QImage& Unclipped, const QImage& Before, const QRegion& Clip) {
    QImage Out = Before.copy();
    for (int Y = 0; Y < Out.height(); ++Y)
        for (int X = 0; X < Out.width(); ++X)
            if (Clip.contains(QPoint(X, Y))) Out.setPixel(X, Y, Unclipped.pixel(X, Y));
    return Out;
}

// The first pixel where two images differ, as text (empty when equal).
std::string FirstDifference(const QImage& A, const QImage& B) {
    for (int Y = 0; Y < A.height(); ++Y)
        for (int X = 0; X < A.width(); ++X)
            if (A.pixel(X, Y) != B.pixel(X, Y))
                return "(" + std::to_string(X) + "," + std::to_string(Y) + "): " + std::to_string(A.pixel(X, Y) & 0xFFFFFF) +
                       " vs " + std::to_string(B.pixel(X, Y) & 0xFFFFFF);
    return {};
}

struct ClipCase {
    const char* Name;
    std::function<QRegion()> Region;
};

// Rectangles, two rectangles in one band, and regions of many bands. Their bounds keep the whole canvas
// near the visible part, where figures are walked as they are without a clip.
const ClipCase ClipCases[] = {
    {"rect", [] { return QRegion(QRect(QPoint(10, 8), QPoint(49, 31))); }},
    {"a row and a column", [] { return QRegion(QRect(0, 20, 60, 1)) + QRegion(QRect(30, 0, 1, 40)); }},
    {"two in a band", [] { return QRegion(QRect(QPoint(5, 10), QPoint(19, 29))) + QRegion(QRect(QPoint(25, 10), QPoint(44, 29))); }},
    {"ellipse with hole",
     [] { return QRegion(QRect(4, 4, 52, 32), QRegion::Ellipse) - QRegion(QRect(QPoint(24, 14), QPoint(34, 22))); }},
};

struct DrawCase {
    const char* Name;
    std::function<void(HDC)> Draw;
};

void Line(HDC Dc, int X0, int Y0, int X1, int Y1) {
    MoveToEx(Dc, X0, Y0, nullptr);
    LineTo(Dc, X0 == X1 && Y0 == Y1 ? X1 + 1 : X1, Y1);
}

// Every figure starts or ends on the edges of the clip rectangle (10..49 x 8..31) or runs along them.
const DrawCase DrawCases[] = {
    {"lines on and along the edges",
     [](HDC Dc) {
         Line(Dc, 10, 8, 49, 8);    // the top row
         Line(Dc, 10, 7, 49, 7);    // the row above
         Line(Dc, 49, 0, 49, 40);   // the right column
         Line(Dc, 50, 0, 50, 40);   // the column to its right
         Line(Dc, 0, 0, 59, 39);    // diagonal through corners
         Line(Dc, 59, 0, 0, 39);
         Line(Dc, 10, 31, 50, 31);  // the bottom row, last pixel left out
     }},
    {"dashed lines, opaque gaps, XOR",
     [](HDC Dc) {
         HPEN P = CreatePen(PS_DASHDOT, 0, RGB(200, 30, 90));
         HGDIOBJ O = SelectObject(Dc, P);
         SetBkMode(Dc, OPAQUE);
         SetBkColor(Dc, RGB(10, 220, 40));
         SetROP2(Dc, R2_XORPEN);
         Line(Dc, 0, 20, 59, 20);
         Line(Dc, 3, 0, 58, 39);
         TPoint Pts[] = {{0, 12}, {59, 12}, {30, 39}, {30, 0}};
         Polyline(Dc, Pts, 4);
         SelectObject(Dc, O);
         DeleteObject(P);
     }},
    {"fills and frames",
     [](HDC Dc) {
         HBRUSH B = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 255));
         TRect Exact(10, 8, 50, 32), Wider(9, 7, 51, 33), Inside(11, 9, 49, 31);
         FillRect(Dc, &Wider, B);
         SetROP2(Dc, R2_NOTXORPEN);
         FrameRect(Dc, &Exact, (HBRUSH)GetStockObject(WHITE_BRUSH));
         InvertRect(Dc, &Inside);
         HGDIOBJ O = SelectObject(Dc, B);
         Ellipse(Dc, 0, 0, 60, 40);
         SelectObject(Dc, O);
         DeleteObject(B);
     }},
    {"blits",
     [](HDC Dc) {
         HDC Mem = CreateCompatibleDC(Dc);
         QImage Src(30, 20, QImage::Format_RGB32);
         for (int Y = 0; Y < 20; ++Y)
             for (int X = 0; X < 30; ++X) Src.setPixel(X, Y, qRgb(X * 8, Y * 12, (X * Y) & 255));
         HBITMAP Bm = CreateBitmapFromImage(Src, 32);
         HGDIOBJ O = SelectObject(Mem, Bm);
         BitBlt(Dc, 0, 0, 30, 20, Mem, 0, 0, SRCCOPY);
         BitBlt(Dc, 20, 12, 30, 20, Mem, 0, 0, SRCINVERT);
         BitBlt(Dc, 40, 24, 30, 20, Mem, -5, -3, SRCPAINT);  // partly outside the source: black there
         PatBlt(Dc, 45, 0, 15, 40, DSTINVERT);
         SelectObject(Mem, O);
         DeleteObject(Bm);
         DeleteDC(Mem);
     }},
    {"text",
     [](HDC Dc) {
         HFONT F = CreateFont(-14, 0, 0, 0, FW_BOLD, 0, TRUE, 0, DEFAULT_CHARSET, 0, 0, 0, 0, QStringLiteral("Arial"));
         HGDIOBJ O = SelectObject(Dc, F);
         SetBkMode(Dc, OPAQUE);
         SetBkColor(Dc, RGB(250, 240, 100));
         TextOut(Dc, 2, 2, QStringLiteral("Wężownica"));
         TextOut(Dc, 8, 20, QStringLiteral("ŁÓDŹ 75°C"));
         SelectObject(Dc, O);
         DeleteObject(F);
     }},
};

}  // namespace

TEST(RasterPaths, ClippedDrawingEqualsUnclippedDrawingCutByTheClip) {
    for (const DrawCase& D : DrawCases)
        for (const ClipCase& C : ClipCases) {
            SCOPED_TRACE(std::string(D.Name) + " / " + C.Name);
            TestCanvasDC Free(60, 40), Clipped(60, 40);
            Free.Noise(7);
            Clipped.Noise(7);
            const QImage Before = Free.Image.copy();
            D.Draw(Free);
            const QRegion Clip = C.Region();
            HRGN R = CreateRgnFromQRegion(Clip);
            SelectClipRgn(Clipped, R);
            DeleteObject(R);
            D.Draw(Clipped);
            EXPECT_EQ(FirstDifference(Clipped.Image, CutByRegion(Free.Image, Before, Clip)), "");
        }
}

// A line reaching past the part that can show is walked only there, yet on the pixels of the whole
// line: a partial repaint once put a selected line's pixels beside those of its full paint, which stayed
// in the selection colour after the line was deselected.
TEST(RasterPaths, LinesCutAtTheLimitKeepThePixelsOfTheWholeLine) {
    const QRect Limits[] = {QRect(QPoint(-18, -18), QPoint(17, 17)), QRect(QPoint(5, -40), QPoint(6, 40)),
                            QRect(QPoint(-40, 9), QPoint(40, 9)), QRect(QPoint(-3, -3), QPoint(3, 3))};
    const QPoint Ends[][2] = {{{-4, 0}, {96, 50}},   {{96, 50}, {-4, 0}},    {{0, -60}, {7, 61}},
                              {{50, 30}, {-50, -31}}, {{-80, 9}, {80, 9}},    {{5, -70}, {5, 70}},
                              {{-90, 40}, {90, -41}}, {{2, 2}, {2, 2}},       {{-3, -3}, {40, 40}},
                              {{-100, -100}, {-60, -60}}};
    for (const QRect& L : Limits)
        for (const auto& E : Ends)
            for (bool Last : {false, true}) {
                SCOPED_TRACE(testing::Message() << "(" << E[0].x() << "," << E[0].y() << ")-(" << E[1].x() << ","
                                                << E[1].y() << ") in " << L.x() << "," << L.y() << " " << L.width()
                                                << "x" << L.height() << (Last ? " with the last point" : ""));
                std::vector<QPoint> Whole, Cut;
                Raster::LineChain(Whole, E[0], E[1], Last);
                Whole.erase(std::remove_if(Whole.begin(), Whole.end(), [&](const QPoint& P) { return !L.contains(P); }),
                            Whole.end());
                Raster::LineChainClipped(Cut, E[0], E[1], Last, L);
                EXPECT_EQ(Cut, Whole);
            }
    // Ends far out of the int range of a walk from the start: only the steps near the limit are made.
    std::vector<QPoint> Far;
    Raster::LineChainClipped(Far, QPoint(-2000000000, -1000000000), QPoint(2000000000, 1000000001), false,
                     QRect(QPoint(-10, -10), QPoint(10, 10)));
    ASSERT_FALSE(Far.empty());
    EXPECT_LE(Far.size(), 21u);
    for (const QPoint& P : Far) EXPECT_LE(std::abs(P.y() - P.x() / 2), 1);
}

// Pixels a figure passes twice are painted once: XOR leaves them changed, not restored.
TEST(RasterPaths, FiguresPassingAPixelTwicePaintItOnce) {
    const COLORREF Pen = RGB(0x5A, 0xA5, 0x3C), Back = RGB(0x10, 0x20, 0x30);
    struct Case {
        const char* Name;
        std::function<void(HDC)> Draw;
        std::vector<QPoint> Twice;  // pixels the figure passes twice
    } Cases[] = {
        {"crossing polyline",
         [](HDC Dc) {
             TPoint P[] = {{2, 10}, {20, 10}, {11, 2}, {11, 19}};
             Polyline(Dc, P, 4);
         },
         {{11, 10}}},
        {"polyline coming back over itself",
         [](HDC Dc) {
             TPoint P[] = {{2, 5}, {15, 5}, {6, 5}};
             Polyline(Dc, P, 3);
         },
         {{7, 5}, {14, 5}}},
        {"two lines of one call sharing pixels",
         [](HDC Dc) {
             TPoint P[] = {{1, 3}, {18, 3}, {4, 3}, {16, 3}};
             DWORD N[] = {2, 2};
             PolyPolyline(Dc, P, N, 2);
         },
         {{4, 3}, {15, 3}}},
        {"flat rectangle outline",
         [](HDC Dc) {
             SelectObject(Dc, GetStockObject(NULL_BRUSH));
             Rectangle(Dc, 3, 7, 17, 8);
         },
         {{5, 7}, {15, 7}}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TestCanvasDC D(24, 24, ColorRefToQRgb(Back));
        HPEN P = CreatePen(PS_SOLID, 0, Pen);
        HGDIOBJ O = SelectObject(D, P);
        SetROP2(D, R2_XORPEN);
        C.Draw(D);
        for (const QPoint& Q : C.Twice) EXPECT_EQ(D.At(Q.x(), Q.y()), Pen ^ Back) << Q.x() << "," << Q.y();
        // The figure drawn again restores every pixel.
        C.Draw(D);
        EXPECT_EQ(D.Count(Back), 24 * 24);
        SelectObject(D, O);
        DeleteObject(P);
    }
}

// Dash runs go on across the segments of a figure and across pixels the clip hides (near the visible
// part); a pixel that is both dash and gap ends in the gap colour.
TEST(RasterPaths, DashRunsContinueAcrossSegmentsAndClips) {
    const COLORREF Pen = RGB(200, 0, 0), Gap = RGB(0, 0, 200);
    struct Case {
        const char* Name;
        bool Clip;
    } Cases[] = {{"whole", false}, {"left part clipped", true}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TestCanvasDC D(80, 10);
        HPEN P = CreatePen(PS_DASH, 0, Pen);
        HGDIOBJ O = SelectObject(D, P);
        SetBkMode(D, OPAQUE);
        SetBkColor(D, Gap);
        if (C.Clip) IntersectClipRect(D, 20, 0, 80, 10);
        // Three segments along one row: 7 + 16 + 47 pixels, the dash pattern 18 on, 6 off.
        TPoint Pts[] = {{5, 5}, {12, 5}, {28, 5}, {75, 5}};
        Polyline(D, Pts, 4);
        for (int X = C.Clip ? 20 : 5; X < 75; ++X) EXPECT_EQ(D.At(X, 5), (X - 5) % 24 < 18 ? Pen : Gap) << X;
        if (C.Clip) { EXPECT_EQ(D.Count(RGB(255, 255, 255), 0, 0, 20, 10), 200); }
        SelectObject(D, O);
        DeleteObject(P);
    }
    // A polyline back over its own dashes: where a dash meets a gap, the gap wins.
    TestCanvasDC D(40, 4);
    HPEN P = CreatePen(PS_DOT, 0, Pen);
    HGDIOBJ O = SelectObject(D, P);
    SetBkColor(D, Gap);
    TPoint Pts[] = {{0, 1}, {9, 1}, {0, 1}};  // 3 on 3 off, forward then back over it
    Polyline(D, Pts, 3);
    // Forward: x 0..8 with phase x % 6; back: x 9..1 with phase (9 + (9 - x)) % 6.
    for (int X = 0; X <= 9; ++X) {
        bool Forward = X <= 8, ForwardOn = X % 6 < 3;
        bool Back = X >= 1, BackOn = (18 - X) % 6 < 3;
        COLORREF Want = ((Forward && !ForwardOn) || (Back && !BackOn)) ? Gap : Pen;
        EXPECT_EQ(D.At(X, 1), Want) << X;
    }
    SelectObject(D, O);
    DeleteObject(P);
}

// The codes with loops of their own against the general truth table, with a different pattern, source
// and destination at every pixel, on colour and monochrome destinations.
TEST(RasterPaths, FastRasterOperationsMatchTheTruthTable) {
    const DWORD Codes[] = {SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, PATCOPY, DSTINVERT, BLACKNESS, WHITENESS,
                           PATINVERT, MERGECOPY, 0x00B8074A};
    auto Truth = [](DWORD Rop, uint32_t P, uint32_t S, uint32_t D) {
        uint32_t R = 0;
        for (int Bit = 0; Bit < 24; ++Bit) {
            unsigned I = (((P >> Bit) & 1) << 2) | (((S >> Bit) & 1) << 1) | ((D >> Bit) & 1);
            R |= ((Rop >> (16 + I)) & 1u) << Bit;
        }
        return R;
    };
    for (bool Mono : {false, true}) {
        for (DWORD Rop : Codes) {
            SCOPED_TRACE(std::to_string(Rop) + (Mono ? " mono" : " colour"));
            TestCanvasDC Src(40, 30);
            Src.Noise(3);
            HDC Dc = CreateCompatibleDC(nullptr);
            HBITMAP Bm = Mono ? CreateBitmap(40, 30, 1, 1, nullptr) : CreateBitmap(40, 30, 1, 32, nullptr);
            HGDIOBJ OldBm = SelectObject(Dc, Bm);
            QImage& Img = *BitmapImage(Bm);
            uint32_t Seed = 99;
            for (int Y = 0; Y < 30; ++Y)
                for (int X = 0; X < 40; ++X) {
                    Seed = Seed * 1103515245u + 12345u;
                    Img.setPixel(X, Y, Mono ? ((Seed >> 16) & 1 ? 0xFFFFFFFFu : 0xFF000000u) : (0xFF000000u | (Seed >> 8)));
                }
            const QImage Before = Img.copy();
            // A monochrome source into a monochrome destination keeps its pixels; colour into monochrome
            // becomes white where it has the source's background colour.
            HDC Source = Src;
            HDC MonoSrc = nullptr;
            HBITMAP MonoBm = nullptr;
            if (Mono) {
                MonoSrc = CreateCompatibleDC(nullptr);
                MonoBm = CreateBitmap(40, 30, 1, 1, nullptr);
                SelectObject(MonoSrc, MonoBm);
                QImage& M = *BitmapImage(MonoBm);
                for (int Y = 0; Y < 30; ++Y)
                    for (int X = 0; X < 40; ++X) M.setPixel(X, Y, ((X * 7 + Y * 3) % 5) < 2 ? 0xFFFFFFFFu : 0xFF000000u);
                Source = MonoSrc;
            }
            const QImage SourceImg = Mono ? BitmapImage(MonoBm)->copy() : Src.Image.copy();
            HBRUSH Br = CreateHatchBrush(HS_CROSS, RGB(0, 0, 0));
            HGDIOBJ OldBr = SelectObject(Dc, Br);
            SetBkColor(Dc, RGB(255, 255, 255));
            SetBrushOrgEx(Dc, 3, 5, nullptr);
            IntersectClipRect(Dc, 2, 1, 39, 29);
            BitBlt(Dc, 4, 3, 30, 22, Source, 9, 8, Rop);
            for (int Y = 0; Y < 30; ++Y)
                for (int X = 0; X < 40; ++X) {
                    uint32_t D = Before.pixel(X, Y) & 0xFFFFFF, Want = D;
                    if (X >= 4 && X < 34 && Y >= 3 && Y < 25 && X >= 2 && X < 39 && Y >= 1 && Y < 29) {
                        uint32_t S = SourceImg.pixel(X - 4 + 9, Y - 3 + 8) & 0xFFFFFF;
                        bool Line = ((X - 3) & 7) == 0 || ((Y - 5) & 7) == 0;
                        uint32_t P = Line ? 0 : 0xFFFFFF;
                        Want = Truth(Rop, P, S, D);
                    }
                    ASSERT_EQ(Img.pixel(X, Y) & 0xFFFFFF, Want) << X << "," << Y;
                }
            SelectObject(Dc, OldBr);
            DeleteObject(Br);
            SelectObject(Dc, OldBm);
            DeleteObject(Bm);
            DeleteDC(Dc);
            if (MonoSrc) {
                DeleteDC(MonoSrc);
                DeleteObject(MonoBm);
            }
        }
    }
}

// Glyphs are cached per realised font: a font deleted and made again with another face, size or style
// (often at the same handle) and a mapping that changes the size draw the new font, not the cached one.
TEST(RasterPaths, GlyphCacheFollowsFontAndMappingChanges) {
    struct Font {
        const char* Face;
        int Height, Weight;
        bool Italic, Underline;
    } Fonts[] = {{"Arial", -13, FW_NORMAL, false, false},
                 {"Times New Roman", -13, FW_NORMAL, false, false},
                 {"Arial", -13, FW_BOLD, false, false},
                 {"Arial", -13, FW_NORMAL, true, true},
                 {"Arial", -26, FW_NORMAL, false, false}};
    const QString Text = QStringLiteral("Zawór 3/4\" Ø20");
    auto Draw = [&](HDC Dc, const Font& F, int X, int Y) {
        HFONT H = CreateFont(F.Height, 0, 0, 0, F.Weight, F.Italic, F.Underline, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                             QString::fromLatin1(F.Face));
        HGDIOBJ O = SelectObject(Dc, H);
        TextOut(Dc, X, Y, Text);
        SelectObject(Dc, O);
        DeleteObject(H);
    };
    std::vector<QImage> First;
    for (const Font& F : Fonts) {
        TestCanvasDC D(200, 40);
        Draw(D, F, 4, 4);
        First.push_back(D.Image.copy());
    }
    for (size_t I = 0; I < First.size(); ++I)
        for (size_t J = I + 1; J < First.size(); ++J) EXPECT_NE(First[I], First[J]) << I << " " << J;
    // The other way round, one DC for all.
    TestCanvasDC D(200, 40);
    for (size_t I = std::size(Fonts); I-- > 0;) {
        D.Image.fill(0xFFFFFFFF);
        Draw(D, Fonts[I], 4, 4);
        EXPECT_EQ(FirstDifference(D.Image, First[I]), "") << Fonts[I].Face << " " << Fonts[I].Height;
    }
    // The same font under a mapping that doubles it draws as the font of twice the height.
    HFONT H = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, QStringLiteral("Arial"));
    HGDIOBJ O = SelectObject(D, H);
    D.Image.fill(0xFFFFFFFF);
    TextOut(D, 4, 4, Text);
    EXPECT_EQ(FirstDifference(D.Image, First[0]), "");
    D.Image.fill(0xFFFFFFFF);
    SetMapMode(D, MM_ANISOTROPIC);
    SetWindowExtEx(D, 1, 1, nullptr);
    SetViewportExtEx(D, 2, 2, nullptr);
    TextOut(D, 2, 2, Text);
    EXPECT_EQ(FirstDifference(D.Image, First[4]), "");
    SelectObject(D, O);
    DeleteObject(H);
}

// Bits written by hand into a DIB section leave its alpha at 0: what the transfers put is opaque, with
// the colour unchanged, also where a row mixes opaque and transparent source pixels.
TEST(RasterPaths, TransferredPixelsAreOpaque) {
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    Info.bmiHeader.biWidth = 8;
    Info.bmiHeader.biHeight = -4;
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    void* Bits = nullptr;
    HBITMAP Dib = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    ASSERT_NE(Dib, nullptr);
    auto* P = static_cast<uint32_t*>(Bits);
    for (int I = 0; I < 32; ++I) P[I] = (I % 3 ? 0x00000000u : 0xFF000000u) | (0x102030u * uint32_t(I + 1) & 0xFFFFFF);
    HDC Mem = CreateCompatibleDC(nullptr);
    HGDIOBJ Old = SelectObject(Mem, Dib);
    QImage Target(8, 4, QImage::Format_ARGB32);
    Target.fill(0x00000000u);
    TImageTarget T(&Target);
    HDC Dc = CreateTargetDC(&T);
    for (DWORD Rop : {SRCCOPY, SRCPAINT}) {
        SCOPED_TRACE(Rop);
        Target.fill(0x00000000u);
        BitBlt(Dc, 0, 0, 8, 4, Mem, 0, 0, Rop);
        for (int I = 0; I < 32; ++I) {
            const QRgb Px = reinterpret_cast<const QRgb*>(Target.constScanLine(I / 8))[I % 8];
            EXPECT_EQ(Px, 0xFF000000u | (P[I] & 0xFFFFFF)) << I;
        }
    }
    DeleteDC(Dc);
    SelectObject(Mem, Old);
    DeleteObject(Dib);
    DeleteDC(Mem);
}

// Points of a damaged or far-off drawing lie beyond the int range; the pixels they cover of the mask
// are still exact. Each case: a polygon and the ten rows of a 10 x 10 mask it must set.
TEST(RasterPaths, PolygonsBeyondTheIntRangeFillWhatTheyCoverOfTheMask) {
    const std::string Full = "##########", None = "..........";
    struct TCase {
        const char* What;
        std::vector<QPointF> Poly;
        std::vector<std::string> Rows;
    };
    const std::vector<TCase> Cases = {
        {"a band whose left edge lies far left, above and below",
         {{-6e9, -6e9}, {5, -6e9}, {5, 6e9}, {-6e9, 6e9}},
         std::vector<std::string>(10, "#####.....")},
        {"a band whose right edge lies far right",
         {{3, -6e9}, {6e9, -6e9}, {6e9, 6e9}, {3, 6e9}},
         std::vector<std::string>(10, "...#######")},
        {"a diagonal that crosses the mask's rows far left and far right of it",
         {{-3e10, -1}, {3e10, 11}, {3e10, -1}},
         {Full, Full, Full, Full, Full, Full, None, None, None, None}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        for (bool Winding : {false, true}) {
            Raster::TMask M(QRect(0, 0, 10, 10));
            Raster::FillPolygons(M, {C.Poly}, Winding);
            std::vector<std::string> Rows;
            for (int Y = 0; Y < 10; ++Y) {
                std::string R;
                for (int X = 0; X < 10; ++X) R += M.Test(X, Y) ? '#' : '.';
                Rows.push_back(R);
            }
            EXPECT_EQ(Rows, C.Rows) << (Winding ? "winding" : "alternate");
        }
    }
}

// The raster fast paths (thin solid pens stored straight into the rows, rectangles filled by rows,
// masks painted 16 bytes at a time) give the pixels of the general paths they stand for, on random
// scenes: every ROP2 code; 32-bit images with and without alpha, 32-bit and monochrome bitmaps; no
// clip, a rectangle, several bands and an ellipse with a hole; solid, dashed, alternate and user-styled
// pens with opaque or transparent gaps; null, solid, hatched and pattern brushes; lines, polylines,
// polygons, rectangles and upright rectangles as polygons (down to one pixel, across the edges),
// ellipses, arcs, pies and round rectangles.
namespace {

uint32_t Rand(uint32_t& S) {
    S = S * 1103515245u + 12345u;
    return S >> 8;
}

constexpr int SceneW = 72, SceneH = 56;

// The scene of Seed on a surface of kind Surface (0 RGB32 image, 1 ARGB32 image, 2 monochrome bitmap,
// 3 32-bit bitmap); the surface's pixels after it.
QImage DrawScene(int Surface, uint32_t Seed) {
    uint32_t S = Seed * 2654435761u + 1;
    QImage Image;
    std::unique_ptr<TImageTarget> Target;
    HDC Dc = nullptr;
    HBITMAP Bm = nullptr;
    HGDIOBJ OldBm = nullptr;
    QImage* Pixels = nullptr;
    if (Surface < 2) {
        Image = QImage(SceneW, SceneH, Surface == 0 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
        Target = std::make_unique<TImageTarget>(&Image);
        Dc = CreateTargetDC(Target.get());
        Pixels = &Image;
    } else {
        Dc = CreateCompatibleDC(nullptr);
        Bm = CreateBitmap(SceneW, SceneH, 1, Surface == 2 ? 1 : 32, nullptr);
        OldBm = SelectObject(Dc, Bm);
        Pixels = BitmapImage(Bm);
    }
    for (int Y = 0; Y < SceneH; ++Y)
        for (int X = 0; X < SceneW; ++X) {
            const uint32_t V = Rand(S);
            Pixels->setPixel(X, Y, Surface == 2 ? (V & 1 ? 0xFFFFFFFFu : 0xFF000000u) : (Surface == 1 ? V << 8 | V >> 16 : 0xFF000000u | V));
        }
    auto Colour = [&] {
        switch (Rand(S) % 4) {
        case 0: return COLORREF(0);
        case 1: return COLORREF(0xFFFFFF);
        default: return COLORREF(Rand(S) & 0xFFFFFF);
        }
    };
    QRegion Clip;
    switch (Rand(S) % 4) {
    case 1: Clip = QRegion(QRect(int(Rand(S) % 20), int(Rand(S) % 20), 20 + int(Rand(S) % 50), 10 + int(Rand(S) % 40))); break;
    case 2:
        Clip = QRegion(QRect(3, 4, 20, 30)) + QRegion(QRect(30, 10, 25, 20)) + QRegion(QRect(10, 40, 60, 9)) +
               QRegion(QRect(int(Rand(S) % 60), 0, 1, SceneH));
        break;
    case 3: Clip = QRegion(QRect(2, 3, 66, 50), QRegion::Ellipse) - QRegion(QRect(28, 20, 15, 12)); break;
    default: break;
    }
    if (!Clip.isEmpty()) {
        HRGN R = CreateRgnFromQRegion(Clip);
        SelectClipRgn(Dc, R);
        DeleteObject(R);
    }
    if (Rand(S) % 4 == 0) {  // device points off whole pixels, or whole ones scaled
        SetMapMode(Dc, MM_ANISOTROPIC);
        SetWindowExtEx(Dc, 2, 2, nullptr);
        SetViewportExtEx(Dc, 2 + int(Rand(S) % 3), 2 + int(Rand(S) % 3), nullptr);
    }
    SetROP2(Dc, int(1 + Rand(S) % 16));
    SetBkMode(Dc, Rand(S) % 2 ? OPAQUE : TRANSPARENT);
    SetBkColor(Dc, Colour());
    SetTextColor(Dc, Colour());
    SetBrushOrgEx(Dc, int(Rand(S) % 8), int(Rand(S) % 8), nullptr);
    HPEN Pen = nullptr;
    const COLORREF PenColour = Colour();
    LOGBRUSH LB{BS_SOLID, PenColour, 0};
    const DWORD User[] = {1 + Rand(S) % 5, 1 + Rand(S) % 4, 1 + Rand(S) % 7};
    switch (Rand(S) % 10) {
    case 3: Pen = CreatePen(PS_DASH, 0, PenColour); break;
    case 4: Pen = CreatePen(PS_DOT, 1, PenColour); break;
    case 5: Pen = CreatePen(PS_DASHDOT, 0, PenColour); break;
    case 6: Pen = CreatePen(PS_DASHDOTDOT, 0, PenColour); break;
    case 7: Pen = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &LB, 0, nullptr); break;
    case 8: Pen = ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &LB, 3, User); break;
    case 9: Pen = CreatePen(PS_NULL, 0, 0); break;
    default: Pen = CreatePen(PS_SOLID, int(Rand(S) % 2), PenColour); break;
    }
    HBITMAP PatternBm = nullptr;
    HBRUSH Brush = nullptr;
    switch (Rand(S) % 5) {
    case 1: Brush = CreateSolidBrush(Colour()); break;
    case 2: Brush = CreateHatchBrush(int(Rand(S) % 6), Colour()); break;
    case 3: {
        const bool Mono = Rand(S) % 2;
        PatternBm = CreateBitmap(8, 8, 1, Mono ? 1 : 32, nullptr);
        QImage& P = *BitmapImage(PatternBm);
        for (int Y = 0; Y < 8; ++Y)
            for (int X = 0; X < 8; ++X) P.setPixel(X, Y, Mono ? (Rand(S) & 1 ? 0xFFFFFFFFu : 0xFF000000u) : 0xFF000000u | Rand(S));
        Brush = CreatePatternBrush(PatternBm);
        break;
    }
    case 4: Brush = CreateSolidBrush(0xFFFFFF); break;
    default: Brush = HBRUSH(GetStockObject(NULL_BRUSH)); break;
    }
    const HGDIOBJ OldPen = SelectObject(Dc, Pen), OldBrush = SelectObject(Dc, Brush);
    auto Coord = [&](int Max) { return int(Rand(S) % unsigned(Max + 40)) - 20; };
    auto Size = [&] { return Rand(S) % 4 == 0 ? int(Rand(S) % 4) : int(Rand(S) % 60); };
    const int Shapes = 1 + int(Rand(S) % 5);
    for (int I = 0; I < Shapes; ++I) {
        const int L = Coord(SceneW), T = Coord(SceneH), R = L + Size(), B = T + Size();
        TPoint P[5];
        for (TPoint& Q : P) Q = TPoint{Coord(SceneW), Coord(SceneH)};
        // An upright rectangle as a polygon: four corners or five (the first again), either way round.
        const TPoint Box[5] = {{L, T}, {R, T}, {R, B}, {L, B}, {L, T}}, Back[5] = {{L, T}, {L, B}, {R, B}, {R, T}, {L, T}};
        switch (Rand(S) % 11) {
        case 9: Polygon(Dc, Rand(S) % 2 ? Box : Back, 4 + int(Rand(S) % 2)); break;
        case 10: Polygon(Dc, Box + 1, 4); break;
        case 0:
            MoveToEx(Dc, L, T, nullptr);
            LineTo(Dc, P[0].X, P[0].Y);
            break;
        case 1: Polyline(Dc, P, 2 + int(Rand(S) % 4)); break;
        case 2: Polygon(Dc, P, 3 + int(Rand(S) % 3)); break;
        case 3:
        case 4: Rectangle(Dc, L, T, R, B); break;
        case 5: Ellipse(Dc, L, T, R, B); break;
        case 6: Arc(Dc, L, T, R, B, P[0].X, P[0].Y, P[1].X, P[1].Y); break;
        case 7: Pie(Dc, L, T, R, B, P[0].X, P[0].Y, P[1].X, P[1].Y); break;
        default: RoundRect(Dc, L, T, R, B, int(Rand(S) % 20), int(Rand(S) % 20)); break;
        }
    }
    const QImage Out = Pixels->copy();
    SelectObject(Dc, OldPen);
    SelectObject(Dc, OldBrush);
    DeleteObject(Pen);
    DeleteObject(Brush);
    if (PatternBm) DeleteObject(PatternBm);
    if (Bm) {
        SelectObject(Dc, OldBm);
        DeleteObject(Bm);
    }
    DeleteDC(Dc);
    return Out;
}

}  // namespace

TEST(RasterPaths, FastPathsGiveTheGeneralPathsPixels) {
    const char* Surfaces[] = {"RGB32 image", "ARGB32 image", "monochrome bitmap", "32-bit bitmap"};
    int Failures = 0;
    for (uint32_t Seed = 0; Seed < 1500 && Failures < 5; ++Seed)
        for (int Surface = 0; Surface < 4; ++Surface) {
            const QImage Fast = DrawScene(Surface, Seed);
            QImage General;
            {
                Raster::TGeneralPaths Only;
                General = DrawScene(Surface, Seed);
            }
            const std::string D = FirstDifference(Fast, General);
            EXPECT_EQ(D, "") << "scene " << Seed << " on the " << Surfaces[Surface];
            if (!D.empty()) ++Failures;
        }
}
