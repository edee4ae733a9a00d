#include "catalogs/underfloor/EN1264.h"
#include "catalogs/underfloor/Spline.h"

#include <benchmark/benchmark.h>

namespace {

// One full floor-heating evaluation of types A/C: the flux and the limit curve, as the underfloor
// calculation runs them for one spacing.
void BM_FloorHeatingTypeAC(benchmark::State& State) {
    for (auto _ : State) {
        double q = 0, qG = 0;
        benchmark::DoNotOptimize(HeatFluxTypeAC(45, 35, 20, 0.075, 1.2, 0.125, 0.05, 0.016, 0.002, 0.35, 0, 0, q));
        benchmark::DoNotOptimize(LimitCurveTypeAC(0.05, 1.2, 0.125, 29, 20, 19.576151889712175, qG));
        benchmark::DoNotOptimize(q + qG);
    }
}
BENCHMARK(BM_FloorHeatingTypeAC);

// Type B with a narrow element (two readings of the diameter table) and its limit curve.
void BM_FloorHeatingTypeB(benchmark::State& State) {
    for (auto _ : State) {
        double q = 0, qG = 0;
        benchmark::DoNotOptimize(HeatFluxTypeB(45, 35, 20, 0.05, 1.2, 0.2, 0.045, 0.018, 0.1, 0.0002, 100, 0.002,
                                               0.35, 0, 0, q));
        benchmark::DoNotOptimize(
            LimitCurveTypeB(0.045, 1.2, 0.0002, 100, 0.2, 0.018, 0.3, 35, 20, 19.576151889712175, qG));
        benchmark::DoNotOptimize(q + qG);
    }
}
BENCHMARK(BM_FloorHeatingTypeB);

// One reading of the 6 x 9 x 5 element table.
void BM_Spline3D(benchmark::State& State) {
    for (auto _ : State) {
        double v = 0;
        benchmark::DoNotOptimize(EN1264Tables::aWL3D(0.125, 0.017, 0.25, v));
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_Spline3D);

}  // namespace
