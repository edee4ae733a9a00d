/*
 * Checks the message box and file dialog services without a window on screen. A test sink stands
 * in for the user from its constructor to its destructor: ShowMessageBox and RunFileDialog find it
 * without being passed it, and it records the request and answers from its queue. Sinks and the
 * message box handler are therefore process-wide state, and a test has to leave none of them
 * behind for the next one.
 */
#include "platform/system/FileDialogService.h"
#include "platform/system/MessageBox.h"

#include <gtest/gtest.h>

TEST(MessageBoxService, ButtonSetsAndDefaultButtons) {
    struct {
        uint32_t Flags;
        std::vector<int> Buttons;
        int Default;
    } const Cases[] = {
        {MB_OK, {IDOK}, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON3, {IDYES, IDNO}, IDYES},  // names no button of the set: the first one
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {IDABORT, IDRETRY, IDIGNORE}, IDRETRY},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDRETRY},
    };
    for (const auto& C : Cases) {
        TMessageBoxRequest Box{QString(), QString(), C.Flags};
        EXPECT_EQ(Box.Buttons(), C.Buttons) << C.Flags;
        EXPECT_EQ(Box.DefaultButton(), C.Default) << C.Flags;
    }
}

TEST(MessageBoxService, TheTestSinkRecordsAndAnswersBoxes) {
    TMessageBoxTestSink Sink;
    Sink.QueueAnswer(IDNO);
    // A yes/no box without a default flag would answer IDYES, so IDNO here can have come only from
    // the queue.
    EXPECT_EQ(ShowMessageBox(QStringLiteral("Usunąć?"), QStringLiteral("Pytanie"), MB_YESNO | MB_ICONQUESTION), IDNO);
    // Queue used up: the default button answers.
    EXPECT_EQ(ShowMessageBox(QStringLiteral("Dalej?"), QStringLiteral("Pytanie"), MB_YESNO | MB_DEFBUTTON2), IDNO);
    // The answerer decides from the request itself: IDCANCEL for the text "c", where the default
    // button of the set is IDOK.
    Sink.SetAnswerer([](const TMessageBoxRequest& B) { return B.Text == QStringLiteral("c") ? IDCANCEL : IDOK; });
    EXPECT_EQ(ShowMessageBox(QStringLiteral("c"), QString(), MB_OKCANCEL), IDCANCEL);

    ASSERT_EQ(Sink.Count(), 3);
    EXPECT_EQ(Sink.Boxes()[0].Caption, QStringLiteral("Pytanie"));
    EXPECT_EQ(Sink.Boxes()[0].Text, QStringLiteral("Usunąć?"));
    EXPECT_EQ(Sink.Boxes()[0].Icon(), MB_ICONQUESTION);
    EXPECT_EQ(Sink.Last().Flags, MB_OKCANCEL);

    {
        // A nested sink takes the boxes over and hands them back when destroyed, so the outer
        // count goes from 3 to 4, not 5.
        TMessageBoxTestSink Inner;
        ShowMessageBox(QStringLiteral("inner"), QString(), MB_OK);
        EXPECT_EQ(Inner.Count(), 1);
    }
    ShowMessageBox(QStringLiteral("outer"), QString(), MB_OK);
    EXPECT_EQ(Sink.Count(), 4);
    EXPECT_EQ(Sink.Last().Text, QStringLiteral("outer"));
}

TEST(MessageBoxService, WithoutASinkTheHandlerOrTheDefaultButtonAnswers) {
    EXPECT_EQ(ShowMessageBox(QStringLiteral("no one to ask"), QStringLiteral("Test"), MB_YESNOCANCEL | MB_DEFBUTTON3),
              IDCANCEL);
    int Seen = 0;
    SetMessageBoxHandler([&](const TMessageBoxRequest&) {
        ++Seen;
        return IDRETRY;
    });
    // IDRETRY is also the default button, so the result alone does not tell who answered; Seen
    // does.
    EXPECT_EQ(ShowMessageBox(QStringLiteral("x"), QString(), MB_RETRYCANCEL), IDRETRY);
    {
        TMessageBoxTestSink Sink;  // a sink comes before the handler
        EXPECT_EQ(ShowMessageBox(QStringLiteral("x"), QString(), MB_RETRYCANCEL), IDRETRY);
        EXPECT_EQ(Sink.Count(), 1);
    }
    // The handler refers to the local Seen, so it has to go before the test returns.
    SetMessageBoxHandler(nullptr);
    EXPECT_EQ(Seen, 1);
}

TEST(FileDialogService, TheTestSinkRecordsRequestsAndAnswersThem) {
    TFileDialogRequest Request;
    Request.Kind = TFileDialogKind::Save;
    Request.FileName = QStringLiteral("/tmp/a.cat");
    Request.FilterIndex = 2;
    EXPECT_FALSE(RunFileDialog(Request).Accepted);  // nobody to ask: cancelled

    TFileDialogTestSink Sink;
    Sink.QueueChoice(QStringLiteral("/tmp/b.cat"));
    Sink.QueueCancel();
    TFileDialogAnswer A = RunFileDialog(Request);
    EXPECT_TRUE(A.Accepted);
    EXPECT_EQ(A.FileName, QStringLiteral("/tmp/b.cat"));
    // The queued choice names just a file; the filter index 2 comes back from the request.
    EXPECT_EQ(A.FilterIndex, 2);
    A = RunFileDialog(Request);
    EXPECT_FALSE(A.Accepted);
    EXPECT_EQ(RunFileDialog(Request).Accepted, false);  // nothing queued: cancelled
    ASSERT_EQ(Sink.Count(), 3);
    EXPECT_EQ(Sink.Last().Kind, TFileDialogKind::Save);
    EXPECT_EQ(Sink.Last().FileName, QStringLiteral("/tmp/a.cat"));
}
