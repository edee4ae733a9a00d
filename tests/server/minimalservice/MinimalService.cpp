// The smallest Qt D-Bus service: an application object, a name on the session bus, the event loop. The
// benchmark compares the server's start with this one's: as a core application, and with --gui as a
// widgets application on the same platform plugin as the server (Qt's GUI libraries loaded). Any call to
// its object "/" is answered from the main thread's event loop, as the server answers its first command:
// the answer marks the service as idle.
#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {
class TIdleObject : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return QString(); }
    bool handleMessage(const QDBusMessage& Message, const QDBusConnection& Connection) override {
        return Connection.send(Message.createReply());
    }
};
}  // namespace

int main(int argc, char** argv) {
    const bool Gui = argc > 2 && std::strcmp(argv[2], "--gui") == 0;
    std::unique_ptr<QCoreApplication> App(Gui ? new QApplication(argc, argv) : new QCoreApplication(argc, argv));
    if (argc < 2) return 2;
    TIdleObject Idle;
    QDBusConnection Bus = QDBusConnection::sessionBus();
    Bus.registerVirtualObject(QStringLiteral("/"), &Idle);
    auto R = Bus.interface()->registerService(QString::fromLocal8Bit(argv[1]));
    if (!R.isValid()) {
        std::fprintf(stderr, "minimal service: %s\n", qPrintable(R.error().message()));
        return 1;
    }
    return App->exec();
}
