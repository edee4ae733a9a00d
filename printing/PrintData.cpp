/*
 * Takes a print job from the command to a finished printer document or file, and lays out table
 * rows on its pages. ExecutePrint asks the job's handler, Print counts the pages and asks the
 * dialog, and RunPrint opens the document, paginates through BeginPrint and calls PrintPage sheet
 * by sheet. BeginPrint has to run before PrintPage: it stores the canvas and the measures (text
 * height, scales, body size, page starts) that the drawing methods read. PrintPage moves the
 * window origin band by band, so header, body and footer draw from (0, 0). The dialogs come in as
 * runners set from outside.
 */
#include "printing/PrintData.h"

#include "printing/PrintDialogs.h"
#include "printing/PrintPreview.h"
#include "printing/RunFiles.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/StringTable.h"

#include "objects/tools/FileTools.h"
#include "objects/tools/Messages.h"
#include "objects/tools/RunMode.h"
#include "objects/windows/Progress.h"
#include "objects/windows/LinesDataSource.h"
#include "platform/graphics/Graphics.h"
#include "tables/Tab.h"

#include <algorithm>
#include <cmath>
#include <optional>

IMPLEMENT_CLASS(TPrintData, TComponent)
IMPLEMENT_CLASS(TDocPrintData, TPrintData)
IMPLEMENT_CLASS(TLinesPrintData, TDocPrintData)

namespace {
// The printer's canvas is shared: what it drew with before a run (or a count of pages) it draws with after.
struct TCanvasFontBack {
    TCanvas* Canvas;
    TFont Saved;
    // Keeps a pointer to the canvas, which therefore has to outlive this object. The destructor
    // puts things back in the same order, resolution first and then the font.
    explicit TCanvasFontBack(TCanvas* C) : Canvas(C) {
        Saved.SetPixelsPerInch(C->Font()->PixelsPerInch());
        Saved.Assign(C->Font());
    }
    ~TCanvasFontBack() {
        Canvas->Font()->SetPixelsPerInch(Saved.PixelsPerInch());
        Canvas->Font()->Assign(&Saved);
    }
};

TPrintDialogRunner DialogRunner;
TPrintFileRunner FileRunner;
TPrintFormatRunner FormatRunner;
}  // namespace

// An unset runner changes the flow: without the dialog runner Print goes straight to the run,
// without the file runner a file print that has no name ends quietly, and without the format
// runner ExecutePrintFormat shows no default dialog.
void SetPrintDialogRunner(TPrintDialogRunner Runner) { DialogRunner = std::move(Runner); }
void SetPrintFileRunner(TPrintFileRunner Runner) { FileRunner = std::move(Runner); }
void SetPrintFormatRunner(TPrintFormatRunner Runner) { FormatRunner = std::move(Runner); }

// Returned by reference to a function-local static, so what Print assigns here is the name offered
// by the next print to file. It starts out empty.
String& LastPrintFileName() {
    static String Name;
    return Name;
}

TPaginationProgress::TPaginationProgress() {
    if (ApplProgress) ApplProgress->StartRes(10136);
}

TPaginationProgress::~TPaginationProgress() {
    if (ApplProgress) ApplProgress->Finish();
}

// The size in points is read before the resolution changes and set again afterwards, so the pixel
// height is worked out for the new device: 10 points are about 13 pixels at 96 dpi and about 83 at
// 600 dpi.
void AdjustCanvasFont(TCanvas* Canvas) {
    TFont* F = Canvas->Font();
    const Integer Points = F->Size();
    F->SetPixelsPerInch(GetDeviceCaps(Canvas->Handle(), LOGPIXELSX));
    F->SetSize(Points);
}

// ---- TPrintData ----

TPrintData::TPrintData(TComponent* AOwner) : TComponent(AOwner) {}

// Going through the setters also withdraws the free notifications, so neither object keeps a
// reference to a destroyed job. Inside a destructor these virtual calls reach TPrintData's own
// versions, not an override.
TPrintData::~TPrintData() {
    SetParentPrintData(nullptr);
    SetPageLayOut(nullptr);
}

void TPrintData::SetPageLayOut(TPageLayOut* Value) {
    if (FPageLayOut == Value) return;
    if (FPageLayOut) FPageLayOut->RemoveFreeNotification(this);
    FPageLayOut = Value;
    if (Value) Value->FreeNotification(this);
}

void TPrintData::SetParentPrintData(TPrintData* Value) {
    if (FParentPrintData == Value) return;
    if (FParentPrintData) FParentPrintData->RemoveFreeNotification(this);
    FParentPrintData = Value;
    if (Value) Value->FreeNotification(this);
}

// Climbs recursively: a parent that itself takes its layout from a parent passes the question on.
// The flag without a parent falls back to the job's own layout, which may be null, so callers test
// the result.
TPageLayOut* TPrintData::GetPageLayOut() const {
    if (FParentPageLayOut && FParentPrintData) return FParentPrintData->GetPageLayOut();
    return FPageLayOut;
}

// Clears the pointers to components that are being destroyed. Losing the parent also ends InUse.
void TPrintData::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FPageLayOut) FPageLayOut = nullptr;
    if (AComponent == FParentPrintData) {
        FParentPrintData = nullptr;
        InUse = false;
    }
    if (AComponent == PreviewWindow) PreviewWindow = nullptr;
}

// The counters live on the direct parent when there is one, so several child jobs add up to one
// percentage. 50 rows of 200 show 25, and a job with no lines shows 100. The product is taken in
// 64 bits because times 100 could overflow an Integer, and the counters advance even when no
// progress window is active.
void TPrintData::ReportPageProgress(Integer Rows) {
    TPrintData* P = FParentPrintData ? FParentPrintData : this;
    P->LinesDone += Rows;
    ++P->PagesCounted;
    if (ApplProgress && ApplProgress->Active) {
        ApplProgress->SetPercent(P->LineTotal > 0 ? Integer(Int64(P->LinesDone) * 100 / P->LineTotal) : 100);
        ApplProgress->SetMessageRes(10136, {QString::number(P->PagesCounted)});
    }
}

void TPrintData::ExecutePrint() {
    if (PrintDevice().Printers().isEmpty()) {
        ShowError(10336);
        return;
    }
    // Starts as false, so nothing is printed unless a handler asks for the default.
    bool UseDefault = false;
    OnPrint(this, UseDefault);
    if (UseDefault) Print();
}

void TPrintData::ExecutePrintFormat() {
    if (!OnPrintFormat) return;
    bool UseDefault = false;
    TControl* FormatControl = nullptr;
    OnPrintFormat(this, UseDefault, FormatControl);
    if (UseDefault && FormatRunner) FormatRunner(GetPageLayOut(), FormatControl);
    // Set whatever the dialog returned, since the handler may have changed the layout by itself.
    NeedsPagination = true;
    // The attached preview paginates again and shows the new format.
    if (auto* P = dynamic_cast<TPrintPrev*>(PreviewWindow)) P->UpdatePreview();
}

// The base step: selects the layout's printer, remembers the canvas and sets its font.
// AdjustCanvasFont has to follow the Assign, because it rescales the font the canvas holds at that
// moment. This version reports success in every case; overrides return false when the pages cannot
// be laid out.
bool TPrintData::BeginPrint(TCanvas* Canvas, bool Preview, bool Paginate) {
    (void)Preview, (void)Paginate;
    if (TPageLayOut* L = GetPageLayOut()) SetCurrentPrinter(L->PrinterIndex());
    PrintCanvas = Canvas;
    if (TPageLayOut* L = GetPageLayOut()) Canvas->Font()->Assign(L->Font());
    AdjustCanvasFont(Canvas);
    return true;
}

void TPrintData::Print() {
    TPageLayOut* L = GetPageLayOut();
    if (!L) throw EPrinter(LoadMessageText(20052, {Name()}));
    CheckPrinterHandle();
    TPrintDevice& D = PrintDevice();
    D.SetPrinterIndex(L->PrinterIndex());
    L->Update();
    // The dialog checks the range against the pages there are: counted now unless a preview just did.
    if (DialogRunner && (NeedsPagination || !PreviewWindow)) {
        // A trial pagination on the printer's canvas, made for its page count. The result is
        // ignored here because RunPrint paginates again and raises the error itself. PrintCanvas
        // goes back to null so that PrintPage draws nothing until the real run sets it.
        TCanvasFontBack FontBack(D.Canvas());
        TPaginationProgress Progress;
        BeginPrint(D.Canvas(), false, true);
        PrintCanvas = nullptr;
    }
    TPrintChoice Choice;
    // Without a dialog the run prints what the dialog offers first: every page, once.
    if (DialogRunner && !DialogRunner(this, D.PrinterName(), Choice)) return;
    if (Choice.PrintToFile) {
        // An empty choice starts the save dialog from the last name used; a name that came with
        // the choice is taken without asking. The name is remembered once CanReplaceFile has
        // accepted it.
        String Name = Choice.FileName.isEmpty() ? LastPrintFileName() : Choice.FileName;
        if (Choice.FileName.isEmpty() && (!FileRunner || !FileRunner(Name))) return;
        if (String Why; !CanReplaceFile(Name, &Why)) {
            ShowErrorText(Why);
            return;
        }
        LastPrintFileName() = Name;
        Choice.FileName = Name;
    }
    PrintWith(Choice);
}

void TPrintData::PrintWith(const TPrintChoice& Choice) {
    try {
        RunPrint(Choice);
    } catch (Exception& E) {
        // The earlier file is as it was: the user hears that nothing went into it.
        if (Choice.PrintToFile) E.SetMessage(E.Message() + QLatin1Char('\n') + LoadMessageText(20095, {Choice.FileName}));
        // Rethrows the same exception object, caught by reference, so the caller sees its original
        // type with the longer message.
        throw;
    }
}

// The cleanup rests on the order of the locals, which are destroyed in reverse: windows are
// enabled, the AbortDialog pointer is cleared, the abort dialog is freed, the canvas font comes
// back, the document is aborted if still open, and Files goes after that. Moving a declaration
// changes this order.
void TPrintData::RunPrint(const TPrintChoice& Choice) {
    TPageLayOut* L = GetPageLayOut();
    if (!L) throw EPrinter(LoadMessageText(20052, {Name()}));
    CheckPrinterHandle();
    TPrintDevice& D = PrintDevice();
    if (D.PrinterIndex() != L->PrinterIndex()) D.SetPrinterIndex(L->PrinterIndex());
    L->Update();
    const Integer Copies = std::max<Integer>(1, Choice.Copies);
    TRunModeScope Mode(rmPrinting);
    PrintedSheets.clear();
    // Declared before the run's end below: the document is dropped before its file is removed.
    TRunFiles Files;
    Printing = true;
    InUse = true;
    bool Begun = false;
    // Runs on each way out, exceptions included. Begun is held by reference, so clearing it after
    // EndDoc is what tells this destructor that the document is complete. NeedsPagination is set
    // because the run replaced the page count with one measured on the printer.
    struct TEnd {
        TPrintData* Job;
        TPrintDevice& D;
        bool& Begun;
        ~TEnd() {
            // An error or a failed pagination leaves no half document behind.
            if (Begun && D.Printing()) D.Abort();
            Job->Printing = false;
            Job->NeedsPagination = true;
            Job->InUse = false;
        }
    } End{this, D, Begun};
    Aborted = false;
    TCanvas* C = D.Canvas();
    TCanvasFontBack FontBack(C);
    D.BeginDoc(JobTitle, Choice.PrintToFile ? Files.PartFor(Choice.FileName) : String());
    Begun = true;
    // The abort dialog, modeless, for the life of the run.
    std::unique_ptr<TF_PrintAbort, TFreeObject> AbortDlg;
    // Without an application or with ShowAbortDialog off, AbortDlg stays null; the code below
    // tests for that, and OnPrintSheet is then the way to stop the run.
    if (Application && ShowAbortDialog) {
        AbortDlg.reset(Create<TF_PrintAbort>(Application));
        SetAbortLabelCaption(AbortDlg->PrinterName, D.PrinterName());
        SetAbortLabelCaption(AbortDlg->Port, Choice.PrintToFile ? Choice.FileName : D.Port());
        AbortDialog = AbortDlg.get();
    }
    struct TDialogBack {
        TPrintData* Job;
        ~TDialogBack() { Job->AbortDialog = nullptr; }
    } DialogBack{this};
    C = D.Canvas();
    // The origin the device starts with. It is set again before each sheet, because PrintPage
    // offsets from the current origin and a leftover shift would add up from page to page.
    TPoint Origin{};
    GetWindowOrgEx(C->Handle(), &Origin);
    {
        // The inner block ends the pagination progress before the abort dialog appears.
        TPaginationProgress Progress;
        if (!BeginPrint(C, false, true)) {
            // Nothing fits a page: the user hears why instead of getting nothing.
            throw EPrinter(LoadMessageText(20093, {}));
        }
    }
    // PenWidth counts in 96ths of an inch: a width of 1 at 600 dpi is 6.25 and becomes 6 dots.
    C->Pen()->SetWidth(RoundEven(L->PenWidth * GetDeviceCaps(C->Handle(), LOGPIXELSX) / 96.0));
    // Declared after the abort dialog so that it goes first: the other windows are enabled again
    // before the dialog is freed, otherwise Windows would find no enabled window here to activate.
    std::optional<TRunWindowsDisabled> Others;
    if (AbortDlg) {
        AbortDlg->Show();
        Others.emplace(AbortDlg.get());
        Application->ProcessMessages();
    }
    Integer First = 1, Last = PageCount;
    if (Choice.PrintPages) {
        First = Choice.FirstPage;
        Last = Choice.LastPage;
    }
    // Only the end is cut to the pages there are. With 5 pages, 3..10 prints 3..5, while 7..9
    // becomes 7..5 and is refused below.
    Last = std::min(Last, PageCount);
    if (First > Last) {
        // A range past the end: no blank document, and no run taken for a printed one.
        Aborted = true;
        ShowErrorFmt(20054, {First, 1, PageCount});
        return;
    }
    bool FirstSheet = true, Stopped = false;
    // Handles one sheet. The filter looks at the page's position in the job, not at the number
    // printed in the footer, and a page it skips neither fires OnPrintSheet nor feeds paper.
    // Stopped separates a user's stop from a run that ended because it had no pages.
    auto Sheet = [&](Integer P) {
        if (Aborted) return;
        if ((Choice.Filter == ppOddPages && P % 2 == 0) || (Choice.Filter == ppEvenPages && P % 2 == 1)) return;
        bool Abort = false;
        OnPrintSheet(this, P, Abort);
        if (AbortDlg) {
            // The abort button is pressed between sheets.
            Application->ProcessMessages();
            Abort = Abort || AbortDlg->Aborted;
        }
        if (Abort) {
            Aborted = Stopped = true;
            return;
        }
        if (AbortDlg) AbortDlg->Page->SetCaption(LoadMessageText(10129, {P}));
        // BeginDoc has already opened the first page, so a new one is asked for only between
        // sheets; a call before the first would leave a blank page.
        if (!FirstSheet) D.NewPage();
        FirstSheet = false;
        SetWindowOrgEx(C->Handle(), Origin.X, Origin.Y, nullptr);
        PrintPage(P - 1);
        PrintedSheets.push_back(P);
    };
    // Two copies of pages 1 and 2 come out as 1, 2, 1, 2 when collated and as 1, 1, 2, 2
    // otherwise.
    if (Choice.SortCopies) {
        for (Integer K = 0; K < Copies && !Aborted; ++K)
            for (Integer P = First; P <= Last && !Aborted; ++P) Sheet(P);
    } else {
        for (Integer P = First; P <= Last && !Aborted; ++P)
            for (Integer K = 0; K < Copies && !Aborted; ++K) Sheet(P);
    }
    // Sheets filtered away to none: no blank document either. A stopped run has said why; a filter
    // that left no page says it here, as the range check does.
    if (PrintedSheets.empty()) {
        if (!Aborted)
            if (const Integer Id = EmptyPageFilterMessage(Choice.Filter, First, Last)) ShowErrorFmt(Id, {First, Last});
        Aborted = true;
    }
    // A printer ends a stopped run's document (its sheets are out); a file is whole or not written.
    if (Aborted && (Choice.PrintToFile || PrintedSheets.empty())) {
        if (Stopped && Choice.PrintToFile) ShowErrorFmt(20095, {Choice.FileName});
        return;
    }
    // The order matters: an error in EndDoc still finds Begun true and aborts, and the file is
    // committed only once the document is closed.
    D.EndDoc();
    Begun = false;
    if (!Files.Commit()) throw EWriteError(QStringLiteral("Nie można zapisać pliku %1.").arg(Choice.FileName));
}

Integer EmptyPageFilterMessage(Integer Filter, Integer First, Integer Last) {
    // A reversed range gives 0 because the range check has its own message. The even filter on
    // 3..3 gives 20056, the odd filter on 4..4 gives 20057, and 3..4 gives 0 for both.
    if (First > Last || (Filter != ppOddPages && Filter != ppEvenPages)) return 0;
    // A range of two pages or more holds both kinds.
    if (First < Last) return 0;
    const bool Odd = First % 2 != 0;
    if (Filter == ppEvenPages && Odd) return 20056;
    if (Filter == ppOddPages && !Odd) return 20057;
    return 0;
}

// ---- TDocPrintData ----

TDocPrintData::TDocPrintData(TComponent* AOwner) : TPrintData(AOwner) {}

// Two text lines when the layout prints a header: DrawHeader uses one line and the gap above its
// rule, and the rest separates it from the body. TextHeight comes from BeginPrint, so the result
// is 0 before that.
Integer TDocPrintData::HeaderHeight() {
    TPageLayOut* L = GetPageLayOut();
    return L && L->PrintHeader ? 2 * TextHeight : 0;
}

Integer TDocPrintData::FooterHeight() {
    TPageLayOut* L = GetPageLayOut();
    return L && L->PrintFooter ? 2 * TextHeight : 0;
}

bool TDocPrintData::BeginPrint(TCanvas* Canvas, bool Preview, bool Paginate) {
    LineTotal = GetLineCount();
    LinesDone = 0;
    PagesCounted = 0;
    PreviewMode = Preview;
    // The base call comes before the measuring because it puts the layout's font on the canvas.
    bool Result = TPrintData::BeginPrint(Canvas, Preview, Paginate);
    TPageLayOut* L = GetPageLayOut();
    if (!L) throw EPrinter(LoadMessageText(20050, {Name()}));
    CheckPrinterHandle();
    // A layout never measured is measured now rather than computing with empty values.
    if (L->PageWidth == EmptyInt || L->PageHeight == EmptyInt) L->Update();
    TEXTMETRIC Tm{};
    // The canvas selects its font on demand: measured through the DC, it must be selected first.
    Canvas->TextHeight(QStringLiteral("X"));
    GetTextMetrics(Canvas->Handle(), &Tm);
    CharWidth = Tm.tmAveCharWidth;
    TextHeight = Tm.tmHeight;
    TextGap = RoundEven(TextHeight * 0.2);
    ScaleX = DotsPerTenthMmX(Canvas->Handle());
    ScaleY = DotsPerTenthMmY(Canvas->Handle());
    // Margins are multiplied by 100 to match a page measured in tenths of a millimetre, so they
    // are in centimetres: 2970 with 2 cm above and below leaves 2570, about 6071 dots at 600 dpi.
    // The band heights depend on TextHeight, set above. The gutter narrows the body on all pages,
    // though only odd ones are shifted.
    BodyHeight = RoundEven((L->PageHeight - L->MargT() * 100 - L->MargB() * 100) * ScaleY) - FooterHeight() - HeaderHeight();
    BodyWidth = RoundEven((L->PageWidth - L->MargL() * 100 - L->MargR() * 100 - L->Gutter() * 100) * ScaleX);
    if (BodyHeight < 1 || BodyWidth < 1) throw EPrinter(LoadMessageText(20086, {}));
    return Result;
}

// Drawing is moved by lowering the window origin: from origin 0, a left margin of 472 dots gives
// -472, and logical x 0 then lands 472 dots in. Each band is reached the same way, by taking the
// height of the one before from Y. Without a layout or a canvas nothing is drawn.
void TDocPrintData::PrintPage(Integer Index) {
    TPageLayOut* L = GetPageLayOut();
    if (!L || !PrintCanvas) return;
    TCanvas* C = PrintCanvas;
    C->Font()->Assign(L->Font());
    AdjustCanvasFont(C);
    const HDC Dc = C->Handle();
    TPoint O{};
    GetWindowOrgEx(Dc, &O);
    Integer X = O.X, Y = O.Y;
    if (!PreviewMode) {
        // The printer's device origin is the printable area's corner.
        X += RoundEven(L->OffsetX * ScaleX);
        Y += RoundEven(L->OffsetY * ScaleY);
    }
    X -= RoundEven(L->MargL() * ScaleX * 100);
    Y -= RoundEven(L->MargT() * ScaleY * 100);
    // Index counts from 0, so an even index is an odd page.
    if (Index % 2 == 0) X -= RoundEven(L->Gutter() * ScaleX * 100);
    SetWindowOrgEx(Dc, X, Y, nullptr);
    // Puts the caller's origin back on every exit, the early returns included.
    struct TBack {
        HDC Dc;
        TPoint O;
        ~TBack() { SetWindowOrgEx(Dc, O.X, O.Y, nullptr); }
    } Back{Dc, O};
    TPrintDevice& D = PrintDevice();
    // True when the device has dropped its document while the job still believes it prints.
    // Checked between bands to stop drawing; a preview is exempt.
    auto Aborted = [&] { return !PreviewMode && Printing && !D.Printing(); };
    if (Aborted()) return;
    if (L->PrintHeader) DrawHeader(Index);
    Y -= HeaderHeight();
    SetWindowOrgEx(Dc, X, Y, nullptr);
    if (Aborted()) return;
    DrawBody(Index);
    if (!L->WaterMark.isEmpty()) DrawWaterMark(Index);
    if (Aborted()) return;
    Y -= BodyHeight;
    SetWindowOrgEx(Dc, X, Y, nullptr);
    if (L->PrintFooter) DrawFooter(Index);
}

void TDocPrintData::DrawHeader(Integer Index) {
    (void)Index;
    TCanvas* C = PrintCanvas;
    SetTextAlign(C->Handle(), TA_CENTER | TA_TOP);
    C->TextOut(BodyWidth / 2, 0, Header);
    C->MoveTo(0, TextHeight + TextGap);
    C->LineTo(BodyWidth, TextHeight + TextGap);
}

void TDocPrintData::DrawFooter(Integer Index) {
    TPageLayOut* L = GetPageLayOut();
    TCanvas* C = PrintCanvas;
    SetTextAlign(C->Handle(), TA_CENTER | TA_TOP);
    if (L->PrintPageNumber) {
        // With no start number index 0 prints 1; with a start of 5 it prints 5 and index 2 prints
        // 7. The number follows the page, so copies repeat it.
        const Integer Number = Index + (L->StartPageNo == EmptyInt ? 1 : L->StartPageNo);
        C->TextOut(BodyWidth / 2, 2 * TextGap, Footer + QLatin1Char(' ') + QString::number(Number));
    }
    C->MoveTo(0, TextGap);
    C->LineTo(BodyWidth, TextGap);
}

// ---- TLinesPrintData ----

TLinesPrintData::TLinesPrintData(TComponent* AOwner) : TDocPrintData(AOwner) {}

void TLinesPrintData::SetLinesData(TLinesDataSource* Value) {
    if (FLinesData == Value) return;
    if (FLinesData) FLinesData->RemoveFreeNotification(this);
    FLinesData = Value;
    if (Value) Value->FreeNotification(this);
}

void TLinesPrintData::Notification(TComponent* AComponent, TOperation Operation) {
    TDocPrintData::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FLinesData) FLinesData = nullptr;
}

Integer TLinesPrintData::GetLineCount() { return FLinesData ? FLinesData->GetCount() : 0; }

// The rows' share of a page: 50 lines with 3 header lines leave 47. FLinesData must be set.
// DrawBody has to arrive at the same figure, or its pages would differ from the counted ones.
Integer TLinesPrintData::FreeLinesOfPage() {
    return Showheader ? LinesPerPage - FLinesData->GetHeaderCount() : LinesPerPage;
}

// Collects the rows that fit from Start, each with its line count, and the row that opens the next
// page. BeginPrint uses it to find the page starts and DrawBody to repeat the same choice. It
// moves the source's current row, so both callers save that row and restore it.
TLinesPrintData::TPlacedPage TLinesPrintData::PlacePage(Integer Start, Integer Free, Integer LineHeight) {
    TPlacedPage P;
    const Integer Count = FLinesData->GetCount();
    Integer R = Start;
    bool First = true;
    for (;;) {
        if (R >= Count) {
            P.Final = true;
            P.Next = std::max<Integer>(0, Count - 1);
            break;
        }
        FLinesData->SetRow(R);
        const Integer Need =
            std::min(FLinesData->GetRowPrnLines(R, CharWidth, LineHeight, Free, BodyWidth), LinesPerPage);
        Integer Min = FLinesData->GetMinPrnLines();
        // A positive minimum asks for more room than the row itself takes: with 3 lines free, a
        // row of 2 lines and a minimum of 4 moves to the next page.
        if (Min > 0) Min = std::max(std::min(Min, LinesPerPage), Need);
        if (Min < 0) {
            // A row that must not open a page.
            if (R == Count - 1) {
                P.Final = true;
                P.Next = R;
                break;
            }
            // With 2 lines free and a need of 2, such a row would end the page, so it is sent on.
            // At the top of the next page it is passed over and not printed at all, and as the
            // last row of the data it is dropped too.
            if (Free - 1 < Need) {
                P.Next = R;
                break;
            }
            if (First) {
                ++R;
                continue;
            }
        }
        if (std::abs(Min) > Free) {
            P.Next = R;
            break;
        }
        P.Rows.emplace_back(R, Need);
        Free -= Need;
        First = false;
        ++R;
    }
    return P;
}

bool TLinesPrintData::BeginPrint(TCanvas* Canvas, bool Preview, bool Paginate) {
    if (!FLinesData) return false;
    const Integer WasRow = FLinesData->GetRow();
    bool Result = TDocPrintData::BeginPrint(Canvas, Preview, Paginate);
    // Without Paginate the earlier page starts stay in force. Line height is 1.4 times the text
    // height, cut to a whole number: 40 gives 56, and a body of 6000 holds 107 lines.
    if (Paginate) {
        PageStarts.clear();
        const Integer LineHeight = Integer(TextHeight * 1.4);
        LinesPerPage = LineHeight > 0 ? BodyHeight / LineHeight : 0;
        PageCount = 0;
        std::vector<Integer> Starts;
        Integer Row = 0;
        bool Final = false;
        const Integer Count = FLinesData->GetCount();
        while (!Final && Result && Row < Count) {
            Starts.push_back(Row);
            TPlacedPage P;
            if (BodyHeight <= 0 || LineHeight <= 0) {
                Result = false;
            } else {
                P = PlacePage(Row, FreeLinesOfPage(), LineHeight);
                // Not one row fits an empty page (none placed, none passed over).
                if (P.Rows.empty() && !P.Final && P.Next == Row) Result = false;
                Final = P.Final;
                Row = P.Next;
            }
            ReportPageProgress(Integer(P.Rows.size()));
            ++PageCount;
        }
        PageCount = std::max<Integer>(1, PageCount);
        // Page starts are published only after a complete pagination; after a failure the list
        // stays empty and DrawBody paints nothing. A source without rows still gets one page
        // starting at 0, which carries the header.
        if (Result) PageStarts = Starts.empty() ? std::vector<Integer>{0} : Starts;
    }
    FLinesData->SetRow(WasRow);
    return Result;
}

void TLinesPrintData::DrawBody(Integer Index) {
    if (!FLinesData || PageCount == 0 || PageStarts.empty()) return;
    Index = std::min<Integer>(Index, Integer(PageStarts.size()) - 1);
    const Integer WasRow = FLinesData->GetRow();
    TCanvas* C = PrintCanvas;
    SetTextAlign(C->Handle(), TA_LEFT | TA_TOP);
    TEXTMETRIC Tm{};
    C->TextHeight(QStringLiteral("X"));
    GetTextMetrics(C->Handle(), &Tm);
    CharWidth = Tm.tmAveCharWidth;
    const Integer LineHeight = Integer(TextHeight * 1.4);
    String H0;
    FLinesData->GetHeaderLine(0, H0);
    // Centres the table by the length of its first header line: 80 characters of 50 dots in a body
    // of 6000 start at 1000. A line wider than the body starts at 0.
    const Integer Left = std::max<Integer>(0, RoundEven((BodyWidth - Integer(H0.length()) * CharWidth) / 2.0));
    const Integer Right = Left + BodyWidth;
    TCellPaintInfo Info;
    Info.CharWidth = CharWidth;
    Info.TextHeight = TextHeight;
    Info.Code = QLatin1Char(' ');
    Integer Y = 0, Free = LinesPerPage;
    bool HeaderPrinted = false;
    if (Showheader) {
        for (Integer I = 0; Free > 0 && I < FLinesData->GetHeaderCount(); ++I) {
            FLinesData->PaintRow(I, C, pfPrinting | pfHeader, TRect(Left, Y, Right, Y + LineHeight), Info);
            Y += LineHeight;
            --Free;
            HeaderPrinted = true;
        }
    }
    if (LineHeight > 0) {
        // Free has lost one line per header line painted, and the same start, free lines and line
        // height give the rows that pagination counted.
        const TPlacedPage P = PlacePage(PageStarts[size_t(Index)], Free, LineHeight);
        bool FirstRow = true;
        for (const auto& [Row, Need] : P.Rows) {
            FLinesData->SetRow(Row);
            Word Flags = pfPrinting;
            // Without header lines above it, the first row has to bring the table's top border.
            if (FirstRow && !HeaderPrinted) Flags |= pfTopBorder;
            FLinesData->PaintRow(Row, C, Flags, TRect(Left, Y, Right, Y + Need * LineHeight), Info);
            Y += Need * LineHeight;
            FirstRow = false;
        }
    }
    FLinesData->SetRow(WasRow);
}
