// The locale items the calendar and number code ask for, from the Polish locale the tests run in.
#include "platform/core/LocaleInfo.h"

#include <gtest/gtest.h>

TEST(LocaleInfo, PolishItemsAsTheCalendarAndNumbersAskForThem) {
    struct TCase {
        LCTYPE Type;
        const char16_t* Value;
    };
    const TCase Cases[] = {
        {LOCALE_IFIRSTDAYOFWEEK, u"0"},  // Monday
        {LOCALE_SDAYNAME1, u"poniedziałek"},
        {LOCALE_SDAYNAME1 + 6, u"niedziela"},
        {LOCALE_SABBREVDAYNAME1 + 2, u"śr."},
        {LOCALE_SMONTHNAME1, u"styczeń"},
        {LOCALE_SMONTHNAME1 + 11, u"grudzień"},
        {LOCALE_SMONTHNAME1 | LOCALE_RETURN_GENITIVE_NAMES, u"stycznia"},
        {LOCALE_SDECIMAL, u","},
        {LOCALE_SSHORTDATE, u"d.MM.yyyy"},
        {LOCALE_SDATE, u"."},
        {LOCALE_IMEASURE, u"0"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(GetLocaleString(LOCALE_USER_DEFAULT, C.Type), QString::fromUtf16(C.Value)) << std::hex << C.Type;
    EXPECT_TRUE(GetLocaleString(LOCALE_USER_DEFAULT, 0x7777).isNull());
    EXPECT_EQ(GetLocaleString(LOCALE_INVARIANT, LOCALE_SDECIMAL), QStringLiteral("."));
    EXPECT_EQ(GetLocaleString(LOCALE_INVARIANT, LOCALE_IFIRSTDAYOFWEEK), QStringLiteral("0"));
}

TEST(LocaleInfo, WindowsCallAsksForTheSizeThenReads) {
    // The length is asked first (terminator included), then the value is read into that much room.
    const int Size = GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1 + 2, nullptr, 0);
    ASSERT_EQ(Size, 6);  // "środa" and the zero
    char16_t Buf[16];
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1 + 2, Buf, Size), Size);
    EXPECT_EQ(QString::fromUtf16(Buf), QStringLiteral("środa"));
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1 + 2, Buf, Size - 1), 0);
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, 0x7777, Buf, 16), 0);
    // As a number: the first day of the week.
    int32_t N = -1;
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK | LOCALE_RETURN_NUMBER,
                            reinterpret_cast<char16_t*>(&N), 2),
              2);
    EXPECT_EQ(N, 0);
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1 | LOCALE_RETURN_NUMBER, Buf, 16), 0);
}
