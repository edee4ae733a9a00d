#pragma once
// The find dialog TF_Search and the replace dialog TF_SearchReplace of the search engine.
#include "catalog/SearchReplace.h"

class TCustomQVField;

// Shows the find (Replace False) or replace dialog with Text over Engine's options and histories; on
// OK (or "&Wszystkie") the dialog's values go into Engine. The modal result.
Integer RunSearchDialog(TSearchReplace& Engine, bool Replace, const String& Text, TCustomQVField* Field);
