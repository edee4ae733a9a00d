// The tree-view combo: text and node kept in step, choosing by keys, mouse and the menu's dialog,
// and the nodes stored in a form resource.
#include "WindowsSupport.h"

#include "toolbars/BarTreeViewCombo.h"

#include "platform/core/Collation.h"
#include "platform/core/FormResources.h"
#include "platform/graphics/ImgList.h"

#include <set>

namespace {
// Fixture that adds one tree combo, owned by the form, to the windows of BarWindowTest. Its tree
// has two roots, Rury (Stal, Miedź) and Zawory (Stal). OnChange writes to the inherited Log, so a
// test clears Log just before the step it wants to check. A test that needs the combo on screen
// calls OnToolbar first; the others work on the item alone.
class TreeComboTest : public BarWindowTest {
public:
    void SetUp() override {
        BarWindowTest::SetUp();
        Tree = new TBarTreeViewCombo(Form);
        Tree->SetName(QStringLiteral("Tree"));
        Tree->SetCaption(QStringLiteral("Tree"));
        Tree->SetWidth(120);
        // The entry holds the text as read inside the event, so it also proves that the text was
        // already updated when OnChange fired.
        Tree->OnChange = [this](TObject*) { Log.push_back("change " + Tree->Text().toStdString()); };
        TTreeNodes* N = Tree->Items();
        Pipes = N->Add(nullptr, QStringLiteral("Rury"));
        Steel = N->AddChild(Pipes, QStringLiteral("Stal"));
        Copper = N->AddChild(Pipes, QStringLiteral("Miedź"));
        Valves = N->Add(nullptr, QStringLiteral("Zawory"));
        // The second Stal is deliberate: it separates finding a node by text, which gives Steel,
        // from choosing a node directly, which can give SteelValve.
        SteelValve = N->AddChild(Valves, QStringLiteral("Stal"));
    }
    // A toolbar of its own, in a row of its own.
    void OnToolbar() {
        Trees = Manager->Bars()->Add();
        Trees->SetCaption(QStringLiteral("Trees"));
        Trees->SetDockingStyle(dsTop);
        Trees->SetRow(3);
        Link(Trees->ItemLinks(), Tree);
        Trees->SetVisible(true);
        // The bar window and the item's control must exist before a test reads the link's Control
        // or asks At for a screen point.
        Pump();
    }
    TBar* Trees = nullptr;
    TBarTreeViewCombo* Tree = nullptr;
    TTreeNode *Pipes = nullptr, *Steel = nullptr, *Copper = nullptr, *Valves = nullptr, *SteelValve = nullptr;
};
}  // namespace

TEST_F(TreeComboTest, TextFindsTheFirstNodeOfItsTextLetterCaseAside) {
    Tree->SetText(QStringLiteral("STAL"));
    EXPECT_EQ(Tree->SelectedNode(), Steel);  // depth first: under Rury before under Zawory
    // The text stays as it was typed; it is not replaced by the node's own spelling, Stal.
    EXPECT_EQ(Tree->Text(), QStringLiteral("STAL"));
    Tree->SetText(QStringLiteral("Mosiądz"));  // no node: the text stays, nothing is chosen
    EXPECT_EQ(Tree->SelectedNode(), nullptr);
    EXPECT_EQ(Tree->Text(), QStringLiteral("Mosiądz"));

    // Choosing another node of the same text fires OnChange once; the chosen one again, nothing.
    Tree->SetText(QStringLiteral("Stal"));
    // SetText has just chosen Steel; clearing here leaves only what SetSelectedNode logs. The text
    // is Stal before and after, so the one expected entry shows that a change of node counts even
    // when the text is equal.
    Log.clear();
    Tree->SetSelectedNode(SteelValve);
    EXPECT_EQ(Log, std::vector<std::string>{"change Stal"});
    Tree->SetSelectedNode(SteelValve);
    EXPECT_EQ(Log.size(), 1u);
    Tree->SetSelectedNode(Copper);
    EXPECT_EQ(Tree->Text(), QStringLiteral("Miedź"));

    // Deleting the chosen node keeps the text and forgets the choice.
    Copper->Delete();
    EXPECT_EQ(Tree->SelectedNode(), nullptr);
    EXPECT_EQ(Tree->Text(), QStringLiteral("Miedź"));

    // Sizes below 100 become 100.
    Tree->SetDropDownWidth(99);
    Tree->SetDropDownHeight(100);
    EXPECT_EQ(Tree->DropDownWidth(), 100);
    EXPECT_EQ(Tree->DropDownHeight(), 100);
}

TEST_F(TreeComboTest, RenamingTheChosenNodeRenamesTheItem) {
    // Creates the tree's window first, so the renaming runs against a live tree view and not just
    // the node objects.
    Tree->TreeView()->HandleNeeded();
    Tree->SetSelectedNode(Valves);
    Valves->SetText(QStringLiteral("Zawory kulowe"));
    EXPECT_EQ(Tree->Text(), QStringLiteral("Zawory kulowe"));
    Pipes->SetText(QStringLiteral("Rurki"));  // not the chosen one
    EXPECT_EQ(Tree->Text(), QStringLiteral("Zawory kulowe"));
}

TEST_F(TreeComboTest, DropDownFollowsTheKeysAndEnterChooses) {
    OnToolbar();
    Tree->SetText(QStringLiteral("Zawory"));
    TBarItemLink* L = LinkOf(Trees->ItemLinks(), Tree);
    // The item holds the text and the chosen node, while this control is its presence on the bar
    // and knows whether the drop-down is open.
    auto* C = dynamic_cast<TCustomBarComboControl*>(L->Control());
    ASSERT_TRUE(C);
    Click(At(Trees->ItemLinks(), Tree));
    // F4 is pressed only if the click has not opened the drop-down already, so the test does not
    // depend on which of the two opens it.
    if (!C->DroppedDown()) Key(VK_F4);
    ASSERT_TRUE(C->DroppedDown());
    HWND W = Tree->TreeView()->Handle();
    EXPECT_TRUE(IsWindowVisible(W));
    // Opening the drop-down puts the tree's selection on the node of the item's current text.
    EXPECT_EQ(Tree->TreeView()->Selected(), Valves);
    TRect R;
    GetWindowRect(W, &R);
    // No size was set in this test, so 200 by 150 is what the drop-down opens with by default.
    EXPECT_EQ(R.Width(), 200);
    EXPECT_EQ(R.Height(), 150);
    // Keys move in the tree; the in-place text follows without choosing.
    Key(VK_UP);
    // Rury is collapsed, so its children are not shown and the row above Zawory is Rury itself.
    // Were it open, Up would land on Miedź.
    EXPECT_EQ(Tree->TreeView()->Selected(), Pipes);
    EXPECT_EQ(Tree->GetCurrentText(), QStringLiteral("Rury"));
    EXPECT_EQ(Tree->Text(), QStringLiteral("Zawory"));
    // A veto keeps the drop-down open.
    Tree->OnCanSelectNode = [](TBarTreeViewCombo*, TTreeNode*, bool& Can) { Can = false; };
    Key(VK_RETURN);
    EXPECT_TRUE(IsWindowVisible(W));
    // An empty handler lifts the veto, so the same key on the same node now goes through.
    Tree->OnCanSelectNode = {};
    Log.clear();
    Key(VK_RETURN);
    EXPECT_EQ(Tree->SelectedNode(), Pipes);
    EXPECT_EQ(Tree->Text(), QStringLiteral("Rury"));
    EXPECT_EQ(Log, std::vector<std::string>{"change Rury"});
    EXPECT_FALSE(IsWindowVisible(W));
    // Choosing ends the whole menu state, not just the drop-down: no bar window stays active.
    EXPECT_EQ(ActiveBarWindow(), nullptr);
}

TEST_F(TreeComboTest, WithoutDoubleClicksAnyButtonReleaseOverANodeChooses) {
    OnToolbar();
    Tree->SetChooseByDblClick(false);
    // Miedź is a child of Rury and has a rectangle to click only when its parent is open.
    Tree->SetFullExpand(true);
    auto* C = dynamic_cast<TCustomBarComboControl*>(LinkOf(Trees->ItemLinks(), Tree)->Control());
    ASSERT_TRUE(C);
    Click(At(Trees->ItemLinks(), Tree));
    if (!C->DroppedDown()) Key(VK_F4);
    HWND W = Tree->TreeView()->Handle();
    ASSERT_TRUE(IsWindowVisible(W));
    EXPECT_EQ(Tree->TreeView()->Selected(), Pipes);  // no node of the empty text: the first one
    // The rectangle is in the tree's client coordinates, while the mouse input takes screen
    // points, hence the conversion of its centre below.
    const TRect NR = Copper->DisplayRect(true);
    TPoint P((NR.Left + NR.Right) / 2, (NR.Top + NR.Bottom) / 2);
    ::ClientToScreen(W, &P);
    MoveTo(P);
    // Makes sure no other window covers the point; otherwise the button input would go there and
    // the later checks would fail for an unrelated reason.
    EXPECT_EQ(WindowFromPoint(P), W);
    EXPECT_FALSE(IsRectEmpty(&NR));
    // The right button is used to show that the choice is not tied to the left one. The press only
    // moves the tree's selection and the drop-down stays open; the release chooses and closes it.
    InputMouseButton(TTestButton::Right, true, P);
    Pump();
    EXPECT_TRUE(IsWindowVisible(W));
    EXPECT_EQ(Tree->TreeView()->Selected(), Copper);
    InputMouseButton(TTestButton::Right, false, P);
    Pump();
    EXPECT_EQ(Tree->SelectedNode(), Copper);
    EXPECT_EQ(Tree->Text(), QStringLiteral("Miedź"));
    EXPECT_FALSE(IsWindowVisible(W));
}

// The combo is on no toolbar here. Click does not return until the dialog has closed, so the modal
// hook has to play the user, and the results are checked after Click.
TEST_F(TreeComboTest, ItsClickChoosesInADialog) {
    Tree->SetFullExpand(true);
    Tree->SetText(QStringLiteral("stal"));
    std::vector<QString> Captions;
    SetModalHook([&](const TModalEvent& E) {
        // The hook is told of other phases too; acting only on Opened keeps the caption from being
        // recorded more than once.
        if (E.Phase != TModalPhase::Opened) return;
        Captions.push_back(E.Caption);
        auto* F = dynamic_cast<TForm*>(E.Form);
        ASSERT_TRUE(F) << E.Caption.toStdString() << " " << E.Text.toStdString();
        TBarTreeView* T = nullptr;
        // The dialog's tree is a control of its own, placed directly on the form, so it is found
        // by class among the form's controls.
        for (int I = 0; F && I < F->ControlCount(); ++I)
            if (auto* V = dynamic_cast<TBarTreeView*>(F->Controls(I))) T = V;
        ASSERT_TRUE(T);
        // All the nodes are there, the two roots and their three children.
        EXPECT_EQ(T->Items()->Count(), 5);
        EXPECT_EQ(T->Selected()->Text(), QStringLiteral("Stal"));
        T->SetSelected(T->FindNodeByText(QStringLiteral("Zawory")));
        // The user makes the dialog bigger: the next drop-down is as big.
        F->SetWidth(F->Width() + 40);
        E.Close(mrOk);
    });
    Tree->Click();
    // The hook refers to locals of this test, so it must not outlive them.
    SetModalHook(nullptr);
    EXPECT_EQ(Captions, std::vector<QString>{QStringLiteral("Wybierz element")});
    EXPECT_EQ(Tree->Text(), QStringLiteral("Zawory"));
    EXPECT_EQ(Tree->SelectedNode(), Valves);
    // The dialog was made 40 wider, and the default drop-down width of 200 grew by the same
    // amount: 200 + 40 = 240.
    EXPECT_EQ(Tree->DropDownWidth(), 240);
}

// The drop-down tree's events, set on the item, fire from the tree (their Sender) and can veto.
TEST_F(TreeComboTest, TheTreesEventsFireOnItsActions) {
    TBarTreeView* V = Tree->TreeView();
    auto Name = [](TTreeNode* N) { return N ? N->Text().toStdString() : std::string("-"); };
    // What is a parameter of Logger and gone once Logger returns, so the inner lambda copies it.
    // The inner brackets matter as well: the blank must first join the std::string, as two plain C
    // strings cannot be added.
    auto Logger = [&](const char* What) {
        return [&, What](TObject* Sender, TTreeNode* N) {
            EXPECT_EQ(Sender, V);
            Log.push_back(What + (" " + Name(N)));
        };
    };
    // The call is logged before it is refused, so a vetoed node still leaves its "expanding" or
    // "changing" entry but no "expanded" one. A null Refused lets every real node through.
    auto Veto = [&](const char* What, TTreeNode* Refused) {
        return [&, What, Refused](TObject* Sender, TTreeNode* N, bool& Allow) {
            EXPECT_EQ(Sender, V);
            Log.push_back(What + (" " + Name(N)));
            if (N == Refused) Allow = false;
        };
    };
    Tree->SetOnExpanding(Veto("expanding", Valves));
    Tree->SetOnExpanded(Logger("expanded"));
    Tree->SetOnCollapsing(Veto("collapsing", nullptr));
    Tree->SetOnCollapsed(Logger("collapsed"));
    Tree->SetOnChanging(Veto("changing", Copper));
    EXPECT_TRUE(V->OnExpanding);  // the item's events are the tree's
    EXPECT_TRUE(Tree->OnExpanded());
    // An event that was not set reads back as empty.
    EXPECT_FALSE(Tree->OnGetImageIndex());

    // Without and with the tree's window.
    for (bool Window : {false, true}) {
        SCOPED_TRACE(Window);
        // The first round runs before this test has asked for a window, the second with one; both
        // must give the same log.
        if (Window) V->HandleNeeded();
        Log.clear();
        Pipes->Expand(false);
        Valves->Expand(false);  // vetoed
        Pipes->Collapse(false);
        EXPECT_EQ(Log, (std::vector<std::string>{"expanding Rury", "expanded Rury", "expanding Zawory",
                                                 "collapsing Rury", "collapsed Rury"}));
        // Both roots end each round closed, so the second round starts from the same state as the
        // first.
        EXPECT_FALSE(Valves->Expanded());
        EXPECT_FALSE(Pipes->Expanded());
    }
    // Rury is closed at this point, which is what makes Stal a hidden node for the next step.
    Log.clear();
    V->SetSelected(Steel);
    V->SetSelected(Copper);  // vetoed
    EXPECT_EQ(V->Selected(), Steel);
    // Selecting a hidden node opens its parent.
    EXPECT_EQ(Log, (std::vector<std::string>{"changing Stal", "expanding Rury", "expanded Rury", "changing Miedź"}));

    // The drop-down with images asks for every shown node's images.
    auto* IL = new TImageList(Form);
    for (TColor C : {clRed, clBlue}) {
        TBitmap B;
        B.SetSize(16, 16);
        B.Canvas()->Brush()->SetColor(C);
        B.Canvas()->FillRect(TRect(0, 0, 16, 16));
        IL->Add(&B, nullptr);
    }
    Tree->SetImages(IL);
    std::set<std::string> Images, SelectedImages;
    // A set is used because painting may ask for the same node several times. The handler leaves
    // the node's index alone and only notes who was asked about.
    Tree->SetOnGetImageIndex([&](TObject* Sender, TTreeNode* N) {
        EXPECT_EQ(Sender, V);
        Images.insert(Name(N));
    });
    Tree->SetOnGetSelectedIndex([&](TObject* Sender, TTreeNode* N) {
        EXPECT_EQ(Sender, V);
        SelectedImages.insert(Name(N));
    });
    // Makes Zawory the selected node when the drop-down opens, so it is asked for its selected
    // image while Rury is asked for the plain one.
    Tree->SetText(QStringLiteral("Zawory"));
    OnToolbar();
    auto* C = dynamic_cast<TCustomBarComboControl*>(LinkOf(Trees->ItemLinks(), Tree)->Control());
    ASSERT_TRUE(C);
    Click(At(Trees->ItemLinks(), Tree));
    if (!C->DroppedDown()) Key(VK_F4);
    ASSERT_TRUE(IsWindowVisible(V->Handle()));
    // Paints at once; the image events fire during painting, so the sets could still be empty
    // without this.
    UpdateWindow(V->Handle());
    EXPECT_TRUE(Images.contains("Rury")) << Images.size();
    EXPECT_TRUE(SelectedImages.contains("Zawory")) << SelectedImages.size();
    Key(VK_ESCAPE);
}

// The dialog's copy of the tree carries the item's tree events: they fire from the copy (their Sender),
// veto there, and OnCompare orders the copy as it orders the drop-down.
TEST_F(TreeComboTest, TheDialogsTreeCarriesTheTreesEvents) {
    // Null until the hook finds the dialog's tree. The handlers use it both as the expected Sender
    // and as the sign that the dialog is ready.
    TBarTreeView* DialogTree = nullptr;
    auto Name = [](TTreeNode* N) { return N ? N->Text().toStdString() : std::string("-"); };
    auto Logger = [&](const char* What) {
        return [&, What](TObject* Sender, TTreeNode* N) {
            if (!DialogTree) return;  // the dialog is being made
            EXPECT_EQ(Sender, DialogTree);
            Log.push_back(What + (" " + Name(N)));
        };
    };
    // Nodes are refused by text, because the dialog's tree has nodes of its own and a pointer to
    // the item's node would never match. The refusal applies even before DialogTree is set; only
    // the logging waits.
    auto Veto = [&](const char* What, const char* Refused) {
        return [&, What, Refused](TObject* Sender, TTreeNode* N, bool& Allow) {
            if (DialogTree) {
                EXPECT_EQ(Sender, DialogTree);
                Log.push_back(What + (" " + Name(N)));
            }
            if (Name(N) == Refused) Allow = false;
        };
    };
    Tree->SetOnExpanding(Veto("expanding", "Zawory"));
    Tree->SetOnExpanded(Logger("expanded"));
    Tree->SetOnCollapsing(Veto("collapsing", ""));
    Tree->SetOnCollapsed(Logger("collapsed"));
    Tree->SetOnChanging(Veto("changing", "Stal"));
    int Compares = 0;
    Tree->SetOnCompare([&](TObject*, TTreeNode* A, TTreeNode* B, Integer, Integer& Compare) {
        ++Compares;
        // The minus sign turns the order round: Rury sorts before Zawory by text, so Zawory comes
        // first here.
        Compare = -AnsiCompareText(A->Text(), B->Text());
    });
    Tree->SetSortType(stText);
    // Makes Rury the node selected in the dialog, the one that must survive the vetoed selection
    // below.
    Tree->SetText(QStringLiteral("Rury"));
    std::string Roots;
    SetModalHook([&](const TModalEvent& E) {
        if (E.Phase != TModalPhase::Opened) return;
        auto* F = dynamic_cast<TForm*>(E.Form);
        for (int I = 0; F && I < F->ControlCount(); ++I)
            if (auto* V = dynamic_cast<TBarTreeView*>(F->Controls(I))) DialogTree = V;
        // Without a tree the dialog is cancelled so that Click can return; the ASSERT after it
        // then reports the failure.
        if (!DialogTree) return E.Close(mrCancel);
        for (TTreeNode* N = DialogTree->Items()->GetFirstNode(); N; N = N->GetNextSibling()) Roots += Name(N) + ",";
        // Drops whatever was logged up to now, so Log holds just the five calls that follow.
        Log.clear();
        TTreeNode* Pipes2 = DialogTree->FindNodeByText(QStringLiteral("Rury"));
        TTreeNode* Valves2 = DialogTree->FindNodeByText(QStringLiteral("Zawory"));
        Pipes2->Expand(false);
        Valves2->Expand(false);  // vetoed
        Pipes2->Collapse(false);
        // The veto comes before the parent is opened: "changing Stal" is the last entry, with no
        // "expanding" after it.
        DialogTree->SetSelected(DialogTree->FindNodeByText(QStringLiteral("Stal")));  // vetoed
        EXPECT_EQ(DialogTree->Selected(), Pipes2);
        EXPECT_FALSE(Valves2->Expanded());
        E.Close(mrOk);
    });
    Log.clear();
    Tree->Click();
    SetModalHook(nullptr);
    ASSERT_TRUE(DialogTree);
    EXPECT_EQ(Roots, "Zawory,Rury,");
    EXPECT_GT(Compares, 0);
    EXPECT_EQ(Log, (std::vector<std::string>{"expanding Rury", "expanded Rury", "expanding Zawory", "collapsing Rury",
                                             "collapsed Rury", "changing Stal"}));
    // OK takes the dialog's selected node, which is still Rury because the move to Stal was
    // refused.
    EXPECT_EQ(Tree->Text(), QStringLiteral("Rury"));
}

// OnCompare orders a sorted tree, its nodes and its window alike; new nodes go to their place.
TEST_F(TreeComboTest, OnCompareOrdersTheSortedTree) {
    TBarTreeView* V = Tree->TreeView();
    V->HandleNeeded();
    // Lists the children of Parent, or the roots for null, twice: through the node objects and
    // through the tree view window's own items. The two lists must agree, so each call checks the
    // window as well as the order it returns.
    auto Order = [&](TTreeNode* Parent) {
        std::string Nodes, Items;
        for (TTreeNode* N = Parent ? Parent->GetFirstChild() : Tree->Items()->GetFirstNode(); N; N = N->GetNextSibling())
            Nodes += N->Text().toStdString() + ",";
        // The window has separate requests for the first child of an item and for the first root;
        // after that both walk on with TVGN_NEXT.
        auto H = reinterpret_cast<HTREEITEM>(
            Parent ? SendMessage(V->Handle(), TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(Parent->ItemId()))
                   : SendMessage(V->Handle(), TVM_GETNEXTITEM, TVGN_ROOT, 0));
        for (; H; H = reinterpret_cast<HTREEITEM>(SendMessage(V->Handle(), TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(H))))
            Items += Tree->Items()->GetNode(H)->Text().toStdString() + ",";
        EXPECT_EQ(Items, Nodes);
        return Nodes;
    };
    Tree->SetOnCompare([&](TObject* Sender, TTreeNode* A, TTreeNode* B, Integer Data, Integer& Compare) {
        EXPECT_EQ(Sender, V);
        EXPECT_EQ(Data, 0);
        Compare = -AnsiCompareText(A->Text(), B->Text());
    });
    Tree->SetSortType(stText);
    EXPECT_EQ(Order(nullptr), "Zawory,Rury,");
    EXPECT_EQ(Order(Pipes), "Stal,Miedź,");
    // Both nodes are added at the end, yet must show up in descending order: Kotły after Rury, and
    // Armatura last.
    Tree->Items()->Add(nullptr, QStringLiteral("Armatura"));
    Tree->Items()->Add(nullptr, QStringLiteral("Kotły"));
    EXPECT_EQ(Order(nullptr), "Zawory,Rury,Kotły,Armatura,");
    // Without it, by text.
    Tree->SetOnCompare({});
    // Removing the handler is followed by an explicit sort; true takes in the children too, which
    // the check of Rury's children relies on.
    V->AlphaSort(true);
    EXPECT_EQ(Order(nullptr), "Armatura,Kotły,Rury,Zawory,");
    EXPECT_EQ(Order(Pipes), "Miedź,Stal,");
}

namespace {
// A form class with published methods, so that events can be stored by method name and found again
// on a second form when it is read.
class TF_Tree : public TForm {
    DECLARE_CLASS(TF_Tree, TForm)
public:
    using TForm::TForm;
    // Adds the owned components that are neither controls nor have a parent, so they are written
    // with the form. Leaving out the others keeps a component from being passed on twice.
    void GetChildren(TGetChildProc Proc, TComponent* Root) override {
        TForm::GetChildren(Proc, Root);
        for (int I = 0; I < ComponentCount(); ++I)
            if (TComponent* C = Components(I); !dynamic_cast<TControl*>(C) && !C->HasParent()) Proc(C);
    }
    void TreeNode(TObject*, TTreeNode* N) { Calls.push_back(N->Text().toStdString()); }
    // The "allow" prefix tells the asking events from the ones fired afterwards, which log the
    // bare text.
    void TreeAllow(TObject*, TTreeNode* N, bool& Allow) {
        Calls.push_back("allow " + N->Text().toStdString());
        Allow = true;
    }
    // Needed only as a name to store; this form's tree is never given a sort type.
    void TreeCompare(TObject*, TTreeNode*, TTreeNode*, Integer, Integer&) {}
    std::vector<std::string> Calls;
};
BEGIN_CLASS(TF_Tree, TForm)
    PUBLISHED_METHOD("TreeNode", &TF_Tree::TreeNode)
    PUBLISHED_METHOD("TreeAllow", &TF_Tree::TreeAllow)
    PUBLISHED_METHOD("TreeCompare", &TF_Tree::TreeCompare)
END_CLASS
}  // namespace

TEST_F(TreeComboTest, NodesAndTextAreStoredInTheFormResource) {
    auto* F = new TF_Tree(nullptr, TCustomForm::TCreateNew{});
    F->SetName(QStringLiteral("F_Tree"));
    auto* M = new TBarManager(F);
    M->SetName(QStringLiteral("M"));
    auto* T = new TBarTreeViewCombo(F);
    T->SetName(QStringLiteral("T"));
    T->SetCategory(0);
    TTreeNode* A = T->Items()->Add(nullptr, QStringLiteral("Kotły"));
    T->Items()->AddChild(A, QStringLiteral("Gazowe"));
    // Lower case on purpose: the node is Gazowe, so after reading it can be seen that the typed
    // text was stored and the node was found from it.
    T->SetText(QStringLiteral("gazowe"));
    T->SetDropDownHeight(180);
    T->SetChooseByDblClick(false);
    T->SetOnExpanding(TTVExpandingEvent(F, &TF_Tree::TreeAllow));
    T->SetOnCollapsing(TTVCollapsingEvent(F, &TF_Tree::TreeAllow));
    T->SetOnChanging(TTVChangingEvent(F, &TF_Tree::TreeAllow));
    T->SetOnCompare(TTVCompareEvent(F, &TF_Tree::TreeCompare));
    // One loop can serve these four events because their setters take the same event type.
    for (auto Set : {&TBarTreeViewCombo::SetOnExpanded, &TBarTreeViewCombo::SetOnCollapsed,
                     &TBarTreeViewCombo::SetOnGetImageIndex, &TBarTreeViewCombo::SetOnGetSelectedIndex})
        (T->*Set)(TTVExpandedEvent(F, &TF_Tree::TreeNode));
    const String Written = WriteComponentResText(F);
    // The first form is gone before the second is read, so what the second one has can come only
    // from the text.
    FreeObject(F);
    EXPECT_TRUE(Written.contains(QStringLiteral("NodeData"))) << Written.toStdString();
    auto* G = new TF_Tree(nullptr, TCustomForm::TCreateNew{});
    ReadComponentFromText(Written, G);
    auto* U = dynamic_cast<TBarTreeViewCombo*>(G->FindComponent(QStringLiteral("T")));
    ASSERT_TRUE(U);
    ASSERT_EQ(U->Items()->Count(), 2);
    EXPECT_EQ(U->Text(), QStringLiteral("gazowe"));
    ASSERT_TRUE(U->SelectedNode());  // the text was applied once the nodes were there
    EXPECT_EQ(U->SelectedNode()->Text(), QStringLiteral("Gazowe"));
    EXPECT_EQ(U->DropDownHeight(), 180);
    EXPECT_FALSE(U->ChooseByDblClick());
    for (const char* Line : {"OnChanging = TreeAllow", "OnCollapsed = TreeNode", "OnCollapsing = TreeAllow", "OnCompare = TreeCompare",
                             "OnExpanded = TreeNode", "OnExpanding = TreeAllow", "OnGetImageIndex = TreeNode",
                             "OnGetSelectedIndex = TreeNode"})
        EXPECT_TRUE(Written.contains(QString::fromLatin1(Line))) << Line << "\n" << Written.toStdString();
    EXPECT_TRUE(U->OnGetImageIndex() && U->OnGetSelectedIndex() && U->OnCompare());
    // The read events call the new form's methods.
    auto* GF = static_cast<TF_Tree*>(G);
    U->Items()->Item(0)->Expand(false);
    U->Items()->Item(0)->Collapse(false);
    U->TreeView()->SetSelected(U->Items()->Item(0));
    // Expand and Collapse each log an "allow" and a bare entry, and the selection adds one more
    // "allow": five entries, all for Kotły, the first node.
    EXPECT_EQ(GF->Calls, (std::vector<std::string>{"allow Kotły", "Kotły", "allow Kotły", "Kotły", "allow Kotły"}));
    // Writing the second form gives the same text again, although the tree was opened, closed and
    // its selection moved: moving the selection in the tree does not change the item's stored
    // text.
    EXPECT_EQ(WriteComponentResText(G).toStdString(), Written.toStdString());
    FreeObject(G);
}

TEST(BarDropDownFrame, TheGripTakesTheCornerFarthestFromTheEdit) {
    const TRect Edit(100, 100, 200, 120);
    // Drop is the drop-down's rectangle, tried against an edit spanning 100 to 200 across and 100
    // to 120 down. The grip is on the right once Drop.Right passes the edit's left edge (101 does,
    // 100 does not), and at the bottom once Drop.Bottom passes the edit's bottom (270 does, 120
    // does not).
    struct Case {
        TRect Drop;
        TDropDownCorner Corner;
        int Hit;
    };
    const std::vector<Case> Cases = {
        {TRect(100, 120, 300, 270), dcBottomRight, HTBOTTOMRIGHT},  // below, to the right
        {TRect(100, -50, 300, 100), dcTopRight, HTTOPRIGHT},        // above
        {TRect(-100, 120, 100, 270), dcBottomLeft, HTBOTTOMLEFT},   // ends exactly at the edit's left edge
        {TRect(-100, -50, 100, 120), dcTopLeft, HTTOPLEFT},         // ends at the edit's bottom
        {TRect(-100, 120, 101, 270), dcBottomRight, HTBOTTOMRIGHT}, // one pixel past the edit's left edge
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(DropDownCorner(Edit, C.Drop), C.Corner);
        EXPECT_EQ(CornerHitTest(C.Corner), C.Hit);
    }
    // Worked out from the system metrics because scroll bar and caption button sizes depend on the
    // system's settings.
    EXPECT_EQ(DropDownStripHeight(),
              std::max(GetSystemMetrics(SM_CYHSCROLL) + 3, GetSystemMetrics(SM_CYSIZE) + 1));
}

TEST_F(TreeComboTest, AResizableDropDownHasAGripAndACloseButton) {
    OnToolbar();
    auto* C = dynamic_cast<TCustomBarComboControl*>(LinkOf(Trees->ItemLinks(), Tree)->Control());
    ASSERT_TRUE(C);
    Click(At(Trees->ItemLinks(), Tree));
    if (!C->DroppedDown()) Key(VK_F4);
    TBarTreeView* V = Tree->TreeView();
    HWND W = V->Handle();
    ASSERT_TRUE(IsWindowVisible(W));
    V->Update();
    // Below the edit and to its right: the strip at the bottom, the grip at the bottom right.
    EXPECT_EQ(V->GripCorner(), dcBottomRight);
    TRect WR;
    GetWindowRect(W, &WR);
    // The 2 is a border of one pixel on each side. The strip takes from the height only, so the
    // width loses just the border.
    EXPECT_EQ(V->ClientRect().Height(), WR.Height() - 2 - DropDownStripHeight());
    EXPECT_EQ(V->ClientRect().Width(), WR.Width() - 2);
    // Both rectangles are in screen coordinates: the centre of the close button goes to MoveTo
    // below without conversion.
    const TRect G = V->SizeGripRect(), X = V->CloseButtonRect();
    ASSERT_FALSE(IsRectEmpty(&G));
    ASSERT_FALSE(IsRectEmpty(&X));
    EXPECT_GT(G.Left, X.Right);  // grip right, close button left
    EXPECT_EQ(SendMessage(W, WM_NCHITTEST, 0, MAKELPARAM(WR.Right - 4, WR.Bottom - 4)), HTBOTTOMRIGHT);
    // The close button pressed and released away from it leaves the drop-down open.
    const TPoint Close((X.Left + X.Right) / 2, (X.Top + X.Bottom) / 2);
    MoveTo(Close);
    EXPECT_TRUE(V->CloseButtonHot());
    Down(Close);
    // 60 pixels right and up is well off the button.
    MoveTo(TPoint(Close.X + 60, Close.Y - 60));
    Up(TPoint(Close.X + 60, Close.Y - 60));
    EXPECT_TRUE(IsWindowVisible(W));
    // A second quick press on it presses it as well.
    MoveTo(Close);
    ASSERT_TRUE(V->CloseButtonHot());
    // Sent directly because Windows reports a quick second press outside the client area as a
    // double click message and not as another button down.
    SendMessage(W, WM_NCLBUTTONDBLCLK, HTBORDER, MAKELPARAM(Close.X, Close.Y));
    // The press captures the mouse, so the release reaches the tree even away from the button; the
    // release must give the capture up again.
    EXPECT_EQ(GetCapture(), W);
    MoveTo(TPoint(Close.X + 60, Close.Y - 60));
    Up(TPoint(Close.X + 60, Close.Y - 60));
    EXPECT_NE(GetCapture(), W);
    EXPECT_TRUE(IsWindowVisible(W));
    // Released over it, it closes the menus.
    MoveTo(Close);
    EXPECT_TRUE(V->CloseButtonHot());
    Down(Close);
    EXPECT_EQ(GetCapture(), W);
    EXPECT_TRUE(V->CloseButtonHot());
    Up(Close);
    EXPECT_FALSE(IsWindowVisible(W));
    EXPECT_EQ(ActiveBarWindow(), nullptr);

    // Not resizable: only the border.
    Tree->SetAllowResizing(false);
    Click(At(Trees->ItemLinks(), Tree));
    if (!C->DroppedDown()) Key(VK_F4);
    ASSERT_TRUE(IsWindowVisible(W));
    // Makes Windows work out the frame again without moving or resizing the window, so the client
    // area measured next is that of the drop-down without its strip.
    SetWindowPos(W, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    V->Update();
    GetWindowRect(W, &WR);
    EXPECT_EQ(V->ClientRect().Height(), WR.Height() - 2);
    EXPECT_TRUE(IsRectEmpty(&V->SizeGripRect()));
    // The same point, 4 pixels in from the corner, was the grip before.
    EXPECT_NE(SendMessage(W, WM_NCHITTEST, 0, MAKELPARAM(WR.Right - 4, WR.Bottom - 4)), HTBOTTOMRIGHT);
    Key(VK_ESCAPE);
}
