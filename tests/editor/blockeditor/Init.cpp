#include "TestSupport.h"

#include "editor/graph/GraphInit.h"
#include "platform/system/MessageBox.h"

void ArdTestInitialize() {
    InitializeGraph();
    // A box no test expects is answered with its default button instead of waiting for a user.
    static TMessageBoxTestSink Unexpected;
}
