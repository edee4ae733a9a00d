#include "toolbars/BarWindows.h"
#include "toolbars/ToolbarsInit.h"

// The model's tests run without windows (they install fakes where they need them); the window tests
// install the real ones for their duration.
void ArdTestInitialize() {
    InitializeToolbars();
    RemoveBarWindows();
}
