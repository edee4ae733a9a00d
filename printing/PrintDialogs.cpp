/*
 * Implements the printing dialogs: print choice, abort, go to page, print to file, font and page
 * format, and the table preview window that ties them together. InstallPrintDialogs hands the Run
 * functions to the print job and the preview, which call them back when the user prints or changes
 * the format. The font and format dialogs edit through record groups of the shared data module,
 * linked to an object while a dialog works on it and unlinked afterwards. The format dialog hosts
 * the font page and writes to the layout on OK, except for the boxes that write at once.
 */
#include "printing/PrintDialogs.h"

#include "catalog/CatItemForm.h"
#include "catalog/DMSystem.h"
#include "platform/controls/ComCtrls.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/forms/WaitCursor.h"
#include "components/DBControls.h"
#include "components/ExtCheckBox.h"
#include "components/LookUpControls.h"
#include "components/Edits.h"
#include "printing/PrintPreview.h"
#include "tables/Tab.h"
#include "objects/tools/DrawHelpers.h"
#include "objects/tools/Evaluator.h"
#include "objects/tools/FormPlacement.h"
#include "objects/tools/Messages.h"
#include "objects/tools/Settings.h"
#include "platform/controls/Dialogs.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/StringTable.h"
#include "platform/graphics/ScreenMeasure.h"

#include <algorithm>
#include <cmath>
#include <memory>

IMPLEMENT_CLASS(TOrientationPicture, TPanel)

void TOrientationPicture::Paint() {
    // The panel paints first, since its bevel and background would otherwise cover the sheet.
    TPanel::Paint();
    TCanvas* C = Canvas();
    TRect R = ClientRect();
    // Inside the bevel, a pixel of the panel's colour around the sheet.
    R = TRect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
    // Below 6 pixels either way there is no room for a sheet with a fold, so the plain panel
    // remains.
    if (R.Width() < 6 || R.Height() < 6) return;
    // A third of the shorter side, at least 2 pixels: a sheet of 24 by 30 gets a fold of 8.
    const int Fold = std::max(2, std::min(R.Width(), R.Height()) / 3);
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetWidth(1);
    C->Pen()->SetColor(clBlack);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clWhite);
    // Right and Bottom lie just outside the rectangle, so the outline uses one pixel less to stay
    // inside it.
    C->Polygon({TPoint(R.Left, R.Top), TPoint(R.Right - 1 - Fold, R.Top), TPoint(R.Right - 1, R.Top + Fold),
                TPoint(R.Right - 1, R.Bottom - 1), TPoint(R.Left, R.Bottom - 1)});
    // The turned-down corner.
    C->Brush()->SetColor(clSilver);
    C->Polygon({TPoint(R.Right - 1 - Fold, R.Top), TPoint(R.Right - 1 - Fold, R.Top + Fold), TPoint(R.Right - 1, R.Top + Fold)});
    // Lines of text below the corner, every third pixel.
    C->Pen()->SetColor(clGray);
    for (int Y = R.Top + Fold + 3; Y < R.Bottom - 2; Y += 3) {
        C->MoveTo(R.Left + 2, Y);
        C->LineTo(R.Right - 3, Y);
    }
}

BEGIN_CLASS(TF_Print, TBar_Form)
    PUBLISHED_FIELD("L_Printer", &TF_Print::L_Printer)
    PUBLISHED_FIELD("PrinterName", &TF_Print::PrinterName)
    PUBLISHED_FIELD("GB_Range", &TF_Print::GB_Range)
    PUBLISHED_FIELD("PrintAll", &TF_Print::PrintAll)
    PUBLISHED_FIELD("PrintPages", &TF_Print::PrintPages)
    PUBLISHED_FIELD("L_FirstPage", &TF_Print::L_FirstPage)
    PUBLISHED_FIELD("FirstPage", &TF_Print::FirstPage)
    PUBLISHED_FIELD("L_LastPage", &TF_Print::L_LastPage)
    PUBLISHED_FIELD("LastPage", &TF_Print::LastPage)
    PUBLISHED_FIELD("GB_Copies", &TF_Print::GB_Copies)
    PUBLISHED_FIELD("L_Copies", &TF_Print::L_Copies)
    PUBLISHED_FIELD("Copies", &TF_Print::Copies)
    PUBLISHED_FIELD("SortCopies", &TF_Print::SortCopies)
    PUBLISHED_FIELD("GB_Print", &TF_Print::GB_Print)
    PUBLISHED_FIELD("PrintToFile", &TF_Print::PrintToFile)
    PUBLISHED_FIELD("Print", &TF_Print::Print)
    PUBLISHED_FIELD("Btn_Ok", &TF_Print::Btn_Ok)
    PUBLISHED_FIELD("Btn_Cancel", &TF_Print::Btn_Cancel)
    PUBLISHED_FIELD("Btn_Help", &TF_Print::Btn_Help)
    PUBLISHED_FIELD("Btn_Setup", &TF_Print::Btn_Setup)
    PUBLISHED_METHOD("FormCreate", &TF_Print::FormCreate)
    PUBLISHED_METHOD("FormDestroy", &TF_Print::FormDestroy)
    PUBLISHED_METHOD("FormShow", &TF_Print::FormShow)
    PUBLISHED_METHOD("FormCloseQuery", &TF_Print::FormCloseQuery)
    PUBLISHED_METHOD("FormKeyDown", &TF_Print::FormKeyDown)
    PUBLISHED_METHOD("RangeClick", &TF_Print::RangeClick)
    PUBLISHED_METHOD("PageEditChange", &TF_Print::PageEditChange)
    PUBLISHED_METHOD("PageEditMouseDown", &TF_Print::PageEditMouseDown)
    PUBLISHED_METHOD("HelpClick", &TF_Print::HelpClick)
    PUBLISHED_METHOD("SetupClick", &TF_Print::SetupClick)
END_CLASS

BEGIN_CLASS(TF_PrintAbort, TBar_Form)
    PUBLISHED_FIELD("Page", &TF_PrintAbort::Page)
    PUBLISHED_FIELD("PrinterName", &TF_PrintAbort::PrinterName)
    PUBLISHED_FIELD("Port", &TF_PrintAbort::Port)
    PUBLISHED_FIELD("Btn_Abort", &TF_PrintAbort::Btn_Abort)
    PUBLISHED_METHOD("AbortClick", &TF_PrintAbort::AbortClick)
END_CLASS

BEGIN_CLASS(TF_GoToPage, TBar_Form)
    PUBLISHED_FIELD("L_pageNo", &TF_GoToPage::L_pageNo)
    PUBLISHED_FIELD("ED_pageNo", &TF_GoToPage::ED_pageNo)
    PUBLISHED_FIELD("Btn_Ok", &TF_GoToPage::Btn_Ok)
    PUBLISHED_FIELD("Btn_Cancel", &TF_GoToPage::Btn_Cancel)
    PUBLISHED_METHOD("FormCloseQuery", &TF_GoToPage::FormCloseQuery)
END_CLASS

namespace {
// The number an edit holds; false when its text is no number.
bool EditNumber(TNumEdit* E, double& V) {
    // Preset to the empty value so that a text which evaluates without error but yields nothing
    // still counts as no number. Callers use V only when the result is true.
    V = EmptyFloat;
    return EvaluateFloat(E->Text(), V) && V != EmptyFloat;
}
// A form made from its resource, freed with the pointer.
template <class T>
using TFormPtr = std::unique_ptr<T, TFreeObject>;
}  // namespace

// Stops at the first problem, shows its message and puts the focus on the edit at fault. The range
// edits are looked at only when Pages is set, the copies in either case. A last page past the end
// is accepted, because the run cuts it to the pages there are.
bool CheckPageRange(bool Pages, TNumEdit* First, TNumEdit* Last, TNumEdit* Copies, Integer PageCount) {
    double F = 0, L = 0, C = 0;
    auto InRange = [](TNumEdit* E, double& V, Integer MsgId) {
        if (!EditNumber(E, V)) {
            // Not a number: the edit's own check says what is wrong.
            E->CheckValue(true);
            FocusControlSafe(E);
            return false;
        }
        // Fractions are refused as well as values outside the edit's limits. The message shows a
        // rounded number, so 2.5 is reported as 3.
        if (V < E->GetMinValue() || V > E->GetMaxValue() || V != std::floor(V)) {
            ShowErrorFmt(MsgId, {Integer(std::lround(V)), Integer(E->GetMinValue()), Integer(E->GetMaxValue())});
            FocusControlSafe(E);
            return false;
        }
        return true;
    };
    if (Pages) {
        if (!InRange(First, F, 20054) || !InRange(Last, L, 20054)) return false;
        // A range of 5..3 is refused here, with both numbers in the message.
        if (L < F) {
            ShowErrorFmt(20055, {Integer(L), Integer(F)});
            FocusControlSafe(Last);
            return false;
        }
        // A range that starts past the end prints nothing.
        if (PageCount > 0 && F > PageCount) {
            ShowErrorFmt(20054, {Integer(F), 1, PageCount});
            FocusControlSafe(First);
            return false;
        }
    }
    return InRange(Copies, C, 20053);
}

// ---- TF_Print ----

void TF_Print::FormCreate(TObject*) {
    for (TNumEdit* E : {FirstPage, LastPage}) {
        E->OnChange = [this](TObject* S) { PageEditChange(S); };
        E->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) { PageEditMouseDown(S, B, Sh, X, Y); };
    }
    LoadFormPosition(this, 1);
}

void TF_Print::FormDestroy(TObject*) { SaveFormPosition(this, 1); }

// Sets the dialog to every page, once, and offers 1..PageCount as the range. FPresetting holds
// back PageEditChange while the values are set, because otherwise filling the edits would switch
// the choice to a page range. A count below 1 is treated as 1.
void TF_Print::Preset(Integer PageCount) {
    FPageCount = std::max<Integer>(1, PageCount);
    FPresetting = true;
    FirstPage->SetValue(1);
    LastPage->SetValue(std::max<Integer>(1, PageCount));
    Copies->SetValue(1);
    PrintAll->SetCheckedValue(true);
    Print->SetItemIndex(0);
    FPresetting = false;
    RangeClick(nullptr);
}

void TF_Print::FormShow(TObject*) {
    // The filter list must have a selection, because its index becomes the filter of the choice.
    if (Print->ItemIndex() < 0) Print->SetItemIndex(0);
    RangeClick(nullptr);
}

// Only the labels are switched. The edits stay usable so that a click or typing in them can select
// the range option, as PageEditChange does.
void TF_Print::RangeClick(TObject*) {
    const bool Pages = PrintPages->Checked();
    L_FirstPage->SetEnabled(Pages);
    L_LastPage->SetEnabled(Pages);
}

void TF_Print::PageEditChange(TObject*) {
    // Ignores the changes Preset makes. A change by the user means a range is wanted, so the
    // option follows without a separate click.
    if (FPresetting) return;
    if (!PrintPages->Checked()) PrintPages->SetCheckedValue(true);
    RangeClick(nullptr);
}

// Pressing the mouse in a page edit is enough to select the range option; the number need not
// change.
void TF_Print::PageEditMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) { PageEditChange(Sender); }

void TF_Print::FormKeyDown(TObject*, Word& Key, TShiftState) {
    if (Key == VK_F1 && ActiveControl()) HandleHintHelpKey(ActiveControl(), Key);
}

// "Pomoc" opens the dialog's help topic (F1 in a control shows the control's hint).
void TF_Print::HelpClick(TObject*) {
    if (Application) Application->HelpContext(HelpContext());
}

void TF_Print::SetupClick(TObject*) {
    TFormPtr<TPrinterSetupDialog> D(new TPrinterSetupDialog(this));
    D->Execute();
    // Read again whatever the setup dialog returned, so the caption names the printer the device
    // now has.
    PrinterName->SetCaption(PrintDevice().PrinterName());
}

void TF_Print::FormCloseQuery(TObject*, bool& CanClose) {
    // Cancelling or closing the window is not checked, so wrong input cannot hold the user in the
    // dialog.
    if (ModalResult() != mrOk) return;
    // Has to come before Choice, which silently keeps its defaults for an edit that holds no
    // number.
    CanClose = CheckPageRange(PrintPages->Checked(), FirstPage, LastPage, Copies, FPageCount);
    if (!CanClose) return;
    // The odd or even filter over the pages there are of the range: none left would print nothing.
    const TPrintChoice C = Choice();
    // Cuts the range the way RunPrint does before testing the filter. With 5 pages, a range of
    // 5..9 is really 5..5, so the even filter is refused here instead of starting a run without
    // sheets.
    const Integer First = C.PrintPages ? C.FirstPage : 1;
    const Integer Last = std::min(C.PrintPages ? C.LastPage : FPageCount, FPageCount);
    if (const Integer Id = EmptyPageFilterMessage(C.Filter, First, Last)) {
        ShowErrorFmt(Id, {First, Last});
        FocusControlSafe(Print);
        CanClose = false;
    }
}

// Reads the controls without checking them; an edit that holds no number leaves the default of 1.
// FileName stays empty, which makes Print ask for it when printing to a file.
TPrintChoice TF_Print::Choice() const {
    TPrintChoice C;
    C.PrintPages = PrintPages->Checked();
    double V = 0;
    if (EditNumber(FirstPage, V)) C.FirstPage = Integer(V);
    if (EditNumber(LastPage, V)) C.LastPage = Integer(V);
    if (EditNumber(Copies, V)) C.Copies = Integer(V);
    C.SortCopies = SortCopies->Checked();
    // The list index is used directly as the filter, so the order of its items has to match
    // ppAllPages, ppOddPages and ppEvenPages. No selection (-1) counts as all pages.
    C.Filter = std::max<Integer>(0, Print->ItemIndex());
    C.PrintToFile = PrintToFile->Checked();
    return C;
}

bool RunPrintDialog(TPrintData* Job, const String& Printer, TPrintChoice& Choice) {
    TFormPtr<TF_Print> F(Create<TF_Print>(Application));
    F->PrinterName->SetCaption(Printer);
    // Print has normally just counted the pages on the printer, and that count limits the range
    // the user can enter.
    F->Preset(Job ? Job->PageCount : 1);
    if (F->ShowModal() != mrOk) return false;
    // Read after the modal loop but before the form is freed. When the user cancels, the caller's
    // Choice is left as it was.
    Choice = F->Choice();
    return true;
}

// ---- TF_PrintAbort ----

void TF_PrintAbort::AbortClick(TObject*) {
    // Only a flag: RunPrint looks at it between sheets after processing messages, so the page
    // being drawn is still finished. The form belongs to RunPrint, which frees it when the run
    // ends.
    Aborted = true;
    Close();
}

void SetAbortLabelCaption(TLabel* Label, const String& Text) {
    // A copy, because DrawTextEx writes the shortened text back into the string it is given.
    QString Shown = Text;
    {
        const TScreenMeasure Measure;
        // The label's own font is selected so that the width is measured as the label will show
        // it.
        SelectObject(Measure.Dc(), Label->Font()->Handle());
        TRect R(0, 0, Label->Width(), 100);
        // DT_CALCRECT keeps this from drawing, and DT_MODIFYSTRING with DT_PATH_ELLIPSIS replaces
        // the middle of a text that is too wide with dots. A long path keeps its file name at the
        // end, roughly as C:\...\report.pdf.
        DrawTextEx(Measure.Dc(), &Shown, &R, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT | DT_PATH_ELLIPSIS | DT_MODIFYSTRING);
    }
    // An ampersand in a printer or file name is shown as it is instead of underlining the next
    // letter. DT_NOPREFIX above measures it the same way.
    Label->SetShowAccelChar(false);
    Label->SetCaption(Shown);
}

// Makes the modeless abort dialog behave like a modal one by disabling the other windows around
// it. With a null Keep no window is spared.
TRunWindowsDisabled::TRunWindowsDisabled(TWinControl* Keep) {
    const HWND Own = Keep ? Keep->Handle() : nullptr;
    EnumWindows(
        [&](HWND W, LPARAM) {
            // Only windows that are enabled now are recorded. One already disabled, for instance
            // under an open modal dialog, must not be enabled when the run ends.
            if (W != Own && IsWindowVisible(W) && IsWindowEnabled(W)) {
                FDisabled.push_back(W);
                EnableWindow(W, FALSE);
            }
            // TRUE keeps the enumeration going to the next window.
            return TRUE;
        },
        0);
}

TRunWindowsDisabled::~TRunWindowsDisabled() {
    // A window may have been destroyed during the run, so its handle is tested before use.
    for (HWND W : FDisabled)
        if (IsWindow(W)) EnableWindow(W, TRUE);
}

// ---- TF_GoToPage ----

void TF_GoToPage::FormCloseQuery(TObject*, bool& CanClose) {
    // Leaves by any other result than cancel are checked: without a valid page number the dialog
    // stays open with the focus in the edit.
    if (ModalResult() == mrCancel) return;
    if (!ED_pageNo->CheckRequiredValue(true)) {
        CanClose = false;
        FocusControlSafe(ED_pageNo);
    }
}

// PageNo is both the number offered at the start and the answer. It changes only when true is
// returned, so a caller can keep using it after a cancel.
bool RunGoToPageDialog(Integer& PageNo) {
    TFormPtr<TF_GoToPage> F(Create<TF_GoToPage>(Application));
    F->ED_pageNo->SetValue(PageNo);
    F->SetActiveControl(F->ED_pageNo);
    if (F->ShowModal() == mrCancel) return false;
    double V = 0;
    if (!EditNumber(F->ED_pageNo, V)) return false;
    PageNo = Integer(V);
    return true;
}

// ---- print to file ----

bool SelectPrintFileName(String& FileName) {
    TFormPtr<TSaveDialog> D(new TSaveDialog(Application));
    // Print to file writes a PDF.
    const String Filter = LoadStr(10280) + QStringLiteral(" (*.pdf)|*.pdf|") + LoadStr(10258) + QStringLiteral(" (*.*)|*.*");
    return ExecuteFileDialog(FileName, D.get(), 60170, Filter, QStringLiteral("pdf"), LoadStr(10279));
}

// ---- TF_SelectFont ----

BEGIN_CLASS(TF_SelectFont, TBar_Form)
    PUBLISHED_FIELD("L_Name", &TF_SelectFont::L_Name)
    PUBLISHED_FIELD("CB_Name", &TF_SelectFont::CB_Name)
    PUBLISHED_FIELD("L_Style", &TF_SelectFont::L_Style)
    PUBLISHED_FIELD("CB_Style", &TF_SelectFont::CB_Style)
    PUBLISHED_FIELD("L_Size", &TF_SelectFont::L_Size)
    PUBLISHED_FIELD("ED_Size", &TF_SelectFont::ED_Size)
    PUBLISHED_FIELD("LB_Size", &TF_SelectFont::LB_Size)
    PUBLISHED_FIELD("M_Sample", &TF_SelectFont::M_Sample)
    PUBLISHED_METHOD("FormCreate", &TF_SelectFont::FormCreate)
    PUBLISHED_METHOD("FormDestroy", &TF_SelectFont::FormDestroy)
    PUBLISHED_METHOD("FormCloseQuery", &TF_SelectFont::FormCloseQuery)
    PUBLISHED_METHOD("ED_SizeChange", &TF_SelectFont::ED_SizeChange)
    PUBLISHED_METHOD("LB_SizeClick", &TF_SelectFont::LB_SizeClick)
END_CLASS

void TF_SelectFont::FormCreate(TObject*) {
    M_Sample->Lines()->SetText(QStringLiteral("AĄaąBbĆcćDdEĘeęFfGgHhIiJjKkLŁłlMmNŃnń\nOÓoóPpQqRr"));
    M_Sample->SetReadOnly(true);
    // Wired before the data module is looked up, so the size list follows the edit even when the
    // module is absent and the fields stay unbound.
    ED_Size->OnChange = [this](TObject* S) { ED_SizeChange(S); };
    TDM_System* M = DM_System();
    if (!M) return;
    // The group is shared through the data module, so a link left by an earlier user is cleared
    // before the edits are bound to its fields.
    M->R_Fonts->SetLinkObjectSilent(nullptr);
    CB_Name->SetQVField(M->PF_Name);
    CB_Style->SetQVField(M->PF_Style);
    ED_Size->SetQVField(M->PF_Size);
}

void TF_SelectFont::FormDestroy(TObject*) {
    // The group was linked to the sample's font, which goes away with this form; a link kept
    // longer would point to a destroyed font.
    if (TDM_System* M = DM_System()) M->R_Fonts->SetLinkObjectSilent(nullptr);
}

void TF_SelectFont::ShowFont(TFont* Font) {
    // The caller's font is copied into the sample, and the group edits that copy. The original
    // changes only when GetFont is called, so cancelling needs no undo here.
    M_Sample->Font()->Assign(Font);
    if (TDM_System* M = DM_System()) M->R_Fonts->SetLinkObject(M_Sample->Font());
    // Called by hand so that the size list matches even if the edit's text did not change.
    ED_SizeChange(nullptr);
}

// Copies the sample's name, style and size to Font, with 10 for a negative size; the character set
// is fixed rather than taken from the sample. CheckFont has to run first, because it is what
// writes the edited fields into the sample.
void TF_SelectFont::GetFont(TFont* Font) {
    TFont* F = M_Sample->Font();
    Font->SetName(F->Name());
    Font->SetStyle(F->Style());
    Font->SetSize(F->Size() < 0 ? 10 : F->Size());
    Font->SetCharset(238);
}

// Checks the bound controls and, when they pass, writes their values into the linked sample font.
// Without a data module there is nothing to check and the answer is true.
bool TF_SelectFont::CheckFont() {
    TDM_System* M = DM_System();
    if (!M) return true;
    if (!M->R_Fonts->CheckControls(true)) return false;
    M->R_Fonts->SetFieldData();
    return true;
}

void TF_SelectFont::FormCloseQuery(TObject*, bool& CanClose) { CanClose = CheckFont(); }

void TF_SelectFont::ED_SizeChange(TObject*) {
    const String T = ED_Size->Text().trimmed();
    // Stays -1 when the typed size is not in the list, which clears the selection: a typed 13 with
    // only 12 and 14 listed selects nothing.
    Integer Row = -1;
    for (Integer I = 0; I < LB_Size->Items()->Count(); ++I)
        if (LB_Size->Items()->Strings(I).trimmed() == T) Row = I;
    // Selecting only on a difference leaves a row the user has just clicked alone when
    // LB_SizeClick sets the edit and so leads back here.
    if (LB_Size->ItemIndex() != Row) LB_Size->SetItemIndex(Row);
}

void TF_SelectFont::LB_SizeClick(TObject*) {
    const Integer I = LB_Size->ItemIndex();
    if (I >= 0) ED_Size->SetText(LB_Size->Items()->Strings(I).trimmed());
}

// ---- TF_PrintFormat ----

BEGIN_CLASS(TF_PrintFormat, TBar_Form)
    PUBLISHED_FIELD("PC_Format", &TF_PrintFormat::PC_Format)
    PUBLISHED_FIELD("TS_Print", &TF_PrintFormat::TS_Print)
    PUBLISHED_FIELD("TS_Page", &TF_PrintFormat::TS_Page)
    PUBLISHED_FIELD("TS_Fonts", &TF_PrintFormat::TS_Fonts)
    PUBLISHED_FIELD("L_Printer", &TF_PrintFormat::L_Printer)
    PUBLISHED_FIELD("CB_Printer", &TF_PrintFormat::CB_Printer)
    PUBLISHED_FIELD("L_PaperSize", &TF_PrintFormat::L_PaperSize)
    PUBLISHED_FIELD("CB_PaperSize", &TF_PrintFormat::CB_PaperSize)
    PUBLISHED_FIELD("L_PaperSource", &TF_PrintFormat::L_PaperSource)
    PUBLISHED_FIELD("CB_PaperSource", &TF_PrintFormat::CB_PaperSource)
    PUBLISHED_FIELD("GB_Margins", &TF_PrintFormat::GB_Margins)
    PUBLISHED_FIELD("L_MargT", &TF_PrintFormat::L_MargT)
    PUBLISHED_FIELD("ED_MargT", &TF_PrintFormat::ED_MargT)
    PUBLISHED_FIELD("L_MargB", &TF_PrintFormat::L_MargB)
    PUBLISHED_FIELD("ED_MargB", &TF_PrintFormat::ED_MargB)
    PUBLISHED_FIELD("L_MargL", &TF_PrintFormat::L_MargL)
    PUBLISHED_FIELD("ED_MargL", &TF_PrintFormat::ED_MargL)
    PUBLISHED_FIELD("L_MargR", &TF_PrintFormat::L_MargR)
    PUBLISHED_FIELD("ED_MargR", &TF_PrintFormat::ED_MargR)
    PUBLISHED_FIELD("L_Gutter", &TF_PrintFormat::L_Gutter)
    PUBLISHED_FIELD("ED_Gutter", &TF_PrintFormat::ED_Gutter)
    PUBLISHED_FIELD("GB_Orientation", &TF_PrintFormat::GB_Orientation)
    PUBLISHED_FIELD("RB_Portrait", &TF_PrintFormat::RB_Portrait)
    PUBLISHED_FIELD("RB_Landscape", &TF_PrintFormat::RB_Landscape)
    PUBLISHED_FIELD("Img_Portrait", &TF_PrintFormat::Img_Portrait)
    PUBLISHED_FIELD("Img_Landscape", &TF_PrintFormat::Img_Landscape)
    PUBLISHED_FIELD("GB_Options", &TF_PrintFormat::GB_Options)
    PUBLISHED_FIELD("L_PenWidth", &TF_PrintFormat::L_PenWidth)
    PUBLISHED_FIELD("CB_PenWidth", &TF_PrintFormat::CB_PenWidth)
    PUBLISHED_FIELD("CB_PrintPageNumber", &TF_PrintFormat::CB_PrintPageNumber)
    PUBLISHED_FIELD("CB_PrintHeader", &TF_PrintFormat::CB_PrintHeader)
    PUBLISHED_FIELD("CB_PrintFooter", &TF_PrintFormat::CB_PrintFooter)
    PUBLISHED_FIELD("L_StartPageNo", &TF_PrintFormat::L_StartPageNo)
    PUBLISHED_FIELD("ED_StartPageNo", &TF_PrintFormat::ED_StartPageNo)
    PUBLISHED_FIELD("P_Buttons", &TF_PrintFormat::P_Buttons)
    PUBLISHED_FIELD("Btn_Ok", &TF_PrintFormat::Btn_Ok)
    PUBLISHED_FIELD("Btn_Cancel", &TF_PrintFormat::Btn_Cancel)
    PUBLISHED_FIELD("Btn_Help", &TF_PrintFormat::Btn_Help)
    PUBLISHED_METHOD("FormCreate", &TF_PrintFormat::FormCreate)
    PUBLISHED_METHOD("FormDestroy", &TF_PrintFormat::FormDestroy)
    PUBLISHED_METHOD("FormShow", &TF_PrintFormat::FormShow)
    PUBLISHED_METHOD("FormActivate", &TF_PrintFormat::FormActivate)
    PUBLISHED_METHOD("FormCloseQuery", &TF_PrintFormat::FormCloseQuery)
    PUBLISHED_METHOD("FormClose", &TF_PrintFormat::FormClose)
    PUBLISHED_METHOD("Img_PortraitClick", &TF_PrintFormat::Img_PortraitClick)
    PUBLISHED_METHOD("Img_LandscapeClick", &TF_PrintFormat::Img_LandscapeClick)
    PUBLISHED_METHOD("HelpClick", &TF_PrintFormat::HelpClick)
END_CLASS

void TF_PrintFormat::FormCreate(TObject*) {
    TDM_System* M = DM_System();
    if (M) {
        // Clears an earlier link before the controls are bound. The printer lookups are created
        // before the binding and freed again in FormDestroy, so the two calls have to stay paired.
        M->R_PLO_Print->SetLinkObjectSilent(nullptr);
        M->CreatePrinterLookUps();
        CB_Printer->SetQVField(M->PF_PrinterIndex);
        CB_PaperSize->SetQVField(M->PF_PaperSize);
        CB_PaperSource->SetQVField(M->PF_PaperSource);
        CB_PenWidth->SetQVField(M->PF_PenWidth);
        ED_MargT->SetQVField(M->PF_MargT);
        ED_MargB->SetQVField(M->PF_MargB);
        ED_MargL->SetQVField(M->PF_MargL);
        ED_MargR->SetQVField(M->PF_MargR);
        ED_Gutter->SetQVField(M->PF_Gutter);
        RB_Portrait->SetQVField(M->PF_Portrait);
        RB_Landscape->SetQVField(M->PF_Landscape);
        CB_PrintPageNumber->SetQVField(M->PF_PrintPageNumber);
        CB_PrintHeader->SetQVField(M->PF_PrintHeader);
        CB_PrintFooter->SetQVField(M->PF_PrintFooter);
        ED_StartPageNo->SetQVField(M->PF_StartPageNo);
        // The printer and paper boxes write at once: the paper lists follow the printer chosen.
        CB_Printer->SetSetFieldDataOnSelChange(true);
    }
    FontPage = Create<TF_SelectFont>(this);
    // The font dialog serves as a page of this one. It is placed on its tab and aligned before it
    // is shown, and this form owns it.
    EmbedForm(FontPage, TS_Fonts);
    FontPage->SetAlign(alClient);
    FontPage->Show();
    LoadFormPosition(this, 1);
}

void TF_PrintFormat::FormDestroy(TObject*) {
    if (TDM_System* M = DM_System()) {
        // The lookup lives in the data module and outlasts this dialog, so its own font options
        // come back. This has to happen before FreePrinterLookUps. The saved value is empty if
        // FormShow did not get as far as changing them.
        if (FWasFontOptions && M->LUp_FontName) M->LUp_FontName->SetFontOptions(*FWasFontOptions);
        M->R_PLO_Print->SetLinkObjectSilent(nullptr);
        M->FreePrinterLookUps();
    }
}

void TF_PrintFormat::FormShow(TObject*) {
    // RunPrintFormatDialog sets LayOut after creating the form, and everything below needs it.
    if (!LayOut) return;
    // Room for the font page and the caller's control beyond what the first page offers.
    Integer NeedW = FontPage->Width(), NeedH = FontPage->Height();
    if (FormatControl) {
        NeedW = std::max(NeedW, FormatControl->Width());
        NeedH = std::max(NeedH, FormatControl->Height());
    }
    // The form only grows: a control 420 wide over a page of 400 adds 20 to both the form and the
    // page control, and one that fits adds nothing.
    const Integer GrowW = std::max<Integer>(0, NeedW - TS_Page->ClientWidth());
    const Integer GrowH = std::max<Integer>(0, NeedH - TS_Page->ClientHeight());
    if (GrowW || GrowH) {
        SetClientWidth(ClientWidth() + GrowW);
        SetClientHeight(ClientHeight() + GrowH);
        PC_Format->SetBounds(0, 0, PC_Format->Width() + GrowW, PC_Format->Height() + GrowH);
    }
    if (FormatControl) {
        // The caller's control is borrowed. Its parent is remembered here, and FormClose hands it
        // back.
        FWasParent = FormatControl->Parent();
        FormatControl->SetParent(TS_Print);
        FormatControl->SetBounds(0, 0, FormatControl->Width(), FormatControl->Height());
        if (auto* F = dynamic_cast<TCustomForm*>(FormatControl)) F->Show();
        FormatControl->SetVisible(true);
    }
    TS_Print->SetTabVisible(FormatControl != nullptr);
    Integer Page = ReadSettingInt(Name(), QStringLiteral("PageIndex"), 1, 1);
    // Page 0 holds the caller's control and its tab is hidden without one, so a remembered 0
    // becomes 1. The clamp also catches a stored index outside the three pages.
    if (!FormatControl && Page == 0) Page = 1;
    PC_Format->SetActivePageIndex(std::clamp<Integer>(Page, FormatControl ? 0 : 1, 2));
    TWaitCursor Wait;
    // Saved before the printer is tried and measured, because both steps below can change these
    // values and a cancel must bring back what the caller had. The margins are stored as left,
    // right, top, bottom, the order in which FormCloseQuery reads them by index.
    FWasPrinter = LayOut->PrinterIndex();
    FWasPaperSize = LayOut->PaperSize;
    FWasPaperSource = LayOut->PaperSource;
    FWasMargins = {LayOut->MargL(), LayOut->MargR(), LayOut->MargT(), LayOut->MargB()};
    try {
        // A printer that cannot be reached is noticed here through an exception, before any list
        // or measure relies on it.
        SetCurrentPrinter(LayOut->PrinterIndex());
        CheckPrinterHandle();
    } catch (const Exception&) {
        // The layout's printer is gone: the default printer with its first paper.
        LayOut->SetPrinterIndex(-1);
        LayOut->PaperSource = 1;
        LayOut->PaperSize = 9;
        LayOut->Orientation = 1;
        SetCurrentPrinter(-1);
    }
    TDM_System* M = DM_System();
    if (M) {
        // Done after the fallback above, so the paper and source lists belong to the printer
        // really in use.
        if (M->LUp_PaperSize) M->LUp_PaperSize->SetPrinterIndex(LayOut->PrinterIndex());
        if (M->LUp_PaperSource) M->LUp_PaperSource->SetPrinterIndex(LayOut->PrinterIndex());
    }
    // Measured before the controls are filled, so the margin edits show the values as raised for
    // this printer.
    LayOut->Update();
    if (M) {
        M->R_PLO_Print->SetLinkObjectSilent(LayOut);
        M->R_PLO_Print->UpdateControls();
    }
    // Printed tables are laid out in cells of the font's average character width: fixed-pitch faces only.
    if (M && M->LUp_FontName && !FWasFontOptions) {
        FWasFontOptions = M->LUp_FontName->FontOptions();
        TFontDialogOptions Options = *FWasFontOptions;
        Options.Include(fdFixedPitchOnly);
        Options.Include(fdTrueTypeOnly);
        M->LUp_FontName->SetFontOptions(Options);
    }
    // Comes after the options are narrowed, so the name list already offers only the permitted
    // fonts when the layout's font is shown.
    FontPage->ShowFont(LayOut->Font());
}

void TF_PrintFormat::FormActivate(TObject*) {
    // Activation happens again whenever the user returns to the dialog, and the paper lists are
    // refreshed each time. The link test skips this until FormShow has linked the group to this
    // layout.
    if (TDM_System* M = DM_System(); M && LayOut && M->R_PLO_Print->LinkObject() == LayOut) M->UpdatePaperLookUps();
}

void TF_PrintFormat::FormCloseQuery(TObject*, bool& CanClose) {
    if (!LayOut) return;
    if (ModalResult() != mrOk) {
        // Everything else was never written; the printer and paper boxes write at once, and measuring
        // on the printer raised the margins.
        LayOut->SetPrinterIndex(FWasPrinter);
        LayOut->PaperSize = FWasPaperSize;
        LayOut->PaperSource = FWasPaperSource;
        LayOut->SetMargL(FWasMargins[0]);
        LayOut->SetMargR(FWasMargins[1]);
        LayOut->SetMargT(FWasMargins[2]);
        LayOut->SetMargB(FWasMargins[3]);
        return;
    }
    TDM_System* M = DM_System();
    // All checks come before the first write, so a refusal leaves the layout's font and fields
    // unwritten. CheckFont does write, but only to the sample font on the font page.
    if (!FontPage->CheckFont() || (M && !M->R_PLO_Print->CheckControls(true))) {
        CanClose = false;
        return;
    }
    // A hosted form is asked last, when the dialog's own fields are already in order, and it can
    // still keep the dialog open.
    if (auto* F = dynamic_cast<TCustomForm*>(FormatControl); F && !F->CloseQuery()) {
        CanClose = false;
        return;
    }
    // The font comes from the sample that CheckFont has just filled, and the other fields follow
    // from the group.
    FontPage->GetFont(LayOut->Font());
    if (M) M->R_PLO_Print->SetFieldData();
    // An empty source is replaced by the first one the printer offers, or by 0 when the list is
    // empty or there is none.
    if (LayOut->PaperSource == EmptyInt) {
        TCustomLookUp* Bins = M ? M->LUp_PaperSource : nullptr;
        LayOut->PaperSource = Bins && Bins->GetCount() > 0 ? Bins->GetItem(0)->GetId() : 0;
    }
}

void TF_PrintFormat::FormClose(TObject*, TCloseAction&) {
    // Runs after OK and cancel alike, so the page last looked at is remembered in both cases.
    WriteSettingInt(PC_Format->ActivePageIndex(), Name(), QStringLiteral("PageIndex"), 1);
    SaveFormPosition(this, 1);
    if (FormatControl) {
        // The caller's control goes back where it came from.
        FormatControl->SetVisible(false);
        // Has to happen before the form is destroyed: a control still sitting on the tab would be
        // destroyed together with its parent.
        FormatControl->SetParent(FWasParent);
    }
}

void TF_PrintFormat::Img_PortraitClick(TObject*) {
    // A click on the picture works like a click on its radio button.
    RB_Portrait->SetCheckedValue(true);
}

void TF_PrintFormat::Img_LandscapeClick(TObject*) {
    RB_Landscape->SetCheckedValue(true);
}

void TF_PrintFormat::HelpClick(TObject*) {
    if (Application) Application->HelpContext(HelpContext());
}

bool RunPrintFormatDialog(TPageLayOut* Layout, TControl* FormatControl) {
    // The controls get their values from the data module, so without it, or without a layout, the
    // answer is the same as a cancel and no dialog appears.
    if (!Layout || !DM_System()) return false;
    TFormPtr<TF_PrintFormat> F(Create<TF_PrintFormat>(Application));
    // Both fields are set before ShowModal because FormShow reads them.
    F->LayOut = Layout;
    F->FormatControl = FormatControl;
    return F->ShowModal() == mrOk;
}

// ---- TF_PrintPrev ----

BEGIN_CLASS(TF_PrintPrev, TBar_Form)
    PUBLISHED_FIELD("P_Tools", &TF_PrintPrev::P_Tools)
    PUBLISHED_FIELD("Btn_First", &TF_PrintPrev::Btn_First)
    PUBLISHED_FIELD("Btn_PageUp", &TF_PrintPrev::Btn_PageUp)
    PUBLISHED_FIELD("Btn_PageDown", &TF_PrintPrev::Btn_PageDown)
    PUBLISHED_FIELD("Btn_Last", &TF_PrintPrev::Btn_Last)
    PUBLISHED_FIELD("Btn_GoTo", &TF_PrintPrev::Btn_GoTo)
    PUBLISHED_FIELD("Btn_Format", &TF_PrintPrev::Btn_Format)
    PUBLISHED_FIELD("Btn_Print", &TF_PrintPrev::Btn_Print)
    PUBLISHED_FIELD("Btn_FormatTab", &TF_PrintPrev::Btn_FormatTab)
    PUBLISHED_FIELD("Btn_SortTab", &TF_PrintPrev::Btn_SortTab)
    PUBLISHED_FIELD("Btn_Close", &TF_PrintPrev::Btn_Close)
    PUBLISHED_FIELD("PageLayOut", &TF_PrintPrev::PageLayOut)
    PUBLISHED_FIELD("AL_Own", &TF_PrintPrev::AL_Own)
    PUBLISHED_FIELD("Act_FormatTab", &TF_PrintPrev::Act_FormatTab)
    PUBLISHED_FIELD("Act_SortTab", &TF_PrintPrev::Act_SortTab)
    PUBLISHED_METHOD("FormCreate", &TF_PrintPrev::FormCreate)
    PUBLISHED_METHOD("FormClose", &TF_PrintPrev::FormClose)
    PUBLISHED_METHOD("FormShow", &TF_PrintPrev::FormShow)
    PUBLISHED_METHOD("Act_FormatTabUpdate", &TF_PrintPrev::Act_FormatTabUpdate)
    PUBLISHED_METHOD("Act_FormatTabExecute", &TF_PrintPrev::Act_FormatTabExecute)
    PUBLISHED_METHOD("Act_SortTabUpdate", &TF_PrintPrev::Act_SortTabUpdate)
    PUBLISHED_METHOD("Act_SortTabExecute", &TF_PrintPrev::Act_SortTabExecute)
    PUBLISHED_METHOD("Btn_CloseClick", &TF_PrintPrev::Btn_CloseClick)
    PUBLISHED_METHOD("PageButtonClick", &TF_PrintPrev::PageButtonClick)
END_CLASS

void TF_PrintPrev::FormCreate(TObject*) {
    // Only a starting point: SetSettingsName runs later and loads the stored font over it.
    if (DefaultPrintFont) PageLayOut->SetFont(DefaultPrintFont);
    PrintData = new TLinesPrintData(this);
    PrintData->SetName(QStringLiteral("PrintData"));
    PrintData->SetPageLayOut(PageLayOut);
    PrintData->JobTitle = QStringLiteral("Drukowanie tabeli");
    PrintData->Footer = QStringLiteral("Strona");
    // The job uses this window's own layout even if it were given a parent.
    PrintData->SetParentPageLayOut(false);
    PrintData->OnPrint = [this](TObject* S, bool& U) { PrintDataPrint(S, U); };
    PrintData->OnPrintFormat = [this](TObject* S, bool& U, TControl*& C) { PrintDataPrintFormat(S, U, C); };
    PrintPrev = new TPrintPrev(this);
    PrintPrev->SetName(QStringLiteral("PrintPrev"));
    PrintPrev->SetParent(this);
    PrintPrev->SetAlign(alClient);
    PrintPrev->SetColor(clBtnFace);
    // Connected last, when the job already has its layout and handlers.
    PrintPrev->SetPrintData(PrintData);
}

void TF_PrintPrev::SetSettingsName(const String& Name) {
    // A blank name keeps the name the form already has, and the settings are loaded under that
    // one. FormClose saves under the same two keys, the name followed by Font and by PageLayOut,
    // so a change here has to be made there too.
    if (!IsBlank(Name)) SettingsName = Name;
    LoadFormPlacement(this, 1);
    if (TDM_System* M = DM_System()) {
        M->R_Fonts->SetLinkObjectSilent(PageLayOut->Font());
        M->R_Fonts->LoadFromRegistry(SettingsName + QStringLiteral("Font"), 1);
        M->R_PLO_Print->SetLinkObjectSilent(PageLayOut);
        M->R_PLO_Print->LoadFromRegistry(SettingsName + QStringLiteral("PageLayOut"), 1);
        // The groups are shared and the layout belongs to this window, so the links are dropped
        // once the values are loaded.
        M->R_Fonts->SetLinkObjectSilent(nullptr);
        M->R_PLO_Print->SetLinkObjectSilent(nullptr);
    }
}

void TF_PrintPrev::FormClose(TObject*, TCloseAction&) {
    SaveFormPlacement(this, 1);
    if (TDM_System* M = DM_System()) {
        // Mirrors SetSettingsName: links each group for the saving only and unlinks it before the
        // window and its layout go away.
        M->R_Fonts->SetLinkObjectSilent(PageLayOut->Font());
        M->R_Fonts->SaveToRegistry(SettingsName + QStringLiteral("Font"), 1);
        M->R_PLO_Print->SetLinkObjectSilent(PageLayOut);
        M->R_PLO_Print->SaveToRegistry(SettingsName + QStringLiteral("PageLayOut"), 1);
        M->R_Fonts->SetLinkObjectSilent(nullptr);
        M->R_PLO_Print->SetLinkObjectSilent(nullptr);
    }
}

void TF_PrintPrev::FormShow(TObject*) {
    // The preview takes the keyboard, so paging keys reach it instead of the tool buttons.
    if (PrintPrev->CanFocus()) PrintPrev->SetFocus();
}

// Lets ExecutePrint go on to the job's Print.
void TF_PrintPrev::PrintDataPrint(TObject*, bool& UseDefault) { UseDefault = true; }

void TF_PrintPrev::PrintDataPrintFormat(TObject*, bool& UseDefault, TControl*&) {
    // The window's own format dialog on its layout; the job's is not shown.
    UseDefault = false;
    RunPrintFormatDialog(PageLayOut, nullptr);
    PrintPrev->UpdatePreview();
}

namespace {
// Null when there is no job, no source or a source that is not a TTabData; the format and sort
// actions are then disabled.
TTabData* TabDataOf(TLinesPrintData* Job) { return Job ? dynamic_cast<TTabData*>(Job->LinesData()) : nullptr; }
}  // namespace

void TF_PrintPrev::Act_FormatTabUpdate(TObject*) {
    TTabData* D = TabDataOf(PrintData);
    Act_FormatTab->SetEnabled(D && D->FormatEnabled);
}

void TF_PrintPrev::Act_FormatTabExecute(TObject*) {
    if (TTabData* D = TabDataOf(PrintData)) D->EditFormat();
    // The new format can change how many lines a row takes, so the pages are laid out again.
    PrintPrev->UpdatePreview();
}

void TF_PrintPrev::Act_SortTabUpdate(TObject*) {
    TTabData* D = TabDataOf(PrintData);
    Act_SortTab->SetEnabled(D && D->SortEnabled);
}

void TF_PrintPrev::Act_SortTabExecute(TObject*) {
    if (TTabData* D = TabDataOf(PrintData)) D->EditCompareKey();
    // Sorting moves rows between pages, so the preview is brought up to date here as well.
    PrintPrev->UpdatePreview();
}

void TF_PrintPrev::Btn_CloseClick(TObject*) { Close(); }

void TF_PrintPrev::PageButtonClick(TObject* Sender) {
    // Paging buttons are turned into the matching keys, so button and keyboard share the one path
    // through PageKey.
    auto Key = [this](Word K, bool Ctrl) {
        PrintPrev->PageKey(K, Ctrl ? TShiftState{ssCtrl} : TShiftState{});
    };
    if (Sender == Btn_First) Key(VK_HOME, false);
    else if (Sender == Btn_PageUp) Key(VK_PRIOR, false);
    else if (Sender == Btn_PageDown) Key(VK_NEXT, false);
    else if (Sender == Btn_Last) Key(VK_END, false);
    else if (Sender == Btn_GoTo) PrintPrev->GoToPage();
    else if (Sender == Btn_Format) PrintPrev->PrintFormat();
    else if (Sender == Btn_Print) PrintPrev->Print();
}

// The order counts: the settings bring the layout, the job then gets its rows and header, and
// UpdatePreview works with both before the window opens. ShowModal returns when the window closes,
// and the form is freed after that, so Data has to live until then.
void ShowTabPrintPreview(TCustomTabData* Data, bool ShowHeader, const String& ConfigName) {
    TFormPtr<TF_PrintPrev> F(Create<TF_PrintPrev>(Application));
    F->SetSettingsName(ConfigName);
    F->PrintData->SetLinesData(Data);
    F->PrintData->Showheader = ShowHeader;
    if (Data) F->PrintData->Header = Data->TabTitle();
    F->PrintPrev->UpdatePreview();
    F->ShowModal();
}

// Connects the dialogs to the printing code and has to run before the first print command; until
// then Print asks nothing and prints every page once. SelectPrintFileName is registered twice, for
// the print job and for PrintFileDialog.
void InstallPrintDialogs() {
    SetPrintDialogRunner(RunPrintDialog);
    SetPrintFileRunner(SelectPrintFileName);
    SetPrintFormatRunner(RunPrintFormatDialog);
    TPrintPrev::GoToPageDialog = RunGoToPageDialog;
    SetTabPrintPreview(ShowTabPrintPreview);
    PrintFileDialog() = SelectPrintFileName;
}
