// The catalogue lookup: counts, the shared item, the own list's order, popup list or dialog by length,
// the manager dialog and the last chosen type.
#include "CatTestSupport.h"

#include "catalog/CatLookUp.h"
#include "components/PopupList.h"
#include "components/PullDowns.h"
#include "platform/controls/StdCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/windows/TestServices.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// Makes an item on the heap; the tests hand it to a catalogue, which frees it.
TCatItem* Item(const char* Symbol, int Typ = 1, const char* Description = "") {
    auto* I = new TCatDocItem();
    I->SetSymbol(QString::fromLatin1(Symbol));
    I->SetTyp(Typ);
    I->SetDescription(QString::fromLatin1(Description));
    return I;
}

// Stands in for the popup list: it counts the calls and opens no window, so a test can tell
// whether the lookup chose the popup or the dialog.
class TCountingPopup : public TLookUpPopupService {
public:
    void PullDown(TCustomLookUp*, TControl*, const TRect&, TReturnStr, const TSetTextEvent&) override { ++Calls; }
    void PullDownBoolean(TControl*, const String&, const String&, const TSetTextEvent&) override {}
    int Calls = 0;
};

// Accepts at once with "K7" and keeps the mode it was called with, which shows how the lookup
// translates its own display mode.
class TChoosingDlg : public TCatDlgBase {
public:
    explicit TChoosingDlg(TComponent* Owner) : TCatDlgBase(Owner) {}
    bool Execute(TCustomCat*, const String&, const TTypeFilter*, TCatDisplayMode Mode, bool, String& Result) override {
        ++Calls;
        LastMode = Mode;
        Result = QStringLiteral("K7");
        return true;
    }
    int Calls = 0;
    TCatDisplayMode LastMode = cdmViewItems;
};

// Plays the manager dialog. It keeps the pointer to the item vector it is given and fills that
// vector in Execute(), so the choice goes straight back to the caller.
class TFakeManager : public TCatManagerDlgBase {
public:
    explicit TFakeManager(TComponent* Owner) : TCatManagerDlgBase(Owner) {}
    void SetItems(TCustomCat* ACat, std::vector<TCatItem*>* AItems) override {
        Cat = ACat;
        Items = AItems;
    }
    void SetTypeFilter(const TTypeFilter& F) override { Filter = F; }
    bool Execute() override {
        // Replaces the whole content with the catalogue's second item, so the catalogue needs at
        // least two.
        Items->assign({Cat->GetItem(1)});
        return true;
    }
    TCustomCat* Cat = nullptr;
    std::vector<TCatItem*>* Items = nullptr;
    TTypeFilter Filter;
};

struct CatLookUpTest : ::testing::Test {
    // The real popup list comes back for the tests after these.
    void SetUp() override {
        Saved = LookUpPopupService();
        SetLookUpPopupService(&Popup);
    }
    // Popup is a member of the fixture and goes with it, so the service must not point at it any
    // longer.
    void TearDown() override { SetLookUpPopupService(Saved); }
    TCountingPopup Popup;
    TLookUpPopupService* Saved = nullptr;
};

}  // namespace

TEST_F(CatLookUpTest, WholeCatalogueAlwaysPullsDownThePopupList) {
    TCat Cat(nullptr);
    // 500 items are far above the limit of 48 tested below. The popup is still used, because that
    // limit applies to the lookup's own list, which is empty here.
    for (int I = 0; I < 500; ++I) Cat.AddItem(Item(qPrintable(QStringLiteral("K%1").arg(I, 3, 10, QLatin1Char('0')))));
    TCatLookUp LookUp(nullptr);
    LookUp.SetCat(&Cat);
    EXPECT_EQ(LookUp.GetCount(), 500);
    TChoosingDlg Dlg(nullptr);
    Cat.SetSelectCatDlg(&Dlg);
    LookUp.PullDown(nullptr, rsCaption, TSetTextEvent());
    EXPECT_EQ(Popup.Calls, 1);
    EXPECT_EQ(Dlg.Calls, 0);
    EXPECT_EQ(LookUp.GetCatalog(), &Cat);
    // Dlg was declared after Cat and is destroyed before it, so the catalogue has to let go of it
    // first.
    Cat.SetSelectCatDlg(nullptr);
}

TEST_F(CatLookUpTest, AnOwnListOf49ItemsOpensTheDialogAnd48ThePopupList) {
    TCat Cat(nullptr);
    for (int I = 0; I < 60; ++I) Cat.AddItem(Item(qPrintable(QStringLiteral("K%1").arg(I, 2, 10, QLatin1Char('0')))));
    TChoosingDlg Dlg(nullptr);
    Cat.SetSelectCatDlg(&Dlg);
    Cat.SetEditCatDlg(&Dlg);
    TCatLookUp LookUp(nullptr);
    LookUp.SetCat(&Cat);
    // Fills the own list to exactly 48 items, the longest that still opens the popup; the next
    // AddItem makes it 49.
    for (int I = 0; I < 48; ++I) LookUp.AddItem(Cat.GetItem(I));
    String Told;
    const TSetTextEvent OnSetText = [&](TObject*, const String& T) { Told = T; };
    LookUp.PullDown(nullptr, rsCaption, OnSetText);
    EXPECT_EQ(Popup.Calls, 1);
    EXPECT_EQ(Dlg.Calls, 0);
    LookUp.AddItem(Cat.GetItem(48));
    // Same decision as PullDown(), reached through the variant that takes coordinates. The popup
    // count stays 1 and the dialog's answer arrives through the text event.
    LookUp.PullDownAt(0, 0, 10, 10, rsCaption, OnSetText);
    EXPECT_EQ(Popup.Calls, 1);
    EXPECT_EQ(Dlg.Calls, 1);
    EXPECT_EQ(Dlg.LastMode, cdmSelectItem);
    EXPECT_EQ(Told, "K7");
    // In this mode the dialog has to allow editing as well as choosing, where the default mode led
    // to plain selection.
    LookUp.SetCatDisplayMode(cdmEditItems);
    LookUp.PullDown(nullptr, rsCaption, OnSetText);
    EXPECT_EQ(Dlg.LastMode, cdmEditandSelectItems);
    Cat.SetSelectCatDlg(nullptr);
    Cat.SetEditCatDlg(nullptr);
}

TEST_F(CatLookUpTest, OwnListIsOrderedBySymbolAndTakesEachObjectOnce) {
    TCat Cat(nullptr);
    TCatItem* B = Item("B");
    TCatItem* A = Item("A");
    TCatItem* C = Item("C");
    TCatItem* B2 = Item("B", 2);
    for (TCatItem* I : {B, A, C, B2}) Cat.AddItem(I);
    TCatLookUp LookUp(nullptr);
    LookUp.SetCat(&Cat);
    LookUp.AddItem(B);
    LookUp.AddItem(A);
    LookUp.AddItem(C);
    // The second B and the null pointer are both ignored, which leaves three items sorted by
    // symbol.
    LookUp.AddItem(B);
    LookUp.AddItem(nullptr);
    EXPECT_EQ(LookUp.OwnItems(), (std::vector<TCatItem*>{A, B, C}));
    // Sameness goes by object, not by symbol: B2 also has the symbol "B" but is another item, so
    // it is taken and placed after the first one.
    LookUp.AddItem(B2);
    EXPECT_EQ(LookUp.OwnItems(), (std::vector<TCatItem*>{A, B, B2, C}));
    EXPECT_EQ(LookUp.GetCount(), 4);
    // Another catalogue empties the own list.
    TCat Other(nullptr);
    LookUp.SetCat(&Other);
    EXPECT_TRUE(LookUp.OwnItems().empty());
}

TEST_F(CatLookUpTest, OneSharedItemShowsTheCatalogueItem) {
    TCat Cat(nullptr);
    Cat.AddItem(Item("R1", 5, "pierwszy"));
    Cat.AddItem(Item("R2", 6, "drugi"));
    TCatLookUp LookUp(nullptr);
    LookUp.SetCat(&Cat);
    // The symbol, description and type of the catalogue item come out as caption, hint and id.
    TCustomLookUpItem* First = LookUp.GetItem(0);
    EXPECT_EQ(First->GetCaption(), "R1");
    EXPECT_EQ(First->GetHint(), "pierwszy");
    EXPECT_EQ(First->GetId(), 5);
    TCustomLookUpItem* Second = LookUp.GetItem(1);
    // Both calls return the same object, which shows whatever was asked for last. First now reads
    // "R2", so a caller that needs the earlier values must copy them before the next GetItem().
    EXPECT_EQ(First, Second);
    EXPECT_EQ(First->GetCaption(), "R2");
    // An index past the end still gives the shared item, with an empty caption and an id that
    // stands for no type.
    EXPECT_EQ(LookUp.GetItem(7)->GetCaption(), "");
    EXPECT_EQ(LookUp.GetItem(7)->GetId(), -2147483647);
}

TEST_F(CatLookUpTest, ManagerDialogKeepsTheOwnListAndGetsTheSubLookUpTypes) {
    TCat Cat(nullptr);
    Cat.AddItem(Item("A"));
    Cat.AddItem(Item("B"));
    TCatLookUp LookUp(nullptr);
    LookUp.SetCat(&Cat);
    TFakeManager Manager(nullptr);
    LookUp.SetCatManagerDlg(&Manager);
    EXPECT_TRUE(LookUp.AddEditItem());
    EXPECT_TRUE(LookUp.HasEditItem());
    // The catalogue holds two items, but with the manager dialog set the lookup counts its own
    // list, even while that is empty.
    EXPECT_EQ(LookUp.GetCount(), 0);
    TLookUp Types(nullptr);
    for (int Id : {1, 2, 3}) Types.Items()->Add()->SetStored(QString::number(Id), QString(), QString(), Id, true, -1);
    TSubLookUp Sub(nullptr);
    Sub.SetLookUp(&Types);
    TSubSetItems::TBits Bits{};
    // 0x0A is 1010 in binary, so bits 1 and 3 are set and bit 2 is clear; the filter given to the
    // manager must show the same three values.
    Bits[0] = 0x0A;  // types 1 and 3
    Sub.SetSubSet(Bits);
    LookUp.SetSubLookUp(&Sub);
    // Passes the types to the manager and runs it. Its choice, the second catalogue item, becomes
    // the own list.
    LookUp.EditItems(nullptr, String(), TSetTextEvent());
    ASSERT_EQ(LookUp.GetCount(), 1);
    EXPECT_EQ(LookUp.GetItem(0)->GetCaption(), "B");
    EXPECT_TRUE(Manager.Filter.test(1));
    EXPECT_TRUE(Manager.Filter.test(3));
    EXPECT_FALSE(Manager.Filter.test(2));
    // The links are undone while both ends still exist, since Sub, Types and Manager are destroyed
    // before LookUp.
    LookUp.SetSubLookUp(nullptr);
    Sub.SetLookUp(nullptr);
    LookUp.SetCatManagerDlg(nullptr);
    EXPECT_FALSE(LookUp.AddEditItem());
}

TEST_F(CatLookUpTest, LastChosenTypeIsMinusOneUntilAKnownSymbolIsChosen) {
    TCat Cat(nullptr);
    Cat.AddItem(Item("K1", 12));
    TCatLookUp LookUp(nullptr);
    EXPECT_EQ(LookUp.GetLastChosenTyp(), -1);
    LookUp.SetCat(&Cat);
    EXPECT_EQ(LookUp.GetLastChosenTyp(), -1);
    LookUp.LastChosenSymbol = QStringLiteral("nothing");
    EXPECT_EQ(LookUp.GetLastChosenTyp(), -1);
    // The symbol is found despite the spaces around it and the different case: " k1 " matches "K1"
    // and gives its type 12.
    LookUp.LastChosenSymbol = QStringLiteral(" k1 ");
    EXPECT_EQ(LookUp.GetLastChosenTyp(), 12);
}

// The lookup outlives its catalogue here. It has to drop both the pointer and its own list, or
// GetCount() would work on freed memory.
TEST_F(CatLookUpTest, AFreedCatalogueIsForgotten) {
    auto* Cat = new TCat(nullptr);
    Cat->AddItem(Item("A"));
    TCatLookUp LookUp(nullptr);
    LookUp.SetCat(Cat);
    LookUp.AddItem(Cat->GetItem(0));
    delete Cat;
    EXPECT_EQ(LookUp.Cat(), nullptr);
    EXPECT_EQ(LookUp.GetCount(), 0);
}

// Whatever frees the catalogue's items takes them out of the own list first: nothing the lookup hands
// out afterwards points at a freed item.
TEST_F(CatLookUpTest, ItemsTheCatalogueFreesLeaveTheOwnList) {
    TEditionHeader Header;
    QTemporaryDir Dir;
    TFileVerInfo VerInfo(true, QStringLiteral("QOTKDOKU1.00"));
    const QString File = QDir(Dir.path()).filePath(QStringLiteral("new.cdoc"));
    {
        TCat Saved(nullptr);
        Saved.AddItem(Item("X", 1, "nowy"));
        ASSERT_TRUE(Saved.SaveToFile(File, &VerInfo));
    }
    // Holds the single item Y. Writing leaves the stream at its end, so the case that reads it
    // goes back to position 0 first.
    TObjectStream Body;
    {
        TCat Stored(nullptr);
        Stored.AddItem(Item("Y", 2, "inny"));
        Stored.WriteItems(Body);
    }
    // One row for each way of freeing items. Left is empty where the whole content goes, and {"B"}
    // where just A is freed.
    struct {
        const char* Name;
        std::function<void(TCustomCat&)> Free;
        QStringList Left;  // captions of the own list afterwards
    } Cases[] = {
        {"reloaded", [&](TCustomCat& C) { C.LoadFromFile(File, &VerInfo, true, true); }, {}},
        {"index reloaded", [&](TCustomCat& C) { C.LoadFromFile(File, &VerInfo, true, true); }, {}},
        {"unloaded", [](TCustomCat& C) { C.Unload(); }, {}},
        {"cleared", [](TCustomCat& C) { C.Clear(); }, {}},
        {"items read again", [&](TCustomCat& C) { Body.SetPosition(0); C.ReadItems(Body); }, {}},
        {"one item freed", [](TCustomCat& C) { C.FreeItem(C.FindBySymbol(QStringLiteral("A"))); }, {"B"}},
        {"one item freed by index", [](TCustomCat& C) { C.FreeItemAt(0); }, {"B"}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // The one case that needs an index catalogue is picked by its name, so renaming it in the
        // table would run it on a plain TCat.
        std::unique_ptr<TCustomCat> Cat(std::strcmp(C.Name, "index reloaded") == 0 ? static_cast<TCustomCat*>(new TIndCat(nullptr))
                                                                                  : new TCat(nullptr));
        for (const char* S : {"A", "B", "C"}) Cat->AddItem(Item(S, 1, "stary"));
        TCatLookUp LookUp(nullptr);
        LookUp.SetCat(Cat.get());
        // Just A and B go into the own list. C stays out, so it must not appear there after A is
        // freed.
        LookUp.AddItem(Cat->GetItem(0));
        LookUp.AddItem(Cat->GetItem(1));
        // Makes the shared item show A before A is freed, so a pointer kept from this call would
        // be noticed afterwards.
        ASSERT_EQ(LookUp.GetItem(0)->GetCaption(), "A");
        C.Free(*Cat);
        QStringList Own;
        for (TCatItem* I : LookUp.OwnItems()) Own << I->GetSymbol();
        EXPECT_EQ(Own, C.Left);
        if (!C.Left.isEmpty()) {
            EXPECT_EQ(LookUp.GetItem(0)->GetCaption(), C.Left[0]);
            continue;
        }
        // Without an own list the lookup shows the catalogue as it is now.
        EXPECT_EQ(LookUp.GetCount(), Cat->GetCount());
        for (Integer I = 0; I < LookUp.GetCount(); ++I) {
            TCustomLookUpItem* Shown = LookUp.GetItem(I);
            EXPECT_FALSE(Shown->GetCaption().isEmpty());
            // The items freed had the hint "stary" and those loaded or read have others, so this
            // hint would mean an old item is still being shown.
            EXPECT_NE(Shown->GetHint(), "stary") << I;
        }
    }
}

// The row chosen in the real popup list becomes the lookup's last choice; an action given the lookup
// starts from that symbol and its item's type.
TEST(CatLookUpPopupList, TheChosenRowIsRememberedForActions) {
    ResetTestServices();
    TCat Cat(nullptr);
    Cat.AddItem(Item("K1", 11));
    Cat.AddItem(Item("K2", 12));
    Cat.AddItem(Item("K3", 13));
    TCatLookUp LookUp(nullptr);
    LookUp.SetCat(&Cat);
    auto* Form = new TForm(Application, TCustomForm::TCreateNew{});
    // Called by hand, as the form is made directly in code here.
    Form->AfterConstruction();
    Form->SetBounds(100, 100, 300, 200);
    Form->Show();
    auto* Edit = new TEdit(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(10, 10, 120, 21);
    Application->ProcessMessages();

    TLookUpAction First(nullptr);
    First.DefaultItemType = 5;
    int Runs = 0;
    First.OnExecute = [&](TObject*) { ++Runs; };
    First.SetLookUp(&LookUp);
    EXPECT_EQ(First.Symbol(), "");
    // The lookup answers -1 while nothing is chosen, and the action then falls back to its
    // DefaultItemType, here 5.
    EXPECT_EQ(First.GetItemType(), 5);  // nothing chosen yet: -1 from the lookup

    First.PullDown(Edit);
    Application->ProcessMessages();
    ASSERT_NE(ActivePopupList(), nullptr);
    // The popup opens without a chosen row: the first press goes to K1, the second to K2, and
    // Enter takes it.
    InputKeyPress(VK_DOWN);
    InputKeyPress(VK_DOWN);
    InputKeyPress(VK_RETURN);
    Application->ProcessMessages();
    EXPECT_EQ(ActivePopupList(), nullptr);
    EXPECT_EQ(LookUp.LastChosenSymbol, "K2");
    EXPECT_EQ(LookUp.GetLastChosenTyp(), 12);
    EXPECT_EQ(First.GetItemType(), 12);
    // The choice runs the action once, and by then both lookup and action report type 12.
    EXPECT_EQ(Runs, 1);

    TLookUpAction Second(nullptr);
    Second.SetLookUp(&LookUp);
    // This action was connected after the choice and takes the remembered symbol over when it gets
    // the lookup.
    EXPECT_EQ(Second.Symbol(), "K2");
    EXPECT_EQ(Second.GetItemType(), 12);
    // A symbol the catalogue no longer knows gives no item type.
    LookUp.LastChosenSymbol = QStringLiteral("K9");
    TLookUpAction Third(nullptr);
    Third.DefaultItemType = 7;
    Third.SetLookUp(&LookUp);
    EXPECT_EQ(Third.Symbol(), "K9");
    EXPECT_EQ(Third.GetItemType(), 7);

    // Takes the lookup away from the three actions before the form and then the local objects go.
    Second.SetLookUp(nullptr);
    Third.SetLookUp(nullptr);
    First.SetLookUp(nullptr);
    FreeObject(Form);
    Application->ProcessMessages();
    ResetTestServices();
}
