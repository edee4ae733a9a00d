/*
 * Holds a drawing together: its layers, the windows that show it, the selection and the undo and
 * redo lists. Objects are looked up through Layers; the special layers for connectors, groups and
 * the selection stand outside that list and are handled apart. Layers come and go through AddLayer
 * and RemoveLayer, which set Modified and repaint unless Updating or PaintingSuppressed is set.
 * ForgetObject drops the references held to an object from the selection, windows, connectors and
 * undo steps. Destruction follows a strict order, since layers, groups and undo records refer to
 * one another.
 */
#include "drawing/VectPicture.h"

#include "drawing/DrawState.h"
#include "drawing/GraphObject.h"
#include "drawing/Seams.h"
#include "drawing/Undo.h"
#include "drawing/UpdateRegion.h"
#include "drawing/config/DrawConfig.h"
#include "platform/core/StringTable.h"
#include "platform/forms/Forms.h"

#include <algorithm>

IMPLEMENT_CLASS(TVectPicture, TObject)

TGraphObject* (*MakeGroupFromSelection)(TVectPicture* Picture) = nullptr;

namespace {
template <class T> void Remove(std::vector<T*>& V, T* Item) {
    // Removes each occurrence of Item and keeps the order of the rest; the item itself is not
    // freed.
    if (!V.empty()) V.erase(std::remove(V.begin(), V.end(), Item), V.end());
}

TLayer* SpecialLayer(const char* Name) {
    auto* L = new TLayer();
    L->SetName(QString::fromLatin1(Name));
    L->SetCanRemove(false);
    return L;
}
}  // namespace

void TVectPicture::MakeSpecialLayers() {
    ConnectorLayer = SpecialLayer("L");
    GroupLayer = SpecialLayer("G");
    SelectionLayer = SpecialLayer("S");
    // Without a global configuration the special layers keep the colours TLayer gave them.
    if (TGlobalDrawConfig* C = GlobalDrawConfig()) {
        GroupLayer->PenColor = C->GroupFrameColor;
        SelectionLayer->BrushColor = C->SelectorColor;
        ConnectorLayer->BrushColor = C->ConnectorBrushColor;
        ConnectorLayer->PenColor = C->ConnectorPenColor;
    }
    // These layers never pass through AddLayer, so their Picture has to be set here.
    for (TLayer* L : {ConnectorLayer, GroupLayer, SelectionLayer}) L->Picture = this;
}

// Leaves out the base layer and the undo lists that the default constructor sets up.
TVectPicture::TVectPicture(TBare) { MakeSpecialLayers(); }

TVectPicture::TVectPicture() {
    MakeSpecialLayers();
    {
        // Updating keeps AddLayer from repainting while the base layer goes in.
        TFlagScope U(Updating, true);
        CreateBaseLayer();
        SetActiveLayer(BaseLayer);
    }
    EnableUndo(true, true);
}

TVectPicture::~TVectPicture() {
    TDrawState& St = DrawState();
    if (St.PlottedPicture == this) St.PlottedPicture = nullptr;
    if (PlotData) PlotServices().PictureFreed(PlotData, this);
    FreeTimers();
    // Undo first: a deletion record holds objects that still name their former layers.
    delete UndoList;
    // The list pointers are cleared because RemoveLayer and ForgetJoinsAndSteps, if reached while
    // the layers are freed, test them before use.
    UndoList = nullptr;
    delete RedoList;
    RedoList = nullptr;
    // Set directly and not through SetCurLayer, so OnCurLayerChange does not fire for a picture
    // being destroyed.
    FCurLayer = nullptr;
    if (DragCopy) {
        FreeObject(DragCopy);
        DragCopy = nullptr;
    }
    SelectionLayer->UnlinkAll();
    FreeHandles();
    DetachWindows();
    Selection.clear();
    MovingObjects.clear();
    PendingConnections.clear();
    MoveHosts.clear();
    HotObject = FoundObject = CurrentObject = nullptr;
    FClosing = true;
    // "G" goes before the user layers: a group lets go of its members as it is freed, and they must
    // still be there.
    GroupLayer->Picture = nullptr;
    delete ConnectorLayer;
    // ForgetJoinsAndSteps skips the connector pass once this is null, so objects freed later do
    // not reach the deleted layer.
    ConnectorLayer = nullptr;
    delete GroupLayer;
    GroupLayer = nullptr;
    while (!Layers.empty()) delete Layers.back();  // each removes itself
    // This layer outlives the user layers because RemoveLayer calls its UnlinkAll.
    SelectionLayer->Picture = nullptr;
    delete SelectionLayer;
    // The vector holds plain pointers, so the views need deleting here; FViews frees just the
    // vector.
    if (FViews)
        for (TView* V : *FViews) delete V;
}

// ---- Properties ----

Integer TVectPicture::ClampLimit(Integer V) {
    const Integer World = DrawState().WorldSize;
    // A limit of 0 or less is no drawing area at all (the compact store would drop every object
    // outside it): such a limit is the largest area, which loses nothing.
    if (V < 1) {
        qWarning("Drawing limit %d read as %d", V, World);
        return World;
    }
    // A limit larger than the world is cut down to it; a smaller positive one is kept.
    return std::min(V, World);
}

void TVectPicture::SetCurLayer(TLayer* L) {
    if (L == FCurLayer) return;
    // Stored before the event, so a handler that reads the current layer sees the new one, which
    // may be null.
    FCurLayer = L;
    if (OnCurLayerChange) OnCurLayerChange(this, L);
}

void TVectPicture::SetXLimit(Integer V) {
    // Clamping comes before the comparison: a request beyond the world size changes nothing when
    // the limit is already at that size.
    V = ClampLimit(V);
    if (V == FXLimit) return;
    FXLimit = V;
    for (IDrawWindow* W : Windows) {
        W->UpdateScrollRange();
        W->ReapplyScale();
    }
}

void TVectPicture::SetYLimit(Integer V) {
    V = ClampLimit(V);
    if (V == FYLimit) return;
    FYLimit = V;
    for (IDrawWindow* W : Windows) {
        W->UpdateScrollRange();
        W->ReapplyScale();
    }
}

void TVectPicture::SetReadOnly(bool V) {
    if (V == ReadOnly) return;
    ReadOnly = V;
    // Both lists are deleted with their steps. Turning ReadOnly off does not bring them back;
    // EnableUndo has to be called again.
    if (V) EnableUndo(false, false);
}

void TVectPicture::SetUndoEnabled(bool V) {
    // Enabling twice keeps the existing list and its steps. Enabling on a read-only picture takes
    // the other branch and deletes the list.
    if (V && !ReadOnly) {
        if (!UndoList) UndoList = new TPictureUndo(this);
    } else {
        delete UndoList;
        UndoList = nullptr;
    }
}

void TVectPicture::SetRedoEnabled(bool V) {
    // Follows the same rules as SetUndoEnabled, but on its own list, so either can be on without
    // the other.
    if (V && !ReadOnly) {
        if (!RedoList) RedoList = new TPictureUndo(this);
    } else {
        delete RedoList;
        RedoList = nullptr;
    }
}

void TVectPicture::EnableUndo(bool Undo, bool Redo) {
    SetUndoEnabled(Undo);
    SetRedoEnabled(Redo);
}

void TVectPicture::SetStoreViews(bool V) {
    // A null FViews means that views are not kept. Switching on again leaves existing views alone;
    // switching off deletes them.
    if (V) {
        if (!FViews) {
            FViews = std::make_unique<std::vector<TView*>>();
            FViews->reserve(2);
        }
    } else if (FViews) {
        for (TView* W : *FViews) delete W;
        FViews.reset();
    }
}

// ---- Layers ----

void TVectPicture::AddLayer(TLayer* L) {
    // Adding a layer that is already listed just renews its Picture, with no repaint and no change
    // to Modified.
    if (std::find(Layers.begin(), Layers.end(), L) != Layers.end()) {
        L->Picture = this;
        return;
    }
    // Layer names are unique within a picture. The throw comes before anything is changed, so the
    // caller still owns L.
    if (FindLayer(L->GetName()))
        throw EGraphError(FmtLoadStr(20109, {Name, L->GetName()}));
    Layers.push_back(L);
    L->Picture = this;
    // The first layer of a picture becomes the current one.
    if (Layers.size() == 1) SetCurLayer(L);
    Modified = true;
    RepaintWindows();
}

void TVectPicture::RemoveLayer(TLayer* L) {
    // The object tables mirror the selection: they let go of it with the drawing.
    for (TGraphObject* O : Selection.take()) DoObjectSelChange(O, false);
    MovingObjects.clear();
    if (DragCopy) {
        FreeObject(DragCopy);
        DragCopy = nullptr;
    }
    SelectionLayer->UnlinkAll();
    if (L->Picture == this) L->Picture = nullptr;
    // The layer is only unlisted, not deleted: the caller owns it from here on.
    Remove(Layers, L);
    // The first remaining layer takes over without OnCurLayerChange. ActiveLayer and BaseLayer get
    // no replacement here and become null.
    if (FCurLayer == L) FCurLayer = Layers.empty() ? nullptr : Layers.front();
    if (ActiveLayer == L) ActiveLayer = nullptr;
    if (BaseLayer == L) BaseLayer = nullptr;
    // Undo records can hold objects that still name the removed layer, so the steps are dropped
    // with it.
    ClearUndo();
    ClearRedo();
    Modified = true;
    RepaintWindows();
}

TLayer* TVectPicture::FindLayer(const String& LName) const {
    for (TLayer* L : Layers)
        if (L->GetName() == LName) return L;
    return nullptr;
}

TLayer* TVectPicture::FindLayerById(Integer Id) const {
    for (TLayer* L : Layers)
        if (L->Id == Id) return L;
    return nullptr;
}

Integer TVectPicture::LayerIndex(const String& LName) const {
    for (size_t I = 0; I < Layers.size(); ++I)
        if (Layers[I]->GetName() == LName) return Integer(I);
    return -1;
}

TLayer* TVectPicture::NewLayer(const String& LName) {
    // The unique_ptr frees the layer if AddLayer throws on a duplicate name; it lets go once
    // Layers holds the pointer.
    auto L = std::make_unique<TLayer>();
    L->SetName(LName);
    AddLayer(L.get());
    return L.release();
}

void TVectPicture::FindBaseLayer() {
    // Id 0 marks the base layer. If no layer has it, one named "0" is taken and given that Id;
    // with neither, BaseLayer stays null.
    BaseLayer = FindLayerById(0);
    if (BaseLayer) return;
    BaseLayer = FindLayer(QStringLiteral("0"));
    if (BaseLayer) BaseLayer->Id = 0;
}

void TVectPicture::CreateBaseLayer() {
    if (BaseLayer) return;
    auto L = std::make_unique<TLayer>();
    L->Id = 0;
    L->PenWidth = 1;
    L->BrushColor = 0xFFFFFF;
    L->PenColor = 0;
    L->SetCanRemove(false);
    L->EditOptions = 4062;
    // BaseLayer is set after AddLayer succeeds, so a throw leaves it null and the layer freed.
    AddLayer(L.get());
    BaseLayer = L.release();
}

void TVectPicture::RemoveEmptyLayers() {
    // Collected first, because RemoveLayer changes Layers and would upset a loop over it.
    std::vector<TLayer*> Empty;
    for (TLayer* L : Layers)
        if (L->Objects->Count() == 0) Empty.push_back(L);
    for (TLayer* L : Empty) {
        // Passing null falls back to the layer with Id 0. That can be L itself, and on a read-only
        // picture the call does nothing, so the next line clears what is left.
        if (L == ActiveLayer) SetActiveLayer(nullptr);
        if (L == ActiveLayer) ActiveLayer = nullptr;
        if (L == BaseLayer) {
            BaseLayer = nullptr;
            if (ActiveLayer == L) ActiveLayer = nullptr;
        }
        RemoveLayer(L);
        delete L;
    }
}

void TVectPicture::CopyLayersTo(TVectPicture* Target) {
    for (TLayer* L : Layers) {
        // Layers are matched by name. Settings of an existing layer are overwritten; the objects
        // are not copied.
        TLayer* T = Target->FindLayer(L->GetName());
        if (!T) {
            TFlagScope U(Target->Updating, true);
            T = Target->NewLayer(L->GetName());
        }
        T->Flags = L->Flags;
        T->PenColor = L->PenColor;
        T->BrushColor = L->BrushColor;
        T->PenWidth = L->PenWidth;
        T->PenStyle = L->PenStyle;
        T->BrushStyle = L->BrushStyle;
        T->FontName = L->FontName;
        T->FontSize = L->FontSize;
        T->FontStyle = L->FontStyle;
        T->FontCharSet = L->FontCharSet;
        T->Id = L->Id;
        T->EditOptions = L->EditOptions;
        T->Objects->SetDuplicates(true);
    }
    // Puts the target's layers in the source's order, with its extra layers behind. For source A,
    // B and target X, B, A: A moves to the front, giving A, X, B, then B moves to index 1, giving
    // A, B, X.
    for (size_t I = 0; I < Layers.size(); ++I) {
        Integer N = Target->LayerIndex(Layers[I]->GetName());
        if (N >= 0 && size_t(N) != I && I < Target->Layers.size()) {
            TLayer* T = Target->Layers[size_t(N)];
            Target->Layers.erase(Target->Layers.begin() + N);
            Target->Layers.insert(Target->Layers.begin() + Integer(I), T);
        }
    }
}

void TVectPicture::SetActiveLayer(TLayer* L) {
    // Null is let through even when ActiveLayer is already null, so that the fallback to Id 0 is
    // tried again.
    if ((L == ActiveLayer && L) || ReadOnly) return;
    ActiveLayer = L ? L : FindLayerById(0);
    if (LayerCombo && ActiveLayer && !DrawState().FillingLayerCombo) {
        if (!LayerCombo->Select(ActiveLayer->GetName()) && LayerCombo->Count() > 0) {
            LayerCombo->SelectIndex(0);
            // FillLayerCombo ends the list with an entry that is not taken from a layer, so a
            // single entry names no layer to switch to.
            if (LayerCombo->Count() > 1)
                if (TLayer* F = FindLayer(LayerCombo->Item(0))) ActiveLayer = F;
        }
    }
}

void TVectPicture::SetLayerCombo(ILayerCombo* Combo) {
    if (Combo == LayerCombo) return;
    LayerCombo = Combo;
    // Cleared so that SetActiveLayer does not return early when BaseLayer was already active and
    // the new combo gets its selection.
    ActiveLayer = nullptr;
    SetActiveLayer(BaseLayer);
    FillLayerCombo();
}

void TVectPicture::FillLayerCombo() {
    if (!LayerCombo || ReadOnly) return;
    // While this flag is set, SetActiveLayer leaves the combo alone, so a call made during filling
    // cannot select in a half-filled list.
    TFlagScope F(DrawState().FillingLayerCombo, true);
    // Read before Clear, which would take the combo's text away.
    const String Remembered = ActiveLayer ? ActiveLayer->GetName() : LayerCombo->Text();
    LayerCombo->Clear();
    LayerCombo->SetSorted(true);
    for (TLayer* L : Layers)
        if (L->Id != 0 && (L->CanRemove() || SystemEdit)) LayerCombo->Add(L->GetName());
    // Sorting covers just the ordinary layers; it goes off so that "0" stays first and the extra
    // entry last.
    LayerCombo->SetSorted(false);
    if (FindLayerById(0)) LayerCombo->Insert(0, QStringLiteral("0"));
    LayerCombo->Add(LoadStr(10361));
    if (!LayerCombo->Select(Remembered)) {
        LayerCombo->SelectIndex(0);
        if (LayerCombo->Count() > 1)
            if (TLayer* L = FindLayer(LayerCombo->Item(0))) ActiveLayer = L;
    }
}

// ---- Windows and timers ----

void TVectPicture::AddWindow(IDrawWindow* W) {
    // Null and already listed windows are ignored, so a window is never listed twice.
    if (!W || std::find(Windows.begin(), Windows.end(), W) != Windows.end()) return;
    Windows.push_back(W);
    W->SetPicture(this);
    W->UpdateRulerZeros();
    // Timers live as long as there are windows: the first one starts them and RemoveWindow frees
    // them with the last.
    if (!RedrawTimer || !PanTimer) StartTimers();
}

void TVectPicture::RemoveWindow(IDrawWindow* W) {
    auto It = std::find(Windows.begin(), Windows.end(), W);
    if (It == Windows.end()) return;
    Windows.erase(It);
    W->SetPicture(nullptr);
    if (!Updating && !DrawState().PaintingSuppressed && !W->Destroying()) W->Repaint();
    if (Windows.empty()) FreeTimers();
}

void TVectPicture::DetachWindows() {
    std::vector<IDrawWindow*> Was;
    // The list is emptied before the windows are told, so a call back into RemoveWindow finds
    // nothing and cannot disturb the loop.
    Was.swap(Windows);
    for (IDrawWindow* W : Was) W->SetPicture(nullptr);
}

void TVectPicture::StartTimers() {
    TGlobalDrawConfig* C = GlobalDrawConfig();
    if (!RedrawTimer) {
        RedrawTimer = new TTimer(nullptr);
        RedrawTimer->SetEnabled(false);
        // The lower bound of 1 keeps a zero or negative setting from reaching the conversion to
        // unsigned, where -1 would become a huge interval.
        RedrawTimer->SetInterval(Cardinal(C ? std::max(C->DrawDelay, 1) : 300));
        TTimer* T = RedrawTimer;
        // The timer disables itself when it fires, so each enabling gives one tick.
        RedrawTimer->SetOnTimer([T](TObject*) { T->SetEnabled(false); });
    }
    if (!PanTimer) {
        PanTimer = new TTimer(nullptr);
        PanTimer->SetEnabled(false);
        PanTimer->SetInterval(Cardinal(C ? std::max(C->PanTimerInterval, 1) : 50));
    }
}

void TVectPicture::FreeTimers() {
    delete RedrawTimer;
    RedrawTimer = nullptr;
    delete PanTimer;
    PanTimer = nullptr;
}

void TVectPicture::RepaintWindows() {
    if (Updating || DrawState().PaintingSuppressed) return;
    for (IDrawWindow* W : Windows)
        if (W->Visible()) W->Repaint();
}

void TVectPicture::RepaintAllWindows() {
    // Unlike RepaintWindows, this ignores Updating, PaintingSuppressed and whether a window is
    // visible.
    for (IDrawWindow* W : Windows) W->Repaint();
}

bool TVectPicture::SetZeroPos(Integer X, Integer Y) {
    if (X == ZeroPosX && Y == ZeroPosY) return false;
    ZeroPosX = X;
    ZeroPosY = Y;
    // The new position is stored before the event and the rulers, so both can read it; the result
    // tells whether anything changed.
    if (OnZeroPosChange) OnZeroPosChange(this, X, Y);
    for (IDrawWindow* W : Windows) W->UpdateRulerZeros();
    return true;
}

// ---- Objects ----

TGraphObject* TVectPicture::ObjectByNumber(Integer N) const {
    for (TLayer* L : Layers)
        if (TGraphObject* O = L->ObjectByNumber(N)) return O;
    return nullptr;
}

TGraphObject* TVectPicture::FindByIdStr(const String& IdName) const {
    for (TLayer* L : Layers)
        if (TGraphObject* O = L->FindByIdStr(IdName)) return O;
    return nullptr;
}

void TVectPicture::ResolveAfterLoad() {
    // Each pass runs over all layers before the next begins, so the second can rely on the first
    // being complete for references across layers.
    for (TLayer* L : Layers) L->ResolveRefsPass();
    for (TLayer* L : Layers) L->ResolveRefsPass2();
    RelinkBlocks();
}

void TVectPicture::RelinkBlocks() {
    for (TLayer* L : Layers) {
        if (const auto* Some = L->Objects->ToResolve()) {
            // Walks a copy, so the loop stays valid even if RelinkBlock alters the list. A layer
            // without such a list has all its objects relinked instead.
            for (TGraphObject* O : std::vector<TGraphObject*>(*Some)) O->RelinkBlock();
            continue;
        }
        for (Integer I = 0; I < L->Objects->Count(); ++I) L->PassObject(I)->RelinkBlock();
    }
}

void TVectPicture::CollectBlocks(TObjectCollection* List) {
    for (TLayer* L : Layers)
        if (L->Visible()) L->CollectBlocks(List);
}

// ---- Undo ----

bool TVectPicture::CanAddUndo() const { return UndoList && !UndoList->Executing && !ReadOnly; }

bool TVectPicture::Replaying() const { return (UndoList && UndoList->Executing) || (RedoList && RedoList->Executing); }

void TVectPicture::ClearUndo() {
    // A list that is executing is left alone, since clearing it would free the step being run.
    if (UndoList && !UndoList->Executing) UndoList->Clear();
}

void TVectPicture::ClearRedo() {
    if (RedoList && !RedoList->Executing) RedoList->Clear();
}

TUndoDelete* TVectPicture::NewUndoDelete(Integer Count) {
    auto* D = new TUndoDelete();
    D->Reserve(size_t(std::max(Count, 0)));
    // The new record is also published in the shared draw state. It is not put into UndoList here;
    // that is left to the caller.
    DrawState().CurrentUndoDelete = D;
    return D;
}

TUndoPaste* TVectPicture::NewUndoPaste(Integer Count) {
    auto* P = new TUndoPaste();
    // A negative Count is read as 0; converted to size_t directly, it would ask for an enormous
    // reserve.
    P->Objects.reserve(size_t(std::max(Count, 0)));
    DrawState().CurrentUndoPaste = P;
    return P;
}

// ---- Events ----

void TVectPicture::DoObjectSelChange(TGraphObject* Obj, bool Selected) {
    if (OnObjectSelChange) OnObjectSelChange(this, Obj, Selected);
}

TGraphObject* TVectPicture::GetConnectedToObject(TGraphObject* Obj, Integer X, Integer Y) {
    // Stays null when no handler is set or the handler finds nothing.
    TGraphObject* Found = nullptr;
    if (OnGetConnectedToObjectForObject) OnGetConnectedToObjectForObject(this, Obj, X, Y, Found);
    return Found;
}

void TVectPicture::BeginMulSelect() {
    ++FMulSelect;
    MultiSelecting = true;
    if (OnBeginMulSelect) OnBeginMulSelect(this);
}

void TVectPicture::EndMulSelect() {
    // An extra End call leaves the counter at 0 instead of taking it below.
    if (FMulSelect > 0) --FMulSelect;
    if (OnEndMulSelect) OnEndMulSelect(this);
}

void TVectPicture::ForgetObject(TGraphObject* Obj, bool JoinsAndSteps) {
    // The event fires only for an object that was selected, and after it has left the selection.
    if (Selection.contains(Obj)) {
        RemoveFromSelection(Obj);
        DoObjectSelChange(Obj, false);  // the object tables hold the selection
    }
    RemoveFromMoving(Obj);
    Remove(PendingConnections, Obj);
    // MoveHosts holds pairs, and a pair goes when either side is Obj.
    MoveHosts.erase(std::remove_if(MoveHosts.begin(), MoveHosts.end(),
                                   [Obj](const auto& L) { return L.first == Obj || L.second == Obj; }),
                    MoveHosts.end());
    if (HotObject == Obj) HotObject = nullptr;
    if (FoundObject == Obj) FoundObject = nullptr;
    if (CurrentObject == Obj) CurrentObject = nullptr;
    for (IDrawWindow* W : Windows) W->ForgetObject(Obj);
    // A caller dropping many objects can pass false and then call ForgetJoinsAndSteps once for all
    // of them, which saves walking the connectors and undo steps for each.
    if (JoinsAndSteps) ForgetJoinsAndSteps({Obj});
}

void TVectPicture::ForgetJoinsAndSteps(const std::vector<TGraphObject*>& Objs) {
    if (Objs.empty()) return;
    const TForgottenObjects Gone(Objs);
    // A connector lists the objects joined at it without being their host (and other connectors never).
    if (ConnectorLayer)
        for (Integer I = 0; I < ConnectorLayer->Objects->Count(); ++I) {
            TGraphObject* C = ConnectorLayer->Objects->Obj(I);
            if (C->ObjClass != okConnector) continue;
            // Runs backwards because AtDelete moves the later entries down; going forwards would
            // skip the one after each deletion.
            for (Integer K = C->Dependents->Count() - 1; K >= 0; --K) {
                TGraphObject* D = C->DependentAt(K);
                if (Gone.Has(D) && D->Layer != ConnectorLayer) C->Dependents->AtDelete(K);
            }
        }
    // Either list can be null when undo or redo is off. The cast below needs each entry of these
    // lists to be a TUndoItem.
    for (TPictureUndo* U : {UndoList, RedoList})
        if (U)
            for (TObject* I : *U) static_cast<TUndoItem*>(I)->ForgetObjects(Gone);
}
