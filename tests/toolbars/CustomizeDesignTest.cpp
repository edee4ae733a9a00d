// The Customize dialog of a manager in design mode, driven through its menus, lists and buttons: the
// designer hook sees what is selected, creates, renames and deletes items, categories and groups.
#include "WindowsSupport.h"

#include "toolbars/BarDesignEditing.h"
#include "toolbars/BarEditors.h"
#include "toolbars/BarPopupMenu.h"
#include "toolbars/CustomizeForm.h"
#include "toolbars/ExtItems.h"

#include "platform/core/StringTable.h"
#include "platform/system/MessageBox.h"

#include "TextInk.h"

namespace {
// Records what the dialog reports and asks; refuses deletions while FailDelete is set.
class TRecordingDesigner : public IBarDesignHook {
public:
    void SelectComponent(TPersistent* C) override {
        Selection = C;
        Log.push_back("select " + NameOf(C));
    }
    TPersistent* GetSelection(TBarManager*) override { return Selection; }
    String UniqueName(TBarManager*, const String& Base) override { return Base + QString::number(++Unique); }
    void RenameComponent(TComponent* C, const String& N) override { C->SetName(N); }
    void DeleteItem(TBarItem* Item) override {
        Log.push_back("delete " + Item->Name().toStdString());
        if (FailDelete) throw Exception(QStringLiteral("cannot delete"));
        delete Item;
    }
    void EditItem(TBarItem* Item) override { Log.push_back("edit " + Item->Name().toStdString()); }
    void Modified(TBarManager*) override { ++ModifiedCount; }
    static std::string NameOf(TPersistent* C) {
        auto* Comp = dynamic_cast<TComponent*>(C);
        if (auto* B = dynamic_cast<TBar*>(C)) return "bar " + B->Caption().toStdString();
        return Comp ? Comp->Name().toStdString() : std::string("?");
    }
    std::string LastSelect() const {
        for (auto I = Log.rbegin(); I != Log.rend(); ++I)
            if (I->rfind("select ", 0) == 0) return I->substr(7);
        return {};
    }
    std::vector<std::string> Log;
    TPersistent* Selection = nullptr;
    int ModifiedCount = 0, Unique = 0;
    bool FailDelete = false;
};

class CustomizeDesignTest : public BarWindowTest {
public:
    void SetUp() override {
        BarWindowTest::SetUp();
        SetBarDesignHook(&Designer);
        // A form being designed: its manager reads design mode when it is made.
        Design = new TForm(Application, TCustomForm::TCreateNew{});
        Design->AfterConstruction();
        Design->SetName(QStringLiteral("Projekt"));
        Design->SetDesigning(true);
        DM = new TBarManager(Design);
        DM->SetName(QStringLiteral("Manager"));
        DM->Categories()->SetStrings(0, QStringLiteral("Plik"));
        DM->Categories()->Add(QStringLiteral("Rysunek"));
        DM->Categories()->Add(QStringLiteral("Ukryta"));
        DM->SetCategoryVisible(2, false);
        Open = Make<TBarButton>("Open", 0);
        Save = Make<TBarButton>("Save", 0);
        Save->SetVisible(ivNever);
        Line = Make<TBarButton>("Line", 1);
        Sub = Make<TBarSubItem>("Sub", 1);
        Stat = Make<TBarStatic>("Stat", 1);
        Bar = DM->Bars()->Add();
        Bar->SetCaption(QStringLiteral("Rysowanie"));
    }
    void TearDown() override {
        SetModalHook(nullptr);
        SetWaitHandler(nullptr);
        if (TBarSubMenuEditor* E = ActiveSubMenuEditor()) E->SetItemLinks(nullptr);
        if (DM && DM->Customizing()) DM->SetCustomizing(false);
        SetBarDesignHook(nullptr);
        BarWindowTest::TearDown();
    }
    template <class T> T* Make(const char* Name, int Category) {
        auto* I = new T(Design);
        I->SetName(QString::fromUtf8(Name));
        I->SetCaption(QString::fromUtf8(Name));
        I->SetCategory(Category);
        return I;
    }
    TBarCustomizingForm* OpenDialog(TTabSheet* TBarCustomizingForm::*Page = nullptr) {
        DM->SetCustomizing(true);
        TBarCustomizingForm* D = BarCustomizingForm();
        if (D && Page) {
            D->PageControl->SetActivePage(D->*Page);
            D->PageControlChange(nullptr);
        }
        Pump();
        return D;
    }
    static QStringList Rows(TListBox* L) {
        QStringList R;
        for (int I = 0; I < L->Items()->Count(); ++I) R << L->Items()->Strings(I);
        return R;
    }
    static std::vector<int> SelectedRows(TListBox* L) {
        std::vector<int> R;
        for (int I = 0; I < L->Items()->Count(); ++I)
            if (L->Selected(I)) R.push_back(I);
        return R;
    }
    // The screen point of a list row (its left part) or of a control's centre.
    static TPoint RowAt(TListBox* L, int Row) {
        const TRect R = L->ItemRect(Row);
        return L->ClientToScreen(TPoint(R.Left + 20, (R.Top + R.Bottom) / 2));
    }
    static TPoint CentreOf(TControl* C) { return C->ClientToScreen(TPoint(C->Width() / 2, C->Height() / 2)); }
    // The name editor answers Name (an empty Name cancels).
    static void AnswerName(const char* Name) {
        SetModalHook([Name](const TModalEvent& E) {
            if (E.Phase != TModalPhase::Opened || E.Kind != TModalKind::Form) return;
            auto* Ed = dynamic_cast<TBarNameEd*>(E.Form);
            if (!Ed || !*Name) return E.Close(mrCancel);
            Ed->EName->SetText(QString::fromUtf8(Name));
            E.Close(mrOk);
        });
    }

    TRecordingDesigner Designer;
    TForm* Design = nullptr;
    TBarManager* DM = nullptr;
    TBarButton *Open = nullptr, *Save = nullptr, *Line = nullptr;
    TBarSubItem* Sub = nullptr;
    TBarStatic* Stat = nullptr;
    TBar* Bar = nullptr;
};
}  // namespace

// The design pages and the "... modify" buttons appear only for a designed manager; every category and
// every item of a category is listed; what the user chooses is reported to the designer.
TEST_F(CustomizeDesignTest, DesignModeListsEverythingAndReportsTheSelection) {
    // A run-time manager's dialog has neither.
    Manager->SetCustomizing(true);
    ASSERT_TRUE(BarCustomizingForm());
    EXPECT_FALSE(BarCustomizingForm()->TabSheet5->TabVisible());
    EXPECT_EQ(BarCustomizingForm()->CategoriesPopupButton, nullptr);
    Manager->SetCustomizing(false);

    TBarCustomizingForm* D = OpenDialog();
    ASSERT_TRUE(D);
    EXPECT_TRUE(D->TabSheet4->TabVisible());
    EXPECT_TRUE(D->TabSheet5->TabVisible());
    EXPECT_EQ(D->CategoriesPopupButtonPlace, nullptr);
    ASSERT_TRUE(D->CategoriesPopupButton && D->CommandsPopupButton);
    EXPECT_EQ(D->CategoriesPopupButton->Caption(), QStringLiteral("... modify"));
    EXPECT_EQ(D->CommandsPopupButton->PopupMenu(), D->CommandsPopupMenu);
    // The menus' entries, with the texts of the string table.
    const std::vector<std::pair<TBarItem*, const char*>> Entries = {
        {D->CategoriesAdd, "Add..."},         {D->CategoriesInsert, "Insert..."}, {D->CategoriesRename, "Rename..."},
        {D->CategoriesVisible, "Visible"},    {D->CategoriesItemsVisible, "Items Visible:"},
        {D->CategoriesDelete, "Delete"},      {D->CommandsAdd, "Add..."},       {D->CommandsDelete, "Delete"},
        {D->CommandsClear, "Clear"},          {D->CommandsMoveUp, "Move Up"},   {D->CommandsMoveDown, "Move Down"},
        {D->CommandsSubMenuEditor, "SubMenu Editor..."}};
    for (auto [Item, Caption] : Entries) {
        ASSERT_TRUE(Item);
        EXPECT_EQ(Item->Caption(), QString::fromUtf8(Caption));
    }
    EXPECT_EQ(D->CategoriesPopupMenu->ItemLinks()->Count(), 6);
    EXPECT_EQ(D->CommandsPopupMenu->ItemLinks()->Count(), 6);
    EXPECT_EQ(D->CommandsDelete->ShortCut(), TShortCut(VK_DELETE));
    EXPECT_EQ(D->CommandsMoveDown->ShortCut(), TShortCut(scCtrl | VK_DOWN));
    EXPECT_EQ(D->CategoriesPopupMenu->ItemLinks()->Items(3)->Item(), D->CategoriesVisible);
    EXPECT_TRUE(D->CategoriesPopupMenu->ItemLinks()->Items(3)->BeginGroup());

    EXPECT_EQ(Rows(D->LCategories), QStringList({QStringLiteral("Plik"), QStringLiteral("Rysunek"), QStringLiteral("Ukryta")}));
    EXPECT_EQ(Rows(D->CommandsList), QStringList({QStringLiteral("Open"), QStringLiteral("Save")}));  // Save is ivNever

    // A toolbar row reports the toolbar.
    Designer.Log.clear();
    Click(RowAt(D->BarsList, 0));
    EXPECT_EQ(Designer.LastSelect(), "bar Rysowanie");
    // The Commands page: a category reports the manager, a command its item.
    D->PageControl->SetActivePage(D->TabSheet2);
    D->PageControlChange(nullptr);
    Pump();
    Click(RowAt(D->LCategories, 1));
    EXPECT_EQ(Designer.LastSelect(), "Manager");
    EXPECT_EQ(Rows(D->CommandsList), QStringList({QStringLiteral("Line"), QStringLiteral("Sub"), QStringLiteral("Stat")}));
    Click(RowAt(D->CommandsList, 2));
    EXPECT_EQ(Designer.LastSelect(), "Stat");
    // The designer selected another item: the page shows it when it is turned to again.
    Designer.Selection = Save;
    D->PageControlChange(nullptr);
    EXPECT_EQ(D->LCategories->ItemIndex(), 0);
    EXPECT_EQ(D->CommandsList->SelectedItem(), Save);
    // A double click lets the designer edit the item.
    AdvanceClock(1000);
    const TPoint P = RowAt(D->CommandsList, 0);
    MoveTo(P);
    for (int I = 0; I < 2; ++I) {
        Down(P);
        Up(P);
    }
    EXPECT_TRUE(std::find(Designer.Log.begin(), Designer.Log.end(), "edit Open") != Designer.Log.end()) << testing::PrintToString(Designer.Log);
    // Closing the dialog selects the manager.
    Designer.Log.clear();
    D->BClose->Click();
    Pump();
    EXPECT_EQ(BarCustomizingForm(), nullptr);
    EXPECT_EQ(Designer.LastSelect(), "Manager");
}

// The "... modify" button drops the category menu below itself; its entries add, insert, rename, hide and
// delete categories. A press on the button while its menu is open only closes the menu.
TEST_F(CustomizeDesignTest, CategoryMenuDropsFromItsButtonAndEditsTheCategories) {
    TBarCustomizingForm* D = OpenDialog(&TBarCustomizingForm::TabSheet2);
    ASSERT_TRUE(D);
    TCheckableButton* B = D->CategoriesPopupButton;
    int Popups = 0;
    D->CategoriesPopupMenu->OnPopup = [&](TObject* S) {
        ++Popups;
        D->CategoriesPopupMenuPopup(S);
    };
    TBarItemLinks* Menu = D->CategoriesPopupMenu->ItemLinks();
    bool WasDown = false, DeleteEnabled = false;
    TPoint MenuAt;
    AnswerName("Armatura");
    Script({[&] {
        WasDown = B->Down();
        DeleteEnabled = D->CategoriesDelete->Enabled();
        TCustomBarControl* W = BarWindowOf(Menu->BarControl());
        ASSERT_TRUE(W);
        RECT R;
        GetWindowRect(W->Handle(), &R);
        MenuAt = TPoint(R.Left, R.Top);
        Click(At(Menu, D->CategoriesAdd));
    }});
    D->LCategories->SetItemIndex(0);
    Click(CentreOf(B));
    EXPECT_EQ(Popups, 1);
    EXPECT_TRUE(WasDown);
    EXPECT_TRUE(DeleteEnabled);
    EXPECT_EQ(MenuAt, B->ClientToScreen(TPoint(0, B->Height())));  // below the button
    EXPECT_FALSE(B->Down());
    EXPECT_EQ(DM->Categories()->Count(), 4);
    EXPECT_EQ(Rows(D->LCategories).back(), QStringLiteral("Armatura"));
    EXPECT_EQ(D->LCategories->ItemIndex(), 3);

    // A second press on the button closes the open menu and does not open it again.
    Script({[&] { Click(CentreOf(B)); }, [&] {
                if (ActiveBarWindow()) Key(VK_ESCAPE);  // only when the menu opened again
            }});
    Click(CentreOf(B));
    SetWaitHandler(nullptr);
    EXPECT_EQ(Popups, 2);
    EXPECT_FALSE(B->Down());
    EXPECT_FALSE(B->SkipNextMouseDown);
    EXPECT_EQ(ActiveBarWindow(), nullptr);

    // Insert with the Ins key on the list, before the selected row: the items are renumbered.
    D->LCategories->SetItemIndex(1);
    D->LCategories->SetFocus();
    AnswerName("Zawory");
    Key(VK_INSERT);
    EXPECT_EQ(Rows(D->LCategories), QStringList({QStringLiteral("Plik"), QStringLiteral("Zawory"), QStringLiteral("Rysunek"),
                                                 QStringLiteral("Ukryta"), QStringLiteral("Armatura")}));
    EXPECT_EQ(Line->Category(), 2);
    EXPECT_EQ(D->LCategories->ItemIndex(), 1);
    // Rename, visibility and the items' visibility of the selected category.
    AnswerName("Grzejniki");
    D->CategoriesRenameClick(nullptr);
    EXPECT_EQ(DM->Categories()->Strings(1), QStringLiteral("Grzejniki"));
    EXPECT_EQ(D->LCategories->Items()->Strings(1), QStringLiteral("Grzejniki"));
    AnswerName("");  // cancelled: nothing changes
    D->CategoriesRenameClick(nullptr);
    EXPECT_EQ(DM->Categories()->Strings(1), QStringLiteral("Grzejniki"));
    D->CategoriesPopupMenuPopup(nullptr);
    EXPECT_TRUE(D->CategoriesVisible->Down());
    EXPECT_EQ(D->CategoriesItemsVisible->ItemIndex(), int(ivAlways));
    D->CategoriesVisible->DirectClick();  // as its control clicks it
    EXPECT_FALSE(DM->GetCategoryVisible(1));
    D->CategoriesItemsVisible->SetItemIndex(int(ivInCustomizing));
    EXPECT_EQ(DM->GetCategoryItemsVisible(1), ivInCustomizing);

    // Delete asks; Cancel keeps it, OK deletes it and selects the row in its place (the last row: the one before).
    TMessageBoxTestSink Boxes;
    Boxes.QueueAnswer(IDCANCEL);
    D->LCategories->SetFocus();
    Key(VK_DELETE);
    EXPECT_EQ(Boxes.Last().Text, QStringLiteral("Are you sure you want to delete the 'Grzejniki' category?"));
    EXPECT_EQ(DM->Categories()->Count(), 5);
    Boxes.QueueAnswer(IDOK);
    Key(VK_DELETE);
    EXPECT_EQ(DM->Categories()->Count(), 4);
    EXPECT_EQ(D->LCategories->ItemIndex(), 1);
    EXPECT_EQ(Rows(D->CommandsList), QStringList({QStringLiteral("Line"), QStringLiteral("Sub"), QStringLiteral("Stat")}));
    D->LCategories->SetItemIndex(3);
    Boxes.QueueAnswer(IDOK);
    D->CategoriesDeleteClick(nullptr);
    EXPECT_EQ(D->LCategories->ItemIndex(), 2);
    // The last category cannot go: the entry is disabled and the key does nothing.
    while (DM->Categories()->Count() > 1) {
        D->LCategories->SetItemIndex(0);
        Boxes.QueueAnswer(IDOK);
        D->CategoriesDeleteClick(nullptr);
    }
    D->CategoriesPopupMenuPopup(nullptr);
    EXPECT_FALSE(D->CategoriesDelete->Enabled());
    const int Asked = Boxes.Count();
    D->CategoriesDeleteClick(nullptr);
    EXPECT_EQ(Boxes.Count(), Asked);
    EXPECT_EQ(DM->Categories()->Count(), 1);
}

// Dragging a category row moves the category (and the numbers of its items) to where the drag goes.
TEST_F(CustomizeDesignTest, CategoriesAreReorderedByDragging) {
    TBarCustomizingForm* D = OpenDialog(&TBarCustomizingForm::TabSheet2);
    ASSERT_TRUE(D);
    const TPoint From = RowAt(D->LCategories, 0), To = RowAt(D->LCategories, 2);
    AdvanceClock(1000);
    MoveTo(From);
    Down(From);
    InputMouseMove(TPoint(From.X, From.Y + 8));
    Pump();
    MoveTo(RowAt(D->LCategories, 1));
    MoveTo(To);
    Up(To);
    EXPECT_EQ(Rows(D->LCategories), QStringList({QStringLiteral("Rysunek"), QStringLiteral("Ukryta"), QStringLiteral("Plik")}));
    EXPECT_EQ(Open->Category(), 2);
    EXPECT_EQ(Line->Category(), 0);
    EXPECT_EQ(D->LCategories->ItemIndex(), 2);
    EXPECT_EQ(D->LCategories->DragMode(), dmManual);
    EXPECT_EQ(D->CategoryDragSource, -1);
}

// The command keys and menu: Ins creates an item of the chosen class through the add-item editor, Del has
// the designer delete it (its error passes on after the list was read again), Ctrl+Up/Down reorder, Clear
// asks first; the sub-menu editor is offered for sub-items only.
TEST_F(CustomizeDesignTest, CommandsAreCreatedReorderedAndDeletedThroughTheDesigner) {
    TBarCustomizingForm* D = OpenDialog(&TBarCustomizingForm::TabSheet2);
    ASSERT_TRUE(D);
    D->LCategories->SetItemIndex(1);
    D->LCategoriesClick(nullptr);
    D->CommandsList->SetFocus();
    Pump();
    SetModalHook([](const TModalEvent& E) {
        if (E.Phase != TModalPhase::Opened || E.Kind != TModalKind::Form) return;
        auto* Ed = dynamic_cast<TBarItemAddEditor*>(E.Form);
        if (!Ed) return E.Close(mrCancel);
        Ed->Edit2->SetText(QStringLiteral("Grubość"));
        Ed->BOk->Click();
    });
    Key(VK_INSERT);
    SetModalHook(nullptr);
    auto* New = dynamic_cast<TBarButton*>(D->CommandsList->SelectedItem());
    ASSERT_TRUE(New);
    EXPECT_EQ(New->Name(), QStringLiteral("BarButton1"));
    EXPECT_EQ(New->Category(), 1);
    EXPECT_EQ(New->Owner(), Design);
    EXPECT_EQ(Rows(D->CommandsList).back(), QStringLiteral("Grubość"));
    EXPECT_GT(Designer.ModifiedCount, 0);
    EXPECT_GE(D->LAllCommands->Items()->IndexOfObject(New), 0);  // the All commands page knows it

    // Ctrl+Up moves it before Stat; the first row does not go up.
    SetKeyDown(VK_CONTROL, true);
    Key(VK_UP);
    SetKeyDown(VK_CONTROL, false);
    EXPECT_EQ(Rows(D->CommandsList), QStringList({QStringLiteral("Line"), QStringLiteral("Sub"), QStringLiteral("Grubość"),
                                                  QStringLiteral("Stat")}));
    EXPECT_EQ(D->CommandsList->ItemIndex(), 2);
    EXPECT_LT(New->Index(), Stat->Index());
    D->CommandsList->SetItemIndex(0);
    D->CommandsPopupMenuPopup(nullptr);
    EXPECT_FALSE(D->CommandsMoveUp->Enabled());
    EXPECT_TRUE(D->CommandsMoveDown->Enabled());
    EXPECT_FALSE(D->CommandsSubMenuEditor->Enabled());  // Line is a button
    D->CommandsMoveUpClick(nullptr);
    EXPECT_EQ(D->CommandsList->Items()->Strings(0), QStringLiteral("Line"));
    D->CommandsList->SetItemIndex(1);
    D->CommandsPopupMenuPopup(nullptr);
    EXPECT_TRUE(D->CommandsSubMenuEditor->Enabled());
    D->CommandsSubMenuEditorClick(nullptr);
    ASSERT_TRUE(ActiveSubMenuEditor());
    EXPECT_EQ(ActiveSubMenuEditor()->ItemLinks(), Sub->ItemLinks());
    ActiveSubMenuEditor()->SetItemLinks(nullptr);  // its menu goes with it
    Wait(10);
    EXPECT_EQ(ActiveBarWindow(), nullptr);

    // Del: the designer deletes the selected item; the row in its place is selected.
    SetActiveWindow(D->Handle());
    D->CommandsList->SetItemIndex(2);
    D->CommandsList->SetFocus();
    Pump();
    Key(VK_DELETE);
    EXPECT_NE(std::find(Designer.Log.begin(), Designer.Log.end(), "delete BarButton1"), Designer.Log.end());
    EXPECT_EQ(Rows(D->CommandsList), QStringList({QStringLiteral("Line"), QStringLiteral("Sub"), QStringLiteral("Stat")}));
    EXPECT_EQ(D->CommandsList->ItemIndex(), 2);
    EXPECT_EQ(D->LAllCommands->Items()->Count(), 3);  // Open, Save, Line: Stat and Sub have no shortcut
    // The designer refuses: the error passes on, the list is read again and keeps its selection.
    Designer.FailDelete = true;
    EXPECT_THROW(D->CommandsDeleteClick(nullptr), Exception);
    Designer.FailDelete = false;
    EXPECT_EQ(D->CommandsList->Items()->Count(), 3);
    EXPECT_EQ(D->CommandsList->SelectedItem(), Stat);
    // Deleting the last row selects the new last one.
    D->CommandsDeleteClick(nullptr);
    EXPECT_EQ(D->CommandsList->SelectedItem(), Sub);

    // Clear asks with the category's name; Cancel keeps the commands.
    TMessageBoxTestSink Boxes;
    Boxes.QueueAnswer(IDCANCEL);
    D->CommandsClearClick(nullptr);
    EXPECT_EQ(Boxes.Last().Text, QStringLiteral("Are you sure you want to delete all commands in the 'Rysunek' category?"));
    EXPECT_EQ(D->CommandsList->Items()->Count(), 2);
    Boxes.QueueAnswer(IDOK);
    D->CommandsClearClick(nullptr);
    EXPECT_EQ(D->CommandsList->Items()->Count(), 0);
    D->CommandsPopupMenuPopup(nullptr);
    EXPECT_FALSE(D->CommandsDelete->Enabled());
    EXPECT_FALSE(D->CommandsClear->Enabled());
    EXPECT_EQ(DM->ItemCount(), 2);  // Open and Save
}

// The All commands page lists the items with a category by name, caption and shortcut; the columns follow
// the widest texts, also after a rename; a row reports its item.
TEST_F(CustomizeDesignTest, AllCommandsListsTheItemsAndFollowsTheirNames) {
    auto* Free = new TBarButton(Design);
    Free->SetName(QStringLiteral("NoCategory"));
    Line->SetShortCut(TShortCut(scCtrl | 'L'));
    TBarCustomizingForm* D = OpenDialog(&TBarCustomizingForm::TabSheet4);
    ASSERT_TRUE(D);
    EXPECT_TRUE(D->CBShowCommandsWithShortCut->Checked());
    EXPECT_EQ(Rows(D->LAllCommands), QStringList({QStringLiteral("Open"), QStringLiteral("Save"), QStringLiteral("Line")}));
    D->CBShowCommandsWithShortCut->SetCheckedValue(false);
    EXPECT_EQ(Rows(D->LAllCommands), QStringList({QStringLiteral("Open"), QStringLiteral("Save"), QStringLiteral("Line"),
                                                  QStringLiteral("Sub"), QStringLiteral("Stat")}));
    const int NameWidth = D->NameColumnWidth;
    EXPECT_GT(D->ShortCutColumnWidth, 0);
    Line->SetName(QStringLiteral("LiniaBardzoDlugaNazwa"));
    EXPECT_GT(D->NameColumnWidth, NameWidth);
    Click(RowAt(D->LAllCommands, 3));
    EXPECT_EQ(Designer.LastSelect(), "Sub");
    // Turning to the page again selects the designer's item.
    Designer.Selection = Stat;
    D->PageControlChange(nullptr);
    EXPECT_EQ(D->LAllCommands->ItemIndex(), 4);
    // An item that goes leaves the list.
    delete Stat;
    Stat = nullptr;
    EXPECT_EQ(D->LAllCommands->Items()->Count(), 4);
}

// The Groups page: groups are added (named by the designer), chosen, reordered and deleted; members are
// added through the picker, moved as blocks and deleted; the buttons follow the list in use.
TEST_F(CustomizeDesignTest, GroupsPageEditsGroupsAndTheirMembers) {
    TBarCustomizingForm* D = OpenDialog(&TBarCustomizingForm::TabSheet5);
    ASSERT_TRUE(D);
    EXPECT_EQ(D->lbGroups->Items()->Count(), 0);
    EXPECT_FALSE(D->btnGroupDelete->Enabled());
    EXPECT_FALSE(D->btnGroupItemAdd->Enabled());
    Click(CentreOf(D->btnGroupAdd));
    D->lbGroups->SetFocus();
    Key(VK_INSERT);
    EXPECT_EQ(Rows(D->lbGroups), QStringList({QStringLiteral("BarGroup1"), QStringLiteral("BarGroup2")}));
    EXPECT_EQ(D->lbGroups->ItemIndex(), 1);
    EXPECT_EQ(Designer.LastSelect(), "BarGroup2");
    TBarGroup* G1 = DM->GetGroup(0);
    TBarGroup* G2 = DM->GetGroup(1);
    // With the group list in use, the second (last) group moves up but not down.
    EXPECT_TRUE(D->btnMoveUp->Enabled());
    EXPECT_FALSE(D->btnMoveDown->Enabled());
    Click(CentreOf(D->btnMoveUp));
    EXPECT_EQ(DM->GetGroup(0), G2);
    EXPECT_EQ(D->SelectedGroup(), G2);
    EXPECT_FALSE(D->btnMoveUp->Enabled());
    // A group renamed elsewhere: the list shows the new name and keeps the selection.
    G1->SetName(QStringLiteral("Grzejniki"));
    EXPECT_EQ(Rows(D->lbGroups), QStringList({QStringLiteral("BarGroup2"), QStringLiteral("Grzejniki")}));
    EXPECT_EQ(D->SelectedGroup(), G2);

    // Members through the picker: its rows are the other group, then the items by category.
    QStringList Picker;
    SetModalHook([&](const TModalEvent& E) {
        if (E.Phase != TModalPhase::Idle || E.Kind != TModalKind::Form) return;
        auto* F = dynamic_cast<TfrmAddGroupItems*>(E.Form);
        if (!F) return E.Close(mrCancel);
        Picker = Rows(F->lbGroupItems);
        for (const char* Name : {"Grzejniki", "Open", "Line", "Sub"})
            F->lbGroupItems->SetSelected(Picker.indexOf(QString::fromUtf8(Name)), true);
        E.Close(mrOk);
    });
    D->lbGroupItems->SetFocus();
    Key(VK_INSERT);
    SetModalHook(nullptr);
    EXPECT_EQ(Picker.first(), QStringLiteral("~< Groups >"));
    EXPECT_EQ(Rows(D->lbGroupItems),
              QStringList({QStringLiteral("Grzejniki"), QStringLiteral("Open"), QStringLiteral("Line"), QStringLiteral("Sub")}));
    EXPECT_EQ(SelectedRows(D->lbGroupItems), (std::vector<int>{0, 1, 2, 3}));  // the added ones
    EXPECT_EQ(G2->Count(), 4);
    // A single member chosen is reported; with the members in use, the buttons follow the selection.
    Click(RowAt(D->lbGroupItems, 1));
    EXPECT_EQ(Designer.LastSelect(), "Open");
    EXPECT_EQ(SelectedRows(D->lbGroupItems), (std::vector<int>{1}));
    EXPECT_TRUE(D->btnMoveUp->Enabled());
    EXPECT_TRUE(D->btnMoveDown->Enabled());
    // Members 0 and 2 up: one block from row 0; members 1 and 2 down: one block ending at the last row.
    D->lbGroupItems->SetSelected(1, false);
    D->lbGroupItems->SetSelected(0, true);
    D->lbGroupItems->SetSelected(2, true);
    D->lbGroupItemsClick(nullptr);
    D->btnMoveUpClick(nullptr);
    EXPECT_EQ(Rows(D->lbGroupItems),
              QStringList({QStringLiteral("Grzejniki"), QStringLiteral("Line"), QStringLiteral("Open"), QStringLiteral("Sub")}));
    EXPECT_EQ(SelectedRows(D->lbGroupItems), (std::vector<int>{0, 1}));
    EXPECT_FALSE(D->btnMoveUp->Enabled());  // exactly the first rows
    D->lbGroupItems->SetSelected(0, false);
    D->lbGroupItems->SetSelected(2, true);
    D->lbGroupItemsClick(nullptr);
    D->btnMoveDownClick(nullptr);
    EXPECT_EQ(Rows(D->lbGroupItems),
              QStringList({QStringLiteral("Grzejniki"), QStringLiteral("Sub"), QStringLiteral("Line"), QStringLiteral("Open")}));
    EXPECT_EQ(SelectedRows(D->lbGroupItems), (std::vector<int>{2, 3}));
    EXPECT_FALSE(D->btnMoveDown->Enabled());  // exactly the last rows
    // A member renamed elsewhere: the list shows the new name and keeps the selection.
    Line->SetName(QStringLiteral("Linia"));
    EXPECT_EQ(D->lbGroupItems->Items()->Strings(2), QStringLiteral("Linia"));
    EXPECT_EQ(SelectedRows(D->lbGroupItems), (std::vector<int>{2, 3}));
    // Del removes the selected members; the nearest unselected member before them is selected.
    D->lbGroupItems->SetFocus();
    Key(VK_DELETE);
    EXPECT_EQ(Rows(D->lbGroupItems), QStringList({QStringLiteral("Grzejniki"), QStringLiteral("Sub")}));
    EXPECT_EQ(SelectedRows(D->lbGroupItems), (std::vector<int>{1}));
    // The group cannot take the group that holds it: the error passes on (the groups come first in the
    // picker, so nothing chosen after it is added) and the list shows the members as they are.
    D->SelectGroup(G1);
    D->GroupSelectionChanged(true);
    SetModalHook([&](const TModalEvent& E) {
        if (E.Phase != TModalPhase::Idle || E.Kind != TModalKind::Form) return;
        auto* F = static_cast<TfrmAddGroupItems*>(E.Form);
        QStringList R = Rows(F->lbGroupItems);
        F->lbGroupItems->SetSelected(R.indexOf(QStringLiteral("Save")), true);
        F->lbGroupItems->SetSelected(R.indexOf(QStringLiteral("BarGroup2")), true);
        E.Close(mrOk);
    });
    EXPECT_THROW(D->btnGroupItemAddClick(nullptr), Exception);
    SetModalHook(nullptr);
    EXPECT_EQ(G1->Count(), 0);
    EXPECT_EQ(D->lbGroupItems->Items()->Count(), 0);

    // Deleting the last group selects the one before it; the only group leaves no selection.
    D->lbGroups->SetItemIndex(1);
    D->lbGroupsClick(nullptr);
    D->btnGroupDeleteClick(nullptr);
    EXPECT_EQ(Rows(D->lbGroups), QStringList({QStringLiteral("BarGroup2")}));
    EXPECT_EQ(D->SelectedGroup(), G2);
    EXPECT_EQ(Designer.LastSelect(), "BarGroup2");
    D->lbGroups->SetFocus();
    Key(VK_DELETE);
    EXPECT_EQ(DM->GroupCount(), 0);
    EXPECT_EQ(D->lbGroups->ItemIndex(), -1);
    EXPECT_FALSE(D->btnGroupItemAdd->Enabled());
    EXPECT_FALSE(D->btnGroupItemDelete->Enabled());
    EXPECT_EQ(Designer.LastSelect(), "Manager");
}

// A right press on either list selects the row under the mouse and shows that list's menu there.
TEST_F(CustomizeDesignTest, ARightPressOnAListShowsItsMenuAtTheMouse) {
    TBarCustomizingForm* D = OpenDialog(&TBarCustomizingForm::TabSheet2);
    ASSERT_TRUE(D);
    struct TCase {
        TListBox* List;
        TBarPopupMenu* Menu;
        int Row;
    };
    for (const TCase& C : {TCase{D->LCategories, D->CategoriesPopupMenu, 1}, TCase{D->CommandsList, D->CommandsPopupMenu, 1}}) {
        SCOPED_TRACE(C.List->Name().toStdString());
        const TPoint P = RowAt(C.List, C.Row);
        TPoint MenuAt(-1, -1);
        bool Open = false;
        Script({[&] {
            if (TCustomBarControl* W = BarWindowOf(C.Menu->ItemLinks()->BarControl())) {
                Open = true;
                RECT R;
                GetWindowRect(W->Handle(), &R);
                MenuAt = TPoint(R.Left, R.Top);
            }
            Key(VK_ESCAPE);
        }});
        AdvanceClock(1000);
        MoveTo(P);
        InputMouseButton(TTestButton::Right, true, P);
        Pump();
        InputMouseButton(TTestButton::Right, false, P);
        Pump();
        SetWaitHandler(nullptr);
        EXPECT_TRUE(Open);
        EXPECT_EQ(MenuAt, P);
        EXPECT_EQ(C.List->ItemIndex(), C.Row);
        EXPECT_NE(BarCustomizingForm(), nullptr);  // Escape closed the menu only
    }
    EXPECT_EQ(D->CommandsList->SelectedItem(), Sub);
}

// The "... modify" button is flat while the pointer is elsewhere and sunken while its menu is down.
TEST_F(CustomizeDesignTest, TheModifyButtonIsSunkenWhileItsMenuIsDown) {
    TBarCustomizingForm* D = OpenDialog(&TBarCustomizingForm::TabSheet2);
    ASSERT_TRUE(D);
    TCheckableButton* B = D->CommandsPopupButton;
    auto Corner = [&] {  // the button's top-left pixel
        HWND P = B->Parent()->Handle();
        UpdateWindow(P);
        const QImage* Img = GetWindowImage(P);
        return Img ? Img->pixel(B->Left(), B->Top()) & 0xFFFFFF : 0u;
    };
    MoveTo(CentreOf(D->LCategories));
    EXPECT_EQ(Corner(), Sys(COLOR_BTNFACE));
    QRgb WhileDown = 0;
    Script({[&] {
        WhileDown = Corner();
        Key(VK_ESCAPE);
    }});
    Click(CentreOf(B));
    SetWaitHandler(nullptr);
    EXPECT_EQ(WhileDown, Sys(COLOR_BTNSHADOW));
    EXPECT_FALSE(B->Down());
}

// Both "... modify" buttons show their caption in the button's font, pixel for pixel as the caption drawn
// alone in it: the button draws on its canvas's DC, which held the device's default font (16 pixels,
// bold) instead of the one the button assigned to its canvas.
TEST_F(CustomizeDesignTest, TheModifyButtonsShowTheirCaptionInTheirFont) {
    TBarCustomizingForm* D = OpenDialog(&TBarCustomizingForm::TabSheet2);
    ASSERT_TRUE(D);
    MoveTo(CentreOf(D->LCategories));
    for (TCheckableButton* B : {D->CategoriesPopupButton, D->CommandsPopupButton}) {
        SCOPED_TRACE(B == D->CategoriesPopupButton ? "categories" : "commands");
        ASSERT_TRUE(B->Visible());
        HWND P = B->Parent()->Handle();
        UpdateWindow(P);
        const QImage* Img = GetWindowImage(P);
        ASSERT_TRUE(Img);
        // The caption is centred; the labels before the buttons reach under their left ends, and an edge
        // may frame a button the pointer was over.
        const TInk Drawn = DrawnTextInk(B->Font(), B->Caption());
        const int Mid = B->Left() + B->Width() / 2, Half = Drawn.Width / 2 + 3;
        const TInk Shown = InkOf(*Img, TRect(Mid - Half, B->Top() + 1, Mid + Half, B->Top() + B->Height() - 1),
                                 Sys(COLOR_BTNFACE));
        EXPECT_TRUE(Shown == Drawn) << "shown:\n" << InkPicture(Shown) << "drawn alone:\n" << InkPicture(Drawn);
    }
}

// The sub-menu editor opened from the dialog goes with it, however the dialog is closed: by its Close
// button (the dialog ends itself) or by the end of customizing.
TEST_F(CustomizeDesignTest, ClosingTheDialogClosesTheSubMenuEditor) {
    for (bool ByButton : {true, false}) {
        SCOPED_TRACE(ByButton ? "Close button" : "customizing ended");
        TBarCustomizingForm* D = OpenDialog(&TBarCustomizingForm::TabSheet2);
        ASSERT_TRUE(D);
        D->LCategories->SetItemIndex(1);
        D->LCategoriesClick(nullptr);
        D->CommandsList->SetItemIndex(Rows(D->CommandsList).indexOf(QStringLiteral("Sub")));
        D->CommandsPopupMenuPopup(nullptr);
        ASSERT_TRUE(D->CommandsSubMenuEditor->Enabled());
        D->CommandsSubMenuEditorClick(nullptr);
        ASSERT_TRUE(ActiveSubMenuEditor());
        Pump();
        if (ByButton) {
            SetActiveWindow(D->Handle());
            Click(CentreOf(D->BClose));
        } else {
            DM->SetCustomizing(false);
        }
        Pump();
        EXPECT_EQ(BarCustomizingForm(), nullptr);
        EXPECT_FALSE(DM->Customizing());
        EXPECT_EQ(ActiveSubMenuEditor(), nullptr);
        Wait(10);
        EXPECT_EQ(ActiveBarWindow(), nullptr);
    }
}
