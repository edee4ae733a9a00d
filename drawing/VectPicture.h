#pragma once
// TVectPicture: the drawing document, as far as the object base, the layers, the handles and undo use
// it: its layers (user layers and the special ones: connectors "L", groups "G", selection handles "S"),
// the selection, the objects being moved, the windows that show it and the two undo lists. The
// document's records, events and editing commands build on this class.
#include "drawing/Layer.h"
#include "drawing/DrawState.h"
#include "editor/DrawWindowIntf.h"

#include <vector>

class TGraphObject;
class TPictureUndo;
class TUndoDelete;
class TUndoPaste;

class TVectPicture : public TObject {
    DECLARE_CLASS(TVectPicture, TObject)
public:
    TVectPicture();
    ~TVectPicture() override;

    // Layers: owned. The base layer "0" is the first user layer.
    std::vector<TLayer*> Layers;
    TLayer* ConnectorLayer;
    TLayer* GroupLayer;
    TLayer* SelectionLayer;
    // Not owned.
    std::vector<TGraphObject*> Selection;
    std::vector<TGraphObject*> MovingObjects;
    std::vector<IDrawWindow*> Windows;
    TGraphObject* HotObject = nullptr;
    bool SystemEdit = false;
    bool ReadOnly = false;
    bool ResultPicture = false;
    // Zero position of user coordinates; ZeroPosY empty: none.
    Integer ZeroPosX = 0;
    Integer ZeroPosY = -2147483647;
    // Owned; nil while undo (redo) is off.
    TPictureUndo* UndoList = nullptr;
    TPictureUndo* RedoList = nullptr;

    // Layer bookkeeping (SetPicture of a layer calls these).
    void AddLayer(TLayer* L);
    void RemoveLayer(TLayer* L);
    // The user layer named Name (exact comparison), nil when none.
    TLayer* FindLayer(const String& Name) const;
    // A new user layer appended to the picture.
    TLayer* NewLayer(const String& Name);
    TGraphObject* ObjectByNumber(Integer N) const;
    void AssignNumbers();
    // Every layer's record and objects in the current layout: what a drawing stores of them.
    void StoreLayers(TObjectStream& S);

    void EnableUndo(bool Undo, bool Redo);
    bool CanAddUndo() const;
    void ClearUndo();
    void ClearRedo();
    TUndoDelete* NewUndoDelete(Integer Count);
    TUndoPaste* NewUndoPaste(Integer Count);

    // Selection.
    virtual void DoObjectSelChange(TGraphObject*, bool) {}
    virtual void ClearHandles();
    virtual void HideSelectors() {}
    virtual void ShowSelectors() {}
    void BeginMulSelect() { ++FMulSelect; }
    void EndMulSelect() {
        if (FMulSelect > 0) --FMulSelect;
    }
    void AddToSelection(TGraphObject* Obj);
    // Selects Obj's top-level owner; with Toggle a selected one is unselected instead. The selected
    // object, or nil.
    TGraphObject* SelectObject(TGraphObject* Obj, bool Toggle);
    void Deselect(TGraphObject* Obj);
    void DeselectAll();
    void RemoveFromSelection(TGraphObject* Obj);
    void RemoveFromMoving(TGraphObject* Obj);
    // Deletes the selected objects that may be deleted: into CurrentUndoDelete when one is being filled,
    // else freed.
    void DeleteSelection();
    void DeleteObject(TGraphObject* Obj);
    // Dissolves the selected groups; the group object's module does it.
    virtual void UnGroupSelection() {}
    // Labels and other attached objects find their hosts again.
    virtual void ResolveConnections();
    // The object under a point within Dist, other than Except; the painting module finds it.
    virtual TGraphObject* ObjectAt(Integer, Integer, Integer, TGraphObject*) { return nullptr; }
    // Undo items tell the picture that an object they hold is being freed elsewhere.
    void ForgetObject(TGraphObject* Obj);

private:
    Integer FMulSelect = 0;
};
