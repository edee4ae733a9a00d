#pragma once
// Start-up of the table data sources: the component library they build on, their string table and the
// classes that form resources name.
void InitializeTables();
