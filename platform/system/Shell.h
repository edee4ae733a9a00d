#pragma once
// The shell's open call: documents, web and mail addresses handed to the desktop (xdg-open through
// QDesktopServices). Tests set a hook that records the calls instead of opening anything.
#include "platform/windows/WinApi.h"

#include <QUrl>

#include <functional>

// Results above 32 mean success; these are the failures.
enum : int {
    SE_ERR_FNF = 2, SE_ERR_PNF = 3, SE_ERR_ACCESSDENIED = 5, SE_ERR_OOM = 8, SE_ERR_SHARE = 26,
    SE_ERR_ASSOCINCOMPLETE = 27, SE_ERR_DDETIMEOUT = 28, SE_ERR_DDEFAIL = 29, SE_ERR_DDEBUSY = 30,
    SE_ERR_NOASSOC = 31, SE_ERR_DLLNOTFOUND = 32,
};
constexpr int ShellExecuteSuccess = 42;

// Opens File with the desktop's handler. Operation is empty or "open" (others are refused with
// SE_ERR_NOASSOC, the desktop has no other verbs); File is a URL with a scheme ("http://...",
// "mailto:...", "file://...") or a path, relative to Directory when given. Parameters are passed to a
// program only, which this call does not start: with Parameters a document is still opened.
// Returns a value above 32 on success, SE_ERR_FNF for a missing file, SE_ERR_NOASSOC when the desktop
// could not open it.
HINSTANCE ShellExecute(HWND Wnd, const QString& Operation, const QString& File, const QString& Parameters,
                       const QString& Directory, int ShowCmd);
// The result as a number (ShellExecute's HINSTANCE carries it).
inline int ShellResult(HINSTANCE R) { return int(reinterpret_cast<intptr_t>(R)); }

struct TShellRequest {
    HWND Wnd = nullptr;
    QString Operation, File, Parameters, Directory;
    int ShowCmd = 0;
    QUrl Url;  // what the desktop is asked to open
};
// Takes every request that reaches the desktop and answers whether it opened; empty: the desktop.
using TShellHook = std::function<bool(const TShellRequest&)>;
void SetShellHook(TShellHook Hook);
