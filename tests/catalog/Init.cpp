#include "TestSupport.h"

#include "catalog/CatalogInit.h"
#include "platform/system/MessageBox.h"

void ArdTestInitialize() {
    InitializeCatalog();
    // A box no test expects is answered with its default button instead of waiting for a user.
    static TMessageBoxTestSink Unexpected;
}
