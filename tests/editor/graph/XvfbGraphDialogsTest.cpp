// The editor's dialogs as real windows under Xvfb: each is drawn on the screen with its buttons' face
// colour filling most of it and text in it; in the drawing-window frame a click on the grid button
// switches the window's grid on. ARD_XVFB_SCREENSHOT=<dir/name.png> keeps each as <dir/name>-<dialog>.png.
#include "TestSkips.h"
#include "XvfbSupport.h"
#include "XvfbWaits.h"

#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include "TestPaths.h"

namespace {

// Does nothing unless the environment variable is set and Box has its four numbers, so the tests
// can call it unconditionally.
void Keep(const TXwdImage& Img, const QList<int>& Box, const char* What) {
    const QString Name = QString::fromLocal8Bit(qgetenv("ARD_XVFB_SCREENSHOT"));
    if (Name.isEmpty() || Box.size() != 4) return;
    // Box is left, top, right, bottom with the last two just outside, while a QRect made from two
    // corners includes both, hence the - 1. Clipping to the shot keeps the loops below from
    // reading pixels beyond it.
    const QRect R = QRect(QPoint(Box[0], Box[1]), QPoint(Box[2] - 1, Box[3] - 1)).intersected(Img.Rect());
    QImage Png(R.size(), QImage::Format_RGB32);
    for (int Y = 0; Y < R.height(); ++Y)
        for (int X = 0; X < R.width(); ++X) Png.setPixel(X, Y, Img.Pixel(R.left() + X, R.top() + Y) | 0xFF000000u);
    const QFileInfo Info(Name);
    Png.save(Info.path() + QLatin1Char('/') + Info.completeBaseName() + QLatin1Char('-') + QLatin1String(What) +
             QStringLiteral(".png"));
}

// Size, depth and resolution are fixed because the tests below compare against pixel counts and
// offsets.
const QStringList Screen{QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"),
                         QStringLiteral("-dpi"), QStringLiteral("96")};

// Each dialog gets a run of the demo program of its own, chosen by ARD_GRAPH_DIALOG, so one
// dialog's state cannot reach the next.
TEST(XvfbGraphDialogs, EachDialogIsDrawnOnTheScreen) {
    for (const char* Which : {"draw", "picture", "scale", "text", "font", "options"}) {
        SCOPED_TRACE(Which);
        const TXvfbRun Run = RunOnXvfb(BuiltProgram(ArdPath::GraphDialogsDemo), Screen,
                                       {{QStringLiteral("ARD_GRAPH_DIALOG"), QLatin1String(Which)}});
        if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
        ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
        ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
        TXwdImage Img;
        ASSERT_TRUE(Img.Read(Run.Shot));
        const QList<int> B = OutputNumbers(Run.Output, "BOUNDS");
        ASSERT_EQ(B.size(), 4) << Run.Output.toStdString();
        EXPECT_GT(B[2] - B[0], 200);
        EXPECT_GT(B[3] - B[1], 100);
        int Face = 0, Dark = 0;
        const QRect R(QPoint(B[0], B[1]), QPoint(B[2] - 1, B[3] - 1));
        // Only the part of the dialog on the screen is counted, and All below is taken from the
        // same clipped area, so the share stays right for a dialog that reaches over the edge.
        const QRect Area = R.intersected(Img.Rect());
        for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
            for (int X = Area.left(); X <= Area.right(); ++X) {
                const QRgb C = Img.Pixel(X, Y);
                // Only the exact face colour counts, each match adding 1; a pixel is dark when its
                // grey value is under 60 of 255.
                Face += C == ScreenRgb(clBtnFace);
                Dark += qGray(C) < 60;
            }
        const int All = Area.width() * Area.height();
        // More than a fifth is enough: a dialog of 400 by 300 has 120000 pixels and needs over
        // 24000 in the face colour.
        EXPECT_GT(Face, All / 5) << Face << " of " << All;
        EXPECT_GT(Dark, 100);  // captions and texts
        Keep(Img, B, Which);
        EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
    }
}

TEST(XvfbGraphDialogs, TheFramesGridButtonSwitchesTheGridWithAClick) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    // Set only inside the session's callback; if the demo reports no grid position the callback
    // returns early and the check on Clicked fails.
    bool Clicked = false;
    const TXvfbRun Run = RunOnXvfb(BuiltProgram(ArdPath::GraphDialogsDemo), Screen,
                                   {{QStringLiteral("ARD_GRAPH_DIALOG"), QStringLiteral("frame")}}, [&](const TXvfbSession& S) {
        const QList<int> G = OutputNumbers(*S.Output, "GRID");
        if (G.size() != 2) return;
        // The order matters: --sync holds xdotool until the pointer has moved, so the click lands
        // on the button, and only then is the demo given up to five seconds to report the grid on.
        Clicked = S.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                                     QString::number(G[0]), QString::number(G[1])}) &&
                  S.Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")}) &&
                  S.WaitFor("SHOWGRID 1", 5000);
    });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    EXPECT_TRUE(Clicked);
    TXwdImage Img;
    ASSERT_TRUE(Img.Read(Run.Shot));
    Keep(Img, OutputNumbers(Run.Output, "BOUNDS"), "frame");
    // Off when shown, on after the click.
    EXPECT_EQ(OutputNumbers(Run.Output, "SHOWGRID"), QList<int>{0}) << Run.Output.toStdString();
    EXPECT_TRUE(Run.Output.contains("SHOWGRID 1")) << Run.Output.toStdString();
}

// The layer combo of "Właściwości rysowania" opened by a real click: its drop-down list, a window of
// its own over the dialog, shows painted (white with the layer names), not black.
TEST(XvfbGraphDialogs, TheLayerCombosListShowsPainted) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    bool Clicked = false;
    QRect List;
    TXwdImage Open;
    const TXvfbRun Run = RunOnXvfb(BuiltProgram(ArdPath::GraphDialogsDemo), Screen,
                                   {{QStringLiteral("ARD_GRAPH_DIALOG"), QStringLiteral("draw")}}, [&](const TXvfbSession& S) {
        const QList<int> C = OutputNumbers(*S.Output, "LAYERS");
        if (C.size() != 4) return;
        // Where the list drops: under the combo, as wide, two rows of items at least.
        List = QRect(C[0] + 2, C[3] + 2, C[2] - C[0] - 4, 26);
        TXwdImage Before;
        // Taken before the click, as the wait below recognises the open list by how far the screen
        // differs from this shot.
        if (!S.Image(Before)) return;
        Clicked = ClickAt(S, QPoint(C[2] - 8, (C[1] + C[3]) / 2));
        // Waits until more than ten rows' worth of pixels changed: with a width of 196, over 1960
        // of the 5096 in the area.
        Open = SettledShot(S, [&](const TXwdImage& Now) { return DifferingPixels(Before, Now, List) > List.width() * 10; },
                           10000 * XvfbWaitScale());
    });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    ASSERT_TRUE(Clicked) << Run.Output.toStdString();
    ASSERT_FALSE(List.isEmpty()) << Run.Output.toStdString();
    // Counts on the shot taken during the session, after the click, rather than on Run.Shot as the
    // other tests do.
    const TPaintCount P = CountPaint(Open, List, ScreenRgb(clWindow));
    EXPECT_TRUE(P.Painted()) << P;
    if (!qEnvironmentVariableIsEmpty("ARD_XVFB_SCREENSHOT")) Keep(Open, OutputNumbers(Run.Output, "BOUNDS"), "layers");
}

}  // namespace
