// Image lists: masks from a colour, draw styles, disabled drawing, overlays, change links, streams.
#include "Support.h"

#include "platform/graphics/ImgList.h"
#include "platform/graphics/Bmp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

namespace {
const COLORREF Red = RGB(255, 0, 0), Blue = RGB(0, 0, 255), Green = RGB(0, 255, 0);

// A 32x16 strip of two 16x16 images on fuchsia: a red 8x8 square (image 0), a blue one (image 1),
// each at (4, 4); image 1 has a white dot at (6, 6).
void FillStrip(TBitmap& B) {
    B.SetSize(32, 16);
    TCanvas* C = B.Canvas();
    C->Brush()->SetColor(clFuchsia);
    C->FillRect(TRect(0, 0, 32, 16));
    C->Brush()->SetColor(clRed);
    C->FillRect(TRect(4, 4, 12, 12));
    C->Brush()->SetColor(clBlue);
    C->FillRect(TRect(20, 4, 28, 12));
    C->SetPixels(22, 6, clWhite);
}

struct Surface {
    Surface() {
        B.SetSize(20, 20);
        B.Canvas()->Brush()->SetColor(clLime);
        B.Canvas()->FillRect(TRect(0, 0, 20, 20));
    }
    COLORREF At(int X, int Y) { return COLORREF(B.Canvas()->Pixels(X, Y)); }
    TBitmap B;
};
}  // namespace

TEST(ImageList, MaskedStripsAndDrawStyles) {
    TImageList L(nullptr);
    TBitmap Strip;
    FillStrip(Strip);
    EXPECT_EQ(L.AddMasked(&Strip, clFuchsia), 0);
    EXPECT_EQ(L.Count(), 2);
    struct Case {
        const char* Name;
        TDrawingStyle Style;
        TColor Bk;
        COLORREF Corner, Inside;
    } Cases[] = {
        {"transparent", dsTransparent, clNone, Green, Blue},
        {"normal without background", dsNormal, clNone, Green, Blue},
        {"normal with background", dsNormal, clYellow, RGB(255, 255, 0), Blue},
    };
    for (const Case& C : Cases) {
        L.SetBkColor(C.Bk);
        Surface S;
        L.Draw(S.B.Canvas(), 2, 2, 1, C.Style, itImage);
        EXPECT_EQ(S.At(2, 2), C.Corner) << C.Name;
        EXPECT_EQ(S.At(2 + 5, 2 + 5), C.Inside) << C.Name;
        EXPECT_EQ(S.At(2 + 6, 2 + 6), RGB(255, 255, 255)) << C.Name;
        EXPECT_EQ(S.At(19, 19), Green) << C.Name;
    }
    L.SetBkColor(clNone);
    // The mask alone: black where the image is.
    Surface M;
    L.Draw(M.B.Canvas(), 0, 0, 0, dsTransparent, itMask);
    EXPECT_EQ(M.At(5, 5), 0u);
    EXPECT_EQ(M.At(0, 0), RGB(255, 255, 255));
    // Selected: half of the image's pixels take the blend colour (the highlight colour by default).
    Surface Sel;
    L.Draw(Sel.B.Canvas(), 0, 0, 0, dsSelected, itImage);
    COLORREF Hi = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(Sel.At(4, 4), Hi);
    EXPECT_EQ(Sel.At(5, 4), Red);
    EXPECT_EQ(Sel.At(0, 0), Green);  // transparent pixels stay
}

TEST(ImageList, DisabledImagesAreEmbossed) {
    TImageList L(nullptr);
    TBitmap Strip;
    FillStrip(Strip);
    L.AddMasked(&Strip, clFuchsia);
    Surface S;
    L.Draw(S.B.Canvas(), 0, 0, 1, false);
    COLORREF Shadow = GetSysColor(COLOR_BTNSHADOW), Light = GetSysColor(COLOR_BTNHIGHLIGHT);
    EXPECT_EQ(S.At(4, 4), Shadow);      // the shape in the shadow colour
    EXPECT_EQ(S.At(11, 11), Shadow);
    EXPECT_EQ(S.At(12, 12), Light);     // the highlight copy shows one pixel lower right
    EXPECT_EQ(S.At(3, 3), Green);       // outside: untouched
    EXPECT_EQ(S.At(6, 6), Light);       // white pixels are not part of the shape
}

TEST(ImageList, OverlaysChangeLinksAndErrors) {
    TImageList L(nullptr);
    TBitmap Strip;
    FillStrip(Strip);
    TChangeLink Link;
    int Changes = 0;
    Link.OnChange = [&Changes](TObject*) { ++Changes; };
    L.RegisterChanges(&Link);
    L.AddMasked(&Strip, clFuchsia);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Link.Sender(), &L);
    ASSERT_TRUE(L.Overlay(1, 0));
    Surface S;
    L.DrawOverlay(S.B.Canvas(), 0, 0, 0, 0);
    EXPECT_EQ(S.At(5, 5), Blue);   // the overlay (image 1) over image 0
    EXPECT_EQ(S.At(0, 0), Green);
    EXPECT_THROW(L.Delete(5), EInvalidOperation);
    L.Delete(0);
    EXPECT_EQ(L.Count(), 1);
    EXPECT_EQ(Changes, 2);
    TBitmap Out;
    EXPECT_TRUE(L.GetBitmap(0, &Out));
    EXPECT_EQ(Out.Canvas()->Pixels(5, 5), TColor(Blue));
    EXPECT_FALSE(L.GetBitmap(1, &Out));
    L.UnRegisterChanges(&Link);
    L.Clear();
    EXPECT_EQ(Changes, 2);
}

TEST(ImageList, WriteAndReadBack) {
    HIMAGELIST L = ImageList_Create(16, 16, ILC_MASK | ILC_COLOR32, 4, 4);
    TBitmap Strip;
    FillStrip(Strip);
    for (int I = 0; I < 3; ++I) ImageList_AddMasked(L, Strip.Handle(), RGB(255, 0, 255));
    ImageList_SetOverlayImage(L, 5, 1);
    ImageList_SetBkColor(L, RGB(1, 2, 3));
    QByteArray D = ImageList_Write(L);
    HIMAGELIST R = ImageList_Read(D);
    ASSERT_NE(R, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(R), 6);
    EXPECT_EQ(ImageList_GetBkColor(R), RGB(1, 2, 3));
    EXPECT_EQ(ImageList_Write(R), D);
    TestCanvasDC A(16, 16), B(16, 16);
    ImageList_Draw(L, 5, A, 0, 0, ILD_TRANSPARENT);
    ImageList_Draw(R, 5, B, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(A.Image, B.Image);
    EXPECT_EQ(ImageList_Read(D.left(40)), nullptr);
    ImageList_Destroy(L);
    ImageList_Destroy(R);
    EXPECT_FALSE(ImageList_Destroy(R));
}

namespace {
// A 40x12 pattern of eight colours (fuchsia among them), written as a BMP file of the given depth.
QByteArray PatternBmp(int Bits) {
    static const QRgb Colors[8] = {qRgb(255, 0, 255), qRgb(255, 0, 0),     qRgb(0, 0, 255),   qRgb(255, 255, 255),
                                   qRgb(0, 0, 0),     qRgb(0, 255, 0),     qRgb(0, 0, 128),   qRgb(128, 128, 128)};
    TDib D;
    D.Image = QImage(40, 12, QImage::Format_RGB32);
    for (int Y = 0; Y < 12; ++Y)
        for (int X = 0; X < 40; ++X) D.Image.setPixel(X, Y, Colors[(X * 7 + Y * 3 + X * Y) % 8]);
    D.BitsPixel = Bits;
    return WriteBmp(D);
}

uint64_t Print(uint64_t H, const QImage& I) {
    for (int Y = 0; Y < I.height(); ++Y) {
        const QRgb* Row = reinterpret_cast<const QRgb*>(I.constScanLine(Y));
        for (int X = 0; X < I.width(); ++X) H = (H ^ Row[X]) * 1099511628211ull;
    }
    return H;
}

// Every image and mask the list holds, folded into one number.
uint64_t ListPrint(HIMAGELIST L) {
    uint64_t H = 14695981039346656037ull;
    for (int I = 0; I < ImageList_GetImageCount(L); ++I) {
        HBITMAP Img = nullptr, Mask = nullptr;
        if (!ImageList_GetImages(L, I, &Img, &Mask)) return 0;
        H = Print(Print(H, *BitmapImage(Img)), *BitmapImage(Mask));
        DeleteObject(reinterpret_cast<HGDIOBJ>(Img));
        DeleteObject(reinterpret_cast<HGDIOBJ>(Mask));
    }
    return H;
}
}  // namespace

// The images and masks cut from strips of every depth, pinned: a colour key in a masked list (fuchsia
// and white, the second also in a list lower than the strip), a mask bitmap narrower than the strip,
// a key in a list without mask, and no mask at all. The strip's last 8 columns make no image.
TEST(ImageList, StripsOfEveryDepthKeepTheirPixels) {
    struct TCase {
        int Bits;
        uint64_t Prints[5];
    };
    const TCase Cases[] = {
        {1, {0x721bf6c5f2106a85ull, 0x7bc992610cb19385ull, 0xb5e78c3af7a820aeull, 0x721bf6c5f2106a85ull, 0x721bf6c5f2106a85ull}},
        {4, {0x929f7d47407639b5ull, 0x125f1906d59a6dc5ull, 0x57600d320db2f7aeull, 0x1ac074f767343b65ull, 0x1ac074f767343b65ull}},
        {8, {0x929f7d47407639b5ull, 0x125f1906d59a6dc5ull, 0x57600d320db2f7aeull, 0x1ac074f767343b65ull, 0x1ac074f767343b65ull}},
        {16, {0x7742fd8430492435ull, 0xd51da5d1168fe85ull, 0x1991b9b7bdf9c59eull, 0x872ea1e4d108d295ull, 0x872ea1e4d108d295ull}},
        {24, {0x929f7d47407639b5ull, 0x125f1906d59a6dc5ull, 0x57600d320db2f7aeull, 0x1ac074f767343b65ull, 0x1ac074f767343b65ull}},
        {32, {0x929f7d47407639b5ull, 0x125f1906d59a6dc5ull, 0x57600d320db2f7aeull, 0x1ac074f767343b65ull, 0x1ac074f767343b65ull}},
    };
    QImage MaskPattern(24, 12, QImage::Format_RGB32);
    for (int Y = 0; Y < 12; ++Y)
        for (int X = 0; X < 24; ++X) MaskPattern.setPixel(X, Y, (X + 2 * Y) % 5 < 2 ? 0xFFFFFFFFu : 0xFF000000u);
    HBITMAP MaskBmp = CreateBitmapFromImage(MaskPattern, 1);
    for (const TCase& C : Cases) {
        TBitmap B;
        B.LoadFromBytes(PatternBmp(C.Bits));
        ASSERT_EQ(B.Width(), 40) << C.Bits;
        uint64_t Got[5];
        auto Run = [&](int K, int CY, UINT Flags, auto Add) {
            HIMAGELIST L = ImageList_Create(16, CY, Flags, 0, 4);
            EXPECT_EQ(Add(L), 0) << C.Bits << " case " << K;
            EXPECT_EQ(ImageList_GetImageCount(L), 2) << C.Bits << " case " << K;
            Got[K] = ListPrint(L);
            ImageList_Destroy(L);
        };
        Run(0, 16, ILC_COLOR32 | ILC_MASK, [&](HIMAGELIST L) { return ImageList_AddMasked(L, B.Handle(), RGB(255, 0, 255)); });
        Run(1, 10, ILC_COLOR32 | ILC_MASK, [&](HIMAGELIST L) { return ImageList_AddMasked(L, B.Handle(), RGB(255, 255, 255)); });
        Run(2, 16, ILC_COLOR32 | ILC_MASK, [&](HIMAGELIST L) { return ImageList_Add(L, B.Handle(), MaskBmp); });
        Run(3, 16, ILC_COLOR32, [&](HIMAGELIST L) { return ImageList_AddMasked(L, B.Handle(), RGB(255, 0, 255)); });
        Run(4, 16, ILC_COLOR32 | ILC_MASK, [&](HIMAGELIST L) { return ImageList_Add(L, B.Handle(), nullptr); });
        for (int K = 0; K < 5; ++K)
            EXPECT_EQ(Got[K], C.Prints[K]) << "depth " << C.Bits << " case " << K << ": 0x" << std::hex << Got[K] << "ull";
        // The file itself added undecoded (all but the mask bitmap's case): counted from its headers, the
        // same pixels once decoded.
        const QByteArray File = PatternBmp(C.Bits);
        auto RunFile = [&](int K, int CY, UINT Flags, COLORREF Key) {
            HIMAGELIST L = ImageList_Create(16, CY, Flags, 0, 4);
            EXPECT_EQ(ImageListAddBitmapFile(L, File, Key), 0) << C.Bits << " case " << K;
            EXPECT_EQ(ImageList_GetImageCount(L), 2) << C.Bits << " case " << K;
            EXPECT_EQ(ListPrint(L), C.Prints[K]) << "file of depth " << C.Bits << " case " << K;
            ImageList_Destroy(L);
        };
        RunFile(0, 16, ILC_COLOR32 | ILC_MASK, RGB(255, 0, 255));
        RunFile(1, 10, ILC_COLOR32 | ILC_MASK, RGB(255, 255, 255));
        RunFile(3, 16, ILC_COLOR32, RGB(255, 0, 255));
        RunFile(4, 16, ILC_COLOR32 | ILC_MASK, CLR_NONE);
    }
    DeleteObject(reinterpret_cast<HGDIOBJ>(MaskBmp));
}

// Lists read from a stream or added strips cut their images only when first asked for: whatever is done
// first to such a list gives what it gives on a list already cut, with and without masks, for three
// strips added one after the other and on the second row of a stream's grid (six images, four a row).
// Strips added as BMP files not yet decoded (the first and the third) act as the bitmaps they make.
TEST(ImageList, LazilyCutListsActLikeCutOnes) {
    QImage MaskPattern(24, 12, QImage::Format_RGB32);
    for (int Y = 0; Y < 12; ++Y)
        for (int X = 0; X < 24; ++X) MaskPattern.setPixel(X, Y, (X + 2 * Y) % 5 < 2 ? 0xFFFFFFFFu : 0xFF000000u);
    HBITMAP MaskBmp = CreateBitmapFromImage(MaskPattern, 1);
    TBitmap B;
    B.LoadFromBytes(PatternBmp(24));
    TBitmap Other;
    FillStrip(Other);
    struct TOp {
        const char* Name;
        std::function<void(HIMAGELIST)> Run;
    };
    uint64_t Drawn = 0;
    const TOp Ops[] = {
        {"nothing", [](HIMAGELIST) {}},
        {"remove 1", [](HIMAGELIST L) { EXPECT_TRUE(ImageList_Remove(L, 1)); }},
        {"remove all", [](HIMAGELIST L) { EXPECT_TRUE(ImageList_Remove(L, -1)); }},
        {"copy within", [](HIMAGELIST L) { EXPECT_TRUE(ImageList_Copy(L, 0, L, 5, 0)); }},
        {"grow", [](HIMAGELIST L) { EXPECT_TRUE(ImageList_SetImageCount(L, 8)); }},
        {"shrink", [](HIMAGELIST L) { EXPECT_TRUE(ImageList_SetImageCount(L, 5)); }},
        {"resize", [](HIMAGELIST L) { EXPECT_TRUE(ImageList_SetIconSize(L, 8, 8)); }},
        {"replace", [&](HIMAGELIST L) { EXPECT_TRUE(ImageList_Replace(L, 4, Other.Handle(), nullptr)); }},
        {"add", [&](HIMAGELIST L) { EXPECT_EQ(ImageList_AddMasked(L, Other.Handle(), RGB(255, 0, 255)), 6); }},
        {"draw", [&](HIMAGELIST L) {
             TestCanvasDC Dc(16, 16);
             EXPECT_TRUE(ImageList_Draw(L, 5, Dc, 0, 0, ILD_TRANSPARENT));
             Drawn = Print(Drawn, Dc.Image);
         }},
        {"move", [](HIMAGELIST L) {
             TImageList IL(nullptr);
             IL.SetShareImages(true);
             IL.SetHandle(L);
             IL.Move(5, 0);
         }},
        {"unmask", [](HIMAGELIST L) {
             TImageList IL(nullptr);
             IL.SetShareImages(true);
             IL.SetHandle(L);
             IL.SetMasked(false);
         }},
    };
    for (UINT Flags : {UINT(ILC_COLOR32 | ILC_MASK), UINT(ILC_COLOR32)}) {
        HIMAGELIST Src = ImageList_Create(16, 12, Flags, 0, 4);
        ImageList_AddMasked(Src, B.Handle(), RGB(255, 0, 255));
        ImageList_Add(Src, B.Handle(), MaskBmp);
        ImageList_AddMasked(Src, B.Handle(), RGB(255, 255, 255));
        ASSERT_EQ(ImageList_GetImageCount(Src), 6);
        const QByteArray D = ImageList_Write(Src);
        auto Added = [&] {
            HIMAGELIST L = ImageList_Create(16, 12, Flags, 0, 4);
            EXPECT_EQ(ImageList_AddMasked(L, B.Handle(), RGB(255, 0, 255)), 0);
            EXPECT_EQ(ImageList_Add(L, B.Handle(), MaskBmp), 2);
            EXPECT_EQ(ImageList_AddMasked(L, B.Handle(), RGB(255, 255, 255)), 4);
            return L;
        };
        const QByteArray File = PatternBmp(24);
        auto FromFiles = [&] {
            HIMAGELIST L = ImageList_Create(16, 12, Flags, 0, 4);
            EXPECT_EQ(ImageListAddBitmapFile(L, File, RGB(255, 0, 255)), 0);
            EXPECT_EQ(ImageList_Add(L, B.Handle(), MaskBmp), 2);
            EXPECT_EQ(ImageListAddBitmapFile(L, File, RGB(255, 255, 255)), 4);
            return L;
        };
        for (int Kind = 0; Kind < 3; ++Kind)
        for (const TOp& Op : Ops) {
            const bool Read = Kind == 1;
            HIMAGELIST Lazy = Read ? ImageList_Read(D) : Kind == 2 ? FromFiles() : Added();
            HIMAGELIST Cut = Read ? ImageList_Read(D) : Added();
            ASSERT_TRUE(Lazy && Cut);
            EXPECT_EQ(ImageList_GetImageCount(Lazy), 6) << Op.Name << Kind;
            ASSERT_TRUE(ImageList_GetImages(Cut, 0, nullptr, nullptr));
            Drawn = 0;
            Op.Run(Lazy);
            const uint64_t LazyDrawn = Drawn;
            Drawn = 0;
            Op.Run(Cut);
            const std::string What =
                std::string(Op.Name) + (Read ? " read" : Kind == 2 ? " files" : " added") + " flags " + std::to_string(Flags);
            EXPECT_EQ(LazyDrawn, Drawn) << What;
            EXPECT_EQ(ImageList_GetImageCount(Lazy), ImageList_GetImageCount(Cut)) << What;
            EXPECT_EQ(ListPrint(Lazy), ListPrint(Cut)) << What;
            if (std::string_view(Op.Name) == "nothing") { EXPECT_EQ(ListPrint(Lazy), ListPrint(Src)) << What; }
            EXPECT_EQ(ImageList_Write(Lazy), ImageList_Write(Cut)) << What;
            ImageList_Destroy(Lazy);
            ImageList_Destroy(Cut);
        }
        // Written before anything is cut: the same stream.
        HIMAGELIST Lazy = ImageList_Read(D);
        EXPECT_EQ(ImageList_Write(Lazy), D) << Flags;
        ImageList_Destroy(Lazy);
        ImageList_Destroy(Src);
    }
    DeleteObject(reinterpret_cast<HGDIOBJ>(MaskBmp));
}

// A strip added and not yet cut is the list's own: drawing on the bitmap afterwards (held by a canvas
// or not), or writing through a DIB section's bits, changes nothing in the list.
TEST(ImageList, AddedStripsAreTheListsOwn) {
    TBitmap B;
    FillStrip(B);
    HIMAGELIST Lazy = ImageList_Create(16, 16, ILC_MASK | ILC_COLOR32, 0, 4);
    HIMAGELIST Cut = ImageList_Create(16, 16, ILC_MASK | ILC_COLOR32, 0, 4);
    ASSERT_EQ(ImageList_AddMasked(Lazy, B.Handle(), RGB(255, 0, 255)), 0);
    ASSERT_EQ(ImageList_AddMasked(Cut, B.Handle(), RGB(255, 0, 255)), 0);
    const uint64_t Before = ListPrint(Cut);
    B.Canvas()->Brush()->SetColor(clGreen);
    B.Canvas()->FillRect(TRect(0, 0, 32, 16));
    EXPECT_EQ(ListPrint(Lazy), Before);

    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    Info.bmiHeader.biWidth = 32;
    Info.bmiHeader.biHeight = -16;
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    void* Bits = nullptr;
    HBITMAP Dib = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    ASSERT_TRUE(Dib && Bits);
    auto* Px = static_cast<uint32_t*>(Bits);
    for (int I = 0; I < 32 * 16; ++I) Px[I] = (I % 32) < 16 ? 0xFF0000FFu : 0xFFFF00FFu;
    HIMAGELIST DibLazy = ImageList_Create(16, 16, ILC_MASK | ILC_COLOR32, 0, 4);
    HIMAGELIST DibCut = ImageList_Create(16, 16, ILC_MASK | ILC_COLOR32, 0, 4);
    ASSERT_EQ(ImageList_AddMasked(DibLazy, Dib, RGB(255, 0, 255)), 0);
    ASSERT_EQ(ImageList_AddMasked(DibCut, Dib, RGB(255, 0, 255)), 0);
    const uint64_t DibBefore = ListPrint(DibCut);
    for (int I = 0; I < 32 * 16; ++I) Px[I] = 0xFF00FF00u;
    EXPECT_EQ(ListPrint(DibLazy), DibBefore);
    EXPECT_NE(DibBefore, ListPrint(Cut));
    // The DIB's bits are still the bitmap's: the list's copy took none of them.
    EXPECT_EQ(BitmapImage(Dib)->constBits(), Bits);
    // A bitmap no DC holds (read from a file) is shared until either side writes.
    TBitmap Loaded;
    Loaded.LoadFromBytes(PatternBmp(32));
    HIMAGELIST LoadedLazy = ImageList_Create(16, 12, ILC_MASK | ILC_COLOR32, 0, 4);
    HIMAGELIST LoadedCut = ImageList_Create(16, 12, ILC_MASK | ILC_COLOR32, 0, 4);
    ASSERT_EQ(ImageList_AddMasked(LoadedLazy, Loaded.Handle(), RGB(255, 0, 255)), 0);
    ASSERT_EQ(ImageList_AddMasked(LoadedCut, Loaded.Handle(), RGB(255, 0, 255)), 0);
    const uint64_t LoadedBefore = ListPrint(LoadedCut);
    Loaded.Canvas()->Brush()->SetColor(clGreen);
    Loaded.Canvas()->FillRect(TRect(0, 0, 40, 12));
    EXPECT_EQ(Loaded.Canvas()->Pixels(3, 3), clGreen);
    EXPECT_EQ(ListPrint(LoadedLazy), LoadedBefore);
    for (HIMAGELIST L : {Lazy, Cut, DibLazy, DibCut, LoadedLazy, LoadedCut}) ImageList_Destroy(L);
    DeleteObject(reinterpret_cast<HGDIOBJ>(Dib));
}

namespace {
// A BMP file of 8-bit run-length coded pixels (two colours: fuchsia and red).
QByteArray Rle8Bmp(int W, int H, const QByteArray& Pixels) {
    QByteArray D;
    auto P16 = [&](int V) { D.append(char(V & 0xFF)); D.append(char((V >> 8) & 0xFF)); };
    auto P32 = [&](uint32_t V) { for (int I = 0; I < 4; ++I) D.append(char((V >> (8 * I)) & 0xFF)); };
    const int Off = 14 + 40 + 2 * 4;
    D.append("BM");
    P32(uint32_t(Off + Pixels.size()));
    P32(0);
    P32(Off);
    P32(40);
    P32(uint32_t(W));
    P32(uint32_t(H));
    P16(1);
    P16(8);
    P32(1);  // BI_RLE8
    P32(uint32_t(Pixels.size()));
    P32(0);
    P32(0);
    P32(2);
    P32(0);
    P32(0x00FF00FF);  // fuchsia (blue, green, red, 0)
    P32(0x00FF0000);  // red
    D.append(Pixels);
    return D;
}
}  // namespace

// A file added undecoded fails where the bitmap it makes could not be had or added, leaving the list as
// it was; run-length coded pixels, checked only by decoding them, are decoded at once.
TEST(ImageList, BitmapFilesFailAsTheirBitmapsWould) {
    const QByteArray Rows = QByteArray("\x08\x00\x08\x01\x00\x00", 6);
    const QByteArray GoodRle = Rle8Bmp(16, 2, Rows + Rows + QByteArray("\x00\x01", 2));
    struct TCase {
        const char* Name;
        QByteArray File;
        int CX;
        bool Added;
    };
    const TCase Cases[] = {
        {"24 bits", PatternBmp(24), 16, true},
        {"exactly one image wide", PatternBmp(24), 40, true},
        {"narrower than an image", PatternBmp(24), 41, false},
        {"not a BMP", QByteArray("BM not a bitmap"), 16, false},
        {"pixels cut short", PatternBmp(24).chopped(1), 16, false},
        {"run-length coded", GoodRle, 8, true},
        {"run-length coded, cut short", Rle8Bmp(16, 2, QByteArray("\x08\x00\x00\x10\x01", 5)), 8, false},
        {"empty", QByteArray(), 16, false},
    };
    TBitmap Before;
    FillStrip(Before);
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // What the bitmap the file makes gives, added after the same two images.
        TBitmap B;
        bool Decodes = true;
        try {
            B.LoadFromBytes(C.File);
        } catch (const Exception&) {
            Decodes = false;
        }
        HIMAGELIST Eager = ImageList_Create(C.CX, 16, ILC_COLOR32 | ILC_MASK, 0, 4);
        HIMAGELIST Lazy = ImageList_Create(C.CX, 16, ILC_COLOR32 | ILC_MASK, 0, 4);
        ImageList_AddMasked(Eager, Before.Handle(), RGB(255, 0, 255));
        ImageList_AddMasked(Lazy, Before.Handle(), RGB(255, 0, 255));
        const int Count = ImageList_GetImageCount(Lazy);
        const uint64_t PrintBefore = ListPrint(Lazy);
        const int EagerAt = Decodes ? ImageList_AddMasked(Eager, B.Handle(), RGB(255, 0, 255)) : -1;
        const int LazyAt = ImageListAddBitmapFile(Lazy, C.File, RGB(255, 0, 255));
        EXPECT_EQ(LazyAt >= 0, C.Added);
        EXPECT_EQ(LazyAt, EagerAt);
        EXPECT_EQ(ImageList_GetImageCount(Lazy), ImageList_GetImageCount(Eager));
        EXPECT_EQ(ListPrint(Lazy), ListPrint(Eager));
        if (!C.Added) {
            EXPECT_EQ(ImageList_GetImageCount(Lazy), Count);
            EXPECT_EQ(ListPrint(Lazy), PrintBefore);
        }
        ImageList_Destroy(Eager);
        ImageList_Destroy(Lazy);
    }
    EXPECT_EQ(ImageListAddBitmapFile(nullptr, PatternBmp(24), CLR_NONE), -1);
}
