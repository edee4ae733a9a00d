// The process outlives no dialog a host request holds. Each request that opens a window (the catalogue
// commands, CalcUFRad, the two picture commands and block 16, the underfloor calculation, which answers
// when its dialog closes) is made by a host of its own (an ard-host process) on the server as shipped
// with its dialog hook (tests/server/dialogserver); while its dialog is open the conversations end in
// each of three ways: another host says CloseEnabled and leaves; CloseEnabled has come and the last
// conversation closes; the requesting host dies (SIGKILL) after CloseEnabled. The dialog stays and the
// server answers; once the dialog is closed the request ends and the server ends as asked.
#include "ServerTestSupport.h"
#include "TestSupport.h"
#include "catalogs/SampleCatalogs.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <csignal>
#include <sys/types.h>
#include "TestPaths.h"

namespace {

QByteArray Le32(int32_t V) { return I32(V); }

// A picture object's record holding a 2 x 2 bitmap (the drawing block of code 12).
QByteArray BitmapPicture() {
    QByteArray Pixels;
    for (int Y = 0; Y < 2; ++Y) Pixels += QByteArray("\x00\x00\xff\xff\x00\x00", 6) + QByteArray(2, '\0');
    const QByteArray Info = Le32(40) + Le32(2) + Le32(2) + I16(1) + I16(24) + Le32(0) + Le32(int32_t(Pixels.size())) + Le32(2835) +
                            Le32(2835) + Le32(0) + Le32(0);
    const QByteArray Bmp = QByteArray("BM") + Le32(14 + 40 + int32_t(Pixels.size())) + Le32(0) + Le32(54) + Info + Pixels;
    double Date = 45000.5;
    QByteArray R = Le32(0) + I16(0) + Le32(5) + Le32(6) + I16(0) + QByteArray(1, '\0') + Le32(40) + Le32(20);
    R += QByteArray(1, '\1') + QByteArray(reinterpret_cast<const char*>(&Date), 8) + QByteArray("\0\0\1", 3) + QByteArray(1, '\3');
    R += QByteArray(1, '\1') + QByteArray(2, '\0') + Le32(-2147483647);
    return R + I16(5) + QByteArray("a.bmp") + Le32(int32_t(Bmp.size())) + Bmp;
}

const QByteArray Dxf = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n100\n0\nENDSEC\n0\nEOF\n";

enum class TEnding { OtherHostCloseEnabled, LastConversationCloses, HostDies };

const char* EndingName(TEnding E) {
    switch (E) {
    case TEnding::OtherHostCloseEnabled: return "another host says CloseEnabled and leaves";
    case TEnding::LastConversationCloses: return "the last conversation closes";
    case TEnding::HostDies: return "the requesting host dies";
    }
    return "";
}

// A request that opens a window: the ard-host script lines that prepare and make it.
struct TRequest {
    const char* Name;
    QStringList Setup;
    QString Request;
    bool Block16 = false;
    bool Catalogues = false;  // the command shows a catalogue: LoadCatDoc first
};

class HostDialogEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Sample = std::make_unique<QTemporaryDir>();
        SampleDir = MakeSampleCatalogs(*Sample);
    }
    static void TearDownTestSuite() { Sample.reset(); }

    void SetUp() override {
        ASSERT_FALSE(SampleDir.isEmpty()) << "the sample catalogues could not be made";
        Work = TestTempFolder() + QStringLiteral("/dialog-end");
        QDir(Work).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Work));
        Write(QStringLiteral("plan.dxf"), Dxf);
        QByteArray Area = QByteArray(8, '\0') + (Work + QStringLiteral("/plan.dxf")).toLocal8Bit() + '\0';
        Write(QStringLiteral("params.bin"), I16(int16_t(Area.size())) + Area);
        Write(QStringLiteral("picture.bin"), BitmapPicture());
        Write(QStringLiteral("empty.bin"), QByteArray());
        QFile Calc(SourcePath("/tests/catalogs/underfloor/fixtures/calcufrad-sample.bin"));
        ASSERT_TRUE(Calc.open(QIODevice::ReadOnly));
        Write(QStringLiteral("calc.bin"), Calc.readAll());
    }
    void TearDown() override {
        if (A.state() != QProcess::NotRunning) {
            A.kill();
            A.waitForFinished(10000);
        }
    }
    QString Write(const QString& Name, const QByteArray& Bytes) {
        QFile F(Work + QLatin1Char('/') + Name);
        EXPECT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
        F.write(Bytes);
        return F.fileName();
    }
    QString W(const char* Name) const { return Work + QLatin1Char('/') + QLatin1String(Name); }

    std::vector<TRequest> Catalogue(std::initializer_list<std::pair<const char*, const char*>> Commands) const {
        std::vector<TRequest> L;
        for (const auto& [Command, Symbol] : Commands)
            L.push_back({Command, {}, QStringLiteral("execute %1 %2").arg(QLatin1String(Command), QLatin1String(Symbol)), false, true});
        return L;
    }
    std::vector<TRequest> Others() const {
        return {
            {"CalcUFRad", {QStringLiteral("stream-in ") + W("calc.bin")}, QStringLiteral("execute CalcUFRad 4711")},
            {"VipImageLoadFromFile", {QStringLiteral("raw 2 ") + W("params.bin")}, QStringLiteral("execute VipImageLoadFromFile 4711")},
            {"VipImageEdit", {QStringLiteral("picture ") + W("picture.bin"), QStringLiteral("record")},
             QStringLiteral("execute VipImageEdit 4711")},
            // Block 16 answers when its dialog closes; negative, so that it keeps the stream sent.
            {"block 16", {QStringLiteral("stream-in ") + W("calc.bin")}, QStringLiteral("raw -16 ") + W("empty.bin"), true},
        };
    }

    // The next dialog the server tells after those seen (true), or false when the server or the host
    // ended first.
    bool WaitDialog(int N, bool HostMayEnd) {
        const QString Open = Dialogs + QStringLiteral("/open-%1").arg(N);
        QElapsedTimer T;
        T.start();
        while (T.elapsed() < 120000 && Server->Running()) {
            QFile F(Open);
            if (F.open(QIODevice::ReadOnly) && F.readAll().contains('\n')) return true;
            if (QFile::exists(Dialogs + QStringLiteral("/box-%1").arg(N))) {
                ADD_FAILURE() << "a message box instead of a dialog";
                return false;
            }
            if (HostMayEnd && A.state() == QProcess::NotRunning) return false;
            Probe->Serve(10);
        }
        return false;
    }
    void CloseDialog(int N) {
        QFile F(Dialogs + QStringLiteral("/close-%1.tmp").arg(N));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("ok");
        F.close();
        ASSERT_TRUE(F.rename(Dialogs + QStringLiteral("/close-%1").arg(N)));
    }
    // The server answers a block: every call queued before it has been handled.
    bool Answers() {
        QString Error;
        const int32_t R = Probe->SendRaw(99, QByteArray(), &Error);
        return R == -1 && Error.isEmpty() && Server->Running();
    }
    static QSet<QString> BusNames() {
        const QStringList L = QDBusConnection::sessionBus().interface()->registeredServiceNames().value();
        return QSet<QString>(L.begin(), L.end());
    }

    void Run(const TRequest& R, TEnding E) {
        SCOPED_TRACE(std::string(R.Name) + ", " + EndingName(E));
        Dialogs = Work + QStringLiteral("/dialogs-%1").arg(++Runs);
        ASSERT_TRUE(QDir().mkpath(Dialogs));
        const QString Service = NextServiceName();
        Server = std::make_unique<TServerProcess>();
        ASSERT_TRUE(Server->Start(BuiltProgram(ArdPath::DialogServerExe), Service, {QStringLiteral("--catalogs"), SampleDir},
                                  {QStringLiteral("ARD_DIALOG_DIR=") + Dialogs}));
        // The catalogues loaded by a conversation that is gone before the request: no close is asked yet.
        Probe = std::make_unique<THostClient>(4799);
        ASSERT_TRUE(OpenClient(*Probe, Service, R.Catalogues));
        if (R.Catalogues) {
            ASSERT_TRUE(Probe->Execute({"LoadCatDoc", "", "", SampleDir.toLocal8Bit()}));
            ASSERT_TRUE(Probe->Disconnect());
        }
        THostClient Other(4798);
        ASSERT_TRUE(OpenClient(Other, Service, E == TEnding::LastConversationCloses));

        QStringList Script;
        if (E != TEnding::OtherHostCloseEnabled) Script << QStringLiteral("execute CloseEnabled");
        // Block 16 needs no conversation: the one left is the other host's, which then closes.
        if (E == TEnding::LastConversationCloses && R.Block16) Script << QStringLiteral("disconnect");
        Script << R.Setup << R.Request;
        Write(QStringLiteral("script.txt"), (Script.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        const QSet<QString> Before = BusNames();
        A.setProcessChannelMode(QProcess::ForwardedChannels);
        A.start(BuiltProgram(ArdPath::HostExe),
                {QStringLiteral("--service"), Service, QStringLiteral("--window"), QStringLiteral("4711"), QStringLiteral("script"),
                 W("script.txt")});
        ASSERT_TRUE(WaitDialog(1, true)) << "no dialog";
        const QSet<QString> HostNames = BusNames() - Before;

        switch (E) {
        case TEnding::OtherHostCloseEnabled:
            ASSERT_TRUE(Other.Connect());
            ASSERT_TRUE(Other.Execute({"CloseEnabled"}));
            ASSERT_TRUE(Other.Disconnect());
            break;
        case TEnding::LastConversationCloses: ASSERT_TRUE(Other.Disconnect()); break;
        case TEnding::HostDies: {
            A.kill();
            ASSERT_TRUE(A.waitForFinished(30000));
            // The bus has told the server: it drops a name before it answers a later question about it.
            QElapsedTimer T;
            T.start();
            while (BusNames().intersects(HostNames) && T.elapsed() < 30000) QThread::msleep(5);
            ASSERT_FALSE(BusNames().intersects(HostNames));
            break;
        }
        }
        // The dialog is still there and the server answers.
        ASSERT_TRUE(Answers()) << "the server ended under the dialog";
        EXPECT_FALSE(QFile::exists(Dialogs + QStringLiteral("/open-2")));
        // Every dialog of the request closed by OK, one after another, until the request has ended (a
        // dead host's request ends with the server).
        int N = 1;
        for (;;) {
            CloseDialog(N);
            ++N;
            if (!WaitDialog(N, E != TEnding::HostDies)) break;
            ASSERT_LT(N, 5);
        }
        if (E != TEnding::HostDies) {
            if (A.state() != QProcess::NotRunning) {
                ASSERT_TRUE(A.waitForFinished(60000));
            }
            EXPECT_EQ(A.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(A.exitCode(), 0);
        }
        // And the server ends as it was asked to, by itself.
        EXPECT_TRUE(Server->WaitForEnd(60000));
    }

    static inline std::unique_ptr<QTemporaryDir> Sample;
    static inline QString SampleDir;
    QString Work, Dialogs;
    int Runs = 0;
    std::unique_ptr<TServerProcess> Server;
    std::unique_ptr<THostClient> Probe;
    QProcess A;
};

const TEnding Endings[] = {TEnding::OtherHostCloseEnabled, TEnding::LastConversationCloses, TEnding::HostDies};

// A server start is most of a case's processor time: a suite for each request, so that each CTest
// entry stays short on a loaded machine.
class HostDialogEndSelectRad : public HostDialogEnd {};
class HostDialogEndViewRad : public HostDialogEnd {};
class HostDialogEndInfoRad : public HostDialogEnd {};
class HostDialogEndSelectDzt : public HostDialogEnd {};
class HostDialogEndViewDzt : public HostDialogEnd {};
class HostDialogEndInfoDzt : public HostDialogEnd {};
class HostDialogEndSelectPipe : public HostDialogEnd {};
class HostDialogEndViewPipe : public HostDialogEnd {};
class HostDialogEndInfoPipe : public HostDialogEnd {};
class HostDialogEndSelectProd : public HostDialogEnd {};
class HostDialogEndViewProd : public HostDialogEnd {};
class HostDialogEndInfoProd : public HostDialogEnd {};
class HostDialogEndCalcUFRad : public HostDialogEnd {};
class HostDialogEndVipImageLoadFromFile : public HostDialogEnd {};
class HostDialogEndVipImageEdit : public HostDialogEnd {};
class HostDialogEndBlock16 : public HostDialogEnd {};

// A host stopped (SIGSTOP) while the server sends it a block holds no other host: the server waits for
// its answer a limited time, then takes it as gone and answers the others.
class HostFrozen : public HostDialogEnd {};

}  // namespace

#define ARD_DIALOG_END_TEST(Suite, Requests)          \
    TEST_F(Suite, TheServerOutlivesNoDialog) {        \
        for (const TRequest& R : Requests)            \
            for (TEnding E : Endings) {               \
                Run(R, E);                            \
                if (HasFatalFailure()) return;        \
            }                                         \
    }

ARD_DIALOG_END_TEST(HostDialogEndSelectRad, Catalogue({{"SelectRad", "CZ-AL-600"}}))
ARD_DIALOG_END_TEST(HostDialogEndViewRad, Catalogue({{"ViewRad", "P22-600"}}))
ARD_DIALOG_END_TEST(HostDialogEndInfoRad, Catalogue({{"InfoRad", "P11-500"}}))
ARD_DIALOG_END_TEST(HostDialogEndSelectDzt, Catalogue({{"SelectDzt", "ZK-20"}}))
ARD_DIALOG_END_TEST(HostDialogEndViewDzt, Catalogue({{"ViewDzt", "ZK-20"}}))
ARD_DIALOG_END_TEST(HostDialogEndInfoDzt, Catalogue({{"InfoDzt", "ZK-20"}}))
ARD_DIALOG_END_TEST(HostDialogEndSelectPipe, Catalogue({{"SelectPipe", "CU-R220"}}))
ARD_DIALOG_END_TEST(HostDialogEndViewPipe, Catalogue({{"ViewPipe", "CU-R220"}}))
ARD_DIALOG_END_TEST(HostDialogEndInfoPipe, Catalogue({{"InfoPipe", "STAL-OC"}}))
ARD_DIALOG_END_TEST(HostDialogEndSelectProd, Catalogue({{"SelectProd", "CALORA"}}))
ARD_DIALOG_END_TEST(HostDialogEndViewProd, Catalogue({{"ViewProd", "VALTEC"}}))
ARD_DIALOG_END_TEST(HostDialogEndInfoProd, Catalogue({{"InfoProd", "VALTEC"}}))
ARD_DIALOG_END_TEST(HostDialogEndCalcUFRad, std::vector<TRequest>{Others()[0]})
ARD_DIALOG_END_TEST(HostDialogEndVipImageLoadFromFile, std::vector<TRequest>{Others()[1]})
ARD_DIALOG_END_TEST(HostDialogEndVipImageEdit, std::vector<TRequest>{Others()[2]})
ARD_DIALOG_END_TEST(HostDialogEndBlock16, std::vector<TRequest>{Others()[3]})

TEST_F(HostFrozen, AStoppedHostHoldsNoOtherHost) {
    Dialogs = Work + QStringLiteral("/dialogs-frozen");
    ASSERT_TRUE(QDir().mkpath(Dialogs));
    const QString Service = NextServiceName();
    Server = std::make_unique<TServerProcess>();
    ASSERT_TRUE(Server->Start(BuiltProgram(ArdPath::DialogServerExe), Service, {QStringLiteral("--catalogs"), SampleDir},
                              {QStringLiteral("ARD_DIALOG_DIR=") + Dialogs}));
    Probe = std::make_unique<THostClient>(4799);
    ASSERT_TRUE(OpenClient(*Probe, Service));
    // The host edits a picture; once its dialog closes the server sends the picture back to it.
    Write(QStringLiteral("script.txt"),
          (QStringLiteral("picture ") + W("picture.bin") + QStringLiteral("\nrecord\nexecute VipImageEdit 4711\n")).toUtf8());
    A.setProcessChannelMode(QProcess::ForwardedChannels);
    A.start(BuiltProgram(ArdPath::HostExe), {QStringLiteral("--service"), Service, QStringLiteral("--window"),
                                             QStringLiteral("4711"), QStringLiteral("script"), W("script.txt")});
    ASSERT_TRUE(WaitDialog(1, true)) << "no dialog";
    // Stopped with its dialog open: the server's send after the dialog finds it stopped.
    ASSERT_EQ(::kill(pid_t(A.processId()), SIGSTOP), 0);
    struct TResume {
        QProcess& P;
        ~TResume() {
            if (P.state() != QProcess::NotRunning) ::kill(pid_t(P.processId()), SIGCONT);
        }
    } Resume{A};
    CloseDialog(1);
    // The dialog's hook has taken the answer and clicked: the server is on its way to the send.
    QElapsedTimer T;
    T.start();
    while (QFile::exists(Dialogs + QStringLiteral("/close-1")) && T.elapsed() < 60000) Probe->Serve(10);
    ASSERT_FALSE(QFile::exists(Dialogs + QStringLiteral("/close-1")));
    // Another host's call that is no block (blocks are served during the send) is answered.
    QDBusConnection Bus = QDBusConnection::sessionBus();
    QDBusMessage Connect = QDBusMessage::createMethodCall(Service, QStringLiteral("/DDECatView32Topic"),
                                                          QStringLiteral("pl.veltor.HostLink"), QStringLiteral("Connect"));
    const QDBusMessage Reply = Bus.call(Connect, QDBus::Block, 60000);
    ASSERT_EQ(Reply.type(), QDBusMessage::ReplyMessage) << Reply.errorMessage().toStdString();
    ASSERT_TRUE(Server->Running());
    QDBusMessage Disconnect = QDBusMessage::createMethodCall(Service, QStringLiteral("/DDECatView32Topic"),
                                                             QStringLiteral("pl.veltor.HostLink"), QStringLiteral("Disconnect"));
    Disconnect << Reply.arguments().value(0);
    EXPECT_EQ(Bus.call(Disconnect, QDBus::Block, 60000).type(), QDBusMessage::ReplyMessage);
    // The stopped host goes on where it was; the server, which let it go, goes on too.
    ASSERT_EQ(::kill(pid_t(A.processId()), SIGCONT), 0);
    if (A.state() != QProcess::NotRunning) {
        ASSERT_TRUE(A.waitForFinished(60000));
    }
    EXPECT_TRUE(Probe->Execute({"CloseEnabled"}));
    EXPECT_TRUE(Probe->Disconnect());
    EXPECT_TRUE(Server->WaitForEnd(60000));
}
