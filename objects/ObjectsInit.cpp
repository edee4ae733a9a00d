#include "ObjectsInit.h"

#include "platform/core/Modules.h"

void InitializeObjects() {
    StartModule(
        "objects",
        [] {
            InitializePlatform();
        },
        nullptr);
}
