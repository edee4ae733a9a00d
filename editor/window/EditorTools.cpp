/*
 * Switches the drawing editor between its tools by changing shared state: the pick mode and crop
 * flag in the global drawing configuration, and the cursor ids, pickable kinds and inserting
 * object in DrawState(). CancelTool is the common way back: it clears what a tool left behind and
 * then applies the plain cursor. SetToolCursor skips an id that is already applied, so code that
 * fills the screen slots directly has to reset that id.
 */
#include "editor/window/EditorTools.h"

#include "drawing/DrawState.h"
#include "drawing/GraphObject.h"
#include "drawing/Layer.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "editor/window/DrawWnd.h"
#include "objects/tools/DrawHelpers.h"
#include "platform/core/Modules.h"
#include "platform/core/StringTable.h"
#include "platform/forms/Forms.h"
#include "platform/windows/Resources.h"

namespace {
TEditorToolState GToolState;
}

TEditorToolState& EditorToolState() { return GToolState; }

void InitializeEditorWindow() {
    StartModule("editorwindow", [] { RegisterStringTable(QStringLiteral(":/editorwindow/EditorWindow.str")); });
}

void SetToolCursor(Integer Id) {
    TDrawState& St = DrawState();
    if (Id == St.AppliedCursorId) return;
    // The id is stored before the resource is looked up, so an id without one still counts as
    // applied and slot 15 keeps the cursor it had.
    St.AppliedCursorId = Id;
    const TGlobalDrawConfig* C = GlobalDrawConfig();
    const char* Name = ToolCursorResource(Id, C && C->ThreadCursor);
    if (!*Name || !Screen) return;
    if (HCURSOR H = LoadCursor(HInstance, QString::fromLatin1(Name))) Screen->SetCursors(TCursor(15), H);
}

void SetGlyphCursor(TBitmap* Glyph, Cardinal Colours) {
    DrawState().AppliedCursorId = 0;
    if (!Screen || !Glyph || Glyph->Empty()) return;
    Screen->SetCursors(TCursor(15), CreateGlyphCursor(7, 7, Glyph, Colours, false));
    Screen->SetCursors(TCursor(17), CreateGlyphCursor(7, 7, Glyph, Colours, false));
}

const char* ToolCursorResource(Integer Id, bool ThreadCursor) {
    switch (Id) {
    case 8: return ThreadCursor ? "IDC_Paste2" : "IDC_Paste";
    case 9: return "IDC_Pan";
    case 10: return "IDC_ZoomWindow";
    case 11: return "IDC_ZoomDynamic";
    case 12: return ThreadCursor ? "IDC_WinPic2" : "IDC_WinPic";
    case 13: return "IDC_Synchro1";
    case 14: return "IDC_Synchro2";
    default: return "";
    }
}

void CancelTool() {
    TGlobalDrawConfig* C = GlobalDrawConfig();
    if (!C) return;
    C->Orto = GToolState.SavedOrto;
    if (auto* W = dynamic_cast<TDrawWnd*>(C->MarkWindow)) W->EraseCursorMarks();
    C->SetSelMode(smSelect);
    SetInsertingObject(nullptr);
    TDrawState& St = DrawState();
    St.ToolCursorId = C->CropSelMode ? 7 : 6;
    St.PickKinds.reset();
    // Bit 255 on its own is the state that lets every kind be picked, the same as the default of
    // SavedPickKinds.
    St.PickKinds.set(255);
    SetToolCursor(St.ToolCursorId);
}

void StartCropSelect() {
    if (TGlobalDrawConfig* C = GlobalDrawConfig()) C->CropSelMode = true;
    CancelTool();
}

void StartSynchroTool() {
    TGlobalDrawConfig* C = GlobalDrawConfig();
    if (!C) return;
    C->SetSelMode(smSynchro1);
    DrawState().ToolCursorId = 13;
    DrawState().PickKinds.reset();
}

// Takes over the object it is given: a later call with another one, or with null, unlinks and
// deletes it, so callers must not keep using an old pointer. Passing the current object again
// changes nothing.
void SetInsertingObject(TGraphObject* Obj) {
    TDrawState& St = DrawState();
    TGraphObject* Old = St.InsertingObject;
    // Its preview goes while the object still exists to be drawn away.
    if (Old != Obj)
        if (TGlobalDrawConfig* C = GlobalDrawConfig())
            if (auto* W = dynamic_cast<TDrawWnd*>(C->MarkWindow)) W->ErasePreview();
    if (Old && Old != Obj && Old != St.DefaultInsertingObject) {
        Old->Unlink();
        delete Old;
    }
    St.InsertingObject = Obj;
}

TGraphObject* GetInsertingObject() { return DrawState().InsertingObject; }

TVectPicture* CurrentPicture() {
    if (auto* P = dynamic_cast<TVectPicture*>(DrawState().PlottedPicture)) return P;
    const TGlobalDrawConfig* C = GlobalDrawConfig();
    if (auto* W = C ? dynamic_cast<TDrawWnd*>(C->ActiveWindow) : nullptr) return W->Picture();
    return nullptr;
}

void MakeUniqueLayerName(TObjectCollection* Layers, String& Name) {
    InitializeEditorWindow();
    const String Base = LoadStr(15001);
    // With layers numbered 1, 2 and 4 the loop stops at 3. A null Layers skips the inner loop, so
    // number 1 is taken at once.
    for (Integer N = 1;; ++N) {
        Name = Base + QString::number(N);
        bool Taken = false;
        for (Integer I = 0; Layers && I < Layers->Count() && !Taken; ++I)
            if (auto* L = dynamic_cast<TLayer*>(Layers->At(I)))
                Taken = L->GetName().compare(Name, Qt::CaseInsensitive) == 0;
        if (!Taken) return;
    }
}
