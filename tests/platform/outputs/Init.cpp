/*
 * Test set-up: the platform layer first, then the graphics layer.
 */
#include "TestSupport.h"

#include "platform/core/Modules.h"
#include "platform/graphics/Graphics.h"

void ArdTestInitialize() {
    InitializePlatform();
    InitializeGraphics();
}
