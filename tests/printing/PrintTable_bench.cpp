// Printing a table of 100 pages into a PDF on the PDF printer, against QPdfWriter and QPainter drawing the
// same texts and rules at the same places in the same run. Each side keeps its best run in CPU time.
#include "../platform/windows/BenchApp.h"

#include "platform/controls/PlatformControls.h"
#include "platform/printing/Printer.h"
#include "printing/PrintData.h"
#include "printing/PrintingInit.h"
#include "tables/Tab.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Zero stands for "not measured yet", so the first time is taken whatever it is: 0 then 7e6 gives
// 7e6, and a later 5e6 replaces it while 9e6 would not.
double BestOf(double Best, double Ns) { return Best == 0 || Ns < Best ? Ns : Best; }

// Each cell is padded to the width of its header cell (5, 20, 6 and 4 characters), which keeps the
// columns aligned. Both sides of the comparison take their rows from here, so a change affects
// them equally. Row 100 gives "  101", "Rura stalowa 3", "   700" and "m   ".
String RowText(Integer R) {
    return QString::number(R + 1).rightJustified(5) + TabSeparator + QStringLiteral("Rura stalowa %1").arg(R % 97).leftJustified(20) +
           TabSeparator + QString::number((R * 37) % 1000).rightJustified(6) + TabSeparator + QStringLiteral("m   ");
}

void BM_PrintTable100Pages(benchmark::State& State) {
    EnsureBenchApp();
    InitializePlatformControls();
    InitializePrinting();
    SetSystemPrintersEnabled(false);
    Printer()->Refresh();
    QTemporaryDir Dir;
    TPageLayOut Layout(nullptr);
    TTabData Data(nullptr);
    Data.HeaderLines()->Add(QStringLiteral("  Lp.") + TabSeparator + QStringLiteral("Nazwa               ") + TabSeparator +
                            QStringLiteral(" Ilość") + TabSeparator + QStringLiteral("Jm. "));
    Data.CountColumns();
    Data.MeasureHeader();
    // The count callback reads this variable by reference, so assigning it later is enough to
    // change the length of the table.
    Integer Rows = 0;
    Data.OnGetCount = [&](TObject*, Integer& N) { N = Rows; };
    Data.OnGetLine = [](TObject*, Integer R, String& S) { S = RowText(R); };
    TLinesPrintData Job(nullptr);
    Job.SetPageLayOut(&Layout);
    Job.SetLinesData(&Data);
    Job.JobTitle = QStringLiteral("Tabela");
    Job.Header = QStringLiteral("Zestawienie materiałów");
    Job.Footer = QStringLiteral("Strona");
    Layout.Update();
    // A single row is enough for BeginPrint to work out the lines per page, which must be known
    // before the real row count can be set.
    Rows = 1;
    Job.BeginPrint(PrintDevice().Canvas(), false, true);
    // One line of each page goes to the repeated column header: with 50 lines per page, 49 are
    // rows and the table gets 4900 of them.
    const Integer PerPage = Job.LinesPerPage - 1;
    Rows = 100 * PerPage;
    TPrintChoice Choice;
    Choice.PrintToFile = true;
    Choice.FileName = Dir.filePath(QStringLiteral("engine.pdf"));
    double Engine = 0, Base = 0;
    for (auto _ : State) {
        Engine = BestOf(Engine, MeasureSpan([&] { Job.PrintWith(Choice); }).CpuNs);
        if (Job.PageCount != 100) State.SkipWithError("not 100 pages");
        // The same texts and rules through QPainter: the geometry the job computed, in dots.
        const double Dpm = 600 / 254.0;
        const int LH = int(Job.TextHeight * 1.4);
        Base = BestOf(Base, MeasureSpan([&] {
                            QPdfWriter W(Dir.filePath(QStringLiteral("plain.pdf")));
                            W.setResolution(600);
                            W.setPageSize(QPageSize(QPageSize::A4));
                            // With no margins the painter's origin is the corner of the sheet, and
                            // the 20 mm offset is added by hand: int(200 * 2.362) = 472 dots.
                            W.setPageMargins(QMarginsF(0, 0, 0, 0));
                            // Declared after the writer, so it is destroyed first and the PDF is
                            // completed inside the measured span.
                            QPainter P(&W);
                            QFont F(QStringLiteral("Liberation Mono"));
                            F.setPixelSize(Job.TextHeight);
                            F.setBold(true);
                            P.setFont(F);
                            const int X0 = int(200 * Dpm), Y0 = int(200 * Dpm);
                            for (int Page = 0; Page < 100; ++Page) {
                                // The writer starts with its first page open, so only later pages
                                // need a new one.
                                if (Page) W.newPage();
                                const int X = X0 + (Page % 2 ? 0 : int(0 * Dpm));
                                P.drawText(X + Job.BodyWidth / 2, Y0 + Job.TextHeight, Job.Header);
                                P.drawLine(X, Y0 + Job.TextHeight + Job.TextGap, X + Job.BodyWidth, Y0 + Job.TextHeight + Job.TextGap);
                                int Y = Y0 + Job.HeaderHeight();
                                auto Cells = [&](const String& Line) {
                                    int CX = X;
                                    for (const QString& Cell : Line.split(TabSeparator)) {
                                        P.drawText(CX + Job.CharWidth / 2, Y + Job.TextHeight, Cell);
                                        // A column is one character wider than its text, half a
                                        // character on either side: the 5-character cell takes 6
                                        // character widths.
                                        CX += (Cell.size() + 1) * Job.CharWidth;
                                        P.drawLine(CX, Y, CX, Y + LH);
                                    }
                                    // CX has reached the right edge of the last column here, so
                                    // the rule spans exactly the table.
                                    P.drawLine(X, Y + LH, CX, Y + LH);
                                    Y += LH;
                                };
                                String H;
                                Data.GetHeaderLine(0, H);
                                Cells(H);
                                for (Integer R = Page * PerPage; R < (Page + 1) * PerPage; ++R) Cells(RowText(R));
                                // Taken from the body height rather than from Y, so the footer's
                                // place does not depend on the rows drawn.
                                const int FY = Y0 + Job.HeaderHeight() + Job.BodyHeight;
                                P.drawText(X + Job.BodyWidth / 2, FY + 2 * Job.TextGap + Job.TextHeight,
                                           QStringLiteral("Strona %1").arg(Page + 1));
                                P.drawLine(X, FY + Job.TextGap, X + Job.BodyWidth, FY + Job.TextGap);
                            }
                        }).CpuNs);
    }
    State.counters["printing_ms"] = Engine / 1e6;
    State.counters["plain_ms"] = Base / 1e6;
    // Above 1 the printing code is slower than plain painting.
    State.counters["ratio"] = Engine / Base;
    std::printf("a table of 100 pages to PDF: printing %.2f ms, plain %.2f ms, ratio %.2f (CPU, best run)\n", Engine / 1e6,
                Base / 1e6, Engine / Base);
}
BENCHMARK(BM_PrintTable100Pages)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
