#include "components/ComponentsInit.h"

#include "components/GeneratedLookUps.h"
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
        RegisterClasses({TFontLookUp::StaticClass(), TFontStyleLookUp::StaticClass(), TFontSizeLookUp::StaticClass(),
                         TPrinterLookUp::StaticClass(), TPaperSizeLookUp::StaticClass(),
                         TPaperSourceLookUp::StaticClass(), TNumLookUp::StaticClass(), TColorLookUp::StaticClass(),
                         TDWGColorLookUp::StaticClass(), TPenWidthLookUp::StaticClass(),
                         TPenStyleLookUp::StaticClass(), TActionsLookUp::StaticClass(),
                         TActionContainer::StaticClass()});
    });
}
