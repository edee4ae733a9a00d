#include "TestSupport.h"

#include "DrawTestSupport.h"
#include "drawing/DrawState.h"
#include "drawing/DrawingObjects.h"
#include "platform/system/MessageBox.h"

void ArdTestInitialize() {
    InitializeDrawingObjects();
    RegisterDrawingTestClasses();
    // A box no test expects is answered with its default button instead of waiting for a user.
    static TMessageBoxTestSink Unexpected;
}
