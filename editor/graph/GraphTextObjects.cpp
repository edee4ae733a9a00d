// Apart from the module's files: the drawing's text layout and the platform's label layout share a name.
#include "GraphTables.h"

#include "drawing/TextObjects.h"

bool IsMultiLineTextObject(TObject* Obj) { return dynamic_cast<TTextObject*>(Obj) != nullptr; }
