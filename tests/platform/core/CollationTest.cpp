#include "platform/core/Collation.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {
QStringList Sorted(QStringList L, bool IgnoreCase) {
    std::stable_sort(L.begin(), L.end(), [&](const QString& A, const QString& B) {
        return (IgnoreCase ? AnsiCompareText(A, B) : AnsiCompareStr(A, B)) < 0;
    });
    return L;
}
}  // namespace

TEST(Collation, PolishAlphabetOrder) {
    // Each Polish letter sorts after its base letter and before the next letter of the alphabet.
    const QStringList Expected = {
        "a", "ą", "b", "c", "ć", "d", "e", "ę", "f", "l", "ł", "m", "n", "ń", "o", "ó", "p",
        "s", "ś", "t", "z", "ź", "ż",
    };
    QStringList Shuffled = Expected;
    std::reverse(Shuffled.begin(), Shuffled.end());
    EXPECT_EQ(Sorted(Shuffled, false), Expected);

    const QStringList Words = {
        "zebra", "żaba", "źdźbło", "Łódź", "lody", "łąka", "Ala", "ala", "ąb", "ab", "ac", "ćma", "czapla",
        "osa", "óda", "Ósemka", "pa", "ślimak", "szafa", "sęp", "ser", "eb", "éa", "ęa", "ez",
    };
    const QStringList Want = {
        "ab", "ac", "ala", "Ala", "ąb", "czapla", "ćma", "éa", "eb", "ez", "ęa", "lody", "łąka", "Łódź",
        "osa", "óda", "Ósemka", "pa", "ser", "sęp", "szafa", "ślimak", "zebra", "źdźbło", "żaba",
    };
    EXPECT_EQ(Sorted(Words, false), Want);
}

TEST(Collation, LevelsAndPunctuation) {
    struct TCase {
        const char* A;
        const char* B;
        int CaseSensitive;  // sign of AnsiCompareStr(A, B)
        int IgnoreCase;     // sign of AnsiCompareText(A, B)
    };
    const TCase Cases[] = {
        {"a", "A", -1, 0},          // lower case first, equal without case
        {"ab", "Aa", 1, 1},         // letters decide before case
        {"aB", "Ab", -1, 0},        // case compared from the left
        {"Łódź", "ŁÓDŹ", -1, 0},
        {"e", "é", -1, -1},         // accents after letters, before case
        {"é", "E", 1, 1},           // an accent outweighs case
        {"coop", "co-op", -1, -1},  // the hyphen counts last
        {"co-op", "cop", -1, -1},
        {"co-op", "Coop", -1, 1},
        {"it's", "its", 1, 1},
        {"a b", "ab", -1, -1},      // a blank is not left out
        {"a", "a b", -1, -1},       // a prefix first
        {"1abc", "abc", -1, -1},    // digits before letters
        {"10", "9", -1, -1},        // digit by digit
        {" x", "1", -1, -1},        // blanks and punctuation before digits
        {"!", "1", -1, -1},
        {"ss", "ß", -1, -1},
        {"ß", "st", -1, -1},
        {"", "a", -1, -1},
        {"", "", 0, 0},
        {"Zażółć", "Zażółć", 0, 0},
        {"\u4E2D", "z", 1, 1},      // letters of other scripts after the Latin ones
        // Look-alikes stay apart from the letters they resemble.
        {"1", "\u0661", -1, -1},    // Arabic-Indic one
        {"K", "\u212A", -1, -1},    // Kelvin sign
        {"I", "\u0130", -1, -1},    // I with a dot
        {"ß", "\u1E9E", -1, 0},     // capital sharp s
    };
    for (const auto& C : Cases) {
        const QString A = QString::fromUtf8(C.A), B = QString::fromUtf8(C.B);
        EXPECT_EQ(AnsiCompareStr(A, B), C.CaseSensitive) << C.A << " / " << C.B;
        EXPECT_EQ(AnsiCompareStr(B, A), -C.CaseSensitive) << C.B << " / " << C.A;
        EXPECT_EQ(AnsiCompareText(A, B), C.IgnoreCase) << C.A << " / " << C.B;
        EXPECT_EQ(AnsiSameText(A, B), C.IgnoreCase == 0);
        EXPECT_EQ(AnsiSameStr(A, B), C.CaseSensitive == 0);
    }
}

// Equality answers as the full comparison does, also where ASCII texts are compared without keys:
// every pair of short texts over characters that have weights of their own, share a letter, or are left
// out at the first levels (the hyphen, the apostrophe, a control character).
TEST(Collation, SameTextAgreesWithTheComparison) {
    const QString Alphabet = QStringLiteral("aAbB1 -'_~") + QChar(0x01) + QChar(0x7F);
    QStringList Texts{QString()};
    for (QChar C : Alphabet) Texts.push_back(QString(C));
    for (QChar C : Alphabet)
        for (QChar D : Alphabet) Texts.push_back(QString(C) + D);
    for (int I = 0; I < 0x80; ++I) Texts.push_back(QString(QChar(I)) + QStringLiteral("x"));
    // Beside ASCII: look-alikes of ASCII letters and digits, Polish letters.
    for (const char* U : {"\u212A", "\u0130", "\u0131", "\u017F", "\u00DF", "\u0661", "\u00A0", "\u00AD", "\u0105", "\u0104",
                          "\uFF41", "\u00E9"})
        Texts.push_back(QString::fromUtf8(U));
    for (const QString& A : Texts)
        for (const QString& B : Texts) {
            ASSERT_EQ(AnsiSameText(A, B), AnsiCompareText(A, B) == 0) << A.toStdString() << " / " << B.toStdString();
            ASSERT_EQ(AnsiSameStr(A, B), AnsiCompareStr(A, B) == 0) << A.toStdString() << " / " << B.toStdString();
        }
    EXPECT_TRUE(AnsiSameText(QStringLiteral("PF_Symbol"), QStringLiteral("pf_SYMBOL")));
    EXPECT_FALSE(AnsiSameText(QStringLiteral("co-op"), QStringLiteral("coop")));
    EXPECT_FALSE(AnsiSameText(QStringLiteral("a-b"), QStringLiteral("ab-")));
    EXPECT_FALSE(AnsiSameStr(QStringLiteral("PF_Symbol"), QStringLiteral("PF_symbol")));
}

TEST(Collation, CharactersAtTheEdgesOfTheCachedRange) {
    // The weights of characters below U+2200 are kept in blocks of 256 made on first use; those above are
    // worked out each time. Pairs across block edges and across the limit.
    struct TCase {
        const char* A;
        const char* B;
        int IgnoreCase;  // sign of AnsiCompareText(A, B)
    };
    const TCase Cases[] = {
        {"\u00FF", "\u0100", 1},   // ÿ (y with an accent), Ā (a with an accent): letters decide
        {"\u0100", "\u0101", 0},   // Ā, ā: case only
        {"\u00FF", "y", 1},         // the accent after the plain letter
        {"\u00FF", "z", -1},
        {"\u03A9", "\u0430", -1},  // Greek omega (block 3) before Cyrillic a (block 4)
        {"\u0430", "\u0431", -1},
        {"\u21FF", "\u2200", -1},  // the last cached symbol, the first computed one
        {"\u2200", "\u21FF", 1},
        {"\u1EA1", "a", 1},         // ạ (block 0x1E): a with a dot below, after a, before b
        {"\u1EA1", "b", -1},
        {"\u1EA0", "\u1EA1", 0},
        {"\u0436", "\uFF41", -1},  // Cyrillic zhe before the full-width a (not decomposed canonically)
    };
    for (const TCase& C : Cases) {
        const QString A = QString::fromUtf8(C.A), B = QString::fromUtf8(C.B);
        SCOPED_TRACE(A.toStdString() + " / " + B.toStdString());
        const int Sign = AnsiCompareText(A, B);
        EXPECT_EQ((Sign > 0) - (Sign < 0), C.IgnoreCase);
        EXPECT_EQ(AnsiSameText(A, B), C.IgnoreCase == 0);
    }
}

TEST(Collation, ThreadsMeetingOnANewBlockAgree) {
    // Armenian (block 5) is compared nowhere else in these tests: the threads race to make its block.
    QStringList Words;
    for (char16_t C = 0x0586; C >= 0x0531; --C) Words.push_back(QString(QChar(C)) + QStringLiteral("x"));
    std::vector<QStringList> Results(8);
    std::vector<std::thread> Threads;
    for (QStringList& R : Results) Threads.emplace_back([&R, &Words] { R = Sorted(Words, true); });
    for (std::thread& T : Threads) T.join();
    const QStringList Expected = Sorted(Words, true);
    for (const QStringList& R : Results) EXPECT_EQ(R, Expected);
    EXPECT_LT(AnsiCompareText(QStringLiteral("\u0531"), QStringLiteral("\u0532")), 0);
}

TEST(Collation, CaseMappingKeepsLength) {
    EXPECT_EQ(AnsiUpperCase(QStringLiteral("zażółć gęślą jaźń")), QStringLiteral("ZAŻÓŁĆ GĘŚLĄ JAŹŃ"));
    EXPECT_EQ(AnsiLowerCase(QStringLiteral("ZAŻÓŁĆ GĘŚLĄ JAŹŃ 1")), QStringLiteral("zażółć gęślą jaźń 1"));
    EXPECT_EQ(AnsiUpperCase(QStringLiteral("straße")).size(), 6);
}

TEST(Collation, OrdinalComparisons) {
    // Ordinal order is the Windows-1250 byte order: Ł (0xA3) before ą (0xB9), both after ASCII.
    EXPECT_LT(CompareStr(QStringLiteral("Ł"), QStringLiteral("ą")), 0);
    EXPECT_GT(CompareStr(QStringLiteral("ą"), QStringLiteral("z")), 0);
    EXPECT_LT(CompareStr(QStringLiteral("B"), QStringLiteral("a")), 0);
    EXPECT_LT(CompareStr(QStringLiteral("ab"), QStringLiteral("abc")), 0);
    EXPECT_EQ(CompareStr(QStringLiteral("abc"), QStringLiteral("abc")), 0);
    // Characters outside the code page come after all of its bytes.
    EXPECT_GT(CompareStr(QStringLiteral("\u4E2D"), QStringLiteral("\u02D9")), 0);

    // CompareText folds a-z only, to upper case: '_' (0x5F) sorts after letters.
    EXPECT_EQ(CompareText(QStringLiteral("Name"), QStringLiteral("NAME")), 0);
    EXPECT_GT(CompareText(QStringLiteral("_a"), QStringLiteral("b")), 0);
    EXPECT_NE(CompareText(QStringLiteral("ł"), QStringLiteral("Ł")), 0);
    EXPECT_TRUE(SameText(QStringLiteral("TForm1"), QStringLiteral("tform1")));
    EXPECT_FALSE(SameText(QStringLiteral("łódź"), QStringLiteral("ŁÓDŹ")));
    EXPECT_TRUE(AnsiSameText(QStringLiteral("łódź"), QStringLiteral("ŁÓDŹ")));
}
