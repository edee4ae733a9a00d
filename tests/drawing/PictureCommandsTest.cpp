// The commands a drawing hands to its events and to its plot job: plot, plot format, label editing.
#include "DrawTestSupport.h"

#include "components/GeneratedLookUps.h"
#include "drawing/Seams.h"
#include "platform/system/MessageBox.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The printing module as the drawing sees it: records what it is asked.
struct TFakePlotting : TNullPlotServices {
    QStringList Calls;
    TObject* PlottedDuring = nullptr;
    TObject* DataDuring = reinterpret_cast<TObject*>(1);
    bool JobTakes = false;
    bool Fail = false;
    bool PrintersFound = true;
    void JobHandler(TObject* Data, TObject*, TJobCommand C, bool& UseDefault) override {
        Calls << QStringLiteral("job %1 %2").arg(C).arg(Data ? 1 : 0);
        if (JobTakes) UseDefault = false;
    }
    void JobFormat(TObject*) override { Calls << QStringLiteral("format"); }
    void PreparePrinters() override {
        Calls << QStringLiteral("printers");
        NoPrinterInstalled = !PrintersFound;
    }
    void PlotPicture(TObject* Picture) override {
        Calls << QStringLiteral("plot");
        PlottedDuring = DrawState().PlottedPicture;
        DataDuring = static_cast<TVectPicture*>(Picture)->PlotData;
        if (Fail) throw std::runtime_error("preview failed");
    }
};

struct TPlotScope {
    TPlotScope() { SetPlotServices(&Fake); }
    ~TPlotScope() {
        SetPlotServices(nullptr);
        NoPrinterInstalled = false;
    }
    TFakePlotting Fake;
};

TEST(PictureCommands, PlotChecksThePrintersThenTheEventsThenPlotsThisDrawingAlone) {
    TPlotScope Plot;
    TMessageBoxTestSink Boxes;
    TPictureFixture F;
    TObject Job;
    int Events = 0;
    bool TakeIt = false;
    F.Picture->OnPlot = [&](TObject*, bool& UseDefault) {
        ++Events;
        if (TakeIt) UseDefault = false;
    };
    // No printer: the message and nothing else.
    Plot.Fake.PrintersFound = false;
    F.Picture->Plot();
    EXPECT_EQ(Plot.Fake.Calls, QStringList{QStringLiteral("printers")});
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_TRUE(Boxes.Last().Text.contains(QStringLiteral("nie zainstalowano sterowników żadnej drukarki")));
    EXPECT_EQ(Events, 0);

    // The event takes the command.
    Plot.Fake.PrintersFound = true;
    Plot.Fake.Calls.clear();
    TakeIt = true;
    F.Picture->Plot();
    EXPECT_EQ(Events, 1);
    EXPECT_EQ(Plot.Fake.Calls, QStringList{QStringLiteral("printers")});

    // The plot job's handler takes it.
    TakeIt = false;
    F.Picture->PlotData = &Job;
    Plot.Fake.JobTakes = true;
    Plot.Fake.Calls.clear();
    F.Picture->Plot();
    EXPECT_EQ(Plot.Fake.Calls, (QStringList{QStringLiteral("printers"), QStringLiteral("job 0 1")}));

    // Neither: this drawing is plotted on its own, its job set aside meanwhile and back afterwards,
    // also when the plot fails.
    Plot.Fake.JobTakes = false;
    for (bool Fail : {false, true}) {
        SCOPED_TRACE(Fail);
        Plot.Fake.Fail = Fail;
        Plot.Fake.Calls.clear();
        TObject* Before = reinterpret_cast<TObject*>(&Events);
        DrawState().PlottedPicture = Before;
        if (Fail)
            EXPECT_THROW(F.Picture->Plot(), std::runtime_error);
        else
            F.Picture->Plot();
        EXPECT_EQ(Plot.Fake.Calls.last(), QStringLiteral("plot"));
        EXPECT_EQ(Plot.Fake.PlottedDuring, F.Picture);
        EXPECT_EQ(Plot.Fake.DataDuring, nullptr);
        EXPECT_EQ(DrawState().PlottedPicture, Before);
        EXPECT_EQ(F.Picture->PlotData, &Job);
    }
    DrawState().PlottedPicture = nullptr;
    F.Picture->PlotData = nullptr;
}

TEST(PictureCommands, FormatAndLabelsGoToTheEventThenTheJob) {
    TPlotScope Plot;
    TPictureFixture F;
    bool TakeIt = false;
    F.Picture->OnPlotFormat = [&](TObject*, bool& UseDefault) { UseDefault = !TakeIt; };
    F.Picture->OnEditLabels = [&](TObject*, TGraphObject*, bool& UseDefault) { UseDefault = !TakeIt; };
    // Without a plot job nothing more happens.
    F.Picture->PlotFormat();
    F.Picture->EditLabels(nullptr);
    EXPECT_TRUE(Plot.Fake.Calls.isEmpty());
    TObject Job;
    F.Picture->PlotData = &Job;
    F.Picture->PlotFormat();
    EXPECT_EQ(Plot.Fake.Calls, (QStringList{QStringLiteral("job 1 1"), QStringLiteral("format")}));
    Plot.Fake.Calls.clear();
    Plot.Fake.JobTakes = true;
    F.Picture->PlotFormat();
    EXPECT_EQ(Plot.Fake.Calls, QStringList{QStringLiteral("job 1 1")});
    Plot.Fake.Calls.clear();
    F.Picture->EditLabels(nullptr);
    EXPECT_EQ(Plot.Fake.Calls, QStringList{QStringLiteral("job 2 1")});
    // The event takes them: the job is not asked.
    TakeIt = true;
    Plot.Fake.Calls.clear();
    F.Picture->PlotFormat();
    F.Picture->EditLabels(nullptr);
    EXPECT_TRUE(Plot.Fake.Calls.isEmpty());
    F.Picture->PlotData = nullptr;
}

}  // namespace
