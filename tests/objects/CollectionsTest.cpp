// TObjectCollection: ownership, growth, notifications, iteration, packing, lines and the stream forms.
#include "StreamTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Records its hooks, so that tests see which item was notified.
class TLoggingCollection : public TObjectCollection {
    DECLARE_CLASS(TLoggingCollection, TObjectCollection)
public:
    using TObjectCollection::TObjectCollection;
    // Equality compares the item's address and the action, so a whole log can be checked against
    // an expected list. The item is not dereferenced, so an entry may outlive the object it names.
    struct TEntry {
        TObject* Item;
        TNotifyAction Action;
        bool operator==(const TEntry&) const = default;
    };
    std::vector<TEntry> Log;
    int ChangedCalls = 0;
    void Notify(TObject* Item, TNotifyAction Action) override { Log.push_back({Item, Action}); }
    void Changed() override { ++ChangedCalls; }
};
IMPLEMENT_CLASS(TLoggingCollection, TObjectCollection)

class Collections : public ::testing::Test {
protected:
    // The classes must be registered before a stream can create items from their stored ids. The
    // live count is taken per test, so one test's leak does not fail the next.
    void SetUp() override {
        RegisterTestStreamClasses();
        LiveAtStart = TTestItem::Live;
    }
    // Runs after the test body, when its local collections have been destroyed and have freed
    // their items. A higher count then means a leak, a lower one a double free.
    void TearDown() override { EXPECT_EQ(TTestItem::Live, LiveAtStart) << "items leaked or freed twice"; }

    // The collection takes ownership of the new items, so callers do not free them.
    static void Fill(TObjectCollection& C, std::initializer_list<Integer> KeyList) {
        for (Integer K : KeyList) C.Insert(new TTestItem(K));
    }
    int LiveAtStart = 0;
};

TEST_F(Collections, GrowthRunsThroughTheDocumentedCapacities) {
    TObjectCollection C(0);
    std::vector<Integer> Seen;
    // Thirteen items are just enough to reach 28: the thirteenth finds all 12 slots taken.
    // Capacity grows by 4 up to 12, then by 16 up to 76, then by a quarter rounded down: 76 + 19 =
    // 95, 95 + 23 = 118, 118 + 29 = 147.
    for (int I = 0; I < 13; ++I) {
        C.Insert(new TTestItem(I));
        // Only changes of capacity are recorded, so each step appears once.
        if (Seen.empty() || Seen.back() != C.Limit()) Seen.push_back(C.Limit());
    }
    EXPECT_EQ(Seen, (std::vector<Integer>{4, 8, 12, 28}));
    while (C.Limit() < 147) C.Grow();
    EXPECT_EQ(C.Limit(), 147);  // ... 44, 60, 76, 95, 118, 147

    TObjectCollection Big(100);
    Big.Insert(new TTestItem(1));
    EXPECT_EQ(Big.Limit(), 100);
}

TEST_F(Collections, CapacityCountAndIndexErrors) {
    TObjectCollection C(0);
    Fill(C, {1, 2});
    struct TCase {
        std::function<void()> Call;
        const char* Message;
    };
    // The collection holds two items, so index 2 is the first invalid one and a capacity of 1
    // would cut an item off. The largest capacity is 134217727, one less than the number in the
    // message.
    const TCase Cases[] = {
        {[&] { C.At(2); }, "List index out of bounds (2)"},
        {[&] { C.At(-1); }, "List index out of bounds (-1)"},
        {[&] { C.AtDelete(5); }, "List index out of bounds (5)"},
        {[&] { C.AtInsert(-1, &C); }, "List index out of bounds (-1)"},
        {[&] { C.MoveItem(0, 2); }, "List index out of bounds (2)"},
        {[&] { C.SetLimit(1); }, "List capacity out of bounds (1)"},
        {[&] { C.SetLimit(MaxCollectionSize + 1); }, "List capacity out of bounds (134217728)"},
        {[&] { C.SetCount(-1); }, "List count out of bounds (-1)"},
    };
    for (const auto& Case : Cases) {
        try {
            Case.Call();
            ADD_FAILURE() << "no error for " << Case.Message;
        } catch (const EListError& E) {
            EXPECT_EQ(E.Message(), Case.Message);
        }
    }
    // None of the refused calls may have changed the list.
    EXPECT_EQ(Keys(C), (std::vector<Integer>{1, 2}));
}

TEST_F(Collections, NilItemsAreRefusedByAtInsertAndAtPut) {
    TObjectCollection C(0);
    Fill(C, {1});
    for (auto Call : std::initializer_list<std::function<void()>>{[&] { C.AtInsert(0, nullptr); },
                                                                   [&] { C.AtPut(0, nullptr); }}) {
        try {
            Call();
            FAIL();
        } catch (const ECollectionError& E) {
            EXPECT_EQ(E.ErrorCode(), -1);
            EXPECT_EQ(E.Message(), "Próba wstawienia NIL pointer do TObjectCollection");
        }
    }
    EXPECT_EQ(Keys(C), std::vector<Integer>{1});
    // The message follows from the error code alone, and a code without a text of its own is named
    // in the general one.
    EXPECT_EQ(ECollectionError(-2).Message(), "Przepełnienie stosu.");
    EXPECT_EQ(ECollectionError(-7).Message(), "Nieznany błąd -7 w obiekcie TCollection.");
}

TEST_F(Collections, AtInsertInsideShiftsAndAtOrBeyondCountAppends) {
    TLoggingCollection C(0);
    Fill(C, {1, 2});
    auto* A = new TTestItem(3);
    auto* B = new TTestItem(4);
    auto* D = new TTestItem(0);
    EXPECT_EQ(C.AtInsert(2, A), 2);
    // Count is 3 by now, so the index asked for is 8. The item is appended at 3 and that index is
    // returned; no gap of nil entries appears.
    EXPECT_EQ(C.AtInsert(C.Count() + 5, B), 3);
    EXPECT_EQ(C.AtInsert(0, D), 0);
    EXPECT_EQ(Keys(C), (std::vector<Integer>{0, 1, 2, 3, 4}));
    EXPECT_EQ(C.Log.back(), (TLoggingCollection::TEntry{D, naAdded}));
}

TEST_F(Collections, AtPutNotifiesTheReplacedItemAsRemoved) {
    TLoggingCollection C(0);
    Fill(C, {1});
    // AtPut() does not free the item it replaces, so the pointer is kept here to delete it at the
    // end.
    TObject* Old = C.At(0);
    auto* New = new TTestItem(2);
    C.Log.clear();
    // Filling the collection marked it as modified; without this reset the check below would prove
    // nothing.
    C.SetModified(false);
    C.AtPut(0, New);
    // The removal is notified before the addition.
    EXPECT_EQ(C.Log, (std::vector<TLoggingCollection::TEntry>{{Old, naRemoved}, {New, naAdded}}));
    EXPECT_TRUE(C.Modified());
    delete Old;  // handed back to the caller
}

TEST_F(Collections, DeleteHandsBackAndDeleteAndFreeFreesOnlyWhatItHolds) {
    TLoggingCollection C(0);
    Fill(C, {1, 2, 3});
    // Never inserted, so the collection must neither free it nor report a change, and the test
    // deletes it itself.
    auto* Outsider = new TTestItem(9);
    C.SetModified(false);
    const int Changes = C.ChangedCalls;
    EXPECT_EQ(C.Delete(Outsider), -1);
    EXPECT_FALSE(C.Modified());
    EXPECT_EQ(C.ChangedCalls, Changes);

    const int Live = TTestItem::Live;
    EXPECT_EQ(C.DeleteAndFree(Outsider), -1);
    EXPECT_EQ(TTestItem::Live, Live) << "an item the collection does not hold was freed";
    delete Outsider;

    TObject* Second = C.At(1);
    EXPECT_EQ(C.Delete(Second), 1);
    EXPECT_TRUE(C.Modified());
    EXPECT_EQ(C.Log.back(), (TLoggingCollection::TEntry{Second, naRemoved}));
    // Delete() only takes the item out, which makes the caller its owner again.
    delete Second;
    // With the second item gone, index 1 now holds key 3, and this call frees it.
    EXPECT_EQ(C.DeleteAndFree(C.At(1)), 1);
    EXPECT_EQ(Keys(C), std::vector<Integer>{1});
}

TEST_F(Collections, FreeAllDeleteAllAndClear) {
    TLoggingCollection C(0);
    Fill(C, {1, 2, 3});
    C.Log.clear();
    C.FreeAll();  // frees, no notifications
    EXPECT_EQ(C.Count(), 0);
    EXPECT_TRUE(C.Log.empty());
    // FreeAll() keeps the array allocated, unlike Clear() below, which brings the capacity to 0.
    EXPECT_GT(C.Limit(), 0);

    // These items live on the stack, so the collection must never free them. They have to be taken
    // out again before the test ends, because the collection's destructor frees what it still
    // holds.
    TTestItem Kept1(1), Kept2(2);
    C.Insert(&Kept1);
    C.Insert(&Kept2);
    C.Log.clear();
    C.Clear();  // takes them out from the end, notified, not freed; the array goes
    EXPECT_EQ(C.Log, (std::vector<TLoggingCollection::TEntry>{{&Kept2, naRemoved}, {&Kept1, naRemoved}}));
    EXPECT_EQ(C.Limit(), 0);

    C.Insert(&Kept1);
    C.Log.clear();
    C.DeleteAll();  // no notifications, nothing freed
    EXPECT_TRUE(C.Log.empty());
    EXPECT_EQ(C.Count(), 0);
}

TEST_F(Collections, MoveItem) {
    TObjectCollection C(0);
    Fill(C, {0, 1, 2, 3});
    // The target index counts after the item has been taken out: removing 0 leaves 1, 2, 3, and
    // inserting at 2 gives 1, 2, 0, 3.
    C.MoveItem(0, 2);
    EXPECT_EQ(Keys(C), (std::vector<Integer>{1, 2, 0, 3}));
    C.MoveItem(1, 3);  // the last index: appended
    EXPECT_EQ(Keys(C), (std::vector<Integer>{1, 0, 3, 2}));
    C.MoveItem(3, 0);
    EXPECT_EQ(Keys(C), (std::vector<Integer>{2, 1, 0, 3}));
    C.SetModified(false);
    // Moving an item onto its own place is no change and does not mark the collection.
    C.MoveItem(2, 2);
    EXPECT_FALSE(C.Modified());

    C.SetCount(5);  // a nil entry cannot move, and stays where it is
    EXPECT_THROW(C.MoveItem(4, 0), ECollectionError);
    // Keys() shows the nil entry as -1.
    EXPECT_EQ(Keys(C), (std::vector<Integer>{2, 1, 0, 3, -1}));
}

TEST_F(Collections, SetCountAddsNilEntriesAndTakesFromTheEnd) {
    TLoggingCollection C(0);
    C.SetCount(5);
    EXPECT_EQ(C.Count(), 5);
    // The capacity becomes exactly the count asked for, not the next growth step, which would be
    // 8.
    EXPECT_EQ(C.Limit(), 5);
    for (TObject* Item : C) EXPECT_EQ(Item, nullptr);
    C.SetCount(2);
    EXPECT_EQ(C.Count(), 2);
    EXPECT_TRUE(C.Log.empty());  // nil entries are not notified
}

TEST_F(Collections, IterationVisitsEveryItemAndSurvivesGrowth) {
    TObjectCollection C(0);
    for (int I = 0; I < 65536; ++I) C.Insert(new TTestItem(I));
    int64_t Sum = 0;
    int Visits = 0;
    C.ForEach([&](TObject* Item) {
        Sum += static_cast<TTestItem*>(Item)->Key;
        ++Visits;
    });
    EXPECT_EQ(Visits, 65536);
    // The sum of 0 .. 65535 is 2147450880, but the product before halving is 4294901760, which
    // overflows a 32-bit signed integer; hence the int64_t.
    EXPECT_EQ(Sum, int64_t(65535) * 65536 / 2);

    // an action that appends makes the array grow under the iteration
    TObjectCollection Small(0);
    // Four items fill the first capacity of 4, so the very first append inside the action has to
    // reallocate.
    Fill(Small, {1, 2, 3, 4});
    std::vector<Integer> Visited;
    Small.ForEach([&](TObject* Item) {
        Visited.push_back(static_cast<TTestItem*>(Item)->Key);
        for (int I = 0; I < 50; ++I) Small.Insert(new TTestItem(100));
    });
    // Only the items present at the start are visited. Were the appended ones visited too, each
    // would add 50 more and the loop would not end by itself.
    EXPECT_EQ(Visited, (std::vector<Integer>{1, 2, 3, 4}));
    // 4 items plus 4 visits of 50 appends each.
    EXPECT_EQ(Small.Count(), 204);

    auto IsEven = [](TObject* Item) { return static_cast<TTestItem*>(Item)->Key % 2 == 0; };
    EXPECT_EQ(static_cast<TTestItem*>(Small.FirstThat(IsEven))->Key, 2);
    TObjectCollection Odd(0);
    Fill(Odd, {1, 2, 3, 4, 5});
    // The search runs from the end: 5 is odd, so 4 is found before 2.
    EXPECT_EQ(static_cast<TTestItem*>(Odd.LastThat(IsEven))->Key, 4);
    EXPECT_EQ(Odd.FirstThat([](TObject*) { return false; }), nullptr);
    EXPECT_EQ(Odd.LastThat([](TObject*) { return false; }), nullptr);
}

TEST_F(Collections, PackTrimAndDeleteEmpty) {
    // Keys number the items by position, so the remaining keys tell which ones were removed. The
    // flag makes an item report itself as empty.
    auto Make = [](TObjectCollection& C, std::initializer_list<bool> Empties) {
        Integer K = 0;
        for (bool E : Empties) C.Insert(new TTestItem(K++, E));
    };
    TObjectCollection Trim(0);
    Make(Trim, {false, true, false, true, true});
    // Only the empty items at the end go, here 3 and 4; the empty item 1 stays because item 2
    // after it is not empty. The removed ones must also be freed, or TearDown() would count them
    // as leaked.
    Trim.TrimEmpty();
    EXPECT_EQ(Keys(Trim), (std::vector<Integer>{0, 1, 2}));

    TObjectCollection Pack(0);
    Make(Pack, {true, true, false, true, false});
    Pack.SetCount(6);  // a nil entry holds nothing either
    // Unlike trimming, this removes empty items wherever they stand, together with the nil entry.
    Pack.Pack();
    EXPECT_EQ(Keys(Pack), (std::vector<Integer>{2, 4}));

    TObjectCollection Del(0);
    Make(Del, {false, true, true});
    Del.DeleteEmpty();
    EXPECT_EQ(Keys(Del), std::vector<Integer>{0});

    TObjectCollection None(0);
    EXPECT_TRUE(None.IsEmpty());
    Make(None, {true, true});
    // Empty means that no item holds anything, not that the count is 0.
    EXPECT_TRUE(None.IsEmpty());
    None.Insert(new TTestItem(5));
    EXPECT_FALSE(None.IsEmpty());
}

TEST_F(Collections, LinesAreFoundAcrossItems) {
    TObjectCollection C(0);
    C.Insert(new TTestItem(10, false, 2));
    C.Insert(new TTestItem(20, false, 3));
    C.Insert(new TTestItem(30, false, 1));
    EXPECT_EQ(C.LineCount(), 6);
    struct TCase {
        Integer Line;
        Integer Key;  // 0: none
        Integer FirstLine;
    };
    for (const TCase& T : {TCase{0, 10, 0}, {1, 10, 0}, {4, 20, 2}, {5, 30, 5}, {6, 0, 6}}) {
        // Preset to a value no row expects, so a call that fails to set it is noticed. For a line
        // past the end it receives the total, 6.
        Integer First = -1;
        auto* Item = static_cast<TTestItem*>(C.FindLineItem(T.Line, First));
        EXPECT_EQ(Item ? Item->Key : 0, T.Key) << T.Line;
        EXPECT_EQ(First, T.FirstLine) << T.Line;
    }
    String Text;
    C.GetLineText(4, 7, Text);
    EXPECT_EQ(Text, "20:2:7");
    C.GetLineText(6, 7, Text);
    EXPECT_EQ(Text, "");
    EXPECT_EQ(C.GetLineValue(3), 2001);
    EXPECT_EQ(C.GetLineValue(99), 1);

    Integer Counter = 5;
    C.AssignNumber(Counter);
    // The counter holds the next free number: the three items got 5, 6 and 7.
    EXPECT_EQ(Counter, 8);
    EXPECT_EQ(static_cast<TTestItem*>(C.At(2))->Number, 7);
    EXPECT_EQ(C.Number, 0);  // the collection does not number itself
}

TEST_F(Collections, CopyToMakesADeepCopy) {
    TObjectCollection Source(10);
    Fill(Source, {1, 2});
    // With a null destination CopyTo() creates the copy, and the caller becomes its owner.
    TStreamableObject* Dest = nullptr;
    Source.CopyTo(Dest);
    std::unique_ptr<TStreamableObject> Owned(Dest);
    auto* Copy = Dest->As<TObjectCollection>();
    EXPECT_EQ(Copy->Limit(), 10);
    EXPECT_EQ(Keys(*Copy), (std::vector<Integer>{1, 2}));
    EXPECT_NE(Copy->At(0), Source.At(0));

    TObjectCollection Existing(0);
    Fill(Existing, {7, 8, 9});
    // A destination that is already set is refilled instead of being replaced.
    TStreamableObject* Into = &Existing;
    Source.CopyTo(Into);  // Existing's items are freed first
    EXPECT_EQ(Keys(Existing), (std::vector<Integer>{1, 2}));
    EXPECT_EQ(Existing.Limit(), 10);

    TObjectCollection Shared(0);
    // Copies the pointers only, so both collections hold the same items.
    Source.CopyItemsTo(&Shared);
    EXPECT_EQ(Shared.At(1), Source.At(1));
    // Both destructors would free the shared items; emptying this one leaves them to Source.
    Shared.DeleteAll();
}

// ---- Stream forms ----

struct TLayoutCase {
    const char* Name;
    void (TObjectCollection::*Store)(TObjectStream&);
    void (TObjectCollection::*Load)(TObjectStream&);
    // Numbers are stored with the low byte first, so key 5 is 05000000 in 32 bits and 0500 in 16.
    // The blanks only group the fields.
    const char* Hex;
};

// Count 2, capacity 4, delta 10, then the two items (keys 5 and -1) in the layout's frames.
const TLayoutCase LayoutCases[] = {
    {"A", &TObjectCollection::Store, &TObjectCollection::Load,
     "02000000 04000000 0A000000  8C230000 05000000  8C230000 FFFFFFFF"},
    {"B", &TObjectCollection::Store16, &TObjectCollection::Load16, "0200 0400 0A00  8C23 0500  8C23 FFFF"},
    {"C", &TObjectCollection::StoreEx, &TObjectCollection::LoadEx,
     "02000000 04000000 0A000000  9C4A0000 05000000 CC  9C4A0000 FFFFFFFF CC"},
};

class CollectionLayouts : public ::testing::TestWithParam<TLayoutCase> {
protected:
    void SetUp() override { RegisterTestStreamClasses(); }
};

TEST_P(CollectionLayouts, StoreWritesTheFixtureAndLoadReadsItBack) {
    const TLayoutCase& L = GetParam();
    TObjectCollection C(0);
    C.Insert(new TTestItem(5));
    C.Insert(new TTestItem(-1));
    TObjectStream S;
    (C.*L.Store)(S);
    // Comparing as hex text makes a mismatch readable in the test output.
    EXPECT_EQ(StreamBytes(S).toHex(' '), HexBytes(L.Hex).toHex(' '));

    S.SetPosition(0);
    TObjectCollection Back;
    // Set beforehand so that the check below proves that loading clears it.
    Back.SetModified(true);
    (Back.*L.Load)(S);
    EXPECT_EQ(Keys(Back), (std::vector<Integer>{5, -1}));
    EXPECT_FALSE(Back.Modified());
    // the array is sized to the stored count in layout A and to the stored capacity in B and C
    EXPECT_EQ(Back.Limit(), std::string(L.Name) == "A" ? 2 : 4);
    // The load must stop exactly at the end, since in a larger stream another object would follow.
    EXPECT_EQ(S.GetPosition(), HexBytes(L.Hex).size());
}

INSTANTIATE_TEST_SUITE_P(ObjectCollection, CollectionLayouts, ::testing::ValuesIn(LayoutCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Damaged counts and capacities: nothing is allocated from them beyond what the stream can hold, and a
// count larger than the bytes left raises the stream error at once (each item takes at least a byte).
TEST_F(Collections, DamagedCountOrCapacityIsRefusedBeforeAnythingIsAllocated) {
    struct TCase {
        const char* Name;
        void (TObjectCollection::*Load)(TObjectStream&);
        const char* Hex;
        // When set, loading must raise and Count is not looked at.
        bool Raises;
        Integer Count;
    };
    const TCase Cases[] = {
        {"C huge capacity, no items", &TObjectCollection::LoadEx, "00000000 FFFFFF07 0A000000", false, 0},
        {"B huge capacity", &TObjectCollection::Load16, "0000 FF7F 0A00", false, 0},
        {"A huge count", &TObjectCollection::Load, "FFFFFF07 00000000 0A000000", true, 0},
        {"C huge count", &TObjectCollection::LoadEx, "FFFFFF07 04000000 0A000000 9C4A0000 05000000 CC", true, 0},
        {"A count one more than the bytes", &TObjectCollection::Load, "05000000 05000000 0A000000 01020304", true, 0},
        {"A count exactly the bytes left", &TObjectCollection::Load, "01000000 01000000 0A000000 8C230000 07000000",
         false, 1},
        {"A negative count", &TObjectCollection::Load, "FFFFFFFF 00000000 0A000000", true, 0},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TObjectStream S;
        FillStream(S, HexBytes(C.Hex));
        TObjectCollection Back;
        if (C.Raises) {
            try {
                (Back.*C.Load)(S);
                FAIL() << "loaded " << Back.Count() << " items";
            } catch (const EObjectStream& E) {
                EXPECT_EQ(E.ErrorCode(), -16);
            }
            // The raising rows all use 32-bit layouts, whose frame is three numbers of 4 bytes;
            // stopping at 12 shows that no item was read.
            EXPECT_EQ(S.GetPosition(), 12);  // raised right after the frame
        } else {
            (Back.*C.Load)(S);
            EXPECT_EQ(Back.Count(), C.Count);
        }
        // The capacity rows claim 134217727 and 32767 slots, so this bound shows that the stored
        // figure was not simply allocated.
        EXPECT_LE(Back.Limit(), 4096);
    }
    // three collections nested in layout A, each claiming the largest count: refused at the first
    TObjectStream S;
    FillStream(S, HexBytes("96000000 FFFFFF07 FFFFFF07 0A000000 96000000 FFFFFF07 FFFFFF07 0A000000"
                           "96000000 FFFFFF07 FFFFFF07 0A000000"));
    // The pointer would own the object if the read wrongly succeeded.
    EXPECT_THROW(std::unique_ptr<TStreamableObject>(S.ReadObject()), EObjectStream);
}

TEST_F(Collections, StoredCapacityIsTheOneAtWritingTime) {
    TObjectCollection C(100);
    C.Insert(new TTestItem(1));
    TObjectStream S;
    C.Store(S);
    // Count 1, capacity 100 (hex 64) and delta 10. Loading this layout sizes the array by the
    // count, so the 100 is not restored.
    EXPECT_EQ(StreamBytes(S).left(12), HexBytes("01000000 64000000 0A000000"));
    S.SetPosition(0);
    TObjectCollection Back;
    Back.Load(S);
    EXPECT_EQ(Back.Limit(), 1);

    TObjectCollection None(0);
    TObjectStream E;
    None.Store(E);
    EXPECT_EQ(StreamBytes(E), HexBytes("00000000 00000000 0A000000"));
}

TEST_F(Collections, SixteenBitLayoutRefusesWhatItCannotReadBack) {
    TObjectCollection Many(0);
    // One more than 32767, the largest signed 16-bit number. Nil entries will do, because the
    // count is refused before any item is written.
    Many.SetCount(32768);
    TObjectStream S;
    try {
        Many.Store16(S);
        FAIL() << "32768 items were stored in the 16-bit layout";
    } catch (const EObjectStream& E) {
        EXPECT_EQ(E.ErrorCode(), -14);
        EXPECT_TRUE(E.Message().contains("32768")) << E.Message().toStdString();
    }
    // A refused store must leave no partial frame in the stream.
    EXPECT_EQ(S.GetPosition(), 0);
    Many.DeleteAll();

    // a capacity above the 16-bit range is stored as the largest that reads back
    TObjectCollection Roomy(40000);
    Roomy.Insert(new TTestItem(3));
    TObjectStream R;
    Roomy.Store16(R);
    // 40000 does not fit in 16 bits signed, so 32767 is written, which is FF7F with the low byte
    // first.
    EXPECT_EQ(StreamBytes(R).left(6), HexBytes("0100 FF7F 0A00"));
    R.SetPosition(0);
    TObjectCollection Back;
    Back.Load16(R);
    EXPECT_EQ(Keys(Back), std::vector<Integer>{3});
}

TEST_F(Collections, NestedCollectionsUseTheLayoutOfTheirContainer) {
    TObjectCollection Outer(0);
    auto* Inner = new TObjectCollection(0);
    Inner->Insert(new TTestItem(4));
    Outer.Insert(Inner);
    TObjectStream S;
    Outer.Store16(S);
    // The inner collection's frame also uses 16-bit numbers. Written in the 32-bit form it could
    // not be read back by Load16().
    EXPECT_EQ(StreamBytes(S).toHex(' '), HexBytes("0100 0400 0A00  9600 0100 0400 0A00  8C23 0400").toHex(' '));
    S.SetPosition(0);
    TObjectCollection Back;
    Back.Load16(S);
    EXPECT_EQ(Keys(*Back.At(0)->As<TObjectCollection>()), std::vector<Integer>{4});
}

TEST_F(Collections, FailedLoadFreesWhatWasRead) {
    TObjectStream S;
    // three items announced, the third of an unregistered class
    FillStream(S, HexBytes("03000000 03000000 0A000000  8C230000 01000000  8C230000 02000000  0F270000"));
    std::unique_ptr<TObjectCollection> C(new TObjectCollection());
    EXPECT_THROW(C->Load(S), EObjectStream);
    // The items read before the error stay in the collection and are counted, so its destructor
    // frees them.
    EXPECT_EQ(Keys(*C), (std::vector<Integer>{1, 2}));  // freed with the collection
}

TEST_F(Collections, WritingAnItemThatIsNotStreamableRaises10) {
    TObjectCollection C(0);
    // A nil entry is the simplest item that cannot be streamed.
    C.SetCount(1);
    TObjectStream S;
    try {
        C.Store(S);
        FAIL();
    } catch (const EObjectStream& E) {
        EXPECT_EQ(E.ErrorCode(), -10);
        EXPECT_EQ(E.Message(), "Attempt to write invalid class NIL to stream");
    }
}

}  // namespace
