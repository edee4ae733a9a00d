#pragma once
// Start-up of the drawing object classes: every family's stream classes are registered (before the
// drawing module starts, or at once when it runs already) and the shared objects whose classes live
// here are made. Then the drawing module is started.
void InitializeDrawingObjects();
