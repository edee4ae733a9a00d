// The stored forms of the pipe and insulation classes: hand-checked records of both layouts, read and
// written again unchanged, and what each layout leaves out.
#include "PipeTestSupport.h"
#include "TestSupport.h"

#include "catalog/Cat.h"
#include "objects/StreamRegistry.h"

#include <QtEndian>

namespace {

// Base record of layout A (Typ 2, visible, symbol "R", no description, producer or picture).
#define PIPE_BASE_A "0200 01000000 010052" NOSTR NOSTR NOSTR
// The row of SmallPipe in layout A: "16x2", no catalogue number, DngInd 0, Dnom 10, Dout, Dins, eight empty
// Doubles, flags NeedOrder | NotRecommend.
#define PIPE_ROW_A "0400 31367832" NOSTR "00 0a000000" D_0_016 D_0_012 E8 E8 E8 E8 E8 E8 E8 E8 "0101"
#define EMPTY_CAT "00000000 00000000 0a000000"

// N nil texts.
QByteArray Nil(int N) { return QByteArray(2 * N, '\0'); }

const QByteArray SmallPipeA = Hex(PIPE_BASE_A
                                  "0100 46"                              // family "F"
                                  NOSTR                                  // material
                                  "46000000" E4 E4 E4                    // TRmax 70, the others empty
                                  D_1 E8 E8 E8 E8 E8 E8 E8 E8 D_7E_6     // PRmax 1, Pmax ... MH empty, k
                                  "ac030000" E8 D_1_1                    // Ro 940, Lambda, BetaConn 1.1
                                  E4 E4 E4                               // PipesConn, AccessConn, DnCollarMin
                                  "2400 01000000"                        // heating + floor, DnSet {0}
                                  "01000000" PIPE_ROW_A                  // one row
                                  "0100 50") +                           // ConnSystem: "P", then 79 nil texts
                            Nil(79) + Hex(EMPTY_CAT EMPTY_CAT EMPTY_CAT EMPTY_CAT);

// Layout B: Typ, symbol, description, producer; k, Ro, Lambda (empty), BetaConn, DnSet, the six heat
// values (empty), PipesConn 0xFFFF, DnCollarMin 0x8000, family; the 49-byte rows; the texts.
const QByteArray SmallPipeB = Hex("0200 010052" NOSTR NOSTR R_7E_6 "ac03" R48E R_1_1 "01000000" R48E R48E R48E R48E
                                  R48E R48E "ffff 0080 0100 46"
                                  "0100 0100 3100"                       // one row of 49 bytes
                                  "0000 0a00" R_0_016 R_0_012 R48E R48E R48E "000000000000000000000000000000"
                                  "0100 50") +
                            Nil(79);

}  // namespace

TEST(PipeLayout, PipeItemLayoutA) {
    auto P = SmallPipe();
    EXPECT_EQ(H(RecordA(P.get())), H(SmallPipeA));
    auto Read = FromA<TCatPipeItem>(SmallPipeA);
    EXPECT_EQ(Read->GetSymbol(), "R");
    EXPECT_EQ(Read->Family(), "F");
    EXPECT_EQ(Read->TRmax, 70);
    EXPECT_EQ(Read->Tmax, EmptyInt);
    EXPECT_EQ(Read->k, 7e-6);
    EXPECT_EQ(Read->Ro, 940);
    EXPECT_EQ(Read->Lambda, EmptyFloat);
    EXPECT_EQ(Read->PipeFlags, ppCHInst | ppFloorInst);
    ASSERT_EQ(Read->DnCount(), 1);
    TPipeDnItem* Row = Read->DnRow(0);
    EXPECT_EQ(Row->Owner, Read.get());
    EXPECT_EQ(Row->Symbol(), "16x2");
    EXPECT_EQ(Row->Dnom, 10);
    EXPECT_TRUE(Row->NeedOrder());
    EXPECT_FALSE(Row->Removed());
    EXPECT_TRUE(Row->NotRecommend());
    EXPECT_EQ(Read->ConnSystem(0, 0), "P");
    EXPECT_TRUE(Read->ConnSystem(0, 1).isNull()) << "a nil text stays nil";
    EXPECT_EQ(Read->DztCat()->GetCount(), 0);
    EXPECT_EQ(H(RecordA(Read.get())), H(SmallPipeA));
}

TEST(PipeLayout, PipeItemLayoutB) {
    auto P = SmallPipe();
    EXPECT_EQ(H(RecordB(P.get())), H(SmallPipeB));
    auto Read = FromB<TCatPipeItem>(SmallPipeB);
    EXPECT_EQ(Read->GetTypProp(), PipeTypPlastic);
    EXPECT_NEAR(Read->k, 7e-6, 1e-17);
    EXPECT_EQ(Read->Ro, 940);
    EXPECT_NEAR(Read->BetaConn, 1.1, 1e-11);
    EXPECT_EQ(Read->PipesConn, EmptyInt);
    EXPECT_EQ(Read->DnCollarMin, EmptyInt);
    EXPECT_EQ(Read->Family(), "F");
    ASSERT_EQ(Read->DnCount(), 1);
    EXPECT_EQ(Read->DnRow(0)->DngInd, 0);
    EXPECT_EQ(Read->DnRow(0)->Dnom, 10);
    EXPECT_NEAR(Read->DnRow(0)->Dins, 0.012, 1e-13);
    // What layout B does not carry stays empty.
    EXPECT_EQ(Read->DnRow(0)->Symbol(), "");
    EXPECT_EQ(Read->DnRow(0)->Flags, 0);
    EXPECT_EQ(Read->TRmax, EmptyInt);
    EXPECT_EQ(Read->PRmax, EmptyFloat);
    EXPECT_EQ(Read->Material(), "");
    EXPECT_EQ(Read->ConnSystem(0, 0), "P");
    for (TCat* Sub : {Read->DztCat(), Read->FittCat(), Read->ConnCat(), Read->SetsCat()}) EXPECT_EQ(Sub->GetCount(), 0);
    EXPECT_EQ(H(RecordB(Read.get())), H(SmallPipeB)) << "a legacy record written reads back unchanged";
}

// A legacy row with an empty DN index and an empty Dnom, and a legacy item with a PipesConn of 2.
TEST(PipeLayout, LegacyEmptyCodes) {
    const QByteArray Record = Hex("0100 010053" NOSTR NOSTR R48E "0080" R48E R48E "00000000" R48E R48E R48E R48E R48E
                                  R48E "0200 4100" NOSTR
                                  "0100 0100 3100"
                                  "0080 0080" R48E R48E R48E R48E R48E "000000000000000000000000000000") +
                            Nil(80);
    auto Read = FromB<TCatPipeItem>(Record);
    EXPECT_EQ(Read->Ro, EmptyInt);
    EXPECT_EQ(Read->PipesConn, 2);
    EXPECT_EQ(Read->DnCollarMin, 65);
    ASSERT_EQ(Read->DnCount(), 1);
    EXPECT_EQ(Read->DnRow(0)->DngInd, 255);
    EXPECT_EQ(Read->DnRow(0)->Dnom, EmptyInt);
    EXPECT_TRUE(Read->DnRow(0)->IsEmpty());
    EXPECT_EQ(H(RecordB(Read.get())), H(Record));
}

TEST(PipeLayout, RowLimitsThatAreNotStored) {
    auto Read = FromA<TCatPipeItem>(SmallPipeA);
    TPipeDnItem* Row = Read->DnRow(0);
    EXPECT_EQ(Row->WminCyr, 0.2);
    EXPECT_EQ(Row->WmaxCyr, 1.0);
    EXPECT_EQ(Row->RmaxH2O, 3500);
    EXPECT_EQ(Row->RmaxCyr, 150);
    TStreamableObject* Copy = nullptr;
    Row->CopyTo(Copy);
    std::unique_ptr<TStreamableObject> Owned(Copy);
    auto* C = static_cast<TPipeDnItem*>(Copy);
    EXPECT_EQ(C->WminCyr, 0);
    EXPECT_EQ(C->WmaxCyr, 0);
    EXPECT_EQ(C->RmaxH2O, 0);
    EXPECT_EQ(C->RmaxCyr, 0);
    EXPECT_EQ(C->Dins, 0.012);
    EXPECT_EQ(C->Flags, pdNeedOrder | pdNotRecommend);
    auto Legacy = FromB<TCatPipeItem>(SmallPipeB);
    EXPECT_EQ(Legacy->DnRow(0)->WmaxCyr, 0) << "a legacy row has none";
}

// A damaged count of rows is refused before anything is made.
TEST(PipeLayout, RowCountsBeyondTheBytesAreDamage) {
    QByteArray A = SmallPipeA;
    const QByteArray One = Hex("01000000" "0400 31367832");
    const qsizetype At = A.indexOf(One);
    ASSERT_GT(At, 0);
    A.replace(At, 4, Hex("ffffff7f"));
    TObjectStream S;
    Fill(S, A);
    TCatPipeItem P;
    EXPECT_THROW(P.Load(S), EObjectStream);
    QByteArray B = SmallPipeB;
    const qsizetype AtB = B.indexOf(Hex("0100 0100 3100"));
    B.replace(AtB, 2, Hex("ff7f"));
    TObjectStream S16;
    Fill(S16, B);
    TCatPipeItem P16;
    EXPECT_THROW(P16.Load16(S16), EObjectStream);
}

// The pipe item with an armature catalogue inside: written with its class codes and end positions, read
// back with the valve answering from the pipe's rows.
TEST(PipeLayout, EmbeddedArmatureCatalogue) {
    auto P = SmallPipe();
    auto* V = new TCatDztKvItem;
    V->SetSymbol("ZK");
    V->SetUsageFlags(3);  // what a valve of a heating pipe has
    V->SetConnType(1, 10);
    V->SetConnType(2, 10);
    V->SetDnSet(1);
    auto* Row = new TDztKvDNItem;
    Row->Kv = 4.0;
    V->InsertRow(0, Row);
    P->DztCat()->AddItem(V);
    TObjectStream S;
    S.WriteObject(P.get());
    const QByteArray Bytes = ::Bytes(S);
    // The catalogue is the last part: count 1, capacity, 10, then the end position of the valve's record
    // (the end of the stream) and its code 311.
    const qsizetype At = Bytes.size() - RecordA(V).size() - 8;
    auto Int32At = [&](qsizetype P) { return qFromLittleEndian<qint32>(Bytes.constData() + P); };
    EXPECT_EQ(Int32At(At - 12), 1);
    EXPECT_EQ(Int32At(At), Bytes.size());
    EXPECT_EQ(Int32At(At + 4), 311);
    Fill(S, Bytes);
    std::unique_ptr<TStreamableObject> O(S.ReadObject());
    auto* Read = dynamic_cast<TCatPipeItem*>(O.get());
    ASSERT_TRUE(Read);
    ASSERT_EQ(Read->DztCat()->GetCount(), 1);
    Read->ResolveLinks(nullptr);
    auto* Valve = dynamic_cast<TCatDztKvItem*>(Read->DztCat()->GetItem(0));
    ASSERT_TRUE(Valve);
    EXPECT_EQ(Valve->GetPipeItem(), static_cast<TDztPipeHost*>(Read));
    EXPECT_EQ(Valve->GetDn(0), 10) << "DN of the pipe's row";
    EXPECT_EQ(Valve->GetPipeSymbol(), "R");
    TObjectStream Again;
    Again.WriteObject(Read);
    EXPECT_EQ(H(::Bytes(Again)), H(Bytes));
}

TEST(PipeLayout, InsulationItemLayoutA) {
    const QByteArray Expected = Hex("0000 01000000 010049" NOSTR NOSTR NOSTR
                                    "b81e85eb51b89e3f" E8 E8 E8 E8 E8 E8 E8 E8 "0000000000004e40" E8 E8  // A0_L1 0.03 ... RoL1 60
                                    "0200 5045" NOSTR NOSTR                                      // "PE", "", ""
                                    "5f000000" E4 E4 E4 "1400"                                   // TRmax 95, flags
                                    "01000000"                                                   // one row
                                    "0100 41" NOSTR "3bdf4f8d976e923f" "3bdf4f8d976e823f" E8 E8 E8 E8 E8
                                    "4000");                                                     // NotRecommend
    TCatInsulItem I;
    I.SetSymbol("I");
    I.A0_L1 = 0.03;
    I.RoL1 = 60;
    I.SetMaterialL1(" PE ");
    I.TRmax = 95;
    I.InsulFlags = piCHInst | piH2OHWWInst;
    auto* Row = new TInsulDnItem;
    Row->SetSymbol("A");
    Row->SetDinsmm(18);
    Row->SetG1mm(9);
    Row->SetNotRecommend(true);
    I.InsertDnRow(0, Row);
    EXPECT_EQ(H(RecordA(&I)), H(Expected));
    auto Read = FromA<TCatInsulItem>(Expected);
    EXPECT_EQ(Read->MaterialL1(), "PE");
    EXPECT_EQ(Read->A1_L1, EmptyFloat);
    EXPECT_EQ(Read->Tmin, EmptyInt);
    ASSERT_EQ(Read->DnCount(), 1);
    EXPECT_EQ(Read->DnRow(0)->G2, EmptyFloat);
    EXPECT_EQ(Read->DnRow(0)->G1mm(), 9);
    EXPECT_TRUE(Read->DnRow(0)->NotRecommend());
    EXPECT_EQ(H(RecordA(Read.get())), H(Expected));
    // Layout B is the base record's.
    EXPECT_EQ(H(RecordB(Read.get())), H(Hex("0000 010049" NOSTR NOSTR)));
}

TEST(PipeLayout, InsulationMillimetresAndEmptyRows) {
    TInsulDnItem Row;
    EXPECT_TRUE(Row.IsEmpty());
    Row.SetG2mm(30);
    EXPECT_EQ(Row.G2, 0.03);
    EXPECT_FALSE(Row.IsEmpty());
    Row.SetG2mm(EmptyFloat);
    EXPECT_EQ(Row.G2, EmptyFloat) << "the empty value is kept";
    EXPECT_EQ(Row.G2mm(), EmptyFloat);
    TCatInsulItem I;
    I.InsertDnRow(0, new TInsulDnItem);
    auto* Kept = new TInsulDnItem;
    Kept->Price = 2;
    I.InsertDnRow(1, Kept);
    I.InsertDnRow(2, new TInsulDnItem);
    I.Pack();
    ASSERT_EQ(I.DnCount(), 1);
    EXPECT_EQ(I.DnRow(0)->Price, 2);
    TStreamableObject* Copy = nullptr;
    I.CopyTo(Copy);
    std::unique_ptr<TStreamableObject> Owned(Copy);
    EXPECT_EQ(H(RecordA(Copy)), H(RecordA(&I)));
}

// Packing removes empty rows wherever they are and rebuilds the set of rows; a copy is the same record
// with its own rows and catalogues, each knowing the copy.
TEST(PipeLayout, PackAndCopy) {
    auto P = SmallPipe();
    P->InsertDnRow(0, new TPipeDnItem);
    auto* Second = new TPipeDnItem;
    Second->Dnom = 15;
    P->InsertDnRow(5, Second);
    P->InsertDnRow(5, new TPipeDnItem);
    P->DnSet = 0;
    P->Pack();
    ASSERT_EQ(P->DnCount(), 2);
    EXPECT_EQ(P->DnomAt(0), 10);
    EXPECT_EQ(P->DnomAt(1), 15);
    EXPECT_EQ(P->DnSet, 3);
    P->DztCat()->AddItem(new TCatDztKvItem);
    TStreamableObject* Copy = nullptr;
    P->CopyTo(Copy);
    std::unique_ptr<TStreamableObject> Owned(Copy);
    auto* C = static_cast<TCatPipeItem*>(Copy);
    EXPECT_EQ(H(RecordA(C)), H(RecordA(P.get())));
    EXPECT_EQ(C->DnRow(0)->Owner, C);
    EXPECT_NE(C->DztCat(), P->DztCat());
    EXPECT_EQ(C->DztCat()->OwnerItem, C);
    EXPECT_EQ(C->DztCat()->GetCount(), 1);
    EXPECT_EQ(C->DztCat()->Id, DztCatId);
    EXPECT_EQ(C->FittCat()->Caption, "Katalog kształtek związanych z rurami");
    EXPECT_EQ(C->ConnCat()->Id, ConnCatId);
    EXPECT_EQ(C->SetsCat()->Id, SetsCatId);
}

TEST(PipeLayout, RegisteredClasses) {
    EXPECT_EQ(TCatPipeItem::ClassRegCode(), 301u);
    EXPECT_EQ(TCatInsulItem::ClassRegCode(), 309u);
    for (TStreamableObject* O : std::initializer_list<TStreamableObject*>{new TCatPipeItem, new TCatInsulItem}) {
        std::unique_ptr<TStreamableObject> Owned(O);
        TObjectStream S;
        S.WriteObject(O);
        Fill(S, ::Bytes(S));
        std::unique_ptr<TStreamableObject> Back(S.ReadObject());
        ASSERT_TRUE(Back);
        EXPECT_EQ(Back->GetRegCode(), O->GetRegCode());
    }
}
