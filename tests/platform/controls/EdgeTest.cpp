// Controls at the edges of their rules: the second radio group and second default item of a menu, a
// shortcut deep in sub-menus, radio buttons' clicks from code and from a resource, and scroll-bar limits.
#include "ControlsSupport.h"

#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Menus.h"
#include "platform/core/FormResources.h"

namespace {
class EdgeTest : public ControlsTest {
public:
    TMenuItem* Item(TMenuItem* Parent, const QString& Caption, int Group = -1) {
        auto* I = new TMenuItem(Form);
        I->SetCaption(Caption);
        if (Group >= 0) {
            I->SetRadioItem(true);
            I->SetGroupIndex(Byte(Group));
        }
        I->OnClick = [this, I](TObject*) { Log.push_back(I->Caption().toStdString()); };
        Parent->Add(I);
        return I;
    }
    std::vector<std::string> Log;
};

std::vector<bool> CheckedOf(std::initializer_list<TMenuItem*> Items) {
    std::vector<bool> R;
    for (TMenuItem* I : Items) R.push_back(I->Checked());
    return R;
}
}  // namespace

TEST_F(EdgeTest, MenuRadioGroupsAndDefaultItemsKeepToTheirOwnRule) {
    auto* Menu = new TPopupMenu(Form);
    TMenuItem* P = Menu->Items();
    TMenuItem* A1 = Item(P, QStringLiteral("A1"), 1);
    TMenuItem* A2 = Item(P, QStringLiteral("A2"), 1);
    TMenuItem* B1 = Item(P, QStringLiteral("B1"), 2);
    TMenuItem* B2 = Item(P, QStringLiteral("B2"), 2);
    TMenuItem* Plain = Item(P, QStringLiteral("Plain"));
    A1->SetChecked(true);
    B1->SetChecked(true);
    Plain->SetChecked(true);
    EXPECT_EQ(CheckedOf({A1, A2, B1, B2, Plain}), (std::vector<bool>{true, false, true, false, true}));
    // Checking in the second group leaves the first group and a plain checked item alone.
    B2->SetChecked(true);
    EXPECT_EQ(CheckedOf({A1, A2, B1, B2, Plain}), (std::vector<bool>{true, false, false, true, true}));
    A2->SetChecked(true);
    EXPECT_EQ(CheckedOf({A1, A2, B1, B2, Plain}), (std::vector<bool>{false, true, false, true, true}));
    // The same group index under another parent is another group.
    TMenuItem* Sub = Item(P, QStringLiteral("Sub"));
    TMenuItem* S1 = Item(Sub, QStringLiteral("S1"), 1);
    S1->SetChecked(true);
    EXPECT_TRUE(A2->Checked());
    EXPECT_TRUE(S1->Checked());

    // A second default item takes the mark from the first; one under another parent does not.
    A1->SetDefault(true);
    EXPECT_TRUE(A1->Default());
    B1->SetDefault(true);
    EXPECT_FALSE(A1->Default());
    EXPECT_TRUE(B1->Default());
    S1->SetDefault(true);
    EXPECT_TRUE(B1->Default());
    EXPECT_TRUE(S1->Default());
}

TEST_F(EdgeTest, ShortcutOfAnItemTwoSubMenusDownRunsThatItem) {
    auto* Edit = Add<TEdit>(10, 10, 150, 21);
    auto* Menu = new TPopupMenu(Form);
    Edit->SetPopupMenu(Menu);
    TMenuItem* Top = Item(Menu->Items(), QStringLiteral("Top"));
    TMenuItem* Middle = Item(Top, QStringLiteral("Middle"));
    Item(Middle, QStringLiteral("Other"))->SetShortCut(ShortCut('J', TShiftState{ssCtrl}));
    TMenuItem* Deep = Item(Middle, QStringLiteral("Deep"));
    Deep->SetShortCut(ShortCut('K', TShiftState{ssCtrl}));
    ShowForm();
    Edit->SetFocus();
    Pump();
    KeyWith({VK_CONTROL}, 'K');
    EXPECT_EQ(Log, std::vector<std::string>{"Deep"});
    EXPECT_EQ(Edit->Text(), QString());
}

TEST_F(EdgeTest, RadioButtonClicksOnceWhenCheckedFromCodeAndNeverWhenLoadedOrUnchecked) {
    auto* R1 = Add<TRadioButton>(10, 10, 100, 17);
    auto* R2 = Add<TRadioButton>(10, 40, 100, 17);
    int Clicks1 = 0, Clicks2 = 0;
    R1->OnClick = [&](TObject*) { ++Clicks1; };
    R2->OnClick = [&](TObject*) { ++Clicks2; };
    ShowForm();
    R1->SetCheckedValue(true);
    EXPECT_EQ(Clicks1, 1);
    R1->SetCheckedValue(true);  // already checked
    EXPECT_EQ(Clicks1, 1);
    // Checking the second unchecks the first without a click of the first.
    R2->SetCheckedValue(true);
    EXPECT_EQ(Clicks2, 1);
    EXPECT_EQ(Clicks1, 1);
    EXPECT_FALSE(R1->Checked());
    R2->SetCheckedValue(false);
    EXPECT_EQ(Clicks2, 1);
    // Loading the checked state from a resource is no click.
    ReadComponentFromText(QStringLiteral("object R: TRadioButton\n  Caption = 'Opcja'\n  Checked = True\nend\n"), R1);
    EXPECT_TRUE(R1->Checked());
    EXPECT_EQ(Clicks1, 1);
    EXPECT_EQ(SendMessage(R1->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(EdgeTest, ScrollBarStopsAtTheLastPageAndReportsOnlyRealChanges) {
    auto* SB = Add<TScrollBar>(10, 10, 200, 17);
    SB->SetPageSize(10);
    SB->SetLargeChange(10);
    int Changes = 0;
    SB->OnChange = [&](TObject*) { ++Changes; };
    ShowForm();
    SB->SetFocus();
    Pump();
    ASSERT_EQ(SB->Max(), 100);
    // Max 100 with a page of 10: the last position is 91, from the end key and from paging alike.
    Key(VK_END);
    EXPECT_EQ(SB->Position(), 91);
    EXPECT_EQ(SendMessage(SB->Handle(), SBM_GETPOS, 0, 0), 91);
    Key(VK_HOME);
    EXPECT_EQ(SB->Position(), 0);
    Changes = 0;
    std::vector<int> Positions;
    for (int I = 0; I < 11; ++I) {
        Key(VK_NEXT);
        Positions.push_back(SB->Position());
    }
    EXPECT_EQ(Positions, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 91, 91}));
    EXPECT_EQ(Changes, 10);  // the last page moved nothing
    // SetParams: a moved position is one change; the same values again are none.
    Changes = 0;
    SB->SetParams(40, 0, 100);
    EXPECT_EQ(Changes, 1);
    SB->SetParams(40, 0, 100);
    SB->SetParams(40, 0, 120);  // a new range alone does not move the position
    EXPECT_EQ(Changes, 1);
    // Loading from a resource changes nothing that reports.
    Changes = 0;
    ReadComponentFromText(QStringLiteral("object S: TScrollBar\n  Max = 50\n  Position = 20\nend\n"), SB);
    EXPECT_EQ(SB->Position(), 20);
    EXPECT_EQ(SB->Max(), 50);
    EXPECT_EQ(Changes, 0);
}

TEST_F(EdgeTest, SizeLimitsMadeOnFirstUseStillHoldForBothKindsOfControl) {
    // Limits are made when first asked for: a label (no window) and a panel given a window, each
    // without limits first, then held to them at exactly the limit and beyond it.
    auto* L = Add<TLabel>(10, 10, 50, 20);
    L->SetAutoSize(false);
    auto* P = Add<TPanel>(10, 40, 100, 50);
    P->HandleNeeded();
    for (TControl* C : {static_cast<TControl*>(L), static_cast<TControl*>(P)}) {
        SCOPED_TRACE(C->ClassName().toStdString());
        C->SetBounds(C->Left(), C->Top(), 300, 200);
        EXPECT_EQ(C->Width(), 300);  // no limits yet
        TSizeConstraints* K = C->Constraints();
        ASSERT_NE(K, nullptr);
        EXPECT_EQ(C->Constraints(), K);  // made once
        K->SetMaxWidth(120);
        K->SetMinHeight(30);
        const struct {
            int W, H, WantW, WantH;
        } Cases[] = {{120, 30, 120, 30}, {121, 29, 120, 30}, {60, 80, 60, 80}};
        for (const auto& T : Cases) {
            C->SetBounds(C->Left(), C->Top(), T.W, T.H);
            EXPECT_EQ(C->Width(), T.WantW) << T.W;
            EXPECT_EQ(C->Height(), T.WantH) << T.H;
        }
    }
}

TEST_F(EdgeTest, ACanvasMadeOnFirstUseBelongsToItsControl) {
    auto* L = Add<TLabel>(10, 10, 50, 20);
    auto* P = Add<TPanel>(10, 40, 100, 50);
    TCanvas* LC = L->Canvas();
    TCanvas* PC = P->Canvas();
    ASSERT_NE(LC, nullptr);
    ASSERT_NE(PC, nullptr);
    EXPECT_EQ(L->Canvas(), LC);
    EXPECT_EQ(P->Canvas(), PC);
    EXPECT_EQ(static_cast<TControlCanvas*>(PC)->Control(), P);
    EXPECT_EQ(static_cast<TControlCanvas*>(LC)->Control(), L);
    // A panel that never asked for its canvas still paints (the canvas is made then) and is freed cleanly.
    auto* Q = Add<TPanel>(120, 40, 60, 50);
    Form->Show();
    Application->ProcessMessages();
    EXPECT_NE(Q->Canvas(), nullptr);
    FreeObject(Q);
}

namespace {
const UINT CM_PROBE = WM_USER + 0x3F1;
// A panel that handles a message of its own, and one below it that handles it too and passes it on.
class TProbePanel : public TPanel {
public:
    using inherited = TPanel;
    using TPanel::TPanel;
    static const TMessageMap& StaticMessageMap();
    const TMessageMap& MessageMap() const override { return StaticMessageMap(); }
    int Probes = 0;
    void CMProbe(TMessage& M) {
        ++Probes;
        M.Result += 7;
    }
};
BEGIN_MESSAGE_MAP(TProbePanel, TPanel)
    MESSAGE_HANDLER(CM_PROBE, CMProbe)
END_MESSAGE_MAP

class TProbeChild : public TProbePanel {
public:
    using inherited = TProbePanel;
    using TProbePanel::TProbePanel;
    static const TMessageMap& StaticMessageMap();
    const TMessageMap& MessageMap() const override { return StaticMessageMap(); }
    int Own = 0;
    void CMProbe(TMessage& M) {
        ++Own;
        M.Result += 100;
        INHERITED_MESSAGE(M);
    }
};
BEGIN_MESSAGE_MAP(TProbeChild, TProbePanel)
    MESSAGE_HANDLER(CM_PROBE, CMProbe)
END_MESSAGE_MAP
}  // namespace

TEST_F(EdgeTest, EachClassGetsItsOwnHandlerWhicheverAskedFirst) {
    // The same message to a class without a handler, one with, and one below that passes it on, taking
    // turns: each answers by its own map every time.
    auto* Plain = Add<TPanel>(0, 0, 10, 10);
    auto* Probe = new TProbePanel(Form);
    auto* Child = new TProbeChild(Form);
    for (int Round = 0; Round < 3; ++Round) {
        EXPECT_EQ(Plain->Perform(CM_PROBE, 0, 0), 0);
        EXPECT_EQ(Probe->Perform(CM_PROBE, 0, 0), 7);
        EXPECT_EQ(Child->Perform(CM_PROBE, 0, 0), 107);
        // Another message to the same controls still finds the common handlers.
        Probe->SetCaption(QStringLiteral("p%1").arg(Round));
        EXPECT_EQ(Probe->Caption(), QStringLiteral("p%1").arg(Round));
    }
    EXPECT_EQ(Probe->Probes, 3);
    EXPECT_EQ(Child->Own, 3);
    EXPECT_EQ(Child->Probes, 3);
}
