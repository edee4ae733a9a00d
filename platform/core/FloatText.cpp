// Floating values to text and back: the digit generator and the class library's float formats.
#include "SysUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------------------
// Exact decimal expansion of a binary value, with a small unsigned big integer.

using TBig = std::vector<uint32_t>;  // least significant word first

// Multiplies N by K in place. The 64-bit sum cannot overflow, because the largest product plus the
// largest carry, (2^32 - 1)^2 + (2^32 - 1), still stays below 2^64.
void MulSmall(TBig& N, uint32_t K) {
    uint64_t Carry = 0;
    for (uint32_t& W : N) {
        const uint64_t P = uint64_t(W) * K + Carry;
        W = static_cast<uint32_t>(P);
        Carry = P >> 32;
    }
    if (Carry) N.push_back(static_cast<uint32_t>(Carry));
}

// Multiplies N by 2^Bits. The part below 32 bits is shifted through the words first, then whole
// zero words go in at the low end, so Bits = 70 shifts by 6 and inserts two words. Bits must not
// be negative.
void ShiftLeft(TBig& N, int Bits) {
    const int Rest = Bits % 32;
    // A zero Rest has to skip the loop, since W >> 32 on a 32-bit word is undefined.
    if (Rest) {
        uint32_t Carry = 0;
        for (uint32_t& W : N) {
            const uint32_t Next = W >> (32 - Rest);
            W = (W << Rest) | Carry;
            Carry = Next;
        }
        if (Carry) N.push_back(Carry);
    }
    N.insert(N.begin(), static_cast<size_t>(Bits / 32), 0u);
}

// Divides N by 10^9 again and again, each remainder giving nine decimal digits from the low end
// up. N must hold at least one word, otherwise Parts stays empty and Parts.back() is undefined. It
// is taken by value because the division uses it up.
std::string ToDecimal(TBig N) {
    std::vector<uint32_t> Parts;  // base 10^9, least significant first
    while (!N.empty()) {
        uint64_t Rem = 0;
        for (size_t I = N.size(); I-- > 0;) {
            const uint64_t Cur = (Rem << 32) | N[I];
            // The quotient fits 32 bits because Rem is below 10^9 on entry to each step.
            N[I] = static_cast<uint32_t>(Cur / 1000000000u);
            Rem = Cur % 1000000000u;
        }
        Parts.push_back(static_cast<uint32_t>(Rem));
        while (!N.empty() && N.back() == 0) N.pop_back();
    }
    std::string S = std::to_string(Parts.back());
    for (size_t I = Parts.size() - 1; I-- > 0;) {
        const std::string P = std::to_string(Parts[I]);
        // Parts below the top one need their leading zeros back: 1000000005 splits into 5 and 1
        // and must read "1" + "000000005".
        S.append(9 - P.size(), '0');
        S += P;
    }
    return S;
}

// V finite and above zero: V = 0.<Digits> x 10^Exp exactly, Digits without trailing zeros.
void ExactDigits(Extended V, std::string& Digits, int& Exp) {
    // Writes V as an odd integer M times a power of two, then turns that into decimal without
    // rounding. For 0.375, M is 3 and E2 is -3; 3 * 5^3 = 375 has three digits, so Digits is "375"
    // and Exp is 3 - 3 = 0. For 10, M is 5 and E2 is 1; the integer 10 gives Digits "1" and Exp 2.
    int E2;
    const Extended F = std::frexp(V, &E2);  // V = F * 2^E2, 0.5 <= F < 1
    // F is at least 0.5 and below 1, so the scaled value lies from 2^63 up to but not including
    // 2^64 and fits the unsigned word.
    uint64_t M = static_cast<uint64_t>(std::ldexp(F, 64));
    E2 -= 64;
    // Dropping factors of two keeps the big integer small. The loop ends because M is not zero,
    // which is why V must be above zero.
    while (!(M & 1)) {
        M >>= 1;
        ++E2;
    }
    TBig N{static_cast<uint32_t>(M)};
    if (M >> 32) N.push_back(static_cast<uint32_t>(M >> 32));
    if (E2 >= 0) {
        ShiftLeft(N, E2);
        Digits = ToDecimal(std::move(N));
        // Exp is taken from the length before the trailing zeros go, since those zeros still count
        // as integer places.
        Exp = static_cast<int>(Digits.size());
    } else {
        // M / 2^k = M * 5^k / 10^k
        int K = -E2;
        // 5^13 is the largest power of five that fits a 32-bit factor. At most twelve fives remain
        // afterwards, so P cannot overflow either.
        for (; K >= 13; K -= 13) MulSmall(N, 1220703125u);  // 5^13
        uint32_t P = 1;
        for (; K > 0; --K) P *= 5;
        if (P > 1) MulSmall(N, P);
        Digits = ToDecimal(std::move(N));
        Exp = static_cast<int>(Digits.size()) + E2;
    }
    while (!Digits.empty() && Digits.back() == '0') Digits.pop_back();
}

// Keeps the first Keep (>= 0) digits, adding one unit in the last kept place when Up.
void CutDigits(std::string& D, int& Exp, int Keep, bool Up) {
    // Keep must not exceed the length of D, or resize would append null characters instead of
    // digits.
    D.resize(static_cast<size_t>(Keep));
    if (Up) {
        int I = Keep - 1;
        while (I >= 0 && D[static_cast<size_t>(I)] == '9') D[static_cast<size_t>(I--)] = '0';
        // The carry ran out of the front, so the number gains a place: "999" cut to 2 with Up
        // becomes "00", then "100" with Exp one higher, and finally "1". With Keep = 0 the same
        // branch turns an empty string into a single unit.
        if (I < 0) {
            D.insert(D.begin(), '1');
            ++Exp;
        } else {
            ++D[static_cast<size_t>(I)];
        }
    }
    while (!D.empty() && D.back() == '0') D.pop_back();
}

// Limit on significant digits, applied both to the requested precision and to the first rounding
// step in FloatToDecimal.
constexpr int MaxDigits = 18;
// Marks infinity in TFloatRec.Exponent; like the NaN marker it lies far outside the exponents of
// finite values, so IsSpecial can tell them apart by Exponent alone.
constexpr int InfExponent = 32767;
constexpr int NanExponent = -32768;

// ---------------------------------------------------------------------------------------------------------
// Layouts over a TFloatRec

String Zeros(int N) { return N > 0 ? String(N, u'0') : String(); }

String DigitsText(const TFloatRec& Rec) { return QString::fromLatin1(Rec.Digits); }

// E must not be negative: the callers write the sign themselves and pass the magnitude, so the
// padding zeros do not land in front of a minus.
String PadExponent(int E, int MinDigits) {
    String S = QString::number(E);
    if (S.size() < MinDigits) S = Zeros(MinDigits - static_cast<int>(S.size())) + S;
    return S;
}

String SpecialText(const TFloatRec& Rec) {
    if (Rec.Exponent == NanExponent) return QStringLiteral("NAN");
    return Rec.Negative ? QStringLiteral("-INF") : QStringLiteral("INF");
}

bool IsSpecial(const TFloatRec& Rec) { return Rec.Exponent == NanExponent || Rec.Exponent == InfExponent; }

// Shortest layout of 0.Digits x 10^Exponent, plain or scientific. With Precision 15, exponent 4
// and digits "12345" give "1234.5", exponent 5 and "123" give "12300", and exponent -3 and "1"
// give "0.0001". An exponent of -4 with "1234" switches to "1.234E-5". A positive exponent gets no
// plus sign here, unlike in FormatExponent.
String FormatGeneral(const TFloatRec& Rec, int Precision, int ExpDigits, QChar Dec) {
    if (Rec.Digits.isEmpty()) return QStringLiteral("0");
    const String D = DigitsText(Rec);
    const int Size = static_cast<int>(D.size());
    String R = Rec.Negative ? QStringLiteral("-") : String();
    if (Rec.Exponent > Precision || Rec.Exponent < -3) {
        R += D.at(0);
        if (Size > 1) R += Dec + D.mid(1);
        R += u'E';
        // The record has its point before the first digit, the output after it, hence one less.
        int E = Rec.Exponent - 1;
        if (E < 0) {
            R += u'-';
            E = -E;
        }
        R += PadExponent(E, ExpDigits);
    } else if (Rec.Exponent <= 0) {
        R += u'0';
        R += Dec;
        R += Zeros(-Rec.Exponent) + D;
    } else if (Size <= Rec.Exponent) {
        R += D + Zeros(Rec.Exponent - Size);
    } else {
        R += D.left(Rec.Exponent) + Dec + D.mid(Rec.Exponent);
    }
    return R;
}

String FormatExponent(const TFloatRec& Rec, int Precision, int ExpDigits, QChar Dec) {
    String D = DigitsText(Rec);
    if (D.size() < Precision) D += Zeros(Precision - static_cast<int>(D.size()));
    String R = Rec.Negative ? QStringLiteral("-") : String();
    R += D.at(0);
    if (Precision > 1) R += Dec + D.mid(1, Precision - 1);
    int E = Rec.Digits.isEmpty() ? 0 : Rec.Exponent - 1;
    R += u'E';
    R += E < 0 ? u'-' : u'+';
    R += PadExponent(std::abs(E), ExpDigits);
    return R;
}

// Integer digits of Rec ("0" when none), grouped by Thousand unless it is null.
String IntegerPart(const TFloatRec& Rec, QChar Thousand) {
    String Int;
    if (Rec.Exponent <= 0) {
        Int = QStringLiteral("0");
    } else {
        const String D = DigitsText(Rec);
        Int = D.left(Rec.Exponent);
        // Places beyond the stored digits are zeros: "12" with exponent 5 gives "12000".
        Int += Zeros(Rec.Exponent - static_cast<int>(Int.size()));
    }
    if (Thousand.isNull() || Int.size() <= 3) return Int;
    String G;
    for (qsizetype I = 0; I < Int.size(); ++I) {
        // A separator goes before a digit when the count of digits from it to the end is a
        // multiple of three: in 1234567 that is before the 2 and the 5.
        if (I > 0 && (Int.size() - I) % 3 == 0) G += Thousand;
        G += Int.at(I);
    }
    return G;
}

// Decimals digits after the point.
String FractionPart(const TFloatRec& Rec, int Decimals) {
    String F;
    F.reserve(Decimals);
    for (int I = 0; I < Decimals; ++I) {
        // Position of this decimal place in Digits. It is negative for zeros right after the
        // point: 0.05 has digits "5" and exponent -1, so two decimals read indexes -1 and 0 and
        // give "05".
        const int Idx = Rec.Exponent + I;
        F += (Idx >= 0 && Idx < Rec.Digits.size()) ? QChar(char16_t(Rec.Digits.at(Idx))) : QChar(u'0');
    }
    return F;
}

// Expects a record already rounded to Decimals places, since FractionPart simply cuts off what
// lies beyond. A value that rounded to zero carries no sign, so -0.001 with two decimals gives
// "0.00".
String FormatFixed(const TFloatRec& Rec, int Decimals, QChar Dec, QChar Thousand) {
    String R = Rec.Negative ? QStringLiteral("-") : String();
    R += IntegerPart(Rec, Thousand);
    if (Decimals > 0) R += Dec + FractionPart(Rec, Decimals);
    return R;
}

// Number must come without a sign, as the negative layouts place their own minus or parentheses.
// Format 0 and values outside the listed ones take the default layouts.
String ApplyCurrency(const String& Number, bool Negative, const TFormatSettings& S) {
    const String& C = S.CurrencyString;
    if (!Negative) {
        switch (S.CurrencyFormat) {
        case 1: return Number + C;
        case 2: return C + u' ' + Number;
        case 3: return Number + u' ' + C;
        default: return C + Number;
        }
    }
    const String& N = Number;
    switch (S.NegCurrFormat) {
    case 1: return u'-' + C + N;
    case 2: return C + u'-' + N;
    case 3: return C + N + u'-';
    case 4: return u'(' + N + C + u')';
    case 5: return u'-' + N + C;
    case 6: return N + u'-' + C;
    case 7: return N + C + u'-';
    case 8: return u'-' + N + u' ' + C;
    case 9: return u'-' + C + u' ' + N;
    case 10: return N + u' ' + C + u'-';
    case 11: return C + u' ' + N + u'-';
    case 12: return C + u' ' + u'-' + N;
    case 13: return N + u'-' + u' ' + C;
    case 14: return u'(' + C + u' ' + N + u')';
    case 15: return u'(' + N + u' ' + C + u')';
    default: return u'(' + C + N + u')';
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

void FloatToDecimal(TFloatRec& Result, Extended Value, int Precision, int Decimals) {
    // Starting from a fresh record lets the early returns below leave a plain zero without digits
    // or sign.
    Result = TFloatRec{};
    if (std::isnan(Value)) {
        Result.Exponent = NanExponent;
        return;
    }
    if (std::isinf(Value)) {
        Result.Exponent = InfExponent;
        Result.Negative = Value < 0;
        return;
    }
    if (Value == 0) return;
    Precision = std::clamp(Precision, 1, MaxDigits);
    std::string D;
    int Exp;
    ExactDigits(std::fabs(Value), D, Exp);
    // The 80-bit conversion yields 18 digits, the last one rounded to even.
    if (D.size() > MaxDigits) {
        // First rounding, to 18 digits with ties to even: the tie needs a following '5' with
        // nothing but zeros after it, and then goes up when the last kept digit is odd.
        const char Next = D[MaxDigits];
        const bool Rest = D.find_first_not_of('0', MaxDigits + 1) != std::string::npos;
        const bool Odd = (D[MaxDigits - 1] - '0') % 2 == 1;
        CutDigits(D, Exp, MaxDigits, Next > '5' || (Next == '5' && (Rest || Odd)));
    }
    // Then the requested place, halves away from zero.
    const long Keep = std::min<long>(Precision, static_cast<long>(Exp) + std::max(Decimals, 0));
    // The value is below a tenth of the last requested place and counts as zero: 0.004 with one
    // decimal has Exp -2 and Keep -1.
    if (Keep < 0) return;
    // Keep is derived after the first cut because that cut may have raised Exp. 0.125 with two
    // decimals keeps "12" and sees '5', giving "13". With Keep = 0 the first digit decides alone:
    // 0.06 with one decimal becomes "1" with Exp 0, which is 0.1.
    if (Keep < static_cast<long>(D.size())) CutDigits(D, Exp, static_cast<int>(Keep), D[static_cast<size_t>(Keep)] >= '5');
    if (D.empty()) return;
    Result.Digits = QByteArray::fromStdString(D);
    Result.Exponent = Exp;
    Result.Negative = Value < 0;
}

// Digits depends on Format: the minimum number of exponent digits (0 to 4) for ffGeneral and
// ffExponent, the number of decimals (0 to 18) for the other formats.
String FloatToStrF(Extended Value, TFloatFormat Format, int Precision, int Digits, const TFormatSettings& Settings) {
    Precision = std::clamp(Precision, 1, MaxDigits);
    TFloatRec Rec;
    const QChar Dec = Settings.DecimalSeparator;
    switch (Format) {
    case ffGeneral:
    case ffExponent: {
        // 9999 decimals is more than the precision can use up for ordinary magnitudes, so
        // Precision sets the rounding place.
        FloatToDecimal(Rec, Value, Precision, 9999);
        if (IsSpecial(Rec)) return SpecialText(Rec);
        Digits = std::clamp(Digits, 0, 4);
        return Format == ffGeneral ? FormatGeneral(Rec, Precision, Digits, Dec)
                                   : FormatExponent(Rec, Precision, Digits, Dec);
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        Digits = std::clamp(Digits, 0, MaxDigits);
        FloatToDecimal(Rec, Value, Precision, Digits);
        if (IsSpecial(Rec)) return SpecialText(Rec);
        // More integer places than significant digits: the result falls back to scientific form,
        // without grouping or currency text. 12345.6 with Precision 3 gives "1.23E4".
        if (Rec.Exponent > Precision) return FormatGeneral(Rec, Precision, 0, Dec);
        if (Format == ffFixed) return FormatFixed(Rec, Digits, Dec, QChar());
        if (Format == ffNumber) return FormatFixed(Rec, Digits, Dec, Settings.ThousandSeparator);
        // The sign is taken off the copy because ApplyCurrency places it.
        TFloatRec Abs = Rec;
        Abs.Negative = false;
        return ApplyCurrency(FormatFixed(Abs, Digits, Dec, Settings.ThousandSeparator), Rec.Negative, Settings);
    }
    }
    return String();
}

TFormatSettings NumberFormatSettings();  // SysUtils.cpp

String FloatToStrF(Extended Value, TFloatFormat Format, int Precision, int Digits) {
    return FloatToStrF(Value, Format, Precision, Digits, NumberFormatSettings());
}

String FloatToStr(Extended Value, const TFormatSettings& Settings) {
    TFloatRec Rec;
    FloatToDecimal(Rec, Value, 15, 9999);
    if (IsSpecial(Rec)) return SpecialText(Rec);
    return FormatGeneral(Rec, 15, 0, Settings.DecimalSeparator);
}

String FloatToStr(Extended Value) {
    TFloatRec Rec;
    FloatToDecimal(Rec, Value, 15, 9999);
    if (IsSpecial(Rec)) return SpecialText(Rec);
    return FormatGeneral(Rec, 15, 0, DecimalSeparator);
}

// ---------------------------------------------------------------------------------------------------------
// Pascal's Str

String StrFixed(Extended Value, int Width, int Decimals) {
    // Unlike ffFixed there is no switch to scientific form: integer places beyond the 18
    // significant digits are filled with zeros. The point is '.' regardless of the format
    // settings.
    Decimals = std::clamp(Decimals, 0, 255);
    TFloatRec Rec;
    FloatToDecimal(Rec, Value, MaxDigits, Decimals);
    const String S = IsSpecial(Rec) ? SpecialText(Rec) : FormatFixed(Rec, Decimals, u'.', QChar());
    return S.size() < Width ? String(Width - S.size(), u' ') + S : S;
}

String StrExp(Extended Value, int Width) {
    // The eight other characters are the sign or blank, the point, 'E', the exponent sign and four
    // exponent digits. Width 10 leaves two digits, so 12 gives " 1.2E+0001". Narrower widths still
    // produce ten characters, and widths above 26 are padded on the left.
    const int Digits = std::clamp(Width - 8, 2, MaxDigits);
    TFloatRec Rec;
    FloatToDecimal(Rec, Value, Digits, 9999);
    String S;
    if (IsSpecial(Rec)) {
        S = SpecialText(Rec);
    } else {
        const bool Negative = Rec.Negative;
        // The sign column is written here, a blank for positive values, so FormatExponent must not
        // add a minus of its own.
        Rec.Negative = false;
        S = (Negative ? QStringLiteral("-") : QStringLiteral(" ")) + FormatExponent(Rec, Digits, 4, u'.');
    }
    return S.size() < Width ? String(Width - S.size(), u' ') + S : S;
}

// ---------------------------------------------------------------------------------------------------------
// FormatFloat

namespace {

// Counts gathered from one pattern section before anything is written. For "#,##0.00" DigitCount
// is 6, DecimalIndex 4, FirstZero 3 and LastZero 6. Text is a view, so the pattern string must
// outlive the section.
struct TSection {
    QStringView Text;
    int DigitCount = 0;     // '0' and '#' places (not those of the exponent)
    int DecimalIndex = -1;  // places before the decimal point
    int FirstZero = -1;     // index of the first '0' place
    int LastZero = 0;       // one past the last '0' place
    bool Thousands = false;
    bool Scientific = false;
};

bool IsQuote(QChar C) { return C == u'"' || C == u'\''; }

// Splits Pattern into its sections (at most three), ';' inside quotes not counting.
QList<QStringView> SplitSections(QStringView Pattern) {
    QList<QStringView> Sections;
    qsizetype Start = 0;
    QChar Quote;
    for (qsizetype I = 0; I < Pattern.size() && Sections.size() < 3; ++I) {
        const QChar C = Pattern.at(I);
        if (!Quote.isNull()) {
            if (C == Quote) Quote = QChar();
        } else if (IsQuote(C)) {
            Quote = C;
        } else if (C == u';') {
            Sections.append(Pattern.mid(Start, I - Start));
            Start = I + 1;
        }
    }
    // The tail after the last ';' is a section too, so there is at least one. Once three are
    // complete, the rest of the pattern is ignored.
    if (Sections.size() < 3) Sections.append(Pattern.mid(Start));
    return Sections;
}

// Must recognise quotes and exponents just as Render does, because Render counts places against
// the totals found here.
TSection ScanSection(QStringView Text) {
    TSection S;
    S.Text = Text;
    for (qsizetype I = 0; I < Text.size(); ++I) {
        const QChar C = Text.at(I);
        if (IsQuote(C)) {
            const qsizetype End = Text.indexOf(C, I + 1);
            // Jumps to the closing quote; an unclosed one swallows the rest of the section.
            I = End < 0 ? Text.size() : End;
        } else if (C == u'0') {
            if (S.FirstZero < 0) S.FirstZero = S.DigitCount;
            ++S.DigitCount;
            S.LastZero = S.DigitCount;
        } else if (C == u'#') {
            ++S.DigitCount;
        } else if (C == u'.') {
            if (S.DecimalIndex < 0) S.DecimalIndex = S.DigitCount;
        } else if (C == u',') {
            S.Thousands = true;
        } else if ((C == u'E' || C == u'e') && I + 1 < Text.size() && (Text.at(I + 1) == u'+' || Text.at(I + 1) == u'-')) {
            S.Scientific = true;
            // Steps over the sign and the zeros of the exponent so that they do not count as digit
            // places.
            I += 1;
            while (I + 1 < Text.size() && Text.at(I + 1) == u'0') ++I;
        }
    }
    // Without a point every place is an integer place.
    if (S.DecimalIndex < 0) S.DecimalIndex = S.DigitCount;
    return S;
}

// The value laid out for one section: integer digits, fraction digits and exponent.
struct TLayout {
    String Int;   // without leading zeros beyond the forced ones
    String Frac;  // digits to show after the point
    int Exponent = 0;
    bool Zero = true;  // every digit is zero
};

// Rounds the magnitude to what the section can show and splits it into digit strings. The sign is
// left to the caller. Zero is judged after rounding, which lets FormatFloat pick the zero section
// for tiny values.
TLayout Layout(const TSection& S, Extended Abs) {
    TLayout L;
    const int FracPlaces = S.DigitCount - S.DecimalIndex;
    TFloatRec Rec;
    String AllFrac;
    if (S.Scientific) {
        FloatToDecimal(Rec, Abs, std::max(S.DigitCount, 1), 9999);
        String D = DigitsText(Rec);
        L.Zero = D.isEmpty();
        // The integer places take that many leading digits, and the exponent shrinks to match.
        // "0.00E+00" with 1234 has digits "123" and exponent 4, so Int is "1", the fraction "23"
        // and the exponent 3.
        L.Exponent = L.Zero ? 0 : Rec.Exponent - S.DecimalIndex;
        if (D.size() < S.DigitCount) D += Zeros(S.DigitCount - static_cast<int>(D.size()));
        L.Int = D.left(S.DecimalIndex);
        AllFrac = D.mid(S.DecimalIndex, FracPlaces);
    } else {
        FloatToDecimal(Rec, Abs, MaxDigits, FracPlaces);
        L.Zero = Rec.Digits.isEmpty();
        L.Int = Rec.Exponent > 0 ? IntegerPart(Rec, QChar()) : String();
        AllFrac = FractionPart(Rec, FracPlaces);
    }
    // Leading zeros only where the pattern forces them.
    qsizetype Lead = 0;
    while (Lead < L.Int.size() && L.Int.at(Lead) == u'0') ++Lead;
    L.Int = L.Int.mid(Lead);
    // Every integer place from the first '0' on must show a digit: "0000" with 12 forces four and
    // gives "0012", while "#.##" forces none and shows 0.5 as ".5".
    const int Forced = (S.FirstZero >= 0 && S.FirstZero < S.DecimalIndex) ? S.DecimalIndex - S.FirstZero : 0;
    if (L.Int.size() < Forced) L.Int = Zeros(Forced - static_cast<int>(L.Int.size())) + L.Int;
    // Trailing fraction digits: up to the last '0' place, or the last digit that is not zero.
    int FracLen = std::max(S.LastZero - S.DecimalIndex, 0);
    // "0.0##" shows at least one decimal: 1.5 has "500" and keeps "5", 1.25 has "250" and keeps
    // "25".
    for (int I = static_cast<int>(AllFrac.size()); I > FracLen; --I)
        if (AllFrac.at(I - 1) != u'0') {
            FracLen = I;
            break;
        }
    L.Frac = AllFrac.left(FracLen);
    return L;
}

// Walks the pattern once, copying literals and replacing digit places. Integer digits are aligned
// to the right, so surplus digits come out at the first place: "00-00" with 12345 gives "123-45".
String Render(const TSection& S, const TLayout& L, bool Minus, const TFormatSettings& Settings) {
    String R;
    if (Minus) R += u'-';
    const QStringView T = S.Text;
    const int IntPlaces = S.DecimalIndex;
    const int IntLen = static_cast<int>(L.Int.size());
    int Place = 0;          // digit places met so far
    bool PointDone = false;
    qsizetype IntNext = 0;  // next integer digit to write

    auto PutIntDigits = [&](qsizetype Count) {
        for (qsizetype K = 0; K < Count && IntNext < IntLen; ++K, ++IntNext) {
            R += L.Int.at(IntNext);
            // Grouping follows the digits still to come, not where the comma stands in the
            // pattern.
            const qsizetype Left = IntLen - IntNext - 1;
            if (S.Thousands && !Settings.ThousandSeparator.isNull() && Left > 0 && Left % 3 == 0)
                R += Settings.ThousandSeparator;
        }
    };
    auto PutPoint = [&] {
        if (PointDone) return;
        PointDone = true;
        // A pattern such as ".00" has no integer place, so 12.5 gets its "12" written here before
        // the separator.
        PutIntDigits(IntLen);  // digits that had no place of their own
        // With no fraction digits the separator is dropped too, so "0.#" with 3 gives "3".
        if (!L.Frac.isEmpty()) R += Settings.DecimalSeparator;
    };

    for (qsizetype I = 0; I < T.size(); ++I) {
        const QChar C = T.at(I);
        if (IsQuote(C)) {
            const qsizetype End = T.indexOf(C, I + 1);
            R += T.mid(I + 1, (End < 0 ? T.size() : End) - I - 1);
            I = End < 0 ? T.size() : End;
        } else if (C == u'0' || C == u'#') {
            if (Place < IntPlaces) {
                // Integer place: the first place takes the digits that exceed the places.
                const int FromRight = IntPlaces - Place;  // this place and those after it
                if (Place == 0 && IntLen > IntPlaces)
                    PutIntDigits(IntLen - IntPlaces + 1);
                else if (IntLen >= FromRight)
                    PutIntDigits(1);
            } else {
                if (!PointDone) PutPoint();
                const int FracIndex = Place - IntPlaces;
                if (FracIndex < L.Frac.size()) R += L.Frac.at(FracIndex);
            }
            ++Place;
        } else if (C == u'.') {
            if (!PointDone && Place == IntPlaces) PutPoint();
        } else if (C == u',') {
            // grouping only
        } else if ((C == u'E' || C == u'e') && I + 1 < T.size() && (T.at(I + 1) == u'+' || T.at(I + 1) == u'-')) {
            // Integer digits still waiting must be out before the exponent starts.
            if (!PointDone) PutPoint();
            // "E+" shows a sign for both directions, "E-" just the minus of a negative exponent.
            const bool AlwaysSign = T.at(I + 1) == u'+';
            int MinDigits = 0;
            I += 1;
            while (I + 1 < T.size() && T.at(I + 1) == u'0') {
                ++MinDigits;
                ++I;
            }
            R += C;
            if (L.Exponent < 0)
                R += u'-';
            else if (AlwaysSign)
                R += u'+';
            R += PadExponent(std::abs(L.Exponent), std::min(MinDigits, 4));
        } else {
            R += C;
        }
    }
    // The test on DigitCount lets a section of plain text print without the number.
    if (!PointDone && (IntNext < IntLen || !L.Frac.isEmpty()) && S.DigitCount > 0) PutPoint();
    return R;
}

}  // namespace

String FormatFloat(const String& Pattern, Extended Value, const TFormatSettings& Settings) {
    if (Pattern.isEmpty()) return FloatToStr(Value, Settings);
    // NaN and infinity leave early because they have no digits to lay out; the pattern does not
    // affect their text.
    if (std::isnan(Value)) return QStringLiteral("NAN");
    if (std::isinf(Value)) return Value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    const QList<QStringView> Sections = SplitSections(Pattern);
    // An empty section counts as absent, so the first one is used in its place.
    auto Has = [&](int I) { return Sections.size() > I && !Sections[I].isEmpty(); };

    int Index = 0;
    if (Value < 0 && Has(1))
        Index = 1;
    else if (Value == 0 && Has(2))
        Index = 2;
    TSection S = ScanSection(Sections[Index]);
    TLayout L = Layout(S, std::fabs(Value));
    // "0.0;;-" with 0.01 rounds to zero and prints "-".
    if (L.Zero && Index != 2 && Has(2)) {
        // A value that rounds to zero takes the zero section.
        S = ScanSection(Sections[2]);
        L = Layout(S, 0);
        Index = 2;
    }
    // The negative section shows the sign in its own text: "0.00;(0.00)" turns -1.5 into "(1.50)".
    // A value that rounds to zero gets no minus.
    const bool Minus = Value < 0 && Index == 0 && !L.Zero;
    return Render(S, L, Minus, Settings);
}

String FormatFloat(const String& Pattern, Extended Value) {
    return FormatFloat(Pattern, Value, NumberFormatSettings());
}

// ---------------------------------------------------------------------------------------------------------
// Text to float

namespace {
// The power of ten of the leading digit of a number in the C form ("-12.5e3" gives 4); 0 for zero.
long long DecimalMagnitude(const std::string& A) {
    // Expects the form TryStrToFloat builds: a lowercase 'e' followed by at least one exponent
    // digit.
    const size_t EPos = A.find('e');
    long long Exp = 0;
    if (EPos != std::string::npos) {
        const char* First = A.data() + EPos + 1;
        // std::from_chars does not accept a leading plus.
        if (*First == '+') ++First;
        if (std::from_chars(First, A.data() + A.size(), Exp).ec != std::errc())
            Exp = A[EPos + 1] == '-' ? -1000000 : 1000000;  // far beyond any range either way
        // Only the side matters this far out; the bound keeps the sum below from overflowing.
        Exp = std::clamp(Exp, -1000000LL, 1000000LL);
    }
    const std::string M = A.substr(0, EPos);
    const size_t Point = M.find('.');
    const size_t IntEnd = Point == std::string::npos ? M.size() : Point;
    long long Lead = 0;
    bool Found = false;
    for (size_t I = 0; I < M.size() && !Found; ++I) {
        if (M[I] < '1' || M[I] > '9') continue;
        Found = true;
        // Distance of the first nonzero digit from the point: in "0.005" it stands three places
        // after it, giving -3.
        Lead = I < IntEnd ? static_cast<long long>(IntEnd - I - 1) : -static_cast<long long>(I - IntEnd);
    }
    return Found ? Lead + Exp : 0;
}
}  // namespace

// Checks the syntax by hand while copying the number into A, then lets std::from_chars convert it.
// Surrounding blanks and control characters are skipped. Grouping separators are not accepted, and
// Value is left untouched on failure.
bool TryStrToFloat(const String& S, double& Value, const TFormatSettings& Settings) {
    qsizetype B = 0, E = S.size();
    while (B < E && S.at(B).unicode() <= u' ') ++B;
    while (E > B && S.at(E - 1).unicode() <= u' ') --E;
    std::string A;  // the number in the C form
    A.reserve(static_cast<size_t>(E - B));
    qsizetype I = B;
    if (I < E && (S.at(I) == u'+' || S.at(I) == u'-')) {
        // A leading plus is dropped because std::from_chars rejects it; in the exponent it is
        // allowed and copied.
        if (S.at(I) == u'-') A += '-';
        ++I;
    }
    int MantissaDigits = 0;
    auto Digits = [&](int& Count) {
        while (I < E && S.at(I).unicode() >= u'0' && S.at(I).unicode() <= u'9') {
            A += static_cast<char>(S.at(I).unicode());
            ++Count;
            ++I;
        }
    };
    Digits(MantissaDigits);
    if (I < E && S.at(I) == Settings.DecimalSeparator) {
        A += '.';
        ++I;
        Digits(MantissaDigits);
    }
    // Digits on either side of the separator are enough, so ".5" and "5." pass while a lone
    // separator fails.
    if (MantissaDigits == 0) return false;
    if (I < E && (S.at(I) == u'E' || S.at(I) == u'e')) {
        A += 'e';
        ++I;
        if (I < E && (S.at(I) == u'+' || S.at(I) == u'-')) {
            A += static_cast<char>(S.at(I).unicode());
            ++I;
        }
        int ExpDigits = 0;
        Digits(ExpDigits);
        if (ExpDigits == 0) return false;
    }
    // Whatever follows the number, such as a second separator or a unit, makes the whole text
    // invalid.
    if (I != E) return false;
    double V = 0;
    const auto [Ptr, Ec] = std::from_chars(A.data(), A.data() + A.size(), V);
    if (Ptr != A.data() + A.size()) return false;
    // The same error code reports both directions and leaves V unset, so the magnitude decides:
    // "1e400" gives 400 and fails, "1e-400" gives -400 and becomes zero with its sign kept.
    if (Ec == std::errc::result_out_of_range) {
        // Beyond the range of double: too large fails, too small is zero.
        if (DecimalMagnitude(A) > 0) return false;
        V = A[0] == '-' ? -0.0 : 0.0;
    } else if (Ec != std::errc()) {
        return false;
    }
    if (std::isinf(V)) return false;
    Value = V;
    return true;
}

bool TryStrToFloat(const String& S, double& Value) {
    // The parser reads just the decimal separator from the settings, so setting that one from the
    // global variable is sufficient.
    TFormatSettings Settings;
    Settings.DecimalSeparator = DecimalSeparator;
    return TryStrToFloat(S, Value, Settings);
}

double StrToFloat(const String& S, const TFormatSettings& Settings) {
    // V needs no initial value, as it is read after a successful conversion and otherwise the
    // exception leaves first.
    double V;
    if (!TryStrToFloat(S, V, Settings))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(S));
    return V;
}

double StrToFloat(const String& S) {
    TFormatSettings Settings;
    Settings.DecimalSeparator = DecimalSeparator;
    return StrToFloat(S, Settings);
}

double StrToFloatDef(const String& S, double Default) {
    double V;
    return TryStrToFloat(S, V) ? V : Default;
}
