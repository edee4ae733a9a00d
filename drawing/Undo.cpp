#include "drawing/Undo.h"

#include "drawing/DrawState.h"
#include "drawing/KotaObjects.h"
#include "drawing/Layer.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "drawing/PutBack.h"
#include "drawing/LineObjects.h"
#include "objects/tools/Messages.h"
#include "objects/windows/Progress.h"
#include "platform/forms/WaitCursor.h"
#include "platform/core/StringTable.h"

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>

namespace {
// On a layer of the drawing and not taken out by a step (nil: no).
bool InDrawing(const TGraphObject* O) { return O && O->Layer && !(O->StateFlags & sfUnlinked); }

void Forget(TObjRefs& V, TGraphObject* Obj) { V.erase(std::remove(V.begin(), V.end(), Obj), V.end()); }

String Caption(Integer Id) { return LoadStr(Id); }

// The hourglass and the progress panel for a long replay, taken down again also when an exception passes.
class TReplayProgress {
public:
    TReplayProgress(bool Show, Integer MsgId) : FOn(Show && ApplProgress) {
        if (!FOn) return;
        FWait = std::make_unique<TWaitCursor>();
        ApplProgress->StartRes(MsgId);
    }
    ~TReplayProgress() {
        if (FOn) ApplProgress->Finish();
    }
    void Percent(Integer P) {
        if (FOn) ApplProgress->SetPercent(P);
    }

private:
    bool FOn;
    std::unique_ptr<TWaitCursor> FWait;
};

// Puts PaintingSuppressed back as it was, also when an exception passes.
struct TSuppress {
    TFlagScope Scope{DrawState().PaintingSuppressed, true};
};

}  // namespace

IMPLEMENT_CLASS(TUndoItem, TCustomUndoItem)
IMPLEMENT_CLASS(TPictureUndo, TCustomUndoRedo)
IMPLEMENT_CLASS(TUndoSynchroObject, TUndoItem)
IMPLEMENT_CLASS(TUndoMove, TUndoItem)
IMPLEMENT_CLASS(TUndoGroup, TUndoItem)
IMPLEMENT_CLASS(TUndoUnGroup, TUndoItem)
IMPLEMENT_CLASS(TUndoMultyGroup, TUndoItem)
IMPLEMENT_CLASS(TUndoPaste, TUndoItem)
IMPLEMENT_CLASS(TUndoDelete, TUndoItem)
IMPLEMENT_CLASS(TUndoMovePoint, TUndoItem)
IMPLEMENT_CLASS(TUndoMoveLabel, TUndoItem)
IMPLEMENT_CLASS(TUndoChangeLayer, TUndoItem)
IMPLEMENT_CLASS(TUndoCatObject, TUndoItem)
IMPLEMENT_CLASS(TUndoGlueObject, TUndoItem)
IMPLEMENT_CLASS(TUndoGlueBezierObject, TUndoGlueObject)
IMPLEMENT_CLASS(TUndoChangeCell, TUndoItem)
IMPLEMENT_CLASS(TUndoSubItems, TUndoItem)

namespace {
template <class F> void EachLayer(TVectPicture* P, F&& Do) {
    if (P->ConnectorLayer) Do(P->ConnectorLayer);
    if (P->GroupLayer) Do(P->GroupLayer);
    for (TLayer* L : P->Layers) Do(L);
}
}  // namespace

void TUndoItem::KeepState(TVectPicture* Picture) {
    if (FStateKept || !Picture) return;
    FStateKept = true;
    EachLayer(Picture, [this](TLayer* L) { FCapacities.emplace_back(L, L->Objects->Limit()); });
    FZeroPos = TPoint{Picture->ZeroPosX, Picture->ZeroPosY};
}

void TUndoItem::KeepStateAs(const std::vector<std::pair<const TLayer*, std::pair<Integer, Integer>>>& Lists,
                            TPoint ZeroPos) {
    FStateKept = true;
    FCapacities.clear();
    for (const auto& [L, CountLimit] : Lists) FCapacities.emplace_back(L, CountLimit.second);
    FZeroPos = ZeroPos;
}

void TUndoItem::RestoreState(TVectPicture* Picture) const {
    if (!Picture || !FStateKept) return;
    // Only the layers the drawing still has (one removed meanwhile is not touched through its pointer).
    EachLayer(Picture, [this](TLayer* L) {
        for (const auto& [Kept, Limit] : FCapacities)
            if (Kept == L && Limit >= L->Objects->Count()) L->Objects->SetLimit(Limit);
    });
    SetZeroPosRemeasured(Picture, FZeroPos.X, FZeroPos.Y);
}

ITableEditHooks*& EditedTabHooks() {
    static ITableEditHooks* Hooks = nullptr;
    return Hooks;
}

// ---------------------------------------------------------------------------------------------------------
// TPictureUndo

TPictureUndo::TPictureUndo(TVectPicture* APicture) : TCustomUndoRedo(APicture), Picture(APicture) { DrawingList = true; }

TPictureUndo::~TPictureUndo() { Clear(); }

void TPictureUndo::FreeItem(TObject* Item) {
    // (The sealed last step gone, only the edit's own are left to join.)
    if (Item == FSealedLast) FSealedLast = nullptr;
    if (Item == FStray) FStray = nullptr;
    delete Item;
}

void TPictureUndo::Seal() {
    FSealed = true;
    FSealedLast = Last();
    FStray = nullptr;
}

void TPictureUndo::Unseal() {
    FSealed = false;
    FSealedLast = FStray = nullptr;
}

TUndoItem* TPictureUndo::Last() const { return Count() > 0 ? static_cast<TUndoItem*>(At(Count() - 1)) : nullptr; }

void TPictureUndo::Trim() {
    const Integer Limit = GlobalDrawConfig() ? GlobalDrawConfig()->MaxUndoLimit : 1000;
    while (Count() > 0 && Count() >= Limit) AtFree(0);
}

void TPictureUndo::AddItem(TUndoItem* Item, bool ClearRedo) {
    if (!Item) return;
    if (Executing) {
        delete Item;
        return;
    }
    if (ClearRedo && Picture) Picture->ClearRedo();
    Item->KeepState(Picture);
    Trim();
    Insert(Item);
}

void TPictureUndo::Add(TUndoItem* Item) { AddItem(Item, true); }

void TPictureUndo::Open(TUndoItem* Item) {
    if (!Item) return;
    if (Executing) {
        delete Item;
        return;
    }
    Item->KeepState(Picture);
    Insert(Item);
}

void TPictureUndo::TrimOlder() {
    const Integer Limit = GlobalDrawConfig() ? GlobalDrawConfig()->MaxUndoLimit : 1000;
    while (Count() > 1 && Count() > Limit) AtFree(0);
}
void TPictureUndo::AddKeepRedo(TUndoItem* Item) { AddItem(Item, false); }

void TPictureUndo::AddSub(TUndoItem* Item, bool ClearRedo) {
    if (!Item) return;
    if (Executing) {
        delete Item;
        return;
    }
    if (FSealed && Last() == FSealedLast) {
        // Nothing of the edit's own to join: a step of its own, the redo list and the older steps left
        // to the edit's settling (drawing/EditRecord.h).
        Item->KeepState(Picture);
        Insert(Item);
        FStray = Item;
        return;
    }
    if (ClearRedo && Picture) Picture->ClearRedo();
    if (Count() == 0) {
        Item->KeepState(Picture);
        Insert(Item);
        return;
    }
    // The last step stays: only older ones make room.
    const Integer Limit = GlobalDrawConfig() ? GlobalDrawConfig()->MaxUndoLimit : 1000;
    while (Count() > 1 && Count() > Limit) AtFree(0);
    auto* Compound = dynamic_cast<TUndoSubItems*>(Last());
    if (!Compound) {
        const bool Stray = Last() == FStray;
        Compound = new TUndoSubItems(2);
        Compound->TakeState(*Last());
        Compound->SubItems.push_back(Last());
        AtPut(Count() - 1, Compound);
        if (Stray) FStray = Compound;
    }
    Compound->SubItems.push_back(Item);
}

void TPictureUndo::AddSubItem(TUndoItem* Item) { AddSub(Item, true); }
void TPictureUndo::AddSubItemKeepRedo(TUndoItem* Item) { AddSub(Item, false); }

void TPictureUndo::Undo() { Run(true); }
void TPictureUndo::Redo() { Run(false); }

void TPictureUndo::Run(bool IsUndo) {
    if (Count() == 0 || !Picture) return;
    TPictureUndo* Other = IsUndo ? Picture->RedoList : Picture->UndoList;
    TFlagScope Busy(Executing, true);
    TDrawingChangeScope Changing;
    TWaitCursor Wait;
    TDrawState& St = DrawState();
    TUndoItem* Opposite = nullptr;
    try {
        TUndoItem* Item = Last();
        Opposite = Other ? Item->CreateOpposite(Picture) : nullptr;
        if (Opposite) Opposite->KeepState(Picture);
        {
            struct TReset {
                TPictureUndo* Other;
                TDrawState& St;
                ~TReset() {
                    if (Other) Other->Executing = false;
                    St.CurrentUndoDelete = nullptr;
                    St.CompoundCounterItems = false;
                }
            } Reset{Other, St};
            if (Other) Other->Executing = true;
            Item->Execute(IsUndo, Picture);
            Item->RestoreState(Picture);
        }
        // Undone or redone, the drawing differs from what was last stored as much as by the edit.
        Picture->Modified = true;
        Picture->ResolveConnections();
        AtFree(Count() - 1);
        if (Opposite) {
            TUndoItem* O = Opposite;
            Opposite = nullptr;
            Other->AddKeepRedo(O);
        }
        if (Picture->Selection.size() == 1) {
            TGraphObject* S = Picture->Selection.front();
            if (!(S->Layer && S->Layer->Frozen()) && !Picture->ReadOnly && !S->OwnerGroup) S->CreateSelectors();
        }
    } catch (const Exception& E) {
        // The drawing stays as the failed step left it; the lists no longer match it and are emptied.
        delete Opposite;
        St.CurrentUndoDelete = nullptr;
        St.CompoundCounterItems = false;
        Executing = false;
        Picture->ClearUndo();
        Picture->ClearRedo();
        ShowErrorText(E.Message());
    }
}

// ---------------------------------------------------------------------------------------------------------
// Items

void TUndoSynchroObject::GetUndoCaption(String& S) { S = Caption(10436); }

void TUndoSynchroObject::Execute(bool IsUndo, TVectPicture*) {
    if (IsUndo) {
        if (A) A->SetPartner(nullptr);
        if (B) B->SetPartner(nullptr);
    } else if (A && B) {
        A->SetPartner(B);
    }
}

void TUndoSynchroObject::ForgetObject(TGraphObject* Obj) {
    if (A == Obj) A = nullptr;
    if (B == Obj) B = nullptr;
}

void TUndoMove::AddSelection(TVectPicture* Picture) {
    TReplayProgress Progress(Picture->Selection.size() > 20, 10356);
    for (TGraphObject* O : Picture->Selection)
        if (!(O->Layer && O->Layer->Frozen())) Objects.push_back(O);
}

void TUndoMove::GetUndoCaption(String& S) { S = Caption(10430); }

void TMoveHosts::TakeHosts(const std::vector<std::pair<TGraphObject*, TGraphObject*>>& Before) {
    HostsTaken = true;
    for (const auto& [O, H] : Before)
        if (O->Host != H) Hosts.emplace_back(O, H);
}

void TMoveHosts::OppositeHosts(const TMoveHosts& Of) {
    HostsTaken = true;
    Hosts.reserve(Of.Hosts.size());
    for (const auto& [O, H] : Of.Hosts) Hosts.emplace_back(O, O->Host);
}

void TMoveHosts::RestoreHosts() {
    for (const auto& [O, H] : Hosts) {
        if (O->Host == H || !InDrawing(O)) continue;
        if (O->Host) O->Host->DetachDependent(O);
        if (InDrawing(H)) O->LinkHost(H);
    }
}

void TMoveHosts::ForgetHost(TGraphObject* Obj) {
    Hosts.erase(std::remove_if(Hosts.begin(), Hosts.end(), [Obj](const auto& L) { return L.first == Obj; }), Hosts.end());
    for (auto& L : Hosts)
        if (L.second == Obj) L.second = nullptr;
}

TUndoItem* TUndoMove::CreateOpposite(TVectPicture*) {
    auto* M = new TUndoMove(Integer(Objects.size()));
    M->Objects = Objects;
    M->Moved = Moved;
    M->DX = -DX;
    M->DY = -DY;
    M->OppositeHosts(*this);
    return M;
}

void TUndoMove::Execute(bool, TVectPicture* P) {
    P->DeselectAll();
    TUpdateRegion R1, R2;
    const Integer Total = RoundCoord(4 * double(Objects.size()) * 1.1);
    TReplayProgress Progress(Total > 110, 10299);
    Integer Counter = 0;
    auto Step = [&] {
        ++Counter;
        if (Total > 0) Progress.Percent(RoundCoord(double(Counter) / Total * 100));
    };
    {
        TSuppress Suppress;
        P->BeginMulSelect();
        for (TGraphObject* O : Objects) {
            // (One deleted at the end of the move, by the same step, is back only on the way back.)
            if (InDrawing(O)) {
                O->MarkSelected();
                O->AddToRegion(&R1);
            }
            Step();
        }
        // Every object moves before any starts its move, as in the move itself: a label started before
        // its host would let go of it. What the move dragged along moves back with it, also when it no
        // longer hangs on what dragged it.
        for (TGraphObject* O : P->Selection) {
            if (auto* L = dynamic_cast<ILabelMoveTarget*>(O)) L->SetHitPart(0);
            O->SetMoving();
        }
        for (TGraphObject* O : Moved)
            if (InDrawing(O) && O->PaintMode != pmMoving) {
                O->AddToRegion(&R1);
                O->SetMoving();
            }
        for (TGraphObject* O : P->Selection) {
            O->BeginMove();
            Step();
        }
        for (TGraphObject* O : P->MovingObjects) O->BeginMove();
        for (TGraphObject* O : P->MovingObjects) {
            O->X += DX;
            O->Y += DY;
            Step();
        }
        for (TGraphObject* O : P->Selection) {
            O->EndMove();
            O->PaintMode = pmSelected;
            O->AddToRegion(&R2);
            Step();
        }
        // Those no selected object ended (no longer its dependents).
        for (TGraphObject* O : std::vector<TGraphObject*>(P->MovingObjects.begin(), P->MovingObjects.end()))
            if (O->StateFlags & sfMoveStarted) {
                O->EndMove();
                O->PaintMode = pmNormal;
                O->AddToRegion(&R2);
            }
        RestoreHosts();
    }
    R1.Invalidate(P, true);
    Progress.Percent(95);
    R2.Invalidate(P, false);
    P->EndMulSelect();
    if (P->Selection.size() == 1) P->Selection.front()->Select();
    P->MovingObjects.clear();
}

void TUndoMove::ForgetObject(TGraphObject* Obj) {
    Forget(Objects, Obj);
    Forget(Moved, Obj);
    ForgetHost(Obj);
}

void TUndoGroup::GetUndoCaption(String& S) { S = Caption(10431); }
void TUndoGroup::GetRedoCaption(String& S) { S = Caption(10432); }

TUndoItem* TUndoGroup::CreateOpposite(TVectPicture*) {
    auto* U = new TUndoUnGroup();
    if (Group) U->Remember(Group);
    return U;
}

void TUndoGroup::Execute(bool, TVectPicture* P) {
    P->DeselectAll();
    P->SelectObject(Group, false);
    P->UnGroupSelection();
}

void TUndoGroup::ForgetObject(TGraphObject* Obj) {
    if (Group == Obj) Group = nullptr;
}

TUndoUnGroup::TUndoUnGroup(TVectPicture* Picture) {
    TObjRefs Gs;
    for (TGraphObject* O : Picture->Selection)
        if (O->ObjClass == okGroup && !O->OwnerGroup) Gs.push_back(O);
    RememberAll(Gs);
}

void TUndoUnGroup::Remember(TGraphObject* G) { RememberAll({G}); }

void TUndoUnGroup::RememberAll(const TObjRefs& Gs) {
    // One walk of each layer the groups lie on finds their places (a search per group walked it each time).
    std::unordered_map<TGraphObject*, Integer> At;
    std::vector<TLayer*> Walked;
    for (TGraphObject* G : Gs) {
        if (!G->Layer || std::find(Walked.begin(), Walked.end(), G->Layer) != Walked.end()) continue;
        Walked.push_back(G->Layer);
        const Integer N = G->Layer->Objects->Count();
        for (Integer I = 0; I < N; ++I) At.emplace(G->Layer->Objects->Obj(I), I);
    }
    for (TGraphObject* G : Gs) {
        Groups.push_back(G);
        auto It = G->Layer ? At.find(G) : At.end();
        Positions.push_back(It == At.end() ? -1 : It->second);
        Homes.push_back(G->Layer);
    }
}

void TUndoUnGroup::GetUndoCaption(String& S) { S = Caption(10432); }
void TUndoUnGroup::GetRedoCaption(String& S) { S = Caption(10431); }

TUndoItem* TUndoUnGroup::CreateOpposite(TVectPicture*) {
    auto* M = new TUndoMultyGroup();
    M->Groups = Groups;
    return M;
}

TUndoUnGroup::~TUndoUnGroup() {
    for (TGraphObject* G : Groups)
        if (!G->Layer) FreeObject(G);
}

void TUndoUnGroup::Execute(bool, TVectPicture* P) {
    P->DeselectAll();
    // Back on their layers first, each at its former place, one pass per layer: selecting a member
    // selects the group, which only a group of the drawing can be. A group a record put on a user layer
    // goes back there, not to "G" (both layers' bytes would change); one whose layer has gone, to "G".
    std::vector<TLayer*> Targets;
    std::unordered_map<TLayer*, std::pair<std::vector<TGraphObject*>, std::vector<Integer>>> Back;
    for (size_t I = 0; I < Groups.size(); ++I) {
        TLayer* Home = I < Homes.size() ? Homes[I] : nullptr;
        if (std::find(P->Layers.begin(), P->Layers.end(), Home) == P->Layers.end()) Home = P->GroupLayer;
        if (Groups[I]->Layer || !Groups[I]->CanAddToLayer(Home)) continue;
        auto& [Objs, At] = Back[Home];
        if (Objs.empty()) Targets.push_back(Home);
        Objs.push_back(Groups[I]);
        At.push_back(I < Positions.size() ? Positions[I] : -1);
    }
    for (TLayer* L : Targets) L->InsertObjects(Back[L].first, Back[L].second);
    for (TGraphObject* G : Groups) {
        for (Integer I = 0; I < G->Dependents->Count(); ++I) G->DependentAt(I)->OwnerGroup = G;
        if (G->Dependents->Count() > 0) P->SelectObject(G->DependentAt(0), false);
    }
    Groups.clear();
}

void TUndoUnGroup::ForgetObject(TGraphObject* Obj) {
    for (size_t I = Groups.size(); I-- > 0;)
        if (Groups[I] == Obj) {
            Groups.erase(Groups.begin() + I);
            if (I < Positions.size()) Positions.erase(Positions.begin() + I);
            if (I < Homes.size()) Homes.erase(Homes.begin() + I);
        }
    // A dissolved group still lists its former members: one freed meanwhile cannot come back.
    for (TGraphObject* G : Groups)
        if (G->IsDependent(Obj)) G->Dependents->Delete(Obj);
}

void TUndoMultyGroup::GetUndoCaption(String& S) { S = Caption(10431); }
void TUndoMultyGroup::GetRedoCaption(String& S) { S = Caption(10432); }

TUndoItem* TUndoMultyGroup::CreateOpposite(TVectPicture*) {
    auto* U = new TUndoUnGroup();
    U->RememberAll(Groups);
    return U;
}

void TUndoMultyGroup::Execute(bool, TVectPicture* P) {
    P->DeselectAll();
    for (TGraphObject* G : Groups) P->SelectObject(G, false);
    P->UnGroupSelection();
    Groups.clear();
}

void TUndoMultyGroup::ForgetObject(TGraphObject* Obj) { Forget(Groups, Obj); }

void TUndoPaste::GetUndoCaption(String& S) { S = Caption(10435); }
void TUndoPaste::GetRedoCaption(String& S) { S = Caption(10434); }

TUndoItem* TUndoPaste::CreateOpposite(TVectPicture* P) {
    TUndoDelete* D = P->NewUndoDelete(Integer(Objects.size()));
    if (D) D->TakesFrozen = TakesFrozen;
    return D;
}

void TUndoPaste::Execute(bool, TVectPicture* P) {
    // The step lets go of what it deletes before the deletion: freed for good (no redo list), the
    // objects are forgotten by every step, and this one, dropped after it ran, need not be searched.
    const TObjRefs Pasted = std::move(Objects);
    Objects.clear();
    // Freed for good while the selection is the pasted objects in their order (as the paste left it):
    // deselecting and selecting them again would give the same selection, and nothing outlives them
    // to see their marks; 10^5 objects read twice more out of the cache.
    const bool Selected = !DrawState().CurrentUndoDelete && P->Selection.size() == Pasted.size() &&
                          std::equal(Pasted.begin(), Pasted.end(), P->Selection.begin());
    if (!Selected) P->DeselectAll();
    // What the paste made goes whole, also what it put on a frozen layer: a frozen layer refuses a
    // paste, but a group's copy brings its members to their layers, and a deletion passes over frozen
    // layers. The layers holding the step's objects are thawed for the step, no other (with no layer
    // frozen, the objects are not walked).
    bool AnyFrozen = false;
    for (TLayer* L : P->Layers) AnyFrozen = AnyFrozen || L->Frozen();
    for (TLayer* L : {P->GroupLayer, P->ConnectorLayer}) AnyFrozen = AnyFrozen || (L && L->Frozen());
    // The redo of a deletion takes again exactly what the deletion took (its objects: none stood on a
    // frozen layer then), also from a layer frozen since the deletion was undone.
    std::vector<TLayer*> Thawed;
    std::vector<TGraphObject*> Walk;
    if (AnyFrozen) Walk.assign(Pasted.begin(), Pasted.end());
    for (size_t I = 0; I < Walk.size(); ++I) {
        TGraphObject* O = Walk[I];
        if (TakesFrozen && O->ObjClass == okGroup)
            for (Integer K = 0; K < O->Dependents->Count(); ++K)
                if (O->DependentAt(K)->OwnerGroup == O) Walk.push_back(O->DependentAt(K));
        if (O->Layer && O->Layer->Frozen()) {
            O->Layer->SetFrozen(false);
            Thawed.push_back(O->Layer);
        }
    }
    struct TRefreeze {
        std::vector<TLayer*>& Layers;
        ~TRefreeze() {
            for (TLayer* L : Layers) L->SetFrozen(true);
        }
    } Refreeze{Thawed};
    if (!Selected) {
        const bool Many = Pasted.size() > 1;
        if (Many) P->BeginMulSelect();
        for (TGraphObject* O : Pasted) O->MarkSelected();
        if (Many) P->EndMulSelect();
    }
    // The redo of a deletion takes no dependent the deletion left (on a layer thawed since).
    std::unordered_set<TGraphObject*> Took;
    TUndoDelete* D = TakesFrozen ? nullptr : DrawState().CurrentUndoDelete;
    if (D) {
        Took.insert(Pasted.begin(), Pasted.end());
        D->Only = &Took;
    }
    struct TOnly {
        TUndoDelete* D;
        ~TOnly() {
            if (D) D->Only = nullptr;
        }
    } Reset{D};
    P->DeleteSelection();
}

void TUndoPaste::ForgetObject(TGraphObject* Obj) { Forget(Objects, Obj); }

TUndoDelete::~TUndoDelete() {
    // An open batch still means to tell this record where its objects stood.
    if (FSettling)
        if (TLayerRemovalBatch* B = TLayerRemovalBatch::Current()) B->Flush();
    if (DrawState().CurrentUndoDelete == this) DrawState().CurrentUndoDelete = nullptr;
    for (TGraphObject* O : Objects) {
        O->Layer = nullptr;
        O->Partner = nullptr;
    }
    for (TGraphObject* O : Objects) FreeObject(O);
}

void TUndoDelete::GetUndoCaption(String& S) { S = Caption(10434); }
void TUndoDelete::GetRedoCaption(String& S) { S = Caption(10435); }

TUndoItem* TUndoDelete::CreateOpposite(TVectPicture* P) {
    TUndoPaste* U = P->NewUndoPaste(Integer(Objects.size()));
    DrawState().CurrentUndoPaste = nullptr;
    U->Objects = Objects;
    U->TakesFrozen = TakesFrozen;
    return U;
}

void TUndoDelete::Reserve(size_t N) {
    Objects.reserve(N);
    Positions.reserve(N);
    Hosts.reserve(N);
}

void TUndoDelete::CatchUpHeld() {
    if (FHeldUpTo > Objects.size()) {
        FHeld.Clear();
        FHeldUpTo = 0;
    }
    if (FHeldUpTo == Objects.size()) return;
    FHeld.Reserve(Objects.size());
    for (; FHeldUpTo < Objects.size(); ++FHeldUpTo) FHeld.Set(Objects[FHeldUpTo], 1);
}

void TUndoDelete::AddObject(TGraphObject* Obj) {
    if (Obj) Take(Obj, Obj->Host);
}


void TUndoDelete::Take(TGraphObject* Obj, TGraphObject* Host) {
    if (Holds(Obj) || Obj->OwnerGroup || (Obj->Layer && Obj->Layer->Frozen())) return;
    std::vector<TGraphObject*> Members;
    if (Obj->ObjClass == okGroup) {
        for (Integer I = 0; I < Obj->Dependents->Count(); ++I)
            if (Obj->DependentAt(I)->OwnerGroup == Obj) Members.push_back(Obj->DependentAt(I));
    } else {
        while (Obj->Dependents->Count() > 0) {
            TGraphObject* D = Obj->DependentAt(0);
            TGraphObject* DHost = D->Host;
            D->SetAttachedTo(nullptr);
            if (Obj->IsDependent(D)) Obj->Dependents->Delete(D);  // a member that was not attached
            if (D->ObjClass == okConnector) {
                if (TVectPicture* P = D->GetPicture()) P->ForgetObject(D);
                if (TLayerRemovalBatch* B = TLayerRemovalBatch::Current())
                    B->FreeLater(D);
                else
                    FreeObject(D);
            } else {
                // A redone deletion leaves what the deletion left (one on a layer frozen then and thawed
                // since), so that the redo gives the deletion's bytes.
                if (!Only || Only->contains(D)) Take(D, DHost);
                // Taken with its host, it leaves the drawing as what the caller deletes does: the
                // picture's selection and moving objects let go of it (one selected and moving with a
                // line that deleted itself at its end of move was moved by the next edit while its step
                // held it).
                if (Holds(D))
                    if (TVectPicture* P = D->Layer ? D->Layer->Picture : nullptr) P->ForgetObject(D, false);
                // One the deletion leaves in the drawing (a group's member, one on a frozen layer) gets
                // the host back when the deletion is undone.
                if (DHost == Obj && !Holds(D)) Detached.emplace_back(D, Obj);
            }
        }
    }
    // Held once, even when a dependent led back to it: the record frees what it holds.
    if (Holds(Obj)) return;
    TLayer* L = Obj->Layer;
    // In a batch the place is known when the layer closes its list up (searched for here it cost a walk
    // of the list per object).
    TLayerRemovalBatch* Batch = L ? TLayerRemovalBatch::Current() : nullptr;
    const Integer Position = !L ? -1 : Batch ? PendingPosition : L->Objects->IndexOf(Obj);
    if (Batch && !FSettling) {
        FSettling = true;
        Batch->AfterFlush([this, Batch] { Settle(*Batch); });
    }
    // Out of the drawing: no window keeps it as picked or under the cursor (the record frees it when
    // it is dropped).
    if (TVectPicture* P = L ? L->Picture : nullptr)
        for (IDrawWindow* W : P->Windows) W->ForgetObject(Obj);
    Obj->Unlink();
    Objects.push_back(Obj);
    Positions.push_back(Position);
    Hosts.push_back(Host);
    Obj->Layer = L;
    // The members go with their group, which takes them back when the deletion is undone.
    for (TGraphObject* M : Members) {
        Memberships.emplace_back(M, Obj);
        Take(M, M->Host);
    }
}

void TUndoDelete::Settle(const TLayerRemovalBatch& Batch) {
    FSettling = false;
    size_t Hint = 0;
    for (size_t I = 0; I < Positions.size() && I < Objects.size(); ++I)
        if (Positions[I] == PendingPosition) Positions[I] = Batch.PositionOf(Objects[I], &Hint);
}

bool& PuttingBackDeleted() {
    static bool Flag = false;
    return Flag;
}

namespace {
// What the end of a move changed in a collapsed shape's offsets, as differences to add: the other items
// of the step (a handle's move) change the same offsets by differences too, in either order.
class TUndoShapeFix : public TUndoItem {
public:
    TUndoShapeFix(TGraphObject* AObj, std::array<Integer, 4> ADelta) : Obj(AObj), Delta(ADelta) {}
    TGraphObject* Obj;
    std::array<Integer, 4> Delta;
    TUndoItem* CreateOpposite(TVectPicture*) override {
        return new TUndoShapeFix(Obj, {-Delta[0], -Delta[1], -Delta[2], -Delta[3]});
    }
    void Execute(bool, TVectPicture* P) override {
        auto* L = dynamic_cast<TLineObject*>(Obj);
        if (!L) return;
        TUpdateRegion R;
        L->AddToRegion(&R);
        L->dX += Delta[0];
        L->dY += Delta[1];
        if (auto* T = dynamic_cast<TTriangleObject*>(Obj)) {
            T->dX3 += Delta[2];
            T->dY3 += Delta[3];
        }
        L->UpdateLineData();
        L->AddToRegion(&R);
        R.Invalidate(P, true);
    }
    void ForgetObject(TGraphObject* O) override {
        if (Obj == O) Obj = nullptr;
    }
};
}  // namespace

bool FixesShapeAtEndMove(TGraphObject* Obj) {
    if (PuttingBackDeleted()) return false;
    TVectPicture* P = Obj ? Obj->GetPicture() : nullptr;
    return !(P && (P->Replaying() || P->EndingMoveOfNothing));
}

void RecordShapeFix(TGraphObject* Obj, int DX, int DY, int DX3, int DY3) {
    TVectPicture* P = Obj ? Obj->GetPicture() : nullptr;
    auto* L = dynamic_cast<TLineObject*>(Obj);
    if (!L || !P || !P->CanAddUndo()) return;
    auto* T = dynamic_cast<TTriangleObject*>(Obj);
    const std::array<Integer, 4> Delta{DX - L->dX, DY - L->dY, T ? DX3 - T->dX3 : 0, T ? DY3 - T->dY3 : 0};
    P->UndoList->AddSubItem(new TUndoShapeFix(Obj, Delta));
}

void TUndoDelete::Execute(bool, TVectPicture* P) {
    P->DeselectAll();
    P->BeginMulSelect();
    TReplayProgress Progress(Objects.size() > 100, 10299);
    TUpdateRegion R;
    {
        TSuppress Suppress;
        // Each layer takes its objects back in one pass, every one at the place it had: the painting
        // order comes back as putting them back one at a time, last deleted first, gave it (which moved
        // the rest of the list per object).
        const size_t K = Objects.size();
        std::vector<char> Returns(K, 0);
        std::vector<TLayer*> Targets;
        std::unordered_map<TLayer*, std::vector<size_t>> ByLayer;
        for (size_t I = K; I-- > 0;) {
            TGraphObject* O = Objects[I];
            O->StateFlags &= ~sfUnlinked;
            TLayer* L = O->Layer;
            if (!L || !O->CanAddToLayer(L)) {
                // Kept by the record rather than lost.
                O->StateFlags |= sfUnlinked;
                continue;
            }
            Returns[I] = 1;
            auto& List = ByLayer[L];
            if (List.empty()) Targets.push_back(L);
            List.push_back(I);
        }
        for (TLayer* L : Targets) {
            std::vector<size_t>& List = ByLayer[L];
            std::reverse(List.begin(), List.end());  // in the order they were deleted
            std::vector<TGraphObject*> Objs;
            std::vector<Integer> At;
            Objs.reserve(List.size());
            At.reserve(List.size());
            for (size_t I : List) {
                Objs.push_back(Objects[I]);
                At.push_back(I < Positions.size() ? Positions[I] : -1);
                Objects[I]->Layer = nullptr;
            }
            L->InsertObjects(Objs, TLayer::PlacesFromPositions(At, L->Objects->Count()));
        }
        std::vector<TGraphObject*> Back;
        TObjRefs Refused, RefusedHosts;
        std::vector<Integer> RefusedAt;
        for (size_t I = 0; I < K; ++I) {
            if (Returns[I]) {
                Back.push_back(Objects[I]);
                continue;
            }
            Refused.push_back(Objects[I]);
            RefusedAt.push_back(I < Positions.size() ? Positions[I] : -1);
            RefusedHosts.push_back(I < Hosts.size() ? Hosts[I] : nullptr);
        }
        // The links the deletion took: labels to their hosts, members to their groups.
        for (size_t I = 0; I < Objects.size() && I < Hosts.size(); ++I)
            if (InDrawing(Objects[I]) && InDrawing(Hosts[I])) Objects[I]->LinkHost(Hosts[I]);
        std::vector<std::pair<TGraphObject*, TGraphObject*>> Kept;
        for (const auto& [M, G] : Memberships) {
            if (InDrawing(M) && InDrawing(G) && !M->OwnerGroup)
                M->SetOwnerGroup(G);
            else if (!InDrawing(M) || !InDrawing(G))
                Kept.emplace_back(M, G);
        }
        Memberships = Kept;
        for (const auto& [D, H] : Detached)
            if (InDrawing(D) && InDrawing(H) && !D->Host) D->LinkHost(H);
        Detached.clear();
        P->Selection.reserve(P->Selection.size() + Back.size());
        for (size_t I = 0; I < Back.size(); ++I) {
            TGraphObject* O = Back[I];
            if (I + 8 < Back.size()) P->Selection.prefetch(Back[I + 8]);
            TGraphObject* Partner = O->Partner;
            O->Partner = nullptr;
            O->SetPartner(Partner);
            // A member's group, selected already with every member, is not selected again per member
            // (a group of n members took n^2 steps).
            TGraphObject* Top = O;
            while (Top->OwnerGroup) Top = Top->OwnerGroup;
            if (Top->PaintMode == pmSelected && P->Selection.contains(Top)) continue;
            P->AddToSelection(O);
        }
        TFlagScope AsStored(PuttingBackDeleted(), true);
        for (TGraphObject* O : Back) {
            O->EndMove();
            O->AddToRegion(&R);
        }
        Objects = Refused;
        FHeld.Clear();
        FHeldUpTo = 0;
        Positions = RefusedAt;
        Hosts = RefusedHosts;
    }
    R.Invalidate(P, false);
    P->EndMulSelect();
    if (P->Selection.size() == 1) P->Selection.front()->Select();
}

void TUndoDelete::ForgetObject(TGraphObject* Obj) {
    if (Holds(Obj)) FHeld.Set(Obj, 0);
    for (size_t I = Objects.size(); I-- > 0;)
        if (Objects[I] == Obj) {
            Objects.erase(Objects.begin() + I);
            if (I < FHeldUpTo) --FHeldUpTo;
            if (I < Positions.size()) Positions.erase(Positions.begin() + I);
            if (I < Hosts.size()) Hosts.erase(Hosts.begin() + I);
        }
    // A held object must not link back to an object freed meanwhile.
    for (TGraphObject* O : Objects)
        if (O->Partner == Obj) O->Partner = nullptr;
    std::replace(Hosts.begin(), Hosts.end(), Obj, static_cast<TGraphObject*>(nullptr));
    Memberships.erase(std::remove_if(Memberships.begin(), Memberships.end(),
                                     [Obj](const auto& L) { return L.first == Obj || L.second == Obj; }),
                      Memberships.end());
    Detached.erase(std::remove_if(Detached.begin(), Detached.end(),
                                  [Obj](const auto& L) { return L.first == Obj || L.second == Obj; }),
                   Detached.end());
}

void TUndoMovePoint::GetUndoCaption(String& S) { S = Caption(10433); }

void TUndoMovePoint::KeepShapes(const TObjRefs& Also) {
    Shapes.clear();
    TObjRefs Objs;
    auto Add = [&Objs](TGraphObject* O) {
        if (O && std::find(Objs.begin(), Objs.end(), O) == Objs.end()) Objs.push_back(O);
    };
    Add(Obj);
    for (TGraphObject* O : Also) Add(O);
    // Dependents of dependents too (a label on a mark the drag puts back onto its host).
    for (size_t I = 0; I < Objs.size(); ++I)
        for (Integer K = 0; K < Objs[I]->Dependents->Count(); ++K) Add(Objs[I]->DependentAt(K));
    Shapes.reserve(Objs.size());
    for (TGraphObject* O : Objs) {
        Shapes.emplace_back(O, TShapeState{});
        O->KeepShape(Shapes.back().second);
    }
}

bool TUndoMovePoint::Changed(const std::vector<std::pair<TGraphObject*, TGraphObject*>>& Before) const {
    if (Shapes.empty()) return DX != 0 || DY != 0;
    for (const auto& [O, S] : Shapes) {
        if (!O) return true;  // freed meanwhile (a line dragged to zero length)
        TShapeState Now;
        O->KeepShape(Now);
        if (Now.Values != S.Values) return true;
    }
    for (const auto& [O, H] : Before)
        if (O->Host != H) return true;
    return false;
}

TUndoItem* TUndoMovePoint::CreateOpposite(TVectPicture*) {
    auto* M = new TUndoMovePoint(Obj, Index, HandleAngle);
    M->NewX = NewX - DX;
    M->NewY = NewY - DY;
    M->DX = -DX;
    M->DY = -DY;
    M->OppositeHosts(*this);
    if (!Shapes.empty()) FOpposite = M;
    return M;
}

void TUndoMovePoint::Execute(bool, TVectPicture* P) {
    if (FOpposite) {
        TObjRefs Kept;
        for (const auto& [O, S] : Shapes)
            if (O) Kept.push_back(O);
        if (Obj) FOpposite->KeepShapes(Kept);
        FOpposite = nullptr;
    }
    if (!Obj) return;
    P->DeselectAll();
    Obj->HideInRegion(nullptr);
    // Whether an object lets go of its host when its move starts depends on what the last hit test left
    // (a label's part), not on the drag: each keeps the host it has now (Hosts gives those the drag changed).
    std::vector<std::pair<TGraphObject*, TGraphObject*>> Kept{{Obj, Obj->Host}};
    for (const auto& [O, S] : Shapes)
        if (O && O != Obj) Kept.emplace_back(O, O->Host);
    TUpdateRegion R;
    {
        TSuppress Suppress;
        Obj->SetMoving();
        Obj->BeginMove();
        if (Shapes.empty()) {
            Obj->MoveHandle(Index, NewX, NewY, DX, DY, HandleAngle);
        } else {
            for (auto& [O, S] : Shapes) {
                if (!O) continue;
                if (O != Obj) O->AddToRegion(&R);
                S.Next = 0;
                O->RestoreShape(S);
                if (O != Obj) O->AddToRegion(&R);
            }
        }
        Obj->EndMove();
        Obj->PaintMode = pmNormal;
        for (const auto& [O, H] : Kept)
            if (O->Host != H && InDrawing(O)) {
                if (O->Host) O->Host->DetachDependent(O);
                if (InDrawing(H)) O->LinkHost(H);
            }
        RestoreHosts();
        Obj->AddToRegion(&R);
    }
    R.Invalidate(P, false);
    P->MovingObjects.clear();
    P->SelectObject(Obj, false);
}

void TUndoMovePoint::ForgetObject(TGraphObject* O) {
    if (Obj == O) Obj = nullptr;
    for (auto& Kept : Shapes)
        if (Kept.first == O) Kept.first = nullptr;
    ForgetHost(O);
}

void TUndoMovePoint::ForgetObjects(const TForgottenObjects& Gone) {
    if (Gone.Has(Obj)) Obj = nullptr;
    for (auto& Kept : Shapes)
        if (Gone.Has(Kept.first)) Kept.first = nullptr;
    ForgetHosts(Gone);
}

TUndoMoveLabel::TUndoMoveLabel(TGraphObject* ALabel) : Label(ALabel) {
    if (auto* L = dynamic_cast<ILabelMoveTarget*>(ALabel)) {
        HitPart = L->HitPart();
        Direction = L->Direction();
    }
}

void TUndoMoveLabel::GetUndoCaption(String& S) { S = Caption(10430); }

TUndoItem* TUndoMoveLabel::CreateOpposite(TVectPicture*) {
    auto* M = new TUndoMoveLabel(Label);
    M->HitPart = HitPart;
    M->DX = -DX;
    M->DY = -DY;
    M->OppositeHosts(*this);
    return M;
}

void TUndoMoveLabel::Execute(bool, TVectPicture* P) {
    auto* L = dynamic_cast<ILabelMoveTarget*>(Label);
    if (!L) return;
    P->DeselectAll();
    Label->MarkErased();
    Label->Redraw();
    L->SetHitPart(HitPart);
    Label->SetPaintMode(pmMoving);
    Label->DragBy(0, 0, DX, DY);
    L->SetDirection(Direction);
    Label->SetPaintMode(pmNormal);
    L->UpdateLineData();
    P->SelectObject(Label, false);
    Label->EndMove();
    RestoreHosts();
    P->MovingObjects.clear();
}

void TUndoMoveLabel::ForgetObject(TGraphObject* O) {
    if (Label == O) Label = nullptr;
    ForgetHost(O);
}

void TUndoChangeLayer::Take(const TObjRefs& Objs) {
    Places.clear();
    Places.reserve(Objs.size());
    // Each layer walked once for the places of its objects (searched for one by one, a large selection's
    // places took a walk each).
    std::unordered_map<TGraphObject*, size_t> Slot;
    std::vector<TLayer*> Layers;
    for (TGraphObject* O : Objs)
        if (O->Layer && Slot.emplace(O, Places.size()).second) {
            if (std::find(Layers.begin(), Layers.end(), O->Layer) == Layers.end()) Layers.push_back(O->Layer);
            Places.push_back(TPlace{O, O->Layer, -1});
        }
    for (TLayer* L : Layers)
        for (Integer I = 0; I < L->Objects->Count(); ++I)
            if (auto It = Slot.find(L->Objects->Obj(I)); It != Slot.end()) Places[It->second].Index = I;
}

void TUndoChangeLayer::GetUndoCaption(String& S) { S = Caption(10430); }

TUndoItem* TUndoChangeLayer::CreateOpposite(TVectPicture*) {
    auto* U = new TUndoChangeLayer();
    TObjRefs Objs;
    for (const TPlace& P : Places) Objs.push_back(P.Obj);
    U->Take(Objs);
    return U;
}

void TUndoChangeLayer::Execute(bool, TVectPicture* P) {
    P->DeselectAll();
    // All out first, then each back in rising places: the places are those of the lists they were in.
    std::vector<TPlace> Back;
    for (const TPlace& Pl : Places)
        if (InDrawing(Pl.Obj) && Pl.Layer) {
            Pl.Obj->Layer->TakeOut(Pl.Obj);
            Back.push_back(Pl);
        }
    std::stable_sort(Back.begin(), Back.end(), [](const TPlace& A, const TPlace& B) { return A.Index < B.Index; });
    for (const TPlace& Pl : Back) Pl.Layer->InsertObjectAt(Pl.Obj, Pl.Index);
    P->Modified = true;
    P->RepaintWindows();
}

void TUndoChangeLayer::ForgetObject(TGraphObject* O) {
    Places.erase(std::remove_if(Places.begin(), Places.end(), [O](const TPlace& P) { return P.Obj == O; }), Places.end());
}

namespace {
// The frame the vertex items share: wiped, changed with painting held back, the area repainted (also when
// the change fails), the line selected again.
template <class F> void VertexFrame(TGraphObject* Line, TVectPicture* P, F&& Change) {
    P->DeselectAll();
    Line->HideInRegion(nullptr);
    TUpdateRegion R;
    struct TRepaint {
        TUpdateRegion& R;
        TGraphObject* Line;
        TVectPicture* P;
        ~TRepaint() {
            Line->AddToRegion(&R);
            R.Invalidate(P, false);
        }
    } Repaint{R, Line, P};
    {
        TSuppress Suppress;
        Change();
        Line->PaintMode = pmNormal;
    }
    P->SelectObject(Line, false);
}
}  // namespace

void TUndoCatObject::GetUndoCaption(String& S) { S = Caption(10437); }
void TUndoCatObject::GetRedoCaption(String& S) { S = Caption(10438); }

TUndoItem* TUndoCatObject::CreateOpposite(TVectPicture*) {
    auto* V = dynamic_cast<IVertexEditable*>(Line);
    if (!V) return nullptr;
    TPoint A = V->Vertex(Index);
    if (V->IsBezier()) {
        TPoint C1 = V->Vertex(Index - 1), C2 = V->Vertex(Index + 1);
        return new TUndoGlueBezierObject(Line, A.X, A.Y, C1.X, C1.Y, C2.X, C2.Y, Index);
    }
    return new TUndoGlueObject(Line, A.X, A.Y, Index);
}

void TUndoCatObject::Execute(bool, TVectPicture* P) {
    auto* V = dynamic_cast<IVertexEditable*>(Line);
    if (!V) return;
    VertexFrame(Line, P, [&] { V->DeleteVertex(Index); });
}

void TUndoCatObject::ForgetObject(TGraphObject* O) {
    if (Line == O) Line = nullptr;
}

void TUndoGlueObject::GetUndoCaption(String& S) { S = Caption(10438); }
void TUndoGlueObject::GetRedoCaption(String& S) { S = Caption(10437); }

TUndoItem* TUndoGlueObject::CreateOpposite(TVectPicture*) { return Line ? new TUndoCatObject(Line, Index) : nullptr; }

void TUndoGlueObject::Apply(IVertexEditable& V) { V.InsertVertex(Index, X + Line->X, Y + Line->Y); }

void TUndoGlueObject::Execute(bool, TVectPicture* P) {
    auto* V = dynamic_cast<IVertexEditable*>(Line);
    if (!V) return;
    VertexFrame(Line, P, [&] { Apply(*V); });
}

void TUndoGlueObject::ForgetObject(TGraphObject* O) {
    if (Line == O) Line = nullptr;
}

void TUndoGlueBezierObject::Apply(IVertexEditable& V) {
    TUndoGlueObject::Apply(V);
    V.SetVertex(Index - 1, TPoint{X1, Y1});
    V.SetVertex(Index + 1, TPoint{X2, Y2});
}

void TUndoChangeCell::GetUndoCaption(String& S) { S = Caption(10329); }

void TUndoChangeCell::Execute(bool IsUndo, TVectPicture* P) {
    if (!Obj) return;
    ITableEditHooks* Tab = EditedTabHooks();
    Integer Row = Tab ? Tab->RowOf(Obj) : -1;
    if (Row == -1) {
        P->DeselectAll();
        P->SelectObject(Obj, false);
        if (Tab) Tab->ShowObject(Obj);
        Row = 0;
    }
    if (!Tab) return;
    // Writing the old text back is not typing: the table must not react to it as to a change.
    struct THandlerOff {
        ITableEditHooks* T;
        bool Was;
        explicit THandlerOff(ITableEditHooks* A) : T(A), Was(A->ChangeHandlerEnabled()) { T->SetChangeHandlerEnabled(false); }
        ~THandlerOff() { T->SetChangeHandlerEnabled(Was); }
    } Off(Tab);
    Tab->CloseEditors();
    String Current = Tab->CellText(Row, Column);
    TPictureUndo* Other = IsUndo ? P->RedoList : P->UndoList;
    if (Other) {
        TFlagScope Lift(Other->Executing, false);
        auto* Counter = new TUndoChangeCell(Obj, Current, Column);
        if (DrawState().CompoundCounterItems)
            Other->AddSubItemKeepRedo(Counter);
        else
            Other->AddKeepRedo(Counter);
    }
    Tab->SetCellText(Row, Column, OldText);
}

void TUndoChangeCell::ForgetObject(TGraphObject* O) {
    if (Obj == O) Obj = nullptr;
}

TUndoSubItems::~TUndoSubItems() {
    for (TUndoItem* I : SubItems) delete I;
}

void TUndoSubItems::GetUndoCaption(String& S) {
    if (SubItems.empty())
        S = QStringLiteral("-");
    else
        SubItems.front()->GetUndoCaption(S);
}

void TUndoSubItems::GetRedoCaption(String& S) {
    if (SubItems.empty())
        S = QStringLiteral("-");
    else
        SubItems.front()->GetRedoCaption(S);
}

TUndoItem* TUndoSubItems::CreateOpposite(TVectPicture* P) {
    auto* C = new TUndoSubItems(Integer(SubItems.size()));
    try {
        // Run last to first, the opposite must run first to last: its items in the reverse order (a
        // move that deleted or fixed what it moved is redone as a move, then the deletion or the fix).
        for (auto It = SubItems.rbegin(); It != SubItems.rend(); ++It)
            if (TUndoItem* O = (*It)->CreateOpposite(P)) C->SubItems.push_back(O);
    } catch (...) {
        delete C;
        throw;
    }
    if (C->SubItems.empty()) {
        delete C;
        DrawState().CompoundCounterItems = true;
        return nullptr;
    }
    return C;
}

void TUndoSubItems::Execute(bool IsUndo, TVectPicture* P) {
    TGlobalDrawConfig* Cfg = GlobalDrawConfig();
    struct TRestore {
        TGlobalDrawConfig* Cfg;
        Integer Dist;
        ~TRestore() {
            if (Cfg) Cfg->AutoConnectDist = Dist;
        }
    } Restore{Cfg, Cfg ? Cfg->AutoConnectDist : 0};
    if (Cfg) Cfg->AutoConnectDist = 0;
    for (auto It = SubItems.rbegin(); It != SubItems.rend(); ++It) (*It)->Execute(IsUndo, P);
}

void TUndoSubItems::ForgetObject(TGraphObject* Obj) {
    for (TUndoItem* I : SubItems) I->ForgetObject(Obj);
}

void AddChangeCellUndo(TGraphObject* Obj, Integer Column, const String& OldText, bool Merge) {
    TVectPicture* P = Obj ? Obj->GetPicture() : nullptr;
    if (!P || !P->CanAddUndo()) return;
    auto* Item = new TUndoChangeCell(Obj, OldText, Column);
    if (Merge)
        P->UndoList->AddSubItem(Item);
    else
        P->UndoList->Add(Item);
}

// ---------------------------------------------------------------------------------------------------------
// Letting go of many objects at once (the undo of a paste without a redo list, the compact store): each
// list is walked once for all of them, where one object at a time walked it once per object. The result
// is what forgetting them one by one gives.

namespace {
void ForgetAll(TObjRefs& V, const TForgottenObjects& Gone) {
    V.erase(std::remove_if(V.begin(), V.end(), [&](TGraphObject* O) { return Gone.Has(O); }), V.end());
}

template <class TPairs> void ForgetPairs(TPairs& V, const TForgottenObjects& Gone) {
    V.erase(std::remove_if(V.begin(), V.end(), [&](const auto& L) { return Gone.Has(L.first) || Gone.Has(L.second); }),
            V.end());
}

// Drops the entries of V whose index is marked in Drop (entries past the marks stay).
template <class T> void DropMarked(std::vector<T>& V, const std::vector<bool>& Drop) {
    size_t W = 0;
    for (size_t I = 0; I < V.size(); ++I)
        if (I >= Drop.size() || !Drop[I]) V[W++] = V[I];
    V.resize(W);
}
}  // namespace

void TUndoPaste::ForgetObjects(const TForgottenObjects& Gone) { ForgetAll(Objects, Gone); }

// As ForgetHost for each: an object gone leaves the list, a host gone leaves its dependent without one.
void TMoveHosts::ForgetHosts(const TForgottenObjects& Gone) {
    Hosts.erase(std::remove_if(Hosts.begin(), Hosts.end(), [&](const auto& L) { return Gone.Has(L.first); }),
                Hosts.end());
    for (auto& L : Hosts)
        if (Gone.Has(L.second)) L.second = nullptr;
}

void TUndoMove::ForgetObjects(const TForgottenObjects& Gone) {
    ForgetAll(Objects, Gone);
    ForgetAll(Moved, Gone);
    ForgetHosts(Gone);
}

void TUndoMultyGroup::ForgetObjects(const TForgottenObjects& Gone) { ForgetAll(Groups, Gone); }

void TUndoUnGroup::ForgetObjects(const TForgottenObjects& Gone) {
    std::vector<bool> Drop(Groups.size());
    for (size_t I = 0; I < Groups.size(); ++I) Drop[I] = Gone.Has(Groups[I]);
    DropMarked(Groups, Drop);
    DropMarked(Positions, Drop);
    DropMarked(Homes, Drop);
    for (TGraphObject* G : Groups)
        for (Integer K = G->Dependents->Count() - 1; K >= 0; --K)
            if (Gone.Has(G->DependentAt(K))) G->Dependents->AtDelete(K);
}

void TUndoDelete::ForgetObjects(const TForgottenObjects& Gone) {
    for (TGraphObject* O : Gone.Objs)
        if (Holds(O)) FHeld.Set(O, 0);
    std::vector<bool> Drop(Objects.size());
    size_t DroppedHeld = 0;
    for (size_t I = 0; I < Objects.size(); ++I)
        if ((Drop[I] = Gone.Has(Objects[I])) && I < FHeldUpTo) ++DroppedHeld;
    FHeldUpTo -= DroppedHeld;
    DropMarked(Objects, Drop);
    DropMarked(Positions, Drop);
    DropMarked(Hosts, Drop);
    for (TGraphObject* O : Objects)
        if (Gone.Has(O->Partner)) O->Partner = nullptr;
    for (TGraphObject*& H : Hosts)
        if (Gone.Has(H)) H = nullptr;
    ForgetPairs(Memberships, Gone);
    ForgetPairs(Detached, Gone);
}

void TUndoSubItems::ForgetObjects(const TForgottenObjects& Gone) {
    for (TUndoItem* I : SubItems) I->ForgetObjects(Gone);
}
