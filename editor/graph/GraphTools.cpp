// The drawing actions of DM_Graph (the object factory is GraphFactory.cpp).
#include "DMGraph.h"

#include "drawing/DrawState.h"
#include "drawing/MetafileExport.h"
#include "drawing/PictureObject.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "drawing/config/DrawFileDialogs.h"
#include "editor/blocks/BlockObject.h"
#include "editor/window/DrawWnd.h"
#include "editor/window/EditorTools.h"
#include "objects/tools/DrawHelpers.h"
#include "platform/system/Clipboard.h"

#include <algorithm>

namespace {
// Builds a bit mask from colour indices, which must lie in 0 to 31. {0, 6} gives 1 + 64 = 0x41,
// and {0, 30} gives 0x40000001.
constexpr Cardinal Colours(std::initializer_list<int> List) {
    Cardinal C = 0;
    for (int I : List) C |= Cardinal(1) << I;
    return C;
}

// The active drawing window, nil when there is none.
TDrawWnd* ActiveDrawWnd() {
    TGlobalDrawConfig* G = GlobalDrawConfig();
    return G ? dynamic_cast<TDrawWnd*>(G->ActiveWindow) : nullptr;
}

// The default rule: an active drawing window that is not read-only.
bool EditableWindow() {
    TDrawWnd* W = ActiveDrawWnd();
    return W && !W->ReadOnly();
}

// A sender that is not an action is ignored, so the update handlers need no check of their own.
void SetEnabled(TObject* Sender, bool Value) {
    if (auto* A = dynamic_cast<TCustomAction*>(Sender)) A->SetEnabled(Value);
}

// The image of an action in its list's images (nil when it has none).
TBitmap* ActionGlyph(TObject* Sender) {
    auto* A = dynamic_cast<TCustomAction*>(Sender);
    if (!A || A->ImageIndex() < 0 || !A->ActionList()) return nullptr;
    return GetImageListBitmap(A->ActionList()->Images(), A->ImageIndex());
}

bool ClipboardHas(UINT Format) { return Clipboard() && Clipboard()->HasFormat(Format); }

// A picture from a file or the clipboard becomes the object inserted by the next clicks.
void StartPictureInsertion(bool Loaded) {
    // False covers a failed or cancelled load as well as a missing default picture; the current
    // tool is then dropped so that no click inserts an empty or stale picture.
    if (!Loaded) {
        CancelTool();
        return;
    }
    if (TGlobalDrawConfig* G = GlobalDrawConfig()) G->SetSelMode(okPicture);
    TDrawState& St = DrawState();
    // This is the very object DefaultPicture handed out for loading, so the load has to be
    // finished before this point.
    SetInsertingObject(St.DefaultInsertingObject);
    St.ToolCursorId = 12;
    St.PickKinds.reset();
}

// Nil when the default inserting object is not a picture; the callers then pass false to
// StartPictureInsertion without trying to load.
TPictureObject* DefaultPicture() { return dynamic_cast<TPictureObject*>(DrawState().DefaultInsertingObject); }
}  // namespace

// ---- enable rules ----

void TDM_Graph::act_DrawDefaultUpdate(TObject* Sender) { SetEnabled(Sender, EditableWindow()); }

// Selecting changes nothing in the drawing, so a read-only window is enough here, unlike in the
// default rule.
void TDM_Graph::act_DrawSelectUpdate(TObject* Sender) { SetEnabled(Sender, ActiveDrawWnd() != nullptr); }

void TDM_Graph::act_DrawCipboardWMFPictureUpdate(TObject* Sender) {
    SetEnabled(Sender, EditableWindow() && ClipboardHas(CF_METAFILEPICT));
}

void TDM_Graph::act_DrawCipboardTIFPictureUpdate(TObject* Sender) {
    SetEnabled(Sender, EditableWindow() && ClipboardHas(CF_BITMAP));
}

// Export only needs a current picture; the window may be read-only.
void TDM_Graph::act_FileSaveEMFUpdate(TObject* Sender) { SetEnabled(Sender, CurrentPicture() != nullptr); }

// ---- tools ----

void TDM_Graph::act_DrawCropExecute(TObject*) { StartCropSelect(); }

void TDM_Graph::act_DrawSelectExecute(TObject*) { CancelTool(); }

// The action's item type is used directly as the selection mode, so one handler serves every
// action that inserts objects by kind.
void TDM_Graph::act_DrawPointExecute(TObject* Sender) {
    auto* A = dynamic_cast<TLookUpAction*>(Sender);
    TGlobalDrawConfig* G = GlobalDrawConfig();
    if (!A || !G) return;
    const Integer Kind = A->GetItemType();
    // The mode is a byte: without this check a kind of 256 would wrap to 0 and start a different
    // tool.
    if (Kind < 0 || Kind > 255) return;
    G->SetSelMode(Byte(Kind));
    SetInsertingObject(nullptr);
    SetGlyphCursor(ActionGlyph(Sender), Colours({0, 30}));
    DrawState().PickKinds.reset();
}

// Any object waiting to be inserted is dropped before the mode changes, so the next click cuts
// instead of inserting.
void TDM_Graph::act_DrawCutObjectExecute(TObject* Sender) {
    SetInsertingObject(nullptr);
    if (TGlobalDrawConfig* G = GlobalDrawConfig()) G->SetSelMode(smCut);
    SetGlyphCursor(ActionGlyph(Sender), Colours({0, 8, 14}));
}

void TDM_Graph::act_DrawGlueObjectExecute(TObject* Sender) {
    SetInsertingObject(nullptr);
    if (TGlobalDrawConfig* G = GlobalDrawConfig()) G->SetSelMode(smGlue);
    SetGlyphCursor(ActionGlyph(Sender), Colours({0, 6}));
}

// The parent of the picture commands' menu.
void TDM_Graph::act_DrawInsertPictureExecute(TObject*) {}

void TDM_Graph::act_DrawInsertBlock1Execute(TObject* Sender) {
    auto* A = dynamic_cast<TLookUpAction*>(Sender);
    auto* Cats = A ? A->LookUp() : nullptr;
    // Without a catalogue lookup there is no block to insert: the tool stays as it is.
    TCustomCat* Cat = Cats ? dynamic_cast<TCustomCat*>(Cats->GetCatalog()) : nullptr;
    TGlobalDrawConfig* G = GlobalDrawConfig();
    // Everything that can fail is checked before the mode is touched, so a refusal leaves the
    // current tool fully intact.
    if (!Cat || !G) return;
    G->SetSelMode(okBlockObject);
    auto* B = new TBlockObject(0, 0);
    // The action's caption serves as the block's symbol. SetBlockFrom receives only the catalogue,
    // so the symbol has to be on the object first.
    B->BlockSymbol = A->Caption();
    B->SetBlockFrom(Cat);
    SetInsertingObject(B);
    SetGlyphCursor(ActionGlyph(Sender), Colours({0, 30}));
    DrawState().PickKinds.reset();
}

void TDM_Graph::act_DrawFilePictureExecute(TObject*) {
    TPictureObject* P = DefaultPicture();
    // The && skips the dialog when there is no default picture, and the insertion is then
    // cancelled.
    StartPictureInsertion(P && P->LoadFromFileDialog(DrawState().LastPictureFileName, true));
}

void TDM_Graph::act_DrawCipboardWMFPictureExecute(TObject*) {
    TPictureObject* P = DefaultPicture();
    // The three clipboard commands differ only in this number, which selects the format to load: 2
    // here, 1 for EMF and 3 for the bitmap.
    StartPictureInsertion(P && P->LoadFromClipboard(2));
}

void TDM_Graph::act_DrawCipboardEMFPictureExecute(TObject*) {
    TPictureObject* P = DefaultPicture();
    StartPictureInsertion(P && P->LoadFromClipboard(1));
}

void TDM_Graph::act_DrawCipboardTIFPictureExecute(TObject*) {
    TPictureObject* P = DefaultPicture();
    StartPictureInsertion(P && P->LoadFromClipboard(3));
}

// ---- export ----

void TDM_Graph::act_FileSaveDXFExecute(TObject*) {
    TVectPicture* P = CurrentPicture();
    // Bound by reference to the drawing state, so a name written back by the dialog is still there
    // for the next export. Without a picture the dialog does not open.
    String& Name = DrawState().LastDXFDWGFileName;
    if (P && SaveDXFDWGFileDialog(Name)) SavePictureAsDxfDwg(P, Name, false);
}

void TDM_Graph::act_FileSaveEMFExecute(TObject*) {
    TVectPicture* P = CurrentPicture();
    String& Name = DrawState().LastEMFWMFFileName;
    if (P && SaveEMFWMFFileDialog(Name)) P->SaveAsMetafile(Name, false);
}

void TDM_Graph::act_FileCopyEMFToClipboardExecute(TObject*) {
    // The argument tells the copy whether anything is selected: true with one or more selected
    // objects, false with an empty selection.
    if (TVectPicture* P = CurrentPicture()) P->CopyMetafileToClipboard(!P->Selection.empty());
}
