// The host's commands end to end on a virtual display: the server runs on the sample folder under the
// test's session bus, ard-host sends LoadCatDoc and the producer commands, and the dialogs are answered
// with real X input (xdotool), as a user at the host would.
#include "TestSkips.h"
#include "HostXvfb.h"
#include "MetafileTestSupport.h"
#include "NestedCommands.h"
#include "ServerTestSupport.h"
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

#include <algorithm>
#include <iostream>
#include <map>

#include <gtest/gtest.h>
#include "TestPaths.h"

namespace {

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
    const QString Sample = QDir::cleanPath(SourcePath("/../../shared/cad-samples/sample_2018.dwg"));
    const QString File = QFileInfo::exists(Sample) ? Sample : QStringLiteral("/work/shared/cad-samples/sample_2018.dwg");
    const bool Readable = QFileInfo::exists(File) &&
        QFileInfo::exists(SourcePath("/cad/dwg-helper/node_modules/@mlightcad/libredwg-web/package.json"));
    return Readable ? File : QString();
}

// A host session on a virtual display whose files are in Dir, the server's log written to Log.
TXvfbRun RunPictureSession(const QTemporaryDir& Dir, const QString& Log, const std::function<void(const TXvfbSession&)>& Script) {
    return RunHostSession(Dir.path(), Log, NextServiceName(), {{QStringLiteral("ARD_FIRST_COMMAND"), QStringLiteral("request")}}, Script);
}

// A selection of the catalogue whose dialog's caption matches Caption: Choose answered with the row below
// the one it opened on (Down, Return), then Cancel with Escape, which answers the symbol sent.
struct TSelections {
    bool Shown = false;
    THostAnswer Chosen, Cancelled;
};

TSelections ChooseThenCancel(const TXvfbSession& S, const QString& Caption, const QByteArray& Choose, const QByteArray& Cancel) {
    TSelections R;
    SendHost(S, "run macro " + Choose);
    if ((R.Shown = FocusDialog(S, Caption))) PressKeys(S, {QStringLiteral("Down"), QStringLiteral("Return")});
    R.Chosen = WaitHostAnswer(S);
    SendHost(S, "run macro " + Cancel);
    if (FocusDialog(S, Caption)) PressKeys(S, {QStringLiteral("Escape")});
    R.Cancelled = WaitHostAnswer(S);
    return R;
}

}  // namespace

TEST(HostXvfb, ProducerCommandsAnsweredWithRealInput) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    const QString Log = Dir.path() + QStringLiteral("/server.log");
    THostAnswer Chosen, Cancelled, Viewed, Info;
    bool ViewShown = false, InfoShown = false;
    const TXvfbRun Run = RunHostSession(
        Sample, Log, NextServiceName(), {},
        [&](const TXvfbSession& S) {
            // The caption becomes "Katalog producentów" once the dialog is first active.
            const QString Producers = QStringLiteral("^Katalog");

            // SelectProd: a search typed in the list, then Enter.
            SendHost(S, "run macro SelectProd CALORA");
            if (FocusDialog(S, Producers)) {
                TypeText(S, QStringLiteral("TER"));
                PressKeys(S, {QStringLiteral("Return")});
            }
            Chosen = WaitHostAnswer(S);

            // Escape cancels: the symbol that came in.
            SendHost(S, "run macro SelectProd RUREX");
            if (FocusDialog(S, Producers)) {
                PressKeys(S, {QStringLiteral("Escape")});
            }
            Cancelled = WaitHostAnswer(S);

            // ViewProd opens the dialog and closes.
            SendHost(S, "run macro ViewProd VALTEC");
            if ((ViewShown = FocusDialog(S, Producers))) {
                TXwdImage Shot;
                if (Shot.Read(S.Shot())) Shot.SaveIfAsked();
                // "&Zamknij" by its accelerator (the close button takes no Escape).
                PressKeys(S, {QStringLiteral("alt+z")});
            }
            Viewed = WaitHostAnswer(S);

            // InfoProd: the producer's information window.
            SendHost(S, "run macro InfoProd VALTEC");
            if ((InfoShown = FocusDialog(S, QStringLiteral("Informacja o producencie lub dystrybutorze")))) {
                PressKeys(S, {QStringLiteral("alt+z")});
            }
            Info = WaitHostAnswer(S);
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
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
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QTemporaryDir Dir, OtherDir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    // Another folder whose producers come in the reverse order: the dialog's rows would show others.
    QProcess Gen;
    Gen.start(Python3(), {QStringLiteral("-c"),
                                          QStringLiteral("import sys; sys.path.insert(0, sys.argv[1]); import make_sample_catalogs as m; "
                                                         "m.PRODUCERS.reverse(); m.make_catalogues(sys.argv[2])"),
                                          SourcePath("/tools"), OtherDir.path()});
    ASSERT_TRUE(Gen.waitForFinished(60000) && Gen.exitCode() == 0) << Gen.readAllStandardError().toStdString();
    const QString Log = Dir.path() + QStringLiteral("/server.log");
    THostAnswer Refused, Chosen, LoadedLater;
    bool Shown = false;
    const TXvfbRun Run = RunHostSession(
        // The server keeps the producers index it read at start: no LoadCatDoc before the dialog.
        Sample, Log, NextServiceName(), {{QStringLiteral("ARD_FIRST_COMMAND"), QStringLiteral("request")}},
        [&](const TXvfbSession& S) {
            const QString Producers = QStringLiteral("^Katalog");
            const QByteArray Other = OtherDir.path().toLocal8Bit();
            SendHost(S, "run macro SelectProd CALORA");
            if (!(Shown = FocusDialog(S, Producers))) return;
            // The second host, while the dialog is open.
            SendHost(S, "run macro LoadCatDoc '' '' " + Other + "/");
            Refused = WaitHostAnswer(S);
            // The first host's user takes the row the dialog opened on.
            if (FocusDialog(S, Producers)) PressKeys(S, {QStringLiteral("Return")});
            Chosen = WaitHostAnswer(S);
            // With the dialog closed the load goes ahead.
            SendHost(S, "run macro LoadCatDoc '' '' " + Other + "/");
            LoadedLater = WaitHostAnswer(S);
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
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

namespace {
struct TNestOuter {
    QByteArray Line;
    QString Caption;
    QString CloseKey;
    QByteArray Answer;  // the outer command's own answer, or nothing to check
};

// The outer command, as GoogleTest lists its case.
void PrintTo(const TNestOuter& O, std::ostream* Out) { *Out << O.Line.toStdString(); }

// A selection closes on the row it opened on (Return) or cancelled (Escape), answering the symbol sent.
const QString NestCatalogue = QStringLiteral("^Katalog"), NestChoose = QStringLiteral("Return"),
              NestCancel = QStringLiteral("Escape"), NestClose = QStringLiteral("alt+z");

// Every command sent while another command's dialog is open (every dialog a catalogue command opens,
// the other pairs by the same rule) answers at once: refused, the outer dialog untouched. The outer
// dialog then still takes real input and answers its own host. (A dialog opened inside the outer one's
// modal loop used to stay black, and neither host call returned.)
void CheckNesting(const std::vector<TNestOuter>& Outers) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    const QString Log = Dir.path() + QStringLiteral("/server.log");
    const auto Inners = CommandsRefusedDuringADialog();
    struct TSeen {
        bool Shown = false;
        std::vector<THostAnswer> Inner;
        THostAnswer Closed, CloseEnabled;
    };
    std::vector<TSeen> Seen(Outers.size());
    const TXvfbRun Run = RunHostSession(
        // No LoadCatDoc: the catalogues the server started with serve, and LoadCatDoc stays refusable.
        Sample, Log, NextServiceName(), {{QStringLiteral("ARD_FIRST_COMMAND"), QStringLiteral("request")}},
        [&](const TXvfbSession& S) {
            for (size_t O = 0; O < Outers.size(); ++O) {
                const TNestOuter& Outer = Outers[O];
                TSeen& Got = Seen[O];
                SendHost(S, "run " + Outer.Line);
                if (!(Got.Shown = FocusDialog(S, Outer.Caption))) return;
                for (const auto& [Line, Expected] : Inners) {
                    SendHost(S, "run " + Line);
                    Got.Inner.push_back(WaitHostAnswer(S));
                    // One that hangs stops the run: the rest would only wait behind it.
                    if (Got.Inner.back().Status != RefusedStatus(Expected)) return;
                }
                if (O + 1 == Outers.size()) {
                    SendHost(S, "run macro CloseEnabled");
                    Got.CloseEnabled = WaitHostAnswer(S);
                }
                if (FocusDialog(S, Outer.Caption)) PressKeys(S, {Outer.CloseKey});
                Got.Closed = WaitHostAnswer(S);
                // The next dialog is looked for once this one's window is gone.
                WaitGone(S, Outer.Caption);
            }
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    for (size_t O = 0; O < Outers.size(); ++O) {
        SCOPED_TRACE(Outers[O].Line.toStdString());
        const TSeen& Got = Seen[O];
        ASSERT_TRUE(Got.Shown);
        ASSERT_EQ(Got.Inner.size(), Inners.size());
        for (size_t I = 0; I < Inners.size(); ++I) {
            EXPECT_EQ(Got.Inner[I].Status, RefusedStatus(Inners[I].second)) << Inners[I].first.toStdString();
            EXPECT_EQ(Got.Inner[I].Text, Inners[I].second) << Inners[I].first.toStdString();
        }
        EXPECT_EQ(Got.Closed.Status, 0);
        if (!Outers[O].Answer.isEmpty()) { EXPECT_EQ(Got.Closed.Text, Outers[O].Answer); }
    }
    EXPECT_EQ(Seen.back().CloseEnabled.Status, 0);
    QFile L(Log);
    ASSERT_TRUE(L.open(QIODevice::ReadOnly));
    const QByteArray Logged = L.readAll();
    EXPECT_TRUE(Logged.contains("SelectRad: a dialog is open, refused")) << Logged.toStdString();
    EXPECT_TRUE(Logged.contains("CalcUFRad: a dialog is open, refused")) << Logged.toStdString();
}
}  // namespace

// The catalogue commands' dialogs two to a session, a CTest entry each (TEST_EACH): a session starts the
// server and, while each dialog is open, sends every other command, one ard-host each (under the
// sanitizers each takes about as long as a program takes to start); the second dialog opens on a server
// that has refused them all during the first.
class HostXvfbNesting : public ::testing::TestWithParam<std::vector<TNestOuter>> {};

TEST_P(HostXvfbNesting, EveryCommandDuringTheDialogsIsAnsweredAtOnceAndTheDialogGoesOn) { CheckNesting(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Dialogs, HostXvfbNesting,
    ::testing::Values(
        std::vector<TNestOuter>{{"macro SelectRad CZ-AL-600 ''", NestCatalogue, NestChoose, "CZ-AL-600"},
                                {"macro ViewRad P22-600 ''", NestCatalogue, NestClose, {}}},
        std::vector<TNestOuter>{{"macro SelectDzt ZK-20 ''", NestCatalogue, NestCancel, "ZK-20"},
                                {"macro ViewDzt ZK-20 ''", NestCatalogue, NestClose, {}}},
        std::vector<TNestOuter>{{"macro SelectPipe CU-R220 ''", NestCatalogue, NestChoose, "CU-R220"},
                                {"macro ViewPipe CU-R220 ''", NestCatalogue, NestClose, {}}},
        std::vector<TNestOuter>{{"macro SelectProd CALORA ''", NestCatalogue, NestCancel, "CALORA"},
                                {"macro ViewProd VALTEC ''", NestCatalogue, NestClose, {}}},
        std::vector<TNestOuter>{{"macro InfoRad P11-500", QStringLiteral("Informacja o grzejniku"), NestClose, {}},
                                {"macro InfoDzt ZK-20", QStringLiteral("Informacja o armaturze"), NestClose, {}}},
        std::vector<TNestOuter>{{"macro InfoPipe STAL-OC", QStringLiteral("Informacja o rurach"), NestClose, {}},
                                {"macro InfoProd VALTEC", QStringLiteral("Informacja o producencie lub dystrybutorze"), NestClose, {}}}),
    // The commands' names: "SelectRadViewRad".
    [](const ::testing::TestParamInfo<std::vector<TNestOuter>>& P) {
        std::string Name;
        for (const TNestOuter& O : P.param) Name += O.Line.split(' ').value(1).toStdString();
        return Name;
    });

// The radiator commands: SelectRad with a type filter answered with the arrow keys and Enter, Escape,
// ViewRad over two types (its screenshot is docs/radiators-dialog.png when ARD_XVFB_SCREENSHOT names a
// file) and InfoRad, each closing as a user closes it.
TEST(HostXvfbCatalogs, RadiatorCommandsAnsweredWithRealInput) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    const QString Log = Dir.path() + QStringLiteral("/server.log");
    TSelections Selections;
    THostAnswer Viewed, Info;
    bool ViewShown = false, InfoShown = false;
    const TXvfbRun Run = RunHostSession(
        Sample, Log, NextServiceName(), {},
        [&](const TXvfbSession& S) {
            const QString Radiators = QStringLiteral("^Katalog");

            // Sectional radiators only (type 1): the dialog opens on CZ-AL-600; one row down is CZ-AL-900.
            // Escape then answers the symbol that came in.
            Selections = ChooseThenCancel(S, Radiators, "SelectRad CZ-AL-600 '\\x01'", "SelectRad P22-600 ''");

            // ViewRad over the panel types 2 and 3.
            SendHost(S, "run macro ViewRad P22-600 '\\x02\\x03'");
            if ((ViewShown = FocusDialog(S, Radiators))) {
                TXwdImage Shot;
                if (Shot.Read(S.Shot())) Shot.SaveIfAsked();
                PressKeys(S, {QStringLiteral("alt+z")});
            }
            Viewed = WaitHostAnswer(S);

            // InfoRad: the radiator's information window.
            SendHost(S, "run macro InfoRad P11-500");
            if ((InfoShown = FocusDialog(S, QStringLiteral("Informacja o grzejniku")))) {
                PressKeys(S, {QStringLiteral("alt+z")});
            }
            Info = WaitHostAnswer(S);
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    EXPECT_TRUE(Run.Output.contains("LOADED LoadOK"));
    EXPECT_TRUE(Selections.Shown);
    EXPECT_EQ(Selections.Chosen.Status, 0);
    EXPECT_EQ(Selections.Chosen.Text, "CZ-AL-900");
    EXPECT_EQ(Selections.Cancelled.Status, 0);
    EXPECT_EQ(Selections.Cancelled.Text, "P22-600");
    EXPECT_TRUE(ViewShown);
    EXPECT_EQ(Viewed.Status, 0);
    EXPECT_NE(Viewed.Text, "NotAvailable");
    EXPECT_TRUE(InfoShown);
    EXPECT_EQ(Info.Status, 0);
    EXPECT_NE(Info.Text, "NotAvailable");
}

// The radiator size table ("Wielkości") draws the columns of the radiator shown: the element count for a
// sectional radiator, the length for a panel one, also after the other kind was shown. ViewRad of a
// sectional radiator, SelectRad of a panel one, InfoRad of another panel one and ViewRad of the sectional
// one again, each page reached by a click on its tab: the table's header is drawn as the first time, and
// differs from the panel radiator's. (Hiding a column for one kind used to take it away for good.)
TEST(HostXvfbCatalogs, TheRadiatorSizeTableDrawsTheColumnsOfEachKindShown) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    const QString Log = Dir.path() + QStringLiteral("/server.log");
    struct TShown {
        QByteArray Line;
        QString Close;
        bool Sizes = false;  // the size page is looked at
        bool Shown = false;
        bool Gone = false;  // before the next step looks for a dialog of the same caption
        THostAnswer Closed;
        TXwdImage Shot;
        QRect Header;  // the header of the size table on the screen
    };
    auto Step = [](const char* Line, const char* Close, bool Sizes) {
        TShown S;
        S.Line = Line;
        S.Close = QString::fromLatin1(Close);
        S.Sizes = Sizes;
        return S;
    };
    std::vector<TShown> Steps = {Step("macro ViewRad CZ-AL-600 '\\x01'", "alt+z", true), Step("macro SelectRad P22-600 ''", "Escape", true),
                                 Step("macro InfoRad P11-500", "alt+z", false), Step("macro ViewRad CZ-AL-600 '\\x01'", "alt+z", true)};
    const TXvfbRun Run = RunHostSession(Sample, Log, NextServiceName(), {}, [&](const TXvfbSession& S) {
        for (TShown& Step : Steps) {
            SendHost(S, "run " + Step.Line);
            const QString Caption = Step.Sizes ? QStringLiteral("^Katalog") : QStringLiteral("Informacja o grzejniku");
            if (!(Step.Shown = FocusDialog(S, Caption))) return;
            QRect Window;
            if (Step.Sizes && WindowRect(S, Caption, Window)) {
                // "Wielkości", the second tab under the item's pages.
                ClickAt(S, Window.topLeft() + QPoint(356, 520));
                // The table's header: its titles in the header colour on the page.
                Step.Shot = SettledShot(S, [&](const TXwdImage& Now) {
                    int Count = 0;
                    Step.Header = Now.Box(ScreenRgb(clGreen), QRect(Window.left() + 230, Window.top() + 120, 560, 400), &Count);
                    return Count > 20;
                });
                Step.Shot.SaveIfAsked();
            }
            PressKeys(S, {Step.Close});
            Step.Closed = WaitHostAnswer(S);
            if (!(Step.Gone = WaitGone(S, Caption))) return;
        }
    });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    for (const TShown& Step : Steps) {
        SCOPED_TRACE(Step.Line.toStdString());
        ASSERT_TRUE(Step.Shown);
        EXPECT_EQ(Step.Closed.Status, 0);
        ASSERT_TRUE(Step.Gone);
        if (Step.Sizes) { ASSERT_TRUE(Step.Header.isValid()); }
    }
    const TShown &First = Steps[0], &Panel = Steps[1], &Again = Steps[3];
    // The sectional radiator's header, column by column, as it was drawn first.
    EXPECT_EQ(Again.Header, First.Header);
    const QRect Strip(First.Header.left() - 40, First.Header.top() - 4, First.Header.width() + 200, First.Header.height() + 8);
    EXPECT_EQ(DifferingPixels(First.Shot, Again.Shot, Strip), 0);
    // The panel radiator's header has the length instead of the element count.
    EXPECT_GT(DifferingPixels(First.Shot, Panel.Shot, Strip), 20);
}

// The pipe commands: SelectPipe with the plastic type answered with the arrow keys and Enter, Escape,
// ViewPipe (its screenshot is docs/pipes-dialog.png when ARD_XVFB_SCREENSHOT names a file), InfoPipe of a
// pipe and of a symbol no pipe has (the message box), each closing as a user closes it.
TEST(HostXvfbCatalogs, PipeCommandsAnsweredWithRealInput) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    const QString Log = Dir.path() + QStringLiteral("/server.log");
    TSelections Selections;
    THostAnswer Viewed, Info, Missing;
    bool ViewShown = false, InfoShown = false, BoxShown = false;
    const TXvfbRun Run = RunHostSession(
        Sample, Log, NextServiceName(), {},
        [&](const TXvfbSession& S) {
            const QString Pipes = QStringLiteral("^Katalog rur");

            // Plastic pipes only (type 2): the dialog opens on PEX-AL-PEX; one row down is PEX-EVOH.
            // Escape then answers the symbol that came in.
            Selections = ChooseThenCancel(S, Pipes, "SelectPipe PEX-AL-PEX '\\x02'", "SelectPipe CU-R220 ''");

            SendHost(S, "run macro ViewPipe CU-R220 ''");
            if ((ViewShown = FocusDialog(S, Pipes))) {
                TXwdImage Shot;
                if (Shot.Read(S.Shot())) Shot.SaveIfAsked();
                PressKeys(S, {QStringLiteral("alt+z")});
            }
            Viewed = WaitHostAnswer(S);

            SendHost(S, "run macro InfoPipe STAL-OC");
            if ((InfoShown = FocusDialog(S, QStringLiteral("Informacja o rurach")))) {
                PressKeys(S, {QStringLiteral("alt+z")});
            }
            Info = WaitHostAnswer(S);

            // No pipe of that symbol: the message box, closed with Enter.
            SendHost(S, "run macro InfoPipe RURA-X");
            if ((BoxShown = FocusDialog(S, QStringLiteral("Ardol C.O. - B")))) PressKeys(S, {QStringLiteral("Return")});
            Missing = WaitHostAnswer(S);
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    EXPECT_TRUE(Run.Output.contains("LOADED LoadOK"));
    EXPECT_TRUE(Selections.Shown);
    EXPECT_EQ(Selections.Chosen.Status, 0);
    EXPECT_EQ(Selections.Chosen.Text, "PEX-EVOH");
    EXPECT_EQ(Selections.Cancelled.Status, 0);
    EXPECT_EQ(Selections.Cancelled.Text, "CU-R220");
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
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    const QString Log = Dir.path() + QStringLiteral("/server.log");
    TSelections Selections;
    THostAnswer Viewed, Info, Missing;
    bool ViewShown = false, InfoShown = false, MissingShown = false;
    const TXvfbRun Run = RunHostSession(
        Sample, Log, NextServiceName(), {},
        [&](const TXvfbSession& S) {
            const QString Valves = QStringLiteral("^Katalog armatury");

            // Type 14 of the host: the thermostatic valves. The dialog opens on ZT-15-P; one row down is ZT-15-W.
            // Escape then answers the symbol that came in.
            Selections = ChooseThenCancel(S, Valves, "SelectDzt ZT-15-P '\\x0e'", "SelectDzt ZK-20 ''");

            SendHost(S, "run macro ViewDzt ZK-20 ''");
            if ((ViewShown = FocusDialog(S, Valves))) PressKeys(S, {QStringLiteral("alt+z")});
            Viewed = WaitHostAnswer(S);

            SendHost(S, "run macro InfoDzt ZK-20");
            if ((InfoShown = FocusDialog(S, QStringLiteral("Informacja o armaturze")))) PressKeys(S, {QStringLiteral("alt+z")});
            Info = WaitHostAnswer(S);

            // A symbol no valve has: the message, answered with Enter.
            SendHost(S, "run macro InfoDzt NIEMA");
            if ((MissingShown = FocusDialog(S, QStringLiteral(".")))) PressKeys(S, {QStringLiteral("Return")});
            Missing = WaitHostAnswer(S);
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    EXPECT_TRUE(Run.Output.contains("LOADED LoadOK"));
    EXPECT_TRUE(Selections.Shown);
    EXPECT_EQ(Selections.Chosen.Status, 0);
    EXPECT_EQ(Selections.Chosen.Text, "ZT-15-W");
    EXPECT_EQ(Selections.Cancelled.Status, 0);
    EXPECT_EQ(Selections.Cancelled.Text, "ZK-20");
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
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    const QString Log = Dir.path() + QStringLiteral("/server.log");
    THostAnswer Chosen, ViewedBefore, Loaded, ViewedAfter;
    bool SelectShown = false, ViewShownBefore = false, SwitchedBefore = false, RowBefore = false, ViewShownAfter = false,
         RowAfter = true;
    const TXvfbRun Run = RunHostSession(
        // No LoadCatDoc before the first commands.
        Sample, Log, NextServiceName(), {{QStringLiteral("ARD_FIRST_COMMAND"), QStringLiteral("request")}},
        [&](const TXvfbSession& S) {
            const QString Valves = QStringLiteral("^Katalog armatury");
            // The extended dialog is larger than the simple one: a point left of and below the simple dialog
            // (the screen's black outside it) turns to its face. True once it shows, with Row telling whether
            // its list has a current row (in the highlight colour). Both bounds are stretched for a loaded
            // machine, except the watch of a list that must stay without a row (RowWanted false).
            auto ExtendedShown = [&](bool& Row, bool RowWanted) {
                TXwdImage Shot;
                if (!Shot.Read(ShotWhen(S, [](const TXwdImage& I) { return I.Pixel(130, 620) != qRgb(0, 0, 0); })) ||
                    Shot.Pixel(130, 620) == qRgb(0, 0, 0))
                    return false;
                // A row drawn late (a busy machine) is waited for; an empty list stays white.
                Row = PollUntil([&] {
                    int Count = 0;
                    if (Shot.Read(S.Shot())) Shot.Box(ScreenRgb(clHighlight), QRect(112, 125, 220, 420), &Count);
                    return Count > 20;
                }, RowWanted ? 10000 * XvfbWaitScale() : 10000);
                return true;
            };

            SendHost(S, "run macro SelectDzt '' '\\x03'");
            if ((SelectShown = FocusDialog(S, Valves))) PressKeys(S, {QStringLiteral("Return")});
            Chosen = WaitHostAnswer(S);

            // "Charakterystyka" takes the view to the extended dialog with the valve's form; its "Zamknij"
            // (the dialog has the focus) ends the view.
            SendHost(S, "run macro ViewDzt ZKV-Q-15 '\\x03'");
            if ((ViewShownBefore = FocusDialog(S, Valves))) {
                PressKeys(S, {QStringLiteral("alt+h")});
                SwitchedBefore = ExtendedShown(RowBefore, true);
                PressKeys(S, {QStringLiteral("alt+z")});
            }
            ViewedBefore = WaitHostAnswer(S);

            SendHost(S, "run macro LoadCatDoc '' '' " + Sample.toLocal8Bit() + "/");
            Loaded = WaitHostAnswer(S);

            // The view comes back as the user left it, extended, now over "Global.dzt": no row.
            SendHost(S, "run macro ViewDzt ZKV-Q-15 '\\x03'");
            if ((ViewShownAfter = ExtendedShown(RowAfter, false))) PressKeys(S, {QStringLiteral("alt+z")});
            ViewedAfter = WaitHostAnswer(S);
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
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
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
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
    THostAnswer Answer;
    int Dialogs = 0;
    const TXvfbRun Run = RunPictureSession(
        Dir, Log,
        [&](const TXvfbSession& S) {
            SendHost(S, "run --window 4711 --save " + Out.toLocal8Bit() + " script " + ScriptFile.toLocal8Bit());
            const QString Units = QStringLiteral("Jednostki rysunku");
            // After the units the loaded picture opens its properties ("Właściwości rysunku", found by an
            // ASCII pattern: xdotool matches names byte by byte); Enter takes them as they are.
            const QString Properties = QStringLiteral("ciwo.*ci rysunku");
            for (int I = 0; I < (WithDwg ? 2 : 1); ++I)
                for (const QString& Caption : {Units, Properties}) {
                    if (FocusDialog(S, Caption) && PressKeys(S, {QStringLiteral("Return")})) ++Dialogs;
                    // Gone before the next one is looked for.
                    WaitGone(S, Caption);
                }
            Answer = WaitHostAnswer(S);
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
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
        TestMissingPart("no ../shared/cad-samples folder or DWG helper packages: the DWG picture is not checked");
    }
}

// The picture's properties after VipImageLoadFromFile, and from them "Skaluj rysunek ..." (second in the
// row at the foot) clicked: the scaling dialog shows painted over them, not black. With
// ARD_XVFB_SCREENSHOT=file.png the properties dialog is kept (docs/picture-properties.png).
TEST(HostXvfbPictures, TheScalingDialogOfALoadedPicturesPropertiesShowsPainted) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString DxfFile = PutFile(Dir, QStringLiteral("plan.dxf"), TwoLayerDxf("RED", 1, "GREEN", 3));
    const QString ScriptFile = PutFile(Dir, QStringLiteral("session.txt"),
        "raw 2 " + PutParams(Dir, QStringLiteral("dxf.par"), DxfFile).toLocal8Bit() + "\nmacro VipImageLoadFromFile 4711\n");
    QRect Props, Scale;
    TXwdImage Shown;
    THostAnswer Answer;
    QByteArray Steps;
    const TXvfbRun Run = RunPictureSession(Dir, Dir.filePath(QStringLiteral("server.log")), [&](const TXvfbSession& S) {
        SendHost(S, "run --window 4711 script " + ScriptFile.toLocal8Bit());
        const QString Units = QStringLiteral("Jednostki rysunku"), Properties = QStringLiteral("ciwo.*ci rysunku"),
                      Scaling = QStringLiteral("Skalowanie rysunku");
        Steps += FocusDialog(S, Units) && PressKeys(S, {QStringLiteral("Return")}) ? "units" : "no units";
        WaitGone(S, Units);
        // The properties focused and on the screen where they stay (a window just mapped may not yet be).
        if (!FocusDialog(S, Properties)) return void(Steps += " no properties");
        if (!PollUntil([&] { return WindowRect(S, Properties, Props); }, 10000 * XvfbWaitScale())) return void(Steps += " no properties' place");
        Steps += " properties";
        const TXwdImage Under = SettledShot(S, [&](const TXwdImage& I) {
            const TPaintCount P = CountPaint(I, Props, ScreenRgb(clBtnFace));
            return P.Background > 0 && P.Black * 10 < P.All;
        });
        Under.SaveIfAsked(Props);
        ClickAt(S, QPoint(Props.x() + 75 + 55, Props.bottom() - 34 + 5 + 12));
        if (WaitWindow(S, Scaling) && PollUntil([&] { return WindowRect(S, Scaling, Scale); }, 10000 * XvfbWaitScale()))
            // It opens over the properties, as grey as they are: a row's worth of changed pixels shows it.
            Shown = SettledShot(S, [&](const TXwdImage& I) { return DifferingPixels(Under, I, Scale) > Scale.width(); },
                                10000 * XvfbWaitScale());
        // "Anuluj" of the scaling dialog (at the foot, 163 pixels from the right), then "OK" of the
        // properties clicked (Enter would press the scaling button again, which has the focus now).
        Steps += FocusDialog(S, Scaling) && ClickAt(S, QPoint(Scale.right() - 126, Scale.bottom() - 34 + 5 + 12)) ? " cancel" : " no cancel";
        Steps += WaitGone(S, Scaling) ? " gone" : " not gone";
        Steps += FocusDialog(S, Properties) && ClickAt(S, QPoint(Props.x() + 528, Props.bottom() - 34 + 5 + 12)) ? " ok" : " no ok";
        Answer = WaitHostAnswer(S);
    });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    ASSERT_FALSE(Scale.isEmpty()) << Steps.toStdString() << "\n" << Run.Output.toStdString();
    const TPaintCount P = CountPaint(Shown, Scale, ScreenRgb(clBtnFace));
    EXPECT_TRUE(P.Painted(50)) << P;
    EXPECT_EQ(Answer.Status, 0) << Steps.toStdString() << "\n" << Run.Output.toStdString();
}

namespace {

// Pixels of Area unlike its top left one (the window's background): the drawing's lines.
int LinesIn(const TXwdImage& I, const QRect& Area) {
    const QRect A = Area.intersected(I.Rect());
    if (A.isEmpty()) return 0;
    const QRgb Back = I.Pixel(A.left(), A.top());
    int N = 0;
    for (int Y = A.top(); Y <= A.bottom(); ++Y)
        for (int X = A.left(); X <= A.right(); ++X) N += I.Pixel(X, Y) != Back;
    return N;
}

// Blue pixels of Area: the test drawing's short line.
int BlueIn(const TXwdImage& I, const QRect& Area) {
    const QRect A = Area.intersected(I.Rect());
    int N = 0;
    for (int Y = A.top(); Y <= A.bottom(); ++Y)
        for (int X = A.left(); X <= A.right(); ++X) {
            const QRgb P = I.Pixel(X, Y);
            N += qBlue(P) > 200 && qRed(P) < 60 && qGreen(P) < 60;
        }
    return N;
}

}  // namespace

// The picture dialogs with no editor frame in the server: the properties after VipImageLoadFromFile
// and the scaling dialog opened from them. Zoom-in then zoom-out clicked in the properties and zoom-in in
// the scaling dialog zoom the dialog's own picture (its lines move): the view buttons work without a
// frame. The properties' first zoom-in from the fitted view shows the picture at 5 %: the short blue
// line off the centre is as long as 5 % makes it, and "Odmaluj rysunek" then changes nothing (the
// diagonals alone look the same at every zoom about their crossing). "Otwórz" clicked at
// its centre opens the file dialog ("Skaluj rysunek ..." once lay over it). The places are the forms'
// own: the client area 4 pixels in from the window's left and 23 down from its top.
TEST(HostXvfbPictures, ThePictureDialogsViewButtonsZoomTheirOwnPictureWithoutAnEditorFrame) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QTemporaryDir Dir;
    // The diagonals and a blue line from (10, 70) to (40, 70): 3000 units long as the units' default makes
    // the drawing 10000 units wide.
    QByteArray Dxf = TwoLayerDxf("RED", 1, "GREEN", 3);
    Dxf.insert(Dxf.lastIndexOf("0\nENDSEC"), "0\nLINE\n8\nRED\n62\n5\n10\n10\n20\n70\n11\n40\n21\n70\n");
    const QString DxfFile = PutFile(Dir, QStringLiteral("plan.dxf"), Dxf);
    const QString ScriptFile = PutFile(Dir, QStringLiteral("session.txt"),
        "raw 2 " + PutParams(Dir, QStringLiteral("dxf.par"), DxfFile).toLocal8Bit() + "\nmacro VipImageLoadFromFile 4711\n");
    struct TZoomed {
        int Lines = 0, Moved = 0, BlueBefore = 0, BlueAfter = 0;
    } PropsIn, PropsOut, Scaling;
    int Repainted = -1;
    THostAnswer Answer;
    QByteArray Steps;
    const TXvfbRun Run = RunPictureSession(Dir, Dir.filePath(QStringLiteral("server.log")), [&](const TXvfbSession& S) {
        SendHost(S, "run --window 4711 script " + ScriptFile.toLocal8Bit());
        const QString Units = QStringLiteral("Jednostki rysunku"), Properties = QStringLiteral("ciwo.*ci rysunku"),
                      ScalingCaption = QStringLiteral("Skalowanie rysunku"), Files = QStringLiteral("Otw.*rz rysunek");
        Steps += FocusDialog(S, Units) && PressKeys(S, {QStringLiteral("Return")}) ? "units" : "no units";
        WaitGone(S, Units);
        // The view button at ButtonAt (client) clicked in the dialog Caption: its picture (OwnAt, client)
        // before and after; the client area's place on the screen.
        const auto Zoom = [&](const QString& Caption, const QPoint& ButtonAt, const QRect& OwnAt, TZoomed& Z) {
            QRect R;
            if (!FocusDialog(S, Caption) || !WindowRect(S, Caption, R)) return QPoint();
            const QPoint C(R.x() + 4, R.y() + 23);
            const QRect Own = OwnAt.translated(C);
            const TXwdImage Before = SettledShot(S, [&](const TXwdImage& I) { return LinesIn(I, Own) > 50; }, 10000 * XvfbWaitScale());
            Z.Lines = LinesIn(Before, Own);
            ClickAt(S, C + ButtonAt);
            TXwdImage After = SettledShot(S, [&](const TXwdImage& I) { return DifferingPixels(Before, I, Own) > 50; },
                                          10000 * XvfbWaitScale());
            // A dialog fits its picture on a timer after it is laid out; a click that came before the fit
            // is undone by it, as it would be for a user, who clicks again.
            if (DifferingPixels(Before, After, Own) <= 50) {
                ClickAt(S, C + ButtonAt);
                After = SettledShot(S, [&](const TXwdImage& I) { return DifferingPixels(Before, I, Own) > 50; },
                                    10000 * XvfbWaitScale());
            }
            Z.Moved = DifferingPixels(Before, After, Own);
            Z.BlueBefore = BlueIn(Before, Own);
            Z.BlueAfter = BlueIn(After, Own);
            return C;
        };
        // The properties: zoom-in from the fitted view, "Odmaluj rysunek", zoom-out.
        const QRect PropsOwn(40, 150, 630, 300);
        const QPoint C = Zoom(Properties, QPoint(37, 13), PropsOwn, PropsIn);
        if (C.isNull()) return;
        {
            const QRect Own = PropsOwn.translated(C);
            const TXwdImage Before = SettledShot(S, [](const TXwdImage&) { return true; }, 10000 * XvfbWaitScale());
            ClickAt(S, C + QPoint(181, 13));
            const TXwdImage After = SettledShot(S, [](const TXwdImage&) { return true; }, 10000 * XvfbWaitScale());
            Repainted = DifferingPixels(Before, After, Own);
        }
        if (Zoom(Properties, QPoint(61, 13), PropsOwn, PropsOut).isNull()) return;
        Steps += " props";
        // "Otwórz", third in the row at the foot; the file dialog closes with Escape.
        if (ClickAt(S, C + QPoint(223, 503)) && WaitWindow(S, Files, 10000 * XvfbWaitScale())) {
            Steps += " files";
            FocusDialog(S, Files);
            PressKeys(S, {QStringLiteral("Escape")});
            Steps += WaitGone(S, Files) ? " gone" : " not gone";
        }
        // "Skaluj rysunek ...", second in the row: the scaling dialog, its zoom-in, its "Anuluj".
        if (!ClickAt(S, C + QPoint(130, 503)) || !WaitWindow(S, ScalingCaption)) return;
        const QPoint D = Zoom(ScalingCaption, QPoint(189, 13), QRect(40, 80, 610, 330), Scaling);
        if (D.isNull()) return;
        Steps += " scaling";
        if (ClickAt(S, D + QPoint(554, 463)) && WaitGone(S, ScalingCaption)) Steps += " cancel";
        // "OK" of the properties.
        if (FocusDialog(S, Properties) && ClickAt(S, C + QPoint(524, 503))) Steps += " ok";
        Answer = WaitHostAnswer(S);
    });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    EXPECT_EQ(Steps.toStdString(), "units props files gone scaling cancel ok");
    for (const TZoomed* Z : {&PropsIn, &PropsOut, &Scaling}) {
        SCOPED_TRACE(Z == &PropsIn ? "properties in" : Z == &PropsOut ? "properties out" : "scaling");
        EXPECT_GT(Z->Lines, 50);
        EXPECT_GT(Z->Moved, 50);
    }
    // The fitted view (about 3 %) shows the blue line shorter than 5 % does: 3000 units at 20 a pixel.
    EXPECT_GT(PropsIn.BlueBefore, 20);
    EXPECT_LT(PropsIn.BlueBefore, 130);
    EXPECT_NEAR(PropsIn.BlueAfter, 150, 3);
    EXPECT_EQ(Repainted, 0);
    EXPECT_LT(PropsOut.BlueAfter, PropsOut.BlueBefore);
    EXPECT_EQ(Answer.Status, 0) << Steps.toStdString() << "\n" << Run.Output.toStdString();
}

namespace {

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
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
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
    THostAnswer Answer;
    QByteArray Steps;
    const TXvfbRun Run = RunPictureSession(
        Dir, Log,
        [&](const TXvfbSession& S) {
            SendHost(S, "run --window 4711 --save " + Out.toLocal8Bit() + " script " + ScriptFile.toLocal8Bit());
            auto Key = [&](const QString& K) { return PressKeys(S, {K}); };
            const QString Units = QStringLiteral("Jednostki rysunku"), Properties = QStringLiteral("ciwo.*ci rysunku"),
                          Layers = QStringLiteral("Warstwy rysunku");
            // Each step waits for what it needs, and one that missed ends the session (the steps say which):
            // the waits of the rest, each bounded, would add up past CTest's limit. A reading of the
            // drawing or a paint of it by the sanitizer build on a loaded machine takes long: the bounds
            // are stretched as FocusDialog's are.
            const int Long = 30000 * XvfbWaitScale();
            auto Step = [&](bool Done, const char* Name) {
                Steps += Done ? QByteArray(" ") + Name : QByteArray(" no ") + Name;
                return Done;
            };
            // A dialog focused, at the place where it stays (a window just mapped may not be there yet) and
            // with the row of buttons at its foot (Foot pixels high) painted there, so that a click at a place
            // of its own lands on what it aims at; the settled shot it shows then.
            auto Shown = [&](const QString& Caption, int Foot, QRect& R, TXwdImage& Shot) {
                if (!FocusDialog(S, Caption) || !PollUntil([&] { return WindowRect(S, Caption, R); }, Long)) return false;
                const QRect Buttons(R.left(), R.bottom() - Foot, R.width(), Foot);
                bool Settled = false;
                Shot.Read(SettledScreen(S, [&](const TXwdImage& I) {
                    const TPaintCount P = CountPaint(I, Buttons, ScreenRgb(clBtnFace));
                    return P.Painted() ? 2 : 0;
                }, Long, &Settled));
                return Settled;
            };
            for (int I = 0; I < (WithDwg ? 2 : 1); ++I) {
                Steps += I ? "\nDWG:" : "DXF:";
                // The load: the units and the properties as they are, each gone before the next dialog is
                // looked for (the load's properties and the edit's have one caption).
                for (const QString& Caption : {Units, Properties})
                    if (!Step(FocusDialog(S, Caption) && Key(QStringLiteral("Return")) && WaitGone(S, Caption, 30000),
                              Caption == Units ? "units" : "loaded"))
                        return;
                // The edit: "Edytuj warstwy", fifth in the row of buttons at the foot of the dialog.
                QRect R;
                TXwdImage Shot;
                if (!Step(Shown(Properties, 34, R, Shot), "properties") ||
                    !Step(ClickAt(S, QPoint(R.x() + 334 + 45, R.bottom() - 34 + 5 + 12)), "edit"))
                    return;
                // The layer dialog opens on the first row's name: one row down, three cells right to the
                // visibility, "N", and up a row, which takes the cell's value; the keys go once the dialog
                // shows, and "Ok" is clicked once the table shows what they did.
                if (!Step(Shown(Layers, 68, R, Shot), "layers")) return;
                for (const QString& K : {QStringLiteral("Down"), QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Right")})
                    Key(K);
                TypeText(S, QStringLiteral("N"));
                Key(QStringLiteral("Up"));
                const TXwdImage Before = Shot;
                bool Settled = false;
                Shot.Read(SettledScreen(S, [&](const TXwdImage& Now) { return DifferingPixels(Before, Now, R) > 100 ? 2 : 0; }, Long,
                                        &Settled));
                if (!Step(Settled, "keys")) return;
                Shot.SaveIfAsked();
                // "Ok" at the foot of the dialog.
                if (!Step(ClickAt(S, QPoint(R.x() + 484 + 43, R.bottom() - 68 + 6 + 12)) && WaitGone(S, Layers, 30000), "ok")) return;
                // The properties confirmed, as the layer dialog left them.
                if (!Step(FocusDialog(S, Properties) && Key(QStringLiteral("Return")) && WaitGone(S, Properties, 30000), "edited")) return;
            }
            Answer = WaitHostAnswer(S);
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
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
