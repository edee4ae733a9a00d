// The module's calculation step: zones from the value entered last, totals, flow, pressure drop, and the
// room temperature below taken from the location.
#include "UFRadTestSupport.h"

#include "catalogs/common/WaterProperties.h"
#include "catalogs/underfloor/UFRadCalc.h"

#include <cmath>

namespace {

constexpr double E = EmptyFloat;
using UFRadStep = UFRadFixture;

TEST(UFRadZoneRule, EachEnteredValueDrivesTheOtherTwo) {
    struct TCase {
        Byte Mode;
        double qg, b, Qo, F, L;     // in
        double OutQo, OutF, OutL;   // out
    };
    const TCase Cases[] = {
        {ufEnteredOutput, 100, 0.2, 1000, E, E, 1000, 10, 50},
        {ufEnteredArea, 100, 0.2, E, 10, E, 1000, 10, 50},
        {ufEnteredLength, 100, 0.2, E, E, 50, 1000, 10, 50},
        // The driving value must be above 0, and so must the flux: else the other two are cleared.
        {ufEnteredOutput, 100, 0.2, 0, 3, 4, 0, E, E},
        {ufEnteredArea, 0, 0.2, 7, 10, 8, E, 10, E},
        {ufEnteredLength, E, 0.2, 7, 10, 50, E, E, 50},
    };
    for (const TCase& C : Cases) {
        double Qo = C.Qo, F = C.F, L = C.L;
        UFRadZone(C.Mode, C.qg, C.b, Qo, F, L);
        for (auto [Got, Want] : {std::pair{Qo, C.OutQo}, std::pair{F, C.OutF}, std::pair{L, C.OutL}}) {
            if (Want == E) EXPECT_EQ(Got, E);
            else EXPECT_NEAR(Got, Want, 1e-9);
        }
    }
}

TEST_F(UFRadStep, TotalsFlowAndPressureDrop) {
    auto It = Construction();
    TUFRadCalcData D;
    D.Dn = 16;
    D.BorderZone = false;
    D.Lcon = 0.005;
    ASSERT_TRUE(UFRadCalcStep(It.get(), D));
    EXPECT_NEAR(D.Qtop, 87.485, 0.0005);
    EXPECT_NEAR(D.F, 1000 / D.Qtop, 1e-9);
    EXPECT_NEAR(D.L, 1000 / (D.Qtop * 0.15), 1e-9);
    EXPECT_EQ(D.Qoc, D.Qo);
    EXPECT_EQ(D.Fc, D.F);
    EXPECT_NEAR(D.Lc, D.L + 0.005, 1e-12);
    EXPECT_EQ(D.Qtopb, E) << "border zone off";
    const double tm = 40, Rho = WaterDensity(tm);
    EXPECT_NEAR(D.G, 1000 / (10 * WaterSpecificHeat(tm)), 1e-12);
    const double V = D.G / Rho, w = Pipe->Velocity(0, V, 0);
    auto Drop = [&](double Lc, double Bends) {
        return Pipe->PressureLoss(0, V, tm, Lc, 1000000, Pipe->k, 0) + Bends * 0.3 * Rho * w * w / 2;
    };
    const double Bends = std::nearbyint(2 * std::sqrt(D.F) / 0.15);
    EXPECT_NEAR(D.dP, Drop(D.Lc, Bends), 1e-9) << "0.005 m of connection adds no bends";
    D.Lcon = 0.01;
    UFRadCalcStep(It.get(), D);
    EXPECT_NEAR(D.dP, Drop(D.L + 0.01, Bends + 2), 1e-9) << "0.01 m adds 0 + 2 bends";

    // With the border zone its output, length and area join the totals.
    D.BorderZone = true;
    UFRadCalcStep(It.get(), D);
    EXPECT_GT(D.Qtopb, D.Qtop) << "closer pipes give more";
    EXPECT_NEAR(D.Fb, 200 / D.Qtopb, 1e-9);
    EXPECT_NEAR(D.Qoc, 1200, 1e-9);
    EXPECT_NEAR(D.Fc, D.F + D.Fb, 1e-12);
    EXPECT_NEAR(D.Lc, D.L + D.Lb + 0.01, 1e-12);

    // Area entered last in the main zone.
    D.ModeMain = ufEnteredArea;
    D.F = 20;
    UFRadCalcStep(It.get(), D);
    EXPECT_NEAR(D.Qo, 20 * D.Qtop, 1e-9);
    EXPECT_NEAR(D.L, 20 / 0.15, 1e-9);
}

// A pipe without roughness or connection factor gives no pressure drop (the flow still follows).
TEST_F(UFRadStep, PipeWithoutRoughnessOrConnectionFactorGivesNoDrop) {
    auto It = Construction();
    TUFRadCalcData D;
    D.Dn = 16;
    for (double* Field : {&Pipe->k, &Pipe->BetaConn}) {
        const double Saved = *Field;
        *Field = E;
        D.dP = 0;
        UFRadCalcStep(It.get(), D);
        EXPECT_GT(D.G, 0);
        EXPECT_EQ(D.dP, E);
        *Field = Saved;
    }
    // A pipe without inner diameter: no flux at all, so nothing follows.
    Pipe->DnRow(0)->Dins = E;
    UFRadCalcStep(It.get(), D);
    EXPECT_EQ(D.Qtop, E);
    EXPECT_EQ(D.F, E);
    EXPECT_EQ(D.G, E);
    EXPECT_EQ(D.dP, E);
}

TEST_F(UFRadStep, RoomBelowFollowsTheLocation) {
    struct TCase {
        Byte Location;
        double Te, Tg, Entered, tid;
        bool ReadOnly;
    };
    const TCase Cases[] = {
        {ufLocBetweenStoreys, E, E, 18, 18, false}, {ufLocOverPassage, E, E, 18, -20, true},
        {ufLocOverPassage, -16, E, 18, -16, true},  {ufLocOnGround, E, E, 18, 8, true},
        {ufLocOnGround, -16, 10, 18, 10, true},
    };
    for (const TCase& C : Cases) {
        auto It = Construction(C.Location);
        TUFRadCalcData D;
        D.Dn = 16;
        D.Te = C.Te, D.Tg = C.Tg, D.Tibottom = C.Entered;
        ASSERT_TRUE(UFRadCalcStep(It.get(), D));
        EXPECT_EQ(D.Tibottom, C.tid);
        EXPECT_EQ(D.TibottomReadOnly, C.ReadOnly);
        EXPECT_EQ(D.Tbottom == E, C.Location == ufLocOnGround);
    }
}

TEST_F(UFRadStep, NothingWithoutItemOrPipe) {
    TUFRadCalcData D;
    EXPECT_FALSE(UFRadCalcStep(nullptr, D));
    auto It = Construction();
    It->SetPipeSymbol("NIE MA");
    EXPECT_FALSE(UFRadCalcStep(It.get(), D));
    EXPECT_EQ(D.Qtop, E);
    EXPECT_EQ(UFRadDnIndex(It.get(), 16), 255);
    It->SetPipeSymbol("PE-X 16X2");
    EXPECT_EQ(UFRadDnIndex(It.get(), 20), 1);
    EXPECT_EQ(UFRadDnIndex(It.get(), EmptyInt), 255);
    // An empty diameter has no row: the results stay empty, nothing follows.
    ASSERT_TRUE(UFRadCalcStep(It.get(), D));
    EXPECT_EQ(D.Qtop, E);
    EXPECT_EQ(D.F, E);
}

}  // namespace
