#include "ToolbarsInit.h"

#include "BarRegistry.h"
#include "BarWindows.h"

#include "platform/controls/PlatformControls.h"
#include "platform/core/Modules.h"
#include "platform/core/StringTable.h"

void InitializeToolbars() {
    StartModule(
        "toolbars",
        [] {
            InitializePlatformControls();
            RegisterStringTable(QStringLiteral(":/toolbars/Toolbars.str"));
            InitBarUnit();
            InstallBarWindows();
        },
        [] {
            RemoveBarWindows();
            FinalizeBarUnit();
        });
}
