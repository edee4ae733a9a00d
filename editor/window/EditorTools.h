#pragma once
// The editor's tool state beside the global drawing configuration: the tool cursors, leaving a tool,
// the link tool, the object previewed while inserting and the drawing being worked on. The drawing
// windows and the editor's actions share it.
#include "objects/Collections.h"
#include "platform/core/Types.h"

#include <bitset>

class TGraphObject;
class TVectPicture;
class TBitmap;

// The tool interrupted by zoom window, dynamic zoom, pan or paste, and the ortho lock at the left press.
struct TEditorToolState {
    Integer SavedCursorId = 6;
    std::bitset<256> SavedPickKinds = std::bitset<256>().set(255);
    bool SavedOrto = false;
};
TEditorToolState& EditorToolState();

// Back to the select tool (Esc): ortho restored, cursor marks erased, no inserting object, the select
// (or crop) cursor, every kind pickable.
void CancelTool();
void StartCropSelect();
// The first pick of the plan/diagram link tool.
void StartSynchroTool();
// Ids 8 to 14 load their cursor resource into screen slot 15; every other id is only remembered.
void SetToolCursor(Integer Id);
// A glyph cursor (hot spot 7,7, no cross-hair; Colours: bit i inverts standard colour i) into screen
// slots 15 and 17; the id applied last is forgotten, so the next SetToolCursor loads again.
void SetGlyphCursor(TBitmap* Glyph, Cardinal Colours);
// The resource SetToolCursor loads for Id (empty for ids without one).
const char* ToolCursorResource(Integer Id, bool ThreadCursor);
// The object previewed under the cursor while inserting; the default one is never freed here.
void SetInsertingObject(TGraphObject* Obj);
TGraphObject* GetInsertingObject();
// The picture being plotted, else that of the active window, else nil.
TVectPicture* CurrentPicture();
// "Nowa warstwa " followed by the first number no layer of Layers has (names compared without case).
void MakeUniqueLayerName(TObjectCollection* Layers, String& Name);
// Start-up of the window library (its messages).
void InitializeEditorWindow();
