#pragma once
// Start-up of the drawing object classes: every family's stream classes are registered (before the
// drawing module starts, or at once when it runs already) and the shared objects whose classes live
// here are made.

// Adds the families' registrations and the shared objects' makers to the module's start-up; the
// drawing module's own start-up (InitializeDrawing) runs it first.
void AddDrawingObjectClasses();
// Starts the drawing module with every object class.
void InitializeDrawingObjects();
