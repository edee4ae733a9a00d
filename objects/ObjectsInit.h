#pragma once
// Start-up of the object library: registers its streamable classes, string tables and process-wide objects.
void InitializeObjects();
