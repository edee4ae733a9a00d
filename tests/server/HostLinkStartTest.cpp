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

namespace {
// Begins the start and runs the loop, as start-up does meanwhile, until the name is on the bus.
bool BeginStartUntilOnTheBus(THostLinkServer& Link, const QString& Service) {
    Link.BeginStart(Service);
    QDBusConnectionInterface* Bus = QDBusConnection::sessionBus().interface();
    QElapsedTimer T;
    T.start();
    while (!Bus->isServiceRegistered(Service).value() && T.elapsed() < 10000) Application->ProcessMessages();
    return Bus->isServiceRegistered(Service).value();
}
}  // namespace

TEST(HostLinkStart, ACallDuringStartUpWaitsForTheStartToFinish) {
    THostLinkServer& Link = THostLinkServer::Instance();
    const QString Service = QStringLiteral("pl.veltor.StartTest%1").arg(QCoreApplication::applicationPid());
    std::atomic<int> Opened{0};
    Link.RegisterTopic(QStringLiteral("DDECatView32Topic"), {[&](uint32_t) { ++Opened; }, {}, {}, {}});
    ASSERT_TRUE(BeginStartUntilOnTheBus(Link, Service));
    QElapsedTimer T;
    T.start();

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

// A host that calls during start-up and leaves the bus before the start has finished: its call is still
// answered into a conversation, and its leaving, heard meanwhile, closes that conversation afterwards.
TEST(HostLinkStart, AHostThatLeavesBeforeTheStartFinishesLosesItsConversation) {
    THostLinkServer& Link = THostLinkServer::Instance();
    const QString Service = QStringLiteral("pl.veltor.LeaveTest%1").arg(QCoreApplication::applicationPid());
    int Opened = 0, Closed = 0;
    Link.RegisterTopic(QStringLiteral("DDECatView32Topic"), {[&](uint32_t) { ++Opened; }, [&](uint32_t) { ++Closed; }, {}, {}});
    ASSERT_TRUE(BeginStartUntilOnTheBus(Link, Service));
    QDBusConnectionInterface* Bus = QDBusConnection::sessionBus().interface();
    QElapsedTimer T;
    T.start();

    // A connection of its own, closed right after its call is sent: no answer is waited for.
    {
        const QString Name = QStringLiteral("leaving-host");
        QString HostName;
        {
            QDBusConnection Host = QDBusConnection::connectToBus(QDBusConnection::SessionBus, Name);
            ASSERT_TRUE(Host.isConnected());
            HostName = Host.baseService();
            ASSERT_TRUE(Host.send(QDBusMessage::createMethodCall(Service, THostClient().TopicPath,
                                                                 QString::fromLatin1(HostLinkNames::Interface),
                                                                 QStringLiteral("Connect"))));
        }
        // The call reaches the server's queue before the host leaves.
        T.restart();
        while (T.elapsed() < 300) Application->ProcessMessages();
        QDBusConnection::disconnectFromBus(Name);
        T.restart();
        while (Bus->isServiceRegistered(HostName).value() && T.elapsed() < 10000) Application->ProcessMessages();
        ASSERT_FALSE(Bus->isServiceRegistered(HostName).value());
    }
    T.restart();
    while (T.elapsed() < 200) Application->ProcessMessages();
    EXPECT_EQ(Opened, 0);

    QString Error;
    EXPECT_TRUE(Link.FinishStart(&Error)) << qPrintable(Error);
    T.restart();
    while (Closed == 0 && T.elapsed() < 10000) Application->ProcessMessages();
    EXPECT_EQ(Opened, 1);
    EXPECT_EQ(Closed, 1);
    Link.Stop();
    Link.UnregisterTopic(QStringLiteral("DDECatView32Topic"));
}
