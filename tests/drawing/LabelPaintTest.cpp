/*
 * Checks how an object paints and exports a label on the label's behalf. The object measures its
 * text, hands the size over through SetLabelSize and then reads LabelBox to place the text and
 * lines. TBoxLabel keeps that size, and TRecorder keeps the exported lines and texts for
 * comparison.
 */
#include "DrawTestSupport.h"

#include "drawing/Seams.h"
#include "drawing/config/DrawConfig.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// A label whose box hangs from its X, Y + 20 with the size it is given.
struct TBoxLabel : TGraphObject, ILabelLayout {
    Integer W = 0, H = 0;
    Byte Dir = 1;
    void SetLabelSize(Integer AW, Integer AH) override {
        W = AW;
        H = AH;
    }
    TRect LabelBox() const override { return TRect(X, Y + 20, X + W, Y + 20 + H); }
    TPoint LeaderDelta() const override { return TPoint{0, 20}; }
    Byte LabelDirection() const override { return Dir; }
};

// Overrides only the hint; the label text is then the part before the bar, Z1.
struct TTextObject : TGraphObject {
    void GetHint(String& S) override { S = QStringLiteral("Z1|zawór"); }
};

struct TRecorder : TNullExportCanvas {
    std::vector<TRect> Lines;
    struct TText {
        TPoint At;
        String S;
        Integer Align;
        double Angle;
    };
    std::vector<TText> Texts;
    // The TRect holds two end points in drawing order, so Top may be larger than Bottom.
    void LineFromTo(Integer X1, Integer Y1, Integer X2, Integer Y2) override { Lines.push_back(TRect(X1, Y1, X2, Y2)); }
    void Text(Integer X, Integer Y, const String& S, Integer Align, double Angle, Integer) override {
        Texts.push_back({TPoint{X, Y}, S, Align, Angle});
    }
};

TEST(LabelPainting, ExportSizesTheLabelAndPlacesTextAndLines) {
    TTestWindow W;
    TFont F;
    F.SetName(QStringLiteral("Arial"));
    F.SetHeight(-20);
    SelectDrawFont(W.Dc, &F);
    // Exporting gets no device context as an argument and measures with this one, so the font is
    // selected into it first.
    DrawState().PaintDC = W.Dc;
    const Integer TextW = TextWidth(W.Dc, QStringLiteral("Z1"));
    const Integer TextH = TextHeight(W.Dc, QStringLiteral("Śj"));
    ASSERT_GT(TextH, 0);
    struct TCase {
        Byte Dir;
        Integer Align;
        double Angle;
    };
    const TCase Cases[] = {{1, 1, 0}, {2, 3, 0}, {4, 3, std::numbers::pi / 2}, {8, 1, std::numbers::pi / 2}};
    for (const TCase& C : Cases) {
        TTextObject Obj;
        TBoxLabel L;
        L.X = 10;
        L.Y = 10;
        L.Dir = C.Dir;
        TRecorder R;
        Obj.ExportLabel(R, &L);
        // At a text height of 20 this is 20 / 100 * 20 / 2 = 2, which makes the box 24 high.
        const Integer Margin = RoundCoord(20 / 100.0 * TextH / 2);  // LabelMargin 20
        EXPECT_EQ(L.W, std::max(TextW + 2 * Margin, 20));
        EXPECT_EQ(L.H, TextH + 2 * Margin);
        ASSERT_EQ(R.Lines.size(), 2u);
        EXPECT_EQ(R.Lines[0], TRect(10, 10, 10, 30));  // the leader
        ASSERT_EQ(R.Texts.size(), 1u);
        EXPECT_EQ(R.Texts[0].S, QStringLiteral("Z1"));  // the caption part of the text
        EXPECT_EQ(R.Texts[0].Align, C.Align);
        EXPECT_DOUBLE_EQ(R.Texts[0].Angle, C.Angle);
        const TRect B = L.LabelBox();
        if (C.Dir <= 2) {
            EXPECT_EQ(R.Texts[0].At, TPoint(B.Left + Margin, B.Top + Margin));
            EXPECT_EQ(R.Lines[1], TRect(B.Left, B.Bottom, B.Right + 1, B.Bottom));
        } else {
            EXPECT_EQ(R.Texts[0].At, TPoint(B.Left + Margin, B.Bottom - Margin));
            // For 4 and 8 the line follows the right side from the bottom to one unit past the
            // top.
            EXPECT_EQ(R.Lines[1], TRect(B.Right, B.Bottom, B.Right, B.Top - 1));
        }
    }
    // DrawState outlives this test and the window does not, so its DC must not stay there.
    DrawState().PaintDC = nullptr;
    ReleaseDrawObjects(W.Dc);
}

TEST(LabelPainting, AMovingLabelIsOnlyItsOutlineAndAShortTextTakesTheMinimumLength) {
    TTestWindow W;
    struct TShort : TGraphObject {
        void GetLabelText(String& S) override { S = QStringLiteral("i"); }
    } Obj;
    TBoxLabel L;
    L.X = 50;
    L.Y = 10;
    L.PaintMode = pmMoving;
    Obj.PaintLabel(W.Dc, &L);
    EXPECT_EQ(L.W, GlobalDrawConfig()->MinLabelLen);
    const TRect B = L.LabelBox();
    // The outline's corners are drawn, its inside is not.
    EXPECT_NE(W.Image.pixel(B.Left, B.Top), QColor(Qt::white).rgb());
    // The label is still measured while it moves, but no text is drawn, so the middle stays white.
    EXPECT_EQ(W.Image.pixel((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2), QColor(Qt::white).rgb());
}

}  // namespace
