#pragma once
// Table data sources: character-cell tables whose rows the owner hands out through events. A row (and
// a header line) is one string of fixed-width cells separated by Separator (0xA6), no separator after
// the last cell. Header line 0 defines the columns: their number and each one's width (its cell's
// characters, cell codes not counted). A cell may start with a two-character code "%c" (c not a space)
// that colours or protects it and takes no width; "%%" is the escape for a text that begins with '%'.
// "#x" inside a cell draws x in the font "Symbol" in one cell, the '#' taking no width.
//
// The table never holds rows: every paint, print, search or copy asks for them again, and the owner
// calls RowCountChanged, DataChanged, InvalidateCells, RepaintViews, RowInserted or RowDeleted after
// changing them. Views (TTabView) attach themselves and are told about every change.
#include "objects/tools/DrawHelpers.h"
#include "objects/tools/UndoRedo.h"
#include "objects/windows/LinesDataSource.h"
#include "components/ComponentTypes.h"
#include "platform/core/StringList.h"

#include <functional>
#include <vector>

class TCustomTabData;
class TCustomQVField;
class TTabView;
// The table's undo steps live in a namespace of their own: the drawing has classes of the same names.
namespace TabUndo {
class TUndoItem;
}

constexpr QChar TabSeparator = QChar(0xA6);
// ColMask value that means every column (bit 63 reads as clear: the mask is tested as signed).
constexpr Int64 AllColumnsMask = 0x7FFFFFFFFFFFFFFFLL;
// Row index that reaches the last row (InvalidateCells), and the default RowMask.
constexpr Integer TabAllRows = 0x7FFFFFFF;

// Which title list serves the format dialog, the sort dialog and the cell hints.
ENUM(TColTitlesSource, cts_None, cts_UseFormatTitles, cts_UseSortTitles, cts_UseHints)

// Paint flags handed to PaintRow and, per cell, to the owner-draw event as its Style.
enum : Word {
    pfScreen = 2,
    pfHeader = 4,
    pfPrinting = 8,
    pfNoFocus = 0x10,
    pfTopBorder = 0x20,
    pfRaised = 0x40,
    pfDisabled = 0x80,
    pfCodeD = 0x100,
    pfSelected = 0x200,
    pfCodeG = 0x400,
};

// What a caller hands to PaintRow; the painter updates Code and Text as it goes.
struct TCellPaintInfo {
    Integer CharWidth = 8;
    Integer TextHeight = 16;
    QChar Code = QLatin1Char(' ');
    // The row text from the first cell to paint on (a view sets it; the painter sets it itself when
    // it fetches the row).
    String Text;
    TColor Color = clWindow;
    TColor HeaderColor = clBtnFace;
    TColor FontColor = clWindowText;
    TTabView* View = nullptr;
    Integer FirstCell = 0;
};

// The selection a view shows while it paints (view columns and rows, both ends included).
struct TTabViewSelection {
    bool Shown = false;          // the view is active or a mouse selection runs
    TRect Cells;                 // Left/Right: view columns, Top/Bottom: rows
    bool FillDrag = false;       // a fill drag runs
    Integer FillSourceRow = -1;  // its source row
};

// Background of selected cells: the system highlight colour lightened by (172, 153, 104), each part at
// most 255, as the nearest screen colour. Computed again at each call (the views' paints).
TColor TabSelectionTint();
// Background of the source row of a fill drag: RGB(170, 240, 170) as the nearest screen colour.
TColor TabFillTint();

// The side of a table view that the table data talks to. The view window and the cell editor are
// separate pieces; they implement this and attach themselves through AttachView.
class TTabView {
public:
    virtual ~TTabView() = default;
    // The view as a component, so that the table hears when it is freed; may be nil.
    virtual TComponent* ViewComponent() { return nullptr; }
    // Grid views take no table notifications.
    virtual bool IsTabGrid() const { return false; }
    // The table data goes away or detaches the view: the view clears its reference.
    virtual void TabDataDropped(TCustomTabData* Data) = 0;

    // ---- state read by GetActiveTab and PaintRow ----
    virtual bool ViewFocused() const { return false; }
    virtual bool EditorFocused() const { return false; }
    virtual bool EditorOpen() const { return false; }
    // Screen rectangle of the view, and its cell size in pixels.
    virtual TRect ViewScreenRect() const { return TRect(); }
    virtual Integer ViewCharWidth() const { return 8; }
    virtual Integer ViewRowHeight() const { return 16; }
    virtual TTabViewSelection PaintSelection() const { return {}; }
    virtual TColor SelectionTint() const { return TabSelectionTint(); }
    virtual TColor FillTint() const { return TabFillTint(); }

    // ---- notifications (data columns; 255 and TabAllRows reach the last column and row) ----
    virtual void ViewRepaint() {}
    virtual void ViewInvalidateCells(Integer Col1, Integer Row1, Integer Col2, Integer Row2, bool Erase) {
        (void)Col1, (void)Row1, (void)Col2, (void)Row2, (void)Erase;
    }
    virtual void ViewHeaderChanged() {}
    virtual void ViewDataChanged() {}
    virtual void ViewRowCountChanged() {}
    // Commits the open editor first when Post, then closes it.
    virtual void ViewCloseEditor(bool Post) { (void)Post; }
    virtual void ViewRowInserted(TPoint Cell, bool ShowEditor) { (void)Cell, (void)ShowEditor; }
    virtual void ViewRowDeleted(TPoint Cell, bool ShowEditor) { (void)Cell, (void)ShowEditor; }
    virtual void ViewCollapseSelection() {}
    virtual void ViewSelectRow(Integer Row) { (void)Row; }
};

// The side of the cell editor that help and pull-down use.
class TTabCellEditor {
public:
    virtual ~TTabCellEditor() = default;
    // Sender of OnHelp and OnCellPullDown.
    virtual TObject* EditorObject() = 0;
    // The control a field's own help or pull-down opens at; may be nil.
    virtual TControl* EditorControl() { return nullptr; }
    virtual String EditorText() const = 0;
    // Inserts Text at the caret (stmInsert) or replaces the whole text (stmReplace).
    virtual void SetEditorText(const String& Text, TSetTextMode Mode) = 0;
    virtual bool EditorReadOnly() const { return false; }
};

// ---- Undo and redo lists of the views ----

namespace TabUndo {
// One undoable table step. Valid is False when its snapshot could not be taken.
class TUndoItem : public TCustomUndoItem {
    DECLARE_CLASS(TUndoItem, TCustomUndoItem)
public:
    bool Valid = true;
    // The step that undoes this one, built from the present state before it runs; nil here.
    virtual TUndoItem* CreateOpposite(TTabView* View);
    virtual void Execute(TTabView* View);
};
}  // namespace TabUndo

class TTabUndo : public TCustomUndoRedo {
    DECLARE_CLASS(TTabUndo, TCustomUndoRedo)
public:
    static constexpr Integer MaxDepth = 10;
    explicit TTabUndo(TCustomTabData* Data);
    ~TTabUndo() override;

    TCustomTabData* TableData;

    // Records Step before its operation runs (the list takes it). False: the user declined an
    // operation that cannot be undone, which is then not carried out.
    bool AddUndo(TabUndo::TUndoItem* Step);
    // The newest step undone (redone) through the table's active view; its opposite goes onto the
    // other list when the table has one. An exception in a step empties this list.
    void Undo() override;
    void Redo() override;

private:
    // The other list's side of AddUndo: no clearing of the redo list.
    bool Append(TabUndo::TUndoItem* Step);
    void Run(TTabUndo* Other);
};

// ---- Events ----
using TGetLineEvent = TEvent<void(TObject* Sender, Integer Row, String& aLine)>;
using TGetCellEditTextEvent = TEvent<void(TObject* Sender, Integer Row, Integer Col, String& EditText)>;
using TGetCellEditOptionsEvent = TEvent<void(TObject* Sender, Integer Row, Integer Col, Integer& MaxLen, Word& Style,
                                             TBtnStyle& BtnStyle, void*& Params)>;
using TOwnerDrawCellEvent = TEvent<void(TObject* Sender, TCanvas* Canvas, Integer Row, Integer Col, Integer dX2Char,
                                        TRect Rect, Word Style, bool& DrawCellBorder, bool& DefaulDraw)>;
using TLineEvent = TEvent<void(TObject* Sender, Integer Row, bool& IsOk)>;
using TTabHelpEvent = TEvent<void(TObject* Sender, Integer Row, Integer Col, String& Cell, TSetTextMode& SetTextMode,
                                  const String& DefaulHelp, bool& ShowDefaulHelp)>;
using TMultiLineEvent = TEvent<void(TObject* Sender, Byte EventType)>;
using TCellPullDownEvent = TEvent<void(TObject* Sender, Integer Row, Integer Col, Integer X, Integer Y, Integer W,
                                       Integer H, const String& Cell, bool& ShowDefaulPullDown)>;
using TCheckCellEvent = TEvent<void(TObject* Sender, Integer Row, Integer Col, const String& CellUPCASE,
                                    const String& Cell, bool& IsOk)>;
using TChangeCellEvent = TEvent<void(TObject* Sender, Integer Row, Integer Col, const String& OldCell,
                                     const String& NewCellUPCASE, const String& NewCell)>;
using TGetHintEvent = TEvent<void(TObject* Sender, Integer Row, Integer Col, String& aHint)>;
using TCellEnterEvent = TEvent<void(TObject* Sender, Integer Row, Integer Col)>;
using TCellObjectEvent = TEvent<void(TObject* Sender, Integer Row, Integer Col, TObject*& aObject)>;
using TFormatEditEvent = TEvent<void(TObject* Sender, bool& FirstLineOnly, Integer& RowMask, Int64& ColMask)>;
using TFormatChangeEvent = TEvent<void(TObject* Sender, bool NewFirstLineOnly, Integer NewRowMask, Int64 NewColMask,
                                       Byte ChangeType)>;
using TChangeCellTextEvent = TEvent<void(TObject* Sender, Integer Row, Integer Col, const String& NewText)>;

// An item as the owner's OnCompare compares it under a key: its text in the Polish order ignoring case
// (AnsiCompareText) or with case (AnsiCompareStr), or its number (equal for 0 and -0; NaN after every
// number). skNone: the owner has no key for it.
enum TTabSortKind { skNone, skText, skTextCase, skNumber };
struct TTabSortKey {
    TTabSortKind Kind = skNone;
    String Text;
    double Number = 0;
};
using TGetSortKeyEvent = TEvent<void(TObject* Sender, void* Item, Integer CompareKey, TTabSortKey& Key)>;

// The format and sort dialog: in format mode it edits FirstLineOnly and ColMask over Titles (one per
// data column), in sort mode the CompareKey over the non-blank sort titles. True on OK.
struct TTabFormatRequest {
    bool SortMode = false;
    String Caption;
    QStringList Titles;
    bool FirstLineOnly = false;
    Int64 ColMask = AllColumnsMask;
    Integer CompareKey = 0;
};
using TTabFormatDialog = std::function<bool(TCustomTabData* Data, TTabFormatRequest& Request)>;
// The table print preview: shows Data under ConfigName ("SysPrint" when empty) modally.
using TTabPrintPreview = std::function<void(TCustomTabData* Data, bool ShowHeader, const String& ConfigName)>;
// Installed by the dialogs and printing once they are there; without them the commands do nothing.
void SetTabFormatDialog(TTabFormatDialog Dialog);
void SetTabPrintPreview(TTabPrintPreview Preview);

// ---- Row format helpers ----
// Length of the code at the start of a cell (2 for "%c" with c not a space, "%%" included; else 0).
Integer CellCodeLength(const String& S, Integer Pos = 0);
// The code of a cell starting at Pos: c for "%c", else ' '.
QChar CellCode(const String& S, Integer Pos = 0);
// A cell's text in upper case as OnCheckCell gets it: QString::toUpper's result (full mapping, "ß" gives
// "SS"), the Latin letters taken from a table made once.
String CellUpperCase(const String& S);
// The same into Out, whose buffer is used again when it is its own and large enough.
void CellUpperCase(const String& S, String& Out);
// Font character set of the cell codes '0'..'9'.
Byte CellCodeCharset(QChar Code);
// Owner-draw Style to the flags of a cell painter: bit 8 (printing) -> $400, $80 or $100 -> 4.
Integer CellStyleToDrawFlags(Word Style);
// The shared hatch pattern of cells that do not apply (code '-'), made on first use.
TBitmap* GetHatchBitmap();
void FreeHatchBitmap();

class TCustomTabData : public TLinesDataSource {
    DECLARE_CLASS(TCustomTabData, TLinesDataSource)
public:
    explicit TCustomTabData(TComponent* AOwner);
    ~TCustomTabData() override;

    // ---- TLinesDataSource ----
    Integer GetHeaderCount() override;
    void GetLine(Integer Row, String& S) override;
    void GetHeaderLine(Integer Index, String& S) override;
    void PaintRow(Integer Row, TCanvas* Canvas, Word Flags, const TRect& Rect, TCellPaintInfo& Info) override;
    void SetCompareKey(Integer Value) override;
    // The item's key from OnGetSortKey, so that the owner's sorted collection makes each item's key once
    // and compares bytes; false (pairwise OnCompare) without the event or when it leaves skNone.
    bool AppendSortKey(void* Item, QByteArray& SortKey) override;
    // The sort button of a view: the key becomes Value and the owner sorts again even when it already
    // was the key.
    void SortAgain(Integer Value);
    // The sort command: the handler or the sort dialog chooses the key.
    void EditCompareKey() override;

    // ---- row operations the record-bound table overrides ----
    virtual bool InsertRow(Integer Row);
    virtual void GetRowText(Integer Row, String& S);
    virtual bool CheckCell(Integer Row, Integer Col, const String& CellUPCASE, const String& Cell);
    virtual TCustomQVField* GetField(Integer Row, Integer Col);
    virtual void GetHint(Integer Row, Integer ViewCol, String& Hint, const String& Default);
    virtual bool LinkRow(Integer Row);
    virtual void GetSearchLine(Integer Row, String& S);
    // Editor: the open cell editor (nil without one).
    virtual void DoHelp(TTabCellEditor* Editor, Integer Row, Integer Col, const String& CellText, const String& DefaultHelp,
                        TSetTextMode& SetTextMode, bool& ShowDefault);
    virtual void DoCellPullDown(TTabCellEditor* Editor, Integer Row, Integer Col, Integer X, Integer Y, Integer W, Integer H,
                                const String& Text);
    // True when the owner painted the cell (the default text is then skipped).
    virtual bool DoOwnerDrawCell(TCanvas* Canvas, Integer Row, bool& DrawBorder, Word Style, const TRect& Rect,
                                 Integer dX2Char, Integer Col);
    virtual void GetCellEditText(Integer Row, Integer Col, String& EditText);
    virtual void GetCellEditOptions(Integer Row, Integer Col, Integer& MaxLen, Word& Style, TBtnStyle& BtnStyle,
                                    void*& Params);
    virtual void GetHeaderText(Integer Index, String& S);
    virtual void GetHintTitle(Integer Col, String& S);
    virtual void GetFormatTitle(Integer Col, String& S);
    virtual void GetSortTitle(Integer Col, String& S);
    virtual void CountColumns();

    // ---- other operations ----
    bool DeleteRow(Integer Row);
    bool ChangeCell(Integer Row, Integer ViewCol, const String& CellUPCASE, const String& Cell);
    void ApplyColMask(const String& Line, String& Result);
    Integer ViewToDataCol(Integer Col);
    Integer DataToViewCol(Integer Col);
    void MeasureHeader();
    void EditFormat();
    void LoadFormat(const String& Name, Byte Store);
    void PrintPreview(bool ShowHeader, const String& ConfigName);
    TTabView* GetActiveTab();
    void DoCellEnter(Integer Row, Integer ViewCol);
    void FormatChanged(Byte ChangeType);
    void ClearUndo();
    void ClearRedo();
    // A sort by the owner (OnCompareKeyChange) ends both lists.
    void EndRowHistory();

    void AttachView(TTabView* View);
    void DetachView(TTabView* View);
    const std::vector<TTabView*>& Views() const { return FViews; }

    // ---- notifications to the views ----
    void RepaintViews();
    void InvalidateCells(Integer Col1, Integer Row1, Integer Col2, Integer Row2, bool Erase);
    void HeaderChanged();
    void DataChanged();
    void RowCountChanged();
    void CloseEditors(bool Post);
    void RowInserted(TPoint Cell, bool ShowEditor);
    void RowDeleted(TPoint Cell, bool ShowEditor);
    void CollapseSelections();
    void SelectRow(Integer Row);

    // ---- properties ----
    QChar Separator() const { return FSeparator; }
    TStrings* HeaderLines() const { return FHeaderLines; }
    void SetHeaderLines(TStrings* Value);
    TStrings* ColFormatTitles() const { return FColFormatTitles; }
    void SetColFormatTitles(TStrings* Value) { FColFormatTitles->Assign(Value); }
    TStrings* ColSortTitles() const { return FColSortTitles; }
    void SetColSortTitles(TStrings* Value) { FColSortTitles->Assign(Value); }
    TStrings* ColHints() const { return FColHints; }
    void SetColHints(TStrings* Value) { FColHints->Assign(Value); }
    const String& TabTitle() const { return FTabTitle; }
    void SetTabTitle(const String& Value) { FTabTitle = Value; }
    bool FirstLineOnly() const { return FFirstLineOnly; }
    void SetFirstLineOnly(bool Value);
    Integer RowMask() const { return FRowMask; }
    void SetRowMask(Integer Value);
    Int64 ColMask() const { return FColMask; }
    // A mask that hides every column of a table with columns is refused with box 20094.
    void SetColMask(Int64 Value);
    Integer ColCount() const { return FColCount; }
    Integer HeaderWidth() const { return FHeaderWidth; }
    TTabUndo* UndoList() const { return FUndoList; }
    TTabUndo* RedoList() const { return FRedoList; }
    // A list whose Owner is not this table data is lent and never freed here.
    void SetUndoList(TTabUndo* List);
    void SetRedoList(TTabUndo* List);
    bool UndoEnabled() const { return FUndoList != nullptr; }
    void SetUndoEnabled(bool Value);
    bool RedoEnabled() const { return FRedoList != nullptr; }
    void SetRedoEnabled(bool Value);
    // Whether view column / data column i is shown (the one rule of ApplyColMask and the conversions).
    bool IsColumnShown(Integer Col) const;

    bool FormatEnabled = false;
    bool SortEnabled = false;
    TColTitlesSource FormatColTitlesSource = cts_None;
    TColTitlesSource SortColTitlesSource = cts_None;
    TColTitlesSource HintColTitlesSource = cts_None;
    Byte MultiLineType = 0;
    bool Modified = false;

    TGetLineEvent OnGetLine;
    TGetLineEvent OnGetSearchLine;
    TGetCellEditTextEvent OnGetCellEditText;
    TGetCellEditOptionsEvent OnGetCellEditOptions;
    TOwnerDrawCellEvent OnOwnerDrawCell;
    TLineEvent OnInsRow;
    TLineEvent OnDelRow;
    TTabHelpEvent OnHelp;
    TMultiLineEvent OnMultiLine;
    TCellPullDownEvent OnCellPullDown;
    TCheckCellEvent OnCheckCell;
    TChangeCellEvent OnChangeCell;
    TGetHintEvent OnGetHint;
    TCellEnterEvent OnCellEnter;
    TCellObjectEvent OnGetObject;
    TCellObjectEvent OnPutObject;
    TFormatEditEvent OnFormatEdit;
    TFormatChangeEvent OnFormatChange;
    TChangeCellTextEvent OnChangeCellText;
    // Must order the items exactly as OnCompare does, one kind for all items under a key (set in code).
    TGetSortKeyEvent OnGetSortKey;

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // OnHelp with the editor's trimmed text; the editor gets the handler's text only when it changed it.
    void RunHelpEvent(TTabCellEditor* Editor, Integer Row, Integer Col, const String& DefaultHelp,
                      TSetTextMode& SetTextMode, bool& ShowDefault);
    // ColCount from header line 0 (hidden columns included).
    void CountHeaderColumns();
    // The title list a source names; nil for cts_None.
    TStrings* TitleList(TColTitlesSource Source) const;
    // Calls F on every attached view that takes notifications (a copy: views may detach meanwhile).
    template <class F>
    void ForEachView(F Fn) {
        const std::vector<TTabView*> Copy = FViews;
        for (TTabView* V : Copy)
            if (!V->IsTabGrid() && std::find(FViews.begin(), FViews.end(), V) != FViews.end()) Fn(V);
    }

private:
    bool ShowsAllColumns() const { return FFirstLineOnly || FColMask == AllColumnsMask; }
    void FreeOwnedList(TTabUndo*& List);

    QChar FSeparator = TabSeparator;
    bool FFirstLineOnly = false;
    TStringList* FHeaderLines;
    TStringList* FColFormatTitles;
    TStringList* FColSortTitles;
    TStringList* FColHints;
    String FTabTitle;
    TTabUndo* FUndoList = nullptr;
    TTabUndo* FRedoList = nullptr;
    std::vector<TTabView*> FViews;
    Integer FRowMask = TabAllRows;
    Int64 FColMask = AllColumnsMask;
    Integer FHeaderWidth = 0;
    Integer FColCount = 0;
};

// The table data with its properties and events published (resources and records name them).
class TTabData : public TCustomTabData {
    DECLARE_CLASS(TTabData, TCustomTabData)
public:
    explicit TTabData(TComponent* AOwner) : TCustomTabData(AOwner) {}
};
