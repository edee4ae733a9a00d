// Kv, zeta and pressure drops of the valve kinds, the orifice in a pipe, the series' member choice, and
// the empty values through all of them.
#include "TestSupport.h"
#include "ValveTestSupport.h"

#include "catalog/Cat.h"
#include "server/Edition.h"

#include <cmath>

namespace {

// Builds a row that the callers hand straight to InsertRow and never delete themselves. Qmax stays
// empty unless it is given: the drop checks need only Kv, while the series fixture passes Qmax as
// the member's nominal flow.
TDztKvDNItem* KvRow(double Kv, double Qmax = EmptyFloat) {
    auto* R = new TDztKvDNItem;
    R->Kv = Kv;
    R->Qmax = Qmax;
    return R;
}

// NotRecommend matters only while DztSelOptions().NoSelNotRecommend is on; with that option off
// the preset counts like any other.
TKvPresetItem* Preset(const char* Symbol, double Kv, bool NotRecommend = false) {
    auto* P = new TKvPresetItem;
    P->SetSymbol(Symbol);
    P->Kv = Kv;
    P->SetNotRecommend(NotRecommend);
    return P;
}

// A presettable valve with one DN row (index 0) listing N (0.9, not recommended), 2 (0.4) and 1 (0.2).
std::unique_ptr<TCatDztRKvItem> PresetValve() {
    // N has the largest Kv and is listed first, so a lookup that ignored the filter would answer
    // 0.9 and be told apart from the filtered 0.4.
    auto V = std::make_unique<TCatDztRKvItem>();
    auto* Row = new TDztDNPresetItem;
    Row->InsertPreset(0, Preset("N", 0.9, true));
    Row->InsertPreset(1, Preset("2", 0.4));
    Row->InsertPreset(2, Preset("1", 0.2));
    V->InsertRow(0, Row);
    V->SetDnSet(1);
    return V;
}

// A valve without rows offering the DN indexes of DnSet, added to Cat.
TCatDztKvItem* AddValve(TCat& Cat, const char* Symbol, Integer DnSet) {
    auto* V = new TCatDztKvItem;
    V->SetSymbol(Symbol);
    V->SetDnSet(DnSet);
    Cat.AddItem(V);
    return V;
}

}  // namespace

// The drop in Pa is 1e5 * (Q / Kv)^2. Row 0 has a Kv of 1 and row 1 none, so the table covers both
// the formula and the empty values that must pass through it unchanged.
TEST(ValveHydraulics, KvValveDrop) {
    TCatDztKvItem V;
    V.InsertRow(0, KvRow(1.0));
    V.InsertRow(1, KvRow(EmptyFloat));
    V.SetDnSet(3);
    struct TCase {
        Integer Dn;
        double Q, Dp;
    } Cases[] = {
        {0, 0.5, 25000},              // the worked value: 1e5 * (0.5 / 1.0)^2
        {0, 1.0, 100000},             // Q = Kv: one bar
        {0, 0, 0},                    // no flow, no drop
        {0, EmptyFloat, EmptyFloat},  // empty in, empty out
        {1, 0.5, EmptyFloat},         // no Kv: no drop of about 0 from the empty value
    };
    for (const TCase& C : Cases) {
        EXPECT_DOUBLE_EQ(V.GetDp(C.Dn, C.Q), C.Dp) << C.Dn << " " << C.Q;
        // A plain Kv valve has nothing to throttle with, so the throttled drop equals the open
        // one. The preset drop, which is the difference of the two, is therefore 0 below, and it
        // is empty when the row has no Kv.
        EXPECT_DOUBLE_EQ(V.GetDpThrottled(C.Dn, 0, C.Q), C.Dp);
    }
    EXPECT_EQ(V.GetPresetDp(0, 0, 0.5), 0);
    EXPECT_EQ(V.GetPresetDp(1, 0, 0.5), EmptyFloat);
    EXPECT_THROW(V.GetKvMax(0), EAbstractError) << "no presetting";
}

// The largest selectable Kv gives the open drop and the smallest gives the throttled one. Both are
// searched again at each call, so a changed option takes effect on a valve that already exists.
TEST(ValveHydraulics, PresetKvRangeFollowsTheOptions) {
    TSelOptionsScope Options;
    auto V = PresetValve();
    EXPECT_EQ(V->GetKvMax(0), 0.4) << "N is not recommended";
    EXPECT_EQ(V->GetKvMin(0), 0.2);
    // With N left out, the open drop uses Kv 0.4: 1e5 * (0.4 / 0.4)^2 = 100000. The throttled one
    // uses 0.2: 1e5 * (0.4 / 0.2)^2 = 400000. The presetting itself takes the difference, 300000.
    EXPECT_DOUBLE_EQ(V->GetDp(0, 0.4), 100000);
    EXPECT_DOUBLE_EQ(V->GetDpThrottled(0, 0, 0.4), 400000);
    EXPECT_DOUBLE_EQ(V->GetPresetDp(0, 0, 0.4), 300000);
    DztSelOptions().NoSelNotRecommend = false;
    EXPECT_EQ(V->GetKvMax(0), 0.9);
    EXPECT_EQ(V->GetKvMin(0), 0.2);
    EXPECT_EQ(V->GetKv(0, 1.0), 0.9);
}

// A row without a selectable preset has no Kv: the drops are empty, not 1e5 * (Q / -1e17)^2.
TEST(ValveHydraulics, PresetValveWithoutSelectablePresetHasNoDrop) {
    TSelOptionsScope Options;
    auto V = PresetValve();
    // Each preset is now excluded for a different reason: N is not recommended, "2" is removed and
    // "1" has to be ordered. Switching off NoSelRemoved further down therefore brings back "2"
    // alone, with its Kv of 0.4.
    V->PresetRow(0)->KvPreset(1)->SetRemoved(true);
    V->PresetRow(0)->KvPreset(2)->SetNeedOrder(true);
    EXPECT_EQ(V->GetKvMax(0), EmptyFloat);
    EXPECT_EQ(V->GetKvMin(0), EmptyFloat);
    EXPECT_EQ(V->GetDp(0, 0.5), EmptyFloat);
    EXPECT_EQ(V->GetDpThrottled(0, 0, 0.5), EmptyFloat);
    EXPECT_EQ(V->GetPresetDp(0, 0, 0.5), EmptyFloat);
    DztSelOptions().NoSelRemoved = false;
    EXPECT_EQ(V->GetKvMax(0), 0.4);
    // A preset without Kv is never selectable.
    V->PresetRow(0)->KvPreset(1)->Kv = EmptyFloat;
    EXPECT_EQ(V->GetKvMax(0), EmptyFloat);
}

// The throttled drop is taken at the calculation DN, which may be smaller than the DN asked for.
// The steps below change the conditions for that one by one on the same valve, so their order
// matters.
TEST(ValveHydraulics, ThrottledDropAtTheCalculationDn) {
    TSelOptionsScope Options;
    TCatDztRKvItem V;
    V.SetTyp(117);
    for (int I = 0; I < 4; ++I) {
        auto* Row = new TDztDNPresetItem;
        // Only rows 2 and 3 get a preset, Kv 0.1 and 0.2, matching the DN set 0xC (bits 2 and 3).
        // The different values show which row a drop was computed from.
        if (I >= 2) Row->InsertPreset(0, Preset("1", I == 2 ? 0.1 : 0.2));
        V.InsertRow(I, Row);
    }
    V.SetDnSet(0xC);
    EXPECT_EQ(V.GetCalcDnIndex(3, 0), 3) << "the DN may not go down";
    V.SetUsageFlags(V.GetUsageFlags() | ufDNDown);
    EXPECT_EQ(V.GetCalcDnIndex(3, 0), 2) << "the smallest DN offered";
    EXPECT_EQ(V.GetCalcDnIndex(3, 1), 3) << "mode 1 keeps the DN";
    // DN index 3 is asked for but row 2 answers: 1e5 * (0.1 / 0.1)^2 = 100000. Row 3 with its Kv
    // of 0.2 would give 25000.
    EXPECT_DOUBLE_EQ(V.GetDpThrottled(3, 0, 0.1), 100000);
    V.SetTyp(1);
    // The type and the ufRegKv bit are changed together, because the DN stays put only when
    // neither of them lets the valve go down. ufDNDown is still set here.
    V.SetUsageFlags(V.GetUsageFlags() & ~ufRegKv);
    EXPECT_EQ(V.GetCalcDnIndex(3, 0), 3) << "neither presetting nor a type 56 to 61";
    V.SetTyp(117);
    V.SetUsageFlags(V.GetUsageFlags() | ufRegKv);
    V.SetDnSet(0);
    EXPECT_EQ(V.GetCalcDnIndex(3, 0), 255) << "no DN at all";
    // The index 255 must be caught before a row is looked up; the answer is the empty value and
    // not an index error.
    EXPECT_EQ(V.GetDpThrottled(3, 0, 0.1), EmptyFloat);
}

// With ufRegXp set, the preset's symbol is read as a number and compared with XpTvcyrMax, the
// limit itself included. Presets above the limit are left out of the search for the largest Kv.
TEST(ValveHydraulics, CirculationValveSkipsPresetsAboveTheXpLimit) {
    TSelOptionsScope Options;
    DztSelOptions().XpTvcyrMax = 2;
    TCatDztTVCyrKvItem V;
    auto* Row = new TTVCyrDztDNItem;
    // The presets are listed from the largest Kv down. The first selectable one, which answers
    // when none is within the limit, is thus also the largest.
    Row->InsertPreset(0, Preset("3", 0.9));
    Row->InsertPreset(1, Preset("2.5", 0.6));
    Row->InsertPreset(2, Preset("2", 0.4));
    Row->InsertPreset(3, Preset("1", 0.2));
    V.InsertRow(0, Row);
    V.SetDnSet(1);
    EXPECT_EQ(V.GetKvMax(0), 0.9) << "without coRegXp every preset counts";
    V.SetUsageFlags(V.GetUsageFlags() | ufRegXp);
    EXPECT_EQ(V.GetKvMax(0), 0.4) << "2 passes at 2 K, 2.5 and 3 do not";
    EXPECT_EQ(V.GetKvMin(0), 0.2);
    // The limit reaches the drop too: Kv 0.4 gives 100000 Pa at this flow, where the unlimited 0.9
    // would give about 19753.
    EXPECT_DOUBLE_EQ(V.GetDp(0, 0.4), 100000);
    // Even the smallest symbol, 1, is above this limit. The valve then answers as if there were no
    // limit instead of having no Kv.
    DztSelOptions().XpTvcyrMax = 0.5;
    EXPECT_EQ(V.GetKvMax(0), 0.9) << "none within the limit: the first selectable";
    EXPECT_EQ(V.GetKvMin(0), 0.2);
    EXPECT_EQ(V.Tcyrmin(), EmptyFloat);
    TCatDztTVMixCWUKvItem Mix;
    EXPECT_EQ(Mix.TMixmin(), EmptyFloat);
    EXPECT_EQ(Mix.TMixmax(), EmptyFloat);
}

// Kv is A[0] + A[1] Q + A[2] Q^2 and so on, with Q cut to the row's Qmax first. At Q = 1 this is
// 1.2 + 0.5 = 1.7; with Qmax 0.8 it becomes 1.2 + 0.5 * 0.8 = 1.6.
TEST(ValveHydraulics, KvOfFlowPolynomial) {
    TDztKvFQDNItem Row;
    Row.A[0] = 1.2;
    Row.A[1] = 0.5;
    EXPECT_DOUBLE_EQ(Row.KvAtFlow(1), 1.7);
    EXPECT_DOUBLE_EQ(Row.KvAtFlow(0), 1.2);
    EXPECT_EQ(Row.KvAtFlow(EmptyFloat), EmptyFloat);
    Row.Qmax = 0.8;
    EXPECT_DOUBLE_EQ(Row.KvAtFlow(1), 1.6) << "the flow limited to Qmax";
    EXPECT_DOUBLE_EQ(Row.KvAtFlow(0.8), 1.6);
    // An empty coefficient counts as 0 and is not added as a number, which would swamp the sum. At
    // Q = 0.5 the terms left are 0.5 * 0.5 and 1.0 * 0.25.
    Row.A[0] = EmptyFloat;
    Row.A[2] = 1.0;
    EXPECT_DOUBLE_EQ(Row.KvAtFlow(0.5), 0.25 + 0.25);
}

TEST(ValveHydraulics, FlowMeterAndRegulatorNominalFlows) {
    TSelOptionsScope Options;
    TCatDztFMItem Meter;
    for (double Qn : {1.5, 2.5, 3.5}) {
        auto* Row = new TDztFMDNItem;
        Row->Qn = Qn;
        Row->Qmax = 2 * Qn;
        Row->Kv = Qn * 2;
        Meter.InsertRow(Meter.GetDnCount(), Row);
    }
    // Only rows 0 and 1 are offered, so the third row's Qn of 3.5 must not be the answer although
    // it is the largest.
    Meter.SetDnSet(0x3);
    EXPECT_EQ(Meter.GetQmaxNominal(), 2.5) << "the last DN offered";
    Meter.FMRow(1)->SetRemoved(true);
    EXPECT_EQ(Meter.GetQmaxNominal(), 1.5);
    EXPECT_EQ(Meter.GetDnQmax(0), 3.0);
    // Row 0 has Kv 3, twice its Qn of 1.5, so at the nominal flow the drop is 1e5 * (1.5 / 3)^2 =
    // 25000.
    EXPECT_DOUBLE_EQ(Meter.GetDp(0, 1.5), 25000);
    Meter.SetDnSet(0);
    // With no DN offered the nominal flow is 0, not EmptyFloat as in most of the other empty
    // cases.
    EXPECT_EQ(Meter.GetQmaxNominal(), 0);

    TCatDztPRegItem Reg;
    auto* Row = new TDztPRegDNItem;
    Row->Qmax = 2.0;
    Row->QmaxIndustry = 3.0;
    Row->Poutmin = 100000;
    Reg.InsertRow(0, Row);
    Reg.SetDnSet(1);
    // PRegAltValues is global and outlives this test, so it is put back by hand. A failed EXPECT
    // goes on to the restoring line; an ASSERT placed in between would return before it.
    const bool Saved = PRegAltValues;
    PRegAltValues = false;
    EXPECT_EQ(Reg.GetQmaxNominal(), 2.0);
    EXPECT_EQ(Reg.GetDnQmax(0), 2.0);
    PRegAltValues = true;
    EXPECT_EQ(Reg.GetQmaxNominal(), 3.0);
    EXPECT_EQ(Reg.GetDnQmax(0), 3.0);
    PRegAltValues = Saved;
    EXPECT_EQ(Reg.GetDnPoutmin(0), 100000);
    EXPECT_EQ(Reg.GetDnPoutmax(0), EmptyFloat);
    // An index past the rows gives the empty value here, unlike GetDp of the Kv valve, which
    // raises EListError.
    EXPECT_EQ(Reg.GetDnPoutmax(5), EmptyFloat);
}

TEST(ValveHydraulics, OrificeInAPipe) {
    TSelOptionsScope Options;
    TTestPipe Pipe;
    Pipe.Rows = {{10, 0.0125}, {15, 0.016}, {20, 0.0216}};
    TCat Cat(nullptr);
    // The orifice has no diameter of its own to compare the bore with. It takes the pipe's inner
    // diameter through the catalogue's owner, and the DN index counts the pipe's rows: index 2 is
    // 0.0216 m.
    Cat.OwnerItem = &Pipe;
    auto* O = new TCatDztOrificeItem;
    auto* Large = new TOrificeItem;
    Large->SetDinsmm(8);
    // The larger bore comes first but is removed, so the 5 mm bore after it is used until
    // NoSelRemoved is switched off.
    Large->SetRemoved(true);
    O->InsertBore(0, Large);
    auto* Bore = new TOrificeItem;
    Bore->SetDinsmm(5);
    O->InsertBore(1, Bore);
    Cat.AddItem(O);
    // The worked value: DN 20 steel, a 5 mm bore, 0.5 m3/h.
    EXPECT_NEAR(O->GetDpThrottled(2, 0, 0.5), 84438.04, 0.05);
    EXPECT_NEAR(O->GetPresetDp(2, 0, 0.5), 84438.04, 0.05) << "the open drop is 0";
    // An orifice counts as pure throttling: the open drop is 0 and the whole drop belongs to the
    // preset part.
    EXPECT_EQ(O->GetDp(2, 0.5), 0);
    EXPECT_EQ(O->GetDpThrottled(2, 0, 0), 0) << "no flow: no drop (no power of 0)";
    EXPECT_EQ(O->GetDpThrottled(2, 0, EmptyFloat), EmptyFloat);
    EXPECT_EQ(O->GetDpThrottled(3, 0, 0.5), EmptyFloat) << "beyond the pipe's rows";
    DztSelOptions().NoSelRemoved = false;
    EXPECT_LT(O->GetDpThrottled(2, 0, 0.5), 84438.04) << "the first selectable bore: 8 mm";
    DztSelOptions().NoSelRemoved = true;
    Bore->SetRemoved(true);
    EXPECT_EQ(O->GetDpThrottled(2, 0, 0.5), EmptyFloat) << "no selectable bore";

    // Outside a pipe's sub-catalogue there is no inner diameter.
    TCatDztOrificeItem Alone;
    auto* B = new TOrificeItem;
    B->SetDinsmm(5);
    Alone.InsertBore(0, B);
    EXPECT_EQ(Alone.GetDpThrottled(2, 0, 0.5), EmptyFloat);
    EXPECT_EQ(Alone.GetDnSet(), AllDnBits);
    // Pipe is a local object, so the catalogue's pointer to it is cleared before Cat is destroyed.
    Cat.OwnerItem = nullptr;
}

// zeta = 1598875913 D^4 / Kv^2 and back, by the kind of connection 1.
TEST(ValveHydraulics, KvAndZetaByDnKind) {
    TTestPipe Pipe;
    Pipe.Rows = {{16, 0.012}};
    struct TCase {
        Integer Conn;
        bool InPipe;
        double D;
    } Cases[] = {
        {5, false, 0.016},    // DW in the main catalogue: steel DN 15
        {5, true, 0.012},     // DW in a pipe's sub-catalogue: the pipe's row (index 0 there)
        {220, false, 0.013},  // copper 15
        {200, false, 0.013},  // metric thread M16x1.5: its own bore, not the steel table's
    };
    for (const TCase& C : Cases) {
        TCat Cat(nullptr);
        Cat.OwnerItem = C.InPipe ? &Pipe : nullptr;
        auto* V = new TCatDztKvItem;
        V->SetConnType(1, C.Conn);
        Cat.AddItem(V);
        // The index depends on the table that applies: row 0 is the pipe's only row, copper 15 is
        // index 3 in the copper table, and both steel DN 15 and the metric thread are index 1. The
        // last two share an index, so only the bore tells them apart.
        const Integer I = C.InPipe ? 0 : (C.Conn == 220 ? 3 : 1);
        const double D4 = std::pow(C.D, 4);
        // Kv is 2, hence the division by 4. Converting back must return the same 2, which holds
        // only if both directions pick the same diameter.
        EXPECT_NEAR(V->KvToZeta(I, 2.0), 1598875913.0 * D4 / 4, 1e-9) << C.Conn;
        EXPECT_NEAR(V->ZetaToKv(I, V->KvToZeta(I, 2.0)), 2.0, 1e-9) << C.Conn;
        Cat.OwnerItem = nullptr;
    }
    TCatDztKvItem V;
    EXPECT_EQ(V.KvToZeta(1, 0), EmptyFloat);
    EXPECT_EQ(V.KvToZeta(1, EmptyFloat), EmptyFloat);
    // A Kv of 1000000 stands for no resistance and maps to zeta 0; just below it zeta is still
    // positive. The way back turns zeta 0 into 1000000, which avoids a division by zero.
    EXPECT_EQ(V.KvToZeta(1, 1000000), 0);
    EXPECT_GT(V.KvToZeta(1, 999999), 0);
    EXPECT_EQ(V.ZetaToKv(1, 0), 1000000);
    EXPECT_EQ(V.ZetaToKv(1, EmptyFloat), EmptyFloat);
    EXPECT_EQ(V.KvToZeta(19, 1.0), EmptyFloat) << "beyond the steel table";
    V.InsertRow(0, KvRow(1.0));
    V.InsertRow(1, KvRow(2.0));
    // This valve is in no catalogue and still uses the steel bore of 0.016 m for index 1. The 4 is
    // the square of row 1's Kv of 2.
    EXPECT_NEAR(V.ZetaAtFlow(1, 0.1), 1598875913.0 * std::pow(0.016, 4) / 4, 1e-9);
}

namespace {

// A catalogue with three Kv valves of nominal flows 0.5, 1.0 and 2.0 (DN indexes 1, 2 and 3) and their
// series.
struct TSeriesFixture {
    TCat Cat{nullptr};
    TCatDztSeriesItem* Series = new TCatDztSeriesItem;
    // Plain pointers to the valves handed to Cat, kept so that the tests can compare answers and
    // change single members.
    TCatDztKvItem* Members[3];
    // MemberUsage decides how the series chooses: with ufCheckQrange by flow, with 0 by DN. Each
    // member also gets a usage bit of its own, so that a union of the words can be recognised.
    TSeriesFixture(LongWord MemberUsage = ufCheckQrange) {
        const double Qn[3] = {0.5, 1.0, 2.0};
        for (int K = 0; K < 3; ++K) {
            auto* V = new TCatDztKvItem;
            V->SetSymbol(QStringLiteral("V%1").arg(K));
            V->SetTyp(40 + K);
            V->SetUsageFlags(MemberUsage | (1u << K));
            // Member K offers only DN index K + 1, but rows are found by index, so the rows below
            // it must exist as well. Kv is twice the nominal flow: 1, 2 and 4.
            for (int I = 0; I <= K + 1; ++I) V->InsertRow(I, KvRow(Qn[K] * 2, Qn[K]));
            V->SetDnSet(1 << (K + 1));
            Members[K] = V;
            Cat.AddItem(V);
        }
        Series->SetSymbol("S");
        for (int K = 0; K < 3; ++K) {
            auto* M = new TSeriesItem;
            M->SetSymbol(QStringLiteral("V%1").arg(K));
            Series->InsertMember(K, M);
        }
        Cat.AddItem(Series);
        // Members are named by symbol, so the links can be resolved only once the valves and the
        // series are in the catalogue.
        Cat.ResolveLinks();
    }
};

}  // namespace

TEST(ValveSeries, MemberByFlow) {
    TSelOptionsScope Options;
    TSeriesFixture F;
    EXPECT_EQ(F.Series->GetUsageFlags(), ufCheckQrange | 7) << "the union of the members' words";
    EXPECT_EQ(F.Series->GetTypProp(), 40) << "the first member's type";
    struct TCase {
        double Q;
        int Member;
    } Cases[] = {{0.55, 0}, {0.6, 0}, {0.7, 1}, {1.2, 1}, {5.0, 2}};
    for (const TCase& C : Cases) EXPECT_EQ(F.Series->SelectMemberForFlow(C.Q), F.Members[C.Member]) << C.Q;
    // Kv and drops come from the member chosen by flow.
    EXPECT_EQ(F.Series->GetKv(3, 5.0), 4.0);
    // V0 answers with its Kv of 1, so the drop is 30250 Pa.
    EXPECT_DOUBLE_EQ(F.Series->GetDp(1, 0.55), 1e5 * std::pow(0.55 / 1.0, 2));
    F.Members[0]->SetRemoved(true);
    EXPECT_EQ(F.Series->SelectMemberForFlow(0.55), F.Members[1]) << "removed members are passed over";
    EXPECT_EQ(F.Series->GetDnSet(), 0xC);
    for (auto* M : F.Members) M->SetRemoved(true);
    EXPECT_EQ(F.Series->GetDnSet(), 0xE) << "none selectable: the union of all";
    EXPECT_EQ(F.Series->SelectMemberForFlow(0.55), F.Members[0]);
}

TEST(ValveSeries, MemberByDn) {
    TSelOptionsScope Options;
    TSeriesFixture F(0);
    // J receives the DN index at which the chosen member is to be used.
    Integer J = -1;
    EXPECT_EQ(F.Series->MemberForDn(2, J), F.Members[1]);
    EXPECT_EQ(J, 2);
    EXPECT_EQ(F.Series->GetDn(2), 20);
    EXPECT_EQ(F.Series->GetDn(5), EmptyInt);
    // The DN decides and not the flow: V1 offers index 2 and has Kv 2. Chosen by the flow of 0.1,
    // V0 would answer 1.
    EXPECT_EQ(F.Series->GetKv(2, 0.1), 2.0);
    EXPECT_EQ(F.Series->FirstMemberForDn(3), F.Members[2]);
    EXPECT_EQ(F.Series->LastMemberForDn(1), F.Members[0]);
    EXPECT_EQ(F.Series->FirstMemberForDn(9), F.Members[0]) << "nobody offers it: member 0";
    EXPECT_EQ(F.Series->LastMemberForDn(9), F.Members[2]);
    // HasDn takes the nominal diameter itself, not an index as the calls above do.
    EXPECT_TRUE(F.Series->HasDn(25));
    EXPECT_FALSE(F.Series->HasDn(32));
}

// Members offering DN indexes 3 and 8, the series allowing only smaller DNs: index 5 takes the member with
// 3; allowing larger ones too, the nearer wins.
TEST(ValveSeries, MemberForDnDirection) {
    TSelOptionsScope Options;
    TCat Cat(nullptr);
    auto* Small = AddValve(Cat, "M3", 1 << 3);
    auto* Large = AddValve(Cat, "M8", 1 << 8);
    TCatDztSeriesItem* S = new TCatDztSeriesItem;
    // The larger valve is listed first, so a correct answer cannot come from the order of the
    // members alone.
    for (const char* Sym : {"M8", "M3"}) {
        auto* M = new TSeriesItem;
        M->SetSymbol(Sym);
        S->InsertMember(S->MemberCount(), M);
    }
    Cat.AddItem(S);
    Cat.ResolveLinks();
    S->SetUsageFlags(ufDNDown);
    Integer J = -1;
    EXPECT_EQ(S->MemberForDn(5, J), Small);
    EXPECT_EQ(J, 3);
    // This replaces ufDNDown, so only larger DNs are allowed: index 8 wins although it is three
    // steps away and index 3 only two.
    S->SetUsageFlags(ufDNUp);
    EXPECT_EQ(S->MemberForDn(5, J), Large);
    EXPECT_EQ(J, 8);
    S->SetUsageFlags(0);
    EXPECT_EQ(S->MemberForDn(5, J), Small) << "no direction allowed: the nearest";
    EXPECT_EQ(J, 3);
}

TEST(ValveSeries, WithoutMembersAnswersNothing) {
    TCatDztSeriesItem S;
    S.SetUsageFlags(ufCheckQrange);
    Integer J = 7;
    EXPECT_EQ(S.SelectMemberForFlow(0.5), nullptr);
    EXPECT_EQ(S.MemberForDn(1, J), nullptr);
    // When no member is found the index is left as the caller set it, so the returned pointer has
    // to be checked before J is used.
    EXPECT_EQ(J, 7);
    EXPECT_EQ(S.FirstMemberForDn(1), nullptr);
    EXPECT_EQ(S.LastMemberForDn(1), nullptr);
    EXPECT_EQ(S.GetKv(1, 0.5), EmptyFloat);
    EXPECT_EQ(S.GetDp(1, 0.5), EmptyFloat);
    EXPECT_EQ(S.GetDpThrottled(1, 0, 0.5), EmptyFloat);
    // The same questions again with the choice made by DN, since that path must also cope with an
    // empty list.
    S.SetUsageFlags(0);
    EXPECT_EQ(S.GetKv(1, 0.5), EmptyFloat);
    EXPECT_EQ(S.GetDn(1), EmptyInt);
    EXPECT_EQ(S.GetDnSet(), 0);
    EXPECT_FALSE(S.HasDn(15));
}

TEST(ValveSeries, PackDropsUnknownMembersAndLegacyTypComesFromTheFirstMember) {
    TSeriesFixture F;
    auto* Ghost = new TSeriesItem;
    Ghost->SetSymbol("NIEMA");
    // Inserted after the links were resolved, between V0 and V1, under a symbol that no catalogue
    // item has. Once Pack has dropped it, V1 is back at index 1.
    F.Series->InsertMember(1, Ghost);
    F.Series->SetRawTyp(14);
    F.Series->Pack();
    EXPECT_EQ(F.Series->MemberCount(), 3);
    EXPECT_EQ(F.Series->Member(1)->GetSymbol(), "V1");
    EXPECT_EQ(F.Series->GetTypProp(), 40);
    std::unique_ptr<TCatDztSeriesItem> Copy(CopyObject(F.Series));
    // A copied member must point to the copy; a pointer still leading to the original series would
    // dangle once that one is deleted.
    EXPECT_EQ(Copy->Member(0)->Series, Copy.get());
    EXPECT_EQ(Copy->GetUsageFlags(), F.Series->GetUsageFlags());
}

// A series names valves only: another series among its members (two naming each other, or one naming a
// series of valves) is dropped when the links are resolved, so its questions end.
TEST(ValveSeries, ASeriesIsNoMemberOfASeries) {
    TSelOptionsScope Options;
    TCat Cat(nullptr);
    auto* Valve = AddValve(Cat, "V", 1 << 2);
    auto MakeSeries = [&](const char* Symbol, std::initializer_list<const char*> Members) {
        auto* S = new TCatDztSeriesItem;
        S->SetSymbol(Symbol);
        for (const char* Sym : Members) {
            auto* M = new TSeriesItem;
            M->SetSymbol(Sym);
            S->InsertMember(S->MemberCount(), M);
        }
        Cat.AddItem(S);
        return S;
    };
    // A names B before B exists, which works because symbols are looked up only in ResolveLinks. A
    // keeps just the valve, B loses its only member, and C keeps the valve but not A.
    TCatDztSeriesItem* A = MakeSeries("A", {"B", "V"});
    TCatDztSeriesItem* B = MakeSeries("B", {"A"});
    TCatDztSeriesItem* C = MakeSeries("C", {"V", "A"});
    Cat.ResolveLinks();
    struct TCase {
        TCatDztSeriesItem* Series;
        Integer Members, DnSet;
        bool HasDn20;
    } const Cases[] = {{A, 1, 1 << 2, true}, {B, 0, 0, false}, {C, 1, 1 << 2, true}};
    for (const TCase& K : Cases) {
        SCOPED_TRACE(K.Series->GetSymbol().toStdString());
        // An ASSERT, because the member is fetched by index right after it.
        ASSERT_EQ(K.Series->MemberCount(), K.Members);
        if (K.Members) { EXPECT_EQ(K.Series->GetSeriesMemberItem(0), Valve); }
        EXPECT_EQ(K.Series->GetDnSet(), K.DnSet);
        EXPECT_EQ(K.Series->HasDn(20), K.HasDn20);
        EXPECT_EQ(K.Series->GetConn1DnSet(255, 255), K.DnSet);
    }
}

// Rows are looked up as GetDp looks them up: an index past the rows is the collection's index error for
// the connection key and the presettable valve's Kv too (255 still means no DN); a negative Kv is squared
// as the formula says.
TEST(ValveHydraulics, IndexesPastTheRowsRaiseAndANegativeKvHasADrop) {
    TSelOptionsScope Options;
    TCatDztKvItem V;
    V.SetConnType(1, 100);
    V.SetConnType(2, 100);
    V.InsertRow(0, KvRow(1.0));
    V.InsertRow(1, KvRow(-2.0));
    V.SetDnSet(3);
    // The key holds the connection type in the upper 16 bits and the nominal DN in the lower ones:
    // type 100 at index 1, DN 15, gives 6553615.
    EXPECT_EQ(V.GetConnKey(1, 1), (100 << 16) + 15) << "the last row";
    EXPECT_THROW(V.GetDp(2, 0.5), EListError);
    EXPECT_THROW(V.GetConnKey(1, 2), EListError);
    EXPECT_THROW(V.GetConnKey(2, 2), EListError);
    EXPECT_EQ(V.GetConnKey(1, 255), EmptyInt);
    EXPECT_DOUBLE_EQ(V.GetDp(1, 1.0), 25000) << "1e5 (1 / -2)^2";
    EXPECT_DOUBLE_EQ(V.GetDpThrottled(1, 0, 1.0), 25000);
    V.KvRow(1)->Kv = 0;
    EXPECT_EQ(V.GetDp(1, 1.0), EmptyFloat) << "no Kv to divide by";

    auto P = PresetValve();
    EXPECT_EQ(P->GetKv(0, 1.0), 0.4);
    // The valve has a single row, so index 1 is already past the end. Only 255 is answered with
    // the empty value, without looking for a row.
    EXPECT_THROW(P->GetKv(1, 1.0), EListError);
    EXPECT_THROW(P->GetKvMin(1), EListError);
    EXPECT_THROW(P->GetDp(1, 1.0), EListError);
    EXPECT_EQ(P->GetKvMax(255), EmptyFloat);
}
