#pragma once
// Start-up of the blocks: the catalogue engine and the drawing classes first, then the block item's
// stream class, the block objects and the blocks module.
void InitializeBlocks();
