// The DWG helper: every sample drawing converts, both engines read the same layers and entities, the
// engines' faults are corrected, conversions are kept per process, and a missing Node or missing
// packages fail with the DWG reader's own error.
#include "TestSkips.h"
#include "CadSamples.h"
#include "CadTestSupport.h"
#include "TestSupport.h"
#include "TestPaths.h"

#include "cad/CadRender.h"
#include "cad/DwgHelper.h"
#include "platform/graphics/Graphics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <thread>

namespace {

// Restores the helper's folder and Node after a test that changed them.
struct THelperSettings {
    QString Folder = DwgHelperFolder();
    QString Node = DwgNodeProgram();
    ~THelperSettings()
    {
        SetDwgHelperFolder(Folder);
        SetDwgNodeProgram(Node);
    }
};

int ErrorNumber(const QByteArray& Bytes, QString* Text = nullptr)
{
    try {
        DwgToDxf(Bytes);
    } catch (const EDxfError& E) {
        if (Text) *Text = E.Message();
        return E.Number();
    }
    return 0;
}

// The error number a call raises (0 for none), and its text.
int ErrorOf(const std::function<void()>& Call, QString* Text = nullptr)
{
    try {
        Call();
    } catch (const EDxfError& E) {
        if (Text) *Text = E.Message();
        return E.Number();
    }
    return 0;
}

// The entity kinds the renderer draws, which both engines must agree on.
const std::set<QString> ComparedKinds{
    "POINT", "LINE", "LWPOLYLINE", "POLYLINE", "SPLINE", "SOLID", "TRACE", "CIRCLE", "ARC", "ELLIPSE",
    "TEXT", "MTEXT", "INSERT", "DIMENSION", "LEADER", "3DFACE", "HATCH"};

// What libdxfrw-web does not read at all in a sample (its R14 reader skips these kinds).
const std::map<QString, std::set<QString>> FallbackGaps{{"example_r14.dwg", {"LWPOLYLINE", "HATCH"}}};

} // namespace

TEST(DwgHelper, EverySampleOpensAndBothEnginesAgree)
{
    const QStringList Samples = CadSampleDwgs();
    if (Samples.isEmpty()) SKIP_MISSING() << "no ../shared/cad-samples folder: the DWG samples are not checked";
    for (const QString& Path : Samples) {
        SCOPED_TRACE(Path.toStdString());
        const QString Name = QFileInfo(Path).fileName();
        const QByteArray Dwg = ReadAll(Path);
        ASSERT_TRUE(IsDwg(Dwg));
        QString First, Second;
        const QByteArray Main = DwgToDxf(Dwg, TDwgEngine::Auto, &First);
        const QByteArray Fallback = DwgToDxf(Dwg, TDwgEngine::LibDxfrw, &Second);
        EXPECT_EQ(First, "libredwg");
        EXPECT_EQ(Second, "libdxfrw");
        // Both read by our DXF reader and drawn.
        for (const QByteArray* Dxf : {&Main, &Fallback}) {
            std::unique_ptr<TDxfDocument> Doc;
            ASSERT_NO_THROW(Doc = TDxfDocument::Read(*Dxf));
            const TCadBox Box = CadExtents(*Doc);
            ASSERT_FALSE(Box.Empty);
            InitializeGraphics();
            HENHMETAFILE Emf = RenderCadToMetafile(*Doc, Box, 400, 300, 32000, 24000);
            ASSERT_NE(Emf, nullptr);
            EXPECT_GT(EnhMetaFileBits(Emf).size(), 1000);
            DeleteEnhMetaFile(Emf);
        }
        // The fallback's strings lose their terminating NUL.
        EXPECT_FALSE(Fallback.contains('\0'));
        const TDxfSummary A = SummariseDxf(Main), B = SummariseDxf(Fallback);
        EXPECT_EQ(A.Layers, B.Layers);
        // libredwg-web's own DXF has every layer off; the corrected one has them as drawn.
        EXPECT_TRUE(std::any_of(A.Layers.begin(), A.Layers.end(), [](const auto& L) { return L.second; }));
        EXPECT_FALSE(A.Entities.empty());
        const auto Gaps = FallbackGaps.count(Name) ? FallbackGaps.at(Name) : std::set<QString>();
        for (const QString& Kind : ComparedKinds) {
            if (Gaps.count(Kind)) continue;
            const int InA = A.Entities.count(Kind) ? A.Entities.at(Kind) : 0;
            const int InB = B.Entities.count(Kind) ? B.Entities.at(Kind) : 0;
            EXPECT_EQ(InA, InB) << Kind.toStdString();
        }
    }
}

TEST(DwgHelper, DimensionsSplinesTracesAndFacesSurviveTheFallback)
{
    const QString Folder = CadSamplesFolder();
    if (Folder.isEmpty()) SKIP_MISSING() << "no ../shared/cad-samples folder";
    const QByteArray Dxf = DwgToDxf(ReadAll(Folder + "/example_2000.dwg"), TDwgEngine::LibDxfrw);
    const TDxfSummary S = SummariseDxf(Dxf);
    EXPECT_EQ(S.Entities.at("DIMENSION"), 9);
    EXPECT_EQ(S.Entities.at("SPLINE"), 2);
    EXPECT_EQ(S.Entities.at("3DFACE"), 2);
    // Each dimension names one of the drawing's own "*D" blocks, none twice.
    std::set<QByteArray> Blocks;
    const QList<QByteArray> Lines = Dxf.split('\n');
    for (qsizetype I = 0; I + 1 < Lines.size(); I += 2) {
        if (Lines[I].trimmed() != "0" || Lines[I + 1].trimmed() != "DIMENSION") continue;
        for (qsizetype K = I + 2; K + 1 < Lines.size() && Lines[K].trimmed() != "0"; K += 2)
            if (Lines[K].trimmed() == "2") Blocks.insert(Lines[K + 1].trimmed());
    }
    EXPECT_EQ(Blocks.size(), 9u);
    for (const QByteArray& B : Blocks) EXPECT_TRUE(B.startsWith("*D")) << B.constData();
    // The splines carry their points (the engine's own DXF writes them without any).
    const qsizetype Spline = Dxf.indexOf("\nSPLINE\r\n");
    ASSERT_GE(Spline, 0);
    const QByteArray After = Dxf.mid(Spline, Dxf.indexOf("\n  0\r\n", Spline + 1) - Spline);
    EXPECT_TRUE(After.contains("\n 11\r\n") || After.contains("\n 10\r\n")) << After.constData();

    const TDxfSummary T = SummariseDxf(DwgToDxf(ReadAll(Folder + "/entities-2d_2000.dwg"), TDwgEngine::LibDxfrw));
    EXPECT_EQ(T.Entities.at("TRACE"), 1);
    EXPECT_EQ(T.Entities.at("DIMENSION"), 1);
}

// AutoCAD's own sample, in each release it is kept in: the dimension by two lines has the second line's
// end as 10 and the point its block draws the arc through as 16 (libredwg-web gives them the other way
// round), and its X ordinate is flagged 64 (libredwg-web gives 128, text moved, which its texts are not).
TEST(DwgHelper, DimensionPointsAndOrdinateFlagsAsTheDrawingHasThem)
{
    const QString Folder = CadSamplesFolder();
    if (Folder.isEmpty()) SKIP_MISSING() << "no ../shared/cad-samples folder";
    using TPoint = std::pair<double, double>;
    auto At = [](const TDxfObject& O, int Code) { return TPoint(O.Double(Code), O.Double(Code + 10)); };
    auto Cross = [](TPoint A, TPoint B, TPoint C) {   // zero when C is on the line through A and B
        return ((B.first - A.first) * (C.second - A.second) - (B.second - A.second) * (C.first - A.first)) /
               std::hypot(B.first - A.first, B.second - A.second);
    };
    for (const char* Name : {"example_r14.dwg", "example_2000.dwg", "example_2007.dwg", "example_2013.dwg"}) {
        SCOPED_TRACE(Name);
        const QByteArray Dwg = ReadAll(Folder + "/" + Name);
        QString Engine;
        const auto Doc = TDxfDocument::Read(DwgToDxf(Dwg, TDwgEngine::Auto, &Engine));
        EXPECT_EQ(Engine, "libredwg");
        const auto Other = TDxfDocument::Read(DwgToDxf(Dwg, TDwgEngine::LibDxfrw));
        std::map<QString, TPoint> OtherDefinition;
        for (const TDxfEntity& E : Other->Entities())
            if (E.Type == "DIMENSION")
                OtherDefinition[QString::fromLatin1(E.Object(*Other).String(2))] = At(E.Object(*Other), 10);
        int Angular = 0, X = 0, Y = 0;
        for (const TDxfEntity& E : Doc->Entities()) {
            if (E.Type != "DIMENSION") continue;
            const TDxfObject O = E.Object(*Doc);
            const QString Block = QString::fromLatin1(O.String(2));
            const int64_t Flags = O.Int(70, 0);
            SCOPED_TRACE(Block.toStdString());
            if ((Flags & 7) == 2) {
                ++Angular;
                const TPoint P10 = At(O, 10), P13 = At(O, 13), P14 = At(O, 14), P15 = At(O, 15), P16 = At(O, 16);
                EXPECT_EQ(P10, OtherDefinition[Block]);
                // The block's arc is centred where the two lines meet and passes through 16.
                const int Index = Doc->FindBlock(Block);
                ASSERT_GE(Index, 0);
                int Arcs = 0;
                for (const TDxfEntity& B : Doc->Blocks()[size_t(Index)].Entities) {
                    if (B.Type != "ARC") continue;
                    ++Arcs;
                    const TDxfObject Arc = B.Object(*Doc);
                    const TPoint Centre = At(Arc, 10);
                    const double Radius = Arc.Double(40);
                    EXPECT_NEAR(Cross(P13, P14, Centre), 0, 1e-6);
                    EXPECT_NEAR(Cross(P15, P10, Centre), 0, 1e-6);
                    EXPECT_NEAR(std::hypot(P16.first - Centre.first, P16.second - Centre.second), Radius, 1e-6);
                }
                EXPECT_EQ(Arcs, 1);
            } else if ((Flags & 7) == 6) {
                // An X ordinate measures its feature's x from the origin 10, a Y one its y (R14 keeps
                // no measurement).
                const TPoint Origin = At(O, 10), Feature = At(O, 13);
                const bool IsX = (Flags & 64) != 0;
                ++(IsX ? X : Y);
                if (O.Find(42)) {
                    EXPECT_NEAR(O.Double(42), std::abs(IsX ? Feature.first - Origin.first : Feature.second - Origin.second), 1e-6);
                }
                EXPECT_EQ(Flags & 128, 0);
            }
        }
        EXPECT_EQ(Angular, 1);
        EXPECT_EQ(X, 1);
        EXPECT_EQ(Y, 2);
    }
}

TEST(DwgHelper, ConversionsAreKeptByTheBytesHash)
{
    const QString Folder = CadSamplesFolder();
    if (Folder.isEmpty()) SKIP_MISSING() << "no ../shared/cad-samples folder";
    ClearDwgCache();
    const QByteArray Dwg = ReadAll(Folder + "/sample_2018.dwg");
    const int Before = DwgHelperRuns();
    const QByteArray First = DwgToDxf(Dwg);
    EXPECT_EQ(DwgHelperRuns(), Before + 1);
    // The same bytes again, in another array: answered from the cache.
    QString Engine;
    EXPECT_EQ(DwgToDxf(QByteArray(Dwg.constData(), Dwg.size()), TDwgEngine::Auto, &Engine), First);
    EXPECT_EQ(Engine, "libredwg");
    EXPECT_EQ(DwgHelperRuns(), Before + 1);
    // One byte changed in an unused spot is another drawing.
    QByteArray Other = Dwg;
    Other[Other.size() - 1] = char(Other[Other.size() - 1] ^ 0x55);
    try {
        DwgToDxf(Other);
    } catch (const EDxfError&) {
    }
    EXPECT_EQ(DwgHelperRuns(), Before + 2);
}

TEST(DwgHelper, WithoutNodeOrPackagesOpeningFailsWithItsOwnError)
{
    THelperSettings Keep;
    ClearDwgCache();
    const QByteArray Dwg = QByteArray("AC1015") + QByteArray(200, '\0');
    QString Text;

    SetDwgNodeProgram(QStringLiteral("/nonexistent/bin/node"));
    EXPECT_EQ(ErrorNumber(Dwg, &Text), ceNoDwgReader);
    EXPECT_TRUE(Text.startsWith(DwgErrorText(ceNoDwgReader))) << Text.toStdString();
    SetDwgNodeProgram(QStringLiteral("no-such-node-program"));
    EXPECT_EQ(ErrorNumber(Dwg), ceNoDwgReader);
    SetDwgNodeProgram(Keep.Node);

    // The helper's folder without its packages (scripts/setup not run).
    const QString Bare = TestTempFolder();
    ASSERT_TRUE(QFile::copy(Keep.Folder + "/dwg2dxf.mjs", Bare + "/dwg2dxf.mjs"));
    SetDwgHelperFolder(Bare);
    EXPECT_EQ(ErrorNumber(Dwg, &Text), ceNoDwgReader);
    EXPECT_FALSE(DwgErrorText(ceNoDwgReader).isEmpty());
    EXPECT_NE(DwgErrorText(ceNoDwgReader), DwgErrorText(ceDwgUnreadable));
}

TEST(DwgHelper, BytesNoEngineReadsAreRefused)
{
    if (!QFileInfo::exists(DwgHelperFolder() + "/node_modules/@mlightcad/libredwg-web/package.json"))
        SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    ClearDwgCache();
    // Not a DWG at all: refused before any helper runs.
    const int Runs = DwgHelperRuns();
    for (const QByteArray& Bytes : {QByteArray(), QByteArray("AC10"), QByteArray("AC1X15xxxx"),
                                    QByteArray("  0\nSECTION\n  2\nHEADER\n")}) {
        EXPECT_FALSE(IsDwg(Bytes)) << Bytes.constData();
        EXPECT_EQ(ErrorNumber(Bytes), ceDwgUnreadable);
    }
    EXPECT_EQ(DwgHelperRuns(), Runs);
}

// A file the first engine finds damaged is refused with its message, and the second engine is not asked
// (it read such files for minutes, and less of them): a DWG signature over rubbish, zeroed section
// locators, and bit flips in a sample (a wrong CRC, alone and with a value out of range).
TEST(DwgHelper, DamagedDrawingsAreRefusedByTheFirstEngine)
{
    if (!QFileInfo::exists(DwgHelperFolder() + "/node_modules/@mlightcad/libredwg-web/package.json"))
        SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    ClearDwgCache();
    struct TCase {
        const char* Name;
        QByteArray Bytes;
    };
    std::vector<TCase> Cases;
    QByteArray Rubbish = QByteArray("AC1015");
    uint32_t Seed = 1;
    for (int I = 0; I < 4096; ++I) Rubbish.append(char((Seed = Seed * 1103515245 + 12345) >> 24));
    Cases.push_back({"4 KB of rubbish after AC1015", Rubbish});
    QByteArray Periodic = QByteArray("AC1018");
    for (int I = 0; I < 4000; ++I) Periodic.append(char((I * 37) & 0xFF));
    Cases.push_back({"rubbish after AC1018", Periodic});
    const QString Folder = CadSamplesFolder();
    if (!Folder.isEmpty()) {
        QByteArray Zeroed = ReadAll(Folder + "/example_2000.dwg");
        // The R2000 file header's six section locators (9 bytes each from 0x19).
        for (int I = 0x19; I < 0x19 + 6 * 9; ++I) Zeroed[I] = 0;
        Cases.push_back({"zeroed section locators", Zeroed});
        const QByteArray Sample = ReadAll(Folder + "/sample_2018.dwg");
        for (const int Place : {4 * 2205, 7 * 2205}) {
            QByteArray Flipped = Sample;
            Flipped[Place] = char(Flipped[Place] ^ 0x10);
            Cases.push_back({"a bit flipped in sample_2018", Flipped});
        }
    } else {
        TestMissingPart("no ../shared/cad-samples folder: the damaged samples are not checked");
    }
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        QString Text;
        EXPECT_EQ(ErrorNumber(C.Bytes, &Text), ceDwgDamaged);
        EXPECT_TRUE(Text.startsWith(DwgErrorText(ceDwgDamaged))) << Text.toStdString();
        // The first engine's own message, and nothing of the second.
        EXPECT_TRUE(Text.contains("libredwg-web")) << Text.toStdString();
        EXPECT_FALSE(Text.contains("libdxfrw")) << Text.toStdString();
    }
    // Nothing damaged is kept: the same bytes are asked again.
    const int Runs = DwgHelperRuns();
    EXPECT_EQ(ErrorNumber(Rubbish), ceDwgDamaged);
    EXPECT_EQ(DwgHelperRuns(), Runs + 1);
}

// An object whose size runs past the end of the file (its CRC then lies outside the file, and libredwg-web's
// check does not see it) is refused as damaged before any engine reads it: the engines read on past the
// bytes, libdxfrw-web for minutes and 600 MB on a fuzzed picture's 6 KB drawing whose object 2C claimed 2^44
// bytes (a byte of its size given the top bit), libredwg-web for seconds. An object ending exactly at the
// file's end is the engines' to judge (its CRC is then wrong: the first engine refuses it).
TEST(DwgHelper, AnObjectRunningPastTheFilesEndIsRefusedBeforeAnyEngineReadsIt)
{
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    ClearDwgCache();
    // The picture seed's drawing: object 2C's record starts at 3817 with its size, 44 bytes, in one word;
    // its data and a CRC of two bytes follow.
    const QByteArray Record = ReadAll(SourcePath("/tests/fuzz/dwgpicture/corpus/seed-dwg-drawing"));
    const QByteArray Seed = Record.mid(58, qFromLittleEndian<int32_t>(Record.constData() + 54));
    ASSERT_TRUE(IsDwg(Seed));
    constexpr qsizetype At = 3817;
    ASSERT_EQ(qFromLittleEndian<uint16_t>(Seed.constData() + At), 44);
    const qsizetype ToTheEnd = Seed.size() - (At + 2) - 2;
    auto WithSize = [&](uint16_t Word) {
        QByteArray B = Seed;
        qToLittleEndian<uint16_t>(Word, B.data() + At);
        return B;
    };
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        bool Ours;      // refused by the size check, not by an engine
    };
    const QByteArray Found = ReadAll(SourcePath("/tests/fuzz/dwgpicture/corpus/regression-dwg-object-size-past-the-end"));
    const TCase Cases[] = {
        {"the fuzzed picture's drawing", Found.mid(58, qFromLittleEndian<int32_t>(Found.constData() + 54)), true},
        {"the size's top bit set", WithSize(0x8000 | 44), true},
        {"one byte past the end", WithSize(uint16_t(ToTheEnd + 1)), true},
        {"ending at the end", WithSize(uint16_t(ToTheEnd)), false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        ASSERT_TRUE(IsDwg(C.Bytes));
        for (const TDwgEngine Engine : {TDwgEngine::Auto, TDwgEngine::LibDxfrw}) {
            if (!C.Ours && Engine != TDwgEngine::Auto) continue;
            QString Text;
            EXPECT_EQ(ErrorOf([&] { DwgRead(C.Bytes, Engine); }, &Text), ceDwgDamaged) << Text.toStdString();
            if (C.Ours) {
                EXPECT_TRUE(Text.contains("the object 2C at 3817 claims")) << Text.toStdString();
                EXPECT_TRUE(Text.contains("past the end of the file (6360 bytes)")) << Text.toStdString();
            } else {
                EXPECT_TRUE(Text.contains("libredwg-web")) << Text.toStdString();
            }
        }
    }
}

// A DWG whose block's chain of entities runs in a ring (a fuzzed picture's drawing, kept in the picture's
// fuzz corpus): libredwg-web's own conversion, asked whether a block the DXF left empty has entities,
// followed the ring for minutes and past a gigabyte, until the helper was killed as hung. The ring is
// found first, and the second engine reads the drawing.
TEST(DwgHelper, ABlockWhoseEntitiesRunInARingFallsBackOnTheSecondEngine)
{
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    ClearDwgCache();
    // The picture record holds the drawing's size at 54 and its bytes after it.
    const QByteArray Record = ReadAll(SourcePath("/tests/fuzz/dwgpicture/corpus/regression-dwg-entity-chain-in-a-ring"));
    ASSERT_GT(Record.size(), 58);
    const qsizetype Size = qFromLittleEndian<int32_t>(Record.constData() + 54);
    const QByteArray Dwg = Record.mid(58, Size);
    ASSERT_TRUE(IsDwg(Dwg));
    const TDwgReading R = DwgRead(Dwg);
    EXPECT_EQ(R.Engine.toStdString(), "libdxfrw");
    EXPECT_TRUE(R.Partial);
    EXPECT_GE(TDxfDocument::Read(R.Dxf)->FindLayer(QStringLiteral("0")), 0);
}

// Drawings an earlier writer of ours made from fuzzed drawings (tests/cad/data): one whose external
// reference block holds entities of its own, which libredwg-web's DXF rightly leaves out (they are the
// referenced file's), and the first engine's reading is kept, the layer named in code page 1250 whole (the
// second engine lost a byte of it); and one whose multiline style's end cap lies 9e21 degrees round, which
// libredwg-web's DXF writer brought into one turn a turn at a time past the reading's limit: past a
// million turns the second engine reads the drawing.
TEST(DwgHelper, ReferenceBlocksEntitiesAndCapAnglesOfMillionsOfTurns)
{
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    ClearDwgCache();
    const TDwgReading Reference = DwgRead(ReadAll(SourcePath("/tests/cad/data/reference-block-with-entities.dwg")));
    EXPECT_EQ(Reference.Engine.toStdString(), "libredwg");
    EXPECT_FALSE(Reference.Partial);
    const auto Back = TDxfDocument::Read(Reference.Dxf);
    // Every layer of the drawing it was written from (the writer's fuzz corpus keeps it).
    const auto Source = TDxfDocument::Read(ReadAll(SourcePath("/tests/fuzz/dwgwrite/corpus/regression-xref-block-with-entities")));
    for (const TDxfLayer& L : Source->Layers()) EXPECT_GE(Back->FindLayer(L.Name), 0) << L.Name.toStdString();
    const int Podklad = Back->FindBlock("PODKLAD");
    ASSERT_GE(Podklad, 0);
    EXPECT_TRUE(Back->Blocks()[size_t(Podklad)].Entities.empty());

    const TDwgReading Cap = DwgRead(ReadAll(SourcePath("/tests/cad/data/mlinestyle-cap-angle-past-turns.dwg")));
    EXPECT_EQ(Cap.Engine.toStdString(), "libdxfrw");
    EXPECT_TRUE(Cap.Partial);
    EXPECT_GE(TDxfDocument::Read(Cap.Dxf)->FindLayer(QStringLiteral("0")), 0);
}

TEST(DwgHelper, AHelperThatDiesFallsBackOnTheSecondEngineAsAPartialReading)
{
    THelperSettings Keep;
    ClearDwgCache();
    // A stand-in helper: the first engine takes the process down, the second one writes a drawing.
    const QString Fake = CrashingDwgHelper("  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n");
    SetDwgHelperFolder(Fake);
    const QByteArray Dwg = QByteArray("AC1018") + QByteArray(100, 'x');
    const int Runs = DwgHelperRuns();
    const int Starts = DwgHelperStarts();
    const TDwgReading R = DwgRead(Dwg);
    EXPECT_EQ(R.Engine, "libdxfrw");
    EXPECT_TRUE(R.Partial);
    EXPECT_EQ(R.LeftOut, "paper space");
    EXPECT_TRUE(R.Dxf.contains("ENTITIES"));
    EXPECT_EQ(DwgHelperRuns(), Runs + 2);
    EXPECT_EQ(DwgHelperStarts(), Starts + 2);
    // Bytes the first engine crashed on are not read again in the process (a picture opens its drawing
    // about four times): the same partial reading comes back without a helper asked.
    const TDwgReading Again = DwgRead(QByteArray(Dwg.constData(), Dwg.size()));
    EXPECT_TRUE(Again.Partial);
    EXPECT_EQ(Again.Engine, "libdxfrw");
    EXPECT_EQ(Again.LeftOut, "paper space");
    EXPECT_EQ(Again.Dxf, R.Dxf);
    EXPECT_EQ(DwgHelperRuns(), Runs + 2);
    EXPECT_EQ(DwgHelperStarts(), Starts + 2);
    // The engine asked for by name is not replaced; its crash is remembered alike.
    for (int Time = 0; Time < 2; ++Time) {
        SCOPED_TRACE(Time ? "the second time" : "the first time");
        QString Text;
        EXPECT_EQ(ErrorOf([&] { DwgToDxf(Dwg, TDwgEngine::LibreDwg); }, &Text), ceDwgUnreadable);
        EXPECT_TRUE(Text.contains("ended")) << Text.toStdString();
        EXPECT_EQ(DwgHelperRuns(), Runs + 3);
    }
    // Forgotten with the kept conversions.
    ClearDwgCache();
    EXPECT_TRUE(DwgRead(Dwg).Partial);
    EXPECT_EQ(DwgHelperRuns(), Runs + 5);
}

namespace {

// A stand-in DWG helper whose engines hang or crash as Plan says, in a new folder (with empty package
// folders). Each engine "hang"s (never answers), "crash"es (aborts) or "crash-late"s (aborts after
// CrashMs). Each request is noted in the folder's "requests" (a line with the time of the first, then one
// line an engine asked); a hanging engine writes "late" once NoteMs have passed since the first request,
// so a reading that outlived its limit leaves that file behind.
QString HangingDwgHelper(const QString& First, const QString& Second, int CrashMs = 0, int NoteMs = 0)
{
    const QString Folder = TestTempFolder();
    for (const char* Package : {"libredwg-web", "libdxfrw-web"}) {
        QDir().mkpath(Folder + "/node_modules/@mlightcad/" + Package);
        WriteAll(Folder + "/node_modules/@mlightcad/" + Package + "/package.json", "{}");
    }
    WriteAll(Folder + "/plan", (First + " " + Second).toUtf8());
    WriteAll(Folder + "/dwg2dxf.mjs",
             "import fs from 'node:fs';\n"
             "import readline from 'node:readline';\n"
             "const at = (f) => new URL(f, import.meta.url);\n"
             "const [first, second] = fs.readFileSync(at('plan'), 'utf8').split(' ');\n"
             "const crash = " + QByteArray::number(CrashMs) + ", note = " + QByteArray::number(NoteMs) + ";\n"
             "readline.createInterface({ input: process.stdin }).on('line', (line) => {\n"
             "  const r = JSON.parse(line);\n"
             "  console.log('@ard-dwg-taken');\n"
             "  if (!fs.existsSync(at('requests'))) fs.writeFileSync(at('requests'), `${Date.now()}\\n`);\n"
             "  fs.appendFileSync(at('requests'), `${r.engine}\\n`);\n"
             "  const start = parseInt(fs.readFileSync(at('requests'), 'utf8'), 10);\n"
             "  const what = r.engine === 'libdxfrw' ? second : first;\n"
             "  if (what === 'crash') process.abort();\n"
             "  if (what === 'crash-late') setTimeout(() => process.abort(), crash);\n"
             "  if (what === 'hang') setInterval(() => {\n"
             "    if (Date.now() - start > note) fs.writeFileSync(at('late'), 'late');\n"
             "  }, 50);\n"
             "});\n");
    return Folder;
}

// Restores the reading's time limit.
struct TTimeoutBack {
    ~TTimeoutBack() { SetDwgHelperTimeout(0); }
};

} // namespace

// An engine that hangs on a drawing holds its reading for the whole limit once: the bytes are not read
// again in the process (a picture opens its drawing about four times, each of which waited the limit),
// other bytes are, and forgetting the kept conversions forgets it too.
TEST(DwgHelper, BytesAnEngineHungOnAreNotReadAgain)
{
    THelperSettings Keep;
    TTimeoutBack Back;
    ClearDwgCache();
    SetDwgHelperFolder(HangingDwgHelper("hang", "hang"));
    SetDwgHelperTimeout(2000);
    const QByteArray Dwg = QByteArray("AC1015") + QByteArray(100, 'h');
    const int Runs = DwgHelperRuns();
    EXPECT_EQ(ErrorOf([&] { DwgRead(Dwg); }), ceDwgTimeout);
    EXPECT_EQ(DwgHelperRuns(), Runs + 1);
    const int Starts = DwgHelperStarts();
    EXPECT_EQ(ErrorOf([&] { DwgRead(QByteArray(Dwg.constData(), Dwg.size())); }), ceDwgTimeout);
    EXPECT_EQ(DwgHelperRuns(), Runs + 1);
    EXPECT_EQ(DwgHelperStarts(), Starts);
    // One byte more is another drawing.
    EXPECT_EQ(ErrorOf([&] { DwgRead(Dwg + 'h'); }), ceDwgTimeout);
    EXPECT_EQ(DwgHelperRuns(), Runs + 2);
    ClearDwgCache();
    EXPECT_EQ(ErrorOf([&] { DwgRead(Dwg); }), ceDwgTimeout);
    EXPECT_EQ(DwgHelperRuns(), Runs + 3);
}

// The limit is the reading's, not each helper's: a first engine that crashes late leaves the second one
// only what remains of it (before, the second engine's helper got a limit of its own, and a reading could
// take twice the limit, and more with the helper started again). The hanging second engine notes when it
// has run past the limit and a margin since the first engine started; it must be ended before that.
TEST(DwgHelper, AReadingTakesNoLongerThanItsLimitWhateverItsEnginesDo)
{
    THelperSettings Keep;
    TTimeoutBack Back;
    ClearDwgCache();
    constexpr int Limit = 10000;
    // Before, the second engine ran from 0.4 to 1.4 times the limit, and wrote its note at 1.2.
    const QString Fake = HangingDwgHelper("crash-late", "hang", Limit * 4 / 10, Limit * 12 / 10);
    SetDwgHelperFolder(Fake);
    SetDwgHelperTimeout(Limit);
    const int Runs = DwgHelperRuns();
    EXPECT_EQ(ErrorOf([&] { DwgRead(QByteArray("AC1015") + QByteArray(100, 'l')); }), ceDwgTimeout);
    EXPECT_EQ(DwgHelperRuns(), Runs + 2);
    EXPECT_EQ(ReadAll(Fake + "/requests").split('\n').mid(1), QList<QByteArray>({"auto", "libdxfrw", ""}));
    // The second engine's helper is gone: nothing writes the note after this.
    EXPECT_FALSE(QFileInfo::exists(Fake + "/late"));
}

namespace {

// The process ids of this process's children running the DWG helper.
std::vector<pid_t> HelperChildren()
{
    std::vector<pid_t> Found;
    for (const QString& Entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool Number = false;
        const pid_t Pid = pid_t(Entry.toInt(&Number));
        if (!Number) continue;
        const QByteArray Stat = ReadAll("/proc/" + Entry + "/stat");
        const QList<QByteArray> Fields = Stat.mid(Stat.lastIndexOf(')') + 2).split(' ');
        if (Fields.size() < 2 || Fields[1].toInt() != getpid() || Fields[0] == "Z") continue;
        if (ReadAll("/proc/" + Entry + "/cmdline").contains("dwg2dxf.mjs")) Found.push_back(Pid);
    }
    return Found;
}

} // namespace

// One helper serves every reading; one that died while idle is started again for the next drawing, which
// its first engine reads whole (its death is no crash under that drawing): also when the drawing is asked
// for while the killed helper is still ending, before its death can be seen.
TEST(DwgHelper, OneHelperIsKeptAndOneThatDiedIdleIsStartedAgain)
{
    const QString Folder = CadSamplesFolder();
    if (Folder.isEmpty() || !DwgReaderReady()) SKIP_MISSING() << "no ../shared/cad-samples folder or DWG helper packages";
    const QByteArray Dwg = ReadAll(Folder + "/sample_2018.dwg");
    ClearDwgCache();
    DwgRead(Dwg);
    for (const bool WaitForTheEnd : {true, false}) {
        SCOPED_TRACE(WaitForTheEnd ? "read once the helper is gone" : "read at once after the kill");
        const int Starts = DwgHelperStarts();
        ClearDwgCache();
        EXPECT_FALSE(DwgRead(Dwg).Partial);
        EXPECT_EQ(DwgHelperStarts(), Starts);
        const std::vector<pid_t> Children = HelperChildren();
        ASSERT_EQ(Children.size(), 1u);
        ASSERT_EQ(::kill(Children[0], SIGKILL), 0);
        if (WaitForTheEnd)
            while (!HelperChildren().empty()) std::this_thread::yield();
        ClearDwgCache();
        const TDwgReading R = DwgRead(Dwg);
        EXPECT_FALSE(R.Partial);
        EXPECT_EQ(R.Engine, "libredwg");
        EXPECT_EQ(DwgHelperStarts(), Starts + 1);
        EXPECT_EQ(HelperChildren().size(), 1u);
    }
}
