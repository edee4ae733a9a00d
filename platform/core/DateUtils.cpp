/*
 * Converts between calendar values, QDateTime and the day-count double, supplies the current time
 * from a replaceable clock, and formats dates by pattern. Decoding goes through Split, which
 * yields whole days and rounded milliseconds, so the decoders, DayOfWeek and DateTimeToQDateTime
 * agree on when a value rolls into the next day; Join is the reverse. FormatDateTime first decodes
 * the value into TDateParts, then AppendFormat walks the pattern and calls itself for patterns
 * held in the settings. The clock source is shared mutable state guarded by ClockLock.
 */
#include "DateUtils.h"

#include <cmath>
#include <mutex>

namespace {

std::mutex ClockLock;
// Returns a reference to the shared source, so callers must hold ClockLock for as long as they use
// it.
TClockSource& Clock() {
    static TClockSource Source;
    return Source;
}

const QDate& Epoch() {
    static const QDate E(1899, 12, 30);
    return E;
}

// Days and milliseconds of a TDateTime, with the time rounded to the millisecond.
void Split(TDateTime DateTime, qint64& Days, qint64& MSecs) {
    // Converting NaN or an infinity to an integer is undefined, so these are rejected before the
    // casts below.
    if (!std::isfinite(DateTime)) throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    Days = static_cast<qint64>(std::trunc(DateTime));
    // Truncation is toward zero and the fraction loses its sign: -1.25 gives day -1 and 21600000
    // ms, which is 06:00. Likewise -0.25 and 0.25 both mean 06:00 on day 0.
    MSecs = std::llround(std::fabs(DateTime - std::trunc(DateTime)) * MSecsPerDay);
    if (MSecs >= MSecsPerDay) {
        // Rounds up to the next midnight. The fraction counts forward from the start of the day on
        // both sides of the epoch, so that is always the following day.
        MSecs -= MSecsPerDay;
        Days += 1;
    }
}

TDateTime Join(qint64 Days, qint64 MSecs) {
    const double Frac = static_cast<double>(MSecs) / MSecsPerDay;
    // Before the epoch the time is subtracted: day -1 at 06:00 becomes -1.25. Adding it would give
    // -0.75, which Split reads as day 0 at 18:00.
    return Days < 0 ? static_cast<double>(Days) - Frac : static_cast<double>(Days) + Frac;
}

}  // namespace

void SetClockSource(TClockSource Source) {
    std::lock_guard<std::mutex> Guard(ClockLock);
    Clock() = std::move(Source);
}

QDateTime CurrentDateTime() {
    TClockSource Source;
    {
        std::lock_guard<std::mutex> Guard(ClockLock);
        // The source is copied under the lock and called after its release, so a slow source
        // blocks nobody and one that calls SetClockSource does not deadlock.
        Source = Clock();
    }
    return Source ? Source() : QDateTime::currentDateTime();
}

TDateTime Now() { return QDateTimeToDateTime(CurrentDateTime()); }
TDateTime Date() { return static_cast<double>(Epoch().daysTo(CurrentDateTime().date())); }
TDateTime Time() {
    const QTime T = CurrentDateTime().time();
    return static_cast<double>(T.msecsSinceStartOfDay()) / MSecsPerDay;
}

// Century years need divisibility by 400: 2000 is a leap year, 1900 is not.
bool IsLeapYear(Word Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

Word DaysInMonth(Word Year, Word Month) {
    static const Word Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (Month < 1 || Month > 12) return 0;
    return Month == 2 && IsLeapYear(Year) ? 29 : Days[Month - 1];
}

bool TryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Result) {
    // The month is checked before DaysInMonth is consulted, and a failure leaves Result untouched.
    // For February 2023 the limit is 28, so day 29 is refused.
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInMonth(Year, Month))
        return false;
    // Counts days from the epoch, so 1900-01-01 encodes as 2.
    Result = static_cast<double>(Epoch().daysTo(QDate(Year, Month, Day)));
    return true;
}

bool TryEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Result) {
    if (Hour >= 24 || Min >= 60 || Sec >= 60 || MSec >= 1000) return false;
    // The largest accepted time is 86399999 ms, so the int arithmetic cannot overflow and the
    // result stays below 1. 06:00 gives 21600000 / 86400000 = 0.25.
    Result = static_cast<double>(((Hour * 60 + Min) * 60 + Sec) * 1000 + MSec) / MSecsPerDay;
    return true;
}

TDateTime EncodeDate(Word Year, Word Month, Word Day) {
    TDateTime R;
    if (!TryEncodeDate(Year, Month, Day, R)) throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return R;
}

TDateTime EncodeTime(Word Hour, Word Min, Word Sec, Word MSec) {
    TDateTime R;
    if (!TryEncodeTime(Hour, Min, Sec, MSec, R)) throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return R;
}

void DecodeDateTime(TDateTime DateTime, Word& Year, Word& Month, Word& Day, Word& Hour, Word& Min, Word& Sec,
                    Word& MSec) {
    qint64 Days, MSecs;
    Split(DateTime, Days, MSecs);
    const QDate D = Epoch().addDays(Days);
    if (D.year() < 1 || D.year() > 9999) {
        // A date outside the encodable years is reported as 0/0/0 while the time parts are still
        // filled in; code that indexes by month must allow for 0.
        Year = Month = Day = 0;
    } else {
        Year = static_cast<Word>(D.year());
        Month = static_cast<Word>(D.month());
        Day = static_cast<Word>(D.day());
    }
    // For 45296789 ms the divisions and remainders give 12, 34, 56 and 789, that is 12:34:56.789.
    Hour = static_cast<Word>(MSecs / 3600000);
    Min = static_cast<Word>(MSecs / 60000 % 60);
    Sec = static_cast<Word>(MSecs / 1000 % 60);
    MSec = static_cast<Word>(MSecs % 1000);
}

void DecodeDate(TDateTime DateTime, Word& Year, Word& Month, Word& Day) {
    Word H, M, S, MS;
    DecodeDateTime(DateTime, Year, Month, Day, H, M, S, MS);
}

void DecodeTime(TDateTime DateTime, Word& Hour, Word& Min, Word& Sec, Word& MSec) {
    Word Y, Mo, D;
    DecodeDateTime(DateTime, Y, Mo, D, Hour, Min, Sec, MSec);
}

int DayOfWeek(TDateTime DateTime) {
    qint64 Days, MSecs;
    Split(DateTime, Days, MSecs);
    // Sunday becomes 7 % 7 + 1 = 1 and Saturday 6 % 7 + 1 = 7.
    return Epoch().addDays(Days).dayOfWeek() % 7 + 1;  // Qt: Monday 1 .. Sunday 7
}

QDateTime DateTimeToQDateTime(TDateTime DateTime) {
    qint64 Days, MSecs;
    Split(DateTime, Days, MSecs);
    // Split keeps MSecs below MSecsPerDay, so the narrowing to int loses nothing.
    return QDateTime(Epoch().addDays(Days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(MSecs)));
}

TDateTime QDateTimeToDateTime(const QDateTime& DateTime) {
    if (!DateTime.isValid()) return 0;
    const QDateTime Local = DateTime.toLocalTime();
    return Join(Epoch().daysTo(Local.date()), Local.time().msecsSinceStartOfDay());
}

// ---------------------------------------------------------------------------------------------------------
// FormatDateTime

namespace {

struct TDateParts {
    Word Year, Month, Day, Hour, Min, Sec, MSec;
    int DayOfWeek;  // 1 = Sunday
    bool HasTime;
};

String Two(int V) { return QStringLiteral("%1").arg(V, 2, 10, QChar(u'0')); }

bool StartsWithNoCase(QStringView T, qsizetype I, QStringView Word) {
    // Near the end of the text mid returns a shorter view, which then compares unequal, so no
    // bounds check is needed.
    return T.mid(I, Word.size()).compare(Word, Qt::CaseInsensitive) == 0;
}

// Whether an am/pm mark follows position I of the pattern (so that h is a 12-hour clock).
bool AmPmFollows(QStringView T, qsizetype I) {
    for (; I < T.size(); ++I) {
        const QChar C = T.at(I);
        if (C == u'"' || C == u'\'') {
            // Quoted text is skipped so that a literal "am/pm" does not switch the hour to 12-hour
            // form; an unclosed quote swallows the rest, hence no mark.
            const qsizetype End = T.indexOf(C, I + 1);
            if (End < 0) return false;
            I = End;
        } else if (StartsWithNoCase(T, I, u"am/pm") || StartsWithNoCase(T, I, u"a/p") || StartsWithNoCase(T, I, u"ampm")) {
            return true;
        }
    }
    return false;
}

void AppendFormat(String& R, QStringView T, const TDateParts& P, const TFormatSettings& S, int Depth) {
    // The caller's pattern runs at depth 0 and settings patterns at 1 and 2; deeper calls append
    // nothing, which ends the recursion.
    if (Depth > 2) return;  // a settings pattern naming itself
    // Makes a following m or mm mean minutes. Separators, literals and am/pm marks leave it set,
    // so "hh:mm" works; the other pattern letters clear it.
    bool AfterHour = false;
    bool HourClock12 = false;
    for (qsizetype I = 0; I < T.size();) {
        const QChar C = T.at(I);
        const QChar U = C.toUpper();
        qsizetype Run = 1;
        while (I + Run < T.size() && T.at(I + Run).toUpper() == U) ++Run;
        switch (U.unicode()) {
        case u'"':
        case u'\'': {
            const qsizetype End = T.indexOf(C, I + 1);
            // Only the same quote character closes the literal, so the other kind can appear
            // inside it. Without a closing quote the rest of the pattern is literal.
            const qsizetype Stop = End < 0 ? T.size() : End;
            R += T.mid(I + 1, Stop - I - 1);
            I = End < 0 ? T.size() : End + 1;
            continue;
        }
        case u'/':
            R += S.DateSeparator;
            I += 1;
            continue;
        case u':':
            R += S.TimeSeparator;
            I += 1;
            continue;
        case u'C':
            AppendFormat(R, S.ShortDateFormat, P, S, Depth + 1);
            if (P.HasTime) {
                R += u' ';
                AppendFormat(R, S.LongTimeFormat, P, S, Depth + 1);
            }
            I += 1;
            AfterHour = false;
            continue;
        case u'Y':
            if (Run <= 2)
                R += Two(P.Year % 100);
            else
                R += QStringLiteral("%1").arg(P.Year, 4, 10, QChar(u'0'));
            I += Run;
            AfterHour = false;
            continue;
        case u'M':
            // Only one or two letters can mean minutes; mmm and mmmm give the month name even
            // right after an hour.
            if (AfterHour && Run <= 2) {
                R += Run == 1 ? QString::number(P.Min) : Two(P.Min);
            } else if (Run == 1) {
                R += QString::number(P.Month);
            } else if (Run == 2) {
                R += Two(P.Month);
            } else if (P.Month >= 1) {
                // The enclosing test skips the name for month 0, which DecodeDateTime gives for
                // years out of range and which would index before the array.
                R += Run == 3 ? S.ShortMonthNames[P.Month - 1] : S.LongMonthNames[P.Month - 1];
            }
            // Letters beyond the longest form start a new item: mmmmm gives the long month name
            // and then the month number.
            I += std::min<qsizetype>(Run, 4);
            AfterHour = false;
            continue;
        case u'D': {
            const qsizetype N = std::min<qsizetype>(Run, 6);
            switch (N) {
            case 1: R += QString::number(P.Day); break;
            case 2: R += Two(P.Day); break;
            case 3: R += S.ShortDayNames[P.DayOfWeek - 1]; break;
            case 4: R += S.LongDayNames[P.DayOfWeek - 1]; break;
            case 5: AppendFormat(R, S.ShortDateFormat, P, S, Depth + 1); break;
            default: AppendFormat(R, S.LongDateFormat, P, S, Depth + 1); break;
            }
            I += N;
            AfterHour = false;
            continue;
        }
        case u'H': {
            // The search covers the whole remaining pattern, so in "h:nn am/pm" the mark is found
            // although minutes come between.
            HourClock12 = AmPmFollows(T, I + Run);
            int H = P.Hour;
            if (HourClock12) {
                H %= 12;
                // Hours 0 and 12 both show as 12, while 13 shows as 1.
                if (H == 0) H = 12;
            }
            R += Run == 1 ? QString::number(H) : Two(H);
            I += std::min<qsizetype>(Run, 2);
            AfterHour = true;
            continue;
        }
        case u'N':
            R += Run == 1 ? QString::number(P.Min) : Two(P.Min);
            I += std::min<qsizetype>(Run, 2);
            AfterHour = false;
            continue;
        case u'S':
            R += Run == 1 ? QString::number(P.Sec) : Two(P.Sec);
            I += std::min<qsizetype>(Run, 2);
            AfterHour = false;
            continue;
        case u'Z':
            // Two letters do not pad: 7 ms gives "7" for z and zz, and "007" for zzz.
            R += Run < 3 ? QString::number(P.MSec) : QStringLiteral("%1").arg(P.MSec, 3, 10, QChar(u'0'));
            I += std::min<qsizetype>(Run, 3);
            AfterHour = false;
            continue;
        case u'T':
            AppendFormat(R, Run == 1 ? S.ShortTimeFormat : S.LongTimeFormat, P, S, Depth + 1);
            I += std::min<qsizetype>(Run, 2);
            AfterHour = false;
            continue;
        case u'A': {
            const bool Pm = P.Hour >= 12;
            if (StartsWithNoCase(T, I, u"am/pm")) {
                // The case of the mark follows the pattern's.
                const QStringView Mark = T.mid(I + (Pm ? 3 : 0), 2);
                R += Mark;
                I += 5;
            } else if (StartsWithNoCase(T, I, u"a/p")) {
                R += T.at(I + (Pm ? 2 : 0));
                I += 3;
            } else if (StartsWithNoCase(T, I, u"ampm")) {
                // Unlike the two forms above, this mark takes its text from the settings and not
                // from the pattern.
                R += Pm ? S.TimePMString : S.TimeAMString;
                I += 4;
            } else {
                // An a that starts no mark is ordinary text, copied in its original case.
                R += C;
                I += 1;
            }
            continue;
        }
        default:
            R += C;
            I += 1;
            continue;
        }
    }
}

}  // namespace

String FormatDateTime(const String& Pattern, TDateTime DateTime, const TFormatSettings& Settings) {
    TDateParts P{};
    DecodeDateTime(DateTime, P.Year, P.Month, P.Day, P.Hour, P.Min, P.Sec, P.MSec);
    P.DayOfWeek = DayOfWeek(DateTime);
    // Tested on the rounded parts, so a time under half a millisecond past midnight counts as no
    // time and "c" prints the date alone.
    P.HasTime = P.Hour || P.Min || P.Sec || P.MSec;
    String R;
    AppendFormat(R, Pattern.isEmpty() ? QStringView(u"c") : QStringView(Pattern), P, Settings, 0);
    return R;
}

String FormatDateTime(const String& Pattern, TDateTime DateTime) {
    return FormatDateTime(Pattern, DateTime, CurrentFormatSettings());
}

String DateToStr(TDateTime DateTime) { return FormatDateTime(QStringLiteral("ddddd"), DateTime); }
String TimeToStr(TDateTime DateTime) { return FormatDateTime(QStringLiteral("tt"), DateTime); }
String DateTimeToStr(TDateTime DateTime) { return FormatDateTime(QStringLiteral("c"), DateTime); }
