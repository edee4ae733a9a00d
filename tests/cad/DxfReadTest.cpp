// The DXF tag reader and document model on small fixtures and the sample drawings: damaged input, code
// pages, releases, entity grouping, layer edits in old files and line ends, and the creation calls' checks.
#include "TestSkips.h"
#include "AllocationWatch.h"
#include "CadMixedDrawing.h"
#include "CadTestSupport.h"
#include "cad/CadLibrary.h"
#include "cad/DxfDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <set>
#include "TestPaths.h"

namespace {
// Tags as alternating code and value lines.
QByteArray Dxf(std::initializer_list<const char*> Lines, const char* End = "\n") {
    QByteArray R;
    for (const char* L : Lines) R += QByteArray(L) + End;
    return R;
}

int DxfReadError(const QByteArray& Bytes, QString* Text = nullptr) {
    try {
        TDxfDocument::Read(Bytes);
    } catch (const EDxfError& E) {
        if (Text) *Text = E.Message();
        return E.Number();
    }
    return 0;
}

// An R12 drawing: no $ACADVER, a layer without groups 290 and 370, a POLYLINE with vertices and an
// INSERT with an attribute, comments before the first section and bytes after EOF.
QByteArray R12(const char* End = "\n") {
    return Dxf({"999", "made by hand", "  0", "SECTION", "  2", "HEADER", "  9", "$INSUNITS", " 70", "4", "  0",
                "ENDSEC", "  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LAYER", " 70", "     2", "  0",
                "LAYER", "  2", "RURY", " 70", "     0", " 62", "     5", "  6", "CONTINUOUS", "  0", "LAYER", "  2",
                "SCIANY", " 70", "     1", " 62", "    -3", "  6", "CONTINUOUS", "  0", "ENDTAB", "  0", "ENDSEC", "  0",
                "SECTION", "  2", "ENTITIES", "  0", "POLYLINE", "  8", "RURY", " 66", "     1", "  0", "VERTEX", "  8",
                "RURY", " 10", "0.0", " 20", "0.0", "  0", "VERTEX", "  8", "RURY", " 10", "1.0", " 20", "0.0", "  0",
                "SEQEND", "  0", "INSERT", "  8", "0", "  2", "B", " 66", "1", "  0", "ATTRIB", "  1", "x", "  0",
                "SEQEND", "  0", "INSERT", "  8", "0", "  2", "B", "  0", "LINE", "  8", "0", " 67", "1", "  0",
                "ENDSEC", "  0", "EOF"},
               End) +
           QByteArray("trailing bytes");
}
} // namespace

TEST(DxfRead, DamagedInputIsRefusedWithItsErrorNumber) {
    const struct {
        QByteArray Bytes;
        int Error;
        const char* Text;   // part of the message
    } Cases[] = {
        {QByteArray(), ceNotDxf, "nie jest rysunkiem DXF"},
        {QByteArray("hello world\n"), ceNotDxf, nullptr},
        {QByteArray("  0\nLINE\n  8\n0\n"), ceNotDxf, nullptr},
        {QByteArray("AutoCAD Binary DXF\r\n\x1a\0\0\0", 25), ceBinaryDxf, "Binarne"},
        {Dxf({"  0", "SECTION", "  2", "HEADER", "  x", "1", "  0", "ENDSEC"}), ceDamaged, "(wiersz 5)"},
        {Dxf({"  0", "SECTION", "  2", "HEADER", "1234567", "1", "  0", "ENDSEC"}), ceDamaged, nullptr},
        {Dxf({"  0", "SECTION", "  2", "ENTITIES", "  0", "LINE"}), ceDamaged, nullptr},
        {Dxf({"  0", "SECTION", "  2", "ENTITIES"}) + "  0", ceDamaged, nullptr},
        {Dxf({"  0", "SECTION", "  3", "ENTITIES", "  0", "ENDSEC"}), ceDamaged, "(wiersz 3)"},
        {Dxf({"  0", "SECTION", "  2", "ENTITIES", "  0", "ENDSEC"}) + "  0\n", ceDamaged, nullptr},
    };
    QString Text;
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Bytes.left(40).toStdString());
        EXPECT_EQ(DxfReadError(C.Bytes, &Text), C.Error);
        if (C.Text) {
            EXPECT_TRUE(Text.contains(QString::fromUtf8(C.Text))) << Text.toStdString();
        }
    }
    // The smallest drawing: one empty section and EOF, with blank lines after it, or after a byte order
    // mark, or without the last line end; each written back as it came. Without EOF it was cut.
    for (const QByteArray& Small : {Dxf({"  0", "SECTION", "  2", "ENTITIES", "  0", "ENDSEC", "  0", "EOF"}) + "\n\n",
                                    Dxf({"  0", "SECTION", "  2", "ENTITIES", "  0", "ENDSEC", "  0"}) + "EOF",
                                    QByteArray("\xEF\xBB\xBF") + Dxf({"0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0", "EOF"}, "\r\n")})
        EXPECT_EQ(TDxfDocument::Read(Small)->Write(), Small);
    EXPECT_EQ(DxfReadError(Dxf({"  0", "SECTION", "  2", "ENTITIES", "  0", "ENDSEC"}), &Text), ceDamaged);
    EXPECT_TRUE(Text.contains(QStringLiteral("(wiersz 7)"))) << Text.toStdString();
    EXPECT_EQ(DxfReadError(Dxf({"  0", "SECTION", "  2", "ENTITIES", "  0", "ENDSEC"}) + "\n\n"), ceDamaged);
    EXPECT_EQ(CadErrorText(ceOpenFile), QStringLiteral("Nie można odczytać pliku rysunku."));
    try {
        TDxfDocument::ReadFile(QStringLiteral("/nonexistent/drawing.dxf"));
        ADD_FAILURE() << "a missing file was read";
    } catch (const EDxfError& E) {
        EXPECT_EQ(E.Number(), ceOpenFile);
    }
}

TEST(DxfRead, OldDrawingKeepsItsBytesAndGroupsItsEntities) {
    for (const char* End : {"\n", "\r\n"}) {
        SCOPED_TRACE(End[0] == '\r' ? "CRLF" : "LF");
        const QByteArray Bytes = R12(End);
        auto D = TDxfDocument::Read(Bytes);
        EXPECT_EQ(D->Write(), Bytes);
        EXPECT_EQ(D->Release(), TDxfRelease::R12);
        EXPECT_EQ(D->Version(), 4);
        EXPECT_EQ(D->CodePage(), 1252u);
        EXPECT_EQ(D->InsUnits(), 4);
        EXPECT_TRUE(D->Prefix().startsWith("999"));
        EXPECT_TRUE(D->Trailer().endsWith("EOF" + QByteArray(End) + "trailing bytes"));
        ASSERT_EQ(D->Layers().size(), 2u);
        EXPECT_EQ(D->Layers()[1].Color, 3);
        EXPECT_FALSE(D->Layers()[1].On);
        EXPECT_TRUE(D->Layers()[1].Frozen);
        EXPECT_TRUE(D->Layers()[1].Plot);
        EXPECT_EQ(D->Layers()[1].LineWeight, lwDefault);
        // POLYLINE with its vertices, INSERT with its attribute, INSERT without, LINE in paper space.
        const auto& E = D->Entities();
        ASSERT_EQ(E.size(), 4u);
        EXPECT_EQ(E[0].Type, "POLYLINE");
        EXPECT_EQ(D->Tags(E[0].Children).size(), 2u * 4 + 1);
        EXPECT_EQ(E[1].Type, "INSERT");
        EXPECT_EQ(D->Tags(E[1].Children).size(), 3u);
        EXPECT_EQ(E[2].Type, "INSERT");
        EXPECT_FALSE(E[2].Children.Valid());
        EXPECT_EQ(E[3].Type, "LINE");
        EXPECT_TRUE(E[3].PaperSpace);
        EXPECT_FALSE(E[0].PaperSpace);

        // An R12 layer gets no groups 290 or 370; its colour keeps the padded width of the file.
        D->SetLayerState(0, {1, false, false, 50});
        const QByteArray Edited = D->Write();
        QByteArray Expected = Bytes;
        const QByteArray Old = QByteArray(" 62") + End + "     5" + End;
        const QByteArray New = QByteArray(" 62") + End + "    -1" + End;
        ASSERT_EQ(Expected.count(Old), 1);
        Expected.replace(Old, New);
        EXPECT_EQ(Edited, Expected);
        EXPECT_TRUE(D->Modified());
        EXPECT_FALSE(D->Layers()[0].On);
        EXPECT_EQ(D->Layers()[0].Color, 1);
    }
}

TEST(DxfRead, LayerColoursOutsideTheColourNumbersReadAsSeven) {
    // Colour, whether the layer is on, and the colour an edit to colour + 1 reads back as.
    struct TCase {
        const char* Value;
        int Color;
        bool On;
    } Cases[] = {{"4", 4, true},   {"-4", 4, false},  {"255", 255, true}, {"-255", 255, false}, {"256", 7, true},
                 {"0", 7, true},   {"-256", 7, false}, {"6666666666", 7, true}, {"-9223372036854775808", 7, false},
                 {"6666666666\x8a" "66", 7, true}};
    for (const TCase& C : Cases) {
        const QByteArray Bytes = QByteArray("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\nRURY\n70\n0\n62\n") +
                                 C.Value + "\n0\nENDTAB\n0\nENDSEC\n0\nEOF\n";
        auto D = TDxfDocument::Read(Bytes);
        ASSERT_EQ(D->Layers().size(), 1u) << C.Value;
        EXPECT_EQ(D->Layers()[0].Color, C.Color) << C.Value;
        EXPECT_EQ(D->Layers()[0].On, C.On) << C.Value;
        EXPECT_EQ(D->Write(), Bytes) << C.Value;
        D->SetLayerState(0, {C.Color % 255 + 1, C.On, true, lwDefault});
        auto Again = TDxfDocument::Read(D->Write());
        EXPECT_EQ(Again->Layers()[0].Color, C.Color % 255 + 1) << C.Value;
        EXPECT_EQ(Again->Layers()[0].On, C.On) << C.Value;
    }
}

TEST(DxfRead, TextIsDecodedByReleaseAndCodePage) {
    const struct {
        const char* Release;
        const char* Page;
        QByteArray Bytes;
        QString Text;
    } Cases[] = {
        {"AC1015", "ANSI_1250", "\xA3\xF3" "d\x9F", QStringLiteral("Łódź")},
        {"AC1015", "ansi_1250", "\xA3", QStringLiteral("Ł")},
        {"AC1018", "ANSI_1251", "\xCF\xF0", QStringLiteral("Пр")},
        {"AC1015", "ANSI_1252", "\xE9", QStringLiteral("é")},
        {"AC1015", "", "\xE9", QStringLiteral("é")},   // no page: 1252
        // From R2007 the text is UTF-8 whatever $DWGCODEPAGE says.
        {"AC1021", "ANSI_1250", "\xC5\x81\xC3\xB3" "d\xC5\xBA", QStringLiteral("Łódź")},
        {"AC1032", "ANSI_1252", "\xE2\x88\x91", QStringLiteral("∑")},
        // \U+XXXX in every release, either case of hex digits; a short one is left as it is.
        {"AC1015", "ANSI_1250", "x\\U+2211y\\U+015bl", QStringLiteral("x∑yśl")},
        {"AC1009", "ANSI_1252", "\\U+0141\\U+12", QStringLiteral("Ł\\U+12")},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string(C.Release) + " " + C.Page);
        const QByteArray Bytes = Dxf({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", C.Release, "  9",
                                      "$DWGCODEPAGE", "  3", C.Page, "  0", "ENDSEC", "  0", "SECTION", "  2",
                                      "TABLES", "  0", "LAYER", "  2"}) +
                                 C.Bytes + "\n" + Dxf({"  0", "ENDSEC", "  0", "EOF"});
        const auto D = TDxfDocument::Read(Bytes);
        ASSERT_EQ(D->Layers().size(), 1u);
        EXPECT_EQ(D->Layers()[0].Name, C.Text);
        EXPECT_EQ(D->Write(), Bytes);
    }
    // Writing: what the page lacks becomes \U+XXXX; UTF-8 from R2007.
    auto D = TDxfDocument::Create();
    EXPECT_EQ(D->CodePage(), 1250u);
    EXPECT_EQ(D->Encode(QStringLiteral("Łódź∑")), QByteArray("\xA3\xF3" "d\x9F\\U+2211"));
    EXPECT_EQ(D->Decode("\xA3\xF3" "d\x9F\\U+2211"), QStringLiteral("Łódź∑"));
    D->SetCodePage(1251);
    EXPECT_EQ(D->Encode(QStringLiteral("Пр")), QByteArray("\xCF\xF0"));
    EXPECT_EQ(TDxfDocument::Read(D->Write())->CodePage(), 1251u);
    const auto U = TDxfDocument::Read(Dxf({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1027",
                                           "  0", "ENDSEC", "  0", "EOF"}));
    EXPECT_EQ(U->Encode(QStringLiteral("Łódź∑")), QStringLiteral("Łódź∑").toUtf8());
}

TEST(DxfRead, VersionsAndCodePageNumbers) {
    const struct {
        TDxfRelease Release;
        int Version;
        const char* AcadVer;
    } Cases[] = {{TDxfRelease::R12, 4, "AC1009"},   {TDxfRelease::R13, 5, "AC1012"},
                 {TDxfRelease::R14, 6, "AC1014"},   {TDxfRelease::R2000, 7, "AC1015"},
                 {TDxfRelease::R2004, 8, "AC1018"}, {TDxfRelease::R2007, 9, "AC1021"},
                 {TDxfRelease::R2010, 10, "AC1024"}, {TDxfRelease::R2013, 11, "AC1027"},
                 {TDxfRelease::R2018, 12, "AC1032"}};
    for (const auto& C : Cases) {
        EXPECT_EQ(DxfReleaseToVersion(C.Release), C.Version);
        EXPECT_EQ(DxfVersionToRelease(C.Version), C.Release);
        const auto D = TDxfDocument::Read(Dxf({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", C.AcadVer,
                                               "  0", "ENDSEC", "  0", "EOF"}));
        EXPECT_EQ(D->Release(), C.Release) << C.AcadVer;
        EXPECT_EQ(D->ReleaseName(), QByteArray(C.AcadVer));
    }
    EXPECT_EQ(DxfVersionToRelease(99), TDxfRelease::R2000);
    EXPECT_EQ(TDxfDocument::Create()->Version(), 7);
    // Releases older than R12 read as R12, newer than R2018 as R2018.
    EXPECT_EQ(TDxfDocument::Read(Dxf({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1006", "  0",
                                      "ENDSEC", "  0", "EOF"}))->Release(),
              TDxfRelease::R12);
    EXPECT_EQ(TDxfDocument::Read(Dxf({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1040", "  0",
                                      "ENDSEC", "  0", "EOF"}))->Release(),
              TDxfRelease::R2018);
    EXPECT_EQ(DxfCodePageFromNumber(28), 1250u);
    EXPECT_EQ(DxfCodePageNumber(1250), 28);
    EXPECT_EQ(DxfCodePageFromNumber(30), 1252u);
    EXPECT_EQ(DxfCodePageName(1250), QByteArray("ANSI_1250"));
    EXPECT_EQ(DxfCodePageFromName("ANSI_1257"), 1257u);
    EXPECT_EQ(DxfCodePageFromName("DOS850"), 0u);
}

TEST(DxfRead, SampleDrawingsSaveByteIdentical) {
    const QString Dir = CadSamplesFolder();
    if (Dir.isEmpty()) SKIP_MISSING() << "the sample drawings (../shared/cad-samples) are absent";
    for (const char* Name : {"sample_2018_ref.dxf", "entities-2d_2000.dxfrw.dxf"}) {
        SCOPED_TRACE(Name);
        const QByteArray Bytes = ReadAll(Dir + "/" + Name);
        ASSERT_FALSE(Bytes.isEmpty());
        const auto D = TDxfDocument::Read(Bytes);
        EXPECT_EQ(D->Write(), Bytes);
        EXPECT_FALSE(D->Layers().empty());
        EXPECT_FALSE(D->Entities().empty());
        EXPECT_FALSE(D->Blocks().empty());
        for (const TDxfEntity& E : D->Entities())
            if (E.Handle) {
                EXPECT_EQ(D->FindHandle(E.Handle).Begin, E.Range.Begin);
            }
    }
}

TEST(DxfCreate, HandlesAreUniqueAndBelowTheSeed) {
    auto D = TDxfDocument::Create();
    D->AddLayer("A", 1, true, "CONTINUOUS", 25);
    for (int I = 0; I < 300; ++I) D->AddLine({0, 0, 0}, {double(I), 1, 0});
    const auto R = TDxfDocument::Read(D->Write());
    const uint64_t Seed = DxfToHandle(R->HeaderVariable("$HANDSEED").String(5));
    std::set<uint64_t> Seen;
    for (const TDxfSection& S : R->Sections())
        for (const TDxfTag& T : S.Tags)
            if ((T.Code == 5 || T.Code == 105) && S.Name != "HEADER") {
                const uint64_t H = DxfToHandle(T.Value);
                EXPECT_TRUE(Seen.insert(H).second) << std::string(T.Value);
                EXPECT_LT(H, Seed);
            }
    EXPECT_EQ(R->Entities().size(), 300u);
    // Reading what we wrote and writing it again changes nothing.
    EXPECT_EQ(R->Write(), D->Write());
}

TEST(DxfCreate, ValuesTheFormatCannotHoldAreRefused) {
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    auto D = TDxfDocument::Create();
    auto Refused = [](const std::function<void()>& F) {
        try {
            F();
        } catch (const EDxfError& E) {
            return E.Number() == ceBadArgument;
        }
        return false;
    };
    // Colours 1..255 for layers, 0..256 for entities; lineweights -3..211.
    EXPECT_TRUE(Refused([&] { D->AddLayer("A", 0, true, "CONTINUOUS", -3); }));
    EXPECT_TRUE(Refused([&] { D->AddLayer("A", 256, true, "CONTINUOUS", -3); }));
    EXPECT_FALSE(Refused([&] { D->AddLayer("A", 255, true, "CONTINUOUS", 211); }));
    EXPECT_TRUE(Refused([&] { D->AddLayer("B", 1, true, "CONTINUOUS", 212); }));
    EXPECT_TRUE(Refused([&] { D->AddLayer("B", 1, true, "NOSUCH", -3); }));
    EXPECT_TRUE(Refused([&] { D->AddLayer("B<>", 1, true, "CONTINUOUS", -3); }));
    EXPECT_TRUE(Refused([&] { D->AddLayer("", 1, true, "CONTINUOUS", -3); }));
    // The same name again (any case) is the layer there already.
    EXPECT_EQ(D->AddLayer("a", 7, false, "CONTINUOUS", -3), D->FindLayer("A"));
    EXPECT_FALSE(Refused([&] { D->SetCurrentColor(256); }));
    EXPECT_TRUE(Refused([&] { D->SetCurrentColor(257); }));
    EXPECT_TRUE(Refused([&] { D->SetCurrentColor(-1); }));
    EXPECT_FALSE(Refused([&] { D->SetCurrentLineWeight(-3); }));
    EXPECT_TRUE(Refused([&] { D->SetCurrentLineWeight(-4); }));
    EXPECT_TRUE(Refused([&] { D->AddLine({NaN, 0, 0}, {1, 1, 0}); }));
    EXPECT_TRUE(Refused([&] { D->AddCircle({0, 0, 0}, 0); }));
    EXPECT_TRUE(Refused([&] { D->AddEllipse({0, 0, 0}, {0, 0, 0}, 0.5, 0, 1); }));
    EXPECT_TRUE(Refused([&] { D->AddText("x", {0, 0, 0}, 0, 0, 0); }));
    const TDxfVertex One[1] = {{0, 0, 0}};
    EXPECT_TRUE(Refused([&] { D->AddPolyline(One); }));
    const TDxfPoint Five[5] = {};
    EXPECT_TRUE(Refused([&] { D->AddBezier(Five); }));
    EXPECT_TRUE(Refused([&] { D->AddBezier(std::span<const TDxfPoint>(Five, 3)); }));
    EXPECT_TRUE(Refused([&] { D->AddInsert("NOSUCH", {0, 0, 0}, 1, 1, 1, 0); }));
    // Blocks do not nest and do not insert themselves.
    D->BlockStart("B1");
    EXPECT_TRUE(Refused([&] { D->BlockStart("B2"); }));
    EXPECT_TRUE(Refused([&] { D->AddInsert("B1", {0, 0, 0}, 1, 1, 1, 0); }));
    D->BlockEnd();
    EXPECT_TRUE(Refused([&] { D->BlockStart("B1"); }));
    // Hatch edges need a path; nothing else goes in while a hatch is open.
    EXPECT_TRUE(Refused([&] { D->HatchAddLineEdge({0, 0, 0}, {1, 0, 0}); }));
    D->HatchStart();
    EXPECT_TRUE(Refused([&] { D->HatchAddLineEdge({0, 0, 0}, {1, 0, 0}); }));
    EXPECT_TRUE(Refused([&] { D->AddPoint({0, 0, 0}); }));
    EXPECT_TRUE(Refused([&] { D->HatchStart(); }));
    D->HatchEnd();   // without edges: nothing written
    EXPECT_TRUE(D->Entities().empty());
    // Nothing refused left anything behind: the drawing still reads.
    const QByteArray Bytes = D->Write();
    EXPECT_NO_THROW(TDxfDocument::Read(Bytes));
    // A drawing read is edited through its layers only: the creation calls refuse it.
    const auto Read = TDxfDocument::Read(Bytes);
    EXPECT_TRUE(Refused([&] { Read->AddLine({0, 0, 0}, {1, 1, 0}); }));
    EXPECT_TRUE(Refused([&] { Read->AddLayer("NEW", 1, true, "CONTINUOUS", -3); }));
    EXPECT_TRUE(Refused([&] { Read->BlockStart("NEW"); }));
    EXPECT_TRUE(Refused([&] { Read->HatchStart(); }));
    EXPECT_EQ(Read->AddLayer("A", 1, true, "CONTINUOUS", -3), Read->FindLayer("A"));
    EXPECT_EQ(Read->Write(), Bytes);
}

// A big drawing is held in at most four bytes a byte of its file, the file's own bytes counted: the tags
// (about one per 12 bytes of file) are the most of it. Counted by the allocations the reading makes.
TEST(DxfRead, BigDrawingIsHeldInAtMostFourBytesAByte) {
    constexpr int Count = 100000;
    auto Made = MakeMixedDrawing(Count, 20261214);
    const QByteArray Bytes = Made->Write();
    Made.reset();
    std::unique_ptr<TDxfDocument> Doc;
    const TAllocations A = AllocationsIn([&] {
        Doc = TDxfDocument::Read(Bytes);
        // The handles' index too, which the DWG writer and the references ask for.
        Doc->FindHandle(1);
    });
    if (A.Total == 0) GTEST_SKIP() << "no sanitizer runtime to count allocations";
    ASSERT_EQ(Doc->Entities().size(), size_t(Count));
    const double PerByte = double(size_t(Bytes.size()) + A.Peak) / double(Bytes.size());
    EXPECT_LE(PerByte, 4.0) << Bytes.size() << " bytes of DXF, " << A.Peak << " more held at most";
    RecordProperty("bytes_per_byte", std::to_string(PerByte));
    std::cout << "[          ] " << PerByte << " bytes held per byte of DXF\n";
}

// What a DWG converter's DXF keeps of objects it left out: entries naming them, objects they owned (and
// what those own in turn), entities it wrote without a single group. They go; the rest stays as it was.
TEST(DxfRead, WrittenWithoutObjectsThatReferToMissingOnes) {
    const QByteArray Bytes = ReadAll(SourcePath("/tests/fuzz/dxf/corpus/seed-dangling-objects"));
    ASSERT_FALSE(Bytes.isEmpty());
    const auto D = TDxfDocument::Read(Bytes);
    EXPECT_EQ(D->Write(), Bytes);
    const QByteArray Clean = D->WriteWithoutDangling();
    QByteArray Expected = Bytes;
    for (const char* Gone : {"0\nACAD_TABLE\n", "3\nACAD_GONE\n350\n99\n",
                             "0\nDICTIONARY\n5\n40\n102\n{ACAD_REACTORS\n330\nC\n102\n}\n330\n77\n100\nAcDbDictionary\n3\nINNER\n360\n41\n",
                             "0\nXRECORD\n5\n41\n330\n40\n100\nAcDbXrecord\n280\n1\n"}) {
        ASSERT_TRUE(Expected.contains(Gone)) << Gone;
        Expected.replace(Gone, "");
    }
    EXPECT_EQ(Clean.toStdString(), Expected.toStdString());
    // A drawing with nothing dangling is written as it came.
    const auto Again = TDxfDocument::Read(Clean);
    EXPECT_EQ(Again->WriteWithoutDangling(), Clean);
}

namespace {
// The places a file can be cut: after each section's ENDSEC and each section's name (between and at the
// start of sections), and a sample of tag boundaries (every Step-th, and each of the last EOF tag's
// bytes), all before the file is whole.
std::vector<qsizetype> Cuts(const QByteArray& Bytes, int Step) {
    std::vector<qsizetype> R;
    qsizetype Pos = 0;
    int Tag = 0;
    QByteArray Previous;
    const qsizetype Eof = Bytes.lastIndexOf("EOF");
    const qsizetype EofTag = Bytes.lastIndexOf('\n', Bytes.lastIndexOf('\n', Eof) - 1) + 1;
    while (Pos < EofTag) {
        const qsizetype Nl1 = Bytes.indexOf('\n', Pos), Nl2 = Bytes.indexOf('\n', Nl1 + 1);
        if (Nl1 < 0 || Nl2 < 0) break;
        const QByteArray Value = Bytes.mid(Nl1 + 1, Nl2 - Nl1 - 1).trimmed();
        Pos = Nl2 + 1;
        if (Value == "ENDSEC" || Previous == "SECTION" || ++Tag % Step == 0) R.push_back(Pos);
        Previous = Value;
    }
    R.push_back(0);
    for (qsizetype C = EofTag; C < Eof + 3 - 1; ++C) R.push_back(C);
    return R;
}
} // namespace

// A file cut anywhere before its EOF, between sections too, is damaged: refused by the reader and by the
// library's opening, never read as a drawing without the sections that followed.
TEST(DxfRead, EveryCutOfADrawingIsRefused) {
    std::vector<std::pair<std::string, QByteArray>> Files = {{"R12", R12()}, {"R12 CR LF", R12("\r\n")},
                                                             {"new", MakeMixedDrawing(60, 7)->Write()}};
    const QString Samples = CadSamplesFolder();
    if (!Samples.isEmpty()) Files.push_back({"sample_2018_ref.dxf", ReadAll(Samples + "/sample_2018_ref.dxf")});
    else std::cout << "[          ] no sample folder: the sample DXF is left out\n";
    for (const auto& [Name, Bytes] : Files) {
        SCOPED_TRACE(Name);
        ASSERT_EQ(DxfReadError(Bytes), 0);
        size_t Sections = 0;
        // About 300 tag boundaries a file besides the sections'.
        for (const qsizetype Cut : Cuts(Bytes, std::max(1, int(Bytes.count('\n') / 600)))) {
            const QByteArray Part = Bytes.left(Cut);
            const int Error = DxfReadError(Part);
            EXPECT_TRUE(Error == ceDamaged || Error == ceNotDxf) << "cut at " << Cut << ": error " << Error;
            if (Part.endsWith("ENDSEC\n") || Part.endsWith("ENDSEC\r\n")) {
                ++Sections;
                int Version = 0;
                const TVIPHandle H = VIPReadMemory(Part, 32000, 32000, 1, Version);
                EXPECT_EQ(H, 0) << "the library opened the drawing cut after its section " << Sections;
                if (H) VIPClose(H);
            }
        }
        EXPECT_GE(Sections, 2u);
    }
}

// Group codes written with a minus sign (entity names, extended data markers) keep it, with blanks
// around the sign's digits or not, and a drawing holding them is written back as it came.
TEST(DxfRead, GroupCodesWithAMinusSignAreReadWithIt) {
    const QByteArray Bytes = Dxf({"  0", "SECTION", "  2", "ENTITIES", "  0", "LINE", " -1", "7F00A1B0", "-2", "2A",
                                  "  -3", "ACAD", "-4", "AND", " -5", "3F", "  8", "0", "  0", "ENDSEC", "  0", "EOF"});
    const auto D = TDxfDocument::Read(Bytes);
    ASSERT_EQ(D->Entities().size(), 1u);
    const TDxfObject Line = D->Entities()[0].Object(*D);
    for (const auto& [Code, Value] : std::vector<std::pair<int, std::string_view>>{
             {-1, "7F00A1B0"}, {-2, "2A"}, {-3, "ACAD"}, {-4, "AND"}, {-5, "3F"}}) {
        const TDxfTag* T = Line.Find(Code);
        ASSERT_NE(T, nullptr) << Code;
        EXPECT_EQ(T->Value, Value) << Code;
        EXPECT_EQ(Line.Find(-Code), nullptr) << Code;
    }
    EXPECT_EQ(D->Write(), Bytes);
    EXPECT_EQ(DxfReadError(Dxf({"  0", "SECTION", "  2", "ENTITIES", "--1", "x", "  0", "ENDSEC", "  0", "EOF"})), ceDamaged);
}

// A NUL byte cannot stand in a name of a text drawing: every other reader (the DWG engines reading what
// we write from it, AutoCAD) ends the name there, so a layer named by NULs and "RURY" would be a layer
// with no name to them. Such a drawing is refused as damaged at the line of the NUL, for each kind of
// name and where the name is used, read by the document and through the library; the same drawing
// without the NULs reads, and NULs after EOF are trailing bytes the drawing keeps.
TEST(DxfRead, ANulByteInANameOfAnyKindIsRefusedAtItsLine) {
    std::unique_ptr<TDxfDocument> D = TDxfDocument::Create();
    const double Dashes[] = {0.5, -0.25};
    D->AddSimpleLinetype(QStringLiteral("KRESKA"), QStringLiteral("__ __"), Dashes);
    D->AddLayer(QStringLiteral("RURY"), 5, true, QStringLiteral("KRESKA"), lwDefault);
    D->AddTextStyle(QStringLiteral("OPIS"), QStringLiteral("arial.ttf"), 0, 0, 1);
    D->BlockStart(QStringLiteral("ZAWOR"));
    D->AddLine({0, 0, 0}, {1, 0, 0});
    D->BlockEnd();
    D->SetCurrentLayer(QStringLiteral("RURY"));
    D->SetCurrentTextStyle(QStringLiteral("OPIS"));
    D->AddText(QStringLiteral("T"), {0, 0, 0}, 2.5, 0, 0);
    D->AddInsert(QStringLiteral("ZAWOR"), {5, 5, 0}, 1, 1, 1, 0);
    const QByteArray Whole = D->Write();
    ASSERT_NE(TDxfDocument::Read(Whole), nullptr);
    const QByteArray Nuls(120, '\0');
    const struct {
        const char* Kind;
        QByteArray Name;
    } Kinds[] = {{"layer", "RURY"}, {"line type", "KRESKA"}, {"text style", "OPIS"}, {"block", "ZAWOR"}};
    for (const auto& K : Kinds) {
        SCOPED_TRACE(K.Kind);
        // Each line that holds the name exactly: its table record, and where entities and blocks use it.
        const QList<QByteArray> Lines = Whole.split('\n');
        int Uses = 0;
        qsizetype First = 0;
        QByteArray Damaged;
        for (qsizetype I = 0; I < Lines.size(); ++I) {
            QByteArray L = Lines[I];
            if (L.trimmed() == K.Name) {
                L = Nuls + L.trimmed();
                if (Uses++ == 0) First = I + 1;
            }
            Damaged += L + (I + 1 < Lines.size() ? "\n" : "");
        }
        ASSERT_GE(Uses, 2) << "the name's record and a use of it";
        QString Text;
        EXPECT_EQ(DxfReadError(Damaged, &Text), ceDamaged);
        EXPECT_TRUE(Text.contains(QStringLiteral("(wiersz %1)").arg(First))) << Text.toStdString();
        int Version = 0;
        EXPECT_EQ(VIPReadMemory(Damaged, 32000, 32000, 1, Version), 0);
        // The name with a NUL only where an entity uses it, the record's as it was: refused too.
        qsizetype At = Whole.lastIndexOf("\n" + K.Name + "\n");
        ASSERT_GT(At, 0);
        QByteArray Used = Whole;
        Used.insert(At + 1, Nuls);
        EXPECT_EQ(DxfReadError(Used), ceDamaged);
    }
    // NULs after EOF are no part of the drawing: kept, and written back as they came.
    const QByteArray Padded = Whole + Nuls;
    EXPECT_EQ(TDxfDocument::Read(Padded)->Write(), Padded);
}
