/*
 * Registers the pipe module's string table, streamable item classes and form classes, once the
 * modules it builds on have been initialised.
 */
#include "PipesInit.h"

#include "CatInsul.h"
#include "CatPipes.h"
#include "DMCatPipes.h"
#include "PipeItemForm.h"
#include "catalog/CatalogInit.h"
#include "tables/TablesInit.h"
#include "catalogs/valves/DztInit.h"
#include "objects/StreamRegistry.h"
#include "platform/core/Modules.h"
#include "platform/core/StringTable.h"

void InitializePipes() {
    StartModule("pipes", [] {
        // Prerequisites run first, so their classes are in place before the pipe ones are added.
        InitializeValves();
        InitializeCatalog();
        InitializeTables();
        RegisterStringTable(QStringLiteral(":/catalogs/pipes/Pipes.str"));
        RegisterStreamClass<TCatPipeItem>();
        RegisterStreamClass<TCatInsulItem>();
        RegisterClasses({TDM_CatPipes::StaticClass(), TF_CatPipeItem::StaticClass()});
    });
}
