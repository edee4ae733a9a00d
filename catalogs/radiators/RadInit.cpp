/*
 * Brings up the radiator part inside one named module start-up; the catalogue and table start-ups
 * come first, so what they set up is in place before the radiator messages, stream classes and
 * form classes are registered.
 */
#include "RadInit.h"

#include "CatRad.h"
#include "RadForms.h"
#include "RadModule.h"
#include "catalog/CatalogInit.h"
#include "objects/StreamRegistry.h"
#include "platform/core/StringTable.h"
#include "platform/core/Modules.h"
#include "tables/TablesInit.h"

void InitializeRadiators() {
    StartModule("radiators", [] {
        InitializeCatalog();
        InitializeTables();
        RegisterStringTable(QStringLiteral(":/catalogs/radiators/Radiators.str"));
        RegisterStreamClass<TCatRadSeriesItem>();
        RegisterStreamClass<TCatRadItem>();
        RegisterClasses({TDM_CatRad::StaticClass(), TF_CatRadItem::StaticClass(), TF_CatRadSeriesItem::StaticClass(),
                         TF_NewRadCatItem::StaticClass()});
    });
}
