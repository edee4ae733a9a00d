/*
 * Checks the undo list and its items, then an integer vector that grows by a fixed step. Items
 * that count themselves in and out show that the list frees them on Clear and on its own
 * destruction. The base list holds items but cannot run them: its Undo and Redo must raise.
 */
#include "objects/tools/UndoRedo.h"

#include "ToolsTestSupport.h"

namespace {
class TCountedItem : public TCustomUndoItem {
public:
    explicit TCountedItem(int& Alive) : FAlive(Alive) { ++FAlive; }
    ~TCountedItem() override { --FAlive; }

private:
    int& FAlive;
};

class TNamedItem : public TCustomUndoItem {
public:
    void GetUndoCaption(String& S) override { S = QStringLiteral("Grupowanie"); }
};
}  // namespace

TEST(UndoRedo, ListsOwnTheirItemsAndClearWithoutFailing) {
    // Both outlive the block below, because the item left in the list writes to Alive when the
    // list is destroyed.
    TObject Document;
    int Alive = 0;
    {
        TCustomUndoRedo List(&Document);
        EXPECT_EQ(List.Owner, &Document);
        EXPECT_EQ(List.Limit(), 100);
        EXPECT_FALSE(List.CanExecute());
        EXPECT_FALSE(List.DrawingList);
        EXPECT_FALSE(List.Executing);
        List.Insert(new TCountedItem(Alive));
        EXPECT_TRUE(List.CanExecute());
        List.Insert(new TCountedItem(Alive));
        List.Clear();
        EXPECT_EQ(Alive, 0);
        EXPECT_EQ(List.Count(), 0);
        EXPECT_FALSE(List.CanExecute());
        EXPECT_THROW(List.Undo(), EAbstractError);
        EXPECT_THROW(List.Redo(), EAbstractError);

        List.Insert(new TCountedItem(Alive));
        TObjectCollection* AsCollection = &List;
        AsCollection->Clear();  // the list's own Clear, also through the collection
        EXPECT_EQ(Alive, 0);
        List.Insert(new TCountedItem(Alive));
    }
    EXPECT_EQ(Alive, 0);  // freed with the list
}

TEST(UndoRedo, ItemsNameTheirOperation) {
    TCustomUndoItem Plain;
    String Undo, Redo;
    Plain.GetUndoCaption(Undo);
    Plain.GetRedoCaption(Redo);
    EXPECT_QEQ(Undo, "???");
    EXPECT_QEQ(Redo, "???");
    TNamedItem Named;
    // Only the undo caption is overridden, so the redo caption takes its text from it.
    Named.GetRedoCaption(Redo);
    EXPECT_QEQ(Redo, "Grupowanie");
}

TEST(IntVector, GrowsByItsStepAndTestsItsIndex) {
    TIntVector V(2, 3);
    EXPECT_EQ(V.Capacity(), 2);
    V.Add(10);
    V.Add(-20);
    EXPECT_EQ(V.Capacity(), 2);
    V.Add(30);
    EXPECT_EQ(V.Capacity(), 5);
    EXPECT_EQ(V.Count(), 3);
    EXPECT_EQ(V.Get(0), 10);
    EXPECT_EQ(V.Get(1), -20);
    EXPECT_EQ(V.Get(2), 30);
    // 3 lies within the capacity of 5 but not within the count, so the count is the bound.
    for (Integer Bad : {3, -1, 1000}) {
        try {
            V.Get(Bad);
            ADD_FAILURE() << "no error for index " << Bad;
        } catch (const EListError& E) {
            EXPECT_QEQ(E.Message(), "Indeks w TIntVector jest poza zakresem.");
        }
    }
    for (int I = 0; I < 100; ++I) V.Add(I);
    EXPECT_EQ(V.Count(), 103);
    // From 2 in steps of 3, the first capacity to hold 103 is 2 + 34 x 3 = 104.
    EXPECT_EQ(V.Capacity(), 104);
    EXPECT_EQ(V.Get(102), 99);

    TIntVector Empty(0, 0);  // a step below 1 still grows
    Empty.Add(5);
    EXPECT_EQ(Empty.Get(0), 5);
    EXPECT_EQ(Empty.Capacity(), 1);
}
