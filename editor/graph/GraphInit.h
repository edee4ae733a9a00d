#pragma once
// Start-up of the editor data module's library: the libraries it builds on, its messages and its classes
// (the server makes TDM_Graph by its class name).
void InitializeGraph();
