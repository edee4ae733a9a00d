// The host's commands end to end on a virtual display: the server runs on the sample folder under the
// test's session bus, ard-host sends LoadCatDoc and the producer commands, and the dialogs are answered
// with real X input (xdotool), as a user at the host would.
#include "MetafileTestSupport.h"
#include "NestedCommands.h"
#include "ServerTestSupport.h"
#include "XvfbSupport.h"
#include "catalogs/SampleCatalogs.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Metafiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QtEndian>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <iostream>
#include <map>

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

// Bytes written as Name in Dir: the file's path.
QString PutFile(const QTemporaryDir& Dir, const QString& Name, const QByteArray& Bytes) {
    QFile F(Dir.filePath(Name));
    EXPECT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Bytes);
    return Dir.filePath(Name);
}

// A parameter block naming File, written as Name in Dir: eight bytes, then the file name and its NUL, as
// a counted block.
QString PutParams(const QTemporaryDir& Dir, const QString& Name, const QString& File) {
    const QByteArray Area = QByteArray(8, '\0') + File.toLocal8Bit() + '\0';
    QByteArray Block(2, '\0');
    qToLittleEndian(uint16_t(Area.size()), Block.data());
    return PutFile(Dir, Name, Block + Area);
}

// A DXF with layers First and Second in their colours (a negative one: the layer is off), a diagonal on
// each (First's rising, Second's falling), 100 x 100 units.
QByteArray TwoLayerDxf(const QByteArray& First, int FirstColour, const QByteArray& Second, int SecondColour) {
    return "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n2\n"
           "0\nLAYER\n2\n" + First + "\n70\n0\n62\n" + QByteArray::number(FirstColour) + "\n6\nCONTINUOUS\n"
           "0\nLAYER\n2\n" + Second + "\n70\n0\n62\n" + QByteArray::number(SecondColour) + "\n6\nCONTINUOUS\n"
           "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
           "0\nLINE\n8\n" + First + "\n10\n0\n20\n0\n11\n100\n21\n100\n"
           "0\nLINE\n8\n" + Second + "\n10\n0\n20\n100\n11\n100\n21\n0\n"
           "0\nENDSEC\n0\nEOF\n";
}

// The DWG sample the picture sessions load; empty where it or the DWG reader's helper is not installed.
QString SampleDwg() {
    const QString Sample = QDir::cleanPath(QStringLiteral(ARD_SOURCE_DIR "/../../shared/cad-samples/sample_2018.dwg"));
    const QString File = QFileInfo::exists(Sample) ? Sample : QStringLiteral("/work/shared/cad-samples/sample_2018.dwg");
    const bool Readable = QFileInfo::exists(File) &&
        QFileInfo::exists(QStringLiteral(ARD_SOURCE_DIR "/cad/dwg-helper/node_modules/@mlightcad/libredwg-web/package.json"));
    return Readable ? File : QString();
}

// A host session on a virtual display whose files are in Dir, the server's log written to Log.
TXvfbRun RunPictureSession(const QTemporaryDir& Dir, const QString& Log, const std::function<void(const TXvfbSession&)>& Script) {
    return RunOnXvfb(QStringLiteral(ARD_SOURCE_DIR "/tests/server/HostSession.sh"),
                     {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")},
                     {{QStringLiteral("ARD_SERVER_EXE"), QStringLiteral(ARD_SERVER_EXE)},
                      {QStringLiteral("ARD_HOST_EXE"), QStringLiteral(ARD_HOST_EXE)},
                      {QStringLiteral("ARD_SAMPLE_DIR"), Dir.path()},
                      {QStringLiteral("ARD_SERVICE"), NextServiceName()},
                      {QStringLiteral("ARD_SERVER_LOG"), Log},
                      {QStringLiteral("ARD_FIRST_COMMAND"), QStringLiteral("request")}},
                     Script);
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

// Every command sent while another command's dialog is open (every dialog a catalogue command opens,
// the other pairs by the same rule) answers at once: refused, the outer dialog untouched. The outer
// dialog then still takes real input and answers its own host. (A dialog opened inside the outer one's
// modal loop used to stay black, and neither host call returned.)
TEST(HostXvfbNesting, EveryCommandDuringADialogIsAnsweredAtOnceAndTheDialogGoesOn) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    const QString Log = Dir.path() + QStringLiteral("/server.log");
    struct TOuter {
        QByteArray Line;
        QString Caption;
        QString CloseKey;
        QByteArray Answer;  // the outer command's own answer, or nothing to check
    };
    // A selection closes on the row it opened on, answering the symbol sent.
    const QString Catalogue = QStringLiteral("^Katalog"), Choose = QStringLiteral("alt+w"), Close = QStringLiteral("alt+z");
    // A selection is answered with "&Wybierz" by its accelerator: late in a session of many dialogs the
    // list sometimes takes no Return or Escape under Xvfb until clicked (a focus matter of its own).
    const std::vector<TOuter> Outers = {
        {"macro SelectRad CZ-AL-600 ''", Catalogue, Choose, "CZ-AL-600"},
        {"macro ViewRad P22-600 ''", Catalogue, Close, {}},
        {"macro SelectDzt ZK-20 ''", Catalogue, Choose, "ZK-20"},
        {"macro ViewDzt ZK-20 ''", Catalogue, Close, {}},
        {"macro SelectPipe CU-R220 ''", Catalogue, Choose, "CU-R220"},
        {"macro ViewPipe CU-R220 ''", Catalogue, Close, {}},
        {"macro SelectProd CALORA ''", Catalogue, Choose, "CALORA"},
        {"macro ViewProd VALTEC ''", Catalogue, Close, {}},
        {"macro InfoRad P11-500", QStringLiteral("Informacja o grzejniku"), Close, {}},
        {"macro InfoDzt ZK-20", QStringLiteral("Informacja o armaturze"), Close, {}},
        {"macro InfoPipe STAL-OC", QStringLiteral("Informacja o rurach"), Close, {}},
        {"macro InfoProd VALTEC", QStringLiteral("Informacja o producencie lub dystrybutorze"), Close, {}},
    };
    const auto Inners = CommandsRefusedDuringADialog();
    struct TSeen {
        bool Shown = false;
        std::vector<TAnswer> Inner;
        TAnswer Closed, CloseEnabled;
    };
    std::vector<TSeen> Seen(Outers.size());
    const TXvfbRun Run = RunOnXvfb(
        QStringLiteral(ARD_SOURCE_DIR "/tests/server/HostSession.sh"),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")},
        {{QStringLiteral("ARD_SERVER_EXE"), QStringLiteral(ARD_SERVER_EXE)},
         {QStringLiteral("ARD_HOST_EXE"), QStringLiteral(ARD_HOST_EXE)},
         {QStringLiteral("ARD_SAMPLE_DIR"), Sample},
         {QStringLiteral("ARD_SERVICE"), NextServiceName()},
         {QStringLiteral("ARD_SERVER_LOG"), Log},
         // No LoadCatDoc: the catalogues the server started with serve, and LoadCatDoc stays refusable.
         {QStringLiteral("ARD_FIRST_COMMAND"), QStringLiteral("request")}},
        [&](const TXvfbSession& S) {
            auto Send = [&](const QByteArray& Line) {
                S.Demo->write(Line);
                S.Demo->waitForBytesWritten(5000);
            };
            for (size_t O = 0; O < Outers.size(); ++O) {
                const TOuter& Outer = Outers[O];
                TSeen& Got = Seen[O];
                Send("run " + Outer.Line + "\n");
                if (!(Got.Shown = FocusDialog(S, Outer.Caption))) return;
                for (const auto& [Line, Expected] : Inners) {
                    Send("run " + Line + "\n");
                    Got.Inner.push_back(WaitWholeAnswer(S));
                    // One that hangs stops the run: the rest would only wait behind it.
                    if (Got.Inner.back().Status != 0) return;
                }
                if (O + 1 == Outers.size()) {
                    Send("run macro CloseEnabled\n");
                    Got.CloseEnabled = WaitWholeAnswer(S);
                }
                if (FocusDialog(S, Outer.Caption)) S.Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), Outer.CloseKey});
                Got.Closed = WaitWholeAnswer(S);
                // The next dialog is looked for once this one's window is gone.
                for (int Try = 0; Try < 40; ++Try) {
                    if (!S.Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                          QStringLiteral("--name"), Outer.Caption}))
                        break;
                    QThread::msleep(250);
                }
            }
        });
    if (Run.ToolsMissing) GTEST_SKIP() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    for (size_t O = 0; O < Outers.size(); ++O) {
        SCOPED_TRACE(Outers[O].Line.toStdString());
        const TSeen& Got = Seen[O];
        ASSERT_TRUE(Got.Shown);
        ASSERT_EQ(Got.Inner.size(), Inners.size());
        for (size_t I = 0; I < Inners.size(); ++I) {
            EXPECT_EQ(Got.Inner[I].Status, 0) << Inners[I].first.toStdString();
            EXPECT_EQ(Got.Inner[I].Text, Inners[I].second) << Inners[I].first.toStdString();
        }
        EXPECT_EQ(Got.Closed.Status, 0);
        if (!Outers[O].Answer.isEmpty()) EXPECT_EQ(Got.Closed.Text, Outers[O].Answer);
    }
    EXPECT_EQ(Seen.back().CloseEnabled.Status, 0);
    QFile L(Log);
    ASSERT_TRUE(L.open(QIODevice::ReadOnly));
    const QByteArray Logged = L.readAll();
    EXPECT_TRUE(Logged.contains("SelectRad: a dialog is open, refused")) << Logged.toStdString();
    EXPECT_TRUE(Logged.contains("CalcUFRad: a dialog is open, refused")) << Logged.toStdString();
}

// The radiator commands: SelectRad with a type filter answered with the arrow keys and Enter, Escape,
// ViewRad over two types (its screenshot is docs/radiators-dialog.png when ARD_XVFB_SCREENSHOT names a
// file) and InfoRad, each closing as a user closes it.
TEST(HostXvfbCatalogs, RadiatorCommandsAnsweredWithRealInput) {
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

// The pipe commands: SelectPipe with the plastic type answered with the arrow keys and Enter, Escape,
// ViewPipe (its screenshot is docs/pipes-dialog.png when ARD_XVFB_SCREENSHOT names a file), InfoPipe of a
// pipe and of a symbol no pipe has (the message box), each closing as a user closes it.
TEST(HostXvfbCatalogs, PipeCommandsAnsweredWithRealInput) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    const QString Log = Dir.path() + QStringLiteral("/server.log");
    TAnswer Chosen, Cancelled, Viewed, Info, Missing;
    bool SelectShown = false, ViewShown = false, InfoShown = false, BoxShown = false;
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
            const QString Pipes = QStringLiteral("^Katalog rur");

            // Plastic pipes only (type 2): the dialog opens on PEX-AL-PEX; one row down is PEX-EVOH.
            Send("run macro SelectPipe PEX-AL-PEX '\\x02'\n");
            if ((SelectShown = FocusDialog(S, Pipes))) {
                Keys({QStringLiteral("key"), QStringLiteral("Down")});
                QThread::msleep(300);
                Keys({QStringLiteral("key"), QStringLiteral("Return")});
            }
            Chosen = WaitAnswer(S);

            // Escape answers the symbol that came in.
            Send("run macro SelectPipe CU-R220 ''\n");
            if (FocusDialog(S, Pipes)) Keys({QStringLiteral("key"), QStringLiteral("Escape")});
            Cancelled = WaitAnswer(S);

            Send("run macro ViewPipe CU-R220 ''\n");
            if ((ViewShown = FocusDialog(S, Pipes))) {
                TXwdImage Shot;
                if (Shot.Read(S.Shot())) Shot.SaveIfAsked();
                Keys({QStringLiteral("key"), QStringLiteral("alt+z")});
            }
            Viewed = WaitAnswer(S);

            Send("run macro InfoPipe STAL-OC\n");
            if ((InfoShown = FocusDialog(S, QStringLiteral("Informacja o rurach")))) {
                Keys({QStringLiteral("key"), QStringLiteral("alt+z")});
            }
            Info = WaitAnswer(S);

            // No pipe of that symbol: the message box, closed with Enter.
            Send("run macro InfoPipe RURA-X\n");
            if ((BoxShown = FocusDialog(S, QStringLiteral("Ardol C.O. - B")))) Keys({QStringLiteral("key"), QStringLiteral("Return")});
            Missing = WaitAnswer(S);
        });
    if (Run.ToolsMissing) GTEST_SKIP() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    EXPECT_TRUE(Run.Output.contains("LOADED LoadOK"));
    EXPECT_TRUE(SelectShown);
    EXPECT_EQ(Chosen.Status, 0);
    EXPECT_EQ(Chosen.Text, "PEX-EVOH");
    EXPECT_EQ(Cancelled.Status, 0);
    EXPECT_EQ(Cancelled.Text, "CU-R220");
    EXPECT_TRUE(ViewShown);
    EXPECT_EQ(Viewed.Status, 0);
    EXPECT_NE(Viewed.Text, "NotAvailable");
    EXPECT_TRUE(InfoShown);
    EXPECT_EQ(Info.Status, 0);
    EXPECT_NE(Info.Text, "NotAvailable");
    EXPECT_TRUE(BoxShown);
    EXPECT_EQ(Missing.Status, 0);
    EXPECT_NE(Missing.Text, "NotAvailable");
}

// The valve commands after LoadCatDoc: SelectDzt with a filter holding the host's 14 offers the
// thermostatic valves (type 117, read from "Global.dzt" where they are stored as 14) and answers the row
// chosen with the arrow keys and Enter; ViewDzt and InfoDzt, each closing as a user closes it.
TEST(HostXvfbCatalogs, ValveCommandsAnsweredWithRealInput) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    const QString Log = Dir.path() + QStringLiteral("/server.log");
    TAnswer Chosen, Cancelled, Viewed, Info, Missing;
    bool SelectShown = false, ViewShown = false, InfoShown = false, MissingShown = false;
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
            const QString Valves = QStringLiteral("^Katalog armatury");

            // Type 14 of the host: the thermostatic valves. The dialog opens on ZT-15-P; one row down is ZT-15-W.
            Send("run macro SelectDzt ZT-15-P '\\x0e'\n");
            if ((SelectShown = FocusDialog(S, Valves))) {
                Keys({QStringLiteral("key"), QStringLiteral("Down")});
                QThread::msleep(300);
                Keys({QStringLiteral("key"), QStringLiteral("Return")});
            }
            Chosen = WaitAnswer(S);

            // Escape answers the symbol that came in.
            Send("run macro SelectDzt ZK-20 ''\n");
            if (FocusDialog(S, Valves)) Keys({QStringLiteral("key"), QStringLiteral("Escape")});
            Cancelled = WaitAnswer(S);

            Send("run macro ViewDzt ZK-20 ''\n");
            if ((ViewShown = FocusDialog(S, Valves))) Keys({QStringLiteral("key"), QStringLiteral("alt+z")});
            Viewed = WaitAnswer(S);

            Send("run macro InfoDzt ZK-20\n");
            if ((InfoShown = FocusDialog(S, QStringLiteral("Informacja o armaturze")))) Keys({QStringLiteral("key"), QStringLiteral("alt+z")});
            Info = WaitAnswer(S);

            // A symbol no valve has: the message, answered with Enter.
            Send("run macro InfoDzt NIEMA\n");
            if ((MissingShown = FocusDialog(S, QStringLiteral(".")))) Keys({QStringLiteral("key"), QStringLiteral("Return")});
            Missing = WaitAnswer(S);
        });
    if (Run.ToolsMissing) GTEST_SKIP() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    EXPECT_TRUE(Run.Output.contains("LOADED LoadOK"));
    EXPECT_TRUE(SelectShown);
    EXPECT_EQ(Chosen.Status, 0);
    EXPECT_EQ(Chosen.Text, "ZT-15-W");
    EXPECT_EQ(Cancelled.Status, 0);
    EXPECT_EQ(Cancelled.Text, "ZK-20");
    EXPECT_TRUE(ViewShown);
    EXPECT_EQ(Viewed.Status, 0);
    EXPECT_NE(Viewed.Text, "NotAvailable");
    EXPECT_TRUE(InfoShown);
    EXPECT_EQ(Info.Status, 0);
    EXPECT_NE(Info.Text, "NotAvailable");
    EXPECT_TRUE(MissingShown);
    EXPECT_EQ(Missing.Status, 0);
}

// ViewDzt before the first LoadCatDoc shows "Armatura.dzt" and after it "Global.dzt": the only valve
// of type 3 (its Kv follows the flow) is in the first alone, so the view over type 3 opens on it (and
// "Charakterystyka", Alt+H, takes the user to the extended dialog with its row current), while after
// LoadCatDoc the same view has no row. SelectDzt before LoadCatDoc answers that valve.
TEST(HostXvfbCatalogs, ViewDztShowsArmaturaBeforeLoadCatDocAndGlobalAfterIt) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    const QString Log = Dir.path() + QStringLiteral("/server.log");
    TAnswer Chosen, ViewedBefore, Loaded, ViewedAfter;
    bool SelectShown = false, ViewShownBefore = false, SwitchedBefore = false, RowBefore = false, ViewShownAfter = false,
         RowAfter = true;
    const TXvfbRun Run = RunOnXvfb(
        QStringLiteral(ARD_SOURCE_DIR "/tests/server/HostSession.sh"),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")},
        {{QStringLiteral("ARD_SERVER_EXE"), QStringLiteral(ARD_SERVER_EXE)},
         {QStringLiteral("ARD_HOST_EXE"), QStringLiteral(ARD_HOST_EXE)},
         {QStringLiteral("ARD_SAMPLE_DIR"), Sample},
         {QStringLiteral("ARD_SERVICE"), NextServiceName()},
         {QStringLiteral("ARD_SERVER_LOG"), Log},
         // No LoadCatDoc before the first commands.
         {QStringLiteral("ARD_FIRST_COMMAND"), QStringLiteral("request")}},
        [&](const TXvfbSession& S) {
            auto Keys = [&](const QStringList& Args) { return S.Tool(QStringLiteral("xdotool"), Args); };
            auto Send = [&](const QByteArray& Line) {
                S.Demo->write(Line);
                S.Demo->waitForBytesWritten(5000);
            };
            const QString Valves = QStringLiteral("^Katalog armatury");
            // The extended dialog is larger than the simple one: a point left of and below the simple dialog
            // (the screen's black outside it) turns to its face. True once it shows, with Row telling whether
            // its list has a current row (in the highlight colour).
            auto ExtendedShown = [&](bool& Row) {
                for (int Try = 0; Try < 30; ++Try) {
                    QThread::msleep(500);
                    TXwdImage Shot;
                    if (!Shot.Read(S.Shot()) || Shot.Pixel(130, 620) == qRgb(0, 0, 0)) continue;
                    // A row drawn late (a busy machine) is waited for; an empty list stays white.
                    Row = false;
                    for (int Paint = 0; Paint < 20 && !Row; ++Paint) {
                        QThread::msleep(500);
                        int Count = 0;
                        if (Shot.Read(S.Shot())) Shot.Box(ScreenRgb(clHighlight), QRect(112, 125, 220, 420), &Count);
                        Row = Count > 20;
                    }
                    return true;
                }
                return false;
            };

            Send("run macro SelectDzt '' '\\x03'\n");
            if ((SelectShown = FocusDialog(S, Valves))) Keys({QStringLiteral("key"), QStringLiteral("Return")});
            Chosen = WaitAnswer(S);

            // "Charakterystyka" takes the view to the extended dialog with the valve's form; its "Zamknij"
            // (the dialog has the focus) ends the view.
            Send("run macro ViewDzt ZKV-Q-15 '\\x03'\n");
            if ((ViewShownBefore = FocusDialog(S, Valves))) {
                Keys({QStringLiteral("key"), QStringLiteral("alt+h")});
                SwitchedBefore = ExtendedShown(RowBefore);
                Keys({QStringLiteral("key"), QStringLiteral("alt+z")});
            }
            ViewedBefore = WaitAnswer(S);

            Send("run macro LoadCatDoc '' '' " + Sample.toLocal8Bit() + "/\n");
            Loaded = WaitWholeAnswer(S);

            // The view comes back as the user left it, extended, now over "Global.dzt": no row.
            Send("run macro ViewDzt ZKV-Q-15 '\\x03'\n");
            if ((ViewShownAfter = ExtendedShown(RowAfter))) Keys({QStringLiteral("key"), QStringLiteral("alt+z")});
            ViewedAfter = WaitAnswer(S);
        });
    if (Run.ToolsMissing) GTEST_SKIP() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    EXPECT_FALSE(Run.Output.contains("LOADED LoadOK"));
    EXPECT_TRUE(SelectShown);
    EXPECT_EQ(Chosen.Status, 0);
    EXPECT_EQ(Chosen.Text, "ZKV-Q-15");
    EXPECT_TRUE(ViewShownBefore);
    EXPECT_TRUE(SwitchedBefore);
    EXPECT_TRUE(RowBefore) << "the valve of \"Armatura.dzt\" in the view";
    EXPECT_EQ(ViewedBefore.Status, 0);
    EXPECT_EQ(Loaded.Status, 0);
    EXPECT_EQ(Loaded.Text, "LoadOK");
    EXPECT_TRUE(ViewShownAfter);
    EXPECT_FALSE(RowAfter) << "\"Global.dzt\" has no valve of type 3";
    EXPECT_EQ(ViewedAfter.Status, 0);
}

// VipImageLoadFromFile end to end: the host names a DXF and a DWG in its parameter block, the server
// reads each, asks its units (the user presses Enter on the preselected metres), opens the picture's
// properties (Enter: OK) and sends the rendered picture back with its record. The DXF's layer that is off leaves no pixel in the picture.
TEST(HostXvfbPictures, PicturesLoadedFromDxfAndDwgFilesComeBackRendered) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Out = Dir.filePath(QStringLiteral("out"));
    QDir().mkpath(Out);
    // Layers RED (on) and GREEN (off).
    const QString DxfFile = PutFile(Dir, QStringLiteral("plan.dxf"), TwoLayerDxf("RED", 1, "GREEN", -3));
    const QString DwgFile = SampleDwg();
    const bool WithDwg = !DwgFile.isEmpty();
    QByteArray Script =
        "raw 2 " + PutParams(Dir, QStringLiteral("dxf.par"), DxfFile).toLocal8Bit() + "\nmacro VipImageLoadFromFile 4711\n";
    if (WithDwg)
        Script += "raw 2 " + PutParams(Dir, QStringLiteral("dwg.par"), DwgFile).toLocal8Bit() + "\nmacro VipImageLoadFromFile 4711\n";
    const QString ScriptFile = PutFile(Dir, QStringLiteral("session.txt"), Script);
    const QString Log = Dir.filePath(QStringLiteral("server.log"));
    TAnswer Answer;
    int Dialogs = 0;
    const TXvfbRun Run = RunPictureSession(
        Dir, Log,
        [&](const TXvfbSession& S) {
            S.Demo->write("run --window 4711 --save " + Out.toLocal8Bit() + " script " + ScriptFile.toLocal8Bit() + "\n");
            S.Demo->waitForBytesWritten(5000);
            const QString Units = QStringLiteral("Jednostki rysunku");
            // After the units the loaded picture opens its properties ("Właściwości rysunku", found by an
            // ASCII pattern: xdotool matches names byte by byte); Enter takes them as they are.
            const QString Properties = QStringLiteral("ciwo.*ci rysunku");
            for (int I = 0; I < (WithDwg ? 2 : 1); ++I)
                for (const QString& Caption : {Units, Properties}) {
                    if (FocusDialog(S, Caption) &&
                        S.Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}))
                        ++Dialogs;
                    // Gone before the next one is looked for.
                    for (int Try = 0; Try < 40; ++Try) {
                        if (!S.Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                                QStringLiteral("--name"), Caption}))
                            break;
                        QThread::msleep(250);
                    }
                }
            Answer = WaitWholeAnswer(S);
        });
    if (Run.ToolsMissing) GTEST_SKIP() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    EXPECT_EQ(Dialogs, WithDwg ? 4 : 2);
    QFile ServerLog(Log);
    ServerLog.open(QIODevice::ReadOnly);
    EXPECT_EQ(Answer.Status, 0) << Answer.Text.toStdString() << "\n" << Run.Output.toStdString() << ServerLog.readAll().toStdString();
    EXPECT_EQ(Answer.Text.count("OK"), WithDwg ? 2 : 1) << Answer.Text.toStdString();
    // Each picture: the placeable metafile and the 338-byte record of the last block (code 4).
    QStringList Records = QDir(Out).entryList({QStringLiteral("*_-4.hdr")}, QDir::Files, QDir::Name);
    ASSERT_EQ(Records.size(), WithDwg ? 2 : 1) << QDir(Out).entryList().join(' ').toStdString();
    auto Read = [&](const QString& Name) {
        QFile F(QDir(Out).filePath(Name));
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
    };
    const QByteArray Rec = Read(Records[0]);
    ASSERT_EQ(Rec.size(), 338);
    EXPECT_EQ(QByteArray(Rec.constData() + 82).toStdString(), DxfFile.toStdString());
    EXPECT_EQ(uint8_t(Rec[76]), 2);  // metres
    const QByteArray Wmf = Read(QString(Records[0]).replace(QStringLiteral(".hdr"), QStringLiteral(".bin")));
    ASSERT_EQ(Wmf.left(4).toHex(), QByteArray("d7cdc69a"));
    InitializeGraphics();
    TMetafile M;
    M.LoadFromBytes(Wmf);
    QImage Image(200, 200, QImage::Format_RGB32);
    Image.fill(0xFFFFFFFF);
    TImageTarget Target(&Image);
    HDC Dc = CreateTargetDC(&Target);
    const TRect R(0, 0, 200, 200);
    PlayEnhMetaFile(Dc, M.Handle(), &R);
    DeleteDC(Dc);
    int Red = 0, Green = 0;
    for (int Y = 0; Y < 200; ++Y)
        for (int X = 0; X < 200; ++X) {
            const QRgb C = Image.pixel(X, Y) | 0xFF000000;
            Red += C == 0xFFFF0000;
            Green += C == 0xFF00FF00;
        }
    EXPECT_GT(Red, 100);
    EXPECT_EQ(Green, 0);
    if (WithDwg) {
        const QByteArray DwgRec = Read(Records[1]);
        ASSERT_EQ(DwgRec.size(), 338);
        EXPECT_EQ(QByteArray(DwgRec.constData() + 82).toStdString(), DwgFile.toStdString());
        EXPECT_EQ(Read(QString(Records[1]).replace(QStringLiteral(".hdr"), QStringLiteral(".bin"))).left(4).toHex(),
                  QByteArray("d7cdc69a"));
    } else {
        std::cout << "no DWG samples or DWG helper packages: the DWG picture is not checked\n";
    }
}

namespace {

// The rectangle of the visible window whose name matches Caption (its first match), from xdotool.
bool WindowRect(const TXvfbSession& S, const QString& Caption, QRect& R) {
    QProcess P;
    QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
    E.insert(QStringLiteral("DISPLAY"), S.Display);
    P.setProcessEnvironment(E);
    P.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), Caption,
                                        QStringLiteral("getwindowgeometry"), QStringLiteral("--shell")});
    if (!P.waitForFinished(10000) || P.exitCode() != 0) return false;
    int X = -1, Y = -1, W = 0, H = 0;
    for (const QByteArray& Line : P.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> KV = Line.split('=');
        if (KV.size() != 2) continue;
        const int V = KV[1].toInt();
        if (KV[0] == "X") X = V;
        else if (KV[0] == "Y") Y = V;
        else if (KV[0] == "WIDTH") W = V;
        else if (KV[0] == "HEIGHT") H = V;
    }
    R = QRect(X, Y, W, H);
    return X >= 0 && Y >= 0 && W > 0 && H > 0;
}

bool ClickAt(const TXvfbSession& S, const QPoint& At) {
    return S.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(At.x()),
                                              QString::number(At.y())}) &&
           S.Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
}

// Waits until no visible window matches Caption.
void WaitGone(const TXvfbSession& S, const QString& Caption) {
    for (int Try = 0; Try < 40; ++Try) {
        if (!S.Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), Caption}))
            return;
        QThread::msleep(250);
    }
}

// Pixels of a placeable metafile played into 300 x 300, by colour.
std::map<QRgb, int> Colours(const QByteArray& Wmf) {
    InitializeGraphics();
    const QImage Image = PlayedMetafile(Wmf);
    std::map<QRgb, int> N;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X) ++N[Image.pixel(X, Y) | 0xFF000000];
    return N;
}

}  // namespace

// VipImageEdit end to end: the host loads a DXF and a DWG as pictures (VipImageLoadFromFile), sends each
// picture's record back (block 9) and asks to edit it. In the server's properties dialog "Edytuj warstwy"
// is clicked, in the layer dialog the second layer (the DXF's "B", the DWG's "Tavolo 1") gets "N" in its
// visibility cell, "Ok" is clicked and the properties are confirmed with Enter, all with real X input.
// The pictures the host receives back have lost that layer's pixels and kept the others.
TEST(HostXvfbPictures, PicturesEditedByTheHostLoseALayerSwitchedOffInTheLayerDialog) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Out = Dir.filePath(QStringLiteral("out"));
    QDir().mkpath(Out);
    // Layers A (blue) and B (red).
    const QString DxfFile = PutFile(Dir, QStringLiteral("plan.dxf"), TwoLayerDxf("A", 5, "B", 1));
    const QString DwgFile = SampleDwg();
    const bool WithDwg = !DwgFile.isEmpty();
    auto Commands = [&](const QString& Par) {
        return "raw 2 " + Par.toLocal8Bit() + "\nmacro VipImageLoadFromFile 4711\nrecord\nmacro VipImageEdit 4711\n";
    };
    QByteArray Script = Commands(PutParams(Dir, QStringLiteral("dxf.par"), DxfFile));
    if (WithDwg) Script += Commands(PutParams(Dir, QStringLiteral("dwg.par"), DwgFile));
    const QString ScriptFile = PutFile(Dir, QStringLiteral("session.txt"), Script);
    const QString Log = Dir.filePath(QStringLiteral("server.log"));
    TAnswer Answer;
    QByteArray Steps;
    const TXvfbRun Run = RunPictureSession(
        Dir, Log,
        [&](const TXvfbSession& S) {
            S.Demo->write("run --window 4711 --save " + Out.toLocal8Bit() + " script " + ScriptFile.toLocal8Bit() + "\n");
            S.Demo->waitForBytesWritten(5000);
            auto Key = [&](const QString& K) {
                const bool Ok = S.Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), K});
                QThread::msleep(300);
                return Ok;
            };
            const QString Units = QStringLiteral("Jednostki rysunku"), Properties = QStringLiteral("ciwo.*ci rysunku"),
                          Layers = QStringLiteral("Warstwy rysunku");
            for (int I = 0; I < (WithDwg ? 2 : 1); ++I) {
                // The load: the units and the properties as they are.
                for (const QString& Caption : {Units, Properties}) {
                    Steps += FocusDialog(S, Caption) && Key(QStringLiteral("Return")) ? "+" : "-";
                    WaitGone(S, Caption);
                }
                // The edit: "Edytuj warstwy", fifth in the row of buttons at the foot of the dialog.
                QRect R;
                Steps += FocusDialog(S, Properties) && WindowRect(S, Properties, R) &&
                                 ClickAt(S, QPoint(R.x() + 334 + 45, R.bottom() - 34 + 5 + 12))
                             ? " edit"
                             : " no edit";
                // The layer dialog opens on the first row's name: one row down, three cells right to the
                // visibility, "N", and up a row, which takes the cell's value.
                if (FocusDialog(S, Layers)) {
                    Steps += " layers";
                    for (const QString& K : {QStringLiteral("Down"), QStringLiteral("Right"), QStringLiteral("Right"),
                                             QStringLiteral("Right")})
                        Key(K);
                    S.Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("80"),
                                                       QStringLiteral("N")});
                    Key(QStringLiteral("Up"));
                    TXwdImage Shot;
                    if (Shot.Read(S.Shot())) Shot.SaveIfAsked();
                    // "Ok" at the foot of the dialog.
                    Steps += WindowRect(S, Layers, R) && ClickAt(S, QPoint(R.x() + 484 + 43, R.bottom() - 68 + 6 + 12)) ? " ok" : " no ok";
                    WaitGone(S, Layers);
                }
                Steps += FocusDialog(S, Properties) && Key(QStringLiteral("Return")) ? " +\n" : " -\n";
                WaitGone(S, Properties);
            }
            Answer = WaitWholeAnswer(S);
        });
    if (Run.ToolsMissing) GTEST_SKIP() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    QFile ServerLog(Log);
    ServerLog.open(QIODevice::ReadOnly);
    EXPECT_EQ(Answer.Status, 0) << Steps.toStdString() << Answer.Text.toStdString() << "\n" << Run.Output.toStdString()
                                << ServerLog.readAll().toStdString();
    EXPECT_EQ(Answer.Text.count("OK"), WithDwg ? 4 : 2) << Steps.toStdString() << Answer.Text.toStdString();
    // The pictures in the order they came: loaded, edited (for each drawing).
    QStringList Records = QDir(Out).entryList({QStringLiteral("*_-4.hdr")}, QDir::Files);
    std::sort(Records.begin(), Records.end(), [](const QString& A, const QString& B) {
        return A.section(QLatin1Char('_'), 0, 0).toInt() < B.section(QLatin1Char('_'), 0, 0).toInt();
    });
    ASSERT_EQ(Records.size(), WithDwg ? 4 : 2) << Steps.toStdString();
    auto Read = [&](const QString& Name) {
        QFile F(QDir(Out).filePath(Name));
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
    };
    auto Picture = [&](int I) { return Colours(Read(QString(Records[I]).replace(QStringLiteral(".hdr"), QStringLiteral(".bin")))); };
    // The record's handle (offset 0) is the picture's: the edit answered for the loaded picture.
    for (int I = 0; I + 1 < Records.size(); I += 2) {
        const QByteArray Loaded = Read(Records[I]), Edited = Read(Records[I + 1]);
        ASSERT_EQ(Loaded.size(), 338);
        ASSERT_EQ(Edited.size(), 338);
        EXPECT_EQ(QByteArray(Edited.constData() + 82).toStdString(), QByteArray(Loaded.constData() + 82).toStdString());
    }
    const QRgb Blue = 0xFF0000FF, Red = 0xFFFF0000, Yellow = 0xFFFFFF00, Black = 0xFF000000;
    auto DxfBefore = Picture(0), DxfAfter = Picture(1);
    EXPECT_GT(DxfBefore[Red], 100);
    EXPECT_GT(DxfBefore[Blue], 100);
    EXPECT_EQ(DxfAfter[Red], 0) << Steps.toStdString();
    EXPECT_GT(DxfAfter[Blue], 100);
    if (!WithDwg) {
        std::cout << "no DWG samples or DWG helper packages: the DWG picture is not edited\n";
        return;
    }
    auto DwgBefore = Picture(2), DwgAfter = Picture(3);
    EXPECT_GT(DwgBefore[Yellow], 20);  // layer "Tavolo 1" (colour 2)
    EXPECT_GT(DwgBefore[Black], 5);    // layer "0"
    EXPECT_EQ(DwgAfter[Yellow], 0) << Steps.toStdString();
    EXPECT_GT(DwgAfter[Black], 5);
}
