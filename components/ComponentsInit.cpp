/*
 * Registers the component library as the module "components" by handing StartModule two lambdas,
 * one that brings the library up and one that takes part of it down. The first starts the object
 * library and the toolbars, then adds the string table and the class lists, and ends with the
 * check box strip and the lookup popup service. The second undoes just those last two.
 * InitializeComponents itself holds no state; what it sets up lives in the registries and services
 * it calls.
 */
#include "components/ComponentsInit.h"

#include "components/BarForm.h"
#include "components/DBControls.h"
#include "components/ExtCheckBox.h"
#include "components/Groups.h"
#include "components/LookUpControls.h"
#include "components/PictureWnd.h"
#include "components/PopupList.h"
#include "components/PullDowns.h"
#include "components/Split.h"
#include "components/TabSets.h"

#include "components/GeneratedLookUps.h"
#include "components/LookUps.h"
#include "components/NumericFields.h"
#include "components/Records.h"
#include "objects/ObjectsInit.h"
#include "platform/core/Modules.h"
#include "platform/core/StringTable.h"
#include "toolbars/BarRegistry.h"
#include "toolbars/ToolbarsInit.h"

void InitializeComponents() {
    StartModule("components", [] {
        // The object library comes first, because the component classes registered further down
        // build on it.
        InitializeObjects();
        // The hook pairs the registration of the pull-down bar buttons with a callback that
        // unregisters both button classes. It is added before InitializeToolbars, so it is already
        // in place when that call runs.
        AddBarStartupHook(RegisterPullDownBarButtons, [] {
            UnregisterBarItemClass(TPullDownBarButton::StaticClass());
            UnregisterBarItemClass(TPullDown2BarButton::StaticClass());
        });
        InitializeToolbars();
        // The leading colon makes this a Qt resource path: the table is read from the resources
        // built into the program, not from a file on disk.
        RegisterStringTable(QStringLiteral(":/components/Components.str"));
        // The split into several RegisterClasses calls is grouping by kind, as no call uses a
        // result of another. A new component class that a form resource names needs an entry in
        // one of these lists.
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
        RegisterClasses({TBar_Form::StaticClass()});
        RegisterClasses({TQVEdit::StaticClass(), TNumEdit::StaticClass(), TQVMemo::StaticClass(),
                         TQVCheckBox::StaticClass(), TQVDBEdit::StaticClass(), TQVDBMemo::StaticClass(),
                         TQVDBCheckBox::StaticClass(), TQVDBCaptionLabel::StaticClass(),
                         TQVDBUnitsLabel::StaticClass(), TQVDBTextLabel::StaticClass()});
        RegisterClasses({TQVRadioGroup::StaticClass(), TQVCheckBoxGroup::StaticClass(),
                         TQVDBRadioGroup::StaticClass(), TQVDBCheckBoxGroup::StaticClass(),
                         TQVDBExtCheckBox::StaticClass(), TQVDBRadioButton::StaticClass()});
        RegisterClasses({TQVComboBox::StaticClass(), TLookUpComboBox::StaticClass(), TLookUpListBox::StaticClass(),
                         TQVDBComboBox::StaticClass(), TQVDBLookUpComboBox::StaticClass(),
                         TQVDBListBox::StaticClass(), TQVDBLookUpListBox::StaticClass(), TLookUpList::StaticClass()});
        RegisterClasses({TQVShape::StaticClass(), ToxSplit::StaticClass(), ToxScrollPane::StaticClass(),
                         TTabPane::StaticClass()});
        RegisterClasses({TQVTabSet::StaticClass(), TQVTabControl::StaticClass(), TTabObject::StaticClass(),
                         TQVDBPictureWnd::StaticClass(), TPullDownSBtn::StaticClass(), TLookUpAction::StaticClass(),
                         TBarPopupMenuContainer::StaticClass()});
        InitializeCheckBoxStrip();
        // Done last, when the classes are registered and the check box strip is set up.
        InstallLookUpPopupService();
    }, [] {
        // Taken down in the reverse order of the start: the popup service is cleared before the
        // check box strip is finalized.
        SetLookUpPopupService(nullptr);
        FinalizeCheckBoxStrip();
    });
}
