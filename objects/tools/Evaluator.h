#pragma once
// The expression evaluator behind every numeric input: numbers with "," or "." as decimal separator,
// spaces anywhere, an optional leading "=", the operators + - * / ^ and parentheses.
//
// Evaluation runs left to right; the right operand of every operator first takes the "^" chain and then
// the "*" and "/" chain that follow it. So 2+3*4 = 14 and 2*3^2 = 18, but 2^3*2 = 2^6 = 64,
// 8/2*2 = 8/4 = 2, 2/3/4 = 2/(3/4), 2+3*2^2 = (2+6)^2 = 64 and 3^2^2 = 3^4. A sign belongs to its
// operand (-2^2 has the base -2); doubled signs are refused (20-(-20), not 20--20). An exponent with a
// sign (1E-5) is read only where the number ends the text or the parenthesised group. Formula texts stored
// in catalogues and settings depend on this order.
//
// Errors (20063 to 20070) are shown at once with ShowErrorFmt and recorded in CheckResult: kind 5 for
// 20065, kind 8 with EvalMessage for the others; InputText is the whole text, ValueType 7. Nothing raises.
// Only the first 512 characters of a text are evaluated.
#include "platform/core/Types.h"

#include <QChar>

// True on success. A blank text succeeds with EmptyFloat; on failure Value is EmptyFloat.
bool EvaluateFloat(const String& Text, double& Value);

// EvaluateFloat, then the empty value of the type for an empty result, the type's limits for a result
// beyond them, and otherwise the result rounded half to even. The conversion never adds a failure.
bool EvaluateInt(const String& Text, Integer& Value);          // -2147483646 .. 2147483647
bool EvaluateWord(const String& Text, Word& Value);            // 0 .. 0xFFFF
bool EvaluateLongWord(const String& Text, LongWord& Value);    // 0 .. 0xFFFFFFFF
bool EvaluateByte(const String& Text, Byte& Value);            // 0 .. 255

// EvaluateInt with MessagesEnabled = ShowMessages for the call.
bool EvaluateIntMsg(const String& Text, bool ShowMessages, Integer& Value);
// An integer typed with a unit character ("95%"): a space as Suffix reads Text as it is; otherwise Text
// must end with Suffix. Without it the call fails with kind 5, ValueType 3, box 10127 (when ShowMessages)
// and Value unchanged.
bool EvaluateIntWithSuffix(const String& Text, bool ShowMessages, QChar Suffix, Integer& Value);
