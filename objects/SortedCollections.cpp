#include "SortedCollections.h"

#include "Compare.h"
#include "ObjStream.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

IMPLEMENT_CLASS(TCustomSortedCollection, TObjectCollection)
IMPLEMENT_CLASS(TCompareObjectSortedCollection, TCustomSortedCollection)
IMPLEMENT_CLASS(TCompareEventSortedCollection, TCustomSortedCollection)
IMPLEMENT_CLASS(TSortPtrCollection, TCustomSortedCollection)

TCustomSortedCollection::TCustomSortedCollection(Integer ALimit) : TObjectCollection(ALimit) {}

Integer TCustomSortedCollection::Compare(void*, void*) { return -1; }

bool TCustomSortedCollection::Search(void* Key, Integer& Index) {
    Integer Lo = 0;
    Integer Hi = Count() - 1;
    bool Found = false;
    while (Lo <= Hi) {
        const Integer Mid = Lo + (Hi - Lo) / 2;
        const Integer C = Compare(KeyOf(begin()[Mid]), Key);
        if (C < 0) {
            Lo = Mid + 1;
        } else {
            Hi = Mid - 1;
            if (C == 0) {
                Found = true;
                if (!FDuplicates) Lo = Mid;
            }
        }
    }
    Index = Lo;
    return Found;
}

Integer TCustomSortedCollection::Insert(TObject* Item) {
    Integer Result = -1;
    if (!FUnsorted) {
        Integer Index;
        const bool Found = Search(KeyOf(Item), Index);
        if (Found && FLoading) {
            // Loading keeps every stored item, equal keys after their equals in the stored order.
            while (Index < Count() && Compare(KeyOf(begin()[Index]), KeyOf(Item)) == 0) ++Index;
        }
        if (Found && !FDuplicates && !FLoading)
            Result = -1;
        else if (Index >= Count())
            Result = inherited::Insert(Item);
        else
            Result = AtInsert(Index, Item);
    } else if (FDuplicates || IndexOf(Item) < 0) {
        Result = inherited::Insert(Item);
    }
    SetChanged();
    return Result;
}

bool TCustomSortedCollection::AppendSortKey(void*, QByteArray&) { return false; }

bool TCustomSortedCollection::SortByKeys(const std::vector<void*>& Keys, std::vector<size_t>& Order,
                                         std::vector<bool>& Keep) {
    const size_t N = Keys.size();
    // Most comparers have no keys: that is known before anything is made.
    QByteArray Bytes;
    if (!AppendSortKey(Keys[0], Bytes)) return false;
    Bytes.reserve(qsizetype(N) * 16);  // most text keys are shorter: no copying while they are made
    std::vector<uint32_t> Ends(N);     // key I is Bytes[Ends[I - 1], Ends[I])
    Ends[0] = uint32_t(Bytes.size());
    for (size_t I = 1; I < N; ++I) {
        // The items lie where their owner made them and come in the collection's order: asking for
        // one a few steps ahead hides part of the wait for memory in large collections.
        if (I + 8 < N) __builtin_prefetch(Keys[I + 8]);
        if (!AppendSortKey(Keys[I], Bytes) || Bytes.size() > qsizetype(UINT32_MAX)) return false;
        Ends[I] = uint32_t(Bytes.size());
    }
    // Each key's first twelve bytes as two numbers beside its index (sixteen bytes an item), sorted by a
    // stable radix sort on the first (linear: a comparison sort's n log n made the sort grow faster than
    // the rows); the runs of equal first numbers then compare the second and the rest of the keys.
    struct TEntry {
        uint64_t Head;
        uint32_t Next;
        uint32_t Index;
    };
    const auto* Base = reinterpret_cast<const uint8_t*>(Bytes.constData());
    auto Begin = [&](size_t I) { return I ? Ends[I - 1] : uint32_t(0); };
    // Left uninitialised: every entry is written before it is read.
    std::unique_ptr<TEntry[]> Entries(new TEntry[N]), Work(new TEntry[N]);
    std::array<std::array<size_t, 256>, 8> Counts{};
    for (size_t I = 0; I < N; ++I) {
        const uint32_t From = Begin(I), Length = Ends[I] - From;
        uint64_t Head = 0;
        uint32_t Next = 0;
        for (uint32_t B = 0; B < 8; ++B) Head = Head << 8 | (B < Length ? Base[From + B] : 0);
        for (uint32_t B = 8; B < 12; ++B) Next = Next << 8 | (B < Length ? Base[From + B] : 0);
        Entries[I] = {Head, Next, uint32_t(I)};
        for (size_t B = 0; B < 8; ++B) ++Counts[B][(Head >> (8 * B)) & 0xFF];
    }
    for (size_t B = 0; B < 8; ++B) {
        std::array<size_t, 256>& C = Counts[B];
        if (*std::max_element(C.begin(), C.end()) == N) continue;  // every head has the same byte here
        size_t Sum = 0;
        for (size_t& Count : C) Sum += std::exchange(Count, Sum);
        for (size_t I = 0; I < N; ++I) Work[C[(Entries[I].Head >> (8 * B)) & 0xFF]++] = Entries[I];
        Entries.swap(Work);
    }
    // Past equal first numbers; keys of at most twelve bytes differ only in length then.
    auto Less = [&](const TEntry& A, const TEntry& B) {
        if (A.Next != B.Next) return A.Next < B.Next;
        const uint32_t FromA = Begin(A.Index), FromB = Begin(B.Index);
        const uint32_t LengthA = Ends[A.Index] - FromA, LengthB = Ends[B.Index] - FromB;
        const uint32_t Common = std::min(LengthA, LengthB);
        if (Common > 12)
            if (const int C = std::memcmp(Base + FromA + 12, Base + FromB + 12, Common - 12)) return C < 0;
        return LengthA < LengthB;
    };
    for (size_t I = 0; I < N;) {
        size_t J = I + 1;
        while (J < N && Entries[J].Head == Entries[I].Head) ++J;
        if (J - I > 16) {
            std::stable_sort(Entries.get() + I, Entries.get() + J, Less);
        } else {
            // A short run (most are one or two): a stable insertion sort needs no buffer.
            for (size_t K = I + 1; K < J; ++K) {
                const TEntry E = Entries[K];
                size_t At = K;
                for (; At > I && Less(E, Entries[At - 1]); --At) Entries[At] = Entries[At - 1];
                Entries[At] = E;
            }
        }
        I = J;
    }
    for (size_t I = 0; I < N; ++I) Order[I] = Entries[I].Index;
    if (!FDuplicates)
        for (size_t I = 0; I + 1 < N; ++I)
            if (Entries[I].Head == Entries[I + 1].Head && !Less(Entries[I], Entries[I + 1])) Keep[I] = false;
    return true;
}

void TCustomSortedCollection::Sort() {
    if (FUnsorted) return;
    const size_t N = size_t(Count());
    if (N > 1) {
        // The order inserting the items one by one gave (each before its equals, so equal keys end up
        // latest first; without duplicates the earliest of equal keys stays): a stable sort of the items
        // taken last to first, by their keys when the comparer makes them, else pairwise in n log n. Every comparison is made before the collection changes,
        // so a comparer that raises leaves it as it was.
        std::vector<TObject*> Items(N);
        std::vector<void*> Keys(N);
        for (size_t I = 0; I < N; ++I) {
            Items[I] = begin()[N - 1 - I];
            Keys[I] = KeyOf(Items[I]);
        }
        std::vector<size_t> Order(N);
        // Without duplicates, of each run of equal keys the last (the earliest inserted) stays.
        std::vector<bool> Keep(N, true);
        if (!SortByKeys(Keys, Order, Keep)) {
            std::vector<size_t> Work(N);
            for (size_t I = 0; I < N; ++I) Order[I] = I;
            for (size_t Width = 1; Width < N; Width *= 2) {
                for (size_t Lo = 0; Lo < N; Lo += 2 * Width) {
                    const size_t Mid = std::min(Lo + Width, N), Hi = std::min(Lo + 2 * Width, N);
                    size_t A = Lo, B = Mid, Out = Lo;
                    while (A < Mid && B < Hi) {
                        // The right run's head goes first only when it sorts strictly before the left's.
                        if (Compare(Keys[Order[B]], Keys[Order[A]]) < 0) Work[Out++] = Order[B++];
                        else Work[Out++] = Order[A++];
                    }
                    while (A < Mid) Work[Out++] = Order[A++];
                    while (B < Hi) Work[Out++] = Order[B++];
                }
                Order.swap(Work);
            }
            if (!FDuplicates)
                for (size_t I = 0; I + 1 < N; ++I)
                    if (Compare(Keys[Order[I]], Keys[Order[I + 1]]) == 0) Keep[I] = false;
        }
        while (Count() > 0)
            if (TObject* Item = ExtractRaw(Count() - 1)) Notify(Item, naRemoved);
        for (size_t I = 0; I < N; ++I) {
            if (Keep[I]) InsertRaw(Count(), Items[Order[I]]);
        }
        for (size_t I = 0; I < N; ++I)
            if (!Keep[I]) FreeItem(Items[Order[I]]);
    }
    SetChanged();
}

void TCustomSortedCollection::SetDuplicates(bool Value) {
    if (Value == FDuplicates) return;
    SetChanged();
    FDuplicates = Value;
    if (!Value) Sort();
}

void TCustomSortedCollection::SetSorted(bool Value) {
    FUnsorted = !Value;
    Sort();
}

void TCustomSortedCollection::BeginLoad() {
    FDuplicates = false;
    FLoading = true;
}

void TCustomSortedCollection::EndLoad(TObjectStream& S) {
    FDuplicates = S.ReadBool();
    FReserved = S.ReadByte();
}

void TCustomSortedCollection::StoreFlags(TObjectStream& S) {
    S.WriteBoolean(FDuplicates);
    S.WriteByte(FReserved);
}

void TCustomSortedCollection::Load(TObjectStream& S) {
    BeginLoad();
    try {
        inherited::Load(S);
    } catch (...) {
        FLoading = false;
        throw;
    }
    FLoading = false;
    EndLoad(S);
}

void TCustomSortedCollection::Load16(TObjectStream& S) {
    BeginLoad();
    try {
        inherited::Load16(S);
    } catch (...) {
        FLoading = false;
        throw;
    }
    FLoading = false;
    EndLoad(S);
}

void TCustomSortedCollection::LoadEx(TObjectStream& S) {
    BeginLoad();
    try {
        inherited::LoadEx(S);
    } catch (...) {
        FLoading = false;
        throw;
    }
    FLoading = false;
    EndLoad(S);
}

void TCustomSortedCollection::Store(TObjectStream& S) {
    inherited::Store(S);
    StoreFlags(S);
}

void TCustomSortedCollection::Store16(TObjectStream& S) {
    inherited::Store16(S);
    StoreFlags(S);
}

void TCustomSortedCollection::StoreEx(TObjectStream& S) {
    inherited::StoreEx(S);
    StoreFlags(S);
}

void TCustomSortedCollection::CopyTo(TStreamableObject*& Dest) const {
    std::unique_ptr<TObject> Made;
    if (!Dest) {
        Made.reset(ClassType()->NewInstance());
        auto* Fresh = ::As<TCustomSortedCollection>(Made.get());
        Fresh->SetLimit(Limit());
        Fresh->FDuplicates = true;
        Dest = Fresh;
    }
    try {
        auto* D = ::As<TCustomSortedCollection>(Dest);
        inherited::CopyTo(Dest);
        D->FUnsorted = FUnsorted;
        D->FDuplicates = FDuplicates;
    } catch (...) {
        if (Made) Dest = nullptr;
        throw;
    }
    (void)Made.release();
}

// ---- Comparers ----

void TCompareObjectSortedCollection::SetCompare(TCompare* ACompare) {
    if (ACompare == FCompareObject) return;
    FCompareObject = ACompare;
    if (ACompare) Sort();
}

Integer TCompareObjectSortedCollection::Compare(void* Key1, void* Key2) {
    return FCompareObject ? FCompareObject->Compare(Key1, Key2) : -1;
}

bool TCompareObjectSortedCollection::AppendSortKey(void* Key, QByteArray& SortKey) {
    return FCompareObject && FCompareObject->AppendSortKey(Key, SortKey);
}

void TCompareObjectSortedCollection::CopyTo(TStreamableObject*& Dest) const {
    inherited::CopyTo(Dest);
    ::As<TCompareObjectSortedCollection>(Dest)->FCompareObject = FCompareObject;
}

Integer TCompareEventSortedCollection::Compare(void* Key1, void* Key2) { return OnCompare ? OnCompare(Key1, Key2) : -1; }

void TCompareEventSortedCollection::CopyTo(TStreamableObject*& Dest) const {
    inherited::CopyTo(Dest);
    ::As<TCompareEventSortedCollection>(Dest)->OnCompare = OnCompare;
}

Integer TSortPtrCollection::Compare(void* Key1, void* Key2) {
    // Whole pointer values: a cut to 32 bits would mix up objects that differ above bit 31.
    const auto A = reinterpret_cast<uintptr_t>(Key1);
    const auto B = reinterpret_cast<uintptr_t>(Key2);
    return A > B ? -1 : A == B ? 0 : 1;
}
