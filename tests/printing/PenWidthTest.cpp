// Printed lines as thick as the pen chosen for them: the page layout's pen width is in screen pixels
// (96 to the inch), and a printer prints it scaled to its own dots per inch. Measured on the pages: the
// recording printer's raster at several resolutions, the PDF printer's file rendered by pdftoppm, and
// the print preview, which draws the page as the printer would and shows it scaled.
#include "PreviewSupport.h"
#include "PrintTestSupport.h"
#include "TestSkips.h"
#include "TestSupport.h"
#include "printing/PrintData.h"
#include "printing/PrintPreview.h"
#include "tables/Tab.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The runs of dark pixels down column X of a page, as their heights, top to bottom.
std::vector<int> DarkRuns(const QImage& Page, int X) {
    std::vector<int> Runs;
    int Run = 0;
    for (int Y = 0; Y < Page.height(); ++Y) {
        if (qGray(Page.pixel(X, Y)) < 128) {
            ++Run;
        } else if (Run) {
            Runs.push_back(Run);
            Run = 0;
        }
    }
    if (Run) Runs.push_back(Run);
    return Runs;
}

// A table of a few short rows under a header line, with the page's header and footer: the lines under
// the header and over the footer are the only ink right of the page's middle.
struct TPenJob {
    TPenJob() {
        Data.HeaderLines()->Add(QStringLiteral("Nazwa"));
        Data.CountColumns();
        Data.MeasureHeader();
        Data.OnGetCount = [](TObject*, Integer& N) { N = 3; };
        Data.OnGetLine = [](TObject*, Integer R, String& S) { S = QStringLiteral("W%1").arg(R + 1); };
        Job.SetPageLayOut(&Layout);
        Job.SetLinesData(&Data);
        Job.JobTitle = QStringLiteral("Grubość pióra");
        Job.Header = QStringLiteral("Nagłówek");
        Job.Footer = QStringLiteral("Strona");
    }
    TPageLayOut Layout{nullptr};
    TTabData Data{nullptr};
    TLinesPrintData Job{nullptr};
};

TEST(PrintedPenWidth, TheBandLinesAreThePenScaledFromScreenPixelsToThePrintersDots) {
    struct TCase {
        int Dpi, Pen, Dots;
    };
    // Dots = Pen x Dpi / 96 to the nearest integer (2.65 -> 3, 6.61 -> 7, 5.29 -> 5, 13.2 -> 13).
    const TCase Cases[] = {{127, 2, 3}, {127, 5, 7}, {254, 2, 5}, {254, 5, 13}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Dpi << " dpi, pen " << C.Pen);
        TRecordingPrinter Rec;
        TPrintDeviceScope Scope(&Rec);
        Rec.Dpi = C.Dpi;
        Rec.KeepPages = true;
        TPenJob T;
        T.Layout.PenWidth = C.Pen;
        T.Layout.Update();
        T.Job.PrintWith(TPrintChoice{});
        ASSERT_EQ(Rec.Pages.size(), 1u);
        const QImage& Page = Rec.Pages[0];
        const std::vector<int> Runs = DarkRuns(Page, Page.width() * 7 / 10);
        EXPECT_EQ(Runs, (std::vector<int>{C.Dots, C.Dots})) << "the header's and the footer's lines";
    }
}

TEST(PrintedPenWidth, ThePdfPrintersLinesArePrintedAtItsResolution) {
    const QString File = QDir(TestTempFolder()).filePath(QStringLiteral("pen.pdf"));
    TPenJob T;
    // 4 screen pixels at 600 dpi: 25 dots, 3 points; 6.25 pixels at 150 dpi.
    T.Layout.PenWidth = 4;
    T.Layout.Update();
    TPrintChoice C;
    C.PrintToFile = true;
    C.FileName = File;
    T.Job.PrintWith(C);
    ASSERT_TRUE(QFileInfo::exists(File));
    bool Missing = false;
    const std::vector<QImage> Pages = PdfPages(File, 150, &Missing);
    if (Missing) SKIP_MISSING() << "pdftoppm is not installed";
    ASSERT_EQ(Pages.size(), 1u);
    const std::vector<int> Runs = DarkRuns(Pages[0], Pages[0].width() * 7 / 10);
    ASSERT_EQ(Runs.size(), 2u);
    for (int Run : Runs) EXPECT_NEAR(Run, 6.25, 1.0);
}

// The preview draws the page in the printer's dots and shows it fitted to the window: a 300 dpi
// printer's page, 2480 dots wide, in 769 pixels. The lines of a pen of 8 screen pixels are 25 dots,
// 7.75 pixels on the screen (2.5 if the pen were not scaled to the printer).
TEST_F(PreviewForm, ThePreviewShowsTheBandLinesAsThickAsPrinted) {
    TRecordingPrinter Rec;
    TPrintDeviceScope Scope(&Rec);
    Rec.Dpi = 300;
    TPenJob T;
    T.Layout.PenWidth = 8;
    Form->SetBounds(0, 0, 900, 1300);
    auto* P = new TPrintPrev(Form);
    P->SetParent(Form);
    P->SetBounds(0, 0, 800, 1200);
    P->SetPrintData(&T.Job);
    // Let go of the job before it goes, whatever fails.
    struct TDetach {
        TPrintPrev* P;
        ~TDetach() { P->SetPrintData(nullptr); }
    } Detach{P};
    P->UpdatePreview();
    Form->Show();
    Application->ProcessMessages();
    P->Update();
    const TRect R = P->PageRect();
    ASSERT_NEAR(R.Width(), 769, 20);
    const QImage Page = GetWindowImage(P->Handle())->copy(R.Left + 1, R.Top + 1, R.Width() - 2, R.Height() - 2);
    const std::vector<int> Runs = DarkRuns(Page, Page.width() * 7 / 10);
    ASSERT_EQ(Runs.size(), 2u);
    const double Expected = 25.0 * R.Width() / 2480;
    for (int Run : Runs) EXPECT_NEAR(Run, Expected, 1.5);
}

}  // namespace
