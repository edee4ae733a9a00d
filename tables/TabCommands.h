#pragma once
// The block commands of the table view and their undo steps: the objects behind copied cells, the
// snapshots of cell blocks and the steps typing, rows, clearing, pasting and replacing record.
#include "tables/TabView.h"

#include <deque>
#include <memory>
#include <vector>

// Clipboard text and snapshots larger than this many bytes are refused.
extern Integer TabClipboardLimit;
// Cells one replace step keeps before it asks whether to go on (then dropping its oldest).
extern Integer TabReplaceUndoLimit;

// An object behind a copied cell: its row relative to the first copied row and its data column. Owns Obj.
class TTabClipObject : public TObject {
    DECLARE_CLASS(TTabClipObject, TObject)
public:
    TTabClipObject(Integer ARow, Integer ACol, TObject* AObj) : Row(ARow), Col(ACol), Obj(AObj) {}
    ~TTabClipObject() override;
    Integer Row;
    Integer Col;
    TObject* Obj;
};

using TTabClipObjects = std::vector<std::unique_ptr<TTabClipObject>>;
// The process-wide object clipboard: the objects of the last multi-cell copy.
TTabClipObjects& TabClipObjects();

// A block of cells as clipboard text and the objects behind them.
struct TBlockSnapshot {
    String Text;
    TTabClipObjects Objects;
    // False (the step not Valid) when the block is too large.
    bool Take(TTab* View, TRect Cells);
};

namespace TabUndo {

// A deleted row: its cells and objects come back in a row inserted at its index.
class TUndoDelRow : public TUndoItem {
    DECLARE_CLASS(TUndoDelRow, TUndoItem)
public:
    TUndoDelRow() = default;
    // The current cell and the whole row's cells.
    explicit TUndoDelRow(TTab* View);
    void GetUndoCaption(String& S) override;
    void GetRedoCaption(String& S) override;
    TUndoItem* CreateOpposite(TTabView* View) override;
    void Execute(TTabView* View) override;
    // Data column and row.
    TPoint Cell;
    TBlockSnapshot Snapshot;
    // The opposite made for this run: it deletes the row where the owner put it.
    class TUndoInsRow* Opposite = nullptr;
    // The row count the deletion left (-1: not known). Rows past it were added by the view at the table's
    // end (its row for typing) after the last row was deleted: the first of them takes the row back.
    Integer RowsAfter = -1;
};

// A typed cell: its text (and object) before the typing.
class TUndoCell : public TUndoDelRow {
    DECLARE_CLASS(TUndoCell, TUndoDelRow)
public:
    TUndoCell(TTab* View, TPoint ViewCell);
    ~TUndoCell() override;
    void GetUndoCaption(String& S) override;
    void GetRedoCaption(String& S) override;
    TUndoItem* CreateOpposite(TTabView* View) override;
    void Execute(TTabView* View) override;
    String Text;
    TTabClipObject* Object = nullptr;
};

class TUndoInsRow : public TUndoItem {
    DECLARE_CLASS(TUndoInsRow, TUndoItem)
public:
    explicit TUndoInsRow(TTab* View);
    void GetUndoCaption(String& S) override;
    void GetRedoCaption(String& S) override;
    TUndoItem* CreateOpposite(TTabView* View) override;
    void Execute(TTabView* View) override;
    TPoint Cell;
};

// Cleared or cut cells.
class TUndoDel : public TUndoItem {
    DECLARE_CLASS(TUndoDel, TUndoItem)
public:
    explicit TUndoDel(TTab* View);
    void GetUndoCaption(String& S) override;
    void GetRedoCaption(String& S) override;
    TUndoItem* CreateOpposite(TTabView* View) override;
    void Execute(TTabView* View) override;
    TPoint TopLeft, Current;  // data columns
    TBlockSnapshot Snapshot;
};

// A paste (and a fill): the cells it covers and the rows it adds at the end.
class TUndoPaste : public TUndoDelRow {
    DECLARE_CLASS(TUndoPaste, TUndoDelRow)
public:
    // Text: what is pasted at the current cell.
    TUndoPaste(TTab* View, const String& Text);
    void GetUndoCaption(String& S) override;
    void GetRedoCaption(String& S) override;
    TUndoItem* CreateOpposite(TTabView* View) override;
    void Execute(TTabView* View) override;
    Integer RowCount = 0, ColCount = 0, ExtraRows = 0;
};

// A replace run: the cells it changed (newest last), undone newest first.
class TUndoReplace : public TUndoItem {
    DECLARE_CLASS(TUndoReplace, TUndoItem)
public:
    static constexpr Integer MaxItems = 0x7FFFFFF;
    TUndoReplace() = default;
    void GetUndoCaption(String& S) override;
    void GetRedoCaption(String& S) override;
    TUndoItem* CreateOpposite(TTabView* View) override;
    void Execute(TTabView* View) override;
    // Records the view's current cell before it is replaced; False when the user stops the run.
    bool AddCell(TTab* View);
    // The same for a cell (data column, row) whose text the caller already read.
    bool AddCellText(TPoint DataCell, QStringView Text);
    Integer Count() const { return Integer(FItems.size()); }
    bool Empty() const { return FItems.empty(); }
    TPoint CellAt(Integer I) const { return FItems[std::size_t(I)].Cell; }
    String TextAt(Integer I) const;
    // Forgets the newest cell (its write was refused or did not happen).
    void DropLast();
    bool Warned = false;

private:
    // The texts before follow each other in chunks of a fixed size: a string per cell was an
    // allocation per replaced cell, and one growing buffer was copied and its new pages touched at
    // each growth.
    struct TItem {
        TPoint Cell;  // data column, row
        const char16_t* Text;  // in a chunk (at the end of one for an empty text)
        qsizetype Length;
    };
    struct TChunk {
        std::unique_ptr<char16_t[]> Data;
        qsizetype Size;
        bool Holds(const char16_t* P) const { return P >= Data.get() && P < Data.get() + Size; }
    };
    void Append(TPoint DataCell, QStringView Text);
    void DropFirst();
    std::deque<TItem> FItems;
    std::deque<TChunk> FChunks;
    char16_t* FFree = nullptr;  // the room left in the newest chunk
    qsizetype FRoom = 0;
};

}  // namespace TabUndo
