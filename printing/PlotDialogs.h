#pragma once
// The dialogs of plotting: TF_Plot (the job chain's drawings, range, copies, plot to file), TF_PlotAbort
// (the modeless dialog of a running plot), TF_PlotFormat (a plot layout: printer, paper, margins,
// orientation, scale, what to plot, colours) and TF_PlotPrevCurent (the plot preview window).
// InstallPlotDialogs puts them behind the plot jobs' seams.
#include "components/BarForm.h"
#include "printing/Plotting.h"

#include <array>
#include <vector>

class TAction;
class TActionList;
class TCustomQVField;
class TButton;
class TCheckBox;
class TComboBox;
class TGroupBox;
class TLabel;
class TLookUpComboBox;
class TNumEdit;
class TPanel;
class TPlotPrev;
class TQVTabSet;
class TRadioButton;

class TF_Plot : public TBar_Form {
    DECLARE_CLASS(TF_Plot, TBar_Form)
public:
    using TBar_Form::TBar_Form;
    TLabel* L_Printer = nullptr;
    TLabel* PloterName = nullptr;
    TGroupBox* GB_Range = nullptr;
    TRadioButton* RB_PlotAll = nullptr;
    TRadioButton* RB_PlotPages = nullptr;
    TLabel* L_FirstPage = nullptr;
    TNumEdit* ED_FirstPage = nullptr;
    TLabel* L_LastPage = nullptr;
    TNumEdit* ED_LastPage = nullptr;
    TGroupBox* GB_Copies = nullptr;
    TLabel* L_Copies = nullptr;
    TNumEdit* ED_Copies = nullptr;
    TCheckBox* CB_SortCopies = nullptr;
    TCheckBox* CB_PlotToFile = nullptr;
    TGroupBox* GB_Plot = nullptr;
    TQVTabSet* TS_DataRes = nullptr;
    TLabel* L_Pictures = nullptr;
    TComboBox* CB_Pictures = nullptr;
    TLabel* L_CurentPicture = nullptr;
    TButton* Btn_Ok = nullptr;
    TButton* Btn_Cancel = nullptr;
    TButton* Btn_Help = nullptr;
    TButton* Btn_Setup = nullptr;

    // Binds the chain from Job; Total: the sheets of all drawings of Job.
    void SetJobs(TCustomPicturePlotData* Job, Integer Total);
    // The job of the tab chosen.
    TCustomPicturePlotData* SelectedJob() const;
    TPlotChoice Choice() const;
    bool OneDrawing() const { return FOneDrawing; }

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void FormShow(TObject* Sender);
    void RangeClick(TObject* Sender);
    void PageEditChange(TObject* Sender);
    void PageEditMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void HelpClick(TObject* Sender);
    void SetupClick(TObject* Sender);
    void CB_PicturesChange(TObject* Sender);

private:
    void TabChange(TObject* Sender, Integer NewTab, bool& AllowChange);
    void FillPictures();
    void SetRange(Integer Last);
    TCustomPicturePlotData* FFirst = nullptr;
    Integer FTab = 0;
    Integer FTotal = 0;
    Integer FRangeCount = 0;  // the sheets the range edits were set to
    bool FOneDrawing = false;
    bool FPresetting = false;
};

class TF_PlotAbort : public TBar_Form {
    DECLARE_CLASS(TF_PlotAbort, TBar_Form)
public:
    using TBar_Form::TBar_Form;
    TLabel* Page = nullptr;
    TLabel* PrinterName = nullptr;
    TLabel* Port = nullptr;
    TButton* Btn_Abort = nullptr;
    bool Aborted = false;
    void AbortClick(TObject* Sender);
};

class TF_PlotFormat : public TBar_Form {
    DECLARE_CLASS(TF_PlotFormat, TBar_Form)
public:
    using TBar_Form::TBar_Form;
    TLabel* L_Printer = nullptr;
    TLookUpComboBox* CB_Printer = nullptr;
    TLabel* L_PaperSize = nullptr;
    TLookUpComboBox* CB_PaperSize = nullptr;
    TLabel* L_PaperSource = nullptr;
    TLookUpComboBox* CB_PaperSource = nullptr;
    TGroupBox* GB_Margins = nullptr;
    TLabel* L_MargT = nullptr;
    TNumEdit* ED_MargT = nullptr;
    TLabel* L_MargB = nullptr;
    TNumEdit* ED_MargB = nullptr;
    TLabel* L_MargL = nullptr;
    TNumEdit* ED_MargL = nullptr;
    TLabel* L_MargR = nullptr;
    TNumEdit* ED_MargR = nullptr;
    TGroupBox* GB_Orientation = nullptr;
    TPanel* Img_Portrait = nullptr;
    TRadioButton* RB_Portrait = nullptr;
    TPanel* Img_Landscape = nullptr;
    TRadioButton* RB_Landscape = nullptr;
    TGroupBox* GB_Scale = nullptr;
    TLabel* L_Scale = nullptr;
    TNumEdit* ED_PlotScale = nullptr;
    TComboBox* CB_StandardScale = nullptr;
    TGroupBox* GB_Plot = nullptr;
    TRadioButton* RB_PlotAll = nullptr;
    TRadioButton* RB_PlotWindow = nullptr;
    TLabel* L_ColorMode = nullptr;
    TComboBox* CB_ColorMode = nullptr;
    TButton* Btn_Ok = nullptr;
    TButton* Btn_Cancel = nullptr;
    TButton* Btn_Help = nullptr;

    // The layout edited; WhatEnabled: the choice of what to plot may be changed (a job of the current
    // drawing only), else the whole drawing is plotted.
    TPictureLayOut* LayOut = nullptr;
    bool WhatEnabled = true;
    // The scale rows' values, in the list's order.
    static constexpr std::array<Integer, 9> ScaleRows{10, 20, 50, 100, 200, 500, 1000, -1, -2};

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
    void CB_StandardScaleChange(TObject* Sender);
    void ED_PlotScaleChange(TObject* Sender);
    void PrinterChange(TObject* Sender);

    // The editor's plot record the dialog goes through (nil without the editor module).
    TQVDBRecord* Record() const { return FRecord; }
    // The rows' values of the scale and colour lists.
    const std::vector<Integer>& ScaleIds() const { return FScaleIds; }
    const std::vector<Integer>& ColorIds() const { return FColorIds; }

private:
    TCustomQVField* RecordField(const char* Name) const;
    Integer FWasPrinter = -1, FWasPaperSize = 9, FWasPaperSource = 1;
    std::array<double, 4> FWasMargins{2, 2, 2, 2};
    bool FSettingScale = false;
    TQVDBRecord* FRecord = nullptr;
    TObject* FWasLink = nullptr;
    std::vector<Integer> FScaleIds, FColorIds;
};

// The plot preview window of a job (the editor's current drawing's job when the editor opens it).
class TF_PlotPrevCurent : public TBar_Form {
    DECLARE_CLASS(TF_PlotPrevCurent, TBar_Form)
public:
    using TBar_Form::TBar_Form;
    TPanel* P_Tools = nullptr;
    TButton* Btn_ZoomIn = nullptr;
    TButton* Btn_ZoomOut = nullptr;
    TButton* Btn_ZoomAll = nullptr;
    TButton* Btn_Repaint = nullptr;
    TButton* Btn_Pagenation = nullptr;
    TButton* Btn_PageNumbers = nullptr;
    TButton* Btn_PlotFormat = nullptr;
    TButton* Btn_Plot = nullptr;
    TButton* Btn_Close = nullptr;
    TButton* Btn_ScrollLeft = nullptr;
    TButton* Btn_ScrollRight = nullptr;
    TButton* Btn_ScrollUp = nullptr;
    TButton* Btn_ScrollDown = nullptr;
    TButton* Btn_Help = nullptr;
    TActionList* AL_Own = nullptr;
    TAction* Act_PlotFormat = nullptr;
    TAction* act_Plot = nullptr;
    TPlotPrev* PlotPrev = nullptr;

    void SetPlotData(TCustomPicturePlotData* Job);
    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);
    void FormShow(TObject* Sender);
    void ToolClick(TObject* Sender);
    void Btn_CloseClick(TObject* Sender);
    // The window's help topic.
    void HelpClick(TObject* Sender);
    void Act_PlotFormatExecute(TObject* Sender);
    void act_PlotExecute(TObject* Sender);

private:
    // The editor's record kept the layout of the current drawing ("SysPlotLayout") while the window is open.
    TPictureLayOut* FLayout = nullptr;
    TObject* FWasLink = nullptr;
    bool FLinked = false;
};

bool RunPlotDialog(TCustomPicturePlotData* Job, Integer Total, const String& PrinterName, TPlotChoice& Choice);
bool RunPlotFormatDialog(TCustomPicturePlotData* Job);
bool SelectPlotFileName(String& FileName);
// Shows the plot preview window of Job modally.
void ShowPlotPreview(TCustomPicturePlotData* Job);

void InstallPlotDialogs();
