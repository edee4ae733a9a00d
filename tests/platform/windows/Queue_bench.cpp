// The thread queue: posting and dispatching a million messages through PostMessage, GetMessage and
// DispatchMessage, against a plain deque with a virtual call per message. Each run prints both times
// and their ratio, by the wall clock and in CPU time (best of the iterations).
#include "BenchApp.h"

#include "platform/windows/WinApi.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <deque>

namespace {
constexpr int Batch = 1000;
constexpr int Total = 1000000;

struct TPlainMsg {
    int Target;
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
};
struct THandlerBase {
    virtual ~THandlerBase() = default;
    virtual void Handle(const TPlainMsg& M) = 0;
};
struct TCounter : THandlerBase {
    long long Sum = 0;
    void Handle(const TPlainMsg& M) override { Sum += static_cast<long long>(M.WParam); }
};

// Both loops return their time per message: wall clock and this thread's CPU time.
TBenchSpan PlainNs() {
    std::deque<TPlainMsg> Q;
    TCounter C;
    THandlerBase* volatile Opaque = &C;  // the call stays virtual
    THandlerBase* H = Opaque;
    TBenchSpan S = MeasureSpan([&] {
        for (int Done = 0; Done < Total; Done += Batch) {
            for (int I = 0; I < Batch; ++I) Q.push_back({1, WM_USER, WPARAM(I), 0});
            while (!Q.empty()) {
                H->Handle(Q.front());
                Q.pop_front();
            }
        }
    });
    benchmark::DoNotOptimize(C.Sum);
    return {S.WallNs / Total, S.CpuNs / Total};
}

TBenchSpan PlatformNs(HWND W) {
    MSG M;
    TBenchSpan S = MeasureSpan([&] {
        for (int Done = 0; Done < Total; Done += Batch) {
            for (int I = 0; I < Batch; ++I) PostMessage(W, WM_USER, WPARAM(I), 0);
            for (int I = 0; I < Batch; ++I) {
                GetMessage(&M, nullptr, 0, 0);
                DispatchMessage(&M);
            }
        }
    });
    return {S.WallNs / Total, S.CpuNs / Total};
}
}  // namespace

static void BM_PostAndDispatch1M(benchmark::State& State) {
    EnsureBenchApp();
    long long Sum = 0;
    HWND W = CreateWindowExProc([&Sum](HWND, UINT Msg, WPARAM WParam, LPARAM) -> LRESULT {
        if (Msg == WM_USER) Sum += static_cast<long long>(WParam);
        return 0;
    }, 0, QStringLiteral("ArdWindow"), QString(), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr);
    MSG M;
    while (PeekMessage(&M, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&M);
    // Best of the runs on each side: the least disturbed by other work on the machine.
    TBenchSpan Own{1e300, 1e300}, Plain{1e300, 1e300};
    for (auto _ : State) {
        const TBenchSpan O = PlatformNs(W), P = PlainNs();
        Own = {std::min(Own.WallNs, O.WallNs), std::min(Own.CpuNs, O.CpuNs)};
        Plain = {std::min(Plain.WallNs, P.WallNs), std::min(Plain.CpuNs, P.CpuNs)};
    }
    DestroyWindow(W);
    benchmark::DoNotOptimize(Sum);
    State.counters["ns_per_msg"] = Own.WallNs;
    State.counters["deque_ns_per_msg"] = Plain.WallNs;
    State.counters["ratio"] = Own.WallNs / Plain.WallNs;
    State.counters["cpu_ns_per_msg"] = Own.CpuNs;
    State.counters["deque_cpu_ns_per_msg"] = Plain.CpuNs;
    State.counters["cpu_ratio"] = Own.CpuNs / Plain.CpuNs;
}
BENCHMARK(BM_PostAndDispatch1M)->Unit(benchmark::kMillisecond)->Iterations(5);
