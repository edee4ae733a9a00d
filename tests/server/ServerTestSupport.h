#pragma once
// The server process under test on the test binary's own session bus, and the host clients that drive it.
#include "host/HostClient.h"

#include <QProcess>
#include <QtEndian>
#include <QString>
#include <QStringList>

// A service name of its own for each server the tests start.
QString NextServiceName();

class TServerProcess {
public:
    ~TServerProcess();
    // Starts Exe with --service Service and Args and waits until the service is on the bus.
    bool Start(const QString& Exe, const QString& Service, const QStringList& Args = {}, const QStringList& Env = {});
    bool Running() const { return FProcess.state() != QProcess::NotRunning; }
    // Waits for the process to end while the clients keep serving; true when it ended with status 0.
    bool WaitForEnd(int Ms);
    // True when the process is still running after Ms.
    bool StaysRunning(int Ms);
    void Terminate() { FProcess.terminate(); }
    QString ErrorOutput() { return QString::fromLocal8Bit(FProcess.readAllStandardError()); }
    qint64 ProcessId() const { return FProcess.processId(); }

private:
    QProcess FProcess;
};

// Starts a client on the service and opens its conversation; fails the current test otherwise.
bool OpenClient(THostClient& Client, const QString& Service, bool Connect = true);

// Little-endian bytes of a value, as the blocks carry them.
inline QByteArray I16(int16_t V) {
    QByteArray B(2, '\0');
    qToLittleEndian(V, B.data());
    return B;
}
inline QByteArray I32(int32_t V) {
    QByteArray B(4, '\0');
    qToLittleEndian(V, B.data());
    return B;
}
inline QByteArray U32(uint32_t V) {
    QByteArray B(4, '\0');
    qToLittleEndian(V, B.data());
    return B;
}
