// The catalogue file: bytes of both layouts, reading full items and index entries, damaged files, the
// catalogue order and the safe save with a failure injected at every step.
#include "CatTestSupport.h"

#include "catalog/CatCollection.h"
#include "catalog/CatFiles.h"
#include "catalog/DocItems.h"

#include "DiskFull.h"
#include "TestSupport.h"
#include "objects/tools/FileTools.h"
#include "platform/core/Collation.h"
#include "platform/system/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

// The function-local static keeps one object alive for the whole run, so the pointer handed to
// loads and saves stays valid and callers must not delete it. The version text has to equal the
// one given to CatalogFile and FileHeader in the tests; a file with another text is refused, as
// the wrong version case shows.
TFileVerInfo* TestVerInfo() {
    static TFileVerInfo V(true, QStringLiteral("QOTKDOKU1.00"));
    return &V;
}

// Bytes of one record in layout A, without the end position and code that precede it in a file.
// Typ takes 16 bits, the visible flag 32 bits and is fixed at 1 here, and each text follows a
// 16-bit length. DocRecordA("C", "c") is therefore 2 + 4 + 3 + 3 + 2 = 14 bytes; the damaged file
// test relies on such sizes.
QByteArray DocRecordA(const char* Symbol, const char* Description = "", int Typ = 1, const char* Producer = "") {
    return TBytes().I16(Typ).I32(1).Str(QString::fromUtf8(Symbol)).Str(QString::fromUtf8(Description))
        .Str(QString::fromUtf8(Producer)).Data;
}

// Layout B has no visible flag, so a record is 4 bytes shorter than its layout A twin. Marks at
// the start of the producer text carry flags instead: "~" for need order and "-" for removed.
QByteArray DocRecordB(const char* Symbol, const char* Description = "", int Typ = 1, const char* Producer = "") {
    return TBytes().I16(Typ).Str(QString::fromUtf8(Symbol)).Str(QString::fromUtf8(Description))
        .Str(QString::fromUtf8(Producer)).Data;
}

// The symbols are out of order on purpose: a load that sorts gives A, B, C and one that keeps the
// file order gives C, A, B, so a test can tell the two apart.
std::vector<QByteArray> ThreeA() { return {DocRecordA("C", "c"), DocRecordA("A", "a"), DocRecordA("B", "b")}; }

// Lists the symbols in the order the collection holds them, so comparing the result checks both
// which items were loaded and where they stand. The items stay with the collection.
QStringList Symbols(TCatCollection* C) {
    QStringList L;
    for (TObject* O : *C) L << static_cast<TCatItem*>(O)->GetSymbol();
    return L;
}

class CatFile : public ::testing::Test {
protected:
    // The file operation hooks are shared by the whole program, so a hook set by one test, such as
    // the throwing AfterBody, would make saves in later tests fail if it were not reset here. This
    // also runs after a test that stopped at a failed ASSERT.
    void TearDown() override { ResetCatFileOps(); }
    // Only builds the name inside the test's temporary folder; nothing is created, so a test can
    // also use it for a file that must not exist.
    QString Path(const char* Name) const { return QDir(Dir.path()).filePath(QString::fromLatin1(Name)); }
    TEditionHeader Header;
    QTemporaryDir Dir;
    // Records the messages that loading and saving would show. Tests check the count as well as
    // the text, because both a missing and a repeated message count as errors. A test that goes
    // through several cases clears it between them.
    TMessageBoxTestSink Boxes;
};

}  // namespace

// Pins the written bytes themselves, which a save followed by a load could not do, since an error
// made the same way in both directions would cancel out. In layout A the end position 0x91 is 145:
// 110 bytes of file header, 12 of collection header, 8 for end position and code, 15 of record.
TEST_F(CatFile, WorkedExampleBytesInBothLayouts) {
    // One documentation item: Typ 1, visible, "AB", "x", no producer, capacity 10.
    const QByteArray BodyA = Hex("01000000 0a000000 0a000000 91000000 63010000 0100 01000000 0200 4142 0100 78 0000");
    // The collection header takes three 16-bit numbers and the item code 16 bits, while the end
    // position keeps 32. The end is 0x85, or 133: 110 + 6 + 4 + 2 + 11, the record being 4 bytes
    // shorter without the visible flag.
    const QByteArray BodyB = Hex("0100 0a00 0a00 85000000 6301 0100 0200 4142 0100 78 0000");
    for (bool Layout16 : {false, true}) {
        TCatCollection C(10);
        auto* Item = new TCatDocItem();
        Item->SetTyp(1);
        Item->SetSymbol(QStringLiteral("AB"));
        Item->SetDescription(QStringLiteral("x"));
        C.Insert(Item);
        const QString File = Path(Layout16 ? "b.cdoc" : "a.cdoc");
        ASSERT_TRUE(Layout16 ? C.SaveToFile16(File, TestVerInfo()) : C.SaveToFile(File, TestVerInfo()));
        const QByteArray Written = ReadWholeFile(File);
        EXPECT_EQ(Written, FileHeader("QOTKDOKU1.00") + (Layout16 ? BodyB : BodyA));
        // The file header has the same length whatever the version text. Other tests count on
        // these 110 bytes when they seek to the collection or patch bytes in it.
        EXPECT_EQ(FileHeader("x").size(), 110);
    }
    EXPECT_EQ(Boxes.Count(), 0);
}

// Loads a file and saves it again, expecting identical bytes, so whatever the loader drops or
// changes shows up as a difference. The layout B records include a producer with the "~" mark and
// an item of type 255, which must be turned back into the same bytes on saving.
TEST_F(CatFile, FilesOfBothLayoutsReadAndWriteBackByteForByte) {
    for (bool Layout16 : {false, true}) {
        SCOPED_TRACE(Layout16 ? "layout B" : "layout A");
        const std::vector<QByteArray> Records = Layout16
            ? std::vector<QByteArray>{DocRecordB("C", "c", 1, "~Firm"), DocRecordB("A", "a"), DocRecordB("B", "b", 255)}
            : ThreeA();
        const QByteArray Data = CatalogFile("QOTKDOKU1.00", Layout16, {355, 355, 355}, Records, 12);
        const QString File = WriteFile(Dir.path(), QStringLiteral("three.cdoc"), Data);
        // The last argument false keeps the order of the file. With sorting, the items would be
        // written back as A, B, C and the bytes could not match.
        std::unique_ptr<TCatCollection> C(Layout16 ? TCatCollection::LoadFromFile16(File, TestVerInfo(), true, false)
                                                   : TCatCollection::LoadFromFile(File, TestVerInfo(), true, false));
        EXPECT_EQ(Symbols(C.get()), QStringList({"C", "A", "B"}));
        // A full load has read everything it needs, so by default the collection does not hold on
        // to its file.
        EXPECT_FALSE(C->KeepStreamOpen());
        const QString Out = Path("out.cdoc");
        ASSERT_TRUE(Layout16 ? C->SaveToFile16(Out, TestVerInfo()) : C->SaveToFile(Out, TestVerInfo()));
        EXPECT_EQ(ReadWholeFile(Out).toHex(' '), Data.toHex(' '));
    }
    EXPECT_EQ(Boxes.Count(), 0);
}

// Follows the chain of end positions the way a reader does. A wrong one would send the next read
// into the middle of a record, and the walk would not finish exactly at the end of the file.
TEST_F(CatFile, EveryEndPositionPointsAtTheNextEntryAndTheLastAtTheEnd) {
    TCatCollection C;
    C.SetSorted(false);
    for (int I = 0; I < 5; ++I) {
        auto* Item = new TCatDocItem();
        // The lengths are 1, 4, 7, 10 and 13, so no two records have the same size and an end
        // position computed from another item's length is noticed.
        Item->SetSymbol(QString(I * 3 + 1, QLatin1Char('x')));
        C.Insert(Item);
    }
    const QString File = Path("e.cdoc");
    ASSERT_TRUE(C.SaveToFile(File, TestVerInfo()));
    const QByteArray Data = ReadWholeFile(File);
    TObjectStream S;
    Fill(S, Data);
    // Past the file header stand the count and two more numbers of the collection header, read
    // here only to get by them. The first entry starts at 110 + 12 = 122.
    S.SetPosition(110);
    EXPECT_EQ(S.ReadInteger(), 5);
    S.ReadInteger();
    S.ReadInteger();
    for (int I = 0; I < 5; ++I) {
        const Integer E = S.ReadInteger();
        S.ReadInteger();  // code
        // Jumps over the record without looking into it. End positions count from the start of the
        // file, not from the entry, so the value is used as it was read.
        S.SetPosition(E);
    }
    EXPECT_EQ(S.GetPosition(), Data.size());
}

// Code 999 belongs to no item class, so the record cannot become an item, yet its end position
// still leads to the next entry and B loads. The message counts from 1 and gives the symbol: the
// third of four records appears as "nr 3 'X'".
TEST_F(CatFile, AnItemWithAnUnknownCodeIsSkippedAndNamedTheRestLoads) {
    const QByteArray Data = CatalogFile("QOTKDOKU1.00", false, {355, 355, 999, 355},
                                        {DocRecordA("D"), DocRecordA("A"), DocRecordA("X"), DocRecordA("B")});
    const QString File = WriteFile(Dir.path(), QStringLiteral("bad.cdoc"), Data);
    std::unique_ptr<TCatCollection> C(TCatCollection::LoadFromFile(File, TestVerInfo(), true, false));
    EXPECT_EQ(Symbols(C.get()), QStringList({"D", "A", "B"}));
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_TRUE(Boxes.Last().Text.contains(File));
    EXPECT_TRUE(Boxes.Last().Text.contains(QStringLiteral("nr 3 'X'")));
}

// The end position is the limit for reading a record, whatever the lengths inside it claim.
// Without that limit the description would run on through the entry of B, which must still load
// here. The damaged record costs one message and one item.
TEST_F(CatFile, ARecordLongerThanItsEndIsSkippedWithoutReadingTheNextOne) {
    // The second record's description claims 200 bytes; its end position says 3.
    QByteArray Bad = TBytes().I16(1).I32(1).Str("A").I16(200).Raw("abc").Data;
    const QByteArray Data = CatalogFile("QOTKDOKU1.00", false, {355, 355, 355}, {DocRecordA("C"), Bad, DocRecordA("B")});
    const QString File = WriteFile(Dir.path(), QStringLiteral("long.cdoc"), Data);
    std::unique_ptr<TCatCollection> C(TCatCollection::LoadFromFile(File, TestVerInfo(), true, false));
    EXPECT_EQ(Symbols(C.get()), QStringList({"C", "B"}));
    EXPECT_EQ(Boxes.Count(), 1);
}

// Two rules for damaged input. A full load keeps the items before the damage and shows one
// message, while an index of the same file stays empty even where the full load saves some items.
// In both cases the caller gets a collection, never null.
TEST_F(CatFile, DamagedFilesKeepWhatCanBeReadOrAreRefusedWithAMessage) {
    const QByteArray Good = CatalogFile("QOTKDOKU1.00", false, {355, 355, 355}, ThreeA());
    const qsizetype Body = 110;
    QByteArray BadEnd = Good;  // second entry's end position points backwards
    // The first entry starts at 122 and takes 8 bytes for end position and code plus 14 for its
    // record, so the second starts at 144. Its end position should be 166; the two bytes set below
    // make it 5, which lies before the entry itself. The third item cannot be found from there, so
    // only C remains.
    const qsizetype SecondEntry = Body + 12 + 4 + 4 + DocRecordA("C", "c").size();
    BadEnd[SecondEntry] = 0x05;
    BadEnd[SecondEntry + 1] = 0;
    QByteArray HugeCount = Good;
    // The count is stored lowest byte first, so this changes its highest byte: 3 becomes
    // 0x10000003, over 268 million. The loader has to compare the count with the file before it
    // trusts it.
    HugeCount[Body + 3] = 0x10;
    QByteArray NegativeCount = Good;
    // Sets the sign bit: 0xF0000003 is a negative 32-bit number. In layout A this is damage with a
    // message, unlike the lowest 16-bit count in layout B, which stands for no items.
    NegativeCount[Body + 3] = char(0xF0);
    QByteArray Count1000 = Good;  // three records cannot hold 1000 entries
    // The bytes E8 03 are 0x03E8, or 1000. The number looks plausible by itself, but an entry
    // needs at least 8 bytes for end position and code, and only 66 bytes follow the collection
    // header. The file is refused outright instead of giving the three records it does hold.
    Count1000[Body] = char(0xE8);
    Count1000[Body + 1] = 0x03;
    struct {
        const char* Name;
        QByteArray Data;
        QStringList Loaded;
    } Cases[] = {
        {"truncated in the header", Good.left(60), {}},
        {"truncated in the count", Good.left(Body + 2), {}},
        {"truncated in the last item", Good.left(Good.size() - 1), {"C", "A"}},
        {"end position backwards", BadEnd, {"C"}},
        {"count beyond the file", HugeCount, {}},
        {"negative count", NegativeCount, {}},
        {"count of 1000 over three records", Count1000, {}},
        {"empty file", QByteArray(), {}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Each case must show exactly one message of its own, so those of the case before have to
        // go first.
        Boxes.Clear();
        const QString File = WriteFile(Dir.path(), QStringLiteral("damaged.cdoc"), C.Data);
        std::unique_ptr<TCatCollection> Coll(TCatCollection::LoadFromFile(File, TestVerInfo(), true, false));
        EXPECT_EQ(Symbols(Coll.get()), C.Loaded);
        ASSERT_EQ(Boxes.Count(), 1);
        EXPECT_TRUE(Boxes.Last().Text.startsWith(QStringLiteral("Wczytywanie danych katalogowych z pliku ") + File));
        // An index of the same bytes is refused whole.
        Boxes.Clear();
        std::unique_ptr<TCatCollection> Index(TCatCollection::LoadIndex(File, TestVerInfo(), true));
        EXPECT_EQ(Index->Count(), 0);
        EXPECT_EQ(Boxes.Count(), 1);
    }
}

// The message of skipped records names the first ten and counts them all.
TEST_F(CatFile, TheSkippedRecordsMessageNamesTenAtMost) {
    // Both sides of the limit: with 10 bad records each one is named, with 11 the last is only
    // counted. For 11 the text holds "(11)" and names X1 to X10, but not X11.
    for (int Bad : {10, 11}) {
        SCOPED_TRACE(Bad);
        Boxes.Clear();
        std::vector<int> Codes;
        std::vector<QByteArray> Records;
        for (int I = 1; I <= Bad; ++I) {
            Codes.push_back(999);
            // The text behind qPrintable lives until the end of this statement, which is long
            // enough because DocRecordA copies it into the record.
            Records.push_back(DocRecordA(qPrintable(QStringLiteral("X%1").arg(I))));
        }
        Codes.push_back(355);
        // A valid record after the bad ones shows that loading goes on to the end, also once the
        // message has stopped naming records.
        Records.push_back(DocRecordA("G"));
        const QString File = WriteFile(Dir.path(), QStringLiteral("bad.cdoc"), CatalogFile("QOTKDOKU1.00", false, Codes, Records));
        std::unique_ptr<TCatCollection> C(TCatCollection::LoadFromFile(File, TestVerInfo(), true, false));
        EXPECT_EQ(Symbols(C.get()), QStringList({"G"}));
        ASSERT_EQ(Boxes.Count(), 1);
        const QString Text = Boxes.Last().Text;
        EXPECT_TRUE(Text.contains(QStringLiteral("(%1)").arg(Bad))) << Text.toStdString();
        EXPECT_TRUE(Text.contains(QStringLiteral("nr 10 'X10'"))) << Text.toStdString();
        EXPECT_FALSE(Text.contains(QStringLiteral("'X11'"))) << Text.toStdString();
        // Counting the "nr " marks catches an eleventh name even if it were written in a form the
        // check for 'X11' would miss.
        EXPECT_EQ(Text.count(QStringLiteral("nr ")), 10);
    }
}

// An alias entry (type 255) of an index is never visible, whatever its stored flags say; other entries
// keep their flag.
TEST_F(CatFile, AnAliasEntryIsHiddenWhateverItsVisibleFlagInLayoutA) {
    // Takes the visible flag as a parameter, which DocRecordA fixes at 1. The alias can then claim
    // to be visible while an ordinary item claims to be hidden.
    auto Record = [](int Typ, int Flags, const char* Symbol) {
        return TBytes().I16(Typ).I32(Flags).Str(QString::fromLatin1(Symbol)).Str("").Str("").Data;
    };
    const QString File = WriteFile(Dir.path(), QStringLiteral("alias.cdoc"),
                                   CatalogFile("QOTKDOKU1.00", false, {355, 355, 355},
                                               {Record(255, 1, "ALIAS"), Record(1, 1, "SHOWN"), Record(1, 0, "HIDDEN")}));
    std::unique_ptr<TCatCollection> C(TCatCollection::LoadIndex(File, TestVerInfo(), true));
    ASSERT_EQ(C->Count(), 3);
    for (TObject* O : *C) {
        auto* Item = static_cast<TCatItem*>(O);
        // One comparison covers the three entries: only SHOWN, of type 1 with flag 1, may be
        // visible. ALIAS has flag 1 as well, so its type must be what hides it.
        EXPECT_EQ(Item->Visible(), Item->GetSymbol() == "SHOWN") << Item->GetSymbol().toStdString();
    }
    EXPECT_EQ(Boxes.Count(), 0);
}

// A load that fails returns an empty collection and not null, so callers can go on without a
// check. A missing file and a wrong version each show one message, while a blank name means that
// no file was chosen and stays silent.
TEST_F(CatFile, MissingFileWrongVersionAndBlankName) {
    std::unique_ptr<TCatCollection> Missing(TCatCollection::LoadFromFile(Path("none.cdoc"), TestVerInfo(), true, true));
    EXPECT_EQ(Missing->Count(), 0);
    EXPECT_EQ(Boxes.Count(), 1);

    Boxes.Clear();
    // The file is well formed and differs only in its version text, so nothing but the version
    // check can leave the collection empty.
    const QString Other = WriteFile(Dir.path(), QStringLiteral("o.cdoc"), CatalogFile("OTHERNAME1.0", false, {355}, {DocRecordA("A")}));
    std::unique_ptr<TCatCollection> Wrong(TCatCollection::LoadFromFile(Other, TestVerInfo(), true, true));
    EXPECT_EQ(Wrong->Count(), 0);
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_TRUE(Boxes.Last().Text.contains(QStringLiteral("Ardol")));

    Boxes.Clear();
    std::unique_ptr<TCatCollection> Blank(TCatCollection::LoadFromFile(QStringLiteral("   "), TestVerInfo(), true, true));
    EXPECT_EQ(Blank->Count(), 0);
    EXPECT_EQ(Boxes.Count(), 0);

    // Without ShowErrors nothing is shown.
    std::unique_ptr<TCatCollection> Quiet(TCatCollection::LoadFromFile(Path("none.cdoc"), TestVerInfo(), false, true));
    EXPECT_EQ(Boxes.Count(), 0);
}

// The count bytes 00 80 are 0x8000, which is -32768 as a signed 16-bit number. In layout B that
// value means an empty collection and must load without a message.
TEST_F(CatFile, Layout16EmptyCountReadsAsNoItems) {
    QByteArray Data = FileHeader("QOTKDOKU1.00") + Hex("0080 0080 0a00");
    const QString File = WriteFile(Dir.path(), QStringLiteral("e16.cdoc"), Data);
    std::unique_ptr<TCatCollection> C(TCatCollection::LoadFromFile16(File, TestVerInfo(), true, true));
    EXPECT_EQ(C->Count(), 0);
    EXPECT_EQ(Boxes.Count(), 0);
}

// Lower case comes before upper case of the same letter, and the Polish ł comes after b. Comparing
// character codes would put A first. Of the two items "a" the one later in the file goes in front,
// so item 0 has the description "second".
TEST_F(CatFile, OrderIsPolishCaseSensitiveWithLaterDuplicatesFirst) {
    const QString File = WriteFile(Dir.path(), QStringLiteral("o.cdoc"),
                                   CatalogFile("QOTKDOKU1.00", false, {355, 355, 355, 355, 355},
                                               {DocRecordA("b"), DocRecordA("A"), DocRecordA("a", "first"),
                                                DocRecordA("ł"), DocRecordA("a", "second")}));
    std::unique_ptr<TCatCollection> Sorted(TCatCollection::LoadFromFile(File, TestVerInfo(), true, true));
    EXPECT_EQ(Symbols(Sorted.get()), QStringList({"a", "a", "A", "b", "ł"}));
    EXPECT_EQ(Sorted->Item(0)->GetDescription(), "second");
    // The same file loaded without sorting keeps the file order, which shows that the order above
    // comes from the load and not from the file.
    std::unique_ptr<TCatCollection> Unsorted(TCatCollection::LoadFromFile(File, TestVerInfo(), true, false));
    EXPECT_EQ(Symbols(Unsorted.get()), QStringList({"b", "A", "a", "ł", "a"}));
}

// Two items of equal symbols, alone in the file (the second right after the first): the later one comes
// first in every sorted load, full or index, in both layouts.
TEST_F(CatFile, ALaterItemOfAnEqualSymbolComesFirstInEverySortedLoad) {
    for (bool Layout16 : {false, true}) {
        const std::vector<QByteArray> Records = Layout16
            ? std::vector<QByteArray>{DocRecordB("a", "first"), DocRecordB("a", "second")}
            : std::vector<QByteArray>{DocRecordA("a", "first"), DocRecordA("a", "second")};
        const QString File = WriteFile(Dir.path(), QStringLiteral("twins.cdoc"),
                                       CatalogFile("QOTKDOKU1.00", Layout16, {355, 355}, Records));
        for (bool Index : {false, true}) {
            SCOPED_TRACE(testing::Message() << (Layout16 ? "layout B" : "layout A") << (Index ? ", index" : ", full"));
            // The cast gives both branches a common type; without it the compiler could not join a
            // TIndCat pointer and a TCat pointer in one conditional expression. The unique_ptr
            // then owns whichever catalogue was made.
            std::unique_ptr<TCustomCat> Cat(Index ? static_cast<TCustomCat*>(new TIndCat(nullptr)) : new TCat(nullptr));
            if (Layout16) Cat->LoadFromFile16(File, TestVerInfo(), true, true);
            else Cat->LoadFromFile(File, TestVerInfo(), true, true);
            Cat->ResolveLinks();
            ASSERT_EQ(Cat->GetCount(), 2);
            EXPECT_EQ(Cat->GetItem(0)->GetDescription(), "second");
            EXPECT_EQ(Cat->GetItem(1)->GetDescription(), "first");
        }
    }
    EXPECT_EQ(Boxes.Count(), 0);
}

// Files in reverse order, shuffled and with runs of equal symbols load into the order that inserting
// their items one by one gives.
TEST_F(CatFile, AnyFileOrderLoadsIntoTheCatalogueOrder) {
    // The seed is fixed, so each run builds the same files and a failure can be repeated.
    std::mt19937 Random(54);
    std::vector<int> Reverse(3000), Shuffled(3000), Runs;
    for (int I = 0; I < 3000; ++I) Reverse[size_t(I)] = 2999 - I;
    // 3000 keys are drawn from only 700 values, so equal symbols are certain to occur and lie far
    // apart in the file. Runs covers the opposite case, three equal symbols next to each other,
    // and Reverse has no equal ones at all.
    for (int I = 0; I < 3000; ++I) Shuffled[size_t(I)] = int(Random() % 700);
    for (int I = 0; I < 50; ++I) Runs.insert(Runs.end(), {I, I, I});
    for (const auto* Keys : {&Reverse, &Shuffled, &Runs}) {
        for (bool Layout16 : {false, true}) {
            std::vector<QByteArray> Records;
            std::vector<int> Codes;
            for (size_t I = 0; I < Keys->size(); ++I) {
                // Padding to four digits makes the order of the texts agree with that of the
                // numbers: K0009 comes before K0010, while K9 would come after K10.
                const QByteArray Symbol = QStringLiteral("K%1").arg((*Keys)[I], 4, 10, QLatin1Char('0')).toLatin1();
                const QByteArray Description = QByteArray::number(qulonglong(I));
                Records.push_back(Layout16 ? DocRecordB(Symbol.constData(), Description.constData())
                                           : DocRecordA(Symbol.constData(), Description.constData()));
                Codes.push_back(355);
            }
            const QString File = WriteFile(Dir.path(), QStringLiteral("order.cdoc"),
                                           CatalogFile("QOTKDOKU1.00", Layout16, Codes, Records));
            // The one-by-one order, from the items read in file order.
            std::unique_ptr<TCatCollection> InFileOrder(Layout16 ? TCatCollection::LoadFromFile16(File, TestVerInfo(), true, false)
                                                                 : TCatCollection::LoadFromFile(File, TestVerInfo(), true, false));
            TCatCollection OneByOne;
            // The items inserted into OneByOne still belong to InFileOrder, and two owners would
            // free them twice. The destructor takes them out again, also when an ASSERT leaves the
            // test early. It must be declared after OneByOne, so that it runs before that
            // collection is destroyed.
            struct TBorrowed {
                TCatCollection& C;
                ~TBorrowed() { C.DeleteAll(); }
            } Borrowed{OneByOne};
            for (TObject* O : *InFileOrder) OneByOne.Insert(O);
            const Integer N = OneByOne.Count();
            ASSERT_EQ(N, Integer(Keys->size()));
            std::unique_ptr<TCatCollection> Full(Layout16 ? TCatCollection::LoadFromFile16(File, TestVerInfo(), true, true)
                                                          : TCatCollection::LoadFromFile(File, TestVerInfo(), true, true));
            std::unique_ptr<TCatCollection> Index(Layout16 ? TCatCollection::LoadIndex16(File, TestVerInfo(), true)
                                                           : TCatCollection::LoadIndex(File, TestVerInfo(), true));
            ASSERT_EQ(Full->Count(), N);
            ASSERT_EQ(Index->Count(), N);
            for (Integer I = 0; I < N; ++I) {
                // The position in the file identifies a record even when symbols are equal, so
                // this also checks the order among duplicates, which comparing symbols could not
                // do.
                ASSERT_EQ(Full->Item(I)->StreamPos(), OneByOne.Item(I)->StreamPos()) << I;
                ASSERT_EQ(Index->Item(I)->StreamPos(), OneByOne.Item(I)->StreamPos()) << I;
            }
        }
    }
    EXPECT_EQ(Boxes.Count(), 0);
}

// Shows the division of work in an index: loading reads the short entry data, the description is
// fetched from the file when asked for, and LoadItem builds the complete item. The collection is
// large enough for lookup and positions to be tried far from the start.
TEST_F(CatFile, IndexOfTenThousandItemsReadsEntriesAndFullItemsOnDemand) {
    TCatCollection C(10);
    C.SetSorted(false);
    // 40000 does not fit a signed 16-bit number, though it does fit the unsigned 16-bit length in
    // front of a text. A reader that took the length as signed would get -25536 and lose its place
    // in the file.
    const QString Long(40000, QLatin1Char('d'));
    for (int I = 0; I < 10000; ++I) {
        auto* Item = new TCatDocViewerItem();
        Item->SetTyp(I % 7);
        Item->SetSymbol(QStringLiteral("K%1").arg(I, 5, 10, QLatin1Char('0')));
        Item->SetDescription(I == 5000 ? Long : QStringLiteral("opis %1").arg(I));
        Item->SetProducer(QStringLiteral("P%1").arg(I % 3));
        // Every tenth item gets one document, so the full item K00010 read below must have exactly
        // one. It shows that LoadItem also reads what follows the basic fields.
        if (I % 10 == 0) {
            auto* D = new TDocItem();
            D->Caption = QStringLiteral("karta");
            Item->DocItems()->Insert(D);
        }
        C.Insert(Item);
    }
    const QString File = Path("index.cdoc");
    ASSERT_TRUE(C.SaveToFile(File, TestVerInfo()));

    TIndCat Index(nullptr);
    Index.LoadFromFile(File, TestVerInfo(), true, false);
    ASSERT_EQ(Index.GetCount(), 10000);
    EXPECT_FALSE(Index.KeepStreamOpen());
    Index.ResolveLinks();
    // The symbol was saved as K05000, so finding it by a lower case k shows that the lookup
    // ignores case, although the sort order tells the cases apart.
    TCatItem* Entry = Index.FindBySymbol(QStringLiteral("k05000"));
    ASSERT_TRUE(Entry);
    EXPECT_TRUE(Entry->Is<TIndCatItem>());
    EXPECT_EQ(Entry->State(), cisIndexEntry);
    // The producer is stored after the description, so it comes out right only if the long text
    // was passed over exactly: 5000 % 3 is 2, hence P2. The next item, with 5001 % 3 = 0, checks
    // that the following entry was found too.
    EXPECT_EQ(Entry->GetProducer(), "P2");
    EXPECT_EQ(Entry->GetDescription(), Long);  // the 40000-byte description was skipped exactly
    EXPECT_EQ(Index.FindBySymbol(QStringLiteral("K05001"))->GetProducer(), "P0");
    // LoadItem makes a new object that the caller owns, separate from the entry in the index. Its
    // class is the one that was saved, TCatDocViewerItem, while the entry itself is a TIndCatItem.
    std::unique_ptr<TCatItem> Full(static_cast<TIndCatItem*>(Index.FindBySymbol(QStringLiteral("K00010")))->LoadItem());
    ASSERT_TRUE(Full);
    ASSERT_TRUE(Full->Is<TCatDocViewerItem>());
    EXPECT_EQ(Full->GetDescription(), "opis 10");
    EXPECT_EQ(static_cast<TCatDocViewerItem*>(Full.get())->DocItems()->Count(), 1);
    EXPECT_EQ(Boxes.Count(), 0);
}

// The marks at the start of the producer become flags and are taken off the name: "-Old" is
// removed, "~New" needs ordering, and "-~Both" is both with the name "Both". The load sorts, so A,
// B and C stand at 0, 1 and 2 although the file begins with B.
TEST_F(CatFile, IndexEntriesOfLayoutBDecodeTheirProducerAndReadTheirDescription) {
    const QString File = WriteFile(Dir.path(), QStringLiteral("i16.pro"),
                                   CatalogFile("QOTKDOKU1.00", true, {355, 355, 355},
                                               {DocRecordB("B", "bee", 3, "-Old"), DocRecordB("A", "ay", 255, "~New"),
                                                DocRecordB("C", "cee", 3, "-~Both")}));
    TIndCat Index(nullptr);
    Index.LoadFromFile16(File, TestVerInfo(), true, true);
    ASSERT_EQ(Index.GetCount(), 3);
    TCatItem* C = Index.GetItem(2);
    EXPECT_TRUE(C->NeedOrder());
    EXPECT_TRUE(C->Removed());
    EXPECT_EQ(C->GetProducer(), "Both");
    TCatItem* A = Index.GetItem(0);
    EXPECT_EQ(A->GetSymbol(), "A");
    // Layout B stores no visible flag, so here the type alone decides: 255 makes the entry hidden.
    EXPECT_FALSE(A->Visible());
    EXPECT_TRUE(A->NeedOrder());
    EXPECT_EQ(A->GetProducer(), "New");
    EXPECT_EQ(A->GetDescription(), "ay");
    TCatItem* B = Index.GetItem(1);
    EXPECT_TRUE(B->Removed());
    // The full item is read from the record again and must decode the marks the same way as the
    // entry did, otherwise the two would disagree about whether the item was removed.
    std::unique_ptr<TCatItem> Full(static_cast<TIndCatItem*>(B)->LoadItem());
    ASSERT_TRUE(Full);
    EXPECT_EQ(Full->GetDescription(), "bee");
    EXPECT_TRUE(Full->Removed());
}

// The index remembers where a record was, and the file now ends after its 110-byte header. The two
// ways of reading answer differently: GetDescription gives an empty text, LoadItem throws
// EReadError. A caller of LoadItem must be ready for that.
TEST_F(CatFile, OnDemandReadOfAFileChangedSinceTheIndexFailsCleanly) {
    const QString File = WriteFile(Dir.path(), QStringLiteral("c.cdoc"), CatalogFile("QOTKDOKU1.00", false, {355}, {DocRecordA("A", "a")}));
    TIndCat Index(nullptr);
    Index.LoadFromFile(File, TestVerInfo(), true, true);
    Index.ResolveLinks();
    ASSERT_EQ(Index.GetCount(), 1);
    EXPECT_EQ(Index.GetItem(0)->GetDescription(), "a");
    WriteFile(Dir.path(), QStringLiteral("c.cdoc"), FileHeader("QOTKDOKU1.00"));
    auto* Entry = static_cast<TIndCatItem*>(Index.GetItem(0));
    EXPECT_EQ(Entry->GetDescription(), "");
    // The exception comes before delete has anything to free. The delete is there so that an item
    // is not leaked if the call should return one after all.
    EXPECT_THROW(delete Entry->LoadItem(), EReadError);
}

// The file of an index replaced under it, with the same size: by another file under the name, or
// rewritten in place with its time put back. An entry never shows another's record.
TEST_F(CatFile, AnIndexEntryOfAReplacedFileNeverReadsAnotherRecord) {
    // The two symbols have equal length, and so have the descriptions, so swapping the records
    // leaves the file size and both record positions as they were. An entry for ALFA that trusted
    // only position and size would read BETA.
    const QByteArray Old = CatalogFile("QOTKDOKU1.00", false, {355, 355},
                                       {DocRecordA("ALFA", "opis ALFA"), DocRecordA("BETA", "opis BETA")});
    const QByteArray New = CatalogFile("QOTKDOKU1.00", false, {355, 355},
                                       {DocRecordA("BETA", "opis BETA"), DocRecordA("ALFA", "opis ALFA")});
    ASSERT_EQ(Old.size(), New.size());
    enum TChange { cNone, cOtherFile, cInPlaceSameTime };
    // (A stream kept open over a file rewritten in place may still serve the old bytes it read ahead.)
    const std::pair<TChange, bool> Cases[] = {
        {cNone, false}, {cNone, true}, {cOtherFile, false}, {cOtherFile, true}, {cInPlaceSameTime, false}};
    for (const auto& [Change, Kept] : Cases) {
        {
            SCOPED_TRACE(testing::Message() << "change " << int(Change) << (Kept ? ", stream kept open" : ""));
            Boxes.Clear();
            const QString File = WriteFile(Dir.path(), QStringLiteral("r.cdoc"), Old);
            TIndCat Index(nullptr);
            Index.LoadFromFile(File, TestVerInfo(), true, true);
            Index.ResolveLinks();
            Index.SetKeepStreamOpen(Kept);
            auto* Alfa = static_cast<TIndCatItem*>(Index.FindBySymbol(QStringLiteral("ALFA")));
            ASSERT_TRUE(Alfa);
            // Reads once before anything changes. It proves that the entry works, so that an empty
            // description later can only come from the change.
            EXPECT_EQ(Alfa->GetDescription(), "opis ALFA");
            struct stat Before;
            ASSERT_EQ(::stat(QFile::encodeName(File).constData(), &Before), 0);
            // Puts a different file under the same name. The old one is removed first because
            // QFile::rename does not overwrite an existing file. A stream opened earlier would
            // still refer to the old file, and even then the entry must not be read.
            if (Change == cOtherFile) {
                WriteFile(Dir.path(), QStringLiteral("other.cdoc"), New);
                QFile::remove(File);
                ASSERT_TRUE(QFile::rename(Path("other.cdoc"), File));
            } else if (Change == cInPlaceSameTime) {
                // ReadWrite opens without cutting the file to zero, so the same file on disk gets
                // new contents of the same length.
                QFile F(File);
                ASSERT_TRUE(F.open(QIODevice::ReadWrite));
                F.write(New);
                F.close();
                // Puts back the access and modification times, so neither the size nor the
                // modification time gives the change away.
                const timespec Times[2] = {Before.st_atim, Before.st_mtim};
                ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(File).constData(), Times, 0), 0);
            }
            // The unchanged file is the control case: with or without a kept stream, both ways of
            // reading must go on working, so an index that refused everything would fail here.
            if (Change == cNone) {
                EXPECT_EQ(Alfa->GetDescription(), "opis ALFA");
                std::unique_ptr<TCatItem> Full(Alfa->LoadItem());
                EXPECT_EQ(Full->GetSymbol(), "ALFA");
                continue;
            }
            // The text must be empty, not "opis BETA", which is what now stands at the remembered
            // position.
            EXPECT_EQ(Alfa->GetDescription(), "");
            try {
                delete Alfa->LoadItem();
                ADD_FAILURE() << "read";
            } catch (const EReadError& E) {
                EXPECT_TRUE(E.Message().contains(File)) << E.Message().toStdString();
            }
            // Through the module's cache the user is told, and nothing is cached.
            TCat Temp(nullptr);
            TCatItem* Found = nullptr;
            EXPECT_FALSE(FindCachedCatItem(QStringLiteral("ALFA"), &Temp, &Index, Found));
            EXPECT_EQ(Temp.GetCount(), 0);
            // The messages were cleared at the start of the case, so a count of one also shows
            // that the direct calls of GetDescription and LoadItem above stayed silent and only
            // FindCachedCatItem spoke to the user.
            EXPECT_EQ(Boxes.Count(), 1);
        }
    }
}

// The folder itself is writable, and on Unix a rename may replace a read-only file in such a
// folder. The refusal therefore has to come from the save checking the file, not from the system.
TEST_F(CatFile, SavingOverAReadOnlyFileChangesNothing) {
    const QByteArray Old = CatalogFile("QOTKDOKU1.00", false, {355}, {DocRecordA("OLD")});
    const QString File = WriteFile(Dir.path(), QStringLiteral("ro.cdoc"), Old);
    QFile::setPermissions(File, QFile::ReadOwner);
    TCatCollection C;
    C.Insert(new TCatDocItem());
    C.SetModified(true);
    EXPECT_FALSE(C.SaveToFile(File, TestVerInfo()));
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_TRUE(Boxes.Last().Text.contains(QStringLiteral("tylko do odczytu")));
    EXPECT_EQ(ReadWholeFile(File), Old);
    // The changes are not on disk, so the collection must still count as modified; otherwise they
    // could be dropped later without a question.
    EXPECT_TRUE(C.Modified());
    QFile::setPermissions(File, QFile::ReadOwner | QFile::WriteOwner);
}

// Every save against what can stand in the way: no file, a file there, the writer failing, a full disk, a
// read-only file and a read-only folder. Each saves or tells (one message), never both or neither; what it
// did not replace (the file, its backup) stays as it was, the collection keeps its unsaved changes, and no
// temporary file is left.
TEST_F(CatFile, EverySaveSavesOrTellsAndLeavesNoTemporaryFile) {
    const QByteArray Old = CatalogFile("QOTKDOKU1.00", false, {355}, {DocRecordA("OLD")});
    enum TWhat { NoFile, FileThere, WriterFails, DiskFull, ReadOnlyFile, ReadOnlyFolder };
    const char* Names[] = {"no file", "a file there", "the writer fails", "disk full", "read-only file", "read-only folder"};
    for (TWhat What : {NoFile, FileThere, WriterFails, DiskFull, ReadOnlyFile, ReadOnlyFolder}) {
        SCOPED_TRACE(Names[What]);
        Boxes.Clear();
        // Removes the throwing hook of the WriterFails case, which would otherwise make the cases
        // after it fail for the wrong reason.
        ResetCatFileOps();
        // Each case has a folder of its own, so a file, backup or permission left by one cannot
        // influence the next or the listing at its end.
        const QString Folder = QDir(Dir.path()).filePath(QStringLiteral("katalogi%1").arg(int(What)));
        ASSERT_TRUE(QDir().mkpath(Folder));
        const QString File = QDir(Folder).filePath(QStringLiteral("safe.cdoc"));
        if (What != NoFile) WriteFile(Folder, QStringLiteral("safe.cdoc"), Old);
        // A backup exists before the save in every case. It shows whether the save touched the
        // backup when it had nothing to put there or did not succeed.
        WriteFile(Folder, QFileInfo(BackupFileName(File)).fileName(), "older backup");
        // The hook runs inside the save and throws like a failed write. Its text must reach the
        // user's message, which is checked below.
        if (What == WriterFails) CatFileOps().AfterBody = [](TObjectStream&) { throw EWriteError(QStringLiteral("dysk pełny")); };
        // Larger than the full disk's limit.
        TCatCollection C;
        for (int I = 0; I < 200; ++I) {
            auto* Item = new TCatDocItem();
            Item->SetSymbol(QStringLiteral("NEW%1").arg(I, 3, 10, QLatin1Char('0')));
            C.Insert(Item);
        }
        if (What == ReadOnlyFile) QFile::setPermissions(File, QFile::ReadOwner);
        // Without write permission no file can be created or renamed in the folder, though files
        // in it can still be opened and listed.
        if (What == ReadOnlyFolder) QFile::setPermissions(Folder, QFile::ReadOwner | QFile::ExeOwner);
        bool Saved = false;
        {
            // The full disk lasts only for this block. The checks that follow work with a normal
            // disk again.
            const TDiskFull Full(What == DiskFull);
            Saved = C.SaveToFile(File, TestVerInfo());
        }
        // Write permission has to come back before the checks, and the temporary folder could not
        // be removed at the end without it.
        QFile::setPermissions(Folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(File, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(Saved, What == NoFile || What == FileThere);
        // The two sides must differ: either the save succeeded, or it failed with exactly one
        // message. A silent failure gives false on both sides, and a success with a message gives
        // true on both.
        EXPECT_NE(Saved, Boxes.Count() == 1) << Boxes.Count() << (Boxes.Count() ? ": " + Boxes.Last().Text.toStdString() : "");
        if (What == WriterFails) {
            EXPECT_TRUE(Boxes.Count() && Boxes.Last().Text.contains(QStringLiteral("dysk pełny")));
        }
        // What was not saved is still to be saved.
        EXPECT_EQ(C.Modified(), !Saved);
        if (Saved) {
            std::unique_ptr<TCatCollection> Back(TCatCollection::LoadFromFile(File, TestVerInfo(), true, true));
            EXPECT_EQ(Symbols(Back.get()).size(), 200);
            // After replacing a file the backup holds its old contents. With no file to replace
            // there was nothing to back up, so the older backup must survive.
            EXPECT_EQ(ReadWholeFile(BackupFileName(File)), What == FileThere ? Old : QByteArray("older backup"));
        } else {
            // The marker text stands for a missing file, so that a file created empty by a failed
            // save is not mistaken for no file.
            EXPECT_EQ(QFileInfo::exists(File) ? ReadWholeFile(File) : QByteArray("<none>"), What == NoFile ? QByteArray("<none>") : Old);
            EXPECT_EQ(ReadWholeFile(BackupFileName(File)), "older backup");
        }
        // Hidden files are listed too, so a temporary file whose name starts with a dot would be
        // noticed as well.
        QStringList Left = QDir(Folder).entryList(QDir::Files | QDir::Hidden);
        Left.removeAll(QStringLiteral("safe.cdoc"));
        Left.removeAll(QFileInfo(BackupFileName(File)).fileName());
        EXPECT_EQ(Left.join(' ').toStdString(), "");
    }
}

// What saves that did not finish left behind (killed while writing, or while the old file had a second
// name for its backup, a backup that failed) goes with the next save; the file of a save still running (locked by it) stays.
TEST_F(CatFile, NoTemporaryFileOutlivesTheSaveThatMadeIt) {
    const QByteArray Old = CatalogFile("QOTKDOKU1.00", false, {355}, {DocRecordA("OLD")});
    const QString File = WriteFile(Dir.path(), QStringLiteral("left.cdoc"), Old);
    const QStringList Stale = {"left.TMP", "left.TM1", "left.T12", "left.~TM", "left.~cdo.part"};
    for (const QString& Name : Stale) WriteFile(Dir.path(), Name, "stale");
    // Another save, still writing its temporary file.
    WriteFile(Dir.path(), QStringLiteral("left.TM2"), "running");
    const int Running = ::open(QFile::encodeName(Path("left.TM2")).constData(), O_RDONLY);
    ASSERT_GE(Running, 0);
    // A lock taken by flock belongs to this opening of the file, so the save below, which opens
    // the file anew in the same process, finds it locked just as if another program held it. The
    // descriptor stays open until after the check, because closing it gives the lock up.
    ASSERT_EQ(::flock(Running, LOCK_EX), 0);
    // A file of the user's that only looks alike.
    WriteFile(Dir.path(), QStringLiteral("left.100"), "mine");

    auto Others = [&] {
        QStringList L = QDir(Dir.path()).entryList(QDir::Files, QDir::Name);
        L.removeAll(QStringLiteral("left.cdoc"));
        // Sorts again by character code, whatever order the folder listing used, which puts digits
        // before capitals and "~" last, as in the expected list.
        L.sort();
        return L;
    };
    TCatCollection C;
    auto* Item = new TCatDocItem();
    Item->SetSymbol(QStringLiteral("NEW"));
    C.Insert(Item);
    ASSERT_TRUE(C.SaveToFile(File, TestVerInfo()));
    // left.~cdo is the backup made by this save. The stale names are gone, the locked file and the
    // user's file remain.
    EXPECT_EQ(Others(), QStringList({"left.100", "left.TM2", "left.~cdo"}));
    ::close(Running);

    // A backup that cannot take its name (a folder is there) leaves no part copy behind.
    ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("blocked/left.~cdo/x")));
    const QString Blocked = QDir(Dir.path()).filePath(QStringLiteral("blocked/left.cdoc"));
    WriteFile(QDir(Dir.path()).filePath(QStringLiteral("blocked")), QStringLiteral("left.cdoc"), Old);
    // A backup that cannot be made does not stop the save: it succeeds, and the check of the
    // message count at the end shows that nothing is said about it.
    ASSERT_TRUE(C.SaveToFile(Blocked, TestVerInfo()));
    // The listing holds files only, so the folder that blocks the name does not appear, but a
    // leftover part copy would.
    EXPECT_EQ(QDir(QFileInfo(Blocked).path()).entryList(QDir::Files), QStringList({"left.cdoc"}));
    std::unique_ptr<TCatCollection> Back(TCatCollection::LoadFromFile(Blocked, TestVerInfo(), true, true));
    EXPECT_EQ(Symbols(Back.get()), QStringList({"NEW"}));
    EXPECT_EQ(Boxes.Count(), 0);
}

// File names on Linux depend on case, so the lookup has to search the folder and return the name
// as it is on disk. A slash at the end of the folder makes no difference. When no such file exists
// the answer is still a usable path, ending in the standard name Rury.pipe.
TEST(CatFiles, NamesAreFoundWhateverTheirCaseOnDisk) {
    QTemporaryDir Dir;
    WriteFile(Dir.path(), QStringLiteral("GRZEJNIK.GRZ"), "x");
    WriteFile(Dir.path(), QStringLiteral("Produc.pro"), "x");
    EXPECT_EQ(QFileInfo(FindCatalogFile(Dir.path(), QString::fromLatin1(RadiatorsIndexFile))).fileName(), "GRZEJNIK.GRZ");
    EXPECT_EQ(QFileInfo(FindCatalogFile(Dir.path() + "/", QString::fromLatin1(ProducersIndexFile))).fileName(), "Produc.pro");
    EXPECT_EQ(QFileInfo(FindCatalogFile(Dir.path(), QString::fromLatin1(PipesFile))).fileName(), "Rury.pipe");
}

// CompareCatalogOrder may take a shorter way than AnsiCompareStr but must give the same order.
// Only the sign is compared, since the size of the result carries no meaning. The danger lies in
// characters the first level leaves out and in accents, whose effect may depend on what comes
// before or after them.
TEST(CatOrder, ComparingWhatFollowsACommonBeginningAnswersAsTheFullComparison) {
    // Texts made of letters of both cases (Polish ones too), accented letters, digits, blanks, the
    // characters the first level leaves out (hyphen, apostrophe) and punctuation, around shared beginnings.
    const QString Alphabet = QStringLiteral("aAąĄbBcćĆdeęEfłŁnńoóÓsśŚzźżŻéÉ0129 -'.,/_()\t");
    std::mt19937 Random(2026);
    auto Text = [&](int MaxLength) {
        QString T;
        const int Length = int(Random() % (MaxLength + 1));
        for (int I = 0; I < Length; ++I) T += Alphabet[qsizetype(Random() % Alphabet.size())];
        return T;
    };
    for (int Round = 0; Round < 20000; ++Round) {
        // A shared beginning of up to 6 characters with different tails of up to 4 produces the
        // case the short way is meant for. Either part may be empty, so equal texts and texts
        // where one begins the other come up too.
        const QString Common = Text(6);
        const QString A = Common + Text(4), B = Common + Text(4);
        const int Full = AnsiCompareStr(A, B);
        const int Short = CompareCatalogOrder(A, B);
        ASSERT_EQ(Full < 0, Short < 0) << A.toStdString() << " | " << B.toStdString();
        ASSERT_EQ(Full == 0, Short == 0) << A.toStdString() << " | " << B.toStdString();
    }
    // Three fixed cases: symbols that differ only near the end, a hyphen that does not count at
    // first, so that "co-op" is compared as "coop" and precedes "coopa", and lower case before
    // upper case.
    EXPECT_LT(CompareCatalogOrder(u"GRZ-000009", u"GRZ-000010"), 0);
    EXPECT_LT(CompareCatalogOrder(u"co-op", u"coopa"), 0);
    EXPECT_LT(CompareCatalogOrder(u"a", u"A"), 0);
}

TEST_F(CatFile, Layout16HoldsAtMost32767ItemsAndCapsItsCapacity) {
    // Builds a collection of Count empty items with the given capacity, unsorted so that the items
    // are simply appended.
    auto Make = [](int Count, Integer Limit) {
        auto C = std::make_unique<TCatCollection>(Limit);
        C->SetSorted(false);
        for (int I = 0; I < Count; ++I) C->Insert(new TCatDocItem());
        return C;
    };
    // A capacity beyond the 16-bit header is written as the largest one a 16-bit reader takes; one the
    // reader would not keep for so few items is written as the count.
    for (const auto& [Count, Written] : {std::pair{16000, Hex("803e ff7f 0a00")}, std::pair{2, Hex("0200 0200 0a00")}}) {
        SCOPED_TRACE(Count);
        auto C = Make(Count, 33000);
        const QString File = Path("cap.cdoc");
        ASSERT_TRUE(C->SaveToFile16(File, TestVerInfo()));
        const QByteArray Data = ReadWholeFile(File);
        EXPECT_EQ(Data.mid(110, 6), Written);
        std::unique_ptr<TCatCollection> Back(TCatCollection::LoadFromFile16(File, TestVerInfo(), true, false));
        EXPECT_EQ(Back->Count(), Count);
        EXPECT_EQ(Back->Limit(), Count == 2 ? 2 : 32767);
    }
    // 32767 items fit; one more is refused before anything replaces the previous file.
    for (int Count : {32767, 32768}) {
        SCOPED_TRACE(Count);
        Boxes.Clear();
        const QString File = WriteFile(Dir.path(), QStringLiteral("many.cdoc"),
                                       CatalogFile("QOTKDOKU1.00", true, {355}, {DocRecordB("OLD")}));
        auto C = Make(Count, Count);
        const bool Saved = C->SaveToFile16(File, TestVerInfo());
        EXPECT_EQ(Saved, Count == 32767);
        std::unique_ptr<TCatCollection> Back(TCatCollection::LoadFromFile16(File, TestVerInfo(), true, false));
        // After the refusal the file must still hold its one old item, which shows that the limit
        // was checked before the file was replaced.
        EXPECT_EQ(Back->Count(), Saved ? Count : 1);
        EXPECT_EQ(Boxes.Count(), Saved ? 0 : 1);
        EXPECT_TRUE(QDir(Dir.path()).entryList({QStringLiteral("*.TM*")}).isEmpty());
    }
}

// A collection can also stand inside a larger stream, after other data. End positions then have to
// agree with a body that does not start at 0, and reading must stop exactly behind it.
TEST_F(CatFile, EmbeddedBodiesReadBackInBothLayoutsAndTheThirdLayoutFramesItsItems) {
    TCatCollection C(10);
    C.SetSorted(false);
    for (const char* S : {"B", "A"}) {
        auto* Item = new TCatDocItem();
        Item->SetSymbol(QString::fromLatin1(S));
        Item->SetProducer(QStringLiteral("Firma"));
        Item->SetNeedOrder(true);
        C.Insert(Item);
    }
    for (bool Layout16 : {false, true}) {
        SCOPED_TRACE(Layout16 ? "layout B" : "layout A");
        TObjectStream S;
        S.WriteInteger(0x55AA);  // something before the body
        // Set before each save, because Store and Store16 clear the flag; the check after them
        // would prove nothing if it were clear already.
        C.SetModified(true);
        Layout16 ? C.Store16(S) : C.Store(S);
        EXPECT_FALSE(C.Modified());
        const QByteArray Data = Bytes(S);
        TObjectStream In;
        Fill(In, Data);
        // Skips the 4 bytes of the number written in front of the body.
        In.SetPosition(4);
        TCatCollection Back(0);
        Back.SetSorted(false);
        Back.Insert(new TCatDocItem());  // ReadItems replaces what was there
        // This branch empties the collection itself before Load16, while the other leaves the
        // extra item in place to show that ReadItems removes it.
        if (Layout16) {
            Back.FreeAll();
            Back.Load16(In);
        } else {
            Back.ReadItems(In);
        }
        EXPECT_EQ(Symbols(&Back), QStringList({"B", "A"}));
        EXPECT_TRUE(Back.Item(1)->NeedOrder());
        EXPECT_EQ(Back.Item(1)->GetProducer(), "Firma");
        // The reader must stop at the last byte of the body; in a larger stream the data that
        // follows would otherwise be read from the wrong place.
        EXPECT_EQ(In.GetPosition(), Data.size());
    }
    // The third layout: Int32 header and back-patched end positions; the modified flag stays.
    TObjectStream S;
    C.SetModified(true);
    // Unlike Store and Store16, StoreEx does not count as saving, so the collection still has
    // unsaved changes afterwards.
    C.StoreEx(S);
    EXPECT_TRUE(C.Modified());
    const QByteArray Data = Bytes(S);
    TObjectStream In;
    Fill(In, Data);
    EXPECT_EQ(In.ReadInteger(), 2);
    In.ReadInteger();
    EXPECT_EQ(In.ReadInteger(), 10);
    const Integer E1 = In.ReadInteger();
    // The end position is written before the record's length is known and filled in later. A value
    // ahead of the current position shows that this was done. At E1 the second item begins with
    // its own end position, which must be the end of the stream.
    ASSERT_GT(E1, In.GetPosition());
    In.SetPosition(E1);
    EXPECT_EQ(In.ReadInteger(), Data.size());
}
