/*
 * Defines ArdTestInitialize for the valve tests; its only step is InitializeValves.
 */
#include "TestSupport.h"

#include "catalogs/valves/DztInit.h"

void ArdTestInitialize() { InitializeValves(); }
