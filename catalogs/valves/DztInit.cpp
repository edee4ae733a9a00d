/*
 * Brings up the valve catalogue module. The catalogue, table and block start-up calls run first,
 * then the module's string table is registered, and last come the stored item classes and the data
 * module and form classes.
 */
#include "DztInit.h"

#include "DztForms.h"
#include "DztKinds.h"
#include "DztModule.h"
#include "DztSeries.h"
#include "catalog/CatalogInit.h"
#include "editor/blocks/BlocksInit.h"
#include "objects/StreamRegistry.h"
#include "platform/core/Modules.h"
#include "platform/core/StringTable.h"
#include "tables/TablesInit.h"

void InitializeValves() {
    StartModule("valves", [] {
        InitializeCatalog();
        InitializeTables();
        InitializeBlocks();
        RegisterStringTable(QStringLiteral(":/catalogs/valves/Valves.str"));
        // A new stored item class needs a line of its own in this list, otherwise the stream
        // registry gets no entry for it from this module.
        RegisterStreamClass<TCatDztSeriesItem>();
        RegisterStreamClass<TCatDztOrificeItem>();
        RegisterStreamClass<TCatDztKvItem>();
        RegisterStreamClass<TCatDztRKvItem>();
        RegisterStreamClass<TCatDztRQItem>();
        RegisterStreamClass<TCatDZTSDPItem>();
        RegisterStreamClass<TCatDztSDPRKvItem>();
        RegisterStreamClass<TCatDztFMItem>();
        RegisterStreamClass<TCatDztKvFQItem>();
        RegisterStreamClass<TCatDztTVCyrKvItem>();
        RegisterStreamClass<TCatDzt1PipeKvItem>();
        RegisterStreamClass<TAddFittItem>();
        RegisterStreamClass<TCatDztTVMixCWUKvItem>();
        RegisterStreamClass<TCatDztPRegItem>();
        RegisterClasses({TDM_CatDzt::StaticClass(), TF_CatDztItem::StaticClass(), TF_CatDztSeriesItem::StaticClass(),
                         TF_NewDztCatItem::StaticClass()});
    });
}
