// The sort button over an owner's sorted collection when the owner gives its items' sort keys
// (OnGetSortKey): each item's key is made once and the keys are compared as bytes. The order must be the
// one the owner's OnCompare gives pairwise, equal keys and refused duplicates included.
#include "objects/SortedCollections.h"
#include "platform/core/Collation.h"
#include "tables/Tab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct TItem : TObject {
    TItem(int AId, String AName, double ANumber) : Id(AId), Name(std::move(AName)), Number(ANumber) {}
    int Id;
    String Name;
    double Number;
};

// The columns: 0 the name ignoring case, 1 the number, 2 the name with case.
int CompareItems(const TItem* X, const TItem* Y, Integer Key) {
    switch (Key) {
    case 0: return AnsiCompareText(X->Name, Y->Name);
    case 1: return (X->Number > Y->Number) - (X->Number < Y->Number);
    default: return AnsiCompareStr(X->Name, Y->Name);
    }
}

// An owner: its items in a collection ordered through its table, sorted again by the sort button.
// With Keys the table also hands out the items' sort keys; NoKeyFor names an item the owner has none for.
struct TOwner {
    explicit TOwner(bool Keys, int NoKeyFor = -1) {
        Data->OnCompare = [](void* A, void* B, Integer Key, Integer& Result) {
            Result = CompareItems(static_cast<TItem*>(A), static_cast<TItem*>(B), Key);
        };
        if (Keys)
            Data->OnGetSortKey = [NoKeyFor](TObject*, void* A, Integer Key, TTabSortKey& K) {
                auto* X = static_cast<TItem*>(A);
                if (X->Id == NoKeyFor) return;
                K.Kind = Key == 1 ? skNumber : Key == 0 ? skText : skTextCase;
                K.Text = X->Name;
                K.Number = X->Number;
            };
        // The owner sorts on every press of the button; a collection filled unsorted sorts as it is
        // switched back to sorted.
        Data->OnCompareKeyChange = [this](TObject*, Integer) {
            if (!Sorting) return;
            if (Items->Unsorted()) Items->SetSorted(true);
            else Items->Sort();
        };
        Items->SetCompare(Data.get());
    }
    ~TOwner() { Items->SetCompare(nullptr); }
    // The items in the given order, unsorted, then the sort button on Key. Without duplicates the
    // collection frees the items it refuses.
    std::vector<int> Sort(const std::vector<TItem*>& Order, Integer Key, bool Duplicates = true) {
        Sorting = false;
        Items->SetSorted(false);
        Items->DeleteAll();
        Items->SetDuplicates(Duplicates);
        for (TItem* I : Order) Items->AtInsert(Items->Count(), I);
        Data->SetCompareKey(Key == 0 ? 1 : 0);
        Sorting = true;
        Data->SortAgain(Key);
        std::vector<int> Ids;
        for (TObject* O : *Items) Ids.push_back(static_cast<TItem*>(O)->Id);
        Items->DeleteAll();
        return Ids;
    }
    std::unique_ptr<TTabData> Data = std::make_unique<TTabData>(nullptr);
    std::unique_ptr<TCompareObjectSortedCollection> Items = std::make_unique<TCompareObjectSortedCollection>();
    bool Sorting = false;
};

// Texts where the collation's levels decide: Polish letters, accents, case, left-out characters
// (hyphen, apostrophe), blanks and digits, empty cells, letters that expand (ß, æ), texts that are
// prefixes of others, and long texts alike in their first sixteen characters. Several tie as keys
// ignoring case but differ as texts.
const char* const Texts[] = {
    "łódź", "Łódź", "lodz", "Lodz", "LODZ", "ćma", "cma", "Ćma", "zebra", "żaba", "źrebię", "Żaba", "co-op",
    "coop", "Co-op", "coop", "", "", " ", " a", "a", "A", "a", "ab", "a b", "a-b", "10", "9", "09", "é", "e",
    "É", "ß", "ss", "SS", "æ", "ae", "Rura stalowa ocynkowana DN15", "Rura stalowa ocynkowana DN20",
    "rura stalowa ocynkowana dn15", "Rura stalowa ocynkowana DN15 ", "Rura stalowa ocynkowana-DN15",
    "Rura stalowa ocynkowana", "Rura stalowa ocynkowan", "naïve", "naive", "Ångström", "angstrom", "x'y",
    "xy", "ŋ", "n", "€", "%", "#1", "a\u00A0b", "Zażółć gęślą jaźń", "zażółć gęślą jaźń", "ZAŻÓŁĆ GĘŚLĄ JAŹŃ",
};

// Numbers in an order where text would differ ("10" before "9"), both zeros and the owner's empty value.
const double Numbers[] = {10, 9, -1, -0.0, 0, 2.5, 1e17, -1e17, -2.5, 100, 9, std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), 0.1, 1e-300};

class TabSort : public ::testing::Test {
protected:
    void SetUp() override {
        int Id = 0;
        for (const char* T : Texts) {
            const double N = Numbers[std::size_t(Id) % std::size(Numbers)];
            All.push_back(std::make_unique<TItem>(Id++, QString::fromUtf8(T), N));
        }
        // Rows of generated names: many alike in their first bytes and many repeated, so that long runs
        // of equal heads and ties meet.
        uint32_t Seed = 1;
        static const char* const Parts[] = {"ka", "Ka", "ła", "Ła", "ść", "że", "Że", "ąb", "ab", "ę-ć", "ec"};
        for (int I = 0; I < 1500; ++I) {
            String S = I % 3 ? QStringLiteral("Rura stalowa ") : String();
            for (int P = 0; P < 1 + I % 5; ++P) {
                Seed = Seed * 1103515245u + 12345u;
                S += QString::fromUtf8(Parts[(Seed >> 16) % std::size(Parts)]);
            }
            All.push_back(std::make_unique<TItem>(Id++, S, double((Seed >> 8) % 50)));
        }
    }
    std::vector<TItem*> Order(uint32_t Shuffle) {
        std::vector<TItem*> R;
        for (auto& I : All) R.push_back(I.get());
        for (std::size_t I = R.size(); I > 1; --I) {
            Shuffle = Shuffle * 1103515245u + 12345u;
            std::swap(R[I - 1], R[(Shuffle >> 4) % I]);
        }
        return R;
    }
    std::vector<std::unique_ptr<TItem>> All;
};

}  // namespace

// The order, the order of equal keys and the refused duplicates are the pairwise ones, for every
// column: text ignoring case, a number, text with case.
TEST_F(TabSort, KeysMadeOnceOrderAsTheOwnersComparisons) {
    for (Integer Key : {0, 1, 2})
        for (bool Duplicates : {true, false})
            for (uint32_t Shuffle : {1u, 2u}) {
                SCOPED_TRACE(testing::Message() << "key " << Key << " duplicates " << Duplicates << " order " << Shuffle);
                // Without duplicates the collection frees the items it refuses: each side sorts copies.
                auto Copies = [&](std::vector<std::unique_ptr<TItem>>& Own) {
                    std::vector<TItem*> R;
                    for (TItem* I : Order(Shuffle)) {
                        Own.push_back(std::make_unique<TItem>(I->Id, I->Name, I->Number));
                        R.push_back(Own.back().get());
                    }
                    return R;
                };
                std::vector<std::unique_ptr<TItem>> OwnKeyed, OwnPairwise;
                const std::vector<TItem*> A = Copies(OwnKeyed), B = Copies(OwnPairwise);
                TOwner Keyed(true), Pairwise(false);
                const std::vector<int> ByKeys = Keyed.Sort(A, Key, Duplicates);
                const std::vector<int> ByComparisons = Pairwise.Sort(B, Key, Duplicates);
                EXPECT_EQ(ByKeys, ByComparisons);
                // The refused items were freed by the collections.
                if (!Duplicates) {
                    EXPECT_LT(ByKeys.size(), A.size());
                    // (Their ids from the originals: the copies may be gone.)
                    const std::vector<TItem*> Ids = Order(Shuffle);
                    for (auto [Own, Kept] : {std::pair{&OwnKeyed, &ByKeys}, std::pair{&OwnPairwise, &ByComparisons}})
                        for (std::size_t I = 0; I < Own->size(); ++I)
                            if (std::find(Kept->begin(), Kept->end(), Ids[I]->Id) == Kept->end()) (void)(*Own)[I].release();
                }
            }
}

// The rules named: equal keys latest inserted first, numbers by value, case only in the case column,
// an item without a key compares pairwise.
TEST_F(TabSort, EqualKeysNumbersAndCase) {
    auto Item = [](int Id, const char* Name, double Number) { return std::make_unique<TItem>(Id, QString::fromUtf8(Name), Number); };
    std::vector<std::unique_ptr<TItem>> Own;
    Own.push_back(Item(0, "Łódź", 10));
    Own.push_back(Item(1, "łódź", 9));
    Own.push_back(Item(2, "lodz", -0.0));
    Own.push_back(Item(3, "", 0));
    Own.push_back(Item(4, "ŁÓDŹ", 100));
    std::vector<TItem*> In;
    for (auto& I : Own) In.push_back(I.get());
    TOwner Keyed(true);
    // Ignoring case the three "łódź" tie: the latest inserted first, after "lodz"; the empty cell first.
    EXPECT_EQ(Keyed.Sort(In, 0), (std::vector<int>{3, 2, 4, 1, 0}));
    // With case: lower case first.
    EXPECT_EQ(Keyed.Sort(In, 2), (std::vector<int>{3, 2, 1, 0, 4}));
    // Numbers by value (9 before 10 before 100); 0 and -0 tie, the latest first.
    EXPECT_EQ(Keyed.Sort(In, 1), (std::vector<int>{3, 2, 1, 0, 4}));
    // An item the owner has no key for: the whole sort compares pairwise, same order.
    TOwner Partly(true, 1);
    EXPECT_EQ(Partly.Sort(In, 0), (std::vector<int>{3, 2, 4, 1, 0}));
}

// The collation key alone: its byte order is the comparison's, for every pair of the texts, ignoring
// case and with case.
TEST_F(TabSort, CollationKeysCompareAsTheTexts) {
    std::vector<String> S;
    for (const char* T : Texts) S.push_back(QString::fromUtf8(T));
    for (std::size_t I = 1500; I < All.size(); I += 7) S.push_back(All[I]->Name);
    for (bool IgnoreCase : {true, false}) {
        std::vector<QByteArray> Keys;
        for (const String& T : S) {
            QByteArray K("prefix");  // appended after what the buffer holds
            AppendAnsiSortKey(T, IgnoreCase, K);
            Keys.push_back(K.mid(6));
        }
        for (std::size_t A = 0; A < S.size(); ++A)
            for (std::size_t B = 0; B < S.size(); ++B) {
                const int Want = IgnoreCase ? AnsiCompareText(S[A], S[B]) : AnsiCompareStr(S[A], S[B]);
                const int Got = Keys[A] < Keys[B] ? -1 : Keys[B] < Keys[A] ? 1 : 0;
                ASSERT_EQ(Got, Want) << S[A].toStdString() << " / " << S[B].toStdString() << " ignoring case " << IgnoreCase;
            }
    }
}
