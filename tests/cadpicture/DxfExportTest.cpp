// The DXF export: drawings walked over the export canvas make linetypes, text styles, a line and a fill
// layer per drawing layer, entities and solid hatches. Every file written passes ezdxf's recover with no
// errors and no fixes and reads back as a table of expected records; libdxfrw-web reads the same files
// with the same counts. Layer names that clean to the same name refuse the export before any file is
// touched.
#include "TestSkips.h"
#include "CadTestSupport.h"
#include "TestSupport.h"

#include "cad/DwgHelper.h"
#include "cad/picture/DxfExport.h"
#include "cad/picture/VipImage.h"
#include "drawing/DrawingObjects.h"
#include "drawing/EllipseObjects.h"
#include "drawing/LineObjects.h"
#include "drawing/MetafileExport.h"
#include "drawing/PictureObject.h"
#include "cad/DxfDocument.h"
#include "drawing/GraphObject.h"
#include "drawing/Layer.h"
#include "drawing/VectPicture.h"
#include "platform/graphics/Graphics.h"
#include "platform/system/MessageBox.h"
#include "objects/Collections.h"
#include "objects/windows/Progress.h"
#include "platform/controls/StdCtrls.h"
#include "platform/forms/Forms.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <functional>
#include <numbers>
#include "TestPaths.h"

namespace {
// An object whose export is whatever the case gives.
class TProbe : public TGraphObject {
public:
    explicit TProbe(std::function<void(IExportCanvas&)> F) : TGraphObject(0, 0), FF(std::move(F)) {}
    void ExportToCanvas(IExportCanvas& C) override { FF(C); }

private:
    std::function<void(IExportCanvas&)> FF;
};

struct TLayerDef {
    const char* Name;
    Integer PenColor, PenWidth, PenStyle, BrushColor, FontSize, FontStyle;
    bool Printable;
    std::vector<std::function<void(IExportCanvas&)>> Objects;
};

std::unique_ptr<TVectPicture> MakePicture(const std::vector<TLayerDef>& Layers) {
    InitializeGraphics();
    InitializeDrawingObjects();
    InitializeCadPictures();
    auto P = std::make_unique<TVectPicture>();
    for (const TLayerDef& D : Layers) {
        TLayer* L = P->NewLayer(QString::fromUtf8(D.Name));
        L->PenColor = D.PenColor;
        L->PenWidth = D.PenWidth;
        L->PenStyle = Byte(D.PenStyle);
        L->BrushColor = D.BrushColor;
        L->FontSize = D.FontSize;
        L->FontStyle = Byte(D.FontStyle);
        L->SetPrintable(D.Printable);
        for (const auto& F : D.Objects) L->AddObject(new TProbe(F));
    }
    return P;
}

TDWGCanvas& Dwg(IExportCanvas& C) { return dynamic_cast<TDWGCanvas&>(C); }

std::string Joined(const std::vector<std::string>& Lines) {
    std::string R;
    for (const std::string& L : Lines) R += L + "\n";
    return R;
}

// What ezdxf reads back from each file: layers, text styles and entities (ezdxf adds "Defpoints").
const std::map<std::string, std::vector<std::string>> Expected = {
    {"lines.dxf",
     {
         "layer 0 color=7 on=1 plot=1 lw=-3 lt=CONTINUOUS",
         "layer H20_RURY color=1 on=1 plot=1 lw=18 lt=DASHED",
         "layer F_H20_RURY color=3 on=1 plot=1 lw=-3 lt=CONTINUOUS",
         "layer Defpoints color=7 on=1 plot=0 lw=-3 lt=Continuous",
         "style STANDARD font=txt h=0 w=1 o=0",
         "style RURY font=ISOCP h=12 w=1 o=12",
         "entity model LINE layer=H20_RURY color=256 lt=BYLAYER lw=-1 0,0 100,-50",
         "entity model LWPOLYLINE layer=H20_RURY color=5 lt=DIVIDE lw=60 0,0 10,0 10,-10",
         "entity model POINT layer=H20_RURY color=256 lt=BYLAYER lw=-1 7,-8",
     }},
    {"shapes.dxf",
     {
         "layer 0 color=7 on=1 plot=1 lw=-3 lt=CONTINUOUS",
         "layer H20_RURY color=1 on=1 plot=1 lw=18 lt=DASHED",
         "layer F_H20_RURY color=3 on=1 plot=1 lw=-3 lt=CONTINUOUS",
         "layer Defpoints color=7 on=1 plot=0 lw=-3 lt=Continuous",
         "style STANDARD font=txt h=0 w=1 o=0",
         "style RURY font=ISOCP h=12 w=1 o=12",
         "entity model SOLID layer=F_H20_RURY color=256 lt=BYLAYER lw=-1 0,0 20,0 0,-10 20,-10",
         "entity model LWPOLYLINE layer=H20_RURY color=256 lt=BYLAYER lw=-1 0,0 20,0 20,-10 0,-10 0,0",
         "entity model ELLIPSE layer=H20_RURY color=256 lt=BYLAYER lw=-1 20,-10 m20,0 q0.5 p0..6.283",
         "entity model ELLIPSE layer=H20_RURY color=256 lt=BYLAYER lw=-1 5,-15 m0,15 q0.333 p0..6.283",
         "entity model HATCH layer=F_H20_RURY color=256 lt=BYLAYER lw=-1 solid [A110,-110 r10 0..360ccw]",
         "entity model CIRCLE layer=H20_RURY color=256 lt=BYLAYER lw=-1 110,-110 r10",
         "entity model CIRCLE layer=H20_RURY color=256 lt=BYLAYER lw=-1 50,-50 r5",
         "entity model ARC layer=H20_RURY color=256 lt=BYLAYER lw=-1 10,-10 r10 a0..90",
         "entity model HATCH layer=F_H20_RURY color=256 lt=BYLAYER lw=-1 solid [E20,-10 m20,0 q0.5 0..90ccw; L20,0>20,-10; L20,-10>40,-10]",
         "entity model ELLIPSE layer=H20_RURY color=256 lt=BYLAYER lw=-1 20,-10 m20,0 q0.5 p0..1.571",
     }},
    {"curves.dxf",
     {
         "layer 0 color=7 on=1 plot=1 lw=-3 lt=CONTINUOUS",
         "layer H20_RURY color=1 on=1 plot=1 lw=18 lt=DASHED",
         "layer F_H20_RURY color=3 on=1 plot=1 lw=-3 lt=CONTINUOUS",
         "layer Defpoints color=7 on=1 plot=0 lw=-3 lt=Continuous",
         "style STANDARD font=txt h=0 w=1 o=0",
         "style RURY font=ISOCP h=12 w=1 o=12",
         "entity model HATCH layer=F_H20_RURY color=256 lt=BYLAYER lw=-1 solid [L0,0>10,0; L10,0>10,-10; L10,-10>0,-10; L0,-10>0,0]",
         "entity model LWPOLYLINE layer=H20_RURY color=256 lt=BYLAYER lw=-1 0,0 10,0 10,-10 0,-10",
         "entity model SPLINE layer=H20_RURY color=256 lt=BYLAYER lw=-1 d3 0,0 1,2 3,2 4,0 5,-2 7,-2 8,0 k0,0,0,0,1,1,1,2,2,2,2",
         "entity model HATCH layer=F_H20_RURY color=256 lt=BYLAYER lw=-1 solid [S0,0 0,10 10,10 10,0; L10,0>0,0]",
         "entity model SPLINE layer=H20_RURY color=256 lt=BYLAYER lw=-1 d3 0,0 0,10 10,10 10,0 k0,0,0,0,1,1,1,1",
         "entity model SOLID layer=F_H20_RURY color=256 lt=BYLAYER lw=-1 0,0 1,0 0,-1 1,-1",
         "entity model LWPOLYLINE layer=H20_RURY color=256 lt=BYLAYER lw=-1 5,0 35,0b-0.414 40,-5 40,-15b-0.414 35,-20 5,-20b-0.414 0,-15 0,-5b-0.414 5,0",
         "entity model HATCH layer=F_H20_RURY color=256 lt=BYLAYER lw=-1 solid [L5,0>35,0; A35,-5 r5 0..90cw; L40,-5>40,-15; A35,-15 r5 270..360cw; L35,-20>5,-20; A5,-15 r5 180..270cw; L0,-15>0,-5; A5,-5 r5 90..180cw]",
         "entity model LWPOLYLINE layer=H20_RURY color=256 lt=BYLAYER lw=-1 5,0 35,0b-0.414 40,-5 40,-15b-0.414 35,-20 5,-20b-0.414 0,-15 0,-5b-0.414 5,0",
         "entity model ARC layer=H20_RURY color=256 lt=BYLAYER lw=-1 0,0 r5 a0..90",
     }},
    {"units.dxf",
     {
         "layer 0 color=7 on=1 plot=1 lw=-3 lt=CONTINUOUS",
         "layer H20_SCIANY_DZIALOWE color=5 on=0 plot=1 lw=30 lt=H2OHW",
         "layer F_H20_SCIANY_DZIALOWE color=8 on=0 plot=1 lw=-3 lt=CONTINUOUS",
         "layer Defpoints color=7 on=1 plot=0 lw=-3 lt=Continuous",
         "style STANDARD font=txt h=0 w=1 o=0",
         "style SCIANY_DZIALOWE font=ISOCP h=10 w=1 o=0",
         "entity model LINE layer=H20_SCIANY_DZIALOWE color=256 lt=BYLAYER lw=-1 0,0 100,-50",
         "entity model CIRCLE layer=H20_SCIANY_DZIALOWE color=256 lt=BYLAYER lw=-1 10,-20 r30",
     }},
    {"text.dxf",
     {
         "layer 0 color=7 on=1 plot=1 lw=-3 lt=CONTINUOUS",
         "layer H20_RURY color=1 on=1 plot=1 lw=18 lt=DASHED",
         "layer F_H20_RURY color=3 on=1 plot=1 lw=-3 lt=CONTINUOUS",
         "layer Defpoints color=7 on=1 plot=0 lw=-3 lt=Continuous",
         "style STANDARD font=txt h=0 w=1 o=0",
         "style RURY font=ISOCP h=12 w=1 o=12",
         "entity model TEXT layer=H20_RURY color=256 lt=CONTINUOUS lw=18 10,-33 h10.96 r0 o12 sRURY 'Zażółć'",
         "entity model TEXT layer=H20_RURY color=1 lt=CONTINUOUS lw=18 23,-20 h10.96 r90 o0 sRURY 'pion'",
     }},
    {"feet.dxf",
     {
         "layer 0 color=7 on=1 plot=1 lw=-3 lt=CONTINUOUS",
         "layer H20_A color=7 on=1 plot=1 lw=13 lt=H2OCYR",
         "layer F_H20_A color=255 on=1 plot=1 lw=-3 lt=CONTINUOUS",
         "layer Defpoints color=7 on=1 plot=0 lw=-3 lt=Continuous",
         "style STANDARD font=txt h=0 w=1 o=0",
         "style A font=ISOCP h=10 w=1 o=0",
         "entity model LINE layer=H20_A color=256 lt=BYLAYER lw=-1 0,0 10,-20",
     }},
};

// The linetypes every export defines, as ezdxf reads them.
const std::vector<std::string> ExpectedLinetypes = {
    "ltype BYBLOCK '' ",
    "ltype BYLAYER '' ",
    "ltype CONTINUOUS 'Solid line' ",
    "ltype DASHDOT 'Dash dot __ . __ . __ . __ . __ . __ . __ . __ . __ . __' 12.7 -6.35 0.254 -6.35",
    "ltype DASHED 'Dashed __ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __ _' 12.7 -6.35",
    "ltype DASHED2 'Dashed (.5x) _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _' 6.35 -3.175",
    "ltype DIVIDE 'Divide ____ . . ____ . . ____ . . ____ . . ____ . . ____' 12.7 -6.35 0.254 -6.35 0.254 -6.35",
    "ltype H2OCW 'Zimna woda _____________________________________________' ",
    "ltype H2OHW 'Ciepła woda ____ . ____ . ____ . ____ . ____ . ____ . __' 25.4 -6.35 0.254 -6.35",
    "ltype H2OCYR 'Cyrkulacja  _______  ~  _________  ~  _________  ~  ____' 25.4 -12.7 '~' -12.7",
    "ltype CHSW 'Zasilanie c.o. _________________________________________' ",
    "ltype CHRW 'Powrot c.o ____  ____  ____  ____  ____  ____  ____  ___' 25.4 -12.7",
    "ltype CH1PW 'Jednorurowe c.o. _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _' 6.35 -3.175",
};

constexpr double Pi = std::numbers::pi;

struct TCase {
    const char* File;
    Integer Units;
    std::vector<TLayerDef> Layers;
    bool OffNotPrinted = false, OffFill = false;
};

const TLayerDef Rury(std::vector<std::function<void(IExportCanvas&)>> Objects) {
    return {"Rury", 0x0000FF, 2, 1, 0x00FF00, 12, 1, true, std::move(Objects)};
}

std::vector<TCase> Cases() {
    return {
        {"lines.dxf", 1,
         {Rury({[](IExportCanvas& C) { C.Line(0, 0, 100, 50); },
                [](IExportCanvas& C) {
                    // Own attributes: a blue pen 0.60 mm wide (width 7), the DIVIDE linetype.
                    C.SetObjectAttributes(0xFF0000, 7, 3, -1, -1, -1, -1, -1, QString());
                    const T2DPoint P[3] = {{0, 0}, {10, 0}, {10, 10}};
                    C.Polyline(P, 2);
                },
                [](IExportCanvas& C) {
                    C.SetObjectAttributes(-1, -1, -1, -1, -1, -1, -1, -1, QString());
                    C.Point(7, 8);
                }}),
          // A layer without objects makes no library layers.
          {"Pusta", 0, 1, 0, 0xFFFFFF, 10, 0, true, {}}}},
        {"shapes.dxf", 1,
         {Rury({[](IExportCanvas& C) { C.FilledRectangle(0, 0, 20, 10); },
                [](IExportCanvas& C) { C.Ellipse(0, 0, 40, 20); },
                [](IExportCanvas& C) { C.Ellipse(0, 0, 10, 30); },
                [](IExportCanvas& C) { C.FilledEllipse(100, 100, 20, 20); },
                [](IExportCanvas& C) { C.Circle(50, 50, 5); },
                // A quarter from the right to the top of the box's centre (y down on the canvas).
                [](IExportCanvas& C) { C.EllipticArc(0, 0, 20, 20, 20, 10, 10, 0); },
                [](IExportCanvas& C) { C.FilledPie(0, 0, 40, 20, 40, 10, 20, 0); }})}},
        {"curves.dxf", 1,
         {Rury({[](IExportCanvas& C) {
                    const T2DPoint P[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
                    C.FilledPolyline(P, 3);
                },
                [](IExportCanvas& C) {
                    const T2DPoint P[7] = {{0, 0}, {1, -2}, {3, -2}, {4, 0}, {5, 2}, {7, 2}, {8, 0}};
                    C.PolyBezier(P, 6);
                },
                [](IExportCanvas& C) {
                    const T2DPoint P[4] = {{0, 0}, {0, -10}, {10, -10}, {10, 0}};
                    C.FilledPolyBezier(P, 3);
                },
                [](IExportCanvas& C) { C.Solid(0, 0, 1, 0, 0, 1, 1, 1); },
                [](IExportCanvas& C) { Dwg(C).RoundRect(0, 0, 40, 20, 5); },
                [](IExportCanvas& C) { Dwg(C).FilledRoundRect(0, 0, 40, 20, 5); },
                [](IExportCanvas& C) { Dwg(C).Arc(0, 0, 5, 0, Pi / 2); }})}},
        // Millimetres: every coordinate times 10; a layer not printed goes off, fills off.
        {"units.dxf", 0,
         {{"Ściany działowe", 0xFF0000, 4, 7, 0x808080, 10, 0, false,
           {[](IExportCanvas& C) { C.Line(0, 0, 10, 5); }, [](IExportCanvas& C) { C.Circle(1, 2, 3); }}}},
         true,
         true},
        // Texts: the font of the layer measured in the reference context; italic from the layer or the
        // object's own style.
        {"text.dxf", 1,
         {Rury({[](IExportCanvas& C) { C.Text(10, 20, QStringLiteral("Zażółć"), 1, 0, 12); },
                [](IExportCanvas& C) {
                    C.SetObjectAttributes(-1, -1, -1, -1, -1, 0x0000FF, 0, -1, QString());
                    C.Text(10, 20, QStringLiteral("pion"), 1, Pi / 2, 12);
                }})}},
        {"feet.dxf", 4,
         {{"A", 0, 1, 8, 0xFFFFFF, 10, 0, true, {[](IExportCanvas& C) { C.Line(0, 0, 304, 608); }}}},},
    };
}

QString RunDxfrw(const QStringList& Files) {
    QProcess P;
    P.setProgram(QStringLiteral("node"));
    P.setArguments(QStringList{"--liftoff-only", SourcePath("/tests/cadpicture/dxfrw_count.mjs"),
                               DwgHelperFolder()} + Files);
    P.start();
    if (!P.waitForFinished(120000)) return {};
    return QString::fromUtf8(P.readAllStandardOutput());
}

// The model-space entity counts of ezdxf's records, as "entity TYPE N" lines (sorted).
QStringList EntityCounts(const std::vector<std::string>& Records) {
    std::map<QString, int> N;
    for (const std::string& R : Records)
        if (R.rfind("entity model ", 0) == 0) ++N[QString::fromStdString(R).section(' ', 2, 2)];
    QStringList L;
    for (const auto& [K, V] : N) L << QStringLiteral("entity %1 %2").arg(K).arg(V);
    return L;
}
}  // namespace

TEST(DxfExport, NamesAndColours) {
    struct TName {
        const char* In;
        const char* Out;
    } Names[] = {{"Rury", "RURY"}, {"Ściany działowe", "SCIANY_DZIALOWE"}, {"ĄĆĘŁŃÓŚŻŹ ąćęłńóśżź", "ACELNOSZZ_ACELNOSZZ"},
                 {"a-b.c", "A_B_C"}, {"x\u2030y", "X Y"}, {"", ""}};
    for (const TName& N : Names) EXPECT_EQ(CleanDxfName(QString::fromUtf8(N.In)), QString::fromUtf8(N.Out)) << N.In;
    EXPECT_EQ(CleanDxfName(QString(200, 'a')), QString(128, 'A'));
    const std::pair<Integer, Integer> Colours[] = {{-1, 256},      {0, 7},          {0xFF0000, 5},   {0xFFFF00, 4},
                                                   {0x00FF00, 3},  {0xFF00FF, 6},   {0x0000FF, 1},   {0x00FFFF, 2},
                                                   {0xFFFFFF, 255}, {0x800000, 164}, {0x808000, 134}, {0x008000, 94},
                                                   {0x800080, 214}, {0x000080, 244}, {0x008080, 54},  {0x808080, 8},
                                                   {0xC0C0C0, 9},   {0x123456, 7}};
    for (const auto& [C, I] : Colours) EXPECT_EQ(DxfColorIndex(C), I) << C;
}

TEST(DxfExport, SimilarLayerNamesRefuseBeforeAnyFileIsTouched) {
    QTemporaryDir Dir;
    const std::pair<const char*, const char*> Pairs[] = {{"Rury", "RURY"}, {"Ściany", "Sciany"}};
    for (const auto& [A, B] : Pairs) {
        auto P = MakePicture({{A, 0, 1, 0, 0, 10, 0, true, {[](IExportCanvas& C) { C.Line(0, 0, 1, 1); }}},
                              {B, 0, 1, 0, 0, 10, 0, true, {}}});
        WriteAll(Dir.filePath("t.dxf"), "old");
        TMessageBoxTestSink Sink;
        // The refusal is the answer's, which the command tells (SavePictureAsDxfDwg).
        const TSaveResult R = ExportDrawingToDxf(P.get(), 1, Dir.filePath("t.dxf"), false);
        EXPECT_FALSE(R);
        EXPECT_EQ(Sink.Boxes().size(), 0u);
        EXPECT_TRUE(R.Message.contains(QStringLiteral("Format DXF nie rozróżnia wielkości liter")));
        EXPECT_TRUE(R.Message.contains(QStringLiteral("'%1' lub warstwy '%2'").arg(QString::fromUtf8(A), QString::fromUtf8(B))));
        EXPECT_EQ(ReadAll(Dir.filePath("t.dxf")), QByteArray("old"));
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"t.dxf"});
    }
}

TEST(DxfExport, DwgTargetsGetADwgR2000) {
    QTemporaryDir Dir;
    auto P = MakePicture({Rury({[](IExportCanvas& C) { C.Line(0, 0, 1, 1); }})});
    WriteAll(Dir.filePath("t.dwg"), "old");
    EXPECT_TRUE(ExportDrawingToDxf(P.get(), 1, Dir.filePath("t.dwg"), true));
    EXPECT_TRUE(ReadAll(Dir.filePath("t.dwg")).startsWith("AC1015"));
    // What was there kept as the backup.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), (QStringList{"t.dwg", "t.~dwg"}));
    EXPECT_EQ(ReadAll(Dir.filePath("t.~dwg")), QByteArray("old"));
    EXPECT_EQ(VIPOpenDrawings(), 0);
}

// Every export case written to a .dwg name reads with error code 0 in libredwg-web, and through the
// helper in both engines as its DXF export: libredwg-web entity for entity, libdxfrw-web its layers.
TEST(DxfExport, EveryCaseAsDwgReadsBackAsItsDxf) {
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    QTemporaryDir Dir;
    QStringList Files;
    for (const TCase& C : Cases()) {
        SCOPED_TRACE(C.File);
        auto P = MakePicture(C.Layers);
        const QString Dxf = Dir.filePath(C.File);
        const QString Dwg = Dir.filePath(QFileInfo(C.File).completeBaseName() + ".dwg");
        ASSERT_TRUE(ExportDrawingToDxf(P.get(), C.Units, Dxf, false, C.OffNotPrinted, C.OffFill));
        auto Q = MakePicture(C.Layers);
        ASSERT_TRUE(ExportDrawingToDxf(Q.get(), C.Units, Dwg, false, C.OffNotPrinted, C.OffFill));
        Files << Dwg;
        const auto Want = TDxfDocument::Read(ReadAll(Dxf));
        const QByteArray Bytes = ReadAll(Dwg);
        const auto Back = TDxfDocument::Read(DwgToDxf(Bytes, TDwgEngine::LibreDwg));
        EXPECT_EQ(Dump(*Back).join('\n').toStdString(), Dump(*Want).join('\n').toStdString());
        const auto Other = TDxfDocument::Read(DwgToDxf(Bytes, TDwgEngine::LibDxfrw));
        for (const TDxfLayer& L : Want->Layers()) {
            const int At = Other->FindLayer(L.Name);
            if (L.Name.toLatin1() != L.Name.toUtf8()) continue;     // its R2000 reader garbles cp1250 names
            ASSERT_GE(At, 0) << L.Name.toStdString();
            EXPECT_EQ(Other->Layers()[size_t(At)].On, L.On) << L.Name.toStdString();
            EXPECT_EQ(Other->Layers()[size_t(At)].Color, L.Color) << L.Name.toStdString();
        }
    }
    for (const auto& [File, Error] : LibreDwgErrors(Files)) EXPECT_EQ(Error, 0) << File.toStdString();
}

// GDAL's CAD driver reads every export case written as DWG with the layers and, by kind, the entities of
// its DXF export (what it reads of them: tests/cad, DwgWriter.GdalReadsTheWrittenLayersAndEntities).
TEST(DxfExport, EveryCaseAsDwgReadsInGdal) {
    if (!GdalAvailable()) SKIP_MISSING() << "ogrinfo (gdal-bin) is not installed (scripts/setup)";
    QTemporaryDir Dir;
    for (const TCase& C : Cases()) {
        SCOPED_TRACE(C.File);
        const QString Dxf = Dir.filePath(C.File);
        const QString Dwg = Dir.filePath(QFileInfo(C.File).completeBaseName() + ".dwg");
        auto P = MakePicture(C.Layers);
        ASSERT_TRUE(ExportDrawingToDxf(P.get(), C.Units, Dxf, false, C.OffNotPrinted, C.OffFill));
        auto Q = MakePicture(C.Layers);
        ASSERT_TRUE(ExportDrawingToDxf(Q.get(), C.Units, Dwg, false, C.OffNotPrinted, C.OffFill));
        const auto Want = GdalCadKinds(*TDxfDocument::Read(ReadAll(Dxf)));
        ASSERT_FALSE(Want.empty());
        const TGdalCadRead Read = GdalCadRead(Dwg);
        EXPECT_TRUE(Read.Opened) << Read.Output.toStdString();
        EXPECT_EQ(Read.Features, Want) << Read.Output.toStdString();
    }
}

TEST(DxfExport, FilesPassEzdxfAndLibdxfrw) {
    if (!EzdxfAvailable()) SKIP_MISSING() << "python3-ezdxf is not installed (scripts/setup installs it)";
    QTemporaryDir Dir;
    std::vector<TCase> All = Cases();
    QStringList Files;
    for (const TCase& C : All) {
        auto P = MakePicture(C.Layers);
        const QString F = Dir.filePath(C.File);
        ASSERT_TRUE(ExportDrawingToDxf(P.get(), C.Units, F, false, C.OffNotPrinted, C.OffFill)) << C.File;
        Files << F;
    }
    EXPECT_EQ(VIPOpenDrawings(), 0);
    const std::map<QString, TEzdxfResult> Results = EzdxfCheck(Files);
    for (size_t I = 0; I < All.size(); ++I) {
        const TEzdxfResult& R = Results.at(Files[int(I)]);
        EXPECT_EQ(R.Exception, "") << All[I].File;
        EXPECT_EQ(R.Errors, 0) << All[I].File << Joined(R.Messages);
        EXPECT_EQ(R.Fixes, 0) << All[I].File << Joined(R.Messages);
        EXPECT_EQ(R.Version, "version AC1015 codepage ANSI_1250");
        std::vector<std::string> Own, Linetypes;
        for (const std::string& L : R.Records) (L.rfind("ltype ", 0) == 0 ? Linetypes : Own).push_back(L);
        EXPECT_EQ(Joined(Own), Joined(Expected.at(All[I].File))) << All[I].File;
        EXPECT_EQ(Joined(Linetypes), Joined(ExpectedLinetypes)) << All[I].File;
    }
    if (!QFileInfo::exists(DwgHelperFolder() + "/node_modules/@mlightcad/libdxfrw-web/package.json")) {
        TestMissingPart("the DWG helper's packages are not installed (libdxfrw-web): the second reader's counts are not checked");
        return;
    }
    const QString Out = RunDxfrw(Files);
    for (size_t I = 0; I < All.size(); ++I) {
        const QString Block = Out.section(QStringLiteral("file ") + Files[int(I)] + "\n", 1).section("\nend", 0, 0);
        QStringList Entities;
        for (const QString& L : Block.split('\n'))
            if (L.startsWith("entity ")) Entities << L;
        EXPECT_EQ(Entities, EntityCounts(Results.at(Files[int(I)]).Records)) << All[I].File << "\n" << Block.toStdString();
    }
}

// The drawing model's save as DXF runs this export in centimetres over the real objects; a DWG/DXF
// picture in the drawing becomes an external reference, its drawing written beside the target.
TEST(DxfExport, DrawingObjectsThroughTheDrawingModelsSave) {
    QTemporaryDir Dir;
    auto P = MakePicture({});
    TLayer* L = P->NewLayer(QStringLiteral("Rury"));
    L->AddObject(new TLineObject(0, 0, 100, 50));
    auto* E = new TEllipseObject(0, 0, 40, 20);
    E->Filled = true;
    L->AddObject(E);
    // A picture of a 20 x 5 m drawing.
    const QByteArray Dxf = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n20\n21\n5\n0\nENDSEC\n0\nEOF\n";
    WriteAll(Dir.filePath("plan.dxf"), Dxf);
    auto* Pic = new TPictureObject(0, 1, 1, 0);
    Pic->Units = 2;
    ASSERT_TRUE(Pic->LoadFromFile(Dir.filePath("plan.dxf"), false));
    QDir().mkpath(Dir.filePath("out"));
    L->AddObject(Pic);
    String Target = Dir.filePath("out/rysunek.dxf");
    ASSERT_TRUE(SavePictureAsDxfDwg(P.get(), Target, false));
    const auto Doc = TDxfDocument::Read(ReadAll(Target));
    std::vector<std::string> Types;
    for (const TDxfEntity& En : Doc->Entities()) Types.emplace_back(En.Type);
    EXPECT_EQ(Types, std::vector<std::string>({"LINE", "HATCH", "ELLIPSE", "INSERT"}));
    EXPECT_GE(Doc->FindLayer("H20_RURY"), 0);
    EXPECT_GE(Doc->FindLayer("F_H20_RURY"), 0);
    // The reference: a block with the picture's bare file name as its path, the drawing beside.
    bool Found = false;
    for (const TDxfBlock& B : Doc->Blocks()) Found |= B.XrefPath == QStringLiteral("plan.dxf");
    EXPECT_TRUE(Found);
    EXPECT_EQ(ReadAll(Dir.filePath("out/plan.dxf")), Dxf);
}

namespace {
// A block as the blocks give it to the export: its symbol, the name the export gives it, whether it
// draws in the layer of its insertion, and its drawing.
class TFakeBlock : public TObject, public IExportBlock {
public:
    TFakeBlock(const QString& Symbol, bool ByLayer) : FSymbol(Symbol), FByLayer(ByLayer), Picture(new TVectPicture) {}
    String ExportSymbol() const override { return FSymbol; }
    String ExportName() const override { return FName; }
    void SetExportName(const String& Name) override { FName = Name; }
    bool ExportDrawByLayer() const override { return FByLayer; }
    TVectPicture* ExportPicture() const override { return Picture.get(); }
    QString FSymbol, FName;
    bool FByLayer;
    std::unique_ptr<TVectPicture> Picture;
};

// A block object: collects its block (those inside first) and exports an insertion of it.
class TFakeBlockObject : public TGraphObject {
public:
    TFakeBlockObject(TFakeBlock* B, Integer AX, Integer AY, bool MV, bool MH, double A)
        : TGraphObject(0, 0), Block(B), PX(AX), PY(AY), MirrorV(MV), MirrorH(MH), Angle(A) {}
    void ExportToCanvas(IExportCanvas& C) override { C.InsertBlock(Block->ExportName(), PX, PY, MirrorV, MirrorH, Angle, 1); }
    void CollectBlocks(TObjectCollection* List) override {
        Block->Picture->CollectBlocks(List);
        if (List->IndexOf(Block) < 0) List->Insert(Block);
    }
    TFakeBlock* Block;
    Integer PX, PY;
    bool MirrorV, MirrorH;
    double Angle;
};
}  // namespace

// Block objects export as block definitions, once per block, those inside others first, named by their
// cleaned symbols (N, N1 ...), and an INSERT per block object with its mirror and turn. A block drawn in
// its own layers brings them (the line layers of all before their fill layers); one drawn in the layer of
// its insertion writes its objects on layer 0, which takes the insert's layer. In millimetres the blocks'
// entities are ten times larger and their inserts keep the scale 1.
TEST(DxfExport, BlockObjectsBecomeBlocksAndInserts) {
    if (!EzdxfAvailable()) SKIP_MISSING() << "python3-ezdxf is not installed (scripts/setup installs it)";
    QTemporaryDir Dir;
    auto P = MakePicture({Rury({})});
    TFakeBlock Tap(QStringLiteral("Kurek"), true), Valve(QStringLiteral("Zawór"), false),
        Other(QStringLiteral("ZAWOR"), true);
    Tap.Picture->NewLayer(QStringLiteral("X"))->AddObject(new TProbe([](IExportCanvas& C) { C.Circle(0, 0, 2); }));
    TLayer* Fittings = Valve.Picture->NewLayer(QStringLiteral("Armatura"));
    Fittings->PenColor = 0xFF0000;
    Fittings->AddObject(new TProbe([](IExportCanvas& C) { C.Line(0, 0, 10, 0); }));
    Fittings->AddObject(new TFakeBlockObject(&Tap, 3, 4, false, false, 0));
    Other.Picture->NewLayer(QStringLiteral("Wewn"))->AddObject(new TProbe([](IExportCanvas& C) { C.Line(0, 0, 0, 5); }));
    TLayer* Pipes = *std::find_if(P->Layers.begin(), P->Layers.end(), [](TLayer* L) { return L->GetName() == "Rury"; });
    Pipes->AddObject(new TFakeBlockObject(&Valve, 100, 50, true, false, Pi / 2));
    Pipes->AddObject(new TFakeBlockObject(&Other, 0, 0, false, true, 0));
    Pipes->AddObject(new TFakeBlockObject(&Valve, 20, 0, false, false, 0));
    const QString F = Dir.filePath("blocks.dxf");
    ASSERT_TRUE(ExportDrawingToDxf(P.get(), 0, F, false));
    EXPECT_EQ(Tap.FName, "KUREK");
    EXPECT_EQ(Valve.FName, "ZAWOR");
    EXPECT_EQ(Other.FName, "ZAWOR1");
    const std::vector<std::string> Own = EzdxfRecordsWithoutStyles(F);
    EXPECT_EQ(Joined(Own), Joined({
                               "layer 0 color=7 on=1 plot=1 lw=-3 lt=CONTINUOUS",
                               "layer H20_RURY color=1 on=1 plot=1 lw=18 lt=DASHED",
                               "layer H20_ARMATURA color=5 on=1 plot=1 lw=13 lt=CONTINUOUS",
                               "layer F_H20_RURY color=3 on=1 plot=1 lw=-3 lt=CONTINUOUS",
                               "layer F_H20_ARMATURA color=255 on=1 plot=1 lw=-3 lt=CONTINUOUS",
                               "layer Defpoints color=7 on=1 plot=0 lw=-3 lt=Continuous",
                               "block KUREK flags=0 path=",
                               "entity KUREK CIRCLE layer=0 color=256 lt=BYLAYER lw=-1 0,0 r20",
                               "block ZAWOR flags=0 path=",
                               "entity ZAWOR LINE layer=H20_ARMATURA color=256 lt=BYLAYER lw=-1 0,0 100,0",
                               "entity ZAWOR INSERT layer=H20_ARMATURA color=256 lt=BYLAYER lw=-1 KUREK 30,-40 s1,1 r0",
                               "block ZAWOR1 flags=0 path=",
                               "entity ZAWOR1 LINE layer=0 color=256 lt=BYLAYER lw=-1 0,0 0,-50",
                               "entity model INSERT layer=H20_RURY color=256 lt=BYLAYER lw=-1 ZAWOR 1000,-500 s-1,1 r90",
                               "entity model INSERT layer=H20_RURY color=256 lt=BYLAYER lw=-1 ZAWOR1 0,0 s1,-1 r0",
                               "entity model INSERT layer=H20_RURY color=256 lt=BYLAYER lw=-1 ZAWOR 200,0 s1,1 r0",
                           }));
    EXPECT_EQ(VIPOpenDrawings(), 0);
    // The second reader: the same model-space inserts (its read answers 0 for our new drawings, with or
    // without blocks, and reads them all the same).
    if (QFileInfo::exists(DwgHelperFolder() + "/node_modules/@mlightcad/libdxfrw-web/package.json")) {
        const QString Out = RunDxfrw({F});
        EXPECT_TRUE(Out.contains(QStringLiteral("\nlayers 0,F_H20_ARMATURA,F_H20_RURY,H20_ARMATURA,H20_RURY\n")))
            << Out.toStdString();
        EXPECT_TRUE(Out.contains(QStringLiteral("\nentity INSERT 3\nend"))) << Out.toStdString();
    }
}

// The export shows its progress with message 10154 and finishes it, also when nothing is written.
TEST(DxfExport, ProgressShowsTheExportMessage) {
    QTemporaryDir Dir;
    ASSERT_TRUE(ApplProgress);
    auto* Form = new TForm(Application, TCustomForm::TCreateNew{});
    Form->AfterConstruction();
    std::unique_ptr<TForm, TFreeObject> Own(Form);
    auto* Message = new TEdit(Form);
    Message->SetParent(Form);
    QStringList Seen;
    Message->OnChange = [&](TObject*) { Seen << Message->Text(); };
    ApplProgress->MessageLabel = Message;
    auto P = MakePicture({Rury({[](IExportCanvas& C) { C.Line(0, 0, 1, 1); }})});
    EXPECT_TRUE(ExportDrawingToDxf(P.get(), 1, Dir.filePath("t.dxf"), false));
    EXPECT_TRUE(Seen.contains(QStringLiteral(" Zachowywanie rysunku w formacie DXF. "))) << Seen.join(u'|').toStdString();
    EXPECT_FALSE(ApplProgress->Active);
    Seen.clear();
    // A folder that does not exist: refused before anything starts.
    EXPECT_FALSE(ExportDrawingToDxf(P.get(), 1, Dir.filePath("missing/t.dxf"), false));
    EXPECT_FALSE(ApplProgress->Active);
    // A write that fails (files may not grow past 1 KB, as on a full disk): nothing is written, and the
    // progress still ends.
    {
        const auto Handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit Old{};
        getrlimit(RLIMIT_FSIZE, &Old);
        rlimit Small = Old;
        Small.rlim_cur = 1024;
        setrlimit(RLIMIT_FSIZE, &Small);
        const TSaveResult R = ExportDrawingToDxf(P.get(), 1, Dir.filePath("full.dxf"), false);
        setrlimit(RLIMIT_FSIZE, &Old);
        std::signal(SIGXFSZ, Handler);
        EXPECT_FALSE(R);
    }
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath("full.dxf")));
    EXPECT_FALSE(Seen.isEmpty());
    EXPECT_FALSE(ApplProgress->Active);
    ApplProgress->MessageLabel = nullptr;
}

// A drawing the export refers to goes beside the target under its bare name; a file of that name there
// is kept when it is that drawing, and otherwise treated as the editor's setting says: 0 ask (No keeps
// the file), 1 replace it without asking, 2 replace it only when the drawing referred to is newer. A
// file kept makes the reference name the drawing's own file, so that the saved drawing still finds the
// drawing it shows. The picture's own save treats its references the same.
TEST(DxfExportAttachedFiles, AFileOfTheSameNameIsReplacedOnlyAsTheSettingSays) {
    const QByteArray Reference = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n20\n21\n5\n0\nENDSEC\n0\nEOF\n";
    const QByteArray Users = "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n5\n0\nENDSEC\n0\nEOF\n";
    enum TThere { Nothing, SameDrawing, OlderOther, NewerOther };
    struct TCase {
        const char* Name;
        Integer Mode;
        TThere There;
        int Answer;        // to the question, 0: none expected
        bool Replaced;
    } Cases[] = {
        {"no file, mode 0", 0, Nothing, 0, true},
        {"the same drawing, mode 0", 0, SameDrawing, 0, false},
        {"another drawing, mode 0, No", 0, OlderOther, IDNO, false},
        {"another drawing, mode 0, Yes", 0, OlderOther, IDYES, true},
        {"another drawing, mode 1", 1, NewerOther, 0, true},
        {"an older other drawing, mode 2", 2, OlderOther, 0, true},
        {"a newer other drawing, mode 2", 2, NewerOther, 0, false},
    };
    const auto SavedMode = DxfAttachedFilesStoreMode;
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        DxfAttachedFilesStoreMode = [Mode = C.Mode] { return Mode; };
        QTemporaryDir Dir;
        QDir().mkpath(Dir.filePath("src"));
        QDir().mkpath(Dir.filePath("out"));
        WriteAll(Dir.filePath("src/podklad.dxf"), Reference);
        const QString There = Dir.filePath("out/podklad.dxf");
        const QDateTime Now = QDateTime::currentDateTime();
        auto Date = [](const QString& Name, const QDateTime& When) {
            QFile F(Name);
            ASSERT_TRUE(F.open(QIODevice::ReadWrite));
            ASSERT_TRUE(F.setFileTime(When, QFileDevice::FileModificationTime));
        };
        Date(Dir.filePath("src/podklad.dxf"), Now.addDays(-1));
        if (C.There != Nothing) {
            WriteAll(There, C.There == SameDrawing ? Reference : Users);
            Date(There, C.There == NewerOther ? Now : Now.addDays(-2));
        }
        const QByteArray Before = C.There == Nothing ? QByteArray() : ReadAll(There);
        auto P = MakePicture({});
        TLayer* L = P->NewLayer(QStringLiteral("Rury"));
        auto* Pic = new TPictureObject(0, 1, 1, 0);
        Pic->Units = 2;
        ASSERT_TRUE(Pic->LoadFromFile(Dir.filePath("src/podklad.dxf"), false));
        L->AddObject(Pic);
        TMessageBoxTestSink Boxes;
        if (C.Answer) Boxes.QueueAnswer(C.Answer);
        const TSaveResult R = ExportDrawingToDxf(P.get(), 1, Dir.filePath("out/rysunek.dxf"), false);
        EXPECT_TRUE(R) << R.Message.toStdString();
        EXPECT_EQ(Boxes.Count(), C.Answer ? 1 : 0);
        if (C.Answer && Boxes.Count()) {
            EXPECT_TRUE(Boxes.Last().Text.contains(There)) << Boxes.Last().Text.toStdString();
        }
        EXPECT_EQ(ReadAll(There), C.Replaced || C.There == SameDrawing ? Reference : Before);
        // The reference finds the drawing the picture shows: beside it, or where it was read from.
        const auto Doc = TDxfDocument::Read(ReadAll(Dir.filePath("out/rysunek.dxf")));
        QString Path;
        for (const TDxfBlock& B : Doc->Blocks())
            if (!B.XrefPath.isEmpty()) Path = B.XrefPath;
        const QString Found = QFileInfo(Path).isAbsolute() ? Path : Dir.filePath("out/" + Path);
        EXPECT_EQ(ReadAll(Found), Reference) << Path.toStdString();
    }
    DxfAttachedFilesStoreMode = SavedMode;
}
