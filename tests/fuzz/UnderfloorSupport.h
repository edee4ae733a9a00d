#pragma once
// Shared by the targets that read the host's CalcUFRad block: the construction's layers find their
// materials among those the block brought, while the returned guard lives.
#include "catalog/CatItems.h"
#include "catalogs/materials/MatLayer.h"
#include "objects/Collections.h"
#include "objects/tools/Tools.h"

struct TBlockMaterials {
    explicit TBlockMaterials(TObjectCollection* Materials)
    {
        MaterialFinder() = [Materials](String& Symbol, TCatItem*& Item) {
            for (Integer I = 0; I < Materials->Count(); ++I) {
                auto* M = dynamic_cast<TCatItem*>(Materials->At(I));
                if (M && TrimStr(M->GetDisplaySymbol()).toUpper() == TrimStr(Symbol).toUpper()) {
                    Item = M;
                    return true;
                }
            }
            return false;
        };
    }
    ~TBlockMaterials() { MaterialFinder() = nullptr; }
    TBlockMaterials(const TBlockMaterials&) = delete;
    TBlockMaterials& operator=(const TBlockMaterials&) = delete;
};
