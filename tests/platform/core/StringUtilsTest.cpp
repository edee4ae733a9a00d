/*
 * Checks the free string and path functions of SysUtils: trimming and case, quoting, replacing,
 * Pascal-style substring calls, file names and file lookups. Each test compares results with
 * literal values, and the cases lean towards the edges: empty input, positions outside the string,
 * unclosed quotes and mixed path delimiters. Only the last test touches the disk, inside the
 * tests' temporary folder.
 */
#include "platform/core/SysUtils.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(StringUtils, TrimAndCase) {
    EXPECT_EQ(Trim(QStringLiteral(" \t a b \r\n")), "a b");
    EXPECT_EQ(TrimLeft(QStringLiteral("  a ")), "a ");
    // Control characters count as blanks: everything up to and including the space is cut, so
    // U+0001 goes too.
    EXPECT_EQ(TrimRight(QStringLiteral("  a \x01")), "  a");
    EXPECT_EQ(Trim(QStringLiteral("\u00A0a\u00A0")), QStringLiteral("\u00A0a\u00A0"));  // only up to ' '
    // Only the letters a to z change case here, in contrast to the case-blind StringReplace below,
    // which does match Polish letters.
    EXPECT_EQ(UpperCase(QStringLiteral("abc żół")), QStringLiteral("ABC żół"));
    EXPECT_EQ(LowerCase(QStringLiteral("ABC ŻÓŁ")), QStringLiteral("abc ŻÓŁ"));
}

TEST(StringUtils, Quoting) {
    EXPECT_EQ(QuotedStr("It's"), "'It''s'");
    EXPECT_EQ(QuotedStr(""), "''");
    EXPECT_EQ(AnsiQuotedStr("a\"b", u'"'), "\"a\"\"b\"");
    EXPECT_EQ(AnsiDequotedStr("'It''s'", u'\''), "It's");
    // Without a closing quote the rest of the text is the content. With text after the closing
    // quote the string is not a quoted one and comes back whole, quotes included.
    EXPECT_EQ(AnsiDequotedStr("'open", u'\''), "open");
    EXPECT_EQ(AnsiDequotedStr("'a'b", u'\''), "'a'b");  // text after the closing quote
    EXPECT_EQ(AnsiDequotedStr("plain", u'\''), "plain");
}

TEST(StringUtils, StringReplace) {
    struct TCase {
        const char* S;
        const char* Old;
        const char* New;
        TReplaceFlags Flags;
        const char* Expected;
    };
    // Without rfReplaceAll only the first match is replaced. The search goes on after each match,
    // so "aaa" with "aa" gives "b" and the one "a" left over. An empty search text matches nothing
    // and returns the input as it is.
    const TCase Cases[] = {
        {"a-b-c", "-", "+", {}, "a+b-c"},
        {"a-b-c", "-", "+", rfReplaceAll, "a+b+c"},
        {"Ala ma ALA", "ala", "X", {rfReplaceAll, rfIgnoreCase}, "X ma X"},
        {"Ala ma ALA", "ala", "X", rfReplaceAll, "Ala ma ALA"},
        {"ŻÓŁW żółw", "żółw", "kot", {rfReplaceAll, rfIgnoreCase}, "kot kot"},
        {"aaa", "aa", "b", rfReplaceAll, "ba"},    // no overlapping matches
        {"aaa", "a", "aa", rfReplaceAll, "aaaaaa"},  // the replacement is not searched again
        {"abc", "", "x", rfReplaceAll, "abc"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(StringReplace(QString::fromUtf8(C.S), QString::fromUtf8(C.Old), QString::fromUtf8(C.New), C.Flags),
                  QString::fromUtf8(C.Expected))
            << C.S;
}

TEST(StringUtils, PascalPositions) {
    // Positions count from 1, which leaves 0 free to mean "not found"; an empty search text is
    // never found.
    EXPECT_EQ(Pos("b", "abcb"), 2);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);
    // The search starts at position 3, past the first "b", but the answer still counts from the
    // start of the string.
    EXPECT_EQ(PosEx("b", "abcb", 3), 4);
    EXPECT_EQ(PosEx("b", "abcb", 5), 0);
    EXPECT_EQ(Copy("abcdef", 2, 3), "bcd");
    // A start below 1 is taken as 1 with the count unchanged, so two characters come back. A count
    // that runs past the end is cut, and a negative one gives an empty string.
    EXPECT_EQ(Copy("abcdef", 0, 2), "ab");
    EXPECT_EQ(Copy("abcdef", 5, 100), "ef");
    EXPECT_EQ(Copy("abcdef", 7, 1), "");
    EXPECT_EQ(Copy("abcdef", 2, -1), "");
    String S = "abcdef";
    Delete(S, 2, 2);
    EXPECT_EQ(S, "adef");
    // Starting past the end removes nothing, while Insert with a position past the end appends.
    Delete(S, 10, 2);
    EXPECT_EQ(S, "adef");
    Insert("XY", S, 2);
    EXPECT_EQ(S, "aXYdef");
    Insert("!", S, 100);
    EXPECT_EQ(S, "aXYdef!");
    EXPECT_EQ(StringOfChar(u'-', 3), "---");
    EXPECT_EQ(StringOfChar(u'-', -1), "");
}

TEST(StringUtils, FileNamesWithEitherDelimiter) {
    struct TCase {
        const char* Path;
        const char* Name;
        const char* FilePath;
        const char* Dir;
        const char* Ext;
    };
    // Both delimiters count wherever they stand, even mixed in one path. The folder loses its last
    // delimiter except where that would spoil a root: "/" and "C:\" stay whole. The extension is
    // looked for in the file name only, so the dot in "dane.v1" is not taken for one.
    const TCase Cases[] = {
        {"C:\\Katalogi\\grzejniki.kat", "grzejniki.kat", "C:\\Katalogi\\", "C:\\Katalogi", ".kat"},
        {"/home/u/dane.v1/plik", "plik", "/home/u/dane.v1/", "/home/u/dane.v1", ""},
        {"dir/sub\\a.b.c", "a.b.c", "dir/sub\\", "dir/sub", ".c"},
        {"plik.txt", "plik.txt", "", "", ".txt"},
        {"/plik", "plik", "/", "/", ""},
        {"C:\\plik", "plik", "C:\\", "C:\\", ""},
        {"katalog/", "", "katalog/", "katalog", ""},
    };
    for (const auto& C : Cases) {
        const QString P = QString::fromUtf8(C.Path);
        EXPECT_EQ(ExtractFileName(P), C.Name) << C.Path;
        EXPECT_EQ(ExtractFilePath(P), C.FilePath) << C.Path;
        EXPECT_EQ(ExtractFileDir(P), C.Dir) << C.Path;
        EXPECT_EQ(ExtractFileExt(P), C.Ext) << C.Path;
    }
    EXPECT_EQ(ChangeFileExt("a/b.kat", ".TMP"), "a/b.TMP");
    // The dot belongs to the folder, so the extension is added to the name instead of replacing
    // anything.
    EXPECT_EQ(ChangeFileExt("a.d/b", ".TMP"), "a.d/b.TMP");
    EXPECT_EQ(ChangeFileExt("a/b.kat", ""), "a/b");
    EXPECT_EQ(IncludeTrailingPathDelimiter("a"), "a/");
    // A backslash already ends the path, so no second delimiter is added.
    EXPECT_EQ(IncludeTrailingPathDelimiter("a\\"), "a\\");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("a/"), "a");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("a"), "a");
}

TEST(StringUtils, FileAndDirectoryExist) {
    const QString Dir = TestTempFolder();
    QFile F(Dir + "/plik.txt");
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    // The file stays empty; it only has to exist.
    F.close();
    EXPECT_TRUE(FileExists(Dir + "/plik.txt"));
    // A backslash has to work as a delimiter on every platform, also where the system itself knows
    // only the slash.
    EXPECT_TRUE(FileExists(Dir + "\\plik.txt"));
    EXPECT_FALSE(FileExists(Dir));  // a folder is not a file
    EXPECT_FALSE(FileExists(Dir + "/brak.txt"));
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(DirectoryExists(Dir));
    EXPECT_TRUE(DirectoryExists(Dir + "\\"));
    EXPECT_FALSE(DirectoryExists(Dir + "/plik.txt"));
    EXPECT_FALSE(DirectoryExists(""));
}
