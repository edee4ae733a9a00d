#include "TestSupport.h"

#include "catalogs/documents/DMCatDoc.h"
#include "catalogs/materials/CatMatItems.h"
#include "catalogs/producers/DMCatProd.h"
#include "catalogs/pipes/PipesInit.h"
#include "catalogs/radiators/RadInit.h"
#include "catalogs/underfloor/CatUFRad.h"
#include "catalogs/valves/DztInit.h"
#include "platform/controls/PlatformControls.h"
#include "platform/system/MessageBox.h"

void ArdTestInitialize() {
    InitializePlatformControls();
    InitializeProducers();
    InitializeDocuments();
    InitializeMaterials();
    InitializeRadiators();
    InitializePipes();
    InitializeUnderfloor();
    InitializeValves();
    // A box no test expects is answered with its default button instead of waiting for a user.
    static TMessageBoxTestSink Unexpected;
}
