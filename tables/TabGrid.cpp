/*
 * Draws the lines of a table as a grid of measured columns with one current cell. Rebuild takes
 * the header lines, the row count and the column widths from the table and keeps them, while the
 * data cells are read through RowCells each time they are needed. Movement keys, clicks and drags
 * end in SetCurrent, which clamps the target, repaints the old and new cell and scrolls. Painting,
 * hit testing and scrolling share the kept widths and the scroller's position, XPos in pixels and
 * YPos in rows, so Rebuild must run after a change of table, font or window handle.
 */
#include "tables/TabGrid.h"

#include "objects/tools/DrawHelpers.h"
#include "objects/tools/Messages.h"
#include "platform/core/Reflection.h"
#include "platform/forms/Forms.h"

#include <algorithm>
#include <cmath>

namespace {

// The cells of a line: after each separator a cell code goes ("%%" included, as everywhere else).
QStringList SplitCells(const String& Line, QChar Sep) {
    // An empty line gives no cells at all, but a line that ends in a separator gives a last empty
    // cell: P then equals the length, nothing more is found and an empty piece is appended.
    QStringList Cells;
    if (Line.isEmpty()) return Cells;
    for (Integer P = 0;;) {
        const Integer Next = Integer(Line.indexOf(Sep, P));
        const Integer End = Next < 0 ? Integer(Line.length()) : Next;
        // The code is cut at the cell's end, so that it cannot swallow the separator or make the
        // length passed to mid negative.
        const Integer Code = std::min(CellCodeLength(Line, P), End - P);
        Cells.append(Line.mid(P + Code, End - P - Code));
        if (Next < 0) break;
        P = Next + 1;
    }
    return Cells;
}

// Measures in the font now selected into Dc; the caller must select the grid's font first.
TSize TextSize(HDC Dc, const String& Text) {
    TSize S{};
    GetTextExtentPoint32(Dc, Text, &S);
    return S;
}

}  // namespace

BEGIN_CLASS(TTabGrid, TWindow)
    PROPERTY("TabData", &TTabGrid::TabData, &TTabGrid::SetTabData)
END_CLASS

BEGIN_MESSAGE_MAP(TTabGrid, TWindow)
    MESSAGE_HANDLER(WM_SIZE, WMSize)
    MESSAGE_HANDLER(WM_KEYDOWN, WMKeyDown)
    MESSAGE_HANDLER(WM_LBUTTONDOWN, WMLButtonDown)
    MESSAGE_HANDLER(WM_MOUSEMOVE, WMMouseMove)
    MESSAGE_HANDLER(WM_MOUSEWHEEL, WMMouseWheel)
    MESSAGE_HANDLER(WM_SETFOCUS, WMFocus)
    MESSAGE_HANDLER(WM_KILLFOCUS, WMFocus)
    MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
END_MESSAGE_MAP

TTabGrid::TTabGrid(TComponent* AOwner) : TWindow(AOwner) {
    FWidth = 200;
    FHeight = 150;
    SetColor(clWindow);
    // Pixels across, rows down; the fixed rows do not scroll, so every scroll repaints.
    auto* S = new TScroller(this, ScrollBarStyle(), 1, FRowHeight, 0, 0);
    // Paint and CellRect subtract the scroll position themselves; an origin shifted by the
    // scroller as well would count it twice.
    S->AutoOrg = false;
    S->RepaintAll = true;
    SetScroller(S);
}

// The table must drop its link to this view before the grid is gone.
TTabGrid::~TTabGrid() {
    if (FTabData) FTabData->DetachView(this);
}

void TTabGrid::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // Passes the typed FTabData rather than AComponent, which needs no cast here.
    if (Operation == opRemove && AComponent == FTabData) TabDataDropped(FTabData);
}

// Forgets the table without detaching from it, since the table is the one going away. A second
// call for the same table finds FTabData already null and does nothing.
void TTabGrid::TabDataDropped(TCustomTabData* Data) {
    if (Data != FTabData) return;
    FTabData = nullptr;
    // A grid that is itself being destroyed must not measure and repaint again.
    if (IsDestroying()) return;
    Rebuild();
}

void TTabGrid::SetTabData(TCustomTabData* Value) {
    if (Value == FTabData) return;
    if (FTabData) {
        TCustomTabData* Old = FTabData;
        // Cleared before detaching, so that a TabDataDropped call arriving meanwhile no longer
        // matches and cannot rebuild halfway through the switch.
        FTabData = nullptr;
        Old->DetachView(this);
    }
    FTabData = Value;
    if (FTabData) FTabData->AttachView(this);
    Rebuild();
}

bool TTabGrid::ViewFocused() const { return HandleAllocated() && GetFocus() == FHandle; }

TRect TTabGrid::ViewScreenRect() const {
    TRect R;
    if (HandleAllocated()) GetWindowRect(FHandle, &R);
    return R;
}

void TTabGrid::CreateWnd() {
    TWindow::CreateWnd();
    // The ranges depend on the client area, so the grid is built again once the window exists.
    Rebuild();
}

QStringList TTabGrid::RowCells(Integer ARow) const {
    if (ARow < 0) return {};
    if (ARow < FFixedRows) return FHeader[std::size_t(ARow)];
    // The count is asked anew because the table may have shrunk since Rebuild; a row that is gone
    // then has no cells and paints blank.
    if (!FTabData || ARow - FFixedRows >= FTabData->GetCount()) return {};
    String Line;
    FTabData->GetLine(ARow - FFixedRows, Line);
    return SplitCells(Line, FTabData->Separator());
}

// Recomputes everything derived from the table and the font. It measures every data row, so its
// cost grows with the table. The current cell keeps its grid position where that still exists.
void TTabGrid::Rebuild() {
    FHeader.clear();
    FColWidths.clear();
    FFixedRows = 0;
    FDataRows = 0;
    // Without a window the screen's device context serves for measuring.
    HWND W = HandleAllocated() ? FHandle : nullptr;
    HDC Dc = GetDC(W);
    HGDIOBJ OldFont = SelectObject(Dc, reinterpret_cast<HGDIOBJ>(Font()->Handle()));
    // Text height plus 30 percent: a "W" 16 pixels high gives 20.8, rounded to 21. At least 1,
    // because the height is used as a divisor.
    FRowHeight = std::max(1, Integer(std::lround(TextSize(Dc, QStringLiteral("W")).cy * 1.3)));
    if (FTabData) {
        const QChar Sep = FTabData->Separator();
        // The header lines with the table's column mask, as its rows come: the columns stay together.
        const Integer Lines = FTabData->GetHeaderCount();
        for (Integer I = 0; I < Lines; ++I) {
            String H;
            FTabData->GetHeaderLine(I, H);
            FHeader.push_back(SplitCells(H, Sep));
        }
        // Must be set before the data rows are measured: RowCells uses it to tell header rows from
        // data rows.
        FFixedRows = Lines;
        FDataRows = std::max(0, FTabData->GetCount());
        // The first header line alone fixes the number of columns; without header lines there are
        // none, and further cells in longer rows are not shown.
        const Integer Cols = FHeader.empty() ? 0 : Integer(FHeader.front().size());
        const Integer MinWidth = TextSize(Dc, QStringLiteral("i")).cx, Margin = TextSize(Dc, QStringLiteral("W")).cx;
        std::vector<Integer> Widest(std::size_t(Cols), MinWidth);
        auto Measure = [&](const QStringList& Cells) {
            for (Integer C = 0; C < Cols && C < Cells.size(); ++C)
                Widest[std::size_t(C)] = std::max(Widest[std::size_t(C)], Integer(TextSize(Dc, Cells[C]).cx));
        };
        for (const QStringList& H : FHeader) Measure(H);
        for (Integer R = 0; R < FDataRows; ++R) Measure(RowCells(FFixedRows + R));
        // The margin is one "W" on top of the widest text: 40 pixels of text and an 11 pixel "W"
        // make a column of 51.
        for (Integer C = 0; C < Cols; ++C) FColWidths.push_back(Widest[std::size_t(C)] + Margin);
    }
    // The old font goes back before the context is released, so the grid's font is not left
    // selected in it.
    SelectObject(Dc, OldFont);
    ReleaseDC(W, Dc);
    FCol = std::clamp(FCol, 0, std::max(0, ColCount() - 1));
    // With 2 header rows and 5 data rows the current row stays within 2 to 6. Without data it is
    // 0, which Paint does not highlight because it tests for fixed rows.
    FRow = FDataRows > 0 ? std::clamp(FRow, FFixedRows, FFixedRows + FDataRows - 1) : 0;
    if (Scroller()) Scroller()->SetUnits(1, FRowHeight);
    SetRanges();
    Invalidate();
}

Integer TTabGrid::ColWidth(Integer Col) const {
    return Col >= 0 && Col < ColCount() ? FColWidths[std::size_t(Col)] : 0;
}

// Sums the widths before Col, unscrolled; ColLeft(ColCount()) is therefore the width of the whole
// grid.
Integer TTabGrid::ColLeft(Integer Col) const {
    Integer X = 0;
    for (Integer C = 0; C < Col && C < ColCount(); ++C) X += FColWidths[std::size_t(C)];
    return X;
}

Integer TTabGrid::VisibleDataRows() const {
    const TRect R = const_cast<TTabGrid*>(this)->ClientRect();
    // A client height of 105 with rows of 20 and one header row gives 5 - 1 = 4. The result is at
    // least 1 even when the header fills the window, so paging still moves.
    return std::max(1, (R.Bottom - R.Top) / std::max(1, FRowHeight) - FFixedRows);
}

void TTabGrid::SetRanges() {
    TScroller* S = Scroller();
    if (!S) return;
    const TRect R = ClientRect();
    // The range is what does not fit: columns 500 pixels wide in a client width of 300 scroll by
    // up to 200, and 50 rows with 10 in view by up to 40.
    S->SetRange(std::max(0, ColLeft(ColCount()) - (R.Right - R.Left)), std::max(0, FDataRows - VisibleDataRows()));
    S->XLine = 16;
    // A page sideways leaves 16 pixels, one line step, of the previous view visible.
    S->XPage = std::max(1, R.Right - R.Left - 16);
    S->YPage = VisibleDataRows();
}

String TTabGrid::CellText(Integer ACol, Integer ARow) const {
    const QStringList Cells = RowCells(ARow);
    return ACol >= 0 && ACol < Cells.size() ? Cells[ACol] : String();
}

TRect TTabGrid::CellRect(Integer ACol, Integer ARow) const {
    if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= RowCount()) return TRect();
    const TScroller* S = Scroller();
    const Integer XPos = S ? S->XPos : 0, YPos = S ? S->YPos : 0;
    Integer Top;
    if (ARow < FFixedRows) {
        Top = ARow * FRowHeight;
    } else {
        const Integer Shown = ARow - FFixedRows - YPos;
        // Shown equal to VisibleDataRows is let through: that is the row cut off at the bottom
        // edge, which must be repainted too.
        if (Shown < 0 || Shown > VisibleDataRows()) return TRect();
        Top = (FFixedRows + Shown) * FRowHeight;
    }
    const Integer Left = ColLeft(ACol) - XPos;
    return TRect(Left, Top, Left + ColWidth(ACol), Top + FRowHeight);
}

bool TTabGrid::MouseToCell(TPoint P, Integer& ACol, Integer& ARow) const {
    ACol = ARow = -1;
    if (P.X < 0 || P.Y < 0 || FRowHeight <= 0) return false;
    const TScroller* S = Scroller();
    const Integer Line = P.Y / FRowHeight;
    const Integer Row = Line < FFixedRows ? Line : Line + (S ? S->YPos : 0);
    const Integer X = P.X + (S ? S->XPos : 0);
    Integer Left = 0, Col = -1;
    for (Integer C = 0; C < ColCount(); ++C) {
        if (X < Left + FColWidths[std::size_t(C)]) {
            Col = C;
            break;
        }
        Left += FColWidths[std::size_t(C)];
    }
    if (Col < 0 || Row >= RowCount()) return false;
    ACol = Col;
    ARow = Row;
    return true;
}

void TTabGrid::InvalidateCell(Integer ACol, Integer ARow) {
    if (!HandleAllocated()) return;
    TRect R = CellRect(ACol, ARow);
    // An empty rectangle means that the cell is not in view, or that there is no such cell.
    if (R.Right <= R.Left) return;
    // No background erase is needed, as Paint fills the area itself.
    InvalidateRect(FHandle, &R, FALSE);
}

void TTabGrid::SetCurrent(Integer ACol, Integer ARow) {
    if (FDataRows <= 0 || ColCount() <= 0) return;
    // Callers may pass positions outside the grid; clamping here is what stops the arrow and page
    // keys at the edges and keeps the current cell off the header.
    ACol = std::clamp(ACol, 0, ColCount() - 1);
    ARow = std::clamp(ARow, FFixedRows, RowCount() - 1);
    if (ACol != FCol || ARow != FRow) {
        // The old cell is invalidated before the fields change and the new one after, so the
        // highlight leaves one and appears in the other. Scrolling below runs even if the cell is
        // unchanged, which brings it back after the wheel moved it out of view.
        InvalidateCell(FCol, FRow);
        FCol = ACol;
        FRow = ARow;
        InvalidateCell(FCol, FRow);
    }
    TScroller* S = Scroller();
    if (!S) return;
    // Into view: the row under the fixed rows, the column within the client width.
    const Integer Data = FRow - FFixedRows, Page = VisibleDataRows();
    Integer Y = S->YPos;
    // Scrolls by the least that shows the row: with 4 rows in view from 0, data row 6 gives Y = 3,
    // showing rows 3 to 6.
    if (Data < Y) Y = Data;
    else if (Data >= Y + Page) Y = Data - Page + 1;
    const TRect R = ClientRect();
    const Integer Left = ColLeft(FCol), Right = Left + ColWidth(FCol), Width = R.Right - R.Left;
    Integer X = S->XPos;
    // A column wider than the window is aligned at its left edge, so that its beginning is what
    // shows.
    if (Left < X || Right - Left > Width) X = Left;
    else if (Right > X + Width) X = Right - Width;
    if (X != S->XPos || Y != S->YPos) S->ScrollTo(X, Y);
}

void TTabGrid::Paint(const PAINTSTRUCT& PS) {
    TCanvas* C = Canvas();
    C->Brush()->SetColor(Color());
    C->FillRect(PS.rcPaint);
    if (!FTabData || ColCount() <= 0) return;
    const TScroller* S = Scroller();
    const Integer XPos = S ? S->XPos : 0, YPos = S ? S->YPos : 0;
    const bool Focus = ViewFocused();
    // One row more than fits whole, so that the cut-off row at the bottom is painted as well.
    const Integer Last = std::min(RowCount() - 1, FFixedRows + YPos + VisibleDataRows());
    auto PaintRow = [&](Integer Row, Integer Top) {
        // Rows outside the update rectangle are skipped before their text is fetched from the
        // table.
        if (Top >= PS.rcPaint.Bottom || Top + FRowHeight <= PS.rcPaint.Top) return;
        const QStringList Cells = RowCells(Row);
        Integer Left = -XPos;
        for (Integer Col = 0; Col < ColCount(); ++Col) {
            const Integer W = FColWidths[std::size_t(Col)];
            const TRect R(Left, Top, Left + W, Top + FRowHeight);
            Left += W;
            if (R.Right <= PS.rcPaint.Left || R.Left >= PS.rcPaint.Right) continue;
            const bool Fixed = Row < FFixedRows, Current = Row == FRow && Col == FCol && !Fixed;
            // The cell without its grid lines (right and bottom pixel).
            const TRect Inside(R.Left, R.Top, R.Right - 1, R.Bottom - 1);
            C->Brush()->SetColor(Fixed ? clBtnFace : Current ? clHighlight : Color());
            C->FillRect(Inside);
            C->Font()->SetColor(Current ? clHighlightText : Enabled() ? Font()->Color() : clGrayText);
            // The text is drawn over the fill just made, without a background of its own; the
            // brush is set solid again for the next cell.
            C->Brush()->SetStyle(bsClear);
            const String Text = Col < Cells.size() ? Cells[Col] : String();
            // An empty cell takes its height from "W".
            const Integer TW = C->TextWidth(Text), TH = C->TextHeight(Text.isEmpty() ? QStringLiteral("W") : Text);
            C->TextRect(Inside, Inside.Left + (Inside.Right - Inside.Left - TW) / 2,
                        Inside.Top + (Inside.Bottom - Inside.Top - TH) / 2, Text);
            C->Brush()->SetStyle(bsSolid);
            C->Pen()->SetColor(Fixed ? clBtnShadow : clBtnFace);
            // LineTo leaves out its end point, hence the end at R.Left - 1: the bottom line then
            // covers the pixel at R.Left too.
            C->MoveTo(R.Right - 1, R.Top);
            C->LineTo(R.Right - 1, R.Bottom - 1);
            C->LineTo(R.Left - 1, R.Bottom - 1);
            if (Current && Focus) C->DrawFocusRect(Inside);
        }
    };
    for (Integer Row = 0; Row < FFixedRows; ++Row) PaintRow(Row, Row * FRowHeight);
    // YPos shifts only data rows: the first one shown, FFixedRows + YPos, lands directly under the
    // header.
    for (Integer Row = FFixedRows + YPos; Row <= Last; ++Row) PaintRow(Row, (Row - YPos) * FRowHeight);
}

void TTabGrid::WMSize(TMessage& M) {
    INHERITED_MESSAGE(M);
    SetRanges();
}

bool TTabGrid::CellHelp() {
    // Finds the nearest control, from the grid upwards, that has a help context and sets it to 0
    // while the cell's help runs. The local object's destructor puts it back on every way out.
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
    if (!FTabData || FDataRows <= 0) return false;
    // Two column counts are in use: GetCellEditText and DoHelp get the table's own column, GetHint
    // the column as shown.
    const Integer Row = FRow - FFixedRows, DataCol = FTabData->ViewToDataCol(FCol);
    // The cell as the view reads it: its text trimmed, then the owner's edit text.
    String Cell = CellText(FCol, FRow).trimmed();
    FTabData->GetCellEditText(Row, DataCol, Cell);
    String Hint;
    FTabData->GetHint(Row, FCol, Hint, String());
    bool ShowDefault = true;
    TSetTextMode Mode = stmReplace;
    FTabData->DoHelp(nullptr, Row, DataCol, Cell, Hint, Mode, ShowDefault);
    // ShowDefault still true means the table showed no help of its own. It is cleared once the
    // hint is shown, so at the end it also tells whether help was given.
    if (ShowDefault) {
        FTabData->GetHint(Row, FCol, Hint, String());
        if (!Hint.trimmed().isEmpty()) {
            const qsizetype Sep = Hint.indexOf(TabSeparator);
            // A hint without a separator is shown whole.
            ShowHelpText(Sep >= 0 ? Hint.mid(Sep + 1) : Hint);
            ShowDefault = false;
        }
    }
    Update();
    if (!ShowDefault) SuppressNextHelpMessage();
    return !ShowDefault;
}

void TTabGrid::WMKeyDown(TMessage& M) {
    const Word Key = Word(M.WParam);
    // Handled before the test for an empty grid, so F1 reaches the inherited handler when there is
    // no cell to give help for.
    if (Key == VK_F1) {
        if (CellHelp()) return;
        INHERITED_MESSAGE(M);
        return;
    }
    if (FDataRows <= 0 || ColCount() <= 0) {
        INHERITED_MESSAGE(M);
        return;
    }
    const bool Ctrl = GetKeyState(VK_CONTROL) < 0;
    Integer Col = FCol, Row = FRow;
    const Integer Page = VisibleDataRows();
    switch (Key) {
        case VK_LEFT: --Col; break;
        case VK_RIGHT: ++Col; break;
        case VK_UP: --Row; break;
        case VK_DOWN: ++Row; break;
        case VK_PRIOR: Row -= Page; break;
        case VK_NEXT: Row += Page; break;
        case VK_HOME:
            Col = 0;
            if (Ctrl) Row = FFixedRows;
            break;
        case VK_END:
            Col = ColCount() - 1;
            if (Ctrl) Row = RowCount() - 1;
            break;
        // Other keys leave the current cell alone and do not reach SetCurrent.
        default: INHERITED_MESSAGE(M); return;
    }
    SetCurrent(Col, Row);
    M.Result = 0;
}

void TTabGrid::WMLButtonDown(TMessage& M) {
    if (CanFocus() && !ViewFocused()) SetFocus();
    Integer Col, Row;
    // A click on a header row takes the focus but does not move the current cell.
    if (MouseToCell(TPoint(M.XPos(), M.YPos()), Col, Row) && Row >= FFixedRows) SetCurrent(Col, Row);
    INHERITED_MESSAGE(M);
}

void TTabGrid::WMMouseMove(TMessage& M) {
    INHERITED_MESSAGE(M);
    if (!FTabData || !Enabled()) return;
    Integer Col, Row;
    if (!MouseToCell(TPoint(M.XPos(), M.YPos()), Col, Row)) return;
    if (M.WParam & MK_LBUTTON) {
        // Dragging with the button held moves the current cell along.
        if (Row >= FFixedRows) SetCurrent(Col, Row);
        // The hint is left as it is during a drag.
        return;
    }
    String Hint;
    // Over the header the row passed is negative: the first of 2 header rows is -2.
    FTabData->GetHint(Row - FFixedRows, Col, Hint, this->Hint());
    if (Hint != this->Hint()) SetHint(Hint);
}

void TTabGrid::WMMouseWheel(TMessage& M) {
    // One row per message in the direction of the wheel, whatever the size of the delta; the
    // current cell does not move.
    if (TScroller* S = Scroller()) S->ScrollBy(0, GET_WHEEL_DELTA_WPARAM(M.WParam) > 0 ? -1 : 1);
    M.Result = 1;
}

// Serves both gaining and losing the focus, since the focus rectangle of the current cell must
// appear or vanish.
void TTabGrid::WMFocus(TMessage& M) {
    INHERITED_MESSAGE(M);
    InvalidateCell(FCol, FRow);
}

void TTabGrid::CMFontChanged(TMessage& M) {
    INHERITED_MESSAGE(M);
    // Row height and column widths are measured in the font, so both are stale after a change.
    Rebuild();
}
