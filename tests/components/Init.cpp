/*
 * Runs InitializeComponents from the hook that the test support declares.
 */
#include "TestSupport.h"

#include "components/ComponentsInit.h"

void ArdTestInitialize() { InitializeComponents(); }
