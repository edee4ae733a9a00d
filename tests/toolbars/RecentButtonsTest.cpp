// Shortened toolbars of the personalized styles keep their most recently used buttons in sight: a button
// used from the quick-customization bar takes a place on the toolbar, the least recently used one that no
// longer fits goes to the quick bar; the standard style keeps the bar's order.
#include "WindowsSupport.h"

#include "toolbars/BarCustomizingPopups.h"
#include "toolbars/BarLayout.h"

#include <numeric>

namespace {
class RecentButtonsTest : public BarWindowTest {
public:
    void SetUp() override {
        BarWindowTest::SetUp();
        UseManualClock();
    }
    // The indexes of Long's buttons that have a place on the toolbar.
    std::vector<int> Placed() const {
        std::vector<int> R;
        for (int I = 0; I < Long->ItemLinks()->Count(); ++I)
            if (!IsRectEmpty(&Long->ItemLinks()->Items(I)->ItemRect)) R.push_back(I);
        return R;
    }
    static std::vector<int> FirstOf(size_t N) {
        std::vector<int> R(N);
        std::iota(R.begin(), R.end(), 0);
        return R;
    }
    void ClickMark(TBarControl* W) {
        const TRect R = W->GetMarkRect();
        TPoint P((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
        ::ClientToScreen(W->Handle(), &P);
        Click(P);
    }
    TBarItemLink* Button(int I) const { return Long->ItemLinks()->Items(I); }
};
}  // namespace

TEST_F(RecentButtonsTest, AButtonUsedFromTheQuickBarTakesAPlaceOnTheToolbar) {
    Manager->SetStyle(bmsEnhanced);
    Pump();
    ASSERT_TRUE(Window(Long)->ItemsHidden);
    const size_t P = Placed().size();
    ASSERT_EQ(Placed(), FirstOf(P));
    ASSERT_GT(P, 2u);
    ASSERT_LT(P, 25u);
    ClickMark(Window(Long));
    TBarQuickControl* Q = BarQuickControl();
    ASSERT_TRUE(Q);
    Click(At(Q->Links(), Button(25)->Item()));
    EXPECT_EQ(Log, std::vector<std::string>{"click Button25"});
    EXPECT_EQ(BarQuickControl(), nullptr);
    Pump();
    // Button25 is on the toolbar now, after the first buttons that still fit beside it, in the bar's order.
    std::vector<int> After = Placed();
    ASSERT_FALSE(After.empty());
    EXPECT_EQ(After.back(), 25);
    After.pop_back();
    EXPECT_EQ(After, FirstOf(After.size()));
    EXPECT_LT(After.size(), P);
    EXPECT_GE(After.size() + 2, P);
    EXPECT_TRUE(Window(Long)->ItemsHidden);
    // The quick bar offers the buttons that gave way, and no longer Button25.
    ClickMark(Window(Long));
    Q = BarQuickControl();
    ASSERT_TRUE(Q);
    EXPECT_EQ(Q->Links()->Items(0)->BaseLink(), Button(int(After.size())));
    for (int I = 0; I < Q->Links()->Count(); ++I) EXPECT_NE(Q->Links()->Items(I)->BaseLink(), Button(25)) << I;
    EXPECT_EQ(Q->Links()->Count(), 30 - int(After.size()) - 1 + 1);
    ClickMark(Window(Long));
}

// A use marks the button as the most recent; the toolbar follows at once in the personalized styles, docked
// along either axis; the standard style shows the bar's first buttons whatever was used.
TEST_F(RecentButtonsTest, TheToolbarFollowsTheUseInThePersonalizedStylesOnly) {
    const struct {
        TBarManagerStyle Style;
        TBarDockingStyle Dock;
        bool Recent;
    } Cases[] = {{bmsStandard, dsTop, false}, {bmsEnhanced, dsLeft, true}, {bmsFlat, dsTop, true}, {bmsStandard, dsLeft, false}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message() << "style " << int(C.Style) << " dock " << int(C.Dock));
        Manager->SetStyle(C.Style);
        Long->SetDockingStyle(C.Dock);
        Long->ItemLinks()->ApplyLoadedState(false);  // the bar's order is the recent order again
        Window(Long)->RebuildLayout();
        Pump();
        ASSERT_TRUE(Window(Long)->ItemsHidden);
        const size_t P = Placed().size();
        ASSERT_EQ(Placed(), FirstOf(P));
        ASSERT_LT(P, 25u);
        Button(25)->MarkUsed(true);
        Pump();
        const std::vector<int> After = Placed();
        if (!C.Recent) {
            EXPECT_EQ(After, FirstOf(P));
            continue;
        }
        ASSERT_FALSE(After.empty());
        EXPECT_EQ(After.back(), 25);
        EXPECT_EQ(std::vector<int>(After.begin(), After.end() - 1), FirstOf(After.size() - 1));
    }
}

// The size for a width shows as many of the most recently used buttons as fit: exactly their widths and
// the mark hold N of them, one pixel less N - 1; the full length shows every button, the least width the
// most recent one alone.
TEST_F(RecentButtonsTest, TheSizeForAWidthFitsTheMostRecentButtons) {
    Manager->SetStyle(bmsEnhanced);
    Pump();
    TBarItemLinks* Ls = Long->ItemLinks();
    Button(25)->MarkUsed(true);  // the recent order: Button25, Button0, Button1, ...
    Pump();
    TBarControl* W = Window(Long);
    auto Width = [&](int I) { return Button(I)->Control()->GetWidth(); };
    for (int N : {2, 5}) {
        SCOPED_TRACE(N);
        int Len = Width(25) + BarMarkSize;
        for (int I = 0; I < N - 1; ++I) Len += Width(I);
        const TPoint S = W->GetSizeForWidth(dsTop, Len);
        EXPECT_EQ(S.X, Len);
        EXPECT_EQ(Ls->RecentItemCount(), N);
        ASSERT_EQ(Ls->GetShownLinkCount(), N);
        EXPECT_EQ(Ls->GetShownLink(0), Button(0));
        EXPECT_EQ(Ls->GetShownLink(N - 1), Button(25));
        W->GetSizeForWidth(dsTop, Len - 1);
        EXPECT_EQ(Ls->RecentItemCount(), N - 1);
        EXPECT_EQ(Ls->GetShownLink(N - 2), Button(25));
    }
    W->GetSizeForWidth(dsTop, W->GetMaxWidth(dsTop));
    EXPECT_EQ(Ls->RecentItemCount(), -1);
    EXPECT_EQ(Ls->GetShownLinkCount(), 30);
    const TPoint Least = W->GetSizeForWidth(dsTop, 1);
    EXPECT_EQ(Ls->RecentItemCount(), 1);
    EXPECT_EQ(Ls->GetShownLink(0), Button(25));
    EXPECT_EQ(Least.X, W->GetMinWidth(dsTop));
    EXPECT_EQ(Least.X, Width(25) + BarMarkSize);
}
