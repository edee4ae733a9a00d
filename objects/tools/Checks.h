#pragma once
// The validation result: the latest failure of an input check, with what its message needs, and the
// text and range checks that fill it. Checks never raise for bad input: they answer False, describe the
// failure in CheckResult and show an error box (subject to MessagesEnabled); a successful check leaves
// CheckResult cleared. The caller that asked decides what to do with the failure.
#include "objects/tools/Messages.h"

// Kinds of failure (held in MsgId); 100 and above the kind is a string-table id expanded with the
// object's parameters.
enum : Integer {
    ckNone = 0,
    ckRequired = 1,      // a required value is missing
    ckNotInList = 2,     // symbol not in the catalogue or list ListCaption
    ckNotAllowed = 3,    // element not allowed here
    ckBadSymbol = 4,     // not a valid symbol
    ckBadText = 5,       // text not valid for the field
    ckOutOfRange = 6,    // number outside Min..Max
    ckNoVariable = 7,    // expression names a variable that does not exist
    ckEvalError = 8,     // expression error (EvalMessage)
    ckNoValue = 9,       // variable without a value
    ckNotInTexts = 10,   // text not in the field's list
    ckMessageText = 11,  // the message is MessageText
};

// Kind codes of the field under test (ValueType).
enum : Byte {
    cvtText = 0,
    cvtText1 = 1,
    cvtInteger = 3,
    cvtWord = 4,
    cvtByte = 5,
    cvtBoolean = 6,
    cvtFloat = 7,
    cvtCalculated = 10,
    cvtLookup = 11,
    cvtThreeState = 12,
};

class TCheckResult : public TParamsObject {
    DECLARE_CLASS(TCheckResult, TParamsObject)
public:
    TCheckResult();

    Byte ValueType = 0;
    double Value;
    double Min;
    double Max;
    String InputText;
    String VarSymbol;
    String ListCaption;
    String UnitText;
    String MessageText;
    String EvalMessage;

    Integer Kind() const { return MsgId; }
    // A kind other than the current one clears the result first; the same kind again changes nothing.
    void SetKind(Integer AKind);
    // Nothing when the kind is 0; otherwise the kind, the parameters and the fields go back to their
    // empty state (MessageText and MsgId2 stay).
    void Clear() override;
    // The message of the failure; S is left as it is for kind 0 and the kinds 12 to 99.
    void GetText(String& S) override;
    // The message in an error box.
    void ShowError();
};

// The process-wide result; exists between InitializeChecks and the end of the object library.
extern TCheckResult* CheckResult;
void InitializeChecks();
void FinalizeChecks();

// Value within Min..Max, or Value empty, or Min > Max (no range). On failure kind 6 with ValueType 7 and
// an error box MsgId formatted with Value, Min and Max (0: message 20046; negative: no box).
bool CheckFloatRange(Integer MsgId, double Value, double Min, double Max);
// CheckFloatRange for a setting that must be a number: the empty value fails as out of range.
bool CheckFloatRangeStrict(Integer MsgId, double Value, double Min, double Max);
// CheckFloatRange on the value as a double (the empty integer as the empty float); ValueType 3.
bool CheckIntRange(Integer Value, Integer MsgId, double Min, double Max);
// CheckFloatRange, and an empty value fails too: kind 1 and box 20039, whatever MsgId is.
bool CheckFloatRangeReq(Integer MsgId, double Value, double Min, double Max);
// A blank text is False; otherwise a prefix of BoolTexts[0] (the False caption, tried first) or of
// BoolTexts[1], compared without regard to case. On failure kind 5, box 20037; Value is left unchanged.
bool TextToBool(const String& Text, const String BoolTexts[2], bool& Value);
bool CheckBoolText(const String& Text, const String BoolTexts[2], bool& Value);
// A blank text fails with kind 1 and box 20040.
bool CheckBoolTextReq(const String& Text, const String BoolTexts[2], bool& Value);
// The text evaluated (blank: the empty value) and the result checked against Min..Max.
bool CheckFloatText(const String& Text, Integer MsgId, double Min, double Max);
// With MessagesEnabled = ShowMessages for the call: EvaluateIntWithSuffix and CheckIntRange.
bool CheckIntSuffixRange(const String& Text, bool ShowMessages, QChar Suffix, Integer& Value, double Min, double Max);
// A blank text or the suffix alone (blanks around it too), or any text that gives the empty value, fails
// with kind 1 (box 20039 when ShowMessages) and Value empty.
bool CheckIntSuffixText(const String& Text, bool ShowMessages, QChar Suffix, Integer& Value, double Min, double Max);
