/*
 * Checks the point family of drawing objects from stream bytes to pixels. One table of code, class
 * and kind drives the record tests: they build the bytes by hand, read them with ReadFramed and,
 * for the current and results layouts, compare what WriteFramed gives back. The other tests place
 * objects on the layers of a TPictureFixture, or use them free-standing, and look at painted ink,
 * hit distances, handles, clones, joins and hint text. The draw configuration, the block hook and
 * the decimal separator outlive a single test, so a test that changes one restores or clears it.
 */
#include "ObjectClassSupport.h"

#include "drawing/LineObjects.h"
#include "drawing/PointObjects.h"
#include "drawing/Selector.h"
#include "drawing/config/DrawConfig.h"
#include "objects/StreamRegistry.h"
#include "platform/core/Reflection.h"
#include "platform/core/SysUtils.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <cstring>

namespace {

// Number 7, Style none, X 100, Y -20, Reserved 0, no own attributes; the legacy base record.
const char* const BaseHex = "07000000 FFFF 64000000 ECFFFFFF 0000 00";
// Also 17 bytes long, but divided differently: after the number come a two-byte group key (FFFF,
// no group) and a one-byte style (FF), where the current record has a two-byte style and ends with
// an extra byte.
const char* const LegacyBaseHex = "07000000 FFFF FF 64000000 ECFFFFFF 0000";

// The current and results layouts open a record with a four-byte little-endian class code: 700
// gives BC 02 00 00.
QByteArray Code32(Cardinal Code) {
    QByteArray B(4, 0);
    qToLittleEndian<quint32>(Code, B.data());
    return B;
}

// The legacy layout has only two bytes for the code, so 700 gives BC 02.
QByteArray Code16(Cardinal Code) {
    QByteArray B(2, 0);
    qToLittleEndian<quint16>(quint16(Code), B.data());
    return B;
}

struct TClassCase {
    Cardinal Code;
    TClass Class;
    Byte Kind;
};

// A new point class needs a row here to be covered by the record and registration loops; if it
// stores fields of its own in the current layout, HasAttributes must know its code too.
const TClassCase Classes[] = {
    {700, TPointObject::StaticClass(), okPoint},
    {722, TInsertionPointObject::StaticClass(), okInsertionPoint},
    {723, TRelativeInsertionPointObject::StaticClass(), okRelativeInsertionPoint},
    {728, TMirrorHPointObject::StaticClass(), okMirrorHPoint},
    {729, TMirrorVPointObject::StaticClass(), okMirrorVPoint},
    {730, TRotatePointObject::StaticClass(), okRotatePoint},
    {724, TConnectionPointObject::StaticClass(), okConnectionPoint},
    {712, TConnector::StaticClass(), okConnector},
};

bool HasAttributes(Cardinal Code) { return Code == 723 || Code == 724; }

// LayerId 3, RelatedClass -1, ObjectType 12, PointId empty, ConnPointsGroup 2, Order 5, RotAngleRad
// 1/3 (float64), Options 0x10B.
QByteArray AttributesHex() {
    // The block is 36 bytes: six four-byte fields, the eight of the angle and four for the
    // options. The angle is copied from memory because 1/3 has no exact binary value, and a
    // bitwise comparison needs the very same double.
    QByteArray B = HexBytes("03000000 FFFFFFFF 0C000000 01000080 02000000 05000000");
    const double A = 1.0 / 3;
    B.append(reinterpret_cast<const char*>(&A), 8);
    return B + HexBytes("0B010000");
}

// ---- Records ----

TEST(PointRecord, CurrentLayoutOfEveryClass) {
    for (const TClassCase& C : Classes) {
        const QByteArray Bytes = Code32(C.Code) + HexBytes(BaseHex) + (HasAttributes(C.Code) ? AttributesHex() : QByteArray());
        std::unique_ptr<TGraphObject> O = ReadFramed(Bytes, TLayout::Current);
        ASSERT_NE(O, nullptr) << C.Code;
        EXPECT_EQ(O->ClassType(), C.Class) << C.Code;
        EXPECT_EQ(O->ObjClass, C.Kind) << C.Code;
        EXPECT_EQ(TPoint(O->X, O->Y), TPoint(100, -20));
        EXPECT_EQ(WriteFramed(O.get(), TLayout::Current).toHex(), Bytes.toHex()) << C.Code;
        if (auto* R = dynamic_cast<TRelativeInsertionPointObject*>(O.get())) {
            EXPECT_EQ(R->LayerId, 3);
            EXPECT_EQ(R->RelatedClass, -1);
            EXPECT_EQ(R->ObjectType, 12);
            EXPECT_EQ(R->PointId, EmptyInt);
            EXPECT_EQ(R->GetConnPointsGroup(), 2);
            EXPECT_EQ(R->Order, 5);
            const double Third = 1.0 / 3;
            EXPECT_EQ(std::memcmp(&R->RotAngleRad, &Third, 8), 0);  // bit for bit
            EXPECT_EQ(R->Options, 0x10B);
        }
    }
}

TEST(PointRecord, ResultsLayoutCarriesTheBaseRecordOnly) {
    for (const TClassCase& C : Classes) {
        // Results codes are the class code plus 10000, so 723 becomes 10723. The attribute block
        // is left out even for the two classes that have one in the current layout.
        const QByteArray Bytes = Code32(C.Code + 10000) + HexBytes(BaseHex);
        std::unique_ptr<TGraphObject> O = ReadFramed(Bytes, TLayout::Results);
        EXPECT_EQ(O->ClassType(), C.Class);
        EXPECT_EQ(O->ObjClass, C.Kind);
        EXPECT_EQ(WriteFramed(O.get(), TLayout::Results).toHex(), Bytes.toHex()) << C.Code;
    }
    // The loop only writes objects that were read without attributes. This one has a LayerId set
    // by hand, so it shows that the writer itself leaves the attributes out.
    TConnectionPointObject P(100, -20);
    P.Number = 7;
    P.SetStyleValue(-1);
    P.LayerId = 9;
    EXPECT_EQ(WriteFramed(&P, TLayout::Results).toHex(), (Code32(10724) + HexBytes(BaseHex)).toHex());
}

TEST(PointRecord, LegacyLayoutGivesReferencePointsThePointKind) {
    for (const TClassCase& C : Classes) {
        std::unique_ptr<TGraphObject> O = ReadFramed(Code16(C.Code) + HexBytes(LegacyBaseHex), TLayout::Legacy);
        EXPECT_EQ(O->ClassType(), C.Class);
        // The class still follows the code, but the kind does not: a legacy rotate point (730) is
        // a TRotatePointObject whose ObjClass is okPoint. Only the connector keeps its own kind.
        EXPECT_EQ(O->ObjClass, C.Code == 712 ? okConnector : okPoint) << C.Code;
        if (auto* R = dynamic_cast<TRelativeInsertionPointObject*>(O.get())) {
            // The legacy record has no attribute block, so the constructor's default remains.
            EXPECT_EQ(R->LayerId, -1);
        }
    }
}

TEST(PointRecord, ShortAttributesAreAnError) {
    // One byte short of the 36, so the read fails inside Options, the last field.
    const QByteArray Bytes = Code32(723) + HexBytes(BaseHex) + AttributesHex().left(35);
    EXPECT_THROW(ReadFramed(Bytes, TLayout::Current), EObjectStream);
}

TEST(PointClasses, DefaultsRegistrationAndTheSharedConnectionPoint) {
    TRelativeInsertionPointObject R(1, 2);
    EXPECT_EQ(R.LayerId, -1);
    EXPECT_EQ(R.RelatedClass, -1);
    EXPECT_EQ(R.ObjectType, EmptyInt);
    EXPECT_EQ(R.Options, 3);
    EXPECT_DOUBLE_EQ(R.RotAngleRad, 0);
    // 259 is 256 + 3: the default of the relative insertion point with one more bit set.
    EXPECT_EQ(TConnectionPointObject(0, 0).Options, 259);
    auto* D = dynamic_cast<TConnectionPointObject*>(DrawState().DefaultConnectionPoint);
    ASSERT_NE(D, nullptr);
    for (const TClassCase& C : Classes) EXPECT_EQ(FindStreamClass(C.Code), C.Class) << C.Code;
    // The editor's table edits the attributes through the published properties.
    SetPropValue(&R, "RotAngleRad", TValue(0.5));
    SetPropValue(&R, "Options", TValue(Integer(7)));
    EXPECT_DOUBLE_EQ(R.RotAngleRad, 0.5);
    EXPECT_EQ(GetPropValue(&R, "Options").AsInteger(), 7);
}

// ---- Painting ----

TEST(PointPainting, CrossAtOneToOneAndAtAZoomAndTheXorOutline) {
    TPictureFixture F;
    auto* P = new TPointObject(50, 60);
    F.A->AddObject(P);
    const QImage One = PaintedImage(P);
    // Bounds include their last pixel. The strokes cover x 49 and 50 at y 60, and y 59 and 60 at x
    // 50; they share the centre, hence 2 + 2 - 1 = 3 pixels.
    EXPECT_EQ(InkBounds(One), TRect(49, 59, 50, 60));
    EXPECT_EQ(InkCount(One), 3);  // the strokes' end pixels are not drawn
    const QImage Two = PaintedImage(P, 2);
    EXPECT_TRUE(IsInk(Two, 100, 120));
    EXPECT_EQ(InkBounds(Two), TRect(97, 118, 102, 122));  // a pen of one unit is two pixels wide

    // Moving: an XOR outline; drawn twice it leaves the pixels as they were.
    P->PaintMode = pmMoving;
    QImage X(200, 200, QImage::Format_RGB32);
    X.fill(Qt::white);
    PaintInto(X, P);
    EXPECT_EQ(InkCount(X), 2);  // the centre is drawn by both strokes: twice inverted
    EXPECT_FALSE(IsInk(X, 50, 60));
    PaintInto(X, P);
    EXPECT_EQ(InkCount(X), 0);
}

TEST(PointPainting, ReferencePointsOnlyInTheBlocksOwnDrawing) {
    TPictureFixture F;
    auto* P = new TRotatePointObject(50, 60);
    F.A->AddObject(P);
    EXPECT_EQ(InkCount(PaintedImage(P)), 0);
    // Not shown, yet found.
    EXPECT_EQ(P->DistanceTo(50, 63), 1);
    // For distances the square reaches 2 units from the centre, so y = 63 lies 3 - 2 = 1 outside
    // it. TouchesRect reaches further, 4 units: a rectangle starting at x = 54 is touched, one
    // starting at 55 is not.
    EXPECT_EQ(F.Picture->ObjectAt(50, 63, 1, nullptr), P);
    EXPECT_TRUE(P->TouchesRect(54, 60, 70, 70));
    EXPECT_FALSE(P->TouchesRect(55, 60, 70, 70));

    F.Picture->SetSystemEdit(true);
    // The painted square runs from 46 to 54 across; its right and bottom edges are not drawn, so
    // the last inked pixel is 53.
    EXPECT_EQ(InkBounds(PaintedImage(P)), TRect(46, 56, 53, 63));
    EXPECT_EQ(InkBounds(PaintedImage(P, 2)), TRect(91, 112, 108, 128));
    // The editor's block for the kind is drawn instead of the cross.
    DrawReferencePointBlock = [](TGraphObject* O, HDC Dc, double) {
        Rectangle(Dc, O->X, O->Y, O->X + 3, O->Y + 3);
        return true;
    };
    const QImage Block = PaintedImage(P);
    // Cleared as soon as the image is taken; a hook left in place would go on replacing the cross
    // in later painting.
    DrawReferencePointBlock = nullptr;
    EXPECT_EQ(InkBounds(Block), TRect(50, 60, 52, 62));
    TRecordingCanvas C;
    // System editing is still on here, so the point would be painted, yet the export gives
    // nothing.
    P->ExportToCanvas(C);
    EXPECT_TRUE(C.Ops.isEmpty());  // never exported
}

TEST(PointPainting, ConnectorOnlyWhenZoomedInBeyondTheLimit) {
    TPictureFixture F;
    auto* C = new TConnector();
    C->X = 50;
    C->Y = 60;
    F.Picture->ConnectorLayer->AddObject(C);
    TGlobalDrawConfig* Cfg = GlobalDrawConfig();
    const Integer Saved = Cfg->MinConnScale;
    Cfg->MinConnScale = 1;
    EXPECT_EQ(InkCount(PaintedImage(C, 1)), 0);  // |Scale| = MinConnScale: not painted
    const QImage Zoomed = PaintedImage(C, 1.25);   // 0.8 units a pixel
    // Restored before the checks, because the last one relies on the configured limit. The scale
    // counts units per pixel and must be below the limit: 1 / 1.25 = 0.8 passes a limit of 1, and
    // 1 passes a limit of 3.
    Cfg->MinConnScale = Saved;
    EXPECT_EQ(InkBounds(Zoomed), TRect(60, 73, 64, 77));  // 48..52 x 58..62 in units
    EXPECT_EQ(InkCount(PaintedImage(C, 1)), 12);         // MinConnScale 3: the outline of a 4 x 4 square
}

// ---- Hit tests ----

TEST(PointHits, AtTheBoundaries) {
    TPointObject P(50, 50);
    EXPECT_EQ(P.DistanceTo(53, 54), 5);
    EXPECT_TRUE(P.TouchesRect(50, 50, 60, 60));
    EXPECT_FALSE(P.TouchesRect(51, 40, 60, 60));
    TInsertionPointObject I(50, 50);
    EXPECT_EQ(I.DistanceTo(52, 48), 0);  // on the square
    // Measured from the edge of the square: 5 - 2 = 3. The plain point above and the connector
    // below measure from their centre, where offsets of 3 and 4 give 5.
    EXPECT_EQ(I.DistanceTo(55, 50), 3);
    TConnector C;
    C.X = 50;
    C.Y = 50;
    EXPECT_TRUE(C.TouchesRect(52, 52, 60, 60));  // ConSize 2: the corner
    EXPECT_FALSE(C.TouchesRect(53, 40, 60, 60));
    EXPECT_EQ(C.DistanceTo(53, 54), 5);
}

// ---- Handles, moving, cloning, undo ----

TEST(PointHandles, OnlyThePlainPointHasOne) {
    TPictureFixture F;
    auto* P = new TPointObject(5, 6);
    auto* R = new TConnectionPointObject(7, 8);
    F.A->AddObject(P);
    F.A->AddObject(R);
    F.Picture->SelectObject(P, false);
    F.Picture->UpdateSelectors();
    // Selectors are numbered from 1, so with a count of 1 the only handle is GetSelector(1).
    ASSERT_EQ(F.Picture->SelectorCount(), 1);
    EXPECT_EQ(TPoint(F.Picture->GetSelector(1)->X, F.Picture->GetSelector(1)->Y), TPoint(5, 6));
    EXPECT_EQ(P->GetHighlightHandle(), F.Picture->GetSelector(1));
    F.Picture->DeselectAll();
    F.Picture->SelectObject(R, false);
    F.Picture->UpdateSelectors();
    EXPECT_EQ(F.Picture->SelectorCount(), 0);
    // The point goes from (5, 6) to (9, 16), a step of (4, 10). The position checked afterwards
    // shows that the undo helper ends with the move applied.
    ExpectUndoProperty(F, [&] { DragHandle(F, P, 1, 9, 16, 4, 10); });
    EXPECT_EQ(TPoint(P->X, P->Y), TPoint(9, 16));
}

TEST(PointClone, SameClassAttributesAndNoConnector) {
    TPictureFixture F;
    auto* R = new TConnectionPointObject(7, 8);
    R->LayerId = 4;
    R->RotAngleRad = 0.25;
    R->ConnPointsGroup = 3;
    F.A->AddObject(R);
    TObjectCollection Layers(1);
    Layers.Insert(F.A);
    TGraphObject* Dest = nullptr;
    R->Clone(&Layers, nullptr, Dest);
    auto* D = dynamic_cast<TConnectionPointObject*>(Dest);
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(D->ObjClass, okConnectionPoint);
    EXPECT_EQ(D->LayerId, 4);
    EXPECT_DOUBLE_EQ(D->RotAngleRad, 0.25);
    EXPECT_EQ(D->GetConnPointsGroup(), 3);
    EXPECT_EQ(D->Options, 259);
    EXPECT_FALSE(D->CanChangeLayer());
    TGraphObject* None = nullptr;
    TConnector C;
    C.Clone(&Layers, nullptr, None);
    // Cloning a connector leaves the destination pointer untouched, so a caller must expect null.
    EXPECT_EQ(None, nullptr);
    // The layer belongs to the fixture; the collection only borrowed it and gives it up before
    // going out of scope.
    Layers.DeleteAll();
}

// ---- Connectors ----

TEST(Connector, JoinsWithoutBecomingTheHostAndForgetsWhatGoes) {
    TPictureFixture F;
    auto* C = new TConnector();
    F.Picture->ConnectorLayer->AddObject(C);
    auto* A = new TLineObject(0, 0, 10, 0);
    auto* B = new TLineObject(10, 0, 20, 0);
    F.A->AddObject(A);
    F.A->AddObject(B);
    C->AttachDependent(A);
    C->AttachDependent(A);  // once only
    C->AttachDependent(B);
    EXPECT_EQ(C->ConnectedCount(), 2);
    // Joining is not ownership: the line gets no Host. The opposite call, a line attaching the
    // connector, does set the connector's Host.
    EXPECT_EQ(A->Host, nullptr);
    // A holds the connector: letting it go ends the join.
    A->AttachDependent(C);
    EXPECT_EQ(C->Host, A);
    A->DetachDependent(C);
    EXPECT_EQ(C->ConnectedCount(), 1);
    // B is deleted for good: the connector does not keep it.
    F.Picture->DeleteObject(B);
    EXPECT_EQ(C->ConnectedCount(), 0);
    // A connector that joins nothing is freed when the drawing is stored.
    TObjectStream S;
    // Storing frees the connector, so C must not be used after this call.
    F.Picture->Store(S);
    EXPECT_EQ(F.Picture->ConnectorLayer->Objects->Count(), 0);
}

TEST(Connector, MovesAloneAndDoesNotDragWhatIsJoined) {
    auto* C = new TConnector();
    TLineObject L(0, 0, 10, 0);
    C->AttachDependent(&L);
    C->DragBy(0, 0, 5, 5);
    EXPECT_EQ(TPoint(C->X, C->Y), TPoint(5, 5));
    EXPECT_EQ(TPoint(L.X, L.Y), TPoint(0, 0));
    // The line lives on the stack and the connector on the heap, outside any drawing; the join is
    // undone first so that neither is destroyed while still linked.
    C->DetachDependent(&L);
    delete C;
}

TEST(PointExportAndHint, PointAndConnector) {
    TRecordingCanvas C;
    TPointObject(5, 6).ExportToCanvas(C);
    TConnector K;
    K.X = 1;
    K.Y = 2;
    K.ExportToCanvas(C);
    EXPECT_EQ(C.Ops, QStringList({QStringLiteral("Point 5 6"), QStringLiteral("Point 1 2")}));
    const QChar Saved = DecimalSeparator;
    DecimalSeparator = u'.';
    TPictureFixture F;
    auto* P = new TPointObject(50, 60);
    F.A->AddObject(P);
    // The hint shows hundredths of a unit and turns the Y axis round: X 50 becomes 0.50 and Y 60
    // becomes -0.60. The separator is fixed above so that the text does not depend on the locale.
    EXPECT_EQ(P->HintText(), QStringLiteral("  X=0.50  Y=-0.60  Warstwa: A"));
    DecimalSeparator = Saved;
}

}  // namespace
