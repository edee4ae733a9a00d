// The entity kinds beyond the export's: dimensions of every kind, rays and construction lines, 3D faces,
// arrays of inserts, polygon and polyface meshes, leaders, tolerances and paper-space viewports, written
// as DWG and read back by both DWG engines here as they were written.
#include "TestSkips.h"
#include "CadTestSupport.h"
#include "DwgFixtures.h"

#include "cad/DwgHelper.h"
#include "cad/DwgWriter.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

#include <gtest/gtest.h>

namespace {

// DXF text of tags: code and value pairs.
QByteArray Tags(std::initializer_list<std::pair<int, QByteArray>> List)
{
    // The code is padded to three columns, so {5, "E001"} becomes "  5", a line break, "E001" and
    // a line break. InsertAfter's marks rely on the same layout.
    QByteArray R;
    for (const auto& [Code, Value] : List) R += QByteArray::number(Code).rightJustified(3) + '\n' + Value + '\n';
    return R;
}

// Seventeen significant digits are enough for any double to read back as the same value, so a
// difference found later does not come from this text.
QByteArray Num(double V) { return QByteArray::number(V, 'g', 17); }

// Points is a flat list in which entries go in twos, x before y. Dimension() takes the code from
// the x entry alone and writes y under that code plus 10. At least one point is needed, since the
// block's line starts at the first.
struct TDimensionCase {
    int Kind;               // DXF 70 without the flags
    std::vector<std::pair<int, double>> Points;     // x codes with x, then y
    double Measurement;
};

// A dimension of a kind with its block: points on Defpoints where the dimension's points are (the
// helper finds the block of a dimension libdxfrw reads by them) and a line between the first two.
std::pair<QByteArray, QByteArray> Dimension(int Index, const TDimensionCase& C, double X, double Y)
{
    const QByteArray Block = "*D" + QByteArray::number(Index);
    // Each index owns 16 handles from 0xD00 + 16 * Index: the dimension takes the first and its
    // block's entities the next ones, so a block may hold 15 at most. BLOCK and ENDBLK take a pair
    // from 0xC00 + 2 * Index. Index 1 thus uses D10, D11 and on, with C02 and C03.
    const QByteArray Handle = QByteArray::number(0xD00 + Index * 16, 16).toUpper();
    // The 32 added to group 70 says that the block belongs to this dimension alone. Kind may carry
    // 64 and 128 as well: 6 + 64 is written as 102. Groups 11 and 21 are the middle of the text.
    QByteArray Entity = Tags({{0, "DIMENSION"}, {5, Handle}, {8, "WYMIARY"}, {2, Block}, {70, QByteArray::number(32 + C.Kind)},
                              {3, "Standard"}, {11, Num(X)}, {21, Num(Y)}, {42, Num(C.Measurement)}});
    QByteArray Contents;
    int Sub = 1;
    for (size_t I = 0; I + 1 < C.Points.size(); I += 2) {
        const int Code = C.Points[I].first;
        const double PX = C.Points[I].second, PY = C.Points[I + 1].second;
        Entity += Tags({{Code, Num(PX)}, {Code + 10, Num(PY)}});
        if (Code == 16) continue;   // a point on the arc, not one of the block's
        Contents += Tags({{0, "POINT"}, {5, QByteArray::number(0xD00 + Index * 16 + Sub++, 16).toUpper()},
                          {8, "Defpoints"}, {10, Num(PX)}, {20, Num(PY)}});
    }
    // The line runs from the first point of the list to the text position X, Y, with colour 0
    // (ByBlock).
    Contents += Tags({{0, "LINE"}, {5, QByteArray::number(0xD00 + Index * 16 + Sub++, 16).toUpper()}, {8, "0"},
                      {62, "0"}, {10, Num(C.Points[0].second)}, {20, Num(C.Points[1].second)}, {11, Num(X)}, {21, Num(Y)}});
    const QByteArray Blocks =
        Tags({{0, "BLOCK"}, {5, QByteArray::number(0xC00 + Index * 2, 16).toUpper()}, {8, "0"}, {2, Block}, {70, "1"},
              {10, "0"}, {20, "0"}, {30, "0"}, {3, Block}}) +
        Contents + Tags({{0, "ENDBLK"}, {5, QByteArray::number(0xC01 + Index * 2, 16).toUpper()}, {8, "0"}});
    // The two texts are returned apart because DXF keeps them in different sections.
    return {Entity, Blocks};
}

// Dxf is taken by value, so the caller's text stays as it was and can serve for several
// insertions. The text goes in after the first occurrence of Mark, which has to be there.
QByteArray InsertAfter(QByteArray Dxf, const QByteArray& Mark, const QByteArray& Text)
{
    const qsizetype At = Dxf.indexOf(Mark);
    EXPECT_GE(At, 0) << Mark.constData();
    return Dxf.insert(At + Mark.size(), Text);
}

} // namespace

// A drawing of every kind this covers, each kind in its main forms.
std::unique_ptr<TDxfDocument> NewKinds()
{
    // The drawing is made in two steps: the document's own methods give layers, a block and a
    // line, then the kinds under test are spliced into the written DXF as text and the whole is
    // read again.
    auto D = TDxfDocument::Create();
    D->AddLayer(QStringLiteral("WYMIARY"), 3, true, "CONTINUOUS", -1);
    D->AddLayer(QStringLiteral("Defpoints"), 7, true, "CONTINUOUS", -3, false);
    D->AddLayer(QStringLiteral("ZAMROZONA"), 4, true, "CONTINUOUS", -1);
    D->BlockStart("ZAWOR", {1, 1, 0});
    D->AddLine({0, 0, 0}, {10, 0, 0});
    D->BlockEnd();
    D->SetModelSpace();
    D->AddLine({0, 0, 0}, {5, 5, 0});
    // The second viewport names its frozen layer by handle, which is known only once the drawing
    // is written. This reading looks it up; the text spliced later comes from another Write(), so
    // both must give the layer the same handle.
    const auto First = TDxfDocument::Read(D->Write());
    QByteArray Frozen;
    for (const TDxfLayer& L : First->Layers())
        if (L.Name == QLatin1String("ZAMROZONA")) Frozen = QByteArray::number(qulonglong(L.Handle), 16).toUpper();
    EXPECT_FALSE(Frozen.isEmpty());

    // The first is an angle between the line from (0,0) to (40,0) and the one from (0,0) to
    // (30,30), 45 degrees or 0.785398. A radius from (250,0) to (264.142,14.142) measures 20.
    // Ordinates measure from the origin in group 10: the point (300,40) gives its y, 40, and with
    // 64 set the point (350,40) gives its x, 350.
    const TDimensionCase Dimensions[] = {
        {2, {{13, 0}, {23, 0}, {14, 40}, {24, 0}, {15, 0}, {25, 0}, {10, 30}, {20, 30}, {16, 25}, {26, 10}}, 0.785398},
        {5, {{15, 100}, {25, 0}, {13, 140}, {23, 0}, {14, 130}, {24, 20}, {10, 125}, {20, 8}}, 0.463648},
        {3, {{15, 220}, {25, 0}, {10, 180}, {20, 0}}, 40},
        {4, {{10, 250}, {20, 0}, {15, 264.1421356}, {25, 14.1421356}}, 20},
        {6, {{10, 0}, {20, 0}, {13, 300}, {23, 40}, {14, 320}, {24, 60}}, 40},
        {6 + 64, {{10, 0}, {20, 0}, {13, 350}, {23, 40}, {14, 370}, {24, 70}}, 350},
        {6 + 128, {{10, 0}, {20, 0}, {13, 400}, {23, 45}, {14, 420}, {24, 65}}, 45},
        {6 + 64 + 128, {{10, 0}, {20, 0}, {13, 450}, {23, 40}, {14, 470}, {24, 75}}, 450},
        {4 + 128, {{10, 500}, {20, 0}, {15, 514.1421356}, {25, 14.1421356}}, 20},
    };
    QByteArray Entities, Blocks;
    int Index = 1;
    for (const auto& C : Dimensions) {
        // Index numbers the block (*D1 to *D9) and the handles, and spaces the texts 60 apart: the
        // first is at (60,90), the ninth at (540,90).
        const auto [Entity, Block] = Dimension(Index, C, 60.0 * Index, 90);
        Entities += Entity;
        Blocks += Block;
        ++Index;
    }
    // Handles here run from E001 to E01B and have to stay clear of those Write() gives. Counts
    // must match the records after them: the mesh has 2 rows of 3, so six vertices, and 70 = 17 is
    // a mesh (16) closed in M (1). The polyface has four vertices (192) and two faces (128), where
    // -3 hides the edge starting at vertex 3. The second 3DFACE repeats its third corner and is a
    // triangle. Leader E017 points at MTEXT E016 through 340, and 67 = 1 puts the viewports in
    // paper space.
    Entities += Tags({
        {0, "RAY"}, {5, "E001"}, {8, "0"}, {10, "1"}, {20, "2"}, {30, "0"}, {11, "0.6"}, {21, "0.8"}, {31, "0"},
        {0, "XLINE"}, {5, "E002"}, {8, "0"}, {62, "5"}, {10, "-5"}, {20, "3"}, {30, "1.5"}, {11, "0"}, {21, "1"}, {31, "0"},
        {0, "3DFACE"}, {5, "E003"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0.5"}, {11, "10"}, {21, "0"}, {31, "1"},
        {12, "10"}, {22, "10"}, {32, "2"}, {13, "0"}, {23, "10"}, {33, "1"}, {70, "5"},
        {0, "3DFACE"}, {5, "E004"}, {8, "0"}, {10, "20"}, {20, "0"}, {30, "0"}, {11, "30"}, {21, "0"}, {31, "0"},
        {12, "25"}, {22, "8"}, {32, "0"}, {13, "25"}, {23, "8"}, {33, "0"},
        {0, "INSERT"}, {5, "E005"}, {8, "0"}, {2, "ZAWOR"}, {10, "50"}, {20, "50"}, {30, "0"}, {41, "2"}, {42, "2"},
        {50, "15"}, {70, "3"}, {71, "2"}, {44, "15"}, {45, "12.5"},
        {0, "POLYLINE"}, {5, "E006"}, {8, "0"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "17"}, {71, "2"}, {72, "3"},
        {0, "VERTEX"}, {5, "E007"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "64"},
        {0, "VERTEX"}, {5, "E008"}, {8, "0"}, {10, "0"}, {20, "10"}, {30, "1"}, {70, "64"},
        {0, "VERTEX"}, {5, "E009"}, {8, "0"}, {10, "0"}, {20, "20"}, {30, "0"}, {70, "64"},
        {0, "VERTEX"}, {5, "E00A"}, {8, "0"}, {10, "10"}, {20, "0"}, {30, "2"}, {70, "64"},
        {0, "VERTEX"}, {5, "E00B"}, {8, "0"}, {10, "10"}, {20, "10"}, {30, "3"}, {70, "64"},
        {0, "VERTEX"}, {5, "E00C"}, {8, "0"}, {10, "10"}, {20, "20"}, {30, "2"}, {70, "64"},
        {0, "SEQEND"}, {5, "E00D"}, {8, "0"},
        {0, "POLYLINE"}, {5, "E00E"}, {8, "0"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "64"}, {71, "4"}, {72, "2"},
        {0, "VERTEX"}, {5, "E00F"}, {8, "0"}, {10, "100"}, {20, "100"}, {30, "0"}, {70, "192"},
        {0, "VERTEX"}, {5, "E010"}, {8, "0"}, {10, "110"}, {20, "100"}, {30, "0"}, {70, "192"},
        {0, "VERTEX"}, {5, "E011"}, {8, "0"}, {10, "110"}, {20, "110"}, {30, "5"}, {70, "192"},
        {0, "VERTEX"}, {5, "E012"}, {8, "0"}, {10, "100"}, {20, "110"}, {30, "5"}, {70, "192"},
        {0, "VERTEX"}, {5, "E013"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "128"}, {71, "1"}, {72, "2"},
        {73, "3"},
        {0, "VERTEX"}, {5, "E014"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "128"}, {71, "1"}, {72, "-3"},
        {73, "4"},
        {0, "SEQEND"}, {5, "E015"}, {8, "0"},
        {0, "MTEXT"}, {5, "E016"}, {8, "0"}, {10, "210"}, {20, "-40"}, {30, "0"}, {40, "2.5"}, {71, "1"}, {1, "Zawór"},
        {0, "LEADER"}, {5, "E017"}, {8, "0"}, {3, "Standard"}, {71, "1"}, {72, "0"}, {73, "0"}, {74, "0"}, {75, "1"},
        {40, "2.5"}, {41, "12"}, {76, "3"}, {10, "180"}, {20, "-60"}, {30, "0"}, {10, "200"}, {20, "-41"}, {30, "0"},
        {10, "208"}, {20, "-41"}, {30, "0"}, {340, "E016"}, {211, "1"}, {221, "0"}, {231, "0"}, {213, "-2"},
        {223, "-0.25"}, {233, "0"},
        {0, "LEADER"}, {5, "E018"}, {8, "0"}, {62, "1"}, {3, "Standard"}, {71, "0"}, {72, "1"}, {73, "3"}, {76, "4"},
        {10, "0"}, {20, "-100"}, {30, "0"}, {10, "10"}, {20, "-90"}, {30, "0"}, {10, "20"}, {20, "-100"}, {30, "0"},
        {10, "30"}, {20, "-90"}, {30, "0"},
        {0, "TOLERANCE"}, {5, "E019"}, {8, "0"}, {3, "Standard"}, {10, "300"}, {20, "-50"}, {30, "0"},
        {1, "{\\Fgdt;j}%%v0.1%%v%%vA%%v%%v"}, {11, "0.8660254037844387"}, {21, "0.5"}, {31, "0"},
        {0, "VIEWPORT"}, {5, "E01A"}, {8, "0"}, {67, "1"}, {10, "148.5"}, {20, "105"}, {30, "0"}, {40, "297"},
        {41, "210"}, {68, "1"}, {69, "1"}, {12, "148.5"}, {22, "105"}, {45, "210"}, {90, "32800"},
        {0, "VIEWPORT"}, {5, "E01B"}, {8, "0"}, {67, "1"}, {10, "150"}, {20, "100"}, {30, "0"}, {40, "200"},
        {41, "120"}, {68, "2"}, {69, "2"}, {12, "60"}, {22, "30"}, {13, "0"}, {23, "0"}, {14, "5"}, {24, "5"},
        {15, "10"}, {25, "10"}, {16, "0"}, {26, "0"}, {36, "1"}, {17, "0"}, {27, "0"}, {37, "0"}, {42, "50"},
        {43, "0"}, {44, "0"}, {45, "150"}, {50, "0"}, {51, "10"}, {72, "100"}, {331, Frozen}, {90, "32864"},
        {1, ""}, {281, "0"}, {71, "1"}, {74, "0"}, {110, "0"}, {120, "0"}, {130, "0"}, {111, "1"}, {121, "0"},
        {131, "0"}, {112, "0"}, {122, "1"}, {132, "0"}, {79, "0"}, {146, "0"},
    });
    QByteArray Dxf = D->Write();
    // The marks carry the group code line and the closing line break, so that a section's name is
    // matched and not a longer word such as BLOCK_RECORD. The dimensions' blocks must be in the
    // text too, as each dimension names its own in group 2.
    Dxf = InsertAfter(Dxf, "  2\nBLOCKS\n", Blocks);
    Dxf = InsertAfter(Dxf, "  2\nENTITIES\n", Entities);
    return TDxfDocument::Read(Dxf);
}

namespace {

// The flags (group 70) of each dimension by its block's name.
std::map<QString, int64_t> DimensionFlags(const TDxfDocument& Doc)
{
    // The block's name serves as key because it does not depend on the order of the entities or on
    // handles an engine may give anew. A dimension without group 70 counts as 0.
    std::map<QString, int64_t> R;
    for (const TDxfEntity& E : Doc.Entities())
        if (E.Type == "DIMENSION")
            R[QString::fromLatin1(E.Object(Doc).String(2))] = E.Object(Doc).Int(70, 0);
    return R;
}

TEST(DwgEntityKinds, EachReadsBackInLibreDwgAsWritten)
{
    const auto Doc = NewKinds();
    // A kind the writer cannot hold would make the later comparison pointless, so the test stops
    // here and names it.
    ASSERT_TRUE(DwgUnwritableKinds(*Doc).isEmpty()) << DwgUnwritableKinds(*Doc).join(' ').toStdString();
    // Writing comes before the check for the helper, so it is tested even where the packages are
    // not installed.
    const QByteArray Dwg = DwgWrite(*Doc);
    ASSERT_TRUE(Dwg.startsWith("AC1015"));
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    QTemporaryDir Dir;
    const QString File = Dir.filePath("kinds.dwg");
    // LibreDwgErrors takes file names, so the bytes go to a file in a folder that is removed when
    // Dir goes out of scope.
    WriteAll(File, Dwg);
    EXPECT_EQ(LibreDwgErrors({File})[File], 0);     // every object's CRC among what it checks
    const auto Back = TDxfDocument::Read(DwgToDxf(Dwg, TDwgEngine::LibreDwg));
    // Both dumps are joined into one text, so that a failure shows the lines that differ.
    EXPECT_EQ(Dump(*Back).join('\n').toStdString(), Dump(*Doc).join('\n').toStdString());
    // Text moved (128) and X ordinate (64) in each of their combinations.
    EXPECT_EQ(DimensionFlags(*Back), DimensionFlags(*Doc));
    // A leader's text is its MTEXT.
    for (const TDxfEntity& E : Back->Entities())
        if (E.Type == "LEADER" && E.Object(*Back).Int(73, 3) == 0) {
            // The handle is looked up in the drawing read back, and the type of what it finds is
            // compared, so an engine may number the objects in its own way.
            const TDxfRange Text = Back->FindHandle(DxfToHandle(E.Object(*Back).String(340)));
            ASSERT_TRUE(Text.Valid());
            EXPECT_EQ(Back->Object(Text).Type(), "MTEXT");
        }
}

// libdxfrw-web knows fewer of them: no rays, construction lines, tolerances or meshes, a polyface without
// its vertices, a leader without its path and annotation types, a dimension by its 10 and 11 only (the
// helper's); what it knows equals the drawing.
TEST(DwgEntityKinds, LibDxfrwReadsTheKindsItKnowsAsWritten)
{
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    const auto Doc = NewKinds();
    const auto Back = TDxfDocument::Read(DwgToDxf(DwgWrite(*Doc), TDwgEngine::LibDxfrw));
    // Known() cuts both drawings down to the fields this engine gives, so the same reduction
    // applies to each side. Its field numbers count the blanks in a Dump() line (0 "entity", 1
    // "model", 2 the kind) and must move with any change to that line.
    auto Known = [](const TDxfDocument& D) {
        QStringList R;
        for (const QString& Line : Dump(D).filter(QRegularExpression("^entity model (3DFACE|INSERT|LINE|MTEXT|LEADER|DIMENSION) "))) {
            QStringList Parts = Line.split(' ');
            if (Parts[2] == "LEADER") Parts.remove(5, 2);   // the path and annotation types
            if (Parts[2] == "DIMENSION")    // layer, 10 and 11, block and kind
                Parts = Parts.mid(0, 9) << Parts[18] << QString::number(Parts[19].toInt() & 7);
            // The mask 7 on the line above keeps the kind and drops 32, 64 and 128: 230 becomes 6.
            if (Parts[2] == "MTEXT") Parts.removeLast();    // its text in a code page it does not know
            R << Parts.join(' ');
        }
        // Sorting makes the comparison independent of the order in which the engine returns the
        // entities.
        R.sort();
        return R;
    };
    EXPECT_EQ(Known(*Back).join('\n').toStdString(), Known(*Doc).join('\n').toStdString());
}

// Counts and numbers the file keeps in a short: at its end written, one past it refused (not cut).
TEST(DwgEntityKinds, NumbersPastAShortAreRefusedNotCut)
{
    // The base holds only the block that the INSERT cases name; each case splices its entity into
    // a copy of this text, so C001 can be used again every time.
    const auto Base = TDxfDocument::Create();
    Base->BlockStart("ZAWOR");
    Base->AddLine({0, 0, 0}, {1, 1, 0});
    Base->BlockEnd();
    const QByteArray Dxf = Base->Write();
    auto Array = [](const char* Columns) {
        return Tags({{0, "INSERT"}, {5, "C001"}, {8, "0"}, {2, "ZAWOR"}, {70, Columns}, {71, "2"}});
    };
    // The smallest polyface: one vertex and one face, whose second vertex number is the value
    // under test.
    auto Face = [](const char* Number) {
        return Tags({{0, "POLYLINE"}, {5, "C001"}, {8, "0"}, {66, "1"}, {70, "64"},
                     {0, "VERTEX"}, {5, "C002"}, {8, "0"}, {10, "0"}, {20, "0"}, {70, "192"},
                     {0, "VERTEX"}, {5, "C003"}, {8, "0"}, {70, "128"}, {71, "1"}, {72, Number},
                     {0, "SEQEND"}, {5, "C004"}, {8, "0"}});
    };
    // Only the row count varies; the single vertex stays, so the case tests the number and not the
    // size of a mesh.
    auto Mesh = [](const char* M) {
        return Tags({{0, "POLYLINE"}, {5, "C001"}, {8, "0"}, {66, "1"}, {70, "16"}, {71, M}, {72, "1"},
                     {0, "VERTEX"}, {5, "C002"}, {8, "0"}, {70, "64"}, {0, "SEQEND"}, {5, "C003"}, {8, "0"}});
    };
    // The counts are unsigned, 0 to 65535. A face's vertex number is signed, because a minus hides
    // the edge, and so runs from -32768 to 32767: 32768 is refused there although it would do as a
    // count.
    const std::tuple<const char*, QByteArray, bool> Cases[] = {
        {"columns 65535", Array("65535"), true},   {"columns 65536", Array("65536"), false},
        {"columns 0", Array("0"), true},           {"face vertex -32768", Face("-32768"), true},
        {"face vertex -32769", Face("-32769"), false}, {"face vertex 32768", Face("32768"), false},
        {"mesh rows 65535", Mesh("65535"), true},  {"mesh rows -1", Mesh("-1"), false},
    };
    for (const auto& [Name, Entity, Written] : Cases) {
        SCOPED_TRACE(Name);
        const auto Doc = TDxfDocument::Read(InsertAfter(Dxf, "  2\nENTITIES\n", Entity));
        // The kinds themselves can be written, so a refusal below can only be due to the number.
        EXPECT_TRUE(DwgUnwritableKinds(*Doc).isEmpty());
        // Both ways out are checked: a write that succeeds needs Written true, an EDxfError needs
        // it false and the number ceBadArgument. An exception of another type is not caught here
        // and fails the test.
        try {
            EXPECT_TRUE(DwgWrite(*Doc).startsWith("AC1015"));
            EXPECT_TRUE(Written);
        } catch (const EDxfError& E) {
            EXPECT_FALSE(Written) << E.Message().toStdString();
            EXPECT_EQ(E.Number(), ceBadArgument);
        }
    }
}

} // namespace

// A layer name in each code page the writer keeps comes back from both engines as written, whichever
// page the file header names (libdxfrw-web reads every 8-bit string as Windows-1252 by itself).
TEST(DwgEntityKinds, LayerNamesInEveryCodePageReadBackFromBothEngines)
{
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    // Each name has letters outside ASCII that its page holds. A wrong page shows at once: Ś is
    // byte 0x8C in Windows-1250, and the same byte is Œ in Windows-1252.
    const struct {
        uint32_t Page;
        const char* Name;   // UTF-8
    } Cases[] = {
        {1250, "Ściany_Łódź"}, {1251, "Стены"}, {1252, "Œuvre_façade"}, {1253, "Τοίχοι"}, {1254, "Duvarlar_ğış"},
        {1257, "Sienos_ąčę"},
    };
    for (const auto& C : Cases) {
        const auto Doc = TDxfDocument::Create();
        // The page belongs to the document and has to be set before DwgWrite turns the name into
        // bytes.
        Doc->SetCodePage(C.Page);
        const QString Name = QString::fromUtf8(C.Name);
        Doc->AddLayer(Name, 1, true, "Continuous", -3);
        // One file serves both engines, so a failure of just one points to the reading and not to
        // the writing.
        const QByteArray Dwg = DwgWrite(*Doc);
        for (TDwgEngine Engine : {TDwgEngine::LibreDwg, TDwgEngine::LibDxfrw}) {
            const auto Back = TDxfDocument::Read(DwgToDxf(Dwg, Engine));
            // The names are collected only for the failure message, to show what the engine made
            // of the bytes.
            QStringList Names;
            for (const TDxfLayer& L : Back->Layers()) Names << L.Name;
            EXPECT_GE(Back->FindLayer(Name), 0) << C.Page << " engine " << int(Engine) << ": "
                                                << Names.join(", ").toStdString();
        }
    }
}
