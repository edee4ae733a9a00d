#include "TestSupport.h"

#include "app/ServerModules.h"
#include "objects/ObjectsInit.h"
#include "platform/hostlink/DdeMan.h"
#include "platform/system/MessageBox.h"
#include "server/Edition.h"

// The libraries as the server starts them.
void ArdTestInitialize() {
    InitializeObjects();
    InitializeDdeComponents();
    InitializeEdition();
    InitializeServerModules();
    // A box no test expects is answered with its default button instead of waiting for a user.
    static TMessageBoxTestSink Unexpected;
}
