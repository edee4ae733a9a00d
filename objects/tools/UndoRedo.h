#pragma once
// The undo/redo base shared by the table data and the drawing, and a growable vector of 32-bit integers.
#include "objects/Collections.h"

#include <memory>

// One undoable step; descendants name the operation for the Undo and Redo commands of menus.
class TCustomUndoItem : public TObject {
    DECLARE_CLASS(TCustomUndoItem, TObject)
public:
    // "???" unless a descendant names its operation.
    virtual void GetUndoCaption(String& S);
    // The undo caption unless a descendant says otherwise.
    virtual void GetRedoCaption(String& S);
};

// An owning list of undo items bound to the document it acts on. A document keeps one list for undo and
// one for redo; the descendants move items between them.
class TCustomUndoRedo : public TObjectCollection {
    DECLARE_CLASS(TCustomUndoRedo, TObjectCollection)
public:
    // Starting capacity 100.
    explicit TCustomUndoRedo(TObject* AOwner);

    // The document the list acts on (a table's data or a drawing); not owned.
    TObject* Owner;
    // Set only for the lists of a drawing, which lends them to its object tables.
    bool DrawingList = false;
    // True while an undo or redo of this list runs.
    bool Executing = false;

    // Frees every item; never fails.
    void Clear() override;
    // An item to undo or redo is there (enables the command).
    bool CanExecute() const { return Count() > 0; }
    // Abstract: the base raises EAbstractError.
    virtual void Undo();
    virtual void Redo();
};

// A growable array of 32-bit integers with a fixed growth step.
class TIntVector : public TObject {
    DECLARE_CLASS(TIntVector, TObject)
public:
    // Delta must be above 0 (a smaller one is taken as 1). The system uses (100, 50).
    TIntVector(Integer ACapacity, Integer ADelta);

    Integer Count() const { return FCount; }
    Integer Capacity() const { return FCapacity; }
    Integer Delta() const { return FDelta; }
    const Integer* Items() const { return FItems.get(); }

    // When full, the buffer grows by Delta values.
    void Add(Integer Value);
    // The value at 0 <= Index < Count; any other Index raises EListError (message 20059 with the class
    // name).
    Integer Get(Integer Index) const;

private:
    std::unique_ptr<Integer[]> FItems;
    Integer FCapacity;
    Integer FDelta;
    Integer FCount = 0;
};
