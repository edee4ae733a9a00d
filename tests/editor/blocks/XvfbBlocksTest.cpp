// The block catalogue in its dialog as a real window under Xvfb: every row shows its block under the
// symbol (the current one inverted on the highlight) and the preview shows the chosen block.
// ARD_XVFB_SCREENSHOT=<file.png> keeps the screenshot.
#include "TestSkips.h"
#include "XvfbSupport.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "TestPaths.h"

namespace {

// Pixels of Img inside R (screen coordinates, Right and Bottom exclusive) whose colour is not Back.
int Ink(const TXwdImage& Img, const QList<int>& R, QRgb Back) {
    int N = 0;
    for (int Y = R[1] + 2; Y < R[3] - 2; ++Y)
        for (int X = R[0] + 2; X < R[2] - 2; ++X) N += Img.Pixel(X, Y) != Back;
    return N;
}

TEST(XvfbBlocks, TheCatalogueDialogDrawsBlocksInItsRowsAndPreview) {
    QTemporaryDir Dir;
    QProcess P;
    P.start(Python3(), {SourcePath("/tools/make_sample_catalogs.py"), Dir.path()});
    ASSERT_TRUE(P.waitForFinished(60000) && P.exitCode() == 0);
    const TXvfbRun Run = RunOnXvfb(BuiltProgram(ArdPath::BlocksDemo),
                                   {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"),
                                    QStringLiteral("-dpi"), QStringLiteral("96")},
                                   {{QStringLiteral("ARD_BLOCKS_FOLDER"), Dir.path() + QLatin1Char('/')}});
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    TXwdImage Img;
    ASSERT_TRUE(Img.Read(Run.Shot));
    Img.SaveIfAsked();
    const QList<int> Row = OutputNumbers(Run.Output, "ROW"), Other = OutputNumbers(Run.Output, "OTHER"),
                     Preview = OutputNumbers(Run.Output, "PREVIEW");
    ASSERT_EQ(Row.size(), 4) << Run.Output.toStdString();
    ASSERT_EQ(Other.size(), 4) << Run.Output.toStdString();
    ASSERT_EQ(Preview.size(), 4) << Run.Output.toStdString();
    // Rows of 60 pixels.
    EXPECT_EQ(Row[3] - Row[1], 60);
    // The current row on the highlight, its block and symbol drawn over it; the next row on the window
    // colour with its block in dark lines.
    EXPECT_GT(Ink(Img, Row, ScreenRgb(clHighlight)), 40);
    EXPECT_GT(Ink(Img, Other, ScreenRgb(clWindow)), 40);
    // The preview holds the chosen block: dark lines over its background.
    int Dark = 0;
    for (int Y = Preview[1] + 2; Y < Preview[3] - 2; ++Y)
        for (int X = Preview[0] + 2; X < Preview[2] - 2; ++X) Dark += qGray(Img.Pixel(X, Y)) < 80;
    EXPECT_GT(Dark, 40);
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
}

}  // namespace
