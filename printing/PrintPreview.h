#pragma once
// TPrintPrev: one page of a print job at a time, as a picture of the whole sheet fitted into the window.
// The job paginates on the printer; each page is recorded as a metafile of the sheet in printer dots with
// the printer as the reference device, clipped to the printable area, and played scaled into the window.
// The application's print-preview actions reach it as TPrintPrevTarget.
#include "catalog/DMActions.h"
#include "objects/windows/WinBases.h"
#include "platform/forms/Controls.h"
#include "printing/PrintData.h"

// The preview's vertical scroll bar: one unit is one page. A changed position repaints the whole window
// at once (the page is drawn again, not moved).
class TPrintPrevScroller : public TScroller {
    DECLARE_CLASS(TPrintPrevScroller, TScroller)
public:
    using TScroller::TScroller;
    void ScrollTo(Integer X, Integer Y) override;
    // A page step is one page.
    void SetPageSize() override;
};

class TPrintPrev : public TWindow, public TPrintPrevTarget {
    DECLARE_CLASS(TPrintPrev, TWindow)
    DECLARE_MESSAGE_MAP
public:
    explicit TPrintPrev(TComponent* AOwner);
    ~TPrintPrev() override;

    TPrintData* PrintData() const { return FPrintData; }
    // EPrinter 20051 for a job already in use elsewhere.
    void SetPrintData(TPrintData* Value);
    // Index is lowered to the last page.
    void ShowPage(Integer Index);
    Integer PageIndex() const { return FPageIndex; }
    Integer PageCount() const { return FPrintData ? FPrintData->PageCount : 0; }
    // Detaches and attaches the job again: the next paint paginates.
    void UpdatePreview();
    // The go-to-page dialog (TF_GoToPage): the page number from 1, false when cancelled.
    static inline std::function<bool(Integer& PageNo)> GoToPageDialog;
    // The page rectangle shown in the window (client coordinates), after the last paint.
    TRect PageRect() const { return FPageRect; }
    // Paginates now when the job needs it (the first paint does it otherwise).
    void PaginateIfNeeded();
    // A page key as if pressed in the preview (the tool buttons of the preview window).
    void PageKey(Word Key, TShiftState Shift) { KeyDown(Key, Shift); }

    // ---- TPrintPrevTarget ----
    bool HasPrintData() override { return FPrintData != nullptr; }
    Integer CurrentPage() override { return FPageIndex; }
    Integer LastPage() override { return PageCount() - 1; }
    bool HasOnPrint() override { return FPrintData && FPrintData->OnPrint; }
    bool HasOnPrintFormat() override { return FPrintData && FPrintData->OnPrintFormat; }
    void GoToPage() override;
    void Print() override;
    void PrintFormat() override;

protected:
    void CreateWnd() override;
    void Paint() override;
    using TWindow::Paint;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DoEnter() override;
    void DoExit() override;

private:
    // The arrow keys turn pages.
    void WMGetDlgCode(TMessage& M) { M.Result = DLGC_WANTARROWS; }
    void Release();
    TPrintData* FPrintData = nullptr;
    Integer FPageIndex = 0;
    TRect FPageRect;
};
