/*
 * Checks the message boxes, the expansion of message parameters and the hint help. A
 * TMessageBoxTestSink stands in for the user: it records the boxes that are opened and returns
 * queued or computed answers, so it has to exist before the call under test. The expansion tests
 * fill a TParamsObject and compare its Text() with the expected Polish sentence. The last test
 * checks that the string table holds the listed ids and reports no conflict for them.
 */
#include "objects/tools/Messages.h"
#include "platform/forms/Controls.h"

#include "ToolsTestSupport.h"

#include <functional>

namespace {
struct TBoxCase {
    const char* Name;
    // Deferred in a function because the box may open only after the loop has installed its sink.
    std::function<Integer()> Show;
    // String table id of the expected caption, not the caption itself.
    Integer Title;
    // Given without MB_TASKMODAL, which the loop adds to the expected value.
    uint32_t Flags;
    const char* Text;
};
}  // namespace

TEST(Messages, BoxesCarryTheirTitleFlagsAndText) {
    // A title id of 0 gives caption 500. The formatting variants fill the placeholders in, while
    // ShowError and ShowErrorText leave '%S' visible. The flags 0x24 and 0x23 are MB_YESNO and
    // MB_YESNOCANCEL, each combined with MB_ICONQUESTION.
    const TBoxCase Cases[] = {
        {"MessageBoxById, no title", [] { return MessageBoxById(0, 20067, MB_OKCANCEL); }, 500, MB_OKCANCEL, "Brak argumentu"},
        {"MessageBoxById, formatted", [] { return MessageBoxById(504, 20068, MB_OK, {"#"}); }, 504, MB_OK,
         "Nieprawidłowy operator '#'"},
        {"MessageBoxText", [] { return MessageBoxText(0, QStringLiteral("a %d b"), MB_OK, {5}); }, 500, MB_OK, "a 5 b"},
        {"ShowErrorFmt", [] { return ShowErrorFmt(20068, {"x"}); }, 501, MB_ICONERROR, "Nieprawidłowy operator 'x'"},
        {"ShowError shows placeholders as they are", [] { return ShowError(20068); }, 501, MB_ICONERROR,
         "Nieprawidłowy operator '%S'"},
        {"ShowErrorTextFmt", [] { return ShowErrorTextFmt(QStringLiteral("%s: %g"), {"Q", 2.5}); }, 501, MB_ICONERROR, "Q: 2,5"},
        {"ShowErrorText is literal", [] { return ShowErrorText(QStringLiteral("100%S")); }, 501, MB_ICONERROR, "100%S"},
        {"ShowInfo", [] { return ShowInfo(20069); }, 503, MB_ICONINFORMATION, "Dzielenie przez zero"},
        {"ShowHelpText", [] { return ShowHelpText(QStringLiteral("Pomoc")); }, 502, MB_ICONINFORMATION, "Pomoc"},
        {"AskYesNo", [] { return AskYesNo(20067); }, 503, MB_YESNO | MB_ICONQUESTION, "Brak argumentu"},
        {"AskYesNoFmt", [] { return AskYesNoFmt(20068, {"?"}); }, 503, 0x24, "Nieprawidłowy operator '?'"},
        {"AskYesNoCancelFmt", [] { return AskYesNoCancelFmt(20068, {"!"}); }, 503, 0x23, "Nieprawidłowy operator '!'"},
        // Arguments that do not fit the text: shown unformatted rather than failing.
        {"too few arguments", [] { return MessageBoxText(0, QStringLiteral("%s and %s"), MB_OK, {"one"}); }, 500, MB_OK,
         "%s and %s"},
    };
    for (const auto& C : Cases) {
        TMessageBoxTestSink Sink;
        // Even the boxes with a lone OK button must hand this answer back, which shows that the
        // result is passed on unchanged.
        Sink.QueueAnswer(IDNO);
        EXPECT_EQ(C.Show(), IDNO) << C.Name;
        // Stops the test here, since Last() below needs a recorded box.
        ASSERT_EQ(Sink.Count(), 1) << C.Name;
        EXPECT_QEQ(Sink.Last().Caption, LoadStr(C.Title)) << C.Name;
        EXPECT_EQ(Sink.Last().Flags, C.Flags | MB_TASKMODAL) << C.Name;
        EXPECT_QEQ(Sink.Last().Text, QString::fromUtf8(C.Text)) << C.Name;
    }
    EXPECT_QEQ(LoadStr(500), "Ardol C.O. ");
    EXPECT_QEQ(LoadStr(505), "Ardol C.O. wersja 3.5");
}

TEST(Messages, SwitchedOffBoxesShowNothingAndAnswerOk) {
    TMessageBoxTestSink Sink;
    // Stays queued while the boxes are off and is used up only by the last AskYesNo of the test.
    Sink.QueueAnswer(IDYES);
    {
        TMessagesEnabledScope Off(false);
        EXPECT_EQ(AskYesNo(20067), IDOK);  // neither IDYES nor IDNO
        EXPECT_EQ(AskYesNoCancelFmt(20068, {"x"}), IDOK);
        EXPECT_EQ(ShowErrorText(QStringLiteral("x")), IDOK);
        EXPECT_EQ(MessageBoxById(0, 20067, MB_YESNO), IDOK);
    }
    EXPECT_EQ(Sink.Count(), 0);
    EXPECT_TRUE(MessagesEnabled);
    // The exception unwinds through the scope object, whose destructor has to switch the boxes on
    // again.
    try {
        TMessagesEnabledScope Off(false);
        throw Exception(QStringLiteral("check failed"));
    } catch (const Exception&) {
    }
    EXPECT_TRUE(MessagesEnabled);  // restored on the way out of a failure too
    EXPECT_EQ(AskYesNo(20067), IDYES);
}

namespace {
// One expansion: Fill sets the ids and parameters on a fresh object, and Expected is the whole
// resulting text.
struct TExpansionCase {
    const char* Name;
    std::function<void(TParamsObject&)> Fill;
    const char* Expected;
};
}  // namespace

TEST(Messages, ParamsObjectExpandsEveryPlaceholder) {
    RegisterTestMessages();
    const TExpansionCase Cases[] = {
        {"entry 10463",
         [](TParamsObject& P) {
             P.MsgId = 10463;
             P.ParamFloats = {2.5, 1.75};
             P.AddStr(QStringLiteral("Z1"));
             // Number 37 prints as 11, which is 37 in base 36 (1 * 36 + 1).
             P.ParamItems.push_back(TParamsItem{0, 5, 37});
         },
         "Zbyt duży przepływ wody (Q=2,5 m3/h > Qn=1,75 m3/h) przez armaturę Z1 zainstalowaną na działce [ 5/11]."},
        {"widths, decimals, empty and missing values",
         [](TParamsObject& P) {
             P.MsgId = 99903;
             P.ParamInts = {7, EmptyInt, 7};
             // The EmptyInt and the EmptyFloat still use up a placeholder but print nothing here,
             // so the values after them keep their places.
             P.ParamFloats = {1.5, 0.5, 3.25, EmptyFloat};
         },
         "Liczby:  7|| 7,00| 1,50|0,5|3,25||."},
        {"width only",
         [](TParamsObject& P) {
             P.MsgId = 99907;
             P.AddInt(12);
             // A width without decimals rounds the float to a whole number, so 2.4 prints as 2.
             P.ParamFloats = {2.4};
         },
         "Ilość    12 szt. Razem            2."},
        {"percent signs, unknown letters, lower case, a lone % at the end",
         [](TParamsObject& P) {
             P.MsgId = 99904;
             P.AddInt(5);
             // The unknown %X stays in the text and uses up no parameter: 5 and a still reach
             // their own placeholders.
             P.AddStr(QStringLiteral("a"));
         },
         "Proc % i %X i 5 i a koniec %"},
        {"items with a text, and used up",
         [](TParamsObject& P) {
             P.MsgId = 99905;
             // The item's text comes from message 99906, while Code -1 and an EmptyInt number
             // print nothing. The second placeholder finds no item left and prints only its slash.
             P.ParamItems.push_back(TParamsItem{99906, -1, EmptyInt});
         },
         "Element [Działka /], [/]."},
        {"more placeholders than parameters", [](TParamsObject& P) { P.MsgId = 99902; }, "Drugi  i ."},
        {"no entry", [](TParamsObject& P) { P.MsgId = 999999; }, "Nieznany błąd nr: 999999"},
        {"the second message continues the parameters",
         [](TParamsObject& P) {
             P.MsgId = 99901;
             P.MsgId2 = 99902;
             P.AddStr(QStringLiteral("A"));
             // The first message takes A and the second goes on with B, since both draw on one
             // running position in the list.
             P.AddStr(QStringLiteral("B"));
             P.AddInt(3);
         },
         "Pierwszy A. Drugi B i 3."},
        {"a missing second message",
         [](TParamsObject& P) {
             P.MsgId = 99901;
             // An id without an entry puts its error text in place of the second message and
             // leaves the first as it was.
             P.MsgId2 = 999998;
         },
         "Pierwszy . Nieznany błąd nr: 999998"},
    };
    for (const auto& C : Cases) {
        TParamsObject P;
        C.Fill(P);
        EXPECT_QEQ(P.Text(), QString::fromUtf8(C.Expected)) << C.Name;
        // A second call has to start again at the first parameter; if it went on from the last
        // position, the placeholders would come out empty.
        EXPECT_QEQ(P.Text(), QString::fromUtf8(C.Expected)) << C.Name << " (expanded twice)";
    }
}

TEST(Messages, ParamsObjectGivesEmptyValuesForParametersNeverSupplied) {
    TParamsObject P;
    P.MsgId = 10463;
    P.MsgId2 = 99901;
    P.AddStr(QStringLiteral("s"));
    P.AddInt(4);
    P.ParamFloats = {1.0};
    P.ParamItems.push_back(TParamsItem{1, 2, 3});
    EXPECT_EQ(P.StrCount(), 1);
    EXPECT_QEQ(P.GetStr(0), "s");
    EXPECT_QEQ(P.GetStr(1), "");
    EXPECT_QEQ(P.GetStr(-1), "");
    EXPECT_EQ(P.GetInt(0), 4);
    EXPECT_EQ(P.GetInt(1), EmptyInt);
    EXPECT_EQ(P.GetInt(-1), EmptyInt);
    EXPECT_EQ(P.GetFloat(1), EmptyFloat);
    TParamsItem Item;
    P.GetItem(0, Item);
    EXPECT_EQ(Item.Number, 3);
    // Item still holds 1, 2, 3 from the call before, so an index past the end must overwrite all
    // three fields with the empty values.
    P.GetItem(5, Item);
    EXPECT_EQ(Item.TextId, 0);
    EXPECT_EQ(Item.Code, -1);
    EXPECT_EQ(Item.Number, EmptyInt);

    P.Clear();
    EXPECT_EQ(P.StrCount(), 0);
    EXPECT_TRUE(P.ParamInts.empty() && P.ParamFloats.empty() && P.ParamItems.empty());
    EXPECT_EQ(P.MsgId, 10463);  // the ids stay
    EXPECT_EQ(P.MsgId2, 99901);
}

TEST(Messages, HintHelpShowsTheTextAfterTheBar) {
    InitializePlatformWindows();  // controls use the window layer's stock objects
    // Destroyed in reverse order, the child before its parent.
    TWinControl Form(nullptr), Panel(nullptr), Edit(nullptr);
    Panel.SetParent(&Form);
    Edit.SetParent(&Panel);
    Form.SetHelpContext(0);
    // Edit has no help context of its own, which makes Panel the nearest control above it that has
    // one.
    Panel.SetHelpContext(55);
    Edit.SetHint(QStringLiteral("Długość|  Długość rury w metrach  "));

    TMessageBoxTestSink Sink;
    Integer SeenContext = 0;
    // Runs while the box is open, the only moment at which the temporary help context can be seen.
    Sink.SetAnswerer([&](const TMessageBoxRequest&) {
        SeenContext = Panel.HelpContext();
        return IDOK;
    });
    Word Key = VK_F1;
    EXPECT_EQ(HandleHintHelpKey(&Edit, Key), IDOK);
    // A handled key is set to 0; the cases below, where no box appears, leave it unchanged.
    EXPECT_EQ(Key, 0);
    ASSERT_EQ(Sink.Count(), 1);
    EXPECT_QEQ(Sink.Last().Text, "Długość rury w metrach");
    EXPECT_QEQ(Sink.Last().Caption, LoadStr(HelpTitleId));
    EXPECT_EQ(Sink.Last().Flags, MB_ICONINFORMATION | MB_TASKMODAL);
    EXPECT_EQ(SeenContext, -1);             // the first parent with a help context, while the box is open
    EXPECT_EQ(Panel.HelpContext(), 55);     // and back afterwards
    EXPECT_EQ(Edit.HelpContext(), 0);

    Key = VK_F2;  // not F1: nothing
    EXPECT_EQ(HandleHintHelpKey(&Edit, Key), IDOK);
    EXPECT_EQ(Key, VK_F2);
    // After trimming nothing remains behind the bar, so F1 counts as not handled.
    Edit.SetHint(QStringLiteral("Tylko podpis|   "));
    Key = VK_F1;
    EXPECT_EQ(HandleHintHelpKey(&Edit, Key), IDOK);  // a blank help text shows nothing
    EXPECT_EQ(Key, VK_F1);
    EXPECT_EQ(Sink.Count(), 1);

    Form.SetHint(QStringLiteral("Cały tekst"));
    ShowControlHintHelp(&Form);  // no bar: the whole hint
    EXPECT_QEQ(Sink.Last().Text, "Cały tekst");
    // A plain TControl rather than a TWinControl: its hint is not split at the bar.
    TControl Label(nullptr);
    Label.SetHint(QStringLiteral("Podpis|Pomoc"));
    ShowControlHintHelp(&Label);  // not windowed: the whole hint
    EXPECT_QEQ(Sink.Last().Text, "Podpis|Pomoc");
    EXPECT_EQ(Sink.Count(), 3);
}

TEST(Messages, EveryEntryTheToolsUseIsInTheStringTable) {
    const int Ids[] = {500,   501,   502,   503,   504,   505,   10125, 10126, 10127, 10318, 10345, 20036, 20037,
                       20039, 20040, 20041, 20042, 20046, 20047, 20059, 20063, 20064, 20065, 20066, 20067, 20068,
                       20069, 20070, 20074, 20075, 20140, 20141};
    for (int Id : Ids) EXPECT_TRUE(StringTableHas(Id)) << Id;
    // Conflict lines begin with the id and a colon; matching the colon too keeps 500 from matching
    // an id such as 5001.
    for (const QString& Conflict : StringTableConflicts())
        for (int Id : Ids) EXPECT_FALSE(Conflict.startsWith(QString::number(Id) + QLatin1Char(':'))) << Utf8(Conflict);
}
