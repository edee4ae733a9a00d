// Hot paths of text: sorted collections compare names, tables format numbers.
#include "platform/core/Codec.h"
#include "platform/core/Collation.h"
#include "platform/core/SysUtils.h"

#include <benchmark/benchmark.h>

// Times comparison, number formatting and encoding of text. Inputs are built before the timed
// loop, so the loop measures the call and not the making of strings, and DoNotOptimize keeps the
// unused results from being optimised away.
static void BM_AnsiCompareStr(benchmark::State& State) {
    const QString A = QStringLiteral("Grzejnik płytowy C22 600x1200 - Łódź");
    const QString B = QStringLiteral("Grzejnik płytowy C22 600x1200 - Łowicz");
    for (auto _ : State) benchmark::DoNotOptimize(AnsiCompareStr(A, B));
}
BENCHMARK(BM_AnsiCompareStr);

static void BM_CompareText(benchmark::State& State) {
    const QString A = QStringLiteral("TCatRadItemWithLongName");
    // Differs from A in case and, apart from case, only in the last letter, so the comparison has
    // to run to the end.
    const QString B = QStringLiteral("tcatraditemwithlongnamf");
    for (auto _ : State) benchmark::DoNotOptimize(CompareText(A, B));
}
BENCHMARK(BM_CompareText);

static void BM_FloatToStr(benchmark::State& State) {
    double V = 1234.5678;
    for (auto _ : State) {
        benchmark::DoNotOptimize(FloatToStr(V));
        // A small step gives the next round another number to format.
        V += 0.001;
    }
}
BENCHMARK(BM_FloatToStr);

static void BM_FormatFixed(benchmark::State& State) {
    double V = 0.125;
    for (auto _ : State) {
        benchmark::DoNotOptimize(Format("%8.2f m3/h", {V}));
        V += 0.01;
    }
}
BENCHMARK(BM_FormatFixed);

static void BM_AnsiEncode(benchmark::State& State) {
    const QString S = QStringLiteral("Zażółć gęślą jaźń, grzejnik płytowy typu C22");
    for (auto _ : State) benchmark::DoNotOptimize(AnsiEncode(S));
}
BENCHMARK(BM_AnsiEncode);
