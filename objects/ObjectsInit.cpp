#include "ObjectsInit.h"

#include "objects/tools/Tools.h"
#include "objects/tools/ToolsInit.h"
#include "platform/core/Modules.h"

void InitializeObjects() {
    StartModule(
        "objects",
        [] {
            InitializePlatform();
            // Tools: the decimal separator of the user locale.
            ReadDecimalSep();
            // Tools: messages, CheckResult, the calculation error writer.
            InitializeTools();
        },
        [] { FinalizeTools(); });
}
