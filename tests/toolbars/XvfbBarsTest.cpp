// The bars on a real display: the form with its main menu and two toolbars shown under Xvfb, menus
// opened and closed by real X input (xdotool): a click on the File title, Escape, Alt+F and Enter running
// a command. The title is drawn sunken while its menu is open. ARD_XVFB_SCREENSHOT keeps the last
// screenshot (taken with the File menu open).
#include "TestSkips.h"
#include "XvfbSupport.h"
#include "XvfbWaits.h"

#include <gtest/gtest.h>

#include <QStandardPaths>
#include "TestPaths.h"

namespace {
QList<int> Numbers(const QByteArray& Output, const QByteArray& Word) {
    for (const QByteArray& Line : Output.split('\n')) {
        const QList<QByteArray> P = Line.trimmed().split(' ');
        if (P.value(0) != Word) continue;
        QList<int> N;
        for (qsizetype I = 1; I < P.size(); ++I) {
            bool Ok = false;
            const int V = P[I].toInt(&Ok);
            if (Ok) N.push_back(V);
        }
        return N;
    }
    return {};
}

// The title's corner once it shows Want (at most a bound only a hung run reaches); what it shows then.
QRgb TitleCornerOnce(const TXvfbSession& S, const QList<int>& Title, QRgb Want) {
    TXwdImage Img;
    const auto Shows = [&](const TXwdImage& I) { return I.Pixel(Title[0], Title[1]) == Want; };
    if (!Img.Read(ShotWhen(S, Shows, 5000 * XvfbWaitScale()))) return 0;
    return Img.Pixel(Title[0], Title[1]);
}
}  // namespace

TEST(XvfbBarsTest, MenusOpenAndCloseByRealInput) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QList<int> File, Title;
    bool ClickOpened = false, EscapeClosed = false, KeyOpened = false, KeyRan = false, Reopened = false;
    QRgb Before = 0, Open = 0, Raised = 0, After = 0, Reopen = 0;
    auto Xdo = [](const TXvfbSession& S, QStringList Args) { return S.Tool(QStringLiteral("xdotool"), Args); };
    const TXvfbRun Run = RunOnXvfb(
        BuiltProgram(ArdPath::ToolbarsDemo),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-dpi"),
         QStringLiteral("96")},
        {}, [&](const TXvfbSession& S) {
            File = Numbers(*S.Output, "AT");
            Title = Numbers(*S.Output, "TITLE");
            if (File.size() != 2 || Title.size() != 4) return;
            Before = TitleCornerOnce(S, Title, ScreenRgb(clBtnFace));
            Xdo(S, {QStringLiteral("mousemove"), QString::number(File[0]), QString::number(File[1]), QStringLiteral("click"),
                    QStringLiteral("1")});
            ClickOpened = S.WaitFor("OPENED File", 5000);
            Open = TitleCornerOnce(S, Title, ScreenRgb(clBtnShadow));
            Xdo(S, {QStringLiteral("key"), QStringLiteral("Escape")});
            EscapeClosed = S.WaitFor("CLOSED File", 5000);
            // The bar stays in menu mode with the title raised; an Escape before that is the closing menu's.
            Raised = TitleCornerOnce(S, Title, ScreenRgb(clBtnHighlight));
            Xdo(S, {QStringLiteral("key"), QStringLiteral("Escape")});
            After = TitleCornerOnce(S, Title, ScreenRgb(clBtnFace));
            // Alt+F opens File with Open selected; Enter runs it.
            Xdo(S, {QStringLiteral("key"), QStringLiteral("alt+f")});
            KeyOpened = S.WaitFor("OPENED File", 5000);
            Xdo(S, {QStringLiteral("key"), QStringLiteral("Return")});
            KeyRan = S.WaitFor("COMMAND Open", 5000);
            // Left open for the kept screenshot: a click on the title away from the first one, which
            // may still be within the double-click time (a double click there is no opening click).
            Xdo(S, {QStringLiteral("mousemove"), QString::number(File[0] + 8), QString::number(File[1]), QStringLiteral("click"),
                    QStringLiteral("1")});
            Reopened = S.WaitFor("OPENED File", 5000);
            Reopen = TitleCornerOnce(S, Title, ScreenRgb(clBtnShadow));
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    ASSERT_EQ(Title.size(), 4) << Run.Output.toStdString();
    EXPECT_TRUE(ClickOpened) << Run.Output.toStdString();
    EXPECT_TRUE(EscapeClosed) << Run.Output.toStdString();
    EXPECT_TRUE(KeyOpened) << Run.Output.toStdString();
    EXPECT_TRUE(KeyRan) << Run.Output.toStdString();
    EXPECT_TRUE(Reopened) << Run.Output.toStdString();
    // The title: flat before, sunken (shadow at its top-left corner) while open, raised once the menu closed,
    // flat again after menu mode.
    EXPECT_EQ(Before, ScreenRgb(clBtnFace));
    EXPECT_EQ(Open, ScreenRgb(clBtnShadow));
    EXPECT_EQ(Raised, ScreenRgb(clBtnHighlight));
    EXPECT_EQ(After, ScreenRgb(clBtnFace));
    EXPECT_EQ(Reopen, ScreenRgb(clBtnShadow));
    TXwdImage Img;
    ASSERT_TRUE(Img.Read(Run.Shot));
    Img.SaveIfAsked();
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
}

// A tool bar button's hint, shown after the pointer rests on the button: its window is painted from its
// first frame on (no grey or black rectangle before its first paint) and after it settled: the hint
// colour with text. The screen file is read every millisecond from the hover on, so the first frame
// that shows the hint's window is the one checked.
TEST(XvfbBarsTest, TheHintIsPaintedFromItsFirstFrame) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QList<int> Tool;
    QRect Corner, Hint;
    TXwdImage First, Settled;
    const TXvfbRun Run = RunOnXvfb(
        BuiltProgram(ArdPath::ToolbarsDemo),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-dpi"),
         QStringLiteral("96")},
        {}, [&](const TXvfbSession& S) {
            Tool = OutputNumbers(*S.Output, "TOOL");
            if (Tool.size() != 2) return;
            TXwdImage Before;
            if (!S.Image(Before)) return;
            // The hint's top left corner comes 20 pixels under the pointer, clear of the button's own
            // hot look.
            Corner = QRect(Tool[0] + 1, Tool[1] + 21, 30, 10);
            const qsizetype From = S.Output->size();
            if (!XdoTool(S, {QStringLiteral("mousemove"), QString::number(Tool[0]), QString::number(Tool[1])})) return;
            // The hint's window covers the corner whole, painted or not. Two reads in a row must show it: a
            // read while the server draws (the bars repaint on the hover) can catch half a picture.
            bool Covered = false;
            First.Read(ShotWhen(S, [&](const TXwdImage& I) {
                const bool Was = Covered;
                Covered = DifferingPixels(Before, I, Corner) * 2 > Corner.width() * Corner.height();
                return Was && Covered;
            }, 10000 * XvfbWaitScale(), 1));
            if (!S.WaitFor("HINT ", 10000)) return;
            const QList<int> H = OutputNumbers(S.Output->mid(From), "HINT");
            if (H.size() != 4) return;
            Hint = QRect(QPoint(H[0], H[1]), QPoint(H[2] - 1, H[3] - 1));
            Settled = SettledShot(S, [&](const TXwdImage& I) { return DifferingPixels(Before, I, Hint) > 0; });
            Settled.SaveIfAsked(Hint.adjusted(-40, -40, 40, 40));
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    ASSERT_EQ(Tool.size(), 2) << Run.Output.toStdString();
    ASSERT_FALSE(Hint.isEmpty()) << Run.Output.toStdString();
    EXPECT_EQ(Hint.topLeft(), QPoint(Tool[0], Tool[1] + 20));
    const QRgb InfoBk = ScreenRgb(clInfoBk);
    const TPaintCount AtFirst = CountPaint(First, Corner, InfoBk);
    EXPECT_GT(AtFirst.Background * 3, AtFirst.All) << "first frame: " << AtFirst;
    const TPaintCount Whole = CountPaint(Settled, Hint.adjusted(1, 1, -1, -1), InfoBk);
    EXPECT_GT(Whole.Background * 2, Whole.All) << Whole;
    EXPECT_GT(Whole.Dark, 10) << Whole;
}
