#pragma once
// Helpers of the radiator tests: records written to and read from memory object streams, and small
// radiators built in code.
#include "RecordFixtures.h"

#include "catalogs/radiators/CatRad.h"

#include <gtest/gtest.h>

#include <memory>

// Hex pieces of the fixtures.
#define E8 "00a0d885573476c3"  /* the empty Double -1e17 */
#define R48E "b9c52ebca2b1"    /* the empty Double as Real48 */

// A radiator with the given exponent m, C1, surface per element and element counts (A0 = A1 = 0,
// C2 = 1, F0 = 0, lengths 0.1 m per element).
inline std::unique_ptr<TCatRadItem> MakeRadiator(double M, double C1, double Fel, std::initializer_list<Integer> Sizes) {
    auto R = std::make_unique<TCatRadItem>();
    R->SetSymbol(QStringLiteral("R"));
    R->C1 = C1;
    R->C2 = 1;
    R->MC = M;
    R->A0 = 0;
    R->A1 = 0;
    R->F0 = 0;
    R->Fel = Fel;
    R->L0 = 0;
    R->Lel = 0.1;
    R->H = 0.6;
    R->H0 = 0.55;
    R->Hel = 0;
    for (Integer N : Sizes) {
        auto* Row = new TRadNItem;
        Row->SetNel(N);
        R->InsertNItem(R->NCount(), Row);
    }
    return R;
}
