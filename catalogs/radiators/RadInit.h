#pragma once
// Start-up of the radiator classes: registers the series and the radiator item with the stream-class
// registry and the radiator messages (once per process).
void InitializeRadiators();
