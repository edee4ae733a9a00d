#pragma once
// Start-up of the valve and fitting classes: registers every stored valve class and the additional
// fitting entry with the stream-class registry (once per process).
void InitializeValves();
