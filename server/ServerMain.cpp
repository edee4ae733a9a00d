#include "server/ServerMain.h"

#include "objects/ObjectsInit.h"
#include "objects/tools/Settings.h"
#include "platform/core/DataModule.h"
#include "platform/core/Modules.h"
#include "platform/forms/Forms.h"
#include "platform/hostlink/DdeMan.h"
#include "platform/hostlink/HostLink.h"
#include "platform/windows/Display.h"
#include "server/Edition.h"
#include "server/ServerForm.h"
#include "server/ServerPaths.h"
#include "server/StartupPages.h"

#include <QApplication>
#include <QFile>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

const char* const ServerDataModules[16] = {
    "TDM_Actions", "TDM_System",  "TDM_Graph",      "TDM_Blocks", "TDM_BarPopUpMenus", "TDM_CatProd",
    "TDM_CatPipes", "TDM_CatDzt", "TDM_CatRad",     "TDM_DocItem", "TDM_CatDoc",       "TDM_DataCommon",
    "TDM_CatMat",  "TDM_CatMatLam", "TDM_CatMatR", "TDM_CatUFRad",
};

std::function<void()> PrepareBlocks;

namespace {
// What start-up allocates from main to idle (about 1.1 MB with the sample catalogues), reserved and made
// present before the application object. No more: a page made present and never used costs about as
// much as a quarter of a fault, a fault four times that.
constexpr size_t StartupHeapBytes = 1280 * 1024;

int SignalPipe[2] = {-1, -1};

// The executable's file as the application object gives it, before there is one.
QString ExecutablePath(const char* Argv0) {
    const QString Exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return Exe.isEmpty() ? QString::fromLocal8Bit(Argv0) : Exe;
}

void OnTerminate(int) {
    char C = 1;
    [[maybe_unused]] auto N = ::write(SignalPipe[1], &C, 1);
}

const char Usage[] =
    "Usage: ArdDO16_32Server [--catalogs DIR] [--service NAME]\n"
    "The catalogue, calculation and drawing server of the heating design program. It shows no window of\n"
    "its own: it offers its service on the user's session D-Bus and waits for the host (see ard-host).\n"
    "  --catalogs DIR  the catalogue folder until the host names one (default: the machine setting\n"
    "                  Server\\CatDir, else the folder Rozavez beside the executable)\n"
    "  --service NAME  the bus name to take (default: pl.veltor. + the executable's name)\n"
    "  --help          this text\n";
}  // namespace

int RunServer(int argc, char** argv, const std::function<void()>& Init) {
    String CatalogOption, ServiceOption;
    for (int I = 1; I < argc; ++I) {
        const QByteArray A = argv[I];
        if (A == "--help" || A == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        }
        if ((A == "--catalogs" || A == "--service") && I + 1 < argc) {
            (A == "--catalogs" ? CatalogOption : ServiceOption) = QString::fromLocal8Bit(argv[++I]);
            continue;
        }
        std::fprintf(stderr, "ArdDO16_32Server: unknown or incomplete option '%s'\n%s", argv[I], Usage);
        return 2;
    }

    // 1. The application object.
    PrepareDisplay();
    PrepareStartupMemory(StartupHeapBytes);
    // The service goes on the bus at once, from a worker while the application object and the start-up
    // below are made (connecting takes about as long as the application object): what the hosts send
    // waits in the message queue until the start-up has made the form and the loop runs. After the
    // environment and the memory above: the environment is no thread's to change once others run, and
    // the memory is made present best with no other thread running.
    const String Service = ServiceOption.isEmpty() ? HostLinkServiceName(ExecutablePath(argv[0])) : ServiceOption;
    THostLinkServer::Instance().BeginStart(Service);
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

    // Module start-up: the classes, the edition and its settings stores.
    InitializeObjects();
    InitializeDdeComponents();
    InitializeEdition();
    RegisterClass(TF_DO16_32Server::StaticClass());
    if (Init) Init();

    // 2. The process paths.
    ExeDir = ExeFolder(QCoreApplication::applicationFilePath());
    if (!CatalogOption.isEmpty())
        CatDir = HostFolderToLocal(CatalogOption);
    else if (String Setting = ReadSettingString(QStringLiteral("Server"), QStringLiteral("CatDir"), 0, String()); !Setting.isEmpty())
        CatDir = HostFolderToLocal(Setting);
    else
        CatDir = ExeDir + QStringLiteral("/Rozavez/");
    // 3. The title.
    Application->Title = QStringLiteral("ArdDO16_32Server");
    // 4. The data modules, each once, in their order.
    for (const char* Name : ServerDataModules)
        if (TClass C = GetClass(QLatin1String(Name)); C && C->InheritsFrom(TDataModule::StaticClass()) && C->ComponentFactory)
            C->ComponentFactory(Application);
    // 5. The server form, the main form.
    TF_DO16_32Server* Form = nullptr;
    Application->CreateForm(&Form);
    // 6. The blocks module's block preparation, twice.
    for (int I = 0; I < 2; ++I)
        if (PrepareBlocks) PrepareBlocks();

    // Without the bus (no session, or the name taken) there is no server.
    if (QString Error; !THostLinkServer::Instance().FinishStart(&Error)) {
        std::fprintf(stderr, "ArdDO16_32Server: %s\n", qPrintable(Error));
        FinalizeModules();
        return 1;
    }
    // 7. Hidden, in the message loop until the application terminates.
    Application->ShowMainForm = false;
    Application->Run();
    THostLinkServer::Instance().Stop();
    FinalizeModules();
    return 0;
}
