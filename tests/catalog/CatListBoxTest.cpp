// The catalogue list controls on a form, driven by synthetic input: filters, row colours, the deferred
// read of full items while a key is held, the editable list's commit rules, insert, delete, import and
// the producer and type combos.
#include "CatTestSupport.h"

#include "catalog/CatListBox.h"

#include "platform/controls/ControlsSupport.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/ImgList.h"
#include "platform/system/MessageBox.h"

#include <QTemporaryDir>

#include <memory>

namespace {

// Reads the catalogue in its own order, hidden items included. Tests compare it with Rows() to see
// whether a change reached the catalogue itself or just the display.
QStringList Symbols(TCustomCat* Cat) {
    QStringList R;
    for (Integer I = 0; I < Cat->GetCount(); ++I) R << Cat->GetItem(I)->GetSymbol();
    return R;
}

// Shares one unsorted catalogue of five items between the tests. A2 has no producer, A4 has the
// type 0xFFFF and A5 is invisible, so a filter that treats one of these wrongly shows a row too
// many or too few.
class CatListTest : public ControlsTest {
public:
    // The base SetUp has to run first, as Form is used right after it to own the catalogue.
    // Sorting goes off before the items come in, so that indexes 0 to 4 stay A1 to A5.
    void SetUp() override {
        ControlsTest::SetUp();
        Cat = new TCat(Form);
        Cat->SetSorted(false);
        for (TCatItem* I : {NewDocItem("A1", 1, "Firma"), NewDocItem("A2", 2, ""), NewDocItem("A3", 1, "Inna"),
                            NewDocItem("A4", 0xFFFF, "Firma"), NewDocItem("A5", 2, "Firma", "", false)})
            Cat->AddItem(I);
    }
    // Drops the message box sink before the base fixture is torn down. Left to the destructor, it
    // would outlive that step.
    void TearDown() override {
        Boxes.reset();
        ControlsTest::TearDown();
    }
    // Builds the editable list. The mode and the handlers are set before SetCat fills it, so A5 is
    // listed too and row numbers equal catalogue indexes, which the tests below rely on.
    TEditCatListBox* EditList() {
        Cat->SetDisplayMode(cdmEditItems);
        Cat->AllowEmptySymbols = false;
        // A new item starts with a blank symbol, so its row stays blank until a test types one.
        Cat->OnGetNewItem = [](TObject*, TCatItem*& New) { New = NewDocItem("", 1); };
        Cat->OnInsertItem = [](TObject*, TCatItem*, bool&) {};
        // The item form: writes the pending symbol into the edit copy when asked for its data.
        Cat->OnItemSelChange = [this](TObject*, TCatItem* Item, bool GetData) {
            // A null Typed means nothing was typed, while a string of spaces is not null and does
            // reach the copy. Clearing it after use makes a typed symbol count once: a later
            // request leaves the copy's symbol alone.
            if (!Item && GetData && List && List->EditCopy() && !Typed.isNull()) {
                List->EditCopy()->SetSymbol(Typed);
                Typed = String();
            }
        };
        List = Add<TEditCatListBox>(10, 10, 150, 200);
        List->SetCat(Cat);
        ShowForm();
        return List;
    }
    // Moves to Row as a click on it does.
    void ClickRow(TCustomListBox* L, Integer Row) {
        const TRect R = L->ItemRect(Row);
        Click(L, TPoint(R.Left + 5, R.Top + R.Height() / 2));
    }

    // Both are plain pointers to objects made for the form, so the fixture does not delete them.
    TCat* Cat = nullptr;
    TEditCatListBox* List = nullptr;
    // Set by a test just before the click that leaves the row; the handler in EditList() picks it
    // up during that click.
    String Typed;
    std::unique_ptr<TMessageBoxTestSink> Boxes = std::make_unique<TMessageBoxTestSink>();
};

}  // namespace

// Takes the list through the three producer modes and back. A5 has the producer "Firma" as well,
// but stays out of each result because it is invisible in view mode.
TEST_F(CatListTest, ProducerFilterListsAllOrOthersOrOneProducer) {
    auto* L = Add<TCatListBox>(10, 10, 150, 200);
    L->SetCat(Cat);
    EXPECT_EQ(Rows(L), QStringList({"A1", "A2", "A3", "A4"}));  // view mode: the invisible A5 is left out
    L->SetProducerText(QStringLiteral("Inni"));
    EXPECT_EQ(L->ProducerMode(), pfmProducerOrNone);
    EXPECT_EQ(Rows(L), QStringList({"A2"}));
    // The part after the tab is what the items' producers are matched with: "Firma" finds A1 and
    // A4, while no item has "Firma S.A." as its producer.
    L->SetProducerText(QStringLiteral("Firma S.A.\tFirma"));
    EXPECT_EQ(L->ProducerMode(), pfmProducer);
    EXPECT_EQ(Rows(L), QStringList({"A1", "A4"}));
    L->SetProducerText(QStringLiteral("Wszyscy"));
    EXPECT_EQ(Rows(L), QStringList({"A1", "A2", "A3", "A4"}));
}

TEST_F(CatListTest, EmptyTypeNeverPassesATypeFilterAndInvisibleItemsShowOnlyWhenEditing) {
    auto* L = Add<TCatListBox>(10, 10, 150, 200);
    L->SetCat(Cat);
    TTypeFilter Filter;
    Filter.set(1);
    // A4's type 0xFFFF has 255 as its low byte. With bit 255 set, a filter that looked at the low
    // byte alone would let A4 through; the expected rows are just the type 1 items A1 and A3.
    Filter.set(255);
    L->SetTypeFilter(&Filter);
    EXPECT_EQ(Rows(L), QStringList({"A1", "A3"}));
    L->SetTypeFilter(nullptr);
    Cat->SetDisplayMode(cdmEditItems);
    // Fills the rows anew under the changed display mode, which brings in both the untyped A4 and
    // the invisible A5.
    L->FillItems();
    EXPECT_EQ(Rows(L), QStringList({"A1", "A2", "A3", "A4", "A5"}));
    EXPECT_EQ(CatRowColor(QStringLiteral("A5"), Cat->GetItem(4)), TColor(RGB(200, 200, 200)));
    // A1 now carries two flags at once and still gets one definite colour. A blank row text
    // outranks both flags, although the item passed in is the same.
    Cat->GetItem(0)->SetRemoved(true);
    Cat->GetItem(0)->SetNeedOrder(true);
    EXPECT_EQ(CatRowColor(QStringLiteral("A1"), Cat->GetItem(0)), TColor(RGB(255, 130, 130)));
    EXPECT_EQ(CatRowColor(QStringLiteral(" "), Cat->GetItem(0)), TColor(RGB(226, 226, 226)));
    // The list draws without failing on every kind of row.
    ShowForm();
    L->Repaint();
    Pump();
}

// With BuildLists() run beforehand and no filter set, the rows must match those of the plain fill.
// RowItem() has to give the catalogue's own object, not an equal one.
TEST_F(CatListTest, DerivedSymbolListFillsTheUnfilteredList) {
    Cat->BuildLists();
    auto* L = Add<TCatListBox>(10, 10, 150, 200);
    L->SetCat(Cat);
    EXPECT_EQ(Rows(L), QStringList({"A1", "A2", "A3", "A4"}));
    EXPECT_EQ(L->RowItem(1), Cat->GetItem(1));
}

// The list shows an index catalogue whose full items are read from the file on demand. While the
// arrow key repeats, the reads are put off; the key's release causes a single one for the row
// reached.
TEST_F(CatListTest, HoldingTheArrowKeyReadsTheFullItemOnceOnRelease) {
    TEditionHeader Header;
    QTemporaryDir Dir;
    TCatCollection Full(10);
    for (int I = 0; I < 8; ++I) Full.Insert(NewDocItem(qPrintable(QStringLiteral("K%1").arg(I))));
    static TFileVerInfo VerInfo(true, QStringLiteral("QOTKLIST1.00"));
    ASSERT_TRUE(Full.SaveToFile(Dir.filePath(QStringLiteral("k.cat")), &VerInfo));
    auto* Index = new TIndCat(Form);
    Index->LoadFromFile(Dir.filePath(QStringLiteral("k.cat")), &VerInfo, true, true);
    Index->ResolveLinks();
    auto* L = Add<TCatListBox>(10, 10, 150, 200);
    L->NeedAllItemData = true;
    std::vector<TCatItem*> Announced;
    // Collects each announced item, so the last one can be compared with the item that was loaded.
    L->OnChangeItem = [&](TObject*, TCatItem* Item) { Announced.push_back(Item); };
    L->SetCat(Index);
    ShowForm();
    L->SetFocus();
    Pump();
    // Showing and focusing the list may already have read an item, so the later checks count from
    // here instead of from zero.
    const Integer ReadsBefore = L->FullItemReads();
    // Three presses without a release stand for a held key. The row goes from 0 to 3, and the read
    // count must not move until the key comes up.
    InputKey(VK_DOWN, true);
    InputKey(VK_DOWN, true);
    InputKey(VK_DOWN, true);
    Pump();
    EXPECT_EQ(L->FullItemReads(), ReadsBefore);
    InputKey(VK_DOWN, false);
    Pump();
    EXPECT_EQ(L->ItemIndex(), 3);
    EXPECT_EQ(L->FullItemReads(), ReadsBefore + 1);
    ASSERT_TRUE(L->LoadedItem());
    EXPECT_EQ(L->LoadedItem()->GetSymbol(), "K3");
    // The loaded item is a full one, not the index entry the row was made from, and it is also the
    // one announced last.
    EXPECT_FALSE(L->LoadedItem()->Is<TIndCatItem>());
    EXPECT_EQ(Announced.back(), L->LoadedItem());
    // A click reads at once.
    ClickRow(L, 5);
    EXPECT_EQ(L->FullItemReads(), ReadsBefore + 2);
    EXPECT_EQ(L->LoadedItem()->GetSymbol(), "K5");
}

// Edits go to a copy. Leaving the row writes the copy back to A1 and makes a new one from A2; as
// the symbol is unchanged, no question comes up.
TEST_F(CatListTest, EditedCopyIsWrittenBackWhenTheRowChanges) {
    EditList();
    ClickRow(List, 0);
    ASSERT_TRUE(List->EditCopy());
    EXPECT_EQ(List->EditCopy()->GetSymbol(), "A1");
    List->EditCopy()->SetDescription(QStringLiteral("nowy opis"));
    ClickRow(List, 1);
    EXPECT_EQ(Cat->GetItem(0)->GetDescription(), "nowy opis");
    EXPECT_EQ(List->EditCopy()->GetSymbol(), "A2");
    EXPECT_EQ(Boxes->Count(), 0);
}

// Changing the symbol does not rename an item. Leaving row 0 with "B9" typed adds a sixth item to
// the five and leaves A1 in place.
TEST_F(CatListTest, ASymbolTypedAnewAddsAnItemAndKeepsTheOldOne) {
    EditList();
    ClickRow(List, 0);
    Typed = QStringLiteral("B9");
    ClickRow(List, 2);
    EXPECT_EQ(Cat->GetCount(), 6);
    EXPECT_TRUE(Cat->FindBySymbol(QStringLiteral("A1")));
    EXPECT_TRUE(Cat->FindBySymbol(QStringLiteral("B9")));
    EXPECT_TRUE(Rows(List).contains(QStringLiteral("B9")));
}

TEST_F(CatListTest, ABlankSymbolKeepsTheUserOnTheRowWithError20134) {
    EditList();
    ClickRow(List, 1);
    // Two spaces are not null, so they reach the edit copy and are then rejected as a blank
    // symbol.
    Typed = QStringLiteral("  ");
    ClickRow(List, 3);
    ASSERT_EQ(Boxes->Count(), 1);
    EXPECT_EQ(Boxes->Last().Text, "Nie podany symbol katalogowy definiowanego elementu.");
    // The click on row 3 is undone and row 1 stays current. Its text shows the blank entry, while
    // the catalogue item behind it is still A2.
    EXPECT_EQ(List->ItemIndex(), 1);
    EXPECT_EQ(List->Items()->Strings(1), "");
    EXPECT_EQ(Cat->GetItem(1)->GetSymbol(), "A2");
}

// Goes through both answers to the duplicate question on one new row. No must lose nothing that
// was entered; Yes must move the data to the existing item and leave no blank one behind.
TEST_F(CatListTest, NewRowWithAnExistingSymbolAnsweredNoStaysWithItsData) {
    EditList();
    ClickRow(List, 0);
    List->InsertNew();
    // The new row's place is read back, not assumed. The clicks below go to row 1 when it is row 0
    // and to row 0 otherwise, so they do leave the row.
    const Integer NewRow = List->ItemIndex();
    ASSERT_GE(NewRow, 0);
    EXPECT_EQ(List->Items()->Strings(NewRow), "");
    // The new item is in the catalogue before its symbol is accepted: 5 + 1 = 6.
    EXPECT_EQ(Cat->GetCount(), 6);
    List->EditCopy()->SetDescription(QStringLiteral("wpisane dane"));
    Typed = QStringLiteral("A3");
    // The answer has to be queued before the click, because the box opens while the click is being
    // handled.
    Boxes->QueueAnswer(IDNO);
    ClickRow(List, NewRow == 0 ? 1 : 0);
    ASSERT_EQ(Boxes->Count(), 1);
    EXPECT_TRUE(Boxes->Last().Text.contains(QStringLiteral("'A3'")));
    EXPECT_EQ(List->ItemIndex(), NewRow);
    ASSERT_TRUE(List->EditCopy());
    EXPECT_EQ(List->EditCopy()->GetSymbol(), "A3");
    EXPECT_EQ(List->EditCopy()->GetDescription(), "wpisane dane");
    // Yes replaces the existing item with the copy; the new item goes, as this catalogue allows no blank
    // symbols.
    Boxes->QueueAnswer(IDYES);
    // Typed was used up by the first attempt, yet the question comes again: the copy itself still
    // holds "A3" from then.
    ClickRow(List, NewRow == 0 ? 1 : 0);
    EXPECT_EQ(Cat->FindBySymbol(QStringLiteral("A3"))->GetDescription(), "wpisane dane");
    // The blank item is gone and A3 was replaced, not added, so 6 becomes 5.
    EXPECT_EQ(Cat->GetCount(), 5);
    // Qt treats a null QString as equal to an empty one, so this finds a blank row of either kind.
    EXPECT_FALSE(Rows(List).contains(QString()));
    for (Integer I = 0; I < Cat->GetCount(); ++I) EXPECT_FALSE(IsBlank(Cat->GetItem(I)->GetSymbol()));
    // The current row is the replaced item's, not the one that was clicked.
    EXPECT_EQ(List->Items()->Strings(List->ItemIndex()), "A3");
}

TEST_F(CatListTest, DuplicateAnsweredYesKeepsTheBlankItemWhereBlankSymbolsAreAllowed) {
    EditList();
    // Has to follow EditList(), which switches blank symbols off.
    Cat->AllowEmptySymbols = true;
    ClickRow(List, 0);
    List->InsertNew();
    const Integer NewRow = List->ItemIndex();
    Typed = QStringLiteral("A3");
    Boxes->QueueAnswer(IDYES);
    ClickRow(List, NewRow == 0 ? 1 : 0);
    ASSERT_EQ(Boxes->Count(), 1);
    // A3 is replaced as in the test above, but the new blank item stays, so the count remains 5 +
    // 1 = 6.
    EXPECT_EQ(Cat->GetCount(), 6);
    EXPECT_TRUE(Rows(List).contains(QString()));
}

TEST_F(CatListTest, DeletingThreeRowsOfWhichOneRefusesDeletesTwo) {
    EditList();
    List->SetMultiSelect(true);
    Pump();
    // Refuses A2 alone. The refusal skips that item and the deletion goes on with the others.
    Cat->OnDeleteItem = [](TObject*, TCatItem* Item, bool& CanDoIt) { CanDoIt = Item->GetSymbol() != "A2"; };
    for (Integer R : {0, 1, 2}) List->SetSelected(R, true);
    // One answer is queued for the three rows: the question concerns the selection as a whole.
    Boxes->QueueAnswer(IDYES);
    List->DeleteSelected();
    EXPECT_EQ(Symbols(Cat), QStringList({"A2", "A4", "A5"}));
    EXPECT_EQ(Rows(List), QStringList({"A2", "A4", "A5"}));
    // Answering No deletes nothing.
    List->SetSelected(0, true);
    Boxes->QueueAnswer(IDNO);
    List->DeleteSelected();
    EXPECT_EQ(Cat->GetCount(), 3);
}

TEST_F(CatListTest, ImportCancelledAtTheFirstQuestionImportsNothing) {
    TEditionHeader Header;
    QTemporaryDir Dir;
    TCatCollection Other(10);
    // Unsorted, so the file keeps A3 before A1 and the first question is about A3. Type 7 marks
    // imported items, as no item of the fixture has it.
    Other.SetSorted(false);
    for (const char* S : {"A3", "A1"}) Other.Insert(NewDocItem(S, 7));
    const QString File = Dir.filePath(QStringLiteral("imp.cat"));
    ASSERT_TRUE(Other.SaveToFile(File, DefaultFileVerInfo));
    EditList();
    // Taken before the import, so the comparison covers order as well as content.
    const QStringList Before = Symbols(Cat);
    Boxes->QueueAnswer(IDCANCEL);
    List->ImportFromFile(0, File);
    EXPECT_EQ(Boxes->Count(), 1);
    EXPECT_EQ(Symbols(Cat), Before);
    EXPECT_EQ(Cat->GetItem(0)->GetTyp(), 1);
    // Yes then No: the first replaces A3, the second is dropped; a new symbol comes in without a question.
    TCatCollection More(10);
    More.SetSorted(false);
    for (const char* S : {"A3", "A1", "C1"}) More.Insert(NewDocItem(S, 7));
    ASSERT_TRUE(More.SaveToFile(File, DefaultFileVerInfo));
    // Starts the box count again from zero, so the 2 expected below belongs to this import alone.
    Boxes->Clear();
    // The answers are used in file order: Yes for A3, which gets type 7, and No for A1, which
    // keeps type 1. C1 is new and brings the count from 5 to 6.
    Boxes->QueueAnswer(IDYES);
    Boxes->QueueAnswer(IDNO);
    List->ImportFromFile(0, File);
    EXPECT_EQ(Boxes->Count(), 2);
    EXPECT_EQ(Cat->FindBySymbol(QStringLiteral("A3"))->GetTyp(), 7);
    EXPECT_EQ(Cat->FindBySymbol(QStringLiteral("A1"))->GetTyp(), 1);
    EXPECT_TRUE(Cat->FindBySymbol(QStringLiteral("C1")));
    EXPECT_EQ(Cat->GetCount(), 6);
}

TEST_F(CatListTest, ExportWritesTheSelectedItemsAndLeavesTheCatalogue) {
    TEditionHeader Header;
    QTemporaryDir Dir;
    EditList();
    List->SetMultiSelect(true);
    Pump();
    // Clears whatever was selected when the list was shown, so that just rows 1 and 3 are
    // exported.
    List->DeselectAll();
    List->SetSelected(1, true);
    List->SetSelected(3, true);
    const QString File = Dir.filePath(QStringLiteral("exp.cat"));
    List->ExportSelected(File);
    // Reads the file back into a collection the test owns. Two items in row order show that the
    // export took the selection and nothing else.
    std::unique_ptr<TCatCollection> Back(TCatCollection::LoadFromFile(File, DefaultFileVerInfo, true, false));
    ASSERT_EQ(Back->Count(), 2);
    EXPECT_EQ(Back->Item(0)->GetSymbol(), "A2");
    EXPECT_EQ(Back->Item(1)->GetSymbol(), "A4");
    EXPECT_EQ(Cat->GetCount(), 5);
}

TEST_F(CatListTest, MovingSelectedRowsReordersTheCatalogue) {
    EditList();
    List->SetMultiSelect(true);
    Pump();
    List->SetSelected(0, true);
    List->SetSelected(1, true);
    // The target row is counted before the selected rows are taken out, and they land in front of
    // it. Row 4 is A5: without A1 and A2 the rest is A3, A4, A5, and the pair goes in before A5 at
    // index 2.
    List->MoveSelectedTo(4);
    EXPECT_EQ(Rows(List), QStringList({"A3", "A4", "A1", "A2", "A5"}));
    EXPECT_EQ(Symbols(Cat), QStringList({"A3", "A4", "A1", "A2", "A5"}));
    EXPECT_EQ(List->ItemIndex(), 2);
}

TEST_F(CatListTest, CombosDriveTheList) {
    Cat->BuildLists();
    auto* L = Add<TCatListBox>(10, 40, 150, 200);
    auto* Prod = Add<TProdComboBox>(10, 10, 150, 20);
    auto* Types = Add<TTypesComboBox>(170, 10, 150, 20);
    // The combos form a chain: the type combo knows the producer combo and the list, and the
    // producer combo knows the list. SetCat is called on the type combo alone, yet all three
    // controls show the catalogue.
    Prod->SetCatListBox(L);
    Types->SetProdComboBox(Prod);
    Types->SetCatListBox(L);
    Types->SetCat(Cat);
    ShowForm();
    EXPECT_EQ(Rows(Prod), QStringList({"Wszyscy", "Inni", "Firma", "Inna"}));
    EXPECT_EQ(Types->Items()->Strings(0), "Wszystkie");
    EXPECT_EQ(Rows(L), QStringList({"A1", "A2", "A3", "A4"}));
    // Rows 0 and 1 stand for everyone and for the others, so row 2 is the first real producer,
    // "Firma". Apply() then passes the chosen row on to the list.
    Prod->SetItemIndex(2);
    Prod->Apply();
    EXPECT_EQ(Rows(L), QStringList({"A1", "A4"}));
    // Choosing type 1 keeps the producer combo's rows to that type's producers.
    Integer Row1 = -1;
    // Starts at 1 because row 0 stands for every type. Row1 stays -1 if type 1 is not found, and
    // the assertion below then stops the test before it is used as an index.
    for (Integer I = 1; I < Types->Items()->Count(); ++I)
        if (static_cast<TCatItem*>(Types->Items()->Objects(I))->GetTyp() == 1) Row1 = I;
    ASSERT_GT(Row1, 0);
    Types->SetItemIndex(Row1);
    Types->Apply();
    EXPECT_TRUE(Types->ChosenTypes().test(1));
    // The rows look unchanged because type 1 has both producers: A1 is from "Firma" and A3 from
    // "Inna".
    EXPECT_EQ(Rows(Prod), QStringList({"Wszyscy", "Inni", "Firma", "Inna"}));
    // A3 is not from "Firma", so choosing a type has dropped the producer filter set before.
    EXPECT_EQ(Rows(L), QStringList({"A1", "A3"}));
}

// Checks drawn pixels, not colour functions: first the list's own backgrounds, then drawing and
// row heights taken over by the catalogue's handlers.
TEST_F(CatListTest, RowsShowTheStateOfTheirItemAndTheCatalogueMayDrawThem) {
    Cat->SetDisplayMode(cdmEditItems);  // invisible items are listed
    auto* Removed = NewDocItem("R1");
    Removed->SetRemoved(true);
    auto* Order = NewDocItem("N1");
    Order->SetNeedOrder(true);
    auto* Both = NewDocItem("N2");
    Both->SetVisible(false);
    Both->SetRemoved(true);
    // These become rows 5 to 8, after the five items of the fixture; the table of cases below
    // counts on that.
    for (TCatItem* I : {Removed, Order, Both, NewDocItem("")}) Cat->AddItem(I);
    auto* L = Add<TCatListBox>(10, 10, 150, 200);
    L->SetCat(Cat);
    ShowForm();
    ASSERT_EQ(Rows(L), QStringList({"A1", "A2", "A3", "A4", "A5", "R1", "N1", "N2", ""}));
    // Samples a point 3 pixels from the right edge at half height, away from the short symbols at
    // the left.
    auto Background = [&](Integer Row) {
        const TRect R = L->ItemRect(Row);
        return Pixel(L, R.Right - 3, R.Top + R.Height() / 2);
    };
    const struct {
        Integer Row;
        TColor Color;
    } Cases[] = {{1, clWindow},
                 {4, TColor(CatRowInvisibleColor)},
                 {5, TColor(CatRowRemovedColor)},
                 {6, TColor(CatRowNeedOrderColor)},
                 {7, TColor(CatRowInvisibleColor)},  // invisible comes before removed
                 {8, TColor(CatRowBlankColor)}};
    for (const auto& C : Cases) EXPECT_EQ(Background(C.Row), Rgb(C.Color)) << C.Row;
    EXPECT_NE(Background(0), Rgb(clWindow));  // the current row is drawn selected

    // The catalogue's drawing: without UseDefaultRutine only the background, with it the text too.
    int Calls = 0;
    bool Default = false;
    // Default is captured by reference, so changing it later switches what the same handler asks
    // for at the next repaint.
    Cat->OnDrawCatItem = [&](TWinControl* Control, TCanvas*, TCatItem* Item, TRect, Integer, Integer Type, bool& Use) {
        ++Calls;
        EXPECT_EQ(Control, L);
        EXPECT_EQ(Type, 0);
        EXPECT_NE(Item, nullptr);
        Use = Default;
    };
    const TRect Row1 = L->ItemRect(1);
    const int Area = Row1.Width() * Row1.Height();
    L->Invalidate();
    Pump();
    EXPECT_GT(Calls, 0);
    // Every pixel of the row has the window colour, so no text was drawn. Once the default drawing
    // is asked for, the text takes up some of them and the count falls below the area.
    EXPECT_EQ(CountColor(L, Row1, clWindow), Area);
    Default = true;
    L->Invalidate();
    Pump();
    EXPECT_LT(CountColor(L, Row1, clWindow), Area);
    // The handler refers to local variables of this test, while the catalogue lives on until the
    // fixture is torn down. It must be removed before they go out of scope.
    Cat->OnDrawCatItem = nullptr;

    // Row heights come from the catalogue when it measures them.
    Cat->OnMeasureCatItem = [](TWinControl*, TCanvas*, TCatItem* Item, Integer& Height, Integer) {
        // Item is checked first because the handler may be asked without one; such a row gets 20,
        // like the rows other than A2.
        Height = Item && Item->GetSymbol() == "A2" ? 40 : 20;
    };
    // Setting the same catalogue again makes the list take its row heights from the handler just
    // installed.
    L->SetCat(Cat);
    Pump();
    EXPECT_EQ(L->ItemRect(0).Height(), 20);
    EXPECT_EQ(L->ItemRect(1).Height(), 40);
    Cat->OnMeasureCatItem = nullptr;
}

// Gives the three glyphs three plain colours, so that counting pixels tells which one was drawn.
// Row 0 takes the first, row 1 the second, and the producers from row 2 on share the third.
TEST_F(CatListTest, ProducerRowsShowTheGlyphOfAllOthersOrAProducer) {
    TImageList Glyphs(nullptr);
    Glyphs.SetWidth(16);
    Glyphs.SetHeight(16);
    const TColor Colors[] = {clRed, clLime, clBlue};
    for (TColor Color : Colors) {
        TBitmap B;
        B.SetSize(16, 16);
        // A fuchsia frame: the image list takes that colour as transparent.
        B.Canvas()->Brush()->SetColor(clFuchsia);
        B.Canvas()->FillRect(TRect(0, 0, 16, 16));
        B.Canvas()->Brush()->SetColor(Color);
        // The coloured square runs from 2 to 14 both ways, 12 by 12 or 144 pixels. The limit of 60
        // below therefore leaves room for a glyph that is partly covered.
        B.Canvas()->FillRect(TRect(2, 2, 14, 14));
        Glyphs.Add(&B, nullptr);
    }
    // The glyphs are reached through a shared pointer, here set to a local object. It has to be
    // null again before the test ends, or it would point at a destroyed list.
    CatProdGlyphs() = &Glyphs;
    Cat->BuildLists();
    auto* Prod = Add<TProdComboBox>(10, 10, 150, 24);
    Prod->SetCat(Cat);
    ShowForm();
    ASSERT_EQ(Rows(Prod), QStringList({"Wszyscy", "Inni", "Firma", "Inna"}));
    const TRect Face(0, 0, Prod->ClientWidth(), Prod->ClientHeight());
    const struct {
        Integer Row;
        TColor Glyph;
    } Cases[] = {{0, clRed}, {1, clLime}, {2, clBlue}, {3, clBlue}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Row);
        Prod->SetItemIndex(C.Row);
        Prod->Invalidate();
        Pump();
        EXPECT_GT(CountColor(Prod, Face, C.Glyph), 60);
        for (TColor Other : Colors)
            if (Other != C.Glyph) { EXPECT_EQ(CountColor(Prod, Face, Other), 0); }
    }
    CatProdGlyphs() = nullptr;
    // Row 3 is still chosen, so without an image list its blue glyph has to disappear at the next
    // repaint.
    Prod->Invalidate();
    Pump();
    EXPECT_EQ(CountColor(Prod, Face, clBlue), 0);
}

// Does with real mouse input what MoveSelectedTo(4) does in the test above, and must end in the
// same order.
TEST_F(CatListTest, DraggingSelectedRowsWithTheMouseReordersTheCatalogue) {
    EditList();
    List->SetMultiSelect(true);
    List->SetDragMode(dmAutomatic);
    Pump();
    // Gives screen coordinates, which the raw mouse input takes. Click() works with the control's
    // own coordinates, hence the conversion back in the second click.
    auto RowPoint = [&](Integer Row) {
        const TRect R = List->ItemRect(Row);
        return List->ClientToScreen(TPoint(R.Left + 10, R.Top + R.Height() / 2));
    };
    ClickRow(List, 0);
    // Holding Ctrl adds row 1 to the selection; row 0 stays selected.
    Click(List, List->ScreenToClient(RowPoint(1)), {VK_CONTROL});
    ASSERT_TRUE(List->Selected(0) && List->Selected(1));
    // Press on a chosen row (not the one clicked last: that would be a double click), move down over the
    // rows, let go on the fifth.
    const TPoint From = RowPoint(0), To = RowPoint(4);
    InputMouseMove(From);
    InputMouseButton(TTestButton::Left, true, From);
    Pump();
    // Goes there in six parts, so the list sees movement on the way and not one jump. At step 6
    // the fraction is 6/6 and the pointer is exactly on To.
    for (int Step = 1; Step <= 6; ++Step)
        InputMouseMove(TPoint(From.X + (To.X - From.X) * Step / 6, From.Y + (To.Y - From.Y) * Step / 6));
    Pump();
    InputMouseButton(TTestButton::Left, false, To);
    Pump();
    EXPECT_EQ(Rows(List), QStringList({"A3", "A4", "A1", "A2", "A5"}));
    EXPECT_EQ(Symbols(Cat), QStringList({"A3", "A4", "A1", "A2", "A5"}));
    // The selection moves along with the items: A1 and A2 were rows 0 and 1 and are now rows 2 and
    // 3.
    EXPECT_TRUE(List->Selected(2) && List->Selected(3));
    EXPECT_EQ(List->ItemIndex(), 2);
    EXPECT_EQ(Boxes->Count(), 0);
    // A sorted list refuses the drag: nothing moves.
    List->SetSorted(true);
    Pump();
    const QStringList Sorted = Rows(List);
    InputMouseMove(RowPoint(0));
    InputMouseButton(TTestButton::Left, true, RowPoint(0));
    Pump();
    for (int Step = 1; Step <= 6; ++Step) InputMouseMove(TPoint(RowPoint(0).X, RowPoint(0).Y + Step * 10));
    InputMouseButton(TTestButton::Left, false, RowPoint(3));
    Pump();
    EXPECT_EQ(Rows(List), Sorted);
    // Sorting the list changed its rows at most; the catalogue still has the order left by the
    // first drag.
    EXPECT_EQ(Symbols(Cat), QStringList({"A3", "A4", "A1", "A2", "A5"}));
}

TEST_F(CatListTest, CancelDropsTheEditsCommitWritesThemAndSelectAllTakesEveryRow) {
    EditList();
    List->SetMultiSelect(true);
    Pump();
    ClickRow(List, 2);
    List->EditCopy()->SetDescription(QStringLiteral("porzucone"));
    // Renews the copy from the catalogue item, whose description is still empty, so the text just
    // entered is gone from both.
    List->CancelCurrent();
    EXPECT_EQ(List->EditCopy()->GetDescription(), "");
    EXPECT_EQ(Cat->GetItem(2)->GetDescription(), "");
    List->EditCopy()->SetDescription(QStringLiteral("zapisane"));
    // Writes the copy without leaving the row. The row stays current and selected, and a copy
    // separate from the item is there for further edits.
    List->CommitCurrent();
    EXPECT_EQ(Cat->GetItem(2)->GetDescription(), "zapisane");
    EXPECT_EQ(List->ItemIndex(), 2);
    EXPECT_EQ(List->SelCount(), 1);
    EXPECT_TRUE(List->Selected(2));
    ASSERT_TRUE(List->EditCopy());
    EXPECT_NE(List->EditCopy(), Cat->GetItem(2));
    // Makes the last row current as well, so the edit copy now belongs to A5.
    List->SelectAll();
    EXPECT_EQ(List->SelCount(), 5);
    EXPECT_EQ(List->ItemIndex(), 4);
    EXPECT_EQ(List->EditCopy()->GetSymbol(), "A5");
    // Outside the edit modes there is no copy to cancel.
    Cat->SetDisplayMode(cdmViewItems);
    List->CancelCurrent();
    EXPECT_EQ(Cat->GetItem(2)->GetDescription(), "zapisane");
}

TEST_F(CatListTest, ANewSymbolInASortedListTakesItsPlaceInTheOrder) {
    EditList();
    List->SetSorted(true);
    Cat->SetSorted(true);
    Pump();
    ASSERT_EQ(Rows(List), QStringList({"A1", "A2", "A3", "A4", "A5"}));
    ClickRow(List, 3);
    Typed = QStringLiteral("A0");  // A4 renamed by typing: a new item A0, A4 stays
    ClickRow(List, 1);
    // A0 sorts to the front and pushes the other rows down by one. The checks below therefore do
    // not expect a fixed row number, just that the edit copy and the current row agree.
    EXPECT_EQ(Rows(List), QStringList({"A0", "A1", "A2", "A3", "A4", "A5"}));
    EXPECT_EQ(Cat->GetCount(), 6);
    ASSERT_GE(List->ItemIndex(), 0);
    ASSERT_TRUE(List->EditCopy());
    EXPECT_EQ(List->EditCopy()->GetSymbol(), List->Items()->Strings(List->ItemIndex()));
}
