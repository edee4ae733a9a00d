// Writing a drawing of 100,000 entities as DWG R2000 against writing the same drawing as DXF in the same
// run (the model's own writer, every tag formatted): each side keeps its best run in CPU time.
#include "../platform/windows/BenchApp.h"
#include "CadMixedDrawing.h"

#include "cad/CadLibrary.h"
#include "cad/DwgHelper.h"
#include "cad/DwgWriter.h"
#include "cad/DxfDocument.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>
#include "TestPaths.h"

namespace {
constexpr int EntityCount = 100000;

void BM_DwgWrite100k(benchmark::State& State) {
    EnsureBenchApp();
    const auto D = MakeMixedDrawing(EntityCount, 20261214);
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

// Opening a DWG (VIPReadMemory: the helper's conversion and our DXF reader) with a new helper against
// opening a second, other drawing with the helper kept from the first (its engines compiled). Wall time:
// the work is in the helper's process. AutoCAD's example_2000.dwg, then sample_2018.dwg and
// example_2007.dwg, from ../shared/cad-samples; skipped without them.
void BM_DwgOpenWarmHelper(benchmark::State& State) {
    EnsureBenchApp();
    QString Folder;
    for (const char* Rel : {"/../shared/cad-samples", "/../../shared/cad-samples"})
        if (QFile::exists(SourcePath(Rel) + QStringLiteral("/example_2000.dwg")))
            Folder = QDir::cleanPath(SourcePath(Rel));
    if (Folder.isEmpty()) {
        State.SkipWithError("no ../shared/cad-samples folder");
        return;
    }
    auto Read = [&](const char* Name) {
        QFile F(Folder + QLatin1Char('/') + QLatin1String(Name));
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
    };
    const QByteArray First = Read("example_2000.dwg");
    const QByteArray Seconds[] = {Read("sample_2018.dwg"), Read("example_2007.dwg")};
    auto Open = [](const QByteArray& Dwg) {
        return MeasureSpan([&] {
                   int Version = 0;
                   const TVIPHandle H = VIPReadMemory(Dwg, 32000, 32000, 1, Version);
                   if (!H) std::printf("a sample DWG did not open\n");
                   VIPClose(H);
               }).WallNs;
    };
    double Cold = 0, Warm[2] = {0, 0};
    for (auto _ : State) {
        StopDwgHelper();
        ClearDwgCache();
        const double A = Open(First);
        Cold = Cold == 0 || A < Cold ? A : Cold;
        for (int I = 0; I < 2; ++I) {
            const double B = Open(Seconds[I]);
            Warm[I] = Warm[I] == 0 || B < Warm[I] ? B : Warm[I];
        }
    }
    State.counters["first_ms"] = Cold / 1e6;
    State.counters["second_ms"] = Warm[0] / 1e6;
    State.counters["third_ms"] = Warm[1] / 1e6;
    std::printf("open a DWG: first (new helper, example_2000) %.0f ms, second (kept helper, sample_2018) %.0f ms, "
                "third (example_2007) %.0f ms (wall, best run)\n",
                Cold / 1e6, Warm[0] / 1e6, Warm[1] / 1e6);
}
BENCHMARK(BM_DwgOpenWarmHelper)->Iterations(5)->Unit(benchmark::kMillisecond);
// Every sample opened as a later drawing with the helper kept warm (started by another drawing first, the
// conversions' cache cleared before each opening): the median of three openings per sample, wall time.
void BM_DwgOpenEverySampleWarm(benchmark::State& State) {
    EnsureBenchApp();
    QString Folder;
    for (const char* Rel : {"/../shared/cad-samples", "/../../shared/cad-samples"})
        if (QFile::exists(SourcePath(Rel) + QStringLiteral("/example_2000.dwg")))
            Folder = QDir::cleanPath(SourcePath(Rel));
    if (Folder.isEmpty()) {
        State.SkipWithError("no ../shared/cad-samples folder");
        return;
    }
    const QStringList Names = QDir(Folder).entryList({QStringLiteral("*.dwg")}, QDir::Files, QDir::Name);
    auto Open = [](const QByteArray& Dwg) {
        return MeasureSpan([&] {
                   int Version = 0;
                   const TVIPHandle H = VIPReadMemory(Dwg, 32000, 32000, 1, Version);
                   if (!H) std::printf("a sample DWG did not open\n");
                   VIPClose(H);
               }).WallNs;
    };
    for (auto _ : State) {
        // The helper started and its engines compiled by a drawing of its own.
        if (QFile W(Folder + QStringLiteral("/entities-2d_2000.dwg")); W.open(QIODevice::ReadOnly)) Open(W.readAll());
        for (const QString& Name : Names) {
            QFile F(Folder + QLatin1Char('/') + Name);
            if (!F.open(QIODevice::ReadOnly)) continue;
            const QByteArray Dwg = F.readAll();
            std::vector<double> Times;
            for (int I = 0; I < 3; ++I) {
                ClearDwgCache();
                Times.push_back(Open(Dwg) / 1e6);
            }
            std::sort(Times.begin(), Times.end());
            State.counters[Name.toStdString()] = Times[1];
            std::printf("warm open %-22s median %6.0f ms (%0.f, %0.f, %0.f)\n", qPrintable(Name), Times[1], Times[0],
                        Times[1], Times[2]);
        }
    }
}
BENCHMARK(BM_DwgOpenEverySampleWarm)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
