#include "DrawTestSupport.h"

#include "drawing/config/DrawConfig.h"
#include "objects/windows/Progress.h"
#include "platform/core/StringTable.h"
#include "platform/system/MessageBox.h"

#include <gtest/gtest.h>

namespace {

// The special layers get their colours from the configuration: fixed ones make the bytes checkable.
struct TColours {
    TColor Pen, Brush, Frame;
    TColours() {
        TGlobalDrawConfig* C = GlobalDrawConfig();
        Pen = C->ConnectorPenColor;
        Brush = C->ConnectorBrushColor;
        Frame = C->GroupFrameColor;
        C->ConnectorPenColor = 0x11;
        C->ConnectorBrushColor = 0x22;
        C->GroupFrameColor = 0x33;
    }
    ~TColours() {
        TGlobalDrawConfig* C = GlobalDrawConfig();
        C->ConnectorPenColor = Pen;
        C->ConnectorBrushColor = Brush;
        C->GroupFrameColor = Frame;
    }
};

// An empty object list of a layer: count, limit 50, delta 10, Duplicates, spare byte.
#define NO_OBJECTS "00000000 32000000 0A000000 01 00"
#define ARIAL "0500 417269616C 0A000000 00 EE"

// A new drawing as Store writes it.
const char* const NewDrawingHex =
    "0000 00 01000080 007D0000 007D0000"       // name, type, Reserved1 (empty), limits
    "00000000 FFFFFFFF 00000000 00000000"      // first and last number (no object), Reserved2, 3
    "FFFFFFFF"                                 // no views
    "FFFFFFFF 0100 4C FFFFFFFF " ARIAL " DF0F 11000000 22000000 01000000 00 00 2500 " NO_OBJECTS  // "L"
    "FFFFFFFF 0100 47 FFFFFFFF " ARIAL " DF0F 33000000 FFFFFF00 01000000 00 00 2500 " NO_OBJECTS  // "G"
    "01000000 00000000 01000080"               // one user layer, zero position (none)
    "00000000 00000000 " ARIAL " DE0F 00000000 FFFFFF00 01000000 00 00 2500 " NO_OBJECTS;  // "0"

QByteArray Store(TVectPicture* P) {
    TObjectStream S;
    P->Store(S);
    return StreamBytes(S);
}

std::unique_ptr<TVectPicture> Load(const QByteArray& B) {
    TObjectStream R;
    FillStream(R, B);
    std::unique_ptr<TVectPicture> P(TVectPicture::Load(R));
    EXPECT_EQ(R.GetPosition(), B.size());
    return P;
}

TEST(PictureRecord, NewDrawingBytesAndReadBack) {
    TColours Colours;
    TVectPicture P;
    ASSERT_EQ(P.Layers.size(), 1u);
    EXPECT_EQ(P.CurLayer(), P.Layers.front());
    EXPECT_EQ(P.ActiveLayer, P.Layers.front());
    EXPECT_EQ(P.BaseLayer, P.Layers.front());
    EXPECT_TRUE(P.UndoEnabled());
    EXPECT_TRUE(P.RedoEnabled());
    const QByteArray B = Store(&P);
    EXPECT_EQ(B.toHex(), HexBytes(NewDrawingHex).toHex());

    auto L = Load(B);
    EXPECT_EQ(L->BaseLayer, L->Layers.front());
    EXPECT_EQ(L->ActiveLayer, L->BaseLayer);
    EXPECT_FALSE(L->UndoEnabled());  // a loaded drawing records no undo
    EXPECT_FALSE(L->StoreViews());
    EXPECT_EQ(L->ConnectorLayer->PenColor, 0x11);
    EXPECT_EQ(Store(L.get()).toHex(), B.toHex());
}

TEST(PictureRecord, ViewCountMinusOneAndZero) {
    TVectPicture P;
    QByteArray B = Store(&P);
    EXPECT_EQ(B.mid(2 + 1 + 7 * 4, 4).toHex(), QByteArray("ffffffff"));
    EXPECT_FALSE(Load(B)->StoreViews());

    P.SetStoreViews(true);
    B = Store(&P);
    EXPECT_EQ(B.mid(2 + 1 + 7 * 4, 4).toHex(), QByteArray("00000000"));
    auto L = Load(B);
    ASSERT_TRUE(L->StoreViews());
    EXPECT_TRUE(L->Views()->empty());

    auto* V = new TView();
    V->Name = QStringLiteral("Widok");
    V->Values[2] = 7;
    P.Views()->push_back(V);
    L = Load(Store(&P));
    ASSERT_EQ(L->Views()->size(), 1u);
    EXPECT_EQ(L->Views()->front()->Name, QStringLiteral("Widok"));
    EXPECT_EQ(L->Views()->front()->Values[2], 7);
    EXPECT_EQ(Store(L.get()), Store(&P));
}

TEST(PictureRecord, RoundTripWithObjectsGroupsAndLayersIsByteIdentical) {
    TVectPicture P;
    P.NameStr = QStringLiteral("Zawór");
    P.PictureType = 2;
    P.Reserved2 = 5;
    P.SetZeroPos(10, 20);
    TLayer* A = P.NewLayer(QStringLiteral("Rury"));
    auto* S1 = new TTestShape(1, 2, 3, 4);
    auto* S2 = new TTestShape(50, 60, 5, 5);
    auto* S3 = new TTestShape(-100, 0, 5, 5);
    P.BaseLayer->AddObject(S1);
    A->AddObject(S2);
    A->AddObject(S3);
    auto* Inner = new TTestGroup();
    S1->SetOwnerGroup(Inner);
    S2->SetOwnerGroup(Inner);
    auto* Outer = new TTestGroup();
    Inner->SetOwnerGroup(Outer);
    S3->SetOwnerGroup(Outer);
    P.GroupLayer->AddObject(Inner);
    P.GroupLayer->AddObject(Outer);
    const QByteArray B = Store(&P);
    auto L = Load(B);
    EXPECT_EQ(Store(L.get()).toHex(), B.toHex());
    EXPECT_EQ(L->NameStr, QStringLiteral("Zawór"));
    EXPECT_EQ(L->ZeroPosY, 20);
    ASSERT_EQ(L->Layers.size(), 2u);
    TLayer* LA = L->FindLayer(QStringLiteral("Rury"));
    ASSERT_TRUE(LA);
    // The nested group is rebuilt: its number is found on "G".
    auto* LInner = dynamic_cast<TTestGroup*>(L->GroupLayer->Objects->Obj(0));
    auto* LOuter = dynamic_cast<TTestGroup*>(L->GroupLayer->Objects->Obj(1));
    ASSERT_TRUE(LInner && LOuter);
    EXPECT_EQ(LInner->OwnerGroup, LOuter);
    EXPECT_EQ(L->BaseLayer->Objects->Obj(0)->OwnerGroup, LInner);
    EXPECT_EQ(LA->Objects->Obj(0)->OwnerGroup, LInner);
    EXPECT_EQ(LA->Objects->Obj(1)->OwnerGroup, LOuter);
    EXPECT_TRUE(LInner->Members.empty());  // the numbers are gone once resolved
}

TEST(PictureRecord, StoreWritesTheNumbersOfTheObjectsAsTheyAreNow) {
    // After an edit the numbers of the last store are stale: a member would be found at the wrong place.
    TVectPicture P;
    auto* First = new TTestShape(0, 0, 5, 5);
    auto* Member = new TTestShape(30, 30, 5, 5);
    P.BaseLayer->AddObject(First);
    P.BaseLayer->AddObject(Member);
    auto* G = new TTestGroup();
    Member->SetOwnerGroup(G);
    P.GroupLayer->AddObject(G);
    Store(&P);
    P.BaseLayer->AddObject(new TTestShape(90, 90, 5, 5));
    P.DeleteObject(First);
    auto L = Load(Store(&P));
    auto* LG = L->GroupLayer->Objects->Obj(0);
    ASSERT_EQ(LG->Dependents->Count(), 1);
    EXPECT_EQ(LG->DependentAt(0)->X, 30);
}

TEST(PictureRecord, CompactStoreDropsUserObjectsWhollyOutsideButNotSpecialOnes) {
    TVectPicture P;
    P.SetXLimit(20000);  // the area runs to x = 4000
    auto* Inside = new TTestShape(0, 0, 5, 5);
    auto* Touching = new TTestShape(3990, 0, 10, 5);  // its right edge lies on x = 4000
    auto* Outside = new TTestShape(4001, 0, 5, 5);
    for (TTestShape* S : {Inside, Touching, Outside}) P.BaseLayer->AddObject(S);
    auto* Conn = new TTestShape(9000, 0, 5, 5);
    Conn->ObjClass = okConnector;
    P.ConnectorLayer->AddObject(Conn);
    Conn->AttachDependent(Inside);  // a connector that connects something is stored
    auto* G = new TTestGroup();
    G->X = 9000;
    P.GroupLayer->AddObject(G);
    Inside->SetOwnerGroup(G);
    DrawState().ObjectCounter = 0;
    TObjectStream S;
    P.StoreCompact(S);
    EXPECT_EQ(P.BaseLayer->Objects->Count(), 2);  // the drawing lost it too: the area is all it has
    EXPECT_EQ(P.FirstObjectNo, 0);
    EXPECT_EQ(P.LastObjectNo, 3);
    EXPECT_EQ(DrawState().ObjectCounter, 4);
    auto L = Load(StreamBytes(S));
    EXPECT_EQ(L->BaseLayer->Objects->Count(), 2);
    EXPECT_EQ(L->BaseLayer->Objects->Obj(1)->X, 3990);
    EXPECT_EQ(L->ConnectorLayer->Objects->Count(), 1);
    EXPECT_EQ(L->GroupLayer->Objects->Count(), 1);
    DrawState().ObjectCounter = 0;
}

TEST(PictureRecord, LooseConnectorIsNotStoredButStaysInTheResultsRecord) {
    TVectPicture P;
    auto* Conn = new TTestShape(0, 0, 5, 5);
    Conn->ObjClass = okConnector;
    P.ConnectorLayer->AddObject(Conn);
    TObjectStream Ex;
    P.StoreEx(Ex);
    EXPECT_EQ(P.ConnectorLayer->Objects->Count(), 1);
    const QByteArray B = Store(&P);
    EXPECT_EQ(P.ConnectorLayer->Objects->Count(), 0);
    TVectPicture Empty;
    EXPECT_EQ(B, Store(&Empty));
    EXPECT_GT(StreamBytes(Ex).size(), B.size());
}

TEST(PictureRecord, ResultsRecordHasNoViewsAndFramesResultsLayers) {
    TVectPicture P;
    P.SetStoreViews(true);
    P.BaseLayer->SetNeedStoreForRes(true);
    P.BaseLayer->AddObject(new TTestShape(1, 2, 3, 4));
    P.Modified = true;
    TObjectStream S;
    P.StoreEx(S);
    const QByteArray B = StreamBytes(S);
    EXPECT_TRUE(P.Modified);
    EXPECT_EQ(B.mid(31, 4).toHex(), QByteArray("ffffffff"));
    // The shape in the third framing: code + 10000 (9700 + 10000 = 0x4CF4).
    EXPECT_TRUE(B.contains(HexBytes("01000000 32000000 0A000000 F44C0000")));
    EXPECT_FALSE(B.contains(HexBytes("01000000 32000000 0A000000 E4250000")));
}

TEST(PictureRecord, LimitsAreClampedTo32000) {
    TVectPicture P;
    TTestWindow W;
    P.SetXLimit(40000);
    EXPECT_EQ(P.XLimit(), 32000);
    QByteArray B = Store(&P);
    // A stream (or the host) with 40000 gives 32000 as well.
    B.replace(2 + 1 + 4, 4, HexBytes("409C0000"));
    B.replace(2 + 1 + 8, 4, HexBytes("409C0000"));
    auto L = Load(B);
    EXPECT_EQ(L->XLimit(), 32000);
    EXPECT_EQ(L->YLimit(), 32000);
    P.SetYLimit(1000);
    EXPECT_EQ(P.YLimit(), 1000);
}

TEST(PictureRecord, DuplicateLayerNameRaises20109) {
    TVectPicture P;
    P.Name = QStringLiteral("Rys1");
    P.NewLayer(QStringLiteral("A"));
    auto L = std::make_unique<TLayer>();
    L->SetName(QStringLiteral("A"));
    try {
        P.AddLayer(L.get());
        FAIL();
    } catch (const EGraphError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Na rysunku 'Rys1' jest już warstwa o nazwie 'A'."));
    }
    EXPECT_EQ(P.Layers.size(), 2u);
    EXPECT_EQ(L->Picture, nullptr);

    // A record with two layers of one name is refused the same way, and nothing is left behind.
    TVectPicture Q;
    Q.NewLayer(QStringLiteral("A"));
    Q.NewLayer(QStringLiteral("B"))->AddObject(new TTestShape(1, 1, 1, 1));
    QByteArray B = Store(&Q);
    const QByteArray NameB = HexBytes("0100 42");
    B.replace(B.indexOf(NameB), NameB.size(), HexBytes("0100 41"));
    TObjectStream R;
    FillStream(R, B);
    EXPECT_THROW(delete TVectPicture::Load(R), EGraphError);
}

TEST(PictureRecord, FirstUserLayerFiresCurLayerChange) {
    TVectPicture P;
    P.RemoveEmptyLayers();
    EXPECT_TRUE(P.Layers.empty());
    EXPECT_EQ(P.BaseLayer, nullptr);
    EXPECT_EQ(P.CurLayer(), nullptr);
    int Fired = 0;
    P.OnCurLayerChange = [&](TVectPicture*, TLayer* L) {
        ++Fired;
        EXPECT_EQ(L->GetName(), QStringLiteral("A"));
    };
    P.NewLayer(QStringLiteral("A"));
    P.NewLayer(QStringLiteral("B"));
    EXPECT_EQ(Fired, 1);
}

TEST(PictureRecord, EmptyGroupVanishesAndWithoutLayerZeroThereIsNoBase) {
    TVectPicture P;
    P.RemoveEmptyLayers();
    TLayer* A = P.NewLayer(QStringLiteral("A"));
    A->AddObject(new TTestShape(0, 0, 1, 1));
    P.GroupLayer->AddObject(new TTestGroup());
    auto L = Load(Store(&P));
    EXPECT_EQ(L->GroupLayer->Objects->Count(), 0);
    EXPECT_EQ(L->BaseLayer, nullptr);
    EXPECT_EQ(L->CurLayer(), L->Layers.front());

    // A layer named "0" becomes the base layer.
    TVectPicture Q;
    Q.RemoveEmptyLayers();
    Q.NewLayer(QStringLiteral("0"))->AddObject(new TTestShape(0, 0, 1, 1));
    auto M = Load(Store(&Q));
    ASSERT_TRUE(M->BaseLayer);
    EXPECT_EQ(M->BaseLayer->Id, 0);
}

// Groups whose only members are empty groups vanish with them, wherever the outer one stands in the
// list; a group with a drawing object in it stays. Read back, the drawing writes the same bytes again.
TEST(PictureRecord, GroupsEmptiedByEmptyMemberGroupsVanishInAnyOrder) {
    for (bool OuterFirst : {false, true}) {
        TVectPicture P;
        auto* Shape = new TTestShape(0, 0, 5, 5);
        P.BaseLayer->AddObject(Shape);
        auto* Kept = new TTestGroup();
        Shape->SetOwnerGroup(Kept);
        auto* Inner = new TTestGroup();
        auto* Middle = new TTestGroup();
        auto* Outer = new TTestGroup();
        Inner->SetOwnerGroup(Middle);
        Middle->SetOwnerGroup(Outer);
        const std::vector<TGraphObject*> Order =
            OuterFirst ? std::vector<TGraphObject*>{Outer, Kept, Middle, Inner} : std::vector<TGraphObject*>{Inner, Middle, Kept, Outer};
        for (TGraphObject* G : Order) P.GroupLayer->AddObject(G);
        auto L = Load(Store(&P));
        ASSERT_EQ(L->GroupLayer->Objects->Count(), 1) << OuterFirst;
        EXPECT_EQ(L->BaseLayer->Objects->Obj(0)->OwnerGroup, L->GroupLayer->Objects->Obj(0)) << OuterFirst;
        const QByteArray Once = Store(L.get());
        EXPECT_EQ(Store(Load(Once).get()), Once) << OuterFirst;
    }
}

TEST(PictureRecord, DamagedGroupNumbersMakeNoRing) {
    // Two groups naming each other, and one naming itself: no member loop comes out of it.
    TVectPicture P;
    P.BaseLayer->AddObject(new TTestShape(0, 0, 1, 1));
    auto* G1 = new TTestGroup();
    auto* G2 = new TTestGroup();
    P.GroupLayer->AddObject(G1);
    P.GroupLayer->AddObject(G2);
    P.BaseLayer->Objects->Obj(0)->SetOwnerGroup(G1);
    P.BaseLayer->AddObject(new TTestShape(5, 5, 1, 1));
    P.BaseLayer->Objects->Obj(1)->SetOwnerGroup(G2);
    G2->SetOwnerGroup(G1);
    QByteArray B = Store(&P);
    // G1 (number 0) lists a shape (2) and G2 (1), G2 the other shape (3); make G1 list itself too, and
    // G2 list G1.
    const QByteArray R1 = HexBytes("E6250000 00000000 0000 00000000 00000000 0000 00 02000000 02000000 01000000");
    const QByteArray R2 = HexBytes("E6250000 01000000 0000 00000000 00000000 0000 00 01000000 03000000");
    ASSERT_GE(B.indexOf(R1), 0);
    ASSERT_GE(B.indexOf(R2), 0);
    B.replace(B.indexOf(R1), R1.size(),
              HexBytes("E6250000 00000000 0000 00000000 00000000 0000 00 03000000 02000000 01000000 00000000"));
    B.replace(B.indexOf(R2), R2.size(), HexBytes("E6250000 01000000 0000 00000000 00000000 0000 00 02000000 03000000 00000000"));
    auto L = Load(B);
    auto* LG1 = L->GroupLayer->Objects->Obj(0);
    auto* LG2 = L->GroupLayer->Objects->Obj(1);
    EXPECT_EQ(LG2->OwnerGroup, LG1);
    EXPECT_EQ(LG1->OwnerGroup, nullptr);
    EXPECT_EQ(L->BaseLayer->Objects->Obj(0)->OwnerGroup, LG1);
    EXPECT_EQ(L->BaseLayer->Objects->Obj(1)->OwnerGroup, LG2);
}

TEST(PictureRecord, AnEmptyGroupInsideAnotherLeavesItWhenItGoes) {
    TVectPicture P;
    P.BaseLayer->AddObject(new TTestShape(0, 0, 1, 1));
    auto* Outer = new TTestGroup();
    auto* Empty = new TTestGroup();
    P.GroupLayer->AddObject(Outer);
    P.GroupLayer->AddObject(Empty);
    P.BaseLayer->Objects->Obj(0)->SetOwnerGroup(Outer);
    Empty->SetOwnerGroup(Outer);
    auto L = Load(Store(&P));
    ASSERT_EQ(L->GroupLayer->Objects->Count(), 1);
    EXPECT_EQ(L->GroupLayer->Objects->Obj(0)->Dependents->Count(), 1);
}

TEST(PictureRecord, TruncatedRecordIsAnErrorAtEveryLength) {
    TVectPicture P;
    P.SetStoreViews(true);
    P.Views()->push_back(new TView());
    P.BaseLayer->AddObject(new TTestShape(1, 2, 3, 4));
    auto* G = new TTestGroup();
    P.GroupLayer->AddObject(G);
    P.BaseLayer->Objects->Obj(0)->SetOwnerGroup(G);
    const QByteArray B = Store(&P);
    // Every shorter record is refused; the sanitiser sees whether a half-built drawing was left behind.
    for (int Cut = 0; Cut < B.size(); ++Cut) {
        TObjectStream R;
        FillStream(R, B.left(Cut));
        EXPECT_THROW(delete TVectPicture::Load(R), Exception) << Cut;
    }
}

// The legacy record: the user layer's first shape carries the group's key 7, the second none.
TEST(PictureRecord, LegacyRecordAttachesMembersByGroupKey) {
    auto Layer = [](const char* Name, const char* Objects) {
        return HexBytes(Name) + HexBytes(
                   "0080"                                  // order: empty
                   "05 417269616C 0000000000000000000000000000000000000000000000000000"
                   "0A00 00 01 01 00 01 DF0F 00000000 FFFFFF00 0100 00 00") +
               (Objects ? HexBytes("01 00") + HexBytes(Objects) : HexBytes("00 00"));
    };
    const char* GroupObjects =
        "0100 0A00 0A00"                                          // count 1, limit, delta
        "E625 00000000 0700 FF 00000000 00000000 0000"              // the group (code 9702), key 7
        "01 00";
    const char* UserObjects =
        "0200 0A00 0A00"
        "E425 01000000 0700 FF 05000000 06000000 0000"              // shape with key 7
        "E425 02000000 FFFF 03 07000000 08000000 0000"              // shape without group
        "01 00";
    const QByteArray Bytes = HexBytes("05 52797331 30 007D0000 409C0000") + Layer("01 4C", nullptr) +
                             Layer("01 47", GroupObjects) + HexBytes("0100 0A000000 14000000") +
                             Layer("01 30", UserObjects);
    TObjectStream R;
    FillStream(R, Bytes);
    std::unique_ptr<TVectPicture> P(TVectPicture::Load16(R));
    EXPECT_EQ(R.GetPosition(), Bytes.size());
    EXPECT_EQ(P->NameStr, QStringLiteral("Rys10"));
    EXPECT_EQ(P->YLimit(), 32000);
    EXPECT_EQ(P->ZeroPosX, 10);
    ASSERT_EQ(P->Layers.size(), 1u);
    TLayer* U = P->Layers.front();
    ASSERT_EQ(U->Objects->Count(), 2);
    ASSERT_EQ(P->GroupLayer->Objects->Count(), 1);
    TGraphObject* G = P->GroupLayer->Objects->Obj(0);
    EXPECT_EQ(U->Objects->Obj(0)->OwnerGroup, G);
    EXPECT_EQ(U->Objects->Obj(1)->OwnerGroup, nullptr);
    EXPECT_EQ(U->Objects->Obj(1)->Style, 3);
    EXPECT_EQ(G->OwnerGroup, nullptr);  // its own key does not make it its own member
    EXPECT_EQ(U->Objects->Obj(0)->OwnerGroupIndex, -1);
    EXPECT_EQ(P->BaseLayer, U);  // named "0"
    EXPECT_FALSE(P->UndoEnabled());
    // Written again in the current layout it reads back the same.
    const QByteArray B = Store(P.get());
    auto L = Load(B);
    EXPECT_EQ(L->Layers.front()->Objects->Obj(0)->OwnerGroup, L->GroupLayer->Objects->Obj(0));
    EXPECT_EQ(Store(L.get()), B);
}

}  // namespace
