/*
 * Checks the table of numbered texts behind LoadStr and FmtLoadStr: how tables of "id=text" lines
 * are parsed, how later tables override earlier ones, and what is refused. Tables come from a
 * compiled-in resource, a file on disk or a string in the test. The table is shared by the whole
 * program and the tests do not take their entries out again, so they use ids of their own. A table
 * with one bad line has to leave nothing behind, which is why several tests end by asking whether
 * an id is still unknown.
 */
#include "platform/core/StringTable.h"

#include "platform/core/Codec.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

// Ids of these tests lie at 990000 and above, clear of the system's own.

TEST(StringTable, LoadsAResourceWithEscapes) {
    RegisterStringTable(QStringLiteral(":/tests/StringTableTest.str"));
    EXPECT_EQ(LoadStr(990001), QStringLiteral("Ardol C.O. "));  // \s keeps the trailing space
    EXPECT_EQ(LoadStr(990002), QStringLiteral("Zażółć gęślą jaźń"));
    // Only the first equals sign divides a line, and comment marks count only at its start, so
    // both may appear in the text. LoadStr leaves %S as it is; filling it in is the work of
    // FmtLoadStr.
    EXPECT_EQ(LoadStr(990003), QStringLiteral("Pierwsza\nDruga\tz tabulatorem \\ i =, # oraz %S"));
    EXPECT_EQ(LoadStr(990004), QStringLiteral("  leading blanks kept"));
    EXPECT_EQ(LoadStr(990005), QStringLiteral("\u20AC via escape"));
    // An empty entry and a missing one load as the same empty string, so only StringTableHas can
    // tell them apart.
    EXPECT_EQ(LoadStr(990006), QString());
    EXPECT_TRUE(StringTableHas(990006));
    EXPECT_FALSE(StringTableHas(990099));
    EXPECT_TRUE(StringTableIds().contains(990003));
}

// Escapes anywhere in the text: first, last, side by side, between plain runs.
TEST(StringTable, EscapesAtEveryPlace) {
    struct TCase {
        const char16_t* Line;
        const char16_t* Text;
    };
    const TCase Cases[] = {
        {u"990040=plain", u"plain"},
        {u"990040=\\nfirst", u"\nfirst"},
        {u"990040=last\\s", u"last "},
        {u"990040=\\t\\\\\\u0041", u"\t\\A"},
        {u"990040=a\\nb\\rc", u"a\nb\rc"},
        {u"990040=\\u017Bó\\u0142w", u"Żółw"},
        {u"990040=", u""},
    };
    for (const TCase& C : Cases) {
        RegisterStringTableText(QStringView(C.Line), QStringLiteral("escapes"));
        EXPECT_EQ(LoadStr(990040), QString::fromUtf16(C.Text)) << QString::fromUtf16(C.Line).toStdString();
    }
}

// An unknown id is not an error, and arguments without a directive to take them do no harm either.
TEST(StringTable, MissingEntryIsEmpty) {
    EXPECT_TRUE(LoadStr(990999).isEmpty());
    EXPECT_TRUE(FmtLoadStr(990999, {1}).isEmpty());
}

TEST(StringTable, FormatsEntriesWithCapitalDirectives) {
    RegisterStringTableText(u"990010=Wartość '%S' poza zakresem %D..%D (%G)\n", "inline");
    // %D and %S work like their lower-case forms. %G writes the decimal separator in force, so the
    // expected text is put together with it instead of a fixed dot or comma.
    EXPECT_EQ(FmtLoadStr(990010, {"x", 1, 10, 0.5}), QStringLiteral("Wartość 'x' poza zakresem 1..10 (0") +
                                                         DecimalSeparator + "5)");
    // Formatting works on a copy; the stored entry keeps its directives for the next call.
    EXPECT_EQ(LoadStr(990010), QStringLiteral("Wartość '%S' poza zakresem %D..%D (%G)"));
}

TEST(StringTable, IdsAreSortedAndConflictsRecorded) {
    // The ids come in falling order, so the sorted result at the end cannot be mere file order.
    RegisterStringTableText(u"990022=b\r\n990021=a\r\n", "first");
    RegisterStringTableText(u"990021=a\n", "same text again");  // not a conflict
    EXPECT_FALSE(StringTableConflicts().join("|").contains("990021"));
    // A different text for a known id wins over the old one and is recorded under the names of
    // both tables, the older first.
    RegisterStringTableText(u"990022=changed\n", "second");
    EXPECT_EQ(LoadStr(990022), "changed");
    EXPECT_TRUE(StringTableConflicts().contains("990022: first and second"));
    const QList<int> Ids = StringTableIds();
    EXPECT_TRUE(std::is_sorted(Ids.begin(), Ids.end()));
}

TEST(StringTable, MalformedTablesAreRefusedWhole) {
    struct TCase {
        const char16_t* Text;
        const char* Message;
    };
    // Messages give the table's name and a line number counted from 1. In the first case a good
    // line comes before the bad one, so the whole table has to be parsed before any entry is
    // stored. A blank between the id and the equals sign counts as part of the id, hence '990030 '
    // in quotes.
    const TCase Cases[] = {
        {u"990030=ok\nno equals sign\n", "String table bad, line 2: no '=' after the id"},
        {u"99x=text\n", "String table bad, line 1: '99x' is not an id"},
        {u"990030 =text\n", "String table bad, line 1: '990030 ' is not an id"},
        {u"-5=text\n", "String table bad, line 1: '-5' is not an id"},
        {u"990030=a\\qb\n", "String table bad, line 1: unknown escape \\q"},
        {u"990030=end\\\n", "String table bad, line 1: a backslash ends the line"},
        {u"990030=\\u12\n", "String table bad, line 1: \\u needs four hex digits"},
        {u"990030=\u4E2D\n", "String table bad, line 1: character U+4e2d is not in Windows-1250"},
    };
    for (const auto& C : Cases) {
        try {
            RegisterStringTableText(C.Text, "bad");
            ADD_FAILURE() << C.Message;
        } catch (const EReadError& E) {
            EXPECT_EQ(E.Message(), QString::fromUtf8(C.Message));
        }
        EXPECT_FALSE(StringTableHas(990030)) << "nothing of a bad table is kept";
    }
    // A table that cannot be found raises another exception than one that cannot be parsed, so
    // callers can tell the two apart.
    EXPECT_THROW(RegisterStringTable(":/tests/NoSuchTable.str"), EResNotFound);
}

// Covers whatever is registered at the time it runs, including entries left by tests that ran
// before it. A character outside the code page would not come back the same from the round trip.
TEST(StringTable, EveryRegisteredTextFitsTheCodePage) {
    // Whatever the libraries of this binary registered must survive the 8-bit form.
    for (int Id : StringTableIds()) {
        const QString Text = LoadStr(Id);
        EXPECT_EQ(AnsiDecode(AnsiEncode(Text)), Text) << Id;
    }
}

// A table outside the compiled-in resources is read from its file the same way.
TEST(StringTable, LoadsATableFromAFile) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString Path = Dir.filePath(QStringLiteral("Plik.str"));
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    // The file is UTF-8, and the escape \s is written out as two characters for the parser to turn
    // into a blank.
    F.write(QStringLiteral("990060=Zażółć z pliku\n990061=\\sdwa\n").toUtf8());
    // Closing writes out what is still buffered, so the table is read from a complete file.
    F.close();
    RegisterStringTable(Path);
    EXPECT_EQ(LoadStr(990060), QStringLiteral("Zażółć z pliku"));
    EXPECT_EQ(LoadStr(990061), QStringLiteral(" dwa"));
    EXPECT_THROW(RegisterStringTable(Dir.filePath(QStringLiteral("Brak.str"))), EResNotFound);
}

// The id and the comment marks at their limits: blanks before the id, nine digits and ten, a line that is
// all blanks, a single slash.
TEST(StringTable, IdsAndCommentsAtTheirLimits) {
    struct TCase {
        const char16_t* Text;
        int Id;                // 0: the table is refused
        const char16_t* Value; // or the error
    };
    const TCase Cases[] = {
        {u"\t 990070=a", 990070, u"a"},
        {u"\u00A0990071=led by a no-break space", 990071, u"led by a no-break space"},
        {u"000990072=nine digits", 990072, u"nine digits"},
        {u"0000990073=ten digits", 0, u"String table bad, line 1: '0000990073' is not an id"},
        {u"990074==a=b", 990074, u"=a=b"},
        {u"990075=x\r\r\n", 990075, u"x\r"},
        {u"990076=Zażółć", 990076, u"Zażółć"},
        {u"  // comment\n ;comment\n\t#comment\n \u00A0\n990077=after comments", 990077, u"after comments"},
        {u"/990078=x", 0, u"String table bad, line 1: '/990078' is not an id"},
        {u"\n\n990079", 0, u"String table bad, line 3: no '=' after the id"},
        {u"=x", 0, u"String table bad, line 1: '' is not an id"},
        {u" \t=x", 0, u"String table bad, line 1: ' \t' is not an id"},
        {u"99007a=x", 0, u"String table bad, line 1: '99007a' is not an id"},
        {u"990079=ok\n99\u00B2=x", 0, u"String table bad, line 2: '99\u00B2' is not an id"},
    };
    for (const TCase& C : Cases) {
        const QString Text = QString::fromUtf16(C.Text);
        try {
            RegisterStringTableText(Text, "bad");
            // Reached only when the table was accepted, which is wrong for a case whose id is 0.
            EXPECT_NE(C.Id, 0) << Text.toStdString();
            if (C.Id) { EXPECT_EQ(LoadStr(C.Id), QString::fromUtf16(C.Value)) << Text.toStdString(); }
        } catch (const EReadError& E) {
            EXPECT_EQ(C.Id, 0) << Text.toStdString();
            EXPECT_EQ(E.Message(), QString::fromUtf16(C.Value));
        }
    }
    EXPECT_FALSE(StringTableHas(990079)) << "nothing of a bad table is kept";
}

// A character beyond ASCII is checked wherever it stands in texts of every length around a few words.
TEST(StringTable, CodePageCheckedAtEveryPlace) {
    // Each array has one character below U+0100 and one above it. U+00F3 is in Windows-1250 and
    // U+00A3 is not, so a check of the high byte alone would not be enough.
    const char16_t InCodePage[] = {u'\u00F3', u'\u0142'}, NotInCodePage[] = {u'\u00A3', u'\u4E2D'};
    for (int Length = 1; Length <= 9; ++Length)
        for (int At = 0; At < Length; ++At)
            for (int K = 0; K < 2; ++K) {
                // Every length from 1 to 9 is tried with the character at every place in it: 45
                // positions, each with two good and two bad characters.
                QString Text(Length, u'a');
                Text[At] = QChar(InCodePage[K]);
                RegisterStringTableText(QStringLiteral("990080=") + Text, "place");
                EXPECT_EQ(LoadStr(990080), Text);
                Text[At] = QChar(NotInCodePage[K]);
                try {
                    // The refused texts use an id of their own, so the last check can show that
                    // none of them was ever stored.
                    RegisterStringTableText(QStringLiteral("990081=") + Text, "place");
                    ADD_FAILURE() << Length << " " << At << " " << K;
                } catch (const EReadError& E) {
                    EXPECT_EQ(E.Message(), QStringLiteral("String table place, line 1: character U+%1 is not in Windows-1250")
                                               .arg(ushort(NotInCodePage[K]), 4, 16, QChar(u'0')));
                }
            }
    EXPECT_FALSE(StringTableHas(990081));
}
