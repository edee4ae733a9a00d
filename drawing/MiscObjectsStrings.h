#pragma once
// The messages of the group, dimension, elevation mark and picture objects (ObjectsMisc.str), registered
// once by the first of their registration functions.
void RegisterMiscObjectStrings();
