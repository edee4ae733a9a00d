#pragma once
// Start-up of the component library: the object library it builds on, its string table and the classes
// that form resources name.
void InitializeComponents();
