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
    EXPECT_EQ(LoadStr(990003), QStringLiteral("Pierwsza\nDruga\tz tabulatorem \\ i =, # oraz %S"));
    EXPECT_EQ(LoadStr(990004), QStringLiteral("  leading blanks kept"));
    EXPECT_EQ(LoadStr(990005), QStringLiteral("\u20AC via escape"));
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

TEST(StringTable, MissingEntryIsEmpty) {
    EXPECT_TRUE(LoadStr(990999).isEmpty());
    EXPECT_TRUE(FmtLoadStr(990999, {1}).isEmpty());
}

TEST(StringTable, FormatsEntriesWithCapitalDirectives) {
    RegisterStringTableText(u"990010=Wartość '%S' poza zakresem %D..%D (%G)\n", "inline");
    EXPECT_EQ(FmtLoadStr(990010, {"x", 1, 10, 0.5}), QStringLiteral("Wartość 'x' poza zakresem 1..10 (0") +
                                                         DecimalSeparator + "5)");
    EXPECT_EQ(LoadStr(990010), QStringLiteral("Wartość '%S' poza zakresem %D..%D (%G)"));
}

TEST(StringTable, IdsAreSortedAndConflictsRecorded) {
    RegisterStringTableText(u"990022=b\r\n990021=a\r\n", "first");
    RegisterStringTableText(u"990021=a\n", "same text again");  // not a conflict
    EXPECT_FALSE(StringTableConflicts().join("|").contains("990021"));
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
    EXPECT_THROW(RegisterStringTable(":/tests/NoSuchTable.str"), EResNotFound);
}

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
    F.write(QStringLiteral("990060=Zażółć z pliku\n990061=\\sdwa\n").toUtf8());
    F.close();
    RegisterStringTable(Path);
    EXPECT_EQ(LoadStr(990060), QStringLiteral("Zażółć z pliku"));
    EXPECT_EQ(LoadStr(990061), QStringLiteral(" dwa"));
    EXPECT_THROW(RegisterStringTable(Dir.filePath(QStringLiteral("Brak.str"))), EResNotFound);
}
