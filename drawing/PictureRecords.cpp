// The drawing record: the current layout (Load, Store), the legacy layout (Load16, read only), the
// compact store (renumbered, objects outside the area dropped) and the results layout (StoreEx).
#include "drawing/DrawAttrs.h"
#include "drawing/GraphObject.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "objects/windows/Progress.h"

#include <cmath>

#include <unordered_map>
#include <vector>

namespace {
constexpr Integer MaxFirstObjectNo = 1 << 30;

void AddProgress(TLayer* L) {
    if (ApplProgress && ApplProgress->Active) ApplProgress->AddValue(L->Objects->Count());
}

void SetLayerPercent(Integer I, Integer Count, bool Always) {
    if (!ApplProgress || !ApplProgress->Active || Count <= 0) return;
    if (Always || ApplProgress->Total <= 0) ApplProgress->SetPercent(Integer(std::nearbyint(double(I) / Count * 100)));
}

// Whether Group is Obj or lies (through its owner groups) inside Obj: making Obj a member would close a
// ring of groups.
bool WouldCycle(TGraphObject* Group, TGraphObject* Obj) {
    for (TGraphObject* G = Group; G; G = G->OwnerGroup)
        if (G == Obj) return true;
    return false;
}

void SetConnectorLayerLook(TLayer* L) {
    L->SetName(QStringLiteral("L"));
    if (TGlobalDrawConfig* C = GlobalDrawConfig()) {
        L->BrushColor = C->ConnectorBrushColor;
        L->PenColor = C->ConnectorPenColor;
    }
}
}  // namespace

// ---- Reading ----

TVectPicture* TVectPicture::Load(TObjectStream& S) {
    std::unique_ptr<TVectPicture> P(new TVectPicture(TBare{}));
    const TStreamSizeScope Size(S);
    const TObjectStream::TReadAhead Ahead(S);
    P->LoadRecord(S);
    return P.release();
}

TVectPicture* TVectPicture::Load16(TObjectStream& S) {
    std::unique_ptr<TVectPicture> P(new TVectPicture(TBare{}));
    const TStreamSizeScope Size(S);
    const TObjectStream::TReadAhead Ahead(S);
    P->LoadRecord16(S);
    return P.release();
}

void TVectPicture::LoadRecord(TObjectStream& S) {
    PendingConnections.reserve(100);
    NameStr = ReadCheckedString(S);
    RequireBytes(S, 1 + 9 * 4);
    PictureType = S.ReadByte();
    Reserved1 = S.ReadInteger();
    // The limits lie within the largest drawing area, whatever the bytes say.
    FXLimit = ClampLimit(S.ReadInteger());
    FYLimit = ClampLimit(S.ReadInteger());
    // Numbering counts up from FirstObjectNo: kept where the count cannot run past 32 bits.
    FirstObjectNo = std::clamp(S.ReadInteger(), -MaxFirstObjectNo, MaxFirstObjectNo);
    LastObjectNo = S.ReadInteger();
    Reserved2 = S.ReadInteger();
    Reserved3 = S.ReadInteger();
    const Integer ViewCount = S.ReadInteger();
    if (ViewCount >= 0) {
        SetStoreViews(true);
        for (Integer I = 0; I < ViewCount; ++I) {
            auto V = std::make_unique<TView>();
            V->Load(S);
            FViews->push_back(V.release());
        }
    }
    ConnectorLayer->Load(S);
    SetConnectorLayerLook(ConnectorLayer);
    AddProgress(ConnectorLayer);
    GroupLayer->Load(S);
    AddProgress(GroupLayer);
    RequireBytes(S, 12);
    const Integer Count = S.ReadInteger();
    ReadZeroPos(S);
    for (Integer I = 0; I < Count; ++I) {
        SetLayerPercent(I + 1, Count, false);
        auto L = std::make_unique<TLayer>();
        L->Load(S);
        AddLayer(L.get());
        AddProgress(L.release());
    }
    ResolveGroups();
    FinishLoad();
}

void TVectPicture::LoadRecord16(TObjectStream& S) {
    PendingConnections.reserve(100);
    RequireBytes(S, 1);
    S.ReadShortStr(NameStr);
    RequireBytes(S, 8);
    FXLimit = ClampLimit(S.ReadInteger());
    FYLimit = ClampLimit(S.ReadInteger());
    ConnectorLayer->Load16(S);
    SetConnectorLayerLook(ConnectorLayer);
    AddProgress(ConnectorLayer);
    // Group membership travels as keys: a member carries the key its group carries.
    auto AttachByKey = [this](TLayer* L) {
        for (Integer I = 0; I < L->Objects->Count(); ++I) {
            TGraphObject* O = L->Objects->Obj(I);
            if (O->OwnerGroupIndex == -1) continue;
            for (Integer J = 0; J < GroupLayer->Objects->Count(); ++J) {
                TGraphObject* G = GroupLayer->Objects->Obj(J);
                // Only a group takes members: another object a damaged record put into "G" would be
                // freed without letting go of them.
                if (G->OwnerGroupIndex != O->OwnerGroupIndex || !dynamic_cast<IGroupMembers*>(G)) continue;
                if (G != O && !O->OwnerGroup && !WouldCycle(G, O)) O->SetOwnerGroup(G);
                break;
            }
        }
    };
    GroupLayer->Load16(S);
    AttachByKey(GroupLayer);
    AddProgress(GroupLayer);
    RequireBytes(S, 10);
    Integer Count = S.ReadSmallIntEmpty();
    if (Count == EmptyInt) Count = 0;
    ReadZeroPos(S);
    for (Integer I = 0; I < Count; ++I) {
        SetLayerPercent(I + 1, Count, true);
        auto L = std::make_unique<TLayer>();
        L->Load16(S);
        AddLayer(L.get());
        TLayer* Added = L.release();
        AttachByKey(Added);
        AddProgress(Added);
    }
    for (TLayer* L : Layers)
        for (Integer I = 0; I < L->Objects->Count(); ++I) L->Objects->Obj(I)->OwnerGroupIndex = -1;
    for (Integer I = 0; I < GroupLayer->Objects->Count(); ++I) GroupLayer->Objects->Obj(I)->OwnerGroupIndex = -1;
    FinishLoad();
}

void TVectPicture::ReadZeroPos(TObjectStream& S) {
    // A coordinate like any other, unless it says "none".
    const Integer ZX = S.ReadInteger(), ZY = S.ReadInteger();
    ZeroPosX = ZX == EmptyInt ? ZX : LimitCoord(ZX);
    ZeroPosY = ZY == EmptyInt ? ZY : LimitCoord(ZY);
}

void TVectPicture::ResolveGroups() {
    for (Integer I = 0; I < GroupLayer->Objects->Count(); ++I) {
        TGraphObject* G = GroupLayer->Objects->Obj(I);
        auto* M = dynamic_cast<IGroupMembers*>(G);
        if (!M) continue;
        std::vector<Integer> Numbers;
        Numbers.swap(M->StoredMembers());
        for (Integer N : Numbers) {
            TGraphObject* O = ObjectByNumber(N);
            if (!O) O = GroupLayer->ObjectByNumber(N);
            // A damaged record may name the group itself, a member of another group or a ring.
            if (O && !O->OwnerGroup && !WouldCycle(G, O)) O->SetOwnerGroup(G);
        }
    }
}

void TVectPicture::RemoveEmptyGroups() {
    // A group whose only members are empty groups is empty too once they go, wherever it stands in the
    // list: the groups to remove are found first, innermost first, then freed in that order.
    // A record may put a group on a user layer too: it gets no members there (only the groups of "G"
    // take theirs), and an empty group would copy as nothing and paste from empty bounds.
    std::unordered_map<TGraphObject*, Integer> Left;
    std::vector<TGraphObject*> Empty;
    std::vector<TLayer*> All{GroupLayer};
    All.insert(All.end(), Layers.begin(), Layers.end());
    for (TLayer* L : All)
        for (Integer I = L->Objects->Count() - 1; I >= 0; --I) {
            TGraphObject* G = L->Objects->Obj(I);
            if (G->ObjClass != okGroup) continue;
            Left[G] = G->Dependents->Count();
            if (G->Dependents->Count() == 0) Empty.push_back(G);
        }
    for (size_t I = 0; I < Empty.size(); ++I) {
        auto Owner = Left.find(Empty[I]->OwnerGroup);
        if (Owner != Left.end() && --Owner->second == 0) Empty.push_back(Owner->first);
    }
    for (TGraphObject* G : Empty) {
        G->SetOwnerGroup(nullptr);
        ForgetObject(G);
        FreeObject(G);
    }
}

void TVectPicture::FinishLoad() {
    // The connector and group layers are the drawing's own: nothing offers to freeze them, and a frozen
    // one (a damaged record) would take copies that no delete or undo could take back.
    ConnectorLayer->SetFrozen(false);
    GroupLayer->SetFrozen(false);
    FCurLayer = Layers.empty() ? nullptr : Layers.front();
    Selection.reserve(50);
    MovingObjects.reserve(50);
    RemoveEmptyGroups();
    FindBaseLayer();
    SetActiveLayer(BaseLayer);
    Modified = false;
}

// ---- Numbers ----

void TVectPicture::Renumber(Integer& Counter) {
    FirstObjectNo = Counter;
    ConnectorLayer->AssignNumbers(Counter);
    GroupLayer->AssignNumbers(Counter);
    const Integer Off = DrawState().WorldOffset;
    const Integer L = -Off, T = -Off, R = FXLimit - Off, B = FYLimit - Off;
    for (size_t I = 0; I < Layers.size(); ++I) {
        TLayer* Lay = Layers[I];
        Lay->Order = Integer(I);
        // Objects wholly outside the drawing area are not kept (the area is all a drawing has). The list
        // is closed up once, after the walk (the objects stay in it, marked, until then).
        {
            TLayerRemovalBatch Removal;
            std::vector<TGraphObject*> Outside;
            for (Integer J = Lay->Objects->Count() - 1; J >= 0; --J) {
                TGraphObject* O = Lay->Objects->Obj(J);
                if (O->Layer && !O->TouchesRect(L, T, R, B)) Outside.push_back(O);
            }
            // The connectors and undo steps let go of them in one walk, not one per object.
            ForgetJoinsAndSteps(Outside);
            for (TGraphObject* O : Outside) {
                if (O->OwnerGroup) O->SetOwnerGroup(nullptr);
                ForgetObject(O, false);
                Removal.FreeLater(O);
            }
        }
        Lay->AssignNumbers(Counter);
    }
    LastObjectNo = Counter - 1;
}

void TVectPicture::NumberObjects() {
    Integer Counter = FirstObjectNo;
    ConnectorLayer->AssignNumbers(Counter);
    GroupLayer->AssignNumbers(Counter);
    for (size_t I = 0; I < Layers.size(); ++I) {
        Layers[I]->Order = Integer(I);
        Layers[I]->AssignNumbers(Counter);
    }
    LastObjectNo = Counter - 1;
}

// ---- Writing ----

void TVectPicture::RemoveLooseConnectors() {
    for (Integer I = ConnectorLayer->Objects->Count() - 1; I >= 0; --I) {
        TGraphObject* C = ConnectorLayer->Objects->Obj(I);
        if (C->Dependents->Count() > 0) continue;
        ForgetObject(C);
        C->Unlink();
        FreeObject(C);
    }
}

void TVectPicture::WriteRecord(TObjectStream& S, bool Ex) {
    // Members and references are written as numbers: they must be the objects' numbers now.
    NumberObjects();
    S.WriteString(NameStr);
    S.WriteByte(PictureType);
    S.WriteInteger(Reserved1);
    S.WriteInteger(FXLimit);
    S.WriteInteger(FYLimit);
    S.WriteInteger(FirstObjectNo);
    S.WriteInteger(LastObjectNo);
    S.WriteInteger(Reserved2);
    S.WriteInteger(Reserved3);
    if (Ex || !FViews) {
        S.WriteInteger(-1);
    } else {
        S.WriteInteger(Integer(FViews->size()));
        for (TView* V : *FViews) V->Store(S);
    }
    ConnectorLayer->Store(S);
    AddProgress(ConnectorLayer);
    GroupLayer->Store(S);
    AddProgress(GroupLayer);
    S.WriteInteger(Integer(Layers.size()));
    S.WriteInteger(ZeroPosX);
    S.WriteInteger(ZeroPosY);
    const Integer Count = Integer(Layers.size());
    for (Integer I = 0; I < Count; ++I) {
        SetLayerPercent(I + 1, Count, false);
        if (Ex)
            Layers[size_t(I)]->StoreEx(S);
        else
            Layers[size_t(I)]->Store(S);
        AddProgress(Layers[size_t(I)]);
    }
}

void TVectPicture::Store(TObjectStream& S) {
    RemoveLooseConnectors();
    WriteRecord(S, false);
    Modified = false;
}

void TVectPicture::StoreEx(TObjectStream& S) { WriteRecord(S, true); }

void TVectPicture::StoreCompact(TObjectStream& S) {
    Renumber(DrawState().ObjectCounter);
    Store(S);
}

void TVectPicture::StoreLayers(TObjectStream& S) {
    NumberObjects();
    S.WriteInteger(Integer(Layers.size()));
    for (TLayer* L : Layers) L->Store(S);
    GroupLayer->Store(S);
}
