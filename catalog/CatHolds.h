#pragma once
// Items of a module's cache of full items that something shows (a viewer's tree points into their
// document lists) are held: the cache does not free them, whatever its size, until every holder let
// them go. An item the cache drops while held (a new index, the module going) is retired: it leaves the
// cache and its last holder frees it.
#include "platform/core/Types.h"

class TCatItem;
class TCustomCat;

void HoldCatItem(TCatItem* Item);
// The last release of a retired item frees it.
void ReleaseCatItem(TCatItem* Item);
bool CatItemHeld(TCatItem* Item);

// Frees Cache's least recently used items (its first) past Size that nobody holds, Keep aside.
void TrimCatCache(TCustomCat* Cache, Integer Size, TCatItem* Keep);
// Takes Cache's held items out of it before it is emptied; their last holder frees them.
void RetireHeldCatItems(TCustomCat* Cache);
