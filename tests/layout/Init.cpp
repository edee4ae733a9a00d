#include "TestSupport.h"

#include "cad/picture/VipImage.h"
#include "catalogs/documents/DMCatDoc.h"
#include "catalogs/materials/CatMatItems.h"
#include "catalogs/pipes/PipesInit.h"
#include "catalogs/producers/DMCatProd.h"
#include "catalogs/radiators/RadInit.h"
#include "catalogs/underfloor/CatUFRad.h"
#include "catalogs/valves/DztInit.h"
#include "editor/blocks/BlocksInit.h"
#include "editor/graph/GraphInit.h"
#include "objects/ObjectsInit.h"
#include "platform/hostlink/DdeMan.h"
#include "platform/system/MessageBox.h"
#include "printing/PrintingInit.h"
#include "server/Edition.h"
#include "server/HostPictures.h"

// The libraries as the server starts them.
void ArdTestInitialize() {
    InitializeObjects();
    InitializeDdeComponents();
    InitializeEdition();
    InitializeHostPictures();
    InitializeCadPictures();
    InitializeProducers();
    InitializeDocuments();
    InitializeValves();
    InitializePipes();
    InitializeRadiators();
    InitializeMaterials();
    InitializeUnderfloor();
    InitializeBlocks();
    InitializeGraph();
    InitializePrinting();
    // A box no test expects is answered with its default button instead of waiting for a user.
    static TMessageBoxTestSink Unexpected;
}
