#include "TestSupport.h"

#include "catalog/CatalogInit.h"

void ArdTestInitialize() { InitializeCatalog(); }
