// The library's operations: handles open and close, calls on a wrong handle fail with their error, input
// is told apart by content, extents and drawing follow the layers, layer edits go through the model,
// unchanged drawings save byte for byte, an edited DWG is never written over a .dwg target, and opening
// from memory agrees with opening the file.
#include "CadMixedDrawing.h"
#include "TestSkips.h"
#include "CadSamples.h"
#include "CadTestSupport.h"
#include "TestSupport.h"

#include "cad/CadLibrary.h"
#include "cad/DwgHelper.h"
#include "cad/DwgWriter.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Metafiles.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <iostream>
#include <thread>

namespace {

// Layers 0, RED (colour 1), BLUE (colour 5, plot off, 0.50 mm), OFF (off); a red diagonal on RED from
// (0, 0) to (100, 100) and a blue one on BLUE from (0, 100) to (100, 0).
QByteArray Fixture(const std::string& Header = "9\n$INSUNITS\n70\n6\n", const std::string& Blocks = {},
                   const std::string& Extra = {})
{
    auto Layer = [](const char* Handle, const char* Name, const char* Color, const std::string& More = {}) {
        return std::string("0\nLAYER\n5\n") + Handle + "\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\n"
               + Name + "\n70\n0\n62\n" + Color + "\n6\nCONTINUOUS\n" + More;
    };
    auto Line = [](const char* Layer, double X1, double Y1, double X2, double Y2) {
        return std::string("0\nLINE\n8\n") + Layer + "\n10\n" + std::to_string(X1) + "\n20\n" + std::to_string(Y1)
               + "\n30\n0.0\n11\n" + std::to_string(X2) + "\n21\n" + std::to_string(Y2) + "\n31\n0.0\n";
    };
    const std::string D =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_1250\n" + Header + "0\nENDSEC\n"
        "0\nSECTION\n2\nTABLES\n"
        "0\nTABLE\n2\nLTYPE\n5\n5\n70\n1\n"
        "0\nLTYPE\n5\n16\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nCONTINUOUS\n70\n0\n3\nSolid\n72\n65\n73\n0\n40\n0.0\n"
        "0\nENDTAB\n"
        "0\nTABLE\n2\nLAYER\n5\n2\n70\n4\n"
        + Layer("10", "0", "7") + Layer("20", "RED", "1") + Layer("21", "BLUE", "5", "290\n0\n370\n50\n")
        + Layer("22", "OFF", "-3") +
        "0\nENDTAB\n0\nENDSEC\n"
        "0\nSECTION\n2\nBLOCKS\n" + Blocks + "0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n" + Line("RED", 0, 0, 100, 100) + Line("BLUE", 0, 100, 100, 0) + Extra
        + "0\nENDSEC\n0\nEOF\n";
    return QByteArray::fromStdString(D);
}

// Errors come back as zero results unless a test turns exceptions on; this puts them back off.
struct TErrorsAsExceptions {
    explicit TErrorsAsExceptions(bool On) { VIPErrorAsException(On ? -1 : 0); }
    ~TErrorsAsExceptions() { VIPErrorAsException(0); }
};

// The number of the error a call raises with exceptions on; 0 when it raises none.
int ErrorOf(const std::function<void()>& Call, QString* Text = nullptr)
{
    TErrorsAsExceptions On(true);
    try {
        Call();
    } catch (const EDxfError& E) {
        if (Text) *Text = E.Message();
        return E.Number();
    }
    return 0;
}

TVIPHandle OpenMemory(const QByteArray& Bytes, int W = 32000, int H = 32000)
{
    int Version = 0;
    return VIPReadMemory(Bytes, W, H, 1, Version);
}

std::vector<TVIPLayerRecord> LayerList(TVIPHandle H)
{
    std::vector<TVIPLayerRecord> List;
    TVIPLayerRecord R;
    for (int Rc = VIPGetFirstLayer(H, R); Rc == 0; Rc = VIPGetNextLayer(H, R)) List.push_back(R);
    return List;
}

std::string Describe(const std::vector<TVIPLayerRecord>& List)
{
    std::string S;
    for (const TVIPLayerRecord& R : List)
        S += R.Name.toStdString() + ":" + std::to_string(R.Color) + "," + std::to_string(R.Printable) + ","
             + std::to_string(R.LineWeight) + ";";
    return S;
}

// The picture's metafile made through the library as the picture makes it: a world of 2001 x 2001 units
// (opened as 2002) onto 201 x 201 pixels, y up; played into an image.
constexpr int Pixels = 201;
QImage Draw(TVIPHandle H)
{
    InitializeGraphics();
    TMetafile Size;
    Size.SetWidth(Pixels);
    Size.SetHeight(Pixels);
    const TRect Frame(0, 0, Size.MMWidth(), Size.MMHeight());
    HDC Dc = CreateEnhMetaFile(nullptr, QString(), &Frame, QString());
    SetMapMode(Dc, MM_ANISOTROPIC);
    SetViewportExtEx(Dc, Pixels - 1, 1 - Pixels, nullptr);
    SetWindowExtEx(Dc, 2001, 2001, nullptr);
    SetViewportOrgEx(Dc, 0, Pixels - 1, nullptr);
    SetPolyFillMode(Dc, WINDING);
    VIPSetPenColor(7, 0);
    EXPECT_EQ(VIPRegen(H), 1);
    EXPECT_EQ(VIPDraw(H, Dc, TRect(-32000, -32000, 32000, 32000), 0), 1);
    HENHMETAFILE M = CloseEnhMetaFile(Dc);
    QImage Image(Pixels, Pixels, QImage::Format_RGB32);
    Image.fill(0xFFFFFFFF);
    TImageTarget Target(&Image);
    HDC Out = CreateTargetDC(&Target);
    const TRect Rect(0, 0, Pixels, Pixels);
    PlayEnhMetaFile(Out, M, &Rect);
    DeleteDC(Out);
    DeleteEnhMetaFile(M);
    return Image;
}

// Whether a pixel of the colour lies within one pixel of the world point (world 0..100 on 0..200 pixels).
bool Shows(const QImage& Image, double X, double Y, QRgb Color)
{
    const int Px = int(std::lround(X * 2)), Py = int(std::lround((100 - Y) * 2));
    for (int Dy = -1; Dy <= 1; ++Dy)
        for (int Dx = -1; Dx <= 1; ++Dx)
            if (Image.valid(Px + Dx, Py + Dy) && (Image.pixel(Px + Dx, Py + Dy) | 0xFF000000) == Color) return true;
    return false;
}

constexpr QRgb Red = 0xFFFF0000, Blue = 0xFF0000FF;

bool DwgReaderInstalled()
{
    return QFileInfo::exists(DwgHelperFolder() + "/node_modules/@mlightcad/libredwg-web/package.json");
}

} // namespace

TEST(CadLibrary, HandlesOpenAndClose)
{
    QTemporaryDir Dir;
    const QString File = Dir.filePath("a.dxf");
    WriteAll(File, Fixture());
    const int Before = VIPOpenDrawings();
    int V1 = 0, V2 = 0, V3 = 0;
    const TVIPHandle A = VIPReadFile(File, 32000, 32000, 1, V1);
    const TVIPHandle B = VIPReadMemory(Fixture(), 32000, 32000, 1, V2);
    const TVIPHandle C = VIPCreateDrawing(32000, 32000, 1, 7, -1);
    EXPECT_NE(A, 0);
    EXPECT_NE(B, 0);
    EXPECT_NE(C, 0);
    EXPECT_NE(A, B);
    EXPECT_NE(B, C);
    EXPECT_EQ(V1, 7);   // AC1015
    EXPECT_EQ(V2, 7);
    EXPECT_EQ(VIPOpenDrawings(), Before + 3);
    VIPClose(A);
    VIPClose(A);   // a second close does nothing
    VIPClose(0);
    EXPECT_EQ(VIPOpenDrawings(), Before + 2);
    // A handle closed is not given again.
    const TVIPHandle D = VIPReadFile(File, 32000, 32000, 1, V3);
    EXPECT_NE(D, A);
    for (TVIPHandle H : {B, C, D}) VIPClose(H);
    EXPECT_EQ(VIPOpenDrawings(), Before);
}

TEST(CadLibrary, CallsOnAWrongHandleFail)
{
    const TVIPHandle Closed = OpenMemory(Fixture());
    VIPClose(Closed);
    QTemporaryDir Dir;
    const QString Target = Dir.filePath("t.dxf");
    struct TCase {
        const char* Name;
        std::function<int(TVIPHandle)> Call;
        int Failed;
    };
    double X = 0;
    QByteArray Bytes;
    TVIPLayerRecord Rec;
    TVIPPosition Pos;
    const std::vector<TCase> Cases{
        {"SaveFile", [&](TVIPHandle H) { return VIPSaveFile(H, Target, 7); }, 0},
        {"SaveMemory", [&](TVIPHandle H) { return VIPSaveMemory(H, Bytes, "DWG", 7); }, 0},
        {"Regen", [](TVIPHandle H) { return VIPRegen(H); }, 0},
        {"GetExtentsRect", [&](TVIPHandle H) { return VIPGetExtentsRect(H, X, X, X, X); }, 0},
        {"SetLwDisplay", [](TVIPHandle H) { return VIPSetLwDisplay(H, -1); }, 0},
        {"SetModelSpaceLineWeightScale", [](TVIPHandle H) { return VIPSetModelSpaceLineWeightScale(H, 2.0); }, 0},
        {"Draw", [](TVIPHandle H) { return VIPDraw(H, nullptr, TRect(), 0); }, 0},
        {"GetFirstLayer", [&](TVIPHandle H) { return VIPGetFirstLayer(H, Rec); }, 1},
        {"GetNextLayer", [&](TVIPHandle H) { return VIPGetNextLayer(H, Rec); }, 1},
        {"FindLayerByName", [&](TVIPHandle H) { return int(VIPFindLayerByName(H, "0", Pos)); }, 0},
        {"SeekLayer", [&](TVIPHandle H) { return VIPSeekLayer(H, {vtLayers, 0}, Rec); }, 0},
        {"ReplaceLayer", [&](TVIPHandle H) { return VIPReplaceLayer(H, Rec); }, 0},
        {"GetUnits", [](TVIPHandle H) { return VIPGetUnits(H); }, 255},
        {"Line", [](TVIPHandle H) { return VIPLine(H, {0, 0, 0}, {1, 1, 0}); }, 0},
        {"AddLayer", [](TVIPHandle H) { return VIPAddLayer(H, "X", 1, "CONTINUOUS", -3); }, 0},
    };
    for (const TCase& C : Cases)
        for (TVIPHandle H : {TVIPHandle(0), Closed, TVIPHandle(-5)}) {
            SCOPED_TRACE(std::string(C.Name) + " on " + std::to_string(H));
            EXPECT_EQ(C.Call(H), C.Failed);
            QString Text;
            EXPECT_EQ(ErrorOf([&] { C.Call(H); }, &Text), ceNoDrawing);
            EXPECT_EQ(Text, "Rysunek nie jest otwarty.");
        }
    EXPECT_FALSE(QFileInfo::exists(Target));
}

TEST(CadLibrary, InputIsToldApartByContent)
{
    QTemporaryDir Dir;
    // A DXF named .dwg opens as DXF; bytes that are neither fail with their own number.
    WriteAll(Dir.filePath("named.dwg"), Fixture());
    int Version = 0;
    const TVIPHandle H = VIPReadFile(Dir.filePath("named.dwg"), 32000, 32000, 1, Version);
    EXPECT_NE(H, 0);
    EXPECT_EQ(Version, 7);
    VIPClose(H);

    WriteAll(Dir.filePath("text.dwg"), "plain text, no drawing\n");
    struct TCase {
        const char* Name;
        std::function<TVIPHandle()> Open;
        int Error;
    };
    const std::vector<TCase> Cases{
        {"text file", [&] { return VIPReadFile(Dir.filePath("text.dwg"), 32000, 32000, 1, Version); }, ceNotDrawing},
        {"missing file", [&] { return VIPReadFile(Dir.filePath("none.dxf"), 32000, 32000, 1, Version); }, ceOpenFile},
        {"empty memory", [] { return OpenMemory(QByteArray()); }, ceNotDrawing},
        {"damaged DXF", [] { return OpenMemory("0\nSECTION\n2\nHEADER\nX\n"); }, ceDamaged},
        {"binary DXF", [] { return OpenMemory(QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22)); }, ceBinaryDxf},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const int Open = VIPOpenDrawings();
        EXPECT_EQ(C.Open(), 0);
        EXPECT_EQ(ErrorOf([&] { C.Open(); }), C.Error);
        EXPECT_EQ(VIPOpenDrawings(), Open);
    }
}

TEST(CadLibrary, ErrorTexts)
{
    EXPECT_EQ(VIPErrorString(ceNotDrawing), "Plik nie jest rysunkiem DWG ani DXF.");
    EXPECT_EQ(VIPErrorString(ceDwgNotWritten),
              "Rysunek zawiera obiekty, których nie można zapisać w formacie DWG. Zapisz go w pliku DXF.");
    for (int N : {int(ceNoDwgReader), int(ceDwgUnreadable), int(ceDwgTimeout)}) {
        EXPECT_FALSE(DwgErrorText(N).isEmpty());
        EXPECT_EQ(VIPErrorString(N), DwgErrorText(N));
        EXPECT_EQ(CadErrorText(N), DwgErrorText(N));
    }
    // The number is the low byte of the code.
    EXPECT_EQ(VIPErrorString(0x300 + ceNoDrawing), "Rysunek nie jest otwarty.");
}

TEST(CadLibrary, ExtentsFollowTheVisibleLayers)
{
    const TVIPHandle H = OpenMemory(Fixture({}, {}, "0\nCIRCLE\n8\nBLUE\n10\n200.0\n20\n50.0\n30\n0.0\n40\n10.0\n"));
    ASSERT_NE(H, 0);
    double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    ASSERT_EQ(VIPRegen(H), 1);
    ASSERT_EQ(VIPGetExtentsRect(H, X0, Y0, X1, Y1), 1);
    EXPECT_NEAR(X0, 0, 1e-6);
    EXPECT_NEAR(Y0, 0, 1e-6);
    EXPECT_NEAR(X1, 210, 1e-3);
    EXPECT_NEAR(Y1, 100, 1e-6);
    // Switching BLUE off takes its circle out of the extents.
    TVIPPosition Pos;
    TVIPLayerRecord R;
    ASSERT_GT(VIPFindLayerByName(H, "blue", Pos), 0);
    ASSERT_EQ(VIPSeekLayer(H, Pos, R), 1);
    R.Color = -R.Color;
    ASSERT_EQ(VIPReplaceLayer(H, R), 1);
    ASSERT_EQ(VIPRegen(H), 1);
    ASSERT_EQ(VIPGetExtentsRect(H, X0, Y0, X1, Y1), 1);
    EXPECT_NEAR(X1, 100, 1e-6);
    VIPClose(H);

    // Nothing drawn: the empty value, and a zero result.
    const TVIPHandle E = VIPCreateDrawing(32000, 32000, 1, 7, -1);
    EXPECT_EQ(VIPGetExtentsRect(E, X0, Y0, X1, Y1), 0);
    EXPECT_EQ(X0, -1e17);
    EXPECT_EQ(Y1, -1e17);
    VIPClose(E);
}

TEST(CadLibrary, LayersListedAndEditedThroughTheModel)
{
    const TVIPHandle H = OpenMemory(Fixture());
    ASSERT_NE(H, 0);
    EXPECT_EQ(Describe(LayerList(H)), "0:7,1,-3;RED:1,1,-3;BLUE:5,0,50;OFF:-3,1,-3;");
    // Past the last layer the enumeration keeps saying so.
    TVIPLayerRecord R;
    EXPECT_EQ(VIPGetNextLayer(H, R), 1);

    TVIPPosition Pos;
    EXPECT_EQ(VIPFindLayerByName(H, "NONE", Pos), 0);
    ASSERT_GT(VIPFindLayerByName(H, "Red", Pos), 0);
    ASSERT_EQ(VIPSeekLayer(H, Pos, R), 1);
    EXPECT_EQ(R.Name, "RED");
    // Off, colour 3, not plotted, 0.35 mm.
    R.Color = -3;
    R.Printable = 0;
    R.LineWeight = 35;
    ASSERT_EQ(VIPReplaceLayer(H, R), 1);
    EXPECT_EQ(Describe(LayerList(H)), "0:7,1,-3;RED:-3,0,35;BLUE:5,0,50;OFF:-3,1,-3;");
    // A record whose place names another layer is matched by its name.
    R.Index = 0;
    R.Color = 2;
    ASSERT_EQ(VIPReplaceLayer(H, R), 1);
    EXPECT_EQ(Describe(LayerList(H)), "0:7,1,-3;RED:2,0,35;BLUE:5,0,50;OFF:-3,1,-3;");
    // The edit is in the bytes saved: read again, the layers are as edited.
    QByteArray Saved;
    ASSERT_EQ(VIPSaveMemory(H, Saved, "DWG", 7), 1);
    const TVIPHandle Again = OpenMemory(Saved);
    EXPECT_EQ(Describe(LayerList(Again)), Describe(LayerList(H)));
    VIPClose(Again);

    // Wrong positions and records are refused; the layers stay as they were.
    struct TCase {
        const char* Name;
        std::function<int()> Call;
    };
    TVIPLayerRecord Bad = R;
    Bad.LineWeight = 212;
    TVIPLayerRecord Unknown = R;
    Unknown.Name = "NONE";
    Unknown.Index = -1;
    const std::vector<TCase> Cases{
        {"seek past the end", [&] { return VIPSeekLayer(H, {vtLayers, 4}, R); }},
        {"seek a linetype position", [&] { return VIPSeekLayer(H, {vtLinetypes, 0}, R); }},
        {"seek -1", [&] { return VIPSeekLayer(H, {vtLayers, -1}, R); }},
        {"lineweight 212", [&] { return VIPReplaceLayer(H, Bad); }},
        {"unknown layer", [&] { return VIPReplaceLayer(H, Unknown); }},
    };
    const std::string Before = Describe(LayerList(H));
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(C.Call(), 0);
        EXPECT_EQ(ErrorOf([&] { C.Call(); }), ceBadArgument);
    }
    EXPECT_EQ(Describe(LayerList(H)), Before);
    // Lineweight 211 is the largest there is.
    Bad.LineWeight = 211;
    EXPECT_EQ(VIPReplaceLayer(H, Bad), 1);
    VIPClose(H);
}

TEST(CadLibrary, ALayerSwitchedOffLeavesItsPixelsOut)
{
    const TVIPHandle H = OpenMemory(Fixture(), 2002, 2002);
    ASSERT_NE(H, 0);
    QImage Image = Draw(H);
    for (double T : {10.0, 25.0, 40.0, 60.0, 90.0}) {
        EXPECT_TRUE(Shows(Image, T, T, Red)) << T;
        EXPECT_TRUE(Shows(Image, T, 100 - T, Blue)) << T;
    }
    TVIPPosition Pos;
    TVIPLayerRecord R;
    ASSERT_GT(VIPFindLayerByName(H, "BLUE", Pos), 0);
    ASSERT_EQ(VIPSeekLayer(H, Pos, R), 1);
    R.Color = -R.Color;
    ASSERT_EQ(VIPReplaceLayer(H, R), 1);
    Image = Draw(H);
    for (double T : {10.0, 25.0, 40.0, 60.0, 90.0}) {
        EXPECT_TRUE(Shows(Image, T, T, Red)) << T;
        EXPECT_FALSE(Shows(Image, T, 100 - T, Blue)) << T;
    }
    int BluePixels = 0;
    for (int Y = 0; Y < Pixels; ++Y)
        for (int X = 0; X < Pixels; ++X) BluePixels += (Image.pixel(X, Y) | 0xFF000000) == Blue;
    EXPECT_EQ(BluePixels, 0);
    VIPClose(H);
}

TEST(CadLibrary, LineweightsWidenOnlyWhenDisplayed)
{
    // BLUE has 0.50 mm. A picture 100 units wide at 0.01 cm a unit over 2001 logical units: 2001 / (99 x 0.01
    // x 1000) = 2.02 units per 0.01 mm, so 101 logical units (10 pixels) for BLUE's line.
    const TVIPHandle H = OpenMemory(Fixture(), 2002, 2002);
    ASSERT_NE(H, 0);
    auto BlueWidth = [&] {
        const QImage Image = Draw(H);
        // Down the pixel column of x = 30, away from where the diagonals cross.
        int N = 0;
        for (int Y = 0; Y < Pixels; ++Y) N += (Image.pixel(60, Y) | 0xFF000000) == Blue;
        return N;
    };
    const int Thin = BlueWidth();
    ASSERT_EQ(VIPSetModelSpaceLineWeightScale(H, 254000.0 / (100 - 1) / 0.01), 1);
    EXPECT_EQ(BlueWidth(), Thin);   // not displayed yet
    ASSERT_EQ(VIPSetLwDisplay(H, -1), 1);
    // Ten pixels across, crossed at 45 degrees: about fourteen down a column.
    EXPECT_NEAR(BlueWidth(), 14, 2);
    ASSERT_EQ(VIPSetLwDisplay(H, 0), 1);
    EXPECT_EQ(BlueWidth(), Thin);
    VIPClose(H);
}

TEST(CadLibrary, UnitsFromAndIntoTheDrawing)
{
    const struct {
        const char* Header;
        int Units;
    } Cases[] = {{"9\n$INSUNITS\n70\n4\n", 0}, {"9\n$INSUNITS\n70\n5\n", 1}, {"9\n$INSUNITS\n70\n6\n", 2},
                 {"9\n$INSUNITS\n70\n1\n", 3}, {"9\n$INSUNITS\n70\n2\n", 4}, {"9\n$INSUNITS\n70\n0\n", 255},
                 {"9\n$INSUNITS\n70\n3\n", 255}, {"", 255}};
    for (const auto& C : Cases) {
        const TVIPHandle H = OpenMemory(Fixture(C.Header));
        EXPECT_EQ(VIPGetUnits(H), C.Units) << C.Header;
        VIPClose(H);
    }
    const TVIPHandle N = VIPCreateDrawing(32000, 32000, 1, 7, -1);
    EXPECT_EQ(VIPGetUnits(N), 1);   // new drawings are in centimetres
    for (int U = 0; U <= 4; ++U) {
        EXPECT_EQ(VIPSetUnits(N, U), 1);
        EXPECT_EQ(VIPGetUnits(N), U);
    }
    EXPECT_EQ(ErrorOf([&] { VIPSetUnits(N, 5); }), ceBadArgument);
    VIPClose(N);
}

TEST(CadLibrary, ExternalReferencesReportedAndDrawn)
{
    QTemporaryDir Dir;
    // The reference: a blue square outline at (60..80, 60..80) of its own.
    WriteAll(Dir.filePath("sub.dxf"),
             "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n62\n5\n90\n4\n70\n1\n10\n60\n20\n60\n10\n80\n20\n60\n"
             "10\n80\n20\n80\n10\n60\n20\n80\n0\nENDSEC\n0\nEOF\n");
    const std::string Xref = "0\nBLOCK\n8\n0\n2\nSUB\n70\n4\n10\n0.0\n20\n0.0\n30\n0.0\n3\nSUB\n1\nC:\\plans\\sub.dxf\n"
                             "0\nENDBLK\n8\n0\n";
    const std::string Insert = "0\nINSERT\n8\n0\n2\nSUB\n10\n0.0\n20\n0.0\n30\n0.0\n";
    QStringList Reported;
    VIPSetXrefFunctions([&](const QString& Path) { Reported << Path; });
    const TVIPHandle H = OpenMemory(Fixture({}, Xref, Insert), 2002, 2002);
    VIPSetXrefFunctions({});
    ASSERT_NE(H, 0);
    EXPECT_EQ(Reported, QStringList{"C:\\plans\\sub.dxf"});
    // The path does not exist here; its bare name in the current folder does.
    const QString Old = QDir::currentPath();
    QDir::setCurrent(Dir.path());
    const QImage Image = Draw(H);
    QDir::setCurrent(Old);
    EXPECT_TRUE(Shows(Image, 70, 60, Blue));
    EXPECT_TRUE(Shows(Image, 80, 70, Blue));
    // Without the hook nothing is reported.
    const TVIPHandle Quiet = OpenMemory(Fixture({}, Xref, Insert));
    EXPECT_EQ(Reported.size(), 1);
    VIPClose(Quiet);
    VIPClose(H);
}

// A reference is read only from a regular file of at most CadXrefSizeLimit bytes: the endless zero
// device, a named pipe (no writer: opening it would wait for good) and a larger file draw nothing, and
// the drawing itself still draws; as the file opened, a device or a pipe fails with 1.
TEST(CadLibrary, ReferencesAreReadOnlyFromBoundedRegularFiles)
{
    QTemporaryDir Dir;
    const QString Pipe = Dir.filePath("pipe.dxf");
    ASSERT_EQ(mkfifo(QFile::encodeName(Pipe).constData(), 0600), 0);
    const QByteArray Square =
        "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n62\n5\n90\n4\n70\n1\n10\n60\n20\n60\n10\n80\n20\n60\n"
        "10\n80\n20\n80\n10\n60\n20\n80\n0\nENDSEC\n0\nEOF\n";
    // Bytes after EOF are kept, not read: the file is a drawing of exactly the limit, and one past it.
    for (const qint64 Size : {CadXrefSizeLimit, CadXrefSizeLimit + 1}) {
        QFile Big(Dir.filePath(QString("big%1.dxf").arg(Size)));
        ASSERT_TRUE(Big.open(QIODevice::WriteOnly));
        Big.write(Square);
        ASSERT_TRUE(Big.resize(Size));
    }
    struct TCase {
        QString Path;
        bool Drawn;
    };
    const TCase Cases[] = {{"/dev/zero", false},
                           {Pipe, false},
                           {Dir.filePath(QString("big%1.dxf").arg(CadXrefSizeLimit + 1)), false},
                           {Dir.filePath(QString("big%1.dxf").arg(CadXrefSizeLimit)), true}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Path.toStdString());
        const std::string Xref = "0\nBLOCK\n8\n0\n2\nSUB\n70\n4\n10\n0.0\n20\n0.0\n30\n0.0\n3\nSUB\n1\n" +
                                 C.Path.toStdString() + "\n0\nENDBLK\n8\n0\n";
        const TVIPHandle H = OpenMemory(Fixture({}, Xref, "0\nINSERT\n8\n0\n2\nSUB\n10\n0.0\n20\n0.0\n30\n0.0\n"), 2002, 2002);
        ASSERT_NE(H, 0);
        const QImage Image = Draw(H);
        EXPECT_EQ(Shows(Image, 70, 60, Blue), C.Drawn);
        EXPECT_TRUE(Shows(Image, 10, 10, Red));
        VIPClose(H);
    }
    for (const QString& Path : {QString("/dev/zero"), Pipe}) {
        int Version = 0;
        EXPECT_EQ(VIPReadFile(Path, 32000, 32000, 1, Version), 0) << Path.toStdString();
    }
}

// A reference file is read once while it stays as it was, however many handles draw it: its bytes
// replaced under the same size and time still draw the drawing first read; a file that changed is read
// again.
TEST(CadLibrary, AReferenceIsReadOncePerFile)
{
    QTemporaryDir Dir;
    const QString Sub = Dir.filePath("sub.dxf");
    auto Square = [](int Colour) {
        return QByteArray("0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n62\n") + QByteArray::number(Colour) +
               "\n90\n4\n70\n1\n10\n60\n20\n60\n10\n80\n20\n60\n10\n80\n20\n80\n10\n60\n20\n80\n0\nENDSEC\n0\nEOF\n";
    };
    WriteAll(Sub, Square(5));
    const std::string Xref = "0\nBLOCK\n8\n0\n2\nSUB\n70\n4\n10\n0.0\n20\n0.0\n30\n0.0\n3\nSUB\n1\n" +
                             Sub.toStdString() + "\n0\nENDBLK\n8\n0\n";
    const QByteArray Drawing = Fixture({}, Xref, "0\nINSERT\n8\n0\n2\nSUB\n10\n0.0\n20\n0.0\n30\n0.0\n");
    auto DrawnBlue = [&] {
        const TVIPHandle H = OpenMemory(Drawing, 2002, 2002);
        const bool Blue_ = Shows(Draw(H), 70, 60, Blue);
        VIPClose(H);
        return Blue_;
    };
    EXPECT_TRUE(DrawnBlue());
    struct stat Before {};
    ASSERT_EQ(stat(QFile::encodeName(Sub).constData(), &Before), 0);
    WriteAll(Sub, Square(9));
    const struct timespec Times[2] = {Before.st_atim, Before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(Sub).constData(), Times, 0), 0);
    EXPECT_TRUE(DrawnBlue());
    WriteAll(Sub, Square(1));
    EXPECT_FALSE(DrawnBlue());
}

// A DWG that only the second engine read (the helper died under the first) is a partial reading: the
// library says so, passes its DWG bytes through unchanged, and refuses (24) every save written from the
// reading, so an edit never replaces the drawing with what that engine left of it.
TEST(CadLibrary, APartialReadingIsNeverSavedFromItsReading)
{
    const QString Folder = DwgHelperFolder();
    struct TBack {
        QString F;
        ~TBack() { SetDwgHelperFolder(F); }
    } Back{Folder};
    SetDwgHelperFolder(CrashingDwgHelper(Fixture()));
    QTemporaryDir Dir;
    const QByteArray Dwg = QByteArray("AC1015") + QByteArray(200, 'x');
    int Version = 0;
    const TVIPHandle H = VIPReadMemory(Dwg, 32000, 32000, 1, Version);
    ASSERT_NE(H, 0);
    QString Engine, LeftOut;
    EXPECT_EQ(VIPPartialReading(H, Engine, LeftOut), 1);
    EXPECT_EQ(Engine, "libdxfrw");
    EXPECT_EQ(LeftOut, "paper space");
    // Unchanged, its DWG passes through.
    const QString Target = Dir.filePath("drawing.dwg");
    EXPECT_EQ(VIPSaveFile(H, Target, 7), 1);
    EXPECT_EQ(ReadAll(Target), Dwg);
    QByteArray Memory;
    EXPECT_EQ(VIPSaveMemory(H, Memory, "DWG", 7), 1);
    EXPECT_EQ(Memory, Dwg);
    // As DXF, or edited, nothing is written and the target keeps its bytes.
    EXPECT_EQ(VIPSaveFile(H, Dir.filePath("drawing.dxf"), 7), 0);
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath("drawing.dxf")));
    TVIPLayerRecord Layer;
    ASSERT_EQ(VIPGetFirstLayer(H, Layer), 0);
    Layer.Color = int16_t(-std::abs(Layer.Color));
    ASSERT_EQ(VIPReplaceLayer(H, Layer), 1);
    EXPECT_EQ(VIPSaveFile(H, Target, 7), 0);
    EXPECT_EQ(ReadAll(Target), Dwg);
    EXPECT_EQ(VIPSaveMemory(H, Memory, "DWG", 7), 0);
    VIPErrorAsException(-1);
    try {
        VIPSaveFile(H, Target, 7);
        ADD_FAILURE() << "a partial reading was saved";
    } catch (const EDxfError& E) {
        EXPECT_EQ(E.Number(), ceDwgPartial);
        EXPECT_TRUE(E.Message().contains("libdxfrw")) << E.Message().toStdString();
    }
    VIPErrorAsException(0);
    VIPClose(H);
    // Read by the first engine, a drawing is whole.
    const TVIPHandle Dxf = OpenMemory(Fixture());
    EXPECT_EQ(VIPPartialReading(Dxf, Engine, LeftOut), 0);
    VIPClose(Dxf);
}

// The helper killed while it reads AutoCAD's example_2000.dwg: the second engine's reading (without
// paper space and 15 of the 68 model-space entities) comes back as partial, and a layer edit saved over
// the drawing's file is refused, the file keeping its bytes; the next reading is whole again.
TEST(CadLibrary, TheHelperKilledMidReadGivesAPartialReadingNeverSavedOverTheFile)
{
    const QString Samples = CadSamplesFolder();
    if (Samples.isEmpty() || !DwgReaderReady()) SKIP_MISSING() << "no ../shared/cad-samples folder or DWG helper packages";
    QTemporaryDir Dir;
    const QString File = Dir.filePath("example_2000.dwg");
    const QByteArray Dwg = ReadAll(Samples + "/example_2000.dwg");
    WriteAll(File, Dwg);
    TVIPHandle H = 0;
    // The kill has to land while the first engine reads: tried again in the rare case the reading
    // finished first.
    for (int Attempt = 0; Attempt < 5 && !H; ++Attempt) {
        ClearDwgCache();
        std::atomic<bool> Done{false};
        std::thread Killer([&] {
            while (!Done) {
                if (const qint64 Pid = DwgHelperBusyProcess()) {
                    ::kill(pid_t(Pid), SIGKILL);
                    return;
                }
                std::this_thread::yield();
            }
        });
        int Version = 0;
        const TVIPHandle Read = VIPReadFile(File, 32000, 32000, 1, Version);
        Done = true;
        Killer.join();
        QString Engine, LeftOut;
        if (Read && VIPPartialReading(Read, Engine, LeftOut))
            H = Read;
        else
            VIPClose(Read);
    }
    ASSERT_NE(H, 0);
    QString Engine, LeftOut;
    ASSERT_EQ(VIPPartialReading(H, Engine, LeftOut), 1);
    EXPECT_EQ(Engine, "libdxfrw");
    EXPECT_TRUE(LeftOut.contains("paper space")) << LeftOut.toStdString();
    TVIPLayerRecord Layer;
    ASSERT_EQ(VIPGetFirstLayer(H, Layer), 0);
    Layer.Color = int16_t(-std::abs(Layer.Color));
    ASSERT_EQ(VIPReplaceLayer(H, Layer), 1);
    QString Text;
    EXPECT_EQ(ErrorOf([&] { VIPSaveFile(H, File, 7); }, &Text), ceDwgPartial);
    EXPECT_TRUE(Text.contains("libdxfrw")) << Text.toStdString();
    EXPECT_EQ(ReadAll(File), Dwg);
    VIPClose(H);
    // A helper is started again, and its reading is whole.
    int Version = 0;
    const TVIPHandle Whole = VIPReadFile(File, 32000, 32000, 1, Version);
    ASSERT_NE(Whole, 0);
    EXPECT_EQ(VIPPartialReading(Whole, Engine, LeftOut), 0);
    VIPClose(Whole);
}

TEST(CadLibrary, UnchangedDxfSavesByteForByte)
{
    QTemporaryDir Dir;
    // CR LF lines and padded values, as other programs write them.
    QByteArray Source = Fixture();
    Source.replace("\n", "\r\n");
    Source.replace("62\r\n1\r\n", "62\r\n     1\r\n");
    WriteAll(Dir.filePath("in.dxf"), Source);
    int Version = 0;
    const TVIPHandle H = VIPReadFile(Dir.filePath("in.dxf"), 32000, 32000, 1, Version);
    ASSERT_NE(H, 0);
    ASSERT_EQ(VIPRegen(H), 1);
    EXPECT_EQ(VIPSaveFile(H, Dir.filePath("out.DXF"), Version), 1);
    EXPECT_EQ(ReadAll(Dir.filePath("out.DXF")), Source);
    QByteArray Memory;
    EXPECT_EQ(VIPSaveMemory(H, Memory, "DWG", 7), 1);
    EXPECT_EQ(Memory, Source);
    // A DXF has no DWG to pass through: a .dwg target (or a temporary name) gets it written as R2000.
    for (const char* Name : {"out.dwg", "out.TMP"}) {
        WriteAll(Dir.filePath(Name), "old");
        EXPECT_EQ(VIPSaveFile(H, Dir.filePath(Name), 7), 1);
        EXPECT_TRUE(ReadAll(Dir.filePath(Name)).startsWith("AC1015"));
    }
    VIPClose(H);
    // One holding a kind the DWG writer does not cover is refused naming it, and the target kept.
    QByteArray WithArc = Source;
    WithArc.insert(WithArc.indexOf("ENTITIES\r\n") + 10, "  0\r\nARC_DIMENSION\r\n  8\r\n0\r\n");
    WriteAll(Dir.filePath("arc.dxf"), WithArc);
    const TVIPHandle Arc = VIPReadFile(Dir.filePath("arc.dxf"), 32000, 32000, 1, Version);
    ASSERT_NE(Arc, 0);
    for (const char* Name : {"out.dwg", "out.TMP"}) {
        WriteAll(Dir.filePath(Name), "old");
        QString Text;
        EXPECT_EQ(VIPSaveFile(Arc, Dir.filePath(Name), 7), 0);
        EXPECT_EQ(ErrorOf([&] { VIPSaveFile(Arc, Dir.filePath(Name), 7); }, &Text), ceDwgNotWritten);
        EXPECT_EQ(Text, VIPErrorString(ceDwgNotWritten) + " (ARC_DIMENSION)");
        EXPECT_EQ(ReadAll(Dir.filePath(Name)), "old");
    }
    ASSERT_EQ(VIPSaveMemory(Arc, Memory, "DWG", 7), 1);
    EXPECT_EQ(Memory, WithArc);
    // A folder that does not exist cannot be written.
    EXPECT_EQ(ErrorOf([&] { VIPSaveFile(Arc, Dir.filePath("none/out.dxf"), 7); }), ceWriteFile);
    VIPClose(Arc);
}

TEST(CadLibrary, NewDrawingMadeAndSavedAsDxfAndDwg)
{
    QTemporaryDir Dir;
    const TVIPHandle H = VIPCreateDrawing(32000, 32000, 1, 7, -1);
    ASSERT_NE(H, 0);
    ASSERT_EQ(VIPSetCodePage(H, 28), 1);
    ASSERT_EQ(VIPSetModelSpace(H), 1);
    const double Dashed[] = {12.7, -6.35};
    ASSERT_EQ(VIPAddSimpleLinetype(H, "DASHED", "Dashed __ __", Dashed, 29), 1);
    TVIPPosition Lt, Layer, Style;
    ASSERT_GT(VIPFindLinetypeByName(H, "dashed", Lt), 0);
    ASSERT_EQ(VIPAddLayer(H, "H20_RURY", -1, "DASHED", 35), 1);
    ASSERT_GT(VIPFindLayerByName(H, "H20_RURY", Layer), 0);
    ASSERT_GT(VIPFindShapedefByName(H, "STANDARD", Style), 0);
    EXPECT_EQ(VIPFindShapedefByName(H, "NONE", Style), 0);
    ASSERT_EQ(VIPSetCurrentLayer(H, Layer), 1);
    ASSERT_EQ(VIPSetCurrentLinetype(H, Lt), 1);
    ASSERT_EQ(VIPSetCurrentStyle(H, Style), 1);
    // A linetype position is no layer position.
    EXPECT_EQ(ErrorOf([&] { VIPSetCurrentLayer(H, Lt); }), ceBadArgument);
    ASSERT_EQ(VIPLine(H, {0, 0, 0}, {10, 5, 0}), 1);
    double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    // The extents follow the entities added (the new layer is off: switch it on).
    TVIPLayerRecord R;
    ASSERT_EQ(VIPSeekLayer(H, Layer, R), 1);
    EXPECT_EQ(Describe({R}), "H20_RURY:-1,1,35;");
    R.Color = 1;
    ASSERT_EQ(VIPReplaceLayer(H, R), 1);
    ASSERT_EQ(VIPGetExtentsRect(H, X0, Y0, X1, Y1), 1);
    EXPECT_NEAR(X1, 10, 1e-9);
    EXPECT_NEAR(Y1, 5, 1e-9);

    WriteAll(Dir.filePath("new.dwg"), "old");
    ASSERT_EQ(VIPSaveFile(H, Dir.filePath("new.dwg"), 7), 1);
    EXPECT_TRUE(ReadAll(Dir.filePath("new.dwg")).startsWith("AC1015"));
    ASSERT_EQ(VIPSaveFile(H, Dir.filePath("new.dxf"), 7), 1);
    // Either reads back with the layer and extents made (the DWG where the DWG reader is installed).
    QStringList Files{"new.dxf"};
    if (DwgReaderInstalled()) Files << "new.dwg";
    for (const QString& Name : Files) {
        SCOPED_TRACE(Name.toStdString());
        int Version = 0;
        const TVIPHandle Back = VIPReadFile(Dir.filePath(Name), 32000, 32000, 1, Version);
        ASSERT_NE(Back, 0);
        EXPECT_EQ(Version, 7);
        TVIPPosition P;
        EXPECT_GT(VIPFindLayerByName(Back, "H20_RURY", P), 0);
        ASSERT_EQ(VIPGetExtentsRect(Back, X0, Y0, X1, Y1), 1);
        EXPECT_NEAR(X1, 10, 1e-9);
        VIPClose(Back);
    }
    VIPClose(H);

    // The bulge of a quarter circle counterclockwise, and clockwise.
    double Bulge = 0;
    VIPBulge({1, 0, 0}, {0, 1, 0}, {0, 0, 0}, Bulge);
    EXPECT_NEAR(Bulge, std::tan(M_PI / 8), 1e-12);
    VIPBulge({0, 1, 0}, {1, 0, 0}, {0, 0, 0}, Bulge);
    EXPECT_NEAR(Bulge, -std::tan(M_PI / 8), 1e-12);
}

// A new drawing carries the extents of what it draws in $EXTMIN/$EXTMAX, in DXF (ezdxf reads them) and in
// DWG (read back through our reader), so that LibreOffice Draw, which sizes its page by them, opens it.
TEST(CadLibrary, NewDrawingCarriesItsExtentsForOtherReaders)
{
    QTemporaryDir Dir;
    const TVIPHandle H = VIPCreateDrawing(32000, 32000, 1, 7, -1);
    ASSERT_NE(H, 0);
    ASSERT_EQ(VIPSetModelSpace(H), 1);
    ASSERT_EQ(VIPLine(H, {1000, 2000, 0}, {3000, 4500, 0}), 1);
    ASSERT_EQ(VIPCircle(H, {3000, 4500, 0}, 250), 1);
    ASSERT_EQ(VIPSaveFile(H, Dir.filePath("new.dxf"), 7), 1);
    ASSERT_EQ(VIPSaveFile(H, Dir.filePath("new.dwg"), 7), 1);
    QByteArray Memory;
    ASSERT_EQ(VIPSaveMemory(H, Memory, "DWG", 7), 1);
    VIPClose(H);
    const double Expected[4] = {1000, 2000, 3250, 4750};
    auto Near = [&](const double (&Got)[4]) {
        for (int I = 0; I < 4; ++I) EXPECT_NEAR(Got[I], Expected[I], 0.5) << I;
    };
    {
        SCOPED_TRACE("memory");
        double E[4] = {};
        ASSERT_TRUE(TDxfDocument::Read(Memory)->HeaderExtents(E[0], E[1], E[2], E[3]));
        Near(E);
    }
    if (EzdxfAvailable()) {
        SCOPED_TRACE("ezdxf");
        QString Error;
        const QList<QByteArray> F = RunPython("import sys, ezdxf\n"
                                              "d = ezdxf.readfile(sys.argv[1])\n"
                                              "a, b = d.header['$EXTMIN'], d.header['$EXTMAX']\n"
                                              "print(a[0], a[1], b[0], b[1])\n",
                                              {Dir.filePath("new.dxf")}, &Error)
                                        .trimmed()
                                        .split(' ');
        ASSERT_EQ(F.size(), 4) << Error.toStdString();
        const double E[4] = {F[0].toDouble(), F[1].toDouble(), F[2].toDouble(), F[3].toDouble()};
        Near(E);
    } else {
        TestMissingPart("ezdxf (python3-ezdxf) is not installed");
    }
    if (DwgReaderInstalled()) {
        SCOPED_TRACE("DWG");
        double E[4] = {};
        ASSERT_TRUE(TDxfDocument::Read(DwgToDxf(ReadAll(Dir.filePath("new.dwg"))))->HeaderExtents(E[0], E[1], E[2], E[3]));
        Near(E);
    } else {
        TestMissingPart("the DWG helper's packages are not installed (scripts/setup)");
    }
    const QString Office = QStandardPaths::findExecutable("soffice");
    if (Office.isEmpty()) SKIP_MISSING() << "LibreOffice (soffice) is not installed";
    QProcess P;
    P.setWorkingDirectory(Dir.path());
    P.start(Office, {"-env:UserInstallation=" + QUrl::fromLocalFile(Dir.filePath("profile")).toString(), "--headless",
                     "--convert-to", "png", "--outdir", Dir.path(), Dir.filePath("new.dxf")});
    ASSERT_TRUE(P.waitForFinished(300000)) << "LibreOffice did not end";
    QImage Page(Dir.filePath("new.png"));
    ASSERT_FALSE(Page.isNull()) << "LibreOffice did not open the drawing: " << P.readAllStandardError().toStdString();
    int Ink = 0;
    for (int Y = 0; Y < Page.height(); ++Y)
        for (int X = 0; X < Page.width(); ++X) Ink += qGray(Page.pixel(X, Y)) < 128;
    EXPECT_GT(Ink, 100);
}

TEST(CadLibrary, MemoryAndFileOpenAgree)
{
    QStringList Files;
    QTemporaryDir Dir;
    WriteAll(Dir.filePath("fixture.dxf"), Fixture());
    Files << Dir.filePath("fixture.dxf");
    const QString Samples = CadSamplesFolder();
    if (!Samples.isEmpty()) Files << Samples + "/sample_2018_ref.dxf";
    else TestMissingPart("no ../shared/cad-samples folder: the sample drawings are left out");
    if (DwgReaderInstalled()) Files << CadSampleDwgs();
    else TestMissingPart("the DWG helper's packages are not installed (scripts/setup): DWG samples left out");
    for (const QString& File : Files) {
        SCOPED_TRACE(File.toStdString());
        int V1 = 0, V2 = 0;
        const TVIPHandle A = VIPReadFile(File, 32000, 32000, 1, V1);
        const TVIPHandle B = VIPReadMemory(ReadAll(File), 32000, 32000, 1, V2);
        ASSERT_NE(A, 0);
        ASSERT_NE(B, 0);
        EXPECT_EQ(V1, V2);
        EXPECT_EQ(Describe(LayerList(A)), Describe(LayerList(B)));
        EXPECT_FALSE(LayerList(A).empty());
        double A0, A1, A2, A3, B0, B1, B2, B3;
        EXPECT_EQ(VIPGetExtentsRect(A, A0, A1, A2, A3), VIPGetExtentsRect(B, B0, B1, B2, B3));
        EXPECT_EQ(A0, B0);
        EXPECT_EQ(A1, B1);
        EXPECT_EQ(A2, B2);
        EXPECT_EQ(A3, B3);
        QByteArray MA, MB;
        EXPECT_EQ(VIPSaveMemory(A, MA, "DWG", 7), 1);
        EXPECT_EQ(VIPSaveMemory(B, MB, "DWG", 7), 1);
        EXPECT_EQ(MA, MB);
        EXPECT_EQ(MA, ReadAll(File));
        VIPClose(A);
        VIPClose(B);
    }
}

TEST(CadLibrary, DwgPassesThroughUnchangedAndAnEditedOneIsWrittenAsR2000)
{
    const QStringList Samples = CadSampleDwgs();
    if (Samples.isEmpty()) SKIP_MISSING() << "no ../shared/cad-samples folder: the DWG samples are not checked";
    if (!DwgReaderInstalled()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    QTemporaryDir Dir;
    const QString Target = Dir.filePath("target.dwg");
    for (const QString& File : Samples) {
        SCOPED_TRACE(File.toStdString());
        const QByteArray Dwg = ReadAll(File);
        int Version = 0;
        const TVIPHandle H = VIPReadFile(File, 32000, 32000, 1, Version);
        ASSERT_NE(H, 0);
        EXPECT_EQ(Version, DxfReleaseToVersion(TDxfRelease(Dwg.mid(2, 4).toInt())));
        // Unchanged: the DWG bytes, to a file and in memory.
        ASSERT_EQ(VIPSaveFile(H, Target, Version), 1);
        EXPECT_EQ(ReadAll(Target), Dwg);
        QByteArray Memory;
        ASSERT_EQ(VIPSaveMemory(H, Memory, "DWG", 7), 1);
        EXPECT_EQ(Memory, Dwg);
        // A layer set to what it is changes nothing.
        TVIPLayerRecord R;
        ASSERT_EQ(VIPGetFirstLayer(H, R), 0);
        ASSERT_EQ(VIPReplaceLayer(H, R), 1);
        ASSERT_EQ(VIPSaveMemory(H, Memory, "DWG", 7), 1);
        EXPECT_EQ(Memory, Dwg);
        // Switched off: written as an R2000 DWG whose layer is off in both engines, every entity kept in
        // kind, count and extent; a drawing holding kinds the writer does not cover is refused, the target
        // keeping its bytes, and kept in memory as DXF.
        const auto Read = TDxfDocument::Read(DwgToDxf(Dwg));
        const bool Writable = DwgUnwritableKinds(*Read).isEmpty();
        WriteAll(Target, "host file");
        R.Color = int16_t(-R.Color);
        ASSERT_EQ(VIPReplaceLayer(H, R), 1);
        ASSERT_EQ(VIPSaveMemory(H, Memory, "DWG", 7), 1);
        if (!Writable) {
            QString Text;
            EXPECT_EQ(VIPSaveFile(H, Target, Version), 0);
            EXPECT_EQ(ErrorOf([&] { VIPSaveFile(H, Target, Version); }, &Text), ceDwgNotWritten);
            EXPECT_TRUE(Text.startsWith(VIPErrorString(ceDwgNotWritten) + " (")) << Text.toStdString();
            EXPECT_EQ(ReadAll(Target), "host file");
            EXPECT_FALSE(IsDwg(Memory));
            ASSERT_EQ(VIPSaveFile(H, Dir.filePath("edited.dxf"), Version), 1);
            EXPECT_EQ(ReadAll(Dir.filePath("edited.dxf")), Memory);
        } else {
            ASSERT_EQ(VIPSaveFile(H, Target, Version), 1);
            const QByteArray Written = ReadAll(Target);
            EXPECT_TRUE(Written.startsWith("AC1015"));
            EXPECT_TRUE(Memory.startsWith("AC1015"));
            const TDxfSummary Before = SummariseDxf(DwgToDxf(Dwg));
            for (TDwgEngine Engine : {TDwgEngine::LibreDwg, TDwgEngine::LibDxfrw}) {
                SCOPED_TRACE(int(Engine));
                const auto Back = TDxfDocument::Read(DwgToDxf(Written, Engine));
                const int Layer = Back->FindLayer(R.Name);
                ASSERT_GE(Layer, 0);
                EXPECT_FALSE(Back->Layers()[size_t(Layer)].On);
                if (Engine == TDwgEngine::LibreDwg) {
                    EXPECT_EQ(SummariseDxf(DwgToDxf(Written, Engine)).Entities, Before.Entities);
                }
            }
            int BackVersion = 0;
            const TVIPHandle Back = VIPReadFile(Target, 32000, 32000, 1, BackVersion);
            ASSERT_NE(Back, 0);
            EXPECT_EQ(BackVersion, 7);
            TVIPLayerRecord First;
            ASSERT_EQ(VIPGetFirstLayer(Back, First), 0);
            EXPECT_EQ(First.Name, R.Name);
            EXPECT_EQ(First.Color, R.Color);
            // The layer off takes its entities out of the extents on both sides alike.
            double A0, B0, A1, B1, C0, D0, C1, D1;
            const int Have = VIPGetExtentsRect(H, A0, B0, A1, B1);
            EXPECT_EQ(VIPGetExtentsRect(Back, C0, D0, C1, D1), Have);
            if (Have == 1) {
                EXPECT_NEAR(C0, A0, 1e-6);
                EXPECT_NEAR(D0, B0, 1e-6);
                EXPECT_NEAR(C1, A1, 1e-6);
                EXPECT_NEAR(D1, B1, 1e-6);
            }
            VIPClose(Back);
        }
        // Switched on again, the drawing is as read and passes through once more.
        R.Color = int16_t(-R.Color);
        ASSERT_EQ(VIPReplaceLayer(H, R), 1);
        ASSERT_EQ(VIPSaveFile(H, Target, Version), 1);
        EXPECT_EQ(ReadAll(Target), Dwg);
        VIPClose(H);
    }
}

// Another program rewrites a drawing section by section (emptied, then each section written on its own)
// while the library reads it, over and over, alternating two drawings of different sizes. Each reading is
// refused (the file changed meanwhile, or it holds the sections written so far: no EOF) or is one of the
// two drawings whole, byte for byte; never a prefix or a mixture. The file reader of the DXF model itself
// agrees.
TEST(CadLibrary, AFileRewrittenWhileReadIsRefusedOrReadWhole)
{
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("rewritten.dxf"));
    const QByteArray Drawings[2] = {MakeMixedDrawing(150, 3)->Write(), MakeMixedDrawing(90, 4)->Write()};
    WriteAll(File, Drawings[0]);
    std::vector<QByteArray> Sections[2];
    for (int D = 0; D < 2; ++D)
        for (qsizetype Pos = 0; Pos < Drawings[D].size();) {
            const qsizetype End = Drawings[D].indexOf("ENDSEC\n", Pos);
            const qsizetype Next = End < 0 ? Drawings[D].size() : End + 7;
            Sections[D].push_back(Drawings[D].mid(Pos, Next - Pos));
            Pos = Next;
        }
    ASSERT_GE(Sections[0].size(), 5u);
    std::atomic<bool> Stop{false};
    std::atomic<int> Rewrites{0};
    std::thread Writer([&] {
        const QByteArray Native = QFile::encodeName(File);
        for (int Round = 0; !Stop; ++Round) {
            const int Fd = ::open(Native.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            if (Fd < 0) return;
            for (const QByteArray& S : Sections[Round % 2]) {
                if (::write(Fd, S.constData(), size_t(S.size())) != S.size()) break;
                std::this_thread::yield();
            }
            ::close(Fd);
            ++Rewrites;
        }
    });
    int Whole = 0, Refused = 0, Wrong = 0;
    for (int I = 0; I < 300 || (Rewrites < 20 && I < 100000); ++I) {
        int Version = 0;
        const TVIPHandle H = VIPReadFile(File, 32000, 32000, 1, Version);
        if (!H) {
            ++Refused;
        } else {
            QByteArray Saved;
            VIPSaveMemory(H, Saved, QStringLiteral("DXF"), 7);
            VIPClose(H);
            if (Saved == Drawings[0] || Saved == Drawings[1]) ++Whole;
            else ++Wrong;
        }
        try {
            const auto Doc = TDxfDocument::ReadFile(File);
            if (Doc->Write() != Drawings[0] && Doc->Write() != Drawings[1]) ++Wrong;
        } catch (const EDxfError& E) {
            EXPECT_TRUE(E.Number() == ceFileChanged || E.Number() == ceDamaged || E.Number() == ceNotDxf) << E.Number();
        }
    }
    Stop = true;
    Writer.join();
    EXPECT_EQ(Wrong, 0) << Whole << " whole, " << Refused << " refused over " << Rewrites << " rewrites";
    std::cout << "[          ] " << Whole << " whole, " << Refused << " refused, " << Wrong << " taken in part over "
              << Rewrites << " rewrites\n";
    // Once the writer is done, the file reads whole.
    int Version = 0;
    const TVIPHandle H = VIPReadFile(File, 32000, 32000, 1, Version);
    ASSERT_NE(H, 0);
    VIPClose(H);
    EXPECT_EQ(CadErrorText(ceFileChanged), QStringLiteral("Plik rysunku zmienił się podczas wczytywania. Wczytaj go ponownie."));
}
