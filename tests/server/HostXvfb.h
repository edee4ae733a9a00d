#pragma once
// What the host's Xvfb tests share: the server and ard-host run by HostSession.sh on a virtual display,
// the lines sent to it and the answers read back. Every wait is for a condition (an answer printed, and
// the windows and pixels of XvfbWaits.h), bounded by a time that only a hung run reaches.
#include "XvfbSupport.h"
#include "XvfbWaits.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include "TestPaths.h"

// What ard-host printed for the command that ended next: the lines after "ANSWER " (joined by '\n')
// and the status after "DONE "; status -1 when nothing ended in Ms.
struct THostAnswer {
    QByteArray Text;
    int Status = -1;
};

inline THostAnswer WaitHostAnswer(const TXvfbSession& S, int Ms = 60000) {
    const qsizetype From = S.Output->size();
    THostAnswer A;
    if (!S.WaitFor("DONE", Ms)) return A;
    const QByteArray Out = S.Output->mid(From);
    const qsizetype At = Out.indexOf("ANSWER "), Done = Out.indexOf("DONE ");
    if (At >= 0 && Done > At) A.Text = Out.mid(At + 7, Done - At - 8);
    A.Status = Out.mid(Done + 5, Out.indexOf('\n', Done) - Done - 5).toInt();
    return A;
}

// A line to HostSession.sh ("run ARGS"): nothing else runs the script's event loop, so it goes out at once.
inline void SendHost(const TXvfbSession& S, const QByteArray& Line) {
    S.Demo->write(Line + '\n');
    S.Demo->waitForBytesWritten(5000);
}

// The server on Sample with ard-host, as HostSession.sh runs them, on a 1024 x 768 display (with
// FormsDpi at the forms' own resolution, so their controls sit where their resources put them); the
// server's log goes to Log. Env is added (ARD_FIRST_COMMAND, XDG_CONFIG_HOME, ...).
inline TXvfbRun RunHostSession(const QString& Sample, const QString& Log, const QString& Service,
                               const QList<QPair<QString, QString>>& Env, const std::function<void(const TXvfbSession&)>& Script,
                               bool FormsDpi = false) {
    QList<QPair<QString, QString>> All{{QStringLiteral("ARD_SERVER_EXE"), BuiltProgram(ArdPath::ServerExe)},
                                       {QStringLiteral("ARD_HOST_EXE"), BuiltProgram(ArdPath::HostExe)},
                                       {QStringLiteral("ARD_SAMPLE_DIR"), Sample},
                                       {QStringLiteral("ARD_SERVICE"), Service},
                                       {QStringLiteral("ARD_SERVER_LOG"), Log}};
    All += Env;
    QStringList Screen{QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")};
    if (FormsDpi) Screen << QStringLiteral("-dpi") << QStringLiteral("96");
    return RunOnXvfb(SourcePath("/tests/server/HostSession.sh"), Screen, All, Script);
}
