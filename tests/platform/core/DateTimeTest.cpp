/*
 * Checks conversion between calendar dates, times of day, serial day numbers and text against
 * known values. A TDateTime counts days in its whole part and holds the time of day in its
 * fraction, so expected values are built by adding EncodeDate and EncodeTime. The format settings
 * and the clock source are shared state, so the fixture installs fixed settings before each test
 * and puts both back afterwards.
 */
#include "platform/core/DateUtils.h"

#include <gtest/gtest.h>

namespace {
class DateTime : public testing::Test {
protected:
    void SetUp() override {
        Saved = CurrentFormatSettings();
        // The invariant settings keep day and month names in English under any locale. The short
        // and long forms set below differ, so a mix-up between them shows.
        TFormatSettings S = InvariantFormatSettings();
        S.DateSeparator = u'.';
        S.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
        S.LongDateFormat = QStringLiteral("d mmmm yyyy");
        S.ShortTimeFormat = QStringLiteral("hh:nn");
        S.LongTimeFormat = QStringLiteral("hh:nn:ss");
        SetFormatSettings(S);
    }
    void TearDown() override {
        SetFormatSettings(Saved);
        // Runs after a failed test too, so a fixed clock cannot leak into the next one.
        SetClockSource(nullptr);
    }
    TFormatSettings Saved;
};
}  // namespace

TEST_F(DateTime, EncodeAndDecodeAroundTheEpoch) {
    struct TCase {
        Word Y, M, D;
        double Serial;
    };
    // Day 0 is 1899-12-30, so 1900-01-01 is 2 and the day before the epoch is -1. Years 1 and 9999
    // are the ends of the accepted range.
    const TCase Cases[] = {
        {1899, 12, 30, 0}, {1899, 12, 31, 1}, {1900, 1, 1, 2},  {1899, 12, 29, -1},
        {2000, 2, 29, 36585}, {2024, 3, 1, 45352}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(EncodeDate(C.Y, C.M, C.D), C.Serial) << C.Y << "-" << C.M << "-" << C.D;
        Word Y, M, D;
        DecodeDate(C.Serial, Y, M, D);
        EXPECT_EQ(Y, C.Y);
        EXPECT_EQ(M, C.M);
        EXPECT_EQ(D, C.D);
    }
    // 1900 is divisible by 100 but not by 400, so it has no 29 February, unlike 2000 above.
    for (auto [Y, M, D] : {std::tuple<Word, Word, Word>{2023, 2, 29}, {1900, 2, 29}, {2024, 13, 1}, {2024, 4, 31}, {0, 1, 1}, {10000, 1, 1}})
        EXPECT_THROW(EncodeDate(Y, M, D), EConvertError);
    EXPECT_EQ(EncodeDate(2024, 2, 29) - EncodeDate(2024, 2, 28), 1);
}

TEST_F(DateTime, TimeOfDayAndItsRounding) {
    EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);

    Word H, M, S, MS, Y, Mo, D;
    DecodeTime(EncodeTime(13, 45, 30, 250), H, M, S, MS);
    EXPECT_EQ(H, 13);
    EXPECT_EQ(M, 45);
    EXPECT_EQ(S, 30);
    EXPECT_EQ(MS, 250);
    // Before the epoch the fraction still counts forward: -1.25 is 1899-12-29 06:00.
    DecodeDateTime(-1.25, Y, Mo, D, H, M, S, MS);
    EXPECT_EQ(QDate(Y, Mo, D), QDate(1899, 12, 29));
    EXPECT_EQ(H, 6);
    // A time a hair below midnight rounds to the next day, not to 24:00.
    DecodeDateTime(EncodeDate(2024, 12, 31) + 0.9999999999, Y, Mo, D, H, M, S, MS);
    // The missing 1e-10 of a day is under 0.01 ms, so rounding to milliseconds gives a full 24
    // hours, and the carry runs through day, month and year.
    EXPECT_EQ(QDate(Y, Mo, D), QDate(2025, 1, 1));
    EXPECT_EQ(H, 0);
    EXPECT_EQ(MS, 0);
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 6, 2)), 1);  // a Sunday
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 6, 8)), 7);
}

TEST_F(DateTime, QDateTimeBothWays) {
    const QDateTime Q(QDate(2024, 5, 17), QTime(8, 30, 15, 500));
    const TDateTime T = QDateTimeToDateTime(Q);
    EXPECT_DOUBLE_EQ(T, EncodeDate(2024, 5, 17) + EncodeTime(8, 30, 15, 500));
    EXPECT_EQ(DateTimeToQDateTime(T), Q);
    EXPECT_EQ(DateTimeToQDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    // An invalid QDateTime becomes 0, the same value as midnight on 1899-12-30.
    EXPECT_EQ(QDateTimeToDateTime(QDateTime()), 0);
}

TEST_F(DateTime, ClockCanBeSet) {
    SetClockSource([] { return QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)); });
    EXPECT_DOUBLE_EQ(Now(), EncodeDate(2024, 1, 2) + EncodeTime(3, 4, 5, 0));
    EXPECT_EQ(Date(), EncodeDate(2024, 1, 2));
    EXPECT_DOUBLE_EQ(Time(), EncodeTime(3, 4, 5, 0));
    SetClockSource(nullptr);
    // With the source removed, Now follows the system clock again. The two readings may differ by
    // up to five seconds, written as a fraction of a day.
    EXPECT_LT(std::abs(Now() - QDateTimeToDateTime(QDateTime::currentDateTime())), 1.0 / SecsPerDay * 5);
}

TEST_F(DateTime, FormatPatterns) {
    const TDateTime T = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);
    const TDateTime Midnight = EncodeDate(2024, 3, 5);
    struct TCase {
        const char* Pattern;
        TDateTime Value;
        const char* Expected;
    };
    // A slash prints the DateSeparator, so d/m/yy gives 5.3.24. The pattern c joins the short date
    // and the long time, and an empty pattern gives the same text for T. On the 12-hour clock 14
    // becomes 2 and hour 0 becomes 12.
    const TCase Cases[] = {
        {"yyyy-mm-dd hh:nn:ss.zzz", T, "2024-03-05 14:07:09.045"},
        {"d/m/yy", T, "5.3.24"},
        {"hh:mm", T, "14:07"},          // m right after h is minutes
        {"h:m:s z", T, "14:7:9 45"},
        {"ddd dddd", T, "Tue Tuesday"},
        {"mmm mmmm", T, "Mar March"},
        {"ddddd", T, "05.03.2024"},
        {"dddddd", T, "5 March 2024"},
        {"t|tt", T, "14:07|14:07:09"},
        {"c", T, "05.03.2024 14:07:09"},
        {"c", Midnight, "05.03.2024"},  // no time at midnight
        {"h:nn am/pm", T, "2:07 pm"},
        {"h:nn AM/PM", Midnight, "12:00 AM"},
        {"h:nn a/p", T, "2:07 p"},
        {"hh ampm", T, "02 PM"},
        {"'dd' \"mm\" dd", T, "dd mm 05"},
        {"", T, "05.03.2024 14:07:09"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(C.Pattern), C.Value), QString::fromUtf8(C.Expected)) << C.Pattern;
    EXPECT_EQ(DateToStr(T), "05.03.2024");
    EXPECT_EQ(TimeToStr(T), "14:07:09");
    EXPECT_EQ(DateTimeToStr(T), "05.03.2024 14:07:09");
}

TEST_F(DateTime, PolishLocaleNames) {
    // Replaces the fixture's settings with those of the locale. The names expected next are
    // Polish, with the month in the nominative, styczeń, even after a day number.
    GetFormatSettings();
    const TDateTime T = EncodeDate(2024, 1, 7);
    EXPECT_EQ(FormatDateTime("dddd, d mmmm yyyy", T), QStringLiteral("niedziela, 7 styczeń 2024"));
    EXPECT_EQ(FormatDateTime("hh:nn", EncodeTime(9, 5, 0, 0)), "09:05");
    // The short date of the locale names day, month and year.
    const QString Short = DateToStr(T);
    EXPECT_TRUE(Short.contains("2024") || Short.contains("24")) << Short.toStdString();
    EXPECT_TRUE(Short.contains("07") || Short.contains("7")) << Short.toStdString();
}
