#include "SortedCollections.h"

#include "Compare.h"
#include "ObjStream.h"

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
    if (Count() > 1) {
        std::vector<TObject*> Rest(begin() + 1, end());
        while (Count() > 1)
            if (TObject* Item = ExtractRaw(Count() - 1)) Notify(Item, naRemoved);
        size_t Next = 0;
        try {
            while (Next < Rest.size()) {
                TObject* Item = Rest[Next];
                Integer Index;
                const bool Place = !Search(KeyOf(Item), Index) || FDuplicates;
                ++Next;
                if (Place)
                    InsertRaw(Index, Item);
                else
                    FreeItem(Item);
            }
        } catch (...) {
            // A failing comparer loses nothing: the items not yet placed go back at the end.
            for (size_t I = Next; I < Rest.size(); ++I) InsertRaw(Count(), Rest[I]);
            SetChanged();
            throw;
        }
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
