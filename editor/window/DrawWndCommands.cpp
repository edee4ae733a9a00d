// The drawing window's commands with their enable tests, the command messages menus and actions send
// to it, the keys (Esc, arrows, Ctrl+arrows), and deleting and undoing while an object is being made.
#include "drawing/DrawState.h"
#include "drawing/DrawWndScroller.h"
#include "drawing/GraphObject.h"
#include "drawing/Layer.h"
#include "drawing/PolyObjects.h"
#include "drawing/Selector.h"
#include "drawing/Undo.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "editor/window/DrawWnd.h"
#include "editor/window/EditorTools.h"
#include "platform/forms/Forms.h"
#include "platform/windows/WinApi.h"

#include <algorithm>

namespace {
TGraphObject* Constructed() { return GlobalDrawConfig() ? GlobalDrawConfig()->ConstructedObject : nullptr; }
void Drop(std::vector<TGraphObject*>& L, TGraphObject* O) { L.erase(std::remove(L.begin(), L.end(), O), L.end()); }
void Drop(TObjectSet& L, TGraphObject* O) { L.erase(O); }
}  // namespace

// ---- Enable tests ----

bool TDrawWnd::CanUndo() const { return FPicture && !ReadOnly() && FPicture->UndoList && FPicture->UndoList->Count() > 0; }
bool TDrawWnd::CanRedo() const { return FPicture && !ReadOnly() && FPicture->RedoList && FPicture->RedoList->Count() > 0; }
bool TDrawWnd::CanCopy() const { return FPicture && EnableCopy && FPicture->CanCopy(); }
bool TDrawWnd::CanPaste() const { return FPicture && !ReadOnly() && FPicture->CanPaste(); }
bool TDrawWnd::CanDelete() const { return FPicture && !ReadOnly() && FPicture->CanDelete(); }
bool TDrawWnd::CanChangeLayer() const { return FPicture && !ReadOnly() && FPicture->CanChangeLayer(); }
bool TDrawWnd::CanGroup() const { return FPicture && !ReadOnly() && FPicture->CanGroup(); }
bool TDrawWnd::CanUnGroup() const { return FPicture && !ReadOnly() && FPicture->CanUnGroup(); }
bool TDrawWnd::CanMirror() const { return FPicture && !ReadOnly() && FPicture->CanMirror(); }
bool TDrawWnd::CanNext() const { return CanMirror() && FPicture->CanAddNext(); }
bool TDrawWnd::HasPreviousView() const {
    return FPrevView.Right - FPrevView.Left > 1 && FPrevView.Bottom - FPrevView.Top > 1;
}

// ---- Commands ----

void TDrawWnd::CutSelection() {
    if (CanDelete()) FPicture->CutSelection();
}

void TDrawWnd::CopySelection() {
    if (CanCopy()) FPicture->CopySelection();
}

void TDrawWnd::StartPaste() {
    if (!CanPaste()) return;
    TDrawState& St = DrawState();
    TGlobalDrawConfig* G = GlobalDrawConfig();
    St.SavedSelMode = G->SelMode;
    EditorToolState().SavedCursorId = St.ToolCursorId;
    G->SetSelMode(smPaste);
    St.ToolCursorId = 8;
    SetToolCursor(8);
    FPicture->Modified = true;
}

void TDrawWnd::DeleteSelection() {
    if (!CanDelete()) return;
    TGraphObject* C = Constructed();
    if (!C) {
        FPicture->DeleteSelection();
        return;
    }
    if (auto* Poly = dynamic_cast<TPolyLineObject*>(C)) {
        if (Poly->Count() > 2) {
            TUpdateRegion R;
            Poly->AddToRegion(&R);
            R.Invalidate(FPicture, true);
            Poly->DeleteLastVertex();
            TUpdateRegion After;
            Poly->AddToRegion(&After);
            After.Invalidate(FPicture, true);
        }
        return;
    }
    GlobalDrawConfig()->ConstructedObject = nullptr;
    Drop(FPicture->MovingObjects, C);
    Drop(FPicture->PendingConnections, C);
    FPicture->DeleteObject(C);
    Moving = false;
}

void TDrawWnd::ChangeLayer() {
    if (CanChangeLayer()) FPicture->MoveSelectionToCurLayer();
}

void TDrawWnd::Group() {
    if (CanGroup()) FPicture->GroupSelection();
}

void TDrawWnd::UnGroup() {
    if (CanUnGroup()) FPicture->UnGroupSelection();
}

void TDrawWnd::MirrorLeft() {
    if (CanMirror()) FPicture->MirrorLeft(GetSnapStep());
}
void TDrawWnd::MirrorRight() {
    if (CanMirror()) FPicture->MirrorRight(GetSnapStep());
}
void TDrawWnd::MirrorTop() {
    if (CanMirror()) FPicture->MirrorTop(GetSnapStep());
}
void TDrawWnd::MirrorBottom() {
    if (CanMirror()) FPicture->MirrorBottom(GetSnapStep());
}
void TDrawWnd::NextTop() {
    if (CanNext()) FPicture->NextTop();
}
void TDrawWnd::NextLeft() {
    if (CanNext()) FPicture->NextLeft();
}
void TDrawWnd::NextRight() {
    if (CanNext()) FPicture->NextRight();
}

void TDrawWnd::Undo() {
    if (!CanUndo()) return;
    HideCursorMarks();
    TGlobalDrawConfig* G = GlobalDrawConfig();
    TGraphObject* C = Constructed();
    if (!C) {
        FPicture->UndoList->Undo();
        return;
    }
    // Undoing an unfinished object leaves no redo step; it is no longer painted as being made.
    G->ConstructedObject = nullptr;
    TPictureUndo* Redo = FPicture->RedoList;
    FPicture->RedoList = nullptr;
    try {
        FPicture->UndoList->Undo();
    } catch (...) {
        FPicture->RedoList = Redo;
        throw;
    }
    FPicture->RedoList = Redo;
    G->VertexPending = G->LastVertexFixed = G->ConstructionMoved = false;
    FPicture->ClearHandles();
    Drop(FPicture->PendingConnections, C);
    Drop(FPicture->Selection, C);
    Drop(FPicture->MovingObjects, C);
    G->ConstructedObject = nullptr;
    Moving = false;
}

void TDrawWnd::Redo() {
    if (!CanRedo()) return;
    HideCursorMarks();
    FPicture->RedoList->Redo();
}

void TDrawWnd::EditProperties() {
    bool UseDefault = false;
    if (OnEditProperties) {
        OnEditProperties(this, UseDefault);
        if (UseDefault) {
            if (RunPropertiesDialog && RunPropertiesDialog(this)) DrawParamsChanged();
        } else {
            DrawParamsChanged();
        }
    }
    if (Screen) Screen->SetCursors(TCursor(15), Screen->Cursors(TCursor(16)));
}

TLayer* TDrawWnd::EditLayers(const String& LayerName, Integer Mode) {
    return FPicture ? FPicture->EditLayers(LayerName, Mode) : nullptr;
}

void TDrawWnd::DoEnter() {
    TWindow::DoEnter();
    TakeDefaultPopupMenu();
    if (TGlobalDrawConfig* G = GlobalDrawConfig()) G->SetActiveWindow(this);
}

// ---- Command messages ----

void TDrawWnd::WMCommandMessage(TMessage& M) {
    switch (M.Msg) {
    case WM_CUT: CutSelection(); break;
    case WM_COPY: CopySelection(); break;
    case WM_PASTE: StartPaste(); break;
    case WM_CLEAR: DeleteSelection(); break;
    case WM_UNDO: Undo(); break;
    case 0xFCD: Redo(); break;
    case 0xFDD: Group(); break;
    case 0xFDE: UnGroup(); break;
    case 0xFE1: MirrorLeft(); break;
    case 0xFE2: MirrorRight(); break;
    case 0xFE3: MirrorTop(); break;
    case 0xFE4: MirrorBottom(); break;
    case 0xFF3: ZoomIn(); break;
    case 0xFF4: ZoomOut(); break;
    case 0xFF5: ZoomExtents(); break;
    case 0xFF6: ZoomAll(); break;
    case 0xFF7: ZoomWindow(); break;
    case 0xFF8: ZoomPrevious(); break;
    case 0xFF9: Repaint(); break;
    default: break;
    }
    M.Result = 0;
}

// ---- Keys ----

void TDrawWnd::CtrlArrow(Integer DX, Integer DY) {
    TGlobalDrawConfig* G = GlobalDrawConfig();
    const Integer SavedConnect = G->AutoConnectDist;
    G->AutoConnectDist = 0;
    const Integer Step = GetSnap() > 1 && GetSnapOn() && GetKeyState(VK_MENU) >= 0 ? GetSnap() : 1;
    DX *= Step;
    DY *= Step;
    TPoint Cur;
    GetCursorPos(&Cur);
    TPoint Pt = ScreenToWorld(Cur);
    Pt.X += DX;
    Pt.Y += DY;
    EraseCursorMarks();
    TVectPicture* P = FPicture;
    const bool WasModified = P->Modified;
    if (auto* H = dynamic_cast<TSelector*>(P->HotObject); H && H->Owner) {
        TGraphObject* Owner = H->Owner;
        // The handle stays inside the drawing area, as when it is dragged.
        P->ClampHandleStep(TPoint{H->X, H->Y}, DX, DY);
        // A step of the handle reshapes its object as a drag of it does, and the user takes it back the
        // same way: one undo step per key, which puts back the shapes of the object and of what hangs on
        // it (a step that changes nothing leaves none).
        // (a step that changes nothing leaves none, and the redo list as it was: judged once the step's
        // end of move is done, FEdit).
        FEdit.Begin(P, {Owner});
        TUndoMovePoint* U = nullptr;
        if (P->CanAddUndo()) {
            U = new TUndoMovePoint(Owner, H->Index, H->HandleAngle);
            U->NewX = U->DX = H->X;
            U->NewY = U->DY = H->Y;
            U->KeepShapes();
            FEdit.Open(U);
        }
        H->Hide();
        Owner->SetMoving();
        // Whether the object lets go of its host as its move begins follows the object's own rule (a
        // label's, by the part of it the last hit test found nearer), as for a drag of the handle.
        std::vector<std::pair<TGraphObject*, TGraphObject*>> Hosts;
        for (TGraphObject* O : P->MovingObjects) Hosts.emplace_back(O, O->Host);
        Owner->BeginMove();
        H->DragBy(H->X + DX, H->Y + DY, DX, DY);
        const TPoint At{H->X, H->Y};
        // The step is settled before the end of the move: there the object may delete itself (a line
        // stepped to zero length), which frees the handles and joins the deletion to the step.
        if (U) {
            U->DX -= At.X;
            U->DY -= At.Y;
            U->TakeHosts(Hosts);
        }
        TDrawState& St = DrawState();
        St.LastDeletedObject = nullptr;
        Owner->EndMove();
        const bool Gone = St.LastDeletedObject == Owner;
        if (!Gone) {
            Owner->PaintMode = pmSelected;
            Owner->Redraw();
            H->PaintMode = pmFoundSelected;
        }
        P->MovingObjects.clear();
        // A step that changed nothing leaves no step and the drawing as modified as it was.
        if (!FEdit.Settle()) P->Modified = WasModified;
        Pt = At;
    } else {
        // The keys move the selection whole, as their step replays it: a label goes with its leader,
        // whatever part of it the last hit test left.
        for (TGraphObject* O : P->Selection)
            if (auto* L = dynamic_cast<ILabelMoveTarget*>(O)) L->SetHitPart(0);
        FEdit.Begin(P, std::vector<TGraphObject*>(P->Selection.begin(), P->Selection.end()));
        P->BeginMove();
        TUndoMove* U = nullptr;
        if (P->CanAddUndo()) {
            U = new TUndoMove(Integer(P->Selection.size()));
            FEdit.Open(U);
        }
        MoveSelection(Pt.X, Pt.Y, DX, DY);
        // Nothing moved (the area's edge or the coordinate range swallowed the step): the picture's end of
        // move changes nothing then, and the step goes when it is settled, as for the mouse.
        if (U) {
            // Back by what the objects moved: the drawing area's edge or the coordinate range may have
            // stopped them short of the key's step.
            U->DX = -P->MoveDone.X;
            U->DY = -P->MoveDone.Y;
            U->AddSelection(P);
        }
        P->EndMove();
        P->UpdateSelectors();
        if (!FEdit.Settle()) P->Modified = WasModified;
    }
    G->AutoConnectDist = SavedConnect;
    FMarksHidden = false;
    FMark = TPoint{EmptyInt, EmptyInt};
    ToggleCursorMarks(Pt.X, Pt.Y);
    ShowPreview(Pt.X, Pt.Y);
    LastMouse = Pt;
    MovePointerTo(Pt);
}

void TDrawWnd::KeyDown(Word& Key, TShiftState Shift) {
    TWindow::KeyDown(Key, Shift);
    TGlobalDrawConfig* G = GlobalDrawConfig();
    if (Key == VK_ESCAPE && G) {
        if (G->SelMode == smZoomDynamic || G->SelMode == smPan)
            EndPan();
        else
            CancelTool();
        // A drag under way keeps its handles to its release (made again here, they would free the
        // dragged handle's copy and end its drag where Esc found it).
        const bool Dragging = RubberBandActive && FPicture && (Moving || FPicture->DragCopy);
        if (FPicture && !ReadOnly() && !Dragging) FPicture->UpdateSelectors();
    } else if (Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN) {
        const Integer DX = Key == VK_LEFT ? -1 : (Key == VK_RIGHT ? 1 : 0);
        const Integer DY = Key == VK_UP ? -1 : (Key == VK_DOWN ? 1 : 0);
        if (Shift.Contains(ssCtrl) && FPicture && FPicture->CanMove() && !Constructed()) {
            CtrlArrow(DX, DY);
        } else {
            ScrollWithFeedback([&] {
                FDrawScroller->ScrollBy(DX * FDrawScroller->XLine, DY * FDrawScroller->YLine);
            });
        }
    }
    if (ObjectUnderCursor) UpdateCursor();
}

void TDrawWnd::KeyUp(Word& Key, TShiftState Shift) {
    TWindow::KeyUp(Key, Shift);
    UpdateCursor();
}
