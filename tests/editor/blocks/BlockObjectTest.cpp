// Block objects: their records as an independent script writes them (records_block_objects.py, its
// output in data/records_block_objects.txt), a block placed in a drawing (inserted, moved, scaled and
// undone), its connection points found through the drawing's connection queue, its painting by pixels
// at two scales, turning and mirroring, and a block whose drawing uses itself.
#include "BlockTestSupport.h"
#include "RecordFixtures.h"

#include "catalog/Cat.h"
#include "drawing/DimObject.h"
#include "drawing/DrawState.h"
#include "drawing/LabelObjects.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/Undo.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "editor/blocks/BlockObject.h"
#include "platform/windows/TestServices.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

struct TScriptRecord {
    QString Layout, Name;
    QByteArray Bytes;
};

std::vector<TScriptRecord> ScriptRecords() {
    QFile F(QStringLiteral(":/tests/data/records_block_objects.txt"));
    EXPECT_TRUE(F.open(QIODevice::ReadOnly));
    std::vector<TScriptRecord> R;
    for (const QByteArray& Line : F.readAll().split('\n')) {
        const QList<QByteArray> Parts = Line.trimmed().split(' ');
        if (Parts.size() == 3) R.push_back({QString::fromLatin1(Parts[0]), QString::fromLatin1(Parts[1]), QByteArray::fromHex(Parts[2])});
    }
    return R;
}

QByteArray Script(const char* Layout, const char* Name) {
    for (const TScriptRecord& R : ScriptRecords())
        if (R.Layout == QLatin1String(Layout) && R.Name == QLatin1String(Name)) return R.Bytes;
    ADD_FAILURE() << "no record " << Layout << " " << Name;
    return {};
}

// A valve: a bar from (-10, 0) to (10, 0) with a stem up at its middle; connection points at both ends
// (the left one for labels only), a rotation point and both mirror variants.
TBlock* MakeValve(TCat& Cat, const char* Symbol = "ZAW") {
    auto* B = new TBlock();
    B->SetSymbol(QString::fromLatin1(Symbol));
    TLayer* L = B->Picture->FindLayerById(0);
    L->AddObject(new TLineObject(-10, 0, 10, 0));
    L->AddObject(new TLineObject(0, 0, 0, -8));
    auto* Left = new TConnectionPointObject(-10, 0);
    Left->Order = 1;
    Left->RelatedClass = okLabel;
    auto* Right = new TConnectionPointObject(10, 0);
    Right->Order = 2;
    Right->RelatedClass = 5;  // pipes (lines)
    L->AddObject(Left);
    L->AddObject(Right);
    L->AddObject(new TRotatePointObject(0, -12));
    B->SetHasMirrorV(true);
    B->SetHasMirrorH(true);
    B->SetSmoothRotation(true);
    B->PrepareBlock();
    Cat.AddItem(B);
    return B;
}

// A drawing whose block catalogue holds the valve, undo on.
struct TPlan {
    TCat Cat{nullptr};
    TBlock* Valve;
    TVectPicture Picture;
    TPlan() {
        Valve = MakeValve(Cat);
        Cat.ResolveLinks();
        Picture.BlockCatalogue = &Cat;
        Picture.EnableUndo(true, true);
    }
    TBlockObject* Insert(Integer X, Integer Y) {
        auto* O = new TBlockObject(X, Y);
        Picture.BaseLayer->AddObject(O);
        O->SetBlockSymbol(QStringLiteral(" ZAW "));
        return O;
    }
    QByteArray Bytes() {
        TObjectStream S;
        Picture.Store(S);
        return StreamBytes(S);
    }
};

// ---- records ----

TEST(BlockObjectRecords, TheScriptsRecordsReadAndWriteBackInBothLayouts) {
    struct TWant {
        const char* Name;
        Integer X, Y;
        bool H, V;
        double Angle;
        const char* Symbol;
    } Wants[] = {
        {"plain", 100, 50, false, false, 0, "ZAW"},
        {"turned", -300, 7000, true, false, 0.5, "ZAWÓR ĄĘ"},
        {"mirrored", 0, 0, true, true, -1.25, "GP_RES"},
        {"nosymbol", 16000, -16000, false, true, 0, ""},
    };
    for (const TWant& W : Wants) {
        SCOPED_TRACE(W.Name);
        for (const char* Layout : {"current", "ex"}) {
            const bool Ex = QLatin1String(Layout) == QLatin1String("ex");
            const QByteArray Bytes = Script(Layout, W.Name);
            TObjectStream S;
            FillStream(S, Bytes);
            std::unique_ptr<TStreamableObject> O(Ex ? S.ReadObjectEx() : S.ReadObject());
            EXPECT_EQ(S.GetPosition(), Bytes.size());
            auto* B = dynamic_cast<TBlockObject*>(O.get());
            ASSERT_NE(B, nullptr);
            EXPECT_EQ(B->ObjClass, okBlockObject);
            EXPECT_EQ(B->X, W.X);
            EXPECT_EQ(B->Y, W.Y);
            EXPECT_EQ(B->MirrorH, W.H);
            EXPECT_EQ(B->MirrorV, W.V);
            EXPECT_DOUBLE_EQ(B->Angle, W.Angle);
            EXPECT_DOUBLE_EQ(B->AngleSin, std::sin(W.Angle));
            // The results layout carries no symbol: read back, the object names no block.
            EXPECT_EQ(B->BlockSymbol, Ex ? QString() : QString::fromUtf8(W.Symbol));
            EXPECT_EQ(B->Block, NoBlock());
            TObjectStream Out;
            if (Ex) Out.WriteObjectEx(B);
            else Out.WriteObject(B);
            EXPECT_EQ(H(StreamBytes(Out)), H(Bytes));
        }
    }
}

TEST(BlockObjectRecords, AShortOrDamagedRecordIsRefused) {
    const QByteArray Full = Script("current", "turned");
    for (int Cut : {int(Full.size()) - 1, int(Full.size()) - 9, 4 + 19 + 1}) {
        SCOPED_TRACE(Cut);
        TObjectStream S;
        FillStream(S, Full.left(Cut));
        EXPECT_ANY_THROW(std::unique_ptr<TStreamableObject>(S.ReadObject()));
    }
    // A non-finite angle would poison every turned coordinate: it reads as no turn.
    QByteArray Nan = Script("current", "plain");
    const double N = std::nan("");
    Nan.replace(4 + 17 + 2, 8, QByteArray(reinterpret_cast<const char*>(&N), 8));
    TObjectStream S;
    FillStream(S, Nan);
    std::unique_ptr<TStreamableObject> O(S.ReadObject());
    EXPECT_EQ(static_cast<TBlockObject*>(O.get())->Angle, 0);
}

TEST(BlockObjectRecords, ADrawingWithBlockObjectsFindsItsBlocksAndWritesItsBytes) {
    const QByteArray Bytes = Script("drawing", "plan");
    TObjectStream S;
    FillStream(S, Bytes);
    std::unique_ptr<TVectPicture> P(TVectPicture::Load(S));
    EXPECT_EQ(S.GetPosition(), Bytes.size());
    P->ResolveAfterLoad();
    TCat Cat(nullptr);
    TBlock* Valve = MakeValve(Cat);
    Cat.ResolveLinks();
    P->BlockCatalogue = &Cat;
    P->RelinkBlocks();
    TLayer* L = P->FindLayerById(0);
    ASSERT_EQ(L->Objects->Count(), 3);
    auto* A = dynamic_cast<TBlockObject*>(L->Objects->Obj(1));
    auto* B = dynamic_cast<TBlockObject*>(L->Objects->Obj(2));
    ASSERT_TRUE(A && B);
    EXPECT_EQ(A->Block, Valve);
    EXPECT_EQ(B->Block, Valve->VMirrorVariant);
    TObjectStream Out;
    P->Store(Out);
    EXPECT_EQ(H(StreamBytes(Out)), H(Bytes));
}

// ---- in a drawing ----

TEST(BlockObjectInDrawing, InsertedMovedScaledAndUndone) {
    TPlan F;
    const QByteArray Empty = F.Bytes();
    TBlockObject* O = F.Insert(100, 100);
    EXPECT_EQ(O->Block, F.Valve);
    EXPECT_EQ(O->BlockSymbol, QStringLiteral("ZAW"));  // trimmed
    // The insertion as one undo step (what pasting or the object factory records).
    auto* Paste = F.Picture.NewUndoPaste(1);
    Paste->Objects.push_back(O);
    F.Picture.UndoList->Add(Paste);
    DrawState().CurrentUndoPaste = nullptr;
    const QByteArray Inserted = F.Bytes();

    // Moved by the selection, recorded.
    F.Picture.SelectObject(O, false);
    auto* Move = new TUndoMove(1);
    Move->AddSelection(&F.Picture);
    F.Picture.BeginMove();
    for (TGraphObject* S : F.Picture.Selection) S->MoveBy(30, -20);
    F.Picture.EndMove();
    Move->DX = -30;
    Move->DY = 20;
    F.Picture.UndoList->Add(Move);
    EXPECT_EQ(O->X, 130);
    EXPECT_EQ(O->Y, 80);
    // The box follows: the valve's extents around the new place.
    EXPECT_TRUE(O->TouchesRect(119, 79, 121, 81));
    EXPECT_FALSE(O->TouchesRect(100, 100, 105, 105));

    const QByteArray Moved = F.Bytes();

    F.Picture.DeselectAll();
    F.Picture.UndoList->Undo();
    EXPECT_EQ(H(F.Bytes()), H(Inserted));
    F.Picture.UndoList->Undo();
    EXPECT_EQ(H(F.Bytes()), H(Empty));
    EXPECT_EQ(F.Picture.BaseLayer->Objects->Count(), 0);
    F.Picture.RedoList->Redo();
    EXPECT_EQ(H(F.Bytes()), H(Inserted));
    F.Picture.RedoList->Redo();
    EXPECT_EQ(H(F.Bytes()), H(Moved));

    // Scaled with the drawing: the insertion point scales, the symbol keeps its size. The scaling records
    // no step and the earlier steps would put the object back by unscaled offsets, so both lists go.
    EXPECT_TRUE(F.Picture.ScaleObjects(0.5));
    EXPECT_EQ(O->X, 65);
    EXPECT_EQ(O->Y, 40);
    EXPECT_EQ(O->Block->Extents, F.Valve->Extents);
    EXPECT_TRUE(F.Picture.ScaleObjects(2));
    EXPECT_EQ(H(F.Bytes()), H(Moved));
    EXPECT_EQ(F.Picture.UndoList->Count(), 0);
    EXPECT_EQ(F.Picture.RedoList->Count(), 0);
}

TEST(BlockObjectInDrawing, AMissingSymbolShowsNoBlockAndARenamedBlockIsFoundAgain) {
    TPlan F;
    TBlockObject* O = F.Insert(0, 0);
    O->SetBlockSymbol(QStringLiteral("NIEMA"));
    EXPECT_EQ(O->Block, NoBlock());
    // Without a block the object is a point: it paints the text, measures and tests as a point.
    O->Block = nullptr;
    EXPECT_EQ(O->DistanceTo(3, 4), 5);
    EXPECT_TRUE(O->TouchesRect(-1, -1, 1, 1));
    O->SetBlockSymbol(QStringLiteral("ZAW"));
    EXPECT_EQ(O->Block, F.Valve);
}

TEST(BlockObjectInDrawing, ConnectionPointsAreFoundByTheConnectionQueue) {
    TPlan F;
    TBlockObject* O = F.Insert(100, 100);
    // The editor's answer to the queue: the object near the point, when it offers an attach point.
    F.Picture.OnGetConnectedToObjectForObject = [&](TVectPicture* P, TGraphObject* Obj, Integer X, Integer Y,
                                                     TGraphObject*& Found) {
        Found = nullptr;
        if (TGraphObject* Near = P->ObjectAt(X, Y, 6, Obj)) {
            Integer PX = X, PY = Y;
            if (Near->GetAttachPoint(Obj, PX, PY)) Found = Near;
        }
    };
    // A label near the left end finds the point meant for labels.
    auto* Label = new TLabelObject(91, 101, 120, 130);
    F.Picture.BaseLayer->AddObject(Label);
    F.Picture.QueueConnection(Label);
    F.Picture.ResolveConnections();
    EXPECT_EQ(Label->Host, O);
    EXPECT_TRUE(F.Picture.PendingConnections.empty());

    // A pipe end at the right: the right point, turned with the object.
    TLineObject Pipe(0, 0, 10, 0);
    Integer PX = 111, PY = 99;
    EXPECT_NE(O->GetAttachPoint(&Pipe, PX, PY), nullptr);
    EXPECT_EQ(PX, 110);
    EXPECT_EQ(PY, 100);
    O->SetAngleValue(std::numbers::pi / 2);  // a quarter turn: (10, 0) goes to (0, -10)
    PX = 101, PY = 91;
    ASSERT_NE(O->GetAttachPoint(&Pipe, PX, PY), nullptr);
    EXPECT_EQ(PX, 100);
    EXPECT_EQ(PY, 90);
    // A target of another kind finds none and stays where it was; the link probes take the insertion point.
    TPointObject Probe(5, 5);
    PX = 101, PY = 91;
    EXPECT_EQ(O->GetAttachPoint(&Probe, PX, PY), nullptr);
    EXPECT_EQ(PX, 101);
    Probe.ObjClass = 118;
    EXPECT_EQ(O->GetAttachPoint(&Probe, PX, PY), DrawState().DefaultConnectionPoint);
    EXPECT_EQ(PX, 100);
    EXPECT_EQ(PY, 100);
}

TEST(BlockObjectInDrawing, PaintedByPixelsAtTwoScales) {
    TPlan F;
    F.Insert(30, 40);
    for (int UnitsPerPixel : {1, 2}) {
        SCOPED_TRACE(UnitsPerPixel);
        TPixels P;
        SetMapMode(P.Dc, MM_ISOTROPIC);
        SetWindowExtEx(P.Dc, UnitsPerPixel, UnitsPerPixel, nullptr);
        SetViewportExtEx(P.Dc, 1, 1, nullptr);
        F.Picture.Paint(P.Dc, UnitsPerPixel);
        SetMapMode(P.Dc, MM_TEXT);  // the ink in pixels
        const TRect I = P.Ink();
        // The bar from x 20 to 40 at y 40 and the stem up to y 32, in pixels of that scale.
        EXPECT_NEAR(I.Left, 20 / UnitsPerPixel, 1);
        EXPECT_NEAR(I.Right, 40 / UnitsPerPixel, 1);
        EXPECT_NEAR(I.Top, 32 / UnitsPerPixel, 1);
        EXPECT_NEAR(I.Bottom, 40 / UnitsPerPixel, 1);
    }
}

// A dimension inside a block is painted where the block stands and turns with it, as the block's lines
// do: its ink lies about the block object's place, along x unturned and along y turned by a quarter.
TEST(BlockObjectInDrawing, ADimensionFollowsTheBlocksPlaceAndTurn) {
    TPlan F;
    auto* B = new TBlock();
    B->SetSymbol(QStringLiteral("WYM"));
    auto* D = new TDimObject(-20, 0, 20, 0, okDimHorizontal);
    D->LineDist = 6;
    B->Picture->FindLayerById(0)->AddObject(D);
    B->SetSmoothRotation(true);
    B->PrepareBlock();
    F.Cat.AddItem(B);
    F.Cat.ResolveLinks();
    auto* O = new TBlockObject(60, 60);
    F.Picture.BaseLayer->AddObject(O);
    O->SetBlockSymbol(QStringLiteral("WYM"));
    ASSERT_EQ(O->Block, B);
    struct TCase {
        double Angle;
        bool Turned;
    };
    for (const TCase& C : {TCase{0, false}, TCase{std::numbers::pi / 2, true}}) {
        SCOPED_TRACE(C.Angle);
        O->SetAngle(C.Angle);
        TPixels P;
        F.Picture.Paint(P.Dc, 1);
        const TRect I = P.Ink();
        // The measured span (40 cm) runs from 40 to 80 across the block's place (the dimension line
        // overruns it by a few centimetres), the extension lines and the text beside it.
        const int From = C.Turned ? I.Top : I.Left, To = C.Turned ? I.Bottom : I.Right;
        EXPECT_NEAR(From, 37, 3) << I.Left << " " << I.Top << " " << I.Right << " " << I.Bottom;
        EXPECT_NEAR(To, 83, 3);
        const int Across = C.Turned ? I.Right - I.Left : I.Bottom - I.Top;
        EXPECT_LT(Across, To - From);
        EXPECT_GT(C.Turned ? I.Left : I.Top, 30);
    }
}

TEST(BlockObjectInDrawing, GreyWhileFreeInItsOwnColoursWhenAttached) {
    TPlan F;
    // Grey reaches the objects that take the attributes the block object prepared: a block painted by
    // layer.
    F.Valve->SetDrawGrayed(true);
    F.Valve->SetDrawByLayer(true);
    TBlockObject* O = F.Insert(60, 60);
    auto Darkest = [&] {
        TPixels P;
        F.Picture.Paint(P.Dc, 1);
        int Min = 255;
        for (int X = 50; X <= 70; ++X) Min = std::min(Min, int(GetRValue(GetPixel(P.Dc, X, 60))));
        return Min;
    };
    EXPECT_EQ(Darkest(), 0x80);
    TLineObject Host(0, 0, 10, 0);
    O->Host = &Host;
    EXPECT_EQ(Darkest(), 0);
    O->Host = nullptr;
}

// ---- turning and mirroring ----

TEST(BlockObjectTurning, SmallTurnsAreIgnoredAndDependentsFollow) {
    TPlan F;
    TBlockObject* O = F.Insert(0, 0);
    TPointObject* Dep = new TPointObject(10, 0);
    F.Picture.BaseLayer->AddObject(Dep);
    O->AttachDependent(Dep);
    const double Degree = std::numbers::pi / 180;
    O->SetAngle(0.005 * Degree);
    EXPECT_EQ(O->Angle, 0);
    O->SetAngle(0.02 * Degree);
    EXPECT_DOUBLE_EQ(O->Angle, 0.02 * Degree);
    O->SetAngle(std::numbers::pi / 2);
    EXPECT_EQ(Dep->X, 0);
    EXPECT_EQ(Dep->Y, -10);
    // A block without smooth rotation keeps the angle 0.
    F.Valve->SetSmoothRotation(false);
    O->SetAngle(1);
    EXPECT_EQ(O->Angle, 0);
}

TEST(BlockObjectTurning, TheRotationHandleSnapsWithShift) {
    TPlan F;
    TBlockObject* O = F.Insert(0, 0);
    const double Base = 0.3;
    const double A = 100 * std::numbers::pi / 180 + Base;
    const Integer HX = RoundCoord(1000 * std::cos(A)), HY = -RoundCoord(1000 * std::sin(A));
    const double Got = VectorAngle(0, 0, HX, HY) - Base;
    O->MoveHandle(hiRotatePoint, HX, HY, 0, 0, Base);
    EXPECT_NEAR(O->Angle, Got, 1e-9);
    SetKeyDown(VK_SHIFT, true);
    O->MoveHandle(hiRotatePoint, HX, HY, 0, 0, Base);
    SetKeyDown(VK_SHIFT, false);
    EXPECT_NEAR(O->Angle * 180 / std::numbers::pi, 101.25, 1e-9);
}

TEST(BlockObjectTurning, MirroringMovesTheBoxWithOrWithoutAVariant) {
    TCat Cat(nullptr);
    auto* Plain = new TBlock();
    Plain->SetSymbol(QStringLiteral("P"));
    Plain->Picture->FindLayerById(0)->AddObject(new TLineObject(2, 0, 12, 0));
    Plain->PrepareBlock();
    Cat.AddItem(Plain);
    Cat.ResolveLinks();
    TVectPicture Pic;
    Pic.BlockCatalogue = &Cat;
    auto* O = new TBlockObject(100, 0);
    Pic.BaseLayer->AddObject(O);
    O->SetBlockSymbol(QStringLiteral("P"));
    // The box 102..112 mirrored about x = 50 is -12..-2: without a variant the insertion point moves.
    O->MirrorX(50);
    EXPECT_TRUE(O->MirrorV);
    EXPECT_EQ(O->Block, Plain);
    EXPECT_EQ(O->X + Plain->Extents.Left, -12);
    EXPECT_EQ(O->X + Plain->Extents.Right, -2);
    // With a variant the drawing is mirrored and the box lands there too.
    TPlan F;
    TBlockObject* V = F.Insert(100, 0);
    V->MirrorX(50);
    EXPECT_EQ(V->Block, F.Valve->VMirrorVariant);
    EXPECT_EQ(V->X + V->Block->Extents.Left, 2 * 50 - (100 + F.Valve->Extents.Right));
}

TEST(BlockObjectTurning, TheHintNamesSymbolPlaceAndLayer) {
    TPlan F;
    TBlockObject* O = F.Insert(150, 250);
    String S;
    O->GetHint(S);
    EXPECT_TRUE(S.endsWith(QStringLiteral("\"ZAW\"  X=1.50  Y=-2.50  Warstwa: 0"))) << S.toStdString();
}

// ---- a block that uses itself ----

TEST(BlockSelfUse, ABlockWhoseDrawingHoldsItselfIsPaintedAndCollectedOnce) {
    TCat Cat(nullptr);
    auto* B = new TBlock();
    B->SetSymbol(QStringLiteral("SELF"));
    TLayer* L = B->Picture->FindLayerById(0);
    L->AddObject(new TLineObject(0, 0, 20, 0));
    auto* Inner = new TBlockObject(5, 5);
    Inner->BlockSymbol = QStringLiteral("SELF");
    L->AddObject(Inner);
    B->PrepareBlock();
    Cat.AddItem(B);
    Cat.ResolveLinks();
    ASSERT_EQ(Inner->Block, B);
    TObjectCollection List(4);
    B->CollectBlock(&List);
    EXPECT_EQ(List.Count(), 1);
    EXPECT_EQ(List.At(0), B);
    List.DeleteAll();
    TPixels P;
    B->Draw(P.Dc, 50, 50, 1, pmNormal, false);
    const TRect I = P.Ink();
    // The line once at (50, 50); the inner one would have drawn a second line at y 55.
    EXPECT_NEAR(I.Bottom, 50, 1);
    EXPECT_FALSE(B->Drawing);
}

}  // namespace
