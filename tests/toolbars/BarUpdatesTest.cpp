// What the bars do at idle time and on their own: toolbar buttons follow their actions' OnUpdate.
#include "WindowsSupport.h"

#include "platform/controls/ActnList.h"

namespace {
class BarUpdatesTest : public BarWindowTest {
public:
    // One idle pass of the application's loop.
    static void Idle() {
        Pump();
        SetWaitHandler([] { return PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0) != 0; });
        Application->HandleMessage();
        SetWaitHandler(nullptr);
        Pump();
    }
};
}  // namespace

TEST_F(BarUpdatesTest, ToolbarButtonsAndFloatingBarsFollowTheirActionsAtIdleTime) {
    bool CanRun = true;
    auto* List = new TActionList(Form);
    auto* Act = new TAction(Form);
    Act->SetActionList(List);
    Act->SetCaption(QStringLiteral("Print"));
    Act->OnExecute = [](TObject*) {};
    Act->OnUpdate = [&](TObject*) { Act->SetEnabled(CanRun); };
    TBarButton* Print = Item("Print");
    Print->SetAction(Act);
    PutOnTools(Print);
    TBarButton* Floating = Item("Floating");
    Floating->SetAction(Act);
    Link(Long->ItemLinks(), Floating, true);
    Long->SetDockingStyle(dsNone);
    Pump();
    CanRun = false;
    Idle();
    EXPECT_FALSE(Act->Enabled());
    EXPECT_FALSE(Print->Enabled());
    EXPECT_FALSE(LinkOf(Tools->ItemLinks(), Print)->Control()->GetEnabled());
    CanRun = true;
    Idle();
    EXPECT_TRUE(Print->Enabled());
    // A hidden bar's actions are not asked.
    int Asked = 0;
    Act->OnUpdate = [&](TObject*) { ++Asked; };
    Tools->SetVisible(false);
    Long->SetVisible(false);
    Idle();
    EXPECT_EQ(Asked, 0);
}
