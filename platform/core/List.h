#pragma once
// TList: the class library's growable list of untyped pointers. It never owns what it points to;
// TObjectList below can.
#include "Object.h"

#include <algorithm>
#include <functional>
#include <vector>

enum TListNotification { lnAdded, lnExtracted, lnDeleted };

// Negative when Item1 sorts before Item2, 0 when equal, positive after.
using TListSortCompare = std::function<int(void* Item1, void* Item2)>;

// The largest count or capacity a list accepts.
constexpr Integer MaxListSize = 0x7FFFFFFF / 16;

// How far a full list of the given capacity grows: +4 up to 8, +16 up to 64, then a quarter more.
constexpr Integer ListGrowDelta(Integer Capacity) {
    if (Capacity > 64) return Capacity / 4;
    if (Capacity > 8) return 16;
    return 4;
}

class TList : public TObject {
    DECLARE_CLASS(TList, TObject)
public:
    TList() = default;
    ~TList() override;

    // Appends and returns the index.
    Integer Add(void* Item);
    // Index 0..Count; raises EListError "List index out of bounds (%d)" otherwise.
    void Insert(Integer Index, void* Item);
    void Delete(Integer Index);
    // Deletes the first occurrence; returns its index or -1.
    Integer Remove(void* Item);
    // Like Remove but notifies lnExtracted; returns the item or nullptr when absent.
    void* Extract(void* Item);
    Integer IndexOf(void* Item) const;
    void Exchange(Integer Index1, Integer Index2);
    // Takes the item at CurIndex out and puts it at NewIndex.
    void Move(Integer CurIndex, Integer NewIndex);
    // Stable; a comparer that contradicts itself gives some order but never reads outside the list.
    void Sort(const TListSortCompare& Compare);
    // Removes the nil entries.
    void Pack();
    // Count 0 and capacity 0.
    virtual void Clear();
    void Assign(const TList& Source);

    void* Items(Integer Index) const { return Get(Index); }
    void SetItems(Integer Index, void* Item) { Put(Index, Item); }
    void* operator[](Integer Index) const { return Get(Index); }
    void* First() const { return Get(0); }
    void* Last() const { return Get(FCount - 1); }

    Integer Count() const { return FCount; }
    // Growing appends nil entries; shrinking deletes from the end.
    void SetCount(Integer NewCount);
    Integer Capacity() const { return FCapacity; }
    // Raises EListError "List capacity out of bounds (%d)" below Count.
    void SetCapacity(Integer NewCapacity);
    // Grows the capacity when the list is full; returns this.
    TList* Expand();
    void** List() const { return FList; }

    [[noreturn]] static void Error(const char* Msg, Integer Data);

protected:
    void* Get(Integer Index) const;
    void Put(Integer Index, void* Item);
    // Grows by ListGrowDelta.
    virtual void Grow();
    virtual void Notify(void* Ptr, TListNotification Action);

private:
    void** FList = nullptr;
    Integer FCount = 0;
    Integer FCapacity = 0;
};

// A list of objects that, with OwnsObjects on, deletes the objects it deletes (not those it extracts).
class TObjectList : public TList {
    DECLARE_CLASS(TObjectList, TList)
public:
    TObjectList() = default;
    explicit TObjectList(bool AOwnsObjects) : FOwnsObjects(AOwnsObjects) {}
    ~TObjectList() override;

    Integer Add(TObject* Item) { return TList::Add(Item); }
    void Insert(Integer Index, TObject* Item) { TList::Insert(Index, Item); }
    Integer Remove(TObject* Item) { return TList::Remove(Item); }
    TObject* Extract(TObject* Item) { return static_cast<TObject*>(TList::Extract(Item)); }
    Integer IndexOf(TObject* Item) const { return TList::IndexOf(Item); }
    TObject* Items(Integer Index) const { return static_cast<TObject*>(Get(Index)); }
    void SetItems(Integer Index, TObject* Item) { Put(Index, Item); }
    TObject* operator[](Integer Index) const { return Items(Index); }
    TObject* First() const { return static_cast<TObject*>(TList::First()); }
    TObject* Last() const { return static_cast<TObject*>(TList::Last()); }

    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

protected:
    void Notify(void* Ptr, TListNotification Action) override;

private:
    bool FOwnsObjects = true;
};

namespace ArdDetail {
// Stable bottom-up merge sort that stays within bounds whatever Compare(A, B) answers (negative when A
// sorts before B). Lists sort through it so that a comparer that contradicts itself cannot crash.
template <class T, class C>
void MergeSort(T* Items, Integer Count, C&& Compare) {
    if (Count < 2) return;
    std::vector<T> Buffer(static_cast<size_t>(Count));
    T* Src = Items;
    T* Dst = Buffer.data();
    for (Integer Width = 1; Width < Count; Width *= 2) {
        for (Integer Lo = 0; Lo < Count; Lo += 2 * Width) {
            const Integer Mid = std::min(Lo + Width, Count);
            const Integer Hi = std::min(Lo + 2 * Width, Count);
            Integer I = Lo, J = Mid, K = Lo;
            while (I < Mid && J < Hi) Dst[K++] = Compare(Src[J], Src[I]) < 0 ? Src[J++] : Src[I++];
            while (I < Mid) Dst[K++] = Src[I++];
            while (J < Hi) Dst[K++] = Src[J++];
        }
        std::swap(Src, Dst);
    }
    if (Src != Items) std::copy(Src, Src + Count, Items);
}
}  // namespace ArdDetail
