// The pipe catalogues of tools/make_sample_catalogs.py (a second implementation of the layouts): "Rury.pipe"
// (layout A, with an armature catalogue inside a pipe) and "Rury.rur" (layout B) load and are written back
// byte for byte; what they hold answers through the classes; the insulation fixture likewise.
#include "../EditionHeader.h"
#include "../SampleCatalogs.h"
#include "PipeTestSupport.h"
#include "TestSupport.h"

#include "catalog/Cat.h"
#include "catalog/CatCollection.h"
#include "catalog/CatFiles.h"
#include "platform/system/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A file that cannot be opened comes back as an empty array, so a missing copy shows up as a
// mismatch against a sample that has content.
QByteArray ReadAll(const QString& Path) {
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// GoogleTest builds a new fixture object for each test, so each one generates its own samples and
// writes its copies into its own temporary directory, which is removed with the object.
class PipeSamples : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs with Out unset.
    void SetUp() override {
        ASSERT_FALSE(MakeSampleCatalogs(Dir).isEmpty()) << "the generator failed";
        Out = Dir.path();
    }
    QString File(const char* Name) const { return FindCatalogFile(Out, QString::fromLatin1(Name)); }
    TEditionHeaderTexts Header;
    TMessageBoxTestSink Boxes;
    QTemporaryDir Dir;
    QString Out;
};

}  // namespace

TEST_F(PipeSamples, BothFilesLoadAndWriteBackByteForByte) {
    for (bool Layout16 : {false, true}) {
        SCOPED_TRACE(Layout16 ? "Rury.rur" : "Rury.pipe");
        // File, loader and version info switch together: layout A goes with PipesVerInfo, layout B
        // with PipesIndexVerInfo and the 16 variants of the calls.
        const QString Path = File(Layout16 ? PipesIndexFile : PipesFile);
        std::unique_ptr<TCatCollection> C(Layout16 ? TCatCollection::LoadFromFile16(Path, PipesIndexVerInfo(), true, false)
                                                   : TCatCollection::LoadFromFile(Path, PipesVerInfo(), true, false));
        ASSERT_TRUE(C);
        // The count is not cleared between passes, so the second pass also covers the save made by
        // the first.
        EXPECT_EQ(Boxes.Count(), 0) << "nothing skipped or damaged";
        ASSERT_EQ(C->Count(), 5);
        for (Integer I = 0; I < C->Count(); ++I) EXPECT_EQ(C->Item(I)->GetRegCode(), 301u);
        // Both passes write this same name; the comparison is done before the next pass overwrites
        // it.
        const QString Back = QDir(Out).filePath(QStringLiteral("back.pipe"));
        ASSERT_TRUE(Layout16 ? C->SaveToFile16(Back, PipesIndexVerInfo()) : C->SaveToFile(Back, PipesVerInfo()));
        EXPECT_EQ(H(ReadAll(Back)), H(ReadAll(Path)));
    }
}

// The catalogue a module loads, links and saves unchanged is the same file.
TEST_F(PipeSamples, UnchangedCatalogueResavesIdentically) {
    // Going through TCat and ResolveLinks checks that linking the items changes nothing in what is
    // stored.
    TCat Cat(nullptr);
    Cat.LoadFromFile(File(PipesFile), PipesVerInfo(), true, false);
    Cat.ResolveLinks();
    const QString Back = QDir(Out).filePath(QStringLiteral("Kopia.pipe"));
    ASSERT_TRUE(Cat.SaveToFile(Back, PipesVerInfo()));
    EXPECT_EQ(H(ReadAll(Back)), H(ReadAll(File(PipesFile))));
    TCat Legacy(nullptr);
    Legacy.LoadFromFile16(File(PipesIndexFile), PipesIndexVerInfo(), true, false);
    Legacy.ResolveLinks();
    // Layout B is saved through the item collection, over the layout A copy that has already been
    // compared.
    ASSERT_TRUE(Legacy.Items()->SaveToFile16(Back, PipesIndexVerInfo()));
    EXPECT_EQ(H(ReadAll(Back)), H(ReadAll(File(PipesIndexFile))));
}

TEST_F(PipeSamples, ValuesOfTheSampleCatalogue) {
    for (bool Layout16 : {false, true}) {
        SCOPED_TRACE(Layout16 ? "Rury.rur" : "Rury.pipe");
        TCat Cat(nullptr);
        if (Layout16) Cat.LoadFromFile16(File(PipesIndexFile), PipesIndexVerInfo(), true, false);
        else Cat.LoadFromFile(File(PipesFile), PipesVerInfo(), true, false);
        Cat.ResolveLinks();

        // The cast gives null both for an unknown symbol and for an item of another class, and the
        // assertion stops the test in either case.
        auto* Pex = dynamic_cast<TCatPipeItem*>(Cat.FindBySymbol("PEX-AL-PEX"));
        ASSERT_TRUE(Pex);
        EXPECT_EQ(Pex->GetTypProp(), PipeTypPlastic);
        ASSERT_EQ(Pex->DnCount(), 2);
        String S;
        Pex->GetDnText(0, true, S);
        // The separator is the multiplication sign, not the letter x found in the connection
        // system text "16x2" below.
        EXPECT_EQ(S, "10" + QString(QChar(0x00D7)) + "2");
        Pex->GetDnText(1, true, S);
        EXPECT_EQ(S, "15" + QString(QChar(0x00D7)) + "2");
        // Dinsmm answers in millimetres, while DinsAt and DoutAt used below answer in metres.
        EXPECT_NEAR(Pex->DnRow(1)->Dinsmm(), 16, 1e-9);
        EXPECT_EQ(Pex->DnRow(0)->CatSymbol(), "PEX-AL-PEX-16");
        // A Real48 has about 40 bits of mantissa, so 1.1 stored that way is off by up to about
        // 1e-12; an exact comparison would fail.
        EXPECT_NEAR(Pex->BetaConn, 1.1, 1e-11);
        EXPECT_EQ(Pex->ConnSystem(0, 1), "16x2");
        EXPECT_EQ(Pex->DnSet, 3);

        auto* Steel = dynamic_cast<TCatPipeItem*>(Cat.FindBySymbol("STAL-OC"));
        ASSERT_TRUE(Steel);
        EXPECT_EQ(Steel->GetTypProp(), PipeTypSteel);
        ASSERT_EQ(Steel->DnCount(), 6);
        for (Integer I = 0; I < Steel->DnCount(); ++I) {
            // The steel table's inner diameters, one DN after the other from DN 15.
            EXPECT_EQ(Steel->DnomAt(I), DnFromIndex(I + 1));
            // The table index runs one ahead of the row: row 0 is entry 1 (DN 15) and row 5 is
            // entry 6. DngInd holds that same index.
            EXPECT_NEAR(Steel->DinsAt(I), SteelDnTable[I + 1].Value, 1e-12);
            EXPECT_EQ(Steel->DnRow(I)->DngInd, I + 1);
        }
        EXPECT_EQ(Steel->DnCollarMin, 65);
        // 255 is the index that means no row matches DnCollarMin.
        EXPECT_EQ(Steel->DnCollarIndex, 255) << "no row of DN 65";

        auto* Copper = dynamic_cast<TCatPipeItem*>(Cat.FindBySymbol("CU-R220"));
        ASSERT_TRUE(Copper);
        for (Integer I = 0; I < Copper->DnCount(); ++I) {
            // Metres become millimetres here. The product may land just under a whole number, so
            // the search rounds it instead of truncating.
            const double Outer = Copper->DoutAt(I) * 1000;
            Integer J = 0;
            while (J < CopperDnCount && CopperDnTable[J].Dn != Integer(std::lround(Outer))) ++J;
            // J equal to CopperDnCount means the diameter was not found; stopping here keeps the
            // next line from reading past the table.
            ASSERT_LT(J, CopperDnCount) << Outer;
            EXPECT_NEAR(Copper->DinsAt(I), CopperDnTable[J].Value, 1e-12) << "the copper table's inner diameter";
        }
        EXPECT_TRUE(Cat.FindBySymbol("CU-R250")->NeedOrder());

        // The loss of a PE-X 16x2 circuit: 0.1 m3/h, 10 m, 50 deg C.
        const double Dp = Pex->PressureLoss(0, 0.1 / 3600, 50, 10, 1e6, Pex->k, 0);
        // On a loss of about 1024 the tolerance is roughly one part in a million for layout A and
        // ten times that for layout B.
        EXPECT_NEAR(Dp, 1023.9388, Layout16 ? 0.01 : 0.001);

        // The armature catalogue is in the current layout only.
        EXPECT_EQ(Pex->DztCat()->GetCount(), Layout16 ? 0 : 2);
        EXPECT_EQ(Pex->Reducer() != nullptr, !Layout16);
        // The checks below need the valve, which layout B does not hold.
        if (Layout16) continue;
        auto* Valve = dynamic_cast<TCatDztKvItem*>(Pex->DztCat()->FindBySymbol("ZK-PEX"));
        ASSERT_TRUE(Valve);
        // The valve points back to its pipe through the host base class, so the pipe is cast to
        // that type before the addresses are compared.
        EXPECT_EQ(Valve->GetPipeItem(), static_cast<TDztPipeHost*>(Pex));
        EXPECT_EQ(Valve->GetDn(0), 10);
        EXPECT_EQ(Valve->GetDn(1), 15);
        EXPECT_EQ(Valve->GetKv(1, 0), 7.5);
        EXPECT_DOUBLE_EQ(Valve->KvToZeta(0, 4.0), Pex->ZetaFromKv(0, 4.0)) << "the pipe's inner diameter";
        TCatItem* Found = nullptr;
        // The search ignores letter case and surrounding spaces, and hands back the catalogue's
        // own item through Found.
        EXPECT_TRUE(Pex->FindInDztCat(" zk-pex ", Found));
        EXPECT_EQ(Found, Valve);
        EXPECT_EQ(Pex->DztCat()->Caption, "Katalog armatury związanej z rurami");
    }
}

TEST(PipeFixtures, InsulationFileReadsAndWritesBack) {
    TEditionHeaderTexts Header;
    TMessageBoxTestSink Boxes;
    QTemporaryDir Dir;
    ASSERT_FALSE(MakeSampleCatalogs(Dir, {QStringLiteral("--fixtures")}).isEmpty());
    const QString Path = QDir(Dir.path()).filePath(QStringLiteral("insulation-a.cat"));
    // Insulation items are read with the same version info as the layout A pipes.
    std::unique_ptr<TCatCollection> C(TCatCollection::LoadFromFile(Path, PipesVerInfo(), true, false));
    ASSERT_EQ(C->Count(), 1);
    auto* I = dynamic_cast<TCatInsulItem*>(C->Item(0));
    ASSERT_TRUE(I);
    EXPECT_EQ(I->MaterialL2(), "PE-LD");
    EXPECT_EQ(I->Tmin, EmptyInt);
    // Equality also proves that no other flag is set.
    EXPECT_EQ(I->InsulFlags, piCHInst | piH2OHWWInst);
    ASSERT_EQ(I->DnCount(), 2);
    EXPECT_EQ(I->DnRow(1)->G1mm(), 13);
    EXPECT_TRUE(I->DnRow(1)->NeedOrder());
    const QString Back = QDir(Dir.path()).filePath(QStringLiteral("back.cat"));
    ASSERT_TRUE(C->SaveToFile(Back, PipesVerInfo()));
    EXPECT_EQ(H(ReadAll(Back)), H(ReadAll(Path)));
    // Checked last, so that it covers both reading and writing.
    EXPECT_EQ(Boxes.Count(), 0);
}
