#include "Modules.h"

void InitializePlatform() {
    StartModule("platform", [] {}, nullptr);
}
