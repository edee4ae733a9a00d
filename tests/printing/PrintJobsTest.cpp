// Print jobs on the recording printer: pagination, the page and copy loops, the bands and their errors.
#include "PrintTestSupport.h"
#include "objects/tools/RunMode.h"
#include "objects/windows/LinesDataSource.h"
#include "platform/system/MessageBox.h"
#include "printing/PrintData.h"
#include "tables/Tab.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Rows "R<n>" under one header line; each row's printed lines and least lines come from the test, and
// every PaintRow is recorded.
class TRecordingLines : public TLinesDataSource {
public:
    TRecordingLines() : TLinesDataSource(nullptr) {
        OnGetCount = [this](TObject*, Integer& N) { N = Count; };
    }
    Integer Count = 0;
    Integer Headers = 1;
    std::map<Integer, Integer> Lines, MinLines;
    struct TPainted {
        Integer Row;
        Word Flags;
        TRect Rect;
    };
    std::vector<TPainted> Painted;

    Integer GetHeaderCount() override { return Headers; }
    Integer GetRowPrnLines(Integer Index, Integer, Integer, Integer, Integer) override {
        auto It = Lines.find(Index);
        return It == Lines.end() ? 1 : It->second;
    }
    Integer GetMinPrnLines() override {
        auto It = MinLines.find(GetRow());
        return It == MinLines.end() ? 1 : It->second;
    }
    void GetLine(Integer Row, String& S) override { S = QStringLiteral("R%1").arg(Row); }
    void GetHeaderLine(Integer, String& S) override { S = QStringLiteral("Header of ten"); }
    void PaintRow(Integer Row, TCanvas*, Word Flags, const TRect& Rect, TCellPaintInfo&) override {
        Painted.push_back({Row, Flags, Rect});
    }
    // Rows painted as body rows, page by page (a page starts after a header line or a top border).
    std::vector<Integer> BodyRows() const {
        std::vector<Integer> R;
        for (const TPainted& P : Painted)
            if (!(P.Flags & pfHeader)) R.push_back(P.Row);
        return R;
    }
};

class PrintJobs : public ::testing::Test {
protected:
    void SetUp() override {
        Rec.Dpi = 127;  // half a dot per tenth of a millimetre keeps the pages small
        Layout = std::make_unique<TPageLayOut>(nullptr);
        Job = std::make_unique<TLinesPrintData>(nullptr);
        Job->SetPageLayOut(Layout.get());
        Job->SetLinesData(&Lines);
        Job->JobTitle = QStringLiteral("Test");
        Job->Footer = QStringLiteral("Strona");
    }
    // Paginates on the recording printer's information context; rows per page with the header.
    Integer Paginate() {
        Layout->Update();
        EXPECT_TRUE(Job->BeginPrint(Rec.Canvas(), false, true));
        return Job->LinesPerPage;
    }
    TRecordingPrinter Rec;
    TPrintDeviceScope Scope{&Rec};
    TRecordingLines Lines;
    std::unique_ptr<TPageLayOut> Layout;
    std::unique_ptr<TLinesPrintData> Job;
};

TEST_F(PrintJobs, BandsAndBodyFollowTheLayout) {
    Lines.Count = 3;
    Paginate();
    // Courier New 10 points bold at 127 dpi.
    EXPECT_EQ(Job->TextHeight, 20);
    EXPECT_EQ(Job->TextGap, 4);
    EXPECT_DOUBLE_EQ(Job->ScaleX, 0.5);
    EXPECT_EQ(Job->HeaderHeight(), 40);
    EXPECT_EQ(Job->FooterHeight(), 40);
    EXPECT_EQ(Job->BodyWidth, 850);                // (2100 - 400) x 0.5
    EXPECT_EQ(Job->BodyHeight, 1285 - 80);         // (2970 - 400) x 0.5 less both bands
    EXPECT_EQ(Job->LinesPerPage, (1285 - 80) / 28);  // line height trunc(20 x 1.4)
    Layout->PrintHeader = false;
    Layout->SetGutter(1.0);
    Paginate();
    EXPECT_EQ(Job->HeaderHeight(), 0);
    EXPECT_EQ(Job->BodyHeight, 1285 - 40);
    EXPECT_EQ(Job->BodyWidth, 800);
}

TEST_F(PrintJobs, MarginsLargerThanTheSheetAreRefusedBeforeAnythingIsPrinted) {
    Lines.Count = 3;
    struct {
        double L, R, T, B;
    } const Cases[] = {{11, 10, 2, 2}, {2, 2, 15, 14}, {10.5, 10.5, 2, 2}};
    for (const auto& C : Cases) {
        Layout->SetMargL(C.L), Layout->SetMargR(C.R), Layout->SetMargT(C.T), Layout->SetMargB(C.B);
        Rec.Log.clear();
        try {
            Job->PrintWith(TPrintChoice{});
            ADD_FAILURE() << "printed";
        } catch (const EPrinter& E) {
            EXPECT_EQ(E.Message(), QStringLiteral("Podano nieprawidłowe marginesy strony."));
        }
        // The document begun is dropped, the job is free again.
        EXPECT_EQ(Rec.Log.back(), "abort");
        EXPECT_FALSE(Job->Printing);
        EXPECT_FALSE(Job->InUse);
        EXPECT_TRUE(Job->NeedsPagination);
    }
}

TEST_F(PrintJobs, PaginationKeepsRowsWholeAndRepeatsTheHeader) {
    const Integer PerPage = Paginate() - 1;  // one header line on each page
    ASSERT_GT(PerPage, 5);
    struct TCase {
        const char* Name;
        Integer Count;
        std::map<Integer, Integer> Lines, Min;
        std::vector<Integer> Starts;
    };
    const TCase Cases[] = {
        {"empty table: one page", 0, {}, {}, {0}},
        {"one row", 1, {}, {}, {0}},
        {"exactly one page", PerPage, {}, {}, {0}},
        {"one row more", PerPage + 1, {}, {}, {0, PerPage}},
        // A row of 3 lines with 2 lines left moves whole to the next page.
        {"three-line row with two lines left", PerPage + 3, {{PerPage - 2, 3}}, {}, {0, PerPage - 2}},
        {"three-line row that fits exactly", PerPage + 3, {{PerPage - 3, 3}}, {}, {0, PerPage - 2}},
        // A row that must not open a page is left out there (the page still starts at it).
        {"row that must not open a page", PerPage + 3, {}, {{PerPage, -1}}, {0, PerPage}},
        {"last row that must not open a page", PerPage + 1, {}, {{PerPage, -1}}, {0}},
        // Least lines: the row goes on when fewer lines are left.
        {"least lines 3", PerPage + 2, {}, {{PerPage - 2, 3}}, {0, PerPage - 2}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Lines.Count = C.Count;
        Lines.Lines = C.Lines;
        Lines.MinLines = C.Min;
        Lines.SetRow(0);
        ASSERT_TRUE(Job->BeginPrint(Rec.Canvas(), false, true));
        EXPECT_EQ(Job->PageStarts, C.Starts);
        EXPECT_EQ(Job->PageCount, Integer(C.Starts.size()));
        EXPECT_EQ(Lines.GetRow(), 0);  // the current row comes back
    }
}

TEST_F(PrintJobs, PagesPrintTheirRowsWithHeaderOrTopBorder) {
    const Integer PerPage = Paginate() - 1;
    Lines.Count = PerPage + 4;
    Lines.Lines = {{PerPage - 2, 3}};
    Job->PrintWith(TPrintChoice{});
    EXPECT_EQ(Rec.Log, (std::vector<std::string>{"begin Test", "page", "end"}));
    std::vector<Integer> Expected;
    for (Integer R = 0; R < Lines.Count; ++R)
        if (R != PerPage - 2) Expected.push_back(R);
    Expected.insert(Expected.begin() + (PerPage - 2), PerPage - 2);  // whole on page 2
    EXPECT_EQ(Lines.BodyRows(), Expected);
    // Each page: the header line first, then the rows below one another; the 3-line row is 3 lines high.
    ASSERT_EQ(Lines.Painted[0].Flags, pfPrinting | pfHeader);
    const Integer LH = Lines.Painted[0].Rect.Bottom - Lines.Painted[0].Rect.Top;
    EXPECT_EQ(LH, 28);
    EXPECT_EQ(Lines.Painted[1].Rect.Top, LH);
    EXPECT_EQ(Lines.Painted[1].Flags, pfPrinting);
    const auto Second = std::find_if(Lines.Painted.begin() + 1, Lines.Painted.end(),
                                     [](const auto& P) { return P.Flags & pfHeader; });
    ASSERT_NE(Second, Lines.Painted.end());
    EXPECT_EQ((Second + 1)->Row, PerPage - 2);
    EXPECT_EQ((Second + 1)->Rect.Bottom - (Second + 1)->Rect.Top, 3 * LH);
    // Without the header lines the first row of every page carries the top border.
    Job->Showheader = false;
    Lines.Painted.clear();
    Lines.Lines.clear();
    Lines.Count = 2 * (PerPage + 1) + 1;
    Job->PrintWith(TPrintChoice{});
    ASSERT_EQ(Job->PageCount, 3);
    std::vector<Integer> Bordered;
    for (const auto& P : Lines.Painted) {
        EXPECT_FALSE(P.Flags & pfHeader);
        if (P.Flags & pfTopBorder) Bordered.push_back(P.Row);
    }
    EXPECT_EQ(Bordered, (std::vector<Integer>{0, PerPage + 1, 2 * (PerPage + 1)}));
}

TEST_F(PrintJobs, RangesCopiesAndPageFilters) {
    const Integer PerPage = Paginate() - 1;
    Lines.Count = 5 * PerPage;  // five pages
    struct TCase {
        const char* Name;
        TPrintChoice Choice;
        std::vector<Integer> Sheets;
    };
    auto Choice = [](bool Pages, Integer First, Integer Last, Integer Copies, bool Sort, Integer Filter) {
        TPrintChoice C;
        C.PrintPages = Pages, C.FirstPage = First, C.LastPage = Last, C.Copies = Copies, C.SortCopies = Sort;
        C.Filter = Filter;
        return C;
    };
    const TCase Cases[] = {
        {"all", Choice(false, 0, 0, 1, false, ppAllPages), {1, 2, 3, 4, 5}},
        {"pages 2 to 9 of 5", Choice(true, 2, 9, 1, false, ppAllPages), {2, 3, 4, 5}},
        {"3 copies collated", Choice(true, 1, 3, 3, true, ppAllPages), {1, 2, 3, 1, 2, 3, 1, 2, 3}},
        {"3 copies not collated", Choice(true, 1, 3, 3, false, ppAllPages), {1, 1, 1, 2, 2, 2, 3, 3, 3}},
        {"even pages", Choice(false, 0, 0, 1, false, ppEvenPages), {2, 4}},
        {"odd pages of 2..5, 2 copies", Choice(true, 2, 5, 2, false, ppOddPages), {3, 3, 5, 5}},
        {"a negative count is one copy", Choice(true, 4, 4, -2, true, ppAllPages), {4}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Rec.Log.clear();
        Job->PrintWith(C.Choice);
        EXPECT_EQ(Job->PrintedSheets, C.Sheets);
        // One document; a new printer page before every sheet but the first.
        ASSERT_EQ(Rec.Log.size(), C.Sheets.size() + 1);
        EXPECT_EQ(Rec.Log.front(), "begin Test");
        EXPECT_EQ(Rec.Log.back(), "end");
    }
}

// The printer's canvas is shared: a run, whole or failed, leaves it with the font it had (the run draws
// with the layout's font at the printer's resolution).
TEST_F(PrintJobs, ThePrinterCanvasKeepsItsFontAfterARun) {
    Lines.Count = 3;
    TFont* F = Rec.Canvas()->Font();
    F->SetPixelsPerInch(96);
    F->SetName(QStringLiteral("Arial"));
    F->SetSize(7);
    F->SetStyle(TFontStyles{fsItalic});
    const Integer Height = F->Height();
    ASSERT_NE(Layout->Font()->Name(), QStringLiteral("Arial"));
    auto Same = [&] {
        EXPECT_EQ(F->Name(), QStringLiteral("Arial"));
        EXPECT_EQ(F->PixelsPerInch(), 96);
        EXPECT_EQ(F->Height(), Height);
        EXPECT_EQ(F->Size(), 7);
        EXPECT_TRUE(F->Style() == TFontStyles{fsItalic});
    };
    Job->PrintWith(TPrintChoice{});
    EXPECT_EQ(Job->PrintedSheets, (std::vector<Integer>{1}));
    Same();
    // A run that fails on its margins.
    Layout->SetMargL(11), Layout->SetMargR(10);
    EXPECT_THROW(Job->PrintWith(TPrintChoice{}), EPrinter);
    Same();
}

TEST_F(PrintJobs, AbortEndsTheRunAfterTheSheetsPrinted) {
    const Integer PerPage = Paginate() - 1;
    Lines.Count = 4 * PerPage;
    Job->OnPrintSheet = [](TObject*, Integer Page, bool& Abort) { Abort = Page == 3; };
    Rec.Log.clear();
    Byte ModeInside = 0;
    Job->OnPrintSheet = [&](TObject*, Integer Page, bool& Abort) {
        ModeInside = RunMode;
        Abort = Page == 3;
    };
    Job->PrintWith(TPrintChoice{});
    EXPECT_EQ(Job->PrintedSheets, (std::vector<Integer>{1, 2}));
    EXPECT_EQ(Rec.Log, (std::vector<std::string>{"begin Test", "page", "end"}));
    EXPECT_EQ(ModeInside, rmPrinting);
    EXPECT_EQ(RunMode, rmInteractive);
}

TEST_F(PrintJobs, RowThatFitsNoPageIsAnErrorNotASilentNothing) {
    const Integer PerPage = Paginate();
    Lines.Count = 3;
    Lines.MinLines = {{1, PerPage}};  // a whole page, but the header takes a line
    Rec.Log.clear();
    EXPECT_FALSE(Job->BeginPrint(Rec.Canvas(), false, true));
    try {
        Job->PrintWith(TPrintChoice{});
        ADD_FAILURE() << "printed";
    } catch (const EPrinter& E) {
        EXPECT_TRUE(E.Message().startsWith(QStringLiteral("Wiersz tabeli nie mieści się")));
    }
    EXPECT_EQ(Rec.Log.back(), "abort");
    // Without the header line it fits: it opens page 2, where it finds its free lines.
    Job->Showheader = false;
    Job->PrintWith(TPrintChoice{});
    EXPECT_EQ(Job->PageStarts, (std::vector<Integer>{0, 1}));
    EXPECT_EQ(Job->PrintedSheets, (std::vector<Integer>{1, 2}));
}

TEST_F(PrintJobs, MissingLayoutAndPrinterErrors) {
    Lines.Count = 1;
    Job->SetName(QStringLiteral("PrintData"));
    Job->SetPageLayOut(nullptr);
    try {
        Job->Print();
        ADD_FAILURE();
    } catch (const EPrinter& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("PrintData nie ma podanej informacji o układzie strony."));
    }
    try {
        Job->BeginPrint(Rec.Canvas(), false, true);
        ADD_FAILURE();
    } catch (const EPrinter& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Brak informacji o układzie strony w PrintData."));
    }
    // A parent's layout serves with ParentPageLayOut.
    TLinesPrintData Parent(nullptr);
    Parent.SetPageLayOut(Layout.get());
    Job->SetParentPrintData(&Parent);
    EXPECT_EQ(Job->GetPageLayOut(), nullptr);
    Job->SetParentPageLayOut(true);
    EXPECT_EQ(Job->GetPageLayOut(), Layout.get());
    // A freed layout is dropped.
    Job->SetParentPageLayOut(false);
    auto* Own = new TPageLayOut(nullptr);
    Job->SetPageLayOut(Own);
    delete Own;
    EXPECT_EQ(Job->PageLayOut(), nullptr);
    Job->SetParentPrintData(nullptr);
}

TEST_F(PrintJobs, PrintCommandAsksTheHandlerAndTheDialog) {
    Lines.Count = 2;
    TMessageBoxTestSink Boxes;
    // Without a handler nothing is printed.
    Rec.Log.clear();
    Job->ExecutePrint();
    EXPECT_TRUE(Rec.Log.empty());
    Job->OnPrint = [](TObject*, bool& UseDefault) { UseDefault = true; };
    // The dialog's choice is printed; a cancelled dialog prints nothing.
    bool Cancel = true;
    SetPrintDialogRunner([&](TPrintData*, const String& Name, TPrintChoice& C) {
        EXPECT_EQ(Name, QStringLiteral("Rec A"));
        C.Copies = 2;
        return !Cancel;
    });
    Job->ExecutePrint();
    EXPECT_EQ(Rec.Log, (std::vector<std::string>{"select -1"}));
    Cancel = false;
    Rec.Log.clear();
    Job->ExecutePrint();
    EXPECT_EQ(Job->PrintedSheets, (std::vector<Integer>{1, 1}));
    SetPrintDialogRunner(nullptr);
    // No printer at all: 10336 and nothing else.
    Rec.Names.clear();
    Boxes.Clear();
    Job->ExecutePrint();
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_TRUE(Boxes.Last().Text.startsWith(QStringLiteral("W systemie operacyjnym nie zainstalowano")));
}

}  // namespace
