// The undo and redo lists of the table views as data, and the row painter on a bitmap.
#include "TableTestSupport.h"

#include "platform/system/MessageBox.h"
#include "tables/Tab.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace TabUndo;

namespace {

// A step that writes Text into a cell store when executed; its opposite writes the value it finds.
struct TCellStep : TUndoItem {
    // Log and Cell point into the fixture and are not owned, so a step must not run after the
    // fixture's members are gone.
    std::vector<String>* Log;
    String* Cell;
    String Text;
    bool Fail = false;
    TCellStep(std::vector<String>* L, String* C, String T) : Log(L), Cell(C), Text(std::move(T)) {}
    // The opposite copies the cell's present text when it is made, so it has to be created before
    // Execute overwrites that text. Made afterwards, it would write back the value the step itself
    // had just put there.
    TUndoItem* CreateOpposite(TTabView*) override { return new TCellStep(Log, Cell, *Cell); }
    void Execute(TTabView*) override {
        // The throw comes before both writes, so a failed step leaves neither a changed cell nor a
        // log entry.
        if (Fail) throw Exception(QStringLiteral("step failed"));
        *Cell = Text;
        Log->push_back(Text);
    }
};

// Fixture with a two-column table and a recording view on it. The steps of a test share one Log
// and one Cell: the log gives the order of execution, the cell the state it led to.
class TabUndo : public ::testing::Test {
protected:
    void SetUp() override {
        Data = std::make_unique<TTabData>(nullptr);
        Data->HeaderLines()->Add(Row("ab|cd"));
        View = std::make_unique<TRecordingView>(Data.get());
    }
    void TearDown() override {
        // The view was built on the table's raw pointer, so it goes first. Left to the
        // destructors, Cell and Log would end before the table, while steps in its lists still
        // pointed at them.
        View.reset();
        Data.reset();
    }
    // Makes a new step on the heap; the tests hand it to a list and never delete it themselves.
    TCellStep* Step(const char* Text) { return new TCellStep(&Log, &Cell, QString::fromLatin1(Text)); }
    TMessageBoxTestSink Boxes;
    std::unique_ptr<TTabData> Data;
    std::unique_ptr<TRecordingView> View;
    std::vector<String> Log;
    String Cell;
};

}  // namespace

TEST_F(TabUndo, ListsExistAsTheirDefaultsSayAndLentListsAreNeverFreed) {
    EXPECT_TRUE(Data->UndoEnabled());
    EXPECT_FALSE(Data->RedoEnabled());
    EXPECT_EQ(Data->UndoList()->TableData, Data.get());
    Data->SetRedoEnabled(true);
    ASSERT_TRUE(Data->RedoList());
    Data->SetRedoEnabled(false);
    EXPECT_EQ(Data->RedoList(), nullptr);
    // A drawing's list lent to the table is dropped, not freed, and records no table steps.
    TObject Drawing;
    // The unique_ptr stays the owner throughout. If the table freed the lent list as it does
    // without it, the list would be deleted twice.
    auto Lent = std::make_unique<TTabUndo>(nullptr);
    Lent->Owner = &Drawing;
    Lent->DrawingList = true;
    Data->SetUndoList(Lent.get());
    // True means that the operation may go ahead, not that a step was stored: the count stays 0.
    EXPECT_TRUE(Lent->AddUndo(Step("a")));
    EXPECT_EQ(Lent->Count(), 0);
    // Insert puts the step in directly, without the check by which AddUndo left the table's step
    // out of a drawing's list.
    Lent->Insert(Step("drawing"));
    Data->DataChanged();
    Data->SetColMask(1);
    EXPECT_EQ(Lent->Count(), 1);  // not the table's to clear
    Data->SetUndoEnabled(false);
    EXPECT_EQ(Data->UndoList(), nullptr);
    EXPECT_EQ(Lent->Count(), 1);
    // Enabling undo again must give the table a list of its own, not bring back the lent one.
    Data->SetUndoEnabled(true);
    EXPECT_NE(Data->UndoList(), Lent.get());
}

TEST_F(TabUndo, ElevenStepsLeaveTheNewestTen) {
    TTabUndo* U = Data->UndoList();
    // Steps "0" to "9" fill the list to its limit of ten without pushing any out.
    for (int I = 0; I < 10; ++I) EXPECT_TRUE(U->AddUndo(Step(std::to_string(I).c_str())));
    EXPECT_EQ(U->Count(), 10);
    EXPECT_EQ(static_cast<TCellStep*>(U->At(0))->Text, "0");
    // The eleventh step pushes out "0", so index 0 now holds "1" and index 9 holds "10": the
    // oldest step is at the front, the newest at the end.
    U->AddUndo(Step("10"));
    EXPECT_EQ(U->Count(), 10);
    EXPECT_EQ(static_cast<TCellStep*>(U->At(0))->Text, "1");
    EXPECT_EQ(static_cast<TCellStep*>(U->At(9))->Text, "10");
}

TEST_F(TabUndo, AStepThatCannotBeUndoneAsksFirstAndEmptiesTheList) {
    TTabUndo* U = Data->UndoList();
    U->AddUndo(Step("a"));
    // IDYES has to come last. The refusals must leave "a" in the list, giving a count of 1 twice,
    // and only the consent empties it.
    for (int Answer : {IDNO, IDCANCEL, IDYES}) {
        TCellStep* S = Step("big");
        S->Valid = false;
        Boxes.QueueAnswer(Answer);
        // The result tells the caller whether to carry out the operation. Even after a yes the
        // step itself is not stored, hence the count of 0 below.
        EXPECT_EQ(U->AddUndo(S), Answer == IDYES) << Answer;
        EXPECT_EQ(U->Count(), Answer == IDYES ? 0 : 1);
    }
    // Three boxes for four AddUndo calls: the ordinary step "a" was recorded without a question.
    ASSERT_EQ(Boxes.Count(), 3);
    EXPECT_EQ(Boxes.Last().Text, "Program nie będzie w stanie cofnąć tej operacji. Czy chcesz ją wykonać?");
    EXPECT_EQ(Boxes.Last().Type(), uint32_t(MB_YESNOCANCEL));
}

TEST_F(TabUndo, UndoPutsTheOppositeOnTheRedoListAndANewStepEmptiesIt) {
    Data->SetRedoEnabled(true);
    TTabUndo* U = Data->UndoList();
    TTabUndo* R = Data->RedoList();
    // The cell holds the state after the edit and the step holds the text from before it. Undo
    // therefore writes "before" and leaves an opposite with "typed" for the redo list.
    Cell = QStringLiteral("typed");
    U->AddUndo(Step("before"));
    View->Editing = true;
    U->Undo();
    EXPECT_EQ(Cell, "before");
    EXPECT_EQ(U->Count(), 0);
    ASSERT_EQ(R->Count(), 1);
    EXPECT_EQ(View->Calls, (std::vector<std::string>{"close"}));
    // Redo works the same way in the other direction: it writes "typed" and puts a step with
    // "before" back on the undo list, which the next Undo uses.
    R->Redo();
    EXPECT_EQ(Cell, "typed");
    EXPECT_EQ(R->Count(), 0);
    EXPECT_EQ(U->Count(), 1);
    U->Undo();
    EXPECT_EQ(R->Count(), 1);
    // A redo step describes a state that followed the old one. After a new edit it would overwrite
    // newer text, so recording the edit drops it.
    U->AddUndo(Step("new edit"));
    EXPECT_EQ(R->Count(), 0);
    // Without a redo list undo is one-way; with no step it does nothing.
    Data->SetRedoEnabled(false);
    U->Undo();
    EXPECT_EQ(U->Count(), 0);
    U->Undo();
    // Five undo and redo calls but four entries: the last Undo found an empty list and ran
    // nothing.
    EXPECT_EQ(Log, (std::vector<String>{"before", "typed", "before", "new edit"}));
}

TEST_F(TabUndo, StepsRecordedWhileAStepRunsAreDropped) {
    Data->SetRedoEnabled(true);
    // CreateOpposite is inherited and makes a plain TCellStep, so the step that lands on the redo
    // list does not record anything when it runs.
    struct TRecording : TCellStep {
        using TCellStep::TCellStep;
        TTabUndo* List = nullptr;
        void Execute(TTabView* V) override {
            TCellStep::Execute(V);
            // The list is in the middle of Undo here. If this step were kept, undoing would put a
            // new step in place of the one just used and the list would never run out.
            List->AddUndo(new TCellStep(Log, Cell, "replayed"));
        }
    };
    auto* S = new TRecording(&Log, &Cell, "x");
    S->List = Data->UndoList();
    Data->UndoList()->AddUndo(S);
    Data->UndoList()->Undo();
    EXPECT_EQ(Data->UndoList()->Count(), 0);
    EXPECT_EQ(Data->RedoList()->Count(), 1);
    EXPECT_FALSE(Data->UndoList()->Executing);
}

TEST_F(TabUndo, AFailingStepIsReportedAndOnlyItIsDropped) {
    Data->SetRedoEnabled(true);
    Data->RedoList()->Insert(Step("r"));
    Data->UndoList()->AddUndo(Step("a"));
    TCellStep* S = Step("b");
    S->Fail = true;
    Data->UndoList()->AddUndo(S);
    // The two AddUndo calls emptied the redo list, so a step is put in again. It is the one
    // counted below; a count of 2 would mean that the failed step had left its opposite behind.
    Data->RedoList()->Insert(Step("r"));
    EXPECT_NO_THROW(Data->UndoList()->Undo());
    // The failure is said; the older step and the redo list are kept.
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_TRUE(Boxes.Last().Text.contains(QStringLiteral("step failed")));
    EXPECT_EQ(Data->UndoList()->Count(), 1);
    EXPECT_EQ(Data->RedoList()->Count(), 1);
    EXPECT_FALSE(Data->UndoList()->Executing);
    EXPECT_FALSE(Data->RedoList()->Executing);
    // The failure must not block the list: the older step still runs, and since "b" threw before
    // logging, "a" is the only entry.
    Data->UndoList()->Undo();
    EXPECT_EQ(Log, (std::vector<String>{"a"}));
}

TEST_F(TabUndo, AStepThatChangesTheWholeTableRunsToItsEnd) {
    // Rows changed wholesale while the step runs clear the lists; the running step still finishes.
    Data->SetRedoEnabled(true);
    struct TReload : TCellStep {
        using TCellStep::TCellStep;
        TCustomTabData* Table = nullptr;
        void Execute(TTabView* V) override {
            // DataChanged clears the lists while this step is running, and the next line still
            // uses the step's own members. The step must therefore outlive the clearing, or
            // Execute would go on in a freed object.
            Table->DataChanged();
            TCellStep::Execute(V);
        }
    };
    Data->UndoList()->AddUndo(Step("older"));
    auto* S = new TReload(&Log, &Cell, "reloaded");
    S->Table = Data.get();
    Data->UndoList()->AddUndo(S);
    Data->UndoList()->Undo();
    EXPECT_EQ(Log, (std::vector<String>{"reloaded"}));
    EXPECT_EQ(Data->UndoList()->Count(), 0);
    // The step's opposite is on the redo list at the end although the lists were cleared during
    // the run, so the reload itself can be redone.
    EXPECT_EQ(Data->RedoList()->Count(), 1);
}

TEST_F(TabUndo, FormatChangesClearTheUndoListAndDataChangesBoth) {
    Data->SetRedoEnabled(true);
    auto Fill = [&] {
        // The undo step goes in first because AddUndo empties the redo list. In the other order
        // "r" would be lost; this way each Fill leaves exactly one redo step, even when one was
        // there before.
        Data->UndoList()->AddUndo(Step("u"));
        Data->RedoList()->Insert(Step("r"));
    };
    Fill();
    Data->SetRowMask(1);
    EXPECT_EQ(Data->UndoList()->Count(), 0);
    EXPECT_EQ(Data->RedoList()->Count(), 1);
    Fill();
    Data->DataChanged();
    EXPECT_EQ(Data->UndoList()->Count(), 0);
    EXPECT_EQ(Data->RedoList()->Count(), 0);
}

// ---- painting ----

namespace {

// Fixture that paints a row of Rows on a bitmap. With characters 10 pixels wide, a cell of n
// characters takes (n + 1) * 10 pixels, so two-character columns start at 0, 30, 60 and 90; the
// pixel positions in the tests follow from this.
class TabPaint : public ::testing::Test {
protected:
    void SetUp() override {
        Data = std::make_unique<TTabData>(nullptr);
        // Both events read Rows when they are called, so a test may fill it after SetUp.
        Data->OnGetCount = [this](TObject*, Integer& C) { C = Integer(Rows.size()); };
        Data->OnGetLine = [this](TObject*, Integer R, String& S) { S = Rows.at(size_t(R)); };
        // The row takes only the upper 20 pixels. The spare height lets tests read the bottom
        // line, which falls at y = 20, just under the row.
        Bitmap.SetSize(400, 40);
        Bitmap.Canvas()->Brush()->SetColor(clWhite);
        Bitmap.Canvas()->FillRect(TRect(0, 0, 400, 40));
        Info.CharWidth = 10;
        Info.TextHeight = 12;
        Info.Color = clWhite;
    }
    struct Cell {
        Integer Col;
        TRect Rect;
        Word Style;
        bool operator==(const Cell&) const = default;
    };
    // Paints row 0 and gives the cells the owner-draw event saw.
    std::vector<Cell> Paint(Word Flags, bool OwnerDraws = false) {
        std::vector<Cell> Cells;
        // The handler refers to the local Cells and OwnerDraws, so it is valid only during this
        // call; the next Paint replaces it before painting.
        Data->OnOwnerDrawCell = [&](TObject*, TCanvas*, Integer, Integer Col, Integer, TRect R, Word Style, bool&,
                                    bool& Default) {
            Cells.push_back({Col, R, Style});
            Default = !OwnerDraws;
        };
        Data->PaintRow(0, Bitmap.Canvas(), Flags, TRect(0, 0, 400, 20), Info);
        return Cells;
    }
    std::unique_ptr<TTabData> Data;
    std::vector<String> Rows;
    TBitmap Bitmap;
    TCellPaintInfo Info;
};

}  // namespace

TEST_F(TabPaint, CellsAreAsWideAsTheirCharactersPlusTheSeparatorsColumn) {
    Data->HeaderLines()->Add(Row("abcd|ef|g#xh"));
    Rows = {Row("%Rwxyz|%Gqr|#a#b")};
    for (Word Flags : {Word(pfScreen), Word(pfPrinting)}) {
        const std::vector<Cell> Cells = Paint(Flags);
        ASSERT_EQ(Cells.size(), 3u) << Flags;
        // Four characters after the code: five cells. "#a#b": two symbols in two cells, plus one.
        EXPECT_EQ(Cells[0].Rect, TRect(0, 0, 50, 20));
        // Two characters after the code make three cells of 10 pixels, from 50 to 80: the code
        // takes no width and neighbouring cells touch without a gap.
        EXPECT_EQ(Cells[1].Rect, TRect(50, 0, 80, 20));
        EXPECT_EQ(Cells[2].Rect, TRect(80, 0, 110, 20));
        EXPECT_EQ(Cells[2].Col, 2);
    }
    // The code G marks its own cell only on screen.
    const std::vector<Cell> Screen = Paint(pfScreen);
    EXPECT_EQ(Screen[0].Style & pfCodeG, 0);
    EXPECT_EQ(Screen[1].Style & pfCodeG, pfCodeG);
    EXPECT_EQ(Screen[2].Style & pfCodeG, 0);
    // The last code met in the row must not stay in Info, or it would carry over into whatever is
    // painted with it next.
    EXPECT_EQ(Info.Code, QLatin1Char(' '));
}

TEST_F(TabPaint, HiddenColumnsNameTheirDataColumnsAndCodeDMarksItsCell) {
    Data->HeaderLines()->Add(Row("ab|cd|ef"));
    Rows = {Row("11|%D22|33")};
    // Bit n of the mask shows column n. With bit 0 clear, two cells are painted, and they report
    // data columns 1 and 2 rather than their places on the screen.
    Data->SetColMask(0b110);
    const std::vector<Cell> Cells = Paint(pfScreen);
    ASSERT_EQ(Cells.size(), 2u);
    EXPECT_EQ(Cells[0].Col, 1);
    EXPECT_EQ(Cells[0].Style & pfCodeD, pfCodeD);
    EXPECT_EQ(Cells[1].Col, 2);
    EXPECT_EQ(Cells[1].Style & pfCodeD, 0);
}

TEST_F(TabPaint, CodeColoursTheCellOnScreenButNotOnPaper) {
    Data->HeaderLines()->Add(Row("ab|cd|ef|gh"));
    // The texts are blanks, so a pixel in the middle of a cell shows its background and not a
    // letter.
    Rows = {Row("%H  |%E  |%-  |  ")};
    Paint(pfScreen);
    TCanvas* C = Bitmap.Canvas();
    EXPECT_EQ(ColorToRGB(C->Pixels(15, 10)), TColor(RGB(255, 255, 0)));  // H: yellow
    EXPECT_EQ(ColorToRGB(C->Pixels(45, 10)), ColorToRGB(clRed));          // E: red
    EXPECT_EQ(ColorToRGB(C->Pixels(105, 10)), ColorToRGB(clWhite));      // plain: the row colour
    // Not applicable: the hatch, so both of its colours appear in the cell.
    std::set<TColor> Hatch;
    // The scan keeps two pixels away from the cell's edges at 60 and 90, so a border cannot pass
    // for one of the hatch's colours.
    for (int X = 62; X < 88; ++X)
        for (int Y = 2; Y < 18; ++Y) Hatch.insert(ColorToRGB(C->Pixels(X, Y)));
    EXPECT_GE(Hatch.size(), 2u);
    // Printing: no colours.
    Paint(pfPrinting);
    // The bitmap was not cleared after the screen pass, so white here means that printing painted
    // over the yellow.
    EXPECT_EQ(ColorToRGB(C->Pixels(15, 10)), ColorToRGB(clWhite));
    EXPECT_EQ(ColorToRGB(C->Pixels(0, 10)), ColorToRGB(clBlack));         // but draws every border black
}

TEST_F(TabPaint, SelectedCellsOfALargerSelectionGetTheTint) {
    Data->HeaderLines()->Add(Row("ab|cd|ef"));
    Rows = {Row("  |  |  ")};
    TRecordingView View(Data.get());
    View.Selection.Shown = true;
    // Both corners are included: columns 1 to 2 of row 0, two cells.
    View.Selection.Cells = TRect(1, 0, 2, 0);
    Info.View = &View;
    Info.Text = Rows[0];
    const std::vector<Cell> Cells = Paint(pfScreen);
    ASSERT_EQ(Cells.size(), 3u);
    EXPECT_EQ(Cells[0].Style & pfSelected, 0);
    EXPECT_EQ(Cells[1].Style & pfSelected, pfSelected);
    EXPECT_EQ(Cells[2].Style & pfSelected, pfSelected);
    // A TColor keeps red in its lowest byte, so the expected tint is pure red, read in the middle
    // of cell 1.
    EXPECT_EQ(ColorToRGB(Bitmap.Canvas()->Pixels(45, 10)), TColor(0x0000FF));
    EXPECT_EQ(ColorToRGB(Bitmap.Canvas()->Pixels(15, 10)), ColorToRGB(clWhite));
    // A one-cell selection is no selection.
    View.Selection.Cells = TRect(1, 0, 1, 0);
    Info.Text = Rows[0];
    Info.Code = QLatin1Char(' ');
    const std::vector<Cell> One = Paint(pfScreen);
    EXPECT_EQ(One[1].Style & pfSelected, 0);
}

TEST_F(TabPaint, AnOwnerThatDrawsTheCellKeepsTheTextAway) {
    Data->HeaderLines()->Add(Row("abcd"));
    Rows = {Row("WWWW")};
    Info.FontColor = clBlack;
    Paint(pfScreen, true);
    bool Dark = false;
    for (int X = 1; X < 49; ++X)
        for (int Y = 1; Y < 19; ++Y) Dark |= ColorToRGB(Bitmap.Canvas()->Pixels(X, Y)) == ColorToRGB(clBlack);
    EXPECT_FALSE(Dark);
    // The second pass is the control: it shows that the same scan does find black pixels once the
    // default drawing is let through.
    Paint(pfScreen, false);
    for (int X = 1; X < 49; ++X)
        for (int Y = 1; Y < 19; ++Y) Dark |= ColorToRGB(Bitmap.Canvas()->Pixels(X, Y)) == ColorToRGB(clBlack);
    EXPECT_TRUE(Dark);
}

TEST_F(TabPaint, BordersFollowTheCodesOnScreenAndOnPaper) {
    Data->HeaderLines()->Add(Row("ab|cd|ef|gh"));
    Rows = {Row("  |%B  |%N  |%R  ")};
    TCanvas* C = Bitmap.Canvas();
    auto At = [&](int X, int Y) { return ColorToRGB(C->Pixels(X, Y)); };
    auto Clear = [&] {
        C->Brush()->SetColor(clWhite);
        C->FillRect(TRect(0, 0, 400, 40));
    };
    // Screen: grid lines in the button face colour on a white table, the shadow on a grey one.
    for (TColor Row : {clWhite, clBtnFace}) {
        // The bitmap is cleared to white for the grey table too. The row's own colour ends above y
        // = 20, so a missing bottom line shows there as white in both passes.
        Clear();
        Info.Color = Row;
        Paint(pfScreen);
        const TColor Grid = ColorToRGB(Row == clWhite ? clBtnFace : clBtnShadow);
        const TColor Back = ColorToRGB(Row);
        EXPECT_EQ(At(5, 20), Grid);    // bottom line of a plain cell
        EXPECT_EQ(At(29, 10), Grid);   // its right line, one pixel inside
        EXPECT_EQ(At(35, 20), ColorToRGB(clWhite));  // B: no bottom line (the pixel below the row)
        EXPECT_EQ(At(59, 10), Grid);   // but a right line
        EXPECT_EQ(At(65, 20), ColorToRGB(clWhite));  // N: no borders
        EXPECT_EQ(At(89, 10), Back);
    }
    // Paper: black borders on every side but for the codes' exceptions; no top line for plain cells.
    Clear();
    Info.Color = clWhite;
    Info.FontColor = clBlack;
    Paint(pfPrinting);
    const TColor Black = ColorToRGB(clBlack), White = ColorToRGB(clWhite);
    EXPECT_EQ(At(0, 10), Black);
    EXPECT_EQ(At(5, 20), Black);
    EXPECT_EQ(At(5, 0), White);
    EXPECT_EQ(At(35, 20), White);   // B: no bottom
    EXPECT_EQ(At(61, 10), White);   // N: nothing (its left line would be at 60, the B cell's right line)
    EXPECT_EQ(At(65, 20), White);
    // Header lines and the top-border flag get the top line.
    Clear();
    Paint(pfPrinting | pfTopBorder);
    EXPECT_EQ(At(5, 0), Black);
}

TEST_F(TabPaint, CodeRPaintsItsTextRedOnScreen) {
    Data->HeaderLines()->Add(Row("abcd|ef"));
    Rows = {Row("%RWWWW|WW")};
    Info.FontColor = clBlack;
    Paint(pfScreen);
    // Counts pixels of exactly the given colour. The ranges used below leave out the columns at
    // the cell edges, so grid lines are not counted as text.
    auto Count = [&](int X1, int X2, TColor Colour) {
        int N = 0;
        for (int X = X1; X < X2; ++X)
            for (int Y = 1; Y < 19; ++Y) N += ColorToRGB(Bitmap.Canvas()->Pixels(X, Y)) == ColorToRGB(Colour);
        return N;
    };
    EXPECT_GT(Count(1, 49, clRed), 0);
    EXPECT_EQ(Count(1, 49, clBlack), 0);
    EXPECT_GT(Count(51, 79, clBlack), 0);
    EXPECT_EQ(Count(51, 79, clRed), 0);
}

TEST(TabTints, SelectionTintLightensTheHighlightUpToWhite) {
    // The tests change the highlight colour for the whole process, so it is kept here and put back
    // after the loop for the tests that follow.
    const COLORREF Saved = GetSysColor(COLOR_HIGHLIGHT);
    struct Case {
        // The tint adds 172 to red, 153 to green and 104 to blue, each capped at 255. For (0, 120,
        // 215) the sums are 172, 273 and 319, which gives (172, 255, 255); without the cap, 84 +
        // 172 = 256 would no longer fit its byte.
        COLORREF Highlight, Tint;
    } Cases[] = {
        {RGB(0, 120, 215), RGB(172, 255, 255)},
        {RGB(83, 102, 151), RGB(255, 255, 255)},  // every part exactly at 255
        {RGB(84, 103, 152), RGB(255, 255, 255)},  // one past: capped
        {RGB(82, 101, 150), RGB(254, 254, 254)},
    };
    const int Index = COLOR_HIGHLIGHT;
    for (const Case& C : Cases) {
        SetSysColors(1, &Index, &C.Highlight);
        // The tint is asked for again after each change, so a value remembered from the first call
        // would fail here.
        EXPECT_EQ(ColorToRGB(TabSelectionTint()), TColor(C.Tint)) << std::hex << C.Highlight;
    }
    SetSysColors(1, &Index, &Saved);
    EXPECT_EQ(ColorToRGB(TabFillTint()), TColor(RGB(170, 240, 170)));
}
