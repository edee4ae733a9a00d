// What a drawing hands on to the printing module: its plot command previews and plots through the
// current-drawing job (into a PDF through the PDF printer), the job's own handlers taking a command stop
// the default, and the current-drawing job is emptied after a plot, also one that fails.
#include "TestSkips.h"
#include "DialogSupport.h"
#include "DrawTestSupport.h"

#include "components/BarForm.h"
#include "drawing/DrawState.h"
#include "platform/controls/StdCtrls.h"
#include "platform/printing/Printer.h"
#include "printing/PlotDialogs.h"
#include "printing/PlotPreview.h"

#include <QDir>
#include <QFile>

namespace {

class PlotServices : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        Own.SetPictureLayOut(&OwnLayout);
        DrawState().PlottedPicture = nullptr;
        Drawing = new TVectPicture();
        Drawing->NameStr = QStringLiteral("Parter");
        Drawing->Name = Drawing->NameStr;
        Drawing->BaseLayer->AddObject(new TTestShape(0, 0, 500, 500));
        Own.AddPicture(Drawing);
    }
    void TearDown() override {
        CurentPicturePlotData().ClearPictures();
        Own.ClearPictures();
        delete Drawing;
        delete Stale;
        DrawState().PlottedPicture = nullptr;
        InstallPlotDialogs();
        DialogTest::TearDown();
    }
    TPictureLayOut OwnLayout{nullptr};
    TVectPicturesPlotData Own{nullptr};
    TVectPicture* Drawing = nullptr;
    TVectPicture* Stale = nullptr;
};

TEST_F(PlotServices, DrawingPlotReachesPdfThroughThePreview) {
    // A drawing left in the current-drawing job does not come along.
    Stale = new TVectPicture();
    CurentPicturePlotData().AddPicture(Stale);
    const QString File = QDir(TestTempFolder()).filePath(QStringLiteral("drawing.pdf"));
    QFile::remove(File);
    SetPlotFileRunner([&](String& Name) {
        Name = File;
        return true;
    });
    TVectPicturesPlotData& Curent = CurentPicturePlotData();
    Then([&](TForm* F) {
        auto* W = static_cast<TF_PlotPrevCurent*>(F);
        EXPECT_EQ(W->PlotPrev->PlotData(), &Curent);
        EXPECT_TRUE(Curent.PlotingCurentPicture);
        EXPECT_EQ(Curent.Pictures(), (std::vector<TVectPicture*>{Drawing}));
        EXPECT_EQ(Drawing->PlotData, &Curent);
        EXPECT_EQ(DrawState().PlottedPicture, Drawing);
        PostButtonClick(W->Btn_Plot);
    });
    Then([&](TForm* F) {
        EXPECT_EQ(F->Caption(), QStringLiteral("Plotuj"));
        Find<TCheckBox>(F, "CB_PlotToFile")->SetCheckedValue(true);
        Find<TButton>(F, "Btn_Ok")->Click();
    });
    Then([&](TForm* F) { static_cast<TF_PlotPrevCurent*>(F)->Btn_Close->Click(); });
    Drawing->Plot();
    EXPECT_EQ(StepsRun, 3);
    EXPECT_EQ(Curent.PlottedFiles, (std::vector<String>{File}));
    // Afterwards the job is empty and the drawing is back in its own job.
    EXPECT_TRUE(Curent.Pictures().empty());
    EXPECT_EQ(Stale->PlotData, nullptr);
    EXPECT_EQ(Drawing->PlotData, &Own);
    EXPECT_EQ(DrawState().PlottedPicture, nullptr);
    bool Missing = false;
    const std::vector<QImage> Pages = PdfPages(File, 30, &Missing);
    if (Missing) SKIP_MISSING() << "pdftoppm is not installed";
    ASSERT_EQ(Pages.size(), 1u);
    // The 5 m square at 1:100 leaves ink on the sheet.
    Integer Dark = 0;
    const QImage& I = Pages[0];
    for (int Y = 0; Y < I.height(); ++Y)
        for (int X = 0; X < I.width(); ++X)
            if (qGray(I.pixel(X, Y)) < 128) ++Dark;
    EXPECT_GT(Dark, 0);
}

TEST_F(PlotServices, JobHandlerTakingTheCommandStopsTheDefault) {
    Integer Previews = 0, Formats = 0;
    TCustomPicturePlotData* Formatted = nullptr;
    SetPlotPreviewRunner([&](TCustomPicturePlotData*) { ++Previews; });
    SetPlotFormatRunner([&](TCustomPicturePlotData* J) {
        ++Formats;
        Formatted = J;
        return true;
    });
    struct TCase {
        const char* What;
        bool Take;
        Integer Previews, Formats;
    };
    const TCase Cases[] = {
        {"handlers take", true, 0, 0},
        {"handlers pass on", false, 1, 1},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        Previews = Formats = 0;
        Formatted = nullptr;
        std::vector<TObject*> Senders;
        auto Handler = [&](TObject* S, bool& UseDefault) {
            Senders.push_back(S);
            if (C.Take) UseDefault = false;
        };
        Own.OnPlot = Handler;
        Own.OnPlotFormat = Handler;
        Own.OnEditLabels = [&](TObject* S, TObject*, bool& UseDefault) { Handler(S, UseDefault); };
        Drawing->Plot();
        Drawing->PlotFormat();
        Drawing->EditLabels(nullptr);
        EXPECT_EQ(Senders, (std::vector<TObject*>{Drawing, Drawing, Drawing}));
        EXPECT_EQ(Previews, C.Previews);
        EXPECT_EQ(Formats, C.Formats);
        // The format dialog is the drawing's own job's.
        if (C.Formats) {
            EXPECT_EQ(Formatted, &Own);
        }
        EXPECT_EQ(Drawing->PlotData, &Own);
    }
    // A drawing's own handler taking the command keeps it from the job.
    Own.OnPlot = [&](TObject*, bool&) { ADD_FAILURE() << "job asked"; };
    Drawing->OnPlot = [](TObject*, bool& UseDefault) { UseDefault = false; };
    Previews = 0;
    Drawing->Plot();
    EXPECT_EQ(Previews, 0);
}

TEST_F(PlotServices, CurentJobIsEmptyAfterAFailedPlot) {
    TVectPicturesPlotData& Curent = CurentPicturePlotData();
    Integer Runs = 0;
    SetPlotPreviewRunner([&](TCustomPicturePlotData* J) {
        ++Runs;
        EXPECT_EQ(J, &Curent);
        EXPECT_EQ(Curent.Pictures(), (std::vector<TVectPicture*>{Drawing}));
        throw EPrinter(QStringLiteral("Drukarka nie odpowiada"));
    });
    // Twice: the failure leaves nothing that stops the next plot.
    for (int I = 0; I < 2; ++I) {
        EXPECT_THROW(Drawing->Plot(), EPrinter);
        EXPECT_TRUE(Curent.Pictures().empty());
        EXPECT_EQ(Drawing->PlotData, &Own);
        EXPECT_EQ(DrawState().PlottedPicture, nullptr);
    }
    EXPECT_EQ(Runs, 2);
}

}  // namespace
