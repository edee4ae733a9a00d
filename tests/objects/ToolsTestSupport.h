#pragma once
// Helpers of the tests of the tools: readable text comparisons and a test string table.
#include "platform/core/StringTable.h"

#include <QString>
#include <gtest/gtest.h>

#include <string>

inline std::string Utf8(const QString& S) { return S.toStdString(); }

// Compares two texts and prints them as text when they differ.
#define EXPECT_QEQ(A, B) EXPECT_EQ(Utf8(QString(A)), Utf8(QString(B)))

// Entries only the tests use (ids 99901 to 99999).
inline void RegisterTestMessages() {
    RegisterStringTableText(u"99901=Pierwszy %S.\n"
                            u"99902=Drugi %S i %D.\n"
                            u"99903=Liczby:%D3|%D|%D5.2|%F5.2|%F|%G|%G|%D.\n"
                            u"99904=Proc %% i %X i %d i %s koniec %\n"
                            u"99905=Element %I, %I.\n"
                            u"99906=Działka\n"
                            u"99907=Ilość %D5 szt. Razem %F12.\n",
                            QStringLiteral("tools tests"));
}
