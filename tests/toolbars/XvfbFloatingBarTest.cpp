// A floating toolbar on a real display: the demo's Tools bar floats under Xvfb with its caption and close
// button, and is moved by real X input (xdotool) by its caption. The screenshot after the move is kept
// as a test artefact (floating-toolbar.png in the test's temporary folder, or where ARD_XVFB_SCREENSHOT
// names).
#include "TestSkips.h"
#include "XvfbSupport.h"
#include "XvfbWaits.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QStandardPaths>
#include <QThread>
#include "TestPaths.h"

TEST(XvfbFloatingBarTest, MovedByItsCaption) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QList<int> Float, Caption;
    bool Moved = false;
    QByteArray Shot;
    auto Xdo = [](const TXvfbSession& S, QStringList Args) { return S.Tool(QStringLiteral("xdotool"), Args); };
    const TXvfbRun Run = RunOnXvfb(
        BuiltProgram(ArdPath::ToolbarsDemo),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-dpi"),
         QStringLiteral("96")},
        {{QStringLiteral("ARD_DEMO_FLOAT"), QStringLiteral("1")}}, [&](const TXvfbSession& S) {
            Float = OutputNumbers(*S.Output, "FLOAT");
            Caption = OutputNumbers(*S.Output, "CAPTION");
            if (Float.size() != 4 || Caption.size() != 2) return;
            // Pressed on the caption, dragged 150 to the left and 300 down in steps, released.
            Xdo(S, {QStringLiteral("mousemove"), QString::number(Caption[0]), QString::number(Caption[1])});
            Xdo(S, {QStringLiteral("mousedown"), QStringLiteral("1")});
            // The pointer goes on only once the press has started the move: a loaded machine may take
            // seconds to handle it.
            if (!S.WaitFor("MOVING", 15000)) return;
            for (int I = 1; I <= 5; ++I)
                Xdo(S, {QStringLiteral("mousemove"), QString::number(Caption[0] - 30 * I), QString::number(Caption[1] + 60 * I)});
            Xdo(S, {QStringLiteral("mouseup"), QStringLiteral("1")});
            const QByteArray Want = "FLOATAT " + QByteArray::number(Float[0] - 150) + " " + QByteArray::number(Float[1] + 300);
            Moved = S.WaitFor(Want, 15000);
            Xdo(S, {QStringLiteral("mousemove"), QStringLiteral("1000"), QStringLiteral("740")});
            // The bar is moved on the display some time after the demo has told its new place (on a loaded
            // machine, seconds after): the shot once its caption shows there and no longer at the old
            // place, the last one when it never does.
            const QRgb CaptionColour = ScreenRgb(clActiveCaption);
            Shot = ShotWhen(S, [&](const TXwdImage& I) {
                return I.Pixel(Float[0] - 150 + 5, Float[1] + 300 + 5) == CaptionColour && I.Pixel(Float[0] + 5, Float[1] + 5) != CaptionColour;
            });
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    ASSERT_EQ(Float.size(), 4) << Run.Output.toStdString();
    EXPECT_TRUE(Moved) << Run.Output.toStdString();
    TXwdImage Img;
    ASSERT_TRUE(Img.Read(Shot));
    QImage Png(Img.Width, Img.Height, QImage::Format_RGB32);
    for (int Y = 0; Y < Img.Height; ++Y)
        for (int X = 0; X < Img.Width; ++X) Png.setPixel(X, Y, Img.Pixel(X, Y) | 0xFF000000u);
    EXPECT_TRUE(Png.save(QDir(QString::fromStdString(testing::TempDir())).filePath(QStringLiteral("floating-toolbar.png"))));
    Img.SaveIfAsked();
    // At its new place: the caption in the caption colour, the close button at its right end with its
    // cross; the old place shows no caption any more.
    const int L = Float[0] - 150, T = Float[1] + 300, W = Float[2] - Float[0];
    EXPECT_EQ(Img.Pixel(L + 5, T + 5), ScreenRgb(clActiveCaption));
    const QRect Close(L + W - 4 - 15, T + 4, 15, 15);
    int Count = 0;
    Img.Box(ScreenRgb(clBtnText), Close, &Count);
    EXPECT_GT(Count, 4);
    EXPECT_NE(Img.Pixel(Float[0] + 5, Float[1] + 5), ScreenRgb(clActiveCaption));
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
}
