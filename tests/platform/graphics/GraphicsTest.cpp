// The class library's drawing objects: change notifications, canvases over bitmaps, bitmap and icon
// files, pictures.
#include "Support.h"

#include "TestSupport.h"
#include "GdiTestSupport.h"
#include "platform/core/MemoryStream.h"
#include "platform/graphics/Bmp.h"
#include "platform/graphics/Graphics.h"

#include <QDir>

#include <atomic>
#include <cstring>
#include <thread>
#include <ostream>

#include <gtest/gtest.h>

namespace {
const COLORREF Red = RGB(255, 0, 0), Blue = RGB(0, 0, 255), White = RGB(255, 255, 255), Black = 0;

struct Counter {
    int Count = 0;
    void Hit(TObject*) { ++Count; }
};
}  // namespace

TEST(GraphicsObjects, FontSizeAndHeightAndNotifications) {
    TFont F;
    EXPECT_EQ(F.Name(), "MS Sans Serif");
    EXPECT_EQ(F.Height(), -11);
    EXPECT_EQ(F.Size(), 8);
    Counter C;
    F.OnChange = [&C](TObject* S) { C.Hit(S); };
    F.SetSize(10);
    EXPECT_EQ(F.Height(), -13);
    F.SetHeight(-16);
    EXPECT_EQ(F.Size(), 12);
    F.SetHeight(-16);  // unchanged: no notification
    F.SetStyle(TFontStyles{fsBold, fsItalic});
    F.SetColor(clRed);
    EXPECT_EQ(C.Count, 4);
    LOGFONT LF;
    ASSERT_EQ(GetObject(F.Handle(), sizeof LF, &LF), int(sizeof LF));
    EXPECT_EQ(LF.lfHeight, -16);
    EXPECT_EQ(LF.lfWeight, FW_BOLD);
    EXPECT_TRUE(LF.lfItalic);
    EXPECT_EQ(LogFontFaceName(LF), "MS Sans Serif");
    TFont G;
    G.Assign(&F);
    EXPECT_EQ(G.Height(), -16);
    EXPECT_EQ(G.Color(), clRed);
    EXPECT_TRUE(G.Style().Contains(fsItalic));
    // Reflection: published properties by name, the charset through its identifier.
    EXPECT_EQ(GetPropValue(&G, "Height").AsInteger(), -16);
    Int64 Charset;
    ASSERT_TRUE(IdentToInteger("TFontCharset", "EASTEUROPE_CHARSET", Charset));
    EXPECT_EQ(Charset, 238);
    Int64 Color;
    ASSERT_TRUE(IdentToInteger("TColor", "clBtnFace", Color));
    EXPECT_EQ(ColorToRGB(TColor(Color)), TColor(RGB(192, 192, 192)));
}

// BrushCopy paints the brush over the key colour only and copies every other pixel as it is.
TEST(GraphicsObjects, ManyHandlesComeAndGoAndAreKnownExactlyWhileTheyLive) {
    // Enough to make the table of live objects grow several times, and deletions in between that leave
    // gaps other handles must still be found past.
    std::vector<HBRUSH> Brushes;
    for (int I = 0; I < 5000; ++I) {
        Brushes.push_back(CreateSolidBrush(RGB(I & 0xFF, 0, 0)));
        if (I % 3 == 0) {
            ASSERT_TRUE(DeleteObject(Brushes[size_t(I / 2)]));
            Brushes[size_t(I / 2)] = nullptr;
        }
    }
    for (const HBRUSH B : Brushes)
        if (B) { EXPECT_TRUE(IsGdiObject(B)); }
    int Deleted = 0;
    for (HBRUSH& B : Brushes)
        if (B) {
            EXPECT_TRUE(DeleteObject(B));
            EXPECT_FALSE(IsGdiObject(B));
            EXPECT_FALSE(DeleteObject(B));  // twice is refused, not a crash
            ++Deleted;
        }
    EXPECT_GT(Deleted, 3000);
    const HBRUSH After = CreateSolidBrush(0);
    EXPECT_TRUE(IsGdiObject(After));
    EXPECT_FALSE(IsGdiObject(nullptr));
    EXPECT_FALSE(IsGdiObject(reinterpret_cast<const void*>(uintptr_t(1))));
    DeleteObject(After);
}

TEST(GraphicsObjects, FontsOfOneDescriptionShareAHandleUntilTheLastLetsGo) {
    auto F = std::make_unique<TFont>();
    auto G = std::make_unique<TFont>();
    G->Assign(F.get());
    const HFONT H = F->Handle();
    ASSERT_NE(H, nullptr);
    EXPECT_EQ(G->Handle(), H);
    // A change gives that font a handle of its own; the other keeps the shared one.
    G->SetStyle(TFontStyles{fsBold});
    const HFONT Bold = G->Handle();
    EXPECT_NE(Bold, H);
    EXPECT_EQ(F->Handle(), H);
    LOGFONT LF;
    ASSERT_EQ(GetObject(Bold, sizeof LF, &LF), int(sizeof LF));
    EXPECT_EQ(LF.lfWeight, FW_BOLD);
    // The colour is not part of the handle.
    F->SetColor(clRed);
    EXPECT_EQ(F->Handle(), H);
    // Deleted with the last font that holds it, not before.
    auto K = std::make_unique<TFont>();
    EXPECT_EQ(K->Handle(), H);
    F.reset();
    EXPECT_TRUE(IsGdiObject(H));
    K.reset();
    EXPECT_FALSE(IsGdiObject(H));
    G.reset();
    EXPECT_FALSE(IsGdiObject(Bold));
    // A handle taken over with SetHandle stays the font's own.
    TFont Own;
    LOGFONT Arial = TFont().LogFont();
    SetLogFontFaceName(Arial, QStringLiteral("Arial"));
    const HFONT Given = CreateFontIndirect(&Arial);
    Own.SetHandle(Given);
    EXPECT_EQ(Own.Handle(), Given);
    EXPECT_EQ(Own.Name(), "Arial");
    Own.SetSize(14);
    EXPECT_FALSE(IsGdiObject(Given));
}

// Objects are made and deleted on two threads at once (a picture renders off the interface thread while
// the interface paints): the table of live objects grows and is cleared of deleted slots under one thread
// while the other keeps asking for its own objects and the stock ones, which are always found, and for
// its deleted ones, which never are.
TEST(GraphicsObjects, HandlesMadeAndDeletedOnTwoThreadsAreKnownExactlyOnEach) {
    auto Churn = [](int Seed, std::atomic<int>& Wrong) {
        std::vector<HPEN> Live;
        const HGDIOBJ Stock[] = {GetStockObject(BLACK_PEN), GetStockObject(WHITE_BRUSH), GetStockObject(NULL_PEN)};
        for (int Round = 0; Round < 40; ++Round) {
            for (int I = 0; I < 3000; ++I) Live.push_back(CreatePen(PS_SOLID, Seed, RGB(I & 0xFF, Round, Seed)));
            for (size_t I = 0; I < Live.size(); ++I) {
                if (!IsGdiObject(Live[I])) ++Wrong;
                if (!IsGdiObject(Stock[I % 3])) ++Wrong;
            }
            // Most go again, leaving deleted slots behind and a few live ones among them.
            std::vector<HPEN> Kept;
            for (size_t I = 0; I < Live.size(); ++I) {
                if (I % 10 == 0) {
                    Kept.push_back(Live[I]);
                    continue;
                }
                if (!DeleteObject(Live[I])) ++Wrong;
            }
            Live = std::move(Kept);
        }
        for (const HPEN P : Live)
            if (!DeleteObject(P)) ++Wrong;
    };
    std::atomic<int> WrongThere{0}, WrongHere{0};
    std::thread Other([&] { Churn(2, WrongThere); });
    Churn(1, WrongHere);
    Other.join();
    EXPECT_EQ(WrongThere.load(), 0);
    EXPECT_EQ(WrongHere.load(), 0);
}

TEST(GraphicsObjects, ASharedFontHandleDeletedBehindItsBackIsMadeAgain) {
    TFont F;
    const HFONT H = F.Handle();
    DeleteObject(H);  // not the caller's to delete, but it must not leave later fonts without a font
    TFont G;
    const HFONT Again = G.Handle();
    ASSERT_TRUE(IsGdiObject(Again));
    LOGFONT LF;
    ASSERT_EQ(GetObject(Again, sizeof LF, &LF), int(sizeof LF));
    EXPECT_EQ(LogFontFaceName(LF), "MS Sans Serif");
    EXPECT_EQ(LF.lfHeight, -11);
}

TEST(GraphicsObjects, BrushCopyReplacesOnlyTheKeyColour) {
    TBitmap Src;
    Src.SetSize(6, 2);
    Src.Canvas()->Brush()->SetColor(clFuchsia);
    Src.Canvas()->FillRect(TRect(0, 0, 6, 2));
    Src.Canvas()->SetPixels(3, 0, clGreen);
    Src.Canvas()->SetPixels(4, 1, clBlack);
    TBitmap Dest;
    Dest.SetSize(10, 4);
    TCanvas* C = Dest.Canvas();
    C->Brush()->SetColor(clYellow);
    C->BrushCopy(TRect(2, 1, 8, 3), &Src, TRect(0, 0, 6, 2), clFuchsia);
    EXPECT_EQ(C->Pixels(2, 1), clYellow);
    EXPECT_EQ(C->Pixels(5, 1), clGreen);
    EXPECT_EQ(C->Pixels(6, 2), clBlack);
    EXPECT_EQ(C->Pixels(7, 2), clYellow);
    EXPECT_EQ(C->Pixels(1, 1), clWhite);  // outside the target nothing changes
    EXPECT_EQ(C->Pixels(8, 2), clWhite);
}

TEST(GraphicsObjects, CanvasFollowsPenBrushAndFontChanges) {
    TBitmap B;
    B.SetSize(40, 20);
    EXPECT_EQ(B.Canvas()->Pixels(5, 5), TColor(White));  // a new bitmap is white
    TCanvas* C = B.Canvas();
    C->Pen()->SetColor(clRed);
    C->MoveTo(0, 2);
    C->LineTo(40, 2);
    C->Pen()->SetColor(clBlue);
    C->MoveTo(0, 4);
    C->LineTo(40, 4);
    EXPECT_EQ(C->Pixels(10, 2), TColor(Red));
    EXPECT_EQ(C->Pixels(10, 4), TColor(Blue));
    // Pen modes become raster operations: XOR twice restores.
    C->Pen()->SetMode(pmXor);
    C->Pen()->SetColor(clWhite);
    C->Rectangle(5, 5, 30, 15);
    C->Rectangle(5, 5, 30, 15);
    EXPECT_EQ(C->Pixels(5, 5), TColor(White));
    EXPECT_EQ(C->Pixels(10, 4), TColor(Blue));
    // A hatched brush leaves the background alone; a clear brush draws text without a background.
    C->Pen()->SetMode(pmCopy);
    C->Brush()->SetStyle(bsCross);
    C->Brush()->SetColor(clRed);
    C->FillRect(TRect(0, 8, 40, 20));
    EXPECT_EQ(C->Pixels(0, 8), TColor(Red));
    EXPECT_EQ(C->Pixels(1, 9), TColor(White));
    // TextOut moves the pen position to the end of the text.
    C->Brush()->SetStyle(bsClear);
    C->Font()->SetName("Courier New");
    C->Font()->SetHeight(-16);
    C->TextOut(2, 0, "ab");
    EXPECT_EQ(C->PenPos(), TPoint(2 + 20, 0));
    EXPECT_EQ(C->TextWidth("abc"), 30);
}

// A canvas's DC, as Handle gives it to callers that draw on it themselves, holds the canvas's font (with
// its colour as the text colour), pen and brush; an object changed after the DC was taken is selected
// again by the next Handle. The DC held the device's default font (16 pixels, bold) until a canvas
// operation needed the canvas's own.
TEST(GraphicsObjects, CanvasHandleHoldsTheCanvasFontPenAndBrush) {
    int Changes = 0;
    TBitmap B;
    B.SetSize(40, 20);
    TCanvas* C = B.Canvas();
    C->Font()->SetName("Arial");
    C->Font()->SetHeight(-11);
    C->Font()->SetColor(clRed);
    C->Pen()->SetColor(clBlue);
    C->Brush()->SetColor(clYellow);
    C->OnChanging = [&](TObject*) { ++Changes; };
    auto Expect = [&](HDC Dc) {
        EXPECT_EQ(GetCurrentObject(Dc, OBJ_FONT), C->Font()->Handle());
        EXPECT_EQ(GetCurrentObject(Dc, OBJ_PEN), C->Pen()->Handle());
        EXPECT_EQ(GetCurrentObject(Dc, OBJ_BRUSH), C->Brush()->Handle());
        EXPECT_EQ(GetTextColor(Dc), COLORREF(ColorToRGB(C->Font()->Color())));
        TEXTMETRIC Tm{};
        GetTextMetrics(Dc, &Tm);
        EXPECT_EQ(Tm.tmHeight, C->TextHeight("Wj"));
    };
    {
        SCOPED_TRACE("a DC not yet used by the canvas");
        Expect(C->Handle());
        EXPECT_EQ(Changes, 1);  // taken for drawing on
    }
    {
        SCOPED_TRACE("font, pen and brush changed after the DC was taken");
        C->Font()->SetHeight(-20);
        C->Font()->SetColor(clGreen);
        C->Pen()->SetColor(clBlack);
        C->Brush()->SetColor(clWhite);
        Expect(C->Handle());
    }
    {
        SCOPED_TRACE("after the canvas deselected its objects");
        C->Refresh();
        Expect(C->Handle());
    }
}

TEST(GraphicsObjects, BitmapChangesNotifyAndMasksFollowTheTransparentColour) {
    TBitmap B;
    Counter C;
    B.OnChange = [&C](TObject* S) { C.Hit(S); };
    B.SetSize(4, 3);
    int After = C.Count;
    B.Canvas()->SetPixels(0, 2, clFuchsia);
    EXPECT_GT(C.Count, After);
    EXPECT_TRUE(B.Modified());
    EXPECT_EQ(B.TransparentColor(), clFuchsia);  // bottom-left pixel
    B.Canvas()->SetPixels(3, 0, clFuchsia);
    QImage* M = BitmapImage(B.MaskHandle());
    ASSERT_NE(M, nullptr);
    EXPECT_TRUE(BitmapIsMonochrome(B.MaskHandle()));
    EXPECT_EQ(M->pixel(3, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(M->pixel(1, 1) & 0xFFFFFF, 0u);
    B.SetTransparentColor(clWhite);
    EXPECT_EQ(B.TransparentMode(), tmFixed);
    EXPECT_EQ(BitmapImage(B.MaskHandle())->pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);
    // Transparent drawing leaves the destination where the colour is.
    TBitmap Dest;
    Dest.SetSize(4, 3);
    Dest.Canvas()->Brush()->SetColor(clBlue);
    Dest.Canvas()->FillRect(TRect(0, 0, 4, 3));
    B.SetTransparent(true);
    Dest.Canvas()->Draw(0, 0, &B);
    EXPECT_EQ(Dest.Canvas()->Pixels(1, 1), TColor(Blue));
    EXPECT_EQ(Dest.Canvas()->Pixels(3, 0), clFuchsia);
    // Resizing keeps the picture at the top left.
    B.SetSize(6, 6);
    EXPECT_EQ(B.Canvas()->Pixels(3, 0), clFuchsia);
    EXPECT_EQ(B.Canvas()->Pixels(5, 5), TColor(White));
    // Monochrome conversion.
    B.SetMonochrome(true);
    EXPECT_TRUE(BitmapIsMonochrome(B.Handle()));
    EXPECT_EQ(B.Canvas()->Pixels(5, 5), TColor(White));
    EXPECT_EQ(B.Canvas()->Pixels(3, 0), TColor(Black));
}

TEST(GraphicsObjects, BitmapStreamsAndFormData) {
    struct Case {
        TPixelFormat Format;
        int Bits;
    } Cases[] = {{pf1bit, 1}, {pf4bit, 4}, {pf8bit, 8}, {pf24bit, 24}, {pf32bit, 32}, {pfDevice, 24}};
    for (const Case& C : Cases) {
        TBitmap B;
        B.SetSize(5, 3);
        B.SetPixelFormat(C.Format);
        B.Canvas()->SetPixels(1, 1, clBlack);
        B.Canvas()->SetPixels(2, 1, C.Bits == 1 ? clBlack : clRed);
        TMemoryStream S;
        B.SaveToStream(&S);
        EXPECT_EQ(S.Size(), 14 + 40 + (C.Bits <= 8 ? 4 << C.Bits : 0) + DibRowBytes(5, C.Bits) * 3) << C.Bits;
        S.SetPosition(0);
        TBitmap L;
        L.LoadFromStream(&S);
        EXPECT_EQ(L.Width(), 5);
        EXPECT_EQ(L.Image(), B.Image()) << C.Bits;
        TMemoryStream S2;
        L.SaveToStream(&S2);
        EXPECT_EQ(S2.Size(), S.Size());
        // The form-resource form: a size, then the file.
        TMemoryStream D;
        B.WriteData(&D);
        D.SetPosition(0);
        TBitmap R;
        R.ReadData(&D);
        EXPECT_EQ(R.Image(), B.Image());
    }
    TMemoryStream Junk;
    Junk.WriteBuffer("BMxxxxxxxxxxxxxxxxxxxxxxxx", 26);
    Junk.SetPosition(0);
    TBitmap B;
    EXPECT_THROW(B.LoadFromStream(&Junk), EInvalidGraphic);
}

TEST(GraphicsObjects, IconFileRoundTripAndDrawing) {
    QImage Color(32, 32, QImage::Format_RGB32), Mask(32, 32, QImage::Format_RGB32);
    Color.fill(qRgb(255, 0, 0));
    Mask.fill(qRgb(255, 255, 255));
    for (int Y = 8; Y < 24; ++Y)
        for (int X = 8; X < 24; ++X) Mask.setPixel(X, Y, qRgb(0, 0, 0));
    for (int Y = 0; Y < 32; ++Y)
        for (int X = 0; X < 32; ++X)
            if (Mask.pixel(X, Y) & 0xFFFFFF) Color.setPixel(X, Y, qRgb(0, 0, 0));
    ICONINFO II{TRUE, 0, 0, CreateBitmapFromImage(Mask, 1), CreateBitmapFromImage(Color)};
    TIcon Icon;
    Icon.SetHandle(CreateIconIndirect(&II));
    DeleteObject(II.hbmMask);
    DeleteObject(II.hbmColor);
    TMemoryStream S;
    Icon.SaveToStream(&S);
    S.SetPosition(0);
    TIcon Back;
    Back.LoadFromStream(&S);
    EXPECT_EQ(Back.Width(), 32);
    TBitmap Dest;
    Dest.SetSize(32, 32);
    Dest.Canvas()->Brush()->SetColor(clBlue);
    Dest.Canvas()->FillRect(TRect(0, 0, 32, 32));
    Dest.Canvas()->Draw(0, 0, &Back);
    EXPECT_EQ(Dest.Canvas()->Pixels(2, 2), TColor(Blue));
    EXPECT_EQ(Dest.Canvas()->Pixels(16, 16), TColor(Red));
}

TEST(GraphicsObjects, PicturesPickTheirGraphicByExtension) {
    QString Dir = TestTempFolder();
    TBitmap B;
    B.SetSize(3, 2);
    B.Canvas()->SetPixels(0, 0, clRed);
    B.SaveToFile(QDir(Dir).filePath("p.bmp"));
    TPicture P;
    Counter C;
    P.OnChange = [&C](TObject* S) { C.Hit(S); };
    P.LoadFromFile(QDir(Dir).filePath("p.bmp"));
    EXPECT_GT(C.Count, 0);
    ASSERT_NE(dynamic_cast<TBitmap*>(P.Graphic()), nullptr);
    EXPECT_EQ(P.Width(), 3);
    EXPECT_EQ(P.Bitmap()->Canvas()->Pixels(0, 0), TColor(Red));
    EXPECT_THROW(P.LoadFromFile(QDir(Dir).filePath("p.xyz")), EInvalidGraphic);
    TPicture Q;
    Q.Assign(&P);
    EXPECT_EQ(Q.Bitmap()->Image(), P.Bitmap()->Image());
    EXPECT_NE(Q.Graphic(), P.Graphic());
    EXPECT_NE(Q.Icon(), nullptr);  // asking for another kind replaces the graphic
    EXPECT_EQ(Q.Width(), 0);
}

namespace {
// An icon (Type 1) or cursor (Type 2, hot spot (5, 9)) file with a 16 and a 32 pixel image of the given
// depth: eight colours in a pattern, the AND plane a second pattern. DropAnd cuts the last byte of the
// 32 pixel image's AND plane off.
QByteArray IconFile(int Type, int Bits, bool DropAnd = false) {
    static const QRgb Colors[8] = {qRgb(255, 0, 255), qRgb(255, 0, 0), qRgb(0, 0, 255),   qRgb(255, 255, 255),
                                   qRgb(0, 0, 0),     qRgb(0, 255, 0), qRgb(0, 0, 128),   qRgb(128, 128, 128)};
    QByteArray Images[2];
    for (int K = 0; K < 2; ++K) {
        const int S = K == 0 ? 16 : 32;
        TDib D;
        D.Image = QImage(S, S, QImage::Format_RGB32);
        for (int Y = 0; Y < S; ++Y)
            for (int X = 0; X < S; ++X) D.Image.setPixel(X, Y, Colors[(X * 5 + Y * 3 + X * Y + K) % 8]);
        D.BitsPixel = Bits;
        QByteArray Img = WritePackedDib(D);
        const int32_t H2 = 2 * S;
        std::memcpy(Img.data() + 8, &H2, 4);
        const int AndRow = DibRowBytes(S, 1);
        for (int Y = S - 1; Y >= 0; --Y) {
            QByteArray Row(AndRow, '\0');
            for (int X = 0; X < S; ++X)
                if ((X + 3 * Y) % 7 < 3) Row[X / 8] = char(uint8_t(Row[X / 8]) | (0x80 >> (X % 8)));
            Img.append(Row);
        }
        if (DropAnd && K == 1) Img.chop(1);
        Images[K] = Img;
    }
    QByteArray F;
    auto P16 = [&](int V) { F.append(char(V & 0xFF)).append(char((V >> 8) & 0xFF)); };
    auto P32 = [&](uint32_t V) { for (int I = 0; I < 4; ++I) F.append(char((V >> (8 * I)) & 0xFF)); };
    P16(0);
    P16(Type);
    P16(2);
    uint32_t Offset = 6 + 2 * 16;
    for (int K = 0; K < 2; ++K) {
        F.append(char(K == 0 ? 16 : 32)).append(char(K == 0 ? 16 : 32)).append('\0').append('\0');
        P16(Type == 2 ? 5 : 1);
        P16(Type == 2 ? 9 : Bits);
        P32(uint32_t(Images[K].size()));
        P32(Offset);
        Offset += uint32_t(Images[K].size());
    }
    F.append(Images[0]).append(Images[1]);
    return F;
}


struct TIconPrint {
    int Width = 0;
    bool IsIcon = false;
    DWORD HotX = 0, HotY = 0;
    uint64_t Planes = 0;
    bool operator==(const TIconPrint&) const = default;
};
std::ostream& operator<<(std::ostream& O, const TIconPrint& P) {
    return O << "{" << P.Width << ", " << P.IsIcon << ", " << P.HotX << ", " << P.HotY << ", 0x" << std::hex << P.Planes
             << "ull}" << std::dec;
}

TIconPrint PrintOf(HICON I) {
    TIconPrint P;
    ICONINFO II{};
    if (!GetIconInfo(I, &II)) return P;
    P.Width = BitmapImage(II.hbmMask)->width();
    P.IsIcon = II.fIcon;
    P.HotX = II.xHotspot;
    P.HotY = II.yHotspot;
    P.Planes = PlanePrint(PlanePrint(14695981039346656037ull, II.hbmMask), II.hbmColor);
    DeleteObject(II.hbmMask);
    DeleteObject(II.hbmColor);
    return P;
}
}  // namespace

// Icon files of every depth give the same planes: the image nearest the system icon size (32 here), its
// AND plane (none when the file is one byte short of it: all opaque).
TEST(GraphicsObjects, IconFilesOfEveryDepthKeepTheirPlanes) {
    struct TCase {
        int Bits;
        bool DropAnd;
        TIconPrint Print;
    };
    const TCase Cases[] = {
        {1, false, {32, true, 16, 16, 0x568dc992ac49af38ull}},  {4, false, {32, true, 16, 16, 0xf1a1156766eeeb8ull}},
        {8, false, {32, true, 16, 16, 0xf1a1156766eeeb8ull}},   {16, false, {32, true, 16, 16, 0x7d34f3a19c022eb8ull}},
        {24, false, {32, true, 16, 16, 0xf1a1156766eeeb8ull}},  {32, false, {32, true, 16, 16, 0xf1a1156766eeeb8ull}},
        {8, true, {32, true, 16, 16, 0xc1cbc76154b220a5ull}},
    };
    for (const TCase& C : Cases) {
        const std::string What = std::to_string(C.Bits) + (C.DropAnd ? " without AND plane" : "");
        TIcon Icon;
        Icon.LoadFromBytes(IconFile(1, C.Bits, C.DropAnd));
        EXPECT_EQ(PrintOf(Icon.Handle()), C.Print) << What;
        // Made from the file and decoded when first asked: the same planes; as a cursor, the hot spot of
        // a cursor file or the middle of an icon file.
        HICON Lazy = CreateIconFromFile(IconFile(1, C.Bits, C.DropAnd), true);
        EXPECT_EQ(PrintOf(Lazy), C.Print) << What;
        DestroyIcon(Lazy);
        for (int Type : {1, 2}) {
            HCURSOR Cursor = CreateIconFromFile(IconFile(Type, C.Bits, C.DropAnd), false);
            TIconPrint Want = C.Print;
            Want.IsIcon = false;
            if (Type == 2) Want.HotX = 5, Want.HotY = 9;
            EXPECT_EQ(PrintOf(Cursor), Want) << What << " type " << Type;
            DestroyCursor(Cursor);
        }
    }
}

// Files without a readable image make no icon; an image whose pixels fail only when first used gives a
// transparent icon of its size, and TIcon, which decodes at once, refuses it.
TEST(GraphicsObjects, DamagedIconFiles) {
    const QByteArray Good = IconFile(2, 8);
    struct TCase {
        const char* Name;
        QByteArray File;
    };
    QByteArray WrongType = Good, NoEntries = Good, Beyond = Good, BadDepth = Good;
    WrongType[2] = 3;
    NoEntries[4] = 0;
    Beyond.chop(1);             // the 32 pixel image ends past the file; the 16 pixel one is too far off
    uint32_t Second = 0;  // where the image nearest 32 pixels starts
    std::memcpy(&Second, Good.constData() + 6 + 16 + 12, 4);
    BadDepth[qsizetype(Second) + 14] = 7;  // 7 bits a pixel
    const TCase Cases[] = {{"empty", QByteArray()},           {"no icon file", WrongType}, {"no entries", NoEntries},
                           {"image beyond the end", Beyond}, {"depth", BadDepth}};
    for (const TCase& C : Cases) {
        EXPECT_EQ(CreateIconFromFile(C.File, false), nullptr) << C.Name;
        TIcon I;
        EXPECT_THROW(I.LoadFromBytes(C.File), EInvalidGraphic) << C.Name;
    }
    // Made by hand: one image W wide and H2 high (both planes), 32 bits or RLE8, its pixel bytes given.
    auto Single = [](int32_t W, int32_t H2, bool Rle, const QByteArray& Pixels) {
        QByteArray Dib(40, '\0');
        auto Put32 = [&](int O, uint32_t V) { std::memcpy(Dib.data() + O, &V, 4); };
        Put32(0, 40);
        Put32(4, uint32_t(W));
        Put32(8, uint32_t(H2));
        Dib[12] = 1;
        Dib[14] = char(Rle ? 8 : 32);
        Put32(16, Rle ? 1 : 0);
        if (Rle) Dib.append(QByteArray(256 * 4, '\0'));
        Dib.append(Pixels);
        QByteArray F("\0\0\1\0\1\0", 6);
        QByteArray Entry(16, '\0');
        const uint32_t Size = uint32_t(Dib.size()), Offset = 22;
        std::memcpy(Entry.data() + 8, &Size, 4);
        std::memcpy(Entry.data() + 12, &Offset, 4);
        return F + Entry + Dib;
    };
    // 4 x 1: a colour row and an AND row; the least height there is.
    const QByteArray OneRow = Single(4, 2, false, QByteArray(16, '\x40') + QByteArray(4, '\0'));
    HICON Small = CreateIconFromFile(OneRow, true);
    ASSERT_NE(Small, nullptr);
    ICONINFO II{};
    ASSERT_TRUE(GetIconInfo(Small, &II));
    EXPECT_EQ(BitmapImage(II.hbmColor)->size(), QSize(4, 1));
    EXPECT_EQ(BitmapImage(II.hbmColor)->pixel(3, 0), qRgb(0x40, 0x40, 0x40));
    DeleteObject(II.hbmMask);
    DeleteObject(II.hbmColor);
    DestroyIcon(Small);
    EXPECT_EQ(CreateIconFromFile(Single(4, 1, false, QByteArray(20, '\0')), true), nullptr);  // no row
    EXPECT_EQ(CreateIconFromFile(Single(257, 2, false, QByteArray(257 * 4 + 36, '\0')), true), nullptr);
    HICON Widest = CreateIconFromFile(Single(256, 2, false, QByteArray(256 * 4 + 32, '\0')), true);
    EXPECT_NE(Widest, nullptr);
    DestroyIcon(Widest);
    // RLE data that breaks off inside a move: the headers are sound, the pixels are not.
    const QByteArray Broken = Single(4, 8, true, QByteArray("\0\2", 2));
    HICON Lazy = CreateIconFromFile(Broken, true);
    ASSERT_NE(Lazy, nullptr);
    ASSERT_TRUE(GetIconInfo(Lazy, &II));
    const QImage& Mask = *BitmapImage(II.hbmMask);
    EXPECT_EQ(Mask.size(), QSize(4, 4));
    for (int Y = 0; Y < 4; ++Y)
        for (int X = 0; X < 4; ++X) EXPECT_EQ(Mask.pixel(X, Y), 0xFFFFFFFFu) << X << "," << Y;
    DeleteObject(II.hbmMask);
    DeleteObject(II.hbmColor);
    DestroyIcon(Lazy);
    TIcon I;
    EXPECT_THROW(I.LoadFromBytes(Broken), EInvalidGraphic);
}
