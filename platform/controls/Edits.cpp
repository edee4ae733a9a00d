// TEdit and TMemo over the EDIT window.
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/ScreenMeasure.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

// ---- TCustomEdit ----

IMPLEMENT_CLASS(TCustomEdit, TWinControl)

BEGIN_CLASS(TEdit, TCustomEdit)
    PROPERTY("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect) DEFAULT(true)
    PROPERTY("AutoSize", &TCustomEdit::AutoSize, &TCustomEdit::SetAutoSize) DEFAULT(true)
    PROPERTY("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle) DEFAULT(bsSingle)
    PROPERTY("Caption", &TControl::Caption, &TControl::SetCaption) STORED(false)
    PROPERTY("CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase) DEFAULT(ecNormal)
    PROPERTY("HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection) DEFAULT(true)
    PROPERTY("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength) DEFAULT(0)
    PROPERTY("OEMConvert", &TCustomEdit::OEMConvert, &TCustomEdit::SetOEMConvert) DEFAULT(false)
    PROPERTY("PasswordChar", &TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar) DEFAULT(QChar())
    PROPERTY("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly) DEFAULT(false)
    PROPERTY("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop) DEFAULT(true)
    PROPERTY("Text", &TControl::Text, &TCustomEdit::SetText)
    PROPERTY("OnChange", &TCustomEdit::OnChange, &TCustomEdit::OnChange)
END_CLASS

BEGIN_MESSAGE_MAP(TCustomEdit, TWinControl)
    MESSAGE_HANDLER(CN_COMMAND, CNCommand)
    MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged)
    MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
END_MESSAGE_MAP

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    // csFixedHeight is what lets AdjustHeight set the height. TCustomMemo takes it out again.
    FControlStyle = TControlStyle{csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
    FWidth = 121;
    FHeight = 25;
    FTabStop = true;
    FColor = clWindow;
    // Replaces the height of 25 by one that fits the font, if the font can be measured.
    AdjustHeight();
}

// Turns the properties into window styles. Border, hidden selection, OEM conversion and letter
// case are read only here, so their setters recreate the window, while read-only and the password
// character also have messages of their own.
void TCustomEdit::CreateParams(TCreateParams& P) {
    inherited::CreateParams(P);
    CreateSubClass(P, WC_EDIT);
    P.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
    if (FBorderStyle == bsSingle) P.ExStyle |= WS_EX_CLIENTEDGE;
    if (!FHideSelection) P.Style |= ES_NOHIDESEL;
    if (FOEMConvert) P.Style |= ES_OEMCONVERT;
    if (FReadOnly) P.Style |= ES_READONLY;
    if (FCharCase == ecUpperCase) P.Style |= ES_UPPERCASE;
    else if (FCharCase == ecLowerCase) P.Style |= ES_LOWERCASE;
    if (!FPasswordChar.isNull()) P.Style |= ES_PASSWORD;
}

void TCustomEdit::CreateWnd() {
    // While the flag is set CNCommand drops EN_CHANGE, so giving the new window its text does not
    // raise OnChange.
    FCreating = true;
    try {
        inherited::CreateWnd();
    } catch (...) {
        // Without this reset a failed creation would leave the control deaf to later changes.
        FCreating = false;
        throw;
    }
    FCreating = false;
    // A limit of 0 asks the edit window for its own largest length.
    SendMessage(FHandle, EM_LIMITTEXT, WPARAM(FMaxLength), 0);
    if (!FPasswordChar.isNull()) SendMessage(FHandle, EM_SETPASSWORDCHAR, FPasswordChar.unicode(), 0);
    // From here on the state saved by DestroyWnd is put back, so that a recreated window keeps its
    // modified flag and selection. A saved start of 3 and length of 4 select 3 to 7.
    SendMessage(FHandle, EM_SETMODIFY, FModified, 0);
    if (FSavedSelStart || FSavedSelLength)
        SendMessage(FHandle, EM_SETSEL, WPARAM(FSavedSelStart), FSavedSelStart + FSavedSelLength);
}

void TCustomEdit::DestroyWnd() {
    // All three values live in the window, so they must be read before the inherited call destroys
    // it.
    FModified = SendMessage(FHandle, EM_GETMODIFY, 0, 0) != 0;
    FSavedSelStart = SelStart();
    FSavedSelLength = SelLength();
    inherited::DestroyWnd();
}

void TCustomEdit::Loaded() {
    inherited::Loaded();
    // AdjustHeight does nothing while the form is loading, so the height is settled here, once
    // font and border have been read.
    AdjustHeight();
}

void TCustomEdit::AdjustHeight() {
    if (!FAutoSize || IsLoading()) return;
    TEXTMETRIC TM;
    if (!ScreenTextMetrics(FFont->Handle(), &TM)) return;
    // The text and the sunken border with its margins, as a single-line edit needs.
    const int Extra = FBorderStyle == bsSingle ? 8 : 2;
    // With a text height of 16 the control becomes 24 high with a border and 18 without.
    if (FControlStyle.Contains(csFixedHeight)) SetHeight(TM.tmHeight + Extra);
}

void TCustomEdit::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    AdjustHeight();
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    AdjustHeight();
    RecreateWnd();
}

void TCustomEdit::SetCharCase(TEditCharCase Value) {
    if (FCharCase == Value) return;
    FCharCase = Value;
    // The window must have its new style before the text is converted. The style changes only what
    // is typed later, so text already there is converted by SetText below.
    RecreateWnd();
    if (Value == ecUpperCase) SetText(Text().toUpper());
    else if (Value == ecLowerCase) SetText(Text().toLower());
}

void TCustomEdit::SetHideSelection(bool Value) {
    if (FHideSelection == Value) return;
    FHideSelection = Value;
    RecreateWnd();
}

void TCustomEdit::SetMaxLength(Integer Value) {
    // A negative limit counts as 0. Text already longer than the limit is not cut.
    FMaxLength = std::max(0, Value);
    if (HandleAllocated()) SendMessage(FHandle, EM_LIMITTEXT, WPARAM(FMaxLength), 0);
}

void TCustomEdit::SetOEMConvert(bool Value) {
    if (FOEMConvert == Value) return;
    FOEMConvert = Value;
    RecreateWnd();
}

void TCustomEdit::SetPasswordChar(QChar Value) {
    if (FPasswordChar == Value) return;
    FPasswordChar = Value;
    if (HandleAllocated()) {
        // A null character sends 0, which makes the window show the text itself again. The window
        // does not redraw on this message, hence Invalidate.
        SendMessage(FHandle, EM_SETPASSWORDCHAR, Value.unicode(), 0);
        Invalidate();
    }
}

void TCustomEdit::SetReadOnly(bool Value) {
    if (FReadOnly == Value) return;
    FReadOnly = Value;
    if (HandleAllocated()) SendMessage(FHandle, EM_SETREADONLY, Value, 0);
}

void TCustomEdit::SetText(const String& Value) {
    // Setting the same text again does nothing, so it raises no OnChange and keeps the caret.
    if (GetText() == Value) return;
    FText = Value;
    if (FHandle) SetWindowText(FHandle, Value);
    // Leads to CMTextChanged, which raises OnChange only where no EN_CHANGE comes from a window,
    // so one assignment is not reported twice.
    Perform(CM_TEXTCHANGED);
}

bool TCustomEdit::Modified() {
    // While there is a window its flag is the true one. FModified only carries the value across
    // the time without a window.
    if (HandleAllocated()) return SendMessage(FHandle, EM_GETMODIFY, 0, 0) != 0;
    return FModified;
}

void TCustomEdit::SetModified(bool Value) {
    if (HandleAllocated()) SendMessage(FHandle, EM_SETMODIFY, Value, 0);
    else FModified = Value;
}

void TCustomEdit::Clear() { SetText(String()); }

void TCustomEdit::ClearSelection() { Perform(WM_CLEAR); }
void TCustomEdit::CopyToClipboard() { Perform(WM_COPY); }
void TCustomEdit::CutToClipboard() { Perform(WM_CUT); }
void TCustomEdit::PasteFromClipboard() { Perform(WM_PASTE); }
void TCustomEdit::Undo() {
    // The undo history belongs to the window, so without one there is nothing to undo.
    if (HandleAllocated()) SendMessage(FHandle, WM_UNDO, 0, 0);
}
void TCustomEdit::ClearUndo() {
    if (HandleAllocated()) SendMessage(FHandle, EM_EMPTYUNDOBUFFER, 0, 0);
}
bool TCustomEdit::CanUndo() { return HandleAllocated() && SendMessage(FHandle, EM_CANUNDO, 0, 0) != 0; }

void TCustomEdit::SelectAll() {
    // The range 0 to -1 means the whole text.
    if (HandleAllocated()) SendMessage(FHandle, EM_SETSEL, 0, -1);
}

Integer TCustomEdit::SelStart() {
    if (!HandleAllocated()) return FSavedSelStart;
    DWORD Start = 0, End = 0;
    SendMessage(FHandle, EM_GETSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
    return Integer(Start);
}

void TCustomEdit::SetSelStart(Integer Value) {
    if (!HandleAllocated()) {
        // Kept for CreateWnd to apply. The length is cleared because setting the start also drops
        // the selection when there is a window.
        FSavedSelStart = Value;
        FSavedSelLength = 0;
        return;
    }
    SendMessage(FHandle, EM_SETSEL, WPARAM(Value), Value);
}

Integer TCustomEdit::SelLength() {
    if (!HandleAllocated()) return FSavedSelLength;
    DWORD Start = 0, End = 0;
    SendMessage(FHandle, EM_GETSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
    return Integer(End - Start);
}

void TCustomEdit::SetSelLength(Integer Value) {
    if (!HandleAllocated()) {
        FSavedSelLength = Value;
        return;
    }
    const Integer Start = SelStart();
    // The start stays and only the end moves: start 2 and length 3 select 2 to 5.
    SendMessage(FHandle, EM_SETSEL, WPARAM(Start), Start + Value);
    SendMessage(FHandle, EM_SCROLLCARET, 0, 0);
}

String TCustomEdit::SelText() { return Text().mid(SelStart(), SelLength()); }

void TCustomEdit::SetSelText(const String& Value) {
    // Replacing the selection is done by the window, so it is created here if need be, with any
    // saved selection restored by CreateWnd.
    HandleNeeded();
    String V = Value;
    // LParam is the address of a String object here, not of characters as in plain Win32, so the
    // text is first copied to a variable. WParam 0 means the change cannot be undone.
    SendMessage(FHandle, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(&V));
}

void TCustomEdit::Change() { OnChange(this); }

void TCustomEdit::DoEnter() {
    // Tabbing into a single-line edit selects its text; a click places the caret instead.
    if (FAutoSelect && !FControlState.Contains(csLButtonDown) && HandleAllocated() &&
        !(GetWindowLong(FHandle, GWL_STYLE) & ES_MULTILINE))
        SelectAll();
    // Comes after the selection, so anything the inherited part does to it stands.
    inherited::DoEnter();
}

void TCustomEdit::CNCommand(TMessage& M) {
    // The high word of WParam holds the notification code. EN_CHANGE covers typing as well as text
    // set from code in a single-line window.
    if (HIWORD(M.WParam) == EN_CHANGE && !FCreating) Change();
}

void TCustomEdit::CMTextChanged(TMessage&) {
    // A multi-line window does not report text set by its owner, and no window reports anything.
    if (!HandleAllocated() || (GetWindowLong(FHandle, GWL_STYLE) & ES_MULTILINE)) Change();
}

void TCustomEdit::CMFontChanged(TMessage& M) {
    // The inherited handler goes first, so the height is worked out after the control has dealt
    // with its new font.
    INHERITED_MESSAGE(M);
    AdjustHeight();
}

// ---- TCustomMemo ----

IMPLEMENT_CLASS(TCustomMemo, TCustomEdit)

BEGIN_CLASS(TMemo, TCustomMemo)
    PROPERTY("Alignment", &TCustomMemo::Alignment, &TCustomMemo::SetAlignment) DEFAULT(taLeftJustify)
    PROPERTY("Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines)
    PROPERTY("ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars) DEFAULT(ssNone)
    PROPERTY("Text", &TControl::Text, &TCustomEdit::SetText) STORED(false)
    PROPERTY("WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns) DEFAULT(true)
    PROPERTY("WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs) DEFAULT(false)
    PROPERTY("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap) DEFAULT(true)
END_CLASS

BEGIN_MESSAGE_MAP(TCustomMemo, TCustomEdit)
    MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode)
END_MESSAGE_MAP

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner) {
    // The base constructor has already sized the control as a single-line edit, so the memo's own
    // size is set here, and automatic height is turned off.
    FWidth = 185;
    FHeight = 89;
    FAutoSize = false;
    FControlStyle.Exclude(csFixedHeight);
    FLines = std::make_unique<TMemoStrings>(this);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::CreateParams(TCreateParams& P) {
    inherited::CreateParams(P);
    // In a multi-line edit this style means no wrapping. The base class has set it, so it is taken
    // out here and put back below only when WordWrap is off.
    P.Style &= ~DWORD(ES_AUTOHSCROLL);
    P.Style |= ES_MULTILINE | ES_AUTOVSCROLL;
    if (!FWordWrap) P.Style |= ES_AUTOHSCROLL;
    if (FScrollBars == ssVertical || FScrollBars == ssBoth) P.Style |= WS_VSCROLL;
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) P.Style |= WS_HSCROLL;
    if (FAlignment == taRightJustify) P.Style |= ES_RIGHT;
    else if (FAlignment == taCenter) P.Style |= ES_CENTER;
}

void TCustomMemo::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    // Alignment, scroll bars and wrapping are creation styles in CreateParams, so a change needs a
    // new window.
    RecreateWnd();
}

void TCustomMemo::SetScrollBars(TScrollStyle Value) {
    if (FScrollBars == Value) return;
    FScrollBars = Value;
    RecreateWnd();
}

void TCustomMemo::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    RecreateWnd();
}

TPoint TCustomMemo::CaretPos() {
    if (!HandleAllocated()) return TPoint();
    DWORD Start = 0, End = 0;
    SendMessage(FHandle, EM_GETSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
    const int Line = int(SendMessage(FHandle, EM_LINEFROMCHAR, WPARAM(End), 0));
    const int Col = int(End) - int(SendMessage(FHandle, EM_LINEINDEX, WPARAM(Line), 0));
    return TPoint(Col, Line);
}

void TCustomMemo::SetCaretPos(TPoint Value) {
    HandleNeeded();
    // The reverse of CaretPos: the index of the line's first character plus the column.
    const int Index = int(SendMessage(FHandle, EM_LINEINDEX, WPARAM(Value.Y), 0)) + Value.X;
    SendMessage(FHandle, EM_SETSEL, WPARAM(Index), Index);
}

void TCustomMemo::KeyPress(QChar& Key) {
    inherited::KeyPress(Key);
    // The inherited call comes first, so key handlers still see Enter before it is cleared and the
    // memo ignores it.
    if (Key == QChar(u'\r') && !FWantReturns) Key = QChar();
}

void TCustomMemo::WMGetDlgCode(TMessage& M) {
    // The window's own answer is the base. The tab bit is then set or cleared explicitly, so it
    // follows WantTabs whatever the window said.
    DefaultHandler(M);
    if (FWantTabs) M.Result |= DLGC_WANTTAB;
    else M.Result &= ~LRESULT(DLGC_WANTTAB);
    // A multi-line edit claims all keys. Dropping that claim leaves Enter to the form when
    // WantReturns is off.
    if (!FWantReturns) M.Result &= ~LRESULT(DLGC_WANTALLKEYS);
}

// ---- TMemoStrings ----

IMPLEMENT_CLASS(TMemoStrings, TStrings)

QStringList TMemoStrings::TextLines() const {
    const String T = FMemo->Text();
    QStringList L;
    if (T.isEmpty()) return L;
    int Start = 0;
    const int N = int(T.length());
    for (int I = 0; I < N; ++I) {
        if (T[I] == QLatin1Char('\r') || T[I] == QLatin1Char('\n')) {
            L << T.mid(Start, I - Start);
            // CR LF is one line end, so its LF is skipped; a lone CR or LF also ends a line.
            if (T[I] == QLatin1Char('\r') && I + 1 < N && T[I + 1] == QLatin1Char('\n')) ++I;
            Start = I + 1;
        }
    }
    // Text after the last line end is a line too, but a final line end adds no empty one: "a", CR
    // LF, "b", CR LF gives two lines.
    if (Start < N) L << T.mid(Start);
    return L;
}

void TMemoStrings::SetTextLines(const QStringList& L) {
    String T;
    // Each line gets a line end, the last as well, which TextLines does not read back as an extra
    // line.
    for (const QString& S : L) T += S + QStringLiteral("\r\n");
    FMemo->SetText(T);
}

Integer TMemoStrings::GetCount() const {
    if (!FMemo->HandleAllocated()) return int(TextLines().size());
    // The window's lines (wrapped lines count); a last empty line is no line of the list.
    HWND H = FMemo->Handle();
    int N = int(SendMessage(H, EM_GETLINECOUNT, 0, 0));
    // EM_LINELENGTH takes a character index, not a line number, hence the inner EM_LINEINDEX. An
    // empty window reports 1 line, which becomes 0 here.
    if (N > 0 && SendMessage(H, EM_LINELENGTH, WPARAM(SendMessage(H, EM_LINEINDEX, WPARAM(N - 1), 0)), 0) == 0) --N;
    return N;
}

String TMemoStrings::Get(Integer Index) const {
    if (Index < 0 || Index >= GetCount()) Error("List index out of bounds (%1)", Index);
    if (!FMemo->HandleAllocated()) return TextLines().value(Index);
    QString S;
    // The window writes the line straight into the string object whose address is passed.
    SendMessage(FMemo->Handle(), EM_GETLINE, WPARAM(Index), reinterpret_cast<LPARAM>(&S));
    return S;
}

void TMemoStrings::Put(Integer Index, const String& S) {
    if (Index < 0 || Index >= GetCount()) Error("List index out of bounds (%1)", Index);
    if (!FMemo->HandleAllocated()) {
        QStringList L = TextLines();
        L[Index] = S;
        SetTextLines(L);
        return;
    }
    HWND H = FMemo->Handle();
    const int Start = int(SendMessage(H, EM_LINEINDEX, WPARAM(Index), 0));
    const int Len = int(SendMessage(H, EM_LINELENGTH, WPARAM(Start), 0));
    SendMessage(H, EM_SETSEL, WPARAM(Start), Start + Len);
    String V = S;
    SendMessage(H, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(&V));
}

void TMemoStrings::Insert(Integer Index, const String& S) {
    const int N = GetCount();
    // An index equal to the count is allowed and means adding at the end.
    if (Index < 0 || Index > N) Error("List index out of bounds (%1)", Index);
    if (!FMemo->HandleAllocated()) {
        QStringList L = TextLines();
        L.insert(Index, S);
        SetTextLines(L);
        return;
    }
    HWND H = FMemo->Handle();
    int Start;
    String Line;
    if (Index < N) {
        Start = int(SendMessage(H, EM_LINEINDEX, WPARAM(Index), 0));
        Line = S + QStringLiteral("\r\n");
    } else {
        // After the last line: the text gets a line end first if it has none.
        const String T = FMemo->Text();
        Start = int(T.length());
        Line = S + QStringLiteral("\r\n");
        // Adding "cd" to "ab" inserts CR LF, "cd", CR LF at position 2. Without the leading line
        // end the two would run together.
        if (!T.isEmpty() && !T.endsWith(QLatin1Char('\n'))) Line = QStringLiteral("\r\n") + Line;
    }
    SendMessage(H, EM_SETSEL, WPARAM(Start), Start);
    SendMessage(H, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(&Line));
}

void TMemoStrings::Delete(Integer Index) {
    const int N = GetCount();
    if (Index < 0 || Index >= N) Error("List index out of bounds (%1)", Index);
    if (!FMemo->HandleAllocated()) {
        QStringList L = TextLines();
        L.removeAt(Index);
        SetTextLines(L);
        return;
    }
    HWND H = FMemo->Handle();
    const int Start = int(SendMessage(H, EM_LINEINDEX, WPARAM(Index), 0));
    int End = int(SendMessage(H, EM_LINEINDEX, WPARAM(Index + 1), 0));
    // EM_LINEINDEX gives -1 when there is no next line. Then only the characters go, and the line
    // end left before them does not count as a line in GetCount.
    if (End < 0) End = Start + int(SendMessage(H, EM_LINELENGTH, WPARAM(Start), 0));
    SendMessage(H, EM_SETSEL, WPARAM(Start), End);
    String Empty;
    SendMessage(H, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(&Empty));
}

void TMemoStrings::Clear() { FMemo->SetText(String()); }

String TMemoStrings::GetTextStr() const { return FMemo->Text(); }

void TMemoStrings::SetTextStr(const String& Value) {
    // Any line ends become CR LF, as the window shows them.
    String T = Value;
    // Pairs are reduced to LF first. If lone CRs were replaced before that, each CR LF would turn
    // into two line ends.
    T.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    T.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    T.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    FMemo->SetText(T);
}

void TMemoStrings::SetUpdateState(bool Updating) {
    if (FMemo->HandleAllocated()) {
        SendMessage(FMemo->Handle(), WM_SETREDRAW, !Updating, 0);
        // Changes made while drawing was off have not been painted, so the whole memo is redrawn
        // once it is on again.
        if (!Updating) FMemo->Invalidate();
    }
}
