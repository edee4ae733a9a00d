#pragma once
// Modules of our own that only some work needs (PDF documents, printing) are loaded on first use, so that
// the server does not load and relocate their libraries at every start.

// Loads the module FileName from beside the executable (an installed program), else BuildPath (the build
// tree), and returns its function named Function, or nullptr. With What, a failure is reported as a warning
// naming it. A module is never unloaded: what it made may live until the end.
void* LoadModuleFunction(const char* FileName, const char* BuildPath, const char* Function, const char* What = nullptr);
