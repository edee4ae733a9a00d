// Each catalogue dialog as a real window under Xvfb: it opens centred over the sample catalogue with
// its list's current row highlighted. ARD_XVFB_SCREENSHOT=<dir/name.png> keeps one screenshot per
// dialog, as <dir/name>-<dialog>.png.
#include "TestSkips.h"
#include "XvfbSupport.h"

#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>
#include "TestPaths.h"

namespace {

void KeepScreenshot(const TXwdImage& Img, const char* Dialog) {
    const QString Keep = QString::fromLocal8Bit(qgetenv("ARD_XVFB_SCREENSHOT"));
    // Without the variable, or with an empty one, the test leaves no files behind.
    if (Keep.isEmpty()) return;
    const QFileInfo Info(Keep);
    QImage Png(Img.Width, Img.Height, QImage::Format_RGB32);
    // The pixels are combined with 0xFF000000 because Format_RGB32 expects the top byte of each
    // pixel to be 0xFF.
    for (int Y = 0; Y < Img.Height; ++Y)
        for (int X = 0; X < Img.Width; ++X) Png.setPixel(X, Y, Img.Pixel(X, Y) | 0xFF000000u);
    // Only the last extension is replaced: out/a.b.png with the dialog cat becomes
    // out/a.b-cat.png.
    Png.save(Info.path() + QLatin1Char('/') + Info.completeBaseName() + QLatin1Char('-') + QLatin1String(Dialog) +
             QStringLiteral(".png"));
}

}  // namespace

// Each dialog gets its own run of the demo program, which prints positions as numbers; the test
// then looks at those positions in the screenshot. The dialogs without a list print no ROW line,
// so HasList must agree with ListOf in the demo.
TEST(XvfbCatDialogs, EachDialogShowsCentredWithItsCurrentRow) {
    struct Case {
        const char* Dialog;
        bool HasList;
        int MinWidth, MinHeight;
    } Cases[] = {{"cat", true, 680, 400}, {"catex", true, 795, 580}, {"manager", true, 300, 200},
                 {"rename", false, 413, 149}, {"info", false, 598, 141 + 30}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Dialog);
        // The screen size is fixed because the centre check below relies on it: 1024 / 2 = 512.
        const TXvfbRun Run = RunOnXvfb(BuiltProgram(ArdPath::CatalogDemo),
                                       {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"),
                                        QStringLiteral("-dpi"), QStringLiteral("96")},
                                       {{QStringLiteral("ARD_CATALOG_DIALOG"), QString::fromLatin1(C.Dialog)}});
        // Comes before the assertions, so a machine without the tools skips the test instead of
        // failing it.
        if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
        ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
        ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
        const QList<int> Form = OutputNumbers(Run.Output, "FORM");
        ASSERT_EQ(Form.size(), 4) << Run.Output.toStdString();
        // Form holds left, top, width and height. A dialog 680 wide is centred with its left edge
        // at 172, as 172 + 340 = 512.
        EXPECT_GE(Form[2], C.MinWidth);
        EXPECT_GE(Form[3], C.MinHeight);
        // Centred on the screen (within a pixel of rounding).
        EXPECT_NEAR(Form[0] + Form[2] / 2, 512, 1);
        TXwdImage Img;
        ASSERT_TRUE(Img.Read(Run.Shot));
        KeepScreenshot(Img, C.Dialog);
        if (C.HasList) {
            const QList<int> Row = OutputNumbers(Run.Output, "ROW");
            ASSERT_EQ(Row.size(), 2) << Run.Output.toStdString();
            // The demo picks a point near the row's right edge; it has to lie on the highlight and
            // not on text.
            EXPECT_EQ(Img.Pixel(Row[0], Row[1]), ScreenRgb(clHighlight));
        }
        if (QLatin1String(C.Dialog) == QLatin1String("catex")) {
            // The toolbar's OK button shows its action's picture (a green check) on the button face.
            const QList<int> B = OutputNumbers(Run.Output, "BUTTON");
            ASSERT_EQ(B.size(), 4) << Run.Output.toStdString();
            int Green = 0;
            // B holds left, top, right and bottom in screen pixels. Two pixels are left out on
            // each side to keep the button's border out of the count.
            for (int Y = B[1] + 2; Y < B[3] - 2; ++Y)
                for (int X = B[0] + 2; X < B[2] - 2; ++X) {
                    const QRgb P = Img.Pixel(X, Y);
                    // A pixel counts when green exceeds both red and blue by more than 40: (0,
                    // 128, 0) does, while a grey such as (192, 192, 192) does not.
                    Green += qGreen(P) > qRed(P) + 40 && qGreen(P) > qBlue(P) + 40;
                }
            EXPECT_GT(Green, 10);
        }
        EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
    }
}
