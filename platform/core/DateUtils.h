#pragma once
// TDateTime: days since 1899-12-30 in the integer part, the time of day in the fraction (local time).
// Before that day the integer part counts back and the fraction still counts forward: -1.25 is
// 1899-12-29 06:00.
#include "SysUtils.h"

#include <QDateTime>

#include <functional>

constexpr int HoursPerDay = 24;
constexpr int MinsPerDay = 24 * 60;
constexpr int SecsPerDay = 24 * 60 * 60;
constexpr int MSecsPerDay = SecsPerDay * 1000;

// The wall clock. Tests set a source of their own; an empty source restores the system clock.
using TClockSource = std::function<QDateTime()>;
void SetClockSource(TClockSource Source);
QDateTime CurrentDateTime();

TDateTime Now();
TDateTime Date();  // today, time 0
TDateTime Time();  // the time of day only

bool IsLeapYear(Word Year);
Word DaysInMonth(Word Year, Word Month);
// Years 1..9999; EConvertError "Invalid argument to date encode" / "... time encode" otherwise.
TDateTime EncodeDate(Word Year, Word Month, Word Day);
TDateTime EncodeTime(Word Hour, Word Min, Word Sec, Word MSec);
bool TryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Result);
bool TryEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Result);
// Milliseconds are rounded; a time that rounds to midnight moves to the next day.
void DecodeDate(TDateTime DateTime, Word& Year, Word& Month, Word& Day);
void DecodeTime(TDateTime DateTime, Word& Hour, Word& Min, Word& Sec, Word& MSec);
void DecodeDateTime(TDateTime DateTime, Word& Year, Word& Month, Word& Day, Word& Hour, Word& Min, Word& Sec,
                    Word& MSec);
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime DateTime);

QDateTime DateTimeToQDateTime(TDateTime DateTime);
TDateTime QDateTimeToDateTime(const QDateTime& DateTime);  // in local time; invalid gives 0

// Pattern letters (either case): c (short date and long time, the time left out at midnight), d dd
// ddd (short day name) dddd (long day name) ddddd (short date) dddddd (long date), m mm mmm mmmm (minutes
// right after h or hh), yy yyyy, h hh (12-hour when an am/pm mark follows), n nn, s ss, z zzz, t (short
// time) tt (long time), am/pm a/p ampm, '/' DateSeparator, ':' TimeSeparator, '...' and "..." literal.
String FormatDateTime(const String& Pattern, TDateTime DateTime);
String FormatDateTime(const String& Pattern, TDateTime DateTime, const TFormatSettings& Settings);
String DateToStr(TDateTime DateTime);      // "ddddd"
String TimeToStr(TDateTime DateTime);      // "tt"
String DateTimeToStr(TDateTime DateTime);  // "c"
