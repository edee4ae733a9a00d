// The host link started in two steps: a host's call that arrives while start-up still runs the loop waits
// until the start has finished, and is answered then.
#include "host/HostClient.h"
#include "platform/forms/Forms.h"
#include "platform/hostlink/HostLink.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(HostLinkStart, ACallDuringStartUpWaitsForTheStartToFinish) {
    THostLinkServer& Link = THostLinkServer::Instance();
    const QString Service = QStringLiteral("pl.veltor.StartTest%1").arg(QCoreApplication::applicationPid());
    std::atomic<int> Opened{0};
    Link.RegisterTopic(QStringLiteral("DDECatView32Topic"), {[&](uint32_t) { ++Opened; }, {}, {}, {}});
    Link.BeginStart(Service);
    QDBusConnectionInterface* Bus = QDBusConnection::sessionBus().interface();
    QElapsedTimer T;
    T.start();
    while (!Bus->isServiceRegistered(Service).value() && T.elapsed() < 10000) Application->ProcessMessages();
    ASSERT_TRUE(Bus->isServiceRegistered(Service).value());

    std::atomic<bool> Done{false}, Connected{false};
    std::thread Host([&] {
        THostClient C;
        Connected = C.Open(Service) && C.Connect();
        Done = true;
    });
    // Start-up runs the loop for a while: the call is held back.
    T.restart();
    while (T.elapsed() < 300) Application->ProcessMessages();
    EXPECT_FALSE(Done);
    EXPECT_EQ(Opened, 0);

    QString Error;
    EXPECT_TRUE(Link.FinishStart(&Error)) << qPrintable(Error);
    T.restart();
    while (!Done && T.elapsed() < 10000) Application->ProcessMessages();
    Host.join();
    EXPECT_TRUE(Connected);
    EXPECT_EQ(Opened, 1);
    Link.Stop();
    Link.UnregisterTopic(QStringLiteral("DDECatView32Topic"));
}
