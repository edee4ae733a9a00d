// The legacy vocabulary (type codes, preset symbols, connection bytes), the DN series and their texts, and
// the selection interface of the item base: connections, DN sets, nearest DNs, packing and flags.
#include "../DecimalSepScope.h"
#include "TestSupport.h"
#include "ValveTestSupport.h"

#include "catalog/Cat.h"
#include "platform/core/Codec.h"
#include "platform/core/Reflection.h"

// Blank text gives EmptyFloat and a number gives its value. Other text is packed as a negative
// base-100 number whose digits are the character codes less 32: 'A' is 65, so 33, and "AB" is -(33
// + 34 * 100) = -3433. The function returns true in all of these cases.
TEST(ValveConversions, PresetTextToNumber) {
    TDecimalSepScope Point(".");
    struct TCase {
        const char* Text;
        double Value;
    } Cases[] = {
        {"", EmptyFloat}, {"   ", EmptyFloat}, {"3", 3}, {" 2.5 ", 2.5},
        {"1,5", -211217},  // not numeric: '5' 21, ',' 12, '1' 17, the first character least significant
        {"A", -33},        {"AB", -3433},     {"N", -46},
    };
    for (const TCase& C : Cases) {
        double V = 0;
        EXPECT_TRUE(PresetTextToNumber(C.Text, V));
        EXPECT_EQ(V, C.Value) << C.Text;
    }
}

// The text is filled with spaces on the right up to the width of 6. A negative value is unpacked
// from its lowest base-100 digit: -3433 gives 33 and then 34, which are 'A' and 'B' once 32 is
// added back.
TEST(ValveConversions, PresetNumberToText) {
    TDecimalSepScope Point(".");
    struct TCase {
        double Value;
        const char* Text;
    } Cases[] = {
        {2.5, "2.5   "}, {3, "3     "}, {10, "10    "}, {0.05, "0.05  "}, {-3433, "AB    "},
        {-46, "N     "}, {EmptyFloat, "      "},
    };
    for (const TCase& C : Cases) {
        String T;
        PresetNumberToText(6, T, C.Value);
        EXPECT_EQ(T, C.Text) << C.Value;
    }
    // A non-numeric symbol of up to six characters comes back as it was.
    for (const char* Symbol : {"N", "AB", "Zx-q!", "abcdef"}) {
        // Six base-100 digits stay below 1e12, which a double holds exactly, so no character is
        // lost. The trim removes the padding before the comparison.
        double V = 0;
        PresetTextToNumber(Symbol, V);
        String T;
        PresetNumberToText(6, T, V);
        EXPECT_EQ(TrimStr(T), Symbol);
    }
}

TEST(ValveConversions, TypeCodes) {
    const std::pair<Integer, Integer> From[] = {{14, 117}, {78, 118}, {117, 117}, {1, 1}};
    for (auto [Legacy, Current] : From) EXPECT_EQ(TypFromLegacy(Legacy), Current);
    // The way back is not one to one: 117 and 119 both become 14, and 14 loads as 117, so 119 does
    // not survive a round trip. Codes outside the mapping pass through unchanged.
    const std::pair<Integer, Integer> To[] = {{117, 14}, {118, 78}, {119, 14}, {14, 14}, {5, 5}};
    for (auto [Current, Legacy] : To) EXPECT_EQ(TypToLegacy(Current), Legacy);
}

TEST(ValveConversions, LegacyConnectionCodes) {
    const Integer Codes[] = {0, 5, 10, 100, 105, 125, 254, 255, 255};
    for (Integer I = 0; I <= 8; ++I) EXPECT_EQ(LegacyConnToCode(I), Codes[I]) << I;
    // Codes 120, 125 and 130 all fold into legacy 5, which loads as 125. A code with no legacy
    // counterpart, such as 15 or 200, gives 255.
    const std::pair<Integer, Integer> Back[] = {{0, 0},   {5, 1},   {10, 2},   {100, 3}, {105, 4}, {120, 5},
                                                {125, 5}, {130, 5}, {254, 6},  {15, 255}, {200, 255}};
    for (auto [Code, Legacy] : Back) EXPECT_EQ(CodeToLegacyConn(Code), Legacy) << Code;
    Byte List[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 255};
    // This list uses another numbering than LegacyConnToCode: here 5 becomes 120 and 10 becomes
    // 125, while there 5 becomes 125. The bytes are replaced in place, and 12 and 255 are left as
    // they are.
    RemapLegacyConnCodes(14, List);
    const Byte Remapped[] = {0, 5, 10, 100, 105, 120, 200, 205, 20, 15, 125, 130, 12, 255};
    for (int I = 0; I < 14; ++I) EXPECT_EQ(List[I], Remapped[I]) << I;
}

// A legacy record read and written unchanged keeps its connection types: DW (1) and P (2) no longer load
// as flanges that write back as 5.
TEST(ValveConversions, LegacyConnectionsSurviveARoundTrip) {
    for (Byte Legacy : {Byte(0), Byte(1), Byte(2), Byte(3), Byte(4), Byte(5), Byte(255)}) {
        TCatDztKvItem V;
        V.SetConnType(1, LegacyConnToCode(Legacy));
        V.SetConnType(2, 100);
        auto Read = FromB<TCatDztKvItem>(RecordB(&V));
        // Byte 255 stands for no connection: it loads as EmptyInt, yet must write back as the same
        // record.
        EXPECT_EQ(Read->GetConnType(1), Legacy == 255 ? EmptyInt : LegacyConnToCode(Legacy)) << int(Legacy);
        EXPECT_EQ(RecordB(Read.get()), RecordB(&V));
    }
}

TEST(ValveConversions, DnSeries) {
    TDecimalSepScope Point(".");
    EXPECT_EQ(DnFromIndex(0), 10);
    EXPECT_EQ(DnFromIndex(18), 500);
    // Index 18 is the last of this series; 9 and 17 are the last of the next two. One step further
    // gives EmptyInt, and the text functions then give blanks or an empty string.
    EXPECT_EQ(DnFromIndex(19), EmptyInt);
    EXPECT_EQ(Dn2FromIndex(9), 52);
    EXPECT_EQ(Dn2FromIndex(10), EmptyInt);
    EXPECT_EQ(CuDnFromIndex(17), 267);
    EXPECT_EQ(CuDnFromIndex(18), EmptyInt);
    String S;
    DnText(1, 4, S);
    EXPECT_EQ(S, "  15");
    DnText(19, 4, S);
    EXPECT_EQ(S, "    ");
    Dn2Text(0, true, S);
    EXPECT_EQ(S, QStringLiteral("14\u00D71.5"));
    Dn2Text(6, false, S);
    EXPECT_EQ(S, "30");
    Dn2Text(255, true, S);
    EXPECT_EQ(S, "");
    CuDnText(6, true, S);
    EXPECT_EQ(S, QStringLiteral("28\u00D71.5"));
    CuDnText(9, true, S);
    EXPECT_EQ(S, QStringLiteral("54\u00D72"));
    CuDnText(18, true, S);
    EXPECT_EQ(S, "");
}

TEST(ValveInterface, Connections) {
    TCatDztKvItem V;
    // Connections count from 1. Setting the third one extends the list to three, and the two
    // skipped ones read as EmptyInt, as does a number past the end.
    V.SetConnType(3, 100);
    EXPECT_EQ(V.GetConnItemsCount(), 3);
    EXPECT_EQ(V.GetConnType(1), EmptyInt);
    EXPECT_EQ(V.GetConnType(3), 100);
    EXPECT_EQ(V.GetConnType(4), EmptyInt);
    EXPECT_THROW(V.GetConnKey(1, 1), EListError) << "no row 1";
    // Row 255 means no DN and is answered before any row is looked up, so it does not throw
    // although the item has no rows.
    EXPECT_EQ(V.GetConnKey(3, 255), EmptyInt);
    V.InsertRow(0, new TDztKvDNItem);
    V.InsertRow(1, new TDztKvDNItem);
    EXPECT_EQ(V.GetConnKey(1, 1), EmptyInt) << "no type";

    TCatDztKvItem P;
    P.SetConnType(1, 100);
    P.SetConnType(3, EmptyInt);
    P.Pack();
    EXPECT_EQ(P.GetConnItemsCount(), 1) << "trailing empty connections are dropped";
    EXPECT_TRUE(P.coGlobal());
}

TEST(ValveInterface, PackKeepsRowPositions) {
    TCatDztKvItem V;
    // A row's index is its DN index, so Pack may cut only the empty rows at the end. Rows 0 and 1
    // stay although empty, rows 4 to 18 go, and the DN set becomes bits 2 and 3, which is 0xC.
    for (int I = 0; I < 19; ++I) V.InsertRow(I, new TDztKvDNItem);
    V.KvRow(2)->Kv = 1;
    V.KvRow(3)->Kv = 2;
    V.KvRow(3)->Conn1Key = MakeConnKey(100, 25);
    V.Pack();
    EXPECT_EQ(V.GetDnCount(), 4);
    EXPECT_EQ(V.DnSet(), 0xC);
    EXPECT_TRUE(V.GetInstallFlags() & ifConn1DnRows);
    EXPECT_FALSE(V.GetInstallFlags() & ifConn2DnRows);
    EXPECT_EQ(V.GetConnKey(1, 3), MakeConnKey(100, 25));
    // A row with only a flag set is not empty.
    TDztKvDNItem Flagged;
    EXPECT_TRUE(Flagged.IsEmpty());
    Flagged.SetNeedOrder(true);
    EXPECT_FALSE(Flagged.IsEmpty());
}

TEST(ValveInterface, NearestDn) {
    TCatDztKvItem V;
    // The search turns round when its own direction holds nothing: down from 5 finds no lower bit
    // and returns 7, and with only bit 2 set, up from 17 returns 2.
    V.SetDnSet((1 << 7) | (1 << 9));
    EXPECT_EQ(V.NearestDnDown(5), 7);
    EXPECT_EQ(V.NearestDnUp(5), 7);
    EXPECT_EQ(V.NearestDnDown(8), 7);
    EXPECT_EQ(V.NearestDnUp(8), 9);
    V.SetDnSet(1 << 2);
    EXPECT_EQ(V.NearestDnUp(17), 2);
    EXPECT_EQ(V.NearestDnDown(1), 2);
    V.SetDnSet(0);
    EXPECT_EQ(V.NearestDnDown(5), 255) << "no DN: the absence of a DN";
    EXPECT_EQ(V.NearestDnUp(5), 255);
}

TEST(ValveInterface, DnsByConnectionKind) {
    TSelOptionsScope Options;
    TCatDztKvItem V;
    V.SetConnType(1, 200);  // metric thread
    for (Integer I = 0; I < 2; ++I) V.InsertRow(I, new TDztKvDNItem);
    V.SetDnSet(0x3);
    EXPECT_EQ(V.GetDn(1), 16);
    EXPECT_EQ(V.GetDn(2), EmptyInt) << "not offered";
    EXPECT_TRUE(V.HasDn(15.5)) << "rounded to 16";
    EXPECT_TRUE(V.HasDn(14.5)) << "halves to even: 14";
    // Only index 1, DN 16, is left. 14.5 still rounds to 14, which is no longer offered.
    V.SetDnSet(0x2);
    EXPECT_FALSE(V.HasDn(14.5));
    EXPECT_FALSE(V.HasDn(EmptyFloat));
    EXPECT_EQ(V.GetConnKey(1, 1), MakeConnKey(200, 16));

    // In a pipe's sub-catalogue a DZ valve takes the pipe's rows, and is not global.
    TTestPipe Pipe;
    Pipe.Rows = {{16, 0.012}, {20, 0.016}};
    Pipe.Flags = ppCHInst | ppGlicolEtyl;
    TCat Cat(nullptr);
    Cat.OwnerItem = &Pipe;
    auto* InPipe = new TCatDztKvItem;
    InPipe->SetConnType(1, 0);
    InPipe->SetDnSet(0x3);
    InPipe->SetUsageFlags(ufGlobal);
    Cat.AddItem(InPipe);
    // Connection type 0 at index 1 reads the second row of the owning pipe, 20, where the steel
    // table gives 15.
    EXPECT_EQ(InPipe->GetDn(1), 20);
    EXPECT_TRUE(InPipe->HasDn(16));
    EXPECT_FALSE(InPipe->HasDn(15));
    // The ufGlobal bit was set above, so the owning pipe overrides the stored flag here.
    EXPECT_FALSE(InPipe->coGlobal());
    EXPECT_EQ(InPipe->GetPipeSymbol(), "RURA");
    // The pipe's flags are carried over to the valve: ppCHInst sets usage bits 0 and 1, supply and
    // return, and ppGlicolEtyl sets install bit 5. Install bit 0, cold water, stays clear because
    // the pipe lacks it.
    InPipe->AfterResolveLinks();
    EXPECT_TRUE(InPipe->UsageBit<0>() && InPipe->UsageBit<1>());
    EXPECT_TRUE(InPipe->InstallBit<5>());
    EXPECT_FALSE(InPipe->InstallBit<0>());
    Cat.OwnerItem = nullptr;
    TCatDztKvItem Main;
    Main.SetConnType(1, 0);
    Main.SetDnSet(0x3);
    EXPECT_EQ(Main.GetDn(1), 15) << "the steel table";
}

// Every published flag property reads and writes its own bit (bit 31 as the sign of the word).
TEST(ValveInterface, FlagProperties) {
    const std::pair<const char*, int> Usage[] = {
        {"coCHSupply", 0},      {"coCHReturn", 1},     {"coCHSupplyOrReturn", 2}, {"coReduction", 3},
        {"coExtension", 4},     {"coPSignal", 5},      {"coDNDown", 6},           {"coAddPTodPSt", 7},
        {"coNeedMatInfo", 8},   {"coInsertInRes", 9},  {"coRegXp", 10},           {"coRegKv", 11},
        {"coRegdP", 12},        {"coRegQ", 13},        {"coGlobal", 15},          {"coAddXp", 16},
        {"coXpFKv", 17},        {"coXpFQ", 18},        {"coSmoothdPReg", 19},     {"coSmoothKvReg", 20},
        {"coCheckQrange", 21},  {"coValveInRad", 22},  {"coUsedInMatSet", 23},    {"coDztSet", 24},
        {"coUserDztSet", 25},   {"coDNUp", 26},        {"coSmoothQReg", 27},      {"coXpUnitProcdP", 29},
        {"coDontPutToMatSet", 30}, {"coFlowmeter", 31}};
    for (auto [Name, Bit] : Usage) {
        // A new item for each name lets the whole word be compared, so a property that also
        // touched another bit would fail. For bit 31 the word is 0x80000000, while the property
        // must still read 1 and not -1.
        TCatDztKvItem V;
        SetOrdProp(&V, Name, 1);
        EXPECT_EQ(V.GetUsageFlags(), LongWord(1) << Bit) << Name;
        EXPECT_EQ(GetOrdProp(&V, Name), 1) << Name;
        SetOrdProp(&V, Name, 0);
        EXPECT_EQ(V.GetUsageFlags(), 0u) << Name;
    }
    const std::pair<const char*, int> Install[] = {{"coH2OCW", 0},      {"coH2OHW", 1},      {"coH2OCyr", 2},
                                                   {"coGlicolEtyl", 5}, {"coGlicolProp", 6}, {"coOnCUPipeConn", 9}};
    for (auto [Name, Bit] : Install) {
        TCatDztKvItem V;
        SetOrdProp(&V, Name, 1);
        EXPECT_EQ(V.GetInstallFlags(), 1 << Bit) << Name;
    }
    TCatDztKvItem V;
    V.SetUsageFlags(ufDNDown);
    EXPECT_EQ(GetOrdProp(&V, "coDNUpAndDown"), 0);
    // The combined properties need both of their bits. Bits 6 and 26 are set here, but of supply
    // and return only bit 0, so the second property stays 0 until the flags are 3.
    V.SetUsageFlags(ufDNDown | ufDNUp | 1);
    EXPECT_EQ(GetOrdProp(&V, "coDNUpAndDown"), 1);
    EXPECT_EQ(GetOrdProp(&V, "coCHSupplyAndReturn"), 0);
    V.SetUsageFlags(3);
    EXPECT_EQ(GetOrdProp(&V, "coCHSupplyAndReturn"), 1);
}

TEST(ValveInterface, PseudoItemsAndMaterialsList) {
    TCatDztSetKvItem Kv;
    Kv.SetTyp(106);
    EXPECT_EQ(Kv.GetSymbol(), "KV=?");
    // By the bit table of the test above, these are supply, return, DN down, global and DN up
    // (bits 0, 1, 6, 15 and 26). The install flags 0x67 are the three waters and both glycols,
    // bits 0, 1, 2, 5 and 6.
    EXPECT_EQ(Kv.GetUsageFlags(), 0x04008043u);
    EXPECT_EQ(Kv.GetInstallFlags(), 0x67);
    EXPECT_EQ(Kv.GetDnSet(), AllDnBits);
    EXPECT_FALSE(Kv.GetAddToMat()) << "the imposed-Kv type";
    TCatDztSetKvItem Dp;
    Dp.SetTyp(121);
    EXPECT_EQ(Dp.GetSymbol(), "dP=?");
    EXPECT_EQ(Dp.GetDescription(), QStringLiteral("Armatura z narzuconym spadkiem ciśnienia dP [Pa]"));

    TCatDztKvItem V;
    V.SetTyp(35);
    EXPECT_FALSE(V.GetAddToMat()) << "a tee";
    V.SetTyp(40);
    EXPECT_TRUE(V.GetAddToMat());
    V.SetUsageFlags(ufDontPutToMatSet);
    EXPECT_FALSE(V.GetAddToMat());
}

TEST(ValveInterface, SelectabilityFollowsTheOptions) {
    TSelOptionsScope Options;
    TCatDztKvItem V;
    V.SetNeedOrder(true);
    EXPECT_FALSE(V.IsSelectable());
    DztSelOptions().NoSelNeedOrder = false;
    EXPECT_TRUE(V.IsSelectable());
    TKvPresetItem P;
    P.Kv = 1;
    P.SetNotRecommend(true);
    EXPECT_FALSE(P.IsSelectableRow());
    DztSelOptions().NoSelNotRecommend = false;
    EXPECT_TRUE(P.IsSelectableRow());
    P.SetSymbol("N");
    // The preset symbol is packed as in PresetTextToNumber: 'N' is 78, less 32 is 46, negated.
    EXPECT_EQ(P.NumSymbol(), -46);
}

TEST(ValveInterface, SideVariantAndSymmetricLink) {
    TCat Cat(nullptr);
    auto* V = new TCatDztKvItem;
    V->SetSymbol("ZAS");
    V->SetUsageFlags(ufCHSupply);
    V->SetSRSymbol("POW");
    auto* R = new TCatDztKvItem;
    R->SetSymbol("POW");
    R->SetSRSymbol(">ZAS");
    Cat.AddItem(V);
    Cat.AddItem(R);
    // Links are resolved once both items are in the catalogue, since ZAS names POW, which is added
    // after it.
    Cat.ResolveLinks();
    EXPECT_EQ(V->GetSRItem(), R);
    EXPECT_EQ(R->GetSRItem(), nullptr) << "a symbol beginning with '>' is never looked up";
    TCatDztOrFittItem0* Item = nullptr;
    // V carries the supply bit alone, so side 1 is answered with V itself and 0, while side 2, the
    // return, gives 2.
    EXPECT_EQ(V->SelectSideVariant(Item, 1), 0);
    EXPECT_EQ(Item, V);
    EXPECT_EQ(V->SelectSideVariant(Item, 2), 2);
    EXPECT_EQ(V->SelectSideVariant(Item, 3), 0);
}

// A packed symbol far beyond six characters (damaged data) still gives characters of the packing's range,
// one per base-100 digit.
TEST(ValveConversions, PresetNumberFarBeyondTheSymbolRange) {
    // The values run from 2^55, above the range where a double holds every integer, to nearly the
    // largest double; the last two also exceed a 64-bit integer.
    for (double Value : {-3.6028797018963968e16, -1e18, -1e30, -1.7e308}) {
        String T;
        PresetNumberToText(64, T, Value);
        const QByteArray Bytes = AnsiEncode(TrimStr(T));
        // Without this check an empty text would pass, as the loop below would not run.
        ASSERT_FALSE(Bytes.isEmpty()) << Value;
        for (char C : Bytes) {
            // The range is 32 plus a digit of 0 to 99. The cast to Byte is needed because codes
            // 128 to 131 are negative where char is signed.
            EXPECT_GE(Byte(C), 32) << Value;
            EXPECT_LE(Byte(C), 131) << Value;
        }
    }
}

// Under a comma locale the DN wall texts and the preset texts carry the comma, as every formatter does;
// a preset text written so reads back as its number, while a point locale still takes "1,5" as letters.
TEST(ValveConversions, TextsUnderACommaLocale) {
    const QString X = QString(QChar(0x00D7));
    TDecimalSepScope Comma(",");
    String S;
    Dn2Text(0, true, S);
    EXPECT_EQ(S, "14" + X + "1,5");
    CuDnText(6, true, S);
    EXPECT_EQ(S, "28" + X + "1,5");
    CuDnText(9, true, S);
    EXPECT_EQ(S, "54" + X + "2");
    struct TCase {
        double Value;
        // With a comma, 2.5 is written with two decimals as "2,50", where the point locale gives
        // "2.5". Packed symbols do not depend on the separator.
        const char* Text;
    } const Cases[] = {{2.5, "2,50  "}, {3, "3,00  "}, {0.05, "0,05  "}, {12.5, "12,5  "}, {-3433, "AB    "}};
    for (const TCase& C : Cases) {
        String T;
        PresetNumberToText(6, T, C.Value);
        EXPECT_EQ(T, C.Text) << C.Value;
        double Back = 0;
        PresetTextToNumber(T, Back);
        EXPECT_EQ(Back, C.Value) << C.Text;
    }
    double V = 0;
    PresetTextToNumber("1,5", V);
    EXPECT_EQ(V, 1.5);
    // A second comma makes the text non-numeric, so it is packed as characters and comes out
    // negative.
    PresetTextToNumber("1,5,2", V);
    EXPECT_LT(V, 0) << "not a number";
    // From here the point applies although the comma scope is still alive, so the same "1,5" is
    // packed as letters again.
    TDecimalSepScope Point(".");
    PresetTextToNumber("1,5", V);
    EXPECT_EQ(V, -211217);
}
