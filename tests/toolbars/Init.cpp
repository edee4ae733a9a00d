#include "toolbars/ToolbarsInit.h"

void ArdTestInitialize() { InitializeToolbars(); }
