// Heat output of the radiator items: the closed form at a flow, the selection of a size or of a series
// member for a load, the flow for a load, and the design outputs of the catalogue forms.
#include "CatRad.h"

#include "server/Edition.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

// EmptyFloat marks a missing value. A NaN or an infinity counts as missing too, so one test covers
// unset fields and failed arithmetic.
bool Given(double V) { return V != EmptyFloat && std::isfinite(V); }
double Finite(double V) { return std::isfinite(V) ? V : EmptyFloat; }

// Iterations that do not settle within these many steps give up (coefficients that diverge).
constexpr int MaxIterations = 1000;

// A size is accepted only when it passes both limits. For a load of 500 the ratio decides (at
// least 485, the margin alone would allow 480); for 1000 the margin decides (at least 980, the
// ratio alone would allow 970).
constexpr double AcceptRatio = 0.97;
constexpr double AcceptMargin = -20;
// A length limit at or below this value means that no limit was set.
constexpr double NoLengthLimit = 1e-11;
constexpr double SeriesBand = 0.05;
constexpr double FlowTolerance = 0.005;
// The catalogue design outputs use this fixed heat capacity, so they do not follow a change of
// WaterCp as the other calculations here do.
constexpr double DesignCp = 4186;

}  // namespace

// One shared, changeable object: CalcFlowForLoad reads it at each call, so a new DTMin or DTMax
// acts on the next calculation.
TRadFlowLimits& RadFlowLimits() {
    static TRadFlowLimits Limits;
    return Limits;
}

// ---------------------------------------------------------------------------------------------------------
// Closed form

double TCatRadItem::OutputOf(double N, double DT, double G, double Beta) const {
    // G * Cp * DT is the heat given off if the water cooled right down to the room. The bracket at
    // the end is the share of it really given off: it is 0 for X = 0 and approaches 1 as X grows,
    // so a larger surface adds less and less.
    for (double V : {C1, C2, MC, A0, A1, G, Beta, DT})
        if (!Given(V)) return EmptyFloat;
    const double F = Surface(N);
    // MC is a divisor in the last exponent and Beta a divisor in K, so both must be above zero.
    if (!Given(F) || F < 0 || !(MC > 0) || !(Beta > 0) || G < 0) return EmptyFloat;
    if (DT <= 0 || G == 0) return 0;  // no flow or no temperature difference: no output (no power of 0)
    const double Cp = WaterCp;
    const double K = C1 * std::pow(F, C2) / (Cp * Beta);
    const double E = A0 * std::pow(G, A1);
    const double X = K * MC * std::pow(DT, MC) * std::pow(G, E - 1);
    return Finite(G * Cp * DT * (1 - std::pow(1 + X, -1 / MC)));
}

// An empty result means the output cannot be told (no element count or temperature), while 0 is a
// real answer: water no warmer than the room.
double TCatRadItem::CalcOutput(Integer Index, double Tz, double Ti, double G, double Beta) const {
    const Integer Nel = GetNel(Index);
    if (Nel == EmptyInt || !Given(Tz) || !Given(Ti)) return EmptyFloat;
    if (!(Tz > Ti)) return 0;
    return OutputOf(Nel, Tz - Ti, G, Beta);
}

// ---------------------------------------------------------------------------------------------------------
// Size selection

TCatRadItem0* TCatRadItem::SelectForLoad(Integer& Index, double& Q, double Tz, double Ti, double G, double Qreq,
                                         double Beta, double Lmax, double, Integer& Status) {
    // Takes the first size in list order that covers the load, not the closest one, so the result
    // depends on the order of the sizes.
    Status = rsFound;
    if (!Given(Tz) || !Given(Ti) || !(Tz > Ti)) {
        // The first size and a token output of 0.01 are handed back; callers have to look at
        // Status before using Q.
        Status = rsNoTemperature;
        Index = 0;
        Q = 0.01;
        return this;
    }
    // The search still runs without a load. With Qreq = 0 the lower limit is 0, so the first size
    // with an output is taken and the status stays rsNoLoad.
    if (!(Qreq > 0)) Status = rsNoLoad;
    // The values the cached outputs depend on. Qreq and Lmax are left out on purpose of reuse:
    // asking for another load under the same conditions only repeats the search. A new input of
    // OutputOf has to be added here, or stale outputs would be returned.
    const double Key[12] = {Tz, Ti, G, Beta, C1, C2, MC, A0, A1, F0, Fel, WaterCp};
    TSelCache& C = FSelCache;
    const uint64_t Generation = RadSizesGeneration();
    // Bit patterns compared without a branch per value: one test for the lot.
    uint64_t Diff = C.Generation ^ Generation;
    // Comparing bits lets a NaN match itself, which a comparison of doubles would not; 0 and -0
    // differ, which only costs a recalculation.
    for (int K = 0; K < 12; ++K) Diff |= std::bit_cast<uint64_t>(Key[K]) ^ std::bit_cast<uint64_t>(C.Key[K]);
    if (Diff != 0) {
        std::memcpy(C.Key, Key, sizeof Key);
        C.Generation = Generation;
        C.Outputs.resize(size_t(NCount()));
        for (Integer I = 0; I < NCount(); ++I) {
            const Integer Nel = NItem(I)->Nel();
            const double V = Nel == EmptyInt ? EmptyFloat : OutputOf(Nel, Tz - Ti, G, Beta);
            // Outputs are rounded before they are compared: 979.6 becomes 980 and is accepted for
            // a load of 1000.
            C.Outputs[size_t(I)] = Given(V) ? std::nearbyint(V) : EmptyFloat;
        }
    }
    // Under the same generation the size list is the one the outputs were made for.
    const Integer Count = Integer(C.Outputs.size());
    const double* const Outputs = C.Outputs.data();
    const double Least = AcceptRatio * Qreq;
    for (Integer I = 0; I < Count; ++I) {
        const double V = Outputs[I];
        if (V != EmptyFloat && V >= Least && V - Qreq >= AcceptMargin) {
            Index = I;
            Q = V;
            // A size that is too long is still returned, with its status changed to rsTooLong.
            // Later sizes are not tried.
            if (Lmax > NoLengthLimit && Given(Lmax)) {
                const double L = GetL(I);
                if (Given(L) && L > Lmax) Status = rsTooLong;
            }
            return this;
        }
    }
    // No size is enough: the last one is reported with its own output, which a series uses to rank
    // its members.
    if (Count > 0) {
        Index = Count - 1;
        Q = Outputs[Count - 1];
    }
    Status = rsTooSmall;
    if (Count == 0) {
        Index = EmptyInt;
        Q = EmptyFloat;
    }
    return this;
}

// ---------------------------------------------------------------------------------------------------------
// Member selection

TCatRadItem0* TCatRadSeriesItem::SelectForLoad(Integer& Index, double& Q, double Tz, double Ti, double G, double Qreq,
                                               double Beta, double Lmax, double Hmax, Integer& Status) {
    const bool HasHmax = Given(Hmax) && Hmax > 0;
    // Heights are compared as whole thousandths, so that 0.6 against a computed 0.5999999 does not
    // reject a member that fits.
    const long HL = HasHmax ? std::lround(std::nearbyint(Hmax * 1000)) : 0;
    auto HeightOf = [](TCatRadItem0* M) -> long {
        const double H = M->GetHeight();
        return Given(H) ? std::lround(std::nearbyint(H * 1000)) : -1;
    };
    Integer Start = 0;
    // For these types the search begins at the first member instead of at the tallest height that
    // fits.
    static constexpr Integer NoScanTypes[] = {6, 15, 16, 17, 18, 21, 22};
    const bool ScanTyp = std::find(std::begin(NoScanTypes), std::end(NoScanTypes), Integer(RawTyp())) == std::end(NoScanTypes);
    if (HasHmax && ScanTyp) {
        bool HaveRef = false;
        long Ref = 0;
        // Walks back from the end to the last height that fits, then on to the first member of
        // that height. With heights 300, 300, 600, 600, 900 and a limit of 600, Start becomes 2.
        // This relies on members of equal height standing together, lower ones first.
        for (Integer K = MemberCount() - 1; K >= 0; --K) {
            TCatRadItem0* M = MemberRadiator(K);
            if (!M || M == this) continue;
            const long H = HeightOf(M);
            if (H < 0 || H > HL) continue;
            if (!HaveRef) {
                HaveRef = true;
                Ref = H;
                Start = K;
            } else if (H == Ref) {
                Start = K;
            } else {
                break;
            }
        }
    }

    // The best of the members that gave an output but were not accepted outright.
    struct TCandidate {
        bool Set = false;
        Integer Index = EmptyInt;
        double Q = EmptyFloat, dQ = 0, dL = 0;
        Integer Status = rsTooSmall;
        TCatRadItem0* Item = nullptr;
    } Best;
    bool Tried = false;
    TCatRadItem0* Answer = nullptr;
    auto Try = [&](Integer K) {
        TCatRadItem0* M = MemberRadiator(K);
        // A series inside a series is not searched, which also rules out endless recursion.
        if (!M || M == this || dynamic_cast<TCatRadSeriesItem*>(M)) return false;  // unresolved members are passed over
        Tried = true;
        Integer MIndex = 0, MStatus = 0;
        double MQ = EmptyFloat;
        TCatRadItem0* R = M->SelectForLoad(MIndex, MQ, Tz, Ti, G, Qreq, Beta, Lmax, Hmax, MStatus);
        if (MStatus == rsFound || MStatus == rsNoLoad) {
            Index = MIndex;
            Q = MQ;
            Status = MStatus;
            Answer = R;
            return true;
        }
        // Without an output the member cannot be ranked against the others.
        if (!Given(MQ)) return false;
        const double dQ = MQ - Qreq;
        auto* Rad = dynamic_cast<TCatRadItem*>(R);
        const double L = Rad ? Rad->GetL(MIndex) : EmptyFloat;
        // The excess over the length limit; an unknown length gets a huge value, so it loses to
        // any known one.
        const double dL = Given(L) ? L - (Given(Lmax) ? Lmax : 0) : 1e300;
        bool Take = !Best.Set;
        // Below the load, the output nearer to it wins, or a shorter member within 5 percent of
        // it. For a load of 1000, a member giving 955 replaces one giving 970 if it is shorter. At
        // or above the load, the smaller surplus wins, any surplus beats a shortage, and a shorter
        // member may win as well.
        if (!Take && dQ < 0)
            Take = dQ > Best.dQ || (std::fabs(dQ) / Qreq < SeriesBand && dL < Best.dL);
        else if (!Take)
            Take = dQ < Best.dQ || Best.dQ < 0 || (dQ > 0 && dL < Best.dL);
        if (Take) Best = {true, MIndex, MQ, dQ, dL, MStatus, R};
        return false;
    };

    if (HL > 0)
        for (Integer K = Start; K < MemberCount(); ++K) {
            TCatRadItem0* M = MemberRadiator(K);
            if (!M || M == this || HeightOf(M) < 0 || HeightOf(M) > HL) continue;
            if (Try(K)) return Answer;
        }
    // The height limit is dropped only when no member could be tried under it. If members fitted
    // but were too weak, the best of them is the answer.
    if (!Tried) {
        Best = TCandidate();
        for (Integer K = Start; K < MemberCount(); ++K)
            if (Try(K)) return Answer;
    }
    if (Best.Set) {
        // The answer is the member the index, output and status belong to.
        Index = Best.Index;
        Q = Best.Q;
        Status = Best.Status;
        return Best.Item;
    }
    // No member gave an output. This is the one case returning nil, so callers must test the
    // result.
    Index = EmptyInt;
    Q = EmptyFloat;
    Status = rsTooSmall;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Flow for a load

void TCatRadItem::CalcFlowForLoad(Integer Index, double& Q, double Tz, double Ti, double Qreq, double Beta,
                                  Integer& Status, double& G) {
    const double Cp = WaterCp;
    const double DTMin = RadFlowLimits().DTMin, DTMax = RadFlowLimits().DTMax;
    Q = G = EmptyFloat;
    Status = rsFound;
    // Without usable limits no flow can be formed: Q and G stay empty and Status stays rsFound.
    if (!(DTMin > 0) || !(DTMax > 0) || !Given(DTMin) || !Given(DTMax)) return;
    if (!(Qreq > 0)) {
        Status = rsNoLoad;
        // Without a load a flow is still worked out, as if 100 were required.
        Qreq = 100;
    }
    if (!Given(Tz) || !Given(Ti) || !(Tz > Ti)) {
        Status = rsNoTemperature;
        G = Qreq / (Cp * DTMin);
        Q = 0.01;
        return;
    }
    auto Qf = [&](double Flow) { return CalcOutput(Index, Tz, Ti, Flow, Beta); };
    // Repeats G := Q / (cp DT), Q := Qf(G) until Q changes by less than the tolerance.
    auto FixedPoint = [&](double DT) {
        for (int I = 0; I < MaxIterations; ++I) {
            const double Prev = Q;
            G = Q / (Cp * DT);
            Q = Qf(G);
            if (!Given(Q)) return;
            // The relative change cannot be formed from a previous output of 0, so that case is
            // tested on its own.
            if (Prev == 0 ? Q == 0 : std::fabs(Q - Prev) / std::fabs(Prev) < FlowTolerance) return;
        }
    };
    // The largest temperature drop gives the smallest flow. For a load of 1000, a Cp of 4186 and
    // drops of 5 to 20, the flow lies between about 0.0119 and 0.0478.
    double Glow = Qreq / (Cp * DTMax), Ghigh = Qreq / (Cp * DTMin);
    Q = Qf(Glow);
    if (!Given(Q)) {
        G = EmptyFloat;
        return;
    }
    if (Q >= Qreq) {
        // Even the smallest flow covers the load, so the flow is fitted to the radiator's real
        // output at the largest drop, not to the load.
        G = Glow;
        FixedPoint(DTMax);
    } else {
        Q = Qf(Ghigh);
        if (Q > Qreq) {
            // The load lies between the two ends, so the flow is found by halving the interval.
            // This needs an output that grows with the flow.
            G = (Glow + Ghigh) / 2;
            Q = Qf(G);
            for (int I = 0; I < MaxIterations && std::fabs(Qreq - Q) / Qreq >= FlowTolerance; ++I) {
                if (Q > Qreq) {
                    Ghigh = G;
                    G = (Glow + G) / 2;
                } else if (Q < Qreq) {
                    Glow = G;
                    G = (G + Ghigh) / 2;
                }
                Q = Qf(G);
            }
        } else {
            G = Ghigh;
            // Even the largest flow is too little. The drop is held to 75 percent of Tz - Ti, as
            // water cannot cool below the room: with Tz 35, Ti 20 and DTMin 15 it becomes 11.25.
            FixedPoint(std::min(DTMin, 0.75 * (Tz - Ti)));
        }
    }
    // Q is taken again from the final G, so that the two returned values belong together.
    Q = Given(G) ? Qf(G) : EmptyFloat;
}

// ---------------------------------------------------------------------------------------------------------
// Design outputs and dimension columns

double RadMeanTemperatureFactor(double M, double Tz, double Tp, double Ti) {
    // Corrects an output based on the arithmetic mean temperature for the water cooling along the
    // radiator. For 75/65/20 and M = 0.3, X is 45/55 = 0.818 and the factor about 0.995; it falls
    // further as the drop grows.
    if (!Given(M) || !Given(Tz) || !Given(Tp) || !Given(Ti) || !(M > 0) || !(Tz > Ti) || !(Tp > Ti)) return EmptyFloat;
    const double X = (Tp - Ti) / (Tz - Ti);
    // With no drop, both the numerator and the first bracket below would be zero.
    if (X >= 1) return EmptyFloat;
    return Finite(M * (1 - X) / ((std::pow(X, -M) - 1) * std::pow((1 + X) / 2, 1 + M)));
}

double RadDesignOutput(const TCatRadItem* R, double N, double Tz, double Tp, double Ti) {
    if (!R || !Given(N) || !Given(Tz) || !Given(Tp) || !Given(Ti)) return EmptyFloat;
    // Drops or excesses of half a degree and less give no value.
    if (!(Tz > Tp + 0.5) || !(Tp > Ti + 0.5)) return EmptyFloat;
    for (double V : {R->C1, R->C2, R->MC, R->A0, R->A1, R->F0, R->Fel})
        if (!Given(V)) return EmptyFloat;
    // m = 0 (n = 1) has no mean-temperature factor of this form: no value.
    const double F = RadMeanTemperatureFactor(R->MC, Tz, Tp, Ti);
    if (F == EmptyFloat) return EmptyFloat;
    const double DTa = (Tz + Tp) / 2 - Ti;
    const double S = R->Surface(N);
    if (!Given(S) || S < 0) return EmptyFloat;
    // The part that does not depend on the flow, kept out of the loop.
    const double Fixed = F * R->C1 * std::pow(DTa, 1 + R->MC) * std::pow(S, R->C2);
    // The output sets the flow and the flow sets the output, so both are repeated from a start of
    // 100 until the output moves by less than 0.01.
    double Q = 100;
    for (int I = 0; I < MaxIterations; ++I) {
        const double Prev = Q;
        const double G = Prev / (DesignCp * (Tz - Tp));
        Q = Fixed * std::pow(G, R->A0 * std::pow(G, R->A1));
        if (!std::isfinite(Q)) return EmptyFloat;
        if (std::fabs(Prev - Q) < 0.01) return Q;
    }
    return EmptyFloat;
}

// Takes the element count from a row of the size list; a row index out of range or a count below 1
// leaves the cell empty.
double RadRowDesignOutput(const TCatRadItem* R, Integer Index, double Tz, double Tp, double Ti) {
    if (!R || Index < 0 || Index >= R->NCount()) return EmptyFloat;
    const Integer Nel = R->NItem(Index)->Nel();
    if (Nel == EmptyInt || Nel < 1) return EmptyFloat;
    return RadDesignOutput(R, Nel, Tz, Tp, Ti);
}

// A fixed part plus a part per element: with L0 = 0.02, Lel = 0.06 and 10 elements the length is
// 0.62.
double RadLall(const TCatRadItem* R, Integer Nel) {
    if (!R || Nel == EmptyInt || !Given(R->L0) || !Given(R->Lel)) return EmptyFloat;
    return R->L0 + R->Lel * Nel;
}

double RadHall(const TCatRadItem* R, Integer Nel) {
    if (!R || Nel == EmptyInt || !Given(R->H) || !Given(R->H0) || !Given(R->Hel)) return EmptyFloat;
    return (R->H - R->H0) + R->H0 + R->Hel * Nel;
}

double RadGall(const TCatRadItem* R, Integer Nel) {
    if (!R || Nel == EmptyInt || !Given(R->G0) || !Given(R->Gel)) return EmptyFloat;
    return R->G0 + R->Gel * Nel;
}
