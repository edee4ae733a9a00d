/*
 * Exercises lookup lists built in code: finding rows, writing and reading them back, filtering by
 * a subset, masking text and notifying clients. Rows go in through Fill, the items collection or
 * ItemsStr, and the checks read them through GetItem and the IndexOf calls. A sub-lookup draws its
 * rows from another lookup, so changes to the source must show through it. TCountingClient
 * receives the notifications and counts them. Expected indexes start at zero and follow the order
 * in which rows were added.
 */
#include "components/LookUps.h"

#include "platform/core/Filer.h"
#include "platform/core/FormResources.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
std::string U(const QString& S) { return S.toStdString(); }

struct TRow {
    const char* Caption;
    const char* Hint;
    const char* IdStr;
    Integer Id;
};

// Rows are appended in list order, so a row's place in the braces is its index. The texts are
// decoded as UTF-8 because many hold Polish letters.
void Fill(TLookUp* L, std::initializer_list<TRow> Rows) {
    for (const TRow& R : Rows) {
        TLookUpItem* I = L->Items()->Add();
        I->SetCaption(QString::fromUtf8(R.Caption));
        I->SetHint(QString::fromUtf8(R.Hint));
        I->SetIdStr(QString::fromUtf8(R.IdStr));
        I->SetId(R.Id);
    }
}

// Counts the reloads a lookup sends to its clients.
class TCountingClient : public TComponent, public TLookUpClient {
public:
    explicit TCountingClient(TComponent* Owner) : TComponent(Owner) {}
    void LookUpItemsChanged(TCustomLookUp*) override { ++Reloads; }
    void LookUpDropped(TCustomLookUp*) override { ++Dropped; }
    int Reloads = 0;
    int Dropped = 0;
};
}  // namespace

TEST(LookUps, FindByCaptionHintIdAndIdStr) {
    auto L = std::make_unique<TLookUp>(nullptr);
    // The rows are chosen to collide: 0 and 2 both start with Z when case is ignored, the IdStr
    // values of 0 and 3 differ in case alone, and row 1 has neither caption nor hint. A wrong
    // match rule therefore gives a different index.
    Fill(L.get(), {{"Zawór kulowy", "", "ZKUL", 5}, {"", "", "E", 6}, {"zasuwa", "Zasuwa klinowa", "ZAS", 7},
                   {"Łącznik", "", "zkul", 9}});
    struct TCase {
        const char* What;
        Integer Got;
        Integer Expected;
    } Cases[] = {
        {"caption ignoring case", L->IndexOfCaption(QStringLiteral("ZAWÓR KULOWY")), 0},
        {"one letter: first caption starting with it", L->IndexOfCaption(QStringLiteral("Z")), 0},
        {"one letter, Polish, other case", L->IndexOfCaption(QStringLiteral("ł")), 3},
        {"one letter no caption starts with", L->IndexOfCaption(QStringLiteral("x")), -1},
        {"hint (stored)", L->IndexOfHint(QStringLiteral("zasuwa klinowa")), 2},
        {"hint falls back to the caption", L->IndexOfHint(QStringLiteral("łącznik")), 3},
        {"IdStr is case-sensitive", L->IndexOfIdStr(QStringLiteral("zkul")), 3},
        {"IdStr", L->IndexOfIdStr(QStringLiteral("ZKUL")), 0},
        {"Id", L->IndexOfId(7), 2},
        {"missing Id", L->IndexOfId(8), -1},
    };
    for (const TCase& C : Cases) EXPECT_EQ(C.Got, C.Expected) << C.What;
    EXPECT_EQ(L->ItemById(9)->GetCaption(), QStringLiteral("Łącznik"));
    // The search goes by Id, not position: a row with index 1 exists, but the Ids are 5, 6, 7 and
    // 9.
    EXPECT_EQ(L->ItemById(1), nullptr);
    EXPECT_EQ(L->FindItemById(6), L->GetItem(1));
}

TEST(LookUps, HintEqualToCaptionIsStoredEmptyAndGlyphExcludesImageIndex) {
    auto L = std::make_unique<TLookUp>(nullptr);
    TLookUpItem* I = L->Items()->Add();
    I->SetCaption(QStringLiteral("Pokój"));
    I->SetHint(QStringLiteral("Pokój"));
    // An empty stored hint stands for "same as the caption", so StoredHint and GetHint differ here
    // on purpose.
    EXPECT_TRUE(I->StoredHint().isEmpty());
    EXPECT_EQ(I->GetHint(), QStringLiteral("Pokój"));
    I->SetImageIndex(5);
    TBitmap B;
    B.SetSize(4, 4);
    // A row has one picture source at a time and the last one set wins: a glyph resets the image
    // index to -1, and a later image index drops the glyph.
    I->SetGlyph(&B);
    EXPECT_EQ(I->GetImageIndex(), -1);
    EXPECT_NE(I->OwnGlyph(), nullptr);
    I->SetImageIndex(3);
    EXPECT_EQ(I->OwnGlyph(), nullptr);
    // No image list: an image index shows no glyph.
    EXPECT_EQ(I->GetGlyph(), nullptr);
}

TEST(LookUps, RowsSurviveTheFormResourceAndAddingInOneUpdateReloadsOnce) {
    auto Owner = std::make_unique<TComponent>(nullptr);
    auto* L = new TLookUp(Owner.get());
    L->SetName(QStringLiteral("LU_Types"));
    TCountingClient Client(nullptr);
    L->AttachControl(&Client);
    // Changes made before the matching EndUpdate reach clients as one reload, however many rows
    // are added.
    L->BeginUpdate();
    for (int I = 0; I < 114; ++I) {
        TLookUpItem* It = L->Items()->Add();
        // Each field follows its own cycle, so mixed-up fields show. For I = 5: hint "Podpowiedź
        // 5", IdStr "T5", Id 15, enabled since 5 % 3 is 2, image index 5 % 7 - 1 = 4. For I = 0
        // the hint is empty and the image index is -1.
        It->SetStored(QStringLiteral("Typ %1").arg(I), I % 2 ? QStringLiteral("Podpowiedź %1").arg(I) : String(),
                      QStringLiteral("T%1").arg(I), I * 3, I % 3 != 0, I % 7 - 1);
    }
    L->EndUpdate();
    EXPECT_EQ(Client.Reloads, 1);
    TBitmap Glyph;
    Glyph.SetSize(3, 2);
    // Row 5 had image index 4; the glyph replaces it, so this row takes the glyph through the
    // round trip.
    L->Items()->GetItem(5)->SetGlyph(&Glyph);

    std::vector<TFormValue> Values;
    {
        TWriter W(Values);
        L->Items()->WriteItems(&W);
    }
    auto Copy = std::make_unique<TLookUp>(nullptr);
    {
        TReader R(Values);
        Copy->Items()->ReadItems(&R);
    }
    // Stops the test on a short copy, since the loop below reads all 114 rows by index.
    ASSERT_EQ(Copy->GetCount(), 114);
    for (int I = 0; I < 114; ++I) {
        auto* A = L->Items()->GetItem(I);
        auto* B = Copy->Items()->GetItem(I);
        EXPECT_EQ(B->GetCaption(), A->GetCaption());
        EXPECT_EQ(B->StoredHint(), A->StoredHint());
        EXPECT_EQ(B->GetIdStr(), A->GetIdStr());
        EXPECT_EQ(B->GetId(), A->GetId());
        EXPECT_EQ(B->GetEnabled(), A->GetEnabled());
        EXPECT_EQ(B->GetImageIndex(), A->GetImageIndex());
        // Compares presence, not pixels; the width check after the loop shows that the picture
        // itself came through.
        EXPECT_EQ(B->OwnGlyph() != nullptr, A->OwnGlyph() != nullptr);
    }
    EXPECT_EQ(Copy->Items()->GetItem(5)->OwnGlyph()->Width(), 3);
    // Client is declared after Owner and so is destroyed first. Without detaching, L would later
    // tell a dead client that it is going away.
    L->DetachControl(&Client);
}

TEST(LookUps, SubLookUpDropsMembersTheSourceDoesNotHold) {
    auto L = std::make_unique<TLookUp>(nullptr);
    Fill(L.get(), {{"A", "", "a", 1}, {"B", "", "b", 3}, {"C", "", "c", 5}});
    auto S = std::make_unique<TSubLookUp>(nullptr);
    S->SetLookUp(L.get());
    TSubSetItems::TBits Bits{};
    // Member N is bit N % 8 of byte N / 8: 3 and 5 fall in byte 0, 200 is bit 0 of byte 25.
    for (int N : {3, 5, 200}) Bits[N / 8] |= uint8_t(1 << (N % 8));
    S->SetSubSet(Bits);
    // Id 200 is no item of the source: the member goes.
    EXPECT_EQ(S->GetCount(), 2);
    EXPECT_EQ(S->GetItem(0)->GetCaption(), QStringLiteral("B"));
    EXPECT_EQ(S->GetItem(1)->GetCaption(), QStringLiteral("C"));
    EXPECT_FALSE(S->ItemsSubSet()->Contains(200));

    // By index: members beyond the source's count go.
    S->SetSubSetType(ss_OrdSubset);
    Bits = {};
    // Members now mean row indexes, not Ids. The source has three rows, so 0 and 2 stay, giving A
    // and C, and 3 goes.
    for (int N : {0, 2, 3}) Bits[N / 8] |= uint8_t(1 << (N % 8));
    S->SetSubSet(Bits);
    EXPECT_EQ(S->GetCount(), 2);
    EXPECT_EQ(S->GetItem(1)->GetCaption(), QStringLiteral("C"));
    // The source changes: the sub-lookup filters again.
    L->Items()->Clear();
    EXPECT_EQ(S->GetCount(), 0);
    // A sub-lookup is never its own source; freeing the source clears the link.
    S->SetLookUp(S.get());
    // Naming itself as source does not keep the earlier link to L; it ends with no source at all.
    EXPECT_EQ(S->LookUp(), nullptr);
    S->SetLookUp(L.get());
    // Freed early on purpose: at scope end S would go first, and the link would never be cleared
    // from the source's side.
    L.reset();
    EXPECT_EQ(S->LookUp(), nullptr);
}

TEST(LookUps, StringsLookUpMasksCaptionAndHint) {
    auto L = std::make_unique<TStringsLookUp>(nullptr);
    EXPECT_EQ(L->DisplayStyle(), dsCaption);
    // The outer spaces matter: the caption keeps them, while IdStr is trimmed.
    L->ItemsStr()->Add(QStringLiteral(" Pokój "));
    L->ItemsStr()->Add(QStringLiteral("Salon"));
    L->SetCaptionMask(QStringLiteral("%S m"));
    L->SetHintMask(QStringLiteral("Długość %S."));
    TCustomLookUpItem* I = L->GetItem(1);
    EXPECT_EQ(U(I->GetCaption()), "Salon m");
    // The hint mask wraps the caption that is already masked, not the raw string: "Salon" becomes
    // "Salon m", then "Długość Salon m."
    EXPECT_EQ(U(I->GetHint()), "Długość Salon m.");
    EXPECT_EQ(I->GetId(), 1);
    // This GetItem may overwrite the values behind I, so row 1 is checked in full first.
    EXPECT_EQ(U(L->GetItem(0)->GetIdStr()), "Pokój");
    L->SetHintMask(String());
    // With no hint mask the hint is the caption. The string's trailing space and the mask's own
    // space make two before the m.
    EXPECT_EQ(U(L->GetItem(0)->GetHint()), " Pokój  m");
}

TEST(LookUps, FreeingALookUpMakesItsClientsDropIt) {
    auto L = std::make_unique<TLookUp>(nullptr);
    TCountingClient A(nullptr), B(nullptr);
    L->AttachControl(&A);
    L->AttachControl(&B);
    // A is attached a second time, yet must be told of the drop just once.
    L->AttachControl(&A);
    L.reset();
    EXPECT_EQ(A.Dropped, 1);
    EXPECT_EQ(B.Dropped, 1);
}

// Shared-item lookups fill one item for every index: a second GetItem overwrites the first one's values.
TEST(LookUps, SharedItemsAreOverwrittenByTheNextGetItem) {
    TStringsLookUp L(nullptr);
    L.ItemsStr()->Add(QStringLiteral("Pokój"));
    L.ItemsStr()->Add(QStringLiteral("Salon"));
    TCustomLookUpItem* First = L.GetItem(0);
    EXPECT_EQ(U(First->GetCaption()), "Pokój");
    TCustomLookUpItem* Second = L.GetItem(1);
    // Both calls return the same object, so a caller must take what it needs from one row before
    // asking for the next.
    EXPECT_EQ(First, Second);
    EXPECT_EQ(U(First->GetCaption()), "Salon");
    // An index past the last row gives null, not the shared item with stale values.
    EXPECT_EQ(L.GetItem(2), nullptr);
}
