// The renderer: one-entity drawings rendered into a metafile and played into an image, checked by
// the pixels at places computed from their geometry; the metafile holds only the records the
// picture's coloured replay knows; the extents equal ezdxf's bounding box.
#include "TestSkips.h"
#include "CadTestSupport.h"
#include "TestSupport.h"

#include "cad/CadGeometry.h"
#include "cad/CadRender.h"
#include "cad/DxfDocument.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Graphics.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace {

// A drawing of the given BLOCKS and ENTITIES contents (tags as "code\nvalue\n" text) with the layers
// 0, OFF (off), FROZEN (frozen), GREEN (colour 3), WIDE (lineweight 2 mm), DASHY (linetype DASHED) and
// the linetype DASHED of 10 on, 5 off.
QByteArray Drawing(const std::string& Entities, const std::string& Blocks = {}, const std::string& Tables = {})
{
    // Adjacent literals join first, and the three arguments are spliced in between. Tables lands
    // after the last ENDTAB but inside the TABLES section, so it has to be whole tables from TABLE
    // to ENDTAB. All three must end in a newline, because the next piece starts with a bare group
    // code. A negative colour (62 = -1) is what switches layer OFF off, while bit 1 of group 70
    // freezes FROZEN. $LTSCALE is 1, so DASHED repeats every 15 drawing units.
    std::string D =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_1252\n9\n$LTSCALE\n40\n1.0\n"
        "0\nENDSEC\n"
        "0\nSECTION\n2\nTABLES\n"
        "0\nTABLE\n2\nLTYPE\n5\n5\n70\n3\n"
        "0\nLTYPE\n5\n14\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nBYBLOCK\n70\n0\n3\n\n72\n65\n73\n0\n40\n0.0\n"
        "0\nLTYPE\n5\n15\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nBYLAYER\n70\n0\n3\n\n72\n65\n73\n0\n40\n0.0\n"
        "0\nLTYPE\n5\n16\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nCONTINUOUS\n70\n0\n3\nSolid\n72\n65\n73\n0\n40\n0.0\n"
        "0\nLTYPE\n5\n17\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nDASHED\n70\n0\n3\n__ __\n72\n65\n73\n2\n40\n15.0\n49\n10.0\n74\n0\n49\n-5.0\n74\n0\n"
        "0\nENDTAB\n"
        "0\nTABLE\n2\nLAYER\n5\n2\n70\n6\n"
        "0\nLAYER\n5\n10\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n"
        "0\nLAYER\n5\n20\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\nOFF\n70\n0\n62\n-1\n6\nCONTINUOUS\n"
        "0\nLAYER\n5\n21\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\nFROZEN\n70\n1\n62\n1\n6\nCONTINUOUS\n"
        "0\nLAYER\n5\n22\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\nGREEN\n70\n0\n62\n3\n6\nCONTINUOUS\n"
        "0\nLAYER\n5\n23\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\nWIDE\n70\n0\n62\n5\n6\nCONTINUOUS\n370\n200\n"
        "0\nLAYER\n5\n24\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\nDASHY\n70\n0\n62\n1\n6\nDASHED\n"
        "0\nENDTAB\n"
        "0\nTABLE\n2\nSTYLE\n5\n3\n70\n1\n"
        "0\nSTYLE\n5\n11\n100\nAcDbSymbolTableRecord\n100\nAcDbTextStyleTableRecord\n2\nSTANDARD\n70\n0\n40\n0.0\n41\n1.0\n50\n0.0\n71\n0\n42\n2.5\n3\narial.ttf\n4\n\n"
        "0\nENDTAB\n" + Tables +
        "0\nENDSEC\n"
        "0\nSECTION\n2\nBLOCKS\n" + Blocks + "0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n" + Entities + "0\nENDSEC\n0\nEOF\n";
    return QByteArray::fromStdString(D);
}

// Builds one BLOCK to ENDBLK run for the Blocks argument of Drawing. The base point is always 0,0,
// so an INSERT's own point is where the block's origin lands and places can be worked out by hand.
// Flags go into group 70: the tests pass 1 for the anonymous *D1 and 4 for an external reference,
// whose file name is Path.
std::string Block(const std::string& Name, const std::string& Entities, int Flags = 0, const std::string& Path = {})
{
    // Entities may be empty, as for an external reference, but otherwise must end in a newline,
    // since ENDBLK follows directly.
    return "0\nBLOCK\n8\n0\n2\n" + Name + "\n70\n" + std::to_string(Flags) + "\n10\n0.0\n20\n0.0\n30\n0.0\n3\n" + Name
           + "\n1\n" + Path + "\n" + Entities + "0\nENDBLK\n8\n0\n";
}

// Opaque ARGB values: Near and Count set the alpha byte on each pixel before comparing, so a
// colour added here needs 0xFF on top or it will never match.
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Red = 0xFFFF0000, Green = 0xFF00FF00, Blue = 0xFF0000FF, Black = 0xFF000000;

// World (0, 0)-(100, 100) onto a 201 x 201 picture: two pixels a unit, y up.
constexpr int Pixels = 201;
// Records the drawing into a metafile and plays that into an image, so a pixel test covers the
// recording and the replay together. LineWeightScale is in logical units per 0.01 mm. Xref is
// asked for the drawing behind an external reference, and Emf, when given, receives the metafile's
// bytes for tests that look at its records.
QImage Render(const TDxfDocument& Doc, double LineWeightScale = 0,
              const std::function<const TDxfDocument*(const QString&)>& Xref = {}, QByteArray* Emf = nullptr)
{
    InitializeGraphics();
    // The box is fixed and not taken from the drawing's extents; otherwise a lone line would be
    // scaled to fill the picture and the world places in the tests would no longer map to known
    // pixels.
    TCadBox Box;
    Box.Add({0, 0});
    Box.Add({100, 100});
    HENHMETAFILE M = RenderCadToMetafile(Doc, Box, Pixels, Pixels, 2001, 2001, LineWeightScale, Xref);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns an
    // image. The failure is recorded here and the white picture goes back to the caller further
    // down.
    EXPECT_NE(M, nullptr);
    // 201 pixels and not 200: the world edge 0 falls on pixel 0 and 100 on pixel 200, so both
    // edges are inside the image.
    QImage Image(Pixels, Pixels, QImage::Format_RGB32);
    Image.fill(White);
    if (!M) return Image;
    // Copied while the handle is still open; it is deleted before the function returns.
    if (Emf) *Emf = EnhMetaFileBits(M);
    TImageTarget Target(&Image);
    HDC Dc = CreateTargetDC(&Target);
    const TRect Rect(0, 0, Pixels, Pixels);
    PlayEnhMetaFile(Dc, M, &Rect);
    // The device context draws into Image through Target, so it is deleted first, before the
    // metafile and before Image is handed back.
    DeleteDC(Dc);
    DeleteEnhMetaFile(M);
    return Image;
}

// The pixels near the world point (within one pixel either way).
std::set<QRgb> Near(const QImage& Image, double X, double Y)
{
    // A set, so a place on a thin line yields both the line's colour and white. A place wholly
    // outside the image yields an empty set, for which Shows and Blank are both false.
    std::set<QRgb> Colors;
    // Two pixels a unit with y turned over: the world point (50, 10) becomes pixel (100, 180), and
    // 21.72, 21.72 rounds to (43, 157). The pixel of margin around it absorbs that rounding.
    const int Px = int(std::lround(X * 2)), Py = int(std::lround((100 - Y) * 2));
    for (int Dy = -1; Dy <= 1; ++Dy)
        for (int Dx = -1; Dx <= 1; ++Dx)
            if (Image.valid(Px + Dx, Py + Dy)) Colors.insert(Image.pixel(Px + Dx, Py + Dy) | 0xFF000000);
    return Colors;
}

// Shows is content with one matching pixel out of the nine, whereas Blank needs all of them white.
// A place listed as blank must therefore keep more than a pixel, half a unit, away from anything
// drawn.
bool Shows(const QImage& Image, double X, double Y, QRgb Color) { return Near(Image, X, Y).count(Color) > 0; }
bool Blank(const QImage& Image, double X, double Y) { return Near(Image, X, Y) == std::set<QRgb>{White}; }

// Counts exact matches over the whole picture; a pixel blended with its background would count for
// neither colour.
int Count(const QImage& Image, QRgb Color)
{
    int N = 0;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X) N += (Image.pixel(X, Y) | 0xFF000000) == Color;
    return N;
}

// Extra replaces the default layer and colour and is not added to them: "8\nGREEN\n" leaves out
// group 62, which makes the line take its layer's colour. Within a block, 62 = 0 asks for the
// colour of the INSERT.
std::string Line(double X1, double Y1, double X2, double Y2, const std::string& Extra = "8\n0\n62\n1\n")
{
    return "0\nLINE\n" + Extra + "10\n" + std::to_string(X1) + "\n20\n" + std::to_string(Y1) + "\n30\n0.0\n11\n"
           + std::to_string(X2) + "\n21\n" + std::to_string(Y2) + "\n31\n0.0\n";
}

// Name does more than label a failure. It becomes the parameter part of the test's name, so names
// must still differ once their punctuation is replaced by underscores, and the comparison with
// ezdxf picks the cases it leaves out by words found in it.
struct TPixelCase {
    const char* Name;
    std::string Entities;
    std::string Blocks;
    std::vector<std::tuple<double, double, QRgb>> On;   // world places that show the colour
    std::vector<std::pair<double, double>> Off;          // world places left white
    std::string Tables = {};                             // more tables (block records, dimension styles)
};

// A square 20..80 with an island 40..60 hatched by the pattern lines given (groups 78 on).
std::string PatternHatch(const std::string& Lines)
{
    // Lines starts with group 78, the number of pattern lines. Each line then gives its angle
    // (53), base point (43, 44), offset to the next parallel (45, 46) and number of dashes (79)
    // followed by their lengths (49), where a negative length is a gap. The square and the island
    // are two boundary paths, matching the 2 in group 91.
    return "0\nHATCH\n100\nAcDbEntity\n8\n0\n62\n1\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n2\nUSER\n70\n0\n71\n0\n91\n2\n"
           "92\n2\n72\n0\n73\n1\n93\n4\n10\n20\n20\n20\n10\n80\n20\n20\n10\n80\n20\n80\n10\n20\n20\n80\n97\n0\n"
           "92\n2\n72\n0\n73\n1\n93\n4\n10\n40\n20\n40\n10\n60\n20\n40\n10\n60\n20\n60\n10\n40\n20\n60\n97\n0\n"
           "75\n0\n76\n0\n52\n0\n41\n1\n77\n0\n" + Lines + "47\n1\n98\n0\n";
}

// The table is read in three places: the pixel test, the test of the metafile's record kinds and
// the comparison with ezdxf. The record test joins the Entities of all cases into one drawing
// without their Blocks and Tables, so a new case that relies on a block needs that block added
// there as well. A new vector is built on each call, so a caller that keeps pointers into it must
// keep the vector.
std::vector<TPixelCase> PixelCases()
{
    const std::string Square = "10\n20\n20\n20\n10\n80\n20\n20\n10\n80\n20\n80\n10\n20\n20\n80\n";
    // Where the less obvious places come from: a bulge of 1 is a half circle running
    // counterclockwise, here of radius 40 about (50, 50), so it passes (50, 10) and 50 - 40 * cos
    // 45° = 21.72. The spline is one quadratic piece whose middle is a quarter, a half and a
    // quarter of its control points: y = 2.5 + 45 + 2.5 = 50. DASHED draws 0 to 10 and skips 10 to
    // 15, which puts 12.5 and 27.5 in gaps. The mirrored STICK, 10 long at scale -2, runs from 50
    // to 30.
    return {
        {"line", Line(10, 10, 90, 10), {}, {{50, 10, Red}, {12, 10, Red}, {88, 10, Red}}, {{50, 20}, {95, 10}}},
        {"point", "0\nPOINT\n8\n0\n62\n3\n10\n50\n20\n50\n30\n0\n", {}, {{50, 50, Green}}, {{55, 50}}},
        {"lwpolyline with a bulge",
         "0\nLWPOLYLINE\n100\nAcDbEntity\n8\n0\n62\n5\n100\nAcDbPolyline\n90\n2\n70\n0\n10\n10\n20\n50\n42\n1.0\n10\n90\n20\n50\n", {},
         {{50, 10, Blue}, {10, 50, Blue}, {90, 50, Blue}, {21.72, 21.72, Blue}}, {{50, 90}, {50, 50}}},
        {"closed polyline of vertices",
         "0\nPOLYLINE\n8\n0\n62\n1\n66\n1\n70\n1\n10\n0\n20\n0\n"
         "0\nVERTEX\n8\n0\n10\n20\n20\n20\n0\nVERTEX\n8\n0\n10\n80\n20\n20\n0\nVERTEX\n8\n0\n10\n80\n20\n80\n"
         "0\nSEQEND\n8\n0\n",
         {}, {{50, 20, Red}, {80, 50, Red}, {50, 50, Red}}, {{30, 70}, {50, 80}}},
        {"circle", "0\nCIRCLE\n8\n0\n62\n5\n10\n50\n20\n50\n40\n40\n", {},
         {{90, 50, Blue}, {50, 90, Blue}, {10, 50, Blue}, {50, 10, Blue}, {78.28, 78.28, Blue}}, {{50, 50}}},
        {"arc", "0\nARC\n8\n0\n62\n5\n10\n50\n20\n50\n40\n40\n50\n0\n51\n90\n", {},
         {{90, 50, Blue}, {50, 90, Blue}, {78.28, 78.28, Blue}}, {{10, 50}, {50, 10}, {21.72, 21.72}}},
        {"arc whose start and end angles are equal is a full circle",
         "0\nARC\n8\n0\n62\n5\n10\n50\n20\n50\n40\n40\n50\n30\n51\n30\n", {},
         {{90, 50, Blue}, {50, 90, Blue}, {10, 50, Blue}, {50, 10, Blue}, {84.64, 70, Blue}, {21.72, 21.72, Blue}},
         {{50, 50}}},
        {"arc of angles far past a turn ends", "0\nARC\n8\n0\n62\n5\n10\n50\n20\n50\n40\n40\n50\n1e300\n51\n-1e300\n",
         {}, {}, {{50, 50}}},
        {"ellipse", "0\nELLIPSE\n8\n0\n62\n1\n10\n50\n20\n50\n11\n40\n21\n0\n40\n0.5\n41\n0\n42\n6.283185307179586\n", {},
         {{90, 50, Red}, {50, 70, Red}, {10, 50, Red}, {50, 30, Red}}, {{50, 90}, {50, 50}}},
        {"spline", "0\nSPLINE\n100\nAcDbEntity\n8\n0\n62\n1\n100\nAcDbSpline\n70\n8\n71\n2\n72\n6\n73\n3\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n"
                   "10\n10\n20\n10\n10\n50\n20\n90\n10\n90\n20\n10\n", {},
         {{50, 50, Red}, {10, 10, Red}, {90, 10, Red}}, {{50, 90}, {50, 20}}},
        {"solid", "0\nSOLID\n8\n0\n62\n1\n" + Square.substr(0, 0) +
                  "10\n20\n20\n20\n11\n80\n21\n20\n12\n20\n22\n80\n13\n80\n23\n80\n", {},
         {{50, 50, Red}, {25, 75, Red}, {75, 25, Red}}, {{10, 50}, {90, 50}}},
        {"trace", "0\nTRACE\n8\n0\n62\n3\n10\n20\n20\n20\n11\n80\n21\n20\n12\n20\n22\n80\n13\n80\n23\n80\n", {},
         {{50, 50, Green}}, {{10, 50}}},
        {"3dface without its second edge",
         "0\n3DFACE\n8\n0\n62\n1\n10\n20\n20\n20\n11\n80\n21\n20\n12\n80\n22\n80\n13\n20\n23\n80\n70\n2\n", {},
         {{50, 20, Red}, {50, 80, Red}, {20, 50, Red}}, {{80, 50}, {50, 50}}},
        {"solid hatch with an island",
         "0\nHATCH\n100\nAcDbEntity\n8\n0\n62\n1\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n2\nSOLID\n70\n1\n71\n0\n91\n2\n"
         "92\n2\n72\n0\n73\n1\n93\n4\n10\n20\n20\n20\n10\n80\n20\n20\n10\n80\n20\n80\n10\n20\n20\n80\n97\n0\n"
         "92\n16\n93\n4\n72\n1\n10\n40\n20\n40\n11\n60\n21\n40\n72\n1\n10\n60\n20\n40\n11\n60\n21\n60\n"
         "72\n1\n10\n60\n20\n60\n11\n40\n21\n60\n72\n1\n10\n40\n20\n60\n11\n40\n21\n40\n97\n0\n"
         "75\n0\n76\n1\n98\n0\n", {},
         {{30, 30, Red}, {70, 70, Red}, {40, 50, Red}}, {{50, 50}, {10, 10}}},
        {"hatch with an arc edge",
         "0\nHATCH\n100\nAcDbEntity\n8\n0\n62\n3\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n2\nSOLID\n70\n1\n71\n0\n91\n1\n"
         "92\n1\n93\n2\n72\n2\n10\n50\n20\n50\n40\n30\n50\n0\n51\n180\n73\n1\n72\n1\n10\n20\n20\n50\n11\n80\n21\n50\n97\n0\n"
         "75\n0\n76\n1\n98\n0\n", {},
         {{50, 65, Green}, {50, 78, Green}}, {{50, 40}, {50, 85}}},
        {"pattern hatch has no fill",
         "0\nHATCH\n100\nAcDbEntity\n8\n0\n62\n1\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n2\nANSI31\n70\n0\n71\n0\n91\n1\n"
         "92\n2\n72\n0\n73\n1\n93\n4\n10\n20\n20\n20\n10\n80\n20\n20\n10\n80\n20\n80\n10\n20\n20\n80\n97\n0\n"
         "75\n0\n76\n1\n", {}, {}, {{50, 50}, {20, 20}}},
        {"insert mirrored", "0\nINSERT\n8\n0\n62\n1\n2\nSTICK\n10\n50\n20\n50\n41\n-2\n42\n1\n",
         Block("STICK", Line(0, 0, 10, 0, "8\n0\n62\n0\n")), {{40, 50, Red}, {32, 50, Red}}, {{60, 50}, {50, 60}}},
        {"insert nested and turned", "0\nINSERT\n8\n0\n62\n5\n2\nOUTER\n10\n50\n20\n20\n50\n90\n",
         Block("STICK", Line(0, 0, 10, 0, "8\n0\n62\n0\n"))
             + Block("OUTER", "0\nINSERT\n8\n0\n62\n0\n2\nSTICK\n10\n0\n20\n0\n41\n3\n42\n3\n"),
         {{50, 35, Blue}, {50, 48, Blue}}, {{65, 20}, {50, 10}}},
        {"insert with an attribute",
         "0\nINSERT\n8\n0\n66\n1\n2\nSTICK\n10\n0\n20\n0\n"
         "0\nATTRIB\n8\n0\n62\n1\n10\n40\n20\n40\n40\n20\n1\nI\n2\nTAG\n70\n0\n"
         "0\nATTRIB\n8\n0\n62\n1\n10\n10\n20\n80\n40\n20\n1\nI\n2\nHIDDEN\n70\n1\n0\nSEQEND\n8\n0\n",
         Block("STICK", Line(0, 0, 10, 0, "8\n0\n62\n3\n")), {{5, 0.5, Green}, {44, 50, Red}}, {{14, 88}}},
        {"dimension through its block", "0\nDIMENSION\n8\n0\n62\n1\n2\n*D1\n10\n0\n20\n0\n70\n32\n",
         Block("*D1", Line(10, 30, 90, 30, "8\n0\n62\n0\n") + Line(10, 20, 10, 40, "8\n0\n62\n3\n"), 1),
         {{50, 30, Red}, {10, 25, Green}}, {{50, 50}}},
        {"leader", "0\nLEADER\n100\nAcDbEntity\n8\n0\n62\n1\n100\nAcDbLeader\n76\n3\n10\n10\n20\n10\n10\n50\n20\n50\n10\n90\n20\n50\n", {},
         {{30, 30, Red}, {70, 50, Red}}, {{30, 50}}},
        {"xline and ray are left out",
         "0\nXLINE\n8\n0\n62\n1\n10\n50\n20\n50\n11\n1\n21\n0\n0\nRAY\n8\n0\n62\n1\n10\n50\n20\n20\n11\n0\n21\n1\n", {},
         {}, {{50, 50}, {10, 50}, {50, 70}}},
        {"layer off and frozen", Line(10, 50, 90, 50, "8\nOFF\n62\n1\n") + Line(10, 30, 90, 30, "8\nFROZEN\n62\n1\n"),
         {}, {}, {{50, 50}, {50, 30}}},
        {"bylayer colour", Line(10, 50, 90, 50, "8\nGREEN\n"), {}, {{50, 50, Green}}, {}},
        {"true colour", Line(10, 50, 90, 50, "8\n0\n62\n1\n420\n255\n"), {}, {{50, 50, Blue}}, {}},
        {"aci 7 on paper is black", Line(10, 50, 90, 50, "8\n0\n"), {}, {{50, 50, Black}}, {}},
        {"byblock colour from the insert", "0\nINSERT\n8\n0\n62\n3\n2\nSTICK\n10\n50\n20\n50\n41\n2\n42\n2\n",
         Block("STICK", Line(0, 0, 10, 0, "8\n0\n62\n0\n")), {{60, 50, Green}}, {}},
        {"block on a frozen layer", "0\nINSERT\n8\nFROZEN\n2\nSTICK\n10\n50\n20\n50\n",
         Block("STICK", Line(0, 0, 10, 0, "8\nGREEN\n")), {}, {{55, 50}}},
        {"block on an off layer keeps what has a layer of its own",
         "0\nINSERT\n8\nOFF\n2\nPAIR\n10\n0\n20\n0\n",
         Block("PAIR", Line(10, 50, 90, 50, "8\nGREEN\n") + Line(10, 30, 90, 30, "8\n0\n62\n1\n")),
         {{50, 50, Green}}, {{50, 30}}},
        {"linetype dashes", Line(0, 50, 100, 50, "8\nDASHY\n"), {},
         {{5, 50, Red}, {20, 50, Red}, {35, 50, Red}}, {{12.5, 50}, {27.5, 50}}},
        {"pattern hatch lines clipped by the island",
         PatternHatch("78\n1\n53\n0\n43\n0\n44\n5\n45\n0\n46\n10\n79\n0\n"), {},
         {{30, 25, Red}, {70, 75, Red}, {30, 45, Red}, {70, 55, Red}, {21, 35, Red}}, {{30, 30}, {50, 45}, {50, 55}, {10, 25}, {90, 25}}},
        {"pattern hatch of dashed lines at 90 degrees",
         PatternHatch("78\n1\n53\n90\n43\n25\n44\n20\n45\n-10\n46\n0\n79\n2\n49\n5\n49\n-5\n"), {},
         {{25, 22.5, Red}, {35, 32.5, Red}, {75, 72.5, Red}}, {{25, 27.5}, {30, 22.5}, {45, 52.5}, {85, 22.5}}},
        {"leader arrowhead of its own size",
         "0\nLEADER\n100\nAcDbEntity\n8\n0\n62\n1\n100\nAcDbLeader\n3\nSTANDARD\n71\n1\n76\n2\n"
         "10\n10\n20\n10\n10\n90\n20\n10\n1001\nACAD\n1000\nDSTYLE\n1002\n{\n1070\n41\n1040\n12\n1002\n}\n", {},
         // 12 long, 2 wide on either side at its base: filled off the line near the tip, not past it.
         {{10, 10, Red}, {19, 11.2, Red}, {19, 8.8, Red}, {50, 10, Red}}, {{8, 10}, {30, 12}, {19, 14}}},
        {"leader without its arrowhead",
         "0\nLEADER\n100\nAcDbEntity\n8\n0\n62\n1\n100\nAcDbLeader\n71\n0\n76\n2\n"
         "10\n10\n20\n10\n10\n90\n20\n10\n1001\nACAD\n1000\nDSTYLE\n1002\n{\n1070\n41\n1040\n12\n1002\n}\n", {},
         {{50, 10, Red}}, {{19, 11.5}, {19, 8.5}}},
        {"leader arrow block of its dimension style",
         "0\nLEADER\n100\nAcDbEntity\n8\n0\n62\n5\n100\nAcDbLeader\n3\nBIG\n76\n2\n10\n80\n20\n20\n10\n80\n20\n80\n",
         // The block's ring of radius 0.5 left of its tip, ten times the size: a circle of 5 at (80, 25).
         Block("RING", "0\nCIRCLE\n8\n0\n62\n0\n10\n-0.5\n20\n0\n40\n0.5\n"),
         {{80, 30, Blue}, {75, 25, Blue}, {85, 25, Blue}, {80, 50, Blue}}, {{78, 25}, {82, 25}},
         "0\nTABLE\n2\nBLOCK_RECORD\n5\n1\n70\n1\n0\nBLOCK_RECORD\n5\n3A\n100\nAcDbSymbolTableRecord\n100\n"
         "AcDbBlockTableRecord\n2\nRING\n0\nENDTAB\n"
         "0\nTABLE\n2\nDIMSTYLE\n5\nA\n70\n1\n0\nDIMSTYLE\n105\n3B\n100\nAcDbSymbolTableRecord\n100\n"
         "AcDbDimStyleTableRecord\n2\nBIG\n70\n0\n40\n2\n41\n5\n341\n3A\n0\nENDTAB\n"},
    };
}

// The metafile's records counted by kind; a record shorter than its header fails the test.
std::map<uint32_t, int> RecordKinds(const QByteArray& Emf)
{
    // Walks the metafile record by record. Each one opens with its kind and its length in bytes,
    // both 32 bits, and the length includes those eight bytes, so adding it leads to the next
    // record.
    std::map<uint32_t, int> Kinds;
    for (qsizetype At = 0; At + 8 <= Emf.size();) {
        // Copied out with memcpy, since a byte array gives no promise of alignment for a 32-bit
        // read.
        uint32_t Type, Size;
        memcpy(&Type, Emf.constData() + At, 4);
        memcpy(&Size, Emf.constData() + At + 4, 4);
        ++Kinds[Type];
        // A length of 0 would leave At where it is and loop forever, so the walk stops here after
        // failing the test.
        if (Size < 8) {
            ADD_FAILURE() << "a record of " << Size << " bytes";
            break;
        }
        At += Size;
    }
    return Kinds;
}

class CadRender : public ::testing::TestWithParam<TPixelCase> {};

} // namespace

// Runs once for each entry of PixelCases. Some entries have no coloured places at all: they show
// that something is not drawn, or, for the arc with angles of 1e300, that the rendering comes to
// an end.
TEST_P(CadRender, PixelsAtTheirPlaces)
{
    const TPixelCase& C = GetParam();
    const auto Doc = TDxfDocument::Read(Drawing(C.Entities, C.Blocks, C.Tables));
    const QImage Image = Render(*Doc);
    for (const auto& [X, Y, Color] : C.On)
        EXPECT_TRUE(Shows(Image, X, Y, Color)) << C.Name << " at " << X << ", " << Y;
    for (const auto& [X, Y] : C.Off) EXPECT_TRUE(Blank(Image, X, Y)) << C.Name << " at " << X << ", " << Y;
}

INSTANTIATE_TEST_SUITE_P(Entities, CadRender, ::testing::ValuesIn(PixelCases()),
                         [](const auto& Info) {
                             std::string N = Info.param.Name;
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name, while the cases are named in plain words with
                             // blanks. The cast matters because isalnum is undefined for negative
                             // char values.
                             for (char& Ch : N)
                                 if (!std::isalnum(static_cast<unsigned char>(Ch))) Ch = '_';
                             return N;
                         });

TEST(CadRenderText, TextAndMTextAreFilledGlyphs)
{
    // "I" of height 40 at (40, 20): its stem lies within the cap height, nothing above or below.
    const auto Doc = TDxfDocument::Read(Drawing(
        "0\nTEXT\n8\n0\n62\n1\n10\n40\n20\n20\n40\n40\n1\nI\n"
        "0\nMTEXT\n8\n0\n62\n5\n10\n10\n20\n95\n40\n10\n71\n1\n1\n{\\fArial|b0;H}\\PH\n"));
    // Both texts share one picture and are told apart by colour alone, red for the TEXT and blue
    // for the MTEXT, so each scan below can ignore the other's pixels.
    const QImage Image = Render(*Doc);
    int InStem = 0, Outside = 0;
    for (int Py = 0; Py < Pixels; ++Py)
        for (int Px = 0; Px < Pixels; ++Px) {
            if ((Image.pixel(Px, Py) | 0xFF000000) != Red) continue;
            // The reverse of the mapping in Near: pixel (100, 118) is the world point (50, 41).
            // The bounds that follow allow one unit around the glyph, whose baseline is 20 and
            // whose top is 20 + 40 = 60.
            const double X = Px / 2.0, Y = 100 - Py / 2.0;
            if (X >= 39 && X <= 55 && Y >= 19 && Y <= 61) ++InStem;
            else ++Outside;
        }
    EXPECT_GT(InStem, 200);
    EXPECT_EQ(Outside, 0);
    // The MTEXT: two lines of "H" under the top-left attachment point, 10 high and 16.7 apart.
    int Top = 0, Second = 0, Elsewhere = 0;
    for (int Py = 0; Py < Pixels; ++Py)
        for (int Px = 0; Px < Pixels; ++Px) {
            if ((Image.pixel(Px, Py) | 0xFF000000) != Blue) continue;
            const double X = Px / 2.0, Y = 100 - Py / 2.0;
            // The column is tested first, so a pixel at the right height but beside the letters
            // still counts as misplaced. The first line spans 85 to 95; the second lies 16.7
            // lower, from 68.3 to 78.3, and each band adds about a unit on either side.
            if (X < 9 || X > 22) ++Elsewhere;
            else if (Y <= 96 && Y >= 84) ++Top;
            else if (Y <= 79.5 && Y >= 67.5) ++Second;
            else ++Elsewhere;
        }
    EXPECT_GT(Top, 40);
    EXPECT_GT(Second, 40);
    EXPECT_EQ(Elsewhere, 0);
}

TEST(CadRenderText, ExternalReferenceDrawnFromItsDrawing)
{
    // Held here for the whole test, because the callback hands the renderer a bare pointer to it.
    // Its line, 10 long, is inserted at x = 20 with scale 4 and so reaches from 20 to 60, which is
    // why 40 and 58 must be green.
    const auto Other = TDxfDocument::Read(Drawing(Line(0, 0, 10, 0, "8\n0\n62\n3\n")));
    const auto Doc = TDxfDocument::Read(Drawing("0\nINSERT\n8\n0\n2\nREF\n10\n20\n20\n50\n41\n4\n42\n4\n",
                                                Block("REF", "", 4, "other.dxf")));
    QString Asked;
    const QImage Image = Render(*Doc, 0, [&](const QString& Path) {
        Asked = Path;
        return Other.get();
    });
    // The callback gets the path exactly as the block's group 1 holds it; finding the file is left
    // to the caller.
    EXPECT_EQ(Asked, "other.dxf");
    EXPECT_TRUE(Shows(Image, 40, 50, Green));
    EXPECT_TRUE(Shows(Image, 58, 50, Green));
    // Without the referenced drawing nothing is drawn, and nothing fails.
    EXPECT_EQ(Count(Render(*Doc, 0, [](const QString&) { return nullptr; }), Green), 0);
}

TEST(CadRenderText, LineweightsWidenPens)
{
    const auto Doc = TDxfDocument::Read(Drawing(Line(10, 50, 90, 50, "8\nWIDE\n")));
    // 2 mm at 0.5 logical units per 0.01 mm: 100 logical units, ten pixels.
    const int Thin = Count(Render(*Doc, 0), Blue);
    // The line is 80 units long, about 160 pixels. One pixel wide it gives some 160 blue pixels,
    // and ten pixels wide some 1600, so the factor of 8 leaves room for differences at the ends
    // and edges.
    const int Wide = Count(Render(*Doc, 0.5), Blue);
    EXPECT_GT(Thin, 150);
    EXPECT_GT(Wide, Thin * 8);
}

TEST(CadRenderText, MetafileHoldsOnlyTheRecordsTheColouredReplayKnows)
{
    // Puts the entities of all pixel cases into one drawing, so a single metafile exercises the
    // kinds of entity the table covers. Where they fall does not matter, since only the records
    // are looked at and the image is dropped.
    std::string All;
    for (const TPixelCase& C : PixelCases()) All += C.Entities;
    All += "0\nTEXT\n8\n0\n62\n1\n10\n40\n20\n20\n40\n10\n1\nAbc\n";
    const auto Doc = TDxfDocument::Read(Drawing(All, Block("STICK", Line(0, 0, 10, 0, "8\n0\n62\n0\n"))
                                                         + Block("OUTER", "0\nINSERT\n8\n0\n2\nSTICK\n10\n0\n20\n0\n")
                                                         + Block("*D1", Line(10, 30, 90, 30), 1)
                                                         + Block("PAIR", Line(10, 50, 90, 50, "8\nGREEN\n"))));
    QByteArray Emf;
    // A lineweight scale above zero, so that widened pens pass through the recorder too.
    Render(*Doc, 0.05, {}, &Emf);
    ASSERT_GT(Emf.size(), 100);
    const std::set<uint32_t> Allowed{EMR_HEADER,        EMR_EOF,          EMR_SETMAPMODE,     EMR_SETWINDOWEXTEX,
                                     EMR_SETWINDOWORGEX, EMR_SETVIEWPORTEXTEX, EMR_SETVIEWPORTORGEX,
                                     EMR_SETPOLYFILLMODE, EMR_CREATEPEN,   EMR_CREATEBRUSHINDIRECT, EMR_SELECTOBJECT,
                                     EMR_DELETEOBJECT,   EMR_MOVETOEX,     EMR_LINETO,         EMR_POLYGON16,
                                     EMR_SETPIXELV,
                                     // The recorder's statement that no clip region is set.
                                     EMR_EXTSELECTCLIPRGN};
    const std::map<uint32_t, int> Kinds = RecordKinds(Emf);
    for (const auto& [Type, N] : Kinds) EXPECT_TRUE(Allowed.count(Type)) << "record kind " << Type << " x" << N;
    // The check above would also pass for a metafile that drew nothing. Requiring pens, lines,
    // polygons, single pixels and brushes proves that the drawing really reached the recorder.
    for (uint32_t Needed : {EMR_CREATEPEN, EMR_LINETO, EMR_POLYGON16, EMR_SETPIXELV, EMR_CREATEBRUSHINDIRECT})
        EXPECT_GT(Kinds.count(Needed), 0u) << Needed;
}

// Fills reaching far past the picture are cut to it and recorded as 16-bit polygons (a SOLID at the
// limits of a double among them), their edges keeping their direction.
TEST(CadRenderText, FarFillsAreCutToThePictureAsSixteenBitPolygons)
{
    // The corners are finite, but the width between them, 2e308, is beyond the largest double
    // (about 1.8e308) and becomes infinite. Cutting code that subtracts one corner from the other
    // would end in infinities or NaN.
    const std::string Far = "0\nSOLID\n8\n0\n62\n3\n10\n-1e308\n20\n-1e308\n11\n1e308\n21\n-1e308\n12\n-1e308\n22\n1e308\n"
                            "13\n1e308\n23\n1e308\n";
    // A triangle from 20..80 at the bottom to an apex far above: its sides stay upright.
    const std::string Tall = "0\nSOLID\n8\n0\n62\n1\n10\n20\n20\n20\n11\n80\n21\n20\n12\n50\n22\n1e300\n";
    struct TCase {
        const char* Name;
        std::string Entities;
        std::vector<std::tuple<double, double, QRgb>> On;
        std::vector<std::pair<double, double>> Off;
    };
    // The left side of the tall triangle goes from (20, 20) to (50, 1e300), so at y = 95 it has
    // moved by 30 * 75 / 1e300, practically nothing: 25 must be inside and 15 outside. Merely
    // clamping the apex to the picture's top would slant the sides and leave (25, 95) white.
    const TCase Cases[] = {
        {"everything", Far, {{50, 50, Green}, {2, 2, Green}, {98, 98, Green}}, {}},
        {"upright sides", Tall, {{25, 95, Red}, {75, 95, Red}, {50, 21, Red}}, {{15, 95}, {85, 95}, {50, 15}}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        QByteArray Emf;
        const QImage Image = Render(*TDxfDocument::Read(Drawing(C.Entities)), 0, {}, &Emf);
        for (const auto& [X, Y, Color] : C.On) EXPECT_TRUE(Shows(Image, X, Y, Color)) << X << ", " << Y;
        for (const auto& [X, Y] : C.Off) EXPECT_TRUE(Blank(Image, X, Y)) << X << ", " << Y;
        // Not const, because operator[] is used below to get 0 for a kind that does not occur.
        std::map<uint32_t, int> Kinds = RecordKinds(Emf);
        EXPECT_EQ(Kinds[EMR_POLYGON16], 1);
        EXPECT_EQ(Kinds[EMR_POLYGON], 0);
    }
}

// Blocks that insert blocks many times over: the work is bounded by what is drawn, not by the copies.
// Each drawing is walked for its extents and for a picture 2000 units across, counting the entities and
// inserts visited and the points drawn.
TEST(CadRenderText, NestedInsertsCostWhatTheyDraw)
{
    // More takes further tags of the INSERT, here the columns, rows and spacings of an array.
    // Nothing is scaled or turned, so the extents can be added up by hand.
    auto Insert = [](const std::string& Name, double X, double Y, const std::string& More = {}) {
        return "0\nINSERT\n8\n0\n2\n" + Name + "\n10\n" + std::to_string(X) + "\n20\n" + std::to_string(Y) + "\n" + More;
    };
    // Blocks B1 .. B27, each inserting the one below twice (at 0 and at Step(k)), B0 a line (0,0)-(Leaf,Leaf).
    auto Tree = [&](double Leaf, const std::function<double(int)>& Step) {
        // Each level doubles the one below, so B27 stands for 2^27 = 134,217,728 lines although
        // the file holds only 54 inserts within its blocks. Visiting each copy would go far beyond
        // the bounds checked below.
        std::string Blocks = Block("B0", Line(0, 0, Leaf, Leaf));
        for (int K = 1; K <= 27; ++K) {
            const std::string Below = "B" + std::to_string(K - 1);
            Blocks += Block("B" + std::to_string(K), Insert(Below, 0, 0) + Insert(Below, Step(K), 0));
        }
        return Blocks;
    };
    // 100 columns by 100 rows, 200 apart: 10,000 copies, the last one starting at 99 * 200 =
    // 19800. Adding the line's 100 gives the 19900 expected as the upper extents.
    const std::string Array100 = "70\n100\n71\n100\n44\n200\n45\n200\n";
    struct TCase {
        const char* Name;
        std::string Entities, Blocks;
        TCadBox Extents;
    };
    // Side by side, the steps 2 + 4 + ... + 2^27 add up to 2^28 - 2, and the leaf of 1 makes 2^28
    // - 1. A unit apart, 27 steps of 1 and a leaf of 100 make 127. For the blocks that insert
    // themselves or each other, the expected extents are those of a single array: the repeated
    // insert adds nothing.
    const TCase Cases[] = {
        {"copies side by side", Insert("B27", 0, 0), Tree(1, [](int K) { return std::ldexp(1.0, K); }),
         {0, 0, std::ldexp(1.0, 28) - 1, 1, false}},
        {"copies on top of each other", Insert("B27", 0, 0), Tree(1, [](int) { return 0.0; }), {0, 0, 1, 1, false}},
        {"copies a unit apart", Insert("B27", 0, 0), Tree(100, [](int) { return 1.0; }), {0, 0, 127, 100, false}},
        {"a self-insert inside an insert array", Insert("A", 0, 0, Array100),
         Block("A", Line(0, 0, 100, 100) + Insert("A", 0, 0, Array100)), {0, 0, 19800 + 100, 19800 + 100, false}},
        {"two blocks inserting each other in arrays", Insert("A", 0, 0),
         Block("A", Line(0, 0, 100, 100) + Insert("B", 0, 0, Array100))
             + Block("B", Line(0, 0, 100, 100) + Insert("A", 0, 0, Array100)),
         {0, 0, 19800 + 100, 19800 + 100, false}},
    };
    // Counts the calls and draws nothing, which gives the number of pieces that reach a sink apart
    // from the walker's own statistics.
    class TCount : public ICadSink {
    public:
        void Polyline(std::span<const TCadPoint>, bool, const TCadStyle&) override { ++Calls; }
        void Fill(std::span<const std::vector<TCadPoint>>, const TCadStyle&) override { ++Calls; }
        void Dot(TCadPoint, const TCadStyle&) override { ++Calls; }
        int64_t Calls = 0;
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const auto Doc = TDxfDocument::Read(Drawing(C.Entities, C.Blocks));
        TCadWalkStats Stats;
        TCadWalkOptions Options;
        Options.Stats = &Stats;
        const TCadBox Box = CadExtents(*Doc, Options);
        ASSERT_FALSE(Box.Empty);
        EXPECT_NEAR(Box.MinX, C.Extents.MinX, 1e-6);
        EXPECT_NEAR(Box.MinY, C.Extents.MinY, 1e-6);
        EXPECT_NEAR(Box.MaxX, C.Extents.MaxX, 1e-6);
        EXPECT_NEAR(Box.MaxY, C.Extents.MaxY, 1e-6);
        EXPECT_LE(Stats.Visits, 100000);
        // Cleared so that the second walk is measured alone; Options still points to this same
        // object.
        Stats = {};
        // One pixel of a picture 2000 across. For the copies side by side this is about 134,218
        // units, so a whole B16, which is 131,071 wide, is already smaller than a pixel and need
        // not be opened.
        Options.Tolerance = std::max(Box.MaxX - Box.MinX, Box.MaxY - Box.MinY) / 2000;
        TCount Sink;
        WalkCad(*Doc, Sink, Options);
        EXPECT_LE(Stats.Visits, 100000);
        EXPECT_LE(Stats.Points, 100000);
        EXPECT_LE(Sink.Calls, 50000);
        // Guards the upper bounds above: a walker that skipped everything would meet them as well.
        EXPECT_GT(Sink.Calls, 0);
    }
}

TEST(CadRenderText, ExtentsEqualEzdxfsBoundingBox)
{
    if (!EzdxfAvailable()) SKIP_MISSING() << "ezdxf (python3-ezdxf) is not installed";
    // Text is measured by ezdxf's own font metrics, so the text cases are not compared here; nor is the
    // arc of equal angles, which ezdxf 0.18 takes for an empty one (AutoCAD draws a full circle), nor the
    // arc whose angles lie far past a turn.
    std::vector<const TPixelCase*> Cases;
    // Must outlive Cases, which holds pointers into it.
    const auto All = PixelCases();
    const QString Folder = TestTempFolder();
    QStringList Files;
    for (const TPixelCase& C : All) {
        const std::string N = C.Name;
        // Matched anywhere in the name, so a new case whose name contains one of these words is
        // silently left out of the comparison.
        if (N.find("attribute") != std::string::npos || N.find("off") != std::string::npos
            || N.find("frozen") != std::string::npos || N.find("pattern") != std::string::npos
            || N.find("xline") != std::string::npos || N.find("angles are equal") != std::string::npos
            || N.find("far past") != std::string::npos)
            continue;
        // Numbered files, because the case names contain blanks and the script's output is split
        // at blanks. The folder's path is printed too and must be free of blanks for the same
        // reason. Files and Cases grow together, so one index serves both.
        const QString File = QDir(Folder).filePath(QString::number(Files.size()) + ".dxf");
        WriteAll(File, Drawing(C.Entities, C.Blocks, C.Tables));
        Files << File;
        Cases.push_back(&C);
    }
    QString Error;
    // Prints one line per file, in the order given: the path and the four extents. A file that
    // cannot be read also gets its line, with "failed" as the second field, so one bad drawing
    // neither ends the run nor shifts the lines after it.
    const QByteArray Out = RunPython(
        "import sys, ezdxf\nfrom ezdxf import bbox, recover\n"
        "for f in sys.argv[1:]:\n"
        "    try:\n"
        "        d, auditor = recover.readfile(f)\n"
        "    except Exception as e:\n"
        "        print(f, 'failed', type(e).__name__, str(e).replace(' ', '_'), 0, 0)\n"
        "        continue\n"
        "    b = bbox.extents(d.modelspace(), fast=False)\n"
        "    print(f, b.extmin.x, b.extmin.y, b.extmax.x, b.extmax.y)\n",
        Files, &Error);
    const QList<QByteArray> Lines = Out.trimmed().split('\n');
    // Checked before the loop, which pairs lines with cases by index; Python's error text is shown
    // if the script stopped early.
    ASSERT_EQ(Lines.size(), Files.size()) << Out.constData() << Error.toStdString();
    for (qsizetype I = 0; I < Lines.size(); ++I) {
        const QList<QByteArray> F = Lines[I].split(' ');
        if (F.size() > 1 && F[1] == "failed") {
            ADD_FAILURE() << Cases[size_t(I)]->Name << ": " << Lines[I].constData();
            continue;
        }
        ASSERT_EQ(F.size(), 5) << Lines[I].constData();
        const auto Doc = TDxfDocument::Read(ReadAll(QString::fromUtf8(F[0])));
        const TCadBox Box = CadExtents(*Doc);
        ASSERT_FALSE(Box.Empty) << Cases[size_t(I)]->Name;
        // A tolerance of one unit, in drawings that mostly span 100: the comparison catches a
        // missing or misplaced part, not small differences in how a curve is measured.
        EXPECT_NEAR(Box.MinX, F[1].toDouble(), 1.0) << Cases[size_t(I)]->Name;
        EXPECT_NEAR(Box.MinY, F[2].toDouble(), 1.0) << Cases[size_t(I)]->Name;
        EXPECT_NEAR(Box.MaxX, F[3].toDouble(), 1.0) << Cases[size_t(I)]->Name;
        EXPECT_NEAR(Box.MaxY, F[4].toDouble(), 1.0) << Cases[size_t(I)]->Name;
    }
}

TEST(CadRenderText, ExtentsLeaveOutHiddenAndEndlessEntities)
{
    // The hidden lines reach much further than the visible one from (10, 10) to (20, 20), so if
    // either were counted, the box would grow by hundreds of units.
    const auto Doc = TDxfDocument::Read(Drawing(
        Line(10, 10, 20, 20) + Line(-500, -500, 500, 500, "8\nOFF\n") + Line(-400, 0, 400, 0, "8\nFROZEN\n")
        + "0\nXLINE\n8\n0\n10\n50\n20\n50\n11\n1\n21\n0\n"));
    const TCadBox Box = CadExtents(*Doc);
    EXPECT_DOUBLE_EQ(Box.MinX, 10);
    EXPECT_DOUBLE_EQ(Box.MinY, 10);
    EXPECT_DOUBLE_EQ(Box.MaxX, 20);
    EXPECT_DOUBLE_EQ(Box.MaxY, 20);
    // With only an endless line there is nothing to measure and the box stays empty, so callers
    // have to look at Empty before using its corners.
    EXPECT_TRUE(CadExtents(*TDxfDocument::Read(Drawing("0\nXLINE\n8\n0\n10\n50\n20\n50\n11\n1\n21\n0\n"))).Empty);
}

TEST(CadRenderText, AciColours)
{
    // Results are 0xRRGGBB. Colour 7 is the one that depends on the background: black by default,
    // as on paper, or the second argument when given. From 10 on, the tens digit moves the hue (20
    // and 30 raise green to 3F and 7F), an odd number is the paler variant (11 has 7F in green and
    // blue), and the last digit darkens it down to 19. 250 to 255 are greys.
    EXPECT_EQ(AciToRgb(1), 0xFF0000u);
    EXPECT_EQ(AciToRgb(7), 0x000000u);
    EXPECT_EQ(AciToRgb(7, 0xFFFFFF), 0xFFFFFFu);
    EXPECT_EQ(AciToRgb(8), 0x808080u);
    EXPECT_EQ(AciToRgb(10), 0xFF0000u);
    EXPECT_EQ(AciToRgb(11), 0xFF7F7Fu);
    EXPECT_EQ(AciToRgb(19), 0x4C2626u);
    EXPECT_EQ(AciToRgb(20), 0xFF3F00u);
    EXPECT_EQ(AciToRgb(30), 0xFF7F00u);
    EXPECT_EQ(AciToRgb(250), 0x333333u);
    EXPECT_EQ(AciToRgb(255), 0xFFFFFFu);
}

TEST(CadRenderText, MTextWrapsAtItsReferenceWidth)
{
    // "H H H" 10 high in a width of 25: "H H" (24 wide) on the first line, "H" on the second.
    const auto Doc = TDxfDocument::Read(
        Drawing("0\nMTEXT\n8\n0\n62\n5\n10\n10\n20\n95\n40\n10\n41\n25\n71\n1\n1\nH H H\n"));
    const QImage Image = Render(*Doc);
    int First = 0, Second = 0, PastWidth = 0;
    for (int Py = 0; Py < Pixels; ++Py)
        for (int Px = 0; Px < Pixels; ++Px) {
            if ((Image.pixel(Px, Py) | 0xFF000000) != Blue) continue;
            const double X = Px / 2.0, Y = 100 - Py / 2.0;
            // The text starts at x = 10 and may be 25 wide, so it ends by 35; one more unit is
            // allowed before a pixel counts as past the width.
            if (X > 36) ++PastWidth;
            else if (Y <= 96 && Y >= 84) ++First;
            else if (Y <= 79.5 && Y >= 67.5) ++Second;
        }
    // Twice the bound of the second line, since two letters stand here and one there.
    EXPECT_GT(First, 80);
    EXPECT_GT(Second, 40);
    EXPECT_EQ(PastWidth, 0);
}

TEST(CadRenderText, MTextFormatsShowAsAReaderSeesThem)
{
    // Three lines under the top-left corner (10, 95): a red "H" 10 high; a green one 20 high, its
    // baseline 5/3 of 20 lower (51.7); a blue underlined one 10 high on 35, the underline 2 below.
    // Then a stack "1/2" 20 high by layer colour (green, though the entity is red) on the baseline
    // 10: "1" above the bar at 20, "2" below it, each 70% high.
    const auto Doc = TDxfDocument::Read(Drawing(
        "0\nMTEXT\n8\n0\n62\n7\n10\n10\n20\n95\n40\n10\n71\n1\n1\n{\\C1;H}\\P{\\H20;\\C3;H}\\P{\\L\\C5;H}\n"
        "0\nMTEXT\n8\nGREEN\n62\n1\n10\n50\n20\n30\n40\n20\n71\n1\n1\n\\C256;\\S1/2;\n"));
    const QImage Image = Render(*Doc);
    // Counted by label; a label that no pixel reached reads as 0 in the checks below and fails
    // them.
    std::map<std::string, int> In;
    int Elsewhere = 0;
    for (int Py = 0; Py < Pixels; ++Py)
        for (int Px = 0; Px < Pixels; ++Px) {
            // Any colour other than white has to match a region exactly. Black, the first entity's
            // own colour, would mean that a colour code in the text was ignored, and it ends up in
            // Elsewhere.
            const QRgb C = Image.pixel(Px, Py) | 0xFF000000;
            if (C == White) continue;
            const double X = Px / 2.0, Y = 100 - Py / 2.0;
            auto Within = [&](double X0, double X1, double Y0, double Y1) { return X >= X0 && X <= X1 && Y >= Y0 && Y <= Y1; };
            // The first match wins, and some regions share an edge: a blue pixel at exactly y = 34
            // counts for the letter, not the underline, and a green one at 21 for the upper digit,
            // not the bar.
            if (C == Red && Within(9, 21, 84, 96)) ++In["red H"];
            else if (C == Green && Within(9, 31, 50.5, 73)) ++In["big green H"];
            else if (C == Blue && Within(9, 21, 34, 46)) ++In["blue H"];
            else if (C == Blue && Within(9, 21, 32, 34)) ++In["underline"];
            else if (C == Green && Within(49, 63, 21, 37)) ++In["stack top"];
            else if (C == Green && Within(49, 63, 19, 21)) ++In["stack bar"];
            else if (C == Green && Within(49, 63, 3, 19)) ++In["stack bottom"];
            else ++Elsewhere;
        }
    EXPECT_GT(In["red H"], 40);
    // Twice the height covers four times the area, and three quarters of that is required: with
    // 100 red pixels the product is 4 * 100 * 3 / 4 = 300. Multiplying before dividing keeps the
    // integer arithmetic exact.
    EXPECT_GT(In["big green H"], 4 * In["red H"] * 3 / 4);
    EXPECT_GT(In["blue H"], 40);
    EXPECT_GT(In["underline"], 12);
    EXPECT_GT(In["stack top"], 30);
    EXPECT_GT(In["stack bar"], 18);
    EXPECT_GT(In["stack bottom"], 30);
    EXPECT_EQ(Elsewhere, 0);
}
