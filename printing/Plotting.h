#pragma once
// Plotting: drawings printed at a true scale, tiled over as many sheets as they need. TPictureLayOut
// adds the scale, what to plot and the overlaps to the page layout and computes the tiling;
// TCustomPicturePlotData is a plot job over a group of drawings reached through four callbacks, with the
// plot dialog, the sheet loops and one printer document per drawing; TVectPicturesPlotData serves a list
// of TVectPicture drawings. Drawing units are centimetres, paper units tenths of a millimetre: at 1:S one
// tenth of a millimetre of paper shows S/100 cm of drawing.
#include "catalog/PageLayOut.h"

#include <functional>
#include <vector>

class TCustomPicturePlotData;
class TVectPicture;
class IPlotServices;
class TQVDBRecord;

// What painting asks of the plot run in progress, and what a drawing hands on to its plot job;
// InitializePrinting puts it in force.
IPlotServices& PrintingPlotServices();

class TPictureLayOut : public TPageLayOut {
    DECLARE_CLASS(TPictureLayOut, TPageLayOut)
public:
    explicit TPictureLayOut(TComponent* AOwner);
    ~TPictureLayOut() override;
    void SetDefaults() override;
    void Update() override;

    // 10, 20, 50, 100, 200, 500, 1000; -1 the user's Scale; -2 fill the page.
    Integer StandardScale = 100;
    Integer Scale = 100;
    bool PlotWindow = false;
    bool PlotAll = true;
    bool ShowPageNumbers = true;
    bool ShowPagenation = true;
    Integer ColorMode() const { return FColorMode; }
    // Kept within 0..6.
    void SetColorMode(Integer Value);

    Integer OverlapX = 50, OverlapY = 50;
    Integer MinMarginX = 100, MinMarginY = 100;
    Integer EffOverlapX = 50, EffOverlapY = 50;
    Integer OuterMarginX = EmptyInt, OuterMarginY = EmptyInt;
    TRect Extents{0, 0, 1, 1};
    Integer FirstColumnSpan = 0, ColumnSpan = 0, FirstRowSpan = 0, RowSpan = 0;
    Integer Columns = 1, Rows = 1;
    Integer FirstColumnAdvance = 0, ColumnAdvance = 0, FirstRowAdvance = 0, RowAdvance = 0;
    Integer SheetWidth = 0, SheetHeight = 0;
    TCustomPicturePlotData* PlotData = nullptr;

private:
    Integer FColorMode = 1;
};

// What the plot dialog (TF_Plot) leaves.
struct TPlotChoice {
    bool PlotPages = false;
    Integer FirstPage = 1, LastPage = 1;
    Integer Copies = 1;
    bool SortCopies = false;
    bool PlotToFile = false;
    String FileName;
    bool OneDrawing = false;  // only the drawing being plotted (DrawState().PlottedPicture)
    Integer Tab = 0;          // the job of the chain chosen on the dialog's tabs
};

using TPlotDrawEvent = std::function<void(TObject* Sender, HDC Dc, Integer Index)>;
using TPlotExtentsEvent = std::function<void(TObject* Sender, Integer Index, TRect& Rect, bool PlotWindow)>;
using TPlotCountEvent = std::function<void(TObject* Sender, Integer& Count)>;
using TPlotPictureEvent = std::function<void(TObject* Sender, Integer Index, TObject*& Picture)>;
using TPlotDefaultEvent = std::function<void(TObject* Sender, bool& UseDefault)>;
// A sheet is about to be plotted (the abort dialog's label: Page counted across the drawings).
using TPlotSheetEvent = std::function<void(TObject* Sender, Integer Page, bool& Abort)>;

// The plot dialog on the job chain from Job; Total sheets; false when cancelled.
using TPlotDialogRunner = std::function<bool(TCustomPicturePlotData* Job, Integer Total, const String& PrinterName, TPlotChoice& Choice)>;
// The plot format dialog on the job's layout; false when cancelled.
using TPlotFormatRunner = std::function<bool(TCustomPicturePlotData* Job)>;
// The save dialog of plot to file.
using TPlotFileRunner = std::function<bool(String& FileName)>;
void SetPlotDialogRunner(TPlotDialogRunner Runner);
void SetPlotFormatRunner(TPlotFormatRunner Runner);
void SetPlotFileRunner(TPlotFileRunner Runner);
// The modal plot preview of a job.
using TPlotPreviewRunner = std::function<void(TCustomPicturePlotData* Job)>;
void SetPlotPreviewRunner(TPlotPreviewRunner Runner);
String& LastPlotFileName();

// The editor module's plot record (R_PLO_Plot) with its printer lookups: the plot format dialog edits a
// layout through it and the plot preview window keeps its layout with it under "SysPlotLayout". The
// module sets it while it exists (an empty one takes it back).
struct TPlotRecordLink {
    TQVDBRecord* Record = nullptr;
    std::function<void()> AttachPrinterLookUps, DetachPrinterLookUps;
};
void SetPlotRecord(TPlotRecordLink Link);
const TPlotRecordLink& PlotRecord();
// The editor's current drawing: the one being plotted, else the active window's. Without the editor
// module, the drawing being plotted (DrawState().PlottedPicture).
void SetPlotCurrentPicture(std::function<TObject*()> Source);
TObject* PlotCurrentPicture();
// The world rectangle the active drawing window shows (empty without one); the editor module sets it.
// "Fragment widoczny w oknie" plots the part of a drawing inside it.
void SetPlotActiveWindowRect(std::function<TRect()> Source);
// The editor module's layer editing of a drawing (its layer dialog); the chosen layer or nil.
using TPlotLayerEditor = std::function<TObject*(TVectPicture* Picture, Integer Mode)>;
void SetPlotLayerEditor(TPlotLayerEditor Editor);

class TCustomPicturePlotData : public TComponent {
    DECLARE_CLASS(TCustomPicturePlotData, TComponent)
public:
    explicit TCustomPicturePlotData(TComponent* AOwner);
    ~TCustomPicturePlotData() override;

    String Caption, Hint, JobTitle;
    TPictureLayOut* PictureLayOut() const { return FLayout; }
    virtual void SetPictureLayOut(TPictureLayOut* Value);
    TCustomPicturePlotData* NextPicturePlotData() const { return FNext; }
    void SetNextPicturePlotData(TCustomPicturePlotData* Value);
    TPlotDefaultEvent OnPlot, OnPlotPrev, OnPlotFormat;
    // A drawing's label command (LabelObject nil when the command names no label).
    std::function<void(TObject* Sender, TObject* LabelObject, bool& UseDefault)> OnEditLabels;
    // After the label command of the preview (EditLabels).
    std::function<void(TObject* Sender)> OnEditLabelsEnd;
    // The layer command (Data: the drawing named, nil for the current one); ApplyToAll lets the layer
    // editing of the job's drawings run.
    std::function<void(TObject* Sender, TObject* Data, TObject*& Result, bool& ApplyToAll, Integer Mode)> OnEditLayers;
    std::function<void(TObject* Sender)> OnEditLayersEnd;
    TPlotSheetEvent OnPlotSheet;
    // The plot dialog's tab changed (Sender the dialog, NewGroup the tab).
    std::function<void(TObject* Sender, Integer NewGroup)> OnPictureGroupChange;

    // The four callbacks.
    TPlotDrawEvent OnDrawPicture;
    TPlotExtentsEvent OnGetExtents;
    TPlotCountEvent OnGetPictureCount;
    TPlotPictureEvent OnGetPicture;

    Integer CurrentIndex() const { return FCurrentIndex; }
    void SetCurrentIndex(Integer Index);
    // The preview showing the job (the plot preview sets it); NeedsLayout makes it lay out again.
    TComponent* PlotPreview = nullptr;
    std::function<void()> RepaintPreview;
    bool NeedsLayout = false;
    bool Painting = false;
    bool Plotting = false;

    void SetExtents(Integer Index);
    Integer PictureCount();
    TObject* GetPicture(Integer Index);
    Integer IndexOfPicture(TObject* Picture);
    // Sheets of drawing Index (0 for -1); the layout then describes that drawing. Counted in 64 bits:
    // a stray object far away makes rows x columns pass 32 bits.
    Int64 PageCountOf(Integer Index);
    Int64 TotalPageCount();
    // A drawing of more sheets than this is refused by a plot run (message 20107) and not divided into
    // sheets by the preview.
    static constexpr Int64 MaxSheets = 10000;
    // False, after message 20107, when a drawing's count passes MaxSheets.
    static bool SheetCountAccepted(Int64 Count);
    // TotalPageCount for a plot run: False, after message 20107, when a drawing has too many sheets.
    bool CountSheetsForRun(Integer& Total);
    // Paints the current drawing into Dc.
    void DrawPicture(HDC Dc);
    virtual void GetPictureText(Integer Index, Integer Kind, String& Text) { (void)Index, (void)Kind, Text.clear(); }

    // The plot command: 10336 without printers, OnPlot, then the plot dialog and PlotWith.
    void Plot();
    // The format command: OnPlotFormat, then the plot format dialog.
    void PlotFormat();
    // The preview's label command: OnEditLabels on the current drawing (no label object), OnEditLabelsEnd,
    // the preview repainted; what the handler answered.
    bool EditLabels();
    // The layer command: OnEditLayers, OnEditLayersEnd, the preview repainted; the layer chosen.
    virtual TObject* EditLayers(TObject* Data, Integer Mode);
    // The plot format dialog alone, then every preview along the chain lays out again.
    void FormatDialog();
    // Plots with the dialog's choice (its Tab picks the job of the chain that runs).
    void PlotWith(const TPlotChoice& Choice, Integer Total = -1);

    // Sheets of the last run: (document, page counted across the drawings).
    struct TPlottedSheet {
        Integer Document, Page;
    };
    std::vector<TPlottedSheet> PlottedSheets;
    // The files the last run's documents went to.
    std::vector<String> PlottedFiles;
    // The last run was stopped (abort dialog or OnPlotSheet) before all its sheets were plotted.
    bool Aborted = false;
    // The abort dialog of the running plot (nil between runs); ShowAbortDialog False runs without one.
    class TF_PlotAbort* AbortDialog = nullptr;
    bool ShowAbortDialog = true;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void RunPlotLoop(const TPlotChoice& Choice, Integer Total);

private:
    TPictureLayOut* FLayout = nullptr;
    TCustomPicturePlotData* FNext = nullptr;
    Integer FCurrentIndex = 0;
};

class TVectPicturesPlotData : public TCustomPicturePlotData {
    DECLARE_CLASS(TVectPicturesPlotData, TCustomPicturePlotData)
public:
    explicit TVectPicturesPlotData(TComponent* AOwner);
    ~TVectPicturesPlotData() override;

    std::function<void(TObject* Sender, Integer Index, String& Text, Integer Kind)> OnGetPictureText;
    bool PlotingCurentPicture = false;
    // With PlotWindow: the world rectangle the active drawing window shows (empty: none); without it, the
    // one the editor module gives (SetPlotActiveWindowRect), else the whole drawing is plotted.
    std::function<TRect(TVectPicture* Picture)> VisibleWorldRect;

    void AddPicture(TObject* Picture);
    void RemovePicture(TObject* Picture);
    void ClearPictures();
    const std::vector<TVectPicture*>& Pictures() const { return FPictures; }
    void GetPictureText(Integer Index, Integer Kind, String& Text) override;
    // With ApplyToAll from OnEditLayers: the editor's layer editing on the drawing given (or the current
    // one), whose layers then go to every other drawing of the job.
    TObject* EditLayers(TObject* Data, Integer Mode) override;

private:
    std::vector<TVectPicture*> FPictures;
};

// The job of the current drawing (PlotingCurentPicture, its own layout): a drawing's plot command
// previews and plots through it. The editor data module holds it and hands it over with
// SetCurentPicturePlotData (nil takes it back); without the module one is made on first use and freed
// when printing ends.
TVectPicturesPlotData& CurentPicturePlotData();
void SetCurentPicturePlotData(TVectPicturesPlotData* Job);
void FreeCurentPicturePlotData();
