#pragma once
// Sorted collections: items kept in the order of a key and found by binary search.
//
// The order comes from KeyOf (the item itself here) and Compare (always -1 here, so that every new item
// goes after the others). Duplicates allows or refuses items with equal keys; an unsorted collection
// keeps insertion order. The stream form is the collection's, then two bytes: the Duplicates flag and a
// reserved byte.
//
// Loading adds the items while Duplicates is still off and no comparer is attached, so the stored order
// survives; owners attach their comparer afterwards (SetCompare sorts, assigning OnCompare does not).
// Items stored are items loaded: a class whose comparer works while loading places equal keys after
// their equals instead of refusing them, whatever the stored Duplicates flag.
#include "Collections.h"

#include <QByteArray>

#include <functional>
#include <vector>

class TCompare;

class TCustomSortedCollection : public TObjectCollection {
    DECLARE_CLASS(TCustomSortedCollection, TObjectCollection)
public:
    // Duplicates on, sorted.
    explicit TCustomSortedCollection(Integer ALimit = 0);

    virtual void* KeyOf(TObject* Item) { return Item; }
    // Negative when Key1 sorts before Key2, 0 when equal, positive after.
    virtual Integer Compare(void* Key1, void* Key2);
    // A sort key of Key appended to SortKey (see TCompare::AppendSortKey); false when there is none.
    virtual bool AppendSortKey(void* Key, QByteArray& SortKey);
    // With duplicates the index of the first equal item (the leftmost place the key fits); without,
    // the equal item the search met. Index is where the key would go when it is not found.
    virtual bool Search(void* Key, Integer& Index);

    // The index where the item went, or -1 when it was refused (the caller keeps the refused item).
    Integer Insert(TObject* Item) override;

    bool Duplicates() const { return FDuplicates; }
    // Switching duplicates off sorts again and frees the items whose keys repeat.
    void SetDuplicates(bool Value);
    bool Unsorted() const { return FUnsorted; }
    bool Sorted() const { return !FUnsorted; }
    void SetSorted(bool Value);
    Byte Reserved() const { return FReserved; }
    // Sorts as re-inserting every item in its order would (equal keys latest first), in n log n;
    // without duplicates the later equal items are freed. A comparer that raises leaves the collection
    // as it was. When AppendSortKey gives every item a key, the keys are made once and sorted as bytes
    // (a radix sort, linear), in the same order.
    void Sort();

    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void LoadEx(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;
    void StoreEx(TObjectStream& S) override;
    // Into a nil Dest: a collection of the same class with the same capacity (created through the
    // class's metaclass, so every subclass declares DECLARE_CLASS). Both flags are copied.
    void CopyTo(TStreamableObject*& Dest) const override;

private:
    // The sort through AppendSortKey: false, Order untouched, when an item has no key.
    bool SortByKeys(const std::vector<void*>& Keys, std::vector<size_t>& Order, std::vector<bool>& Keep);
    void BeginLoad();
    void EndLoad(TObjectStream& S);
    void StoreFlags(TObjectStream& S);

    bool FUnsorted = false;
    bool FDuplicates = true;
    bool FLoading = false;
    Byte FReserved = 0;
};

// Order from a TCompare component (not owned, not stored). Registered under 250.
class TCompareObjectSortedCollection : public TCustomSortedCollection {
    DECLARE_CLASS(TCompareObjectSortedCollection, TCustomSortedCollection)
    DECLARE_REG_CODE(250)
public:
    explicit TCompareObjectSortedCollection(Integer ALimit = 0) : TCustomSortedCollection(ALimit) {}

    TCompare* CompareObject() const { return FCompareObject; }
    // Nothing when ACompare is the current one; otherwise stores it and sorts when it is not nil.
    // Detach (SetCompare(nullptr)) before the component is destroyed.
    void SetCompare(TCompare* ACompare);
    Integer Compare(void* Key1, void* Key2) override;
    bool AppendSortKey(void* Key, QByteArray& SortKey) override;
    void CopyTo(TStreamableObject*& Dest) const override;

private:
    TCompare* FCompareObject = nullptr;
};

using TSortCompareFunc = std::function<Integer(void* Key1, void* Key2)>;

// Order from a function of the owner (not stored). Registered under 251.
class TCompareEventSortedCollection : public TCustomSortedCollection {
    DECLARE_CLASS(TCompareEventSortedCollection, TCustomSortedCollection)
    DECLARE_REG_CODE(251)
public:
    explicit TCompareEventSortedCollection(Integer ALimit = 0) : TCustomSortedCollection(ALimit) {}

    // Assigning does not sort.
    TSortCompareFunc OnCompare;
    Integer Compare(void* Key1, void* Key2) override;
    void CopyTo(TStreamableObject*& Dest) const override;
};

// Raw pointers in descending order of their (full-width) values. Not registered.
class TSortPtrCollection : public TCustomSortedCollection {
    DECLARE_CLASS(TSortPtrCollection, TCustomSortedCollection)
public:
    explicit TSortPtrCollection(Integer ALimit = 0) : TCustomSortedCollection(ALimit) {}
    Integer Compare(void* Key1, void* Key2) override;
};
