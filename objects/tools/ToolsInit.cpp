#include "ToolsInit.h"

#include "objects/tools/Checks.h"
#include "objects/tools/RunMode.h"
#include "objects/tools/Settings.h"
#include "platform/core/StringTable.h"

void InitializeTools() {
    RegisterStringTable(QStringLiteral(":/objects/tools/Messages.str"));
    InitializeChecks();
    RunMode = rmInteractive;
    MessagesEnabled = true;
}

void FinalizeTools() {
    FreeSettingsStores();
    FinalizeChecks();
}
