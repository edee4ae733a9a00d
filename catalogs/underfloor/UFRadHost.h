#pragma once
// The host's CalcUFRad block: one underfloor construction in layout B (no class code in front)
// followed by a layout-B collection of the materials its layers name.
#include "CatUFRad.h"

#include <memory>

class TObjectStream;
class TObjectCollection;

struct THostCalcBlock {
    std::unique_ptr<TCatUFRadItem> Item;
    std::unique_ptr<TObjectCollection> Materials;
};

// Reads the block from the stream's position. A block that ends early, holds an object other than a
// material in the collection, or has a layer naming a material it did not send is refused with
// EReadError (the message says which); nothing is kept of it.
THostCalcBlock ReadCalcUFRadBlock(TObjectStream& S);
