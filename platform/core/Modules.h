#pragma once
// Explicit module start-up and shut-down. No library relies on global constructors with side effects:
// each has an Initialize<Lib>() that first starts what it builds on, then registers its own classes,
// string tables and process-wide objects. Shut-down runs in the reverse order of start-up.

using TModuleProc = void (*)();

// Runs Init once per process (later calls do nothing) and remembers Fini for FinalizeModules.
// Returns true when this call started the module.
bool StartModule(const char* Name, TModuleProc Init, TModuleProc Fini = nullptr);
bool ModuleStarted(const char* Name);

// Runs the shut-down procedures of every started module, last started first, and forgets them.
void FinalizeModules();

// Start-up of the platform layer itself.
void InitializePlatform();
