// The engine against the sample-catalogue generator (tools/make_sample_catalogs.py), a second
// implementation of the file layouts: its files load, and files of the engine's classes are written
// back byte for byte.
#include "CatTestSupport.h"

#include "catalog/CatFiles.h"
#include "catalog/DocItems.h"
#include "catalog/VarCat.h"

#include "objects/Collections.h"
#include "platform/system/MessageBox.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include "TestPaths.h"

namespace {

// Runs the generator with Args into a fresh folder; empty when python3 is missing or it failed.
QString Generate(QTemporaryDir& Dir, const QStringList& Args) {
    QProcess P;
    P.start(Python3(),
            QStringList{SourcePath("/tools/make_sample_catalogs.py")} + Args + QStringList{Dir.path()});
    // The wait ends after 60 seconds and also returns false when the process could not be started,
    // so a missing interpreter takes this branch as well.
    if (!P.waitForFinished(60000) || P.exitCode() != 0) {
        // ADD_FAILURE marks the test as failed but does not leave it; the callers' ASSERT_FALSE on
        // the empty path is what stops them.
        ADD_FAILURE() << "generator: " << P.readAllStandardError().toStdString();
        return QString();
    }
    // The path is valid only while the caller's QTemporaryDir lives, since its destructor removes
    // the folder.
    return Dir.path();
}

TFileVerInfo* FixtureVerInfo() { return DocVerInfo(); }

}  // namespace

// Two independent writers must agree: the generator's file is loaded, its entries are checked by
// class and value, and what the engine saves is compared with the original. A field that is read
// wrongly but written back the same way would pass the comparison alone, hence the checks on
// single values.
TEST(Generator, EngineClassesLoadAndWriteBackByteForByteInBothLayouts) {
    TEditionHeader Header;
    QTemporaryDir Dir;
    const QString Out = Generate(Dir, {QStringLiteral("--fixtures")});
    ASSERT_FALSE(Out.isEmpty());
    // Message boxes raised from here on are caught by the sink; the count of zero at the end
    // proves that loading and saving reported nothing.
    TMessageBoxTestSink Boxes;
    for (bool Layout16 : {false, true}) {
        SCOPED_TRACE(Layout16 ? "layout B" : "layout A");
        const QString File = QDir(Out).filePath(Layout16 ? "engine-b.cat" : "engine-a.cat");
        std::unique_ptr<TCatCollection> C(Layout16 ? TCatCollection::LoadFromFile16(File, FixtureVerInfo(), true, false)
                                                   : TCatCollection::LoadFromFile(File, FixtureVerInfo(), true, false));
        // Fatal, because the checks below index entries 0 to 3.
        ASSERT_EQ(C->Count(), 4);
        EXPECT_TRUE(C->Item(0)->Is<TCatDocItem>());
        EXPECT_TRUE(C->Item(1)->Is<TCatReplaceItem>());
        EXPECT_FALSE(C->Item(1)->Visible());
        ASSERT_TRUE(C->Item(2)->Is<TCatDocViewerItem>());
        EXPECT_TRUE(C->Item(2)->NeedOrder());
        EXPECT_EQ(C->Item(2)->GetProducer(), "FIRMA");
        // The nested documents appear only in layout A: the same entry has 2 of them there and 0
        // when loaded through LoadFromFile16.
        EXPECT_EQ(static_cast<TCatDocViewerItem*>(C->Item(2))->DocItems()->Count(), Layout16 ? 0 : 2);
        ASSERT_TRUE(C->Item(3)->Is<TVarItem>());
        EXPECT_EQ(static_cast<TVarItem*>(C->Item(3))->GetText(), "tz");
        EXPECT_EQ(static_cast<TVarItem*>(C->Item(3))->Value, 55.0);
        // Both passes use the same name; the file is compared before the next pass replaces it.
        const QString Back = QDir(Out).filePath(QStringLiteral("back.cat"));
        ASSERT_TRUE(Layout16 ? C->SaveToFile16(Back, FixtureVerInfo()) : C->SaveToFile(Back, FixtureVerInfo()));
        // Hex with spaces makes a mismatch readable in the failure message, where raw bytes would
        // not be.
        EXPECT_EQ(ReadWholeFile(Back).toHex(' '), ReadWholeFile(File).toHex(' '));
    }
    // The same round trip for a bare object collection, which goes through memory streams instead
    // of the catalogue file functions.
    for (bool Layout16 : {false, true}) {
        const QByteArray Data = ReadWholeFile(QDir(Out).filePath(Layout16 ? "symbols-b.bin" : "symbols-a.bin"));
        TObjectStream S;
        Fill(S, Data);
        TObjectCollection Symbols;
        if (Layout16) Symbols.Load16(S);
        else Symbols.Load(S);
        ASSERT_EQ(Symbols.Count(), 2);
        EXPECT_EQ(static_cast<TSymbol*>(Symbols.At(0))->GetSymbol(), "SYM");
        EXPECT_TRUE(Symbols.At(1)->Is<TSeriesItem>());
        // A second stream takes the output, so the comparison sees only what Store wrote and
        // nothing left over from the input.
        TObjectStream W;
        if (Layout16) Symbols.Store16(W);
        else Symbols.Store(W);
        EXPECT_EQ(Bytes(W), Data);
    }
    EXPECT_EQ(Boxes.Count(), 0);
}

// Variable catalogues are loaded from streams and not with LoadFromFile, and this test sets no
// TEditionHeader. The second half checks the 48-bit real conversion against values the generator
// encoded itself.
TEST(Generator, VariableCataloguesAndReal48AgreeWithTheGenerator) {
    QTemporaryDir Dir;
    const QString Out = Generate(Dir, {QStringLiteral("--fixtures")});
    ASSERT_FALSE(Out.isEmpty());
    for (bool Layout16 : {false, true}) {
        const QByteArray Data = ReadWholeFile(QDir(Out).filePath(Layout16 ? "varcat-b.bin" : "varcat-a.bin"));
        TObjectStream S;
        Fill(S, Data);
        TVarCat Cat(nullptr);
        if (Layout16) Cat.Load16(S);
        else Cat.Load(S);
        ASSERT_EQ(Cat.GetCount(), 2);
        EXPECT_EQ(Cat.GetItem(0)->GetSymbol(), "TZ");  // insertion order, not sorted
        EXPECT_EQ(Cat.NumFp, 3);
        EXPECT_EQ(Cat.MinValue, -30.0);
        EXPECT_EQ(Cat.MaxValue, 70.5);
        TObjectStream W;
        if (Layout16) Cat.Store16(W);
        else Cat.Store(W);
        EXPECT_EQ(Bytes(W).toHex(' '), Data.toHex(' '));
    }
    const QByteArray Reals = ReadWholeFile(QDir(Out).filePath(QStringLiteral("real48.bin")));
    // Each record is 14 bytes: an 8-byte double followed by the 6 bytes expected for it. Two
    // records would make 28 bytes, read at offsets 0 and 14; a remainder means the file was cut or
    // its layout changed.
    ASSERT_EQ(Reals.size() % 14, 0);
    for (qsizetype At = 0; At < Reals.size(); At += 14) {
        double Value;
        // Offsets such as 14 are not aligned for a double, so the value is copied out instead of
        // read through a cast pointer. The bytes must be in the order of the machine running the
        // test.
        std::memcpy(&Value, Reals.constData() + At, 8);
        const QByteArray Expected = Reals.mid(At + 8, 6);
        TObjectStream W;
        W.WriteReal48(Value);
        EXPECT_EQ(Bytes(W).toHex(' '), Expected.toHex(' ')) << Value;
    }
}

TEST(Generator, SampleFolderIndexesLoadWithDescriptionsOnDemand) {
    TEditionHeader Header;
    QTemporaryDir Dir;
    const QString Out = Generate(Dir, {});
    ASSERT_FALSE(Out.isEmpty());
    TMessageBoxTestSink Boxes;
    // One row for each file: how to load it, how many entries it must hold, and one entry whose
    // description is compared. The count catches lost or extra entries that the single lookup
    // would miss. A new entry in the generator's sample data needs its count raised here.
    struct {
        const char* File;
        TFileVerInfo* VerInfo;
        bool Layout16;
        int Count;
        const char* Symbol;
        const char* Description;
    } Cases[] = {
        {ProducersIndexFile, ProducersIndexVerInfo(), true, 7, "TERMAX", "Termax S.A."},
        {ProducersFile, ProducersVerInfo(), false, 7, "VALTEC", "Valtec Armatura Sp. z o.o."},
        {RadiatorsIndexFile, RadiatorsIndexVerInfo(), true, 6, "CZ-ZEL-500", "Grzejnik członowy żeliwny, wysokość 500 mm"},
        {RadiatorsIndexFile2, RadiatorsIndexVerInfo(), true, 14, "P22-600", "Grzejnik płytowy typ 22, wysokość 600 mm"},
        {RadiatorsFile, RadiatorsVerInfo(), false, 20, "SERIA-P11", "Seria grzejników płytowych typ 11"},
        {ValvesIndexFile, ValvesIndexVerInfo(), true, 16, "ZT-PRO", "Zawór termostatyczny z nastawą wstępną, DN 10-20"},
        {ValvesFile, ValvesVerInfo(), false, 18, "SERIA-ZT-15", "Seria zaworów termostatycznych DN 15"},
        {PipesIndexFile, PipesIndexVerInfo(), true, 5, "PEX-EVOH", "Rura PE-X z barierą antydyfuzyjną EVOH do ogrzewania podłogowego"},
        {PipesFile, PipesVerInfo(), false, 5, "CU-R220", "Rura miedziana twarda R220 wg PN-EN 1057"},
        {MaterialsLambdaFile, MaterialsLambdaVerInfo(), false, 10, "EPS-100", "Styropian EPS 100-038"},
        {"Warstwy_niejednorodne.mr", MaterialsRVerInfo(), false, 3, "TERIVA-24", "Strop Teriva 24 (pustak betonowy)"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File);
        TIndCat Index(nullptr);
        const QString File = FindCatalogFile(Out, QString::fromLatin1(C.File));
        // The layout is not detected here: the flag in the table has to match the way the
        // generator wrote the file.
        if (C.Layout16) Index.LoadFromFile16(File, C.VerInfo, true, true);
        else Index.LoadFromFile(File, C.VerInfo, true, true);
        Index.ResolveLinks();
        EXPECT_EQ(Index.GetCount(), C.Count);
        // Symbols and descriptions are decoded as UTF-8 because the descriptions contain Polish
        // letters; the file names are plain ASCII, for which Latin-1 is enough.
        TCatItem* Entry = Index.FindBySymbol(QString::fromUtf8(C.Symbol));
        // A missing entry ends the whole test, not just this row, so later files are then not
        // checked.
        ASSERT_TRUE(Entry);
        EXPECT_EQ(Entry->GetDescription(), QString::fromUtf8(C.Description));
    }
    EXPECT_EQ(Boxes.Count(), 0);

    // Layout-B marks and type: the withdrawn radiator, the cast-iron ones to order.
    TIndCat Rads(nullptr);
    Rads.LoadFromFile16(FindCatalogFile(Out, QString::fromLatin1(RadiatorsIndexFile)), RadiatorsIndexVerInfo(), true, true);
    EXPECT_TRUE(Rads.FindBySymbol(QStringLiteral("STARY-200"))->Removed());
    EXPECT_TRUE(Rads.FindBySymbol(QStringLiteral("CZ-ZEL-600"))->NeedOrder());
    EXPECT_EQ(Rads.FindBySymbol(QStringLiteral("CZ-ZEL-600"))->GetProducer(), "TERMAX");
}

// Loads every documentation file the generator made, saves it again and compares the bytes.
// Armatura.cdoc is the exception, as its saved copy is meant to differ; there the copy is loaded
// again and its contents are checked instead.
TEST(Generator, DocumentationFilesRoundTripByteForByte) {
    TEditionHeader Header;
    QTemporaryDir Dir;
    const QString Out = Generate(Dir, {});
    ASSERT_FALSE(Out.isEmpty());
    TMessageBoxTestSink Boxes;
    const QDir Docs(QDir(Out).filePath(QStringLiteral("Documentation")));
    const QStringList Files = Docs.entryList({QStringLiteral("*.cdoc")});
    // The exact number guards the loop: with a wrong folder or filter the list would be empty and
    // nothing would be compared.
    ASSERT_EQ(Files.size(), 5);
    for (const QString& Name : Files) {
        SCOPED_TRACE(Name.toStdString());
        TCat Cat(nullptr);
        Cat.LoadFromFile(Docs.filePath(Name), DocVerInfo(), true, false);
        EXPECT_GT(Cat.GetCount(), 0);
        // The copy goes into the parent of the Documentation folder, so the generated originals
        // stay unchanged for the comparison.
        const QString Back = QDir(Dir.path()).filePath(QStringLiteral("back.cdoc"));
        ASSERT_TRUE(Cat.SaveToFile(Back, DocVerInfo()));
        if (Name == "Armatura.cdoc") {
            // Its entry hidden from the user is not written again.
            TCat Again(nullptr);
            Again.LoadFromFile(Back, DocVerInfo(), true, false);
            auto* Valve = dynamic_cast<TCatDocViewerItem*>(Again.FindBySymbol(QStringLiteral("ZT-15-W")));
            ASSERT_TRUE(Valve);
            EXPECT_EQ(Valve->DocItems()->Count(), 1);
            // Skips the byte comparison, which cannot hold once an entry has been left out.
            continue;
        }
        EXPECT_EQ(ReadWholeFile(Back).toHex(' '), ReadWholeFile(Docs.filePath(Name)).toHex(' '));
    }
    TCat General(nullptr);
    General.LoadFromFile(Docs.filePath(QStringLiteral("Dokumentacja.cdoc")), DocVerInfo(), true, true);
    auto* Guide = dynamic_cast<TCatDocViewerItem*>(General.FindBySymbol(QStringLiteral("poradnik")));
    ASSERT_TRUE(Guide);
    EXPECT_EQ(Guide->DocItems()->Count(), 3);
    // Doc counts from 0, so this is the last of the three documents.
    EXPECT_EQ(Guide->DocItems()->Doc(2)->Destination, "nastawy");
    EXPECT_EQ(Boxes.Count(), 0);
}
