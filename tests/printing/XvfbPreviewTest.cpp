// The print and plot previews on a real display, driven by X input: Page Down turns the print preview to
// page 2 (another page picture at the same place), "z" zooms the plot preview in (the sheets grow and the
// box scrolls). ARD_PRINTING_SHOTS names a folder to keep the screenshots in (docs/printing.md shows them).
#include "TestSkips.h"
#include "PrintTestSupport.h"
#include "TestSupport.h"
#include "XvfbSupport.h"
#include "XvfbWaits.h"
#include "platform/graphics/Graphics.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <map>
#include "TestPaths.h"

namespace {

QImage ToImage(const TXwdImage& X, const QRect& Area) {
    QImage I(Area.size(), QImage::Format_RGB32);
    for (int Y = 0; Y < Area.height(); ++Y)
        for (int Xp = 0; Xp < Area.width(); ++Xp) I.setPixel(Xp, Y, X.Pixel(Area.x() + Xp, Area.y() + Y));
    return I;
}

QRect RectOf(const QList<int>& N) { return N.size() == 4 ? QRect(QPoint(N[0], N[1]), QPoint(N[2] - 1, N[3] - 1)) : QRect(); }

// How many red pixels (the plot preview's sheet boundaries) an area of a shot holds.
int RedIn(const TXwdImage& I, const QRect& R) {
    int N = 0;
    for (int Y = R.top(); Y <= R.bottom(); ++Y)
        for (int X = R.left(); X <= R.right(); ++X) {
            const QRgb P = I.Pixel(X, Y);
            N += qRed(P) > 200 && qGreen(P) < 80 && qBlue(P) < 80;
        }
    return N;
}

TEST(XvfbPreview, PageDownAndZoomByRealInput) {
    QByteArray Before, AfterPage, AfterZoom;
    QByteArray PageOut, ZoomOut;
    QList<int> PrintPrev, PlotPrev;
    const TXvfbRun Run = RunOnXvfb(
        BuiltProgram(ArdPath::PrintingDemo),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-dpi"), QStringLiteral("96")}, {},
        [&](const TXvfbSession& S) {
            PrintPrev = OutputNumbers(*S.Output, "PRINTPREV");
            PlotPrev = OutputNumbers(*S.Output, "PLOTPREV");
            if (PrintPrev.size() != 4 || PlotPrev.size() != 4) return;
            Before = S.Shot();
            const QString PX = QString::number((PrintPrev[0] + PrintPrev[2]) / 2), PY = QString::number(PrintPrev[1] + 20);
            S.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), PX, PY, QStringLiteral("click"), QStringLiteral("1")});
            qsizetype From = S.Output->size();
            S.Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Next")});
            if (!S.WaitFor("PAGE 2", 10000)) return;
            PageOut = S.Output->mid(From);
            // The page is turned before it is painted: the shot waits for the new page on the screen.
            TXwdImage First;
            const QRect Page = RectOf(OutputNumbers(*S.Output, "PAGERECT"));
            if (!First.Read(Before) || !Page.isValid()) return;
            AfterPage = ShotWhen(S, [&](const TXwdImage& I) { return DifferingPixels(First, I, Page) > 200; });
            const QString QX = QString::number((PlotPrev[0] + PlotPrev[2]) / 2), QY = QString::number((PlotPrev[1] + PlotPrev[3]) / 2);
            S.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QX, QY, QStringLiteral("click"), QStringLiteral("1")});
            From = S.Output->size();
            S.Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("z")});
            if (!S.WaitFor("ZOOM 150", 10000)) return;
            ZoomOut = S.Output->mid(From);
            // Likewise the zoomed sheets: the shot waits until their red boundaries show where they now lie.
            const QRect Grown = RectOf(PlotPrev).intersected(RectOf(OutputNumbers(ZoomOut, "SHEET")));
            AfterZoom = ShotWhen(S, [&](const TXwdImage& I) { return RedIn(I, Grown) > 100; });
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    ASSERT_FALSE(AfterZoom.isEmpty()) << Run.Output.toStdString() << Run.Errors.toStdString();
    TXwdImage A, B, C;
    ASSERT_TRUE(A.Read(Before));
    ASSERT_TRUE(B.Read(AfterPage));
    ASSERT_TRUE(C.Read(AfterZoom));
    // The print preview: the page at the same place, framed, with another page drawn on it.
    const QRect Page = RectOf(OutputNumbers(Run.Output, "PAGERECT"));
    const QRect Page2 = RectOf(OutputNumbers(PageOut, "PAGERECT"));
    ASSERT_TRUE(Page.isValid());
    EXPECT_EQ(Page, Page2);
    EXPECT_EQ(A.Pixel(Page.left() - 1, Page.center().y()) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(A.Pixel(Page.right() + 2, Page.center().y()) & 0xFFFFFF, 0x808080u);
    EXPECT_GT(DifferingPixels(A, B, Page), 200);  // other rows, another page number
    // The footer of page 2 sits where page 1's did: the difference there is the number only.
    // The plot preview: the sheets grew with the zoom.
    const QRect Sheet = RectOf(OutputNumbers(Run.Output, "SHEET"));
    const QRect Sheet2 = RectOf(OutputNumbers(ZoomOut, "SHEET"));
    ASSERT_TRUE(Sheet.isValid() && Sheet2.isValid());
    // 150 percent of the box, which loses room to the scroll bars it now needs.
    EXPECT_GT(double(Sheet2.width()) / Sheet.width(), 1.4);
    // Red sheet boundaries show in both.
    EXPECT_GT(RedIn(A, Sheet), 100);
    const QRect Shown = RectOf(PlotPrev).intersected(Sheet2);
    EXPECT_GT(RedIn(C, Shown), 100);
    if (const QByteArray Dir = qgetenv("ARD_PRINTING_SHOTS"); !Dir.isEmpty()) {
        const QRect Print = RectOf(OutputNumbers(Run.Output, "PRINTPREV")).adjusted(-4, -30, 4, 4);
        const QRect PlotR = RectOf(PlotPrev).adjusted(-4, -30, 4, 4);
        ToImage(A, Print).save(QDir(QString::fromLocal8Bit(Dir)).filePath(QStringLiteral("printing-preview.png")));
        ToImage(B, Print).save(QDir(QString::fromLocal8Bit(Dir)).filePath(QStringLiteral("printing-preview-page2.png")));
        ToImage(A, PlotR).save(QDir(QString::fromLocal8Bit(Dir)).filePath(QStringLiteral("printing-plot-preview.png")));
        ToImage(C, PlotR).save(QDir(QString::fromLocal8Bit(Dir)).filePath(QStringLiteral("printing-plot-preview-zoom.png")));
    }
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
}

// The print preview's vertical scroll bar: its thumb dragged down turns the pages while the button is
// still held (tracking), and a click on its lower arrow turns one page on.
TEST(XvfbPreview, TheScrollBarTurnsPagesWhileItsThumbIsDragged) {
    QByteArray Before, Tracked, Arrowed, After;
    QList<int> Bar;
    const TXvfbRun Run = RunOnXvfb(
        BuiltProgram(ArdPath::PrintingDemo),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-dpi"), QStringLiteral("96")}, {},
        [&](const TXvfbSession& S) {
            Bar = OutputNumbers(*S.Output, "VSCROLL");
            if (Bar.size() != 4 || Bar[2] - Bar[0] < 8) return;
            Before = S.Shot();
            const int X = (Bar[0] + Bar[2]) / 2, Arrow = Bar[2] - Bar[0];
            auto Move = [&](int Y) {
                S.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(X), QString::number(Y)});
            };
            // The thumb sits under the upper arrow on page 1.
            Move(Bar[1] + Arrow + 3);
            qsizetype From = S.Output->size();
            S.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")});
            Move((Bar[1] + Bar[3]) / 2);
            if (S.WaitFor("SHOWING", 15000)) Tracked = S.Output->mid(From);
            S.Tool(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
            if (Tracked.isEmpty()) return;
            const QList<int> Held = OutputNumbers(Tracked, "SHOWING");
            Move(Bar[3] - Arrow / 2);
            From = S.Output->size();
            S.Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
            if (S.WaitFor("SHOWING " + QByteArray::number(Held.value(0) + 1) + ' ', 15000)) Arrowed = S.Output->mid(From);
            const QRect Page = RectOf(OutputNumbers(*S.Output, "PAGERECT"));
            TXwdImage A;
            if (!A.Read(Before) || !Page.isValid()) return;
            After = ShotWhen(S, [&](const TXwdImage& I) { return DifferingPixels(A, I, Page) > 200; });
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    ASSERT_EQ(Bar.size(), 4) << Run.Output.toStdString();
    const int Pages = OutputNumbers(Run.Output, "PAGES").value(0);
    ASSERT_GT(Pages, 3);
    // Halfway down the bar while the button is held: a page past the first, not the last.
    const QList<int> Held = OutputNumbers(Tracked, "SHOWING");
    ASSERT_EQ(Held.size(), 2) << Run.Output.toStdString();
    EXPECT_GT(Held[0], 1);
    EXPECT_LT(Held[0], Pages);
    EXPECT_EQ(Held[1], 1) << "the page turned only at the release";
    EXPECT_FALSE(Arrowed.isEmpty()) << Run.Output.toStdString();
    // The preview shows another page.
    TXwdImage A, B;
    ASSERT_TRUE(A.Read(Before));
    ASSERT_TRUE(B.Read(After));
    EXPECT_GT(DifferingPixels(A, B, RectOf(OutputNumbers(Run.Output, "PAGERECT"))), 200);
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
}

}  // namespace

namespace {

// Types Value into the edit at Where: a click, its old text erased, the digits typed.
void TypeInto(const TXvfbSession& S, const QList<int>& Where, const QString& Value) {
    S.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(Where[0]), QString::number(Where[1]),
                                       QStringLiteral("click"), QStringLiteral("1")});
    QStringList Keys{QStringLiteral("key"), QStringLiteral("End")};
    for (int I = 0; I < 6; ++I) Keys << QStringLiteral("BackSpace");
    S.Tool(QStringLiteral("xdotool"), Keys);
    S.Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), Value});
}
// The faces after Word on the first line of Output that has it, joined by '|'.
QStringList OutputWords(const QByteArray& Output, const QByteArray& Word) {
    for (const QByteArray& Line : Output.split('\n'))
        if (Line.startsWith(Word + ' ')) return QString::fromUtf8(Line.mid(Word.size() + 1)).split(QLatin1Char('|'));
    return {};
}
void ClickAt(const TXvfbSession& S, const QList<int>& Where) {
    S.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(Where[0]), QString::number(Where[1]),
                                       QStringLiteral("click"), QStringLiteral("1")});
}

// An empty folder under the tests' temporary one.
QString FreshFolder(const QString& Name) {
    const QString Out = TestTempFolder() + QLatin1Char('/') + Name;
    QDir(Out).removeRecursively();
    QDir().mkpath(Out);
    return Out;
}

// The demo in one of its dialog modes on a 1024 x 768 display at 96 dpi, writing into Out.
TXvfbRun RunDemoMode(const QString& Mode, const QString& Out, const std::function<void(const TXvfbSession&)>& Script) {
    return RunOnXvfb(BuiltProgram(ArdPath::PrintingDemo),
                     {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-dpi"),
                      QStringLiteral("96")},
                     {{QStringLiteral("ARD_DEMO_MODE"), Mode}, {QStringLiteral("ARD_DEMO_OUT"), Out}}, Script);
}

}  // namespace

TEST(XvfbDialogs, PrintAndPlotDialogsDrivenToPdf) {
    const QString Out = FreshFolder(QStringLiteral("xvfb-dialogs"));
    QByteArray PrintShot, PlotShot, PrintOut, PlotOut;
    const TXvfbRun Run = RunDemoMode(QStringLiteral("dialogs"), Out, [&](const TXvfbSession& S) {
        if (!S.WaitFor("PRINTDLG", 15000)) return;
        PrintOut = *S.Output;
        const auto N = [&](const char* W) { return OutputNumbers(PrintOut, W); };
        if (N("P_FIRST").size() != 2) return;
        // Pages 2 to 3 (typing a page selects the range), two collated copies, into a file.
        TypeInto(S, N("P_FIRST"), QStringLiteral("2"));
        TypeInto(S, N("P_LAST"), QStringLiteral("3"));
        TypeInto(S, N("P_COPIES"), QStringLiteral("2"));
        ClickAt(S, N("P_SORT"));
        ClickAt(S, N("P_FILE"));
        PrintShot = S.Shot();
        ClickAt(S, N("P_OK"));
        if (!S.WaitFor("PLOTDLG", 30000)) return;
        PlotOut = *S.Output;
        const auto Q = [&](const char* W) { return OutputNumbers(PlotOut, W); };
        if (Q("Q_FIRST").size() != 2) return;
        TypeInto(S, Q("Q_FIRST"), QStringLiteral("2"));
        TypeInto(S, Q("Q_LAST"), QStringLiteral("3"));
        ClickAt(S, Q("Q_FILE"));
        PlotShot = S.Shot();
        ClickAt(S, Q("Q_OK"));
        S.WaitFor("PLOTTED", 30000);
    });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    ASSERT_FALSE(PlotShot.isEmpty()) << Run.Output.toStdString() << Run.Errors.toStdString();
    EXPECT_EQ(OutputNumbers(Run.Output, "PRINTED"), QList<int>{4});
    EXPECT_EQ(OutputNumbers(Run.Output, "PLOTTED"), QList<int>{2});
    // The table: pages 2, 3, 2, 3, each with its own footer.
    bool Missing = false;
    const auto Words = PdfWords(Out + QStringLiteral("/table.pdf"), &Missing);
    if (!Missing) {
        EXPECT_EQ(PdfPageCount(Out + QStringLiteral("/table.pdf")), 4);
        std::map<int, QString> Footer;
        for (size_t I = 0; I + 1 < Words.size(); ++I)
            if (Words[I].Text == QStringLiteral("Strona")) Footer[Words[I].Page] = Words[I + 1].Text;
        EXPECT_EQ(Footer, (std::map<int, QString>{{1, "2"}, {2, "3"}, {3, "2"}, {4, "3"}}));
    }
    // The plot: sheets 2 and 3 of the drawing, its fill colour on both.
    const auto Pages = PdfPages(Out + QStringLiteral("/plot.pdf"), 30, &Missing);
    if (!Missing) {
        ASSERT_EQ(Pages.size(), 2u);
        for (const QImage& P : Pages) {
            int Fill = 0;
            for (int Y = 0; Y < P.height(); ++Y)
                for (int X = 0; X < P.width(); ++X) {
                    const QRgb C = P.pixel(X, Y);
                    Fill += std::abs(qRed(C) - 0xA0) < 24 && std::abs(qGreen(C) - 0xC0) < 24 && std::abs(qBlue(C) - 0xE0) < 24;
                }
            EXPECT_GT(Fill, 200);
        }
    }
    TXwdImage A, B;
    ASSERT_TRUE(A.Read(PrintShot));
    ASSERT_TRUE(B.Read(PlotShot));
    if (const QByteArray Dir = qgetenv("ARD_PRINTING_SHOTS"); !Dir.isEmpty()) {
        const QRect PD = RectOf(OutputNumbers(PrintOut, "DIALOG")).adjusted(-4, -30, 4, 4);
        const QRect QD = RectOf(OutputNumbers(PlotOut.mid(PrintOut.size()), "DIALOG")).adjusted(-4, -30, 4, 4);
        ToImage(A, PD).save(QDir(QString::fromLocal8Bit(Dir)).filePath(QStringLiteral("printing-print-dialog.png")));
        ToImage(B, QD).save(QDir(QString::fromLocal8Bit(Dir)).filePath(QStringLiteral("printing-plot-dialog.png")));
    }
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
}

// A page range that starts past the last page, typed with real keys, is refused with its message and
// the dialog stays: a range from the last page on (its end past it) then prints that page.
TEST(XvfbDialogs, PrintDialogRefusesARangePastTheLastPage) {
    const QString Out = FreshFolder(QStringLiteral("xvfb-range"));
    QByteArray Message;
    int Pages = 0;
    const TXvfbRun Run = RunDemoMode(QStringLiteral("range"), Out, [&](const TXvfbSession& S) {
        if (!S.WaitFor("PRINTDLG", 15000)) return;
        const QByteArray Shown = *S.Output;
        const auto N = [&](const char* W) { return OutputNumbers(Shown, W); };
        Pages = N("P_PAGES").value(0);
        if (Pages < 2 || N("P_FIRST").size() != 2) return;
        TypeInto(S, N("P_FIRST"), QString::number(Pages + 1));
        TypeInto(S, N("P_LAST"), QString::number(Pages + 4));
        ClickAt(S, N("P_FILE"));
        qsizetype From = S.Output->size();
        ClickAt(S, N("P_OK"));
        if (!S.WaitFor("MESSAGE", 15000)) return;
        Message = S.Output->mid(From);
        S.Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        TypeInto(S, N("P_FIRST"), QString::number(Pages));
        ClickAt(S, N("P_OK"));
        S.WaitFor("PRINTED", 30000);
    });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    ASSERT_GE(Pages, 2) << Run.Output.toStdString();
    const QString Expected = QStringLiteral("MESSAGE Numer strony %1 nie mieści się w zakresie 1 .. %2.").arg(Pages + 1).arg(Pages);
    EXPECT_EQ(QString::fromUtf8(Message.trimmed()).section(QLatin1Char('\n'), 0, 0).toStdString(), Expected.toStdString())
        << Run.Output.toStdString();
    // One message only, and the second choice printed the last page alone.
    EXPECT_EQ(Run.Output.count("MESSAGE"), 1);
    EXPECT_EQ(OutputNumbers(Run.Output, "PRINTED"), QList<int>{1}) << Run.Output.toStdString();
    bool Missing = false;
    const auto Words = PdfWords(Out + QStringLiteral("/table.pdf"), &Missing);
    if (!Missing) {
        EXPECT_EQ(PdfPageCount(Out + QStringLiteral("/table.pdf")), 1);
        QString Footer;
        for (size_t I = 0; I + 1 < Words.size(); ++I)
            if (Words[I].Text == QStringLiteral("Strona")) Footer = Words[I + 1].Text;
        EXPECT_EQ(Footer.toStdString(), QString::number(Pages).toStdString());
    }
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
}

// The print format dialog on a real display: the landscape picked with a click and OK writes it into the
// layout; then the plot format dialog, cancelled. ARD_PRINTING_SHOTS keeps the print format dialog's
// screenshot.
// The bounding box of the black pixels (the sheet's outline) inside R; empty when none.
QRect BlackBox(const TXwdImage& A, const QRect& R) {
    QRect Box;
    for (int Y = R.top(); Y <= R.bottom(); ++Y)
        for (int X = R.left(); X <= R.right(); ++X)
            if ((A.Pixel(X, Y) & 0xFFFFFF) == 0) Box |= QRect(X, Y, 1, 1);
    return Box;
}

// The orientation pictures show a sheet, upright beside "W pionie" and lying beside "W poziomie".
void ExpectOrientationPictures(const TXwdImage& A, const QByteArray& Out, const char* Portrait, const char* Landscape) {
    const QRect P = BlackBox(A, RectOf(OutputNumbers(Out, Portrait)));
    const QRect L = BlackBox(A, RectOf(OutputNumbers(Out, Landscape)));
    ASSERT_FALSE(P.isEmpty()) << Portrait;
    ASSERT_FALSE(L.isEmpty()) << Landscape;
    EXPECT_GT(P.height(), P.width()) << Portrait;
    EXPECT_GT(L.width(), L.height()) << Landscape;
    EXPECT_GE(P.width(), 8);
    EXPECT_GE(L.height(), 8);
    // White paper inside the outline.
    EXPECT_EQ(A.Pixel(P.left() + 1, P.bottom() - 1) & 0xFFFFFF, 0xFFFFFFu) << Portrait;
    EXPECT_EQ(A.Pixel(L.left() + 1, L.bottom() - 1) & 0xFFFFFF, 0xFFFFFFu) << Landscape;
}

TEST(XvfbDialogs, FormatDialogsOnARealDisplay) {
    const QString Out = FreshFolder(QStringLiteral("xvfb-format"));
    QByteArray FormatOut, PlotOut;
    TXwdImage FormatShot, PlotShot;
    QStringList Fonts;
    const TXvfbRun Run = RunDemoMode(QStringLiteral("format"), Out, [&](const TXvfbSession& S) {
        if (!S.WaitFor("FORMATDLG", 20000)) return;
        FormatOut = *S.Output;
        const auto N = [&](const char* W) { return OutputNumbers(FormatOut, W); };
        if (N("F_LANDSCAPE").size() != 2 || N("F_OK").size() != 2) return;
        ClickAt(S, N("F_LANDSCAPE"));
        // The dialog painted with both orientation pictures, and settled (a shot while the server draws can
        // hold half a dialog).
        const auto Pictures = [](const TXwdImage& I, const QByteArray& Out, const char* Portrait, const char* Landscape) {
            return !BlackBox(I, RectOf(OutputNumbers(Out, Portrait))).isEmpty() &&
                   !BlackBox(I, RectOf(OutputNumbers(Out, Landscape))).isEmpty();
        };
        FormatShot = SettledShot(S, [&](const TXwdImage& I) { return Pictures(I, FormatOut, "F_IMGP", "F_IMGL"); });
        // The font page: the faces the name combo offers.
        const QList<int> Tab = N("F_FONTTAB");
        if (Tab.size() == 4) ClickAt(S, QPoint((Tab[0] + Tab[2]) / 2, (Tab[1] + Tab[3]) / 2));
        if (S.WaitFor("FONTS", 15000)) Fonts = OutputWords(*S.Output, "FONTS");
        ClickAt(S, N("F_OK"));
        if (!S.WaitFor("PLOTFMTDLG", 20000)) return;
        PlotOut = *S.Output;
        const auto Q = [&](const char* W) { return OutputNumbers(PlotOut.mid(FormatOut.size()), W); };
        if (Q("G_CANCEL").size() != 2) return;
        // The demo reports the dialog before the display shows it (on a loaded machine, seconds before):
        // likewise the shot once its pictures show.
        PlotShot = SettledShot(S, [&](const TXwdImage& I) { return Pictures(I, PlotOut.mid(FormatOut.size()), "G_IMGP", "G_IMGL"); });
        ClickAt(S, Q("G_CANCEL"));
        S.WaitFor("PLOTFORMATTED", 20000);
    });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    ASSERT_GT(PlotShot.Width, 0) << Run.Output.toStdString() << Run.Errors.toStdString();
    // OK with the landscape chosen; the plot format dialog cancelled.
    EXPECT_EQ(OutputNumbers(Run.Output, "FORMATTED"), (QList<int>{1, 2}));
    // The font page offers fixed-pitch faces only (printed tables are laid out in character cells).
    ASSERT_FALSE(Fonts.isEmpty()) << Run.Output.toStdString();
    // Each face measured as the printing measures it: "i", "W" and "." equally wide.
    TBitmap Measure;
    Measure.SetWidth(8);
    Measure.SetHeight(8);
    auto Fixed = [&](const QString& Face) {
        Measure.Canvas()->Font()->SetName(Face);
        Measure.Canvas()->Font()->SetSize(12);
        const Integer W = Measure.Canvas()->TextWidth(QStringLiteral("W"));
        return Measure.Canvas()->TextWidth(QStringLiteral("i")) == W && Measure.Canvas()->TextWidth(QStringLiteral(".")) == W;
    };
    for (const QString& F : Fonts) EXPECT_TRUE(Fixed(F)) << F.toStdString();
    EXPECT_TRUE(Fonts.contains(QStringLiteral("Courier New"))) << Fonts.join(QLatin1Char('|')).toStdString();
    for (const QString& Proportional : {QStringLiteral("Arial"), QStringLiteral("Times New Roman")}) {
        EXPECT_FALSE(Fixed(Proportional));
        EXPECT_FALSE(Fonts.contains(Proportional)) << Proportional.toStdString();
    }
    EXPECT_EQ(OutputNumbers(Run.Output, "PLOTFORMATTED"), QList<int>{0});
    const TXwdImage& A = FormatShot;
    ASSERT_GT(A.Width, 0);
    const QRect FD = RectOf(OutputNumbers(FormatOut, "DIALOG")).adjusted(-4, -30, 4, 4);
    // The dialog is drawn: its face colour fills most of it.
    int Face = 0;
    for (int Y = FD.top() + 40; Y < FD.bottom() - 4; ++Y)
        for (int X = FD.left() + 8; X < FD.right() - 8; ++X) Face += A.Pixel(X, Y) == ScreenRgb(clBtnFace);
    EXPECT_GT(Face, FD.width() * FD.height() / 4);
    ExpectOrientationPictures(A, FormatOut, "F_IMGP", "F_IMGL");
    const TXwdImage& B = PlotShot;
    const QByteArray PlotPart = PlotOut.mid(FormatOut.size());
    ExpectOrientationPictures(B, PlotPart, "G_IMGP", "G_IMGL");
    if (const QByteArray Dir = qgetenv("ARD_PRINTING_SHOTS"); !Dir.isEmpty()) {
        ToImage(A, FD).save(QDir(QString::fromLocal8Bit(Dir)).filePath(QStringLiteral("printing-format-dialog.png")));
        const QRect GD = RectOf(OutputNumbers(PlotPart, "DIALOG")).adjusted(-4, -30, 4, 4);
        ToImage(B, GD).save(QDir(QString::fromLocal8Bit(Dir)).filePath(QStringLiteral("printing-plot-format-dialog.png")));
    }
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
}
