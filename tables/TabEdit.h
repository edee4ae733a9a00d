#pragma once
// TTabEdit: the in-place editor a table view (TabView.h) lays over its current cell. It holds its own
// fixed-capacity text, caret, selection and one step of undo; the view commits its text to the table
// data when the cell is left. The editor is made again for every cell.
#include "catalog/DMActions.h"
#include "platform/forms/Controls.h"
#include "tables/Tab.h"

#include <memory>
#include <utility>

class TTab;

// Whether the cell editor takes Ch when it is typed or pasted.
bool IsCellChar(QChar Ch);

// Edit style bits of a cell (OnGetCellEditOptions; the view derives the first ones from the cell code).
enum : Word {
    esPullDown = 0x0001,
    esRed = 0x0002,
    esBlue = 0x0004,
    esGrow = 0x0008,
    esButton = 0x0010,
    esClearOnly = 0x0040,
    esHatched = 0x0080,
    esReadOnlyCell = 0x0100,
    esGray = 0x0200,
    esCharsetParam = 0x0400,
};

// The view's command messages that the editor hands on (redo is the editor's own while it can redo).
enum : UINT {
    TM_REDO = 4045,
    TM_INSERTROW = 4046,
    TM_DELETEROW = 4047,
    TM_FIND = 4048,
    TM_REPLACE = 4049,
    TM_FINDNEXT = 4059,
    TM_FINDAGAIN = 4060,
    TM_FORMAT = 4081,
    TM_SORT = 4082,
};

class TTabEdit : public TCustomControl, public TTabCellEditor, public TTableTarget {
    DECLARE_CLASS(TTabEdit, TCustomControl)
    DECLARE_MESSAGE_MAP
public:
    TTabEdit(TTab* View, Byte Charset, TBtnStyle BtnStyle, Word Style, TPoint Cell, Integer MaxLen, Integer Height,
             Integer Width, Integer Top, Integer Left, const String& Text);
    ~TTabEdit() override;

    String GetText() const { return FBuffer; }
    // Replaces the text (the old one becomes the undo text), caret at 0.
    void SetText(const String& Text);
    // SetText with everything selected, and the focus (pull-down handlers).
    void SetTextSelected(const String& Text);
    void InsertTextAtCaret(const String& Text);
    // Deletes the selection, then types Text character by character.
    void InsertText(const String& Text);
    // One typed character (the rules of a full buffer included).
    void TypeChar(QChar Ch);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }

    void GetSelection(Integer& Start, Integer& End) const {
        Start = FSelStart;
        End = FSelEnd;
    }
    Integer GetCaret() const { return FCaret; }
    bool IsModified() const { return FModified; }
    TTab* GetTab() const { return FView; }
    bool CanUndo() const;
    bool CanRedo() const;
    Integer GetSelLength() const { return std::abs(FSelEnd - FSelStart); }
    Word Style() const { return FStyle; }
    TBtnStyle BtnStyle() const { return FBtnStyle; }
    Byte Charset() const { return FCharset; }
    TPoint Cell() const { return FCell; }
    Integer Capacity() const { return FCapacity; }
    bool Fresh() const { return FFresh; }
    Integer FirstVisible() const { return FFirstVisible; }
    bool EditFocused() const { return FFocused; }
    // How far the editor stands above its cell's row: it is taller than the row where the row has no room
    // for its frame and the ink of every character a cell can hold.
    Integer Rise() const { return FRise; }

    // ---- TTableTarget: the application's edit actions reach the editor, which hands the table's on ----
    TTableTarget* CellEditorTable() override;
    bool ReadOnly() override { return FReadOnly; }
    bool HasSelection() override { return FSelStart != FSelEnd; }
    bool HasText() override { return !FBuffer.isEmpty(); }
    bool CanPaste() override;
    bool CanUndo() override;
    bool CanRedo() override;
    bool HasRows() override { return true; }
    bool CanInsertRow() override;
    bool CanDeleteRow() override;
    bool CanSort() override;
    bool CanFormat() override;
    bool CanPrint() override;
    void TableCommand(TTableCommand Command) override;

    // ---- TTabCellEditor ----
    // The text went into the table: it is no longer typed (a second commit records no step).
    void MarkCommitted();
    TObject* EditorObject() override { return this; }
    TControl* EditorControl() override { return this; }
    String EditorText() const override { return FBuffer; }
    void SetEditorText(const String& Text, TSetTextMode Mode) override;
    bool EditorReadOnly() const override { return FReadOnly; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;

    void WMKeyDown(TMessage& M);
    void WMSysKeyDown(TMessage& M);
    void WMKeyUp(TMessage& M);
    void WMChar(TMessage& M);
    void WMLButtonDown(TMessage& M);
    void WMLButtonUp(TMessage& M);
    void WMLButtonDblClk(TMessage& M);
    void WMMButtonDown(TMessage& M);
    void WMMouseMove(TMessage& M);
    void WMSetFocus(TMessage& M);
    void WMKillFocus(TMessage& M);
    void WMGetDlgCode(TMessage& M);
    void WMGetTextLength(TMessage& M);
    void EMSetSel(TMessage& M);
    void WMCut(TMessage& M);
    void WMCopy(TMessage& M);
    void WMPaste(TMessage& M);
    void WMClear(TMessage& M);
    void WMUndo(TMessage& M);
    void TMRedo(TMessage& M);
    void TMForward(TMessage& M);

private:
    Integer Length() const { return Integer(FBuffer.length()); }
    void SetModified(bool Value);
    void Changed();
    void SetCaret(Integer Pos, bool Extend);
    void DeleteSelection();
    bool DeleteChars(bool Forward);
    void AdjustWidth();
    // The top of the text: centred, and lower or higher where the ink of a cell's characters (accents over
    // capitals, descenders) would reach under the frame.
    Integer TextTop();
    Integer WWidth();
    Integer TextWidthFrom(Integer From, Integer To);
    Integer PosAt(Integer X);
    void PlaceCaret();
    TRect FillHandle() const;
    TRect ButtonRect();
    void PostToView(UINT Msg, WPARAM W, LPARAM L);
    LRESULT SendToView(UINT Msg, WPARAM W, LPARAM L);

    TTab* FView;
    String FBuffer;
    Byte FCharset;
    bool FModified = false;
    String FUndoBuffer;
    String FRedoText;
    bool FRedoPending = false;
    bool FReadOnly = false;
    Word FStyle;
    TBtnStyle FBtnStyle;
    Integer FCapacity;
    Integer FSelAnchor = 0, FSelStart = 0, FSelEnd = 0;
    Integer FCaret = 0;
    Integer FFirstVisible = 0;
    bool FMouseSelecting = false;
    bool FFresh = true;
    bool FFocused = false;
    bool FKeepSelection = false;
    TPoint FCell;
    Integer FOrigWidth, FOrigLeft;
    Integer FRise = 0;
    Integer FTextHeight = 0;  // of "W" in the editor's font
    // What the characters a cell can hold ink beyond their cells in the editor's font.
    TInkOverhang FInk;
    // The text was handed over whole (at opening, a pick from a list): it is shown whole.
    bool FShowWhole = true;
    bool FCaretMade = false;
    bool FButtonPressed = false;
    // False once the editor is freed: a key handed to the view may close it (help boxes, row commands).
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
