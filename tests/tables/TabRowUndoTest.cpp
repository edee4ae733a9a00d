// The table's row commands and their undo and redo, as a property: random runs of insert and delete at the
// first, a middle and the last row, paste (also at the end), sort and replace, on a table whose owner
// inserts and deletes rows where it is asked, and on one whose owner keeps its rows sorted through the
// table data (its items in a collection ordered by the table's compare key: a new row goes where its key
// puts it, a written key moves its row, and the owner tells the views). Both, as the drawing editor's
// layer table, insert rows for the user's insertions only (MultiLineType 0x10), not for the view's end. After undoing everything every
// row is as it was before the first step still on the list, after redoing everything as it was after
// the last one.
#include "TableTestSupport.h"

#include "objects/SortedCollections.h"
#include "platform/system/Clipboard.h"
#include "platform/system/MessageBox.h"
#include "tables/Search.h"
#include "tables/TabCommands.h"
#include "tables/TabEdit.h"
#include "tables/TabView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

using namespace TabUndo;

namespace {

constexpr int Widths[] = {6, 3, 2};

String Padded(const String& Cell, int Col) { return Cell.leftJustified(Widths[Col], QLatin1Char(' '), true); }

// An owner's row: its three cells.
struct TItem : TObject {
    QStringList Cells;
    String Line() const { return Cells.join(TabSeparator); }
};

class TabRowUndo : public TTabFormTest {
protected:
    void Start(bool Sorted) {
        MakeFormAndData("Name  |Qty|Un");
        IsSorted = Sorted;
        Data->SetRedoEnabled(true);
        Items = std::make_unique<TCompareObjectSortedCollection>();
        Items->SetDuplicates(true);
        Data->OnCompare = [](void* A, void* B, Integer Key, Integer& Result) {
            const String& X = static_cast<TItem*>(A)->Cells[std::clamp<Integer>(Key, 0, 2)];
            const String& Y = static_cast<TItem*>(B)->Cells[std::clamp<Integer>(Key, 0, 2)];
            Result = X.compare(Y);
        };
        Items->SetCompare(Data);
        Items->SetSorted(Sorted);
        Data->OnGetCount = [this](TObject*, Integer& N) { N = Items->Count(); };
        Data->OnGetLine = [this](TObject*, Integer R, String& S) {
            if (R >= 0 && R < Items->Count()) S = Item(R)->Line();
        };
        Data->OnCheckCell = [this](TObject*, Integer R, Integer C, const String&, const String& Cell, bool& Ok) {
            Ok = true;
            if (R < 0 || R >= Items->Count() || C < 0 || C > 2) return;
            TItem* I = Item(R);
            I->Cells[C] = Padded(Cell, C);
            // A written key moves its row to where the key puts it.
            if (IsSorted && C == Data->CompareKey()) {
                Items->AtDelete(R);
                Items->Insert(I);
                // (DataChanged would end the undo history.)
                Data->RepaintViews();
                // The row follows its item.
                Data->SelectRow(Items->IndexOf(I));
            }
        };
        Data->OnInsRow = [this](TObject*, Integer R, bool& Ok) {
            // As the layer table: rows for the user's insertions only, none for the view's end.
            Ok = AcceptEveryRow || (Data->MultiLineType & 0x10) != 0;
            if (!Ok) return;
            auto* I = new TItem;
            I->Cells = {Padded(String(), 0), Padded(String(), 1), Padded(String(), 2)};
            if (IsSorted) {
                Items->Insert(I);
                // The owner tells where the row went.
                Data->RowInserted(TPoint(0, Items->IndexOf(I)), false);
            } else {
                Items->AtInsert(std::min(R, Items->Count()), I);
            }
        };
        Data->OnDelRow = [this](TObject*, Integer R, bool& Ok) {
            Ok = R >= 0 && R < Items->Count();
            if (Ok) Items->AtFree(R);
        };
        // The sort button: the owner orders its items by the key.
        Data->OnCompareKeyChange = [this](TObject*, Integer) {
            if (Items->Sorted()) Items->Sort();
            else {
                Items->SetSorted(true);
                Items->SetSorted(false);
            }
            Data->RepaintViews();
        };
        W = new TTab(Form);
        W->SetParent(Form);
        W->SetBounds(10, 10, 300, 200);
        W->SetTabData(Data);
        Form->Show();
        Application->ProcessMessages();
        W->SetFocus();
        Application->ProcessMessages();
        SetSearchDialogRunner([](TSearchReplace& E, bool, const String&, TCustomQVField*) {
            E.FindText = QStringLiteral("kg");
            E.ReplaceText = QStringLiteral("m");
            E.ConfirmReplace = false;
            E.FromCaret = false;
            return Integer(mrAll);
        });
    }
    void TearDown() override {
        if (!Form) return;
        SetSearchDialogRunner(nullptr);
        TSearchReplace& E = SearchReplace();
        E.FindHistory.Clear();
        E.ReplaceHistory.Clear();
        E.FindText.clear();
        E.ReplaceText.clear();
        E.ReplaceAll = E.LastWasReplace = false;
        E.ScopeGlobal = E.SearchDown = E.FromCaret = E.ConfirmReplace = true;
        if (Items) Items->SetCompare(nullptr);
        FreeObject(Form);
        Form = nullptr;
        Application->ProcessMessages();
        Items.reset();
        TabClipObjects().clear();
        ResetTestServices();
    }
    TItem* Item(Integer R) const { return static_cast<TItem*>(Items->At(R)); }
    void Fill(int Count) {
        for (int I = 0; I < Count; ++I) {
            auto* It = new TItem;
            It->Cells = {Padded(QStringLiteral("r%1").arg(I, 4, 10, QLatin1Char('0')), 0), Padded(QString::number(I % 7), 1),
                         Padded(I % 3 ? QStringLiteral("kg") : QStringLiteral("m3"), 2)};
            Items->AtInsert(Items->Count(), It);
        }
        Data->DataChanged();
        Application->ProcessMessages();
    }
    std::vector<std::string> Table() const {
        std::vector<std::string> T;
        for (Integer R = 0; R < Items->Count(); ++R) T.push_back(Shown(Item(R)->Line()));
        return T;
    }
    // The rows where two tables differ, for the failure message.
    static std::string Diff(const std::vector<std::string>& A, const std::vector<std::string>& B) {
        std::string D = std::to_string(A.size()) + " rows against " + std::to_string(B.size());
        int Shown = 0;
        for (std::size_t I = 0; I < std::max(A.size(), B.size()) && Shown < 6; ++I) {
            const std::string X = I < A.size() ? A[I] : "-", Y = I < B.size() ? B[I] : "-";
            if (X == Y) continue;
            D += "; row " + std::to_string(I) + ": " + X + " / " + Y;
            ++Shown;
        }
        return D;
    }
    void Send(UINT Msg) {
        SendMessage(W->Handle(), Msg, 0, 0);
        Application->ProcessMessages();
    }
    Integer UndoCount() const { return Data->UndoList()->Count(); }
    Integer RedoCount() const { return Data->RedoList()->Count(); }

    // One command at a row chosen by Where (0 first, 1 middle, 2 last); its name.
    std::string Command(int Kind, int Where, std::mt19937& Rng) {
        const Integer N = Items->Count();
        const Integer Row = Where == 0 ? 0 : Where == 1 ? N / 2 : N - 1;
        const char* const Places[] = {"first", "middle", "last"};
        switch (Kind) {
        case 0:
            W->GoToCell(Row, 1);
            Send(TM_INSERTROW);
            return std::string("insert at the ") + Places[Where];
        case 1:
            W->GoToCell(Row, 1);
            Send(TM_DELETEROW);
            return std::string("delete the ") + Places[Where];
        case 2: {
            // Two rows of two cells; at the last row it adds a row.
            const String Text = QStringLiteral("p%1\t%2\r\nq%1\t%3\r\n").arg(Rng() % 100).arg(Rng() % 10).arg(Rng() % 10);
            Clipboard()->SetAsText(Text);
            // Over the sorted owner's key a paste of several rows would move the rows under it as it
            // goes: that owner gets its other cells (see docs/tables.md).
            W->GoToCell(Row, IsSorted ? 1 : Integer(Rng() % 2));
            Send(WM_PASTE);
            return std::string("paste at the ") + Places[Where];
        }
        case 3:
            Data->SortAgain(Data->CompareKey());
            Application->ProcessMessages();
            return "sort";
        default:
            W->GoToCell(0, 0);
            Send(TM_REPLACE);
            return "replace all";
        }
    }

    // Runs of Steps commands from Seed: after each run, undo all and redo all, checking every row.
    void Property(bool Sorted, uint32_t Seed, int Runs, int Steps) {
        Start(Sorted);
        Fill(200);
        std::mt19937 Rng(Seed);
        for (int Run = 0; Run < Runs; ++Run) {
            Data->ClearUndo();
            Data->ClearRedo();
            // The table before each step that is on the undo list afterwards.
            std::vector<std::vector<std::string>> Before;
            std::vector<std::string> Names;
            for (int S = 0; S < Steps; ++S) {
                const auto Was = Table();
                const Integer Had = UndoCount();
                const TObject* Newest = Had ? Data->UndoList()->At(Had - 1) : nullptr;
                Names.push_back(Command(int(Rng() % 5), int(Rng() % 3), Rng));
                const Integer Has = UndoCount();
                if (Has > Had || (Has > 0 && Data->UndoList()->At(Has - 1) != Newest)) Before.push_back(Was);
                // Steps that fell off the list (or a history that ended) take their tables along.
                while (Integer(Before.size()) > Has) Before.erase(Before.begin());
            }
            std::string Trace;
            for (const std::string& N : Names) Trace += N + "; ";
            SCOPED_TRACE("run " + std::to_string(Run) + ": " + Trace);
            const auto After = Table();
            const Integer Depth = UndoCount();
            ASSERT_EQ(Depth, Integer(Before.size()));
            for (Integer I = Depth - 1; I >= 0; --I) {
                Send(WM_UNDO);
                ASSERT_TRUE(Table() == Before[std::size_t(I)]) << "undo " << Depth - I << " of " << Depth << ": " << Diff(Table(), Before[std::size_t(I)]);
            }
            EXPECT_EQ(UndoCount(), 0);
            ASSERT_EQ(RedoCount(), Depth);
            for (Integer I = 1; I < Depth; ++I) {
                Send(TM_REDO);
                ASSERT_TRUE(Table() == Before[std::size_t(I)]) << "redo " << I << " of " << Depth << ": " << Diff(Table(), Before[std::size_t(I)]);
            }
            if (Depth > 0) Send(TM_REDO);
            ASSERT_TRUE(Table() == After) << "redo all: " << Diff(Table(), After);
        }
    }

    std::unique_ptr<TCompareObjectSortedCollection> Items;
    bool IsSorted = false;
    bool AcceptEveryRow = false;
    TMessageBoxTestSink Boxes;
    TTab* W = nullptr;
};

}  // namespace

// The last row deleted and undone comes back once, and redo deletes it again. The table asked its owner
// for the row twice (the row past the end made current, which asks for a row, then inserted), leaving an
// empty row that redo deleted instead; an owner that gives rows for the user's insertions only (the
// layer table) got no row back at all. Ctrl+Backspace and Alt+Backspace come before the view paints (a
// paint at the end asks an owner that gives every row for one more row at the end).
TEST_F(TabRowUndo, TheLastRowDeletedAndUndoneComesBackOnce) {
    struct TOwner {
        const char* Name;
        bool Sorted, EveryRow;
    } const Owners[] = {{"plain owner", false, false}, {"plain owner giving every row", false, true}, {"sorted owner", true, false}};
    for (const TOwner& O : Owners) {
        SCOPED_TRACE(O.Name);
        Start(O.Sorted);
        AcceptEveryRow = O.EveryRow;
        Fill(200);
        W->GoToCell(199, 1);
        const auto Before = Table();
        SendMessage(W->Handle(), TM_DELETEROW, 0, 0);
        const auto Deleted = Table();
        // (The owner giving every row gives the view a row for typing at the end.)
        ASSERT_EQ(std::count(Deleted.begin(), Deleted.end(), Before.back()), 0);
        ASSERT_EQ(Deleted.size(), O.EveryRow ? 200u : 199u);
        SendMessage(W->Handle(), WM_UNDO, 0, 0);
        EXPECT_TRUE(Table() == Before) << Diff(Table(), Before);
        SendMessage(W->Handle(), TM_REDO, 0, 0);
        EXPECT_TRUE(Table() == Deleted) << Diff(Table(), Deleted);
        TearDown();
        AcceptEveryRow = false;
    }
}

TEST_F(TabRowUndo, EveryRowAfterUndoAllAndRedoAllPlainOwner) { Property(false, 88, 25, 8); }

TEST_F(TabRowUndo, EveryRowAfterUndoAllAndRedoAllSortedOwner) { Property(true, 88, 25, 8); }
