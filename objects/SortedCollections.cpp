#include "SortedCollections.h"

#include "Compare.h"
#include "ObjStream.h"

#include <algorithm>
#include <cstdint>
#include <memory>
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

void TCustomSortedCollection::Sort() {
    if (FUnsorted) return;
    const size_t N = size_t(Count());
    if (N > 1) {
        // The order inserting the items one by one gave (each before its equals, so equal keys end up
        // latest first; without duplicates the earliest of equal keys stays), in n log n: a stable merge
        // sort of the items taken last to first. Every comparison is made before the collection changes,
        // so a comparer that raises leaves it as it was.
        std::vector<TObject*> Items(N);
        std::vector<void*> Keys(N);
        for (size_t I = 0; I < N; ++I) {
            Items[I] = begin()[N - 1 - I];
            Keys[I] = KeyOf(Items[I]);
        }
        std::vector<size_t> Order(N), Work(N);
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
        // Without duplicates, of each run of equal keys the last (the earliest inserted) stays.
        std::vector<bool> Keep(N, true);
        if (!FDuplicates)
            for (size_t I = 0; I + 1 < N; ++I)
                if (Compare(Keys[Order[I]], Keys[Order[I + 1]]) == 0) Keep[I] = false;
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
