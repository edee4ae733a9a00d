#pragma once
// Comparing and ordering text. The "Ansi" comparisons follow the Polish linguistic order whatever the
// machine's locale is; the plain ones are ordinal.
//
// Polish order, level by level:
//   1. letters and their Polish alphabet: a ą b c ć d e ę f g h i j k l ł m n ń o ó p q r s ś t u v w x y
//      z ź ż (other accented letters sort with their base letter); before the letters come the digits,
//      and before those blanks, punctuation and symbols. The hyphen, the apostrophe and control
//      characters are left out at this level ("co-op" sorts next to "coop").
//   2. accents of letters that are not Polish letters of their own (e < é);
//   3. case, lower case first (a < A), only in the case-sensitive comparison;
//   4. the characters left out at level 1, so that only equal texts compare equal (but for case in the
//      case-insensitive comparison).
// Every comparison answers <0, 0 or >0 (the Ansi ones exactly -1, 0, 1).
#include "Types.h"

#include <QString>
#include <QStringView>

int AnsiCompareStr(QStringView S1, QStringView S2);
int AnsiCompareText(QStringView S1, QStringView S2);
bool AnsiSameStr(QStringView S1, QStringView S2);
bool AnsiSameText(QStringView S1, QStringView S2);

// Appends the sort key of S to Key: bytes whose order (memcmp, a key that is a prefix of another first)
// is the order of AnsiCompareText (IgnoreCase) or AnsiCompareStr, equal keys for texts those call equal.
// A sort makes each text's key once and compares bytes instead of building both texts' weights at every
// comparison.
void AppendAnsiSortKey(QStringView S, bool IgnoreCase, QByteArray& Key);

// Every letter changes case by the simple (one character to one character) mapping, so lengths stay.
String AnsiUpperCase(QStringView S);
String AnsiLowerCase(QStringView S);

// Ordinal comparison in Windows-1250 byte order (characters outside the code page after all of its
// bytes, by code); CompareText first folds the ASCII letters a-z to upper case only, as the class
// library does.
int CompareStr(QStringView S1, QStringView S2);
int CompareText(QStringView S1, QStringView S2);
// CompareText(S1, S2) == 0: names, keys and identifiers.
bool SameText(QStringView S1, QStringView S2);

// Functors for ordered containers and std::sort.
struct TAnsiLessStr {
    bool operator()(QStringView A, QStringView B) const { return AnsiCompareStr(A, B) < 0; }
};
struct TAnsiLessText {
    bool operator()(QStringView A, QStringView B) const { return AnsiCompareText(A, B) < 0; }
};
