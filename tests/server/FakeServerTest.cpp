// The server process with stand-in modules: answers of the catalogue commands, nested block exchanges,
// pictures sent in chunks, and a command whose dialog loop serves further calls.
#include "ServerTestSupport.h"

#include "TestSupport.h"
#include "platform/hostlink/HostBlocks.h"
#include "server/CopyData.h"

#include <QFile>
#include <QProcess>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstring>
#include "TestPaths.h"

using namespace HostBlocks;

namespace {
using TLines = QList<QByteArray>;

QByteArray Handle(uint32_t H) {
    QByteArray B(4, '\0');
    qToLittleEndian(H, B.data());
    return B;
}

QByteArray StoredPicture(const QByteArray& Bytes) {
    QByteArray B(4, '\0');
    qToLittleEndian(int32_t(Bytes.size()), B.data());
    return B + Bytes;
}

class FakeServer : public ::testing::Test {
protected:
    void SetUp() override {
        Service = NextServiceName();
        Mark = TestTempFolder() + QStringLiteral("/dialog-open");
        ASSERT_TRUE(Server.Start(BuiltProgram(ArdPath::FakeServerExe), Service, {QStringLiteral("--catalogs"), TestTempFolder()},
                                 {QStringLiteral("ARD_FAKE_DIALOG_MARK=") + Mark}));
        ASSERT_TRUE(OpenClient(Host, Service));
    }
    TLines Run(const TLines& Macro) {
        EXPECT_TRUE(Host.Execute(Macro));
        return Host.Request().value_or(TLines{"<none>"});
    }
    // Host gets a picture from the server: 12 with the stored bytes (read back through -13/-251).
    uint32_t SendPicture(const QByteArray& Bytes) {
        Host.StreamSource = StoredPicture(Bytes);
        Host.LastHandle = 0;
        EXPECT_EQ(Host.SendRaw(-12, QByteArray()), 1);
        return Host.LastHandle;
    }
    QString Service, Mark;
    TServerProcess Server;
    THostClient Host;
};
}  // namespace

TEST_F(FakeServer, SelectAnswersTheModulesSymbolWithTheTypeFilter) {
    struct TCase {
        TLines Macro;
        QByteArray Answer;
    } Cases[] = {
        {{"SelectRad", "R1", ""}, "R1:all"},
        {{"SelectRad", "R1", "\x01\xFE"}, "R1:0,1"},
        {{"SelectRad", "R1"}, "R1:all"},  // a missing filter line is an empty one
        {{"SelectDzt", "D1", "\x0E"}, "D1:117"},
        {{"SelectDzt", "D1", "\x0E\x0F"}, "D1:15,117"},
        {{"SelectPipe", "P1", "\x0E"}, "P1:14"},  // only the valve commands move type 14
        {{"SelectProd", "Zaldrix \xB9\xEA", "\xFF"}, "Zaldrix \xB9\xEA:255"},
    };
    // Each answer is broadcast once. A signal may still be queued when the reply to the item has been
    // read, so each is waited for: none is left over to be taken for the failing command's.
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Macro.join('|').toStdString());
        EXPECT_EQ(Run(C.Macro), TLines{C.Answer});
        EXPECT_TRUE(Host.WaitForBroadcast(QString(), 10000));
    }
    // A module that fails: no answer (the item keeps the last one) and no broadcast. A probe that
    // broadcasts follows it; signals come in the order sent, so after the probe's reply every broadcast
    // of both is in.
    Host.Broadcasts.clear();
    EXPECT_EQ(Run({"SelectRad", "fail"}), TLines{"Zaldrix \xB9\xEA:255"});
    EXPECT_EQ(Run({"SelectRad", "R1", ""}), TLines{"R1:all"});
    Host.Serve(30);
    EXPECT_EQ(Host.Broadcasts.size(), 1u);
}

TEST_F(FakeServer, ANestedExchangeThreeLevelsDeep) {
    // 12 from the host -> -13 from the server -> -251 from the host, inside each other.
    const QByteArray Picture = "\x01picture bytes";
    int Depth = 0, MaxDepth = 0;
    Host.OnBlock = [&](int32_t Code, const QByteArray& Block) {
        MaxDepth = std::max(MaxDepth, ++Depth);
        const int32_t R = Host.HandleServerBlock(Code, Block);
        --Depth;
        return R;
    };
    const uint32_t H = SendPicture(Picture);
    ASSERT_NE(H, 0u);
    EXPECT_EQ(MaxDepth, 1);  // the server's -13 came while the host's 12 was open
    // And back: 10 makes the server write it into an object stream of -14 blocks.
    Host.ObjectStreamIn.clear();
    ASSERT_EQ(Host.SendRaw(10, Counted(Handle(H))), 1);
    EXPECT_EQ(Host.ObjectStreamIn, StoredPicture(Picture));
    // 7 clones it and answers the copy's handle; 5 frees it (also an unknown one), 9 knows only live ones.
    ASSERT_EQ(Host.SendRaw(7, Counted(Handle(H))), 1);
    const uint32_t Copy = Host.LastHandle;
    EXPECT_NE(Copy, H);
    EXPECT_EQ(Host.SendRaw(5, Counted(Handle(Copy))), 1);
    EXPECT_EQ(Host.SendRaw(5, Counted(Handle(Copy))), 1);
    TCopyDataPictureRec Rec;
    Rec.PictureHandle = Copy;
    EXPECT_EQ(Host.SendRaw(9, Counted(reinterpret_cast<const char*>(&Rec), sizeof(Rec))), -1);
    Rec.PictureHandle = H;
    EXPECT_EQ(Host.SendRaw(9, Counted(reinterpret_cast<const char*>(&Rec), sizeof(Rec))), 1);
    // 6 frees them all and still answers -1.
    EXPECT_EQ(Host.SendRaw(6, QByteArray()), -1);
    EXPECT_EQ(Host.SendRaw(10, Counted(Handle(H))), -1);
}

TEST_F(FakeServer, APictureOf100kBComesInChunks) {
    const uint32_t H = SendPicture("\x64" + QByteArray(99, 'w'));  // 0x64: 100 kB of metafile
    ASSERT_NE(H, 0u);
    Host.Transfers.clear();
    int Chunks = 0;
    Host.OnBlock = [&](int32_t Code, const QByteArray& Block) {
        if (Code == -253) ++Chunks;
        return Host.HandleServerBlock(Code, Block);
    };
    ASSERT_EQ(Host.SendRaw(8, Counted(Handle(H))), 1);
    ASSERT_EQ(Host.Transfers.size(), 1u);
    const THostTransfer& T = Host.Transfers[0];
    EXPECT_EQ(T.Code, -4);
    ASSERT_EQ(T.Header.size(), 338);
    EXPECT_EQ(T.Data.size(), 100000);
    EXPECT_EQ(Chunks, 13);  // 12 x 8190 + 1720
    EXPECT_EQ(T.Data.left(100), ("\x64" + QByteArray(99, 'w')));
    TCopyDataPictureRec Rec;
    std::memcpy(&Rec, T.Header.constData(), sizeof(Rec));
    const uint32_t Named = Rec.PictureHandle;
    EXPECT_EQ(Named, H);
}

TEST_F(FakeServer, PictureCommandsAnswerOkOrNoLines) {
    const QString File = TestTempFolder() + QStringLiteral("/drawing.dwg");
    QFile F(File);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("\x02 a drawing");
    F.close();
    const QByteArray Window = QByteArray::number(Host.Window());
    // The file name goes into the parameter area: 8 bytes the server does not read, then the name.
    QByteArray Params(8, '\0');
    Params += File.toUtf8();
    Params += '\0';
    ASSERT_EQ(Host.SendRaw(2, Counted(Params)), 1);
    Host.Transfers.clear();
    EXPECT_EQ(Run({"VipImageLoadFromFile", Window}), TLines{"OK"});
    ASSERT_EQ(Host.Transfers.size(), 1u);
    EXPECT_EQ(Host.Transfers[0].Data.size(), 2000);
    // A file that cannot be loaded: no lines at all (not the one empty line).
    QByteArray Bad(8, '\0');
    Bad += "/no/such/file";
    ASSERT_EQ(Host.SendRaw(2, Counted(Bad)), 1);
    EXPECT_EQ(Run({"VipImageLoadFromFile", Window}), TLines{});
    EXPECT_EQ(Host.Request().value_or(TLines{"?"}).size(), 0);
}

// A window that names a file that cannot be loaded and a picture that is there: loading from the file
// answers no lines, editing the picture "OK", each command through its own handler.
TEST_F(FakeServer, EachPictureCommandReachesItsOwnHandler) {
    const uint32_t H = SendPicture("\x02 a picture");
    ASSERT_NE(H, 0u);
    const QByteArray Window = QByteArray::number(Host.Window());
    struct {
        const char* Command;
        TLines Answer;
    } Cases[] = {
        {"VipImageEdit", {"OK"}},
        {"VipImageLoadFromFile", {}},
        {"VipImageEdit", {"OK"}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Command);
        QByteArray Params(8, '\0');
        Params += "/no/such/file";
        Params += '\0';
        ASSERT_EQ(Host.SendRaw(2, Counted(Params)), 1);
        TCopyDataPictureRec Rec;
        Rec.PictureHandle = H;
        ASSERT_EQ(Host.SendRaw(9, Counted(reinterpret_cast<const char*>(&Rec), sizeof(Rec))), 1);
        EXPECT_EQ(Run({C.Command, Window}), C.Answer);
    }
}

TEST_F(FakeServer, GoneWindowsLoseTheirExchangeObject) {
    ASSERT_TRUE(Host.AppendStream("data", true));
    EXPECT_EQ(Host.SendRaw(250, QByteArray()), -1);
    // The window's object is gone: a picture command for it leaves the item as it was.
    EXPECT_EQ(Run({"LoadCatDoc", "", "", ""}), TLines{"LoadOK"});
    EXPECT_EQ(Run({"VipImageEdit", QByteArray::number(Host.Window())}), TLines{"LoadOK"});
    // A new block makes a fresh object with an empty stream.
    EXPECT_EQ(Host.ReadStream(10).value_or("?"), QByteArray());
}

TEST_F(FakeServer, ADialogServesTheHostWhileItIsOpen) {
    // One host waits in SelectPipe's dialog; the other raises it, and a command it sends meanwhile is
    // refused at once.
    // Before the dialog is open the raise request does nothing (the count below stays 1).
    ASSERT_TRUE(Host.PostBroadcast(QStringLiteral("WM_COApplActivated"), 1));
    QProcess Waiting;
    Waiting.start(BuiltProgram(ArdPath::HostExe), {QStringLiteral("--service"), Service, QStringLiteral("macro"),
                                                 QStringLiteral("SelectPipe"), QStringLiteral("dialog")});
    ASSERT_TRUE(Waiting.waitForStarted(10000));
    for (int I = 0; I < 2000 && !QFile::exists(Mark); ++I) Host.Serve(10);
    ASSERT_TRUE(QFile::exists(Mark));
    ASSERT_TRUE(Host.PostBroadcast(QStringLiteral("WM_COApplActivated"), 1));
    ASSERT_TRUE(Host.PostBroadcast(QStringLiteral("WM_COApplActivated"), 3));  // only wParam 1 raises
    QString Error;
    EXPECT_FALSE(Host.PostBroadcast(QStringLiteral("WM_Other"), 1, 0, &Error));
    EXPECT_TRUE(Error.contains(QStringLiteral("UnknownMessage")));
    // Refused: the call says so, and the item holds "Busy".
    for (const TLines& Macro : {TLines{"InfoProd", "VALTEC"}, TLines{"SelectRad", "R1"}}) {
        QString Refusal;
        EXPECT_FALSE(Host.Execute(Macro, nullptr, &Refusal));
        EXPECT_EQ(Refusal, QStringLiteral("Busy: a dialog is open"));
        EXPECT_EQ(Host.Request().value_or(TLines{"<none>"}), TLines{"Busy"});
    }
    QFile Close(Mark + QStringLiteral(".close"));
    ASSERT_TRUE(Close.open(QIODevice::WriteOnly));
    Close.close();
    ASSERT_TRUE(Waiting.waitForFinished(20000));
    EXPECT_EQ(Waiting.exitCode(), 0);
    EXPECT_EQ(Waiting.readAllStandardOutput(), QByteArray("raised=1\n"));
    // The nested command did not end the outer one's busy state: CloseEnabled and the close now end it.
    ASSERT_TRUE(Host.Execute({"CloseEnabled"}));
    ASSERT_TRUE(Host.Disconnect());
    EXPECT_TRUE(Server.WaitForEnd(10000));
}

TEST_F(FakeServer, WhileTheServerWaitsForABlockAnswerOtherHostsMacrosWait) {
    // During the server's -13 (inside the host's 12) another host's macro stays queued: the waiting send
    // serves incoming blocks only.
    QProcess Other;
    bool OtherEndedEarly = false;
    bool OtherStarted = false;
    Host.StreamSource = StoredPicture("\x01late");
    Host.OnBlock = [&](int32_t Code, const QByteArray& Block) {
        if (Code == -13 && Other.state() == QProcess::NotRunning) {
            Other.start(BuiltProgram(ArdPath::HostExe), {QStringLiteral("--service"), Service, QStringLiteral("macro"),
                                                       QStringLiteral("SelectRad"), QStringLiteral("queued")});
            OtherStarted = Other.waitForStarted(10000);
            OtherEndedEarly = Other.waitForFinished(1500);
        }
        return Host.HandleServerBlock(Code, Block);
    };
    ASSERT_EQ(Host.SendRaw(-12, QByteArray()), 1);
    EXPECT_FALSE(OtherEndedEarly);
    ASSERT_TRUE(OtherStarted);
    // The exchange's own waiting may already have seen the other host end (waitForFinished then says
    // false at once, as for a process that is not running).
    ASSERT_TRUE(Other.state() == QProcess::NotRunning || Other.waitForFinished(20000));
    EXPECT_EQ(Other.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Other.readAllStandardOutput(), QByteArray("queued:all\n"));
}

TEST_F(FakeServer, ArdHostSendsBytesAndPolishTextAsTheHostDoes) {
    struct TCase {
        QStringList Args;
        QByteArray Out;
    } Cases[] = {
        {{QStringLiteral("SelectRad"), QStringLiteral("R"), QStringLiteral("\\x01\\xfe")}, "R:0,1\n"},
        {{QStringLiteral("SelectDzt"), QStringLiteral("C:\\Dzt"), QStringLiteral("\\x0E")}, "C:\\Dzt:117\n"},
        {{QStringLiteral("SelectProd"), QStringLiteral("Zaldrix \u0105\u0119")}, "Zaldrix \xC4\x85\xC4\x99:all\n"},
    };
    for (const TCase& C : Cases) {
        QProcess P;
        P.start(BuiltProgram(ArdPath::HostExe), QStringList{QStringLiteral("--service"), Service, QStringLiteral("macro")} + C.Args);
        ASSERT_TRUE(P.waitForFinished(20000));
        EXPECT_EQ(P.exitCode(), 0);
        EXPECT_EQ(P.readAllStandardOutput(), C.Out) << C.Args.join(QLatin1Char(' ')).toStdString();
    }
}

