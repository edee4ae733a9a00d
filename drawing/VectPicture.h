#pragma once
// TVectPicture: the drawing document. It owns its layers (the user layers in painting and stored order,
// and the special layers: connectors "L", groups "G", selection handles "S"), keeps the drawing's limits,
// zero position and optional views, the windows that show it, the selection, the objects being moved,
// the undo and redo lists and the events through which the editor and plotting customise it. It reads
// and writes the drawing record (current, legacy, compact and results layouts). The editing commands
// are in PictureEdit.cpp, the records in PictureRecords.cpp.
#include "drawing/DrawState.h"
#include "drawing/DrawingSource.h"
#include "drawing/HitGrid.h"
#include "drawing/Layer.h"
#include "drawing/ObjectSet.h"
#include "drawing/config/DrawWindowIntf.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TGraphObject;
class TPictureUndo;
class TUndoDelete;
class TUndoPaste;
class TView;
class TTimer;
class TGraphClipBoard;

// What the group class offers the document: the member numbers its record carried, kept from reading
// until the document resolves them into members.
class IGroupMembers {
public:
    virtual ~IGroupMembers() = default;
    virtual std::vector<Integer>& StoredMembers() = 0;
};

// What a layer selector on a toolbar offers the document (a combo box of layer names).
class ILayerCombo {
public:
    virtual ~ILayerCombo() = default;
    virtual void Clear() = 0;
    virtual void SetSorted(bool Value) = 0;
    virtual void Add(const String& Name) = 0;
    virtual void Insert(Integer Index, const String& Name) = 0;
    virtual Integer Count() const = 0;
    virtual String Item(Integer Index) const = 0;
    virtual String Text() const = 0;
    // Selects the entry of that name; False when there is none.
    virtual bool Select(const String& Name) = 0;
    virtual void SelectIndex(Integer Index) = 0;
};

class TVectPicture : public TObject, public IDrawingSource {
    DECLARE_CLASS(TVectPicture, TObject)
public:
    TVectPicture();
    ~TVectPicture() override;
    TVectPicture(const TVectPicture&) = delete;
    TVectPicture& operator=(const TVectPicture&) = delete;

    // The drawing from the current record (raises EObjectStream on damaged bytes; nothing is left
    // behind). The caller runs ResolveAfterLoad.
    static TVectPicture* Load(TObjectStream& S);
    // The drawing from the legacy record.
    static TVectPicture* Load16(TObjectStream& S);
    virtual void Store(TObjectStream& S);
    virtual void StoreCompact(TObjectStream& S);
    virtual void StoreEx(TObjectStream& S);
    virtual TVectPicture* GetLinkedPicture() { return nullptr; }

    // ---- Fields of the record ----
    String Name;  // the component name that error messages quote
    String NameStr;
    Byte PictureType = 0;
    Integer Reserved1 = EmptyInt;
    Integer FirstObjectNo = 0, LastObjectNo = 0;
    Integer Reserved2 = 0, Reserved3 = 0;
    bool SystemEdit = false;
    bool ReadOnly = false;
    bool ResultPicture = false;
    // Zero position of the rulers and the snap grid; ZeroPosY empty: none.
    Integer ZeroPosX = 0;
    Integer ZeroPosY = -2147483647;

    // ---- Layers: owned. The user layers in order; the base layer has Id 0 ----
    std::vector<TLayer*> Layers;
    TLayer* ConnectorLayer;
    TLayer* GroupLayer;
    TLayer* SelectionLayer;
    TLayer* BaseLayer = nullptr;
    TLayer* ActiveLayer = nullptr;

    // ---- Not owned ----
    // Ordered sets: a bulk edit asks and removes once per object.
    TObjectSet Selection;
    TObjectSet MovingObjects;
    // The hosts of the moving objects when the move began: a label moved without its host lets go of
    // it, and the move's undo step takes it back.
    std::vector<std::pair<TGraphObject*, TGraphObject*>> MoveHosts;
    std::vector<IDrawWindow*> Windows;
    std::vector<TGraphObject*> PendingConnections;  // sorted by kind byte, duplicates allowed
    // Set while a selection small enough to be wiped object by object is deleted: connectors wipe
    // themselves at once then.
    bool ErasingObjectByObject = false;
    TGraphObject* HotObject = nullptr;
    TGraphObject* FoundObject = nullptr;
    TGraphObject* CurrentObject = nullptr;
    TObject* BlockCatalogue = nullptr;
    TObject* PlotData = nullptr;
    ILayerCombo* LayerCombo = nullptr;
    // Owned: the copy that follows the mouse while an object is dragged.
    TGraphObject* DragCopy = nullptr;

    Byte EditMode = 0;
    bool MultiSelecting = false;
    bool Modified = false;
    bool Updating = false;
    TRect MovingBox{0, 0, 0, 0};
    TPoint MoveRest{0, 0};
    // What the moving objects have moved since BeginMove (the steps ClampMoveDelta handed out): the
    // move's undo step takes this, not the way the mouse or the keys went.
    TPoint MoveDone{0, 0};
    // Whether the move went by the clamp (the window's keys and mouse): only such a move can come to
    // nothing at its end; the commands that move objects themselves between BeginMove and EndMove do not.
    bool MoveClamped = false;
    // BeginMove ran and EndMove has not yet: a move under way. A drag of a selection the picture will not
    // move (CanMove: a group with a member on a frozen layer, only group members) never begins one.
    bool MoveBegun = false;
    // The box of every moving object's own area and place: a move keeps it within the records' range
    // (MaxRecordCoord), or no further out than it already lies.
    TRect MoveReach{0, 0, -1, -1};

    // Owned; nil while undo (redo) is off.
    TPictureUndo* UndoList = nullptr;
    TPictureUndo* RedoList = nullptr;
    TTimer* RedrawTimer = nullptr;
    TTimer* PanTimer = nullptr;

    // ---- Events ----
    std::function<void(TVectPicture*, TGraphObject*, Integer, Integer, TGraphObject*&)> OnGetConnectedToObjectForObject;
    std::function<void(TVectPicture*, TGraphObject*, bool)> OnObjectSelChange;
    std::function<void(TVectPicture*, TLayer*)> OnCurLayerChange;
    std::function<void(TObject*)> OnBeginMulSelect, OnEndMulSelect;
    std::function<void(TVectPicture*)> OnAddedLayersDuringPaste;
    std::function<void(TVectPicture*, Integer, Integer, Integer, TLayer*&, TGraphObject*&, bool&)> OnGetNewGraphObject;
    std::function<void(TObject*, Integer, Integer)> OnZeroPosChange;
    std::function<void(TObject*, bool&)> OnPlot, OnPlotPrev, OnPlotFormat;
    std::function<void(TObject*, const String&, Integer, bool&, TLayer*&)> OnEditLayers;
    std::function<void(TObject*)> OnEditLayersEnd;
    std::function<void(TObject*, TGraphObject*, bool&)> OnEditLabels;
    std::function<void(TVectPicture*)> OnNextTop, OnNextLeft, OnNextRight;

    // ---- Properties ----
    TLayer* CurLayer() const { return FCurLayer; }
    void SetCurLayer(TLayer* L);
    Integer XLimit() const { return FXLimit; }
    Integer YLimit() const { return FYLimit; }
    // A limit as the drawing keeps it: at most the largest area (WorldSize), which a limit below 1 also
    // becomes.
    static Integer ClampLimit(Integer V);
    void SetXLimit(Integer V);
    void SetYLimit(Integer V);
    void SetReadOnly(bool V);
    bool UndoEnabled() const { return UndoList != nullptr; }
    bool RedoEnabled() const { return RedoList != nullptr; }
    void SetUndoEnabled(bool V);
    void SetRedoEnabled(bool V);
    void EnableUndo(bool Undo, bool Redo);
    // The stored views; nil while the drawing keeps none.
    std::vector<TView*>* Views() const { return FViews.get(); }
    bool StoreViews() const { return FViews != nullptr; }
    void SetStoreViews(bool V);

    // ---- Layer bookkeeping ----
    // Raises EGraphError 20109 when a user layer of that name exists.
    void AddLayer(TLayer* L);
    // Takes a user layer out without freeing it.
    void RemoveLayer(TLayer* L);
    TLayer* FindLayer(const String& Name) const;
    TLayer* LayerByName(const String& Name) const { return FindLayer(Name); }
    TLayer* FindLayerById(Integer Id) const;
    Integer LayerIndex(const String& Name) const;
    // A new user layer appended to the drawing.
    TLayer* NewLayer(const String& Name);
    virtual void FindBaseLayer();
    void CreateBaseLayer();
    void RemoveEmptyLayers();
    void CopyLayersTo(TVectPicture* Target);
    void SetActiveLayer(TLayer* L);
    void SetLayerCombo(ILayerCombo* Combo);
    void FillLayerCombo();
    void SetSystemEdit(bool V) { SystemEdit = V; }

    // ---- Windows and timers ----
    void AddWindow(IDrawWindow* W);
    void RemoveWindow(IDrawWindow* W);
    void DetachWindows();
    void StartTimers();
    void FreeTimers();
    void RepaintWindows();
    void RepaintAllWindows();
    bool SetZeroPos(Integer X, Integer Y);

    // ---- Objects and numbers ----
    TGraphObject* ObjectByNumber(Integer N) const;
    TGraphObject* FindByIdStr(const String& Name) const;
    // Numbers "L", "G" and the user layers from Counter on; user-layer objects wholly outside the
    // drawing area are freed first.
    virtual void Renumber(Integer& Counter);
    // Fresh numbers from FirstObjectNo on, dropping nothing: what every writer does first, so that the
    // member and reference numbers it writes are those of the objects.
    void NumberObjects();
    void AssignNumbers() { NumberObjects(); }
    void ResolveAfterLoad();
    void RelinkBlocks();
    void CollectBlocks(TObjectCollection* List);
    // Every layer's record and objects in the current layout (the user layers and "G").
    void StoreLayers(TObjectStream& S);

    // ---- Undo ----
    bool CanAddUndo() const;
    // An undo or redo step is being replayed: what the objects do at the end of a move is then the
    // step's to give back (no object deletes itself or looks for a new host meanwhile).
    bool Replaying() const;
    // Set while the objects end a move that came to nothing (EndMove): it changes nothing, so no object
    // fixes its shape or deletes itself at its end (nothing would record it but an older step).
    bool EndingMoveOfNothing = false;
    void ClearUndo();
    void ClearRedo();
    virtual TUndoDelete* NewUndoDelete(Integer Count);
    virtual TUndoPaste* NewUndoPaste(Integer Count);

    // ---- Events fired for others ----
    virtual void DoObjectSelChange(TGraphObject* Obj, bool Selected);
    TGraphObject* GetConnectedToObject(TGraphObject* Obj, Integer X, Integer Y);
    void BeginMulSelect();
    void EndMulSelect();

    // ---- Painting, hit tests and handles (PicturePaint.cpp) ----
    // The user layers in order, then the group frames; "L" and "S" are the window's to paint.
    void Paint(HDC Dc, double Scale) override;
    // The printable user layers in ColorMode, clipped to the device context's clip box.
    virtual void PaintForPrint(HDC Dc, Integer ColorMode);
    // The printable user layers shifted by MoveDeltaX, MoveDeltaY; SelectedOnly: the selected objects.
    void PaintForExport(HDC Dc, bool SelectedOnly) override;
    // The XOR image of the objects being moved (or of the object under construction); drawn twice it
    // leaves the pixels as they were.
    void PaintMovingObjects(HDC Dc);
    // The block family: the drawing painted inside another one as a block, every object of the
    // visible user layers but insertion points in PaintMode (then back in its own mode). PaintAt
    // shifts by (DX, DY); PaintTransformed turns as well (x' = DX + x Cos + y Sin, y' = DY + y Cos -
    // x Sin). The ByLayer forms keep the attributes the caller prepared (the layer the block lies on)
    // for every object without attributes of its own.
    void PaintAt(HDC Dc, double Scale, Integer DX, Integer DY, Byte PaintMode);
    void PaintAtByLayer(HDC Dc, double Scale, Integer DX, Integer DY, Byte PaintMode);
    void PaintTransformed(HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin, Byte PaintMode);
    void PaintTransformedByLayer(HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin,
                                 Byte PaintMode);
    // The same on the screen of every attached window.
    void EraseMovingObjects();
    Integer MinDistance(Integer X, Integer Y);
    TRect GetExtents(bool SelectedOnly) override;
    // The drawing as a metafile file (by the name's extension) or on the clipboard (MetafileExport.h).
    bool SaveAsMetafile(String& FileName, bool Backup);
    bool CopyMetafileToClipboard(bool SelectedOnly);
    virtual void SetHotObject(TGraphObject* Obj);
    void SetFoundObject(TGraphObject* Obj);
    // Handles by 1-based position (empty positions allowed); owned.
    TGraphObject* GetSelector(Integer I) const;
    void SetSelector(Integer I, TGraphObject* Sel);
    Integer SelectorCount() const { return Integer(Handles.size()); }
    void ShowPointSelector(Integer X, Integer Y, IDrawWindow* Wnd);
    void RemovePointSelectors(IDrawWindow* Wnd);
    // Rebuilds the handles: those of the one selected object, none for several.
    virtual void UpdateSelectors();
    virtual void HideSelectors();
    virtual void ShowSelectors();
    void RemoveSelectorsFromLayer();
    void ClearHandleList();
    virtual void ClearHandles();
    std::vector<TGraphObject*> Handles;

    // ---- Selection (PictureEdit.cpp) ----
    TGraphObject* AddToSelection(TGraphObject* Obj);
    // Selects Obj's top-level owner; with Toggle a selected one is unselected instead. The selected
    // object, or nil.
    TGraphObject* SelectObject(TGraphObject* Obj, bool Toggle);
    void Deselect(TGraphObject* Obj);
    void DeselectAll(TGraphObject* Keep = nullptr);
    // Rubber band: objects inside it (SelInWindow without Ctrl) or touching it join the selection.
    void SelectInRect(Integer X1, Integer Y1, Integer X2, Integer Y2);
    void RemoveFromSelection(TGraphObject* Obj);
    // The object out of Selection, and a group's members (nested too) with it.
    void RemoveFromSelectionWithMembers(TGraphObject* Obj);
    void RemoveFromMoving(TGraphObject* Obj);

    // ---- Moving ----
    void BeginMove();
    void ClampMoveDelta(Integer& DX, Integer& DY);
    // A step of Box by (DX, DY) by a move's rule, the part cut off added to Owed (ClampMoveDelta's and
    // ClampHandleStep's rule, apart from a move's state).
    void ClampStep(const TRect& Box, const TRect& Reach, TPoint& Owed, Integer& DX, Integer& DY) const;
    // One step of a handle at At outside a drag (the window's keys), by the rule of a drag: the handle
    // stays inside the drawing area and the records' range. The state of a move is left as it was.
    void ClampHandleStep(TPoint At, Integer& DX, Integer& DY) const;
    // OnlyStarted: only the objects whose move began are ended (a click that moved nothing: ending a move
    // that never began would take a mark's host or the zero position from its place again, a change
    // the click records no step for). A move that never began (MoveBegun) ends nothing at all.
    void EndMove(bool OnlyStarted = false);
    void QueueConnection(TGraphObject* Obj);
    void UnqueueConnection(TGraphObject* Obj);
    virtual void ResolveConnections();

    // ---- Deleting and the clipboard ----
    void DeleteObject(TGraphObject* Obj, bool AddToPrevious = false, bool ClearSelectionHandles = true,
                      bool RecordUndo = false);
    void DeleteSelection();
    bool CutSelection();
    bool CopySelection();
    void PasteAt(Integer X, Integer Y);
    void MirrorLeft(Integer Grid);
    void MirrorRight(Integer Grid);
    void MirrorTop(Integer Grid);
    void MirrorBottom(Integer Grid);
    virtual bool CanPasteObject(TGraphObject*) { return true; }
    void GroupSelection();
    virtual void UnGroupSelection();
    void MoveSelectionToCurLayer();

    // ---- Enable tests ----
    bool CanUndo() const;
    bool CanRedo() const;
    bool CanCopy() const;
    bool CanPaste() const;
    bool CanDelete() const;
    bool CanMove() const;
    bool CanChangeLayer() const;
    bool CanGroup() const;
    bool CanUnGroup() const;
    bool CanMirror() const { return CanDelete(); }
    bool CanAddNext() const;

    // ---- Commands handed to the events ----
    TLayer* EditLayers(const String& LayerName, Integer Mode);
    TLayer* PickLayer(const String& Name) { return EditLayers(Name, 1); }
    void EditLayersSetActive() { SetActiveLayer(EditLayers(String(), 0)); }
    void EditLabels(TGraphObject* LabelObject);
    // Without an installed printer message 10336 and nothing else; else OnPlot, the plot job's handler,
    // then the plot of this drawing alone (PlottedPicture set and PlotData cleared meanwhile).
    void Plot();
    void PlotFormat();
    void PlotPrev();
    void NextTop();
    void NextLeft();
    void NextRight();

    // ---- Whole-drawing operations ----
    void SetEditMode(Byte Mode);
    virtual void CopyTo(TVectPicture*& Dest);
    // Refused with message 20128 (false, nothing changed) when a coordinate or size would leave the
    // records' range (MaxRecordCoord); the undo steps no longer match the drawing and are dropped.
    bool ScaleObjects(double Factor);
    // Whether scaling by Factor keeps every object within the records' range.
    bool ScaleFits(double Factor);
    void FlipHorizontal() { MirrorObjectsX(0); }
    void FlipVertical() { MirrorObjectsY(0); }
    void MirrorObjectsX(Integer A);
    void MirrorObjectsY(Integer A);
    void OffsetObjects(Integer DX, Integer DY);
    bool SetTextById(const String& Name, const String& Text, bool WithOwners, bool Show);

    // The object of the visible user layers nearest to X, Y within MaxDist, other than Exclude; on equal
    // distance the later one. Nil when none.
    virtual TGraphObject* ObjectAt(Integer X, Integer Y, Integer MaxDist, TGraphObject* Exclude);
    // The same answer from the objects themselves, every one measured in the rule's order without the
    // kept boxes: what debug builds compare ObjectAt with.
    TGraphObject* ObjectAtUncached(Integer X, Integer Y, Integer MaxDist, TGraphObject* Exclude);
    // How many times the hit test has gathered its boxes (for the tests of when it drops them).
    Integer HitBoxBuilds() const { return FHitBoxes.Builds; }
    // How many times it has sorted them into cells.
    Integer HitCellBuilds() const { return FHitBoxes.GridBuilds; }
    // Undo items and the layers tell the drawing that an object is being freed. Without JoinsAndSteps
    // only the drawing's own references go: the caller let the connectors and undo steps go of it
    // with ForgetJoinsAndSteps.
    void ForgetObject(TGraphObject* Obj, bool JoinsAndSteps = true);
    // Objects about to be freed together: the connectors of "L" and the undo steps let go of all of
    // them in one walk each (once per object, freeing n objects cost n times the connectors and the
    // steps' lists).
    void ForgetJoinsAndSteps(const std::vector<TGraphObject*>& Objs);
    // The drawing is being freed: it refers to no object any more, so its layers free their objects
    // without telling it.
    bool Closing() const { return FClosing; }

protected:
    // For the loaders: no base layer, no undo lists.
    struct TBare {};
    explicit TVectPicture(TBare);

private:
    void MakeSpecialLayers();
    void PaintAsBlock(HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin, Byte PaintMode,
                      bool ByLayer);
    void LoadRecord(TObjectStream& S);
    void LoadRecord16(TObjectStream& S);
    void FinishLoad();
    void WriteRecord(TObjectStream& S, bool Ex);
    void RemoveLooseConnectors();
    void ResolveGroups();
    void RemoveEmptyGroups();
    void ReadZeroPos(TObjectStream& S);
    // The paste target: every user layer in a collection Clone can extend; new layers join the drawing.
    friend class TGraphClipBoard;
    friend class TLayerSet;
    void MirrorCopy(int Edge, Integer Grid);
    void FreeHandles();
    bool IsBatch() const;

    // The hit test's boxes of the user layers' objects, kept while the drawings' change count stands
    // (NoteDrawingChange, drawing/Layer.h) and the user layers are the same: one contiguous array scanned
    // before any object is read.
    struct THitBoxes {
        using TBox = THitGrid::TBox;
        // Per object: the box bounds the distance (hbBox), or gives it (a rectangle's inset outline,
        // hbRect; a text's box, hbText: no need to read the object); it bounds it and tells where the
        // figure lies in it (an ellipse's ring between its radii about the box's centre, hbEllipse; a
        // quarter arc's whole ellipse's, hbArc; a slanted line on the box's diagonal from top left,
        // hbFall, or from bottom left, hbRise: a point far from those is judged from the box alone);
        // no bound (the class measures otherwise, hbNone); a bound beyond 32 bits, read from the object
        // when its full-range box is a candidate (hbWide). The classes with a box measure no distance
        // below zero. The kinds up to hbRise go into the cells' entries with their boxes.
        enum : Byte { hbBox, hbRect, hbText, hbEllipse, hbArc, hbFall, hbRise, hbNone, hbWide };
        uint64_t Count = 0;
        bool Built = false;
        Integer Builds = 0;
        std::vector<TLayer*> Layers;
        std::vector<TLayerObjects*> Lists;
        std::vector<size_t> Ends;  // per layer, the end of its range
        std::vector<TBox> Boxes;
        std::vector<TGraphObject*> Objects;
        std::vector<Byte> Kinds;
        // The cells over the boxes (drawing/HitGrid.h), made at the second hit test on the same boxes: a
        // drawing that changes between every two hit tests (a drag) pays for no cells.
        THitGrid Grid;
        std::vector<THitGrid::TEntry> Near;  // a hit test's boxes in a ring of cells
        Integer Queries = 0;
        Integer GridBuilds = 0;
    };
    static Integer KeptDistance(Byte Kind, const THitBoxes::TBox& B, TGraphObject* O, Integer X, Integer Y);
    bool HitBoxesCurrent() const;
    void BuildHitBoxes();
    // The walk over all kept boxes.
    TGraphObject* ScanHitBoxes(Integer X, Integer Y, Integer MaxDist, TGraphObject* Exclude);
    // The same pick from the boxes in the cells near the point; false when it cannot answer (no cells
    // yet, or a reach below zero) and the walk over all boxes is to.
    bool PickFromCells(Integer X, Integer Y, Integer MaxDist, TGraphObject* Exclude, TGraphObject*& Result);
    THitBoxes FHitBoxes;

    TLayer* FCurLayer = nullptr;
    bool FClosing = false;
    Integer FXLimit = 32000, FYLimit = 32000;
    std::unique_ptr<std::vector<TView*>> FViews;
    Integer FMulSelect = 0;
};

// Makes a group of the selected top-level objects and puts it on "G" (the group class sets it); nil:
// grouping is not available.
extern TGraphObject* (*MakeGroupFromSelection)(TVectPicture* Picture);
