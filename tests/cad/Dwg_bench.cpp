// Writing a drawing of 100,000 entities as DWG R2000 against writing the same drawing as DXF in the same
// run (the model's own writer, every tag formatted): each side keeps its best run in CPU time.
#include "../platform/windows/BenchApp.h"

#include "cad/DwgWriter.h"
#include "cad/DxfDocument.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {
constexpr int EntityCount = 100000;

// Lines, circles, arcs, polylines and texts on a few layers, as the export writes them.
std::unique_ptr<TDxfDocument> MakeDwgDrawing() {
    auto D = TDxfDocument::Create();
    for (int L = 0; L < 8; ++L) D->AddLayer(QStringLiteral("H20_WARSTWA%1").arg(L), L + 1, true, "CONTINUOUS", 25);
    uint32_t Seed = 20261214;
    auto Next = [&] {
        Seed = Seed * 1103515245u + 12345u;
        return double((Seed >> 8) % 100000) / 10.0;
    };
    for (int I = 0; I < EntityCount; ++I) {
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

void BM_DwgWrite100k(benchmark::State& State) {
    EnsureBenchApp();
    const auto D = MakeDwgDrawing();
    double Dwg = 0, Dxf = 0;
    qsizetype DwgSize = 0, DxfSize = 0;
    for (auto _ : State) {
        const double A = MeasureSpan([&] { DwgSize = DwgWrite(*D).size(); }).CpuNs;
        const double B = MeasureSpan([&] { DxfSize = D->Write().size(); }).CpuNs;
        Dwg = Dwg == 0 || A < Dwg ? A : Dwg;
        Dxf = Dxf == 0 || B < Dxf ? B : Dxf;
    }
    State.counters["dwg_ms"] = Dwg / 1e6;
    State.counters["dxf_ms"] = Dxf / 1e6;
    State.counters["ratio"] = Dwg / Dxf;
    std::printf("write the 100k drawing: DWG %.2f ms (%lld bytes), DXF %.2f ms (%lld bytes), ratio %.2f (CPU, best run)\n",
                Dwg / 1e6, (long long)DwgSize, Dxf / 1e6, (long long)DxfSize, Dwg / Dxf);
}
BENCHMARK(BM_DwgWrite100k)->Iterations(10)->Unit(benchmark::kMillisecond);
} // namespace
