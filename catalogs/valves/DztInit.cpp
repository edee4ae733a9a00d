#include "DztInit.h"

#include "DztKinds.h"
#include "DztSeries.h"
#include "catalog/CatalogInit.h"
#include "objects/StreamRegistry.h"
#include "platform/core/Modules.h"

void InitializeValves() {
    StartModule("valves", [] {
        InitializeCatalog();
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
    });
}
