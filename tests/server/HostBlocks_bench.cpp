// A big data block through the server process, against the bus alone, in the same run: a host sends a
// 16 MB block as the protocol does (a -254 total, then 2049 chunks of at most 8190 bytes, pipelined as
// the host client sends them) and the server reassembles it; the baseline is one bus call to the same server
// that carries the 16 MB at once (the server refuses it as over 8192 bytes after it has received it).
// The counter "ratio" is the first divided by the second. Build it Release (build/release) to measure.
#include "BenchBus.h"
#include "host/HostClient.h"
#include "platform/hostlink/HostBlocks.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <benchmark/benchmark.h>

#include <optional>

namespace {
constexpr qsizetype BlockBytes = 16 << 20;

// The server built beside the benchmarks, under Service, once it is on the bus.
void StartServer(QProcess& Server, const QString& Service) {
    QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
    E.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    Server.setProcessEnvironment(E);
    Server.start(QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/../app/ArdDO16_32Server")).absoluteFilePath(),
                 {QStringLiteral("--service"), Service});
    QDBusConnectionInterface* Bus = QDBusConnection::sessionBus().interface();
    QElapsedTimer Wait;
    Wait.start();
    while (!Bus->isServiceRegistered(Service).value() && Wait.elapsed() < 30000 && Server.state() != QProcess::NotRunning)
        QThread::msleep(5);
}

void BM_ChunkedBlockAgainstOneBusCall(benchmark::State& State) {
    if (!BenchBus()) return State.SkipWithError("no dbus-daemon");
    static int Services = 0;
    const QString Service = QStringLiteral("pl.veltor.BenchBlocks%1").arg(++Services);
    QProcess Server;
    StartServer(Server, Service);
    THostClient Host;
    if (!Host.Open(Service)) return State.SkipWithError("the server did not start");

    QByteArray Data(BlockBytes, '\0');
    QRandomGenerator Rng(16);
    for (qsizetype I = 0; I + 4 <= Data.size(); I += 4) {
        const quint32 V = Rng.generate();
        memcpy(Data.data() + I, &V, 4);
    }
    double ChunkedNs = 0, OneCallNs = 0;
    int64_t N = 0;
    for (auto _ : State) {
        QElapsedTimer T;
        T.start();
        int Chunks = 0;
        const HostBlocks::TPipe Through = Host.Pipe();
        const HostBlocks::TPipe Counting{[&](int32_t Code, const QByteArray& Block) {
                                             Chunks += Code == -255;
                                             Through.Post(Code, Block);
                                         },
                                         Through.Collect};
        const bool Sent = HostBlocks::SendBlockPipelined(Counting, 0, QByteArray(), Data);
        ChunkedNs += double(T.nsecsElapsed());
        if (!Sent || Chunks != 2049) return State.SkipWithError("the server refused a chunk");
        T.restart();
        QString Error;
        const int32_t R = Host.SendRaw(-255, Data, &Error);
        OneCallNs += double(T.nsecsElapsed());
        if (R != -1 || !Error.isEmpty()) return State.SkipWithError(qPrintable(QStringLiteral("the 16 MB call failed: ") + Error));
        ++N;
    }
    State.counters["chunked_ms"] = ChunkedNs / double(N) / 1e6;
    State.counters["one_call_ms"] = OneCallNs / double(N) / 1e6;
    State.counters["ratio"] = ChunkedNs / OneCallNs;
    State.SetBytesProcessed(int64_t(N) * BlockBytes);
    Server.terminate();
    if (!Server.waitForFinished(5000)) Server.kill();
    Server.waitForFinished(1000);
}
BENCHMARK(BM_ChunkedBlockAgainstOneBusCall)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The inbound stream read back (block 13 requests, each answered by the server's -251 with the next
// 8190 bytes) at 1, 4 and 16 MB, against one bus call carrying 16 MB to the same server in the same run.
// "ratio" is the read-back's time over the one call's; "per_mb_ms" shows that the time grows linearly.
// The second argument is how many requests the host keeps on their way (1: each waits for its answer).
void BM_StreamReadBackAgainstOneBusCall(benchmark::State& State) {
    if (!BenchBus()) return State.SkipWithError("no dbus-daemon");
    static int Services = 0;
    const QString Service = QStringLiteral("pl.veltor.BenchReadBack%1").arg(++Services);
    QProcess Server;
    StartServer(Server, Service);
    THostClient Host;
    if (!Host.Open(Service)) return State.SkipWithError("the server did not start");
    const qsizetype Bytes = qsizetype(State.range(0)) << 20;
    QByteArray Data(Bytes, '\0');
    QRandomGenerator Rng(13);
    for (qsizetype I = 0; I + 4 <= Data.size(); I += 4) {
        const quint32 V = Rng.generate();
        memcpy(Data.data() + I, &V, 4);
    }
    const QByteArray Call(BlockBytes, 'c');
    double ReadNs = 0, OneCallNs = 0;
    int64_t N = 0;
    for (auto _ : State) {
        // The stream afresh (its first piece as 14): reading starts at its beginning again.
        if (!Host.AppendStream(Data, true)) return State.SkipWithError("the stream was refused");
        QElapsedTimer T;
        T.start();
        const std::optional<QByteArray> Back = Host.ReadStream(Bytes, nullptr, int(State.range(1)));
        ReadNs += double(T.nsecsElapsed());
        if (!Back || *Back != Data) return State.SkipWithError("the stream came back otherwise");
        T.restart();
        QString Error;
        const int32_t R = Host.SendRaw(-255, Call, &Error);
        OneCallNs += double(T.nsecsElapsed());
        if (R != -1 || !Error.isEmpty()) return State.SkipWithError(qPrintable(QStringLiteral("the 16 MB call failed: ") + Error));
        ++N;
    }
    State.counters["read_ms"] = ReadNs / double(N) / 1e6;
    State.counters["per_mb_ms"] = ReadNs / double(N) / 1e6 / double(State.range(0));
    State.counters["one_call_ms"] = OneCallNs / double(N) / 1e6;
    State.counters["ratio"] = ReadNs / OneCallNs;
    State.SetBytesProcessed(int64_t(N) * Bytes);
    Server.terminate();
    if (!Server.waitForFinished(5000)) Server.kill();
    Server.waitForFinished(1000);
}
BENCHMARK(BM_StreamReadBackAgainstOneBusCall)
    ->Args({1, THostClient::ReadsInFlight})
    ->Args({4, THostClient::ReadsInFlight})
    ->Args({16, THostClient::ReadsInFlight})
    ->Args({16, 1})
    ->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
