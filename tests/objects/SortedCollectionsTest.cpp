// Sorted collections, their comparers and their stream form.
#include "StreamTestSupport.h"

#include "objects/Compare.h"
#include "objects/SortedCollections.h"

#include "platform/core/FormResources.h"
#include "platform/core/Reflection.h"

#include "platform/forms/Forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

Integer KeyOfItem(TObject* Item) { return static_cast<TTestItem*>(Item)->Key; }

// Ordered by the items' keys; its comparer works while loading too.
class TKeyedCollection : public TCustomSortedCollection {
    DECLARE_CLASS(TKeyedCollection, TCustomSortedCollection)
public:
    using TCustomSortedCollection::TCustomSortedCollection;
    // Gives the address of the key inside the item, so Compare receives pointers to Integer both
    // for items and for a search key passed as &Key.
    void* KeyOf(TObject* Item) override { return &static_cast<TTestItem*>(Item)->Key; }
    // Compares instead of subtracting, because the difference of two far-apart keys could overflow
    // and come out with the wrong sign.
    Integer Compare(void* Key1, void* Key2) override {
        const Integer A = *static_cast<Integer*>(Key1), B = *static_cast<Integer*>(Key2);
        return A < B ? -1 : A == B ? 0 : 1;
    }
};
IMPLEMENT_CLASS(TKeyedCollection, TCustomSortedCollection)

Integer CompareItems(void* Key1, void* Key2) {
    // Here the two pointers are the items themselves, not their keys as in TKeyedCollection, so
    // the key has to be fetched from each.
    const Integer A = KeyOfItem(static_cast<TObject*>(Key1)), B = KeyOfItem(static_cast<TObject*>(Key2));
    return A < B ? -1 : A == B ? 0 : 1;
}

class SortedCollections : public ::testing::Test {
protected:
    // The live count is noted at the start, so the check at the end concerns this test's items
    // alone.
    void SetUp() override {
        RegisterTestStreamClasses();
        LiveAtStart = TTestItem::Live;
    }
    // Collections local to a test body are destroyed before TearDown runs, so by now the items
    // they own must be gone. A higher count means a leak, a lower one a second delete.
    void TearDown() override { EXPECT_EQ(TTestItem::Live, LiveAtStart) << "items leaked or freed twice"; }
    int LiveAtStart = 0;
};

TEST_F(SortedCollections, SearchFindsThePlaceOfAKey) {
    // Index starts at -5 to show that a failed search sets it as well: in an empty collection the
    // place for a new key is 0.
    TKeyedCollection Empty;
    Integer Index = -5, Key = 4;
    EXPECT_FALSE(Empty.Search(&Key, Index));
    EXPECT_EQ(Index, 0);

    for (bool Duplicates : {true, false}) {
        TKeyedCollection C;
        C.SetDuplicates(Duplicates);
        for (Integer K : {5, 1, 3}) C.Insert(new TTestItem(K));
        EXPECT_EQ(Keys(C), (std::vector<Integer>{1, 3, 5}));
        struct TCase {
            Integer Key;
            bool Found;
            Integer Index;
        };
        // For a key not found, Index is where it would be inserted: 4 belongs between 3 and 5 at
        // index 2, and 6 goes past the end at 3, which equals Count.
        for (const TCase& T : {TCase{4, false, 2}, {5, true, 2}, {0, false, 0}, {6, false, 3}, {1, true, 0}}) {
            Key = T.Key;
            EXPECT_EQ(C.Search(&Key, Index), T.Found) << T.Key;
            EXPECT_EQ(Index, T.Index) << T.Key;
        }
    }
}

TEST_F(SortedCollections, EqualKeysGoBeforeTheirEqualsOrAreRefused) {
    TKeyedCollection With;
    // Equal keys go in at the first matching place: A alone, then B before A, then C before both,
    // giving C, B, A.
    auto *A = new TTestItem(7), *B = new TTestItem(7), *C = new TTestItem(7);
    for (auto* Item : {A, B, C}) With.Insert(Item);
    EXPECT_EQ(std::vector<TObject*>(With.begin(), With.end()), (std::vector<TObject*>{C, B, A}));
    Integer Key = 7, Index;
    EXPECT_TRUE(With.Search(&Key, Index));
    EXPECT_EQ(Index, 0);  // the first of the equal items

    TKeyedCollection Without;
    Without.SetDuplicates(false);
    // These two live on the stack. A refused item stays with its caller, so the collection must
    // neither keep nor free them.
    TTestItem Second(7), Third(7);
    EXPECT_EQ(Without.Insert(new TTestItem(7)), 0);
    // Cleared first, so that the flag checked below can come from the refused inserts alone.
    Without.SetModified(false);
    EXPECT_EQ(Without.Insert(&Second), -1);
    EXPECT_EQ(Without.Insert(&Third), -1);
    EXPECT_EQ(Without.Count(), 1);
    EXPECT_TRUE(Without.Modified());  // a refused insert still counts as a change
}

// Sorting gives exactly the order that inserting the items one by one in their present order gives:
// equal keys latest first, and without duplicates the earliest of equal keys kept, the rest freed. Runs
// of many sizes (the merge's odd tails) with few distinct keys (long runs of equals).
TEST_F(SortedCollections, SortOrdersAsInsertingOneByOne) {
    // A fixed seed gives the same keys on each run, so a failure can be repeated. The
    // multiplication wraps, which is well defined for unsigned numbers.
    uint32_t Seed = 12345;
    auto Next = [&] { return Seed = Seed * 1103515245u + 12345u; };
    for (bool Duplicates : {true, false}) {
        for (int N : {2, 3, 5, 8, 17, 100, 1000}) {
            SCOPED_TRACE(testing::Message() << N << (Duplicates ? " with" : " without") << " duplicates");
            TKeyedCollection Sorted;
            // Sorted gathers the items in the order they come and sorts them at the end, while
            // Inserted places the same pointers one by one and serves as the model.
            Sorted.SetSorted(false);
            TKeyedCollection Inserted;
            Inserted.SetDuplicates(Duplicates);
            std::vector<TTestItem*> Refused;
            for (int I = 0; I < N; ++I) {
                // The shift drops the low bits, which repeat quickly in this kind of generator,
                // and leaves at most 24 bits, so the cast cannot go negative. For N = 100 the keys
                // run from 0 to 34, about three items to a key.
                auto* Item = new TTestItem(Integer(Next() >> 8) % (N / 3 + 2));
                Sorted.Insert(Item);
                // A refused item is still held by Sorted, which has to free it when it sorts; it
                // is just counted here.
                if (Inserted.Insert(Item) < 0) Refused.push_back(Item);
            }
            const std::vector<TObject*> Expected(Inserted.begin(), Inserted.end());
            const int Live = TTestItem::Live;
            // DeleteAll lets go of the items without freeing them. Without this call both
            // collections would own the same pointers and free them twice.
            Inserted.DeleteAll();  // the items belong to Sorted
            // Set while the collection is still unsorted, so that the equal keys are dropped by
            // the sort that follows and not already here.
            Sorted.SetDuplicates(Duplicates);
            Sorted.SetSorted(true);
            EXPECT_EQ(std::vector<TObject*>(Sorted.begin(), Sorted.end()), Expected);
            EXPECT_EQ(TTestItem::Live, Live - int(Refused.size()));  // the refused ones, each freed once
        }
    }
}

TEST_F(SortedCollections, SwitchingDuplicatesOffFreesTheRepeatedKeys) {
    TKeyedCollection C;
    for (Integer K : {2, 2, 3}) C.Insert(new TTestItem(K));
    const int Live = TTestItem::Live;
    // Takes effect at once on a sorted collection: of 2, 2, 3 one of the equal items is freed, and
    // the live count falls by one.
    C.SetDuplicates(false);
    EXPECT_EQ(Keys(C), (std::vector<Integer>{2, 3}));
    EXPECT_EQ(TTestItem::Live, Live - 1);
    C.SetDuplicates(true);  // switching on does not sort
    EXPECT_EQ(Keys(C), (std::vector<Integer>{2, 3}));
}

TEST_F(SortedCollections, UnsortedKeepsInsertionOrderUntilSortedAgain) {
    TKeyedCollection C;
    C.SetSorted(false);
    for (Integer K : {3, 1, 2, 1}) C.Insert(new TTestItem(K));
    EXPECT_EQ(Keys(C), (std::vector<Integer>{3, 1, 2, 1}));
    // without duplicates an unsorted collection refuses only the same pointer
    C.SetDuplicates(false);
    // The two items with key 1 stay, since keys are not compared while unsorted; inserting a
    // pointer already held returns -1 and leaves the count at 4.
    TObject* First = C.At(0);
    EXPECT_EQ(C.Insert(First), -1);
    EXPECT_EQ(C.Count(), 4);
    C.SetSorted(true);  // sorts now, and drops the second 1
    EXPECT_EQ(Keys(C), (std::vector<Integer>{1, 2, 3}));
}

TEST_F(SortedCollections, AThrowingComparerDuringSortLosesNoItem) {
    TCompareEventSortedCollection C;
    // Inserted before a handler is set, so the comparisons counted below are those of the sort
    // alone.
    for (Integer K : {5, 4, 3, 2, 1}) C.Insert(new TTestItem(K));
    int Calls = 0;
    C.OnCompare = [&](void* Key1, void* Key2) -> Integer {
        // The fourth comparison fails, when the sort is under way and items may be on the move.
        if (++Calls == 4) throw EConvertError(QStringLiteral("cannot compare"));
        return CompareItems(Key1, Key2);
    };
    EXPECT_THROW(C.Sort(), EConvertError);
    // After a failed sort the order is open, so the keys are put in order here and compared as a
    // set: none lost, none doubled.
    std::vector<Integer> Held = Keys(C);
    std::sort(Held.begin(), Held.end());
    EXPECT_EQ(Held, (std::vector<Integer>{1, 2, 3, 4, 5}));
    C.OnCompare = CompareItems;
    C.Sort();
    EXPECT_EQ(Keys(C), (std::vector<Integer>{1, 2, 3, 4, 5}));

    // and an insert whose comparer throws stores nothing
    C.OnCompare = [](void*, void*) -> Integer { throw EConvertError(QStringLiteral("no")); };
    // On the stack again: if the failed insert had kept it, the collection would later free memory
    // it does not own.
    TTestItem Extra(9);
    EXPECT_THROW(C.Insert(&Extra), EConvertError);
    EXPECT_EQ(C.IndexOf(&Extra), -1);
}

// The pointers are made-up addresses that just serve to be ordered, largest first. They must not
// be followed or freed, which is why DeleteAll empties the collection before it is destroyed.
TEST_F(SortedCollections, PointerCollectionOrdersFullPointersDescending) {
    auto P = [](uintptr_t V) { return reinterpret_cast<TObject*>(V); };
    TSortPtrCollection C;
    for (uintptr_t V : {0x10, 0x30, 0x20}) C.Insert(P(V));
    EXPECT_EQ(std::vector<TObject*>(C.begin(), C.end()), (std::vector<TObject*>{P(0x30), P(0x20), P(0x10)}));
    C.DeleteAll();
    // An address above 32 bits can be formed only where pointers have 64 bits, so the check is
    // compiled to run there alone.
    if constexpr (sizeof(uintptr_t) == 8) {
        // differ only above bit 31: a 32-bit compare would take 0x100000000 for 0
        for (uintptr_t V : {uintptr_t(0x2), uintptr_t(0x100000000), uintptr_t(0x50)}) C.Insert(P(V));
        EXPECT_EQ(std::vector<TObject*>(C.begin(), C.end()),
                  (std::vector<TObject*>{P(0x100000000), P(0x50), P(0x2)}));
        C.DeleteAll();
    }
}

// ---- Stream form ----

struct TSortedLayoutCase {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* Name;
    Cardinal Code;  // 250 or 251
    bool Duplicates;
    // Write and Read choose the layout and have to be a matching pair, since the test reads back
    // the very bytes it has written.
    void (TObjectStream::*Write)(TStreamableObject*);
    TStreamableObject* (TObjectStream::*Read)();
    // In the first layout numbers take four bytes, low byte first: FB is the class code 251, then
    // come the count 2 and two more header numbers, then for each item its class code and key, 1A
    // being 26. The second layout uses two-byte numbers; the third has other class codes and a
    // byte CC after each key.
    const char* Hex;
};

// Z (26) and A (1) in this order, then the Duplicates flag and the reserved byte 0.
const TSortedLayoutCase SortedLayoutCases[] = {
    {"EventA", 251, false, &TObjectStream::WriteObject, &TObjectStream::ReadObject,
     "FB000000 02000000 04000000 0A000000 8C230000 1A000000 8C230000 01000000 00 00"},
    {"EventB", 251, false, &TObjectStream::WriteObject16, &TObjectStream::ReadObject16,
     "FB00 0200 0400 0A00 8C23 1A00 8C23 0100 00 00"},
    {"EventC", 251, false, &TObjectStream::WriteObjectEx, &TObjectStream::ReadObjectEx,
     "0B280000 02000000 04000000 0A000000 9C4A0000 1A000000 CC 9C4A0000 01000000 CC 00 00"},
    {"ObjectA", 250, true, &TObjectStream::WriteObject, &TObjectStream::ReadObject,
     "FA000000 02000000 04000000 0A000000 8C230000 1A000000 8C230000 01000000 01 00"},
    {"ObjectB", 250, true, &TObjectStream::WriteObject16, &TObjectStream::ReadObject16,
     "FA00 0200 0400 0A00 8C23 1A00 8C23 0100 01 00"},
    {"ObjectC", 250, true, &TObjectStream::WriteObjectEx, &TObjectStream::ReadObjectEx,
     "0A280000 02000000 04000000 0A000000 9C4A0000 1A000000 CC 9C4A0000 01000000 CC 01 00"},
};

class SortedLayouts : public ::testing::TestWithParam<TSortedLayoutCase> {
protected:
    void SetUp() override { RegisterTestStreamClasses(); }
};

// Neither collection has a comparer when the items go in, so 26 stays ahead of 1, even when
// duplicates are switched off. Loading must keep that order as well and leave the collection
// unmodified.
TEST_P(SortedLayouts, StoredOrderSurvivesLoading) {
    const TSortedLayoutCase& L = GetParam();
    std::unique_ptr<TCustomSortedCollection> C;
    if (L.Code == 250)
        C = std::make_unique<TCompareObjectSortedCollection>();
    else
        C = std::make_unique<TCompareEventSortedCollection>();
    C->Insert(new TTestItem(26));
    C->Insert(new TTestItem(1));
    C->SetDuplicates(L.Duplicates);
    TObjectStream S;
    (S.*L.Write)(C.get());
    EXPECT_EQ(StreamBytes(S).toHex(' '), HexBytes(L.Hex).toHex(' '));

    S.SetPosition(0);
    std::unique_ptr<TStreamableObject> Obj((S.*L.Read)());
    // The class is looked up by the code in the stream; a wrong one stops the test before the cast
    // below.
    ASSERT_EQ(Obj->ClassType(), FindStreamClass(L.Code));
    auto* Back = Obj->As<TCustomSortedCollection>();
    EXPECT_EQ(Keys(*Back), (std::vector<Integer>{26, 1}));
    EXPECT_EQ(Back->Duplicates(), L.Duplicates);
    EXPECT_FALSE(Back->Modified());
    // The reader must stop exactly at the end: a byte too few or too many would shift whatever
    // object came next.
    EXPECT_EQ(S.GetPosition(), HexBytes(L.Hex).size());
    // Null for code 250, where the comparer is an object and not an event, so those cases end
    // here.
    if (auto* Events = dynamic_cast<TCompareEventSortedCollection*>(Back)) {
        Events->OnCompare = CompareItems;  // assigning the event does not sort
        EXPECT_EQ(Keys(*Back), (std::vector<Integer>{26, 1}));
        Back->Sort();
        EXPECT_EQ(Keys(*Back), (std::vector<Integer>{1, 26}));
    }
}

// The generator turns the Name field into the test's suffix, so a failure reports EventB, say,
// instead of a bare index.
INSTANTIATE_TEST_SUITE_P(SortedCollection, SortedLayouts, ::testing::ValuesIn(SortedLayoutCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SortedCollections, FlagBytesAreReadAndTheReservedByteKept) {
    TObjectStream S;
    // The reserved byte is 7, not the usual 0, so that dropping it on reading or writing it back
    // as 0 would show.
    FillStream(S, HexBytes("FA000000 01000000 01000000 0A000000 8C230000 03000000 01 07"));
    std::unique_ptr<TStreamableObject> Obj(S.ReadObject());
    auto* C = Obj->As<TCompareObjectSortedCollection>();
    EXPECT_TRUE(C->Duplicates());
    EXPECT_EQ(C->Reserved(), 7);
    TObjectStream Out;
    Out.WriteObject(C);
    EXPECT_EQ(StreamBytes(Out).right(2), HexBytes("0107"));

    // a new collection: duplicates on, reserved 0
    TCustomSortedCollection Fresh(0);
    TObjectStream F;
    Fresh.Store(F);
    // Store writes the content without the class code that WriteObject puts in front, so the bytes
    // start with the count.
    EXPECT_EQ(StreamBytes(F), HexBytes("00000000 00000000 0A000000 01 00"));
}

TEST_F(SortedCollections, ItemsStoredAreItemsLoadedEqualKeysToo) {
    // Its comparer already works while loading: the items take their places, equal keys included,
    // whatever the stored Duplicates flag says; the flag itself is kept.
    for (const char* Flag : {"01", "00"}) {
        SCOPED_TRACE(Flag);
        TObjectStream S;
        // Stored as 4, 4, 2, out of order, so the expected 2, 4, 4 proves that loading places the
        // items by key.
        FillStream(S, HexBytes("03000000 03000000 0A000000 8C230000 04000000 8C230000 04000000 8C230000 02000000") +
                          HexBytes(Flag) + HexBytes("00"));
        TKeyedCollection C;
        C.Load(S);
        EXPECT_EQ(Keys(C), (std::vector<Integer>{2, 4, 4}));
        EXPECT_EQ(C.Duplicates(), std::string(Flag) == "01");
        // Three header numbers of four bytes, three items of eight (class code and key), then the
        // flag and the reserved byte: 38 in all.
        EXPECT_EQ(S.GetPosition(), 12 + 3 * 8 + 2);
        // after loading the collection refuses or takes equal keys as its flag says
        auto* Another = new TTestItem(4);
        // An accepted item belongs to the collection, a refused one is still ours to delete.
        if (C.Insert(Another) < 0) delete Another;
        EXPECT_EQ(C.Count(), C.Duplicates() ? 4 : 3);
    }
    // stored and loaded again in a collection that allows duplicates: nothing is lost
    TKeyedCollection Dups;
    for (Integer K : {4, 2, 4}) Dups.Insert(new TTestItem(K));
    TObjectStream S;
    Dups.Store(S);
    S.SetPosition(0);
    TKeyedCollection Back;
    Back.Load(S);
    EXPECT_EQ(Keys(Back), (std::vector<Integer>{2, 4, 4}));
}

TEST_F(SortedCollections, CopyKeepsClassFlagsAndComparer) {
    // Declared before the collections, so it is destroyed after them; they hold a pointer to it
    // and do not own it.
    TCompare Comparer(nullptr);
    Comparer.OnCompare = [](void* K1, void* K2, Integer, Integer& Result) { Result = CompareItems(K1, K2); };
    TCompareObjectSortedCollection C(20);
    for (Integer K : {3, 1, 2}) C.Insert(new TTestItem(K));
    C.SetCompare(&Comparer);  // attaching a comparer sorts
    EXPECT_EQ(Keys(C), (std::vector<Integer>{1, 2, 3}));
    C.SetDuplicates(false);
    // Switched off after the sort: the items keep the order 1, 2, 3, and the copy must take over
    // the unsorted state as well.
    C.SetSorted(false);

    // With a null pointer CopyTo creates the object itself, and the caller has to free it.
    TStreamableObject* Dest = nullptr;
    C.CopyTo(Dest);
    std::unique_ptr<TStreamableObject> Owned(Dest);
    auto* Copy = Dest->As<TCompareObjectSortedCollection>();
    EXPECT_EQ(Copy->CompareObject(), &Comparer);
    EXPECT_EQ(Copy->Limit(), 20);
    EXPECT_FALSE(Copy->Duplicates());
    EXPECT_TRUE(Copy->Unsorted());
    EXPECT_EQ(Keys(*Copy), (std::vector<Integer>{1, 2, 3}));

    TCompareEventSortedCollection E;
    E.OnCompare = CompareItems;
    TStreamableObject* EDest = nullptr;
    E.CopyTo(EDest);
    std::unique_ptr<TStreamableObject> EOwned(EDest);
    // The handler is copied along with the collection; without it the copy could not order its
    // items.
    EXPECT_TRUE(bool(EDest->As<TCompareEventSortedCollection>()->OnCompare));

    C.SetCompare(nullptr);
    Copy->SetCompare(nullptr);
}

// ---- TCompare ----

// The screen cursor is recorded on every change, so the test sees the hourglass come and go.
class Comparers : public ::testing::Test {
protected:
    // An ASSERT, because the next line and the tests use the global Screen. The cursor is reset so
    // that one test's cursor does not reach the next.
    void SetUp() override {
        ASSERT_NE(Screen, nullptr);
        Screen->SetCursor(crDefault);
    }
    TCursor CursorNow() const { return Screen->Cursor(); }
};

TEST_F(Comparers, KeyChangesShowTheHourglassAndRestoreItEvenOnFailure) {
    TCompare C(nullptr);
    std::vector<Integer> Changes;
    // The checks sit in the handler because the hourglass is up just while the event runs;
    // afterwards there would be nothing to see.
    C.OnCompareKeyChange = [&](TObject* Sender, Integer NewKey) {
        EXPECT_EQ(Sender, &C);
        EXPECT_EQ(CursorNow(), crHourGlass);
        Changes.push_back(NewKey);
        if (NewKey == 13) throw EAbort(QStringLiteral("stop"));
    };
    C.SetCompareKey(0);  // the current key: nothing at all
    EXPECT_TRUE(Changes.empty());

    C.SetCompareKey(2);
    EXPECT_EQ(C.CompareKey(), 2);
    EXPECT_EQ(CursorNow(), crDefault);

    Screen->SetCursor(crCross);  // the cursor shown before comes back, whatever it was
    EXPECT_THROW(C.SetCompareKey(13), EAbort);
    // The new key is in place before the event is raised, and a throwing handler does not take it
    // back.
    EXPECT_EQ(C.CompareKey(), 13);
    EXPECT_EQ(CursorNow(), crCross);
    EXPECT_EQ(Changes, (std::vector<Integer>{2, 13}));

    C.ResetCompareKey();  // no event, no cursor
    EXPECT_EQ(C.CompareKey(), 0);
    EXPECT_EQ(Changes.size(), 2u);
    EXPECT_EQ(CursorNow(), crCross);
    Screen->SetCursor(crDefault);
}

TEST_F(Comparers, CompareAndEditGoThroughTheOwnersEvents) {
    TCompare C(nullptr);
    Integer A = 1, B = 2;
    EXPECT_EQ(C.Compare(&A, &B), -1);  // no handler
    C.OnCompare = [](void* K1, void* K2, Integer Key, Integer& Result) {
        // The current key arrives as the third argument: with key 0 comparing 1 and 2 gives -1,
        // with key 1 the sign is turned and the result is 1.
        Result = (*static_cast<Integer*>(K1) - *static_cast<Integer*>(K2)) * (Key == 1 ? -1 : 1);
    };
    EXPECT_EQ(C.Compare(&A, &B), -1);
    C.EditCompareKey();  // no editor: nothing
    EXPECT_EQ(C.CompareKey(), 0);
    // The editor receives the key by reference, and what it leaves there becomes the new key: 0 +
    // 1 = 1.
    C.OnCompareKeyEdit = [](TObject*, Integer& Key) { Key = Key + 1; };
    C.EditCompareKey();
    EXPECT_EQ(C.CompareKey(), 1);
    EXPECT_EQ(C.Compare(&A, &B), 1);

    // a component of form resources: registered by name, the key published
    EXPECT_EQ(FindClass("TCompare"), TCompare::StaticClass());
    // Sets the key by property name, the way a form resource does, instead of calling the setter.
    SetPropValue(&C, "CompareKey", TValue(Integer(5)));
    EXPECT_EQ(C.CompareKey(), 5);
    EXPECT_EQ(CursorNow(), crDefault);
}

TEST_F(Comparers, ReadFromAFormResource) {
    // The text must come back unchanged, so its indentation and line ends have to match the
    // writer's exactly.
    const String Text = QStringLiteral("object SortKey: TCompare\n  CompareKey = 3\nend\n");
    // Read without an owner, so the pointer here has to free the component.
    std::unique_ptr<TComponent> C(ReadComponentFromText(Text, nullptr));
    auto* Compare = C->As<TCompare>();
    EXPECT_EQ(Compare->CompareKey(), 3);
    EXPECT_EQ(Compare->Name(), "SortKey");
    EXPECT_EQ(WriteComponentToText(Compare), Text);
}

}  // namespace
