/*
 * Answers single locale items from Qt. Both public functions go through Value, which strips the
 * flag bits from Type, tries the day and month ranges, then the single items, and returns a null
 * string for the rest. GetLocaleString hands that text on as it is; GetLocaleInfo copies it into
 * the caller's buffer or, when asked, parses it into an integer.
 */
#include "LocaleInfo.h"

#include <QLocale>

#include <cstring>

namespace {
// Every id but LOCALE_INVARIANT gets the default locale, so the user and system ids give the same
// answers.
QLocale LocaleOf(LCID Id) { return Id == LOCALE_INVARIANT ? QLocale::c() : QLocale(); }

String Value(LCID Id, LCTYPE Type) {
    const QLocale L = LocaleOf(Id);
    // Read before the mask below clears the bit.
    const bool Genitive = (Type & LOCALE_RETURN_GENITIVE_NAMES) != 0;
    Type &= ~(LOCALE_NOUSEROVERRIDE | LOCALE_RETURN_NUMBER | LOCALE_RETURN_GENITIVE_NAMES);
    auto Day = [](LCTYPE First, LCTYPE T) { return int(T - First) + 1; };  // Qt counts from Monday = 1 too
    if (Type >= LOCALE_SDAYNAME1 && Type <= LOCALE_SDAYNAME1 + 6)
        return L.standaloneDayName(Day(LOCALE_SDAYNAME1, Type), QLocale::LongFormat);
    if (Type >= LOCALE_SABBREVDAYNAME1 && Type <= LOCALE_SABBREVDAYNAME1 + 6)
        return L.standaloneDayName(Day(LOCALE_SABBREVDAYNAME1, Type), QLocale::ShortFormat);
    if (Type >= LOCALE_SSHORTESTDAYNAME1 && Type <= LOCALE_SSHORTESTDAYNAME1 + 6)
        return L.standaloneDayName(Day(LOCALE_SSHORTESTDAYNAME1, Type), QLocale::NarrowFormat);
    if (Type >= LOCALE_SMONTHNAME1 && Type <= LOCALE_SMONTHNAME1 + 11) {
        const int M = int(Type - LOCALE_SMONTHNAME1) + 1;
        // Qt's monthName is the form used inside a date, standaloneMonthName the one used alone;
        // they differ in languages such as Polish.
        return Genitive ? L.monthName(M, QLocale::LongFormat) : L.standaloneMonthName(M, QLocale::LongFormat);
    }
    if (Type >= LOCALE_SABBREVMONTHNAME1 && Type <= LOCALE_SABBREVMONTHNAME1 + 11) {
        const int M = int(Type - LOCALE_SABBREVMONTHNAME1) + 1;
        return Genitive ? L.monthName(M, QLocale::ShortFormat) : L.standaloneMonthName(M, QLocale::ShortFormat);
    }
    switch (Type) {
    case LOCALE_SDECIMAL: return L.decimalPoint();
    case LOCALE_STHOUSAND: return L.groupSeparator();
    // A comma cannot separate list items where it is also the decimal point, so such locales get a
    // semicolon.
    case LOCALE_SLIST: return L.decimalPoint() == QLatin1String(",") ? QStringLiteral(";") : QStringLiteral(",");
    case LOCALE_IMEASURE: return L.measurementSystem() == QLocale::MetricSystem ? QStringLiteral("0") : QStringLiteral("1");
    case LOCALE_SCURRENCY: return L.currencySymbol(QLocale::CurrencySymbol);
    case LOCALE_SSHORTDATE: return L.dateFormat(QLocale::ShortFormat);
    case LOCALE_SLONGDATE: return L.dateFormat(QLocale::LongFormat);
    case LOCALE_STIMEFORMAT: return L.timeFormat(QLocale::LongFormat);
    case LOCALE_SDATE: {
        // The first character of the short date format that is not a field letter.
        for (QChar C : L.dateFormat(QLocale::ShortFormat))
            if (!C.isLetter()) return String(C);
        return QStringLiteral("/");
    }
    case LOCALE_STIME: {
        // Spaces are skipped too, so a format such as "AP h:mm" gives the colon and not the space.
        for (QChar C : L.timeFormat(QLocale::ShortFormat))
            if (!C.isLetter() && C != u' ') return String(C);
        return QStringLiteral(":");
    }
    // "0" Monday .. "6" Sunday.
    case LOCALE_IFIRSTDAYOFWEEK: return QString::number(int(L.firstDayOfWeek()) - 1);
    default: return String();
    }
}
}  // namespace

String GetLocaleString(LCID Locale, LCTYPE Type) { return Value(Locale, Type); }

int GetLocaleInfo(LCID Locale, LCTYPE Type, char16_t* Data, int Size) {
    const String V = Value(Locale, Type);
    if (V.isNull() || Size < 0 || (Size > 0 && !Data)) return 0;
    if (Type & LOCALE_RETURN_NUMBER) {
        bool Ok = false;
        const int32_t N = V.toInt(&Ok);
        // Text that is no integer, such as a decimal point, fails here even when only the size is
        // asked for.
        if (!Ok) return 0;
        if (Size == 0) return 2;
        if (Size < 2) return 0;
        std::memcpy(Data, &N, sizeof N);
        return 2;
    }
    // The terminator counts: a one-character separator needs a Size of 2, and a smaller buffer is
    // left untouched.
    const int Needed = int(V.size()) + 1;
    if (Size == 0) return Needed;
    if (Size < Needed) return 0;
    std::memcpy(Data, V.utf16(), size_t(V.size()) * sizeof(char16_t));
    Data[V.size()] = 0;
    return Needed;
}
