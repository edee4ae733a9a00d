#pragma once
#include <chrono>

// The application the window benchmarks run in: an offscreen QApplication with the class library started,
// made once on first use; the benchmark program's main (BenchApp_bench.cpp) ends it after the runs.
void EnsureBenchApp();

// The process's CPU time in ns, every thread's together. The machine the benchmarks run on is often busy
// with other work, which stretches wall-clock times unevenly; both sides of a comparison are measured in
// it as well. Counting all threads keeps a side fair whose work goes partly to helper threads (QPainter's
// raster paths, Qt's thread pool).
double ProcessCpuNs();

// Wall-clock and CPU time of one measured stretch.
struct TBenchSpan {
    double WallNs = 0, CpuNs = 0;
};
template <class F>
TBenchSpan MeasureSpan(F&& Work) {
    TBenchSpan S;
    S.CpuNs = -ProcessCpuNs();
    const auto T0 = std::chrono::steady_clock::now();
    Work();
    S.WallNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - T0).count();
    S.CpuNs += ProcessCpuNs();
    return S;
}
