/*
 * Computes a heating circuit from a construction and its inputs. UFRadCalcStep takes the flux of
 * the main zone and, if present, the border zone from the item, and UFRadZone derives the two zone
 * values that were not entered. The zone results then feed the totals, the totals the water flow,
 * and the flow the pressure drop, so the order is fixed. Inputs and results share one record, and
 * EmptyFloat marks a value that is missing or cannot be computed.
 */
#include "UFRadCalc.h"

#include "catalogs/common/WaterProperties.h"
#include "catalogs/pipes/CatPipes.h"

#include <cmath>

namespace {
bool Given(double V) { return V != EmptyFloat && std::isfinite(V); }

// The nearest integer, halves to the even one.
double RoundEven(double V) { return std::nearbyint(V); }
}  // namespace

Byte UFRadDnIndex(const TCatUFRadItem* Item, Integer Dn) {
    const TCatPipeItem* Pipe = Item ? Item->FindPipe() : nullptr;
    return Pipe ? Pipe->DnIndexOf(Dn) : Byte(255);
}

// The entered value is never changed; without a positive flux, spacing and entered value the other
// two become EmptyFloat.
void UFRadZone(Byte Mode, double qg, double b, double& Qo, double& F, double& L) {
    const bool Flux = Given(qg) && qg > 0 && Given(b) && b > 0;
    switch (Mode) {
        case ufEnteredArea:
            if (Flux && Given(F) && F > 0) {
                L = F / b;
                Qo = qg * F;
            } else Qo = L = EmptyFloat;
            break;
        case ufEnteredLength:
            if (Flux && Given(L) && L > 0) {
                F = b * L;
                Qo = b * qg * L;
            } else Qo = F = EmptyFloat;
            break;
        default:
            if (Flux && Given(Qo) && Qo > 0) {
                // 1000 W at 50 W/m2 and 0.15 m spacing give 20 m2 and 133.3 m of pipe.
                F = Qo / qg;
                L = Qo / (qg * b);
            } else F = L = EmptyFloat;
            break;
    }
}

bool UFRadLocationSetsTid(const TCatUFRadItem* Item) {
    return Item && (Item->Location == ufLocOverPassage || Item->Location == ufLocOnGround);
}

bool UFRadCalcStep(TCatUFRadItem* Item, TUFRadCalcData& D) {
    TCatPipeItem* Pipe = Item ? Item->FindPipe() : nullptr;
    if (!Pipe) return false;
    Item->ApplyFormulas();
    const Byte DnIndex = Pipe->DnIndexOf(D.Dn);
    D.TibottomReadOnly = UFRadLocationSetsTid(Item);
    // Replaces the caller's Tibottom; for any other location the entered value stands.
    if (Item->Location == ufLocOverPassage) D.Tibottom = Given(D.Te) ? D.Te : -20;
    else if (Item->Location == ufLocOnGround) D.Tibottom = Given(D.Tg) ? D.Tg : 8;

    const TUFRadFlux Main = Item->Calc(DnIndex, D.Ts, D.dT, D.TiTop, D.Tibottom, D.B);
    D.Qtop = Main.qg;
    D.Qbottom = Main.qd;
    D.Alfatop = Main.AlphaUp;
    D.Alfabottom = Main.AlphaDown;
    D.Ttop = Main.TFloor;
    D.Tbottom = Main.TCeiling;
    UFRadZone(D.ModeMain, Main.qg, D.B, D.Qo, D.F, D.L);
    if (D.BorderZone) {
        const TUFRadFlux Border = Item->Calc(DnIndex, D.Ts, D.dT, D.TiTop, D.Tibottom, D.Bb);
        D.Qtopb = Border.qg;
        D.Qbottomb = Border.qd;
        D.Ttopb = Border.TFloor;
        D.Tbottomb = Border.TCeiling;
        UFRadZone(D.ModeBorder, Border.qg, D.Bb, D.Qob, D.Fb, D.Lb);
    }

    const double qg = Main.qg;
    // Without a positive main-zone flux and area there is no circuit to sum, yet the step still
    // answers true.
    if (!(Given(qg) && qg > 0 && Given(D.F) && D.F > 0)) {
        D.G = D.dP = EmptyFloat;
        return true;
    }
    const bool Border = D.BorderZone;
    D.Qoc = D.Qo + (Border && Given(D.Qob) ? D.Qob : 0);
    D.Lc = D.L + (Border && Given(D.Lb) ? D.Lb : 0) + (Given(D.Lcon) ? D.Lcon : 0);
    D.Fc = D.F + (Border && Given(D.Fb) ? D.Fb : 0);
    const double tm = D.Ts - D.dT / 2;
    D.G = Given(D.dT) && D.dT > 0 ? D.Qoc / (D.dT * WaterSpecificHeat(tm)) : EmptyFloat;
    // A square zone has side / B runs, counted with two bends each: 20 m2 at 0.15 m gives 59.6,
    // hence 60.
    double Bends = RoundEven(2 * std::sqrt(D.F) / D.B);
    if (Border && Given(D.Fb) && D.Fb >= 0 && Given(D.Bb) && D.Bb > 0) Bends += RoundEven(2 * std::sqrt(D.Fb) / D.Bb);
    // A 5 m connection adds 4 bends, since 2.5 rounds to the even 2.
    if (Given(D.Lcon) && D.Lcon >= 0.01) Bends += RoundEven(D.Lcon / 2) + 2;
    // A pipe without roughness or connection factor gives no pressure drop rather than a wrong one.
    D.dP = EmptyFloat;
    if (Given(D.G) && Given(Pipe->k) && Given(Pipe->BetaConn)) {
        const double Rho = WaterDensity(tm);
        const double V = D.G / Rho;
        const double w = Pipe->Velocity(DnIndex, V, 0);
        const double Loss = Pipe->PressureLoss(DnIndex, V, tm, D.Lc, 1000000, Pipe->k, 0);
        // Each bend costs 0.3 of the dynamic pressure: 60 bends at 0.2 m/s and 992 kg/m3 add about
        // 357 Pa to the pipe loss.
        if (Given(w) && Given(Loss)) D.dP = Loss + Bends * 0.3 * Rho * w * w / 2;
    }
    return true;
}
