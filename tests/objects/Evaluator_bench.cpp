// The evaluator runs on every edit of a numeric field.
#include "objects/ObjectsInit.h"
#include "objects/tools/Evaluator.h"

#include <benchmark/benchmark.h>

static void BM_EvaluateFieldText(benchmark::State& State) {
    // Stays outside the loop, so the set-up is not timed.
    InitializeObjects();
    const QString Text = QStringLiteral("=2*1,5+0,25*(3-1)^2");
    double Value = 0;
    for (auto _ : State) {
        // Both the return value and Value are kept alive, or the compiler could drop the work.
        benchmark::DoNotOptimize(EvaluateFloat(Text, Value));
        benchmark::DoNotOptimize(Value);
    }
}
BENCHMARK(BM_EvaluateFieldText);

static void BM_EvaluateLongSum(benchmark::State& State) {
    InitializeObjects();
    // 401 characters, below the 512 that the evaluator reads, so the whole sum of 151 is computed.
    const QString Text = QStringLiteral("1,5+").repeated(100) + QStringLiteral("1");
    double Value = 0;
    for (auto _ : State) benchmark::DoNotOptimize(EvaluateFloat(Text, Value));
}
BENCHMARK(BM_EvaluateLongSum);
