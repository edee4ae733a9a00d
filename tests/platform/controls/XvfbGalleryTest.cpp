// The gallery form as a real window on a virtual X display: a screenshot shows its controls painted at
// their places. Runs only where Xvfb and xwd are installed. ARD_XVFB_SCREENSHOT=<file.png> keeps the
// screenshot.
#include "TestSkips.h"
#include "XvfbSupport.h"

#include <gtest/gtest.h>

#include <map>
#include "TestPaths.h"

namespace {
// "WORD a b" and "AT name x y" lines of the demo's output.
std::map<QByteArray, QPoint> Places(const QByteArray& Output) {
    std::map<QByteArray, QPoint> M;
    for (const QByteArray& Line : Output.split('\n')) {
        const QList<QByteArray> P = Line.trimmed().split(' ');
        if (P.value(0) == "CLIENT" && P.size() == 3) M["CLIENT"] = QPoint(P[1].toInt(), P[2].toInt());
        if (P.value(0) == "AT" && P.size() == 4) M[P[1]] = QPoint(P[2].toInt(), P[3].toInt());
    }
    return M;
}
}  // namespace

TEST(XvfbGalleryTest, GalleryFormShowsItsControlsOnARealDisplay) {
    const TXvfbRun Run = RunOnXvfb(BuiltProgram(ArdPath::ControlsDemo),
                                   {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"),
                                    QStringLiteral("-dpi"), QStringLiteral("96")},
                                   {{QStringLiteral("LANG"), QStringLiteral("pl_PL.UTF-8")}});
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    const QByteArray& Output = Run.Output;
    const QByteArray& Shot = Run.Shot;
    const QByteArray& Errors = Run.Errors;
    ASSERT_TRUE(Run.Ready) << Errors.toStdString();
    EXPECT_EQ(Run.ExitCode, 0) << Errors.toStdString();

    TXwdImage Img;
    ASSERT_TRUE(Img.Read(Shot)) << "xwd gave " << Shot.size() << " bytes";
    Img.SaveIfAsked();
    const auto At = Places(Output);
    ASSERT_EQ(At.size(), 6u) << Output.toStdString();
    const QPoint Client = At.at("CLIENT");
    // The form's client area: 640 x 440 from the form's place in the resource plus its frame.
    const QRect Form(Client, QSize(640, 440));
    EXPECT_GT(Client.x(), 60);
    EXPECT_GT(Client.y(), 40);

    // The shape: a black frame round lime, 48 pixels square, nowhere else.
    int Count = 0;
    const QPoint Shape = At.at("Shape1");
    EXPECT_EQ(Shape - Client, QPoint(440 + 64, 8));
    EXPECT_EQ(Img.Box(ScreenRgb(clLime), Form, &Count), QRect(Shape + QPoint(1, 1), QSize(46, 46)));
    EXPECT_EQ(Count, 46 * 46);
    EXPECT_EQ(Img.Pixel(Shape.x(), Shape.y()), ScreenRgb(clBlack));
    // The paint box, painted by the form's handler.
    const QPoint Paint = At.at("PaintBox1");
    EXPECT_EQ(Img.Box(ScreenRgb(clFuchsia), Form, &Count), QRect(Paint, QSize(64, 48)));
    EXPECT_EQ(Count, 64 * 48);
    // The picture from the resource, stretched three times: yellow round a navy middle.
    const QPoint Image = At.at("Image1");
    EXPECT_EQ(Img.Pixel(Image.x() + 1, Image.y() + 1), ScreenRgb(clYellow));
    EXPECT_EQ(Img.Pixel(Image.x() + 24, Image.y() + 24), ScreenRgb(clNavy));
    EXPECT_EQ(Img.Pixel(Image.x() + 46, Image.y() + 46), ScreenRgb(clYellow));
    // The panel's colour round them.
    EXPECT_EQ(Img.Pixel(Client.x() + 540, Client.y() + 390), ScreenRgb(clTeal));
    // The owner-drawn list box: a swatch of each item's colour.
    const QPoint List = At.at("ListBox1");
    EXPECT_EQ(Img.Pixel(List.x() + 10, List.y() + 9), ScreenRgb(clRed));
    EXPECT_EQ(Img.Pixel(List.x() + 10, List.y() + 18 + 9), ScreenRgb(clGreen));
    EXPECT_EQ(Img.Pixel(List.x() + 10, List.y() + 36 + 9), ScreenRgb(clBlue));
    // The edit shows its text (selected, as the focused control of the form).
    const QPoint Edit = At.at("Edit1");
    Img.Box(ScreenRgb(clHighlight), QRect(Edit, QSize(150, 17)), &Count);
    EXPECT_GT(Count, 100);
    Img.Box(ScreenRgb(clHighlightText), QRect(Edit, QSize(150, 17)), &Count);
    EXPECT_GT(Count, 20);
}
