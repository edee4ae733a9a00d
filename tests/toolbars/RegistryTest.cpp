// The item class registry and the framework's small helpers.
#include "BarFakes.h"

#include "toolbars/BarRegistry.h"

#include "platform/core/StringTable.h"

namespace {
// Stands for an item class that joins the registry after the framework's own; the first test
// registers it and takes it out again.
class TLateItem : public TBarButton {
    DECLARE_CLASS(TLateItem, TBarButton)
public:
    using TBarButton::TBarButton;
};
IMPLEMENT_CLASS(TLateItem, TBarButton)

class TUnregisteredButton : public TBarButton {
    // Descends from TBarButton but is not registered here, so a lookup that fell back to the
    // parent class would show up as a wrongly found control class.
    DECLARE_CLASS(TUnregisteredButton, TBarButton)
public:
    using TBarButton::TBarButton;
};
IMPLEMENT_CLASS(TUnregisteredButton, TBarButton)

std::vector<QString> Names() {
    std::vector<QString> R;
    for (const TBarItemClassInfo& I : BarItemClasses()) R.push_back(I.ItemClass->ClassName());
    return R;
}
}  // namespace

TEST(BarRegistry, ListsTheFrameworkClassesInOrderAndLaterOnesAfterThem) {
    const std::vector<QString> Own = {"TBarButton", "TBarEdit", "TCustomBarCombo", "TBarCombo", "TBarSubItem",
                                      "TBarListItem", "TBarContainerItem", "TBarQuickCustExtButton",
                                      "TBarQuickCustItem", "TSystemMenuSubItem"};
    std::vector<QString> Start = Names();
    // Must stop the test on failure: the next line builds a range of Own.size() elements from
    // Start, which would run past the end of a shorter list.
    ASSERT_GE(Start.size(), Own.size());
    // Only the leading entries are compared, so further classes registered after these ten don't
    // break the test.
    EXPECT_EQ(std::vector<QString>(Start.begin(), Start.begin() + long(Own.size())), Own);
    EXPECT_EQ(BarItemClasses()[0].ControlClass, TBarButtonControl::StaticClass());
    EXPECT_EQ(BarItemClasses()[5].ControlClass, TBarContainerItemControl::StaticClass());
    // Taken before the new class is added. Indexes start at 0, so this old count is also the index
    // at which the new class must appear, and Shown + 1 is then the first index out of range.
    const int Shown = GetCustomizingItemClassCount();
    // A later registration through the start-up hook (start-up has run: it registers at once).
    AddBarStartupHook([] { RegisterBarItemClass(TLateItem::StaticClass(), TBarButtonControl::StaticClass(), true); },
                      [] { UnregisterBarItemClass(TLateItem::StaticClass()); });
    std::vector<QString> After = Names();
    EXPECT_EQ(After.back(), QStringLiteral("TLateItem"));
    EXPECT_EQ(std::vector<QString>(After.begin(), After.end() - 1), Start);
    EXPECT_EQ(GetCustomizingItemClassCount(), Shown + 1);
    EXPECT_EQ(GetCustomizingItemClass(Shown), TLateItem::StaticClass());
    EXPECT_EQ(GetCustomizingItemClass(Shown + 1), nullptr);
    EXPECT_EQ(GetCustomizingItemClass(-1), nullptr);
    EXPECT_EQ(GetClass(QStringLiteral("TLateItem")), TLateItem::StaticClass());
    // The seven shown framework classes come first among the shown ones.
    EXPECT_EQ(GetCustomizingItemClass(6), TBarContainerItem::StaticClass());
    // Puts the registry back as it was, since an entry left behind would still be listed for tests
    // that run later in the same process.
    UnregisterBarItemClass(TLateItem::StaticClass());
    UnregisterBarItemClass(TLateItem::StaticClass());  // not registered: nothing
    EXPECT_EQ(Names(), Start);
    EXPECT_EQ(GetClass(QStringLiteral("TLateItem")), nullptr);
}

TEST_F(BarTest, ControlsFollowTheExactItemClass) {
    UseFakeWindows();
    TBar* B = AddBar("Bar");
    auto* Known = Item("Known");
    auto* Unknown = Item<TUnregisteredButton>("Unknown");
    Link(B->ItemLinks(), Known);
    Link(B->ItemLinks(), Unknown);
    B->SetVisible(true);
    EXPECT_EQ(FindItemControlClass(Known), TBarButtonControl::StaticClass());
    EXPECT_EQ(FindItemControlClass(Unknown), nullptr);
    EXPECT_TRUE(dynamic_cast<TBarButtonControl*>(B->ItemLinks()->Items(0)->Control()));
    // The link itself stays on the visible bar; an item class without a registered control class
    // just leaves it with no control.
    EXPECT_EQ(B->ItemLinks()->Items(1)->Control(), nullptr);
}

TEST(BarHelpers, SmallRules) {
    struct {
        const char* In;
        const char* Out;
    } Cases[] = {{"&&Save", "&Save"}, {"Print&", "Print&"}, {"&File", "File"}, {"", ""}, {"a&b&c", "abc"}};
    // A doubled ampersand gives one literal one, a single one before a character is dropped, and
    // one at the very end stays.
    for (auto& C : Cases) EXPECT_EQ(StripAccelerators(QString::fromLatin1(C.In)), QString::fromLatin1(C.Out)) << C.In;
    // The pairs sit on and beside both limits: 19 is raised to 20 and 601 lowered to 600, while 20
    // and 600 pass unchanged.
    for (auto [In, Out] : {std::pair{10, 20}, {19, 20}, {20, 20}, {600, 600}, {601, 600}, {1000, 600}}) {
        Integer W = In;
        ClampItemWidth(W);
        EXPECT_EQ(W, Out);
    }
    EXPECT_EQ(BooleanToItemVisible(true), ivAlways);
    EXPECT_EQ(BooleanToItemVisible(false), ivNever);
    // A negative offset larger than the channel stops at 0, a large positive one at 255.
    const COLORREF Face = GetSysColor(COLOR_BTNFACE);
    // The offsets apply to red, green and blue in turn. A channel holds 0 to 255, so 300 either
    // way passes the limit whatever the system colour is, and green with offset 0 must equal the
    // unshifted face colour.
    const TColor Dark = ShiftSysColor(COLOR_BTNFACE, -300, 0, 300);
    EXPECT_EQ(GetRValue(COLORREF(Dark)), 0);
    EXPECT_EQ(GetGValue(COLORREF(Dark)), GetGValue(Face));
    EXPECT_EQ(GetBValue(COLORREF(Dark)), 255);
}

TEST(BarHelpers, StringTableHasTheFrameworkTexts) {
    EXPECT_EQ(LoadStr(39003), QStringLiteral("A Form should contain only a single TBarManager"));
    EXPECT_EQ(LoadStr(39101), QStringLiteral("Default"));
    // The spaces at both ends belong to the text and must survive loading.
    EXPECT_EQ(LoadStr(39219), QStringLiteral(" Toolbars "));
    EXPECT_EQ(LoadStr(39460), QStringLiteral("Select value"));
    EXPECT_TRUE(StringTableConflicts().isEmpty());
}
