// Bit transfers with ROP3 codes, monochrome conversion, stretching, transparency and icons.
#include "Support.h"

#include <gtest/gtest.h>

#include <vector>

#include <functional>

namespace {
// Draws small known pictures through the GDI calls and reads single pixels back to compare them
// with values worked out by hand or by a formula. Sources are mostly memory DCs holding a bitmap,
// while results land in a test canvas whose pixels can be read directly. Colour settings on a DC
// steer the conversions between monochrome and colour, so the tests set them before the transfer
// that uses them. The later tests cover the two planes of icons and cursors, and the rings of
// drawn edges.
const COLORREF Red = RGB(255, 0, 0), Blue = RGB(0, 0, 255), White = RGB(255, 255, 255), Black = 0;

// Owns a memory DC with its own bitmap selected, 1 or 32 bits deep. Old keeps the bitmap the DC
// came with, because it has to go back before the cleanup.
struct MemBitmap {
    MemBitmap(int W, int H, bool Mono = false) {
        Dc = CreateCompatibleDC(nullptr);
        Bmp = Mono ? CreateBitmap(W, H, 1, 1, nullptr) : CreateBitmap(W, H, 1, 32, nullptr);
        Old = SelectObject(Dc, Bmp);
    }
    ~MemBitmap() {
        // Order matters: DeleteObject refuses a bitmap that is still selected, so the old one is
        // put back first.
        SelectObject(Dc, Old);
        DeleteObject(Bmp);
        DeleteDC(Dc);
    }
    void Set(int X, int Y, COLORREF C) { SetPixel(Dc, X, Y, C); }
    HDC Dc;
    HBITMAP Bmp;
    HGDIOBJ Old;
};
}  // namespace

TEST(Blit, Rop3CodesOnKnownSourceDestinationAndPattern) {
    using Fn = std::function<uint32_t(uint32_t P, uint32_t S, uint32_t D)>;
    // F works out the expected colour with the same bitwise formula as the code, on all three
    // channels at once.
    struct Case {
        const char* Name;
        DWORD Rop;
        Fn F;
    } Cases[] = {
        {"SRCCOPY", SRCCOPY, [](uint32_t, uint32_t S, uint32_t) { return S; }},
        {"SRCPAINT", SRCPAINT, [](uint32_t, uint32_t S, uint32_t D) { return S | D; }},
        {"SRCAND", SRCAND, [](uint32_t, uint32_t S, uint32_t D) { return S & D; }},
        {"SRCINVERT", SRCINVERT, [](uint32_t, uint32_t S, uint32_t D) { return S ^ D; }},
        {"SRCERASE", SRCERASE, [](uint32_t, uint32_t S, uint32_t D) { return S & ~D; }},
        {"NOTSRCCOPY", NOTSRCCOPY, [](uint32_t, uint32_t S, uint32_t) { return ~S; }},
        {"NOTSRCERASE", NOTSRCERASE, [](uint32_t, uint32_t S, uint32_t D) { return ~(S | D); }},
        {"MERGECOPY", MERGECOPY, [](uint32_t P, uint32_t S, uint32_t) { return P & S; }},
        {"MERGEPAINT", MERGEPAINT, [](uint32_t, uint32_t S, uint32_t D) { return ~S | D; }},
        {"PATCOPY", PATCOPY, [](uint32_t P, uint32_t, uint32_t) { return P; }},
        {"PATPAINT", PATPAINT, [](uint32_t P, uint32_t S, uint32_t D) { return P | ~S | D; }},
        {"PATINVERT", PATINVERT, [](uint32_t P, uint32_t, uint32_t D) { return P ^ D; }},
        {"DSTINVERT", DSTINVERT, [](uint32_t, uint32_t, uint32_t D) { return ~D; }},
        {"BLACKNESS", BLACKNESS, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
        {"WHITENESS", WHITENESS, [](uint32_t, uint32_t, uint32_t) { return 0xFFFFFFu; }},
        // The mask combinations of transparent drawing: pattern where the source is set, destination
        // elsewhere, and the reverse.
        {"DSPDxax", 0x00E20746, [](uint32_t P, uint32_t S, uint32_t D) { return D ^ (S & (P ^ D)); }},
        {"PSDPxax", 0x00B8074A, [](uint32_t P, uint32_t S, uint32_t D) { return P ^ (S & (D ^ P)); }},
    };
    // The red bytes 0x0F, 0x55 and 0x3C run through all eight combinations of pattern, source and
    // destination bits, so a wrong entry in a code's truth table shows up. For SRCINVERT the red
    // byte is 0x55 ^ 0x3C = 0x69.
    const COLORREF Pat = RGB(0x0F, 0x33, 0xC3), Src = RGB(0x55, 0xF0, 0x0F), Dst = RGB(0x3C, 0x5A, 0x99);
    for (const Case& C : Cases) {
        TestCanvasDC Dc(4, 4, ColorRefToQRgb(Dst));
        MemBitmap S(4, 4);
        TRect R(0, 0, 4, 4);
        HBRUSH SB = CreateSolidBrush(Src);
        FillRect(S.Dc, &R, SB);
        DeleteObject(SB);
        Selected B(Dc, CreateSolidBrush(Pat));
        EXPECT_TRUE(BitBlt(Dc, 1, 1, 2, 2, S.Dc, 0, 0, C.Rop)) << C.Name;
        // The mask drops the top byte, which formulas with ~ fill with ones while a colour read
        // back has zero there.
        EXPECT_EQ(Dc.At(1, 1), C.F(Pat, Src, Dst) & 0xFFFFFF) << C.Name;
        // The 2 x 2 transfer covers columns and rows 1 and 2, so these two corners must keep the
        // destination colour.
        EXPECT_EQ(Dc.At(0, 0), Dst) << C.Name;
        EXPECT_EQ(Dc.At(3, 3), Dst) << C.Name;
    }
    // PatBlt refuses codes that need a source.
    TestCanvasDC Dc(2, 2);
    EXPECT_FALSE(PatBlt(Dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_TRUE(PatBlt(Dc, 0, 0, 2, 2, BLACKNESS));
    EXPECT_EQ(Dc.At(1, 1), Black);
}

TEST(Blit, MonochromeConversionUsesTextAndBackgroundColours) {
    // Colour to monochrome: the source background colour becomes white, all else black.
    MemBitmap Color(3, 1), Mono(3, 1, true);
    Color.Set(0, 0, Red);
    Color.Set(1, 0, Blue);
    Color.Set(2, 0, White);
    // The background colour is taken from the source DC here. White at column 2 therefore turns
    // black, since only red matches.
    SetBkColor(Color.Dc, Red);
    BitBlt(Mono.Dc, 0, 0, 3, 1, Color.Dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(Mono.Dc, 0, 0), White);
    EXPECT_EQ(GetPixel(Mono.Dc, 1, 0), Black);
    EXPECT_EQ(GetPixel(Mono.Dc, 2, 0), Black);
    // Monochrome to colour: black takes the destination's text colour, white its background colour.
    TestCanvasDC Dc(3, 1);
    // Column 0 of the mask is white and becomes the red background, column 1 is black and becomes
    // the blue text colour.
    SetTextColor(Dc, Blue);
    SetBkColor(Dc, Red);
    BitBlt(Dc, 0, 0, 3, 1, Mono.Dc, 0, 0, SRCCOPY);
    EXPECT_EQ(Dc.At(0, 0), Red);
    EXPECT_EQ(Dc.At(1, 0), Blue);
}

TEST(Blit, TransparentDrawWithAMask) {
    // The classic mask technique: SRCINVERT, SRCAND with the mask, SRCINVERT.
    MemBitmap Img(4, 1), Mask(4, 1, true);
    COLORREF Key = RGB(255, 0, 255);
    Img.Set(0, 0, Key);
    Img.Set(1, 0, Red);
    Img.Set(2, 0, Blue);
    Img.Set(3, 0, Key);
    SetBkColor(Img.Dc, Key);
    // Makes the mask white at the key pixels 0 and 3 and black over the picture, because the key
    // was set as the source's background colour.
    BitBlt(Mask.Dc, 0, 0, 4, 1, Img.Dc, 0, 0, SRCCOPY);
    TestCanvasDC Dc(4, 1, qRgb(0, 255, 0));
    // With black text and white background the mask expands to 000000 and FFFFFF, so SRCAND either
    // clears a pixel or leaves it whole. Other colours would tint the result.
    SetTextColor(Dc, Black);
    SetBkColor(Dc, White);
    BitBlt(Dc, 0, 0, 4, 1, Img.Dc, 0, 0, SRCINVERT);
    BitBlt(Dc, 0, 0, 4, 1, Mask.Dc, 0, 0, SRCAND);
    // Red at column 1: green XOR red gives yellow, the black mask clears it, and the last XOR
    // leaves red. Key at column 0: green XOR key gives white, the white mask keeps it, and XOR
    // with the key again restores green.
    BitBlt(Dc, 0, 0, 4, 1, Img.Dc, 0, 0, SRCINVERT);
    EXPECT_EQ(Dc.At(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(Dc.At(1, 0), Red);
    EXPECT_EQ(Dc.At(2, 0), Blue);
    EXPECT_EQ(Dc.At(3, 0), RGB(0, 255, 0));
    // TransparentBlt does the same by the key colour.
    TestCanvasDC T(4, 1, qRgb(0, 255, 0));
    TransparentBlt(T, 0, 0, 4, 1, Img.Dc, 0, 0, 4, 1, Key);
    EXPECT_EQ(T.Image, Dc.Image);
}

TEST(Blit, StretchAndMirror) {
    MemBitmap S(2, 1);
    S.Set(0, 0, Red);
    S.Set(1, 0, Blue);
    TestCanvasDC Dc(8, 2);
    StretchBlt(Dc, 0, 0, 8, 2, S.Dc, 0, 0, 2, 1, SRCCOPY);
    // Each source pixel grows to 4 x 2, so each half holds exactly 8 pixels of its colour.
    EXPECT_EQ(Dc.Count(Red, 0, 0, 4, 2), 8);
    EXPECT_EQ(Dc.Count(Blue, 4, 0, 8, 2), 8);
    TestCanvasDC M(2, 1);
    // A width of -2 from x = 1 runs leftwards over columns 1 and 0, so the first source pixel
    // lands on the right.
    StretchBlt(M, 1, 0, -2, 1, S.Dc, 0, 0, 2, 1, SRCCOPY);  // mirrored
    EXPECT_EQ(M.At(0, 0), Blue);
    EXPECT_EQ(M.At(1, 0), Red);
    // Shrinking black on white keeps black pixels (AND of the pixels merged).
    MemBitmap Wide(4, 1);
    TRect R(0, 0, 4, 1);
    FillRect(Wide.Dc, &R, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    Wide.Set(1, 0, Black);
    TestCanvasDC Small(2, 1);
    // Two source columns merge into one: white AND black gives black on the left, white AND white
    // stays white on the right.
    StretchBlt(Small, 0, 0, 2, 1, Wide.Dc, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(Small.At(0, 0), Black);
    EXPECT_EQ(Small.At(1, 0), White);
}

TEST(Blit, BitmapCanBeSelectedIntoOneDCAtATime) {
    HDC A = CreateCompatibleDC(nullptr), B = CreateCompatibleDC(nullptr);
    HBITMAP Bmp = CreateBitmap(4, 4, 1, 32, nullptr);
    HGDIOBJ Old = SelectObject(A, Bmp);
    EXPECT_NE(Old, nullptr);
    // The bitmap is still held by A, so B gets null and keeps what it had. Deleting it fails for
    // the same reason until A takes its old bitmap back.
    EXPECT_EQ(SelectObject(B, Bmp), nullptr);
    EXPECT_FALSE(DeleteObject(Bmp));
    SelectObject(A, Old);
    EXPECT_TRUE(DeleteObject(Bmp));
    // A memory DC holding its default bitmap makes monochrome compatible bitmaps.
    HBITMAP C = CreateCompatibleBitmap(A, 4, 4);
    EXPECT_TRUE(BitmapIsMonochrome(C));
    DeleteObject(C);
    DeleteDC(A);
    DeleteDC(B);
}

TEST(Icons, AndXorPlanes) {
    // 16x2 cursor: AND 1 + XOR 0 transparent, AND 0 + XOR 0 black, AND 0 + XOR 1 white, AND 1 + XOR 1 inverted.
    uint8_t And[4] = {0xF0, 0x0F, 0xF0, 0x0F}, Xor[4] = {0x00, 0xFF, 0x00, 0xFF};
    // Columns 0-3: transparent, 4-7: black, 8-11 white, 12-15 inverted... laid out by the two bytes:
    // And: 11110000 00001111, Xor: 00000000 11111111.
    HCURSOR C = CreateCursor(nullptr, 1, 1, 16, 2, And, Xor);
    ASSERT_NE(C, nullptr);
    TestCanvasDC Dc(16, 2, qRgb(0x10, 0x80, 0xF0));
    // Zero width and height without DI_DEFAULTSIZE mean the cursor's own size, here 16 x 2.
    DrawIconEx(Dc, 0, 0, C, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(Dc.At(0, 0), RGB(0x10, 0x80, 0xF0));
    EXPECT_EQ(Dc.At(5, 0), Black);
    EXPECT_EQ(Dc.At(9, 0), White);
    // Inverting flips each channel of the background: 0x10 to 0xEF, 0x80 to 0x7F, 0xF0 to 0x0F.
    EXPECT_EQ(Dc.At(13, 0), RGB(0xEF, 0x7F, 0x0F));
    ICONINFO II;
    ASSERT_TRUE(GetIconInfo(C, &II));
    EXPECT_FALSE(II.fIcon);
    EXPECT_EQ(II.xHotspot, 1u);
    // GetIconInfo hands out bitmaps that belong to the caller, so they are deleted apart from the
    // cursor.
    DeleteObject(II.hbmMask);
    DeleteObject(II.hbmColor);
    EXPECT_TRUE(DestroyCursor(C));
    // The first call ended the handle, so a second one must report failure.
    EXPECT_FALSE(DestroyCursor(C));
}

// Monochrome planes of cursors and icons take every bit of their word-aligned rows: widths with a part
// byte, exactly one byte and one word, and one bit past them; bytes all set, all clear and mixed.
TEST(Icons, PlanesTakeEveryBitOfTheirRows) {
    const uint8_t Bytes[] = {0xFF, 0x00, 0xA5, 0x3C, 0xFF, 0x81, 0x00, 0x7E};
    for (int W : {1, 7, 8, 9, 13, 16, 17, 32, 33}) {
        SCOPED_TRACE(W);
        // Rows are padded to whole 16-bit words: a width of 1 or 16 takes 2 bytes, 17 takes 4 and
        // 33 takes 6.
        const int H = 3, RowBytes = ((W + 15) / 16) * 2;
        std::vector<uint8_t> And(size_t(RowBytes * H)), Xor(size_t(RowBytes * H));
        for (size_t I = 0; I < And.size(); ++I) {
            And[I] = Bytes[I % 8];
            // The shift by 3 makes the planes differ, starting with 0xFF against 0x3C, so swapped
            // planes would be noticed.
            Xor[I] = Bytes[(I + 3) % 8];
        }
        for (bool Cursor : {true, false}) {
            HICON C = Cursor ? CreateCursor(nullptr, 0, 0, W, H, And.data(), Xor.data())
                             : CreateIcon(nullptr, W, H, 1, 1, And.data(), Xor.data());
            ASSERT_NE(C, nullptr);
            ICONINFO II;
            ASSERT_TRUE(GetIconInfo(C, &II));
            const QImage& M = *BitmapImage(II.hbmMask);
            const QImage& X = *BitmapImage(II.hbmColor);
            ASSERT_EQ(M.size(), QSize(W, H));
            ASSERT_EQ(X.size(), QSize(W, H));
            // Mismatches are counted over both planes, giving one failure per icon instead of one
            // per pixel.
            int Wrong = 0;
            for (int Y = 0; Y < H; ++Y)
                for (int Col = 0; Col < W; ++Col) {
                    // The highest bit of a byte is its leftmost pixel: column 9 reads byte 1 of
                    // the row, shifted right by 6. A set bit is expected as white, a clear one as
                    // black.
                    auto Bit = [&](const std::vector<uint8_t>& P) {
                        return (P[size_t(Y * RowBytes + Col / 8)] >> (7 - Col % 8)) & 1 ? 0xFFFFFFu : 0u;
                    };
                    Wrong += (M.pixel(Col, Y) & 0xFFFFFF) != Bit(And);
                    Wrong += (X.pixel(Col, Y) & 0xFFFFFF) != Bit(Xor);
                }
            EXPECT_EQ(Wrong, 0) << (Cursor ? "cursor" : "icon");
            DeleteObject(II.hbmMask);
            DeleteObject(II.hbmColor);
            DestroyIcon(C);
        }
    }
}

TEST(Edges, ClassicColoursOfRaisedAndSunkenEdges) {
    // Edges are two rings one pixel wide. TL is the colour of a ring's top and left sides, BR that
    // of its bottom and right sides.
    struct Case {
        UINT Edge;
        COLORREF OuterTL, OuterBR, InnerTL, InnerBR;
    } Cases[] = {
        {EDGE_RAISED, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT),
         GetSysColor(COLOR_BTNSHADOW)},
        {EDGE_SUNKEN, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW),
         GetSysColor(COLOR_3DLIGHT)},
        {EDGE_ETCHED, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNHIGHLIGHT),
         GetSysColor(COLOR_BTNSHADOW)},
    };
    for (const Case& C : Cases) {
        TestCanvasDC Dc(20, 20, qRgb(1, 2, 3));
        TRect R(0, 0, 20, 20);
        // BF_ADJUST moves R in past both rings, from 0..20 to 2..18. BF_MIDDLE is not given, so
        // the inside keeps the canvas colour, as the check at (5, 5) shows.
        DrawEdge(Dc, &R, C.Edge, BF_RECT | BF_ADJUST);
        EXPECT_EQ(R, TRect(2, 2, 18, 18));
        EXPECT_EQ(Dc.At(5, 0), C.OuterTL) << C.Edge;
        EXPECT_EQ(Dc.At(0, 5), C.OuterTL) << C.Edge;
        EXPECT_EQ(Dc.At(5, 19), C.OuterBR) << C.Edge;
        EXPECT_EQ(Dc.At(19, 0), C.OuterBR) << C.Edge;  // the bottom-right colour owns the corners
        EXPECT_EQ(Dc.At(5, 1), C.InnerTL) << C.Edge;
        EXPECT_EQ(Dc.At(18, 5), C.InnerBR) << C.Edge;
        EXPECT_EQ(Dc.At(5, 5), RGB(1, 2, 3)) << C.Edge;
    }
    TestCanvasDC Check(13, 13);
    TRect R(0, 0, 13, 13);
    DrawFrameControl(Check, &R, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    // Counts tick pixels in the inner part of the box, leaving its exact shape open.
    EXPECT_GT(Check.Count(GetSysColor(COLOR_WINDOWTEXT), 2, 2, 11, 11), 10);
}
