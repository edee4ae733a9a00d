#include "PipesInit.h"

#include "CatInsul.h"
#include "CatPipes.h"
#include "catalogs/valves/DztInit.h"
#include "objects/StreamRegistry.h"
#include "platform/core/Modules.h"

void InitializePipes() {
    StartModule("pipes", [] {
        InitializeValves();
        RegisterStreamClass<TCatPipeItem>();
        RegisterStreamClass<TCatInsulItem>();
    });
}
