/*
 * Implements the tests' initialisation hook by calling the drawing configuration's
 * InitializeEditor.
 */
#include "TestSupport.h"

#include "drawing/config/EditorInit.h"

void ArdTestInitialize() { InitializeEditor(); }
