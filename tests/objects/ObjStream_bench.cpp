// Hot paths of catalogue files: a collection of thousands of items written and read back in layout A,
// and a catalogue index built by sorted inserts.
#include "objects/ObjStream.h"
#include "objects/SortedCollections.h"
#include "objects/StreamRegistry.h"

#include <benchmark/benchmark.h>

namespace {
class TBenchItem : public TStreamableObject {
    DECLARE_CLASS(TBenchItem, TStreamableObject)
    DECLARE_REG_CODE(9190)
public:
    Integer Key = 0;
    String Symbol;
    double Value = 0;
    void Load(TObjectStream& S) override {
        S.ReadInteger(Key);
        S.ReadString(Symbol);
        S.ReadReal48(Value);
    }
    void Store(TObjectStream& S) override {
        S.WriteInteger(Key);
        S.WriteString(Symbol);
        S.WriteReal48(Value);
    }
};
IMPLEMENT_CLASS(TBenchItem, TStreamableObject)

class TBenchIndex : public TCustomSortedCollection {
public:
    using TCustomSortedCollection::TCustomSortedCollection;
    void* KeyOf(TObject* Item) override { return &static_cast<TBenchItem*>(Item)->Key; }
    Integer Compare(void* K1, void* K2) override {
        const Integer A = *static_cast<Integer*>(K1), B = *static_cast<Integer*>(K2);
        return A < B ? -1 : A > B ? 1 : 0;
    }
};

constexpr int ItemCount = 5000;

TObjectCollection* MakeCatalogue() {
    RegisterStreamClass<TBenchItem>();
    auto* C = new TObjectCollection(0);
    for (int I = 0; I < ItemCount; ++I) {
        auto* Item = new TBenchItem;
        Item->Key = I;
        Item->Symbol = QStringLiteral("Grzejnik C22 %1").arg(I);
        Item->Value = I * 0.125;
        C->Insert(Item);
    }
    return C;
}
}  // namespace

static void BM_StoreCatalogue(benchmark::State& State) {
    std::unique_ptr<TObjectCollection> C(MakeCatalogue());
    for (auto _ : State) {
        TObjectStream S;
        C->Store(S);
        benchmark::DoNotOptimize(S.GetPosition());
    }
}
BENCHMARK(BM_StoreCatalogue);

static void BM_LoadCatalogue(benchmark::State& State) {
    std::unique_ptr<TObjectCollection> C(MakeCatalogue());
    TObjectStream S;
    C->Store(S);
    for (auto _ : State) {
        S.SetPosition(0);
        TObjectCollection Back;
        Back.Load(S);
        benchmark::DoNotOptimize(Back.Count());
    }
}
BENCHMARK(BM_LoadCatalogue);

static void BM_SortedInsert(benchmark::State& State) {
    for (auto _ : State) {
        TBenchIndex Index(0);
        for (int I = 0; I < ItemCount; ++I) {
            auto* Item = new TBenchItem;
            Item->Key = (I * 7919) % ItemCount;  // a scrambled order
            Index.Insert(Item);
        }
        benchmark::DoNotOptimize(Index.Count());
    }
}
BENCHMARK(BM_SortedInsert);

// ---- A file of 100,000 small objects: the object stream against a hand-written reader ----

#include "platform/core/Codec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <malloc.h>
#include <vector>

namespace {
class TSmallItem : public TStreamableObject {
    DECLARE_CLASS(TSmallItem, TStreamableObject)
    DECLARE_REG_CODE(9191)
public:
    Integer Number = 0;
    double Value = 0;
    String Name;
    void Load(TObjectStream& S) override {
        S.ReadInteger(Number);
        S.ReadDouble(Value);
        S.ReadString(Name);
    }
    void Store(TObjectStream& S) override {
        S.WriteInteger(Number);
        S.WriteDouble(Value);
        S.WriteString(Name);
    }
};
IMPLEMENT_CLASS(TSmallItem, TStreamableObject)

constexpr int SmallItemCount = 100000;

// The file written once per run: a collection in layout A.
struct TSmallItemFile {
    QTemporaryDir Dir;
    String Name;
    int64_t Size = 0;
    TSmallItemFile() {
        // The heap is kept between runs (no trimming, no separate mappings for the large arrays): both
        // readers then measure reading, not the page faults of memory given back and taken again.
        mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
        mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
        RegisterStreamClass<TSmallItem>();
        Name = Dir.filePath(QStringLiteral("items.dat"));
        TObjectCollection C(SmallItemCount);
        for (int I = 0; I < SmallItemCount; ++I) {
            auto* Item = new TSmallItem;
            Item->Number = I;
            Item->Value = I * 0.25;
            Item->Name = QStringLiteral("Zawór %1").arg(I);
            C.Insert(Item);
        }
        TObjectStream S(Name, smCreate);
        C.Store(S);
        Size = S.GetPosition();
    }
};

TSmallItemFile& SmallItemFile() {
    static TSmallItemFile File;
    return File;
}

template <class T> T Take(const char*& P) {
    T V;
    std::memcpy(&V, P, sizeof V);
    P += sizeof V;
    return V;
}
}  // namespace

static void BM_LoadSmallObjectsFromFile(benchmark::State& State) {
    TSmallItemFile& File = SmallItemFile();
    for (auto _ : State) {
        TObjectStream S(File.Name, smRead);
        TObjectCollection Back;
        Back.Load(S);
        if (Back.Count() != SmallItemCount) State.SkipWithError("items lost");
        benchmark::DoNotOptimize(Back.Count());
    }
    State.SetBytesProcessed(State.iterations() * File.Size);
}
BENCHMARK(BM_LoadSmallObjectsFromFile)->Unit(benchmark::kMillisecond);

// The baseline: the whole file read at once, then the same bytes taken apart by hand into one object
// and one string per item (a little-endian machine, no checks).
static void BM_LoadSmallObjectsByHand(benchmark::State& State) {
    TSmallItemFile& File = SmallItemFile();
    // One buffer for every run: a fresh block of megabytes each time would measure the allocator (it
    // sweeps the freed small blocks of the previous run before giving a large one), not the reader.
    std::vector<char> Bytes;
    for (auto _ : State) {
        QFile F(File.Name);
        if (!F.open(QIODevice::ReadOnly)) State.SkipWithError("cannot open");
        Bytes.resize(size_t(F.size()));
        if (F.read(Bytes.data(), qint64(Bytes.size())) != qint64(Bytes.size())) State.SkipWithError("short read");
        const char* P = Bytes.data();
        const Integer Count = Take<Integer>(P);
        P += 8;  // limit and delta
        std::vector<std::unique_ptr<TSmallItem>> Items;
        Items.reserve(size_t(Count));
        for (Integer I = 0; I < Count; ++I) {
            P += 4;  // registration code
            auto Item = std::make_unique<TSmallItem>();
            Item->Number = Take<Integer>(P);
            Item->Value = Take<double>(P);
            const uint16_t Length = Take<uint16_t>(P);
            Item->Name = AnsiDecode(P, Length);
            P += Length;
            Items.push_back(std::move(Item));
        }
        benchmark::DoNotOptimize(Items.size());
    }
    State.SetBytesProcessed(State.iterations() * File.Size);
}
BENCHMARK(BM_LoadSmallObjectsByHand)->Unit(benchmark::kMillisecond);
