#pragma once
// Messages by number: message boxes whose title and text are string-table entries, boxes with a text
// given directly, and TParamsObject, a message number with typed parameters expanded into text later.
//
// Every box is task-modal, carries one of the six titles below and answers IDOK, IDCANCEL, IDYES or IDNO.
// While MessagesEnabled is False no box is shown and every box operation answers IDOK (which is neither
// IDYES nor IDNO: a caller that tests for IDYES takes it as a refusal).
#include "objects/tools/Tools.h"
#include "platform/core/Object.h"
#include "platform/core/SysUtils.h"
#include "platform/system/MessageBox.h"

#include <QStringList>

#include <vector>

class TControl;

extern bool MessagesEnabled;

// String-table ids of the box titles.
extern Integer DefaultTitleId;  // 500, boxes that name no title
extern Integer ErrorTitleId;    // 501
extern Integer HelpTitleId;     // 502, hint help
extern Integer ConfirmTitleId;  // 503, questions and information
extern Integer WarningTitleId;  // 504
extern Integer VersionTitleId;  // 505, the title with the program version
// The name the drawing and table code use for the default title.
inline Integer& MsgTitleId = DefaultTitleId;
extern String ProductTitle;     // "Ardol C.O."

// Sets MessagesEnabled for the life of the object and restores the previous value, also when an
// exception leaves.
class TMessagesEnabledScope {
public:
    explicit TMessagesEnabledScope(bool Enabled) : FSaved(MessagesEnabled) { MessagesEnabled = Enabled; }
    ~TMessagesEnabledScope() { MessagesEnabled = FSaved; }
    TMessagesEnabledScope(const TMessagesEnabledScope&) = delete;
    TMessagesEnabledScope& operator=(const TMessagesEnabledScope&) = delete;

private:
    bool FSaved;
};

// The one rule for texts shown to the user that are formatted on the way: Text formatted with Args, or,
// when its placeholders do not fit the arguments, Text as it stands. Never raises into the operation.
String FormatOrAsIs(const String& Text, TConstArray Args);

// Text of entry MsgId formatted with Args, or the entry itself when Args is empty. A text whose
// placeholders do not fit the arguments is given unformatted rather than failing.
String LoadMessageText(Integer MsgId, TConstArray Args);

// A TitleId of 0 means DefaultTitleId. MB_TASKMODAL is added to Flags.
Integer MessageBoxById(Integer TitleId, Integer MsgId, Word Flags, TConstArray Args = {});
Integer MessageBoxText(Integer TitleId, const String& Text, Word Flags, TConstArray Args = {});

// Error boxes (ErrorTitleId, MB_ICONERROR).
Integer ShowErrorFmt(Integer MsgId, TConstArray Args);
Integer ShowError(Integer MsgId);
Integer ShowErrorTextFmt(const String& Text, TConstArray Args);
Integer ShowErrorText(const String& Text);
// Information (ConfirmTitleId) and hint help (HelpTitleId) with MB_ICONINFORMATION.
Integer ShowInfo(Integer MsgId);
Integer ShowHelpText(const String& Text);
// Questions (ConfirmTitleId): Yes/No and Yes/No/Cancel with the question icon.
Integer AskYesNoFmt(Integer MsgId, TConstArray Args);
Integer AskYesNo(Integer MsgId);
Integer AskYesNoCancelFmt(Integer MsgId, TConstArray Args);

// F1 help from a control's hint, shown in a hint-help box. When Key is VK_F1 and the part of the control's
// Hint after the first "|" (the whole hint without one) is not blank, Key becomes 0 and that text is
// shown; meanwhile the control, or the first of its parents with a HelpContext (else the topmost one),
// holds the HelpContext -1 so that the platform's own F1 help does not start. Answers the box's result,
// 1 when nothing was shown.
Integer HandleHintHelpKey(TControl* Control, Word& Key);
// A windowed control as F1 pressed on it; any other control shows its whole Hint.
void ShowControlHintHelp(TControl* Control);

// One element of an installation named in a message ("%I"): a string-table text, a code and a number.
// In object streams it is a packed 10-byte record: Int32 TextId, Int16 Code, Int32 Number.
struct TParamsItem {
    Integer TextId = 0;       // less than 1: none
    SmallInt Code = -1;       // -1: none
    Integer Number = EmptyInt;  // none
};

// A message number with typed parameters, expanded by GetText:
//   %S the next string, %D the next integer, %F the next floating value (both with an optional width and
//   decimals: %D5.2, %F12), %G the next floating value in the general form, %I the next item, %% a "%".
// A second message MsgId2 is appended after a space, its placeholders continuing the same parameters.
class TParamsObject : public TObject {
    DECLARE_CLASS(TParamsObject, TObject)
public:
    TParamsObject() = default;

    Integer MsgId = 0;
    Integer MsgId2 = 0;
    QStringList ParamStrings;
    std::vector<Integer> ParamInts;
    std::vector<double> ParamFloats;
    std::vector<TParamsItem> ParamItems;

    // Empties the parameters; the ids stay.
    virtual void Clear();
    void AddStr(const String& S) { ParamStrings.append(S); }
    void AddInt(Integer Value) { ParamInts.push_back(Value); }
    Integer StrCount() const { return Integer(ParamStrings.size()); }

    // A parameter that was never supplied reads as the empty value of its type.
    void GetStr(Integer Index, String& S) const;
    String GetStr(Integer Index) const;
    Integer GetInt(Integer Index) const;
    double GetFloat(Integer Index) const;
    // An item that was never supplied reads as the item naming nothing.
    void GetItem(Integer Index, TParamsItem& Item) const;

    virtual void GetText(String& S);
    String Text() {
        String S;
        GetText(S);
        return S;
    }
};
