/*
 * Runs a fixed start-up order, system dialogs and string table before checks and calculation
 * errors; the end frees the settings stores, then undoes the last two in reverse order.
 */
#include "ToolsInit.h"

#include "objects/tools/CalcErrors.h"
#include "objects/tools/Checks.h"
#include "objects/tools/RunMode.h"
#include "objects/tools/Settings.h"
#include "platform/core/StringTable.h"
#include "platform/system/FileDialogs.h"

void InitializeTools() {
    InitializeSystemDialogs();
    RegisterStringTable(QStringLiteral(":/objects/tools/Messages.str"));
    InitializeChecks();
    RunMode = rmInteractive;
    MessagesEnabled = true;
    InitializeCalcErrors();
}

void FinalizeTools() {
    FreeSettingsStores();
    FinalizeCalcErrors();
    FinalizeChecks();
}
