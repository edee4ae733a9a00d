/*
 * Runs the editor module's own InitializeEditor as the tests' initialisation step.
 */
#include "TestSupport.h"

#include "editor/EditorInit.h"

void ArdTestInitialize() { InitializeEditor(); }
