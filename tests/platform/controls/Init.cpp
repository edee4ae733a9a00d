/*
 * Hands test initialization straight to the controls layer, adding no setup of its own.
 */
#include "platform/controls/PlatformControls.h"

void ArdTestInitialize() { InitializePlatformControls(); }
