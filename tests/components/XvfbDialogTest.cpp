// The dialog on a real display: shown under Xvfb, the edit left with a text that is no number shows the
// error colour, the spin button shows inside the numeric edit, a split pane shows its title bar.
// ARD_XVFB_SCREENSHOT keeps the screenshot.
#include "TestSkips.h"
#include "XvfbSupport.h"

#include <gtest/gtest.h>
#include "TestPaths.h"

TEST(XvfbDialogTest, DialogShowsTheErrorColourTheSpinButtonAndAPaneTitleBar) {
    const TXvfbRun Run = RunOnXvfb(BuiltProgram(ArdPath::ComponentsDemo),
                                   {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"),
                                    QStringLiteral("-dpi"), QStringLiteral("96")},
                                   {});
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    const QList<int> Edit = OutputNumbers(Run.Output, "EDIT"), Spin = OutputNumbers(Run.Output, "SPIN"),
                     Band = OutputNumbers(Run.Output, "BAND");
    ASSERT_EQ(Edit.size(), 2) << Run.Output.toStdString();
    ASSERT_EQ(Spin.size(), 2) << Run.Output.toStdString();
    ASSERT_EQ(Band.size(), 2) << Run.Output.toStdString();
    TXwdImage Img;
    ASSERT_TRUE(Img.Read(Run.Shot));
    Img.SaveIfAsked();
    EXPECT_EQ(Img.Pixel(Edit[0] + 20, Edit[1]), ScreenRgb(clRed));
    EXPECT_NE(Img.Pixel(Spin[0], Spin[1]), ScreenRgb(clWindow));
    EXPECT_EQ(Img.Pixel(Band[0], Band[1]), ScreenRgb(clActiveCaption));
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
}
