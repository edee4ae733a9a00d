#include "platform/hostlink/HostWait.h"

#include <QCoreApplication>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>

void WaitForHostReply(QDBusPendingCall& Call, const std::function<void()>& Between) {
    // The watcher's own notice wakes the wait below when the answer comes.
    QDBusPendingCallWatcher Watcher(Call);
    for (;;) {
        if (Between) Between();
        if (Call.isFinished()) return;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}
