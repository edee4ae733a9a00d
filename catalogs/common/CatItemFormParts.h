#pragma once
// Pieces the catalogue item forms share: the page a form keeps in the settings, the tables its pages
// hold, the documents pane of its documents page, its controls bound to the module's records, and the
// producer's information behind its producer button.
#include "platform/core/Types.h"

#include <initializer_list>

class TComponent;
class TControl;
class TWinControl;
class TCustomTabData;
class TTab;
class TF_DocItems;
class TDocItemsCollection;
class TQVDBRecord;

// The page kept under Section (store 1, value "TabIndex"; 0 when none is kept).
Integer StoredFormPage(const char* Section);
// Keeps Page under Section (nothing is written when it is kept already).
void StoreFormPage(const char* Section, Integer Page);

// A table over Data filling Parent, named Name.
TTab* MakeFormTable(TComponent* Owner, TWinControl* Parent, TCustomTabData* Data, const char* Name);

// The documents pane on Page, made on the first call (Pane keeps it), filled with Docs.
void ShowDocPane(TComponent* Owner, TF_DocItems*& Pane, TWinControl* Page, TDocItemsCollection* Docs);
// The pane over the notebook less a 4-pixel margin at the left, 2 at the top and 6 in width and height.
void PlaceDocPane(TF_DocItems* Pane, const TControl* Notebook);

// Binds the form's data controls by name to the first of Records holding the field.
void BindFormToRecords(TComponent* Form, std::initializer_list<const TQVDBRecord*> Records);

// The producer module's information about the producer Text (trimmed); error 20130 when there is none.
void ShowProducerInfoOf(TComponent* Form, const String& Text);
