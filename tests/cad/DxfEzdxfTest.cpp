// The DXF library checked by an independent reader: drawings written by ezdxf come back byte for byte and
// layer edits touch only the layer's colour, plot flag and lineweight; every drawing we write (new ones and
// edited ones) passes ezdxf's recover without errors or fixes and reads back as the records expected.
#include "TestSkips.h"
#include "CadTestSupport.h"
#include "TestSupport.h"
#include "cad/DxfDocument.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <functional>
#include <numbers>
#include "TestPaths.h"

namespace {
// Checks the DXF reader and writer against ezdxf, a separate Python library. Before the first test
// a script fills a temporary folder with drawings, and the tests read these back, edit layers in
// them or build new drawings through the creation calls. The main test works in three stages: it
// writes its files and queues a check for each, sends all the paths through one ezdxf run, then
// runs the queued checks on the text records that come back. These records are plain lines such as
// "layer Rury color=5 ...", so expected results are kept as text.
constexpr double Pi = std::numbers::pi;

// Folder is static, so the generated drawings serve every test of the suite, while EzdxfResults
// belongs to the fixture object, which googletest creates anew for each test.
class DxfEzdxf : public testing::Test {
protected:
    // Allocates Folder before asking for ezdxf, so the teardown has the same work whether or not
    // the script ran. A script error is reported as a non-fatal failure here, and the tests still
    // start afterwards.
    static void SetUpTestSuite() {
        Folder = new QString(TestTempFolder());
        if (!EzdxfAvailable()) return;
        QString Error;
        // The script is passed to Python as text, with the target folder as its only argument; the
        // file names it writes there are the ones the tests give to Made.
        RunPython(QString::fromUtf8(ReadAll(SourcePath("/tests/cad/ezdxf_make.py"))), {*Folder},
                  &Error);
        EXPECT_TRUE(Error.isEmpty()) << Error.toStdString();
    }
    static void TearDownTestSuite() {
        delete Folder;
        // Cleared so that no dangling pointer remains between runs; with repeated test runs
        // SetUpTestSuite allocates the string again.
        Folder = nullptr;
    }
    void SetUp() override {
        // Asked again for each test because the early return in SetUpTestSuite only leaves out the
        // generated drawings and does not stop the test bodies.
        if (!EzdxfAvailable()) SKIP_MISSING() << "python3-ezdxf is not installed (scripts/setup installs it)";
    }
    // Builds the path without looking whether the file exists. It dereferences Folder, so it can
    // be used only between suite setup and teardown.
    static QString Made(const char* Name) { return *Folder + QLatin1Char('/') + QLatin1String(Name); }
    static QString* Folder;
    // Keyed by the exact path given to EzdxfCheck. Lookups use operator[], so a path spelled
    // differently would quietly give an empty result instead of an error.
    std::map<QString, TEzdxfResult> EzdxfResults;
};
QString* DxfEzdxf::Folder = nullptr;

// The tags of a drawing as (code, value) text, without the groups 62, 290 and 370 of the layer Skip.
std::vector<std::string> TagsWithout(const TDxfDocument& D, const QString& Skip) {
    // Flattens the whole drawing into comparable lines, for example "62=5". Two drawings that
    // differ only in the three editable groups of one layer give equal lists, even where an edit
    // has added such a group. With an empty Skip nothing is left out.
    std::vector<std::string> R;
    const int L = Skip.isEmpty() ? -1 : D.FindLayer(Skip);
    const TDxfRange Range = L >= 0 ? D.Layers()[size_t(L)].Range : TDxfRange{};
    for (uint32_t S = 0; S < D.Sections().size(); ++S) {
        const auto& T = D.Sections()[S].Tags;
        for (uint32_t I = 0; I < T.size(); ++I) {
            // Tag indices start again in each section, so the section must match too. The range is
            // half-open: Begin 10 and End 20 cover tags 10 to 19.
            const bool InLayer = S == Range.Section && I >= Range.Begin && I < Range.End;
            if (InLayer && (T[I].Code == 62 || T[I].Code == 290 || T[I].Code == 370)) continue;
            // Trimming keeps padding around a value from counting as a difference.
            R.push_back(std::to_string(T[I].Code) + "=" + std::string(DxfTrim(T[I].Value)));
        }
    }
    return R;
}

struct TLayerEdit {
    const char* File;        // made by ezdxf, or a sample
    const char* Layer;
    // In order: colour, on, plot, lineweight. {1, false, true, 70} becomes "color=1 on=0 plot=1
    // lw=70" in the record.
    TDxfLayerState State;
    const char* Expected;    // ezdxf's record of the layer afterwards
};

// Each row starts from a fresh reading of its file, so rows don't build on each other and several
// may edit the same drawing. Expected must be the complete record, linetype included, since it is
// compared for equality.
const TLayerEdit LayerEdits[] = {
    // Colour and lineweight changed in place, switched off.
    {"ezdxf_r2000.dxf", "Rury", {1, false, true, 70}, "layer Rury color=1 on=0 plot=1 lw=70 lt=DASHED"},
    // A layer without 290: plot off adds it; switching on the layer that was off.
    {"ezdxf_r2000.dxf", "Ściany", {3, true, false, -3}, "layer Ściany color=3 on=1 plot=0 lw=-3 lt=Continuous"},
    // Plot back on where ezdxf wrote 290 0; R2018 in UTF-8.
    {"ezdxf_r2018.dxf", "Bez wydruku", {1, true, true, 13}, "layer Bez wydruku color=1 on=1 plot=1 lw=13 lt=Continuous"},
    {"ezdxf_r2018.dxf", "Zamrożona", {250, true, true, -3}, "layer Zamrożona color=250 on=1 plot=1 lw=-3 lt=Continuous"},
    // Nothing changes: the bytes stay as they were.
    {"ezdxf_r2018.dxf", "Rury", {5, true, true, 35}, "layer Rury color=5 on=1 plot=1 lw=35 lt=DASHED"},
};

// What ezdxf reads from the new drawing that exercises the whole creation API.
std::unique_ptr<TDxfDocument> MakeFullDrawing() {
    // Layer, colour, linetype, lineweight and text style are current settings that apply to later
    // entities until changed. The order of calls here therefore decides both the content and the
    // order of FullDrawingRecords, and the two must be changed together.
    auto D = TDxfDocument::Create();
    D->SetInsUnits(5);
    // Positive lengths are dashes and negative ones gaps.
    const double Dash[] = {12.7, -6.35};
    D->AddSimpleLinetype("DASHED", "Dashed __ __", Dash);
    TDxfLinetypeElement E[3];
    // A dash, a gap carrying the text "~", and a second gap. The record shows this as 25.4 -12.7
    // '~' -12.7; the text's offset, scale and style do not appear in it.
    E[0].Length = 25.4;
    E[1].Length = -12.7;
    E[1].Text = "~";
    E[1].StyleName = "STANDARD";
    E[1].X = -11.43;
    E[1].Y = -14.732;
    E[1].Scale = 25.4;
    E[2].Length = -12.7;
    D->AddComplexLinetype("H2OCYR", "Cyrkulacja  _______  ~  ____", E);
    // The slant is given in radians: 0.20943951 is 12 degrees, recorded as o=12.
    D->AddTextStyle("RURY", "ISOCP", 2.5, 0.20943951, 1.0);
    D->AddLayer("H20_RURY", 5, true, "DASHED", 50);
    // The flag after the colour is on/off, so this layer is recorded with on=0 but plot=1. The
    // plot flag is the optional last argument, given as false for CYRK below.
    D->AddLayer("F_H20_RURY", 3, false, "CONTINUOUS", -3);
    D->AddLayer("CYRK", 6, true, "H2OCYR", 25, false);
    D->BlockStart("ZAWOR");
    // Set inside the block but still in force after BlockEnd: the INSERT in GRUPA and the
    // model-space entities land on H20_RURY too.
    D->SetCurrentLayer("H20_RURY");
    D->AddLine({0, 0, 0}, {10, 0, 0});
    D->AddCircle({5, 5, 0}, 2);
    D->BlockEnd();
    D->BlockStart("GRUPA");
    // A block inside a block; ZAWOR is defined first. The quarter turn in radians comes back as
    // r90.
    D->AddInsert("ZAWOR", {1, 1, 0}, 2, 2, 1, Pi / 2);
    D->BlockEnd();
    D->SetModelSpace();
    D->SetCurrentLayer("H20_RURY");
    D->SetCurrentColor(1);
    D->SetCurrentLinetype("DASHED");
    D->SetCurrentLineWeight(35);
    D->AddLine({0, 0, 0}, {100, 50, 0});
    // Back to the by-layer values, so that only the line above carries its own colour, linetype
    // and lineweight, and the later records read color=256 lt=BYLAYER lw=-1.
    D->SetCurrentColor(256);
    D->SetCurrentLinetype("BYLAYER");
    D->SetCurrentLineWeight(-1);
    // The third number is the bulge, not a z coordinate: the first vertex is recorded as 0,0b0.5.
    // The same vertices are then added open and closed.
    const TDxfVertex V[3] = {{0, 0, 0.5}, {10, 0, 0}, {10, 10, 0}};
    D->AddPolyline(V);
    D->AddPolyline(V, true);
    D->AddArc({0, 0, 0}, 5, 0, Pi / 2);
    D->AddEllipse({0, 0, 0}, {10, 0, 0}, 0.5, 0, 2 * Pi);
    // A ratio above 1 turns the axes: the major axis along y.
    D->AddEllipse({0, 0, 0}, {2, 0, 0}, 2, 0, 2 * Pi);
    // Two cubic pieces sharing the point (4, 0), so 3 * 2 + 1 = 7 points. As one spline of degree
    // 3 this needs 7 + 3 + 1 = 11 knots: 0 four times, 1 three times, 2 four times.
    const TDxfPoint Bz[7] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}, {5, -2, 0}, {7, -2, 0}, {8, 0, 0}};
    D->AddBezier(Bz);
    // A SOLID takes its corners in zigzag order, the last two swapped against a walk around the
    // outline, so these four fill a square.
    D->AddSolid({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0});
    D->AddPoint({7, 8, 0});
    D->SetCurrentTextStyle("RURY");
    D->AddText(QStringLiteral("Zażółć ∑"), {1, 2, 0}, 2.5, Pi / 2, 0.20943951);
    D->SetCurrentTextStyle("STANDARD");
    // A negative x scale mirrors the block; the sign has to survive into the record as s-1,1.
    D->AddInsert("ZAWOR", {20, 20, 0}, -1, 1, 1, 0);
    D->AddInsert("GRUPA", {30, 30, 0}, 1, 1, 1, 0);
    // One call that gives two records: a block with flags=4 and the path, and an INSERT of it in
    // model space.
    D->AddXref("PODKLAD", "podklad.dwg", {0, 0, 0}, 2, 2, 1, 0);
    D->SetCurrentLayer("F_H20_RURY");
    D->HatchStart();
    // Each HatchAddPath opens a new boundary loop and the edges that follow belong to it, so the
    // three calls give the three bracketed groups in the HATCH record.
    D->HatchAddPath();
    // The edges join end to end: the line reaches (10, 0), the arc around (10, 5) climbs to (10,
    // 10), the half ellipse runs over to (0, 10) and the Bezier curve returns to (0, 0).
    D->HatchAddLineEdge({0, 0, 0}, {10, 0, 0});
    D->HatchAddArcEdge({10, 5, 0}, 5, -Pi / 2, Pi / 2, true);
    D->HatchAddEllipseEdge({5, 10, 0}, {5, 0, 0}, 0.5, 0, Pi, true);
    D->HatchAddBezierEdge({0, 10, 0}, {-2, 7, 0}, {-2, 3, 0}, {0, 0, 0});
    D->HatchAddPath();
    D->HatchAddArcEdge({50, 50, 0}, 3, 0, 2 * Pi, true);
    // A clockwise corner as the canvas writes it, angles measured with y downwards: 270..360 clockwise is
    // the quarter from the top (90) to the right (0) with y upwards.
    D->HatchAddPath();
    D->HatchAddLineEdge({0, 0, 0}, {0, 10, 0});
    D->HatchAddLineEdge({0, 10, 0}, {5, 10, 0});
    // Turning the y axis over maps an angle a to 360 - a, so 270..360 becomes 90..0. The arc then
    // starts at (5, 10) and ends at (10, 5), where the neighbouring lines meet it, and is recorded
    // as 0..90cw.
    D->HatchAddArcEdge({5, 5, 0}, 5, 3 * Pi / 2, 2 * Pi, false);
    D->HatchAddLineEdge({10, 5, 0}, {10, 0, 0});
    D->HatchAddLineEdge({10, 0, 0}, {0, 0, 0});
    D->HatchEnd();
    D->SetCurrentLayer("0");
    return D;
}

// The full content of an empty drawing: order counts, and any extra table entry or entity fails
// the comparison.
const std::vector<std::string> NewDrawingBase = {
    "layer 0 color=7 on=1 plot=1 lw=-3 lt=CONTINUOUS",
    "layer Defpoints color=7 on=1 plot=0 lw=-3 lt=Continuous",   // ezdxf's own, added on reading
    "ltype BYBLOCK '' ",
    "ltype BYLAYER '' ",
    "ltype CONTINUOUS 'Solid line' ",
    "style STANDARD font=txt h=0 w=1 o=0",
};

// Layers, linetypes and styles come first, then blocks with their contents, then model space in
// the order of creation. Angles are in degrees, except ellipse parameters, which stay in radians.
// For the second ELLIPSE, axis (2, 0) with ratio 2 becomes an axis of 2 * 2 = 4 along y with ratio
// 1 / 2, and the parameters move back a quarter turn: 0..6.283 becomes -1.571..4.712.
const std::vector<std::string> FullDrawingRecords = {
    "layer 0 color=7 on=1 plot=1 lw=-3 lt=CONTINUOUS",
    "layer H20_RURY color=5 on=1 plot=1 lw=50 lt=DASHED",
    "layer F_H20_RURY color=3 on=0 plot=1 lw=-3 lt=CONTINUOUS",
    "layer CYRK color=6 on=1 plot=0 lw=25 lt=H2OCYR",
    "layer Defpoints color=7 on=1 plot=0 lw=-3 lt=Continuous",
    "ltype BYBLOCK '' ",
    "ltype BYLAYER '' ",
    "ltype CONTINUOUS 'Solid line' ",
    "ltype DASHED 'Dashed __ __' 12.7 -6.35",
    "ltype H2OCYR 'Cyrkulacja  _______  ~  ____' 25.4 -12.7 '~' -12.7",
    "style STANDARD font=txt h=0 w=1 o=0",
    "style RURY font=ISOCP h=2.5 w=1 o=12",
    "block ZAWOR flags=0 path=",
    "entity ZAWOR LINE layer=H20_RURY color=256 lt=BYLAYER lw=-1 0,0 10,0",
    "entity ZAWOR CIRCLE layer=H20_RURY color=256 lt=BYLAYER lw=-1 5,5 r2",
    "block GRUPA flags=0 path=",
    "entity GRUPA INSERT layer=H20_RURY color=256 lt=BYLAYER lw=-1 ZAWOR 1,1 s2,2 r90",
    "block PODKLAD flags=4 path=podklad.dwg",
    "entity model LINE layer=H20_RURY color=1 lt=DASHED lw=35 0,0 100,50",
    "entity model LWPOLYLINE layer=H20_RURY color=256 lt=BYLAYER lw=-1 0,0b0.5 10,0 10,10",
    "entity model LWPOLYLINE layer=H20_RURY color=256 lt=BYLAYER lw=-1 closed 0,0b0.5 10,0 10,10",
    "entity model ARC layer=H20_RURY color=256 lt=BYLAYER lw=-1 0,0 r5 a0..90",
    "entity model ELLIPSE layer=H20_RURY color=256 lt=BYLAYER lw=-1 0,0 m10,0 q0.5 p0..6.283",
    "entity model ELLIPSE layer=H20_RURY color=256 lt=BYLAYER lw=-1 0,0 m0,4 q0.5 p-1.571..4.712",
    "entity model SPLINE layer=H20_RURY color=256 lt=BYLAYER lw=-1 d3 0,0 1,2 3,2 4,0 5,-2 7,-2 8,0 "
    "k0,0,0,0,1,1,1,2,2,2,2",
    "entity model SOLID layer=H20_RURY color=256 lt=BYLAYER lw=-1 0,0 1,0 0,1 1,1",
    "entity model POINT layer=H20_RURY color=256 lt=BYLAYER lw=-1 7,8",
    "entity model TEXT layer=H20_RURY color=256 lt=BYLAYER lw=-1 1,2 h2.5 r90 o12 sRURY 'Zażółć ∑'",
    "entity model INSERT layer=H20_RURY color=256 lt=BYLAYER lw=-1 ZAWOR 20,20 s-1,1 r0",
    "entity model INSERT layer=H20_RURY color=256 lt=BYLAYER lw=-1 GRUPA 30,30 s1,1 r0",
    "entity model INSERT layer=H20_RURY color=256 lt=BYLAYER lw=-1 PODKLAD 0,0 s2,2 r0",
    "entity model HATCH layer=F_H20_RURY color=256 lt=BYLAYER lw=-1 solid [L0,0>10,0; A10,5 r5 -90..90ccw; "
    "E5,10 m5,0 q0.5 0..180ccw; S0,10 -2,7 -2,3 0,0] [A50,50 r3 0..360ccw] "
    "[L0,0>0,10; L0,10>5,10; A5,5 r5 0..90cw; L10,5>10,0; L10,0>0,0]",
};

// Comparing one multi-line string instead of two vectors lets googletest print a line by line
// difference on failure.
std::string Joined(const std::vector<std::string>& Lines) {
    std::string R;
    for (const std::string& L : Lines) R += L + "\n";
    return R;
}
} // namespace

// Writes twice, before and after the layers and entities are asked for, so that reading through
// the model cannot disturb the kept bytes.
TEST_F(DxfEzdxf, UnchangedDrawingsSaveByteIdentical) {
    for (const char* Name : {"ezdxf_r2000.dxf", "ezdxf_r2018.dxf"}) {
        SCOPED_TRACE(Name);
        const QByteArray Bytes = ReadAll(Made(Name));
        ASSERT_FALSE(Bytes.isEmpty());
        const auto D = TDxfDocument::Read(Bytes);
        EXPECT_FALSE(D->Modified());
        EXPECT_EQ(D->Write(), Bytes);
        // Looking at everything changes nothing.
        EXPECT_GE(D->Layers().size(), 5u);
        EXPECT_GT(D->Entities().size(), 10u);
        EXPECT_EQ(D->Write(), Bytes);
    }
}

// The same drawing content is expected from two encodings, code page 1250 for R2000 and UTF-8
// (65001) for R2018, so one loop checks both documents.
TEST_F(DxfEzdxf, WhatEzdxfWroteReadsAsWritten) {
    const auto R2000 = TDxfDocument::Read(ReadAll(Made("ezdxf_r2000.dxf")));
    const auto R2018 = TDxfDocument::Read(ReadAll(Made("ezdxf_r2018.dxf")));
    EXPECT_EQ(R2000->Release(), TDxfRelease::R2000);
    EXPECT_EQ(R2000->CodePage(), 1250u);
    EXPECT_EQ(R2018->Release(), TDxfRelease::R2018);
    EXPECT_EQ(R2018->CodePage(), 65001u);
    for (const TDxfDocument* D : {R2000.get(), R2018.get()}) {
        SCOPED_TRACE(D->ReleaseName().toStdString());
        EXPECT_EQ(D->InsUnits(), 6);
        const int Walls = D->FindLayer(QStringLiteral("ŚCIANY"));   // names without regard to case
        // FindLayer answers with a negative number when nothing matches, and cast to size_t that
        // would index far outside the list, so the test must stop here.
        ASSERT_GE(Walls, 0);
        EXPECT_EQ(D->Layers()[size_t(Walls)].Name, QStringLiteral("Ściany"));
        EXPECT_FALSE(D->Layers()[size_t(Walls)].On);
        EXPECT_EQ(D->Layers()[size_t(Walls)].Color, 3);
        const TDxfLayer& Pipes = D->Layers()[size_t(D->FindLayer(QStringLiteral("Rury")))];
        EXPECT_TRUE(Pipes.On);
        EXPECT_EQ(Pipes.LineWeight, 35);
        EXPECT_EQ(Pipes.Linetype, QStringLiteral("DASHED"));
        EXPECT_TRUE(D->Layers()[size_t(D->FindLayer(QStringLiteral("Zamrożona")))].Frozen);
        EXPECT_FALSE(D->Layers()[size_t(D->FindLayer(QStringLiteral("Bez wydruku")))].Plot);
        const int Dashed = D->FindLinetype(QStringLiteral("dashed"));
        ASSERT_GE(Dashed, 0);
        EXPECT_FALSE(D->Linetypes()[size_t(Dashed)].Elements.empty());
        EXPECT_GE(D->FindTextStyle(QStringLiteral("OPISY")), 0);
        EXPECT_GE(D->FindBlock(QStringLiteral("ZAWÓR")), 0);
        // The text, with the character outside code page 1250 written as \U+2211 in R2000.
        bool Found = false;
        for (const TDxfEntity& E : D->Entities())
            if (E.Type == "TEXT") {
                // String(1) gives the text as stored in group 1; Decode turns the code page bytes
                // and any \U+ escape into Unicode, so both releases must give the same string.
                EXPECT_EQ(D->Decode(E.Object(*D).String(1)), QStringLiteral("Zażółć gęślą jaźń ∑"));
                Found = true;
            }
        // Without this flag the loop would pass for a drawing in which no TEXT was recognised.
        // Attribs below does the same for INSERT.
        EXPECT_TRUE(Found);
        // The INSERT with its ATTRIB up to SEQEND; every entity's handle finds it.
        bool Attribs = false;
        for (const TDxfEntity& E : D->Entities()) {
            if (E.Type == "INSERT" && E.Children.Valid()) {
                const auto Tags = D->Tags(E.Children);
                EXPECT_EQ(DxfTrim(Tags.front().Value), "ATTRIB");
                Attribs = true;
            }
            // Looking up an entity's handle must lead back to the place where the entity list
            // found it, in the same section and at the same first tag.
            const TDxfRange R = D->FindHandle(E.Handle);
            EXPECT_EQ(R.Begin, E.Range.Begin);
            EXPECT_EQ(R.Section, E.Range.Section);
        }
        EXPECT_TRUE(Attribs);
    }
}

// Every DXF we write goes through one ezdxf run: recover with no errors and no fixes, and the records.
TEST_F(DxfEzdxf, WrittenDrawingsPassEzdxf) {
    // Check is stored rather than run at once, because the records it needs exist only after the
    // common ezdxf run further down.
    struct TCase {
        QString File;
        std::function<void(const std::vector<std::string>&)> Check;
    };
    std::vector<TCase> Cases;
    const QString Out = TestTempFolder();

    // A new empty drawing.
    {
        const QString F = Out + "/empty.dxf";
        TDxfDocument::Create()->WriteFile(F);
        Cases.push_back({F, [](const std::vector<std::string>& R) { EXPECT_EQ(Joined(R), Joined(NewDrawingBase)); }});
    }
    // A new drawing with every kind of table entry, block and entity the export makes.
    {
        const QString F = Out + "/full.dxf";
        MakeFullDrawing()->WriteFile(F);
        Cases.push_back({F, [](const std::vector<std::string>& R) { EXPECT_EQ(Joined(R), Joined(FullDrawingRecords)); }});
    }
    // Layer edits of drawings ezdxf wrote: only that layer's record differs from ezdxf's reading of the
    // original, and the tags differ only in its groups 62, 290 and 370.
    std::vector<QString> Originals;
    // Each edit is checked twice: here at once, by bytes, tags and our own reader, and later
    // through ezdxf's records.
    for (size_t I = 0; I < std::size(LayerEdits); ++I) {
        const TLayerEdit& E = LayerEdits[I];
        const QByteArray Bytes = ReadAll(Made(E.File));
        auto D = TDxfDocument::Read(Bytes);
        const QString Layer = QString::fromUtf8(E.Layer);
        const int L = D->FindLayer(Layer);
        ASSERT_GE(L, 0) << E.Layer;
        const TDxfRange Range = D->Layers()[size_t(L)].Range;
        // Both offsets are taken before the edit, because they describe positions in the original
        // Bytes and an edit can add tags to the list.
        const size_t LayerStart = D->Sections()[Range.Section].Tags[Range.Begin].RawStart(Bytes.constData());
        // Range.End is one past the layer's last tag. Reading it is valid because a table entry is
        // followed at least by the table's ENDTAB.
        const TDxfTag& After = D->Sections()[Range.Section].Tags[Range.End];
        const size_t LayerEnd = After.RawStart(Bytes.constData());
        D->SetLayerState(L, E.State);
        const QByteArray Written = D->Write();
        // Bytes before and after the layer's entry are untouched.
        EXPECT_EQ(Written.left(LayerStart), Bytes.left(LayerStart)) << E.Layer;
        // Counted from the end because the entry itself may change length. With 1000 original
        // bytes and LayerEnd at 400, the last 600 bytes of both must agree, wherever they now
        // start.
        EXPECT_EQ(Written.right(Bytes.size() - LayerEnd), Bytes.mid(LayerEnd)) << E.Layer;
        const auto Again = TDxfDocument::Read(Written);
        EXPECT_EQ(TagsWithout(*Again, Layer), TagsWithout(*TDxfDocument::Read(Bytes), Layer)) << E.Layer;
        const TDxfLayer& Now = Again->Layers()[size_t(Again->FindLayer(Layer))];
        EXPECT_EQ(Now.Color, E.State.Color);
        EXPECT_EQ(Now.On, E.State.On);
        EXPECT_EQ(Now.Plot, E.State.Plot);
        EXPECT_EQ(Now.LineWeight, E.State.LineWeight);
        const QString F = Out + QStringLiteral("/edit%1.dxf").arg(I);
        WriteAll(F, Written);
        Originals.push_back(Made(E.File));
        const std::string Expected = E.Expected;
        // The closing space keeps the prefix from matching a layer whose name merely begins the
        // same way, such as "Rury2" for "Rury".
        const std::string Prefix = "layer " + std::string(E.Layer) + " ";
        const QString Original = Made(E.File);
        // The strings are captured by copy since the lambda outlives this loop pass. The
        // original's records are looked up when the check runs; at this point EzdxfResults is
        // still empty. The ASSERT on the sizes leaves only the lambda and keeps the indexing of
        // Base in range.
        Cases.push_back({F, [Expected, Prefix, Original, this](const std::vector<std::string>& R) {
                             (void)this;
                             const auto& Base = EzdxfResults[Original].Records;
                             ASSERT_EQ(R.size(), Base.size());
                             for (size_t K = 0; K < R.size(); ++K)
                                 if (R[K].rfind(Prefix, 0) == 0) EXPECT_EQ(R[K], Expected);
                                 else EXPECT_EQ(R[K], Base[K]);
                         }});
    }
    // Layer edits of the sample written by another program.
    const QString Samples = CadSamplesFolder();
    if (!Samples.isEmpty()) {
        const QByteArray Bytes = ReadAll(Samples + "/sample_2018_ref.dxf");
        auto D = TDxfDocument::Read(Bytes);
        ASSERT_FALSE(D->Layers().empty());
        // Takes the last layer, whatever its name, so its linetype isn't known here. That is why
        // the check looks for a part of the record and not for the whole line.
        const int L = int(D->Layers().size()) - 1;
        const std::string Prefix = "layer " + D->Layers()[size_t(L)].Name.toStdString() + " ";
        D->SetLayerState(L, {4, false, false, 18});
        const QString F = Out + "/sample_edit.dxf";
        WriteAll(F, D->Write());
        Originals.push_back(Samples + "/sample_2018_ref.dxf");
        const QString Original = Samples + "/sample_2018_ref.dxf";
        Cases.push_back({F, [Prefix, Original, this](const std::vector<std::string>& R) {
                             const auto& Base = EzdxfResults[Original].Records;
                             ASSERT_EQ(R.size(), Base.size());
                             for (size_t K = 0; K < R.size(); ++K)
                                 if (R[K].rfind(Prefix, 0) == 0)
                                     EXPECT_NE(R[K].find("color=4 on=0 plot=0 lw=18"), std::string::npos) << R[K];
                                 else EXPECT_EQ(R[K], Base[K]);
                         }});
    } else {
        // The other cases still run without the samples; only this part is reported as missing.
        TestMissingPart("no ../shared/cad-samples folder: the sample layer edit is not checked");
    }

    // Drawings of other programs: our model and ezdxf agree on the layers and model-space entities.
    if (!Samples.isEmpty()) Originals.push_back(Samples + "/entities-2d_2000.dxfrw.dxf");

    // Originals repeats a drawing for each edit made of it, so duplicates are dropped here: the
    // five rows of LayerEdits need only two originals.
    QStringList Files;
    for (const TCase& C : Cases) Files << C.File;
    for (const QString& O : Originals)
        if (!Files.contains(O)) Files << O;
    // Must come after all files are written and before any Check is called, as the checks of
    // edited drawings also read the results of their originals.
    EzdxfResults = EzdxfCheck(Files);
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.File.toStdString());
        const TEzdxfResult& R = EzdxfResults[C.File];
        EXPECT_EQ(R.Exception, "");
        EXPECT_EQ(R.Errors, 0);
        EXPECT_EQ(R.Fixes, 0);
        // Turns each ezdxf message into a failure of its own, so its text shows in the test output
        // beside the bare counts.
        for (const std::string& M : R.Messages) ADD_FAILURE() << M;
        C.Check(R.Records);
    }
    for (const QString& O : Originals) {
        SCOPED_TRACE(O.toStdString());
        const auto D = TDxfDocument::Read(ReadAll(O));
        // Sets, because only the names have to agree, not the order in which the two readers list
        // them.
        std::set<std::string> Ours, Theirs;
        for (const TDxfLayer& L : D->Layers()) Ours.insert(L.Name.toStdString());
        size_t OurEntities = 0, TheirEntities = 0;
        // Paper-space entities are left out since the other side counts only "entity model"
        // records.
        for (const TDxfEntity& E : D->Entities()) OurEntities += E.PaperSpace ? 0 : 1;
        for (const std::string& R : EzdxfResults[O].Records) {
            if (R.rfind("layer ", 0) == 0) {
                // Cuts the name out between the 6 characters of "layer " and " color=", so names
                // with spaces stay whole: in "layer Bez wydruku color=1" the marker is at 17, and
                // 17 - 6 = 11 characters are taken.
                const std::string Name = R.substr(6, R.find(" color=") - 6);
                // ezdxf adds Defpoints by itself when reading, so it counts as a difference only
                // if our reader found that layer in the file as well.
                if (Name != "Defpoints" || Ours.count("Defpoints") || Ours.count("DEFPOINTS")) Theirs.insert(Name);
            }
            if (R.rfind("entity model ", 0) == 0) ++TheirEntities;
        }
        EXPECT_EQ(Ours, Theirs);
        EXPECT_EQ(OurEntities, TheirEntities);
        // Equal counts of zero would otherwise pass when neither reader found anything.
        EXPECT_GT(OurEntities, 0u);
    }
}

// A drawing with CR LF line ends: the groups a layer edit adds end their lines the same way.
TEST_F(DxfEzdxf, AddedGroupsTakeTheDrawingsLineEnds) {
    QByteArray Bytes = ReadAll(Made("ezdxf_r2000.dxf"));
    // Guards the replacement below: a line end that was already CR LF would become CR CR LF.
    ASSERT_FALSE(Bytes.contains('\r'));
    Bytes.replace("\n", "\r\n");
    auto D = TDxfDocument::Read(Bytes);
    EXPECT_EQ(D->Write(), Bytes);
    const int L = D->FindLayer(QStringLiteral("Ściany"));
    ASSERT_GE(L, 0);
    D->SetLayerState(L, {3, false, false, 50});   // 290 and 370 added
    const QByteArray Written = D->Write();
    // Exactly 3 + 2 + 1 + 2 = 8 bytes more, the length of one group 290 with its value and two
    // line ends. The layer was already off with colour 3, so its colour group stays the same, and
    // the new lineweight must not change the length either.
    EXPECT_EQ(Written.size(), Bytes.size() + qsizetype(std::strlen("290\r\n0\r\n")));
    // Equal counts mean that no line feed stands without its carriage return, in the added lines
    // as in the old ones.
    EXPECT_EQ(Written.count("\n"), Written.count("\r\n"));
    const auto Again = TDxfDocument::Read(Written);
    const TDxfLayer& Walls = Again->Layers()[size_t(Again->FindLayer(QStringLiteral("Ściany")))];
    EXPECT_FALSE(Walls.Plot);
    EXPECT_EQ(Walls.LineWeight, 50);
    EXPECT_FALSE(Walls.On);
}
