#include "components/ComponentsInit.h"

#include "components/LookUps.h"
#include "components/Records.h"
#include "objects/ObjectsInit.h"
#include "platform/core/Modules.h"
#include "platform/core/StringTable.h"

void InitializeComponents() {
    StartModule("components", [] {
        InitializeObjects();
        RegisterStringTable(QStringLiteral(":/components/Components.str"));
        RegisterClasses({TQVDBRecord::StaticClass(), TQVDBRecordsGroup::StaticClass(), TLookUp::StaticClass(),
                         TStringsLookUp::StaticClass(), TSubLookUp::StaticClass()});
    });
}
