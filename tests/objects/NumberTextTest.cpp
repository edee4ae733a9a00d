#include "objects/tools/Tools.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

static void PrintTo(const QString& S, std::ostream* Out) { *Out << '"' << S.toStdString() << '"'; }

namespace {

// Runs every table with both decimal separators; expected texts are written with ".".
class NumberText : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        Saved = DecimalSep;
        DecimalSep = QString::fromLatin1(GetParam());
    }
    void TearDown() override { DecimalSep = Saved; }
    static String Expect(const char* Text) {
        String S = QString::fromLatin1(Text);
        const auto P = S.indexOf(QLatin1Char('.'));
        if (P >= 0) S.replace(P, 1, DecimalSep);
        return S;
    }
    String Saved;
};

INSTANTIATE_TEST_SUITE_P(Separators, NumberText, testing::Values(",", "."));

TEST_P(NumberText, FloatToStrWD) {
    const struct {
        Integer Width, Decimals;
        double Value;
        const char* Expected;
    } Cases[] = {
        // empty values are blanks of the width
        {8, 2, EmptyFloat, "        "},
        {0, 2, EmptyFloat, ""},
        {5, -1, EmptyFloat, "     "},
        // general form for width 0 and no decimals
        {0, 0, 0.5, "0.5"},
        {0, 0, 100, "100"},
        {0, 0, -2.25, "-2.25"},
        {0, 0, 1.0 / 3, "0.333333333333333"},
        {0, 0, 1e20, "1E20"},
        // fixed form, right-aligned, halves to even
        {8, 2, 3.14159, "    3.14"},
        {8, 2, -3.14159, "   -3.14"},
        {0, 3, 2.5, "2.500"},
        {1, 0, 2.5, "2"},
        {1, 0, 3.5, "4"},
        {2, 0, -2.5, "-2"},
        {0, 1, 0.25, "0.2"},
        {0, 1, 0.75, "0.8"},
        {0, 2, 1.125, "1.12"},
        {0, 2, 1.375, "1.38"},
        {0, 2, 2.675, "2.67"},  // 2.67499999... in binary
        {4, 0, 0.5, "   0"},
        {4, 0, -0.4, "   0"},   // no sign on a zero result
        {0, 2, -0.001, "0.00"},
        {3, 0, 12345, "12345"},  // not cut when longer
        // a text too wide for a positive width loses decimals
        {6, 3, 1234.5678, "1234.6"},
        {3, 1, 99.96, "100"},
        {5, 2, 9999.5, "10000"},
        {7, 2, 9999.996, "10000.0"},  // reduced once only
        {12, 3, 1e20, "100000000000000000000"},
        // at most 18 significant digits, then zeros
        {0, 20, 0.1, "0.10000000000000000600"},
        {0, 2, 123456789012345678.0, "123456789012345680.00"},
        // shortest form that fits (Decimals < 0)
        {8, -1, 12.5, "    12.5"},
        {8, -1, 12.3, "    12.3"},
        {8, -1, 0.1, "     0.1"},
        {8, -1, -7, "      -7"},
        {8, -1, 1.5e10, "1.50E+10"},
        {8, -1, 123456789.0, "1.235E+8"},
        {8, -1, -1.5e10, "-1.5E+10"},
        {8, -1, 1.0 / 3, "3.333E-1"},
        {8, -1, 2.5e-7, "2.500E-7"},
        {5, -1, 1.23456789, "  1.2"},  // the first try fits; exponent 0: "E" and its sign removed
        {4, -1, 1.0000001, "   1"},    // and the point when only zeros follow it
        {10, -1, 1e300, "1.000E+300"},
        {3, -1, 1.5e10, "1.5E+10"},  // still too wide: shown whole, never cut to another number
        {0, -1, 12.5, "12.5"},       // width 0: no limit
    };
    for (const auto& C : Cases) {
        String S = QStringLiteral("garbage");
        FloatToStrWD(C.Width, C.Decimals, S, C.Value);
        EXPECT_EQ(S, Expect(C.Expected)) << C.Width << " " << C.Decimals << " " << C.Value;
    }
}

TEST_P(NumberText, FloatToStrShort) {
    const struct {
        double Value;
        const char* Expected;
    } Cases[] = {
        {EmptyFloat, ""},
        {12.0, "12"},
        {-0.25, "-0.25"},
        {0.1, "0.1"},
        {123.456, "123.456"},
        {1.0 / 3, "0.333333333333333"},
        {-1e-5, "-0.00001"},
        {2.5e-39, "0"},  // below 38 decimals
        {0, "0"},
        {1e15, "1000000000000000"},
    };
    for (const auto& C : Cases) {
        String S = QStringLiteral("garbage");
        FloatToStrShort(S, C.Value);
        EXPECT_EQ(S, Expect(C.Expected)) << C.Value;
    }
    // A huge value printed without decimals keeps its zeros.
    String S;
    FloatToStrShort(S, 1e70);
    EXPECT_EQ(S, QStringLiteral("1") + QString(70, QLatin1Char('0')));
}

TEST_P(NumberText, FloatToStrFit) {
    const struct {
        Integer Width;
        double Value;
        const char* Expected;
    } Cases[] = {
        {8, EmptyFloat, "        "},
        {8, 3.14159265, "3.141593"},
        {8, 123.456, "123.4560"},
        {8, -3.14, "-3.14000"},
        {8, 0.00123, "0.001230"},
        {5, -0.5, "-0.50"},
        {3, 12345.6, "12346"},   // no room for decimals: longer than the width
        {4, 99.96, " 100"},      // the carry costs a decimal, not the point
        {6, 9.99999, "10.000"},
        {6, 999999.5, "1000000"},
    };
    for (const auto& C : Cases) {
        String S = QStringLiteral("garbage");
        FloatToStrFit(C.Width, S, C.Value);
        EXPECT_EQ(S, Expect(C.Expected)) << C.Width << " " << C.Value;
    }
}

TEST(NumberTextIntegers, RightAlignedInTheirWidth) {
    const struct {
        Integer Value, Width;
        const char* Expected;
    } Cases[] = {
        {EmptyInt, 4, "    "}, {EmptyInt, 0, ""}, {EmptyInt, -3, ""}, {12345, 3, "12345"}, {-5, 4, "  -5"},
        {0, 0, "0"},           {std::numeric_limits<Integer>::min(), 0, "-2147483648"},
    };
    for (const auto& C : Cases) {
        String S;
        IntToStrW(C.Value, C.Width, S);
        EXPECT_EQ(S, QString::fromLatin1(C.Expected)) << C.Value << " " << C.Width;
    }
    String S;
    WordToStrW(EmptyWord, 3, S);
    EXPECT_EQ(S, QStringLiteral("   "));
    WordToStrW(65534, 0, S);
    EXPECT_EQ(S, QStringLiteral("65534"));
    WordToStrW(7, 3, S);
    EXPECT_EQ(S, QStringLiteral("  7"));
    ByteToStrW(EmptyByte, 2, S);
    EXPECT_EQ(S, QStringLiteral("  "));
    ByteToStrW(254, 4, S);
    EXPECT_EQ(S, QStringLiteral(" 254"));
}

TEST(NumberTextBase36, DigitsOfTheMagnitude) {
    const struct {
        Integer Value, Width;
        const char* Expected;
    } Cases[] = {
        {36, 0, "10"},
        {-35, 0, "Z"},
        {0, 0, ""},
        {EmptyInt, 0, ""},
        {2147483647, 0, ""},
        {36, 3, "10 "},
        {0, 3, "   "},
        {EmptyInt, 2, "  "},
        {1295, 2, "ZZ"},
        {1296, 2, "100"},                  // never cut to another number
        {60466176, 0, "100000"},            // six digits with the default width
        {std::numeric_limits<Integer>::min(), 0, "ZIK0ZK"},
        {2147483646, 8, "ZIK0ZI  "},
    };
    for (const auto& C : Cases) {
        String S = QStringLiteral("garbage");
        IntToBase36(C.Value, C.Width, S);
        EXPECT_EQ(S, QString::fromLatin1(C.Expected)) << C.Value << " " << C.Width;
    }
    String S;
    WordToBase36(EmptyWord, 0, S);
    EXPECT_EQ(S, QString());
    WordToBase36(EmptyWord, 2, S);
    EXPECT_EQ(S, QStringLiteral("  "));
    WordToBase36(65534, 0, S);
    EXPECT_EQ(S, QStringLiteral("1EKE"));
}

TEST(NumberTextLocale, DecimalSeparatorComesFromTheUserLocale) {
    const String Saved = DecimalSep;
    DecimalSep = QStringLiteral("?");
    ReadDecimalSep();
    EXPECT_EQ(DecimalSep, QStringLiteral(","));  // the test run uses the Polish locale
    DecimalSep = Saved;
}

}  // namespace
