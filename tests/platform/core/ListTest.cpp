/*
 * Checks TList and TObjectList by running edits and comparing the whole contents after them. Plain
 * list tests store small integers dressed as pointers, and Values turns a list back into numbers
 * for comparison. TLoggedList records what reaches the Notify hook, and TCounted keeps a count of
 * live objects, so that ownership shows as a number.
 */
#include "platform/core/List.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace {
// The result is only stored and compared, so it must not be dereferenced or put into a list that
// owns its items. P(0) is a null pointer, so it counts as a nil item.
void* P(intptr_t V) { return reinterpret_cast<void*>(V); }

std::vector<intptr_t> Values(const TList& L) {
    std::vector<intptr_t> R;
    for (Integer I = 0; I < L.Count(); ++I) R.push_back(reinterpret_cast<intptr_t>(L[I]));
    return R;
}

// Logs notifications in the order they arrive. The override does not call TList::Notify.
class TLoggedList : public TList {
public:
    std::vector<std::pair<intptr_t, TListNotification>> Log;

protected:
    void Notify(void* Ptr, TListNotification Action) override {
        Log.emplace_back(reinterpret_cast<intptr_t>(Ptr), Action);
    }
};

// Alive is held by reference, so the counter must outlive the objects. Deleting through a TObject
// pointer still reaches this destructor because it overrides a virtual one.
struct TCounted : TObject {
    explicit TCounted(int& Alive) : FAlive(Alive) { ++FAlive; }
    ~TCounted() override { --FAlive; }
    int& FAlive;
};
}  // namespace

TEST(List, IndexErrorsCarryTheClassLibraryMessages) {
    TList L;
    L.Add(P(1));
    L.Add(P(2));
    struct TCase {
        const char* What;
        std::function<void()> Call;
        const char* Message;
    };
    const TCase Cases[] = {
        {"Items(-1)", [&] { L.Items(-1); }, "List index out of bounds (-1)"},
        {"Items(Count)", [&] { L.Items(2); }, "List index out of bounds (2)"},
        {"SetItems", [&] { L.SetItems(5, nullptr); }, "List index out of bounds (5)"},
        {"Insert past Count", [&] { L.Insert(3, P(9)); }, "List index out of bounds (3)"},
        {"Delete(Count)", [&] { L.Delete(2); }, "List index out of bounds (2)"},
        {"Exchange", [&] { L.Exchange(0, 7); }, "List index out of bounds (7)"},
        {"Move to", [&] { L.Move(0, 2); }, "List index out of bounds (2)"},
        {"Move from", [&] { L.Move(-4, 1); }, "List index out of bounds (-4)"},
        {"SetCapacity", [&] { L.SetCapacity(1); }, "List capacity out of bounds (1)"},
        {"SetCount", [&] { L.SetCount(-1); }, "List count out of bounds (-1)"},
    };
    // The cases share one list, so a refused call must leave it at {1, 2}, or the bounds the later
    // cases rely on would shift.
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        try {
            C.Call();
            ADD_FAILURE() << "no error";
        } catch (const EListError& E) {
            EXPECT_EQ(E.Message(), C.Message);
        }
        EXPECT_EQ(Values(L), (std::vector<intptr_t>{1, 2}));
    }

    TList Empty;
    EXPECT_THROW(Empty.First(), EListError);
    try {
        Empty.Last();
    } catch (const EListError& E) {
        EXPECT_EQ(E.Message(), "List index out of bounds (-1)");
    }
}

TEST(List, EditingOperations) {
    TList L;
    EXPECT_EQ(L.Add(P(10)), 0);
    EXPECT_EQ(L.Add(P(20)), 1);
    L.Insert(0, P(5));
    L.Insert(3, P(30));  // at Count appends
    EXPECT_EQ(Values(L), (std::vector<intptr_t>{5, 10, 20, 30}));
    EXPECT_EQ(L.First(), P(5));
    EXPECT_EQ(L.Last(), P(30));
    EXPECT_EQ(L.IndexOf(P(20)), 2);
    EXPECT_EQ(L.IndexOf(P(99)), -1);

    // The target is the index after removal: 5 leaves position 0, the rest close up, and it lands
    // at 3, behind 30.
    L.Move(0, 3);
    EXPECT_EQ(Values(L), (std::vector<intptr_t>{10, 20, 30, 5}));
    L.Move(3, 1);
    EXPECT_EQ(Values(L), (std::vector<intptr_t>{10, 5, 20, 30}));
    L.Exchange(0, 3);
    EXPECT_EQ(Values(L), (std::vector<intptr_t>{30, 5, 20, 10}));

    EXPECT_EQ(L.Remove(P(20)), 2);
    EXPECT_EQ(L.Remove(P(20)), -1);
    EXPECT_EQ(L.Extract(P(30)), P(30));
    EXPECT_EQ(L.Extract(P(30)), nullptr);
    EXPECT_EQ(Values(L), (std::vector<intptr_t>{5, 10}));

    // Growing the count fills with nil. The insert then gives {5, 10, 0, 7, 0, 0}, and Pack drops
    // the nils while keeping the order of the rest.
    L.SetCount(5);
    EXPECT_EQ(Values(L), (std::vector<intptr_t>{5, 10, 0, 0, 0}));
    L.Insert(3, P(7));
    L.Pack();
    EXPECT_EQ(Values(L), (std::vector<intptr_t>{5, 10, 7}));
    L.SetCount(1);
    EXPECT_EQ(Values(L), (std::vector<intptr_t>{5}));

    TList Copy;
    Copy.Add(P(1));
    Copy.Assign(L);
    EXPECT_EQ(Values(Copy), Values(L));
    L.Clear();
    EXPECT_EQ(L.Count(), 0);
    EXPECT_EQ(L.Capacity(), 0);
}

TEST(List, CapacityGrowsInTheClassLibrarySteps) {
    TList L;
    std::vector<Integer> Seen;
    for (int I = 0; I < 120; ++I) {
        L.Add(P(I));
        if (Seen.empty() || Seen.back() != L.Capacity()) Seen.push_back(L.Capacity());
    }
    // The steps are +4 up to 8, +16 up to 76, then a quarter of the capacity rounded down: 76 + 19
    // = 95, 95 + 23 = 118, 118 + 29 = 147.
    EXPECT_EQ(Seen, (std::vector<Integer>{4, 8, 12, 28, 44, 60, 76, 95, 118, 147}));
}

TEST(List, NotificationsFollowAddsAndDeletes) {
    using N = std::pair<intptr_t, TListNotification>;
    TLoggedList L;
    L.Add(P(1));
    L.Add(nullptr);  // nil items are not announced
    L.Insert(0, P(2));
    L.SetItems(1, P(3));
    L.Move(0, 2);
    L.Exchange(0, 1);
    L.Extract(P(2));
    L.Delete(0);  // the nil entry
    L.Add(P(4));
    L.Clear();
    // SetItems reports the old item before the new one, while Move and Exchange report nothing.
    // Before Clear the list is {3, 4}, and the deletions come from the end: 4, then 3.
    EXPECT_EQ(L.Log, (std::vector<N>{{1, lnAdded},
                                     {2, lnAdded},
                                     {1, lnDeleted},
                                     {3, lnAdded},
                                     {2, lnExtracted},
                                     {4, lnAdded},
                                     {4, lnDeleted},
                                     {3, lnDeleted}}));
}

TEST(List, SortIsStableAndSafeWithABadComparer) {
    TList L;
    // Sort by tens only: equal keys keep their order.
    for (intptr_t V : {31, 12, 33, 11, 22, 34, 13}) L.Add(P(V));
    L.Sort([](void* A, void* B) {
        return static_cast<int>(reinterpret_cast<intptr_t>(A) / 10 - reinterpret_cast<intptr_t>(B) / 10);
    });
    EXPECT_EQ(Values(L), (std::vector<intptr_t>{12, 11, 13, 22, 31, 33, 34}));

    // A comparer that answers at random still leaves a permutation of the items.
    TList R;
    for (intptr_t V = 1; V <= 1000; ++V) R.Add(P(V));
    std::mt19937 Gen(7);
    // The fixed seed makes a failing run repeatable. The answers contradict each other, so only
    // the set of items can be checked, not their order.
    R.Sort([&](void*, void*) { return static_cast<int>(Gen() % 3) - 1; });
    std::vector<intptr_t> Got = Values(R);
    std::sort(Got.begin(), Got.end());
    for (intptr_t V = 1; V <= 1000; ++V) ASSERT_EQ(Got[static_cast<size_t>(V - 1)], V);
}

TEST(ObjectList, OwnsWhatItDeletesButNotWhatItExtracts) {
    int Alive = 0;
    auto* Kept = new TCounted(Alive);
    {
        TObjectList L;
        L.Add(new TCounted(Alive));
        L.Add(Kept);
        L.Add(new TCounted(Alive));
        L.Add(new TCounted(Alive));
        EXPECT_EQ(Alive, 4);
        L.Delete(0);
        EXPECT_EQ(Alive, 3);
        EXPECT_EQ(L.Extract(Kept), Kept);
        L.SetItems(0, new TCounted(Alive));  // replaces and frees the old one
        EXPECT_EQ(Alive, 3);
        // Without ownership Remove only unlinks the object, so the test deletes it itself.
        L.SetOwnsObjects(false);
        TObject* Loose = L.Items(1);
        L.Remove(Loose);
        delete Loose;
        // Ownership must be back on before the list goes out of scope, so that its destructor
        // frees the remaining object and only Kept is left.
        L.SetOwnsObjects(true);
        EXPECT_EQ(Alive, 2);
    }
    EXPECT_EQ(Alive, 1);
    delete Kept;
}
