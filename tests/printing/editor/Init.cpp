#include "TestSupport.h"

#include "DrawTestSupport.h"
#include "editor/graph/GraphInit.h"
#include "platform/printing/Printer.h"
#include "platform/system/MessageBox.h"

void ArdTestInitialize() {
    InitializeGraph();
    RegisterDrawingTestClasses();
    // Only the PDF printer: the tests print into files.
    SetSystemPrintersEnabled(false);
    Printer()->Refresh();
    // A box no test expects is answered with its default button instead of waiting for a user.
    static TMessageBoxTestSink Unexpected;
}
