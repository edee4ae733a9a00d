// The editor window under Xvfb: the toolbar of the toolbar framework built from the editor's actions, the
// drawing frame with its rulers and the object tables stand together; the toolbar's buttons choose the
// tools with real clicks, a click in the drawing selects an object and a Shift click adds a text, and the
// tables list both. ARD_XVFB_SCREENSHOT=<dir/name.png> keeps <dir/name>-editor.png (the window) and
// <dir/name>-tables.png (the object tables).
#include "XvfbSupport.h"
#include "XvfbWaits.h"

#include <QFileInfo>
#include <QProcess>
#include <QImage>
#include <QStandardPaths>

#include <gtest/gtest.h>


namespace {

QRect BoxOf(const QList<int>& B) { return B.size() == 4 ? QRect(QPoint(B[0], B[1]), QPoint(B[2] - 1, B[3] - 1)) : QRect(); }

void Keep(const TXwdImage& Img, const QRect& Box, const char* What) {
    const QString Name = QString::fromLocal8Bit(qgetenv("ARD_XVFB_SCREENSHOT"));
    if (Name.isEmpty() || Box.isEmpty()) return;
    const QRect R = Box.intersected(Img.Rect());
    QImage Png(R.size(), QImage::Format_RGB32);
    for (int Y = 0; Y < R.height(); ++Y)
        for (int X = 0; X < R.width(); ++X) Png.setPixel(X, Y, Img.Pixel(R.left() + X, R.top() + Y) | 0xFF000000u);
    const QFileInfo Info(Name);
    Png.save(Info.path() + QLatin1Char('/') + Info.completeBaseName() + QLatin1Char('-') + QLatin1String(What) +
             QStringLiteral(".png"));
}

// The pixels of Area darker than a caption's grey.
int DarkIn(const TXwdImage& Img, const QRect& Area) {
    int Dark = 0;
    const QRect A = Area.intersected(Img.Rect());
    for (int Y = A.top(); Y <= A.bottom(); ++Y)
        for (int X = A.left(); X <= A.right(); ++X) Dark += qGray(Img.Pixel(X, Y)) < 60;
    return Dark;
}

// The numbers after "BUTTON Name".
QList<int> ButtonAt(const QByteArray& Output, const char* Name) {
    for (const QByteArray& Line : Output.split('\n'))
        if (Line.startsWith(QByteArray("BUTTON ") + Name + ' ')) {
            const QList<QByteArray> W = Line.trimmed().split(' ');
            if (W.size() == 4) return {W[2].toInt(), W[3].toInt()};
        }
    return {};
}

TEST(XvfbGraphEditor, ToolbarWindowRulersAndTablesWorkTogether) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    bool Line = false, Select = false, Picked = false, Added = false, Menu = false, Zoomed = false;
    const TXvfbRun Run = RunOnXvfb(
        QStringLiteral(ARD_GRAPH_EDITOR_DEMO),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-dpi"), QStringLiteral("96")},
        {}, [&](const TXvfbSession& S) {
            const auto Click = [&](const QList<int>& P, bool Shift = false) {
                if (P.size() != 2) return false;
                bool Ok = S.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                                             QString::number(P[0]), QString::number(P[1])});
                if (Shift) Ok = Ok && S.Tool(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("shift")});
                Ok = Ok && S.Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
                if (Shift) Ok = S.Tool(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("shift")}) && Ok;
                return Ok;
            };
            const QByteArray& Out = *S.Output;
            Line = Click(ButtonAt(Out, "line")) && S.WaitFor("SELMODE 5", 5000);
            Select = Click(ButtonAt(Out, "select")) && S.WaitFor("SELMODE 112", 5000);
            Picked = Click(OutputNumbers(Out, "OBJECT")) && S.WaitFor("ROWS 0 1", 5000);
            Added = Click(OutputNumbers(Out, "TEXT"), true) && S.WaitFor("ROWS 1 1", 5000);
            // A right click over nothing brings up the window's popup menu; Escape closes it, and F7, the
            // zoom-in item's key, zooms the focused window.
            const QList<int> E = OutputNumbers(Out, "EMPTY");
            Menu = E.size() == 2 &&
                   S.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                                      QString::number(E[0]), QString::number(E[1])}) &&
                   S.Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("3")}) && S.WaitFor("MENU", 5000);
            S.Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
            const QList<int> Zoom = OutputNumbers(Out, "ZOOM");
            Zoomed = Zoom.size() == 1 && S.Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("F7")}) &&
                     S.WaitFor("ZOOM ", 5000);
            // The zoomed window painted again before the last screenshot.
            const QRect Window = BoxOf(OutputNumbers(Out, "WINDOW"));
            for (int I = 0; I < 100; ++I) {
                TXwdImage Img;
                if (Img.Read(S.Shot()) && DarkIn(Img, Window) > 300) break;
            }
        });
    if (Run.ToolsMissing) GTEST_SKIP() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    const std::string Out = Run.Output.toStdString();
    EXPECT_TRUE(Line) << Out;
    EXPECT_TRUE(Select) << Out;
    EXPECT_TRUE(Picked) << Out;
    EXPECT_TRUE(Added) << Out;
    EXPECT_TRUE(Menu) << Out;
    EXPECT_TRUE(Zoomed) << Out;

    // Both rulers, the whole toolbar of 33 buttons.
    EXPECT_EQ(OutputNumbers(Run.Output, "RULERS"), (QList<int>{1, 1})) << Out;
    EXPECT_EQ(OutputNumbers(Run.Output, "TOOLBAR"), QList<int>{33}) << Out;
    TXwdImage Img;
    ASSERT_TRUE(Img.Read(Run.Shot));
    const QRect Form = BoxOf(OutputNumbers(Run.Output, "BOUNDS"));
    const QRect Window = BoxOf(OutputNumbers(Run.Output, "WINDOW"));
    const QRect Tables = BoxOf(OutputNumbers(Run.Output, "TABLES"));
    const QRect Bar = BoxOf(OutputNumbers(Run.Output, "BAR"));
    ASSERT_FALSE(Form.isEmpty() || Window.isEmpty() || Tables.isEmpty() || Bar.isEmpty()) << Out;
    // Inside the form, the window below the toolbar, the tables below the window.
    EXPECT_TRUE(Form.contains(Window) && Form.contains(Tables)) << Out;
    EXPECT_GT(Window.top(), Bar.bottom());
    EXPECT_GE(Tables.top(), Window.bottom());
    // Captions on the toolbar's buttons, the drawing's lines in the window, the rows' texts in the tables.
    EXPECT_GT(DarkIn(Img, Bar), 300);
    EXPECT_GT(DarkIn(Img, Window), 300);
    EXPECT_GT(DarkIn(Img, Tables), 200);
    Keep(Img, Form, "editor");
    Keep(Img, Tables, "tables");
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
}

}  // namespace

namespace {

QRect LastBox(const QByteArray& Output, const QByteArray& Word) {
    return BoxOf(OutputNumbers(Output.mid(Output.lastIndexOf("\n" + Word + ' ') + 1), Word));
}

// A text edited in the editor that a double click on it in the drawing opens: the texts table shows the
// new text at once and after its tab is loaded again.
TEST(XvfbGraphEditor, TextEditedByDoubleClickShowsInTheTextsTable) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    bool Opened = false, Edited = false;
    int Before = -1, After = -1, Reloaded = -1;
    QRect Cell, Dialog;
    TXwdImage Editor;
    const TXvfbRun Run = RunOnXvfb(
        QStringLiteral(ARD_GRAPH_EDITOR_DEMO),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-dpi"), QStringLiteral("96")},
        {}, [&](const TXvfbSession& S) {
            const auto X = [&](const QStringList& Args) { return S.Tool(QStringLiteral("xdotool"), Args); };
            const auto ClickAt = [&](const QList<int>& P) {
                return P.size() == 2 && X({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(P[0]),
                                           QString::number(P[1]), QStringLiteral("click"), QStringLiteral("1")});
            };
            // The dark pixels of the text's cell, once the screen shows Count of them twice running.
            const auto CellInk = [&] {
                int Last = -1;
                for (int I = 0; I < 50; ++I) {
                    TXwdImage Img;
                    if (!Img.Read(S.Shot())) continue;
                    const int Now = DarkIn(Img, Cell.adjusted(2, 2, -2, -2));
                    if (Now == Last) return Now;
                    Last = Now;
                }
                return Last;
            };
            if (!ClickAt(ButtonAt(*S.Output, "select"))) return;
            if (!S.Output->contains("SELMODE 112") && !S.WaitFor("SELMODE 112", 5000)) return;
            const QList<int> Text = OutputNumbers(*S.Output, "TEXT");
            // The text picked: its row in the table.
            if (!ClickAt(Text) || !S.WaitFor("CELL ", 5000)) return;
            Cell = LastBox(*S.Output, "CELL");
            Before = CellInk();
            TXwdImage Under;
            S.Image(Under);
            Opened = X({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
                        QStringLiteral("80"), QStringLiteral("1")}) &&
                     S.WaitFor("OK ", 10000);
            if (!Opened) return;
            // The editor as it came onto the screen over the drawing window.
            Dialog = LastBox(*S.Output, "DIALOG");
            Editor = SettledShot(S, [&](const TXwdImage& Now) {
                return DifferingPixels(Under, Now, Dialog) > Dialog.width() * Dialog.height() / 4;
            }, 10000 * XvfbWaitScale());
            const QList<int> Ok = OutputNumbers(S.Output->mid(S.Output->lastIndexOf("\nOK ") + 1), "OK");
            Edited = X({QStringLiteral("key"), QStringLiteral("ctrl+a")}) && X({QStringLiteral("type"), QStringLiteral("Nowy")}) &&
                     ClickAt(Ok) && S.WaitFor("OBJTEXT Nowy", 10000);
            After = CellInk();
            S.Demo->write("TEXTSTAB\n");
            S.WaitFor("EDITOR", 2000);
            Reloaded = CellInk();
        });
    if (Run.ToolsMissing) GTEST_SKIP() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    const std::string Out = Run.Output.toStdString();
    ASSERT_TRUE(Opened) << Out;
    // Painted, not black: its buttons' face, its text.
    const TPaintCount P = CountPaint(Editor, Dialog, ScreenRgb(clBtnFace));
    EXPECT_LT(P.Black * 10, P.All) << P;
    EXPECT_GT(P.Background * 10, P.All) << P;
    EXPECT_GT(P.Dark, 50) << P;
    ASSERT_TRUE(Edited) << Out;
    // "Nowy" has far less ink than "Grzejnik C22 600×1200".
    EXPECT_GT(Before, 60) << Out;
    EXPECT_GT(After, 5) << Out;
    EXPECT_LT(After * 2, Before) << Out;
    EXPECT_LT(Reloaded * 2, Before) << Out;
    // The drawing's text stays the new one, whatever the table's editor held.
    const QByteArray& O = Run.Output;
    EXPECT_TRUE(O.mid(O.lastIndexOf("\nOBJTEXT ")).startsWith("\nOBJTEXT Nowy\n")) << Out;
    EXPECT_TRUE(O.mid(O.lastIndexOf("\nTEXTS ")).startsWith("\nTEXTS Nowy\n")) << Out;
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
}

}  // namespace
