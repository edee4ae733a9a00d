// The progress display and the status line on a form: bars, percent labels, the message, the status
// panel; sub-ranges, values against a total, the application terminating, controls freed while attached.
#include "objects/windows/Progress.h"
#include "objects/tools/Messages.h"

#include "platform/controls/ComCtrls.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/StringTable.h"
#include "platform/forms/Forms.h"
#include "platform/windows/TestServices.h"

#include <gtest/gtest.h>

namespace {
// The fixture builds a new form for each test and hooks its controls to ApplProgress, an object
// that outlives the form and carries its state from one test to the next. SetUp attaches one bar
// with its percent label; the second pair and the status line in ApplPosLine are attached only by
// the tests that use them. Tests then drive P and read the results back from the controls, and
// TearDown must undo whatever was left in the shared objects.
class ProgressOnAForm : public testing::Test {
protected:
    void SetUp() override {
        ResetTestServices();
        Application->ResetTerminated();
        Form = new TForm(Application, TCustomForm::TCreateNew{});
        Form->AfterConstruction();
        Form->SetBounds(0, 0, 400, 200);
        Panel = Make<TPanel>(Form, TRect(0, 150, 400, 200));
        Panel->SetVisible(false);
        // Status covers the same rectangle as the hidden Panel, so the two take turns: starting an
        // operation shows Panel and hides Status, finishing swaps them back.
        Status = Make<TPanel>(Form, TRect(0, 150, 400, 200));
        // The bar is 200 pixels wide (10 to 210), so at a range of 0 to 100 each percent is two
        // pixels; the pixel checks rely on this.
        Bar = Make<TProgressBar>(Panel, TRect(10, 10, 210, 30));
        Bar->SetVisible(false);
        Bar2 = Make<TProgressBar>(Panel, TRect(220, 10, 420, 30));
        Percent = Make<TLabel>(Panel, TRect(10, 32, 60, 48));
        Percent2 = Make<TLabel>(Panel, TRect(220, 32, 260, 48));
        Message = Make<TLabel>(Form, TRect(0, 0, 400, 20));
        PosLine = Make<TLabel>(Form, TRect(0, 120, 400, 140));
        Form->Show();
        Application->ProcessMessages();
        P = ApplProgress;
        P->Panel = Panel;
        P->StatusPanel = Status;
        P->Bar = Bar;
        P->PercentLabel = Percent;
        P->MessageLabel = Message;
    }
    void TearDown() override {
        // Links are cleared before the form is freed, so the Finish below works on no control of
        // this test.
        Detach();
        ApplPosLine->Control = nullptr;
        Application->ResetTerminated();
        P->Finish();
        // Lo2 and Hi2 are plain fields of the shared object; a test that narrows them to 0..50
        // would otherwise pass that range on to the next one.
        P->Lo2 = 0;
        P->Hi2 = 100;
        FreeObject(Form);
        Application->ProcessMessages();
    }
    template <class T>
    T* Make(TWinControl* Parent, TRect R) {
        // The form is the owner even when Parent is a panel, so freeing the form also frees the
        // controls nested in Panel.
        auto* C = new T(Form);
        C->SetParent(Parent);
        C->SetBoundsRect(R);
        return C;
    }
    void Detach() {
        // These five links have one type and can be walked through pointers; the bars are cleared
        // separately. ApplPosLine belongs to another object, and TearDown clears it.
        for (TControlLink* L : {&P->Panel, &P->StatusPanel, &P->PercentLabel, &P->MessageLabel, &P->PercentLabel2})
            *L = nullptr;
        P->Bar = nullptr;
        P->Bar2 = nullptr;
    }
    // A pixel of the bar as shown.
    QRgb BarPixel(TProgressBar* B, int X) {
        TPoint Pt(X, B->Height() / 2);
        // X counts from the client area, but the image starts at the window's corner. Going
        // through screen coordinates and subtracting the window origin accounts for a border, and
        // the mask drops the alpha byte so only colour is compared.
        ClientToScreen(B->Handle(), &Pt);
        TRect R;
        GetWindowRect(B->Handle(), &R);
        return GetWindowImage(B->Handle())->pixel(Pt.X - R.Left, Pt.Y - R.Top) & 0xFFFFFF;
    }
    TForm* Form = nullptr;
    TPanel *Panel = nullptr, *Status = nullptr;
    TLabel *Percent = nullptr, *Percent2 = nullptr, *Message = nullptr, *PosLine = nullptr;
    TProgressBar *Bar = nullptr, *Bar2 = nullptr;
    TApplProgress* P = nullptr;
};
}  // namespace

TEST_F(ProgressOnAForm, StartShowsAndFinishRestores) {
    ASSERT_TRUE(Status->Visible());
    // A minimum of 5 and a position of 40 make the reset to 0..100 at position 0 visible; a new
    // bar could pass those checks untouched.
    Bar->SetMin(5);
    Bar->SetPosition(40);
    P->Start(QStringLiteral("Wczytywanie katalogu%s..."));
    EXPECT_TRUE(P->Active);
    EXPECT_TRUE(Panel->Visible());
    EXPECT_TRUE(Bar->Visible());
    EXPECT_FALSE(Status->Visible());
    // Start puts a space before the text and lets the %s vanish; SetMessage below adds no space.
    EXPECT_EQ(Message->Caption(), QStringLiteral(" Wczytywanie katalogu..."));
    EXPECT_EQ(Bar->Min(), 0);
    EXPECT_EQ(Bar->Max(), 100);
    EXPECT_EQ(Bar->Position(), 0);
    EXPECT_EQ(Percent->Caption(), QStringLiteral("  0,0%"));

    P->SetPercent(50);
    EXPECT_EQ(Bar->Position(), 50);
    EXPECT_EQ(BarPixel(Bar, 90), BarPixel(Bar, 10));  // filled to the middle, painted without a message loop
    // Half of 200 pixels ends the fill at 100, so 90 lies inside it and 110 outside.
    EXPECT_NE(BarPixel(Bar, 110), BarPixel(Bar, 10));
    EXPECT_EQ(P->GetPercent(), 50);
    P->SetMessage(QStringLiteral("Strona 2"));
    EXPECT_EQ(Message->Caption(), QStringLiteral("Strona 2"));
    P->SetMessageFmt(QStringLiteral("Strona %d z %d"), {3, 7});
    EXPECT_EQ(Message->Caption(), QStringLiteral("Strona 3 z 7"));

    P->Finish();
    EXPECT_FALSE(P->Active);
    EXPECT_FALSE(Panel->Visible());
    EXPECT_FALSE(Bar->Visible());
    EXPECT_TRUE(Status->Visible());
    EXPECT_TRUE(Message->Caption().isEmpty());
    // A second start while running: Finish still shows the status panel the first start hid.
    P->Start(QStringLiteral("Wczytywanie"));
    P->Start(QStringLiteral("Obliczenia"));
    EXPECT_FALSE(Status->Visible());
    P->Finish();
    EXPECT_TRUE(Status->Visible());
    // A status panel hidden before the start stays hidden.
    Status->Hide();
    P->Start(QStringLiteral("Zapis"));
    P->Finish();
    EXPECT_FALSE(Status->Visible());
}

TEST_F(ProgressOnAForm, SubRangesPercentagesAndValues) {
    P->Start(QString());
    struct TCase {
        Byte Lo, Hi;
        Integer Percent;
        Integer Position;
        const char* Label;
    };
    // The percentage is first held to 0..100, then mapped as Lo + (Hi - Lo) * Percent / 100. For
    // 10..20 at 25 that is 12.5: the label keeps the half while the bar rounds to the even 12, and
    // 16.5 likewise gives 16. For 90..100 at 300 the result stops at 100.
    const TCase Cases[] = {
        {40, 70, 50, 55, " 55,0%"},  {40, 70, 0, 40, " 40,0%"},   {40, 70, 100, 70, " 70,0%"},
        {0, 100, 150, 100, "100,0%"}, {0, 100, -20, 0, "  0,0%"},   {10, 20, 25, 12, " 12,5%"},
        {0, 33, 50, 16, " 16,5%"},    {90, 100, 300, 100, "100,0%"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Percent);
        P->SetRange(C.Lo, C.Hi);
        P->SetPercent(C.Percent);
        EXPECT_EQ(Bar->Position(), C.Position);
        EXPECT_EQ(Percent->Caption(), QString::fromUtf8(C.Label));
    }
    P->SetRange(40, 70);
    Bar->SetPosition(55);
    // GetPercent works backwards from the bar's own position, set directly here: (55 - 40) * 100 /
    // (70 - 40) = 50.
    EXPECT_EQ(P->GetPercent(), 50);
    P->SetRange(70, 70);
    // An empty range would mean dividing by zero, so it answers -1, as does the reversed range
    // below.
    EXPECT_EQ(P->GetPercent(), -1);
    P->SetRange(80, 20);
    EXPECT_EQ(P->GetPercent(), -1);

    // Starting again starts over at 0..100; values count against a total.
    P->Start(QString());
    EXPECT_EQ(P->Lo, 0);
    EXPECT_EQ(P->Hi, 100);
    P->SetValue(30);
    EXPECT_EQ(P->Value, 30);
    EXPECT_EQ(Bar->Position(), 0);  // no total: nothing moves
    P->AddValue(10);
    // Without a total, SetValue still records its number, but AddValue leaves the value alone.
    EXPECT_EQ(P->Value, 30);
    P->Total = 200;
    P->SetValue(50);
    EXPECT_EQ(Bar->Position(), 25);
    P->AddValue(51);
    EXPECT_EQ(P->Value, 101);
    EXPECT_EQ(Bar->Position(), 50);  // 50.5 to the even 50
    P->SetValue(30);
    P->Total = 20;
    // The value is already 30, yet setting it again must recompute against the new total: 30 of 20
    // is 150%, held to 100.
    P->SetValue(30);
    EXPECT_EQ(Bar->Position(), 100);
    P->SetRange(40, 70);
    P->SetValue(10);
    // Values pass through the sub-range too: 10 of 20 is 50%, which lands at 55 in 40..70.
    EXPECT_EQ(Bar->Position(), 55);

    // The second bar shows the same percentage within its own sub-range.
    P->Bar2 = Bar2;
    P->PercentLabel2 = Percent2;
    P->Lo2 = 0;
    P->Hi2 = 50;
    P->SetPercent(50);
    EXPECT_EQ(Bar->Position(), 55);
    // The same 50% falls at 25 in the second range of 0..50, independent of the first bar's
    // 40..70.
    EXPECT_EQ(Bar2->Position(), 25);
    EXPECT_EQ(Percent2->Caption(), QStringLiteral(" 25,0%"));
}

TEST_F(ProgressOnAForm, MessagesFromTheStringTableAndOddPlaceholders) {
    RegisterStringTableText(u"99951=Podział wydruków na strony, strona %S\n99952=Drukowanie 100%\n",
                            QStringLiteral("progress tests"));
    P->StartRes(99952);  // a lone "%" cannot be formatted: shown as it stands
    EXPECT_EQ(Message->Caption(), QStringLiteral(" Drukowanie 100%"));
    P->Start(QStringLiteral("Obliczenia %d"));
    // Unlike %s, a %d is not filled by Start, so the text stays whole.
    EXPECT_EQ(Message->Caption(), QStringLiteral(" Obliczenia %d"));
    P->SetMessageRes(99951, {QStringLiteral("3")});
    EXPECT_EQ(Message->Caption(), QStringLiteral("Podział wydruków na strony, strona 3"));
    // Every way of formatting follows one rule: what cannot be formatted is shown as it stands, and
    // nothing raises into the running operation.
    EXPECT_NO_THROW(P->SetMessageFmt(QStringLiteral("Strona %d z %d"), {QStringLiteral("x")}));
    EXPECT_EQ(Message->Caption(), QStringLiteral("Strona %d z %d"));
    EXPECT_NO_THROW(P->SetMessageRes(99952, {3}));
    EXPECT_EQ(Message->Caption(), QStringLiteral("Drukowanie 100%"));
    ApplPosLine->Control = PosLine;
    EXPECT_NO_THROW(ApplPosLine->SetTextFmt(QStringLiteral("%d : %d"), {4}));
    EXPECT_EQ(PosLine->Caption(), QStringLiteral("%d : %d"));
    EXPECT_NO_THROW(ApplPosLine->SetTextRes(99952, {}));
    EXPECT_EQ(PosLine->Caption(), QStringLiteral("Drukowanie 100%"));
    // A floating-point argument does not fit %S, so the loaded text comes back with its
    // placeholder.
    EXPECT_EQ(LoadMessageText(99951, {1.5}), QStringLiteral("Podział wydruków na strony, strona %S"));
}

TEST_F(ProgressOnAForm, NothingIsTouchedWithoutControlsOrWhileTerminating) {
    // No controls: every operation runs, only the numbers change.
    Detach();
    P->Start(QStringLiteral("x"));
    P->SetRange(10, 20);
    P->SetPercent(50);
    P->Total = 10;
    P->SetValue(5);
    P->SetMessage(QStringLiteral("y"));
    // The percentage is read from the bar, so with no bar attached the answer is -1 although the
    // range 10..20 is valid.
    EXPECT_EQ(P->GetPercent(), -1);
    EXPECT_TRUE(P->Active);
    P->Finish();
    EXPECT_FALSE(P->Active);
    // Finish clears the total and the value, so the next operation does not count against old
    // numbers.
    EXPECT_EQ(P->Total, 0);
    EXPECT_EQ(P->Value, 0);

    // Terminating: the controls stay as they are.
    P->Bar = Bar;
    P->Panel = Panel;
    P->MessageLabel = Message;
    Application->Terminate();
    Application->ProcessMessages();
    // An assertion that stops the test, because the checks below prove nothing unless the
    // application really is terminating.
    ASSERT_TRUE(Application->Terminated());
    P->Start(QStringLiteral("Koniec"));
    EXPECT_FALSE(Panel->Visible());
    EXPECT_FALSE(P->Active);
    P->SetPercent(40);
    EXPECT_EQ(Bar->Position(), 0);
    // A bar is attached here, so this -1 comes from the termination alone.
    EXPECT_EQ(P->GetPercent(), -1);
    P->SetMessage(QStringLiteral("z"));
    EXPECT_TRUE(Message->Caption().isEmpty());
    ApplPosLine->Control = PosLine;
    ApplPosLine->SetText(QStringLiteral("1 : 1"));
    // The text is still recorded while terminating; only the label is left untouched.
    EXPECT_EQ(ApplPosLine->Text, QStringLiteral("1 : 1"));
    EXPECT_TRUE(PosLine->Caption().isEmpty());
}

TEST_F(ProgressOnAForm, StatusLineShowsItsTextAndHidesWhenEmpty) {
    ApplPosLine->Control = PosLine;
    ApplPosLine->SetText(QStringLiteral("Strona 2."));
    EXPECT_EQ(PosLine->Caption(), QStringLiteral("Strona 2."));
    EXPECT_TRUE(PosLine->Visible());
    ApplPosLine->SetTextFmt(QStringLiteral("%d : %d"), {4, 12});
    EXPECT_EQ(PosLine->Caption(), QStringLiteral("4 : 12"));
    // Text holds the formatted result, not the pattern.
    EXPECT_EQ(ApplPosLine->Text, QStringLiteral("4 : 12"));
    ApplPosLine->SetText(QString());
    EXPECT_FALSE(PosLine->Visible());
    RegisterStringTableText(u"99953=Strona %D.\n", QStringLiteral("status tests"));
    ApplPosLine->SetTextRes(99953, {7});
    EXPECT_EQ(PosLine->Caption(), QStringLiteral("Strona 7."));
    // The empty text above hid the label; the next non-empty one must show it again without
    // outside help.
    EXPECT_TRUE(PosLine->Visible());
}

TEST_F(ProgressOnAForm, ControlsFreedWhileAttachedAreLetGo) {
    P->Start(QStringLiteral("a"));
    ApplPosLine->Control = PosLine;
    FreeObject(Form);  // the form goes without detaching anything
    // The fixture's other control pointers now dangle as well, so the checks below go through the
    // links, which reset themselves when their control is freed.
    Form = nullptr;
    EXPECT_EQ(P->Bar.Get(), nullptr);
    EXPECT_EQ(P->Panel.Get(), nullptr);
    EXPECT_EQ(ApplPosLine->Control.Get(), nullptr);
    P->SetPercent(30);  // nothing left to touch, nothing dangling
    P->SetMessage(QStringLiteral("b"));
    ApplPosLine->SetText(QStringLiteral("c"));
    P->Finish();
    // TearDown frees Form, so it is given a live one in place of the form freed above.
    Form = new TForm(Application, TCustomForm::TCreateNew{});
    Form->AfterConstruction();
}
