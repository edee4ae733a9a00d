// Several hosts at once against the server process, each an ard-host of its own (its own bus connection
// and conversation): what one host does never reaches another's answer or data.
#include "ServerTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include "TestPaths.h"

namespace {
// One ard-host run on the service; its standard output in Out.
struct THostRun {
    QProcess P;
    void Start(const QString& Service, const QStringList& Args) {
        P.start(BuiltProgram(ArdPath::HostExe), QStringList{QStringLiteral("--service"), Service} + Args);
    }
    // Waits until the output holds Lines lines.
    bool WaitForLines(int Lines, int Ms = 30000) {
        QElapsedTimer T;
        T.start();
        while (FOut.count('\n') < Lines && T.elapsed() < Ms) {
            P.waitForReadyRead(50);
            FOut += P.readAllStandardOutput();
            if (P.state() == QProcess::NotRunning) FOut += P.readAllStandardOutput();
            if (P.state() == QProcess::NotRunning && FOut.count('\n') < Lines) return false;
        }
        return FOut.count('\n') >= Lines;
    }
    int Finish(int Ms = 30000) {
        if (!P.waitForFinished(Ms)) return -1;
        FOut += P.readAllStandardOutput();
        return P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
    }
    QByteArray Out() const { return FOut; }
    QByteArray FOut;
};

// Runs ard-host to its end: its exit status, its output in Out.
int RunHost(const QString& Service, const QStringList& Args, QByteArray* Out = nullptr) {
    THostRun R;
    R.Start(Service, Args);
    const int Status = R.Finish();
    if (Out) *Out = R.Out();
    return Status;
}

QString WriteFile(const QString& Dir, const QString& Name, const QByteArray& Bytes) {
    QFile F(Dir + QLatin1Char('/') + Name);
    EXPECT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Bytes);
    return F.fileName();
}

QByteArray ReadFile(const QString& Name) {
    QFile F(Name);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<none>");
}

class HostConversations : public ::testing::Test {
protected:
    void SetUp() override {
        Service = NextServiceName();
        Dir = TestTempFolder();
        ASSERT_TRUE(Server.Start(BuiltProgram(ArdPath::ServerExe), Service, {QStringLiteral("--catalogs"), Dir}));
    }
    QString Service, Dir;
    TServerProcess Server;
};
}  // namespace

TEST_F(HostConversations, TwoHostsWithTheSameWindowIdKeepTheirOwnBlocks) {
    const QString InA = WriteFile(Dir, QStringLiteral("a.bin"), "calculation input of host A");
    const QString InB = WriteFile(Dir, QStringLiteral("b.bin"), "calculation input of host B, longer");
    const QString OutA = Dir + QStringLiteral("/outA.bin"), OutB = Dir + QStringLiteral("/outB.bin");
    // A fills its stream, waits until B has filled its own under the same window id, then reads back.
    const QString ScriptA = WriteFile(Dir, QStringLiteral("a.txt"),
                                      ("stream-in " + InA + "\nrequest\nwait WM_COApplActivated\nstream-out 100 " + OutA + "\n").toUtf8());
    const QString ScriptB = WriteFile(Dir, QStringLiteral("b.txt"),
                                      ("stream-in " + InB + "\nstream-out 100 " + OutB + "\nmacro VipImageEdit 4711\n").toUtf8());
    THostRun A;
    A.Start(Service, {QStringLiteral("--window"), QStringLiteral("4711"), QStringLiteral("--timeout"), QStringLiteral("60000"),
                      QStringLiteral("script"), ScriptA});
    ASSERT_TRUE(A.WaitForLines(1));  // its stream is in
    EXPECT_EQ(RunHost(Service, {QStringLiteral("--window"), QStringLiteral("4711"), QStringLiteral("script"), ScriptB}), 0);
    EXPECT_EQ(A.Finish(), 0);
    EXPECT_EQ(ReadFile(OutA), QByteArray("calculation input of host A"));
    EXPECT_EQ(ReadFile(OutB), QByteArray("calculation input of host B, longer"));
    // The window of a host that has gone is nobody's: a new host under that id starts with no stream.
    const QString OutC = Dir + QStringLiteral("/outC.bin");
    EXPECT_EQ(RunHost(Service, {QStringLiteral("--window"), QStringLiteral("4711"), QStringLiteral("stream-out"), QStringLiteral("100"), OutC}), 0);
    EXPECT_EQ(ReadFile(OutC), QByteArray());
}

TEST_F(HostConversations, EachConversationReadsItsOwnAnswer) {
    // A opens its conversation and reads the item, waits while B runs commands, then reads again.
    const QString ScriptA = WriteFile(Dir, QStringLiteral("a.txt"), "request\nwait WM_COApplActivated\nrequest\n");
    THostRun A;
    A.Start(Service, {QStringLiteral("--timeout"), QStringLiteral("60000"), QStringLiteral("script"), ScriptA});
    ASSERT_TRUE(A.WaitForLines(1));
    QByteArray Out;
    EXPECT_EQ(RunHost(Service, {QStringLiteral("macro"), QStringLiteral("LoadCatDoc"), QString(), QString(), Dir}, &Out), 0);
    EXPECT_EQ(Out, QByteArray("LoadOK\n"));
    // A window without a block: no new answer, and no other host's either (a conversation of its own
    // starts with the item's one empty line).
    EXPECT_EQ(RunHost(Service, {QStringLiteral("macro"), QStringLiteral("VipImageEdit"), QStringLiteral("4711")}, &Out), 0);
    EXPECT_EQ(Out, QByteArray("\n"));
    EXPECT_EQ(A.Finish(), 0);
    // A's item is still the one empty line it started with.
    EXPECT_EQ(A.Out(), QByteArray("\nWM_COApplActivated 2 0\n\n"));
    // A conversation opened later starts from the one empty line too, never from another host's answer.
    EXPECT_EQ(RunHost(Service, {QStringLiteral("request")}, &Out), 0);
    EXPECT_EQ(Out, QByteArray("\n"));
}

TEST_F(HostConversations, LoadCatDocOfAFolderTheServerCannotReadAnswersLoadError) {
    const QString File = WriteFile(Dir, QStringLiteral("plain-file"), "not a folder");
    struct TCase {
        QString Folder;
        QByteArray Logged;  // in the server's log
    } Cases[] = {
        {QStringLiteral("C:\\Katalogi\\Rozavez\\"), "C:/Katalogi/Rozavez/"},
        {Dir + QStringLiteral("/missing"), "missing"},
        {File, "plain-file"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Folder.toStdString());
        QByteArray Out;
        EXPECT_EQ(RunHost(Service, {QStringLiteral("macro"), QStringLiteral("LoadCatDoc"), QString(), QString(), C.Folder}, &Out), 0);
        EXPECT_TRUE(Out.startsWith("LoadError\n")) << Out.toStdString();
    }
    Server.StaysRunning(300);  // its log read meanwhile
    const QByteArray Log = Server.ErrorOutput().toLocal8Bit();
    for (const TCase& C : Cases) EXPECT_TRUE(Log.contains(C.Logged)) << C.Logged.toStdString() << "\n" << Log.toStdString();
    // Nothing was loaded: a second host naming a readable folder still loads.
    QByteArray Out;
    EXPECT_EQ(RunHost(Service, {QStringLiteral("macro"), QStringLiteral("LoadCatDoc"), QString(), QString(), Dir}, &Out), 0);
    EXPECT_EQ(Out, QByteArray("LoadOK\n"));
    EXPECT_EQ(RunHost(Service, {QStringLiteral("macro"), QStringLiteral("LoadCatDoc"), QString(), QString(), QStringLiteral("C:\\x")}, &Out), 0);
    // Later ones load nothing and answer nothing: a host of its own reads its conversation's one empty line.
    EXPECT_EQ(Out, QByteArray("\n"));
}
