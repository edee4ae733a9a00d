// Tree views, tab controls and page controls, status bars and progress bars; hints.
#include "ControlsSupport.h"

#include "platform/controls/Buttons.h"
#include "platform/controls/ComCtrls.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Menus.h"
#include "platform/core/FormResources.h"

#include <functional>

namespace {
// Handlers write each tree event to Log as text in the order it fires, so a test can compare a
// whole sequence at once.
class TreeTest : public ControlsTest {
public:
    // The form is not shown here, so each test chooses which nodes it makes before the tree has a
    // window and which after.
    void SetUp() override {
        ControlsTest::SetUp();
        Tree = Add<TTreeView>(10, 10, 200, 200);
        Tree->SetHideSelection(false);
        // N is null when the selection goes to no node, and the entry is then just "change ". The
        // other three handlers always expect a node.
        Tree->OnChange = [this](TObject*, TTreeNode* N) { Log.push_back("change " + (N ? N->Text() : QString()).toStdString()); };
        Tree->OnExpanded = [this](TObject*, TTreeNode* N) { Log.push_back("expanded " + N->Text().toStdString()); };
        Tree->OnCollapsed = [this](TObject*, TTreeNode* N) { Log.push_back("collapsed " + N->Text().toStdString()); };
        Tree->OnDeletion = [this](TObject*, TTreeNode* N) { Log.push_back("deleted " + N->Text().toStdString()); };
    }
    // The middle of a node's text.
    TPoint At(TTreeNode* N) {
        // With true the rectangle covers only the text, with false the whole row. The tests call
        // this after ShowForm, on nodes whose parents are open.
        TRect R = N->DisplayRect(true);
        return TPoint(R.Left + 5, (R.Top + R.Bottom) / 2);
    }
    TTreeView* Tree = nullptr;
    // Setting up a selection is logged too, so tests clear this just before the step they check.
    std::vector<std::string> Log;
};
}  // namespace

TEST_F(TreeTest, NodesBeforeAndAfterTheWindow) {
    TTreeNodes* Items = Tree->Items();
    TTreeNode* A = Items->Add(nullptr, QStringLiteral("Katalogi"));
    TTreeNode* A1 = Items->AddChild(A, QStringLiteral("Grzejniki"));
    Items->AddChild(A, QStringLiteral("Rury"));
    int Payload = 7;
    TTreeNode* B = Items->AddObject(nullptr, QStringLiteral("Dokumenty"), &Payload);
    // Expanded while there is no window yet: the node has to remember it, and the IsVisible check
    // on A1 below depends on it.
    A->SetExpanded(true);
    EXPECT_FALSE(Tree->HandleAllocated());
    ShowForm();
    // An item handle exists only once the tree has its window.
    ASSERT_TRUE(A1->ItemId());
    // Two top-level nodes and two children make 4. The window must hold the same number as Items.
    EXPECT_EQ(SendMessage(Tree->Handle(), TVM_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(Items->Count(), 4);
    // Items are numbered depth first: Katalogi 0, Grzejniki 1, Rury 2, Dokumenty 3. GetNext below
    // walks in the same order, so A is followed by its first child.
    EXPECT_EQ(Items->Item(3), B);
    EXPECT_EQ(B->Data(), &Payload);
    EXPECT_EQ(A1->Level(), 1);
    EXPECT_EQ(A1->Parent(), A);
    EXPECT_EQ(A->GetNext(), A1);
    EXPECT_TRUE(A1->IsVisible());
    // Inserted after the window exists: before a sibling, as a first child.
    TTreeNode* A0 = Items->AddChildFirst(A, QStringLiteral("Armatura"));
    // Insert puts the new node before the one given and on its level, so the top level becomes
    // Katalogi, Inne, Dokumenty.
    TTreeNode* X = Items->Insert(B, QStringLiteral("Inne"));
    EXPECT_EQ(A->Item(0), A0);
    EXPECT_EQ(X->GetNextSibling(), B);
    // Asks the window for the first child of A and maps the handle back to a node, so the window's
    // order is checked and not just that of Items.
    TTreeNode* Shown = Items->GetNode(reinterpret_cast<HTREEITEM>(SendMessage(Tree->Handle(), TVM_GETNEXTITEM, TVGN_CHILD,
                                                                              reinterpret_cast<LPARAM>(A->ItemId()))));
    EXPECT_EQ(Shown, A0);
    // A new window keeps the nodes and their state.
    Tree->SetSelected(A1);
    // The four first nodes and the two inserted ones must all be there afterwards, hence the count
    // of 6.
    Tree->SetShowLines(false);
    EXPECT_TRUE(A->Expanded());
    EXPECT_EQ(Tree->Selected(), A1);
    EXPECT_EQ(SendMessage(Tree->Handle(), TVM_GETCOUNT, 0, 0), 6);
    // Renaming reaches the window.
    A1->SetText(QStringLiteral("Grzejniki płytowe"));
    TVITEM V;
    V.mask = TVIF_TEXT;
    // ItemId is read afresh here, since item handles belong to one window and an earlier one could
    // be stale. The test supplies no text buffer, as the Windows message would need; the text
    // comes back in V itself.
    V.hItem = A1->ItemId();
    SendMessage(Tree->Handle(), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&V));
    EXPECT_EQ(V.pszText, QStringLiteral("Grzejniki płytowe"));
}

TEST_F(TreeTest, ExpandCollapseAndSelectByMouseAndKeys) {
    TTreeNode* A = Tree->Items()->Add(nullptr, QStringLiteral("A"));
    TTreeNode* A1 = Tree->Items()->AddChild(A, QStringLiteral("A1"));
    TTreeNode* B = Tree->Items()->Add(nullptr, QStringLiteral("B"));
    ShowForm();
    Click(Tree, At(A));
    EXPECT_EQ(Tree->Selected(), A);
    EXPECT_FALSE(A->Expanded());
    // Right on a collapsed node opens it and leaves the selection alone, so Log gains "expanded A"
    // and no change.
    Key(VK_RIGHT);
    EXPECT_TRUE(A->Expanded());
    Key(VK_DOWN);
    EXPECT_EQ(Tree->Selected(), A1);
    // Left on a node without children goes to its parent; the second Left, on the open parent,
    // closes it.
    Key(VK_LEFT);
    EXPECT_EQ(Tree->Selected(), A);
    Key(VK_LEFT);
    EXPECT_FALSE(A->Expanded());
    EXPECT_EQ(Log, (std::vector<std::string>{"change A", "expanded A", "change A1", "change A", "collapsed A"}));
    // A double click on a node toggles it; the button does too.
    Log.clear();
    // Puts the earlier click on the same node well in the past, so that it cannot pair with the
    // first click of the double click.
    AdvanceClock(1000);
    DoubleClick(Tree, At(A));
    EXPECT_TRUE(A->Expanded());
    TRect R = A->DisplayRect(false);
    // The row's rectangle starts at the left edge, so 8 pixels in is the expand button of a
    // top-level node and not its text.
    Click(Tree, TPoint(R.Left + 4 + 4, (R.Top + R.Bottom) / 2));
    EXPECT_FALSE(A->Expanded());
    // The owner may refuse a change or an expansion.
    Tree->OnChanging = [](TObject*, TTreeNode* N, bool& Allow) { Allow = N->Text() != QStringLiteral("B"); };
    Tree->OnExpanding = [](TObject*, TTreeNode*, bool& Allow) { Allow = false; };
    Click(Tree, At(B));
    EXPECT_EQ(Tree->Selected(), A);
    // Expanding from code asks OnExpanding as well, so the refusal holds here just as for the
    // user.
    A->Expand(false);
    EXPECT_FALSE(A->Expanded());
    // Selecting a hidden node opens its parents.
    Tree->OnExpanding = nullptr;
    // OnChanging is still set, but it refuses only the node named B. OnExpanding had to go first,
    // because A must open for A1 to show.
    Tree->SetSelected(A1);
    EXPECT_TRUE(A->Expanded());
    // A1 has a place on the screen only now that A is open; the hit test must lead back from that
    // place to the node.
    EXPECT_EQ(Tree->GetNodeAt(At(A1).X, At(A1).Y), A1);
}

TEST_F(TreeTest, DeletingNodesAnnouncesThemAndMovesTheSelection) {
    TTreeNode* A = Tree->Items()->Add(nullptr, QStringLiteral("A"));
    Tree->Items()->AddChild(A, QStringLiteral("A1"));
    Tree->Items()->AddChild(A, QStringLiteral("A2"));
    TTreeNode* B = Tree->Items()->Add(nullptr, QStringLiteral("B"));
    ShowForm();
    Tree->SetSelected(A);
    Log.clear();
    A->Delete();
    // Children go before their parent and the last child first. The selection moves to the next
    // sibling only after all three deletions are announced.
    EXPECT_EQ(Log, (std::vector<std::string>{"deleted A2", "deleted A1", "deleted A", "change B"}));
    EXPECT_EQ(Tree->Selected(), B);
    EXPECT_EQ(Tree->Items()->Count(), 1);
    Tree->Items()->Clear();
    EXPECT_EQ(Tree->Items()->Count(), 0);
    EXPECT_EQ(SendMessage(Tree->Handle(), TVM_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Tree->Selected(), nullptr);
}

TEST_F(TreeTest, ImagesComeFromTheNodesOrTheOwner) {
    auto* Images = new TImageList(Form);
    // The order gives the indexes used below: red 0, lime 1, blue 2.
    for (TColor C : {clRed, clLime, clBlue}) {
        TBitmap B;
        B.SetSize(16, 16);
        B.Canvas()->Brush()->SetColor(C);
        B.Canvas()->FillRect(TRect(0, 0, 16, 16));
        Images->Add(&B, nullptr);
    }
    Tree->SetImages(Images);
    TTreeNode* A = Tree->Items()->Add(nullptr, QStringLiteral("A"));
    A->SetImageIndex(0);
    A->SetSelectedIndex(1);
    TTreeNode* B = Tree->Items()->Add(nullptr, QStringLiteral("B"));
    // B gets no index of its own; the handler supplies 2 when the tree asks. For A it does
    // nothing, so the index set above stands.
    Tree->OnGetImageIndex = [](TObject*, TTreeNode* N) {
        if (N->Text() == QStringLiteral("B")) N->SetImageIndex(2);
    };
    ShowForm();
    // Paints at once, so that the pixels read below are up to date.
    UpdateWindow(Tree->Handle());
    TRect RA = A->DisplayRect(true), RB = B->DisplayRect(true);
    // The 16-pixel picture stands left of the text, so 10 pixels left of the text falls inside it.
    EXPECT_EQ(Pixel(Tree, RA.Left - 10, (RA.Top + RA.Bottom) / 2), Rgb(clRed));
    EXPECT_EQ(Pixel(Tree, RB.Left - 10, (RB.Top + RB.Bottom) / 2), Rgb(clBlue));
    // A selected node shows its SelectedIndex, here 1, so its picture turns from red to lime.
    Tree->SetSelected(A);
    UpdateWindow(Tree->Handle());
    EXPECT_EQ(Pixel(Tree, RA.Left - 10, (RA.Top + RA.Bottom) / 2), Rgb(clLime));
}

// Every owner of an image list lets go of the one it had when given another, and drops the one it has
// when that is freed.
TEST_F(ControlsTest, ImageListOwnersFollowOnlyTheirCurrentList) {
    // Get and Set cast the component back to the class Make created, so the three functions of a
    // row must name the same class. The tree view has two rows because it holds two separate
    // lists.
    struct TOwner {
        const char* Name;
        std::function<TComponent*(TForm*)> Make;
        std::function<TCustomImageList*(TComponent*)> Get;
        std::function<void(TComponent*, TCustomImageList*)> Set;
    };
    const TOwner Owners[] = {
        {"action list", [](TForm* F) { return new TActionList(F); },
         [](TComponent* C) { return static_cast<TActionList*>(C)->Images(); },
         [](TComponent* C, TCustomImageList* L) { static_cast<TActionList*>(C)->SetImages(L); }},
        {"popup menu", [](TForm* F) { return new TPopupMenu(F); },
         [](TComponent* C) { return static_cast<TPopupMenu*>(C)->Images(); },
         [](TComponent* C, TCustomImageList* L) { static_cast<TPopupMenu*>(C)->SetImages(L); }},
        {"tree view images", [](TForm* F) { return new TTreeView(F); },
         [](TComponent* C) { return static_cast<TTreeView*>(C)->Images(); },
         [](TComponent* C, TCustomImageList* L) { static_cast<TTreeView*>(C)->SetImages(L); }},
        {"tree view state images", [](TForm* F) { return new TTreeView(F); },
         [](TComponent* C) { return static_cast<TTreeView*>(C)->StateImages(); },
         [](TComponent* C, TCustomImageList* L) { static_cast<TTreeView*>(C)->SetStateImages(L); }},
        {"tab control", [](TForm* F) { return new TTabControl(F); },
         [](TComponent* C) { return static_cast<TTabControl*>(C)->Images(); },
         [](TComponent* C, TCustomImageList* L) { static_cast<TTabControl*>(C)->SetImages(L); }},
    };
    for (const TOwner& O : Owners) {
        SCOPED_TRACE(O.Name);
        // The lists have no owner, so only the free notification tells the owner they went.
        auto* First = new TImageList(nullptr);
        auto* Second = new TImageList(nullptr);
        TComponent* C = O.Make(Form);
        O.Set(C, First);
        O.Set(C, Second);
        EXPECT_EQ(O.Get(C), Second);
        // First is no longer in use, so its going must not clear Second. An owner that dropped its
        // list on any such notification would fail here.
        FreeObject(First);
        EXPECT_EQ(O.Get(C), Second);
        FreeObject(Second);
        EXPECT_EQ(O.Get(C), nullptr);
        FreeObject(C);
    }
}

TEST_F(TreeTest, NodesLoadFromAFormResource) {
    auto* T = new TTreeView(Form);
    // T has no parent, so the nodes load without a window. The first number of a line is the
    // level: the 1 of 'Dziecko' makes it a child of the 0 line above it. The second is the image
    // index.
    ReadComponentFromText(QStringLiteral("object T: TTreeView\n"
                                         "  Items.NodeData = (\n"
                                         "    0 1 2 -1 'Pierwszy'\n"
                                         "    1 -1 -1 -1 'Dziecko'\n"
                                         "    0 -1 -1 -1 'Drugi')\n"
                                         "end\n"),
                          T);
    ASSERT_EQ(T->Items()->Count(), 3);
    EXPECT_EQ(T->Items()->Item(1)->Parent(), T->Items()->Item(0));
    EXPECT_EQ(T->Items()->Item(0)->ImageIndex(), 1);
    EXPECT_EQ(T->Items()->Item(2)->Text(), QStringLiteral("Drugi"));
    EXPECT_TRUE(WriteComponentResText(T).contains(QStringLiteral("'Dziecko'")));
}

namespace {
class PagesTest : public ControlsTest {};
}  // namespace

TEST_F(PagesTest, TabControlChangesByClickUnlessRefused) {
    auto* T = Add<TTabControl>(10, 10, 300, 150);
    T->Tabs()->Add(QStringLiteral("Pierwsza"));
    T->Tabs()->Add(QStringLiteral("Druga"));
    T->Tabs()->Add(QStringLiteral("Trzecia"));
    // Set before the handlers are attached, so it leaves nothing in Log.
    T->SetTabIndex(0);
    std::vector<std::string> Log;
    bool Allow = true;
    // OnChanging runs while TabIndex is still the old tab and OnChange once it is the new one: a
    // click from tab 0 to tab 2 logs "changing 0", then "change 2". A refused click logs only the
    // first.
    T->OnChanging = [&](TObject*, bool& A) {
        Log.push_back("changing " + std::to_string(T->TabIndex()));
        A = Allow;
    };
    T->OnChange = [&](TObject*) { Log.push_back("change " + std::to_string(T->TabIndex())); };
    ShowForm();
    TRect R = T->TabRect(2);
    EXPECT_EQ(T->IndexOfTabAt(R.Left + 3, R.Top + 3), 2);
    Click(T, TPoint(R.Left + 5, R.Top + 5));
    EXPECT_EQ(T->TabIndex(), 2);
    Allow = false;
    R = T->TabRect(1);
    Click(T, TPoint(R.Left + 5, R.Top + 5));
    EXPECT_EQ(T->TabIndex(), 2);
    EXPECT_EQ(Log, (std::vector<std::string>{"changing 0", "change 2", "changing 2"}));
    // A control on the tab control fills the area below the tabs.
    auto* P = Add<TPanel>(0, 0, 10, 10, T);
    P->SetAlign(alClient);
    const TRect D = T->DisplayRect();
    EXPECT_EQ(P->BoundsRect(), D);
    // R is still the rectangle of tab 1. Its Bottom is exclusive, so the area may begin exactly
    // there but no higher.
    EXPECT_GT(D.Top, R.Bottom - 1);
}

TEST_F(PagesTest, PageControlShowsThePageOfItsTab) {
    auto* PC = Add<TPageControl>(10, 10, 300, 200);
    TTabSheet* S[3];
    for (int I = 0; I < 3; ++I) {
        S[I] = new TTabSheet(Form);
        S[I]->SetPageControl(PC);
        S[I]->SetCaption(QStringLiteral("Strona %1").arg(I + 1));
    }
    // The edit sits on the second page, which is hidden at first; it can take the focus only after
    // the click below brings that page up.
    auto* E = Add<TEdit>(10, 10, 100, 21, S[1]);
    PC->SetActivePage(S[0]);
    ShowForm();
    EXPECT_TRUE(S[0]->Visible());
    EXPECT_FALSE(S[1]->Visible());
    EXPECT_EQ(PC->Tabs()->Count(), 3);
    EXPECT_EQ(PC->Tabs()->Strings(1), QStringLiteral("Strona 2"));
    TRect R = PC->TabRect(1);
    Click(PC, TPoint(R.Left + 5, R.Top + 5));
    EXPECT_EQ(PC->ActivePage(), S[1]);
    EXPECT_TRUE(S[1]->Visible());
    EXPECT_FALSE(S[0]->Visible());
    EXPECT_EQ(S[1]->BoundsRect(), PC->DisplayRect());
    // Ctrl+Tab goes round the pages while the focus is inside; a hidden tab is skipped.
    S[2]->SetTabVisible(false);
    // Hiding the tab removes it from Tabs, but the sheet stays a page of the control.
    EXPECT_EQ(PC->Tabs()->Count(), 2);
    E->SetFocus();
    Pump();
    // From the second page the next would be the third, whose tab is hidden, so the round goes on
    // to the first.
    KeyWith({VK_CONTROL}, VK_TAB);
    EXPECT_EQ(PC->ActivePage(), S[0]);
    EXPECT_EQ(PC->TabIndex(), 0);
    // A caption change reaches the tab; showing a control brings its page.
    S[1]->SetCaption(QStringLiteral("Dane"));
    EXPECT_EQ(PC->Tabs()->Strings(1), QStringLiteral("Dane"));
    PC->ShowControl(E);
    EXPECT_EQ(PC->ActivePage(), S[1]);
    // A freed page leaves.
    FreeObject(S[1]);
    // PageCount includes the page with the hidden tab: three less the freed one is 2. That page
    // cannot become active, so the first one does.
    EXPECT_EQ(PC->PageCount(), 2);
    EXPECT_EQ(PC->ActivePage(), S[0]);
}

TEST_F(PagesTest, StatusAndProgressBars) {
    auto* SB = Add<TStatusBar>(0, 0, 100, 19);
    SB->Panels()->Add()->SetWidth(80);
    // This panel gets no width; as the last one it reaches to the right edge, which SB_GETRECT
    // confirms below.
    SB->Panels()->Add();
    SB->Panels()->Items(0)->SetText(QStringLiteral("Gotowe"));
    auto* PB = Add<TProgressBar>(10, 10, 200, 16);
    // A smooth bar has no gaps between blocks, so a single pixel tells whether a place is filled.
    PB->SetSmooth(true);
    ShowForm();
    EXPECT_EQ(SB->Top(), Form->ClientHeight() - 19);  // aligned to the bottom
    String Got;
    // The message fills a String here, not a character buffer.
    SendMessage(SB->Handle(), SB_GETTEXT, 0, reinterpret_cast<LPARAM>(&Got));
    EXPECT_EQ(Got, QStringLiteral("Gotowe"));
    TRect Second;
    SendMessage(SB->Handle(), SB_GETRECT, 1, reinterpret_cast<LPARAM>(&Second));
    // The first panel is 80 wide and the next starts 2 pixels after it.
    EXPECT_EQ(Second.Left, 82);
    EXPECT_EQ(Second.Right, SB->ClientWidth());
    UpdateWindow(SB->Handle());
    // Counting pixels in the text colour shows that the text was painted without relying on the
    // shapes of the letters.
    EXPECT_GT(CountColor(SB, TRect(2, 3, 78, 17), clBtnText), 10);
    SB->SetSimplePanel(true);
    SB->SetSimpleText(QStringLiteral("Prosty"));
    SendMessage(SB->Handle(), SB_GETTEXT, SB_SIMPLEID, reinterpret_cast<LPARAM>(&Got));
    EXPECT_EQ(Got, QStringLiteral("Prosty"));
    // The bar fills in proportion to the position.
    PB->SetPosition(50);
    UpdateWindow(PB->Handle());
    // Position 50 of 100 fills half of the 200 pixels, so x = 40 lies in the filled part and x =
    // 150 beyond it.
    EXPECT_EQ(Pixel(PB, 40, 8), Rgb(clHighlight));
    EXPECT_EQ(Pixel(PB, 150, 8), Rgb(clBtnFace));
    PB->StepIt();
    EXPECT_EQ(PB->Position(), 60);
    PB->SetPosition(95);
    // The step is 10 without being set: 95 + 10 = 105 is 5 past the end of 100, so the position
    // becomes 5. StepBy does not go round but stops at the end, so 5 + 500 gives 100.
    PB->StepIt();
    EXPECT_EQ(PB->Position(), 5);  // past the end it starts again
    PB->StepBy(500);
    EXPECT_EQ(PB->Position(), 100);
}

namespace {
class HintTest : public ControlsTest {};
}  // namespace

TEST_F(HintTest, HintShowsAfterThePauseAndHidesAfterTheHidePause) {
    auto* B = Add<TSpeedButton>(10, 10, 25, 25);
    // The part before the bar goes to the hint window, the part after it to Application->Hint. A
    // hint without a bar, like the one below, serves as both.
    B->SetHint(QStringLiteral("Zapisz|Zapisuje dokument na dysku"));
    B->SetShowHint(true);
    auto* Plain = Add<TButton>(100, 10, 75, 25);
    Plain->SetHint(QStringLiteral("Bez podpowiedzi"));
    std::vector<std::string> Status;
    Application->OnHint = [&](TObject*) { Status.push_back(Application->Hint().toStdString()); };
    ShowForm();
    InputMouseMove(Form->ClientToScreen(TPoint(20, 20)));
    // Idle time finds the control under the mouse. The long hint is set right then, while the
    // window waits for the pause.
    Idle();
    EXPECT_EQ(Application->Hint(), QStringLiteral("Zapisuje dokument na dysku"));
    // Nothing shows before the pause; after it the short part shows at the pointer.
    AdvanceClock(Application->HintPause - 10);
    Pump();
    // The hint window may not exist before the first hint, so a null one counts as not shown.
    EXPECT_TRUE(!Application->HintWindow() || !IsWindowVisible(Application->HintWindow()->Handle()));
    // The clock stood 10 short of the pause; 20 more takes it 10 past.
    AdvanceClock(20);
    Pump();
    ASSERT_NE(Application->HintWindow(), nullptr);
    EXPECT_TRUE(IsWindowVisible(Application->HintWindow()->Handle()));
    EXPECT_EQ(Application->HintWindow()->Caption(), QStringLiteral("Zapisz"));
    TRect R;
    GetWindowRect(Application->HintWindow()->Handle(), &R);
    EXPECT_GE(R.Top, Form->ClientToScreen(TPoint(20, 20)).Y);
    // It goes by itself after the hide pause.
    AdvanceClock(Application->HintHidePause + 10);
    Pump();
    EXPECT_FALSE(IsWindowVisible(Application->HintWindow()->Handle()));
    // A control without ShowHint shows none, but its long hint reaches the status line.
    InputMouseMove(Form->ClientToScreen(TPoint(120, 20)));
    Idle();
    // Twice the pause, so that a missing hint cannot simply be one that is still waiting.
    AdvanceClock(Application->HintPause * 2);
    Pump();
    EXPECT_FALSE(IsWindowVisible(Application->HintWindow()->Handle()));
    EXPECT_EQ(Status.back(), "Bez podpowiedzi");
}
