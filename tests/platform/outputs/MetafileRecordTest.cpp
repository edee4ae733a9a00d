// Recording into enhanced metafiles: what is played back is what was drawn.
#include "TestSkips.h"
#include "EmfFixtures.h"
#include "TestSupport.h"

#include "platform/graphics/Metafile.h"
#include "platform/graphics/Metafiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Checks that a drawing recorded into an enhanced metafile plays back as it was drawn, and that
// files saved from it can be read by other programs. Most tests take the same route: a lambda
// draws on the DC of a white 160 x 120 image and again on a recording DC, the closed metafile is
// played onto a second image, and pixels or records are compared. Other tests look at the header,
// the bytes and the record kinds, or go through the TMetafile and TMetafileCanvas classes. The
// last group hands files to external converters and is skipped where these are not installed. A
// recording has to be closed before its metafile can be read, and the caller deletes the handle it
// gets.
constexpr int W = 160, H = 120;

// Target holds the address of Image, so Image stays declared before it. The destructor body runs
// before the members go, so the DC is deleted while its target still exists. Tests read the drawn
// pixels straight from Image.
struct TImageDC {
    QImage Image{W, H, QImage::Format_RGB32};
    TImageTarget Target{&Image};
    HDC Dc;
    TImageDC() {
        Image.fill(0xFFFFFFFF);
        Dc = CreateTargetDC(&Target);
    }
    ~TImageDC() { DeleteDC(Dc); }
};

// The frame of W x H pixels of the device Dc in 0.01 mm.
TRect FrameOf(HDC Dc, int Wd, int Ht) {
    // Millimetres times 100 over pixels gives the 0.01 mm units in one pixel. On a device 320 mm
    // and 1280 pixels wide that is 25, so 160 pixels make a frame 4000 units wide. Adding 0.5
    // rounds to the nearest unit, which lets the frame turn back into whole pixels.
    double SX = GetDeviceCaps(Dc, HORZSIZE) * 100.0 / GetDeviceCaps(Dc, HORZRES);
    double SY = GetDeviceCaps(Dc, VERTSIZE) * 100.0 / GetDeviceCaps(Dc, VERTRES);
    return TRect(0, 0, int(Wd * SX + 0.5), int(Ht * SY + 0.5));
}

// Runs Draw on a recording DC made after Ref, with a frame of exactly W x H pixels, and closes it.
// The caller owns the returned metafile and frees it with DeleteEnhMetaFile. With the default
// empty File nothing is asked to go to disk.
HENHMETAFILE Record(HDC Ref, const std::function<void(HDC)>& Draw, const QString& File = QString()) {
    TRect Frame = FrameOf(Ref, W, H);
    // Description strings are separated by a zero character and the list ends with two of them,
    // hence both QChar(0) after a single string.
    HDC M = CreateEnhMetaFile(Ref, File, &Frame, QStringLiteral("Ardol C.O.") + QChar(0) + QChar(0));
    EXPECT_NE(M, nullptr);
    EXPECT_TRUE(IsEnhMetaFileDC(M));
    EXPECT_EQ(GetObjectType(M), DWORD(OBJ_ENHMETADC));
    Draw(M);
    return CloseEnhMetaFile(M);
}

// Counts the pixels whose red, green or blue differ; the mask drops the unused top byte of RGB32.
// The loops follow A's size, so B must be at least as large. First gets the earliest mismatch in
// row order and is left alone when the images agree.
int Differences(const QImage& A, const QImage& B, QPoint* First = nullptr) {
    int N = 0;
    for (int Y = 0; Y < A.height(); ++Y)
        for (int X = 0; X < A.width(); ++X)
            if ((A.pixel(X, Y) & 0xFFFFFF) != (B.pixel(X, Y) & 0xFFFFFF)) {
                if (N++ == 0 && First) *First = QPoint(X, Y);
            }
    return N;
}

// Takes over O: selects it, runs Body, puts the former object back and only then deletes O, since
// an object should not be deleted while a DC has it selected. Only the object is restored;
// colours, modes and alignment set inside Body stay in force afterwards. Some drawings pass stock
// objects too, so DeleteObject has to put up with those.
template <class F> void WithObject(HDC Dc, HGDIOBJ O, F Body) {
    HGDIOBJ Old = SelectObject(Dc, O);
    Body();
    SelectObject(Dc, Old);
    DeleteObject(O);
}

// Builds squares of 2 x 2 pixels, black where X / 2 + Y / 2 is odd. In colour the light squares
// change with X, so a shifted or mirrored copy shows up: X = 5 gives 20A0FF, and X = 6 carries
// into green and gives 20A102. The mono variant uses plain white so that it reduces to one bit.
// The caller deletes the bitmap.
HBITMAP Checker(int Size, bool Mono) {
    QImage I(Size, Size, QImage::Format_RGB32);
    for (int Y = 0; Y < Size; ++Y)
        for (int X = 0; X < Size; ++X)
            I.setPixel(X, Y, ((X / 2 + Y / 2) & 1) ? 0xFF000000 : (Mono ? 0xFFFFFFFF : 0xFF20A0F0 + uint32_t(X * 3)));
    return CreateBitmapFromImage(I, Mono ? 1 : 32);
}

// A named picture. Draw is run twice, on an image and on a recording DC, so it must do the same
// thing both times and keep nothing between runs. Name ends up in the trace of a failing
// comparison.
struct TDrawing {
    const char* Name;
    std::function<void(HDC)> Draw;
};

// Built on the first call and kept for the whole run, so the returned reference stays valid. The
// entries may leave modes, colours and clipping changed, because each comparison starts with new
// DCs. A new kind of drawing call is covered by adding an entry here.
const std::vector<TDrawing>& Drawings() {
    static const std::vector<TDrawing> D = {
        {"pens", [](HDC Dc) {
             const int Styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
             for (int I = 0; I < 5; ++I)
                 WithObject(Dc, CreatePen(Styles[I], I == 0 ? 0 : 1, RGB(200, 30 * I, 40)), [&] {
                     MoveToEx(Dc, 5, 5 + I * 8, nullptr);
                     LineTo(Dc, 150, 20 + I * 9);
                 });
             WithObject(Dc, CreatePen(PS_SOLID, 6, RGB(0, 120, 0)), [&] {
                 MoveToEx(Dc, 10, 80, nullptr);
                 LineTo(Dc, 140, 110);
                 LineTo(Dc, 150, 60);
             });
             LOGBRUSH LB{BS_SOLID, RGB(0, 0, 200), 0};
             // Flat ends and mitred corners are only available through a geometric pen, and the
             // polyline's bend at (60, 70) is where the join shows.
             WithObject(Dc, ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 7, &LB, 0, nullptr), [&] {
                 TPoint P[] = {{20, 100}, {60, 70}, {90, 110}};
                 Polyline(Dc, P, 3);
             });
         }},
        {"box shapes and brushes", [](HDC Dc) {
             WithObject(Dc, CreateSolidBrush(RGB(250, 200, 0)), [&] { Rectangle(Dc, 5, 5, 50, 40); });
             // The background colour fills the gaps between hatch lines while the mode is OPAQUE.
             // The round rectangle below is drawn in TRANSPARENT mode, where the gaps keep what
             // was there, so both modes have to survive recording.
             SetBkColor(Dc, RGB(0, 200, 255));
             WithObject(Dc, CreateHatchBrush(HS_DIAGCROSS, RGB(200, 0, 0)), [&] { Ellipse(Dc, 55, 5, 110, 50); });
             SetBkMode(Dc, TRANSPARENT);
             WithObject(Dc, CreateHatchBrush(HS_HORIZONTAL, RGB(0, 0, 200)), [&] { RoundRect(Dc, 115, 5, 155, 55, 12, 16); });
             SetBkMode(Dc, OPAQUE);
             HBITMAP B = Checker(8, false);
             WithObject(Dc, CreatePatternBrush(B), [&] { Rectangle(Dc, 5, 60, 50, 115); });
             DeleteObject(B);
             WithObject(Dc, GetStockObject(NULL_PEN), [&] {
                 WithObject(Dc, CreateSolidBrush(RGB(120, 0, 120)), [&] { Ellipse(Dc, 55, 60, 95, 100); });
             });
             // An inside-frame pen keeps its full 5 units of width within the ellipse's box
             // instead of straddling the edge.
             WithObject(Dc, CreatePen(PS_INSIDEFRAME, 5, RGB(0, 150, 0)), [&] {
                 WithObject(Dc, GetStockObject(NULL_BRUSH), [&] { Ellipse(Dc, 100, 60, 155, 115); });
             });
         }},
        {"arcs, pies and chords in both directions", [](HDC Dc) {
             WithObject(Dc, CreateSolidBrush(RGB(100, 180, 255)), [&] {
                 Arc(Dc, 5, 5, 70, 55, 60, 10, 10, 50);
                 // The last two points only give directions from the centre and need not lie on
                 // the curve. Here the centre is (115, 30), the first ray points right and the
                 // second straight up, so the default counterclockwise direction gives the upper
                 // right quarter. After the switch to AD_CLOCKWISE the sweep runs the other way
                 // round.
                 Pie(Dc, 80, 5, 150, 55, 150, 30, 115, 5);
                 SetArcDirection(Dc, AD_CLOCKWISE);
                 Chord(Dc, 5, 60, 75, 115, 70, 60, 5, 100);
                 Pie(Dc, 80, 60, 150, 115, 80, 90, 150, 70);
             });
         }},
        {"polygons and fill modes", [](HDC Dc) {
             // The outline crosses itself. The default ALTERNATE mode leaves the middle of the
             // star empty and WINDING fills it, so a lost fill mode changes many pixels.
             TPoint Star[] = {{40, 5}, {60, 70}, {5, 30}, {75, 30}, {20, 70}};
             WithObject(Dc, CreateSolidBrush(RGB(0, 160, 80)), [&] {
                 Polygon(Dc, Star, 5);
                 SetPolyFillMode(Dc, WINDING);
                 for (TPoint& P : Star) P.X += 80;
                 Polygon(Dc, Star, 5);
                 // The inner rectangle runs the same way round as the outer one. WINDING would
                 // fill it too, so ALTERNATE is set back first to leave a hole.
                 TPoint Two[] = {{10, 80}, {60, 80}, {60, 115}, {10, 115}, {20, 90}, {50, 90}, {50, 105}, {20, 105}};
                 int Counts[] = {4, 4};
                 SetPolyFillMode(Dc, ALTERNATE);
                 PolyPolygon(Dc, Two, Counts, 2);
             });
             TPoint Zig[] = {{80, 80}, {100, 115}, {120, 80}, {140, 115}, {155, 85}};
             Polyline(Dc, Zig, 5);
         }},
        {"text", [](HDC Dc) {
             // A negative height asks for the character height rather than the cell height. The
             // East European charset goes with the Polish letters in the strings.
             HFONT F = CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, EASTEUROPE_CHARSET, 0, 0, 0, 0, QStringLiteral("Arial"));
             WithObject(Dc, F, [&] {
                 SetTextColor(Dc, RGB(180, 0, 0));
                 SetBkColor(Dc, RGB(255, 255, 150));
                 TextOut(Dc, 5, 5, QStringLiteral("Zażółć gęślą"));
                 SetBkMode(Dc, TRANSPARENT);
                 // The reference point becomes the middle of the baseline, so (80, 50) is neither
                 // the left nor the top of the word. The alignment is set back afterwards because
                 // the next calls count from the top left corner.
                 SetTextAlign(Dc, TA_BASELINE | TA_CENTER);
                 TextOut(Dc, 80, 50, QStringLiteral("Środek"));
                 SetTextAlign(Dc, TA_TOP | TA_LEFT);
                 TRect R(5, 60, 100, 80);
                 SetBkMode(Dc, OPAQUE);
                 // ETO_OPAQUE fills all of R with the background colour, beyond the text itself,
                 // and ETO_CLIPPED cuts the text at R's edges.
                 ExtTextOut(Dc, 8, 62, ETO_OPAQUE | ETO_CLIPPED, &R, QStringLiteral("ExtTextOut przycięty tekst"), nullptr);
             });
             // Angles are in tenths of a degree: 900 is a quarter turn counterclockwise, so the
             // word runs upwards from (130, 115).
             HFONT Rot = CreateFont(-14, 0, 900, 900, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, QStringLiteral("Times New Roman"));
             WithObject(Dc, Rot, [&] {
                 SetBkMode(Dc, TRANSPARENT);
                 TextOut(Dc, 130, 115, QStringLiteral("Pionowo"));
             });
             TRect D(5, 85, 120, 118);
             // WithObject has put the former font back, but the transparent background set in the
             // block above still applies here.
             DrawText(Dc, QStringLiteral("DrawText w dwóch liniach tekstu"), &D, DT_WORDBREAK | DT_CENTER);
         }},
        {"raster operations", [](HDC Dc) {
             WithObject(Dc, CreateSolidBrush(RGB(0, 100, 200)), [&] { Rectangle(Dc, 20, 20, 140, 100); });
             // XOR mixes the pen with what is under it: yellow over the blue rectangle (0, 100,
             // 200) gives (255, 155, 200), and over white it gives blue. Playing the lines in
             // another mode, or before the rectangle, would therefore show.
             SetROP2(Dc, R2_XORPEN);
             WithObject(Dc, CreatePen(PS_SOLID, 3, RGB(255, 255, 0)), [&] {
                 for (int I = 0; I < 6; ++I) {
                     MoveToEx(Dc, 5, 5 + I * 20, nullptr);
                     LineTo(Dc, 155, 110 - I * 15);
                 }
             });
             // R2_NOT inverts the destination and ignores the pen and brush colours.
             SetROP2(Dc, R2_NOT);
             Ellipse(Dc, 50, 40, 110, 80);
             // This mode ANDs the colours, so magenta clears green only: white turns magenta and
             // (0, 100, 200) becomes (0, 0, 200).
             SetROP2(Dc, R2_MASKPEN);
             WithObject(Dc, CreateSolidBrush(RGB(255, 0, 255)), [&] { Rectangle(Dc, 100, 5, 155, 60); });
             SetROP2(Dc, R2_COPYPEN);
             TRect R(10, 90, 60, 115);
             InvertRect(Dc, &R);
             DrawFocusRect(Dc, &R);
         }},
        {"clipping", [](HDC Dc) {
             IntersectClipRect(Dc, 10, 10, 120, 100);
             ExcludeClipRect(Dc, 40, 30, 70, 60);
             WithObject(Dc, CreateSolidBrush(RGB(250, 120, 0)), [&] { Ellipse(Dc, 0, 0, 140, 115); });
             // Keeps the clip made of the rectangle less its hole, because SelectClipRgn replaces
             // the clip instead of narrowing it. RestoreDC brings it back, so the text at the end
             // is cut by the first clip and not by the ellipse.
             SaveDC(Dc);
             HRGN Rg = CreateEllipticRgn(80, 20, 155, 115);
             // The DC takes a copy of the region, so Rg can be deleted at once.
             SelectClipRgn(Dc, Rg);
             DeleteObject(Rg);
             TRect All(0, 0, W, H);
             HBRUSH B = CreateHatchBrush(HS_CROSS, RGB(0, 0, 0));
             FillRect(Dc, &All, B);
             DeleteObject(B);
             RestoreDC(Dc, -1);
             TextOut(Dc, 5, 5, QStringLiteral("clipped text clipped text"));
         }},
        {"mapping modes", [](HDC Dc) {
             SaveDC(Dc);
             SetMapMode(Dc, MM_LOMETRIC);
             // In this mode units are 0.1 mm and y grows upwards. Moving the origin to the bottom
             // edge makes positive y values land inside the image.
             SetViewportOrgEx(Dc, 0, H, nullptr);
             WithObject(Dc, CreateSolidBrush(RGB(0, 200, 100)), [&] { Rectangle(Dc, 20, 20, 200, 150); });
             WithObject(Dc, CreatePen(PS_SOLID, 10, RGB(200, 0, 0)), [&] { Ellipse(Dc, 220, 40, 400, 280); });
             RestoreDC(Dc, -1);
             // Extents can be set only in this mode or the isotropic one, so the mode comes first.
             // The negative viewport height turns y upwards: (500, 1000) lands at x = 90 + 500 *
             // 60 / 1000 = 120 and y = 55 - 50 = 5.
             SetMapMode(Dc, MM_ANISOTROPIC);
             SetWindowExtEx(Dc, 1000, 1000, nullptr);
             SetViewportExtEx(Dc, 60, -50, nullptr);
             SetViewportOrgEx(Dc, 90, 55, nullptr);
             WithObject(Dc, CreateSolidBrush(RGB(60, 60, 250)), [&] {
                 TPoint T[] = {{0, 0}, {1000, 0}, {500, 1000}};
                 Polygon(Dc, T, 3);
             });
             MoveToEx(Dc, 0, 0, nullptr);
             LineTo(Dc, 1000, 1000);
         }},
        {"world transforms", [](HDC Dc) {
             // World transforms are refused unless the DC is in advanced mode, so this precedes
             // SetWorldTransform. With Grow, the corner (30, 20) moves to (2 * 30 + 10, 1.5 * 20 +
             // 5) = (70, 35).
             SetGraphicsMode(Dc, GM_ADVANCED);
             XFORM Grow;  // 2 x 1.5, moved
             Grow.eM11 = 2;
             Grow.eM22 = 1.5f;
             Grow.eDx = 10;
             Grow.eDy = 5;
             SetWorldTransform(Dc, &Grow);
             WithObject(Dc, CreatePen(PS_SOLID, 2, RGB(0, 0, 180)), [&] {
                 WithObject(Dc, CreateSolidBrush(RGB(250, 200, 0)), [&] {
                     Rectangle(Dc, 0, 0, 30, 20);
                     Ellipse(Dc, 35, 0, 70, 30);
                     Pie(Dc, 0, 30, 30, 60, 30, 45, 15, 30);
                 });
             });
             TRect R(35, 35, 60, 50);
             FillRect(Dc, &R, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
             XFORM Up;  // a quarter turn: text runs upwards from (140, 110)
             // x maps to y * eM21 + eDx and y to x * eM12 + eDy. A step of 10 along the text goes
             // from (140, 110) to (140, 100), which is up the screen.
             Up.eM11 = 0;
             Up.eM12 = -1;
             Up.eM21 = 1;
             Up.eM22 = 0;
             Up.eDx = 140;
             Up.eDy = 110;
             SetWorldTransform(Dc, &Up);
             WithObject(Dc, CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, QStringLiteral("Arial")), [&] {
                 TextOut(Dc, 0, 0, QStringLiteral("Obrót świata"));
             });
             // The transform must be the identity again before the DC may return to compatible
             // mode, so these two calls keep this order. The rectangle after them is in plain
             // pixels again.
             ModifyWorldTransform(Dc, nullptr, MWT_IDENTITY);
             SetGraphicsMode(Dc, GM_COMPATIBLE);
             Rectangle(Dc, 100, 5, 120, 25);
         }},
        {"regions, rectangles and pixels", [](HDC Dc) {
             TRect R(5, 5, 60, 40);
             HBRUSH Red = CreateSolidBrush(RGB(220, 0, 0));
             FillRect(Dc, &R, Red);
             TRect F(65, 5, 120, 40);
             FrameRect(Dc, &F, Red);
             HRGN Rg = CreateRoundRectRgn(5, 50, 80, 110, 20, 20);
             HBRUSH Hatch = CreateHatchBrush(HS_BDIAGONAL, RGB(0, 120, 0));
             FillRgn(Dc, Rg, Hatch);
             // The frame is 2 units wide on its upright sides and 3 high on the level ones, so
             // swapped arguments would show.
             FrameRgn(Dc, Rg, Red, 2, 3);
             SetROP2(Dc, R2_XORPEN);
             // Painted with XOR, cyan flips green and blue: the white gaps of the hatch turn red.
             WithObject(Dc, CreateSolidBrush(RGB(0, 255, 255)), [&] { PaintRgn(Dc, Rg); });
             SetROP2(Dc, R2_COPYPEN);
             HRGN E = CreateEllipticRgn(90, 50, 155, 115);
             InvertRgn(Dc, E);
             for (int I = 0; I < 30; ++I) SetPixel(Dc, 125 + I, 5 + I, RGB(I * 8, 0, 255 - I * 8));
             DeleteObject(Rg);
             DeleteObject(E);
             DeleteObject(Red);
             DeleteObject(Hatch);
         }},
        {"bit transfers", [](HDC Dc) {
             HDC Mem = CreateCompatibleDC(Dc);
             HBITMAP B = Checker(32, false);
             HGDIOBJ Old = SelectObject(Mem, B);
             BitBlt(Dc, 5, 5, 32, 32, Mem, 0, 0, SRCCOPY);
             StretchBlt(Dc, 45, 5, 64, 48, Mem, 4, 4, 24, 24, SRCCOPY);
             // A negative width mirrors the picture: it covers the 32 columns to the left of x =
             // 150.
             StretchBlt(Dc, 150, 5, -32, 32, Mem, 0, 0, 32, 32, SRCCOPY);
             WithObject(Dc, CreateSolidBrush(RGB(255, 0, 0)), [&] {
                 // The red brush matters to the next two calls but not to this one, which XORs the
                 // source with the destination. PATINVERT XORs the brush, turning white into cyan,
                 // and MERGECOPY ANDs source and brush, so 20A0F0 becomes 200000.
                 BitBlt(Dc, 5, 60, 32, 32, Mem, 0, 0, SRCINVERT);
                 PatBlt(Dc, 40, 60, 40, 30, PATINVERT);
                 BitBlt(Dc, 10, 70, 40, 40, Mem, 0, 0, MERGECOPY);
             });
             // The coloured bitmap leaves the memory DC here, so that it is free to be deleted at
             // the end.
             SelectObject(Mem, Old);
             HBITMAP Mono = Checker(16, true);
             SelectObject(Mem, Mono);
             // A one-bit source takes its colours from the destination DC: black squares come out
             // in the text colour and white ones in the background colour. Both must therefore be
             // set before the copy.
             SetTextColor(Dc, RGB(0, 0, 180));
             SetBkColor(Dc, RGB(255, 220, 0));
             BitBlt(Dc, 90, 70, 16, 16, Mem, 0, 0, SRCCOPY);
             TransparentBlt(Dc, 110, 70, 32, 32, Mem, 0, 0, 16, 16, RGB(255, 255, 255));
             SelectObject(Mem, Old);
             DeleteDC(Mem);
             DeleteObject(B);
             DeleteObject(Mono);
         }},
    };
    return D;
}

}  // namespace

TEST(EnhMetaFileRecord, PlaybackGivesThePixelsOfDrawingDirectly) {
    for (const TDrawing& D : Drawings()) {
        SCOPED_TRACE(D.Name);
        TImageDC Direct;
        D.Draw(Direct.Dc);
        // Direct.Dc serves here only as the reference device; the drawing goes to the recording
        // DC. Modes the drawing left in it do not affect the frame, which is worked out from
        // device capabilities.
        HENHMETAFILE E = Record(Direct.Dc, D.Draw);
        ASSERT_NE(E, nullptr);
        TImageDC Played;
        TRect R(0, 0, W, H);
        // The frame was stored in 0.01 mm and must turn back into exactly 160 x 120 pixels. Played
        // into that same rectangle, the picture is not scaled, so pixels can be compared one to
        // one.
        EXPECT_EQ(EnhMetaFileFramePixels(E->Header), R);
        ASSERT_TRUE(PlayEnhMetaFile(Played.Dc, E, &R));
        QPoint First;
        int N = Differences(Direct.Image, Played.Image, &First);
        EXPECT_EQ(N, 0) << "first at " << First.x() << "," << First.y();
        DeleteEnhMetaFile(E);
    }
}

// Compares curves more loosely than the other drawings: a pixel may move by one place but must
// keep its colour. The drawing has Béziers, a filled path and shapes under a rotation.
TEST(EnhMetaFileRecord, CurvesComeBackWithinAPixel) {
    auto Draw = [](HDC Dc) {
        TPoint B[] = {{10, 100}, {40, 0}, {120, 150}, {150, 20}};
        PolyBezier(Dc, B, 4);
        BeginPath(Dc);
        MoveToEx(Dc, 20, 20, nullptr);
        TPoint C[] = {{60, 0}, {100, 60}, {60, 90}};
        // The curve starts from the current point (20, 20), so three points are enough, and
        // CloseFigure draws the straight line back to it. StrokeAndFillPath needs the path ended
        // first.
        PolyBezierTo(Dc, C, 3);
        CloseFigure(Dc);
        EndPath(Dc);
        WithObject(Dc, CreateSolidBrush(RGB(0, 0, 255)), [&] { StrokeAndFillPath(Dc); });
        // Shapes a world transform turns: written as outlines through their samples.
        SetGraphicsMode(Dc, GM_ADVANCED);
        XFORM Turn;  // 30 degrees about (110, 80)
        // 0.5236 radians is 30 degrees. The ellipse's rightmost point (30, 0) goes to about (30 *
        // 0.866 + 110, 30 * 0.5 + 80) = (136, 95).
        Turn.eM11 = Turn.eM22 = float(std::cos(0.5236));
        Turn.eM12 = float(std::sin(0.5236));
        Turn.eM21 = -Turn.eM12;
        Turn.eDx = 110;
        Turn.eDy = 80;
        SetWorldTransform(Dc, &Turn);
        WithObject(Dc, CreateSolidBrush(RGB(0, 160, 0)), [&] {
            Ellipse(Dc, -30, -12, 30, 12);
            Pie(Dc, -20, -30, 20, 10, 20, -10, -20, -10);
        });
        ModifyWorldTransform(Dc, nullptr, MWT_IDENTITY);
        SetGraphicsMode(Dc, GM_COMPATIBLE);
    };
    TImageDC Direct;
    Draw(Direct.Dc);
    HENHMETAFILE E = Record(Direct.Dc, Draw);
    TImageDC Played;
    TRect R(0, 0, W, H);
    PlayEnhMetaFile(Played.Dc, E, &R);
    // Every drawn pixel of one image has a drawn pixel of the same colour within a pixel in the other.
    auto Near = [](const QImage& A, const QImage& B) {
        int Far = 0;
        for (int Y = 0; Y < A.height(); ++Y)
            for (int X = 0; X < A.width(); ++X) {
                QRgb C = A.pixel(X, Y) & 0xFFFFFF;
                if (C == 0xFFFFFF) continue;
                bool Found = false;
                for (int DY = -1; DY <= 1 && !Found; ++DY)
                    for (int DX = -1; DX <= 1 && !Found; ++DX)
                        Found = QRect(0, 0, A.width(), A.height()).contains(X + DX, Y + DY) && (B.pixel(X + DX, Y + DY) & 0xFFFFFF) == C;
                if (!Found) ++Far;
            }
        return Far;
    };
    EXPECT_EQ(Near(Direct.Image, Played.Image), 0);
    EXPECT_EQ(Near(Played.Image, Direct.Image), 0);
    // Two blank images would also match each other, so the two fills must really be there.
    EXPECT_GT(CountColour(Played.Image, 0x0000FF, QRect(0, 0, W, H)), 500);
    EXPECT_GT(CountColour(Played.Image, 0x00A000, QRect(0, 0, W, H)), 500);
    DeleteEnhMetaFile(E);
}

TEST(EnhMetaFileRecord, BoundsFrameDescriptionAndFile) {
    TImageDC Ref;
    QString File = TestTempFolder() + QStringLiteral("/recorded.emf");
    // With no frame given, the frame has to come from the bounds of what is drawn. The description
    // carries two strings, split by a zero character.
    HDC M = CreateEnhMetaFile(Ref.Dc, File, nullptr, QStringLiteral("Ardol C.O.") + QChar(0) + QStringLiteral("Test") + QChar(0) + QChar(0));
    EXPECT_EQ(GetDeviceCaps(M, LOGPIXELSX), GetDeviceCaps(Ref.Dc, LOGPIXELSX));
    EXPECT_EQ(GetDeviceCaps(M, HORZRES), GetDeviceCaps(Ref.Dc, HORZRES));
    Rectangle(M, 10, 20, 50, 60);
    IntersectClipRect(M, 0, 0, 100, 100);
    Rectangle(M, 90, 90, 300, 300);  // bounds stop at the clip
    HENHMETAFILE E = CloseEnhMetaFile(M);
    ASSERT_NE(E, nullptr);
    EXPECT_FALSE(IsGdiObject(M));
    ENHMETAHEADER H;
    GetEnhMetaFileHeader(E, sizeof(H), &H);
    // Bounds include their last pixel. The clip ends before 100, so the second rectangle reaches
    // 99, while the left and top come from the first one at (10, 20).
    EXPECT_EQ(H.rclBounds, TRect(10, 20, 99, 99));
    TRect FP = EnhMetaFileFramePixels(H);
    EXPECT_EQ(FP, TRect(10, 20, 99, 99));
    EXPECT_EQ(EnhMetaFileDescription(EnhMetaFileBits(E)), (QStringList{QStringLiteral("Ardol C.O."), QStringLiteral("Test")}));
    HENHMETAFILE FromFile = GetEnhMetaFile(File);
    ASSERT_NE(FromFile, nullptr);
    // The file must hold the same bytes as the metafile in memory, not merely an equivalent
    // picture.
    EXPECT_EQ(EnhMetaFileBits(FromFile), EnhMetaFileBits(E));
    DeleteEnhMetaFile(FromFile);
    DeleteEnhMetaFile(E);
    // Not a recording DC.
    EXPECT_EQ(CloseEnhMetaFile(Ref.Dc), nullptr);
    EXPECT_FALSE(IsEnhMetaFileDC(Ref.Dc));
    // An empty recording still makes a valid metafile.
    HENHMETAFILE Empty = CloseEnhMetaFile(CreateEnhMetaFile(nullptr, QString(), nullptr, QString()));
    ASSERT_NE(Empty, nullptr);
    EXPECT_EQ(CheckEnhMetaFile(EnhMetaFileBits(Empty)), QString());
    DeleteEnhMetaFile(Empty);
}

// Lines and polylines count with every point in the bounds (only their last point counted before, so a
// picture recorded without a frame got a frame far too small).
TEST(EnhMetaFileRecord, BoundsHoldEveryPointOfLinesAndPolylines) {
    TImageDC Ref;
    HDC M = CreateEnhMetaFile(Ref.Dc, QString(), nullptr, QString());
    MoveToEx(M, 10, 20, nullptr);
    LineTo(M, 60, 30);
    const TPoint P[] = {{5, 50}, {40, 80}, {30, 45}};
    Polyline(M, P, 3);
    HENHMETAFILE E = CloseEnhMetaFile(M);
    ASSERT_NE(E, nullptr);
    ENHMETAHEADER H;
    GetEnhMetaFileHeader(E, sizeof(H), &H);
    // Each edge comes from a different point: left 5 from the polyline's first, top 20 from the
    // move-to, right 60 from the line's end and bottom 80 from the polyline's middle point.
    // Leaving out any of them changes the rectangle.
    EXPECT_EQ(H.rclBounds, TRect(5, 20, 60, 80));
    EXPECT_EQ(EnhMetaFileFramePixels(H), TRect(5, 20, 60, 80));
    DeleteEnhMetaFile(E);
}

// ---- The class library's metafile and canvas ----

TEST(MetafileCanvas, DrawsIntoTheMetafileAndSavesBothKinds) {
    TMetafile Meta;
    Meta.SetWidth(W);
    Meta.SetHeight(H);
    {
        // The inner block ends the canvas before Meta is looked at, as its destruction is what
        // finishes the recording and hands it over. Meta's size is set beforehand because it is
        // the size the canvas records at.
        TMetafileCanvas C(&Meta, nullptr, QStringLiteral("Ardol C.O."), QString());
        C.Brush()->SetColor(clRed);
        C.Rectangle(10, 10, 70, 50);
        C.Font()->SetName(QStringLiteral("Arial"));
        C.TextOut(10, 60, QStringLiteral("Metafile"));
    }
    ASSERT_FALSE(Meta.Empty());
    EXPECT_EQ(Meta.Width(), W);
    EXPECT_EQ(Meta.Height(), H);
    EXPECT_EQ(Meta.CreatedBy(), QStringLiteral("Ardol C.O."));
    // Drawn through a canvas at its size.
    TBitmap B;
    B.SetSize(W, H);
    B.Canvas()->StretchDraw(TRect(0, 0, W, H), &Meta);
    QImage I = B.Image();
    // (40, 30) lies inside the red rectangle and (5, 5) outside it. The text is only counted as
    // black pixels in its area, since exact glyph shapes depend on the font found.
    EXPECT_EQ(I.pixel(40, 30) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(I.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_GT(CountColour(I, 0, QRect(10, 60, 60, 20)), 20);

    // EMF and placeable WMF files, read back with their kind.
    QString Emf = TestTempFolder() + QStringLiteral("/canvas.emf"), Wmf = TestTempFolder() + QStringLiteral("/canvas.wmf");
    Meta.SaveToFile(Emf);
    EXPECT_TRUE(Meta.Enhanced());
    // The extension decides the format, and saving also switches the kind that Enhanced reports.
    Meta.SaveToFile(Wmf);
    EXPECT_FALSE(Meta.Enhanced());
    QFile F(Wmf);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    QByteArray WB = F.readAll();
    // The key of a placeable file is stored low byte first, so D7 is the first byte and 9A the
    // fourth.
    EXPECT_EQ(uint8_t(WB[0]), 0xD7);
    EXPECT_EQ(uint8_t(WB[3]), 0x9A);
    TMetafile FromWmf;
    FromWmf.LoadFromFile(Wmf);
    EXPECT_FALSE(FromWmf.Enhanced());
    EXPECT_EQ(FromWmf.Inch(), 96);
    // The size passes through the file's own whole units, so one pixel of rounding is allowed.
    EXPECT_NEAR(FromWmf.Width(), W, 1);
    EXPECT_NEAR(FromWmf.Height(), H, 1);
    TBitmap B2;
    B2.SetSize(W, H);
    B2.Canvas()->StretchDraw(TRect(0, 0, W, H), &FromWmf);
    EXPECT_EQ(B2.Image().pixel(40, 30) & 0xFFFFFF, 0xFF0000u);
    TPicture P;
    P.LoadFromFile(Emf);
    ASSERT_NE(dynamic_cast<TMetafile*>(P.Graphic()), nullptr);
    EXPECT_EQ(P.Width(), W);

    // Damaged bytes: a clear error, the metafile kept as it was.
    QByteArray Bad = Meta.SaveToBytes();
    // Half of the data still begins like a proper metafile, so the loader has to notice the
    // missing rest. The text bytes further down fail on their very beginning instead.
    Bad.truncate(Bad.size() / 2);
    TMetafile Kept;
    Kept.Assign(&Meta);
    EXPECT_THROW(Kept.LoadFromBytes(Bad), EInvalidGraphic);
    EXPECT_FALSE(Kept.Empty());
    EXPECT_THROW(Kept.LoadFromBytes(QByteArray("not a metafile at all")), EInvalidGraphic);
}

// ---- Independent readers ----

namespace {

// Looks along the PATH and returns an empty string when the program is not found, which the
// callers take as the cue to skip.
QString Tool(const char* Name) { return QStandardPaths::findExecutable(QString::fromLatin1(Name)); }

// Succeeds only when the program ends by itself with exit code 0. A program that cannot start
// makes waitForFinished return false as well, so it counts as a failure. After a timeout the
// process is killed and waited for, so that it is gone before P is destroyed.
bool RunTool(const QString& Program, const QStringList& Args, int Msecs = 60000) {
    QProcess P;
    P.start(Program, Args);
    if (!P.waitForFinished(Msecs)) {
        P.kill();
        P.waitForFinished();
        return false;
    }
    return P.exitStatus() == QProcess::NormalExit && P.exitCode() == 0;
}

}  // namespace

TEST(MetafileReaders, Emf2SvgReadsWhatWeWrite) {
    QString Conv = Tool("emf2svg-conv");
    if (Conv.isEmpty()) SKIP_MISSING() << "emf2svg-conv is not installed (scripts/setup installs it)";
    TImageDC Ref;
    QString File = TestTempFolder() + QStringLiteral("/for-emf2svg.emf");
    HENHMETAFILE E = Record(Ref.Dc, [](HDC Dc) {
        WithObject(Dc, CreateSolidBrush(RGB(255, 0, 0)), [&] { Rectangle(Dc, 10, 10, 60, 40); });
        WithObject(Dc, CreatePen(PS_SOLID, 3, RGB(0, 0, 255)), [&] {
            MoveToEx(Dc, 10, 100, nullptr);
            LineTo(Dc, 150, 100);
        });
        TextOut(Dc, 70, 20, QStringLiteral("Rysunek"));
    }, File);
    ASSERT_NE(E, nullptr);
    // This frees the metafile in memory; the file on disk stays for the converter.
    DeleteEnhMetaFile(E);
    QString Svg = TestTempFolder() + QStringLiteral("/for-emf2svg.svg");
    ASSERT_TRUE(RunTool(Conv, {QStringLiteral("-i"), File, QStringLiteral("-o"), Svg}));
    QFile F(Svg);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    QString S = QString::fromUtf8(F.readAll());
    // Looking for both colours catches swapped red and blue channels. The case is ignored because
    // either way of writing hex digits is valid SVG.
    EXPECT_TRUE(S.contains(QStringLiteral("#FF0000"), Qt::CaseInsensitive)) << S.toStdString();
    EXPECT_TRUE(S.contains(QStringLiteral("#0000FF"), Qt::CaseInsensitive));
    EXPECT_TRUE(S.contains(QStringLiteral("Rysunek")));
}

// LibreOffice Draw opens our .emf and placeable .wmf files and renders them on a page (centred, at
// their frame's size): inside the picture's black border, the red rectangle fills the bottom-right
// quarter and the blue ellipse sits in the top-left one.
TEST(MetafileReaders, LibreOfficeDrawsWhatWeWrite) {
    QString Office = Tool("soffice");
    if (Office.isEmpty()) Office = Tool("libreoffice");
    if (Office.isEmpty()) SKIP_MISSING() << "LibreOffice is not installed (scripts/setup installs it)";
    TImageDC Ref;
    const QString Dir = TestTempFolder();
    QStringList Files;
    for (const char* Ext : {"emf", "wmf"}) {
        TMetafile M;
        M.SetWidth(W);
        M.SetHeight(H);
        {
            TMetafileCanvas C(&M, Ref.Dc);
            // The border is outlined without a filling. Then the pen is cleared and the brush made
            // solid, so the two shapes have no outline that would disturb the colours sampled
            // later.
            C.Brush()->SetStyle(bsClear);
            C.Rectangle(0, 0, W, H);  // the border: where the picture is on the page
            C.Pen()->SetStyle(psClear);
            C.Brush()->SetStyle(bsSolid);
            C.Brush()->SetColor(clRed);
            C.Rectangle(W / 2, H / 2, W, H);
            C.Brush()->SetColor(clBlue);
            C.Ellipse(10, 10, W / 2 - 10, H / 2 - 10);
        }
        // Both places marked %1 are replaced, giving picture-emf.emf and picture-wmf.wmf. The kind
        // is in the base name because the converter names its output after it, and equal names
        // would overwrite one another.
        Files << Dir + QStringLiteral("/picture-%1.%1").arg(QString::fromLatin1(Ext));
        M.SaveToFile(Files.back());
    }
    // One start of the office for both files, with a profile of its own.
    ASSERT_TRUE(RunTool(Office, QStringList{QStringLiteral("-env:UserInstallation=file://") + Dir + QStringLiteral("/profile"),
                                            QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("png"),
                                            QStringLiteral("--outdir"), Dir} + Files, 240000));
    for (const char* Ext : {"emf", "wmf"}) {
        SCOPED_TRACE(Ext);
        QImage Png(Dir + QStringLiteral("/picture-%1.png").arg(QString::fromLatin1(Ext)));
        ASSERT_FALSE(Png.isNull());
        Png = Png.convertToFormat(QImage::Format_RGB32);
        // The picture: the box of everything that is not white.
        QRect Box;
        // Adds each coloured pixel to the box. Box starts out null, so a blank page leaves it
        // empty and stops the test before the division below.
        for (int Y = 0; Y < Png.height(); ++Y)
            for (int X = 0; X < Png.width(); ++X)
                if ((Png.pixel(X, Y) & 0xFFFFFF) != 0xFFFFFF) Box |= QRect(X, Y, 1, 1);
        ASSERT_FALSE(Box.isEmpty());
        // The scale of the rendered page is not known, so only proportions are checked: 160 / 120
        // is 1.33, give or take 0.05.
        EXPECT_NEAR(double(Box.width()) / Box.height(), double(W) / H, 0.05);
        // Takes a position as a fraction of the box, which makes the checks independent of the
        // resolution. (0.25, 0.25) stands for (40, 30) in the picture, the ellipse's centre, and
        // (0.45, 0.45) for (72, 54), just past its right end at 70.
        auto At = [&](double FX, double FY) { return Png.pixel(Box.left() + int(FX * Box.width()), Box.top() + int(FY * Box.height())); };
        auto Is = [](QRgb C, int R, int G, int B) {
            return std::abs(qRed(C) - R) < 60 && std::abs(qGreen(C) - G) < 60 && std::abs(qBlue(C) - B) < 60;
        };
        EXPECT_TRUE(Is(At(0.75, 0.75), 255, 0, 0));
        EXPECT_TRUE(Is(At(0.55, 0.95), 255, 0, 0));
        EXPECT_TRUE(Is(At(0.25, 0.25), 0, 0, 255));
        EXPECT_TRUE(Is(At(0.75, 0.25), 255, 255, 255));
        EXPECT_TRUE(Is(At(0.25, 0.75), 255, 255, 255));
        EXPECT_TRUE(Is(At(0.45, 0.45), 255, 255, 255));  // the ellipse stops short of the middle
    }
}

// Pictures are walked record by record by their users (colouring, culling): lines come as move-to and
// line-to, polygons with 16-bit points, pens with their colour in EMR_CREATEPEN.
TEST(EnhMetaFileRecord, RecordKindsTheWalkersLookFor) {
    TImageDC Ref;
    HENHMETAFILE E = Record(Ref.Dc, [](HDC Dc) {
        WithObject(Dc, CreatePen(PS_SOLID, 0, RGB(1, 2, 3)), [&] {
            MoveToEx(Dc, 10, 10, nullptr);
            LineTo(Dc, 50, 20);
            TPoint T[] = {{0, 0}, {30, 0}, {15, 40}};
            Polygon(Dc, T, 3);
            // 40000 is above 32767, the largest 16-bit coordinate, so this polygon needs the wide
            // record. One such point is enough for the whole record.
            TPoint Far[] = {{0, 0}, {40000, 0}, {15, 40}};
            Polygon(Dc, Far, 3);
        });
        SetPixel(Dc, 5, 6, RGB(9, 8, 7));
    });
    std::vector<DWORD> Types;
    COLORREF PenColour = 0;
    std::vector<int> Line;
    // Only the records are walked and nothing is played, so no DC is needed. The callback returns
    // 1 to go on; 0 would end the walk early.
    EnumEnhMetaFile(nullptr, E, [&](HDC, HANDLETABLE*, const ENHMETARECORD* R, int, void*) {
        Types.push_back(R->iType);
        // The handle index, the style and the two halves of the width come first, so the colour is
        // the fifth value.
        if (R->iType == EMR_CREATEPEN) PenColour = R->dParm[4];
        if (R->iType == EMR_MOVETOEX || R->iType == EMR_LINETO) {
            Line.push_back(int(R->dParm[0]));
            Line.push_back(int(R->dParm[1]));
        }
        return 1;
    }, nullptr, nullptr);
    auto Count = [&](DWORD T) { return std::count(Types.begin(), Types.end(), T); };
    EXPECT_EQ(Count(EMR_MOVETOEX), 1);
    EXPECT_EQ(Count(EMR_LINETO), 1);
    // Holds x and y of the move followed by those of the line, which checks their order along with
    // the values.
    EXPECT_EQ(Line, (std::vector<int>{10, 10, 50, 20}));
    EXPECT_EQ(Count(EMR_POLYGON16), 1);
    EXPECT_EQ(Count(EMR_POLYGON), 1);  // a point past 16 bits keeps 32-bit points
    EXPECT_EQ(Count(EMR_SETPIXELV), 1);
    EXPECT_EQ(Count(EMR_CREATEPEN), 1);
    EXPECT_EQ(PenColour, RGB(1, 2, 3));
    DeleteEnhMetaFile(E);
}

// Coordinates are the DC's logical units with its mapping recorded, as GDI records them: a picture made
// in world units of 32000 with y up holds those units (the logical point of the device pixel drawn, so
// within a pixel's worth of units where units are finer than pixels).
TEST(EnhMetaFileRecord, LogicalUnitsWithTheMapping) {
    TImageDC Ref;
    auto Draw = [](HDC Dc) {
        SetMapMode(Dc, MM_ANISOTROPIC);
        SetWindowExtEx(Dc, 32000, 32000, nullptr);
        // 32000 units span 159 pixels across and 119 upwards, so both 0 and 32000 fall on pixels
        // of the image. The origin sits on the bottom row, 119, and the negative height makes y
        // grow upwards.
        SetViewportExtEx(Dc, W - 1, 1 - H, nullptr);
        SetViewportOrgEx(Dc, 0, H - 1, nullptr);
        MoveToEx(Dc, 1000, 2000, nullptr);
        LineTo(Dc, 16000, 30000);
        TPoint T[] = {{0, 0}, {8000, 0}, {4000, 8000}};
        Polygon(Dc, T, 3);
    };
    HENHMETAFILE E = Record(Ref.Dc, Draw);
    std::vector<int> Line, Poly, WindowExt;
    EnumEnhMetaFile(nullptr, E, [&](HDC, HANDLETABLE*, const ENHMETARECORD* R, int, void*) {
        if (R->iType == EMR_MOVETOEX || R->iType == EMR_LINETO) Line.insert(Line.end(), {int(R->dParm[0]), int(R->dParm[1])});
        if (R->iType == EMR_SETWINDOWEXTEX) WindowExt = {int(R->dParm[0]), int(R->dParm[1])};
        if (R->iType == EMR_POLYGON16) {
            // Four values of bounds and the point count come before the points. Each point is a
            // pair of 16-bit numbers, so there are twice as many numbers as points.
            const auto* P = reinterpret_cast<const int16_t*>(&R->dParm[5]);
            for (DWORD I = 0; I < R->dParm[4] * 2; ++I) Poly.push_back(P[I]);
        }
        return 1;
    }, nullptr, nullptr);
    EXPECT_EQ(WindowExt, (std::vector<int>{32000, 32000}));
    auto Near = [](const std::vector<int>& Got, const std::vector<int>& Want) {
        // One pixel upwards is worth 32000 / 119, about 269 units, and one across only about 201.
        // The larger one is used as the tolerance for both directions.
        const int Unit = 32000 / (H - 1) + 1;
        if (Got.size() != Want.size()) return false;
        for (size_t I = 0; I < Got.size(); ++I)
            if (std::abs(Got[I] - Want[I]) > Unit) return false;
        return true;
    };
    EXPECT_TRUE(Near(Line, {1000, 2000, 16000, 30000}));
    EXPECT_TRUE(Near(Poly, {0, 0, 8000, 0, 4000, 8000}));
    // And it plays back as drawn.
    TImageDC Direct, Played;
    Draw(Direct.Dc);
    TRect R(0, 0, W, H);
    PlayEnhMetaFile(Played.Dc, E, &R);
    EXPECT_EQ(Differences(Direct.Image, Played.Image), 0);
    DeleteEnhMetaFile(E);
}
