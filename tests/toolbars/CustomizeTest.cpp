// Customizing mode and the Customize dialog on the real bar windows: opening and closing, the toolbar
// list, the command list with its categories, the options, and dragging commands onto and off bars.
#include "WindowsSupport.h"

#include "toolbars/BarCustomizingPopups.h"
#include "toolbars/BarHelpers.h"
#include "toolbars/CustomizeForm.h"

#include "platform/core/StringTable.h"
#include "platform/system/MessageBox.h"

namespace {
class CustomizeTest : public BarWindowTest {
public:
    void SetUp() override {
        BarWindowTest::SetUp();
        Manager->Categories()->Add(QStringLiteral("Plik"));
        Manager->Categories()->Add(QStringLiteral("Ukryta"));
        Manager->Categories()->Add(QStringLiteral("Narzędzia"));
        auto Cat = [this](const char* N) { return Manager->Categories()->IndexOf(QString::fromUtf8(N)); };
        Manager->SetCategoryVisible(Cat("Ukryta"), false);
        for (TBarItem* I : std::initializer_list<TBarItem*>{Open, Save, Exit}) I->SetCategory(Cat("Plik"));
        for (TBarItem* I : std::initializer_list<TBarItem*>{New, Bold, Cut, Name, Layer}) I->SetCategory(Cat("Narzędzia"));
        Copy->SetCategory(Cat("Ukryta"));
        New->SetDescription(QStringLiteral("Nowy rysunek"));
        Tools->SetAllowReset(false);
    }
    void TearDown() override {
        SetModalHook(nullptr);
        if (Manager && Manager->Customizing()) Manager->SetCustomizing(false);
        BarWindowTest::TearDown();
    }
    static TBarCustomizingForm* Dialog() { return BarCustomizingForm(); }
    static QStringList Rows(TListBox* L) {
        QStringList R;
        for (int I = 0; I < L->Items()->Count(); ++I) R << L->Items()->Strings(I);
        return R;
    }
    // A press, then two moves the drag loop sees one by one (a key between them keeps the queue from
    // merging them), then the release.
    void DragVia(TPoint From, TPoint Via, TPoint To) {
        Down(From);
        InputMouseMove(Via);
        InputKey(VK_SHIFT, true);
        InputKey(VK_SHIFT, false);
        InputMouseMove(To);
        InputMouseButton(TTestButton::Left, false, To);
        Pump();
    }
    // Drags with the left button from one screen point to another, as the display delivers it.
    void Drag(TPoint From, TPoint To, bool Ctrl = false) {
        MoveTo(From);
        Down(From);
        if (Ctrl) SetKeyDown(VK_CONTROL, true);
        TPoint Mid((From.X + To.X) / 2, (From.Y + To.Y) / 2);
        InputMouseMove(Mid);
        InputMouseMove(To);
        InputMouseButton(TTestButton::Left, false, To);
        Pump();
        if (Ctrl) SetKeyDown(VK_CONTROL, false);
    }
};
}  // namespace

TEST_F(CustomizeTest, CustomizingOpensTheDialogAndLocksTheForms) {
    int Shown = 0, Hidden = 0;
    Manager->OnShowCustomizingForm = [&](TObject*) { ++Shown; };
    Manager->OnHideCustomizingForm = [&](TObject*) { ++Hidden; };
    Manager->SetCustomizing(true);
    ASSERT_TRUE(Dialog());
    EXPECT_TRUE(Manager->Customizing());
    EXPECT_EQ(Shown, 1);
    EXPECT_FALSE(IsWindowEnabled(Form->Handle()));
    EXPECT_EQ(Dialog()->Caption(), QStringLiteral("Customize"));
    EXPECT_EQ(Dialog()->TabSheet1->Caption(), QStringLiteral(" Toolbars "));
    EXPECT_FALSE(Dialog()->TabSheet4->TabVisible());
    // A second manager cannot open another dialog meanwhile.
    auto* Other = new TForm(Application, TCustomForm::TCreateNew{});
    Other->AfterConstruction();
    auto* M2 = new TBarManager(Other);
    M2->SetCustomizing(true);
    EXPECT_FALSE(M2->Customizing());
    EXPECT_EQ(Dialog()->Manager(), Manager);
    FreeObject(Other);
    // Close: customizing ends and the form takes input again.
    Dialog()->BClose->Click();
    Pump();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_FALSE(Manager->Customizing());
    EXPECT_TRUE(IsWindowEnabled(Form->Handle()));
    EXPECT_EQ(Hidden, 1);
    // Switching off from the manager frees the dialog as well.
    Manager->SetCustomizing(true);
    ASSERT_TRUE(Dialog());
    Manager->SetCustomizing(false);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Hidden, 2);
    Manager->OnShowCustomizingForm = {};
    Manager->OnHideCustomizingForm = {};
}

// While customizing the keys are the dialog's: the customized form's shortcuts and its main menu's Alt do
// nothing.
TEST_F(CustomizeTest, KeysWhileCustomizingAreTheDialogs) {
    Manager->SetCustomizing(true);
    ASSERT_TRUE(Dialog());
    Pump();
    auto InDialog = [] {
        for (HWND H = GetFocus(); H; H = GetParent(H))
            if (H == Dialog()->Handle()) return true;
        return false;
    };
    ASSERT_TRUE(InDialog());
    InputKey(VK_CONTROL, true);
    InputKeyPress('S', 's');
    InputKey(VK_CONTROL, false);
    InputKey(VK_MENU, true);
    InputKey(VK_MENU, false);
    Pump();
    EXPECT_TRUE(Log.empty());
    EXPECT_FALSE(Window(MainMenu)->IsBarActive());
    EXPECT_EQ(ActiveBarWindow(), nullptr);
    EXPECT_TRUE(InDialog());
    // Out of customizing mode the same keys are the form's again.
    Manager->SetCustomizing(false);
    Pump();
    InputKey(VK_CONTROL, true);
    InputKeyPress('S', 's');
    InputKey(VK_CONTROL, false);
    Pump();
    EXPECT_EQ(Log, std::vector<std::string>{"click Save"});
}

TEST_F(CustomizeTest, ToolbarListShowsTogglesAndDeletes) {
    Long->SetHidden(true);
    MainMenu->SetVisible(false);
    Manager->SetCustomizing(true);
    TCheckListBox* L = Dialog()->BarsList;
    EXPECT_EQ(Rows(L), QStringList({QStringLiteral("Main menu"), QStringLiteral("Tools")}));
    EXPECT_EQ(L->ItemIndex(), 1);  // the first visible toolbar
    // Predefined-or-not: these bars were made in code, so they count as user toolbars.
    EXPECT_TRUE(Dialog()->BBarRename->Enabled());
    L->ToggleBar(1);
    EXPECT_FALSE(Tools->Visible());
    L->ToggleBar(1);
    EXPECT_TRUE(Tools->Visible());
    // The main menu cannot be closed: only a beep.
    L->ToggleBar(0);
    EXPECT_FALSE(MainMenu->Visible());
    MainMenu->SetVisible(true);
    EXPECT_FALSE(Dialog()->BBarDelete->Enabled() && L->ItemIndex() == 0);
    // Delete asks; Cancel keeps, OK removes the bar and selects the row before.
    TMessageBoxTestSink Boxes;
    L->SetItemIndex(1);
    Dialog()->UpdateBarButtons();
    Boxes.QueueAnswer(IDCANCEL);
    Dialog()->BBarDeleteClick(nullptr);
    EXPECT_EQ(Boxes.Last().Text, FmtLoadStr(39006, {QStringLiteral("Tools")}));
    EXPECT_EQ(Manager->Bars()->Count(), 3);
    Boxes.QueueAnswer(IDOK);
    Dialog()->BBarDeleteClick(nullptr);
    EXPECT_EQ(Manager->Bars()->Count(), 2);
    EXPECT_EQ(Rows(L), QStringList({QStringLiteral("Main menu")}));
    EXPECT_EQ(L->ItemIndex(), 0);
    Tools = nullptr;
}

TEST_F(CustomizeTest, NewAndRenameGoThroughTheNameEditor) {
    Manager->SetCustomizing(true);
    Manager->Bars()->Items(1)->SetName(QStringLiteral("Custom 1"));
    QString Proposed;
    SetModalHook([&](const TModalEvent& E) {
        if (E.Phase != TModalPhase::Opened || E.Kind != TModalKind::Form) return;
        auto* Ed = static_cast<TBarNameEd*>(E.Form);
        Proposed = Ed->EName->Text();
        Ed->EName->SetText(QStringLiteral("Moje"));
        E.Close(mrOk);
    });
    Dialog()->BBarNewClick(nullptr);
    EXPECT_EQ(Proposed, QStringLiteral("Custom 2"));
    TBar* B = Manager->Bars()->Items(3);
    EXPECT_EQ(B->Caption(), QStringLiteral("Moje"));
    EXPECT_EQ(B->DockingStyle(), dsNone);
    EXPECT_TRUE(B->Visible());
    EXPECT_EQ(Dialog()->BarsList->Items()->Strings(Dialog()->BarsList->ItemIndex()), QStringLiteral("Moje"));
    // Renaming keeps the row.
    SetModalHook([&](const TModalEvent& E) {
        if (E.Kind != TModalKind::Form || E.Phase != TModalPhase::Opened) return;
        static_cast<TBarNameEd*>(E.Form)->EName->SetText(QStringLiteral("Moje 2"));
        E.Close(mrOk);
    });
    Dialog()->BBarRenameClick(nullptr);
    EXPECT_EQ(B->Caption(), QStringLiteral("Moje 2"));
    EXPECT_EQ(Dialog()->BarsList->Items()->Strings(Dialog()->BarsList->ItemIndex()), QStringLiteral("Moje 2"));
}

TEST_F(CustomizeTest, CommandListFollowsTheCategoryAndOptionsFollowTheManager) {
    Manager->SetStyle(bmsEnhanced);
    Manager->SetCustomizing(true);
    TBarCustomizingForm* D = Dialog();
    // The first category (the manager's default one) holds nothing here; the hidden one is not listed.
    ASSERT_EQ(Rows(D->LCategories).mid(1), QStringList({QStringLiteral("Plik"), QStringLiteral("Narzędzia")}));
    EXPECT_EQ(D->CommandsList->Items()->Count(), 0);
    D->LCategories->SetItemIndex(1);
    D->LCategoriesClick(nullptr);
    EXPECT_EQ(Rows(D->CommandsList), QStringList({QStringLiteral("&Open"), QStringLiteral("&Save"), QStringLiteral("E&xit")}));
    D->LCategories->SetItemIndex(2);
    D->LCategoriesClick(nullptr);
    EXPECT_EQ(D->CommandsList->Items()->Count(), 5);
    D->CommandsList->SetItemIndex(0);
    D->LCommandsClick(nullptr);
    EXPECT_EQ(D->DescriptionLabel->Caption(), QStringLiteral("Nowy rysunek"));
    // Enhanced panel; the manager's setters report back; ticks write straight through.
    EXPECT_TRUE(D->EnhancedOptionsPanel->Visible());
    EXPECT_FALSE(D->StandardOptionsPanel->Visible());
    Manager->SetShowHint(false);
    EXPECT_FALSE(D->CBHint1Ex->Checked());
    EXPECT_FALSE(D->CBHint2Ex->Enabled());
    EXPECT_TRUE(D->CBHint2->Enabled());
    D->CBLargeIconsEx->SetCheckedValue(true);
    EXPECT_TRUE(Manager->LargeIcons());
    D->ComboBoxMenuAnimationsEx->SetItemIndex(3);
    D->ComboBoxMenuAnimationsClick(D->ComboBoxMenuAnimationsEx);
    EXPECT_EQ(Manager->MenuAnimations(), maSlide);
    EXPECT_EQ(D->ComboBoxMenuAnimations->ItemIndex(), 3);
    Manager->SetStyle(bmsStandard);
    EXPECT_TRUE(D->StandardOptionsPanel->Visible());
}

// The dialog disables the form, and the display gives a disabled form no pointer input; while the dialog
// is active the form's bars take it all the same: a press selects a command. A form disabled for another
// reason (a modal window) keeps its bars without input.
// An item that goes while the dialog lists it leaves the command list at once (the list never paints a
// freed item); the selection keeps its position, the new last row when the last one went.
TEST_F(CustomizeTest, AnItemThatGoesLeavesTheCommandList) {
    Manager->SetCustomizing(true);
    TBarCustomizingForm* D = Dialog();
    D->PageControl->SetActivePage(D->TabSheet2);
    D->LCategories->SetItemIndex(2);
    D->LCategoriesClick(nullptr);
    ASSERT_EQ(Rows(D->CommandsList).size(), 5);
    D->CommandsList->SetItemIndex(4);
    D->LCommandsClick(nullptr);
    FreeObject(Layer);
    Layer = nullptr;
    Pump();
    EXPECT_EQ(D->CommandsList->Items()->Count(), 4);
    EXPECT_EQ(D->CommandsList->ItemIndex(), 3);
    EXPECT_EQ(D->CommandsList->SelectedItem(), Name);
    D->CommandsList->SetItemIndex(1);
    New->SetDescription(QStringLiteral("Nowy"));
    FreeObject(New);
    New = nullptr;
    Pump();
    EXPECT_EQ(Rows(D->CommandsList), QStringList({QStringLiteral("Bold"), QStringLiteral("Cut"), QStringLiteral("Name")}));
    EXPECT_EQ(D->CommandsList->SelectedItem(), Cut);
}

TEST_F(CustomizeTest, TheDisabledFormsBarsTakeThePointerWhileCustomizing) {
    TBarItemLinks* T = Tools->ItemLinks();
    TBarControl* W = Window(Tools);
    UseManualClock();
    EnableWindow(Form->Handle(), FALSE);
    Click(At(T, New));
    EXPECT_EQ(W->Selected(), nullptr);
    EXPECT_TRUE(Log.empty());
    EnableWindow(Form->Handle(), TRUE);

    Manager->SetCustomizing(true);
    Pump();
    ASSERT_FALSE(IsWindowEnabled(Form->Handle()));
    ASSERT_EQ(GetActiveWindow(), Dialog()->Handle());
    Click(At(T, Bold));
    EXPECT_EQ(W->Selected(), LinkOf(T, Bold)->Control());
    EXPECT_EQ(GetActiveWindow(), Dialog()->Handle());
    EXPECT_TRUE(Log.empty());  // selected, not run
}

TEST_F(CustomizeTest, DraggingCommandsOntoBetweenAndOffBars) {
    Manager->SetCustomizing(true);
    Pump();
    TBarItemLinks* T = Tools->ItemLinks();
    TBarItemLinks* Lg = Long->ItemLinks();
    // From the dialog onto Tools, before Bold.
    UseManualClock();
    MoveTo(At(T, Bold, 2));
    InputMouseMove(At(T, Bold, 3));
    InputMouseButton(TTestButton::Left, false, At(T, Bold, 3));
    BarCustomizeDragItem(Manager, Copy, nullptr);
    ASSERT_EQ(T->Count(), 6);
    EXPECT_EQ(T->Items(1)->Item(), Copy);
    Pump();
    // Moved to the long bar (after its first button), then copied back with Ctrl.
    TBarItemLink* L = T->Items(1);
    const TPoint OnLong = At(Lg, Lg->Items(0)->Item(), 18);
    InputMouseMove(OnLong);
    InputMouseButton(TTestButton::Left, false, OnLong);
    BarCustomizeDragItem(Manager, Copy, L);
    EXPECT_EQ(T->Count(), 5);
    ASSERT_TRUE(LinkOf(Lg, Copy));
    Pump();
    SetKeyDown(VK_CONTROL, true);
    InputMouseMove(At(T, New, 2));
    InputMouseButton(TTestButton::Left, false, At(T, New, 2));
    BarCustomizeDragItem(Manager, Copy, LinkOf(Lg, Copy));
    SetKeyDown(VK_CONTROL, false);
    EXPECT_EQ(T->Items(0)->Item(), Copy);
    EXPECT_TRUE(LinkOf(Lg, Copy));
    Pump();
    // Off every bar: removed.
    const int Before = Lg->Count();
    InputMouseMove(TPoint(5, 740));
    InputMouseButton(TTestButton::Left, false, TPoint(5, 740));
    BarCustomizeDragItem(Manager, Copy, LinkOf(Lg, Copy));
    EXPECT_EQ(Lg->Count(), Before - 1);
    EXPECT_FALSE(Manager->Dragging());
    // Escape cancels.
    InputMouseMove(At(T, New, 2));
    InputKeyPress(VK_ESCAPE);
    InputMouseButton(TTestButton::Left, false, At(T, New, 2));
    BarCustomizeDragItem(Manager, Bold, T->Items(2));
    EXPECT_EQ(T->Count(), 6);
    Pump();
}

// By the pointer: a command pressed in the dialog's list and dragged onto a bar.
TEST_F(CustomizeTest, ACommandPressedInTheDialogIsDraggedOntoABar) {
    Manager->SetCustomizing(true);
    Pump();
    TBarCustomizingForm* D = Dialog();
    ASSERT_TRUE(D);
    D->SetBounds(640, 60, D->Width(), D->Height());  // clear of the form's bars
    D->PageControl->SetActivePage(D->TabSheet2);
    D->LCategories->SetItemIndex(1);
    D->LCategoriesClick(nullptr);
    Pump();
    ASSERT_EQ(D->CommandsList->Items()->Strings(2), QStringLiteral("E&xit"));
    UseManualClock();
    const TRect Row = D->CommandsList->ItemRect(2);
    TPoint From((Row.Left + Row.Right) / 2, (Row.Top + Row.Bottom) / 2);
    ::ClientToScreen(D->CommandsList->Handle(), &From);
    TBarItemLinks* T = Tools->ItemLinks();
    const int ToolsBefore = T->Count();
    // A quick move: the first position the list sees is above it, where its own tracking selects row 0.
    DragVia(From, TPoint(From.X, From.Y - 80), At(T, Bold, 3));
    ASSERT_EQ(T->Count(), ToolsBefore + 1);
    EXPECT_EQ(T->Items(1)->Item(), Exit);
    EXPECT_FALSE(Manager->Dragging());
}

// A button pressed on a bar in customizing mode: a click only selects it; a move within the drag
// rectangle is no drag; beyond it the button is dragged onto another bar, and then off every bar.
TEST_F(CustomizeTest, AButtonDraggedByThePointerMovesBetweenBarsAndLeavesOffThem) {
    Manager->SetCustomizing(true);
    Pump();
    Dialog()->SetBounds(640, 60, Dialog()->Width(), Dialog()->Height());
    UseManualClock();
    TBarItemLinks* T = Tools->ItemLinks();
    TBarItemLinks* Lg = Long->ItemLinks();
    const int ToolsBefore = T->Count(), LongBefore = Lg->Count(), BoldLinks = Bold->GetLinkCount();
    const int Half = GetSystemMetrics(SM_CXDRAG) / 2;
    // Within the drag rectangle, exactly at its edge: still a click.
    DragVia(At(T, Bold), At(T, Bold, -1, -1), TPoint(At(T, Bold).X + Half, At(T, Bold).Y));
    EXPECT_EQ(T->Count(), ToolsBefore);
    EXPECT_EQ(Window(Tools)->Selected(), LinkOf(T, Bold)->Control());
    EXPECT_EQ(GetCapture(), nullptr);
    // Onto the right half of the long bar's first button (after it): moved, not copied.
    const TPoint OnLong = At(Lg, Lg->Items(0)->Item(), Lg->Items(0)->ItemRect.Width() - 3);
    DragVia(At(T, Bold), TPoint(At(T, Bold).X + Half + 1, At(T, Bold).Y), OnLong);
    EXPECT_EQ(T->Count(), ToolsBefore - 1);
    EXPECT_EQ(LinkOf(T, Bold), nullptr);
    ASSERT_TRUE(LinkOf(Lg, Bold));
    EXPECT_EQ(LinkOf(Lg, Bold)->Index(), 1);
    EXPECT_EQ(Lg->Count(), LongBefore + 1);
    EXPECT_FALSE(Manager->Dragging());
    // Dropped where no bar is: the button goes, the command stays.
    const TPoint B = At(Lg, Bold);
    DragVia(B, TPoint(B.X, B.Y + 30), TPoint(5, 740));
    EXPECT_EQ(LinkOf(Lg, Bold), nullptr);
    EXPECT_EQ(Lg->Count(), LongBefore);
    EXPECT_EQ(Bold->GetLinkCount(), BoldLinks - 1);
}

// The press itself: the manager learns the command and its link at once and the bar holds the pointer;
// a release in place or within the drag rectangle leaves no drag state behind. Leaving the rectangle
// downwards with Ctrl copies; a disabled command is dragged like any other.
TEST_F(CustomizeTest, APressedCommandIsTheManagersDraggedCommandUntilReleased) {
    Manager->SetCustomizing(true);
    Pump();
    Dialog()->SetBounds(640, 60, Dialog()->Width(), Dialog()->Height());
    UseManualClock();
    TBarItemLinks* T = Tools->ItemLinks();
    TBarItemLinks* Lg = Long->ItemLinks();
    TBarControl* W = Window(Tools);
    const int Count = T->Count(), LongCount = Lg->Count();
    const int Half = GetSystemMetrics(SM_CYDRAG) / 2;
    const TPoint P = At(T, Bold);
    Click(P);
    EXPECT_EQ(W->Selected(), LinkOf(T, Bold)->Control());
    EXPECT_FALSE(W->DragPending());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Manager->DraggedItem(), nullptr);
    EXPECT_EQ(Manager->DraggedLink(), nullptr);

    AdvanceClock(1000);
    Down(P);
    EXPECT_TRUE(W->DragPending());
    EXPECT_EQ(Manager->DraggedItem(), Bold);
    EXPECT_EQ(Manager->DraggedLink(), LinkOf(T, Bold));
    EXPECT_EQ(GetCapture(), W->Handle());
    for (const TPoint E : {TPoint(P.X - Half, P.Y - Half), TPoint(P.X + Half, P.Y + Half)}) {
        MoveTo(E);
        EXPECT_TRUE(W->DragPending()) << E.X - P.X << "," << E.Y - P.Y;
        EXPECT_FALSE(Manager->Dragging());
    }
    Up(TPoint(P.X + Half, P.Y + Half));
    EXPECT_FALSE(W->DragPending());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Manager->DraggedItem(), nullptr);
    EXPECT_EQ(Manager->DraggedLink(), nullptr);
    EXPECT_EQ(T->Count(), Count);

    // Disabled, leaving the rectangle one pixel below it, with Ctrl: copied after the long bar's first button.
    Bold->SetEnabled(false);
    Pump();
    AdvanceClock(1000);
    SetKeyDown(VK_CONTROL, true);
    DragVia(P, TPoint(P.X, P.Y + Half + 1), At(Lg, Lg->Items(0)->Item(), Lg->Items(0)->ItemRect.Width() - 3));
    SetKeyDown(VK_CONTROL, false);
    ASSERT_TRUE(LinkOf(Lg, Bold));
    EXPECT_EQ(LinkOf(Lg, Bold)->Index(), 1);
    EXPECT_TRUE(LinkOf(T, Bold));
    EXPECT_EQ(T->Count(), Count);
    EXPECT_EQ(Lg->Count(), LongCount + 1);
    EXPECT_FALSE(Manager->Dragging());
    EXPECT_EQ(Manager->DraggedItem(), nullptr);
    EXPECT_TRUE(Log.empty());
}

TEST_F(CustomizeTest, DropRulesOfTheModel) {
    TBarItemLinks* T = Tools->ItemLinks();
    // Before a link that starts a group: the new link takes the group start.
    TBarItemLink* Cutl = T->Items(2);
    ASSERT_TRUE(Cutl->OwnBeginGroup());
    TBarItemLink* N = DropBarCommand(T, Copy, nullptr, Cutl, true, true);
    EXPECT_EQ(N->Index(), 2);
    EXPECT_TRUE(N->OwnBeginGroup());
    EXPECT_FALSE(Cutl->OwnBeginGroup());
    // After: the next index; a move frees the dragged link and keeps its settings.
    TBarItemLink* B = T->Items(1);
    B->SetUserCaption(QStringLiteral("Gruby"));
    TBarItemLink* M = DropBarCommand(Long->ItemLinks(), Bold, B, Long->ItemLinks()->Items(0), false, false);
    EXPECT_EQ(M->Index(), 1);
    EXPECT_EQ(M->UserCaption(), QStringLiteral("Gruby"));
    EXPECT_EQ(T->Count(), 5);
    EXPECT_EQ(M->RecentIndex(), 0);
    // On the separator of a group (Outside), in its second half: before the link, taking its group.
    TBarItemLink* G = LinkOf(T, Name);
    ASSERT_TRUE(G->OwnBeginGroup());
    const int At = G->Index();
    TBarItemLink* S = DropBarCommand(T, Copy, nullptr, G, false, true, true);
    EXPECT_EQ(S->Index(), At);
    EXPECT_TRUE(S->OwnBeginGroup());
    EXPECT_FALSE(G->OwnBeginGroup());
}

// The insertion mark while a command is dragged: at the near edge of the control before which it would
// go, at the far edge of a control that ends a group, inverted so that it leaves nothing behind; none
// beside the dragged link's own place until Ctrl makes the drop a copy.
TEST_F(CustomizeTest, TheInsertionMarkShowsWhereTheCommandGoes) {
    Manager->SetCustomizing(true);
    Pump();
    UseManualClock();
    TBarItemLinks* T = Tools->ItemLinks();
    TBarControl* W = Window(Tools);
    const TRect B = LinkOf(T, Bold)->ItemRect;
    const TRect N = LinkOf(T, New)->ItemRect;
    const int Mid = (B.Top + B.Bottom) / 2;
    // The stem of the mark: two columns two and three pixels from its left.
    struct TSpot {
        int X, Y;
    };
    const TSpot NearBold{B.Left + 2, Mid}, FarBold{B.Right - 4, Mid}, NearNew{N.Left + 2, Mid}, FarNew{N.Right - 4, Mid};
    const QRgb Plain[4] = {Pixel(W, NearBold.X, NearBold.Y), Pixel(W, FarBold.X, FarBold.Y),
                           Pixel(W, NearNew.X, NearNew.Y), Pixel(W, FarNew.X, FarNew.Y)};
    auto Inverted = [&](const TSpot& S, QRgb Was) { return Pixel(W, S.X, S.Y) == (~Was & 0xFFFFFF); };
    std::vector<std::string> Seen;
    auto Look = [&](const char* Name) {
        std::string R = Name;
        R += Inverted(NearBold, Plain[0]) ? " nearBold" : "";
        R += Inverted(FarBold, Plain[1]) ? " farBold" : "";
        R += Inverted(NearNew, Plain[2]) ? " nearNew" : "";
        R += Inverted(FarNew, Plain[3]) ? " farNew" : "";
        Seen.push_back(R);
    };
    auto Steps = std::make_shared<std::vector<std::function<void()>>>();
    SetWaitHandler([Steps] {
        if (Steps->empty()) return false;
        auto F = Steps->front();
        Steps->erase(Steps->begin());
        F();
        return true;
    });
    // From the dialog: first half of Bold (before it), its second half (Cut starts a group after it:
    // the far edge of Bold), then off the bars.
    MoveTo(At(T, New, 2));
    *Steps = {[&] { InputMouseMove(At(T, Bold, 3)); }, [&] { Look("first half"); },
              [&] { InputMouseMove(At(T, Bold, B.Width() - 3)); }, [&] { Look("second half"); },
              [&] { InputMouseMove(TPoint(5, 740)); }, [&] { Look("off"); },
              [&] { InputMouseButton(TTestButton::Left, false, TPoint(5, 740)); }};
    BarCustomizeDragItem(Manager, Copy, nullptr);
    EXPECT_EQ(Seen, (std::vector<std::string>{"first half nearBold", "second half farBold", "off"}));
    EXPECT_FALSE(LinkOf(T, Copy));
    Pump();
    // Bold's own link over New's second half (it would stay where it is): no mark; Ctrl makes it a copy
    // and the mark shows at once at Bold's near edge; released, it goes again.
    Seen.clear();
    MoveTo(At(T, Bold, 5));
    *Steps = {[&] { InputMouseMove(At(T, New, N.Width() - 3)); }, [&] { Look("beside itself"); },
              [&] { InputKey(VK_CONTROL, true); }, [&] { Look("ctrl"); },
              [&] { InputKey(VK_CONTROL, false); }, [&] { Look("ctrl up"); },
              [] { InputKeyPress(VK_ESCAPE); }};
    BarCustomizeDragItem(Manager, Bold, LinkOf(T, Bold));
    SetWaitHandler(nullptr);
    EXPECT_EQ(Seen, (std::vector<std::string>{"beside itself", "ctrl nearBold", "ctrl up"}));
    EXPECT_EQ(LinkOf(T, Bold)->Index(), 1);
    Pump();
    // Nothing is left on the bar once the drag is over.
    EXPECT_EQ(Pixel(W, NearBold.X, NearBold.Y), Plain[0]);
    EXPECT_EQ(Pixel(W, FarBold.X, FarBold.Y), Plain[1]);
}

// In customizing mode the selected edit item is resized by dragging either side: the width follows the
// pointer (never below 20 pixels) and becomes the link's own width when the button is released.
TEST_F(CustomizeTest, AnEditItemIsResizedByItsSides) {
    Manager->SetCustomizing(true);
    Pump();
    UseManualClock();
    AdvanceClock(1000);
    TBarItemLinks* T = Tools->ItemLinks();
    TBarControl* W = Window(Tools);
    TBarItemLink* L = LinkOf(T, Name);
    // The dialog keeps the form disabled; the bar takes the pointer all the same.
    ASSERT_FALSE(IsWindowEnabled(Form->Handle()));
    Down(At(T, Name));
    Up(At(T, Name));
    ASSERT_EQ(W->Selected(), L->Control());
    EXPECT_EQ(WindowAtPoint(At(T, Name)), W->Handle());  // selected only: no in-place editor
    auto* E = dynamic_cast<TBarEditControl*>(L->Control());
    ASSERT_TRUE(E);
    const int Cap = E->GetCaptionWidth();
    const int Count = T->Count();
    // Beside the sizing zone nothing happens; 3 pixels inside the right side the zone begins.
    TRect R = L->ItemRect;
    MoveTo(At(T, Name, R.Width() - 8, 5));
    EXPECT_FALSE(W->EditSizing());
    const TPoint Right = At(T, Name, R.Width() - 3, 5);
    MoveTo(Right);
    ASSERT_TRUE(W->EditSizing());
    Down(Right);
    MoveTo(TPoint(Right.X + 30, Right.Y));
    EXPECT_EQ(W->EditNewWidth(), 80 + 27);
    Up(TPoint(Right.X + 30, Right.Y));
    EXPECT_EQ(L->UserWidth(), 107);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(T->Count(), Count);  // no command was dragged
    Pump();
    R = L->ItemRect;
    EXPECT_EQ(R.Width(), Cap + 107);
    // The second case: from the left side, dragged far to the right: the least width, 20 pixels.
    const TPoint Left = At(T, Name, 2, 5);
    MoveTo(Left);
    ASSERT_TRUE(W->EditSizing());
    Down(Left);
    MoveTo(TPoint(Left.X + 300, Left.Y));
    EXPECT_EQ(W->EditNewWidth(), 20);
    Up(TPoint(Left.X + 300, Left.Y));
    EXPECT_EQ(L->UserWidth(), 20);
    Pump();
    EXPECT_EQ(L->ItemRect.Width(), Cap + 20);
}

TEST_F(CustomizeTest, TheDialogPassesItsActivationToTheOwnerFormOnce) {
    auto* Other = new TForm(Application, TCustomForm::TCreateNew{});
    Other->AfterConstruction();
    Other->SetBounds(10, 10, 120, 80);
    Other->Show();
    Manager->SetCustomizing(true);
    Pump();
    ASSERT_TRUE(Dialog());
    const HWND D = Dialog()->Handle(), F = Form->Handle(), O = Other->Handle();
    struct TSeen {
        HWND To;
        WPARAM W;
        LPARAM L;
    };
    std::vector<TSeen> Seen;
    HHOOK Hook = nullptr;
    Hook = SetWindowsHookEx(WH_CALLWNDPROC, [&](int Code, WPARAM W, LPARAM L) {
        if (Code == HC_ACTION && L)
            if (const auto* C = reinterpret_cast<const CWPSTRUCT*>(L); C->message == WM_ACTIVATE)
                Seen.push_back({C->hwnd, C->wParam, C->lParam});
        return CallNextHookEx(Hook, Code, W, L);
    }, nullptr, GetCurrentThreadId());
    auto SentTo = [&](HWND To) {
        std::vector<TSeen> R;
        for (const TSeen& S : Seen)
            if (S.To == To) R.push_back(S);
        return R;
    };

    // The user comes back from another window: the owner form gets the same message, the dialog stays in
    // front with the focus, and the round trip ends after one message back to the dialog.
    SetActiveWindow(O);
    ASSERT_EQ(GetActiveWindow(), O);
    Seen.clear();
    SetActiveWindow(D);
    EXPECT_EQ(GetActiveWindow(), D);
    EXPECT_EQ(GetAncestor(GetFocus(), GA_ROOT), D);
    const auto ToForm = SentTo(F);
    ASSERT_EQ(ToForm.size(), 1u);
    EXPECT_EQ(ToForm[0].W, WPARAM(WA_ACTIVE));
    EXPECT_EQ(ToForm[0].L, reinterpret_cast<LPARAM>(O));
    EXPECT_LE(SentTo(D).size(), 2u);
    EXPECT_LE(Seen.size(), 4u);

    // Sent by hand: only an activation that does not come from the owner form is passed on, unchanged.
    struct TCase {
        WPARAM W;
        HWND Lost;
        bool Passed;
    } Cases[] = {
        {WA_CLICKACTIVE, O, true},
        {MAKEWPARAM(WA_ACTIVE, 1), nullptr, true},
        {WA_ACTIVE, F, false},
        {WA_INACTIVE, O, false},
    };
    for (const TCase& C : Cases) {
        Seen.clear();
        SendMessage(D, WM_ACTIVATE, C.W, reinterpret_cast<LPARAM>(C.Lost));
        const auto Got = SentTo(F);
        ASSERT_EQ(Got.size(), C.Passed ? 1u : 0u) << C.W << " lost " << C.Lost;
        if (C.Passed) {
            EXPECT_EQ(Got[0].W, C.W);
            EXPECT_EQ(Got[0].L, reinterpret_cast<LPARAM>(C.Lost));
        }
        EXPECT_LE(Seen.size(), 3u);
        EXPECT_EQ(GetActiveWindow(), D);
    }

    // A dialog that is being destroyed passes nothing on.
    Dialog()->OnDestroy = [&](TObject*) {
        Seen.clear();
        SendMessage(D, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(O));
        EXPECT_EQ(Seen.size(), 1u);
        EXPECT_TRUE(SentTo(F).empty());
    };
    Manager->SetCustomizing(false);
    EXPECT_EQ(Dialog(), nullptr);
    UnhookWindowsHookEx(Hook);
    FreeObject(Other);
}

// A bar that does not allow customizing (the program's own forms: no reset either) keeps its buttons:
// no press selects or drags them, no right click offers to delete them, nothing is dropped onto it.
TEST_F(CustomizeTest, AFixedBarGivesUpNothingWhileCustomizing) {
    Tools->SetAllowCustomizing(false);
    Manager->SetCustomizing(true);
    Pump();
    Dialog()->SetBounds(640, 60, Dialog()->Width(), Dialog()->Height());
    UseManualClock();
    TBarItemLinks* T = Tools->ItemLinks();
    TBarItemLinks* Lg = Long->ItemLinks();
    const int Count = T->Count(), LongCount = Lg->Count();
    const TPoint P = At(T, Bold);
    AdvanceClock(1000);
    Down(P);
    EXPECT_FALSE(Window(Tools)->DragPending());
    EXPECT_EQ(Manager->DraggedItem(), nullptr);
    EXPECT_EQ(Window(Tools)->Selected(), nullptr);
    Up(P);
    // Dragged off every bar and onto the long bar: still there, nothing added.
    DragVia(P, TPoint(P.X, P.Y + 30), TPoint(5, 740));
    DragVia(P, TPoint(P.X, P.Y + 30), At(Lg, Lg->Items(0)->Item()));
    EXPECT_EQ(T->Count(), Count);
    EXPECT_TRUE(LinkOf(T, Bold));
    EXPECT_EQ(Lg->Count(), LongCount);
    // No customizing popup on the fixed bar.
    AdvanceClock(1000);
    InputMouseButton(TTestButton::Right, true, P);
    Pump();
    InputMouseButton(TTestButton::Right, false, P);
    Pump();
    EXPECT_EQ(ActiveCustomizingPopup(), nullptr);
    // A button of the long bar is dropped where the fixed bar is: the fixed bar takes nothing.
    const TPoint B = At(Lg, Lg->Items(0)->Item());
    DragVia(B, TPoint(B.X, B.Y + 30), At(T, Bold));
    EXPECT_EQ(T->Count(), Count);
    // The long bar, which allows customizing, gives its button up as before.
    DragVia(B, TPoint(B.X, B.Y + 30), TPoint(5, 740));
    EXPECT_LT(Lg->Count(), LongCount);
    EXPECT_TRUE(Log.empty());
}

// The command selected while customizing carries a two-pixel frame in the window-text colour.
TEST_F(CustomizeTest, TheSelectedCommandIsFramedWhileCustomizing) {
    Manager->SetCustomizing(true);
    Pump();
    Dialog()->SetBounds(640, 60, Dialog()->Width(), Dialog()->Height());
    UseManualClock();
    TBarItemLinks* T = Tools->ItemLinks();
    TBarControl* W = Window(Tools);
    const TRect R = LinkOf(T, Bold)->ItemRect;
    const int MidY = (R.Top + R.Bottom) / 2, MidX = (R.Left + R.Right) / 2;
    const QRgb Text = Sys(COLOR_WINDOWTEXT);
    W->Update();
    ASSERT_NE(Pixel(W, R.Left + 1, MidY), Text);
    Click(At(T, Bold));
    ASSERT_EQ(W->Selected(), LinkOf(T, Bold)->Control());
    W->Update();
    for (const TPoint P : {TPoint(R.Left, MidY), TPoint(R.Left + 1, MidY), TPoint(R.Right - 1, MidY),
                           TPoint(R.Right - 2, MidY), TPoint(MidX, R.Top), TPoint(MidX, R.Top + 1),
                           TPoint(MidX, R.Bottom - 1), TPoint(MidX, R.Bottom - 2)})
        EXPECT_EQ(Pixel(W, P.X, P.Y), Text) << P.X << "," << P.Y;
    // Another selection takes the frame with it.
    Click(At(T, New));
    W->Update();
    EXPECT_NE(Pixel(W, R.Left + 1, MidY), Text);
    const TRect N = LinkOf(T, New)->ItemRect;
    EXPECT_EQ(Pixel(W, N.Left + 1, (N.Top + N.Bottom) / 2), Text);
}
