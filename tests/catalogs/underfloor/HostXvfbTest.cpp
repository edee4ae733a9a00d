// The host's CalcUFRad end to end on a virtual display: the server runs on the sample folder under the
// test's session bus, ard-host sends the block of tests/catalogs/underfloor/fixtures (written by
// make_ufrad_fixtures.py) and the macro, the calculation dialog opens, a new supply temperature is typed
// with real X input (xdotool) and the results shown change; "Drukuj" opens the print preview, whose own
// print button prints on the PDF printer (into the documents folder): the results' texts and the system
// blocks' frames are in the PDF. A truncated block before it is refused with a line in the server's
// log, and the server goes on.
#include "TestSkips.h"
#include "../../server/HostXvfb.h"
#include "../../server/NestedCommands.h"
#include "../SampleCatalogs.h"
#include "../../printing/PrintTestSupport.h"

#include "catalogs/underfloor/UFRadCalcForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "TestPaths.h"

namespace {

bool WriteFile(const QString& Path, const QByteArray& Data) {
    QFile F(Path);
    return F.open(QIODevice::WriteOnly) && F.write(Data) == Data.size();
}

// The pixels that differ between Area of A and the area of the same size at From in B.
int DifferingAt(const TXwdImage& A, const QRect& Area, const TXwdImage& B, const QPoint& From) {
    int N = 0;
    for (int Y = 0; Y < Area.height(); ++Y)
        for (int X = 0; X < Area.width(); ++X)
            if (A.Pixel(Area.left() + X, Area.top() + Y) != B.Pixel(From.x() + X, From.y() + Y)) ++N;
    return N;
}

}  // namespace

// While the calculation dialog is open every other command (a second CalcUFRad of another window among
// them) is refused at once, and the dialog goes on calculating its own construction. Escape leaves the
// settings as they were: the dialog opened again shows what it showed first; "Zamknij" keeps what was
// typed for the next dialog.
TEST(UFRadHostXvfb, CommandsDuringTheDialogAreRefusedAndOnlyZamknijKeepsWhatWasTyped) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    const QString Block = SourcePath("/tests/catalogs/underfloor/fixtures/calcufrad-sample.bin");
    auto Script = [&](const QString& Name, int Window) {
        const QString Path = Dir.path() + QLatin1Char('/') + Name;
        WriteFile(Path, QStringLiteral("connect\nstream-in %1\nmacro CalcUFRad %2\ndisconnect\n").arg(Block).arg(Window).toUtf8());
        return Path.toUtf8();
    };
    const QByteArray First = Script(QStringLiteral("first.txt"), 4711), Second = Script(QStringLiteral("second.txt"), 4712);
    const QString Log = Dir.path() + QStringLiteral("/server.log");
    ASSERT_TRUE(QDir().mkpath(Dir.path() + QStringLiteral("/config")));
    // LoadCatDoc has loaded when the session starts: it is no refusal then.
    auto Inners = CommandsRefusedDuringADialog();
    std::erase_if(Inners, [](const auto& C) { return C.first.startsWith("macro LoadCatDoc"); });
    std::vector<THostAnswer> Refused;
    THostAnswer SecondCalc, Escaped, Confirmed, Last;
    bool Shown[4] = {};
    TXwdImage Opened, Typed, Reopened, Kept;
    QRect Results[4];
    int CyanPixels = 0;
    const TXvfbRun Run = RunHostSession(
        Sample, Log, QStringLiteral("pl.veltor.test.ufradnest%1").arg(QCoreApplication::applicationPid()),
        {{QStringLiteral("XDG_CONFIG_HOME"), Dir.path() + QStringLiteral("/config")}},
        [&](const TXvfbSession& S) {
            const QString Dialog = QStringLiteral("obliczenia grzejnika");
            // The dialog on the first window's block, focused, its results box found in the shot once painted.
            auto Open = [&](int Index, TXwdImage& Shot) {
                SendHost(S, "run --window 4711 script " + First);
                if (!(Shown[Index] = FocusDialog(S, Dialog))) return false;
                Shot = SettledShot(S, [&](const TXwdImage& Now) {
                    Results[Index] = Now.Box(ScreenRgb(UFRadReadOnlyColor), Now.Rect(), &CyanPixels);
                    return Index == 0 ? CyanPixels > 1000 : Results[Index].size() == Results[0].size();
                });
                return true;
            };
            // Tz (beside the first result) typed anew with real keys; the shot once the results show it.
            auto TypeTz = [&](const TXwdImage& Before, const QRect& Box, const char* Text) {
                ClickAt(S, QPoint(Box.left() + 40, Box.top() + 10));
                PressKeys(S, {QStringLiteral("End"), QStringLiteral("shift+Home")});
                TypeText(S, QString::fromLatin1(Text), 120);
                return SettledShot(S, [&](const TXwdImage& Now) { return DifferingPixels(Before, Now, Box) > 0; });
            };
            if (!Open(0, Opened)) return;
            for (const auto& [Line, Expected] : Inners) {
                SendHost(S, "run " + Line);
                Refused.push_back(WaitHostAnswer(S));
                if (Refused.back().Status != RefusedStatus(Expected)) return;
            }
            SendHost(S, "run --window 4712 script " + Second);
            SecondCalc = WaitHostAnswer(S);
            // The first dialog still calculates its own construction.
            FocusDialog(S, Dialog);
            Typed = TypeTz(Opened, Results[0], "55");
            PressKeys(S, {QStringLiteral("Escape")});
            Escaped = WaitHostAnswer(S);

            WaitGone(S, Dialog);
            if (!Open(1, Reopened)) return;
            TypeTz(Reopened, Results[1], "55");
            PressKeys(S, {QStringLiteral("alt+z")});
            Confirmed = WaitHostAnswer(S);

            WaitGone(S, Dialog);
            if (!Open(2, Kept)) return;
            PressKeys(S, {QStringLiteral("alt+z")});
            Last = WaitHostAnswer(S);
        },
        true);
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    ASSERT_TRUE(Shown[0]);
    EXPECT_GT(CyanPixels, 1000);
    ASSERT_EQ(Refused.size(), Inners.size());
    for (size_t I = 0; I < Inners.size(); ++I) {
        EXPECT_EQ(Refused[I].Status, RefusedStatus(Inners[I].second)) << Inners[I].first.toStdString();
        EXPECT_EQ(Refused[I].Text, Inners[I].second) << Inners[I].first.toStdString();
    }
    EXPECT_EQ(SecondCalc.Status, 1);  // the second window's CalcUFRad was refused
    QFile L(Log);
    ASSERT_TRUE(L.open(QIODevice::ReadOnly));
    const QByteArray Logged = L.readAll();
    EXPECT_TRUE(Logged.contains("CalcUFRad: a dialog is open, refused")) << Logged.toStdString();
    // Typing into the first dialog after the refused second calculation still changed its results.
    EXPECT_GT(DifferingAt(Opened, Results[0], Typed, Results[0].topLeft()), 50);
    EXPECT_EQ(Escaped.Status, 0);
    // Escape kept nothing: the dialog opens as it first did; "Zamknij" kept 55: as typed.
    ASSERT_TRUE(Shown[1]);
    ASSERT_EQ(Results[1].size(), Results[0].size());
    // Pixel for pixel: the box holds read-only results only, so no caret blinks in it, and the screen
    // file shows the dialog as painted.
    EXPECT_EQ(DifferingAt(Opened, Results[0], Reopened, Results[1].topLeft()), 0);
    EXPECT_EQ(Confirmed.Status, 0);
    ASSERT_TRUE(Shown[2]);
    ASSERT_EQ(Results[2].size(), Results[0].size());
    EXPECT_GT(DifferingAt(Opened, Results[0], Kept, Results[2].topLeft()), 50);
    EXPECT_EQ(Last.Status, 0);
}

TEST(UFRadHostXvfb, TheDialogOpensOnTheHostsBlockAndTypingRecalculates) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    const QString Block = SourcePath("/tests/catalogs/underfloor/fixtures/calcufrad-sample.bin");
    QFile BlockFile(Block);
    ASSERT_TRUE(BlockFile.open(QIODevice::ReadOnly));
    const QByteArray Bytes = BlockFile.readAll();
    const QString Truncated = Dir.path() + QStringLiteral("/truncated.bin");
    ASSERT_TRUE(WriteFile(Truncated, Bytes.left(Bytes.size() - 40)));
    auto Script = [&](const QString& Name, const QString& File) {
        const QString Path = Dir.path() + QLatin1Char('/') + Name;
        WriteFile(Path, QStringLiteral("connect\nstream-in %1\nmacro CalcUFRad 4711\ndisconnect\n").arg(File).toUtf8());
        return Path;
    };
    const QString Bad = Script(QStringLiteral("bad.txt"), Truncated), Good = Script(QStringLiteral("good.txt"), Block);
    const QString Log = Dir.path() + QStringLiteral("/server.log");
    // The PDF printer writes into the documents folder.
    const QString Docs = Dir.path() + QStringLiteral("/docs");
    ASSERT_TRUE(QDir().mkpath(Docs) && QDir().mkpath(Dir.path() + QStringLiteral("/config")));
    ASSERT_TRUE(WriteFile(Dir.path() + QStringLiteral("/config/user-dirs.dirs"),
                          QStringLiteral("XDG_DOCUMENTS_DIR=\"%1\"\n").arg(Docs).toUtf8()));
    THostAnswer Refused, Closed;
    bool Shown = false, Previewed = false, PrintAsked = false;
    int ResultsChanged = 0, CyanPixels = 0;
    const TXvfbRun Run = RunHostSession(
        Sample, Log, QStringLiteral("pl.veltor.test.ufrad%1").arg(QCoreApplication::applicationPid()),
        {// The server keeps the inputs typed: in a settings folder of its own, not the user's.
         {QStringLiteral("XDG_CONFIG_HOME"), Dir.path() + QStringLiteral("/config")}},
        [&](const TXvfbSession& S) {
            // The truncated block: refused, no dialog.
            SendHost(S, "run --window 4711 script " + Bad.toUtf8());
            Refused = WaitHostAnswer(S);

            SendHost(S, "run --window 4711 script " + Good.toUtf8());
            const QString Dialog = QStringLiteral("obliczenia grzejnika");
            if (!(Shown = FocusDialog(S, Dialog))) return;
            // The results sit in their light cyan edits; the box of them starts at the left of the zone's
            // area edit and at the top of the first result, where the supply temperature's edit is.
            QRect Results;
            const TXwdImage Before = SettledShot(S, [&](const TXwdImage& Now) {
                Results = Now.Box(ScreenRgb(UFRadReadOnlyColor), Now.Rect(), &CyanPixels);
                return CyanPixels > 1000;
            });
            ClickAt(S, QPoint(Results.left() + 40, Results.top() + 10));
            // 45 becomes 55.
            PressKeys(S, {QStringLiteral("End"), QStringLiteral("shift+Home")});
            TypeText(S, QStringLiteral("55"), 120);
            const TXwdImage After = SettledShot(S, [&](const TXwdImage& Now) { return DifferingPixels(Before, Now, Results) > 0; });
            After.SaveIfAsked();
            ResultsChanged = DifferingPixels(Before, After, Results);
            // "Drukuj" of the print group: (365, 462) in the form, the results' box at (168, 24).
            ClickAt(S, QPoint(Results.left() + 197, Results.top() + 438));
            Previewed = FocusDialog(S, QStringLiteral("wydruku tabeli"));
            if (Previewed) {
                // The preview's "Drukuj..." (252, 3 in its tool bar under the caption; 60 x 24; the window fills the
                // screen), then OK of the print dialog.
                ClickAt(S, QPoint(285, 38));
                PrintAsked = FocusDialog(S, QStringLiteral("^Drukuj$"));
                if (PrintAsked) {
                    // Its OK is the default button; the printout is there once the PDF is whole.
                    PressKeys(S, {QStringLiteral("Return")});
                    PollUntil([&] {
                        const QStringList Pdfs = QDir(Docs).entryList({QStringLiteral("*.pdf")});
                        QFile F(QDir(Docs).filePath(Pdfs.value(0)));
                        return !Pdfs.isEmpty() && F.open(QIODevice::ReadOnly) && F.readAll().trimmed().endsWith("%%EOF");
                    }, 30000 * XvfbWaitScale());
                    WaitGone(S, QStringLiteral("^Drukuj$"));
                }
                // "Zamknij" of the preview.
                ClickAt(S, QPoint(562, 38));
                WaitGone(S, QStringLiteral("wydruku tabeli"));
                FocusDialog(S, Dialog);
            }
            PressKeys(S, {QStringLiteral("alt+z")});
            Closed = WaitHostAnswer(S);
        },
        true);
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    EXPECT_TRUE(Run.Output.contains("LOADED LoadOK"));
    // The refused block ends the command without an answer of its own; the server logs why.
    EXPECT_EQ(Refused.Status, 0) << Refused.Text.toStdString();
    QFile L(Log);
    ASSERT_TRUE(L.open(QIODevice::ReadOnly));
    const QByteArray Logged = L.readAll();
    EXPECT_TRUE(Logged.contains("CalcUFRad block refused")) << Logged.toStdString();
    EXPECT_TRUE(Shown);
    EXPECT_GT(CyanPixels, 1000);
    EXPECT_GT(ResultsChanged, 50);
    EXPECT_EQ(Closed.Status, 0) << Closed.Text.toStdString();

    // The printout of the preview: the results typed and computed as text, the blocks' frames as lines.
    EXPECT_TRUE(Previewed);
    EXPECT_TRUE(PrintAsked);
    const QStringList Pdfs = QDir(Docs).entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(Pdfs.size(), 1) << Pdfs.join(' ').toStdString();
    const QString Pdf = QDir(Docs).filePath(Pdfs.first());
    bool Missing = false;
    QStringList Words;
    for (const TPdfWord& W : PdfWords(Pdf, &Missing)) Words << W.Text;
    if (Missing) SKIP_MISSING() << "pdftotext is not installed";
    // The supply temperature typed, the block's label gone.
    EXPECT_TRUE(Words.contains(QStringLiteral("55")) || Words.contains(QStringLiteral("55.0")) || Words.contains(QStringLiteral("55,0")))
        << Words.join(' ').toStdString();
    EXPECT_FALSE(Words.contains(QStringLiteral("tz"))) << Words.join(' ').toStdString();
    // Results at 55: the areas of both zones as the dialog shows them.
    for (const char* Result : {"7,51", "1,30"}) EXPECT_TRUE(Words.contains(QString::fromLatin1(Result))) << Result;
    const std::vector<QImage> Pages = PdfPages(Pdf, 100, &Missing);
    if (Missing) SKIP_MISSING() << "pdftoppm is not installed";
    ASSERT_FALSE(Pages.empty());
    // The frames: long dark runs across the page.
    int LongRuns = 0;
    for (int Y = 0; Y < Pages[0].height(); ++Y) {
        int Run = 0, Longest = 0;
        for (int X = 0; X < Pages[0].width(); ++X) {
            Run = qGray(Pages[0].pixel(X, Y)) < 160 ? Run + 1 : 0;
            Longest = std::max(Longest, Run);
        }
        LongRuns += Longest > Pages[0].width() / 3;
    }
    EXPECT_GE(LongRuns, 6);
}
