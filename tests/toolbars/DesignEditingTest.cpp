// Design-mode editing through the designer hook: categories, commands, groups and their members.
#include "BarFakes.h"

#include "toolbars/BarDesignEditing.h"
#include "toolbars/BarRegistry.h"
#include "toolbars/ExtItems.h"

#include "platform/core/StringTable.h"

namespace {
// A designer that records what it is asked and refuses names starting with "Bad".
class TRecordingDesigner : public IBarDesignHook {
public:
    void SelectComponent(TPersistent* C) override { Log.push_back("select " + NameOf(C)); }
    // The counter runs across all calls on this designer, so the first name asked for ends in 7
    // and the next in 8, whatever the base.
    String UniqueName(TBarManager*, const String& Base) override { return Base + QString::number(7 + Unique++); }
    // The request is logged before the prefix check, so a refused name appears in Log too. The
    // throw comes before SetName, which leaves the component with its old name.
    void RenameComponent(TComponent* C, const String& N) override {
        Log.push_back("rename " + N.toStdString());
        if (N.startsWith(QStringLiteral("Bad"))) throw Exception(QStringLiteral("bad name"));
        C->SetName(N);
    }
    // The name is logged while the item still exists. With FailDelete set, the throw skips the
    // delete, so the item stays alive and the caller has to cope with the exception.
    void DeleteItem(TBarItem* Item) override {
        Log.push_back("delete " + Item->Name().toStdString());
        if (FailDelete) throw Exception(QStringLiteral("cannot delete"));
        delete Item;
    }
    void EditItem(TBarItem*) override {}
    void Modified(TBarManager*) override { ++ModifiedCount; }
    // A persistent that is not a component has no name to log and gives "?"; so does a null
    // pointer, since the cast then yields null.
    static std::string NameOf(TPersistent* C) {
        auto* Comp = dynamic_cast<TComponent*>(C);
        return Comp ? Comp->Name().toStdString() : std::string("?");
    }
    std::vector<std::string> Log;
    int ModifiedCount = 0, Unique = 0;
    bool FailDelete = false;
};

class DesignEditingTest : public BarTest {
public:
    void SetUp() override {
        BarTest::SetUp();
        Manager->SetName(QStringLiteral("Manager"));
        // The hook points into this fixture object, so it must not stay installed after the test.
        SetBarDesignHook(&Designer);
    }
    void TearDown() override {
        // Uninstalled before the base class tears down, so nothing done there reaches the
        // designer.
        SetBarDesignHook(nullptr);
        BarTest::TearDown();
    }
    std::vector<std::string> Names(TBarGroup* G) {
        std::vector<std::string> R;
        for (int I = 0; I < G->Count(); ++I) R.push_back(G->Items(I)->Name().toStdString());
        return R;
    }
    TRecordingDesigner Designer;
};
}  // namespace

TEST_F(DesignEditingTest, CreatesRenamesAndDeletesItemsThroughTheDesigner) {
    TBarDesignEditing E(Manager);
    Item("BarButton1");
    Item("BARBUTTON2");
    // Numbers 1 and 2 are both taken because the comparison ignores case: BARBUTTON2 blocks
    // BarButton2.
    EXPECT_EQ(E.ProposeItemName(TBarButton::StaticClass()), QStringLiteral("BarButton3"));
    EXPECT_EQ(E.ProposeItemName(TBarSpinEdit::StaticClass()), QStringLiteral("BarSpinEdit1"));
    const int Before = Manager->ItemCount();
    TBarItem* S = E.CreateItem(TBarSpinEdit::StaticClass(), 1, QStringLiteral("BarSpinEdit1"), QStringLiteral("New Item"));
    ASSERT_TRUE(dynamic_cast<TBarSpinEdit*>(S));
    EXPECT_EQ(S->Owner(), Form);
    EXPECT_EQ(S->Category(), 1);
    EXPECT_EQ(S->Caption(), QStringLiteral("New Item"));
    EXPECT_EQ(Manager->ItemCount(), Before + 1);
    // A name the form refuses: nothing is left behind.
    EXPECT_EQ(E.CreateItem(TBarButton::StaticClass(), 0, QStringLiteral("Bad1"), QString()), nullptr);
    // This name lacks the "Bad" prefix but already belongs to S on the same form. Creation has to
    // fail the same way and leave the item count unchanged.
    EXPECT_EQ(E.CreateItem(TBarButton::StaticClass(), 0, QStringLiteral("BarSpinEdit1"), QString()), nullptr);
    EXPECT_EQ(Manager->ItemCount(), Before + 1);
    // Rename through the designer; a refused name keeps the old one.
    EXPECT_TRUE(E.RenameItem(S, QStringLiteral("Grubosc")));
    EXPECT_EQ(S->Name(), QStringLiteral("Grubosc"));
    EXPECT_FALSE(E.RenameItem(S, QStringLiteral("Bad2")));
    EXPECT_EQ(S->Name(), QStringLiteral("Grubosc"));
    // Delete: the row at the same place is selected, the last row when the last went.
    Item("C1", 1);
    Item("C2", 1);
    std::vector<TBarItem*> Rows;
    Manager->GetItemsByCategory(1, Rows);
    ASSERT_EQ(Rows.size(), 3u);
    // Rows holds Grubosc, C1, C2. Deleting row 0 leaves C1 and C2 with row 0 selected; deleting
    // row 1 then removes C2 and the selection falls back to row 0, C1.
    EXPECT_EQ(E.DeleteCommand(Rows, 0), 0);
    EXPECT_EQ(Rows.size(), 2u);
    EXPECT_EQ(E.DeleteCommand(Rows, 1), 0);
    // The designer's error passes on after the list was refilled.
    Designer.FailDelete = true;
    // The designer throws before deleting, so C1 survives and the refilled list still has one row.
    EXPECT_THROW(E.DeleteCommand(Rows, 0), Exception);
    EXPECT_EQ(Rows.size(), 1u);
    Designer.FailDelete = false;
    // With no row left to select the result is -1.
    EXPECT_EQ(E.DeleteCommand(Rows, 0), -1);
    EXPECT_TRUE(Rows.empty());
    EXPECT_EQ(Designer.Log.back(), "delete C1");
    EXPECT_GT(Designer.ModifiedCount, 0);
}

TEST_F(DesignEditingTest, MovesCommandsAndClearsACategoryOnConfirmation) {
    TBarDesignEditing E(Manager);
    Item("A");
    Item("B");
    Item("C");
    std::vector<TBarItem*> Rows;
    Manager->GetItemsByCategory(0, Rows);
    EXPECT_EQ(E.MoveCommand(Rows, 0, -1), 0);  // first up: nothing
    EXPECT_EQ(E.MoveCommand(Rows, 2, +1), 2);  // last down: nothing
    // Moving A down turns A, B, C into B, A, C and returns A's new row, 1.
    EXPECT_EQ(E.MoveCommand(Rows, 0, +1), 1);
    Manager->GetItemsByCategory(0, Rows);
    EXPECT_EQ(Rows[0]->Name(), QStringLiteral("B"));
    EXPECT_EQ(Rows[1]->Name(), QStringLiteral("A"));
    std::vector<String> Asked;
    // Answers no and keeps the question, so the test can check both that nothing was deleted and
    // what was asked.
    E.Confirm = [&](const String& Q) {
        Asked.push_back(Q);
        return false;
    };
    EXPECT_FALSE(E.ClearCategory(0));
    EXPECT_EQ(Manager->GetItemsByCategory(0, Rows), 3);
    EXPECT_EQ(Asked.back(), FmtLoadStr(39008, {Manager->Categories()->Strings(0)}));
    // With no Confirm function set, ClearCategory goes ahead without asking.
    E.Confirm = {};
    EXPECT_TRUE(E.ClearCategory(0));
    EXPECT_EQ(Manager->GetItemsByCategory(0, Rows), 0);
}

TEST_F(DesignEditingTest, CategoriesAreAddedRenamedAndDeletedButNeverTheLast) {
    TBarDesignEditing E(Manager);
    auto* I = Item("InSecond", 1);
    EXPECT_EQ(E.AddCategory(QStringLiteral("Third")), 2);
    // Two categories exist at the start, so Third got index 2. Inserting at 0 shifts every
    // category up by one, and the item's category must follow from 1 to 2.
    EXPECT_EQ(E.InsertCategory(0, QStringLiteral("First")), 0);
    EXPECT_EQ(I->Category(), 2);  // renumbered
    EXPECT_TRUE(E.RenameCategory(0, QStringLiteral("Pierwsza")));
    EXPECT_EQ(Manager->Categories()->Strings(0), QStringLiteral("Pierwsza"));
    EXPECT_EQ(E.DeleteCategory(3), 2);  // the last row: the new last is selected
    EXPECT_EQ(Designer.Log.back(), "select Manager");
    while (Manager->Categories()->Count() > 1) E.DeleteCategory(0);
    EXPECT_FALSE(E.CanDeleteCategory(0));
    // The last category is refused with -1 rather than an exception.
    EXPECT_EQ(E.DeleteCategory(0), -1);
}

TEST_F(DesignEditingTest, NameEditorRefusesAnotherToolbarsCaptionOnly) {
    TBarDesignEditing E(Manager);
    TBar* A = AddBar("Rysunek");
    AddBar("Widok");
    String Error;
    // A bar's own caption is no conflict, since the bar being edited is left out of the
    // comparison.
    EXPECT_TRUE(E.NameEditorCanClose(QStringLiteral("Rysunek"), false, A));
    EXPECT_FALSE(E.NameEditorCanClose(QStringLiteral("Widok"), false, A, &Error));
    EXPECT_EQ(Error, QStringLiteral("A toolbar named 'Widok' already exists. Type another name."));
    // Captions are compared with case, so "widok" may stand beside "Widok".
    EXPECT_TRUE(E.NameEditorCanClose(QStringLiteral("widok"), false, A));
    // With the second argument true a caption already in use is accepted, but an empty one is
    // still refused.
    EXPECT_TRUE(E.NameEditorCanClose(QStringLiteral("Widok"), true, nullptr));
    EXPECT_FALSE(E.NameEditorCanClose(QString(), true, nullptr));
}

TEST_F(DesignEditingTest, GroupsAndTheirMembersMoveAsBlocks) {
    TBarDesignEditing E(Manager);
    TBarGroup* G = E.AddGroup();
    EXPECT_EQ(G->Name(), QStringLiteral("BarGroup7"));
    EXPECT_EQ(G->Manager(), Manager);
    EXPECT_EQ(Designer.Log.back(), "select BarGroup7");
    // The null entry is skipped and the remaining items keep their order.
    E.AddMembers(G, {Item("m0"), nullptr, Item("m1"), Item("m2"), Item("m3")});
    EXPECT_EQ(Names(G), (std::vector<std::string>{"m0", "m1", "m2", "m3"}));
    // Row 0 cannot go higher and stays; row 2 moves to 1, passing m1. The result gives the rows
    // where the selected members now stand.
    EXPECT_EQ(E.MoveMembers(G, {0, 2}, -1), (std::vector<int>{0, 1}));
    EXPECT_EQ(Names(G), (std::vector<std::string>{"m0", "m2", "m1", "m3"}));
    // Row 1 must not jump over row 0, which is selected too and blocked at the top; otherwise the
    // block would be reordered.
    E.MoveMembers(G, {0, 1}, -1);  // already the first rows: nothing
    EXPECT_EQ(Names(G), (std::vector<std::string>{"m0", "m2", "m1", "m3"}));
    // m2 and m1 move down together past m3 and keep their order.
    E.MoveMembers(G, {1, 2}, +1);
    EXPECT_EQ(Names(G), (std::vector<std::string>{"m0", "m3", "m2", "m1"}));
    // Deleting: the first unselected member at or after the focused row, else the nearest before it.
    EXPECT_EQ(E.DeleteMembers(G, {1}, 1)->Name(), QStringLiteral("m2"));
    EXPECT_EQ(E.DeleteMembers(G, {1, 2}, 2)->Name(), QStringLiteral("m0"));
    EXPECT_EQ(Names(G), (std::vector<std::string>{"m0"}));
    // A group cannot hold itself.
    TBarGroup* H = E.AddGroup();
    // H now contains G, so adding H to G would close a cycle through another group; that is
    // refused as well.
    H->Add(G);
    EXPECT_THROW(E.AddMembers(G, {H}), Exception);
    // Deleting the last group selects the one before it; the only group leaves no selection.
    EXPECT_EQ(E.DeleteGroup(1), 0);
    EXPECT_EQ(E.DeleteGroup(0), -1);
    EXPECT_EQ(Manager->GroupCount(), 0);
}

TEST_F(DesignEditingTest, AllCommandsListsItemsWithACategory) {
    TBarDesignEditing E(Manager);
    Item("Btn");
    Item<TBarStatic>("Stat");
    // Created directly and given no category, so it is missing from both counts below, although
    // the form owns it.
    auto* Free = new TBarButton(Form);
    Free->SetName(QStringLiteral("NoCategory"));
    EXPECT_EQ(E.AllCommands(true).size(), 1u);  // a static item has no shortcut
    EXPECT_EQ(E.AllCommands(false).size(), 2u);
}
