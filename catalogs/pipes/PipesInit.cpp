#include "PipesInit.h"

#include "CatInsul.h"
#include "CatPipes.h"
#include "catalogs/valves/DztInit.h"
#include "objects/StreamRegistry.h"
#include "platform/core/Modules.h"
#include "platform/core/StringTable.h"

void InitializePipes() {
    StartModule("pipes", [] {
        InitializeValves();
        RegisterStringTable(QStringLiteral(":/catalogs/pipes/Pipes.str"));
        RegisterStreamClass<TCatPipeItem>();
        RegisterStreamClass<TCatInsulItem>();
    });
}
