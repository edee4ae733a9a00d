// The catalogue component: searches and aliases, chained catalogues, derived lists, the cache of used
// items, type filters, dialog entry points and renaming.
#include "CatTestSupport.h"

#include "catalog/CatHolds.h"
#include "catalog/DocItems.h"
#include "components/LookUps.h"
#include "platform/core/Reflection.h"
#include "platform/graphics/ImgList.h"
#include "components/TextFields.h"
#include "objects/tools/Tools.h"
#include "platform/system/MessageBox.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace {

// Checks the catalogue classes on small catalogues built in memory or saved to a temporary folder
// and loaded back as an index. Items come from the helpers as bare pointers and pass to the
// catalogue or collection they are added to, which owns them from then on. Dialogs and other
// modules are replaced by a recording dialog and by the process-wide hooks CatItemHooks and
// RenameCatItemDialog. A hook often captures locals of its test, so it has to be reset before that
// test ends. The cache tests go from a saved collection through an index into a second catalogue
// that holds the items read.
TSDPCatItem* NewItem(const char* Symbol, int Typ = 1, const char* Producer = "", bool Visible = true) {
    auto* I = new TCatDocItem();
    I->SetSymbol(QString::fromUtf8(Symbol));
    I->SetTyp(Typ);
    I->SetProducer(QString::fromUtf8(Producer));
    I->SetVisible(Visible);
    return I;
}

// An alias keeps the symbol it points to in its producer field, so Target is set there.
TCatReplaceItem* NewAlias(const char* Symbol, const char* Target) {
    auto* A = new TCatReplaceItem();
    A->SetSymbol(QString::fromUtf8(Symbol));
    A->SetProducer(QString::fromUtf8(Target));
    return A;
}

// A dialog that records its calls and answers a scripted choice.
class TFakeDlg : public TCatDlgBase {
public:
    explicit TFakeDlg(TComponent* Owner) : TCatDlgBase(Owner) {}
    bool Execute(TCustomCat* Cat, const String& Symbol, const TTypeFilter* Filter, TCatDisplayMode Mode, bool,
                 String& Result) override {
        // Counted before the choice is looked at, so a cancelled call counts too. An empty Choice
        // plays the cancel: it returns false and leaves Result alone.
        ++Calls;
        LastCat = Cat;
        LastSymbol = Symbol;
        LastMode = Mode;
        LastFilter = Filter;
        if (Choice.isEmpty()) return false;
        Result = Choice;
        return true;
    }
    int Calls = 0;
    TCustomCat* LastCat = nullptr;
    String LastSymbol;
    TCatDisplayMode LastMode = cdmSelectItem;
    // Kept only to compare the address; the filter belongs to the caller and may be gone later.
    const TTypeFilter* LastFilter = nullptr;
    String Choice;
};

TFileVerInfo* VerInfo() {
    // One static object serves both saving and loading, so the two sides agree on the version text
    // and the pointer stays valid between tests.
    static TFileVerInfo V(true, QStringLiteral("QOTKTEST1.00"));
    return &V;
}

}  // namespace

TEST(Cat, FindBySymbolTrimsAndIgnoresCase) {
    TCat Cat(nullptr);
    Cat.AddItem(NewItem("AB"));
    Cat.AddItem(NewItem("Żółw"));
    EXPECT_EQ(Cat.FindBySymbol(QStringLiteral("  ab  "))->GetSymbol(), "AB");
    // The case is ignored for Polish letters as well, not just for ASCII.
    EXPECT_EQ(Cat.FindBySymbol(QStringLiteral("żÓŁW"))->GetSymbol(), "Żółw");
    // A prefix is not a match: A does not find AB.
    EXPECT_EQ(Cat.FindBySymbol(QStringLiteral("A")), nullptr);
    EXPECT_EQ(Cat.GetItem(0)->Owner(), &Cat);
}

TEST(Cat, AliasesRedirectSearchesAndCyclesFindNothing) {
    TCat Cat(nullptr);
    Cat.AddItem(NewItem("NEW"));
    Cat.AddItem(NewAlias("OLD", "NEW"));
    Cat.AddItem(NewAlias("SELF", "SELF"));
    Cat.AddItem(NewAlias("X", "Y"));
    Cat.AddItem(NewAlias("Y", "X"));
    EXPECT_EQ(Cat.FindBySymbol(QStringLiteral("old"))->GetSymbol(), "NEW");
    EXPECT_EQ(Cat.FindByDisplaySymbol(QStringLiteral("OLD"))->GetSymbol(), "NEW");
    // An alias that names itself is answered as the entry it is, whereas the longer circle X to Y
    // to X ends in null instead of looping.
    EXPECT_EQ(Cat.FindBySymbol(QStringLiteral("SELF"))->GetSymbol(), "SELF");
    EXPECT_EQ(Cat.FindBySymbol(QStringLiteral("X")), nullptr);
    // An index answers the alias entry itself.
    TIndCat Index(nullptr);
    Index.AddItem(NewAlias("OLD", "NEW"));
    Index.AddItem(NewItem("NEW"));
    EXPECT_EQ(Index.FindBySymbol(QStringLiteral("OLD"))->GetSymbol(), "OLD");
}

TEST(Cat, SearchesReachTheEventAndTheChain) {
    TCat First(nullptr), Second(nullptr);
    First.AddItem(NewItem("A"));
    Second.AddItem(NewItem("B"));
    Second.AddItem(NewItem("C"));
    // Set before the catalogues are linked, so that linking has a value to pass on to Second.
    First.ViewEx = true;
    First.SetNextCat(&Second);
    EXPECT_TRUE(Second.ViewEx);
    EXPECT_EQ(First.GetCount(), 3);
    // Indexes run on through the chain: First has one item, so index 2 is item 1 of Second, and
    // item 0 of Second is index 1.
    EXPECT_EQ(First.GetItem(2)->GetSymbol(), "C");
    EXPECT_EQ(First.IndexOf(Second.GetItem(0)), 1);
    EXPECT_EQ(First.FindBySymbol(QStringLiteral("c"))->GetSymbol(), "C");
    TSDPCatItem Extra;
    First.OnFindCatItemEx = [&](const String& Symbol, const String& Pipe, TCatItem*& Item) {
        if (Symbol == "Z" && Pipe.isEmpty()) Item = &Extra;
    };
    // Extra is in neither catalogue, so only the event can supply it. It is asked with an empty
    // pipe here; the search by display symbol below gets null for the same text.
    EXPECT_EQ(First.FindBySymbol(QStringLiteral("Z")), &Extra);
    EXPECT_EQ(First.FindByDisplaySymbol(QStringLiteral("Z")), nullptr);
}

TEST(Cat, NeverLoadedCatalogueCountsNothingAndTabImageFollowsImage) {
    TCat Cat(nullptr);
    Cat.Unload();
    EXPECT_TRUE(Cat.IsNotLoaded());
    // An unloaded catalogue answers a count of 0 and finds nothing, so callers need no check of
    // their own before asking.
    EXPECT_EQ(Cat.GetCount(), 0);
    EXPECT_EQ(Cat.FindBySymbol(QStringLiteral("A")), nullptr);
    Cat.ImageIndex = 4;
    // Until it is set on its own, the tab image is the ImageIndex, here 4; afterwards the own
    // value 2 wins.
    EXPECT_EQ(Cat.GetTabImageIndex(), 4);
    Cat.SetTabImageIndex(2);
    EXPECT_EQ(Cat.GetTabImageIndex(), 2);
}

TEST(Cat, DerivedListsHoldVisibleSymbolsOneEntryPerProducerAndPerType) {
    TCat Cat(nullptr);
    TLookUp Types(nullptr);
    for (auto [Id, Caption, IdStr] : {std::tuple{1, "Płytowy", "PL"}, std::tuple{2, "Członowy", "CZ"}})
        Types.Items()->Add()->SetStored(QString::fromUtf8(Caption), QString(), QString::fromUtf8(IdStr), Id, true, -1);
    Cat.SetItemsTypeLookUp(&Types);
    Cat.AddItem(NewItem("R1", 1, "Firma B"));
    Cat.AddItem(NewItem("R2", 2, "Firma A"));
    Cat.AddItem(NewItem("R3", 1, "Firma B"));
    // The hidden item has a producer no other item has, so it would show up in the lists of
    // symbols and producers if it were not skipped.
    Cat.AddItem(NewItem("R4", 2, "Ukryta", false));
    // An item without a producer still counts as a symbol but adds no producer entry.
    Cat.AddItem(NewItem("R5", 2, ""));
    TSDPCatItem Producer;
    Producer.SetSymbol(QStringLiteral("Firma A"));
    Producer.SetDisplaySymbol(QStringLiteral("A sp. z o.o."));
    CatItemHooks().FindProducer = [&](const String& P) -> TCatItem* { return P == "Firma A" ? &Producer : nullptr; };
    Cat.BuildLists();
    // The hook captures the local Producer and is shared by the whole process, so it is cleared as
    // soon as the lists are built.
    CatItemHooks().FindProducer = nullptr;
    // Five items less the hidden R4 make four, which moves R5 up to index 3.
    EXPECT_EQ(Cat.SymbolsList()->Count(), 4);
    EXPECT_EQ(Cat.SymbolsList()->Strings(3), "R5");
    ASSERT_EQ(Cat.ProducersList()->Count(), 2);
    // A producer that is found is listed as its display text, a tab and its symbol; one that is
    // not found, such as Firma B, is listed by its symbol alone. Firma B was added first but comes
    // second, and R1 and R3 share its entry.
    EXPECT_EQ(Cat.ProducersList()->Strings(0), "A sp. z o.o.\tFirma A");
    EXPECT_EQ(Cat.ProducersList()->Strings(1), "Firma B");
    ASSERT_EQ(Cat.TypesList()->Count(), 2);
    // Członowy stands first although its type number is 2 and its first item, R2, comes after R1.
    EXPECT_EQ(Cat.TypesList()->Strings(0), "Członowy");
    EXPECT_EQ(Cat.GetItem(0)->GetTypeIdStr(), "PL");
    // Types is declared after Cat and is therefore destroyed first, so the catalogue lets go of it
    // here.
    Cat.SetItemsTypeLookUp(nullptr);
}

TEST(Cat, TypeFiltersNeverPassTheEmptyType) {
    TTypeFilter Filter;
    EXPECT_TRUE(TypeAllowed(nullptr, EmptyInt));
    // No filter and a filter with no type set both let everything through, the empty type
    // included. Once type 3 is set, the empty type is refused.
    EXPECT_TRUE(TypeAllowed(&Filter, EmptyInt));
    Filter.set(3);
    EXPECT_TRUE(TypeAllowed(&Filter, 3));
    EXPECT_FALSE(TypeAllowed(&Filter, 4));
    EXPECT_FALSE(TypeAllowed(&Filter, EmptyInt));
    // 259 cut down to one byte would be 3 and pass, so the range has to be checked on the full
    // number.
    EXPECT_FALSE(TypeAllowed(&Filter, 256 + 3));
}

TEST(Cat, DialogEntryPointsAnswerTheChoiceOrTheIncomingSymbol) {
    TCat Cat(nullptr);
    Cat.Caption = QStringLiteral("Grzejniki");
    Cat.AddItem(NewItem("R1"));
    // Starts with a text, so that the empty answer below shows that Result was really overwritten.
    String Result = QStringLiteral("x");
    Cat.Select(QStringLiteral("R1"), nullptr, Result);
    EXPECT_EQ(Result, "");  // no dialog component
    TFakeDlg Dlg(nullptr);
    Cat.SetSelectCatDlg(&Dlg);
    Cat.SetViewCatDlg(&Dlg);
    TTypeFilter Filter;
    Filter.set(1);
    Cat.Select(QStringLiteral("R1"), &Filter, Result);
    // The fake dialog's Choice is still empty, so it acts as cancelled and the symbol passed in is
    // the answer.
    EXPECT_EQ(Result, "R1");
    EXPECT_EQ(Dlg.LastFilter, &Filter);
    Dlg.Choice = QStringLiteral("R9");
    String Told;
    Cat.SelectWithCallback(QStringLiteral("R1"), nullptr, Result, [&](TObject*, const String& T) { Told = T; });
    EXPECT_EQ(Told, "R9");

    TMessageBoxTestSink Boxes;
    Cat.ViewSymbol(QString());
    // An empty symbol is not looked up: the view dialog opens without a message.
    EXPECT_EQ(Boxes.Count(), 0);
    EXPECT_EQ(Dlg.LastMode, cdmViewItems);
    const int Before = Dlg.Calls;
    Cat.ViewSymbol(QStringLiteral("NONE"));
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_EQ(Boxes.Last().Text, "W katalogu 'Grzejniki' nie ma elementu o symbolu 'NONE'.");
    // An unknown symbol gives the message, but the dialog is opened all the same.
    EXPECT_EQ(Dlg.Calls, Before + 1);
    // A freed dialog is forgotten.
    Cat.SetEditCatDlg(nullptr);
    {
        TFakeDlg Gone(nullptr);
        Cat.SetEditCatDlg(&Gone);
    }
    EXPECT_EQ(Cat.EditCatDlg(), nullptr);
    Cat.SetSelectCatDlg(nullptr);
    Cat.SetViewCatDlg(nullptr);
}

TEST(Cat, CacheKeepsTheTwentyItemsUsedLastAndReadsACachedItemNoMore) {
    TEditionHeader Header;
    QTemporaryDir Dir;
    TCatCollection Full(10);
    // The number is padded to two digits, giving S00 to S29, so the order of the symbols is also
    // the order of the numbers.
    for (int I = 0; I < 30; ++I) Full.Insert(NewItem(qPrintable(QStringLiteral("S%1").arg(I, 2, 10, QLatin1Char('0')))));
    const QString File = Dir.filePath(QStringLiteral("c.cat"));
    ASSERT_TRUE(Full.SaveToFile(File, VerInfo()));
    TIndCat Index(nullptr);
    Index.LoadFromFile(File, VerInfo(), true, true);
    Index.ResolveLinks();
    TCat Temp(nullptr);
    TCatItem* Item = nullptr;
    for (int I = 0; I < 21; ++I) {
        ASSERT_TRUE(FindCachedCatItem(QStringLiteral("S%1").arg(I, 2, 10, QLatin1Char('0')), &Temp, &Index, Item));
        // The answer is the full item read from the file, not the index entry that led to it. It
        // sits in Temp, yet its owner is the index.
        EXPECT_FALSE(Item->Is<TIndCatItem>());
        EXPECT_EQ(Item->Owner(), &Index);
    }
    // Twenty-one different items went in, so the first one, S00, had to make room and S01 to S20
    // are left.
    EXPECT_EQ(Temp.GetCount(), 20);
    EXPECT_EQ(Temp.FindBySymbol(QStringLiteral("S00")), nullptr);
    // A cached item comes from the cache (the file is gone) and moves to the end.
    QFile::remove(File);
    ASSERT_TRUE(FindCachedCatItem(QStringLiteral("s05"), &Temp, &Index, Item));
    // S05 was in the middle of the cache and is now at 19, the last place, which makes it the last
    // to be dropped.
    EXPECT_EQ(Temp.GetItem(19), Item);
    EXPECT_EQ(Temp.GetCount(), 20);
    TMessageBoxTestSink Boxes;
    // S25 is in the index but was never read, and its file is gone: the search fails with one
    // message.
    EXPECT_FALSE(FindCachedCatItem(QStringLiteral("S25"), &Temp, &Index, Item));
    EXPECT_EQ(Boxes.Count(), 1);
    // A symbol that the index doesn't know fails too.
    EXPECT_FALSE(FindCachedCatItem(QStringLiteral("nothing"), &Temp, &Index, Item));
}

TEST(Cat, CacheKeepsHeldItemsAndTheLastHolderFreesThoseItDropped) {
    TEditionHeader Header;
    QTemporaryDir Dir;
    TCatCollection Full(10);
    for (int I = 0; I < 30; ++I) Full.Insert(NewItem(qPrintable(QStringLiteral("S%1").arg(I, 2, 10, QLatin1Char('0')))));
    const QString File = Dir.filePath(QStringLiteral("c.cat"));
    ASSERT_TRUE(Full.SaveToFile(File, VerInfo()));
    TIndCat Index(nullptr);
    Index.LoadFromFile(File, VerInfo(), true, true);
    Index.ResolveLinks();
    auto Symbol = [](int I) { return QStringLiteral("S%1").arg(I, 2, 10, QLatin1Char('0')); };
    TCat Temp(nullptr);
    TCatItem* Shown = nullptr;
    TCatItem* Other = nullptr;
    ASSERT_TRUE(FindCachedCatItem(Symbol(0), &Temp, &Index, Shown));
    ASSERT_TRUE(FindCachedCatItem(Symbol(1), &Temp, &Index, Other));
    HoldCatItem(Shown);
    // Holds are counted, so this item needs two releases before it is let go.
    HoldCatItem(Shown);  // two views
    HoldCatItem(Other);
    TCatItem* Item = nullptr;
    for (int I = 2; I < 30; ++I) ASSERT_TRUE(FindCachedCatItem(Symbol(I), &Temp, &Index, Item));
    // The held ones stay; the others least recently used go down to the size.
    EXPECT_EQ(Temp.GetCount(), CatCacheSize);
    EXPECT_EQ(Temp.FindBySymbol(Symbol(0)), Shown);
    EXPECT_EQ(Temp.FindBySymbol(Symbol(1)), Other);
    // All 30 items passed through the cache of 20. S00 and S01 are held and take two places, the
    // other 18 belong to S12 to S29, so S11 is the last one dropped.
    EXPECT_EQ(Temp.FindBySymbol(Symbol(11)), nullptr);
    // Let go, it is the next to leave.
    ReleaseCatItem(Other);
    EXPECT_FALSE(CatItemHeld(Other));
    // S02 was dropped earlier, so reading it again needs a place. S01 is the oldest item no longer
    // held and goes, while the even older S00 is still held and stays.
    ASSERT_TRUE(FindCachedCatItem(Symbol(2), &Temp, &Index, Item));
    EXPECT_EQ(Temp.FindBySymbol(Symbol(1)), nullptr);
    EXPECT_EQ(Temp.FindBySymbol(Symbol(0)), Shown);
    // Emptied (a new index), the cache leaves the held item to its holders; the last one frees it.
    RetireHeldCatItems(&Temp);
    EXPECT_EQ(Temp.IndexOf(Shown), -1);
    // Clearing comes after the held items are retired; in the other order it would free an item
    // that views still show.
    Temp.Clear();
    ReleaseCatItem(Shown);
    // One of the two holds is left, so the item can still be read here. After the next release it
    // must not be.
    EXPECT_EQ(Shown->GetSymbol(), Symbol(0));
    ReleaseCatItem(Shown);
    EXPECT_FALSE(CatItemHeld(Shown));
}

TEST(Cat, KeepStreamOpenBelongsToTheLoadedCollection) {
    TEditionHeader Header;
    QTemporaryDir Dir;
    TCatCollection Full(10);
    Full.Insert(NewItem("A"));
    const QString File = Dir.filePath(QStringLiteral("k.cat"));
    ASSERT_TRUE(Full.SaveToFile(File, VerInfo()));
    TIndCat Index(nullptr);
    Index.SetKeepStreamOpen(true);
    EXPECT_TRUE(Index.KeepStreamOpen());
    Index.LoadFromFile(File, VerInfo(), true, true);
    // The flag set before loading is lost, because loading brings in a collection with its own
    // flag. A caller who wants the stream kept open has to set it after the load.
    EXPECT_FALSE(Index.KeepStreamOpen());
}

TEST(Cat, MergedIndexEntriesReadFromTheFileTheyCameFrom) {
    TEditionHeader Header;
    QTemporaryDir Dir;
    TCatCollection One(10), Two(10);
    auto* A = NewItem("A");
    A->SetDescription(QStringLiteral("z pierwszego"));
    One.Insert(A);
    auto* B = NewItem("B");
    B->SetDescription(QStringLiteral("z drugiego"));
    Two.Insert(B);
    ASSERT_TRUE(One.SaveToFile(Dir.filePath(QStringLiteral("one.grz")), VerInfo()));
    // The second file is written in the 16 variant and has to be read back with the matching load,
    // so the merged index covers two kinds of file.
    ASSERT_TRUE(Two.SaveToFile16(Dir.filePath(QStringLiteral("two.grz")), VerInfo()));
    TIndCat Main(nullptr), Second(nullptr);
    Main.LoadFromFile(Dir.filePath(QStringLiteral("one.grz")), VerInfo(), true, true);
    Main.ResolveLinks();
    Second.LoadFromFile16(Dir.filePath(QStringLiteral("two.grz")), VerInfo(), true, true);
    while (Second.Items()->Count() > 0) {
        TCatItem* Entry = Second.GetItem(0);
        // Taken out of the collection without being freed, and before it is added to Main, so that
        // the entry is never in both. Entry 0 is taken each time until none is left.
        Second.Items()->AtDelete(0);
        Main.AddItem(Entry);
    }
    ASSERT_EQ(Main.GetCount(), 2);
    // Adding an entry that already has an owner leaves that owner in place. The description is
    // read through it, so Second and its file have to stay as long as Main uses the entry.
    EXPECT_EQ(Main.FindBySymbol(QStringLiteral("B"))->Owner(), &Second);
    EXPECT_EQ(Main.FindBySymbol(QStringLiteral("B"))->GetDescription(), "z drugiego");
    EXPECT_EQ(Main.FindBySymbol(QStringLiteral("A"))->GetDescription(), "z pierwszego");
}

TEST(Cat, RenameMarksTheItemAndTellsEveryItem) {
    struct TWatcher : TSDPCatItem {
        // Called when the item already has its new symbol, so the old one is passed separately;
        // the record reads OLD->NEW.
        void CatItemRenamed(const String& Old, TCatItem* Item) override { Seen = Old + "->" + Item->GetSymbol(); }
        String Seen;
    };
    TCat Cat(nullptr);
    auto* W = new TWatcher();
    W->SetSymbol(QStringLiteral("W"));
    Cat.AddItem(W);
    TCatItem* Item = NewItem("OLD");
    Cat.AddItem(Item);
    RenameCatItemDialog() = nullptr;
    // With no dialog set, the rename is refused even though a new symbol is supplied.
    EXPECT_FALSE(RenameCatItem(&Cat, Item, QStringLiteral("NEW"), 0));
    // Accepts the suggested symbol unless it is empty, so the third argument of RenameCatItem
    // decides the outcome.
    RenameCatItemDialog() = [](TCatItem*, const String&, String& S) { return !S.isEmpty(); };
    EXPECT_TRUE(RenameCatItem(&Cat, Item, QStringLiteral("NEW"), 0));
    EXPECT_TRUE(Item->Renamed());
    EXPECT_EQ(Item->GetSymbol(), "NEW");
    EXPECT_EQ(W->Seen, "OLD->NEW");
    EXPECT_FALSE(RenameCatItem(&Cat, Item, QString(), 0));
    EXPECT_EQ(Item->GetSymbol(), "NEW");
    // The dialog hook is shared by the whole process, so it must not stay set for later tests.
    RenameCatItemDialog() = nullptr;
}

TEST(Cat, CopyToCatCopiesEveryItemOfTheChain) {
    TCat Cat(nullptr), Next(nullptr);
    Cat.AddItem(NewItem("B"));
    Next.AddItem(NewItem("A"));
    Cat.SetNextCat(&Next);
    Cat.Id = 7;
    TCustomCat* Copy = nullptr;
    Cat.CopyToCat(Copy);
    // CopyToCat makes a new catalogue for the null pointer and leaves it to the caller to free.
    std::unique_ptr<TCustomCat> Owned(Copy);
    ASSERT_EQ(Copy->GetCount(), 2);
    EXPECT_EQ(Copy->Id, 7);
    // The chain becomes one flat catalogue: A comes from the second catalogue but stands before B
    // in the copy.
    EXPECT_EQ(Copy->GetItem(0)->GetSymbol(), "A");
    EXPECT_EQ(Copy->GetItem(0)->Owner(), Copy);
    // The items are duplicated, not shared, so the copy can be freed without touching the
    // originals.
    EXPECT_NE(Copy->GetItem(0), Next.GetItem(0));
}

TEST(Cat, DestroyingTheCurrentItemClearsIt) {
    TCat Cat(nullptr);
    TCatItem* Item = NewItem("A");
    Cat.AddItem(Item);
    Cat.ItemSelChange(Item, false);
    EXPECT_EQ(Cat.CurrentItem(), Item);
    // The item is gone after this call, and a current item left pointing at it would dangle.
    Cat.FreeItem(Item);
    EXPECT_EQ(Cat.CurrentItem(), nullptr);
}

TEST(Cat, FieldsNamingACatalogueForgetItWhenItGoes) {
    // Made on the heap so that it can be destroyed while the field that names it is still alive.
    auto* Cat = new TCat(nullptr);
    Cat->Caption = QStringLiteral("Rury");
    TPropertyStringField Field(nullptr);
    Field.SetCat(Cat);
    // The link runs both ways: the catalogue lists its fields, which is how it can reach them and
    // clear their pointer when it is deleted.
    ASSERT_EQ(Cat->LinkedFields().size(), 1u);
    Cat->AddItem(NewItem("R16"));
    EXPECT_TRUE(Cat->HasDisplaySymbol(QStringLiteral("r16")));
    EXPECT_EQ(Cat->CatalogCaption(), "Rury");
    delete Cat;
    EXPECT_EQ(Field.Cat(), nullptr);
}

TEST(Cat, PublishesWhatItsResourcesNameAndDrawsItsGlyph) {
    TCat Cat(nullptr);
    for (const char* Name : {"Caption", "ViewEx", "SelectEx", "ItemsTypeLookUp", "Images", "TabImageIndex",
                             "OnGetNewItem", "OnItemSelChange", "OnGetFormEx", "OnDrawCatItem", "OnTabEdit"})
        EXPECT_TRUE(IsPublishedProp(&Cat, QString::fromLatin1(Name))) << Name;
    // Writing through the property name changes the same Caption that the code reads directly.
    SetPropValue(&Cat, QStringLiteral("Caption"), TValue(QStringLiteral("Rury")));
    EXPECT_EQ(Cat.Caption, "Rury");
    EXPECT_EQ(Cat.GetGlyph(), nullptr);
    TImageList Images(nullptr);
    Images.SetWidth(16);
    Images.SetHeight(16);
    TBitmap Picture;
    Picture.SetSize(16, 16);
    Picture.Canvas()->FillRect(TRect(0, 0, 16, 16));
    // The first picture gets index 0, the value given to ImageIndex below. Both the list and a
    // valid index are set before the glyph is asked for.
    ASSERT_EQ(Images.Add(&Picture, nullptr), 0);
    Cat.SetImages(&Images);
    Cat.ImageIndex = 0;
    ASSERT_NE(Cat.GetGlyph(), nullptr);
    EXPECT_EQ(Cat.GetGlyph()->Width(), 16);
    Cat.SetImages(nullptr);
}

TEST(Cat, SymbolAndPipeSearchMatchesBothOrLeavesItToTheEvent) {
    TCat Cat(nullptr);
    auto Mat = [](const char* Symbol, const char* Pipe) {
        auto* M = new TMatCatItem();
        M->SetSymbol(QString::fromUtf8(Symbol));
        M->PipeSymbol = QString::fromUtf8(Pipe);
        return M;
    };
    TMatCatItem* Pe16 = Mat("KOL", "PE16");
    TMatCatItem* Cu15 = Mat("KOL", "CU15");
    Cat.AddItem(Pe16);
    Cat.AddItem(Cu15);
    TSDPCatItem* Plain = NewItem("KOL");  // no pipe
    Cat.AddItem(Plain);
    Cat.AddItem(NewAlias("STARY", "KOL"));
    struct TCase {
        const char* Symbol;
        const char* Pipe;
        TCatItem* Want;
    };
    // Both parts are compared without regard to case, and spaces around the symbol are dropped. An
    // empty pipe matches only the item without one, although two KOL entries come before it. A
    // pipe that no item has gives null, not the nearest item. The alias STARY leads to KOL with an
    // empty pipe, but with CU15 it finds nothing, although KOL with CU15 exists.
    for (const TCase& C : {TCase{" kol ", "cu15", Cu15}, TCase{"KOL", "PE16", Pe16}, TCase{"KOL", "", Plain},
                           TCase{"KOL", "PE20", nullptr}, TCase{"STARY", "", Plain}, TCase{"STARY", "CU15", nullptr}}) {
        SCOPED_TRACE(std::string(C.Symbol) + "/" + C.Pipe);
        EXPECT_EQ(Cat.FindBySymbolAndPipe(QString::fromUtf8(C.Symbol), QString::fromUtf8(C.Pipe)), C.Want);
    }
    // With the event, only the event decides, even for an item of the catalogue.
    TSDPCatItem Outside;
    Cat.OnFindCatItemEx = [&](const String& Symbol, const String& Pipe, TCatItem*& Item) {
        if (Symbol == "ZEW" && Pipe == "P") Item = &Outside;
    };
    EXPECT_EQ(Cat.FindBySymbolAndPipe(QStringLiteral("ZEW"), QStringLiteral("P")), &Outside);
    // This pair is in the catalogue, but the handler leaves Item null, and that is the answer.
    EXPECT_EQ(Cat.FindBySymbolAndPipe(QStringLiteral("KOL"), QStringLiteral("PE16")), nullptr);
}

TEST(Cat, InformationBoxesNameTheItemOrTheProducer) {
    TMessageBoxTestSink Boxes;
    TSDPCatItem Item;
    Item.SetSymbol(QStringLiteral("R-22"));
    Item.SetProducer(QStringLiteral("Firma"));
    Item.ShowInfo(nullptr);
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_EQ(Boxes.Last().Text, "Brak informacji na temat elementu 'R-22'.");
    // Without producers module, and when it has nothing: 20130 with the producer text.
    Item.ShowProducerInfo(nullptr);
    EXPECT_EQ(Boxes.Last().Text, "Brak informacji o producencie 'Firma'.");
    TSDPCatItem Producer;
    Producer.SetSymbol(QStringLiteral("Firma"));
    Producer.SetDisplaySymbol(QStringLiteral("Firma S.A."));
    String Asked;
    CatItemHooks().FindProducer = [&](const String& P) -> TCatItem* { return P == "Firma" ? &Producer : nullptr; };
    CatItemHooks().ShowProducerInfo = [&](TComponent*, const String& Display) {
        Asked = Display;
        // True means that the information was shown, so no message box follows; false leads to the
        // box.
        return Display == "Firma S.A.";
    };
    Boxes.Clear();
    Item.ShowProducerInfo(nullptr);
    // The hook is asked with the display text of the producer found, not with the symbol stored in
    // the item.
    EXPECT_EQ(Asked, "Firma S.A.");
    EXPECT_EQ(Boxes.Count(), 0);
    Item.SetProducer(QStringLiteral("Nieznana"));
    Item.ShowProducerInfo(nullptr);
    // A producer that is not found is asked for by the text stored in the item, and the hook's
    // refusal then brings the message.
    EXPECT_EQ(Asked, "Nieznana");
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_EQ(Boxes.Last().Text, "Brak informacji o producencie 'Nieznana'.");
    // Resets all the hooks at once, as they capture locals of this test.
    CatItemHooks() = TCatItemHooks();
    // An alias has no information and shows nothing.
    Boxes.Clear();
    // This alias is never added to a catalogue, so the test has to free it.
    std::unique_ptr<TCatReplaceItem> Alias(NewAlias("A", "B"));
    Alias->ShowInfo(nullptr);
    EXPECT_EQ(Boxes.Count(), 0);
}

TEST(Cat, TypeGlyphCaptionAndCodeComeFromTheOwnersLookUp) {
    TCat Cat(nullptr);
    TLookUp Types(nullptr);
    TBitmap Glyph;
    Glyph.SetSize(16, 16);
    TLookUpItem* Entry = Types.Items()->Add();
    Entry->SetStored(QStringLiteral("Płytowy"), QString(), QStringLiteral("PL"), 22, true, -1);
    Entry->SetGlyph(&Glyph);
    auto* Known = NewItem("R1", 22);
    auto* Unknown = NewItem("R2", 7);
    TSDPCatItem Loose;
    Loose.SetTyp(22);
    Cat.AddItem(Known);
    Cat.AddItem(Unknown);
    EXPECT_EQ(Known->GetTypeGlyph(), nullptr);  // no lookup yet
    Cat.SetItemsTypeLookUp(&Types);
    EXPECT_NE(Known->GetTypeGlyph(), nullptr);
    EXPECT_EQ(Known->GetTypeCaption(), "Płytowy");
    EXPECT_EQ(Cat.GetItemTypeGlyph(QStringLiteral("R1")), Known->GetTypeGlyph());
    // Two ways to have no type data: type 7 is not in the lookup, and the loose item has the known
    // type 22 but no catalogue to lead it to the lookup. Both give null or empty text.
    for (TCatItem* I : std::initializer_list<TCatItem*>{Unknown, &Loose}) {
        EXPECT_EQ(I->GetTypeGlyph(), nullptr);
        EXPECT_EQ(I->GetTypeCaption(), "");
        EXPECT_EQ(I->GetTypeIdStr(), "");
    }
    EXPECT_EQ(Cat.GetItemTypeGlyph(QStringLiteral("R9")), nullptr);
    Cat.SetItemsTypeLookUp(nullptr);
}

TEST(Cat, DocumentEntryNamesADocumentationItemBetweenAngleBrackets) {
    TSDPCatItem Doc;
    Doc.SetSymbol(QStringLiteral("KARTA"));
    CatItemHooks().FindDocItem = [&](const String& S) -> TCatItem* { return S == "KARTA" ? &Doc : nullptr; };
    struct TCase {
        const char* Caption;
        bool Found;
    };
    // Both brackets are needed and the text between them must name an item the hook knows: KARTA
    // alone or with one bracket fails, <> has no name, and <INNA> is well formed but unknown.
    for (const TCase& C : {TCase{"<KARTA>", true}, TCase{"KARTA", false}, TCase{"<KARTA", false},
                           TCase{"<>", false}, TCase{"<INNA>", false}}) {
        TDocItem Entry;
        Entry.Caption = QString::fromUtf8(C.Caption);
        EXPECT_EQ(Entry.GetCatDocItem(), C.Found ? &Doc : nullptr) << C.Caption;
    }
    CatItemHooks() = TCatItemHooks();
    TDocItem Entry;
    Entry.Caption = QStringLiteral("<KARTA>");
    // The same caption that was found before gives null once the hook is gone.
    EXPECT_EQ(Entry.GetCatDocItem(), nullptr);
}

TEST(Cat, ManagerDialogIsPublishedAndForgottenWhenItGoes) {
    // A stub with empty bodies, as only the link between the catalogue and its manager matters
    // here.
    class TManager : public TCatManagerDlgBase {
    public:
        using TCatManagerDlgBase::TCatManagerDlgBase;
        void SetItems(TCustomCat*, std::vector<TCatItem*>*) override {}
        void SetTypeFilter(const TTypeFilter&) override {}
        bool Execute() override { return false; }
    };
    TIndCat Cat(nullptr);
    EXPECT_TRUE(IsPublishedProp(&Cat, QStringLiteral("CatManagerDlg")));
    {
        // Destroyed at the end of this block while the catalogue lives on, so the catalogue's
        // pointer has to be cleared when the manager goes.
        TManager Manager(nullptr);
        Cat.SetCatManagerDlg(&Manager);
        EXPECT_EQ(Cat.CatManagerDlg(), &Manager);
    }
    EXPECT_EQ(Cat.CatManagerDlg(), nullptr);
}
