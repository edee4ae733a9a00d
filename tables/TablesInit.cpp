#include "tables/TablesInit.h"

#include "components/ComponentsInit.h"
#include "platform/core/Modules.h"
#include "platform/core/StringTable.h"
#include "tables/DBTab.h"

void InitializeTables() {
    StartModule("tables", [] {
        InitializeComponents();
        RegisterStringTable(QStringLiteral(":/tables/Tables.str"));
        RegisterClasses({TTabData::StaticClass(), TDBTabData::StaticClass()});
    }, [] { FreeHatchBitmap(); });
}
