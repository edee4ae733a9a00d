#pragma once
// TTab: the window that shows a table data source (Tab.h) as a grid of character cells. The header
// lines stay at the top, the rows scroll below them in whole rows and whole characters. The view keeps
// a current cell and a rectangular selection, paints through the data source's row painter and hears
// the data source's notifications through TTabView.
//
// Coordinates: columns are view columns (hidden columns left out), rows are data rows (0 = the first row
// under the header); horizontal positions count character cells of the displayed text.
#include "catalog/DMActions.h"
#include "objects/windows/WinBases.h"
#include "tables/Tab.h"

#include <memory>
#include <utility>

class TTab;
class TTabEdit;
class TTabClipObject;
namespace TabUndo {
class TUndoReplace;
}

// Raised by the view for a copy too large for the clipboard and a table with too many rows.
DECLARE_EXCEPTION(ETabError, Exception)

// Posted by the cell editor to its view when it lost the focus (WParam: the window that got it).
constexpr UINT TM_EDITORLEFT = 0x469;

// A key with Ctrl or Alt that is the shortcut of one of the application's shared edit actions (undo,
// redo, clipboard, rows, find and replace): the action runs on the focused table when it is enabled.
// True when the key was such a shortcut (taken also when the action is disabled, so that it types and
// deletes nothing).
bool TakeTableShortCut(TMessage& M);
// Message the view gets after the drag loop scrolled it: WParam the horizontal step, LParam the vertical.
constexpr UINT TM_TABAUTOSCROLL = 0x468;

// The view's scroller: the header rows do not scroll and do not count as rows of a page.
class TTabViewScroller : public TScroller {
    DECLARE_CLASS(TTabViewScroller, TScroller)
public:
    TTabViewScroller(TTab* AView, DWORD AStyle, Integer AXUnit, Integer AYUnit);

    Integer HeaderRows = 0;
    bool NoVerticalAutoScroll = false;

    // Rows per page: the rows below the header that fit whole.
    void SetPageSize() override;
    // Only the area under the header moves vertically; the header moves with the columns.
    void ScrollTo(Integer X, Integer Y) override;
    // One step toward the mouse while a selection is dragged outside the cell area; the view then
    // extends its selection to the newly shown edge (TM_TABAUTOSCROLL).
    void AutoScroll() override;

private:
    TTab* FView;
};

using TTabScrollEvent = TEvent<void(TObject* Sender, Integer NewXPos, Integer NewYPos)>;

class TTab : public TFontWindow, public TTabView, public TTableTarget {
    DECLARE_CLASS(TTab, TFontWindow)
    DECLARE_MESSAGE_MAP
public:
    explicit TTab(TComponent* AOwner);
    ~TTab() override;

    // ---- properties ----
    TCustomTabData* TabData() const { return FTabData; }
    void SetTabData(TCustomTabData* Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    bool TabNextCell = false;
    bool WantReturns = true;
    bool Showheader() const { return FShowheader; }
    void SetShowheader(bool Value);
    bool ShowFormatBtn() const { return FShowFormatBtn; }
    void SetShowFormatBtn(bool Value);
    TColor HeaderColor() const { return FHeaderColor; }
    void SetHeaderColor(TColor Value);
    TColor BackGroundColor() const { return Color(); }
    void SetBackGroundColor(TColor Value) { SetColor(Value); }
    void SetScrollBars(TScrollStyle Value) override;

    TNotifyEvent OnEnter, OnExit, OnMakeVisible;
    TTabScrollEvent OnScroll;
    TNotifyEvent OnPaint;

    // ---- state ----
    TPoint Current() const { return FCurrent; }
    // Left/Top: SelStart, Right/Bottom: SelEnd (both included).
    TRect Selection() const { return TRect(FSelStart.X, FSelStart.Y, FSelEnd.X, FSelEnd.Y); }
    TPoint Anchor() const { return FAnchor; }
    bool Active() const { return FActive; }
    bool NeverFocused() const { return FNeverFocused; }
    Integer ButtonSize() const { return FButtonSize; }
    Integer FillRow() const { return FFillRow; }
    // A fill drag from the current cell (the press on the editor's fill handle).
    void StartFillDrag();
    Integer HeaderRows() const;
    // Whole rows under the header (the scroller's page).
    Integer VisibleRows() const;

    // ---- operations ----
    Integer GetRowCount() const;
    void GoToRow(Integer Row);
    void GoToCol(Integer Col);
    void GoToCell(Integer Row, Integer Col);
    void GoToCurrent();
    void ScrollCellInView(TPoint& Cell);
    bool SetCurrentCell(TPoint Cell, bool Extend);
    void SelectColumns(Integer Col, bool Extend);
    void SelectRows(Integer Row, bool Extend);
    void ShowSelection();
    // ---- the cell editor ----
    TTabEdit* Editor() const { return FEditor; }
    bool EditorChanging() const { return FEditorChanging; }
    // Opens the editor on the current cell (when the view can show one there).
    void ShowEditor();
    // Writes the editor's text into its cell; False when the table refused it (the editor stays).
    bool PostEditor();
    // PostEditor, and on failure the editor takes the focus again.
    bool CommitEditor();
    // Closes the editor without writing it (unless a write is running).
    void CloseEditor();
    // Writes one cell as typing, paste, fill and undo do; False when the table refused the text.
    bool SetCellText(Integer Row, Integer Col, const String& Text);
    // SetCellText for a row already read: Code is the cell's code in it (' ' for none).
    bool WriteCellText(Integer Row, Integer Col, const String& Text, QChar Code);
    void GetCellText(Integer Row, Integer Col, String& S);
    // The help of the current cell (F1 in the view or the editor, a double click in the editor): the
    // table's help, else the part of the cell's hint after its separator in a help box. True when help
    // was shown (the key then goes no further).
    bool CellHelp();
    // Told by the editor.
    void EditorGotFocus() { FNeverFocused = false; }
    // Loads Row (a row at or past the end is asked for first); False leaves Row at the last row.
    bool LoadRow(Integer& Row);
    bool InsertRowAt(Integer Row);
    bool DeleteRowAt(Integer Row);

    // ---- commands (TabCommands.cpp) ----
    // Records Step before (or, for steps that always keep a snapshot, after) its operation; the table's
    // undo list takes it. False: the user declined an operation that cannot be undone.
    bool AddUndo(TabUndo::TUndoItem* Step);
    // The selection as clipboard text (tab between cells, CR LF after each row), the objects behind its
    // cells into Objects when given. False when the text would pass TabClipboardLimit bytes.
    bool BlockText(TRect Cells, std::vector<std::unique_ptr<TTabClipObject>>* Objects, String& Text);
    // The selection to the clipboard as text and its objects to the process's object clipboard; a
    // one-cell selection copies nothing (the editor copies its own text).
    bool CopySelection();
    // Writes Text from the current cell on, inserting rows past the end; the rows written.
    Integer PasteText(const String& Text, const std::vector<std::unique_ptr<TTabClipObject>>* Objects);
    void ClearSelection();
    // The fill drag's release: the source row's cells of the fill columns into the dragged rows.
    void FillRows();
    // The release of a fill drag from SourceRow over the present selection's columns and rows.
    void FillRowsFrom(Integer SourceRow);
    void InsertRowCommand();
    // A row inserted at Row as the insert command inserts it (MultiLineType 0x10, so that the owner tells
    // it from the rows the view adds at the end): the row the owner put it in, -1 when it refused.
    Integer InsertRowCommandAt(Integer Row);
    void DeleteRowCommand();
    void PasteCommand();
    void CutCommand();
    void ClearCommand();
    void UndoCommand();
    void RedoCommand();
    void FindCommand();
    void ReplaceCommand();
    void FindNextCommand();
    void FormatCommand(bool Sort);
    bool FindNext();
    void ShowFound();
    bool ReplaceOne();
    // The blanks before the text of a view cell of the row (the row's display line).
    Integer CellLeadInAt(Integer Row, Integer Col);
    // A replace-all downward without questions: each row read once, each changed cell written once;
    // True when anything was found.
    bool ReplaceAllDown(TabUndo::TUndoReplace* Step);
    // Makes Cell (view column, row) current with a one-cell selection and goes there.
    void GoTo(TPoint Cell);
    // The paste origin of the last paste (current cell with negative parts 0).
    TPoint PasteOrigin() const { return TPoint(std::max(0, FCurrent.X), std::max(0, FCurrent.Y)); }
    // Sets the selection (view columns, rows) with Cell current.
    void SetSelection(TRect Cells, TPoint Cell);
    // The cell under a client point; False when the point is not over the table.
    bool HitTest(TPoint Mouse, TPoint& Cell);
    TRect CellRect(Integer Col1, Integer Row1, Integer Col2, Integer Row2);
    TRect HandleRect();
    bool OnFillHandle(TPoint P);
    bool HasSelection() const;

    bool CanUndo() const;
    bool CanRedo() const;
    bool CanPaste() const;
    bool CanInsertRow() const;
    bool CanDeleteRow() const;
    bool CanSort() const;
    bool CanFormat() const;
    bool CanPrint() const;
    // The table's print preview; message 10336 when no printer is installed.
    void Print();

    // ---- the loaded row (RowText) ----
    const String& RowText() const { return FRowText; }
    Integer CellCount() const { return Integer(FCells.size()); }
    Integer CellAt(Integer CharCol) const;
    Integer CellStart(Integer Col) const;
    Integer CellWidth(Integer Col) const;
    QChar CellCodeAt(Integer Col) const;

    void SetThumbTracking(bool Value) override { FThumbTracking = Value; }

    // ---- TTableTarget: the application's edit actions ----
    TTableTarget* CellEditorTable() override { return nullptr; }
    bool ReadOnly() override { return FReadOnly; }
    bool HasSelection() override { return FSelStart != FSelEnd; }
    bool HasText() override { return FSelStart != FSelEnd; }
    bool CanPaste() override { return std::as_const(*this).CanPaste(); }
    bool CanUndo() override { return std::as_const(*this).CanUndo(); }
    bool CanRedo() override { return std::as_const(*this).CanRedo(); }
    bool HasRows() override { return GetRowCount() > 0; }
    bool CanInsertRow() override { return std::as_const(*this).CanInsertRow(); }
    bool CanDeleteRow() override { return std::as_const(*this).CanDeleteRow(); }
    bool CanSort() override { return std::as_const(*this).CanSort(); }
    bool CanFormat() override { return std::as_const(*this).CanFormat(); }
    bool CanPrint() override { return std::as_const(*this).CanPrint(); }
    void TableCommand(TTableCommand Command) override;

    // ---- TTabView ----
    TComponent* ViewComponent() override { return this; }
    void TabDataDropped(TCustomTabData* Data) override;
    bool ViewFocused() const override;
    bool EditorFocused() const override;
    bool EditorOpen() const override { return FEditor != nullptr; }
    TRect ViewScreenRect() const override;
    Integer ViewCharWidth() const override { return CharWidth; }
    Integer ViewRowHeight() const override { return LineHeight; }
    TTabViewSelection PaintSelection() const override;
    void ViewRepaint() override;
    void ViewInvalidateCells(Integer Col1, Integer Row1, Integer Col2, Integer Row2, bool Erase) override;
    void ViewHeaderChanged() override;
    void ViewDataChanged() override;
    void ViewRowCountChanged() override;
    void ViewCloseEditor(bool Post) override;
    void ViewRowInserted(TPoint Cell, bool ShowEditor) override;
    void ViewRowDeleted(TPoint Cell, bool ShowEditor) override;
    void ViewCollapseSelection() override;
    void ViewSelectRow(Integer Row) override;

    // Which header button a point of the client area is on.
    enum class THeaderButton { None, Sort, Hide, ShowRight, ShowLeft };
    THeaderButton HeaderButtonAt(TPoint Mouse, Integer Col);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Loaded() override;
    void PaintWindow(const PAINTSTRUCT& PaintStruct) override;
    using TFontWindow::PaintWindow;

    void WMSize(TMessage& M);
    void WMSetFocus(TMessage& M);
    void WMKillFocus(TMessage& M);
    void WMKeyDown(TMessage& M);
    void WMSysKeyDown(TMessage& M);
    void WMMouseMove(TMessage& M);
    void WMLButtonDown(TMessage& M);
    void WMLButtonUp(TMessage& M);
    void WMMButtonDown(TMessage& M);
    void CMFontChanged(TMessage& M);
    void CMEnabledChanged(TMessage& M);
    void CMMouseLeave(TMessage& M);
    void TMAutoScroll(TMessage& M);
    void TMEditorLeft(TMessage& M);
    // The command messages (clipboard, undo, rows, find, format, sort).
    void TMCommand(TMessage& M);
    // The focus went elsewhere than the view and its editor: the editor is written and closed.
    void LeaveView(HWND To);

public:
    // Keeps the editor over its cell after scrolling (out of sight while its row is scrolled away).
    void EditorFollow();

protected:

private:
    struct TCellSpan {
        Integer Pos;      // index in the text of the cell's first character (its code included)
        Integer CodeLen;  // 0 or 2
        Integer Start;    // display column of its first character
        Integer Width;    // its characters up to the separator, code excluded
    };
    void SetRowText(const String& S);
    void LoadHeaderForMeasure();
    void RebuildLayout();
    void SizeChanged();
    void AddRowsAtEnd();
    void SetRanges();
    Integer RowTop(Integer Row) const;
    TTabViewScroller* TabScroller() const { return static_cast<TTabViewScroller*>(Scroller()); }
    void InvalidateSelectionChange(const TRect& Old, const TRect& New);
    void InvalidateClientRect(TRect R);
    void SetStatus();
    TRect HeaderCellRect(Integer Col);
    void PaintHeaderButtons(TCanvas* C, Integer Col, THeaderButton Hot);
    void SetHotButton(Integer Col, THeaderButton Button);
    void DoHeaderButton(THeaderButton Button, Integer Col);
    bool IsDataColumnShown(Integer DataCol) const;

    TCustomTabData* FTabData = nullptr;
    bool FReadOnly = false;
    bool FShowheader = true;
    bool FShowFormatBtn = true;
    TColor FHeaderColor = clBtnFace;

    String FRowText;
    // The upper-case text of the last cell written, its buffer used again by the next write.
    String FUpperBuffer;
    std::vector<TCellSpan> FCells;
    Integer FDisplayLength = 0;
    TPoint FSelStart, FSelEnd, FAnchor, FCurrent;
    TRect FPaintedSel{0, 0, -1, -1};
    bool FNeverFocused = true;
    bool FHeaderClicked = false;
    bool FHeaderDrag = false;
    bool FActive = true;
    bool FMouseSelecting = false;
    Integer FButtonSize = 8;
    Integer FHotCol = -1;
    THeaderButton FHotButton = THeaderButton::None;
    Integer FFillRow = -1;
    Integer FFillCol1 = 0, FFillCol2 = 0;
    bool FFirstPaint = true;
    bool FThumbTracking = false;
    bool FAddingRows = false;
    TTabEdit* FEditor = nullptr;
    bool FEditorChanging = false;
    bool FEditorCloseAllowed = true;
    bool FCellHelpShowing = false;
    bool FRefreshEditorText = false;
    // Where the last search found its text: row, view column, position in the cell's text.
    TPoint FFound{-1, -1};
    Integer FFoundPos = 0;
    // Where the next search in the found cell starts without an editor, whether the last match was
    // replaced, and whether a replace run is past its first pass (it then goes on behind its caret).
    Integer FSearchCaret = 0;
    bool FFoundReplaced = false;
    bool FReplaceRun = false;
    // A replace run over a selection: showing a match keeps the selection (the run's range).
    bool FKeepRange = false;
};
