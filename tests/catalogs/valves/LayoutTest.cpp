// The stored forms of the valve classes: hand-checked records of both layouts, and every class written,
// read and written again unchanged.
#include "../DecimalSepScope.h"
#include "TestSupport.h"
#include "ValveTestSupport.h"

#include "objects/StreamRegistry.h"

namespace {

// The record of TCatDztItem in layout A for a valve "K", Typ 1, usage 3, DN set {1}, two DW connections.
#define KV_BASE_A                                                                                        \
    "0100 01000000 01004b" NOSTR NOSTR NOSTR NOSTR NOSTR NOSTR NOSTR "03000000 00000000 02000000 020505" \
    NOSTR NOSTR E4 E4 E4 E4 E8 E8

std::unique_ptr<TCatDztKvItem> SmallKvValve() {
    auto V = std::make_unique<TCatDztKvItem>();
    V->SetTyp(1);
    V->SetSymbol("K");
    V->SetUsageFlags(3);
    V->SetDnSet(2);
    V->SetConnType(1, 5);
    V->SetConnType(2, 5);
    auto* Row = new TDztKvDNItem;
    Row->Kv = 1.0;
    V->InsertRow(0, Row);
    return V;
}

}  // namespace

TEST(ValveLayout, KvValveLayoutA) {
    const QByteArray Expected = Hex(KV_BASE_A "00000000 00000000 0a000000"  // no additional fittings
                                              "01000000"                      // one DN row
                                              NOSTR NOSTR "0000" E8 E8 E8 E8 E8 E4 E4 E8 E8 E8 E8 "000000000000f03f");
    auto V = SmallKvValve();
    EXPECT_EQ(H(RecordA(V.get())), H(Expected));
    auto Read = FromA<TCatDztKvItem>(Expected);
    EXPECT_EQ(Read->GetSymbol(), "K");
    EXPECT_EQ(Read->GetConnType(2), 5);
    EXPECT_EQ(Read->KvRow(0)->Kv, 1.0);
    EXPECT_EQ(Read->KvRow(0)->Conn1Key, EmptyInt);
    EXPECT_EQ(RecordA(Read.get()), Expected);
}

TEST(ValveLayout, KvValveLayoutB) {
    // Typ, symbol, description, producer, legacy text, SRSymbol, MatSetSymbol, usage, DN set, the legacy
    // connections (DW = 1), count 2, not on copper, legacy preferred symbol; then the 33-byte rows: Real48
    // Kv 1.0, dPmax (empty, as kPa), price (empty), 15 bytes catalogue number.
    const QByteArray Expected = Hex("0100 01004b" NOSTR NOSTR NOSTR NOSTR NOSTR "03000000 02000000 01 01 02 00" NOSTR
                                    "0100 0100 2100 810000000000" R48E R48E "000000000000000000000000000000");
    auto V = SmallKvValve();
    EXPECT_EQ(H(RecordB(V.get())), H(Expected));
    auto Read = FromB<TCatDztKvItem>(Expected);
    EXPECT_EQ(Read->GetConnType(1), 5) << "legacy DW reads as DW";
    EXPECT_EQ(Read->KvRow(0)->Kv, 1.0);
    EXPECT_EQ(Read->KvRow(0)->dPmax, EmptyFloat);
    EXPECT_EQ(H(RecordB(Read.get())), H(Expected));
}

// A legacy presettable valve with everything the legacy record carries: the legacy text, the producer's
// need-order mark, the preferred connection symbol, bit 6 of the usage, a connection of legacy code 6 and a
// preset row with dPmax in kPa. The older writer dropped the two texts and the mark, so the record it
// wrote did not read back.
TEST(ValveLayout, PresetValveLegacyRecordReadsBackUnchanged) {
    TDecimalSepScope Point(".");  // legacy preset numbers as a point locale writes them
    const QByteArray Record = Hex(
        "0e00 01005a" NOSTR "02007e50 010058" NOSTR NOSTR "40000000 02000000 00 06 01 01 0300532f58"
        "00"                                             // coSmoothKvReg
        "0200 0200 2300"                                 // prices and catalogue numbers, skipped
        "b9c52ebca2b1 000000000000000000000000000000 2020202020202020202020202020"
        "820000000020 433100000000000000000000000000 2020202020202020202020202020"
        "b9c52ebca2b1 000000000000000000000000000000 0000 0000 1200"   // row 0: no presets
        "820000000020 433100000000000000000000000000 0100 0100 1200"   // row 1: price 2.5, "C1"
        "820000000040 800000000000 850000000048");                   // preset 3, Kv 0.5, 25 kPa
    auto V = FromB<TCatDztRKvItem>(Record);
    EXPECT_EQ(V->GetTypProp(), 117);
    EXPECT_TRUE(V->NeedOrder());
    EXPECT_EQ(V->GetProducer(), "P");
    EXPECT_EQ(V->GetUsageFlags(), ufDNDown | ufDNUp) << "bit 6 brings bit 26";
    EXPECT_EQ(V->GetInstallFlags(), ifOnCUPipeConn);
    EXPECT_EQ(V->PrefConnSymbol16(), "S/X");
    EXPECT_EQ(V->GetConnType(1), 0);
    EXPECT_EQ(V->GetConnType(2), 100) << "legacy code 6: an inch thread";
    ASSERT_EQ(V->GetDnCount(), 2);
    EXPECT_EQ(V->PresetRow(1)->Conn2Key, MakeConnKey(100, 20)) << "one steel DN larger than DN 15";
    EXPECT_EQ(V->PresetRow(0)->Conn2Key, EmptyInt) << "row 0 is not offered";
    EXPECT_EQ(V->PresetRow(1)->CatSymbol(), "C1");
    EXPECT_EQ(V->PresetRow(1)->Price, 2.5);
    ASSERT_EQ(V->PresetRow(1)->PresetCount(), 1);
    EXPECT_EQ(V->PresetRow(1)->KvPreset(0)->Symbol(), "3");
    EXPECT_EQ(V->PresetRow(1)->KvPreset(0)->Kv, 0.5);
    EXPECT_EQ(V->PresetRow(1)->KvPreset(0)->dPmax, 25000.0);
    EXPECT_EQ(H(RecordB(V.get())), H(Record));
}

TEST(ValveLayout, OrificeLayoutA) {
    const QByteArray Expected =
        Hex("6900 01000000 01004f" NOSTR NOSTR NOSTR NOSTR NOSTR NOSTR NOSTR "43030004 67000000 00000000 00" NOSTR
            NOSTR E4 E4 E4 E4 E8 E8 "01000000" NOSTR NOSTR "0000" E8 E8 E8 E8 E8 "7b14ae47e17a743f");
    TCatDztOrificeItem O;
    O.SetSymbol("O");
    auto* Bore = new TOrificeItem;
    Bore->SetDinsmm(5);
    O.InsertBore(0, Bore);
    EXPECT_EQ(H(RecordA(&O)), H(Expected));
    auto Read = FromA<TCatDztOrificeItem>(Expected);
    EXPECT_DOUBLE_EQ(Read->Bore(0)->Dinsmm(), 5);
    EXPECT_EQ(RecordA(Read.get()), Expected);
}

TEST(ValveLayout, SeriesAndAdditionalFittingBothLayouts) {
    TCatDztSeriesItem Series;
    Series.SetSymbol("S");
    Series.SetNeedOrder(true);
    auto* M = new TSeriesItem;
    M->SetSymbol("A");
    Series.InsertMember(0, M);
    const QByteArray A = Hex("0000 03000000 010053" NOSTR NOSTR NOSTR "01000000 01000000 0a000000 30010000 010041");
    const QByteArray B = Hex("0000 010053" NOSTR "01007e 0100 0100 0a00 3001 010041");
    EXPECT_EQ(H(RecordA(&Series)), H(A));
    EXPECT_EQ(H(RecordB(&Series)), H(B)) << "the need-order mark goes into the producer";
    auto ReadB = FromB<TCatDztSeriesItem>(B);
    EXPECT_TRUE(ReadB->NeedOrder());
    ASSERT_EQ(ReadB->MemberCount(), 1);
    EXPECT_EQ(ReadB->Member(0)->Series, ReadB.get());
    EXPECT_EQ(RecordA(FromA<TCatDztSeriesItem>(A).get()), A);

    TAddFittItem Fitting;
    Fitting.SetSymbol("F");
    Fitting.SetN(2);
    Fitting.SetDnIndex(1);
    EXPECT_EQ(H(RecordA(&Fitting)), H(Hex("010046 02 01")));
    EXPECT_EQ(H(RecordB(&Fitting)), H(Hex("010046 02 01")));
    TAddFittItem Blank;
    EXPECT_TRUE(Blank.IsEmpty());
    EXPECT_EQ(Blank.GetN(), 255);
    EXPECT_EQ(Blank.GetDnIndex(), EmptyInt);
    Blank.SetSymbol("X");
    EXPECT_EQ(Blank.GetN(), 1) << "a named fitting counts one piece";
}

TEST(ValveLayout, RegistrationCodes) {
    const std::pair<TStreamableObject*, Cardinal> Codes[] = {
        {new TCatDztSeriesItem, 300}, {new TCatDztOrificeItem, 310}, {new TCatDztKvItem, 311},
        {new TCatDztRKvItem, 312},    {new TCatDztRQItem, 313},      {new TCatDZTSDPItem, 314},
        {new TCatDztSDPRKvItem, 315}, {new TCatDztFMItem, 319},      {new TCatDztKvFQItem, 330},
        {new TCatDztTVCyrKvItem, 352}, {new TCatDzt1PipeKvItem, 357}, {new TAddFittItem, 359},
        {new TCatDztTVMixCWUKvItem, 370}, {new TCatDztPRegItem, 371}};
    for (auto [Object, Code] : Codes) {
        EXPECT_EQ(Object->GetRegCode(), Code) << Object->ClassName().toStdString();
        // Framed and read back through the registry, as a catalogue file holds it.
        TObjectStream S;
        S.WriteObject(Object);
        S.SetPosition(0);
        std::unique_ptr<TStreamableObject> Read(S.ReadObject());
        EXPECT_EQ(Read->ClassType(), Object->ClassType());
        delete Object;
    }
}

// Every kind with its rows filled, written, read and written again: the same bytes in both layouts, for
// the layouts each kind has.
TEST(ValveLayout, EveryKindRoundTrips) {
    auto Fill = [](TCatDztDnItemsItem* V) {
        V->SetSymbol("V1");
        V->SetDescription("Zawór");
        V->SetProducer("VALTEC");
        V->SetUsageFlags(V->GetUsageFlags() | 0x3);
        V->SetDnSet(0x6);
        V->SetConnType(1, 100);
        V->SetConnType(2, 105);
        for (int I = 0; I < 3; ++I) {
            TDztDNItem0* Row = V->NewDnRow();
            Row->SetCatSymbol(QStringLiteral("NR-%1").arg(I));
            Row->Price = 10.5 + I;
            Row->dPmax = 10000;
            Row->Qmin = 0.25;
            Row->Qmax = 1.5;
            if (auto* P = dynamic_cast<TDztDNPresetItem0*>(Row)) {
                for (int K = 0; K < 2; ++K) {
                    auto* Preset = P->NewPreset();
                    Preset->SetSymbol(K ? "N" : "2.5");
                    Preset->dPmax = 20000;
                    Preset->Qmax = 0.5;
                    if (auto* KvP = dynamic_cast<TKvPresetItem*>(Preset)) KvP->Kv = 0.5;
                    if (auto* Rq = dynamic_cast<TRQPresetItem*>(Preset)) Rq->Kv = 0.75;
                    if (auto* Sdp = dynamic_cast<TSDPPresetItem*>(Preset)) Sdp->dPst = 10000;
                    if (auto* One = dynamic_cast<T1PipePresetDztItem*>(Preset)) {
                        One->Beta = 0.35;
                        One->Kvb = 1.25;
                        One->Kvr = 2.5;
                    }
                    P->InsertPreset(K, Preset);
                }
            }
            if (auto* Kv = dynamic_cast<TDztKvDNItem*>(Row)) Kv->Kv = 1.25;
            if (auto* Fm = dynamic_cast<TDztFMDNItem*>(Row)) Fm->Qn = 0.75;
            if (auto* Sdp = dynamic_cast<TSDPDNItem*>(Row)) Sdp->Kvmax = 2.5;
            if (auto* Fq = dynamic_cast<TDztKvFQDNItem*>(Row)) Fq->A[1] = 0.5;
            if (auto* Rk = dynamic_cast<TSDPRKvDNItem*>(Row)) {
                auto* K = new TKvPresetItem;
                K->SetSymbol("1");
                K->Kv = 0.25;
                K->dPmax = 5000;
                Rk->KvPresets()->Insert(K);
            }
            V->InsertRow(I, Row);
        }
    };
    struct TCase {
        TCatDztDnItemsItem* Valve;
        bool LegacyRoundTrip;
    };
    const TCase Cases[] = {{new TCatDztKvItem, true},      {new TCatDztTVMixCWUKvItem, false},
                           {new TCatDztKvFQItem, false},   {new TCatDztRKvItem, true},
                           {new TCatDztTVCyrKvItem, false}, {new TCatDztFMItem, true},
                           {new TCatDztPRegItem, false},   {new TCatDztRQItem, true},
                           {new TCatDzt1PipeKvItem, true}, {new TCatDZTSDPItem, true},
                           {new TCatDztSDPRKvItem, true}};
    for (const TCase& C : Cases) {
        std::unique_ptr<TCatDztDnItemsItem> V(C.Valve);
        SCOPED_TRACE(V->ClassName().toStdString());
        Fill(V.get());
        auto* Fitting = new TAddFittItem;
        Fitting->SetSymbol("KOLANO");
        V->AddFittItems()->Insert(Fitting);
        const QByteArray A = RecordA(V.get());
        TObjectStream S;
        ::Fill(S, A);
        std::unique_ptr<TCatDztDnItemsItem> Read(static_cast<TCatDztDnItemsItem*>(V->ClassType()->NewInstance()));
        Read->Load(S);
        EXPECT_EQ(S.GetPosition(), A.size());
        EXPECT_EQ(H(RecordA(Read.get())), H(A));
        EXPECT_EQ(Read->GetAddFittCount(), 1);
        if (!C.LegacyRoundTrip) continue;
        const QByteArray B = RecordB(V.get());
        ::Fill(S, B);
        std::unique_ptr<TCatDztDnItemsItem> ReadB(static_cast<TCatDztDnItemsItem*>(V->ClassType()->NewInstance()));
        ReadB->Load16(S);
        EXPECT_EQ(S.GetPosition(), B.size());
        EXPECT_EQ(H(RecordB(ReadB.get())), H(B));
        EXPECT_EQ(ReadB->GetDnCount(), 3);
    }
}

// A copy is its own class with every row, preset and value.
TEST(ValveLayout, CopiesAreDeep) {
    TCatDztTVCyrKvItem V;
    V.SetSymbol("TC");
    V.Xpo = 2;
    auto* Row = new TTVCyrDztDNItem;
    Row->Kvdis = 1.5;
    auto* Preset = new TKvPresetItem;
    Preset->Kv = 0.3;
    Row->InsertPreset(0, Preset);
    V.InsertRow(0, Row);
    auto* T = new TTcyrItem;
    T->Tcyr = 55;
    V.TcyrItems()->Insert(T);
    std::unique_ptr<TCatDztTVCyrKvItem> Copy(CopyObject(&V));
    ASSERT_TRUE(Copy);
    EXPECT_EQ(RecordA(Copy.get()), RecordA(&V));
    EXPECT_NE(Copy->DnRow(0), V.DnRow(0));
    EXPECT_EQ(Copy->Tcyrmax(), 55);

    TCatDztOrificeItem O;
    auto* Bore = new TOrificeItem;
    Bore->Dins = 0.004;
    O.InsertBore(0, Bore);
    std::unique_ptr<TCatDztOrificeItem> OCopy(CopyObject(&O));
    EXPECT_EQ(RecordA(OCopy.get()), RecordA(&O));
}

// Damage: counts larger than the bytes left are refused before anything is allocated.
TEST(ValveLayout, CountsBeyondTheDataAreRefused) {
    const QByteArray Huge = Hex(KV_BASE_A "00000000 00000000 0a000000 ffffff7f");
    TObjectStream S;
    Fill(S, Huge);
    TCatDztKvItem V;
    EXPECT_THROW(V.Load(S), EObjectStream);
    const QByteArray HugeB = Hex("0100 01004b" NOSTR NOSTR NOSTR NOSTR NOSTR "03000000 02000000 01 01 02 00" NOSTR
                                 "ff7f ff7f 2100");
    Fill(S, HugeB);
    TCatDztKvItem VB;
    EXPECT_THROW(VB.Load16(S), EObjectStream);
}

namespace {

// Little-endian bytes of a legacy record, written field by field.
struct TLegacy {
    TObjectStream S;
    TLegacy& I16(int V) { return S.WriteSmallInt(SmallInt(V)), *this; }
    TLegacy& I32(Integer V) { return S.WriteInteger(V), *this; }
    TLegacy& B(int V) { return S.WriteByte(Byte(V)), *this; }
    TLegacy& Str(const char* T) { return S.WriteString(QString::fromUtf8(T)), *this; }
    TLegacy& R48(double V) { return S.WriteReal48(V), *this; }
    TLegacy& Fixed(const char* T) { return WriteFixedText(S, QString::fromUtf8(T), 15), *this; }
    // The legacy valve record with no connections of note.
    TLegacy& Valve(int Typ, LongWord Usage, Integer DnSet) {
        I16(Typ).Str("V").Str("").Str("").Str("").Str("").Str("");
        S.WriteLongWord(Usage);
        return I32(DnSet).B(0).B(0).B(2).B(0).Str("");
    }
    TLegacy& PriceList(int Count) {
        I16(Count).I16(Count).I16(35);
        for (int I = 0; I < Count; ++I) R48(1.0).Fixed("").S.Write("              ", 14);
        return *this;
    }
    QByteArray Data() { return Bytes(S); }
};

}  // namespace

// A legacy flow-meter row's points: point 0 gives Qmin and Kv, point 1 Qn, Qmax = 2 Qn and Kv, further points
// are read and not used.
TEST(ValveLegacyKinds, FlowMeterPoints) {
    TLegacy L;
    L.Valve(11, 0, 1).B(1).PriceList(1);
    L.I16(3).I16(3).I16(18).R48(9).R48(0.6).R48(1.5).R48(9).R48(1.5).R48(2.5).R48(9).R48(4).R48(7);
    L.R48(180).Fixed("WM-15");
    auto M = FromB<TCatDztFMItem>(L.Data());
    ASSERT_EQ(M->GetDnCount(), 1);
    EXPECT_NEAR(M->FMRow(0)->Qmin, 0.6, 1e-9);  // Real48 keeps 40 bits
    EXPECT_EQ(M->FMRow(0)->Qn, 1.5);
    EXPECT_EQ(M->FMRow(0)->Qmax, 3.0);
    EXPECT_EQ(M->FMRow(0)->Kv, 2.5);
    EXPECT_EQ(M->FMRow(0)->CatSymbol(), "WM-15");
    EXPECT_TRUE(M->UsageBit<31>() && M->UsageBit<27>() && M->UsageBit<21>());
    EXPECT_FALSE(M->UsageBit<13>()) << "coRegQ cleared";
}

// A legacy stabiliser with two shared presets and three rows, the second empty: rows one and three get
// copies of both presets, row two none.
TEST(ValveLegacyKinds, StabiliserSharesItsPresets) {
    TLegacy L;
    L.Valve(70, 0, 5).I16(2).I16(2).I16(18).R48(1).R48(5000).R48(0.4).R48(-46).R48(10000).R48(0.8);
    L.I16(3).I16(3).I16(87);
    for (int Row = 0; Row < 3; ++Row) {
        const double V = Row == 1 ? EmptyFloat : 1.0 + Row;
        for (int K = 0; K < 7; ++K) L.R48(V);
        L.Fixed(Row == 1 ? "" : "ASV");
        for (int K = 0; K < 5; ++K) L.R48(V);
    }
    const QByteArray Record = L.Data();
    auto S = FromB<TCatDZTSDPItem>(Record);
    ASSERT_EQ(S->GetDnCount(), 3);
    EXPECT_EQ(S->SDPRow(0)->PresetCount(), 2);
    EXPECT_EQ(S->SDPRow(1)->PresetCount(), 0);
    ASSERT_EQ(S->SDPRow(2)->PresetCount(), 2);
    EXPECT_EQ(S->SDPRow(2)->SDPPreset(1)->Symbol(), "N");
    EXPECT_EQ(S->SDPRow(2)->SDPPreset(1)->dPst, 10000);
    EXPECT_NE(S->SDPRow(0)->Preset(0), S->SDPRow(2)->Preset(0)) << "copies of their own";
    EXPECT_EQ(S->SDPRow(0)->dPmax, 1000.0) << "kPa read as Pa";
    EXPECT_EQ(H(RecordB(S.get())), H(Record));
}

// The one-pipe valve's Boolean only ever sets coSmoothKvReg; the flow regulator's sets it either way.
TEST(ValveLegacyKinds, SmoothKvRegBoolean) {
    for (bool Value : {false, true}) {
        TLegacy L;
        L.Valve(90, ufSmoothKvReg, 0).B(Value).PriceList(0);
        auto One = FromB<TCatDzt1PipeKvItem>(L.Data());
        EXPECT_TRUE(One->UsageBit<20>()) << "the usage word had it";
        TLegacy R;
        R.Valve(75, ufSmoothKvReg, 0).B(Value).PriceList(0);
        auto Rq = FromB<TCatDztRQItem>(R.Data());
        EXPECT_EQ(Rq->UsageBit<20>(), Value);
    }
    TLegacy L;
    L.Valve(90, 0, 0).B(0).PriceList(0);
    EXPECT_FALSE(FromB<TCatDzt1PipeKvItem>(L.Data())->UsageBit<20>());
}
