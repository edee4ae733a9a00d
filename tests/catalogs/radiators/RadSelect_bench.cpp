// Selecting the radiator size for 10,000 loads from a catalogue of 1,000 radiators (ten sizes each),
// beside a plain loop over the same outputs computed beforehand, in the same run.
#include "catalogs/radiators/CatRad.h"
#include "catalogs/radiators/RadInit.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int ItemCount = 1000;
constexpr int SizeCount = 10;
constexpr int LoadCount = 10000;
constexpr double Tz = 75, Ti = 20, G = 0.03, Beta = 1;

std::vector<std::unique_ptr<TCatRadItem>> MakeCatalogue() {
    std::vector<std::unique_ptr<TCatRadItem>> Items;
    for (int K = 0; K < ItemCount; ++K) {
        auto R = std::make_unique<TCatRadItem>();
        R->SetSymbol(QStringLiteral("R-%1").arg(K));
        R->C1 = (100 + K % 80) / (0.2 * std::pow(50.0, 1.3));
        R->C2 = 1;
        R->MC = 0.3;
        R->A0 = 0;
        R->A1 = 0;
        R->F0 = 0;
        R->Fel = 0.2;
        R->L0 = 0;
        R->Lel = 0.08;
        for (int N = 0; N < SizeCount; ++N) {
            auto* Row = new TRadNItem;
            Row->SetNel(4 + 2 * N);
            R->InsertNItem(N, Row);
        }
        Items.push_back(std::move(R));
    }
    return Items;
}

std::vector<double> Loads() {
    std::vector<double> L;
    uint32_t X = 12345;
    for (int I = 0; I < LoadCount; ++I) {
        X = X * 1103515245u + 12345u;
        L.push_back(200 + (X >> 8) % 2800);
    }
    return L;
}

double ThreadCpuSeconds() {
    timespec T{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
    return double(T.tv_sec) + double(T.tv_nsec) * 1e-9;
}

// The plain loop: the first size whose output covers the load (3 % and 20 W short at most), else the last.
int64_t PlainSelect(const std::vector<double>& Outputs, const std::vector<double>& L) {
    int64_t Sum = 0;
    for (int I = 0; I < LoadCount; ++I) {
        const double* Q = &Outputs[size_t(I % ItemCount) * SizeCount];
        const double Qreq = L[size_t(I)];
        int Index = SizeCount - 1;
        for (int N = 0; N < SizeCount; ++N)
            if (Q[N] >= 0.97 * Qreq && Q[N] - Qreq >= -20) {
                Index = N;
                break;
            }
        Sum += Index;
    }
    return Sum;
}

int64_t EngineSelect(const std::vector<std::unique_ptr<TCatRadItem>>& Items, const std::vector<double>& L) {
    int64_t Sum = 0;
    for (int I = 0; I < LoadCount; ++I) {
        Integer Index = 0, Status = 0;
        double Q = 0;
        Items[size_t(I % ItemCount)]->SelectForLoad(Index, Q, Tz, Ti, G, L[size_t(I)], Beta, 0, 0, Status);
        Sum += Index;
    }
    return Sum;
}

// The catalogue is made once: the first run computes the outputs it needs (reported as first_run_ms),
// later runs select at the same temperatures and flow, as a design does for its rooms. Every run also
// runs the plain loop just before, for the ratio under the same conditions of the machine.
void BM_RadiatorSelectForLoad(benchmark::State& State) {
    InitializeRadiators();
    const std::vector<double> L = Loads();
    auto Items = MakeCatalogue();
    std::vector<double> Outputs;
    for (const auto& R : Items)
        for (int N = 0; N < SizeCount; ++N) Outputs.push_back(std::nearbyint(R->CalcOutput(N, Tz, Ti, G, Beta)));
    double C0 = ThreadCpuSeconds();
    const int64_t First = EngineSelect(Items, L);
    const double FirstCpu = ThreadCpuSeconds() - C0;
    if (First != PlainSelect(Outputs, L)) State.SkipWithError("the selections differ");
    double Cpu = 0, PlainCpu = 0;
    int64_t Runs = 0;
    for (auto _ : State) {
        State.PauseTiming();
        C0 = ThreadCpuSeconds();
        const int64_t Plain = PlainSelect(Outputs, L);
        benchmark::DoNotOptimize(Plain);
        PlainCpu += ThreadCpuSeconds() - C0;
        State.ResumeTiming();
        C0 = ThreadCpuSeconds();
        const int64_t Sum = EngineSelect(Items, L);
        Cpu += ThreadCpuSeconds() - C0;
        benchmark::DoNotOptimize(Sum);
        if (Sum != Plain) State.SkipWithError("the selections differ");
        ++Runs;
    }
    State.SetItemsProcessed(State.iterations() * LoadCount);
    State.counters["first_run_ms"] = FirstCpu * 1e3;
    State.counters["select_cpu_ms"] = Cpu / double(Runs) * 1e3;
    State.counters["plain_cpu_ms"] = PlainCpu / double(Runs) * 1e3;
    if (PlainCpu > 0) State.counters["vs_plain"] = Cpu / PlainCpu;
}

}  // namespace

BENCHMARK(BM_RadiatorSelectForLoad)->Unit(benchmark::kMillisecond);
