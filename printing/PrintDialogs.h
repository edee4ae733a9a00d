#pragma once
// The dialogs of printing: TF_Print (range, copies, page filter, print to file), TF_PrintAbort (the
// modeless dialog of a running job), TF_GoToPage (the preview's page number), TF_PrintFormat with its
// font page TF_SelectFont (a page layout and its font through the system module's records) and
// TF_PrintPrev (the table print preview window). InstallPrintDialogs puts them behind the jobs' seams.
#include "components/BarForm.h"
#include "platform/controls/Dialogs.h"
#include "platform/controls/ExtCtrls.h"
#include "printing/PrintData.h"

#include <array>
#include <optional>
#include <vector>

class TButton;
class TCheckBox;
class TComboBox;
class TGroupBox;
class TLabel;
class TNumEdit;
class TRadioButton;
class TPageControl;
class TTabSheet;
class TPanel;
class TQVDBEdit;
class TQVDBLookUpComboBox;
class TQVDBCheckBox;
class TQVDBRadioButton;
class TQVMemo;
class TListBox;
class TPrintPrev;
class TCustomTabData;
class TAction;
class TActionList;

class TF_Print : public TBar_Form {
    DECLARE_CLASS(TF_Print, TBar_Form)
public:
    using TBar_Form::TBar_Form;
    TLabel* L_Printer = nullptr;
    TLabel* PrinterName = nullptr;
    TGroupBox* GB_Range = nullptr;
    TRadioButton* PrintAll = nullptr;
    TRadioButton* PrintPages = nullptr;
    TLabel* L_FirstPage = nullptr;
    TNumEdit* FirstPage = nullptr;
    TLabel* L_LastPage = nullptr;
    TNumEdit* LastPage = nullptr;
    TGroupBox* GB_Copies = nullptr;
    TLabel* L_Copies = nullptr;
    TNumEdit* Copies = nullptr;
    TCheckBox* SortCopies = nullptr;
    TGroupBox* GB_Print = nullptr;
    TCheckBox* PrintToFile = nullptr;
    TComboBox* Print = nullptr;
    TButton* Btn_Ok = nullptr;
    TButton* Btn_Cancel = nullptr;
    TButton* Btn_Help = nullptr;
    TButton* Btn_Setup = nullptr;

    // Presets the range edits (1..PageCount) and the rest of the first choice.
    void Preset(Integer PageCount);
    // What the dialog shows, as the run takes it.
    TPrintChoice Choice() const;

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void RangeClick(TObject* Sender);
    void PageEditChange(TObject* Sender);
    void PageEditMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void HelpClick(TObject* Sender);
    void SetupClick(TObject* Sender);

private:
    bool FPresetting = false;
    Integer FPageCount = 0;
};

// The page-range and copies checks of the print and plot dialogs, in their order; false (message shown,
// focus on the edit) at the first that fails.
// A first page past PageCount (when above 0) is refused with 20054 as well.
bool CheckPageRange(bool Pages, TNumEdit* First, TNumEdit* Last, TNumEdit* Copies, Integer PageCount = 0);

class TF_PrintAbort : public TBar_Form {
    DECLARE_CLASS(TF_PrintAbort, TBar_Form)
public:
    using TBar_Form::TBar_Form;
    TLabel* Page = nullptr;
    TLabel* PrinterName = nullptr;
    TLabel* Port = nullptr;
    TButton* Btn_Abort = nullptr;
    bool Aborted = false;
    void AbortClick(TObject* Sender);
};

// Shows a printer's name or a port (a file's name) in a label of the abort dialogs, which are as wide as
// their window: what is wider than the label loses the folders in its middle ("..."), so that the start
// and the file's own name show.
void SetAbortLabelCaption(TLabel* Label, const String& Text);

// The other windows of the application disabled while a print or plot run shows its abort dialog, so
// that nothing closes a preview or frees a job while the run is in it; enabled again at the end.
class TRunWindowsDisabled {
public:
    explicit TRunWindowsDisabled(TWinControl* Keep);
    ~TRunWindowsDisabled();
    TRunWindowsDisabled(const TRunWindowsDisabled&) = delete;
    TRunWindowsDisabled& operator=(const TRunWindowsDisabled&) = delete;

private:
    std::vector<HWND> FDisabled;
};

class TF_GoToPage : public TBar_Form {
    DECLARE_CLASS(TF_GoToPage, TBar_Form)
public:
    using TBar_Form::TBar_Form;
    TLabel* L_pageNo = nullptr;
    TNumEdit* ED_pageNo = nullptr;
    TButton* Btn_Ok = nullptr;
    TButton* Btn_Cancel = nullptr;
    void FormCloseQuery(TObject* Sender, bool& CanClose);
};

// The picture of a paper orientation beside its radio button in the format dialogs: a sheet with a
// turned-down corner and lines of text, upright in a panel taller than wide, lying in a wider one.
class TOrientationPicture : public TPanel {
    DECLARE_CLASS(TOrientationPicture, TPanel)
public:
    using TPanel::TPanel;

protected:
    void Paint() override;
};

class TF_SelectFont : public TBar_Form {
    DECLARE_CLASS(TF_SelectFont, TBar_Form)
public:
    using TBar_Form::TBar_Form;
    TLabel* L_Name = nullptr;
    TQVDBLookUpComboBox* CB_Name = nullptr;
    TLabel* L_Style = nullptr;
    TQVDBLookUpComboBox* CB_Style = nullptr;
    TLabel* L_Size = nullptr;
    TQVDBEdit* ED_Size = nullptr;
    TListBox* LB_Size = nullptr;
    TQVMemo* M_Sample = nullptr;

    // Shows Font: the sample takes it and the fonts record edits the sample's font.
    void ShowFont(TFont* Font);
    // Name, style and size of the edited font into Font (size 10 when negative), character set 238.
    void GetFont(TFont* Font);
    // The fonts record's check (messages shown).
    bool CheckFont();

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void ED_SizeChange(TObject* Sender);
    void LB_SizeClick(TObject* Sender);
};

class TF_PrintFormat : public TBar_Form {
    DECLARE_CLASS(TF_PrintFormat, TBar_Form)
public:
    using TBar_Form::TBar_Form;
    TPageControl* PC_Format = nullptr;
    TTabSheet* TS_Print = nullptr;
    TTabSheet* TS_Page = nullptr;
    TTabSheet* TS_Fonts = nullptr;
    TLabel* L_Printer = nullptr;
    TQVDBLookUpComboBox* CB_Printer = nullptr;
    TLabel* L_PaperSize = nullptr;
    TQVDBLookUpComboBox* CB_PaperSize = nullptr;
    TLabel* L_PaperSource = nullptr;
    TQVDBLookUpComboBox* CB_PaperSource = nullptr;
    TGroupBox* GB_Margins = nullptr;
    TLabel* L_MargT = nullptr;
    TQVDBEdit* ED_MargT = nullptr;
    TLabel* L_MargB = nullptr;
    TQVDBEdit* ED_MargB = nullptr;
    TLabel* L_MargL = nullptr;
    TQVDBEdit* ED_MargL = nullptr;
    TLabel* L_MargR = nullptr;
    TQVDBEdit* ED_MargR = nullptr;
    TLabel* L_Gutter = nullptr;
    TQVDBEdit* ED_Gutter = nullptr;
    TGroupBox* GB_Orientation = nullptr;
    TQVDBRadioButton* RB_Portrait = nullptr;
    TQVDBRadioButton* RB_Landscape = nullptr;
    TPanel* Img_Portrait = nullptr;
    TPanel* Img_Landscape = nullptr;
    TGroupBox* GB_Options = nullptr;
    TLabel* L_PenWidth = nullptr;
    TQVDBLookUpComboBox* CB_PenWidth = nullptr;
    TQVDBCheckBox* CB_PrintPageNumber = nullptr;
    TQVDBCheckBox* CB_PrintHeader = nullptr;
    TQVDBCheckBox* CB_PrintFooter = nullptr;
    TLabel* L_StartPageNo = nullptr;
    TQVDBEdit* ED_StartPageNo = nullptr;
    TPanel* P_Buttons = nullptr;
    TButton* Btn_Ok = nullptr;
    TButton* Btn_Cancel = nullptr;
    TButton* Btn_Help = nullptr;

    // The layout edited and the caller's control for the first page (may be nil); set before showing.
    TPageLayOut* LayOut = nullptr;
    TControl* FormatControl = nullptr;
    TF_SelectFont* FontPage = nullptr;

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void Img_PortraitClick(TObject* Sender);
    void Img_LandscapeClick(TObject* Sender);
    // "Pomoc": the dialog's help topic.
    void HelpClick(TObject* Sender);

private:
    Integer FWasPrinter = -1, FWasPaperSize = 9, FWasPaperSource = 1;
    std::array<double, 4> FWasMargins{2, 2, 2, 2};
    // The shared font list's options while the dialog limits it to fixed-pitch TrueType faces.
    std::optional<TFontDialogOptions> FWasFontOptions;
    TWinControl* FWasParent = nullptr;
};

// The format dialog on Layout (the caller's control on its first page); false when cancelled. Needs the
// system module (DM_System); without it nothing is shown.
bool RunPrintFormatDialog(TPageLayOut* Layout, TControl* FormatControl);
// The print dialog as the jobs run it.
bool RunPrintDialog(TPrintData* Job, const String& PrinterName, TPrintChoice& Choice);
// The go-to-page dialog preset with PageNo; true with the number chosen.
bool RunGoToPageDialog(Integer& PageNo);
// The save dialog of print to file (a PDF).
bool SelectPrintFileName(String& FileName);

// The table print preview window.
class TF_PrintPrev : public TBar_Form {
    DECLARE_CLASS(TF_PrintPrev, TBar_Form)
public:
    using TBar_Form::TBar_Form;
    TPanel* P_Tools = nullptr;
    TButton* Btn_First = nullptr;
    TButton* Btn_PageUp = nullptr;
    TButton* Btn_PageDown = nullptr;
    TButton* Btn_Last = nullptr;
    TButton* Btn_GoTo = nullptr;
    TButton* Btn_Format = nullptr;
    TButton* Btn_Print = nullptr;
    TButton* Btn_FormatTab = nullptr;
    TButton* Btn_SortTab = nullptr;
    TButton* Btn_Close = nullptr;
    TPrintPrev* PrintPrev = nullptr;
    TLinesPrintData* PrintData = nullptr;
    TPageLayOut* PageLayOut = nullptr;
    TActionList* AL_Own = nullptr;
    TAction* Act_FormatTab = nullptr;
    TAction* Act_SortTab = nullptr;

    // Where the layout and its font are stored: "SysPrint" unless given another, not blank, name.
    String SettingsName = QStringLiteral("SysPrint");
    void SetSettingsName(const String& Name);

    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormShow(TObject* Sender);
    void PrintDataPrint(TObject* Sender, bool& UseDefault);
    void PrintDataPrintFormat(TObject* Sender, bool& UseDefault, TControl*& FormatControl);
    void Act_FormatTabUpdate(TObject* Sender);
    void Act_FormatTabExecute(TObject* Sender);
    void Act_SortTabUpdate(TObject* Sender);
    void Act_SortTabExecute(TObject* Sender);
    void Btn_CloseClick(TObject* Sender);
    void PageButtonClick(TObject* Sender);
};

// Opens the table print preview of Data (modal); a blank ConfigName stores under "SysPrint".
void ShowTabPrintPreview(TCustomTabData* Data, bool ShowHeader, const String& ConfigName);

// The dialogs behind the seams of the jobs, previews and tables.
void InstallPrintDialogs();
