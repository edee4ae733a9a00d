#pragma once
// Drawings of the DWG writer's tests that the checks of more than one reader write.
#include "cad/DxfDocument.h"

#include <memory>

// The entity kinds beyond the export's (DwgEntitiesTest.cpp).
std::unique_ptr<TDxfDocument> NewKinds();
