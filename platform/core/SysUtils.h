#pragma once
// Number text, Format and the everyday string and file-name helpers of the class library.
//
// Every number the system shows or reads goes through this module, never through printf or the C locale:
// the digits come from an exact decimal expansion of the binary value, cut to 18 significant digits as
// the 80-bit conversion of the class library does, then rounded at the requested place with halves going
// away from zero (2.5 -> "3" to no decimals). `Round` alone rounds halves to even.
//
// The separators and names below are process-wide, filled from the user's locale by GetFormatSettings()
// at platform start-up, and may be changed at any time (tests do). Functions that take a TFormatSettings
// use that instead, for text that must not depend on the user (file formats).
#include "Exceptions.h"
#include "Types.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <concepts>
#include <initializer_list>
#include <span>
#include <vector>

// ---------------------------------------------------------------------------------------------------------
// Format settings

struct TFormatSettings {
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';  // QChar() = no grouping
    String CurrencyString = QStringLiteral("$");
    Byte CurrencyFormat = 0;   // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    Byte NegCurrFormat = 0;    // 0..15 as the class library numbers them ("($1)" .. "(1 $)")
    Byte CurrencyDecimals = 2;
    QChar DateSeparator = u'/';
    QChar TimeSeparator = u':';
    String ShortDateFormat = QStringLiteral("m/d/yyyy");
    String LongDateFormat = QStringLiteral("dddd, mmmm d, yyyy");
    String ShortTimeFormat = QStringLiteral("h:nn AMPM");
    String LongTimeFormat = QStringLiteral("h:nn:ss AMPM");
    String TimeAMString = QStringLiteral("AM");
    String TimePMString = QStringLiteral("PM");
    String ShortMonthNames[12];
    String LongMonthNames[12];
    String ShortDayNames[7];  // Sunday first
    String LongDayNames[7];
};

// The process-wide settings (the class library's global variables).
extern QChar DecimalSeparator;
extern QChar ThousandSeparator;
extern String CurrencyString;
extern Byte CurrencyFormat;
extern Byte NegCurrFormat;
extern Byte CurrencyDecimals;
extern QChar DateSeparator;
extern QChar TimeSeparator;
extern String ShortDateFormat;
extern String LongDateFormat;
extern String ShortTimeFormat;
extern String LongTimeFormat;
extern String TimeAMString;
extern String TimePMString;
extern String ShortMonthNames[12];
extern String LongMonthNames[12];
extern String ShortDayNames[7];
extern String LongDayNames[7];

// Reads the global settings from the user's locale (QLocale()). Called once from platform start-up.
void GetFormatSettings();
// A snapshot of the global settings.
TFormatSettings CurrentFormatSettings();
// Writes Settings into the global variables.
void SetFormatSettings(const TFormatSettings& Settings);
// Settings independent of the user: '.' and ',' as decimal and thousands separators, English names,
// "mm/dd/yyyy" and "hh:nn:ss": for text in file formats.
const TFormatSettings& InvariantFormatSettings();

// ---------------------------------------------------------------------------------------------------------
// Integers

String IntToStr(Int64 Value);
String UIntToStr(uint64_t Value);
template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, Int64>)
String IntToStr(T Value) {
    if constexpr (std::is_unsigned_v<T>)
        return UIntToStr(static_cast<uint64_t>(Value));
    else
        return IntToStr(static_cast<Int64>(Value));
}

// Upper-case hex of the value's two's complement (32 bits for types up to 32 bits, else 64), at least
// Digits digits: IntToHex(-1, 2) = "FFFFFFFF", IntToHex(255, 4) = "00FF".
String IntToHex64(uint64_t Value, int Digits);
template <std::integral T>
    requires(!std::same_as<T, bool>)
String IntToHex(T Value, int Digits) {
    if constexpr (sizeof(T) <= 4)
        return IntToHex64(static_cast<uint32_t>(Value), Digits);
    else
        return IntToHex64(static_cast<uint64_t>(Value), Digits);
}

// Decimal, or hex after "$", "0x" or "0X"; an optional sign; leading spaces allowed, nothing after the
// number. Hex may use the full unsigned range of the type ("$FFFFFFFF" is -1). Raises EConvertError
// "'<text>' is not a valid integer value".
Integer StrToInt(const String& S);
Int64 StrToInt64(const String& S);
Integer StrToIntDef(const String& S, Integer Default);
Int64 StrToInt64Def(const String& S, Int64 Default);
bool TryStrToInt(const String& S, Integer& Value);
bool TryStrToInt64(const String& S, Int64& Value);

// ---------------------------------------------------------------------------------------------------------
// Floating values

// Half to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2); EInvalidOp outside the Int64 range or for NaN.
Int64 Round(Extended X);
// Towards zero; EInvalidOp outside the Int64 range or for NaN.
Int64 Trunc(Extended X);
Extended Int(Extended X);   // integer part, as a floating value
Extended Frac(Extended X);  // X - Int(X), with the sign of X

// Leading and trailing blanks allowed; an optional sign, digits with at most one DecimalSeparator (only
// that character), an optional exponent "E"/"e" with optional sign and digits. A value beyond the double
// range fails; one below it gives 0. Raises EConvertError "'<text>' is not a valid floating point value".
double StrToFloat(const String& S);
double StrToFloat(const String& S, const TFormatSettings& Settings);
double StrToFloatDef(const String& S, double Default);
bool TryStrToFloat(const String& S, double& Value);
bool TryStrToFloat(const String& S, double& Value, const TFormatSettings& Settings);

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// The decimal digits of a value: Digits holds up to 20 significant digits without leading or trailing
// zeros ("" for zero), and the value is 0.<Digits> x 10^Exponent with the sign of Negative.
// Special values: Exponent 32767 for infinity, -32768 for NaN.
struct TFloatRec {
    int Exponent = 0;
    bool Negative = false;
    QByteArray Digits;
};
// Precision significant digits at most (1..18), and no more than Decimals digits after the point (9999 for
// no limit); halves go away from zero. A value that rounds to zero gives Digits "", Exponent 0, Negative
// false.
void FloatToDecimal(TFloatRec& Result, Extended Value, int Precision, int Decimals);

// General form with 15 significant digits: "0.1", "1E20", "1.5E-5" (fixed while the value has at most
// 15 integer digits and is not below 1E-5). NaN and infinities give "NAN", "INF", "-INF".
String FloatToStr(Extended Value);
String FloatToStr(Extended Value, const TFormatSettings& Settings);
// Precision = significant digits (1..18). Digits: ffGeneral/ffExponent the least number of exponent
// digits (0..4); ffFixed/ffNumber/ffCurrency the decimals (0..18). ffFixed and ffNumber switch to the
// general form when the value has more than Precision integer digits.
String FloatToStrF(Extended Value, TFloatFormat Format, int Precision, int Digits);
String FloatToStrF(Extended Value, TFloatFormat Format, int Precision, int Digits, const TFormatSettings& Settings);
// The pattern language of the class library: sections "positive;negative;zero", '0' and '#' digit
// places, '.' the decimal point, ',' anywhere groups thousands, "E+" "E-" "e+" "e-" followed by up to four
// '0' for scientific form, text in '...' or "..." copied literally. An empty pattern is FloatToStr.
String FormatFloat(const String& Pattern, Extended Value);
String FormatFloat(const String& Pattern, Extended Value, const TFormatSettings& Settings);

// Pascal's Str(X:Width:Decimals): fixed form, never scientific, at most 18 significant digits (further
// digits are "0"), '.' as the point, right-aligned in Width and never cut. Decimals 0..255.
String StrFixed(Extended Value, int Width, int Decimals);
// Pascal's Str(X:Width): scientific form " d.dddE+dddd" ('-' or a blank for the sign, four exponent
// digits) with Width - 8 significant digits limited to 2..18, right-aligned in Width.
String StrExp(Extended Value, int Width);

// ---------------------------------------------------------------------------------------------------------
// Format and its arguments

// One argument of Format (the class library's "array of const" element).
class TVarRec {
public:
    enum TKind : uint8_t { vtInteger, vtInt64, vtUInt64, vtBoolean, vtChar, vtExtended, vtString, vtPointer };

    TVarRec(bool B) : FKind(vtBoolean), FInt(B) {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char16_t>)
    TVarRec(T V) : FInt(static_cast<Int64>(V)) {
        if constexpr (sizeof(T) < 4 || (std::is_signed_v<T> && sizeof(T) == 4))
            FKind = vtInteger;
        else if constexpr (std::is_signed_v<T> || sizeof(T) == 4)
            FKind = vtInt64;
        else
            FKind = vtUInt64;
    }
    TVarRec(char C) : FKind(vtChar), FInt(static_cast<unsigned char>(C)) {}
    TVarRec(char16_t C) : FKind(vtChar), FInt(C) {}
    TVarRec(QChar C) : FKind(vtChar), FInt(C.unicode()) {}
    TVarRec(float V) : FKind(vtExtended), FFloat(V) {}
    TVarRec(double V) : FKind(vtExtended), FFloat(V) {}
    TVarRec(long double V) : FKind(vtExtended), FFloat(V) {}
    TVarRec(const String& S) : FKind(vtString), FString(S) {}
    TVarRec(QStringView S) : FKind(vtString), FString(S.toString()) {}
    TVarRec(QLatin1String S) : FKind(vtString), FString(S) {}
    TVarRec(const char* S) : FKind(vtString), FString(QString::fromUtf8(S)) {}  // source text is UTF-8
    TVarRec(const char16_t* S) : FKind(vtString), FString(QString::fromUtf16(S)) {}
    TVarRec(const void* P) : FKind(vtPointer), FInt(static_cast<Int64>(reinterpret_cast<uintptr_t>(P))) {}
    TVarRec(std::nullptr_t) : FKind(vtPointer), FInt(0) {}

    TKind Kind() const { return FKind; }
    bool IsInteger() const { return FKind == vtInteger || FKind == vtInt64 || FKind == vtUInt64; }
    Int64 AsInt64() const { return FInt; }  // vtUInt64: the bits
    Extended AsExtended() const { return FFloat; }
    const String& AsString() const { return FString; }
    QChar AsChar() const { return QChar(static_cast<char16_t>(FInt)); }

private:
    TKind FKind = vtInteger;
    Int64 FInt = 0;
    Extended FFloat = 0;
    String FString;
};

// A read-only view of arguments: Format("%d of %d", {I, N}); also over a vector built at run time.
// It does not own the elements: a braced list lives until the end of the call it is written in.
class TConstArray {
public:
    TConstArray() = default;
    TConstArray(std::initializer_list<TVarRec> List) : FData(std::data(List)), FCount(List.size()) {}
    TConstArray(const std::vector<TVarRec>& List) : FData(List.data()), FCount(List.size()) {}
    TConstArray(std::span<const TVarRec> List) : FData(List.data()), FCount(List.size()) {}
    TConstArray(const QList<TVarRec>& List) : FData(List.constData()), FCount(static_cast<size_t>(List.size())) {}
    const TVarRec* begin() const { return FData; }
    const TVarRec* end() const { return FData + FCount; }
    size_t size() const { return FCount; }
    bool empty() const { return FCount == 0; }
    const TVarRec& operator[](size_t I) const { return FData[I]; }

private:
    const TVarRec* FData = nullptr;
    size_t FCount = 0;
};

// "%" [index ":"] ["-"] [width] ["." precision] type, where index, width and precision may be "*" (taken
// from the arguments) and type is one of (in either case):
//   d  integer, precision = least digits          u  unsigned integer (32-bit for 32-bit arguments)
//   x  upper-case hex, precision = least digits    s  string or character, precision = most characters
//   e  scientific, precision = significant digits (15), exponent of three digits or more: "1.5E+003"
//   f  fixed, precision = decimals (2)             g  general, precision = significant digits (15)
//   n  as f with thousands separators              m  currency, precision = decimals (CurrencyDecimals)
//   p  pointer as hex                               %% a percent sign
// An index sets the argument for this and the following directives. A width pads with blanks on the left
// ('-': on the right). A missing argument raises EConvertError "No argument for format '<f>'", a bad
// directive or an argument of the wrong kind "Format '<f>' invalid or incompatible with argument".
String Format(const String& Fmt, TConstArray Args);
String Format(const String& Fmt, TConstArray Args, const TFormatSettings& Settings);

// ---------------------------------------------------------------------------------------------------------
// Strings (positions are 1-based in the functions named after the class library's, for ported code)

// Remove characters up to and including ' ' (blanks and control characters).
String Trim(const String& S);
String TrimLeft(const String& S);
String TrimRight(const String& S);
// ASCII letters only; the Ansi* forms in Collation.h change every letter.
String UpperCase(const String& S);
String LowerCase(const String& S);
// 'It''s': the text in quotes with inner quotes doubled.
String QuotedStr(const String& S);
String AnsiQuotedStr(const String& S, QChar Quote);
// The reverse of AnsiQuotedStr: the text between the quotes with doubled quotes made single (up to the end
// when the closing quote is missing). S itself when it does not start with Quote or goes on after the
// closing quote.
String AnsiDequotedStr(const String& S, QChar Quote);

enum TReplaceFlag : uint8_t { rfReplaceAll = 1, rfIgnoreCase = 2 };
// A set of replace flags: StringReplace(S, A, B, {rfReplaceAll, rfIgnoreCase}).
struct TReplaceFlags {
    uint8_t Bits = 0;
    TReplaceFlags() = default;
    TReplaceFlags(TReplaceFlag F) : Bits(F) {}
    TReplaceFlags(std::initializer_list<TReplaceFlag> L) {
        for (auto F : L) Bits |= F;
    }
    bool Contains(TReplaceFlag F) const { return (Bits & F) != 0; }
};
// Replaces the first (rfReplaceAll: every) occurrence of OldPattern; rfIgnoreCase compares letters with
// the Polish case rules. An empty OldPattern replaces nothing.
String StringReplace(const String& S, const String& OldPattern, const String& NewPattern, TReplaceFlags Flags);

// 1-based position of Sub in S, 0 when absent (and for an empty Sub).
int Pos(const String& Sub, const String& S);
int PosEx(const String& Sub, const String& S, int Offset);
// Count characters from the 1-based Index; an Index below 1 counts from 1, a range past the end is cut.
String Copy(const String& S, int Index, int Count);
// Pascal's Delete and Insert on a variable.
void Delete(String& S, int Index, int Count);
void Insert(const String& Sub, String& S, int Index);
String StringOfChar(QChar Ch, int Count);

// ---------------------------------------------------------------------------------------------------------
// File names: both '\' and '/' separate folders on input; '/' is written.

constexpr QChar PathDelim = u'/';
bool IsPathDelimiter(QChar Ch);
String IncludeTrailingPathDelimiter(const String& S);
String ExcludeTrailingPathDelimiter(const String& S);
String ExtractFileName(const String& FileName);
String ExtractFilePath(const String& FileName);  // with the trailing delimiter
String ExtractFileDir(const String& FileName);   // without it
String ExtractFileExt(const String& FileName);   // with the dot, "" when none
String ChangeFileExt(const String& FileName, const String& Extension);
// '\' is taken as '/' so that names built the Windows way still find the file.
bool FileExists(const String& FileName);
bool DirectoryExists(const String& Directory);
