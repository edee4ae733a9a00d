/*
 * Shows message boxes and builds message texts from string-table entries and parameters. The Show
 * and Ask functions choose a title, icon and buttons and end in MessageBoxText, where the text is
 * formatted, the box shown and the focus given back; MessagesEnabled turns them all off.
 * TParamsObject holds typed parameter lists, and its GetText has Expand fill the placeholders of
 * one or two texts, with one set of counters running through both.
 */
#include "Messages.h"

#include "platform/core/StringTable.h"
#include "platform/forms/Controls.h"
#include "platform/windows/WinApi.h"

IMPLEMENT_CLASS(TParamsObject, TObject)

bool MessagesEnabled = true;
// The application may choose other titles; these are the system's own from the start, so that no box
// appears without a title.
Integer DefaultTitleId = 500;
Integer ErrorTitleId = 501;
Integer HelpTitleId = 502;
Integer ConfirmTitleId = 503;
Integer WarningTitleId = 504;
Integer VersionTitleId = 505;
String ProductTitle = QStringLiteral("Ardol C.O.");

// A text whose placeholders do not fit the arguments is shown raw, so the user still gets a
// message.
String FormatOrAsIs(const String& Text, TConstArray Args) {
    try {
        return Format(Text, Args);
    } catch (const Exception&) {
        return Text;
    }
}

namespace {
// Without arguments Format is not called, so a percent sign in finished text, as in "100%", stays
// as it is.
String FormatSafely(const String& Text, TConstArray Args) { return Args.empty() ? Text : FormatOrAsIs(Text, Args); }
}  // namespace

String LoadMessageText(Integer MsgId, TConstArray Args) { return FormatSafely(LoadStr(MsgId), Args); }

Integer MessageBoxText(Integer TitleId, const String& Text, Word Flags, TConstArray Args) {
    // With messages off a question also answers IDOK, which is neither IDYES nor IDNO; callers
    // have to cope with that third answer.
    if (!MessagesEnabled) return IDOK;
    const String Caption = LoadStr(TitleId != 0 ? TitleId : DefaultTitleId);
    // The window that had the keyboard focus gets it back after the box.
    const HWND Focus = GetFocus();
    const Integer Result = ShowMessageBox(FormatSafely(Text, Args), Caption, uint32_t(Flags) | MB_TASKMODAL);
    // The window may have been destroyed while the box was open, hence the IsWindow test.
    if (Focus && IsWindow(Focus) && GetFocus() != Focus) SetFocus(Focus);
    return Result;
}

Integer MessageBoxById(Integer TitleId, Integer MsgId, Word Flags, TConstArray Args) {
    // Tested here too, so that no text is loaded for a box that will not appear.
    if (!MessagesEnabled) return IDOK;
    return MessageBoxText(TitleId, LoadStr(MsgId), Flags, Args);
}

Integer ShowErrorFmt(Integer MsgId, TConstArray Args) { return MessageBoxById(ErrorTitleId, MsgId, MB_ICONERROR, Args); }

Integer ShowError(Integer MsgId) { return MessageBoxById(ErrorTitleId, MsgId, MB_ICONERROR); }

Integer ShowErrorTextFmt(const String& Text, TConstArray Args) {
    return MessageBoxText(ErrorTitleId, Text, MB_ICONERROR, Args);
}

Integer ShowErrorText(const String& Text) { return MessageBoxText(ErrorTitleId, Text, MB_ICONERROR); }

Integer ShowInfo(Integer MsgId) { return MessageBoxById(ConfirmTitleId, MsgId, MB_ICONINFORMATION); }

Integer ShowHelpText(const String& Text) { return MessageBoxText(HelpTitleId, Text, MB_ICONINFORMATION); }

Integer AskYesNoFmt(Integer MsgId, TConstArray Args) {
    return MessageBoxById(ConfirmTitleId, MsgId, MB_YESNO | MB_ICONQUESTION, Args);
}

Integer AskYesNo(Integer MsgId) { return MessageBoxById(ConfirmTitleId, MsgId, MB_YESNO | MB_ICONQUESTION); }

Integer AskYesNoCancelFmt(Integer MsgId, TConstArray Args) {
    return MessageBoxById(ConfirmTitleId, MsgId, MB_YESNOCANCEL | MB_ICONQUESTION, Args);
}

// For F1, shows the help part of the control's hint. Key becomes 0 only when there is text to
// show; otherwise it stays VK_F1 and the caller can still act on it. The return value is IDOK in
// either case unless the box gives another.
Integer HandleHintHelpKey(TControl* Control, Word& Key) {
    if (!Control || Key != VK_F1) return IDOK;
    String Help;
    GetHintPart(Control->Hint(), Help);
    // Climbs to the nearest control with a help context of its own, or to the topmost parent when
    // none has one.
    TControl* Target = Control;
    while (Target->HelpContext() == 0 && Target->Parent()) Target = Target->Parent();
    // The destructor puts the help context back on each way out, by return or by exception, and
    // only after the help box has closed.
    struct TRestore {
        TControl* C;
        Integer Saved;
        ~TRestore() { C->SetHelpContext(Saved); }
    } Restore{Target, Target->HelpContext()};
    Target->SetHelpContext(-1);
    if (IsBlank(Help)) return IDOK;
    Key = 0;
    return ShowHelpText(Help);
}

void ShowControlHintHelp(TControl* Control) {
    if (!Control) return;
    if (Control->Is<TWinControl>()) {
        // The helper wants a key it can clear; the cleared value is not needed here.
        Word Key = VK_F1;
        HandleHintHelpKey(Control, Key);
    } else {
        ShowHelpText(Control->Hint());
    }
}

// ---------------------------------------------------------------------------------------------------
// TParamsObject

void TParamsObject::Clear() {
    ParamStrings.clear();
    ParamInts.clear();
    ParamFloats.clear();
    ParamItems.clear();
}

// An index outside the list gives an empty value, here and in the other getters, so a text with
// more placeholders than parameters still expands.
void TParamsObject::GetStr(Integer Index, String& S) const {
    S = Index >= 0 && Index < ParamStrings.size() ? ParamStrings[Index] : String();
}

String TParamsObject::GetStr(Integer Index) const {
    String S;
    GetStr(Index, S);
    return S;
}

Integer TParamsObject::GetInt(Integer Index) const {
    return Index >= 0 && size_t(Index) < ParamInts.size() ? ParamInts[size_t(Index)] : EmptyInt;
}

double TParamsObject::GetFloat(Integer Index) const {
    return Index >= 0 && size_t(Index) < ParamFloats.size() ? ParamFloats[size_t(Index)] : EmptyFloat;
}

void TParamsObject::GetItem(Integer Index, TParamsItem& Item) const {
    Item = Index >= 0 && size_t(Index) < ParamItems.size() ? ParamItems[size_t(Index)] : TParamsItem();
}

namespace {
// Each kind counts on its own: "%S %D %S" takes string 0, integer 0 and string 1. "%F" and "%G"
// share the float counter.
struct TCounters {
    Integer Strings = 0;
    Integer Ints = 0;
    Integer Floats = 0;
    Integer Items = 0;
};

bool IsDigit(const String& T, qsizetype I) { return I < T.size() && T[I] >= QLatin1Char('0') && T[I] <= QLatin1Char('9'); }

// One or two digits at T[I]; I moves past them.
Integer ReadNumber(const String& T, qsizetype& I) {
    Integer N = 0;
    // Stops after two digits: "123" gives 12 and the 3 remains text.
    for (int K = 0; K < 2 && IsDigit(T, I); ++K, ++I) N = N * 10 + (T[I].unicode() - '0');
    return N;
}

// "%D" and "%F" may carry a width and decimals right after the letter: 5, 12, 5.2.
bool ReadWidth(const String& T, qsizetype& I, Integer& Width, Integer& Decimals) {
    if (!IsDigit(T, I)) return false;
    Width = ReadNumber(T, I);
    Decimals = 0;
    // The point belongs to the width only when a digit follows. In "%D5." it ends the sentence and
    // stays in the text.
    if (I < T.size() && T[I] == QLatin1Char('.') && IsDigit(T, I + 1)) {
        ++I;
        Decimals = ReadNumber(T, I);
    }
    return true;
}

void Expand(const TParamsObject& P, Integer Id, TCounters& C, String& Out) {
    const String T = LoadStr(Id);
    // A missing text still leaves a trace: string 20047 followed by the number that was asked for.
    if (T.isEmpty()) {
        Out += LoadStr(20047) + QString::number(Id);
        return;
    }
    qsizetype Pos = 0;
    for (;;) {
        const qsizetype Pc = T.indexOf(QLatin1Char('%'), Pos);
        if (Pc < 0) break;
        Out += QStringView(T).mid(Pos, Pc - Pos);
        if (Pc + 1 >= T.size()) {
            // A lone "%" at the end stays as it is.
            Out += QLatin1Char('%');
            Pos = Pc + 1;
            break;
        }
        // Points behind the placeholder letter; ReadWidth moves it further when a width follows.
        qsizetype I = Pc + 2;
        Integer Width = 0, Decimals = 0;
        // Upper-casing makes "%d" and "%D" the same placeholder.
        switch (T[Pc + 1].toUpper().unicode()) {
        case '%': Out += QLatin1Char('%'); break;
        case 'D': {
            const Integer V = P.GetInt(C.Ints++);
            Out += ReadWidth(T, I, Width, Decimals) ? FloatToStrWD(Width, Decimals, EmptyIntToFloat(V)) : IntToStrW(V, 0);
            break;
        }
        case 'F': {
            const double V = P.GetFloat(C.Floats++);
            if (!ReadWidth(T, I, Width, Decimals)) Width = Decimals = 0;
            Out += FloatToStrWD(Width, Decimals, V);
            break;
        }
        case 'G': {
            const double V = P.GetFloat(C.Floats++);
            // An empty value adds nothing, but its place in the list is used up.
            if (V != EmptyFloat) Out += Format(QStringLiteral("%g"), {V});
            break;
        }
        case 'I': {
            TParamsItem Item;
            // An existing item with no text, code or number gives "[ /]"; when the items have run
            // out the result is "[/]".
            if (size_t(C.Items) < P.ParamItems.size()) {
                P.GetItem(C.Items++, Item);
                String S;
                Out += QLatin1Char('[');
                if (Item.TextId >= 1) Out += LoadStr(Item.TextId);
                Out += QLatin1Char(' ');
                if (Item.Code != -1) {
                    WordToBase36(Word(Item.Code), 0, S);
                    Out += S;
                }
                Out += QLatin1Char('/');
                if (Item.Number != EmptyInt) {
                    IntToBase36(Item.Number, 0, S);
                    Out += S;
                }
                Out += QLatin1Char(']');
            } else {
                Out += QLatin1String("[/]");
            }
            break;
        }
        case 'S': Out += P.GetStr(C.Strings++); break;
        default:
            // Not a placeholder: the "%" stays and the character after it is read as text.
            Out += QLatin1Char('%');
            // In "50% off" the "%" is added here and reading goes on at the space, so no character
            // is lost.
            I = Pc + 1;
            break;
        }
        Pos = I;
    }
    // Adds the text after the last placeholder; after a lone "%" at the end Pos equals the length
    // and nothing is added.
    Out += QStringView(T).mid(Pos);
}
}  // namespace

void TParamsObject::GetText(String& S) {
    // The second text goes on where the first stopped: if MsgId used two strings, the first "%S"
    // of MsgId2 takes the third.
    TCounters C;
    S.clear();
    Expand(*this, MsgId, C, S);
    if (MsgId2 != 0) {
        S += QLatin1Char(' ');
        Expand(*this, MsgId2, C, S);
    }
}
