/*
 * Checks text objects from their record bytes to their pixels: reading and writing, splitting into
 * lines, laying out, painting, turning, mirroring, hit testing and cloning. Painting and exporting
 * measure the text and refresh its box (dX, dY) and AlignOffset, so a test either does one of
 * these first or sets the box by hand and calls UpdateAlignOffset. Where a size depends on the
 * font, the expected value is measured too or checked against another measurement, not written
 * down as a pixel count. A text that reads upwards has a negative dY, and its box rises from the
 * anchor.
 */
#include "ShapeTestSupport.h"

#include "drawing/Selector.h"
#include "drawing/TextObjects.h"
#include "drawing/config/DrawConfig.h"
#include "platform/core/Reflection.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// Records written by tests/drawing/every_class/records_shapes.py: text 6 at (5, 5), box (40, 30).
// Current: "Łódź|żółw" with the identifier "T1", framed and filled, vertical and centred.
const char* TextCurrent =
    "cb020000 06000000 ffff 05000000 05000000 0000 00 28000000 1e000000 01 0d00 01543101a3f3649f7cbff3b377 01 24 01";
// The same text in the results layout. The record ends after the box, so neither the identifier
// nor the lines are in it.
const char* TextResults = "db290000 06000000 ffff 05000000 05000000 0000 00 28000000 1e000000";
// Legacy: "a|b", framed, right-aligned.
const char* TextLegacy = "cb02 06000000 ffff ff 05000000 05000000 0000 28000000 1e000000 03 617c62 01 40";

TEST(Texts, RecordsInEachLayout) {
    std::unique_ptr<TGraphObject> O = ReadFramed(HexBytes(TextCurrent), TLayout::Current);
    auto* T = dynamic_cast<TTextObject*>(O.get());
    ASSERT_NE(T, nullptr);
    EXPECT_EQ(T->ObjClass, okTextFramedFilled);
    EXPECT_EQ(T->IdStr, QStringLiteral("T1"));
    EXPECT_EQ(T->Lines, QStringList({QStringLiteral("Łódź"), QStringLiteral("żółw")}));
    EXPECT_TRUE(T->Framed && T->Filled && T->Vertical());
    EXPECT_EQ(T->GetAlign(), 2);
    EXPECT_EQ(WriteFramed(T, TLayout::Current).toHex(), HexBytes(TextCurrent).toHex());
    EXPECT_EQ(WriteFramed(T, TLayout::Results).toHex(), HexBytes(TextResults).toHex());

    O = ReadFramed(HexBytes(TextResults), TLayout::Results);
    EXPECT_EQ(O->ObjClass, okText);
    String S;
    O->GetText(S);
    EXPECT_EQ(S, QStringLiteral("???"));

    O = ReadFramed(HexBytes(TextLegacy), TLayout::Legacy);
    T = dynamic_cast<TTextObject*>(O.get());
    ASSERT_NE(T, nullptr);
    EXPECT_EQ(T->ObjClass, okTextFramed);
    EXPECT_EQ(T->Text(), QStringLiteral("a|b"));
    EXPECT_EQ(T->GetAlign(), 3);
    // Worked out while reading: the box is 40 wide and right-aligned, so it starts 40 to the left
    // of the anchor.
    EXPECT_EQ(T->AlignOffset, -40);
    EXPECT_FALSE(T->Filled);
}

// A record that lacks just its last byte has to throw instead of giving a half-filled text.
TEST(Texts, ShortRecordsAreErrors) {
    for (auto [Hex, Layout] : {std::pair{TextCurrent, TLayout::Current}, std::pair{TextLegacy, TLayout::Legacy}}) {
        QByteArray B = HexBytes(Hex);
        B.chop(1);
        EXPECT_THROW(ReadFramed(B, Layout), EObjectStream);
    }
}

TEST(Texts, LinesAndTheirText) {
    TTextObject T(0, 0);
    EXPECT_EQ(T.Text(), QStringLiteral("???"));
    EXPECT_EQ(T.ObjClass, okText);
    EXPECT_EQ(T.GetAlign(), 1);
    T.SetTextValue(QStringLiteral("Zawór|kulowy"));
    EXPECT_EQ(T.TextLineCount(), 2);
    EXPECT_EQ(T.Text(), QStringLiteral("Zawór|kulowy"));
    T.SetTextValue(QString());
    EXPECT_EQ(T.TextLineCount(), 0);
    // Without an alignment bit the text is laid out, and named, as left-aligned.
    TTextObject0 Bare(0, 0);
    EXPECT_EQ(Bare.GetAlign(), 1);
    // An identifier and two lines survive the record.
    TTextObject Id(3, 4);
    Id.IdStr = QStringLiteral("NR");
    Id.SetTextValue(QStringLiteral("Łazienka|piętro 2"));
    std::unique_ptr<TGraphObject> O = ReadFramed(WriteFramed(&Id, TLayout::Current), TLayout::Current);
    EXPECT_EQ(O->IdStr, QStringLiteral("NR"));
    EXPECT_EQ(static_cast<TTextObject*>(O.get())->Lines, Id.Lines);
}

// The layout of "Zawór|ab" in every alignment and orientation, framed or not, as the export shows it.
TEST(Texts, LayoutByAlignmentOrientationAndFrame) {
    // Standing as PaintDC, this font is the one the export measures on, so the widths and heights
    // below are comparable with its output.
    TTestFontScope Font(true);
    // The height of this pair, one letter with an accent and one with a descender, is the step
    // between lines whatever letters they hold.
    const Integer H = Font.Height(QStringLiteral("Śj"));
    const Integer Q = RoundCoord(H / 4.0);
    const Integer W0 = Font.Width(QStringLiteral("Zawór")), W1 = Font.Width(QStringLiteral("ab"));
    const Integer W = std::max(W0, W1);
    for (Integer Align : {1, 2, 3})
        for (bool Vertical : {false, true})
            for (bool Framed : {false, true}) {
                SCOPED_TRACE(testing::Message() << "align " << Align << " vertical " << Vertical << " framed " << Framed);
                TTextObject T(100, 100);
                T.SetTextValue(QStringLiteral("Zawór|ab"));
                T.SetAlign(Align);
                T.TextFlags |= Vertical ? tfVertical : tfHorizontal;
                T.SetFramed(Framed);
                TShapeCanvas C;
                T.ExportToCanvas(C);
                const Integer Pad = Framed ? Q : 0;
                // Len runs along the reading direction and Thick across it. With W = 40 and H = 16
                // a frame adds Q = 4 on every side: Len is 48 and Thick is 40. The offset along
                // Len is then 0 for left, -24 for centre and -48 for right.
                const Integer Len = W + 2 * Pad, Thick = 2 * H + 2 * Pad;
                const Integer Offset = Align == 1 ? 0 : Align == 2 ? -RoundCoord(Len / 2.0) : -Len;
                EXPECT_EQ(T.AlignOffset, Offset);
                // A vertical text swaps the two sizes and counts Len upwards, so the example gives
                // (40, -48) in place of (48, 40).
                EXPECT_EQ(TPoint(T.dX, T.dY), Vertical ? TPoint(Thick, -Len) : TPoint(Len, Thick));
                QStringList Expected;
                // The frame comes before the lines. In a vertical text the offset is subtracted
                // from Y: centred in the example, the outline starts at 124 and rises 48 to 76.
                if (Framed)
                    Expected << (Vertical ? QStringLiteral("RectangleOutline 100 %1 %2 %3").arg(100 - Offset).arg(Thick).arg(-Len)
                                          : QStringLiteral("RectangleOutline %1 100 %2 %3").arg(100 + Offset).arg(Len).arg(Thick));
                const Integer Widths[2] = {W0, W1};
                const char* Names[2] = {"Zawór", "ab"};
                for (int I = 0; I < 2; ++I) {
                    const Integer O = Align == 1 ? 0 : Align == 2 ? RoundCoord((W - Widths[I]) / 2.0) : W - Widths[I];
                    // In a vertical text the lines follow each other to the right by H, and the
                    // alignment shift goes upwards.
                    const TPoint P = Vertical ? TPoint(100 + Pad + I * H, 100 - Offset - Pad - O)
                                              : TPoint(100 + Offset + Pad + O, 100 + Pad + I * H);
                    Expected << QStringLiteral("Text %1 %2 '%3' %4 %5")
                                    .arg(P.X)
                                    .arg(P.Y)
                                    .arg(QString::fromUtf8(Names[I]))
                                    .arg(Align)
                                    .arg(Vertical ? std::numbers::pi / 2 : 0.0, 0, 'f', 4);
                }
                EXPECT_EQ(C.Ops, Expected);
            }
}

TEST(Texts, ExportWithoutAPaintDeviceMeasuresInTheSharedFont) {
    // The test depends on no device being set, so that the export has to fall back on DrawFont.
    // Font is created without AsPaintDC and serves only as the yardstick, which is why DrawFont
    // gets the same face and size.
    ASSERT_EQ(DrawState().PaintDC, nullptr);
    TTestFontScope Font;
    DrawState().DrawFont->SetName(QStringLiteral("Arial"));
    DrawState().DrawFont->SetSize(10);
    TTextObject T(0, 0);
    T.SetTextValue(QStringLiteral("Zawór"));
    TShapeCanvas C;
    T.ExportToCanvas(C);
    EXPECT_EQ(T.dX, Font.Width(QStringLiteral("Zawór")));
    EXPECT_EQ(T.dY, Font.Height(QStringLiteral("Śj")));
}

// The shared font at a hostile height (lines 2^28 units high, as a record's font can leave it) times
// sixteen lines overflowed an int: the box is limited as a record's sizes are.
TEST(Texts, LayoutOfAHugeFontIsLimitedToTheRecordSizes) {
    TTestFontScope Font;
    TFont* Shared = DrawState().DrawFont;
    // DrawFont is shared by all drawing, so its name and height are put back however the test
    // ends.
    struct TRestore {
        TFont* F;
        String Name;
        Integer Height;
        ~TRestore() {
            F->SetName(Name);
            F->SetHeight(Height);
        }
    } Restore{Shared, Shared->Name(), Shared->Height()};
    Shared->SetName(QStringLiteral("Arial"));
    Shared->SetHeight(1 << 28);
    for (bool Framed : {false, true}) {
        SCOPED_TRACE(Framed);
        TTextObject T(0, 0);
        T.SetTextValue(QStringLiteral("a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p"));
        T.SetFramed(Framed);
        TShapeCanvas C;
        T.ExportToCanvas(C);
        // Sixteen lines of about 2^28 come to about 2^32, so the height has to stop exactly at the
        // limit. The width depends on the letters and is only checked to be positive and within
        // it.
        EXPECT_EQ(T.dY, MaxRecordCoord);
        EXPECT_GT(T.dX, 0);
        EXPECT_LE(T.dX, MaxRecordCoord);
    }
}

TEST(Texts, ABlankTextIsShownAsQuestionMarksInsideItsBox) {
    TTestFontScope Font(true);
    for (const QString& Text : {QStringLiteral(" "), QString()}) {
        TTextObject T(0, 0);
        T.SetTextValue(Text);
        TShapeCanvas C;
        T.ExportToCanvas(C);
        EXPECT_EQ(C.Ops, QStringList({QStringLiteral("Text 0 0 '\x3f\x3f\x3f' 1 0.0000")}));
        EXPECT_EQ(T.dX, Font.Width(QStringLiteral("???")));
    }
}

TEST(Texts, PaintedByPixelsAtOneToOneAndAtAZoomAndUpwards) {
    TPictureFixture F;
    auto* T = new TTextObject(20, 30);
    T->SetTextValue(QStringLiteral("Żółć|gęś"));
    F.Base->AddObject(T);
    QImage I = PaintedImage(T);
    TRect Ink = InkBounds(I);
    ASSERT_GT(InkCount(I), 0);
    EXPECT_GE(Ink.Left, 20);
    EXPECT_GE(Ink.Top, 30);
    EXPECT_LE(Ink.Right, 20 + T->dX);
    EXPECT_LE(Ink.Bottom, 30 + T->dY);
    // One line would fill at most half of the box height.
    EXPECT_GT(Ink.Bottom - Ink.Top, T->dY / 2);  // two lines
    // Kept from the painting at 1:1. At zoom 2 the text is measured again, but dX stays in drawing
    // units, so it may differ by rounding only and not double.
    const TPoint Size{T->dX, T->dY};
    I = PaintedImage(T, 2);
    Ink = InkBounds(I);
    EXPECT_GE(Ink.Left, 40);
    EXPECT_LE(Ink.Right, 2 * (20 + T->dX) + 1);
    EXPECT_NEAR(T->dX, Size.X, 1);

    // Reading upwards: the box rises from the anchor and the ink is taller than wide.
    T->TextFlags = tfVertical | tfLeft;
    T->SetTextValue(QStringLiteral("Łódź"));
    T->X = 100;
    T->Y = 150;
    I = PaintedImage(T);
    Ink = InkBounds(I);
    // dY is negative now, so 150 + dY is the top edge of the box and the anchor at 150 is its
    // bottom.
    EXPECT_LT(T->dY, 0);
    EXPECT_GE(Ink.Left, 100);
    EXPECT_LE(Ink.Right, 100 + T->dX);
    EXPECT_GE(Ink.Top, 150 + T->dY);
    EXPECT_LE(Ink.Bottom, 150);
    EXPECT_GT(Ink.Bottom - Ink.Top, Ink.Right - Ink.Left);
}

TEST(Texts, TransformedPaintingTurnsTheTextByTheAngle) {
    TPictureFixture F;
    auto* T = new TTextObject(50, 20);
    T->SetTextValue(QStringLiteral("Łódź|a|b"));
    T->SetFramed(true);
    F.Base->BrushColor = 0x00FFFF;
    T->SetFilled(true);
    F.Base->AddObject(T);
    // Angle 0: the same pixels as plain painting.
    QImage Plain = PaintedImage(T);
    QImage Same(200, 200, QImage::Format_RGB32);
    Same.fill(Qt::white);
    {
        TImageTarget Target(&Same);
        HDC Dc = CreateTargetDC(&Target);
        DrawState().LastPaintMode = -1;
        PaintObjectTransformed(T, Dc, 1, 0, 0, 1, 0);
        ReleaseDrawObjects(Dc);
        DrawState().LastPaintMode = -1;
        DeleteDC(Dc);
    }
    EXPECT_EQ(InkBounds(Same), InkBounds(Plain));
    // A quarter turn (cos 0, sin 1: (x, y) to (y, -x)), shifted by (0, 150): the text reads upwards from
    // (20, 100) and all three lines are there.
    QImage Turned(200, 200, QImage::Format_RGB32);
    Turned.fill(Qt::white);
    {
        TImageTarget Target(&Turned);
        HDC Dc = CreateTargetDC(&Target);
        DrawState().LastPaintMode = -1;
        PaintObjectTransformed(T, Dc, 1, 0, 150, 0, 1);
        ReleaseDrawObjects(Dc);
        DrawState().LastPaintMode = -1;
        DeleteDC(Dc);
    }
    // The anchor (50, 20) turns to (20, -50) and shifts to (20, 100). The opposite corner (50 +
    // dX, 20 + dY) lands on (20 + dY, 100 - dX), so the ink is dY wide and dX high.
    const TRect Ink = InkBounds(Turned);
    EXPECT_EQ(Ink.Left, 20);
    EXPECT_EQ(Ink.Bottom, 100);
    EXPECT_EQ(Ink.Right - Ink.Left, T->dY);
    EXPECT_EQ(Ink.Bottom - Ink.Top, T->dX);
    // Three lines of text over the fill: three columns of text colour.
    int Columns = 0;
    bool In = false;
    // Counts the runs of columns that hold black pixels: In remembers whether the previous column
    // had any, so a run counts once, where it starts. The outermost rows and columns are left out
    // because the frame is drawn there.
    for (int X = Ink.Left + 1; X < Ink.Right; ++X) {
        bool Text = false;
        for (int Y = Ink.Top + 1; Y < Ink.Bottom; ++Y) Text |= (Turned.pixel(X, Y) & 0xFFFFFF) == 0;
        if (Text && !In) ++Columns;
        In = Text;
    }
    EXPECT_EQ(Columns, 3);
}

TEST(Texts, TheHandleTurnsTheTextAndKeepsItsAlignment) {
    TPictureFixture F;
    auto* T = new TTextObject(100, 100);
    // A text turned back is horizontal by its bit (a new text has no orientation bit).
    T->TextFlags = tfHorizontal | tfLeft;
    F.Base->AddObject(T);
    PaintedImage(T);
    const TPoint Box{T->dX, T->dY};
    T->CreateSelectors();
    auto* H = static_cast<TSelector*>(F.Picture->GetSelector(1));
    ASSERT_NE(H, nullptr);
    EXPECT_EQ(H->GetStyle(), hsDiamond);
    EXPECT_EQ(TPoint(H->X, H->Y), T->TextHandlePoint());
    // The handle is dragged to (101, 40), 1 to the right of the anchor and 60 above it, which
    // makes the text vertical. The last two arguments are the way from the handle's present place
    // to that point.
    ExpectUndoProperty(F, [&] { DragHandle(F, T, TextHandleIndex, 101, 40, 101 - H->X, 40 - H->Y); });
    EXPECT_TRUE(T->Vertical());
    EXPECT_EQ(T->GetAlign(), 1);
    // The turn keeps the lengths: a box of 30 by 16 becomes 16 by -30.
    EXPECT_EQ(TPoint(T->dX, T->dY), TPoint(Box.Y, -Box.X));
    // (160, 101) lies 60 to the right of the anchor and only 1 below, so the text lies flat again.
    T->MoveHandle(TextHandleIndex, 160, 101, 0, 0, 0);
    EXPECT_FALSE(T->Vertical());
    EXPECT_EQ(TPoint(T->dX, T->dY), Box);
}

TEST(Texts, MirrorsKeepTheBoxInPlaceAndSwapAlignment) {
    struct TCase {
        Integer Align;
        bool Vertical;
        Integer AlignAfterX;
    };
    // Mirroring in X swaps left and right for horizontal texts only. A vertical text runs along Y,
    // so its alignment stays.
    const TCase Cases[] = {{1, false, 3}, {2, false, 2}, {3, false, 1}, {1, true, 1}, {2, true, 2}, {3, true, 3}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Align << (C.Vertical ? " vertical" : ""));
        TTextObject T(30, 40);
        T.TextFlags = C.Vertical ? tfVertical : tfHorizontal;
        T.SetAlign(C.Align);
        // The box is set by hand, so no font is needed and the numbers are exact.
        T.dX = C.Vertical ? 12 : 50;
        T.dY = C.Vertical ? -50 : 12;
        T.UpdateAlignOffset();
        const TRect B = T.TextBox();
        const QByteArray Before = WriteFramed(&T, TLayout::Current);
        T.MirrorX(100);
        EXPECT_EQ(T.GetAlign(), C.AlignAfterX);
        // Mirroring about 100 takes x to 200 - x, so left and right change places. The
        // left-aligned horizontal case spans 30 to 80 and goes to 120 to 170; its anchor moves to
        // 170, which is why it has to become right-aligned.
        EXPECT_EQ(T.TextBox(), TRect(200 - B.Right, B.Top, 200 - B.Left, B.Bottom));
        T.MirrorX(100);
        // Two mirrorings have to bring back the whole record, flags and anchor included, not just
        // the box.
        EXPECT_EQ(WriteFramed(&T, TLayout::Current).toHex(), Before.toHex());
        T.MirrorY(0);
        // About 0 the rows change sign: 40 to 52 becomes -52 to -40.
        EXPECT_EQ(T.TextBox(), TRect(B.Left, -B.Bottom, B.Right, -B.Top));
        T.MirrorY(0);
        EXPECT_EQ(WriteFramed(&T, TLayout::Current).toHex(), Before.toHex());
    }
}

TEST(Texts, HitInsideTheBoxAndUpToThePickDistance) {
    TPictureFixture F;
    auto* T = new TTextObject(100, 50);
    T->SetAlign(3);  // the box lies left of the anchor
    T->dX = 40;
    T->dY = 20;
    // Right alignment and a width of 40 give an offset of -40, so the box spans 60 to 100 across
    // and 50 to 70 down.
    T->UpdateAlignOffset();
    F.Base->AddObject(T);
    const Integer Max = GlobalDrawConfig()->MaxSelectDist;
    EXPECT_EQ(T->DistanceTo(80, 60), 0);
    // A point exactly Max from the edge still hits, and one further does not.
    EXPECT_EQ(F.Picture->ObjectAt(60 - Max, 60, Max, nullptr), T);
    EXPECT_EQ(F.Picture->ObjectAt(59 - Max, 60, Max, nullptr), nullptr);
    EXPECT_EQ(F.Picture->ObjectAt(100 + Max, 60, Max, nullptr), T);
    // The edges count as inside, so a rectangle equal to the box contains it, and one starting at
    // 61 does not.
    EXPECT_TRUE(T->InsideRect(60, 50, 100, 70));
    EXPECT_FALSE(T->InsideRect(61, 50, 100, 70));
    // The two rectangles share only the corner (60, 50), and that is enough to touch.
    EXPECT_TRUE(T->TouchesRect(0, 0, 60, 50));
    TUpdateRegion R;
    T->AddToRegion(&R);
    EXPECT_EQ(TRect(R.Left, R.Top, R.Right, R.Bottom), TRect(60, 50, 100, 70));
    // The anchor is where it was: the shift to the box is not left behind in X and Y by any of the
    // queries above.
    EXPECT_EQ(TPoint(T->X, T->Y), TPoint(100, 50));
}

TEST(Texts, CloneAndPublishedProperties) {
    TTextObject T(10, 10);
    T.SetTextValue(QStringLiteral("Pion|Ø 20"));
    T.IdStr = QStringLiteral("P");
    T.SetFramed(true);
    T.SetAlign(2);
    TGraphObject* Copy = nullptr;
    T.Clone(nullptr, nullptr, Copy);
    // Clone hands the copy back through its last argument; it is owned from here on, so a failed
    // check below does not leak it.
    std::unique_ptr<TGraphObject> Own(Copy);
    ASSERT_NE(dynamic_cast<TTextObject*>(Copy), nullptr);
    // Comparing the records covers lines, identifier, frame and alignment in one go.
    EXPECT_EQ(WriteFramed(Copy, TLayout::Current).toHex(), WriteFramed(&T, TLayout::Current).toHex());
    // Text and Align are published.
    EXPECT_EQ(GetPropValue(Copy, QStringLiteral("Text")).AsString(), T.Text());
    SetPropValue(Copy, QStringLiteral("Align"), 3);
    EXPECT_EQ(static_cast<TTextObject*>(Copy)->GetAlign(), 3);
}

}  // namespace
