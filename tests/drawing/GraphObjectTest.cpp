/*
 * Checks the base drawing object from several sides: its stream records byte by byte, pen and
 * brush values that fall back to the layer, paint modes, moving with dependents, and links to
 * partners, hosts and layers. Most tests build a small picture with the layers Base and A, put
 * shapes on it, drive one shape and then read back its fields and the picture's lists. DrawState()
 * is shared by all of them, so a test that sets a pending region or a clone flag there resets it.
 * A test window entered in Windows is a local that dies before the picture, so the list is cleared
 * at the end of the test.
 */
#include "DrawTestSupport.h"

#include "drawing/Selector.h"
#include "drawing/config/DrawConfig.h"
#include "objects/StreamRegistry.h"
#include "platform/core/Reflection.h"
#include "platform/system/MessageBox.h"

#include <gtest/gtest.h>

namespace {

// Number 7, Style none, X 100, Y -20, Reserved 0, no own attributes.
const char* const BaseHex = "07000000 FFFF 64000000 ECFFFFFF 0000 00";

TEST(GraphObjectRecord, CurrentLayoutWrittenAndReadBack) {
    TTestShape O(100, -20, 3, 4);
    O.Number = 7;
    O.SetStyleValue(-1);
    O.PenFontBrush = std::make_unique<TPenFontBrush>();  // all default: packed away before writing
    TObjectStream S;
    S.WriteObject(&O);
    // WriteObject puts a four-byte code before the record: E4250000 is 0x25E4, or 9700, low byte
    // first. The base fields follow, then the 3 and 4 the shape was built with.
    const QByteArray Expected = HexBytes("E4250000") + HexBytes(BaseHex) + HexBytes("03000000 04000000");
    EXPECT_EQ(StreamBytes(S).toHex(), Expected.toHex());
    EXPECT_EQ(O.PenFontBrush, nullptr);

    TObjectStream R;
    FillStream(R, Expected);
    std::unique_ptr<TStreamableObject> Back(R.ReadObject());
    auto* B = dynamic_cast<TTestShape*>(Back.get());
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->Number, 7);
    // The style is written as the 16-bit value FFFF and must come back as EmptyInt, not as 65535.
    EXPECT_EQ(B->GetStyle(), EmptyInt);
    EXPECT_EQ(B->X, 100);
    EXPECT_EQ(B->Y, -20);
    EXPECT_EQ(B->W, 3);
    // The record has no field for the paint mode, so a shape that has been read starts as
    // pmNormal.
    EXPECT_EQ(B->PaintMode, pmNormal);
    EXPECT_EQ(B->PenFontBrush, nullptr);
}

TEST(GraphObjectRecord, OwnAttributesFollowTheFlag) {
    TTestShape O(1, 2, 0, 0);
    O.SetStyleValue(5);
    O.SetPenColor(0xFF);
    TObjectStream S;
    // Store writes the bare record without the leading code, which is why the expected bytes start
    // with Number and Load can read them directly.
    O.Store(S);
    // Number 0, Style 5, X 1, Y 2, Reserved 0, True, then the override: only PenColor set.
    const QByteArray Expected = HexBytes(
        "00000000 0500 01000000 02000000 0000 01"
        "FF000000 FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF 0000 FFFFFFFF FFFFFFFF FFFFFFFF"
        "00000000 00000000");
    EXPECT_EQ(StreamBytes(S).toHex(), Expected.toHex());
    TObjectStream R;
    FillStream(R, Expected);
    TTestShape B;
    B.Load(R);
    ASSERT_NE(B.PenFontBrush, nullptr);
    EXPECT_EQ(B.GetPenColor(), 0xFF);
    // Attributes the override leaves unset are stored as FFFFFFFF and read as -1, so one own
    // colour does not fix the others.
    EXPECT_EQ(B.GetBrushColor(), -1);
}

// F44C0000 is 0x4CF4, or 19700, which is the 9700 of the current layout plus 10000. For this shape
// the bytes after the code are the same in both layouts, so only the code tells them apart.
TEST(GraphObjectRecord, ResultsLayoutFramesWithCodePlus10000) {
    TTestShape O(100, -20, 3, 4);
    O.Number = 7;
    O.SetStyleValue(-1);
    TObjectStream S;
    S.WriteObjectEx(&O);
    EXPECT_EQ(StreamBytes(S).toHex(),
              (HexBytes("F44C0000") + HexBytes(BaseHex) + HexBytes("03000000 04000000")).toHex());
}

// The older record is 17 bytes: Number, a 16-bit group index, a one-byte style, X, Y and a
// reserved word, with no flag for own attributes. A style byte of FF has to widen to EmptyInt and
// not to 255. The last case carries 42 in the reserved word and must still give pmNormal.
TEST(GraphObjectRecord, LegacyLayoutRead) {
    struct TCase {
        const char* Hex;
        Integer Group;
        Integer Style;
    };
    const TCase Cases[] = {
        {"07000000 FFFF FF 64000000 ECFFFFFF 0000", -1, EmptyInt},
        {"07000000 0080 03 64000000 ECFFFFFF 0000", -1, 3},  // 0x8000: empty, no group
        {"07000000 0300 00 64000000 ECFFFFFF 2A00", 3, 0},   // index kept until the picture resolves it
    };
    for (const TCase& C : Cases) {
        TObjectStream R;
        FillStream(R, HexBytes(C.Hex));
        TGraphObject O;
        O.Load16(R);
        EXPECT_EQ(O.Number, 7);
        EXPECT_EQ(O.OwnerGroupIndex, C.Group) << C.Hex;
        EXPECT_EQ(O.GetStyle(), C.Style) << C.Hex;
        EXPECT_EQ(O.X, 100);
        EXPECT_EQ(O.Y, -20);
        EXPECT_EQ(O.PaintMode, pmNormal);
    }
}

TEST(GraphObjectRecord, TruncatedRecordsAreErrors) {
    const QByteArray Full = HexBytes(BaseHex);
    // The base record is 17 bytes, so the cuts run from 0 to 16. The full length is left out
    // because it is a valid record.
    for (int Cut = 0; Cut < Full.size(); ++Cut) {
        TObjectStream R;
        FillStream(R, Full.left(Cut));
        TGraphObject O;
        EXPECT_THROW(O.Load(R), EObjectStream) << Cut;
    }
    // The flag promises an override that is not there.
    TObjectStream R;
    // The flag is 01, but only two bytes of the 46-byte override follow. Load must throw here too,
    // not keep a half-filled override.
    FillStream(R, HexBytes("07000000 FFFF 64000000 ECFFFFFF 0000 01 FF00"));
    TGraphObject O;
    EXPECT_THROW(O.Load(R), EObjectStream);
}

// A styled pen is only kept at width 1, so setting one of the two values can change the other. The
// value set last wins: a new style narrows the pen, a new width makes it solid. The check uses the
// values in force, including those that come from the layer.
TEST(GraphObjectAttributes, WidePensAreSolid) {
    TPictureFixture F;
    TTestShape* O = F.AddShape(F.A, 0, 0);
    F.A->PenWidth = 3;
    O->SetPenStyle(2);  // dashed on a width of 3 narrows the pen
    EXPECT_EQ(O->GetPenWidth(), 1);
    EXPECT_EQ(O->GetPenStyle(), 2);

    TTestShape* D = F.AddShape(F.A, 0, 0);
    F.A->PenWidth = 1;
    D->SetPenStyle(1);
    D->SetPenWidth(3);  // widening a dashed pen makes it solid
    EXPECT_EQ(D->GetPenStyle(), 0);

    TTestShape* R = F.AddShape(F.A, 0, 0);
    F.A->PenWidth = 2;
    F.A->PenStyle = 1;
    // The conflict now lies in the layer itself, 2 wide and dashed, and the shape has no override
    // yet. This has to be checked before GetPenStyle, because that getter creates one: reading the
    // style changes the object.
    EXPECT_EQ(R->PenFontBrush, nullptr);
    EXPECT_EQ(R->GetPenStyle(), 0);  // reading makes the style in force solid
    ASSERT_NE(R->PenFontBrush, nullptr);
    EXPECT_EQ(R->PenFontBrush->PenStyle, 0);

    R->SetBrushStyle(EmptyInt);
    EXPECT_EQ(R->GetBrushStyle(), -1);
    // Back to the layer's dashed style on the layer's wide pen: the pen narrows to 1.
    R->SetPenStyle(-1);
    ASSERT_NE(R->PenFontBrush, nullptr);
    EXPECT_EQ(R->GetPenWidth(), 1);
    R->SetPenWidth(-1);
    R->SetPenStyle(-1);
    // While the layer is wide and dashed, clearing the style leaves a width override behind, as
    // shown above. With the layer narrowed to 1 its style and width agree, so clearing the width
    // leaves nothing to store.
    F.A->PenWidth = 1;
    R->SetPenWidth(-1);
    EXPECT_EQ(R->PenFontBrush, nullptr);  // all default again: freed
}

// Values set by name go through the same rules as the setters: the identifier loses its outer
// blanks, and a colour the shape does not own reads as -1.
TEST(GraphObjectAttributes, PublishedByName) {
    TPictureFixture F;
    TTestShape* O = F.AddShape(F.Base, 0, 0);
    SetPropValue(O, "IdStr", TValue(QStringLiteral("  P1 ")));
    EXPECT_EQ(O->IdStr, QStringLiteral("P1"));
    EXPECT_EQ(GetPropValue(O, "LayerName").AsString(), QStringLiteral("0"));
    EXPECT_EQ(GetPropValue(O, "Hint").AsString(), QStringLiteral("Warstwa:0"));
    EXPECT_EQ(GetPropValue(O, "PenColor").AsInteger(), -1);
    SetPropValue(O, "FontName", TValue(QStringLiteral("Arial")));
    EXPECT_EQ(GetPropValue(O, "FontName").AsString(), QStringLiteral("Arial"));
}

// ---- Paint modes ----

struct TModeCase {
    Byte From;
    Byte To;
    // The mode expected at the end. It differs from To when To is not a valid mode, as in the row
    // with 3.
    Byte Mode;
    bool Selected;   // state bit 5
    // Kept apart from Selected because the bit and the picture's list can disagree: normal to
    // pmFoundSelected sets the bit without an entry, and pmSelected to pmFound clears the bit but
    // leaves the entry.
    bool InSelection;
};

TEST(GraphObjectPaintModes, Transitions) {
    const TModeCase Cases[] = {
        {pmNormal, pmSelected, pmSelected, true, true},
        {pmNormal, pmFound, pmFound, false, false},
        {pmNormal, pmFoundSelected, pmFoundSelected, true, false},
        {pmNormal, pmErased, pmErased, false, false},
        {pmNormal, pmMoving, pmMoving, false, false},
        {pmSelected, pmFound, pmFound, false, true},  // unselected and repainted first; the picture removes it
        {pmSelected, pmFoundSelected, pmFoundSelected, true, true},  // stays selected
        {pmSelected, pmNormal, pmNormal, false, true},
        {pmFoundSelected, pmSelected, pmSelected, true, true},
        {pmErased, pmNormal, pmNormal, false, false},
        {pmFound, pmNormal, pmNormal, false, false},
        {pmNormal, 3, pmNormal, false, false},  // not a mode: nothing
    };
    for (const TModeCase& C : Cases) {
        // A new picture for each row, so the selection and moving lists start empty and no row
        // sees entries of the one before.
        TPictureFixture F;
        TTestShape* O = F.AddShape(F.A, 0, 0);
        // The starting mode is set through SetPaintMode and not by assignment, so its side effects
        // are in place. The rows starting from pmSelected need the entry this makes in the
        // selection.
        O->SetPaintMode(C.From);
        O->SetPaintMode(C.To);
        SCOPED_TRACE(testing::Message() << int(C.From) << " -> " << int(C.To));
        EXPECT_EQ(O->PaintMode, C.Mode);
        EXPECT_EQ(bool(O->StateFlags & sfSelected), C.Selected);
        // Counting, not just finding, also catches an object entered twice, for example when
        // pmFoundSelected goes on to pmSelected.
        EXPECT_EQ(std::count(F.Picture->Selection.begin(), F.Picture->Selection.end(), O), C.InSelection ? 1 : 0);
        EXPECT_EQ(std::count(F.Picture->MovingObjects.begin(), F.Picture->MovingObjects.end(), O),
                  C.Mode == pmMoving ? 1 : 0);
    }
}

TEST(GraphObjectPaintModes, MovingTakesTheDependentsAlongButNotThroughAConnector) {
    TPictureFixture F;
    TTestShape* H = F.AddShape(F.A, 0, 0);
    TTestShape* D = F.AddShape(F.A, 5, 5);
    H->AttachDependent(D);
    H->SetPaintMode(pmMoving);
    EXPECT_EQ(D->PaintMode, pmMoving);
    // Host and dependent each have their own entry in the moving list.
    EXPECT_EQ(F.Picture->MovingObjects.size(), 2u);

    TTestShape* C = F.AddShape(F.A, 0, 0);
    C->ObjClass = okConnector;
    TTestShape* E = F.AddShape(F.A, 5, 5);
    C->AttachDependent(E);
    C->SetMoving();
    // The dependent of a connector keeps its mode, although the connector itself was set moving.
    EXPECT_EQ(E->PaintMode, pmNormal);
}

TEST(GraphObjectPaintModes, SetXRepaintsUnlessMoving) {
    TPictureFixture F;
    TTestWindow W;
    F.Picture->Windows.push_back(&W);
    TTestShape* O = F.AddShape(F.A, 10, 10);
    O->SetX(20);
    EXPECT_EQ(O->X, 20);
    EXPECT_EQ(O->PaintMode, pmNormal);
    EXPECT_GE(W.Paints, 2);  // wiped, then shown again
    O->SetPaintMode(pmMoving);
    // The counters are cleared after the change of mode, which may paint by itself, so that what
    // follows measures SetX alone.
    W.Paints = 0;
    W.Invalidated.clear();
    O->SetX(30);
    EXPECT_EQ(O->X, 30);
    EXPECT_EQ(W.Paints, 0);
    EXPECT_TRUE(W.Invalidated.empty());
    F.Picture->Windows.clear();
}

TEST(GraphObjectPaintModes, XorFeedbackDrawnTwiceLeavesThePixels) {
    TTestWindow W;
    // Something under the feedback.
    HBRUSH B = CreateSolidBrush(RGB(30, 120, 200));
    TRect R(20, 20, 90, 60);
    FillRect(W.Dc, &R, B);
    DeleteObject(HGDIOBJ(B));
    // copy() makes a deep copy. A plain assignment would share the pixel memory with the image
    // being drawn on.
    const QImage Before = W.Image.copy();
    TPictureFixture F;
    TTestShape* O = F.AddShape(F.A, 10, 10, 100, 40);
    // Assigned directly, so the shape takes the moving look without entering the picture's moving
    // list.
    O->PaintMode = pmMoving;
    W.PaintObject(O);
    // Without this check the last one would also pass if nothing had been drawn at all.
    EXPECT_NE(W.Image, Before);
    W.PaintObject(O);
    EXPECT_EQ(W.Image, Before);
}

TEST(GraphObjectPaintModes, LastPaintModeSkipsThePreparation) {
    TTestWindow W;
    TPictureFixture F;
    TTestShape* A = F.AddShape(F.A, 0, 0);
    TTestShape* B = F.AddShape(F.A, 20, 0);
    // -1 means that no mode is prepared, so the first paint has to make its pen whatever an
    // earlier test left behind.
    DrawState().LastPaintMode = -1;
    F.A->PenColor = 0x0000FF;
    PaintObject(A, W.Dc, 1);
    EXPECT_EQ(DrawState().LastPaintMode, pmNormal);
    HGDIOBJ Made = DrawState().MadePen;
    PaintObject(B, W.Dc, 1);
    EXPECT_EQ(DrawState().MadePen, Made);  // same mode, no override: nothing prepared again
    B->SetPenColor(0x00FF00);
    PaintObject(B, W.Dc, 1);
    EXPECT_NE(DrawState().MadePen, Made);
    // Once a shape with its own colour is painted, the prepared pen no longer suits the layer.
    // Resetting the mode makes the next shape prepare again instead of drawing in the wrong
    // colour.
    EXPECT_EQ(DrawState().LastPaintMode, -1);
    ReleaseDrawObjects(W.Dc);
}

TEST(GraphObjectPaintModes, AFailingPaintKeepsTheObjectOnItsLayer) {
    TPictureFixture F;
    TTestWindow W;
    F.Picture->Windows.push_back(&W);
    TTestShape* O = F.AddShape(F.A, 0, 0);
    O->ThrowOnPaint = true;
    // The exception from Paint must not leave Redraw, since nothing here catches it, and the shape
    // must stay usable where it is.
    O->Redraw();
    EXPECT_EQ(O->Layer, F.A);
    EXPECT_EQ(F.A->Objects->IndexOf(O), 0);
    F.Picture->Windows.clear();
}

TEST(GraphObjectPaintModes, HideCollectsIntoAPendingRegion) {
    TPictureFixture F;
    TTestWindow W;
    F.Picture->Windows.push_back(&W);
    TTestShape* O = F.AddShape(F.A, 0, 0, 10, 10);
    TUpdateRegion Pending;
    DrawState().PendingUpdateRegion = &Pending;
    O->Hide();
    // Pending is a local, so the shared pointer has to be taken back before it goes out of scope.
    // From here on Hide works on the window directly.
    DrawState().PendingUpdateRegion = nullptr;
    EXPECT_EQ(O->PaintMode, pmErased);
    EXPECT_EQ(W.Paints, 0);
    EXPECT_EQ(Pending.Right, 10);
    O->Show();
    W.Invalidated.clear();
    O->Hide();
    ASSERT_EQ(W.Invalidated.size(), 1u);
    EXPECT_FALSE(W.Invalidated[0].Erase);
    // Paints was 0 above and is not reset, so this count takes in Show as well as the second Hide.
    EXPECT_GE(W.Paints, 2);
    F.Picture->Windows.clear();
}

// ---- Moving ----

TEST(GraphObjectMove, BeginAndEndMoveWithDependents) {
    TPictureFixture F;
    TTestShape* H = F.AddShape(F.A, 0, 0);
    TTestShape* Sel = F.AddShape(F.A, 5, 5);
    TTestShape* Plain = F.AddShape(F.A, 7, 7);
    H->AttachDependent(Sel);
    H->AttachDependent(Plain);
    H->SetPaintMode(pmMoving);
    // Only the bit is set: the shape is treated as selected but keeps the moving mode it got from
    // its host and has no entry in the selection.
    Sel->StateFlags |= sfSelected;
    H->BeginMove();
    EXPECT_TRUE(H->StateFlags & sfMoveStarted);
    EXPECT_TRUE(Sel->StateFlags & sfMoveStarted);
    EXPECT_EQ(Sel->Host, H);  // the host moves too: it stays attached
    // The last two arguments are the offsets: Plain goes from 7 to 10, while Sel stays at 5
    // because a selected dependent would otherwise be moved twice.
    H->DragBy(0, 0, 3, 4);
    EXPECT_EQ(Plain->X, 10);
    EXPECT_EQ(Sel->X, 5);  // selected dependents move with the selection
    H->EndMove();
    EXPECT_FALSE(Sel->StateFlags & sfMoveStarted);
    EXPECT_EQ(Sel->PaintMode, pmMoving);  // left to the selection
    EXPECT_EQ(Plain->PaintMode, pmNormal);
    EXPECT_FALSE(Plain->StateFlags & sfMoveStarted);
}

TEST(GraphObjectMove, MovedWithoutItsHostTheObjectLeavesIt) {
    TPictureFixture F;
    TTestShape* H = F.AddShape(F.A, 0, 0);
    TTestShape* D = F.AddShape(F.A, 5, 5);
    H->AttachDependent(D);
    // The host is not in the moving mode, so the dependent breaks away from it, unlike in the test
    // above.
    D->BeginMove();
    EXPECT_EQ(D->Host, nullptr);
    EXPECT_FALSE(H->IsDependent(D));
    D->BeginMove();  // a second start changes nothing
    EXPECT_TRUE(D->StateFlags & sfMoveStarted);
}

TEST(GraphObjectMove, DragAllByMovesEveryDependent) {
    TPictureFixture F;
    TTestShape* H = F.AddShape(F.A, 0, 0);
    TTestShape* D = F.AddShape(F.A, 5, 5);
    H->AttachDependent(D);
    D->StateFlags |= sfSelected;
    // Unlike DragBy, this takes selected dependents along as well: D goes from 5 to 6.
    H->DragAllBy(0, 0, 1, 2);
    EXPECT_EQ(D->X, 6);
    EXPECT_EQ(H->Y, 2);
}

// ---- Links, unlinking, copying, layers ----

TEST(GraphObjectLinks, PartnersAndAttachments) {
    TPictureFixture F;
    TTestShape* A = F.AddShape(F.A, 0, 0);
    TTestShape* B = F.AddShape(F.A, 0, 0);
    TTestShape* C = F.AddShape(F.A, 0, 0);
    A->SetPartner(B);
    EXPECT_EQ(B->Partner, A);
    // Partner links are kept on both sides, so clearing one side must clear the other or a stale
    // pointer would remain.
    B->SetPartner(nullptr);  // unlinks both sides
    EXPECT_EQ(A->Partner, nullptr);
    C->SetPartner(B);
    EXPECT_EQ(B->Partner, C);
    A->AttachDependent(C);
    // An object has at most one host. Attaching it to a second one takes it out of the list of the
    // first.
    B->AttachDependent(C);
    EXPECT_FALSE(A->IsDependent(C));
    EXPECT_EQ(C->Host, B);
    C->SetAttachedTo(nullptr);
    EXPECT_EQ(C->Host, nullptr);
    EXPECT_EQ(B->Dependents->Count(), 0);
}

TEST(GraphObjectLinks, UnlinkKeepsThePartnerForUndo) {
    TPictureFixture F;
    TTestShape* A = F.AddShape(F.A, 0, 0);
    TTestShape* B = F.AddShape(F.A, 0, 0);
    TTestShape* D = F.AddShape(F.A, 0, 0);
    A->SetPartner(B);
    A->AttachDependent(D);
    F.Picture->SelectObject(A, false);
    A->Unlink();
    EXPECT_EQ(A->Layer, nullptr);
    EXPECT_EQ(F.A->Objects->IndexOf(A), -1);
    // The unlinked object remembers its partner so that undo can join them again, while the
    // partner that stays in the drawing forgets it.
    EXPECT_EQ(A->Partner, B);
    EXPECT_EQ(B->Partner, nullptr);
    EXPECT_EQ(D->Host, nullptr);
    EXPECT_TRUE(A->StateFlags & sfUnlinked);
    // After Unlink no layer holds the object, so the test deletes it. It is taken out of the
    // selection first, or the picture could keep a pointer to freed memory.
    F.Picture->RemoveFromSelection(A);
    delete A;
}

TEST(GraphObjectLinks, CloneOntoALayerListAddsAMissingLayerOnce) {
    TPictureFixture F;
    TTestShape* O = F.AddShape(F.A, 4, 5, 6, 7);
    O->IdStr = QStringLiteral("X");
    O->SetFontColor(0x00FF00);
    F.A->SetFrozen(true);
    TObjectCollection Layers(4);
    DrawState().LayersAddedByClone = false;
    TGraphObject* C1 = nullptr;
    TGraphObject* C2 = nullptr;
    // The list starts empty, so the first clone adds a layer named A. The second must find that
    // one by name, which leaves one layer with two objects.
    O->Clone(&Layers, F.Base, C1);
    O->Clone(&Layers, F.Base, C2);
    ASSERT_EQ(Layers.Count(), 1);
    auto* L = static_cast<TLayer*>(Layers.At(0));
    EXPECT_EQ(L->GetName(), QStringLiteral("A"));
    // The new layer takes the name but not the frozen state of the source.
    EXPECT_FALSE(L->Frozen());
    EXPECT_EQ(L->Picture, F.Picture);
    EXPECT_TRUE(DrawState().LayersAddedByClone);
    EXPECT_EQ(L->Objects->Count(), 2);
    auto* S = dynamic_cast<TTestShape*>(C1);
    ASSERT_NE(S, nullptr);
    EXPECT_EQ(S->W, 6);
    EXPECT_EQ(S->IdStr, QStringLiteral("X"));
    EXPECT_EQ(S->GetFontColor(), 0x00FF00);
    EXPECT_EQ(S->Layer, L);
    // The pointer is cleared so that the layer has no way back to the picture while it is being
    // freed through the list.
    L->Picture = nullptr;
    Layers.FreeAll();
    DrawState().LayersAddedByClone = false;
}

TEST(GraphObjectLinks, MovingToAnotherLayerByName) {
    TMessageBoxTestSink Boxes;
    TPictureFixture F;
    TTestShape* O = F.AddShape(F.A, 0, 0);
    // A layer with an empty name is there to tempt the blank name below. That name must be
    // ignored, without a message and without a move to this layer.
    TLayer* Pre = F.Picture->NewLayer(QString());
    Pre->Id = 5;
    O->SetFLayerName(QStringLiteral("   "));
    EXPECT_EQ(Boxes.Count(), 0);
    O->SetFLayerName(QStringLiteral("Nowa"));
    EXPECT_EQ(Boxes.Count(), 1);  // 10364: no such layer
    EXPECT_EQ(O->Layer, F.A);
    O->SetFLayerName(QStringLiteral("0"));
    EXPECT_EQ(O->Layer, F.Base);
    EXPECT_EQ(F.Base->Objects->IndexOf(O), 0);
    EXPECT_EQ(F.A->Objects->IndexOf(O), -1);
    // Here the frozen layer is the one the object stands on, not the target, and that alone is
    // enough to refuse the move.
    F.Base->SetFrozen(true);
    O->SetFLayerName(QStringLiteral("A"));
    EXPECT_EQ(Boxes.Count(), 2);  // 10362: frozen
    EXPECT_EQ(O->Layer, F.Base);
}

TEST(GraphObjectLinks, KindTests) {
    TGraphObject O;
    for (int K : {10, 11, 15, 16, 20, 21, 22, 23, 25, 26, 30, 31, 35, 36, 40, 41, 46, 47, 65}) {
        // The kind is read from ObjClass and not from the C++ type, so one plain object can stand
        // for every kind.
        O.ObjClass = Byte(K);
        EXPECT_TRUE(O.CanBeFilled()) << K;
    }
    for (int K : {1, 5, 45, 55, 60, 110, 112}) {
        O.ObjClass = Byte(K);
        EXPECT_FALSE(O.CanBeFilled()) << K;
    }
    O.ObjClass = 45;
    EXPECT_TRUE(O.IsText());
    O.ObjClass = 48;
    EXPECT_FALSE(O.IsText());
}

TEST(GraphObjectLinks, TransformedPaintMovesAndRestores) {
    struct TSpy : TGraphObject {
        TPoint At;
        // Notes where the object stands while it is painted and draws nothing, so the null device
        // context is never used.
        void Paint(HDC, double) override { At = TPoint{X, Y}; }
    } O;
    O.X = 10;
    O.Y = 0;
    // A quarter turn: cos 0, sin 1 maps (x, y) to (y, -x).
    O.PaintTransformed(nullptr, 1, 100, 200, 0, 1);
    // The object at 10, 0 turns to 0, -10, and adding the origin 100, 200 gives 100, 190.
    EXPECT_EQ(O.At.X, 100);
    EXPECT_EQ(O.At.Y, 190);
    // The coordinates are changed only for the length of the paint and must be back afterwards.
    EXPECT_EQ(O.X, 10);
}

}  // namespace
