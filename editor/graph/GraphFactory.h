#pragma once
// The object factory: the handler that a drawing's OnGetNewGraphObject calls when the user clicks with a
// creation tool. The tool is the global configuration's SelMode (not the SelMode argument); Layer becomes
// the drawing's active layer (its base layer for reference points); ExtendedDraw True asks the window
// to build the object by dragging. A frozen layer gets no object (message 10407).
#include "platform/core/Types.h"

class TGraphObject;
class TLayer;
class TVectPicture;

void CreateNewGraphObject(TVectPicture* Sender, Integer SelMode, Integer X, Integer Y, TLayer*& Layer,
                          TGraphObject*& GraphObject, bool& ExtendedDraw);
