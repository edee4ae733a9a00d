#include "drawing/EditRecord.h"

#include "drawing/Layer.h"
#include "drawing/Undo.h"
#include "drawing/VectPicture.h"
#include "objects/ObjStream.h"
#include "platform/core/MemoryStream.h"

#include <algorithm>
#include <unordered_set>

namespace {
// The object's stored bytes without what its last paint measured (a repaint during the edit measures
// again, at the window's zoom: no edit of the user's).
QByteArray StoredBytes(TGraphObject* O) {
    std::vector<Integer*> Sizes;
    O->MeasuredSizes(Sizes);
    std::vector<Integer> Kept;
    Kept.reserve(Sizes.size());
    for (Integer* V : Sizes) {
        Kept.push_back(*V);
        *V = 0;
    }
    TObjectStream S;
    O->Store(S);
    for (size_t I = 0; I < Sizes.size(); ++I) *Sizes[I] = Kept[I];
    auto* M = dynamic_cast<TCustomMemoryStream*>(S.Stream());
    return M ? M->Bytes() : QByteArray();
}

std::vector<std::pair<const TLayer*, std::pair<Integer, Integer>>> Lists(TVectPicture* P) {
    std::vector<std::pair<const TLayer*, std::pair<Integer, Integer>>> R;
    auto Add = [&R](const TLayer* L) {
        if (L) R.emplace_back(L, std::make_pair(L->Objects->Count(), L->Objects->Limit()));
    };
    Add(P->ConnectorLayer);
    Add(P->GroupLayer);
    for (const TLayer* L : P->Layers) Add(L);
    return R;
}
}  // namespace

void TEditRecord::Take(TVectPicture* Picture, const std::vector<TGraphObject*>& Roots) {
    Clear();
    if (!Picture) return;
    FPicture = Picture;
    FLists = Lists(Picture);
    FZero = TPoint{Picture->ZeroPosX, Picture->ZeroPosY};
    std::vector<TGraphObject*> Objs;
    std::unordered_set<TGraphObject*> Seen;
    auto Add = [&](TGraphObject* O) {
        if (O && Seen.insert(O).second) Objs.push_back(O);
    };
    for (TGraphObject* O : Roots) Add(O);
    // What hangs on them moves or reshapes with them (dependents, members, theirs in turn).
    for (size_t I = 0; I < Objs.size(); ++I)
        for (Integer K = 0; K < Objs[I]->Dependents->Count(); ++K) Add(Objs[I]->DependentAt(K));
    // Their hosts and groups may change with them (a group's box, a host let go of).
    const size_t Hung = Objs.size();
    for (size_t I = 0; I < Hung; ++I) {
        Add(Objs[I]->Host);
        for (TGraphObject* G = Objs[I]->OwnerGroup; G; G = G->OwnerGroup) Add(G);
    }
    FObjs.reserve(Objs.size());
    for (TGraphObject* O : Objs) {
        TKept K;
        K.Obj = O;
        K.Bytes = StoredBytes(O);
        K.Host = O->Host;
        K.Layer = O->Layer;
        K.Group = O->OwnerGroup;
        K.Unlinked = O->StateFlags & sfUnlinked;
        O->KeepShape(K.Shape);
        FObjs.push_back(std::move(K));
    }
}

bool TEditRecord::Changed() const {
    if (!FPicture) return false;
    if (FLost) return true;
    if (TPoint{FPicture->ZeroPosX, FPicture->ZeroPosY} != FZero) return true;
    if (Lists(FPicture) != FLists) return true;
    for (const TKept& K : FObjs) {
        TGraphObject* O = K.Obj;
        if (O->Host != K.Host || O->Layer != K.Layer || O->OwnerGroup != K.Group ||
            (O->StateFlags & sfUnlinked) != K.Unlinked)
            return true;
        if (StoredBytes(O) != K.Bytes) return true;
    }
    return false;
}

TUndoItem* TEditRecord::MakeStep() const {
    if (!FPicture || FObjs.empty() || FLost) return nullptr;
    TGraphObject* Root = FObjs.front().Obj;
    auto* Step = new TUndoMovePoint(Root, -1, 0);
    std::vector<std::pair<TGraphObject*, TGraphObject*>> Before;
    for (const TKept& K : FObjs) {
        Step->Shapes.emplace_back(K.Obj, K.Shape);
        Before.emplace_back(K.Obj, K.Host);
    }
    Step->TakeHosts(Before);
    Step->KeepStateAs(FLists, FZero);
    return Step;
}

void TEditRecord::KeepStateIn(TUndoItem* Item) const {
    if (FPicture && Item) Item->KeepStateAs(FLists, FZero);
}

void TEditRecord::Forget(TGraphObject* Obj) {
    if (!FPicture) return;
    const auto It = std::remove_if(FObjs.begin(), FObjs.end(), [Obj](const TKept& K) { return K.Obj == Obj; });
    if (It != FObjs.end()) {
        FObjs.erase(It, FObjs.end());
        FLost = true;
    }
}

void TEditRecord::Clear() {
    FPicture = nullptr;
    FObjs.clear();
    FLists.clear();
    FLost = false;
}

// ---- TEditStep ----

void TEditStep::Begin(TVectPicture* Picture, const std::vector<TGraphObject*>& Roots) {
    Cancel();
    FRecord.Take(Picture, Roots);
    TPictureUndo* U = Picture ? Picture->UndoList : nullptr;
    FCountBefore = U ? U->Count() : 0;
    FLastBefore = U ? U->Last() : nullptr;
    if (U) U->Seal();
}

void TEditStep::Open(TUndoItem* Item) {
    TVectPicture* P = FRecord.Picture();
    if (!Item) return;
    if (!P || !P->CanAddUndo()) {
        delete Item;
        return;
    }
    P->UndoList->Open(Item);
    FStep = Item;
}

bool TEditStep::Settle() {
    TVectPicture* P = FRecord.Picture();
    if (!P) return false;
    const bool Changed = FRecord.Changed();
    TPictureUndo* U = P->UndoList;
    // The opened step, alone or with what the edit's end joined to it (a deletion, a shape fix).
    auto HoldsStep = [this](TUndoItem* I) {
        if (!FStep || !I) return false;
        if (I == FStep) return true;
        auto* C = dynamic_cast<TUndoSubItems*>(I);
        return C && std::find(C->SubItems.begin(), C->SubItems.end(), FStep) != C->SubItems.end();
    };
    if (U && !U->Executing) {
        // A stray (what the edit's end recorded with no step of the edit's own to join: a shape fixed
        // after a move that opened none) holds only part of the change: the step made from the record
        // gives back all of it, where it can be made (not when an object of the record was freed).
        if (U->LastIsStray() && Changed && P->CanAddUndo())
            if (TUndoItem* S = FRecord.MakeStep()) {
                U->AtFree(U->Count() - 1);
                U->Add(S);
            }
        if (U->LastIsStray()) FRecord.KeepStateIn(U->Last());
        if (Changed) {
            const bool Recorded = U->Count() != FCountBefore || U->Last() != FLastBefore;
            if (!Recorded) {
                if (P->CanAddUndo())
                    if (TUndoItem* S = FRecord.MakeStep()) U->Add(S);
            } else {
                P->ClearRedo();
                U->TrimOlder();
            }
        } else if (HoldsStep(U->Last()) || U->LastIsStray()) {
            U->AtFree(U->Count() - 1);
        }
    }
    if (U) U->Unseal();
    if (Changed) P->Modified = true;
    FRecord.Clear();
    FStep = nullptr;
    FLastBefore = nullptr;
    return Changed;
}

void TEditStep::Forget(TGraphObject* Obj) { FRecord.Forget(Obj); }

void TEditStep::Cancel() {
    if (TVectPicture* P = FRecord.Picture(); P && P->UndoList) P->UndoList->Unseal();
    FRecord.Clear();
    FStep = nullptr;
    FLastBefore = nullptr;
    FCountBefore = 0;
}
