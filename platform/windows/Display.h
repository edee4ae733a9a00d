#pragma once
// The window layer places and paints its windows in device pixels: one pixel of a window's backing
// image is one pixel of the screen. Qt must therefore not scale windows for the display's resolution
// or for a scale factor the user's environment asks for.

// Turns Qt's display scaling off for this process and fixes the font resolution at 96 pixels per inch.
// Qt reads these settings once, when the application object starts: call this before the QApplication
// is created (the program's main and any tool that shows windows of the layer).
void PrepareDisplay();
