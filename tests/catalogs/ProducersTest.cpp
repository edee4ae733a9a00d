// The producers and documentation modules over the sample catalogue folder: producer records of both
// layouts, the producer look-ups every catalogue uses, document entries and the documentation cache.
#include "TestSkips.h"
#include "EditionHeader.h"
#include "catalogs/documents/DMCatDoc.h"
#include "catalogs/documents/DMDocItem.h"
#include "catalogs/documents/PdfDocument.h"
#include "catalogs/producers/DMCatProd.h"

#include "catalog/CatFiles.h"
#include "catalog/DocItems.h"
#include "objects/ObjStream.h"
#include "objects/tools/DrawHelpers.h"
#include "platform/core/MemoryStream.h"
#include "platform/graphics/Graphics.h"
#include "platform/system/MessageBox.h"
#include "server/ServerPaths.h"
#include "SampleCatalogs.h"
#include "SampleModules.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The sample folder, made once per run by the generator.
const QString& SampleDir() {
    // Dir comes first because the initializer of Path uses it, and it is static so that the folder
    // lasts for the whole run; its destructor removes it at exit. An empty Path means the samples
    // could not be made.
    static QTemporaryDir Dir;
    static const QString Path = MakeSampleCatalogs(Dir);
    return Path;
}

// Gives the bytes an item writes, in the 16-bit layout or the current one. Together with Read it
// forms the round trip that the record tests use.
QByteArray Record(TStreamableObject* Item, bool Layout16) {
    TObjectStream S;
    Layout16 ? Item->Store16(S) : Item->Store(S);
    // The cast relies on a stream made without arguments working in memory.
    auto* M = static_cast<TMemoryStream*>(S.Stream());
    // This constructor copies the bytes, so the result stays valid after the stream is gone.
    return QByteArray(static_cast<const char*>(M->Memory()), qsizetype(M->Size()));
}

// Loads a new item from the given bytes and checks that it used them up. The caller must pass the
// layout the bytes were written in.
template <class T>
std::unique_ptr<T> Read(const QByteArray& Bytes, bool Layout16) {
    TObjectStream S;
    S.Write(Bytes.constData(), Integer(Bytes.size()));
    // Writing leaves the position at the end, so the stream has to go back to the start before the
    // load.
    S.SetPosition(0);
    auto Item = std::make_unique<T>();
    Layout16 ? Item->Load16(S) : Item->Load(S);
    // Ending exactly at the last byte catches a reader that takes too few fields or too many, even
    // if the fields it did read look right.
    EXPECT_EQ(S.GetPosition(), Bytes.size());
    return Item;
}

// The producers and documentation modules on the sample folder, as the server makes them.
class CatalogModules : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(SampleDir().isEmpty());
        OpenSampleModules(SampleDir(), DocItems, Prod, Doc);
    }
    // The modules go in the reverse of the order OpenSampleModules lists them, and the two shared
    // folders are cleared so the next test starts without them.
    void TearDown() override {
        delete Doc;
        delete Prod;
        delete DocItems;
        CatDir.clear();
        DocDir.clear();
    }
    // Collects the message boxes, so a test can check that a failure was reported, or that nothing
    // was.
    TMessageBoxTestSink Boxes;
    TDM_DocItem* DocItems = nullptr;
    TDM_CatProd* Prod = nullptr;
    TDM_CatDoc* Doc = nullptr;
};

}  // namespace

TEST(CatProdItem, Layout16SplitsPhoneAndFaxFromWebAndMailAndIsAlwaysType1) {
    TObjectStream S;
    // The record starts with 7, yet the loaded item must answer type 1: the number is read past
    // and not taken over.
    S.WriteSmallInt(7);
    for (const char* T : {"FIRMA", "Firma S.A.", "~ignored", "61 812 44 10|www.firma.pl", "61 812 44 11", "ul. Długa 1"})
        S.WriteString(QString::fromUtf8(T));
    auto* M = static_cast<TMemoryStream*>(S.Stream());
    // These bytes were put together by hand, not by the item's own writer, so a mistake shared by
    // writer and reader can't hide here.
    const QByteArray Bytes(static_cast<const char*>(M->Memory()), qsizetype(M->Size()));
    auto Item = Read<TCatProdItem>(Bytes, true);
    EXPECT_EQ(Item->GetTyp(), 1);
    EXPECT_TRUE(Item->Visible());
    EXPECT_FALSE(Item->NeedOrder());
    EXPECT_EQ(Item->GetSymbol(), "FIRMA");
    EXPECT_EQ(Item->Phone(), "61 812 44 10");
    EXPECT_EQ(Item->WWW(), "www.firma.pl");
    EXPECT_EQ(Item->Fax(), "61 812 44 11");
    EXPECT_EQ(Item->Email(), "");
    EXPECT_EQ(Item->Address(), "ul. Długa 1");
    // The producer of a producer is itself.
    EXPECT_EQ(Item->GetProducer(), "FIRMA");
    Item->SetDisplaySymbol(QStringLiteral("Firma"));
    EXPECT_EQ(Item->GetDisplayProducer(), "Firma");
    // The writer writes what the reader reads (the dropped string empty).
    Item->SetEmail(QStringLiteral("biuro@firma.pl"));
    // The mail address was missing from the handmade record; setting it first takes both divided
    // pairs through the writer and back.
    auto Back = Read<TCatProdItem>(Record(Item.get(), true), true);
    EXPECT_EQ(Back->Phone(), "61 812 44 10");
    EXPECT_EQ(Back->WWW(), "www.firma.pl");
    EXPECT_EQ(Back->Fax(), "61 812 44 11");
    EXPECT_EQ(Back->Email(), "biuro@firma.pl");
}

TEST(CatProdItem, CurrentLayoutKeepsContactsAndNoProducer) {
    TCatProdItem Item;
    Item.SetSymbol(QStringLiteral("TERMAX"));
    Item.SetDescription(QStringLiteral("Termax S.A."));
    // The spaces around the address test that the setter trims, which the check before the round
    // trip confirms.
    Item.SetWWW(QStringLiteral(" www.termax.pl "));
    Item.SetEmail(QStringLiteral("info@termax.pl"));
    Item.SetPhone(QStringLiteral("32 270 15 00"));
    Item.SetFax(QStringLiteral("32 270 15 01"));
    Item.SetAddress(QStringLiteral("ul. Hutnicza 4"));
    EXPECT_EQ(Item.WWW(), "www.termax.pl");
    // Written and read in the current layout, where the mail address and the fax come back as
    // separate values.
    auto Back = Read<TCatProdItem>(Record(&Item, false), false);
    EXPECT_EQ(Back->GetSymbol(), "TERMAX");
    EXPECT_EQ(Back->GetDescription(), "Termax S.A.");
    EXPECT_EQ(Back->WWW(), "www.termax.pl");
    EXPECT_EQ(Back->Email(), "info@termax.pl");
    EXPECT_EQ(Back->Phone(), "32 270 15 00");
    EXPECT_EQ(Back->Fax(), "32 270 15 01");
    EXPECT_EQ(Back->Address(), "ul. Hutnicza 4");
    EXPECT_EQ(Back->GetProducer(), "TERMAX");
    // CopyTo makes the object and returns it through this pointer. The unique_ptr then owns it, so
    // the copy is freed even when an assertion ends the test early.
    TStreamableObject* Copy = nullptr;
    Back->CopyTo(Copy);
    std::unique_ptr<TStreamableObject> Owned(Copy);
    ASSERT_TRUE(dynamic_cast<TCatProdItem*>(Copy));
    EXPECT_EQ(static_cast<TCatProdItem*>(Copy)->Address(), "ul. Hutnicza 4");
}

TEST_F(CatalogModules, SampleProducersLoadAndWriteBackAsTheGeneratorMadeThem) {
    ASSERT_EQ(Prod->IndCat->GetCount(), 7);
    for (Integer I = 0; I < Prod->IndCat->GetCount(); ++I) EXPECT_EQ(Prod->IndCat->GetItem(I)->GetTyp(), 1);
    EXPECT_EQ(Boxes.Count(), 0);
    // Every full record of the index file written again in layout B gives the file's bytes.
    QFile F(FindCatalogFile(CatDir, QString::fromLatin1(ProducersIndexFile)));
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QByteArray File = F.readAll();
    for (Integer I = 0; I < Prod->IndCat->GetCount(); ++I) {
        auto* Entry = static_cast<TIndCatItem*>(Prod->IndCat->GetItem(I));
        // LoadItem reads the full record that the index entry points to and leaves the new object
        // to the caller, hence the unique_ptr.
        std::unique_ptr<TCatItem> Full(Entry->LoadItem());
        ASSERT_TRUE(dynamic_cast<TCatProdItem*>(Full.get()));
        const QByteArray Mine = Record(Full.get(), true);
        // The record is compared from two bytes past the entry's stream position, over as many
        // bytes as the item writes. Spaced hex makes a difference readable byte by byte, and the
        // symbol tells which producer it belongs to.
        EXPECT_EQ(File.mid(Entry->StreamPos() + 2, Mine.size()).toHex(' '), Mine.toHex(' ')) << Entry->GetSymbol().toStdString();
    }
}

TEST_F(CatalogModules, ProducerLookUpsReadEachFullItemOnceAndShowDisplaySymbols) {
    TCatItem* First = nullptr;
    ASSERT_TRUE(Prod->FindProducer(QStringLiteral(" valtec "), First));
    // Must be the full item and not the index entry: the cast on the next line depends on it.
    EXPECT_TRUE(dynamic_cast<TCatProdItem*>(First));
    EXPECT_EQ(static_cast<TCatProdItem*>(First)->WWW(), "www.valtec-armatura.pl");
    EXPECT_EQ(Prod->TempCat->GetCount(), 1);
    TCatItem* Second = nullptr;
    ASSERT_TRUE(Prod->FindProducer(QStringLiteral("VALTEC"), Second));
    // The same address and an unchanged count of 1 show that the second look-up was answered from
    // the cache, although the symbol was spelled differently.
    EXPECT_EQ(Second, First);
    EXPECT_EQ(Prod->TempCat->GetCount(), 1);
    // Other catalogues' items show the producer's display symbol through the hook (the 16-bit index
    // carries none: the symbol).
    TSDPCatItem Valve;
    Valve.SetProducer(QStringLiteral("valtec"));
    // The lower-case symbol is found and shown as the producer's own display symbol. One that
    // isn't found, as below, is shown just as it was entered.
    EXPECT_EQ(Valve.GetDisplayProducer(), "VALTEC");
    Valve.SetProducer(QStringLiteral("NIKT"));
    EXPECT_EQ(Valve.GetDisplayProducer(), "NIKT");
    // The index answers searches of other modules through its event with full items.
    EXPECT_EQ(Prod->IndCat->FindBySymbol(QStringLiteral("NIKT")), nullptr);
    // InfoProd of an unknown producer: 20130 with the trimmed symbol.
    EXPECT_FALSE(Prod->Info(nullptr, QStringLiteral("  NIKT ")));
    ASSERT_EQ(Boxes.Count(), 1);
    // The symbol went in with spaces on both sides; the message has it without them.
    EXPECT_EQ(Boxes.Last().Text, "Brak informacji o producencie 'NIKT'.");
}

TEST_F(CatalogModules, MissingIndexFallsBackToTheFullCatalogue) {
    // A folder without catalogues. The trailing slash is needed because file names are appended
    // directly.
    const QString Empty = QDir::tempPath() + QStringLiteral("/ard-no-catalogues/");
    CatDir = Empty;
    Prod->LoadIndex();
    EXPECT_EQ(Prod->IndCat->GetCount(), 0);
    ASSERT_EQ(Boxes.Count(), 1);  // 10150 names the file
    EXPECT_TRUE(Boxes.Last().Text.contains(QStringLiteral("Produc.pro")));
    // The folder is corrected only after the index has failed to load, so whatever is found from
    // here on comes from the fallback.
    CatDir = SampleDir();
    // This call does the work: the count was 0 before it and is 7 after it. The answer is still
    // the index object, now filled from the full catalogue, so pointers to it stay usable.
    EXPECT_EQ(Prod->ActiveCat(), Prod->IndCat);
    EXPECT_EQ(Prod->IndCat->GetCount(), 7);  // from "Producenci.pro"
    TCatItem* Item = nullptr;
    ASSERT_TRUE(Prod->FindProducer(QStringLiteral("BUDMAT"), Item));
    EXPECT_EQ(static_cast<TCatProdItem*>(Item)->Address(), "ul. Piotrkowska 270, 90-361 Łódź");
    // The full catalogue carries display symbols.
    TSDPCatItem Valve;
    Valve.SetProducer(QStringLiteral("VALTEC"));
    // Mixed case here, while the same symbol gave upper case from the 16-bit index: the proof that
    // the full catalogue was the source.
    EXPECT_EQ(Valve.GetDisplayProducer(), "Valtec");
}

TEST_F(CatalogModules, ProducersDocumentsComeFromTheirDocumentationIndex) {
    TCatItem* Item = nullptr;
    ASSERT_TRUE(Prod->FindProducer(QStringLiteral("CALORA"), Item));
    // The documents are reached through the producer's item, though they are kept in an index of
    // their own.
    TDocItemsCollection* Docs = Item->GetDocItems();
    ASSERT_TRUE(Docs);
    ASSERT_EQ(Docs->Count(), 1);
    EXPECT_EQ(Docs->Doc(0)->GetCaption(), "O firmie");
    EXPECT_EQ(Docs->Doc(0)->GetFileName(), "calora.pdf");
    // Entries hold names relative to the documentation folder, so DocDir has to be put in front to
    // reach the file.
    EXPECT_TRUE(QFile::exists(DocDir + Docs->Doc(0)->GetFileName()));
    ASSERT_TRUE(Prod->FindProducer(QStringLiteral("STARAFIRMA"), Item));
    // A producer without documents has no collection at all, so callers must test for null before
    // counting.
    EXPECT_EQ(Item->GetDocItems(), nullptr);
}

TEST_F(CatalogModules, DocumentEntriesTakeTypeCaptionsSharedFolderAndStartPage) {
    TDocItem Entry;
    Entry.CaptionTyp = 3;
    // With no caption of its own, the entry takes the one belonging to its type. A type missing
    // from the list, such as 99, gives an empty caption and picture -1, and an unset type gives an
    // empty caption too.
    EXPECT_EQ(Entry.GetCaption(), "Cennik");
    EXPECT_EQ(Entry.TypeImageIndex(), 4);
    Entry.CaptionTyp = 99;
    EXPECT_EQ(Entry.GetCaption(), "");
    EXPECT_EQ(Entry.TypeImageIndex(), -1);
    Entry.CaptionTyp = EmptyInt;
    EXPECT_EQ(Entry.GetCaption(), "");
    // Stored with the caption empty when only the type supplied it.
    Entry.CaptionTyp = 3;
    TObjectStream S;
    Entry.Store(S);
    S.SetPosition(0);
    TDocItem Back;
    Back.Load(S);
    // The stored field is still empty, and the caption is worked out again after loading. The
    // type's wording is therefore not frozen into the file.
    EXPECT_TRUE(Back.Caption.isEmpty());
    EXPECT_EQ(Back.GetCaption(), "Cennik");

    FamilyDocDir = QStringLiteral("/opt/zaldrix/Documentation/");
    // Spaces are trimmed and the shared folder is recognised whatever the letter case; its path is
    // then replaced by a colon, leaving ":grzejniki/karta.pdf".
    Entry.SetFileName(QStringLiteral(" /OPT/Zaldrix/documentation/grzejniki/karta.pdf "));
    EXPECT_EQ(Entry.FileName, ":grzejniki/karta.pdf");
    // The shared folder moves while the entry stays as it is. The colon is resolved when the name
    // is asked for, so the same entry now leads to the new place.
    FamilyDocDir = QStringLiteral("/home/u/.local/zaldrix/Documentation/");
    EXPECT_EQ(Entry.GetFileName(), "/home/u/.local/zaldrix/Documentation/grzejniki/karta.pdf");
    // A path outside the shared folder is kept as given.
    Entry.SetFileName(QStringLiteral("/inne/a.pdf"));
    EXPECT_EQ(Entry.FileName, "/inne/a.pdf");
    // This is a shared setting that TearDown doesn't reset, so the test clears it itself.
    FamilyDocDir.clear();

    // The start page is the number at the front of the text: "3-" gives 3 and "2,7-9" gives 2.
    // Text that is empty or starts with a letter falls back to 1. A leading minus belongs to the
    // number, so "-4" gives -4.
    const struct {
        const char* Pages;
        Integer Start;
    } Pages[] = {{"", 1}, {"12", 12}, {"3-", 3}, {"1;2;3", 1}, {"a5", 1}, {"-4", -4}, {"2,7-9", 2}};
    for (const auto& P : Pages) {
        Entry.SetPages(QString::fromLatin1(P.Pages));
        EXPECT_EQ(Entry.StartPage(), P.Start) << P.Pages;
    }
    // A caption in angle brackets refers to a documentation item, but there must be something
    // between them.
    Entry.Caption = QStringLiteral("<AB>");
    EXPECT_TRUE(Entry.IsDocItem());
    Entry.Caption = QStringLiteral("<>");
    EXPECT_FALSE(Entry.IsDocItem());
}

TEST_F(CatalogModules, DocumentationItemsNamedByEntriesComeThroughTheCache) {
    ASSERT_GT(Doc->IndCat->GetCount(), 0);
    TDocItem Entry;
    Entry.Caption = QStringLiteral("<PORADNIK>");
    TCatItem* Guide = Entry.GetCatDocItem();
    ASSERT_TRUE(Guide);
    // The entry must lead to the full item; an index entry would mean that the record had not been
    // read.
    EXPECT_FALSE(dynamic_cast<TIndCatItem*>(Guide));
    ASSERT_TRUE(Guide->GetDocItems());
    EXPECT_EQ(Guide->GetDocItems()->Count(), 3);
    EXPECT_EQ(Guide->GetDocItems()->Doc(2)->Destination, "nastawy");
    EXPECT_EQ(Doc->TempCat->GetCount(), 1);
    // Asking again gives the same object and the cache stays at one item, so the record is not
    // read twice.
    EXPECT_EQ(Entry.GetCatDocItem(), Guide);
    EXPECT_EQ(Doc->TempCat->GetCount(), 1);
    // After the full catalogue is loaded, look-ups go there.
    Doc->Cat->LoadFromFile(FindCatalogFile(DocDir, QString::fromLatin1(DocumentationFile)), DocVerInfo(), true, true);
    Doc->Cat->ResolveLinks();
    TCatItem* Full = nullptr;
    ASSERT_TRUE(Doc->FindDocItem(QStringLiteral("PORADNIK"), Full));
    EXPECT_EQ(Doc->Cat->IndexOf(Full), Doc->Cat->IndexOf(Doc->Cat->FindBySymbol(QStringLiteral("PORADNIK"))));
    // A different object from the cached one, so the cache is passed over once the full catalogue
    // is loaded.
    EXPECT_NE(Full, Guide);
}

TEST_F(CatalogModules, DocumentationCacheDropsTheItemUsedLeastRecentlyPastAHundred) {
    // An index of 101 documentation items.
    QTemporaryDir Dir;
    TCatCollection Items(10);
    for (int I = 0; I < 101; ++I) {
        auto* Item = new TCatDocItem();
        // Three digits padded with zeros: D000 to D100, which makes 101 items, one more than the
        // cache holds.
        Item->SetSymbol(QStringLiteral("D%1").arg(I, 3, 10, QLatin1Char('0')));
        Items.Insert(Item);
    }
    TEditionHeaderTexts Texts;
    ASSERT_TRUE(Items.SaveToFile(Dir.filePath(QString::fromLatin1(DocumentationFile)), DocVerInfo()));
    // The module finds the file through DocDir, so the folder has to be switched before LoadIndex
    // replaces the sample index.
    DocDir = Dir.path() + QLatin1Char('/');
    Doc->LoadIndex();
    ASSERT_EQ(Doc->IndCat->GetCount(), 101);
    TCatItem* Item = nullptr;
    // Fills the cache exactly with D000 to D099 and leaves D000 as the oldest.
    for (int I = 0; I < 100; ++I) ASSERT_TRUE(Doc->FindDocItem(QStringLiteral("D%1").arg(I, 3, 10, QLatin1Char('0')), Item));
    EXPECT_EQ(Doc->TempCat->GetCount(), 100);
    // D000 used again moves to the end; the 101st item then drops D001.
    ASSERT_TRUE(Doc->FindDocItem(QStringLiteral("D000"), Item));
    EXPECT_EQ(Doc->TempCat->GetCount(), 100);
    ASSERT_TRUE(Doc->FindDocItem(QStringLiteral("D100"), Item));
    EXPECT_EQ(Doc->TempCat->GetCount(), 100);
    EXPECT_TRUE(Doc->TempCat->FindBySymbol(QStringLiteral("D000")));
    // Without the second use of D000, that item would have been the one to go. D001 missing and
    // D000 present tells order of use apart from order of arrival.
    EXPECT_FALSE(Doc->TempCat->FindBySymbol(QStringLiteral("D001")));
}

TEST(PdfDocument, SampleGuideHasPagesOutlineAndNamedDestinations) {
    // The build may lack the PDF library; the test is then skipped, not failed.
    if (!PdfDocumentsAvailable()) SKIP_MISSING() << "built without poppler-qt6";
    ASSERT_FALSE(SampleDir().isEmpty());
    TPdfDocument Doc;
    String Error;
    ASSERT_TRUE(Doc.Open(SampleDir() + QStringLiteral("Documentation/poradnik.pdf"), &Error)) << Error.toStdString();
    EXPECT_EQ(Doc.PageCount(), 40);
    // In points, 72 to the inch, this is an A4 page. Pages count from 1, so 41 is past the end and
    // has an empty size.
    EXPECT_EQ(Doc.PageSize(1).toSize(), QSize(595, 842));
    EXPECT_TRUE(Doc.PageSize(41).isEmpty());
    EXPECT_EQ(Doc.DestinationPage(QStringLiteral("nastawy")), 25);
    EXPECT_EQ(Doc.DestinationPage(QStringLiteral("podlogowe")), 33);
    // An unknown destination gives 0, which can't be mistaken for a page.
    EXPECT_EQ(Doc.DestinationPage(QStringLiteral("brak")), 0);
    const std::vector<TPdfOutlineEntry> Outline = Doc.Outline();
    // Has to stop the test on a mismatch, because the loop below uses the same index for the table
    // of seven expected entries.
    ASSERT_EQ(Outline.size(), 7u);
    const struct {
        const char* Title;
        Integer Page, Level;
    } Want[] = {{"Wstęp", 1, 0},           {"Obliczenia strat ciepła", 9, 0}, {"Dobór grzejników", 12, 0},
                {"Grzejniki płytowe", 14, 1}, {"Grzejniki członowe", 20, 1},   {"Nastawy zaworów", 25, 0},
                {"Ogrzewanie podłogowe", 33, 0}};
    for (size_t I = 0; I < Outline.size(); ++I) {
        EXPECT_EQ(Outline[I].Title, QString::fromUtf8(Want[I].Title));
        EXPECT_EQ(Outline[I].Page, Want[I].Page) << Want[I].Title;
        EXPECT_EQ(Outline[I].Level, Want[I].Level) << Want[I].Title;
    }
    // Page 25 has the first band colour (red) across its top, white paper below.
    const QImage Page = Doc.RenderPage(25, 36);
    // 36 is half of the 72 points per inch, so the page comes out at half size: 595 gives 297.5,
    // rounded up to 298, and 842 gives 421.
    ASSERT_EQ(Page.size(), QSize(298, 421));
    // Both points lie near the middle of the width, one inside the band and one well below it.
    const QColor Band = Page.pixelColor(150, 56), Paper = Page.pixelColor(150, 300);
    // Limits instead of an exact colour leave room for small differences in rendering.
    EXPECT_GT(Band.red(), 200);
    EXPECT_LT(Band.green(), 60);
    EXPECT_EQ(Paper, QColor(Qt::white));
    // The second page's band is green.
    EXPECT_GT(Doc.RenderPage(26, 36).pixelColor(150, 56).green(), 120);
    // Page 0 doesn't exist, and the answer is a null image.
    EXPECT_TRUE(Doc.RenderPage(0, 36).isNull());
}

TEST(PdfDocument, MissingAndDamagedFilesDoNotOpen) {
    QTemporaryDir Dir;
    TPdfDocument Doc;
    String Error;
    EXPECT_FALSE(Doc.Open(Dir.filePath(QStringLiteral("brak.pdf")), &Error));
    // The caller can show the message as it stands, since it names the file.
    EXPECT_TRUE(Error.contains(QStringLiteral("brak.pdf")));
    QFile F(Dir.filePath(QStringLiteral("zly.pdf")));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    // The file begins like a PDF but has no document after it, so the header alone must not be
    // enough to open it.
    F.write("%PDF-1.4\nto nie jest dokument\n");
    F.close();
    EXPECT_FALSE(Doc.Open(F.fileName(), &Error));
    // After a failed Open the object must answer as empty: no pages and no outline.
    EXPECT_FALSE(Doc.IsOpen());
    EXPECT_EQ(Doc.PageCount(), 0);
    EXPECT_TRUE(Doc.Outline().empty());
}

TEST_F(CatalogModules, ProducersTableHasARowPerItemOfTheFullCatalogue) {
    TDBTabData* Tab = Prod->TD_CatProdItems;
    ASSERT_TRUE(Tab);
    EXPECT_EQ(Tab->QVDBRecord(), Prod->R_CatItem);
    EXPECT_EQ(Tab->GetCount(), 0);  // the full catalogue is not loaded at start-up
    Prod->Cat->LoadFromFile(FindCatalogFile(CatDir, QString::fromLatin1(ProducersFile)), ProducersVerInfo(), true, true);
    Prod->Cat->ResolveLinks();
    ASSERT_EQ(Tab->GetCount(), 7);
    EXPECT_EQ(Tab->ColCount(), 7);
    // The table returns a row as a single string with this character between the cells, so
    // splitting at it gives the columns.
    const QChar Sep(0xA6);
    auto Cells = [&](Integer R) {
        String Line;
        Tab->GetLine(R, Line);
        return Line.split(Sep);
    };
    // Header: the captions centred in the table widths; only the symbol is required (no green code).
    String H;
    Tab->GetHeaderLine(0, H);
    const QStringList Titles = H.split(Sep);
    ASSERT_EQ(Titles.size(), 7);
    // Six letters in a width of 20 leave 14 spaces, seven on each side.
    EXPECT_EQ(Titles[0], "       Symbol       ");
    // Five letters in a width of 50 leave 45 spaces; the odd one goes to the right, giving 22 and
    // 23. The "%G" in front is not counted in the width.
    EXPECT_EQ(Titles[2], QStringLiteral("%G") + String(22, u' ') + "Adres" + String(23, u' '));
    EXPECT_EQ(Tab->GetHeaderCount(), 2);
    // Rows: the item at the row, each cell the field's text padded to its table width.
    const Integer Valtec = Prod->Cat->IndexOf(Prod->Cat->FindBySymbol(QStringLiteral("VALTEC")));
    ASSERT_GE(Valtec, 0);
    QStringList Row = Cells(Valtec);
    ASSERT_EQ(Row.size(), 7);
    EXPECT_EQ(Row[0], QStringLiteral("Valtec").leftJustified(20));
    EXPECT_EQ(Row[1].trimmed(), "Valtec Armatura Sp. z o.o.");
    EXPECT_EQ(Row[5], QStringLiteral("www.valtec-armatura.pl").leftJustified(40));
    EXPECT_EQ(Row[6].length(), 40);
    // Fetching a row links the record to that row's item and leaves it linked, so the record's
    // fields now show this producer.
    EXPECT_EQ(Prod->R_CatItem->LinkObject(), Prod->Cat->GetItem(Valtec));
    String Edit;
    Tab->GetCellEditText(Valtec, 4, Edit);
    // The text for editing comes without the padding that the displayed cell has.
    EXPECT_EQ(Edit, "12 637 20 21");
    // An item without contact data shows blank cells.
    const Integer Old = Prod->Cat->IndexOf(Prod->Cat->FindBySymbol(QStringLiteral("STARAFIRMA")));
    // Forty spaces and not an empty string: the column keeps its width when the field has no
    // value.
    EXPECT_EQ(Cells(Old)[3], String(40, u' '));
}

TEST_F(CatalogModules, TypingIntoTheProducersTableGoesThroughTheFieldIntoTheItem) {
    TDBTabData* Tab = Prod->TD_CatProdItems;
    Prod->Cat->LoadFromFile(FindCatalogFile(CatDir, QString::fromLatin1(ProducersFile)), ProducersVerInfo(), true, true);
    Prod->Cat->ResolveLinks();
    auto* Item = static_cast<TCatProdItem*>(Prod->Cat->FindBySymbol(QStringLiteral("TERMAX")));
    ASSERT_TRUE(Item);
    const Integer R = Prod->Cat->IndexOf(Item);
    // The symbol field is upper case: the typed text is checked and stored in upper case.
    TCustomQVField* Symbol = Prod->R_CatItem->FindField(QStringLiteral("PF_Symbol"));
    std::vector<String> Checked;
    // Notes each text the field submits for checking and refuses those with a space by setting
    // Result to 1, so the test can see both what was checked and what a refusal does.
    Symbol->OnCheckText = [&](TObject*, bool, bool, const String& Text, Byte& Result, bool&) {
        Checked.push_back(Text);
        if (Text.contains(u' ')) Result = 1;
    };
    EXPECT_TRUE(Tab->ChangeCell(R, 0, QStringLiteral("TERMAX2"), QStringLiteral("termax2")));
    EXPECT_EQ(Item->GetDisplaySymbol(), "TERMAX2");
    // A refused text makes ChangeCell answer false, and the item keeps the value from the change
    // before.
    EXPECT_FALSE(Tab->ChangeCell(R, 0, QStringLiteral("TER MAX"), QStringLiteral("ter max")));
    EXPECT_EQ(Item->GetDisplaySymbol(), "TERMAX2");
    // Two changes, two checks, both in upper case: the conversion comes before the check, so a
    // handler doesn't see the letters as typed.
    EXPECT_EQ(Checked, (std::vector<String>{"TERMAX2", "TER MAX"}));
    EXPECT_EQ(Boxes.Count(), 1);  // the field's message for the refused text
    // A free-text field takes the text as typed.
    EXPECT_TRUE(Tab->ChangeCell(R, 3, QStringLiteral("32 000 00 00"), QStringLiteral("32 000 00 00")));
    EXPECT_EQ(Item->Phone(), "32 000 00 00");
}

TEST_F(CatalogModules, CataloguesAndTypeListsHaveThePicturesTheirIndexesName) {
    // How many pixels of a picture differ from its corner (the background).
    auto Inked = [](TCustomImageList* List, Integer Index) {
        // A missing bitmap becomes an empty image, over which the loops don't run. The count is
        // then 0 and the comparison with 20 fails without a crash.
        TBitmap* B = GetImageListBitmap(List, Index);
        const QImage Image = B ? B->Image() : QImage();
        int N = 0;
        for (int Y = 0; Y < Image.height(); ++Y)
            for (int X = 0; X < Image.width(); ++X) N += Image.pixel(X, Y) != Image.pixel(0, 0);
        return N;
    };
    ASSERT_NE(Prod->Glyphs, nullptr);
    for (TCustomCat* C : {static_cast<TCustomCat*>(Prod->Cat), static_cast<TCustomCat*>(Prod->IndCat)}) {
        EXPECT_EQ(C->Images(), Prod->Glyphs);
        // Checked with ASSERT because the index is used on the list in the next lines.
        ASSERT_LT(C->ImageIndex, Prod->Glyphs->Count());
        EXPECT_GT(Inked(Prod->Glyphs, C->ImageIndex), 20);
        EXPECT_GT(Inked(Prod->Glyphs, C->GetTabImageIndex()), 20);
    }
    EXPECT_EQ(Prod->LUp_Types->GetImages(), Prod->Glyphs);
    for (Integer Code : {0, 1}) {
        TCustomLookUpItem* Row = Prod->LUp_Types->FindItemById(Code);
        ASSERT_NE(Row, nullptr);
        ASSERT_GE(Row->GetImageIndex(), 0);
        ASSERT_LT(Row->GetImageIndex(), Prod->Glyphs->Count());
        EXPECT_GT(Inked(Prod->Glyphs, Row->GetImageIndex()), 20) << Code;
    }
    // The two producer types look different.
    EXPECT_NE(Inked(Prod->Glyphs, 1), Inked(Prod->Glyphs, 2));

    EXPECT_EQ(DocItems->LUp_Types->GetImages(), DocItems->Glyphs);
    TCustomLookUpItem* PriceList = DocItems->LUp_Types->FindItemById(3);
    ASSERT_NE(PriceList, nullptr);
    // The same number that a document entry of type 3 gives as its TypeImageIndex, so the list and
    // the entry show the same picture.
    EXPECT_EQ(PriceList->GetImageIndex(), 4);
    EXPECT_GT(Inked(DocItems->Glyphs, 4), 20);
}
