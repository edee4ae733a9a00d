// The table view's commands on a table whose rows the test keeps: undo and redo of typing, rows, paste,
// clearing, fill and replace; block copy and paste through the clipboard; the fill drag; find, find next
// and replace over the rows.
#include "TableTestSupport.h"

#include "catalog/DMActions.h"
#include "objects/tools/Messages.h"
#include "platform/controls/StdCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/system/Clipboard.h"
#include "platform/system/MessageBox.h"
#include "platform/windows/TestServices.h"
#include "tables/Search.h"
#include "tables/TabCommands.h"
#include "tables/TabEdit.h"
#include "tables/TabView.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

using namespace TabUndo;

namespace {

// An object behind a cell.
struct TTag : TObject {
    explicit TTag(int V) : Value(V) {}
    int Value;
};

constexpr int Widths[] = {6, 3, 2};

// Three columns of widths 6, 3 and 2; the owner stores what its check accepts, inserts and deletes rows,
// and keeps an object per cell of column 0.
class TabCommands : public TTabFormTest {
protected:
    void SetUp() override {
        MakeFormAndData("Name  |Qty|Un");
        Data->SetRedoEnabled(true);
        Data->OnCheckCell = [this](TObject*, Integer R, Integer C, const String&, const String& Cell, bool& Ok) {
            Ok = !Refuse || Cell != *Refuse;
            if (!Ok) return;
            QStringList Cells = Rows[std::size_t(R)].split(TabSeparator);
            if (C < 0 || C >= Cells.size()) return;
            Cells[C] = RightAligned ? Cell.rightJustified(Widths[C], QLatin1Char(' '), true)
                                    : Cell.leftJustified(Widths[C], QLatin1Char(' '), true);
            Rows[std::size_t(R)] = Cells.join(TabSeparator);
        };
        Data->OnInsRow = [this](TObject*, Integer R, bool& Ok) {
            Ok = !NoInsert;
            if (Ok) Rows.insert(Rows.begin() + std::min<std::size_t>(std::size_t(R), Rows.size()), Row("      |   |  "));
        };
        Data->OnDelRow = [this](TObject*, Integer R, bool& Ok) {
            Ok = R >= 0 && R < Integer(Rows.size());
            if (Ok) Rows.erase(Rows.begin() + R);
        };
        for (int I = 0; I < 20; ++I)
            Rows.push_back(QStringLiteral("r%1").arg(I).leftJustified(6) + TabSeparator + QString::number(I % 10).leftJustified(3) +
                           TabSeparator + QStringLiteral("kg"));
        Data->HeaderChanged();
        W = new TTab(Form);
        W->SetParent(Form);
        W->SetBounds(10, 10, 300, 200);
        W->SetTabData(Data);
        Form->Show();
        Application->ProcessMessages();
        W->SetFocus();
        Application->ProcessMessages();
        SetSearchDialogRunner([this](TSearchReplace& E, bool Replace, const String&, TCustomQVField*) {
            ++Dialogs;
            if (Dialog) return Dialog(E, Replace);
            return Integer(mrOk);
        });
    }
    void TearDown() override {
        SetSearchDialogRunner(nullptr);
        TSearchReplace& E = SearchReplace();
        E.FindHistory.Clear();
        E.ReplaceHistory.Clear();
        E.FindText.clear();
        E.ReplaceText.clear();
        E.CaseSensitive = E.WholeWords = E.ScopeSelection = E.ScopeColumn = E.SearchUp = E.FromStart = false;
        E.ReplaceAll = E.LastWasReplace = false;
        E.ScopeGlobal = E.SearchDown = E.FromCaret = E.ConfirmReplace = true;
        FreeObject(Form);
        Application->ProcessMessages();
        TabClipObjects().clear();
        TabClipboardLimit = 0x40000000;
        TabReplaceUndoLimit = TUndoReplace::MaxItems;
        ResetTestServices();
    }
    void Key(WORD K) {
        InputKeyPress(K);
        Application->ProcessMessages();
    }
    void Type(const char* Text) {
        for (const char* P = Text; *P; ++P) InputKeyPress(WORD(toupper(*P)), char32_t(*P));
        Application->ProcessMessages();
    }
    void Send(UINT Msg) {
        SendMessage(W->Handle(), Msg, 0, 0);
        Application->ProcessMessages();
    }
    void Select(Integer Col1, Integer Row1, Integer Col2, Integer Row2) {
        W->GoToCell(Row1, Col1);
        if (Col1 != Col2 || Row1 != Row2) W->SetCurrentCell(TPoint(Col2, Row2), true);
    }
    std::string Cell(Integer Col, Integer R) const {
        return Rows[std::size_t(R)].split(TabSeparator)[Col].trimmed().toStdString();
    }
    std::vector<std::string> Table() const {
        std::vector<std::string> T;
        for (const String& S : Rows) T.push_back(Shown(S));
        return T;
    }
    Integer UndoCount() const { return Data->UndoList()->Count(); }
    Integer RedoCount() const { return Data->RedoList()->Count(); }
    String UndoCaption() const {
        String S;
        static_cast<TCustomUndoItem*>(Data->UndoList()->At(UndoCount() - 1))->GetUndoCaption(S);
        return S;
    }
    TMessageBoxTestSink Boxes;
    TTab* W = nullptr;
    const String* Refuse = nullptr;
    bool NoInsert = false;
    bool RightAligned = false;
    int Dialogs = 0;
    std::function<Integer(TSearchReplace&, bool)> Dialog;
};

}  // namespace

TEST_F(TabCommands, ElevenTypedCellsLeaveTenStepsAndRedoEndsWithANewEdit) {
    for (int I = 0; I < 11; ++I) {
        Type("x");
        Key(VK_RETURN);
    }
    EXPECT_EQ(Cell(0, 10), "x");
    EXPECT_EQ(UndoCount(), 10);
    EXPECT_EQ(UndoCaption(), QStringLiteral("Pisanie tekstu"));
    Send(WM_UNDO);
    EXPECT_EQ(Cell(0, 10), "r10");
    EXPECT_EQ(UndoCount(), 9);
    EXPECT_EQ(RedoCount(), 1);
    Send(TM_REDO);
    EXPECT_EQ(Cell(0, 10), "x");
    EXPECT_EQ(RedoCount(), 0);
    for (int I = 0; I < 10; ++I) Send(WM_UNDO);
    // The first typing fell off the list.
    EXPECT_EQ(Cell(0, 0), "x");
    EXPECT_EQ(Cell(0, 1), "r1");
    EXPECT_EQ(RedoCount(), 10);
    W->GoToCell(5, 1);
    Type("7");
    Key(VK_RETURN);
    EXPECT_EQ(Cell(1, 5), "7");
    EXPECT_EQ(RedoCount(), 0);
    EXPECT_EQ(UndoCount(), 1);
}

TEST_F(TabCommands, ARefusedValueRecordsNoStepAndMarksNothingModified) {
    const String Bad = QStringLiteral("bad");
    Refuse = &Bad;
    Data->Modified = false;
    Type("bad");
    Key(VK_RETURN);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_FALSE(Data->Modified);
    Refuse = nullptr;
}

TEST_F(TabCommands, PastedBlocksFillCellsFromTheCurrentOneAndGrowTheTable) {
    Clipboard()->SetAsText(QStringLiteral("a\tb\r\n"));
    W->GoToCell(2, 1);
    Send(WM_PASTE);
    EXPECT_EQ(Cell(1, 2), "a");
    EXPECT_EQ(Cell(2, 2), "b");
    EXPECT_EQ(Cell(0, 2), "r2");
    EXPECT_EQ(UndoCaption(), QStringLiteral("Wklejenie tekstu"));
    // Two lines at the last row add one row.
    Clipboard()->SetAsText(QStringLiteral("p\r\nq\r\n"));
    W->GoToCell(19, 0);
    Send(WM_PASTE);
    ASSERT_EQ(Rows.size(), 21u);
    EXPECT_EQ(Cell(0, 19), "p");
    EXPECT_EQ(Cell(0, 20), "q");
    // A read-only view pastes nothing.
    const auto Before = Table();
    W->SetReadOnly(true);
    W->GoToCell(0, 0);
    Send(WM_PASTE);
    EXPECT_EQ(Table(), Before);
}

TEST_F(TabCommands, ACopiedBlockIsTabbedTextWithItsObjects) {
    Rows[3] = Row("x     |y  |kg");
    Rows[4] = Row("z     |w  |kg");
    Data->OnGetObject = [](TObject*, Integer R, Integer C, TObject*& O) {
        if (C == 0) O = new TTag(R);
    };
    Select(0, 3, 1, 4);
    Send(WM_COPY);
    EXPECT_EQ(Clipboard()->AsText(), QStringLiteral("x\ty\r\nz\tw\r\n"));
    ASSERT_EQ(TabClipObjects().size(), 2u);
    EXPECT_EQ(TabClipObjects()[1]->Row, 1);
    EXPECT_EQ(static_cast<TTag*>(TabClipObjects()[1]->Obj)->Value, 4);
    // Pasted elsewhere, the objects go to the owner with their cells.
    std::vector<std::pair<int, int>> Put;
    Data->OnPutObject = [&](TObject*, Integer R, Integer, TObject*& O) { Put.push_back({R, static_cast<TTag*>(O)->Value}); };
    W->GoToCell(10, 0);
    Send(WM_PASTE);
    EXPECT_EQ(Cell(0, 11), "z");
    EXPECT_EQ(Put, (std::vector<std::pair<int, int>>{{10, 3}, {11, 4}}));
    // A single cell copies nothing: the editor copies its own text.
    Clipboard()->SetAsText(QStringLiteral("kept"));
    W->GoToCell(0, 0);
    W->CopySelection();
    EXPECT_EQ(Clipboard()->AsText(), QStringLiteral("kept"));
}

TEST_F(TabCommands, EveryCommandIsUndoneExactlyAndRedoneAgain) {
    struct Case {
        const char* Name;
        std::function<void()> Run;
    };
    const Case Cases[] = {
        {"typing", [&] { Type("new"); Key(VK_RETURN); }},
        {"cut", [&] { Select(0, 2, 2, 4); Send(WM_CUT); }},
        {"clear", [&] { Select(1, 0, 2, 1); Send(WM_CLEAR); }},
        {"paste", [&] { Clipboard()->SetAsText(QStringLiteral("a\tb\r\nc\td\r\n")); W->GoToCell(5, 1); Send(WM_PASTE); }},
        {"paste past the end", [&] { Clipboard()->SetAsText(QStringLiteral("a\r\nb\r\nc\r\n")); W->GoToCell(18, 0); Send(WM_PASTE); }},
        {"insert row", [&] { W->GoToCell(3, 0); Send(TM_INSERTROW); }},
        {"delete row", [&] { W->GoToCell(3, 1); Send(TM_DELETEROW); }},
        {"fill", [&] { Select(0, 2, 1, 5); W->FillRowsFrom(2); }},
        {"replace all", [&] {
             Dialog = [](TSearchReplace& E, bool) { E.FindText = "kg"; E.ReplaceText = "m"; E.ConfirmReplace = false;
                                                     E.FromCaret = false; return Integer(mrAll); };
             Send(TM_REPLACE); }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Data->ClearUndo();
        Data->ClearRedo();
        W->GoToCell(0, 0);
        const auto Before = Table();
        C.Run();
        const auto After = Table();
        EXPECT_NE(After, Before);
        EXPECT_EQ(UndoCount(), 1);
        Send(WM_UNDO);
        EXPECT_EQ(Table(), Before);
        EXPECT_EQ(RedoCount(), 1);
        Send(TM_REDO);
        EXPECT_EQ(Table(), After);
        Send(WM_UNDO);
        EXPECT_EQ(Table(), Before);
    }
}

TEST_F(TabCommands, DeletedRowsComeBackWithTheirObjects) {
    std::vector<std::pair<int, int>> Put;
    Data->OnGetObject = [](TObject*, Integer R, Integer C, TObject*& O) {
        if (C == 0) O = new TTag(100 + R);
    };
    Data->OnPutObject = [&](TObject*, Integer R, Integer, TObject*& O) { Put.push_back({R, static_cast<TTag*>(O)->Value}); };
    W->GoToCell(4, 1);
    Send(TM_DELETEROW);
    EXPECT_EQ(Cell(0, 4), "r5");
    EXPECT_EQ(UndoCaption(), QStringLiteral("Usunięcie wiersza"));
    Send(WM_UNDO);
    EXPECT_EQ(Cell(0, 4), "r4");
    EXPECT_EQ(Cell(1, 4), "4");
    EXPECT_EQ(Put, (std::vector<std::pair<int, int>>{{4, 104}}));
    // A refused insertion records nothing (its undo would delete a row of data).
    NoInsert = true;
    const Integer Steps = UndoCount();
    Send(TM_INSERTROW);
    EXPECT_EQ(UndoCount(), Steps);
}

TEST_F(TabCommands, TheFillCopiesTheSourceRowDownOrUpAsOneStep) {
    Rows[2] = Row("src   |9  |m ");
    Select(0, 2, 1, 5);
    W->FillRowsFrom(2);
    for (int R = 3; R <= 5; ++R) {
        EXPECT_EQ(Cell(0, R), "src") << R;
        EXPECT_EQ(Cell(1, R), "9") << R;
        EXPECT_EQ(Cell(2, R), "kg") << R;
    }
    EXPECT_EQ(UndoCount(), 1);
    // Upward from row 2 to row 0.
    Select(0, 2, 0, 0);
    W->SetSelection(TRect(0, 0, 0, 2), TPoint(0, 0));
    W->FillRowsFrom(2);
    EXPECT_EQ(Cell(0, 1), "src");
    EXPECT_EQ(Cell(0, 0), "src");
    // A column whose owner gives no edit text gets the source's own text, not the column before's.
    Data->OnGetCellEditText = [](TObject*, Integer, Integer C, String& S) {
        if (C == 0) S = QStringLiteral("e0");
    };
    W->SetSelection(TRect(0, 10, 1, 12), TPoint(0, 10));
    W->FillRowsFrom(10);
    EXPECT_EQ(Cell(0, 11), "e0");
    EXPECT_EQ(Cell(1, 11), "0");
    Data->OnGetCellEditText = nullptr;
    // A refused text stops the fill with its message; the step undoes what was written.
    const String Bad = QStringLiteral("r15");
    Refuse = &Bad;
    const auto Before = Table();
    W->SetSelection(TRect(0, 15, 0, 17), TPoint(0, 15));
    W->FillRowsFrom(15);
    Refuse = nullptr;
    ASSERT_GE(Boxes.Count(), 1);
    EXPECT_TRUE(Boxes.Last().Text.contains(QStringLiteral("Wiersz: 17 kolumna: 1"))) << Boxes.Last().Text.toStdString();
    EXPECT_EQ(Table(), Before);
}

// The editor's own fill handle: a press there commits the typed text and starts a fill drag from the
// current cell; the drag to another row and the release fill that column, as one step.
TEST_F(TabCommands, DraggingTheEditorsFillHandleFillsFromTheCurrentCell) {
    struct TCase {
        Integer Row, Col, ToRow;
        const char* Typed;
        std::vector<std::string> Column;  // the column's rows 2..6 after the drag
    } const Cases[] = {
        {2, 1, 5, "7", {"7", "7", "7", "7", "6"}},        // downward
        {6, 0, 4, "abc", {"r2", "r3", "abc", "abc", "abc"}},  // upward
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Typed);
        const auto Before = Table();
        W->GoToCell(C.Row, C.Col);
        ASSERT_TRUE(W->Editor());
        Type(C.Typed);
        TTabEdit* E = W->Editor();
        const TPoint Handle = E->ClientToScreen(TPoint(E->Width() - 2, E->Height() - 2));
        const TRect Target = W->CellRect(C.Col, C.ToRow, C.Col, C.ToRow);
        const TPoint To = W->ClientToScreen(TPoint((Target.Left + Target.Right) / 2, (Target.Top + Target.Bottom) / 2));
        InputMouseMove(Handle);
        InputMouseButton(TTestButton::Left, true, Handle);
        Application->ProcessMessages();
        EXPECT_EQ(W->FillRow(), C.Row);
        InputMouseMove(To);
        Application->ProcessMessages();
        InputMouseButton(TTestButton::Left, false, To);
        Application->ProcessMessages();
        EXPECT_EQ(W->FillRow(), -1);
        std::vector<std::string> Column;
        for (Integer R = 2; R <= 6; ++R) Column.push_back(Cell(C.Col, R));
        EXPECT_EQ(Column, C.Column);
        // The typed cell and the fill: two steps, undone back to the table as it was.
        EXPECT_EQ(UndoCount(), 2);
        Send(WM_UNDO);
        Send(WM_UNDO);
        EXPECT_EQ(Table(), Before);
        Data->ClearUndo();
        Data->ClearRedo();
    }
}

// The application's edit shortcuts reach a focused table, from its cell editor and from the view: redo
// (Ctrl+Alt+Backspace) too, which the table's popup menu does not list. A chord nobody takes
// (Shift+Alt+Backspace, Alt+Delete, ...) types and deletes nothing.
TEST_F(TabCommands, TheSharedEditShortcutsReachTheTableAndChordsDeleteNothing) {
    std::unique_ptr<TDM_Actions, TFreeObject> Actions(Create<TDM_Actions>(nullptr));
    auto Chord = [&](WORD K, bool Shift, bool Ctrl, bool Alt) {
        if (Shift) SetKeyDown(VK_SHIFT, true);
        if (Ctrl) SetKeyDown(VK_CONTROL, true);
        if (Alt) SetKeyDown(VK_MENU, true);
        InputKeyPress(K);
        Application->ProcessMessages();
        SetKeyDown(VK_MENU, false);
        SetKeyDown(VK_CONTROL, false);
        SetKeyDown(VK_SHIFT, false);
        Application->ProcessMessages();
    };
    W->GoToCell(0, 1);
    Type("5");
    Key(VK_RETURN);
    ASSERT_EQ(Cell(1, 0), "5");
    ASSERT_TRUE(W->Editor());
    // In the editor: Alt+Backspace undoes, Ctrl+Alt+Backspace redoes.
    Chord(VK_BACK, false, false, true);
    EXPECT_EQ(Cell(1, 0), "0");
    EXPECT_EQ(RedoCount(), 1);
    ASSERT_TRUE(W->Editor());
    Chord(VK_BACK, false, true, true);
    EXPECT_EQ(Cell(1, 0), "5");
    EXPECT_EQ(RedoCount(), 0);
    // Nothing to redo, and chords that are nobody's shortcut: the editor's text stays whole.
    ASSERT_TRUE(W->Editor());
    const TPoint At = W->Editor()->Cell();
    const String Text = W->Editor()->GetText();
    const auto Before = Table();
    const Integer Steps = UndoCount();
    for (const auto& [K, Shift, Ctrl, Alt] : {std::tuple{VK_BACK, true, false, true}, std::tuple{VK_BACK, false, true, true},
                                               std::tuple{VK_DELETE, false, false, true}, std::tuple{VK_DELETE, false, true, false}}) {
        Chord(K, Shift, Ctrl, Alt);
        ASSERT_TRUE(W->Editor()) << K << Shift << Ctrl << Alt;
        EXPECT_EQ(W->Editor()->Cell(), At);
        EXPECT_EQ(W->Editor()->GetText(), Text) << K << Shift << Ctrl << Alt;
    }
    Key(VK_DOWN);
    EXPECT_EQ(Table(), Before);
    EXPECT_EQ(UndoCount(), Steps);
    // From the view itself (a block selected, no editor).
    Select(0, 5, 1, 6);
    ASSERT_EQ(W->Editor(), nullptr);
    Chord(VK_BACK, false, false, true);
    EXPECT_EQ(Cell(1, 0), "0");
    Chord(VK_BACK, false, true, true);
    EXPECT_EQ(Cell(1, 0), "5");
}

TEST_F(TabCommands, ATooLargeSnapshotAsksBeforeTheCut) {
    TabClipboardLimit = 8;
    const auto Before = Table();
    Boxes.QueueAnswer(IDNO);
    Select(0, 0, 2, 2);
    Send(WM_CUT);
    EXPECT_EQ(Table(), Before);
    EXPECT_EQ(Boxes.Last().Text, QStringLiteral("Program nie będzie w stanie cofnąć tej operacji. Czy chcesz ją wykonać?"));
    W->GoToCell(1, 0);
    Type("q");
    Key(VK_RETURN);
    ASSERT_EQ(UndoCount(), 1);
    // Answered yes, the cut still cannot put so much on the clipboard: it says so and clears nothing.
    Boxes.QueueAnswer(IDYES);
    Select(0, 0, 2, 2);
    Send(WM_CUT);
    EXPECT_EQ(Boxes.Last().Text, QStringLiteral("Zaznaczony fragment tabeli jest zbyt duży i nie mieści się w schowku."));
    EXPECT_EQ(Cell(0, 1), "q");
    // Clearing answered yes clears, and empties the list: what came before can no longer be restored.
    Data->ClearUndo();
    W->GoToCell(1, 0);
    Type("q");
    Key(VK_RETURN);
    ASSERT_EQ(UndoCount(), 1);
    Boxes.QueueAnswer(IDYES);
    Select(0, 0, 2, 2);
    Send(WM_CLEAR);
    EXPECT_EQ(Cell(0, 1), "");
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(TabCommands, ThePasteOfThreeLinesAtTheSecondToLastRowAppendsOneRowThatUndoRemoves) {
    const auto Before = Table();
    Clipboard()->SetAsText(QStringLiteral("a\r\nb\r\nc\r\n"));
    W->GoToCell(18, 0);
    Send(WM_PASTE);
    ASSERT_EQ(Rows.size(), 21u);
    Send(WM_UNDO);
    EXPECT_EQ(Table(), Before);
}

// ---- find and replace ----

TEST(SearchMatch, TheEnginesRules) {
    struct Case {
        const char* Pattern;
        bool Case, Words, Up;
        const char* Data;
        Integer Pos;
        Integer Found;
    };
    const Case Cases[] = {
        {"abc", false, true, false, "xabc abc", 0, 5},
        {"abc", false, true, false, "abc-d", 0, -1},
        {"abc", false, true, false, "abc|d", 0, 0},
        {"abc", false, true, false, "abc\xC2\xA6" "d", 0, 0},
        {"ŁÓDŹ", false, false, false, "x łódź", 0, 2},
        {"ŁÓDŹ", true, false, false, "x łódź", 0, -1},
        {"abc", false, true, false, "%Gabc", 0, 2},
        {"bc", false, true, false, "%Gabc", 0, -1},
        {"abc", false, true, false, "d|%Rabc", 0, 4},
        {"a", false, false, true, "aaaa", 4, 2},
        {"a", false, false, true, "aaaa", 1, -1},
        {"", false, false, false, "aaaa", 0, -1},
        {"a", false, false, false, "aaaa", 4, -1},
        // A letter whose upper case is longer moves no position (upper-casing "ß" gives "SS").
        {"stal", false, false, false, "Straße stal", 0, 7},
        {"stal", false, true, true, "ßstal stal", 11, 6},
    };
    for (const Case& C : Cases) {
        const String Pattern = QString::fromUtf8(C.Pattern), Data = QString::fromUtf8(C.Data);
        EXPECT_EQ(MatchText(Pattern, C.Case, C.Words, C.Up, Data, C.Pos), C.Found) << C.Pattern << " in " << C.Data;
        // The prepared matcher of the replace-all runs finds the same downward.
        if (!C.Up) { EXPECT_EQ(TTextMatcher(Pattern, C.Case, C.Words).Match(Data, C.Pos), C.Found) << C.Pattern << " in " << C.Data; }
    }
}

TEST(SearchHistory, TenEntriesNewestFirstWithoutDuplicates) {
    TStringList H;
    for (int I = 0; I < 10; ++I) AddSearchHistory(H, QString::number(I));
    EXPECT_EQ(H.Count(), 10);
    AddSearchHistory(H, QStringLiteral("new"));
    EXPECT_EQ(H.Count(), 10);
    EXPECT_EQ(H.Strings(0), QStringLiteral("new"));
    EXPECT_EQ(H.Strings(9), QStringLiteral("1"));
    AddSearchHistory(H, QStringLiteral("5"));
    EXPECT_EQ(H.Count(), 10);
    EXPECT_EQ(H.Strings(0), QStringLiteral("5"));
    EXPECT_EQ(H.IndexOf(QStringLiteral("new")), 1);
}

TEST_F(TabCommands, FindAndFindNextWalkTheRangeWithoutRecordingSteps) {
    Rows[6] = Row("abc   |abc|kg");
    Rows[9] = Row("xabc  |1  |kg");
    Dialog = [](TSearchReplace& E, bool) {
        E.FindText = QStringLiteral("ABC");
        return Integer(mrOk);
    };
    Send(TM_FIND);
    EXPECT_EQ(W->Current(), TPoint(0, 6));
    Send(TM_FINDNEXT);
    EXPECT_EQ(W->Current(), TPoint(1, 6));
    Send(TM_FINDNEXT);
    EXPECT_EQ(W->Current(), TPoint(0, 9));
    EXPECT_EQ(UndoCount(), 0);
    Send(TM_FINDNEXT);
    EXPECT_EQ(Boxes.Last().Text, QStringLiteral("Szukany ciąg znaków 'ABC' nie został znaleziony."));
    // Only the current column.
    SearchReplace().ScopeColumn = true;
    W->GoToCell(7, 1);
    Send(TM_FINDNEXT);
    EXPECT_EQ(W->Current(), TPoint(1, 7));
    EXPECT_EQ(Boxes.Count(), 2);
    // The selection only.
    SearchReplace().ScopeColumn = false;
    SearchReplace().ScopeSelection = true;
    SearchReplace().FromCaret = false;
    Select(0, 7, 2, 10);
    EXPECT_TRUE(W->FindNext());
    SearchReplace().FindText.clear();
    EXPECT_FALSE(W->FindNext());
    EXPECT_EQ(Boxes.Last().Text, QStringLiteral("Nie wprowadzono ciągu znaków przeznaczonego do szukania."));
}

TEST_F(TabCommands, ReplaceAllIsOneStepAndReplacesTheOccurrenceFound) {
    Rows[1] = Row("Ab ab |ab |kg");
    Dialog = [](TSearchReplace& E, bool) {
        E.FindText = QStringLiteral("ab");
        E.ReplaceText = QStringLiteral("Q");
        E.ConfirmReplace = false;
        E.FromCaret = false;
        return Integer(mrAll);
    };
    const auto Before = Table();
    Send(TM_REPLACE);
    // Case-folded: both occurrences of the first cell, the one in the second.
    EXPECT_EQ(Cell(0, 1), "Q Q");
    EXPECT_EQ(Cell(1, 1), "Q");
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(UndoCaption(), QStringLiteral("Zamiana tekstu"));
    Send(WM_UNDO);
    EXPECT_EQ(Table(), Before);
    // One replacement: the occurrence found from the caret is the one replaced, not the first of the cell.
    Dialog = [](TSearchReplace& E, bool) {
        E.FindText = QStringLiteral("ab");
        E.ReplaceText = QStringLiteral("Q");
        E.ConfirmReplace = false;
        E.FromCaret = true;
        return Integer(mrOk);
    };
    W->GoToCell(1, 0);
    SendMessage(W->Editor()->Handle(), EM_SETSEL, 1, 1);
    Send(TM_REPLACE);
    EXPECT_EQ(Cell(0, 1), "Ab Q");
}

TEST_F(TabCommands, ReplaceFindsItsPlaceInCellsWhoseTextDoesNotStartAtTheLeft) {
    // The owner pads on the left (right-aligned cells): the position found counts the blanks, the cell's
    // trimmed text does not.
    RightAligned = true;
    struct TCase {
        Integer Result;
        bool Up, Confirm;
        const char* Row1;  // " ab ab| ab|kg" after the command
    } Cases[] = {
        {mrAll, false, false, "   Q Q|  Q|kg"},  // the one-pass run downward
        {mrAll, true, false, "   Q Q|  Q|kg"},   // the general run, upward
        {mrAll, false, true, "   Q Q|  Q|kg"},   // the general run, each replacement confirmed
        {mrOk, false, false, "  Q ab| ab|kg"},   // one replacement: the first occurrence
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Result) + (C.Up ? " up" : "") + (C.Confirm ? " confirmed" : ""));
        Rows[1] = Row(" ab ab| ab|kg");
        const auto Before = Table();
        Dialog = [&](TSearchReplace& E, bool) {
            E.FindText = QStringLiteral("ab");
            E.ReplaceText = QStringLiteral("Q");
            E.ConfirmReplace = C.Confirm;
            E.SearchUp = C.Up;
            E.FromCaret = false;
            return C.Result;
        };
        if (C.Confirm) Boxes.SetAnswerer([](const TMessageBoxRequest& B) { return B.Type() == MB_YESNOCANCEL ? IDYES : IDOK; });
        W->GoToCell(1, 0);
        Send(TM_REPLACE);
        Boxes.SetAnswerer(nullptr);
        EXPECT_EQ(Shown(Rows[1]), Shown(Row(C.Row1)));
        ASSERT_EQ(UndoCount(), 1);
        Send(WM_UNDO);
        EXPECT_EQ(Table(), Before);
        Data->ClearUndo();
        Data->ClearRedo();
    }
}

// Replace-all downward reads each row once and writes each changed cell once; the range rules, whole
// words, case and a refused write behave as a run of single replacements does.
TEST_F(TabCommands, ReplaceAllKeepsTheRangeRulesAndStopsAtARefusedCell) {
    struct TCase {
        const char* Find;
        bool WholeWords, CaseSensitive, FromCaret;
        const char* Row3;           // row 3 after the run
        const char* Row2;           // row 2 after the run (before the caret row 3 with FromCaret)
    } Cases[] = {
        {"kg", false, false, false, "tx t  |t  |t ", "r2    |2  |t "},
        {"kg", true, false, false, "kgx t |t  |t ", "r2    |2  |t "},
        {"KG", false, true, false, "kgx kg|kG |kg", "r2    |2  |kg"},
        {"kg", false, false, true, "tx t  |t  |t ", "r2    |2  |kg"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Find + std::string(C.WholeWords ? " words" : "") + (C.FromCaret ? " caret" : ""));
        Rows[3] = Row("kgx kg|kG |kg");
        Rows[2] = Row("r2    |2  |kg");
        const auto Before = Table();
        Dialog = [&](TSearchReplace& E, bool) {
            E.FindText = QString::fromLatin1(C.Find);
            E.ReplaceText = QStringLiteral("t");
            E.WholeWords = C.WholeWords;
            E.CaseSensitive = C.CaseSensitive;
            E.ConfirmReplace = false;
            E.FromCaret = C.FromCaret;
            return Integer(mrAll);
        };
        W->GoToCell(3, 0);
        if (W->Editor()) SendMessage(W->Editor()->Handle(), EM_SETSEL, 0, 0);
        Send(TM_REPLACE);
        EXPECT_EQ(Shown(Rows[3]), Shown(Row(C.Row3)));
        EXPECT_EQ(Shown(Rows[2]), Shown(Row(C.Row2)));
        EXPECT_EQ(Cell(2, 19), C.CaseSensitive ? "kg" : "t");
        EXPECT_EQ(UndoCount(), C.CaseSensitive ? 0 : 1);
        if (!C.CaseSensitive) Send(WM_UNDO);
        EXPECT_EQ(Table(), Before);
        Data->ClearUndo();
        Data->ClearRedo();
    }
    // An owner's own search line (here the row with its name column blanked): found there, the cell
    // read from the row as shown.
    Data->OnGetSearchLine = [this](TObject*, Integer R, String& S) {
        S = Rows[std::size_t(R)];
        S.replace(0, 6, String(6, QLatin1Char(' ')));
    };
    Rows[7] = Row("kg    |kg |kg");
    Dialog = [](TSearchReplace& E, bool) {
        E.FindText = QStringLiteral("kg");
        E.ReplaceText = QStringLiteral("t");
        E.ConfirmReplace = false;
        E.FromCaret = false;
        return Integer(mrAll);
    };
    Send(TM_REPLACE);
    EXPECT_EQ(Shown(Rows[7]), Shown(Row("kg    |t  |t ")));
    Send(WM_UNDO);
    EXPECT_EQ(Shown(Rows[7]), Shown(Row("kg    |kg |kg")));
    Data->OnGetSearchLine = nullptr;
    // A refused cell ends the run with 20084; what was written before is one step.
    Rows[5] = Row("r5    |5  |kgx");
    const String Refused = QStringLiteral("tx");
    Refuse = &Refused;
    Dialog = [](TSearchReplace& E, bool) {
        E.FindText = QStringLiteral("kg");
        E.ReplaceText = QStringLiteral("t");
        E.ConfirmReplace = false;
        E.FromCaret = false;
        return Integer(mrAll);
    };
    const auto Before = Table();
    Send(TM_REPLACE);
    Refuse = nullptr;
    EXPECT_EQ(Cell(2, 4), "t");
    EXPECT_EQ(Cell(2, 5), "kgx");  // refused: the owner kept it
    EXPECT_EQ(Cell(2, 6), "kg");  // not reached
    EXPECT_EQ(Boxes.Last().Text, LoadMessageText(20084, {}));
    EXPECT_EQ(UndoCount(), 1);
    Send(WM_UNDO);
    EXPECT_EQ(Table(), Before);
}

// The run writes each cell from buffers it uses again: an owner that keeps the texts it is handed (the
// new text, its upper case) and hands out texts it keeps (the edit text) keeps each cell's own.
TEST_F(TabCommands, ReplaceAllLeavesTheOwnerEachCellsOwnTexts) {
    std::vector<String> Names, Uppers(20);
    for (Integer R = 0; R < 20; ++R) Names.push_back(QStringLiteral("r%1").arg(R));
    const auto Store = Data->OnCheckCell;
    Data->OnCheckCell = [&, Store](TObject* S, Integer R, Integer C, const String& Up, const String& Cell, bool& Ok) {
        Store(S, R, C, Up, Cell, Ok);
        if (!Ok || C != 0) return;
        Names[std::size_t(R)] = Cell;
        Uppers[std::size_t(R)] = Up;
    };
    Data->OnGetCellEditText = [&](TObject*, Integer R, Integer C, String& T) {
        if (C == 0 && R < Integer(Names.size())) T = Names[std::size_t(R)];
    };
    Dialog = [](TSearchReplace& E, bool) {
        E.FindText = QStringLiteral("R");
        E.ReplaceText = QStringLiteral("żó");
        E.ConfirmReplace = false;
        E.FromCaret = false;
        return Integer(mrAll);
    };
    const auto Before = Table();
    Send(TM_REPLACE);
    for (Integer R = 0; R < 20; ++R) {
        SCOPED_TRACE(R);
        EXPECT_EQ(Names[std::size_t(R)].trimmed(), QStringLiteral("żó%1").arg(R));  // row 0: the editor's padded text
        EXPECT_EQ(Uppers[std::size_t(R)], QStringLiteral("ŻÓ%1").arg(R));
        EXPECT_EQ(Cell(0, R), QStringLiteral("żó%1").arg(R).toStdString());
    }
    Send(WM_UNDO);
    EXPECT_EQ(Table(), Before);
    EXPECT_EQ(Names[19], QStringLiteral("r19"));
}

// The step keeps its texts in one buffer: past its limit it drops the oldest over a long run (the buffer
// given up now and then) and a refused write takes the newest off, every kept text staying exact.
TEST(ReplaceStep, PastItsLimitTheNewestTextsStayExact) {
    TabReplaceUndoLimit = 3;
    TUndoReplace Step;
    Step.Warned = true;  // answered 45005 with yes
    std::vector<std::pair<Integer, String>> Kept;
    for (Integer I = 0; I < 3000; ++I) {
        const String Text = QStringLiteral("cell %1 ").arg(I).repeated(1 + I % 4);
        ASSERT_TRUE(Step.AddCellText(TPoint(I % 3, I), Text));
        Kept.emplace_back(I, Text);
        if (Kept.size() > 3) Kept.erase(Kept.begin());
        if (I % 7 == 0) {
            Step.DropLast();
            Kept.pop_back();
        }
        ASSERT_EQ(Step.Count(), Integer(Kept.size())) << I;
        for (Integer J = 0; J < Step.Count(); ++J) {
            ASSERT_EQ(Step.CellAt(J), TPoint(Kept[std::size_t(J)].first % 3, Kept[std::size_t(J)].first)) << I;
            ASSERT_EQ(Step.TextAt(J), Kept[std::size_t(J)].second) << I;
        }
    }
    TabReplaceUndoLimit = TUndoReplace::MaxItems;
}

TEST_F(TabCommands, AConfirmedReplaceAnsweredNoGoesOnToTheNextMatch) {
    Rows[2] = Row("kg    |   |kg");
    Dialog = [](TSearchReplace& E, bool) {
        E.FindText = QStringLiteral("kg");
        E.ReplaceText = QStringLiteral("t");
        E.ConfirmReplace = true;
        E.FromCaret = false;
        E.ScopeSelection = true;
        return Integer(mrAll);
    };
    Select(0, 2, 2, 3);
    Boxes.QueueAnswer(IDNO);
    Boxes.QueueAnswer(IDYES);
    Boxes.QueueAnswer(IDCANCEL);
    Send(TM_REPLACE);
    EXPECT_EQ(Cell(0, 2), "kg");
    EXPECT_EQ(Cell(2, 2), "t");
    EXPECT_EQ(Cell(2, 3), "kg");  // cancelled there
    EXPECT_EQ(Boxes.Boxes()[0].Text, QStringLiteral("Czy chcesz zamienić znaleziony tekst 'kg' na 't'?"));
}

TEST_F(TabCommands, AReplaceRunInASelectionEndsWhenTheNewTextHoldsTheOldOne) {
    Dialog = [](TSearchReplace& E, bool) {
        E.FindText = QStringLiteral("k");
        E.ReplaceText = QStringLiteral("kk");
        E.ConfirmReplace = false;
        E.FromCaret = false;
        E.ScopeSelection = true;
        return Integer(mrAll);
    };
    Select(2, 2, 2, 4);
    Send(TM_REPLACE);
    EXPECT_EQ(Cell(2, 2), "kk");
    EXPECT_EQ(Cell(2, 4), "kk");
    EXPECT_EQ(Cell(2, 5), "kg");
}

TEST_F(TabCommands, AReplaceRunPastWhatItsStepKeepsAsksAndStopsOrGoesOn) {
    Dialog = [](TSearchReplace& E, bool) {
        E.FindText = QStringLiteral("kg");
        E.ReplaceText = QStringLiteral("t");
        E.ConfirmReplace = false;
        E.FromCaret = false;
        return Integer(mrAll);
    };
    TabReplaceUndoLimit = 2;
    Boxes.QueueAnswer(IDNO);
    Send(TM_REPLACE);
    EXPECT_EQ(Cell(2, 1), "t");
    EXPECT_EQ(Cell(2, 2), "kg");  // stopped there
    EXPECT_TRUE(Boxes.Boxes()[0].Text.startsWith(QStringLiteral("Program nie będzie w stanie w pełni cofnąć zamiany")));
    Send(WM_UNDO);
    EXPECT_EQ(Cell(2, 0), "kg");
    // Answered yes: the run goes on to the end and its step keeps the newest two cells.
    Boxes.QueueAnswer(IDYES);
    Send(TM_REPLACE);
    EXPECT_EQ(Cell(2, 19), "t");
    Send(WM_UNDO);
    EXPECT_EQ(Cell(2, 19), "kg");
    EXPECT_EQ(Cell(2, 18), "kg");
    EXPECT_EQ(Cell(2, 17), "t");
}

TEST_F(TabCommands, TheEditActionsReachTheTableThroughTheViewOrItsEditor) {
    ASSERT_TRUE(W->Editor());
    TTableTarget* Editor = W->Editor();
    EXPECT_EQ(Editor->CellEditorTable(), static_cast<TTableTarget*>(W));
    EXPECT_TRUE(Editor->CanInsertRow());
    // The editor hands the table's commands on.
    Editor->TableCommand(tcInsRow);
    EXPECT_EQ(Rows.size(), 21u);
    EXPECT_EQ(Cell(0, 0), "");
    Select(0, 1, 1, 2);
    TTableTarget* View = W;
    EXPECT_TRUE(View->HasSelection());
    View->TableCommand(tcCopy);
    EXPECT_EQ(Clipboard()->AsText(), QStringLiteral("r0\t0\r\nr1\t1\r\n"));
    View->TableCommand(tcUndo);
    EXPECT_EQ(Rows.size(), 20u);
}
