#include "ToolbarsInit.h"

#include "BarRegistry.h"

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
        },
        [] { FinalizeBarUnit(); });
}
