// ArdDO16_32Server: starts the application object hidden, runs the module start-up and the message loop.
#include "objects/ObjectsInit.h"
#include "platform/core/Modules.h"
#include "platform/forms/Forms.h"
#include "platform/windows/Display.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int SignalPipe[2] = {-1, -1};

void OnTerminate(int) {
    char C = 1;
    [[maybe_unused]] auto N = ::write(SignalPipe[1], &C, 1);
}
}  // namespace

int main(int argc, char** argv) {
    PrepareDisplay();
    QApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ArdDO16_32Server"));
    QApplication::setQuitOnLastWindowClosed(false);

    // SIGTERM and SIGINT end the loop cleanly through a self-pipe.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, SignalPipe) == 0) {
        std::signal(SIGTERM, OnTerminate);
        std::signal(SIGINT, OnTerminate);
    }
    QSocketNotifier Notifier(SignalPipe[0], QSocketNotifier::Read);
    QObject::connect(&Notifier, &QSocketNotifier::activated, &App, [] {
        char C;
        [[maybe_unused]] auto N = ::read(SignalPipe[0], &C, 1);
        if (Application) Application->Terminate();
    });

    // Module start-up in the order of the subsystems that exist so far.
    InitializeObjects();

    // The server shows no main window of its own; it lives in the message loop until asked to end.
    Application->Title = QStringLiteral("ArdDO16_32Server");
    Application->ShowMainForm = false;
    Application->Run();

    FinalizeModules();
    return 0;
}
