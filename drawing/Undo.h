#pragma once
// Drawing undo and redo: TPictureUndo, the two lists a picture keeps, and the item classes. An editing
// operation records one item; Undo executes the last one and puts its opposite on the redo list, Redo
// the reverse. Items refer to the objects they concern (a deletion holds the deleted objects) and replay
// the change through the objects' and the picture's operations.
#include "drawing/GraphObject.h"
#include "drawing/Layer.h"
#include "objects/tools/UndoRedo.h"

#include <unordered_set>
#include <utility>
#include <vector>

class TVectPicture;
class TLayer;
class TLayerRemovalBatch;

class TUndoItem : public TCustomUndoItem {
    DECLARE_CLASS(TUndoItem, TCustomUndoItem)
public:
    // An item that undoes what Execute is about to do, made before Execute; nil: none.
    virtual TUndoItem* CreateOpposite(TVectPicture*) { return nullptr; }
    virtual void Execute(bool IsUndo, TVectPicture* Picture) = 0;
    virtual void ForgetObject(TGraphObject*) {}
    // Many objects at once: one by one, unless the item holds lists, which it then walks once.
    virtual void ForgetObjects(const TForgottenObjects& Gone) {
        for (TGraphObject* O : Gone.Objs) ForgetObject(O);
    }
    virtual void AddObject(TGraphObject*) {}

    // What the drawing's bytes hold besides its objects, as it was before the step: the capacities of
    // the object lists (stored with the lists: a paste that grew "G" past 50, undone, must not leave the
    // grown capacity in the bytes) and the zero position (the zero mark sets it where a move leaves it;
    // replayed, the mark leaves it alone, and the step puts it back). Replaying the step puts them back
    // with the objects. Kept once, when the step is recorded or made.
    void KeepState(TVectPicture* Picture);
    void RestoreState(TVectPicture* Picture) const;
    // The same from a state taken earlier (capacities by list, zero position).
    void KeepStateAs(const std::vector<std::pair<const TLayer*, std::pair<Integer, Integer>>>& Lists, TPoint ZeroPos);
    bool HasState() const { return FStateKept; }
    void TakeState(const TUndoItem& From) {
        FCapacities = From.FCapacities;
        FZeroPos = From.FZeroPos;
        FStateKept = From.FStateKept;
    }

private:
    std::vector<std::pair<const TLayer*, Integer>> FCapacities;
    TPoint FZeroPos{0, 0};
    bool FStateKept = false;
};

class TPictureUndo : public TCustomUndoRedo {
    DECLARE_CLASS(TPictureUndo, TCustomUndoRedo)
public:
    explicit TPictureUndo(TVectPicture* APicture);
    ~TPictureUndo() override;
    TVectPicture* Picture;

    void Undo() override;
    void Redo() override;
    void Add(TUndoItem* Item);
    void AddKeepRedo(TUndoItem* Item);
    void AddSubItem(TUndoItem* Item);
    void AddSubItemKeepRedo(TUndoItem* Item);
    // An edit's step put on the list as the edit starts: the redo list stays and no older step makes
    // room until the edit is done and has changed the drawing (drawing/EditRecord.h).
    void Open(TUndoItem* Item);
    // Older steps past the limit go (the last one stays).
    void TrimOlder();
    TUndoItem* Last() const;
    // While a window's edit is under way the steps before it are closed: what its end records (a shape
    // fixed, a line deleted at zero length) joins the edit's own step, or starts one when the edit has
    // none on the list (a stray), never a step the edit did not make.
    void Seal();
    void Unseal();
    // The last step is a stray of the sealed edit: what its end recorded, with no step of its own.
    bool LastIsStray() const { return FStray && Last() == FStray; }

protected:
    void FreeItem(TObject* Item) override;

private:
    bool FSealed = false;
    // The last step when the list was sealed (nil: none), and the stray step begun since.
    TUndoItem* FSealedLast = nullptr;
    TUndoItem* FStray = nullptr;
    void Run(bool IsUndo);
    void AddItem(TUndoItem* Item, bool ClearRedo);
    void AddSub(TUndoItem* Item, bool ClearRedo);
    void Trim();
};

// A list of object references (not owning).
using TObjRefs = std::vector<TGraphObject*>;

class TUndoSynchroObject : public TUndoItem {
    DECLARE_CLASS(TUndoSynchroObject, TUndoItem)
public:
    TUndoSynchroObject(TGraphObject* AA, TGraphObject* AB) : A(AA), B(AB) {}
    TGraphObject* A;
    TGraphObject* B;
    void GetUndoCaption(String& S) override;
    TUndoItem* CreateOpposite(TVectPicture*) override { return new TUndoSynchroObject(A, B); }
    void Execute(bool IsUndo, TVectPicture* Picture) override;
    void ForgetObject(TGraphObject* Obj) override;
};

// The hosts a move changed (a mark or label moved without its host lets go of it, a lookup by place may
// give it another), given back when the move's step is replayed: moves, handle drags and label drags.
class TMoveHosts {
public:
    virtual ~TMoveHosts() = default;
    // Objects whose host the move changed, each with the host it has once the step has run (nil: none).
    std::vector<std::pair<TGraphObject*, TGraphObject*>> Hosts;
    // Set by the end of the move the step records (which hands the hosts over) and on opposites.
    bool HostsTaken = false;
    // From the hosts the moving objects had when the move began (nil for none).
    void TakeHosts(const std::vector<std::pair<TGraphObject*, TGraphObject*>>& Before);
    // For an opposite step: the objects of Of with the hosts they have now.
    void OppositeHosts(const TMoveHosts& Of);
    // Gives each object of Hosts its host (objects and hosts in the drawing only).
    void RestoreHosts();
    void ForgetHost(TGraphObject* Obj);
    void ForgetHosts(const TForgottenObjects& Gone);
};

class TUndoMove : public TUndoItem, public TMoveHosts {
    DECLARE_CLASS(TUndoMove, TUndoItem)
public:
    explicit TUndoMove(Integer Capacity = 10) { Objects.reserve(size_t(std::max(Capacity, 0))); }
    // The selection that was moved.
    TObjRefs Objects;
    Integer DX = 0, DY = 0;
    // Every object the move moved: the selection and what it dragged along (dependents, members), also
    // those that are no longer attached afterwards. Empty: the selection with what it drags now.
    TObjRefs Moved;
    void AddSelection(TVectPicture* Picture);
    void GetUndoCaption(String& S) override;
    TUndoItem* CreateOpposite(TVectPicture*) override;
    void Execute(bool IsUndo, TVectPicture* Picture) override;
    void ForgetObject(TGraphObject* Obj) override;
    void ForgetObjects(const TForgottenObjects& Gone) override;
};

class TUndoGroup : public TUndoItem {
    DECLARE_CLASS(TUndoGroup, TUndoItem)
public:
    explicit TUndoGroup(TGraphObject* AGroup) : Group(AGroup) {}
    TGraphObject* Group;
    void GetUndoCaption(String& S) override;
    void GetRedoCaption(String& S) override;
    TUndoItem* CreateOpposite(TVectPicture*) override;
    void Execute(bool IsUndo, TVectPicture* Picture) override;
    void ForgetObject(TGraphObject* Obj) override;
};

class TUndoUnGroup : public TUndoItem {
    DECLARE_CLASS(TUndoUnGroup, TUndoItem)
public:
    // Every selected group (kind 110) that is not itself a member.
    explicit TUndoUnGroup(TVectPicture* Picture);
    TUndoUnGroup() = default;
    // Groups still dissolved (off the group layer) belong to the step: they die with it.
    ~TUndoUnGroup() override;
    TObjRefs Groups;
    // Where each group stood in its layer ("G", or the user layer a record put it on): it goes back there.
    std::vector<Integer> Positions;
    std::vector<TLayer*> Homes;
    // Records G (on its layer) with its place.
    void Remember(TGraphObject* G);
    // Records the groups with their places, each layer walked once.
    void RememberAll(const TObjRefs& Gs);
    void GetUndoCaption(String& S) override;
    void GetRedoCaption(String& S) override;
    TUndoItem* CreateOpposite(TVectPicture*) override;
    void Execute(bool IsUndo, TVectPicture* Picture) override;
    void ForgetObject(TGraphObject* Obj) override;
    void ForgetObjects(const TForgottenObjects& Gone) override;
};

// The opposite of an ungroup step. Redoing an ungroup puts it on the undo list, where it stands for
// the grouping made again, so it is named so there.
class TUndoMultyGroup : public TUndoItem {
    DECLARE_CLASS(TUndoMultyGroup, TUndoItem)
public:
    TObjRefs Groups;
    void GetUndoCaption(String& S) override;
    void GetRedoCaption(String& S) override;
    TUndoItem* CreateOpposite(TVectPicture*) override;
    void Execute(bool IsUndo, TVectPicture* Picture) override;
    void ForgetObject(TGraphObject* Obj) override;
    void ForgetObjects(const TForgottenObjects& Gone) override;
};

class TUndoPaste : public TUndoItem {
    DECLARE_CLASS(TUndoPaste, TUndoItem)
public:
    TObjRefs Objects;
    // Made by a paste (or its redo): the objects' frozen layers are thawed while it runs. The redo of a
    // deletion leaves what stood on frozen layers, as the deletion did.
    bool TakesFrozen = true;
    void GetUndoCaption(String& S) override;
    void GetRedoCaption(String& S) override;
    TUndoItem* CreateOpposite(TVectPicture* Picture) override;
    void Execute(bool IsUndo, TVectPicture* Picture) override;
    void ForgetObject(TGraphObject* Obj) override;
    void ForgetObjects(const TForgottenObjects& Gone) override;
};

class TUndoDelete : public TUndoItem {
    DECLARE_CLASS(TUndoDelete, TUndoItem)
public:
    ~TUndoDelete() override;
    // The deleted objects, owned; each keeps its former Layer and Partner.
    TObjRefs Objects;
    // Where each stood in its layer's painting order when it was deleted.
    std::vector<Integer> Positions;
    // The host each was attached to (a label's object), nil for none.
    TObjRefs Hosts;
    // Group memberships the deletion dissolved, member and group, in member order.
    std::vector<std::pair<TGraphObject*, TGraphObject*>> Memberships;
    // Dependents the deletion took off a deleted host without taking them (group members, which go with
    // their group or stay with it, and those on frozen layers), and that host.
    std::vector<std::pair<TGraphObject*, TGraphObject*>> Detached;
    // A paste taken back (its opposite keeps thawing frozen layers), not a deletion.
    bool TakesFrozen = false;
    // Set while a deletion is redone: the dependents it may take with their hosts (those the deletion
    // took); the others it leaves, taken off their hosts, as the deletion did.
    const std::unordered_set<TGraphObject*>* Only = nullptr;
    void GetUndoCaption(String& S) override;
    void GetRedoCaption(String& S) override;
    TUndoItem* CreateOpposite(TVectPicture* Picture) override;
    void Execute(bool IsUndo, TVectPicture* Picture) override;
    void ForgetObject(TGraphObject* Obj) override;
    void ForgetObjects(const TForgottenObjects& Gone) override;
    void AddObject(TGraphObject* Obj) override;
    // Room for N objects (the table of held ones grown at once rather than doubled and filled again).
    void Reserve(size_t N);

private:
    // A place a removal batch fills in when its layers close their lists up.
    static constexpr Integer PendingPosition = -2;
    // A held object is unlinked (Take unlinks it, Execute marks the ones it keeps): a linked one is
    // answered without the table, which a deletion of 10^5 objects read and wrote at random.
    bool Holds(TGraphObject* Obj) {
        if (!(Obj->StateFlags & sfUnlinked)) return false;
        CatchUpHeld();
        return FHeld.Get(Obj) > 0;
    }
    // The table follows Objects only when asked about an unlinked object: a deletion whose objects lead
    // back to none fills none.
    void CatchUpHeld();
    size_t FHeldUpTo = 0;  // Objects[0 .. FHeldUpTo) are in FHeld
    void Take(TGraphObject* Obj, TGraphObject* Host);
    void Settle(const TLayerRemovalBatch& Batch);
    bool FSettling = false;
    // Objects as a set (1 held, 0 no longer).
    TObjectIndexMap FHeld;
};

class TUndoMovePoint : public TUndoItem, public TMoveHosts {
    DECLARE_CLASS(TUndoMovePoint, TUndoItem)
public:
    TUndoMovePoint(TGraphObject* AObj, Integer AIndex, double AHandleAngle)
        : Obj(AObj), Index(AIndex), HandleAngle(AHandleAngle) {}
    TGraphObject* Obj;
    Integer Index;
    double HandleAngle;
    Integer NewX = 0, NewY = 0, DX = 0, DY = 0;
    // Obj and everything hanging on it (dependents, theirs in turn) with their shapes before the drag,
    // or for an opposite before the step it undoes runs; running the step puts them back. Empty (a step
    // made without them): the handle is dragged back by DX, DY.
    std::vector<std::pair<TGraphObject*, TShapeState>> Shapes;
    // Takes the shapes of Obj, what hangs on it now and Also.
    void KeepShapes(const TObjRefs& Also = {});
    // Whether the drag changed anything: a kept shape, or a host of Before (each object with the host it
    // had as the drag began). A handle the object does not follow (a label's box handle within its
    // quarter) changes nothing, and such a drag leaves no step.
    bool Changed(const std::vector<std::pair<TGraphObject*, TGraphObject*>>& Before) const;
    // The opposite made for this run, given its shapes as this step starts to run (not when it is made:
    // the later items of a compound step, a shape fix, run before it and are redone after it).
    TUndoMovePoint* FOpposite = nullptr;
    void GetUndoCaption(String& S) override;
    TUndoItem* CreateOpposite(TVectPicture*) override;
    void Execute(bool IsUndo, TVectPicture* Picture) override;
    void ForgetObject(TGraphObject* O) override;
    void ForgetObjects(const TForgottenObjects& Gone) override;
};

// What the label class offers the label-move item: which part was dragged and the label's direction.
class ILabelMoveTarget {
public:
    virtual ~ILabelMoveTarget() = default;
    virtual Byte HitPart() const = 0;
    virtual void SetHitPart(Byte Part) = 0;
    virtual Byte Direction() const = 0;
    virtual void SetDirection(Byte Direction) = 0;
    virtual void UpdateLineData() = 0;
};

class TUndoMoveLabel : public TUndoItem, public TMoveHosts {
    DECLARE_CLASS(TUndoMoveLabel, TUndoItem)
public:
    explicit TUndoMoveLabel(TGraphObject* ALabel);
    TGraphObject* Label;
    Byte HitPart = 0;
    Integer DX = 0, DY = 0;
    Byte Direction = 0;
    void GetUndoCaption(String& S) override;
    TUndoItem* CreateOpposite(TVectPicture*) override;
    void Execute(bool IsUndo, TVectPicture* Picture) override;
    void ForgetObject(TGraphObject* O) override;
};

// The layer command's step: the objects it moved to another layer, each with the layer and the place in
// its painting order it had; running it puts them back there (its opposite takes where they are then).
class TUndoChangeLayer : public TUndoItem {
    DECLARE_CLASS(TUndoChangeLayer, TUndoItem)
public:
    struct TPlace {
        TGraphObject* Obj;
        TLayer* Layer;
        Integer Index;
    };
    std::vector<TPlace> Places;
    // Objs with their layers and places now.
    void Take(const TObjRefs& Objs);
    void GetUndoCaption(String& S) override;
    TUndoItem* CreateOpposite(TVectPicture*) override;
    void Execute(bool IsUndo, TVectPicture* Picture) override;
    void ForgetObject(TGraphObject* O) override;
};

// What the polyline and curve classes offer the cut and glue items.
class IVertexEditable {
public:
    virtual ~IVertexEditable() = default;
    virtual bool IsBezier() const = 0;
    // Vertex Index relative to the object's X, Y.
    virtual TPoint Vertex(Integer Index) const = 0;
    virtual void SetVertex(Integer Index, TPoint P) = 0;
    virtual void InsertVertex(Integer Index, Integer AbsX, Integer AbsY) = 0;
    virtual void DeleteVertex(Integer Index) = 0;
};

class TUndoCatObject : public TUndoItem {
    DECLARE_CLASS(TUndoCatObject, TUndoItem)
public:
    TUndoCatObject(TGraphObject* ALine, Integer AIndex) : Line(ALine), Index(AIndex) {}
    TGraphObject* Line;
    Integer Index;
    void GetUndoCaption(String& S) override;
    void GetRedoCaption(String& S) override;
    TUndoItem* CreateOpposite(TVectPicture*) override;
    void Execute(bool IsUndo, TVectPicture* Picture) override;
    void ForgetObject(TGraphObject* O) override;
};

class TUndoGlueObject : public TUndoItem {
    DECLARE_CLASS(TUndoGlueObject, TUndoItem)
public:
    TUndoGlueObject(TGraphObject* ALine, Integer AX, Integer AY, Integer AIndex) : Line(ALine), Index(AIndex), X(AX), Y(AY) {}
    TGraphObject* Line;
    Integer Index;
    Integer X, Y;
    void GetUndoCaption(String& S) override;
    void GetRedoCaption(String& S) override;
    TUndoItem* CreateOpposite(TVectPicture*) override;
    void Execute(bool IsUndo, TVectPicture* Picture) override;
    void ForgetObject(TGraphObject* O) override;

protected:
    virtual void Apply(IVertexEditable& V);
};

class TUndoGlueBezierObject : public TUndoGlueObject {
    DECLARE_CLASS(TUndoGlueBezierObject, TUndoGlueObject)
public:
    TUndoGlueBezierObject(TGraphObject* ALine, Integer AX, Integer AY, Integer AX1, Integer AY1, Integer AX2, Integer AY2,
                          Integer AIndex)
        : TUndoGlueObject(ALine, AX, AY, AIndex), X1(AX1), Y1(AY1), X2(AX2), Y2(AY2) {}
    Integer X1, Y1, X2, Y2;

protected:
    void Apply(IVertexEditable& V) override;
};

// What the editor's object table offers the cell-typing item.
class ITableEditHooks {
public:
    virtual ~ITableEditHooks() = default;
    // Row of Obj in the edited list, -1 when it is not there.
    virtual Integer RowOf(TGraphObject* Obj) = 0;
    // Shows Obj alone in the table.
    virtual void ShowObject(TGraphObject* Obj) = 0;
    virtual void CloseEditors() = 0;
    virtual String CellText(Integer Row, Integer Column) = 0;
    virtual void SetCellText(Integer Row, Integer Column, const String& Text) = 0;
    // The table's own reaction to a changed cell (which records a typing step) on or off.
    virtual bool ChangeHandlerEnabled() const = 0;
    virtual void SetChangeHandlerEnabled(bool On) = 0;
    // Obj was changed outside the table (its editor of a double click): a table listing it shows the new
    // values, and an open cell editor does not write its old text back.
    virtual void ObjectChanged(TGraphObject* Obj) { (void)Obj; }
};

class TUndoChangeCell : public TUndoItem {
    DECLARE_CLASS(TUndoChangeCell, TUndoItem)
public:
    TUndoChangeCell(TGraphObject* AObj, const String& AOldText, Integer AColumn) : Obj(AObj), Column(AColumn), OldText(AOldText) {}
    TGraphObject* Obj;
    Integer Column;
    String OldText;
    void GetUndoCaption(String& S) override;
    void Execute(bool IsUndo, TVectPicture* Picture) override;
    void ForgetObject(TGraphObject* O) override;
};

class TUndoSubItems : public TUndoItem {
    DECLARE_CLASS(TUndoSubItems, TUndoItem)
public:
    explicit TUndoSubItems(Integer Capacity = 2) { SubItems.reserve(size_t(std::max(Capacity, 0))); }
    ~TUndoSubItems() override;
    std::vector<TUndoItem*> SubItems;  // owned
    void GetUndoCaption(String& S) override;
    void GetRedoCaption(String& S) override;
    TUndoItem* CreateOpposite(TVectPicture* Picture) override;
    void Execute(bool IsUndo, TVectPicture* Picture) override;
    void ForgetObject(TGraphObject* Obj) override;
    void ForgetObjects(const TForgottenObjects& Gone) override;
};

// Records a typed cell text before the table changes it: merged into the last step when Merge is set.
void AddChangeCellUndo(TGraphObject* Obj, Integer Column, const String& OldText, bool Merge);
// The table that shows the objects being typed into (set by the editor; nil: none).
ITableEditHooks*& EditedTabHooks();
