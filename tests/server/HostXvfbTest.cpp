// The host's commands end to end on a virtual display: the server runs on the sample folder under the
// test's session bus, ard-host sends LoadCatDoc and the producer commands, and the dialogs are answered
// with real X input (xdotool), as a user at the host would.
#include "ServerTestSupport.h"
#include "XvfbSupport.h"
#include "catalogs/SampleCatalogs.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// What ard-host printed for the command that ended last: "ANSWER ..." and "DONE status".
struct TAnswer {
    QByteArray Text;
    int Status = -1;
};

TAnswer WaitAnswer(const TXvfbSession& S) {
    const qsizetype From = S.Output->size();
    TAnswer A;
    if (!S.WaitFor("DONE", 20000)) return A;
    const QByteArray Out = S.Output->mid(From);
    const qsizetype At = Out.indexOf("ANSWER ");
    if (At >= 0) A.Text = Out.mid(At + 7, Out.indexOf('\n', At) - At - 7);
    const qsizetype Done = Out.indexOf("DONE ");
    A.Status = Out.mid(Done + 5, Out.indexOf('\n', Done) - Done - 5).toInt();
    return A;
}

// All the lines ard-host printed for the command that ended next, joined by '\n'.
TAnswer WaitWholeAnswer(const TXvfbSession& S) {
    const qsizetype From = S.Output->size();
    TAnswer A;
    if (!S.WaitFor("DONE", 20000)) return A;
    const QByteArray Out = S.Output->mid(From);
    const qsizetype At = Out.indexOf("ANSWER "), Done = Out.indexOf("DONE ");
    if (At >= 0 && Done > At) A.Text = Out.mid(At + 7, Done - At - 8);
    A.Status = Out.mid(Done + 5, Out.indexOf('\n', Done) - Done - 5).toInt();
    return A;
}

// The focused dialog whose caption matches Caption, as the window manager would give it on a click.
bool FocusDialog(const TXvfbSession& S, const QString& Caption) {
    const QStringList Find{QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), Caption};
    bool Found = false;
    for (int Try = 0; Try < 60 && !Found; ++Try) {
        Found = S.Tool(QStringLiteral("xdotool"), Find);
        if (!Found) QThread::msleep(500);
    }
    if (!Found) return false;
    // Settled on the screen first: the dialog's first activation still changes it.
    QThread::msleep(600);
    const bool Focused = S.Tool(QStringLiteral("xdotool"), Find + QStringList{QStringLiteral("windowfocus"), QStringLiteral("--sync")});
    QThread::msleep(400);
    return Focused;
}

}  // namespace

TEST(HostXvfb, ProducerCommandsAnsweredWithRealInput) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    const QString Log = Dir.path() + QStringLiteral("/server.log");
    TAnswer Chosen, Cancelled, Viewed, Info;
    bool ViewShown = false, InfoShown = false;
    const TXvfbRun Run = RunOnXvfb(
        QStringLiteral(ARD_SOURCE_DIR "/tests/server/HostSession.sh"),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")},
        {{QStringLiteral("ARD_SERVER_EXE"), QStringLiteral(ARD_SERVER_EXE)},
         {QStringLiteral("ARD_HOST_EXE"), QStringLiteral(ARD_HOST_EXE)},
         {QStringLiteral("ARD_SAMPLE_DIR"), Sample},
         {QStringLiteral("ARD_SERVICE"), NextServiceName()},
         {QStringLiteral("ARD_SERVER_LOG"), Log}},
        [&](const TXvfbSession& S) {
            // The dialog of the producers, focused as the window manager would on a click.
            auto Dialog = [&](const QString& Caption) {
                const QStringList Find{QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), Caption};
                bool Found = false;
                for (int Try = 0; Try < 60 && !Found; ++Try) {
                    Found = S.Tool(QStringLiteral("xdotool"), Find);
                    if (!Found) QThread::msleep(500);
                }
                if (!Found) return false;
                // Settled on the screen first: the dialog's first activation still changes it.
                QThread::msleep(600);
                const bool Focused = S.Tool(QStringLiteral("xdotool"), Find + QStringList{QStringLiteral("windowfocus"), QStringLiteral("--sync")});
                QThread::msleep(400);
                return Focused;
            };
            auto Keys = [&](const QStringList& Args) { return S.Tool(QStringLiteral("xdotool"), Args); };
            // Nothing else here runs the demo's event loop: the line goes out at once.
            auto Send = [&](const QByteArray& Line) {
                S.Demo->write(Line);
                S.Demo->waitForBytesWritten(5000);
            };
            // The caption becomes "Katalog producentów" once the dialog is first active.
            const QString Producers = QStringLiteral("^Katalog");

            // SelectProd: a search typed in the list, then Enter.
            Send("run macro SelectProd CALORA\n");
            if (Dialog(Producers)) {
                Keys({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("TER")});
                Keys({QStringLiteral("key"), QStringLiteral("Return")});
            }
            Chosen = WaitAnswer(S);

            // Escape cancels: the symbol that came in.
            Send("run macro SelectProd RUREX\n");
            if (Dialog(Producers)) {
                Keys({QStringLiteral("key"), QStringLiteral("Escape")});
            }
            Cancelled = WaitAnswer(S);

            // ViewProd opens the dialog and closes.
            Send("run macro ViewProd VALTEC\n");
            if ((ViewShown = Dialog(Producers))) {
                TXwdImage Shot;
                if (Shot.Read(S.Shot())) Shot.SaveIfAsked();
                // "&Zamknij" by its accelerator (the close button takes no Escape).
                Keys({QStringLiteral("key"), QStringLiteral("alt+z")});
            }
            Viewed = WaitAnswer(S);

            // InfoProd: the producer's information window.
            Send("run macro InfoProd VALTEC\n");
            if ((InfoShown = Dialog(QStringLiteral("Informacja o producencie lub dystrybutorze")))) {
                Keys({QStringLiteral("key"), QStringLiteral("alt+z")});
            }
            Info = WaitAnswer(S);
        });
    if (Run.ToolsMissing) GTEST_SKIP() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    EXPECT_TRUE(Run.Output.contains("LOADED LoadOK"));
    EXPECT_EQ(Chosen.Status, 0);
    EXPECT_EQ(Chosen.Text, "TERMAX");
    EXPECT_EQ(Cancelled.Status, 0);
    EXPECT_EQ(Cancelled.Text, "RUREX");
    EXPECT_TRUE(ViewShown);
    EXPECT_EQ(Viewed.Status, 0);
    EXPECT_TRUE(InfoShown);
    EXPECT_EQ(Info.Status, 0);
}

// A second host's first LoadCatDoc while the first host's producers dialog is open: the catalogues under
// the dialog are not reloaded (the second host hears "LoadBusy" and may send it again later), and the
// first host's answer is its own choice alone.
TEST(HostXvfb, ALoadFromAnotherHostDuringADialogIsRefusedAndTheDialogAnswersAlone) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    QTemporaryDir Dir, OtherDir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    // Another folder whose producers come in the reverse order: the dialog's rows would show others.
    QProcess Gen;
    Gen.start(QStringLiteral("python3"), {QStringLiteral("-c"),
                                          QStringLiteral("import sys; sys.path.insert(0, sys.argv[1]); import make_sample_catalogs as m; "
                                                         "m.PRODUCERS.reverse(); m.make_catalogues(sys.argv[2])"),
                                          QStringLiteral(ARD_SOURCE_DIR "/tools"), OtherDir.path()});
    ASSERT_TRUE(Gen.waitForFinished(60000) && Gen.exitCode() == 0) << Gen.readAllStandardError().toStdString();
    const QString Log = Dir.path() + QStringLiteral("/server.log");
    TAnswer Refused, Chosen, LoadedLater;
    bool Shown = false;
    const TXvfbRun Run = RunOnXvfb(
        QStringLiteral(ARD_SOURCE_DIR "/tests/server/HostSession.sh"),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")},
        {{QStringLiteral("ARD_SERVER_EXE"), QStringLiteral(ARD_SERVER_EXE)},
         {QStringLiteral("ARD_HOST_EXE"), QStringLiteral(ARD_HOST_EXE)},
         {QStringLiteral("ARD_SAMPLE_DIR"), Sample},
         {QStringLiteral("ARD_SERVICE"), NextServiceName()},
         {QStringLiteral("ARD_SERVER_LOG"), Log},
         // The server keeps the producers index it read at start: no LoadCatDoc before the dialog.
         {QStringLiteral("ARD_FIRST_COMMAND"), QStringLiteral("request")}},
        [&](const TXvfbSession& S) {
            auto Send = [&](const QByteArray& Line) {
                S.Demo->write(Line);
                S.Demo->waitForBytesWritten(5000);
            };
            const QString Producers = QStringLiteral("^Katalog");
            const QByteArray Other = OtherDir.path().toLocal8Bit();
            Send("run macro SelectProd CALORA\n");
            if (!(Shown = FocusDialog(S, Producers))) return;
            // The second host, while the dialog is open.
            Send("run macro LoadCatDoc '' '' " + Other + "/\n");
            Refused = WaitWholeAnswer(S);
            // The first host's user takes the row the dialog opened on.
            if (FocusDialog(S, Producers)) S.Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
            Chosen = WaitWholeAnswer(S);
            // With the dialog closed the load goes ahead.
            Send("run macro LoadCatDoc '' '' " + Other + "/\n");
            LoadedLater = WaitWholeAnswer(S);
        });
    if (Run.ToolsMissing) GTEST_SKIP() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    ASSERT_TRUE(Shown);
    EXPECT_EQ(Refused.Status, 0);
    EXPECT_EQ(Refused.Text, "LoadBusy");
    EXPECT_EQ(Chosen.Status, 0);
    EXPECT_EQ(Chosen.Text, "CALORA");
    EXPECT_EQ(LoadedLater.Status, 0);
    EXPECT_EQ(LoadedLater.Text, "LoadOK");
}

// The radiator commands: SelectRad with a type filter answered with the arrow keys and Enter, Escape,
// ViewRad over two types (its screenshot is docs/radiators-dialog.png when ARD_XVFB_SCREENSHOT names a
// file) and InfoRad, each closing as a user closes it.
TEST(HostXvfb, RadiatorCommandsAnsweredWithRealInput) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    const QString Log = Dir.path() + QStringLiteral("/server.log");
    TAnswer Chosen, Cancelled, Viewed, Info;
    bool SelectShown = false, ViewShown = false, InfoShown = false;
    const TXvfbRun Run = RunOnXvfb(
        QStringLiteral(ARD_SOURCE_DIR "/tests/server/HostSession.sh"),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")},
        {{QStringLiteral("ARD_SERVER_EXE"), QStringLiteral(ARD_SERVER_EXE)},
         {QStringLiteral("ARD_HOST_EXE"), QStringLiteral(ARD_HOST_EXE)},
         {QStringLiteral("ARD_SAMPLE_DIR"), Sample},
         {QStringLiteral("ARD_SERVICE"), NextServiceName()},
         {QStringLiteral("ARD_SERVER_LOG"), Log}},
        [&](const TXvfbSession& S) {
            auto Keys = [&](const QStringList& Args) { return S.Tool(QStringLiteral("xdotool"), Args); };
            auto Send = [&](const QByteArray& Line) {
                S.Demo->write(Line);
                S.Demo->waitForBytesWritten(5000);
            };
            const QString Radiators = QStringLiteral("^Katalog");

            // Sectional radiators only (type 1): the dialog opens on CZ-AL-600; one row down is CZ-AL-900.
            Send("run macro SelectRad CZ-AL-600 '\\x01'\n");
            if ((SelectShown = FocusDialog(S, Radiators))) {
                Keys({QStringLiteral("key"), QStringLiteral("Down")});
                QThread::msleep(300);
                Keys({QStringLiteral("key"), QStringLiteral("Return")});
            }
            Chosen = WaitAnswer(S);

            // Escape answers the symbol that came in.
            Send("run macro SelectRad P22-600 ''\n");
            if (FocusDialog(S, Radiators)) Keys({QStringLiteral("key"), QStringLiteral("Escape")});
            Cancelled = WaitAnswer(S);

            // ViewRad over the panel types 2 and 3.
            Send("run macro ViewRad P22-600 '\\x02\\x03'\n");
            if ((ViewShown = FocusDialog(S, Radiators))) {
                TXwdImage Shot;
                if (Shot.Read(S.Shot())) Shot.SaveIfAsked();
                Keys({QStringLiteral("key"), QStringLiteral("alt+z")});
            }
            Viewed = WaitAnswer(S);

            // InfoRad: the radiator's information window.
            Send("run macro InfoRad P11-500\n");
            if ((InfoShown = FocusDialog(S, QStringLiteral("Informacja o grzejniku")))) {
                Keys({QStringLiteral("key"), QStringLiteral("alt+z")});
            }
            Info = WaitAnswer(S);
        });
    if (Run.ToolsMissing) GTEST_SKIP() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    EXPECT_TRUE(Run.Output.contains("LOADED LoadOK"));
    EXPECT_TRUE(SelectShown);
    EXPECT_EQ(Chosen.Status, 0);
    EXPECT_EQ(Chosen.Text, "CZ-AL-900");
    EXPECT_EQ(Cancelled.Status, 0);
    EXPECT_EQ(Cancelled.Text, "P22-600");
    EXPECT_TRUE(ViewShown);
    EXPECT_EQ(Viewed.Status, 0);
    EXPECT_NE(Viewed.Text, "NotAvailable");
    EXPECT_TRUE(InfoShown);
    EXPECT_EQ(Info.Status, 0);
    EXPECT_NE(Info.Text, "NotAvailable");
}
