#pragma once
// The libraries built into the server, started in this order in RunServer's Init; the tests that open the
// server's windows in their own process start them the same way.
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
#include "printing/PrintingInit.h"
#include "server/HostPictures.h"

inline void InitializeServerLibraries() {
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
}
