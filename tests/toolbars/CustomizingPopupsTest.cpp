// The customizing popups on the real bar windows: the toolbars popup of a right click (check marks that
// show and hide bars, "Customize..."), the customizing popup of an item link, and quick customization
// from a shortened toolbar's mark ("Add or Remove Buttons" switching buttons on and off).
#include "WindowsSupport.h"

#include "toolbars/BarCustomizingPopups.h"
#include "toolbars/BarRegistry.h"

namespace {
class CustomizingPopupsTest : public BarWindowTest {
public:
    void SetUp() override {
        BarWindowTest::SetUp();
        UseManualClock();
    }
    static void RightClick(TPoint P) {
        AdvanceClock(1000);
        MoveTo(P);
        InputMouseButton(TTestButton::Right, true, P);
        Pump();
        InputMouseButton(TTestButton::Right, false, P);
        Pump();
    }
    static TBarSubMenuControl* OpenMenu() { return dynamic_cast<TBarSubMenuControl*>(ActiveBarWindow()); }
    static std::vector<std::string> Captions(TBarItemLinks* L) {
        std::vector<std::string> R;
        for (int I = 0; I < L->Count(); ++I) R.push_back(L->Items(I)->Item()->Caption().toStdString());
        return R;
    }
    static TBarButton* EntryButton(TBarItemLinks* L, const char* Caption) {
        for (int I = 0; I < L->Count(); ++I)
            if (L->Items(I)->Item()->Caption() == QString::fromUtf8(Caption)) return dynamic_cast<TBarButton*>(L->Items(I)->Item());
        return nullptr;
    }
    static TBarItemLink* EntryLink(TBarItemLinks* L, const char* Caption) {
        for (int I = 0; I < L->Count(); ++I)
            if (L->Items(I)->Item()->Caption() == QString::fromUtf8(Caption)) return L->Items(I);
        return nullptr;
    }
};

// The customize dialog counts as open while a notifier is installed.
struct TOpenDialog : IBarCustomizeNotifier {
    void CommandListChanged(TBarManager*) override {}
    void SelectItemCategory(TBarItem*) override {}
    void GroupsChanged(TBarManager*) override {}
    void BarChanged(TBar*) override {}
    void OptionsChanged(TBarManager*) override {}
    void HelpButtonChanged(TBarManager*) override {}
    void AllPagesChanged(TBarManager*) override {}
};
}  // namespace

TEST_F(CustomizingPopupsTest, ToolbarsPopupChecksTheBarsAndShowsAndHidesThem) {
    RightClick(At(Tools->ItemLinks(), New));
    auto* P = dynamic_cast<TBarToolbarsPopup*>(OpenMenu());
    ASSERT_TRUE(P);
    // The main menu cannot be closed: only the two toolbars, then "Customize..." in a group of its own.
    EXPECT_EQ(Captions(P->ItemLinks()), (std::vector<std::string>{"Tools", "Long", "&Customize..."}));
    EXPECT_TRUE(EntryButton(P->ItemLinks(), "Long")->Down());
    EXPECT_TRUE(EntryLink(P->ItemLinks(), "&Customize...")->BeginGroup());
    EXPECT_TRUE(EntryButton(P->ItemLinks(), "&Customize...")->Enabled());
    // Unchecking Long hides it and closes the popup.
    Click(At(P->ItemLinks(), EntryButton(P->ItemLinks(), "Long")));
    EXPECT_FALSE(Long->Visible());
    EXPECT_EQ(ActiveBarWindow(), nullptr);
    // The second time Long is unchecked; checking it shows it again.
    RightClick(At(Tools->ItemLinks(), New));
    P = dynamic_cast<TBarToolbarsPopup*>(OpenMenu());
    ASSERT_TRUE(P);
    EXPECT_FALSE(EntryButton(P->ItemLinks(), "Long")->Down());
    EXPECT_TRUE(EntryButton(P->ItemLinks(), "Tools")->Down());
    Click(At(P->ItemLinks(), EntryButton(P->ItemLinks(), "Long")));
    EXPECT_TRUE(Long->Visible());
    ASSERT_TRUE(Window(Long));
}

TEST_F(CustomizingPopupsTest, ToolbarsPopupWithTheDialogOpenAndWithNothingToList) {
    TOpenDialog Dialog;
    BarCustomizeNotifier() = &Dialog;
    RightClick(At(Tools->ItemLinks(), New));
    auto* P = dynamic_cast<TBarToolbarsPopup*>(OpenMenu());
    ASSERT_TRUE(P);
    EXPECT_FALSE(EntryButton(P->ItemLinks(), "&Customize...")->Enabled());
    Key(VK_ESCAPE);
    BarCustomizeNotifier() = nullptr;
    EXPECT_EQ(ActiveBarWindow(), nullptr);
    // Every bar hidden from the list and no customizing: no popup at all.
    Tools->SetHidden(true);
    Long->SetHidden(true);
    Manager->SetCanCustomize(false);
    RightClick(At(Tools->ItemLinks(), New));
    EXPECT_EQ(ActiveBarWindow(), nullptr);
    // One bar listed again: the popup has just that entry.
    Long->SetHidden(false);
    RightClick(At(Tools->ItemLinks(), New));
    P = dynamic_cast<TBarToolbarsPopup*>(OpenMenu());
    ASSERT_TRUE(P);
    EXPECT_EQ(Captions(P->ItemLinks()), std::vector<std::string>{"Long"});
}

TEST_F(CustomizingPopupsTest, CustomizingPopupPreparesItsEntriesForTheLink) {
    TBarItemLink* NewL = LinkOf(Tools->ItemLinks(), New);
    TBarItemLink* BoldL = LinkOf(Tools->ItemLinks(), Bold);
    TBarItemLink* NameL = LinkOf(Tools->ItemLinks(), Name);
    ShowCustomizingPopup(Manager, NewL, TPoint(300, 300));
    TBarCustomizingPopup* P = ActiveCustomizingPopup();
    ASSERT_TRUE(P);
    EXPECT_EQ(CustomizingPopupLink(), NewL);
    EXPECT_EQ(Captions(P->ItemLinks()),
              (std::vector<std::string>{"&Reset", "&Delete", "&Name:", "Defa&ult style", "&Text Only (Always)",
                                        "Text &Only (in Menus)", "Image &and Text", "Begin a &Group"}));
    // The first link of its bar cannot begin a group; the button's own style is checked.
    EXPECT_FALSE(P->Entry(7)->Enabled());
    EXPECT_TRUE(static_cast<TBarButton*>(P->Entry(3))->Down());
    EXPECT_EQ(static_cast<TBarEdit*>(P->Entry(2))->Text(), QStringLiteral("New"));
    P->CloseMenu();
    Pump();
    EXPECT_EQ(ActiveCustomizingPopup(), nullptr);
    // A second link with a user style: its entry is checked, "Begin a Group" is enabled.
    BoldL->SetUserPaintStyle(psCaptionGlyph);
    ShowCustomizingPopup(Manager, BoldL, TPoint(300, 300));
    P = ActiveCustomizingPopup();
    ASSERT_TRUE(P);
    EXPECT_TRUE(P->Entry(7)->Enabled());
    EXPECT_FALSE(static_cast<TBarButton*>(P->Entry(7))->Down());
    EXPECT_TRUE(static_cast<TBarButton*>(P->Entry(6))->Down());
    EXPECT_FALSE(static_cast<TBarButton*>(P->Entry(3))->Down());
    P->CloseMenu();
    Pump();
    // An item without paint styles: all four disabled, only the default checked.
    ShowCustomizingPopup(Manager, NameL, TPoint(300, 300));
    P = ActiveCustomizingPopup();
    ASSERT_TRUE(P);
    for (int Tag = 3; Tag <= 6; ++Tag) EXPECT_FALSE(P->Entry(Tag)->Enabled()) << Tag;
    EXPECT_TRUE(static_cast<TBarButton*>(P->Entry(3))->Down());
    EXPECT_TRUE(static_cast<TBarButton*>(P->Entry(7))->Down());  // Name begins a group
    P->CloseMenu();
}

TEST_F(CustomizingPopupsTest, CustomizingPopupEntriesChangeTheLink) {
    TBarItemLink* BoldL = LinkOf(Tools->ItemLinks(), Bold);
    ShowCustomizingPopup(Manager, BoldL, TPoint(300, 300));
    TBarCustomizingPopup* P = ActiveCustomizingPopup();
    ASSERT_TRUE(P);
    P->Entry(4)->Click();
    EXPECT_EQ(BoldL->UserPaintStyle(), psCaption);
    EXPECT_TRUE(BoldL->UserDefine().Contains(udPaintStyle));
    P->Entry(7)->Click();
    EXPECT_TRUE(BoldL->BeginGroup());
    // The name: a text becomes the user caption; an empty one keeps it and shows the error.
    auto* E = static_cast<TBarEdit*>(P->Entry(2));
    E->SetText(QStringLiteral("Fett"));
    EXPECT_EQ(BoldL->Caption(), QStringLiteral("Fett"));
    std::vector<QString> Boxes;
    SetModalHook([&](const TModalEvent& Ev) {
        if (Ev.Kind == TModalKind::MessageBox && Ev.Phase == TModalPhase::Opened) {
            Boxes.push_back(Ev.Text);
            Ev.Close(IDOK);
        }
    });
    E->SetText(QString());
    SetModalHook(nullptr);
    EXPECT_EQ(Boxes, std::vector<QString>{QStringLiteral("A command name cannot be blank. Please enter a name.")});
    EXPECT_EQ(BoldL->Caption(), QStringLiteral("Fett"));
    EXPECT_EQ(ActiveCustomizingPopup(), nullptr);  // closed before the message
    Pump();
    // Reset drops every user change; Delete frees the link.
    ShowCustomizingPopup(Manager, BoldL, TPoint(300, 300));
    P = ActiveCustomizingPopup();
    ASSERT_TRUE(P);
    P->Entry(0)->Click();
    EXPECT_TRUE(BoldL->UserDefine().Empty());
    EXPECT_EQ(BoldL->Caption(), QStringLiteral("Bold"));
    const int Before = Tools->ItemLinks()->Count();
    P->Entry(1)->Click();
    EXPECT_EQ(Tools->ItemLinks()->Count(), Before - 1);
    EXPECT_EQ(LinkOf(Tools->ItemLinks(), Bold), nullptr);
    EXPECT_EQ(CustomizingPopupLink(), nullptr);
    P->CloseMenu();
}

namespace {
class QuickCustomizeTest : public CustomizingPopupsTest {
public:
    void SetUp() override {
        CustomizingPopupsTest::SetUp();
        Manager->SetStyle(bmsEnhanced);
        Pump();
        L = Window(Long);
    }
    void ClickMark() {
        const TRect R = L->GetMarkRect();
        TPoint P((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
        ::ClientToScreen(L->Handle(), &P);
        Click(P);
    }
    TBarControl* L = nullptr;
};
}  // namespace

TEST_F(QuickCustomizeTest, TheMarkOpensTheHiddenItemsAndAddOrRemoveButtons) {
    ASSERT_TRUE(L && L->ItemsHidden);
    int Placed = 0;
    while (Placed < 30 && !IsRectEmpty(&Long->ItemLinks()->Items(Placed)->ItemRect)) ++Placed;
    ASSERT_GT(Placed, 0);
    ASSERT_LT(Placed, 30);
    ClickMark();
    TBarQuickControl* Q = BarQuickControl();
    ASSERT_TRUE(Q);
    EXPECT_EQ(L->MarkState(), 2);
    EXPECT_TRUE(IsWindowVisible(Q->Handle()));
    // Exactly the buttons that did not fit, in order, then "Add or Remove Buttons" in a group.
    TBarItemLinks* QL = Q->Links();
    ASSERT_EQ(QL->Count(), 30 - Placed + 1);
    for (int I = 0; I < 30 - Placed; ++I) {
        EXPECT_EQ(QL->Items(I)->Item(), Long->ItemLinks()->Items(Placed + I)->Item()) << I;
        EXPECT_EQ(QL->Items(I)->BaseLink(), Long->ItemLinks()->Items(Placed + I)) << I;
    }
    EXPECT_EQ(QL->Items(30 - Placed)->Item(), Q->AddRemoveItem());
    EXPECT_TRUE(QL->Items(30 - Placed)->BeginGroup());
    EXPECT_EQ(Q->AddRemoveItem()->Caption(), QStringLiteral("&Add or Remove Buttons"));
    // Below the shortened horizontal bar, its right edge at the mark's.
    TRect QR, MR = L->GetMarkRect();
    GetWindowRect(Q->Handle(), &QR);
    TPoint MarkBR(MR.Right, MR.Bottom);
    ::ClientToScreen(L->Handle(), &MarkBR);
    EXPECT_EQ(QR.Top, MarkBR.Y);
    EXPECT_EQ(QR.Right, MarkBR.X);
    // Clicking the mark again closes it.
    ClickMark();
    Pump();
    EXPECT_EQ(BarQuickControl(), nullptr);
    EXPECT_NE(L->MarkState(), 2);
}

TEST_F(QuickCustomizeTest, AddOrRemoveButtonsSwitchesAToolbarButtonAndStaysOpen) {
    ClickMark();
    TBarQuickControl* Q = BarQuickControl();
    ASSERT_TRUE(Q);
    Click(At(Q->Links(), Q->AddRemoveItem()));
    TBarSubMenuControl* M = Menu(Q->AddRemoveItem());
    ASSERT_TRUE(M);
    TBarItemLinks* AL = Q->AddRemoveItem()->ItemLinks();
    // One entry per toolbar link, each standing for its link, then "Customize..." in a group.
    ASSERT_EQ(AL->Count(), 31);
    EXPECT_EQ(AL->Items(0)->Data(), Long->ItemLinks()->Items(0));
    EXPECT_EQ(AL->Items(30)->Item()->Caption(), QStringLiteral("&Customize..."));
    EXPECT_TRUE(AL->Items(30)->BeginGroup());
    ASSERT_TRUE(AL->Items(0)->Control());
    EXPECT_EQ(AL->Items(0)->Control()->GetCaption(), QStringLiteral("Button0"));
    // Unchecking the first entry hides Button0 at once; the menu stays open.
    TBarItemLink* B0 = Long->ItemLinks()->Items(0);
    ASSERT_TRUE(B0->Visible());
    Click(At(AL, AL->Items(0)->Item(), 30, -1));
    EXPECT_FALSE(B0->Visible());
    EXPECT_EQ(Menu(Q->AddRemoveItem()), M);
    ASSERT_TRUE(BarQuickControl());
    // Checking it again shows it.
    Click(At(AL, AL->Items(0)->Item(), 30, -1));
    EXPECT_TRUE(B0->Visible());
    EXPECT_TRUE(Menu(Q->AddRemoveItem()));
}

TEST_F(QuickCustomizeTest, AddOrRemoveButtonsEntriesShowTheirButtonsPictures) {
    // A glyph of a colour; its bottom-left pixel (the transparent colour) white.
    auto Picture = [](TColor C, TBitmap& B) {
        B.SetSize(16, 16);
        B.Canvas()->Brush()->SetColor(C);
        B.Canvas()->FillRect(TRect(0, 0, 16, 16));
        B.Canvas()->SetPixels(0, 15, clWhite);
    };
    TBitmap Red, Green, Blue;
    Picture(clRed, Red);
    Picture(clLime, Green);
    Picture(clBlue, Blue);
    auto* IL = new TImageList(Form);
    IL->Add(&Blue, nullptr);
    Manager->SetImages(IL);
    TBarItemLinks* LL = Long->ItemLinks();
    LL->Items(0)->Item()->SetGlyph(&Red);        // the item's glyph
    LL->Items(1)->Item()->SetImageIndex(0);      // the manager's image
    LL->Items(2)->Item()->SetGlyph(&Red);
    LL->Items(2)->SetUserGlyph(&Green);          // the link's own glyph wins
    Pump();
    ClickMark();
    TBarQuickControl* Q = BarQuickControl();
    ASSERT_TRUE(Q);
    Click(At(Q->Links(), Q->AddRemoveItem()));
    TBarSubMenuControl* M = Menu(Q->AddRemoveItem());
    ASSERT_TRUE(M);
    M->Update();
    TBarItemLinks* AL = Q->AddRemoveItem()->ItemLinks();
    struct TCase {
        int Entry;
        QRgb Shown, NotShown;
    } Cases[] = {{0, 0xFF0000, 0x00FF00}, {1, 0x0000FF, 0xFF0000}, {2, 0x00FF00, 0xFF0000}, {3, 0, 0xFF0000}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Entry);
        TBarItemControl* E = AL->Items(C.Entry)->Control();
        ASSERT_TRUE(E);
        EXPECT_EQ(E->HasGlyph(), C.Shown != 0);
        const TRect R = AL->Items(C.Entry)->ItemRect;
        if (C.Shown) { EXPECT_GT(Count(M, R, C.Shown), 100); }
        EXPECT_EQ(Count(M, R, C.NotShown), 0);
    }
    Key(VK_ESCAPE);
}

TEST_F(QuickCustomizeTest, SelectingInAnotherToolbarClosesTheQuickBarAfter200Ms) {
    ClickMark();
    ASSERT_TRUE(BarQuickControl());
    MoveTo(At(Tools->ItemLinks(), New));
    Wait(199);
    EXPECT_TRUE(BarQuickControl());
    Wait(1);
    EXPECT_EQ(BarQuickControl(), nullptr);
    EXPECT_EQ(L->MarkState(), 0);
}

TEST_F(CustomizingPopupsTest, ClosingTheItemPopupClearsTheSelectionOnlyAtDesignTime) {
    // Customizing at run time: the right-clicked item stays selected for the dialog.
    Manager->SetCustomizing(true);
    Pump();
    TBarItemControl* C = LinkOf(Tools->ItemLinks(), Bold)->Control();
    Window(Tools)->SelectControl(C);
    ShowCustomizingPopup(Manager, LinkOf(Tools->ItemLinks(), Bold), TPoint(300, 300));
    ASSERT_TRUE(ActiveCustomizingPopup());
    ActiveCustomizingPopup()->CloseMenu();
    Pump();
    EXPECT_EQ(Window(Tools)->Selected(), C);
    EXPECT_EQ(Manager->SelectedControl(), C);
    Manager->SetCustomizing(false);
    Pump();

    // A form being designed: its manager customizes without the customizing mode.
    auto* D = new TForm(Application, TCustomForm::TCreateNew{});
    D->AfterConstruction();
    D->SetBounds(150, 420, 300, 120);
    D->SetDesigning(true);
    auto* DM = new TBarManager(D);
    DM->SetStyle(bmsStandard);
    ASSERT_TRUE(DM->Designing());
    TBar* Bar = DM->Bars()->Add();
    Bar->SetDockingStyle(dsTop);
    auto* One = new TBarButton(D);
    One->SetCaption(QStringLiteral("One"));
    auto* Two = new TBarButton(D);
    Two->SetCaption(QStringLiteral("Two"));
    Link(Bar->ItemLinks(), One);
    Link(Bar->ItemLinks(), Two);
    Bar->SetVisible(true);
    D->Show();
    Pump();
    ASSERT_TRUE(Window(Bar));
    // The second link: the first one's selection is not what the rule looks at.
    TBarItemControl* TwoC = LinkOf(Bar->ItemLinks(), Two)->Control();
    Window(Bar)->SelectControl(TwoC);
    ASSERT_EQ(DM->SelectedControl(), TwoC);
    ShowCustomizingPopup(DM, LinkOf(Bar->ItemLinks(), Two), TPoint(300, 300));
    TBarCustomizingPopup* P = ActiveCustomizingPopup();
    ASSERT_TRUE(P);
    EXPECT_TRUE(P->Entry(8));  // the design-time entries are there
    P->CloseMenu();
    Pump();
    EXPECT_EQ(Window(Bar)->Selected(), nullptr);
    EXPECT_EQ(DM->SelectedControl(), nullptr);
    // Another control selected meanwhile: it stays.
    TBarItemControl* OneC = LinkOf(Bar->ItemLinks(), One)->Control();
    ShowCustomizingPopup(DM, LinkOf(Bar->ItemLinks(), Two), TPoint(300, 300));
    ASSERT_TRUE(ActiveCustomizingPopup());
    Window(Bar)->SelectControl(OneC);
    ActiveCustomizingPopup()->CloseMenu();
    Pump();
    EXPECT_EQ(Window(Bar)->Selected(), OneC);
}
