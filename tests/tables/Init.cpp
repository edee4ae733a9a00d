#include "TestSupport.h"

#include "platform/controls/PlatformControls.h"
#include "platform/system/MessageBox.h"
#include "tables/TablesInit.h"

void ArdTestInitialize() {
    InitializePlatformControls();
    InitializeTables();
    // A box no test expects is answered with its default button instead of waiting for a user.
    static TMessageBoxTestSink Unexpected;
}
