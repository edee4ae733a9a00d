// Keys typed on a form with bars: Alt + a letter (one match opens or runs it, several select the first and
// move on at the next press; toolbars count too), and shortcuts of every key, which come before the
// accelerators.
#include "WindowsSupport.h"

namespace {
class KeyboardPathsTest : public BarWindowTest {
public:
    void SetUp() override {
        BarWindowTest::SetUp();
        UseManualClock();
        Edit->SetFocus();
        Pump();
    }
    static void AltKey(Word Vk, char32_t Ch) {
        InputKey(VK_MENU, true);
        InputKeyPress(Vk, Ch);
        InputKey(VK_MENU, false);
        Pump();
    }
    TBarControl* MM() { return Window(MainMenu); }
    TBarItemControl* TitleOf(TBarItem* I) { return LinkOf(MainMenu->ItemLinks(), I)->Control(); }
};
}  // namespace

TEST_F(KeyboardPathsTest, AltLetterWithTwoTitlesSelectsTheFirstThenTheNextAndOpensNothing) {
    auto* Fonts = new TBarSubItem(Form);
    Fonts->SetCaption(QStringLiteral("&Fonts"));
    Link(Fonts->ItemLinks(), Item("&Arial"));
    Link(MainMenu->ItemLinks(), Fonts);
    MM()->RecalcLayout();
    Pump();
    ASSERT_TRUE(LinkOf(MainMenu->ItemLinks(), Fonts)->Control());
    // Alt held: the first F selects File, the second moves on to Fonts; nothing opens.
    InputKey(VK_MENU, true);
    InputKeyPress('F', 'f');
    Pump();
    ASSERT_TRUE(MM()->IsBarActive());
    EXPECT_EQ(MM()->Selected(), TitleOf(File));
    EXPECT_EQ(Menu(File), nullptr);
    EXPECT_EQ(Menu(Fonts), nullptr);
    InputKeyPress('F', 'f');
    InputKey(VK_MENU, false);
    Pump();
    EXPECT_EQ(MM()->Selected(), TitleOf(Fonts));
    EXPECT_EQ(Menu(Fonts), nullptr);
    Key(VK_ESCAPE);
    EXPECT_FALSE(MM()->IsBarActive());
    EXPECT_TRUE(Log.empty());
}

TEST_F(KeyboardPathsTest, AltLetterOfALaterTitleOpensItAndEnterRunsItsFirstEntry) {
    for (TBarManagerStyle Style : {bmsStandard, bmsEnhanced}) {
        SCOPED_TRACE(int(Style));
        Log.clear();
        Manager->SetStyle(Style);
        Pump();
        AltKey('E', 'e');
        ASSERT_TRUE(Menu(EditMenu));
        EXPECT_EQ(Menu(EditMenu)->Selected(), LinkOf(EditMenu->ItemLinks(), Copy)->Control());
        Key(VK_RETURN);
        EXPECT_EQ(Log, std::vector<std::string>{"click Copy"});
        EXPECT_EQ(ActiveBarWindow(), nullptr);
    }
}

TEST_F(KeyboardPathsTest, AltLetterRunsAToolbarButtonAlsoWithoutAMainMenu) {
    TBarButton* Go = Item("&Go");
    PutOnTools(Go);
    AltKey('G', 'g');
    EXPECT_EQ(Log, std::vector<std::string>{"click Go"});
    EXPECT_EQ(ActiveBarWindow(), nullptr);
    // A form whose bars have no main menu.
    MainMenu->SetVisible(false);
    Pump();
    AltKey('G', 'g');
    EXPECT_EQ(Log, (std::vector<std::string>{"click Go", "click Go"}));
    // A disabled button's letter does nothing.
    Go->SetEnabled(false);
    AltKey('G', 'g');
    EXPECT_EQ(Log.size(), 2u);
}

TEST_F(KeyboardPathsTest, ShortcutsOfPlainKeysRunAndComeBeforeAccelerators) {
    TBarButton* Next = Item("Next page");
    Next->SetShortCut(VK_NEXT);
    TBarButton* Home = Item("First page");
    Home->SetShortCut(VK_HOME);
    TBarButton* Find = Item("Find");
    Find->SetShortCut(scAlt | 'F');
    Link(EditMenu->ItemLinks(), Next);
    Link(EditMenu->ItemLinks(), Home);
    Link(EditMenu->ItemLinks(), Find);
    Key(VK_NEXT);
    Key(VK_HOME);
    EXPECT_EQ(Log, (std::vector<std::string>{"click Next page", "click First page"}));
    // Alt+F is Find's shortcut: it runs, the File menu does not open.
    AltKey('F', 'f');
    EXPECT_EQ(Log.back(), "click Find");
    EXPECT_EQ(Menu(File), nullptr);
    EXPECT_FALSE(MM()->IsBarActive());
    // A key nobody claims reaches the edit.
    Key('A', 'a');
    EXPECT_EQ(Edit->Text(), QStringLiteral("a"));
}

// Alt + a letter typed while a toolbar edit is being edited ends the editing and opens the menu.
TEST_F(KeyboardPathsTest, AltLetterInAToolbarEditReachesTheMenus) {
    Click(At(Tools->ItemLinks(), Name, 5));
    auto* E = dynamic_cast<TBarWinControl*>(LinkOf(Tools->ItemLinks(), Name)->Control());
    ASSERT_TRUE(E && E->EditorShown());
    AltKey('F', 'f');
    EXPECT_FALSE(E->EditorShown());
    ASSERT_TRUE(Menu(File));
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    // A shortcut with Alt works the same way.
    TBarButton* Find = Item("Find");
    Find->SetShortCut(scAlt | 'D');
    Link(EditMenu->ItemLinks(), Find);
    Click(At(Tools->ItemLinks(), Name, 5));
    ASSERT_TRUE(E->EditorShown());
    AltKey('D', 'd');
    EXPECT_EQ(Log, std::vector<std::string>{"click Find"});
}

// F1 on an open menu: the help of the selected entry, else of the entry that opened its menu (up to the
// main menu); the menus close. Without a context anywhere nothing is shown.
TEST_F(KeyboardPathsTest, F1OnAnOpenMenuShowsTheHelpOfItsCommand) {
    Application->ClearHelpLog();
    Open->SetHelpContext(101);
    File->SetHelpContext(202);
    AltKey('F', 'f');
    ASSERT_TRUE(Menu(File));
    ASSERT_EQ(Menu(File)->Selected(), LinkOf(File->ItemLinks(), Open)->Control());
    Key(VK_F1);
    EXPECT_EQ(Application->HelpLog(), QStringList{QStringLiteral("HelpContext 101")});
    EXPECT_EQ(ActiveBarWindow(), nullptr);
    // In the Recent sub-menu, First has no help: the walk goes up to File, which opened File's menu.
    Application->ClearHelpLog();
    AltKey('F', 'f');
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RIGHT);
    ASSERT_TRUE(Menu(Recent));
    ASSERT_EQ(ActiveBarWindow(), Menu(Recent));
    Key(VK_F1);
    EXPECT_EQ(Application->HelpLog(), QStringList{QStringLiteral("HelpContext 202")});
    EXPECT_EQ(ActiveBarWindow(), nullptr);
    // Edit and Copy have none.
    Application->ClearHelpLog();
    AltKey('E', 'e');
    ASSERT_TRUE(Menu(EditMenu));
    Key(VK_F1);
    EXPECT_TRUE(Application->HelpLog().isEmpty());
    EXPECT_EQ(ActiveBarWindow(), nullptr);
    EXPECT_TRUE(Log.empty());
}

// On a modal form the help comes as a popup below the entry.
TEST_F(KeyboardPathsTest, F1OnAMenuOfAModalFormShowsAPopupBelowTheEntry) {
    Open->SetHelpContext(101);
    Form->Hide();
    Pump();
    Application->ClearHelpLog();
    QString Expected;
    bool Done = false;
    SetModalHook([&](const TModalEvent& E) {
        if (E.Phase != TModalPhase::Idle || E.Form != Form || Done) return;
        Done = true;
        Edit->SetFocus();
        AltKey('F', 'f');
        ASSERT_TRUE(Menu(File));
        const TRect R = LinkOf(File->ItemLinks(), Open)->ItemRect;
        TPoint P((R.Left + R.Right) / 2, R.Bottom);
        ::ClientToScreen(Menu(File)->Handle(), &P);
        Expected = QStringLiteral("HelpCommand 13 %1").arg(qint64(MAKELPARAM(WORD(short(P.X)), WORD(short(P.Y)))));
        Key(VK_F1);
        E.Close(mrCancel);
    });
    Form->ShowModal();
    SetModalHook(nullptr);
    ASSERT_TRUE(Done);
    EXPECT_EQ(Application->HelpLog(), (QStringList{Expected, QStringLiteral("HelpCommand 8 101")}));
    EXPECT_EQ(ActiveBarWindow(), nullptr);
}

// Alt pressed and released alone while a toolbar edit is being edited ends the editing and selects the
// main menu's first title, as it does on the form; the releases of the Alt + letter that opened the editor
// leave it open.
TEST_F(KeyboardPathsTest, AltAloneInAToolbarEditSelectsTheMainMenu) {
    Click(At(Tools->ItemLinks(), Name, 5));
    auto* E = dynamic_cast<TBarWinControl*>(LinkOf(Tools->ItemLinks(), Name)->Control());
    ASSERT_TRUE(E && E->EditorShown());
    InputKey(VK_MENU, true);
    Pump();
    EXPECT_TRUE(E->EditorShown());
    InputKey(VK_MENU, false);
    Pump();
    EXPECT_FALSE(E->EditorShown());
    ASSERT_TRUE(MM()->IsBarActive());
    EXPECT_EQ(MM()->Selected(), TitleOf(File));
    EXPECT_EQ(Menu(File), nullptr);
    Key(VK_ESCAPE);
    EXPECT_FALSE(MM()->IsBarActive());
    // Alt + N opens the editor of "&Name"; the releases of N and Alt come to it and are not its.
    Name->SetCaption(QStringLiteral("&Name"));
    AltKey('N', 'n');
    ASSERT_TRUE(E->EditorShown());
    EXPECT_FALSE(MM()->IsBarActive());
    Key('X', 'x');
    EXPECT_EQ(E->EditorText(), QStringLiteral("x"));
    EXPECT_TRUE(Log.empty());
}

// Alt released alone selects the main menu's first title; with another key still held it does not.
TEST_F(KeyboardPathsTest, AltReleasedWhileAnotherKeyIsHeldEntersNoMenu) {
    InputKey(VK_SHIFT, true);
    InputKey(VK_MENU, true);
    InputKey(VK_MENU, false);
    Pump();
    EXPECT_FALSE(MM()->IsBarActive());
    InputKey(VK_SHIFT, false);
    InputKey(VK_MENU, true);
    InputKey(VK_MENU, false);
    Pump();
    ASSERT_TRUE(MM()->IsBarActive());
    EXPECT_EQ(MM()->Selected(), TitleOf(File));
    Key(VK_ESCAPE);
}
