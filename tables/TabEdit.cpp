/*
 * Edits the text of one table cell in a control placed over that cell, as a child of the view.
 * Typing, pasting and deleting change FBuffer and end in Changed, which refits the width,
 * repaints, moves the caret and tells the table's data the new text. FUndoBuffer holds the text
 * that undo returns to, and FModified tells whether undo and redo are handled here or passed to
 * the view. Keys and commands that the editor has no use for go to the view, posted or sent. Sent
 * ones can end the editor's life, so code after a send must not count on its members.
 */
#include "tables/TabEdit.h"

#include "objects/tools/DrawHelpers.h"
#include "objects/tools/Messages.h"
#include "platform/core/Codec.h"
#include "platform/core/Reflection.h"
#include "platform/system/Clipboard.h"
#include "tables/TabView.h"

#include <algorithm>

namespace {
// GetKeyState sets the top bit of its 16-bit result while a key is down, which makes the value
// negative.
bool KeyHeld(int VirtKey) { return GetKeyState(VirtKey) < 0; }
}  // namespace

// Tab (9) and carriage return (13) fail the lower bound. The category test also refuses control
// characters from 32 up, such as 127.
bool IsCellChar(QChar Ch) {
    // A cell's text is stored as Windows-1250 bytes: any character with a byte of its own from 32 up.
    return IsAnsiChar(Ch) && CharToAnsi(Ch) >= 32 && Ch.category() != QChar::Other_Control;
}

IMPLEMENT_CLASS(TTabEdit, TCustomControl)

BEGIN_MESSAGE_MAP(TTabEdit, TCustomControl)
    MESSAGE_HANDLER(WM_KEYDOWN, WMKeyDown)
    MESSAGE_HANDLER(WM_SYSKEYDOWN, WMSysKeyDown)
    MESSAGE_HANDLER(WM_KEYUP, WMKeyUp)
    MESSAGE_HANDLER(WM_CHAR, WMChar)
    MESSAGE_HANDLER(WM_LBUTTONDOWN, WMLButtonDown)
    MESSAGE_HANDLER(WM_LBUTTONUP, WMLButtonUp)
    MESSAGE_HANDLER(WM_LBUTTONDBLCLK, WMLButtonDblClk)
    MESSAGE_HANDLER(WM_MBUTTONDOWN, WMMButtonDown)
    MESSAGE_HANDLER(WM_MOUSEMOVE, WMMouseMove)
    MESSAGE_HANDLER(WM_SETFOCUS, WMSetFocus)
    MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus)
    MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode)
    MESSAGE_HANDLER(WM_GETTEXTLENGTH, WMGetTextLength)
    MESSAGE_HANDLER(EM_SETSEL, EMSetSel)
    MESSAGE_HANDLER(WM_CUT, WMCut)
    MESSAGE_HANDLER(WM_COPY, WMCopy)
    MESSAGE_HANDLER(WM_PASTE, WMPaste)
    MESSAGE_HANDLER(WM_CLEAR, WMClear)
    MESSAGE_HANDLER(WM_UNDO, WMUndo)
    MESSAGE_HANDLER(TM_REDO, TMRedo)
    MESSAGE_HANDLER(TM_INSERTROW, TMForward)
    MESSAGE_HANDLER(TM_DELETEROW, TMForward)
    MESSAGE_HANDLER(TM_FIND, TMForward)
    MESSAGE_HANDLER(TM_REPLACE, TMForward)
    MESSAGE_HANDLER(TM_FINDNEXT, TMForward)
    MESSAGE_HANDLER(TM_FINDAGAIN, TMForward)
    MESSAGE_HANDLER(TM_FORMAT, TMForward)
    MESSAGE_HANDLER(TM_SORT, TMForward)
END_MESSAGE_MAP

TTabEdit::TTabEdit(TTab* View, Byte Charset, TBtnStyle BtnStyle, Word Style, TPoint Cell, Integer MaxLen,
                   Integer Height, Integer Width, Integer Top, Integer Left, const String& Text)
    : TCustomControl(View),
      FView(View),
      FBuffer(Text),
      FCharset(Charset),
      FUndoBuffer(Text),
      FStyle(Style),
      FBtnStyle(BtnStyle),
      FCapacity(std::max(Integer(Text.length()), MaxLen) + 1),
      FCell(Cell),
      FOrigWidth(Width),
      FOrigLeft(Left) {
    // The whole text starts selected, so the first typed character replaces it.
    FSelStart = 0;
    FSelEnd = Length();
    FSelAnchor = 0;
    SetCursor(crIBeam);
    Font()->Assign(View->Font());
    // The charset is set after Assign, which would otherwise overwrite it with that of the view's
    // font.
    Font()->SetCharset(Charset);
    SetColor(View->Color());
    SetBounds(Left, Top, Width, Height);
    SetParent(View);
    // Every character a cell can hold (its Windows-1250 bytes from 32 up), measured once for the editor.
    String CellChars;
    // The counter is an int because a byte would wrap from 255 to 0 and the loop would not end.
    for (int B = 32; B < 256; ++B)
        if (const QChar Ch = AnsiToChar(uint8_t(B)); IsCellChar(Ch)) CellChars += Ch;
    HDC Dc = Canvas()->Handle();
    // The ink is measured with the font selected in the DC, so the editor's font goes in first and
    // the earlier one is put back afterwards.
    HGDIOBJ Old = SelectObject(Dc, Font()->Handle());
    GetTextInkOverhang(Dc, CellChars, &FInk);
    SelectObject(Dc, Old);
    // A row too low for the frame and that ink: the editor grows over the rows beside it, evenly. The text
    // at the row's top lost the accent of "Ś" under the frame.
    Canvas()->Font()->Assign(Font());
    FTextHeight = Canvas()->TextHeight(QStringLiteral("W"));
    // The 4 is the two-pixel frame above and below. With a text height of 16 and ink of 1 on both
    // sides, Need is 22. A row 17 high then gives FRise = (22 - 17 + 1) / 2 = 3, so the editor
    // reaches 3 pixels above the row and 2 below it.
    const Integer Need = FTextHeight + FInk.Top + FInk.Bottom + 4;
    if (Height < Need) {
        FRise = (Need - Height + 1) / 2;
        SetBounds(Left, Top - FRise, Width, Need);
    }
    AdjustWidth();
}

// WMKeyDown keeps its own reference to FAlive and reads it after a send to learn whether the
// editor still exists.
TTabEdit::~TTabEdit() {
    *FAlive = false;
    // Windows has one caret per message queue. Without the focus, the caret may already belong to
    // another window and must be left alone.
    if (FCaretMade && HandleAllocated() && GetFocus() == Handle()) DestroyCaret();
}

void TTabEdit::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    Params.Style |= WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and WMLButtonDblClk would not
    // run.
    Params.WindowClass.style |= CS_DBLCLKS | CS_SAVEBITS;
}

// True for typing in this editor or a step kept by the view, the same order in which WMUndo looks
// for something to undo.
bool TTabEdit::CanUndo() const { return FModified || FView->CanUndo(); }

bool TTabEdit::CanRedo() const { return FRedoPending || FView->CanRedo(); }

// Makes the present text the one that undo returns to and that later edits are compared with. A
// pending redo is dropped.
void TTabEdit::MarkCommitted() {
    FUndoBuffer = FBuffer;
    SetModified(false);
}

// Drops a pending redo whatever the value, which is why WMUndo sets FModified directly.
void TTabEdit::SetModified(bool Value) {
    FModified = Value;
    FRedoPending = false;
}

// The width comes first because AdjustWidth may change FFirstVisible, from which PlaceCaret works
// out the caret's position.
void TTabEdit::Changed() {
    AdjustWidth();
    Invalidate();
    PlaceCaret();
    if (TCustomTabData* D = FView->TabData()) D->OnChangeCellText(D, FCell.Y, FCell.X, FBuffer);
}

// The text held until now becomes the undo text, so one undo brings it back. The comparison has to
// come before FBuffer is overwritten.
void TTabEdit::SetText(const String& Text) {
    if (Text != FBuffer) SetModified(true);
    FUndoBuffer = FBuffer;
    FBuffer = Text;
    // FCapacity is one more than the longest text allowed and does not shrink here: a text of 12
    // characters raises a capacity of 11 to 13.
    FCapacity = std::max(FCapacity, Integer(Text.length()) + 1);
    FCaret = FSelStart = FSelEnd = FSelAnchor = 0;
    FFirstVisible = 0;
    // Makes the AdjustWidth call inside Changed widen the editor for this text once.
    FShowWhole = true;
    Changed();
}

void TTabEdit::SetTextSelected(const String& Text) {
    SetText(Text);
    // SetText leaves the caret at 0 with nothing selected, so the selection is made after it.
    FSelStart = FSelAnchor = 0;
    FSelEnd = FCaret = Length();
    if (FView->CanFocus()) FView->SetFocus();
    if (CanFocus()) SetFocus();
    Invalidate();
}

void TTabEdit::InsertTextAtCaret(const String& Text) {
    // Blank text is ignored before anything is touched, so the selection stays.
    if (Trim(Text).isEmpty()) return;
    InsertText(Text);
    if (CanFocus()) SetFocus();
}

// Each character goes through TypeChar, so those a cell cannot store are skipped and the length
// limit holds. The selection goes first, even if no character is accepted.
void TTabEdit::InsertText(const String& Text) {
    DeleteSelection();
    for (QChar Ch : Text) TypeChar(Ch);
}

void TTabEdit::SetEditorText(const String& Text, TSetTextMode Mode) {
    if (Mode == stmInsert) InsertTextAtCaret(Text);
    else SetTextSelected(Text);
}

// Does not look at FReadOnly. The message handlers and DeleteChars test it before they call.
void TTabEdit::DeleteSelection() {
    if (FSelStart == FSelEnd) return;
    const Integer S = std::min(FSelStart, FSelEnd), E = std::max(FSelStart, FSelEnd);
    FBuffer.remove(S, E - S);
    FCaret = FSelStart = FSelEnd = FSelAnchor = S;
    // Comparing with the undo text, rather than just setting True, makes the cell unmodified again
    // once the edits lead back to that text.
    SetModified(FBuffer != FUndoBuffer);
    Changed();
}

void TTabEdit::TypeChar(QChar Ch) {
    // Control characters (Ctrl+C, Ctrl+V, Ctrl+Z, ... arrive as such) type nothing and keep the selection.
    if (!IsCellChar(Ch)) return;
    DeleteSelection();
    // With FCapacity 6 the limit is 5 characters. Typing "x" at position 2 of "abcd " drops the
    // last space and gives "abxcd". In a full text with no space at either end, the character is
    // not inserted.
    if (Length() >= FCapacity - 1) {
        // A full buffer makes room from a space at its end, else from one at its start.
        if (Length() > 0 && FBuffer.back() == QLatin1Char(' ')) {
            FBuffer.chop(1);
        } else if (Length() > 0 && FBuffer.front() == QLatin1Char(' ')) {
            FBuffer.remove(0, 1);
            // The removed space stood before the caret, so the caret moves back with the text it
            // was next to.
            if (FCaret > 0) --FCaret;
        }
    }
    if (Length() < FCapacity - 1) {
        // Dropping the space at the end can leave the caret one past the text: a caret at 5 in
        // "abcd " becomes 4.
        FCaret = std::min(FCaret, Length());
        FBuffer.insert(FCaret, Ch);
        ++FCaret;
        FSelStart = FSelEnd = FSelAnchor = FCaret;
        FFresh = false;
    }
    SetModified(FBuffer != FUndoBuffer);
    Changed();
}

// Extending keeps FSelAnchor and orders the two ends: from anchor 4, position 2 selects 2 to 4 and
// position 7 selects 4 to 7. Clearing FFresh makes later arrow keys move within the text instead
// of going to the view.
void TTabEdit::SetCaret(Integer Pos, bool Extend) {
    FFresh = false;
    Pos = std::clamp(Pos, 0, Length());
    if (Extend) {
        FSelStart = std::min(FSelAnchor, Pos);
        FSelEnd = std::max(FSelAnchor, Pos);
    } else {
        FSelStart = FSelEnd = FSelAnchor = Pos;
    }
    FCaret = Pos;
    Invalidate();
    PlaceCaret();
    // The data is called for caret moves too, with the text unchanged, so a call is no proof of an
    // edit.
    if (TCustomTabData* D = FView->TabData()) D->OnChangeCellText(D, FCell.Y, FCell.X, FBuffer);
}

// Returns False when nothing was removed. With esClearOnly, deleting works even in a read-only
// editor.
bool TTabEdit::DeleteChars(bool Forward) {
    if (FReadOnly && !(FStyle & esClearOnly)) return false;
    if (FSelStart != FSelEnd) {
        DeleteSelection();
        return true;
    }
    // Index of the character to remove: with the caret at 3, Delete takes character 3 and
    // Backspace takes character 2. At either end of the text the index falls outside it.
    const Integer At = Forward ? FCaret : FCaret - 1;
    if (At < 0 || At >= Length()) return false;
    FBuffer.remove(At, 1);
    FCaret = FSelStart = FSelEnd = FSelAnchor = At;
    FFresh = false;
    SetModified(FBuffer != FUndoBuffer);
    Changed();
    return true;
}

// Posted messages are handled after the current handler has returned, so the view may then replace
// the editor without pulling it from under running code.
void TTabEdit::PostToView(UINT Msg, WPARAM W, LPARAM L) {
    if (FView->HandleAllocated()) PostMessage(FView->Handle(), Msg, W, L);
}

// Runs the view's handler before returning. The editor may be gone by then, so callers return at
// once or test FAlive.
LRESULT TTabEdit::SendToView(UINT Msg, WPARAM W, LPARAM L) {
    return FView->HandleAllocated() ? SendMessage(FView->Handle(), Msg, W, L) : 0;
}

void TTabEdit::WMSysKeyDown(TMessage& M) {
    if (!TakeTableShortCut(M)) INHERITED_MESSAGE(M);
}

void TTabEdit::WMKeyDown(TMessage& M) {
    if (TakeTableShortCut(M)) return;
    // A copy of the shared pointer, which stays valid even when the editor is destroyed below.
    const std::shared_ptr<bool> Alive = FAlive;
    const Word Key = Word(M.WParam);
    const bool Ctrl = KeyHeld(VK_CONTROL), Shift = KeyHeld(VK_SHIFT);
    // Backspace and Delete with Ctrl or Alt are somebody's shortcut, not editing.
    const bool Chord = Ctrl || KeyHeld(VK_MENU) || (M.LParam & AltMask);
    switch (Key) {
    case VK_TAB:
    case VK_RETURN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN: PostToView(WM_KEYDOWN, M.WParam, M.LParam); break;
    case VK_LEFT:
        // Left goes to the view when there is nothing further left in the text, when the editor is
        // still fresh, or with Ctrl. Right follows the same pattern at the text's end.
        if ((FCaret == 0 && FFirstVisible == 0) || FFresh || Ctrl) PostToView(WM_KEYDOWN, M.WParam, M.LParam);
        else SetCaret(FCaret - 1, Shift);
        break;
    case VK_RIGHT:
        if (FCaret >= Length() || FFresh || Ctrl) PostToView(WM_KEYDOWN, M.WParam, M.LParam);
        else SetCaret(FCaret + 1, Shift);
        break;
    case VK_HOME:
        if (FFresh) {
            PostToView(WM_KEYDOWN, M.WParam, M.LParam);
        } else {
            FFirstVisible = 0;
            SetCaret(0, Shift);
        }
        break;
    case VK_END:
        if (FFresh) PostToView(WM_KEYDOWN, M.WParam, M.LParam);
        else SetCaret(Length(), Shift);
        break;
    case VK_BACK:
        if (!Chord) DeleteChars(false);
        break;
    case VK_DELETE:
        if (!Chord) DeleteChars(true);
        break;
    case VK_ESCAPE:
        // The inherited handler runs first because the view's answer to Escape may destroy the
        // editor. The return skips the code below that uses its members.
        INHERITED_MESSAGE(M);
        SendToView(WM_KEYDOWN, M.WParam, M.LParam);
        return;
    case VK_F1:
        if (!(FStyle & (esHatched | esGray))) SendToView(WM_KEYDOWN, M.WParam, M.LParam);
        break;
    default: SendToView(WM_KEYDOWN, M.WParam, M.LParam); break;
    }
    if (!*Alive) return;
    // Scrolls two characters back when the caret has reached the left edge: with both at 5, the
    // view starts at 3 and the two characters before the caret show.
    if (FFirstVisible >= FCaret && FFirstVisible > 0) FFirstVisible = std::max(0, FFirstVisible - 2);
    INHERITED_MESSAGE(M);
    AdjustWidth();
}

void TTabEdit::WMKeyUp(TMessage& M) { PostToView(WM_KEYUP, M.WParam, M.LParam); }

void TTabEdit::WMChar(TMessage& M) {
    if (FReadOnly) return;
    TypeChar(QChar(char16_t(M.WParam)));
}

Integer TTabEdit::WWidth() {
    const Integer W = Canvas()->TextWidth(QStringLiteral("W"));
    // The fallback keeps the width positive, as PosAt divides by it.
    return W > 0 ? W : 8;
}

// Every character takes the width of a "W", the same grid on which Paint draws and PlaceCaret
// counts.
Integer TTabEdit::TextWidthFrom(Integer From, Integer To) { return std::max(0, To - From) * WWidth(); }

// Finds the gap between characters nearest to X. The text starts half a cell in, so with cells of
// 10 the gaps lie at 5, 15, 25, and X from 20 to 29 gives the one at 25. An X left of the window
// can reach characters scrolled out of sight.
Integer TTabEdit::PosAt(Integer X) {
    const Integer Cw = WWidth();
    const Integer Rel = X - Cw / 2;
    return std::clamp(FFirstVisible + (Rel + Cw / 2) / Cw, 0, Length());
}

// An esGrow editor widens with its text and may move left while there is room. Otherwise the text
// scrolls through FFirstVisible to keep the caret in sight.
void TTabEdit::AdjustWidth() {
    if (!FView) return;
    Canvas()->Font()->Assign(Font());
    const Integer Cw = WWidth();
    const Integer Bw = (FStyle & (esPullDown | esButton)) ? 2 * Cw - 2 : 0;
    const Integer Limit = FView->ClientWidth() - GetSystemMetrics(SM_CXHSCROLL);
    Integer L = Left(), W = Width();
    if (FShowWhole) {
        // A text handed over whole shows whole where the view has room, half a "W" clear of either side: the
        // editor widens past its cell ("Czarny", a colour's name in a column of five, showed as "Czarn").
        // Typing goes on by the rules below (a growing editor follows the text, others scroll it).
        FShowWhole = false;
        Integer Shown = Length();
        while (Shown > 0 && FBuffer[Shown - 1] == QLatin1Char(' ')) --Shown;
        // With cells of 10 and ink of 1 at the right, "Czarny" needs 60 + 10 + 1 = 71, so a column
        // of 50 widens to 71. If the left edge is at 300 and Limit is 340, the editor then moves
        // to 269. Spaces at the end do not count.
        const Integer TextNeed = std::min(TextWidthFrom(0, Shown) + Cw + FInk.Right, Limit);
        FOrigWidth = std::max(FOrigWidth, TextNeed);
        if (!(FStyle & (esGrow | esButton))) W = std::max(W, std::min(TextNeed + Bw, Limit));
        if (L + W > Limit) L = std::max(0, Limit - W);
    }
    // Each pass starts from the last one's position and width, until neither changes. The cap ends
    // the loop if two passes keep undoing each other.
    for (int Guard = 0; Guard < 100; ++Guard) {
        const Integer Tw = TextWidthFrom(FFirstVisible, Length());
        Integer NL = L, NW = W;
        if ((FStyle & esGrow) && (FFresh || Tw + Bw + Cw < Limit)) {
            // Past the limit, the editor moves left five cells per pass. Once the text fits from
            // the original left edge, it goes back there.
            if (L + Tw + Bw + Cw > Limit) NL = std::max(0, L - 5 * Cw);
            else if (FOrigLeft + Tw + Bw + Cw < Limit) NL = FOrigLeft;
            // The width changes in steps of a cell. With cells of 10, no button and a width of 80,
            // seven characters keep 80 and the eighth makes it 90. It does not go below the
            // original width unless Limit forces it.
            if (Tw < FOrigWidth) NW = FOrigWidth + Bw;
            else if (!(W - Cw <= Tw + Bw && Tw + Bw < W)) NW = Tw + Bw + Cw;
            NW = std::min(NW, Limit);
        } else {
            if ((FStyle & esButton) && !(FStyle & esGrow)) NW = FOrigWidth + Bw;
            if (Tw > 0)
                while (FFirstVisible < Length() && TextWidthFrom(FFirstVisible, FCaret) >= NW - Bw) ++FFirstVisible;
        }
        if (NL == L && NW == W) break;
        L = NL;
        W = NW;
    }
    if (L != Left() || W != Width()) SetBounds(L, Top(), W, Height());
}

// Half the text height caps the width for wide fonts. With a cell of 8 and a text height of 16,
// the button is 14 pixels wide, the room AdjustWidth reserves as 2 * Cw - 2.
TRect TTabEdit::ButtonRect() {
    Canvas()->Font()->Assign(Font());
    const Integer W = std::min(WWidth(), Canvas()->TextHeight(QStringLiteral("W")) / 2);
    return TRect(Width() - 2 * W + 1, 1, Width() - 1, Height() - 1);
}

// Shared by Paint and WMLButtonDown, so the square drawn is the square that reacts.
TRect TTabEdit::FillHandle() const {
    return TRect(Width() - 6, Height() - 6, Width(), Height());
}

Integer TTabEdit::TextTop() {
    const Integer Th = FTextHeight;
    // Inside the two-pixel frame with the ink above and below the text's cell.
    const Integer Lowest = 2 + FInk.Top, Highest = Height() - 2 - Th - FInk.Bottom;
    // Centres the text within those bounds. If the editor is too low for both, the top bound wins
    // and the ink above the text stays clear of the frame.
    return Lowest > Highest ? Lowest : std::clamp((Height() - Th) / 2, Lowest, Highest);
}

void TTabEdit::PlaceCaret() {
    if (!FCaretMade || !HandleAllocated()) return;
    const Integer Cw = Canvas()->TextWidth(QStringLiteral("W"));
    // Starts from the same half-cell margin as the text in Paint. A caret scrolled off to the left
    // is shown at that margin.
    SetCaretPos(Cw / 2 + std::max(0, FCaret - FFirstVisible) * Cw, TextTop());
}

void TTabEdit::Paint() {
    TCanvas* C = Canvas();
    C->Font()->Assign(Font());
    const TRect R = ClientRect();
    C->Brush()->SetColor(Color());
    if (FStyle & esHatched) C->Brush()->SetBitmap(GetHatchBitmap());
    C->FillRect(R);
    // The hatch must come off the brush before the later fills and frames use it.
    C->Brush()->SetBitmap(nullptr);
    const Integer Cw = WWidth();
    const Integer Th = C->TextHeight(QStringLiteral("W"));
    if (!(FStyle & esHatched)) {
        TColor FontColor = Font()->Color();
        if (FStyle & esGray) FontColor = clGrayText;
        else if (FStyle & esRed) FontColor = clRed;
        else if (FStyle & esBlue) FontColor = clBlue;
        C->Font()->SetColor(FontColor);
        const String Shown = FBuffer.mid(FFirstVisible);
        const Integer X = Cw / 2, Y = TextTop();
        C->Brush()->SetStyle(bsClear);
        TextOutCells(C, X, Y, Integer(Shown.length()), Shown, Cw);
        C->Brush()->SetStyle(bsSolid);
        if ((FFocused || FKeepSelection) && !(FStyle & esGray) && FSelStart != FSelEnd) {
            // The selection takes the ink above and below the cells too.
            const Integer S = std::max(FSelStart, FFirstVisible), E = std::max(FSelEnd, FFirstVisible);
            // The part scrolled off to the left is cut away: selecting 1 to 6 with FFirstVisible 3
            // inverts three cells from the margin. Inverting has to follow the text drawing, as it
            // works on the pixels already there.
            TRect Sel(X + (S - FFirstVisible) * Cw, std::max(2, Y - FInk.Top), X + (E - FFirstVisible) * Cw,
                      std::min(R.Height() - 2, Y + Th + FInk.Bottom));
            InvertRect(C->Handle(), &Sel);
        }
    }
    if (FStyle & (esPullDown | esButton)) {
        const TRect B = ButtonRect();
        if (FBtnStyle == btnsSpin) DrawSpinButton(C, B, FBtnStyle, true, FButtonPressed);
        else DrawEditButton(C, B, FBtnStyle, true, FButtonPressed);
    }
    if (!(FStyle & esHatched)) {
        C->Brush()->SetColor(clBlack);
        // Two nested one-pixel frames make the two-pixel frame that TextTop and the constructor
        // allow for.
        C->FrameRect(R);
        TRect In = R;
        InflateRect(&In, -1, -1);
        C->FrameRect(In);
        if (!FView->ReadOnly()) C->FillRect(FillHandle());
    }
}

void TTabEdit::WMLButtonDown(TMessage& M) {
    const TPoint P(M.XPos(), M.YPos());
    const TRect H = FillHandle();
    // Tested before the button, because the two areas overlap in the bottom right corner.
    if (!(FStyle & esHatched) && !FView->ReadOnly() && P.X >= H.Left && P.Y >= H.Top) {
        // The fill drag itself belongs to the view: from the current cell, the view taking the mouse.
        TTab* View = FView;
        if (View->CommitEditor()) View->StartFillDrag();
        return;
    }
    const TRect B = ButtonRect();
    if ((FStyle & (esPullDown | esButton)) && P.X >= B.Left && P.X < B.Right && P.Y >= B.Top && P.Y < B.Bottom) {
        FButtonPressed = true;
        // Draws the pressed button before the call below, which may take a while to return.
        Repaint();
        if (TCustomTabData* D = FView->TabData()) {
            const TPoint Org = ClientToScreen(TPoint(0, 0));
            D->DoCellPullDown(this, FCell.Y, D->ViewToDataCol(FCell.X), Org.X, Org.Y, Width(), Height(), FBuffer);
        }
        FButtonPressed = false;
        Invalidate();
        return;
    }
    if (CanFocus()) SetFocus();
    // An esClearOnly editor takes the focus but gets no caret position or selection from the
    // mouse.
    if (!(FStyle & esClearOnly)) {
        FMouseSelecting = true;
        SetCaret(PosAt(P.X), KeyHeld(VK_SHIFT));
    }
}

void TTabEdit::WMLButtonUp(TMessage& M) {
    FMouseSelecting = false;
    PostToView(WM_LBUTTONUP, M.WParam, M.LParam);
}

// A double click acts as F1 in the view.
void TTabEdit::WMLButtonDblClk(TMessage&) { PostToView(WM_KEYDOWN, VK_F1, 0); }

void TTabEdit::WMMButtonDown(TMessage& M) { PostToView(WM_MBUTTONDOWN, M.WParam, M.LParam); }

void TTabEdit::WMMouseMove(TMessage& M) {
    INHERITED_MESSAGE(M);
    const TPoint P(M.XPos(), M.YPos());
    // The button state is tested as well, so a release that went to another window does not leave
    // the selection following the mouse.
    if (FMouseSelecting && (M.WParam & MK_LBUTTON)) {
        SetCaret(PosAt(P.X), true);
        return;
    }
    if (FStyle & esHatched) {
        SetHint(LoadMessageText(10139, {}));
    } else if (TCustomTabData* D = FView->TabData()) {
        String Hint;
        D->GetHint(FCell.Y, FCell.X, Hint, this->Hint());
        SetHint(Hint);
    }
}

void TTabEdit::WMSetFocus(TMessage& M) {
    INHERITED_MESSAGE(M);
    FFocused = true;
    FKeepSelection = false;
    if (!(FStyle & (esClearOnly | esHatched | esGray))) {
        // The caret gets thicker with the font: a text height of 16 gives 16 / 10 + 1 = 2 pixels.
        CreateCaret(Handle(), nullptr, Canvas()->TextHeight(QStringLiteral("W")) / 10 + 1,
                    Canvas()->TextHeight(QStringLiteral("W")));
        // Must be set before PlaceCaret, which does nothing without it. A new caret is hidden
        // until ShowCaret.
        FCaretMade = true;
        PlaceCaret();
        ShowCaret(Handle());
    }
    FView->EditorGotFocus();
    Invalidate();
}

void TTabEdit::WMKillFocus(TMessage& M) {
    INHERITED_MESSAGE(M);
    // With FKeepSelection set, the selection stays painted after the focus has gone. WMSetFocus
    // clears the flag again.
    if (!FKeepSelection) FFocused = false;
    if (FCaretMade) {
        DestroyCaret();
        FCaretMade = false;
    }
    // WParam is the window that receives the focus. While the view itself is changing the editor,
    // the loss of focus is not reported.
    if (!FView->EditorChanging()) PostToView(TM_EDITORLEFT, M.WParam, 0);
    Invalidate();
}

// Asks for all keys, so that a dialog does not use Tab, Enter, Escape or the arrows for its own
// navigation.
void TTabEdit::WMGetDlgCode(TMessage& M) { M.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTCHARS; }

void TTabEdit::WMGetTextLength(TMessage& M) { M.Result = Length(); }

void TTabEdit::EMSetSel(TMessage& M) {
    Integer S = Integer(M.WParam), E = Integer(M.LParam);
    // A start of 0 with a negative end selects everything, as in a standard edit control.
    if (S == 0 && E < 0) E = Length();
    S = std::clamp(S, 0, Length());
    E = std::clamp(E, 0, Length());
    // The ends may come in either order: 5 and 2 select 2 to 5, with the anchor at 5.
    FSelAnchor = S;
    FSelStart = std::min(S, E);
    FSelEnd = std::max(S, E);
    FCaret = FSelEnd;
    Invalidate();
    PlaceCaret();
}

void TTabEdit::WMCut(TMessage& M) {
    WMCopy(M);
    if (!FReadOnly) DeleteSelection();
}

void TTabEdit::WMCopy(TMessage&) {
    if (FStyle & esGray) return;  // Copy is disabled in grey cells
    if (FSelStart == FSelEnd) return;
    Clipboard()->SetAsText(FBuffer.mid(FSelStart, FSelEnd - FSelStart));
}

void TTabEdit::WMPaste(TMessage& M) {
    const String Text = Clipboard()->AsText();
    // Text with a carriage return, tab or TabSeparator covers several cells and is left to the
    // view, as is an empty text. A lone line feed does not count, and TypeChar drops it.
    const bool SingleCell = !Text.isEmpty() && !Text.contains(QLatin1Char('\r')) && !Text.contains(QLatin1Char('\t')) &&
                            !Text.contains(TabSeparator);
    if (!SingleCell) {
        PostToView(WM_PASTE, M.WParam, M.LParam);
        return;
    }
    if (!FReadOnly) InsertText(Text);
}

void TTabEdit::WMClear(TMessage&) {
    if (FReadOnly) return;
    // With nothing selected, this works like the Delete key and removes the character after the
    // caret.
    if (FSelStart == FSelEnd) DeleteChars(true);
    else DeleteSelection();
}

void TTabEdit::WMUndo(TMessage& M) {
    if (!FModified) {
        SendToView(WM_UNDO, M.WParam, M.LParam);
        return;
    }
    // Undo is a single step back to FUndoBuffer, however many edits were made. The current text is
    // kept for TMRedo.
    FRedoText = FBuffer;
    FBuffer = FUndoBuffer;
    FCaret = FSelStart = FSelEnd = FSelAnchor = 0;
    FModified = false;
    FRedoPending = true;
    Changed();
}

void TTabEdit::TMRedo(TMessage& M) {
    if (!FRedoPending) {
        SendToView(TM_REDO, M.WParam, M.LParam);
        return;
    }
    FBuffer = FRedoText;
    FCaret = FSelStart = FSelEnd = FSelAnchor = 0;
    // Also clears FRedoPending, so the next undo is again handled here and the next redo goes to
    // the view.
    SetModified(true);
    Changed();
}

// Sent rather than posted, so the view's result gets back to the caller.
void TTabEdit::TMForward(TMessage& M) { M.Result = SendToView(M.Msg, M.WParam, M.LParam); }
