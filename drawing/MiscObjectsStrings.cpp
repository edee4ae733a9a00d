/*
 * Registers the string table on the first call; later calls do nothing.
 */
#include "drawing/MiscObjectsStrings.h"

#include "platform/core/StringTable.h"

void RegisterMiscObjectStrings() {
    static bool Done = false;
    if (Done) return;
    Done = true;
    RegisterStringTable(QStringLiteral(":/drawing/ObjectsMisc.str"));
}
