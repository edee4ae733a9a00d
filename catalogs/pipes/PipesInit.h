#pragma once
// Start-up of the pipe and insulation items (the valve classes too: a pipe's sub-catalogues hold valves).
void InitializePipes();
