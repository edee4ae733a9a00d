// Popup menus run by keyboard and mouse, item shortcuts, and actions keeping their clients in step,
// updated at idle time and run from their shortcuts.
#include "ControlsSupport.h"

#include "platform/controls/Buttons.h"
#include "platform/controls/Menus.h"

namespace {
class MenuTest : public ControlsTest {
public:
    void SetUp() override {
        ControlsTest::SetUp();
        Edit = Add<TEdit>(10, 10, 150, 21);
        Menu = new TPopupMenu(Form);
        Open = Item(Menu->Items(), QStringLiteral("&Otwórz"));
        Save = Item(Menu->Items(), QStringLiteral("&Zapisz"));
        Item(Menu->Items(), QStringLiteral("-"));
        More = Item(Menu->Items(), QStringLiteral("&Więcej"));
        First = Item(More, QStringLiteral("&Pierwszy"));
        Second = Item(More, QStringLiteral("D&rugi"));
        Off = Item(Menu->Items(), QStringLiteral("&Usuń"));
        Off->SetEnabled(false);
        Edit->SetPopupMenu(Menu);
        Menu->OnPopup = [this](TObject*) { Log.push_back("popup"); };
        ShowForm();
        Edit->SetFocus();
        Pump();
    }
    TMenuItem* Item(TMenuItem* Parent, const QString& Caption) {
        auto* I = new TMenuItem(Form);
        I->SetCaption(Caption);
        I->OnClick = [this, I](TObject*) { Log.push_back(StripHotkey(I->Caption()).toStdString()); };
        Parent->Add(I);
        return I;
    }
    // A right click on the edit with keys queued after it: the menu runs them.
    void RightClickThen(std::initializer_list<WORD> Keys) {
        InputClick(Edit->Handle(), TPoint(20, 10), TTestButton::Right);
        for (WORD K : Keys) InputKeyPress(K);
        Pump();
    }
    static HWND MenuWindow(int Level = 0) {
        std::vector<HWND> Found;
        EnumWindows([&](HWND W, LPARAM) {
            if (GetClassName(W) == QStringLiteral("ArdPopupMenu") && IsWindowVisible(W)) Found.push_back(W);
            return TRUE;
        }, 0);
        // Top first: the deepest level is the newest.
        std::reverse(Found.begin(), Found.end());
        return Level < int(Found.size()) ? Found[size_t(Level)] : nullptr;
    }
    TEdit* Edit = nullptr;
    TPopupMenu* Menu = nullptr;
    TMenuItem *Open, *Save, *More, *First, *Second, *Off;
    std::vector<std::string> Log;
};
}  // namespace

TEST_F(MenuTest, PopupMenuChosenByKeyboard) {
    RightClickThen({VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_EQ(Log, (std::vector<std::string>{"popup", "Zapisz"}));
    EXPECT_EQ(Menu->PopupComponent(), Edit);
    EXPECT_FALSE(Menu->Showing());
    EXPECT_EQ(MenuWindow(), nullptr);
    // Up wraps to the last item; a disabled item is no choice; Escape leaves without one.
    Log.clear();
    RightClickThen({VK_UP, VK_RETURN});
    RightClickThen({VK_ESCAPE});
    EXPECT_EQ(Log, (std::vector<std::string>{"popup", "popup"}));
    // Accelerators: one opens the sub-menu, the next chooses in it.
    Log.clear();
    RightClickThen({'W', 'R'});
    EXPECT_EQ(Log, (std::vector<std::string>{"popup", "Drugi"}));
    // Right opens a sub-menu at its first item, Left comes back.
    Log.clear();
    RightClickThen({VK_UP, VK_UP, VK_RIGHT, VK_LEFT, VK_RIGHT, VK_RETURN});
    EXPECT_EQ(Log, (std::vector<std::string>{"popup", "Pierwszy"}));
    // The menu key asks for the menu at the control.
    Log.clear();
    InputKeyPress(VK_APPS);
    InputKeyPress(VK_DOWN);
    InputKeyPress(VK_RETURN);
    Pump();
    EXPECT_EQ(Log, (std::vector<std::string>{"popup", "Otwórz"}));
}

TEST_F(MenuTest, PopupMenuChosenByMouseAndDismissedByAClickElsewhere) {
    int Step = 0;
    SetWaitHandler([&] {
        HWND W = MenuWindow();
        if (!W) return false;
        ++Step;
        if (Step == 1) {
            // The second item, clicked.
            TRect R;
            GetClientRect(W, &R);
            InputClick(W, TPoint(R.Width() / 2, 3 + 20 + 10));
            return true;
        }
        return false;
    });
    InputClick(Edit->Handle(), TPoint(20, 10), TTestButton::Right);
    Pump();
    SetWaitHandler(nullptr);
    EXPECT_EQ(Log, (std::vector<std::string>{"popup", "Zapisz"}));
    // A press outside the menu closes it without a choice.
    Log.clear();
    SetWaitHandler([&] {
        if (!MenuWindow()) return false;
        InputClick(Form->Handle(), TPoint(350, 250));
        return true;
    });
    InputClick(Edit->Handle(), TPoint(20, 10), TTestButton::Right);
    Pump();
    SetWaitHandler(nullptr);
    EXPECT_EQ(Log, (std::vector<std::string>{"popup"}));
    EXPECT_EQ(MenuWindow(), nullptr);
}

TEST_F(MenuTest, ShortcutsOfItemsRunWhileTheControlHasTheFocus) {
    Save->SetShortCut(ShortCut('S', TShiftState{ssCtrl}));
    // A hidden item keeps its shortcut working.
    auto* Hidden = Item(Menu->Items(), QStringLiteral("Wklej"));
    Hidden->SetShortCut(TextToShortCut(QStringLiteral("Shift+Ins")));
    Hidden->SetVisible(false);
    KeyWith({VK_CONTROL}, 'S');
    KeyWith({VK_SHIFT}, VK_INSERT);
    EXPECT_EQ(Log, (std::vector<std::string>{"Zapisz", "Wklej"}));
    EXPECT_EQ(Edit->Text(), QString());  // the keys went no further
    // A disabled item lets the key through.
    Save->SetEnabled(false);
    Log.clear();
    KeyWith({VK_CONTROL}, 'S');
    EXPECT_TRUE(Log.empty());
}

TEST_F(MenuTest, ShortcutTextRoundTrips) {
    struct TCase {
        const char* Text;
        TShortCut Value;
    } Cases[] = {
        {"Ctrl+C", TShortCut(scCtrl | 'C')}, {"Shift+Del", TShortCut(scShift | VK_DELETE)}, {"F1", TShortCut(VK_F1)},
        {"Shift+Ctrl+Ins", TShortCut(scShift | scCtrl | VK_INSERT)}, {"Alt+Enter", TShortCut(scAlt | VK_RETURN)},
        {"Ctrl+Down", TShortCut(scCtrl | VK_DOWN)},
    };
    for (const TCase& C : Cases) {
        EXPECT_EQ(TextToShortCut(QString::fromLatin1(C.Text)), C.Value) << C.Text;
        EXPECT_EQ(ShortCutToText(C.Value), QString::fromLatin1(C.Text));
    }
    EXPECT_EQ(TextToShortCut(QStringLiteral("ctrl+c")), TShortCut(scCtrl | 'C'));
    EXPECT_EQ(TextToShortCut(QStringLiteral("Ctrl+Shift+Ins")), TShortCut(scShift | scCtrl | VK_INSERT));
    EXPECT_EQ(TextToShortCut(QStringLiteral("Ctrl+")), scNone);
    EXPECT_EQ(TextToShortCut(QStringLiteral("Nic")), scNone);
}

TEST_F(MenuTest, RadioItemsAndTheMenusChangeNotice) {
    int Changes = 0;
    Menu->OnChange = [&](TObject*, TMenuItem*, bool) { ++Changes; };
    First->SetRadioItem(true);
    Second->SetRadioItem(true);
    First->SetChecked(true);
    Second->SetChecked(true);
    EXPECT_FALSE(First->Checked());
    EXPECT_TRUE(Second->Checked());
    EXPECT_GE(Changes, 3);
    // An automatic check toggles on each click.
    Open->SetAutoCheck(true);
    Open->Click();
    EXPECT_TRUE(Open->Checked());
    Open->Click();
    EXPECT_FALSE(Open->Checked());
    EXPECT_EQ(More->Find(QStringLiteral("drugi")), Second);
    EXPECT_EQ(MenuItemText(Save), QStringLiteral("&Zapisz"));
    // The handler counts into this frame; the menu still reports changes while the form is destroyed.
    Menu->OnChange = nullptr;
}

namespace {
class ActionTest : public ControlsTest {
public:
    void SetUp() override {
        ControlsTest::SetUp();
        List = new TActionList(Form);
        Act = new TAction(Form);
        Act->SetActionList(List);
        Act->SetCaption(QStringLiteral("&Zapisz"));
        Act->SetHint(QStringLiteral("Zapisz|Zapisuje dokument"));
        Act->SetShortCut(ShortCut('S', TShiftState{ssCtrl}));
        Act->OnExecute = [this](TObject*) { ++Runs; };
        Act->OnUpdate = [this](TObject*) { Act->SetEnabled(CanRun); };
    }
    TActionList* List = nullptr;
    TAction* Act = nullptr;
    int Runs = 0;
    bool CanRun = true;
};
}  // namespace

TEST_F(ActionTest, LinkedControlsFollowTheActionAndUpdateAtIdle) {
    auto* B = Add<TButton>(10, 10, 80, 25);
    auto* S = Add<TSpeedButton>(100, 10, 25, 25);
    auto* Item = new TMenuItem(Form);
    auto* Menu = new TMainMenu(Form);
    Menu->Items()->Add(Item);
    B->SetAction(Act);
    S->SetAction(Act);
    Item->SetAction(Act);
    EXPECT_EQ(B->Caption(), QStringLiteral("&Zapisz"));
    EXPECT_EQ(B->Hint(), QStringLiteral("Zapisz|Zapisuje dokument"));
    EXPECT_EQ(Item->ShortCut(), Act->ShortCut());
    ShowForm();
    // OnUpdate runs at idle time and the clients follow.
    CanRun = false;
    Idle();
    EXPECT_FALSE(Act->Enabled());
    EXPECT_FALSE(B->Enabled());
    EXPECT_FALSE(S->Enabled());
    EXPECT_FALSE(Item->Enabled());
    CanRun = true;
    Idle();
    EXPECT_TRUE(B->Enabled());
    // A change of the action reaches its clients; a client with its own caption keeps it.
    S->SetCaption(QStringLiteral("Mój"));
    Act->SetCaption(QStringLiteral("Zapisz &jako"));
    EXPECT_EQ(B->Caption(), QStringLiteral("Zapisz &jako"));
    EXPECT_EQ(Item->Caption(), QStringLiteral("Zapisz &jako"));
    EXPECT_EQ(S->Caption(), QStringLiteral("Mój"));
    Act->SetVisible(false);
    EXPECT_FALSE(B->Visible());
    Act->SetVisible(true);
    // Clicking a client runs the action.
    Click(B, TPoint(10, 10));
    Item->Click();
    EXPECT_EQ(Runs, 2);
    // A freed action leaves its clients, which keep the handler they took from it.
    FreeObject(Act);
    Act = nullptr;
    EXPECT_EQ(B->Action(), nullptr);
    EXPECT_EQ(Item->Action(), nullptr);
    Click(B, TPoint(10, 10));
    EXPECT_EQ(Runs, 3);
}

TEST_F(ActionTest, ShortcutRunsTheActionOnlyWhileEnabled) {
    auto* E = Add<TEdit>(10, 10, 100, 21);
    ShowForm();
    E->SetFocus();
    Pump();
    KeyWith({VK_CONTROL}, 'S', 0x13);
    EXPECT_EQ(Runs, 1);
    EXPECT_EQ(E->Text(), QString());
    CanRun = false;  // the update before running disables it
    KeyWith({VK_CONTROL}, 'S', 0x13);
    EXPECT_EQ(Runs, 1);
    // Secondary shortcuts run it too.
    CanRun = true;
    Act->SecondaryShortCuts()->Add(QStringLiteral("Shift+F12"));
    KeyWith({VK_SHIFT}, VK_F12);
    EXPECT_EQ(Runs, 2);
}

TEST_F(ActionTest, CheckedActionsOfAGroupAndTheirCheckBoxes) {
    auto* A2 = new TAction(Form);
    A2->SetActionList(List);
    A2->SetCaption(QStringLiteral("Drugie"));
    A2->OnExecute = [](TObject*) {};
    Act->SetGroupIndex(3);
    A2->SetGroupIndex(3);
    auto* C1 = Add<TCheckBox>(10, 10, 100, 17);
    auto* C2 = Add<TCheckBox>(10, 40, 100, 17);
    C1->SetAction(Act);
    C2->SetAction(A2);
    ShowForm();
    Act->SetChecked(true);
    EXPECT_TRUE(C1->Checked());
    A2->SetChecked(true);
    EXPECT_FALSE(Act->Checked());
    EXPECT_FALSE(C1->Checked());
    EXPECT_TRUE(C2->Checked());
    // An automatically checking action toggles when it runs.
    Act->SetGroupIndex(0);
    Act->SetAutoCheck(true);
    Act->Execute();
    EXPECT_TRUE(Act->Checked());
    EXPECT_TRUE(C1->Checked());
}

namespace {
// An action for edits: enabled while an edit with text is the active control, and it clears it.
class TClearEdit : public TAction {
public:
    using TAction::TAction;
    bool HandlesTarget(TObject* Target) override { return dynamic_cast<TEdit*>(Target) != nullptr; }
    void UpdateTarget(TObject* Target) override { SetEnabled(!static_cast<TEdit*>(Target)->Text().isEmpty()); }
    void ExecuteTarget(TObject* Target) override { static_cast<TEdit*>(Target)->Clear(); }
};
}  // namespace

TEST_F(ActionTest, TargetActionsWorkOnTheActiveControl) {
    auto* A = new TClearEdit(Form);
    A->SetActionList(List);
    A->SetShortCut(ShortCut(VK_DELETE, TShiftState{ssCtrl}));
    auto* E = Add<TEdit>(10, 10, 100, 21);
    auto* B = Add<TButton>(10, 50, 80, 25);
    B->SetAction(A);
    B->SetTabStop(false);
    ShowForm();
    E->SetFocus();
    Pump();
    Idle();
    EXPECT_FALSE(B->Enabled());
    Type(QStringLiteral("abc"));
    Idle();
    EXPECT_TRUE(B->Enabled());
    KeyWith({VK_CONTROL}, VK_DELETE);
    EXPECT_EQ(E->Text(), QString());
}
