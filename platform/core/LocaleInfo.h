#pragma once
// The user's locale as GetLocaleInfo answers it: separators, date formats, the first day of the week,
// day and month names. It comes from QLocale() (the default locale, which the tests fix to Polish).
#include "Types.h"

using LCID = uint32_t;
using LCTYPE = uint32_t;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
constexpr LCID LOCALE_INVARIANT = 0x007F;
enum : LCTYPE {
    LOCALE_SLIST = 0x000C, LOCALE_IMEASURE = 0x000D, LOCALE_SDECIMAL = 0x000E, LOCALE_STHOUSAND = 0x000F,
    LOCALE_SCURRENCY = 0x0014, LOCALE_SDATE = 0x001D, LOCALE_STIME = 0x001E, LOCALE_SSHORTDATE = 0x001F,
    LOCALE_SLONGDATE = 0x0020, LOCALE_STIMEFORMAT = 0x1003, LOCALE_IFIRSTDAYOFWEEK = 0x100C,
    LOCALE_SDAYNAME1 = 0x002A,        // Monday; ..7 (0x0030) Sunday
    LOCALE_SABBREVDAYNAME1 = 0x0031,  // Monday; ..7 (0x0037) Sunday
    LOCALE_SMONTHNAME1 = 0x0038,      // January; ..12 (0x0043)
    LOCALE_SABBREVMONTHNAME1 = 0x0044,
    LOCALE_SSHORTESTDAYNAME1 = 0x0060,  // Monday; ..7 (0x0066)
    LOCALE_NOUSEROVERRIDE = 0x80000000, LOCALE_RETURN_NUMBER = 0x20000000,
    LOCALE_RETURN_GENITIVE_NAMES = 0x10000000,
};

// The value of one item; a null string for an item this layer does not know.
String GetLocaleString(LCID Locale, LCTYPE Type);
// As the Windows call: the characters written including the terminating zero; Size 0 asks for the size
// needed; 0 for an unknown item or a buffer that is too small. With LOCALE_RETURN_NUMBER the value is a
// number written as one 32-bit integer (Size counts 16-bit units, so it must be at least 2).
int GetLocaleInfo(LCID Locale, LCTYPE Type, char16_t* Data, int Size);
