// Loading a catalogue index of 300,000 entries stored in catalogue order and in reverse order: a reverse
// file should cost about as much as one in order ("vs_in_order", the thread's CPU time of the reverse
// load over that of the in-order load run beside it in every iteration).
#include "catalog/CatCollection.h"
#include "catalog/CatalogInit.h"

#include "objects/ObjStream.h"

#include <QDir>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace {

constexpr int EntryCount = 300000;

TFileVerInfo* OrderVerInfo() {
    static TFileVerInfo V(true, QStringLiteral("QOTKORDR1.00"));
    return &V;
}

// The index file written with the engine's writer, in catalogue order or reversed.
QString OrderFile(bool Reverse) {
    InitializeCatalog();
    const QString Name = QDir::temp().filePath(Reverse ? QStringLiteral("ard_cat_order_reverse.cat")
                                                       : QStringLiteral("ard_cat_order_forward.cat"));
    TCatCollection C(EntryCount);
    C.SetSorted(false);
    for (int I = 0; I < EntryCount; ++I) {
        const int N = Reverse ? EntryCount - 1 - I : I;
        auto* Item = new TCatDocItem();
        Item->SetTyp(N % 20);
        Item->SetSymbol(QStringLiteral("GRZ-%1").arg(N, 6, 10, QLatin1Char('0')));
        Item->SetDescription(QStringLiteral("Grzejnik płytowy, długość %1 mm").arg(400 + N % 2000));
        Item->SetProducer(QStringLiteral("PRODUCENT-%1").arg(N % 40));
        C.Insert(Item);
    }
    C.SaveToFile(Name, OrderVerInfo());
    return Name;
}

double ThreadCpuSeconds() {
    timespec T;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
    return double(T.tv_sec) + double(T.tv_nsec) * 1e-9;
}

double LoadSeconds(const QString& File) {
    const double C0 = ThreadCpuSeconds();
    std::unique_ptr<TCatCollection> Index(TCatCollection::LoadIndex(File, OrderVerInfo(), false));
    const double Cpu = ThreadCpuSeconds() - C0;
    if (Index->Count() != EntryCount) return -1;
    return Cpu;
}

void BM_CatIndexLoad_ReverseOrder(benchmark::State& State) {
    static const QString Forward = OrderFile(false);
    static const QString Reverse = OrderFile(true);
    double InOrder = 0, Reversed = 0;
    int64_t Runs = 0;
    for (auto _ : State) {
        const double F = LoadSeconds(Forward);
        const double R = LoadSeconds(Reverse);
        if (F < 0 || R < 0) {
            State.SkipWithError("index incomplete");
            break;
        }
        InOrder += F;
        Reversed += R;
        ++Runs;
    }
    if (Runs == 0) return;
    State.counters["in_order_cpu_ms"] = InOrder / double(Runs) * 1e3;
    State.counters["reverse_cpu_ms"] = Reversed / double(Runs) * 1e3;
    if (InOrder > 0) State.counters["vs_in_order"] = Reversed / InOrder;
}

}  // namespace

BENCHMARK(BM_CatIndexLoad_ReverseOrder)->Unit(benchmark::kMillisecond)->Iterations(3);
