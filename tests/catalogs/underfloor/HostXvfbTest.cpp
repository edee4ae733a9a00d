// The host's CalcUFRad end to end on a virtual display: the server runs on the sample folder under the
// test's session bus, ard-host sends the block of tests/catalogs/underfloor/fixtures (written by
// make_ufrad_fixtures.py) and the macro, the calculation dialog opens, a new supply temperature is typed
// with real X input (xdotool) and the results shown change; "Drukuj" opens the print preview, whose own
// print button prints on the PDF printer (into the documents folder): the results' texts and the system
// blocks' frames are in the PDF. A truncated block before it is refused with a line in the server's
// log, and the server goes on.
#include "XvfbSupport.h"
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
#include <QThread>

#include <gtest/gtest.h>

namespace {

struct TDone {
    QByteArray Text;
    int Status = -1;
};

// What ard-host printed for the command that ended next.
TDone WaitDone(const TXvfbSession& S, int Ms) {
    const qsizetype From = S.Output->size();
    TDone D;
    if (!S.WaitFor("DONE", Ms)) return D;
    const QByteArray Out = S.Output->mid(From);
    const qsizetype At = Out.indexOf("ANSWER "), Done = Out.indexOf("DONE ");
    if (At >= 0 && Done > At) D.Text = Out.mid(At + 7, Done - At - 8);
    D.Status = Out.mid(Done + 5, Out.indexOf('\n', Done) - Done - 5).toInt();
    return D;
}

bool WriteFile(const QString& Path, const QByteArray& Data) {
    QFile F(Path);
    return F.open(QIODevice::WriteOnly) && F.write(Data) == Data.size();
}

// The pixels of Area that differ between two shots.
int Differing(const TXwdImage& A, const TXwdImage& B, const QRect& Area) {
    int N = 0;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X)
            if (A.Pixel(X, Y) != B.Pixel(X, Y)) ++N;
    return N;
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
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    const QString Block = QStringLiteral(ARD_SOURCE_DIR "/tests/catalogs/underfloor/fixtures/calcufrad-sample.bin");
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
    std::vector<TDone> Refused;
    TDone SecondCalc, Escaped, Confirmed, Last;
    bool Shown[4] = {};
    TXwdImage Opened, Typed, Reopened, Kept;
    QRect Results[4];
    int CyanPixels = 0;
    const TXvfbRun Run = RunOnXvfb(
        QStringLiteral(ARD_SOURCE_DIR "/tests/server/HostSession.sh"),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-dpi"), QStringLiteral("96")},
        {{QStringLiteral("ARD_SERVER_EXE"), QStringLiteral(ARD_SERVER_EXE)},
         {QStringLiteral("ARD_HOST_EXE"), QStringLiteral(ARD_HOST_EXE)},
         {QStringLiteral("ARD_SAMPLE_DIR"), Sample},
         {QStringLiteral("ARD_SERVICE"), QStringLiteral("pl.veltor.test.ufradnest%1").arg(QCoreApplication::applicationPid())},
         {QStringLiteral("ARD_SERVER_LOG"), Log},
         {QStringLiteral("XDG_CONFIG_HOME"), Dir.path() + QStringLiteral("/config")}},
        [&](const TXvfbSession& S) {
            auto Keys = [&](const QStringList& Args) { return S.Tool(QStringLiteral("xdotool"), Args); };
            auto Send = [&](const QByteArray& Line) {
                S.Demo->write(Line);
                S.Demo->waitForBytesWritten(5000);
            };
            const QStringList Find{QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                   QStringLiteral("obliczenia grzejnika")};
            // The dialog on the first window's block, focused, its results box found in the shot.
            auto Open = [&](int Index, TXwdImage& Shot) {
                Send("run --window 4711 script " + First + "\n");
                for (int Try = 0; Try < 60 && !Shown[Index]; ++Try) {
                    Shown[Index] = Keys(Find);
                    if (!Shown[Index]) QThread::msleep(500);
                }
                if (!Shown[Index]) return false;
                QThread::msleep(800);
                Keys(Find + QStringList{QStringLiteral("windowfocus"), QStringLiteral("--sync")});
                QThread::msleep(500);
                { const QByteArray Raw = S.Shot(); QFile F(QStringLiteral("/tmp/uf%1.xwd").arg(Index)); F.open(QIODevice::WriteOnly); F.write(Raw); Shot.Read(Raw); }
                Results[Index] = Shot.Box(ScreenRgb(UFRadReadOnlyColor), Shot.Rect(), &CyanPixels);
                return true;
            };
            // Tz (beside the first result) typed anew with real keys.
            auto TypeTz = [&](const QRect& Box, const char* Text) {
                Keys({QStringLiteral("mousemove"), QString::number(Box.left() + 40), QString::number(Box.top() + 10),
                      QStringLiteral("click"), QStringLiteral("1")});
                QThread::msleep(400);
                Keys({QStringLiteral("key"), QStringLiteral("End"), QStringLiteral("shift+Home")});
                Keys({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("120"), QString::fromLatin1(Text)});
                QThread::msleep(800);
            };
            if (!Open(0, Opened)) return;
            for (const auto& [Line, Expected] : Inners) {
                Send("run " + Line + "\n");
                Refused.push_back(WaitDone(S, 20000));
                if (Refused.back().Status != 0) return;
            }
            Send("run --window 4712 script " + Second + "\n");
            SecondCalc = WaitDone(S, 20000);
            // The first dialog still calculates its own construction.
            Keys(Find + QStringList{QStringLiteral("windowfocus"), QStringLiteral("--sync")});
            TypeTz(Results[0], "55");
            Typed.Read(S.Shot());
            Keys({QStringLiteral("key"), QStringLiteral("Escape")});
            Escaped = WaitDone(S, 20000);

            if (!Open(1, Reopened)) return;
            TypeTz(Results[1], "55");
            Keys({QStringLiteral("key"), QStringLiteral("alt+z")});
            Confirmed = WaitDone(S, 20000);

            if (!Open(2, Kept)) return;
            Keys({QStringLiteral("key"), QStringLiteral("alt+z")});
            Last = WaitDone(S, 20000);
        });
    if (Run.ToolsMissing) GTEST_SKIP() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    ASSERT_TRUE(Shown[0]);
    EXPECT_GT(CyanPixels, 1000);
    ASSERT_EQ(Refused.size(), Inners.size());
    for (size_t I = 0; I < Inners.size(); ++I) {
        EXPECT_EQ(Refused[I].Status, 0) << Inners[I].first.toStdString();
        EXPECT_EQ(Refused[I].Text, Inners[I].second) << Inners[I].first.toStdString();
    }
    EXPECT_EQ(SecondCalc.Status, 0);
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
    // (At most a caret's worth of pixels: it may blink between the shots.)
    EXPECT_LE(DifferingAt(Opened, Results[0], Reopened, Results[1].topLeft()), 20);
    EXPECT_EQ(Confirmed.Status, 0);
    ASSERT_TRUE(Shown[2]);
    ASSERT_EQ(Results[2].size(), Results[0].size());
    EXPECT_GT(DifferingAt(Opened, Results[0], Kept, Results[2].topLeft()), 50);
    EXPECT_EQ(Last.Status, 0);
}

TEST(UFRadHostXvfb, TheDialogOpensOnTheHostsBlockAndTypingRecalculates) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    const QString Block = QStringLiteral(ARD_SOURCE_DIR "/tests/catalogs/underfloor/fixtures/calcufrad-sample.bin");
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
    TDone Refused, Closed;
    bool Shown = false, Previewed = false, PrintAsked = false;
    int ResultsChanged = 0, CyanPixels = 0;
    const TXvfbRun Run = RunOnXvfb(
        QStringLiteral(ARD_SOURCE_DIR "/tests/server/HostSession.sh"),
        // At the forms' own resolution, so their controls sit where their resources put them.
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-dpi"), QStringLiteral("96")},
        {{QStringLiteral("ARD_SERVER_EXE"), QStringLiteral(ARD_SERVER_EXE)},
         {QStringLiteral("ARD_HOST_EXE"), QStringLiteral(ARD_HOST_EXE)},
         {QStringLiteral("ARD_SAMPLE_DIR"), Sample},
         {QStringLiteral("ARD_SERVICE"), QStringLiteral("pl.veltor.test.ufrad%1").arg(QCoreApplication::applicationPid())},
         {QStringLiteral("ARD_SERVER_LOG"), Log},
         // The server keeps the inputs typed: in a settings folder of its own, not the user's.
         {QStringLiteral("XDG_CONFIG_HOME"), Dir.path() + QStringLiteral("/config")}},
        [&](const TXvfbSession& S) {
            auto Keys = [&](const QStringList& Args) { return S.Tool(QStringLiteral("xdotool"), Args); };
            auto Send = [&](const QByteArray& Line) {
                S.Demo->write(Line);
                S.Demo->waitForBytesWritten(5000);
            };
            // The truncated block: refused, no dialog.
            Send("run --window 4711 script " + Bad.toUtf8() + "\n");
            Refused = WaitDone(S, 20000);

            Send("run --window 4711 script " + Good.toUtf8() + "\n");
            const QStringList Find{QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                   QStringLiteral("obliczenia grzejnika")};
            for (int Try = 0; Try < 60 && !Shown; ++Try) {
                Shown = Keys(Find);
                if (!Shown) QThread::msleep(500);
            }
            if (!Shown) return;
            QThread::msleep(800);
            Keys(Find + QStringList{QStringLiteral("windowfocus"), QStringLiteral("--sync")});
            QThread::msleep(500);
            TXwdImage Before;
            Before.Read(S.Shot());
            // The results sit in their light cyan edits; the box of them starts at the left of the zone's
            // area edit and at the top of the first result, where the supply temperature's edit is.
            const QRect Results = Before.Box(ScreenRgb(UFRadReadOnlyColor), Before.Rect(), &CyanPixels);
            Keys({QStringLiteral("mousemove"), QString::number(Results.left() + 40), QString::number(Results.top() + 10),
                  QStringLiteral("click"), QStringLiteral("1")});
            QThread::msleep(400);
            // 45 becomes 55.
            Keys({QStringLiteral("key"), QStringLiteral("End"), QStringLiteral("shift+Home")});
            Keys({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("120"), QStringLiteral("55")});
            QThread::msleep(800);
            TXwdImage After;
            After.Read(S.Shot());
            After.SaveIfAsked();
            ResultsChanged = Differing(Before, After, Results);
            // "Drukuj" of the print group: (365, 462) in the form, the results' box at (168, 24).
            Keys({QStringLiteral("mousemove"), QString::number(Results.left() + 197), QString::number(Results.top() + 438),
                  QStringLiteral("click"), QStringLiteral("1")});
            auto WaitWindow = [&](const QString& Name) {
                for (int Try = 0; Try < 40; ++Try) {
                    if (Keys({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), Name}))
                        return true;
                    QThread::msleep(250);
                }
                return false;
            };
            Previewed = WaitWindow(QStringLiteral("wydruku tabeli"));
            if (Previewed) {
                QThread::msleep(800);
                // The preview's "Drukuj..." (252, 3 in its tool bar under the caption; 60 x 24; the window fills the
                // screen), then OK of the print dialog.
                Keys({QStringLiteral("mousemove"), QStringLiteral("285"), QStringLiteral("38"), QStringLiteral("click"), QStringLiteral("1")});
                PrintAsked = WaitWindow(QStringLiteral("^Drukuj$"));
                if (PrintAsked) {
                    QThread::msleep(500);
                    // The dialog has the focus; its OK is the default button.
                    Keys({QStringLiteral("key"), QStringLiteral("Return")});
                    for (int Try = 0; Try < 40 && QDir(Docs).entryList({QStringLiteral("*.pdf")}).isEmpty(); ++Try) QThread::msleep(250);
                    QThread::msleep(1000);
                }
                // "Zamknij" of the preview.
                Keys({QStringLiteral("mousemove"), QStringLiteral("562"), QStringLiteral("38"), QStringLiteral("click"), QStringLiteral("1")});
                QThread::msleep(800);
                Keys(Find + QStringList{QStringLiteral("windowfocus"), QStringLiteral("--sync")});
            }
            Keys({QStringLiteral("key"), QStringLiteral("alt+z")});
            Closed = WaitDone(S, 20000);
        });
    if (Run.ToolsMissing) GTEST_SKIP() << "Xvfb or xwd is not installed";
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
    if (Missing) GTEST_SKIP() << "pdftotext is not installed";
    // The supply temperature typed, the block's label gone.
    EXPECT_TRUE(Words.contains(QStringLiteral("55")) || Words.contains(QStringLiteral("55.0")) || Words.contains(QStringLiteral("55,0")))
        << Words.join(' ').toStdString();
    EXPECT_FALSE(Words.contains(QStringLiteral("tz"))) << Words.join(' ').toStdString();
    // Results at 55: the areas of both zones as the dialog shows them.
    for (const char* Result : {"7,51", "1,30"}) EXPECT_TRUE(Words.contains(QString::fromLatin1(Result))) << Result;
    const std::vector<QImage> Pages = PdfPages(Pdf, 100, &Missing);
    if (Missing) GTEST_SKIP() << "pdftoppm is not installed";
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
