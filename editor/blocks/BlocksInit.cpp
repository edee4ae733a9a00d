/*
 * Brings up the catalogue and drawing layers that the blocks build on, then registers the blocks'
 * strings, stream class, block objects and the classes made by name.
 */
#include "BlocksInit.h"

#include "Block.h"
#include "BlockItemForm.h"
#include "BlockObject.h"
#include "DMBlocks.h"
#include "catalog/CatalogInit.h"
#include "drawing/DrawingObjects.h"
#include "objects/StreamRegistry.h"
#include "platform/core/Modules.h"
#include "platform/core/StringTable.h"

void InitializeBlocks() {
    StartModule("blocks", [] {
        InitializeCatalog();
        InitializeDrawingObjects();
        // The ":/" path is a Qt resource, so no file on disk is needed.
        RegisterStringTable(QStringLiteral(":/blocks/Blocks.str"));
        RegisterStreamClass<TBlock>();
        RegisterBlockObjects();
        // The server makes the blocks module by its class name.
        RegisterClasses({TDM_Blocks::StaticClass(), TGraphKatalogDlg::StaticClass(), TSystemBlocks::StaticClass(),
                         TF_CatPictureItem::StaticClass(), TF_SelecBlockScale::StaticClass()});
    });
}
