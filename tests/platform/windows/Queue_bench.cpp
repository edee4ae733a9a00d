// The thread queue: posting and dispatching a million messages through PostMessage, GetMessage and
// DispatchMessage, against a plain deque with a virtual call per message. Each run prints both times
// and their ratio.
#include "BenchApp.h"

#include "platform/windows/WinApi.h"

#include <benchmark/benchmark.h>

#include <chrono>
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

double PlainNs() {
    std::deque<TPlainMsg> Q;
    TCounter C;
    THandlerBase* volatile Opaque = &C;  // the call stays virtual
    THandlerBase* H = Opaque;
    const auto T0 = std::chrono::steady_clock::now();
    for (int Done = 0; Done < Total; Done += Batch) {
        for (int I = 0; I < Batch; ++I) Q.push_back({1, WM_USER, WPARAM(I), 0});
        while (!Q.empty()) {
            H->Handle(Q.front());
            Q.pop_front();
        }
    }
    benchmark::DoNotOptimize(C.Sum);
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - T0).count() / Total;
}

double PlatformNs(HWND W) {
    const auto T0 = std::chrono::steady_clock::now();
    MSG M;
    for (int Done = 0; Done < Total; Done += Batch) {
        for (int I = 0; I < Batch; ++I) PostMessage(W, WM_USER, WPARAM(I), 0);
        for (int I = 0; I < Batch; ++I) {
            GetMessage(&M, nullptr, 0, 0);
            DispatchMessage(&M);
        }
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - T0).count() / Total;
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
    double Own = 0, Plain = 0;
    for (auto _ : State) {
        Own = PlatformNs(W);
        Plain = PlainNs();
    }
    DestroyWindow(W);
    benchmark::DoNotOptimize(Sum);
    State.counters["ns_per_msg"] = Own;
    State.counters["deque_ns_per_msg"] = Plain;
    State.counters["ratio"] = Own / Plain;
}
BENCHMARK(BM_PostAndDispatch1M)->Unit(benchmark::kMillisecond)->Iterations(3);
