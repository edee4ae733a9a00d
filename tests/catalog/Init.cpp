#include "TestSupport.h"

#include "catalog/CatalogInit.h"
#include "platform/controls/PlatformControls.h"
#include "platform/system/MessageBox.h"

void ArdTestInitialize() {
    InitializePlatformControls();
    InitializeCatalog();
    // A box no test expects is answered with its default button instead of waiting for a user.
    static TMessageBoxTestSink Unexpected;
}
