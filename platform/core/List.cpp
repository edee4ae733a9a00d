/*
 * Keeps untyped pointers in one heap array, of which the first FCount of FCapacity slots are in
 * use. Adding, replacing and deleting check the limits, change the array and only then report
 * non-null items through the virtual Notify, which is where TObjectList frees what it owns.
 * Shrinking the count goes through Delete, so Clear reports items as well, whereas sorting, moving
 * and packing rearrange pointers without a report.
 */
#include "List.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

IMPLEMENT_CLASS(TList, TObject)
IMPLEMENT_CLASS(TObjectList, TList)

void TList::Error(const char* Msg, Integer Data) { throw EListError(QString::fromLatin1(Msg).arg(Data)); }

TList::~TList() {
    // Notify is not virtual any more here; subclasses that react to deletions clear in their own destructor.
    Clear();
}

void* TList::Get(Integer Index) const {
    if (Index < 0 || Index >= FCount) Error("List index out of bounds (%1)", Index);
    return FList[Index];
}

void TList::Put(Integer Index, void* Item) {
    if (Index < 0 || Index >= FCount) Error("List index out of bounds (%1)", Index);
    void* Old = FList[Index];
    // Storing the same pointer again must not report it deleted: an owning TObjectList would free
    // the object that stays in the slot.
    if (Item == Old) return;
    FList[Index] = Item;
    if (Old) Notify(Old, lnDeleted);
    if (Item) Notify(Item, lnAdded);
}

// Starting from an empty list the capacity goes 0, 4, 8, 12, 28, 44, 60, 76, 95.
void TList::Grow() { SetCapacity(FCapacity + ListGrowDelta(FCapacity)); }

TList* TList::Expand() {
    if (FCount == FCapacity) Grow();
    return this;
}

void TList::SetCapacity(Integer NewCapacity) {
    if (NewCapacity < FCount || NewCapacity > MaxListSize) Error("List capacity out of bounds (%1)", NewCapacity);
    if (NewCapacity == FCapacity) return;
    if (NewCapacity == 0) {
        std::free(FList);
        FList = nullptr;
    } else {
        auto** P = static_cast<void**>(std::realloc(FList, sizeof(void*) * static_cast<size_t>(NewCapacity)));
        // A failed realloc keeps the old block, so FList is still valid when the exception leaves.
        if (!P) throw EOutOfMemory(QStringLiteral("Out of memory"));
        FList = P;
    }
    FCapacity = NewCapacity;
}

void TList::SetCount(Integer NewCount) {
    if (NewCount < 0 || NewCount > MaxListSize) Error("List count out of bounds (%1)", NewCount);
    if (NewCount > FCapacity) SetCapacity(NewCount);
    if (NewCount > FCount) {
        std::memset(FList + FCount, 0, sizeof(void*) * static_cast<size_t>(NewCount - FCount));
        FCount = NewCount;
    } else {
        // Runs from the end, so that no Delete has to shift pointers.
        for (Integer I = FCount - 1; I >= NewCount; --I) Delete(I);
    }
}

Integer TList::Add(void* Item) {
    const Integer Result = FCount;
    if (Result == FCapacity) Grow();
    FList[Result] = Item;
    ++FCount;
    if (Item) Notify(Item, lnAdded);
    return Result;
}

void TList::Insert(Integer Index, void* Item) {
    if (Index < 0 || Index > FCount) Error("List index out of bounds (%1)", Index);
    if (FCount == FCapacity) Grow();
    if (Index < FCount)
        std::memmove(FList + Index + 1, FList + Index, sizeof(void*) * static_cast<size_t>(FCount - Index));
    FList[Index] = Item;
    ++FCount;
    if (Item) Notify(Item, lnAdded);
}

void TList::Delete(Integer Index) {
    if (Index < 0 || Index >= FCount) Error("List index out of bounds (%1)", Index);
    void* Temp = FList[Index];
    --FCount;
    // FCount is already lowered here, so the difference is the number of pointers behind the gap:
    // deleting index 1 of 5 leaves FCount at 4 and moves 3.
    if (Index < FCount)
        std::memmove(FList + Index, FList + Index + 1, sizeof(void*) * static_cast<size_t>(FCount - Index));
    if (Temp) Notify(Temp, lnDeleted);
}

Integer TList::IndexOf(void* Item) const {
    for (Integer I = 0; I < FCount; ++I)
        if (FList[I] == Item) return I;
    return -1;
}

Integer TList::Remove(void* Item) {
    const Integer Result = IndexOf(Item);
    if (Result >= 0) Delete(Result);
    return Result;
}

void* TList::Extract(void* Item) {
    const Integer I = IndexOf(Item);
    if (I < 0) return nullptr;
    // Emptying the slot first keeps Delete from reporting lnDeleted, which would free an owned
    // object that the caller is about to receive.
    FList[I] = nullptr;
    Delete(I);
    Notify(Item, lnExtracted);
    return Item;
}

void TList::Exchange(Integer Index1, Integer Index2) {
    if (Index1 < 0 || Index1 >= FCount) Error("List index out of bounds (%1)", Index1);
    if (Index2 < 0 || Index2 >= FCount) Error("List index out of bounds (%1)", Index2);
    std::swap(FList[Index1], FList[Index2]);
}

void TList::Move(Integer CurIndex, Integer NewIndex) {
    if (CurIndex == NewIndex) return;
    if (CurIndex < 0 || CurIndex >= FCount) Error("List index out of bounds (%1)", CurIndex);
    if (NewIndex < 0 || NewIndex >= FCount) Error("List index out of bounds (%1)", NewIndex);
    void* Item = FList[CurIndex];
    // With A B C D, Move(0, 2) shifts B and C down one slot and gives B C A D; Move(2, 0) shifts A
    // and B up and gives C A B D.
    if (CurIndex < NewIndex)
        std::memmove(FList + CurIndex, FList + CurIndex + 1, sizeof(void*) * static_cast<size_t>(NewIndex - CurIndex));
    else
        std::memmove(FList + NewIndex + 1, FList + NewIndex, sizeof(void*) * static_cast<size_t>(CurIndex - NewIndex));
    FList[NewIndex] = Item;
}

void TList::Sort(const TListSortCompare& Compare) {
    if (FCount > 1 && Compare) ArdDetail::MergeSort(FList, FCount, Compare);
}

void TList::Pack() {
    Integer J = 0;
    // J never passes I, so the array is compacted in place; the capacity stays as it was.
    for (Integer I = 0; I < FCount; ++I)
        if (FList[I]) FList[J++] = FList[I];
    FCount = J;
}

void TList::Clear() {
    // SetCapacity refuses a value below FCount, so the count has to reach 0 first.
    SetCount(0);
    SetCapacity(0);
}

void TList::Assign(const TList& Source) {
    if (&Source == this) return;
    Clear();
    SetCapacity(Source.FCount);
    for (Integer I = 0; I < Source.FCount; ++I) Add(Source.FList[I]);
}

void TList::Notify(void*, TListNotification) {}

// Clears while Notify still resolves to this class; the Clear in ~TList then finds nothing left to
// delete.
TObjectList::~TObjectList() { Clear(); }

void TObjectList::Notify(void* Ptr, TListNotification Action) {
    if (FOwnsObjects && Action == lnDeleted) FreeObject(static_cast<TObject*>(Ptr));
    TList::Notify(Ptr, Action);
}
