#pragma once
// Empty values and number text: the sentinels that stand for a numeric value that is not set, the
// conversions that keep them, the number formatters of fields, tables and messages, the small text
// operations used everywhere, and the bit and flag helpers.
//
// A number that is not set is a sentinel, never a separate flag. Conversions, formatters and MulEmpty
// keep an empty value empty; ordinary arithmetic does not, so code that computes with a stored value
// compares it with the sentinel first.
#include "platform/core/Types.h"

#include <memory>

constexpr Integer EmptyInt = -2147483647;  // 0x80000001; -2147483648 is an ordinary number
constexpr double EmptyFloat = -1e17;       // bit pattern 0xC376345785D8A000
constexpr Word EmptyWord = 0xFFFF;
constexpr Byte EmptyByte = 255;

// Decimal separator of the user's locale, read once at start-up (ReadDecimalSep); "." when the locale
// gives none. Every formatter below writes "." and replaces the first one by DecimalSep last. Number
// parsing never uses it: it accepts "," and "." alike.
extern String DecimalSep;
void ReadDecimalSep();

// ---- Conversions that keep the empty value ----

double EmptyIntToFloat(Integer Value);
// EmptyFloat gives EmptyInt; otherwise rounded (halves to even); outside Int32 raises ERangeError.
Integer FloatToEmptyInt(double Value);
Integer ByteToEmptyInt(Byte Value);
// EmptyInt or a negative value gives 255; above 255 raises ERangeError.
Byte IntToEmptyByte(Integer Value);
// EmptyInt or a negative value gives 0xFFFF; above 65535 raises ERangeError.
Word IntToEmptyWord(Integer Value);
// Value times Factor; EmptyFloat stays EmptyFloat (unit conversions of stored values).
double MulEmpty(double Factor, double Value);
// When |X| exceeds Limit, X becomes Limit with the sign of X.
void ClampAbs(Integer& X, Integer Limit);
// -1, 0 or 1 as A is less than, equal to or greater than B.
Integer CompareInt(Integer A, Integer B);

// ---- Number text ----
// Every formatter writes an empty value as Width spaces (nothing for Width <= 0).

// Decimal integer right-aligned in Width (not cut when longer; Width 0: the bare number).
void IntToStrW(Integer Value, Integer Width, String& S);
void WordToStrW(Word Value, Integer Width, String& S);
void ByteToStrW(Byte Value, Integer Width, String& S);

// The general formatter of fields, tables and messages:
// - Decimals >= 0: fixed form with Decimals decimals right-aligned in Width; a text longer than a
//   positive Width loses decimals first. Width 0 with Decimals 0 gives the general form (15 digits).
// - Decimals < 0: the shortest fixed form, or a scientific form when that does not fit in Width.
void FloatToStrWD(Integer Width, Integer Decimals, String& S, double Value);
// The shortest fixed-point text: no trailing zeros, no trailing separator; EmptyFloat gives "".
void FloatToStrShort(String& S, double Value);
// As many decimals as fit in Width.
void FloatToStrFit(Integer Width, String& S, double Value);

// Base-36 text ("0"-"9", "A"-"Z") of |Value|, left-aligned in Width characters; Width 0 means the
// digits alone. 0 and EmptyInt give blanks; the sign is not shown.
void IntToBase36(Integer Value, Integer Width, String& S);
// IntToBase36 of the word, with 0xFFFF taken as EmptyInt.
void WordToBase36(Word Value, Integer Width, String& S);

// ---- Text helpers (a space is the character 32 only) ----

bool IsBlank(const String& S);
void TrimSpaces(String& S);
void TrimStr(const String& S, String& R);
void TrimRightStr(const String& S, String& R);
void Spaces(Integer N, String& S);
// S trimmed, then padded with spaces or cut to Width; Width <= 0 gives the trimmed S.
void PadRightStr(const String& S, Integer Width, String& R);
void PadLeftStr(const String& S, Integer Width, String& R);
void CenterStr(const String& S, Integer Width, String& R);
// As PadRightStr without trimming S first.
void PadRightRaw(const String& S, Integer Width, String& R);
// A text longer than Width becomes "..." and its last Width - 3 characters; else PadRightStr.
void FitPathStr(const String& S, Integer Width, String& R);
// The last character; QChar(0) for "".
QChar LastChar(const String& S);
void StripAmpersands(const String& S, String& R);
// A NUL-terminated copy of S for platform calls; the caller owns it.
std::unique_ptr<char16_t[]> StrToNewPChar(const String& S);
// The caption part of "caption|hint": the text before the first "|", untrimmed (all of S without "|").
void GetCaptionPart(const String& S, String& Caption);
// The hint part: the text after the first "|", trimmed (all of S, trimmed, without "|").
void GetHintPart(const String& S, String& Hint);

// Result-returning forms for use in expressions.
inline String IntToStrW(Integer Value, Integer Width) { String S; IntToStrW(Value, Width, S); return S; }
inline String FloatToStrWD(Integer Width, Integer Decimals, double Value) {
    String S;
    FloatToStrWD(Width, Decimals, S, Value);
    return S;
}
inline String FloatToStrShort(double Value) { String S; FloatToStrShort(S, Value); return S; }
inline String TrimStr(const String& S) { String R; TrimStr(S, R); return R; }
inline String Spaces(Integer N) { String S; Spaces(N, S); return S; }

// ---- Bit and flag helpers (bit 0 is the least significant) ----
// A bit number outside the set reads as clear and is left alone by the setters (SetBit8 excepted).

bool IsBitSet(Integer Value, Integer Bit);
bool IsBitSet64(Integer Bit, Int64 Value);
// Raises ERangeError for a bit outside 0..7.
void SetBit8(Byte& Value, Integer Bit);
void SetBit(Integer& Value, Integer Bit);
void ClearBit(Integer& Value, Integer Bit);
void SetBit64(Int64& Value, Integer Bit);
void ClearBit64(Int64& Value, Integer Bit);
void SetBit64To(Int64& Value, Integer Bit, bool State);
// ORs Mask in when State, else clears every bit of Mask.
void SetFlags16(Word& Flags, Word Mask, bool State);
void SetFlags32(Integer& Flags, Integer Mask, bool State);
void SetFlagsU32(Cardinal& Flags, Cardinal Mask, bool State);
