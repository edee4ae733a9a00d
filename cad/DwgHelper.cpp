#include "cad/DwgHelper.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <utility>

#ifndef ARD_DWG_HELPER_DIR
#define ARD_DWG_HELPER_DIR ""
#endif

namespace {

// A drawing takes 0.01 to 0.5 s in a warm helper and 2 s more for a new one; a reading past this (all
// its helpers together) is caught in a loop.
constexpr int HelperTimeoutMs = 120000;
// The engines' reading and DXF writing are single calls that say nothing inside, each linear in the
// drawing: of a million entities (74 MB of DWG) 14-26 s and 51-54 s at a load of 20 on three cores, and
// at more load one ran past 120 s (22 for a drawing the product wrote). Every this many bytes of DWG
// count the limit once more, so that no drawing's size is what ends its reading; a small drawing an
// engine hangs on still ends at the limit.
constexpr long long LimitBytes = 16 * 1024 * 1024;
// Bytes an engine hung or crashed on are remembered, at most this many.
constexpr size_t BrokenLimit = 64;
// The helper's answer line starts with this; everything else on its stdout is the engines' chatter.
constexpr char AnswerPrefix[] = "@ard-dwg ";
// The line the helper says before an engine starts on a request.
constexpr char TakenLine[] = "@ard-dwg-taken";
// Said by the helper as an engine ends a step of a drawing (read, its DXF written, checked): a helper
// that says it is alive, and the time limit starts again from it.
constexpr char ProgressLine[] = "@ard-dwg-step";
// How often the wait for the helper looks at the reading's Cancel.
constexpr int CancelLookMs = 50;
// The cache holds at most this many bytes of DXF; the oldest conversions go first.
constexpr qsizetype CacheLimit = 256 * 1024 * 1024;

// The running helper: started with "--serve", it answers one request a line. Used only from the thread
// that started it (QProcess belongs to its thread); another thread gets a helper of its own for its read.
struct THelper {
    QProcess* Process = nullptr;
    QThread* Thread = nullptr;
    QString Node, Folder;

    // Asks the process too: without an event loop a helper that died while idle shows as running until
    // someone waits on it, and its death would be taken for a crash under the next drawing.
    bool Running() const
    {
        if (Process && Process->state() == QProcess::Running) Process->waitForFinished(0);
        return Process && Process->state() == QProcess::Running;
    }
    void Stop()
    {
        if (!Process) return;
        Process->kill();
        Process->waitForFinished(5000);
        delete Process;
        Process = nullptr;
    }
};

// The outcome of a reading during which an engine hung or took the helper down: the error, or the second
// engine's partial reading.
struct TBroken {
    int Number = 0;
    QString Detail;
    TDwgReading Partial;
};

struct TState {
    std::mutex Lock;
    int TimeoutMs = HelperTimeoutMs;
    QString Folder = QStringLiteral(ARD_DWG_HELPER_DIR);
    QString Node = QStringLiteral("node");
    std::unordered_map<std::string, TDwgReading> Cache;
    std::deque<std::string> Order;
    qsizetype CachedBytes = 0;
    // Such bytes are not read again in the process: each reading would wait as long or crash again.
    std::unordered_map<std::string, TBroken> Broken;
    std::deque<std::string> BrokenOrder;
    int Runs = 0;
    int Starts = 0;
    // One conversion at a time goes to the kept helper.
    std::mutex HelperLock;
    // Kept for the process's whole life: at its end the helper sees its input close and ends too.
    THelper Helper;
    std::atomic<qint64> BusyPid{0};
};

TState& State()
{
    static TState S;
    return S;
}

const char* EngineArgument(TDwgEngine Which)
{
    switch (Which) {
    case TDwgEngine::LibreDwg: return "libredwg";
    case TDwgEngine::LibDxfrw: return "libdxfrw";
    case TDwgEngine::Auto: break;
    }
    return "auto";
}

[[noreturn]] void Fail(int Number, const QString& Detail = {})
{
    QString Text = DwgErrorText(Number);
    if (!Detail.isEmpty()) Text += QStringLiteral(" (") + Detail + QLatin1Char(')');
    throw EDxfError(Number, Text);
}

std::string CacheKey(const QByteArray& Dwg, TDwgEngine Which)
{
    QByteArray Key = QCryptographicHash::hash(Dwg, QCryptographicHash::Sha256);
    Key.append(char('0' + int(Which)));
    return Key.toStdString();
}

} // namespace

String DwgErrorText(int Number)
{
    switch (Number) {
    case ceNoDwgReader:
        return QStringLiteral("Rysunki DWG nie mogą być wczytane: brak programu Node lub pakietów czytnika DWG.");
    case ceDwgUnreadable: return QStringLiteral("Plik nie jest rysunkiem DWG, który można wczytać.");
    case ceDwgTimeout: return QStringLiteral("Czytnik DWG nie zakończył pracy w wyznaczonym czasie.");
    case ceDwgDamaged: return QStringLiteral("Plik DWG jest uszkodzony.");
    case ceDwgPartial:
        return QStringLiteral("Rysunek DWG został wczytany tylko częściowo (przez zapasowy czytnik) i nie może być zapisany.");
    default: return {};
    }
}

bool IsDwg(const QByteArray& Bytes)
{
    if (Bytes.size() < 6 || !Bytes.startsWith("AC10")) return false;
    return Bytes[4] >= '0' && Bytes[4] <= '9' && Bytes[5] >= '0' && Bytes[5] <= '9';
}

QString DwgHelperFolder()
{
    std::lock_guard Guard(State().Lock);
    return State().Folder;
}

void SetDwgHelperFolder(const QString& Folder)
{
    std::lock_guard Guard(State().Lock);
    State().Folder = Folder;
}

QString DwgNodeProgram()
{
    std::lock_guard Guard(State().Lock);
    return State().Node;
}

void SetDwgNodeProgram(const QString& Program)
{
    std::lock_guard Guard(State().Lock);
    State().Node = Program;
}

void ClearDwgCache()
{
    std::lock_guard Guard(State().Lock);
    State().Cache.clear();
    State().Order.clear();
    State().CachedBytes = 0;
    State().Broken.clear();
    State().BrokenOrder.clear();
}

int DwgHelperTimeout()
{
    std::lock_guard Guard(State().Lock);
    return State().TimeoutMs;
}

void SetDwgHelperTimeout(int Milliseconds)
{
    std::lock_guard Guard(State().Lock);
    State().TimeoutMs = Milliseconds > 0 ? Milliseconds : HelperTimeoutMs;
}

int DwgHelperRuns()
{
    std::lock_guard Guard(State().Lock);
    return State().Runs;
}

void StopDwgHelper()
{
    std::lock_guard Serial(State().HelperLock);
    if (State().Helper.Thread == QThread::currentThread()) State().Helper.Stop();
}

int DwgHelperStarts()
{
    std::lock_guard Guard(State().Lock);
    return State().Starts;
}

qint64 DwgHelperBusyProcess() { return State().BusyPid.load(); }

namespace {

struct TAnswer {
    int Code = -1;   // -1: the helper ended or did not answer in time
    bool TimedOut = false;
    bool Taken = false;     // an engine started on the drawing
    bool Killed = false;    // the helper ended by SIGKILL from outside (a user, the system), not of itself
    bool Cancelled = false; // the user cancelled the reading (TDxfProgress::Cancel)
    QString Engine, Message;
    bool Partial = false;
};

bool StartHelper(THelper& H, const QString& Node, const QString& Folder, int WaitMs)
{
    H.Stop();
    H.Process = new QProcess;
    H.Thread = QThread::currentThread();
    H.Node = Node;
    H.Folder = Folder;
    H.Process->setProgram(Node);
    // Without --liftoff-only one engine takes 13 to 18 s to start.
    H.Process->setArguments({QStringLiteral("--liftoff-only"), QDir(Folder).filePath(QStringLiteral("dwg2dxf.mjs")),
                             QStringLiteral("--serve")});
    H.Process->setWorkingDirectory(Folder);
    H.Process->setStandardErrorFile(QProcess::nullDevice());
    H.Process->start();
    {
        std::lock_guard Guard(State().Lock);
        ++State().Starts;
    }
    return H.Process->waitForStarted(std::max(WaitMs, 1));
}

using TClock = std::chrono::steady_clock;

int MsLeft(TClock::time_point Deadline)
{
    return int(std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - TClock::now()).count()));
}

// One request to a running helper and its answer.
TAnswer Ask(THelper& H, TDwgEngine Which, const QString& Input, const QString& Output, TClock::time_point& Deadline,
            int Timeout)
{
    TDxfProgress* Progress = TDxfProgressScope::Current();
    QJsonObject Request{{QStringLiteral("engine"), QString::fromLatin1(EngineArgument(Which))},
                        {QStringLiteral("input"), Input},
                        {QStringLiteral("output"), Output}};
    QProcess& P = *H.Process;
    struct TIdle {
        ~TIdle() { State().BusyPid = 0; }
    } Idle;
    {
        std::lock_guard Guard(State().Lock);
        ++State().Runs;
    }
    TAnswer A;
    P.write(QJsonDocument(Request).toJson(QJsonDocument::Compact) + '\n');
    for (;;) {
        while (P.canReadLine()) {
            const QByteArray Line = P.readLine().trimmed();
            if (Line == TakenLine) {
                A.Taken = true;
                State().BusyPid = P.processId();
            }
            // A step done: the limit counts from here (a drawing the helper works through steadily
            // is no hung one, however long it takes).
            if (Line.startsWith(ProgressLine)) Deadline = std::max(Deadline, TClock::now() + std::chrono::milliseconds(Timeout));
            if (!Line.startsWith(AnswerPrefix)) continue;
            const QJsonObject O = QJsonDocument::fromJson(Line.mid(qsizetype(sizeof AnswerPrefix) - 1)).object();
            A.Code = O.value(QStringLiteral("code")).toInt(2);
            A.Engine = O.value(QStringLiteral("engine")).toString();
            A.Message = O.value(QStringLiteral("message")).toString();
            A.Partial = O.value(QStringLiteral("partial")).toBool();
            return A;
        }
        const int Left = MsLeft(Deadline);
        if (Progress && Progress->Cancel.load()) {
            A.Cancelled = true;
            break;
        }
        if (P.state() != QProcess::Running) {
            // Qt gives a crashed process's signal as its exit code.
            A.Killed = P.exitStatus() == QProcess::CrashExit && P.exitCode() == SIGKILL;
            break;
        }
        if (Left <= 0) {
            A.TimedOut = true;
            break;
        }
        P.waitForReadyRead(std::min(Left, Progress ? CancelLookMs : 1000));
    }
    // Dead, hung or cancelled (the engine would go on with the drawing): the next read starts a new helper.
    H.Stop();
    return A;
}

} // namespace

TDwgReading DwgRead(const QByteArray& Dwg, TDwgEngine Which)
{
    if (!IsDwg(Dwg)) Fail(ceDwgUnreadable);
    const std::string Key = CacheKey(Dwg, Which);
    QString Folder, Node;
    int Timeout = HelperTimeoutMs;
    {
        std::lock_guard Guard(State().Lock);
        auto Found = State().Cache.find(Key);
        if (Found != State().Cache.end()) return Found->second;
        if (const auto Broken = State().Broken.find(Key); Broken != State().Broken.end()) {
            if (Broken->second.Number) Fail(Broken->second.Number, Broken->second.Detail);
            return Broken->second.Partial;
        }
        Folder = State().Folder;
        Node = State().Node;
        Timeout = State().TimeoutMs;
    }
    Timeout = int(std::min<long long>(std::numeric_limits<int>::max() / 2,
                                      Timeout + Timeout * (long long)Dwg.size() / LimitBytes));

    const QString Script = QDir(Folder).filePath(QStringLiteral("dwg2dxf.mjs"));
    const QString Packages = QDir(Folder).filePath(QStringLiteral("node_modules/@mlightcad"));
    const QString NodePath = QFileInfo(Node).isAbsolute() ? Node : QStandardPaths::findExecutable(Node);
    if (Folder.isEmpty() || !QFileInfo::exists(Script)) Fail(ceNoDwgReader, QStringLiteral("dwg2dxf.mjs"));
    if (NodePath.isEmpty() || !QFileInfo(NodePath).isExecutable()) Fail(ceNoDwgReader, Node);
    if (!QFileInfo::exists(Packages + QStringLiteral("/libredwg-web/package.json"))
        || !QFileInfo::exists(Packages + QStringLiteral("/libdxfrw-web/package.json")))
        Fail(ceNoDwgReader, QStringLiteral("node_modules"));

    QTemporaryDir Work;
    if (!Work.isValid()) Fail(ceDwgUnreadable, Work.errorString());
    const QString Input = Work.filePath(QStringLiteral("drawing.dwg"));
    const QString Output = Work.filePath(QStringLiteral("drawing.dxf"));
    {
        QFile In(Input);
        if (!In.open(QIODevice::WriteOnly) || In.write(Dwg) != Dwg.size()) Fail(ceDwgUnreadable, In.errorString());
    }

    std::lock_guard Serial(State().HelperLock);
    THelper Own;
    THelper& H = State().Helper.Thread == nullptr || State().Helper.Thread == QThread::currentThread() ? State().Helper : Own;
    struct TOwnStop {
        THelper& H;
        ~TOwnStop() { H.Stop(); }
    } StopOwn{Own};
    // The helper falls back on its own when the first engine fails; when the process dies under the
    // first engine (a crash, out of memory), which it cannot catch, it is started again and asked for
    // the second one. One that died before an engine took the drawing (killed while idle, its death not
    // yet seen when the request went out) is started again and asked the same, once. All of it within
    // the one limit: a crash late in the first engine leaves the second only what is left of it.
    TClock::time_point Deadline = TClock::now() + std::chrono::milliseconds(Timeout);
    TDwgEngine Run = Which;
    TAnswer A;
    bool Again = false, Crashed = false;
    for (;;) {
        if (!H.Running() || H.Node != NodePath || H.Folder != Folder)
            if (!StartHelper(H, NodePath, Folder, std::min(MsLeft(Deadline), 30000))) {
                const QString Why = H.Process->errorString();
                H.Stop();
                Fail(ceNoDwgReader, Why);
            }
        QFile::remove(Output);
        A = Ask(H, Run, Input, Output, Deadline, Timeout);
        if (A.Cancelled) throw EDxfCancelled(QStringLiteral("the DWG reading was cancelled"));
        if (A.Code == -1 && !A.TimedOut && !A.Taken && !std::exchange(Again, true)) continue;
        // A death under an engine that no one outside caused is the drawing's doing.
        Crashed = Crashed || (A.Code == -1 && !A.TimedOut && A.Taken && !A.Killed);
        if (A.Code == -1 && !A.TimedOut && Run == TDwgEngine::Auto) {
            Run = TDwgEngine::LibDxfrw;
            continue;
        }
        break;
    }
    // What such a reading ends in is remembered by the bytes, so that it is not waited for or crashed
    // again: a picture opens its drawing several times.
    auto Remember = [&](TBroken Outcome) {
        if (!A.TimedOut && !Crashed) return;
        std::lock_guard Guard(State().Lock);
        TState& S = State();
        if (!S.Broken.emplace(Key, std::move(Outcome)).second) return;
        S.BrokenOrder.push_back(Key);
        if (S.BrokenOrder.size() > BrokenLimit) {
            S.Broken.erase(S.BrokenOrder.front());
            S.BrokenOrder.pop_front();
        }
    };
    auto Refuse = [&](int Number, const QString& Detail = {}) {
        Remember({Number, Detail, {}});
        Fail(Number, Detail);
    };
    if (A.TimedOut) Refuse(ceDwgTimeout);
    if (A.Code == -1) Refuse(ceDwgUnreadable, QStringLiteral("the DWG helper ended"));
    if (A.Code == 3) Fail(ceNoDwgReader, A.Message);
    if (A.Code == 4) Refuse(ceDwgDamaged, A.Message);
    if (A.Code != 0) Refuse(ceDwgUnreadable, A.Message);
    QFile Out(Output);
    if (!Out.open(QIODevice::ReadOnly)) Fail(ceDwgUnreadable, Out.errorString());
    TDwgReading R;
    R.Dxf = Out.readAll();
    if (R.Dxf.isEmpty()) Refuse(ceDwgUnreadable);
    R.Engine = A.Engine;
    // A reading by the second engine is partial, however it came to run.
    R.Partial = A.Partial || Run != Which;
    if (R.Partial) R.LeftOut = A.Message;
    if (R.Partial) {
        Remember({0, {}, R});
        return R;
    }

    std::lock_guard Guard(State().Lock);
    TState& S = State();
    if (R.Dxf.size() <= CacheLimit && S.Cache.emplace(Key, R).second) {
        S.Order.push_back(Key);
        S.CachedBytes += R.Dxf.size();
        while (S.CachedBytes > CacheLimit && !S.Order.empty()) {
            auto Old = S.Cache.find(S.Order.front());
            S.CachedBytes -= Old->second.Dxf.size();
            S.Cache.erase(Old);
            S.Order.pop_front();
        }
    }
    return R;
}

QByteArray DwgToDxf(const QByteArray& Dwg, TDwgEngine Which, QString* Engine)
{
    TDwgReading R = DwgRead(Dwg, Which);
    if (Engine) *Engine = R.Engine;
    return std::move(R.Dxf);
}
