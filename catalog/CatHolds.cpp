/*
 * Counts the holders of each item in one table, where an entry exists exactly while its item has a
 * holder. Trimming passes over such items. Retiring detaches them from the cache and marks the
 * entry, so the release that reaches zero deletes the item.
 */
#include "CatHolds.h"

#include "Cat.h"

#include <unordered_map>

namespace {
struct THold {
    int Count = 0;
    // The cache let it go: the last holder frees it.
    bool Retired = false;
};
std::unordered_map<TCatItem*, THold>& HeldItems() {
    static std::unordered_map<TCatItem*, THold> Held;
    return Held;
}
}  // namespace

void HoldCatItem(TCatItem* Item) {
    if (Item) ++HeldItems()[Item].Count;
}

void ReleaseCatItem(TCatItem* Item) {
    auto& Held = HeldItems();
    auto It = Held.find(Item);
    // Null or an item nobody holds is ignored.
    if (It == Held.end() || --It->second.Count > 0) return;
    const bool Retired = It->second.Retired;
    Held.erase(It);
    if (Retired) delete Item;
}

bool CatItemHeld(TCatItem* Item) { return HeldItems().count(Item) > 0; }

void TrimCatCache(TCustomCat* Cache, Integer Size, TCatItem* Keep) {
    for (Integer I = 0; Cache->GetCount() > Size && I < Cache->GetCount();) {
        if (Cache->GetItem(I) == Keep || CatItemHeld(Cache->GetItem(I))) ++I;
        else Cache->FreeItemAt(I);
    }
}

void RetireHeldCatItems(TCustomCat* Cache) {
    TCatCollection* Items = Cache ? Cache->Items() : nullptr;
    if (!Items) return;
    // Backwards, so a removal does not shift the indexes still to visit.
    for (Integer I = Items->Count() - 1; I >= 0; --I) {
        TCatItem* Item = Items->Item(I);
        auto It = HeldItems().find(Item);
        if (It == HeldItems().end()) continue;
        Items->AtDelete(I);
        It->second.Retired = true;
    }
}
