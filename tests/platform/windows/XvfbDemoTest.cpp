// The demonstration form as a real window on a virtual X display: a screenshot shows its painted frame
// and contents at their exact places. Runs only where Xvfb and xwd are installed (the setup script
// installs them).
#include "TestSkips.h"
#include "XvfbSupport.h"

#include <gtest/gtest.h>
#include "TestPaths.h"

// The environment asks Qt to scale windows by 0.75 (and for a font resolution that would scale them by
// 1.5); the layer turns that off, so the form shows at its bounds in device pixels. The form has just
// been moved and sized in many quick steps: the layer and the display agree on where it ended.
TEST(XvfbDemoTest, DemoFormShowsAtItsBoundsWithItsFrameAndContents) {
    const TXvfbRun Run = RunOnXvfb(BuiltProgram(ArdPath::WindowsDemo),
                                   {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1152x864x24"),
                                    QStringLiteral("-dpi"), QStringLiteral("96"), QStringLiteral("-cc"), QStringLiteral("4")},
                                   {{QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QStringLiteral("1")},
                                    {QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("0.75")},
                                    {QStringLiteral("QT_SCREEN_SCALE_FACTORS"), QStringLiteral("0.75")},
                                    {QStringLiteral("QT_FONT_DPI"), QStringLiteral("144")}});
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    const QByteArray& Output = Run.Output;
    const QByteArray& Shot = Run.Shot;
    const QByteArray& Errors = Run.Errors;
    ASSERT_TRUE(Run.Ready) << Errors.toStdString();
    EXPECT_FALSE(Errors.contains("scales windows")) << Errors.toStdString();

    // Where the layer has the form after the steps, and the screen it took from the display.
    EXPECT_EQ(OutputNumbers(Output, "BOUNDS"), QList<int>({100, 100, 320, 200}));
    EXPECT_EQ(OutputNumbers(Output, "SCREEN"), QList<int>({1152, 864, 1152, 864}));

    TXwdImage Img;
    ASSERT_TRUE(Img.Read(Shot)) << "xwd gave " << Shot.size() << " bytes, " << Img.BitsPerPixel << " bits, " << Img.Width << "x" << Img.Height;
    ASSERT_EQ(Img.Width, 1152);
    ASSERT_EQ(Img.Height, 864);
    Img.SaveIfAsked();

    // The form covers (100, 100)-(419, 299): a raised frame 4 pixels wide, the active caption 18 pixels
    // high under it with a line of button face below, and the client area from (104, 123).
    struct TPixel {
        int X, Y;
        TColor Colour;
        const char* What;
    };
    const TPixel Pixels[] = {
        {99, 99, clBlack, "screen above left of the form"},
        {420, 300, clBlack, "screen below right of the form"},
        {100, 100, cl3DLight, "outer frame, top left"},
        {100, 299, cl3DDkShadow, "outer frame, bottom left"},
        {419, 100, cl3DDkShadow, "outer frame, top right"},
        {419, 299, cl3DDkShadow, "outer frame, bottom right"},
        {101, 101, clBtnHighlight, "inner frame, top left"},
        {418, 298, clBtnShadow, "inner frame, bottom right"},
        {102, 200, clBtnFace, "frame, left"},
        {417, 200, clBtnFace, "frame, right"},
        {104, 104, clActiveCaption, "caption, top left"},
        {104, 121, clActiveCaption, "caption, bottom left"},
        {415, 104, clActiveCaption, "caption, top right"},
        {104, 122, clBtnFace, "line below the caption"},
        {104, 123, clBtnFace, "client area, top left"},
        {415, 295, clBtnFace, "client area, bottom right"},
        {123, 142, clBtnFace, "client area above left of the windowed control"},
        {124, 143, clRed, "windowed control, top left"},
        {223, 202, clRed, "windowed control, bottom right"},
        {224, 203, clBtnFace, "client area below right of the windowed control"},
        {254, 143, clBlue, "graphic control, top left"},
        {313, 202, clBlue, "graphic control, bottom right"},
        {314, 170, clBtnFace, "client area right of the graphic control"},
    };
    for (const TPixel& P : Pixels)
        EXPECT_EQ(Img.Pixel(P.X, P.Y), ScreenRgb(P.Colour)) << P.What << " at (" << P.X << ", " << P.Y << ")";

    // Each control wholly in its place at its size, nowhere else on the screen.
    int Red = 0, Blue = 0, Caption = 0;
    EXPECT_EQ(Img.Box(ScreenRgb(clRed), Img.Rect(), &Red), QRect(124, 143, 100, 60));
    EXPECT_EQ(Red, 100 * 60);
    EXPECT_EQ(Img.Box(ScreenRgb(clBlue), Img.Rect(), &Blue), QRect(254, 143, 60, 60));
    EXPECT_EQ(Blue, 60 * 60);
    EXPECT_EQ(Img.Box(ScreenRgb(clActiveCaption), Img.Rect(), &Caption), QRect(104, 104, 312, 18));
}
