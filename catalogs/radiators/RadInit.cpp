#include "RadInit.h"

#include "CatRad.h"
#include "catalog/CatalogInit.h"
#include "objects/StreamRegistry.h"
#include "platform/core/StringTable.h"
#include "platform/core/Modules.h"

void InitializeRadiators() {
    StartModule("radiators", [] {
        InitializeCatalog();
        RegisterStringTable(QStringLiteral(":/catalogs/radiators/Radiators.str"));
        RegisterStreamClass<TCatRadSeriesItem>();
        RegisterStreamClass<TCatRadItem>();
    });
}
