#pragma once
// Start-up of the catalogue engine: string table, streamable item classes, component classes and the
// catalogue files' version descriptions.
void InitializeCatalog();
