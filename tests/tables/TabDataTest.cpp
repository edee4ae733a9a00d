// The table data source: the row format, hiding columns and the column conversions, header lines,
// events and their defaults, notifications to the views, the format and sort commands, the stored
// format, the undo and redo lists, and the row painter.
#include "TableTestSupport.h"
#include "TestSupport.h"

#include "objects/tools/Settings.h"
#include "platform/core/FormResources.h"
#include "platform/system/MessageBox.h"
#include "platform/system/Registry.h"
#include "tables/Tab.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A table over a list of rows, freed at the end.
class TabData : public ::testing::Test {
protected:
    // Both handlers read Rows at call time, so a test may refill or clear Rows at any moment. The
    // table isn't told of such a change.
    void SetUp() override {
        Data = new TTabData(nullptr);
        Data->OnGetCount = [this](TObject*, Integer& C) { C = Integer(Rows.size()); };
        Data->OnGetLine = [this](TObject*, Integer R, String& S) {
            // A row outside 0..Rows.size()-1 leaves S as the caller passed it.
            if (R >= 0 && R < Integer(Rows.size())) S = Rows[size_t(R)];
        };
    }
    // One test deletes the table itself and sets Data to nullptr, and deleting a null pointer does
    // nothing, so this stays valid there.
    void TearDown() override { delete Data; }
    // Replaces the whole header. The temporary list dies when this returns, so the table must not
    // hold on to the pointer it is given.
    void Header(std::initializer_list<const char*> Lines) {
        auto L = std::make_unique<TStringList>();
        for (const char* T : Lines) L->Add(Row(T));
        Data->SetHeaderLines(L.get());
    }
    // Reads a row the way a view would, through the table's column mask, so the result can be
    // shorter than the entry in Rows.
    std::string Line(Integer R) {
        String S;
        Data->GetLine(R, S);
        return Shown(S);
    }
    TMessageBoxTestSink Boxes;
    TTabData* Data = nullptr;
    // The rows behind the table. Its size is the row count, so clearing it gives a table without
    // rows.
    std::vector<String> Rows;
};

// A header of N one-character columns.
String Columns(Integer N) {
    // Builds N letters with N - 1 separators between them, so Columns(3) holds A, B and C. The
    // letters start again at A after 26 columns, which keeps each cell one character wide.
    String S;
    for (Integer I = 0; I < N; ++I) {
        // The separator goes before each column but the first. One after the last column would add
        // an empty column to the count.
        if (I) S += TabSeparator;
        S += QChar(u'A' + I % 26);
    }
    return S;
}

}  // namespace

// The width is the sum of the cell widths plus one for each separator: "ab|cde|f" gives 2 + 3 + 1
// + 2 = 8. In "a%Gb|c" the first cell counts all four characters, so 4 + 1 + 1 = 6.
TEST_F(TabData, HeaderLineZeroGivesTheColumnCountAndTheWidthWithoutCodes) {
    struct Case {
        const char* Header;
        Integer Cols, Width;
    } Cases[] = {
        {"ab|cde|f", 3, 8},
        {"%Gab|%Rcde|f", 3, 8},    // codes at the start of cells take no width
        {"%%ab|cde", 2, 6},        // the escape is a code too
        {"a%Gb|c", 2, 6},          // a '%' inside a cell is text
        {"% ab|c", 2, 6},          // "% " is no code
        {"abc", 1, 3},
    };
    for (const Case& C : Cases) {
        Header({C.Header});
        EXPECT_EQ(Data->ColCount(), C.Cols) << C.Header;
        EXPECT_EQ(Data->HeaderWidth(), C.Width) << C.Header;
    }
    // No header lines: one column, and a header line of one space.
    Data->HeaderLines()->Clear();
    // An emptied header still counts as one column, so callers never see a column count of zero
    // here.
    EXPECT_EQ(Data->ColCount(), 1);
    String S;
    Data->GetHeaderLine(0, S);
    EXPECT_EQ(S, " ");
}

TEST_F(TabData, HeaderLinePastTheLastGivesTheLast) {
    Header({"ab|c", "xy|z"});
    // Index 1 is the last line itself, while 2 and 5 lie past it. All three must give the same
    // text, and the header count stays 2.
    for (Integer I : {1, 2, 5}) {
        String S;
        Data->GetHeaderLine(I, S);
        EXPECT_EQ(Shown(S), "xy|z") << I;
    }
    EXPECT_EQ(Data->GetHeaderCount(), 2);
}

// Bit n of the mask shows data column n, so 0b101 keeps columns 0 and 2. Cells are found by the
// header's widths: under "ab|cde|f" the row's separators are expected at offsets 2 and 6. A code
// such as "%R" shifts the text by two characters and has to be allowed for, in the row and in the
// header separately.
TEST_F(TabData, HiddenColumnsAreCutOutOfRowsByTheHeaderWidths) {
    struct Case {
        const char* Header;
        const char* Row;
        Int64 Mask;
        const char* Expected;
    } Cases[] = {
        {"ab|cde|f", "12|345|6", AllColumnsMask, "12|345|6"},
        {"ab|cde|f", "12|345|6", 0b101, "12|6"},        // middle column hidden
        {"ab|cde|f", "12|345|6", 0b011, "12|345"},      // last hidden: no trailing separator
        {"ab|cde|f", "12|345|6", 0b110, "345|6"},       // first hidden
        {"ab|cde|f", "12|345|6", 0b100, "6"},
        {"ab|cde|f", "12|345|6", 0b001, "12"},
        // A row cell with a code under a header cell without one keeps the rest aligned.
        {"ab|cde|f", "%R12|345|6", 0b101, "%R12|6"},
        {"ab|cde|f", "%R12|345|6", 0b110, "345|6"},
        {"ab|cde|f", "12|%X345|6", 0b101, "12|6"},
        // A header cell with a code over a row cell without one.
        {"%Gab|cde|f", "12|345|6", 0b110, "345|6"},
        {"%Gab|%Gcde|f", "%R12|345|6", 0b100, "6"},
    };
    for (const Case& C : Cases) {
        Header({C.Header});
        Data->SetColMask(C.Mask);
        String S;
        // Masks the text handed in directly, so neither Rows nor the row events take part.
        Data->ApplyColMask(Row(C.Row), S);
        EXPECT_EQ(Shown(S), C.Expected) << C.Header << " " << C.Row << " " << C.Mask;
        // Back to all columns, so that a mask wrongly refused in the next case can't pass on the
        // one left over from this case.
        Data->SetColMask(AllColumnsMask);
    }
}

// While the first-line-only setting is on, the mask is ignored both for the row text and for the
// conversions. If only one of them ignored it, a view column would name the wrong cell: view
// column 1 is data column 2 under 0b101, but data column 1 once all columns show.
TEST_F(TabData, FirstLineOnlyShowsEveryColumnAndTheConversionsAgree) {
    Header({"ab|cde|f"});
    Rows = {Row("12|345|6")};
    Data->SetColMask(0b101);
    EXPECT_EQ(Line(0), "12|6");
    EXPECT_EQ(Data->ViewToDataCol(1), 2);
    Data->SetFirstLineOnly(true);
    EXPECT_EQ(Line(0), "12|345|6");
    EXPECT_EQ(Data->ColMask(), 0b101);  // the mask is kept for later
    EXPECT_EQ(Data->ViewToDataCol(1), 1);
    EXPECT_EQ(Data->DataToViewCol(2), 2);
}

TEST_F(TabData, ViewAndDataColumnsConvert) {
    Header({"a|b|c|d"});
    Data->SetColMask(0b0101);  // columns 0 and 2 shown
    EXPECT_EQ(Data->ViewToDataCol(0), 0);
    EXPECT_EQ(Data->ViewToDataCol(1), 2);
    // The view column is the number of shown columns before the data column. Below column 2 only
    // column 0 is shown, so the answer is 1.
    EXPECT_EQ(Data->DataToViewCol(2), 1);
    EXPECT_EQ(Data->DataToViewCol(0), 0);
    Data->SetColMask(AllColumnsMask);
    EXPECT_EQ(Data->ViewToDataCol(255), 255);
    // The result is capped at 255, the highest column number, even with no column hidden.
    EXPECT_EQ(Data->ViewToDataCol(256), 255);
    EXPECT_EQ(Data->ViewToDataCol(1000), 255);
}

TEST_F(TabData, ViewColumnNamesTheDataColumnWhoseCellTheRowShowsAlsoPastColumn63) {
    // Every cell holds its own index, so the masked row tells which data column each view column is.
    const Integer N = 70;
    // Header cells are two characters wide because the row cells below are two digits, and the
    // mask cuts rows by the header's widths.
    String H;
    for (Integer I = 0; I < N; ++I) H += (I ? String(TabSeparator) : String()) + QStringLiteral("xx");
    Data->HeaderLines()->Add(H);
    String Full;
    for (Integer I = 0; I < N; ++I) {
        if (I) Full += TabSeparator;
        // Padded to two digits, so column 7 reads "07" and every cell keeps the header's width.
        Full += QStringLiteral("%1").arg(I, 2, 10, QLatin1Char('0'));
    }
    // The masks cover a few low columns, all with a bit except column 0, both ends of the usable
    // bits, and column 0 alone. With 0b1010 the row shows columns 1, 3 and 64 to 69, so view
    // column 2 is data column 64.
    for (Int64 Mask : {Int64(0b1010), Int64(0x7FFFFFFFFFFFFFFELL), Int64(0x4000000000000001LL), Int64(1)}) {
        Data->SetColMask(Mask);
        String S;
        Data->ApplyColMask(Full, S);
        const QStringList Cells = S.split(TabSeparator);
        for (Integer V = 0; V < Cells.size(); ++V) {
            const Integer D = Data->ViewToDataCol(V);
            EXPECT_EQ(Cells[V].toInt(), D) << "mask " << Mask << " view " << V;
            // The conversion back must return the same view column, so the two functions are
            // checked as inverses over the shown columns.
            EXPECT_EQ(Data->DataToViewCol(D), V) << "mask " << Mask << " data " << D;
        }
        // Column 63 never shows under a mask; 64 and above always do.
        EXPECT_FALSE(Cells.contains(QStringLiteral("63")));
        EXPECT_TRUE(Cells.contains(QStringLiteral("64")));
    }
}

// A mask is accepted only if it leaves at least one existing column visible. Otherwise the old
// mask stays, one error box is shown and no format change is reported. With three columns 0b1000
// shows none of them, and bit 63 does not count for any column.
TEST_F(TabData, AMaskHidingEveryColumnIsRefusedWith20094) {
    Header({"ab|cde|f"});
    std::vector<Byte> Changes;
    Data->OnFormatChange = [&](TObject*, bool, Integer, Int64, Byte T) { Changes.push_back(T); };
    struct Case {
        Int64 Mask;
        bool Accepted;
    } Cases[] = {
        {0b100, true},     // the last column alone
        {0b001, true},
        {0, false},
        {0b1000, false},   // a bit past the table's columns
        {Int64(0x8000000000000000ULL), false},
    };
    for (const Case& C : Cases) {
        // Gives each case the same known mask to fall back to. This call can itself report a
        // change, so the records are cleared after it and before the mask under test is set.
        Data->SetColMask(0b011);
        Boxes.Clear();
        Changes.clear();
        Data->SetColMask(C.Mask);
        EXPECT_EQ(Data->ColMask(), C.Accepted ? C.Mask : 0b011) << C.Mask;
        // An assertion that stops the test, because Last() below needs a box to have been
        // recorded.
        ASSERT_EQ(Boxes.Count(), C.Accepted ? 0 : 1) << C.Mask;
        EXPECT_EQ(Changes.size(), C.Accepted ? 1u : 0u);
        if (!C.Accepted) {
            EXPECT_EQ(Boxes.Last().Text, "Tabela musi zawierać przynajmniej jedną kolumnę.");
            EXPECT_EQ(Boxes.Last().Icon(), uint32_t(MB_ICONERROR));
        }
    }
}

TEST_F(TabData, MaskOfNoBitsIsRefusedAtSixtyFourColumnsAndAcceptedAtSixtyFive) {
    // Columns 0..63 all have bits (63 always reads clear); a 65th column has none and always shows.
    Data->HeaderLines()->Add(Columns(64));
    // With 64 columns each one can be hidden, so a mask of zero would leave nothing to show and is
    // refused.
    Data->SetColMask(0);
    EXPECT_EQ(Data->ColMask(), AllColumnsMask);
    EXPECT_EQ(Boxes.Count(), 1);
    // Swaps the header line in place. The table has to count its columns again, or the next mask
    // of zero would still be judged against 64 columns.
    Data->HeaderLines()->SetStrings(0, Columns(65));
    Data->SetColMask(0);
    EXPECT_EQ(Data->ColMask(), 0);
    EXPECT_EQ(Boxes.Count(), 1);
    String S;
    Data->GetHeaderLine(0, S);
    EXPECT_EQ(S, "M");  // column 64: 'A' + 64 % 26
}

// An empty row is drawn as spaces, one for each visible character of the header cells. The codes
// "%G" and "%H" add none, so the widths are 2, 3 and 1. Hiding the middle column drops its blanks
// together with one separator.
TEST_F(TabData, EmptyRowShowsBlankCellsOfTheMaskedHeader) {
    Header({"%Gab|%Hcde|f", "xx|yyy|z"});
    Rows = {String(), Row("12|345|6")};
    EXPECT_EQ(Line(0), "  |   | ");
    Data->SetColMask(0b101);
    EXPECT_EQ(Line(0), "  | ");
    EXPECT_EQ(Line(1), "12|6");
}

// A negative key is stored as 0, and the event fires only when the stored value changes. The calls
// 2, 2, -3, 0 therefore report just 2 and 0. An open editor is closed and its text posted on a
// change.
TEST_F(TabData, CompareKeyIsNeverNegativeAndChangesCommitTheEditors) {
    Header({"a|b"});
    TRecordingView View(Data);
    View.Editing = true;
    std::vector<Integer> Keys;
    Data->OnCompareKeyChange = [&](TObject*, Integer K) { Keys.push_back(K); };
    Data->SetCompareKey(2);
    EXPECT_EQ(View.Calls, (std::vector<std::string>{"close post"}));
    Data->SetCompareKey(2);
    Data->SetCompareKey(-3);
    Data->SetCompareKey(0);
    EXPECT_EQ(Data->CompareKey(), 0);
    EXPECT_EQ(Keys, (std::vector<Integer>{2, 0}));
}

// Without handlers, inserting, deleting and linking a row answer False, while a cell check answers
// True. Text passed by reference comes back unchanged.
TEST_F(TabData, UnassignedEventsGiveTheDefaults) {
    Header({"a|b"});
    EXPECT_FALSE(Data->InsertRow(0));
    EXPECT_FALSE(Data->DeleteRow(0));
    EXPECT_TRUE(Data->CheckCell(0, 0, "X", "x"));
    EXPECT_FALSE(Data->LinkRow(0));
    EXPECT_EQ(Data->GetField(0, 0), nullptr);
    String T = QStringLiteral("kept");
    Data->GetCellEditText(0, 0, T);
    EXPECT_EQ(T, "kept");
    bool Drawn = true;
    EXPECT_FALSE(Data->DoOwnerDrawCell(nullptr, 0, Drawn, 0, TRect(), 4, 0));
    // Handlers start from IsOk True and may refuse.
    std::vector<Integer> Seen;
    // This handler leaves its flag alone and InsertRow still answers True, which shows that the
    // flag is set before the handler is called.
    Data->OnInsRow = [&](TObject*, Integer R, bool&) { Seen.push_back(R); };
    Data->OnDelRow = [&](TObject*, Integer R, bool& Ok) { Seen.push_back(R); Ok = false; };
    EXPECT_TRUE(Data->InsertRow(3));
    EXPECT_FALSE(Data->DeleteRow(4));
    EXPECT_EQ(Seen, (std::vector<Integer>{3, 4}));
}

// Without a handler the search text is the masked row. With one, the handler's text is used as it
// is, and hidden columns stay searchable.
TEST_F(TabData, SearchLineComesFromItsEventWithoutHidingColumns) {
    Header({"a|b|c"});
    Rows = {Row("1|2|3")};
    Data->SetColMask(0b101);
    String S;
    Data->GetSearchLine(0, S);
    EXPECT_EQ(Shown(S), "1|3");
    // The handler appends, and S still holds "1|3" from the call before. The exact result "x|y|z"
    // shows that the text is emptied first.
    Data->OnGetSearchLine = [](TObject*, Integer, String& L) { L += Row("x|y|z"); };
    Data->GetSearchLine(0, S);
    EXPECT_EQ(Shown(S), "x|y|z");
}

// ChangeCell takes a view column, but its events get the data column: under 0b110 view column 0
// becomes 1. The old text is read before the check runs, because the check handler is what stores
// the new one.
TEST_F(TabData, ChangeCellStoresThroughTheCheckAndReportsRealChanges) {
    Header({"ab|cd|ef"});
    Rows = {Row("11|22|33")};
    String Stored = QStringLiteral("old");
    bool Refuse = false;
    std::vector<std::string> Events;
    Data->OnGetCellEditText = [&](TObject*, Integer, Integer, String& T) { T = Stored; };
    // Stands in for a data source that validates and saves in one step. Refusing leaves Stored as
    // it was.
    Data->OnCheckCell = [&](TObject*, Integer R, Integer C, const String& Up, const String& Cell, bool& Ok) {
        Events.push_back("check " + std::to_string(R) + "," + std::to_string(C) + " " + Up.toStdString());
        if (Refuse) Ok = false;
        else Stored = Cell;
    };
    Data->OnChangeCell = [&](TObject*, Integer, Integer C, const String& Old, const String&, const String& New) {
        Events.push_back("change " + std::to_string(C) + " " + Old.toStdString() + "->" + New.toStdString());
    };
    TRecordingView View(Data);
    Data->SetColMask(0b110);  // view column 0 is data column 1
    // Setting the mask already notified the view, so those calls are dropped to leave only what
    // ChangeCell causes.
    View.Calls.clear();
    EXPECT_TRUE(Data->ChangeCell(0, 0, "NEW", "new"));
    EXPECT_EQ(Events, (std::vector<std::string>{"check 0,1 NEW", "change 1 old->new"}));
    // The repaint names the data column and the row: column 1, row 0, to the same cell.
    EXPECT_EQ(View.Calls, (std::vector<std::string>{"invalidate 1,0-1,0 erase"}));
    // Only spaces differ: no change event, but the cell is repainted.
    Events.clear();
    View.Calls.clear();
    // The check still runs and stores " new " with its spaces. The change event stays silent
    // because the texts are equal once the spaces are disregarded.
    EXPECT_TRUE(Data->ChangeCell(0, 0, " NEW ", " new "));
    EXPECT_EQ(Events, (std::vector<std::string>{"check 0,1  NEW "}));
    EXPECT_EQ(View.Calls.size(), 1u);
    // Refused: nothing changes, nothing is repainted.
    Events.clear();
    View.Calls.clear();
    Refuse = true;
    EXPECT_FALSE(Data->ChangeCell(0, 1, "X", "x"));
    EXPECT_EQ(Events, (std::vector<std::string>{"check 0,2 X"}));
    EXPECT_TRUE(View.Calls.empty());
}

// The title is looked up by data column, so under 0b101 view column 1 reads entry 2. A list
// without that entry leaves the default hint.
TEST_F(TabData, HintsComeFromTheChosenTitlesThenTheEvent) {
    Header({"a|b|c"});
    Rows = {Row("1|2|3"), Row("4|5|6")};
    Data->ColHints()->Add("h0");
    Data->ColHints()->Add("h1");
    Data->ColFormatTitles()->Add("f0");
    Data->ColFormatTitles()->Add("f1");
    Data->ColFormatTitles()->Add("f2");
    struct Case {
        TColTitlesSource Source;
        Integer ViewCol;
        const char* Hint;
    } Cases[] = {
        {cts_None, 0, "default"},
        {cts_UseHints, 0, "h0"},
        {cts_UseHints, 1, "default"},  // data column 2 has no hint
        {cts_UseFormatTitles, 1, "f2"},
        {cts_UseSortTitles, 0, "default"},
    };
    Data->SetColMask(0b101);
    for (const Case& C : Cases) {
        Data->HintColTitlesSource = C.Source;
        String H;
        Data->GetHint(0, C.ViewCol, H, QStringLiteral("default"));
        EXPECT_EQ(H.toStdString(), C.Hint);
    }
    Data->HintColTitlesSource = cts_UseFormatTitles;
    std::vector<std::string> Seen;
    // The handler receives the hint already chosen from the titles, so it can keep or replace it.
    Data->OnGetHint = [&](TObject*, Integer R, Integer C, String& H) {
        Seen.push_back(std::to_string(R) + "," + std::to_string(C) + " " + H.toStdString());
    };
    String H;
    // Row 9 of two rows is reported as row 1, the last one. With no rows the same limit gives row
    // -1, as the next call shows.
    Data->GetHint(9, 1, H, "d");
    Rows.clear();
    Data->GetHint(0, 0, H, "d");
    EXPECT_EQ(Seen, (std::vector<std::string>{"1,2 f2", "-1,0 f0"}));
}

// Without rows no event fires. Otherwise the row is limited to the last one, so rows 2 and 7 of a
// two-row table both arrive as 1, and the column is converted from view to data.
TEST_F(TabData, CellEnterNeedsRowsAndClampsTheRow) {
    Header({"a|b|c"});
    std::vector<std::pair<Integer, Integer>> Seen;
    Data->OnCellEnter = [&](TObject*, Integer R, Integer C) { Seen.emplace_back(R, C); };
    Data->DoCellEnter(0, 0);
    Rows = {Row("1|2|3"), Row("4|5|6")};
    Data->SetColMask(0b110);
    Data->DoCellEnter(1, 0);
    Data->DoCellEnter(2, 1);
    Data->DoCellEnter(7, 0);
    EXPECT_EQ(Seen, (std::vector<std::pair<Integer, Integer>>{{1, 1}, {1, 2}, {1, 1}}));
}

TEST_F(TabData, HelpHandsTheTrimmedEditorTextToTheEventAndPutsItsAnswerBack) {
    // A minimal editor that holds its text in memory. EditorObject is what the help event gets as
    // its sender.
    struct TEditor : TTabCellEditor {
        TObject Obj;
        String Text = QStringLiteral("  abc ");
        TObject* EditorObject() override { return &Obj; }
        String EditorText() const override { return Text; }
        void SetEditorText(const String& T, TSetTextMode) override { Text = T; }
    } Editor;
    TSetTextMode Mode = stmReplace;
    bool ShowDefault = false;
    // Without an editor the default help shows.
    Data->DoHelp(nullptr, 0, 0, "x", "help", Mode, ShowDefault);
    EXPECT_TRUE(ShowDefault);
    // A negative row or column does nothing.
    ShowDefault = false;
    // ShowDefault staying False tells this apart from the call above, where the default help was
    // asked for.
    Data->DoHelp(nullptr, -1, 0, "x", "help", Mode, ShowDefault);
    EXPECT_FALSE(ShowDefault);
    TObject* Sender = nullptr;
    Data->OnHelp = [&](TObject* S, Integer, Integer, String& Cell, TSetTextMode&, const String& Def, bool&) {
        Sender = S;
        EXPECT_EQ(Cell, "abc");
        EXPECT_EQ(Def, "help");
        Cell = QStringLiteral("chosen");
    };
    // The cell argument is empty, yet the handler sees "abc": with an editor, the text comes from
    // the editor.
    Data->DoHelp(&Editor, 0, 0, "", "help", Mode, ShowDefault);
    EXPECT_EQ(Sender, &Editor.Obj);
    EXPECT_EQ(Editor.Text, "chosen");
}

// Each call on the table must reach the ordinary view once and in order, while a view marked as a
// grid records none of them. SelectRow(-1) leaves no entry, so a negative row isn't passed on.
TEST_F(TabData, ViewsHearOfChangesAndGridsAreSkipped) {
    Header({"a|b"});
    TRecordingView A(Data), Grid(Data);
    Grid.Grid = true;
    A.Editing = true;
    Data->HeaderLines()->Add(Row("x|y"));
    Data->RepaintViews();
    Data->RowCountChanged();
    Data->CloseEditors(true);
    Data->RowInserted(TPoint(1, 2), true);
    Data->RowDeleted(TPoint(0, 3), false);
    Data->CollapseSelections();
    Data->SelectRow(-1);
    Data->SelectRow(0);
    Data->InvalidateCells(0, 0, 255, TabAllRows, false);
    EXPECT_EQ(A.Calls, (std::vector<std::string>{"header", "repaint", "rowcount", "close post", "inserted 1,2 edit",
                                                 "deleted 0,3", "collapse", "select 0",
                                                 "invalidate 0,0-255,2147483647"}));
    EXPECT_TRUE(Grid.Calls.empty());
    // Freeing the table data detaches every view.
    delete Data;
    // Cleared so that TearDown doesn't free the table a second time.
    Data = nullptr;
    EXPECT_EQ(A.Data, nullptr);
    EXPECT_EQ(Grid.Data, nullptr);
    EXPECT_EQ(A.Calls.back(), "dropped");
}

// Attaching the same view twice lists it once. Freeing the view's component removes the view from
// the list, but the view object itself still belongs to the test, which deletes it afterwards.
TEST_F(TabData, AViewComponentFreedLeavesTheViews) {
    struct TComponentView : TRecordingView {
        TComponent* C = new TComponent(nullptr);
        TComponent* ViewComponent() override { return C; }
    };
    auto* V = new TComponentView;
    Data->AttachView(V);
    Data->AttachView(V);
    ASSERT_EQ(Data->Views().size(), 1u);
    FreeObject(V->C);
    EXPECT_TRUE(Data->Views().empty());
    delete V;
}

// The order of preference is focus, then an editor with focus, then an open editor, then the
// highest view that is large enough, with the leftmost winning a tie. The sizes are strict limits:
// 80 pixels wide fails and 81 passes.
TEST_F(TabData, ActiveViewIsTheFocusedThenTheEditingThenTheTopmostLargeEnough) {
    Header({"a|b", "c|d"});
    TRecordingView A(Data), B(Data), C(Data);
    // No focus, no editor: the higher one; a view exactly ten characters wide does not count.
    A.Screen = TRect(0, 100, 400, 300);
    B.Screen = TRect(0, 50, 400, 300);
    C.Screen = TRect(0, 10, 80, 300);
    EXPECT_EQ(Data->GetActiveTab(), &B);
    C.Screen = TRect(0, 10, 81, 300);
    EXPECT_EQ(Data->GetActiveTab(), &C);
    // Too low: (2 header lines + 2) rows of 16 pixels is not enough, one more pixel is.
    C.Screen = TRect(0, 10, 400, 10 + 64);
    EXPECT_EQ(Data->GetActiveTab(), &B);
    C.Screen = TRect(0, 10, 400, 10 + 65);
    EXPECT_EQ(Data->GetActiveTab(), &C);
    // Equal tops: the leftmost.
    B.Screen = TRect(5, 10, 400, 300);
    EXPECT_EQ(Data->GetActiveTab(), &C);
    B.Screen = TRect(-5, 10, 400, 300);
    EXPECT_EQ(Data->GetActiveTab(), &B);
    // A lies lowest of the three, so it can win only because editing outranks position. The steps
    // below raise C and then B in the same way.
    A.Editing = true;
    EXPECT_EQ(Data->GetActiveTab(), &A);
    C.EditorHasFocus = true;
    EXPECT_EQ(Data->GetActiveTab(), &C);
    B.Focused = true;
    EXPECT_EQ(Data->GetActiveTab(), &B);
    // None large enough: the first.
    for (TRecordingView* V : {&A, &B, &C}) {
        V->Focused = V->EditorHasFocus = V->Editing = false;
        V->Screen = TRect(0, 0, 5, 5);
    }
    EXPECT_EQ(Data->GetActiveTab(), &A);
}

// Each event carries all three settings as they stand, with a number for the one that changed: 1
// for the row mask, 2 for the column mask, 3 for first line only. Setting the row mask to 5 again
// reports nothing.
TEST_F(TabData, RowMaskAndFirstLineOnlyReportTheirChangeAndRebuildTheHeader) {
    Header({"a|b"});
    TRecordingView View(Data);
    View.Editing = true;
    std::vector<std::string> Changes;
    Data->OnFormatChange = [&](TObject*, bool F, Integer R, Int64 C, Byte T) {
        Changes.push_back(std::to_string(T) + " " + (F ? "T" : "F") + " " + std::to_string(R) + " " + std::to_string(C));
    };
    Data->SetRowMask(5);
    Data->SetRowMask(5);
    Data->SetFirstLineOnly(true);
    Data->SetColMask(1);
    EXPECT_EQ(Changes, (std::vector<std::string>{"1 F 5 9223372036854775807", "3 T 5 9223372036854775807", "2 T 5 1"}));
    EXPECT_EQ(View.Calls, (std::vector<std::string>{"header", "close post", "header", "data"}));
}

// An assigned handler edits the settings by reference and takes the place of the dialog. Without
// one, the dialog function gets a request filled from the current settings, and returning true
// applies what it left there.
TEST_F(TabData, FormatCommandAppliesTheHandlersOrTheDialogsChoice) {
    Header({"a|b|c"});
    Data->OnFormatEdit = [](TObject*, bool& F, Integer& R, Int64& C) {
        F = true;
        R = 3;
        C = 0b011;
    };
    Data->EditFormat();
    EXPECT_TRUE(Data->FirstLineOnly());
    EXPECT_EQ(Data->RowMask(), 3);
    EXPECT_EQ(Data->ColMask(), 0b011);

    Data->OnFormatEdit = nullptr;
    Data->SetTabTitle(QStringLiteral("Warstwy"));
    Data->FormatColTitlesSource = cts_UseFormatTitles;
    Data->ColFormatTitles()->Add("A");
    TTabFormatRequest Seen;
    SetTabFormatDialog([&](TCustomTabData*, TTabFormatRequest& R) {
        // Copied before the edits below, so that Seen holds what the table offered and not the
        // answer.
        Seen = R;
        R.ColMask = 0b100;
        R.FirstLineOnly = false;
        return true;
    });
    Data->EditFormat();
    EXPECT_EQ(Seen.Caption, "Warstwy - Formatowanie");
    // The list is filled up with blanks to one title for each of the three columns, so positions
    // still match the column bits.
    EXPECT_EQ(Seen.Titles, (QStringList{"A", "", ""}));
    EXPECT_EQ(Seen.ColMask, 0b011);
    EXPECT_FALSE(Data->FirstLineOnly());
    EXPECT_EQ(Data->ColMask(), 0b100);

    // Sort: only the non-blank titles; a blank table title gives the bare caption.
    Data->SetTabTitle(QStringLiteral("  "));
    Data->SortColTitlesSource = cts_UseSortTitles;
    Data->ColSortTitles()->Add("s0");
    Data->ColSortTitles()->Add(" ");
    Data->ColSortTitles()->Add("s2");
    SetTabFormatDialog([&](TCustomTabData*, TTabFormatRequest& R) {
        Seen = R;
        R.CompareKey = 2;
        return true;
    });
    Data->EditCompareKey();
    // The dialog function outlives this test, and its lambda refers to the local Seen, so it has
    // to be removed before the test ends.
    SetTabFormatDialog(nullptr);
    EXPECT_TRUE(Seen.SortMode);
    EXPECT_EQ(Seen.Caption, "  Sortowanie");
    EXPECT_EQ(Seen.Titles, (QStringList{"s0", "s2"}));
    EXPECT_EQ(Data->CompareKey(), 2);
}

// Each stored value is judged alone: a column mask that is missing, unreadable or unusable is
// skipped, and the compare key and first-line setting still load. The mask is stored as text, in
// hexadecimal with "0x" or in decimal.
TEST_F(TabData, StoredFormatIsAppliedValueByValue) {
    // The test folder has to be set before the stores are created, so that they work on the
    // temporary folder.
    SetRegistryFolder(TestTempFolder() + QStringLiteral("/registry"));
    CreateSettingsStores();
    Header({"a|b|c"});
    const String Key = QStringLiteral("TabFormat\\Test");
    struct Case {
        const char* ColMask;  // nullptr: not stored
        Int64 Expected;
    } Cases[] = {
        {"0x5", 0b101},
        {"6", 0b110},
        {"abc", AllColumnsMask},  // unreadable: ignored
        {"0", AllColumnsMask},    // hides everything: ignored without a box
        {nullptr, AllColumnsMask},
    };
    for (const Case& C : Cases) {
        // Removes what the case before stored. Otherwise the last case, which stores no mask,
        // would find the old one.
        GetSettingsStore(1)->EraseSection(Key);
        // Resets the table as well, so that the values checked below can come only from
        // LoadFormat.
        Data->SetColMask(AllColumnsMask);
        Data->SetCompareKey(0);
        Data->SetFirstLineOnly(false);
        WriteSettingInt(2, Key, QStringLiteral("CompareKey"), 1);
        WriteSettingBool(true, Key, QStringLiteral("FirstLineOnly"), 1);
        if (C.ColMask) WriteSettingString(QString::fromLatin1(C.ColMask), Key, QStringLiteral("ColMask"), 1);
        Boxes.Clear();
        Data->LoadFormat(QStringLiteral("Test"), 1);
        EXPECT_EQ(Data->ColMask(), C.Expected) << (C.ColMask ? C.ColMask : "none");
        EXPECT_EQ(Data->CompareKey(), 2);
        EXPECT_TRUE(Data->FirstLineOnly());
        EXPECT_EQ(Data->RowMask(), TabAllRows);  // missing: kept
        EXPECT_EQ(Boxes.Count(), 0);
    }
    // Undone in the reverse order of the setup, stores first and folder last.
    FreeSettingsStores();
    SetRegistryFolder(QString());
}

TEST_F(TabData, ReadFromAResourceCountsItsColumnsOnceLoaded) {
    ReadComponentFromText(QStringLiteral("object TD_Test: TTabData\n"
                                         "  HeaderLines.Strings = (\n"
                                         "    'Nazwa'#166'%GOpis'#166'X')\n"
                                         "  ColMask = 5\n"
                                         "  RowMask = 3\n"
                                         "  TabTitle = 'Warstwy'\n"
                                         "  FormatEnabled = True\n"
                                         "  RedoEnabled = True\n"
                                         "end\n"),
                          Data);
    EXPECT_EQ(Data->ColCount(), 3);
    // The mask 5 hides the middle column, so the width below is 5 for "Nazwa", 1 for the separator
    // and 1 for "X", in total 7. The column count still includes the hidden one.
    EXPECT_EQ(Data->ColMask(), 5);
    EXPECT_EQ(Data->HeaderWidth(), 7);
    EXPECT_EQ(Data->RowMask(), 3);
    EXPECT_TRUE(Data->FormatEnabled);
    EXPECT_TRUE(Data->UndoEnabled());
    EXPECT_TRUE(Data->RedoEnabled());
    EXPECT_EQ(Data->TabTitle(), "Warstwy");
}

// Printing gives 0x400, and disabled and code D share the flag 4, so printing with code D gives
// 0x404. The header, selected, screen and code G bits add nothing.
TEST(CellCodes, StyleFlagsAndCharacterSets) {
    struct Case {
        Word Style;
        Integer Flags;
    } Cases[] = {{0, 0}, {pfPrinting, 0x400}, {pfDisabled, 4}, {pfCodeD, 4}, {pfPrinting | pfCodeD | pfHeader, 0x404},
                 {pfSelected | pfCodeG | pfScreen, 0}};
    for (const Case& C : Cases) EXPECT_EQ(CellStyleToDrawFlags(C.Style), C.Flags) << C.Style;
    // Indexed by the digit of the code, so '3' gives 161 and '7' gives 238.
    const Byte Sets[] = {0, 1, 2, 161, 162, 186, 204, 238, 255, 0};
    for (int D = 0; D <= 9; ++D) EXPECT_EQ(CellCodeCharset(QChar(u'0' + D)), Sets[D]);
    EXPECT_EQ(CellCode(Row("%Rab")), QLatin1Char('R'));
    EXPECT_EQ(CellCode(Row("% ab")), QLatin1Char(' '));
    // A lone '%' has no character after it to read, so it counts as no code, which is reported as
    // a space.
    EXPECT_EQ(CellCode(Row("%")), QLatin1Char(' '));
    // Position 3 is the start of the second cell, just past the separator, and "%%" there takes
    // two characters.
    EXPECT_EQ(CellCodeLength(Row("ab|%%x"), 3), 2);
}

// The upper case OnCheckCell gets is QString::toUpper's, also for the letters the table does not hold
// (longer upper cases, characters past Latin Extended-B), and a reused buffer shared elsewhere is left alone.
TEST(CellCodes, CellUpperCaseIsQtsUpperCase) {
    for (char16_t C = 0; C < 0x400; ++C) {
        // The character sits between two letters so that a longer upper case shows up too: "ß"
        // becomes "SS" and must push the Z along without overwriting it.
        const String S = QStringLiteral("a") + QChar(C) + QStringLiteral("Z");
        ASSERT_EQ(CellUpperCase(S), S.toUpper()) << int(C);
    }
    // The last literal is split before the "c" because a hexadecimal escape takes in every hex
    // digit that follows, and "c" is one.
    for (const char* Text : {"", "ABC 12", "żółw łódź", "Straße", "ǆungla ŉ", "άλφα a", "ab\xF0\x9F\x98\x80" "c"}) {
        const String S = QString::fromUtf8(Text);
        EXPECT_EQ(CellUpperCase(S), S.toUpper()) << Text;
    }
    const String Same = QString::fromLatin1("ABC 12");
    // Text that is already upper case comes back on the same buffer, with no copy made.
    EXPECT_TRUE(CellUpperCase(Same).isSharedWith(Same));
    // Out shares its buffer with Kept at this point, so writing into it in place would change Kept
    // as well.
    String Kept = QStringLiteral("kept"), Out = Kept;
    CellUpperCase(QStringLiteral("żaba"), Out);
    EXPECT_EQ(Out, QStringLiteral("ŻABA"));
    EXPECT_EQ(Kept, QStringLiteral("kept"));
}
