/*
 * Feeds arithmetic texts to the evaluator and checks three outcomes together: the value written,
 * the message box shown and what CheckResult records for later. A blank text succeeds with the
 * empty value, while a text that cannot be evaluated writes the empty value and returns false. The
 * typed variants add rounding and clamping to their own range. CheckResult is shared by the calls
 * and a later evaluation overwrites it, so it has to be read straight after the call it describes.
 */
#include "objects/tools/Checks.h"
#include "objects/tools/Evaluator.h"

#include "ToolsTestSupport.h"

#include <cmath>

namespace {
struct TValueCase {
    const char* Text;
    double Expected;
};

// Id names the expected message and also decides the expected kind: 20065 goes with ckBadText, the
// others with ckEvalError.
struct TErrorCase {
    const char* Text;
    Integer Id;
    const char* Arg;  // the message's argument; nullptr for messages without one
};
}  // namespace

TEST(Evaluator, ComputesInItsOwnOrder) {
    // The order is not that of school algebra, and the rows pin the difference. Usual precedence
    // would give 16 for 2^3*2, 8 for 8/2*2 and 14 for 2+3*2^2, where 64, 2 and 64 are expected
    // here. Yet 2*3^2 is 18 either way, so a change to the order has to be checked against the
    // whole table.
    const TValueCase Cases[] = {
        {"2,5", 2.5},
        {"=2.5", 2.5},
        {"2 . 5", 2.5},
        {"  = 2,5", 2.5},
        {"1 234,5", 1234.5},
        {"1E5*2", 200000},
        {"2*1E-5", 0.00002},
        {"(1E-5)*2", 0.00002},
        {".5+5.", 5.5},
        {"2-(-3)", 5},
        {"2*-3", -6},
        {"-(2+3)", -5},
        {"2+3*4", 14},
        {"2*3^2", 18},
        {"2^3*2", 64},             // 2^(3*2)
        {"8/2*2", 2},              // 8/(2*2)
        {"2/3/4", 2.0 / (3.0 / 4.0)},
        {"2+3*2^2", 64},           // (2+3*2)^2
        {"3^2^2", 81},             // 3^(2^2)
        {"(2+3)*(4-1)", 15},
        {"((2+3))", 5},
        {"1E-400", 0},
        {"-0", 0},
    };
    for (const auto& C : Cases) {
        // Starts at a value no row expects, so a row that gives 0 proves that the result was
        // written.
        double Value = 123;
        EXPECT_TRUE(EvaluateFloat(QString::fromUtf8(C.Text), Value)) << C.Text;
        EXPECT_DOUBLE_EQ(Value, C.Expected) << C.Text;
        EXPECT_EQ(CheckResult->Kind(), ckNone) << C.Text;
    }
    double Value = 0;
    EXPECT_TRUE(EvaluateFloat(QStringLiteral("8^(1/3)"), Value));
    EXPECT_NEAR(Value, 2, 1e-15);
}

TEST(Evaluator, ABlankTextIsTheEmptyValue) {
    for (const char* Text : {"", "   "}) {
        double Value = 1;
        EXPECT_TRUE(EvaluateFloat(QString::fromUtf8(Text), Value));
        EXPECT_EQ(Value, EmptyFloat);
    }
    Integer I = 0;
    EXPECT_TRUE(EvaluateInt(QStringLiteral(" "), I));
    EXPECT_EQ(I, EmptyInt);
    Byte B = 0;
    EXPECT_TRUE(EvaluateByte(QString(), B));
    EXPECT_EQ(B, 255);
}

TEST(Evaluator, ReportsEachErrorInABoxAndInCheckResult) {
    const TErrorCase Cases[] = {
        {"=", 20065, "="},
        {"= =2", 20065, "=2"},          // only one leading "=" is accepted
        {"1E-5*2", 20065, "1E"},       // an exponent's sign only where the number ends the text
        {"2x", 20065, "2x"},
        {"2+3+4x", 20065, "4x"},
        {"*2", 20065, "*2"},
        {"\t2", 20065, "\t2"},         // a tab is not a space
        {"((1))", 20065, "(1)"},       // a group holding one token must be a number
        {"0^2", 20065, "0^2"},         // the power needs a base above 0
        {"0^0", 20065, "0^0"},
        {"1E400", 20065, "1E400"},     // overflow: the whole text
        {"1E308*10", 20065, "1E308*10"},
        {"-1E17", 20065, "-1E17"},     // the empty value itself is out of range
        {"(2)3", 20068, "3"},
        {"2(3)", 20068, "("},
        {"2)+(3", 20065, "2)"},        // ")" ends no token
        {")2(", 20065, ")2("},
        {"((1)", 20063, nullptr},
        {"(1))", 20064, nullptr},
        {"()", 20067, nullptr},
        {"2*", 20067, nullptr},
        {"2*-", 20067, nullptr},
        {"2--3", 20066, "--"},
        {"2+-3", 20066, "+-"},
        {"(-8)^(1/3)", 20070, "-8"},
        {"-2^2", 20070, "-2"},         // the sign belongs to the base
        {"2^-2^2", 20070, "-2"},
        {"1/0", 20069, nullptr},
        {"1/(2-2)", 20069, nullptr},
        {"2+6/0*3", 20069, nullptr},
    };
    for (const auto& C : Cases) {
        const QString Text = QString::fromUtf8(C.Text);
        const QString Arg = QString::fromUtf8(C.Arg);
        // Builds the text the box should show. C.Arg is tested first because a message without an
        // argument is loaded as it stands; 20070 formats a number, so "-8" has to be passed as
        // -8.0 and not as a string.
        const QString Expected = !C.Arg          ? LoadStr(C.Id)
                                 : C.Id == 20070 ? LoadMessageText(C.Id, {Arg.toDouble()})  // "%G": a number
                                                 : LoadMessageText(C.Id, {Arg});
        TMessageBoxTestSink Sink;
        double Value = 1;
        EXPECT_FALSE(EvaluateFloat(Text, Value)) << C.Text;
        EXPECT_EQ(Value, EmptyFloat) << C.Text;
        // An ASSERT, because Sink.Last() below needs a box to look at.
        ASSERT_EQ(Sink.Count(), 1) << C.Text;
        EXPECT_QEQ(Sink.Last().Text, Expected) << C.Text;
        EXPECT_QEQ(Sink.Last().Caption, LoadStr(ErrorTitleId)) << C.Text;
        EXPECT_EQ(CheckResult->Kind(), C.Id == 20065 ? ckBadText : ckEvalError) << C.Text;
        EXPECT_QEQ(CheckResult->InputText, Text) << C.Text;
        EXPECT_EQ(CheckResult->ValueType, cvtFloat) << C.Text;
        // For 20065 the box and the stored result differ: with "2+3+4x" the box names only "4x",
        // EvalMessage stays empty, and Text() builds message 20036 around the whole input.
        EXPECT_QEQ(CheckResult->EvalMessage, C.Id == 20065 ? QString() : Expected) << C.Text;
        // What a dialog shows later from the result.
        EXPECT_QEQ(CheckResult->Text(), C.Id == 20065 ? LoadMessageText(20036, {Text}) : Expected) << C.Text;
    }
}

TEST(Evaluator, SilentWhileMessagesAreOff) {
    TMessageBoxTestSink Sink;
    TMessagesEnabledScope Off(false);
    double Value;
    EXPECT_FALSE(EvaluateFloat(QStringLiteral("1/0"), Value));
    EXPECT_EQ(Sink.Count(), 0);
    // Turning messages off hides the box only; the failure is still recorded for the caller.
    EXPECT_EQ(CheckResult->Kind(), ckEvalError);
    // A success clears the previous failure.
    EXPECT_TRUE(EvaluateFloat(QStringLiteral("1"), Value));
    EXPECT_EQ(CheckResult->Kind(), ckNone);
}

TEST(Evaluator, OnlyTheFirst512CharactersCount) {
    // 255 times "1+", then "10": 512 characters worth 265; the rest would be an error.
    const QString Text = QStringLiteral("1+").repeated(255) + QStringLiteral("10") + QStringLiteral("+x").repeated(44);
    ASSERT_EQ(Text.size(), 600);
    double Value = 0;
    EXPECT_TRUE(EvaluateFloat(Text, Value));
    // The sum is 255 ones plus 10. A cut one character earlier would end in a single 1 and give
    // 256; one character later it would leave a trailing "+".
    EXPECT_EQ(Value, 265);
}

TEST(Evaluator, TypedVariantsRoundAndClamp) {
    TMessagesEnabledScope Off(false);
    struct {
        const char* Text;
        bool Ok;
        Integer Int;
        Word W;
        LongWord LW;
        Byte B;
    } const Cases[] = {
        {"2,5", true, 2, 2, 2, 2},  // halves to the even neighbour
        {"3,5", true, 4, 4, 4, 4},
        {"-2,5", true, -2, 0, 0, 0},
        {"254,5", true, 254, 254, 254, 254},
        {"255,5", true, 256, 256, 256, 255},
        {"1E12", true, 2147483647, 0xFFFF, 0xFFFFFFFF, 255},
        {"-1E12", true, -2147483646, 0, 0, 0},
        {"-2147483646,4", true, -2147483646, 0, 0, 0},
        {"65535,4", true, 65535, 65535, 65535, 255},
        {"70000", true, 70000, 0xFFFF, 70000, 255},
        {"5E9", true, 2147483647, 0xFFFF, 0xFFFFFFFF, 255},
        {"4294967294,5", true, 2147483647, 0xFFFF, 4294967294u, 255},
        {"", true, EmptyInt, 0xFFFF, 0xFFFFFFFF, 255},
        {"abc", false, EmptyInt, 0xFFFF, 0xFFFFFFFF, 255},
    };
    // EmptyInt is -2147483647, so Integer clamps at -2147483646 and a large negative number cannot
    // turn into the empty value. At the top, Word, LongWord and Byte have no such gap: 70000 as a
    // Word gives 0xFFFF, the same as a blank text, and both return true.
    for (const auto& C : Cases) {
        const QString Text = QString::fromUtf8(C.Text);
        // No row expects 1, so a variable that a call left untouched would show up, also in the
        // failing row.
        Integer I = 1;
        Word W = 1;
        LongWord LW = 1;
        Byte B = 1;
        EXPECT_EQ(EvaluateInt(Text, I), C.Ok) << C.Text;
        EXPECT_EQ(EvaluateWord(Text, W), C.Ok) << C.Text;
        EXPECT_EQ(EvaluateLongWord(Text, LW), C.Ok) << C.Text;
        EXPECT_EQ(EvaluateByte(Text, B), C.Ok) << C.Text;
        EXPECT_EQ(I, C.Int) << C.Text;
        EXPECT_EQ(W, C.W) << C.Text;
        EXPECT_EQ(LW, C.LW) << C.Text;
        EXPECT_EQ(B, C.B) << C.Text;
    }
}

TEST(Evaluator, IntegersWithAMessageSwitchOrASuffix) {
    TMessageBoxTestSink Sink;
    Integer Value = 0;
    EXPECT_FALSE(EvaluateIntMsg(QStringLiteral("x"), false, Value));
    EXPECT_EQ(Sink.Count(), 0);
    // The call's own message switch must not leak into the global flag: it is still on here, and
    // still off below after a call that did show a box.
    EXPECT_TRUE(MessagesEnabled);
    EXPECT_FALSE(EvaluateIntMsg(QStringLiteral("x"), true, Value));
    EXPECT_EQ(Sink.Count(), 1);
    {
        TMessagesEnabledScope Off(false);
        EXPECT_FALSE(EvaluateIntMsg(QStringLiteral("x"), true, Value));  // the argument decides
        EXPECT_FALSE(MessagesEnabled);
    }
    EXPECT_EQ(Sink.Count(), 2);
    Sink.Clear();

    EXPECT_TRUE(EvaluateIntWithSuffix(QStringLiteral("95%"), true, QLatin1Char('%'), Value));
    EXPECT_EQ(Value, 95);
    // A space as the suffix means that none is required, so "2*4" is evaluated whole.
    EXPECT_TRUE(EvaluateIntWithSuffix(QStringLiteral("2*4"), true, QLatin1Char(' '), Value));
    EXPECT_EQ(Value, 8);
    // Once the suffix is taken off nothing is left, and that counts as a blank text, not as an
    // error.
    EXPECT_TRUE(EvaluateIntWithSuffix(QStringLiteral("%"), true, QLatin1Char('%'), Value));
    EXPECT_EQ(Value, EmptyInt);
    EXPECT_EQ(Sink.Count(), 0);

    Value = 7;
    // Unlike bad text in EvaluateInt, which writes EmptyInt, a missing suffix leaves Value alone,
    // so a caller cannot rely on the empty value to detect this failure.
    EXPECT_FALSE(EvaluateIntWithSuffix(QStringLiteral("95"), true, QLatin1Char('%'), Value));
    EXPECT_EQ(Value, 7);  // left unchanged
    EXPECT_EQ(CheckResult->Kind(), ckBadText);
    EXPECT_EQ(CheckResult->ValueType, cvtInteger);
    ASSERT_EQ(Sink.Count(), 1);
    EXPECT_QEQ(Sink.Last().Text, "W polu podano nieprawidłową wartość '95'.");
    EXPECT_FALSE(EvaluateIntWithSuffix(QStringLiteral("95"), false, QLatin1Char('%'), Value));
    EXPECT_EQ(Sink.Count(), 1);
}
