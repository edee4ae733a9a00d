/*
 * Registers the toolbar framework as a module, handing StartModule one callback that sets it up
 * and one that tears it down.
 */
#include "ToolbarsInit.h"

#include "BarRegistry.h"
#include "BarWindows.h"
#include "CustomizeForm.h"
#include "ExtItems.h"

#include "platform/controls/PlatformControls.h"
#include "platform/core/Modules.h"
#include "platform/core/StringTable.h"

void InitializeToolbars() {
    StartModule(
        "toolbars",
        [] {
            InitializePlatformControls();
            RegisterStringTable(QStringLiteral(":/toolbars/Toolbars.str"));
            RegisterStringTable(QStringLiteral(":/toolbars/ExtItems.str"));
            InitBarUnit();
            InitExtendedItems();
            InstallBarWindows();
            InstallBarCustomization();
        },
        [] {
            // Undoes the last four setup steps in reverse order, so customization goes before the
            // windows and the bar unit goes last.
            RemoveBarCustomization();
            RemoveBarWindows();
            FinalizeExtendedItems();
            FinalizeBarUnit();
        });
}
