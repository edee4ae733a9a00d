/*
 * Defines the hook ArdTestInitialize, which does nothing but call InitializeObjects.
 */
#include "TestSupport.h"

#include "objects/ObjectsInit.h"

void ArdTestInitialize() { InitializeObjects(); }
