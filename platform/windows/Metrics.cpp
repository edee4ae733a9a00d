// System metrics, system parameters, monitors and the screen geometry that tests set.
#include "platform/graphics/ScreenInfo.h"
#include "platform/windows/TestServices.h"
#include "platform/windows/WindowObjects.h"

#include <QGuiApplication>
#include <QHash>
#include <QScreen>

#include <algorithm>
#include <memory>
#include <optional>

// Answers questions about the screen and system settings from values held in memory rather than
// from the system. A lazily built monitor list, a table of metric overrides and a set of stored
// parameters are the shared state, and the queries read through them with overrides winning over
// computed defaults. Monitor handles are plain pointers to entries in the list, so replacing the
// geometry ends the life of the handles given out before. A geometry change first updates the list
// and the screen info and only then tells the windows, so that handlers already read the new
// values.
struct TMonitorEntry {
    QRect Bounds;
    QRect WorkArea;
    bool Primary = false;
};

namespace {
// The list is never handed out empty, which is why callers use front() without a check. The first
// call builds one primary monitor from the screen info; a 1024 by 768 screen gets a work area 740
// high. Entries are held through unique_ptr so that their addresses, which serve as handles, stay
// put when the vector grows.
std::vector<std::unique_ptr<TMonitorEntry>>& Monitors() {
    static std::vector<std::unique_ptr<TMonitorEntry>> L;
    if (L.empty()) {
        auto M = std::make_unique<TMonitorEntry>();
        const QSize S = GetScreenInfo().Size;
        M->Bounds = QRect(QPoint(0, 0), S);
        M->WorkArea = QRect(0, 0, S.width(), S.height() - 28);
        M->Primary = true;
        L.push_back(std::move(M));
    }
    return L;
}

QHash<int, int>& Overrides() {
    static QHash<int, int> H;
    return H;
}

// Works from the monitors and fixed values and does not consult the overrides, so overriding one
// metric leaves those derived beside it unchanged. An index without a case gives 0.
int DefaultMetric(int Index) {
    const TMonitorEntry& P = *Monitors().front();
    QRect Virtual;
    // The union spans all monitors: 1024 by 768 at the origin with 800 by 600 to its right gives
    // 1824 by 768, and SM_CXMAXTRACK is then 1836. Its left or top is negative when a monitor lies
    // left of or above the origin.
    for (const auto& M : Monitors()) Virtual = Virtual.united(M->Bounds);
    switch (Index) {
    case SM_CXSCREEN: return P.Bounds.width();
    case SM_CYSCREEN: return P.Bounds.height();
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: case SM_CYVTHUMB: case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXICON: case SM_CYICON: return GetScreenInfo().IconSize.width();
    case SM_CXCURSOR: case SM_CYCURSOR: return GetScreenInfo().CursorSize.width();
    case SM_CYMENU: return 19;
    case SM_CXFULLSCREEN: return P.WorkArea.width();
    // The work area less a caption of 19: a work area 740 high gives 721.
    case SM_CYFULLSCREEN: return P.WorkArea.height() - 19;
    case SM_MOUSEPRESENT: return 1;
    case SM_SWAPBUTTON: return 0;
    case SM_CXMIN: case SM_CXMINTRACK: return 112;
    case SM_CYMIN: case SM_CYMINTRACK: return 27;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING: case SM_CYICONSPACING: return 75;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXSMICON: case SM_CYSMICON: return GetScreenInfo().SmallIconSize.width();
    case SM_CYSMCAPTION: return 16;
    case SM_CXSMSIZE: return 12;
    case SM_CYSMSIZE: return 15;
    case SM_CXMENUSIZE: case SM_CYMENUSIZE: return 18;
    case SM_CXMAXTRACK: return Virtual.width() + 12;
    case SM_CYMAXTRACK: return Virtual.height() + 12;
    case SM_CXMAXIMIZED: return P.WorkArea.width() + 8;
    case SM_CYMAXIMIZED: return P.WorkArea.height() + 8;
    case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: return 13;
    case SM_MOUSEWHEELPRESENT: return 1;
    case SM_XVIRTUALSCREEN: return Virtual.left();
    case SM_YVIRTUALSCREEN: return Virtual.top();
    case SM_CXVIRTUALSCREEN: return Virtual.width();
    case SM_CYVIRTUALSCREEN: return Virtual.height();
    case SM_CMONITORS: return int(Monitors().size());
    case SM_SAMEDISPLAYFORMAT: return 1;
    default: return 0;
    }
}

// A negative height asks for the character height rather than the cell height, so -11 means glyphs
// of 11 units without internal leading.
LOGFONT MakeFont(int Height, int Weight) {
    LOGFONT LF;
    LF.lfHeight = Height;
    LF.lfWeight = Weight;
    LF.lfCharSet = EASTEUROPE_CHARSET;
    SetLogFontFaceName(LF, QStringLiteral("Tahoma"));
    return LF;
}

TRect ToTRect(const QRect& R) { return TRect::FromQRect(R); }
}  // namespace

int GetSystemMetrics(int Index) {
    auto It = Overrides().find(Index);
    // An override counts even when its value is 0, because the test is for the key and not for the
    // number.
    if (It != Overrides().end()) return *It;
    return DefaultMetric(Index);
}

// Only stores the value: no window is told and no frame is laid out again, so a changed size shows
// the next time something asks for the metric.
void SetSystemMetric(int Index, int Value) { Overrides()[Index] = Value; }

namespace {
// Parameters that a program sets (SPI_SET*), over the defaults; cleared with the system metrics.
struct TParameters {
    // While this and the icon font are empty, the defaults are worked out afresh on each read, so
    // they follow later metric overrides; once set, the stored copy is returned as it is.
    std::optional<NONCLIENTMETRICS> NonClient;
    std::optional<LOGFONT> IconTitleFont;
    UINT HoverWidth = 4, HoverHeight = 4, HoverTime = 400;
    UINT WheelLines = 3;
    int MenuShowDelay = 400;
    BOOL Beep = TRUE;
};
TParameters& Parameters() {
    static TParameters P;
    return P;
}

// Reads sizes through GetSystemMetrics and not DefaultMetric, so that overrides reach this
// structure too. The caption heights leave out one pixel: 19 becomes 18, and the small caption's
// 16 becomes 15.
NONCLIENTMETRICS DefaultNonClientMetrics() {
    NONCLIENTMETRICS N;
    N.iBorderWidth = 1;
    N.iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    N.iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
    N.iCaptionWidth = GetSystemMetrics(SM_CXSIZE);
    N.iCaptionHeight = GetSystemMetrics(SM_CYCAPTION) - 1;
    N.lfCaptionFont = MakeFont(-11, FW_BOLD);
    N.iSmCaptionWidth = GetSystemMetrics(SM_CXSMSIZE);
    N.iSmCaptionHeight = GetSystemMetrics(SM_CYSMCAPTION) - 1;
    N.lfSmCaptionFont = MakeFont(-11, FW_BOLD);
    N.iMenuWidth = GetSystemMetrics(SM_CXMENUSIZE);
    N.iMenuHeight = GetSystemMetrics(SM_CYMENUSIZE);
    N.lfMenuFont = MakeFont(-11, FW_NORMAL);
    N.lfStatusFont = MakeFont(-11, FW_NORMAL);
    N.lfMessageFont = MakeFont(-11, FW_NORMAL);
    return N;
}

template <class T>
BOOL Put(void* Data, const T& Value) {
    // The type of Value decides how many bytes are written, so the caller's buffer must have room
    // for exactly the type that the action returns.
    if (!Data) return FALSE;
    *static_cast<T*>(Data) = Value;
    return TRUE;
}

BOOL GetParameter(UINT Action, void* Data) {
    const TParameters& P = Parameters();
    switch (Action) {
    // Only the primary monitor's work area is reported here; the others are reached through
    // GetMonitorInfo.
    case SPI_GETWORKAREA: return Put(Data, ToTRect(Monitors().front()->WorkArea));
    case SPI_GETNONCLIENTMETRICS: return Put(Data, P.NonClient ? *P.NonClient : DefaultNonClientMetrics());
    case SPI_GETICONTITLELOGFONT: return Put(Data, P.IconTitleFont ? *P.IconTitleFont : MakeFont(-11, FW_NORMAL));
    case SPI_GETWHEELSCROLLLINES: return Put(Data, P.WheelLines);
    case SPI_GETMENUSHOWDELAY: return Put(Data, P.MenuShowDelay);
    case SPI_GETMOUSEHOVERWIDTH: return Put(Data, P.HoverWidth);
    case SPI_GETMOUSEHOVERHEIGHT: return Put(Data, P.HoverHeight);
    case SPI_GETMOUSEHOVERTIME: return Put(Data, P.HoverTime);
    case SPI_GETBEEP: return Put(Data, P.Beep);
    case SPI_GETDRAGFULLWINDOWS: return Put(Data, BOOL(TRUE));
    case SPI_GETKEYBOARDCUES: return Put(Data, BOOL(FALSE));
    case SPI_GETBORDER: return Put(Data, 1);
    default: return FALSE;
    }
}

// Returns whether the action is a setting this layer keeps.
BOOL SetParameter(UINT Action, UINT Param, void* Data) {
    TParameters& P = Parameters();
    switch (Action) {
    case SPI_SETWORKAREA: {
        // Null: the whole primary screen, as without a task bar.
        TMonitorEntry& M = *Monitors().front();
        // Clipping keeps the work area inside the screen: a width of 1200 on a 1024 wide monitor
        // is cut to 1024.
        M.WorkArea = Data ? static_cast<const TRect*>(Data)->ToQRect().intersected(M.Bounds) : M.Bounds;
        return TRUE;
    }
    case SPI_SETNONCLIENTMETRICS:
        if (!Data) return FALSE;
        P.NonClient = *static_cast<const NONCLIENTMETRICS*>(Data);
        return TRUE;
    case SPI_SETICONTITLELOGFONT:
        if (!Data) return FALSE;
        P.IconTitleFont = *static_cast<const LOGFONT*>(Data);
        return TRUE;
    case SPI_SETDOUBLECLICKTIME: return SetDoubleClickTime(Param);
    case SPI_SETWHEELSCROLLLINES: P.WheelLines = Param; return TRUE;
    case SPI_SETMENUSHOWDELAY: P.MenuShowDelay = int(Param); return TRUE;
    case SPI_SETMOUSEHOVERWIDTH: P.HoverWidth = Param; return TRUE;
    case SPI_SETMOUSEHOVERHEIGHT: P.HoverHeight = Param; return TRUE;
    // Hover times under 10 are raised to 10, so a request for 0 or 5 stores 10.
    case SPI_SETMOUSEHOVERTIME: P.HoverTime = std::max<UINT>(Param, 10); return TRUE;
    case SPI_SETBEEP: P.Beep = Param ? TRUE : FALSE; return TRUE;
    default: return FALSE;
    }
}
}  // namespace

BOOL SystemParametersInfo(UINT Action, UINT Param, void* Data, UINT WinIni) {
    // Reading is tried first and an action that is not a read falls through to the setters. A read
    // with a null buffer also falls through, but finds no setter and so ends as FALSE. Reads
    // return here and never broadcast.
    if (GetParameter(Action, Data)) return TRUE;
    if (!SetParameter(Action, Param, Data)) return FALSE;
    // The top-level windows hear of a change when the caller asks for it, as they do from the system.
    if (WinIni & SPIF_SENDCHANGE) Win::BroadcastSystemChange(WM_SETTINGCHANGE, Action, 0);
    return TRUE;
}

// Monitors are not touched, so a work area set through SPI_SETWORKAREA outlives this call;
// ResetScreenGeometry puts that back.
void ResetSystemMetrics() {
    Overrides().clear();
    Parameters() = TParameters();
}

HMONITOR MonitorFromPoint(TPoint P, DWORD Flags) {
    const TMonitorEntry* Best = nullptr;
    long BestDist = 0;
    for (const auto& M : Monitors()) {
        // A monitor that contains the point wins whatever the flags say; they matter only for a
        // point outside every monitor.
        if (M->Bounds.contains(QPoint(P.X, P.Y))) return M.get();
        // Each axis gives 0 when the point lies within the monitor's span. QRect's right and
        // bottom are the last pixel inside, so for a 1024 by 768 monitor the point (1100, 800) is
        // 77 and 33 away, a squared distance of 7018. Squares are enough for comparing.
        long DX = std::max({M->Bounds.left() - P.X, 0, P.X - M->Bounds.right()});
        long DY = std::max({M->Bounds.top() - P.Y, 0, P.Y - M->Bounds.bottom()});
        long D = DX * DX + DY * DY;
        // The strict comparison leaves a tie with the monitor that comes first in the list.
        if (!Best || D < BestDist) Best = M.get(), BestDist = D;
    }
    if (Flags == MONITOR_DEFAULTTONULL) return nullptr;
    if (Flags == MONITOR_DEFAULTTOPRIMARY) return Monitors().front().get();
    return Best;
}

HMONITOR MonitorFromRect(const TRect* R, DWORD Flags) {
    if (!R) return MonitorFromPoint(TPoint(), Flags);
    const TMonitorEntry* Best = nullptr;
    long BestArea = 0;
    for (const auto& M : Monitors()) {
        QRect I = M->Bounds.intersected(R->ToQRect());
        long A = long(I.width()) * I.height();
        // Monitors without overlap have area 0 and are never chosen here. A rectangle from X 900
        // to 1200 over a border at 1024 has 124 columns on the left and 176 on the right, so the
        // right monitor wins.
        if (A > BestArea) Best = M.get(), BestArea = A;
    }
    if (Best) return Best;
    // With no overlap at all, the rectangle's centre stands for it and the flags decide.
    return MonitorFromPoint(TPoint((R->Left + R->Right) / 2, (R->Top + R->Bottom) / 2), Flags);
}

HMONITOR MonitorFromWindow(HWND Wnd, DWORD Flags) {
    TRect R;
    if (!GetWindowRect(Wnd, &R)) return Flags == MONITOR_DEFAULTTONULL ? nullptr : Monitors().front().get();
    return MonitorFromRect(&R, Flags);
}

BOOL GetMonitorInfo(HMONITOR Monitor, MONITORINFO* Info) {
    if (!Monitor || !Info) return FALSE;
    // The handle is only compared with the live entries and not dereferenced, so an unknown one
    // gives FALSE and leaves Info as it was.
    for (const auto& M : Monitors())
        if (M.get() == Monitor) {
            Info->rcMonitor = ToTRect(M->Bounds);
            Info->rcWork = ToTRect(M->WorkArea);
            Info->dwFlags = M->Primary ? MONITORINFOF_PRIMARY : 0;
            return TRUE;
        }
    return FALSE;
}

int MonitorCount() { return int(Monitors().size()); }

HMONITOR MonitorAt(int Index) {
    if (Index < 0 || Index >= MonitorCount()) return nullptr;
    return Monitors()[size_t(Index)].get();
}

void SetScreenGeometry(const std::vector<TMonitorGeometry>& List) {
    // An empty list is ignored, which keeps at least one monitor in place.
    if (List.empty()) return;
    auto& L = Monitors();
    bool Display = L.size() != List.size(), Work = false;
    // Comparison has to come before the list is cleared. Differing counts set Display at once and
    // skip the loop, so L[I] stays within range; the loop also stops at the first changed bounds,
    // since a display change outranks a work area change.
    for (size_t I = 0; !Display && I < List.size(); ++I) {
        const QRect NewWork = List[I].WorkArea.isNull() ? List[I].Bounds : List[I].WorkArea;
        Display = L[I]->Bounds != List[I].Bounds;
        Work = Work || L[I]->WorkArea != NewWork;
    }
    // Monitors() must not be called until the list is filled again, as it would add its default
    // entry to the empty list.
    L.clear();
    for (size_t I = 0; I < List.size(); ++I) {
        auto M = std::make_unique<TMonitorEntry>();
        M->Bounds = List[I].Bounds;
        M->WorkArea = List[I].WorkArea.isNull() ? List[I].Bounds : List[I].WorkArea;
        // The first entry of the given list is the primary one, and MonitorAt(0) relies on that
        // order.
        M->Primary = I == 0;
        L.push_back(std::move(M));
    }
    TScreenInfo Info = GetScreenInfo();
    Info.Size = List.front().Bounds.size();
    SetScreenInfo(Info);
    // Windows that a monitor now shows get their Qt windows.
    if (Display) Win::SyncPeersToMonitors();
    // Screens added, removed or resized: WM_DISPLAYCHANGE with the depth and the primary screen's size;
    // only a work area moved (a panel of the desktop): WM_SETTINGCHANGE for the work area.
    if (Display)
        Win::BroadcastSystemChange(WM_DISPLAYCHANGE, 32, MAKELPARAM(Info.Size.width(), Info.Size.height()));
    else if (Work)
        Win::BroadcastSystemChange(WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
}

void ResetScreenGeometry() {
    // Setting the size first means that a list not yet built starts with these same values, 768
    // less 28 being 740, so the call below then finds no difference and sends no message.
    TScreenInfo Info = GetScreenInfo();
    Info.Size = QSize(1024, 768);
    SetScreenInfo(Info);
    SetScreenGeometry({TMonitorGeometry{QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 740)}});
}

void Win::TakeDisplayGeometry() {
    std::vector<TMonitorGeometry> List;
    const QScreen* Primary = QGuiApplication::primaryScreen();
    for (const QScreen* S : QGuiApplication::screens()) {
        TMonitorGeometry M{S->geometry(), S->availableGeometry()};
        // The primary screen goes to the front because SetScreenGeometry takes the first entry as
        // primary; the others keep Qt's order.
        if (S == Primary) List.insert(List.begin(), M);
        else List.push_back(M);
    }
    SetScreenGeometry(List);
}
