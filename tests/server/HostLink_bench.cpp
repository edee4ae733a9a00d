// The host link's speed against plain D-Bus on the same private bus, in the same run:
//  - a command that opens no dialog (a repeated LoadCatDoc), executed by a host, against a bare method
//    call to the same server process (org.freedesktop.DBus.Peer.Ping, answered by Qt's bus code);
//  - the server's start until its service is on the bus, against the start of a minimal Qt D-Bus service;
//  - the server's start until it answers its first command (idle), against the minimal service's first
//    answer from its event loop.
// The counter "ratio" is the first divided by the second. Each benchmark starts its own dbus-daemon, so
// the binary needs no session; build it Release (build/release) to measure.
#include "BenchBus.h"
#include "host/HostClient.h"
#include "host/PrivateBus.h"
#include "platform/hostlink/HostLink.h"

#include "catalogs/SampleCatalogs.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {
bool Bus() { return BenchBus(); }

QString Sibling(const QString& Relative) {
    return QFileInfo(QCoreApplication::applicationDirPath() + QLatin1Char('/') + Relative).absoluteFilePath();
}

int Services = 0;

// Starts Exe and waits until Service is on the bus; the time taken in ns, or -1.
double StartService(QProcess& P, const QString& Exe, const QStringList& Args, const QString& Service) {
    QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
    E.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    P.setProcessEnvironment(E);
    QDBusConnectionInterface* I = QDBusConnection::sessionBus().interface();
    QElapsedTimer T;
    T.start();
    P.start(Exe, Args);
    while (!I->isServiceRegistered(Service).value()) {
        if (P.state() == QProcess::NotRunning && T.elapsed() > 100) return -1;
        if (T.elapsed() > 30000) return -1;
        QThread::usleep(200);
    }
    return double(T.nsecsElapsed());
}

void StopService(QProcess& P) {
    P.terminate();
    if (!P.waitForFinished(5000)) P.kill();
    P.waitForFinished(1000);
}

void BM_HostLinkCommandRoundTrip(benchmark::State& State) {
    if (!Bus()) return State.SkipWithError("no dbus-daemon");
    const QString Service = QStringLiteral("pl.veltor.Bench%1").arg(++Services);
    QProcess Server;
    if (StartService(Server, Sibling(QStringLiteral("../app/ArdDO16_32Server")), {QStringLiteral("--service"), Service}, Service) < 0)
        return State.SkipWithError("the server did not start");
    THostClient Host;
    if (!Host.Open(Service) || !Host.Connect() || !Host.Execute({"LoadCatDoc", "", "", ""}))
        return State.SkipWithError("no conversation");
    QDBusConnection Conn = QDBusConnection::sessionBus();
    const QDBusMessage Ping = QDBusMessage::createMethodCall(Service, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.Peer"),
                                                             QStringLiteral("Ping"));
    double CommandNs = 0, PingNs = 0;
    int64_t N = 0;
    for (auto _ : State) {
        QElapsedTimer T;
        T.start();
        Host.Execute({"LoadCatDoc", "", "", ""});
        CommandNs += double(T.nsecsElapsed());
        T.restart();
        Conn.call(Ping);
        PingNs += double(T.nsecsElapsed());
        ++N;
    }
    State.counters["command_us"] = CommandNs / double(N) / 1000;
    State.counters["bare_call_us"] = PingNs / double(N) / 1000;
    State.counters["ratio"] = CommandNs / PingNs;
    Host.Disconnect();
    StopService(Server);
}
BENCHMARK(BM_HostLinkCommandRoundTrip)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// Arg 0: against a core application; 1: against a widgets application (the GUI libraries the server
// loads are then loaded by both).
void BM_ServerStartToServiceRegistered(benchmark::State& State) {
    if (!Bus()) return State.SkipWithError("no dbus-daemon");
    const bool Gui = State.range(0) != 0;
    double ServerNs = 0, MinimalNs = 0;
    int64_t N = 0;
    for (auto _ : State) {
        const QString A = QStringLiteral("pl.veltor.BenchStart%1").arg(++Services);
        const QString B = QStringLiteral("pl.veltor.BenchMinimal%1").arg(Services);
        QProcess Server, Minimal;
        QStringList MinimalArgs{B};
        if (Gui) MinimalArgs << QStringLiteral("--gui");
        const double S = StartService(Server, Sibling(QStringLiteral("../app/ArdDO16_32Server")), {QStringLiteral("--service"), A}, A);
        const double M = StartService(Minimal, Sibling(QStringLiteral("server/ard_minimal_service")), MinimalArgs, B);
        StopService(Server);
        StopService(Minimal);
        if (S < 0 || M < 0) return State.SkipWithError("a service did not start");
        ServerNs += S;
        MinimalNs += M;
        ++N;
    }
    State.counters["server_ms"] = ServerNs / double(N) / 1e6;
    State.counters["minimal_ms"] = MinimalNs / double(N) / 1e6;
    State.counters["ratio"] = ServerNs / MinimalNs;
}
BENCHMARK(BM_ServerStartToServiceRegistered)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// Start until idle: the server queues calls until its modules have started and its message loop runs,
// so the answer to its first command marks its idle state; the minimal service (a widgets application)
// answers any call from its event loop. Both are asked the same way, over the benchmark's own bus
// connection, from the start of the process; the server reads the sample catalogues, as a server does.
// The two start one after the other, and which starts first alternates: on the virtual machines CI uses,
// the process started first after the previous pair has ended takes about 3 ms longer to reach main,
// whichever it is. The ratios of each order are printed too.
void BM_ServerStartToIdle(benchmark::State& State) {
    if (!Bus()) return State.SkipWithError("no dbus-daemon");
    static QTemporaryDir CatalogDir;
    static const QString Catalogs = MakeSampleCatalogs(CatalogDir);
    if (Catalogs.isEmpty()) return State.SkipWithError("the sample catalogues could not be made");
    double ServerNs = 0, MinimalNs = 0, ServerBest = 1e300, MinimalBest = 1e300;
    double OrderNs[2][2] = {};  // [server first?][server, minimal]
    int64_t N = 0;
    QDBusConnection Conn = QDBusConnection::sessionBus();
    auto Call = [&](const QString& Service, const QString& Path, const QString& Interface, const QString& Member) {
        return Conn.call(QDBusMessage::createMethodCall(Service, Path, Interface, Member), QDBus::Block, 30000);
    };
    const QString HostLink = QString::fromLatin1(HostLinkNames::Interface);
    const QString Topic = THostClient().TopicPath;
    for (auto _ : State) {
        const QString A = QStringLiteral("pl.veltor.BenchIdle%1").arg(++Services);
        const QString B = QStringLiteral("pl.veltor.BenchIdleMinimal%1").arg(Services);
        QProcess Server, Minimal;
        // The time to idle in ns, or -1.
        auto StartServer = [&]() -> double {
            QElapsedTimer T;
            T.start();
            if (StartService(Server, Sibling(QStringLiteral("../app/ArdDO16_32Server")),
                             {QStringLiteral("--service"), A, QStringLiteral("--catalogs"), Catalogs}, A) < 0)
                return -1;
            const QDBusMessage Connected = Call(A, Topic, HostLink, QStringLiteral("Connect"));
            const double Ns = double(T.nsecsElapsed());
            if (Connected.type() != QDBusMessage::ReplyMessage || Connected.arguments().size() != 1) return -1;
            QDBusMessage Disconnect = QDBusMessage::createMethodCall(A, Topic, HostLink, QStringLiteral("Disconnect"));
            Disconnect << Connected.arguments()[0];
            Conn.call(Disconnect);
            return Ns;
        };
        auto StartMinimal = [&]() -> double {
            QElapsedTimer T;
            T.start();
            if (StartService(Minimal, Sibling(QStringLiteral("server/ard_minimal_service")), {B, QStringLiteral("--gui")}, B) < 0 ||
                Call(B, QStringLiteral("/"), QStringLiteral("pl.veltor.Minimal"), QStringLiteral("Idle")).type() !=
                    QDBusMessage::ReplyMessage)
                return -1;
            return double(T.nsecsElapsed());
        };
        const bool ServerFirst = N % 2 == 0;
        double S = -1, M = -1;
        if (ServerFirst) {
            S = StartServer();
            if (S >= 0) M = StartMinimal();
        } else {
            M = StartMinimal();
            if (M >= 0) S = StartServer();
        }
        StopService(Server);
        StopService(Minimal);
        if (S < 0 || M < 0) return State.SkipWithError("a service did not become idle");
        ServerNs += S;
        MinimalNs += M;
        OrderNs[ServerFirst][0] += S;
        OrderNs[ServerFirst][1] += M;
        ServerBest = std::min(ServerBest, S);
        MinimalBest = std::min(MinimalBest, M);
        ++N;
    }
    State.counters["server_ms"] = ServerNs / double(N) / 1e6;
    State.counters["minimal_ms"] = MinimalNs / double(N) / 1e6;
    State.counters["ratio"] = ServerNs / MinimalNs;
    State.counters["ratio_server_first"] = OrderNs[1][0] / OrderNs[1][1];
    if (N > 1) State.counters["ratio_minimal_first"] = OrderNs[0][0] / OrderNs[0][1];
    // Best of the starts on each side: the least disturbed by other work on the machine.
    State.counters["server_best_ms"] = ServerBest / 1e6;
    State.counters["minimal_best_ms"] = MinimalBest / 1e6;
    State.counters["best_ratio"] = ServerBest / MinimalBest;
}
BENCHMARK(BM_ServerStartToIdle)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
