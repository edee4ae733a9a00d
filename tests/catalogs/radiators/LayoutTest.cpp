// Records of the radiator and the series in both layouts: hand-checked bytes, what they load to, and the
// legacy quirks (n stored for m, ranges of sizes, the dropped seventh DN pair, Kv per element).
#include "RadTestSupport.h"
#include "TestSupport.h"

#include "catalog/Cat.h"
#include "platform/system/MessageBox.h"

namespace {

// A radiator "R1" of type 2: C1 2.5, C2 1, m 0.25, A0 A1 0, H 0.5, G0 0.125, L0 0, Lel 0.0625, F0 0,
// Fel 0.25, Mel 1, valve "Z", one DN row (0.5, 1), Beta3 of variant 0 = 1, one size of 10 elements at
// 20 with NeedOrder and NotRecommend.
const char* const RadiatorA =
    "0200 01000000 0200 5231 0000 0000"  // Typ 2, Visible, "R1", description, producer
    "0000 0000 0000"                     // diagram block, plan block, picture
    "04000000"                           // RadFlags: prPrefL
    "0000000000000440 000000000000f03f 000000000000d03f 0000000000000000 0000000000000000"
    "0000000000000440 000000000000f03f 000000000000d03f 0000000000000000 0000000000000000"
    "000000000000e03f" E8 E8 "000000000000c03f" E8           // H H0 Hel G0 Gel
    "0000000000000000 000000000000b03f 0000000000000000 000000000000d03f"  // L0 Lel F0 Fel
    E8 E8 E8 "000000000000f03f"                              // V0 Vel M0 Mel
    "05000000 01000000 0100 5a 0000"                         // AuxSet, DnSet, "Z", template
    "01000000 000000000000e03f 000000000000f03f"             // DN rows
    "0f000000 000000000000f03f" E8                           // 15 connection rows
    E8 E8 E8 E8 E8 E8 E8 E8 E8 E8 E8 E8 E8 E8 E8 E8 E8 E8 E8 E8 E8 E8 E8 E8 E8 E8 E8 E8
    "01000000 0000 0000 0a000000 0000000000003440 ff 1100";  // one size

// The same radiator in layout B, with Kv per element (b0 stored negative) and Vel 0.5 l.
const char* const RadiatorB =
    "0200 0200 5231 0000 0000"  // Typ 2, "R1", description, producer
    "0000 01"                   // legacy text, prPrefL
    "820000000020 810000000000 7f0000000000"                     // C1 C2 MC
    "000000000000 000000000000 800000000000" R48E R48E "7e0000000000" R48E  // A0 A1 H H0 Hel G0 Gel
    "000000000000 7d0000000000 000000000000 7f0000000000"        // L0 Lel F0 Fel
    R48E "800000000000" R48E "810000000000"                      // V0 Vel [l], M0 Mel
    "0300 01000000"                                              // AuxSet, DnSet
    "64ffffffffffffffffffffffffffff ffffffffffffffffffffffffffffff"  // Beta3, KvCor
    "800000000080 810000000000" R48E R48E R48E R48E R48E R48E R48E R48E R48E R48E R48E R48E
    "0100 5a"                                          // valve
    "0100 0100 0a00 0a00 ff 00 850000000020";          // sizes: 10 elements at 20

const char* const SeriesA =
    "0000 01000000 0100 53 0000 0000 0000 0000 0000"   // Typ 0, Visible, "S", texts, blocks, picture
    "02000000 02000000 0a000000"                        // members: count, capacity, delta
    "30010000 0200 5231 30010000 0200 5232";            // TSeriesItem "R1", "R2"

const char* const SeriesB =
    "0000 0100 53 0000 0000"
    "0200 0200 0a00 3001 0200 5231 3001 0200 5232";

}  // namespace

TEST(RadiatorLayouts, RadiatorLayoutAReadsAndWritesTheSameBytes) {
    const QByteArray Bytes = HexBytes(RadiatorA);
    auto R = FromA<TCatRadItem>(Bytes);
    EXPECT_EQ(R->GetSymbol(), "R1");
    EXPECT_EQ(R->RawTyp(), 2);
    EXPECT_TRUE(R->prPrefL());
    EXPECT_FALSE(R->prKvPerItem());
    EXPECT_EQ(R->C1, 2.5);
    EXPECT_EQ(R->MC, 0.25);
    EXPECT_DOUBLE_EQ(R->GetNC(), 1.25);
    EXPECT_EQ(R->H0, EmptyFloat);
    EXPECT_EQ(R->Lel, 0.0625);
    EXPECT_EQ(R->Mel, 1);
    EXPECT_EQ(R->GetAuxSet(), 5);
    EXPECT_TRUE(R->InAuxSet(2));
    EXPECT_FALSE(R->InAuxSet(1));
    EXPECT_FALSE(R->InAuxSet(31));
    EXPECT_EQ(R->GetDztSymbol(), "Z");
    ASSERT_EQ(R->KvDnCount(), 1);
    EXPECT_EQ(R->KvDnItem(0)->b1, 1);
    ASSERT_EQ(R->ConnCount(), 15);
    EXPECT_EQ(R->ConnItem(0)->Beta3, 1);
    ASSERT_EQ(R->NCount(), 1);
    EXPECT_EQ(R->NItem(0)->Nel(), 10);
    EXPECT_EQ(R->NItem(0)->Price, 20);
    EXPECT_TRUE(R->NItem(0)->NeedOrder());
    EXPECT_TRUE(R->NItem(0)->NotRecommend());
    EXPECT_FALSE(R->NItem(0)->Removed());
    EXPECT_EQ(H(RecordA(R.get())), H(Bytes));
}

// The first five numbers are read twice: the second set wins.
TEST(RadiatorLayouts, TheSecondSetOfCoefficientsIsTheOneKept) {
    QByteArray Bytes = HexBytes(RadiatorA);
    const int FirstC1 = 2 + 4 + 4 + 2 + 2 + 2 + 2 + 2 + 4;  // Typ flags symbol texts blocks picture RadFlags
    Bytes.replace(FirstC1, 8, HexBytes("0000000000001440"));  // 5.0 in the first set only
    auto R = FromA<TCatRadItem>(Bytes);
    EXPECT_EQ(R->C1, 2.5);
    EXPECT_EQ(H(RecordA(R.get())), H(HexBytes(RadiatorA)));
}

TEST(RadiatorLayouts, RadiatorLayoutBReadsAndWritesTheSameBytes) {
    const QByteArray Bytes = HexBytes(RadiatorB);
    auto R = FromB<TCatRadItem>(Bytes);
    EXPECT_EQ(R->RadFlags, prPrefLBit | prKvPerItemBit);
    EXPECT_EQ(R->C1, 2.5);
    EXPECT_EQ(R->MC, 0.25);
    EXPECT_DOUBLE_EQ(R->Vel, 0.0005);
    EXPECT_DOUBLE_EQ(R->GetVelL(), 0.5);
    EXPECT_EQ(R->V0, EmptyFloat);
    EXPECT_EQ(R->AuxSet, 3);
    ASSERT_EQ(R->KvDnCount(), 1) << "the trailing empty DN rows are packed away";
    EXPECT_EQ(R->KvDnItem(0)->b0, 0.5) << "made positive";
    EXPECT_EQ(R->DnSet, 1);
    ASSERT_EQ(R->ConnCount(), 15);
    EXPECT_EQ(R->ConnItem(0)->Beta3, 1);
    EXPECT_EQ(R->ConnItem(1)->Beta3, EmptyFloat);
    EXPECT_EQ(R->ConnItem(0)->KvCor, EmptyFloat);
    ASSERT_EQ(R->NCount(), 1);
    EXPECT_EQ(R->NItem(0)->Nel(), 10);
    EXPECT_EQ(R->NItem(0)->Price, 20);
    EXPECT_EQ(R->GetDztSymbol(), "Z");
    EXPECT_EQ(H(RecordB(R.get())), H(Bytes));
}

// Layout B keeps Beta3 and KvCor in hundredths in a byte whose 255 means empty: 2.55 and above are
// written as 2.54, so no value given reads back as empty.
TEST(RadiatorLayouts, CoefficientBytesStopBelowTheEmptyByte) {
    struct TCase {
        double Given, Read;
    } const Cases[] = {{2.54, 2.54}, {2.55, 2.54}, {3.0, 2.54}, {0, 0}, {-0.5, 0}, {EmptyFloat, EmptyFloat}};
    for (const TCase& C : Cases) {
        auto R = FromB<TCatRadItem>(HexBytes(RadiatorB));
        R->ConnItem(1)->Beta3 = C.Given;
        R->ConnItem(1)->KvCor = C.Given;
        auto Back = FromB<TCatRadItem>(RecordB(R.get()));
        EXPECT_DOUBLE_EQ(Back->ConnItem(1)->Beta3, C.Read) << C.Given;
        EXPECT_DOUBLE_EQ(Back->ConnItem(1)->KvCor, C.Read) << C.Given;
    }
}

TEST(RadiatorLayouts, SeriesInBothLayouts) {
    for (bool Legacy : {false, true}) {
        SCOPED_TRACE(Legacy ? "layout B" : "layout A");
        const QByteArray Bytes = HexBytes(Legacy ? SeriesB : SeriesA);
        auto S = Legacy ? FromB<TCatRadSeriesItem>(Bytes) : FromA<TCatRadSeriesItem>(Bytes);
        EXPECT_EQ(S->GetSymbol(), "S");
        EXPECT_TRUE(S->Visible());
        EXPECT_TRUE(S->GetSeries());
        ASSERT_EQ(S->MemberCount(), 2);
        EXPECT_EQ(S->Member(1)->GetSymbol(), "R2");
        EXPECT_EQ(S->Member(1)->Series, S.get());
        EXPECT_EQ(H(Legacy ? RecordB(S.get()) : RecordA(S.get())), H(Bytes));
    }
}

namespace {
// The layout-B radiator with its size list replaced by Sizes (Int16 counts; 0x8000 empty).
QByteArray LegacyWithSizes(std::initializer_list<int> Sizes) {
    QByteArray Bytes = HexBytes(RadiatorB);
    Bytes.chop(6 + 10);  // the size list of one row
    const QByteArray Header = HexBytes("0000 0000 0a00");
    QByteArray List = Header;
    List[0] = char(Sizes.size());
    List[2] = char(Sizes.size());
    for (int N : Sizes) {
        List += char(N & 0xFF);
        List += char((N >> 8) & 0xFF);
        List += HexBytes("ff 00" R48E);
    }
    return Bytes + List;
}

std::vector<Integer> Counts(const TCatRadItem& R) {
    std::vector<Integer> V;
    for (Integer I = 0; I < R.NCount(); ++I) V.push_back(R.NItem(I)->Nel());
    return V;
}
}  // namespace

TEST(RadiatorLayouts, LegacySizeRanges) {
    struct TCase {
        std::initializer_list<int> Stored;
        std::vector<Integer> Loaded;
    } Cases[] = {
        {{10, -2, 20}, {10, 12, 14, 16, 18, 20}},
        {{10, -3, 20}, {10, 13, 16, 19}},       // (20 - 10) / 3 rounds to 3 steps
        {{4, -1, 5, 9}, {4, 5}},                // rows after the third are replaced too
        {{10, 0x8000, 20}, {10, 20}},           // an empty second count is no step: the empty row is packed away
        {{10, -2}, {10, -2}},                   // two rows are no range
        {{0x8000, -2, 20}, {}},                 // no first count: no range
    };
    for (const TCase& C : Cases) {
        auto R = FromB<TCatRadItem>(LegacyWithSizes(C.Stored));
        EXPECT_EQ(Counts(*R), C.Loaded);
    }
}

TEST(RadiatorLayouts, LegacyExponentAndKvPerElement) {
    // n = 1.3 of an old file loads as m = 0.3 and is written as 0.3, which loads as 0.3 again.
    QByteArray Bytes = HexBytes(RadiatorB);
    const int MCAt = 2 + 4 + 2 + 2 + 2 + 1 + 12;
    Bytes.replace(MCAt, 6, HexBytes("816666666626"));
    auto R = FromB<TCatRadItem>(Bytes);
    EXPECT_NEAR(R->MC, 0.3, 1e-11);
    auto Back = FromB<TCatRadItem>(RecordB(R.get()));
    EXPECT_NEAR(Back->MC, 0.3, 1e-11);

    // Kv per element survives layout B only through a negative b0 among the first six pairs; the
    // seventh pair is always dropped.
    R->SetprKvPerItem(true);
    for (Integer I = 1; I < 7; ++I) {
        auto* Row = new TRadKvDnItem;
        Row->b0 = 0.1 * I;
        Row->b1 = 1;
        R->InsertKvDnItem(I, Row);
    }
    auto Again = FromB<TCatRadItem>(RecordB(R.get()));
    EXPECT_TRUE(Again->prKvPerItem());
    ASSERT_EQ(Again->KvDnCount(), 6) << "the seventh pair is empty and packed away";
    EXPECT_DOUBLE_EQ(Again->KvDnItem(5)->b0, 0.5);
    EXPECT_EQ(Again->DnSet, 0x3F);
    R->SetprKvPerItem(false);
    EXPECT_FALSE(FromB<TCatRadItem>(RecordB(R.get()))->prKvPerItem());
}

TEST(RadiatorLayouts, EveryRadiatorHasFifteenConnectionRows) {
    TCatRadItem New;
    EXPECT_EQ(New.ConnCount(), 15);
    // A layout-A record with three connection rows gets twelve empty ones.
    TCatRadItem Few;
    Few.DeleteConnItem(14);
    while (Few.ConnCount() > 3) Few.DeleteConnItem(Few.ConnCount() - 1);
    Few.ConnItem(2)->KvCor = 0.9;
    auto R = FromA<TCatRadItem>(RecordA(&Few));
    ASSERT_EQ(R->ConnCount(), 15);
    EXPECT_EQ(R->ConnItem(2)->KvCor, 0.9);
    EXPECT_TRUE(R->ConnItem(3)->IsEmpty());
}

TEST(RadiatorLayouts, CopyCarriesEverything) {
    auto R = FromB<TCatRadItem>(HexBytes(RadiatorB));
    R->LegacyText = QStringLiteral("stary opis");
    R->CatSymbolTemplate = QStringLiteral("P%L4#0MM");
    TStreamableObject* Dest = nullptr;
    R->CopyTo(Dest);
    std::unique_ptr<TStreamableObject> Copy(Dest);
    auto* C = dynamic_cast<TCatRadItem*>(Dest);
    ASSERT_TRUE(C);
    EXPECT_EQ(H(RecordA(C)), H(RecordA(R.get())));
    EXPECT_EQ(H(RecordB(C)), H(RecordB(R.get())));
    EXPECT_EQ(C->LegacyText, "stary opis");
    EXPECT_NE(C->NItem(0), R->NItem(0)) << "rows are copied, not shared";

    auto S = FromA<TCatRadSeriesItem>(HexBytes(SeriesA));
    S->RadFlags = 4;
    Dest = nullptr;
    S->CopyTo(Dest);
    std::unique_ptr<TStreamableObject> SeriesCopy(Dest);
    auto* SC = dynamic_cast<TCatRadSeriesItem*>(Dest);
    ASSERT_TRUE(SC);
    EXPECT_EQ(SC->MemberCount(), 2);
    EXPECT_EQ(SC->Member(0)->Series, SC);
    EXPECT_EQ(SC->RadFlags, 4);
}

TEST(RadiatorLayouts, DamagedCountsAreRefusedBeforeAllocating) {
    QByteArray Bytes = HexBytes(RadiatorA);
    const int DnCountAt = Bytes.size() - 4 - 19 - 15 * 16 - 4 - 16 - 4;
    Bytes.replace(DnCountAt, 4, HexBytes("ffffff7f"));
    TObjectStream S;
    FillStream(S, Bytes);
    TCatRadItem R;
    EXPECT_THROW(R.Load(S), EObjectStream);
}

TEST(RadiatorSeries, MembersResolveInTheCatalogue) {
    TMessageBoxTestSink Boxes;
    TCat Cat(nullptr);
    auto* R1 = FromA<TCatRadItem>(HexBytes(RadiatorA)).release();
    R1->SetProducer(QStringLiteral("CALORA"));
    R1->RadFlags = prKvPerItemBit;
    Cat.AddItem(R1);
    auto* S = FromA<TCatRadSeriesItem>(HexBytes(SeriesA)).release();
    Cat.AddItem(S);
    S->ResolveLinks(&Cat);
    // R2 is unknown: reported, left unresolved, the loop goes on.
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_TRUE(Boxes.Last().Text.contains("'R2'"));
    EXPECT_TRUE(Boxes.Last().Text.contains("grzejników S "));
    EXPECT_EQ(S->MemberRadiator(0), R1);
    EXPECT_EQ(S->MemberRadiator(1), nullptr);
    EXPECT_EQ(S->MemberCount(), 2) << "an unresolved member is kept";
    EXPECT_EQ(S->RawTyp(), 2) << "the type of the first member";
    EXPECT_EQ(S->GetProducer(), "CALORA");
    EXPECT_TRUE(S->prKvPerItem());
    // Forwarded to the first member.
    EXPECT_EQ(S->GetDztSymbol(), "Z");
    EXPECT_EQ(S->GetHeight(), 0.5);
    EXPECT_EQ(S->GetHeight0(), EmptyFloat);
    EXPECT_EQ(S->GetAuxSet(), 5);
    EXPECT_TRUE(S->InAuxSet(0));
    EXPECT_TRUE(S->HasSize(0));
    EXPECT_FALSE(S->HasSize(10));

    // A series whose first member is unresolved answers empty values; outside a catalogue nothing is
    // looked up (and nothing reported).
    TCatRadSeriesItem Lone;
    Lone.InsertMember(0, new TSeriesItem);
    Boxes.Clear();
    Lone.Pack();
    EXPECT_EQ(Boxes.Count(), 0);
    EXPECT_EQ(Lone.GetDztSymbol(), "");
    EXPECT_EQ(Lone.GetHeight(), EmptyFloat);
    EXPECT_EQ(Lone.GetAuxSet(), 0);
    EXPECT_FALSE(Lone.InAuxSet(0));
}
