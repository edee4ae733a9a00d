// The smallest Qt D-Bus service: an application object, a name on the session bus, the event loop. The
// benchmark compares the server's start with this one's: as a core application, and with --gui as a
// widgets application on the same platform plugin as the server (Qt's GUI libraries loaded).
#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    const bool Gui = argc > 2 && std::strcmp(argv[2], "--gui") == 0;
    std::unique_ptr<QCoreApplication> App(Gui ? new QApplication(argc, argv) : new QCoreApplication(argc, argv));
    if (argc < 2) return 2;
    auto R = QDBusConnection::sessionBus().interface()->registerService(QString::fromLocal8Bit(argv[1]));
    if (!R.isValid()) {
        std::fprintf(stderr, "minimal service: %s\n", qPrintable(R.error().message()));
        return 1;
    }
    return App->exec();
}
