/*
 * Settles a half-drawn object on a tool change and fills the screen's cursor slots, both from the
 * global drawing configuration. ConstructedObject carries the decision: the polyline branch clears
 * it once the object is kept, and whatever is still set afterwards is deleted.
 */
#include "drawing/ToolState.h"

#include "drawing/GraphObject.h"
#include "drawing/Layer.h"
#include "drawing/Undo.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "platform/forms/Forms.h"
#include "platform/windows/Resources.h"

void FinishConstruction() {
    TGlobalDrawConfig* C = GlobalDrawConfig();
    if (!C) return;
    TGraphObject* Obj = C->ConstructedObject;
    TVectPicture* P = Obj ? Obj->GetPicture() : nullptr;
    // Dropped in every mode, even those that keep the object.
    C->VertexPending = false;
    const Byte Mode = C->SelMode;
    if (Obj && Mode != 113 && Mode != 115 && Mode != 116) {
        C->ConstructionMoved = false;
        if (auto* Poly = dynamic_cast<IConstructedPolyline*>(Obj)) {
            if (!C->PreviewHidden) Obj->RedrawAll();
            Poly->SetUnderConstruction(false);
            const Integer N = Poly->VertexCount();
            // The count includes a floating last vertex: 3 with one floating leaves 2, while 2
            // suffice once the last is fixed.
            if (N > 2 || (C->LastVertexFixed && N > 1)) {
                TUpdateRegion R;
                // Taken before the vertex goes, so the floating segment's area is repainted too.
                Obj->AddToRegion(&R);
                if (!C->LastVertexFixed) Poly->DeleteLastVertex();
                if (P) {
                    P->DeselectAll();
                    R.Invalidate(P, true);
                    P->MovingObjects.clear();
                    P->SelectObject(Obj, false);
                }
                C->ConstructedObject = nullptr;
            }
        }
        if (C->ConstructedObject && P) {
            // An abandoned object leaves no undo step: its creation and its deletion go together.
            const Integer Before = P->UndoList ? P->UndoList->Count() : 0;
            P->DeleteObject(Obj, false, true, true);
            // Only if the deletion added a step: 5 before and 6 after leave 4.
            if (P->UndoList && P->UndoList->Count() > Before)
                for (int I = 0; I < 2 && P->UndoList->Count() > 0; ++I) P->UndoList->AtFree(P->UndoList->Count() - 1);
        }
        C->ConstructedObject = nullptr;
        C->LastVertexFixed = false;
    }
    if (P) P->UpdateSelectors();
}

void LoadToolCursors() {
    if (!Screen) return;
    const bool Thread = GlobalDrawConfig() && GlobalDrawConfig()->ThreadCursor;
    const char* Names[] = {Thread ? "IDC_MOVE2" : "IDC_MOVE", Thread ? "IDC_MOVEPLUS2" : "IDC_MOVEPLUS",
                           Thread ? "IDC_SELECTOR2" : "IDC_SELECTOR", "IDC_SELECT", "IDC_CROP"};
    // Name 0 goes to slot 3; a cursor that fails to load leaves its slot unchanged.
    for (int I = 0; I < 5; ++I)
        if (HCURSOR H = LoadCursor(HInstance, QString::fromLatin1(Names[I]))) Screen->SetCursors(TCursor(3 + I), H);
}
