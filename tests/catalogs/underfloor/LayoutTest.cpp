// Both layouts against the fixtures of make_ufrad_fixtures.py, written from the layouts by a second
// implementation; an unchanged item writes the same bytes; damaged records are refused.
#include "UFRadTestSupport.h"

#include "catalog/CatFiles.h"
#include "objects/StreamRegistry.h"

#include <QTemporaryDir>

namespace {

using UFRadLayout = UFRadFixture;

// What both fixtures hold.
void ExpectFixtureItem(const TCatUFRadItem& It, bool LayoutA) {
    EXPECT_EQ(It.GetTypProp(), UFRadItemTyp);
    EXPECT_EQ(It.GetSymbol(), "GP-STROP-16");
    EXPECT_EQ(It.GetDescription(), "Podłoga grzejna na stropie, płytki");
    EXPECT_EQ(It.GetProducer(), "ZAŁDRIX");
    EXPECT_TRUE(It.NeedOrder());
    EXPECT_FALSE(It.Removed());
    EXPECT_TRUE(It.Visible());
    EXPECT_EQ(It.PipeSymbol(), "PE-X 16X2");
    EXPECT_EQ(It.Location, ufLocBetweenStoreys);
    EXPECT_EQ(It.HumCond(), 0);
    EXPECT_NEAR(It.Bmin, 0.1, 1e-12);
    EXPECT_NEAR(It.Bmax, 0.3, 1e-12);
    EXPECT_NEAR(It.Bstep, 0.05, 1e-12);
    EXPECT_EQ(It.Lmax, 100);
    EXPECT_EQ(It.DnMin, 16);
    EXPECT_EQ(It.DnMax, 16);
    // The formula text with its comma and product stands beside its value: 0,1*3 gives the 0.3
    // expected of Bmax above.
    EXPECT_EQ(It.ForBmax, "0,1*3");
    EXPECT_EQ(It.CalcMethod, ufMethodBalance);
    EXPECT_EQ(It.ENRadiatorType, ufTypeA);
    // Only layout A carries the catalogue symbol; an item read from layout B has it empty.
    EXPECT_EQ(It.CatSymbol(), LayoutA ? "UF/16/01" : "");
    // The counts are asserted, not just expected, because At(1) below relies on a second layer
    // being there.
    ASSERT_EQ(It.TopLayers()->Count(), 2);
    ASSERT_EQ(It.BottomLayers()->Count(), 2);
    auto* Screed = static_cast<TMatLayer*>(It.TopLayers()->At(1));
    EXPECT_EQ(Screed->MatSymbol(), "JASTRYCH CEM");
    EXPECT_EQ(Screed->ForD(), "0.065");
    EXPECT_EQ(Screed->Remarks(), "z rurkami");
    EXPECT_EQ(Screed->OwnerList(), It.TopLayers());
    // The cast picks the TMatLayerOwner part of the item, the type in which a layer holds its
    // owner.
    EXPECT_EQ(Screed->OwnerItem(), static_cast<const TMatLayerOwner*>(&It));
    // Layout B brings the thickness as a number, so it is there before any formula has run; for
    // layout A the caller checks it after ApplyFormulas.
    if (!LayoutA) {
        EXPECT_NEAR(Screed->OwnD(), 0.065, 1e-12);
    }
}

TEST_F(UFRadLayout, LayoutAFixture) {
    const QByteArray Fixture = FixtureBytes("ufrad-a.hex");
    ASSERT_FALSE(Fixture.isEmpty());
    TObjectStream S;
    FillStream(S, Fixture);
    TCatUFRadItem It;
    It.Load(S);
    // The position must be exactly the end: less would mean bytes left unread, more a read past
    // the record.
    EXPECT_EQ(S.GetPosition(), Fixture.size());
    ExpectFixtureItem(It, true);
    TObjectStream Out;
    It.Store(Out);
    // Compared as hex text so that a mismatch prints readably. This comes before ApplyFormulas, so
    // the bytes written are those of the item as loaded.
    EXPECT_EQ(StreamBytes(Out).toHex().toStdString(), Fixture.toHex().toStdString()) << "an unchanged item writes the same bytes";
    // The layers' thickness is not stored: the formulas give it back, and the calculation works.
    It.ApplyFormulas();
    EXPECT_NEAR(static_cast<TMatLayer*>(It.TopLayers()->At(1))->OwnD(), 0.065, 1e-12);
    // The arguments after the first are supply temperature 45, temperature drop 10, room above 20,
    // room below 20 and pipe spacing 0.15; qg is the output upwards.
    EXPECT_NEAR(It.Calc(0, 45, 10, 20, 20, 0.15).qg, 87.485, 0.0005);
}

TEST_F(UFRadLayout, LayoutBFixture) {
    const QByteArray Fixture = FixtureBytes("ufrad-b.hex");
    ASSERT_FALSE(Fixture.isEmpty());
    TObjectStream S;
    FillStream(S, Fixture);
    TCatUFRadItem It;
    // Load16 and Store16 are the pair for layout B, as Load and Store are for layout A; the two
    // must not be mixed on one stream.
    It.Load16(S);
    EXPECT_EQ(S.GetPosition(), Fixture.size());
    ExpectFixtureItem(It, false);
    EXPECT_EQ(It.ENL, 0);
    TObjectStream Out;
    It.Store16(Out);
    EXPECT_EQ(StreamBytes(Out).toHex().toStdString(), Fixture.toHex().toStdString()) << "the host's layout written as read";
}

// The host's block: the construction in layout B, then its materials as a layout-B collection.
TEST_F(UFRadLayout, CalcUFRadBlockFile) {
    const QByteArray Block = FixtureBytes("calcufrad-block.bin");
    ASSERT_FALSE(Block.isEmpty());
    TObjectStream S;
    FillStream(S, Block);
    TCatUFRadItem It;
    It.Load16(S);
    TObjectCollection Sent;
    Sent.Load16(S);
    // The construction and the collection share one stream with nothing between them, so Load16 of
    // the item has to stop exactly where the collection begins.
    EXPECT_EQ(S.GetPosition(), Block.size());
    ASSERT_EQ(Sent.Count(), 4);
    // The sent materials stand in for the catalogue's.
    Materials.clear();
    // Materials was emptied first, so a result can only come from what the block brought. Its
    // entries are owning pointers, hence a copy of each material instead of the object that Sent
    // still holds.
    for (TObject* O : Sent) {
        auto* M = dynamic_cast<TCatMatLamItem*>(O);
        ASSERT_TRUE(M);
        TStreamableObject* Copy = nullptr;
        M->CopyTo(Copy);
        Materials[M->GetSymbol()].reset(static_cast<TCatItem*>(Copy));
    }
    It.ApplyFormulas();
    // The same 87.485 as from the layout A fixture, this time with the block's own materials.
    EXPECT_NEAR(It.Calc(0, 45, 10, 20, 20, 0.15).qg, 87.485, 0.0005);
}

TEST_F(UFRadLayout, CopyPackAndCatalogueFile) {
    auto It = Construction();
    It->ForBmin = "0.1";
    It->Bmin = 0.1;
    It->SetCatSymbol("K1");
    // Goes to the bottom list, which then holds three layers: the two of the construction and this
    // one. Pack below brings it back to two.
    It->AddLayer(false, new TMatLayer);  // an empty layer
    TStreamableObject* Made = nullptr;
    It->CopyTo(Made);
    std::unique_ptr<TCatUFRadItem> Copy(dynamic_cast<TCatUFRadItem*>(Made));
    ASSERT_TRUE(Copy);
    TObjectStream A, B;
    It->Store(A);
    Copy->Store(B);
    // Compared before Pack, so the copy has to carry the empty layer too.
    EXPECT_EQ(StreamBytes(A), StreamBytes(B));
    auto* Layer = static_cast<TMatLayer*>(Copy->BottomLayers()->At(0));
    EXPECT_EQ(Layer->OwnerItem(), static_cast<TMatLayerOwner*>(Copy.get())) << "the copy's layers point at the copy";
    EXPECT_EQ(Layer->OwnerList(), Copy->BottomLayers());
    Copy->Pack();
    EXPECT_EQ(Copy->BottomLayers()->Count(), 2) << "the empty layer dropped";

    // A user catalogue under its version name, read back.
    QTemporaryDir Dir;
    const String Name = Dir.path() + "/konstrukcje.ufr";
    {
        TCat Cat(nullptr);
        // Copy gives up its item here and is null afterwards; later checks go through the item
        // read back.
        Cat.AddItem(Copy.release());
        ASSERT_TRUE(Cat.SaveToFile(Name, UFRadVerInfo()));
    }
    // A second catalogue, filled after the first one is gone, so its contents can only come from
    // the file.
    TCat Back(nullptr);
    Back.LoadFromFile(Name, UFRadVerInfo(), true, true);
    ASSERT_EQ(Back.GetCount(), 1);
    auto* Read = dynamic_cast<TCatUFRadItem*>(Back.GetItem(0));
    ASSERT_TRUE(Read);
    EXPECT_EQ(Read->ForBmin, "0.1");
    EXPECT_EQ(Read->CatSymbol(), "K1");
    EXPECT_EQ(Read->BottomLayers()->Count(), 2);
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    // The version name is looked for within the first 40 bytes, without fixing its exact offset.
    EXPECT_TRUE(F.read(40).contains("ZALCDUFR1.00"));
}

// Fields are found by name in any order, unknown ones are passed over, a value of another kind is taken
// as the field's; a record that ends early, a count beyond the data, a number that is none or anything
// but layers in a layer list is refused.
TEST_F(UFRadLayout, RecordStreamByNameAndDamage) {
    const QByteArray Fixture = FixtureBytes("ufrad-a.hex");
    TObjectStream S0;
    FillStream(S0, Fixture);
    TCatUFRadItem Probe;
    // The qualified call reads the base class part alone, so the stream stops where the named
    // fields begin. Everything before that point serves below as an intact prefix.
    Probe.TSDPPicCatItem::Load(S0);
    const int64_t RecordStart = S0.GetPosition();

    // Builds a record as the field count followed by each name and its value. The value bytes go
    // in raw, with no check, which lets the cases below write damaged ones.
    auto Record = [](std::initializer_list<std::pair<const char*, QByteArray>> Fields) {
        TObjectStream S;
        S.WriteInteger(Integer(Fields.size()));
        for (const auto& [Name, Value] : Fields) {
            S.WriteString(QString::fromLatin1(Name));
            S.Write(Value.constData(), Integer(Value.size()));
        }
        return StreamBytes(S);
    };
    // Two empty layer lists, one for the top layers and one for the bottom layers, which follow
    // the named fields.
    const QByteArray NoLayers = QByteArray::fromHex("00000000000000000a000000") + QByteArray::fromHex("00000000000000000a000000");
    const QByteArray Prefix = Fixture.left(RecordStart);
    {
        TObjectStream S;
        FillStream(S, Prefix +
                          Record({{"pf_location", QByteArray::fromHex("0b02000000")},
                                  {"PF_Unknown", QByteArray::fromHex("07") + QByteArray(8, '\0')},
                                  {"PF_Bmin", QByteArray::fromHex("0104003026322e")},
                                  {"PF_Dnmin", QByteArray::fromHex("0714ae47e17a143040")}}) +
                          NoLayers);
        TCatUFRadItem It;
        It.Load(S);
        // The field was written as pf_location, so names are matched without regard to case.
        EXPECT_EQ(It.Location, ufLocOnGround);
        EXPECT_EQ(It.ForBmin, "0&2.") << "a text is the formula";
        EXPECT_EQ(It.Bmin, EmptyFloat) << "which does not evaluate";
        EXPECT_EQ(It.DnMin, 16) << "a float for an integer field, rounded";
        EXPECT_EQ(It.GetSymbol(), "GP-STROP-16") << "the base record's symbol stays";
    }
    // Each case starts with the intact base part, so a refusal comes from what follows it.
    const QByteArray Damaged[] = {
        Prefix + QByteArray::fromHex("ffffff7f"),                                                // count
        Prefix + Record({{"PF_Bmin", QByteArray::fromHex("07000000000000f07f")}}) + NoLayers,  // infinity
        Prefix + Record({{"PF_Bmin", QByteArray::fromHex("0700")}}),                            // ends early
        // A collection where a layer belongs.
        Prefix + Record({}) + QByteArray::fromHex("01000000010000000a000000") +
            QByteArray::fromHex("9600000000000000000000000a000000") + NoLayers,
    };
    for (const QByteArray& Bad : Damaged) {
        TObjectStream S;
        FillStream(S, Bad);
        TCatUFRadItem It;
        EXPECT_ANY_THROW(It.Load(S)) << Bad.mid(RecordStart).toHex().toStdString();
    }
    // Every truncation of both fixtures is refused or read within its bytes; nothing crashes.
    for (const char* Name : {"ufrad-a.hex", "ufrad-b.hex"}) {
        const QByteArray Full = FixtureBytes(Name);
        // N stops one short of the full size; the complete fixtures are covered by the layout
        // tests.
        for (int N = 0; N < Full.size(); ++N) {
            TObjectStream S;
            FillStream(S, Full.left(N));
            TCatUFRadItem It;
            // Both outcomes pass, since some cuts may still read. Only Exception is caught:
            // anything else thrown escapes and fails the test.
            try {
                if (QByteArray(Name).contains("-a")) It.Load(S);
                else It.Load16(S);
            } catch (const Exception&) {
            }
        }
    }
}

}  // namespace
