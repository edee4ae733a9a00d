#include "TestSupport.h"

#include "catalog/CatalogInit.h"
#include "platform/controls/PlatformControls.h"
#include "platform/system/MessageBox.h"
#include "tables/TablesInit.h"

void ArdTestInitialize() {
    InitializePlatformControls();
    InitializeTables();
    // The application's actions module (its edit shortcuts reach the tables).
    InitializeCatalog();
    // A box no test expects is answered with its default button instead of waiting for a user.
    static TMessageBoxTestSink Unexpected;
}
