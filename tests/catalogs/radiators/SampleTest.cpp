// The radiator catalogues of tools/make_sample_catalogs.py (a second implementation of the layouts):
// "Grzejniki.rad" (layout A) and the index over "grzejnik.grz" and "grzejni2.grz" (layout B) load, are
// written back byte for byte, merge into one index, and answer the heat-output questions.
#include "../EditionHeader.h"
#include "../SampleCatalogs.h"
#include "RadTestSupport.h"
#include "TestSupport.h"

#include "catalog/Cat.h"
#include "catalog/CatCollection.h"
#include "catalog/CatFiles.h"
#include "catalogs/radiators/RadIndex.h"
#include "catalogs/valves/DztSeries.h"
#include "platform/system/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A file that cannot be opened comes back as an empty array, not as an error, so a missing result
// shows in Difference as size 0 beside the size of the other file.
QByteArray ReadAll(const QString& Path) {
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Empty when equal, else where the bytes first differ, with a few bytes of each.
std::string Difference(const QByteArray& A, const QByteArray& B) {
    if (A == B) return std::string();
    qsizetype I = 0;
    while (I < A.size() && I < B.size() && A[I] == B[I]) ++I;
    return "sizes " + std::to_string(A.size()) + "/" + std::to_string(B.size()) + ", first difference at " +
           std::to_string(I) + ": " + H(A.mid(I, 16)) + " | " + H(B.mid(I, 16));
}

// googletest builds a new fixture for each test, so every test generates its own catalogues in its
// own temporary directory and starts with no recorded message boxes. Nothing written by one test
// reaches another.
class RadiatorSamples : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes googletest skip the test body, so no test runs with Out still
        // empty.
        ASSERT_FALSE(MakeSampleCatalogs(Dir).isEmpty()) << "the generator failed";
        Out = Dir.path();
    }
    // Valid only once SetUp has set Out, since the name is looked up in that directory.
    QString File(const char* Name) const { return FindCatalogFile(Out, QString::fromLatin1(Name)); }
    TEditionHeaderTexts Header;
    TMessageBoxTestSink Boxes;
    // The directory and all files in it, including those a test writes, are deleted when the
    // fixture is destroyed.
    QTemporaryDir Dir;
    QString Out;
};

}  // namespace

TEST_F(RadiatorSamples, EveryFileLoadsAndWritesBackByteForByte) {
    struct {
        const char* Name;
        // Selects the reader, the writer and the version info together; the three must agree for
        // the bytes to match.
        bool Layout16;
        // The two index files split the radiators of the full catalogue between them: 6 + 14 = 20.
        int Count;
    } Files[] = {{RadiatorsFile, false, 20}, {RadiatorsIndexFile, true, 6}, {RadiatorsIndexFile2, true, 14}};
    for (const auto& F : Files) {
        SCOPED_TRACE(F.Name);
        TFileVerInfo* Ver = F.Layout16 ? RadiatorsIndexVerInfo() : RadiatorsVerInfo();
        // Read through the full catalogue, links resolved, and saved unchanged.
        TCat Cat(nullptr);
        if (F.Layout16) Cat.LoadFromFile16(File(F.Name), Ver, true, false);
        else Cat.LoadFromFile(File(F.Name), Ver, true, false);
        Cat.ResolveLinks();
        EXPECT_EQ(Boxes.Count(), 0) << "nothing skipped, damaged or unresolved";
        ASSERT_EQ(Cat.GetCount(), F.Count);
        // The base type is used because the files hold series as well as single radiators.
        for (Integer I = 0; I < Cat.GetCount(); ++I)
            EXPECT_TRUE(dynamic_cast<TCatRadItem0*>(Cat.GetItem(I))) << Cat.GetItem(I)->GetSymbol().toStdString();
        const QString Back = QDir(Out).filePath(QStringLiteral("back.cat"));
        // All three rounds write to the same name. Removing the previous result first keeps a
        // leftover file from being compared; in the first round there is nothing to remove and the
        // result is ignored.
        QFile::remove(Back);
        ASSERT_TRUE(F.Layout16 ? Cat.Items()->SaveToFile16(Back, Ver) : Cat.Items()->SaveToFile(Back, Ver));
        EXPECT_EQ(Difference(ReadAll(Back), ReadAll(File(F.Name))), "");
    }
}

// Both layouts hold the same radiators: what loads from one loads from the other.
TEST_F(RadiatorSamples, BothLayoutsHoldTheSameRadiators) {
    TCat Full(nullptr), Legacy1(nullptr), Legacy2(nullptr);
    Full.LoadFromFile(File(RadiatorsFile), RadiatorsVerInfo(), true, false);
    Legacy1.LoadFromFile16(File(RadiatorsIndexFile), RadiatorsIndexVerInfo(), true, false);
    Legacy2.LoadFromFile16(File(RadiatorsIndexFile2), RadiatorsIndexVerInfo(), true, false);
    for (Integer I = 0; I < Full.GetCount(); ++I) {
        auto* A = dynamic_cast<TCatRadItem*>(Full.GetItem(I));
        // Series are passed over; only single radiators are compared field by field.
        if (!A) continue;
        SCOPED_TRACE(A->GetSymbol().toStdString());
        // A radiator lies in either of the two index files, so the second is searched only when
        // the first has no such symbol.
        TCatItem* Found = Legacy1.FindBySymbol(A->GetSymbol());
        if (!Found) Found = Legacy2.FindBySymbol(A->GetSymbol());
        auto* B = dynamic_cast<TCatRadItem*>(Found);
        // Covers both a symbol found in neither file and an entry of another type, as the cast of
        // a null pointer is null too.
        ASSERT_TRUE(B);
        EXPECT_EQ(A->RawTyp(), B->RawTyp());
        EXPECT_EQ(A->RadFlags, B->RadFlags);
        // The tolerance is relative for C1, so a value of 2.5 may differ by 2.5e-9; the exponent
        // below has a fixed one.
        EXPECT_NEAR(A->C1, B->C1, 1e-9 * A->C1);
        EXPECT_NEAR(A->MC, B->MC, 1e-11);
        EXPECT_NEAR(A->GetVelL(), B->GetVelL(), 1e-9);
        EXPECT_EQ(A->DnSet, B->DnSet);
        EXPECT_EQ(A->GetDztSymbol(), B->GetDztSymbol());
        // Fatal, because the loop below uses the row numbers of A to index the rows of B.
        ASSERT_EQ(A->NCount(), B->NCount());
        for (Integer K = 0; K < A->NCount(); ++K) {
            EXPECT_EQ(A->GetNel(K), B->GetNel(K));
            EXPECT_EQ(A->GetDztInSeriesIndex(K), B->GetDztInSeriesIndex(K));
        }
        for (Integer K = 0; K < RadConnRows; ++K) EXPECT_NEAR(A->ConnItem(K)->Beta3, B->ConnItem(K)->Beta3, 1e-9);
    }
}

TEST_F(RadiatorSamples, ValuesAndOutputsOfTheSampleCatalogue) {
    TCat Cat(nullptr);
    Cat.LoadFromFile(File(RadiatorsFile), RadiatorsVerInfo(), true, true);
    Cat.ResolveLinks();

    auto* Sectional = dynamic_cast<TCatRadItem*>(Cat.FindBySymbol(QStringLiteral("CZ-AL-600")));
    ASSERT_TRUE(Sectional);
    EXPECT_EQ(Sectional->RawTyp(), 1);
    EXPECT_TRUE(Sectional->prKvPerItem());
    // This is n = 1 + m, so 1.32 here belongs to the m = 0.32 given to the temperature factor
    // below.
    EXPECT_DOUBLE_EQ(Sectional->GetNC(), 1.32);
    // Q50 126 W per element: 10 elements at the rating give f Q50.
    EXPECT_NEAR(RadDesignOutput(Sectional, 10, 75, 65, 20),
                RadMeanTemperatureFactor(0.32, 75, 65, 20) * 1260, 0.01);
    EXPECT_EQ(Sectional->GetCatSymbol(3), "CZ-AL-600-10");
    EXPECT_TRUE(Sectional->NItem(8)->NotRecommend());

    auto* Panel = dynamic_cast<TCatRadItem*>(Cat.FindBySymbol(QStringLiteral("P22-600")));
    ASSERT_TRUE(Panel);
    EXPECT_EQ(Panel->RawTyp(), 3) << "VK, with a built-in valve";
    EXPECT_TRUE(Panel->prPrefL());
    EXPECT_EQ(Panel->GetDztSymbol(), "ZT-15-W");
    // The rating holds for an arithmetic mean difference of 50 K. The factor for 75/65/20 is about
    // 0.9948 at m = 0.33, which brings 1370 W down to 1362.91 W.
    EXPECT_NEAR(RadRowDesignOutput(Panel, 4, 75, 65, 20), 1362.910, 1e-3) << "1 m at Q50 1370 W/m, n 1.33";
    EXPECT_EQ(Panel->GetCatSymbol(4), "K22-600-1000-W") << "its own number";
    EXPECT_EQ(Panel->GetCatSymbol(3), "C22-600-0800");
    Integer Index = -1;
    // Index is set here from the length in metres and is used by the checks below until
    // SelectForLoad overwrites it.
    EXPECT_TRUE(Panel->FindSize(Index, 1.2));
    EXPECT_EQ(Panel->GetNel(Index), 12);
    double Price = 0, Mass = 0, Volume = 0;
    Panel->GetTotals(Index, 2, Price, Mass, Volume);
    // Two radiators of 12 elements at 19.18 each make 460.32.
    EXPECT_NEAR(Price, 2 * 12 * 19.18, 1e-9);
    EXPECT_GT(Mass, 0);
    EXPECT_GT(Volume, 0);

    auto* Series = dynamic_cast<TCatRadSeriesItem*>(Cat.FindBySymbol(QStringLiteral("SERIA-P22")));
    ASSERT_TRUE(Series);
    ASSERT_EQ(Series->MemberCount(), 4);
    // Members are stored by symbol and have a radiator only after the ResolveLinks call above.
    for (Integer K = 0; K < 4; ++K) EXPECT_TRUE(Series->MemberRadiator(K)) << K;
    EXPECT_EQ(Series->GetHeight(), 0.3);
    Integer Status = -1;
    double Q = 0;
    // Length limit 0 means none. With Hmax 0.55 m the search begins at the tallest members that
    // still fit, so the 500 mm panel is chosen before the 300 mm one.
    TCatRadItem0* Chosen = Series->SelectForLoad(Index, Q, 75, 20, 0.02, 900, 1, 0, 0.55, Status);
    ASSERT_TRUE(Chosen);
    EXPECT_EQ(Chosen->GetSymbol(), "P22-500");
    EXPECT_EQ(Status, rsFound);
}

// The built-in valves name valves of the valve sample, and the rows' indexes lie within their series.
TEST_F(RadiatorSamples, BuiltInValvesComeFromTheValveSample) {
    TCat Valves(nullptr), Rads(nullptr);
    Valves.LoadFromFile(File(ValvesFile), ValvesVerInfo(), true, true);
    Valves.ResolveLinks();
    Rads.LoadFromFile(File(RadiatorsFile), RadiatorsVerInfo(), true, true);
    int WithValve = 0;
    for (Integer I = 0; I < Rads.GetCount(); ++I) {
        auto* R = dynamic_cast<TCatRadItem*>(Rads.GetItem(I));
        if (!R || R->GetDztSymbol().isEmpty()) continue;
        ++WithValve;
        TCatItem* Valve = Valves.FindBySymbol(R->GetDztSymbol());
        ASSERT_TRUE(Valve) << R->GetDztSymbol().toStdString();
        // Only a valve series has members for the row indexes to point to; for a single valve it
        // is enough that the symbol exists.
        if (auto* S = dynamic_cast<TCatDztSeriesItem*>(Valve)) {
            for (Integer K = 0; K < R->NCount(); ++K) EXPECT_LT(R->GetDztInSeriesIndex(K), S->MemberCount());
        }
    }
    // Keeps the test from passing with nothing checked, should no radiator name a valve.
    EXPECT_EQ(WithValve, 6);
}

// The index lies in two files; the second file's entries join the first's in one sorted list and are
// read in full from their own file.
TEST_F(RadiatorSamples, TheTwoIndexFilesMerge) {
    TIndCat IndCat(nullptr), IndCat2(nullptr);
    for (int Round = 0; Round < 2; ++Round) {  // a second load starts afresh
        LoadRadiatorIndexes(&IndCat, &IndCat2, Out, true);
        EXPECT_EQ(Boxes.Count(), 0);
        // The 6 and 14 entries together; entries left over from the first round would raise the
        // count in the second.
        ASSERT_EQ(IndCat.GetCount(), 20);
        // Comparing neighbours is enough to prove the whole order. Equal display symbols may stand
        // side by side.
        for (Integer I = 1; I < IndCat.GetCount(); ++I)
            EXPECT_LE(QString::localeAwareCompare(IndCat.GetItem(I - 1)->GetDisplaySymbol(),
                                                  IndCat.GetItem(I)->GetDisplaySymbol()), 0)
                << IndCat.GetItem(I)->GetSymbol().toStdString();
        TCatItem* First = IndCat.FindBySymbol(QStringLiteral("CZ-ZEL-500"));
        // Lower case and a trailing space are deliberate: the lookup must still find P22-600.
        TCatItem* Second = IndCat.FindBySymbol(QStringLiteral("p22-600 "));
        ASSERT_TRUE(First);
        ASSERT_TRUE(Second);
        EXPECT_EQ(First->Owner(), &IndCat);
        // An entry found through the merged list still names the catalogue that read it as its
        // owner.
        EXPECT_EQ(Second->Owner(), &IndCat2) << "read from the second file";
        // LoadItem hands over a new full item that the caller must delete, hence the unique_ptr;
        // the index entry stays in its list.
        std::unique_ptr<TCatItem> Full(static_cast<TIndCatItem*>(Second)->LoadItem());
        auto* Panel = dynamic_cast<TCatRadItem*>(Full.get());
        ASSERT_TRUE(Panel);
        EXPECT_EQ(Panel->NCount(), 10);
        EXPECT_EQ(Panel->GetDztSymbol(), "ZT-15-W");
        EXPECT_EQ(Second->GetDescription(), "Grzejnik płytowy typ 22, wysokość 600 mm");
        std::unique_ptr<TCatItem> Sectional(static_cast<TIndCatItem*>(First)->LoadItem());
        EXPECT_TRUE(dynamic_cast<TCatRadItem*>(Sectional.get()));
        EXPECT_TRUE(IndCat.FindBySymbol(QStringLiteral("SERIA-P11")));
    }
    // Empties the second list while the merged one keeps its entries. IndCat2 is declared last and
    // so destroyed first, and by then it must no longer hold entries that IndCat will free.
    ReleaseRadiatorIndex2(&IndCat2);
    EXPECT_EQ(IndCat2.GetCount(), 0);
    EXPECT_EQ(IndCat.GetCount(), 20) << "the first index owns them all";
}
