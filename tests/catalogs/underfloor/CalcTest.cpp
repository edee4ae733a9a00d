// The heat-balance method with its worked values, exact limits and empty values; the European method
// reached through the construction; the layer sums and completeness.
#include "UFRadTestSupport.h"

#include "catalogs/underfloor/EN1264.h"
#include "platform/system/MessageBox.h"

#include <cmath>

namespace {

constexpr double E = EmptyFloat;

#define EXPECT_VALUE(Actual, Expected)                                  \
    do {                                                                \
        if ((Expected) == E) EXPECT_EQ(Actual, E);                      \
        else EXPECT_NEAR(Actual, Expected, 0.0005) << #Actual;          \
    } while (0)

using UFRadCalc = UFRadFixture;

// Tiles on screed above, EPS on a slab below, pipe 16 x 2, 45/10, tig 20, b 0.15.
TEST_F(UFRadCalc, HeatBalanceWorkedValues) {
    struct TCase {
        Byte Location;
        double tid, qg, qd, AlphaUp, AlphaDown, TFloor, TCeiling;
    };
    const TCase Cases[] = {
        {ufLocBetweenStoreys, 20, 87.485, 3.787, 10.977, 6.155, 27.968, 20.615},
        {ufLocOverPassage, -20, 83.020, 16.488, 10.925, 25, 27.597, -19.340},
        {ufLocOnGround, 8, 86.386, 6.774, 10.965, E, 27.877, E},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Location);
        auto It = Construction(C.Location);
        const TUFRadFlux R = It->Calc(0, 45, 10, 20, C.tid, 0.15);
        EXPECT_VALUE(R.qg, C.qg);
        EXPECT_VALUE(R.qd, C.qd);
        EXPECT_VALUE(R.AlphaUp, C.AlphaUp);
        EXPECT_VALUE(R.AlphaDown, C.AlphaDown);
        EXPECT_VALUE(R.TFloor, C.TFloor);
        EXPECT_VALUE(R.TCeiling, C.TCeiling);
        EXPECT_EQ(R.Passes, 4);
        EXPECT_EQ(It->GetTypProp(), UFRadItemTyp) << "the type is back after the sums";
    }
}

TEST_F(UFRadCalc, SpacingLimitAndTemperatureDifference) {
    auto It = Construction();
    const TUFRadFlux Narrow = It->Calc(0, 45, 10, 20, 20, 0.009);
    for (double V : {Narrow.qg, Narrow.qd, Narrow.AlphaUp, Narrow.AlphaDown, Narrow.TFloor, Narrow.TCeiling})
        EXPECT_EQ(V, E);
    EXPECT_GT(It->Calc(0, 45, 10, 20, 20, 0.01).qg, 0) << "0.01 m is accepted";
    // Mean water 40 deg C under a room at 40: stops in the first pass.
    const TUFRadFlux Zero = It->Calc(0, 45, 10, 40, 20, 0.15);
    EXPECT_EQ(Zero.qg, 0);
    EXPECT_EQ(Zero.qd, 0);
    EXPECT_EQ(Zero.AlphaUp, E);
    EXPECT_EQ(Zero.AlphaDown, E);
    EXPECT_EQ(Zero.TFloor, E);
    EXPECT_EQ(Zero.TCeiling, E);
    EXPECT_EQ(Zero.Passes, 1);
    // 0.5 K itself passes: 40.5 - 40 is not below the limit (the pipe wall's drop stops the second pass).
    const TUFRadFlux AtLimit = It->Calc(0, 46, 11, 40, 20, 0.15);
    EXPECT_GT(AtLimit.qg, 0);
    EXPECT_EQ(AtLimit.Passes, 2);
    EXPECT_EQ(AtLimit.AlphaUp, E);
}

// Missing data leave every result empty; so does a pipe without inner diameter or conductivity (the
// wall's drop would take the logarithm of nothing, or lose the wall's resistance).
TEST_F(UFRadCalc, MissingDataGiveEmptyResults) {
    struct TCase {
        const char* What;
        std::function<void(TCatUFRadItem&, TCatPipeItem&)> Spoil;
        Byte DnIndex = 0;
        double Tz = 45;
    };
    const TCase Cases[] = {
        {"unknown pipe", [](TCatUFRadItem& I, TCatPipeItem&) { I.SetPipeSymbol("NIE MA"); }},
        {"no location", [](TCatUFRadItem& I, TCatPipeItem&) { I.Location = 255; }},
        {"location beyond 2", [](TCatUFRadItem& I, TCatPipeItem&) { I.Location = 3; }},
        {"no row", [](TCatUFRadItem&, TCatPipeItem&) {}, 2},
        {"row 255", [](TCatUFRadItem&, TCatPipeItem&) {}, 255},
        {"no supply", [](TCatUFRadItem&, TCatPipeItem&) {}, 0, E},
        {"no bottom layers", [](TCatUFRadItem& I, TCatPipeItem&) { I.BottomLayers()->FreeAll(); }},
        {"no top layers", [](TCatUFRadItem& I, TCatPipeItem&) { I.TopLayers()->FreeAll(); }},
        {"unknown materials below",
         [](TCatUFRadItem& I, TCatPipeItem&) {
             for (TObject* O : *I.BottomLayers()) static_cast<TMatLayer*>(O)->SetMatSymbol("NIE MA");
         }},
        {"empty inner diameter", [](TCatUFRadItem&, TCatPipeItem& P) { P.DnRow(0)->Dins = E; }},
        {"inner diameter 0", [](TCatUFRadItem&, TCatPipeItem& P) { P.DnRow(0)->Dins = 0; }},
        {"inner wider than outer", [](TCatUFRadItem&, TCatPipeItem& P) { P.DnRow(0)->Dins = 0.02; }},
        {"empty outer diameter", [](TCatUFRadItem&, TCatPipeItem& P) { P.DnRow(0)->Dout = E; }},
        {"empty conductivity", [](TCatUFRadItem&, TCatPipeItem& P) { P.Lambda = E; }},
        {"conductivity 0", [](TCatUFRadItem&, TCatPipeItem& P) { P.Lambda = 0; }},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        auto It = Construction();
        const double Dins = Pipe->DnRow(0)->Dins, Dout = Pipe->DnRow(0)->Dout, Lambda = Pipe->Lambda;
        C.Spoil(*It, *Pipe);
        for (Byte Method : {ufMethodBalance, ufMethodEN1264}) {
            It->CalcMethod = Method;
            const TUFRadFlux R = It->Calc(C.DnIndex, C.Tz, 10, 20, 20, 0.15);
            for (double V : {R.qg, R.qd, R.AlphaUp, R.AlphaDown, R.TFloor, R.TCeiling}) EXPECT_EQ(V, E);
        }
        Pipe->DnRow(0)->Dins = Dins;
        Pipe->DnRow(0)->Dout = Dout;
        Pipe->Lambda = Lambda;
    }
}

// The screed conductivity comes from the last top layer with a thickness: a later layer without one is
// passed over, so its results are those of the worked values.
TEST_F(UFRadCalc, ScreedConductivityFromTheLastLayerWithAThickness) {
    auto It = Construction();
    const TUFRadFlux Plain = It->Calc(0, 45, 10, 20, 20, 0.15);
    Lam("STAL", 50);
    It->AddLayer(true, Layer("STAL", E));
    const TUFRadFlux Skipped = It->Calc(0, 45, 10, 20, 20, 0.15);
    EXPECT_EQ(Skipped.qg, Plain.qg);
    EXPECT_EQ(Skipped.qd, Plain.qd);
    // A covering of 0.2 above the screed of 1.2: h = sum R x 1.2.
    auto Parquet = Construction();
    static_cast<TMatLayer*>(Parquet->TopLayers()->At(0))->SetMatSymbol("PARKIET");
    const TUFRadFlux P = Parquet->Calc(0, 45, 10, 20, 20, 0.15);
    EXPECT_GT(P.qg, 0);
    EXPECT_LT(P.qg, Plain.qg) << "parquet insulates more than tiles";
}

TEST_F(UFRadCalc, LayerSumsAndCompleteness) {
    auto It = Construction();
    EXPECT_NEAR(It->RTop(), 0.01 / 1.0 + 0.065 / 1.2, 1e-12);
    EXPECT_NEAR(It->RBottom(), 0.05 / 0.04 + 0.15 / 1.7, 1e-12);
    EXPECT_EQ(It->GetTypProp(), UFRadItemTyp);
    EXPECT_TRUE(It->IsComplete());
    It->BottomLayers()->FreeAll();
    EXPECT_EQ(It->RBottom(), E);
    EXPECT_FALSE(It->IsComplete());
    auto NoPlace = Construction(255);
    EXPECT_FALSE(NoPlace->IsComplete());
    auto NoPipe = Construction();
    NoPipe->SetPipeSymbol("  ");
    EXPECT_FALSE(NoPipe->IsComplete());
    // A layer without a material counts nothing; the rest still sums.
    auto Partly = Construction();
    Partly->AddLayer(true, Layer("NIE MA", 0.01));
    EXPECT_NEAR(Partly->RTop(), It->RTop(), 1e-12);
}

// The European method through the construction: parquet 0.02 (0.2) on screed 0.045 (1.2), pipe 20 x 2
// with lambda 0.35, b 0.15, 45/10/20 gives the hand-checkable 67.848 W/m2 of the method's own tests.
TEST_F(UFRadCalc, EuropeanMethodAgreesWithItsOwnTests) {
    TMessageBoxTestSink Boxes;
    auto It = Construction();
    It->TopLayers()->FreeAll();
    It->AddLayer(true, Layer("PARKIET", 0.02));
    It->AddLayer(true, Layer("JASTRYCH CEM", 0.045));
    It->CalcMethod = ufMethodEN1264;
    It->ENRadiatorType = ufTypeA;
    const TUFRadFlux R = It->Calc(1, 45, 10, 20, 20, 0.15);
    double Direct = E;
    ASSERT_EQ(HeatFluxTypeAC(45, 35, 20, 0.1, 1.2, 0.15, 0.045, 0.02, 0.002, 0.35, 0.02, 0.35, Direct), feOK);
    EXPECT_NEAR(R.qg, 67.848, 0.0005);
    EXPECT_NEAR(R.qg, Direct, 1e-9);
    for (double V : {R.qd, R.AlphaUp, R.AlphaDown, R.TFloor, R.TCeiling}) EXPECT_EQ(V, E);
    EXPECT_EQ(Boxes.Count(), 0);
    It->ENRadiatorType = ufTypeC;
    EXPECT_NEAR(It->Calc(1, 45, 10, 20, 20, 0.15).qg, Direct, 1e-9);

    // A room at 29 deg C fails the limit factor: types A and C show it and give nothing, type B gives
    // nothing silently, surface elements still give a flux.
    for (Byte Typ : {ufTypeA, ufTypeC}) {
        It->ENRadiatorType = Typ;
        Boxes.Clear();
        EXPECT_EQ(It->Calc(1, 45, 10, 29, 20, 0.15).qg, E);
        ASSERT_EQ(Boxes.Count(), 1);
        EXPECT_EQ(Boxes.Last().Text, FloorErrorText(feFloorNotAboveRoom));
    }
    Boxes.Clear();
    It->ENRadiatorType = ufTypeB;
    It->ENL = 0.14, It->ENSWL = 0.0005, It->ENLambdaWL = 100;
    EXPECT_EQ(It->Calc(1, 45, 10, 29, 20, 0.15).qg, E);
    EXPECT_GT(It->Calc(1, 45, 10, 20, 20, 0.15).qg, 0);
    It->ENL = E;
    EXPECT_EQ(It->Calc(1, 45, 10, 20, 20, 0.15).qg, E) << "type B without its element";
    EXPECT_EQ(Boxes.Count(), 0);
    It->ENRadiatorType = ufTypeSurface;
    EXPECT_GT(It->Calc(1, 45, 10, 29, 20, 0.15).qg, 0);
    EXPECT_EQ(Boxes.Count(), 0);
}

// Without a screed lambda the flux of types A and C fails its lambda check (code 2) and says so; types B
// and with surface elements give nothing silently. The screed's lambda is missing when its thickest
// layer is a slab given by its resistance, or when no layer reaches 0.6 W/(m K).
TEST_F(UFRadCalc, EuropeanMethodWithoutAScreedLambdaReportsIt) {
    auto* Slab = new TCatMatRItem();
    Slab->SetSymbol(QStringLiteral("PLYTA-KAN"));
    Slab->SetRSW(0.18);
    Slab->SetRW(0.16);
    Slab->SetTyp(20);
    Materials[QStringLiteral("PLYTA-KAN")].reset(Slab);
    auto It = Construction();
    It->CalcMethod = ufMethodEN1264;
    It->ENL = 0.14, It->ENSWL = 0.0005, It->ENLambdaWL = 100;
    const std::vector<std::pair<const char*, double>> SlabUnderScreed = {{"PARKIET", 0.02}, {"JASTRYCH CEM", 0.045},
                                                                         {"PLYTA-KAN", 0.24}};
    const std::vector<std::pair<const char*, double>> NoScreed = {{"PARKIET", 0.02}};
    for (const auto* Layers : {&SlabUnderScreed, &NoScreed}) {
        It->TopLayers()->FreeAll();
        for (const auto& [Symbol, D] : *Layers) It->AddLayer(true, Layer(QString::fromUtf8(Symbol), D));
        for (Byte Typ : {ufTypeA, ufTypeB, ufTypeC, ufTypeSurface}) {
            SCOPED_TRACE(testing::Message() << Layers->size() << " layers, type " << int(Typ));
            TMessageBoxTestSink Boxes;
            It->ENRadiatorType = Typ;
            EXPECT_EQ(It->Calc(1, 45, 10, 20, 20, 0.15).qg, E);
            if (Typ == ufTypeA || Typ == ufTypeC) {
                ASSERT_EQ(Boxes.Count(), 1);
                EXPECT_EQ(Boxes.Last().Text, FloorErrorText(feLambdaE));
            } else {
                EXPECT_EQ(Boxes.Count(), 0);
            }
        }
    }
    // A room at the floor's limit still fails first on its own check.
    It->ENRadiatorType = ufTypeA;
    TMessageBoxTestSink Boxes;
    EXPECT_EQ(It->Calc(1, 45, 10, 29, 20, 0.15).qg, E);
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_EQ(Boxes.Last().Text, FloorErrorText(feFloorNotAboveRoom));
}

}  // namespace
