#include "TestSupport.h"

#include "DrawTestSupport.h"
#include "drawing/DrawState.h"
#include "drawing/GroupObject.h"
#include "drawing/KotaObjects.h"
#include "platform/system/MessageBox.h"

void ArdTestInitialize() {
    InitializeDrawing();
    RegisterDrawingTestClasses();
    RegisterGroupObjects();
    RegisterKotaObjects();
    MakeGroupFromSelection = nullptr;
    // A box no test expects is answered with its default button instead of waiting for a user.
    static TMessageBoxTestSink Unexpected;
}
