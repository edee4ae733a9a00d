/*
 * Checks label objects with and without a host: stored records, box geometry, dragging, hit
 * testing, painting, export and undo. A label has a start X, Y, a leader dX, dY to its end E, and
 * a box of Width by Above and Below that is laid out from E by Dir. Painting and exporting measure
 * the text and write Width, Above and Below, so a measured box is read only after one of them.
 * ReadFramed and WriteFramed turn records into objects and back, and the results are compared as
 * bytes.
 */
#include "ShapeTestSupport.h"

#include "drawing/LabelObjects.h"
#include "drawing/RectObjects.h"
#include "drawing/Selector.h"
#include "drawing/Undo.h"
#include "drawing/config/DrawConfig.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// Records written by tests/drawing/every_class/records_shapes.py.
// Label 4: leader (0, 0) by (30, -10), direction 1, width 44, above 17, below 2, style 4, host number 9.
const char* LabelCurrent =
    "c2020000 04000000 ffff 00000000 00000000 0000 00 1e000000 f6ffffff 01 2c000000 11000000 02000000 04 09000000";
// Numbers are little-endian, so 1e000000 is 30 and f6ffffff is -10. This layout has its own class
// code and ends after the leader, without direction, sizes, style or host number.
const char* LabelResults = "d2290000 04000000 ffff 00000000 00000000 0000 00 1e000000 f6ffffff";
// The legacy order differs: the host number 9 follows the leader, then come direction 8, width 44
// and above 17. Below and the style have no bytes here.
const char* LabelLegacy = "c202 04000000 ffff ff 00000000 00000000 0000 1e000000 f6ffffff 09000000 08 2c000000 11000000";
// Text label 5: "Zawór ścienny" with the identifier "Z1"; the legacy one "Łódź" with "K".
const char* TextLabelCurrent =
    "c3020000 05000000 ffff 01000000 02000000 0000 00 1e000000 0a000000 02 14000000 03000000 00000000 ff ffffffff"
    " 1100 015a3101 5a6177f372209c6369656e6e79";
// The text is a length and then that many bytes, one per letter. An identifier goes in front
// between two bytes of value 1: here 7 covers 01 4b 01 for K and four letters. The current record
// has a two-byte length, 1100 = 17, made of 4 + 13.
const char* TextLabelLegacy =
    "c302 05000000 ffff ff 01000000 02000000 0000 1e000000 0a000000 ffffffff 02 14000000 03000000 07 014b01a3f3649f";

TEST(Labels, RecordsInEachLayout) {
    std::unique_ptr<TGraphObject> O = ReadFramed(HexBytes(LabelCurrent), TLayout::Current);
    auto* L = dynamic_cast<TLabelObject*>(O.get());
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(L->ObjClass, okLabel);
    EXPECT_EQ(L->Dir, ldLeft);
    // TRect only serves as a tuple of four integers here, so one comparison covers four fields.
    EXPECT_EQ(TRect(L->Width, L->Above, L->Below, L->LabelStyle), TRect(44, 17, 2, 4));
    EXPECT_EQ(L->RefIndex, 9);
    EXPECT_EQ(L->HitPart(), 0);
    // Without its host the label writes -1 as the host's number.
    QByteArray Expected = HexBytes(LabelCurrent);
    // The last four bytes are the host number. RefIndex still holds 9 from reading, but it is not
    // what gets written.
    Expected.replace(Expected.size() - 4, 4, QByteArray(4, char(0xFF)));
    EXPECT_EQ(WriteFramed(L, TLayout::Current).toHex(), Expected.toHex());
    EXPECT_EQ(WriteFramed(L, TLayout::Results).toHex(), HexBytes(LabelResults).toHex());

    // Assigning to O frees the label read before, so L dangles until it is taken again from the
    // legacy object.
    O = ReadFramed(HexBytes(LabelResults), TLayout::Results);
    EXPECT_EQ(O->ObjClass, okLabel);
    EXPECT_EQ(TPoint(static_cast<TLabelObject*>(O.get())->dX, static_cast<TLabelObject*>(O.get())->dY), TPoint(30, -10));

    O = ReadFramed(HexBytes(LabelLegacy), TLayout::Legacy);
    L = dynamic_cast<TLabelObject*>(O.get());
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(L->Dir, ldDown);
    // Below and LabelStyle are not in the legacy record and read as 0.
    EXPECT_EQ(TRect(L->Width, L->Above, L->Below, L->LabelStyle), TRect(44, 17, 0, 0));
    EXPECT_EQ(L->RefIndex, 9);
}

TEST(Labels, TextLabelRecordsKeepTheIdentifierAndPolishText) {
    std::unique_ptr<TGraphObject> O = ReadFramed(HexBytes(TextLabelCurrent), TLayout::Current);
    auto* T = dynamic_cast<TTextLabelObject*>(O.get());
    ASSERT_NE(T, nullptr);
    EXPECT_EQ(T->ObjClass, okTextLabel);
    EXPECT_EQ(T->IdStr, QStringLiteral("Z1"));
    EXPECT_EQ(T->Text(), QStringLiteral("Zawór ścienny"));
    // The record stores 14 hex = 20, so this relies on a default minimum length of 20.
    EXPECT_EQ(T->Width, GlobalDrawConfig()->MinLabelLen);
    // Several store and load cycles give the same bytes.
    QByteArray B = WriteFramed(T, TLayout::Current);
    EXPECT_EQ(B.toHex(), HexBytes(TextLabelCurrent).toHex());
    for (int I = 0; I < 3; ++I) B = WriteFramed(ReadFramed(B, TLayout::Current).get(), TLayout::Current);
    EXPECT_EQ(B.toHex(), HexBytes(TextLabelCurrent).toHex());

    O = ReadFramed(HexBytes(TextLabelLegacy), TLayout::Legacy);
    T = dynamic_cast<TTextLabelObject*>(O.get());
    ASSERT_NE(T, nullptr);
    EXPECT_EQ(T->IdStr, QStringLiteral("K"));
    EXPECT_EQ(T->Text(), QStringLiteral("Łódź"));
    EXPECT_EQ(T->Dir, ldRight);

    // A text that itself begins with byte 1 and has no identifier reads back as it was.
    TTextLabelObject Odd(0, 0, 10, 10);
    // The value is 1, a, 1, b, the same shape as an identifier a followed by a text b. Reading
    // must not split it.
    Odd.SetTextValue(QString(QChar(1)) + QStringLiteral("a") + QChar(1) + QStringLiteral("b"));
    O = ReadFramed(WriteFramed(&Odd, TLayout::Current), TLayout::Current);
    String S;
    O->GetText(S);
    EXPECT_EQ(S, Odd.Text());
    EXPECT_TRUE(O->IdStr.isEmpty());
}

TEST(Labels, AShortTextRecordIsAnError) {
    QByteArray B = HexBytes(TextLabelLegacy);
    // The length byte still says 7, but only 6 bytes follow.
    B.chop(1);
    EXPECT_THROW(ReadFramed(B, TLayout::Legacy), EObjectStream);
    B = HexBytes(TextLabelCurrent);
    // The length says 17, and 14 bytes are left.
    B.chop(3);
    EXPECT_THROW(ReadFramed(B, TLayout::Current), EObjectStream);
}

// Left and right boxes span y from 50 - 12 to 50 + 3. Up and down boxes take Above to the left of
// E and Below to the right, so x runs from 88 to 103. The two centred ones halve 41 unevenly: 16
// reaches 20 left and 21 right, 32 reaches 21 up and 20 down. The handle lies 5 beyond the far
// edge, as in 59 - 5 = 54, but at E itself for the centred ones.
TEST(Labels, BoxAndHandlePointByDirection) {
    struct TCase {
        Byte Dir;
        TRect Box;
        TPoint Handle;
    };
    // E = (100, 50), W = 41, A = 12, D = 3.
    const TCase Cases[] = {{1, {59, 38, 100, 53}, {54, 50}},   {2, {100, 38, 141, 53}, {146, 50}},
                           {4, {88, 9, 103, 50}, {100, 4}},    {8, {88, 50, 103, 91}, {100, 96}},
                           {16, {80, 38, 121, 53}, {100, 50}}, {32, {88, 29, 103, 70}, {100, 50}}};
    for (const TCase& C : Cases) {
        TLabelObject L(90, 60, 100, 50);
        L.Dir = C.Dir;
        L.Width = 41;
        L.Above = 12;
        L.Below = 3;
        EXPECT_EQ(L.GetLabelBox(), C.Box) << int(C.Dir);
        EXPECT_EQ(L.BoxHandlePoint(), C.Handle) << int(C.Dir);
    }
}

TEST(Labels, DraggingTheBoxHandleAndTheLeaderTurnsTheLabel) {
    TLabelObject L(0, 0, 30, 0);
    // The box handle above E (|ex| < |ey|, ey < 0): up; below: down; to the left: left.
    L.MoveHandle(BoxHandleIndex, 32, -20, 0, 0, 0);
    // E is (30, 0), so the pointer is at ex = 2, ey = -20 from it. The larger part is the vertical
    // one, and its sign gives up.
    EXPECT_EQ(L.Dir, ldUp);
    L.MoveHandle(BoxHandleIndex, 32, 20, 0, 0, 0);
    EXPECT_EQ(L.Dir, ldDown);
    L.MoveHandle(BoxHandleIndex, 10, 5, 0, 0, 0);
    // ex = 10 - 30 = -20 outweighs ey = 5, and its sign gives left.
    EXPECT_EQ(L.Dir, ldLeft);
    L.MoveHandle(BoxHandleIndex, 40, 5, 0, 0, 0);
    EXPECT_EQ(L.Dir, ldRight);
    // The leader's end dragged across the start flips right into left.
    L.MoveHandle(-1, -10, 0, -40, 0, 0);
    // The old dX 30 plus the movement -40 gives -10.
    EXPECT_EQ(L.dX, -10);
    EXPECT_EQ(L.Dir, ldLeft);
    // Other handles do nothing; a zero-length label is never deleted.
    L.MoveHandle(3, 100, 100, 5, 5, 0);
    EXPECT_EQ(TPoint(L.dX, L.dY), TPoint(-10, 0));
    EXPECT_FALSE(L.DeleteWhenDegenerate());
}

// DistanceTo also records the part it found, and HitPart returns it: 1 for the leader, 2 for the
// box. HitPart must therefore be read right after the DistanceTo call it belongs to.
TEST(Labels, HitTestsTellTheLeaderFromTheBox) {
    TPictureFixture F;
    auto* L = new TLabelObject(0, 100, 50, 50);  // E = (50, 50), box (50, 47) - (70, 50)
    L->Width = 20;
    L->Above = 3;
    F.Base->AddObject(L);
    const Integer Max = GlobalDrawConfig()->MaxSelectDist;
    EXPECT_EQ(L->DistanceTo(60, 48), 0);
    EXPECT_EQ(L->HitPart(), 2);
    // The box ends at x = 70, so 75 is 5 away and 76 is 6. The limit itself still counts as a hit,
    // and the numbers hold only while MaxSelectDist is 5.
    EXPECT_EQ(L->DistanceTo(75, 49), Max);  // at the pick distance right of the box
    EXPECT_EQ(F.Picture->ObjectAt(75, 49, Max, nullptr), L);
    EXPECT_EQ(F.Picture->ObjectAt(76, 49, Max, nullptr), nullptr);
    EXPECT_EQ(L->DistanceTo(5, 95), 0);  // on the leader
    EXPECT_EQ(L->HitPart(), 1);
    // The rectangle ends at y = 47, the top edge of the box, and starts right of the leader, so
    // touching one edge is enough.
    EXPECT_TRUE(L->TouchesRect(65, 40, 100, 45 + 2));
    // The box fits, but the leader starts at (0, 100), outside the rectangle.
    EXPECT_FALSE(L->InsideRect(40, 40, 100, 60));
    EXPECT_TRUE(L->InsideRect(-1, 40, 100, 101));
}

TEST(Labels, WithoutHostShowsDashesAndMeasuresItsBox) {
    TPictureFixture F;
    auto* L = new TLabelObject(20, 100, 60, 80);
    F.Base->AddObject(L);
    TTestFontScope Font;
    String Text;
    L->GetLabelText(Text);
    EXPECT_EQ(Text, QStringLiteral("----"));
    // Painting measures the text and stores the size in the label, so it has to come before the
    // checks of Width, Above and Below.
    const QImage I = PaintedImage(L);
    // The box height follows this sample string and not the label's own text, so dashes get the
    // same height as letters.
    const Integer H = Font.Height(QStringLiteral("Śj"));
    // LabelMargin is a percentage of half the text height: 20 percent at a height of 20 gives 20 /
    // 100 * 20 / 2 = 2 on each side.
    const Integer Margin = RoundCoord(GlobalDrawConfig()->LabelMargin / 100.0 * H / 2);
    EXPECT_EQ(L->Width, std::max(Font.Width(Text) + 2 * Margin, GlobalDrawConfig()->MinLabelLen));
    EXPECT_EQ(L->Above, H + 2 * Margin);
    EXPECT_EQ(L->Below, 0);
    const TRect Ink = InkBounds(I);
    // The left and bottom ink is the leader's start (20, 100), so no dot sticks out around it in
    // this style.
    EXPECT_EQ(Ink.Left, 20);
    EXPECT_EQ(Ink.Bottom, 100);
    EXPECT_EQ(Ink.Right, 60 + L->Width - 1);  // the underline ends at the box (the export's runs on)
    EXPECT_GE(Ink.Top, 80 - L->Above);
    // The text: ink inside the box above the underline.
    bool TextInk = false;
    // Column 60, where the leader ends, and rows 79 and 80 by the underline are left out, so that
    // only text counts.
    for (int X = 61; X < 60 + L->Width; ++X)
        for (int Y = 80 - L->Above; Y < 79; ++Y) TextInk |= IsInk(I, X, Y);
    EXPECT_TRUE(TextInk);

    // At a zoom the underline doubles.
    const QImage Z = PaintedImage(L, 2);
    // At zoom 2 the leader's end (60, 80) becomes (120, 160) and the box's right edge 2 * (60 +
    // Width). The offsets leave a few pixels of play at the line's end.
    EXPECT_TRUE(IsInk(Z, 121, 160));
    EXPECT_TRUE(IsInk(Z, 2 * (60 + L->Width) - 2, 160));
    EXPECT_FALSE(IsInk(Z, 2 * (60 + L->Width) + 3, 160));
}

TEST(Labels, UpwardLabelDrawsItsTextTurnedLeftOfTheLine) {
    TPictureFixture F;
    auto* L = new TTextLabelObject(100, 150, 100, 120);
    L->Dir = ldUp;
    L->SetTextValue(QStringLiteral("Łuk"));
    F.Base->AddObject(L);
    const QImage I = PaintedImage(L);
    const TRect B = L->GetLabelBox();  // Left = 100 - Above, Right = 100, Top = 120 - Width, Bottom = 120
    EXPECT_EQ(B.Right, 100);
    EXPECT_EQ(InkBounds(I).Top, 120 - L->Width + 1);
    for (int Y = B.Top + 1; Y <= B.Bottom; ++Y) EXPECT_TRUE(IsInk(I, 100, Y)) << Y;  // the line along the right side
    EXPECT_FALSE(IsInk(I, 100, B.Top));  // up to the box's top, not beyond
    // The turned text runs up: its ink is taller than wide.
    TRect T(1000, 1000, -1, -1);
    // T starts inverted, so the first ink pixel sets all four sides, and without ink Right stays
    // below Left, which the ASSERT catches. Column 100 holds the line and is skipped.
    for (int Y = B.Top; Y < B.Bottom; ++Y)
        for (int X = B.Left; X < 100; ++X)
            if (IsInk(I, X, Y)) {
                T.Left = std::min<Integer>(T.Left, X);
                T.Right = std::max<Integer>(T.Right, X);
                T.Top = std::min<Integer>(T.Top, Y);
                T.Bottom = std::max<Integer>(T.Bottom, Y);
            }
    ASSERT_GE(T.Right, T.Left);
    EXPECT_GT(T.Bottom - T.Top, T.Right - T.Left);
}

TEST(Labels, ExportPlacesTextByDirection) {
    TTestFontScope Font(true);
    const Integer H = Font.Height(QStringLiteral("Śj"));
    const Integer M = RoundCoord(GlobalDrawConfig()->LabelMargin / 100.0 * H / 2);
    struct TCase {
        Byte Dir;
        Byte Style;
        QString Text;
        QString Under;
    };
    for (Byte Dir : {ldLeft, ldRight, ldUp, ldDown}) {
        TTextLabelObject L(0, 0, 100, 50);
        L.Dir = Dir;
        // With style 4 the export gives four operations in a fixed order: dot, leader, text and
        // the line along the box.
        L.LabelStyle = 4;
        L.SetTextValue(QStringLiteral("Zawór"));
        TShapeCanvas C;
        L.ExportToCanvas(C);
        // The export sizes the label, so the box must be read after it.
        const TRect B = L.GetLabelBox();
        ASSERT_EQ(C.Ops.size(), 4) << C.Ops.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(C.Ops[0], QStringLiteral("Circle 0 0 2"));
        EXPECT_EQ(C.Ops[1], QStringLiteral("Line 0 0 100 50"));
        const bool Across = Dir == ldLeft || Dir == ldRight;
        // The alignment does not split by axis: left goes with down, and right with up.
        const Integer Align = (Dir == ldLeft || Dir == ldDown) ? 1 : 3;
        // Level text is placed from the box's upper left corner, turned text from the lower left
        // one, both moved in by M. The angle pi / 2 is printed as 1.5708.
        EXPECT_EQ(C.Ops[2], QStringLiteral("Text %1 %2 'Zawór' %3 %4")
                                .arg(B.Left + M)
                                .arg(Across ? B.Top + M : B.Bottom - M)
                                .arg(Align)
                                .arg(Across ? 0.0 : std::numbers::pi / 2, 0, 'f', 4));
        // QString::arg replaces each occurrence of the lowest marker, so a repeated %1 or %2 gives
        // both ends the same coordinate. The line runs one unit past the box, to Right + 1 or Top
        // - 1.
        EXPECT_EQ(C.Ops[3], Across ? QStringLiteral("LineFromTo %1 %2 %3 %2").arg(B.Left).arg(B.Bottom).arg(B.Right + 1)
                                   : QStringLiteral("LineFromTo %1 %2 %1 %3").arg(B.Right).arg(B.Bottom).arg(B.Top - 1));
    }
    // Text only: no dot, leader or underline.
    TTextLabelObject L(0, 0, 100, 50);
    L.LabelStyle = 3;
    TShapeCanvas C;
    L.ExportToCanvas(C);
    ASSERT_EQ(C.Ops.size(), 1);
    EXPECT_TRUE(C.Ops[0].startsWith(QStringLiteral("Text ")));
}

TEST(Labels, StoredWithTheirHostsNumberAndAttachedAgainOnReading) {
    TPictureFixture F;
    auto* Host = new TRectangleObject(0, 0, 50, 50);
    F.Base->AddObject(Host);
    auto* L = new TLabelObject(50, 25, 80, 10);
    // The label lies in another layer than its host, so the link has to be found again across
    // layers.
    F.A->AddObject(L);
    Host->AttachDependent(L);
    EXPECT_EQ(L->Host, Host);
    TObjectStream S;
    // Storing brings RefIndex up to the host's Number, which stands for the pointer in the stream.
    F.Picture->Store(S);
    EXPECT_EQ(L->RefIndex, Host->Number);
    TObjectStream In;
    FillStream(In, StreamBytes(S));
    std::unique_ptr<TVectPicture> P(TVectPicture::Load(In));
    // Needed before Host is looked at, because a label's record carries its host only as a number.
    P->ResolveAfterLoad();
    TLayer* A = P->FindLayer(QStringLiteral("A"));
    ASSERT_EQ(A->Objects->Count(), 1);
    auto* Read = dynamic_cast<TLabelObject*>(A->Objects->Obj(0));
    ASSERT_NE(Read, nullptr);
    ASSERT_NE(Read->Host, nullptr);
    EXPECT_EQ(Read->Host->Number, Host->Number);
    // The link must hold both ways: the label points to the host, and the host lists the label.
    EXPECT_TRUE(Read->Host->IsDependent(Read));
}

// With a host the host draws and exports the label, with its own label text.
TEST(Labels, TheHostDrawsAndExportsItsLabel) {
    struct THost : TRectangleObject {
        using TRectangleObject::TRectangleObject;
        void GetLabelText(String& S) override { S = QStringLiteral("Zawór Z1"); }
    };
    TPictureFixture F;
    auto* H = new THost(0, 0, 40, 40);
    F.Base->AddObject(H);
    auto* L = new TLabelObject(40, 20, 80, 10);
    F.Base->AddObject(L);
    H->AttachDependent(L);
    String Text;
    L->GetLabelText(Text);
    EXPECT_EQ(Text, QStringLiteral("Zawór Z1"));
    TTestFontScope Font(true);
    // The image is not used; the call is there to have the label measured.
    PaintedImage(L);
    const Integer Hh = Font.Height(QStringLiteral("Śj"));
    const Integer M = RoundCoord(GlobalDrawConfig()->LabelMargin / 100.0 * Hh / 2);
    EXPECT_EQ(L->Width, Font.Width(Text) + 2 * M);
    TShapeCanvas C;
    L->ExportToCanvas(C);
    // The default style has no dot. The leader comes as LineFromTo here, where a label that
    // exports its own text gives Line.
    ASSERT_EQ(C.Ops.size(), 3);
    EXPECT_EQ(C.Ops[0], QStringLiteral("LineFromTo 40 20 80 10"));
    // The box starts at the leader's end, x = 80, and the text is moved in by the margin.
    EXPECT_TRUE(C.Ops[1].startsWith(QStringLiteral("Text %1 ").arg(80 + M)));
    EXPECT_TRUE(C.Ops[1].contains(QStringLiteral("'Zawór Z1' 3")));
}

TEST(Labels, CloneKeepsTextIdentifierAndStyle) {
    TTextLabelObject T(0, 0, 30, 10);
    T.SetTextValue(QStringLiteral("Grzejnik łazienkowy"));
    T.IdStr = QStringLiteral("G7");
    T.Dir = ldDown;
    T.LabelStyle = 3;
    T.Below = 4;
    TGraphObject* Copy = nullptr;
    T.Clone(nullptr, nullptr, Copy);
    // Clone hands over a new object that the caller must free.
    std::unique_ptr<TGraphObject> Own(Copy);
    ASSERT_NE(dynamic_cast<TTextLabelObject*>(Copy), nullptr);
    // Equal records cover the stored fields at once, text and identifier included. HitPart is not
    // stored and needs its own check.
    EXPECT_EQ(WriteFramed(Copy, TLayout::Current).toHex(), WriteFramed(&T, TLayout::Current).toHex());
    EXPECT_EQ(static_cast<TTextLabelObject*>(Copy)->HitPart(), 0);
}

TEST(Labels, AddToRegionLeavesNoDependents) {
    TLabelObject L(0, 0, 10, 10);
    TRectangleObject R(0, 0, 5, 5);
    // Both ends of the link are set by hand, and AddToRegion has to clear both.
    L.Dependents->Insert(&R);
    R.Host = &L;
    TUpdateRegion Region;
    L.AddToRegion(&Region);
    EXPECT_EQ(L.Dependents->Count(), 0);
    EXPECT_EQ(R.Host, nullptr);
    EXPECT_LE(Region.Left, 0);
    // The label points right, so its box reaches from x = 10 to 10 + Width and must lie in the
    // region.
    EXPECT_GE(Region.Right, 10 + L.Width);
}

TEST(Labels, BoxDragAndDirectionUndoAndRedoToTheSameBytes) {
    TPictureFixture F;
    auto* L = new TTextLabelObject(10, 100, 40, 80);
    L->SetTextValue(QStringLiteral("Pion 3"));
    F.Base->AddObject(L);
    ExpectUndoProperty(F, [&] {
        auto* U = new TUndoMoveLabel(L);
        // Part 2 is the box, so DragBy moves only the leader's end: dX goes from 30 to 60 and dY
        // from -20 to -40. Moving the whole label would leave both as they were.
        L->SetHitPart(2);
        L->SetPaintMode(pmMoving);
        L->DragBy(0, 0, 30, -20);
        L->SetPaintMode(pmNormal);
        L->EndMove();
        // The undo record holds the way back, so its deltas are the drag (30, -20) negated.
        U->DX = -30;
        U->DY = 20;
        F.Picture->UndoList->Add(U);
    });
    EXPECT_EQ(TPoint(L->dX, L->dY), TPoint(60, -40));

    TPictureFixture G;
    auto* M = new TLabelObject(10, 100, 40, 80);
    G.Base->AddObject(M);
    const TPoint H = M->BoxHandlePoint();
    // The deltas lead from the old handle point to (40, 20). That is straight above E = (40, 80),
    // with ex = 0 and ey = -60, hence up.
    ExpectUndoProperty(G, [&] { DragHandle(G, M, BoxHandleIndex, 40, 20, 40 - H.X, 20 - H.Y); });
    EXPECT_EQ(M->Dir, ldUp);
}

TEST(Labels, HandlesAreTheStartAndTheBoxDiamond) {
    TPictureFixture F;
    auto* L = new TLabelObject(10, 100, 40, 80);
    F.Base->AddObject(L);
    L->CreateSelectors();
    ASSERT_EQ(F.Picture->SelectorCount(), 2);
    // Selectors count from 1, the start first and the box handle second. The leader's end has none
    // of its own.
    EXPECT_EQ(TPoint(F.Picture->GetSelector(1)->X, F.Picture->GetSelector(1)->Y), TPoint(10, 100));
    auto* H = static_cast<TSelector*>(F.Picture->GetSelector(2));
    EXPECT_EQ(H->GetStyle(), hsDiamond);
    EXPECT_EQ(H->Index, BoxHandleIndex);
    // Painting after a change of the box puts the diamond at the new handle point.
    L->Dir = ldLeft;
    PaintedImage(L);
    EXPECT_EQ(TPoint(H->X, H->Y), L->BoxHandlePoint());
}

}  // namespace
