// The table view's block commands (clipboard, rows, fill, find and replace) and their undo steps.
#include "tables/TabCommands.h"

#include "objects/tools/Messages.h"
#include "objects/windows/Progress.h"
#include "platform/controls/ActnList.h"
#include "platform/forms/Forms.h"
#include "platform/forms/WaitCursor.h"
#include "platform/system/Clipboard.h"
#include "platform/system/MessageBox.h"
#include "tables/Search.h"
#include "tables/TabEdit.h"

#include <algorithm>

using namespace TabUndo;

// Changes blocks of table cells and keeps what is needed to take the change back. BlockText turns
// cells into lines of tab-separated text ended by CR LF, and PasteText writes such text back, so
// the clipboard and the undo snapshots share one format. Cut, clear, fill, paste and row deletion
// offer their step to AddUndo before they change anything, while row insertion and replacing
// record theirs after success. A step reads the present state in CreateOpposite, which therefore
// has to come before Execute. FindNext leaves its match in FFound, FFoundPos and FSearchCaret,
// from which the replacing methods go on.
Integer TabClipboardLimit = 0x40000000;
// Number of cells one replace step keeps. Beyond it AddCellText asks the user once and then gives
// up the oldest cell for each new one.
Integer TabReplaceUndoLimit = TUndoReplace::MaxItems;

namespace {
constexpr Integer MaxTabRows = 0x7FFFFFF;

// Gives nullptr for a view that is no TTab. The steps test for that and then do nothing, or return
// no opposite step.
TTab* AsTab(TTabView* View) { return dynamic_cast<TTab*>(View); }

String Caption(Integer Id) { return LoadMessageText(Id, {}); }

// Lines of a clipboard text (CR LF or LF ends a line; nothing after the last end is no line) and the
// most cells in one of them.
void CountBlock(const String& Text, Integer& Rows, Integer& Cols) {
    Rows = 0;
    Cols = 0;
    // A line has one cell more than it has tabs. For "a", tab, "b", CR LF, "c" the first line ends
    // with Cells at 2, the count goes back to 1, and the open line "c" makes it Rows = 2 and Cols
    // = 2.
    Integer Cells = 1;
    bool Open = false;
    for (Integer I = 0; I < Text.length(); ++I) {
        const QChar Ch = Text[I];
        if (Ch.unicode() == 0) break;
        if (Ch == QLatin1Char('\r') || Ch == QLatin1Char('\n')) {
            if (Ch == QLatin1Char('\r') && I + 1 < Text.length() && Text[I + 1] == QLatin1Char('\n')) ++I;
            ++Rows;
            Cols = std::max(Cols, Cells);
            Cells = 1;
            Open = false;
            continue;
        }
        Open = true;
        if (Ch == QLatin1Char('\t')) ++Cells;
    }
    // A last line without a line end counts only when it holds at least one character: "a" CR LF
    // is one row, "a" CR LF "b" is two. PasteText has to divide the text in the same way, or the
    // undo step would cover other rows than the paste writes.
    if (Open) {
        ++Rows;
        Cols = std::max(Cols, Cells);
    }
}
}  // namespace

// ---- clip objects and snapshots ----

IMPLEMENT_CLASS(TTabClipObject, TObject)

TTabClipObject::~TTabClipObject() { delete Obj; }

// One list for the whole program, shared by all table views: CopySelection replaces its contents
// and PasteCommand hands it to PasteText beside the clipboard text.
TTabClipObjects& TabClipObjects() {
    static TTabClipObjects List;
    return List;
}

// Leaves either a whole snapshot or an empty one. BlockText stops halfway when the block is too
// large, so what it had gathered is cleared before False tells the step that it is not valid.
bool TBlockSnapshot::Take(TTab* View, TRect Cells) {
    Objects.clear();
    if (View->BlockText(Cells, &Objects, Text)) return true;
    Text.clear();
    Objects.clear();
    return false;
}

// ---- steps ----

IMPLEMENT_CLASS(TUndoDelRow, TUndoItem)
IMPLEMENT_CLASS(TUndoCell, TUndoDelRow)
IMPLEMENT_CLASS(TUndoInsRow, TUndoItem)
IMPLEMENT_CLASS(TUndoDel, TUndoItem)
IMPLEMENT_CLASS(TUndoPaste, TUndoDelRow)
IMPLEMENT_CLASS(TUndoReplace, TUndoItem)

namespace {
// Steps keep data columns, because the number of a view column changes when the column mask hides
// or shows a column between the operation and its undo. They are turned into view columns only
// when the step runs.
TPoint ToData(TTab* View, TPoint Cell) { return TPoint(View->TabData()->ViewToDataCol(Cell.X), Cell.Y); }
TPoint ToView(TTab* View, TPoint Cell) {
    // A negative answer from DataToViewCol becomes view column 0, so that a step never makes a
    // negative column current.
    return TPoint(std::max(0, View->TabData()->DataToViewCol(Cell.X)), Cell.Y);
}
// Sets a one-cell selection without scrolling. The step constructors take their place from the
// view's current cell or paste origin, so this is how CreateOpposite tells them where to look.
void MakeCurrent(TTab* View, TPoint DataCell) {
    const TPoint C = ToView(View, DataCell);
    View->SetSelection(TRect(C.X, C.Y, C.X, C.Y), C);
}
}  // namespace

TUndoDelRow::TUndoDelRow(TTab* View) {
    Cell = ToData(View, View->Current());
    // Column 255 stands for the end of the row: BlockText cuts it to the last cell the row has.
    Valid = Snapshot.Take(View, TRect(0, Cell.Y, 255, Cell.Y));
}

void TUndoDelRow::GetUndoCaption(String& S) { S = Caption(10331); }
void TUndoDelRow::GetRedoCaption(String& S) { S = Caption(10330); }

TUndoItem* TUndoDelRow::CreateOpposite(TTabView* V) {
    TTab* View = AsTab(V);
    if (!View) return nullptr;
    // The row is not there yet: made current, the row past the end would be asked for once more.
    auto* Step = new TUndoInsRow(View);
    Step->Cell = Cell;
    // Kept so that Execute can correct the redo step's row once the owner has placed the inserted
    // row. The pointer does not own the step, and Execute clears it after use.
    Opposite = Step;
    return Step;
}

void TUndoDelRow::Execute(TTabView* V) {
    TTab* View = AsTab(V);
    if (!View) return;
    // True when the deleted row was the last one and a row stands in its place again. With 5 rows,
    // deleting row 4 sets RowsAfter to 4; if the table has 5 rows again at undo, the texts go into
    // the existing row 4 and no second row is inserted.
    const bool EndRow = RowsAfter >= 0 && Cell.Y >= RowsAfter && Cell.Y < View->GetRowCount();
    const Integer Row = EndRow ? Cell.Y : View->InsertRowCommandAt(Cell.Y);
    // The owner refused the row. Pasting now would overwrite the row that stands there.
    if (Row < 0) return;
    // The owner may have put the row elsewhere (its order): the cells go where it went, and the redo
    // deletes that row.
    MakeCurrent(View, TPoint(View->TabData()->ViewToDataCol(0), Row));
    View->PasteText(Snapshot.Text, &Snapshot.Objects);
    // Read again after the paste, so that both this step and the redo step follow when writing the
    // cells has moved the current row.
    Cell.Y = View->Current().Y;
    if (Opposite) Opposite->Cell.Y = Cell.Y;
    Opposite = nullptr;
    View->GoTo(ToView(View, Cell));
}

TUndoCell::TUndoCell(TTab* View, TPoint ViewCell) {
    Cell = ToData(View, ViewCell);
    View->GetCellText(ViewCell.Y, ViewCell.X, Text);
    TCustomTabData* D = View->TabData();
    if (D->OnGetObject) {
        TObject* O = nullptr;
        D->OnGetObject(D, Cell.Y, Cell.X, O);
        // TTabClipObject deletes the object it holds, so the object from OnGetObject passes to
        // this step and goes with it. No object is kept when the handler leaves O nil.
        if (O) Object = new TTabClipObject(0, Cell.X, O);
    }
}

TUndoCell::~TUndoCell() { delete Object; }

void TUndoCell::GetUndoCaption(String& S) { S = Caption(10329); }
void TUndoCell::GetRedoCaption(String& S) { S = Caption(10329); }

TUndoItem* TUndoCell::CreateOpposite(TTabView* V) {
    TTab* View = AsTab(V);
    if (!View) return nullptr;
    // The cell is made current before its present text and object are read, since this runs before
    // Execute overwrites them.
    MakeCurrent(View, Cell);
    return new TUndoCell(View, ToView(View, Cell));
}

void TUndoCell::Execute(TTabView* V) {
    TTab* View = AsTab(V);
    if (!View) return;
    MakeCurrent(View, Cell);
    TCustomTabData* D = View->TabData();
    // The handler is given the object while the step goes on owning it. The object is put before
    // the text is written.
    if (Object && D->OnPutObject) D->OnPutObject(D, Cell.Y, Cell.X, Object->Obj);
    const TPoint C = ToView(View, Cell);
    View->SetCellText(C.Y, C.X, Text);
    View->GoTo(C);
}

// Only the place is kept: undoing an insertion deletes the row, which needs no snapshot.
// CreateOpposite takes the row's contents when the deletion is about to run.
TUndoInsRow::TUndoInsRow(TTab* View) { Cell = ToData(View, View->Current()); }

void TUndoInsRow::GetUndoCaption(String& S) { S = Caption(10330); }
void TUndoInsRow::GetRedoCaption(String& S) { S = Caption(10331); }

TUndoItem* TUndoInsRow::CreateOpposite(TTabView* V) {
    TTab* View = AsTab(V);
    if (!View) return nullptr;
    MakeCurrent(View, Cell);
    auto* Step = new TUndoDelRow(View);
    // The row is still there at this point, so one is taken off to get the count that holds after
    // Execute. TUndoDelRow::Execute needs that count to recognise a deleted last row.
    Step->RowsAfter = View->GetRowCount() - 1;
    return Step;
}

void TUndoInsRow::Execute(TTabView* V) {
    TTab* View = AsTab(V);
    if (!View) return;
    MakeCurrent(View, Cell);
    View->DeleteRowCommand();
    View->GoTo(ToView(View, Cell));
}

TUndoDel::TUndoDel(TTab* View) {
    const TRect S = View->Selection();
    // The corner and the current cell are kept apart, because the current cell may be elsewhere in
    // the selection: the texts go back from the corner, and the view then returns to the current
    // cell.
    TopLeft = ToData(View, TPoint(S.Left, S.Top));
    Current = ToData(View, View->Current());
    Valid = Snapshot.Take(View, S);
}

void TUndoDel::GetUndoCaption(String& S) { S = Caption(10332); }
void TUndoDel::GetRedoCaption(String& S) { S = Caption(10333); }

TUndoItem* TUndoDel::CreateOpposite(TTabView* V) {
    TTab* View = AsTab(V);
    if (!View) return nullptr;
    const TRect Sel = View->Selection();
    const TPoint Cur = View->Current();
    // TUndoPaste takes its origin from the view, so the corner is made current while it is built.
    // The new step then holds the cells as they are now, before Execute pastes the old texts over
    // them.
    MakeCurrent(View, TopLeft);
    auto* Step = new TUndoPaste(View, Snapshot.Text);
    View->SetSelection(Sel, Cur);
    MakeCurrent(View, Current);
    return Step;
}

void TUndoDel::Execute(TTabView* V) {
    TTab* View = AsTab(V);
    if (!View) return;
    MakeCurrent(View, TopLeft);
    View->PasteText(Snapshot.Text, &Snapshot.Objects);
    View->GoTo(ToView(View, Current));
}

TUndoPaste::TUndoPaste(TTab* View, const String& Text) {
    const TPoint Origin = View->PasteOrigin();
    Cell = ToData(View, Origin);
    CountBlock(Text, RowCount, ColCount);
    const Integer N = View->GetRowCount();
    // Rows the paste has to add at the end. A block of 4 rows pasted at row 8 of a table with 10
    // rows gives 8 + 4 - 10 = 2; LastRow is then min(11, 9) = 9, and rows 8 and 9 are kept.
    ExtraRows = std::max(0, Origin.Y + RowCount - N);
    const Integer LastRow = std::min(Origin.Y + RowCount - 1, N - 1);
    // A block that lies wholly past the last row overwrites nothing, so no snapshot is taken and
    // Valid keeps its default True. Undoing it only deletes the added rows.
    if (LastRow >= Origin.Y && ColCount > 0)
        Valid = Snapshot.Take(View, TRect(Origin.X, Origin.Y, Origin.X + ColCount - 1, LastRow));
}

void TUndoPaste::GetUndoCaption(String& S) { S = Caption(10333); }
void TUndoPaste::GetRedoCaption(String& S) { S = Caption(10332); }

TUndoItem* TUndoPaste::CreateOpposite(TTabView* V) {
    TTab* View = AsTab(V);
    if (!View || RowCount <= 0 || ColCount <= 0) return nullptr;
    const TPoint O = ToView(View, Cell);
    // TUndoDel takes the view's selection, which is set to the whole pasted block here. That
    // includes the rows Execute is going to delete, so a redo can write them again.
    View->SetSelection(TRect(O.X, O.Y, O.X + ColCount - 1, O.Y + RowCount - 1), O);
    return new TUndoDel(View);
}

void TUndoPaste::Execute(TTabView* V) {
    TTab* View = AsTab(V);
    if (!View) return;
    const TPoint O = ToView(View, Cell);
    View->SetSelection(TRect(O.X, O.Y, O.X, O.Y), O);
    // Without a snapshot text nothing was overwritten, and Written stays 0.
    const Integer Written = Snapshot.Text.isEmpty() ? 0 : View->PasteText(Snapshot.Text, &Snapshot.Objects);
    // The index stays the same because each deletion moves the next row up to it. With origin 8, 2
    // rows written back and 2 extra rows, row 10 is deleted twice. A refused deletion ends the
    // loop.
    for (Integer I = 0; I < ExtraRows; ++I)
        if (!View->DeleteRowAt(O.Y + Written)) break;
    View->Invalidate();
    View->GoTo(O);
}

void TUndoReplace::GetUndoCaption(String& S) { S = Caption(10334); }
void TUndoReplace::GetRedoCaption(String& S) { S = Caption(10334); }

bool TUndoReplace::AddCell(TTab* View) {
    String Text;
    View->GetCellText(View->Current().Y, View->Current().X, Text);
    return AddCellText(ToData(View, View->Current()), Text);
}

bool TUndoReplace::AddCellText(TPoint DataCell, QStringView Text) {
    // The question comes once per step, when the limit is first reached. On No the cell is not
    // recorded and False tells the caller to stop before replacing it; on Yes the count stays at
    // the limit, as the oldest cell makes room for the new one.
    if (Count() >= TabReplaceUndoLimit) {
        if (!Warned) {
            if (AskYesNoFmt(45005, {}) != IDYES) return false;
            Warned = true;
        }
        DropFirst();
    }
    Append(DataCell, Text);
    return true;
}

// Copies the text into chunks of at least 16384 characters instead of one string per cell. A chunk
// is not reallocated once made, so the pointers in FItems stay valid until DropFirst removes their
// chunk.
void TUndoReplace::Append(TPoint DataCell, QStringView Text) {
    constexpr qsizetype ChunkSize = 16384;
    const qsizetype N = Text.size();
    // A text is not split: when it does not fit into the rest of the newest chunk a new one is
    // begun and that rest stays unused. A text longer than 16384 characters gets a chunk of just
    // its own length.
    if (FChunks.empty() || N > FRoom) {
        const qsizetype Size = std::max(ChunkSize, N);
        FChunks.push_back(TChunk{std::unique_ptr<char16_t[]>(new char16_t[std::size_t(Size)]), Size});
        FFree = FChunks.back().Data.get();
        FRoom = Size;
    }
    std::copy(Text.utf16(), Text.utf16() + N, FFree);
    FItems.push_back(TItem{DataCell, FFree, N});
    FFree += N;
    FRoom -= N;
}

String TUndoReplace::TextAt(Integer I) const {
    const TItem& It = FItems[std::size_t(I)];
    // The chunk holds the texts one behind the other without an end mark, so the length has to be
    // given. The String is a copy and may outlive the chunk.
    return String(reinterpret_cast<const QChar*>(It.Text), It.Length);
}

void TUndoReplace::DropLast() {
    if (FItems.empty()) return;
    const TItem& It = FItems.back();
    // The room is given back only when the text ends where the free part begins. After several
    // drops the last text may lie in an older chunk, and moving FFree back by its length would
    // then leave the newest chunk.
    if (It.Text + It.Length == FFree) {
        FFree -= It.Length;
        FRoom += It.Length;
    }
    FItems.pop_back();
}

void TUndoReplace::DropFirst() {
    if (FItems.empty()) return;
    FItems.pop_front();
    // A chunk goes once no kept text is in it (the texts follow the chunks' order); the newest stays.
    while (FChunks.size() > 1 && (FItems.empty() || !FChunks.front().Holds(FItems.front().Text)))
        FChunks.pop_front();
}

TUndoItem* TUndoReplace::CreateOpposite(TTabView* V) {
    TTab* View = AsTab(V);
    if (!View) return nullptr;
    auto* Step = new TUndoReplace;
    // Takes the present texts in the order of the items. Append is used and not AddCellText, so
    // that no question comes up and no cell is dropped while an undo runs.
    for (const TItem& I : FItems) {
        const TPoint C = ToView(View, I.Cell);
        String Now;
        View->GetCellText(C.Y, C.X, Now);
        Step->Append(I.Cell, Now);
    }
    return Step;
}

void TUndoReplace::Execute(TTabView* V) {
    TTab* View = AsTab(V);
    if (!View) return;
    TPoint Last = View->Current();
    // Backwards, because a run can record one cell several times. When "aa" became "ba" and then
    // "bb", the items are "aa" and "ba"; writing "ba" first and "aa" last leaves the text from
    // before the run.
    for (Integer I = Count() - 1; I >= 0; --I) {
        Last = ToView(View, CellAt(I));
        View->SetSelection(TRect(Last.X, Last.Y, Last.X, Last.Y), Last);
        View->SetCellText(Last.Y, Last.X, TextAt(I));
    }
    if (Count() > 1) View->Invalidate();
    View->GoTo(Last);
}

// ---- the view's commands ----

void TTab::SetSelection(TRect Cells, TPoint Cell) {
    // The corners may come in any order, but FSelStart must be the upper left and FSelEnd the
    // lower right one, as the loops over the selection run from one to the other. This sets the
    // fields only; GoTo goes on to the cell as well.
    FSelStart = TPoint(std::min(Cells.Left, Cells.Right), std::min(Cells.Top, Cells.Bottom));
    FSelEnd = TPoint(std::max(Cells.Left, Cells.Right), std::max(Cells.Top, Cells.Bottom));
    FAnchor = FSelStart;
    FCurrent = Cell;
}

void TTab::GoTo(TPoint Cell) {
    SetSelection(TRect(Cell.X, Cell.Y, Cell.X, Cell.Y), Cell);
    GoToCurrent();
}

bool TTab::AddUndo(TUndoItem* Step) {
    TTabUndo* List = FTabData ? FTabData->UndoList() : nullptr;
    // Step belongs to this method from the call on. Without an undo list it is freed and True lets
    // the operation go ahead, so a caller must not rely on Step being alive afterwards.
    if (!List) {
        delete Step;
        return true;
    }
    return List->AddUndo(Step);
}

namespace {
// Takes Step off the table's undo list again when it is the newest step there (its operation failed).
void DropStep(TCustomTabData* Data, TUndoItem* Step) {
    TTabUndo* List = Data ? Data->UndoList() : nullptr;
    // Step is compared as a pointer and not read, because the list may have freed it already.
    if (List && List->Count() > 0 && List->At(List->Count() - 1) == Step) List->AtFree(List->Count() - 1);
}
}  // namespace

bool TTab::BlockText(TRect Cells, TTabClipObjects* Objects, String& Text) {
    Text.clear();
    if (!FTabData) return true;
    TWaitCursor Wait;
    // SetRowText replaces the view's row text and the cell spans worked out from it. The row that
    // was loaded is put back on both ways out of the loop.
    const String Saved = FRowText;
    const Integer N = GetRowCount();
    qint64 Size = 1;
    const bool WithObjects = Objects && bool(FTabData->OnGetObject);
    for (Integer Row = std::max(0, Cells.Top); Row <= Cells.Bottom && Row < N; ++Row) {
        String Line;
        FTabData->GetLine(Row, Line);
        SetRowText(Line);
        // A row may have fewer cells than the selection has columns, so the right edge is cut for
        // each row anew.
        const Integer Last = std::min(Cells.Right, CellCount() - 1);
        for (Integer Col = std::max(0, Cells.Left); Col <= Last; ++Col) {
            const TCellSpan& Span = FCells[std::size_t(Col)];
            // The cell's code is left out and its padding trimmed. GetCellEditText then gets the
            // chance to put the owner's edit text in place of what the row shows.
            String Cell = Trim(FRowText.mid(Span.Pos + Span.CodeLen, Span.Width));
            const Integer DataCol = FTabData->ViewToDataCol(Col);
            FTabData->GetCellEditText(Row, DataCol, Cell);
            // Counts what Text grows by. A row with "ab" and "c" adds 3 + 2 here and 1 at its end,
            // which is 6, the length of "ab", tab, "c", CR LF.
            Size += Cell.length() + 1;
            // Tested before the cell is appended. On False, Text and Objects hold part of the
            // block, which the caller has to discard.
            if (Size + 1 > TabClipboardLimit) {
                SetRowText(Saved);
                return false;
            }
            Text += Cell;
            if (Col < Last) Text += QLatin1Char('\t');
            if (WithObjects) {
                TObject* O = nullptr;
                FTabData->OnGetObject(FTabData, Row, DataCol, O);
                // The row is counted from the top of the block, so the object can be put at any
                // other row. The column stays the absolute data column.
                if (O) Objects->push_back(std::make_unique<TTabClipObject>(Row - Cells.Top, DataCol, O));
            }
        }
        ++Size;
        Text += QStringLiteral("\r\n");
    }
    SetRowText(Saved);
    return true;
}

bool TTab::CopySelection() {
    if (!FTabData || !HasSelection()) return false;
    TTabClipObjects Objects;
    String Text;
    // A block over the size limit raises ETabError, which TMCommand shows as a message.
    if (!BlockText(Selection(), &Objects, Text)) throw ETabError(LoadMessageText(20061, {}));
    // Each row adds at least CR LF, so a shorter text means that no row was read. The clipboard
    // then keeps what it has.
    if (Text.length() < 2) return false;
    TabClipObjects() = std::move(Objects);
    try {
        Clipboard()->SetAsText(Text);
    } catch (const Exception& E) {
        // A clipboard that cannot be opened or written is said, not passed over.
        ShowErrorText(E.Message());
        return false;
    }
    return true;
}

// Writes the block from the paste origin on and returns the number of rows written in full. A row
// in which a cell was refused is not counted, though its earlier cells stay written.
Integer TTab::PasteText(const String& Text, const TTabClipObjects* Objects) {
    if (!FTabData) return 0;
    const TPoint Start = PasteOrigin();
    Integer N = 0;
    Integer Pos = 0;
    const Integer Len = Integer(Text.length());
    bool Stop = false;
    const Integer KeyCol = FTabData->DataToViewCol(FTabData->CompareKey());
    while (!Stop && Pos < Len && Text[Pos].unicode() != 0) {
        const Integer Row = Start.Y + N;
        // Rows past the end are inserted one at a time as the text reaches them. When the owner
        // refuses one, the rest of the text is dropped.
        if (Row >= GetRowCount() && !InsertRowAt(Row)) break;
        FTabData->Modified = true;
        // The row's cells, view column and text.
        std::vector<std::pair<Integer, String>> Cells;
        for (Integer Col = Start.X;; ++Col) {
            Integer End = Pos;
            while (End < Len) {
                const QChar Ch = Text[End];
                if (Ch == QLatin1Char('\t') || Ch == QLatin1Char('\r') || Ch == QLatin1Char('\n') || Ch.unicode() == 0)
                    break;
                ++End;
            }
            // Empty cells are taken too: two tabs in a row clear the cell between them.
            Cells.emplace_back(Col, Text.mid(Pos, End - Pos));
            Pos = End;
            if (Pos < Len && Text[Pos] == QLatin1Char('\t')) {
                ++Pos;
                continue;
            }
            break;
        }
        // The owner's sort key last: an owner that keeps its rows in order moves the row when its key is
        // written, and the row's other cells would land in the row that took its place.
        std::stable_partition(Cells.begin(), Cells.end(), [KeyCol](const auto& C) { return C.first != KeyCol; });
        for (const auto& [Col, CellText] : Cells) {
            if (!SetCellText(Row, Col, CellText)) {
                ShowError(20062);
                Stop = true;
                break;
            }
            if (Objects && !Objects->empty() && FTabData->OnPutObject) {
                const Integer DataCol = FTabData->ViewToDataCol(Col);
                // An object matches by its row within the block and its data column. Text copied
                // from one column and pasted into another therefore arrives without its object.
                for (const auto& O : *Objects)
                    if (O->Row == N && O->Col == DataCol) {
                        FTabData->LinkRow(Row);
                        FTabData->OnPutObject(FTabData, Row, DataCol, O->Obj);
                        break;
                    }
            }
        }
        if (Stop) break;
        // CR LF, CR alone and LF alone each end one row, as CountBlock counts them.
        if (Pos < Len && Text[Pos] == QLatin1Char('\r')) ++Pos;
        if (Pos < Len && Text[Pos] == QLatin1Char('\n')) ++Pos;
        ++N;
    }
    CloseEditor();
    Integer R = Start.Y;
    if (R < GetRowCount()) LoadRow(R);
    GoToCurrent();
    Invalidate();
    return N;
}

void TTab::ClearSelection() {
    if (!FTabData) return;
    const TRect S = Selection();
    // Set before the first cell is written, so that the owner's handlers can read it during the
    // run. A selection of 3 columns and 4 rows has 12 cells and gives 2; one of 10 cells or fewer
    // gives 0.
    FTabData->MultiLineType = (S.Right - S.Left + 1) * (S.Bottom - S.Top + 1) > 10 ? 2 : 0;
    const String Saved = FRowText;
    for (Integer Row = S.Top; Row <= S.Bottom && Row < GetRowCount(); ++Row) {
        String Line;
        FTabData->GetLine(Row, Line);
        SetRowText(Line);
        const Integer Last = std::min(S.Right, CellCount() - 1);
        for (Integer Col = S.Left; Col <= Last; ++Col) {
            SetCellText(Row, Col, String());
            FTabData->Modified = true;
        }
    }
    SetRowText(Saved);
    CloseEditor();
    FTabData->OnMultiLine(FTabData, FTabData->MultiLineType);
    FTabData->MultiLineType = 0;
    const TPoint TopLeft(S.Left, S.Top);
    SetSelection(TRect(TopLeft.X, TopLeft.Y, TopLeft.X, TopLeft.Y), TopLeft);
}

void TTab::FillRows() {
    if (!FTabData || FFillRow < 0 || FReadOnly) return;
    TWaitCursor Wait;
    const Integer Source = FFillRow;
    const Integer C1 = std::min(FFillCol1, FFillCol2), C2 = std::max(FFillCol1, FFillCol2);
    // The source is one end of the selection. With rows 3 to 7 selected and source 3, rows 4 to 7
    // are filled downwards; with source 7, rows 3 to 6 are filled from 6 up to 3.
    const bool Down = FSelStart.Y == Source;
    const Integer First = Down ? Source + 1 : FSelStart.Y;
    const Integer Last = Down ? FSelEnd.Y : Source - 1;
    // Counts the filled cells, which is the selected rows less the source row, times the columns.
    // 10 rows and 3 columns give 9 * 3 = 27, more than 25, and so 0x21; smaller fills give 0x20.
    FTabData->MultiLineType = Byte(0x20 + ((FSelEnd.Y - FSelStart.Y) * (C2 - C1 + 1) > 25 ? 1 : 0));
    const TRect Sel = Selection();
    const TPoint Cur = FCurrent;
    if (First <= Last) {
        // The source texts first: the fill writes rows of the same table.
        std::vector<String> Texts;
        for (Integer Col = C1; Col <= C2; ++Col) {
            String T;
            GetCellText(Source, Col, T);
            Texts.push_back(T);
        }
        // One undo step for the whole fill: the cells it covers as they were.
        SetSelection(TRect(C1, First, C2, First), TPoint(C1, First));
        auto* Step = new TUndoPaste(this, String());
        Step->RowCount = Last - First + 1;
        Step->ColCount = C2 - C1 + 1;
        // A fill writes into rows that exist, so its undo has none to delete.
        Step->ExtraRows = 0;
        Step->Valid = Step->Snapshot.Take(this, TRect(C1, First, C2, Last));
        SetSelection(Sel, Cur);
        if (AddUndo(Step)) {
            bool Failed = false;
            for (Integer I = 0; I <= Last - First && !Failed; ++I) {
                const Integer Row = Down ? First + I : Last - I;
                for (Integer Col = C1; Col <= C2; ++Col) {
                    const String& T = Texts[std::size_t(Col - C1)];
                    if (!SetCellText(Row, Col, T)) {
                        // Row and column are shown counted from 1. The fill ends here, and the
                        // recorded step still holds the covered cells as they were, including
                        // those already filled.
                        ShowErrorFmt(10130, {T, Row + 1, Col + 1});
                        Failed = true;
                        break;
                    }
                    FTabData->Modified = true;
                }
            }
        }
    }
    FTabData->OnMultiLine(FTabData, FTabData->MultiLineType);
    FTabData->MultiLineType = 0;
    FFillRow = -1;
    InvalidateClientRect(CellRect(Sel.Left, Sel.Top, Sel.Right, Sel.Bottom));
}

void TTab::FillRowsFrom(Integer SourceRow) {
    FFillRow = SourceRow;
    FFillCol1 = FSelStart.X;
    FFillCol2 = FSelEnd.X;
    FillRows();
    // Needed for a read-only view too, where FillRows returns before it clears the source row.
    FFillRow = -1;
}

// Deletes without recording a step, so that the undo steps can use it as well. False means that
// the row is still there, because the view is read-only, the index is out of range or the owner
// refused.
bool TTab::DeleteRowAt(Integer Row) {
    if (!FTabData || FReadOnly || Row < 0 || Row >= GetRowCount()) return false;
    if (!FTabData->DeleteRow(Row)) return false;
    FTabData->Modified = true;
    CloseEditor();
    AddRowsAtEnd();
    SetRanges();
    const Integer N = GetRowCount();
    // Deleting the last row moves the current cell up to the new last one. The inner max keeps the
    // upper bound at 0 for an empty table, since clamp needs a range that is not reversed.
    FCurrent.Y = std::clamp(FCurrent.Y, 0, std::max(0, N - 1));
    FSelStart = FSelEnd = FAnchor = FCurrent;
    Invalidate();
    return true;
}

void TTab::InsertRowCommand() {
    if (FReadOnly || !FTabData || !CommitEditor()) return;
    auto* Step = new TUndoInsRow(this);
    SetSelection(TRect(FCurrent.X, FCurrent.Y, FCurrent.X, FCurrent.Y), FCurrent);
    CloseEditor();
    const Byte Saved = FTabData->MultiLineType;
    // This value stands only while the row is inserted, so the earlier one is put back after
    // success, refusal and exception alike.
    FTabData->MultiLineType = 0x10;
    bool Inserted = false;
    try {
        Inserted = InsertRowAt(FCurrent.Y);
    } catch (...) {
        FTabData->MultiLineType = Saved;
        // No list has the step yet, so it has to be freed here.
        delete Step;
        throw;
    }
    FTabData->MultiLineType = Saved;
    // Recorded only for a row that came: undoing a refused insertion would delete a row of data. Its
    // row is the one the owner says it put the row in (RowInserted moves the current cell there).
    if (Inserted) {
        Step->Cell.Y = FCurrent.Y;
        AddUndo(Step);
        Invalidate();
    } else {
        delete Step;
    }
    Integer R = FCurrent.Y;
    if (R < GetRowCount()) LoadRow(R);
    GoToCurrent();
}

// The insertion without a step of its own, used when a row deletion is undone. Returns the row's
// final place, or -1 when it was refused.
Integer TTab::InsertRowCommandAt(Integer Row) {
    if (FReadOnly || !FTabData) return -1;
    CloseEditor();
    const Byte Saved = FTabData->MultiLineType;
    FTabData->MultiLineType = 0x10;
    // Where the owner says it put the row (RowInserted); else where it was asked for.
    FCurrent.Y = std::min(Row, GetRowCount());
    bool Inserted = false;
    try {
        Inserted = InsertRowAt(Row);
    } catch (...) {
        FTabData->MultiLineType = Saved;
        throw;
    }
    FTabData->MultiLineType = Saved;
    if (!Inserted) return -1;
    // RowInserted may have moved the current cell to the place the owner chose. The clamp keeps
    // the answer an existing row.
    return std::clamp(FCurrent.Y, 0, GetRowCount() - 1);
}

void TTab::DeleteRowCommand() {
    if (FReadOnly || !FTabData || GetRowCount() <= 0) return;
    // The editor's text belongs to the row the step keeps.
    if (FEditor && FEditor->Cell().Y == FCurrent.Y && !CommitEditor()) return;
    SetSelection(TRect(FCurrent.X, FCurrent.Y, FCurrent.X, FCurrent.Y), FCurrent);
    // Built after the editor's text is committed and the selection reduced to the current cell, so
    // that the snapshot holds the row as it is deleted.
    auto* Step = new TUndoDelRow(this);
    Step->RowsAfter = GetRowCount() - 1;
    if (!AddUndo(Step)) return;
    // The step had to be recorded first, since the user may decline an operation without undo.
    // When the owner then refuses the deletion the step is taken off again, or an undo would
    // insert a row that never went away.
    if (!DeleteRowAt(FCurrent.Y)) DropStep(FTabData, Step);
    Integer R = FCurrent.Y;
    if (R < GetRowCount()) LoadRow(R);
    GoToCurrent();
}

void TTab::PasteCommand() {
    if (FReadOnly || !CanPaste()) return;
    if (FEditor && !CommitEditor()) return;
    TWaitCursor Wait;
    String Text;
    try {
        Text = Clipboard()->AsText();
    } catch (const Exception& E) {
        ShowErrorText(E.Message());
        return;
    }
    // PasteText and CountBlock stop at a NUL character. Cutting the text there first makes the
    // size test and the search for separators below see the same text.
    const Integer Nul = Integer(Text.indexOf(QChar(0)));
    if (Nul >= 0) Text.truncate(Nul);
    FTabData->MultiLineType = Text.toLocal8Bit().size() >= 501 ? 1 : 0;
    // While the view itself does not have the focus, only a text with a tab or a line end is
    // pasted as a block. A single word such as "abc" is then not written into the table here.
    if (!Text.isEmpty() && (ViewFocused() || Text.contains(QLatin1Char('\r')) ||
                            Text.contains(QLatin1Char('\t')) || Text.contains(QLatin1Char('\n')))) {
        auto* Step = new TUndoPaste(this, Text);
        if (AddUndo(Step)) {
            const Integer Had = GetRowCount();
            PasteText(Text, &TabClipObjects());
            // Its undo deletes the rows the paste added, not those it meant to add: an owner may refuse them.
            // The step is looked for, not read: the list may have dropped it (no snapshot, a lent list, an
            // owner's sort meanwhile).
            TTabUndo* List = FTabData->UndoList();
            if (List->IndexOf(Step) >= 0) Step->ExtraRows = std::max(0, GetRowCount() - Had);
        }
    }
    FTabData->OnMultiLine(FTabData, FTabData->MultiLineType);
    FTabData->MultiLineType = 0;
}

void TTab::CutCommand() {
    if (FReadOnly || !FTabData) return;
    // The step takes its snapshot while the cells still hold their texts. If the user declines,
    // both the clipboard and the selection stay as they are.
    if (!AddUndo(new TUndoDel(this))) return;
    CopySelection();
    ClearSelection();
    Invalidate();
}

void TTab::ClearCommand() {
    if (FReadOnly || !FTabData) return;
    if (!AddUndo(new TUndoDel(this))) return;
    ClearSelection();
    Invalidate();
}

void TTab::UndoCommand() {
    if (CanUndo()) FTabData->UndoList()->Undo();
}

void TTab::RedoCommand() {
    if (CanRedo()) FTabData->RedoList()->Redo();
}

void TTab::FormatCommand(bool Sort) {
    if (!FTabData) return;
    if (Sort) FTabData->EditCompareKey();
    else FTabData->EditFormat();
    // Tested again because the dialogs run the owner's handlers, during which the table data can
    // be taken away from the view.
    if (!FTabData) return;
    GoToCurrent();
    if (!FEditor && CanFocus() && HandleAllocated()) SetFocus();
}

// ---- find and replace ----

namespace {
// Index in Line of the first character of data column Col (the text's length past its last cell).
Integer CellStartInLine(const String& Line, Integer Col, QChar Sep) {
    // In "ab¦cd¦e" column 1 is found at the first separator, index 2, and starts at 3.
    if (Col <= 0) return 0;
    Integer Seen = 0;
    for (Integer I = 0; I < Line.length(); ++I)
        if (Line[I] == Sep && ++Seen == Col) return I + 1;
    // One more than the length, as if another separator followed: column 3 of the 7 characters
    // "ab¦cd¦e" gives 8. Callers that read the character at the result must test it against the
    // length first.
    return Integer(Line.length()) + 1;
}
// The blanks before the text of the cell at Pos (after its code): a found position counts them, the
// trimmed cell text does not.
Integer CellLeadIn(const String& Line, Integer Pos, QChar Sep) {
    // The two characters of a code are not counted as blanks. For a cell "%r  12" the count starts
    // behind "%r" and gives 2.
    Integer B = Pos + (Pos < Line.length() ? CellCodeLength(Line, Pos) : 0);
    const Integer From = B;
    while (B < Line.length() && Line[B] != Sep && Line[B].unicode() <= u' ') ++B;
    return B - From;
}
// Counts the separators before Pos, so a position on a separator still belongs to the cell it
// ends.
Integer DataColAt(const String& Line, Integer Pos, QChar Sep) {
    Integer Col = 0;
    for (Integer I = 0; I < Pos && I < Line.length(); ++I)
        if (Line[I] == Sep) ++Col;
    return Col;
}
}  // namespace

// Looks for the next match and reports it in FFound, FFoundPos and FSearchCaret. It does not move
// the current cell; the callers do that when they take the match over.
bool TTab::FindNext() {
    TSearchReplace& E = SearchReplace();
    if (!FTabData) return false;
    TWaitCursor Wait;
    if (E.FindText.isEmpty()) {
        ShowError(20082);
        return false;
    }
    const Integer N = GetRowCount();
    const QChar Sep = FTabData->Separator();
    const bool Up = E.SearchUp;
    Integer C1, C2, R1, R2;
    const String Saved = FRowText;
    // The header is loaded only to count the columns; the row text is put back at once.
    LoadHeaderForMeasure();
    const Integer LastCol = std::max(0, CellCount() - 1);
    SetRowText(Saved);
    if (E.ScopeSelection) {
        C1 = FSelStart.X, C2 = FSelEnd.X, R1 = FSelStart.Y, R2 = FSelEnd.Y;
        // A replace run goes on from its last replacement: starting over at the selection's first row
        // would replace again what it wrote when the new text holds the old one.
        if (FReplaceRun) {
            if (Up) R2 = std::min(R2, FCurrent.Y);
            else R1 = std::max(R1, FCurrent.Y);
        }
    } else {
        C1 = E.ScopeColumn ? FCurrent.X : 0;
        C2 = E.ScopeColumn ? FCurrent.X : LastCol;
        R1 = 0, R2 = N - 1;
        if (E.FromCaret) {
            if (Up) R2 = FCurrent.Y;
            else R1 = FCurrent.Y;
        }
    }
    R1 = std::max(0, R1);
    R2 = std::min(R2, N - 1);
    // The search line is counted in data columns, so the bounds are converted before the loop
    // compares them with DataCol.
    const Integer D1 = FTabData->ViewToDataCol(C1), D2 = FTabData->ViewToDataCol(C2);
    // Ends the progress display on each return and on an exception. A display that was already
    // running belongs to someone else and is left alone.
    struct TProgressScope {
        bool Shown;
        ~TProgressScope() {
            if (Shown) ApplProgress->Finish();
        }
    } Progress{ApplProgress && !ApplProgress->Active};
    if (Progress.Shown) ApplProgress->StartRes(10322);
    const Integer Total = std::max(1, R2 - R1 + 1);
    for (Integer I = 0; I <= R2 - R1; ++I) {
        const Integer Row = Up ? R2 - I : R1 + I;
        if (Progress.Shown && I % 10 == 0) ApplProgress->SetPercent(Integer(qint64(I) * 100 / Total));
        String Line;
        FTabData->GetSearchLine(Row, Line);
        // A cheap test on the whole line that spares most of the work for a row without the text.
        // SearchMatch decides the rest, such as the starting position.
        if (!Line.contains(E.FindText, E.CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive)) continue;
        Integer Start;
        // The caret matters only in the current row. A first search within a selection ignores it
        // and takes the columns from their edge, while a replace run goes on from its last
        // replacement.
        const bool AtCaret = Row == FCurrent.Y && E.FromCaret && (!E.ScopeSelection || !HasSelection() || FReplaceRun);
        if (AtCaret) {
            Start = CellStartInLine(Line, FTabData->ViewToDataCol(FCurrent.X), Sep);
            // The caret is the open editor's, or else the place where the last match in this same
            // cell left off. In any other cell the search starts at the cell's beginning.
            if (FEditor && FEditor->Cell() == FCurrent) Start += FEditor->GetCaret();
            else if (FFound == FCurrent) Start += FSearchCaret;
            else if (!Up) Start += 0;
        } else {
            // Upwards the start is the beginning of the column after the last one searched, so
            // that the whole last column lies before it.
            Start = Up ? CellStartInLine(Line, D2 + 1, Sep) : CellStartInLine(Line, D1, Sep);
        }
        const Integer At = SearchMatch(E, Line, Start);
        if (At < 0) continue;
        const Integer DataCol = DataColAt(Line, At, Sep);
        // One match is tried per row. When it lies in a hidden column or outside D1 to D2, the
        // search passes on to the next row.
        if (!FTabData->IsColumnShown(DataCol)) continue;
        if (Up ? DataCol < D1 : DataCol > D2) continue;
        if (Up ? DataCol > D2 : DataCol < D1) continue;
        const Integer CellPos = CellStartInLine(Line, DataCol, Sep);
        Integer InCell = At - CellPos;
        // FFoundPos does not count the cell's code. In "%rabc" the letter "b" is at 3 from the
        // start of the cell and becomes 1.
        if (InCell >= 2 && Line.at(CellPos) == QLatin1Char('%') && CellPos + 1 < Line.length() &&
            Line.at(CellPos + 1) != Sep)
            InCell -= 2;
        FFound = TPoint(FTabData->DataToViewCol(DataCol), Row);
        FFoundPos = std::max(0, InCell);
        // Downwards the next search goes on behind the match and upwards before it, so the same
        // match is not found again.
        FSearchCaret = Up ? FFoundPos : FFoundPos + Integer(E.FindText.length());
        return true;
    }
    // In a replace run the caller reports that nothing was found, because only the caller knows
    // whether earlier passes had a match.
    if (!E.LastWasReplace) ShowErrorFmt(20081, {E.FindText});
    return false;
}

void TTab::ShowFound() {
    if (FFound.Y < 0) return;
    const TSearchReplace& E = SearchReplace();
    // A run over a selection needs the selection for its next pass. Only the current cell moves
    // here, whereas GoTo would reduce the selection to one cell.
    if (FKeepRange) {
        FCurrent = FFound;
        TPoint C = FFound;
        ScrollCellInView(C);
        ShowSelection();
        return;
    }
    GoTo(FFound);
    if (FEditor) {
        // After a replacement the new text stands in the cell, so its length sets the end of the
        // marked part.
        const Integer Len = Integer((FFoundReplaced ? E.ReplaceText : E.FindText).length());
        const Integer End = E.SearchUp ? FFoundPos : FFoundPos + Len;
        SendMessage(FEditor->Handle(), EM_SETSEL, 0, LPARAM(End));
    }
}

// False ends the run, on Cancel or when the cell cannot be written. True lets it go on, also after
// No or when nothing was replaced; FFoundReplaced tells whether the text changed.
bool TTab::ReplaceOne() {
    TSearchReplace& E = SearchReplace();
    FFoundReplaced = false;
    if (E.ConfirmReplace) {
        ShowFound();
        const Integer A = AskYesNoCancelFmt(10134, {E.FindText, E.ReplaceText});
        if (A == IDCANCEL) return false;
        if (A != IDYES) return true;
    }
    String S;
    GetCellText(FFound.Y, FFound.X, S);
    // The occurrence found: the search ran case-folded and from a position, so the first exact-case
    // occurrence need not be it. The position counts the cell's blanks before its text (right-aligned,
    // padded cells), the trimmed text does not.
    const Integer Lead = CellLeadInAt(FFound.Y, FFound.X);
    Integer At = FFoundPos >= Lead ? MatchText(E.FindText, E.CaseSensitive, E.WholeWords, true, S, FFoundPos - Lead + 2)
                                   : -1;
    // The edit text need not have the match where the row showed it, so the cell is searched again
    // from its start. Without any match the cell is left alone and the run goes on.
    if (At < 0) At = MatchText(E.FindText, E.CaseSensitive, E.WholeWords, false, S, 0);
    if (At < 0) return true;
    S.replace(At, E.FindText.length(), E.ReplaceText);
    if (!SetCellText(FFound.Y, FFound.X, S)) {
        ShowError(20084);
        return false;
    }
    FTabData->Modified = true;
    // An editor open on the cell holds the old text, which leaving the cell would write back.
    if (FEditor && FEditor->Cell() == FFound) CloseEditor();
    // Back to the row's positions, with the blanks the owner put before the new text.
    FFoundPos = At + CellLeadInAt(FFound.Y, FFound.X);
    FFoundReplaced = true;
    // Behind the new text, so that it is not searched itself: replacing "a" by "aa" at position 0
    // continues at 2 and does not go on for ever in one cell.
    FSearchCaret = E.SearchUp ? FFoundPos : FFoundPos + Integer(E.ReplaceText.length());
    return true;
}

Integer TTab::CellLeadInAt(Integer Row, Integer Col) {
    String Line;
    FTabData->GetLine(Row, Line);
    const Integer Pos = CellStartInLine(Line, Col, FTabData->Separator());
    return Pos < Line.length() ? CellLeadIn(Line, Pos, FTabData->Separator()) : 0;
}

void TTab::FindCommand() {
    if (!FTabData || GetRowCount() <= 0) return;
    String Text;
    if (FEditor) Text = FEditor->GetText();
    else GetCellText(FCurrent.Y, FCurrent.X, Text);
    if (SearchFind(Trim(Text)) != mrOk) return;
    Update();
    FSearchCaret = 0;
    // Forgets the last match, whose caret position FindNext would otherwise use when the current
    // cell is the same.
    FFound = TPoint(-1, -1);
    if (FindNext()) ShowFound();
}

void TTab::FindNextCommand() {
    if (!FTabData || GetRowCount() <= 0) return;
    TSearchReplace& E = SearchReplace();
    // Repeating a replacement in a read-only view becomes a plain search.
    if (FReadOnly) E.LastWasReplace = false;
    const bool SavedFromCaret = E.FromCaret;
    E.FromCaret = true;
    if (E.SearchUp && FEditor) {
        Integer S = 0, End = 0;
        FEditor->GetSelection(S, End);
        // The last match is still marked in the editor. The caret goes to its start, so that the
        // upward search begins before it.
        SendMessage(FEditor->Handle(), EM_SETSEL, WPARAM(S), LPARAM(S));
    }
    FFoundReplaced = false;
    try {
        if (FindNext()) {
            FCurrent = FFound;
            if (E.LastWasReplace) {
                TUndoReplace* Step = FTabData->UndoList() ? new TUndoReplace : nullptr;
                // AddCell reads the current cell, which was set to the match just above, and has
                // to run while the old text is still there.
                const bool Recorded = !Step || Step->AddCell(this);
                const bool Ok = Recorded && ReplaceOne();
                // The step goes to the list only when the text changed; after No, Cancel or a
                // refused write it is freed.
                if (Step && Recorded && FFoundReplaced) AddUndo(Step);
                else delete Step;
                if (Ok) ShowFound();
            } else {
                ShowFound();
            }
        } else if (E.LastWasReplace) {
            ShowErrorFmt(20081, {E.FindText});
        }
    } catch (...) {
        E.FromCaret = SavedFromCaret;
        throw;
    }
    E.FromCaret = SavedFromCaret;
}

void TTab::ReplaceCommand() {
    if (FReadOnly || !FTabData || GetRowCount() <= 0) return;
    TSearchReplace& E = SearchReplace();
    String Text;
    if (FEditor) Text = FEditor->GetText();
    else GetCellText(FCurrent.Y, FCurrent.X, Text);
    TCustomQVField* Field = FTabData->GetField(FCurrent.Y, FTabData->ViewToDataCol(FCurrent.X));
    const Integer R = SearchReplaceText(Trim(Text), Field);
    if (R != mrOk && R != mrAll) return;
    if (FEditor && !CommitEditor()) return;
    // The run starts at the editor's caret; the editor is opened again on the last match.
    const bool AtEditor = FEditor && FEditor->Cell() == FCurrent;
    const Integer Caret = AtEditor ? FEditor->GetCaret() : 0;
    FTabData->MultiLineType = 0;
    // Collects the old texts of the whole run and is freed on any early way out. Without an undo
    // list no texts are kept.
    std::unique_ptr<TUndoReplace> Step(FTabData->UndoList() ? new TUndoReplace : nullptr);
    Update();
    TWaitCursor Wait;
    const bool SavedFromCaret = E.FromCaret, SavedGlobal = E.ScopeGlobal;
    CloseEditor();
    FFound = AtEditor ? FCurrent : TPoint(-1, -1);
    FFoundPos = 0;
    FSearchCaret = Caret;
    bool Any = false;
    Integer Pass = 0;
    // Covers the exceptions and the early break. The shared search settings must not keep the
    // values the run gave them.
    struct TRestore {
        TTab* View;
        TSearchReplace& E;
        bool FromCaret, Global;
        ~TRestore() {
            E.FromCaret = FromCaret;
            E.ScopeGlobal = Global;
            View->FReplaceRun = false;
            View->FKeepRange = false;
        }
    } Restore{this, E, SavedFromCaret, SavedGlobal};
    FKeepRange = E.ScopeSelection && HasSelection();
    // Downward without questions each row is read once; the general run re-reads a row per match.
    bool Go = true;
    if (E.ReplaceAll && !E.ConfirmReplace && !E.SearchUp) {
        Any = ReplaceAllDown(Step.get());
        FTabData->MultiLineType = 8;
        Go = false;
    }
    while (Go) {
        // From the second pass on FindNext continues at the current cell also within a selection.
        FReplaceRun = Pass > 0;
        FFoundReplaced = false;
        const bool Found = FindNext();
        bool Done = false;
        if (Found) {
            Any = true;
            if (E.ReplaceAll) {
                // Once a match is found the run goes on from it. Otherwise a global search would
                // start at the first row again and meet its own replacements.
                E.FromCaret = true;
                E.ScopeGlobal = false;
            }
            FCurrent = FFound;
            // The old text is recorded before ReplaceOne changes it. When the user declines to go
            // past the undo limit the run ends, and the cells replaced so far are still recorded
            // below.
            if (Step && !Step->AddCell(this)) break;
            Done = ReplaceOne();
            if (!FFoundReplaced && Step) Step->DropLast();
            if (!FFoundReplaced) FSearchCaret = E.SearchUp ? FFoundPos : FFoundPos + Integer(E.FindText.length());
            if (!E.ReplaceAll) ShowFound();
        }
        ++Pass;
        if (Pass > 6) FTabData->MultiLineType |= 4;
        if (E.ReplaceAll) FTabData->MultiLineType = 8;
        Go = Found && Done && E.ReplaceAll;
    }
    FTabData->OnMultiLine(FTabData, FTabData->MultiLineType);
    FTabData->MultiLineType = 0;
    E.FromCaret = SavedFromCaret;
    E.ScopeGlobal = SavedGlobal;
    // Cleared before ShowFound, which now goes to the last match as a normal single cell.
    FKeepRange = false;
    if (Any) ShowFound();
    else ShowErrorFmt(20081, {E.FindText});
    if (E.ReplaceAll) Invalidate();
    // One step for the whole run, so a single undo brings all recorded cells back. An empty one is
    // freed by Step.
    if (Step && !Step->Empty()) AddUndo(Step.release());
}

// Sweeps downward, reading the search line once per row. The result tells whether there was a
// match at all, even one that could not be replaced; FFound then holds the last one for ShowFound.
bool TTab::ReplaceAllDown(TUndoReplace* Step) {
    TSearchReplace& E = SearchReplace();
    if (E.FindText.isEmpty()) {
        ShowError(20082);
        return false;
    }
    const Integer N = GetRowCount();
    const QChar Sep = FTabData->Separator();
    const Qt::CaseSensitivity Cs = E.CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const Integer FindLen = Integer(E.FindText.length()), ReplaceLen = Integer(E.ReplaceText.length());
    const TTextMatcher Matcher(E.FindText, E.CaseSensitive, E.WholeWords);
    const String Saved = FRowText;
    LoadHeaderForMeasure();
    const Integer LastCol = std::max(0, CellCount() - 1);
    SetRowText(Saved);
    // The range and the start as the first search of a run has them (FindNext); the run then sweeps on.
    Integer C1, C2, R1, R2;
    const bool Selected = E.ScopeSelection && HasSelection();
    if (E.ScopeSelection) {
        C1 = FSelStart.X, C2 = FSelEnd.X, R1 = FSelStart.Y, R2 = FSelEnd.Y;
    } else {
        C1 = E.ScopeColumn ? FCurrent.X : 0;
        C2 = E.ScopeColumn ? FCurrent.X : LastCol;
        R1 = E.FromCaret ? FCurrent.Y : 0;
        R2 = N - 1;
    }
    R1 = std::max(0, R1);
    R2 = std::min(R2, N - 1);
    const Integer D1 = FTabData->ViewToDataCol(C1), D2 = FTabData->ViewToDataCol(C2);
    // With a selection each row is searched from its first selected column, and the caret has no
    // say.
    const bool AtCaret = E.FromCaret && !Selected;
    const TPoint CaretCell = FCurrent;
    const Integer CaretPos = FFound == FCurrent ? FSearchCaret : 0;
    // With this event the searched text can differ from the shown one, so a row with a match is
    // read a second time through GetLine for its cells. Otherwise one line serves both.
    const bool OwnSearchLine = bool(FTabData->OnGetSearchLine);
    struct TProgressScope {
        bool Shown;
        ~TProgressScope() {
            if (Shown) ApplProgress->Finish();
        }
    } Progress{ApplProgress && !ApplProgress->Active};
    if (Progress.Shown) ApplProgress->StartRes(10322);
    const Integer Total = std::max(1, R2 - R1 + 1);
    bool Any = false;
    String Line, Display, Old, New;
    for (Integer Row = R1; Row <= R2; ++Row) {
        if (Progress.Shown && (Row - R1) % 1024 == 0) ApplProgress->SetPercent(Integer(qint64(Row - R1) * 100 / Total));
        FTabData->GetSearchLine(Row, Line);
        bool DisplayRead = !OwnSearchLine;
        Integer Start = AtCaret && Row == CaretCell.Y
                            ? CellStartInLine(Line, FTabData->ViewToDataCol(CaretCell.X), Sep) + CaretPos
                            : CellStartInLine(Line, D1, Sep);
        for (;;) {
            const Integer At = Matcher.Match(Line, Start);
            if (At < 0) break;
            // As FindNext: a match outside the columns ends the row.
            const Integer DataCol = DataColAt(Line, At, Sep);
            if (!FTabData->IsColumnShown(DataCol) || DataCol > D2 || DataCol < D1) break;
            const Integer CellPos = CellStartInLine(Line, DataCol, Sep);
            Integer InCell = At - CellPos;
            if (InCell >= 2 && Line.at(CellPos) == QLatin1Char('%') && CellPos + 1 < Line.length() &&
                Line.at(CellPos + 1) != Sep)
                InCell -= 2;
            const Integer Col = FTabData->DataToViewCol(DataCol);
            Any = true;
            FFound = TPoint(Col, Row);
            FFoundPos = std::max(0, InCell);
            FCurrent = FFound;
            // The cell as GetCellText reads it, from the row's display text.
            if (!DisplayRead) {
                FTabData->GetLine(Row, Display);
                DisplayRead = true;
            }
            const String& Shown = OwnSearchLine ? Display : Line;
            const Integer Pos = CellStartInLine(Shown, Col, Sep);
            QChar Code = QLatin1Char(' ');
            // The cell's text before, in a buffer used again for each cell unless the owner kept it.
            if (Old.isDetached()) Old.resize(0);
            else Old = String();
            Integer Lead = 0;
            if (Pos < Shown.length()) {
                const Integer CodeLen = CellCodeLength(Shown, Pos);
                // Handed to WriteCellText with the new text, since the code was cut off the text
                // that is searched.
                if (CodeLen) Code = Shown[Pos + 1];
                const Integer Next = Integer(Shown.indexOf(Sep, Pos));
                const Integer End = Next < 0 ? Integer(Shown.length()) : Next;
                // Trimmed as Trim does, in one copy.
                Integer B = Pos + CodeLen, L = std::max(End, B);
                while (B < L && Shown[B].unicode() <= u' ') ++B;
                while (L > B && Shown[L - 1].unicode() <= u' ') --L;
                Old.append(QStringView(Shown).mid(B, L - B));
                Lead = B - (Pos + CodeLen);
            }
            FTabData->GetCellEditText(Row, DataCol, Old);
            const String& S = Old;
            // Mostly the cell's text is the row's cell trimmed: the match is where it was found, less the
            // blanks before the text.
            const Integer Found = FFoundPos - Lead;
            // For a cell of three blanks and "abc", the text "bc" is found at 4 with Lead 3, so
            // Found is 1 and fits "abc" directly. When this comparison fails MatchText looks
            // around that place, and the line below it from the start of the text.
            Integer Hit = Found >= 0 && Found + FindLen <= S.length() &&
                                  QStringView(S).mid(Found, FindLen).compare(E.FindText, Cs) == 0 &&
                                  (!E.WholeWords || ((Found == 0 || !IsSearchWordChar(S[Found - 1])) &&
                                                     (Found + FindLen == S.length() ||
                                                      !IsSearchWordChar(S[Found + FindLen]))))
                              ? Found
                          : Found >= 0 ? MatchText(E.FindText, E.CaseSensitive, E.WholeWords, true, S, Found + 2)
                                       : -1;
            if (Hit < 0) Hit = Matcher.Match(S, 0);
            if (Hit < 0) {
                FFoundReplaced = false;
                FSearchCaret = FFoundPos + FindLen;
                // The edit text does not hold what the search line showed. The match is passed
                // over and the rest of the row searched.
                Start = At + FindLen;
                continue;
            }
            // Every occurrence in the cell from the one found on, each search going on behind the last
            // replacement (a new text holding the old one is not replaced again). The new text is made
            // in one buffer with room for one longer replacement, used again for the next cell unless the
            // owner kept it: a copy that grew at the first replacement was two allocations per cell.
            if (New.isDetached()) New.resize(0);
            else New = String();
            // (reserve reallocates also when the capacity is just the size asked for)
            const qsizetype Need = Old.size() + std::max<Integer>(0, ReplaceLen - FindLen);
            if (New.capacity() < Need) New.reserve(Need);
            New.append(Old);
            Integer Last = Hit;
            // Replacing "a" by "aa" in "aba" first gives "aaba" and goes on at 2, then finds the
            // "a" at 3 and gives "aabaa". Last is then 3, the place of the last replacement.
            while (Hit >= 0) {
                New.replace(Hit, FindLen, E.ReplaceText);
                Last = Hit;
                Hit = Matcher.Match(New, Hit + ReplaceLen);
            }
            // Recorded once per cell and before the write, with the text from before all its
            // replacements. If the user declines, this cell stays unchanged and the sweep ends.
            if (Step && !Step->AddCellText(TPoint(DataCol, Row), Old)) return Any;
            if (!WriteCellText(Row, Col, New, Code)) {
                // The cell was not written, so its entry must not stay in the step.
                if (Step) Step->DropLast();
                ShowError(20084);
                return Any;
            }
            FTabData->Modified = true;
            FFoundPos = Last + Lead;
            FFoundReplaced = true;
            FSearchCaret = FFoundPos + ReplaceLen;
            // Line still holds the row as it was read, so the positions of the cells to the right
            // hold although this cell has changed. The search goes on in the next cell, as this
            // one is done.
            Start = CellStartInLine(Line, DataCol + 1, Sep);
        }
    }
    return Any;
}

void TTab::TMCommand(TMessage& M) {
    M.Result = 0;
    try {
        switch (M.Msg) {
            case WM_COPY: CopySelection(); break;
            case WM_CUT: CutCommand(); break;
            case WM_CLEAR: ClearCommand(); break;
            case WM_PASTE: PasteCommand(); break;
            case WM_UNDO: UndoCommand(); break;
            case TM_REDO: RedoCommand(); break;
            case TM_INSERTROW: InsertRowCommand(); break;
            case TM_DELETEROW: DeleteRowCommand(); break;
            case TM_FIND: FindCommand(); break;
            case TM_REPLACE: ReplaceCommand(); break;
            case TM_FINDNEXT: FindNextCommand(); break;
            case TM_FORMAT: FormatCommand(false); break;
            case TM_SORT: FormatCommand(true); break;
            default: break;
        }
    } catch (const ETabError& E) {
        ShowErrorText(E.Message());
    }
}

// ---- the application's edit actions ----

bool TakeTableShortCut(TMessage& M) {
    TDM_Actions* A = DM_Actions();
    const TShortCut Key = ShortCutOfMessage(M);
    // Keys without Ctrl or Alt are left to the focused control.
    if (!A || !(Key & (scCtrl | scAlt))) return false;
    // Popup menus match only the rows they have (the table's has no redo): the actions themselves here.
    TCustomAction* const Actions[] = {A->act_EditExUndo,   A->act_EditExRedo,     A->act_EditExCut,
                                      A->act_EditExCopy,   A->act_EditExPaste,    A->act_EditExDelete,
                                      A->act_EditExInsRow, A->act_EditExDelRow,   A->act_EditExSearch,
                                      A->act_EditExReplace, A->act_EditExSearchNext, A->act_EditExSelectAll};
    for (TCustomAction* Act : Actions) {
        if (!Act || !Act->IsShortCut(Key)) continue;
        // Update comes first, so that Enabled fits the present state. A disabled action still
        // takes the key, and it goes nowhere else.
        Act->Update();
        if (Act->Enabled()) Act->Execute();
        return true;
    }
    return false;
}

void TTab::TableCommand(TTableCommand Command) {
    if (Command == tcPrint) {
        Print();
        return;
    }
    // The command's value is itself the message number, which TMCommand then tells apart. Without
    // a window nothing is sent.
    if (HandleAllocated()) SendMessage(Handle(), UINT(Command), 0, 0);
}

TTableTarget* TTabEdit::CellEditorTable() { return FView; }
// A read-only editor can still offer pasting when the view takes it.
bool TTabEdit::CanPaste() { return !FReadOnly || FView->CanPaste(); }
// The cast picks the const overload of the same name; a plain call would come back to this method
// without end.
bool TTabEdit::CanUndo() { return std::as_const(*this).CanUndo(); }
bool TTabEdit::CanRedo() { return std::as_const(*this).CanRedo(); }
bool TTabEdit::CanInsertRow() { return static_cast<TTableTarget*>(FView)->CanInsertRow(); }
bool TTabEdit::CanDeleteRow() { return static_cast<TTableTarget*>(FView)->CanDeleteRow(); }
bool TTabEdit::CanSort() { return static_cast<TTableTarget*>(FView)->CanSort(); }
bool TTabEdit::CanFormat() { return static_cast<TTableTarget*>(FView)->CanFormat(); }
bool TTabEdit::CanPrint() { return static_cast<TTableTarget*>(FView)->CanPrint(); }

void TTabEdit::TableCommand(TTableCommand Command) {
    if (Command == tcPrint) {
        FView->Print();
        return;
    }
    if (Command == tcSelectAll) {
        // Marks the text of the cell being edited, not the table: 0 and -1 mean the whole text of
        // an edit control.
        if (HandleAllocated()) SendMessage(Handle(), EM_SETSEL, 0, LPARAM(-1));
        return;
    }
    // Goes to the editor's own window and not to the view's.
    if (HandleAllocated()) SendMessage(Handle(), UINT(Command), 0, 0);
}
