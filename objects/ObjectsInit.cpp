#include "ObjectsInit.h"

#include "objects/Compare.h"
#include "objects/ObjStream.h"
#include "objects/StreamRegistry.h"
#include "objects/tools/DrawHelpers.h"
#include "objects/tools/Tools.h"
#include "objects/tools/ToolsInit.h"
#include "objects/windows/Progress.h"
#include "platform/core/Modules.h"
#include "platform/core/StringTable.h"

void InitializeObjects() {
    StartModule(
        "objects",
        [] {
            InitializePlatform();
            RegisterStringTable(QStringLiteral(":/objects/Objects.str"));
            // Streams: header texts, the default version description and the class registry.
            InitializeObjectStreams();
            InitializeStreamRegistry();
            RegisterClass(TCompare::StaticClass());
            // Tools: the decimal separator of the user locale.
            ReadDecimalSep();
            // Tools: messages, CheckResult, the calculation error writer.
            InitializeTools();
            // Tools: default fonts, the scratch bitmap, the help hook.
            InitializeDrawHelpers();
            // Window bases: the forms layer, the progress and status objects.
            InitializeWindowBases();
        },
        [] {
            FinalizeWindowBases();
            FinalizeDrawHelpers();
            FinalizeTools();
            FinalizeStreamRegistry();
            FinalizeObjectStreams();
        });
}
