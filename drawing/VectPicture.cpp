#include "drawing/VectPicture.h"

#include "drawing/DrawState.h"
#include "drawing/GraphObject.h"
#include "drawing/Undo.h"
#include "drawing/UpdateRegion.h"

#include <algorithm>

IMPLEMENT_CLASS(TVectPicture, TObject)

namespace {
template <class T> void Remove(std::vector<T*>& V, T* Item) { V.erase(std::remove(V.begin(), V.end(), Item), V.end()); }

TLayer* SpecialLayer(const char* Name) {
    auto* L = new TLayer();
    L->SetName(QString::fromLatin1(Name));
    L->SetCanRemove(false);
    return L;
}
}  // namespace

TVectPicture::TVectPicture()
    : ConnectorLayer(SpecialLayer("L")), GroupLayer(SpecialLayer("G")), SelectionLayer(SpecialLayer("S")) {
    for (TLayer* L : {ConnectorLayer, GroupLayer, SelectionLayer}) L->Picture = this;
    TLayer* Base = new TLayer();
    Base->Id = 0;
    Base->EditOptions = 4062;
    Base->SetCanRemove(false);
    AddLayer(Base);
}

TVectPicture::~TVectPicture() {
    // Undo first: a deletion record holds objects that still name their former layers.
    delete UndoList;
    UndoList = nullptr;
    delete RedoList;
    RedoList = nullptr;
    Selection.clear();
    MovingObjects.clear();
    HotObject = nullptr;
    SelectionLayer->UnlinkAll();
    for (TLayer* L : {SelectionLayer, GroupLayer, ConnectorLayer}) {
        L->Picture = nullptr;
        delete L;
    }
    while (!Layers.empty()) delete Layers.back();  // each removes itself
}

void TVectPicture::AddLayer(TLayer* L) {
    if (std::find(Layers.begin(), Layers.end(), L) == Layers.end()) Layers.push_back(L);
    L->Picture = this;
}

void TVectPicture::RemoveLayer(TLayer* L) {
    Remove(Layers, L);
    if (L->Picture == this) L->Picture = nullptr;
}

TLayer* TVectPicture::FindLayer(const String& Name) const {
    for (TLayer* L : Layers)
        if (L->GetName() == Name) return L;
    return nullptr;
}

TLayer* TVectPicture::NewLayer(const String& Name) {
    auto* L = new TLayer();
    L->SetName(Name);
    AddLayer(L);
    return L;
}

TGraphObject* TVectPicture::ObjectByNumber(Integer N) const {
    for (TLayer* L : Layers)
        if (TGraphObject* O = L->ObjectByNumber(N)) return O;
    return nullptr;
}

void TVectPicture::AssignNumbers() {
    Integer Counter = 0;
    for (TLayer* L : Layers) L->AssignNumbers(Counter);
}

void TVectPicture::StoreLayers(TObjectStream& S) {
    AssignNumbers();
    S.WriteInteger(Integer(Layers.size()));
    for (TLayer* L : Layers) L->Store(S);
    GroupLayer->Store(S);
}

void TVectPicture::EnableUndo(bool Undo, bool Redo) {
    if (Undo && !UndoList) UndoList = new TPictureUndo(this);
    if (!Undo) {
        delete UndoList;
        UndoList = nullptr;
    }
    if (Redo && !RedoList) RedoList = new TPictureUndo(this);
    if (!Redo) {
        delete RedoList;
        RedoList = nullptr;
    }
}

bool TVectPicture::CanAddUndo() const { return UndoList && !UndoList->Executing && !ReadOnly; }

void TVectPicture::ClearUndo() {
    if (UndoList) UndoList->Clear();
}

void TVectPicture::ClearRedo() {
    if (RedoList) RedoList->Clear();
}

TUndoDelete* TVectPicture::NewUndoDelete(Integer) {
    auto* D = new TUndoDelete();
    DrawState().CurrentUndoDelete = D;
    return D;
}

TUndoPaste* TVectPicture::NewUndoPaste(Integer Count) {
    auto* P = new TUndoPaste();
    P->Objects.reserve(size_t(std::max(Count, 0)));
    DrawState().CurrentUndoPaste = P;
    return P;
}

void TVectPicture::ClearHandles() {
    HotObject = nullptr;
    SelectionLayer->UnlinkAll();
}

void TVectPicture::AddToSelection(TGraphObject* Obj) {
    if (!Obj) return;
    Obj->MarkSelected();
}

TGraphObject* TVectPicture::SelectObject(TGraphObject* Obj, bool Toggle) {
    if (!Obj) return nullptr;
    TFlagScope Sel(DrawState().Selecting, true);
    while (Obj->OwnerGroup) Obj = Obj->OwnerGroup;
    if (std::find(Selection.begin(), Selection.end(), Obj) != Selection.end()) {
        if (!Toggle) return Obj;
        Obj->UnselectRedraw();
        RemoveFromSelection(Obj);
        if (!Selection.empty())
            Selection.front()->Select();
        else
            ClearHandles();
        return nullptr;
    }
    Obj->Select();
    return Obj;
}

void TVectPicture::Deselect(TGraphObject* Obj) {
    if (!Obj) return;
    if (Obj->PaintMode == pmSelected || Obj->PaintMode == pmFoundSelected) Obj->UnselectRedraw();
    RemoveFromSelection(Obj);
}

void TVectPicture::DeselectAll() {
    ClearHandles();
    TFlagScope Sel(DrawState().Selecting, true);
    std::vector<TGraphObject*> Was;
    Was.swap(Selection);
    if (Was.empty()) return;
    TUpdateRegion R;
    for (TGraphObject* O : Was) {
        O->Unselect();
        O->AddToRegion(&R);
        O->PaintMode = pmNormal;
    }
    if (!Windows.empty()) R.Invalidate(this, false);
}

void TVectPicture::RemoveFromSelection(TGraphObject* Obj) { Remove(Selection, Obj); }

void TVectPicture::RemoveFromMoving(TGraphObject* Obj) { Remove(MovingObjects, Obj); }

void TVectPicture::DeleteObject(TGraphObject* Obj) {
    if (!Obj || !Obj->CanDelete()) return;
    if (TUndoDelete* D = DrawState().CurrentUndoDelete) {
        D->AddObject(Obj);
        return;
    }
    ForgetObject(Obj);
    FreeObject(Obj);
}

void TVectPicture::DeleteSelection() {
    std::vector<TGraphObject*> Sel = Selection;
    for (TGraphObject* O : Sel) {
        if (!O->CanDelete()) continue;
        RemoveFromSelection(O);
        DeleteObject(O);
    }
}

void TVectPicture::ResolveConnections() {
    for (TLayer* L : Layers)
        for (Integer I = 0; I < L->Objects->Count(); ++I) L->Objects->Obj(I)->ResolveConnection();
}

void TVectPicture::ForgetObject(TGraphObject* Obj) {
    RemoveFromSelection(Obj);
    RemoveFromMoving(Obj);
    if (HotObject == Obj) HotObject = nullptr;
    for (TPictureUndo* U : {UndoList, RedoList})
        if (U)
            for (TObject* I : *U) static_cast<TUndoItem*>(I)->ForgetObject(Obj);
}
