#pragma once
// Shared test support. The test main starts the application on Qt's offscreen platform with a
// temporary configuration folder and the Polish locale, then calls ArdTestInitialize().
#include <QString>

// Defined once per test binary that needs more than the platform layer started (it defaults to
// InitializePlatform()); it should call the Initialize<Lib>() of the library under test.
extern "C++" void ArdTestInitialize();

// The temporary folder that stands for the user's configuration folder during the run.
QString TestConfigFolder();
// A fresh temporary folder, removed at the end of the run.
QString TestTempFolder();
