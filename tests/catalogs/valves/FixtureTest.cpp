// Hand-checked records of every valve kind in both layouts: a tiny valve of each kind written gives the
// bytes below, the bytes read give the values, and what is read writes the same bytes again.
#include "../DecimalSepScope.h"
#include "TestSupport.h"
#include "ValveTestSupport.h"

#include <functional>

namespace {

// The valve "K", flags Visible, DN set {0}, two DW connections; TYP and USAGE as little-endian hex.
#define BASE_A(TYP, USAGE) \
    TYP "01000000 01004b" NOSTR NOSTR NOSTR NOSTR NOSTR NOSTR NOSTR USAGE "00000000 01000000 020505" NOSTR NOSTR E4 E4 E4 E4 E8 E8
// ... then no additional fittings and one DN row.
#define DN_A(TYP, USAGE) BASE_A(TYP, USAGE) "00000000 00000000 0a000000 01000000"
// The fields every DN row starts with, all empty: symbol, catalogue number, flags, price, dPmin, dPmax,
// Qmin, Qmax, both keys, Pmin, Pmax, weight, capacity.
#define ROW0 NOSTR NOSTR "0000" E8 E8 E8 E8 E8 E4 E4 E8 E8 E8 E8
// The fields every preset row starts with: the symbol "1", the rest empty.
#define PRE1 "010031" NOSTR "0000" E8 E8 E8 E8 E8
// The legacy valve record: symbol, description, producer, legacy text, SRSymbol, MatSetSymbol, usage, DN
// set {0}, both connections DW (1), connection count 2, not on copper, no preferred symbol.
#define BASE_B(TYP, USAGE) TYP "01004b" NOSTR NOSTR NOSTR NOSTR NOSTR USAGE "01000000 01 01 02 00" NOSTR
// The legacy list of prices and catalogue numbers for one row (empty price, 14 spaces).
#define PRICES1 "0100 0100 2300" R48E "000000000000000000000000000000 2020202020202020202020202020"
#define CAT15 "000000000000000000000000000000"

// Doubles and Real48 values of the fixtures.
#define D0_25 "000000000000d03f"
#define D0_5 "000000000000e03f"
#define D1 "000000000000f03f"
#define D2 "0000000000000040"
#define D4 "0000000000001040"
#define D55 "0000000000804b40"
#define D60 "0000000000004e40"
#define D70 "0000000000805140"
#define D10000 "000000000088c340"
#define R0_25 "7f0000000000"
#define R0_5 "800000000000"
#define R1 "810000000000"
#define R2 "820000000000"
#define R5 "830000000020"
#define R10000 "8e000000401c"

template <class T> T* Base(T* V, Integer Typ) {
    V->SetTyp(Typ);
    V->SetSymbol("K");
    V->SetDnSet(1);
    V->SetConnType(1, 5);
    V->SetConnType(2, 5);
    return V;
}

TKvPresetItem* KvPreset1(double Kv) {
    auto* P = new TKvPresetItem;
    P->SetSymbol("1");
    P->Kv = Kv;
    return P;
}

TSDPDNItem* FillSdpRow(TSDPDNItem* Row) {
    Row->Kvmax = 2;
    auto* P = new TSDPPresetItem;
    P->SetSymbol("1");
    P->dPst = 10000;
    Row->InsertPreset(0, P);
    return Row;
}

// The stabiliser row of the fixtures: Kvmax 2, one preset "1" of dPst 10000.
#define SDPROW ROW0 E8 E8 D2 E8 E8 E8 E8 E8 E8 E8 E8 E8 E8 "01000000" "010031" NOSTR "0000" E8 E8 E8 E8 E8 E4 E4 E8 E8 E8 E8 D10000 E8 E8 E8 E8 E8
// Its legacy form: the shared preset list (number 1, dPst 10000 Pa, Qmax), then the row (Kvmin, Kvmax,
// KvOpt, Qmin, Qmax, dPmax, price, catalogue number, A0..A4).
#define SDPROW_B "0100 0100 1200" R1 R10000 R48E "0100 0100 5700" R48E R2 R48E R48E R48E R48E R48E CAT15 R48E R48E R48E R48E R48E

struct TFixture {
    const char* Name;
    std::function<TCatDztItem*()> Make;
    const char* A;
    const char* B;
    // Checks of an item read from A (Legacy false) or from B (true).
    std::function<void(TCatDztItem*, bool Legacy)> Check;
};

const TFixture Fixtures[] = {
    {"mixing valve 370",
     [] {
         auto* V = Base(new TCatDztTVMixCWUKvItem, 78);
         auto* Row = new TDztKvDNItem;
         Row->Kv = 1;
         V->InsertRow(0, Row);
         V->dPcwhwmax = 0.5;
         auto* T = new TTmixItem;
         T->Tmix = 60;
         V->TmixItems()->Insert(T);
         return V;
     },
     DN_A("4e00", "00002000") ROW0 D1 D0_5 "01000000" NOSTR NOSTR "0000" E8 D60,
     // The Kv valve's legacy rows (Kv, dPmax in kPa, price, catalogue number); coCheckQrange is not written.
     BASE_B("4e00", "00000000") "0100 0100 2100" R1 R48E R48E CAT15,
     [](TCatDztItem* I, bool Legacy) {
         auto* V = static_cast<TCatDztTVMixCWUKvItem*>(I);
         EXPECT_EQ(V->GetTypProp(), Legacy ? 118 : 78) << "legacy 78 reads as 118";
         EXPECT_EQ(V->KvRow(0)->Kv, 1.0);
         EXPECT_EQ(V->dPcwhwmax, Legacy ? EmptyFloat : 0.5);
         EXPECT_EQ(V->TMixmax(), Legacy ? EmptyFloat : 60.0);
     }},
    {"Kv(Q) valve 330",
     [] {
         auto* V = Base(new TCatDztKvFQItem, 3);
         auto* Row = new TDztKvFQDNItem;
         Row->A[0] = 1;
         Row->A[1] = 0.5;
         V->InsertRow(0, Row);
         return V;
     },
     DN_A("0300", "00000000") ROW0 D1 D0_5 E8 E8 E8 E8 E8,
     // No legacy layout of its own: the valve record alone.
     BASE_B("0300", "00000000"),
     [](TCatDztItem* I, bool Legacy) {
         auto* V = static_cast<TCatDztKvFQItem*>(I);
         ASSERT_EQ(V->GetDnCount(), Legacy ? 0 : 1);
         if (!Legacy) { EXPECT_EQ(V->GetKv(0, 2), 2.0); }
     }},
    {"presettable valve 312",
     [] {
         auto* V = Base(new TCatDztRKvItem, 117);
         auto* Row = new TDztDNPresetItem;
         Row->InsertPreset(0, KvPreset1(0.5));
         V->InsertRow(0, Row);
         return V;
     },
     DN_A("7500", "00080000") ROW0 "01000000" PRE1 D0_5,
     // coSmoothKvReg, the skipped prices, then per row: price, catalogue number, the presets (number, Kv,
     // dPmax in kPa).
     BASE_B("0e00", "00080000") "00" PRICES1 R48E CAT15 "0100 0100 1200" R1 R0_5 R48E,
     [](TCatDztItem* I, bool) {
         auto* V = static_cast<TCatDztRKvItem*>(I);
         EXPECT_EQ(V->GetTypProp(), 117);
         ASSERT_EQ(V->PresetRow(0)->PresetCount(), 1);
         EXPECT_EQ(V->PresetRow(0)->KvPreset(0)->Symbol(), "1");
         EXPECT_EQ(V->GetKvMax(0), 0.5);
     }},
    {"thermostatic circulation valve 352",
     [] {
         auto* V = Base(new TCatDztTVCyrKvItem, 117);
         auto* Row = new TTVCyrDztDNItem;
         Row->InsertPreset(0, KvPreset1(0.5));
         Row->Kvdis = 1;
         V->InsertRow(0, Row);
         V->Xpo = 2;
         V->Tdis = 70;
         auto* T = new TTcyrItem;
         T->Tcyr = 55;
         V->TcyrItems()->Insert(T);
         return V;
     },
     // The preset rows, Kvdismin, Kvdis; then Xpo, TdisStart, Tdis and the circulation temperatures.
     DN_A("7500", "00080000") ROW0 "01000000" PRE1 D0_5 E8 D1 D2 E8 D70 "01000000" NOSTR NOSTR "0000" E8 D55,
     BASE_B("0e00", "00080000"),
     [](TCatDztItem* I, bool Legacy) {
         auto* V = static_cast<TCatDztTVCyrKvItem*>(I);
         EXPECT_EQ(V->GetTypProp(), 117);
         ASSERT_EQ(V->GetDnCount(), Legacy ? 0 : 1);
         EXPECT_EQ(V->Tcyrmin(), Legacy ? EmptyFloat : 55.0);
         if (Legacy) return;
         EXPECT_EQ(V->TVCyrRow(0)->Kvdis, 1.0);
         EXPECT_EQ(V->Xpo, 2.0);
         EXPECT_EQ(V->Tdis, 70.0);
         EXPECT_EQ(V->GetKvMin(0), 0.5);
     }},
    {"flow meter 319",
     [] {
         auto* V = Base(new TCatDztFMItem, 11);
         auto* Row = new TDztFMDNItem;
         Row->Qmin = 0.5;
         Row->Qn = 1;
         Row->Qmax = 2;
         Row->Kv = 2;
         V->InsertRow(0, Row);
         return V;
     },
     DN_A("0b00", "00002088") NOSTR NOSTR "0000" E8 E8 E8 D0_5 D2 E4 E4 E8 E8 E8 E8 D2 E8 D1,
     // A Boolean, the prices, per row the points (a, Q, Kv) of Qmin and Qn, then price and catalogue
     // number; the meter's usage bits are not written.
     BASE_B("0b00", "00000000") "01" PRICES1 "0200 0200 1200" R0_5 R0_5 R2 R1 R1 R2 R48E CAT15,
     [](TCatDztItem* I, bool) {
         auto* V = static_cast<TCatDztFMItem*>(I);
         EXPECT_EQ(V->GetUsageFlags() & 0x88200000, 0x88200000u);
         EXPECT_EQ(V->FMRow(0)->Qmin, 0.5);
         EXPECT_EQ(V->FMRow(0)->Qmax, 2.0);
         EXPECT_EQ(V->GetQmaxNominal(), 1.0);
         EXPECT_EQ(V->GetKv(0, 1), 2.0);
     }},
    {"pressure regulator 371",
     [] {
         auto* V = Base(new TCatDztPRegItem, 160);
         auto* Row = new TDztPRegDNItem;
         Row->Kv = 2;
         Row->QmaxIndustry = 4;
         V->InsertRow(0, Row);
         return V;
     },
     DN_A("a000", "00002000") ROW0 D2 D4 E8 E8,
     BASE_B("a000", "00000000"),
     [](TCatDztItem* I, bool Legacy) {
         auto* V = static_cast<TCatDztPRegItem*>(I);
         ASSERT_EQ(V->GetDnCount(), Legacy ? 0 : 1);
         if (Legacy) return;
         EXPECT_EQ(V->PRegRow(0)->QmaxIndustry, 4.0);
         EXPECT_EQ(V->GetDnQmax(0), EmptyFloat) << "the house value answers";
     }},
    {"flow regulator 313",
     [] {
         auto* V = Base(new TCatDztRQItem, 75);
         auto* Row = new TRQDnItem;
         auto* P = new TRQPresetItem;
         P->SetSymbol("1");
         P->Kv = 0.5;
         Row->InsertPreset(0, P);
         V->InsertRow(0, Row);
         return V;
     },
     DN_A("4b00", "00202000") ROW0 "01000000" PRE1 D0_5,
     // coSmoothKvReg, the prices, per row the presets (number, Qmax, Kv), price and catalogue number.
     BASE_B("4b00", "00200000") "00" PRICES1 "0100 0100 1200" R1 R48E R0_5 R48E CAT15,
     [](TCatDztItem* I, bool) {
         auto* V = static_cast<TCatDztRQItem*>(I);
         ASSERT_EQ(V->RQRow(0)->PresetCount(), 1);
         EXPECT_EQ(V->RQRow(0)->RQPreset(0)->Kv, 0.5);
         EXPECT_EQ(V->RQRow(0)->RQPreset(0)->Symbol(), "1");
     }},
    {"one-pipe valve 357",
     [] {
         auto* V = Base(new TCatDzt1PipeKvItem, 90);
         auto* Row = new T1PipePresetDztDNItem;
         auto* P = new T1PipePresetDztItem;
         P->SetSymbol("1");
         P->Beta = 0.25;
         P->Kvb = 1;
         P->Kvr = 2;
         Row->InsertPreset(0, P);
         V->InsertRow(0, Row);
         return V;
     },
     DN_A("5a00", "00080000") ROW0 "01000000" PRE1 D0_25 D1 D2,
     // coSmoothKvReg, the prices, per row price, catalogue number and the presets (number, Beta, Kvb, Kvr,
     // dPmax in kPa).
     BASE_B("5a00", "00080000") "00" PRICES1 R48E CAT15 "0100 0100 1e00" R1 R0_25 R1 R2 R48E,
     [](TCatDztItem* I, bool) {
         auto* V = static_cast<TCatDzt1PipeKvItem*>(I);
         ASSERT_EQ(V->PipeRow(0)->PresetCount(), 1);
         EXPECT_EQ(V->PipeRow(0)->PipePreset(0)->Beta, 0.25);
         EXPECT_EQ(V->PipeRow(0)->PipePreset(0)->Kvr, 2.0);
     }},
    {"differential-pressure stabiliser 314",
     [] {
         auto* V = Base(new TCatDZTSDPItem, 70);
         V->InsertRow(0, FillSdpRow(new TSDPDNItem));
         return V;
     },
     DN_A("4600", "00100000") SDPROW,
     BASE_B("4600", "00100000") SDPROW_B,
     [](TCatDztItem* I, bool) {
         auto* V = static_cast<TCatDZTSDPItem*>(I);
         EXPECT_EQ(V->SDPRow(0)->Kvmax, 2.0);
         ASSERT_EQ(V->SDPRow(0)->PresetCount(), 1);
         EXPECT_EQ(V->SDPRow(0)->SDPPreset(0)->dPst, 10000.0);
     }},
    {"stabiliser with presettable Kv 315",
     [] {
         auto* V = Base(new TCatDztSDPRKvItem, 71);
         auto* Row = new TSDPRKvDNItem;
         FillSdpRow(Row);
         Row->KvPresets()->Insert(KvPreset1(0.5));
         V->InsertRow(0, Row);
         return V;
     },
     DN_A("4700", "00000000") SDPROW "01000000" PRE1 D0_5,
     // As the stabiliser, then the prices and per row the Kv presets in the preset-row layout.
     BASE_B("4700", "00000000") SDPROW_B PRICES1 R48E CAT15 "0100 0100 1200" R1 R0_5 R48E,
     [](TCatDztItem* I, bool) {
         auto* V = static_cast<TCatDztSDPRKvItem*>(I);
         EXPECT_EQ(V->SDPRKvRow(0)->PresetCount(), 1);
         ASSERT_EQ(V->SDPRKvRow(0)->KvPresetCount(), 1);
         EXPECT_EQ(V->SDPRKvRow(0)->KvPreset(0)->Kv, 0.5);
     }},
    {"orifice 310",
     [] {
         auto* O = new TCatDztOrificeItem;
         O->SetSymbol("K");
         auto* Bore = new TOrificeItem;
         Bore->SetDinsmm(5);
         O->InsertBore(0, Bore);
         return static_cast<TCatDztItem*>(O);
     },
     "6900 01000000 01004b" NOSTR NOSTR NOSTR NOSTR NOSTR NOSTR NOSTR "43030004 67000000 00000000 00" NOSTR NOSTR E4 E4
         E4 E4 E8 E8 "01000000" NOSTR NOSTR "0000" E8 E8 E8 E8 E8 "7b14ae47e17a743f",
     // Usage with bit 26 cleared (bit 6 stands for both), no connections, the bores in mm.
     "6900 01004b" NOSTR NOSTR NOSTR NOSTR NOSTR "43030000 00000000 ff ff 00 00" NOSTR "0100 0100 0600" R5,
     [](TCatDztItem* I, bool) {
         auto* O = static_cast<TCatDztOrificeItem*>(I);
         EXPECT_EQ(O->GetUsageFlags(), 0x04000343u);
         EXPECT_EQ(O->GetInstallFlags(), 0x67);
         ASSERT_EQ(O->BoreCount(), 1);
         EXPECT_DOUBLE_EQ(O->Bore(0)->Dinsmm(), 5);
     }},
};

}  // namespace

TEST(ValveFixtures, EveryKindInBothLayouts) {
    TDecimalSepScope Point(".");  // legacy preset numbers as a point locale writes them
    for (const TFixture& F : Fixtures) {
        SCOPED_TRACE(F.Name);
        std::unique_ptr<TCatDztItem> V(F.Make());
        for (bool Legacy : {false, true}) {
            SCOPED_TRACE(Legacy ? "layout B" : "layout A");
            const QByteArray Expected = Hex(Legacy ? F.B : F.A);
            EXPECT_EQ(H(Legacy ? RecordB(V.get()) : RecordA(V.get())), H(Expected));
            TObjectStream S;
            Fill(S, Expected);
            std::unique_ptr<TCatDztItem> Read(static_cast<TCatDztItem*>(V->ClassType()->NewInstance()));
            if (Legacy) Read->Load16(S);
            else Read->Load(S);
            EXPECT_EQ(S.GetPosition(), Expected.size()) << "record not read to its end";
            EXPECT_EQ(Read->GetSymbol(), "K");
            F.Check(Read.get(), Legacy);
            EXPECT_EQ(H(Legacy ? RecordB(Read.get()) : RecordA(Read.get())), H(Expected)) << "written again";
        }
    }
}
