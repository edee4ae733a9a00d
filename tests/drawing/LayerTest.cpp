/*
 * Checks layers: their records in the current, results and legacy layouts, their attributes, the
 * objects they own, painting, printing, export and glyphs. A layer writes its attributes up to the
 * flags, and the object list follows only when the flags include StoreGraphObjects; the byte
 * strings are put together the same way. Painting depends on the shared DrawState for the clip
 * box, move deltas and colour mode. Names and glyphs of predefined layers come from the editor
 * services, which some tests replace with local objects and must clear again.
 */
#include "DrawTestSupport.h"

#include "drawing/Seams.h"
#include "objects/SortedCollections.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImgList.h"
#include "platform/system/MessageBox.h"

#include <gtest/gtest.h>

namespace {

// The attributes of a new user layer named "Rury", up to its flags (45: Visible, Printable, CanRemove,
// StoreGraphObjects).
const char* const RuryHex =
    "FFFFFFFF 0400 52757279 FFFFFFFF 0500 417269616C 0A000000 00 EE DF0F 00000000 FFFFFF00 01000000 00 00 2D00";
// One test shape (Number 0, at 1, 2, 3 x 4) in the sorted-collection layout: count, limit, delta, the
// framed object, Duplicates, spare byte.
const char* const OneShapeHex =
    "01000000 32000000 0A000000 E4250000 00000000 0000 01000000 02000000 0000 00 03000000 04000000 01 00";

// In the record FFFFFFFF is first the id -1 and, after the name, Order -1. DF0F is EditOptions
// 4063 and 2D00 the flags 45.
TEST(LayerRecord, CurrentLayoutWithObjects) {
    TLayer L;
    L.SetName(QStringLiteral("Rury"));
    L.AddObject(new TTestShape(1, 2, 3, 4));
    TObjectStream S;
    L.Store(S);
    const QByteArray Expected = HexBytes(RuryHex) + HexBytes(OneShapeHex);
    EXPECT_EQ(StreamBytes(S).toHex(), Expected.toHex());

    TObjectStream R;
    FillStream(R, Expected);
    TLayer B;
    B.Load(R);
    EXPECT_EQ(B.GetName(), QStringLiteral("Rury"));
    EXPECT_EQ(B.Order, -1);
    EXPECT_EQ(B.Flags, 45);
    EXPECT_EQ(B.EditOptions, 4063);
    ASSERT_EQ(B.Objects->Count(), 1);
    // Load has to point the object at the layer being read, not at the one that stored it.
    EXPECT_EQ(B.Objects->Obj(0)->Layer, &B);
    EXPECT_TRUE(B.Objects->Duplicates());
    // The spare byte at the end is consumed too; a leftover would shift whatever is read next from
    // the stream.
    EXPECT_EQ(R.GetPosition(), Expected.size());
}

TEST(LayerRecord, ResultsLayoutFramesObjectsInTheThirdLayoutOnlyWhenAsked) {
    TLayer L;
    L.SetName(QStringLiteral("Rury"));
    L.AddObject(new TTestShape(1, 2, 3, 4));
    {
        TObjectStream S;
        L.StoreEx(S);
        EXPECT_EQ(StreamBytes(S).toHex(), (HexBytes(RuryHex) + HexBytes(OneShapeHex)).toHex());
    }
    L.SetNeedStoreForRes(true);
    TObjectStream S;
    L.StoreEx(S);
    // The setting raises the flags from 2D to 3D and changes the framed object's class code from
    // E425 to F44C. The other bytes stay the same.
    const QByteArray Expected = HexBytes(
        "FFFFFFFF 0400 52757279 FFFFFFFF 0500 417269616C 0A000000 00 EE DF0F 00000000 FFFFFF00 01000000 00 00 3D00"
        "01000000 32000000 0A000000 F44C0000 00000000 0000 01000000 02000000 0000 00 03000000 04000000 01 00");
    EXPECT_EQ(StreamBytes(S).toHex(), Expected.toHex());
}

TEST(LayerRecord, PredefinedLayerStoresNoNameAndWithoutObjectsNothingFollows) {
    TCustomLayer L;
    L.Id = 5;
    L.SetName(QStringLiteral("Rury"));  // only user layers keep a name
    L.Flags = lfVisible;
    TObjectStream S;
    L.Store(S);
    // After id 5 come the four zero bytes of Order and then the font name, so a predefined layer
    // stores not even a zero length for its name. Flags of 0100 lack StoreGraphObjects, and the
    // record ends there without an object count.
    const QByteArray Expected =
        HexBytes("05000000 00000000 0500 417269616C 0A000000 00 EE DF0F 00000000 FFFFFF00 01000000 00 00 0100");
    EXPECT_EQ(StreamBytes(S).toHex(), Expected.toHex());
    TObjectStream R;
    FillStream(R, Expected);
    TLayer B;
    B.Load(R);
    EXPECT_EQ(B.Id, 5);
    EXPECT_TRUE(B.GetName().isEmpty());  // the editor module has no name for it
    EXPECT_EQ(B.Objects->Count(), 0);
    EXPECT_TRUE(B.Objects->Duplicates());
    EXPECT_EQ(R.GetPosition(), Expected.size());

    TCustomLayer Base;
    Base.Id = 0;
    EXPECT_EQ(Base.GetName(), QStringLiteral("0"));
}

TEST(LayerRecord, LegacyLayoutRead) {
    // Strings have a one-byte length here, and the font name fills a fixed 32 bytes: 1 + 5 + 26 of
    // padding. The flags are separate bytes instead of one word.
    const QByteArray Bytes = HexBytes(
        "04 52757279"                     // name
        "0080"                            // order: empty
        "05 417269616C" "0000000000000000000000000000000000000000000000000000"  // font name in 32 bytes
        "0A00"                            // size
        "01"                              // legacy style 1 is bold now
        "00 01 00 01"                     // not visible, printable, not frozen, may be removed
        "DF0F FF000000 FFFFFF00 0200 02 01"
        "00 00");                         // no objects, not for results
    // Each term is one field in order, so a miscount in the zero padding shows up here and not as
    // a puzzling reading error.
    ASSERT_EQ(Bytes.size(), 5 + 2 + 32 + 2 + 1 + 4 + 2 + 4 + 4 + 2 + 1 + 1 + 2);
    TObjectStream R;
    FillStream(R, Bytes);
    TLayer L;
    L.Load16(R);
    EXPECT_EQ(L.GetName(), QStringLiteral("Rury"));
    // The id and the character set have no bytes in this layout; Load16 supplies -1 and 238.
    EXPECT_EQ(L.Id, -1);
    EXPECT_EQ(L.FontCharSet, 238);
    EXPECT_EQ(L.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(L.FontStyle, 2);
    // 0080 is the 16-bit value -32768, which is read as EmptyInt.
    EXPECT_EQ(L.Order, EmptyInt);
    EXPECT_FALSE(L.Visible());
    EXPECT_TRUE(L.Printable());
    EXPECT_FALSE(L.Frozen());
    EXPECT_TRUE(L.CanRemove());
    EXPECT_FALSE(L.StoreGraphObjects());
    EXPECT_EQ(L.PenColor, 0xFF);
    EXPECT_EQ(L.PenWidth, 2);
    EXPECT_EQ(L.BrushStyle, 1);
    EXPECT_EQ(L.Objects->Count(), 0);
}

TEST(LayerRecord, TruncatedRecordsAreErrors) {
    const QByteArray Full = HexBytes(RuryHex);
    // The cuts fall in different fields: 3 in the id, 5 in the name length, 8 in the name, 12 in
    // Order, 20 in the font name, 30 in the pen colour and the last one in the flags. None may
    // pass as a shorter record.
    for (int Cut : {0, 3, 5, 8, 12, 20, 30, int(Full.size()) - 1}) {
        TObjectStream R;
        FillStream(R, Full.left(Cut));
        TLayer L;
        EXPECT_THROW(L.Load(R), EObjectStream) << Cut;
    }
    TObjectStream R;
    // The length byte promises 4 characters, and only 2 follow.
    FillStream(R, HexBytes("04 5275"));
    TLayer L;
    EXPECT_THROW(L.Load16(R), EObjectStream);
}

TEST(LayerAttributes, SettersClamp) {
    TCustomLayer L;
    // Fields of different types share one table: the setter is a member pointer, and the getter a
    // lambda without captures, which converts to a plain function pointer.
    struct TCase {
        void (TCustomLayer::*Set)(Integer);
        Integer In;
        Integer (*Get)(const TCustomLayer&);
        Integer Out;
    };
    const TCase Cases[] = {
        {&TCustomLayer::SetFontCharSet, 255, [](const TCustomLayer& L) { return Integer(L.FontCharSet); }, 1},
        {&TCustomLayer::SetFontCharSet, 254, [](const TCustomLayer& L) { return Integer(L.FontCharSet); }, 254},
        {&TCustomLayer::SetFontSize, 0, [](const TCustomLayer& L) { return L.FontSize; }, 1},
        {&TCustomLayer::SetPenWidth, -3, [](const TCustomLayer& L) { return L.PenWidth; }, 0},
        {&TCustomLayer::SetBrushStyle, 9, [](const TCustomLayer& L) { return Integer(L.BrushStyle); }, 0},
        {&TCustomLayer::SetBrushStyle, 7, [](const TCustomLayer& L) { return Integer(L.BrushStyle); }, 7},
        {&TCustomLayer::SetFontStyle, 8, [](const TCustomLayer& L) { return Integer(L.FontStyle); }, 0},
        {&TCustomLayer::SetPenStyle, 256, [](const TCustomLayer& L) { return Integer(L.PenStyle); }, 0},
        {&TCustomLayer::SetPenStyle, 255, [](const TCustomLayer& L) { return Integer(L.PenStyle); }, 255},
    };
    // Input out of range does not always stop at the nearest bound: brush style 9 gives 0 although
    // 7 is accepted, and pen style 256 gives 0 while 255 stays.
    for (const TCase& C : Cases) {
        (L.*C.Set)(C.In);
        EXPECT_EQ(C.Get(L), C.Out) << C.In;
    }
    TLayer New;
    EXPECT_EQ(New.Flags, 45);
    EXPECT_EQ(New.Order, -1);
    EXPECT_EQ(New.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(New.BrushColor, 0xFFFFFF);
}

TEST(LayerObjects, AddingRemovingAndNumbers) {
    TPictureFixture F;
    TTestShape* O = F.AddShape(F.A, 0, 0);
    // An object belongs to one layer at a time, and the refused call must leave it where it was.
    EXPECT_THROW(F.Base->AddObject(O), EGraphError);
    EXPECT_EQ(O->Layer, F.A);
    F.A->SetFrozen(true);
    // A frozen layer keeps its objects: the call neither removes O nor throws.
    F.A->RemoveIfDeletable(O);
    EXPECT_EQ(O->Layer, F.A);
    F.A->SetFrozen(false);
    for (int I = 0; I < 4; ++I) F.AddShape(F.A, I, I);
    Integer Counter = 10;
    F.A->AssignNumbers(Counter);
    // The five shapes take 10 to 14, and the counter comes back as the next free number. That
    // makes 13 the object at index 3, and 15 and 9 the nearest numbers without an object.
    EXPECT_EQ(Counter, 15);
    EXPECT_EQ(F.A->ObjectByNumber(13), F.A->Objects->Obj(3));
    EXPECT_EQ(F.A->ObjectByNumber(15), nullptr);
    EXPECT_EQ(F.A->ObjectByNumber(9), nullptr);
    O->IdStr = QStringLiteral("zawór");
    // The search ignores case, for Polish letters too.
    EXPECT_EQ(F.A->FindByIdStr(QStringLiteral("ZAWÓR")), O);
    EXPECT_EQ(F.A->FindByObjClass(15), O);
    EXPECT_EQ(F.A->FindByObjClass(96), nullptr);
    // User coordinates run upwards: UserY is ZeroPosY - y, so 0 - 120 = -120 here and 500 - 120 =
    // 380 below. UserX is x - ZeroPosX, 100 - 30 = 70.
    EXPECT_EQ(F.A->UserY(120), -120);
    F.Picture->ZeroPosY = 500;
    F.Picture->ZeroPosX = 30;
    EXPECT_EQ(F.A->UserY(120), 380);
    EXPECT_EQ(F.A->UserX(100), 70);
}

TEST(LayerPainting, ScreenSkipsErasedAndMovingObjects) {
    TPictureFixture F;
    TTestWindow W;
    TTestShape* A = F.AddShape(F.A, 0, 0);
    TTestShape* B = F.AddShape(F.A, 0, 0);
    TTestShape* C = F.AddShape(F.A, 0, 0);
    TTestShape* Far = F.AddShape(F.A, 5000, 5000);
    B->PaintMode = pmErased;
    C->PaintMode = pmMoving;
    // Far at 5000 lies outside this box and the other shapes inside, so B and C can be skipped
    // only for their paint mode.
    DrawState().ClipBox = TRect(-100, -100, 300, 300);
    F.A->Paint(W.Dc, 1);
    ReleaseDrawObjects(W.Dc);
    // Takes the default from a fresh TDrawState, because later tests see the same shared state.
    DrawState().ClipBox = TDrawState().ClipBox;
    EXPECT_EQ(A->Painted, 1);
    EXPECT_EQ(B->Painted, 0);
    EXPECT_EQ(C->Painted, 0);
    EXPECT_EQ(Far->Painted, 0);
    F.A->SetVisible(false);
    F.A->Paint(W.Dc, 1);
    // Still 1, since the hidden layer painted nothing the second time.
    EXPECT_EQ(A->Painted, 1);
}

TEST(LayerPainting, PrintingRestoresTheColourModeWhenPaintingFails) {
    TPictureFixture F;
    TTestWindow W;
    TTestShape* A = F.AddShape(F.A, 0, 0);
    // The exception leaves from the middle of an object's painting, so whatever printing changes
    // has to be put back on that path as well.
    A->ThrowOnPaint = true;
    A->PaintMode = pmSelected;
    DrawState().DrawColorMode = 1;
    EXPECT_THROW(F.A->PaintForPrint(W.Dc, 4), Exception);
    ReleaseDrawObjects(W.Dc);
    EXPECT_EQ(DrawState().DrawColorMode, 1);
    EXPECT_EQ(A->PaintMode, pmSelected);
    EXPECT_EQ(A->X, 0);
    EXPECT_FALSE(DrawState().PrintingObject);
}

TEST(LayerPainting, ExportGivesTheCanvasLayerAndOverrideAttributes) {
    struct TCanvas : TNullExportCanvas {
        String Layer;
        std::vector<Integer> PenColors;
        void SetLayerAttributes(const String& Name, Integer, Integer, Integer, Integer, Integer, Integer, Integer,
                                Integer, const String&) override {
            Layer = Name;
        }
        void SetObjectAttributes(Integer PenColor, Integer, Integer, Integer, Integer, Integer, Integer, Integer,
                                 const String&) override {
            PenColors.push_back(PenColor);
        }
    } C;
    TPictureFixture F;
    F.AddShape(F.A, 0, 0);
    // Only this shape has a pen colour of its own; the first one reports -1, meaning no override.
    F.AddShape(F.A, 0, 0)->SetPenColor(0xFF);
    F.A->ExportToCanvas(C);
    EXPECT_EQ(C.Layer, QStringLiteral("A"));
    EXPECT_EQ(C.PenColors, (std::vector<Integer>{-1, 0xFF}));
}

TEST(LayerLifecycle, FreeingALayerFreesItsObjectsAndLeavesThePicture) {
    TPictureFixture F;
    TTestShape* O = F.AddShape(F.A, 0, 0);
    TTestShape* D = F.AddShape(F.Base, 0, 0);
    // D lies in another layer and outlives O, so its Host must be cleared or it would point at a
    // freed object.
    O->AttachDependent(D);
    F.Picture->SelectObject(O, false);
    ASSERT_EQ(F.Picture->Selection.size(), 1u);
    // Deleting the layer directly must also take it off the picture's list and its objects out of
    // the selection.
    delete F.A;
    EXPECT_TRUE(F.Picture->Selection.empty());  // no freed object left in it
    EXPECT_EQ(F.Picture->FindLayer(QStringLiteral("A")), nullptr);
    EXPECT_EQ(D->Host, nullptr);
    EXPECT_EQ(F.Base->Objects->Count(), 1);
    // The pointer would otherwise keep the address of the freed layer.
    F.A = nullptr;
}

}  // namespace

namespace {

TEST(LayerPainting, ShiftedPaintingPutsEverythingBack) {
    TPictureFixture F;
    TTestWindow W;
    TTestShape* A = F.AddShape(F.A, 0, 0);
    TTestShape* B = F.AddShape(F.A, 50, 0);
    B->PaintMode = pmSelected;
    DrawState().MoveDeltaX = 100;
    DrawState().MoveDeltaY = 7;
    F.A->PaintMoved(W.Dc, true, 1);  // only the selected one
    EXPECT_EQ(A->Painted, 0);
    EXPECT_EQ(B->Painted, 1);
    // Objects appear at their place plus the move deltas, but their own coordinates and paint mode
    // must be the same afterwards.
    EXPECT_EQ(B->X, 50);
    EXPECT_EQ(B->PaintMode, pmSelected);
    F.A->PaintMoved(W.Dc, false, 1);
    EXPECT_EQ(A->Painted, 1);
    // The deltas are shared state and would shift later painting.
    DrawState().MoveDeltaX = DrawState().MoveDeltaY = 0;
    ReleaseDrawObjects(W.Dc);
    // The shifted copy of A lies at x 100..110: painted there in the layer's black.
    EXPECT_EQ(QColor(W.Image.pixel(100, 7)), QColor(Qt::black));
}

TEST(LayerAttributes, CopiedForTheLayerEditor) {
    TCustomLayer S;
    S.SetName(QStringLiteral("Rury"));
    S.SetPenColor(0xFF);
    S.SetFontSize(14);
    S.SetFrozen(true);
    S.EditOptions = 7;
    TLayer D;
    CopyLayerAttributes(&S, &D);
    EXPECT_EQ(D.GetName(), QStringLiteral("Rury"));
    EXPECT_EQ(D.PenColor, 0xFF);
    EXPECT_EQ(D.FontSize, 14);
    EXPECT_TRUE(D.Frozen());
    EXPECT_EQ(D.EditOptions, 7);
    // S has Order 0, so a copied value would show here.
    EXPECT_EQ(D.Order, -1);  // not copied
}

TEST(LayerObjects, PredefinedLayerRefusesObjectsOutsideSystemEditing) {
    // Catches message boxes, so that they can be counted.
    TMessageBoxTestSink Boxes;
    TPictureFixture F;
    struct TNames : TNullEditorServices {
        String GetLayerIdName(Integer Id) override { return Id == 5 ? QStringLiteral("Rury") : String(); }
    } Names;
    SetEditorServices(&Names);
    // The layer gets an empty name. With id 5 its name comes from the editor services, and Rury
    // has to be found through them.
    TLayer* Pre = F.Picture->NewLayer(QString());
    Pre->Id = 5;
    TTestShape* O = F.AddShape(F.A, 0, 0);
    // Setting the layer name moves the object to the layer of that name. For a predefined layer
    // this is refused with one message unless SystemEdit is on.
    O->SetFLayerName(QStringLiteral("Rury"));
    EXPECT_EQ(Boxes.Count(), 1);  // 10363
    EXPECT_EQ(O->Layer, F.A);
    F.Picture->SystemEdit = true;
    O->SetFLayerName(QStringLiteral("Rury"));
    EXPECT_EQ(O->Layer, Pre);
    // Names goes out of scope here, so the global pointer to it has to be cleared first.
    SetEditorServices(nullptr);
}

}  // namespace

namespace {

TEST(LayerRecord, AnObjectOfAnotherClassInTheListIsAnError) {
    // The layer's list holds a framed sorted collection of the object library (code 250) where a
    // drawing object belongs.
    TObjectStream Foreign;
    {
        TCompareObjectSortedCollection C(4);
        Foreign.WriteObject(&C);
    }
    // The record is complete, with a count of 1 and the usual closing bytes, so the error comes
    // from the object's class and not from missing data.
    const QByteArray Bytes =
        HexBytes("FFFFFFFF 0400 52757279 FFFFFFFF 0500 417269616C 0A000000 00 EE DF0F 00000000 FFFFFF00 01000000 00 00 2D00"
                 "01000000 32000000 0A000000") +
        StreamBytes(Foreign) + HexBytes("01 00");
    TObjectStream R;
    FillStream(R, Bytes);
    TLayer L;
    EXPECT_THROW(L.Load(R), EObjectStream);
    EXPECT_EQ(L.Objects->Count(), 0);
}

}  // namespace

namespace {

// An action picture list whose picture I is a solid RGB(I, 0, 0), so a glyph tells which picture it is.
struct TGlyphServices : TNullEditorServices {
    TImageList Pictures{nullptr, 16, 16};
    TBitmap Own;
    TGlyphServices() {
        TBitmap Strip;
        Strip.SetSize(16, 16);
        // Pictures 0 to 104, as 104 is the highest one expected below. Strip is repainted for
        // each, which relies on the list keeping its own pixels. None of the colours equals the
        // mask clFuchsia, so no pixel turns transparent.
        for (int I = 0; I < 105; ++I) {
            Strip.Canvas()->Brush()->SetColor(TColor(I));
            Strip.Canvas()->FillRect(TRect(0, 0, 16, 16));
            Pictures.AddMasked(&Strip, clFuchsia);
        }
        Own.SetSize(16, 16);
    }
    TCustomImageList* ActionImages() override { return &Pictures; }
    // Null for the other ids makes the layer fall back to an action picture.
    TBitmap* PredefinedLayerGlyph(Integer Id) override { return Id == 7 ? &Own : nullptr; }
};

TEST(LayerGlyph, ComesFromTheActionPicturesOrThePredefinedLayer) {
    TCustomLayer L;
    EXPECT_EQ(L.GetGlyph(), nullptr);  // no pictures: no glyph, no fault
    TGlyphServices Services;
    SetEditorServices(&Services);
    // Near the lowest Integer only -2147483645 gives picture 104; its neighbours on both sides
    // give 94. Id 8 has no glyph of its own and falls back to 94, like 0 and -1.
    const struct {
        Integer Id;
        int Picture;  // -1: the predefined layer's own glyph
    } Cases[] = {{-2147483645, 104}, {-2147483644, 94}, {-2147483646, 94}, {7, -1}, {8, 94}, {0, 94}, {-1, 94}};
    for (const auto& C : Cases) {
        L.Id = C.Id;
        TBitmap* G = L.GetGlyph();
        ASSERT_NE(G, nullptr) << C.Id;
        if (C.Picture < 0)
            EXPECT_EQ(G, &Services.Own) << C.Id;
        else
            EXPECT_EQ(G->Canvas()->Pixels(8, 8), TColor(C.Picture)) << C.Id;
    }
    SetEditorServices(nullptr);
}

}  // namespace
