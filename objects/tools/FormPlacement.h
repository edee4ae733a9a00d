#pragma once
// Placement of forms in the settings stores: the section "ControlSize\" + name holds "Maximized" and
// "Minimized" (forms only), "Left", "Top", "Width" and "Height". Forms keep their placement in store 1,
// the search dialogs their position in store 2. Saving never raises.
//
// Loading limits a form to its size constraints and the virtual desktop; a form whose stored rectangle
// lies off every monitor (a monitor that is gone, a desktop that shrank) opens inside the work area of
// the nearest one instead.
#include "platform/core/Types.h"

class TWinControl;

// Writes Maximized and Minimized for a form, then the bounds of any control.
void SaveFormPlacementAs(TWinControl* Form, const String& Name, Byte Store);
void SaveFormPlacement(TWinControl* Form, Byte Store);
// Reads what SaveFormPlacementAs wrote, each value defaulting to the current one; WithSize False keeps
// the current size. A form with a stored state of its own gets Position poDesigned; a maximized or
// minimized one takes only its Left and Top. A stored width or height below 1 keeps the current size.
void LoadFormPlacementAs(TWinControl* Form, const String& Name, bool WithSize, Byte Store);
void LoadFormPlacementEx(TWinControl* Form, bool WithSize, Byte Store);
void LoadFormPlacement(TWinControl* Form, Byte Store);

// Left and Top only (dialogs of a fixed size).
void SaveFormPositionAs(TWinControl* Form, const String& Name, Byte Store);
void SaveFormPosition(TWinControl* Form, Byte Store);
// A form whose position changes gets Position poDesigned; its size stays.
void LoadFormPositionAs(TWinControl* Form, const String& Name, Byte Store);
void LoadFormPosition(TWinControl* Form, Byte Store);
