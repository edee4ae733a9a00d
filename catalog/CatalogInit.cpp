#include "CatalogInit.h"

#include "CatFiles.h"
#include "CatLookUp.h"
#include "DMDataCommon.h"
#include "VarCat.h"

#include "components/ComponentsInit.h"
#include "objects/StreamRegistry.h"
#include "platform/core/Modules.h"
#include "platform/core/StringTable.h"

void InitializeCatalog() {
    StartModule(
        "catalog",
        [] {
            InitializeComponents();
            RegisterStringTable(QStringLiteral(":/catalog/Catalog.str"));
            RegisterStreamClass<TSeriesItem>();
            RegisterStreamClass<TCatReplaceItem>();
            RegisterStreamClass<TSymbol>();
            RegisterStreamClass<TCatDocItem>();
            RegisterStreamClass<TCatDocViewerItem>();
            RegisterStreamClass<TVarItem>();
            RegisterClasses({TCat::StaticClass(), TIndCat::StaticClass(), TVarCat::StaticClass(), TCatLookUp::StaticClass(),
                             TDM_DataCommon::StaticClass()});
            CreateCatalogVerInfos();
        },
        [] { FreeCatalogVerInfos(); });
}
