#pragma once
// Set-up shared by the catalogue data modules: the options their catalogues keep in the settings and
// the main catalogue's plain item handling.
#include "catalog/Cat.h"

// SelectEx, ViewEx and InitialDir of the main and the index catalogue, from sections "Cat\<Module>"
// and "IndCat\<Module>".
void ReadCatOptions(TCustomCat* Cat, TCustomCat* IndCat, const String& ModuleName);

// New items of class TItem; every item may be inserted; loading and storing go the default way.
template <class TItem>
void SetPlainItemEvents(TCustomCat* Cat) {
    Cat->OnGetNewItem = [](TObject*, TCatItem*& New) { New = new TItem(); };
    Cat->OnInsertItem = [](TObject*, TCatItem*, bool& CanDoIt) { CanDoIt = true; };
    Cat->OnLoadItems = [](TObject*, String&, TFileVerInfo*&, bool& UseDefault) { UseDefault = true; };
    Cat->OnStoreItems = Cat->OnLoadItems;
}

// A module's host Select and View on catalogue C: without the dialogs the symbol that came in stays
// the answer; the current item is cleared afterwards.
String SelectInModuleCat(TCustomCat* C, const String& Symbol, const TTypeFilter* Filter);
void ViewInModuleCat(TCustomCat* C, const String& Symbol, const TTypeFilter* Filter);

// Entry's full item read and added to the module's cache TempCat, its links resolved against IndCat;
// nil when it cannot be read.
TCatItem* LoadIntoCache(TIndCatItem* Entry, TCustomCat* TempCat, TCustomCat* IndCat);
