#include "TestSupport.h"

#include "drawing/DrawingObjects.h"
#include "drawing/config/EditorInit.h"
#include "editor/blocks/BlocksInit.h"

void ArdTestInitialize() {
    InitializeEditor();
    InitializeDrawingObjects();
    // Block objects in the undo tests' drawings.
    InitializeBlocks();
}
