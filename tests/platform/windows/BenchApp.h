#pragma once
// The application the window benchmarks run in: an offscreen QApplication with the class library started,
// made once on first use (the benchmark binary's main knows nothing of Qt).
void EnsureBenchApp();
