/*
 * Keeps an owned, growable array of object pointers and builds searching, packing, line numbering,
 * copying and streaming on it. Single entries come in through InsertRaw, which notifies by itself,
 * and go out through ExtractRaw, after which the caller notifies. The three stream layouts share
 * one loading loop and one storing loop; they differ in the header and in the virtual item method
 * passed in. Items are reached by dynamic_cast to the streamable or the lines interface, so nil
 * entries and plain objects can sit in the same list.
 */
#include "Collections.h"

#include "ObjStream.h"

#include "platform/core/StringTable.h"

#include <algorithm>
#include <memory>

IMPLEMENT_CLASS(TObjectCollection, TLinesItem)

namespace {
const String IndexErrorText = QStringLiteral("List index out of bounds (%d)");
const String CapacityErrorText = QStringLiteral("List capacity out of bounds (%d)");
const String CountErrorText = QStringLiteral("List count out of bounds (%d)");

// Items the library operates on through the streamable interface; anything else is left alone.
TStreamableObject* Streamable(TObject* Item) { return dynamic_cast<TStreamableObject*>(Item); }
TLinesItem* Lines(TObject* Item) { return dynamic_cast<TLinesItem*>(Item); }

// A nil entry holds nothing; an object that is not streamable is kept.
bool ItemIsEmpty(TObject* Item) {
    if (!Item) return true;
    const TStreamableObject* S = Streamable(Item);
    return S && S->IsEmpty();
}
}  // namespace

// The base is built before FErrorCode is set, so the message is chosen from the argument Code.
ECollectionError::ECollectionError(Integer Code, const String& ClassNameArg)
    : EListError(Code == -1   ? FormatStreamMessage(LoadStr(20028), {ClassNameArg})
                 : Code == -2 ? LoadStr(20029)
                 : Code == -3 ? LoadStr(20030)
                              : FormatStreamMessage(LoadStr(20027), {Code})),
      FErrorCode(Code) {}

TObjectCollection::TObjectCollection(Integer ALimit) {
    // Most lists start empty (every drawing object holds one): nothing to size.
    if (ALimit != 0) SetLimit(ALimit);
}

TObjectCollection::~TObjectCollection() {
    FreeAll();
    FItems.clear();
    FLimit = 0;
}

void TObjectCollection::Error(const String& Message, Integer Data) {
    // Works on a copy, since replace alters its string in place and the texts are shared
    // constants.
    throw EListError(String(Message).replace(QStringLiteral("%d"), QString::number(Data)));
}

void TObjectCollection::CheckIndex(Integer Index) const {
    // The bound is FCount, not the array size: with 3 items in a capacity of 8, index 3 is a real
    // slot but no entry.
    if (Index < 0 || Index >= FCount) Error(IndexErrorText, Index);
}

TObject* TObjectCollection::At(Integer Index) const {
    CheckIndex(Index);
    return FItems[size_t(Index)];
}

// ---- Capacity and count ----

void TObjectCollection::Grow() {
    // Small lists grow by fixed steps, larger ones by a quarter: from 0 the capacity runs 4, 8,
    // 12, 28, 44, 60, 76, 95.
    Integer Delta = FLimit > 64 ? FLimit / 4 : FLimit > 8 ? 16 : 4;
    SetLimit(FLimit + Delta);
}

void TObjectCollection::SetLimit(Integer ALimit) {
    // A capacity below the count would cut off held items, so it is refused.
    if (ALimit < FCount || ALimit > MaxCollectionSize) Error(CapacityErrorText, ALimit);
    if (ALimit == FLimit) return;
    // New slots are nil. Resizing may move the array, which invalidates pointers taken from begin
    // and end.
    FItems.resize(size_t(ALimit), nullptr);
    if (ALimit == 0) FItems.shrink_to_fit();
    FLimit = ALimit;
}

void TObjectCollection::SetCount(Integer ACount) {
    if (ACount < 0 || ACount > MaxCollectionSize) Error(CountErrorText, ACount);
    if (ACount > FLimit) SetLimit(ACount);
    if (ACount > FCount) {
        std::fill(FItems.begin() + FCount, FItems.begin() + ACount, nullptr);
        FCount = ACount;
    } else {
        while (FCount > ACount) AtDelete(FCount - 1);
    }
}

// ---- Insert and delete ----

void TObjectCollection::InsertRaw(Integer Index, TObject* Item) {
    // The shift below needs one free slot past the last entry, so growing comes first.
    if (FCount == FLimit) Grow();
    // Goes from the back because the ranges overlap: inserting at 1 in A B C moves C to 3, then B
    // to 2.
    std::move_backward(FItems.begin() + Index, FItems.begin() + FCount, FItems.begin() + FCount + 1);
    FItems[size_t(Index)] = Item;
    ++FCount;
    // The item is already stored and counted here, so if Notify raises the collection still owns
    // it; CopyTo and LoadItems test for this with IndexOf.
    Notify(Item, naAdded);
}

// Index is not checked here; the caller must have done so.
TObject* TObjectCollection::ExtractRaw(Integer Index) {
    TObject* Item = FItems[size_t(Index)];
    std::move(FItems.begin() + Index + 1, FItems.begin() + FCount, FItems.begin() + Index);
    --FCount;
    // The vacated slot is cleared, so the spare part of the array keeps no pointer to an item that
    // has left.
    FItems[size_t(FCount)] = nullptr;
    return Item;
}

void TObjectCollection::Notify(TObject*, TNotifyAction) {}

Integer TObjectCollection::Insert(TObject* Item) {
    const Integer Index = FCount;
    InsertRaw(Index, Item);
    SetChanged();
    return Index;
}

Integer TObjectCollection::AtInsert(Integer Index, TObject* Item) {
    if (!Item) throw ECollectionError(-1, ClassName());
    if (Index < 0) Error(IndexErrorText, Index);
    // An index at or past the end appends: with 3 items, AtInsert(10, X) gives 3. Insert is
    // virtual, so a subclass may place the item elsewhere.
    if (Index >= FCount) return Insert(PrepareItem(Item));
    InsertRaw(Index, Item);
    SetChanged();
    return Index;
}

void TObjectCollection::AtPut(Integer Index, TObject* Item) {
    if (!Item) throw ECollectionError(-1, ClassName());
    CheckIndex(Index);
    // Runs before the entry is touched: if it raises, the old item is still in place.
    TObject* Stored = PrepareItem(Item);
    TObject* Replaced = FItems[size_t(Index)];
    FItems[size_t(Index)] = Stored;
    if (Replaced) Notify(Replaced, naRemoved);
    Notify(Stored, naAdded);
    SetChanged();
}

void TObjectCollection::AtDelete(Integer Index) {
    CheckIndex(Index);
    TObject* Item = ExtractRaw(Index);
    if (Item) Notify(Item, naRemoved);
    SetChanged();
}

void TObjectCollection::AtFree(Integer Index) {
    TObject* Item = At(Index);
    // Taken out before it is freed, so Notify still gets a live item and the list never holds a
    // freed one.
    AtDelete(Index);
    FreeItem(Item);
}

Integer TObjectCollection::IndexOf(TObject* Item) const {
    // Compares pointers from the front: of duplicates the first is found, and a nil Item finds the
    // first nil entry.
    for (Integer I = 0; I < FCount; ++I)
        if (FItems[size_t(I)] == Item) return I;
    return -1;
}

Integer TObjectCollection::Delete(TObject* Item) {
    const Integer Index = IndexOf(Item);
    if (Index < 0) return -1;
    ExtractRaw(Index);
    Notify(Item, naRemoved);
    SetChanged();
    return Index;
}

Integer TObjectCollection::DeleteAndFree(TObject* Item) {
    // Only what the collection holds is its to free: a stranger's item may be owned elsewhere.
    const Integer Index = Delete(Item);
    if (Index >= 0) FreeItem(Item);
    return Index;
}

void TObjectCollection::DeleteAll() {
    // The capacity stays, so the list can be refilled without allocating.
    std::fill(FItems.begin(), FItems.begin() + FCount, nullptr);
    FCount = 0;
    SetChanged();
}

void TObjectCollection::FreeItem(TObject* Item) { delete Item; }

void TObjectCollection::FreeAll() {
    // Each entry is cleared before its item goes, so a FreeItem that raises leaves no freed item behind.
    for (Integer I = 0; I < FCount; ++I) {
        TObject* Item = FItems[size_t(I)];
        FItems[size_t(I)] = nullptr;
        FreeItem(Item);
    }
    // Reached only when no FreeItem raised. Otherwise the count stands and the entries handled so
    // far are nil, so FreeAll can be called again to go on.
    FCount = 0;
    SetChanged();
}

void TObjectCollection::Clear() {
    // An empty list makes no AtDelete calls below, so the change is announced here.
    SetChanged();
    SetCount(0);
    SetLimit(0);
}

void TObjectCollection::MoveItem(Integer FromIndex, Integer ToIndex) {
    if (FromIndex == ToIndex) return;
    CheckIndex(ToIndex);
    TObject* Item = At(FromIndex);
    // AtInsert refuses nil: refuse before the entry is taken out, so that nothing is lost.
    if (!Item) throw ECollectionError(-1, ClassName());
    ExtractRaw(FromIndex);
    // ToIndex counts in the list without the item: moving A from 0 to 2 in A B C D passes through
    // B C D and gives B C A D.
    AtInsert(ToIndex, Item);
    SetChanged();
}

// ---- Iteration ----

TObject* TObjectCollection::FirstThat(const TTest& Test) const {
    const Integer Started = FCount;
    for (Integer I = 0; I < Started && I < FCount; ++I)
        if (TObject* Item = FItems[size_t(I)]; Test(Item)) return Item;
    return nullptr;
}

TObject* TObjectCollection::LastThat(const TTest& Test) const {
    for (Integer I = FCount - 1; I >= 0; --I) {
        // If Test shortened the list, indices past the new end are passed over.
        if (I >= FCount) continue;
        if (TObject* Item = FItems[size_t(I)]; Test(Item)) return Item;
    }
    return nullptr;
}

void TObjectCollection::ForEach(const TAction& Action) const {
    // By index into the current array: an action that appends may reallocate it.
    const Integer Started = FCount;
    for (Integer I = 0; I < Started && I < FCount; ++I) Action(FItems[size_t(I)]);
}

void TObjectCollection::CopyItemsTo(TObjectCollection* Dest) const {
    // The fixed count lets the copy end even when Dest is this collection: A B becomes A B A B.
    const Integer Started = FCount;
    for (Integer I = 0; I < Started && I < FCount; ++I) Dest->Insert(FItems[size_t(I)]);
}

// ---- Packing ----

void TObjectCollection::Pack() {
    Integer I = 0;
    while (I < FCount) {
        TObject* Item = FItems[size_t(I)];
        if (ItemIsEmpty(Item)) {
            AtFree(I);
        } else {
            if (TStreamableObject* S = Streamable(Item)) S->Pack();
            ++I;
        }
    }
}

void TObjectCollection::DeleteEmpty() {
    Integer I = 0;
    while (I < FCount) {
        if (ItemIsEmpty(FItems[size_t(I)]))
            AtFree(I);
        else
            ++I;
    }
}

// Stops at the first entry from the end that is not empty, so gaps inside stay: X, nil, Y, nil
// becomes X, nil, Y.
void TObjectCollection::TrimEmpty() {
    while (FCount > 0 && ItemIsEmpty(FItems[size_t(FCount - 1)])) AtFree(FCount - 1);
}

bool TObjectCollection::IsEmpty() const {
    // A list of nil entries or of empty lists counts as empty; one object that is not streamable
    // makes it non-empty.
    for (Integer I = 0; I < FCount; ++I)
        if (!ItemIsEmpty(FItems[size_t(I)])) return false;
    return true;
}

// ---- Lines and numbers ----

Integer TObjectCollection::LineCount() {
    Integer Total = 0;
    for (Integer I = 0; I < FCount; ++I)
        if (TLinesItem* L = Lines(FItems[size_t(I)])) Total += L->LineCount();
    return Total;
}

TObject* TObjectCollection::FindLineItem(Integer Line, Integer& FirstLine) {
    FirstLine = 0;
    for (Integer I = 0; I < FCount; ++I) {
        TLinesItem* L = Lines(FItems[size_t(I)]);
        if (!L) continue;
        const Integer N = L->LineCount();
        FirstLine += N;
        if (FirstLine > Line) {
            FirstLine -= N;
            return L;
        }
    }
    return nullptr;
}

void TObjectCollection::GetLineText(Integer Line, Integer Arg, String& Text) {
    Integer First;
    // Line - First is the line within the item, which may be a collection itself and search on
    // from there.
    if (TLinesItem* L = Lines(FindLineItem(Line, First)))
        L->GetLineText(Line - First, Arg, Text);
    else
        Text.clear();
}

Integer TObjectCollection::GetLineValue(Integer Line) {
    Integer First;
    if (TLinesItem* L = Lines(FindLineItem(Line, First))) return L->GetLineValue(Line - First);
    return 1;
}

void TObjectCollection::LinesChanged() {
    Changed();
    for (Integer I = 0; I < FCount; ++I)
        if (TLinesItem* L = Lines(FItems[size_t(I)])) L->LinesChanged();
}

// The one counter is passed on by reference, so the numbering runs on from item to item and into
// nested collections.
void TObjectCollection::AssignNumber(Integer& Counter) {
    for (Integer I = 0; I < FCount; ++I)
        if (TLinesItem* L = Lines(FItems[size_t(I)])) L->AssignNumber(Counter);
}

// ---- Copy ----

void TObjectCollection::CopyTo(TStreamableObject*& Dest) const {
    // Holds the new collection until every item is copied; if anything raises, it goes with its
    // copies and Dest stays nil.
    std::unique_ptr<TObjectCollection> Made;
    TObjectCollection* D;
    if (!Dest) {
        Made = std::make_unique<TObjectCollection>(FLimit);
        D = Made.get();
    } else {
        D = ::As<TObjectCollection>(Dest);
        D->FreeAll();
        D->SetLimit(FLimit);
    }
    TStreamableObject* Target = D;
    inherited::CopyTo(Target);
    for (Integer I = 0; I < FCount; ++I) {
        TObject* Item = FItems[size_t(I)];
        TStreamableObject* Copy = Item ? CopyObject(::As<TStreamableObject>(Item)) : nullptr;
        Integer Index;
        try {
            Index = D->Insert(Copy);
        } catch (...) {
            // Insert may raise before or after storing the copy. A stored copy belongs to D; one
            // not stored is freed here.
            if (Copy && D->IndexOf(Copy) < 0) delete Copy;
            throw;
        }
        // A negative index means that a subclass's Insert refused the copy, so nothing else holds
        // it.
        if (Index < 0) delete Copy;
    }
    if (Made) Dest = Made.release();
}

// ---- Streams ----

TObject* TObjectCollection::ReadItem(TObjectStream& S) { return S.ReadObject(); }
TObject* TObjectCollection::ReadItem16(TObjectStream& S) { return S.ReadObject16(); }
TObject* TObjectCollection::ReadItemEx(TObjectStream& S) { return S.ReadObjectEx(); }

namespace {
TStreamableObject* ForWriting(TObject* Item) {
    TStreamableObject* S = Streamable(Item);
    // Nil entries may sit in a list but cannot be stored: they raise here, after the collection's
    // header has been written.
    if (!S) throw EObjectStream(-10, {Item ? Item->ClassName() : QStringLiteral("NIL")});
    return S;
}
}  // namespace

void TObjectCollection::WriteItem(TObjectStream& S, TObject* Item) { S.WriteObject(ForWriting(Item)); }
void TObjectCollection::WriteItem16(TObjectStream& S, TObject* Item) { S.WriteObject16(ForWriting(Item)); }
void TObjectCollection::WriteItemEx(TObjectStream& S, TObject* Item) { S.WriteObjectEx(ForWriting(Item)); }

void TObjectCollection::LoadItems(TObjectStream& S, Integer ACount, Integer ACapacity, TItemReader Reader) {
    // Every item takes at least one byte: a count beyond the bytes left is damage, refused before
    // anything is read or allocated. The stored capacity is spare room only: kept as stored up to 4096
    // entries or the count, never more (the array grows as items arrive).
    const int64_t Left = S.Stream() ? std::max<int64_t>(S.Stream()->Size() - S.GetPosition(), 0) : 0;
    if (ACount < 0 || ACount > Left)
        throw EObjectStream(-16, {ACount, String(ClassName()), qint64(Left)});
    constexpr int64_t KeptCapacity = 4096;
    if (ACapacity < 0) Error(CapacityErrorText, ACapacity);
    // With a stored capacity of 100000, a count of 10 gives 4096 and a count of 6000 gives 6000.
    const Integer Capacity = Integer(std::min<int64_t>(ACapacity, std::max<int64_t>(ACount, KeptCapacity)));
    // Loading adds to the items already held, and SetLimit refuses a capacity below their count.
    if (Capacity > FLimit) SetLimit(std::max(Capacity, FCount));
    for (Integer I = 0; I < ACount; ++I) {
        // Reader points to a virtual method, so a subclass's ReadItem is the one called.
        TObject* Item = (this->*Reader)(S);
        Integer Index;
        try {
            Index = Insert(Item);
        } catch (...) {
            if (IndexOf(Item) < 0) delete Item;
            throw;
        }
        // A refused item (a sorted collection that meets equal keys) is freed.
        if (Index < 0) delete Item;
    }
    // The inserts set FModified; a list just loaded counts as unmodified.
    FModified = false;
    Changed();
}

void TObjectCollection::Load(TObjectStream& S) {
    const Integer C = S.ReadInteger();
    S.ReadInteger();  // Limit: the array is sized to the count
    S.ReadInteger();  // delta
    LoadItems(S, C, C, &TObjectCollection::ReadItem);
}

void TObjectCollection::Load16(TObjectStream& S) {
    // Read into locals in stream order, as the order in which function arguments are evaluated is
    // not fixed.
    const Integer C = S.ReadSmallIntEmpty();
    const Integer L = S.ReadSmallIntEmpty();
    S.ReadSmallIntEmpty();
    LoadItems(S, C, L, &TObjectCollection::ReadItem16);
}

void TObjectCollection::LoadEx(TObjectStream& S) {
    const Integer C = S.ReadInteger();
    const Integer L = S.ReadInteger();
    S.ReadInteger();
    LoadItems(S, C, L, &TObjectCollection::ReadItemEx);
}

void TObjectCollection::StoreItems(TObjectStream& S, TItemWriter Writer) {
    for (Integer I = 0; I < FCount; ++I) (this->*Writer)(S, FItems[size_t(I)]);
}

void TObjectCollection::Store(TObjectStream& S) {
    S.WriteInteger(FCount);
    S.WriteInteger(FLimit);
    S.WriteInteger(10);
    StoreItems(S, &TObjectCollection::WriteItem);
}

void TObjectCollection::Store16(TObjectStream& S) {
    // The 16-bit header cannot carry more; the stream would not read back.
    if (FCount > MaxCollectionSize16) throw EObjectStream(-14, {ClassName(), FCount});
    S.WriteSmallIntEmpty(FCount);
    // Clipped, not refused: capacity is only spare room, so no item is lost.
    S.WriteSmallIntEmpty(std::min(FLimit, MaxCollectionSize16));
    S.WriteSmallIntEmpty(10);
    StoreItems(S, &TObjectCollection::WriteItem16);
}

void TObjectCollection::StoreEx(TObjectStream& S) {
    S.WriteInteger(FCount);
    S.WriteInteger(FLimit);
    S.WriteInteger(10);
    StoreItems(S, &TObjectCollection::WriteItemEx);
}
