// The current drawing's plot preview with the editor module on a real display, driven by X input: the
// drawing's plot command opens it, "Format plotowania" opens the plot format dialog on the editor's plot
// record, a click on the landscape picture and OK lay the sheet out lying; the preview's popup menu runs
// the layer command into the layer dialog. ARD_PRINTING_SHOTS names a folder for the screenshot.
#include "TestSkips.h"
#include "TestSupport.h"
#include "XvfbSupport.h"
#include "XvfbWaits.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>
#include "TestPaths.h"

namespace {

QRect RectOf(const QList<int>& N) { return N.size() == 4 ? QRect(QPoint(N[0], N[1]), QPoint(N[2] - 1, N[3] - 1)) : QRect(); }

// White pixels inside R less a 2-pixel edge.
int WhiteIn(const TXwdImage& A, const QRect& R) {
    int White = 0;
    for (int Y = R.top() + 2; Y < R.bottom() - 2; ++Y)
        for (int X = R.left() + 2; X < R.right() - 2; ++X) White += (A.Pixel(X, Y) & 0xFFFFFF) == 0xFFFFFF;
    return White;
}

void Click(const TXvfbSession& S, const QList<int>& Where, const char* Button = "1") {
    if (Where.size() < 2) return;
    S.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(Where[0]), QString::number(Where[1]),
                                       QStringLiteral("click"), QString::fromLatin1(Button)});
}

TEST(XvfbEditorPlot, FormatAndLayersFromTheCurrentDrawingsPreview) {
    QByteArray Shot, Seen;
    bool LayersShown = false;
    const TXvfbRun Run = RunOnXvfb(
        BuiltProgram(ArdPath::EditorPlotDemo),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-dpi"), QStringLiteral("96")},
        {}, [&](const TXvfbSession& S) {
            Click(S, OutputNumbers(*S.Output, "FORMATBTN"));
            if (!S.WaitFor("OKBTN", 20000)) return;
            // The picture chooses the orientation as its radio button does.
            Click(S, OutputNumbers(*S.Output, "IMGL"));
            Click(S, OutputNumbers(*S.Output, "OKBTN"));
            if (!S.WaitFor("SHEET2", 20000)) return;
            const QRect After = RectOf(OutputNumbers(*S.Output, "SHEET2"));
            Shot = ShotWhen(S, [&](const TXwdImage& I) { return WhiteIn(I, After) > After.width() * After.height() / 2; });
            // The preview's popup menu on the sheets: its tenth enabled row is "Format warstw rysunku ...".
            const QList<int> At = OutputNumbers(*S.Output, "PREVIEW");
            Click(S, At, "3");
            // Keys once the menu shows (the pixels beside the click change).
            TXwdImage Closed;
            if (At.size() < 2 || !Closed.Read(Shot)) return;
            const QRect Menu = QRect(At[0] + 4, At[1] + 4, 60, 60).intersected(Closed.Rect());
            ShotWhen(S, [&](const TXwdImage& I) {
                int N = 0;
                for (int Y = Menu.top(); Y <= Menu.bottom(); ++Y)
                    for (int X = Menu.left(); X <= Menu.right(); ++X) N += I.Pixel(X, Y) != Closed.Pixel(X, Y);
                return N > Menu.width() * Menu.height() / 4;
            });
            QStringList Keys{QStringLiteral("key")};
            for (int I = 0; I < 10; ++I) Keys << QStringLiteral("Down");
            Keys << QStringLiteral("Return");
            S.Tool(QStringLiteral("xdotool"), Keys);
            LayersShown = S.WaitFor("LAYERSOK", 20000);
            if (LayersShown) {
                Click(S, OutputNumbers(*S.Output, "LAYERSOK"));
                S.WaitFor("LAYERSEND", 20000);
            }
            S.Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
            S.WaitFor("DONE", 20000);
            Seen = *S.Output;
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    ASSERT_FALSE(Shot.isEmpty()) << Run.Output.toStdString() << Run.Errors.toStdString();
    // Upright before, lying after the format dialog.
    const QRect Before = RectOf(OutputNumbers(Run.Output, "SHEET1")), After = RectOf(OutputNumbers(Run.Output, "SHEET2"));
    EXPECT_GT(Before.height(), Before.width());
    EXPECT_GT(After.width(), After.height());
    // The layer dialog in the preview's mode, then the job's end handler.
    EXPECT_TRUE(LayersShown) << Run.Output.toStdString();
    EXPECT_EQ(OutputNumbers(Run.Output, "LAYERSDLG"), QList<int>{2});
    EXPECT_TRUE(Run.Output.contains("LAYERSEND"));
    // The layout kept what the dialog wrote: landscape at 1:50.
    EXPECT_EQ(OutputNumbers(Run.Output, "PLOTTED"), (QList<int>{2, 50}));
    TXwdImage A;
    ASSERT_TRUE(A.Read(Shot));
    // The sheet is painted: white paper inside the window laid out lying.
    EXPECT_GT(WhiteIn(A, After), After.width() * After.height() / 2);
    if (const QByteArray Dir = qgetenv("ARD_PRINTING_SHOTS"); !Dir.isEmpty()) {
        const QRect Area = After.adjusted(-60, -80, 60, 40).intersected(QRect(0, 0, 1024, 768));
        QImage I(Area.size(), QImage::Format_RGB32);
        for (int Y = 0; Y < Area.height(); ++Y)
            for (int X = 0; X < Area.width(); ++X) I.setPixel(X, Y, A.Pixel(Area.x() + X, Area.y() + Y));
        I.save(QDir(QString::fromLocal8Bit(Dir)).filePath(QStringLiteral("printing-editor-plot-preview.png")));
    }
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
}

}  // namespace
