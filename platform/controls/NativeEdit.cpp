// The EDIT window class: single-line and multi-line text editing with selection, caret, undo, the
// clipboard, margins and a formatting rectangle, answering the EM_* messages and sending EN_* to its
// parent, as the system's edit control does.
#include "platform/controls/NativeListBox.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

namespace {
using namespace Native;

// Lines tile the text: Start + Length + Break is the Start of the next line. For "ab", CR LF, "cd"
// the entries are {0,2,2} and {4,2,0}.
struct TLine {
    int Start = 0;   // index of the first character
    int Length = 0;  // characters shown (without the line break)
    int Break = 0;   // characters of the hard break that ends it (0 for a wrapped or the last line)
};

// State of one edit window, shared by all the functions below. A function that changes Text must
// bring Anchor and Caret back inside it and then run Layout, because positions, painting and
// scrolling read the cached Lines.
struct TEditData : TBaseData {
    QString Text;
    // Anchor is the end of the selection that stays put and Caret the end that moves, so either
    // may be the larger. Both are character indexes from 0 to the text length, and equal values
    // mean no selection.
    int Anchor = 0, Caret = 0;
    int LeftMargin = 1, RightMargin = 1;
    TRect Rect;            // formatting rectangle (client coordinates)
    bool OwnRect = false;  // set by EM_SETRECT(NP)
    int Limit = 0x7FFFFFFE;
    bool Modified = false;
    // Null means the text is shown as it is.
    QChar Password;
    // There is one undo level: UndoText, UndoAnchor and UndoCaret hold a full snapshot, which
    // counts only while this is true.
    bool CanUndo = false;
    QString UndoText;
    int UndoAnchor = 0, UndoCaret = 0;
    int XOffset = 0;  // pixels scrolled to the left
    int TopLine = 0;  // first line shown (multi-line)
    // Never empty once the window exists: WM_NCCREATE adds a first entry and Layout leaves at
    // least one, so indexing with the result of LineOf is valid even for empty text.
    std::vector<TLine> Lines;
    // True from a button press until release, loss of capture or loss of focus; mouse moves extend
    // the selection only during that time.
    bool Selecting = false;
    bool Focused = false;
    // A client x in pixels; -1 means no goal is held and the next vertical move takes the caret's
    // own x.
    int GoalX = -1;   // caret column kept across up/down moves
    HWND Combo = nullptr;  // the combo box this edit belongs to

    // The selection is the half-open range from SelStart up to but not including SelEnd.
    int SelStart() const { return std::min(Anchor, Caret); }
    int SelEnd() const { return std::max(Anchor, Caret); }
};

TStateTable<TEditData>& Table() {
    static TStateTable<TEditData> T;
    return T;
}

bool Multi(HWND W) { return HasStyle(W, ES_MULTILINE); }
bool ReadOnly(HWND W) { return HasStyle(W, ES_READONLY); }

// Each character becomes one password character, so an index into the shown string is also an
// index into the real text. Measuring, hit testing and painting depend on that.
QString Shown(const TEditData* D, const QString& S) {
    if (D->Password.isNull() || Multi(D->Wnd)) return S;
    return QString(S.length(), D->Password);
}

// At least 1, because IndexAt and VisibleLines divide by it.
int LineHeight(const TEditData* D) {
    TMeasureDC M(FontOf(D));
    return std::max(1, M.LineHeight());
}

// Wraps the text into lines: at hard breaks (CR LF, or a lone LF or CR), and for a multi-line edit
// without horizontal scrolling also at the formatting rectangle's width, after blanks where possible.
void Layout(TEditData* D) {
    D->Lines.clear();
    const QString& T = D->Text;
    // A single-line edit is one entry covering the whole text, whatever characters it holds.
    if (!Multi(D->Wnd)) {
        D->Lines.push_back({0, int(T.length()), 0});
        return;
    }
    const bool Wrap = !HasStyle(D->Wnd, ES_AUTOHSCROLL) && !(D->Bars & WS_HSCROLL);
    // The width comes from Rect, so DefaultRect has to run before Layout whenever the client size
    // or margins change.
    const int Width = std::max(1, D->Rect.Width());
    TMeasureDC M(FontOf(D));
    int Pos = 0;
    const int N = int(T.length());
    // The loop ends at the paragraph that reaches the end of the text, so a trailing break yields
    // a last empty line: "a" plus CR LF gives {0,1,2} and {3,0,0}. Empty text gives {0,0,0}.
    for (;;) {
        int End = Pos;
        while (End < N && T[End] != QLatin1Char('\r') && T[End] != QLatin1Char('\n')) ++End;
        int Break = 0;
        if (End < N) Break = (T[End] == QLatin1Char('\r') && End + 1 < N && T[End + 1] == QLatin1Char('\n')) ? 2 : 1;
        // Wrapping of the paragraph Pos..End.
        int Start = Pos;
        while (Wrap && Start < End) {
            int Fit = 0;
            TSize S;
            const QString Para = T.mid(Start, End - Start);
            GetTextExtentExPoint(M.Dc(), Para, Width, &Fit, nullptr, &S);
            if (Fit >= Para.length()) break;
            // Takes at least one character even when none fits; otherwise Start would not advance
            // and the loop would not end.
            Fit = std::max(Fit, 1);
            // Used as it stands when no blank fits. For "one two three" with Fit 9, the scan back
            // from "one two t" finds the blank at index 7, so Cut is 8 and the next line starts
            // with "three".
            int Cut = Fit;
            // Break after the last blank that fits; a word longer than the line is cut.
            for (int I = Fit; I > 0; --I)
                if (Para[I - 1] == QLatin1Char(' ') || Para[I - 1] == QLatin1Char('\t')) {
                    Cut = I;
                    break;
                }
            // Break 0 marks a soft wrap: no character lies between this line and the next, so its
            // end index equals the next line's Start.
            D->Lines.push_back({Start, Cut, 0});
            Start += Cut;
        }
        // The rest of the paragraph, possibly empty, carries the hard break.
        D->Lines.push_back({Start, End - Start, Break});
        if (End >= N) break;
        Pos = End + Break;
    }
}

// Searches from the end for the last line that starts at or before Index. An index inside a CR LF
// therefore belongs to the line it ends, and an index on a soft wrap belongs to the later line.
int LineOf(const TEditData* D, int Index) {
    for (int I = int(D->Lines.size()) - 1; I >= 0; --I)
        if (Index >= D->Lines[size_t(I)].Start) return I;
    return 0;
}

// Derives the formatting rectangle from the client area and margins, unless the owner has set one.
// The right edge is held at or beyond the left, so a window narrower than its margins gets width
// 0, not a negative one.
void DefaultRect(TEditData* D) {
    if (D->OwnRect) return;
    TRect C;
    GetClientRect(D->Wnd, &C);
    D->Rect = TRect(C.Left + D->LeftMargin, C.Top + (Multi(D->Wnd) ? 0 : 1), std::max(C.Left + D->LeftMargin, C.Right - D->RightMargin), C.Bottom);
}

int TextWidth(const TEditData* D, const QString& S) {
    TMeasureDC M(FontOf(D));
    return M.Width(Shown(D, S));
}

// Client x of the line's first character, after alignment and horizontal scrolling. PosOf, IndexAt
// and Paint share it, which keeps caret, hit testing and drawing in step.
int LineLeft(const TEditData* D, int Line) {
    const TLine& L = D->Lines[size_t(Line)];
    const DWORD S = Style(D->Wnd);
    int X = D->Rect.Left;
    if (S & (ES_CENTER | ES_RIGHT)) {
        const int W = TextWidth(D, D->Text.mid(L.Start, L.Length));
        // When both alignment styles are set, centring wins.
        if ((S & ES_RIGHT) && !(S & ES_CENTER)) X = D->Rect.Right - W;
        else if (S & ES_CENTER) X = D->Rect.Left + (D->Rect.Width() - W) / 2;
        // A single line too wide for the rectangle starts at its left edge, so scrolling can reach
        // its beginning. With Left 1, width 100 and text 140 wide, centring alone would give -19.
        if (!Multi(D->Wnd)) X = std::max(X, D->Rect.Left);
    }
    return X - D->XOffset;
}

// Client position of the caret before character Index.
TPoint PosOf(const TEditData* D, int Index) {
    const int Line = LineOf(D, Index);
    const TLine& L = D->Lines[size_t(Line)];
    // An index inside the line break is measured as the end of the visible text, so the caret
    // never goes past it.
    const int X = LineLeft(D, Line) + TextWidth(D, D->Text.mid(L.Start, std::min(Index, L.Start + L.Length) - L.Start));
    const int Y = D->Rect.Top + (Line - D->TopLine) * LineHeight(D);
    return TPoint(X, Y);
}

// The character position nearest to a client point.
int IndexAt(const TEditData* D, TPoint P) {
    int Line = 0;
    if (Multi(D->Wnd)) {
        const int H = LineHeight(D);
        // Rows above the rectangle are counted downwards from -1, since integer division rounds
        // towards zero and would put a point just above it in row 0. With height 16 and Top 0, y
        // -1 to -16 give row -1 and y -17 gives -2.
        int Row = P.Y < D->Rect.Top ? -1 - (D->Rect.Top - P.Y - 1) / H : (P.Y - D->Rect.Top) / H;
        // Points beyond the text pick the first or last line, which lets a drag outside the window
        // keep selecting.
        Line = std::clamp(D->TopLine + Row, 0, int(D->Lines.size()) - 1);
    }
    const TLine& L = D->Lines[size_t(Line)];
    const int X = P.X - LineLeft(D, Line);
    if (X <= 0) return L.Start;
    TMeasureDC M(FontOf(D));
    const QString S = Shown(D, D->Text.mid(L.Start, L.Length));
    int Prev = 0;
    // Measures growing prefixes, as PosOf does, rather than adding up single widths, so a click
    // and the caret it places agree.
    for (int I = 1; I <= S.length(); ++I) {
        const int W = M.Width(S.left(I));
        // The halfway point of the character decides the side. For one spanning 10 to 18, x 13
        // gives the index before it and x 14 the index after it.
        if (X < W) return L.Start + ((X - Prev) * 2 < (W - Prev) ? I - 1 : I);
        Prev = W;
    }
    return L.Start + L.Length;
}

// Counts whole lines only, but at least one, so paging still moves in a very short rectangle.
int VisibleLines(const TEditData* D) { return std::max(1, D->Rect.Height() / LineHeight(D)); }

void UpdateScrollBars(TEditData* D) {
    if (!Multi(D->Wnd)) return;
    if (D->Bars & WS_VSCROLL) {
        SCROLLINFO SI;
        SI.fMask = SIF_ALL | SIF_DISABLENOSCROLL;  // an edit keeps its bars, greyed when not needed
        SI.nMin = 0;
        // nMax is the last line's index. With 20 lines and a page of 5, the highest position is 19
        // - 5 + 1 = 15, the same limit that Scroll computes as 20 - 5.
        SI.nMax = std::max(0, int(D->Lines.size()) - 1);
        SI.nPage = UINT(VisibleLines(D));
        SI.nPos = D->TopLine;
        SetScrollInfo(D->Wnd, SB_VERT, &SI, TRUE);
    }
    if (D->Bars & WS_HSCROLL) {
        // TLine stores no widths, so the lines are measured here to find the scroll range.
        int Widest = 0;
        for (size_t I = 0; I < D->Lines.size(); ++I)
            Widest = std::max(Widest, TextWidth(D, D->Text.mid(D->Lines[I].Start, D->Lines[I].Length)));
        SCROLLINFO SI;
        SI.fMask = SIF_ALL | SIF_DISABLENOSCROLL;  // an edit keeps its bars, greyed when not needed
        SI.nMin = 0;
        SI.nMax = Widest;
        SI.nPage = UINT(std::max(1, D->Rect.Width()));
        SI.nPos = D->XOffset;
        SetScrollInfo(D->Wnd, SB_HORZ, &SI, TRUE);
    }
}

void PlaceCaret(TEditData* D) {
    // The caret exists only between WM_SETFOCUS and WM_KILLFOCUS.
    if (!D->Focused) return;
    TPoint P = PosOf(D, D->Caret);
    SetCaretPos(P.X, P.Y);
}

// Scrolls so that the caret shows.
void ScrollToCaret(TEditData* D) {
    // Needs Lines to match the text, so after an edit Layout must have run. The horizontal and
    // vertical offsets are settled before the scroll bars and the system caret are updated from
    // them.
    const TPoint P = PosOf(D, D->Caret);
    const int Width = D->Rect.Width();
    // Going left scrolls a quarter of the width further than needed, so that the next few moves
    // need no scrolling. With Left 1, width 100, offset 60 and the caret at x -9, the new offset
    // is 60 - 10 - 25 = 25.
    if (P.X < D->Rect.Left) D->XOffset = std::max(0, D->XOffset - (D->Rect.Left - P.X) - Width / 4);
    else if (P.X >= D->Rect.Right) D->XOffset += P.X - D->Rect.Right + 1 + (Multi(D->Wnd) ? 0 : Width / 4);
    if (D->XOffset > 0 && !Multi(D->Wnd)) {
        // Never leave empty room at the right of a single line that is scrolled.
        const int Full = TextWidth(D, D->Text);
        // The extra pixel leaves room for the caret after the last character: text 150 wide in a
        // width of 100 may scroll by at most 51.
        D->XOffset = std::max(0, std::min(D->XOffset, Full - Width + 1));
    }
    if (Multi(D->Wnd)) {
        const int Line = LineOf(D, D->Caret);
        if (Line < D->TopLine) D->TopLine = Line;
        else if (Line >= D->TopLine + VisibleLines(D)) D->TopLine = Line - VisibleLines(D) + 1;
    }
    UpdateScrollBars(D);
    PlaceCaret(D);
}

// The common end of every text change; callers set Text, Anchor and Caret first. Layout comes
// before scrolling because the caret is located through Lines, and the parent is told last, when
// the edit is consistent again.
void Changed(TEditData* D, bool Notify) {
    Layout(D);
    ScrollToCaret(D);
    InvalidateRect(D->Wnd, nullptr, TRUE);
    if (!Notify) return;
    NotifyParent(D->Wnd, EN_UPDATE);
    // The parent may destroy the window while handling EN_UPDATE.
    if (!D->Dead) NotifyParent(D->Wnd, EN_CHANGE);
}

// Accepts any integers and clamps them to the text. GoalX is left alone, so callers that move the
// caret sideways reset it themselves.
void SetSel(TEditData* D, int Anchor, int Caret) {
    const int N = int(D->Text.length());
    Anchor = std::clamp(Anchor, 0, N);
    Caret = std::clamp(Caret, 0, N);
    // Never between the two characters of a CR LF.
    auto Snap = [&](int I) { return (I > 0 && I < N && D->Text[I - 1] == QLatin1Char('\r') && D->Text[I] == QLatin1Char('\n')) ? I - 1 : I; };
    // For "a", CR, LF, "b", index 2 becomes 1.
    Anchor = Snap(Anchor), Caret = Snap(Caret);
    if (Anchor == D->Anchor && Caret == D->Caret) return;
    D->Anchor = Anchor, D->Caret = Caret;
    ScrollToCaret(D);
    InvalidateRect(D->Wnd, nullptr, FALSE);
}

// Must run before the text or selection changes. QString shares its data until one side is
// modified, so keeping the whole text is cheap at this point.
void SaveUndo(TEditData* D) {
    D->CanUndo = true;
    D->UndoText = D->Text;
    D->UndoAnchor = D->Anchor;
    D->UndoCaret = D->Caret;
}

// Replaces the selection with S as typing does (the limit cuts it); false when nothing changed.
bool ReplaceSel(TEditData* D, QString S, bool Undoable) {
    const int Start = D->SelStart(), End = D->SelEnd();
    // The selected characters are about to go, so they count as free space: limit 10, length 8 and
    // 3 selected leave room for 5. The result is negative when the limit was lowered below the
    // present length.
    const int Room = D->Limit - (int(D->Text.length()) - (End - Start));
    bool Cut = false;
    if (int(S.length()) > Room) {
        S = S.left(std::max(0, Room));
        Cut = true;
    }
    // Nothing to insert and nothing to remove. An empty S with a selection goes on and deletes it.
    if (S.isEmpty() && Start == End) {
        if (Cut) NotifyParent(D->Wnd, EN_MAXTEXT);
        return false;
    }
    if (Undoable) SaveUndo(D);
    D->Text.replace(Start, End - Start, S);
    D->Anchor = D->Caret = Start + int(S.length());
    D->Modified = true;
    D->GoalX = -1;
    Changed(D, true);
    // Sent after the shortened text is in place and announced; the notifications inside Changed
    // may have destroyed the window.
    if (Cut && !D->Dead) NotifyParent(D->Wnd, EN_MAXTEXT);
    return true;
}

// Callers filter before ReplaceSel applies the limit, because changing case can lengthen text: the
// German sharp s becomes "SS" in upper case.
QString Filter(HWND W, QString S) {
    const DWORD St = Style(W);
    if (St & ES_UPPERCASE) S = S.toUpper();
    else if (St & ES_LOWERCASE) S = S.toLower();
    if (!(St & ES_MULTILINE)) {
        // A single line keeps the first line of what is pasted.
        for (int I = 0; I < S.length(); ++I)
            if (S[I] == QLatin1Char('\r') || S[I] == QLatin1Char('\n')) {
                S = S.left(I);
                break;
            }
    }
    return S;
}

void Copy(TEditData* D) {
    // Masked text must not reach the clipboard, and without a selection the clipboard keeps what
    // it has.
    if (D->SelStart() == D->SelEnd() || !D->Password.isNull()) return;
    if (auto* C = QGuiApplication::clipboard()) C->setText(D->Text.mid(D->SelStart(), D->SelEnd() - D->SelStart()));
}

void Clear(TEditData* D) {
    if (ReadOnly(D->Wnd) || D->SelStart() == D->SelEnd()) return;
    ReplaceSel(D, QString(), true);
}

void Paste(TEditData* D) {
    if (ReadOnly(D->Wnd)) return;
    auto* C = QGuiApplication::clipboard();
    if (!C) return;
    QString S = C->text();
    if (!Multi(D->Wnd)) S = Filter(D->Wnd, S);
    else if (Style(D->Wnd) & (ES_UPPERCASE | ES_LOWERCASE)) S = Filter(D->Wnd, S);
    // One non-digit rejects the whole paste: "12a" inserts nothing. The test follows the filter,
    // so in a single-line edit "12", CR LF, "ab" is already cut to "12" and passes.
    if (HasStyle(D->Wnd, ES_NUMBER))
        for (QChar Ch : S)
            if (!Ch.isDigit()) {
                MessageBeep(0);
                return;
            }
    ReplaceSel(D, S, true);
}

void Undo(TEditData* D) {
    if (!D->CanUndo || ReadOnly(D->Wnd)) return;
    // The undo buffer swaps with the text, so a second undo redoes.
    std::swap(D->Text, D->UndoText);
    // The selections swap along with the texts. After typing "c" behind "ab", undo shows "ab" and
    // keeps "abc", and a second undo brings "abc" back; CanUndo stays true throughout.
    const int A = D->UndoAnchor, C = D->UndoCaret;
    D->UndoAnchor = D->Anchor, D->UndoCaret = D->Caret;
    D->Anchor = std::min(A, int(D->Text.length()));
    D->Caret = std::min(C, int(D->Text.length()));
    D->Modified = true;
    Changed(D, true);
}

bool IsWordChar(QChar C) { return C.isLetterOrNumber() || C == QLatin1Char('_'); }

// Skips separators, then the word before them: in "foo, bar" it goes from 5 to 0.
int WordLeft(const TEditData* D, int I) {
    while (I > 0 && !IsWordChar(D->Text[I - 1])) --I;
    while (I > 0 && IsWordChar(D->Text[I - 1])) --I;
    return I;
}

// Skips the rest of the word, then the separators, and stops where the next word starts: in "foo,
// bar" it goes from 0 to 5.
int WordRight(const TEditData* D, int I) {
    const int N = int(D->Text.length());
    while (I < N && IsWordChar(D->Text[I])) ++I;
    while (I < N && !IsWordChar(D->Text[I])) ++I;
    return I;
}

// The caret moved to Index by a key: with Shift the selection follows, else it collapses there.
void MoveCaret(TEditData* D, int Index, bool Extend) { SetSel(D, Extend ? D->Anchor : Index, Index); }

// Up/Down/PageUp/PageDown in a multi-line edit.
void MoveLines(TEditData* D, int Delta, bool Extend) {
    const TPoint P = PosOf(D, D->Caret);
    // The first vertical move records the caret's x and later ones reuse it, so passing through a
    // short line does not lose the column.
    if (D->GoalX < 0) D->GoalX = P.X;
    const int Line = std::clamp(LineOf(D, D->Caret) + Delta, 0, int(D->Lines.size()) - 1);
    const int H = LineHeight(D);
    const int Goal = D->GoalX;
    // Aims at the middle of the target row. The row may lie outside the view, as IndexAt also
    // handles rows above and below it.
    int Index = IndexAt(D, TPoint(Goal, D->Rect.Top + (Line - D->TopLine) * H + H / 2));
    // At the end of a wrapped line the index already belongs to the following line; taking the
    // target's start keeps the move from going one line too far.
    if (LineOf(D, Index) != Line) Index = D->Lines[size_t(Line)].Start;
    MoveCaret(D, Index, Extend);
    D->GoalX = Goal;
}

// Returns true when the key is consumed; otherwise EditProc hands it to DefWindowProc.
bool KeyDown(TEditData* D, WORD Key) {
    // GetKeyState sets the high bit for a key that is down, which makes the value negative.
    const bool Shift = GetKeyState(VK_SHIFT) < 0, Ctrl = GetKeyState(VK_CONTROL) < 0;
    const int N = int(D->Text.length());
    switch (Key) {
    case VK_LEFT:
        D->GoalX = -1;
        // A plain arrow key with a selection drops it and goes to its near side instead of moving
        // by one.
        if (!Shift && D->Anchor != D->Caret && !Ctrl) MoveCaret(D, D->SelStart(), false);
        else {
            int I = Ctrl ? WordLeft(D, D->Caret) : D->Caret - 1;
            if (I > 0 && D->Text[I] == QLatin1Char('\n') && D->Text[I - 1] == QLatin1Char('\r')) --I;
            MoveCaret(D, std::max(0, I), Shift);
        }
        return true;
    case VK_RIGHT:
        D->GoalX = -1;
        if (!Shift && D->Anchor != D->Caret && !Ctrl) MoveCaret(D, D->SelEnd(), false);
        else {
            int I = Ctrl ? WordRight(D, D->Caret) : D->Caret + 1;
            // Steps over both characters of a CR LF. Moving by one would land between them, and
            // SetSel would put the caret back where it was, so it could never leave the line this
            // way.
            if (!Ctrl && D->Caret < N - 1 && D->Text[D->Caret] == QLatin1Char('\r') && D->Text[D->Caret + 1] == QLatin1Char('\n')) ++I;
            MoveCaret(D, std::min(N, I), Shift);
        }
        return true;
    case VK_HOME:
        D->GoalX = -1;
        MoveCaret(D, Ctrl || !Multi(D->Wnd) ? 0 : D->Lines[size_t(LineOf(D, D->Caret))].Start, Shift);
        return true;
    case VK_END: {
        D->GoalX = -1;
        const TLine& L = D->Lines[size_t(LineOf(D, D->Caret))];
        MoveCaret(D, Ctrl || !Multi(D->Wnd) ? N : L.Start + L.Length, Shift);
        return true;
    }
    case VK_UP:
    case VK_DOWN:
        if (!Multi(D->Wnd)) {
            // With no lines to move between, up and down act as one character left and right.
            MoveCaret(D, Key == VK_UP ? std::max(0, D->Caret - 1) : std::min(N, D->Caret + 1), Shift);
            return true;
        }
        MoveLines(D, Key == VK_UP ? -1 : 1, Shift);
        return true;
    case VK_PRIOR:
    case VK_NEXT:
        if (!Multi(D->Wnd)) return false;
        MoveLines(D, (Key == VK_PRIOR ? -1 : 1) * VisibleLines(D), Shift);
        return true;
    case VK_DELETE:
        if (ReadOnly(D->Wnd)) return true;
        // Shift+Delete is the older shortcut for cut.
        if (Shift) {
            Copy(D);
            Clear(D);
        } else if (D->Anchor != D->Caret) {
            Clear(D);
        } else if (D->Caret < N) {
            const int Len = (D->Caret + 1 < N && D->Text[D->Caret] == QLatin1Char('\r') && D->Text[D->Caret + 1] == QLatin1Char('\n')) ? 2 : 1;
            // Selects the range to delete by setting Anchor directly, which avoids a scroll and
            // repaint for a selection that vanishes at once. Ctrl extends it to the next word's
            // start.
            D->Anchor = D->Caret + (Ctrl ? WordRight(D, D->Caret) - D->Caret : Len);
            ReplaceSel(D, QString(), true);
        }
        return true;
    case VK_INSERT:
        if (Ctrl) Copy(D);
        else if (Shift) Paste(D);
        return true;
    default: return false;
    }
}

// Ctrl with a letter arrives as a control code from 0x01 to 0x1A, so the shortcuts are handled
// here, ahead of the check that drops the remaining codes below 0x20.
void Char(TEditData* D, char16_t Ch) {
    switch (Ch) {
    case 0x03: Copy(D); return;          // Ctrl+C
    case 0x16: Paste(D); return;         // Ctrl+V
    case 0x18: Copy(D); Clear(D); return;  // Ctrl+X
    case 0x1A: Undo(D); return;          // Ctrl+Z
    case 0x01: SetSel(D, 0, int(D->Text.length())); return;  // Ctrl+A
    case 0x08:                           // Backspace
        if (ReadOnly(D->Wnd)) return;
        // Without a selection, the character before the caret is selected first, or both
        // characters of a CR LF, so that ReplaceSel does the deleting in either case.
        if (D->Anchor == D->Caret) {
            if (D->Caret == 0) return;
            int I = D->Caret - 1;
            if (I > 0 && D->Text[I] == QLatin1Char('\n') && D->Text[I - 1] == QLatin1Char('\r')) --I;
            D->Anchor = I;
        }
        ReplaceSel(D, QString(), true);
        return;
    case u'\r':
        // Enter is stored as CR LF, the pair that the caret and delete code treats as one unit.
        if (Multi(D->Wnd) && !ReadOnly(D->Wnd)) ReplaceSel(D, QStringLiteral("\r\n"), true);
        return;
    case u'\t':
        if (Multi(D->Wnd) && !ReadOnly(D->Wnd)) ReplaceSel(D, QStringLiteral("\t"), true);
        return;
    default: break;
    }
    if (Ch < 0x20 || Ch == 0x7F || ReadOnly(D->Wnd)) return;
    if (HasStyle(D->Wnd, ES_NUMBER) && !QChar(Ch).isDigit()) {
        MessageBeep(0);
        return;
    }
    ReplaceSel(D, Filter(D->Wnd, QString(QChar(Ch))), true);
}

void Paint(TEditData* D) {
    PAINTSTRUCT PS;
    HDC Dc = BeginPaint(D->Wnd, &PS);
    if (!Dc) return;
    const bool Enabled = IsWindowEnabled(D->Wnd);
    // Read-only and disabled edits take the static colours, as the system's edit does.
    HBRUSH Back = ControlColor(D->Wnd, Dc, (ReadOnly(D->Wnd) || !Enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                               (ReadOnly(D->Wnd) || !Enabled) ? COLOR_BTNFACE : COLOR_WINDOW, COLOR_WINDOWTEXT);
    // Read after ControlColor, so a text colour set on the device context there is used; a
    // disabled edit replaces it with grey.
    const COLORREF TextColor = Enabled ? GetTextColor(Dc) : GetSysColor(COLOR_GRAYTEXT);
    TRect C;
    GetClientRect(D->Wnd, &C);
    // Fills the whole client area, because WM_ERASEBKGND reports the background as done without
    // drawing.
    FillRect(Dc, &C, Back);
    HGDIOBJ OldFont = SelectObject(Dc, reinterpret_cast<HGDIOBJ>(FontOf(D)));
    SetBkMode(Dc, TRANSPARENT);
    IntersectClipRect(Dc, C.Left, C.Top, C.Right, C.Bottom);
    const int H = LineHeight(D);
    const bool ShowSel = D->Focused || HasStyle(D->Wnd, ES_NOHIDESEL);
    const int S0 = D->SelStart(), S1 = D->SelEnd();
    const int First = Multi(D->Wnd) ? D->TopLine : 0;
    for (int I = First; I < int(D->Lines.size()); ++I) {
        const int Y = D->Rect.Top + (I - First) * H;
        // A row is skipped only if it starts below the area, so a partly visible last line is
        // still drawn.
        if (Y >= C.Bottom || (Multi(D->Wnd) && Y >= D->Rect.Bottom)) break;
        const TLine& L = D->Lines[size_t(I)];
        const QString Line = Shown(D, D->Text.mid(L.Start, L.Length));
        int X = LineLeft(D, I);
        // Draws one stretch of the line, given in text indexes, and moves X on by its width; the
        // pieces must be drawn from left to right.
        auto Piece = [&](int From, int To, bool Selected) {
            if (To <= From) return;
            const QString P = Line.mid(From - L.Start, To - From);
            TSize Sz;
            GetTextExtentPoint32(Dc, P, &Sz);
            if (Selected) {
                TRect R(X, Y, X + Sz.cx, Y + H);
                FillSys(Dc, R, COLOR_HIGHLIGHT);
                SetTextColor(Dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            } else {
                SetTextColor(Dc, TextColor);
            }
            TextOut(Dc, X, Y, P);
            X += Sz.cx;
        };
        const int LEnd = L.Start + L.Length;
        if (ShowSel && S0 != S1) {
            // Clamping both ends to the line splits it into plain, selected and plain, with empty
            // pieces skipped. For a line from 10 to 20 and a selection from 5 to 14, nothing is
            // drawn first, then 10 to 14 selected, then 14 to 20 plain.
            Piece(L.Start, std::clamp(S0, L.Start, LEnd), false);
            Piece(std::clamp(S0, L.Start, LEnd), std::clamp(S1, L.Start, LEnd), true);
            Piece(std::clamp(S1, L.Start, LEnd), LEnd, false);
        } else {
            Piece(L.Start, LEnd, false);
        }
    }
    SelectObject(Dc, OldFont);
    EndPaint(D->Wnd, &PS);
}

void Scroll(TEditData* D, int Bar, int Code, int Pos) {
    if (Bar == SB_VERT) {
        // The furthest top line that still fills the view; 0 when all lines fit.
        const int Max = std::max(0, int(D->Lines.size()) - VisibleLines(D));
        int Top = D->TopLine;
        switch (Code) {
        case SB_LINEUP: --Top; break;
        case SB_LINEDOWN: ++Top; break;
        case SB_PAGEUP: Top -= VisibleLines(D); break;
        case SB_PAGEDOWN: Top += VisibleLines(D); break;
        case SB_TOP: Top = 0; break;
        case SB_BOTTOM: Top = Max; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: Top = Pos; break;
        default: return;
        }
        Top = std::clamp(Top, 0, Max);
        // At the limit nothing moves, so the parent gets no notification and nothing is repainted.
        if (Top == D->TopLine) return;
        D->TopLine = Top;
        NotifyParent(D->Wnd, EN_VSCROLL);
    } else {
        const int Step = std::max(1, TMeasureDC(FontOf(D)).AveCharWidth());
        int X = D->XOffset;
        switch (Code) {
        case SB_LINELEFT: X -= Step; break;
        case SB_LINERIGHT: X += Step; break;
        case SB_PAGELEFT: X -= D->Rect.Width(); break;
        case SB_PAGERIGHT: X += D->Rect.Width(); break;
        case SB_LEFT: X = 0; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: X = Pos; break;
        default: return;
        }
        X = std::max(0, X);
        if (X == D->XOffset) return;
        D->XOffset = X;
        NotifyParent(D->Wnd, EN_HSCROLL);
    }
    // The parent may have destroyed the window while handling the scroll notification.
    if (D->Dead) return;
    UpdateScrollBars(D);
    PlaceCaret(D);
    InvalidateRect(D->Wnd, nullptr, FALSE);
}

LRESULT EditProc(HWND W, UINT Msg, WPARAM WP, LPARAM LP) {
    if (Msg == WM_NCCREATE) {
        TEditData* D = Table().Create(W);
        if (const auto* CS = reinterpret_cast<const CREATESTRUCT*>(LP)) D->Text = CS->lpszName;
        // A provisional line, so that messages arriving before WM_CREATE find Lines filled.
        D->Lines.push_back({0, int(D->Text.length()), 0});
        D->Bars = Style(W) & (WS_HSCROLL | WS_VSCROLL);
        return DefWindowProc(W, Msg, WP, LP);
    }
    TEditData* D = Table().Get(W);
    // Covers messages that arrive before WM_NCCREATE or after WM_NCDESTROY.
    if (!D) return DefWindowProc(W, Msg, WP, LP);
    // Lives until the handler returns, since many cases read D->Dead after calls that can destroy
    // the window.
    TUse Guard(D);
    switch (Msg) {
    case WM_CREATE:
        if (!Multi(W)) D->Text = Filter(W, D->Text);
        // The rectangle first, then the lines that wrap to its width.
        DefaultRect(D);
        Layout(D);
        return 0;
    case WM_NCDESTROY:
        Table().Remove(W);
        return DefWindowProc(W, Msg, WP, LP);
    case WM_SIZE:
        DefaultRect(D);
        Layout(D);
        ScrollToCaret(D);
        InvalidateRect(W, nullptr, TRUE);
        return 0;
    case WM_STYLECHANGED:
        Layout(D);
        InvalidateRect(W, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        D->Font = reinterpret_cast<HFONT>(WP);
        DefaultRect(D);
        Layout(D);
        ScrollToCaret(D);
        if (LP) InvalidateRect(W, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(D->Font);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(D); return 0;
    case WM_ENABLE: InvalidateRect(W, nullptr, TRUE); return 0;
    case WM_GETDLGCODE:
        // In a dialog, a multi-line edit also asks for keys such as Enter that the dialog would
        // otherwise take.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | (Multi(W) ? UINT(DLGC_WANTALLKEYS) : 0u);
    case WM_SETTEXT: {
        // LP points to a QString here, not to a character array; WM_GETTEXT, EM_GETLINE and
        // EM_REPLACESEL use the same convention.
        QString S = LP ? *reinterpret_cast<const QString*>(LP) : QString();
        if (!Multi(W)) S = Filter(W, S);
        if (int(S.length()) > D->Limit) S = S.left(D->Limit);
        // Replaces the text directly rather than through ReplaceSel: new text from the owner
        // starts unmodified, with no undo and scrolled to the start.
        D->Text = S;
        D->Anchor = D->Caret = 0;
        D->XOffset = 0;
        D->TopLine = 0;
        D->Modified = false;
        D->CanUndo = false;
        D->GoalX = -1;
        // A multi-line edit does not announce text set by its owner.
        Changed(D, !Multi(W));
        return TRUE;
    }
    case WM_GETTEXT: {
        if (!LP) return 0;
        auto* Out = reinterpret_cast<QString*>(LP);
        *Out = D->Text.left(int(std::min<WPARAM>(WP, 0x7FFFFFFF)));
        return Out->length();
    }
    case WM_GETTEXTLENGTH: return D->Text.length();
    case WM_SETFOCUS:
        // Set before PlaceCaret, which does nothing without it.
        D->Focused = true;
        CreateCaret(W, nullptr, 1, LineHeight(D));
        PlaceCaret(D);
        ShowCaret(W);
        InvalidateRect(W, nullptr, FALSE);
        NotifyParent(W, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        D->Focused = false;
        D->Selecting = false;
        DestroyCaret();
        InvalidateRect(W, nullptr, FALSE);
        NotifyParent(W, EN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        // The owning combo box sees the key first; a nonzero answer means it used it. It may also
        // destroy this edit, hence the check that follows.
        if (D->Combo && SendMessage(D->Combo, ComboKeyMessage(), WP, LP)) return 0;
        if (D->Dead || KeyDown(D, WORD(WP))) return 0;
        return DefWindowProc(W, Msg, WP, LP);
    case WM_CHAR: Char(D, char16_t(WP)); return 0;
    case WM_LBUTTONDOWN: {
        if (GetFocus() != W) SetFocus(W);
        // SetFocus sends EN_SETFOCUS to the parent, which may destroy the window.
        if (D->Dead) return 0;
        const int I = IndexAt(D, LParamToPoint(LP));
        D->GoalX = -1;
        SetSel(D, (WP & MK_SHIFT) ? D->Anchor : I, I);
        D->Selecting = true;
        SetCapture(W);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        const int I = IndexAt(D, LParamToPoint(LP));
        // Selects the word around the click plus the spaces after it: a double click inside "foo"
        // of "foo bar" selects 0 to 4.
        int A = I, B = I;
        while (A > 0 && IsWordChar(D->Text[A - 1])) --A;
        while (B < int(D->Text.length()) && IsWordChar(D->Text[B])) ++B;
        while (B < int(D->Text.length()) && D->Text[B] == QLatin1Char(' ')) ++B;
        SetSel(D, A, B);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (D->Selecting && GetCapture() == W) SetSel(D, D->Anchor, IndexAt(D, LParamToPoint(LP)));
        return 0;
    case WM_LBUTTONUP:
        if (D->Selecting) {
            // Cleared before the release, which itself sends WM_CAPTURECHANGED.
            D->Selecting = false;
            if (GetCapture() == W) ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED: D->Selecting = false; return 0;
    case WM_MOUSEWHEEL:
        if (!Multi(W)) return DefWindowProc(W, Msg, WP, LP);
        // One wheel message scrolls three lines in the direction of its sign; each step notifies
        // the parent, so Dead is tested between steps.
        for (int I = 0; I < 3 && !D->Dead; ++I) Scroll(D, SB_VERT, GET_WHEEL_DELTA_WPARAM(WP) > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        Scroll(D, Msg == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(WP), int(int16_t(HIWORD(WP))));
        return 0;
    case WM_COPY: Copy(D); return 0;
    case WM_CUT: Copy(D); Clear(D); return 0;
    case WM_PASTE: Paste(D); return 0;
    case WM_CLEAR: Clear(D); return 0;
    case WM_UNDO:
    case EM_UNDO: Undo(D); return D->CanUndo;
    case EM_CANUNDO: return D->CanUndo;
    case EM_EMPTYUNDOBUFFER: D->CanUndo = false; D->UndoText.clear(); return 0;
    case EM_GETSEL: {
        if (WP) *reinterpret_cast<DWORD*>(WP) = DWORD(D->SelStart());
        if (LP) *reinterpret_cast<DWORD*>(LP) = DWORD(D->SelEnd());
        // The packed result holds 16 bits for each end and is capped there; the pointers above
        // receive the full values.
        return MAKELRESULT(std::min(D->SelStart(), 0xFFFF), std::min(D->SelEnd(), 0xFFFF));
    }
    case EM_SETSEL: {
        const int Start = int(intptr_t(WP)), End = int(LP);
        const int N = int(D->Text.length());
        D->GoalX = -1;
        // A start of -1 removes the selection at the caret. Otherwise an end of -1 means the end
        // of the text, so 0 and -1 select everything.
        if (Start < 0) SetSel(D, D->Caret, D->Caret);
        else SetSel(D, Start, End < 0 ? N : End);
        return 0;
    }
    case EM_REPLACESEL:
        ReplaceSel(D, LP ? Filter(W, *reinterpret_cast<const QString*>(LP)) : QString(), WP != 0);
        // The older snapshot no longer leads to the present text, so a replacement that is not
        // undoable drops it.
        if (!D->Dead && !WP) D->CanUndo = false;
        return 0;
    case EM_GETMODIFY: return D->Modified;
    case EM_SETMODIFY: D->Modified = WP != 0; return 0;
    case EM_LIMITTEXT:
        // Zero restores the largest limit. Text already longer is kept; the limit acts on later
        // insertions and WM_SETTEXT.
        D->Limit = WP == 0 ? 0x7FFFFFFE : int(std::min<WPARAM>(WP, 0x7FFFFFFE));
        return 0;
    case EM_GETLIMITTEXT: return D->Limit;
    case EM_SETREADONLY: {
        LONG S = GetWindowLong(W, GWL_STYLE);
        SetWindowLong(W, GWL_STYLE, WP ? (S | LONG(ES_READONLY)) : (S & ~LONG(ES_READONLY)));
        InvalidateRect(W, nullptr, TRUE);
        return TRUE;
    }
    case EM_SETPASSWORDCHAR:
        if (Multi(W)) return 0;
        D->Password = WP ? QChar(char16_t(WP)) : QChar();
        {
            LONG S = GetWindowLong(W, GWL_STYLE);
            SetWindowLong(W, GWL_STYLE, WP ? (S | LONG(ES_PASSWORD)) : (S & ~LONG(ES_PASSWORD)));
        }
        Layout(D);
        ScrollToCaret(D);
        InvalidateRect(W, nullptr, TRUE);
        return 0;
    case EM_GETPASSWORDCHAR: return D->Password.unicode();
    case EM_SETMARGINS:
        if (WP & EC_LEFTMARGIN) D->LeftMargin = LOWORD(LP) == EC_USEFONTINFO ? 1 : LOWORD(LP);
        if (WP & EC_RIGHTMARGIN) D->RightMargin = HIWORD(LP) == EC_USEFONTINFO ? 1 : HIWORD(LP);
        // New margins cancel a rectangle set by the owner; otherwise DefaultRect would return
        // without applying them.
        D->OwnRect = false;
        DefaultRect(D);
        Layout(D);
        ScrollToCaret(D);
        InvalidateRect(W, nullptr, TRUE);
        return 0;
    case EM_GETMARGINS: return MAKELRESULT(D->LeftMargin, D->RightMargin);
    case EM_GETRECT:
        if (LP) *reinterpret_cast<TRect*>(LP) = D->Rect;
        return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
        if (LP) {
            D->Rect = *reinterpret_cast<const TRect*>(LP);
            D->OwnRect = true;
        } else {
            // A null rectangle returns to the one derived from the margins.
            D->OwnRect = false;
            DefaultRect(D);
        }
        Layout(D);
        ScrollToCaret(D);
        // EM_SETRECTNP is the variant without a repaint.
        if (Msg == EM_SETRECT) InvalidateRect(W, nullptr, TRUE);
        return 0;
    case EM_GETLINECOUNT: return LRESULT(D->Lines.size());
    case EM_LINEINDEX: {
        // -1 asks for the line holding the caret; a line past the end yields -1.
        const int Line = int(intptr_t(WP)) < 0 ? LineOf(D, D->Caret) : int(WP);
        return Line < int(D->Lines.size()) ? D->Lines[size_t(Line)].Start : -1;
    }
    case EM_LINELENGTH: {
        if (int(intptr_t(WP)) < 0) {
            // The characters of the selection's lines that are not selected.
            const TLine& A = D->Lines[size_t(LineOf(D, D->SelStart()))];
            const TLine& B = D->Lines[size_t(LineOf(D, D->SelEnd()))];
            // For a line from 0 to 10 with 3 to 8 selected this gives 3 + 2 = 5.
            return (D->SelStart() - A.Start) + (B.Start + B.Length - D->SelEnd());
        }
        // WP is a character index here, not a line number.
        return D->Lines[size_t(LineOf(D, int(WP)))].Length;
    }
    case EM_LINEFROMCHAR: return LineOf(D, int(intptr_t(WP)) < 0 ? D->SelStart() : int(WP));
    case EM_GETLINE: {
        const int Line = int(WP);
        if (Line < 0 || Line >= int(D->Lines.size()) || !LP) return 0;
        auto* Out = reinterpret_cast<QString*>(LP);
        *Out = D->Text.mid(D->Lines[size_t(Line)].Start, D->Lines[size_t(Line)].Length);
        return Out->length();
    }
    case EM_GETFIRSTVISIBLELINE: {
        // A single-line edit answers with the index of the first visible character instead of a
        // line.
        if (Multi(W)) return D->TopLine;
        return IndexAt(D, TPoint(D->Rect.Left, D->Rect.Top));
    }
    case EM_LINESCROLL:
        if (!Multi(W)) return FALSE;
        // LP is a line count relative to the present position, turned into an absolute one for
        // Scroll.
        if (int(LP)) Scroll(D, SB_VERT, SB_THUMBPOSITION, std::max(0, D->TopLine + int(LP)));
        if (!D->Dead && int(intptr_t(WP)))
            Scroll(D, SB_HORZ, SB_THUMBPOSITION, std::max(0, D->XOffset + int(intptr_t(WP)) * TMeasureDC(FontOf(D)).AveCharWidth()));
        return TRUE;
    case EM_SCROLL:
        if (!Multi(W)) return FALSE;
        Scroll(D, SB_VERT, int(WP), 0);
        return TRUE;
    case EM_SCROLLCARET: ScrollToCaret(D); InvalidateRect(W, nullptr, FALSE); return TRUE;
    case EM_POSFROMCHAR: {
        const int I = int(WP);
        // An index equal to the length is accepted: it is the caret position after the last
        // character.
        if (I < 0 || I > int(D->Text.length())) return -1;
        TPoint P = PosOf(D, I);
        return MAKELRESULT(P.X, P.Y);
    }
    case EM_CHARFROMPOS: {
        const int I = IndexAt(D, LParamToPoint(LP));
        return MAKELRESULT(std::min(I, 0xFFFF), LineOf(D, I));
    }
    case EM_SETTABSTOPS:
    case EM_FMTLINES: return TRUE;
    default:
        if (Msg == ComboEditMessage()) {
            D->Combo = reinterpret_cast<HWND>(WP);
            return 0;
        }
        return DefWindowProc(W, Msg, WP, LP);
    }
}
}  // namespace

// Without CS_DBLCLKS the window would not receive WM_LBUTTONDBLCLK, and selecting a word by double
// click would not work.
void RegisterEditClass() { RegisterControlClass(WC_EDIT, CS_DBLCLKS, EditProc, IDC_IBEAM); }
