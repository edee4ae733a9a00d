#include "TestSupport.h"

#include "catalogs/underfloor/CatUFRad.h"
#include "editor/blocks/BlocksInit.h"
#include "platform/printing/Printer.h"
#include "printing/PrintingInit.h"

void ArdTestInitialize() {
    InitializeUnderfloor();
    // The printout's system blocks and the PDF printer.
    InitializeBlocks();
    InitializePrinting();
    SetSystemPrintersEnabled(false);
    Printer()->Refresh();
}
