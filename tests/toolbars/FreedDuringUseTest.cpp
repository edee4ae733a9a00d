// Things freed or closed while they are in use: a command that frees its own form, a toolbar hidden under
// its open quick-customization bar, and a form closed while a menu or the quick bar is open (the stored
// layout must be the real one, not what the open windows show).
#include "WindowsSupport.h"

#include "TestSupport.h"

#include "toolbars/BarCustomizingPopups.h"
#include "toolbars/CustomizeForm.h"

#include "platform/system/IniFiles.h"

#include <QFile>

namespace {
// Each test starts an action on a bar window, then takes the form, the toolbar or the mode away
// from under it, and checks that no bar window stays active or open. The commands under test free
// the form through a click handler, while the storing tests free it directly and read the INI file
// afterwards. In both cases Form is set to null before the form is freed, because the teardown
// uses it to tell whether the manager can still be reached. A last Pump handles messages still
// queued once the windows are gone.
class FreedDuringUseTest : public BarWindowTest {
public:
    void SetUp() override {
        BarWindowTest::SetUp();
        UseManualClock();
    }
    void TearDown() override {
        // Form is tested first: once a test has freed it, Manager must not be touched.
        if (Form && Manager->Customizing()) Manager->SetCustomizing(false);
        BarWindowTest::TearDown();
    }
    // A command that frees the form it lives on, as a "Close" command of a dialog does.
    void FreeFormOn(TBarItem* I) {
        // The handler may be destroyed together with the form, so it logs first, works from a
        // local pointer and does nothing after FreeObject.
        I->OnClick = [this](TObject*) {
            Log.push_back("freed");
            TForm* F = Form;
            Form = nullptr;
            FreeObject(F);
        };
    }
    static void RightClick(TPoint P) {
        // The manual clock stands still by itself; the second added here keeps this press apart
        // from an earlier click.
        AdvanceClock(1000);
        MoveTo(P);
        InputMouseButton(TTestButton::Right, true, P);
        Pump();
        InputMouseButton(TTestButton::Right, false, P);
        Pump();
    }
    void ClickMark(TBarControl* W) {
        const TRect R = W->GetMarkRect();
        TPoint P((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
        ::ClientToScreen(W->Handle(), &P);
        Click(P);
    }
    // Switches the INI store on; the file is written when the form goes.
    String StoreInIni() {
        const String Name = TestTempFolder() + QStringLiteral("/freed-during-use.ini");
        // A file left by an earlier run could otherwise supply the values the test expects.
        QFile::remove(Name);
        Form->SetName(QStringLiteral("FBars"));
        Manager->SetName(QStringLiteral("BarManager1"));
        Manager->SetIniFileName(Name);
        Manager->SetStoreInIniFile(true);
        return Name;
    }
};
}  // namespace

TEST_F(FreedDuringUseTest, AButtonWhoseCommandFreesItsFormEndsTheClickSafely) {
    FreeFormOn(New);
    Click(At(Tools->ItemLinks(), New));
    EXPECT_EQ(Log, std::vector<std::string>{"freed"});
    EXPECT_EQ(Form, nullptr);
    EXPECT_EQ(ActiveBarWindow(), nullptr);
    Pump();
}

TEST_F(FreedDuringUseTest, AMenuEntryWhoseCommandFreesItsFormEndsTheClickSafely) {
    FreeFormOn(Open);
    Click(At(MainMenu->ItemLinks(), File));
    ASSERT_TRUE(Menu(File));
    Click(At(File->ItemLinks(), Open));
    EXPECT_EQ(Log, std::vector<std::string>{"freed"});
    EXPECT_EQ(ActiveBarWindow(), nullptr);
    Pump();
}

TEST_F(FreedDuringUseTest, APopupEntryWhoseCommandFreesItsFormEndsTheClickSafely) {
    auto* Popup = new TBarPopupMenu(Form);
    Popup->SetBarManager(Manager);
    TBarButton* Close = Item("&Close");
    FreeFormOn(Close);
    Link(Popup->ItemLinks(), Item("&Properties"));
    Link(Popup->ItemLinks(), Close);
    int Step = 0;
    // Popup waits while the menu is open, so the click has to come from this handler, which is set
    // beforehand.
    SetWaitHandler([&] {
        auto* W = dynamic_cast<TBarSubMenuControl*>(Popup->ItemLinks()->BarControl());
        // Step goes up on every call, so input is sent on the first call only, and only if the
        // menu window exists by then.
        if (Step++ != 0 || !W) return false;
        W->Update();
        TBarItemLink* L = Popup->ItemLinks()->Items(1);
        TPoint P((L->ItemRect.Left + L->ItemRect.Right) / 2, (L->ItemRect.Top + L->ItemRect.Bottom) / 2);
        ::ClientToScreen(W->Handle(), &P);
        InputMouseMove(P);
        InputMouseButton(TTestButton::Left, true, P);
        InputMouseButton(TTestButton::Left, false, P);
        return true;
    });
    Popup->Popup(300, 250);
    // The handler refers to the locals Step and Popup, so it is removed before they go out of
    // scope.
    SetWaitHandler(nullptr);
    EXPECT_EQ(Log, std::vector<std::string>{"freed"});
    EXPECT_EQ(ActiveBarWindow(), nullptr);
    Pump();
}

namespace {
class QuickBarLifetimeTest : public FreedDuringUseTest {
public:
    void SetUp() override {
        FreedDuringUseTest::SetUp();
        Manager->SetStyle(bmsEnhanced);
        Pump();
        // The quick bar tests need a toolbar too narrow for its items; without hidden items they
        // would prove nothing.
        ASSERT_TRUE(Window(Long)->ItemsHidden);
    }
};
}  // namespace

TEST_F(QuickBarLifetimeTest, HidingTheToolbarFromItsOwnRightClickClosesItsQuickBar) {
    ClickMark(Window(Long));
    ASSERT_TRUE(BarQuickControl());
    // The right click on the same toolbar opens the toolbars popup; unchecking Long hides it.
    RightClick(At(Long->ItemLinks(), Long->ItemLinks()->Items(0)->Item()));
    auto* P = dynamic_cast<TBarToolbarsPopup*>(ActiveBarWindow());
    ASSERT_TRUE(P);
    TBarItem* LongEntry = nullptr;
    for (int I = 0; I < P->ItemLinks()->Count(); ++I)
        if (P->ItemLinks()->Items(I)->Item()->Caption() == QStringLiteral("Long")) LongEntry = P->ItemLinks()->Items(I)->Item();
    ASSERT_TRUE(LongEntry);
    Click(At(P->ItemLinks(), LongEntry));
    EXPECT_FALSE(Long->Visible());
    Pump();
    EXPECT_EQ(BarQuickControl(), nullptr);
    // A click elsewhere and a later chevron of another bar work as usual.
    Click(At(Tools->ItemLinks(), New));
    // The exact log shows that the click reached New once and that hiding the bar ran no other
    // logged command.
    EXPECT_EQ(Log, std::vector<std::string>{"click New"});
    EXPECT_EQ(BarQuickControl(), nullptr);
}

TEST_F(QuickBarLifetimeTest, CustomizingModeClosesTheQuickBar) {
    ClickMark(Window(Long));
    ASSERT_TRUE(BarQuickControl());
    Manager->SetCustomizing(true);
    ASSERT_TRUE(BarCustomizingForm());
    Pump();
    EXPECT_EQ(BarQuickControl(), nullptr);
    EXPECT_NE(Window(Long)->MarkState(), 2);
    Manager->SetCustomizing(false);
    // An open quick bar adds a fourth bar to the manager, so a count of three shows that its bar
    // went too.
    EXPECT_EQ(Manager->Bars()->Count(), 3);
}

TEST_F(QuickBarLifetimeTest, AFormClosedWhileTheQuickBarIsOpenStoresOnlyItsOwnBars) {
    const String Name = StoreInIni();
    ClickMark(Window(Long));
    ASSERT_TRUE(BarQuickControl());
    ASSERT_EQ(Manager->Bars()->Count(), 4);  // the quick bar's own, hidden bar
    TForm* F = Form;
    Form = nullptr;
    FreeObject(F);
    Pump();
    EXPECT_EQ(BarQuickControl(), nullptr);
    TMemIniFile Ini(Name);
    // The default of -1 tells a missing key from a stored count. Sections count from zero, so
    // three bars end at Bar2 and Bar3 could only be the quick bar's.
    EXPECT_EQ(Ini.ReadInteger(QStringLiteral("FBars.BarManager1.Main"), QStringLiteral("BarCount"), -1), 3);
    EXPECT_FALSE(Ini.SectionExists(QStringLiteral("FBars.BarManager1.Bar3")));
}

TEST_F(FreedDuringUseTest, AFormClosedWhileAMenuIsOpenStoresTheMenusRealLinks) {
    const String Name = StoreInIni();
    File->SetName(QStringLiteral("FileMenu"));
    Open->SetName(QStringLiteral("OpenCmd"));
    Save->SetName(QStringLiteral("SaveCmd"));
    Recent->SetName(QStringLiteral("RecentMenu"));
    Exit->SetName(QStringLiteral("ExitCmd"));
    auto* List = new TBarListItem(Form);
    List->SetName(QStringLiteral("WindowList"));
    List->Items()->Add(QStringLiteral("One"));
    List->Items()->Add(QStringLiteral("Two"));
    auto* Box = new TBarContainerItem(Form);
    Box->SetName(QStringLiteral("Box"));
    Link(Box->ItemLinks(), Item("Inside"))->Item()->SetName(QStringLiteral("Inside"));
    // The new link is appended after Open, Save, Recent and Exit, at index 4, then moved to 1. Box
    // follows at the end, index 5, which gives the six names expected below.
    Link(File->ItemLinks(), List)->SetIndex(1);
    Link(File->ItemLinks(), Box);
    Click(At(MainMenu->ItemLinks(), File));
    ASSERT_TRUE(Menu(File));
    // The open menu shows Box's contents in place of Box, so the form has to be freed in this
    // state: the file must then name Box and not Inside.
    ASSERT_TRUE(Menu(File)->ContainersExpanded());
    TForm* F = Form;
    Form = nullptr;
    FreeObject(F);
    Pump();
    TMemIniFile Ini(Name);
    const String S = QStringLiteral("FBars.BarManager1.SubItem_FileMenu");
    ASSERT_EQ(Ini.ReadInteger(S, QStringLiteral("ItemLinkCount"), -1), 6);
    const char* Names[] = {"OpenCmd", "WindowList", "SaveCmd", "RecentMenu", "ExitCmd", "Box"};
    for (int I = 0; I < 6; ++I)
        EXPECT_EQ(Ini.ReadString(S + QStringLiteral(".ItemLink%1").arg(I), QStringLiteral("ItemName"), String()),
                  QString::fromLatin1(Names[I]))
            << I;
}
