#pragma once
// The controls layer of the platform: standard controls, buttons, panels, common controls, menus,
// actions and common dialogs over the forms layer. InitializePlatformControls starts it (and the
// layers below); form resources then create every class of it by name.
#include "platform/forms/Forms.h"

void InitializePlatformControls();
