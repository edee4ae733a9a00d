// BeginDeferWindowPos / DeferWindowPos / EndDeferWindowPos: positions collected and applied together.
#include "platform/windows/WindowObjects.h"

#include <memory>

struct TDeferredPositions {
    std::vector<WINDOWPOS> List;
};

HDWP BeginDeferWindowPos(int NumWindows) {
    if (NumWindows < 0) return nullptr;
    auto* D = new TDeferredPositions;
    D->List.reserve(size_t(NumWindows));
    return D;
}

HDWP DeferWindowPos(HDWP Info, HWND Wnd, HWND InsertAfter, int X, int Y, int CX, int CY, UINT Flags) {
    if (!Info) return nullptr;
    if (!Win::Get(Wnd)) {
        delete Info;
        return nullptr;
    }
    for (WINDOWPOS& P : Info->List) {
        if (P.hwnd != Wnd) continue;
        // A second position for the same window adds to the first: what it leaves alone stays as asked before.
        if (!(Flags & SWP_NOMOVE)) P.x = X, P.y = Y, P.flags &= ~UINT(SWP_NOMOVE);
        if (!(Flags & SWP_NOSIZE)) P.cx = CX, P.cy = CY, P.flags &= ~UINT(SWP_NOSIZE);
        if (!(Flags & SWP_NOZORDER)) P.hwndInsertAfter = InsertAfter, P.flags &= ~UINT(SWP_NOZORDER);
        P.flags |= Flags & ~UINT(SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        return Info;
    }
    WINDOWPOS P;
    P.hwnd = Wnd;
    P.hwndInsertAfter = InsertAfter;
    P.x = X, P.y = Y, P.cx = CX, P.cy = CY;
    P.flags = Flags;
    Info->List.push_back(P);
    return Info;
}

BOOL EndDeferWindowPos(HDWP Info) {
    if (!Info) return FALSE;
    std::unique_ptr<TDeferredPositions> D(Info);
    BOOL Ok = TRUE;
    // Nothing is painted in between: WM_PAINT comes from the pump, after all of them have moved.
    for (const WINDOWPOS& P : D->List)
        if (!Win::Get(P.hwnd) || !SetWindowPos(P.hwnd, P.hwndInsertAfter, P.x, P.y, P.cx, P.cy, P.flags)) Ok = FALSE;
    return Ok;
}
