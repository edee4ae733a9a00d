/*
 * Checks text helpers for padding, trimming, caption splitting and conversion to a raw UTF-16
 * buffer. The padding functions share one signature, so a table of cases feeds a single
 * parameterised test through a function pointer. Results passed back by reference must replace
 * what the string held before.
 */
#include "objects/tools/Tools.h"

#include <gtest/gtest.h>

namespace {

using TPadFn = void (*)(const String&, Integer, String&);

struct TPadCase {
    const char* Name;
    TPadFn Fn;
    const char* S;
    Integer Width;
    const char* Expected;
};

class PaddingTest : public testing::TestWithParam<TPadCase> {};

TEST_P(PaddingTest, FillsOrCutsToTheWidth) {
    const auto& C = GetParam();
    String R = QStringLiteral("garbage");
    C.Fn(QString::fromUtf8(C.S), C.Width, R);
    EXPECT_EQ(R, QString::fromUtf8(C.Expected)) << C.Name << " '" << C.S << "' " << C.Width;
}

// PadLeft, PadRight and Center trim first, PadRightRaw keeps the spaces; text that is too long
// loses its end. An odd spare space goes to the right: "ab" centred in 7 gets 2 before and 3
// after. FitPath keeps the end instead: 15 characters in 10 give three dots and the last 7, while
// a width of 2 gets just the first two characters.
INSTANTIATE_TEST_SUITE_P(
    Table, PaddingTest,
    testing::Values(TPadCase{"PadLeft", PadLeftStr, " ab ", 5, "   ab"},
                    TPadCase{"PadLeft", PadLeftStr, "abcdef", 3, "abc"},
                    TPadCase{"PadLeft", PadLeftStr, " ab ", 0, "ab"},
                    TPadCase{"PadLeft", PadLeftStr, "   ", 4, "    "},
                    TPadCase{"PadRight", PadRightStr, "abcdef", 3, "abc"},
                    TPadCase{"PadRight", PadRightStr, " ab ", 5, "ab   "},
                    TPadCase{"PadRight", PadRightStr, " ab ", -1, "ab"},
                    TPadCase{"PadRight", PadRightStr, "", 3, "   "},
                    TPadCase{"Center", CenterStr, "ab", 7, "  ab   "},
                    TPadCase{"Center", CenterStr, " ab ", 6, "  ab  "},
                    TPadCase{"Center", CenterStr, "abcdef", 4, "abcd"},
                    TPadCase{"PadRightRaw", PadRightRaw, " ab", 5, " ab  "},
                    TPadCase{"PadRightRaw", PadRightRaw, "  abcd", 4, "  ab"},
                    TPadCase{"PadRightRaw", PadRightRaw, "  ", 3, "   "},
                    TPadCase{"FitPath", FitPathStr, "C:\\Kat\\Rury.cat", 10, "...ury.cat"},
                    TPadCase{"FitPath", FitPathStr, "C:\\Rury.cat", 12, "C:\\Rury.cat "},
                    TPadCase{"FitPath", FitPathStr, "abcdef", 2, "ab"}));

TEST(TextHelpers, BlankMeansSpacesOnly) {
    EXPECT_TRUE(IsBlank(QString()));
    EXPECT_TRUE(IsBlank(QStringLiteral("")));
    EXPECT_TRUE(IsBlank(QStringLiteral("   ")));
    EXPECT_FALSE(IsBlank(QStringLiteral("\t")));
    EXPECT_FALSE(IsBlank(QStringLiteral("  x ")));
    EXPECT_FALSE(IsBlank(QString(QChar(0xA0))));  // a no-break space is text
}

TEST(TextHelpers, TrimmingRemovesCharacter32Only) {
    // The escape is a tab followed by "ab": trimming stops at the tabs, although spaces stood
    // outside them.
    String S = QStringLiteral("  \tab c\t  ");
    TrimSpaces(S);
    EXPECT_EQ(S, QStringLiteral("\tab c\t"));
    S = QStringLiteral("    ");
    TrimSpaces(S);
    // An empty and a null QString compare equal, so this only says that no characters are left.
    EXPECT_EQ(S, QString());
    String R;
    TrimStr(QStringLiteral(" x y "), R);
    EXPECT_EQ(R, QStringLiteral("x y"));
    TrimRightStr(QStringLiteral(" x y  "), R);
    EXPECT_EQ(R, QStringLiteral(" x y"));
    Spaces(3, R);
    EXPECT_EQ(R, QStringLiteral("   "));
    Spaces(-2, R);
    EXPECT_EQ(R, QString());
}

// The first bar divides the text: the caption keeps its spaces, the hint loses its outer ones.
// Without a bar both come from the whole text.
TEST(TextHelpers, CaptionAndHintParts) {
    const struct {
        const char* S;
        const char* Caption;
        const char* Hint;
    } Cases[] = {
        {"Zapisz |Zapisuje plik ", "Zapisz ", "Zapisuje plik"},
        {"Zapisz", "Zapisz", "Zapisz"},
        {" Zapisz ", " Zapisz ", "Zapisz"},
        {"a|b|c", "a", "b|c"},
        {"|", "", ""},
        {"", "", ""},
    };
    for (const auto& C : Cases) {
        String Caption, Hint;
        GetCaptionPart(QString::fromUtf8(C.S), Caption);
        GetHintPart(QString::fromUtf8(C.S), Hint);
        EXPECT_EQ(Caption, QString::fromUtf8(C.Caption)) << C.S;
        EXPECT_EQ(Hint, QString::fromUtf8(C.Hint)) << C.S;
    }
}

TEST(TextHelpers, SmallOperations) {
    EXPECT_EQ(LastChar(QStringLiteral("abc")), QLatin1Char('c'));
    EXPECT_EQ(LastChar(QString()), QChar(0));
    String R;
    // Both signs of the pair go, leaving the two spaces around them.
    StripAmpersands(QStringLiteral("&Plik && Edycja"), R);
    EXPECT_EQ(R, QStringLiteral("Plik  Edycja"));

    const String Polish = QStringLiteral("Łódź");
    auto P = StrToNewPChar(Polish);
    EXPECT_EQ(QString::fromUtf16(P.get()), Polish);
    EXPECT_EQ(P[4], 0);
    auto Empty = StrToNewPChar(QString());
    EXPECT_EQ(Empty[0], 0);
    const String Long(70000, QLatin1Char('x'));  // no 64 KB limit
    // The temporary buffer lives to the end of the full expression, by when fromUtf16 has copied
    // it.
    EXPECT_EQ(QString::fromUtf16(StrToNewPChar(Long).get()), Long);
}

}  // namespace
