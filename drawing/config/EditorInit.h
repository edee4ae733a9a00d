#pragma once
// Start-up of the editor library: registers its classes.
void InitializeEditor();
