// Plotting a drawing of 10,000 objects at 1:50 over 4 sheets into a PDF, against QPainter drawing the
// same rectangles 4 times (once a sheet, with the sheet's mapping and clip) into a QPdfWriter in the same
// run. The objects are the drawing tests' boxes. Each side keeps its best run in CPU time.
#include "../platform/windows/BenchApp.h"

#include "drawing/DrawTestSupport.h"
#include "platform/controls/PlatformControls.h"
#include "platform/printing/Printer.h"
#include "PlotPreviewRig.h"
#include "printing/Plotting.h"
#include "platform/forms/Forms.h"
#include "printing/PrintingInit.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

double BestOf(double Best, double Ns) { return Best == 0 || Ns < Best ? Ns : Best; }

void BM_Plot10kObjectsOver4Sheets(benchmark::State& State) {
    EnsureBenchApp();
    InitializePlatformControls();
    InitializePrinting();
    SetSystemPrintersEnabled(false);
    Printer()->Refresh();
    QTemporaryDir Dir;
    // 10,000 boxes over 1800 x 2600 cm: 2 x 2 sheets at 1:50 on A4.
    auto* Picture = new TVectPicture();
    std::vector<QRect> Boxes;
    uint32_t Seed = 12345;
    for (int I = 0; I < 10000; ++I) {
        Seed = Seed * 1103515245 + 12345;
        const int X = int((Seed >> 8) % 1780), Y = int((Seed >> 4) % 2580);
        const int W = 5 + int(Seed % 15), H = 5 + int((Seed >> 12) % 15);
        Picture->BaseLayer->AddObject(new TTestShape(X, Y, W, H));
        Boxes.emplace_back(X, Y, W, H);
    }
    Picture->BaseLayer->AddObject(new TTestShape(0, 0, 1800, 2600));
    Boxes.emplace_back(0, 0, 1800, 2600);
    TPictureLayOut Layout(nullptr);
    Layout.StandardScale = 50;
    TVectPicturesPlotData Job(nullptr);
    Job.SetPictureLayOut(&Layout);
    Job.JobTitle = QStringLiteral("Rzut");
    Job.AddPicture(Picture);
    TPlotChoice Choice;
    Choice.PlotToFile = true;
    Choice.FileName = Dir.filePath(QStringLiteral("engine.pdf"));
    double Engine = 0, Base = 0;
    for (auto _ : State) {
        Engine = BestOf(Engine, MeasureSpan([&] { Job.PlotWith(Choice); }).CpuNs);
        if (Job.PlottedSheets.size() != 4) State.SkipWithError("not 4 sheets");
        const double Dots = 600 / 2.54 / Layout.Scale;  // dots per drawing centimetre
        Base = BestOf(Base, MeasureSpan([&] {
                            QPdfWriter W(Dir.filePath(QStringLiteral("plain.pdf")));
                            W.setResolution(600);
                            W.setPageSize(QPageSize(QPageSize::A4));
                            W.setPageMargins(QMarginsF(0, 0, 0, 0));
                            QPainter P(&W);
                            P.setPen(QPen(Qt::black, 0));
                            P.setBrush(Qt::white);
                            for (int Sheet = 0; Sheet < 4; ++Sheet) {
                                if (Sheet) W.newPage();
                                const int I = Sheet % 2, J = Sheet / 2;
                                const double X = I == 0 ? 0 : Layout.FirstColumnSpan - Layout.EffOverlapX * Layout.Scale / 100.0;
                                const double Y = J == 0 ? 0 : Layout.FirstRowSpan - Layout.EffOverlapY * Layout.Scale / 100.0;
                                const double Left = I == 0 ? 200 * 600 / 254.0 : 0, Top = J == 0 ? 200 * 600 / 254.0 : 0;
                                P.save();
                                P.setClipRect(QRectF(Left, Top, 4961 - Left, 7016 - Top));
                                P.translate(Left, Top);
                                P.scale(Dots, Dots);
                                P.translate(-X, -Y);
                                for (const QRect& B : Boxes) P.drawRect(B);
                                P.restore();
                            }
                        }).CpuNs);
    }
    State.counters["plotting_ms"] = Engine / 1e6;
    State.counters["plain_ms"] = Base / 1e6;
    State.counters["ratio"] = Engine / Base;
    std::printf("10,000 objects plotted over 4 sheets: plotting %.2f ms, plain %.2f ms, ratio %.2f (CPU, best run)\n",
                Engine / 1e6, Base / 1e6, Engine / Base);
    Job.ClearPictures();
    delete Picture;
}
BENCHMARK(BM_Plot10kObjectsOver4Sheets)->Iterations(3)->Unit(benchmark::kMillisecond);

// One paint of the plot preview (800 x 600, the fitted zoom) of a drawing over 1, 500 and 8,927 sheets at
// 1:100: the plan and one small object as far away as the sheet count needs. "ratio_to_one_sheet" is the
// paint's time over that of the same preview of the plan alone (one sheet), measured in the same run;
// each side keeps its best run in CPU time.
void BM_PlotPreviewPaint(benchmark::State& State) {
    EnsureBenchApp();
    InitializePlatformControls();
    InitializePrinting();
    SetSystemPrintersEnabled(false);
    Printer()->Refresh();
    auto* Form = new TForm(Application, TCustomForm::TCreateNew{});
    Form->AfterConstruction();
    std::unique_ptr<TForm, TFreeObject> Own(Form);
    Form->SetBounds(0, 0, 820, 640);
    TPlotPreviewRig Rig(Form, 800, 600);
    TPictureLayOut& L = Rig.L;
    L.StandardScale = 100;
    auto Paint = [&] { Rig.Paint(); };
    Paint();
    // Columns x rows for the count asked: the far object in the middle of the last sheet.
    const Int64 Wanted = State.range(0);
    const Integer Cols = Wanted == 8927 ? 113 : Wanted == 500 ? 25 : 1, Rows = Integer(Wanted / Cols);
    auto* Far = new TTestShape(0, 0, 1, 1);
    Far->X = Cols > 1 ? L.FirstColumnSpan + (Cols - 2) * L.ColumnSpan + L.ColumnSpan / 2 : 10;
    Far->Y = Rows > 1 ? L.FirstRowSpan + (Rows - 2) * L.RowSpan + L.RowSpan / 2 : 10;
    double One = 0, Many = 0;
    for (auto _ : State) {
        Rig.Pic.BaseLayer->RemoveObject(Far);
        Paint();
        One = BestOf(One, MeasureSpan(Paint).CpuNs);
        Rig.Pic.BaseLayer->AddObject(Far);
        Paint();
        if (Int64(L.Rows) * L.Columns != Wanted) return State.SkipWithError("another sheet count");
        Many = BestOf(Many, MeasureSpan(Paint).CpuNs);
    }
    State.counters["paint_ms"] = Many / 1e6;
    State.counters["one_sheet_ms"] = One / 1e6;
    State.counters["ratio_to_one_sheet"] = Many / One;
    std::printf("plot preview of %lld sheets: paint %.2f ms, one sheet %.2f ms, ratio %.2f (CPU, best run)\n",
                static_cast<long long>(Wanted), Many / 1e6, One / 1e6, Many / One);
}
BENCHMARK(BM_PlotPreviewPaint)->Arg(1)->Arg(500)->Arg(8927)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
