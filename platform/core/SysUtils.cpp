/*
 * Supplies the run-time helpers for format settings, integer text, rounding, strings and file
 * names. The format settings are globals; a pair of visitor templates copies them to and from
 * TFormatSettings snapshots, and GetFormatSettings fills such a snapshot from the locale before
 * storing it. All integer reading ends in ParseInt, and the public forms differ in width and in
 * how they report a failure. Public string positions count from 1 with 0 for "not found", while
 * the file name helpers work from 0 with -1.
 */
#include "SysUtils.h"

#include "Collation.h"

#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <limits>

// ---------------------------------------------------------------------------------------------------------
// Format settings

QChar DecimalSeparator = u'.';
QChar ThousandSeparator = u',';
String CurrencyString = QStringLiteral("$");
// 0 puts the symbol before the number, 1 after it; 2 and 3 do the same with a space between.
Byte CurrencyFormat = 0;
Byte NegCurrFormat = 0;
Byte CurrencyDecimals = 2;
QChar DateSeparator = u'/';
QChar TimeSeparator = u':';
// In these patterns '/' and ':' stand for the separators above, and minutes are written n because
// m is the month.
String ShortDateFormat = QStringLiteral("m/d/yyyy");
String LongDateFormat = QStringLiteral("dddd, mmmm d, yyyy");
String ShortTimeFormat = QStringLiteral("h:nn AMPM");
String LongTimeFormat = QStringLiteral("h:nn:ss AMPM");
String TimeAMString = QStringLiteral("AM");
String TimePMString = QStringLiteral("PM");
String ShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
String LongMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                             "July",    "August",   "September", "October", "November", "December"};
// Slot 0 is Sunday, and GetFormatSettings fills the array by the same rule.
String ShortDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
String LongDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

namespace {
// Pairs each global setting with its field, so that taking and setting the globals cannot drift apart.
// The number settings come first: number text takes only those.
template <class Settings, class F>
void VisitNumberSettings(Settings& S, F&& Visit) {
    // The global comes first and the field second. Settings may deduce to a const type, so the
    // same list serves taking the globals and setting them.
    Visit(DecimalSeparator, S.DecimalSeparator);
    Visit(ThousandSeparator, S.ThousandSeparator);
    Visit(CurrencyString, S.CurrencyString);
    Visit(CurrencyFormat, S.CurrencyFormat);
    Visit(NegCurrFormat, S.NegCurrFormat);
    Visit(CurrencyDecimals, S.CurrencyDecimals);
}

template <class Settings, class F>
void VisitAllSettings(Settings& S, F&& Visit) {
    // Visit is handed on as an lvalue, not forwarded, because it is called again below.
    VisitNumberSettings(S, Visit);
    Visit(DateSeparator, S.DateSeparator);
    Visit(TimeSeparator, S.TimeSeparator);
    Visit(ShortDateFormat, S.ShortDateFormat);
    Visit(LongDateFormat, S.LongDateFormat);
    Visit(ShortTimeFormat, S.ShortTimeFormat);
    Visit(LongTimeFormat, S.LongTimeFormat);
    Visit(TimeAMString, S.TimeAMString);
    Visit(TimePMString, S.TimePMString);
    for (int I = 0; I < 12; ++I) {
        Visit(ShortMonthNames[I], S.ShortMonthNames[I]);
        Visit(LongMonthNames[I], S.LongMonthNames[I]);
    }
    for (int I = 0; I < 7; ++I) {
        Visit(ShortDayNames[I], S.ShortDayNames[I]);
        Visit(LongDayNames[I], S.LongDayNames[I]);
    }
}

constexpr auto TakeGlobal = [](const auto& Global, auto& Field) { Field = Global; };
}  // namespace

TFormatSettings CurrentFormatSettings() {
    TFormatSettings S;
    VisitAllSettings(S, TakeGlobal);
    return S;
}

// The part of the global settings that number text uses (cheaper than a full snapshot).
TFormatSettings NumberFormatSettings() {
    // Date and time fields keep the defaults of TFormatSettings, so this snapshot suits number
    // text only.
    TFormatSettings S;
    VisitNumberSettings(S, TakeGlobal);
    return S;
}

void SetFormatSettings(const TFormatSettings& S) {
    // Every global is overwritten, also from fields the caller never set; to change one setting,
    // start from CurrentFormatSettings.
    VisitAllSettings(S, [](auto& Global, const auto& Field) { Global = Field; });
}

const TFormatSettings& InvariantFormatSettings() {
    // Built on the first call and shared afterwards; neither the globals nor the locale are read
    // here, and fields not assigned keep their defaults.
    static const TFormatSettings Invariant = [] {
        TFormatSettings S;
        S.CurrencyString = QStringLiteral("\u00A4");
        S.ShortDateFormat = QStringLiteral("mm/dd/yyyy");
        S.LongDateFormat = QStringLiteral("dddd, dd mmmm yyyy");
        S.ShortTimeFormat = QStringLiteral("hh:nn");
        S.LongTimeFormat = QStringLiteral("hh:nn:ss");
        const char* Short[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        const char* Long[12] = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};
        const char* ShortDay[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        const char* LongDay[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
        for (int I = 0; I < 12; ++I) {
            S.ShortMonthNames[I] = QString::fromLatin1(Short[I]);
            S.LongMonthNames[I] = QString::fromLatin1(Long[I]);
        }
        for (int I = 0; I < 7; ++I) {
            S.ShortDayNames[I] = QString::fromLatin1(ShortDay[I]);
            S.LongDayNames[I] = QString::fromLatin1(LongDay[I]);
        }
        return S;
    }();
    return Invariant;
}

namespace {

// A date or time pattern of the locale (Qt's letters) in the class library's letters, with the locale's
// separator replaced by the placeholder ('/' or ':') that FormatDateTime fills in again.
String TranslatePattern(const QString& Pattern, QChar Separator, QChar Placeholder, bool Time) {
    // With '.' as Separator and '/' as Placeholder, "dd.MM.yyyy" becomes "dd/mm/yyyy"; with Time
    // set and ':' for both, "HH:mm:ss" becomes "hh:nn:ss".
    String R;
    bool Quoted = false;
    for (qsizetype I = 0; I < Pattern.size(); ++I) {
        const QChar C = Pattern.at(I);
        if (C == u'\'') {
            // Quoted text is copied with its quotes and not translated. A doubled quote flips the
            // flag twice and so leaves it as it was.
            Quoted = !Quoted;
            R += C;
            continue;
        }
        if (Quoted) {
            R += C;
            continue;
        }
        // A null Separator turns the replacement off, as the long date needs.
        if (C == Separator && !Separator.isNull()) {
            R += Placeholder;
        } else if (C == u'M') {
            R += u'm';
        } else if (C == u'm' && Time) {
            R += u'n';
        } else if (C == u'H') {
            R += u'h';
        } else if (C == u'A' || C == u'a') {
            // "AP" / "ap" of Qt: the AM/PM mark.
            R += QStringLiteral("AMPM");
            // Takes the P along, so that "AP" yields one mark and not a mark with a stray letter.
            if (I + 1 < Pattern.size() && (Pattern.at(I + 1) == u'P' || Pattern.at(I + 1) == u'p')) ++I;
        } else if (C == u't') {
            // time zone: not shown
        } else {
            R += C;
        }
    }
    // A dropped time zone can leave a blank behind: "HH:mm:ss t" ends up as "hh:nn:ss".
    return R.trimmed();
}

// Letters, quotes and blanks do not count, so "d. M. yyyy" gives '.'. A pattern with nothing else
// gives a null character, which the caller replaces by a default.
QChar FirstSeparator(const QString& Pattern) {
    for (QChar C : Pattern)
        if (!C.isLetter() && C != u'\'' && C != u' ') return C;
    return QChar();
}

}  // namespace

void GetFormatSettings() {
    const QLocale L;
    // Everything is gathered here and stored by the last call, so an exception on the way leaves
    // the globals as they were.
    TFormatSettings S;
    const QString Dec = L.decimalPoint();
    // Qt gives the separators as strings, while a setting holds one character. A locale without a
    // group separator gets a null character.
    S.DecimalSeparator = Dec.isEmpty() ? QChar(u'.') : Dec.at(0);
    const QString Group = L.groupSeparator();
    S.ThousandSeparator = Group.isEmpty() ? QChar() : Group.at(0);
    S.CurrencyString = L.currencySymbol(QLocale::CurrencySymbol);
    // Where the symbol stands, read off the locale's own currency text.
    const QString Pos = L.toCurrencyString(1.0, S.CurrencyString, 0);
    // A text like "1 zł" gives After and Space, hence formats 3 and 8; "$1" gives neither, hence 0
    // and 1. The space may be an ordinary or a no-break one.
    const bool After = !S.CurrencyString.isEmpty() && Pos.endsWith(S.CurrencyString);
    const bool Space = Pos.contains(u' ') || Pos.contains(QChar(0x00A0));
    if (After) {
        S.CurrencyFormat = Space ? 3 : 1;
        S.NegCurrFormat = Space ? 8 : 5;
    } else {
        S.CurrencyFormat = Space ? 2 : 0;
        S.NegCurrFormat = Space ? 9 : 1;
    }
    S.CurrencyDecimals = 2;

    const QString ShortDate = L.dateFormat(QLocale::ShortFormat);
    const QString LongDate = L.dateFormat(QLocale::LongFormat);
    const QString ShortTime = L.timeFormat(QLocale::ShortFormat);
    const QString LongTime = L.timeFormat(QLocale::LongFormat);
    // The separators must be known before the patterns are translated, since TranslatePattern
    // looks for them.
    S.DateSeparator = FirstSeparator(ShortDate);
    if (S.DateSeparator.isNull()) S.DateSeparator = u'/';
    S.TimeSeparator = FirstSeparator(ShortTime);
    if (S.TimeSeparator.isNull()) S.TimeSeparator = u':';
    S.ShortDateFormat = TranslatePattern(ShortDate, S.DateSeparator, u'/', false);
    // No separator is passed, so the punctuation of the long date stays as the locale writes it.
    S.LongDateFormat = TranslatePattern(LongDate, QChar(), u'/', false);
    S.ShortTimeFormat = TranslatePattern(ShortTime, S.TimeSeparator, u':', true);
    // The long time format of a locale may carry the time zone; only the clock part is wanted.
    S.LongTimeFormat = TranslatePattern(LongTime, S.TimeSeparator, u':', true);
    S.TimeAMString = L.amText();
    S.TimePMString = L.pmText();
    for (int I = 0; I < 12; ++I) {
        // Qt counts months from 1, the arrays from 0. The standalone form is the name as it stands
        // without a day.
        S.ShortMonthNames[I] = L.standaloneMonthName(I + 1, QLocale::ShortFormat);
        S.LongMonthNames[I] = L.standaloneMonthName(I + 1, QLocale::LongFormat);
    }
    for (int I = 0; I < 7; ++I) {
        const int QtDay = I == 0 ? 7 : I;  // Qt counts from Monday = 1
        S.ShortDayNames[I] = L.dayName(QtDay, QLocale::ShortFormat);
        S.LongDayNames[I] = L.dayName(QtDay, QLocale::LongFormat);
    }
    SetFormatSettings(S);
}

// ---------------------------------------------------------------------------------------------------------
// Integers

String IntToStr(Int64 Value) { return QString::number(Value); }
String UIntToStr(uint64_t Value) { return QString::number(Value); }

String IntToHex64(uint64_t Value, int Digits) {
    String R = QString::number(Value, 16).toUpper();
    // Digits is a minimum: 255 with 4 digits gives "00FF", and a longer number is not cut.
    if (R.size() < Digits) R = String(Digits - R.size(), u'0') + R;
    return R;
}

namespace {

// Reads an integer of Bits (32 or 64) bits; see StrToInt.
bool ParseInt(const String& S, int Bits, Int64& Value) {
    // Accepts leading blanks, one sign, a '$' or "0x" prefix for hex, then digits up to the very
    // end; even a trailing blank fails. Value is written only on success.
    qsizetype I = 0;
    const qsizetype N = S.size();
    while (I < N && S.at(I) == u' ') ++I;
    bool Negative = false;
    if (I < N && (S.at(I) == u'+' || S.at(I) == u'-')) {
        Negative = S.at(I) == u'-';
        ++I;
    }
    bool Hex = false;
    if (I < N && S.at(I) == u'$') {
        Hex = true;
        ++I;
    } else if (I + 1 < N && S.at(I) == u'0' && (S.at(I + 1) == u'x' || S.at(I + 1) == u'X')) {
        Hex = true;
        I += 2;
    }
    // Without a single digit there is no number: an empty text, "-", "$" and "0x" all fail here.
    if (I >= N) return false;
    // A negative decimal may go one further than a positive one: in 32 bits -2147483648 passes and
    // 2147483648 does not. Hex may fill all the bits.
    const uint64_t Limit = Hex ? (Bits == 32 ? 0xFFFFFFFFull : ~0ull)
                               : (Bits == 32 ? 0x7FFFFFFFull : 0x7FFFFFFFFFFFFFFFull) + (Negative ? 1 : 0);
    const unsigned Base = Hex ? 16 : 10;
    uint64_t M = 0;
    for (; I < N; ++I) {
        const char16_t C = S.at(I).unicode();
        unsigned D;
        if (C >= u'0' && C <= u'9')
            D = C - u'0';
        else if (Hex && C >= u'a' && C <= u'f')
            D = C - u'a' + 10;
        else if (Hex && C >= u'A' && C <= u'F')
            D = C - u'A' + 10;
        else
            return false;
        // Tested before multiplying, so M cannot wrap. At the limit 2147483647 with M = 214748364,
        // digit 7 gives a quotient of 214748364 and passes; digit 8 gives 214748363 and fails.
        if (M > (Limit - D) / Base) return false;
        M = M * Base + D;
    }
    // Hex is read as a bit pattern, so the sign bit of 32 must be spread over 64: $FFFFFFFF
    // becomes -1. With 64 bits the cast below does this.
    if (Hex && Bits == 32) M = static_cast<uint64_t>(static_cast<Int64>(static_cast<int32_t>(static_cast<uint32_t>(M))));
    // Negating in unsigned arithmetic also works for the lowest value, where negating the signed
    // number would overflow.
    Value = Negative ? static_cast<Int64>(0 - M) : static_cast<Int64>(M);
    return true;
}

[[noreturn]] void InvalidInteger(const String& S) {
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(S));
}

}  // namespace

bool TryStrToInt(const String& S, Integer& Value) {
    Int64 V;
    if (!ParseInt(S, 32, V)) return false;
    // The 32-bit limit was applied while parsing; on failure the caller's Value stays untouched.
    Value = static_cast<Integer>(V);
    return true;
}

bool TryStrToInt64(const String& S, Int64& Value) { return ParseInt(S, 64, Value); }

Integer StrToInt(const String& S) {
    Integer V;
    // InvalidInteger does not return, so V is read only after it has been set.
    if (!TryStrToInt(S, V)) InvalidInteger(S);
    return V;
}

Int64 StrToInt64(const String& S) {
    Int64 V;
    if (!TryStrToInt64(S, V)) InvalidInteger(S);
    return V;
}

Integer StrToIntDef(const String& S, Integer Default) {
    Integer V;
    // A valid text that equals Default looks the same as a failure; use TryStrToInt to tell them
    // apart.
    return TryStrToInt(S, V) ? V : Default;
}

Int64 StrToInt64Def(const String& S, Int64 Default) {
    Int64 V;
    return TryStrToInt64(S, V) ? V : Default;
}

// ---------------------------------------------------------------------------------------------------------
// Rounding

namespace {
// A power of two is exact in binary floating point, while the highest Int64 needs 63 significant
// bits. So the range check excludes this bound at the top and includes its negative.
constexpr Extended TwoTo63 = 9223372036854775808.0L;

Int64 CheckedInt64(Extended R) {
    // Negating the whole condition makes NaN fail too. The cast must come after it, because
    // converting a value out of range is undefined.
    if (!(R >= -TwoTo63 && R < TwoTo63)) throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    return static_cast<Int64>(R);
}
}  // namespace

Int64 Round(Extended X) {
    if (std::isnan(X)) throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    // Exact in extended precision whatever the FPU rounding mode is.
    Extended Floor = std::floor(X);
    // For an infinity Diff is NaN, both comparisons below are false, and CheckedInt64 raises.
    const Extended Diff = X - Floor;
    // A half goes to the even neighbour: 2.5 has the even floor 2 and stays there, 3.5 goes from 3
    // to 4, and -2.5 goes from -3 to -2.
    if (Diff > 0.5L || (Diff == 0.5L && std::fmod(Floor, 2.0L) != 0)) Floor += 1;
    return CheckedInt64(Floor);
}

Int64 Trunc(Extended X) {
    if (std::isnan(X)) throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    // Cuts towards zero, so -2.7 gives -2, where a floor would give -3.
    return CheckedInt64(std::trunc(X));
}

Extended Int(Extended X) { return std::trunc(X); }

Extended Frac(Extended X) {
    // Subtracting infinity from itself would also give NaN, but as an invalid operation, which
    // raises where the FPU traps it.
    if (std::isinf(X)) return std::numeric_limits<Extended>::quiet_NaN();
    // The sign stays with the fraction: -2.75 gives -0.75.
    return X - std::trunc(X);
}

// ---------------------------------------------------------------------------------------------------------
// Strings

String Trim(const String& S) {
    // Control characters such as tabs and line ends go along with blanks; a no-break space stays.
    // In an all-blank text B meets E and the result is empty.
    qsizetype B = 0, E = S.size();
    while (B < E && S.at(B).unicode() <= u' ') ++B;
    while (E > B && S.at(E - 1).unicode() <= u' ') --E;
    return (B == 0 && E == S.size()) ? S : S.mid(B, E - B);
}

String TrimLeft(const String& S) {
    qsizetype B = 0;
    while (B < S.size() && S.at(B).unicode() <= u' ') ++B;
    return B == 0 ? S : S.mid(B);
}

String TrimRight(const String& S) {
    qsizetype E = S.size();
    while (E > 0 && S.at(E - 1).unicode() <= u' ') --E;
    return E == S.size() ? S : S.left(E);
}

String UpperCase(const String& S) {
    String R = S;
    // Only a to z change, whatever the locale, so 'ą' stays. Writing through the loop detaches R,
    // and S keeps its text.
    for (QChar& C : R)
        if (C.unicode() >= u'a' && C.unicode() <= u'z') C = QChar(char16_t(C.unicode() - 32));
    return R;
}

String LowerCase(const String& S) {
    String R = S;
    // The counterpart of UpperCase, for A to Z only.
    for (QChar& C : R)
        if (C.unicode() >= u'A' && C.unicode() <= u'Z') C = QChar(char16_t(C.unicode() + 32));
    return R;
}

String AnsiQuotedStr(const String& S, QChar Quote) {
    String R;
    R.reserve(S.size() + 2);
    R += Quote;
    for (QChar C : S) {
        R += C;
        // Doubling lets AnsiDequotedStr tell an inner quote from the closing one: it's becomes
        // 'it''s'.
        if (C == Quote) R += C;
    }
    R += Quote;
    return R;
}

String QuotedStr(const String& S) { return AnsiQuotedStr(S, u'\''); }

String AnsiDequotedStr(const String& S, QChar Quote) {
    if (S.isEmpty() || S.at(0) != Quote) return S;
    String R;
    qsizetype I = 1;
    for (; I < S.size(); ++I) {
        if (S.at(I) == Quote) {
            if (I + 1 < S.size() && S.at(I + 1) == Quote) {
                R += Quote;
                ++I;
                continue;
            }
            break;
        }
        R += S.at(I);
    }
    // Text after the closing quote: not a quoted string after all.
    if (I < S.size() - 1) return S;
    // Also reached when the closing quote is missing: the text then comes back without its opening
    // quote.
    return R;
}

String StringReplace(const String& S, const String& OldPattern, const String& NewPattern, TReplaceFlags Flags) {
    // An empty pattern would match at From without moving it on, and rfReplaceAll would loop
    // forever.
    if (OldPattern.isEmpty()) return S;
    const bool IgnoreCase = Flags.Contains(rfIgnoreCase);
    // Upper-casing keeps lengths, so positions found in the folded text hold in S.
    const String Search = IgnoreCase ? AnsiUpperCase(S) : S;
    const String Patt = IgnoreCase ? AnsiUpperCase(OldPattern) : OldPattern;
    String R;
    qsizetype From = 0;
    while (true) {
        const qsizetype At = Search.indexOf(Patt, From);
        if (At < 0) break;
        // Copied from S and not from Search, so the text between matches keeps its case.
        R += QStringView(S).mid(From, At - From);
        R += NewPattern;
        // The search goes on behind the match and never sees the replacement: "a" replaced by "aa"
        // in "aba" gives "aabaa" and ends.
        From = At + Patt.size();
        if (!Flags.Contains(rfReplaceAll)) break;
    }
    R += QStringView(S).mid(From);
    return R;
}

int Pos(const String& Sub, const String& S) {
    // Qt finds an empty text at 0, which would come out as 1. Otherwise adding 1 turns Qt's -1
    // into 0 for "not found".
    if (Sub.isEmpty()) return 0;
    return static_cast<int>(S.indexOf(Sub)) + 1;
}

int PosEx(const String& Sub, const String& S, int Offset) {
    if (Sub.isEmpty() || Offset < 1 || Offset > S.size()) return 0;
    // The result counts from the start of S, not from Offset: "a" in "banana" from 3 gives 4.
    return static_cast<int>(S.indexOf(Sub, Offset - 1)) + 1;
}

String Copy(const String& S, int Index, int Count) {
    // Count is not shortened when Index is raised: Copy("abcdef", -2, 3) gives "abc".
    if (Index < 1) Index = 1;
    // Gives an empty string that is not null, a difference Qt can see.
    if (Count <= 0 || Index > S.size()) return String(QLatin1String(""));
    return S.mid(Index - 1, Count);
}

void Delete(String& S, int Index, int Count) {
    // Unlike in Copy, an Index below 1 is not raised to 1; nothing is deleted then.
    if (Index < 1 || Index > S.size() || Count <= 0) return;
    S.remove(Index - 1, Count);
}

void Insert(const String& Sub, String& S, int Index) {
    if (Index < 1) Index = 1;
    // Size + 1 is the place behind the last character, so an Index too large appends.
    if (Index > S.size() + 1) Index = static_cast<int>(S.size()) + 1;
    S.insert(Index - 1, Sub);
}

String StringOfChar(QChar Ch, int Count) { return Count > 0 ? String(Count, Ch) : String(); }

// ---------------------------------------------------------------------------------------------------------
// File names

bool IsPathDelimiter(QChar Ch) { return Ch == u'/' || Ch == u'\\'; }

namespace {
qsizetype LastDelimiter(const String& S) {
    for (qsizetype I = S.size() - 1; I >= 0; --I)
        if (IsPathDelimiter(S.at(I))) return I;
    return -1;
}

qsizetype ExtensionDot(const String& S) {
    const qsizetype Delim = LastDelimiter(S);
    // Stopping at the last delimiter keeps a folder's dot out: "a.b/c" has no extension. A leading
    // dot counts, so ".abc" is all extension.
    for (qsizetype I = S.size() - 1; I > Delim; --I)
        if (S.at(I) == u'.') return I;
    return -1;
}

String Native(const String& S) {
    // Qt takes '/' as the separator on every platform, while a backslash is an ordinary character
    // outside Windows.
    String R = S;
    R.replace(u'\\', u'/');
    return R;
}
}  // namespace

String IncludeTrailingPathDelimiter(const String& S) {
    if (!S.isEmpty() && IsPathDelimiter(S.back())) return S;
    return S + PathDelim;
}

String ExcludeTrailingPathDelimiter(const String& S) {
    // Takes off one delimiter only: "a//" becomes "a/".
    if (!S.isEmpty() && IsPathDelimiter(S.back())) return S.left(S.size() - 1);
    return S;
}

String ExtractFileName(const String& FileName) { return FileName.mid(LastDelimiter(FileName) + 1); }

// Keeps the delimiter, so path and ExtractFileName joined give FileName again. Without a delimiter
// -1 + 1 makes the path empty.
String ExtractFilePath(const String& FileName) { return FileName.left(LastDelimiter(FileName) + 1); }

String ExtractFileDir(const String& FileName) {
    const qsizetype Delim = LastDelimiter(FileName);
    if (Delim < 0) return String();
    // The root keeps its delimiter.
    if (Delim == 0) return FileName.left(1);
    // "C:\x" has its delimiter at 2 and gives "C:\"; a bare "C:" would mean the current folder of
    // that drive.
    if (Delim == 2 && FileName.at(1) == u':') return FileName.left(3);
    return FileName.left(Delim);
}

String ExtractFileExt(const String& FileName) {
    const qsizetype Dot = ExtensionDot(FileName);
    return Dot < 0 ? String() : FileName.mid(Dot);
}

String ChangeFileExt(const String& FileName, const String& Extension) {
    const qsizetype Dot = ExtensionDot(FileName);
    // Extension brings its own dot, and an empty one strips the old: "a.b.txt" with ".bak" gives
    // "a.b.bak".
    return (Dot < 0 ? FileName : FileName.left(Dot)) + Extension;
}

bool FileExists(const String& FileName) {
    if (FileName.isEmpty()) return false;
    const QFileInfo Info(Native(FileName));
    // A folder of that name does not count as a file; DirectoryExists answers for those.
    return Info.exists() && !Info.isDir();
}

bool DirectoryExists(const String& Directory) {
    if (Directory.isEmpty()) return false;
    return QFileInfo(Native(Directory)).isDir();
}
