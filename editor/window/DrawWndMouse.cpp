// The drawing window's mouse: hit tests, snapping and ortho, the cursor, the zoom and pan tools, making
// objects through the drawing's factory, dragging the selection or a handle with undo, the rubber band,
// the popup menus and the double click.
#include "drawing/DrawState.h"
#include "drawing/GraphObject.h"
#include "drawing/Layer.h"
#include "drawing/PolyObjects.h"
#include "drawing/RectObjects.h"
#include "drawing/Selector.h"
#include "drawing/ToolState.h"
#include "drawing/Undo.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "drawing/DrawWndScroller.h"
#include "drawing/LabelObjects.h"
#include "drawing/config/DrawConfig.h"
#include "editor/window/DrawWnd.h"
#include "editor/window/EditorTools.h"
#include "editor/window/Rulers.h"
#include "objects/windows/Progress.h"
#include "platform/core/StringTable.h"
#include "platform/forms/Forms.h"
#include "platform/windows/WinApi.h"

#include <algorithm>
#include <cmath>

namespace {
// Added to world coordinates on their way to the rulers. LeftDown and MouseMove must use the same
// shift, or the ruler marks would jump between a press and the move after it.
constexpr Integer Offset = 16000;
Integer Rnd(double V) { return RoundCoord(V); }
// One coordinate holding EmptyInt is enough to make the whole point count as unset.
bool IsEmptyPoint(TPoint P) { return P.X == EmptyInt || P.Y == EmptyInt; }
TGlobalDrawConfig& Cfg() { return *GlobalDrawConfig(); }
Byte Tool() { return GlobalDrawConfig() ? GlobalDrawConfig()->SelMode : smSelect; }
TGraphObject* Constructed() { return GlobalDrawConfig() ? GlobalDrawConfig()->ConstructedObject : nullptr; }
bool ZoomOrPan(Byte T) { return T == smZoomWindow || T == smZoomDynamic || T == smPan; }
// Climbs the chain of owner groups, so an object in a group inside another group yields the
// outermost one. Null comes back as null, which LeftDown relies on after a press on empty space.
TGraphObject* TopOwner(TGraphObject* O) {
    while (O && O->OwnerGroup) O = O->OwnerGroup;
    return O;
}

// Kinds that never attach to another object nor take one.
bool NeverAttaches(Byte Kind) {
    // AttachToTarget tests both the moving object and the target it found against this list. The
    // attach marks shown by Hover and MouseMove do not consult it; they go by PickKinds.
    static const Byte Kinds[] = {1,  5,  10, 11, 15, 16, 20, 21, 22, 23, 25, 26, 30, 31,
                                 35, 36, 40, 41, 45, 46, 47, 60, 65, 80, 81, 85, 86, 87};
    return std::find(std::begin(Kinds), std::end(Kinds), Kind) != std::end(Kinds);
}

bool TimerRunning(TVectPicture* P) { return P && P->RedrawTimer && P->RedrawTimer->Enabled(); }
// Switched off before on, so that a timer still running is set anew instead of finishing its old
// interval.
void StartTimer(TVectPicture* P) {
    if (!P || !P->RedrawTimer) return;
    P->RedrawTimer->SetEnabled(false);
    P->RedrawTimer->SetEnabled(true);
}
void StopTimer(TVectPicture* P) {
    if (P && P->RedrawTimer) P->RedrawTimer->SetEnabled(false);
}

}  // namespace

// True while a press is still too young to count as a drag. Once the delay is over the timer is
// stopped, so later calls return false at the first test. With a delay of 300, a press at 1000
// still holds back a move at 1200, but a move at 1350 goes through.
bool TDrawWnd::DelayRunning() {
    TVectPicture* P = FPicture;
    if (!TimerRunning(P)) return false;
    // By the event's own time: the timer's message comes only once the queue is empty, so a press, its
    // moves and its release delivered in one batch (a loaded machine) all came "within the delay", the
    // release counted as a click and the figure stayed under construction.
    const TGlobalDrawConfig* C = GlobalDrawConfig();
    // The floor of 1 matters because the value becomes unsigned: a configured -1 would otherwise
    // turn into a delay of over four billion milliseconds.
    const DWORD Delay = DWORD(C ? std::max(C->DrawDelay, 1) : 300);
    // The difference is read as unsigned milliseconds, so a message clock passing through zero
    // between press and move does no harm: from -16 to 16 gives 32.
    if (DWORD(GetMessageTime() - FDelayFrom) < Delay) return true;
    StopTimer(P);
    return false;
}

namespace {

// Distance of a point to a rectangle (0 inside) and to its outline.
Integer DistToRect(Integer X, Integer Y, const TRect& R) {
    // At most one side of each axis can be exceeded, so DX and DY are the gaps to the nearest edge
    // or 0. For a rectangle from 0 to 10 both ways, the point (13, 14) gives 3 and 4, hence a
    // distance of 5.
    const Integer DX = X < R.Left ? R.Left - X : (X > R.Right ? X - R.Right : 0);
    const Integer DY = Y < R.Top ? R.Top - Y : (Y > R.Bottom ? Y - R.Bottom : 0);
    return Rnd(std::hypot(double(DX), double(DY)));
}
// Inside, the nearest of the four edges counts: in a rectangle 100 wide and 50 high at the origin,
// (10, 20) gives the minimum of 10, 90, 20 and 30, which is 10. A point on the border itself falls
// through to DistToRect and gets 0.
Integer DistToOutline(Integer X, Integer Y, const TRect& R) {
    if (X > R.Left && X < R.Right && Y > R.Top && Y < R.Bottom)
        return std::min({X - R.Left, R.Right - X, Y - R.Top, R.Bottom - Y});
    return DistToRect(X, Y, R);
}
}  // namespace

// ---- Hit tests, snap, ortho ----

Integer TDrawWnd::PickTolerance(Integer MaxSelectDist, double Scale) {
    // The pick distance is scaled into world units and kept at 3 or more, so that objects stay
    // pickable at small scales. A distance of 5 at scale 2 gives 11.
    return std::max(Rnd(MaxSelectDist * Scale) + 1, 3);
}

TGraphObject* TDrawWnd::FindObjectAt(Integer X, Integer Y) {
    if (!FPicture) return nullptr;
    const Integer T = PickTolerance(GlobalDrawConfig() ? Cfg().MaxSelectDist : 5, FScale);
    return FPicture->ObjectAt(X, Y, T, nullptr);
}

TGraphObject* TDrawWnd::FindHandleAt(Integer X, Integer Y) {
    if (!FPicture || !FPicture->SelectionLayer) return nullptr;
    const Integer Size = GlobalDrawConfig() ? Cfg().SelectorSize : 4;
    // The tolerance grows with the scale but does not drop below the configured size: size 4 gives
    // 12 at scale 3 and stays 4 at scale 0.5.
    const Integer Tol = std::max(Rnd(Size * FScale), Size);
    TGraphObject* Best = nullptr;
    Integer BestDist = 0;
    TObjectCollection* L = FPicture->SelectionLayer->Objects;
    for (Integer I = 0; I < L->Count(); ++I) {
        auto* H = static_cast<TGraphObject*>(L->At(I));
        const Integer D = H->DistanceTo(X, Y);
        // Both comparisons are strict: a mark exactly at the tolerance is missed, and of two
        // equally near marks the earlier one in the selection layer wins.
        if (D < Tol && (!Best || D < BestDist)) {
            Best = H;
            BestDist = D;
        }
    }
    if (Best) return Best;
    // A crop frame's edges and corners are its handles even between the marks.
    auto* Crop = FPicture->Selection.size() == 1 ? dynamic_cast<TCropObject*>(PickedObject) : nullptr;
    // The steps below ask for selectors 1 to 8 by number, so they need at least eight marks in the
    // selection layer.
    if (!Crop || L->Count() < 8) return nullptr;
    // dX and dY may be negative when the frame was drawn leftwards or upwards. X = 100 with dX =
    // -40 gives Left 60 and Right 100.
    const TRect R{std::min(Crop->X, Crop->X + Crop->dX), std::min(Crop->Y, Crop->Y + Crop->dY),
                  std::max(Crop->X, Crop->X + Crop->dX), std::max(Crop->Y, Crop->Y + Crop->dY)};
    const Integer T = Rnd(Size * FScale);
    // Looking for a handle also updates the frame's highlight: the selected part of the paint mode
    // is kept, while the found part follows whether the point lies inside the frame or within T of
    // it.
    const bool Sel = Crop->PaintMode == pmSelected || Crop->PaintMode == pmFoundSelected;
    if (DistToRect(X, Y, R) <= T)
        Crop->PaintMode = Sel ? pmFoundSelected : pmFound;
    else
        Crop->PaintMode = Sel ? pmSelected : pmNormal;
    Crop->Redraw();
    // A point deep inside the frame is no handle, so the caller can go on and pick the frame
    // itself as an object.
    if (DistToOutline(X, Y, R) > T) return nullptr;
    for (Integer I = 1; I <= 4; ++I) {
        TGraphObject* H = FPicture->GetSelector(I);
        if (!H) continue;
        const Integer D = H->DistanceTo(X, Y);
        if (D < T && (!Best || D < BestDist)) {
            Best = H;
            BestDist = D;
        }
    }
    if (Best) return Best;
    // Pairs a selector number with the distance to the line of its edge; on a tie the earlier
    // entry wins. For a frame 100 wide and 50 high at the origin, (98, 20) gives 98, 2, 20 and 30,
    // so selector 8 on the right edge is returned.
    const Integer Edges[4][2] = {{7, std::abs(X - R.Left)}, {8, std::abs(X - R.Right)}, {5, std::abs(Y - R.Top)},
                                 {6, std::abs(Y - R.Bottom)}};
    const auto* Near = std::min_element(std::begin(Edges), std::end(Edges),
                                        [](const auto& A, const auto& B) { return A[1] < B[1]; });
    return FPicture->GetSelector((*Near)[0]);
}

// Moves P to the nearest grid point, counted from the drawing's origin and not from world zero.
// Holding Alt suspends snapping.
void TDrawWnd::SnapPoint(TPoint& P) const {
    const Integer Step = GetSnap();
    // A step of 1 would change nothing in whole coordinates and a step of 0 would divide by zero,
    // so steps below 2 leave the point alone.
    if (!FPicture || Step < 2 || !GetSnapOn() || GetKeyState(VK_MENU) < 0) return;
    const TPoint O = Origin();
    // With step 50 and origin 10, an X of 127 lies 2.34 steps from the origin, is rounded to 2 and
    // becomes 110.
    P.X = Rnd(double(P.X - O.X) / Step) * Step + O.X;
    P.Y = Rnd(double(P.Y - O.Y) / Step) * Step + O.Y;
}

// Drops the smaller of the two deviations from the anchor, so the point ends up level with it or
// straight above or below it. From (0, 0), the point (30, 80) becomes (0, 80); a tie keeps X, so
// (50, 50) becomes (50, 0).
void TDrawWnd::OrthoLock(TPoint Anchor, TPoint& P) {
    if (IsEmptyPoint(Anchor)) return;
    if (std::abs(P.X - Anchor.X) < std::abs(P.Y - Anchor.Y))
        P.X = Anchor.X;
    else
        P.Y = Anchor.Y;
}

// Shows hundredths of the world units relative to the drawing's origin, with Y turned round so
// that it grows upwards. With the origin at (1000, 2000), the point (1250, 1500) reads 2.50 and
// 5.00.
String TDrawWnd::CoordText(TPoint S) const {
    double X = S.X / 100.0, Y = -S.Y / 100.0;
    if (FPicture) {
        const TPoint O = Origin();
        X = (S.X - O.X) / 100.0;
        Y = (O.Y - S.Y) / 100.0;
    }
    auto F = [](double V) { return QString::asprintf("%7.2f", V).trimmed(); };
    return F(X) + QStringLiteral("  ") + F(Y);
}

// Moves the user's real pointer. LeftDown uses it after an ortho lock and CreateObject after
// attaching, so that the pointer sits where the point or object ended up and later moves start
// from there.
void TDrawWnd::MovePointerTo(TPoint World) {
    if (!HandleAllocated()) return;
    const TPoint P = WorldToScreen(World);
    ::SetCursorPos(P.X, P.Y);
}

// ---- Cursor ----

void TDrawWnd::UpdateCursor() {
    const TGlobalDrawConfig* G = GlobalDrawConfig();
    if (!G) return;
    const bool Ctrl = GetKeyState(VK_CONTROL) < 0;
    const Byte T = G->SelMode;
    // Starts from the last slot, because some branches below choose none: with Ctrl held over
    // nothing movable while another tool is active, the former cursor stays.
    Integer Slot = FCursorSlot;
    if (FPicture && FPicture->HotObject) {
        Slot = 5;
        // An active tool without Ctrl shows its own cursor even over a handle, so slot 5 gives way
        // to slot 15, the one used for tool cursors.
        if (!Ctrl && T != smSelect) {
            SetToolCursor(DrawState().ToolCursorId);
            Slot = 15;
        }
    } else if (!Ctrl && T != smSelect) {
        SetToolCursor(DrawState().ToolCursorId);
        Slot = 15;
    } else {
        TGraphObject* O = ObjectUnderCursor;
        if (T != smSelect || !FPicture || !O || !O->Layer || FPicture->EditMode == 1 || O->Layer->Frozen() ||
            ReadOnly()) {
            if (G->CropSelMode)
                Slot = 7;
            else if (T == smSelect)
                Slot = 6;
        } else if (Ctrl) {
            // With Ctrl the cursor announces a copy where the object allows one and no crop
            // selection is going on; otherwise it is the plain move cursor.
            Slot = O->CanCopy() && !G->CropSelMode ? 4 : 3;
        } else {
            Slot = 3;
        }
    }
    FCursorSlot = Slot;
    // Assigned when it differs from the cursor in place. StartPan and EndPan have to work around
    // this test when the picture behind slot 15 changes.
    if (Cursor() != TCursor(Slot)) SetCursor(TCursor(Slot));
}

// ---- Tool entries ----

void TDrawWnd::ZoomWindow() {
    HideCursorMarks();
    TDrawState& St = DrawState();
    // Must be read before SetSelMode replaces the tool. LeftUp puts this tool and the saved cursor
    // id back once the zoom rectangle has been drawn.
    St.SavedSelMode = Tool();
    EditorToolState().SavedCursorId = St.ToolCursorId;
    Cfg().SetSelMode(smZoomWindow);
    St.ToolCursorId = 10;
}

void TDrawWnd::ZoomDynamic() {
    HideCursorMarks();
    TDrawState& St = DrawState();
    FPrevView = GetViewRect();
    // A zoom started while zooming or panning must not record that mode as the one to return to,
    // or EndPan would restore the pan instead of the user's real tool.
    if (Tool() != smZoomDynamic && Tool() != smPan) St.SavedSelMode = Tool();
    EditorToolState().SavedCursorId = St.ToolCursorId;
    EditorToolState().SavedPickKinds = St.PickKinds;
    Cfg().SetSelMode(smZoomDynamic);
    Cfg().ZoomAnchorX = Cfg().ZoomAnchorY = EmptyInt;
    St.ToolCursorId = 11;
    // With no kinds left, MouseMove and Hover offer no attach points meanwhile. The saved set is
    // put back by LeftUp or EndPan.
    St.PickKinds.reset();
}

void TDrawWnd::StartPan() {
    HideCursorMarks();
    TDrawState& St = DrawState();
    FPrevView = GetViewRect();
    if (Tool() != smZoomDynamic && Tool() != smPan) St.SavedSelMode = Tool();
    EditorToolState().SavedCursorId = St.ToolCursorId;
    EditorToolState().SavedPickKinds = St.PickKinds;
    Cfg().SelMode = smPan;  // directly: the object under construction stays
    Cfg().ZoomAnchorX = Cfg().ZoomAnchorY = EmptyInt;
    St.ToolCursorId = 9;
    St.PickKinds.reset();
    // Passing through cursor 6 first makes UpdateCursor see a change. If slot 15 were already in
    // use, its test would find the same number and the new tool cursor would not be applied.
    SetCursor(TCursor(6));
    FCursorSlot = 6;
    UpdateCursor();
}

void TDrawWnd::EndPan() {
    TDrawState& St = DrawState();
    // The mode changes back only if it is still zoom or pan, so a tool chosen in the meantime
    // survives. If no tool was saved, selection is the fallback.
    if (Tool() == smZoomDynamic || Tool() == smPan)
        Cfg().SelMode = Byte(St.SavedSelMode == EmptyInt ? smSelect : St.SavedSelMode);
    St.ToolCursorId = EditorToolState().SavedCursorId;
    // The second synchro step depends on its own set of kinds, which the set saved at the start of
    // the pan must not overwrite.
    if (Tool() != smSynchro2) St.PickKinds = EditorToolState().SavedPickKinds;
    SetCursor(TCursor(6));
    FCursorSlot = 6;
    // Cursor 17 goes into the tool slot 15 unless the screen has just the default cursor for it.
    // This has to happen before UpdateCursor, which may pick slot 15 again.
    if (Screen)
        if (HCURSOR H = Screen->Cursors(TCursor(17)); H && H != Screen->Cursors(crDefault))
            Screen->SetCursors(TCursor(15), H);
    UpdateCursor();
}

// ---- Objects made, moved and attached ----

void TDrawWnd::AttachToTarget(TGraphObject* Obj) {
    // Looks for an object that the new one can attach to and moves it so that its attach origin
    // meets the target's attach point. Without a match the object stays where it was made.
    if (!FPicture || !Obj || NeverAttaches(Obj->ObjClass) || !FPicture->BaseLayer) return;
    // The search needs the object in a layer of the drawing.
    FPicture->BaseLayer->Objects->Insert(Obj);
    // The object is in the base layer for the search alone. The entry and the Layer pointer are
    // both undone before the next return, since CreateObject does the real insertion with
    // AddObject afterwards.
    TLayer* Was = Obj->Layer;
    Obj->Layer = FPicture->BaseLayer;
    bool Flag = false;
    TGraphObject* Target = Obj->FindAttachTarget(Obj->X, Obj->Y, Flag);
    // This takes the entry out of the collection and leaves the object itself alive; it is used in
    // the very next line.
    FPicture->BaseLayer->Objects->Delete(Obj);
    Obj->Layer = Was;
    if (!Target || NeverAttaches(Target->ObjClass)) return;
    TPoint O;
    Obj->GetAttachOrigin(O);
    // PX and PY go in as the object's attach origin and come back as the target's point. The shift
    // then reduces to PX - O.X: with the object at 100, its origin at 120 and the target at 150,
    // it moves by 30.
    Integer PX = O.X, PY = O.Y;
    if (Target->GetAttachPoint(Obj, PX, PY)) Obj->MoveBy(PX - (O.X - Obj->X) - Obj->X, PY - (O.Y - Obj->Y) - Obj->Y);
}

// Drags the clone of a handle that LeftDown stored in DragCopy; the clone passes the change on
// through its Owner, so without one nothing is done.
void TDrawWnd::DragHandle(Integer X, Integer Y, Integer DX, Integer DY) {
    auto* Copy = dynamic_cast<TSelector*>(FPicture ? FPicture->DragCopy : nullptr);
    if (!Copy || !Copy->Owner) return;
    // The limit applies to the step, DX and DY. X and Y go on to the handle as the caller gave
    // them.
    FPicture->ClampMoveDelta(DX, DY);
    Copy->DragBy(X, Y, DX, DY);
    FPicture->RemovePointSelectors(this);
    FPicture->SetFoundObject(nullptr);
}

void TDrawWnd::MoveSelection(Integer X, Integer Y, Integer DX, Integer DY) {
    if (!FPicture || !FPicture->CanMove()) return;
    FPicture->ClampMoveDelta(DX, DY);
    // A handle in hand takes precedence: while DragCopy exists the selected objects are not
    // shifted, even if the copy has no owner.
    if (FPicture->DragCopy) {
        auto* Copy = dynamic_cast<TSelector*>(FPicture->DragCopy);
        if (Copy && Copy->Owner) {
            Copy->DragBy(X, Y, DX, DY);
            FPicture->RemovePointSelectors(this);
            FPicture->SetFoundObject(nullptr);
        }
        return;
    }
    // The call is made on both sides of the shift, once with the objects at the old place and once
    // at the new one. Leaving out either would leave the outline on the screen out of step with
    // the objects.
    FPicture->EraseMovingObjects();
    for (TGraphObject* O : FPicture->MovingObjects) O->OffsetBy(X, Y, DX, DY);
    FPicture->EraseMovingObjects();
}

void TDrawWnd::ShowHint(TGraphObject* Obj) {
    // Stays empty without an object, so passing null clears the hint in both the application and
    // the window.
    String H;
    if (Obj) Obj->GetHint(H);
    if (Application) Application->SetHint(H);
    SetHint(H);
}

// Makes an object with the current tool at S, records it for undo and selects it. Returns false
// when nothing was made, upon which LeftDown goes on to pick an existing object. The caller must
// have checked FPicture and OnGetNewGraphObject, as neither is tested here.
bool TDrawWnd::CreateObject(TPoint S) {
    TVectPicture* P = FPicture;
    // The layer named in the combo box becomes the active one before the object is made. A text
    // that matches no layer leaves the active layer as it is.
    if (P->LayerCombo && !P->LayerCombo->Text().isEmpty())
        if (TLayer* L = P->FindLayer(P->LayerCombo->Text())) P->SetActiveLayer(L);
    ErasePreview();
    TLayer* Layer = P->CurLayer();
    TGraphObject* Obj = nullptr;
    bool Extended = false;
    // Obj stays null if the factory has nothing for this tool. Extended tells that the object is
    // not finished with this press and goes on following the mouse.
    P->OnGetNewGraphObject(P, Tool(), S.X, S.Y, Layer, Obj, Extended);
    if (!Obj) return false;
    // No layer or list holds the object yet, so it has to be deleted here.
    if (!Layer) {
        delete Obj;
        return false;
    }
    AttachToTarget(Obj);
    // A layer may refuse it (a second zero mark): nothing is made.
    if (!Layer->AddObject(Obj)) {
        delete Obj;
        return false;
    }
    // Attaching may have moved the object away from the press point; the pointer follows it, so
    // the next step is measured from the object's real position.
    MovePointerTo(TPoint{Obj->X, Obj->Y});
    P->Modified = true;
    if (P->CanAddUndo()) {
        TUndoPaste* U = P->NewUndoPaste(1);
        DrawState().CurrentUndoPaste = nullptr;
        U->Objects.push_back(Obj);
        P->UndoList->Add(U);
        // The undo list holds the step; this pointer is just a mark. While it is set, DragObjects
        // opens no second step, so making and dragging in one press are undone together. LeftUp
        // clears it.
        PendingPaste = U;
    }
    P->DeselectAll();
    // The outermost group is what gets selected, while ConstructedObject below is the object
    // itself.
    PickedObject = TopOwner(Obj);
    TGlobalDrawConfig& G = Cfg();
    // An unfinished object is remembered so that MouseMove keeps shaping it. For a polyline the
    // pending flag makes the next movement add the vertex that floats with the pointer.
    if (Extended) {
        G.ConstructedObject = Obj;
        Obj->StateFlags |= sfUnderConstruction;
        if (dynamic_cast<IConstructedPolyline*>(Obj)) G.VertexPending = true;
    } else {
        G.ConstructedObject = nullptr;
    }
    PickedObject->PaintMode = pmNormal;
    P->SelectObject(PickedObject, false);
    // Set before returning, because LeftDown clones the hot handle into DragCopy right afterwards
    // and so lets the same press drag the new object's size.
    P->SetHotObject(Obj->GetHighlightHandle());
    DragAnchor = S;
    return true;
}

// These pointers outlive a single mouse message. They must be dropped when the object goes, or the
// next move or release would use one that no longer exists.
void TDrawWnd::ForgetObject(TGraphObject* Obj) {
    FEdit.Forget(Obj);
    if (PickedObject == Obj) PickedObject = nullptr;
    if (ObjectUnderCursor == Obj) ObjectUnderCursor = nullptr;
}

// Drops the pointers without deleting the steps: OpenStep and CreateObject have already handed
// them to the edit record or the undo list.
void TDrawWnd::ForgetPending() {
    PendingMove = nullptr;
    PendingPoint = nullptr;
    PendingLabel = nullptr;
    PendingPaste = nullptr;
}

// ---- Buttons ----

void TDrawWnd::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        LeftDown(Shift, X, Y);
        return;
    }
    HideCursorMarks();
    TWindow::MouseDown(Button, Shift, X, Y);
    // Kept in world coordinates as the start of a pan; MouseMove scrolls only once this point is
    // set.
    if (Button == mbMiddle) PanPress = ClientToWorld(TPoint{X, Y});
}

void TDrawWnd::LeftDown(TShiftState Shift, int X, int Y) {
    // Set by DblClick. The press goes to the base class alone and leaves RubberBandActive
    // untouched, so it starts no new pick or drag after the object's editor has closed.
    if (IgnoreNextPress) {
        IgnoreNextPress = false;
        TWindow::MouseDown(mbLeft, Shift, X, Y);
        return;
    }
    if (FHRuler) FHRuler->SetMousePos(EmptyInt);
    if (FVRuler) FVRuler->SetMousePos(EmptyInt);
    TGlobalDrawConfig& G = Cfg();
    if (G.SelMode == smPan) PanPress = ClientToWorld(TPoint{X, Y});
    RubberBandActive = true;
    // Saved at the press that starts an action and not at later presses of a figure under
    // construction, so the release restores the ortho setting from before the figure began.
    if (!Constructed()) EditorToolState().SavedOrto = G.Orto;
    EraseCursorMarks();
    // The mapping is brought up to date before the press is converted, since R feeds the snapping,
    // the hit tests and the drag anchor.
    UpdateMapping();
    const TPoint R = ClientToWorld(TPoint{X, Y});
    if (FHRuler) FHRuler->SetMousePos(R.X + Offset);
    if (FVRuler) FVRuler->SetMousePos(R.Y + Offset);
    TWindow::MouseDown(mbLeft, Shift, X, Y);
    // Ctrl turns this one press into a copy drag; MouseUp switches back to selection.
    if (Shift.Contains(ssCtrl) && G.SelMode == smSelect && !G.CropSelMode) G.SelMode = smCopyDrag;
    if (!FPicture) return;
    // LeftUp and SettleEdit return the modified flag to this value when the press turns out to
    // have changed nothing.
    FModifiedAtPress = FPicture->Modified;
    FCopiedByDrag = false;
    // The focus is needed for more than the keyboard: MouseMove ignores a held button while
    // another window has it.
    if (HandleAllocated() && ::GetFocus() != FHandle) {
        if (TCustomForm* F = GetParentForm(this)) F->SetActiveControl(nullptr);
        SetFocus();
    }
    Moving = false;
    TPoint S = R;
    SnapPoint(S);
    const bool Ortho = Shift.Contains(ssShift) || G.Orto;
    // A further press on a figure under construction is locked to the previous anchor, which is
    // therefore kept. The pointer is put on the locked point, and the step counts as a movement
    // already.
    if (!G.CropSelMode && Ortho && Constructed() && !IsEmptyPoint(DragAnchor)) {
        OrthoLock(DragAnchor, S);
        MovePointerTo(S);
        Moving = true;
        LastMouse = S;
    } else {
        DragAnchor = LastMouse = R;
    }
    TVectPicture* P = FPicture;
    const Byte T = G.SelMode;
    if (!Constructed()) {
        if (T == smCut || T == smGlue) {
            ObjectUnderCursor = FindObjectAt(R.X, R.Y);
            if (TGraphObject* O = ObjectUnderCursor) {
                P->DeselectAll();
                // The object's area is collected before and after the operation, so that what it
                // no longer covers is repainted along with its new shape.
                TUpdateRegion Area;
                O->AddToRegion(&Area);
                if (T == smCut && O->CanCut(S.X, S.Y)) O->CutAt(S.X, S.Y);
                if (T == smGlue && O->CanGlue(R.X, R.Y)) O->GlueAt(R.X, R.Y);
                O->AddToRegion(&Area);
                Area.Invalidate(P, true);
                P->SelectObject(O, false);
            }
        } else if (!ZoomOrPan(T)) {
            // The timer and the start time belong together: DelayRunning needs the timer enabled
            // and measures from FDelayFrom, which would otherwise still hold the time of an
            // earlier press.
            StartTimer(P);
            FDelayFrom = GetMessageTime();
            P->SetFoundObject(nullptr);
            P->SetHotObject(P->EditMode == 1 ? nullptr : FindHandleAt(R.X, R.Y));
            bool Created = false;
            if (P->EditMode != 1) {
                if (T == smPaste) {
                    P->PasteAt(S.X, S.Y);
                } else if (P->OnGetNewGraphObject && !Shift.Contains(ssCtrl)) {
                    // Ctrl keeps the tool from making an object, so a press can still reach an
                    // existing one.
                    Created = CreateObject(S);
                }
                // The copy of the previous handle is freed before a new one is made. The drag
                // works on a clone, so the hot handle itself stays in the selection layer.
                delete P->DragCopy;
                P->DragCopy = nullptr;
                if (P->HotObject) P->HotObject->Clone(nullptr, nullptr, P->DragCopy);
            }
            if (T == smPaste) {
                PickedObject = P->Selection.empty() ? nullptr : P->Selection.front();
            } else if (!P->HotObject && !Created) {
                // Neither a handle nor a new object: the press picks what lies beneath. A
                // view-only window finds nothing, so the press clears the selection unless Shift
                // is held.
                TGraphObject* O = FDisplayStyle == ds_ViewOnly ? nullptr : FindObjectAt(R.X, R.Y);
                if (T == smSynchro1 || T == smSynchro2) {
                    TKindSet Kinds;
                    if (O) O->GetSynchroKinds(Kinds);
                    // A synchro tool pressed on empty space, or on an object whose kind is not
                    // wanted and that offers no kinds of its own, begins again from its first
                    // step.
                    if (!O || (!DrawState().PickKinds.test(O->ObjClass) && Kinds.none())) {
                        StartSynchroTool();
                        UpdateCursor();
                    }
                }
                // Marks the object that was hit among several selected ones; DblClick looks for
                // this mode to decide which one to edit.
                if (O && O->PaintMode == pmSelected) O->PaintMode = pmFoundSelected;
                if (O && O->PaintMode != pmNormal) P->DoObjectSelChange(O, true);
                O = TopOwner(O);
                PickedObject = O;
                const bool Selected = O && (O->PaintMode == pmSelected || O->PaintMode == pmFoundSelected);
                // Pressing an object that is already selected keeps the whole selection, so that
                // it can be dragged together. Shift keeps it as well, to add another object.
                if (!Selected && !Shift.Contains(ssShift)) P->DeselectAll();
                // Remembers that the press added nothing to the selection; LeftUp uses this to let
                // a plain click deselect.
                NothingSelected = P->SelectObject(O, false) == nullptr;
            }
            // With nothing to drag, the press starts a rubber band, whose corner is the exact
            // point and not the snapped one.
            if (!PickedObject && !P->DragCopy) S = R;
            DragAnchor = LastMouse = S;
        }
    }
    if (P->EditMode != 1 && HandleAllocated() && ::GetFocus() != FHandle) SetFocus();
    FMarksHidden = false;
    FMark = TPoint{EmptyInt, EmptyInt};
    ToggleCursorMarks(LastMouse.X, LastMouse.Y);
    ShowPreview(LastMouse.X, LastMouse.Y);
}

void TDrawWnd::MouseMove(TShiftState Shift, int X, int Y) {
    if (!FPicture) {
        TWindow::MouseMove(Shift, X, Y);
        return;
    }
    const TPoint R = ClientToWorld(TPoint{X, Y});
    // Windows may send moves without real movement, and these would repeat the work below for a
    // step of zero.
    if (R == LastMouse) {
        TWindow::MouseMove(Shift, X, Y);
        return;
    }
    TGlobalDrawConfig& G = Cfg();
    TVectPicture* P = FPicture;
    const Byte T = G.SelMode;
    // The middle button counts as held for the zoom and pan tools alone; with other tools such a
    // move is treated as hovering.
    const bool Held =
        Shift.Contains(ssLeft) || ((T == smZoomDynamic || T == smPan) && Shift.Contains(ssMiddle));
    TPoint S = R;
    SnapPoint(S);
    TGraphObject* C = Constructed();
    auto* Selector = dynamic_cast<TSelector*>(P->DragCopy);
    // Rectangles are left out of the ortho lock, both while being made and while a handle is
    // dragged with Shift, since locking S would flatten them to a line.
    const bool RectHandle = dynamic_cast<TRectangleObject*>(PickedObject) && Shift.Contains(ssShift) && Selector;
    if (!RectHandle && !dynamic_cast<TRectangleObject*>(C)) {
        const bool Ortho = Shift.Contains(ssShift) || G.Orto;
        if (!G.CropSelMode && Ortho && (Held || C)) OrthoLock(DragAnchor, S);
    }
    if (C && !ZoomOrPan(T)) {
        if (G.PreviewHidden && !DrawState().AutoScrolling) {
            G.PreviewHidden = false;
            P->EraseMovingObjects();
        }
        // The first movement waits for the delay, so a slight shake during a click does not
        // stretch the figure. Once it has moved, the delay no longer holds it back.
        if (G.ConstructionMoved || !DelayRunning()) {
            if (auto* Poly = dynamic_cast<TPolyLineObject*>(C); Poly && G.VertexPending) {
                // The floating vertex starts on top of the last one and is then dragged by
                // MoveHandle. Stored vertices are relative to the polyline, while AddVertex takes
                // world coordinates: with the polyline at (100, 100), a last vertex of (20, 30) is
                // passed as (120, 130).
                const TPoint Last = Poly->Vertex(Poly->Count() - 1);
                Poly->AddVertex(Last.X + Poly->X, Last.Y + Poly->Y);
                G.VertexPending = false;
                G.LastVertexFixed = false;
            }
            if (C->PaintMode != pmMoving) {
                EraseCursorMarks();
                P->BeginMove();
            } else if (!DrawState().AutoScrolling) {
                P->EraseMovingObjects();
            }
            // The first step covers the way from the press, including moves swallowed by the
            // delay; later steps cover just the way from the last position.
            const TPoint From = Moving ? LastMouse : DragAnchor;
            C->MoveHandle(-1, S.X, S.Y, S.X - From.X, S.Y - From.Y, 0);
            P->EraseMovingObjects();
            G.ConstructionMoved = true;
            bool Flag = false;
            TGraphObject* Target = C->FindAttachTarget(S.X, S.Y, Flag);
            Integer AX = S.X, AY = S.Y;
            // The attach point is marked when the target offers one and its kind is wanted by the
            // tool; otherwise marks from an earlier move are taken away.
            if (Target && Target->GetAttachPoint(C, AX, AY) && DrawState().PickKinds.test(Target->ObjClass)) {
                P->SetFoundObject(Target);
                P->ShowPointSelector(AX, AY, this);
            } else {
                P->RemovePointSelectors(this);
                P->SetFoundObject(nullptr);
            }
            Moving = true;
        }
        if (Moving)
            ShowHint(C);
        else
            P->RemovePointSelectors(this);
    }
    if (!Held) {
        Hover(R, S);
    } else if (HandleAllocated() && ::GetFocus() == FHandle) {
        if (C && !DelayRunning()) G.ConstructionMoved = true;
        if (T == smPan && !IsEmptyPoint(PanPress)) {
            // World distance divided by the units per pixel gives pixels, with the sign reversed
            // so that the drawing follows the hand: going from X 500 to 460 at 2 units per pixel
            // scrolls by 20.
            const Integer DX = Rnd((LastMouse.X - R.X) / FUnitsX), DY = Rnd((LastMouse.Y - R.Y) / FUnitsY);
            ScrollWithFeedback([&] {
                if (FScale >= 10) {
                    FDrawScroller->ScrollBy(DX, 0);
                    FDrawScroller->ScrollBy(0, DY);
                } else {
                    FDrawScroller->ScrollBy(DX, DY);
                }
            });
            Update();
            // Scrolling changed the mapping, so the same pixel now lies at another world point.
            // Without this the coordinates and rulers below would show the old place. The zoom
            // branch does the same.
            S = ClientToWorld(TPoint{X, Y});
        } else if (T == smZoomDynamic) {
            const Integer D = R.Y - LastMouse.Y;
            const TSize Cl = ClientSize();
            if (D > 0) {
                // Moving down gives a factor above 1, and is obeyed while the drawing's full
                // extent still exceeds the window in both directions. At scale 2, a move of 20
                // gives 1 + 0.015 * 20 / 2 = 1.15.
                if (XLimit() / FUnitsX - Cl.cx > 1 && YLimit() / FUnitsY - Cl.cy > 1)
                    ZoomAt(R.X, R.Y, 1 + 0.015 * D / FScale);
            } else if (D < 0 && FScale > 0.5) {
                ZoomAt(R.X, R.Y, 1 + 0.015 * D / FScale);
            }
            S = ClientToWorld(TPoint{X, Y});
        } else if (C) {
            // The object being made follows the pointer above; nothing is dragged with it.
        } else if (!ReadOnly() && T != smZoomWindow && (T <= smCopyDrag || T >= smCut) &&
                   ((P->EditMode != 1 && !P->Selection.empty() && PickedObject) || P->DragCopy)) {
            // WMCancelMode sets this flag if the capture is cancelled while the drag runs, for
            // instance by a dialog. The release may then not arrive here, so the drag is ended at
            // once as if the button had gone up.
            FMouseTaken = false;
            DragObjects(S);
            if (FMouseTaken) {
                FMouseTaken = false;
                LeftUp(Shift, X, Y);
            }
        } else {
            S = R;
            if (!DrawState().AutoScrolling) ToggleRubberBand();
            // Must change between the two toggles: the first removes the band drawn to the old
            // corner, the second draws it to the new one.
            LastMouse = S;
            if (!DrawState().AutoScrolling) ToggleRubberBand();
        }
    }
    if (GetShowCoords() && ApplPosLine) ApplPosLine->SetText(CoordText(S));
    if (FHRuler) FHRuler->SetMousePos(S.X + Offset);
    if (FVRuler) FVRuler->SetMousePos(S.Y + Offset);
    TWindow::MouseMove(Shift, X, Y);
    if (DrawState().AutoScrolling) {
        LastMouse = S;
        return;
    }
    MoveCursorMarks(S.X, S.Y);
}

// Handles a move with no button held. R is the exact point used for hit tests and S the snapped
// one used for positions.
void TDrawWnd::Hover(TPoint R, TPoint S) {
    TVectPicture* P = FPicture;
    TGlobalDrawConfig& G = Cfg();
    const Byte T = G.SelMode;
    if (T == smZoomWindow) {
        UpdateCursor();
        return;
    }
    // A handle beats the object beneath it, and is looked for with the selection tool alone.
    P->SetHotObject(T == smSelect && P->EditMode != 1 ? FindHandleAt(R.X, R.Y) : nullptr);
    TDrawState& St = DrawState();
    if (P->HotObject) {
        ObjectUnderCursor = nullptr;
    } else if (T == smCut || T == smGlue) {
        TGraphObject* O = FindObjectAt(R.X, R.Y);
        // The same points are tested as LeftDown uses, snapped for cutting and exact for gluing,
        // so what is highlighted is what a press would act on.
        const bool Can = O && (T == smCut ? O->CanCut(S.X, S.Y) : O->CanGlue(R.X, R.Y));
        ObjectUnderCursor = Can ? O : nullptr;
    } else {
        // The probe stands in for the object the tool would make: it takes the tool's number as
        // its kind, so that targets can be asked for an attach point before anything exists.
        if (St.ProbeObject) St.ProbeObject->ObjClass = T;
        TGraphObject* Ins = St.InsertingObject;
        // Bit 255 in PickKinds stands for every kind, as the test further down shows.
        if (ReadOnly() || !Ins || St.PickKinds.test(255) || T == smSelect || T == smSynchro1 || T == smSynchro2) {
            TGraphObject* O = FindObjectAt(R.X, R.Y);
            // A crop frame is selected by merely passing over it, which brings up its handles. The
            // flag test keeps this from being repeated at each move.
            if (auto* Crop = dynamic_cast<TCropObject*>(O); Crop && !(Crop->StateFlags & sfSelected)) {
                P->SelectObject(Crop, false);
                PickedObject = Crop;
            }
            if (T == smSelect) {
                P->RemovePointSelectors(this);
            } else if (O) {
                Integer AX = S.X, AY = S.Y;
                const bool Kind = St.PickKinds.test(255) || St.PickKinds.test(O->ObjClass);
                if (Kind && St.ProbeObject && O->GetAttachPoint(St.ProbeObject, AX, AY))
                    P->ShowPointSelector(AX, AY, this);
                else
                    O = nullptr;
            }
            ObjectUnderCursor = O;
        } else {
            // The object to be inserted travels with the snapped pointer. It is lent to the base
            // layer for the search and taken out again, as in AttachToTarget.
            Ins->MoveBy(S.X - Ins->X, S.Y - Ins->Y);
            bool Flag = false;
            TGraphObject* O = nullptr;
            if (P->BaseLayer) {
                P->BaseLayer->Objects->Insert(Ins);
                TLayer* Was = Ins->Layer;
                Ins->Layer = P->BaseLayer;
                O = Ins->FindAttachTarget(R.X, R.Y, Flag);
                P->BaseLayer->Objects->Delete(Ins);
                Ins->Layer = Was;
            }
            ObjectUnderCursor = O;
            TPoint Org;
            Ins->GetAttachOrigin(Org);
            Integer AX = Org.X, AY = Org.Y;
            if (O && O->GetAttachPoint(Ins, AX, AY) && St.PickKinds.test(O->ObjClass))
                P->ShowPointSelector(AX, AY, this);
            else
                P->RemovePointSelectors(this);
        }
    }
    // Has to come after ObjectUnderCursor is settled, since the choice of cursor depends on it.
    UpdateCursor();
    if (ObjectUnderCursor != P->FoundObject) {
        if (ObjectUnderCursor) {
            if (FDisplayStyle != ds_ViewOnly) P->SetFoundObject(ObjectUnderCursor);
            String H;
            ObjectUnderCursor->GetHint(H);
            if (H.isEmpty() && !Constructed()) H = LoadStr(20120);
            if (Application) Application->SetHint(H);
            SetHint(H);
        } else {
            P->SetFoundObject(nullptr);
            if (!Constructed()) {
                if (Application) Application->SetHint(LoadStr(10367));
                SetHint(LoadStr(10367));
            }
        }
    }
}

void TDrawWnd::DragObjects(TPoint S) {
    TVectPicture* P = FPicture;
    // Until the delay is over nothing is opened or moved, so a click with a trembling hand leaves
    // no undo step.
    if (DelayRunning()) return;
    auto* Copy = dynamic_cast<TSelector*>(P->DragCopy);
    if (Moving) {
        // A drag already begun just needs the step from the last position; the preparations below
        // run once per drag.
        if (S != LastMouse) {
            if (Copy)
                DragHandle(S.X, S.Y, S.X - LastMouse.X, S.Y - LastMouse.Y);
            else
                MoveSelection(S.X, S.Y, S.X - LastMouse.X, S.Y - LastMouse.Y);
            ShowHint(PickedObject);
        }
        return;
    }
    const Byte T = Tool();
    // The drag's step is judged by what the drag did once everything its end does is done: what it
    // may change is taken now, before anything moves (also the copy a Ctrl drag pastes).
    if (!PendingPaste && (T == smSelect || T == smCopyDrag)) {
        std::vector<TGraphObject*> Roots(P->Selection.begin(), P->Selection.end());
        // The handle's owner may lie outside the selection, for example inside a group, and is
        // changed by the drag as well.
        if (Copy && Copy->Owner) Roots.push_back(Copy->Owner);
        FEdit.Begin(P, Roots);
    }
    // A plain move gets its step here, with a kind of its own for a single label. A handle drag
    // gets one further down, and a new object already has its paste step.
    if (P->CanAddUndo() && !PendingPaste && !PendingPoint && !P->DragCopy && T != smCopyDrag) {
        if (P->Selection.size() == 1 && dynamic_cast<TLabelObject*>(P->Selection.front())) {
            PendingLabel = new TUndoMoveLabel(P->Selection.front());
            OpenStep(PendingLabel);
        } else {
            PendingMove = new TUndoMove(Integer(P->Selection.size()));
            OpenStep(PendingMove);
        }
    }
    EraseCursorMarks();
    if (P->CanMove()) {
        // The copy-drag's start pastes the copy that moves (the paste marks the drawing): a change
        // whatever way the mouse then takes.
        const bool Was = P->Modified;
        // Cleared for the moment so that a change made by BeginMove itself can be told apart; the
        // earlier state is merged back two lines on.
        P->Modified = false;
        P->BeginMove();
        FCopiedByDrag = T == smCopyDrag && P->Modified;
        P->Modified = P->Modified || Was;
    }
    if (Copy) {
        if (P->CanAddUndo() && !PendingPaste && Copy->Owner && !P->Selection.empty()) {
            PendingPoint = new TUndoMovePoint(P->Selection.front(), Copy->Index, Copy->HandleAngle);
            PendingPoint->NewX = Copy->X;
            PendingPoint->NewY = Copy->Y;
            // Holds the handle's starting place for now. LeftUp subtracts the final place, so a
            // handle taken from 100 to 130 ends with -30, the way back.
            PendingPoint->DX = Copy->X;
            PendingPoint->DY = Copy->Y;
            // Undone, the drag puts back what it changed rather than dragging the handle back.
            PendingPoint->KeepShapes();
            OpenStep(PendingPoint);
        }
        Copy->Redraw();
    }
    Moving = true;
    // The first step makes up for the whole way since the press, as the moves during the delay
    // shifted nothing.
    if (S != DragAnchor) {
        if (Copy)
            DragHandle(S.X, S.Y, S.X - DragAnchor.X, S.Y - DragAnchor.Y);
        else
            MoveSelection(S.X, S.Y, S.X - DragAnchor.X, S.Y - DragAnchor.Y);
    }
}

void TDrawWnd::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    EraseCursorMarks();
    TGlobalDrawConfig& G = Cfg();
    if (Button == mbLeft && !Constructed()) G.Orto = EditorToolState().SavedOrto;
    auto Marks = [this] {
        FMarksHidden = false;
        FMark = TPoint{EmptyInt, EmptyInt};
        ToggleCursorMarks(LastMouse.X, LastMouse.Y);
        ShowPreview(LastMouse.X, LastMouse.Y);
    };
    if (Button == mbMiddle) {
        TWindow::MouseUp(Button, Shift, X, Y);
        Marks();
        return;
    }
    // Done before LeftUp reads the tool, so the end of a copy drag is handled as the end of an
    // ordinary selection drag.
    if (G.SelMode == smCopyDrag) G.SelMode = smSelect;
    DrawState().AutoScrolling = false;
    TWindow::MouseUp(Button, Shift, X, Y);
    if (Button == mbLeft) LeftUp(Shift, X, Y);
    Marks();
}

void TDrawWnd::LeftUp(TShiftState Shift, int X, int Y) {
    // MouseMove may have ended the drag already after a cancelled capture; the real release then
    // finds the flag cleared and does nothing.
    if (!RubberBandActive) return;
    TGlobalDrawConfig& G = Cfg();
    TDrawState& St = DrawState();
    // The band is removed while its two corners and the active flag still hold the values it was
    // drawn with.
    ToggleRubberBand();
    // Kept aside because DragAnchor is overwritten below, while the test for movement still needs
    // the point of the press.
    const TPoint Corner = DragAnchor;
    RubberBandActive = false;
    StopTimer(FPicture);
    const TPoint R = ClientToWorld(TPoint{X, Y});
    TPoint S = R;
    SnapPoint(S);
    const Byte T = G.SelMode;
    if (T == smZoomDynamic) {
        St.SavedSelMode = smSelect;
        G.SelMode = smSelect;
        St.ToolCursorId = EditorToolState().SavedCursorId;
        St.PickKinds = EditorToolState().SavedPickKinds;
        UpdateCursor();
        return;
    }
    if (T == smZoomWindow) {
        const TRect V = GetViewRect();
        // The previous view is replaced only if the zoom took place, so a rejected rectangle does
        // not lose it.
        if (!IsEmptyPoint(Corner) && ZoomToRect(Corner.X, Corner.Y, R.X, R.Y)) FPrevView = V;
        G.SelMode = Byte(St.SavedSelMode == EmptyInt ? smSelect : St.SavedSelMode);
        St.ToolCursorId = EditorToolState().SavedCursorId;
        UpdateCursor();
        return;
    }
    TVectPicture* P = FPicture;
    if (!P) return;
    PendingPaste = nullptr;
    if (T == smPaste) {
        G.SetSelMode(smSelect);
        St.ToolCursorId = 5;
        SetToolCursor(5);
        // Sends the release of a paste through the branch that ends a move, even if the mouse
        // stood still.
        Moving = true;
        UpdateCursor();
    }
    TGraphObject* C = Constructed();
    if (((!P->Selection.empty() && PickedObject) || P->DragCopy) && P->EditMode != 1) {
        if (Shift.Contains(ssShift) || G.Orto) OrthoLock(DragAnchor, S);
        DragAnchor = LastMouse = S;
        // A move goes back by what the objects moved, not by the mouse's way: the drawing area's edge or
        // the coordinate range may have swallowed part of it. Whether the step stays is judged once the
        // move has ended (SettleEdit).
        const TPoint Back{-P->MoveDone.X, -P->MoveDone.Y};
        bool Moved = Back != TPoint{0, 0};
        if (PendingMove) {
            PendingMove->DX = Back.X;
            PendingMove->DY = Back.Y;
            PendingMove->AddSelection(P);
        }
        if (PendingPoint && P->DragCopy) {
            PendingPoint->DX -= P->DragCopy->X;
            PendingPoint->DY -= P->DragCopy->Y;
            Moved = Moved || PendingPoint->DX != 0 || PendingPoint->DY != 0;
        }
        if (PendingLabel) {
            PendingLabel->DX = Back.X;
            PendingLabel->DY = Back.Y;
        }
        const bool MovedAny = Moved || G.ConstructionMoved || (Moving && S != Corner);
        ForgetPending();
        TGraphObject* First = P->Selection.empty() ? nullptr : P->Selection.front();
        // Taken for a finished drag, and also for a click on a single object that is no group or
        // on a figure under construction. Other clicks go on to adjust the selection below.
        if (Moving || ((P->Selection.size() == 1 || C) && P->EditMode != 1 && !(First && First->ObjClass == okGroup))) {
            P->SetFoundObject(nullptr);
            auto* Poly = dynamic_cast<TPolyLineObject*>(C);
            if (Poly && G.ConstructionMoved) {
                // Each release fixes a vertex; the next movement adds a new floating one.
                G.VertexPending = true;
                G.LastVertexFixed = true;
                G.ConstructionMoved = false;
                StartTimer(P);
                FDelayFrom = GetMessageTime();
            } else {
                if (Moving || (!C && P->Selection.size() == 1)) {
                    ErasePreview();
                    // A click alone does not modify the drawing: it ends no move that never began.
                    P->EndMove(!MovedAny);
                    if (!MovedAny && !FCopiedByDrag) P->Modified = FModifiedAtPress;
                }
                // Any figure other than a moved polyline is complete with this release: it loses
                // its construction flag, settles its connection and becomes an ordinary selected
                // object.
                if (G.ConstructionMoved) {
                    G.ConstructionMoved = false;
                    if (!Moving) P->EndMove();
                    if (C) {
                        C->PaintMode = pmSelected;
                        C->StateFlags &= ~sfUnderConstruction;
                        C->ResolveConnection();
                        P->SelectObject(C, false);
                    }
                    G.ConstructedObject = nullptr;
                    G.Orto = EditorToolState().SavedOrto;
                } else if (P->Selection.size() == 1 && !C) {
                    P->ResolveConnections();
                }
                if (!ReadOnly()) P->UpdateSelectors();
            }
            // This path leaves PickedObject set, which FindHandleAt needs to offer a crop frame's
            // edges as handles.
            SettleEdit();
            return;
        }
        if (PickedObject && PickedObject->ObjClass != okGroup && (PickedObject->StateFlags & sfMoveStarted))
            PickedObject->EndMove();
        // A click that moved nothing narrows a larger selection to the picked object. With Shift
        // it instead takes the object out if the press found it already selected.
        if (P->Selection.size() != 1) {
            if (!Shift.Contains(ssShift)) {
                if (!PickedObject) P->DeselectAll();
                P->SelectObject(PickedObject, false);
            } else if (NothingSelected) {
                P->Deselect(PickedObject);
            }
        } else if (NothingSelected) {
            P->DeselectAll();
        }
    } else {
        // Nothing was held by the press, so this is the end of a rubber band or of a click on
        // empty space.
        S = R;
        if (T != smZoomDynamic && T != smPan) {
            const bool Link = T == smSynchro1 || T == smSynchro2;
            if (Link) P->DeselectAll();
            if (FDisplayStyle != ds_ViewOnly && !IsEmptyPoint(Corner))
                P->SelectInRect(Corner.X, Corner.Y, LastMouse.X, LastMouse.Y);
            if (P->MultiSelecting) P->EndMulSelect();
            if (Link && P->Selection.size() == 1) {
                TKindSet Kinds;
                TGraphObject* O = P->Selection.front();
                O->GetSynchroKinds(Kinds);
                if (!St.PickKinds.test(O->ObjClass) && Kinds.none()) {
                    StartSynchroTool();
                    UpdateCursor();
                }
            }
        }
    }
    Moving = false;
    PickedObject = nullptr;
    // The marks are brought up to date first, so that the search for a handle under the pointer
    // sees those of the new selection.
    if (!ReadOnly()) P->UpdateSelectors();
    SettleEdit();
    P->SetHotObject(FindHandleAt(R.X, R.Y));
    if (P->HotObject) UpdateCursor();
}

void TDrawWnd::OpenStep(TUndoItem* Item) {
    // While an edit is being recorded, the record takes the step and SettleEdit later decides
    // whether it stays; otherwise it goes straight to the undo list.
    if (FEdit.Active())
        FEdit.Open(Item);
    else
        FPicture->UndoList->Add(Item);
}

void TDrawWnd::SettleEdit() {
    if (!FEdit.Active()) return;
    // A drag that changed nothing leaves no step, the redo list and the modified flag as they were;
    // one that changed the drawing leaves exactly one step (FEdit, drawing/EditRecord.h).
    if (!FEdit.Settle() && !FCopiedByDrag && FPicture) FPicture->Modified = FModifiedAtPress;
}

// ---- Right and middle buttons, double click ----

void TDrawWnd::WMRButtonDown(TMessage& M) {
    // The menu is chosen at the press, from the object beneath it, and used when the context menu
    // message follows. Clearing it first keeps a menu from an earlier click from showing up.
    FObjectPopup = nullptr;
    FEndedByRightClick = false;
    if (Constructed()) {
        // The context menu that follows the release belongs to this click: none is shown.
        FEndedByRightClick = true;
        HideCursorMarks();
        FinishConstruction();
        const TPoint R = ClientToWorld(M.Pos());
        FMarksHidden = false;
        ToggleCursorMarks(R.X, R.Y);
        ShowPreview(R.X, R.Y);
        return;
    }
    const TPoint R = ClientToWorld(M.Pos());
    if (TGraphObject* O = FindObjectAt(R.X, R.Y)) FObjectPopup = dynamic_cast<TComponent*>(O->GetPopupMenu());
    INHERITED_MESSAGE(M);
}

void TDrawWnd::WMContextMenu(TMessage& M) {
    if (FEndedByRightClick) {
        // The right click ended a figure: its menu would take the user's next click.
        FEndedByRightClick = false;
        return;
    }
    TakeDefaultPopupMenu();
    // The window's own menu is replaced for the inherited handling alone and put back afterwards,
    // so a later click on empty space gets the right one.
    TComponent* Own = PopupMenu();
    if (FObjectPopup) SetPopupMenu(FObjectPopup);
    INHERITED_MESSAGE(M);
    SetPopupMenu(Own);
    FObjectPopup = nullptr;
}

void TDrawWnd::WMCancelMode(TMessage& M) {
    INHERITED_MESSAGE(M);
    // Just noted here: this message can arrive in the middle of DragObjects, and MouseMove ends
    // the drag once that call has returned.
    if (RubberBandActive) FMouseTaken = true;
}

void TDrawWnd::WMMButtonDown(TMessage& M) {
    INHERITED_MESSAGE(M);
    if (HandleAllocated() && ::GetFocus() != FHandle) SetFocus();
    StartPan();
    // With the capture, the moves and the release reach this window even if the pointer leaves it,
    // so the pan does not stay on.
    if (HandleAllocated()) ::SetCapture(FHandle);
}

void TDrawWnd::WMMButtonUp(TMessage& M) {
    INHERITED_MESSAGE(M);
    // Released only if it is still held here, since another window may have taken the capture
    // meanwhile.
    if (HandleAllocated() && ::GetCapture() == FHandle) ::ReleaseCapture();
    EndPan();
}

void TDrawWnd::DblClick() {
    if (!FPicture) {
        TWindow::DblClick();
        return;
    }
    HideCursorMarks();
    TGraphObject* O = nullptr;
    // The object under the press carries the mode LeftDown gave it. If none does, a selection of
    // exactly one object is clear enough; otherwise nothing is edited.
    for (TGraphObject* S : FPicture->Selection)
        if (S->PaintMode == pmFoundSelected) {
            O = S;
            break;
        }
    if (!O && FPicture->Selection.size() == 1) O = FPicture->Selection.front();
    if (O) {
        O->EditOnDblClick(this);
        O->PaintMode = pmSelected;
        O->Redraw();
        // Painted on its own the object lies over its handles: its area and theirs are painted again
        // in the layers' order, the handles last.
        TUpdateRegion R;
        O->AddToRegion(&R);
        for (Integer I = 0; I < FPicture->SelectionLayer->Objects->Count(); ++I)
            FPicture->SelectionLayer->Objects->Obj(I)->AddToRegion(&R);
        R.Invalidate(FPicture, false);
    }
    // The press belonging to the double click must not pick or drag; LeftDown uses up this flag.
    IgnoreNextPress = true;
    Update();
}
