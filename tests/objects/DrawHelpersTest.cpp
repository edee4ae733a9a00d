// Glyph and text drawing helpers: every glyph and arrow drawn on bitmaps and checked at chosen pixels,
// enabled and disabled; glyph strips, embossed bitmaps, list items, swatches, cursors, icons, cell text,
// the help suppression and the control helpers.
#include "objects/tools/DrawHelpers.h"

#include "objects/tools/Tools.h"
#include "platform/controls/ComCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/windows/TestServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {
QRgb Px(TColor C) { return ColorRefToQRgb(COLORREF(ColorToRGB(C))) & 0xFFFFFF; }

// A bitmap of a size filled with one colour, and its pixels.
class TCanvasBitmap {
public:
    TCanvasBitmap(int W, int H, TColor Fill = clTeal) {
        B.SetSize(W, H);
        Clear(Fill);
    }
    void Clear(TColor Fill) {
        B.Canvas()->Brush()->SetStyle(bsSolid);
        B.Canvas()->Brush()->SetColor(Fill);
        B.Canvas()->FillRect(TRect(0, 0, B.Width(), B.Height()));
    }
    TCanvas* Canvas() { return B.Canvas(); }
    QRgb At(int X, int Y) { return B.Image().pixel(X, Y) & 0xFFFFFF; }
    QImage Image() { return B.Image(); }
    // The pixels of colour C inside R.
    int Count(const TRect& R, TColor C) {
        const QImage I = B.Image();
        int N = 0;
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            for (int X = R.Left; X < R.Right; ++X) N += (I.pixel(X, Y) & 0xFFFFFF) == Px(C);
        return N;
    }
    TBitmap B;
};

// A glyph of W x H in Background with rectangles of other colours.
TBitmap* MakeGlyph(int W, int H, TColor Background, std::initializer_list<std::pair<TRect, TColor>> Parts) {
    auto* G = new TBitmap;
    G->SetSize(W, H);
    G->Canvas()->Brush()->SetColor(Background);
    G->Canvas()->FillRect(TRect(0, 0, W, H));
    for (const auto& [R, C] : Parts) {
        G->Canvas()->Brush()->SetColor(C);
        G->Canvas()->FillRect(R);
    }
    return G;
}
}  // namespace

TEST(DrawHelpers, DefaultFontsAreTheTableFont) {
    ASSERT_NE(DefaultTableFont, nullptr);
    for (TFont* F : {DefaultFontTemplate, DefaultTableFont, DefaultPrintFont}) {
        EXPECT_EQ(F->Name(), QStringLiteral("Courier New"));
        EXPECT_EQ(F->Size(), 10);
        EXPECT_EQ(F->Style(), TFontStyles{fsBold});
        EXPECT_EQ(F->Charset(), 238);
    }
    EXPECT_NE(DefaultTableFont, DefaultPrintFont);  // two fonts: changing one leaves the other
    EXPECT_EQ(PullDownDelay, 200);
}

TEST(DrawHelpers, EditButtonFacesAndFrames) {
    struct TCase {
        bool Pressed;
        TColor Outer, OuterBR, Inner, InnerBR;
    };
    const TCase Cases[] = {
        {false, cl3DLight, cl3DDkShadow, clBtnHighlight, clBtnShadow},
        {true, clBtnShadow, clBtnShadow, clBtnFace, clBtnFace},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Pressed);
        TCanvasBitmap B(17, 17);
        DrawEditButton(B.Canvas(), TRect(1, 1, 16, 16), btnsArrowDown, true, C.Pressed);
        EXPECT_EQ(B.At(0, 0), Px(clTeal));  // nothing outside the rectangle
        EXPECT_EQ(B.At(16, 8), Px(clTeal));
        EXPECT_EQ(B.At(8, 1), Px(C.Outer));     // top
        EXPECT_EQ(B.At(1, 8), Px(C.Outer));     // left
        EXPECT_EQ(B.At(15, 8), Px(C.OuterBR));  // right
        EXPECT_EQ(B.At(8, 15), Px(C.OuterBR));  // bottom
        EXPECT_EQ(B.At(8, 2), Px(C.Inner));
        EXPECT_EQ(B.At(2, 8), Px(C.Inner));
        EXPECT_EQ(B.At(14, 8), Px(C.InnerBR));
        EXPECT_EQ(B.At(8, 14), Px(C.InnerBR));
        EXPECT_EQ(B.At(4, 12), Px(clBtnFace));  // the face around the glyph
    }
    // btnsNo and btnsSpin leave the canvas untouched; kinds beyond the arrows get face and frame only.
    for (TBtnStyle Kind : {btnsNo, btnsSpin}) {
        TCanvasBitmap B(15, 15);
        const QImage Before = B.Image();
        DrawEditButton(B.Canvas(), TRect(0, 0, 15, 15), Kind, true, false);
        EXPECT_EQ(B.Image(), Before) << int(Kind);
    }
    TCanvasBitmap B(15, 15);
    DrawEditButton(B.Canvas(), TRect(0, 0, 15, 15), TBtnStyle(7), true, false);
    EXPECT_EQ(B.At(7, 0), Px(cl3DLight));
    EXPECT_EQ(B.Count(TRect(2, 2, 13, 13), clBtnFace), 11 * 11);
}

TEST(DrawHelpers, EditButtonDots) {
    // 15 x 15: inner 11 x 11 from (2, 2); dots on y = 10 at x = 4, 8, 12, circles of radius 1.
    // 13 x 13: inner 9 x 9; dots on y = 9 at x = 4, 6, 8, single pixels.
    for (bool Enabled : {true, false}) {
        SCOPED_TRACE(Enabled);
        const TColor Ink = Enabled ? clBlack : clBtnShadow;
        TCanvasBitmap Small(13, 13);
        DrawEditButton(Small.Canvas(), TRect(0, 0, 13, 13), btnsDots, Enabled, false);
        for (int X : {4, 6, 8}) {
            EXPECT_EQ(Small.At(X, 9), Px(Ink)) << X;
            EXPECT_EQ(Small.Count(TRect(X - 1, 8, X + 1, 10), Ink), 1) << X;  // a single pixel
            EXPECT_EQ(Small.At(X + 1, 10), Enabled ? Px(clBtnFace) : Px(clBtnHighlight)) << X;
        }
        EXPECT_EQ(Small.Count(TRect(2, 2, 11, 11), Ink), 3);

        TCanvasBitmap Large(15, 15);
        DrawEditButton(Large.Canvas(), TRect(0, 0, 15, 15), btnsDots, Enabled, false);
        for (int X : {4, 8, 12}) {
            const int N = Large.Count(TRect(X - 2, 8, X + 2, 12), Ink);
            EXPECT_GE(N, 5) << X;  // a filled circle around the dot, not a pixel
            EXPECT_LE(N, 9) << X;
            EXPECT_EQ(Large.At(X, 10), Px(Ink)) << X;
            EXPECT_EQ(Large.At(X - 1, 10), Px(Ink)) << X;
            EXPECT_EQ(Large.At(X + 1, 10), Px(Ink)) << X;
        }
        EXPECT_EQ(Large.Count(TRect(2, 2, 13, 7), Ink), 0);  // all three on the dot line
        if (!Enabled) {
            EXPECT_GT(Large.Count(TRect(2, 2, 13, 13), clBtnHighlight), 0);
        }
    }
}

TEST(DrawHelpers, EditButtonArrows) {
    // 15 x 15: inner (2, 2)-(13, 13), centre 8, middle 8.
    struct TCase {
        TBtnStyle Kind;
        TPoint Inside;       // inside the triangle
        TPoint Outside;      // on the face next to it
        TPoint Highlight;    // on the highlight line of a disabled glyph
    };
    const TCase Cases[] = {
        // dx 3, dy 4: (5, 6), (10, 6), (8, 9); highlight (9, 10) to (11, 6).
        {btnsArrowDown, TPoint(8, 7), TPoint(8, 11), TPoint(9, 10)},
        // (5, 9), (10, 9), (8, 6); highlight (6, 10) to (11, 10).
        {btnsArrowUp, TPoint(8, 8), TPoint(8, 4), TPoint(7, 10)},
        // dx 3, dy 3: (5, 5), (10, 8), (5, 10); highlight (6, 11) to (11, 9).
        {btnsArrowRight, TPoint(6, 8), TPoint(11, 4), TPoint(6, 11)},
        // (5, 8), (10, 5), (10, 10); highlight (6, 9) to (11, 11).
        {BtnsArrowLeft, TPoint(9, 8), TPoint(4, 4), TPoint(6, 9)},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(int(C.Kind));
        TCanvasBitmap On(15, 15);
        DrawEditButton(On.Canvas(), TRect(0, 0, 15, 15), C.Kind, true, false);
        EXPECT_EQ(On.At(C.Inside.X, C.Inside.Y), Px(clBlack));
        EXPECT_EQ(On.At(C.Outside.X, C.Outside.Y), Px(clBtnFace));
        EXPECT_EQ(On.Count(TRect(2, 2, 13, 13), clBtnHighlight), 0);
        TCanvasBitmap Off(15, 15);
        DrawEditButton(Off.Canvas(), TRect(0, 0, 15, 15), C.Kind, false, false);
        EXPECT_EQ(Off.At(C.Inside.X, C.Inside.Y), Px(clBtnShadow));
        EXPECT_EQ(Off.At(C.Highlight.X, C.Highlight.Y), Px(clBtnHighlight));
        EXPECT_EQ(Off.Count(TRect(2, 2, 13, 13), clBlack), 0);
        // The same shape in another colour.
        EXPECT_EQ(On.Count(TRect(2, 2, 13, 13), clBlack), Off.Count(TRect(2, 2, 13, 13), clBtnShadow) +
                                                               [&] {
                                                                   // highlight pixels drawn over the shape
                                                                   int N = 0;
                                                                   for (int Y = 2; Y < 13; ++Y)
                                                                       for (int X = 2; X < 13; ++X)
                                                                           N += On.At(X, Y) == Px(clBlack) &&
                                                                                Off.At(X, Y) == Px(clBtnHighlight);
                                                                   return N;
                                                               }());
    }
}

TEST(DrawHelpers, SpinButtonHalves) {
    // 15 x 9: one-pixel frame, inner (1, 0)-(14, 8) after moving its top up: dx 3, dy 2, centre 8.
    struct TCase {
        TBtnStyle Kind;
        TPoint Inside, Outside;
    };
    for (const TCase& C : {TCase{btnsArrowUp, TPoint(8, 5), TPoint(8, 1)}, TCase{btnsArrowDown, TPoint(8, 3), TPoint(8, 7)}}) {
        SCOPED_TRACE(int(C.Kind));
        for (bool Pressed : {false, true}) {
            TCanvasBitmap B(15, 9);
            DrawSpinButton(B.Canvas(), TRect(0, 0, 15, 9), C.Kind, true, Pressed);
            EXPECT_EQ(B.At(7, 0), Pressed ? Px(clBtnShadow) : Px(clBtnHighlight));
            EXPECT_EQ(B.At(0, 4), Pressed ? Px(clBtnShadow) : Px(clBtnHighlight));
            EXPECT_EQ(B.At(14, 4), Px(clBtnShadow));
            EXPECT_EQ(B.At(7, 8), Px(clBtnShadow));
            EXPECT_EQ(B.At(C.Inside.X, C.Inside.Y), Px(clBlack));
            EXPECT_EQ(B.At(C.Outside.X, C.Outside.Y), Px(clBtnFace));
        }
        TCanvasBitmap Off(15, 9);
        DrawSpinButton(Off.Canvas(), TRect(0, 0, 15, 9), C.Kind, false, false);
        EXPECT_EQ(Off.At(C.Inside.X, C.Inside.Y), Px(clBtnShadow));
        EXPECT_GT(Off.Count(TRect(1, 1, 14, 8), clBtnHighlight), 0);
    }
    for (TBtnStyle Kind : {btnsNo, btnsSpin, btnsDots, btnsArrowRight, BtnsArrowLeft}) {
        TCanvasBitmap B(15, 9);
        const QImage Before = B.Image();
        DrawSpinButton(B.Canvas(), TRect(0, 0, 15, 9), Kind, true, false);
        EXPECT_EQ(B.Image(), Before) << int(Kind);
    }
}

TEST(DrawHelpers, DisabledBitmapIsTheBlackShapeEmbossed) {
    // A black square and a red one on white: only black counts as the shape.
    std::unique_ptr<TBitmap> G(MakeGlyph(10, 10, clWhite, {{TRect(2, 2, 6, 6), clBlack}, {TRect(7, 7, 9, 9), clRed}}));
    TCanvasBitmap B(20, 20, clBtnFace);
    B.Canvas()->SetCopyMode(cmMergeCopy);
    DrawDisabledBitmap(B.Canvas(), TPoint(5, 5), G.get());
    EXPECT_EQ(B.Canvas()->CopyMode(), cmSrcCopy);
    EXPECT_EQ(B.Count(TRect(7, 7, 11, 11), clBtnShadow), 16);  // the shape, shadowed
    EXPECT_EQ(B.At(11, 8), Px(clWhite));                        // the highlight edge lower right
    EXPECT_EQ(B.At(8, 11), Px(clWhite));
    EXPECT_EQ(B.At(11, 11), Px(clWhite));
    EXPECT_EQ(B.Count(TRect(7, 7, 11, 11), clWhite), 0);  // covered by the shape itself
    EXPECT_EQ(B.At(6, 8), Px(clBtnFace));                 // white and red pixels leave the canvas alone
    EXPECT_EQ(B.Count(TRect(12, 12, 15, 15), clBtnFace), 9);
    EXPECT_EQ(B.Count(TRect(0, 0, 20, 20), clRed), 0);
}

TEST(DrawHelpers, ButtonGlyphStrips) {
    // 32 x 16: two 16 x 16 images on olive; the bottom-left pixel is olive.
    std::unique_ptr<TBitmap> Strip(MakeGlyph(32, 16, clOlive, {{TRect(4, 4, 12, 12), clRed}, {TRect(20, 4, 28, 12), clBlue}}));
    for (bool Enabled : {true, false}) {
        SCOPED_TRACE(Enabled);
        TCanvasBitmap B(40, 30);
        DrawButtonGlyph(B.Canvas(), TRect(4, 2, 40, 28), Strip.get(), Enabled);
        // At Rect.Left, centred: top 2 + round(10 / 2) = 7.
        EXPECT_EQ(B.Count(TRect(8, 11, 16, 19), Enabled ? clRed : clBlue), 64);
        EXPECT_EQ(B.Count(TRect(0, 0, 40, 30), Enabled ? clRed : clBlue), 64);
        EXPECT_EQ(B.Count(TRect(0, 0, 40, 30), clOlive), 0);  // transparent
        EXPECT_EQ(B.Count(TRect(0, 0, 40, 30), Enabled ? clBlue : clRed), 0);
    }
    // One image: disabled, it is embossed.
    std::unique_ptr<TBitmap> Single(MakeGlyph(16, 16, clOlive, {{TRect(4, 4, 12, 12), clBlack}}));
    TCanvasBitmap B(40, 30, clBtnFace);
    DrawButtonGlyph(B.Canvas(), TRect(4, 2, 40, 28), Single.get(), false);
    EXPECT_EQ(B.Count(TRect(8, 11, 16, 19), clBtnShadow), 64);
    EXPECT_EQ(B.At(16, 15), Px(clWhite));
    TCanvasBitmap C(10, 10);
    const QImage Before = C.Image();
    DrawButtonGlyph(C.Canvas(), TRect(0, 0, 10, 10), nullptr, true);
    EXPECT_EQ(C.Image(), Before);
}

TEST(DrawHelpers, ListItemsWithGlyphAndText) {
    std::unique_ptr<TBitmap> G(MakeGlyph(10, 10, clFuchsia, {{TRect(0, 0, 10, 9), clRed}}));
    auto Ink = [](TCanvasBitmap& B, int X0, int X1, TColor C) { return B.Count(TRect(X0, 0, X1, 20), C); };
    struct TCase {
        Integer Alignment;
        int GlyphX;     // left edge of the glyph
        bool TextLeftOfGlyph;
    };
    for (const TCase& C : {TCase{0, 2, false}, TCase{1, 88, true}}) {
        SCOPED_TRACE(C.Alignment);
        TCanvasBitmap B(100, 20, clWhite);
        B.Canvas()->Font()->SetColor(clBlack);
        B.Canvas()->Brush()->SetColor(clWhite);
        DrawItemTextGlyph(B.Canvas(), 2, TRect(0, 0, 100, 20), 0, C.Alignment, QStringLiteral("Wyk"), G.get());
        // Glyph 10 x 10 centred vertically at y 5; its bottom row is fuchsia, left out.
        EXPECT_EQ(B.Count(TRect(C.GlyphX, 5, C.GlyphX + 10, 14), clRed), 90);
        EXPECT_EQ(B.Count(TRect(0, 0, 100, 20), clFuchsia), 0);
        const int Text = Ink(B, 0, 100, clBlack);
        EXPECT_GT(Text, 10);
        if (C.TextLeftOfGlyph) {
            EXPECT_EQ(Ink(B, C.GlyphX - 1, 100, clBlack), 0);  // text ends 2 pixels before the glyph
            EXPECT_EQ(Ink(B, 0, 50, clBlack), 0);
        } else {
            EXPECT_EQ(Ink(B, 0, C.GlyphX + 12, clBlack), 0);  // text starts after glyph + 2
        }
    }
    // Centred without glyph: the text sits in the middle; grayed: grey text, embossed glyph.
    TCanvasBitmap Mid(100, 20, clWhite);
    Mid.Canvas()->Font()->SetColor(clBlack);
    Mid.Canvas()->Brush()->SetColor(clWhite);
    DrawItemTextGlyph(Mid.Canvas(), 0, TRect(0, 0, 100, 20), 0, 2, QStringLiteral("  Wyk  "), nullptr);
    const int W = Mid.Canvas()->TextWidth(QStringLiteral("Wyk"));
    const int TX = int(std::nearbyint((100 - W) / 2.0));  // the trimmed text, centred
    EXPECT_EQ(Ink(Mid, 0, TX, clBlack), 0);
    EXPECT_EQ(Ink(Mid, TX + W + 1, 100, clBlack), 0);
    EXPECT_GT(Ink(Mid, 0, 100, clBlack), 10);

    std::unique_ptr<TBitmap> Dark(MakeGlyph(10, 10, clWhite, {{TRect(2, 2, 8, 8), clBlack}}));
    TCanvasBitmap Gray(100, 20, clWhite);
    Gray.Canvas()->Font()->SetColor(clBlack);
    Gray.Canvas()->Brush()->SetColor(clWhite);
    DrawItemTextGlyph(Gray.Canvas(), 2, TRect(0, 0, 100, 20), ODS_GRAYED, 0, QStringLiteral("Wyk"), Dark.get());
    EXPECT_EQ(Ink(Gray, 0, 100, clBlack), 0);
    EXPECT_GT(Ink(Gray, 14, 100, clGrayText), 10);
    EXPECT_EQ(Gray.Count(TRect(4, 7, 10, 13), clBtnShadow), 36);

    // Scaled: a square of 0.7 x the height (14 for 20), centred (top 3).
    TCanvasBitmap Big(100, 20, clWhite);
    DrawItemTextGlyph(Big.Canvas(), 2, TRect(0, 0, 100, 20), odsScaleGlyph, 0, QString(), G.get());
    EXPECT_GE(Big.Count(TRect(2, 3, 16, 17), clRed), 14 * 12);
    EXPECT_EQ(Big.Count(TRect(16, 0, 100, 20), clRed), 0);
    EXPECT_EQ(Big.Count(TRect(0, 0, 100, 3), clRed), 0);
}

TEST(DrawHelpers, ScratchBitmapsFromImageListsAndColours) {
    TImageList List(nullptr, 8, 8);
    std::unique_ptr<TBitmap> Two(MakeGlyph(16, 8, clWhite, {{TRect(0, 0, 8, 8), clRed}, {TRect(10, 2, 14, 6), clBlue}}));
    EXPECT_EQ(List.AddMasked(Two.get(), clWhite), 0);
    ASSERT_EQ(List.Count(), 2);
    EXPECT_EQ(GetImageListBitmap(&List, 2), nullptr);
    EXPECT_EQ(GetImageListBitmap(&List, -1), nullptr);  // 65535 as a 16-bit number
    EXPECT_EQ(GetImageListBitmap(nullptr, 0), nullptr);
    TBitmap* B = GetImageListBitmap(&List, 1);
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B, ScratchBitmap());
    EXPECT_EQ(B->Width(), 8);
    EXPECT_EQ(B->Height(), 8);
    EXPECT_EQ(B->Image().pixel(3, 3) & 0xFFFFFF, Px(clBlue));
    EXPECT_EQ(B->Image().pixel(0, 0) & 0xFFFFFF, Px(clFuchsia));  // masked part: the scratch background

    struct TCase {
        TColor Color, Default, Fill, Background;
    };
    for (const TCase& C : {TCase{clRed, clBlue, clRed, clFuchsia}, TCase{TColor(EmptyInt), clBlue, clBlue, clFuchsia},
                           TCase{clFuchsia, clBlue, clFuchsia, clWhite}}) {
        TBitmap* G = MakeColorGlyph(C.Color, C.Default, 12, 10);
        EXPECT_EQ(G, B);  // the same shared bitmap, overwritten
        ASSERT_EQ(G->Width(), 12);
        ASSERT_EQ(G->Height(), 10);
        const QImage I = G->Image();
        EXPECT_EQ(I.pixel(0, 0) & 0xFFFFFF, Px(clBlack));
        EXPECT_EQ(I.pixel(10, 8) & 0xFFFFFF, Px(clBlack));  // frame up to (Width - 2, Height - 2)
        EXPECT_EQ(I.pixel(5, 5) & 0xFFFFFF, Px(C.Fill));
        EXPECT_EQ(I.pixel(11, 5) & 0xFFFFFF, Px(C.Background));
        EXPECT_EQ(I.pixel(5, 9) & 0xFFFFFF, Px(C.Background));
    }
}

TEST(DrawHelpers, GlyphCursorPlanes) {
    ASSERT_EQ(GetSystemMetrics(SM_CXCURSOR), 32);
    // Red at (1, 1), blue over (4..7, 4..7) of an 8 x 8 glyph on white: at (25, 25) and (28..31, 28..31).
    std::unique_ptr<TBitmap> G(MakeGlyph(8, 8, clWhite, {{TRect(1, 1, 2, 2), clRed}, {TRect(4, 4, 8, 8), clBlue}}));
    auto Set = [](const QImage& I, int X, int Y) { return (I.pixel(X, Y) & 0xFFFFFF) != 0; };
    const Cardinal Red = 1u << 5, BlueChecked = 1u << (16 + 1), White = 1u << 7;
    TCursorPlanes P = GlyphCursorPlanes(G.get(), Red | BlueChecked, false);
    EXPECT_TRUE(Set(P.Xor, 25, 25));
    int Blue = 0;
    for (int Y = 28; Y < 32; ++Y)
        for (int X = 28; X < 32; ++X) {
            EXPECT_EQ(Set(P.Xor, X, Y), (X + Y) % 2 == 1) << X << "," << Y;  // every other one
            Blue += Set(P.Xor, X, Y);
        }
    EXPECT_EQ(Blue, 8);
    int All = 0;
    for (int Y = 0; Y < 32; ++Y)
        for (int X = 0; X < 32; ++X) {
            All += Set(P.Xor, X, Y);
            EXPECT_TRUE(Set(P.And, X, Y));  // no cross-hair: the rest stays transparent
        }
    EXPECT_EQ(All, 9);
    // White selected: the glyph's white pixels, never the area outside the glyph.
    TCursorPlanes W = GlyphCursorPlanes(G.get(), White, false);
    EXPECT_TRUE(Set(W.Xor, 24, 24));
    EXPECT_FALSE(Set(W.Xor, 23, 24));
    EXPECT_FALSE(Set(W.Xor, 0, 0));

    // The cross-hair: black arms, a white outline, the centre transparent.
    TCursorPlanes C = GlyphCursorPlanes(nullptr, 0, true);
    struct TPix {
        int X, Y;
        bool And, Xor;
    };
    for (TPix T : {TPix{3, 7, false, false}, TPix{11, 7, false, false}, TPix{7, 3, false, false}, TPix{7, 11, false, false},
                   TPix{3, 6, false, true}, TPix{7, 0, false, true}, TPix{14, 7, false, true}, TPix{7, 14, false, true},
                   TPix{0, 7, false, true}, TPix{7, 7, true, false}, TPix{5, 7, true, false}, TPix{15, 7, true, false},
                   TPix{3, 3, true, false}}) {
        EXPECT_EQ(Set(C.And, T.X, T.Y), T.And) << T.X << "," << T.Y;
        EXPECT_EQ(Set(C.Xor, T.X, T.Y), T.Xor) << T.X << "," << T.Y;
    }

    HCURSOR Cur = CreateGlyphCursor(7, 7, G.get(), Red, true);
    ASSERT_NE(Cur, nullptr);
    ICONINFO Info{};
    ASSERT_TRUE(GetIconInfo(Cur, &Info));
    EXPECT_FALSE(Info.fIcon);
    EXPECT_EQ(Info.xHotspot, 7u);
    EXPECT_EQ(Info.yHotspot, 7u);
    const TCursorPlanes Expected = GlyphCursorPlanes(G.get(), Red, true);
    const QImage* Mask = BitmapImage(Info.hbmMask);
    ASSERT_NE(Mask, nullptr);
    const QImage* Xor = BitmapImage(Info.hbmColor);
    ASSERT_NE(Xor, nullptr);
    for (int Y = 0; Y < 32; ++Y)
        for (int X = 0; X < 32; ++X) {
            ASSERT_EQ(Set(*Mask, X, Y), Set(Expected.And, X, Y)) << X << "," << Y;
            ASSERT_EQ(Set(*Xor, X, Y), Set(Expected.Xor, X, Y)) << X << "," << Y;
        }
    DeleteObject(Info.hbmMask);
    if (Info.hbmColor) DeleteObject(Info.hbmColor);
    DestroyCursor(Cur);
}

TEST(DrawHelpers, IconFromABitmap) {
    // 16 x 16 on fuchsia (the bottom-left pixel) with a red square: stretched to 32 x 32.
    std::unique_ptr<TBitmap> B(MakeGlyph(16, 16, clFuchsia, {{TRect(4, 4, 12, 12), clRed}}));
    std::unique_ptr<TIcon> Icon(BitmapToIcon(B.get()));
    ASSERT_FALSE(Icon->Empty());
    EXPECT_EQ(Icon->Width(), 32);
    EXPECT_EQ(Icon->Height(), 32);
    ICONINFO Info{};
    ASSERT_TRUE(GetIconInfo(Icon->Handle(), &Info));
    const QImage* Mask = BitmapImage(Info.hbmMask);
    const QImage* Color = BitmapImage(Info.hbmColor);
    ASSERT_TRUE(Mask && Color);
    EXPECT_EQ(Mask->pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);  // transparent
    EXPECT_EQ(Color->pixel(2, 2) & 0xFFFFFF, 0u);         // and black in the colour image
    EXPECT_EQ(Mask->pixel(16, 16) & 0xFFFFFF, 0u);
    EXPECT_EQ(Color->pixel(16, 16) & 0xFFFFFF, Px(clRed));
    DeleteObject(Info.hbmMask);
    DeleteObject(Info.hbmColor);
    // Drawn on white, the transparent part shows the white.
    TCanvasBitmap Out(40, 40, clWhite);
    Out.Canvas()->Draw(4, 4, Icon.get());
    EXPECT_EQ(Out.At(5, 5), Px(clWhite));
    EXPECT_EQ(Out.At(20, 20), Px(clRed));
}

TEST(DrawHelpers, TextInCellsWithSymbols) {
    auto Setup = [](TCanvasBitmap& B) {
        B.Canvas()->Font()->Assign(DefaultTableFont);
        B.Canvas()->Font()->SetColor(clBlack);
        B.Canvas()->Brush()->SetColor(clWhite);
    };
    // "a#bc" in cells of 8 from X 10: "a" at 10, "b" in Symbol (a beta) at 18, "c" at 26.
    TCanvasBitmap B(60, 24, clWhite);
    Setup(B);
    TRect R(10, 0, 60, 24);
    EXPECT_GT(ExtTextOutCells(B.Canvas(), 10, 2, 4, QStringLiteral("a#bc"), R, ETO_CLIPPED, 8), 0);
    EXPECT_EQ(R.Left, 34);
    EXPECT_EQ(B.Canvas()->Font()->Name(), QStringLiteral("Courier New"));  // name and size restored
    EXPECT_EQ(B.Canvas()->Font()->Size(), 10);

    TCanvasBitmap Ref(60, 24, clWhite);
    Setup(Ref);
    Ref.Canvas()->TextOut(10, 2, QStringLiteral("a"));
    Ref.Canvas()->Font()->SetName(QStringLiteral("Symbol"));
    Ref.Canvas()->Font()->SetSize(8);
    Ref.Canvas()->TextOut(18, 2, QStringLiteral("b"));
    Ref.Canvas()->Font()->Assign(DefaultTableFont);
    Ref.Canvas()->TextOut(26, 2, QStringLiteral("c"));
    EXPECT_EQ(B.Image(), Ref.Image());
    TCanvasBitmap Plain(60, 24, clWhite);
    Setup(Plain);
    Plain.Canvas()->TextOut(18, 2, QStringLiteral("b"));
    EXPECT_NE(Plain.Image().copy(18, 0, 8, 24), B.Image().copy(18, 0, 8, 24));  // not a Latin b

    // Cells wider than the font spread the characters; cell width 0 means the width of "W".
    TCanvasBitmap Wide(80, 24, clWhite);
    Setup(Wide);
    EXPECT_GT(TextOutCells(Wide.Canvas(), 0, 2, 3, QStringLiteral("xyz"), 20), 0);
    TCanvasBitmap Spread(80, 24, clWhite);
    Setup(Spread);
    for (int I = 0; I < 3; ++I) Spread.Canvas()->TextOut(20 * I, 2, QString(QChar(u'x' + I)));
    EXPECT_EQ(Wide.Image(), Spread.Image());
    TCanvasBitmap Natural(80, 24, clWhite);
    Setup(Natural);
    TextOutCells(Natural.Canvas(), 0, 2, 3, QStringLiteral("xyz"), 0);
    TCanvasBitmap Once(80, 24, clWhite);
    Setup(Once);
    Once.Canvas()->TextOut(0, 2, QStringLiteral("xyz"));  // a fixed-pitch font: the same cells
    EXPECT_EQ(Natural.Image(), Once.Image());

    // Len counts characters of Text; a "#" without a following character within Len is plain text.
    TRect R2(0, 0, 60, 24);
    TCanvasBitmap Cut(60, 24, clWhite);
    Setup(Cut);
    ExtTextOutCells(Cut.Canvas(), 0, 2, 2, QStringLiteral("a#bc"), R2, 0, 8);
    EXPECT_EQ(R2.Left, 16);
    TCanvasBitmap Hash(60, 24, clWhite);
    Setup(Hash);
    Hash.Canvas()->TextOut(0, 2, QStringLiteral("a#"));
    EXPECT_EQ(Cut.Image(), Hash.Image());
    EXPECT_EQ(ExtTextOutCells(Cut.Canvas(), 0, 0, 0, QStringLiteral("a"), R2, 0, 8), -1);
    EXPECT_EQ(TextOutCells(Cut.Canvas(), 0, 0, -3, QStringLiteral("a"), 8), -1);
    EXPECT_EQ(R2.Left, 16);
}

namespace {
// A bare window that logs what reaches its procedure.
class HelpWindow : public testing::Test {
protected:
    void SetUp() override {
        WNDCLASSEX C;
        C.lpszClassName = QStringLiteral("HelpTestWindow");
        C.lpfnWndProc = DefWindowProc;
        RegisterClassEx(&C);
        Wnd = CreateWindowExProc(
            [this](HWND W, UINT M, WPARAM WP, LPARAM LP) -> LRESULT {
                Seen.push_back(M);
                return DefWindowProc(W, M, WP, LP);
            },
            0, QStringLiteral("HelpTestWindow"), QString(), WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr);
        Seen.clear();
    }
    void TearDown() override {
        DestroyWindow(Wnd);
        if (HelpHook) UnhookWindowsHookEx(HelpHook);
        HelpHook = nullptr;
    }
    int Count(UINT M) const { return int(std::count(Seen.begin(), Seen.end(), M)); }
    HWND Wnd = nullptr;
    std::vector<UINT> Seen;
};
}  // namespace

TEST_F(HelpWindow, SuppressionDropsOnlyTheNextHelpMessage) {
    EXPECT_EQ(HelpHook, nullptr);
    SuppressNextHelpMessage();
    HHOOK First = HelpHook;
    ASSERT_NE(First, nullptr);
    SuppressNextHelpMessage();  // one pending suppression at a time
    EXPECT_EQ(HelpHook, First);
    SendMessage(Wnd, WM_HELP, 0, 0);
    EXPECT_EQ(Count(WM_HELP), 0);
    EXPECT_EQ(HelpHook, nullptr);
    SendMessage(Wnd, WM_USER, 0, 0);
    SendMessage(Wnd, WM_HELP, 0, 0);
    EXPECT_EQ(Count(WM_USER), 1);
    EXPECT_EQ(Count(WM_HELP), 1);  // the window has its own procedure back
}

TEST_F(HelpWindow, AnotherMessageFirstEndsTheSuppression) {
    SuppressNextHelpMessage();
    SendMessage(Wnd, WM_USER + 7, 0, 0);
    EXPECT_EQ(HelpHook, nullptr);
    SendMessage(Wnd, WM_HELP, 0, 0);
    EXPECT_EQ(Count(WM_USER + 7), 1);
    EXPECT_EQ(Count(WM_HELP), 1);
}

TEST(DrawHelpers, ControlHelpers) {
    auto* Form = new TForm(Application, TCustomForm::TCreateNew{});
    Form->AfterConstruction();
    Form->SetBounds(10, 10, 300, 200);
    auto* Panel = new TCustomControl(Form);
    Panel->SetParent(Form);
    Panel->SetBounds(0, 0, 201, 100);
    auto* Button = new TCustomControl(Form);
    Button->SetParent(Panel);
    Button->SetBounds(5, 5, 76, 20);
    CenterInParent(Button, Panel);
    EXPECT_EQ(Button->Left(), 62);  // 62.5 to the even 62
    Button->SetWidth(75);
    CenterInParent(Button, Panel);
    EXPECT_EQ(Button->Left(), 63);

    EXPECT_EQ(GetOwnerForm(Button), Form);
    auto* Inner = new TComponent(Button);  // owned through a control owned by the form
    EXPECT_EQ(GetOwnerForm(Inner), Form);
    EXPECT_EQ(GetOwnerForm(Form), nullptr);  // the search starts with the owner
    TComponent Alone(nullptr);
    EXPECT_EQ(GetOwnerForm(&Alone), nullptr);

    Form->Show();
    Application->ProcessMessages();
    Button->SetTabStop(true);
    FocusControlSafe(Button);
    EXPECT_EQ(GetFocus(), Button->Handle());
    auto* Hidden = new TCustomControl(Form);
    Hidden->SetParent(Form);
    Hidden->SetVisible(false);
    EXPECT_NO_THROW(FocusControlSafe(Hidden));
    EXPECT_EQ(GetFocus(), Button->Handle());
    FreeObject(Form);
    Application->ProcessMessages();
}

TEST(DrawHelpers, HelpSuppressedAfterF1HandledByTheControl) {
    ResetTestServices();
    auto* Form = new TForm(Application, TCustomForm::TCreateNew{});
    Form->AfterConstruction();
    Form->SetBounds(0, 0, 200, 100);
    auto* Box = new TCustomControl(Form);
    Box->SetParent(Form);
    Box->SetBounds(10, 10, 50, 20);
    Box->SetTabStop(true);
    int Helps = 0;
    Box->WindowProc = [Box, &Helps](TMessage& M) {
        if (M.Msg == WM_HELP) ++Helps;
        Box->WndProc(M);
    };
    bool Suppress = false;
    Box->OnKeyDown = [&](TObject*, Word& Key, TShiftState) {
        if (Key == VK_F1 && Suppress) SuppressNextHelpMessage();  // the control shows its own help
    };
    Form->Show();
    Box->SetFocus();
    Application->ProcessMessages();
    InputKeyPress(VK_F1);
    Application->ProcessMessages();
    EXPECT_EQ(Helps, 1);  // the platform's help request
    Suppress = true;
    InputKeyPress(VK_F1);
    Application->ProcessMessages();
    EXPECT_EQ(Helps, 1);
    EXPECT_EQ(HelpHook, nullptr);
    Suppress = false;
    InputKeyPress(VK_F1);
    Application->ProcessMessages();
    EXPECT_EQ(Helps, 2);
    FreeObject(Form);
    Application->ProcessMessages();
    ResetTestServices();
}

TEST(DrawHelpers, FocusBringsNestedPagesForward) {
    ResetTestServices();
    auto* Form = new TForm(Application, TCustomForm::TCreateNew{});
    Form->AfterConstruction();
    Form->SetBounds(0, 0, 400, 300);
    auto Sheet = [&](TPageControl* Pages) {
        auto* S = new TTabSheet(Form);
        S->SetPageControl(Pages);
        return S;
    };
    auto* Outer = new TPageControl(Form);
    Outer->SetParent(Form);
    Outer->SetBounds(0, 0, 380, 260);
    TTabSheet* A = Sheet(Outer);
    TTabSheet* B = Sheet(Outer);
    auto* Inner = new TPageControl(Form);
    Inner->SetParent(B);
    Inner->SetBounds(0, 0, 300, 200);
    TTabSheet* B1 = Sheet(Inner);
    TTabSheet* B2 = Sheet(Inner);
    auto* Target = new TCustomControl(Form);
    Target->SetParent(B2);
    Target->SetBounds(10, 10, 50, 20);
    Target->SetTabStop(true);
    Outer->SetActivePage(A);
    Inner->SetActivePage(B1);
    Form->Show();
    Application->ProcessMessages();
    ASSERT_FALSE(Target->Showing());

    FocusControlSafe(Target);
    EXPECT_EQ(Outer->ActivePage(), B);
    EXPECT_EQ(Inner->ActivePage(), B2);
    EXPECT_TRUE(Target->Showing());
    EXPECT_EQ(GetFocus(), Target->Handle());
    // A sheet itself is brought forward too.
    ShowControlPage(A);
    EXPECT_EQ(Outer->ActivePage(), A);
    ShowControlPage(B1);
    EXPECT_EQ(Outer->ActivePage(), B);
    EXPECT_EQ(Inner->ActivePage(), B1);
    FreeObject(Form);
    Application->ProcessMessages();
    ResetTestServices();
}
