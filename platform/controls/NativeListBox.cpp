// The LISTBOX window class: single, multiple and extended selection, owner-drawn items of fixed or
// variable height, sorting, columns, scrolling, and the LB_* messages and LBN_* notifications. The same
// procedure serves the list of a combo box, whose notifications and owner drawing go to the combo box.
#include "platform/controls/NativeListBox.h"

#include "platform/core/Collation.h"

#include <algorithm>

namespace {
using namespace Native;

// In an owner-drawn list without LBS_HASSTRINGS the value given to LB_ADDSTRING lands in Data and
// Text stays empty. Selected counts only under the multiple and extended styles; a
// single-selection list records its choice in CurSel.
struct TItem {
    QString Text;
    uintptr_t Data = 0;
    bool Selected = false;
    // Set by MeasureItem or LB_SETITEMHEIGHT. It may be 0, which ItemHeightOf raises to 1.
    int Height = 0;  // variable-height items
};

// The state of one list window. CurSel, Caret and Anchor are indices into Items with -1 for none,
// so whatever adds or removes rows has to shift them too. Code that has sent a message to another
// window tests Dead before it goes on working with the rows.
struct TListData : TBaseData {
    std::vector<TItem> Items;
    int CurSel = -1;  // single selection
    int Caret = -1;   // the item with the focus rectangle
    int Anchor = -1;  // extended selection
    // The first row shown. With LBS_MULTICOLUMN, SetTop rounds it down to the first row of a
    // column.
    int Top = 0;
    int ItemHeight = 13;
    int ColumnWidth = 0;
    // Both in pixels: the width set by LB_SETHORIZONTALEXTENT and how far the rows are shifted to
    // the left.
    int HorzExtent = 0, XOffset = 0;
    bool Focused = false;
    bool Tracking = false;  // mouse selection in progress
    int TrackStart = -1;
    // Gathers whether any step of a drag changed the selection, so that one LBN_SELCHANGE goes out
    // at the end and not one for each row crossed.
    bool TrackChanged = false;
    HWND Combo = nullptr;   // the combo box this list belongs to
    bool Popup = false;
    // ComboTracking holds between LBCB_STARTTRACK and LBCB_ENDTRACK. The other two let a button
    // release choose an item only after a press or a move in the list; otherwise the release of
    // the click that opened the list could choose one.
    bool ComboTracking = false, ComboPressed = false, ComboMoved = false;
    DWORD ExtraStyle = 0;   // LBS_* of a combo list
    QString Search;
    DWORD SearchTime = 0;
    // Set while LBCB_ENDTRACK gives up the capture, so that WM_CAPTURECHANGED does not take this
    // for a cancel.
    bool ComboClosing = false;
};

TStateTable<TListData>& Table() {
    static TStateTable<TListData> T;
    return T;
}

// Test LBS_* bits through this function: CreateComboList hands a combo list's bits over as a
// creation parameter and leaves them out of the window style.
DWORD ListStyle(const TListData* D) { return Style(D->Wnd) | D->ExtraStyle; }
bool OwnerDraw(const TListData* D) { return (ListStyle(D) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
bool Variable(const TListData* D) { return (ListStyle(D) & LBS_OWNERDRAWVARIABLE) != 0; }
// False only for owner-drawn lists without LBS_HASSTRINGS. Those sort through WM_COMPAREITEM, find
// rows by their data value and ask the parent about typed characters.
bool HasStrings(const TListData* D) { return !OwnerDraw(D) || (ListStyle(D) & LBS_HASSTRINGS); }
bool MultiSel(const TListData* D) { return (ListStyle(D) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool Extended(const TListData* D) { return (ListStyle(D) & LBS_EXTENDEDSEL) != 0; }
bool MultiColumn(const TListData* D) { return (ListStyle(D) & LBS_MULTICOLUMN) != 0; }
// Signed, so that comparisons with an index of -1 and expressions such as Count(D) - 1 work for an
// empty list.
int Count(const TListData* D) { return int(D->Items.size()); }

// The window that owner-draws and hears notifications, and the control it knows the items by.
HWND OwnerOf(const TListData* D) { return D->Combo ? GetParent(D->Combo) : GetParent(D->Wnd); }
HWND ItemWindow(const TListData* D) { return D->Combo ? D->Combo : D->Wnd; }
UINT CtlType(const TListData* D) { return D->Combo ? ODT_COMBOBOX : ODT_LISTBOX; }

// A combo box hears every code, whatever the styles. Otherwise focus changes are always reported
// and the rest only with LBS_NOTIFY. The receiver may destroy the list, so test Dead before doing
// more with it.
void Notify(TListData* D, UINT Code) {
    if (D->Combo) {
        SendMessage(D->Combo, WM_COMMAND, MAKEWPARAM(0, int(Code)), reinterpret_cast<LPARAM>(D->Wnd));
        return;
    }
    const bool Always = Code == LBN_SETFOCUS || Code == LBN_KILLFOCUS;
    if (Always || (ListStyle(D) & LBS_NOTIFY)) NotifyParent(D->Wnd, Code);
}

// An index outside the items gets the common height, which LB_GETITEMRECT relies on for item 0 of
// an empty list. The minimum of 1 keeps the walks over rows moving forward.
int ItemHeightOf(const TListData* D, int I) {
    if (Variable(D) && I >= 0 && I < Count(D)) return std::max(1, D->Items[size_t(I)].Height);
    return std::max(1, D->ItemHeight);
}

// The line height of the font is the default and is offered to the owner in itemHeight, so an
// owner that leaves the field alone keeps it. Variable-height lists ask here as well; the answer
// is then the starting value that MeasureItem offers for each row.
void MeasureFixed(TListData* D) {
    TMeasureDC M(FontOf(D));
    D->ItemHeight = M.LineHeight();
    if (!OwnerDraw(D)) return;
    MEASUREITEMSTRUCT MI;
    MI.CtlType = CtlType(D);
    MI.CtlID = UINT(GetWindowLongPtr(ItemWindow(D), GWLP_ID));
    MI.itemID = 0;
    MI.itemHeight = UINT(D->ItemHeight);
    MI.hwndItem = ItemWindow(D);
    if (HWND O = OwnerOf(D)) SendMessage(O, WM_MEASUREITEM, MI.CtlID, reinterpret_cast<LPARAM>(&MI));
    // A height of zero is ignored and the font's line height stays.
    if (!D->Dead && MI.itemHeight > 0) D->ItemHeight = int(MI.itemHeight);
}

// The row must already be in Items, as its Data is sent along. Insert therefore calls this after
// the insertion.
void MeasureItem(TListData* D, int I) {
    if (!Variable(D)) return;
    MEASUREITEMSTRUCT MI;
    MI.CtlType = CtlType(D);
    MI.CtlID = UINT(GetWindowLongPtr(ItemWindow(D), GWLP_ID));
    MI.itemID = UINT(I);
    MI.itemHeight = UINT(D->ItemHeight);
    MI.itemData = D->Items[size_t(I)].Data;
    MI.hwndItem = ItemWindow(D);
    if (HWND O = OwnerOf(D)) SendMessage(O, WM_MEASUREITEM, MI.CtlID, reinterpret_cast<LPARAM>(&MI));
    // The owner's handler may have removed rows, so the index is checked again before the write.
    if (!D->Dead && I < Count(D)) D->Items[size_t(I)].Height = int(MI.itemHeight);
}

TRect Client(const TListData* D) {
    TRect R;
    GetClientRect(D->Wnd, &R);
    return R;
}

// Whole rows only: a client height of 100 with rows of 13 gives 7. The result is at least 1, so
// callers may divide by it.
int RowsPerColumn(const TListData* D) { return std::max(1, Client(D).Height() / std::max(1, D->ItemHeight)); }

// Items that fit (whole) from Top on.
int VisibleCount(const TListData* D) {
    const int H = Client(D).Height();
    if (MultiColumn(D)) {
        const int Cols = std::max(1, Client(D).Width() / std::max(1, D->ColumnWidth ? D->ColumnWidth : 1));
        return std::max(1, Cols * RowsPerColumn(D));
    }
    if (!Variable(D)) return std::max(1, H / std::max(1, D->ItemHeight));
    // Adds up heights from Top until the next row no longer fits: rows of 20 in a height of 50
    // give 2. A first row taller than the window still counts as 1, so that paging moves.
    int Sum = 0, N = 0;
    for (int I = D->Top; I < Count(D); ++I) {
        Sum += ItemHeightOf(D, I);
        if (Sum > H) break;
        ++N;
    }
    return std::max(1, N);
}

// Works for rows scrolled out of view, whose rectangles lie outside the client area. With columns
// it also takes indices past the last item, which Paint uses to fill the empty cells.
TRect ItemRect(const TListData* D, int I) {
    const TRect C = Client(D);
    if (MultiColumn(D)) {
        const int Rows = RowsPerColumn(D);
        // Columns are counted from the one that holds Top. With 7 rows, Top 14 and I 23 this is 3
        // - 2 = 1, and the row within the column is 23 % 7 = 2.
        const int Col = (I / Rows) - (D->Top / Rows);
        const int W = D->ColumnWidth ? D->ColumnWidth : C.Width();
        return Bounds(Col * W, (I % Rows) * D->ItemHeight, W, D->ItemHeight);
    }
    const int Width = std::max(C.Width(), D->HorzExtent);
    int Y = 0;
    // Rows above Top get a negative Y: with Top 5 and a height of 13, row 3 lies at -26. The
    // variable case reaches the same by adding or subtracting the heights between the two rows.
    if (!Variable(D)) Y = (I - D->Top) * D->ItemHeight;
    else if (I >= D->Top)
        for (int K = D->Top; K < I; ++K) Y += ItemHeightOf(D, K);
    else
        for (int K = I; K < D->Top; ++K) Y -= ItemHeightOf(D, K);
    return Bounds(-D->XOffset, Y, Width, ItemHeightOf(D, I));
}

// The item at a client point; Outside tells whether the point is beyond the items.
int ItemAt(const TListData* D, TPoint P, bool* Outside = nullptr) {
    // Set first, so that an empty list also reports the point as outside. A list with items
    // returns a nearby item even then, and callers that need a real hit must look at Outside.
    if (Outside) *Outside = true;
    if (Count(D) == 0) return -1;
    const TRect C = Client(D);
    int Best = -1;
    if (MultiColumn(D)) {
        const int Rows = RowsPerColumn(D);
        const int W = D->ColumnWidth ? D->ColumnWidth : C.Width();
        const int Col = std::max(0, P.X) / std::max(1, W);
        const int Row = std::clamp(P.Y / std::max(1, D->ItemHeight), 0, Rows - 1);
        // With 7 rows of height 13, columns 100 wide and Top 14, the point (130, 30) gives Col 1
        // and Row 2, thus (2 + 1) * 7 + 2 = 23. The minimum turns a hit on an empty cell into the
        // last item.
        Best = std::min(Count(D) - 1, (D->Top / Rows + Col) * Rows + Row);
    } else {
        int Y = 0;
        // A point below the last row keeps this default. A point above the client area gives the
        // row before Top, which lets a drag scroll upwards.
        Best = Count(D) - 1;
        if (P.Y < 0) Best = std::max(0, D->Top - 1);
        else
            for (int I = D->Top; I < Count(D); ++I) {
                Y += ItemHeightOf(D, I);
                if (P.Y < Y) {
                    Best = I;
                    break;
                }
            }
    }
    // Both tests are needed: a row cut off by the lower edge reaches beyond the client area, and
    // the chosen item may be just the nearest one.
    if (Outside) *Outside = !PtInRect(C, P) || !PtInRect(ItemRect(D, Best), P);
    return Best;
}

// Must run after changes to the item count, Top, XOffset, the item height or the window size,
// since the scroll bars hold their own copy of these numbers. With columns the unit is a column,
// otherwise a row, and for the horizontal bar a pixel.
void UpdateScroll(TListData* D) {
    // The scroll bar styles noted at WM_NCCREATE tell which bars this list uses.
    const DWORD S = D->Bars;
    if (MultiColumn(D)) {
        if (!(S & WS_HSCROLL)) return;
        const int Rows = RowsPerColumn(D);
        SCROLLINFO SI;
        SI.fMask = SIF_ALL | ((ListStyle(D) & LBS_DISABLENOSCROLL) ? UINT(SIF_DISABLENOSCROLL) : 0u);
        SI.nMax = std::max(0, (Count(D) - 1) / Rows);
        const int W = D->ColumnWidth ? D->ColumnWidth : Client(D).Width();
        SI.nPage = UINT(std::max(1, Client(D).Width() / std::max(1, W)));
        SI.nPos = D->Top / Rows;
        SetScrollInfo(D->Wnd, SB_HORZ, &SI, TRUE);
        return;
    }
    if (S & WS_VSCROLL) {
        SCROLLINFO SI;
        SI.fMask = SIF_ALL | ((ListStyle(D) & LBS_DISABLENOSCROLL) ? UINT(SIF_DISABLENOSCROLL) : 0u);
        SI.nMin = 0;
        // The range includes its end. For 100 items with 10 visible it is 0 to 99 with a page of
        // 10, so the thumb stops at 90, the same value as MaxTop.
        SI.nMax = std::max(0, Count(D) - 1);
        SI.nPage = UINT(VisibleCount(D));
        SI.nPos = D->Top;
        SetScrollInfo(D->Wnd, SB_VERT, &SI, TRUE);
    }
    if (S & WS_HSCROLL) {
        // Shown only while the items are wider than the list.
        SCROLLINFO SI;
        SI.fMask = SIF_ALL;
        // For an extent of 300 and a client width of 200 the last thumb position is 100, which
        // matches the clamp in Scroll.
        SI.nMax = std::max(0, D->HorzExtent - 1);
        SI.nPage = UINT(std::max(1, Client(D).Width()));
        SI.nPos = D->XOffset;
        SetScrollInfo(D->Wnd, SB_HORZ, &SI, TRUE);
    }
}

// The largest Top that still leaves the window filled to the end of the list. It is 0 when
// everything fits.
int MaxTop(const TListData* D) {
    if (Count(D) == 0) return 0;
    if (MultiColumn(D)) {
        const int Rows = RowsPerColumn(D);
        const int W = D->ColumnWidth ? D->ColumnWidth : Client(D).Width();
        const int Cols = std::max(1, Client(D).Width() / std::max(1, W));
        // With 30 items, 7 rows and 2 whole columns the last column is 29 / 7 = 4, so the result
        // is (4 - 2 + 1) * 7 = 21 and columns 3 and 4 show.
        return std::max(0, ((Count(D) - 1) / Rows - Cols + 1) * Rows);
    }
    if (!Variable(D)) return std::max(0, Count(D) - std::max(1, Client(D).Height() / std::max(1, D->ItemHeight)));
    // Walks back from the last row until the heights no longer fit. Five rows of 20 in a height of
    // 50 stop at row 2, which gives 3.
    int Sum = 0, I = Count(D) - 1;
    for (; I >= 0; --I) {
        Sum += ItemHeightOf(D, I);
        if (Sum > Client(D).Height()) break;
    }
    // If the last row alone is taller than the window, I + 1 equals the item count; the minimum
    // keeps that row reachable.
    return std::min(Count(D) - 1, std::max(0, I + 1));
}

// Callers may pass any number, such as the item count for the end of the list, because the clamp
// brings it into range.
void SetTop(TListData* D, int Top) {
    Top = std::clamp(Top, 0, MaxTop(D));
    // Top has to begin a column, as ItemRect and ItemAt derive the first visible column from Top /
    // Rows.
    if (MultiColumn(D)) Top -= Top % RowsPerColumn(D);
    if (Top == D->Top) return;
    D->Top = Top;
    UpdateScroll(D);
    InvalidateRect(D->Wnd, nullptr, TRUE);
}

void EnsureVisible(TListData* D, int I) {
    if (I < 0 || I >= Count(D)) return;
    if (I < D->Top) {
        SetTop(D, I);
        return;
    }
    if (MultiColumn(D)) {
        const int Rows = RowsPerColumn(D);
        const int W = D->ColumnWidth ? D->ColumnWidth : Client(D).Width();
        const int Cols = std::max(1, Client(D).Width() / std::max(1, W));
        // Makes the item's column the last whole one. With 7 rows, 2 columns and Top 0, item 16 is
        // in column 2, so Top becomes (2 - 2 + 1) * 7 = 7.
        if (I >= D->Top + Cols * Rows) SetTop(D, (I / Rows - Cols + 1) * Rows);
        return;
    }
    // Scroll down until the whole item shows.
    while (D->Top < I && ItemRect(D, I).Bottom > Client(D).Height()) SetTop(D, D->Top + 1);
}

// Indices out of range are ignored, so callers can pass an old selection or caret of -1.
void InvalidateItem(TListData* D, int I) {
    if (I < 0 || I >= Count(D)) return;
    TRect R = ItemRect(D, I);
    InvalidateRect(D->Wnd, &R, TRUE);
}

// Single selection: selects I (or none); true when it changed.
bool SetCurSel(TListData* D, int I) {
    if (I < -1 || I >= Count(D)) I = -1;
    // Choosing the selected item again still goes on if the caret is elsewhere, so that the caret
    // returns to it. The result is false in that case, as the selection itself stays the same.
    if (I == D->CurSel && (I < 0 || I == D->Caret)) return false;
    const int Old = D->CurSel;
    D->CurSel = I;
    InvalidateItem(D, Old);
    // The caret's old row must be redrawn before Caret moves, or its focus rectangle would stay on
    // the screen. Clearing the selection leaves the caret where it is.
    InvalidateItem(D, D->Caret);
    if (I >= 0) D->Caret = I;
    InvalidateItem(D, I);
    EnsureVisible(D, I);
    return Old != I;
}

// Does not check I; the callers pass an index that exists.
void SetCaret(TListData* D, int I) {
    if (I == D->Caret) return;
    InvalidateItem(D, D->Caret);
    D->Caret = I;
    InvalidateItem(D, I);
    EnsureVisible(D, I);
}

// True only if the state really flipped. UserSelect passes this on, and it decides whether
// LBN_SELCHANGE is sent.
bool SelectItem(TListData* D, int I, bool Value) {
    if (I < 0 || I >= Count(D) || D->Items[size_t(I)].Selected == Value) return false;
    D->Items[size_t(I)].Selected = Value;
    InvalidateItem(D, I);
    return true;
}

// Extended selection of the range from the anchor to I; Keep keeps what is selected outside it.
bool SelectRange(TListData* D, int From, int To, bool Keep) {
    bool Changed = false;
    const int A = std::min(From, To), B = std::max(From, To);
    for (int I = 0; I < Count(D); ++I) {
        const bool In = I >= A && I <= B;
        if (In) Changed |= SelectItem(D, I, true);
        else if (!Keep) Changed |= SelectItem(D, I, false);
    }
    return Changed;
}

bool IsSelected(const TListData* D, int I) {
    if (I < 0 || I >= Count(D)) return false;
    return MultiSel(D) ? D->Items[size_t(I)].Selected : I == D->CurSel;
}

// Has to run while the row is still in Items, since the owner gets its Data, for instance to free
// what it points to.
void DeleteNotify(TListData* D, int I) {
    if (!OwnerDraw(D)) return;
    DELETEITEMSTRUCT DI;
    DI.CtlType = CtlType(D);
    DI.CtlID = UINT(GetWindowLongPtr(ItemWindow(D), GWLP_ID));
    DI.itemID = UINT(I);
    DI.hwndItem = ItemWindow(D);
    DI.itemData = D->Items[size_t(I)].Data;
    if (HWND O = OwnerOf(D)) SendMessage(O, WM_DELETEITEM, DI.CtlID, reinterpret_cast<LPARAM>(&DI));
}

// Negative, zero or positive, as usual for a comparison. Without an owner to ask, the items count
// as equal and Add puts a new one at the end.
int Compare(TListData* D, const TItem& A, const TItem& B, int IndexA, int IndexB) {
    if (HasStrings(D)) return AnsiCompareText(A.Text, B.Text);
    COMPAREITEMSTRUCT CI;
    CI.CtlType = CtlType(D);
    CI.CtlID = UINT(GetWindowLongPtr(ItemWindow(D), GWLP_ID));
    CI.hwndItem = ItemWindow(D);
    CI.itemID1 = UINT(IndexA);
    CI.itemData1 = A.Data;
    CI.itemID2 = UINT(IndexB);
    CI.itemData2 = B.Data;
    HWND O = OwnerOf(D);
    return O ? int(SendMessage(O, WM_COMPAREITEM, CI.CtlID, reinterpret_cast<LPARAM>(&CI))) : 0;
}

// An index out of range appends, which is what the -1 from Add is for. Returns the index the row
// got.
int Insert(TListData* D, int Index, const TItem& Item) {
    if (Index < 0 || Index > Count(D)) Index = Count(D);
    D->Items.insert(D->Items.begin() + Index, Item);
    // The selection stays on the same row, not at the same index: with CurSel 3 an insertion at 3
    // makes it 4.
    if (D->CurSel >= Index) ++D->CurSel;
    // The count already includes the new row. With just one row the caret must not be pushed past
    // it.
    if (D->Caret >= Index && Count(D) > 1) ++D->Caret;
    if (D->Anchor >= Index) ++D->Anchor;
    // The first item of an empty list receives the caret, though not the selection.
    if (D->Caret < 0) D->Caret = 0;
    MeasureItem(D, Index);
    if (D->Dead) return Index;
    UpdateScroll(D);
    InvalidateRect(D->Wnd, nullptr, TRUE);
    return Index;
}

// The binary search expects the rows to be in order already. LB_INSERTSTRING goes directly to
// Insert and does not sort, even with LBS_SORT.
int Add(TListData* D, const TItem& Item) {
    if (!(ListStyle(D) & LBS_SORT)) return Insert(D, -1, Item);
    // After the equal items already there, as the system's sorted list does.
    int Lo = 0, Hi = Count(D);
    // Adding C to A, C, C, E: Mid 2 is equal, so Lo becomes 3; Mid 3 is greater, so Hi becomes 3,
    // and C goes in at 3.
    while (Lo < Hi) {
        const int Mid = (Lo + Hi) / 2;
        if (Compare(D, D->Items[size_t(Mid)], Item, Mid, -1) <= 0) Lo = Mid + 1;
        else Hi = Mid;
        // For lists without strings the comparison ran the owner's WM_COMPAREITEM handler, which
        // may have destroyed the list.
        if (D->Dead) return -1;
    }
    return Insert(D, Lo, Item);
}

// The caller checks I. The owner hears of the deletion first, after which the index is checked
// again because its handler may have changed the list.
void Delete(TListData* D, int I) {
    DeleteNotify(D, I);
    if (D->Dead || I >= Count(D)) return;
    D->Items.erase(D->Items.begin() + I);
    if (D->CurSel == I) D->CurSel = -1;
    else if (D->CurSel > I) --D->CurSel;
    // A caret on the deleted row keeps its index and so moves to the row that followed. After the
    // last of 5 rows goes, caret 4 becomes 3.
    if (D->Caret >= Count(D) || D->Caret > I) --D->Caret;
    if (D->Caret < 0 && Count(D) > 0) D->Caret = 0;
    if (D->Anchor >= I) D->Anchor = std::max(-1, D->Anchor - 1);
    // Set directly, as the scroll bar update and the redraw follow in any case.
    if (D->Top > MaxTop(D)) D->Top = MaxTop(D);
    UpdateScroll(D);
    InvalidateRect(D->Wnd, nullptr, TRUE);
}

// Also runs at WM_DESTROY, so that the owner of an owner-drawn list receives WM_DELETEITEM for the
// remaining rows while their data still exists.
void Reset(TListData* D) {
    for (int I = Count(D) - 1; I >= 0 && !D->Dead; --I) DeleteNotify(D, I);
    if (D->Dead) return;
    D->Items.clear();
    D->CurSel = D->Caret = D->Anchor = -1;
    D->Top = 0;
    D->XOffset = 0;
    UpdateScroll(D);
    InvalidateRect(D->Wnd, nullptr, TRUE);
}

// Starts behind After and wraps round, so After itself comes last: with 5 items and After 3 the
// order is 4, 0, 1, 2, 3. An index out of range counts as -1 and begins at item 0.
int Find(const TListData* D, int After, const QString& S, bool Exact) {
    const int N = Count(D);
    if (N == 0) return LB_ERR;
    const int Start = (After < -1 || After >= N) ? -1 : After;
    for (int K = 1; K <= N; ++K) {
        const int I = (Start + K) % N;
        const TItem& It = D->Items[size_t(I)];
        if (!HasStrings(D)) continue;
        if (Exact ? AnsiCompareText(It.Text, S) == 0 : It.Text.startsWith(S, Qt::CaseInsensitive)) return I;
    }
    return LB_ERR;
}

void DrawItem(TListData* D, HDC Dc, int I, HBRUSH Back, COLORREF TextColor) {
    const TRect R = ItemRect(D, I);
    // A combo box's list must also look disabled when only the combo box is.
    const bool Enabled = IsWindowEnabled(D->Wnd) && (!D->Combo || IsWindowEnabled(D->Combo));
    const bool Selected = IsSelected(D, I);
    const bool Focus = I == D->Caret && D->Focused && !D->Combo;
    if (OwnerDraw(D)) {
        DRAWITEMSTRUCT DI;
        DI.CtlType = CtlType(D);
        DI.CtlID = UINT(GetWindowLongPtr(ItemWindow(D), GWLP_ID));
        DI.itemID = UINT(I);
        DI.itemAction = ODA_DRAWENTIRE;
        DI.itemState = (Selected ? UINT(ODS_SELECTED) : 0u) | (Focus ? UINT(ODS_FOCUS) : 0u) |
                       (Enabled ? 0u : UINT(ODS_DISABLED));
        DI.hwndItem = ItemWindow(D);
        DI.hDC = Dc;
        DI.rcItem = R;
        DI.itemData = D->Items[size_t(I)].Data;
        // The owner may leave other colors, fonts or clipping behind; restoring the DC keeps them
        // from the rows drawn next.
        int Saved = SaveDC(Dc);
        IntersectClipRect(Dc, R.Left, R.Top, R.Right, R.Bottom);
        if (HWND O = OwnerOf(D)) SendMessage(O, WM_DRAWITEM, DI.CtlID, reinterpret_cast<LPARAM>(&DI));
        RestoreDC(Dc, Saved);
        return;
    }
    if (Selected) {
        FillSys(Dc, R, COLOR_HIGHLIGHT);
        SetTextColor(Dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        FillRect(Dc, &R, Back);
        SetTextColor(Dc, Enabled ? TextColor : GetSysColor(COLOR_GRAYTEXT));
    }
    SetBkMode(Dc, TRANSPARENT);
    TRect T = R;
    T.Left += 2;
    UINT Fmt = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (ListStyle(D) & LBS_USETABSTOPS) Fmt |= DT_EXPANDTABS;
    DrawText(Dc, D->Items[size_t(I)].Text, &T, Fmt);
    if (Focus) DrawFocusRect(Dc, &R);
}

// WM_ERASEBKGND erases nothing, so whatever the rows leave free has to be filled here or old
// pixels would remain.
void Paint(TListData* D) {
    PAINTSTRUCT PS;
    HDC Dc = BeginPaint(D->Wnd, &PS);
    if (!Dc) return;
    HWND ColorWnd = ItemWindow(D);
    HBRUSH Back = ControlColor(ColorWnd, Dc, WM_CTLCOLORLISTBOX, COLOR_WINDOW, COLOR_WINDOWTEXT);
    // Read at once, since the window asked for the colors may have set another text color in the
    // DC. DrawItem gets it as a parameter because it changes the color for selected and disabled
    // rows.
    const COLORREF TextColor = GetTextColor(Dc);
    TRect C = Client(D);
    HGDIOBJ OldFont = SelectObject(Dc, reinterpret_cast<HGDIOBJ>(FontOf(D)));
    // Items first, then the background below and beside them (owner drawing sees a fresh DC).
    int Last = D->Top - 1;
    for (int I = D->Top; I < Count(D) && !D->Dead; ++I) {
        TRect R = ItemRect(D, I);
        if (R.Top >= C.Bottom || R.Left >= C.Right) {
            // In a single column the later rows lie still lower, so the walk can stop.
            if (!MultiColumn(D)) break;
            continue;
        }
        DrawItem(D, Dc, I, Back, TextColor);
        Last = I;
    }
    if (D->Dead) return;
    if (!MultiColumn(D)) {
        const int Bottom = Last >= D->Top ? ItemRect(D, Last).Bottom : 0;
        TRect Rest(C.Left, Bottom, C.Right, C.Bottom);
        if (Rest.Bottom > Rest.Top) FillRect(Dc, &Rest, Back);
        if (D->HorzExtent > 0 && D->HorzExtent - D->XOffset < C.Right) {
            TRect Side(D->HorzExtent - D->XOffset, C.Top, C.Right, Bottom);
            FillRect(Dc, &Side, Back);
        }
    } else {
        // Empty cells of the last column and the room after it.
        for (int I = Count(D); ; ++I) {
            TRect R = ItemRect(D, I);
            if (R.Left >= C.Right) break;
            FillRect(Dc, &R, Back);
            if (I > Count(D) + 10000) break;
        }
    }
    // With no item to carry the focus rectangle, it is drawn where the first row would be.
    if (Count(D) == 0 && D->Focused && !D->Combo) {
        TRect R(C.Left, C.Top, C.Right, C.Top + D->ItemHeight);
        DrawFocusRect(Dc, &R);
    }
    SelectObject(Dc, OldFont);
    EndPaint(D->Wnd, &PS);
}

// A user's change of the selection to item I by keyboard or mouse; Shift/Ctrl as the key state.
bool UserSelect(TListData* D, int I, bool Shift, bool Ctrl, bool Toggle) {
    // With LBS_NOSEL the caret does not move either, as the function leaves before SetCaret.
    if (I < 0 || I >= Count(D) || (ListStyle(D) & LBS_NOSEL)) return false;
    if (!MultiSel(D)) {
        const bool Changed = SetCurSel(D, I);
        SetCaret(D, I);
        return Changed;
    }
    bool Changed = false;
    if (!Extended(D)) {
        // Multiple selection: a click or Space toggles; keys move only the focus.
        if (Toggle) Changed = SelectItem(D, I, !D->Items[size_t(I)].Selected);
        SetCaret(D, I);
        return Changed;
    }
    if (Shift) {
        // Shift leaves an existing anchor alone, so later Shift selections turn about the same
        // row: anchor 3, then 6, then 1 selects 3 to 6 and then 1 to 3. Ctrl with Shift keeps what
        // is selected outside the range.
        if (D->Anchor < 0) D->Anchor = I;
        Changed = SelectRange(D, D->Anchor, I, Ctrl);
    } else if (Ctrl) {
        // Mouse clicks and Space pass Toggle; movement keys do not.
        if (Toggle) Changed = SelectItem(D, I, !D->Items[size_t(I)].Selected);
        D->Anchor = I;
    } else {
        Changed = SelectRange(D, I, I, false);
        D->Anchor = I;
    }
    SetCaret(D, I);
    return Changed;
}

void KeyDown(TListData* D, WORD Key) {
    if ((ListStyle(D) & LBS_WANTKEYBOARDINPUT) && !D->Combo) {
        LRESULT R = SendMessage(GetParent(D->Wnd), WM_VKEYTOITEM, MAKEWPARAM(Key, std::max(D->Caret, 0)),
                                reinterpret_cast<LPARAM>(D->Wnd));
        // The parent's answer decides: -2 means it dealt with the key, 0 or more is the item to
        // select, and other values continue with the usual handling.
        if (D->Dead || R == -2) return;
        if (R >= 0) {
            if (UserSelect(D, int(R), false, false, false)) Notify(D, LBN_SELCHANGE);
            return;
        }
    }
    const bool Shift = GetKeyState(VK_SHIFT) < 0, Ctrl = GetKeyState(VK_CONTROL) < 0;
    const int N = Count(D);
    if (N == 0) return;
    const int Cur = D->Caret < 0 ? 0 : D->Caret;
    int To = -1;
    switch (Key) {
    case VK_UP: To = Cur - 1; break;
    // Without a caret the first Down goes to item 0 instead of skipping it.
    case VK_DOWN: To = D->Caret < 0 ? 0 : Cur + 1; break;
    case VK_LEFT: To = MultiColumn(D) ? Cur - RowsPerColumn(D) : Cur - 1; break;
    case VK_RIGHT: To = MultiColumn(D) ? Cur + RowsPerColumn(D) : Cur + 1; break;
    // One row less than a page, so that a row of the old view stays in sight: 10 visible rows move
    // the caret by 9.
    case VK_PRIOR: To = Cur - std::max(1, VisibleCount(D) - 1); break;
    case VK_NEXT: To = Cur + std::max(1, VisibleCount(D) - 1); break;
    case VK_HOME: To = 0; break;
    case VK_END: To = N - 1; break;
    case VK_SPACE:
        if (MultiSel(D) && (!Extended(D) || Ctrl)) {
            // Ctrl is passed as true whatever the key state, because in an extended list that
            // branch toggles the one row and keeps the others.
            if (UserSelect(D, Cur, false, true, true)) Notify(D, LBN_SELCHANGE);
        }
        return;
    default: return;
    }
    // Up on the first row gives -1 and ends at 0 again; UserSelect then finds no change in a
    // single-selection list and nothing is sent.
    To = std::clamp(To, 0, N - 1);
    // Ctrl with a movement key moves only the caret, so that Ctrl+Space can then toggle single
    // rows.
    if (MultiSel(D) && Extended(D) && Ctrl && !Shift) {
        SetCaret(D, To);
        return;
    }
    if (UserSelect(D, To, Shift, Ctrl, false)) Notify(D, LBN_SELCHANGE);
}

void Char(TListData* D, char16_t Ch) {
    // Control characters such as Backspace and Enter must not get into the search text.
    if (Ch < 0x20) return;
    if (!HasStrings(D)) {
        if (D->Combo) return;
        LRESULT R = SendMessage(GetParent(D->Wnd), WM_CHARTOITEM, MAKEWPARAM(Ch, std::max(D->Caret, 0)),
                                reinterpret_cast<LPARAM>(D->Wnd));
        if (!D->Dead && R >= 0 && UserSelect(D, int(R), false, false, false)) Notify(D, LBN_SELCHANGE);
        return;
    }
    // Typing finds the next item that starts with what was typed in a short while.
    const DWORD Now = GetTickCount();
    // The unsigned difference stays right when the tick count wraps to zero.
    if (Now - D->SearchTime > 1000) D->Search.clear();
    D->SearchTime = Now;
    D->Search += QChar(Ch);
    // A first letter searches behind the caret and so moves on. A longer text starts at the
    // caret's own row, which stays chosen as long as it still matches.
    int I = Find(D, D->Search.length() == 1 ? D->Caret : D->Caret - 1, D->Search, false);
    if (I == LB_ERR && D->Search.length() > 1) {
        // If the longer text matches nothing, the last letter starts a new search. Pressing S
        // twice with no item that begins with "ss" thus steps to the next item with S.
        D->Search = QString(QChar(Ch));
        I = Find(D, D->Caret, D->Search, false);
    }
    if (I != LB_ERR && UserSelect(D, int(I), false, false, false)) Notify(D, LBN_SELCHANGE);
}

// Pos matters only for the thumb codes. Horizontal scrolling of a single column moves XOffset in
// pixels; the other cases move Top by rows, or by columns in a multi-column list.
void Scroll(TListData* D, UINT Msg, int Code, int Pos) {
    if (Msg == WM_HSCROLL && !MultiColumn(D)) {
        int X = D->XOffset;
        const int Step = 8;
        switch (Code) {
        case SB_LINELEFT: X -= Step; break;
        case SB_LINERIGHT: X += Step; break;
        case SB_PAGELEFT: X -= Client(D).Width(); break;
        case SB_PAGERIGHT: X += Client(D).Width(); break;
        case SB_THUMBTRACK: case SB_THUMBPOSITION: X = Pos; break;
        default: return;
        }
        X = std::clamp(X, 0, std::max(0, D->HorzExtent - Client(D).Width()));
        if (X == D->XOffset) return;
        D->XOffset = X;
        UpdateScroll(D);
        InvalidateRect(D->Wnd, nullptr, TRUE);
        return;
    }
    const int Unit = MultiColumn(D) ? RowsPerColumn(D) : 1;
    int Top = D->Top;
    switch (Code) {
    case SB_LINEUP: Top -= Unit; break;
    case SB_LINEDOWN: Top += Unit; break;
    // Keeps one unit of the old view: 10 visible rows move by 9, and 2 columns of 7 rows move by
    // 7.
    case SB_PAGEUP: Top -= std::max(Unit, VisibleCount(D) - Unit); break;
    case SB_PAGEDOWN: Top += std::max(Unit, VisibleCount(D) - Unit); break;
    case SB_TOP: Top = 0; break;
    case SB_BOTTOM: Top = Count(D); break;
    case SB_THUMBTRACK:
    // The multi-column scroll bar counts columns, hence the factor.
    case SB_THUMBPOSITION: Top = Pos * Unit; break;
    default: return;
    }
    SetTop(D, Top);
}

// Mouse in a combo box's list while it tracks the drop-down.
void ComboMouse(TListData* D, UINT Msg, TPoint P) {
    bool Outside = true;
    const int I = ItemAt(D, P, &Outside);
    const bool InList = PtInRect(Client(D), P);
    switch (Msg) {
    case WM_MOUSEMOVE:
        if (InList && !Outside) {
            D->ComboMoved = true;
            if (I != D->CurSel) {
                // Pointing at a row already highlights it, but the combo box hears only
                // LBCB_HOVER; the choice is made when the button is released.
                SetCurSel(D, I);
                SendMessage(D->Combo, LBCB_HOVER, WPARAM(I), 0);
            }
        }
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!InList) {
            // A press elsewhere closes the drop-down without a choice.
            Notify(D, LBN_COMBO_CANCEL);
            return;
        }
        D->ComboPressed = true;
        return;
    case WM_LBUTTONUP:
        if (InList && !Outside && (D->ComboPressed || D->ComboMoved)) {
            SetCurSel(D, I);
            Notify(D, LBN_COMBO_CHOSEN);
        }
        D->ComboPressed = false;
        return;
    default: return;
    }
}

LRESULT ListProc(HWND W, UINT Msg, WPARAM WP, LPARAM LP) {
    // Creates the state that the other messages need. Messages that come before it or after
    // WM_NCDESTROY find no state and go to DefWindowProc.
    if (Msg == WM_NCCREATE) {
        TListData* D = Table().Create(W);
        D->Bars = Style(W) & (WS_HSCROLL | WS_VSCROLL);
        if (const auto* CS = reinterpret_cast<const CREATESTRUCT*>(LP))
            if (CS->lpCreateParams) {
                // A combo box's list: the combo box and the list styles come with the creation.
                const auto* P = static_cast<const std::pair<HWND, DWORD>*>(CS->lpCreateParams);
                // Whoever creates a window of this class with a non-null creation parameter must
                // pass such a pair. It is copied at once, as it lives on the stack of
                // CreateComboList.
                D->Combo = P->first;
                D->ExtraStyle = P->second;
                D->Popup = (CS->style & WS_POPUP) != 0;
            }
        return DefWindowProc(W, Msg, WP, LP);
    }
    TListData* D = Table().Get(W);
    if (!D) return DefWindowProc(W, Msg, WP, LP);
    // Marks D as in use for the whole message, since the cases below still read D->Dead after
    // calls that may destroy the window.
    TUse Guard(D);
    switch (Msg) {
    case WM_CREATE:
        MeasureFixed(D);
        if (!D->Dead) UpdateScroll(D);
        return 0;
    case WM_NCDESTROY:
        Table().Remove(W);
        return DefWindowProc(W, Msg, WP, LP);
    case WM_DESTROY:
        Reset(D);
        return 0;
    case WM_SIZE:
        if (D->Top > MaxTop(D)) D->Top = MaxTop(D);
        UpdateScroll(D);
        InvalidateRect(W, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        D->Font = reinterpret_cast<HFONT>(WP);
        // An owner-drawn list keeps the height its owner gave; only text rows follow the font.
        if (!OwnerDraw(D)) MeasureFixed(D);
        UpdateScroll(D);
        if (LP) InvalidateRect(W, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(D->Font);
    // Reports the background as erased, which avoids flicker; Paint covers the client area itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(D); return 0;
    case WM_ENABLE: InvalidateRect(W, nullptr, TRUE); return 0;
    // Without this answer a dialog would use the arrow keys to move between its controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        D->Focused = true;
        InvalidateItem(D, D->Caret < 0 ? 0 : D->Caret);
        if (Count(D) == 0) InvalidateRect(W, nullptr, FALSE);
        Notify(D, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        D->Focused = false;
        InvalidateItem(D, D->Caret);
        if (Count(D) == 0) InvalidateRect(W, nullptr, FALSE);
        Notify(D, LBN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        KeyDown(D, WORD(WP));
        if (!D->Dead) return DefWindowProc(W, Msg, WP, LP);
        return 0;
    case WM_CHAR: Char(D, char16_t(WP)); return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP: {
        const TPoint P = LParamToPoint(LP);
        if (D->ComboTracking) {
            ComboMouse(D, Msg, P);
            return 0;
        }
        if (D->Combo) {
            // A simple combo box's list: a click selects and tells the combo box.
            if (Msg == WM_LBUTTONDOWN || Msg == WM_LBUTTONDBLCLK) {
                bool Outside = true;
                const int I = ItemAt(D, P, &Outside);
                if (!Outside) {
                    SetCurSel(D, I);
                    Notify(D, LBN_COMBO_CHOSEN);
                    if (!D->Dead && Msg == WM_LBUTTONDBLCLK) Notify(D, LBN_DBLCLK);
                }
            }
            return 0;
        }
        if (Msg == WM_LBUTTONDOWN || Msg == WM_LBUTTONDBLCLK) {
            if (GetFocus() != W) SetFocus(W);
            // SetFocus runs focus handlers in other windows, which may destroy this one.
            if (D->Dead) return 0;
            bool Outside = true;
            const int I = ItemAt(D, P, &Outside);
            if (!Outside) {
                const bool Shift = (WP & MK_SHIFT) != 0, Ctrl = (WP & MK_CONTROL) != 0;
                D->TrackChanged = UserSelect(D, I, Shift, Ctrl, true);
                D->TrackStart = I;
                D->Tracking = true;
                SetCapture(W);
            }
            if (Msg == WM_LBUTTONDBLCLK && !Outside) Notify(D, LBN_DBLCLK);
            return 0;
        }
        if (Msg == WM_MOUSEMOVE) {
            if (!D->Tracking || GetCapture() != W) return 0;
            int I = ItemAt(D, P);
            // A drag beyond the edge takes the row just outside the view, and the caret's move
            // scrolls it in. With Top 0 and 10 visible rows, a point below the list gives row 10.
            if (P.Y < 0) I = std::max(0, D->Top - 1);
            else if (P.Y >= Client(D).Height()) I = std::min(Count(D) - 1, D->Top + VisibleCount(D));
            if (I < 0) return 0;
            if (!MultiSel(D)) D->TrackChanged |= UserSelect(D, I, false, false, false);
            else if (Extended(D)) D->TrackChanged |= UserSelect(D, I, true, (WP & MK_CONTROL) != 0, false);
            return 0;
        }
        // WM_LBUTTONUP
        if (D->Tracking) {
            // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that case
            // would otherwise send LBN_SELCHANGE a second time.
            D->Tracking = false;
            if (GetCapture() == W) ReleaseCapture();
            if (D->TrackChanged) Notify(D, LBN_SELCHANGE);
            D->TrackChanged = false;
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Losing the capture to another window means the user went elsewhere, so the drop-down is
        // cancelled.
        if (D->ComboTracking && !D->ComboClosing && reinterpret_cast<HWND>(LP) != W) {
            D->ComboTracking = false;
            Notify(D, LBN_COMBO_CANCEL);
        }
        if (D->Tracking) {
            D->Tracking = false;
            // A drag cut short keeps the selection reached so far, so the parent still has to hear
            // of it.
            if (D->TrackChanged) Notify(D, LBN_SELCHANGE);
            D->TrackChanged = false;
        }
        return 0;
    case WM_MOUSEWHEEL:
        // Three rows for each wheel message, whatever the size of the delta; only its sign counts.
        // With columns it is three columns.
        for (int I = 0; I < 3; ++I) Scroll(D, WM_VSCROLL, GET_WHEEL_DELTA_WPARAM(WP) > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        // The position arrives as a signed 16-bit number, so thumb positions above 32767 do not
        // fit.
        Scroll(D, Msg, LOWORD(WP), int(int16_t(HIWORD(WP))));
        return 0;
    case WM_MOUSEACTIVATE:
        // A click on the drop-down must not take the activation from the window that holds the
        // combo box.
        if (D->Popup) return MA_NOACTIVATE;
        return DefWindowProc(W, Msg, WP, LP);

    case LBCB_STARTTRACK:
        D->ComboTracking = true;
        D->ComboPressed = false;
        D->ComboMoved = false;
        D->ComboClosing = false;
        SetCapture(W);
        return 0;
    case LBCB_ENDTRACK:
        D->ComboClosing = true;
        D->ComboTracking = false;
        if (GetCapture() == W) ReleaseCapture();
        D->ComboClosing = false;
        return 0;

    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        TItem Item;
        // LP points to a QString here, not to characters; null adds an empty text. Lists without
        // strings store LP itself as the data.
        if (HasStrings(D)) Item.Text = LP ? *reinterpret_cast<const QString*>(LP) : QString();
        else Item.Data = uintptr_t(LP);
        return Msg == LB_ADDSTRING ? Add(D, Item) : Insert(D, int(intptr_t(WP)), Item);
    }
    case LB_DELETESTRING: {
        const int I = int(intptr_t(WP));
        if (I < 0 || I >= Count(D)) return LB_ERR;
        Delete(D, I);
        return Count(D);
    }
    case LB_RESETCONTENT: Reset(D); return 0;
    case LB_GETCOUNT: return Count(D);
    case LB_GETTEXT: {
        const int I = int(intptr_t(WP));
        if (I < 0 || I >= Count(D) || !LP) return LB_ERR;
        // The caller supplies a QString to assign to, not a character buffer.
        auto* Out = reinterpret_cast<QString*>(LP);
        *Out = D->Items[size_t(I)].Text;
        return Out->length();
    }
    case LB_GETTEXTLEN: {
        const int I = int(intptr_t(WP));
        return (I < 0 || I >= Count(D)) ? LB_ERR : D->Items[size_t(I)].Text.length();
    }
    case LB_GETITEMDATA: {
        const int I = int(intptr_t(WP));
        // A stored value equal to LB_ERR cannot be told from a failure.
        return (I < 0 || I >= Count(D)) ? LB_ERR : LRESULT(D->Items[size_t(I)].Data);
    }
    case LB_SETITEMDATA: {
        const int I = int(intptr_t(WP));
        if (I < 0 || I >= Count(D)) return LB_ERR;
        D->Items[size_t(I)].Data = uintptr_t(LP);
        return TRUE;
    }
    case LB_SETCURSEL:
        if (MultiSel(D)) return LB_ERR;
        SetCurSel(D, int(intptr_t(WP)));
        // Passing -1 clears the selection and still returns LB_ERR, as the Windows message does.
        return int(intptr_t(WP)) < 0 || int(intptr_t(WP)) >= Count(D) ? LB_ERR : D->CurSel;
    case LB_GETCURSEL:
        if (MultiSel(D)) return D->Caret;
        return D->CurSel;
    case LB_SETSEL: {
        if (!MultiSel(D)) return LB_ERR;
        const int I = int(LP);
        if (I == -1) {
            // An index of -1 applies to all items and leaves the caret and the anchor alone.
            for (int K = 0; K < Count(D); ++K) SelectItem(D, K, WP != 0);
            return 0;
        }
        if (I < 0 || I >= Count(D)) return LB_ERR;
        SelectItem(D, I, WP != 0);
        if (WP) {
            SetCaret(D, I);
            D->Anchor = I;
        }
        return 0;
    }
    case LB_GETSEL: {
        const int I = int(intptr_t(WP));
        if (I < 0 || I >= Count(D)) return LB_ERR;
        return IsSelected(D, I) ? 1 : 0;
    }
    case LB_GETSELCOUNT: {
        if (!MultiSel(D)) return LB_ERR;
        return std::count_if(D->Items.begin(), D->Items.end(), [](const TItem& I) { return I.Selected; });
    }
    case LB_GETSELITEMS: {
        if (!MultiSel(D)) return LB_ERR;
        int* Out = reinterpret_cast<int*>(LP);
        int N = 0;
        // WP is the room in the caller's array, and no more than that many indices are written, in
        // ascending order.
        for (int I = 0; I < Count(D) && N < int(WP); ++I)
            if (D->Items[size_t(I)].Selected) {
                if (Out) Out[N] = I;
                ++N;
            }
        return N;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
        if (!MultiSel(D)) return LB_ERR;
        int A, B;
        bool Value = true;
        if (Msg == LB_SELITEMRANGE) {
            Value = WP != 0;
            // Both ends are 16-bit numbers packed into LP, so items above 65535 need
            // LB_SELITEMRANGEEX.
            A = LOWORD(uintptr_t(LP)), B = HIWORD(uintptr_t(LP));
        } else {
            A = int(intptr_t(WP)), B = int(LP);
            // The order of the ends carries the meaning: 3 and 7 select rows 3 to 7, while 7 and 3
            // deselect them.
            if (A > B) {
                std::swap(A, B);
                Value = false;
            }
        }
        for (int I = std::max(0, A); I <= std::min(B, Count(D) - 1); ++I) SelectItem(D, I, Value);
        return 0;
    }
    case LB_SETTOPINDEX:
        // Index 0 is accepted for an empty list too.
        if (int(intptr_t(WP)) < 0 || int(intptr_t(WP)) >= std::max(1, Count(D))) return LB_ERR;
        SetTop(D, int(WP));
        return 0;
    case LB_GETTOPINDEX: return D->Top;
    case LB_GETITEMRECT: {
        const int I = int(intptr_t(WP));
        // For an empty list item 0 is allowed and gives the place where the first row would
        // appear.
        if (I < 0 || (I >= Count(D) && !(I == 0 && Count(D) == 0)) || !LP) return LB_ERR;
        *reinterpret_cast<TRect*>(LP) = ItemRect(D, I);
        return 1;
    }
    case LB_SETITEMHEIGHT: {
        const int H = LOWORD(uintptr_t(LP));
        if (H <= 0 || H > 255) return LB_ERR;
        if (Variable(D)) {
            const int I = int(intptr_t(WP));
            if (I < 0 || I >= Count(D)) return LB_ERR;
            D->Items[size_t(I)].Height = H;
        } else {
            D->ItemHeight = H;
        }
        UpdateScroll(D);
        InvalidateRect(W, nullptr, TRUE);
        return 0;
    }
    case LB_GETITEMHEIGHT: {
        const int I = int(intptr_t(WP));
        if (Variable(D) && I >= 0 && I < Count(D)) return ItemHeightOf(D, I);
        return D->ItemHeight;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
        if (!HasStrings(D)) {
            for (int K = 1; K <= Count(D); ++K) {
                // Starts behind WP and wraps: with 5 items and WP -1 the first index is (-1 + 1 +
                // 5) % 5 = 0.
                const int I = (int(intptr_t(WP)) + K + Count(D)) % std::max(1, Count(D));
                if (D->Items[size_t(I)].Data == uintptr_t(LP)) return I;
            }
            return LB_ERR;
        }
        return Find(D, int(intptr_t(WP)), LP ? *reinterpret_cast<const QString*>(LP) : QString(), Msg == LB_FINDSTRINGEXACT);
    }
    case LB_SELECTSTRING: {
        if (MultiSel(D)) return LB_ERR;
        const int I = Find(D, int(intptr_t(WP)), LP ? *reinterpret_cast<const QString*>(LP) : QString(), false);
        // Selecting by message sends no LBN_SELCHANGE; that is kept for the user's own changes.
        if (I != LB_ERR) SetCurSel(D, I);
        return I;
    }
    case LB_SETCARETINDEX: {
        const int I = int(intptr_t(WP));
        if (I < 0 || I >= Count(D)) return LB_ERR;
        if (MultiSel(D)) SetCaret(D, I);
        else SetCurSel(D, I);
        return 0;
    }
    case LB_GETCARETINDEX: return D->Caret;
    case LB_SETANCHORINDEX: D->Anchor = int(intptr_t(WP)); return 0;
    case LB_GETANCHORINDEX: return D->Anchor;
    case LB_ITEMFROMPOINT: {
        bool Outside = true;
        const int I = ItemAt(D, LParamToPoint(LP), &Outside);
        if (I < 0) return MAKELRESULT(0, 1);
        return MAKELRESULT(I, Outside ? 1 : 0);
    }
    case LB_SETHORIZONTALEXTENT:
        D->HorzExtent = int(WP);
        // A smaller extent may leave the old offset beyond the new end.
        D->XOffset = std::clamp(D->XOffset, 0, std::max(0, D->HorzExtent - Client(D).Width()));
        UpdateScroll(D);
        InvalidateRect(W, nullptr, TRUE);
        return 0;
    case LB_GETHORIZONTALEXTENT: return D->HorzExtent;
    case LB_SETCOLUMNWIDTH:
        D->ColumnWidth = int(WP);
        UpdateScroll(D);
        InvalidateRect(W, nullptr, TRUE);
        return 0;
    case LB_SETCOUNT: {
        // Only for lists whose rows hold no data of their own; the old rows are replaced by empty
        // ones without WM_DELETEITEM.
        if (!(ListStyle(D) & LBS_NODATA)) return LB_ERR;
        D->Items.assign(size_t(std::max<WPARAM>(0, WP)), TItem());
        D->CurSel = -1;
        D->Caret = D->Items.empty() ? -1 : 0;
        D->Top = 0;
        UpdateScroll(D);
        InvalidateRect(W, nullptr, TRUE);
        return 0;
    }
    // Only reserves memory; the number of items stays the same.
    case LB_INITSTORAGE: D->Items.reserve(D->Items.size() + size_t(WP)); return Count(D) + int(WP);
    case LB_SETTABSTOPS: return TRUE;
    default: return DefWindowProc(W, Msg, WP, LP);
    }
}
}  // namespace

namespace Native {
// Creates the list a combo box drops down, or the one always visible in a simple combo box.
// ListStyle travels in Params, which may be a local because CreateWindowEx handles WM_NCCREATE
// before it returns.
HWND CreateComboList(HWND Combo, DWORD ListStyle, bool Popup) {
    std::pair<HWND, DWORD> Params(Combo, ListStyle);
    const DWORD Style = (Popup ? (WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS) : (WS_CHILD | WS_BORDER | WS_VISIBLE)) | WS_VSCROLL;
    const DWORD ExStyle = Popup ? (WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE) : 0;
    return CreateWindowEx(ExStyle, WC_COMBOLBOX, QString(), Style, 0, 0, 10, 10, Popup ? Combo : Combo, nullptr,
                          nullptr, &Params);
}

// RegisterWindowMessage gives the same number for the same text throughout the session, so it is
// asked once and kept.
UINT ComboEditMessage() {
    static const UINT M = RegisterWindowMessage(QStringLiteral("ArdComboEdit"));
    return M;
}

UINT ComboKeyMessage() {
    static const UINT M = RegisterWindowMessage(QStringLiteral("ArdComboKey"));
    return M;
}

// Null both for a window that is no list and for a list that stands alone.
HWND ComboOfList(HWND List) {
    TListData* D = Table().Get(List);
    return D ? D->Combo : nullptr;
}
}  // namespace Native

void RegisterListBoxClass() {
    // Without CS_DBLCLKS the system would send a second WM_LBUTTONDOWN in place of
    // WM_LBUTTONDBLCLK, and LBN_DBLCLK would never go out.
    RegisterControlClass(WC_LISTBOX, CS_DBLCLKS, ListProc);
    RegisterControlClass(WC_COMBOLBOX, CS_DBLCLKS | CS_SAVEBITS, ListProc);
}
