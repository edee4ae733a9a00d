#pragma once
// The numbered string table: every user-visible message of the system, addressed by number.
//
// Each library keeps its texts in a .str file of its own (compiled in under ":/<library>/", see
// ard_library) and registers it from its start-up: RegisterStringTable(":/objects/Objects.str").
//
// The .str format (UTF-8, one entry per line):
//
//     # comment (also ';' or "//" as the first character(s) of a line); blank lines are skipped
//     20047=Nieznany błąd nr:\s
//     10463=Zbyt duży przepływ wody (Q=%F m3/h > Qn=%F m3/h) przez armaturę %S zainstalowaną na działce %I.
//     39001=First line\nSecond line
//
//   - the id is a decimal number (leading blanks allowed), followed directly by '=';
//   - the text is everything after the '=' up to the end of the line, taken as it stands (a '=', '#' or
//     '%' in it is plain text; a CR before the line end is dropped);
//   - escapes: \n new line, \r carriage return, \t tab, \s a space (for leading or trailing spaces that
//     editors would lose), \\ a backslash, \uXXXX any character; any other backslash is an error;
//   - every text must be representable in Windows-1250 (the 8-bit form the system stores and sends).
// A malformed line raises EReadError naming the resource and the line number.
#include "SysUtils.h"

#include <QList>

// Loads the entries of the text resource or file ResourcePath (EResNotFound when it does not exist). An
// id that another table already holds with a different text is taken over and recorded as a conflict.
void RegisterStringTable(const QString& ResourcePath);
// The same from text in memory; SourceName names it in errors.
void RegisterStringTableText(QStringView Text, const QString& SourceName);

// The entry Id, or an empty text when there is none.
String LoadStr(int Id);
// The entry Id formatted with Args (see Format); an empty text when there is none.
String FmtLoadStr(int Id, TConstArray Args);
bool StringTableHas(int Id);

// Every registered id in ascending order, so that a test can check the ids the code uses.
QList<int> StringTableIds();
// "<id>: <source> and <source>" for every id registered twice with different texts.
QStringList StringTableConflicts();
