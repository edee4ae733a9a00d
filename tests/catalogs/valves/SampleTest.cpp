// The valve catalogues of tools/make_sample_catalogs.py (a second implementation of the layouts): every
// class loads from "Armatura.dzt" (layout A) and "Global.dzt" (layout B) and is written back byte for byte.
#include "../DecimalSepScope.h"
#include "../EditionHeader.h"
#include "../SampleCatalogs.h"
#include "TestSupport.h"
#include "ValveTestSupport.h"

#include "catalog/Cat.h"
#include "catalog/CatCollection.h"
#include "catalog/CatFiles.h"
#include "platform/system/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <set>

namespace {

QByteArray ReadAll(const QString& Path) {
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

class ValveSamples : public ::testing::Test {
protected:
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

std::set<Cardinal> Codes(TCatCollection* C) {
    std::set<Cardinal> R;
    for (Integer I = 0; I < C->Count(); ++I) R.insert(C->Item(I)->GetRegCode());
    return R;
}

}  // namespace

TEST_F(ValveSamples, BothFilesLoadEveryClassAndWriteBackByteForByte) {
    for (bool Layout16 : {false, true}) {
        SCOPED_TRACE(Layout16 ? "Global.dzt" : "Armatura.dzt");
        const QString Path = File(Layout16 ? ValvesIndexFile : ValvesFile);
        std::unique_ptr<TCatCollection> C(Layout16 ? TCatCollection::LoadFromFile16(Path, ValvesIndexVerInfo(), true, false)
                                                   : TCatCollection::LoadFromFile(Path, ValvesVerInfo(), true, false));
        ASSERT_TRUE(C);
        EXPECT_EQ(Boxes.Count(), 0) << "nothing skipped or damaged";
        std::set<Cardinal> Expected = {300, 310, 311, 312, 313, 314, 315, 319, 352, 357, 371};
        // Code 330 of a legacy stream is the one-pipe valve; a legacy 78 is the copper-tube elbow, so the
        // mixing valve has no legacy record.
        if (!Layout16) Expected.insert({330, 370});
        EXPECT_EQ(Codes(C.get()), Expected);
        EXPECT_EQ(C->Count(), Layout16 ? 16 : 18);
        const QString Back = QDir(Out).filePath(QStringLiteral("back.dzt"));
        ASSERT_TRUE(Layout16 ? C->SaveToFile16(Back, ValvesIndexVerInfo()) : C->SaveToFile(Back, ValvesVerInfo()));
        EXPECT_EQ(H(ReadAll(Back)), H(ReadAll(Path)));
    }
}

// What the files hold, read through the classes' own questions.
TEST_F(ValveSamples, ValuesAndHydraulicsOfTheSampleCatalogue) {
    TDecimalSepScope Point(".");  // legacy preset numbers as a point locale writes them
    TSelOptionsScope Options;
    for (bool Layout16 : {false, true}) {
        SCOPED_TRACE(Layout16 ? "Global.dzt" : "Armatura.dzt");
        TCat Cat(nullptr);
        if (Layout16) Cat.LoadFromFile16(File(ValvesIndexFile), ValvesIndexVerInfo(), true, false);
        else Cat.LoadFromFile(File(ValvesFile), ValvesVerInfo(), true, false);
        Cat.ResolveLinks();

        auto* Tv = dynamic_cast<TCatDztRKvItem*>(Cat.FindBySymbol("ZT-15-W"));
        ASSERT_TRUE(Tv);
        EXPECT_EQ(Tv->GetTypProp(), 117);
        EXPECT_EQ(Tv->GetConnType(1), 5) << "DW";
        ASSERT_EQ(Tv->PresetRow(1)->PresetCount(), 7);
        EXPECT_EQ(Tv->PresetRow(1)->KvPreset(6)->Symbol(), "1");
        EXPECT_NEAR(Tv->GetKvMin(1), 0.05, 1e-9);
        EXPECT_NEAR(Tv->GetKvMax(1), Layout16 ? 0.9 : 0.58, 1e-9) << "N is marked not recommended in layout A";

        auto* Series = dynamic_cast<TCatDztSeriesItem*>(Cat.FindBySymbol("SERIA-ZK"));
        ASSERT_TRUE(Series);
        ASSERT_EQ(Series->MemberCount(), 3);
        EXPECT_EQ(Series->GetDnSet(), 0xE);
        Integer J = 0;
        EXPECT_EQ(Series->MemberForDn(2, J)->GetSymbol(), "ZK-20");
        EXPECT_DOUBLE_EQ(Series->GetDp(3, 2.3), 1e5 * (2.3 / 23.0) * (2.3 / 23.0));

        auto* Orifice = dynamic_cast<TCatDztOrificeItem*>(Cat.FindBySymbol("KRYZA"));
        ASSERT_TRUE(Orifice);
        ASSERT_EQ(Orifice->BoreCount(), 6);
        EXPECT_DOUBLE_EQ(Orifice->Bore(0)->Dinsmm(), 3);
        EXPECT_DOUBLE_EQ(Orifice->Bore(5)->Dinsmm(), 8);
        EXPECT_EQ(Orifice->GetDpThrottled(2, 0, 0.5), EmptyFloat) << "not in a pipe";

        auto* Meter = dynamic_cast<TCatDztFMItem*>(Cat.FindBySymbol("WODOMIERZ-MJ"));
        ASSERT_TRUE(Meter);
        EXPECT_EQ(Meter->GetQmaxNominal(), 2.5);
        EXPECT_EQ(Meter->FMRow(1)->Qmax, 3.0);
        EXPECT_TRUE(Meter->UsageBit<31>()) << "coFlowmeter";

        auto* Stab = dynamic_cast<TCatDZTSDPItem*>(Cat.FindBySymbol("STAB-DP"));
        ASSERT_TRUE(Stab);
        EXPECT_EQ(Stab->SDPRow(0)->PresetCount(), 0) << "the empty row has no presets";
        ASSERT_EQ(Stab->SDPRow(2)->PresetCount(), 5);
        EXPECT_EQ(Stab->SDPRow(2)->SDPPreset(4)->dPst, 25000);

        auto* OnePipe = dynamic_cast<TCatDzt1PipeKvItem*>(Cat.FindBySymbol("ZJ-15"));
        ASSERT_TRUE(OnePipe);
        EXPECT_EQ(OnePipe->PipeRow(1)->PipePreset(2)->Kvb, 2.0);
        EXPECT_EQ(OnePipe->PipeRow(1)->PipePreset(2)->dPmax, 20000);

        auto* Fitted = dynamic_cast<TCatDztKvItem*>(Cat.FindBySymbol("ZK-20"));
        ASSERT_TRUE(Fitted);
        EXPECT_EQ(Fitted->GetAddFittCount(), Layout16 ? 0 : 2);
        EXPECT_DOUBLE_EQ(Fitted->GetDp(2, 1.4), 1000);
    }
}

// A header that counts more records than load (the rest unreadable) with a capacity between the kept
// count's plausible range and the header count's: the save writes a capacity its reading keeps, so a
// second save writes the same bytes. A reader keeps a capacity from the count up to 2 * count + 1024.
TEST(ValveCatalogueFile, CapacityOfSkippedRecordsSavesTheSameTwice) {
    TEditionHeaderTexts Header;
    TMessageBoxTestSink Boxes;
    QTemporaryDir Dir;
    struct TCase {
        Integer Kept, Unreadable, Capacity, Written;
    };
    const TCase Cases[] = {
        {0, 17, 1050, 0},     // the fuzz finding: every record unreadable, capacity fit for 17 only
        {0, 1, 1024, 1024},   // exactly the bound of no items
        {0, 1, 1025, 0},      // one past it
        {1, 3, 1026, 1026},   // exactly 2 * kept + 1024
        {1, 3, 1027, 1},      // one past it, within 2 * 4 + 1024 of the header's count
        {2, 0, 2, 2},         // the count itself
        {2, 0, 1, 2},         // below the count
        {1, 2, 2, 3},         // below the header's count: the count read, kept for 1
        {1, 2, -5, 3},        // no capacity at all: the same
    };
    for (bool Layout16 : {false, true}) {
        TFileVerInfo* Ver = Layout16 ? ValvesIndexVerInfo() : ValvesVerInfo();
        for (const TCase& C : Cases) {
            SCOPED_TRACE(testing::Message() << (Layout16 ? "layout B" : "layout A") << " kept " << C.Kept
                                            << " unreadable " << C.Unreadable << " capacity " << C.Capacity);
            const QString Name = Dir.filePath(QStringLiteral("in.dzt"));
            {
                TCatCollection Coll(10);
                for (Integer I = 0; I < C.Kept; ++I) {
                    auto* V = new TCatDztKvItem;
                    V->SetSymbol(QStringLiteral("K%1").arg(I));
                    Coll.Insert(V);
                }
                QFile::remove(Name);
                ASSERT_TRUE(Layout16 ? Coll.SaveToFile16(Name, Ver) : Coll.SaveToFile(Name, Ver));
            }
            int64_t BodyStart;
            {
                TObjectStream In(10149, Name, Ver, smRead);
                BodyStart = In.GetPosition();
            }
            QByteArray File = ReadAll(Name);
            TObjectStream Head;
            if (Layout16) Head.WriteSmallInt(SmallInt(C.Kept + C.Unreadable)), Head.WriteSmallInt(SmallInt(C.Capacity));
            else Head.WriteInteger(C.Kept + C.Unreadable), Head.WriteInteger(C.Capacity);
            File.replace(qsizetype(BodyStart), Bytes(Head).size(), Bytes(Head));
            for (Integer I = 0; I < C.Unreadable; ++I) {
                // As long as the smallest record, of a class nobody registered.
                const Integer End = Integer(File.size()) + 16;
                File += QByteArray(reinterpret_cast<const char*>(&End), 4) + QByteArray(12, '\xff');
            }
            {
                QFile F(Name);
                ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
                F.write(File);
            }
            const QString Copy = Dir.filePath(QStringLiteral("copy.dzt")), Again = Dir.filePath(QStringLiteral("again.dzt"));
            auto Load = [&](const QString& N) {
                return std::unique_ptr<TCatCollection>(Layout16 ? TCatCollection::LoadFromFile16(N, Ver, false, false)
                                                                : TCatCollection::LoadFromFile(N, Ver, false, false));
            };
            auto Full = Load(Name);
            EXPECT_EQ(Full->Count(), C.Kept);
            ASSERT_TRUE(Layout16 ? Full->SaveToFile16(Copy, Ver) : Full->SaveToFile(Copy, Ver));
            auto Back = Load(Copy);
            EXPECT_EQ(Back->Count(), C.Kept);
            EXPECT_EQ(Back->Limit(), C.Written);
            ASSERT_TRUE(Layout16 ? Back->SaveToFile16(Again, Ver) : Back->SaveToFile(Again, Ver));
            EXPECT_EQ(H(ReadAll(Again)), H(ReadAll(Copy)));
        }
    }
}
