// The editing commands of the drawing: selecting, moving, deleting, cut, copy, paste and mirrored copies
// through the drawing clipboard, grouping, moving to another layer, the enable tests, the commands handed
// to the events and the whole-drawing transforms.
#include "components/GeneratedLookUps.h"
#include "drawing/GraphClipBoard.h"
#include "drawing/GraphObject.h"
#include "drawing/GroupObject.h"
#include "drawing/PolyObjects.h"
#include "drawing/Seams.h"
#include "drawing/Undo.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "objects/tools/Messages.h"
#include "objects/windows/Progress.h"
#include "platform/forms/WaitCursor.h"
#include "platform/windows/WinApi.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
template <class T> void Remove(std::vector<T*>& V, T* Item) {
    if (!V.empty()) V.erase(std::remove(V.begin(), V.end(), Item), V.end());
}

bool Contains(const std::vector<TGraphObject*>& V, TGraphObject* O) { return std::find(V.begin(), V.end(), O) != V.end(); }

TGraphObject* TopOwner(TGraphObject* O) {
    while (O->OwnerGroup) O = O->OwnerGroup;
    return O;
}

Integer StartInvalidateNo() {
    TGlobalDrawConfig* C = GlobalDrawConfig();
    return C ? C->StartInvalidateNo : 100;
}

Byte SelMode() {
    TGlobalDrawConfig* C = GlobalDrawConfig();
    return C ? C->SelMode : 112;
}

bool FrozenLayer(TGraphObject* O) { return O->Layer && O->Layer->Frozen(); }

// Fetches the first lines of Objs[I + 8] ahead (a pass over 10^5 objects no longer finds them in the
// cache; a removal reads an object's first lines and its dependents list further in).
void FetchAhead(const std::vector<TGraphObject*>& Objs, size_t I) {
    if (I + 8 >= Objs.size()) return;
    FetchObjectAhead(Objs[I + 8]);
}

// Adds the object's area; a picture object's area widened by 9 units. True for a picture object (its
// bitmap makes any change a batch).
bool AddArea(TUpdateRegion& R, TGraphObject* O) {
    if (O->ObjClass == 65) {
        AddBoundsInflated(O, &R);
        return true;
    }
    O->AddToRegion(&R);
    return false;
}

// The hourglass and the progress panel of a long operation, taken down also when an exception passes.
class TLongOperation {
public:
    TLongOperation(bool Show, Integer MsgId) : FOn(Show && ApplProgress) {
        if (!FOn) return;
        FWait = std::make_unique<TWaitCursor>();
        ApplProgress->StartRes(MsgId);
    }
    ~TLongOperation() {
        if (!FOn) return;
        ApplProgress->SetPercent(100);
        ApplProgress->Finish();
    }
    void Percent(Integer P) {
        if (FOn) ApplProgress->SetPercent(P);
    }
    bool On() const { return FOn; }

private:
    bool FOn;
    std::unique_ptr<TWaitCursor> FWait;
};
}  // namespace

// ---- Selection ----

TGraphObject* TVectPicture::AddToSelection(TGraphObject* Obj) {
    if (!Obj) return nullptr;
    Obj = TopOwner(Obj);
    Obj->MarkSelected();
    return Obj;
}

TGraphObject* TVectPicture::SelectObject(TGraphObject* Obj, bool Toggle) {
    if (!Obj) return nullptr;
    TFlagScope Sel(DrawState().Selecting, true);
    Obj = TopOwner(Obj);
    const bool Group = Obj->ObjClass == okGroup;
    if (Selection.contains(Obj)) {
        if (!Toggle) return Obj;
        if (Group) BeginMulSelect();
        Obj->UnselectRedraw();
        RemoveFromSelectionWithMembers(Obj);
        if (!Selection.empty())
            Selection.front()->Select();
        else
            ClearHandles();
        if (Group) EndMulSelect();
        Obj->Redraw();
        return nullptr;
    }
    if (Group) {
        BeginMulSelect();
    } else if (Selection.size() == 1 && dynamic_cast<TPolyBezierObject*>(Selection.front())) {
        // A curve's handles lie outside its outline: its area is repainted at once.
        TUpdateRegion R;
        Selection.front()->AddToRegion(&R);
        R.Invalidate(this, true);
    }
    Obj->Select();
    if (Group) EndMulSelect();
    Obj->Redraw();
    return Obj;
}

void TVectPicture::Deselect(TGraphObject* Obj) {
    if (!Obj) return;
    Obj = TopOwner(Obj);
    Obj->UnselectRedraw();
    RemoveFromSelectionWithMembers(Obj);
}

void TVectPicture::DeselectAll(TGraphObject* Keep) {
    ClearHandles();
    TFlagScope Sel(DrawState().Selecting, true);
    const bool Kept = Keep && Selection.contains(Keep);
    if (Kept) RemoveFromSelection(Keep);
    const std::vector<TGraphObject*> Was = Selection.take();
    if (!Was.empty()) {
        const bool Many = Was.size() > 1;
        if (Many) BeginMulSelect();
        TUpdateRegion R;
        for (TGraphObject* O : Was) {
            O->Unselect();
            O->AddToRegion(&R);
            O->PaintMode = pmNormal;
        }
        if (!Windows.empty()) R.Invalidate(this, false);
        if (Many) EndMulSelect();
    }
    if (Kept) Selection.push_back(Keep);
}

void TVectPicture::SelectInRect(Integer X1, Integer Y1, Integer X2, Integer Y2) {
    if (X1 == X2 && Y1 == Y2) return;
    if (X1 > X2) std::swap(X1, X2);
    if (Y1 > Y2) std::swap(Y1, Y2);
    TDrawState& St = DrawState();
    TUpdateRegion R(X1, Y1, X2, Y2);
    TFlagScope Outline(St.OutlineOnlySelection, true);
    TGlobalDrawConfig* C = GlobalDrawConfig();
    const bool Inside = C && C->SelInWindow && !(GetKeyState(VK_CONTROL) & 0x8000);
    const Byte Mode = SelMode();
    const bool Link = Mode == 118 || Mode == 119;
    auto Passes = [&](TGraphObject* O) {
        return Inside ? O->InsideRect(X1, Y1, X2, Y2) : O->TouchesRect(X1, Y1, X2, Y2);
    };
    std::unique_ptr<TLongOperation> Progress;
    try {
        std::vector<TLayer*> Scan = Layers;
        Scan.push_back(GroupLayer);
        const Integer UserCount = Integer(Layers.size());
        Integer Counter = 0;
        bool LinkDone = false;
        for (size_t I = 0; I < Scan.size(); ++I) {
            TLayer* L = Scan[I];
            const bool IsGroups = L == GroupLayer;
            if (L->Visible() && !(Link && LinkDone && !IsGroups)) {
                for (Integer J = 0; J < L->Objects->Count(); ++J) {
                    TGraphObject* O = L->Objects->Obj(J);
                    if (O->OwnerGroup) continue;
                    if (Link && !St.PickKinds.test(O->ObjClass)) continue;
                    if (Inside && O->ObjClass == okGroup) ++Counter;
                    if (!Passes(O)) continue;
                    AddToSelection(O);
                    O->AddToRegion(&R);
                    if (Counter == 1 && OnBeginMulSelect) OnBeginMulSelect(this);
                    ++Counter;
                    if (!Progress && Selection.size() >= 100) Progress = std::make_unique<TLongOperation>(true, 10354);
                    if (Link) {
                        LinkDone = true;
                        break;
                    }
                }
            }
            if (!IsGroups && Progress && UserCount > 0)
                Progress->Percent(Integer(std::nearbyint(double(I + 1) / UserCount * 95)));
        }
    } catch (const Exception&) {
        ShowError(20112);
    }
    R.Invalidate(this, false);
}

void TVectPicture::RemoveFromSelection(TGraphObject* Obj) { Selection.erase(Obj); }

void TVectPicture::RemoveFromSelectionWithMembers(TGraphObject* Obj) {
    RemoveFromSelection(Obj);
    // A group's selection put its members there too.
    if (Obj->ObjClass == okGroup)
        for (Integer I = 0; I < Obj->Dependents->Count(); ++I)
            if (Obj->DependentAt(I)->OwnerGroup == Obj) RemoveFromSelectionWithMembers(Obj->DependentAt(I));
}

void TVectPicture::RemoveFromMoving(TGraphObject* Obj) { MovingObjects.erase(Obj); }

// ---- Moving ----

bool TVectPicture::IsBatch() const {
    TGlobalDrawConfig* C = GlobalDrawConfig();
    const bool Constructing = C && C->ConstructedObject;
    return !Constructing && Integer(Selection.size()) >= StartInvalidateNo();
}

void TVectPicture::BeginMove() {
    MoveBegun = true;
    HotObject = nullptr;
    SelectionLayer->UnlinkAll();
    if (SelMode() == 117 && CopySelection()) {
        TGraphClipBoard* Clip = GraphClipBoard();
        PasteAt(Clip->Bounds.Left, Clip->Bounds.Bottom);
        ClearHandles();
    }
    BeginMulSelect();
    TGlobalDrawConfig* C = GlobalDrawConfig();
    TGraphObject* Constructed = C ? C->ConstructedObject : nullptr;
    bool Batch = IsBatch();
    TUpdateRegion R;
    std::vector<TGraphObject*> Moving;
    if (Constructed)
        Moving.push_back(Constructed);
    else
        for (TGraphObject* O : Selection)
            if (!FrozenLayer(O)) Moving.push_back(O);
    for (TGraphObject* O : Moving) {
        O->SetMoving();
        if (AddArea(R, O)) Batch = true;
    }
    // Every moving object's host (none too): the move's undo step gives back the ones the move changes.
    MoveHosts.clear();
    MoveHosts.reserve(MovingObjects.size());
    for (TGraphObject* O : MovingObjects) MoveHosts.emplace_back(O, O->Host);
    for (TGraphObject* O : Moving) O->BeginMove();
    if (!Batch)
        for (TGraphObject* O : MovingObjects) {
            const Byte Was = O->PaintMode;
            O->PaintMode = pmErased;
            O->Redraw();
            O->PaintMode = Was;
        }
    if (!Constructed) {
        if (Batch) {
            TFlagScope Sup(DrawState().PaintingSuppressed, false);
            R.Invalidate(this, true);
        } else {
            R.Invalidate(this, true);
        }
    }
    if (!R.IsEmpty()) {
        const Integer D = (C && C->ConnSupport) ? C->DefaultAutoConnectDist : 0;
        MovingBox = TRect{R.Left + D, R.Top + D, R.Right - D, R.Bottom - D};
    }
    MoveRest = TPoint{0, 0};
    MoveDone = TPoint{0, 0};
    MoveClamped = false;
    // Everything that moves (also what the selection drags along), by its own area and its place.
    TUpdateRegion Reach;
    {
        TFlagScope OwnAreas(DrawState().IncludeDependentsInRegion, false);
        for (TGraphObject* O : MovingObjects) {
            Reach.AddPoint(O->X, O->Y);
            O->AddToRegion(&Reach);
        }
    }
    MoveReach = Reach.IsEmpty() ? TRect{0, 0, -1, -1} : TRect{Reach.Left, Reach.Top, Reach.Right, Reach.Bottom};
}

// A step of Box by (DX, DY) by the move's rule: the box stops 5 inside the drawing area, and no
// coordinate of Reach goes past the records' range; what is cut off is added to Owed.
void TVectPicture::ClampStep(const TRect& Box, const TRect& Reach, TPoint& Owed, Integer& DX, Integer& DY) const {
    const Integer Off = DrawState().WorldOffset;
    // The far edge of the area is Limit - 16000 (for the usual 32000 the same as half the limit).
    auto Axis = [Off](Integer Lo, Integer Hi, Integer Limit, Integer& Rest, Integer& D) {
        const Integer L = Limit - Off;
        if (Lo + D < -Off + 5) {
            Rest += Lo + Off + D;
            D = 5 - Off - Lo;
        } else if (Hi + D > L - 5) {
            Rest += Hi + D - L;
            D = L - Hi - 5;
        }
    };
    Axis(Box.Left, Box.Right, FXLimit, Owed.X, DX);
    Axis(Box.Top, Box.Bottom, FYLimit, Owed.Y, DY);
    // The area's edge may throw a selection wider than the area far out (it stops the side it crosses
    // 5 inside and lets the other side go): no step takes a coordinate past the records' range, or
    // further out than it already lies, so that the drawing reads back as it is written (reading limits
    // every coordinate) and every sum stays within 32 bits. What this swallows is owed like the rest.
    auto Range = [](Integer Lo, Integer Hi, Integer& Rest, Integer& D) {
        if (Hi < Lo) return;
        const Integer Least = std::min(0, -MaxRecordCoord - Lo), Most = std::max(0, MaxRecordCoord - Hi);
        const Integer Was = D;
        D = std::clamp(D, Least, Most);
        Rest += Was - D;
    };
    Range(Reach.Left, Reach.Right, Owed.X, DX);
    Range(Reach.Top, Reach.Bottom, Owed.Y, DY);
}

void TVectPicture::ClampMoveDelta(Integer& DX, Integer& DY) {
    auto PayBack = [](Integer& Rest, Integer& Step) {
        if (Rest < 0 && Step > 0) {
            Rest += Step;
            if (Rest <= 0) {
                Step = 0;
            } else {
                Step = Rest;
                Rest = 0;
            }
        } else if (Rest > 0 && Step < 0) {
            Rest += Step;
            if (Rest >= 0) {
                Step = 0;
            } else {
                Step = Rest;
                Rest = 0;
            }
        }
    };
    PayBack(MoveRest.X, DX);
    PayBack(MoveRest.Y, DY);
    if (DragCopy) MovingBox = TRect{DragCopy->X, DragCopy->Y, DragCopy->X, DragCopy->Y};
    ClampStep(MovingBox, DragCopy ? MovingBox : MoveReach, MoveRest, DX, DY);
    MovingBox.Left += DX;
    MovingBox.Right += DX;
    MovingBox.Top += DY;
    MovingBox.Bottom += DY;
    if (!DragCopy && MoveReach.Right >= MoveReach.Left) {
        MoveReach.Left += DX;
        MoveReach.Right += DX;
        MoveReach.Top += DY;
        MoveReach.Bottom += DY;
    }
    MoveDone.X += DX;
    MoveDone.Y += DY;
    MoveClamped = true;
}

void TVectPicture::ClampHandleStep(TPoint At, Integer& DX, Integer& DY) const {
    const TRect Point{At.X, At.Y, At.X, At.Y};
    TPoint Rest{0, 0};
    ClampStep(Point, Point, Rest, DX, DY);
}

void TVectPicture::EndMove(bool OnlyStarted) {
    ClearHandles();
    TDrawState& St = DrawState();
    TGlobalDrawConfig* C = GlobalDrawConfig();
    TGraphObject* Constructed = C ? C->ConstructedObject : nullptr;
    // The move's undo step (the last one, unless an earlier move's: a move, a handle or a label drag)
    // takes what moved and the hosts the objects had. What moved is taken before an object deletes
    // itself at its end (a line dragged to zero length: its deletion joins the step).
    TUndoItem* Step = UndoList ? UndoList->Last() : nullptr;
    auto* StepHosts = dynamic_cast<TMoveHosts*>(Step);
    if (!StepHosts || StepHosts->HostsTaken) Step = nullptr;
    // (An object freed at its end of move is then forgotten by the step, as by every step.)
    if (auto* M = dynamic_cast<TUndoMove*>(Step)) M->Moved.assign(MovingObjects.begin(), MovingObjects.end());
    // A move that came to nothing (the area's edge or the coordinate range swallowed all of it) changes
    // nothing, and the window records no step for it: what let go of its host when the move started (a
    // mark or a label moved without it) takes it back before its end of move.
    // So does one that never began: the window's drag of a selection the picture would not move ends it
    // all the same, and the objects' ends (a collapsed shape fixed, a line gone at zero length, a label
    // looking for a host) would change what nothing moved, recorded by no step of the drag's own.
    const bool NeverBegun = !MoveBegun && !Constructed && !DragCopy;
    MoveBegun = false;
    if (NeverBegun) OnlyStarted = true;
    const bool CameToNothing = NeverBegun || (MoveClamped && !Constructed && !DragCopy && MoveDone == TPoint{0, 0});
    if (CameToNothing)
        for (const auto& [O, H] : MoveHosts)
            if (H && !O->Host) O->LinkHost(H);
    TUpdateRegion R;
    {
        TFlagScope Sup(St.PaintingSuppressed, true);
        TFlagScope Nothing(EndingMoveOfNothing, CameToNothing);
        std::vector<TGraphObject*> Moved;
        if (Constructed)
            Moved.push_back(Constructed);
        else
            // A selected object on a frozen layer moves only with its group (as a member) and then ends
            // its move too: ended by nothing, what hangs on it would stay moving, and the move's undo,
            // which starts only what is not yet moving, would leave it where the move put it.
            for (TGraphObject* O : Selection)
                if ((!FrozenLayer(O) || (O->StateFlags & sfMoveStarted)) && (!OnlyStarted || (O->StateFlags & sfMoveStarted))) Moved.push_back(O);
        for (auto It = Moved.begin(); It != Moved.end();) {
            TGraphObject* O = *It;
            // One that went with an object deleted at its end (what hung on a line gone at zero
            // length) has left the drawing and the selection: the deletion's step holds it as it was.
            if (!Constructed && !Selection.contains(O)) {
                It = Moved.erase(It);
                continue;
            }
            O->AddToRegion(&R);
            // An object may delete itself at the end of its move (a line dragged to zero length).
            St.LastDeletedObject = nullptr;
            O->EndMove();
            It = St.LastDeletedObject == O ? Moved.erase(It) : It + 1;
        }
        for (TGraphObject* O : Moved) O->PaintMode = pmSelected;
    }
    {
        TFlagScope Sup(St.PaintingSuppressed, IsBatch());
        ResolveConnections();
    }
    // With the hosts as the move left them (a step recorded meanwhile may have dropped the oldest).
    // The step may stand in a compound now (an object deleted at its end of move joins the move's step).
    if (Step)
        for (Integer I = UndoList->Count(); I-- > 0;) {
            auto* Item = static_cast<TUndoItem*>(UndoList->At(I));
            auto* C = dynamic_cast<TUndoSubItems*>(Item);
            if (Item == Step || (C && std::find(C->SubItems.begin(), C->SubItems.end(), Step) != C->SubItems.end())) {
                StepHosts->TakeHosts(MoveHosts);
                break;
            }
        }
    MoveHosts.clear();
    EndMulSelect();
    if (!Constructed && Selection.size() == 1) {
        TFlagScope Sup(St.PaintingSuppressed, true);
        Selection.front()->Select();
    }
    R.Invalidate(this, true);
    MovingObjects.clear();
    MoveDone = TPoint{0, 0};
    MoveClamped = false;
    if (!CameToNothing) Modified = true;
}

void TVectPicture::QueueConnection(TGraphObject* Obj) {
    if (ResultPicture || !Obj || Contains(PendingConnections, Obj)) return;
    auto It = std::upper_bound(PendingConnections.begin(), PendingConnections.end(), Obj,
                               [](TGraphObject* A, TGraphObject* B) { return A->ObjClass < B->ObjClass; });
    PendingConnections.insert(It, Obj);
}

void TVectPicture::UnqueueConnection(TGraphObject* Obj) { Remove(PendingConnections, Obj); }

void TVectPicture::ResolveConnections() {
    if (ResultPicture) {
        PendingConnections.clear();
        return;
    }
    const size_t Start = PendingConnections.size();
    TLongOperation Progress(Start > 10, 10352);
    struct TEmpty {
        std::vector<TGraphObject*>& L;
        ~TEmpty() { L.clear(); }
    } Empty{PendingConnections};
    Integer Shown = 0;
    size_t Done = 0;
    // An object that does not resolve stays queued once: the walk goes through the list once.
    size_t I = 0;
    while (I < PendingConnections.size()) {
        TGraphObject* O = PendingConnections[I];
        if (O->ResolveConnection()) {
            auto It = std::find(PendingConnections.begin(), PendingConnections.end(), O);
            if (It != PendingConnections.end()) PendingConnections.erase(It);
        } else {
            ++I;
        }
        ++Done;
        const Integer P = Start ? Integer(std::nearbyint(double(Done) / Start * 100)) : 100;
        if (P > Shown) {
            Shown = P;
            Progress.Percent(P);
        }
    }
}

// ---- Deleting ----

void TVectPicture::DeleteObject(TGraphObject* Obj, bool AddToPrevious, bool ClearSelectionHandles, bool RecordUndo) {
    if (!Obj || ReadOnly || EditMode == 1 || FrozenLayer(Obj)) return;
    TDrawState& St = DrawState();
    bool Made = false;
    if (RecordUndo && CanAddUndo() && !St.CurrentUndoDelete) {
        TUndoDelete* D = NewUndoDelete(1);
        if (AddToPrevious)
            UndoList->AddSubItem(D);
        else
            UndoList->Add(D);
        St.CurrentUndoDelete = D;
        Made = true;
    }
    if (Obj->PaintMode == pmSelected || Obj->PaintMode == pmFoundSelected) SetHotObject(nullptr);
    if (FoundObject == Obj) FoundObject = nullptr;
    if (CurrentObject == Obj) CurrentObject = nullptr;
    for (IDrawWindow* W : Windows) W->ForgetObject(Obj);
    if (TGlobalDrawConfig* C = GlobalDrawConfig())
        if (C->ConstructedObject == Obj) C->ConstructedObject = nullptr;
    if (ClearSelectionHandles) ClearHandles();
    TUpdateRegion R;
    SelectionLayer->UnlinkAll();
    Obj->AddToRegion(&R);
    Remove(PendingConnections, Obj);
    RemoveFromSelection(Obj);
    RemoveFromMoving(Obj);
    if (RecordUndo && St.CurrentUndoDelete) {
        St.CurrentUndoDelete->AddObject(Obj);
    } else {
        // Freed for good: its group must not keep it.
        Obj->SetOwnerGroup(nullptr);
        ForgetObject(Obj);
        Obj->Unlink();
        FreeObject(Obj);
    }
    St.LastDeletedObject = Obj;
    {
        TFlagScope Sup(St.PaintingSuppressed, false);
        R.Invalidate(this, true);
    }
    if (Made) St.CurrentUndoDelete = nullptr;
    Modified = true;
}

void TVectPicture::DeleteSelection() {
    if (!CanDelete()) return;
    TDrawState& St = DrawState();
    bool Made = false;
    if (!St.CurrentUndoDelete && CanAddUndo()) {
        TUndoDelete* D = NewUndoDelete(Integer(Selection.size()));
        UndoList->Add(D);
        St.CurrentUndoDelete = D;
        Made = true;
    }
    TGlobalDrawConfig* C = GlobalDrawConfig();
    if (C && C->SelMode == 119) C->SetSelMode(118);
    SetHotObject(nullptr);
    for (IDrawWindow* W : Windows) W->HideCursorMarks();
    ClearHandles();
    FoundObject = CurrentObject = nullptr;
    const size_t N = Selection.size();
    {
        if (N > 1) BeginMulSelect();
        TLongOperation Progress(N > 100, 10353);
        TUpdateRegion Region;
        TUpdateRegion* Saved = St.PendingUpdateRegion;
        St.PendingUpdateRegion = &Region;
        bool Batch = Integer(N) >= StartInvalidateNo();
        struct TFinish {
            TVectPicture* P;
            TDrawState& St;
            TUpdateRegion* Saved;
            TUpdateRegion& Region;
            bool& Batch;
            size_t N;
            bool SavedSup;
            ~TFinish() {
                P->DeselectAll(nullptr);
                P->Selection.clear();
                if (N > 1) P->EndMulSelect();
                St.PaintingSuppressed = SavedSup;
                Region.Invalidate(P, true);
                St.PendingUpdateRegion = Saved;
            }
        } Finish{this, St, Saved, Region, Batch, N, St.PaintingSuppressed};
        std::vector<TGraphObject*> Sel = Selection;
        // Freed for good (no undo step takes them): the connectors and undo steps let go of them all in
        // one walk before they go.
        const bool ForGood = !St.CurrentUndoDelete;
        std::vector<TGraphObject*> Freed;
        if (ForGood) Freed.reserve(Sel.size());
        for (size_t I = 0; I < Sel.size(); ++I) {
            FetchAhead(Sel, I);
            TGraphObject* O = Sel[I];
            if (!FrozenLayer(O) && AddArea(Region, O)) Batch = true;
            if (ForGood && O->CanDelete()) Freed.push_back(O);
        }
        TFlagScope ByObject(ErasingObjectByObject, !Batch);
        if (!Batch)
            for (TGraphObject* O : Sel) {
                if (FrozenLayer(O)) continue;
                const Byte Was = O->PaintMode;
                O->MarkErased();
                O->RedrawAll();
                O->SetPaintMode(Was);
            }
        St.PaintingSuppressed = true;
        // Every selected object freed for good: the selection lets go of them at once (one by one its
        // table was read and written at random, 10^5 times).
        const bool AllGo = ForGood && Freed.size() == Sel.size();
        if (AllGo) Selection.clear();
        if (ForGood) ForgetJoinsAndSteps(Freed);
        // The layers close their lists up once, after the last object has left.
        TLayerRemovalBatch Removal;
        Removal.Reserve(Sel.size(), ForGood);
        size_t Done = 0;
        for (TGraphObject* O : Sel) {
            if (!AllGo && Done + 8 < Sel.size()) Selection.prefetch(Sel[Done + 8]);
            FetchAhead(Sel, Done);
            ++Done;
            if (!O->CanDelete()) continue;
            if (!AllGo) RemoveFromSelection(O);
            Remove(PendingConnections, O);
            RemoveFromMoving(O);
            if (St.CurrentUndoDelete) {
                St.CurrentUndoDelete->AddObject(O);
            } else {
                ForgetObject(O, false);
                O->Unlink();
                Removal.FreeLater(O);
            }
            St.LastDeletedObject = O;
            Progress.Percent(Integer(std::nearbyint(double(Done) / double(N) * 100)));
        }
        Removal.Flush();
    }
    if (Made) St.CurrentUndoDelete = nullptr;
    Modified = true;
}

bool TVectPicture::CutSelection() {
    if (!CanDelete()) return false;
    CopySelection();
    DeleteSelection();
    Modified = true;
    return true;
}

bool TVectPicture::CopySelection() {
    if (!CanCopy()) return false;
    SetGraphClipBoard(nullptr);
    auto Clip = std::make_unique<TGraphClipBoard>();
    Clip->CopyFrom(this);
    // Copying nothing (no copy has an area) copies nothing.
    if (Clip->RawBounds.IsEmpty()) return false;
    SetGraphClipBoard(Clip.release());
    return true;
}

void TVectPicture::PasteAt(Integer X, Integer Y) {
    TGraphClipBoard* Clip = GraphClipBoard();
    // Nothing to paste: empty bounds have no width to place.
    if (!Clip || Clip->Bounds.IsEmpty()) return;
    DeselectAll(nullptr);
    BeginMulSelect();
    struct TEnd {
        TVectPicture* P;
        ~TEnd() { P->EndMulSelect(); }
    } End{this};
    const Integer W = Clip->Bounds.Right - Clip->Bounds.Left;
    const Integer H = Clip->Bounds.Bottom - Clip->Bounds.Top;
    const Integer Off = DrawState().WorldOffset;
    if (X + W >= FXLimit - Off) X = FXLimit - Off - W - 1;
    if (Y - H <= -Off) Y = H - Off + 1;
    Clip->PasteDX = X - Clip->Bounds.Left;
    Clip->PasteDY = Y - Clip->Bounds.Bottom;
    // The copies stay within the records' range, or no further out than their originals: a box wider
    // than the area, its far edge kept inside, would reach past the range on the other side (and a
    // drawing must read back as it is written; reading limits every coordinate).
    const TRect Reach = Clip->Reach();
    if (Reach.Right >= Reach.Left) {
        Clip->PasteDX = std::clamp(Clip->PasteDX, std::min(0, -MaxRecordCoord - Reach.Left), std::max(0, MaxRecordCoord - Reach.Right));
        Clip->PasteDY = std::clamp(Clip->PasteDY, std::min(0, -MaxRecordCoord - Reach.Top), std::max(0, MaxRecordCoord - Reach.Bottom));
    }
    const bool WasModified = Modified;
    Clip->PasteTo(this, false);
    if (DrawState().LayersAddedByClone && OnAddedLayersDuringPaste) OnAddedLayersDuringPaste(this);
    // Every copy refused (a frozen layer) or come to nothing (freed as it was made): nothing changed.
    Modified = Clip->Pasted > 0 || DrawState().LayersAddedByClone ? true : WasModified;
}

void TVectPicture::MirrorCopy(int Edge, Integer Grid) {
    if (!CanMirror()) return;
    if (!CopySelection()) return;
    TGraphClipBoard* Clip = GraphClipBoard();
    bool Done = false;
    const Integer OY = ZeroPosY == EmptyInt ? 0 : ZeroPosY;
    switch (Edge) {
    case 0: Done = Clip->MirrorLeft(ZeroPosX, Grid); break;
    case 1: Done = Clip->MirrorRight(ZeroPosX, Grid); break;
    case 2: Done = Clip->MirrorTop(OY, Grid); break;
    default: Done = Clip->MirrorBottom(OY, Grid); break;
    }
    if (!Done) return;
    PasteAt(Clip->Bounds.Left, Clip->Bounds.Bottom);
    if (Clip->Pasted == 0) return;
    if (!Windows.empty())
        if (IDrawWindow* W = FindOtherDrawWnd(Windows, nullptr))
            W->ScrollIntoView(TRect{Clip->Bounds.Left + Clip->PasteDX, Clip->Bounds.Top + Clip->PasteDY,
                                    Clip->Bounds.Right + Clip->PasteDX, Clip->Bounds.Bottom + Clip->PasteDY});
    BeginMove();
    EndMove();
}

void TVectPicture::MirrorLeft(Integer Grid) { MirrorCopy(0, Grid); }
void TVectPicture::MirrorRight(Integer Grid) { MirrorCopy(1, Grid); }
void TVectPicture::MirrorTop(Integer Grid) { MirrorCopy(2, Grid); }
void TVectPicture::MirrorBottom(Integer Grid) { MirrorCopy(3, Grid); }

// ---- Groups and layers ----

void TVectPicture::GroupSelection() {
    if (!CanGroup() || !MakeGroupFromSelection) return;
    TGraphObject* G = MakeGroupFromSelection(this);
    if (!G) return;
    // The step knows the lists' capacities before the new group joins "G".
    std::unique_ptr<TUndoGroup> Step(CanAddUndo() ? new TUndoGroup(G) : nullptr);
    if (Step) Step->KeepState(this);
    if (!G->Layer) GroupLayer->AddObject(G);
    DeselectAll(nullptr);
    G->PaintMode = pmNormal;
    G->MarkSelected();
    G->PaintMode = pmSelected;
    G->Redraw();
    if (Step) UndoList->Add(Step.release());
    Modified = true;
}

void TVectPicture::UnGroupSelection() {
    if (!CanUnGroup()) return;
    const bool Recorded = CanAddUndo();
    if (Recorded) UndoList->Add(new TUndoUnGroup(this));
    // The groups to dissolve are the selected top-level ones before any is dissolved: a group inside
    // one becomes top-level on the way and stays.
    std::vector<TGraphObject*> Dissolved;
    for (TGraphObject* G : Selection)
        if (G->ObjClass == okGroup && !G->OwnerGroup) Dissolved.push_back(G);
    // "G" closes its list up once for all the dissolved groups.
    std::optional<TLayerRemovalBatch> Removal(std::in_place);
    for (TGraphObject* G : Dissolved) {
        // The members stay in the group's list: the group goes into the undo step whole.
        for (Integer I = 0; I < G->Dependents->Count(); ++I) {
            TGraphObject* M = G->DependentAt(I);
            if (M->OwnerGroup != G) continue;
            M->OwnerGroup = nullptr;
            M->PaintMode = pmSelected;
            M->MarkSelected();
            M->Redraw();
        }
        G->StateFlags &= ~sfSelected;
        G->PaintMode = pmNormal;
        RemoveFromSelection(G);
        if (G->Layer) G->Layer->RemoveIfDeletable(G);
        if (CurrentObject == G) CurrentObject = nullptr;
        // Off the drawing like a deleted object: a window must not keep it as picked (the step that
        // holds it frees it when it is dropped).
        if (HotObject == G) HotObject = nullptr;
        if (FoundObject == G) FoundObject = nullptr;
        for (IDrawWindow* W : Windows) W->ForgetObject(G);
    }
    Removal.reset();
    // An ungroup step (recorded now, or the opposite of the step being replayed) keeps the dissolved
    // groups; without one nothing ever brings them back.
    const bool Replayed = UndoList && RedoList && (UndoList->Executing || RedoList->Executing);
    if (!Recorded && !Replayed)
        for (TGraphObject* G : Dissolved)
            if (!G->Layer) {
                ForgetObject(G);
                G->Unlink();
                FreeObject(G);
            }
    Modified = true;
}

void TVectPicture::MoveSelectionToCurLayer() {
    if (!CanChangeLayer()) return;
    {
        TFlagScope U(Updating, true);
        TLayer* Target = PickLayer(ActiveLayer ? ActiveLayer->GetName() : String());
        if (Target && (SystemEdit || Target->CanRemove() || Target->Id == 0)) {
            // One the target refuses (a second zero mark) stays where it is: taken out first, it would be
            // on no layer, lost to the drawing and never freed.
            std::vector<TGraphObject*> Moving;
            for (TGraphObject* O : Selection)
                if (O->CanChangeLayer() && O->Layer != Target && O->CanAddToLayer(Target)) Moving.push_back(O);
            // A change of the drawing like any other: one step, which puts each back on its layer and
            // in its place there.
            if (!Moving.empty() && CanAddUndo()) {
                auto* Step = new TUndoChangeLayer();
                Step->Take(Moving);
                UndoList->Add(Step);
            }
            // The layers left close their lists up once; the target takes the objects in selection order.
            TLayerRemovalBatch Removal;
            for (TGraphObject* O : Moving) {
                if (O->Layer) O->Layer->TakeOut(O);
                O->Layer = nullptr;
                Target->AddObject(O);
            }
        }
        Modified = true;
    }
    RepaintWindows();
}

// ---- Enable tests ----

bool TVectPicture::CanUndo() const { return !ReadOnly && UndoList && UndoList->Count() > 0; }
bool TVectPicture::CanRedo() const { return !ReadOnly && RedoList && RedoList->Count() > 0; }

bool TVectPicture::CanCopy() const {
    if (EditMode == 2) return false;
    for (TGraphObject* O : Selection)
        if (O->CanCopy()) return true;
    return false;
}

bool TVectPicture::CanPaste() const {
    if (EditMode == 1 || EditMode == 2) return false;
    TGraphClipBoard* Clip = GraphClipBoard();
    return Clip && !Clip->IsEmpty();
}

bool TVectPicture::CanDelete() const {
    if (EditMode == 1 || EditMode == 2) return false;
    for (TGraphObject* O : Selection)
        if (!O->OwnerGroup && O->CanDelete()) return true;
    return false;
}

bool TVectPicture::CanMove() const {
    if (EditMode == 1) return false;
    for (TGraphObject* O : Selection)
        if (!O->OwnerGroup && O->CanMove()) return true;
    return false;
}

bool TVectPicture::CanChangeLayer() const {
    if (ReadOnly) return false;
    for (TGraphObject* O : Selection)
        if (O->CanChangeLayer()) return true;
    return false;
}

bool TVectPicture::CanGroup() const {
    if (ReadOnly || !GroupLayer) return false;
    Integer N = 0;
    for (TGraphObject* O : Selection)
        if (!O->OwnerGroup) ++N;
    return N >= 2;
}

// A selected group that may be copied: the selection holds top-level objects only, so a group is what
// ungrouping dissolves.
bool TVectPicture::CanUnGroup() const {
    if (ReadOnly || !GroupLayer) return false;
    for (TGraphObject* O : Selection)
        if (O->ObjClass == okGroup && O->CanCopy()) return true;
    return false;
}

bool TVectPicture::CanAddNext() const { return PictureType == 0 && CanMirror() && OnNextTop != nullptr; }

// ---- Commands handed to the events ----

TLayer* TVectPicture::EditLayers(const String& LayerName, Integer Mode) {
    TLayer* Result = nullptr;
    bool UseDefault = true;
    struct TEnd {
        TVectPicture* P;
        ~TEnd() {
            if (P->OnEditLayersEnd) P->OnEditLayersEnd(P);
        }
    } End{this};
    if (OnEditLayers) OnEditLayers(this, LayerName, Mode, UseDefault, Result);
    // Then the plot job the drawing is in, then the editor's layer dialog.
    if (UseDefault && PlotData) Result = PlotServices().JobEditLayers(PlotData, this, Mode, UseDefault);
    if (UseDefault) Result = EditorServices().EditPictureLayers(this, LayerName, Mode, UseDefault);
    // Without an editor a pick by name finds the layer itself.
    if (UseDefault && Mode == 1) Result = FindLayer(LayerName);
    return Result;
}

void TVectPicture::EditLabels(TGraphObject* LabelObject) {
    bool UseDefault = true;
    if (OnEditLabels) OnEditLabels(this, LabelObject, UseDefault);
    if (UseDefault && PlotData) PlotServices().JobHandler(PlotData, this, IPlotServices::jcEditLabels, UseDefault);
    RepaintWindows();
}

void TVectPicture::PlotFormat() {
    bool UseDefault = true;
    if (OnPlotFormat) OnPlotFormat(this, UseDefault);
    if (UseDefault && PlotData) PlotServices().JobHandler(PlotData, this, IPlotServices::jcPlotFormat, UseDefault);
    if (UseDefault && PlotData) PlotServices().JobFormat(PlotData);
}

void TVectPicture::Plot() {
    IPlotServices& Services = PlotServices();
    Services.PreparePrinters();
    if (NoPrinterInstalled) {
        ShowError(10336);
        return;
    }
    bool UseDefault = true;
    if (OnPlot) OnPlot(this, UseDefault);
    if (UseDefault && PlotData) Services.JobHandler(PlotData, this, IPlotServices::jcPlot, UseDefault);
    if (!UseDefault) return;
    TDrawState& St = DrawState();
    struct TBack {
        TDrawState& St;
        TVectPicture* P;
        TObject* Plotted;
        TObject* Data;
        ~TBack() {
            St.PlottedPicture = Plotted;
            P->PlotData = Data;
        }
    } Back{St, this, St.PlottedPicture, PlotData};
    St.PlottedPicture = this;
    // A drawing belongs to one plot job at a time.
    PlotData = nullptr;
    Services.PlotPicture(this);
}

void TVectPicture::PlotPrev() {
    bool UseDefault = true;
    if (OnPlotPrev) OnPlotPrev(this, UseDefault);
}

void TVectPicture::NextTop() {
    if (OnNextTop) OnNextTop(this);
}
void TVectPicture::NextLeft() {
    if (OnNextLeft) OnNextLeft(this);
}
void TVectPicture::NextRight() {
    if (OnNextRight) OnNextRight(this);
}

// ---- Whole-drawing operations ----

void TVectPicture::SetEditMode(Byte Mode) {
    if (Mode == EditMode) return;
    EditMode = Mode;
    TFlagScope U(Updating, true);
    ClearHandles();
    SelectionLayer->SetVisible(Mode == 0);
}

void TVectPicture::CopyTo(TVectPicture*& Dest) {
    if (!Dest) Dest = new TVectPicture();
    TFlagScope U(Dest->Updating, true);
    Dest->NameStr = NameStr;
    Dest->PictureType = PictureType;
    Dest->SetXLimit(FXLimit);
    Dest->SetYLimit(FYLimit);
    Dest->ResultPicture = ResultPicture;
    TObjectCollection Targets(Integer(Dest->Layers.size()) + 1);
    for (TLayer* L : Dest->Layers) Targets.Insert(L);
    struct TRelease {
        TObjectCollection& C;
        ~TRelease() { C.DeleteAll(); }
    } Release{Targets};
    auto Adopt = [&] {
        for (TObject* O : Targets) {
            auto* L = static_cast<TLayer*>(O);
            if (std::find(Dest->Layers.begin(), Dest->Layers.end(), L) == Dest->Layers.end()) Dest->AddLayer(L);
        }
    };
    auto CloneOne = [&](TGraphObject* O) {
        TGraphObject* Copy = nullptr;
        O->StateFlags |= 0x10;
        try {
            O->Clone(&Targets, Dest->GroupLayer, Copy);
        } catch (...) {
            O->StateFlags &= ~Cardinal(0x10);
            Adopt();
            throw;
        }
        O->StateFlags &= ~Cardinal(0x10);
        Adopt();
    };
    for (TLayer* L : Layers)
        for (Integer I = 0; I < L->Objects->Count(); ++I)
            if (!L->Objects->Obj(I)->OwnerGroup) CloneOne(L->Objects->Obj(I));
    for (Integer I = 0; I < GroupLayer->Objects->Count(); ++I)
        if (!GroupLayer->Objects->Obj(I)->OwnerGroup) CloneOne(GroupLayer->Objects->Obj(I));
}

bool TVectPicture::ScaleObjects(double Factor) {
    if (!ScaleFits(Factor)) {
        ShowError(20128);
        return false;
    }
    TDrawingChangeScope Changing;
    for (TLayer* L : Layers) L->ScaleObjects(Factor);
    // A group's box is that of its members (scaled each on its own layer), not its own box scaled: the
    // members' rounding decides where they stand.
    for (Integer I = 0; I < GroupLayer->Objects->Count(); ++I)
        if (auto* G = dynamic_cast<TGroupObject*>(GroupLayer->Objects->Obj(I))) G->FitToMembers();
    // The steps recorded before hold places and sizes of the drawing before the scaling.
    ClearUndo();
    ClearRedo();
    return true;
}

bool TVectPicture::ScaleFits(double Factor) {
    // Every coordinate and size stays within the records' range, as on reading: the operations' sums
    // rely on it. An object's own area holds its coordinates, and its sizes are spans of it.
    TFlagScope OwnAreas(DrawState().IncludeDependentsInRegion, false);
    const double F = std::fabs(Factor);
    for (TLayer* L : Layers)
        for (Integer I = 0; I < L->Objects->Count(); ++I) {
            TGraphObject* O = L->Objects->Obj(I);
            TUpdateRegion A;
            A.AddPoint(O->X, O->Y);
            O->AddToRegion(&A);
            const double Far = std::max({std::fabs(double(A.Left)), std::fabs(double(A.Top)), std::fabs(double(A.Right)),
                                         std::fabs(double(A.Bottom)), double(A.Right) - A.Left, double(A.Bottom) - A.Top});
            if (Far * F > MaxRecordCoord) return false;
        }
    return true;
}

void TVectPicture::MirrorObjectsX(Integer A) {
    TDrawingChangeScope Changing;
    for (TLayer* L : Layers) L->MirrorObjectsX(A);
    // The groups' boxes go with their members.
    GroupLayer->MirrorObjectsX(A);
}

void TVectPicture::MirrorObjectsY(Integer A) {
    TDrawingChangeScope Changing;
    for (TLayer* L : Layers) L->MirrorObjectsY(A);
    GroupLayer->MirrorObjectsY(A);
}

void TVectPicture::OffsetObjects(Integer DX, Integer DY) {
    TDrawingChangeScope Changing;
    std::vector<TLayer*> All = Layers;
    All.insert(All.end(), {GroupLayer, ConnectorLayer, SelectionLayer});
    for (TLayer* L : All)
        for (Integer I = 0; I < L->Objects->Count(); ++I) {
            TGraphObject* O = L->Objects->Obj(I);
            O->X += DX;
            O->Y += DY;
        }
    // Zero elevation marks take their value from their place again.
    for (TLayer* L : Layers)
        for (Integer I = 0; I < L->Objects->Count(); ++I)
            if (L->Objects->Obj(I)->ClassName() == QLatin1String("TKota0Object")) L->Objects->Obj(I)->EndMove();
}

bool TVectPicture::SetTextById(const String& IdName, const String& Text, bool WithOwners, bool Show) {
    TGraphObject* O = FindByIdStr(IdName);
    if (!O) return false;
    for (TGraphObject* T = O; T; T = WithOwners ? T->OwnerGroup : nullptr) {
        T->SetText(Text);
        if (Show)
            T->Show();
        else
            T->Hide();
    }
    return true;
}
