#pragma once
// Start-up of the toolbar framework: the platform controls it builds on, its string table, and the
// framework's process-wide state (item class registry, manager list; BarRegistry.h). Libraries that
// register item classes of their own add them through AddBarStartupHook before or after calling this.
void InitializeToolbars();
