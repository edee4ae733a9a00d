#pragma once
// The calculation step of the underfloor module without its forms: from a construction and the
// calculation inputs to the results of the main and the border zone (flux, area, length, output) and of
// the whole circuit (totals, water flow, pressure drop). The module's records hand their field values in
// and take the results out.
#include "CatUFRad.h"

// Which of output, area and length the user entered last in a zone: the other two follow from it.
enum : Byte { ufEnteredOutput = 0, ufEnteredArea = 1, ufEnteredLength = 2 };

struct TUFRadCalcData {
    // ---- inputs (PF_Ts ... PF_Lb) ----
    double Ts = 45, dT = 10, TiTop = 20, Tibottom = 20;  // deg C, K
    Integer Dn = EmptyInt;                               // nominal diameter, mm
    double B = 0.15;                                     // main-zone spacing, m
    double Qo = 1000, F = EmptyFloat, L = EmptyFloat;    // W, m2, m
    double Lcon = EmptyFloat;                            // connection length, m
    bool BorderZone = true;
    double Bb = 0.1, Qob = 200, Fb = EmptyFloat, Lb = EmptyFloat;
    // The mode bytes: main zone and border zone, ufEntered...
    Byte ModeMain = ufEnteredOutput, ModeBorder = ufEnteredOutput;
    // The design outdoor and ground temperatures of the common data (empty: -20 and 8).
    double Te = EmptyFloat, Tg = EmptyFloat;

    // ---- results (PF_Qtop ... PF_dP) ----
    double Qtop = EmptyFloat, Qbottom = EmptyFloat, Alfatop = EmptyFloat, Alfabottom = EmptyFloat;
    double Ttop = EmptyFloat, Tbottom = EmptyFloat;
    double Qtopb = EmptyFloat, Qbottomb = EmptyFloat, Ttopb = EmptyFloat, Tbottomb = EmptyFloat;
    double Fc = EmptyFloat, Lc = EmptyFloat, Qoc = EmptyFloat;
    double G = EmptyFloat;   // kg/s
    double dP = EmptyFloat;  // Pa
    // True while tid is taken from the location (not editable).
    bool TibottomReadOnly = false;
};

// The row of the pipe's diameter table for Dn; 255 when empty, 0 or not in the table.
Byte UFRadDnIndex(const TCatUFRadItem* Item, Integer Dn);

// The step: nothing without an item or its pipe (answers False); otherwise the item's formulas are
// applied, tid set by the location, and every result computed (missing data leave results empty).
bool UFRadCalcStep(TCatUFRadItem* Item, TUFRadCalcData& D);
// The construction's location sets tid (over a passage, on the ground): no value of the user's.
bool UFRadLocationSetsTid(const TCatUFRadItem* Item);

// Output, area and length of one zone from the one entered last (Mode), with flux qg and spacing b.
void UFRadZone(Byte Mode, double qg, double b, double& Qo, double& F, double& L);
