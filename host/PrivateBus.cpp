/*
 * Runs a dbus-daemon as a child process and puts its address into this process's environment,
 * where later session-bus connections look for it. Start launches the daemon and waits for the
 * address on its standard output; the destructor stops it.
 */
#include "host/PrivateBus.h"

#include <QProcess>

#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>

TPrivateBus::TPrivateBus() = default;

TPrivateBus::~TPrivateBus() {
    if (FDaemon && FDaemon->state() != QProcess::NotRunning) {
        FDaemon->terminate();
        // A daemon that has not ended three seconds after the request is killed; the last wait
        // collects it before the QProcess goes.
        if (!FDaemon->waitForFinished(3000)) FDaemon->kill();
        FDaemon->waitForFinished(1000);
    }
}

bool TPrivateBus::Start(QString* Error) {
    FDaemon = std::make_unique<QProcess>();
    FDaemon->setProcessChannelMode(QProcess::SeparateChannels);
    FDaemon->setStandardErrorFile(QProcess::nullDevice());
    // The daemon ends with the process that started it, however that ends.
    FDaemon->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    FDaemon->start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                    QStringLiteral("--print-address=1")});
    if (!FDaemon->waitForStarted(5000)) {
        if (Error) *Error = QStringLiteral("dbus-daemon cannot be started: %1").arg(FDaemon->errorString());
        return false;
    }
    // Output may arrive in pieces, so the wait goes on until a whole line is there; silence or an
    // early exit ends it.
    while (!FDaemon->canReadLine())
        if (!FDaemon->waitForReadyRead(5000)) {
            if (Error) *Error = QStringLiteral("dbus-daemon gave no address");
            return false;
        }
    FAddress = QString::fromUtf8(FDaemon->readLine()).trimmed();
    setenv("DBUS_SESSION_BUS_ADDRESS", FAddress.toUtf8().constData(), 1);
    return true;
}
