/*
 * Checks the conversions between numbers and text: general, fixed, currency and pattern output,
 * Format directives, rounding, and parsing back. The separators and currency settings are
 * process-wide variables that the functions read at call time, so the fixture saves them, sets '.'
 * and ',', and restores them afterwards. Most tests walk a table of inputs and expected texts.
 * Where the decimal separator matters, WithBothSeparators repeats the call under a second pair of
 * separators and adapts the expectation.
 */
#include "platform/core/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Restores the process-wide number settings after each test.
class NumberText : public testing::Test {
protected:
    // The save must come before the assignments, or TearDown would restore the test's own
    // separators. Fixed separators keep the expected texts independent of the locale.
    void SetUp() override {
        Saved = CurrentFormatSettings();
        DecimalSeparator = u'.';
        ThousandSeparator = u',';
    }
    // The whole record is put back, so a test may change currency settings as well without undoing
    // them.
    void TearDown() override { SetFormatSettings(Saved); }
    TFormatSettings Saved;
};

// Runs Produce with '.' and then with ',' as decimal separator; Expected is written with '.'.
template <class F>
void WithBothSeparators(const QString& Expected, F Produce) {
    // Produce is a callable, not a ready text, because it has to run after the separators are set.
    // With ',' as decimal separator the thousands are parted by a no-break space.
    for (QChar Sep : {QChar(u'.'), QChar(u',')}) {
        DecimalSeparator = Sep;
        ThousandSeparator = Sep == u'.' ? QChar(u',') : QChar(u'\u00A0');
        QString Want = Expected;
        // Swap the two separators of the expectation.
        for (QChar& C : Want) {
            // One pass with else-if changes a character at most once, so a '.' turned into ',' is
            // not then taken for a thousand separator. "1,234.50" becomes 1, no-break space,
            // 234,50. Literal text holding '.' or ',' would be changed too, so expectations passed
            // here must not contain any.
            if (C == u'.')
                C = Sep;
            else if (C == u',' && Sep == u',')
                C = u'\u00A0';
        }
        EXPECT_EQ(Produce(), Want) << "separator " << QString(Sep).toStdString();
    }
    // Code after the call in the same test counts on the pair that SetUp chose.
    DecimalSeparator = u'.';
    ThousandSeparator = u',';
}

const Extended Inf = std::numeric_limits<double>::infinity();
const Extended NaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST_F(NumberText, FloatToStrGeneralForm) {
    struct TCase {
        Extended Value;
        const char* Expected;
    };
    // The value is rounded to 15 significant digits and trailing zeros are dropped. 0.1 + 0.2 is
    // slightly above 0.3 in binary, but the difference lies beyond the 15th digit. 1e15 needs 16
    // integer digits, so it turns scientific.
    const TCase Cases[] = {
        {0, "0"},
        {-0.0, "0"},  // negative zero has no sign
        {1, "1"},
        {-1.5, "-1.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},                 // 15 significant digits hide the binary error
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {123.456, "123.456"},
        {0.0001, "0.0001"},                 // fixed down to 1E-4
        {0.00012, "0.00012"},
        {0.00001, "1E-5"},                  // scientific below it
        {2 * 1E-5, "2E-5"},
        {-1.5e-7, "-1.5E-7"},
        {999999999999999.0, "999999999999999"},  // 15 integer digits stay fixed
        {1e15, "1E15"},
        {1.5e20, "1.5E20"},
        {9.9999999999999999e14, "1E15"},    // rounding carries into a new digit
        {1e300, "1E300"},
        {1e-300, "1E-300"},
        {5e-324, "4.94065645841247E-324"},  // smallest subnormal double
        {1.7976931348623157e308, "1.79769313486232E308"},
        {1.18973149535723176502e+4932L, "1.18973149535723E4932"},
        {Inf, "INF"},
        {-Inf, "-INF"},
        {NaN, "NAN"},
    };
    for (const auto& C : Cases)
        WithBothSeparators(QString::fromLatin1(C.Expected), [&] { return FloatToStr(C.Value); });
}

TEST_F(NumberText, FloatToStrFFormats) {
    struct TCase {
        Extended Value;
        TFloatFormat Format;
        int Precision, Digits;
        const char* Expected;
    };
    // Precision limits the significant digits. Digits means decimals for ffFixed and ffNumber, but
    // the least number of exponent digits for ffExponent and for the scientific form of ffGeneral.
    // So 1234.5 with ffExponent, 4, 2 rounds to 1235 and prints as 1.235E+03, while 1234.5678 with
    // ffFixed, 6, 3 becomes 1234.57 and is padded to 1234.570.
    const TCase Cases[] = {
        // Halves go away from zero in every text form.
        {2.5, ffFixed, 15, 0, "3"},
        {3.5, ffFixed, 15, 0, "4"},
        {-2.5, ffFixed, 15, 0, "-3"},
        {0.125, ffFixed, 15, 2, "0.13"},
        {1.005, ffFixed, 15, 2, "1.00"},  // 1.00499999999999989... in binary
        {0.5, ffFixed, 15, 0, "1"},
        {0.4, ffFixed, 15, 0, "0"},
        {0.05, ffFixed, 15, 1, "0.1"},
        {9.995, ffFixed, 15, 2, "9.99"},  // 9.99499999999999957...
        {9.9951, ffFixed, 15, 2, "10.00"},
        {-0.001, ffFixed, 15, 2, "0.00"},  // a negative value that rounds to zero has no sign
        {-0.0, ffFixed, 15, 2, "0.00"},
        {1234.5678, ffFixed, 15, 3, "1234.568"},
        {1234.5678, ffFixed, 6, 3, "1234.570"},  // digits beyond Precision are zeros
        {0.1, ffFixed, 18, 18, "0.100000000000000006"},
        {1e20, ffFixed, 15, 2, "1E20"},   // more integer digits than Precision: general form
        {1e-300, ffFixed, 15, 2, "0.00"},
        {1234567.891, ffNumber, 15, 2, "1,234,567.89"},
        {-1234567.891, ffNumber, 15, 0, "-1,234,568"},
        {999.5, ffNumber, 15, 0, "1,000"},
        {123, ffNumber, 15, 2, "123.00"},
        {1234.5, ffExponent, 15, 0, "1.23450000000000E+3"},
        {1234.5, ffExponent, 4, 2, "1.235E+03"},
        {-0.00012345, ffExponent, 3, 4, "-1.23E-0004"},
        {0, ffExponent, 4, 2, "0.000E+00"},
        {1e300, ffExponent, 2, 1, "1.0E+300"},
        {1234.5, ffGeneral, 3, 0, "1.23E3"},
        {1234.5, ffGeneral, 4, 0, "1235"},
        {1e20, ffGeneral, 15, 2, "1E20"},
        {1e-7, ffGeneral, 15, 3, "1E-007"},
        {0.5, ffGeneral, 15, 0, "0.5"},
        {Inf, ffFixed, 15, 2, "INF"},
        {NaN, ffExponent, 15, 2, "NAN"},
    };
    for (const auto& C : Cases)
        WithBothSeparators(QString::fromLatin1(C.Expected),
                           [&] { return FloatToStrF(C.Value, C.Format, C.Precision, C.Digits); });
}

TEST_F(NumberText, CurrencyFormats) {
    CurrencyString = QStringLiteral("zł");
    CurrencyFormat = 3;  // "1 zł"
    NegCurrFormat = 8;   // "-1 zł"
    EXPECT_EQ(FloatToStrF(1234.5, ffCurrency, 15, 2), QStringLiteral("1,234.50 zł"));
    EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2), QStringLiteral("-1,234.50 zł"));
    // The sign is decided after rounding: -0.001 gives zero at two decimals, so the positive
    // layout is used.
    EXPECT_EQ(FloatToStrF(-0.001, ffCurrency, 15, 2), QStringLiteral("0.00 zł"));
    CurrencyString = QStringLiteral("$");
    CurrencyFormat = 0;
    NegCurrFormat = 0;
    // Negative layouts 0 and 15 show the sign as parentheses, the first with the symbol in front,
    // the second with the symbol behind a space.
    EXPECT_EQ(FloatToStrF(-5, ffCurrency, 15, 0), QStringLiteral("($5)"));
    NegCurrFormat = 15;
    EXPECT_EQ(FloatToStrF(-5, ffCurrency, 15, 0), QStringLiteral("(5 $)"));
    CurrencyDecimals = 1;
    // Without a precision %m takes its decimals from CurrencyDecimals, so 2.25 is rounded to one
    // decimal, with the half going away from zero.
    EXPECT_EQ(Format("%m", {2.25}), QStringLiteral("$2.3"));
}

TEST_F(NumberText, FormatFloatPatterns) {
    struct TCase {
        const char* Pattern;
        Extended Value;
        const char* Expected;
    };
    // Sections are positive;negative;zero, and the choice follows the rounded value: 0.1 under "0"
    // rounds to zero and takes the third. In scientific patterns the integer places set the
    // exponent: "00.0E+0" keeps two digits before the point, so 1234.5 becomes 12.3E+2. "E+"
    // writes a plus sign for positive exponents, "E-" writes only a minus.
    const TCase Cases[] = {
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0.00", 1.005, "1.00"},
        {"0.00", 0.125, "0.13"},
        {"000", 7, "007"},
        {"000", 12345, "12345"},          // integer digits are never cut
        {"#", 0, ""},                     // '#' shows no zero
        {"#.##", 0.5, ".5"},
        {"0.###", 1.2, "1.2"},
        {"0.0#", 1, "1.0"},
        {"0.##", 1, "1"},                 // no point without decimals
        {".00", 12.5, "12.50"},
        {"#,##0", 123, "123"},
        {"#,##0", 1234, "1,234"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0.00", -1234567.891, "-1,234,567.89"},
        {"0.0", -0.01, "0.0"},            // no "-0.0"
        {"0.0", -0.0, "0.0"},
        {"0.00E+00", 1234.5, "1.23E+03"},
        {"0.00E-00", 1234.5, "1.23E03"},
        {"0.00e-00", 0.0012345, "1.23e-03"},
        {"00.0E+0", 1234.5, "12.3E+2"},
        {"0.00E+00", 0, "0.00E+00"},
        {"0.00E+000", 1e-300, "1.00E-300"},
        {"0.00", 1e-300, "0.00"},
        {"0", 1e20, "100000000000000000000"},
        {"0;(0)", -5, "(5)"},
        {"0;(0);\"zero\"", 0, "zero"},
        {"0;(0);\"zero\"", 0.1, "zero"},  // rounds to zero: the zero section
        {"0;(0);\"zero\"", -0.1, "zero"},
        {"0;;\"zero\"", -5, "-5"},        // empty negative section: the positive one with a sign
        {"'$'#,##0.##", -1234.5, "-$1,234.5"},
        {"\"a;b\"0", 5, "a;b5"},          // ';' inside quotes
        {"0 'm'", 12, "12 m"},
        {"", 0.1, "0.1"},                 // empty pattern: FloatToStr
        {"0.00", Inf, "INF"},
    };
    // The pattern stays the same under both separators: '.' and ',' in it mark positions, and only
    // the output follows the settings.
    for (const auto& C : Cases)
        WithBothSeparators(QString::fromLatin1(C.Expected),
                           [&] { return FormatFloat(QString::fromUtf8(C.Pattern), C.Value); });
}

TEST_F(NumberText, FormatDirectives) {
    struct TCase {
        const char* Fmt;
        std::vector<TVarRec> Args;
        const char* Expected;
    };
    // Precision for %d counts digits without the sign, so -5 under %.3d is -005, and width pads
    // afterwards. Hex and unsigned output follow the width of the argument's type: -1 gives eight
    // F digits as an Integer and sixteen as Int64. A '*' takes its number from the arguments, and
    // a negative width aligns to the left. In "%1:s %0:s %s" the last directive follows index 0
    // and so reads argument 1.
    const TCase Cases[] = {
        {"%d|%5d|%-5d|%.3d|%5.3d", {42, 42, 42, -5, 7}, "42|   42|42   |-005|  007"},
        {"%D", {-7}, "-7"},  // capitals as the string table writes them
        {"%d", {Int64(-9223372036854775807LL - 1)}, "-9223372036854775808"},
        {"%u|%u", {-1, Int64(-1)}, "4294967295|18446744073709551615"},
        {"%x|%X|%.4x|%x", {255, -1, 10, Int64(-1)}, "FF|FFFFFFFF|000A|FFFFFFFFFFFFFFFF"},
        {"%d", {uint64_t(18446744073709551615ULL)}, "18446744073709551615"},
        {"%f|%.3f|%8.1f|%.0f", {1.5, 2.0 / 3, -2.25, 2.5}, "1.50|0.667|    -2.3|3"},
        {"%e|%.3e", {1234.5, -0.000123}, "1.23450000000000E+003|-1.23E-004"},
        {"%g|%g|%G|%g|%.3g", {0.1, 1e20, -8.0, 1e-7, 1234.5}, "0.1|1E020|-8|1E-007|1.23E003"},
        {"%n|%.0n", {1234567.5, 999.5}, "1,234,567.50|1,000"},
        {"%.2f", {1e300}, "1.00000000000000005E300"},  // %f works with 18 digits
        {"%s|%5s|%-5s|%.2s|%S", {"ab", "cd", "ef", "ghi", "x"}, "ab|   cd|ef   |gh|x"},
        {"%s%s%s", {u'ż', QChar(u'ł'), 'a'}, "żła"},
        {"%s", {QStringLiteral("Zażółć")}, "Zażółć"},
        {"%1:s %0:s %s", {"a", "b", "c"}, "b a b"},  // an index moves the argument pointer
        {"%*d|%-*d|%.*f", {4, 7, 4, 7, 1, 3.14159}, "   7|7   |3.1"},
        {"%*d", {-4, 7}, "7   "},
        {"100%%", {}, "100%"},
        {"no directives", {}, "no directives"},
        {"%s", {""}, ""},
    };
    for (const auto& C : Cases) EXPECT_EQ(Format(QString::fromUtf8(C.Fmt), C.Args), QString::fromUtf8(C.Expected)) << C.Fmt;

    WithBothSeparators("1.50|1,234.5|1.5E-007", [] { return Format("%.2f|%.1n|%g", {1.5, 1234.5, 1.5e-7}); });

    // Arguments gathered at run time.
    QList<TVarRec> Built;
    Built << 3 << QStringLiteral("rury") << 2.5;
    // The arguments may also come in a QList. The expected text takes the separator from the
    // setting, which is '.' again after the call above.
    EXPECT_EQ(Format("%d %s %.1f", Built), QStringLiteral("3 rury ") + "2" + DecimalSeparator + "5");
}

TEST_F(NumberText, FormatErrors) {
    struct TCase {
        const char* Fmt;
        std::vector<TVarRec> Args;
        const char* Message;
    };
    // Argument types are not converted: an integer is refused by %f, and a real, a bool or a
    // numeric string by %d. The message quotes the whole format string, not just the failing
    // directive. Indexes count from zero, so "%2:d" with two arguments points past the last one.
    const TCase Cases[] = {
        {"%d", {1.5}, "Format '%d' invalid or incompatible with argument"},
        {"%f", {1}, "Format '%f' invalid or incompatible with argument"},
        {"%s", {5}, "Format '%s' invalid or incompatible with argument"},
        {"%d", {true}, "Format '%d' invalid or incompatible with argument"},
        {"%d", {"5"}, "Format '%d' invalid or incompatible with argument"},
        {"%k", {1}, "Format '%k' invalid or incompatible with argument"},
        {"50%", {}, "Format '50%' invalid or incompatible with argument"},
        {"%d %d", {1}, "No argument for format '%d %d'"},
        {"%2:d", {1, 2}, "No argument for format '%2:d'"},
        {"%s", {}, "No argument for format '%s'"},
    };
    for (const auto& C : Cases) {
        try {
            Format(QString::fromUtf8(C.Fmt), C.Args);
            ADD_FAILURE() << "no error for " << C.Fmt;
        } catch (const EConvertError& E) {
            EXPECT_EQ(E.Message(), QString::fromUtf8(C.Message));
        }
    }
}

TEST_F(NumberText, RoundHalvesToEven) {
    struct TCase {
        Extended Value;
        Int64 Round, Trunc;
    };
    // Round sends halves to the even neighbour, unlike the text forms: 2.5 gives 2 here but "3"
    // from FloatToStrF. Trunc cuts toward zero, so -3.5 gives -3.
    const TCase Cases[] = {
        {2.5, 2, 2},   {3.5, 4, 3},   {-2.5, -2, -2}, {-3.5, -4, -3}, {0.5, 0, 0},
        {-0.5, 0, 0},  {1.5, 2, 1},   {2.4999999, 2, 2}, {2.5000001, 3, 2}, {-0.0, 0, 0},
        {1e12, 1000000000000LL, 1000000000000LL},
        {4503599627370497.0, 4503599627370497LL, 4503599627370497LL},  // 2^52 + 1: no fraction to lose
        {9223372036854775807.0L, 9223372036854775807LL, 9223372036854775807LL},
        {-9223372036854775808.0L, INT64_MIN, INT64_MIN},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(Round(C.Value), C.Round) << double(C.Value);
        EXPECT_EQ(Trunc(C.Value), C.Trunc) << double(C.Value);
    }
    // 9223372036854775808 is 2^63, one more than the largest Int64, so it must raise an error
    // rather than wrap. -9.3e18 lies below the smallest Int64.
    for (Extended Bad : {Extended(9223372036854775808.0L), Extended(-9.3e18L), Inf, NaN}) {
        EXPECT_THROW(Round(Bad), EInvalidOp);
        EXPECT_THROW(Trunc(Bad), EInvalidOp);
    }
    // Int cuts toward zero and Frac keeps the sign, so the two add up to the value: -2 + -0.75 =
    // -2.75.
    EXPECT_EQ(Int(-2.75), -2);
    EXPECT_EQ(Frac(-2.75), -0.75);
    EXPECT_EQ(Frac(2.75), 0.75);
}

TEST_F(NumberText, PascalStrForms) {
    // The fixed and scientific forms the column formatters build on.
    EXPECT_EQ(StrFixed(1234.5678, 6, 3), "1234.568");  // never cut
    // The second argument is a minimum width, filled with blanks on the left, and the third is the
    // number of decimals.
    EXPECT_EQ(StrFixed(1234.5678, 6, 1), "1234.6");
    EXPECT_EQ(StrFixed(7, 3, 0), "  7");
    EXPECT_EQ(StrFixed(2.5, 0, 0), "3");
    EXPECT_EQ(StrFixed(-0.25, 0, 3), "-0.250");
    EXPECT_EQ(StrFixed(0.1, 0, 20), "0.10000000000000000600");  // 18 significant digits, then zeros
    EXPECT_EQ(StrFixed(1e20, 0, 2), "100000000000000000000.00");
    // 0.25 with 38 decimals takes 40 characters, which leaves 24 blanks in a width of 64.
    EXPECT_EQ(StrFixed(0.25, 64, 38), QString(24, u' ') + "0.25" + QString(36, u'0'));
    EXPECT_EQ(StrFixed(1e-30, 0, 38), "0.00000000000000000000000000000100000000");
    EXPECT_EQ(StrFixed(-0.0001, 0, 2), "0.00");

    // The width decides the digits: a sign column, one digit, the point and the six characters of
    // E+0010 take 9 of 13, which leaves 4 decimals. A minus sign uses the column that is blank for
    // positive values.
    EXPECT_EQ(StrExp(1.5e10, 13), " 1.5000E+0010");
    EXPECT_EQ(StrExp(1.5e10, 12), " 1.500E+0010");
    EXPECT_EQ(StrExp(1.5e10, 11), " 1.50E+0010");
    EXPECT_EQ(StrExp(-1.5e10, 11), "-1.50E+0010");
    EXPECT_EQ(StrExp(1.5e10, 4), " 1.5E+0010");   // at least two digits
    EXPECT_EQ(StrExp(999.9999999999, 20), " 1.00000000000E+0003");  // 12 digits round up
    EXPECT_EQ(StrExp(0.00123, 20), " 1.23000000000E-0003");
    EXPECT_EQ(StrExp(0, 13), " 0.0000E+0000");
    EXPECT_EQ(StrExp(1.5, 15), " 1.500000E+0000");
    // 18 digits, the point and the exponent take 25 characters, and the other 5 are blanks on the
    // left.
    EXPECT_EQ(StrExp(1.5, 30), QString(5, u' ') + "1.5" + QString(16, u'0') + "E+0000");  // 18 digits at most
}

TEST_F(NumberText, FloatToDecimalDigits) {
    TFloatRec R;
    // The digits are read as a fraction after a leading point, so "12345" with exponent 3 means
    // 0.12345 * 10^3. The last two arguments limit the significant digits and the decimals, and
    // here only the first limit could matter.
    FloatToDecimal(R, 123.45, 15, 9999);
    EXPECT_EQ(R.Digits, "12345");
    EXPECT_EQ(R.Exponent, 3);
    EXPECT_FALSE(R.Negative);
    // Two significant digits turn 0.00999 into 0.010. The trailing zero is dropped, which leaves
    // "1" with exponent -1, or 0.1 * 10^-1.
    FloatToDecimal(R, -0.00999, 2, 9999);
    EXPECT_EQ(R.Digits, "1");
    EXPECT_EQ(R.Exponent, -1);
    EXPECT_TRUE(R.Negative);
    // 0.004 rounds to nothing at two decimals, which gives an empty digit string and exponent 0.
    // 0.005 below rounds up to 0.01.
    FloatToDecimal(R, 0.004, 15, 2);
    EXPECT_EQ(R.Digits, "");
    EXPECT_EQ(R.Exponent, 0);
    FloatToDecimal(R, 0.005, 15, 2);  // 0.005000000000000000104...
    EXPECT_EQ(R.Digits, "1");
    EXPECT_EQ(R.Exponent, -1);
}

TEST_F(NumberText, StrToFloatReadsTheDecimalSeparatorOnly) {
    struct TCase {
        const char* Text;
        bool Ok;
        double Value;
    };
    // In "10e9223372036854775807" the extra integer digit pushes the decimal exponent past the
    // Int64 maximum, and in "0.001e-9223372036854775808" the leading zeros push it below the
    // minimum. A sum that wrapped would swap the two outcomes, failure and zero. A zero mantissa
    // stays zero whatever the exponent.
    const TCase Dot[] = {
        {"1.5", true, 1.5},
        {"  -1.5e3  ", true, -1500},
        {"+.5", true, 0.5},
        {"5.", true, 5},
        {"1E5", true, 1e5},
        {"0.1", true, 0.1},
        {"4.9406564584124654E-324", true, 5e-324},
        {"1e-400", true, 0},  // below the range: zero
        {"1e400", false, 0},  // above it: fails
        {"1.7976931348623159e308", false, 0},
        // exponents at and beyond the 64-bit limits
        {"10e9223372036854775807", false, 0},
        {"0.001e-9223372036854775808", true, 0},
        {"1e99999999999999999999", false, 0},
        {"1e-99999999999999999999", true, 0},
        {"0e9223372036854775807", true, 0},
        {"1,5", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {".", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"--1", false, 0},
        {"1.5x", false, 0},
        {"1 000", false, 0},
        {"INF", false, 0},
        {"NAN", false, 0},
    };
    for (const auto& C : Dot) {
        // The start value is one that no row expects, so a write on failure would show.
        double V = -99;
        EXPECT_EQ(TryStrToFloat(QString::fromLatin1(C.Text), V), C.Ok) << C.Text;
        // A failure leaves the variable as it was.
        EXPECT_EQ(V, C.Ok ? C.Value : -99) << C.Text;
    }
    DecimalSeparator = u',';
    EXPECT_EQ(StrToFloat("1,5"), 1.5);
    // With ',' set, '.' is not accepted as a second decimal separator.
    EXPECT_THROW(StrToFloat("1.5"), EConvertError);
    EXPECT_EQ(StrToFloatDef("x", 7.5), 7.5);
    // Settings passed as an argument take precedence over the process-wide ones, where the
    // separator is still ','.
    EXPECT_EQ(StrToFloat("2.5", InvariantFormatSettings()), 2.5);
    try {
        StrToFloat("abc");
        ADD_FAILURE();
    } catch (const EConvertError& E) {
        EXPECT_EQ(E.Message(), "'abc' is not a valid floating point value");
    }
}

TEST_F(NumberText, IntegersToTextAndBack) {
    // Written as a subtraction because 2147483648 does not fit an int: with the plain literal the
    // argument would have a wider type and test another conversion.
    EXPECT_EQ(IntToStr(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(IntToStr(Int64(-9223372036854775807LL - 1)), "-9223372036854775808");
    EXPECT_EQ(IntToStr(uint32_t(4294967295u)), "4294967295");
    EXPECT_EQ(IntToStr(Word(65535)), "65535");
    // The second argument is the least number of digits and never cuts: -1 keeps all eight digits
    // of an Integer although two are asked for.
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(Int64(-1), 2), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(IntToHex(Byte(10), 1), "A");

    struct TCase {
        const char* Text;
        bool Ok;
        Integer Value;
    };
    // Both "$" and "0x" start a hex number, and a minus may stand before it: "-$10" is -16. Blanks
    // are accepted in front but not behind.
    const TCase Cases[] = {
        {"0", true, 0},
        {"  -42", true, -42},
        {"+7", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"$FF", true, 255},
        {"0x1f", true, 31},
        {"$FFFFFFFF", true, -1},  // hex covers the unsigned range
        {"$100000000", false, 0},
        {"-$10", true, -16},
        {"12 ", false, 0},        // nothing may follow
        {"1.0", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"$", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const auto& C : Cases) {
        Integer V = 12345;
        EXPECT_EQ(TryStrToInt(QString::fromLatin1(C.Text), V), C.Ok) << C.Text;
        EXPECT_EQ(V, C.Ok ? C.Value : 12345) << C.Text;
    }
    EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
    // Hex text covers the full unsigned 64-bit range and keeps the bit pattern, so sixteen F
    // digits read as -1. Decimal text is held to the signed range.
    EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_EQ(StrToInt64("4294967296"), 4294967296LL);
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
    EXPECT_EQ(StrToIntDef("x", -3), -3);
    try {
        StrToInt("12a");
        ADD_FAILURE();
    } catch (const EConvertError& E) {
        EXPECT_EQ(E.Message(), "'12a' is not a valid integer value");
    }
}

// The number text that the empty values, the evaluator and the messages build on.
TEST_F(NumberText, CasesTheSystemReliesOn) {
    WithBothSeparators("1234.6", [] { return FloatToStrF(1234.5678, ffFixed, 18, 1); });
    WithBothSeparators("0.5", [] { return Format("%G", {0.5}); });
    WithBothSeparators("-8", [] { return Format("%G", {-8.0}); });
    WithBothSeparators("2E-5", [] { return FloatToStr(2 * 1E-5); });
    WithBothSeparators("200000", [] { return FloatToStr(1E5 * 2); });
    WithBothSeparators("64", [] { return FloatToStr(std::pow(2.0, 6.0)); });
    // The integer variants of the evaluator round halves to even.
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(3.5), 4);
    // Shortest fixed text: trailing zeros of the 38-decimal form go.
    auto Shortest = [](Extended V) {
        // The width of 64 pads on the left, hence the trim. Stripping zeros ends at the decimal
        // point, so those of 15000000000 survive.
        QString S = StrFixed(V, 64, 38).trimmed();
        while (S.endsWith(u'0')) S.chop(1);
        // The point may go only after the zeros: "12.000" shrinks to "12." and then to "12".
        if (S.endsWith(u'.')) S.chop(1);
        return S;
    };
    EXPECT_EQ(Shortest(12.0), "12");
    EXPECT_EQ(Shortest(-0.25), "-0.25");
    EXPECT_EQ(Shortest(12.5), "12.5");
    EXPECT_EQ(Shortest(1.5e10), "15000000000");
}

TEST_F(NumberText, LocaleSettingsArePolish) {
    // The test main runs with the Polish locale.
    TFormatSettings Before = CurrentFormatSettings();
    // Loads the locale's values over the '.' and ',' that SetUp chose.
    GetFormatSettings();
    EXPECT_EQ(DecimalSeparator, QChar(u','));
    // Either kind of space is accepted, and the currency expectation below is built from the one
    // actually loaded.
    EXPECT_TRUE(ThousandSeparator == QChar(u' ') || ThousandSeparator == QChar(0x00A0));
    EXPECT_EQ(CurrencyString, QStringLiteral("zł"));
    EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2), QStringLiteral("-1") + ThousandSeparator + "234,50 zł");
    EXPECT_EQ(LongMonthNames[0], QStringLiteral("styczeń"));
    // The day names start with Sunday at index 0.
    EXPECT_EQ(LongDayNames[0], QStringLiteral("niedziela"));
    SetFormatSettings(Before);
}
