// The server process driven by host clients over a private session bus.
#include "TestSkips.h"
#include "ServerTestSupport.h"
#include "TestSupport.h"

#include "platform/hostlink/HostBlocks.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>
#include "TestPaths.h"

using namespace HostBlocks;

namespace {
using TLines = QList<QByteArray>;

TLines Item(THostClient& C) {
    QString Error;
    auto R = C.Request(QStringLiteral("DDECatView32Item"), &Error);
    EXPECT_TRUE(R.has_value()) << Error.toStdString();
    return R.value_or(TLines{"<none>"});
}

// How many broadcasts a command sends: it runs, then a probe command that always broadcasts. Signals
// come in the order the server sent them, and a signal sent before a reply is queued here before the
// reply is seen, so events processed after the probe's reply include every broadcast of both.
int BroadcastsOf(THostClient& C, const TLines& Macro) {
    C.Broadcasts.clear();
    EXPECT_TRUE(C.Execute(Macro));
    EXPECT_TRUE(C.Execute({"CalcUFRad", "not a window"}));
    C.Serve(30);
    return int(C.Broadcasts.size()) - 1;
}

class ServerProcess : public ::testing::Test {
protected:
    void SetUp() override {
        Service = NextServiceName();
        ASSERT_TRUE(Server.Start(BuiltProgram(ArdPath::ServerExe), Service, {QStringLiteral("--catalogs"), TestTempFolder()}));
    }
    QString Service;
    TServerProcess Server;
};
}  // namespace

TEST_F(ServerProcess, EveryCommandIsDispatchedAndAnswersInTheItem) {
    THostClient Host;
    ASSERT_TRUE(OpenClient(Host, Service));
    // A window that has sent a block has an exchange object; 4711 never sent one.
    ASSERT_EQ(Host.SendRaw(2, Counted(QByteArray(10, 'p'))), 1);
    const QByteArray Known = QByteArray::number(Host.Window());
    EXPECT_EQ(Item(Host), TLines{""});  // one empty line at the start
    const QByteArray Folder = TestTempFolder().toLocal8Bit();

    struct TCase {
        TLines Macro;
        TLines Answer;  // the item afterwards
        int Broadcasts;
    } Cases[] = {
        // VipImageLoadFromFile for a window with a block reads a picture now, and a file it cannot read
        // is reported in a message box: that needs a display (the Xvfb host tests drive it). The pipe
        // and valve commands open their dialogs and boxes too (tests/server/HostXvfbTest.cpp).
        {{"LoadCatDoc", "a", "b", Folder}, {"LoadOK"}, 0},  // a folder without catalogues
        {{"selectrad", "X"}, {"LoadOK"}, 0},  // case matters: nothing happens
        {{""}, {"LoadOK"}, 0},
        {{"CalcUFRad", "4711"}, {"LoadOK"}, 1},
        {{"VipImageLoadFromFile", "4711"}, {"LoadOK"}, 1},
        {{"VipImageEdit", "not a number"}, {"LoadOK"}, 1},
        // Neither changes the item: it stays as the last command left it.
        {{"LoadCatDoc", "a", "b", "/elsewhere"}, {"LoadOK"}, 0},  // loads once only
        {{"CloseEnabled"}, {"LoadOK"}, 0},
        // The editor is there: a picture the window never sent is not edited, and nothing is answered.
        {{"VipImageEdit", Known}, {}, 1},
        // The window sent no calculation block: the underfloor module refuses it (logged), and a command
        // that fails answers nothing (the item stays as the edit left it) and sends no broadcast.
        {{"CalcUFRad", Known}, {}, 0},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Macro.join(' ').toStdString());
        EXPECT_EQ(BroadcastsOf(Host, C.Macro), C.Broadcasts);
        EXPECT_EQ(Item(Host), C.Answer);
    }
    // The broadcast names the registered message and carries wParam 2.
    Host.Broadcasts.clear();
    ASSERT_TRUE(Host.Execute({"VipImageEdit", Known}));
    THostBroadcast B;
    ASSERT_TRUE(Host.WaitForBroadcast(QString(), 10000, &B));
    EXPECT_EQ(B.Message, QStringLiteral("WM_COApplActivated"));
    EXPECT_EQ(B.WParam, 2u);
    EXPECT_EQ(B.LParam, 0);
}

TEST_F(ServerProcess, PrintingIsLoadedOnlyWhenUsed) {
    // Idle after its start, the server has not loaded Qt's printing nor the module that wraps it.
    THostClient Host;
    ASSERT_TRUE(OpenClient(Host, Service));
    QFile Maps(QStringLiteral("/proc/%1/maps").arg(Server.ProcessId()));
    ASSERT_TRUE(Maps.open(QIODevice::ReadOnly));
    const QByteArray Mapped = Maps.readAll();
    EXPECT_TRUE(Mapped.contains("libQt6Gui"));
    EXPECT_FALSE(Mapped.contains("libQt6PrintSupport"));
    EXPECT_FALSE(Mapped.contains("libard_print"));
}

TEST_F(ServerProcess, AdviseSendsTheNewItemToTheAdvisingHostOnly) {
    THostClient A, B;
    ASSERT_TRUE(OpenClient(A, Service));
    ASSERT_TRUE(OpenClient(B, Service));
    ASSERT_TRUE(A.Advise(QStringLiteral("DDECatView32Item"), true));
    QString Error;
    EXPECT_FALSE(A.Advise(QStringLiteral("NoSuchItem"), true, &Error));
    EXPECT_TRUE(Error.contains(QStringLiteral("UnknownItem")));
    // Each conversation has its own item: B's answer is not A's change.
    ASSERT_TRUE(B.Execute({"VipImageEdit", "4711"}));
    ASSERT_TRUE(A.Execute({"LoadCatDoc", "", "", ""}));
    A.Serve(10000, [&] { return !A.ItemChanges.empty(); });
    A.Serve(100);
    ASSERT_EQ(A.ItemChanges.size(), 1u);
    EXPECT_EQ(A.ItemChanges[0].second, QByteArray("LoadOK\r\n"));
    B.Serve(100);
    EXPECT_TRUE(B.ItemChanges.empty());
}

TEST_F(ServerProcess, CloseEnabledAndTheLastConversationEndTheProcess) {
    {
        THostClient A;
        ASSERT_TRUE(OpenClient(A, Service));
        ASSERT_TRUE(A.Disconnect());
    }
    // The last conversation closed before CloseEnabled: the server stays.
    EXPECT_TRUE(Server.StaysRunning(300));
    THostClient B, C;
    ASSERT_TRUE(OpenClient(B, Service));
    ASSERT_TRUE(OpenClient(C, Service));
    ASSERT_TRUE(B.Execute({"CloseEnabled"}));
    ASSERT_TRUE(B.Disconnect());
    // Another conversation is open.
    EXPECT_TRUE(Server.StaysRunning(300));
    ASSERT_TRUE(C.Disconnect());
    EXPECT_TRUE(Server.WaitForEnd(10000));
}

TEST_F(ServerProcess, AHostThatLeavesTheBusClosesItsConversation) {
    auto A = std::make_unique<THostClient>();
    ASSERT_TRUE(OpenClient(*A, Service));
    ASSERT_TRUE(A->Execute({"CloseEnabled"}));
    A.reset();  // gone without Disconnect
    EXPECT_TRUE(Server.WaitForEnd(10000));
}

TEST_F(ServerProcess, ASecondServerUnderTheSameNameEndsAtOnce) {
    QProcess Second;
    Second.start(BuiltProgram(ArdPath::ServerExe), {QStringLiteral("--service"), Service});
    ASSERT_TRUE(Second.waitForFinished(30000));
    EXPECT_EQ(Second.exitCode(), 1);
    EXPECT_TRUE(Second.readAllStandardError().contains("held by another process"));
    EXPECT_TRUE(Server.Running());
}

// The bus name is taken from a worker thread: the objects it offers must still belong to the loop's thread.
TEST_F(ServerProcess, TheServiceGoesOnTheBusWithoutThreadWarnings) {
    THostClient Host;
    ASSERT_TRUE(OpenClient(Host, Service));
    ASSERT_TRUE(Host.Execute({"CloseEnabled"}));
    const QString Err = Server.ErrorOutput();
    EXPECT_FALSE(Err.contains(QStringLiteral("QObject:"))) << qPrintable(Err);
    EXPECT_FALSE(Err.contains(QStringLiteral("different thread"))) << qPrintable(Err);
}

TEST_F(ServerProcess, WithoutASessionBusTheServerEndsWithAClearError) {
    QProcess Lone;
    QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
    E.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/ard-no-bus"));
    Lone.setProcessEnvironment(E);
    Lone.start(BuiltProgram(ArdPath::ServerExe), {QStringLiteral("--service"), Service + QStringLiteral("Lone")});
    ASSERT_TRUE(Lone.waitForFinished(30000));
    EXPECT_EQ(Lone.exitCode(), 1);
    EXPECT_TRUE(Lone.readAllStandardError().contains("No session bus"));
}

TEST_F(ServerProcess, SigtermEndsTheProcess) {
    THostClient A;
    ASSERT_TRUE(OpenClient(A, Service));
    Server.Terminate();
    EXPECT_TRUE(Server.WaitForEnd(10000));
}

TEST_F(ServerProcess, TwoHostsAtOnce) {
    THostClient A, B;
    ASSERT_TRUE(OpenClient(A, Service));
    ASSERT_TRUE(OpenClient(B, Service));
    EXPECT_NE(A.Conversation(), B.Conversation());
    // Each window keeps its own inbound stream.
    ASSERT_TRUE(A.AppendStream("from A", true));
    ASSERT_TRUE(B.AppendStream("from B, longer", true));
    EXPECT_EQ(A.ReadStream(100).value_or("?"), QByteArray("from A"));
    EXPECT_EQ(B.ReadStream(100).value_or("?"), QByteArray("from B, longer"));
    // The broadcast after B's command goes to every host.
    EXPECT_TRUE(B.Execute({"VipImageEdit", "4711"}));
    EXPECT_TRUE(A.WaitForBroadcast(QStringLiteral("WM_COApplActivated"), 10000));
    EXPECT_TRUE(B.WaitForBroadcast(QStringLiteral("WM_COApplActivated"), 10000));
    // Each conversation reads the answers of its own commands.
    ASSERT_TRUE(A.Execute({"LoadCatDoc", "", "", ""}));
    EXPECT_EQ(Item(A), TLines{"LoadOK"});
    EXPECT_EQ(Item(B), TLines{""});  // its VipImageEdit of a window without a block answered nothing
}

// The read-back keeps several requests on their way: the pieces come back in order, a read of fewer
// bytes than the stream holds leaves the rest for the next read (nothing asked past Count), and a stream
// shorter than asked ends the read at its end, also when requests past it were already sent.
TEST_F(ServerProcess, PipelinedReadBackKeepsOrderAndStopsAtCountAndAtTheStreamsEnd) {
    THostClient Host;
    ASSERT_TRUE(OpenClient(Host, Service, false));
    QByteArray Data(5 * 8190 + 7, '\0');
    QRandomGenerator Rng(13);
    for (char& C : Data) C = char(Rng.bounded(256));
    struct TCase {
        qsizetype Stream, First, Second;
    };
    const TCase Cases[] = {
        {Data.size(), Data.size(), 10},  // the whole stream, then nothing
        {Data.size(), 2 * 8190, 3 * 8190 + 7},  // a boundary of the pieces, then the rest exactly
        {Data.size(), 2 * 8190 + 1, 100000},  // one past a boundary, then more than is left
        {2 * 8190, 100000, 5},  // the stream a whole number of pieces, shorter than asked
        {8190, 8190, 1},
        {0, 100, 100},
    };
    for (const int InFlight : {1, 2, 16, 64}) {
        for (const TCase& C : Cases) {
            SCOPED_TRACE(testing::Message() << "in flight " << InFlight << ", stream " << C.Stream << ", reads " << C.First
                                            << " and " << C.Second);
            const QByteArray Stream = Data.left(C.Stream);
            ASSERT_TRUE(Host.AppendStream(Stream, true));
            QString Error;
            const auto First = Host.ReadStream(C.First, &Error, InFlight);
            ASSERT_TRUE(First.has_value()) << Error.toStdString();
            EXPECT_EQ(*First, Stream.left(C.First));
            const auto Second = Host.ReadStream(C.Second, &Error, InFlight);
            ASSERT_TRUE(Second.has_value()) << Error.toStdString();
            EXPECT_EQ(*Second, Stream.mid(std::min(C.First, C.Stream), C.Second));
        }
    }
}

TEST_F(ServerProcess, A100kBlockIsChunkedAndReassembled) {
    THostClient Host;
    ASSERT_TRUE(OpenClient(Host, Service, false));
    QByteArray Data(100 * 1024, '\0');
    QRandomGenerator Rng(21);
    for (char& C : Data) C = char(Rng.bounded(256));
    int Blocks = 0;
    ASSERT_TRUE(Host.AppendStream(Data, true));
    const auto Back = Host.ReadStream(Data.size());
    ASSERT_TRUE(Back.has_value());
    EXPECT_EQ(*Back, Data);
    // Through the -254/-255 path as well: the server accepts the chunks up to the total, then the header.
    Blocks = 0;
    ASSERT_TRUE(HostBlocks::SendBlock(
        [&](int32_t C, const QByteArray& B) {
            ++Blocks;
            return Host.SendRaw(C, B);
        },
        2, QByteArray(4, 'h'), Data));
    EXPECT_EQ(Blocks, 1 + 13 + 1);  // total, ceil(102400 / 8190) chunks, the closing header
}

TEST_F(ServerProcess, APipelinedBlockIsTakenWholeAndFailsAtARefusedChunk) {
    THostClient Host;
    ASSERT_TRUE(OpenClient(Host, Service, false));
    QByteArray Data(20 * ChunkSize + 5, '\0');
    QRandomGenerator Rng(22);
    for (char& C : Data) C = char(Rng.bounded(256));
    QString Error;
    ASSERT_TRUE(Host.SendBlock(0, QByteArray(), Data, &Error)) << qPrintable(Error);
    // The server holds exactly the announced total: one byte more runs past it.
    EXPECT_EQ(Host.SendRaw(-255, Counted("x")), -1);

    // A chunk in the middle that the server refuses (its length field runs past it) fails the send,
    // with chunks in flight behind it; the closing header does not go.
    int Posted = 0, Headers = 0;
    const TPipe Through = Host.Pipe(&Error);
    const TPipe Damaging{[&](int32_t Code, const QByteArray& Block) {
                             Headers += Code == -2;
                             Through.Post(Code, Code == -255 && ++Posted == 7 ? QByteArray("\xff\xff", 2) : Block);
                         },
                         Through.Collect};
    EXPECT_FALSE(SendBlockPipelined(Damaging, 2, QByteArray(4, 'h'), Data));
    EXPECT_TRUE(Error.isEmpty()) << qPrintable(Error);  // a refusal, not a failed call
    EXPECT_EQ(Posted, 21);  // all posted before the seventh's answer was taken
    EXPECT_EQ(Headers, 0);
    // The link goes on in order afterwards.
    EXPECT_TRUE(Host.SendBlock(2, QByteArray(4, 'h'), Data, &Error)) << qPrintable(Error);
}

TEST_F(ServerProcess, MalformedBlocksAreRefusedWithoutHarm) {
    THostClient Host;
    ASSERT_TRUE(OpenClient(Host, Service));
    ASSERT_TRUE(Host.AppendStream("kept", true));
    struct TCase {
        const char* What;
        int32_t Code;
        QByteArray Block;
    } Cases[] = {
        {"length past the data", -14, QByteArray("\x10\x00" "ab", 4)},
        {"no length at all", -2, QByteArray("\x05", 1)},
        {"area overflow", -2, Counted(QByteArray(265, 'x'))},
        {"chunk without total", -255, Counted("abc")},
        {"read of more than a chunk", -13, ReadRequest(8191)},
        {"unknown code", -77, QByteArray("zz")},
        {"unknown big code", INT32_MIN, QByteArray()},
        {"too big for one message", -14, Counted(QByteArray(8200, 'x'))},
        {"a total over the limit", -254, Total(MaxTransferSize + 1)},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        EXPECT_EQ(Host.SendRaw(C.Code, C.Block), -1);
    }
    // The refused blocks left the window's inbound stream as it was.
    EXPECT_EQ(Host.ReadStream(100).value_or("?"), QByteArray("kept"));
    // A chunk sequence that runs past its total.
    ASSERT_EQ(Host.SendRaw(-254, Total(10)), 1);
    EXPECT_EQ(Host.SendRaw(-255, Counted(QByteArray(8, 'a'))), 1);
    EXPECT_EQ(Host.SendRaw(-255, Counted(QByteArray(8, 'a'))), -1);
    // The server goes on answering.
    ASSERT_TRUE(Host.Execute({"LoadCatDoc", "", "", ""}));
    EXPECT_EQ(Item(Host), TLines{"LoadOK"});
}

TEST_F(ServerProcess, ReachesIdleWithoutLoadingThePdfReader) {
    // Poppler and the libraries it brings cost a good part of a start: the viewer loads them on first use.
    THostClient C;
    ASSERT_TRUE(OpenClient(C, Service));
    QFile Maps(QStringLiteral("/proc/%1/maps").arg(Server.ProcessId()));
    ASSERT_TRUE(Maps.open(QIODevice::ReadOnly));
    const QByteArray Mapped = Maps.readAll();
    EXPECT_FALSE(Mapped.contains("libpoppler"));
    EXPECT_FALSE(Mapped.contains("libard_pdf"));
    EXPECT_TRUE(Mapped.contains("libQt6Core"));  // the maps were read at all
}

TEST_F(ServerProcess, IntrospectionShowsTheInterface) {
    const QString Gdbus = QStandardPaths::findExecutable(QStringLiteral("gdbus"));
    const QString Busctl = QStandardPaths::findExecutable(QStringLiteral("busctl"));
    if (Gdbus.isEmpty() && Busctl.isEmpty()) SKIP_MISSING() << "neither gdbus nor busctl is installed";
    // The name is the server's once Start returns, but its loop may not answer at once on a loaded
    // machine (the call then fails with no output): asked again until the interface shows.
    QString Out, Errors;
    QElapsedTimer T;
    T.start();
    for (;;) {
        QProcess P;
        if (!Gdbus.isEmpty())
            P.start(Gdbus, {QStringLiteral("introspect"), QStringLiteral("--session"), QStringLiteral("--dest"), Service,
                            QStringLiteral("--object-path"), QStringLiteral("/DDECatView32Topic")});
        else
            P.start(Busctl, {QStringLiteral("--user"), QStringLiteral("introspect"), Service, QStringLiteral("/DDECatView32Topic")});
        ASSERT_TRUE(P.waitForFinished(60000));
        Out = QString::fromUtf8(P.readAllStandardOutput());
        Errors = QString::fromUtf8(P.readAllStandardError());
        if (Out.contains(QLatin1String("pl.veltor.HostLink")) || T.elapsed() > 60000) break;
        QThread::msleep(200);
    }
    for (const char* Name : {"pl.veltor.HostLink", "Connect", "Disconnect", "Execute", "Request", "Advise", "Block",
                             "PostBroadcast", "Broadcast", "ItemChanged"})
        EXPECT_TRUE(Out.contains(QLatin1String(Name))) << Name << "\n" << Out.toStdString() << Errors.toStdString();
}

TEST_F(ServerProcess, ArdHostCommandLine) {
    auto Run = [&](const QStringList& Args, QByteArray* Out = nullptr) {
        QProcess P;
        P.start(BuiltProgram(ArdPath::HostExe), Args);
        EXPECT_TRUE(P.waitForFinished(20000));
        if (Out) *Out = P.readAllStandardOutput();
        return P.exitCode();
    };
    QByteArray Out;
    EXPECT_EQ(Run({QStringLiteral("--help")}, &Out), 0);
    EXPECT_TRUE(Out.startsWith("Usage: ard-host"));
    EXPECT_EQ(Run({QStringLiteral("frobnicate")}), 2);
    EXPECT_EQ(Run({QStringLiteral("--service"), QStringLiteral("pl.veltor.Nobody"), QStringLiteral("macro"), QStringLiteral("ViewRad")}), 3);
    EXPECT_EQ(Run({QStringLiteral("--service"), Service, QStringLiteral("macro"), QStringLiteral("VipImageEdit"), QStringLiteral("4711"),
                   QStringLiteral("\\x01\\xfe")},
                  &Out),
              0);
    EXPECT_EQ(Out, QByteArray("\n"));  // a window without a block: the item stays the empty line
    EXPECT_EQ(Run({QStringLiteral("--service"), Service, QStringLiteral("--timeout"), QStringLiteral("200"), QStringLiteral("wait")}), 4);
    const QString Dir = TestTempFolder();
    QFile In(Dir + QStringLiteral("/in.bin"));
    ASSERT_TRUE(In.open(QIODevice::WriteOnly));
    In.write(QByteArray(20000, 'z'));
    In.close();
    QFile Script(Dir + QStringLiteral("/s.txt"));
    ASSERT_TRUE(Script.open(QIODevice::WriteOnly));
    Script.write(("# a round trip through the inbound stream\nstream-in " + Dir + "/in.bin\nstream-out 20000 " + Dir +
                  "/out.bin\nmacro LoadCatDoc \"\" \"\" \"\"\n")
                     .toUtf8());
    Script.close();
    EXPECT_EQ(Run({QStringLiteral("--service"), Service, QStringLiteral("script"), Script.fileName()}, &Out), 0);
    EXPECT_EQ(Out, QByteArray("LoadOK\n"));
    QFile Back(Dir + QStringLiteral("/out.bin"));
    ASSERT_TRUE(Back.open(QIODevice::ReadOnly));
    EXPECT_EQ(Back.readAll(), QByteArray(20000, 'z'));
    // "record" sends the last picture the server sent, or a file: none yet is a usage error; a record of
    // a picture the window does not have is refused.
    EXPECT_EQ(Run({QStringLiteral("--service"), Service, QStringLiteral("record")}), 2);
    QByteArray Record(338, '\0');
    Record[78] = '\x39';  // picture 12345
    Record[79] = '\x30';
    QFile Rec(Dir + QStringLiteral("/rec.bin"));
    ASSERT_TRUE(Rec.open(QIODevice::WriteOnly));
    Rec.write(Record);
    Rec.close();
    EXPECT_EQ(Run({QStringLiteral("--service"), Service, QStringLiteral("--window"), QStringLiteral("4711"), QStringLiteral("record"),
                   Rec.fileName()},
                  &Out),
              1);
    EXPECT_EQ(Out, QByteArray("-1\n"));
}
