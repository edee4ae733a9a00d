#pragma once
// TObjectCollection: the owning list of the system (catalogues, layers, undo lists, results).
//
// It holds object pointers in a growable array and frees what it holds: FreeAll, AtFree, DeleteAndFree
// and the destructor destroy items through FreeItem; the Delete operations only take them out and hand
// them back. A caller that uses a collection without ownership empties it with DeleteAll before freeing
// it. Every change sets Modified and calls Changed; inserts and deletes call Notify per item.
//
// The destructor runs the base FreeItem (C++ does not dispatch to a subclass from a base destructor):
// a subclass that overrides FreeItem empties the collection in its own destructor.
//
// Stream form: Count, Limit and a delta written as 10 (32-bit in layouts A and C, the 16-bit empty form
// in layout B), then the items framed by their registration codes in the layout of the collection.
// Loading refuses a stored count larger than the bytes left in the stream (EObjectStream -16; a
// ReadItem override must take at least one byte per item) and keeps a stored capacity only up to the
// count or 4096 entries.
#include "Streamable.h"

#include "platform/core/Exceptions.h"

#include <functional>
#include <vector>

class TObjectStream;

// Largest capacity and count of a collection.
constexpr Integer MaxCollectionSize = 0x7FFFFFF;
// Most items (and the largest capacity) the 16-bit layout can carry.
constexpr Integer MaxCollectionSize16 = 32767;

// Collection errors: -1 (a nil item) takes the string-table text 20028 with the collection's class name,
// -2 and -3 take 20029 and 20030; any other code takes 20027 with the code.
class ECollectionError : public EListError {
public:
    ECollectionError(Integer Code, const String& ClassNameArg = String());
    const char* ClassName() const override { return "ECollectionError"; }
    Integer ErrorCode() const { return FErrorCode; }

private:
    Integer FErrorCode;
};

enum TNotifyAction : int { naAdded = 0, naRemoved = 1 };

class TObjectCollection : public TLinesItem {
    DECLARE_CLASS(TObjectCollection, TLinesItem)
    DECLARE_REG_CODE(150)
public:
    using TTest = std::function<bool(TObject* Item)>;
    using TAction = std::function<void(TObject* Item)>;

    // ALimit is the starting capacity, not a maximum.
    explicit TObjectCollection(Integer ALimit = 0);
    ~TObjectCollection() override;

    Integer Count() const { return FCount; }
    Integer Limit() const { return FLimit; }
    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }

    // Range-tested access: outside 0..Count-1 raises EListError "List index out of bounds (%d)".
    TObject* At(Integer Index) const;
    TObject* Get(Integer Index) const { return At(Index); }
    TObject* GetItem(Integer Index) const { return At(Index); }
    // The stored entries 0..Count-1 (unchecked).
    TObject* const* begin() const { return FItems.data(); }
    TObject* const* end() const { return FItems.data() + FCount; }

    Integer AtInsert(Integer Index, TObject* Item);
    // Replaces the entry; the old item is not freed, the caller takes it back.
    void AtPut(Integer Index, TObject* Item);
    void AtDelete(Integer Index);
    void AtFree(Integer Index);
    // Takes the item out without freeing it; its former index, or -1 when it is not held.
    Integer Delete(TObject* Item);
    // Takes the item out and frees it; an item the collection does not hold is left alone (-1).
    Integer DeleteAndFree(TObject* Item);
    // Count := 0 without freeing or notifying.
    void DeleteAll();
    // Frees every item without notifying; Count := 0.
    void FreeAll();
    void MoveItem(Integer FromIndex, Integer ToIndex);

    // Iteration covers the items present when it starts. The callable must not remove items; items it
    // adds are not visited.
    TObject* FirstThat(const TTest& Test) const;
    TObject* LastThat(const TTest& Test) const;
    void ForEach(const TAction& Action) const;

    void SetLimit(Integer ALimit);
    // New entries are nil; shrinking takes entries from the end with AtDelete (not freed).
    void SetCount(Integer ACount);
    // Inserts every item pointer into Dest through Dest->Insert; the items are then shared.
    void CopyItemsTo(TObjectCollection* Dest) const;
    // The item whose table lines contain Line, with the number of its first line; nil beyond the last
    // line (FirstLine is then the total).
    TObject* FindLineItem(Integer Line, Integer& FirstLine);

    // ---- Virtual operations added by the collection ----
    virtual void Grow();
    virtual void Notify(TObject* Item, TNotifyAction Action);
    virtual TObject* PrepareItem(TObject* Item) { return Item; }
    virtual TObject* ReadItem(TObjectStream& S);
    virtual TObject* ReadItemEx(TObjectStream& S);
    virtual TObject* ReadItem16(TObjectStream& S);
    virtual void WriteItem(TObjectStream& S, TObject* Item);
    virtual void WriteItem16(TObjectStream& S, TObject* Item);
    virtual void WriteItemEx(TObjectStream& S, TObject* Item);
    virtual void FreeItem(TObject* Item);
    // Takes every item out from the end (notified, not freed) and releases the array.
    virtual void Clear();
    virtual void Changed() {}
    [[noreturn]] static void Error(const String& Message, Integer Data);
    virtual Integer IndexOf(TObject* Item) const;
    // Appends the item (nil too) and returns its index.
    virtual Integer Insert(TObject* Item);

    // ---- TStreamableObject / TLinesItem ----
    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void LoadEx(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    // More than 32767 items raise EObjectStream -14; a larger capacity is stored as 32767.
    void Store16(TObjectStream& S) override;
    void StoreEx(TObjectStream& S) override;
    void DeleteEmpty() override;
    void TrimEmpty() override;
    bool IsEmpty() const override;
    void Pack() override;
    // Into a nil Dest: a plain TObjectCollection of the same capacity. Otherwise Dest's items are freed
    // and its capacity set to this one's. Then a copy of each item is added through Dest->Insert.
    void CopyTo(TStreamableObject*& Dest) const override;
    Integer LineCount() override;
    void LinesChanged() override;
    void GetLineText(Integer Line, Integer Arg, String& Text) override;
    Integer GetLineValue(Integer Line) override;
    void AssignNumber(Integer& Counter) override;

protected:
    // Stores Item at Index (0..Count), growing when full and shifting the entries above; notifies.
    void InsertRaw(Integer Index, TObject* Item);
    // Removes the entry at Index without notifying; returns it.
    TObject* ExtractRaw(Integer Index);
    void SetChanged() {
        FModified = true;
        Changed();
    }

private:
    using TItemReader = TObject* (TObjectCollection::*)(TObjectStream&);
    using TItemWriter = void (TObjectCollection::*)(TObjectStream&, TObject*);
    void LoadItems(TObjectStream& S, Integer ACount, Integer ACapacity, TItemReader Reader);
    void StoreItems(TObjectStream& S, TItemWriter Writer);
    void CheckIndex(Integer Index) const;

    std::vector<TObject*> FItems;  // size() == Limit
    Integer FCount = 0;
    Integer FLimit = 0;
    bool FModified = false;
};
