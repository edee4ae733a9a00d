#pragma once
// Set-up shared by the catalogue data modules: the options their catalogues keep in the settings and
// the main catalogue's plain item handling.
#include "catalog/Cat.h"

#include <functional>

class TCustomQVDBRecord;
class TCustomQVField;
class TComponent;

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

// True when IndCat (or a catalogue chained after it) holds index entries of a file that changed since it
// was read and no dialog shows it: the module reads its index again before a dialog or a look-up (a
// catalogue folder copied over by an update leaves every entry pointing into a file that is gone).
bool IndexFileChanged(TCustomCat* IndCat);

// Entry's full item read and added to the module's cache TempCat, its links resolved against IndCat;
// nil when it cannot be read.
TCatItem* LoadIntoCache(TIndCatItem* Entry, TCustomCat* TempCat, TCustomCat* IndCat);

// The index entry of IndCat whose symbol (or display symbol) is Wanted, searched directly: the index's
// find event comes back to the module. Nil when there is none.
TIndCatItem* FindIndexEntry(TCustomCat* IndCat, const String& Wanted, bool ByDisplaySymbol);

// A module's FindFull over its catalogue in use (Cat, when loaded and not empty), else its cache TempCat
// and the entries of IndCat (read into the cache); Symbol becomes the item's own. False when none.
bool FindFullInModuleCats(TCustomCat* Cat, TCustomCat* TempCat, TCustomCat* IndCat, String& Symbol, bool ByDisplaySymbol,
                          TCatItem*& Item);

// A module's documentation index IndCatDoc read again from File (the items held from its cache TempCatDoc
// retired first), and a documentation entry found through that cache (none while the index is not loaded).
void LoadModuleDocIndex(TCustomCat* IndCatDoc, TCustomCat* TempCatDoc, const String& File);
bool FindModuleDocItem(TCustomCat* IndCatDoc, TCustomCat* TempCatDoc, const String& Symbol, TCatItem*& Item);

// Item's information window: the item form C gives in view mode, C's extended view while it is open,
// the picture of IconOf (when given) as the window's icon. Afterwards, also when the window fails, C's option is as
// it was, C announces no item (which leaves its current item as it is) and Unlink runs. False when C gives no form.
bool ShowCatItemInfoWindow(TComponent* Owner, TCustomCat* C, TCatItem* Item, const std::function<void()>& Unlink,
                           TCustomCat* IconOf = nullptr);

// The start of a module's OnGetFormEx: the record is unlinked. True when Form is settled already: the
// form shown is the item's own (its tag is the item's code), or there is no item (or only an index entry,
// whose record could not be read) and so no form.
bool ItemFormSettled(TCustomQVDBRecord* Record, TCatItem* Item, TComponent*& Form);

// A module's OnItemSelChange up to its item form: with GetDataFromItem the record's data goes into the
// item; in the extended dialogs and in editing the item shown (an index entry's full item, found by
// FindFull, else the entry) is linked to the record and answered. Nil when there is none to show.
using TFindFullItem = std::function<bool(const String& Symbol, TCatItem*& Item)>;
TCatItem* LinkShownItem(TCustomQVDBRecord* Record, TObject* Sender, TCatItem* NewItem, bool GetDataFromItem,
                        const TFindFullItem& FindFull);
// Tells the catalogue's current item form (when it listens) of Item.
void TellItemForm(TObject* Sender, TCatItem* Item, bool GetDataFromItem);

// Binds the data controls of an item form to their fields by name: a control named after its field
// behind a prefix ("ED_C1", "CHB_C1" show "PF_C1") gets the field FindField answers, nil when none.
void BindFormControls(TComponent* Form, const std::function<TCustomQVField*(const String& FieldName)>& FindField);
