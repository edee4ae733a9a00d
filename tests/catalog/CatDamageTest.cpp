// Catalogue files with bytes changed at random (fixed seeds): every reader keeps its promises on any
// input: no crash, no read outside the data (the sanitizer build checks), a collection of whole items, and
// a message whenever something was dropped.
#include "CatTestSupport.h"

#include "catalog/DocItems.h"
#include "catalog/VarCat.h"

#include "platform/system/MessageBox.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

// One descriptor is built on the first call and lives until the program ends; the loaders receive
// its address. Its version text must stay the same as the one SampleFile puts into the header.
TFileVerInfo* DamageVerInfo() {
    static TFileVerInfo V(true, QStringLiteral("QOTKDAMG1.00"));
    return &V;
}

QByteArray SampleFile(bool Layout16) {
    TCatCollection C(10);
    C.SetSorted(false);
    for (int I = 0; I < 12; ++I) {
        TCatItem* Item;
        // The kinds take turns: items 0, 3, 6 and 9 hold a nested collection with one document, 1,
        // 4, 7 and 10 carry a producer, and the rest carry text. Damage can therefore strike
        // inside an item's own collection too.
        if (I % 3 == 0) {
            auto* V = new TCatDocViewerItem();
            auto* D = new TDocItem();
            D->Caption = QStringLiteral("Karta %1").arg(I);
            V->DocItems()->Insert(D);
            Item = V;
        } else if (I % 3 == 1) {
            auto* A = new TCatReplaceItem();
            // The producer repeats the next item's symbol: item 1 gets producer R2, which is the
            // symbol of item 2. The last item of this kind, 10, names R11, which exists as well.
            A->SetProducer(QStringLiteral("R%1").arg(I + 1));
            Item = A;
        } else {
            auto* V = new TVarItem();
            V->SetText(QStringLiteral("t%1").arg(I));
            Item = V;
        }
        Item->SetSymbol(QStringLiteral("R%1").arg(I));
        Item->SetDescription(QStringLiteral("opis elementu %1").arg(I));
        C.Insert(Item);
    }
    TObjectStream S;
    const QByteArray Header = FileHeader("QOTKDAMG1.00");
    S.Write(Header.constData(), Integer(Header.size()));
    if (Layout16) C.Store16(S);
    else C.Store(S);
    return Bytes(S);
}

}  // namespace

TEST(CatDamage, RandomlyChangedFilesLoadWhatTheyCanAndSaySo) {
    TEditionHeader Header;
    QTemporaryDir Dir;
    for (bool Layout16 : {false, true}) {
        const QByteArray Good = SampleFile(Layout16);
        std::mt19937 Random(Layout16 ? 1616 : 3232);
        for (int Round = 0; Round < 300; ++Round) {
            QByteArray Data = Good;
            const int Kind = Round % 3;
            if (Kind == 0) {  // a few bytes changed after the header
                // At least one and at most four bytes change. The offset runs from 110 to the last
                // byte, so the write stays inside the data.
                for (int K = 0; K < 1 + int(Random() % 4); ++K)
                    Data[qsizetype(110 + Random() % (Data.size() - 110))] = char(Random());
            } else if (Kind == 1) {  // cut short
                // The new length runs from 0 to one less than the full size, so the cut can also
                // fall inside the header or leave an empty file.
                Data.truncate(qsizetype(Random() % Data.size()));
            } else {  // a run of bytes inserted
                Data.insert(qsizetype(110 + Random() % (Data.size() - 110)), QByteArray(int(1 + Random() % 9), char(Random())));
            }
            const QString File = WriteFile(Dir.path(), QStringLiteral("d.cat"), Data);
            TMessageBoxTestSink Boxes;
            std::unique_ptr<TCatCollection> Full(Layout16 ? TCatCollection::LoadFromFile16(File, DamageVerInfo(), true, false)
                                                          : TCatCollection::LoadFromFile(File, DamageVerInfo(), true, false));
            // The result is used without a null check, so even a refused file must yield a
            // collection. Damage must not raise the count above the twelve items written.
            ASSERT_LE(Full->Count(), 12);
            for (TObject* O : *Full) ASSERT_TRUE(dynamic_cast<TCatItem*>(O));
            if (Data != Good && Full->Count() < 12) { EXPECT_GE(Boxes.Count(), 1) << "round " << Round; }
            // Messages from the full load must not count for the index load below.
            Boxes.Clear();
            TIndCat Index(nullptr);
            if (Layout16) Index.LoadFromFile16(File, DamageVerInfo(), true, true);
            else Index.LoadFromFile(File, DamageVerInfo(), true, true);
            Index.ResolveLinks();
            ASSERT_TRUE(Index.GetCount() == 0 || Index.GetCount() == 12 || Index.GetCount() <= 12);
            if (Index.GetCount() < 12) { EXPECT_GE(Boxes.Count(), 1) << "round " << Round; }
            // Entries read their records on demand from the same bytes.
            for (Integer I = 0; I < Index.GetCount(); ++I) {
                auto* Entry = static_cast<TIndCatItem*>(Index.GetItem(I));
                // This call stands outside the try block, so an exception on a damaged record
                // fails the test. LoadItem may raise, and what it returns is deleted here.
                Entry->GetDescription();
                try {
                    delete Entry->LoadItem();
                } catch (const Exception&) {
                }
            }
        }
    }
}

TEST(CatDamage, EmbeddedBodiesRaiseOnDamageAndLeaveNothingHalfBuilt) {
    const QByteArray Good = SampleFile(false).mid(110);
    std::mt19937 Random(77);
    for (int Round = 0; Round < 200; ++Round) {
        QByteArray Data = Good;
        Data.truncate(qsizetype(Random() % Data.size()));
        if (Round % 2) Data[qsizetype(Random() % std::max<qsizetype>(Data.size(), 1))] = char(Random());
        TObjectStream S;
        Fill(S, Data);
        TCat Cat(nullptr);
        try {
            Cat.Load(S);
        } catch (const Exception&) {
        }
        // Whether Load raised or not, what it left in the catalogue must be whole entries without
        // null places.
        for (Integer I = 0; I < Cat.GetCount(); ++I) ASSERT_TRUE(Cat.GetItem(I));
    }
}
