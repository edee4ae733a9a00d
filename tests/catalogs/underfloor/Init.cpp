#include "TestSupport.h"

#include "catalogs/underfloor/CatUFRad.h"

void ArdTestInitialize() { InitializeUnderfloor(); }
