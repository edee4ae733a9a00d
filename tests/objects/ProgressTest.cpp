// The progress display and the status line on a form: bars, percent labels, the message, the status
// panel; sub-ranges, values against a total, the application terminating, controls freed while attached.
#include "objects/windows/Progress.h"

#include "platform/core/StringTable.h"
#include "platform/forms/Forms.h"
#include "platform/windows/TestServices.h"

#include <gtest/gtest.h>

namespace {
// A progress bar as the forms attach it: published limits and position, painted as a filled part.
class TTestBar : public TCustomControl {
    DECLARE_CLASS(TTestBar, TCustomControl)
public:
    using TCustomControl::TCustomControl;
    Integer Min = 0, Max = 100, Position = 0;
    int Updates = 0;
    void SetMin(Integer V) { Min = V, Invalidate(); }
    void SetMax(Integer V) { Max = V, Invalidate(); }
    void SetPosition(Integer V) { Position = V, Invalidate(); }
    void Update() override {
        ++Updates;
        TCustomControl::Update();
    }

protected:
    void Paint() override {
        Canvas()->Brush()->SetColor(clWhite);
        Canvas()->FillRect(ClientRect());
        Canvas()->Brush()->SetColor(clNavy);
        const int W = Max > Min ? ClientWidth() * (Position - Min) / (Max - Min) : 0;
        Canvas()->FillRect(TRect(0, 0, W, ClientHeight()));
    }
};
BEGIN_CLASS(TTestBar, TCustomControl)
    PROPERTY("Min", &TTestBar::Min, &TTestBar::SetMin)
    PROPERTY("Max", &TTestBar::Max, &TTestBar::SetMax)
    PROPERTY("Position", &TTestBar::Position, &TTestBar::SetPosition)
END_CLASS

class ProgressOnAForm : public testing::Test {
protected:
    void SetUp() override {
        ResetTestServices();
        Application->ResetTerminated();
        Form = new TForm(Application, TCustomForm::TCreateNew{});
        Form->AfterConstruction();
        Form->SetBounds(0, 0, 400, 200);
        Panel = Make<TCustomControl>(Form, TRect(0, 150, 400, 200));
        Panel->SetVisible(false);
        Status = Make<TCustomControl>(Form, TRect(0, 150, 400, 200));
        Bar = Make<TTestBar>(Panel, TRect(10, 10, 210, 30));
        Bar->SetVisible(false);
        Bar2 = Make<TTestBar>(Panel, TRect(220, 10, 420, 30));
        Percent = Make<TCustomControl>(Panel, TRect(10, 32, 60, 48));
        Percent2 = Make<TCustomControl>(Panel, TRect(220, 32, 260, 48));
        Message = Make<TCustomControl>(Form, TRect(0, 0, 400, 20));
        PosLine = Make<TCustomControl>(Form, TRect(0, 120, 400, 140));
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
        for (TControlLink* L : {&P->Panel, &P->StatusPanel, &P->Bar, &P->PercentLabel, &P->MessageLabel, &P->Bar2,
                                &P->PercentLabel2, &ApplPosLine->Control})
            *L = nullptr;
        Application->ResetTerminated();
        P->Finish();
        P->Lo2 = 0;
        P->Hi2 = 100;
        FreeObject(Form);
        Application->ProcessMessages();
    }
    template <class T>
    T* Make(TWinControl* Parent, TRect R) {
        auto* C = new T(Form);
        C->SetParent(Parent);
        C->SetBoundsRect(R);
        return C;
    }
    QRgb BarPixel(TTestBar* B, int X) {
        TPoint Pt(X, 5);
        ClientToScreen(B->Handle(), &Pt);
        TRect R;
        GetWindowRect(B->Handle(), &R);
        return GetWindowImage(B->Handle())->pixel(Pt.X - R.Left, Pt.Y - R.Top) & 0xFFFFFF;
    }
    TForm* Form = nullptr;
    TCustomControl *Panel = nullptr, *Status = nullptr, *Percent = nullptr, *Percent2 = nullptr,
                   *Message = nullptr, *PosLine = nullptr;
    TTestBar *Bar = nullptr, *Bar2 = nullptr;
    TApplProgress* P = nullptr;
};
}  // namespace

TEST_F(ProgressOnAForm, StartShowsAndFinishRestores) {
    ASSERT_TRUE(Status->Visible());
    Bar->Min = 5;
    P->Start(QStringLiteral("Wczytywanie katalogu%s..."));
    EXPECT_TRUE(P->Active);
    EXPECT_TRUE(Panel->Visible());
    EXPECT_TRUE(Bar->Visible());
    EXPECT_FALSE(Status->Visible());
    EXPECT_EQ(Message->Caption(), QStringLiteral(" Wczytywanie katalogu..."));
    EXPECT_EQ(Bar->Min, 0);
    EXPECT_EQ(Bar->Max, 100);
    EXPECT_EQ(Bar->Position, 0);
    EXPECT_EQ(Percent->Caption(), QStringLiteral("  0,0%"));
    EXPECT_GT(Bar->Updates, 0);  // painted at once, while the thread is busy

    P->SetPercent(50);
    EXPECT_EQ(Bar->Position, 50);
    EXPECT_EQ(BarPixel(Bar, 90), ColorRefToQRgb(RGB(0, 0, 0x80)) & 0xFFFFFF);  // on screen without a message loop
    EXPECT_EQ(BarPixel(Bar, 110), 0xFFFFFFu);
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
    const TCase Cases[] = {
        {40, 70, 50, 55, " 55,0%"},  {40, 70, 0, 40, " 40,0%"},   {40, 70, 100, 70, " 70,0%"},
        {0, 100, 150, 100, "100,0%"}, {0, 100, -20, 0, "  0,0%"},   {10, 20, 25, 12, " 12,5%"},
        {0, 33, 50, 16, " 16,5%"},    {90, 100, 300, 100, "100,0%"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Percent);
        P->SetRange(C.Lo, C.Hi);
        P->SetPercent(C.Percent);
        EXPECT_EQ(Bar->Position, C.Position);
        EXPECT_EQ(Percent->Caption(), QString::fromUtf8(C.Label));
    }
    P->SetRange(40, 70);
    Bar->Position = 55;
    EXPECT_EQ(P->GetPercent(), 50);
    P->SetRange(70, 70);
    EXPECT_EQ(P->GetPercent(), -1);
    P->SetRange(80, 20);
    EXPECT_EQ(P->GetPercent(), -1);

    // Starting again starts over at 0..100; values count against a total.
    P->Start(QString());
    EXPECT_EQ(P->Lo, 0);
    EXPECT_EQ(P->Hi, 100);
    P->SetValue(30);
    EXPECT_EQ(P->Value, 30);
    EXPECT_EQ(Bar->Position, 0);  // no total: nothing moves
    P->AddValue(10);
    EXPECT_EQ(P->Value, 30);
    P->Total = 200;
    P->SetValue(50);
    EXPECT_EQ(Bar->Position, 25);
    P->AddValue(51);
    EXPECT_EQ(P->Value, 101);
    EXPECT_EQ(Bar->Position, 50);  // 50.5 to the even 50
    P->SetValue(30);
    P->Total = 20;
    P->SetValue(30);
    EXPECT_EQ(Bar->Position, 100);
    P->SetRange(40, 70);
    P->SetValue(10);
    EXPECT_EQ(Bar->Position, 55);

    // The second bar shows the same percentage within its own sub-range.
    P->Bar2 = Bar2;
    P->PercentLabel2 = Percent2;
    P->Lo2 = 0;
    P->Hi2 = 50;
    P->SetPercent(50);
    EXPECT_EQ(Bar->Position, 55);
    EXPECT_EQ(Bar2->Position, 25);
    EXPECT_EQ(Percent2->Caption(), QStringLiteral(" 25,0%"));
}

TEST_F(ProgressOnAForm, MessagesFromTheStringTableAndOddPlaceholders) {
    RegisterStringTableText(u"99951=Podział wydruków na strony, strona %S\n99952=Drukowanie 100%\n",
                            QStringLiteral("progress tests"));
    P->StartRes(99952);  // a lone "%" cannot be formatted: shown as it stands
    EXPECT_EQ(Message->Caption(), QStringLiteral(" Drukowanie 100%"));
    P->Start(QStringLiteral("Obliczenia %d"));
    EXPECT_EQ(Message->Caption(), QStringLiteral(" Obliczenia %d"));
    P->SetMessageRes(99951, {QStringLiteral("3")});
    EXPECT_EQ(Message->Caption(), QStringLiteral("Podział wydruków na strony, strona 3"));
}

TEST_F(ProgressOnAForm, NothingIsTouchedWithoutControlsOrWhileTerminating) {
    // No controls: every operation runs, only the numbers change.
    for (TControlLink* L : {&P->Panel, &P->StatusPanel, &P->Bar, &P->PercentLabel, &P->MessageLabel})
        *L = nullptr;
    P->Start(QStringLiteral("x"));
    P->SetRange(10, 20);
    P->SetPercent(50);
    P->Total = 10;
    P->SetValue(5);
    P->SetMessage(QStringLiteral("y"));
    EXPECT_EQ(P->GetPercent(), -1);
    EXPECT_TRUE(P->Active);
    P->Finish();
    EXPECT_FALSE(P->Active);
    EXPECT_EQ(P->Total, 0);
    EXPECT_EQ(P->Value, 0);

    // Terminating: the controls stay as they are.
    P->Bar = Bar;
    P->Panel = Panel;
    P->MessageLabel = Message;
    Application->Terminate();
    Application->ProcessMessages();
    ASSERT_TRUE(Application->Terminated());
    P->Start(QStringLiteral("Koniec"));
    EXPECT_FALSE(Panel->Visible());
    EXPECT_FALSE(P->Active);
    P->SetPercent(40);
    EXPECT_EQ(Bar->Position, 0);
    EXPECT_EQ(P->GetPercent(), -1);
    P->SetMessage(QStringLiteral("z"));
    EXPECT_TRUE(Message->Caption().isEmpty());
    ApplPosLine->Control = PosLine;
    ApplPosLine->SetText(QStringLiteral("1 : 1"));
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
    EXPECT_EQ(ApplPosLine->Text, QStringLiteral("4 : 12"));
    ApplPosLine->SetText(QString());
    EXPECT_FALSE(PosLine->Visible());
    RegisterStringTableText(u"99953=Strona %D.\n", QStringLiteral("status tests"));
    ApplPosLine->SetTextRes(99953, {7});
    EXPECT_EQ(PosLine->Caption(), QStringLiteral("Strona 7."));
    EXPECT_TRUE(PosLine->Visible());
}

TEST_F(ProgressOnAForm, ControlsFreedWhileAttachedAreLetGo) {
    P->Start(QStringLiteral("a"));
    ApplPosLine->Control = PosLine;
    FreeObject(Form);  // the form goes without detaching anything
    Form = nullptr;
    EXPECT_EQ(P->Bar.Get(), nullptr);
    EXPECT_EQ(P->Panel.Get(), nullptr);
    EXPECT_EQ(ApplPosLine->Control.Get(), nullptr);
    P->SetPercent(30);  // nothing left to touch, nothing dangling
    P->SetMessage(QStringLiteral("b"));
    ApplPosLine->SetText(QStringLiteral("c"));
    P->Finish();
    Form = new TForm(Application, TCustomForm::TCreateNew{});
    Form->AfterConstruction();
}
