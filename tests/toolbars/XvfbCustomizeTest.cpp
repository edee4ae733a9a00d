// The Customize dialog on a real display: opened by customizing mode over the demo bars under Xvfb. The
// screenshot is kept as a test artefact (customize-dialog.png in the test's temporary folder, or where
// ARD_XVFB_SCREENSHOT names).
#include "TestSkips.h"
#include "XvfbSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include "TestPaths.h"

TEST(XvfbCustomizeTest, DialogShownOverTheBars) {
    const TXvfbRun Run = RunOnXvfb(BuiltProgram(ArdPath::CustomizeDemo),
                                   {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"),
                                    QStringLiteral("-dpi"), QStringLiteral("96")},
                                   {});
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    const QList<int> Dialog = OutputNumbers(Run.Output, "DIALOG");
    const QList<int> Row = OutputNumbers(Run.Output, "ROW");
    ASSERT_EQ(Dialog.size(), 4) << Run.Output.toStdString();
    ASSERT_EQ(Row.size(), 4);
    TXwdImage Img;
    ASSERT_TRUE(Img.Read(Run.Shot));
    QImage Png(Img.Width, Img.Height, QImage::Format_RGB32);
    for (int Y = 0; Y < Img.Height; ++Y)
        for (int X = 0; X < Img.Width; ++X) Png.setPixel(X, Y, Img.Pixel(X, Y) | 0xFF000000u);
    if (qEnvironmentVariableIsEmpty("ARD_XVFB_SCREENSHOT")) {
        EXPECT_TRUE(Png.save(QDir(QString::fromStdString(testing::TempDir())).filePath(QStringLiteral("customize-dialog.png"))));
    }
    Img.SaveIfAsked();
    // The dialog's client area is button face below its pages; the first toolbar row (the main menu,
    // selected as the first visible bar) is highlighted right of its check box.
    EXPECT_EQ(Img.Pixel(Dialog[0] + 20, Dialog[3] - 6), ScreenRgb(clBtnFace));
    EXPECT_EQ(Img.Pixel((Row[0] + Row[2]) / 2 + 40, (Row[1] + Row[3]) / 2 + 1 - 1), ScreenRgb(clHighlight));
    // The check box of the second row (Tools, shown): a dark mark in its square.
    int Dark = 0;
    const int H = Row[3] - Row[1];
    for (int Y = Row[1] + H; Y < Row[3] + H; ++Y)
        for (int X = Row[0]; X < Row[0] + H; ++X) Dark += qGray(Img.Pixel(X, Y)) < 100;
    EXPECT_GT(Dark, 3);
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
}
