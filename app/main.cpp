// ArdDO16_32Server: the server process; RunServer does the start-up in its order and runs the loop.
#include "server/ServerMain.h"

#include "cad/picture/VipImage.h"

#include "catalogs/documents/DMCatDoc.h"
#include "catalogs/materials/CatMatItems.h"
#include "catalogs/pipes/PipesInit.h"
#include "catalogs/producers/DMCatProd.h"
#include "catalogs/radiators/RadInit.h"
#include "catalogs/underfloor/CatUFRad.h"
#include "catalogs/valves/DztInit.h"
#include "server/HostPictures.h"
#include "editor/blocks/BlocksInit.h"
#include "editor/graph/GraphInit.h"
#include "printing/PrintingInit.h"

int main(int argc, char** argv) {
    // The libraries built into the server start in RunServer's Init as they are added.
    return RunServer(argc, argv, [] {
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
    });
}
