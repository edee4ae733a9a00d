// The pipe hydraulics and the row values: friction in the three ranges and at their limits, velocity,
// pressures and losses with worked values, the Kv and zeta conversions, DN texts, and empty values in
// and out.
#include "PipeTestSupport.h"
#include "../DecimalSepScope.h"
#include "TestSupport.h"

#include "catalogs/common/WaterProperties.h"

#include <cmath>
#include <numbers>

namespace {
// Relative comparison for computed values.
::testing::AssertionResult Near(double Got, double Want, double Rel = 1e-9) {
    if (std::fabs(Got - Want) <= Rel * std::fabs(Want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Got << " is not " << Want;
}
}  // namespace

// Worked values: 64/Rn, the bridge, Colebrook (values of the iteration as given, at most 0.3 % from a root
// finder's).
TEST(PipeFriction, FrictionAtReynoldsNumbers) {
    struct {
        double Rn, Eps, Lambda;
    } Cases[] = {
        {0, 0, 0},
        {1000, 0.01, 0.064},
        {2000, 0, 0.032},
        {2300, 0, 64.0 / 2300},                    // the laminar limit belongs to the laminar range
        {2300.000001, 0, 0.027871079828006864},    // just above: the bridge, from A(2300)
        {3000, 0, 0.03256546402954667},            // A 0.0303298, Colebrook 0.0435156
        {4000, 0, 0.03990828587073521},            // the bridge's weight is 1: Colebrook
        {4000.000001, 0, 0.03990828586778574},     // Colebrook
        {3999.999999, 0, 0.03990828587366699},
        {1e4, 0, 0.030885216698243848},
        {1e5, 1e-4, 0.018511671576747272},
        {1e5, 0.04375, 0.06739432526931464},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Rn);
        EXPECT_TRUE(Near(PipeFrictionAtRn(C.Rn, C.Eps), C.Lambda));
    }
    // Both sides of each limit are continuous enough to be one curve: the step at 2300 is the bridge's
    // own (0.16 %), none at 4000.
    EXPECT_TRUE(Near(PipeFrictionAtRn(2300.000001, 0), PipeFrictionAtRn(2300, 0), 2e-3));
    EXPECT_TRUE(Near(PipeFrictionAtRn(4000.000001, 0), PipeFrictionAtRn(4000, 0), 1e-9));
    EXPECT_TRUE(Near(FrictionBridge(2300), 0.027871079836764567));
    EXPECT_TRUE(Near(FrictionBridge(4000), 0.039893260352000026));
    // Between the limits the bridge lies between A and Colebrook.
    const double A = FrictionBridge(3000), C = ColebrookLambda(3000, 0), L = PipeFrictionAtRn(3000, 0);
    EXPECT_GT(L, A);
    EXPECT_LT(L, C);
}

// Arguments outside the formula's range give no answer (the iteration never runs on).
TEST(PipeFriction, NoAnswerOutsideTheRange) {
    EXPECT_EQ(ColebrookLambda(0, 0), EmptyFloat);
    EXPECT_EQ(ColebrookLambda(-5000, 0), EmptyFloat);
    EXPECT_EQ(ColebrookLambda(1e5, -1e-3), EmptyFloat);
    EXPECT_EQ(ColebrookLambda(NAN, 0), EmptyFloat);
    EXPECT_EQ(ColebrookLambda(1e5, INFINITY), EmptyFloat);
    EXPECT_EQ(PipeFrictionAtRn(EmptyFloat, 0), EmptyFloat);
    EXPECT_EQ(PipeFrictionAtRn(-100, 0), EmptyFloat);
    EXPECT_EQ(PipeFrictionAtRn(5000, EmptyFloat), EmptyFloat);
    EXPECT_EQ(PipeFrictionAtRn(2000, EmptyFloat), 0.032) << "the laminar range needs no roughness";
    // A roughness far outside the physical range still ends, with a value or none.
    const double Odd = ColebrookLambda(1e5, 100);
    EXPECT_TRUE(Odd == EmptyFloat || (std::isfinite(Odd) && Odd > 0));
}

// A PE-X 16x2 row (inner 12 mm, k 0.007 mm, joints +10 %) at 50 deg C: worked values of the formulas.
TEST(PipeHydraulics, WorkedSectionValues) {
    auto P = SmallPipe();
    const double V = 0.1 / 3600;  // m3/s
    const double w = P->Velocity(0, V, 0);
    EXPECT_TRUE(Near(w, 0.24560948008008543));
    const double Rn = w * 0.012 / WaterViscosity(50);
    EXPECT_TRUE(Near(Rn, 5268.281530733182));
    EXPECT_TRUE(Near(P->FrictionFactor(0, w, 50, 7e-6), 0.037496476757475236));
    EXPECT_TRUE(Near(P->DynPressure(0, V, 50, 0), 29.790110789617323));
    EXPECT_TRUE(Near(P->PressureGradient(0, V, 50, 7e-6, 0), 102.39388470900401));
    EXPECT_TRUE(Near(P->PressureLoss(0, V, 50, 10, 1e6, 7e-6, 0), 1023.9388470910401));
    EXPECT_TRUE(Near(P->PressureLoss(0, V, 50, 10, 2.0, 7e-6, 0), 1273.93884709004));
    EXPECT_TRUE(Near(P->PressureLoss(0, V, 50, 0, 2.0, 7e-6, 0), 250.0)) << "no length: the Kv term alone";
    // Turbulent, 0.5 m3/h.
    EXPECT_TRUE(Near(P->PressureGradient(0, 0.5 / 3600, 50, 7e-6, 0), 1749.161721578153));
    // A deposit of 1 mm narrows the flow to 10 mm; the Reynolds number keeps the full diameter.
    EXPECT_TRUE(Near(P->Velocity(0, V, 0.001), 0.3536776513153229));
    EXPECT_TRUE(Near(P->PressureGradient(0, V, 50, 7e-6, 0.001), 231.32486714559064));
    // Laminar: 0.02 m3/h.
    const double Vl = 0.02 / 3600, wl = P->Velocity(0, Vl, 0);
    const double Rl = wl * 0.012 / WaterViscosity(50);
    ASSERT_LT(Rl, 2300);
    EXPECT_TRUE(Near(P->FrictionFactor(0, wl, 50, 7e-6), 64 / Rl));
}

TEST(PipeHydraulics, NoFlowAndEmptyValues) {
    auto P = SmallPipe();
    EXPECT_EQ(P->Velocity(0, 0, 0), 0);
    EXPECT_EQ(P->DynPressure(0, 0, 50, 0), 0);
    EXPECT_EQ(P->PressureGradient(0, 0, 50, 7e-6, 0), 0);
    EXPECT_EQ(P->PressureLoss(0, 0, 50, 10, 2, 7e-6, 0), 0);
    EXPECT_EQ(P->FrictionFactor(0, 0, 50, 7e-6), 0);
    const double V = 0.1 / 3600;
    struct {
        const char* What;
        double Got;
    } Empty[] = {
        {"flow", P->Velocity(0, EmptyFloat, 0)},
        {"deposit", P->Velocity(0, V, EmptyFloat)},
        {"deposit closing the pipe", P->Velocity(0, V, 0.006)},
        {"row not there", P->Velocity(1, V, 0)},
        {"temperature", P->DynPressure(0, V, EmptyFloat, 0)},
        {"roughness, turbulent", P->PressureGradient(0, V, 50, EmptyFloat, 0)},
        {"negative velocity", P->FrictionFactor(0, -1, 50, 7e-6)},
        {"Kv empty", P->PressureLoss(0, V, 50, 10, EmptyFloat, 7e-6, 0)},
        {"Kv 0", P->PressureLoss(0, V, 50, 10, 0, 7e-6, 0)},
        {"Kv negative", P->PressureLoss(0, V, 50, 10, -2, 7e-6, 0)},
        {"flow empty", P->PressureLoss(0, EmptyFloat, 50, 10, 2, 7e-6, 0)},
    };
    for (const auto& C : Empty) EXPECT_EQ(C.Got, EmptyFloat) << C.What;
    // Without a joint allowance there is no gradient (not one scaled by -1e17).
    P->BetaConn = EmptyFloat;
    EXPECT_EQ(P->PressureGradient(0, V, 50, 7e-6, 0), EmptyFloat);
    EXPECT_EQ(P->PressureLoss(0, V, 50, 10, 2, 7e-6, 0), EmptyFloat);
    EXPECT_TRUE(Near(P->PressureLoss(0, V, 50, EmptyFloat, 2, 7e-6, 0), 250.0)) << "an empty length adds nothing";
    // A row without inner diameter.
    P->DnRow(0)->Dins = EmptyFloat;
    EXPECT_EQ(P->Velocity(0, V, 0), EmptyFloat);
    EXPECT_EQ(P->FrictionFactor(0, 0.3, 50, 7e-6), EmptyFloat);
}

TEST(PipeHydraulics, ZetaAndKv) {
    auto P = SmallPipe();
    struct {
        double Kv, Zeta;
    } Cases[] = {
        {2.0, 0.012 * 0.012 * 0.012 * 0.012 * 1598875913.0 / 4},
        {999999.0, 0.012 * 0.012 * 0.012 * 0.012 * 1598875913.0 / (999999.0 * 999999.0)},
        {1000000.0, 0},  // the limit: an open pipe
        {5e6, 0},
        {0, EmptyFloat},
        {EmptyFloat, EmptyFloat},
        {-2.0, EmptyFloat},
    };
    for (const auto& C : Cases) EXPECT_EQ(P->ZetaFromKv(0, C.Kv), C.Zeta) << C.Kv;
    EXPECT_TRUE(Near(P->ZetaFromKv(0, 2.0), 8.288572732992));
    EXPECT_TRUE(Near(P->KvFromZeta(0, 5), 2.5750452782737643));
    EXPECT_EQ(P->KvFromZeta(0, 0), 1000000);
    EXPECT_EQ(P->KvFromZeta(0, EmptyFloat), EmptyFloat);
    EXPECT_EQ(P->KvFromZeta(0, -1), EmptyFloat) << "no root of a negative zeta";
    EXPECT_EQ(P->KvFromZeta(1, 5), EmptyFloat) << "row not there";
    EXPECT_EQ(P->ZetaFromKv(-1, 2), EmptyFloat);
    // Each is the other's inverse.
    EXPECT_TRUE(Near(P->KvFromZeta(0, P->ZetaFromKv(0, 3.7)), 3.7, 1e-9));
    P->DnRow(0)->Dins = EmptyFloat;
    EXPECT_EQ(P->ZetaFromKv(0, 2), EmptyFloat);
    EXPECT_EQ(P->KvFromZeta(0, 5), EmptyFloat);
}

TEST(PipeRows, DerivedValues) {
    auto P = SmallPipe();
    TPipeDnItem* Row = P->DnRow(0);
    EXPECT_TRUE(Near(Row->Capacity(), std::numbers::pi * 0.012 * 0.012 / 4));
    EXPECT_TRUE(Near(Row->CapacityL(), 0.11309733552923255));
    EXPECT_TRUE(Near(Row->Weight(), 0.08268671864248335));
    EXPECT_TRUE(Near(Row->Doutmm(), 16));
    Row->SetDinsmm(13);
    EXPECT_EQ(Row->Dins, 0.013);
    P->Ro = EmptyInt;
    EXPECT_EQ(Row->Weight(), EmptyFloat);
    TPipeDnItem Loose;
    Loose.Dout = 0.016;
    Loose.Dins = 0.012;
    EXPECT_EQ(Loose.Weight(), EmptyFloat) << "no owner, no density";
    Loose.Dins = EmptyFloat;
    EXPECT_EQ(Loose.Capacity(), EmptyFloat);
    EXPECT_EQ(Loose.CapacityL(), EmptyFloat);
    EXPECT_EQ(Loose.Dinsmm(), EmptyFloat);
    Loose.SetDoutmm(EmptyFloat);
    EXPECT_EQ(Loose.Dout, EmptyFloat);
    P->SetKmm(0.007);
    EXPECT_EQ(P->k, 7e-6);
}

TEST(PipeRows, FindingRows) {
    auto P = PipeOfRows(PipeTypPlastic, {{10, 0.016, 0.012}, {15, 0.02, 0.016}, {15, 0.025, 0.0204}});
    EXPECT_EQ(P->DnIndexOf(15), 1) << "the first row";
    EXPECT_EQ(P->DnIndexOf(20), 255);
    EXPECT_EQ(P->DnIndexOf(0), 255);
    EXPECT_EQ(P->DnIndexOf(EmptyInt), 255);
    EXPECT_TRUE(P->HasDnom(10));
    EXPECT_FALSE(P->HasDnom(25));
    EXPECT_EQ(P->DnomAt(2), 15);
    EXPECT_EQ(P->DnomAt(3), EmptyInt);
    EXPECT_EQ(P->DoutAt(3), EmptyFloat);
    EXPECT_EQ(P->DinsAt(-1), EmptyFloat);
    P->DnCollarMin = 15;
    P->ResolveLinks(nullptr);
    EXPECT_EQ(P->DnCollarIndex, 1);
    P->DeleteDnRow(0);
    EXPECT_EQ(P->DnCount(), 2);
    P->DeleteDnRow(7);
    EXPECT_EQ(P->DnCount(), 2);
}

TEST(PipeRows, DnTexts) {
    const QString X = QString(QChar(0x00D7));
    auto Plastic = PipeOfRows(PipeTypPlastic, {{16, 0.016, 0.012}, {25, 0.025, 0.0204}, {EmptyInt, 0.02, 0.016},
                                               {32, EmptyFloat, 0.026}, {20, 0.02, EmptyFloat}});
    struct {
        Integer Index;
        bool WithWall;
        QString Text;
    } Cases[] = {
        {0, true, "16" + X + "2"},   // the shortest number form
        {1, true, "25" + X + "2,3"},  // the locale's separator (the tests run Polish)
        {0, false, "16"},
        {2, true, ""},               // no DN with the wall asked for
        {2, false, ""},
        {3, true, "32"},             // wall unknown: the DN alone
        {4, true, "20"},
        {5, true, ""},               // past the end
        {-1, false, ""},
    };
    for (const auto& C : Cases) {
        String S = "x";
        Plastic->GetDnText(C.Index, C.WithWall, S);
        EXPECT_EQ(S, C.Text) << C.Index << " " << C.WithWall;
    }
    String S;
    // The wall from the nominal diameter: 16 mm less 12 mm as well.
    Plastic->SetPipeFlag(ppG_DN_DW, true);
    Plastic->GetDnText(0, true, S);
    EXPECT_EQ(S, "16" + X + "2");
    Plastic->GetDnText(3, true, S);
    EXPECT_EQ(S, "32" + X + "3") << "Dout is not needed";
    // Steel and other types show the DN alone.
    auto Steel = PipeOfRows(PipeTypSteel, {{15, 0.0213, 0.016}});
    Steel->GetDnText(0, true, S);
    EXPECT_EQ(S, "15");
    auto Copper = PipeOfRows(PipeTypCopper, {{15, 0.015, 0.013}});
    Copper->GetDnText(0, true, S);
    EXPECT_EQ(S, "15" + X + "1");
    // The valves of the pipe's sub-catalogues ask through the host interface.
    TDztPipeHost* Host = Plastic.get();
    Host->PipeDnText(1, true, S);
    EXPECT_EQ(S, "25" + X + "2,3");
    {
        TDecimalSepScope Point(".");
        Plastic->GetDnText(1, true, S);
        EXPECT_EQ(S, "25" + X + "2.3");
    }
    EXPECT_EQ(Host->PipeDnIndexOf(25), 1);
    EXPECT_EQ(Host->PipeDins(0), 0.012);
    EXPECT_EQ(Host->PipeDnCount(), 5);
}

TEST(PipeRows, DocumentationSuffixes) {
    EXPECT_EQ(SubCatDocSuffix(DztCatId), QString(QChar(0x00A6)) + "D");
    EXPECT_EQ(SubCatDocSuffix(FittCatId), QString(QChar(0x00A6)) + "F");
    EXPECT_EQ(SubCatDocSuffix(ConnCatId), QString(QChar(0x00A6)) + "C");
    EXPECT_EQ(SubCatDocSuffix(SetsCatId), QString(QChar(0x00A6)) + "S");
    EXPECT_EQ(SubCatDocSuffix(0), "");
}
