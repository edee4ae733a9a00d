// Loading a catalogue index of 100,000 items from a file, against a plain hand-written reader of the
// same bytes that creates one object and one string per item. The index benchmark reports its time as
// a ratio to the plain reader run beside it in every iteration: "vs_plain" of the thread's CPU time (the
// machines these run on are shared, and waiting for a processor is no work of the reader) and
// "vs_plain_wall" of the elapsed time.
#include "catalog/CatCollection.h"
#include "catalog/CatalogInit.h"

#include "objects/ObjStream.h"
#include "platform/core/Codec.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int ItemCount = 100000;

TFileVerInfo* BenchVerInfo() {
    static TFileVerInfo V(true, QStringLiteral("QOTKBENC1.00"));
    return &V;
}

// The index file, written once per run with the engine's writer (file order = symbol order).
const QString& IndexFile() {
    static const QString File = [] {
        InitializeCatalog();
        const QString Name = QDir::temp().filePath(QStringLiteral("ard_cat_index_bench.cat"));
        TCatCollection C(10);
        C.SetSorted(false);
        for (int I = 0; I < ItemCount; ++I) {
            auto* Item = new TCatDocItem();
            Item->SetTyp(I % 20);
            Item->SetSymbol(QStringLiteral("GRZ-%1").arg(I, 6, 10, QLatin1Char('0')));
            Item->SetDescription(QStringLiteral("Grzejnik płytowy typ 22, wysokość 600 mm, długość %1 mm").arg(400 + I % 2000));
            Item->SetProducer(QStringLiteral("PRODUCENT-%1").arg(I % 40));
            C.Insert(Item);
        }
        C.SaveToFile(Name, BenchVerInfo());
        return Name;
    }();
    return File;
}

int64_t FileSize() { return QFile(IndexFile()).size(); }


double ThreadCpuSeconds() {
    timespec T;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
    return double(T.tv_sec) + double(T.tv_nsec) * 1e-9;
}

// The baseline: one read of the file, then per item one object holding one string.
struct TPlainEntry {
    QString Symbol;
    int32_t Pos = 0;
};

void PlainRead(std::vector<std::unique_ptr<TPlainEntry>>& Out) {
    QFile F(IndexFile());
    F.open(QIODevice::ReadOnly);
    const QByteArray Data = F.readAll();
    const char* P = Data.constData();
    auto I32 = [&](qsizetype At) {
        int32_t V;
        std::memcpy(&V, P + At, 4);
        return V;
    };
    qsizetype At = 110;
    const int32_t N = I32(At);
    At += 12;
    Out.reserve(size_t(N));
    for (int32_t I = 0; I < N; ++I) {
        const int32_t End = I32(At);
        const qsizetype Rec = At + 4;
        const qsizetype Sym = Rec + 4 + 2 + 4;
        uint16_t Len;
        std::memcpy(&Len, P + Sym, 2);
        auto E = std::make_unique<TPlainEntry>();
        E->Symbol = AnsiDecode(QByteArray::fromRawData(P + Sym + 2, Len));
        E->Pos = int32_t(Rec);
        Out.push_back(std::move(E));
        At = End;
    }
}

void BM_CatIndexLoad_PlainReader(benchmark::State& State) {
    IndexFile();
    double Total = 0, Cpu = 0;
    int64_t Runs = 0;
    for (auto _ : State) {
        const auto T0 = std::chrono::steady_clock::now();
        const double C0 = ThreadCpuSeconds();
        std::vector<std::unique_ptr<TPlainEntry>> Entries;
        PlainRead(Entries);
        benchmark::DoNotOptimize(Entries.data());
        Cpu += ThreadCpuSeconds() - C0;
        Total += std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count();
        ++Runs;
    }
    State.counters["load_cpu_ms"] = Cpu / double(Runs) * 1e3;
    State.counters["load_ms"] = Total / double(Runs) * 1e3;
    State.SetBytesProcessed(State.iterations() * FileSize());
    State.SetItemsProcessed(State.iterations() * ItemCount);
}

void BM_CatIndexLoad_Engine(benchmark::State& State) {
    IndexFile();
    // Each iteration also runs the plain reader once, just before the engine: the ratio compares loads
    // made under the same conditions of the machine.
    double Total = 0, Cpu = 0, PlainTotal = 0, PlainCpu = 0;
    int64_t Runs = 0;
    for (auto _ : State) {
        State.PauseTiming();
        {
            const auto T0 = std::chrono::steady_clock::now();
            const double C0 = ThreadCpuSeconds();
            std::vector<std::unique_ptr<TPlainEntry>> Entries;
            PlainRead(Entries);
            benchmark::DoNotOptimize(Entries.data());
            PlainCpu += ThreadCpuSeconds() - C0;
            PlainTotal += std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count();
        }
        State.ResumeTiming();
        const auto T0 = std::chrono::steady_clock::now();
        const double C0 = ThreadCpuSeconds();
        std::unique_ptr<TCatCollection> Index(TCatCollection::LoadIndex(IndexFile(), BenchVerInfo(), false));
        Cpu += ThreadCpuSeconds() - C0;
        Total += std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count();
        if (Index->Count() != ItemCount) State.SkipWithError("index incomplete");
        State.PauseTiming();
        Index.reset();
        State.ResumeTiming();
        ++Runs;
    }
    State.SetBytesProcessed(State.iterations() * FileSize());
    State.SetItemsProcessed(State.iterations() * ItemCount);
    State.counters["load_cpu_ms"] = Cpu / double(Runs) * 1e3;
    State.counters["plain_cpu_ms"] = PlainCpu / double(Runs) * 1e3;
    if (PlainCpu > 0) State.counters["vs_plain"] = Cpu / PlainCpu;
    if (PlainTotal > 0) State.counters["vs_plain_wall"] = Total / PlainTotal;
}

}  // namespace

// The plain reader alone gives its MB/s; the engine's benchmark runs it again beside every load for the
// ratio.
BENCHMARK(BM_CatIndexLoad_PlainReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatIndexLoad_Engine)->Unit(benchmark::kMillisecond);
