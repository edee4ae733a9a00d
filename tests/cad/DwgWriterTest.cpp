// The DWG writer over the DXF model: a drawing of every kind the writer covers, written as DWG, read back by
// the DWG engines here (libredwg-web's own reader for its error code, both engines through the helper for
// the tables and entities) equals the drawing written; kinds it does not cover are refused by name.
#include "TestSkips.h"
#include "CadSamples.h"
#include "CadTestSupport.h"
#include "DwgFixtures.h"

#include "cad/CadLibrary.h"
#include "cad/DwgDrawingData.h"
#include "cad/DwgHelper.h"
#include "cad/DwgWriter.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include "TestPaths.h"

namespace {

constexpr double Pi = std::numbers::pi;

// DXF text of tags, as the creation calls would write them.
QByteArray Tags(std::initializer_list<std::pair<int, const char*>> List)
{
    QByteArray R;
    for (const auto& [Code, Value] : List) R += QByteArray::number(Code).rightJustified(3) + '\n' + Value + '\n';
    return R;
}

QByteArray InsertAfter(QByteArray Dxf, const QByteArray& Mark, const QByteArray& Text)
{
    const qsizetype At = Dxf.indexOf(Mark);
    EXPECT_GE(At, 0) << Mark.constData();
    return Dxf.insert(At + Mark.size(), Text);
}

// The DWG as libredwg-web reads it through the helper, once its own reader found no error in it.
std::unique_ptr<TDxfDocument> ReadBackWithoutError(const QByteArray& Dwg)
{
    QTemporaryDir Dir;
    const QString File = Dir.filePath("written.dwg");
    WriteAll(File, Dwg);
    EXPECT_EQ(LibreDwgErrors({File})[File], 0);
    return TDxfDocument::Read(DwgToDxf(Dwg, TDwgEngine::LibreDwg));
}

// Every kind the writer covers: the export's through the creation calls, the others as DXF text.
std::unique_ptr<TDxfDocument> EveryKind()
{
    auto D = TDxfDocument::Create();
    D->SetInsUnits(4);
    const double Dash[] = {12.7, -6.35};
    D->AddSimpleLinetype("DASHED", "Dashed __ __", Dash);
    TDxfLinetypeElement E[3];
    E[0].Length = 25.4;
    E[1].Length = -12.7;
    E[1].Text = "~";
    E[1].StyleName = "STANDARD";
    E[1].X = -11.43;
    E[1].Y = -14.732;
    E[1].Scale = 25.4;
    E[2].Length = -12.7;
    D->AddComplexLinetype("H2OCYR", "Cyrkulacja  _______  ~  ____", E);
    D->AddTextStyle("RURY", "ISOCP", 2.5, 0.20943951, 1.0);
    D->AddLayer(QStringLiteral("Warstwa_A"), 1, true, "CONTINUOUS", 35);
    D->AddLayer(QStringLiteral("Ściany_B"), 5, false, "DASHED", -3);
    D->AddLayer(QStringLiteral("CYRK"), 6, true, "H2OCYR", 25, false);
    D->AddLayer(QStringLiteral("Defpoints"), 7, true, "CONTINUOUS", -3, false);
    D->AddLayer(QStringLiteral("WYLACZONA"), 2, false, "CONTINUOUS", 50);
    D->BlockStart("ZAWOR", {5, 5, 0});
    D->SetCurrentLayer("Warstwa_A");
    D->AddLine({0, 0, 0}, {10, 0, 0});
    D->AddCircle({5, 5, 0}, 2);
    D->BlockEnd();
    D->BlockStart("GRUPA");
    D->AddInsert("ZAWOR", {1, 1, 0}, 2, 2, 1, Pi / 2);
    D->BlockEnd();
    D->SetModelSpace();
    D->SetCurrentColor(1);
    D->SetCurrentLinetype("DASHED");
    D->SetCurrentLineWeight(35);
    D->AddLine({0, 0, 0}, {100, 50, 0});
    D->SetCurrentColor(256);
    D->SetCurrentLinetype("BYLAYER");
    D->SetCurrentLineWeight(-1);
    const TDxfVertex V[4] = {{0, 0, 0}, {40, 0, 0.4142135623730951}, {40, 20, 0}, {0, 20, 0}};
    D->AddPolyline(V, true);
    D->SetCurrentLayer(QStringLiteral("Ściany_B"));
    D->AddArc({120, 60, 0}, 20, 0, Pi / 2);
    D->AddCircle({120, 60, 0}, 15);
    D->AddEllipse({200, 50, 0}, {30, 0, 0}, 0.5, 0, Pi);
    const TDxfPoint Bz[7] = {{0, 50, 0}, {10, 60, 0}, {20, 40, 0}, {30, 50, 0}, {40, 60, 0}, {50, 40, 0}, {60, 50, 0}};
    D->AddBezier(Bz);
    D->SetCurrentColor(3);
    D->AddSolid({60, 0, 0}, {80, 0, 0}, {60, 10, 0}, {80, 10, 0});
    D->SetCurrentColor(256);
    D->AddPoint({1, 2, 0});
    D->SetCurrentTextStyle("RURY");
    D->AddText(QStringLiteral("Zażółć gęślą jaźń ∑"), {0, -20, 0}, 5, Pi / 18, 0.20943951);
    D->SetCurrentTextStyle("STANDARD");
    D->SetCurrentLayer("CYRK");
    D->AddInsert("ZAWOR", {20, 20, 0}, -1, 1, 1, Pi / 6);
    D->AddInsert("GRUPA", {30, 30, 0}, 2.5, 2.5, 2.5, 0);
    D->AddInsert("ZAWOR", {40, 30, 0}, 1, 2, 3, 0);
    D->AddXref("PODKLAD", "podklad.dwg", {0, 0, 0}, 2, 2, 1, 0);
    D->HatchStart();
    D->HatchAddPath();
    D->HatchAddLineEdge({300, 0, 0}, {340, 0, 0});
    D->HatchAddArcEdge({340, 10, 0}, 10, -Pi / 2, Pi / 2, true);
    D->HatchAddEllipseEdge({320, 20, 0}, {20, 0, 0}, 0.5, 0, Pi, true);
    D->HatchAddBezierEdge({300, 20, 0}, {290, 15, 0}, {310, 5, 0}, {300, 0, 0});
    D->HatchEnd();

    QByteArray Dxf = D->Write();
    // A block with an attribute definition and a dimension's block.
    const QByteArray Blocks =
        Tags({{0, "BLOCK"}, {5, "B001"}, {8, "0"}, {2, "N"}, {70, "2"}, {10, "0"}, {20, "0"}, {30, "0"}, {3, "N"},
              {0, "LINE"}, {5, "B002"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"},
              {0, "ATTDEF"}, {5, "B003"}, {8, "0"}, {10, "0"}, {20, "-5"}, {40, "2.5"}, {1, "X1"}, {3, "Numer"},
              {2, "NR"}, {70, "0"},
              {0, "ENDBLK"}, {5, "B004"}, {8, "0"},
              {0, "BLOCK"}, {5, "B005"}, {8, "0"}, {2, "*D1"}, {70, "1"}, {10, "0"}, {20, "0"}, {30, "0"}, {3, "*D1"},
              {0, "LINE"}, {5, "B006"}, {8, "0"}, {62, "0"}, {10, "100"}, {20, "0"}, {11, "100"}, {21, "21.25"},
              {0, "LINE"}, {5, "B007"}, {8, "0"}, {62, "0"}, {10, "150"}, {20, "0"}, {11, "150"}, {21, "21.25"},
              {0, "LINE"}, {5, "B008"}, {8, "0"}, {62, "0"}, {10, "100"}, {20, "20"}, {11, "150"}, {21, "20"},
              {0, "MTEXT"}, {5, "B009"}, {8, "0"}, {62, "0"}, {10, "125"}, {20, "20.625"}, {40, "2.5"}, {71, "8"},
              {72, "5"}, {1, "50"},
              {0, "POINT"}, {5, "B00A"}, {8, "Defpoints"}, {10, "100"}, {20, "0"},
              {0, "POINT"}, {5, "B00B"}, {8, "Defpoints"}, {10, "150"}, {20, "0"},
              {0, "ENDBLK"}, {5, "B00C"}, {8, "0"}});
    Dxf = InsertAfter(Dxf, "  2\nBLOCKS\n", Blocks);
    const QByteArray Long(300, 'x');
    const QByteArray Entities =
        Tags({{0, "MTEXT"}, {5, "A001"}, {8, "Warstwa_A"}, {10, "0"}, {20, "-40"}, {30, "0"}, {40, "3.5"}, {41, "80"},
              {71, "1"}, {72, "1"}, {3, "Pierwsza linia\\PDruga "}, {1, "linia"},
              {0, "MTEXT"}, {5, "A002"}, {8, "Warstwa_A"}, {10, "0"}, {20, "-60"}, {40, "2.5"}, {50, "30"}, {71, "5"},
              {1, Long.constData()},
              {0, "POLYLINE"}, {5, "A003"}, {8, "0"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "2"}, {70, "1"},
              {0, "VERTEX"}, {5, "A004"}, {8, "0"}, {10, "0"}, {20, "30"}, {30, "2"}, {40, "1"}, {41, "1"},
              {0, "VERTEX"}, {5, "A005"}, {8, "0"}, {10, "20"}, {20, "35"}, {30, "2"}, {42, "0.5"}, {70, "1"},
              {0, "VERTEX"}, {5, "A006"}, {8, "0"}, {10, "40"}, {20, "30"}, {30, "2"},
              {0, "SEQEND"}, {5, "A007"}, {8, "0"},
              {0, "POLYLINE"}, {5, "A008"}, {8, "0"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "8"},
              {0, "VERTEX"}, {5, "A009"}, {8, "0"}, {10, "1"}, {20, "2"}, {30, "3"}, {70, "32"},
              {0, "VERTEX"}, {5, "A00A"}, {8, "0"}, {10, "4"}, {20, "5"}, {30, "6"}, {70, "32"},
              {0, "SEQEND"}, {5, "A00B"}, {8, "0"},
              {0, "INSERT"}, {5, "A00C"}, {8, "Warstwa_A"}, {66, "1"}, {2, "N"}, {10, "150"}, {20, "-30"},
              {41, "-1"}, {50, "30"},
              {0, "ATTRIB"}, {5, "A00D"}, {8, "Warstwa_A"}, {10, "150"}, {20, "-35"}, {40, "2.5"}, {1, "A-17"},
              {2, "NR"}, {70, "0"},
              {0, "SEQEND"}, {5, "A00E"}, {8, "Warstwa_A"},
              {0, "DIMENSION"}, {5, "A00F"}, {8, "Warstwa_A"}, {2, "*D1"}, {10, "150"}, {20, "20"}, {11, "125"},
              {21, "20"}, {70, "32"}, {3, "Standard"}, {42, "50"}, {13, "100"}, {23, "0"}, {14, "150"}, {24, "0"},
              {0, "TRACE"}, {5, "A010"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "0"}, {12, "0"}, {22, "1"},
              {13, "5"}, {23, "1"},
              {0, "TEXT"}, {5, "A011"}, {8, "0"}, {62, "0"}, {10, "0"}, {20, "0"}, {40, "2.5"}, {1, "Środek"},
              {41, "0.8"}, {71, "2"}, {72, "1"}, {11, "50"}, {21, "0"}, {73, "2"},
              {0, "HATCH"}, {5, "A012"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {2, "ANSI31"}, {70, "0"},
              {71, "0"}, {91, "1"}, {92, "3"}, {72, "1"}, {73, "1"}, {93, "4"}, {10, "0"}, {20, "0"}, {42, "0"},
              {10, "10"}, {20, "0"}, {42, "0.4142135623730951"}, {10, "10"}, {20, "10"}, {42, "0"}, {10, "0"},
              {20, "10"}, {42, "0"}, {97, "0"}, {75, "0"}, {76, "1"}, {52, "0"}, {41, "1"}, {77, "0"}, {78, "1"},
              {53, "45"}, {43, "0"}, {44, "0"}, {45, "-2.2450640303"}, {46, "2.2450640303"}, {79, "0"}, {98, "1"},
              {10, "5"}, {20, "5"},
              {0, "LINE"}, {5, "A013"}, {8, "0"}, {67, "1"}, {10, "10"}, {20, "10"}, {11, "200"}, {21, "100"}});
    Dxf = InsertAfter(Dxf, "  2\nENTITIES\n", Entities);
    return TDxfDocument::Read(Dxf);
}

TEST(DwgWriter, EveryKindReadsBackInLibreDwgAsWritten)
{
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    const auto Doc = EveryKind();
    ASSERT_TRUE(DwgUnwritableKinds(*Doc).isEmpty()) << DwgUnwritableKinds(*Doc).join(' ').toStdString();
    const QByteArray Dwg = DwgWrite(*Doc);
    ASSERT_TRUE(Dwg.startsWith("AC1015"));
    const auto Back = ReadBackWithoutError(Dwg);
    const QStringList Want = Dump(*Doc), Got = Dump(*Back);
    EXPECT_EQ(Got.join('\n').toStdString(), Want.join('\n').toStdString());
}

TEST(DwgWriter, LibDxfrwReadsTheSameTablesAndEntities)
{
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    const auto Doc = EveryKind();
    const auto Back = TDxfDocument::Read(DwgToDxf(DwgWrite(*Doc), TDwgEngine::LibDxfrw));
    // Its R2000 reader knows only code pages 1251 and 1252, so names are compared in upper case Latin;
    // what it drops: attribute definitions in blocks, dimensions (its DXF writer), a 3D polyline's kind.
    auto Names = [](const TDxfDocument& D) {
        QStringList R;
        for (const TDxfLayer& L : D.Layers())
            if (L.Name.toLatin1() == L.Name.toUtf8()) R << QStringLiteral("%1 %2 %3 %4").arg(L.Name.toUpper()).arg(L.Color).arg(L.Plot).arg(L.On);
        for (const TDxfLinetype& L : D.Linetypes()) R << L.Name.toUpper();
        R.sort();
        return R;
    };
    EXPECT_EQ(Names(*Back), Names(*Doc));
    auto Kinds = [](const TDxfDocument& D) {
        std::map<QString, int> R;
        for (const TDxfEntity& E : D.Entities())
            if (!E.PaperSpace && E.Type != "DIMENSION") ++R[QString::fromLatin1(E.Type.data(), qsizetype(E.Type.size()))];
        return R;
    };
    EXPECT_EQ(Kinds(*Back), Kinds(*Doc));
    auto Blocks = [](const TDxfDocument& D) {
        QStringList R;
        for (const TDxfBlock& B : D.Blocks())
            if (!B.IsLayout()) R << B.Name.toUpper();
        R.sort();
        return R;
    };
    EXPECT_EQ(Blocks(*Back), Blocks(*Doc));
}

// A switched-off layer reads back off in every reader (libredwg-web's own reading, and both engines' DXF
// through the helper) and in its own colour through the helper. libredwg-web's own reading takes the
// colour only from an index of 1 to 255 and so reports 256 for the negative one libdxfrw needs to see
// the layer off: R2000's one colour slot cannot serve both.
TEST(DwgWriter, OffLayersReadOffInEveryReader)
{
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    auto Doc = TDxfDocument::Create();
    Doc->AddLayer("OFF3", 3, false, "CONTINUOUS", -3, true);
    Doc->AddLayer("ON5", 5, true, "CONTINUOUS", -3, true);
    Doc->AddLayer("OFF255", 255, false, "CONTINUOUS", -3, true);
    Doc->AddLine({0, 0, 0}, {10, 10, 0});
    const QByteArray Dwg = DwgWrite(*Doc);
    QTemporaryDir Dir;
    const QString File = Dir.filePath("off.dwg");
    WriteAll(File, Dwg);
    const QStringList Layers = LibreDwgLayers({File});
    for (const auto& [Name, Off] : {std::pair("|OFF3|", "|1"), std::pair("|ON5|5|", "0"), std::pair("|OFF255|", "|1")}) {
        const QStringList Found = Layers.filter(QString(Name));
        ASSERT_EQ(Found.size(), 1) << Name << "\n" << Layers.join('\n').toStdString();
        EXPECT_TRUE(Found[0].endsWith(Off)) << Found[0].toStdString();
    }
    for (const TDwgEngine Engine : {TDwgEngine::LibreDwg, TDwgEngine::LibDxfrw}) {
        const auto Back = TDxfDocument::Read(DwgToDxf(Dwg, Engine));
        std::map<QString, std::pair<int, bool>> Got;
        for (const TDxfLayer& L : Back->Layers()) Got[L.Name] = {L.Color, L.On};
        EXPECT_EQ(Got["OFF3"], std::make_pair(3, false)) << int(Engine);
        EXPECT_EQ(Got["ON5"], std::make_pair(5, true)) << int(Engine);
        EXPECT_EQ(Got["OFF255"], std::make_pair(255, false)) << int(Engine);
    }
}

TEST(DwgWriter, AFlippedByteInEachPartIsACrcErrorForLibreDwg)
{
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    const QByteArray Dwg = DwgWrite(*EveryKind());
    auto Rl = [&](qsizetype At) {
        return qsizetype(uint8_t(Dwg[At]) | uint8_t(Dwg[At + 1]) << 8 | uint8_t(Dwg[At + 2]) << 16 | uint8_t(Dwg[At + 3]) << 24);
    };
    auto Locator = [&](int Number) { return Rl(0x19 + 9 * Number + 1); };
    // A byte of: the file header, the header variables, the classes, the first object, the object map.
    const std::pair<const char*, qsizetype> Places[] = {
        {"header", 0x0B}, {"variables", Locator(0) + 30}, {"classes", Locator(1) + 30},
        {"object", Locator(1) + Rl(0x19 + 9 + 5) + 4 + 4}, {"map", Locator(2) + 5},
    };
    QTemporaryDir Dir;
    QStringList Files{Dir.filePath("intact.dwg")};
    WriteAll(Files[0], Dwg);
    for (const auto& [Name, At] : Places) {
        QByteArray Flipped = Dwg;
        Flipped[At] = char(Flipped[At] ^ 0x10);
        Files << Dir.filePath(QString::fromLatin1(Name) + ".dwg");
        WriteAll(Files.back(), Flipped);
    }
    const auto Errors = LibreDwgErrors(Files);
    EXPECT_EQ(Errors.at(Files[0]), 0);
    for (qsizetype I = 1; I < Files.size(); ++I) EXPECT_NE(Errors.at(Files[I]), 0) << Files[I].toStdString();
}

// Puts Text before the first Before after the mark.
QByteArray InsertBefore(QByteArray Dxf, const QByteArray& Mark, const QByteArray& Before, const QByteArray& Text)
{
    const qsizetype From = Dxf.indexOf(Mark);
    const qsizetype At = Dxf.indexOf(Before, From);
    EXPECT_GE(From, 0) << Mark.constData();
    EXPECT_GE(At, 0) << Before.constData();
    return Dxf.insert(At, Text);
}

QByteArray Hex(uint64_t Handle) { return QByteArray::number(qulonglong(Handle), 16).toUpper(); }

// Every kind plus what a drawing holds beside its entities: application ids with extended data on
// entities, a vertex and table entries, its own dimension style (used by a dimension), a view with a UCS
// of its own, a UCS with an orthographic origin, and objects: an XRECORD of every value kind in a
// dictionary of its own, a group, a variable, a multiline style, a dimension style's extension
// dictionary.
QByteArray DrawingData()
{
    const auto Base = EveryKind();
    uint64_t Rury = 0, Zawor = 0;
    for (const TDxfTextStyle& S : Base->TextStyles())
        if (S.Name.toUpper() == "RURY") Rury = S.Handle;
    for (const TDxfBlockRecord& B : Base->BlockRecords())
        if (B.Name.toUpper() == "ZAWOR") Zawor = B.Handle;
    EXPECT_TRUE(Rury && Zawor);
    QByteArray Dxf = Base->Write();
    // Text in the drawing's code page.
    const QByteArray Kociol = Base->Encode(QStringLiteral("Kocioł gazowy")), Zazolc = Base->Encode(QStringLiteral("Zażółć")),
                     Grupa = Base->Encode(QStringLiteral("Rury i kocioł"));
    Dxf = InsertBefore(Dxf, "  2\nAPPID\n", "  0\nENDTAB\n",
                       Tags({{0, "APPID"}, {5, "E001"}, {330, "9"}, {100, "AcDbSymbolTableRecord"},
                             {100, "AcDbRegAppTableRecord"}, {2, "KOTLY"}, {70, "0"}}));
    const QByteArray Style = Hex(Rury), Arrow = Hex(Zawor);
    Dxf = InsertBefore(Dxf, "  2\nDIMSTYLE\n", "  0\nENDTAB\n",
                       Tags({{0, "DIMSTYLE"}, {105, "E002"}, {102, "{ACAD_XDICTIONARY"}, {360, "F010"}, {102, "}"},
                             {330, "A"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbDimStyleTableRecord"}, {2, "RURY_DIM"},
                             {70, "0"}, {3, "<> mm"}, {40, "2"}, {41, "3.5"}, {42, "1"}, {43, "5"}, {44, "2"}, {77, "0"},
                             {140, "3"}, {141, "-1.5"}, {147, "1"}, {271, "1"}, {176, "1"}, {177, "3"}, {178, "5"},
                             {340, Style.constData()}, {342, Arrow.constData()}, {1001, "KOTLY"}, {1000, "wymiar"},
                             {1070, "7"}}));
    Dxf = InsertBefore(Dxf, "  2\nVIEW\n", "  0\nENDTAB\n",
                       Tags({{0, "VIEW"}, {5, "E003"}, {330, "6"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbViewTableRecord"},
                             {2, "WIDOK_1"}, {70, "0"}, {40, "100"}, {10, "50"}, {20, "60"}, {41, "150"}, {11, "0"}, {21, "-1"},
                             {31, "1"}, {12, "5"}, {22, "6"}, {32, "0"}, {42, "50"}, {43, "0"}, {44, "0"}, {50, "15"},
                             {71, "0"}, {281, "0"}, {72, "1"}, {110, "1"}, {120, "2"}, {130, "0"}, {111, "0"}, {121, "1"},
                             {131, "0"}, {112, "-1"}, {122, "0"}, {132, "0"}, {79, "0"}, {146, "0"}}));
    Dxf = InsertBefore(Dxf, "  2\nUCS\n", "  0\nENDTAB\n",
                       Tags({{0, "UCS"}, {5, "E004"}, {330, "7"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbUCSTableRecord"},
                             {2, "UKLAD_1"}, {70, "0"}, {10, "1"}, {20, "2"}, {30, "0"}, {11, "0.6"}, {21, "0.8"}, {31, "0"},
                             {12, "-0.8"}, {22, "0.6"}, {32, "0"}, {79, "0"}, {146, "0"}, {71, "1"}, {13, "0"}, {23, "0"},
                             {33, "5"}}));
    // Entities: a line with extended data of every kind, a circle it points at, a polyline whose vertex
    // has extended data, a dimension in the drawing's own style.
    Dxf = InsertAfter(Dxf, "  2\nENTITIES\n",
                      Tags({{0, "LINE"}, {5, "E010"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "5"},
                            {1001, "KOTLY"}, {1000, Kociol.constData()}, {1002, "{"}, {1070, "12"}, {1071, "70000"},
                            {1040, "2.5"}, {1010, "1"}, {1020, "2"}, {1030, "3"}, {1002, "}"}, {1003, "Warstwa_A"},
                            {1005, "E011"}, {1004, "0A0B0C"}, {1001, "ACAD"}, {1000, "drugi"},
                            {0, "CIRCLE"}, {5, "E011"}, {8, "0"}, {10, "7"}, {20, "7"}, {40, "1"},
                            {0, "POLYLINE"}, {5, "E012"}, {8, "0"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "0"},
                            {0, "VERTEX"}, {5, "E013"}, {8, "0"}, {10, "1"}, {20, "1"}, {1001, "KOTLY"}, {1070, "1"},
                            {0, "VERTEX"}, {5, "E014"}, {8, "0"}, {10, "2"}, {20, "1"},
                            {0, "SEQEND"}, {5, "E015"}, {8, "0"},
                            {0, "DIMENSION"}, {5, "E016"}, {8, "0"}, {2, "*D1"}, {10, "150"}, {20, "20"}, {11, "125"},
                            {21, "20"}, {70, "32"}, {3, "RURY_DIM"}, {42, "50"}, {13, "100"}, {23, "0"}, {14, "150"},
                            {24, "0"}}));
    // Objects: the named object dictionary's new items, then the objects.
    Dxf = InsertAfter(Dxf, "  3\nACAD_PLOTSTYLENAME\n350\nE\n",
                      Tags({{3, "ARD_DANE"}, {350, "F001"}, {3, "AcDbVariableDictionary"}, {350, "F004"}}));
    Dxf = InsertAfter(Dxf, "  5\nD\n330\nC\n100\nAcDbDictionary\n281\n1\n", Tags({{3, "RURY_GRUPA"}, {350, "F003"}}));
    Dxf = InsertAfter(Dxf, "  3\nSTANDARD\n350\n18\n", Tags({{3, "PODWOJNA"}, {350, "F006"}}));
    const QByteArray Objects =
        Tags({{0, "DICTIONARY"}, {5, "F001"}, {330, "C"}, {100, "AcDbDictionary"}, {281, "1"}, {3, "PARAMETRY"},
              {350, "F002"},
              {0, "XRECORD"}, {5, "F002"}, {102, "{ACAD_REACTORS"}, {330, "F001"}, {102, "}"}, {330, "F001"},
              {100, "AcDbXrecord"}, {280, "1"}, {1, Zazolc.constData()}, {10, "1.5"}, {20, "2.5"}, {30, "3.5"}, {40, "0.25"},
              {70, "-3"}, {90, "123456"}, {280, "7"}, {290, "1"}, {310, "DEADBEEF"}, {330, "E011"}, {102, "{NAWIAS"},
              {300, "tekst"}, {102, "}"}, {1071, "5"},
              {0, "GROUP"}, {5, "F003"}, {330, "D"}, {100, "AcDbGroup"}, {300, Grupa.constData()}, {70, "0"}, {71, "1"},
              {340, "E010"}, {340, "E011"},
              {0, "DICTIONARY"}, {5, "F004"}, {330, "C"}, {100, "AcDbDictionary"}, {281, "1"}, {3, "DIMASSOC"},
              {350, "F005"},
              {0, "DICTIONARYVAR"}, {5, "F005"}, {330, "F004"}, {100, "DictionaryVariables"}, {280, "0"}, {1, "2"},
              {0, "MLINESTYLE"}, {5, "F006"}, {330, "17"}, {100, "AcDbMlineStyle"}, {2, "PODWOJNA"}, {70, "0"},
              {3, "Dwie linie"}, {62, "256"}, {51, "90"}, {52, "90"}, {71, "2"}, {49, "1"}, {62, "1"}, {6, "BYLAYER"},
              {49, "-1"}, {62, "0"}, {6, "BYBLOCK"},
              {0, "DICTIONARY"}, {5, "F010"}, {330, "E002"}, {100, "AcDbDictionary"}, {281, "1"}, {3, "NOTATKA"},
              {350, "F011"},
              {0, "XRECORD"}, {5, "F011"}, {330, "F010"}, {100, "AcDbXrecord"}, {280, "1"}, {1, "rozszerzenie"}});
    return InsertBefore(Dxf, "  2\nOBJECTS\n", "  0\nENDSEC\n", Objects);
}

TEST(DwgWriter, TheDrawingsOwnTablesObjectsAndExtendedDataReadBack)
{
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    const auto Doc = TDxfDocument::Read(DrawingData());
    ASSERT_TRUE(DwgUnwritableKinds(*Doc).isEmpty()) << DwgUnwritableKinds(*Doc).join(' ').toStdString();
    const QStringList Want = Dump(*Doc);
    // What the dump compares is there: the drawing's own entries, objects and extended data.
    for (const char* Line :
         {"appid KOTLY", "dimstyle RURY_DIM post=<> mm 40=2.0000 41=3.5000 42=1.0000 43=5.0000 44=2.0000 140=3.0000 "
                         "141=-1.5000 147=1.0000 271=1.0000 176=1 177=3 178=5 style=RURY xdata 1001=KOTLY 1000=wymiar 1070=7",
          "view WIDOK_1 50.0000 60.0000 100.0000 150.0000 0.0000 -1.0000 1.0000 5.0000 6.0000 0.0000 15.0000",
          "ucs UKLAD_1 1.0000 2.0000 0.0000 0.6000 0.8000 0.0000 -0.8000 0.6000 0.0000",
          "object XRECORD /ARD_DANE/PARAMETRY 1=Zażółć 10=1.5000 20=2.5000 30=3.5000 40=0.2500 70=-3 90=123456 280=7 "
          "290=1 310=DEADBEEF 330=h 102={NAWIAS 300=tekst 102=}",
          "object GROUP /ACAD_GROUP/RURY_GRUPA Rury i kocioł 0 2", "object DICTIONARYVAR /ACDBVARIABLEDICTIONARY/DIMASSOC 2",
          "object MLINESTYLE /ACAD_MLINESTYLE/PODWOJNA 1.0000 -1.0000",
          "object XRECORD DIMSTYLE RURY_DIM/NOTATKA 1=rozszerzenie"})
        EXPECT_TRUE(Want.contains(QString::fromUtf8(Line))) << Line;
    EXPECT_EQ(Want.filter("KOTLY 1000=Kocioł gazowy 1002={ 1070=12 1071=70000 1040=2.5000 1010=1.0000 1020=2.0000 "
                          "1030=3.0000 1002=} 1003=layer 1005=h 1004=0A0B0C 1001=ACAD 1000=drugi").size(), 1);
    EXPECT_EQ(Want.filter(QRegularExpression("VERTEX 1.0000 1.0000 xdata 1001=KOTLY 1070=1")).size(), 1);
    EXPECT_EQ(Want.filter(QRegularExpression("^entity model DIMENSION .* RURY_DIM$")).size(), 1);

    const auto Back = ReadBackWithoutError(DwgWrite(*Doc));
    EXPECT_EQ(Dump(*Back).join('\n').toStdString(), Want.join('\n').toStdString());
}

TEST(DwgWriter, ExtendedDataWithoutItsApplicationsEntryGetsOne)
{
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    QByteArray Dxf = TDxfDocument::Create()->Write();
    Dxf = InsertAfter(Dxf, "  2\nENTITIES\n",
                      Tags({{0, "POINT"}, {5, "E001"}, {8, "0"}, {10, "1"}, {20, "2"}, {1001, "BEZ_WPISU"}, {1070, "4"},
                            // A brace of other text (a fuzzed drawing's) is no item: as an opening one it
                            // left the nesting open.
                            {0, "POINT"}, {5, "E002"}, {8, "0"}, {10, "3"}, {20, "4"}, {1001, "BEZ_WPISU"},
                            {1002, "xxx"}, {1070, "5"}}));
    const auto Back = TDxfDocument::Read(DwgToDxf(DwgWrite(*TDxfDocument::Read(Dxf)), TDwgEngine::LibreDwg));
    const QStringList Got = Dump(*Back);
    EXPECT_TRUE(Got.contains("appid BEZ_WPISU"));
    EXPECT_EQ(Got.filter("entity model POINT 0 256 1.0000 2.0000 xdata 1001=BEZ_WPISU 1070=4").size(), 1);
    EXPECT_EQ(Got.filter("entity model POINT 0 256 3.0000 4.0000 xdata 1001=BEZ_WPISU 1070=5").size(), 1)
        << Got.filter("3.0000 4.0000").join('\n').toStdString();
}

// A 1001 before an object's own groups (a handle damaged into one) makes those groups extended data in
// the DXF's terms, though none has an extended-data code: they are no items. Written as items, their
// codes (less 1000, in a byte) were other items' with other lengths, and libredwg-web dropped the layer
// so marked (a fuzzed drawing); the same held for every kind with a name and for entities. One drawing
// per application name (none, and one with an entry), every kind so marked at once, read back by both
// engines with each name and entity there.
TEST(DwgWriter, ObjectsWhoseOwnGroupsFollowA1001ReadBackWhole)
{
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    const QByteArray Source = EveryKind()->Write();
    struct TMark {
        const char* Type;
        const char* Name;   // the value of its group 2, or of its 8 for an entity
    };
    const TMark Marks[] = {{"LAYER", "WYLACZONA"}, {"LTYPE", "DASHED"}, {"STYLE", "RURY"}, {"BLOCK_RECORD", "ZAWOR"},
                           {"BLOCK", "GRUPA"}, {"LINE", "Warstwa_A"}, {"VERTEX", "0"}, {"INSERT", "CYRK"}};
    QTemporaryDir Dir;
    QStringList Files;
    for (const char* App : {"", "ACAD"}) {
        SCOPED_TRACE(App);
        QByteArray Dxf = Source;
        for (const TMark& M : Marks) {
            // The first object of the kind whose name is this one.
            const QByteArray Head = "  0\n" + QByteArray(M.Type) + '\n';
            const QByteArray Named = (QByteArray(M.Type) == "LINE" || QByteArray(M.Type) == "VERTEX" ||
                                              QByteArray(M.Type) == "INSERT"
                                          ? QByteArray("  8\n")
                                          : QByteArray("  2\n")) + M.Name + '\n';
            qsizetype At = -1;
            for (qsizetype From = 0; (From = Dxf.indexOf(Head, From)) >= 0; From += Head.size()) {
                const qsizetype Next = Dxf.indexOf("  0\n", From + Head.size());
                if (Dxf.mid(From, Next - From).contains(Named)) {
                    At = From;
                    break;
                }
            }
            ASSERT_GE(At, 0) << M.Type << ' ' << M.Name;
            Dxf.insert(At + Head.size(), "1001\n" + QByteArray(App) + '\n');
        }
        const auto Doc = TDxfDocument::Read(Dxf);
        const QByteArray Dwg = DwgWrite(*Doc);
        Files << Dir.filePath(QStringLiteral("marked-%1.dwg").arg(Files.size()));
        WriteAll(Files.back(), Dwg);
        for (const TDwgEngine Engine : {TDwgEngine::LibreDwg, TDwgEngine::LibDxfrw}) {
            SCOPED_TRACE(Engine == TDwgEngine::LibreDwg ? "libredwg" : "libdxfrw");
            const auto Back = TDxfDocument::Read(DwgToDxf(Dwg, Engine));
            for (const TDxfLayer& L : Doc->Layers()) EXPECT_GE(Back->FindLayer(L.Name), 0) << L.Name.toStdString();
            for (const TDxfLinetype& L : Doc->Linetypes())
                EXPECT_GE(Back->FindLinetype(L.Name), 0) << L.Name.toStdString();
            for (const TDxfTextStyle& S : Doc->TextStyles())
                EXPECT_GE(Back->FindTextStyle(S.Name), 0) << S.Name.toStdString();
            for (const char* Block : {"ZAWOR", "GRUPA"}) EXPECT_GE(Back->FindBlock(Block), 0) << Block;
            if (Engine == TDwgEngine::LibreDwg) {
                // Each block and entity as the drawing has it.
                const QStringList Want = Dump(*Doc), Got = Dump(*Back);
                auto Drawn = [](const QStringList& L) {
                    return L.filter(QRegularExpression("^(block|entity) ")).join('\n').toStdString();
                };
                EXPECT_EQ(Drawn(Got), Drawn(Want));
            }
        }
    }
    for (const auto& [File, Error] : LibreDwgErrors(Files)) EXPECT_EQ(Error, 0) << File.toStdString();
}

// The handles of a DWG's object map, in its order.
std::vector<uint64_t> MapHandles(const QByteArray& F)
{
    auto Rl = [&](qsizetype At) { return qFromLittleEndian<uint32_t>(F.constData() + At); };
    std::vector<uint64_t> Handles;
    qsizetype At = Rl(0x19 + 9 * 2 + 1);
    for (;;) {
        const int Size = uint8_t(F[At]) << 8 | uint8_t(F[At + 1]);
        if (Size <= 2) break;
        const qsizetype End = At + Size;
        uint64_t Handle = 0;
        for (At += 2; At < End;) {
            uint64_t Step = 0;
            for (int Shift = 0;; Shift += 7) {
                const uint8_t B = uint8_t(F[At++]);
                Step |= uint64_t(B & 0x7F) << Shift;
                if (!(B & 0x80)) break;
            }
            Handles.push_back(Handle += Step);
            while (uint8_t(F[At++]) & 0x80) {}    // the offset's step
        }
        At += 2;
    }
    return Handles;
}

// An external reference's entities are those of the file it names: its block holds none of its own in the
// DWG, whatever the DXF puts in it. A fuzzed drawing filled one: the writer wrote the entities, which its
// block header did not list, libredwg-web's reading had them and its DXF left them out, so the helper took
// the second engine, which lost a byte of a layer named in code page 1250. Reference blocks and overlays
// (by either flag) are written as if empty, a kind in them is no refusal, and the drawing reads back
// through the first engine whole; an ordinary block keeps what it holds.
TEST(DwgWriter, ReferenceBlocksHoldNoEntitiesOfTheirOwn)
{
    auto Base = TDxfDocument::Create();
    Base->SetCodePage(1250);
    Base->AddLayer(QStringLiteral("Łódź"), 3, true, QStringLiteral("CONTINUOUS"), -3);
    Base->SetCurrentLayer(QStringLiteral("Łódź"));
    Base->BlockStart("PODKLAD");
    Base->AddLine({0, 0, 0}, {10, 10, 0});
    Base->AddCircle({5, 5, 0}, 2);
    Base->BlockEnd();
    Base->BlockStart("ZAWOR");
    Base->AddLine({0, 0, 0}, {1, 1, 0});
    Base->BlockEnd();
    const QByteArray Source = Base->Write();
    // The block PODKLAD with its flags, its entities kept or left out, and an entity of a kind the
    // writer does not cover added to them.
    auto Drawing = [&](int Flags, bool Entities, bool Uncovered) {
        QByteArray Dxf = Source;
        const QRegularExpression Head("(AcDbBlockBegin\n  2\nPODKLAD\n 70\n)[^\n]*\n");
        const QRegularExpressionMatch M = Head.match(QString::fromLatin1(Dxf));
        EXPECT_TRUE(M.hasMatch());
        Dxf.replace(M.capturedStart(), M.capturedLength(), M.captured(1).toLatin1() + QByteArray::number(Flags) + '\n');
        const qsizetype From = Dxf.indexOf("  0\nLINE\n", M.capturedStart());
        const qsizetype To = Dxf.indexOf("  0\nENDBLK\n", From);
        EXPECT_TRUE(From > 0 && To > From);
        if (!Entities) Dxf.remove(From, To - From);
        else if (Uncovered) Dxf.insert(To, Tags({{0, "OLE2FRAME"}, {5, "C001"}, {8, "0"}}));
        return TDxfDocument::Read(Dxf);
    };
    for (const int Flags : {4, 4 | 8, 4 | 32, 8}) {
        SCOPED_TRACE(Flags);
        const auto Filled = Drawing(Flags, true, true);
        ASSERT_EQ(Filled->Blocks()[size_t(Filled->FindBlock("PODKLAD"))].Entities.size(), 3u);
        EXPECT_TRUE(DwgUnwritableKinds(*Filled).isEmpty());
        EXPECT_EQ(MapHandles(DwgWrite(*Filled)), MapHandles(DwgWrite(*Drawing(Flags, false, false))));
    }
    // The second case of the rule: a block that is no reference keeps its entities, and one of a kind not
    // covered refuses the drawing.
    EXPECT_EQ(MapHandles(DwgWrite(*Drawing(0, true, false))).size(), MapHandles(DwgWrite(*Drawing(0, false, false))).size() + 2);
    EXPECT_EQ(DwgUnwritableKinds(*Drawing(0, true, true)), QStringList{"OLE2FRAME"});
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    ClearDwgCache();
    const auto Reference = Drawing(4, true, false);
    const TDwgReading R = DwgRead(DwgWrite(*Reference));
    EXPECT_EQ(R.Engine.toStdString(), "libredwg");
    EXPECT_FALSE(R.Partial);
    const auto Back = TDxfDocument::Read(R.Dxf);
    EXPECT_GE(Back->FindLayer(QStringLiteral("Łódź")), 0);
    const int Podklad = Back->FindBlock("PODKLAD"), Zawor = Back->FindBlock("ZAWOR");
    ASSERT_GE(Podklad, 0);
    ASSERT_GE(Zawor, 0);
    EXPECT_TRUE(Back->Blocks()[size_t(Podklad)].IsXref());
    EXPECT_TRUE(Back->Blocks()[size_t(Podklad)].Entities.empty());
    EXPECT_EQ(Back->Blocks()[size_t(Zawor)].Entities.size(), 1u);
}

// A multiline style's end cap angles are directions: written in one turn, so that libredwg-web's DXF
// writer, which brings them into one a turn at a time, has no turns to walk (a fuzzed drawing's 9e21
// degrees held it past the helper's limit). The angle read back is the one given, less whole turns; what
// is no number is the default's right angle. libredwg-web reads the drawing and writes its DXF.
TEST(DwgWriter, MultilineStyleCapAnglesAreWrittenInOneTurn)
{
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    struct TCase {
        const char* Start;
        const char* End;
        double WantStart, WantEnd;
    };
    const TCase Cases[] = {
        {"45", "135", 45, 135},
        {"0", "360", 0, 0},
        {"450", "-90", 90, 270},
        {"90.0", "90.1e20", 90, std::fmod(90.1e20, 360.0)},    // the fuzzed drawing's
        {"-1e300", "1e16", 0, std::fmod(1e16, 360.0)},    // a whole number of turns, and 280
        {"inf", "nan", 90, 90},
    };
    ClearDwgCache();
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::string(C.Start) + " " + C.End);
        // The standard style's angles, as in the fuzzed drawing.
        QByteArray Dxf = TDxfDocument::Create()->Write();
        const QByteArray Angles = " 51\n90.0\n 52\n90.0\n";
        ASSERT_EQ(Dxf.count(Angles), 1);
        Dxf.replace(Angles, " 51\n" + QByteArray(C.Start) + "\n 52\n" + C.End + '\n');
        const TDwgReading R = DwgRead(DwgWrite(*TDxfDocument::Read(Dxf)), TDwgEngine::LibreDwg);
        const auto Back = TDxfDocument::Read(R.Dxf);
        const TDxfSection* Objects = Back->FindSection("OBJECTS");
        ASSERT_NE(Objects, nullptr);
        bool Found = false;
        for (const TDxfObject& O : DwgSplitObjects(Objects->Tags)) {
            if (O.Type() != "MLINESTYLE" || Back->Decode(O.String(2)).toUpper() != QLatin1String("STANDARD")) continue;
            Found = true;
            EXPECT_NEAR(O.Double(51), C.WantStart, 1e-6);
            // Its DXF gives the end angle less quarter turns, down to 90 or less.
            const double End = O.Double(52);
            EXPECT_TRUE(End >= 0 && End <= 90) << End;
            EXPECT_NEAR(std::remainder(C.WantEnd - End, 90.0), 0, 1e-6) << End;
        }
        EXPECT_TRUE(Found);
    }
}

// A multiline whose vertices carry no lines (no 73 in its DXF) is written as it is, and libredwg-web reads
// it and writes its DXF; its whole conversion, which the helper asks for when a block came out of that DXF
// without entities (an empty one), fails on such vertices. The first engine's reading is kept all the
// same: the second one's is partial and leaves multilines out (a fuzzed drawing lost a byte of its code
// page 1250 layer name there). A multiline of one line per vertex beside them, and the multiline in model
// space, in a block and in both.
TEST(DwgWriter, MultilinesWithoutLinesBesideAnEmptyBlockAreReadByTheFirstEngine)
{
    auto Base = TDxfDocument::Create();
    Base->SetCodePage(1250);
    Base->AddLayer(QStringLiteral("Łódź"), 3, true, QStringLiteral("CONTINUOUS"), -3);
    Base->SetCurrentLayer(QStringLiteral("Łódź"));
    Base->BlockStart("PUSTY");
    Base->BlockEnd();
    Base->BlockStart("ZAWOR");
    Base->AddLine({0, 0, 0}, {1, 1, 0});
    Base->BlockEnd();
    Base->AddLine({0, 0, 0}, {10, 10, 0});
    const QByteArray Source = Base->Write();
    auto Mline = [](const char* Handle, int Lines) {
        QByteArray T = Tags({{0, "MLINE"}, {5, Handle}, {8, "0"}, {40, "20"}, {70, "1"}, {10, "100"}, {20, "50"}, {30, "0"},
                             {71, "1"}});
        if (Lines) T += Tags({{73, "1"}, {72, "2"}});
        for (const char* X : {"0", "420"}) {
            T += Tags({{11, X}, {21, "0"}, {31, "0"}, {12, "1"}, {22, "0"}, {32, "0"}, {13, "0"}, {23, "1"}, {33, "0"}});
            if (Lines) T += Tags({{74, "2"}, {41, "0"}, {41, "0"}, {75, "0"}});
        }
        return T;
    };
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    for (const int Lines : {0, 1})
        for (const bool InModel : {true, false})
            for (const bool InBlock : {false, true}) {
                if (!InModel && !InBlock) continue;
                SCOPED_TRACE(testing::Message() << Lines << " lines, model space " << InModel << ", block " << InBlock);
                QByteArray Dxf = Source;
                if (InModel) Dxf = InsertAfter(Dxf, "  2\nENTITIES\n", Mline("C001", Lines));
                if (InBlock) {
                    const qsizetype Block = Dxf.indexOf("\nZAWOR\n", Dxf.indexOf("  2\nBLOCKS\n"));
                    ASSERT_GT(Block, 0);
                    const qsizetype End = Dxf.indexOf("  0\nENDBLK\n", Block);
                    ASSERT_GT(End, Block);
                    Dxf.insert(End, Mline("C002", Lines));
                }
                const auto Doc = TDxfDocument::Read(Dxf);
                ClearDwgCache();
                const TDwgReading R = DwgRead(DwgWrite(*Doc));
                EXPECT_EQ(R.Engine.toStdString(), "libredwg");
                EXPECT_FALSE(R.Partial) << R.LeftOut.toStdString();
                const auto Back = TDxfDocument::Read(R.Dxf);
                for (const TDxfLayer& L : Doc->Layers()) EXPECT_GE(Back->FindLayer(L.Name), 0) << L.Name.toStdString();
                EXPECT_GE(Back->FindBlock("PUSTY"), 0);
                const int Zawor = Back->FindBlock("ZAWOR");
                ASSERT_GE(Zawor, 0);
                EXPECT_EQ(Back->Blocks()[size_t(Zawor)].Entities.size(), InBlock ? 2u : 1u);
            }
}

// An R12 drawing's entries have no handles: its view, UCS and application are written all the same.
// Dictionaries that share their entries: forty levels, each listing the next twice, the last an entry
// that names no object. Whether a dictionary holds anything written is judged once per dictionary; walked
// path by path it took 2^40 steps (a fuzzed drawing's lattice held the writer for minutes).
TEST(DwgWriter, DictionariesSharingTheirEntriesAreJudgedOnce)
{
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    QByteArray Dxf = EveryKind()->Write();
    const int Levels = 40;
    auto Handle = [](int Level) { return QByteArray::number(0xF100 + Level, 16).toUpper(); };
    Dxf = InsertAfter(Dxf, "  3\nACAD_PLOTSTYLENAME\n350\nE\n", "  3\nARD_KRATA\n350\n" + Handle(0) + "\n");
    QByteArray Lattice;
    for (int L = 0; L < Levels; ++L) {
        const QByteArray Owner = L ? Handle(L - 1) : QByteArray("C");
        Lattice += "  0\nDICTIONARY\n  5\n" + Handle(L) + "\n330\n" + Owner + "\n100\nAcDbDictionary\n281\n1\n";
        const QByteArray Next = L + 1 < Levels ? Handle(L + 1) : QByteArray("FFFF0");
        Lattice += "  3\nA\n350\n" + Next + "\n  3\nB\n350\n" + Next + "\n";
    }
    Dxf = InsertBefore(Dxf, "  2\nOBJECTS\n", "  0\nENDSEC\n", Lattice);
    const auto Doc = TDxfDocument::Read(Dxf);
    ASSERT_TRUE(Doc);
    const QByteArray Dwg = DwgWrite(*Doc);
    ASSERT_FALSE(Dwg.isEmpty());
    const auto Back = ReadBackWithoutError(Dwg);
    ASSERT_TRUE(Back);
    // The lattice holds nothing the writer writes: the file is the one written without it.
    const auto Plain = ReadBackWithoutError(DwgWrite(*EveryKind()));
    ASSERT_TRUE(Plain);
    EXPECT_EQ(Dump(*Back).join('\n').toStdString(), Dump(*Plain).join('\n').toStdString());
}

TEST(DwgWriter, AnR12DrawingsViewUcsAndApplicationWithoutHandles)
{
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    const QByteArray Dxf =
        Tags({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "TABLES"},
              {0, "TABLE"}, {2, "VIEW"}, {70, "1"}, {0, "VIEW"}, {2, "W1"}, {70, "0"}, {40, "10"}, {10, "1"}, {20, "2"},
              {41, "20"}, {11, "0"}, {21, "0"}, {31, "1"}, {12, "0"}, {22, "0"}, {32, "0"}, {0, "ENDTAB"},
              {0, "TABLE"}, {2, "UCS"}, {70, "1"}, {0, "UCS"}, {2, "U1"}, {70, "0"}, {10, "3"}, {20, "4"}, {30, "0"},
              {11, "1"}, {21, "0"}, {31, "0"}, {12, "0"}, {22, "1"}, {32, "0"}, {0, "ENDTAB"},
              {0, "TABLE"}, {2, "APPID"}, {70, "1"}, {0, "APPID"}, {2, "STARA"}, {70, "0"}, {0, "ENDTAB"},
              {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"},
              {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}, {1001, "STARA"}, {1000, "r12"},
              {0, "ENDSEC"}, {0, "EOF"}});
    const auto Doc = TDxfDocument::Read(Dxf);
    const QStringList Want = Dump(*Doc);
    for (const char* Line : {"view W1 1.0000 2.0000 10.0000 20.0000 0.0000 0.0000 1.0000 0.0000 0.0000 0.0000 0.0000",
                             "ucs U1 3.0000 4.0000 0.0000 1.0000 0.0000 0.0000 0.0000 1.0000 0.0000", "appid STARA"})
        EXPECT_TRUE(Want.contains(Line)) << Line;
    const QByteArray Dwg = DwgWrite(*Doc);
    QTemporaryDir Dir;
    WriteAll(Dir.filePath("r12.dwg"), Dwg);
    EXPECT_EQ(LibreDwgErrors({Dir.filePath("r12.dwg")})[Dir.filePath("r12.dwg")], 0);
    const QStringList Got = Dump(*TDxfDocument::Read(DwgToDxf(Dwg, TDwgEngine::LibreDwg)));
    for (const QString& Line : Want.filter(QRegularExpression("^(view|ucs|appid STARA|entity)")))
        EXPECT_TRUE(Got.contains(Line)) << Line.toStdString();
}

// A DXF R12 drawing (ezdxf's, with its dimension-style setup: arrow blocks, and a block of our own) written
// as DWG, as the host's code 15 does before it deletes the DXF, reads back whole through our own reader
// and through libdxfrw-web. (LibreDWG's DXF writer walks the block headers in handle order and went on
// after a block's POLYLINE from its SEQEND: every block after the first arrow block came back empty while
// the headers were numbered before all blocks' entities.) The library's comparison says so, and names
// what differs against an empty drawing.
TEST(DwgWriter, AnR12DrawingWrittenAsDwgReadsBackWhole)
{
    if (!DwgReaderReady() || !EzdxfAvailable()) SKIP_MISSING() << "no DWG helper packages or ezdxf";
    QTemporaryDir Dir;
    const QString File = Dir.filePath("r12.dxf");
    QString Error;
    RunPython("import sys, ezdxf\n"
              "doc = ezdxf.new('R12', setup=True)\n"
              "k1 = doc.blocks.new('K1')\n"
              "k1.add_line((0, 0), (10, 0))\n"
              "k1.add_circle((5, 5), 3)\n"
              "msp = doc.modelspace()\n"
              "msp.add_blockref('K1', (20, 20))\n"
              "msp.add_line((0, 0), (100, 50))\n"
              "doc.saveas(sys.argv[1])\n",
              {File}, &Error);
    ASSERT_TRUE(Error.isEmpty()) << Error.toStdString();
    auto Counts = [](const TDxfDocument& D) {
        std::map<QString, size_t> C;
        for (const TDxfBlock& B : D.Blocks())
            if (!B.IsLayout() && !B.Name.startsWith('$')) C[B.Name.toUpper()] = B.Entities.size();
        size_t Model = 0;
        for (const TDxfEntity& E : D.Entities()) Model += E.PaperSpace ? 0 : 1;
        C["(model space)"] = Model;
        return C;
    };
    const auto Want = Counts(*TDxfDocument::Read(ReadAll(File)));
    ASSERT_EQ(Want.at("K1"), 2u);
    ASSERT_EQ(Want.size(), 5u);

    // Through the library as code 15 goes: read, written beside as DWG, read back and compared.
    int Version = 0;
    const TVIPHandle Source = VIPReadFile(File, 32000, 32000, 1, Version);
    ASSERT_NE(Source, 0);
    const QString Temp = Dir.filePath("r12.TMP");
    ASSERT_EQ(VIPSaveFile(Source, Temp, Version), 1);
    const QByteArray Dwg = ReadAll(Temp);
    ASSERT_TRUE(Dwg.startsWith("AC1015"));
    EXPECT_EQ(Counts(*TDxfDocument::Read(DwgToDxf(Dwg, TDwgEngine::LibDxfrw))), Want);
    const TDwgReading Ours = DwgRead(Dwg);
    EXPECT_FALSE(Ours.Partial);
    EXPECT_EQ(Counts(*TDxfDocument::Read(Ours.Dxf)), Want);
    const TVIPHandle Back = VIPReadFile(Temp, 32000, 32000, 1, Version);
    ASSERT_NE(Back, 0);
    QString Difference;
    EXPECT_EQ(VIPSameEntities(Source, Back, Difference), 1) << Difference.toStdString();
    VIPClose(Back);
    // The comparison names what differs: against an empty drawing, K1 and the model space.
    const TVIPHandle Other = VIPCreateDrawing(32000, 32000, 1, 7, -1);
    ASSERT_NE(Other, 0);
    EXPECT_EQ(VIPSameEntities(Source, Other, Difference), 0);
    EXPECT_TRUE(Difference.contains("block K1: 2 / 0")) << Difference.toStdString();
    VIPClose(Other);
    VIPClose(Source);
}

// A drawing of three paper layouts: the first renamed, two more of their own paper space blocks
// (*Paper_Space0 with a line, a circle and its viewport, *Paper_Space1 empty), each with its name, tab
// order and limits.
QByteArray LayoutsDrawing()
{
    auto Base = TDxfDocument::Create();
    Base->AddLine({0, 0, 0}, {10, 10, 0});
    QByteArray Dxf = Base->Write().replace("\nLayout1\n", "\nRzut parteru\n");
    auto Record = [](const char* Handle, const char* Name, const char* Layout) {
        return Tags({{0, "BLOCK_RECORD"}, {5, Handle}, {330, "1"}, {100, "AcDbSymbolTableRecord"},
                     {100, "AcDbBlockTableRecord"}, {2, Name}, {340, Layout}});
    };
    Dxf = InsertBefore(Dxf, "  2\nBLOCK_RECORD\n", "  0\nENDTAB\n",
                       Record("E001", "*Paper_Space0", "E101") + Record("E002", "*Paper_Space1", "E102"));
    Dxf = InsertAfter(Dxf, "  2\nBLOCKS\n",
                      Tags({{0, "BLOCK"}, {5, "E011"}, {330, "E001"}, {100, "AcDbEntity"}, {67, "1"}, {8, "0"},
                            {100, "AcDbBlockBegin"}, {2, "*Paper_Space0"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"},
                            {3, "*Paper_Space0"},
                            {0, "LINE"}, {5, "E012"}, {330, "E001"}, {100, "AcDbEntity"}, {67, "1"}, {8, "0"},
                            {100, "AcDbLine"}, {10, "10"}, {20, "10"}, {11, "400"}, {21, "280"},
                            {0, "CIRCLE"}, {5, "E013"}, {330, "E001"}, {100, "AcDbEntity"}, {67, "1"}, {8, "0"},
                            {100, "AcDbCircle"}, {10, "200"}, {20, "150"}, {40, "25"},
                            {0, "VIEWPORT"}, {5, "E015"}, {330, "E001"}, {100, "AcDbEntity"}, {67, "1"}, {8, "0"},
                            {100, "AcDbViewport"}, {10, "148.5"}, {20, "105"}, {30, "0"}, {40, "297"}, {41, "210"},
                            {68, "1"}, {69, "1"}, {12, "148.5"}, {22, "105"}, {45, "210"}, {90, "32800"},
                            {0, "ENDBLK"}, {5, "E014"}, {330, "E001"}, {100, "AcDbEntity"}, {67, "1"}, {8, "0"},
                            {100, "AcDbBlockEnd"},
                            {0, "BLOCK"}, {5, "E021"}, {330, "E002"}, {100, "AcDbEntity"}, {67, "1"}, {8, "0"},
                            {100, "AcDbBlockBegin"}, {2, "*Paper_Space1"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"},
                            {3, "*Paper_Space1"},
                            {0, "ENDBLK"}, {5, "E022"}, {330, "E002"}, {100, "AcDbEntity"}, {67, "1"}, {8, "0"},
                            {100, "AcDbBlockEnd"}}));
    Dxf = InsertAfter(Dxf, "  3\nModel\n350\n1E\n", Tags({{3, "Arkusz A3"}, {350, "E101"}, {3, "Zestawienie"}, {350, "E102"}}));
    auto Layout = [](const char* Handle, const char* Name, const char* Tab, const char* Block, const char* Width,
                     const char* Height, const char* Viewport) {
        return Tags({{0, "LAYOUT"}, {5, Handle}, {102, "{ACAD_REACTORS"}, {330, "1A"}, {102, "}"}, {330, "1A"},
                     {100, "AcDbPlotSettings"}, {1, ""}, {2, "none_device"}, {4, ""}, {70, "688"}, {72, "1"},
                     {74, "5"}, {75, "16"}, {100, "AcDbLayout"}, {1, Name}, {70, "1"}, {71, Tab}, {10, "-5"},
                     {20, "-5"}, {11, Width}, {21, Height}, {12, "0"}, {22, "0"}, {32, "0"}, {14, "1e20"},
                     {24, "1e20"}, {34, "1e20"}, {15, "-1e20"}, {25, "-1e20"}, {35, "-1e20"}, {146, "0"}, {76, "0"},
                     {330, Block}, {331, Viewport}});
    };
    Dxf = InsertBefore(Dxf, "  2\nOBJECTS\n", "  0\nENDSEC\n",
                       Layout("E101", "Arkusz A3", "2", "E001", "415", "292", "E015") +
                           Layout("E102", "Zestawienie", "3", "E002", "292", "205", "0"));
    return Dxf;
}

// Paper layouts beyond the first: each of its own paper space block with its entities, name, tab order
// and limits; the first one renamed.
TEST(DwgWriter, FurtherPaperLayoutsAreWrittenAsLayouts)
{
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    const auto Doc = TDxfDocument::Read(LayoutsDrawing());
    const QStringList Want = Dump(*Doc);
    for (const char* Line : {"object LAYOUT /ACAD_LAYOUT/RZUT PARTERU Rzut parteru 1 *PAPER_SPACE 0.0000 0.0000 420.0000 297.0000",
                             "object LAYOUT /ACAD_LAYOUT/ARKUSZ A3 Arkusz A3 2 *PAPER_SPACE0 -5.0000 -5.0000 415.0000 292.0000 vp=VIEWPORT",
                             "object LAYOUT /ACAD_LAYOUT/ZESTAWIENIE Zestawienie 3 *PAPER_SPACE1 -5.0000 -5.0000 292.0000 205.0000",
                             "object LAYOUT /ACAD_LAYOUT/MODEL Model 0 *MODEL_SPACE",
                             "entity *PAPER_SPACE0 CIRCLE 0 256 200.0000 150.0000 25.0000"})
        EXPECT_TRUE(Want.contains(QString::fromUtf8(Line))) << Line;

    const auto Back = ReadBackWithoutError(DwgWrite(*Doc));
    EXPECT_EQ(Dump(*Back).join('\n').toStdString(), Want.join('\n').toStdString());
    // Each paper space block is its layout's, not an anonymous block.
    for (const TDxfBlock& B : Back->Blocks()) {
        if (B.Name.startsWith(QLatin1String("*Paper_Space"), Qt::CaseInsensitive)) {
            EXPECT_EQ(B.Flags & 1, 0) << B.Name.toStdString();
        }
    }
}

// libdxfrw-web reads application ids and dimension styles by name only, and no views, UCSs, extended
// data or objects (AutoCAD's own R2000 sample likewise); those names, the blocks with the further paper
// spaces' and the entities of each by kind equal the drawing's.
TEST(DwgWriter, LibDxfrwReadsTheDrawingsOwnEntriesAndPaperSpaceBlocks)
{
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    auto Read = [](const TDxfDocument& D) {
        QStringList R;
        if (const TDxfSection* Tables = D.FindSection("TABLES"))
            for (const TDxfObject& O : DwgSplitObjects(Tables->Tags))
                if (O.Type() == "APPID" || O.Type() == "DIMSTYLE")
                    R << QString::fromLatin1(O.Type().data(), qsizetype(O.Type().size())) + ' ' + D.Decode(O.String(2)).toUpper();
        // Blocks (its writer adds spaces of its own) and model space; attribute definitions and
        // dimensions it drops (as above), and viewports (those of AutoCAD's sample too).
        auto Kinds = [](std::span<const TDxfEntity> Entities, bool Model) {
            QStringList K;
            for (const TDxfEntity& E : Entities)
                if ((!Model || !E.PaperSpace) && E.Type != "ATTDEF" && E.Type != "DIMENSION" && E.Type != "VIEWPORT")
                    K << QString::fromLatin1(E.Type.data(), qsizetype(E.Type.size()));
            K.sort();
            return K.join(' ');
        };
        for (const TDxfBlock& B : D.Blocks())
            if (B.Name.toUpper() != QLatin1String("*MODEL_SPACE") && B.Name.toUpper() != QLatin1String("*PAPER_SPACE"))
                R << QStringLiteral("block ") + B.Name.toUpper() + ": " + Kinds(B.Entities, false);
        R << QStringLiteral("model: ") + Kinds(D.Entities(), true);
        R.sort();
        R.removeDuplicates();
        return R;
    };
    for (const QByteArray& Dxf : {DrawingData(), LayoutsDrawing()}) {
        const auto Doc = TDxfDocument::Read(Dxf);
        const QStringList Want = Read(*Doc);
        const auto Back = TDxfDocument::Read(DwgToDxf(DwgWrite(*Doc), TDwgEngine::LibDxfrw));
        EXPECT_EQ(Read(*Back).join('\n').toStdString(), Want.join('\n').toStdString());
    }
    EXPECT_TRUE(Read(*TDxfDocument::Read(DrawingData())).contains("DIMSTYLE RURY_DIM"));
    EXPECT_TRUE(Read(*TDxfDocument::Read(LayoutsDrawing())).contains("block *PAPER_SPACE0: CIRCLE LINE"));
}

// Kinds the writer does not cover, each added to an otherwise writable drawing (its entities, or the
// section after Where).
struct TRefusal {
    const char* Name;
    QByteArray Entity;
    QStringList Kinds;
    QByteArray Where = "  2\nENTITIES\n";
};

TEST(DwgWriter, DrawingsWithKindsNotCoveredAreRefusedNamingThem)
{
    const TRefusal Cases[] = {
        {"dimension of no kind", Tags({{0, "DIMENSION"}, {5, "C001"}, {8, "0"}, {70, "39"}}), {"DIMENSION"}},
        // Modeler data in the binary form of later releases (version 2) has no place in R2000.
        {"region and solid of a later release",
         Tags({{0, "REGION"}, {5, "C001"}, {8, "0"}, {70, "2"}, {0, "3DSOLID"}, {5, "C002"}, {8, "0"}, {70, "2"}}),
         {"3DSOLID", "REGION"}},
        {"arc dimension, multileader, table, light",
         Tags({{0, "ARC_DIMENSION"}, {5, "C001"}, {8, "0"}, {0, "MULTILEADER"}, {5, "C002"}, {8, "0"},
               {0, "ACAD_TABLE"}, {5, "C003"}, {8, "0"}, {0, "LIGHT"}, {5, "C004"}, {8, "0"}}),
         {"ACAD_TABLE", "ARC_DIMENSION", "LIGHT", "MULTILEADER"}},
        {"insert of nothing", Tags({{0, "INSERT"}, {5, "C001"}, {8, "0"}, {2, "BRAK"}}), {"INSERT (without its block)"}},
        // Planned into the chain and never written, it left a handle with no object behind it.
        {"entity without a type", Tags({{0, ""}, {5, "C001"}, {8, "0"}, {0, "LINE"}, {5, "C002"}, {8, "0"}}),
         {"an entity without a type"}},
        {"data table and plot settings",
         Tags({{0, "DATATABLE"}, {5, "C001"}, {330, "C"}, {0, "PLOTSETTINGS"}, {5, "C002"}, {330, "C"}}),
         {"DATATABLE", "PLOTSETTINGS"}, "  2\nOBJECTS\n"},
        {"multiline style with a linetype",
         Tags({{0, "MLINESTYLE"}, {5, "C001"}, {330, "17"}, {100, "AcDbMlineStyle"}, {2, "KRESKI"}, {71, "1"}, {49, "0"},
               {62, "1"}, {6, "DASHED"}}),
         {"MLINESTYLE (element linetype)"}, "  2\nOBJECTS\n"},
        {"viewport configuration",
         Tags({{0, "VPORT"}, {5, "C001"}, {330, "8"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbViewportTableRecord"},
               {2, "DWA_OKNA"}, {70, "0"}}),
         {"VPORT (configuration)"}, "  5\n8\n330\n0\n100\nAcDbSymbolTable\n 70\n1\n"},
    };
    auto Base = TDxfDocument::Create();
    Base->BlockStart("ZAWOR");
    Base->AddLine({0, 0, 0}, {1, 1, 0});
    Base->BlockEnd();
    const QByteArray Dxf = Base->Write();
    EXPECT_NO_THROW(DwgWrite(*TDxfDocument::Read(Dxf)));
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const auto Doc = TDxfDocument::Read(InsertAfter(Dxf, C.Where, C.Entity));
        EXPECT_EQ(DwgUnwritableKinds(*Doc), C.Kinds);
        try {
            DwgWrite(*Doc);
            ADD_FAILURE() << "written";
        } catch (const EDxfError& E) {
            EXPECT_EQ(E.Number(), ceDwgNotWritten);
            EXPECT_EQ(E.Message(), CadErrorText(ceDwgNotWritten) + " (" + C.Kinds.join(", ") + ")");
        }
    }
}

// The kinds real drawings carry that R2000 holds: SHAPE, MLINE, REGION and 3DSOLID (their modeler text as
// stored), IMAGE and WIPEOUT (clipped by a rectangle and by a polygon), each read back by libredwg-web and
// by our reader with its values; libdxfrw-web reads the drawing and the one of them it knows.
TEST(DwgWriter, ShapesMultilinesModelerEntitiesImagesAndWipeoutsReadBack)
{
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    const QByteArray Entities =
        Tags({{0, "SHAPE"}, {5, "C001"}, {8, "0"}, {10, "5"}, {20, "6"}, {30, "0"}, {40, "2.5"}, {50, "30"}, {41, "0.75"},
              {51, "10"}, {2, "12"},
              {0, "MLINE"}, {5, "C002"}, {8, "0"}, {40, "20"}, {70, "1"}, {10, "100"}, {20, "50"}, {30, "0"}, {71, "3"},
              {73, "2"}, {72, "2"},
              {11, "100"}, {21, "50"}, {31, "0"}, {12, "1"}, {22, "0"}, {32, "0"}, {13, "0"}, {23, "1"}, {33, "0"},
              {74, "2"}, {41, "0"}, {41, "0"}, {75, "0"}, {74, "2"}, {41, "-35.5"}, {41, "0"}, {75, "0"},
              {11, "300"}, {21, "50"}, {31, "0"}, {12, "1"}, {22, "0"}, {32, "0"}, {13, "0"}, {23, "1"}, {33, "0"},
              {74, "2"}, {41, "0"}, {41, "0"}, {75, "0"}, {74, "2"}, {41, "-35.5"}, {41, "0"}, {75, "0"},
              {0, "REGION"}, {5, "C003"}, {8, "0"}, {70, "1"}, {1, "noi mi n o"}, {1, "=0;& {rn {n {rn {rn |"},
              {1, "3*2/ {rn {rn {m {o |"},
              {0, "3DSOLID"}, {5, "C004"}, {8, "0"}, {70, "1"}, {1, "noi nll n o"}, {1, "9><: {k {j {i {m {rn"},
              {3, " {h 90-(>-; ,6183: |"},
              {0, "IMAGE"}, {5, "C005"}, {8, "0"}, {10, "10"}, {20, "20"}, {30, "0"}, {11, "0.5"}, {21, "0"}, {31, "0"},
              {12, "0"}, {22, "0.5"}, {32, "0"}, {13, "640"}, {23, "480"}, {70, "7"}, {280, "1"}, {281, "60"},
              {282, "40"}, {283, "5"}, {71, "1"}, {91, "2"}, {14, "-0.5"}, {24, "-0.5"}, {14, "639.5"}, {24, "479.5"},
              {0, "WIPEOUT"}, {5, "C006"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "4"}, {21, "0"}, {31, "0"},
              {12, "0"}, {22, "4"}, {32, "0"}, {13, "1"}, {23, "1"}, {70, "7"}, {280, "1"}, {71, "2"}, {91, "4"},
              {14, "-0.5"}, {24, "-0.5"}, {14, "0.5"}, {24, "-0.5"}, {14, "0"}, {24, "0.5"}, {14, "-0.5"}, {24, "-0.5"}});
    const auto Doc = TDxfDocument::Read(InsertAfter(TDxfDocument::Create()->Write(), "  2\nENTITIES\n", Entities));
    ASSERT_TRUE(DwgUnwritableKinds(*Doc).isEmpty()) << DwgUnwritableKinds(*Doc).join(' ').toStdString();
    const QByteArray Dwg = DwgWrite(*Doc);
    const auto Back = ReadBackWithoutError(Dwg);
    std::map<std::string, TDxfObject> Read;
    for (const TDxfEntity& E : Back->Entities()) Read.emplace(std::string(E.Type), E.Object(*Back));
    for (const char* Kind : {"SHAPE", "MLINE", "REGION", "3DSOLID", "IMAGE", "WIPEOUT"}) EXPECT_TRUE(Read.count(Kind)) << Kind;
    auto Values = [](const TDxfObject& O, int Code) {
        QStringList R;
        for (const TDxfTag& T : O.Tags())
            if (T.Code == Code) R << QString::number(DxfToDouble(T.Value), 'f', 4);
        return R.join(' ').toStdString();
    };
    auto Texts = [](const TDxfObject& O) {
        std::string R;
        for (const TDxfTag& T : O.Tags())
            if (T.Code == 1 || T.Code == 3) R += std::string(T.Value) + (T.Code == 1 ? "|" : "");
        return R;
    };
    const TDxfObject Shape = Read["SHAPE"];
    EXPECT_EQ(Values(Shape, 10) + " " + Values(Shape, 20), "5.0000 6.0000");
    EXPECT_EQ(Values(Shape, 40) + " " + Values(Shape, 50) + " " + Values(Shape, 41) + " " + Values(Shape, 51),
              "2.5000 30.0000 0.7500 10.0000");
    const TDxfObject Mline = Read["MLINE"];
    EXPECT_EQ(Values(Mline, 11), "100.0000 300.0000");
    EXPECT_EQ(Values(Mline, 41), "0.0000 0.0000 -35.5000 0.0000 0.0000 0.0000 -35.5000 0.0000");
    EXPECT_EQ(Values(Mline, 40) + " " + Values(Mline, 71) + " " + Values(Mline, 73), "20.0000 3.0000 2.0000");
    EXPECT_EQ(Texts(Read["REGION"]), "noi mi n o|=0;& {rn {n {rn {rn ||3*2/ {rn {rn {m {o ||");
    EXPECT_EQ(Texts(Read["3DSOLID"]), "noi nll n o|9><: {k {j {i {m {rn {h 90-(>-; ,6183: ||");
    const TDxfObject Image = Read["IMAGE"];
    EXPECT_EQ(Values(Image, 10) + " " + Values(Image, 13) + " " + Values(Image, 23), "10.0000 640.0000 480.0000");
    EXPECT_EQ(Values(Image, 281) + " " + Values(Image, 282) + " " + Values(Image, 283), "60.0000 40.0000 5.0000");
    EXPECT_EQ(Values(Image, 14), "-0.5000 639.5000");
    const TDxfObject Wipeout = Read["WIPEOUT"];
    EXPECT_EQ(Values(Wipeout, 71), "2.0000");
    EXPECT_EQ(Values(Wipeout, 14), "-0.5000 0.5000 0.0000 -0.5000");
    // libdxfrw-web reads the drawing too; of these kinds it knows only IMAGE.
    const auto Other = TDxfDocument::Read(DwgToDxf(Dwg, TDwgEngine::LibDxfrw));
    std::vector<TDxfObject> Images;
    for (const TDxfEntity& E : Other->Entities())
        if (E.Type == "IMAGE") Images.push_back(E.Object(*Other));
    ASSERT_EQ(Images.size(), 1u);
    EXPECT_EQ(Values(Images[0], 10) + " " + Values(Images[0], 13) + " " + Values(Images[0], 23), "10.0000 640.0000 480.0000");
}

// The samples: five of the eight are written (R2000, R2004, R14 among them) and read back by libredwg-web
// without error and whole, kind by kind, through our reader too; the three of R2000 to R2013 that carry
// entities of later releases (arc dimensions, tables, multileaders, lights) are refused naming just those
// (and a data table).
TEST(DwgWriter, TheSamplesWriteAndReadBackOrAreRefused)
{
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    const QStringList Samples = CadSampleDwgs();
    if (Samples.isEmpty()) SKIP_MISSING() << "no ../shared/cad-samples folder";
    QTemporaryDir Dir;
    QStringList Written, Refused, ReadBack;
    auto Kinds = [](const TDxfDocument& D) {
        std::map<std::string, int> R;
        for (const TDxfBlock& B : D.Blocks())
            for (const TDxfEntity& E : B.Entities) ++R[std::string(B.IsLayout() ? "" : "block ") + std::string(E.Type)];
        for (const TDxfEntity& E : D.Entities()) ++R[std::string(E.Type)];
        return R;
    };
    for (const QString& Path : Samples) {
        const QString Name = QFileInfo(Path).completeBaseName();
        SCOPED_TRACE(Name.toStdString());
        const QByteArray Source = DwgToDxf(ReadAll(Path));
        const auto Doc = TDxfDocument::Read(Source);
        if (const QStringList Unwritable = DwgUnwritableKinds(*Doc); !Unwritable.isEmpty()) {
            EXPECT_THROW(DwgWrite(*Doc), EDxfError);
            // example_2000 also holds a DATATABLE object.
            EXPECT_EQ(Unwritable.join(", ").remove("DATATABLE, ").toStdString(), "ACAD_TABLE, ARC_DIMENSION, LIGHT, MULTILEADER");
            Refused << Name;
            continue;
        }
        const QByteArray Dwg = DwgWrite(*Doc);
        Written << Dir.filePath(Name + ".dwg");
        WriteAll(Written.back(), Dwg);
        const QByteArray BackDxf = DwgToDxf(Dwg, TDwgEngine::LibreDwg);
        const auto Back = TDxfDocument::Read(BackDxf);
        ReadBack << Dir.filePath(Name + "-back.dxf");
        WriteAll(ReadBack.back(), Back->WriteWithoutDangling());
        EXPECT_EQ(SummariseDxf(BackDxf).Entities, SummariseDxf(Source).Entities);
        EXPECT_EQ(Kinds(*Back), Kinds(*Doc));
        auto Drawn = [](const QStringList& L) { return L.filter(QRegularExpression("^(block|entity) ")).join('\n').toStdString(); };
        if (Name == "example_r14") {
            // Its viewports keep their view in extended data alone; the written ones carry a view height.
            EXPECT_EQ(Drawn(Dump(*Back).filter(QRegularExpression("^(?!entity \\S+ VIEWPORT)"))),
                      Drawn(Dump(*Doc).filter(QRegularExpression("^(?!entity \\S+ VIEWPORT)"))));
        } else if (Name == "HatchG_2004") {
            EXPECT_EQ(Drawn(Dump(*Back)), Drawn(Dump(*Doc)));
            // Its image definition, raster variables and draw order with their values.
            auto Object = [](QByteArray Dxf, const QByteArray& Type) {
                Dxf.replace("\r", "");
                const qsizetype At = Dxf.indexOf("\n  0\n" + Type + "\n");
                if (At < 0) return QByteArray();
                const QByteArray Rest = Dxf.mid(At + 5);
                return Rest.left(Rest.indexOf("\n  0\n"));
            };
            EXPECT_TRUE(Object(BackDxf, "IMAGEDEF").contains("\n  1\n./2004/Arc.jpg\n 10\n1264.0\n 20\n506.0\n"))
                << Object(BackDxf, "IMAGEDEF").constData();
            EXPECT_TRUE(Object(BackDxf, "RASTERVARIABLES").contains(" 70\n     1\n 71\n     1\n 72\n     5"))
                << Object(BackDxf, "RASTERVARIABLES").constData();
            EXPECT_EQ(Object(BackDxf, "SORTENTSTABLE").count("\n331\n"), 4) << Object(BackDxf, "SORTENTSTABLE").constData();
        } else {
            EXPECT_EQ(Dump(*Back).join('\n').toStdString(), Dump(*Doc).join('\n').toStdString());
        }
    }
    EXPECT_EQ(Written.size(), 5);
    EXPECT_EQ(Refused, QStringList({"example_2000", "example_2007", "example_2013"}));
    for (const auto& [File, Error] : LibreDwgErrors(Written)) EXPECT_EQ(Error, 0) << File.toStdString();
    // What each reads back as is a drawing ezdxf's audit finds nothing to mend in: the tables keep their
    // extension dictionaries (the LAYER table's, which AutoCAD gives it, among them).
    if (!EzdxfAvailable()) SKIP_MISSING() << "no ezdxf for /usr/bin/python3";
    for (const auto& [File, R] : EzdxfCheck(ReadBack)) {
        EXPECT_EQ(R.Exception, "") << File.toStdString();
        EXPECT_EQ(R.Errors, 0) << File.toStdString() << "\n" << JoinedLines(R.Messages);
        EXPECT_EQ(R.Fixes, 0) << File.toStdString() << "\n" << JoinedLines(R.Messages);
    }
}

// The writer's fuzz corpus (the DXF reader's seeds and a drawing of every kind): each written as DWG reads
// back with error code 0 and as it was written.
TEST(DwgWriter, TheFuzzCorpusReadsBack)
{
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    const QDir Corpus(SourcePath("/tests/fuzz/dwgwrite/corpus"));
    QTemporaryDir Dir;
    QStringList Written;
    for (const QString& Name : Corpus.entryList(QDir::Files, QDir::Name)) {
        SCOPED_TRACE(Name.toStdString());
        std::unique_ptr<TDxfDocument> Doc;
        try {
            Doc = TDxfDocument::Read(ReadAll(Corpus.filePath(Name)));
        } catch (const EDxfError& E) {
            // A finding the reader refuses as damaged (a NUL byte in a name) is never written.
            EXPECT_TRUE(Name.startsWith(QStringLiteral("regression-")));
            EXPECT_EQ(E.Number(), ceDamaged);
            continue;
        }
        QByteArray Dwg;
        try {
            Dwg = DwgWrite(*Doc);
        } catch (const EDxfError& E) {
            // A finding the writer refuses (an entity without a type) is never read back.
            EXPECT_TRUE(Name.startsWith(QStringLiteral("regression-")));
            EXPECT_EQ(E.Number(), ceDwgNotWritten);
            continue;
        }
        Written << Dir.filePath(Name + ".dwg");
        WriteAll(Written.back(), Dwg);
        // A finding whose block libredwg-web's DXF leaves out is read by the second engine, which holds
        // the layers but not every kind of entity.
        if (Name.endsWith(QStringLiteral("-second-engine"))) {
            QString Engine;
            const auto Back = TDxfDocument::Read(DwgToDxf(Dwg, TDwgEngine::Auto, &Engine));
            EXPECT_EQ(Engine, "libdxfrw");
            for (const TDxfLayer& L : Doc->Layers()) EXPECT_GE(Back->FindLayer(L.Name), 0) << L.Name.toStdString();
            continue;
        }
        const auto Back = TDxfDocument::Read(DwgToDxf(Dwg, TDwgEngine::LibreDwg));
        // The blocks and entities alike but for those of external references, which are the referenced
        // file's; the layers of the source among the DWG's, which adds what every drawing has (layer 0,
        // the three linetypes, the standard style) to the small seeds. A layer's linetype the drawing lacks
        // is written as Continuous, and "Defpoints" is never plotted.
        QStringList Want = Dump(*Doc);
        const QStringList Got = Dump(*Back);
        for (const TDxfBlock& B : Doc->Blocks())
            if (B.Flags & (4 | 8)) Want = Want.filter(QRegularExpression("^(?!entity " + QRegularExpression::escape(B.Name.toUpper()) + " )"));
        auto Drawn = [](const QStringList& L) {
            return L.filter(QRegularExpression("^(block|entity) ")).join('\n').toStdString();
        };
        EXPECT_EQ(Drawn(Got), Drawn(Want));
        for (QString Layer : Want.filter(QRegularExpression("^layer "))) {
            const qsizetype Lt = Layer.lastIndexOf(" lt=") + 4;
            if (Doc->FindLinetype(Layer.mid(Lt)) < 0) Layer = Layer.left(Lt) + "CONTINUOUS";
            if (Layer.startsWith("layer Defpoints ", Qt::CaseInsensitive)) Layer.replace(" plot=1 ", " plot=0 ");
            EXPECT_TRUE(Got.contains(Layer)) << Layer.toStdString();
        }
    }
    EXPECT_GE(Written.size(), 6);
    for (const auto& [File, Error] : LibreDwgErrors(Written)) EXPECT_EQ(Error, 0) << File.toStdString();
}


std::string Lines(const std::map<QString, int>& Counts)
{
    std::string R;
    for (const auto& [Key, Count] : Counts) R += QStringLiteral("%1 %2\n").arg(Key).arg(Count).toStdString();
    return R;
}

// The drawing with the model-space entities GDAL's CAD driver stops at moved to the end, so that it reads
// all the others.
std::unique_ptr<TDxfDocument> StopsLast(const TDxfDocument& Doc)
{
    const QByteArray Dxf = Doc.Write();
    const qsizetype Begin = Dxf.indexOf("  2\nENTITIES\n") + 13;
    const qsizetype End = Dxf.indexOf("  0\nENDSEC\n", Begin);
    // The section's entities, each with its vertices or attributes, in the order of Entities().
    QList<QByteArray> Parts;
    const QList<QByteArray> Text = Dxf.mid(Begin, End - Begin).split('\n');
    for (qsizetype I = 0; I + 1 < Text.size(); I += 2) {
        const QByteArray Value = Text[I + 1].trimmed();
        if (Parts.isEmpty() || (Text[I].trimmed() == "0" && Value != "VERTEX" && Value != "ATTRIB" && Value != "SEQEND"))
            Parts << QByteArray();
        Parts.back() += Text[I] + '\n' + Text[I + 1] + '\n';
    }
    EXPECT_EQ(size_t(Parts.size()), Doc.Entities().size());
    QByteArray Read, Stops;
    for (qsizetype I = 0; I < Parts.size() && size_t(I) < Doc.Entities().size(); ++I)
        (GdalStopsAt(Doc, Doc.Entities()[size_t(I)]) ? Stops : Read) += Parts[I];
    return TDxfDocument::Read(Dxf.left(Begin) + Read + Stops + Dxf.mid(End));
}

// GDAL's CAD driver (libopencad, one more independent reader) opens every drawing written here, and its features
// by layer and kind are the drawing's model-space entities of the kinds it reads, up to the first of a
// kind it does not read on from (dimensions, leaders, insert arrays, polygon meshes); each drawing is
// also written with those last, so that it reads all the rest. AutoCAD's R2000 samples show the same
// limit: it reads them up to an entity of a kind it does not read (a region, a trace).
TEST(DwgWriter, GdalReadsTheWrittenLayersAndEntities)
{
    if (!GdalAvailable()) SKIP_MISSING() << "ogrinfo (gdal-bin) is not installed (scripts/setup)";
    QTemporaryDir Dir;
    struct TCase {
        const char* Name;
        std::unique_ptr<TDxfDocument> Doc;
        const char* StoppedAt;      // as written
    };
    TCase Cases[] = {
        {"every kind", EveryKind(), "DIMENSION"},
        {"kinds beyond the export's", NewKinds(), "DIMENSION"},
        {"drawing data", TDxfDocument::Read(DrawingData()), "DIMENSION"},
        {"layouts", TDxfDocument::Read(LayoutsDrawing()), ""},
    };
    auto Check = [&](const QString& Name, const TDxfDocument& Doc, QString* StoppedAt = nullptr) {
        SCOPED_TRACE(Name.toStdString());
        const QString File = Dir.filePath(Name + ".dwg");
        WriteAll(File, DwgWrite(Doc));
        const TGdalCadRead Read = GdalCadRead(File);
        EXPECT_TRUE(Read.Opened) << Read.Output.toStdString();
        const auto Want = GdalCadKinds(Doc, StoppedAt);
        EXPECT_EQ(Lines(Read.Features), Lines(Want)) << Read.Output.toStdString();
        QStringList Layers;
        for (const auto& [Key, Count] : Want) Layers << Key.left(Key.lastIndexOf(QLatin1Char(' ')));
        Layers.removeDuplicates();
        Layers.sort();
        EXPECT_EQ(Read.Layers, Layers);
    };
    for (const auto& C : Cases) {
        QString Stop;
        Check(QString::fromLatin1(C.Name), *C.Doc, &Stop);
        EXPECT_EQ(Stop, QLatin1String(C.StoppedAt)) << C.Name;
        const auto Reordered = StopsLast(*C.Doc);
        Check(QString::fromLatin1(C.Name) + QStringLiteral(" stops last"), *Reordered);
        EXPECT_EQ(Dump(*Reordered).size(), Dump(*C.Doc).size()) << C.Name;
    }
    // What the checks cover: a cp1250 layer name, nested and mirrored inserts, every kind it names.
    const auto Every = GdalCadKinds(*StopsLast(*EveryKind()));
    for (const char* Line : {"Ściany_B CADText", "CYRK CADLine", "CYRK CADCircle", "0 CADPolyline3D", "Warstwa_A CADAttdef"})
        EXPECT_TRUE(Every.contains(QString::fromUtf8(Line))) << Line;
    EXPECT_EQ(Every.at("CYRK CADLine"), 2);     // two inserts of the valve (the group's block holds one entity)
    const auto Kinds = GdalCadKinds(*StopsLast(*NewKinds()));
    EXPECT_TRUE(std::any_of(Kinds.begin(), Kinds.end(), [](const auto& K) { return K.first.endsWith("CADFace3D"); }));
    EXPECT_TRUE(std::any_of(Kinds.begin(), Kinds.end(), [](const auto& K) { return K.first.endsWith("CADUnknown"); }));

    // Samples from elsewhere with a layer switched off, written as R2000 (those the writer covers).
    const QStringList Samples = CadSampleDwgs();
    if (Samples.isEmpty() || !DwgReaderReady()) {
        TestMissingPart("no ../shared/cad-samples folder or DWG helper packages: the samples are not checked");
        return;
    }
    int Edited = 0;
    for (const QString& Sample : Samples) {
        SCOPED_TRACE(Sample.toStdString());
        const auto Doc = TDxfDocument::Read(DwgToDxf(ReadAll(Sample)));
        if (!DwgUnwritableKinds(*Doc).isEmpty()) continue;
        int Version = 0;
        const TVIPHandle H = VIPReadFile(Sample, 32000, 32000, 1, Version);
        ASSERT_NE(H, 0);
        TVIPLayerRecord R;
        ASSERT_EQ(VIPGetFirstLayer(H, R), 0);
        R.Color = int16_t(-R.Color);
        ASSERT_EQ(VIPReplaceLayer(H, R), 1);
        const QString File = Dir.filePath(QStringLiteral("edited ") + QFileInfo(Sample).fileName());
        ASSERT_EQ(VIPSaveFile(H, File, Version), 1);
        VIPClose(H);
        ASSERT_TRUE(ReadAll(File).startsWith("AC1015"));
        const TGdalCadRead Read = GdalCadRead(File);
        EXPECT_TRUE(Read.Opened) << Read.Output.toStdString();
        EXPECT_EQ(Lines(Read.Features), Lines(GdalCadKinds(*Doc))) << Read.Output.toStdString();
        ++Edited;
    }
    EXPECT_GE(Edited, 2);   // the R2000 text, the R2018 sample
    // AutoCAD's own R2000 files: opened, and read up to an entity of a kind it shows nothing of; the
    // other releases refused.
    int Samples2000 = 0;
    for (const QString& Sample : Samples) {
        SCOPED_TRACE(Sample.toStdString());
        const TGdalCadRead Read = GdalCadRead(Sample);
        if (ReadAll(Sample).left(6) != "AC1015") {
            EXPECT_FALSE(Read.Opened);
            continue;
        }
        ++Samples2000;
        EXPECT_TRUE(Read.Opened) << Read.Output.toStdString();
        const auto Doc = TDxfDocument::Read(DwgToDxf(ReadAll(Sample)));
        std::vector<const TDxfEntity*> Model;
        for (const TDxfEntity& E : Doc->Entities())
            if (!E.PaperSpace) Model.push_back(&E);
        const auto Prefixes = GdalCadPrefixes(*Doc);
        const auto Match = std::find(Prefixes.begin(), Prefixes.end(), Read.Features);
        ASSERT_NE(Match, Prefixes.end()) << Lines(Read.Features);
        const size_t Count = size_t(Match - Prefixes.begin());
        std::cout << "[   INFO   ] " << QFileInfo(Sample).fileName().toStdString() << ": GDAL reads " << Count << " of "
                  << Model.size() << " model-space entities"
                  << (Count < Model.size() ? " (up to a " + std::string(Model[Count]->Type) + ")" : std::string()) << "\n";
        // Where it stops, the next entity is one it gives no feature for.
        EXPECT_TRUE(Count + 1 >= Prefixes.size() || Prefixes[Count + 1] == Prefixes[Count]);
    }
    EXPECT_EQ(Samples2000, 3);
}

} // namespace

// ezdxf's DWG loader reads the file header, the header variables and the classes of R2000 files (not
// their objects): a third reader of those sections. Only variables it reads right in AutoCAD's own R2000
// sample are compared (it takes INSUNITS, PDMODE and a few others from the wrong place there).
TEST(DwgWriter, EzdxfReadsTheHeaderVariablesAndClasses)
{
    const QString Python = QStringLiteral("/usr/bin/python3");
    if (QProcess::execute(Python, {QStringLiteral("-c"), QStringLiteral("import ezdxf.addons.dwg")}) != 0)
        SKIP_MISSING() << "python3-ezdxf is not installed (scripts/setup)";
    const auto Doc = EveryKind();
    QTemporaryDir Dir;
    const QString File = Dir.filePath("every.dwg");
    WriteAll(File, DwgWrite(*Doc));
    QProcess P;
    P.start(Python, {QStringLiteral("-c"),
                     QStringLiteral("import sys\nfrom ezdxf.addons import dwg\n"
                                    "d = dwg.readfile(sys.argv[1])\n"
                                    "print(d.header['$ACADVER'], *(repr(float(d.header[v])) for v in "
                                    "('$LTSCALE', '$TEXTSIZE', '$DIMASZ', '$LUNITS')))\n"),
                     File});
    ASSERT_TRUE(P.waitForFinished(60000));
    const QString Err = QString::fromUtf8(P.readAllStandardError());
    EXPECT_EQ(P.exitCode(), 0) << Err.toStdString();
    const QStringList Got = QString::fromUtf8(P.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    ASSERT_EQ(Got.size(), 5) << Err.toStdString();
    EXPECT_EQ(Got[0], QStringLiteral("AC1015"));
    EXPECT_DOUBLE_EQ(Got[1].toDouble(), Doc->HeaderDouble("$LTSCALE", 40, 1));
    EXPECT_DOUBLE_EQ(Got[2].toDouble(), Doc->HeaderDouble("$TEXTSIZE", 40, 2.5));
    EXPECT_DOUBLE_EQ(Got[3].toDouble(), Doc->HeaderDouble("$DIMASZ", 40, 2.5));
    EXPECT_DOUBLE_EQ(Got[4].toDouble(), Doc->HeaderDouble("$LUNITS", 70, 2));

    // A drawing with dictionary variables has their class besides the three every drawing has.
    const QString Data = Dir.filePath("data.dwg");
    WriteAll(Data, DwgWrite(*TDxfDocument::Read(DrawingData())));
    QProcess Classes;
    Classes.start(Python, {QStringLiteral("-c"),
                           QStringLiteral("import sys\nfrom ezdxf.addons import dwg\nd = dwg.readfile(sys.argv[1])\n"
                                          "print(' '.join(c.dxf.name for c in d.classes.classes.values()))\n"),
                           Data});
    ASSERT_TRUE(Classes.waitForFinished(60000));
    EXPECT_EQ(Classes.exitCode(), 0) << Classes.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(Classes.readAllStandardOutput()).trimmed(),
              QStringLiteral("ACDBDICTIONARYWDFLT ACDBPLACEHOLDER LAYOUT DICTIONARYVAR"));
}
