// The design-mode editors on real windows: the add-item editor creating items through the designer
// hook, the group member picker and the sub-menu editor with its menu below it.
#include "WindowsSupport.h"

#include "toolbars/BarDesignEditing.h"
#include "toolbars/BarEditors.h"
#include "toolbars/BarRegistry.h"
#include "toolbars/CustomizeForm.h"
#include "toolbars/ExtItems.h"

#include "platform/core/StringTable.h"

namespace {
// A designer that records renames and refuses names starting with "Bad".
class TNamingDesigner : public IBarDesignHook {
public:
    void SelectComponent(TPersistent*) override {}
    // Appends "1" without checking whether the name is taken, so the same base gives the same
    // proposal each time: BarSpinEdit becomes BarSpinEdit1 before and after a refused attempt.
    String UniqueName(TBarManager*, const String& Base) override { return Base + QStringLiteral("1"); }
    void RenameComponent(TComponent* C, const String& N) override {
        // Noted before the check below, so the list holds refused names as well as accepted ones.
        Renames << N;
        // Thrown before SetName, so a refused component keeps the name it had.
        if (N.startsWith(QStringLiteral("Bad"))) throw Exception(QStringLiteral("bad name"));
        C->SetName(N);
    }
    void DeleteItem(TBarItem* Item) override { FreeObject(Item); }
    void EditItem(TBarItem*) override {}
    void Modified(TBarManager*) override { ++ModifiedCount; }
    QStringList Renames;
    int ModifiedCount = 0;
};

// Runs each test with its own recording designer installed as the global design hook. The hook
// points into the fixture, so it must be cleared before the fixture goes.
class EditorsTest : public BarWindowTest {
public:
    void SetUp() override {
        BarWindowTest::SetUp();
        SetBarDesignHook(&Designer);
    }
    // Undoes global state in order. The modal hook goes first because its lambdas refer to locals
    // of a test body that has already returned. A test stopped by a failed ASSERT may leave the
    // sub-menu editor or customizing active, so both are ended while the designer hook is still
    // set. The base comes last, since Manager is used until then.
    void TearDown() override {
        SetModalHook(nullptr);
        if (TBarSubMenuEditor* E = ActiveSubMenuEditor()) E->SetItemLinks(nullptr);
        if (Manager && Manager->Customizing()) Manager->SetCustomizing(false);
        SetBarDesignHook(nullptr);
        BarWindowTest::TearDown();
    }
    // Copies the strings out of a control's list, so they can still be compared after the form
    // that owns the control has closed.
    static QStringList Rows(TStrings* S) {
        QStringList R;
        for (int I = 0; I < S->Count(); ++I) R << S->Strings(I);
        return R;
    }
    TNamingDesigner Designer;
};
}  // namespace

TEST_F(EditorsTest, AddItemEditorCreatesTheChosenClassThroughTheDesigner) {
    Manager->Categories()->Add(QStringLiteral("Rysunek"));
    const int Cat = Manager->Categories()->Count() - 1;
    QStringList Types, Cats, Proposals;
    int CategoryShown = -1;
    bool StayedOpen = false;
    // Runs inside ShowAddItemEditor once the form is open, and plays the whole dialogue there. It
    // only collects values; the checks follow after the call returns.
    SetModalHook([&](const TModalEvent& E) {
        if (E.Phase != TModalPhase::Opened || E.Kind != TModalKind::Form) return;
        // The event tells only that some form opened. The cast relies on the add-item editor being
        // the one modal form this test shows.
        auto* Ed = static_cast<TBarItemAddEditor*>(E.Form);
        Types = Rows(Ed->ComboBox1->Items());
        Cats = Rows(Ed->ComboBox2->Items());
        CategoryShown = Ed->ComboBox2->ItemIndex();
        Proposals << Ed->Edit1->Text();
        // Choose the spin edit: its own name is proposed.
        Ed->ComboBox1->SetItemIndex(Types.indexOf(QStringLiteral("TBarSpinEdit")));
        // The handler is called directly, after the index is set, and the new proposal is read
        // only afterwards.
        Ed->ComboBox1Click(nullptr);
        Proposals << Ed->Edit1->Text();
        // A name the form refuses keeps the editor open with a fresh proposal.
        Ed->Edit1->SetText(QStringLiteral("Bad1"));
        Ed->BOk->Click();
        StayedOpen = Ed->ModalResult() == mrNone && Ed->NewItem == nullptr;
        Proposals << Ed->Edit1->Text();
        Ed->Edit2->SetText(QStringLiteral("Grubość"));
        Ed->BOk->Click();
        // If the second OK did not close the editor, nothing else would end the modal loop.
        // Cancelling makes the test fail instead of hanging.
        if (Ed->ModalResult() != mrOk) E.Close(mrCancel);
    });
    const int Before = Manager->ItemCount();
    TBarItem* New = ShowAddItemEditor(Manager, Cat);
    ASSERT_TRUE(dynamic_cast<TBarSpinEdit*>(New));
    // Every class shown in customizing, in registration order; every category.
    ASSERT_EQ(Types.size(), GetCustomizingItemClassCount());
    for (int I = 0; I < Types.size(); ++I) EXPECT_EQ(Types[I], GetCustomizingItemClass(I)->ClassName());
    EXPECT_EQ(Cats, Rows(Manager->Categories()));
    EXPECT_EQ(CategoryShown, Cat);
    // One entry for the class shown at opening, one after choosing the spin edit, one after the
    // refusal.
    EXPECT_EQ(Proposals, QStringList({QStringLiteral("BarButton1"), QStringLiteral("BarSpinEdit1"),
                                      QStringLiteral("BarSpinEdit1")}));
    EXPECT_TRUE(StayedOpen);
    // One rename for each click on OK: the refused name, then the fresh proposal, which was left
    // unedited.
    EXPECT_EQ(Designer.Renames, QStringList({QStringLiteral("Bad1"), QStringLiteral("BarSpinEdit1")}));
    EXPECT_EQ(New->Name(), QStringLiteral("BarSpinEdit1"));
    EXPECT_EQ(New->Caption(), QStringLiteral("Grubość"));
    EXPECT_EQ(New->Category(), Cat);
    EXPECT_EQ(New->Owner(), Form);
    EXPECT_EQ(Manager->ItemCount(), Before + 1);  // the refused one left nothing behind
    EXPECT_GE(Designer.ModifiedCount, 1);
}

// Tries the indexes just outside the valid range, Count and -1. Both are expected to open the
// editor on category 0, and cancelling returns null and creates no item.
TEST_F(EditorsTest, AddItemEditorCancelledOrOutOfRangeCategory) {
    int CategoryShown = -1;
    QString Caption;
    SetModalHook([&](const TModalEvent& E) {
        if (E.Phase != TModalPhase::Opened || E.Kind != TModalKind::Form) return;
        auto* Ed = static_cast<TBarItemAddEditor*>(E.Form);
        CategoryShown = Ed->ComboBox2->ItemIndex();
        Caption = Ed->Edit2->Text();
        E.Close(mrCancel);
    });
    const int Before = Manager->ItemCount();
    EXPECT_EQ(ShowAddItemEditor(Manager, Manager->Categories()->Count()), nullptr);
    EXPECT_EQ(CategoryShown, 0);
    EXPECT_EQ(Caption, QStringLiteral("New Item"));
    EXPECT_EQ(ShowAddItemEditor(Manager, -1), nullptr);
    EXPECT_EQ(CategoryShown, 0);
    EXPECT_EQ(Manager->ItemCount(), Before);
}

TEST_F(EditorsTest, MemberPickerListsOtherGroupsAndListedItemsByCategory) {
    // Takes every item out of its category, so that only the three placed below can appear under a
    // category heading.
    for (int I = 0; I < Manager->ItemCount(); ++I) Manager->GetItem(I)->SetCategory(-1);
    // Stays empty: the expected list further down has no heading for it.
    Manager->Categories()->Add(QStringLiteral("Pusta"));
    Manager->Categories()->Add(QStringLiteral("Plik"));
    const int Plik = Manager->Categories()->Count() - 1;
    Open->SetCategory(Plik);
    Save->SetCategory(Plik);
    Exit->SetCategory(Plik);
    Exit->SetVisible(ivNever);  // not listed at run time
    TBarDesignEditing Ed(Manager);
    TBarGroup* G1 = Ed.AddGroup();
    TBarGroup* G2 = new TBarGroup(Form);
    G2->SetName(QStringLiteral("Druga"));
    G2->SetParentComponent(Manager);
    // Already a member before the picker opens, so choosing it again below tests a duplicate.
    G1->Add(Save);

    QStringList Shown;
    int RowHeight = 0, Expected = 0;
    // Prepares the answer for the next picker. Select and Ok are captured by value because the
    // hook outlives this call; the results go by reference to the test's locals.
    auto Pick = [&](std::vector<int> Select, bool Ok) {
        // Closed from the loop's idle time, so that the form's close query runs.
        SetModalHook([&, Select, Ok](const TModalEvent& E) {
            if (E.Phase != TModalPhase::Idle || E.Kind != TModalKind::Form) return;
            auto* F = static_cast<TfrmAddGroupItems*>(E.Form);
            Shown = Rows(F->lbGroupItems->Items());
            RowHeight = F->lbGroupItems->ItemRect(0).Height();
            // The bitmap only supplies a canvas for measuring text in the list's font. A row is
            // expected to be that text height plus 2.
            TBitmap B;
            B.SetSize(1, 1);
            B.Canvas()->Font()->Assign(F->lbGroupItems->Font());
            Expected = B.Canvas()->TextHeight(QStringLiteral("Qq")) + 2;
            for (int R : Select) F->lbGroupItems->SetSelected(R, true);
            E.Close(Ok ? mrOk : mrCancel);
        });
    };
    std::vector<TComponent*> Chosen;
    // Rows 0 and 2 are headings, marked with "~". Rows 1, 3 and 4 are Druga, Open and Save.
    Pick({1, 3, 4}, true);
    ASSERT_TRUE(ShowAddGroupItemsEditor(G1, Chosen));
    EXPECT_EQ(Shown, QStringList({QStringLiteral("~< Groups >"), QStringLiteral("Druga"), QStringLiteral("~Plik"),
                                  QStringLiteral("&Open"), QStringLiteral("&Save")}));
    EXPECT_EQ(RowHeight, Expected);
    // Selected rows in row order; the member already in the group comes along and the group skips it.
    EXPECT_EQ(Chosen, (std::vector<TComponent*>{G2, Open, Save}));
    Ed.AddMembers(G1, Chosen);
    // Save was there before; G2 and Open are new, so three chosen components raise the count from
    // 1 to 3.
    EXPECT_EQ(G1->Count(), 3);

    // The only group gets no groups heading; headings alone add nothing; Cancel appends nothing.
    FreeObject(G2);
    // Chosen still holds the pointer to the freed G2.
    Chosen.clear();
    // With the groups heading gone, row 0 is the Plik heading. A selected heading comes back as a
    // null entry, which AddMembers must skip.
    Pick({0}, true);
    ASSERT_TRUE(ShowAddGroupItemsEditor(G1, Chosen));
    EXPECT_EQ(Shown.first(), QStringLiteral("~Plik"));
    EXPECT_EQ(Chosen, std::vector<TComponent*>{nullptr});
    const int Members = G1->Count();
    Ed.AddMembers(G1, Chosen);
    EXPECT_EQ(G1->Count(), Members);
    Chosen.clear();
    // Row 1 is now Open, a real item, so the empty result comes from Cancel and not from the
    // selection.
    Pick({1}, false);
    EXPECT_FALSE(ShowAddGroupItemsEditor(G1, Chosen));
    EXPECT_TRUE(Chosen.empty());
}

TEST_F(EditorsTest, MemberPickerRefusesARecursiveGroupAfterTheOnesBefore) {
    TBarDesignEditing Ed(Manager);
    TBarGroup* Outer = Ed.AddGroup();
    auto* Inner = new TBarGroup(Form);
    Inner->SetName(QStringLiteral("Inner"));
    Inner->SetParentComponent(Manager);
    // Inner holds Outer, so adding Inner to Outer would close a cycle.
    Inner->Add(Outer);
    Open->SetCategory(0);
    std::vector<TComponent*> Chosen;
    SetModalHook([&](const TModalEvent& E) {
        if (E.Phase != TModalPhase::Idle || E.Kind != TModalKind::Form) return;
        auto* F = static_cast<TfrmAddGroupItems*>(E.Form);
        // Rows are found by their text, since this test does not control which other items are
        // listed before them.
        F->lbGroupItems->SetSelected(F->lbGroupItems->Items()->IndexOf(QStringLiteral("&Open")), true);
        F->lbGroupItems->SetSelected(F->lbGroupItems->Items()->IndexOf(QStringLiteral("Inner")), true);
        E.Close(mrOk);
    });
    ASSERT_TRUE(ShowAddGroupItemsEditor(Outer, Chosen));
    ASSERT_EQ(Chosen.size(), 2u);
    EXPECT_EQ(Chosen[0], Inner);  // groups are listed first
    // Puts Open before Inner. AddMembers then adds Open and throws at Inner, which shows that
    // members added before the failure stay in the group.
    std::reverse(Chosen.begin(), Chosen.end());
    EXPECT_THROW(Ed.AddMembers(Outer, Chosen), Exception);
    EXPECT_EQ(Outer->IndexOf(Open), 0);
    EXPECT_EQ(Outer->IndexOf(Inner), -1);
}

TEST_F(EditorsTest, SubMenuEditorShowsTheMenuBelowItAndGoesWithTheItem) {
    OpenSubMenuEditor(File->ItemLinks());
    Pump();
    TBarSubMenuEditor* E = ActiveSubMenuEditor();
    ASSERT_TRUE(E);
    EXPECT_TRUE(Manager->Customizing());
    ASSERT_TRUE(BarCustomizingForm());
    EXPECT_EQ(BarCustomizingForm()->PageControl->ActivePage(), BarCustomizingForm()->TabSheet2);
    EXPECT_EQ(E->Caption(), LoadStr(39214));
    EXPECT_EQ(E->ItemLinks(), File->ItemLinks());
    IBarWindow* Menu = File->ItemLinks()->BarControl();
    ASSERT_TRUE(Menu && Menu->HandleAllocated());
    TRect M, W;
    GetWindowRect(Menu->WindowHandle(), &M);
    GetWindowRect(E->Handle(), &W);
    EXPECT_EQ(M.Left, W.Left);
    EXPECT_EQ(M.Top, W.Bottom);
    EXPECT_EQ(W.Width(), M.Width());
    // The editor takes its width from the menu, so the size limits checked below use the menu's
    // width too.
    EXPECT_EQ(E->MenuWidth, M.Width());
    // A second opening reuses the one editor.
    OpenSubMenuEditor(File->ItemLinks());
    EXPECT_EQ(ActiveSubMenuEditor(), E);
    // Moving the editor moves the menu with it.
    E->SetBounds(W.Left + 40, W.Top + 30, W.Width(), W.Height());
    Pump();
    // Both rectangles are read again after the move, since the earlier ones hold the old
    // positions.
    GetWindowRect(Menu->WindowHandle(), &M);
    GetWindowRect(E->Handle(), &W);
    EXPECT_EQ(M.Left, W.Left);
    EXPECT_EQ(M.Top, W.Bottom);
    // The editor cannot be resized: its tracking limits are its own size.
    MINMAXINFO Info{};
    SendMessage(E->Handle(), WM_GETMINMAXINFO, 0, LPARAM(&Info));
    EXPECT_EQ(Info.ptMinTrackSize.X, M.Width());
    EXPECT_EQ(Info.ptMaxTrackSize.X, M.Width());
    EXPECT_EQ(Info.ptMinTrackSize.Y, E->Height());
    EXPECT_EQ(Info.ptMaxTrackSize.Y, E->Height());
    // The edited item goes: the editor and its menu go with it.
    FreeObject(File);
    // The fixture's pointer would otherwise dangle after the item is freed.
    File = nullptr;
    Pump();
    EXPECT_EQ(ActiveSubMenuEditor(), nullptr);
}

TEST_F(EditorsTest, SubMenuEditorDoesNotOpenAMenuIntoItself) {
    OpenSubMenuEditor(File->ItemLinks());
    Pump();
    TBarSubMenuEditor* E = ActiveSubMenuEditor();
    ASSERT_TRUE(E);
    // Closed first, so that a menu found later can only have been opened by FormActivate.
    E->CloseMenu();
    EXPECT_EQ(File->ItemLinks()->BarControl(), nullptr);
    // While File itself is dragged, activating the editor must not open File's menu, or the item
    // could be dropped into its own sub-menu. Dragging Open, a different item, lets the menu open.
    Manager->SetDragState(true, File, nullptr);
    E->FormActivate(E);
    EXPECT_EQ(File->ItemLinks()->BarControl(), nullptr);
    Manager->SetDragState(true, Open, nullptr);
    E->FormActivate(E);
    EXPECT_NE(File->ItemLinks()->BarControl(), nullptr);
    // Ends the simulated drag before customizing is switched off.
    Manager->SetDragState(false, nullptr, nullptr);
    // Closing the Customize dialog frees the editor.
    Manager->SetCustomizing(false);
    EXPECT_EQ(ActiveSubMenuEditor(), nullptr);
}
