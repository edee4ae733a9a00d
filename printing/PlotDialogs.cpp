/*
 * Runs the plot, plot format and preview windows over the plot jobs and their layouts.
 * RunPlotDialog, RunPlotFormatDialog and ShowPlotPreview each create a form, hand it a job or its
 * layout, show it modally and free it on return; SelectPlotFileName asks for the output file.
 * InstallPlotDialogs registers these functions with the plotting code. Besides the returned
 * TPlotChoice, results travel through shared state: the drawing picked goes into
 * DrawState().PlottedPicture, and format changes go straight into the job's layout, through the
 * record from PlotRecord() when there is one. That record is relinked silently while a window uses
 * it and must get its former link back.
 */
#include "printing/PlotDialogs.h"

#include "catalog/DMSystem.h"
#include "components/Edits.h"
#include "components/LookUpControls.h"
#include "components/LookUps.h"
#include "components/Records.h"
#include "components/TabSets.h"
#include "drawing/DrawState.h"
#include "objects/tools/DrawHelpers.h"
#include "objects/tools/Evaluator.h"
#include "objects/tools/FormPlacement.h"
#include "objects/tools/Messages.h"
#include "objects/tools/Settings.h"
#include "platform/controls/ActnList.h"
#include "platform/controls/Dialogs.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/StringTable.h"
#include "platform/forms/WaitCursor.h"
#include "printing/PlotPreview.h"
#include "printing/PrintDialogs.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

// The names are plain strings, so renaming a member does not rename its entry. PageEditChange,
// PageEditMouseDown and TabChange have no entry here, because FormCreate hooks them up in code.
BEGIN_CLASS(TF_Plot, TBar_Form)
    PUBLISHED_FIELD("L_Printer", &TF_Plot::L_Printer)
    PUBLISHED_FIELD("PloterName", &TF_Plot::PloterName)
    PUBLISHED_FIELD("GB_Range", &TF_Plot::GB_Range)
    PUBLISHED_FIELD("RB_PlotAll", &TF_Plot::RB_PlotAll)
    PUBLISHED_FIELD("RB_PlotPages", &TF_Plot::RB_PlotPages)
    PUBLISHED_FIELD("L_FirstPage", &TF_Plot::L_FirstPage)
    PUBLISHED_FIELD("ED_FirstPage", &TF_Plot::ED_FirstPage)
    PUBLISHED_FIELD("L_LastPage", &TF_Plot::L_LastPage)
    PUBLISHED_FIELD("ED_LastPage", &TF_Plot::ED_LastPage)
    PUBLISHED_FIELD("GB_Copies", &TF_Plot::GB_Copies)
    PUBLISHED_FIELD("L_Copies", &TF_Plot::L_Copies)
    PUBLISHED_FIELD("ED_Copies", &TF_Plot::ED_Copies)
    PUBLISHED_FIELD("CB_SortCopies", &TF_Plot::CB_SortCopies)
    PUBLISHED_FIELD("CB_PlotToFile", &TF_Plot::CB_PlotToFile)
    PUBLISHED_FIELD("GB_Plot", &TF_Plot::GB_Plot)
    PUBLISHED_FIELD("TS_DataRes", &TF_Plot::TS_DataRes)
    PUBLISHED_FIELD("L_Pictures", &TF_Plot::L_Pictures)
    PUBLISHED_FIELD("CB_Pictures", &TF_Plot::CB_Pictures)
    PUBLISHED_FIELD("L_CurentPicture", &TF_Plot::L_CurentPicture)
    PUBLISHED_FIELD("Btn_Ok", &TF_Plot::Btn_Ok)
    PUBLISHED_FIELD("Btn_Cancel", &TF_Plot::Btn_Cancel)
    PUBLISHED_FIELD("Btn_Help", &TF_Plot::Btn_Help)
    PUBLISHED_FIELD("Btn_Setup", &TF_Plot::Btn_Setup)
    PUBLISHED_METHOD("FormCreate", &TF_Plot::FormCreate)
    PUBLISHED_METHOD("FormDestroy", &TF_Plot::FormDestroy)
    PUBLISHED_METHOD("FormShow", &TF_Plot::FormShow)
    PUBLISHED_METHOD("FormCloseQuery", &TF_Plot::FormCloseQuery)
    PUBLISHED_METHOD("FormKeyDown", &TF_Plot::FormKeyDown)
    PUBLISHED_METHOD("RangeClick", &TF_Plot::RangeClick)
    PUBLISHED_METHOD("HelpClick", &TF_Plot::HelpClick)
    PUBLISHED_METHOD("SetupClick", &TF_Plot::SetupClick)
    PUBLISHED_METHOD("CB_PicturesChange", &TF_Plot::CB_PicturesChange)
END_CLASS

BEGIN_CLASS(TF_PlotAbort, TBar_Form)
    PUBLISHED_FIELD("Page", &TF_PlotAbort::Page)
    PUBLISHED_FIELD("PrinterName", &TF_PlotAbort::PrinterName)
    PUBLISHED_FIELD("Port", &TF_PlotAbort::Port)
    PUBLISHED_FIELD("Btn_Abort", &TF_PlotAbort::Btn_Abort)
    PUBLISHED_METHOD("AbortClick", &TF_PlotAbort::AbortClick)
END_CLASS

namespace {
// Owns a form or dialog for the length of a function, so it is released through TFreeObject on
// early returns and exceptions too.
template <class T>
using TFormPtr = std::unique_ptr<T, TFreeObject>;
// A sheet count as the range edits take it (a plot run refuses counts past the job's limit anyway).
Integer DialogCount(Int64 Sheets) { return Integer(std::min<Int64>(Sheets, std::numeric_limits<Integer>::max())); }
// Reads an edit's text as an expression. V is usable only when the result is true: text that
// cannot be evaluated, or that leaves V at EmptyFloat, gives false, and the callers then skip the
// value.
bool EditNumber(TNumEdit* E, double& V) {
    // EmptyFloat goes in first, so an evaluation that reports success without setting a value
    // still counts as empty.
    V = EmptyFloat;
    return EvaluateFloat(E->Text(), V) && V != EmptyFloat;
}
}  // namespace

// ---- TF_Plot ----

void TF_Plot::FormCreate(TObject*) {
    // A mouse press counts the same as typing: clicking into either page edit is enough to switch
    // the range to pages.
    for (TNumEdit* E : {ED_FirstPage, ED_LastPage}) {
        E->OnChange = [this](TObject* S) { PageEditChange(S); };
        E->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) { PageEditMouseDown(S, B, Sh, X, Y); };
    }
    // Hooked before SetJobs fills the tabs, so a tab change raised while they are set up also
    // reaches TabChange.
    TS_DataRes->OnChange = [this](TObject* S, Integer N, bool& A) { TabChange(S, N, A); };
    LoadFormPosition(this, 1);
}

// Uses the same number 1 as LoadFormPosition in FormCreate; the two must stay equal for the
// position to be found again.
void TF_Plot::FormDestroy(TObject*) { SaveFormPosition(this, 1); }

// Brings the labels in line with the radio buttons before the user has clicked anything.
void TF_Plot::FormShow(TObject*) { RangeClick(nullptr); }

// Only the two labels follow the radio buttons. The edits are left enabled on purpose of
// PageEditChange, which needs clicks and typing in them to turn the page range on.
void TF_Plot::RangeClick(TObject*) {
    const bool Pages = RB_PlotPages->Checked();
    L_FirstPage->SetEnabled(Pages);
    L_LastPage->SetEnabled(Pages);
}

// Called for typing and, through PageEditMouseDown, for clicks. FPresetting marks values set by
// the program; without that test, SetRange filling the edits would itself switch the dialog from
// all sheets to a page range.
void TF_Plot::PageEditChange(TObject*) {
    if (FPresetting) return;
    if (!RB_PlotPages->Checked()) RB_PlotPages->SetCheckedValue(true);
    RangeClick(nullptr);
}

void TF_Plot::PageEditMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) { PageEditChange(Sender); }

// Only F1 with an active control is handled; other keys pass through.
void TF_Plot::FormKeyDown(TObject*, Word& Key, TShiftState) {
    if (Key == VK_F1 && ActiveControl()) HandleHintHelpKey(ActiveControl(), Key);
}

// "Pomoc" opens the dialog's help topic (F1 in a control shows the control's hint).
void TF_Plot::HelpClick(TObject*) {
    if (Application) Application->HelpContext(HelpContext());
}

// Execute's result is not looked at: the caption is read back from the print device in either
// case, so a cancelled setup just shows the device's present printer.
void TF_Plot::SetupClick(TObject*) {
    TFormPtr<TPrinterSetupDialog> D(new TPrinterSetupDialog(this));
    D->Execute();
    PloterName->SetCaption(PrintDevice().PrinterName());
}

// Checks the page range and the copies only when the dialog closes with OK; on other results
// CanClose stays as it came in. FRangeCount is the sheet count last put into the range edits, so
// the check follows the drawing chosen at that moment.
void TF_Plot::FormCloseQuery(TObject*, bool& CanClose) {
    if (ModalResult() != mrOk) return;
    CanClose = CheckPageRange(RB_PlotPages->Checked(), ED_FirstPage, ED_LastPage, ED_Copies, FRangeCount);
}

// Walks FTab steps along the chain from the first job. The walk stops at the last job if the chain
// is shorter than the tab number, and gives null only when there is no first job.
TCustomPicturePlotData* TF_Plot::SelectedJob() const {
    TCustomPicturePlotData* J = FFirst;
    for (Integer I = 0; I < FTab && J && J->NextPicturePlotData(); ++I) J = J->NextPicturePlotData();
    return J;
}

// Presets the range to 1..Last and keeps the count for FormCloseQuery. A count of 0 or less
// becomes 1, so the edits show 1 to 1 instead of a range that ends before it starts.
void TF_Plot::SetRange(Integer Last) {
    FRangeCount = std::max<Integer>(1, Last);
    // Keeps PageEditChange from taking these two assignments for the user's input.
    FPresetting = true;
    ED_FirstPage->SetValue(1);
    ED_LastPage->SetValue(std::max<Integer>(1, Last));
    FPresetting = false;
}

// Must be called before the dialog is shown: it binds the job chain, builds the tabs, picks the
// first tab and fills the drawing list. Total is used as the range when all drawings of the job
// are chosen.
void TF_Plot::SetJobs(TCustomPicturePlotData* Job, Integer Total) {
    FFirst = Job;
    FTotal = Total;
    FPresetting = true;
    ED_Copies->SetValue(1);
    FPresetting = false;
    // One tab per job of the chain.
    TS_DataRes->Tabs()->Clear();
    // N counts the tabs; Chosen is the first job that holds the current drawing. With three jobs
    // and the current drawing in the second, N ends at 3 and Chosen at 1.
    Integer N = 0, Chosen = -1;
    TDrawState& St = DrawState();
    TObject* Current = PlotCurrentPicture();
    for (TCustomPicturePlotData* J = Job; J; J = J->NextPicturePlotData()) {
        TS_DataRes->Tabs()->Add(J->Caption);
        TS_DataRes->Tabs()->TabObject(N)->SetHint(J->Hint);
        if (Chosen < 0 && Current && J->IndexOfPicture(Current) >= 0) Chosen = N;
        ++N;
        // The chain may be a ring. Without this stop, a last job that points back to Job would add
        // tabs endlessly.
        if (J->NextPicturePlotData() == Job) break;
    }
    // A single job needs no tab strip.
    TS_DataRes->SetVisible(N >= 2);
    // No job holds the current drawing: the drawing left from an earlier choice is dropped and the
    // first tab is taken.
    if (Chosen < 0) {
        St.PlottedPicture = nullptr;
        Chosen = 0;
    }
    // Set here as well as in TabChange, so FillPictures finds the right job even if setting the
    // tab index raises no change event.
    FTab = Chosen;
    TS_DataRes->SetTabIndex(Chosen);
    FillPictures();
}

// Moves the dialog to another job. The first job's handler is told before the page total is read
// and the drawing list rebuilt, so what it changes is already in both.
void TF_Plot::TabChange(TObject*, Integer NewTab, bool&) {
    if (FFirst && FFirst->OnPictureGroupChange) FFirst->OnPictureGroupChange(this, NewTab);
    FTab = NewTab;
    // FTotal must belong to the new job before FillPictures runs, because the row for all drawings
    // takes its range from it.
    if (FTab > 0) FTotal = DialogCount(SelectedJob()->TotalPageCount());
    else if (FFirst) FTotal = DialogCount(FFirst->TotalPageCount());
    FillPictures();
}

// Rebuilds the drawing list for the selected job and resets the range to all sheets. A job that
// plots just the current drawing shows that drawing's text as a label in place of the list and
// hides the tabs.
void TF_Plot::FillPictures() {
    TCustomPicturePlotData* J = SelectedJob();
    CB_Pictures->Items()->Clear();
    if (!J) return;
    auto* V = dynamic_cast<TVectPicturesPlotData*>(J);
    const bool CurrentOnly = V && V->PlotingCurentPicture;
    CB_Pictures->SetVisible(!CurrentOnly);
    L_Pictures->SetVisible(!CurrentOnly);
    L_CurentPicture->SetVisible(CurrentOnly);
    if (CurrentOnly) {
        TS_DataRes->SetVisible(false);
        String T;
        J->GetPictureText(0, 3, T);
        L_CurentPicture->SetCaption(T);
    }
    const Integer N = J->PictureCount();
    for (Integer I = 0; I < N; ++I) {
        String T;
        J->GetPictureText(I, 1, T);
        CB_Pictures->Items()->Add(T);
    }
    // The extra row comes after the drawings and stands for all of them. With 3 drawings, rows 0
    // to 2 are the drawings and row 3 is this one; with a single drawing it would repeat row 0, so
    // it is left out.
    if (N >= 2) CB_Pictures->Items()->Add(LoadStr(10360));
    const Integer Current = J->IndexOfPicture(PlotCurrentPicture());
    // Starts on the current drawing if this job has it, else on the first row.
    CB_Pictures->SetItemIndex(Current >= 0 ? Current : 0);
    RB_PlotAll->SetCheckedValue(true);
    // Called directly so that the range and PlottedPicture match the new row without relying on a
    // change event from the list.
    CB_PicturesChange(nullptr);
    RB_PlotAll->SetCheckedValue(true);
    RangeClick(nullptr);
}

// Turns the chosen row into the drawing to plot and its sheet range. A row from 0 to N-1 stores
// that drawing in the shared draw state; with 3 drawings, row 3 falls to the other branch, which
// clears it and takes the range from FTotal. An empty list ends there too.
void TF_Plot::CB_PicturesChange(TObject*) {
    TCustomPicturePlotData* J = SelectedJob();
    if (!J) return;
    const Integer Row = CB_Pictures->ItemIndex();
    const Integer N = J->PictureCount();
    if (Row >= 0 && Row < N) {
        DrawState().PlottedPicture = J->GetPicture(Row);
        FOneDrawing = true;
        // The range covers the sheets of this one drawing; a count of 0 is raised to 1.
        SetRange(std::max<Integer>(1, DialogCount(J->PageCountOf(Row))));
    } else {
        DrawState().PlottedPicture = nullptr;
        FOneDrawing = false;
        SetRange(FTotal);
    }
}

// Collects the settings once the dialog has closed. An edit that cannot be read leaves its field
// at the default of TPlotChoice, and fractions are cut off, so 2.7 becomes 2. The drawing itself
// is not copied in: OneDrawing tells that one was picked, and DrawState().PlottedPicture holds it.
TPlotChoice TF_Plot::Choice() const {
    TPlotChoice C;
    C.PlotPages = RB_PlotPages->Checked();
    double V = 0;
    if (EditNumber(ED_FirstPage, V)) C.FirstPage = Integer(V);
    if (EditNumber(ED_LastPage, V)) C.LastPage = Integer(V);
    if (EditNumber(ED_Copies, V)) C.Copies = Integer(V);
    C.SortCopies = CB_SortCopies->Checked();
    C.PlotToFile = CB_PlotToFile->Checked();
    C.OneDrawing = FOneDrawing;
    C.Tab = FTab;
    return C;
}

// Returns false and leaves Choice untouched unless the dialog closed with OK, which FormCloseQuery
// allows only for a range that passed its check. PlottedPicture, in contrast, has already followed
// the list and is not put back on cancel.
bool RunPlotDialog(TCustomPicturePlotData* Job, Integer Total, const String& Printer, TPlotChoice& Choice) {
    TFormPtr<TF_Plot> F(Create<TF_Plot>(Application));
    F->PloterName->SetCaption(Printer);
    F->SetJobs(Job, Total);
    if (F->ShowModal() != mrOk) return false;
    Choice = F->Choice();
    return true;
}

// ---- TF_PlotAbort ----

void TF_PlotAbort::AbortClick(TObject*) {
    // Set before Close, so code that runs during the closing already sees the request.
    Aborted = true;
    Close();
}

// ---- TF_PlotFormat ----

BEGIN_CLASS(TF_PlotFormat, TBar_Form)
    PUBLISHED_FIELD("L_Printer", &TF_PlotFormat::L_Printer)
    PUBLISHED_FIELD("CB_Printer", &TF_PlotFormat::CB_Printer)
    PUBLISHED_FIELD("L_PaperSize", &TF_PlotFormat::L_PaperSize)
    PUBLISHED_FIELD("CB_PaperSize", &TF_PlotFormat::CB_PaperSize)
    PUBLISHED_FIELD("L_PaperSource", &TF_PlotFormat::L_PaperSource)
    PUBLISHED_FIELD("CB_PaperSource", &TF_PlotFormat::CB_PaperSource)
    PUBLISHED_FIELD("GB_Margins", &TF_PlotFormat::GB_Margins)
    PUBLISHED_FIELD("L_MargT", &TF_PlotFormat::L_MargT)
    PUBLISHED_FIELD("ED_MargT", &TF_PlotFormat::ED_MargT)
    PUBLISHED_FIELD("L_MargB", &TF_PlotFormat::L_MargB)
    PUBLISHED_FIELD("ED_MargB", &TF_PlotFormat::ED_MargB)
    PUBLISHED_FIELD("L_MargL", &TF_PlotFormat::L_MargL)
    PUBLISHED_FIELD("ED_MargL", &TF_PlotFormat::ED_MargL)
    PUBLISHED_FIELD("L_MargR", &TF_PlotFormat::L_MargR)
    PUBLISHED_FIELD("ED_MargR", &TF_PlotFormat::ED_MargR)
    PUBLISHED_FIELD("GB_Orientation", &TF_PlotFormat::GB_Orientation)
    PUBLISHED_FIELD("Img_Portrait", &TF_PlotFormat::Img_Portrait)
    PUBLISHED_FIELD("RB_Portrait", &TF_PlotFormat::RB_Portrait)
    PUBLISHED_FIELD("Img_Landscape", &TF_PlotFormat::Img_Landscape)
    PUBLISHED_FIELD("RB_Landscape", &TF_PlotFormat::RB_Landscape)
    PUBLISHED_FIELD("GB_Scale", &TF_PlotFormat::GB_Scale)
    PUBLISHED_FIELD("L_Scale", &TF_PlotFormat::L_Scale)
    PUBLISHED_FIELD("ED_PlotScale", &TF_PlotFormat::ED_PlotScale)
    PUBLISHED_FIELD("CB_StandardScale", &TF_PlotFormat::CB_StandardScale)
    PUBLISHED_FIELD("GB_Plot", &TF_PlotFormat::GB_Plot)
    PUBLISHED_FIELD("RB_PlotAll", &TF_PlotFormat::RB_PlotAll)
    PUBLISHED_FIELD("RB_PlotWindow", &TF_PlotFormat::RB_PlotWindow)
    PUBLISHED_FIELD("L_ColorMode", &TF_PlotFormat::L_ColorMode)
    PUBLISHED_FIELD("CB_ColorMode", &TF_PlotFormat::CB_ColorMode)
    PUBLISHED_FIELD("Btn_Ok", &TF_PlotFormat::Btn_Ok)
    PUBLISHED_FIELD("Btn_Cancel", &TF_PlotFormat::Btn_Cancel)
    PUBLISHED_FIELD("Btn_Help", &TF_PlotFormat::Btn_Help)
    PUBLISHED_METHOD("FormCreate", &TF_PlotFormat::FormCreate)
    PUBLISHED_METHOD("FormDestroy", &TF_PlotFormat::FormDestroy)
    PUBLISHED_METHOD("FormShow", &TF_PlotFormat::FormShow)
    PUBLISHED_METHOD("FormActivate", &TF_PlotFormat::FormActivate)
    PUBLISHED_METHOD("FormCloseQuery", &TF_PlotFormat::FormCloseQuery)
    PUBLISHED_METHOD("FormClose", &TF_PlotFormat::FormClose)
    PUBLISHED_METHOD("Img_PortraitClick", &TF_PlotFormat::Img_PortraitClick)
    PUBLISHED_METHOD("Img_LandscapeClick", &TF_PlotFormat::Img_LandscapeClick)
    PUBLISHED_METHOD("HelpClick", &TF_PlotFormat::HelpClick)
    PUBLISHED_METHOD("CB_StandardScaleChange", &TF_PlotFormat::CB_StandardScaleChange)
END_CLASS

namespace {
// Gives the id behind the chosen row, or Default when the box has no list, no row is chosen or the
// row lies outside the list. The callers use EmptyInt to tell "nothing chosen" from a real id.
Integer SelectedId(TLookUpComboBox* Box, Integer Default = EmptyInt) {
    TCustomLookUp* L = Box->LookUp();
    const Integer I = Box->ItemIndex();
    if (!L || I < 0 || I >= L->GetCount()) return Default;
    return L->GetItem(I)->GetId();
}
// Selects by id, not by row, because the same id can stand in different rows once the list
// changes. A box without a list gets no selection.
void SelectId(TLookUpComboBox* Box, Integer Id) {
    TCustomLookUp* L = Box->LookUp();
    Box->SetItemIndex(L ? L->IndexOfId(Id) : -1);
}
}  // namespace

// Null means there is no record or it has no such field; the callers then work on the layout
// directly.
TCustomQVField* TF_PlotFormat::RecordField(const char* Name) const {
    return FRecord ? FRecord->FindField(QString::fromLatin1(Name)) : nullptr;
}

// Prepares the lists only; the values wait for FormShow, because the layout is set after the form
// is created. There are two ways: with the editor's record its field lookups feed the boxes,
// otherwise the data module's own printer lookups are created. FormDestroy must undo the same way.
void TF_PlotFormat::FormCreate(TObject*) {
    // Defaults for the rows stored with the form. A row's index is also its index here, so list
    // and ids must change together.
    FScaleIds.assign(ScaleRows.begin(), ScaleRows.end());
    FColorIds = {1, 2, 3, 4};
    const TPlotRecordLink& Link = PlotRecord();
    TDM_System* M = DM_System();
    if (Link.Record) {
        // The editor's record: unlinked until the dialog shows, its printer lookups attached.
        FRecord = Link.Record;
        FWasLink = FRecord->LinkObject();
        FRecord->SetLinkObjectSilent(nullptr);
        if (Link.AttachPrinterLookUps) Link.AttachPrinterLookUps();
        auto Rows = [](TCustomQVField* F, TComboBox* Box, std::vector<Integer>& Ids) {
            TCustomLookUp* L = F ? F->LookUp() : nullptr;
            // Without lookup rows, the box and its default ids both stay as they are, still
            // matching each other.
            if (!L || L->GetCount() == 0) return;
            Box->Items()->Clear();
            Ids.clear();
            for (Integer I = 0; I < L->GetCount(); ++I) {
                Box->Items()->Add(L->GetItem(I)->GetCaption());
                Ids.push_back(L->GetItem(I)->GetId());
            }
        };
        Rows(RecordField("PF_StandardScale"), CB_StandardScale, FScaleIds);
        Rows(RecordField("PF_PlotColorMode"), CB_ColorMode, FColorIds);
    } else if (M) {
        M->CreatePrinterLookUps();
    }
    // Prefers the list attached to the record's field and falls back to the data module's list.
    auto ListOf = [this](const char* Field, TCustomLookUp* Own) {
        TCustomQVField* F = RecordField(Field);
        return F && F->LookUp() ? F->LookUp() : Own;
    };
    if (M) {
        CB_Printer->SetLookUp(ListOf("PF_PrinterIndex", M->LUp_Printers));
        CB_PaperSize->SetLookUp(ListOf("PF_PaperSize", M->LUp_PaperSize));
        CB_PaperSource->SetLookUp(ListOf("PF_PaperSource", M->LUp_PaperSource));
    }
    // Hooked after the lists are attached, so attaching them cannot run PrinterChange.
    CB_Printer->OnChange = [this](TObject* S) { PrinterChange(S); };
    ED_PlotScale->OnChange = [this](TObject* S) { ED_PlotScaleChange(S); };
    LoadFormPosition(this, 1);
}

// The boxes let go of their lists first, since the lookups are detached or freed right after and
// the boxes would otherwise still point to them.
void TF_PlotFormat::FormDestroy(TObject*) {
    CB_Printer->SetLookUp(nullptr);
    CB_PaperSize->SetLookUp(nullptr);
    CB_PaperSource->SetLookUp(nullptr);
    if (FRecord) {
        const TPlotRecordLink& Link = PlotRecord();
        // Detaches only if the shared link still names the record this dialog took; by now another
        // record may stand there.
        if (Link.Record == FRecord && Link.DetachPrinterLookUps) Link.DetachPrinterLookUps();
        // Linked again where it was: the layout edited may go before the record does.
        FRecord->SetLinkObjectSilent(FWasLink);
    } else if (TDM_System* M = DM_System()) {
        M->FreePrinterLookUps();
    }
}

// Refills the paper size and source lists for the chosen printer, -1 if none is chosen, and then
// looks for the former paper in them.
void TF_PlotFormat::PrinterChange(TObject*) {
    TDM_System* M = DM_System();
    if (!M) return;
    const Integer Printer = SelectedId(CB_Printer, -1);
    // The ids have to be read before SetPrinterIndex changes the lists: afterwards the old row
    // numbers may point to other papers.
    const Integer Size = SelectedId(CB_PaperSize), Source = SelectedId(CB_PaperSource);
    if (M->LUp_PaperSize) M->LUp_PaperSize->SetPrinterIndex(Printer);
    if (M->LUp_PaperSource) M->LUp_PaperSource->SetPrinterIndex(Printer);
    // The paper stays when the new printer has it.
    SelectId(CB_PaperSize, Size);
    SelectId(CB_PaperSource, Source);
}

// Refreshes the paper lists for the printer shown each time the window becomes active; the chosen
// paper is kept by its id.
void TF_PlotFormat::FormActivate(TObject*) {
    if (LayOut) PrinterChange(nullptr);
}

// Loads the layout into the controls. The order matters: keep the old values for cancel, make the
// printer current, let the layout update itself, link the record, and only then read the fields,
// so that they show the updated layout.
void TF_PlotFormat::FormShow(TObject*) {
    if (!LayOut) return;
    TWaitCursor Wait;
    // Taken before anything below can change the layout; FormCloseQuery puts these back on cancel.
    FWasPrinter = LayOut->PrinterIndex();
    FWasPaperSize = LayOut->PaperSize;
    FWasPaperSource = LayOut->PaperSource;
    // The order left, right, top, bottom is relied on by index when the margins are restored.
    FWasMargins = {LayOut->MargL(), LayOut->MargR(), LayOut->MargT(), LayOut->MargB()};
    try {
        // A printer that can no longer be used raises an exception here. The layout then falls
        // back to printer -1 with fixed paper values and portrait, so the dialog still opens.
        SetCurrentPrinter(LayOut->PrinterIndex());
        CheckPrinterHandle();
    } catch (const Exception&) {
        LayOut->SetPrinterIndex(-1);
        LayOut->PaperSource = 1;
        LayOut->PaperSize = 9;
        LayOut->Orientation = 1;
        SetCurrentPrinter(-1);
    }
    if (TDM_System* M = DM_System()) {
        if (M->LUp_PaperSize) M->LUp_PaperSize->SetPrinterIndex(LayOut->PrinterIndex());
        if (M->LUp_PaperSource) M->LUp_PaperSource->SetPrinterIndex(LayOut->PrinterIndex());
    }
    LayOut->Update();
    // Linked silently and only after Update; until now the record had no link, so its fields could
    // not have shown this layout.
    if (FRecord) FRecord->SetLinkObjectSilent(LayOut);
    // The values as the record reads them from the layout (the layout's own without the record).
    auto Int = [this](const char* Field, Integer Own) {
        TCustomQVField* F = RecordField(Field);
        return F ? F->GetAsInteger() : Own;
    };
    auto Float = [this](const char* Field, double Own) {
        TCustomQVField* F = RecordField(Field);
        return F ? F->GetAsFloat() : Own;
    };
    auto Bool = [this](const char* Field, bool Own) {
        TCustomQVField* F = RecordField(Field);
        return F ? F->GetAsBoolean() : Own;
    };
    SelectId(CB_Printer, Int("PF_PrinterIndex", LayOut->PrinterIndex()));
    SelectId(CB_PaperSize, Int("PF_PaperSize", LayOut->PaperSize));
    SelectId(CB_PaperSource, Int("PF_PaperSource", LayOut->PaperSource));
    ED_MargT->SetValue(Float("PF_MargT", LayOut->MargT()));
    ED_MargB->SetValue(Float("PF_MargB", LayOut->MargB()));
    ED_MargL->SetValue(Float("PF_MargL", LayOut->MargL()));
    ED_MargR->SetValue(Float("PF_MargR", LayOut->MargR()));
    (Bool("PF_Landscape", LayOut->Orientation == 2) ? RB_Landscape : RB_Portrait)->SetCheckedValue(true);
    // Setting the scale text raises ED_PlotScaleChange, which would move the list to the user row;
    // the flag holds it back while both are set.
    FSettingScale = true;
    // Padded with blanks to four characters: 50 becomes two blanks and 50, while 1000 stays as it
    // is.
    ED_PlotScale->SetText(QString::number(Int("PF_PlotScale", LayOut->Scale)).rightJustified(4));
    // Finds the row of the standard scale, or the row with value -1 for one not listed. With the
    // default rows, 100 gives row 3 and an unlisted 75 gives row 7.
    const auto It = std::find(FScaleIds.begin(), FScaleIds.end(), Int("PF_StandardScale", LayOut->StandardScale));
    const auto User = std::find(FScaleIds.begin(), FScaleIds.end(), -1);
    CB_StandardScale->SetItemIndex(Integer((It != FScaleIds.end() ? It : User) - FScaleIds.begin()));
    FSettingScale = false;
    // With the choice locked, an older window setting in the layout is overruled before the radio
    // buttons read it.
    if (!WhatEnabled) {
        LayOut->PlotAll = true;
        LayOut->PlotWindow = false;
    }
    (Bool("PF_PlotWindow", LayOut->PlotWindow) ? RB_PlotWindow : RB_PlotAll)->SetCheckedValue(true);
    RB_PlotAll->SetEnabled(WhatEnabled);
    RB_PlotWindow->SetEnabled(WhatEnabled);
    const auto Color = std::find(FColorIds.begin(), FColorIds.end(), Int("PF_PlotColorMode", LayOut->ColorMode()));
    // A colour mode not in the list shows the first row.
    CB_ColorMode->SetItemIndex(Color != FColorIds.end() ? Integer(Color - FColorIds.begin()) : 0);
}

// Copies a standard scale into the edit. Rows with a value of 0 or less, such as -1 and -2, carry
// no scale and leave the text alone. In the default list row 4 writes 200.
void TF_PlotFormat::CB_StandardScaleChange(TObject*) {
    const Integer Row = CB_StandardScale->ItemIndex();
    if (Row < 0 || Row >= Integer(FScaleIds.size()) || FScaleIds[size_t(Row)] <= 0) return;
    FSettingScale = true;
    ED_PlotScale->SetText(QString::number(FScaleIds[size_t(Row)]).rightJustified(4));
    FSettingScale = false;
}

// Typing a scale moves the list to the -1 row, as the text need no longer match a standard one.
// Text set by the program is skipped, else picking 200 in the list would at once jump to that row.
void TF_PlotFormat::ED_PlotScaleChange(TObject*) {
    if (FSettingScale) return;
    const auto User = std::find(FScaleIds.begin(), FScaleIds.end(), -1);
    if (User != FScaleIds.end()) CB_StandardScale->SetItemIndex(Integer(User - FScaleIds.begin()));
}

// A click on the picture acts as a click on its radio button.
void TF_PlotFormat::Img_PortraitClick(TObject*) { RB_Portrait->SetCheckedValue(true); }

void TF_PlotFormat::Img_LandscapeClick(TObject*) { RB_Landscape->SetCheckedValue(true); }

// Does the real work of OK and cancel. Cancel restores the values FormShow kept; OK first checks
// the edits, so that nothing is written if one fails, and then stores the values in the layout.
void TF_PlotFormat::FormCloseQuery(TObject*, bool& CanClose) {
    if (!LayOut) return;
    if (ModalResult() != mrOk) {
        // The layout as it was: measuring on the printer raised the margins.
        LayOut->SetPrinterIndex(FWasPrinter);
        LayOut->PaperSize = FWasPaperSize;
        LayOut->PaperSource = FWasPaperSource;
        LayOut->SetMargL(FWasMargins[0]);
        LayOut->SetMargR(FWasMargins[1]);
        LayOut->SetMargT(FWasMargins[2]);
        LayOut->SetMargB(FWasMargins[3]);
        return;
    }
    // The first edit that fails keeps the dialog open.
    for (TNumEdit* E : {ED_MargT, ED_MargB, ED_MargL, ED_MargR, ED_PlotScale}) {
        if (!E->CheckValue(true)) {
            CanClose = false;
            return;
        }
    }
    // Through the record's fields when the editor's record is there (its handlers follow the values).
    auto SetInt = [this](const char* Field, Integer V, const std::function<void(Integer)>& Own) {
        // The field takes the value when the record has it; the direct setter is only the
        // fallback, so a value is not written twice here.
        if (TCustomQVField* F = RecordField(Field)) F->SetAsInteger(V);
        else Own(V);
    };
    auto SetFloat = [this](const char* Field, double V, const std::function<void(double)>& Own) {
        if (TCustomQVField* F = RecordField(Field)) F->SetAsFloat(V);
        else Own(V);
    };
    auto SetBool = [this](const char* Field, bool V, const std::function<void(bool)>& Own) {
        if (TCustomQVField* F = RecordField(Field)) F->SetAsBoolean(V);
        else Own(V);
    };
    TPictureLayOut* L = LayOut;
    double V = 0;
    SetInt("PF_PrinterIndex", SelectedId(CB_Printer, -1), [L](Integer I) { L->SetPrinterIndex(I); });
    const Integer Size = SelectedId(CB_PaperSize);
    // With no paper size chosen, the layout keeps the one it has.
    if (Size != EmptyInt) SetInt("PF_PaperSize", Size, [L](Integer I) { L->PaperSize = I; });
    Integer Source = SelectedId(CB_PaperSource);
    // No source chosen: the first one in the list is taken, or 0 if the list is missing or empty.
    if (Source == EmptyInt) {
        TCustomLookUp* Bins = CB_PaperSource->LookUp();
        Source = Bins && Bins->GetCount() > 0 ? Bins->GetItem(0)->GetId() : 0;
    }
    SetInt("PF_PaperSource", Source, [L](Integer I) { L->PaperSource = I; });
    if (EditNumber(ED_MargT, V)) SetFloat("PF_MargT", V, [L](double X) { L->SetMargT(X); });
    if (EditNumber(ED_MargB, V)) SetFloat("PF_MargB", V, [L](double X) { L->SetMargB(X); });
    if (EditNumber(ED_MargL, V)) SetFloat("PF_MargL", V, [L](double X) { L->SetMargL(X); });
    if (EditNumber(ED_MargR, V)) SetFloat("PF_MargR", V, [L](double X) { L->SetMargR(X); });
    const bool Landscape = RB_Landscape->Checked();
    SetBool("PF_Landscape", Landscape, [L](bool B) { L->Orientation = B ? 2 : 1; });
    const Integer Row = CB_StandardScale->ItemIndex();
    // No valid row is stored as -1, the user scale.
    SetInt("PF_StandardScale", Row >= 0 && Row < Integer(FScaleIds.size()) ? FScaleIds[size_t(Row)] : -1,
           [L](Integer I) { L->StandardScale = I; });
    if (EditNumber(ED_PlotScale, V)) SetInt("PF_PlotScale", Integer(V), [L](Integer I) { L->Scale = I; });
    // The window can be chosen only when WhatEnabled allows it; otherwise the whole drawing is
    // plotted. PlotWindow and PlotAll are always written as opposites.
    const bool Window = WhatEnabled && RB_PlotWindow->Checked();
    SetBool("PF_PlotWindow", Window, [L](bool B) { L->PlotWindow = B; });
    SetBool("PF_PlotAll", !Window, [L](bool B) { L->PlotAll = B; });
    // What the fields leave must be what was chosen.
    L->PlotWindow = Window;
    L->PlotAll = !Window;
    const Integer ColorRow = CB_ColorMode->ItemIndex();
    // Without a valid row the colour mode becomes 1.
    SetInt("PF_PlotColorMode", ColorRow >= 0 && ColorRow < Integer(FColorIds.size()) ? FColorIds[size_t(ColorRow)] : 1,
           [L](Integer I) { L->SetColorMode(I); });
}

void TF_PlotFormat::HelpClick(TObject*) {
    if (Application) Application->HelpContext(HelpContext());
}

void TF_PlotFormat::FormClose(TObject*, TCloseAction&) { SaveFormPosition(this, 1); }

// Edits the job's layout in place, so on true the changes are already in it. LayOut and
// WhatEnabled must be set before ShowModal, because FormShow reads both. A job without a layout
// gives false and no dialog.
bool RunPlotFormatDialog(TCustomPicturePlotData* Job) {
    if (!Job || !Job->PictureLayOut()) return false;
    TFormPtr<TF_PlotFormat> F(Create<TF_PlotFormat>(Application));
    F->LayOut = Job->PictureLayOut();
    auto* V = dynamic_cast<TVectPicturesPlotData*>(Job);
    F->WhatEnabled = V && V->PlotingCurentPicture;
    return F->ShowModal() == mrOk;
}

// ---- TF_PlotPrevCurent ----

BEGIN_CLASS(TF_PlotPrevCurent, TBar_Form)
    PUBLISHED_FIELD("P_Tools", &TF_PlotPrevCurent::P_Tools)
    PUBLISHED_FIELD("Btn_ZoomIn", &TF_PlotPrevCurent::Btn_ZoomIn)
    PUBLISHED_FIELD("Btn_ZoomOut", &TF_PlotPrevCurent::Btn_ZoomOut)
    PUBLISHED_FIELD("Btn_ZoomAll", &TF_PlotPrevCurent::Btn_ZoomAll)
    PUBLISHED_FIELD("Btn_Repaint", &TF_PlotPrevCurent::Btn_Repaint)
    PUBLISHED_FIELD("Btn_Pagenation", &TF_PlotPrevCurent::Btn_Pagenation)
    PUBLISHED_FIELD("Btn_PageNumbers", &TF_PlotPrevCurent::Btn_PageNumbers)
    PUBLISHED_FIELD("Btn_PlotFormat", &TF_PlotPrevCurent::Btn_PlotFormat)
    PUBLISHED_FIELD("Btn_Plot", &TF_PlotPrevCurent::Btn_Plot)
    PUBLISHED_FIELD("Btn_Close", &TF_PlotPrevCurent::Btn_Close)
    PUBLISHED_FIELD("Btn_ScrollLeft", &TF_PlotPrevCurent::Btn_ScrollLeft)
    PUBLISHED_FIELD("Btn_ScrollRight", &TF_PlotPrevCurent::Btn_ScrollRight)
    PUBLISHED_FIELD("Btn_ScrollUp", &TF_PlotPrevCurent::Btn_ScrollUp)
    PUBLISHED_FIELD("Btn_ScrollDown", &TF_PlotPrevCurent::Btn_ScrollDown)
    PUBLISHED_FIELD("Btn_Help", &TF_PlotPrevCurent::Btn_Help)
    PUBLISHED_FIELD("AL_Own", &TF_PlotPrevCurent::AL_Own)
    PUBLISHED_FIELD("Act_PlotFormat", &TF_PlotPrevCurent::Act_PlotFormat)
    PUBLISHED_FIELD("act_Plot", &TF_PlotPrevCurent::act_Plot)
    PUBLISHED_METHOD("FormCreate", &TF_PlotPrevCurent::FormCreate)
    PUBLISHED_METHOD("FormClose", &TF_PlotPrevCurent::FormClose)
    PUBLISHED_METHOD("FormDestroy", &TF_PlotPrevCurent::FormDestroy)
    PUBLISHED_METHOD("FormShow", &TF_PlotPrevCurent::FormShow)
    PUBLISHED_METHOD("ToolClick", &TF_PlotPrevCurent::ToolClick)
    PUBLISHED_METHOD("Btn_CloseClick", &TF_PlotPrevCurent::Btn_CloseClick)
    PUBLISHED_METHOD("HelpClick", &TF_PlotPrevCurent::HelpClick)
    PUBLISHED_METHOD("Act_PlotFormatExecute", &TF_PlotPrevCurent::Act_PlotFormatExecute)
    PUBLISHED_METHOD("act_PlotExecute", &TF_PlotPrevCurent::act_PlotExecute)
END_CLASS

void TF_PlotPrevCurent::FormCreate(TObject*) {
    // The preview is made in code, not listed among the published fields. The form is its owner,
    // so it goes with the form, and its parent, so it is shown in it.
    PlotPrev = new TPlotPrev(this);
    PlotPrev->SetName(QStringLiteral("PlotPrev"));
    PlotPrev->SetParent(this);
    PlotPrev->SetAlign(alClient);
    PlotPrev->SetScale(97);
    LoadFormPlacement(this, 1);
    // The current drawing's layout as the editor's record last kept it.
    if (TQVDBRecord* R = PlotRecord().Record) {
        // The former link is kept before the record is tied to the current drawing's layout;
        // loading from the registry then writes through the record into that layout. FLinked notes
        // that the link has to be given back, even when there is no layout.
        FWasLink = R->LinkObject();
        FLayout = CurentPicturePlotData().PictureLayOut();
        R->SetLinkObjectSilent(FLayout);
        if (FLayout) R->LoadFromRegistry(QStringLiteral("SysPlotLayout"), 1);
        FLinked = true;
    }
}

// PlotPrev exists only after FormCreate has run.
void TF_PlotPrevCurent::SetPlotData(TCustomPicturePlotData* Job) { PlotPrev->SetPlotData(Job); }

// Saves the layout and returns the record to its former link.
void TF_PlotPrevCurent::FormClose(TObject*, TCloseAction&) {
    SaveFormPlacement(this, 1);
    TQVDBRecord* R = PlotRecord().Record;
    if (!R || !FLinked) return;
    // Cleared first, so FormDestroy does not relink the record a second time.
    FLinked = false;
    // Saved only if the current drawing still has the layout linked at the start; the stored
    // settings would otherwise come from a layout that is no longer in use.
    if (FLayout && CurentPicturePlotData().PictureLayOut() == FLayout) {
        // Linked once more, as the record may have been tied to something else while the window
        // was open.
        R->SetLinkObjectSilent(FLayout);
        R->SaveToRegistry(QStringLiteral("SysPlotLayout"), 1);
    }
    R->SetLinkObjectSilent(FWasLink);
}

void TF_PlotPrevCurent::FormDestroy(TObject*) {
    // Freed without closing: the record goes back unsaved.
    if (TQVDBRecord* R = PlotRecord().Record; R && FLinked) R->SetLinkObjectSilent(FWasLink);
    FLinked = false;
}

void TF_PlotPrevCurent::FormShow(TObject*) {
    // Gives the preview the keyboard focus in place of a tool button, provided it can take it.
    if (PlotPrev->CanFocus()) PlotPrev->SetFocus();
}

// One handler serves the tool buttons and tells them apart by Sender; another sender does nothing.
// The two page buttons act as switches that flip the state held by the preview.
void TF_PlotPrevCurent::ToolClick(TObject* Sender) {
    if (Sender == Btn_ZoomIn) PlotPrev->PlotPrevCommand(ppZoomIn);
    else if (Sender == Btn_ZoomOut) PlotPrev->PlotPrevCommand(ppZoomOut);
    else if (Sender == Btn_ZoomAll) PlotPrev->PlotPrevCommand(ppZoomAll);
    else if (Sender == Btn_Repaint) PlotPrev->PlotPrevCommand(ppRepaint);
    else if (Sender == Btn_Pagenation) PlotPrev->SetShowPagination(!PlotPrev->ShowPagination());
    else if (Sender == Btn_PageNumbers) PlotPrev->SetShowPageNumbers(!PlotPrev->ShowPageNumbers());
    // Scrolling as the view actions scroll the focused preview: a line at a time.
    else if (Sender == Btn_ScrollLeft) SendMessage(PlotPrev->Handle(), WM_HSCROLL, SB_LINELEFT, 0);
    else if (Sender == Btn_ScrollRight) SendMessage(PlotPrev->Handle(), WM_HSCROLL, SB_LINERIGHT, 0);
    else if (Sender == Btn_ScrollUp) SendMessage(PlotPrev->Handle(), WM_VSCROLL, SB_LINEUP, 0);
    else if (Sender == Btn_ScrollDown) SendMessage(PlotPrev->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
}

void TF_PlotPrevCurent::HelpClick(TObject*) {
    if (Application) Application->HelpContext(HelpContext());
}

void TF_PlotPrevCurent::Btn_CloseClick(TObject*) { Close(); }

// Works on the job the preview holds now, and does nothing without one.
void TF_PlotPrevCurent::Act_PlotFormatExecute(TObject*) {
    if (PlotPrev->PlotData()) PlotPrev->PlotData()->PlotFormat();
}

void TF_PlotPrevCurent::act_PlotExecute(TObject*) {
    if (PlotPrev->PlotData()) PlotPrev->PlotData()->Plot();
}

// Blocks until the window is closed. The job is set after creation, when the preview control
// exists, and before showing.
void ShowPlotPreview(TCustomPicturePlotData* Job) {
    TFormPtr<TF_PlotPrevCurent> F(Create<TF_PlotPrevCurent>(Application));
    F->SetPlotData(Job);
    F->ShowModal();
}

bool SelectPlotFileName(String& FileName) {
    TFormPtr<TSaveDialog> D(new TSaveDialog(Application));
    // Plot to file writes a PDF.
    const String Filter = LoadStr(10282) + QStringLiteral(" (*.pdf)|*.pdf|") + LoadStr(10258) + QStringLiteral(" (*.*)|*.*");
    // The filter is made of pairs of label and mask split by bars, here *.pdf and then *.*; pdf is
    // also passed as the extension.
    return ExecuteFileDialog(FileName, D.get(), 60180, Filter, QStringLiteral("pdf"), LoadStr(10281));
}

// Has to run before a plot job needs one of these dialogs, since the jobs reach them only through
// the registered functions. A change to a function's parameters must be matched in the type its
// setter takes.
void InstallPlotDialogs() {
    SetPlotDialogRunner(RunPlotDialog);
    SetPlotFormatRunner(RunPlotFormatDialog);
    SetPlotFileRunner(SelectPlotFileName);
    SetPlotPreviewRunner(ShowPlotPreview);
}
