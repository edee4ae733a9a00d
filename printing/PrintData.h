#pragma once
// Print jobs: TPrintData runs the print dialog, the copy and page loops and the printer document;
// TDocPrintData lays a page out as a header band, a body and a footer band with the page number, the
// body moved right by the gutter on odd pages; TLinesPrintData prints the rows of a TLinesDataSource
// (a table), the table's header lines on every page and rows of several lines kept whole. The same job
// paints the printed pages and the preview's.
#include "platform/core/Event.h"
#include "catalog/PageLayOut.h"

#include <functional>
#include <vector>

class TLinesDataSource;
class TControl;
class TPrintData;

using TPrintEvent = TEvent<void(TObject* Sender, bool& UseDefault)>;
using TPrintFormatEvent = TEvent<void(TObject* Sender, bool& UseDefault, TControl*& FormatControl)>;
// A sheet is about to be printed (the abort dialog's page label); Abort ends the run after the sheets
// already printed.
using TPrintSheetEvent = TEvent<void(TObject* Sender, Integer Page, bool& Abort)>;

// What the print dialog leaves: the page range, the copies, the page filter, print to file.
enum : Integer { ppAllPages = 0, ppOddPages = 1, ppEvenPages = 2 };
struct TPrintChoice {
    bool PrintPages = false;  // the range FirstPage..LastPage, else every page
    Integer FirstPage = 1, LastPage = 1;
    Integer Copies = 1;
    bool SortCopies = false;  // collated: each copy is the whole range
    Integer Filter = ppAllPages;
    bool PrintToFile = false;
    String FileName;          // the PDF file when PrintToFile
};

// The message that says why the odd or even page filter leaves no page of First..Last (20056, 20057), or
// 0 when it leaves some.
Integer EmptyPageFilterMessage(Integer Filter, Integer First, Integer Last);

// The print dialog (TF_Print): fills Choice for Job on the printer named, false when cancelled.
using TPrintDialogRunner = std::function<bool(TPrintData* Job, const String& PrinterName, TPrintChoice& Choice)>;
// The save dialog of print to file, starting from FileName; false when cancelled.
using TPrintFileRunner = std::function<bool(String& FileName)>;
// The print format dialog on Layout with the caller's control on its first page; false when cancelled.
using TPrintFormatRunner = std::function<bool(TPageLayOut* Layout, TControl* FormatControl)>;
void SetPrintDialogRunner(TPrintDialogRunner Runner);
void SetPrintFileRunner(TPrintFileRunner Runner);
void SetPrintFormatRunner(TPrintFormatRunner Runner);
// The last print file name of the process.
String& LastPrintFileName();

// The progress of a pagination (message 10136) for the life of the object.
class TPaginationProgress {
public:
    TPaginationProgress();
    ~TPaginationProgress();
    TPaginationProgress(const TPaginationProgress&) = delete;
    TPaginationProgress& operator=(const TPaginationProgress&) = delete;
};

// The font keeps its size in points on Canvas's device.
void AdjustCanvasFont(TCanvas* Canvas);

class TPrintData : public TComponent {
    DECLARE_CLASS(TPrintData, TComponent)
public:
    explicit TPrintData(TComponent* AOwner);
    ~TPrintData() override;

    TPageLayOut* PageLayOut() const { return FPageLayOut; }
    virtual void SetPageLayOut(TPageLayOut* Value);
    TPrintData* ParentPrintData() const { return FParentPrintData; }
    virtual void SetParentPrintData(TPrintData* Value);
    bool ParentPageLayOut() const { return FParentPageLayOut; }
    virtual void SetParentPageLayOut(bool Value) { FParentPageLayOut = Value; }
    // The parent's layout with ParentPageLayOut and a parent, else the own.
    TPageLayOut* GetPageLayOut() const;

    String JobTitle, Header, Footer;
    TPrintEvent OnPrint;
    TPrintFormatEvent OnPrintFormat;
    TPrintSheetEvent OnPrintSheet;

    // The print command: 10336 without printers, else OnPrint, and Print when it set UseDefault.
    void ExecutePrint();
    // The format command: OnPrintFormat, and the format dialog when it set UseDefault.
    void ExecutePrintFormat();
    // The whole run: the print dialog, then PrintWith its choice.
    virtual void Print();
    // Prints with the choice of a print dialog: one printer document.
    void PrintWith(const TPrintChoice& Choice);
    virtual void PrintPage(Integer Index) { (void)Index; }
    virtual bool BeginPrint(TCanvas* Canvas, bool Preview, bool Paginate);
    virtual TPrintData* GetPagePrintData(Integer Index) { (void)Index; return this; }
    virtual Integer GetLineCount() { return 1; }

    bool PreviewMode = false;
    bool Printing = false;
    bool InUse = false;
    TComponent* PreviewWindow = nullptr;
    bool NeedsPagination = false;
    TCanvas* PrintCanvas = nullptr;
    Integer PageCount = 1;
    Integer LineTotal = 0, LinesDone = 0, PagesCounted = 0;
    // The pages the last run printed, in order (1-based), a sheet per entry.
    std::vector<Integer> PrintedSheets;
    // The last run was stopped (abort dialog or OnPrintSheet) before all its sheets were printed.
    bool Aborted = false;
    // The abort dialog of the running job (nil between runs); ShowAbortDialog False runs without one.
    class TF_PrintAbort* AbortDialog = nullptr;
    bool ShowAbortDialog = true;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Progress of pagination after a page that took Rows rows (on the parent job when there is one).
    void ReportPageProgress(Integer Rows);

private:
    void RunPrint(const TPrintChoice& Choice);
    TPageLayOut* FPageLayOut = nullptr;
    TPrintData* FParentPrintData = nullptr;
    bool FParentPageLayOut = false;
};

class TDocPrintData : public TPrintData {
    DECLARE_CLASS(TDocPrintData, TPrintData)
public:
    explicit TDocPrintData(TComponent* AOwner);
    void PrintPage(Integer Index) override;
    bool BeginPrint(TCanvas* Canvas, bool Preview, bool Paginate) override;
    virtual void DrawHeader(Integer Index);
    virtual void DrawFooter(Integer Index);
    virtual Integer FooterHeight();
    virtual Integer HeaderHeight();
    virtual void DrawWaterMark(Integer Index) { (void)Index; }
    virtual void DrawBody(Integer Index) { (void)Index; }

    double ScaleX = 1, ScaleY = 1;
    Integer TextHeight = 0, CharWidth = 0, TextGap = 0;
    Integer BodyWidth = 0, BodyHeight = 0;
};

class TLinesPrintData : public TDocPrintData {
    DECLARE_CLASS(TLinesPrintData, TDocPrintData)
public:
    explicit TLinesPrintData(TComponent* AOwner);
    bool BeginPrint(TCanvas* Canvas, bool Preview, bool Paginate) override;
    Integer GetLineCount() override;
    void DrawBody(Integer Index) override;

    TLinesDataSource* LinesData() const { return FLinesData; }
    void SetLinesData(TLinesDataSource* Value);
    bool Showheader = true;
    Integer LinesPerPage = 0;
    std::vector<Integer> PageStarts;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // The rows of one page from Start with Free lines, by the one rule of pagination and printing.
    struct TPlacedPage {
        std::vector<std::pair<Integer, Integer>> Rows;  // row, lines
        Integer Next = 0;                               // the row that opens the next page
        bool Final = false;                             // the rows ran out
    };
    TPlacedPage PlacePage(Integer Start, Integer Free, Integer LineHeight);
    Integer FreeLinesOfPage();
    TLinesDataSource* FLinesData = nullptr;
};
