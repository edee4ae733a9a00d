#include "TestSupport.h"

#include "catalogs/radiators/RadInit.h"
#include "catalogs/valves/DztInit.h"

// The valve classes for the built-in valves of the sample catalogue.
void ArdTestInitialize() {
    InitializeRadiators();
    InitializeValves();
}
