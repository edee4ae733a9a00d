#include "TestSupport.h"

#include "catalogs/radiators/RadInit.h"

void ArdTestInitialize() { InitializeRadiators(); }
