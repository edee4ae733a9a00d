#pragma once
// A session bus of one's own: tests and benchmarks start a dbus-daemon for themselves, so that they
// need no desktop session and do not meet other programs' services.
#include <QString>

#include <memory>

class QProcess;

class TPrivateBus {
public:
    TPrivateBus();
    ~TPrivateBus();
    // Starts the daemon and points DBUS_SESSION_BUS_ADDRESS at it (before anything in the process has
    // connected to a session bus). False with Error when dbus-daemon cannot be started.
    bool Start(QString* Error = nullptr);
    QString Address() const { return FAddress; }

private:
    std::unique_ptr<QProcess> FDaemon;
    QString FAddress;
};
