#pragma once
// A new drawing of Count entities as the export writes them (lines, circles, arcs, polylines and texts
// in turn on eight layers, at places from Seed): the big drawing of the reading benchmarks and tests.
#include "cad/DxfDocument.h"

#include <memory>

inline std::unique_ptr<TDxfDocument> MakeMixedDrawing(int Count, uint32_t Seed) {
    auto D = TDxfDocument::Create();
    for (int L = 0; L < 8; ++L) D->AddLayer(QStringLiteral("H20_WARSTWA%1").arg(L), L + 1, true, "CONTINUOUS", 25);
    auto Next = [&] {
        Seed = Seed * 1103515245u + 12345u;
        return double((Seed >> 8) % 100000) / 10.0;
    };
    for (int I = 0; I < Count; ++I) {
        D->SetCurrentLayer(QStringLiteral("H20_WARSTWA%1").arg(I % 8));
        switch (I % 5) {
        case 0: D->AddLine({Next(), Next(), 0}, {Next(), Next(), 0}); break;
        case 1: D->AddCircle({Next(), Next(), 0}, Next() + 1); break;
        case 2: D->AddArc({Next(), Next(), 0}, Next() + 1, 0.5, 2.5); break;
        case 3: {
            const TDxfVertex V[4] = {{Next(), Next(), 0}, {Next(), Next(), 0.5}, {Next(), Next(), 0}, {Next(), Next(), 0}};
            D->AddPolyline(V);
            break;
        }
        default: D->AddText(QStringLiteral("Zawór %1").arg(I), {Next(), Next(), 0}, 2.5, 0, 0); break;
        }
    }
    return D;
}
