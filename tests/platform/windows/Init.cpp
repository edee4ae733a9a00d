/*
 * Sets up the platform window layer through a single argument-free call.
 */
#include "platform/windows/WinApi.h"

void ArdTestInitialize() { InitializePlatformWindows(); }
