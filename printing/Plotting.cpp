/*
 * Divides drawings into printer sheets and plots those sheets to a printer or to files.
 * TPictureLayOut::Update turns page measures, overlaps, scale and extents into counts and steps of
 * columns and rows, which the preview and the plot loop both read, so SetExtents and then Update
 * must run for a picture before its sheets are used. Plot gathers the user's choices through
 * registered runners, PlotWith picks a job from the chain, and RunPlotLoop walks pictures, sheets
 * and copies. Pictures, extents and drawing come from handlers, which TVectPicturesPlotData binds
 * to its own list. A single shared service object tells painting code which job is running.
 */
#include "printing/Plotting.h"
#include "printing/RunFiles.h"

#include "catalog/DMSystem.h"
#include "drawing/DrawState.h"
#include "drawing/Seams.h"
#include "drawing/VectPicture.h"
#include "objects/tools/FileTools.h"
#include "objects/tools/Messages.h"
#include "objects/tools/RunMode.h"
#include "platform/graphics/Graphics.h"

#include "platform/core/StringTable.h"
#include "platform/controls/StdCtrls.h"
#include "platform/forms/WaitCursor.h"
#include "printing/PlotDialogs.h"
#include "printing/PrintDialogs.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

// ColorMode goes through its setter and is clamped on the way in. The other values are written
// straight to their fields; Scale is brought into range only by Update.
BEGIN_CLASS(TPictureLayOut, TPageLayOut)
    PROPERTY("StandardScale", &TPictureLayOut::StandardScale, &TPictureLayOut::StandardScale) DEFAULT(100)
    PROPERTY("Scale", &TPictureLayOut::Scale, &TPictureLayOut::Scale) DEFAULT(100)
    PROPERTY("PlotWindow", &TPictureLayOut::PlotWindow, &TPictureLayOut::PlotWindow) DEFAULT(false)
    PROPERTY("PlotAll", &TPictureLayOut::PlotAll, &TPictureLayOut::PlotAll) DEFAULT(true)
    PROPERTY("ShowPageNumbers", &TPictureLayOut::ShowPageNumbers, &TPictureLayOut::ShowPageNumbers) DEFAULT(true)
    PROPERTY("ShowPagenation", &TPictureLayOut::ShowPagenation, &TPictureLayOut::ShowPagenation) DEFAULT(true)
    PROPERTY("ColorMode", &TPictureLayOut::ColorMode, &TPictureLayOut::SetColorMode) DEFAULT(1)
END_CLASS
IMPLEMENT_CLASS(TCustomPicturePlotData, TComponent)
IMPLEMENT_CLASS(TVectPicturesPlotData, TCustomPicturePlotData)

namespace {
// These hooks are registered at run time and may be empty, so the code below tests each one before
// calling it. Without a dialog runner a plot goes ahead with the default choice; without a file
// runner a plot to file that has no name is dropped.
TPlotDialogRunner DialogRunner;
TPlotFormatRunner FormatRunner;
TPlotFileRunner FileRunner;
TPlotPreviewRunner PreviewRunner;
TPlotRecordLink RecordLink;
TPlotLayerEditor LayerEditor;
std::function<TObject*()> CurrentPictureSource;
std::function<TRect()> ActiveWindowRect;
// Columns or rows beyond this are not counted: a drawing of 32000 cm at 1:1 on A5 needs 2300.
constexpr Integer MaxTiles = 100000;
constexpr Integer MaxScale = 1000000;
}  // namespace

void SetPlotDialogRunner(TPlotDialogRunner Runner) { DialogRunner = std::move(Runner); }
void SetPlotFormatRunner(TPlotFormatRunner Runner) { FormatRunner = std::move(Runner); }
void SetPlotFileRunner(TPlotFileRunner Runner) { FileRunner = std::move(Runner); }
void SetPlotPreviewRunner(TPlotPreviewRunner Runner) { PreviewRunner = std::move(Runner); }
void SetPlotRecord(TPlotRecordLink Link) { RecordLink = std::move(Link); }
const TPlotRecordLink& PlotRecord() { return RecordLink; }
void SetPlotLayerEditor(TPlotLayerEditor Editor) { LayerEditor = std::move(Editor); }
void SetPlotCurrentPicture(std::function<TObject*()> Source) { CurrentPictureSource = std::move(Source); }
void SetPlotActiveWindowRect(std::function<TRect()> Source) { ActiveWindowRect = std::move(Source); }
TObject* PlotCurrentPicture() { return CurrentPictureSource ? CurrentPictureSource() : DrawState().PlottedPicture; }

// Handed out by reference, so the name can be set as well as read. It lasts as long as the program
// and is empty until a name is stored.
String& LastPlotFileName() {
    static String Name;
    return Name;
}

// ---- TPictureLayOut ----

TPictureLayOut::TPictureLayOut(TComponent* AOwner) : TPageLayOut(AOwner) {
    SetDefaults();
    // Set here and not in SetDefaults, so a later return to the defaults leaves these three
    // choices alone.
    PlotAll = true;
    ShowPageNumbers = true;
    ShowPagenation = true;
}

TPictureLayOut::~TPictureLayOut() {
    // The job is told only if it still uses this layout; it may have been given another one.
    if (PlotData && PlotData->PictureLayOut() == this) PlotData->SetPictureLayOut(nullptr);
}

void TPictureLayOut::SetDefaults() {
    TPageLayOut::SetDefaults();
    // Update works both margins out anew, so this value holds only until its first call.
    OuterMarginX = OuterMarginY = EmptyInt;
    MinMarginX = MinMarginY = 100;
    OverlapX = OverlapY = 50;
    StandardScale = 100;
    Scale = 100;
    FColorMode = 1;
}

void TPictureLayOut::SetColorMode(Integer Value) { FColorMode = std::clamp<Integer>(Value, 0, 6); }

// Derives the whole tiling from the page measures and Extents, which the caller must have set.
// Lengths on paper, such as the advances and the sheet size, are in tenths of a millimetre; the
// spans are the same kind of lengths in drawing units.
void TPictureLayOut::Update() {
    TPageLayOut::Update();
    const Integer RightOff = RightOffset(), BottomOff = BottomOffset();
    EffOverlapX = OverlapX;
    // When the wider unprintable edge and the overlap together fall short of the minimum margin,
    // the overlap grows by the difference. Offsets of 40 and 30 with an overlap of 50 give 90; for
    // a minimum of 100 the overlap becomes 60 and the margin 100.
    OuterMarginX = std::max(OffsetX, RightOff) + EffOverlapX;
    if (OuterMarginX < MinMarginX) {
        EffOverlapX += MinMarginX - OuterMarginX;
        OuterMarginX = MinMarginX;
    }
    EffOverlapY = OverlapY;
    OuterMarginY = std::max(OffsetY, BottomOff) + EffOverlapY;
    if (OuterMarginY < MinMarginY) {
        EffOverlapY += MinMarginY - OuterMarginY;
        OuterMarginY = MinMarginY;
    }
    // -2 fits the drawing on one page, -1 keeps the Scale already set, and other values are the
    // scale itself.
    if (StandardScale == -2) {
        const double W = PageWidth - MargL() * 100 - MargR() * 100;
        const double H = PageHeight - MargT() * 100 - MargB() * 100;
        // The extents' size in floating point: far corners pass 32 bits.
        const double Sx = W > 0 ? std::nearbyint((double(Extents.Right) - Extents.Left) * 100.0 / W + 0.5) : 1;
        // Adding 0.5 before rounding goes up for nearly all values, so that the drawing does not
        // outgrow the page: 3000 units on 1900 give 157.9 and then 158. The larger of the two
        // directions is used. A page with no room between its margins counts as 1.
        const double Sy = H > 0 ? std::nearbyint((double(Extents.Bottom) - Extents.Top) * 100.0 / H + 0.5) : 1;
        // Clamped while still a double, because converting a value beyond the integer range would
        // be undefined.
        Scale = Integer(std::clamp(std::max(Sx, Sy), 1.0, double(MaxScale)));
    } else if (StandardScale != -1) {
        Scale = StandardScale;
    }
    // Plotting divides by the scale: nothing below 1. Nothing above 1:1,000,000 either, where a sheet's
    // span in centimetres would pass 32 bits.
    Scale = std::clamp<Integer>(Scale, 1, MaxScale);
    // Drawing units for a tenth of a millimetre on paper: 1 at scale 100, 0.5 at scale 50.
    const double K = Scale / 100.0;
    // The first column starts at the margin and not at the printable edge, so it holds less. A
    // print width of 2000, a margin of 1 and an offset of 40 leave 2000 - (100 - 40) = 1940, which
    // is 970 units at scale 50.
    FirstColumnSpan = RoundEven((PrintWidth - (MargL() * 100 - OffsetX)) * K);
    // A later column adds only what the one before it did not show, hence the print width less the
    // overlap.
    ColumnSpan = RoundEven((PrintWidth - EffOverlapX) * K);
    FirstRowSpan = RoundEven((PrintHeight - (MargT() * 100 - OffsetY)) * K);
    RowSpan = RoundEven((PrintHeight - EffOverlapY) * K);
    // With the wider unprintable edge on the right or at the bottom, the boundary shown in the
    // preview moves back by one overlap.
    const Integer ExtraX = RightOff > OffsetX ? EffOverlapX : 0;
    const Integer ExtraY = BottomOff > OffsetY ? EffOverlapY : 0;
    FirstColumnAdvance = PageWidth - RightOff - ExtraX;
    ColumnAdvance = PrintWidth - EffOverlapX;
    FirstRowAdvance = PageHeight - BottomOff - ExtraY;
    RowAdvance = PrintHeight - EffOverlapY;
    auto Count = [](Integer From, Integer To, Integer First, Integer Next) {
        Integer N = 1;
        // In 64 bits, since a far corner plus a span can pass 32 bits.
        Int64 Pos = Int64(From) + First;
        // A sheet that shows nothing beyond its overlap would never reach the end.
        if (Next < 1) return N;
        // Extents from 0 to 5000 with spans of 1940 and 1900 reach 1940, 3840 and 5740, so three
        // are needed. MaxTiles bounds the loop when the spans are tiny against the extents.
        while (Pos < To && N < MaxTiles) {
            Pos += Next;
            ++N;
        }
        return N;
    };
    Columns = Count(Extents.Left, Extents.Right, FirstColumnSpan, ColumnSpan);
    Rows = Count(Extents.Top, Extents.Bottom, FirstRowSpan, RowSpan);
    // The right edge and the extra cancel out against FirstColumnAdvance, which leaves one page
    // width plus a step for each further column: 2100 and two steps of 1900 make 5900 for three
    // columns.
    SheetWidth = Columns == 1 ? PageWidth : (Columns - 1) * ColumnAdvance + FirstColumnAdvance + RightOff + ExtraX;
    SheetHeight = Rows == 1 ? PageHeight : (Rows - 1) * RowAdvance + FirstRowAdvance + BottomOff + ExtraY;
}

// ---- TCustomPicturePlotData ----

TCustomPicturePlotData::TCustomPicturePlotData(TComponent* AOwner) : TComponent(AOwner) {}

// Unlinks the layout, which would otherwise keep pointing at this job, and withdraws the
// notification from the next job.
TCustomPicturePlotData::~TCustomPicturePlotData() {
    SetPictureLayOut(nullptr);
    SetNextPicturePlotData(nullptr);
}

void TCustomPicturePlotData::SetPictureLayOut(TPictureLayOut* Value) {
    if (FLayout == Value) return;
    if (FLayout) {
        // A layout that another job has taken over keeps its link to that job.
        if (FLayout->PlotData == this) FLayout->PlotData = nullptr;
        FLayout->RemoveFreeNotification(this);
    }
    FLayout = Value;
    if (Value) {
        Value->PlotData = this;
        Value->FreeNotification(this);
    }
}

// Jobs form a chain that PlotWith counts along and FormatDialog walks. The next job is not owned;
// Notification drops the pointer when it is freed.
void TCustomPicturePlotData::SetNextPicturePlotData(TCustomPicturePlotData* Value) {
    if (FNext == Value) return;
    if (FNext) FNext->RemoveFreeNotification(this);
    FNext = Value;
    if (Value) Value->FreeNotification(this);
}

void TCustomPicturePlotData::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FLayout) FLayout = nullptr;
    if (AComponent == FNext) FNext = nullptr;
    if (AComponent == PlotPreview) PlotPreview = nullptr;
}

void TCustomPicturePlotData::SetCurrentIndex(Integer Index) {
    // RemovePicture passes -1 once the list is empty, and that becomes 0 here.
    if (Index < 0) Index = 0;
    if (Index == FCurrentIndex) return;
    FCurrentIndex = Index;
    if (PlotPreview) {
        // Another picture has other extents, so the preview needs a new layout and not just a
        // repaint.
        NeedsLayout = true;
        if (RepaintPreview) RepaintPreview();
    }
}

void TCustomPicturePlotData::SetExtents(Integer Index) {
    // The handler writes straight into the layout's Extents and may leave them untouched. The
    // counts and spans still belong to the old extents until Update is called.
    if (OnGetExtents && FLayout) OnGetExtents(this, Index, FLayout->Extents, FLayout->PlotWindow);
}

Integer TCustomPicturePlotData::PictureCount() {
    // A job without the handler counts as having no pictures here, while TotalPageCount and
    // CountSheetsForRun take it as having one.
    Integer N = 0;
    if (OnGetPictureCount) OnGetPictureCount(this, N);
    return N;
}

TObject* TCustomPicturePlotData::GetPicture(Integer Index) {
    TObject* P = nullptr;
    if (OnGetPicture) OnGetPicture(this, Index, P);
    return P;
}

Integer TCustomPicturePlotData::IndexOfPicture(TObject* Picture) {
    if (!Picture || !OnGetPictureCount || !OnGetPicture) return -1;
    const Integer N = PictureCount();
    // Asks for the pictures one by one and compares pointers; the first match counts, and -1 means
    // not found.
    for (Integer I = 0; I < N; ++I)
        if (GetPicture(I) == Picture) return I;
    return -1;
}

// Leaves the shared layout set to the picture asked about, so a caller that goes on to draw
// another picture has to run SetExtents and Update again.
Int64 TCustomPicturePlotData::PageCountOf(Integer Index) {
    if (Index == -1 || !FLayout) return 0;
    TWaitCursor Wait;
    SetExtents(Index);
    FLayout->Update();
    return Int64(FLayout->Rows) * FLayout->Columns;
}

Int64 TCustomPicturePlotData::TotalPageCount() {
    TWaitCursor Wait;
    const Integer N = OnGetPictureCount ? PictureCount() : 1;
    Int64 Total = 0;
    for (Integer I = 0; I < N; ++I) Total += PageCountOf(I);
    return Total;
}

// Tells the user about a count over the limit as well as returning false, so callers stop without
// a message of their own.
bool TCustomPicturePlotData::SheetCountAccepted(Int64 Count) {
    if (Count <= MaxSheets) return true;
    ShowErrorFmt(20107, {QString::number(Count), Integer(MaxSheets)});
    return false;
}

bool TCustomPicturePlotData::CountSheetsForRun(Integer& Total) {
    TWaitCursor Wait;
    const Integer N = OnGetPictureCount ? PictureCount() : 1;
    Int64 Sum = 0;
    for (Integer I = 0; I < N; ++I) {
        const Int64 Count = PageCountOf(I);
        // The limit applies to each picture and not to the sum. On a refusal Total keeps the value
        // the caller gave it.
        if (!SheetCountAccepted(Count)) return false;
        Sum += Count;
    }
    // The sum of many pictures may pass the integer range and is capped instead of wrapping round.
    Total = Integer(std::min<Int64>(Sum, std::numeric_limits<Integer>::max()));
    return true;
}

void TCustomPicturePlotData::DrawPicture(HDC Dc) {
    if (!OnDrawPicture) return;
    // Texts the handler's drawing measures are measured on the page's device, and on none afterwards.
    struct TMeasureOn {
        TMeasureOn(HDC Dc) { DrawState().PaintDC = Dc; }
        ~TMeasureOn() { DrawState().PaintDC = nullptr; }
    } MeasureOn(Dc);
    OnDrawPicture(this, Dc, FCurrentIndex);
}

void TCustomPicturePlotData::PlotFormat() {
    if (PrintDevice().Printers().isEmpty()) {
        ShowError(10336);
        return;
    }
    bool UseDefault = true;
    // A handler that does the work itself sets UseDefault to false, and the built-in dialog is
    // then skipped.
    if (OnPlotFormat) OnPlotFormat(this, UseDefault);
    if (UseDefault) FormatDialog();
}

bool TCustomPicturePlotData::EditLabels() {
    bool Ok = false;
    if (OnEditLabels) OnEditLabels(GetPicture(FCurrentIndex), nullptr, Ok);
    if (OnEditLabelsEnd) OnEditLabelsEnd(this);
    // Repaints whatever the handler answered, since Ok is only passed on to the caller.
    if (PlotPreview && RepaintPreview) RepaintPreview();
    return Ok;
}

namespace {
// OnEditLayersEnd and the preview's repaint, also when the layer editing fails.
struct TLayersEnd {
    TCustomPicturePlotData* Job;
    ~TLayersEnd() {
        if (Job->OnEditLayersEnd) Job->OnEditLayersEnd(Job);
        if (Job->PlotPreview && Job->RepaintPreview) Job->RepaintPreview();
    }
};
}  // namespace

TObject* TCustomPicturePlotData::EditLayers(TObject* Data, Integer Mode) {
    TLayersEnd End{this};
    TObject* Result = nullptr;
    bool ApplyToAll = false;
    if (OnEditLayers) OnEditLayers(this, Data, Result, ApplyToAll, Mode);
    return Result;
}

void TCustomPicturePlotData::FormatDialog() {
    if (FormatRunner) FormatRunner(this);
    // The chain may be a ring, so the walk ends at null or once the next job is the one it began
    // with. A ring has to lead back to this job for that test to end it.
    for (TCustomPicturePlotData* J = this; J; J = J->FNext) {
        J->NeedsLayout = true;
        if (J->PlotPreview && J->RepaintPreview) J->RepaintPreview();
        if (J->FNext == this) break;
    }
}

void TCustomPicturePlotData::Plot() {
    if (PrintDevice().Printers().isEmpty()) {
        ShowError(10336);
        return;
    }
    bool UseDefault = true;
    if (OnPlot) OnPlot(this, UseDefault);
    // Counting and plotting leave the layout at some other picture's extents, so the preview has
    // to lay out again however the method ends.
    struct TAfter {
        TCustomPicturePlotData* Job;
        ~TAfter() { Job->NeedsLayout = true; }
    } After{this};
    // A handler that plotted by itself has set UseDefault to false. Without the draw and extents
    // handlers there is nothing to plot with.
    if (!UseDefault || !OnDrawPicture || !OnGetExtents) return;
    if (PictureCount() == 0) {
        ShowError(20106);
        return;
    }
    if (!FLayout) return;
    CheckPrinterHandle();
    // The layout's printer is made the device's before the dialog runner is given the device's
    // printer name.
    PrintDevice().SetPrinterIndex(FLayout->PrinterIndex());
    Integer Total = 0;
    if (!CountSheetsForRun(Total)) return;
    TPlotChoice Choice;
    Choice.LastPage = Total;
    // Without a dialog every sheet is plotted once.
    if (DialogRunner && !DialogRunner(this, Total, PrintDevice().PrinterName(), Choice)) return;
    if (Choice.PlotToFile) {
        // The last name used goes to the file runner as its starting value. The runner is asked
        // only when the dialog gave no name.
        String Name = Choice.FileName.isEmpty() ? LastPlotFileName() : Choice.FileName;
        if (Choice.FileName.isEmpty() && (!FileRunner || !FileRunner(Name))) return;
        if (String Why; !CanReplaceFile(Name, &Why)) {
            ShowErrorText(Why);
            return;
        }
        // Remembered only after the check, so a name that cannot be written is not offered the
        // next time.
        LastPlotFileName() = Name;
        Choice.FileName = Name;
    }
    PlotWith(Choice, Total);
}

void TCustomPicturePlotData::PlotWith(const TPlotChoice& Choice, Integer Total) {
    TCustomPicturePlotData* Job = this;
    // Tab is a number of steps along the chain; in a chain that ends, one too large stops at the
    // last job.
    for (Integer I = 0; I < Choice.Tab && Job->FNext; ++I) Job = Job->FNext;
    if (!Job->FLayout) throw EPrinter(LoadMessageText(20052, {Job->Name()}));
    // A negative Total means that the caller has not counted the sheets.
    if (Total < 0 && !Job->CountSheetsForRun(Total)) return;
    const Integer WasIndex = Job->FCurrentIndex;
    TDrawState& St = DrawState();
    struct TBack {
        TDrawState& St;
        TCustomPicturePlotData* Job;
        Integer Index;
        // The index is put back directly, as SetCurrentIndex would mark the layout and repaint.
        // The offsets return to 0 so that later painting is not shifted by the last sheet's
        // origin.
        ~TBack() {
            St.PrintOffsetX = St.PrintOffsetY = 0;
            Job->FCurrentIndex = Index;
        }
    } Back{St, Job, WasIndex};
    try {
        Job->RunPlotLoop(Choice, Total);
    } catch (Exception& E) {
        // The earlier files are as they were: the user hears that nothing went into them.
        if (Choice.PlotToFile) E.SetMessage(E.Message() + QLatin1Char('\n') + LoadMessageText(20096, {Choice.FileName}));
        throw;
    }
}

namespace {
// What painting asks while a plot runs: the job in force.
class TRunningPlot : public IPlotServices {
public:
    // Null while no plot runs, which is what Plotting reports.
    TCustomPicturePlotData* Job = nullptr;
    IPlotServices* Before = nullptr;
    bool Plotting() const override { return Job != nullptr; }
    Integer ColorMode() const override {
        return Job && Job->PictureLayOut() ? Job->PictureLayOut()->ColorMode() : 1;
    }
    // Callers hold jobs as plain objects; one of another type is ignored.
    void PictureFreed(TObject* PlotData, TObject* Picture) override {
        if (auto* J = dynamic_cast<TVectPicturesPlotData*>(PlotData)) J->RemovePicture(Picture);
    }
    // UseDefault keeps the caller's value when the object is not a job or has no handler for the
    // command.
    void JobHandler(TObject* PlotData, TObject* Picture, TJobCommand Command, bool& UseDefault) override {
        auto* J = dynamic_cast<TCustomPicturePlotData*>(PlotData);
        if (!J) return;
        switch (Command) {
        case jcPlot:
            if (J->OnPlot) J->OnPlot(Picture, UseDefault);
            break;
        case jcPlotFormat:
            if (J->OnPlotFormat) J->OnPlotFormat(Picture, UseDefault);
            break;
        case jcEditLabels:
            if (J->OnEditLabels) J->OnEditLabels(Picture, nullptr, UseDefault);
            break;
        }
    }
    TLayer* JobEditLayers(TObject* PlotData, TObject* Picture, Integer Mode, bool& UseDefault) override {
        auto* J = dynamic_cast<TCustomPicturePlotData*>(PlotData);
        if (!J) return nullptr;
        // Set even if the editing yields no layer, so a null result does not start the caller's
        // own editing as well.
        UseDefault = false;
        return dynamic_cast<TLayer*>(J->EditLayers(Picture, Mode));
    }
    void JobFormat(TObject* PlotData) override {
        auto* J = dynamic_cast<TCustomPicturePlotData*>(PlotData);
        if (!J) return;
        if (PrintDevice().Printers().isEmpty()) {
            ShowError(10336);
            return;
        }
        J->FormatDialog();
    }
    void PreparePrinters() override {
        // Making the printer lookup also tells whether any printer is installed.
        if (TDM_System* M = DM_System()) M->CreatePrinterLookUps();
    }
    void PlotPicture(TObject* Picture) override {
        TVectPicturesPlotData& J = CurentPicturePlotData();
        J.ClearPictures();
        // Emptied again whatever happens: the drawing must not stay in the job.
        struct TEmpty {
            TVectPicturesPlotData& J;
            ~TEmpty() { J.ClearPictures(); }
        } Empty{J};
        J.AddPicture(Picture);
        // The job is emptied as soon as this returns, so the runner has to come back only when the
        // preview is finished with the picture.
        if (PreviewRunner) PreviewRunner(&J);
    }
};
TRunningPlot& RunningPlot() {
    static TRunningPlot R;
    return R;
}

// The file of the N-th document (from 0) of a run into File: the first takes the name, the others
// " (2)", " (3)" ... before the extension.
String NumberedFile(const String& File, Integer N) {
    if (File.isEmpty() || N == 0) return File;
    const QFileInfo F(File);
    const String Suffix = F.suffix().isEmpty() ? String() : QStringLiteral(".") + F.suffix();
    // completeBaseName keeps all dots but the last: plans/house.v2.pdf as the second document
    // becomes plans/house.v2 (2).pdf.
    return F.path() + QLatin1Char('/') + F.completeBaseName() + QStringLiteral(" (%1)").arg(N + 1) + Suffix;
}
}  // namespace

IPlotServices& PrintingPlotServices() { return RunningPlot(); }

namespace {
// Members are destroyed in reverse order, so the job goes before the layout it uses.
struct TCurentJob {
    std::unique_ptr<TPictureLayOut> Layout;
    std::unique_ptr<TVectPicturesPlotData> Job;
    // The editor data module's job, when it holds one.
    TVectPicturesPlotData* Held = nullptr;
};
TCurentJob& CurentJob() {
    static TCurentJob C;
    return C;
}
}  // namespace

TVectPicturesPlotData& CurentPicturePlotData() {
    TCurentJob& C = CurentJob();
    // A held job takes precedence, and the built-in pair is then not created.
    if (C.Held) return *C.Held;
    if (!C.Job) {
        C.Layout = std::make_unique<TPictureLayOut>(nullptr);
        C.Layout->SetName(QStringLiteral("CurentPicturePlotLayout"));
        C.Job = std::make_unique<TVectPicturesPlotData>(nullptr);
        C.Job->SetName(QStringLiteral("CurentPicturePlotData"));
        C.Job->PlotingCurentPicture = true;
        C.Job->SetPictureLayOut(C.Layout.get());
    }
    return *C.Job;
}

// Only the pointer is kept, so the holder has to pass nullptr before its job is freed.
void SetCurentPicturePlotData(TVectPicturesPlotData* Job) { CurentJob().Held = Job; }

void FreeCurentPicturePlotData() {
    TCurentJob& C = CurentJob();
    // The job goes first and unlinks itself from the layout. A held job is not touched, and
    // without one the next call of CurentPicturePlotData makes a new pair.
    C.Job.reset();
    C.Layout.reset();
}

// Makes one document for each picture it reaches, while page numbers run on through all of them:
// after a picture of 4 sheets, page 5 is the first sheet of the next. The range is tested against
// these running numbers.
void TCustomPicturePlotData::RunPlotLoop(const TPlotChoice& Choice, Integer Total) {
    TPictureLayOut* L = FLayout;
    TPrintDevice& D = PrintDevice();
    TDrawState& St = DrawState();
    const Integer Copies = std::max<Integer>(1, Choice.Copies);
    TRunModeScope Mode(rmPrinting);
    Integer First = 1, Last = Total;
    if (Choice.PlotPages) {
        First = Choice.FirstPage;
        Last = Choice.LastPage;
    }
    Last = std::min(Last, Total);
    PlottedSheets.clear();
    PlottedFiles.clear();
    if (First > Last) {
        // A range past the end: no blank document, and no run taken for a plotted one.
        Aborted = true;
        ShowErrorFmt(20054, {First, 1, Total});
        return;
    }
    // Declared before the run's end below: a document is dropped before its file is removed.
    TRunFiles Files;
    Plotting = true;
    TRunningPlot& Running = RunningPlot();
    // The job that was in force is kept and put back at the end, so a run inside another does not
    // clear it.
    TCustomPicturePlotData* WasRunning = Running.Job;
    Running.Job = this;
    bool Open = false;
    struct TEnd {
        TCustomPicturePlotData* Job;
        TRunningPlot& Running;
        TCustomPicturePlotData* Was;
        TPrintDevice& D;
        bool& Open;
        ~TEnd() {
            // A document still open here was left by an exception or a stop and is dropped instead
            // of being finished.
            if (Open && D.Printing()) D.Abort();
            Running.Job = Was;
            Job->Plotting = false;
            Job->NeedsLayout = true;
        }
    } End{this, Running, WasRunning, D, Open};
    const Integer Count = PictureCount();
    Int64 PagesDone = 0;
    Integer Index = 0;
    if (Choice.OneDrawing) {
        // A current picture that is not in this job gives -1, and the first picture is taken.
        // PagesDone stays 0, so the range counts within that one drawing.
        Index = std::max<Integer>(0, IndexOfPicture(PlotCurrentPicture()));
    } else {
        while (Index < Count) {
            const Int64 N = PageCountOf(Index);
            // Passes over pictures that end before the range. With 4 and 6 sheets and a range from
            // 5, the first is skipped with PagesDone = 4, and the second, reaching 10, is where
            // the run starts.
            if (PagesDone + N >= First) break;
            PagesDone += N;
            ++Index;
        }
    }
    Aborted = false;
    // The abort dialog, modeless, for the life of the run.
    std::unique_ptr<TF_PlotAbort, TFreeObject> AbortDlg;
    // Declared after the dialog and so destroyed before it, while the dialog it was given still
    // exists.
    std::optional<TRunWindowsDisabled> Others;
    if (Application && ShowAbortDialog) {
        AbortDlg.reset(Create<TF_PlotAbort>(Application));
        SetAbortLabelCaption(AbortDlg->PrinterName, D.PrinterName());
        SetAbortLabelCaption(AbortDlg->Port, Choice.PlotToFile ? Choice.FileName : D.Port());
        AbortDialog = AbortDlg.get();
        AbortDlg->Show();
        Others.emplace(AbortDlg.get());
        // Lets the dialog paint itself before the first sheet takes up the thread.
        Application->ProcessMessages();
    }
    struct TDialogBack {
        TCustomPicturePlotData* Job;
        // Runs before the dialog is freed, so the job is not left with a pointer to a dead window.
        ~TDialogBack() { Job->AbortDialog = nullptr; }
    } DialogBack{this};
    Integer Document = 0;
    bool Stopped = false;
    for (; Index < Count && !Aborted; ++Index) {
        // Assigned directly, as SetCurrentIndex would ask the preview for a repaint in the middle
        // of the run. DrawPicture reads this index, and PlotWith puts the old one back.
        FCurrentIndex = Index;
        SetExtents(Index);
        L->Update();
        const Integer Cols = L->Columns, RowsN = L->Rows;
        // Every sheet of the drawing is visited, also outside the range.
        if (!SheetCountAccepted(Int64(Cols) * RowsN)) {
            Aborted = true;
            break;
        }
        // Documents are counted from the start of the run, so a range that begins at a later
        // picture still uses the plain name for its first file.
        const String Target = NumberedFile(Choice.PlotToFile ? Choice.FileName : String(), Document);
        D.BeginDoc(JobTitle, Files.PartFor(Target));
        // Set only after BeginDoc has succeeded; until then there is no document for TEnd to
        // abort.
        Open = true;
        const HDC Dc = D.Handle();
        const double DpiX = GetDeviceCaps(Dc, LOGPIXELSX), DpiY = GetDeviceCaps(Dc, LOGPIXELSY);
        bool FirstSheet = true;
        const TRect Ext = L->Extents;
        // The overlap in drawing units: 60 at scale 50 gives 30.
        const Integer OverX = RoundEven(L->EffOverlapX * L->Scale / 100.0);
        const Integer OverY = RoundEven(L->EffOverlapY * L->Scale / 100.0);
        // In 64 bits: far apart objects at a large scale take sheet origins past 32 bits on the way.
        auto ColumnX = [&](Integer I) {
            // The first span is the full width shown, so the second column starts one overlap
            // before its end, and later ones follow at ColumnSpan. From 0 with both spans 970 and
            // an overlap of 30 the columns start at 0, 940 and 1910.
            return I == 0 ? Int64(Ext.Left) : Int64(Ext.Left) + L->FirstColumnSpan - OverX + Int64(I - 1) * L->ColumnSpan;
        };
        auto RowY = [&](Integer J) {
            return J == 0 ? Int64(Ext.Top) : Int64(Ext.Top) + L->FirstRowSpan - OverY + Int64(J - 1) * L->RowSpan;
        };
        auto Sheet = [&](Integer I, Integer J) {
            const Integer Number = I + Cols * J + 1;
            const Integer Page = Integer(PagesDone + Number);
            // Sheets outside the range return before NewPage is reached, so they leave no blank
            // pages.
            if (Aborted || Page < First || Page > Last) return;
            bool Abort = false;
            if (OnPlotSheet) OnPlotSheet(this, Page, Abort);
            if (AbortDlg) {
                // The abort button is pressed between sheets.
                Application->ProcessMessages();
                Abort = Abort || AbortDlg->Aborted;
            }
            if (Abort) {
                // Stopped marks a stop by the handler or the button. A run ended by the sheet
                // limit sets Aborted alone, as its message has already been shown.
                Aborted = Stopped = true;
                return;
            }
            if (AbortDlg) AbortDlg->Page->SetCaption(LoadMessageText(10359, {Page}));
            // BeginDoc has already opened the first page, so a new one is needed only from the
            // second sheet on.
            if (!FirstSheet) D.NewPage();
            FirstSheet = false;
            const Int64 X = ColumnX(I), Y = RowY(J);
            // The paper window, tenths of a millimetre from the printable area's corner.
            Integer Left = I == 0 ? RoundEven(L->MargL() * 100 - L->OffsetX) : 0;
            Integer Top = J == 0 ? RoundEven(L->MargT() * 100 - L->OffsetY) : 0;
            Integer Right = L->PrintWidth, Bottom = L->PrintHeight;
            const Integer SpanX = I == 0 ? L->FirstColumnSpan : L->ColumnSpan;
            const Integer SpanY = J == 0 ? L->FirstRowSpan : L->RowSpan;
            // On the last column the paper window ends where the drawing does. At scale 50, 500
            // remaining units are 100 / 50 * 500 = 1000 tenths of a millimetre, counted from Left
            // in the first column.
            if (Ext.Right < X + SpanX) Right = RoundEven(100.0 / L->Scale * double(Ext.Right - X)) + (I == 0 ? Left : 0);
            if (Ext.Bottom < Y + SpanY) Bottom = RoundEven(100.0 / L->Scale * double(Ext.Bottom - Y)) + (J == 0 ? Top : 0);
            const HDC Page_ = D.Handle();
            const int Saved = SaveDC(Page_);
            SetMapMode(Page_, MM_ANISOTROPIC);
            SetWindowExtEx(Page_, L->Scale, L->Scale, nullptr);
            // Pixels in a centimetre of paper, which holds Scale drawing units: at 300 dpi, 118
            // pixels stand for 50 units at scale 50.
            const Integer VX = RoundEven(DpiX / 2.54), VY = RoundEven(DpiY / 2.54);
            SetViewportExtEx(Page_, VX, VY, nullptr);
            SetViewportOrgEx(Page_, RoundEven(DpiX / 254 * Left), RoundEven(DpiY / 254 * Top), nullptr);
            double Wl = Left, Wt = Top, Wr = Right, Wb = Bottom;
            // As in the preview, a plotted window is cut at its exact edges, while a whole drawing
            // is clipped a little outside its extents.
            if (!L->PlotWindow) {
                const double F = (double(VX) / L->Scale + double(VY) / L->Scale) / 2;
                const double Widen = F * 9 / 2.54;
                Wl -= Widen, Wt -= Widen, Wr += Widen, Wb += Widen;
            }
            // Clip regions are in device pixels and ignore the mapping set above, so the paper
            // window is converted here at DpiX / 254 pixels for a tenth of a millimetre.
            HRGN Clip = CreateRectRgn(RoundEven(DpiX / 254 * Wl), RoundEven(DpiY / 254 * Wt), RoundEven(DpiX / 254 * Wr),
                                      RoundEven(DpiY / 254 * Wb));
            SelectClipRgn(Page_, Clip);
            // The sheet's corner in the drawing is passed to the painting code as an offset, so it
            // has to be set before DrawPicture.
            St.PrintOffsetX = Integer(-X);
            St.PrintOffsetY = Integer(-Y);
            // Runs after each sheet, also when drawing throws: the next sheet starts from the
            // plain device state and the region is not leaked.
            struct TSheetBack {
                HDC Dc;
                int Saved;
                HRGN Clip;
                ~TSheetBack() {
                    SelectClipRgn(Dc, nullptr);
                    RestoreDC(Dc, Saved);
                    DeleteObject(Clip);
                }
            } SheetBack{Page_, Saved, Clip};
            DrawPicture(Page_);
            // Recorded only once the sheet has been drawn, so skipped or failed sheets are not
            // listed. Copies are listed one by one.
            PlottedSheets.push_back({Document, Page});
        };
        // Two copies of two sheets come out as 1, 2, 1, 2 when sorted, and otherwise as 1, 1, 2,
        // 2.
        if (Choice.SortCopies) {
            for (Integer K = 0; K < Copies && !Aborted; ++K)
                for (Integer J = 0; J < RowsN && !Aborted; ++J)
                    for (Integer I = 0; I < Cols && !Aborted; ++I) Sheet(I, J);
        } else {
            for (Integer J = 0; J < RowsN && !Aborted; ++J)
                for (Integer I = 0; I < Cols && !Aborted; ++I)
                    for (Integer K = 0; K < Copies && !Aborted; ++K) Sheet(I, J);
        }
        // A printer ends a stopped run's document (its sheets are out); a file is whole or not written.
        if (Aborted && Choice.PlotToFile) break;
        D.EndDoc();
        // From here TEnd has nothing to abort. The break above leaves the flag set, so a
        // half-written file document is dropped.
        Open = false;
        PlottedFiles.push_back(Choice.PlotToFile ? Target : D.OutputFile());
        ++Document;
        PagesDone += Int64(Cols) * RowsN;
        if (Choice.OneDrawing) break;
        // Ends before the next picture when its first page is past the range, which would give a
        // document without sheets.
        if (PagesDone + 1 > Last) break;
    }
    if (!Choice.PlotToFile) return;
    if (Aborted) {
        // The run's files go, the ones of drawings finished before the stop too.
        PlottedFiles.clear();
        if (Stopped) ShowErrorFmt(20096, {Choice.FileName});
        return;
    }
    // The last step of a run to file, reached only when no stop or exception came before it.
    if (!Files.Commit()) throw EWriteError(QStringLiteral("Nie można zapisać pliku %1.").arg(Choice.FileName));
}

// ---- TVectPicturesPlotData ----

TVectPicturesPlotData::TVectPicturesPlotData(TComponent* AOwner) : TCustomPicturePlotData(AOwner) {
    FPictures.reserve(5);
    // The handlers read the object's own list, so the base class counts, looks up and draws these
    // pictures without knowing their type.
    OnGetPictureCount = [this](TObject*, Integer& N) { N = Integer(FPictures.size()); };
    OnGetPicture = [this](TObject*, Integer I, TObject*& P) {
        // An index out of range yields null, which callers have to expect.
        P = I >= 0 && I < Integer(FPictures.size()) ? FPictures[size_t(I)] : nullptr;
    };
    OnDrawPicture = [this](TObject*, HDC Dc, Integer I) {
        if (I < 0 || I >= Integer(FPictures.size())) return;
        FPictures[size_t(I)]->PaintForPrint(Dc, PictureLayOut() ? PictureLayOut()->ColorMode() : 1);
    };
    OnGetExtents = [this](TObject*, Integer I, TRect& R, bool PlotWindow) {
        // Leaves R as the caller passed it, so the layout keeps its earlier extents for an index
        // out of range.
        if (I < 0 || I >= Integer(FPictures.size())) return;
        TVectPicture* P = FPictures[size_t(I)];
        R = P->GetExtents(false);
        if (!PlotWindow || (!VisibleWorldRect && !ActiveWindowRect)) return;
        // The job's own source of the visible part comes before the one registered for the
        // program. An empty rectangle means the whole drawing is plotted.
        const TRect V = VisibleWorldRect ? VisibleWorldRect(P) : ActiveWindowRect();
        if (V.Right <= V.Left || V.Bottom <= V.Top) return;
        // The visible part is limited to the drawing and 9 units around it: for a drawing from 0
        // to 1000 and a view from 200 to 1500, the range is 200 to 1009.
        R = TRect(std::max(R.Left - 9, V.Left), std::max(R.Top - 9, V.Top), std::min(R.Right + 9, V.Right),
                  std::min(R.Bottom + 9, V.Bottom));
    };
}

// The pictures are not owned; they only lose their pointers to this job, which would otherwise
// outlive it.
TVectPicturesPlotData::~TVectPicturesPlotData() { ClearPictures(); }

void TVectPicturesPlotData::AddPicture(TObject* Picture) {
    auto* P = dynamic_cast<TVectPicture*>(Picture);
    if (!P) return;
    // A picture belongs to one job at a time, and another job has to release it first. Adding it
    // again to the same job changes nothing.
    if (P->PlotData && P->PlotData != this) throw EPrinter(LoadMessageText(20051, {P->Name}));
    if (std::find(FPictures.begin(), FPictures.end(), P) == FPictures.end()) FPictures.push_back(P);
    P->PlotData = this;
}

void TVectPicturesPlotData::RemovePicture(TObject* Picture) {
    auto It = std::find(FPictures.begin(), FPictures.end(), Picture);
    if (It == FPictures.end()) return;
    (*It)->PlotData = nullptr;
    FPictures.erase(It);
    // Keeps the index inside the shortened list: with three pictures and index 2, removing one
    // moves it to 1.
    if (CurrentIndex() > Integer(FPictures.size()) - 1) SetCurrentIndex(Integer(FPictures.size()) - 1);
}

void TVectPicturesPlotData::ClearPictures() {
    for (TVectPicture* P : FPictures) P->PlotData = nullptr;
    FPictures.clear();
    SetCurrentIndex(0);
}

// The handler runs first and may ask, through ApplyToAll, for the edit to cover the whole job. One
// picture is then edited with the registered editor and its layers are copied to the others; the
// editor's result replaces the handler's.
TObject* TVectPicturesPlotData::EditLayers(TObject* Data, Integer Mode) {
    TLayersEnd End{this};
    TObject* Result = nullptr;
    bool ApplyToAll = false;
    if (OnEditLayers) OnEditLayers(this, Data, Result, ApplyToAll, Mode);
    if (!ApplyToAll || FPictures.empty() || !LayerEditor) return Result;
    auto* P = dynamic_cast<TVectPicture*>(Data);
    // Falls back from the picture passed in to the current one and then to the first, so P is set
    // when the editor is called.
    if (!P) P = dynamic_cast<TVectPicture*>(GetPicture(CurrentIndex()));
    if (!P) P = FPictures.front();
    Result = LayerEditor(P, Mode);
    // The job's drawings share the layers edited.
    for (TVectPicture* Other : std::vector<TVectPicture*>(FPictures)) {
        // The loop runs over a copy of the list, so a change to FPictures during a repaint does
        // not upset it.
        if (Other == P) continue;
        P->CopyLayersTo(Other);
        Other->RepaintWindows();
    }
    return Result;
}

void TVectPicturesPlotData::GetPictureText(Integer Index, Integer Kind, String& Text) {
    // Cleared first, so an index out of range or an unknown kind gives an empty text.
    Text.clear();
    if (OnGetPictureText && Index != -1) {
        // A handler replaces the built-in texts entirely, whatever it leaves in Text.
        OnGetPictureText(this, Index, Text, Kind);
        return;
    }
    if (Index < 0 || Index >= Integer(FPictures.size())) return;
    const TVectPicture* P = FPictures[size_t(Index)];
    const String Name = P->NameStr;
    switch (Kind) {
    case 1: Text = Name + QLatin1Char(' ') + LoadStr(P->ResultPicture ? 10294 : 10293); break;
    case 2: Text = LoadStr(P->ResultPicture ? 10422 : 10421) + QStringLiteral(": ") + Name; break;
    case 3: Text = Name; break;
    default: break;
    }
}
