// Messages that tell the top-level windows of changes to the system: colours, settings, screens, fonts,
// the clock and the application's activation. Qt's signals stand for the system's notices on a display.
#include "platform/graphics/Colors.h"
#include "platform/windows/TestServices.h"
#include "platform/windows/WindowObjects.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <cstdlib>
#include <ctime>
#include <string>

#include <sys/stat.h>

namespace {
bool GWatching = false;
// Wall clock minus steady clock, in ms, when last looked at; and a shift that tests add to the wall clock.
int64_t GWallOffset = 0;
bool GHaveWallOffset = false;
int64_t GTestWallShift = 0;
// The local time zone as last seen, and the zone file that names it when TZ is not set.
std::string GZoneKey;
bool GHaveZoneKey = false;
std::string GZoneFile = "/etc/localtime";

int64_t Ms(clockid_t Clock) {
    timespec T;
    clock_gettime(Clock, &T);
    return int64_t(T.tv_sec) * 1000 + T.tv_nsec / 1000000;
}

// What the C library takes the local zone from: TZ, else the zone file. The file is usually a link that
// the system replaces, or a copy overwritten in place: both the link and what it leads to are looked at.
std::string ZoneKey() {
    std::string K;
    if (const char* Tz = std::getenv("TZ")) K = std::string("TZ=") + Tz;
    K += '|';
    struct stat St;
    for (bool Follow : {false, true}) {
        if ((Follow ? stat(GZoneFile.c_str(), &St) : lstat(GZoneFile.c_str(), &St)) != 0) {
            K += "-|";
            continue;
        }
        K += std::to_string(St.st_dev) + ':' + std::to_string(St.st_ino) + ':' + std::to_string(St.st_size) + ':' +
             std::to_string(St.st_mtim.tv_sec) + '.' + std::to_string(St.st_mtim.tv_nsec) + '|';
    }
    return K;
}

// True when the local zone changed since the last look (the first look only records it).
bool ZoneChanged() {
    std::string K = ZoneKey();
    if (GHaveZoneKey && K == GZoneKey) return false;
    const bool Changed = GHaveZoneKey;
    GZoneKey = std::move(K);
    GHaveZoneKey = true;
    if (Changed) tzset();  // local times follow the new zone from now on
    return Changed;
}

void ScreensChanged() {
    // Several signals come for one change: the geometry is taken once the display has settled.
    static bool Pending = false;
    if (Pending) return;
    Pending = true;
    QTimer::singleShot(0, [] {
        Pending = false;
        Win::TakeDisplayGeometry();
    });
}

void WatchScreen(QScreen* S) {
    QObject::connect(S, &QScreen::geometryChanged, S, [] { ScreensChanged(); });
    QObject::connect(S, &QScreen::availableGeometryChanged, S, [] { ScreensChanged(); });
}
}  // namespace

void Win::BroadcastSystemChange(UINT Msg, WPARAM WParam, LPARAM LParam) {
    const std::vector<TWnd*> L = TopLevels();  // a handler may create or destroy windows
    for (TWnd* W : L)
        if (Get(W) && !W->Destroying) Send(W, Msg, WParam, LParam);
}

void Win::CheckWallClock() {
    const int64_t Offset = Ms(CLOCK_REALTIME) - Ms(CLOCK_MONOTONIC) + GTestWallShift;
    // Setting the clock and choosing another time zone are both time changes; one notice covers both.
    bool Changed = ZoneChanged();
    if (!GHaveWallOffset) {
        GWallOffset = Offset;
        GHaveWallOffset = true;
    } else if (std::abs(Offset - GWallOffset) >= 1000) {
        // The two clocks drift apart by little; a second or more is someone setting the time.
        GWallOffset = Offset;
        Changed = true;
    }
    if (Changed) BroadcastSystemChange(WM_TIMECHANGE, 0, 0);
}

void InputWallClockJump(int64_t Shift) {
    Win::CheckWallClock();
    GTestWallShift += Shift;
    Win::CheckWallClock();
}

void SetTimeZoneFile(const QString& Path) {
    GZoneFile = Path.isEmpty() ? std::string("/etc/localtime") : Path.toStdString();
    GHaveZoneKey = false;  // the new file is the zone as it stands, not a change
    ZoneChanged();
}

void Win::WatchSystem() {
    SetSysColorsHandler([] { BroadcastSystemChange(WM_SYSCOLORCHANGE, 0, 0); });
    CheckWallClock();
    auto* App = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!App || GWatching) return;
    GWatching = true;
    QObject::connect(App, &QGuiApplication::fontDatabaseChanged, App, [] { BroadcastSystemChange(WM_FONTCHANGE, 0, 0); });
    if (!RealDisplay()) return;
    for (QScreen* S : QGuiApplication::screens()) WatchScreen(S);
    QObject::connect(App, &QGuiApplication::screenAdded, App, [](QScreen* S) {
        WatchScreen(S);
        ScreensChanged();
    });
    QObject::connect(App, &QGuiApplication::screenRemoved, App, [](QScreen*) { ScreensChanged(); });
    QObject::connect(App, &QGuiApplication::primaryScreenChanged, App, [](QScreen*) { ScreensChanged(); });
    // The activation of the application as the window manager gives it. Losing it is checked once the
    // display has settled: moving the focus between two of our windows passes through no window at all.
    QObject::connect(App, &QGuiApplication::applicationStateChanged, App, [](Qt::ApplicationState State) {
        if (State == Qt::ApplicationActive) {
            ApplicationActivation(true, WndOfQtWindow(QGuiApplication::focusWindow()));
            return;
        }
        QTimer::singleShot(50, [] {
            if (QGuiApplication::applicationState() != Qt::ApplicationActive && !QGuiApplication::focusWindow())
                ApplicationActivation(false, nullptr);
        });
    });
}
