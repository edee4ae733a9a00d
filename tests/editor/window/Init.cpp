#include "TestSupport.h"

#include "drawing/DrawingObjects.h"
#include "editor/EditorInit.h"

void ArdTestInitialize() {
    InitializeEditor();
    InitializeDrawingObjects();
}
