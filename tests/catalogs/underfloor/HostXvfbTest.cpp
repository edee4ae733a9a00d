// The host's CalcUFRad end to end on a virtual display: the server runs on the sample folder under the
// test's session bus, ard-host sends the block of tests/catalogs/underfloor/fixtures (written by
// make_ufrad_fixtures.py) and the macro, the calculation dialog opens, a new supply temperature is typed
// with real X input (xdotool) and the results shown change; a truncated block before it is refused with
// a line in the server's log, and the server goes on.
#include "XvfbSupport.h"
#include "../SampleCatalogs.h"

#include "catalogs/underfloor/UFRadCalcForm.h"

#include <QCoreApplication>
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

}  // namespace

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
    TDone Refused, Closed;
    bool Shown = false;
    int ResultsChanged = 0, CyanPixels = 0;
    const TXvfbRun Run = RunOnXvfb(
        QStringLiteral(ARD_SOURCE_DIR "/tests/server/HostSession.sh"),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")},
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
}
