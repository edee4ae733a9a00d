/*
 * Test setup that consists only of initializing the platform forms.
 */
#include "platform/forms/Forms.h"

void ArdTestInitialize() { InitializePlatformForms(); }
