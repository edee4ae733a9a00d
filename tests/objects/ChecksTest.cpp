/*
 * Exercises the input checks and the result object in which they report why a value was refused.
 * The first two tests fill a local TCheckResult by hand: a kind is set, then the details, and
 * GetText() builds the message from both. The others call the check functions, which return a bool
 * and leave kind and details in the global CheckResult. A TMessageBoxTestSink records the message
 * boxes, so a test can count and read them. Because later checks overwrite CheckResult, it must be
 * examined before the next check is called.
 */
#include "objects/tools/Checks.h"

#include "ToolsTestSupport.h"

// Every row fills in the same details, so the expected text shows which of them a given kind and
// value type really use.
TEST(CheckResult, EachKindGivesItsMessage) {
    RegisterTestMessages();
    struct {
        Integer Kind;
        Byte ValueType;
        const char* Expected;
    } const Cases[] = {
        {ckRequired, cvtText, "Pole nie może pozostać puste."},
        {ckRequired, cvtLookup, "Pole nie może pozostać puste."},
        {ckRequired, cvtBoolean, "W polu nie została podana żadna wartość logiczna."},
        {ckRequired, cvtInteger, "W polu nie została podana żadna wartość liczbowa."},
        {ckNotInList, cvtText, "W katalogu 'Grzejniki' nie ma elementu o symbolu 'ab'."},
        {ckNotAllowed, cvtText, "Element o symbolu 'ab' nie może być zastosowany w tym miejscu."},
        {ckBadSymbol, cvtText, "Wprowadzony tekst 'ab' nie jest prawidłowym symbolem."},
        {ckBadText, cvtText1, "W polu podano nieprawidłową wartość 'ab'."},
        {ckBadText, cvtBoolean, "Wprowadzony tekst 'ab' nie jest wartością logiczną"},
        {ckBadText, cvtLookup, "Wprowadzony tekst 'ab' nie występuje w liście tekstów związanych z polem."},
        {ckBadText, cvtFloat, "Wprowadzone wyrażenie 'ab' nie jest liczbą."},
        {ckOutOfRange, cvtFloat, "W polu podana została liczba '11,5' nie mieszcząca się w dopuszczalnym zakresie 0 .. 10 cm."},
        {ckNoVariable, cvtCalculated, "W wyrażeniu podano nieistniejący symbol zmiennej 'L'."},
        {ckEvalError, cvtFloat, "Dzielenie przez zero"},
        {ckNoValue, cvtCalculated, "W wyrażeniu zmienna o symbolu 'L' nie ma przypisanej wartości."},
        {ckNotInTexts, cvtText, "Wprowadzony tekst 'ab' nie występuje w liście tekstów związanych z polem."},
        {ckMessageText, cvtText, "Gotowy komunikat"},
        {50, cvtText, "unchanged"},  // kinds 12 to 99 have no text
        {99902, cvtText, "Drugi x i 7."},
    };
    for (const auto& C : Cases) {
        TCheckResult R;
        // The kind has to be set before the details, because a change of kind clears most of them.
        R.SetKind(C.Kind);
        R.ValueType = C.ValueType;
        R.InputText = QStringLiteral("ab");
        R.ListCaption = QStringLiteral("Grzejniki");
        // The fraction is printed with a decimal comma, "11,5", while the whole bounds 0 and 10
        // get no decimals.
        R.Value = 11.5;
        R.Min = 0;
        R.Max = 10;
        R.UnitText = QStringLiteral("cm");
        R.VarSymbol = QStringLiteral("L");
        R.EvalMessage = LoadStr(20069);
        R.MessageText = QStringLiteral("Gotowy komunikat");
        // The added string and number fill the text of kind 99902 in the order they were added:
        // "Drugi x i 7."
        R.AddStr(QStringLiteral("x"));
        R.AddInt(7);
        // GetText() does not touch its argument when the kind has no text, so this start value
        // shows through for kind 50.
        QString S = QStringLiteral("unchanged");
        R.GetText(S);
        EXPECT_QEQ(S, QString::fromUtf8(C.Expected)) << C.Kind << "/" << int(C.ValueType);
    }
    // A result that was never given a kind has no text either.
    TCheckResult Cleared;
    QString S = QStringLiteral("unchanged");
    Cleared.GetText(S);
    EXPECT_QEQ(S, "unchanged");
}

TEST(CheckResult, SetKindClearsOnlyOnAChangeOfKind) {
    TCheckResult R;
    R.SetKind(ckBadText);
    R.InputText = QStringLiteral("first");
    R.ValueType = cvtFloat;
    // Setting the kind it already has is no change, so the input text survives.
    R.SetKind(ckBadText);
    EXPECT_QEQ(R.InputText, "first");
    R.MessageText = QStringLiteral("kept");
    R.MsgId2 = 99901;
    R.AddStr(QStringLiteral("p"));
    R.SetKind(ckOutOfRange);
    EXPECT_QEQ(R.InputText, "");
    EXPECT_EQ(R.ValueType, 0);
    // A cleared number is EmptyFloat and not 0, since 0 is a valid input.
    EXPECT_EQ(R.Value, EmptyFloat);
    EXPECT_EQ(R.StrCount(), 0);
    EXPECT_QEQ(R.MessageText, "kept");  // MessageText and MsgId2 are not cleared
    EXPECT_EQ(R.MsgId2, 99901);
    R.SetKind(ckNone);
    EXPECT_EQ(R.Kind(), ckNone);

    // The sink must exist before ShowError() runs, otherwise the box would not be recorded.
    TMessageBoxTestSink Sink;
    R.SetKind(ckRequired);
    R.ValueType = cvtBoolean;
    R.ShowError();
    ASSERT_EQ(Sink.Count(), 1);
    EXPECT_QEQ(Sink.Last().Text, LoadStr(20040));
    EXPECT_EQ(Sink.Last().Flags, MB_ICONERROR | MB_TASKMODAL);
}

TEST(Checks, FloatRanges) {
    TMessageBoxTestSink Sink;
    EXPECT_TRUE(CheckFloatRange(0, 5, 10, 1));  // Min above Max: no range
    // An empty value passes any range here; refusing it is left to the Req variant further down.
    EXPECT_TRUE(CheckFloatRange(0, EmptyFloat, 0, 1));
    // Both bounds belong to the range, so 10 is accepted in 0 .. 10.
    EXPECT_TRUE(CheckFloatRange(0, 10, 0, 10));
    EXPECT_EQ(Sink.Count(), 0);

    EXPECT_FALSE(CheckFloatRange(-1, 11, 0, 10));
    EXPECT_EQ(Sink.Count(), 0);  // a negative id shows no box
    EXPECT_EQ(CheckResult->Kind(), ckOutOfRange);
    EXPECT_EQ(CheckResult->ValueType, cvtFloat);
    // No unit was given, which leaves the blank before the full stop.
    EXPECT_QEQ(CheckResult->Text(), "W polu podana została liczba '11' nie mieszcząca się w dopuszczalnym zakresie 0 .. 10 .");

    // Id 0 shows the general range message, whereas a positive id, as in the next call, shows the
    // text with that id.
    EXPECT_FALSE(CheckFloatRange(0, -0.5, 0, 10));
    ASSERT_EQ(Sink.Count(), 1);
    EXPECT_QEQ(Sink.Last().Text, "Wprowadzona wartość -0,5 nie mieści się w przedziale 0 .. 10.");
    EXPECT_FALSE(CheckFloatRange(20069, 11, 0, 10));
    EXPECT_QEQ(Sink.Last().Text, "Dzielenie przez zero");

    EXPECT_TRUE(CheckFloatRange(-1, 1, 0, 10));
    EXPECT_EQ(CheckResult->Kind(), ckNone);  // success leaves it cleared

    // The value comes first here and the message id second, the reverse of CheckFloatRange().
    // EmptyInt passes just as EmptyFloat does.
    EXPECT_TRUE(CheckIntRange(EmptyInt, -1, 0, 10));
    EXPECT_FALSE(CheckIntRange(11, -1, 0, 10));
    EXPECT_EQ(CheckResult->ValueType, cvtInteger);
    EXPECT_EQ(CheckResult->Value, 11);

    Sink.Clear();
    EXPECT_FALSE(CheckFloatRangeReq(-1, EmptyFloat, 0, 10));
    EXPECT_EQ(CheckResult->Kind(), ckRequired);
    ASSERT_EQ(Sink.Count(), 1);  // shown whatever the id says
    EXPECT_QEQ(Sink.Last().Text, LoadStr(20039));
    EXPECT_FALSE(CheckFloatRangeReq(-1, 12, 0, 10));
    EXPECT_EQ(CheckResult->Kind(), ckOutOfRange);
    EXPECT_TRUE(CheckFloatRangeReq(-1, 2, 0, 10));
}

TEST(Checks, BooleanTexts) {
    const QString NoYes[2] = {QStringLiteral("Nie"), QStringLiteral("Tak")};
    // Both captions begin with T, so the single letter fits either one and the order of comparison
    // decides.
    const QString Shared[2] = {QStringLiteral("Tłok"), QStringLiteral("Tak")};
    const QString Polish[2] = {QStringLiteral("Źle"), QStringLiteral("Dobrze")};
    struct {
        const char* Text;
        const QString* Captions;
        bool Ok;
        bool Value;
    } const Cases[] = {
        {"", NoYes, true, false},    {"   ", NoYes, true, false}, {"t", NoYes, true, true},
        {"T", NoYes, true, true},    {"tAK", NoYes, true, true},  {"n", NoYes, true, false},
        {"Taki", NoYes, false, true}, {"x", NoYes, false, true},  {" t", NoYes, false, true},
        {"T", Shared, true, false},  // a prefix of both: the False caption is tried first
        {"ta", Shared, true, true},  {"źL", Polish, true, false}, {"DOB", Polish, true, true},
    };
    for (const auto& C : Cases) {
        TMessageBoxTestSink Sink;
        // Starting from true makes a written false visible: blank text counts as false, while a
        // refused text leaves true in place.
        bool Value = true;  // a failure leaves it as it was
        EXPECT_EQ(TextToBool(QString::fromUtf8(C.Text), C.Captions, Value), C.Ok) << C.Text;
        EXPECT_EQ(Value, C.Value) << C.Text;
        EXPECT_EQ(CheckResult->Kind(), C.Ok ? ckNone : ckBadText) << C.Text;
        EXPECT_EQ(Sink.Count(), C.Ok ? 0 : 1) << C.Text;
        if (!C.Ok) {
            EXPECT_QEQ(CheckResult->InputText, QString::fromUtf8(C.Text));
            EXPECT_EQ(CheckResult->ValueType, cvtBoolean);
            EXPECT_QEQ(Sink.Last().Text, LoadMessageText(20037, {QString::fromUtf8(C.Text)}));
        }
        bool Same = true;
        EXPECT_EQ(CheckBoolText(QString::fromUtf8(C.Text), C.Captions, Same), C.Ok) << C.Text;
    }
    TMessageBoxTestSink Sink;
    bool Value = true;
    // Blank text, which TextToBool() accepts as false, is refused as missing by the Req variant.
    EXPECT_FALSE(CheckBoolTextReq(QStringLiteral(" "), NoYes, Value));
    EXPECT_EQ(CheckResult->Kind(), ckRequired);
    EXPECT_EQ(CheckResult->ValueType, cvtBoolean);
    EXPECT_QEQ(Sink.Last().Text, LoadStr(20040));
    EXPECT_TRUE(CheckBoolTextReq(QStringLiteral("N"), NoYes, Value));
    EXPECT_FALSE(Value);
}

TEST(Checks, NumberTexts) {
    TMessageBoxTestSink Sink;
    EXPECT_TRUE(CheckFloatText(QString(), -1, 0, 5));
    // The text is evaluated before the range is checked: 2+2 gives 4, inside 0 .. 5, while 2*3
    // gives 6 and fails with the original text kept.
    EXPECT_TRUE(CheckFloatText(QStringLiteral("2+2"), -1, 0, 5));
    EXPECT_FALSE(CheckFloatText(QStringLiteral("2*3"), -1, 0, 5));
    EXPECT_EQ(CheckResult->Kind(), ckOutOfRange);
    EXPECT_QEQ(CheckResult->InputText, "2*3");
    EXPECT_EQ(CheckResult->Value, 6);
    EXPECT_FALSE(CheckFloatText(QStringLiteral("abc"), -1, 0, 5));
    EXPECT_EQ(CheckResult->Kind(), ckBadText);
    EXPECT_QEQ(CheckResult->InputText, "abc");
    EXPECT_EQ(Sink.Count(), 1);  // the evaluator's box

    Sink.Clear();
    Integer Value = 3;
    // The second argument decides whether a failure shows a box. A suffix without a number counts
    // as a missing value.
    EXPECT_FALSE(CheckIntSuffixText(QStringLiteral("%"), true, QLatin1Char('%'), Value, 0, 100));
    EXPECT_EQ(Value, EmptyInt);
    EXPECT_EQ(CheckResult->Kind(), ckRequired);
    EXPECT_EQ(CheckResult->ValueType, cvtInteger);
    ASSERT_EQ(Sink.Count(), 1);
    EXPECT_QEQ(Sink.Last().Text, LoadStr(20039));
    EXPECT_FALSE(CheckIntSuffixText(QStringLiteral(""), false, QLatin1Char('%'), Value, 0, 100));
    EXPECT_EQ(Sink.Count(), 1);
    // a blank number before or around the suffix is no value either
    for (const char* Blank : {" %", "  % ", "\t%"}) {
        SCOPED_TRACE(Blank);
        // Reset on each pass, so that EmptyInt afterwards proves this call wrote it.
        Value = 3;
        EXPECT_FALSE(CheckIntSuffixText(QString::fromLatin1(Blank), false, QLatin1Char('%'), Value, 0, 100));
        EXPECT_EQ(Value, EmptyInt);
        EXPECT_EQ(CheckResult->Kind(), ckRequired);
    }
    EXPECT_EQ(Sink.Count(), 1);

    EXPECT_TRUE(CheckIntSuffixText(QStringLiteral("40%"), true, QLatin1Char('%'), Value, 0, 100));
    EXPECT_EQ(Value, 40);
    EXPECT_EQ(CheckResult->Kind(), ckNone);
    EXPECT_FALSE(CheckIntSuffixText(QStringLiteral("120%"), true, QLatin1Char('%'), Value, 0, 100));
    EXPECT_EQ(CheckResult->Kind(), ckOutOfRange);
    EXPECT_EQ(CheckResult->ValueType, cvtInteger);
    EXPECT_QEQ(Sink.Last().Text, "Wprowadzona wartość 120 nie mieści się w przedziale 0 .. 100.");
    EXPECT_EQ(Sink.Count(), 2);
    // Here 120 comes without its suffix and is reported as bad text, not as out of range; the
    // false argument keeps the box count at 2.
    EXPECT_FALSE(CheckIntSuffixRange(QStringLiteral("120"), false, QLatin1Char('%'), Value, 0, 100));
    EXPECT_EQ(CheckResult->Kind(), ckBadText);
    EXPECT_EQ(Sink.Count(), 2);
    // The silent calls above must not leave messages switched off for whatever runs next.
    EXPECT_TRUE(MessagesEnabled);
}
