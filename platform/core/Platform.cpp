#include "Modules.h"
#include "SysUtils.h"

void InitializePlatform() {
    // Number and date text follow the user's locale from here on.
    StartModule("platform", [] { GetFormatSettings(); }, nullptr);
}
