// Menu animation as steps on the settable clock: the plan of steps, the window's size and place at each
// tick, growing up and to the left, the picture shown, stopping, and menus too small for a step.
#include "WindowsSupport.h"
#include "toolbars/MenuAnimation.h"

#include "platform/forms/Forms.h"
#include "platform/graphics/Gdi.h"
#include "platform/windows/TestServices.h"

#include <QImage>
#include <gtest/gtest.h>

#include <memory>

TEST(MenuAnimationPlan, StepsAndSizes) {
    struct TCase {
        TBarMenuAnimations Kind;
        int W, H, Steps;
        TPoint First, Last;
    };
    const TCase Cases[] = {
        {maUnfold, 150, 300, 18, TPoint(8, 158), TPoint(144, 294)},  // the taller side starts ahead
        {maUnfold, 300, 150, 18, TPoint(158, 8), TPoint(294, 144)},
        {maUnfold, 16, 16, 2, TPoint(8, 8), TPoint(16, 16)},
        {maUnfold, 7, 40, 0, TPoint(), TPoint()},                    // below one step
        {maSlide, 120, 300, 17, TPoint(120, 17), TPoint(120, 289)},
        {maSlide, 120, 17, 1, TPoint(120, 17), TPoint(120, 17)},     // exactly one step
        {maSlide, 120, 16, 0, TPoint(), TPoint()},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << int(C.Kind) << " " << C.W << "x" << C.H);
        const TMenuAnimationPlan P = TMenuAnimationPlan::Make(C.Kind, C.W, C.H);
        ASSERT_EQ(P.Steps(), C.Steps);
        if (!C.Steps) continue;
        EXPECT_EQ(P.SizeAt(1).X, C.First.X);
        EXPECT_EQ(P.SizeAt(1).Y, C.First.Y);
        EXPECT_EQ(P.SizeAt(C.Steps).X, C.Last.X);
        EXPECT_EQ(P.SizeAt(C.Steps).Y, C.Last.Y);
    }
}

namespace {
class MenuAnimationTest : public testing::Test {
public:
    void SetUp() override {
        ResetTestServices();
        UseManualClock();
        F.reset(new TForm(nullptr, TCustomForm::TCreateNew{}));
        F->AfterConstruction();
        F->SetBorderStyle(bsNone);
        F->SetBounds(200, 100, 150, 300);
        F->HandleNeeded();
    }
    void TearDown() override {
        TMenuAnimation::WaitForAnimation(F->Handle());
        F.reset();
        ResetTestServices();
    }
    TRect Bounds() {
        TRect R;
        GetWindowRect(F->Handle(), &R);
        return R;
    }
    static void Tick() {
        AdvanceClock(TMenuAnimation::StepInterval);
        Application->ProcessMessages();
    }
    // The finished picture: red above the middle, blue below.
    static void Paint(HDC Dc) {
        HBRUSH Red = CreateSolidBrush(RGB(255, 0, 0)), Blue = CreateSolidBrush(RGB(0, 0, 255));
        TRect Top(0, 0, 150, 150), Bottom(0, 150, 150, 300);
        FillRect(Dc, &Top, Red);
        FillRect(Dc, &Bottom, Blue);
        DeleteObject(Red);
        DeleteObject(Blue);
    }
    std::unique_ptr<TForm, TFreeObject> F;
};
}  // namespace

TEST_F(MenuAnimationTest, UnfoldStepsFollowTheClock) {
    const HWND W = F->Handle();
    TMenuAnimation::Start(W, maUnfold, false, false, Paint);
    ASSERT_TRUE(TMenuAnimation::Running(W));
    EXPECT_EQ(Bounds(), TRect(200, 100, 208, 258));
    // The clock stands still, or moves less than a tick: no step.
    Application->ProcessMessages();
    AdvanceClock(TMenuAnimation::StepInterval - 1);
    Application->ProcessMessages();
    EXPECT_EQ(Bounds().Width(), 8);
    AdvanceClock(1);
    Application->ProcessMessages();
    EXPECT_EQ(Bounds().Width(), 16);
    for (int K = 3; K <= 18; ++K) {
        Tick();
        ASSERT_EQ(Bounds(), TRect(200, 100, 200 + 8 * K, 100 + 150 + 8 * K)) << K;
    }
    EXPECT_TRUE(TMenuAnimation::Running(W));
    Tick();  // the last pixels come with the end
    EXPECT_FALSE(TMenuAnimation::Running(W));
    EXPECT_EQ(Bounds(), TRect(200, 100, 350, 400));
}

TEST_F(MenuAnimationTest, GrowingUpAndLeftKeepsTheFarEdges) {
    const HWND W = F->Handle();
    TMenuAnimation::Start(W, maSlide, true, true, Paint);
    EXPECT_EQ(Bounds(), TRect(200, 400 - 17, 350, 400));  // full width, bottom edge fixed
    Tick();
    EXPECT_EQ(Bounds(), TRect(200, 400 - 34, 350, 400));
    // Stopped (a key, a click): at once at the full size.
    TMenuAnimation::WaitForAnimation(W);
    EXPECT_FALSE(TMenuAnimation::Running(W));
    EXPECT_EQ(Bounds(), TRect(200, 100, 350, 400));
    TMenuAnimation::Start(W, maUnfold, true, false, Paint);
    EXPECT_EQ(Bounds(), TRect(350 - 8, 100, 350, 258));  // right edge fixed
}

TEST_F(MenuAnimationTest, RandomChoosesAndTinyMenusShowAtOnce) {
    const HWND W = F->Handle();
    auto Saved = TMenuAnimation::Random;
    TMenuAnimation::Random = [] { return 50; };
    TMenuAnimation::Start(W, maRandom, false, false, Paint);
    EXPECT_EQ(Bounds().Width(), 150);  // slide
    TMenuAnimation::WaitForAnimation(W);
    TMenuAnimation::Random = [] { return 49; };
    TMenuAnimation::Start(W, maRandom, false, false, Paint);
    EXPECT_EQ(Bounds().Width(), 8);  // unfold
    TMenuAnimation::WaitForAnimation(W);
    TMenuAnimation::Random = Saved;
    // Below one step: shown at its full size, nothing runs.
    F->SetBounds(200, 100, 150, 16);
    TMenuAnimation::Start(W, maSlide, false, false, Paint);
    EXPECT_FALSE(TMenuAnimation::Running(W));
    EXPECT_EQ(Bounds(), TRect(200, 100, 350, 116));
    // No animation: nothing at all.
    TMenuAnimation::Start(W, maNone, false, false, Paint);
    EXPECT_FALSE(TMenuAnimation::Running(W));
}

namespace {
class MenuAnimationOnMenus : public BarWindowTest {};

int ClientHeight(TCustomBarControl* W) {
    TRect R;
    GetClientRect(W->Handle(), &R);
    return R.Height();
}
}  // namespace

// A menu opened through the bar windows grows on the clock, one step per tick, and the first input on it
// (a key) ends the animation at its full size; without animation it opens at its full size at once.
TEST_F(MenuAnimationOnMenus, OpenedMenuGrowsOnTheClockAndInputEndsIt) {
    UseManualClock();
    const TPoint FileAt = At(MainMenu->ItemLinks(), File);
    Click(FileAt);
    ASSERT_TRUE(Menu(File));
    EXPECT_FALSE(TMenuAnimation::Running(Menu(File)->Handle()));
    const int Full = ClientHeight(Menu(File));
    ASSERT_GE(Full, 2 * 17);
    Click(FileAt);
    ASSERT_FALSE(Menu(File) && Menu(File)->Visible());

    Manager->SetMenuAnimations(maSlide);
    Click(FileAt);
    TBarSubMenuControl* M = Menu(File);
    ASSERT_TRUE(M);
    ASSERT_TRUE(TMenuAnimation::Running(M->Handle()));
    EXPECT_EQ(ClientHeight(M), 17);
    Wait(TMenuAnimation::StepInterval);
    EXPECT_EQ(ClientHeight(M), 34);
    Key(VK_DOWN);
    EXPECT_FALSE(TMenuAnimation::Running(M->Handle()));
    EXPECT_EQ(ClientHeight(M), Full);
    // Opened again and left alone: the clock alone brings it to its full size.
    Click(FileAt);
    Click(FileAt);
    M = Menu(File);
    ASSERT_TRUE(M);
    for (int I = 0; I < Full / 17 + 2 && TMenuAnimation::Running(M->Handle()); ++I) Wait(TMenuAnimation::StepInterval);
    EXPECT_FALSE(TMenuAnimation::Running(M->Handle()));
    EXPECT_EQ(ClientHeight(M), Full);
}
