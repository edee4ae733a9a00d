#pragma once
// What an edit made through a window (a drag of the mouse, a step of a key) may change, taken before it
// and compared once everything its end does is done (a label let go of its host, a line gone at zero
// length, a collapsed shape widened): its undo step stays, and the redo list goes, exactly when the
// drawing changed. A step predicted as the edit starts, or judged before its end, got both wrong.
#include "drawing/GraphObject.h"

#include <QByteArray>
#include <utility>
#include <vector>

class TVectPicture;
class TLayer;
class TUndoItem;
class TPictureUndo;

class TEditRecord {
public:
    // Takes Roots, what hangs on them (dependents and group members, theirs in turn), their hosts and
    // groups, each as it is stored, and the drawing's object lists (count and capacity) and zero position.
    void Take(TVectPicture* Picture, const std::vector<TGraphObject*>& Roots);
    bool Taken() const { return FPicture != nullptr; }
    TVectPicture* Picture() const { return FPicture; }
    // Whether the drawing differs from what was taken (an object of the record freed meanwhile: yes).
    bool Changed() const;
    // A step that gives back the recorded objects' shapes and hosts, for a change no step of the edit
    // recorded; nil when none of them is left.
    TUndoItem* MakeStep() const;
    // Gives Item the drawing's state as it was taken (the object lists' capacities, the zero position).
    void KeepStateIn(TUndoItem* Item) const;
    // Obj is about to be freed.
    void Forget(TGraphObject* Obj);
    void Clear();

private:
    struct TKept {
        TGraphObject* Obj = nullptr;
        QByteArray Bytes;
        TGraphObject* Host = nullptr;
        TLayer* Layer = nullptr;
        TGraphObject* Group = nullptr;
        Cardinal Unlinked = 0;
        TShapeState Shape;
    };
    TVectPicture* FPicture = nullptr;
    std::vector<TKept> FObjs;
    std::vector<std::pair<const TLayer*, std::pair<Integer, Integer>>> FLists;
    TPoint FZero{0, 0};
    bool FLost = false;
};

// The undo step of an edit through a window, opened as the edit starts without touching the lists'
// other steps (the redo list stays, no old step makes room) and settled when everything the edit does
// is done: kept, with the redo list emptied, when the drawing changed (a step for the change when the
// edit recorded none), taken out when it did not. Meanwhile the steps before the edit are sealed
// (TPictureUndo::Seal): what the edit's end records never joins one of them.
class TEditStep {
public:
    // The record taken and the undo list's state: before the edit changes anything.
    void Begin(TVectPicture* Picture, const std::vector<TGraphObject*>& Roots);
    bool Active() const { return FRecord.Taken(); }
    // Puts Item on the undo list as the edit's step (nothing when the drawing records no steps).
    void Open(TUndoItem* Item);
    TUndoItem* Opened() const { return FStep; }
    // Whether the drawing changed; the step kept or taken out accordingly. Ends the edit.
    bool Settle();
    void Forget(TGraphObject* Obj);
    void Cancel();

private:
    TEditRecord FRecord;
    TUndoItem* FStep = nullptr;
    TUndoItem* FLastBefore = nullptr;
    Integer FCountBefore = 0;
};
