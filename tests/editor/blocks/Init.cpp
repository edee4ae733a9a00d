#include "TestSupport.h"

#include "editor/blocks/BlocksInit.h"
#include "platform/system/MessageBox.h"

void ArdTestInitialize() {
    InitializeBlocks();
    // A box no test expects is answered with its default button instead of waiting for a user.
    static TMessageBoxTestSink Unexpected;
}
