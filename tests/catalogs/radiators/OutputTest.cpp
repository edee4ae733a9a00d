// Heat output: the design outputs at the catalogue temperatures, the closed form at a flow, the size and
// member selection for a load and the flow for a load, with their limits and empty values.
#include "RadTestSupport.h"
#include "TestSupport.h"

#include "catalog/Cat.h"
#include "platform/core/Reflection.h"
#include "server/Edition.h"

#include <cmath>
#include <functional>

namespace {

constexpr double Cp = 4186;

// A radiator of Q50 = 150 W per element (arithmetic mean difference 50 K) and n = 1.3, as catalogues
// give them: C1 = Q50 / (F 50^n), F 0.2 m2 per element.
std::unique_ptr<TCatRadItem> Rated(std::initializer_list<Integer> Sizes) {
    return MakeRadiator(0.3, 150 / (0.2 * std::pow(50.0, 1.3)), 0.2, Sizes);
}

// A radiator whose only size (one element) gives Q [W], rounded, at Tz 75, Ti 20, G, Beta 1.
std::unique_ptr<TCatRadItem> GivingAt(double Q, double G) {
    auto R = MakeRadiator(0.3, 2.5, 0, {1});
    const double DT = 55, W = G * Cp * DT, M = 0.3;
    const double K = M * std::pow(DT, M) / (G * Cp);
    R->F0 = (std::pow(1 - (Q + 0.2) / W, -M) - 1) / (R->C1 * K);
    return R;
}

class TFlowLimitsScope {
public:
    TFlowLimitsScope() : FSaved(RadFlowLimits()) { RadFlowLimits() = TRadFlowLimits(); }
    ~TFlowLimitsScope() { RadFlowLimits() = FSaved; }

private:
    TRadFlowLimits FSaved;
};

}  // namespace

TEST(RadiatorOutput, MeanTemperatureFactor) {
    struct TCase {
        double Tz, Tp, Ti, F;
    } Cases[] = {{75, 65, 20, 0.99501}, {55, 45, 20, 0.98608}, {70, 55, 20, 0.98438}, {45, 35, 20, 0.96843}};
    for (const TCase& C : Cases) EXPECT_NEAR(RadMeanTemperatureFactor(0.3, C.Tz, C.Tp, C.Ti), C.F, 5e-6) << C.Tz << "/" << C.Tp;
    EXPECT_EQ(RadMeanTemperatureFactor(0, 75, 65, 20), EmptyFloat) << "m = 0 has no factor of this form";
    EXPECT_EQ(RadMeanTemperatureFactor(0.3, 75, 75, 20), EmptyFloat);
}

TEST(RadiatorOutput, DesignOutputs) {
    auto R = MakeRadiator(0.3, 2.47, 0.25, {10, 20, 0});
    EXPECT_NEAR(RadDesignOutput(R.get(), 10, 75, 65, 20), 993.399, 5e-4);
    EXPECT_NEAR(RadRowDesignOutput(R.get(), 1, 75, 65, 20), 1986.798, 5e-4);

    // A radiator rated at 75/65/20 re-computed at lower temperatures.
    auto Q50 = Rated({10});
    struct TCase {
        double Tz, Tp, Ti, Q;
    } Rating[] = {{75, 65, 20, 1492.509}, {55, 45, 20, 761.374}, {45, 35, 20, 441.405}, {70, 55, 20, 1195.357}};
    for (const TCase& C : Rating)
        EXPECT_NEAR(RadRowDesignOutput(Q50.get(), 0, C.Tz, C.Tp, C.Ti), C.Q, 1e-3) << C.Tz << "/" << C.Tp;

    // Guards at their limits: more than 0.5 K between the temperatures.
    EXPECT_EQ(RadDesignOutput(R.get(), 10, 70, 69.6, 20), EmptyFloat);
    EXPECT_EQ(RadDesignOutput(R.get(), 10, 70.5, 70, 20), EmptyFloat);
    EXPECT_NE(RadDesignOutput(R.get(), 10, 70.5001, 70, 20), EmptyFloat);
    EXPECT_EQ(RadDesignOutput(R.get(), 10, 75, 20.5, 20), EmptyFloat);
    EXPECT_NE(RadDesignOutput(R.get(), 10, 75, 20.5001, 20), EmptyFloat);
    EXPECT_EQ(RadDesignOutput(R.get(), EmptyFloat, 75, 65, 20), EmptyFloat);
    EXPECT_EQ(RadDesignOutput(R.get(), 10, 75, EmptyFloat, 20), EmptyFloat);
    EXPECT_EQ(RadRowDesignOutput(R.get(), 2, 75, 65, 20), EmptyFloat) << "a row needs one element at least";
    EXPECT_EQ(RadRowDesignOutput(R.get(), 3, 75, 65, 20), EmptyFloat);
    EXPECT_EQ(RadDesignOutput(nullptr, 10, 75, 65, 20), EmptyFloat);
    for (double TCatRadItem::*Field : {&TCatRadItem::C1, &TCatRadItem::C2, &TCatRadItem::MC, &TCatRadItem::A0,
                                       &TCatRadItem::A1, &TCatRadItem::F0, &TCatRadItem::Fel}) {
        auto X = MakeRadiator(0.3, 2.47, 0.25, {10});
        X.get()->*Field = EmptyFloat;
        EXPECT_EQ(RadDesignOutput(X.get(), 10, 75, 65, 20), EmptyFloat);
    }
    R->F0 = -3;
    EXPECT_EQ(RadDesignOutput(R.get(), 10, 75, 65, 20), EmptyFloat) << "a negative surface";
    R->F0 = 0;
    R->MC = 0;
    EXPECT_EQ(RadDesignOutput(R.get(), 10, 75, 65, 20), EmptyFloat) << "m = 0";
}

// The closed form at the design flow gives the design output back.
TEST(RadiatorOutput, ClosedFormMeetsTheDesignOutput) {
    for (double A0 : {0.0, 0.03}) {
        auto R = Rated({10});
        R->A0 = A0;
        R->A1 = A0 ? 0.2 : 0;
        const double Q = RadRowDesignOutput(R.get(), 0, 75, 65, 20);
        const double G = Q / (Cp * 10);
        EXPECT_NEAR(R->CalcOutput(0, 75, 20, G, 1), Q, A0 ? 0.01 : 1e-9) << "A0 " << A0;
    }
}

TEST(RadiatorOutput, CalcOutputLimits) {
    auto R = Rated({10});
    const double G = 0.0356;
    const double Q = R->CalcOutput(0, 75, 20, G, 1);
    EXPECT_GT(Q, 1400);
    EXPECT_LT(R->CalcOutput(0, 75, 20, G, 1.1), Q) << "the connection divisor lowers the output";
    EXPECT_EQ(R->CalcOutput(0, 20, 20, G, 1), 0) << "supply at room temperature";
    EXPECT_EQ(R->CalcOutput(0, 19, 20, G, 1), 0);
    EXPECT_EQ(R->CalcOutput(0, 75, 20, 0, 1), 0) << "no flow, no output";
    EXPECT_EQ(R->CalcOutput(0, 75, 20, -0.01, 1), EmptyFloat);
    EXPECT_EQ(R->CalcOutput(0, 75, 20, EmptyFloat, 1), EmptyFloat);
    EXPECT_EQ(R->CalcOutput(0, 75, 20, G, EmptyFloat), EmptyFloat);
    EXPECT_EQ(R->CalcOutput(0, 75, 20, G, 0), EmptyFloat);
    EXPECT_EQ(R->CalcOutput(1, 75, 20, G, 1), EmptyFloat) << "no such size";
    EXPECT_EQ(R->CalcOutput(0, EmptyFloat, 20, G, 1), EmptyFloat);
    // Flow dependence: the output at a flow with A0 = 0.03, A1 = 0.2 by hand.
    R->A0 = 0.03;
    R->A1 = 0.2;
    const double F = 2, M = 0.3, DT = 55;
    const double K = R->C1 * F / Cp, E = 0.03 * std::pow(G, 0.2);
    const double X = K * M * std::pow(DT, M) * std::pow(G, E - 1);
    EXPECT_NEAR(R->CalcOutput(0, 75, 20, G, 1), G * Cp * DT * (1 - std::pow(1 + X, -1 / M)), 1e-9);
    TCatRadSeriesItem S;
    EXPECT_EQ(S.CalcOutput(0, 75, 20, G, 1), EmptyFloat);
}

TEST(RadiatorSelection, AcceptanceAtItsLimits) {
    const double G = 0.05;
    struct TCase {
        double Qreq, Q;
        Integer Status;
    } Cases[] = {
        {2000, 1950, rsTooSmall},  // 2.5 % short but 50 W short
        {2000, 1985, rsFound},
        {2000, 1939, rsTooSmall},  // more than 3 % short
        {1000, 980, rsFound},      // exactly 20 W short
        {1000, 979, rsTooSmall},
        {500, 485, rsFound},       // exactly 3 % short
        {500, 484, rsTooSmall},
        {500, 2000, rsFound},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Qreq << " W from " << C.Q << " W");
        auto R = GivingAt(C.Q, G);
        Integer Index = -1, Status = -1;
        double Q = 0;
        EXPECT_EQ(R->SelectForLoad(Index, Q, 75, 20, G, C.Qreq, 1, 0, 0, Status), R.get());
        EXPECT_EQ(Q, C.Q);
        EXPECT_EQ(Index, 0);
        EXPECT_EQ(Status, C.Status);
    }
}

TEST(RadiatorSelection, SmallestSizeAndStatuses) {
    auto R = Rated({4, 6, 8, 10, 12});
    const double G = 0.03;
    Integer Index = -1, Status = -1;
    double Q = 0;
    R->SelectForLoad(Index, Q, 75, 20, G, 1000, 1, 0, 0, Status);
    EXPECT_EQ(Status, rsFound);
    EXPECT_EQ(Q, std::nearbyint(R->CalcOutput(Index, 75, 20, G, 1))) << "rounded to whole watts";
    EXPECT_GE(Q, 980);
    EXPECT_LT(std::nearbyint(R->CalcOutput(Index - 1, 75, 20, G, 1)), 980) << "the size before falls short";

    // The length limit: found, but longer (0.1 m per element); at or below 1e-11 m there is no limit.
    const Integer Found = Index;
    const double L = R->GetL(Found);
    const std::pair<double, Integer> Limits[] = {{L - 0.001, rsTooLong}, {L, rsFound}, {1e-11, rsFound}, {2e-11, rsTooLong}};
    for (auto [Lmax, Expected] : Limits) {
        R->SelectForLoad(Index, Q, 75, 20, G, 1000, 1, Lmax, 0, Status);
        EXPECT_EQ(Status, Expected) << Lmax;
        EXPECT_EQ(Index, Found);
    }
    // No load: the first size.
    R->SelectForLoad(Index, Q, 75, 20, G, 0, 1, 0, 0, Status);
    EXPECT_EQ(Status, rsNoLoad);
    EXPECT_EQ(Index, 0);
    // Too large a load: the last size and its output.
    R->SelectForLoad(Index, Q, 75, 20, G, 10000, 1, 0, 0, Status);
    EXPECT_EQ(Status, rsTooSmall);
    EXPECT_EQ(Index, 4);
    EXPECT_EQ(Q, std::nearbyint(R->CalcOutput(4, 75, 20, G, 1)));
    // Supply not above the room.
    R->SelectForLoad(Index, Q, 20, 20, G, 1000, 1, 0, 0, Status);
    EXPECT_EQ(Status, rsNoTemperature);
    EXPECT_EQ(Index, 0);
    EXPECT_EQ(Q, 0.01);
    // Without sizes.
    TCatRadItem Empty;
    Empty.SelectForLoad(Index, Q, 75, 20, G, 1000, 1, 0, 0, Status);
    EXPECT_EQ(Status, rsTooSmall);
    EXPECT_EQ(Index, EmptyInt);
    EXPECT_EQ(Q, EmptyFloat);
}

// The outputs of the last conditions are kept; a change of the rows or coefficients is seen.
TEST(RadiatorSelection, ChangesAfterASelectionAreSeen) {
    auto R = Rated({4, 6});
    Integer Index = -1, Status = -1;
    double Q = 0, Q2 = 0;
    R->SelectForLoad(Index, Q, 75, 20, 0.03, 10000, 1, 0, 0, Status);
    R->NItem(1)->SetNel(8);
    R->SelectForLoad(Index, Q2, 75, 20, 0.03, 10000, 1, 0, 0, Status);
    EXPECT_GT(Q2, Q);
    R->C1 *= 2;
    R->SelectForLoad(Index, Q, 75, 20, 0.03, 10000, 1, 0, 0, Status);
    EXPECT_GT(Q, Q2);
    R->DeleteNItem(1);
    R->SelectForLoad(Index, Q, 75, 20, 0.03, 10000, 1, 0, 0, Status);
    EXPECT_EQ(Index, 0);
}

// Each way a size list changes after a selection is seen by the next one: its answer is that of a fresh
// copy that never selected before, and differs from the answer before the change.
TEST(RadiatorSelection, EveryChangeOfTheSizesIsSeen) {
    struct {
        const char* Name;
        std::function<void(TCatRadItem&)> Edit;
    } Cases[] = {
        {"count set", [](TCatRadItem& R) { R.NItem(0)->SetNel(12); }},
        {"count through the property", [](TCatRadItem& R) { SetPropValue(R.NItem(0), QStringLiteral("Nel"), TValue(12)); }},
        {"row moved", [](TCatRadItem& R) { R.NItems()->MoveItem(2, 0); }},
        {"row replaced", [](TCatRadItem& R) {
             auto* Row = new TRadNItem;
             Row->SetNel(12);
             TObject* Old = R.NItems()->At(0);
             R.NItems()->AtPut(0, Row);
             delete Old;
         }},
        {"row inserted", [](TCatRadItem& R) {
             auto* Row = new TRadNItem;
             Row->SetNel(12);
             R.InsertNItem(0, Row);
         }},
        {"row deleted", [](TCatRadItem& R) { R.DeleteNItem(1); }},
        {"list text", [](TCatRadItem& R) { R.SetNItemsText(QStringLiteral("12;14;16")); }},
        {"row copied over", [](TCatRadItem& R) {
             TRadNItem Src;
             Src.SetNel(12);
             TStreamableObject* D = R.NItem(0);
             Src.CopyTo(D);
         }},
        {"item copied over", [](TCatRadItem& R) {
             TStreamableObject* D = &R;
             Rated({12, 14})->CopyTo(D);
         }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto R = Rated({4, 6, 8});
        Integer Index = -1, Status = -1;
        double Q = 0;
        // 6 elements cover 800 W, 4 do not.
        R->SelectForLoad(Index, Q, 75, 20, 0.03, 800, 1, 0, 0, Status);
        ASSERT_EQ(Index, 1);
        const double Before = Q;
        C.Edit(*R);
        R->SelectForLoad(Index, Q, 75, 20, 0.03, 800, 1, 0, 0, Status);
        std::unique_ptr<TCatRadItem> Fresh(static_cast<TCatRadItem*>(CopyObject(R.get())));
        Integer FIndex = -1, FStatus = -1;
        double FQ = 0;
        Fresh->SelectForLoad(FIndex, FQ, 75, 20, 0.03, 800, 1, 0, 0, FStatus);
        EXPECT_EQ(Index, FIndex);
        EXPECT_EQ(Q, FQ);
        EXPECT_EQ(Status, FStatus);
        EXPECT_NE(Q, Before);
    }
}

namespace {
struct TSeriesFixture {
    TCat Cat{nullptr};
    TCatRadSeriesItem* Series = nullptr;
    std::vector<TCatRadItem*> Members;
    TSeriesFixture(std::initializer_list<std::pair<double, double>> HeightsAndC1, Word Typ = 2) {
        Integer K = 0;
        Series = new TCatRadSeriesItem;
        Series->SetSymbol(QStringLiteral("S"));
        for (auto [Height, C1] : HeightsAndC1) {
            auto R = MakeRadiator(0.3, C1, 0.2, {4, 6, 8, 10});
            R->SetSymbol(QStringLiteral("M%1").arg(K));
            R->H = Height;
            R->SetRawTyp(Typ);
            Members.push_back(R.get());
            Cat.AddItem(R.release());
            auto* Member = new TSeriesItem;
            Member->SetSymbol(QStringLiteral("M%1").arg(K++));
            Series->InsertMember(Series->MemberCount(), Member);
        }
        Cat.AddItem(Series);
        Series->ResolveLinks(&Cat);
    }
};
}  // namespace

TEST(RadiatorSelection, SeriesMemberByHeight) {
    TSeriesFixture F({{0.3, 3}, {0.5, 3}, {0.5, 3}, {0.6, 3}});
    Integer Index = -1, Status = -1;
    double Q = 0;
    // Hmax 0.55 m: the two 500 mm members only, from the first of them.
    EXPECT_EQ(F.Series->SelectForLoad(Index, Q, 75, 20, 0.03, 800, 1, 0, 0.55, Status), F.Members[1]);
    EXPECT_EQ(Status, rsFound);
    // No Hmax: every member from the first.
    EXPECT_EQ(F.Series->SelectForLoad(Index, Q, 75, 20, 0.03, 800, 1, 0, EmptyFloat, Status), F.Members[0]);
    // No member low enough: the second pass tries all.
    EXPECT_EQ(F.Series->SelectForLoad(Index, Q, 75, 20, 0.03, 800, 1, 0, 0.2, Status), F.Members[0]);
    // A bathroom radiator's series has no height scan: the first pass starts at the first member.
    TSeriesFixture Bath({{0.3, 3}, {0.5, 3}, {0.6, 3}}, 6);
    EXPECT_EQ(Bath.Series->RawTyp(), 6);
    EXPECT_EQ(Bath.Series->SelectForLoad(Index, Q, 75, 20, 0.03, 800, 1, 0, 0.55, Status), Bath.Members[0]);
}

TEST(RadiatorSelection, SeriesBestCandidateComesWithItsMember) {
    // No member covers the load: the answer is the member closest below it, with its own size and output
    // (not the member tried last).
    TSeriesFixture F({{0.6, 3}, {0.5, 2}, {0.3, 1}});
    Integer Index = -1, Status = -1;
    double Q = 0;
    TCatRadItem0* Chosen = F.Series->SelectForLoad(Index, Q, 75, 20, 0.03, 50000, 1, 0, EmptyFloat, Status);
    EXPECT_EQ(Chosen, F.Members[0]);
    EXPECT_EQ(Status, rsTooSmall);
    EXPECT_EQ(Index, 3);
    EXPECT_EQ(Q, std::nearbyint(F.Members[0]->CalcOutput(3, 75, 20, 0.03, 1)));

    // An unresolved member is passed over.
    F.Series->InsertMember(0, new TSeriesItem);
    EXPECT_EQ(F.Series->SelectForLoad(Index, Q, 75, 20, 0.03, 800, 1, 0, EmptyFloat, Status), F.Members[0]);
    TCatRadSeriesItem Empty;
    EXPECT_EQ(Empty.SelectForLoad(Index, Q, 75, 20, 0.03, 800, 1, 0, EmptyFloat, Status), nullptr);
    EXPECT_EQ(Status, rsTooSmall);
}

TEST(RadiatorFlow, FlowForALoad) {
    TFlowLimitsScope Limits;
    auto R = Rated({10});
    Integer Status = -1;
    double Q = 0, G = 0;
    const double QLow = R->CalcOutput(0, 75, 20, 1000 / (Cp * 20), 1);  // the output at the smallest flow

    // Between the flows of 20 K and 5 K cooling: the flow that delivers the load.
    R->CalcFlowForLoad(0, Q, 75, 20, 1450, 1, Status, G);
    EXPECT_EQ(Status, rsFound);
    EXPECT_NEAR(Q, 1450, 1450 * 0.005);
    EXPECT_DOUBLE_EQ(Q, R->CalcOutput(0, 75, 20, G, 1));
    EXPECT_GT(G, 1450 / (Cp * 20));
    EXPECT_LT(G, 1450 / (Cp * 5));

    // A load the smallest flow already exceeds: the flow of 20 K cooling, whose output is above the load.
    R->CalcFlowForLoad(0, Q, 75, 20, 1000, 1, Status, G);
    EXPECT_GT(QLow, 1000);
    EXPECT_EQ(Status, rsFound);
    EXPECT_GT(Q, 1000);
    EXPECT_NEAR(Q / (Cp * G), 20, 20 * 0.01);

    // A load even the largest flow does not reach: the flow of 5 K cooling (or 0.75 (Tz - Ti) when
    // smaller), whose output is below the load.
    R->CalcFlowForLoad(0, Q, 75, 20, 5000, 1, Status, G);
    EXPECT_LT(Q, 5000);
    EXPECT_NEAR(Q / (Cp * G), 5, 5 * 0.01);
    R->CalcFlowForLoad(0, Q, 25, 20, 5000, 1, Status, G);
    EXPECT_NEAR(Q / (Cp * G), 3.75, 3.75 * 0.01);

    // No load: 100 W with status 2.
    R->CalcFlowForLoad(0, Q, 75, 20, 0, 1, Status, G);
    EXPECT_EQ(Status, rsNoLoad);
    EXPECT_GT(Q, 100);
    // Supply not above the room.
    R->CalcFlowForLoad(0, Q, 20, 20, 1000, 1, Status, G);
    EXPECT_EQ(Status, rsNoTemperature);
    EXPECT_DOUBLE_EQ(G, 1000 / (Cp * 5));
    EXPECT_EQ(Q, 0.01);
    // No such size, or a series: empty.
    R->CalcFlowForLoad(3, Q, 75, 20, 1000, 1, Status, G);
    EXPECT_EQ(G, EmptyFloat);
    EXPECT_EQ(Q, EmptyFloat);
    TCatRadSeriesItem S;
    S.CalcFlowForLoad(0, Q, 75, 20, 1000, 1, Status, G);
    EXPECT_EQ(G, EmptyFloat);
}
