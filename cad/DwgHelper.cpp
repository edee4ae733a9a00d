#include "cad/DwgHelper.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <deque>
#include <mutex>
#include <unordered_map>

#ifndef ARD_DWG_HELPER_DIR
#define ARD_DWG_HELPER_DIR ""
#endif

namespace {

// A drawing takes 0.5 to 2 s; a helper past this is caught in a loop.
constexpr int HelperTimeoutMs = 120000;
// The cache holds at most this many bytes of DXF; the oldest conversions go first.
constexpr qsizetype CacheLimit = 256 * 1024 * 1024;

struct TCached {
    QByteArray Dxf;
    QString Engine;
};

struct TState {
    std::mutex Lock;
    QString Folder = QStringLiteral(ARD_DWG_HELPER_DIR);
    QString Node = QStringLiteral("node");
    std::unordered_map<std::string, TCached> Cache;
    std::deque<std::string> Order;
    qsizetype CachedBytes = 0;
    int Runs = 0;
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
}

int DwgHelperRuns()
{
    std::lock_guard Guard(State().Lock);
    return State().Runs;
}

QByteArray DwgToDxf(const QByteArray& Dwg, TDwgEngine Which, QString* Engine)
{
    if (!IsDwg(Dwg)) Fail(ceDwgUnreadable);
    const std::string Key = CacheKey(Dwg, Which);
    QString Folder, Node;
    {
        std::lock_guard Guard(State().Lock);
        auto Found = State().Cache.find(Key);
        if (Found != State().Cache.end()) {
            if (Engine) *Engine = Found->second.Engine;
            return Found->second.Dxf;
        }
        Folder = State().Folder;
        Node = State().Node;
    }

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

    // The helper falls back on its own when the first engine fails; a crash or a hang of the first
    // engine takes the whole process down, so the runner then asks for the second one.
    QString Last;
    TDwgEngine Run = Which;
    for (;;) {
        QProcess Helper;
        Helper.setProgram(NodePath);
        // Without --liftoff-only one engine takes 13 to 18 s to start.
        QStringList Arguments{QStringLiteral("--liftoff-only"), Script};
        if (Run != TDwgEngine::Auto) Arguments << QStringLiteral("--engine") << QString::fromLatin1(EngineArgument(Run));
        Arguments << Input << Output;
        Helper.setArguments(Arguments);
        Helper.setWorkingDirectory(Folder);
        // The engines print on stdout: nothing of it is wanted.
        Helper.setStandardOutputFile(QProcess::nullDevice());
        QFile::remove(Output);
        Helper.start();
        {
            std::lock_guard Guard(State().Lock);
            ++State().Runs;
        }
        if (!Helper.waitForStarted()) Fail(ceNoDwgReader, Helper.errorString());
        const bool Finished = Helper.waitForFinished(HelperTimeoutMs);
        if (!Finished) {
            Helper.kill();
            Helper.waitForFinished();
        }
        const QString Messages = QString::fromUtf8(Helper.readAllStandardError()).trimmed();
        Last = Messages.section(QLatin1Char('\n'), -1).trimmed();
        const bool Normal = Finished && Helper.exitStatus() == QProcess::NormalExit;
        const int Code = Normal ? Helper.exitCode() : -1;
        if (Code == 0) break;
        if (Code == 3) Fail(ceNoDwgReader, Last);
        if (Run == TDwgEngine::Auto && (Code != 2)) {
            Run = TDwgEngine::LibDxfrw;
            continue;
        }
        if (!Finished) Fail(ceDwgTimeout);
        Fail(ceDwgUnreadable, Last);
    }
    QFile Out(Output);
    if (!Out.open(QIODevice::ReadOnly)) Fail(ceDwgUnreadable, Out.errorString());
    const QByteArray Dxf = Out.readAll();
    if (Dxf.isEmpty()) Fail(ceDwgUnreadable);
    const QString Used = Last.startsWith(QLatin1String("engine: ")) ? Last.mid(8) : QString();
    if (Engine) *Engine = Used;

    std::lock_guard Guard(State().Lock);
    TState& S = State();
    if (Dxf.size() <= CacheLimit && S.Cache.emplace(Key, TCached{Dxf, Used}).second) {
        S.Order.push_back(Key);
        S.CachedBytes += Dxf.size();
        while (S.CachedBytes > CacheLimit && !S.Order.empty()) {
            auto Old = S.Cache.find(S.Order.front());
            S.CachedBytes -= Old->second.Dxf.size();
            S.Cache.erase(Old);
            S.Order.pop_front();
        }
    }
    return Dxf;
}
