/*
 * Turns numbers into fixed, shortest, scientific and base-36 text, and offers small helpers for
 * padding, trimming, splitting and bits. The floating-point routines test for the empty value
 * first, build their text with "." in the formatters of the unnamed namespace, and put in
 * DecimalSep as the last step, so the code before it can search for the point. DecimalSep is the
 * state they share: it is "." until ReadDecimalSep takes it from the locale. Number widths are
 * minimums that a long number overruns, while the padding helpers cut text to the width.
 */
#include "Tools.h"

#include "objects/tools/MathHelpers.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

String DecimalSep = QStringLiteral(".");

void ReadDecimalSep() {
    // Reads the default QLocale, so QLocale::setDefault has to come before this call. Text
    // formatted earlier keeps its old separator.
    const String Sep = QLocale().decimalPoint();
    DecimalSep = Sep.isEmpty() ? QStringLiteral(".") : Sep;
}

namespace {

[[noreturn]] void RangeError() { throw ERangeError(QStringLiteral("Range check error")); }

void ReplaceFirstPoint(String& S) {
    // One replacement is enough because the formatters write no thousands separators; "NAN" and
    // "INF" have no point and pass unchanged.
    const auto P = S.indexOf(QLatin1Char('.'));
    if (P >= 0) S.replace(P, 1, DecimalSep);
}

String NonFiniteText(double Value) {
    if (std::isnan(Value)) return QStringLiteral("NAN");
    return Value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Decides on the finished digits whether a minus sign is due: -0.001 with two decimals has become
// "0.00" and gets none.
bool AllZeroDigits(const std::string& S) {
    for (char C : S)
        if (C >= '1' && C <= '9') return false;
    return true;
}

// Decimal digits and exponent of |Value| rounded to Digits significant digits (halves to even on
// exact ties, as the conversion of the binary value is exact).
void SignificantDigits(double Value, int Digits, std::string& Mantissa, int& Exponent) {
    char Buf[64];
    // For 1234.5 and 6 digits this prints "1.23450e+03", which is split into Mantissa "123450" and
    // Exponent 3. Callers ask for at most 18 digits, so the text needs no more than 24 characters.
    std::snprintf(Buf, sizeof Buf, "%.*e", Digits - 1, std::fabs(Value));
    Mantissa.clear();
    const char* P = Buf;
    for (; *P && *P != 'e'; ++P)
        if (*P != '.') Mantissa += *P;
    Exponent = *P ? static_cast<int>(std::strtol(P + 1, nullptr, 10)) : 0;
}

// Fixed form with "." and Decimals decimals from at most MaxDigits significant digits (further digits are
// "0"). A result that rounds to zero has no sign.
String FixedForm(double Value, int Decimals, int MaxDigits = 18) {
    if (!std::isfinite(Value)) return NonFiniteText(Value);
    if (Decimals < 0) Decimals = 0;
    if (Decimals > 400) Decimals = 400;
    std::string Text;
    if (Value != 0.0) {
        std::string Digits;
        int Exp = 0;
        SignificantDigits(Value, MaxDigits, Digits, Exp);
        // The sum is the number of significant digits the text calls for: 1234.5 with 2 decimals
        // has Exp 3 and needs 3 + 1 + 2 = 6, so it is printed directly.
        if (Exp + 1 + Decimals <= MaxDigits) {
            std::string Buf(Decimals + 400, '\0');
            const int Len = std::snprintf(Buf.data(), Buf.size(), "%.*f", Decimals, std::fabs(Value));
            Text.assign(Buf.data(), Len);
        } else {
            // Beyond MaxDigits significant digits: those digits, then zeros.
            std::string Int, Frac;
            if (Exp >= 0) {
                // 1e20 has 21 places before the point: with MaxDigits 18 the first 18 come from
                // Digits and the last three are "0".
                for (int I = 0; I <= Exp; ++I) Int += I < MaxDigits ? Digits[I] : '0';
                if (Exp + 1 < MaxDigits) Frac = Digits.substr(Exp + 1);
            } else {
                Int = "0";
                // A negative Exp puts -Exp - 1 zeros between the point and the first digit: 0.05
                // has Exp -2 and gets one.
                Frac = std::string(-Exp - 1, '0') + Digits;
            }
            // The branch condition leaves at most Decimals characters in Frac, so zeros are added
            // here and the resize below cuts off no digit.
            if (static_cast<int>(Frac.size()) < Decimals) Frac.append(Decimals - Frac.size(), '0');
            Frac.resize(Decimals);
            Text = Int;
            if (Decimals > 0) Text += '.' + Frac;
        }
    } else {
        Text = "0";
        if (Decimals > 0) Text += '.' + std::string(Decimals, '0');
    }
    if (Value < 0 && !AllZeroDigits(Text)) Text.insert(0, 1, '-');
    return QString::fromLatin1(Text.data(), static_cast<qsizetype>(Text.size()));
}

// Scientific form of total width W: a sign position, one digit, ".", D - 1 digits, "E", the exponent
// sign and four exponent digits, with D = W - 8 limited to 2..18; right-aligned in W.
String ScientificForm(double Value, int W) {
    if (!std::isfinite(Value)) return NonFiniteText(Value);
    // 1234.5 with W = 15 gets D = 7 and reads " 1.234500E+0003". Below W = 10 the lower limit of 2
    // applies and the text comes out longer than W.
    int D = W - 8;
    if (D < 2) D = 2;
    if (D > 18) D = 18;
    std::string Digits;
    int Exp = 0;
    if (Value == 0.0)
        Digits.assign(D, '0');
    else
        SignificantDigits(Value, D, Digits, Exp);
    char ExpBuf[16];
    std::snprintf(ExpBuf, sizeof ExpBuf, "%c%04d", Exp < 0 ? '-' : '+', std::abs(Exp));
    std::string Text;
    Text += (Value < 0 && !AllZeroDigits(Digits)) ? '-' : ' ';
    Text += Digits[0];
    Text += '.';
    Text += Digits.substr(1);
    Text += 'E';
    Text += ExpBuf;
    String S = QString::fromLatin1(Text.data(), static_cast<qsizetype>(Text.size()));
    if (S.size() < W) S = QString(W - S.size(), QLatin1Char(' ')) + S;
    return S;
}

// Width is a minimum: a longer text stays whole.
String RightAligned(const String& S, Integer Width) {
    return S.size() < Width ? QString(Width - S.size(), QLatin1Char(' ')) + S : S;
}

// Scientific try for the shortest form: leading blank, exponent zeros and a zero exponent removed.
String CompactScientific(double Value, int W) {
    String S = ScientificForm(Value, W).trimmed();
    const auto E = S.indexOf(QLatin1Char('E'));
    // "NAN" and "INF" contain no "E" and are returned as they are.
    if (E < 0) return S;
    String Mantissa = S.left(E);
    const QChar Sign = S.at(E + 1);
    // With W = 15, 1234.5 becomes "1.234500E+3": while an exponent remains, the mantissa keeps its
    // zeros. 2.5 has the exponent zero, so it loses the exponent and the trailing zeros and reads
    // "2.5".
    String Exp = S.mid(E + 2);
    while (Exp.startsWith(QLatin1Char('0'))) Exp.remove(0, 1);
    if (!Exp.isEmpty()) return Mantissa + QLatin1Char('E') + Sign + Exp;
    while (Mantissa.endsWith(QLatin1Char('0'))) Mantissa.chop(1);
    if (Mantissa.endsWith(QLatin1Char('.'))) Mantissa.chop(1);
    return Mantissa;
}

// FloatToStrShort before the separator is replaced. Its digits stop at the 15 that a double holds for
// sure, so 0.1 reads "0.1" and not "0.100000000000000006".
String ShortForm(double Value) {
    constexpr int Digits = 15;
    String S = FixedForm(Value, 38, Digits);
    // Each character beyond 64 costs one decimal: 1e30 first takes 31 + 1 + 38 = 70 characters and
    // is formatted again with 32 decimals.
    if (S.size() > 64) S = FixedForm(Value, std::max<int>(0, 38 - static_cast<int>(S.size() - 64)), Digits);
    // Only decimals lose their trailing zeros: a huge value printed without decimals keeps its digits.
    if (S.contains(QLatin1Char('.'))) {
        while (S.endsWith(QLatin1Char('0'))) S.chop(1);
        if (S.endsWith(QLatin1Char('.'))) S.chop(1);
    }
    return S;
}

}  // namespace

// ---- Conversions ----

double EmptyIntToFloat(Integer Value) { return Value == EmptyInt ? EmptyFloat : static_cast<double>(Value); }

Integer FloatToEmptyInt(double Value) {
    if (Value == EmptyFloat) return EmptyInt;
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double R = std::nearbyint(Value);
    // Written as a negated test so that NaN, for which both comparisons are false, raises too.
    if (!(R >= -2147483648.0 && R <= 2147483647.0)) RangeError();
    return static_cast<Integer>(R);
}

Integer ByteToEmptyInt(Byte Value) { return Value == EmptyByte ? EmptyInt : Value; }

Byte IntToEmptyByte(Integer Value) {
    // A negative value counts as empty; only a value above the upper limit raises.
    if (Value == EmptyInt || Value < 0) return EmptyByte;
    if (Value > 255) RangeError();
    return static_cast<Byte>(Value);
}

Word IntToEmptyWord(Integer Value) {
    if (Value == EmptyInt || Value < 0) return EmptyWord;
    if (Value > 65535) RangeError();
    return static_cast<Word>(Value);
}

double MulEmpty(double Factor, double Value) { return Value == EmptyFloat ? EmptyFloat : Value * Factor; }

void ClampAbs(Integer& X, Integer Limit) {
    // The magnitude is taken in 64 bits because negating -2147483648 overflows an Integer. Limit
    // is expected not to be negative: -7 with Limit 5 becomes -5.
    const Int64 Magnitude = X < 0 ? -static_cast<Int64>(X) : X;
    if (Magnitude > Limit) X = X > 0 ? Limit : -Limit;
}

Integer CompareInt(Integer A, Integer B) { return A < B ? -1 : (A > B ? 1 : 0); }

// ---- Number text ----

void IntToStrW(Integer Value, Integer Width, String& S) {
    if (Value == EmptyInt)
        Spaces(Width, S);
    else
        S = RightAligned(QString::number(Value), Width);
}

void WordToStrW(Word Value, Integer Width, String& S) {
    if (Value == EmptyWord)
        Spaces(Width, S);
    else
        S = RightAligned(QString::number(Value), Width);
}

void ByteToStrW(Byte Value, Integer Width, String& S) {
    if (Value == EmptyByte)
        Spaces(Width, S);
    else
        S = RightAligned(QString::number(Value), Width);
}

// Decimals selects the form: negative asks for the shortest text, 0 together with Width 0 for the
// general format, anything else for fixed decimals. Alignment happens before the separator is put
// in, so the width holds for a DecimalSep of one character.
void FloatToStrWD(Integer Width, Integer Decimals, String& S, double Value) {
    if (Value == EmptyFloat) {
        Spaces(Width, S);
        return;
    }
    if (Decimals < 0) {
        S = ShortForm(Value);
        // Width 0 sets no limit: the shortest fixed form stands.
        if (Width > 0) {
            // Compacting shortens the text, so the tries start five places wider than Width and
            // narrow step by step: 1234567890.5 in Width 8 gives "1.2346E+9", one too long, and
            // then "1.235E+9", which fits.
            for (int K = 5; S.size() > Width && K >= 0; --K) S = CompactScientific(Value, Width + K);
            // A text that still does not fit is shown whole: cutting it would show another number.
            S = RightAligned(S, Width);
        }
    } else if (Width == 0 && Decimals == 0) {
        // The general format "%G" of the formatting module: 15 significant digits, no trailing zeros.
        S = FloatToStr(Value, InvariantFormatSettings());
    } else {
        S = RightAligned(FixedForm(Value, Decimals), Width);
        // Each character too many costs one decimal: 1234.567 with 3 decimals in Width 7 is one
        // too long and becomes "1234.57". Digits before the point are kept even when they overrun
        // Width.
        if (Width > 0 && S.size() > Width)
            S = RightAligned(FixedForm(Value, std::max<int>(0, Decimals - static_cast<int>(S.size() - Width))), Width);
    }
    ReplaceFirstPoint(S);
}

void FloatToStrShort(String& S, double Value) {
    if (Value == EmptyFloat) {
        S.clear();
        return;
    }
    S = ShortForm(Value);
    ReplaceFirstPoint(S);
}

void FloatToStrFit(Integer Width, String& S, double Value) {
    if (Value == EmptyFloat) {
        Spaces(Width, S);
        return;
    }
    const int Sign = Value < 0 ? 1 : 0;
    const int E = DecimalExponent(Value);
    // Two places go to the first digit and the point, E to the further digits before the point and
    // Sign to the minus: -12.345 in Width 7, with E = 1, leaves 7 - 2 - 1 - 1 = 3 decimals. For a
    // negative E the whole part is a single "0".
    int Decimals = E >= 0 ? Width - 2 - E - Sign : Width - 2 - Sign;
    if (Decimals < 0) Decimals = 0;
    S = RightAligned(FixedForm(Value, Decimals), Width);
    // Rounding may carry into a new digit (99.96 in 4 places); the text then loses decimals, so it
    // never ends in a bare point nor loses the point from inside the number.
    if (Width > 0 && S.size() > Width && Decimals > 0)
        S = RightAligned(FixedForm(Value, std::max<int>(0, Decimals - static_cast<int>(S.size() - Width))), Width);
    ReplaceFirstPoint(S);
}

void IntToBase36(Integer Value, Integer Width, String& S) {
    // Width 0 asks for the bare digits, without padding.
    const bool Trim = Width == 0;
    if (Trim) Width = 5;
    Spaces(Width, S);
    Int64 M = Value < 0 ? -static_cast<Int64>(Value) : Value;
    // These two magnitudes get no digits: the result is blanks, or empty text when trimming.
    if (M == 0 || M == 2147483647) {
        if (Trim) S.clear();
        return;
    }
    // All digits are written, even beyond Width: dropping some would show another number.
    String Digits;
    while (M > 0) {
        // Remainders arrive lowest digit first, hence the prepend: 71 gives 35 and then 1, which
        // reads "1Z". Only the magnitude is written, so -71 reads the same.
        const int D = static_cast<int>(M % 36);
        Digits.prepend(QLatin1Char(static_cast<char>(D < 10 ? '0' + D : 'A' + D - 10)));
        M /= 36;
    }
    if (Trim)
        S = Digits;
    else
        S.replace(0, std::min<qsizetype>(Digits.size(), S.size()), Digits);
}

void WordToBase36(Word Value, Integer Width, String& S) {
    IntToBase36(Value == EmptyWord ? EmptyInt : Value, Width, S);
}

// ---- Text helpers ----

bool IsBlank(const String& S) {
    // Only the space counts as blank; a tab or line break does not, and empty text is blank.
    for (QChar C : S)
        if (C != QLatin1Char(' ')) return false;
    return true;
}

void TrimSpaces(String& S) {
    // Removes spaces only, unlike QString::trimmed, which also takes tabs and line breaks. In an
    // all-blank text B runs up to E and the result is empty.
    qsizetype B = 0, E = S.size();
    while (B < E && S.at(B) == QLatin1Char(' ')) ++B;
    while (E > B && S.at(E - 1) == QLatin1Char(' ')) --E;
    S = S.mid(B, E - B);
}

void TrimStr(const String& S, String& R) {
    R = S;
    TrimSpaces(R);
}

void TrimRightStr(const String& S, String& R) {
    qsizetype E = S.size();
    while (E > 0 && S.at(E - 1) == QLatin1Char(' ')) --E;
    R = S.left(E);
}

void Spaces(Integer N, String& S) {
    if (N <= 0)
        S.clear();
    else
        S = QString(N, QLatin1Char(' '));
}

namespace {
enum class TAlign { Left, Right, Center };

void Pad(const String& T, Integer Width, TAlign Align, String& R) {
    // No field width is set, so the text passes whole.
    if (Width <= 0) {
        R = T;
        return;
    }
    // A text too long for the field loses its right end, whatever the alignment.
    if (T.size() >= Width) {
        R = T.left(Width);
        return;
    }
    const qsizetype Gap = Width - T.size();
    // When centring, an odd blank goes to the right: "abc" in Width 6 has a Gap of 3, one before
    // and two after.
    const qsizetype Before = Align == TAlign::Right ? Gap : (Align == TAlign::Center ? Gap / 2 : 0);
    R = QString(Before, QLatin1Char(' ')) + T + QString(Gap - Before, QLatin1Char(' '));
}
}  // namespace

void PadRightStr(const String& S, Integer Width, String& R) {
    String T;
    // The trimmed copy lives in T, so S and R may be the same string.
    TrimStr(S, T);
    Pad(T, Width, TAlign::Left, R);
}

void PadLeftStr(const String& S, Integer Width, String& R) {
    String T;
    TrimStr(S, T);
    Pad(T, Width, TAlign::Right, R);
}

void CenterStr(const String& S, Integer Width, String& R) {
    String T;
    TrimStr(S, T);
    Pad(T, Width, TAlign::Center, R);
}

void PadRightRaw(const String& S, Integer Width, String& R) { Pad(S, Width, TAlign::Left, R); }

void FitPathStr(const String& S, Integer Width, String& R) {
    // Keeps the end of the path, where the file name stands: "C:\Data\a.txt" in Width 9 becomes
    // "...\a.txt". Below 3 there is no room for the dots, and PadRightStr cuts the end instead.
    if (Width >= 3 && S.size() > Width)
        R = QStringLiteral("...") + S.right(Width - 3);
    else
        PadRightStr(S, Width, R);
}

// Empty text answers the null character, so a caller can compare without testing the length.
QChar LastChar(const String& S) { return S.isEmpty() ? QChar(0) : S.back(); }

void StripAmpersands(const String& S, String& R) {
    R = S;
    R.remove(QLatin1Char('&'));
}

std::unique_ptr<char16_t[]> StrToNewPChar(const String& S) {
    // One element more than the text holds the terminating zero. Lengths count UTF-16 units, and
    // the caller owns the array.
    auto P = std::make_unique<char16_t[]>(static_cast<size_t>(S.size()) + 1);
    std::memcpy(P.get(), S.utf16(), static_cast<size_t>(S.size()) * sizeof(char16_t));
    P[S.size()] = 0;
    return P;
}

void GetCaptionPart(const String& S, String& Caption) {
    // "Open|Open a file" gives the caption "Open" here and "Open a file" in GetHintPart. Without a
    // bar both return the whole text, but only the hint is trimmed.
    const auto P = S.indexOf(QLatin1Char('|'));
    Caption = P < 0 ? S : S.left(P);
}

void GetHintPart(const String& S, String& Hint) {
    const auto P = S.indexOf(QLatin1Char('|'));
    Hint = P < 0 ? S : S.mid(P + 1);
    TrimSpaces(Hint);
}

// ---- Bits and flags ----

bool IsBitSet(Integer Value, Integer Bit) {
    if (Bit < 0 || Bit > 31) return false;
    // Shifting as unsigned makes bit 31, the sign bit, read like the others.
    return (static_cast<Cardinal>(Value) >> Bit) & 1u;
}

bool IsBitSet64(Integer Bit, Int64 Value) {
    if (Bit < 0 || Bit > 63) return false;
    return (static_cast<uint64_t>(Value) >> Bit) & 1u;
}

void SetBit8(Byte& Value, Integer Bit) {
    // Raises before Value changes, whereas the 32- and 64-bit setters ignore a bit number out of
    // range.
    if (Bit < 0 || Bit > 7) RangeError();
    Value = static_cast<Byte>(Value | (1u << Bit));
}

void SetBit(Integer& Value, Integer Bit) {
    // Working in Cardinal keeps bit 31 clear of signed arithmetic: setting it in 0 gives
    // -2147483648.
    if (Bit >= 0 && Bit <= 31) Value = static_cast<Integer>(static_cast<Cardinal>(Value) | (1u << Bit));
}

void ClearBit(Integer& Value, Integer Bit) {
    if (Bit >= 0 && Bit <= 31) Value = static_cast<Integer>(static_cast<Cardinal>(Value) & ~(1u << Bit));
}

void SetBit64(Int64& Value, Integer Bit) {
    // The shifted one has to be 64 bits wide: shifting 1u by 32 or more is undefined.
    if (Bit >= 0 && Bit <= 63) Value = static_cast<Int64>(static_cast<uint64_t>(Value) | (uint64_t{1} << Bit));
}

void ClearBit64(Int64& Value, Integer Bit) {
    if (Bit >= 0 && Bit <= 63) Value = static_cast<Int64>(static_cast<uint64_t>(Value) & ~(uint64_t{1} << Bit));
}

void SetBit64To(Int64& Value, Integer Bit, bool State) {
    if (State)
        SetBit64(Value, Bit);
    else
        ClearBit64(Value, Bit);
}

void SetFlags16(Word& Flags, Word Mask, bool State) {
    // The operands are promoted to int, so the cast brings the result back to 16 bits: Flags 7 and
    // Mask 2 with State False give 5.
    Flags = static_cast<Word>(State ? (Flags | Mask) : (Flags & ~Mask));
}

void SetFlags32(Integer& Flags, Integer Mask, bool State) { Flags = State ? (Flags | Mask) : (Flags & ~Mask); }

void SetFlagsU32(Cardinal& Flags, Cardinal Mask, bool State) { Flags = State ? (Flags | Mask) : (Flags & ~Mask); }
