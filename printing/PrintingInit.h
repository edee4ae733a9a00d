#pragma once
// Start-up of printing and plotting: the tables and drawings they print, and their string table.
void InitializePrinting();
