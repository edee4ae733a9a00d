#pragma once
// The libraries built into the server, started in RunServer's Init in this order (the server executable
// and the test servers that run it with a hook of their own).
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

inline void InitializeServerModules() {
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
