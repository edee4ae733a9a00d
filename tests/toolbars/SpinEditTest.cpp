// The spin edit's arrow buttons on a toolbar: drawn beside the in-place window, stepping at once and
// repeating while held over them.
#include "WindowsSupport.h"

#include "toolbars/ExtItems.h"

namespace {
// Puts one spin edit with the range 0 to 100 on its own top-docked bar and drives its arrow
// buttons with simulated mouse input and waits. Each step is logged in Steps, so the tests can
// compare the number of steps with the value reached. The control is looked up through the link at
// each use, and button positions come from its current rectangle.
class SpinTest : public BarWindowTest {
public:
    void SetUp() override {
        BarWindowTest::SetUp();
        Spin = new TBarSpinEdit(Form);
        Spin->SetCaption(QStringLiteral("Spin"));
        Spin->SetWidth(80);
        Spin->SetMinValue(0);
        Spin->SetMaxValue(100);
        Spin->OnButtonClick = [this](TBarSpinEdit*, TBarSpinEditButton B) { Steps.push_back(int(B)); };
        Bar = Manager->Bars()->Add();
        Bar->SetCaption(QStringLiteral("Spins"));
        Bar->SetDockingStyle(dsTop);
        Bar->SetRow(3);
        Link(Bar->ItemLinks(), Spin);
        Bar->SetVisible(true);
        Pump();
        Window(Bar)->Update();
    }
    TBarSpinEditControl* Control() {
        return dynamic_cast<TBarSpinEditControl*>(LinkOf(Bar->ItemLinks(), Spin)->Control());
    }
    TPoint ButtonPoint(bool Up) {
        const TRect B = Control()->ButtonsRect();
        // The two offsets keep the point inside the upper or lower button. The rectangle is in the
        // bar window's client coordinates, while the mouse helpers take screen points.
        TPoint P((B.Left + B.Right) / 2, Up ? B.Top + 2 : B.Bottom - 3);
        ::ClientToScreen(Window(Bar)->Handle(), &P);
        return P;
    }
    TBarSpinEdit* Spin = nullptr;
    TBar* Bar = nullptr;
    std::vector<int> Steps;
};
}  // namespace

TEST_F(SpinTest, ButtonsAreDrawnBesideTheEditWithTheirArrows) {
    TBarSpinEditControl* C = Control();
    ASSERT_TRUE(C);
    const TRect B = C->ButtonsRect(), R = LinkOf(Bar->ItemLinks(), Spin)->ItemRect;
    ASSERT_FALSE(IsRectEmpty(&B));
    // For an item 22 high this gives (11 - 2) / 2 = 4, so the buttons take 4 * 4 + 3 = 19 pixels
    // and their rectangle is 17 wide.
    const int A = (R.Height() / 2 - 2) / 2;
    EXPECT_EQ(B.Width(), 4 * A + 3 - 2);
    EXPECT_EQ(B.Right, R.Right - 1);
    EXPECT_EQ(B.Top, R.Top);
    EXPECT_EQ(B.Bottom, R.Bottom);
    EXPECT_GT(Count(Window(Bar), B, Sys(COLOR_BTNTEXT)), 4);  // the two arrows
    EXPECT_EQ(TBarSpinEditControl::ButtonsWidth(2 * (4 * A + 3), R.Height()), 0);  // exactly half: none
    EXPECT_EQ(TBarSpinEditControl::ButtonsWidth(2 * (4 * A + 3) + 2, R.Height()), 4 * A + 3);
}

TEST_F(SpinTest, AHeldButtonStepsAtOnceThenRepeats) {
    const UINT Dbl = GetDoubleClickTime();
    Click(At(Bar->ItemLinks(), Spin));  // editing
    const TPoint UpPt = ButtonPoint(true);
    ASSERT_TRUE(Control()->EditHandle());
    {
        TPoint Q = UpPt;
        ::ScreenToClient(Control()->EditHandle(), &Q);
        EXPECT_EQ(Control()->ButtonAtPos(Q), sebUp);
        EXPECT_EQ(WindowFromPoint(UpPt), Window(Bar)->Handle());
        EXPECT_TRUE(Control()->EditorShown());
    }
    MoveTo(UpPt);
    Down(UpPt);
    EXPECT_EQ(Steps, std::vector<int>{int(sebUp)});
    EXPECT_EQ(Spin->GetCurValue(), 1);
    EXPECT_TRUE(Control()->ButtonDown());
    // With a double-click time of 500 ms the waits add up to 400 + 99 = 499, one short of the
    // second step.
    Wait(Dbl - 100);  // the repetition is set up here
    Wait(99);
    EXPECT_EQ(Steps.size(), 1u);
    Wait(1);
    EXPECT_EQ(Steps.size(), 2u);  // at the double-click time
    Wait(100);
    EXPECT_EQ(Steps.size(), 3u);  // then every 100 ms
    // Off the button the stepping pauses without a release.
    MoveTo(TPoint(UpPt.X, UpPt.Y - 40));
    EXPECT_FALSE(Control()->ButtonDown());
    Wait(300);
    EXPECT_EQ(Steps.size(), 3u);
    MoveTo(UpPt);
    Wait(100);
    EXPECT_EQ(Steps.size(), 4u);
    BarWindowTest::Up(UpPt);
    Wait(300);
    EXPECT_EQ(Steps.size(), 4u);
    EXPECT_EQ(Control()->PressedButton(), sebNone);
    EXPECT_EQ(Control()->RepeatTimer(), 0u);
    EXPECT_EQ(Spin->GetCurValue(), 4);
    // The down button steps down; the value keeps its limits.
    AdvanceClock(1000);
    const TPoint Dn = ButtonPoint(false);
    MoveTo(Dn);
    // From 4, four presses reach the minimum and the last two must leave it at 0.
    for (int I = 0; I < 6; ++I) {
        AdvanceClock(1000);
        Down(Dn);
        BarWindowTest::Up(Dn);
    }
    EXPECT_EQ(Spin->GetCurValue(), 0);
    // Until here the value was read with GetCurValue during editing; Value is read after Enter.
    Key(VK_RETURN);
    EXPECT_EQ(Spin->Value(), 0);
}
