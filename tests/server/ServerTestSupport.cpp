/*
 * Gives the server tests a private session bus, a child server process and clients connected to
 * it. ArdTestInitialize has to run before anything touches the session bus, since both the
 * readiness check in Start and the server process use that bus. A test then takes a fresh service
 * name, starts the server under it and opens clients on the same name. The waiting methods keep
 * running this process's event loop, so that clients living here can answer the server meanwhile.
 */
#include "ServerTestSupport.h"

#include "TestSupport.h"
#include "drawing/DrawingObjects.h"
#include "host/PrivateBus.h"
#include "objects/ObjectsInit.h"
#include "platform/core/Modules.h"
#include "platform/hostlink/DdeMan.h"
#include "server/Edition.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

#include <csignal>
#include <sys/prctl.h>

namespace {
std::unique_ptr<TPrivateBus>& Bus() {
    static std::unique_ptr<TPrivateBus> B;
    return B;
}
int GServices = 0;

void Pump(int Ms) {
    QElapsedTimer T;
    T.start();
    while (T.elapsed() < Ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}
}  // namespace

void ArdTestInitialize() {
    // The bus first: nothing may have connected to another session bus before.
    StartModule(
        "tests.server.bus",
        [] {
            Bus() = std::make_unique<TPrivateBus>();
            QString Error;
            if (!Bus()->Start(&Error)) std::fprintf(stderr, "test_server: %s\n", qPrintable(Error));
        },
        [] { Bus().reset(); });
    InitializeObjects();
    InitializeDdeComponents();
    InitializeEdition();
    InitializeDrawingObjects();
}

// The process id separates test binaries running at once, the counter separates servers within
// one: process 4321 gets names ending in 4321_1, then 4321_2.
QString NextServiceName() { return QStringLiteral("pl.veltor.TestServer%1_%2").arg(QCoreApplication::applicationPid()).arg(++GServices); }

TServerProcess::~TServerProcess() {
    if (FProcess.state() != QProcess::NotRunning) {
        FProcess.kill();
        FProcess.waitForFinished(3000);
    }
}

bool TServerProcess::Start(const QString& Exe, const QString& Service, const QStringList& Args, const QStringList& Env) {
    QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
    E.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    E.insert(QStringLiteral("XDG_CONFIG_HOME"), TestConfigFolder());
    // Applied after the two defaults above, so an entry can override them. Only the first equals
    // sign splits: "A=b=c" sets A to "b=c".
    for (const QString& V : Env) E.insert(V.section(QLatin1Char('='), 0, 0), V.section(QLatin1Char('='), 1));
    FProcess.setProcessEnvironment(E);
    // Standard output goes straight to the test's own, while standard error stays captured for
    // ErrorOutput.
    FProcess.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    // A test binary that dies leaves no server behind.
    FProcess.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    FProcess.start(Exe, QStringList{QStringLiteral("--service"), Service} + Args);
    if (!FProcess.waitForStarted(10000)) return false;
    QDBusConnectionInterface* I = QDBusConnection::sessionBus().interface();
    QElapsedTimer T;
    T.start();
    while (T.elapsed() < 30000) {
        if (I->isServiceRegistered(Service).value()) return true;
        if (FProcess.state() == QProcess::NotRunning) return false;
        QThread::msleep(5);
    }
    return false;
}

bool TServerProcess::WaitForEnd(int Ms) {
    QElapsedTimer T;
    T.start();
    while (FProcess.state() != QProcess::NotRunning && T.elapsed() < Ms) {
        // Each round pumps events for about 10 ms, then blocks up to 10 ms on the process, so the
        // wait can overrun Ms slightly.
        Pump(10);
        FProcess.waitForFinished(10);
    }
    // A server killed by a signal counts as a crash exit and gives false, as does one still
    // running at the deadline.
    return FProcess.state() == QProcess::NotRunning && FProcess.exitStatus() == QProcess::NormalExit && FProcess.exitCode() == 0;
}

bool TServerProcess::StaysRunning(int Ms) {
    QElapsedTimer T;
    T.start();
    while (T.elapsed() < Ms && FProcess.state() != QProcess::NotRunning) {
        Pump(10);
        FProcess.waitForFinished(10);
    }
    return FProcess.state() != QProcess::NotRunning;
}

bool OpenClient(THostClient& Client, const QString& Service, bool Connect) {
    QString Error;
    if (!Client.Open(Service, &Error)) {
        // Marks the test failed without leaving it, so the caller must check the result before
        // using the client.
        ADD_FAILURE() << "open: " << Error.toStdString();
        return false;
    }
    if (Connect && !Client.Connect(&Error)) {
        ADD_FAILURE() << "connect: " << Error.toStdString();
        return false;
    }
    return true;
}
