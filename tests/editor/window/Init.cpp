#include "TestSupport.h"

#include "drawing/DrawingObjects.h"
#include "drawing/config/EditorInit.h"

void ArdTestInitialize() {
    InitializeEditor();
    InitializeDrawingObjects();
}
