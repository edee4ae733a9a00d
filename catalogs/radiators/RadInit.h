#pragma once
// Start-up of the radiator classes: registers the series and the radiator item with the stream-class
// registry, the radiator messages, and the module and its forms for form resources (once per process).
void InitializeRadiators();
