/*
 * Validates numbers and typed text and records the outcome in one shared CheckResult. The range
 * and Boolean checks clear the result first and, on failure, set the kind before the fields that
 * the message needs. The text checks evaluate their input and pass the number on to the range
 * checks, so several functions may fill in one failure in turn. ShowError builds the message from
 * the stored fields through GetText. InitializeChecks must run before the checks, because they use
 * CheckResult without testing it for null.
 */
#include "Checks.h"

#include "objects/tools/Evaluator.h"
#include "platform/core/StringTable.h"

IMPLEMENT_CLASS(TCheckResult, TParamsObject)

TCheckResult* CheckResult = nullptr;

TCheckResult::TCheckResult() : Value(EmptyFloat), Min(EmptyFloat), Max(EmptyFloat) {}

void TCheckResult::SetKind(Integer AKind) {
    if (AKind == MsgId) return;
    Clear();
    MsgId = AKind;
}

void TCheckResult::Clear() {
    // With no kind set nothing is reset, so a field filled while the kind is still ckNone would
    // survive into the next failure. The checks therefore call SetKind first and fill the fields
    // afterwards.
    if (MsgId == ckNone) return;
    TParamsObject::Clear();
    ValueType = 0;
    MsgId = ckNone;
    Value = Min = Max = EmptyFloat;
    InputText.clear();
    VarSymbol.clear();
    ListCaption.clear();
    UnitText.clear();
    EvalMessage.clear();
}

void TCheckResult::GetText(String& S) {
    const Integer K = MsgId;
    // From 100 on the kind doubles as the message id, and the base class expands it with the
    // object's own parameters instead of the fields used below.
    if (K >= 100) {
        TParamsObject::GetText(S);
        return;
    }
    switch (K) {
    case ckRequired:
        S = LoadStr(ValueType == cvtText || ValueType == cvtText1 || ValueType == cvtLookup ? 20041
                    : ValueType == cvtBoolean                                               ? 20040
                                                                                            : 20039);
        break;
    case ckNotInList: S = LoadMessageText(20140, {ListCaption, InputText}); break;
    case ckNotAllowed: S = LoadMessageText(20141, {InputText}); break;
    case ckBadSymbol: S = LoadMessageText(10125, {InputText}); break;
    case ckBadText:
        S = LoadMessageText(ValueType == cvtText || ValueType == cvtText1 ? 10127
                        : ValueType == cvtBoolean                     ? 20037
                        : ValueType == cvtLookup                      ? 20042
                                                                      : 20036,
                        {InputText});
        break;
    case ckOutOfRange: S = LoadMessageText(10126, {Value, Min, Max, UnitText}); break;
    case ckNoVariable: S = LoadMessageText(20074, {VarSymbol}); break;
    case ckEvalError: S = LoadMessageText(10318, {EvalMessage}); break;
    case ckNoValue: S = LoadMessageText(20075, {VarSymbol}); break;
    case ckNotInTexts: S = LoadMessageText(20042, {InputText}); break;
    case ckMessageText: S = MessageText; break;
    default: break;  // no failure, or a kind without a message
    }
}

void TCheckResult::ShowError() {
    String S;
    GetText(S);
    ShowErrorText(S);
}

void InitializeChecks() {
    if (!CheckResult) CheckResult = new TCheckResult();
}

void FinalizeChecks() {
    delete CheckResult;
    CheckResult = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Checks

static bool FloatOutOfRange(Integer MsgId, double Value, double Min, double Max) {
    CheckResult->SetKind(ckOutOfRange);
    CheckResult->ValueType = cvtFloat;
    CheckResult->Value = Value;
    CheckResult->Min = Min;
    CheckResult->Max = Max;
    if (MsgId >= 0) ShowErrorFmt(MsgId == 0 ? 20046 : MsgId, {Value, Min, Max});
    return false;
}

bool CheckFloatRange(Integer MsgId, double Value, double Min, double Max) {
    CheckResult->Clear();
    // Min above Max switches the range off: 5 passes with limits 1 and 0, but fails with limits 1
    // and 3.
    if (Value == EmptyFloat || (Min <= Value && Value <= Max) || Min > Max) return true;
    return FloatOutOfRange(MsgId, Value, Min, Max);
}

bool CheckFloatRangeStrict(Integer MsgId, double Value, double Min, double Max) {
    CheckResult->Clear();
    // The empty value is tested ahead of the limits, so it fails here even when Min > Max would
    // let every number through.
    if (Value != EmptyFloat && ((Min <= Value && Value <= Max) || Min > Max)) return true;
    return FloatOutOfRange(MsgId, Value, Min, Max);
}

bool CheckIntRange(Integer Value, Integer MsgId, double Min, double Max) {
    if (CheckFloatRange(MsgId, EmptyIntToFloat(Value), Min, Max)) return true;
    // The failure was filled in by the float check, which set cvtFloat, so the type can only be
    // corrected after that call.
    CheckResult->ValueType = cvtInteger;
    return false;
}

bool CheckFloatRangeReq(Integer MsgId, double Value, double Min, double Max) {
    if (!CheckFloatRange(MsgId, Value, Min, Max)) return false;
    // The range check lets the empty value pass and leaves the result cleared, which is why
    // emptiness is tested separately afterwards.
    if (Value != EmptyFloat) return true;
    CheckResult->SetKind(ckRequired);
    CheckResult->ValueType = cvtFloat;
    CheckResult->Value = Value;
    ::ShowError(20039);
    return false;
}

bool TextToBool(const String& Text, const String BoolTexts[2], bool& Value) {
    CheckResult->Clear();
    if (IsBlank(Text)) {
        Value = false;
        return true;
    }
    // With the captions "No" and "Yes", the text "y" does not match at index 0 and matches at
    // index 1, giving true. A prefix common to both captions gives false, because index 0 is tried
    // first.
    for (int I = 0; I < 2; ++I)
        if (Text.size() <= BoolTexts[I].size() && BoolTexts[I].left(Text.size()).compare(Text, Qt::CaseInsensitive) == 0) {
            Value = I == 1;
            return true;
        }
    CheckResult->SetKind(ckBadText);
    CheckResult->InputText = Text;
    CheckResult->ValueType = cvtBoolean;
    ShowErrorFmt(20037, {Text});
    return false;
}

bool CheckBoolText(const String& Text, const String BoolTexts[2], bool& Value) {
    const String Copy[2] = {BoolTexts[0], BoolTexts[1]};
    return TextToBool(Text, Copy, Value);
}

bool CheckBoolTextReq(const String& Text, const String BoolTexts[2], bool& Value) {
    if (!IsBlank(Text)) return CheckBoolText(Text, BoolTexts, Value);
    CheckResult->Clear();
    CheckResult->SetKind(ckRequired);
    CheckResult->ValueType = cvtBoolean;
    ::ShowError(20040);
    return false;
}

bool CheckFloatText(const String& Text, Integer MsgId, double Min, double Max) {
    double Value;
    // The range is checked only when the evaluation succeeded, as Value is not initialised before
    // it. InputText is added after the failure, since setting it earlier could be undone by a
    // Clear.
    if (EvaluateFloat(Text, Value) && CheckFloatRange(MsgId, Value, Min, Max)) return true;
    CheckResult->InputText = Text;
    return false;
}

bool CheckIntSuffixRange(const String& Text, bool ShowMessages, QChar Suffix, Integer& Value, double Min, double Max) {
    TMessagesEnabledScope Scope(ShowMessages);
    // The 0 passed as MsgId selects message 20046 for a number outside the limits.
    return EvaluateIntWithSuffix(Text, ShowMessages, Suffix, Value) && CheckIntRange(Value, 0, Min, Max);
}

bool CheckIntSuffixText(const String& Text, bool ShowMessages, QChar Suffix, Integer& Value, double Min, double Max) {
    // Blank, or nothing but blanks around the suffix: no number was given.
    String Number = Text.trimmed();
    // Number serves only to detect missing input: with the suffix '%', the text " % " shrinks to
    // nothing and counts as missing, while "12%" leaves "12" and the whole Text goes on to be
    // evaluated.
    if (Number.endsWith(Suffix)) Number.chop(1);
    if (!IsBlank(Number)) {
        if (!CheckIntSuffixRange(Text, ShowMessages, Suffix, Value, Min, Max)) return false;
        // An empty result passes the range check, so it has to be caught here; it then falls
        // through to the same failure as blank text.
        if (Value != EmptyInt) return true;
    }
    Value = EmptyInt;
    CheckResult->Clear();
    CheckResult->SetKind(ckRequired);
    CheckResult->ValueType = cvtInteger;
    if (ShowMessages) {
        TMessagesEnabledScope Scope(true);
        ::ShowError(20039);
    }
    return false;
}
