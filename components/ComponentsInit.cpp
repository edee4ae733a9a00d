#include "components/ComponentsInit.h"

#include "components/LookUps.h"
#include "components/NumericFields.h"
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
        RegisterClasses({TEventStringField::StaticClass(), TDataStringField::StaticClass(),
                         TPropertyStringField::StaticClass(), TEventBooleanField::StaticClass(),
                         TDataBooleanField::StaticClass(), TPropertyBooleanField::StaticClass(),
                         TCustomBooleanExtField::StaticClass(), TEventLookUpField::StaticClass(),
                         TDataLookUpField::StaticClass(), TPropertyLookUpField::StaticClass()});
        RegisterClasses({TEventFloatField::StaticClass(), TDataFloatField::StaticClass(),
                         TPropertyFloatField::StaticClass(), TCalculatedField::StaticClass(),
                         TEventIntegerField::StaticClass(), TDataIntegerField::StaticClass(),
                         TPropertyIntegerField::StaticClass(), TPropertyWordField::StaticClass(),
                         TPropertyByteField::StaticClass()});
    });
}
