// Catalogue items: the record of every class in both layouts against hand-checked bytes, the symbol and
// producer rules, copies and published properties.
#include "CatTestSupport.h"

#include "catalog/DocItems.h"
#include "catalog/DMDataCommon.h"
#include "catalog/VarCat.h"

#include "objects/tools/Tools.h"
#include "platform/core/Reflection.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The file name is fixed because its bytes (0500 662e706466) are part of an expected record; tests
// tell entries apart by caption.
TDocItem* Doc(const char* Caption, bool Visible) {
    auto* D = new TDocItem();
    D->Caption = QString::fromUtf8(Caption);
    D->FileName = QStringLiteral("f.pdf");
    D->VisibleForUser = Visible;
    return D;
}

// Make returns a new object that the caller must free. The hex texts hold the whole record,
// including the class number that the frame puts in front.
struct TRecordCase {
    const char* Name;
    std::function<TStreamableObject*()> Make;
    const char* HexA;  // framed, layout A
    const char* HexB;  // framed, layout B (nullptr: the class has no reader of its own there)
};

// Numbers are stored low byte first. Layout A has a 4-byte class number, a 2-byte type, 4-byte
// flags, then symbol, description and producer, each behind a 2-byte length. Layout B shortens the
// class number to 2 bytes and has no flags. So the first item reads 63010000, type 0100, flags
// 01000000 (visible), 0200 4142 for "AB", 0100 78 for "x" and 0000 for the empty producer; in B it
// is the same without the flags and the upper half of the class number.
std::vector<TRecordCase> RecordCases() {
    // Some records differ further between the layouts. The alias writes Spare (07000000) in A
    // only. The viewer has flags 3 in A, visible 1 plus need-order 2, followed by its entry count
    // and entries; B drops the entries and shows need-order as the producer "~" (7e). The
    // variable's text has a 2-byte length in A and a 1-byte length in B. The symbol " X " is
    // stored as "X" because the setter trims it.
    return {
        {"documentation item",
         [] {
             auto* I = new TCatDocItem();
             I->SetTyp(1);
             I->SetSymbol(QStringLiteral("AB"));
             I->SetDescription(QStringLiteral("x"));
             return I;
         },
         "63010000 0100 01000000 0200 4142 0100 78 0000", "6301 0100 0200 4142 0100 78 0000"},
        {"alias item",
         [] {
             auto* I = new TCatReplaceItem();
             I->SetSymbol(QStringLiteral("A"));
             I->SetProducer(QStringLiteral("B"));
             I->Spare = 7;
             return I;
         },
         "83010000 ff00 00000000 0100 41 0000 0100 42 07000000", "8301 ff00 0100 41 0000 0100 42"},
        {"documentation viewer item",
         [] {
             auto* I = new TCatDocViewerItem();
             I->SetTyp(2);
             I->SetSymbol(QStringLiteral("D"));
             I->SetNeedOrder(true);
             I->DocItems()->Insert(Doc("C", true));
             return I;
         },
         "66010000 0200 03000000 0100 44 0000 0000 01000000"
         "  00000000 0100 43 0000 0500 662e706466 01 0000 0000 01000080 01000080",
         "6601 0200 0100 44 0000 0100 7e"},
        {"symbol", [] {
             auto* S = new TSymbol();
             S->SetSymbol(QStringLiteral(" X "));
             return S;
         },
         "64010000 0100 58", "6401 0100 58"},
        {"series member", [] {
             auto* S = new TSeriesItem();
             S->SetSymbol(QStringLiteral("S1"));
             return S;
         },
         "30010000 0200 5331", "3001 0200 5331"},
        {"variable", [] {
             auto* V = new TVarItem();
             V->SetTyp(0);
             V->SetSymbol(QStringLiteral("T"));
             V->SetText(QStringLiteral("a"));
             V->Value = 1.5;
             V->Flag1 = true;
             return V;
         },
         "49010000 0000 01000000 0100 54 0000 0100 61 000000000000f83f 01 00",
         "4901 0000 0100 54 0000 01 61 000000000000f83f 01 00"},
    };
}

}  // namespace

TEST(CatItemRecord, EveryClassWritesItsBytesAndReadsThemBackInBothLayouts) {
    for (const TRecordCase& C : RecordCases()) {
        SCOPED_TRACE(C.Name);
        // One object is written in both layouts, A first, so writing must leave the item as it
        // was.
        std::unique_ptr<TStreamableObject> Item(C.Make());
        for (bool Layout16 : {false, true}) {
            TObjectStream S;
            if (Layout16) S.WriteObject16(Item.get());
            else S.WriteObject(Item.get());
            const QByteArray Expected = Hex(Layout16 ? C.HexB : C.HexA);
            EXPECT_EQ(Bytes(S).toHex(' '), Expected.toHex(' ')) << (Layout16 ? "layout B" : "layout A");
            // Read back and written again: the same bytes.
            TObjectStream R;
            // The reader gets the hand-checked bytes, not the writer's output, so matching
            // mistakes in writer and reader can't cancel out.
            Fill(R, Expected);
            std::unique_ptr<TStreamableObject> Back(Layout16 ? R.ReadObject16() : R.ReadObject());
            ASSERT_TRUE(Back);
            // The reader must stop exactly at the end of the record; in a longer stream, stopping
            // elsewhere would shift everything read after it.
            EXPECT_EQ(R.GetPosition(), Expected.size());
            TObjectStream W;
            if (Layout16) W.WriteObject16(Back.get());
            else W.WriteObject(Back.get());
            EXPECT_EQ(Bytes(W).toHex(' '), Expected.toHex(' '));
        }
    }
}

// After the empty producer, layout A goes on with the diagram block "BD", the plan block "BP" and
// the picture "P", in that order. Layout B ends at the producer, so these three symbols don't
// survive a save in B.
TEST(CatItemRecord, PictureAndBlockSymbolsFollowTheProducerInLayoutAOnly) {
    TSDPPicPicBloCatItem Item;
    Item.SetSymbol(QStringLiteral("R"));
    Item.SetBlockForDiagramSymbol(QStringLiteral("BD"));
    Item.SetBlockForPlanSymbol(QStringLiteral("BP"));
    Item.SetPictureSymbol(QStringLiteral("P"));
    TObjectStream A;
    Item.Store(A);
    EXPECT_EQ(Bytes(A), Hex("0000 01000000 0100 52 0000 0000 0200 4244 0200 4250 0100 50"));
    TObjectStream B;
    Item.Store16(B);
    EXPECT_EQ(Bytes(B), Hex("0000 0100 52 0000 0000"));
    TSDPPicPicBloCatItem Back;
    // Storing leaves the stream at its end; filling it with its own bytes lets Load start from the
    // first one.
    Fill(A, Bytes(A));
    Back.Load(A);
    EXPECT_EQ(Back.GetBlockForDiagramSymbol(), "BD");
    EXPECT_EQ(Back.GetBlockForPlanSymbol(), "BP");
    EXPECT_EQ(Back.GetPictureSymbol(), "P");
}

// The stored text " AB \tAb 1" is cut at the TAB: the left part, trimmed, is the symbol "AB" and
// the right part is the display symbol "Ab 1", which the list symbol prefers. Without a TAB the
// whole text is trimmed and becomes the symbol.
TEST(CatItemRecord, SymbolStringSplitsAtTheFirstTabAndKeepsTheDisplaySymbolOnWriting) {
    TObjectStream S;
    Fill(S, TBytes().I16(0).I32(1).Str(QStringLiteral(" AB \tAb 1")).Str("").Str("").Data);
    TSDPCatItem Item;
    Item.Load(S);
    EXPECT_EQ(Item.GetSymbol(), "AB");
    EXPECT_EQ(Item.GetDisplaySymbol(), "Ab 1");
    EXPECT_EQ(Item.GetListSymbol(), "Ab 1");
    // The older writer dropped the display symbol; it is written after a TAB and so reads back.
    TObjectStream W;
    Item.Store(W);
    Fill(W, Bytes(W));
    TSDPCatItem Back;
    Back.Load(W);
    EXPECT_EQ(Back.GetSymbol(), "AB");
    EXPECT_EQ(Back.GetDisplaySymbol(), "Ab 1");

    TObjectStream T;
    Fill(T, TBytes().I16(0).I32(1).Str(QStringLiteral(" X ")).Str("").Str("").Data);
    TSDPCatItem Trimmed;
    Trimmed.Load(T);
    EXPECT_EQ(Trimmed.GetSymbol(), "X");
}

// Load16 neither splits nor trims: the TAB and the outer spaces stay in the symbol, where layout A
// would make a symbol and a display symbol of the same text.
TEST(CatItemRecord, Layout16SymbolIsTakenWhole) {
    TObjectStream S;
    Fill(S, TBytes().I16(3).Str(QStringLiteral(" A\tB ")).Str("").Str("").Data);
    TSDPCatItem Item;
    Item.Load16(S);
    EXPECT_EQ(Item.GetSymbol(), " A\tB ");
    EXPECT_EQ(Item.GetTyp(), 3);
}

// Layout B has no flags field, so two flags travel as marks before the producer: first an optional
// "-" for removed, then an optional "~" for need-order, each taken off at most once. "-~Firm"
// therefore sets both flags, while in "~-Firm" the "~" comes first, so the "-" after it belongs to
// the name and the producer is "-Firm". Writing must give the stored bytes again.
TEST(CatItemRecord, Layout16ProducerMarksAreDecodedOnceAndWrittenBack) {
    struct {
        const char* Stored;
        const char* Producer;
        bool NeedOrder, Removed;
    } Cases[] = {
        {"~Firm", "Firm", true, false},
        {"-Firm", "Firm", false, true},
        {"~-Firm", "-Firm", true, false},
        {"-~Firm", "Firm", true, true},
        {"-~", "", true, true},
        {"", "", false, false},
        {"Firm", "Firm", false, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Stored);
        const QByteArray Record = TBytes().I16(1).Str("S").Str("").Str(QString::fromLatin1(C.Stored)).Data;
        TObjectStream S;
        Fill(S, Record);
        TSDPCatItem Item;
        Item.Load16(S);
        EXPECT_EQ(Item.GetProducer(), QString::fromLatin1(C.Producer));
        EXPECT_EQ(Item.NeedOrder(), C.NeedOrder);
        EXPECT_EQ(Item.Removed(), C.Removed);
        TObjectStream W;
        Item.Store16(W);
        EXPECT_EQ(Bytes(W), Record);
    }
}

TEST(CatItemRecord, Layout16KeepsNeedOrderAndRemovedInEveryCombination) {
    for (const char* Producer : {"Firm", "-Firm", ""}) {
        // (A producer that begins with '-' needs a mark before it; without flags it has none.)
        for (int Flags = Producer[0] == '-' ? 1 : 0; Flags < 4; ++Flags) {
            // Bit 0 is need-order and bit 1 is removed. "-Firm" starts from 1 because with no
            // flags it would be stored as plain "-Firm" and read back as a removed "Firm". With
            // removed alone it is stored as "--Firm", and only the first "-" is taken as the mark.
            const bool NeedOrder = Flags & 1, Removed = Flags & 2;
            SCOPED_TRACE(testing::Message() << Producer << " NeedOrder " << NeedOrder << " Removed " << Removed);
            TSDPCatItem Item;
            Item.SetSymbol(QStringLiteral("S"));
            Item.SetProducer(QString::fromLatin1(Producer));
            Item.SetNeedOrder(NeedOrder);
            Item.SetRemoved(Removed);
            TObjectStream S;
            Item.Store16(S);
            S.SetPosition(0);
            TSDPCatItem Back;
            Back.Load16(S);
            EXPECT_EQ(Back.NeedOrder(), NeedOrder);
            EXPECT_EQ(Back.Removed(), Removed);
            EXPECT_EQ(Back.GetProducer(), QString::fromLatin1(Producer));
        }
    }
}

// Layout B has no visible flag, so the type carries it: 255 makes the item invisible and is still
// returned as its type. 0xFFFF stands for no type, comes back as EmptyInt and leaves the item
// visible.
TEST(CatItemRecord, Layout16TypeDecidesVisibility) {
    struct {
        int Stored;
        bool Visible;
        Integer Typ;
    } Cases[] = {{255, false, 255}, {0xFFFF, true, EmptyInt}, {0, true, 0}};
    for (const auto& C : Cases) {
        TObjectStream S;
        Fill(S, TBytes().I16(C.Stored).Str("S").Str("").Str("").Data);
        TSDPCatItem Item;
        Item.Load16(S);
        EXPECT_EQ(Item.Visible(), C.Visible) << C.Stored;
        EXPECT_EQ(Item.GetTyp(), C.Typ) << C.Stored;
    }
}

// The type is kept in 16 bits with 65535 reserved for empty, so 0 to 65534 are the values that can
// be stored. 70000 must become EmptyInt and not its low 16 bits, 4464.
TEST(CatItem, TypeSetterStoresOutOfRangeValuesAsEmpty) {
    struct {
        Integer Set;
        Integer Read;
    } Cases[] = {{70000, EmptyInt}, {-1, EmptyInt}, {65534, 65534}, {65535, EmptyInt}, {0, 0}};
    // The same item serves all cases, so an out-of-range value must also replace the one before
    // it: 65535 comes right after 65534 and has to read as EmptyInt.
    TSDPCatItem Item;
    for (const auto& C : Cases) {
        Item.SetTyp(C.Set);
        EXPECT_EQ(Item.GetTyp(), C.Read) << C.Set;
    }
}

// A new item is visible, which is flag value 1, and has type 0 rather than an empty type. The
// stream position -1 means none, since 0 would be a real position.
TEST(CatItem, NewItemDefaults) {
    TSDPCatItem Item;
    EXPECT_TRUE(Item.Visible());
    EXPECT_EQ(Item.Flags(), 1u);
    EXPECT_EQ(Item.GetTyp(), 0);
    EXPECT_EQ(Item.StreamPos(), -1);
    EXPECT_EQ(Item.State(), 0u);
    EXPECT_EQ(Item.Owner(), nullptr);
    EXPECT_EQ(Item.Number, EmptyInt);
}

// The stored flags say visible (1) and predefined (8). Loading an alias drops the first and keeps
// the second, so a file can't make an alias visible. The last I32 is the alias's Spare, which its
// reader expects after the producer.
TEST(CatItem, AliasReadFromLayoutAIsInvisibleWhateverItsFlags) {
    TObjectStream S;
    Fill(S, TBytes().I16(255).I32(1 | 8).Str("A").Str("").Str("B").I32(0).Data);
    TCatReplaceItem Item;
    Item.Load(S);
    EXPECT_FALSE(Item.Visible());
    EXPECT_TRUE(Item.Predefinied());
}

// GetDisplaySymbol falls back to the symbol when no display symbol is stored, so it can't show
// whether Pack cleared anything; RawDisplaySymbol can. The comparison is case-sensitive: "abc"
// beside "ABC" is a different text and stays.
TEST(CatItem, PackClearsADisplaySymbolEqualToTheSymbolExactly) {
    struct {
        const char* Symbol;
        const char* Display;
        const char* After;
    } Cases[] = {{"ABC", "ABC", "ABC"}, {"ABC", "abc", "abc"}, {"ABC", "", "ABC"}};
    for (const auto& C : Cases) {
        TSDPCatItem Item;
        Item.SetSymbol(QString::fromLatin1(C.Symbol));
        Item.SetDisplaySymbol(QString::fromLatin1(C.Display));
        Item.Pack();
        EXPECT_EQ(Item.GetDisplaySymbol(), QString::fromLatin1(C.After));
        EXPECT_EQ(Item.RawDisplaySymbol().isEmpty(), QString::fromLatin1(C.Display) == QString::fromLatin1(C.Symbol) ||
                                                        !*C.Display);
    }
}

// Hidden entries are left out of the file, so saving and loading turns A, B, C into A, C. A copy
// in memory is not filtered and keeps all three.
TEST(CatItem, DocumentationViewerWritesOnlyEntriesVisibleToTheUser) {
    TCatDocViewerItem Item;
    Item.DocItems()->Insert(Doc("A", true));
    Item.DocItems()->Insert(Doc("B", false));
    Item.DocItems()->Insert(Doc("C", true));
    TObjectStream S;
    Item.Store(S);
    Fill(S, Bytes(S));
    TCatDocViewerItem Back;
    Back.Load(S);
    // The checks below index entries 0 and 1, so the test has to stop here if the count is wrong.
    ASSERT_EQ(Back.DocItems()->Count(), 2);
    EXPECT_EQ(Back.DocItems()->Doc(0)->Caption, "A");
    EXPECT_EQ(Back.DocItems()->Doc(1)->Caption, "C");
    EXPECT_TRUE(Back.DocItems()->Doc(0)->Is<TDocItem>());
    // The copy carries the entries.
    std::unique_ptr<TCatDocViewerItem> Copy(CopyObject(&Item));
    EXPECT_EQ(Copy->DocItems()->Count(), 3);
}

// The entry count comes from the file. -1 must raise EReadError rather than pass for an empty
// list, as everything after it would then be read from the wrong place.
TEST(CatItem, DocumentationViewerWithANegativeCountDoesNotLoad) {
    TObjectStream S;
    Fill(S, TBytes().I16(0).I32(1).Str("D").Str("").Str("").I32(-1).Data);
    TCatDocViewerItem Item;
    EXPECT_THROW(Item.Load(S), EReadError);
}

// The record has no fields for the display and pipe symbols, so Store packs them into the symbol
// text as symbol, TAB, display, "|", pipe: "S\tD|P". The item itself must show its separate
// symbols again afterwards.
TEST(CatItem, BillOfMaterialsPacksDisplayAndPipeSymbolsIntoTheSymbolString) {
    TMatCatItem Item;
    Item.SetSymbol(QStringLiteral("S"));
    Item.SetDisplaySymbol(QStringLiteral("D"));
    Item.PipeSymbol = QStringLiteral("P");
    TObjectStream S;
    Item.Store(S);
    EXPECT_EQ(Bytes(S), TBytes().I16(0).I32(1).Str(QStringLiteral("S\tD|P")).Str("").Str("").Data);
    // Restored after writing.
    EXPECT_EQ(Item.GetSymbol(), "S");
    EXPECT_EQ(Item.GetDisplaySymbol(), "D");

    struct {
        const char* Stored;
        const char* Symbol;
        const char* Display;
        const char* Pipe;
    } Cases[] = {{"S\tD|P", "S", "D", "P"}, {"S|P", "S", "S", "P"}, {"S", "S", "S", ""}};
    // Loading takes the pipe symbol from behind the "|" whether or not there is a TAB. "S|P" has
    // no display part, so the display symbol falls back to "S".
    for (const auto& C : Cases) {
        TObjectStream R;
        Fill(R, TBytes().I16(0).I32(1).Str(QString::fromLatin1(C.Stored)).Str("").Str("").Data);
        TMatCatItem Back;
        Back.Load(R);
        EXPECT_EQ(Back.GetSymbol(), QString::fromLatin1(C.Symbol)) << C.Stored;
        EXPECT_EQ(Back.GetDisplaySymbol(), QString::fromLatin1(C.Display)) << C.Stored;
        EXPECT_EQ(Back.GetPipeSymbol(), QString::fromLatin1(C.Pipe)) << C.Stored;
    }
}

// While CatItem is set, the getters return the referenced item's texts. Store mixes the two: the
// symbol comes from the target ("T") and the description from the item itself ("own text"), so the
// file doesn't contain what GetDescription returns at that moment.
TEST(CatItem, BillOfMaterialsAnswersForTheReferencedItem) {
    // Declared before Item so that it is destroyed after it, as Item refers to it.
    TSDPCatItem Target;
    Target.SetSymbol(QStringLiteral("T"));
    Target.SetDescription(QStringLiteral("target"));
    TMatCatItem Item;
    Item.SetSymbol(QStringLiteral("own"));
    Item.SetDescription(QStringLiteral("own text"));
    Item.CatItem = &Target;
    EXPECT_EQ(Item.GetSymbol(), "T");
    EXPECT_EQ(Item.GetDescription(), "target");
    // Written under the referenced item's symbol with its own texts; the reference is kept.
    TObjectStream S;
    Item.Store(S);
    EXPECT_EQ(Bytes(S), TBytes().I16(0).I32(1).Str("T").Str("own text").Str("").Data);
    EXPECT_EQ(Item.CatItem, &Target);
}

// The original has the state cisRenamed and position 99; the copy has 0 and -1, the values of a
// new item. The rest, including the removed flag and the picture symbol added by the derived
// class, is carried over.
TEST(CatItem, CopyKeepsTextsTypeAndFlagsButNotStateOrPosition) {
    TSDPPicCatItem Item;
    Item.SetSymbol(QStringLiteral("S"));
    Item.SetDisplaySymbol(QStringLiteral("Disp"));
    Item.SetDescription(QStringLiteral("d"));
    Item.SetProducer(QStringLiteral("p"));
    Item.SetPictureSymbol(QStringLiteral("pic"));
    Item.SetTyp(7);
    Item.SetRemoved(true);
    Item.SetState(cisRenamed);
    Item.SetStreamPos(99);
    std::unique_ptr<TSDPPicCatItem> Copy(CopyObject(&Item));
    EXPECT_EQ(Copy->GetSymbol(), "S");
    EXPECT_EQ(Copy->GetDisplaySymbol(), "Disp");
    EXPECT_EQ(Copy->GetDescription(), "d");
    EXPECT_EQ(Copy->GetProducer(), "p");
    EXPECT_EQ(Copy->GetPictureSymbol(), "pic");
    EXPECT_EQ(Copy->GetTyp(), 7);
    EXPECT_TRUE(Copy->Removed());
    EXPECT_EQ(Copy->State(), 0u);
    EXPECT_EQ(Copy->StreamPos(), -1);
}

// Trimming stops at the TAB: "  a b \t " loses two spaces in front and one behind, and keeps the
// space before the TAB. A general whitespace trim would remove the TAB as well.
TEST(CatItem, TextSettersTrimOnlySpaces) {
    TSDPCatItem Item;
    Item.SetSymbol(QStringLiteral("  a b \t "));
    EXPECT_EQ(Item.GetSymbol(), "a b \t");
    Item.SetDescription(QStringLiteral(" d "));
    EXPECT_EQ(Item.GetDescription(), "d");
}

// Setting by name must go through the same setters as code does: " K1 " arrives trimmed as "K1",
// which a direct write to the field would not give.
TEST(CatItem, PublishedPropertiesReachTheVirtualAccessors) {
    TSDPPicBloCatItem Item;
    SetPropValue(&Item, QStringLiteral("Symbol"), TValue(QStringLiteral(" K1 ")));
    SetPropValue(&Item, QStringLiteral("NeedOrder"), TValue(true));
    SetPropValue(&Item, QStringLiteral("BlockForPlanSymbol"), TValue(QStringLiteral("BP")));
    EXPECT_EQ(Item.GetSymbol(), "K1");
    EXPECT_TRUE(Item.NeedOrder());
    EXPECT_EQ(GetPropValue(&Item, QStringLiteral("BlockForPlanSymbol")).AsString(), "BP");
    EXPECT_EQ(GetPropValue(&Item, QStringLiteral("Typ")).AsInteger(), 0);
    EXPECT_TRUE(IsPublishedProp(&Item, QStringLiteral("DisplayProducer")));
}

// The line is "%P", the symbol brought to exactly six characters, and one space. "AB" gets four
// spaces of padding plus the closing one; "ABCDEFGH" is cut to "ABCDEF".
TEST(CatItem, SeriesMemberLineTextIsPaddedToSixCharacters) {
    struct {
        const char* Symbol;
        const char* Line;
    } Cases[] = {{"AB", "%PAB     "}, {"ABCDEFGH", "%PABCDEF "}, {"ABCDEF", "%PABCDEF "}};
    for (const auto& C : Cases) {
        TSeriesItem Member;
        Member.SetSymbol(QString::fromLatin1(C.Symbol));
        String Text;
        Member.GetLineText(0, 0, Text);
        EXPECT_EQ(Text, QString::fromLatin1(C.Line));
    }
}

// IsEmpty looks at the texts and not at Value: 5 alone leaves the item empty, and a description of
// "x" is enough to change that.
TEST(VarItem, BlankTextsMakeAnEmptyItemWhateverItsValue) {
    TVarItem Item;
    Item.Value = 5;
    EXPECT_TRUE(Item.IsEmpty());
    Item.SetDescription(QStringLiteral("x"));
    EXPECT_FALSE(Item.IsEmpty());
}

// The symbols go in as c, a, b, so a catalogue that sorted itself would show "a" first. The bounds
// and NumFp must survive in both layouts.
TEST(VarCat, KeepsInsertionOrderAndStoresItsBoundsSoTheyReadBack) {
    TVarCat Cat(nullptr);
    for (const char* S : {"c", "a", "b"}) {
        auto* V = new TVarItem();
        V->SetSymbol(QString::fromLatin1(S));
        Cat.AddItem(V);
    }
    EXPECT_EQ(Cat.GetItem(0)->GetSymbol(), "c");
    EXPECT_EQ(Cat.GetItem(2)->GetSymbol(), "b");
    Cat.MinValue = -30;
    Cat.MaxValue = 70;
    Cat.NumFp = 3;
    for (bool Layout16 : {false, true}) {
        TObjectStream S;
        if (Layout16) Cat.Store16(S);
        else Cat.Store(S);
        Fill(S, Bytes(S));
        TVarCat Back(nullptr);
        if (Layout16) Back.Load16(S);
        else Back.Load(S);
        ASSERT_EQ(Back.GetCount(), 3);
        EXPECT_EQ(Back.GetItem(0)->GetSymbol(), "c");
        EXPECT_EQ(Back.MinValue, -30);
        EXPECT_EQ(Back.MaxValue, 70);
        EXPECT_EQ(Back.NumFp, 3);
        // Ending at the stream's size shows that the reader took in everything the writer stored,
        // with nothing left over behind the items and bounds.
        EXPECT_EQ(S.GetPosition(), S.Stream()->Size());
    }
}

// The module is created without an owner, so the smart pointer's TFreeObject is what frees it.
// Each catalogue starts empty and unsorted with its own bounds and NumFp, while the symbol limit
// of 8 and the cleared System flag are common to all four.
TEST(VarCat, CommonDataModuleHoldsTheFourEmptyVariableCatalogues) {
    std::unique_ptr<TDM_DataCommon, TFreeObject> DM(Create<TDM_DataCommon>(nullptr));
    struct {
        TVarCat* Cat;
        const char* Caption;
        double Min, Max;
        int NumFp;
    } Cases[] = {{DM->VarTemp, "Zmienne - Temperatury", -30, 70, 3},
                 {DM->VarDim, "Zmienne - Wymiary", 0, 1000, 2},
                 {DM->VarGlobal, "Zmienne - Globalne", -10000000, 10000000, 3},
                 {DM->VarQpower, "Zmienne - Moce cieplne", 0, 1000, 2}};
    for (const auto& C : Cases) {
        // A null catalogue ends the test here, before the checks below dereference it.
        ASSERT_TRUE(C.Cat) << C.Caption;
        EXPECT_EQ(C.Cat->Caption, QString::fromUtf8(C.Caption));
        EXPECT_EQ(C.Cat->MinValue, C.Min);
        EXPECT_EQ(C.Cat->MaxValue, C.Max);
        EXPECT_EQ(C.Cat->NumFp, C.NumFp);
        EXPECT_EQ(C.Cat->MaxSymbolSize, 8);
        EXPECT_FALSE(C.Cat->System);
        EXPECT_EQ(C.Cat->GetCount(), 0);
        EXPECT_FALSE(C.Cat->Sorted());
    }
}
