/*
 * Shows a shared table object in a scrolling window and lets the user move through it, select
 * blocks and edit one cell at a time. Key, mouse and auto-scroll messages compute a target cell,
 * SetCurrentCell turns it into a selection, and GoToCurrent or ShowSelection then scrolls,
 * repaints and opens the cell editor. Typed text goes back through CommitEditor, PostEditor and
 * WriteCellText to the table, which may refuse it, so handlers commit before they move on. Most
 * measuring works on one shared loaded row, FRowText with its spans in FCells; a method that loads
 * another row for a moment has to put the old one back. After a change of table, header or size,
 * the page size, the added rows and the scroll ranges are set in that order, since each rests on
 * the one before.
 */
#include "tables/TabView.h"

#include "tables/TabCommands.h"
#include "tables/TabEdit.h"

#include "catalog/DMBarPopUpMenus.h"
#include "components/GeneratedLookUps.h"
#include "objects/tools/DrawHelpers.h"
#include "objects/tools/Messages.h"
#include "objects/windows/Progress.h"
#include "platform/core/Reflection.h"
#include "platform/forms/Forms.h"

#include <algorithm>
#include <cmath>

using namespace TabUndo;

namespace {
// GetKeyState sets the top bit of its 16-bit result while the key is down, which makes the value
// negative. It gives the state as of the message being handled, not the state of the keyboard at
// this instant.
bool KeyHeld(int VirtKey) { return GetKeyState(VirtKey) < 0; }

// Right and Bottom are the last cells of the block themselves, not one past them: (3,5) and (1,7)
// give 1, 5, 3, 7. Selection blocks keep this inclusive form throughout, while pixel rectangles
// from CellRect end one past.
TRect Ordered(TPoint A, TPoint B) {
    return TRect(std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y));
}
}  // namespace

// ---- TTabViewScroller ----

IMPLEMENT_CLASS(TTabViewScroller, TScroller)

TTabViewScroller::TTabViewScroller(TTab* AView, DWORD AStyle, Integer AXUnit, Integer AYUnit)
    : TScroller(AView, AStyle, AXUnit, AYUnit, 0, 0), FView(AView) {}

// The base class measures both directions, but its column count is thrown away because SizeChanged
// is what sets XPage.
void TTabViewScroller::SetPageSize() {
    const Integer OldX = XPage;
    TScroller::SetPageSize();
    // The view sets the columns per page itself (half a character of margin).
    XPage = OldX;
    YPage = std::max(1, YPage + 1 - HeaderRows);
}

// Pixels are shifted only for a move along one axis that is shorter than a page; in other cases
// nothing useful would remain on screen, or two shifts would be needed, and the area is
// invalidated instead. A move that ends up as zero in both directions leaves before any painting.
void TTabViewScroller::ScrollTo(Integer X, Integer Y) {
    if (!Window) return;
    const TPoint Moved = MovePosition(X, Y);
    const Integer DX = Moved.X, DY = Moved.Y;
    HWND H = WindowHandle();
    if (!H || (DX == 0 && DY == 0)) return;
    TRect Client;
    GetClientRect(H, &Client);
    if (DY != 0) {
        // A vertical scroll leaves the header where it is, so it is cut out of both the moved and
        // the clipping rectangle. A horizontal scroll further down takes the whole client area,
        // because the header columns have to move with the cells.
        TRect Body = Client;
        Body.Top = HeaderRows * YUnit;
        if (std::abs(DY) < YPage && DX == 0) ScrollWindow(H, 0, DY * YUnit, &Body, &Body);
        else InvalidateRect(H, &Body, TRUE);
    }
    if (DX != 0) {
        if (std::abs(DX) < XPage && DY == 0) ScrollWindow(H, DX * XUnit, 0, &Client, &Client);
        else InvalidateRect(H, nullptr, TRUE);
    }
    // ScrollWindow moves child windows only when it gets no scroll rectangle, so the editor has to
    // be placed by hand. This comes before UpdateWindow so that the repaint already finds it at
    // its new place.
    FView->EditorFollow();
    UpdateWindow(H);
}

// Takes the mouse position afresh from the system rather than from a message, so scrolling goes on
// while the mouse rests outside the window. The distance sets the speed: 27 pixels below the lower
// edge give 3 lines, 4 pixels give the minimum of 1.
void TTabViewScroller::AutoScroll() {
    HWND H = WindowHandle();
    if (!H) return;
    TPoint P;
    GetCursorPos(&P);
    ScreenToClient(H, &P);
    TRect R;
    GetClientRect(H, &R);
    // The header counts as outside: with the mouse over it, the rows scroll up.
    R.Top += HeaderRows * YUnit;
    // D pixels outside: Round(D / 10) lines, at least one, at most a page.
    auto Step = [](int Before, int After, int Page) {
        auto Lines = [Page](int D) { return std::clamp(int(std::lround(D / 10.0)), 1, std::max(1, Page)); };
        if (Before > 0) return -Lines(Before);
        if (After > 0) return Lines(After);
        return 0;
    };
    int SX = Step(R.Left - P.X, P.X - (R.Right - 1), XPage);
    int SY = NoVerticalAutoScroll ? 0 : Step(R.Top - P.Y, P.Y - (R.Bottom - 1), YPage);
    // One direction at a time, with the vertical one first, so the scroll can be done by shifting
    // pixels instead of repainting everything.
    if (SY != 0) SX = 0;
    if (SX == 0 && SY == 0) return;
    const Integer OldX = XPos, OldY = YPos;
    ScrollBy(SX, SY);
    // TMAutoScroll answers this by stretching the selection to the edge just uncovered. At the end
    // of the range the position does not change and nothing is sent.
    if ((XPos != OldX || YPos != OldY) && IsWindow(H)) SendMessage(H, TM_TABAUTOSCROLL, WPARAM(SX), LPARAM(SY));
}

// ---- TTab ----

BEGIN_CLASS(TTab, TFontWindow)
    PROPERTY("TabData", &TTab::TabData, &TTab::SetTabData)
    PROPERTY("ReadOnly", static_cast<bool (TTab::*)() const>(&TTab::ReadOnly), &TTab::SetReadOnly) DEFAULT(false)
    PROPERTY("TabNextCell", &TTab::TabNextCell, &TTab::TabNextCell) DEFAULT(false)
    PROPERTY("WantReturns", &TTab::WantReturns, &TTab::WantReturns) DEFAULT(true)
    PROPERTY("Showheader", &TTab::Showheader, &TTab::SetShowheader) DEFAULT(true)
    PROPERTY("ShowFormatBtn", &TTab::ShowFormatBtn, &TTab::SetShowFormatBtn) DEFAULT(true)
    PROPERTY("HeaderColor", &TTab::HeaderColor, &TTab::SetHeaderColor) DEFAULT(clBtnFace) TYPE_NAME("TColor")
    PROPERTY("BackGroundColor", &TTab::BackGroundColor, &TTab::SetBackGroundColor) DEFAULT(clWindow) TYPE_NAME("TColor")
    EVENT("OnEnter", &TTab::OnEnter)
    EVENT("OnExit", &TTab::OnExit)
    EVENT("OnMakeVisible", &TTab::OnMakeVisible)
    EVENT("OnScroll", &TTab::OnScroll)
    EVENT("OnPaint", &TTab::OnPaint)
END_CLASS

BEGIN_MESSAGE_MAP(TTab, TFontWindow)
    MESSAGE_HANDLER(WM_SIZE, WMSize)
    MESSAGE_HANDLER(WM_SETFOCUS, WMSetFocus)
    MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus)
    MESSAGE_HANDLER(WM_KEYDOWN, WMKeyDown)
    MESSAGE_HANDLER(WM_SYSKEYDOWN, WMSysKeyDown)
    MESSAGE_HANDLER(WM_MOUSEMOVE, WMMouseMove)
    MESSAGE_HANDLER(WM_LBUTTONDOWN, WMLButtonDown)
    MESSAGE_HANDLER(WM_LBUTTONUP, WMLButtonUp)
    MESSAGE_HANDLER(WM_MBUTTONDOWN, WMMButtonDown)
    MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
    MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
    MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
    MESSAGE_HANDLER(TM_TABAUTOSCROLL, TMAutoScroll)
    MESSAGE_HANDLER(TM_EDITORLEFT, TMEditorLeft)
    MESSAGE_HANDLER(WM_COPY, TMCommand)
    MESSAGE_HANDLER(WM_CUT, TMCommand)
    MESSAGE_HANDLER(WM_CLEAR, TMCommand)
    MESSAGE_HANDLER(WM_PASTE, TMCommand)
    MESSAGE_HANDLER(WM_UNDO, TMCommand)
    MESSAGE_HANDLER(TM_REDO, TMCommand)
    MESSAGE_HANDLER(TM_INSERTROW, TMCommand)
    MESSAGE_HANDLER(TM_DELETEROW, TMCommand)
    MESSAGE_HANDLER(TM_FIND, TMCommand)
    MESSAGE_HANDLER(TM_REPLACE, TMCommand)
    MESSAGE_HANDLER(TM_FINDNEXT, TMCommand)
    MESSAGE_HANDLER(TM_FORMAT, TMCommand)
    MESSAGE_HANDLER(TM_SORT, TMCommand)
END_MESSAGE_MAP

TTab::TTab(TComponent* AOwner) : TFontWindow(AOwner) {
    FWidth = 200;
    FHeight = 150;
    // The focus is in the cell editor while a selection is dragged from its cell.
    ScrollWithoutFocus = true;
    RebuildLayout();
    // The table popup menu with the edit actions, when the application made its menus.
    if (TDM_BarPopUpMenus* Menus = DM_BarPopUpMenus()) SetPopupMenu(Menus->PMC_Tab);
}

TTab::~TTab() {
    // With both flags set, losing the focus while the editor is destroyed does not make LeaveView
    // write the cell into the table.
    FEditorCloseAllowed = true;
    FEditorChanging = true;
    FreeAndNil(FEditor);
    if (FTabData) FTabData->DetachView(this);
    if (ApplPosLine && !IsDesigning()) ApplPosLine->SetText(String());
}

void TTab::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // The editor goes with the view's child controls before the view's own destructor runs.
    if (Operation == opRemove && FEditor && AComponent == FEditor) FEditor = nullptr;
    if (Operation == opRemove && AComponent == FTabData) {
        FTabData = nullptr;
        RebuildLayout();
        Invalidate();
    }
}

// The table itself reports that it is going, so the pointer is dropped without calling back into
// it. A call for a table that is no longer the current one is ignored, and during destruction no
// new layout is made.
void TTab::TabDataDropped(TCustomTabData* Data) {
    if (Data != FTabData) return;
    FTabData = nullptr;
    if (IsDestroying()) return;
    RebuildLayout();
    Invalidate();
}

void TTab::SetTabData(TCustomTabData* Value) {
    if (Value == FTabData) return;
    if (FTabData) {
        TCustomTabData* Old = FTabData;
        // The member is cleared before the old table is told, so a TabDataDropped call for the old
        // table arriving meanwhile finds a different pointer and returns.
        FTabData = nullptr;
        Old->RemoveFreeNotification(this);
        Old->DetachView(this);
    }
    // Text still being typed is dropped here and not written: the old table is already detached
    // and the new one must not receive it.
    CloseEditor();
    FTabData = Value;
    if (FTabData) FTabData->FreeNotification(this);
    if (HandleAllocated()) RecreateWnd();
    RebuildLayout();
    // RebuildLayout has just loaded the header, so the column is limited by the header's cells.
    // The outer maximum matters when there are none, since CellCount() - 1 is then -1. The row is
    // kept as it was; LoadRow deals later with one past the end.
    FCurrent.X = std::max(0, std::min(FCurrent.X, CellCount() - 1));
    FSelStart = FSelEnd = FAnchor = FCurrent;
    Invalidate();
}

void TTab::SetShowheader(bool Value) {
    if (Value == FShowheader) return;
    FShowheader = Value;
    CloseEditor();
    RebuildLayout();
    Invalidate();
}

void TTab::SetShowFormatBtn(bool Value) {
    FShowFormatBtn = Value;
    Invalidate();
}

void TTab::SetHeaderColor(TColor Value) {
    if (Value == FHeaderColor) return;
    FHeaderColor = Value;
    Perform(CM_COLORCHANGED, 0, 0);
    Invalidate();
}

void TTab::SetScrollBars(TScrollStyle Value) {
    if (Value == ScrollBars()) return;
    CloseEditor();
    inherited::SetScrollBars(Value);
    RebuildLayout();
}

// WS_TABSTOP lets the Tab key reach the window, and without CS_DBLCLKS Windows would send it no
// double-click messages.
void TTab::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    Params.Style |= WS_TABSTOP;
    Params.WindowClass.style |= CS_DBLCLKS;
}

void TTab::CreateWnd() {
    inherited::CreateWnd();
    RebuildLayout();
}

void TTab::Loaded() {
    inherited::Loaded();
    RebuildLayout();
}

// Zero when the header is switched off or no table is attached. The result shifts each conversion
// between pixel lines and rows, so a change of it needs a new layout.
Integer TTab::HeaderRows() const { return FShowheader && FTabData ? FTabData->GetHeaderCount() : 0; }

// Counts whole rows below the header; a row cut off by the lower edge is not included. The
// fallback of 1 keeps callers that subtract one from it at zero or above.
Integer TTab::VisibleRows() const { return Scroller() ? Scroller()->YPage : 1; }

Integer TTab::GetRowCount() const { return FTabData ? FTabData->GetCount() : 0; }

// ---- the loaded row ----

void TTab::SetRowText(const String& S) {
    // Splits the row at the separator and keeps two positions per cell: Pos counts characters in
    // the string, Start counts display columns, in which a leading cell code takes no room. With
    // '|' as separator and no codes, "ab|c" gives Pos 0, Start 0, Width 2 and then Pos 3, Start 3,
    // Width 1, with a display length of 4. An empty string leaves no cells at all, whereas "ab|"
    // ends with a second cell of width 0.
    FRowText = S;
    FCells.clear();
    FDisplayLength = 0;
    if (S.isEmpty()) return;
    const QChar Sep = FTabData ? FTabData->Separator() : TabSeparator;
    Integer Display = 0;
    for (Integer P = 0;;) {
        TCellSpan C;
        C.Pos = P;
        C.CodeLen = CellCodeLength(S, P);
        C.Start = Display;
        const Integer Next = Integer(S.indexOf(Sep, P));
        const Integer End = Next < 0 ? Integer(S.length()) : Next;
        // A code length that reaches past the end of the cell would make the width negative and
        // shift the cells after it to the left.
        C.Width = std::max(0, End - P - C.CodeLen);
        FCells.push_back(C);
        Display += C.Width;
        if (Next < 0) break;
        ++Display;  // the separator's column
        P = Next + 1;
    }
    FDisplayLength = Display;
}

// Counts the cells that end at or before the column. In "ab|c", columns 0 and 1 belong to cell 0,
// while 2, the separator, and 3 belong to cell 1. The last cell is left out of the count, so the
// result is a valid index even far to the right, and a negative column gives cell 0.
Integer TTab::CellAt(Integer CharCol) const {
    if (FCells.empty()) return 0;
    CharCol = std::min(CharCol, FDisplayLength - 1);
    Integer N = 0;
    for (std::size_t I = 0; I + 1 < FCells.size(); ++I)
        if (FCells[I].Start + FCells[I].Width <= CharCol) ++N;
    return N;
}

// Past the last cell this returns where a further cell would start, one separator column after the
// end: for "ab|c", CellStart(2) is 5. That makes CellStart(Col + 1) usable as the right edge of
// the last cell as well.
Integer TTab::CellStart(Integer Col) const {
    if (Col <= 0 || FCells.empty()) return 0;
    if (Col >= CellCount()) return FDisplayLength + 1;
    return FCells[std::size_t(Col)].Start;
}

Integer TTab::CellWidth(Integer Col) const {
    return Col >= 0 && Col < CellCount() ? FCells[std::size_t(Col)].Width : 0;
}

// The code letter is the second character of the prefix. A column out of range and a cell without
// a prefix both answer with a blank, so callers can compare letters without testing first.
QChar TTab::CellCodeAt(Integer Col) const {
    if (Col < 0 || Col >= CellCount() || !FCells[std::size_t(Col)].CodeLen) return QLatin1Char(' ');
    return FRowText[FCells[std::size_t(Col)].Pos + 1];
}

void TTab::LoadHeaderForMeasure() {
    String S;
    if (FTabData) FTabData->GetHeaderLine(std::max(0, HeaderRows() - 1), S);
    else S = QStringLiteral(" ");
    SetRowText(S);
}

// Loading can make the table grow: a row at or past the end first asks for a new one. With 5 rows
// and Row 5, an accepted insert loads the new row and returns true; a refused one sets Row to 4,
// loads that and returns false. Callers therefore pass a local copy and read it back. A negative
// row loads nothing and returns false.
bool TTab::LoadRow(Integer& Row) {
    if (!FTabData) return false;
    Integer N = GetRowCount();
    if (Row >= N) {
        InsertRowAt(Row);
        N = GetRowCount();
    }
    const bool Ok = Row >= 0 && Row < N;
    if (!Ok && Row >= N) Row = N - 1;
    String S;
    if (Row >= 0 && Row < N) FTabData->GetLine(Row, S);
    SetRowText(S);
    return Ok;
}

// A row number past the end is pulled back to the end, so a single row is added however far off
// the request was. The modified mark and the new ranges follow only once the table has accepted.
// While the scroll thumb is dragged nothing is inserted, or the range would change under the
// user's hand.
bool TTab::InsertRowAt(Integer Row) {
    if (!FTabData || FReadOnly || !Scroller() || FThumbTracking) return false;
    const Integer N = GetRowCount();
    if (N >= 0x7FFFFFF) throw ETabError(LoadMessageText(20092, {}));
    Row = std::min(Row, N);
    if (!FTabData->InsertRow(Row)) return false;
    FTabData->Modified = true;
    SetRanges();
    return true;
}

// ---- layout ----

void TTab::RebuildLayout() {
    // Starts the view's geometry afresh from the first header line, with a new scroller and the
    // selection collapsed to the current cell. Without a table a single blank stands in as the
    // row, so there is still one cell to measure.
    if (FTabData) {
        String S;
        FTabData->GetHeaderLine(0, S);
        SetRowText(S);
        FTabData->AttachView(this);
    } else {
        SetRowText(QStringLiteral(" "));
        FCurrent = TPoint(0, 0);
    }
    FSelStart = FSelEnd = FAnchor = FCurrent;
    // A right edge left of the left edge means that no block is on the screen; ShowSelection tests
    // for exactly this.
    FPaintedSel = TRect(0, 0, -1, -1);
    auto* S = new TTabViewScroller(this, ScrollBarStyle(), CharWidth, LineHeight);
    // The scroller's page height, its scrolled area and its auto-scroll edge all depend on this
    // count, so it is set before SizeChanged uses the scroller.
    S->HeaderRows = HeaderRows();
    S->AutoOrg = false;
    S->OnScrollX = [this](TObject*, Integer X) { OnScroll(this, X, Scroller()->YPos); };
    S->OnScrollY = [this](TObject*, Integer Y) { OnScroll(this, Scroller()->XPos, Y); };
    SetScroller(S);
    FHeaderDrag = false;
    SizeChanged();
}

// The order matters: the units give the page, the page tells how many rows are needed, and the
// ranges need the final row count. The editor is moved last, when the positions are settled.
void TTab::SizeChanged() {
    if (!FTabData || !Scroller()) return;
    if (FRowText.isEmpty()) LoadHeaderForMeasure();
    TScroller* S = Scroller();
    S->SetUnits(CharWidth, LineHeight);
    // Half a character is kept back as margin: a client width of 205 with characters of 8 gives
    // (205 - 4) / 8, so 25 whole columns.
    if (CharWidth > 0) S->XPage = std::max(1, (ClientWidth() - CharWidth / 2) / CharWidth);
    AddRowsAtEnd();
    SetRanges();
    EditorFollow();
}

// Fills an editable table with rows until the window is full and one more lies below, so with 10
// visible rows it stops at 11. It asks the table directly and not through InsertRowAt, so this
// filling sets no modified mark here. The flag makes a nested call return at once, for instance
// when an insert leads back through ViewRowCountChanged, and is cleared on an exception too.
void TTab::AddRowsAtEnd() {
    if (!FTabData || FReadOnly || FThumbTracking || FAddingRows || !Scroller()) return;
    FAddingRows = true;
    try {
        for (;;) {
            const Integer N = GetRowCount();
            if (N > VisibleRows()) break;
            // An owner that accepts but adds nothing must not keep the view asking.
            if (!FTabData->InsertRow(N) || GetRowCount() <= N) break;
        }
    } catch (...) {
        FAddingRows = false;
        throw;
    }
    FAddingRows = false;
}

// The largest positions still show a full page: 50 rows with 10 visible give 40, and a header
// width of 100 with 25 columns gives 76, one extra column at the right end.
void TTab::SetRanges() {
    if (!FTabData || !Scroller()) return;
    TScroller* S = Scroller();
    S->SetRange(std::max(0, FTabData->HeaderWidth() - S->XPage + 1), std::max(0, GetRowCount() - VisibleRows()));
}

// Rows outside the window are not given their real distance but an edge just outside it, which
// keeps coordinates small for blocks of thousands of rows. With one header line, a line height of
// 16, YPos 10 and 5 visible rows, row 12 is at 48, any row from 16 on is at 112, and any row
// before 10 is at 13, three pixels inside the header.
Integer TTab::RowTop(Integer Row) const {
    const Integer Y = Scroller() ? Scroller()->YPos : 0;
    const Integer H = HeaderRows();
    if (Row < Y) return H * LineHeight - 3;
    if (Row > Y + VisibleRows()) return (H + VisibleRows() + 1) * LineHeight;
    return (Row + H - Y) * LineHeight;
}

// Takes inclusive cells and returns a rectangle whose right and bottom edges lie one past them,
// the separator column included. Columns are measured on the header, not on the rows concerned. If
// the block lies wholly out of view, both edges usually fall together and the rectangle is empty.
// The loaded row is put back before returning.
TRect TTab::CellRect(Integer Col1, Integer Row1, Integer Col2, Integer Row2) {
    const String Saved = FRowText;
    LoadHeaderForMeasure();
    const Integer X = Scroller() ? Scroller()->XPos : 0;
    TRect R((CellStart(Col1) - X) * CharWidth, RowTop(Row1), (CellStart(Col2 + 1) - X) * CharWidth, RowTop(Row2 + 1));
    SetRowText(Saved);
    return R;
}

void TTab::StartFillDrag() {
    if (!FTabData || FReadOnly || GetRowCount() <= 0) return;
    FSelStart = FSelEnd = FAnchor = FCurrent;
    // A value of zero or more in FFillRow marks a fill drag: from now on SetCurrentCell holds the
    // block to the source columns, and WMLButtonUp fills the rows.
    FFillRow = FCurrent.Y;
    FFillCol1 = FFillCol2 = FCurrent.X;
    FNeverFocused = false;
    // The moves and the release of the press that began on the editor come to the view.
    SetCaptureControl(this);
    ShowSelection();
}

bool TTab::OnFillHandle(TPoint P) {
    if (!HasSelection() || FReadOnly) return false;
    // The right and bottom edges belong to the handle too.
    const TRect H = HandleRect();
    return P.X >= H.Left && P.X <= H.Right && P.Y >= H.Top && P.Y <= H.Bottom;
}

// Relies on FSelEnd being the lower right cell of the block, which SetCurrentCell ensures by
// ordering the corners. A cell ending at 100, 48 gives a handle from 95, 43 to 101, 49, so it
// sticks out of the cell by one pixel.
TRect TTab::HandleRect() {
    const TRect C = CellRect(FSelEnd.X, FSelEnd.Y, FSelEnd.X, FSelEnd.Y);
    return TRect(C.Right - 5, C.Bottom - 5, C.Right + 1, C.Bottom + 1);
}

bool TTab::HitTest(TPoint Mouse, TPoint& Cell) {
    if (!FTabData || !Scroller() || LineHeight <= 0 || CharWidth <= 0) return false;
    TScroller* S = Scroller();
    Integer Row = std::min(Mouse.Y / LineHeight + S->YPos - HeaderRows(), GetRowCount() - 1);
    if (Mouse.Y < 0) Row = std::min(Integer(std::floor(double(Mouse.Y) / LineHeight)) + S->YPos - HeaderRows(), Row);
    if (Row < 0) LoadHeaderForMeasure();
    else LoadRow(Row);
    const Integer Pixel = S->XPos * CharWidth + Mouse.X;
    const Integer Char = Pixel >= 0 ? Pixel / CharWidth : -1;
    // The column before the one under the mouse is looked up, so a separator counts with the cell
    // on its left: in "ab|c" a hit on column 2 asks for column 1 and gets cell 0. The row that was
    // hit stays loaded afterwards.
    Cell = TPoint(CellAt(Char - 1), Row);
    return true;
}

// ---- selection ----

bool TTab::HasSelection() const { return FSelStart != FSelEnd; }

// FAnchor is the corner that stays, FCurrent the one that moves, and FSelStart and FSelEnd hold
// the same block with its corners in order. Returns false only when an extended selection would
// not change, which spares callers a repaint for each small mouse move.
bool TTab::SetCurrentCell(TPoint Cell, bool Extend) {
    // In a fill drag only the row follows the mouse. The column is forced to the source edge
    // opposite the anchor: with source columns 2 to 4 and the anchor in 2 it is 4, so the block
    // keeps its full width.
    if (FFillRow >= 0) Cell.X = FAnchor.X == FFillCol1 ? FFillCol2 : FFillCol1;
    if (Extend) {
        if (Cell == FCurrent) return false;
        const TRect R = Ordered(FAnchor, Cell);
        FSelStart = TPoint(R.Left, R.Top);
        FSelEnd = TPoint(R.Right, R.Bottom);
    } else {
        FSelStart = FSelEnd = FAnchor = Cell;
    }
    FCurrent = Cell;
    // Closing does not write the typed text, so callers that must keep it commit before they get
    // here.
    if (HasSelection()) CloseEditor();
    return true;
}

void TTab::SetStatus() {
    if (ApplPosLine) ApplPosLine->SetTextFmt(QStringLiteral("%d : %d"), {FCurrent.Y + 1, FCurrent.X + 1});
}

void TTab::InvalidateClientRect(TRect R) {
    if (!HandleAllocated()) return;
    // The selection frame and the fill handle reach beyond the cells, so the area is widened to
    // take them in. The background is not erased, which avoids flicker; PaintWindow has to cover
    // the whole area itself.
    InflateRect(&R, 5, 5);
    InvalidateRect(Handle(), &R, FALSE);
}

void TTab::InvalidateSelectionChange(const TRect& Old, const TRect& New) {
    const bool OldEmpty = Old.Right < Old.Left || Old.Bottom < Old.Top;
    if (OldEmpty) {
        InvalidateClientRect(CellRect(New.Left, New.Top, New.Right, New.Bottom));
        return;
    }
    if (Old == New) return;
    // The union of both blocks: every cell whose selected state may have changed, with both frames.
    const TRect U(std::min(Old.Left, New.Left), std::min(Old.Top, New.Top), std::max(Old.Right, New.Right),
                  std::max(Old.Bottom, New.Bottom));
    InvalidateClientRect(CellRect(U.Left, U.Top, U.Right, U.Bottom));
}

// A single cell is not drawn as a block, so it is remembered as an empty rectangle. FPaintedSel
// must still hold the previous block when the invalidation runs, because the old frame has to be
// wiped as well, and is therefore replaced last. UpdateWindow paints at once so that the block
// keeps up with a drag.
void TTab::ShowSelection() {
    SetStatus();
    const TRect New = Selection();
    const bool Larger = HasSelection();
    if ((FActive || FMouseSelecting) && HandleAllocated()) {
        const bool OldEmpty = FPaintedSel.Right < FPaintedSel.Left;
        if (!OldEmpty || Larger) {
            InvalidateSelectionChange(FPaintedSel, Larger ? New : TRect(0, 0, -1, -1));
            if (!Larger) InvalidateClientRect(CellRect(FPaintedSel.Left, FPaintedSel.Top, FPaintedSel.Right,
                                                       FPaintedSel.Bottom));
            UpdateWindow(Handle());
        }
    }
    FPaintedSel = Larger ? New : TRect(0, 0, -1, -1);
}

// Shows the state that SetCurrentCell has set. Scrolling comes before the editor, since ShowEditor
// opens nothing for a row outside the window. The cell is handed over as a copy, so limiting its
// column for scrolling leaves FCurrent alone. A block keeps the focus in the view itself; a single
// cell gets an editor unless its own is already open.
void TTab::GoToCurrent() {
    ShowSelection();
    TPoint Cell = FCurrent;
    ScrollCellInView(Cell);
    if (!CanFocus() || !HandleAllocated()) return;
    if (HasSelection()) {
        if (GetFocus() != Handle()) SetFocus();
    } else if (!FEditor || FEditor->Cell() != FCurrent) {
        ShowEditor();
    }
}

void TTab::GoToRow(Integer Row) { GoToCell(Row, FCurrent.X); }

void TTab::GoToCol(Integer Col) { GoToCell(FCurrent.Y, Col); }

// The row is limited to the table, or to 0 when it is empty. The column has only a lower limit
// here; ShowEditor cuts it to the cells of the row. Going to the cell that is already current does
// nothing unless a block has to be collapsed.
void TTab::GoToCell(Integer Row, Integer Col) {
    const Integer N = GetRowCount();
    Row = std::clamp(Row, 0, std::max(0, N - 1));
    Col = std::max(0, Col);
    const TPoint Cell(Col, Row);
    if (Cell == FCurrent && !HasSelection()) return;
    SetCurrentCell(Cell, false);
    GoToCurrent();
}

void TTab::ScrollCellInView(TPoint& Cell) {
    TScroller* S = Scroller();
    if (!S || Cell.X < 0 || Cell.Y < 0 || !FTabData) return;
    LoadRow(Cell.Y);
    Cell.X = std::clamp(Cell.X, 0, std::max(0, CellCount() - 1));
    Integer NewX = S->XPos, NewY = S->YPos;
    const Integer Start = CellStart(Cell.X);
    Integer End = Start + CellWidth(Cell.X);
    {
        Integer MaxLen = 0;
        Word Style = 0;
        TBtnStyle Btn = TBtnStyle(0);
        void* Params = nullptr;
        FTabData->GetCellEditOptions(Cell.Y, FTabData->ViewToDataCol(Cell.X), MaxLen, Style, Btn, Params);
        // The table can ask for one more column of room through this option bit, so it counts as
        // part of the cell that has to be visible.
        if (Style & 0x10) ++End;
    }
    // A cell that starts in view and fits the page is moved just far enough to show its end: with
    // a page of 25 at position 0, a cell from 20 to 30 gives position 5. A cell that starts
    // further left, or is wider than the page, is aligned at its start, so its beginning is what
    // the user sees.
    if (Start >= S->XPos && End - Start <= S->XPage) {
        if (End > S->XPos + S->XPage) NewX = End - S->XPage;
    } else {
        NewX = Start;
    }
    if (Cell.Y < S->YPos) NewY = Cell.Y;
    else if (Cell.Y > S->YPos + VisibleRows() - 1) NewY = Cell.Y - VisibleRows() + 1;
    if (NewX != S->XPos || NewY != S->YPos) {
        // The editor is closed only when a scroll is really needed, so moving within the page does
        // not disturb it.
        CloseEditor();
        S->ScrollTo(NewX, NewY);
    }
}

// The block covers all rows, but anchor and current cell are put on the first visible row, and
// ShowSelection is called instead of GoToCurrent. Selecting a column in a long table thus does not
// scroll it to the top. An extended call keeps the anchor's column, so a drag can turn back across
// it.
void TTab::SelectColumns(Integer Col, bool Extend) {
    CloseEditor();
    const Integer From = Extend ? FAnchor.X : Col;
    const Integer First = Scroller() ? Scroller()->YPos : 0;
    const Integer Last = std::max(0, GetRowCount() - 1);
    FSelStart = TPoint(std::min(From, Col), 0);
    FSelEnd = TPoint(std::max(From, Col), Last);
    FAnchor = TPoint(From, First);
    FCurrent = TPoint(Col, First);
    ShowSelection();
}

void TTab::SelectRows(Integer Row, bool Extend) {
    CloseEditor();
    // Marks the view as active first, because ShowSelection repaints a block only for an active
    // view or during a mouse selection, and this may be called without the focus.
    FActive = true;
    LoadRow(Row);
    const Integer From = Extend ? FAnchor.Y : Row;
    const Integer First = Scroller() ? Scroller()->XPos : 0;
    const Integer FirstCol = CellAt(First);
    FSelStart = TPoint(0, std::min(From, Row));
    FSelEnd = TPoint(std::max(0, CellCount() - 1), std::max(From, Row));
    FAnchor = TPoint(FirstCol, From);
    FCurrent = TPoint(FirstCol, Row);
    GoToCurrent();
}

// ---- command tests ----

bool TTab::CanUndo() const { return FTabData && !FReadOnly && FTabData->UndoList() && FTabData->UndoList()->Count() > 0; }

bool TTab::CanRedo() const { return FTabData && !FReadOnly && FTabData->RedoList() && FTabData->RedoList()->Count() > 0; }

bool TTab::CanInsertRow() const { return FTabData && !FReadOnly && bool(FTabData->OnInsRow); }

// An empty table can take a paste only if its owner can insert the rows for it.
bool TTab::CanPaste() const { return FTabData && !FReadOnly && (GetRowCount() > 0 || CanInsertRow()); }

bool TTab::CanDeleteRow() const {
    return FTabData && !FReadOnly && bool(FTabData->OnDelRow) && FSelStart.Y == FSelEnd.Y;
}

bool TTab::CanSort() const { return FTabData && FTabData->SortEnabled && GetRowCount() > 1; }

bool TTab::CanFormat() const { return FTabData && FTabData->FormatEnabled; }

bool TTab::CanPrint() const { return FTabData != nullptr; }

void TTab::Print() {
    if (!FTabData) return;
    if (NoPrinterInstalled) {
        ShowError(10336);
        return;
    }
    FTabData->PrintPreview(FShowheader, String());
}

// ---- TTabView ----

bool TTab::ViewFocused() const { return HandleAllocated() && GetFocus() == FHandle; }

bool TTab::EditorFocused() const {
    return FEditor && FEditor->HandleAllocated() && GetFocus() == FEditor->Handle();
}

TRect TTab::ViewScreenRect() const {
    TRect R;
    if (HandleAllocated()) GetWindowRect(FHandle, &R);
    return R;
}

TTabViewSelection TTab::PaintSelection() const {
    TTabViewSelection S;
    S.Shown = FActive || FMouseSelecting;
    S.Cells = Selection();
    S.FillDrag = FFillRow >= 0;
    S.FillSourceRow = FFillRow;
    return S;
}

void TTab::ViewRepaint() { Invalidate(); }

// The columns are those of the data and are mapped to shown ones; 255 or more as the last column
// means up to the last one shown. The update is forced at once, so a long operation shows its
// changes cell by cell.
void TTab::ViewInvalidateCells(Integer Col1, Integer Row1, Integer Col2, Integer Row2, bool Erase) {
    if (!FTabData || !HandleAllocated()) return;
    const Integer LastRow = std::max(0, GetRowCount() - 1);
    Row1 = std::clamp(Row1, 0, LastRow);
    Row2 = std::clamp(Row2, 0, LastRow);
    // Rows past the window's end or above the row before its top have an empty rectangle (RowTop): a
    // replace-all whose owner has OnChangeCell measured the header and flushed the paints for each cell.
    const Integer Top = Scroller() ? Scroller()->YPos : 0;
    if (Row2 + 1 < Top || Row1 > Top + VisibleRows()) return;
    const String Saved = FRowText;
    LoadHeaderForMeasure();
    const Integer Last = std::max(0, CellCount() - 1);
    SetRowText(Saved);
    Col1 = std::clamp(FTabData->DataToViewCol(std::min(Col1, 255)), 0, Last);
    Col2 = std::clamp(Col2 >= 255 ? Last : FTabData->DataToViewCol(Col2), 0, Last);
    TRect R = CellRect(Col1, Row1, Col2, Row2);
    InvalidateRect(Handle(), &R, Erase ? TRUE : FALSE);
    UpdateWindow(Handle());
}

void TTab::ViewHeaderChanged() {
    CloseEditor();
    // The layout is rebuilt before the current column is limited, because the new header may have
    // fewer cells. As the rebuild collapses the selection to the old column, the selection is set
    // once more at the end.
    RebuildLayout();
    Invalidate();
    Integer Row = FCurrent.Y;
    if (FTabData && Row < GetRowCount()) LoadRow(Row);
    FCurrent.X = std::clamp(FCurrent.X, 0, std::max(0, CellCount() - 1));
    FSelStart = FSelEnd = FAnchor = FCurrent;
}

void TTab::ViewDataChanged() {
    CloseEditor();
    // The rows to be added and the scroll ranges are left to the next paint, which handles this
    // flag before it draws.
    FFirstPaint = true;
    FSelStart = FSelEnd = FAnchor = FCurrent;
    FPaintedSel = TRect(0, 0, -1, -1);
    Invalidate();
}

void TTab::ViewRowCountChanged() {
    CloseEditor();
    AddRowsAtEnd();
    SetRanges();
    FSelStart = FSelEnd = FAnchor = FCurrent;
    FPaintedSel = TRect(0, 0, -1, -1);
    Integer Row = 0;
    if (GetRowCount() > 0) LoadRow(Row);
    Invalidate();
}

void TTab::ViewCloseEditor(bool Post) {
    if (Post) CommitEditor();
    CloseEditor();
}

// ---- the cell editor ----

void TTab::EditorFollow() {
    if (!FEditor || !Scroller()) return;
    const TPoint C = FEditor->Cell();
    const Integer Y = Scroller()->YPos;
    if (C.Y < Y || C.Y > Y + VisibleRows() - 1) {
        // The editor is parked far above the window rather than closed, so its text and the focus
        // survive scrolling its row out of view. Once the row returns, the code below puts it
        // back.
        FEditor->SetBounds(FEditor->Left(), -32000, FEditor->Width(), FEditor->Height());
        return;
    }
    const String Saved = FRowText;
    Integer Row = C.Y;
    LoadRow(Row);
    const Integer Left = (CellStart(C.X) - Scroller()->XPos) * CharWidth;
    SetRowText(Saved);
    FEditor->SetBounds(Left, (HeaderRows() + C.Y - Y) * LineHeight - FEditor->Rise(), FEditor->Width(), FEditor->Height());
}

// Opens the editor on the current cell, or shows and focuses the one already there. It works in
// three stages: the cell's code letter gives default styles, the table changes text and options,
// and then some rules are applied again that the table cannot override.
void TTab::ShowEditor() {
    if (!FTabData) return;
    Integer Row = FCurrent.Y;
    LoadRow(Row);
    FCurrent.X = std::clamp(FCurrent.X, 0, std::max(0, CellCount() - 1));
    TScroller* S = Scroller();
    // Closed to new editors while PostEditor is writing, because its editor must stay in place
    // until the table has answered.
    if (!FEditorCloseAllowed) return;
    // The editor of another cell goes first, also when no editor opens here: typing would write there.
    if (FEditor && FEditor->Cell() != FCurrent) CloseEditor();
    if (!Showing() || !Enabled() || GetRowCount() <= 0 || !S || IsDesigning()) return;
    if (FCurrent.Y < S->YPos || FCurrent.Y > S->YPos + VisibleRows() - 1) return;
    // A row whose cells are all masked has no cell to edit.
    if (CellCount() == 0) return;
    // While this is set, WMSetFocus opens no editor and LeaveView writes nothing, so the focus
    // changes caused by opening do not act as if the user had left the cell.
    FEditorChanging = true;
    try {
        if (!FEditor && !FHeaderDrag) {
            const Integer Col = FCurrent.X;
            // A copy and not a reference: the table is called further down, and anything that
            // loads another row then rebuilds FCells.
            const TCellSpan Span = FCells[std::size_t(Col)];
            const String CellText = FRowText.mid(Span.Pos + Span.CodeLen, Span.Width);
            Integer Hashes = 0;
            // A '#' followed by another character takes no column of its own, and the character
            // after it is skipped so that "##" counts once. For "a#b#c" this finds 2, and the
            // editor becomes 5 - 2 + 1 = 4 characters wide. A '#' at the very end is not counted.
            for (Integer I = 0; I + 1 < CellText.length(); ++I)
                if (CellText[I] == QLatin1Char('#')) {
                    ++Hashes;
                    ++I;
                }
            const Integer Left = (Span.Start - S->XPos) * CharWidth;
            const Integer Width = (Span.Width - Hashes + 1) * CharWidth;
            const Integer Top = (HeaderRows() + FCurrent.Y - S->YPos) * LineHeight;
            const QChar Code = CellCodeAt(Col);
            const char C = char(Code.toLatin1());
            Word Style = 0;
            if (C == 'P') Style |= esPullDown;
            if (C == 'O') Style |= esButton;
            TBtnStyle Btn = (Style & (esPullDown | esButton)) ? btnsArrowDown : btnsNo;
            if (C == 'D' || C == 'R') Style |= esRed | esReadOnlyCell;
            if (C == 'X') Style |= esBlue;
            if (C == '-') Style |= esHatched;
            else if (C == 'D') Style |= esGray;
            Integer MaxLen = Span.Width + 1;
            Byte Charset = Code >= QLatin1Char('0') && Code <= QLatin1Char('9') ? CellCodeCharset(Code)
                                                                                 : Font()->Charset();
            String EditText = CellText;
            const Integer DataCol = FTabData->ViewToDataCol(Col);
            FTabData->GetCellEditText(FCurrent.Y, DataCol, EditText);
            void* Params = nullptr;
            FTabData->GetCellEditOptions(FCurrent.Y, DataCol, MaxLen, Style, Btn, Params);
            if (MaxLen == 0) MaxLen = Span.Width + 1;
            // For these code letters the button styles are taken away even if the table has just
            // asked for them. An 'R' cell loses them only with a spin or arrow button. The hatched
            // and gray marks below are likewise set again, in case the table replaced the style.
            if (C == '-' || C == 'D' || C == 'N' || C == 'X' || (C == 'R' && (Btn == btnsSpin || Btn == btnsArrowDown)))
                Style &= Word(~(esPullDown | esButton));
            if (C == '-') Style |= esHatched;
            if (C == 'D') Style |= esGray;
            // The colour sets a protected cell apart from writable ones, so it is left out when
            // the whole table is read-only.
            if ((Style & esReadOnlyCell) && !FReadOnly) Style |= esRed;
            if (FReadOnly && Btn == btnsSpin) Btn = btnsNo;
            if ((Style & esCharsetParam) && Params) Charset = *static_cast<Byte*>(Params);
            FEditor = new TTabEdit(this, Charset, Btn, Style, FCurrent, MaxLen, LineHeight, Width, Top, Left, EditText);
            const bool RO = C == '-' || C == 'N' || C == 'R' || C == 'X' || (Style & esClearOnly) || FReadOnly ||
                            (Style & esReadOnlyCell);
            FEditor->SetReadOnly(RO);
            FTabData->DoCellEnter(FCurrent.Y, Col);
        }
        // The calls to the table may have loaded another row or closed the editor, so the row is
        // loaded again and the pointer tested anew.
        Row = FCurrent.Y;
        LoadRow(Row);
        if (FEditor) {
            FEditor->Show();
            if (FEditor->CanFocus()) {
                try {
                    FEditor->SetFocus();
                } catch (const Exception&) {
                }
            }
        }
    } catch (...) {
        FEditorChanging = false;
        throw;
    }
    FEditorChanging = false;
    Update();
    SetStatus();
}

// Writes the editor's text but leaves the editor open. True means that the caller may go on, also
// when there was nothing to write; false means that the table refused the text, and the editor has
// then been shown again with the focus in it.
bool TTab::PostEditor() {
    if (GetRowCount() <= 0 || !FEditor) return true;
    FEditorCloseAllowed = false;
    // The destructor lifts the block on every way out, exceptions included. A flag left at false
    // would keep CloseEditor and ShowEditor from ever working again.
    struct TAllowClose {
        bool& Flag;
        ~TAllowClose() { Flag = true; }
    } Allow{FEditorCloseAllowed};
    Integer Row = FCurrent.Y;
    LoadRow(Row);
    const TPoint Cell = FEditor->Cell();
    const Integer Col = std::clamp(Cell.X, 0, std::max(0, CellCount() - 1));
    const char C = char(CellCodeAt(Col).toLatin1());
    // Cells with these codes cannot be changed, so the text is ignored and the result counts as
    // success; otherwise the user could not leave such a cell.
    if (C == '-' || C == 'D' || C == 'R') return true;
    // The cell as it was is kept before the write and recorded only once the table took the text, so
    // a refused value leaves neither a step nor the modified mark.
    const bool Typed = FEditor->IsModified();
    std::unique_ptr<TUndoCell> Step(Typed && FTabData->UndoList() ? new TUndoCell(this, Cell) : nullptr);
    if (SetCellText(Cell.Y, Cell.X, FEditor->GetText())) {
        if (Typed) FTabData->Modified = true;
        if (Step) AddUndo(Step.release());
        if (FEditor) FEditor->MarkCommitted();
        return true;
    }
    if (!Visible()) OnMakeVisible(this);
    FEditor->Show();
    if (FEditor->CanFocus()) FEditor->SetFocus();
    return false;
}

// Key and mouse handlers call this before they change the current cell and give up the move when
// it returns false. On success the editor is still open; closing it is a separate step.
bool TTab::CommitEditor() {
    if (!FEditor) return true;
    if (PostEditor()) return true;
    if (FEditor && FEditor->CanFocus()) FEditor->SetFocus();
    return false;
}

// Discards what was typed; text that matters has to go through CommitEditor first. The former
// value of FEditorChanging is restored rather than cleared, because ShowEditor calls this while it
// may be set by an outer call.
void TTab::CloseEditor() {
    if (!FEditor || !FEditorCloseAllowed) return;
    const bool Was = FEditorChanging;
    FEditorChanging = true;
    // Asked before FEditor is cleared, since EditorFocused looks at that pointer. Clearing it
    // before the focus moves means that the focus handlers no longer find an editor that is about
    // to be freed.
    const bool HadFocus = EditorFocused();
    TTabEdit* E = FEditor;
    FEditor = nullptr;
    // The focus stays in the view rather than going nowhere.
    if (HadFocus && HandleAllocated() && CanFocus()) SetFocus();
    // Freed as the class library frees: the application forgets it as the control under the mouse.
    FreeObject(E);
    FEditorChanging = Was;
}

bool TTab::SetCellText(Integer Row, Integer Col, const String& Text) {
    if (FReadOnly || !FTabData) return true;
    if (Row >= GetRowCount()) return InsertRowAt(Row);
    const String Saved = FRowText;
    Integer R = Row;
    LoadRow(R);
    const QChar Code = CellCodeAt(Col);
    SetRowText(Saved);
    return WriteCellText(Row, Col, Text, Code);
}

bool TTab::WriteCellText(Integer Row, Integer Col, const String& Text, QChar Code) {
    if (FReadOnly || !FTabData) return true;
    Integer End = 0;
    // Cuts the text at the first character that would break the row apart or end it: with '|' as
    // separator, "ab|cd" is written as "ab".
    while (End < Text.length()) {
        const QChar Ch = Text[End];
        if (Ch == QLatin1Char('\t') || Ch == QLatin1Char('\r') || Ch.unicode() == 0 || Ch == FTabData->Separator()) break;
        ++End;
    }
    const String Cell = Text.left(End);
    const char C = char(Code.toLatin1());
    if (C == '-' || C == 'D' || C == 'R') return true;
    // Taken out of the member while the owner sees it: a write from inside the owner's check makes its own.
    String Upper = std::move(FUpperBuffer);
    CellUpperCase(Trim(Cell), Upper);
    const bool Ok = FTabData->ChangeCell(Row, Col, Upper, Cell);
    // Handing the buffer back lets the next write reuse its memory.
    FUpperBuffer = std::move(Upper);
    return Ok;
}

// Reads the line directly and not through LoadRow, so asking for a row past the end adds none. The
// table may replace the text at the end, also for a column that does not exist, where it starts
// out empty. The loaded row is the same afterwards.
void TTab::GetCellText(Integer Row, Integer Col, String& S) {
    S.clear();
    if (!FTabData) return;
    const String Saved = FRowText;
    String Line;
    FTabData->GetLine(Row, Line);
    SetRowText(Line);
    if (Col >= 0 && Col < CellCount()) {
        const TCellSpan& Span = FCells[std::size_t(Col)];
        S = Trim(FRowText.mid(Span.Pos + Span.CodeLen, Span.Width));
    }
    SetRowText(Saved);
    FTabData->GetCellEditText(Row, FTabData->ViewToDataCol(Col), S);
}

void TTab::ViewRowInserted(TPoint Cell, bool ShowEditor) {
    Cell.X = std::max(0, Cell.X);
    SetCurrentCell(Cell, false);
    CloseEditor();
    // The ranges are renewed before scrolling, or a row added at the end would lie beyond the old
    // limit.
    SetRanges();
    Invalidate();
    if (ShowEditor) GoToCurrent();
    else ScrollCellInView(Cell);
}

void TTab::ViewRowDeleted(TPoint Cell, bool ShowEditor) {
    Cell.X = std::max(0, Cell.X);
    // The deleted row may have been the last: with 5 rows left, row 5 becomes row 4. An empty
    // table gives 0.
    Cell.Y = std::clamp(Cell.Y, 0, std::max(0, GetRowCount() - 1));
    SetCurrentCell(Cell, false);
    CloseEditor();
    SetRanges();
    Invalidate();
    if (ShowEditor) GoToCurrent();
}

void TTab::ViewCollapseSelection() {
    FSelStart = FSelEnd = FAnchor = FCurrent;
    ShowSelection();
}

void TTab::ViewSelectRow(Integer Row) { SelectRows(Row, false); }

// ---- painting ----

void TTab::PaintWindow(const PAINTSTRUCT& PS) {
    TCanvas* C = Canvas();
    TScroller* S = Scroller();
    TRect Region = PS.rcPaint;
    const TRect Client = ClientRect();
    Word Flags = pfScreen;
    if (!Enabled()) Flags |= pfDisabled;
    if (!ViewFocused()) Flags |= pfNoFocus;
    // An editor whose row no longer exists would otherwise stay on the screen over the blank area.
    if (FEditor && FEditor->Cell().Y >= GetRowCount()) CloseEditor();
    if (!FTabData || !S || CharWidth <= 0 || LineHeight <= 0) {
        C->Brush()->SetColor(Color());
        C->FillRect(Region);
        if (OnPaint) OnPaint(this);
        return;
    }
    if (FFirstPaint) {
        FFirstPaint = false;
        AddRowsAtEnd();
        SetRanges();
    }
    const Integer XPos = S->XPos, YPos = S->YPos;
    // A region that begins in the left half of a column starts one column earlier. With characters
    // of 8 pixels, left edges 16 to 19 give column 1 and 20 to 23 give column 2; the left edge 0
    // gives 0.
    const Integer FirstCol = Integer(std::trunc(double(Region.Left) / CharWidth - 0.4999999));
    Region.Left = FirstCol * CharWidth;
    TCellPaintInfo Info;
    Info.CharWidth = CharWidth;
    Info.TextHeight = CharHeight;
    Info.Color = Color();
    Info.HeaderColor = FHeaderColor;
    Info.View = this;
    Info.FontColor = Enabled() ? Font()->Color() : clGrayText;
    const Integer HeaderWidth = FTabData->HeaderWidth();
    const Integer Header = HeaderRows();

    // Paints the loaded RowText from the first cell that reaches the region.
    auto PaintLoaded = [&](Integer Row, Word RowFlags, Integer Top) {
        // Cells left of the region are skipped, and the table gets the rest of the line from the
        // first cell that matters, its code still in front. The rectangle begins at that cell's
        // start, which can lie left of the window and then has a negative coordinate.
        if (FCells.empty()) return;
        const Integer Cell = CellAt(XPos + FirstCol);
        const TCellSpan& Span = FCells[std::size_t(Cell)];
        Info.Code = Span.CodeLen ? FRowText[Span.Pos + 1] : QLatin1Char(' ');
        Info.Text = FRowText.mid(Span.Pos);
        Info.FirstCell = Cell;
        const TRect R((Span.Start - XPos) * CharWidth, Top, Client.Right, Top + LineHeight - 1);
        FTabData->PaintRow(Row, C, RowFlags, R, Info);
    };

    if (Region.Top < Header * LineHeight) {
        for (Integer I = 0; I < Header; ++I) {
            const Integer Top = I * LineHeight;
            if (Top >= Region.Bottom || Top + LineHeight <= Region.Top) continue;
            if (HeaderWidth < XPos + FirstCol) continue;
            String Line;
            FTabData->GetHeaderLine(I, Line);
            SetRowText(Line);
            PaintLoaded(I, Flags | pfHeader, Top);
        }
        FTabData->MeasureHeader();
        C->Pen()->SetColor(clBtnShadow);
        const Integer Y = Header * LineHeight - 1;
        C->MoveTo(0, Y);
        C->LineTo(Integer(std::trunc((FTabData->HeaderWidth() + 0.5) * CharWidth)), Y);
        if (FHotCol >= 0 && FHotButton != THeaderButton::None) PaintHeaderButtons(C, FHotCol, FHotButton);
    }

    Integer N = GetRowCount();
    // The whole rows ask for a new row when they pass the end; the partly shown row below them does not,
    // or an editable table would grow each time it is scrolled to its end.
    if (YPos + VisibleRows() - 1 >= N && !FReadOnly && !FThumbTracking && !FAddingRows && FTabData->InsertRow(N)) {
        SetRanges();
        N = GetRowCount();
    }
    // Takes in the partly visible row at the bottom, which VisibleRows does not count.
    const Integer Last = std::min(YPos + VisibleRows(), N - 1);
    Integer Bottom = Header * LineHeight;
    for (Integer Row = YPos; Row <= Last; ++Row) {
        const Integer Top = (Header + Row - YPos) * LineHeight;
        Bottom = Top + LineHeight;
        if (Top >= Region.Bottom || Bottom <= Region.Top) continue;
        String Line;
        FTabData->GetLine(Row, Line);
        SetRowText(Line);
        PaintLoaded(Row, Flags, Top);
    }

    // The areas below the last row and right of the last column belong to no cell. As most
    // invalidations do not erase the background, old pixels would remain there if they were not
    // filled.
    C->Brush()->SetBitmap(nullptr);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color());
    if (Bottom < Client.Bottom) C->FillRect(TRect(Client.Left, Bottom, Client.Right, Client.Bottom));
    const Integer RightEdge = (HeaderWidth - XPos + 1) * CharWidth;
    if (RightEdge < Client.Right) C->FillRect(TRect(std::max(0, RightEdge), 0, Client.Right, Bottom));

    if (HasSelection()) {
        TRect R = CellRect(FSelStart.X, FSelStart.Y, FSelEnd.X, FSelEnd.Y);
        if (!IsRectEmpty(&R)) {
            TRect Body = Client;
            Body.Top = Header * LineHeight;
            // A block that begins above the window has its top edge three pixels inside the
            // header, as RowTop gives it. The frame is three pixels thick, so clipping to the body
            // hides its upper side completely and leaves the header untouched.
            HRGN Clip = CreateRectRgn(Body.Left, Body.Top, Body.Right, Body.Bottom);
            SelectClipRgn(C->Handle(), Clip);
            C->Brush()->SetColor(clBlack);
            C->FrameRect(R);
            TRect Inner = R;
            InflateRect(&Inner, -1, -1);
            C->FrameRect(Inner);
            InflateRect(&Inner, -1, -1);
            C->Brush()->SetColor(Color());
            C->FrameRect(Inner);
            if (!FReadOnly) {
                const TRect H = HandleRect();
                C->Brush()->SetColor(Color());
                C->FrameRect(H);
                TRect In = H;
                InflateRect(&In, -1, -1);
                C->Brush()->SetColor(clBlack);
                C->FillRect(In);
            }
            // SelectClipRgn works with a copy of the region, so the region can be deleted here.
            // Clipping is lifted first because the OnPaint handler draws on the same canvas.
            SelectClipRgn(C->Handle(), nullptr);
            DeleteObject(Clip);
        }
    }

    // Painting has left the last painted row loaded, so the current row is put back.
    Integer Row = FCurrent.Y;
    if (Row >= 0 && Row < GetRowCount()) LoadRow(Row);
    if (FRefreshEditorText && FEditor) {
        // Setting the text would lose the caret and the marked part, so both are read before and
        // restored after.
        Integer SelS = 0, SelE = 0;
        FEditor->GetSelection(SelS, SelE);
        String Text;
        GetCellText(FEditor->Cell().Y, FEditor->Cell().X, Text);
        FEditor->SetText(Text);
        SendMessage(FEditor->Handle(), EM_SETSEL, WPARAM(SelS), LPARAM(SelE));
    }
    FRefreshEditorText = false;
    if (OnPaint) OnPaint(this);
    if (FEditor) FEditor->Invalidate();
}

// ---- header buttons ----

bool TTab::IsDataColumnShown(Integer DataCol) const {
    return FTabData && DataCol >= 0 && DataCol < FTabData->ColCount() && FTabData->IsColumnShown(DataCol);
}

// Measured on the first header line and limited to its height, because the buttons sit there;
// CellRect measures on the last header line instead.
TRect TTab::HeaderCellRect(Integer Col) {
    const String Saved = FRowText;
    String S;
    FTabData->GetHeaderLine(0, S);
    SetRowText(S);
    const Integer X = Scroller() ? Scroller()->XPos : 0;
    const TRect R((CellStart(Col) - X) * CharWidth, 0, (CellStart(Col + 1) - X) * CharWidth, LineHeight - 2);
    SetRowText(Saved);
    return R;
}

// Each corner of the header cell has its own button: hide at the top right, show next at the
// bottom right, sort at the top left, show previous at the bottom left. The show buttons exist
// only beside a hidden data column. With a right edge at 100 and a button size of 9, x from 90 to
// 99 hits the right side. That side is tested first, so it wins in a column too narrow for both.
TTab::THeaderButton TTab::HeaderButtonAt(TPoint P, Integer Col) {
    if (!FTabData || !FShowFormatBtn || HeaderRows() <= 0 || Col < 0) return THeaderButton::None;
    const TRect R = HeaderCellRect(Col);
    const Integer S = FButtonSize;
    const Integer Data = FTabData->ViewToDataCol(Col);
    const bool NextHidden = Data + 1 < FTabData->ColCount() && !IsDataColumnShown(Data + 1);
    const bool PrevHidden = Data > 0 && !IsDataColumnShown(Data - 1);
    if (P.X >= R.Right - S - 1 && P.X <= R.Right - 1 && CanFormat()) {
        if (P.Y <= R.Top + S) return THeaderButton::Hide;
        if (P.Y >= R.Bottom - S - 1 && NextHidden) return THeaderButton::ShowRight;
    }
    if (P.X >= R.Left - 1 && P.X <= R.Left + S + 2) {
        if (P.Y <= R.Top + S && CanSort()) return THeaderButton::Sort;
        if (P.Y >= R.Bottom - S && PrevHidden && CanFormat()) return THeaderButton::ShowLeft;
    }
    return THeaderButton::None;
}

// Draws its boxes in the corners that HeaderButtonAt tests and under the same conditions. A change
// to one has to be made in the other, or a click would miss the button that is shown. A table must
// be attached.
void TTab::PaintHeaderButtons(TCanvas* C, Integer Col, THeaderButton Hot) {
    const TRect R = HeaderCellRect(Col);
    const Integer S = FButtonSize;
    const Integer Data = FTabData->ViewToDataCol(Col);
    auto Box = [&](TRect B, THeaderButton Kind) {
        const bool IsHot = Kind == Hot;
        C->Brush()->SetColor(IsHot ? clBtnHighlight : FHeaderColor);
        C->Pen()->SetColor(IsHot ? clHighlight : clBtnShadow);
        C->Rectangle(B);
        C->Pen()->SetColor(clBlack);
        return B;
    };
    if (CanFormat()) {
        const TRect B = Box(TRect(R.Right - S - 1, R.Top, R.Right, R.Top + S + 1), THeaderButton::Hide);
        C->MoveTo(B.Left + 2, B.Top + 2);
        C->LineTo(B.Right - 2, B.Bottom - 2);
        C->MoveTo(B.Right - 3, B.Top + 2);
        C->LineTo(B.Left + 1, B.Bottom - 2);
        if (Data + 1 < FTabData->ColCount() && !IsDataColumnShown(Data + 1))
            Box(TRect(R.Right - S - 1, R.Bottom - S - 1, R.Right, R.Bottom), THeaderButton::ShowRight);
        if (Data > 0 && !IsDataColumnShown(Data - 1))
            Box(TRect(R.Left, R.Bottom - S - 1, R.Left + S + 1, R.Bottom), THeaderButton::ShowLeft);
    }
    if (CanSort()) Box(TRect(R.Left, R.Top, R.Left + S + 1, R.Top + S + 1), THeaderButton::Sort);
}

// The old cell is invalidated before the members change, since its rectangle comes from the old
// column. No button also means no column, stored as -1, which is what the painting tests.
void TTab::SetHotButton(Integer Col, THeaderButton Button) {
    if (Col == FHotCol && Button == FHotButton) return;
    if (FHotCol >= 0 && HandleAllocated()) {
        const TRect Old = HeaderCellRect(FHotCol);
        InvalidateRect(Handle(), &Old, FALSE);
    }
    FHotCol = Button == THeaderButton::None ? -1 : Col;
    FHotButton = Button;
    if (FHotCol >= 0 && HandleAllocated()) {
        const TRect New = HeaderCellRect(FHotCol);
        InvalidateRect(Handle(), &New, FALSE);
        UpdateWindow(Handle());
    }
}

void TTab::DoHeaderButton(THeaderButton Button, Integer Col) {
    const Integer Data = FTabData->ViewToDataCol(Col);
    Int64 Mask = FTabData->ColMask();
    // Each data column has one bit, set while it is shown. With mask 1111 in binary, hiding column
    // 2 leaves 1011, and showing the column right of 1 sets it again. Columns outside 0 to 62 give
    // no bit, so the mask stays unchanged for them.
    auto Bit = [](Integer D) { return D >= 0 && D < 63 ? Int64(1) << D : Int64(0); };
    switch (Button) {
    case THeaderButton::Sort:
        FTabData->SortAgain(Data);
        return;
    case THeaderButton::Hide: Mask &= ~Bit(Data); break;
    case THeaderButton::ShowRight: Mask |= Bit(Data + 1); break;
    case THeaderButton::ShowLeft: Mask |= Bit(Data - 1); break;
    case THeaderButton::None: return;
    }
    // Changing the mask can rebuild the layout and with it the scroller, so the position is noted
    // first and restored once the new ranges are set.
    const Integer X = Scroller() ? Scroller()->XPos : 0, Y = Scroller() ? Scroller()->YPos : 0;
    FTabData->SetColMask(Mask);
    SetRanges();
    if (Scroller()) Scroller()->ScrollTo(X, Y);
    SetHotButton(-1, THeaderButton::None);
    Invalidate();
}

// ---- messages ----

void TTab::WMSize(TMessage& M) {
    INHERITED_MESSAGE(M);
    if (IsLoading() || !FTabData) return;
    // A minimized window has no usable client size; a layout made from it would shrink the page to
    // its minimum.
    if (M.WParam == SIZE_MINIMIZED) return;
    SizeChanged();
}

void TTab::WMSetFocus(TMessage& M) {
    INHERITED_MESSAGE(M);
    if (GetRowCount() <= 0) return;
    FNeverFocused = false;
    FActive = true;
    SetStatus();
    Integer Row = FCurrent.Y;
    LoadRow(Row);
    // CloseEditor gives the focus to the view while it removes the editor, and without this test a
    // new editor would open at once.
    if (FEditorChanging) return;
    if (HasSelection()) InvalidateClientRect(CellRect(FSelStart.X, FSelStart.Y, FSelEnd.X, FSelEnd.Y));
    else if (!FEditor || FEditor->Cell() != FCurrent) ShowEditor();
    else if (FEditor->CanFocus()) FEditor->SetFocus();
    OnEnter(this);
}

void TTab::WMKillFocus(TMessage& M) {
    INHERITED_MESSAGE(M);
    if (IsLoading()) return;
    // Focus going to the view's own editor leaves the view active.
    if (FEditor && FEditor->HandleAllocated() && HWND(M.WParam) == FEditor->Handle()) return;
    LeaveView(HWND(M.WParam));
}

void TTab::TMEditorLeft(TMessage& M) {
    if (FCellHelpShowing) return;
    const HWND To = HWND(M.WParam);
    // The message may have waited in the queue, so the present focus is looked at as well: if it
    // is back in the view or in its editor, nobody has left.
    if (HandleAllocated() && (To == Handle() || GetFocus() == Handle())) return;
    if (FEditor && FEditor->HandleAllocated() && GetFocus() == FEditor->Handle()) return;
    LeaveView(To);
}

// When the table refuses the text, this returns early: the view stays active and OnExit is not
// called, as the focus has gone back to the editor. Behind a Cancel button the text is not written
// and the editor stays open.
void TTab::LeaveView(HWND To) {
    if (ApplPosLine && FEditor) ApplPosLine->SetText(String());
    if (FEditor && !FEditorChanging) {
        // A Cancel button does not make the cell be written.
        TControl* Target = FindControl(To);
        auto* Button = dynamic_cast<TButton*>(Target);
        if (!(Button && Button->Cancel())) {
            if (CommitEditor()) CloseEditor();
            else return;
        }
    }
    FActive = false;
    if (HasSelection()) InvalidateClientRect(CellRect(FSelStart.X, FSelStart.Y, FSelEnd.X, FSelEnd.Y));
    OnExit(this);
}

bool TTab::CellHelp() {
    // The platform's own context help must not start as well: the nearest help context is 0 meanwhile.
    TWinControl* Holder = this;
    while (Holder && Holder->HelpContext() == 0) Holder = Holder->Parent();
    const Integer SavedContext = Holder ? Holder->HelpContext() : 0;
    if (Holder) Holder->SetHelpContext(0);
    struct TRestore {
        TWinControl* Holder;
        Integer Context;
        ~TRestore() {
            if (Holder) Holder->SetHelpContext(Context);
        }
    } Restore{Holder, SavedContext};
    // The first request only brings the focus into the table, since there is no cell yet that the
    // user has chosen.
    if (FNeverFocused) {
        if (CanFocus()) SetFocus();
        return false;
    }
    String Cell;
    if (FEditor) Cell = FEditor->GetText();
    else GetCellText(FCurrent.Y, FCurrent.X, Cell);
    bool ShowDefault = true;
    // The help's boxes and dialogs take the focus: the editor stays open on its cell meanwhile (the help
    // may write into it), and whether the focus left the table is decided once they are gone.
    const bool WasShowing = FCellHelpShowing;
    FCellHelpShowing = true;
    struct TEndHelp {
        TTab* View;
        bool Was;
        ~TEndHelp() {
            View->FCellHelpShowing = Was;
            if (!Was && View->FEditor && View->HandleAllocated())
                PostMessage(View->Handle(), TM_EDITORLEFT, WPARAM(GetFocus()), 0);
        }
    } EndHelp{this, WasShowing};
    if (FTabData) {
        String Hint;
        FTabData->GetHint(FCurrent.Y, FCurrent.X, Hint, String());
        TSetTextMode Mode = stmReplace;
        FTabData->DoHelp(FEditor, FCurrent.Y, FTabData->ViewToDataCol(FCurrent.X), Cell, Hint, Mode, ShowDefault);
        if (ShowDefault) {
            // The hint is fetched again because DoHelp was given the string and may have changed
            // it.
            FTabData->GetHint(FCurrent.Y, FCurrent.X, Hint, String());
            if (!Hint.trimmed().isEmpty()) {
                // A hint can carry a first part in front of the separator; only what follows is
                // shown, or the whole text when there is no separator.
                const qsizetype Sep = Hint.indexOf(TabSeparator);
                ShowHelpText(Sep >= 0 ? Hint.mid(Sep + 1) : Hint);
                ShowDefault = false;
            }
        }
    }
    Update();
    if (!ShowDefault) SuppressNextHelpMessage();
    return !ShowDefault;
}

void TTab::WMSysKeyDown(TMessage& M) {
    if (!TakeTableShortCut(M)) INHERITED_MESSAGE(M);
}

// Table shortcuts come first, then F1, then the keys that move; anything else goes to the base
// class. A move works on a local cell, which is fitted to the table at the end and only then made
// current. If the table refuses the open cell's text, the key moves nothing.
void TTab::WMKeyDown(TMessage& M) {
    if (TakeTableShortCut(M)) return;
    const Word Key = Word(M.WParam);
    if (Key == VK_F1 && !IsLoading() && FTabData) {
        if (CellHelp() || GetRowCount() <= 0 || !CommitEditor()) return;
        INHERITED_MESSAGE(M);
        return;
    }
    const bool Moves = Key == VK_TAB || Key == VK_RETURN || Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END ||
                       Key == VK_HOME || Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
    if (IsLoading() || !FTabData || !Moves || GetRowCount() <= 0 || !CommitEditor()) {
        INHERITED_MESSAGE(M);
        return;
    }
    const bool Ctrl = KeyHeld(VK_CONTROL), Shift = KeyHeld(VK_SHIFT);
    Word Move = Key;
    if (Key == VK_TAB) {
        if (!TabNextCell) {
            // The form moves on to its next control.
            if (TCustomForm* F = GetParentForm(this)) F->SelectNext(this, !Shift, true);
            return;
        }
        Move = VK_RIGHT;
    } else if (Key == VK_RETURN) {
        if (!WantReturns) {
            if (Parent() && Parent()->HandleAllocated()) PostMessage(Parent()->Handle(), WM_KEYDOWN, M.WParam, M.LParam);
            return;
        }
        Move = VK_DOWN;
    }
    TPoint Cell = FCurrent;
    Integer N = GetRowCount();
    Integer Row = Cell.Y;
    LoadRow(Row);
    const Integer LastCell = std::max(0, CellCount() - 1);
    switch (Move) {
    case VK_UP: Cell.Y = std::max(0, Cell.Y - 1); break;
    // May give N, one past the end, on purpose: the step after the switch then asks for a new row.
    // From row 4 of 5, row 5 becomes current if the table adds it, and otherwise the cell returns
    // to row 4.
    case VK_DOWN: Cell.Y = std::min(Cell.Y + 1, N); break;
    case VK_LEFT:
        // From the first cell, Left goes on to the last cell of the row above, which has to be
        // loaded because its cell count can differ.
        if (Cell.X > 0) {
            --Cell.X;
        } else if (Cell.Y > 0) {
            Integer Above = Cell.Y - 1;
            LoadRow(Above);
            Cell = TPoint(std::max(0, CellCount() - 1), Above);
        }
        break;
    case VK_RIGHT:
        if (Cell.X < LastCell) ++Cell.X;
        else if (Cell.Y + 1 < N) Cell = TPoint(0, Cell.Y + 1);
        break;
    case VK_HOME:
        Cell.X = 0;
        if (Ctrl) Cell.Y = 0;
        break;
    case VK_END:
        if (Ctrl) {
            // N was read before this insert, so the target is the row that was last until now,
            // with the added one below it.
            InsertRowAt(N);
            Integer LastRow = N - 1;
            LoadRow(LastRow);
            Cell = TPoint(std::max(0, CellCount() - 1), LastRow);
        } else {
            Cell.X = LastCell;
        }
        break;
    case VK_PRIOR: Cell.Y = Ctrl ? 0 : std::max(0, Cell.Y - VisibleRows()); break;
    case VK_NEXT:
        if (Ctrl) {
            InsertRowAt(N);
            Cell.Y = N - 1;
        } else {
            Cell.Y = std::min(N - 1, Cell.Y + VisibleRows());
        }
        break;
    default: break;
    }
    if (Cell.Y >= GetRowCount()) {
        Integer R = Cell.Y;
        if (!LoadRow(R)) Cell.Y = std::max(0, GetRowCount() - 1);
    }
    Row = Cell.Y;
    LoadRow(Row);
    // The target row can have fewer cells than the one just left, so the column is cut to the row
    // now loaded.
    Cell.X = std::clamp(Cell.X, 0, std::max(0, CellCount() - 1));
    if (SetCurrentCell(Cell, Shift)) {
        GoToCurrent();
        if (!Shift && (Key == VK_TAB || Move == VK_RIGHT) && !FEditor) ShowEditor();
    }
    M.WParam = Key;
    INHERITED_MESSAGE(M);
}

// The press is sorted into header button, column selection, fill handle or plain cell, in that
// order. The later moves and the release rely on the flags set here. If the table refuses the open
// cell's text, the selection stays as it is.
void TTab::WMLButtonDown(TMessage& M) {
    if (IsLoading() || !Enabled() || !FTabData || !Scroller()) {
        INHERITED_MESSAGE(M);
        return;
    }
    if (GetRowCount() <= 0 || !CommitEditor()) {
        INHERITED_MESSAGE(M);
        return;
    }
    const TPoint P(M.XPos(), M.YPos());
    const bool Shift = (M.WParam & MK_SHIFT) != 0;
    const bool WasSelecting = FMouseSelecting;
    FFillRow = -1;
    if (!FHeaderClicked) {
        FNeverFocused = false;
        FActive = true;
        FHeaderDrag = false;
        TPoint Cell;
        HitTest(P, Cell);
        if (Cell.Y < 0) {
            const THeaderButton B = HeaderButtonAt(P, Cell.X);
            if (B != THeaderButton::None) {
                // Stays set until the button is released, so moving the mouse after pressing a
                // header button does not begin a selection.
                FHeaderClicked = true;
                DoHeaderButton(B, Cell.X);
            } else {
                FHeaderDrag = true;
                SelectColumns(Cell.X, Shift);
                CloseEditor();
            }
            if (CanFocus()) SetFocus();
        } else if (OnFillHandle(P)) {
            // The source row and columns are noted while the block is still the one to copy from;
            // the drag then changes the block.
            FFillRow = FAnchor.Y;
            FFillCol1 = FSelStart.X;
            FFillCol2 = FSelEnd.X;
            ShowSelection();
            Invalidate();
        } else {
            if (CanFocus()) SetFocus();
            if (SetCurrentCell(Cell, Shift)) GoToCurrent();
            FMouseSelecting = true;
        }
    }
    // Whole columns are being selected in a header drag, so scrolling up or down would add
    // nothing. FMouseSelecting holds only during the base handler and then returns to its former
    // value.
    TabScroller()->NoVerticalAutoScroll = FHeaderDrag;
    INHERITED_MESSAGE(M);
    FMouseSelecting = WasSelecting;
}

void TTab::WMMouseMove(TMessage& M) {
    INHERITED_MESSAGE(M);
    if (!FTabData || !Enabled()) return;
    const TPoint P(M.XPos(), M.YPos());
    TPoint Cell;
    if (!HitTest(P, Cell)) return;
    if (!(M.WParam & MK_LBUTTON)) {
        String Hint;
        FTabData->GetHint(Cell.Y, Cell.X, Hint, this->Hint());
        if (Cell.Y < 0) {
            THeaderButton B = FShowFormatBtn ? HeaderButtonAt(P, Cell.X) : THeaderButton::None;
            // Indexed by the value of THeaderButton, with None at 0. A change in the order of that
            // enumeration has to be repeated here, or the buttons show each other's hints.
            static const Integer Hints[] = {0, 10141, 10140, 10143, 10142};
            if (B != THeaderButton::None) Hint = LoadMessageText(Hints[int(B)], {});
            SetHotButton(Cell.X, B);
            SetCursor(crDefault);
        } else {
            SetHotButton(-1, THeaderButton::None);
            SetCursor(FFillRow >= 0 ? TCursor(2) : TCursor(1));
        }
        if (Hint != this->Hint()) SetHint(Hint);
        return;
    }
    if (GetRowCount() <= 0 || FNeverFocused || FHeaderClicked || Cell == FCurrent) return;
    if (!CommitEditor()) return;
    if (FHeaderDrag) {
        SelectColumns(Cell.X, true);
        return;
    }
    Cell.Y = std::max(0, Cell.Y);
    TScroller* S = Scroller();
    const Integer Below = S->YPos + VisibleRows();
    if (Cell.Y >= Below) {
        // However far down the mouse is, the block grows to the row just below the page. With YPos
        // 10 and 5 visible rows, a mouse on row 20 gives row 15, and the view scrolls by one to
        // 11, so the drag does not run away. The copy keeps the column limit of that row out of
        // the selection.
        Cell.Y = Below;
        TPoint Shown = Cell;
        ScrollCellInView(Shown);
        if (SetCurrentCell(Cell, true)) ShowSelection();
        return;
    }
    if (SetCurrentCell(Cell, true)) GoToCurrent();
}

void TTab::WMLButtonUp(TMessage& M) {
    FHeaderDrag = false;
    FHeaderClicked = false;
    if (FFillRow >= 0) {
        if (GetCaptureControl() == this) SetCaptureControl(nullptr);
        // The filling comes before the reset of FFillRow, which holds the source row and marks the
        // drag.
        FillRows();
        FFillRow = -1;
        Invalidate();
    }
    INHERITED_MESSAGE(M);
}

void TTab::WMMButtonDown(TMessage& M) {
    if (FNeverFocused) {
        FNeverFocused = false;
        if (CanFocus()) SetFocus();
        return;
    }
    INHERITED_MESSAGE(M);
}

// The editor was sized for the old font and has to go first. The line height is used only after
// the base class has handled the change. Lines under 19 pixels get buttons of 9; a line of 24
// gives 10.8, rounded to 11.
void TTab::CMFontChanged(TMessage& M) {
    CloseEditor();
    INHERITED_MESSAGE(M);
    FButtonSize = LineHeight < 19 ? 9 : Integer(std::nearbyint(LineHeight * 0.45));
    if (Scroller()) Scroller()->SetUnits(CharWidth, LineHeight);
    if (ViewFocused()) GoToCurrent();
}

void TTab::CMEnabledChanged(TMessage& M) {
    if (!Enabled()) CloseEditor();
    INHERITED_MESSAGE(M);
    Invalidate();
}

void TTab::CMMouseLeave(TMessage& M) {
    SetHotButton(-1, THeaderButton::None);
    INHERITED_MESSAGE(M);
}

void TTab::TMAutoScroll(TMessage& M) {
    // The casts bring back negative steps that were sent as unsigned message values.
    const Integer DX = Integer(M.WParam), DY = Integer(M.LParam);
    TScroller* S = Scroller();
    if (!S || !FTabData) return;
    TPoint Cell = FCurrent;
    // The moving corner jumps to the edge row that has just come into view: the first one when
    // scrolling up, the last whole one when scrolling down, but not past the end of the table.
    if (DY < 0) Cell.Y = S->YPos;
    else if (DY > 0) Cell.Y = std::min(GetRowCount() - 1, S->YPos + VisibleRows() - 1);
    if (DX != 0) {
        Integer Row = FSelStart.Y;
        LoadRow(Row);
        Cell.X = DX < 0 ? CellAt(S->XPos) : CellAt(S->XPos + S->XPage - 1);
    }
    if (FHeaderDrag) {
        if (DX != 0) SelectColumns(Cell.X, true);
        return;
    }
    if (SetCurrentCell(Cell, true)) ShowSelection();
}
