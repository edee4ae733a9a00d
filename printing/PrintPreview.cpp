/*
 * Shows one page of an attached print job, scaled to fit the window, and turns pages by key,
 * scroll bar or page dialog. SetPrintData claims the job and marks it for pagination.
 * PaginateIfNeeded runs the job once for its page count and sets the scroll range from it; Paint
 * then records the current page in a metafile and plays it into the window. ShowPage and the
 * scroller's ScrollTo call each other and stop once position and page agree. The job's InUse and
 * PreviewWindow fields tie it to this window until Release.
 */
#include "printing/PrintPreview.h"

#include "catalog/DMBarPopUpMenus.h"

#include "objects/tools/Messages.h"
#include "objects/windows/Progress.h"
#include "platform/graphics/Metafile.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS(TPrintPrevScroller, TScroller)
IMPLEMENT_CLASS(TPrintPrev, TWindow)

BEGIN_MESSAGE_MAP(TPrintPrev, TWindow)
    MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode)
END_MESSAGE_MAP

void TPrintPrevScroller::ScrollTo(Integer X, Integer Y) {
    const TPoint Moved = MovePosition(X, Y);
    if (Moved.X == 0 && Moved.Y == 0) return;
    if (auto* P = dynamic_cast<TPrintPrev*>(Window)) P->ShowPage(YPos);
    if (HWND H = WindowHandle()) {
        InvalidateRect(H, nullptr, TRUE);
        UpdateWindow(H);
    }
}

void TPrintPrevScroller::SetPageSize() { XPage = YPage = 1; }

TPrintPrev::TPrintPrev(TComponent* AOwner) : TWindow(AOwner) {
    SetBounds(Left(), Top(), 200, 100);
    SetTabStop(true);
    SetScrollBars(ssVertical);
    SetScroller(new TPrintPrevScroller(this, ScrollBarStyle(), 1, 1, 0, 0));
    // The page is drawn at the window's corner whatever the position.
    Scroller()->AutoOrg = false;
    if (TDM_BarPopUpMenus* M = DM_BarPopUpMenus()) SetPopupMenu(M->PMC_PrnPrev);
}

TPrintPrev::~TPrintPrev() {
    Release();
    if (ApplPosLine && Focused()) ApplPosLine->SetText(String());
}

// Undoes SetPrintData. PreviewWindow is cleared only while it still points here, and with no job
// the call does nothing.
void TPrintPrev::Release() {
    if (!FPrintData) return;
    FPrintData->InUse = false;
    if (FPrintData->PreviewWindow == this) FPrintData->PreviewWindow = nullptr;
    FPrintData->RemoveFreeNotification(this);
    FPrintData = nullptr;
}

void TPrintPrev::SetPrintData(TPrintData* Value) {
    if (Value == FPrintData) return;
    // Checked before Release, so a refused job leaves the present one attached.
    if (Value && Value->InUse) throw EPrinter(LoadMessageText(20051, {Name()}));
    Release();
    FPrintData = Value;
    if (Value) {
        Value->NeedsPagination = true;
        Value->InUse = true;
        Value->PreviewWindow = this;
        Value->FreeNotification(this);
    }
    FPageIndex = 0;
    Invalidate();
}

void TPrintPrev::Notification(TComponent* AComponent, TOperation Operation) {
    TWindow::Notification(AComponent, Operation);
    // The job is being destroyed, so the pointer is dropped without the writes to the job that
    // Release makes.
    if (Operation == opRemove && AComponent == FPrintData) {
        FPrintData = nullptr;
        Invalidate();
    }
}

void TPrintPrev::UpdatePreview() {
    TPrintData* J = FPrintData;
    // SetPrintData returns early for the job it already holds and refuses one in use, so the job
    // must be released first. The preview goes back to the first page.
    Release();
    SetPrintData(J);
    // The scroll bar's range is set outside a paint: set inside one, the bar was drawn without its range
    // and showed it only after the first page turn.
    if (HandleAllocated()) PaginateIfNeeded();
}

void TPrintPrev::CreateWnd() {
    TWindow::CreateWnd();
    PaginateIfNeeded();
}

void TPrintPrev::ShowPage(Integer Index) {
    // With 5 pages, index 9 becomes 4; with none, the upper bound is -1 and the result is raised
    // to 0.
    Index = std::max<Integer>(0, std::min(Index, PageCount() - 1));
    // ScrollTo calls back into ShowPage with the new position, which sets the page; the outer call
    // then finds the index equal and returns.
    if (Scroller() && Scroller()->YPos != Index) Scroller()->ScrollTo(0, Index);
    if (Index == FPageIndex) return;
    FPageIndex = Index;
    if (ApplPosLine && Focused()) ApplPosLine->SetTextRes(10128, {FPageIndex + 1});
    Invalidate();
}

void TPrintPrev::PaginateIfNeeded() {
    TPrintData* J = FPrintData;
    if (!J || J->Printing || !J->NeedsPagination) return;
    TPageLayOut* L = J->GetPageLayOut();
    if (!L) return;
    // Cleared before the job runs, so that a paint arriving meanwhile does not paginate again.
    J->NeedsPagination = false;
    SetCurrentPrinter(L->PrinterIndex());
    L->Update();
    TPaginationProgress Progress;
    J->BeginPrint(PrintDevice().Canvas(), false, true);
    J->PrintCanvas = nullptr;
    FPageIndex = 0;
    // One unit of the bar per page, from the first (set directly: this may run inside a paint).
    if (Scroller()) {
        Scroller()->YPos = 0;
        Scroller()->SetRange(0, std::max<Integer>(0, J->PageCount - 1));
    }
    if (ApplPosLine && Focused()) ApplPosLine->SetTextRes(10128, {1});
}

void TPrintPrev::Paint() {
    TCanvas* C = Canvas();
    C->Brush()->SetColor(Color());
    C->Brush()->SetStyle(bsSolid);
    C->FillRect(ClientRect());
    TPrintData* J = FPrintData;
    // The window is already filled with its colour, so a return before the page is drawn leaves it
    // empty.
    if (!J || J->Printing) return;
    PaginateIfNeeded();
    TPageLayOut* L = J->GetPageLayOut();
    if (!L) return;
    TPrintDevice& D = PrintDevice();
    SetCurrentPrinter(L->PrinterIndex());
    L->Update();
    if (!J->BeginPrint(D.Canvas(), false, false)) return;
    FPageIndex = std::max<Integer>(0, std::min(FPageIndex, J->PageCount - 1));
    TPrintData* PJ = J->GetPagePrintData(FPageIndex);
    if (!PJ) return;
    const TDeviceCaps Caps = D.Caps();
    const HDC Ref = D.Handle();
    if (!Ref || Caps.LogPixelsX <= 0 || Caps.LogPixelsY <= 0) return;
    // The whole sheet in printer dots, its frame in hundredths of a millimetre.
    const TRect Frame(0, 0, RoundEven(Caps.PhysicalWidth * 2540.0 / Caps.LogPixelsX),
                      RoundEven(Caps.PhysicalHeight * 2540.0 / Caps.LogPixelsY));
    HDC Mf = CreateEnhMetaFile(Ref, QString(), &Frame, QString());
    if (!Mf) return;
    const double Aspect = Caps.PhysicalHeight > 0 ? double(Caps.PhysicalWidth) / Caps.PhysicalHeight : 1.0;
    // The sheet keeps its proportions within a margin of 14 pixels in all per direction. A client
    // area of 414 by 514 and an aspect of 0.7 give 400 by 571, which is too high, so the height
    // becomes 500 and the width 350.
    Integer W = ClientWidth() - 14, H = RoundEven(W / Aspect);
    if (ClientHeight() - 14 < H) {
        H = ClientHeight() - 14;
        W = RoundEven(H * Aspect);
    }
    TCanvas MC;
    MC.SetHandle(Mf);
    struct TBack {
        TPrintData* J;
        TPrintData* PJ;
        // Runs on every way out, exceptions included, and before MC is destroyed, as Back is
        // declared after it; otherwise the job would keep a pointer to a dead canvas.
        ~TBack() {
            J->PreviewMode = PJ->PreviewMode = false;
            J->PrintCanvas = PJ->PrintCanvas = nullptr;
        }
    } Back{J, PJ};
    J->PreviewMode = PJ->PreviewMode = true;
    J->PrintCanvas = PJ->PrintCanvas = &MC;
    MC.Pen()->SetColor(clBlack);
    // Frames as thick as printed: the pen is scaled to the printer the page is drawn in, not the screen.
    MC.Pen()->SetWidth(RoundEven(L->PenWidth * Caps.LogPixelsX / 96.0));
    const double SX = DotsPerTenthMmX(Caps), SY = DotsPerTenthMmY(Caps);
    const Integer CL = RoundEven(L->OffsetX * SX), CT = RoundEven(L->OffsetY * SY);
    IntersectClipRect(Mf, CL, CT, CL + RoundEven(L->PrintWidth * SX), CT + RoundEven(L->PrintHeight * SY));
    try {
        PJ->PrintPage(FPageIndex);
    } catch (...) {
        // The canvas lets go of the handle first, since closing the metafile ends that device
        // context; the closed metafile still has to be deleted.
        MC.SetHandle(nullptr);
        DeleteEnhMetaFile(CloseEnhMetaFile(Mf));
        throw;
    }
    MC.SetHandle(nullptr);
    HENHMETAFILE Emf = CloseEnhMetaFile(Mf);
    const Integer Left = RoundEven((ClientWidth() - W) / 2.0), Top = RoundEven((ClientHeight() - H) / 2.0);
    FPageRect = TRect(Left, Top, Left + W, Top + H);
    C->Brush()->SetColor(clWhite);
    C->FillRect(FPageRect);
    PlayEnhMetaFile(C->Handle(), Emf, &FPageRect);
    DeleteEnhMetaFile(Emf);
    C->Brush()->SetStyle(bsClear);
    C->Pen()->SetWidth(1);
    C->Pen()->SetColor(clBlack);
    // Rectangle leaves out its right and bottom edge, so adding 1 puts the border just outside the
    // page on all four sides; the clear brush keeps the page visible.
    C->Rectangle(Left - 1, Top - 1, Left + W + 1, Top + H + 1);
    C->Pen()->SetColor(TColor(RGB(128, 128, 128)));
    for (Integer K = 1; K <= 2; ++K) {
        C->MoveTo(Left + K, Top + H + K);
        C->LineTo(Left + W + K, Top + H + K);
        C->LineTo(Left + W + K, Top + K - 1);
    }
    C->Brush()->SetStyle(bsSolid);
}

void TPrintPrev::KeyDown(Word& Key, TShiftState Shift) {
    // This is -1 without a job, which ShowPage raises to 0. Setting Key to 0 below marks the key
    // as handled.
    const Integer Last = PageCount() - 1;
    const bool Ctrl = Shift.Contains(ssCtrl);
    switch (Key) {
    case VK_PRIOR:
    case VK_UP:
        if (Ctrl) ShowPage(0);
        else if (FPageIndex > 0) ShowPage(FPageIndex - 1);
        Key = 0;
        return;
    case VK_NEXT:
    case VK_DOWN:
        if (Ctrl) ShowPage(Last);
        else if (FPageIndex < Last) ShowPage(FPageIndex + 1);
        Key = 0;
        return;
    case VK_HOME:
        ShowPage(0);
        Key = 0;
        return;
    case VK_END:
        ShowPage(Last);
        Key = 0;
        return;
    default: TWindow::KeyDown(Key, Shift);
    }
}

void TPrintPrev::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (CanFocus()) SetFocus();
    TWindow::MouseDown(Button, Shift, X, Y);
}

void TPrintPrev::DoEnter() {
    TWindow::DoEnter();
    if (!ApplPosLine) return;
    if (FPrintData && !FPrintData->NeedsPagination) ApplPosLine->SetTextRes(10128, {FPageIndex + 1});
    else ApplPosLine->SetText(String());
}

void TPrintPrev::DoExit() {
    if (ApplPosLine) ApplPosLine->SetText(String());
    TWindow::DoExit();
}

void TPrintPrev::GoToPage() {
    Integer No = FPageIndex + 1;
    // The dialog counts from 1 and the index from 0; ShowPage limits a number beyond the last
    // page.
    if (GoToPageDialog && GoToPageDialog(No)) ShowPage(No - 1);
}

void TPrintPrev::Print() {
    if (FPrintData) FPrintData->ExecutePrint();
    // The job is attached anew whatever came of the printing, so the preview is paginated again
    // from its present settings.
    UpdatePreview();
}

void TPrintPrev::PrintFormat() {
    if (FPrintData) FPrintData->ExecutePrintFormat();
    UpdatePreview();
}
