#pragma once
// Start-up and end of the messages, checks, settings and calculation-error parts of the tools.

// Registers their string table, creates CheckResult and the calculation error writer, and puts
// MessagesEnabled and RunMode into their start-up state.
void InitializeTools();
// Frees the settings stores, the calculation error writer and CheckResult.
void FinalizeTools();
