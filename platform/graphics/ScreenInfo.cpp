/*
 * Holds the process's one TScreenInfo; a reference got earlier sees later sets and resets.
 */
#include "ScreenInfo.h"

namespace {
TScreenInfo& Current() {
    static TScreenInfo Info;
    return Info;
}
}  // namespace

const TScreenInfo& GetScreenInfo() { return Current(); }
void SetScreenInfo(const TScreenInfo& Info) { Current() = Info; }
void ResetScreenInfo() { Current() = TScreenInfo(); }
