#include "BlocksInit.h"

#include "Block.h"
#include "catalog/CatalogInit.h"
#include "drawing/DrawingObjects.h"
#include "objects/StreamRegistry.h"
#include "platform/core/Modules.h"

void InitializeBlocks() {
    StartModule("blocks", [] {
        InitializeCatalog();
        InitializeDrawingObjects();
        RegisterStreamClass<TBlock>();
    });
}
