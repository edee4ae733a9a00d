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
