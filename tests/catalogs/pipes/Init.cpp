/*
 * Gives the pipe tests their initialization function, which just runs InitializePipes.
 */
#include "TestSupport.h"

#include "catalogs/pipes/PipesInit.h"

void ArdTestInitialize() { InitializePipes(); }
