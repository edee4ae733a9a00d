// Playing enhanced metafiles written by other programs, with scaling, hooks and damaged records.
#include "EmfFixtures.h"

#include "platform/graphics/Metafile.h"
#include "platform/graphics/WmfRecords.h"

#include <gtest/gtest.h>

#include "AllocationWatch.h"

#include <QtEndian>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

constexpr QRgb Red = 0xFF0000, Blue = 0x0000FF, Green = 0x00FF00, Black = 0x000000, White = 0xFFFFFF;

struct TPlayed {
    QImage Image;
    explicit TPlayed(const QByteArray& Emf, int W = 200, int H = 100, const TRect* Rect = nullptr) : Image(W, H, QImage::Format_RGB32) {
        Image.fill(0xFFFFFFFF);
        TImageTarget T(&Image);
        HDC Dc = CreateTargetDC(&T);
        HENHMETAFILE E = SetEnhMetaFileBits(Emf);
        EXPECT_NE(E, nullptr);
        TRect R = Rect ? *Rect : TRect(0, 0, W, H);
        EXPECT_TRUE(PlayEnhMetaFile(Dc, E, &R));
        DeleteEnhMetaFile(E);
        DeleteDC(Dc);
    }
    QRgb At(int X, int Y) const { return Image.pixel(X, Y) & 0xFFFFFF; }
};

}  // namespace

TEST(EnhMetaFilePlay, LibreOfficeLayout) {
    TPlayed P(LibreOfficeStyleEmf());
    // The rectangle: red inside, a blue outline on its left edge, white around.
    EXPECT_EQ(P.At(70, 40), Red);
    EXPECT_EQ(P.At(30, 40), Blue);
    EXPECT_EQ(P.At(25, 40), White);
    EXPECT_EQ(P.At(70, 65), White);
    EXPECT_EQ(CountColour(P.Image, Red, QRect(31, 21, 78, 38)), 78 * 38);
    // The text: black pixels above its baseline (82 px) from x = 20 on, none far right of it.
    EXPECT_GT(CountColour(P.Image, Black, QRect(20, 68, 22, 14)), 20);
    EXPECT_EQ(CountColour(P.Image, Black, QRect(50, 62, 40, 30)), 0);
    // The green square: only its part inside the clip (x < 170) is drawn.
    EXPECT_EQ(P.At(160, 30), Green);
    EXPECT_EQ(P.At(175, 30), White);
    EXPECT_EQ(CountColour(P.Image, Green, QRect(0, 0, 200, 100)), 20 * 40);
    // The bitmap, stretched, rows in their order.
    EXPECT_EQ(P.At(170, 74), 0xFF00FFu);
    EXPECT_EQ(P.At(170, 85), 0x00FFFFu);
    EXPECT_EQ(P.At(170, 95), White);
}

TEST(EnhMetaFilePlay, InkscapeLayoutWithPathsAndWorldTransforms) {
    TPlayed P(InkscapeStyleEmf());
    EXPECT_EQ(P.At(50, 50), Blue);
    EXPECT_EQ(P.At(50, 15), White);
    // The rotated square: its corner above the centre is drawn, the unrotated square's corner is not.
    EXPECT_EQ(P.At(140, 50), Black);
    EXPECT_EQ(P.At(140, 24), Black);
    EXPECT_EQ(P.At(157, 33), White);
}

// A picture turned by its world transform plays as the DC draws the same calls under that transform:
// arcs, pies and ellipses turned with their pens and brushes, text along the turned axis; a bitmap turned
// a quarter keeps its rows as columns.
TEST(EnhMetaFilePlay, TurnedPicturesPlayAsTheDCDrawsThem) {
    const float C = float(std::cos(0.5235988)), S = float(std::sin(0.5235988));
    TEmfWriter W;
    W.Begin(EMR_SETWORLDTRANSFORM);
    for (float V : {C, S, -S, C, 70.f, 50.f}) W.PutFloat(V);
    W.End();
    W.Record(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, 0x00A000, 0});
    W.Record(EMR_SELECTOBJECT, {1});
    W.Record(EMR_CREATEPEN, {2, PS_SOLID, 3, 0, 0xC00000});
    W.Record(EMR_SELECTOBJECT, {2});
    W.Record(EMR_PIE, {-40, -30, 20, 10, 20, -10, -10, -30});
    W.Record(EMR_ELLIPSE, {0, 0, 50, 20});
    W.Record(EMR_ARC, {-50, -10, 0, 40, -50, 15, -25, 40});
    PutFont(W, 3, -14, QStringLiteral("Arial"));
    W.Record(EMR_SELECTOBJECT, {3});
    W.Record(EMR_SETBKMODE, {TRANSPARENT});
    PutText(W, -30, 22, QStringLiteral("Ab"), {});
    // The bitmap of the LibreOffice fixture (4 x 2: magenta over cyan) turned a quarter: (x, y) -> (180 - y, 20 + x).
    W.Begin(EMR_SETWORLDTRANSFORM);
    for (float V : {0.f, 1.f, -1.f, 0.f, 180.f, 20.f}) W.PutFloat(V);
    W.End();
    {
        QByteArray Bmi, Bits;
        auto P32 = [](QByteArray& B, uint32_t V) { for (int I = 0; I < 4; ++I) B.append(char((V >> (8 * I)) & 0xFF)); };
        auto P16 = [](QByteArray& B, uint16_t V) { B.append(char(V & 0xFF)); B.append(char(V >> 8)); };
        P32(Bmi, 40); P32(Bmi, 4); P32(Bmi, 2); P16(Bmi, 1); P16(Bmi, 24); P32(Bmi, BI_RGB); P32(Bmi, 24);
        P32(Bmi, 3780); P32(Bmi, 3780); P32(Bmi, 0); P32(Bmi, 0);
        for (int Row = 0; Row < 2; ++Row)
            for (int X = 0; X < 4; ++X) Bits.append(Row == 0 ? QByteArray("\xFF\xFF\x00", 3) : QByteArray("\xFF\x00\xFF", 3));
        W.Begin(EMR_STRETCHDIBITS);
        W.PutRect(TRect(140, 20, 180, 60));
        for (int32_t V : {0, 0, 0, 0, 4, 2}) W.PutInt(V);
        W.Put32(80);
        W.Put32(DWORD(Bmi.size()));
        W.Put32(DWORD(80 + Bmi.size()));
        W.Put32(DWORD(Bits.size()));
        W.Put32(DIB_RGB_COLORS);
        W.Put32(SRCCOPY);
        W.PutInt(40);
        W.PutInt(20);
        W.PutBytes(Bmi);
        W.PutBytes(Bits);
        W.End();
    }
    W.SetHandleCount(4);
    W.AddBounds(TRect(0, 0, 199, 99));
    TRect Frame = PixelFrame(200, 100);
    const QByteArray Picture = W.Finish(&Frame, FixtureDevice, FixtureMM, QString());
    TPlayed P(Picture);

    // The same calls on a DC under the same world transform.
    QImage Direct(200, 100, QImage::Format_RGB32);
    Direct.fill(0xFFFFFFFF);
    TImageTarget T(&Direct);
    HDC Dc = CreateTargetDC(&T);
    SetGraphicsMode(Dc, GM_ADVANCED);
    XFORM X;
    X.eM11 = C;
    X.eM12 = S;
    X.eM21 = -S;
    X.eM22 = C;
    X.eDx = 70;
    X.eDy = 50;
    SetWorldTransform(Dc, &X);
    HGDIOBJ OldBrush = SelectObject(Dc, CreateSolidBrush(0x00A000));
    HGDIOBJ OldPen = SelectObject(Dc, CreatePen(PS_SOLID, 3, 0xC00000));
    Pie(Dc, -40, -30, 20, 10, 20, -10, -10, -30);
    Ellipse(Dc, 0, 0, 50, 20);
    Arc(Dc, -50, -10, 0, 40, -50, 15, -25, 40);
    HGDIOBJ OldFont = SelectObject(Dc, CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, QStringLiteral("Arial")));
    SetBkMode(Dc, TRANSPARENT);
    TextOut(Dc, -30, 22, QStringLiteral("Ab"));
    DeleteObject(SelectObject(Dc, OldBrush));
    DeleteObject(SelectObject(Dc, OldPen));
    DeleteObject(SelectObject(Dc, OldFont));
    DeleteDC(Dc);
    const QImage Left = P.Image.copy(0, 0, 135, 100), DirectLeft = Direct.copy(0, 0, 135, 100);
    EXPECT_GT(CountColour(Left, 0x00A000, Left.rect()), 800);
    EXPECT_GT(CountColour(Left, 0x0000C0, Left.rect()), 200);
    EXPECT_GT(CountColour(Left, Black, Left.rect()), 20);
    EXPECT_EQ(FarPixels(Left, DirectLeft), 0);
    EXPECT_EQ(FarPixels(DirectLeft, Left), 0);
    // As a Windows metafile (no world transform there) the turned shapes keep their outlines.
    {
        HENHMETAFILE E = SetEnhMetaFileBits(Picture);
        ASSERT_NE(E, nullptr);
        const QByteArray Records = WinMetaFileBits(E, MM_ANISOTROPIC, nullptr);
        METAFILEPICT Pict;
        Pict.xExt = E->Header.rclFrame.Right - E->Header.rclFrame.Left;
        Pict.yExt = E->Header.rclFrame.Bottom - E->Header.rclFrame.Top;
        DeleteEnhMetaFile(E);
        HENHMETAFILE Back = SetWinMetaFileBits(UINT(Records.size()), reinterpret_cast<const BYTE*>(Records.constData()), nullptr, &Pict);
        ASSERT_NE(Back, nullptr);
        TPlayed Q(EnhMetaFileBits(Back));
        DeleteEnhMetaFile(Back);
        const QImage QLeft = Q.Image.copy(0, 0, 135, 100);
        // Within two pixels: the Windows metafile rounds to whole reference pixels once more.
        int Green = CountColour(QLeft, 0x00A000, QLeft.rect()), Want = CountColour(Left, 0x00A000, Left.rect());
        EXPECT_NEAR(Green, Want, Want / 10);
        EXPECT_LT(FarPixels(QLeft, Left), 60);
        EXPECT_LT(FarPixels(Left, QLeft), 60);
    }
    // The bitmap: its top row on the right, its bottom row on the left, 40 pixels down from y = 20.
    EXPECT_EQ(P.At(175, 40), 0xFF00FFu);
    EXPECT_EQ(P.At(165, 40), 0x00FFFFu);
    EXPECT_EQ(P.At(165, 22), 0x00FFFFu);
    EXPECT_EQ(P.At(155, 40), White);
    EXPECT_EQ(P.At(185, 40), White);
    EXPECT_EQ(P.At(170, 65), White);
}

TEST(EnhMetaFilePlay, TargetRectangleScalesAndMoves) {
    TRect R(100, 50, 500, 250);  // twice the size, moved
    TPlayed P(LibreOfficeStyleEmf(), 600, 300, &R);
    EXPECT_EQ(P.At(100 + 140, 50 + 80), Red);
    EXPECT_EQ(P.At(100 + 50, 50 + 80), White);
    EXPECT_EQ(P.At(100 + 320, 50 + 60), Green);
    EXPECT_EQ(P.At(100 + 350, 50 + 60), White);
    // Nothing outside the target rectangle.
    EXPECT_EQ(CountColour(P.Image, Red, QRect(0, 0, 100, 300)), 0);
    // A mirrored rectangle mirrors the picture.
    TRect M(200, 0, 0, 100);
    TPlayed Q(LibreOfficeStyleEmf(), 200, 100, &M);
    EXPECT_EQ(Q.At(200 - 70, 40), Red);
    EXPECT_EQ(Q.At(200 - 160, 30), Green);
}

TEST(EnhMetaFilePlay, DeviceContextStateIsKept) {
    QImage I(200, 100, QImage::Format_RGB32);
    I.fill(0xFFFFFFFF);
    TImageTarget T(&I);
    HDC Dc = CreateTargetDC(&T);
    HPEN Pen = CreatePen(PS_SOLID, 3, 0x00FF00);
    SelectObject(Dc, Pen);
    SetTextColor(Dc, 0x123456);
    SetROP2(Dc, R2_XORPEN);
    IntersectClipRect(Dc, 0, 0, 100, 100);
    HENHMETAFILE E = SetEnhMetaFileBits(LibreOfficeStyleEmf());
    TRect R(0, 0, 200, 100);
    PlayEnhMetaFile(Dc, E, &R);
    EXPECT_EQ(GetCurrentObject(Dc, OBJ_PEN), static_cast<HGDIOBJ>(Pen));
    EXPECT_EQ(GetTextColor(Dc), 0x123456u);
    EXPECT_EQ(GetROP2(Dc), R2_XORPEN);
    TRect Box;
    GetClipBox(Dc, &Box);
    EXPECT_EQ(Box, TRect(0, 0, 100, 100));
    // The DC's clip limited the picture: the green square (x >= 150) is not there.
    EXPECT_EQ(CountColour(I, Green, QRect(0, 0, 200, 100)), 0);
    DeleteEnhMetaFile(E);
    DeleteDC(Dc);
    DeleteObject(Pen);
}

TEST(EnhMetaFilePlay, UnknownAndDamagedRecordsAreLeftOut) {
    TEmfWriter W;
    W.Record(200, {1, 2, 3});  // no such record
    W.Record(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, 0x0000FF, 0});
    W.Record(EMR_SELECTOBJECT, {1});
    W.Record(EMR_SELECTOBJECT, {7});          // a handle never made
    W.Record(EMR_CREATEBRUSHINDIRECT, {9, BS_SOLID, 0x00FF00, 0});  // index past the table
    W.Record(EMR_POLYGON, {0, 0, 0, 0, 1000000, 5, 5});  // a count far past the record
    W.Begin(EMR_POLYPOLYGON16);  // counts that do not add up
    W.PutRect(TRect());
    W.Put32(2);
    W.Put32(3);
    W.Put32(2);
    W.Put32(2);
    W.Put32(0x00050005);
    W.Put32(0x00060006);
    W.Put32(0x00070007);
    W.End();
    W.Record(EMR_EXTTEXTOUTW, {0, 0, 0, 0, 1, 0, 0, 5, 5, 1000, 76, 0, 0, 0, 0, 0, 0});  // text past the record
    W.Record(EMR_RESTOREDC, {-5});  // nothing saved
    // Nesting far deeper than any picture: cut off, the rest plays.
    for (int I = 0; I < 3000; ++I) W.Record(EMR_SAVEDC, {});
    for (int I = 0; I < 3000; ++I) W.Record(EMR_RESTOREDC, {-1});
    W.Record(EMR_RECTANGLE, {10, 10, 50, 50});
    W.SetHandleCount(2);
    W.AddBounds(TRect(0, 0, 99, 99));
    TRect Frame = PixelFrame(100, 100);
    TPlayed P(W.Finish(&Frame, FixtureDevice, FixtureMM, QString()), 100, 100);
    EXPECT_EQ(P.At(30, 30), Red);
    EXPECT_EQ(CountColour(P.Image, Green, QRect(0, 0, 100, 100)), 0);
}

// Text given as glyph numbers of the writer's font cannot be read as characters: its opaque rectangle
// is kept, nothing is written.
TEST(EnhMetaFilePlay, GlyphIndexTextKeepsOnlyItsRectangle) {
    TEmfWriter W;
    W.Record(EMR_SETBKCOLOR, {0x00FFFF});
    PutText(W, 10, 10, QStringLiteral("\x0024\x0045"), {}, ETO_GLYPH_INDEX | ETO_OPAQUE, TRect(5, 5, 60, 30));
    PutText(W, 10, 50, QStringLiteral("Ab"), {});
    W.AddBounds(TRect(0, 0, 99, 99));
    TRect Frame = PixelFrame(100, 100);
    TPlayed P(W.Finish(&Frame, FixtureDevice, FixtureMM, QString()), 100, 100);
    EXPECT_EQ(CountColour(P.Image, 0xFFFF00, QRect(5, 5, 55, 25)), 55 * 25);
    EXPECT_EQ(CountColour(P.Image, Black, QRect(0, 0, 100, 40)), 0);
    EXPECT_GT(CountColour(P.Image, Black, QRect(0, 45, 100, 30)), 10);
}

// Bitmaps with an alpha channel (as LibreOffice writes transparent pictures) blend over what is there.
TEST(EnhMetaFilePlay, AlphaBlendedBitmaps) {
    TEmfWriter W;
    W.Record(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, 0x0000FF, 0});
    W.Record(EMR_SELECTOBJECT, {1});
    W.Record(EMR_SELECTOBJECT, {int32_t(ENHMETA_STOCK_OBJECT | NULL_PEN)});
    W.Record(EMR_RECTANGLE, {0, 0, 101, 101});
    // 2 x 1 pixels, 32-bit top-down, premultiplied: half-transparent blue, then fully transparent.
    QByteArray Bmi, Bits("\x80\x00\x00\x80\x00\x00\x00\x00", 8);
    auto P32 = [&](uint32_t V) { for (int I = 0; I < 4; ++I) Bmi.append(char((V >> (8 * I)) & 0xFF)); };
    P32(40); P32(2); P32(uint32_t(-1)); P32(1 | (32 << 16)); P32(BI_RGB); P32(8); P32(0); P32(0); P32(0); P32(0);
    W.Begin(EMR_ALPHABLEND);
    W.PutRect(TRect(10, 10, 89, 49));
    for (int32_t V : {10, 10, 80, 40}) W.PutInt(V);
    W.Put32(0x01FF0000);  // AC_SRC_OVER, constant alpha 255, AC_SRC_ALPHA
    W.PutInt(0);
    W.PutInt(0);
    for (float V : {1.f, 0.f, 0.f, 1.f, 0.f, 0.f}) W.PutFloat(V);
    W.Put32(0);
    W.Put32(DIB_RGB_COLORS);
    W.Put32(108);
    W.Put32(DWORD(Bmi.size()));
    W.Put32(DWORD(108 + Bmi.size()));
    W.Put32(DWORD(Bits.size()));
    W.PutInt(2);
    W.PutInt(1);
    W.PutBytes(Bmi);
    W.PutBytes(Bits);
    W.End();
    W.SetHandleCount(2);
    W.AddBounds(TRect(0, 0, 99, 99));
    TRect Frame = PixelFrame(100, 100);
    TPlayed P(W.Finish(&Frame, FixtureDevice, FixtureMM, QString()), 100, 100);
    const QRgb Half = P.At(20, 30), Clear = P.At(80, 30);
    EXPECT_NEAR(qRed(Half), 127, 2);
    EXPECT_EQ(qGreen(Half), 0);
    EXPECT_NEAR(qBlue(Half), 128, 2);
    EXPECT_EQ(Clear, Red);
    EXPECT_EQ(P.At(5, 5), Red);
}

TEST(EnhMetaFilePlay, RecordHookChangesAColourAndLeavesRecordsOut) {
    // As the picture colouring does: copy the record, change its colour, play the copy; skip another.
    HENHMETAFILE E = SetEnhMetaFileBits(LibreOfficeStyleEmf());
    QImage I(200, 100, QImage::Format_RGB32);
    I.fill(0xFFFFFFFF);
    TImageTarget T(&I);
    HDC Dc = CreateTargetDC(&T);
    TRect R(0, 0, 200, 100);
    int Seen = 0;
    EXPECT_TRUE(EnumEnhMetaFile(Dc, E, [&](HDC D, HANDLETABLE* Table, const ENHMETARECORD* Rec, int N, void* Data) {
        ++Seen;
        EXPECT_EQ(Data, &Seen);
        if (Rec->iType == EMR_CREATEBRUSHINDIRECT) {
            QByteArray Copy(reinterpret_cast<const char*>(Rec), int(Rec->nSize));
            uint32_t Yellow = qToLittleEndian(uint32_t(0x00FFFF));
            std::memcpy(Copy.data() + 16, &Yellow, 4);
            return int(PlayEnhMetaFileRecord(D, Table, reinterpret_cast<const ENHMETARECORD*>(Copy.constData()), UINT(N)));
        }
        if (Rec->iType == EMR_EXTTEXTOUTW) return 1;  // left out
        return int(PlayEnhMetaFileRecord(D, Table, Rec, UINT(N)));
    }, &Seen, &R));
    EXPECT_GT(Seen, 20);
    EXPECT_EQ(I.pixel(70, 40) & 0xFFFFFF, 0xFFFF00u);
    EXPECT_EQ(I.pixel(160, 30) & 0xFFFFFF, 0xFFFF00u);
    EXPECT_EQ(CountColour(I, Black, QRect(20, 68, 22, 14)), 0);
    // Outside a callback the table is not a playing one.
    HANDLETABLE Other;
    EXPECT_FALSE(PlayEnhMetaFileRecord(Dc, &Other, nullptr, 0));
    DeleteDC(Dc);
    DeleteEnhMetaFile(E);
}

TEST(EnhMetaFilePlay, WindowsMetafileConversionsKeepTheFigures) {
    // EMF -> Windows metafile records -> EMF again, played at the same size.
    HENHMETAFILE E = SetEnhMetaFileBits(LibreOfficeStyleEmf());
    QByteArray Wmf = WinMetaFileBits(E, MM_ANISOTROPIC, nullptr);
    ASSERT_EQ(CheckWinMetaFile(Wmf), QString());
    UINT N = GetWinMetaFileBits(E, 0, nullptr, MM_ANISOTROPIC, nullptr);
    EXPECT_EQ(N, UINT(Wmf.size()));
    METAFILEPICT Pict;
    Pict.xExt = E->Header.rclFrame.Right;
    Pict.yExt = E->Header.rclFrame.Bottom;
    HENHMETAFILE Back = SetWinMetaFileBits(UINT(Wmf.size()), reinterpret_cast<const BYTE*>(Wmf.constData()), nullptr, &Pict);
    ASSERT_NE(Back, nullptr);
    TPlayed P(EnhMetaFileBits(Back));
    EXPECT_EQ(P.At(70, 40), Red);
    EXPECT_EQ(P.At(30, 40), Blue);
    EXPECT_EQ(P.At(160, 30), Green);
    EXPECT_EQ(P.At(175, 30), White);
    EXPECT_GT(CountColour(P.Image, Black, QRect(20, 68, 22, 14)), 20);
    // Paths and world transforms come through flattened.
    HENHMETAFILE Ink = SetEnhMetaFileBits(InkscapeStyleEmf());
    QByteArray InkWmf = WinMetaFileBits(Ink, MM_ANISOTROPIC, nullptr);
    HENHMETAFILE InkBack = SetWinMetaFileBits(UINT(InkWmf.size()), reinterpret_cast<const BYTE*>(InkWmf.constData()), nullptr, &Pict);
    TPlayed Q(EnhMetaFileBits(InkBack));
    EXPECT_EQ(Q.At(50, 50), Blue);
    EXPECT_EQ(Q.At(140, 24), Black);
    EXPECT_EQ(Q.At(157, 33), White);
    for (HENHMETAFILE H : {E, Back, Ink, InkBack}) DeleteEnhMetaFile(H);
}

// Damaged copies of real layouts (words overwritten at random places with values that tend to break
// counts and sizes): each is refused or plays, converts and enumerates without reading past its data
// (the sanitizers of the test build watch).
TEST(EnhMetaFilePlay, DamagedCopiesAreRefusedOrPlaySafely) {
    const QByteArray Sources[] = {LibreOfficeStyleEmf(), InkscapeStyleEmf()};
    const uint32_t Values[] = {0, 1, 2, 3, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x10000, 4, 8, 0xFFFF};
    uint32_t Seed = 2024;
    auto Next = [&] { return Seed = Seed * 1103515245u + 12345u; };
    QImage I(40, 30, QImage::Format_RGB32);
    TImageTarget T(&I);
    HDC Dc = CreateTargetDC(&T);
    TRect R(0, 0, 40, 30);
    int Played = 0;
    for (int N = 0; N < 600; ++N) {
        QByteArray B = Sources[N % 2];
        for (int K = 0; K < 1 + int(Next() >> 30); ++K) {
            int At = int((Next() >> 8) % uint32_t(B.size() / 4)) * 4;
            uint32_t V = qToLittleEndian(Values[(Next() >> 12) % std::size(Values)]);
            std::memcpy(B.data() + At, &V, 4);
        }
        HENHMETAFILE E = SetEnhMetaFileBits(B);
        if (!E) continue;
        ++Played;
        PlayEnhMetaFile(Dc, E, &R);
        WinMetaFileBits(E, MM_ANISOTROPIC, nullptr);
        EnumEnhMetaFile(nullptr, E, [](HDC, HANDLETABLE*, const ENHMETARECORD*, int, void*) { return 1; }, nullptr, nullptr);
        DeleteEnhMetaFile(E);
    }
    EXPECT_GT(Played, 100);  // most damage hits parameters, which playback must survive
    // The same for placeable Windows metafiles made of them.
    int Read = 0;
    for (int N = 0; N < 400; ++N) {
        HENHMETAFILE Src = SetEnhMetaFileBits(Sources[N % 2]);
        TPlaceableHeader H;
        H.Box = TRect(0, 0, 200, 100);
        H.Inch = 96;
        QByteArray B = WritePlaceableMetaFile(H, WinMetaFileBits(Src, MM_ANISOTROPIC, nullptr));
        DeleteEnhMetaFile(Src);
        for (int K = 0; K < 1 + int(Next() >> 30); ++K) {
            int At = 22 + int((Next() >> 8) % uint32_t((B.size() - 22) / 2)) * 2;
            uint16_t V = qToLittleEndian(uint16_t(Values[(Next() >> 12) % std::size(Values)]));
            std::memcpy(B.data() + At, &V, 2);
        }
        TPlaceableHeader RH;
        QByteArray Records;
        if (!ReadPlaceableMetaFile(B, RH, Records)) continue;
        ++Read;
        HENHMETAFILE E = EnhMetaFileFromPlaceable(RH, Records, nullptr);
        ASSERT_NE(E, nullptr);
        PlayEnhMetaFile(Dc, E, &R);
        DeleteEnhMetaFile(E);
    }
    EXPECT_GT(Read, 100);
    DeleteDC(Dc);
}

namespace {
// A packed RLE8 DIB of W x H whose few bytes of data stand for its whole size: a run of red, the end
// of the bitmap, zeros up to DataBytes.
QByteArray RleBombDib(int32_t W, int32_t H, int DataBytes) {
    QByteArray D;
    auto P32 = [&](uint32_t V) { for (int I = 0; I < 4; ++I) D.append(char((V >> (8 * I)) & 0xFF)); };
    P32(40); P32(uint32_t(W)); P32(uint32_t(H)); P32(1 | (8 << 16)); P32(BI_RLE8); P32(0); P32(0); P32(0); P32(2); P32(0);
    P32(0x000000); P32(0xFF0000);
    D.append("\x05\x01\x00\x01", 4);
    D.append(QByteArray(DataBytes - 4, '\0'));
    return D;
}

// EMR_STRETCHDIBITS of a packed DIB (header and colour table HeaderBytes long) over the destination.
void PutStretchDIBits(TEmfWriter& W, const QByteArray& Dib, DWORD HeaderBytes, const TRect& Dest, int SrcW, int SrcH) {
    W.Begin(EMR_STRETCHDIBITS);
    W.PutRect(Dest);
    W.PutInt(Dest.Left);
    W.PutInt(Dest.Top);
    W.PutInt(0);
    W.PutInt(0);
    W.PutInt(SrcW);
    W.PutInt(SrcH);
    W.Put32(80);
    W.Put32(HeaderBytes);
    W.Put32(80 + HeaderBytes);
    W.Put32(DWORD(Dib.size()) - HeaderBytes);
    W.Put32(DIB_RGB_COLORS);
    W.Put32(SRCCOPY);
    W.PutInt(Dest.Width());
    W.PutInt(Dest.Height());
    W.PutBytes(Dib);
    W.Pad4();
    W.End();
}

QByteArray Finished(TEmfWriter& W, int Handles = 1) {
    W.SetHandleCount(Handles);
    W.AddBounds(TRect(0, 0, 99, 99));
    TRect Frame = PixelFrame(100, 100);
    return W.Finish(&Frame, FixtureDevice, FixtureMM, QString());
}
}  // namespace

// A bitmap record whose RLE data stands for more pixels than the decoder makes is left out without
// making the image; one within the budget is drawn.
TEST(EnhMetaFilePlay, BitmapRecordsBeyondThePixelBudgetAreLeftOut) {
    TEmfWriter W;
    PutStretchDIBits(W, RleBombDib(16384, 8192, 4400), 48, TRect(0, 0, 50, 50), 16384, 8192);
    PutStretchDIBits(W, RleBombDib(8, 8, 4), 48, TRect(50, 50, 58, 58), 8, 8);
    const QByteArray Emf = Finished(W);
    std::unique_ptr<TPlayed> P;
    const size_t Largest = LargestAllocationIn([&] { P = std::make_unique<TPlayed>(Emf, 100, 100); });
    EXPECT_LT(Largest, size_t(16) << 20);
    EXPECT_EQ(CountColour(P->Image, Black, QRect(0, 0, 50, 50)), 0);
    EXPECT_EQ(P->At(50, 57), Red);
    EXPECT_EQ(P->At(55, 57), Black);
    // Converted to a Windows metafile, the bitmap goes on as bytes; read back, it is left out again.
    HENHMETAFILE E = SetEnhMetaFileBits(Emf);
    const QByteArray Wmf = WinMetaFileBits(E, MM_ANISOTROPIC, nullptr);
    HENHMETAFILE Back = SetWinMetaFileBits(UINT(Wmf.size()), reinterpret_cast<const BYTE*>(Wmf.constData()), nullptr, nullptr);
    ASSERT_NE(Back, nullptr);
    const size_t BackLargest = LargestAllocationIn([&] { TPlayed Again(EnhMetaFileBits(Back), 100, 100); });
    EXPECT_LT(BackLargest, size_t(16) << 20);
    DeleteEnhMetaFile(Back);
    DeleteEnhMetaFile(E);
}

// An object of another kind named where a palette or a brush belongs (a pen selected as a palette,
// filling a region) is left out; the right kinds still work.
TEST(EnhMetaFilePlay, ObjectsOfTheWrongKindAreLeftOut) {
    auto FillRgn = [](TEmfWriter& W, int32_t Brush, const TRect& R) {
        W.Begin(EMR_FILLRGN);
        W.PutRect(R);
        W.Put32(48);
        W.PutInt(Brush);
        for (uint32_t V : {32u, 1u, 1u, 16u}) W.Put32(V);
        W.PutRect(R);
        W.PutRect(R);
        W.End();
    };
    TEmfWriter W;
    W.Record(EMR_CREATEPEN, {1, PS_SOLID, 1, 0, 0x0000FF});
    W.Record(EMR_CREATEBRUSHINDIRECT, {2, BS_SOLID, 0x00FF00, 0});
    W.Begin(EMR_CREATEPALETTE);
    W.Put32(3);
    W.Put32(0x300 | (1 << 16));
    W.Put32(0x00FF0000);
    W.End();
    W.Record(EMR_SELECTPALETTE, {1});  // a pen
    W.Record(EMR_SELECTPALETTE, {2});  // a brush
    W.Record(EMR_SELECTPALETTE, {3});
    FillRgn(W, 1, TRect(10, 10, 40, 40));  // a pen
    FillRgn(W, 3, TRect(10, 50, 40, 80));  // a palette
    FillRgn(W, 2, TRect(50, 10, 80, 40));
    W.Begin(EMR_FRAMERGN);
    W.PutRect(TRect(50, 50, 80, 80));
    W.Put32(48);
    W.PutInt(1);  // a pen
    W.PutInt(2);
    W.PutInt(2);
    for (uint32_t V : {32u, 1u, 1u, 16u}) W.Put32(V);
    W.PutRect(TRect(50, 50, 80, 80));
    W.PutRect(TRect(50, 50, 80, 80));
    W.End();
    const QByteArray Emf = Finished(W, 4);
    TPlayed P(Emf, 100, 100);
    EXPECT_EQ(CountColour(P.Image, White, QRect(0, 0, 50, 100)), 50 * 100);
    EXPECT_EQ(CountColour(P.Image, White, QRect(50, 50, 50, 50)), 50 * 50);
    EXPECT_EQ(CountColour(P.Image, Green, QRect(50, 10, 30, 30)), 30 * 30);
    // Record by record through a hook, and turned into Windows metafile records.
    HENHMETAFILE E = SetEnhMetaFileBits(Emf);
    QImage I(100, 100, QImage::Format_RGB32);
    I.fill(0xFFFFFFFF);
    TImageTarget T(&I);
    HDC Dc = CreateTargetDC(&T);
    TRect R(0, 0, 100, 100);
    EXPECT_TRUE(EnumEnhMetaFile(Dc, E, [](HDC D, HANDLETABLE* Table, const ENHMETARECORD* Rec, int N, void*) {
        PlayEnhMetaFileRecord(D, Table, Rec, UINT(N));
        return 1;
    }, nullptr, &R));
    EXPECT_EQ(CountColour(I, Green, QRect(0, 0, 100, 100)), 30 * 30);
    EXPECT_EQ(CheckWinMetaFile(WinMetaFileBits(E, MM_ANISOTROPIC, nullptr)), QString());
    DeleteDC(Dc);
    DeleteEnhMetaFile(E);
}

// Bit transfers from a bottom-up bitmap count their source rows from its last row: the row is computed
// without overflow for any values a record holds, and kept within the 16 bits of the Windows record.
TEST(EnhMetaFilePlay, WindowsMetafileBitTransferSourceRowsAreClamped) {
    struct TCase {
        int32_t BitmapH, YS, HS;
        int16_t Written;
    };
    for (const TCase& C : {TCase{10, 2, 3, 5}, TCase{10, 0, 10, 0}, TCase{1, INT_MIN, 1, 32767},
                           TCase{1, INT_MAX, 1000, -32768}, TCase{-10, 2, 3, 2}, TCase{INT_MAX, -1, INT_MIN, 32767}}) {
        SCOPED_TRACE(testing::Message() << C.BitmapH << " " << C.YS << " " << C.HS);
        QByteArray Bmi;
        auto P32 = [&](uint32_t V) { for (int I = 0; I < 4; ++I) Bmi.append(char((V >> (8 * I)) & 0xFF)); };
        P32(40); P32(1); P32(uint32_t(C.BitmapH)); P32(1 | (32 << 16)); P32(BI_RGB); P32(0); P32(0); P32(0); P32(0); P32(0);
        const QByteArray Bits(40, '\x7F');
        TEmfWriter W;
        W.Begin(EMR_STRETCHBLT);
        W.PutRect(TRect(0, 0, 10, 10));
        for (int32_t V : {0, 0, 10, 10}) W.PutInt(V);
        W.Put32(SRCCOPY);
        W.PutInt(0);
        W.PutInt(C.YS);
        for (float V : {1.f, 0.f, 0.f, 1.f, 0.f, 0.f}) W.PutFloat(V);
        W.Put32(0);
        W.Put32(DIB_RGB_COLORS);
        W.Put32(108);
        W.Put32(DWORD(Bmi.size()));
        W.Put32(DWORD(108 + Bmi.size()));
        W.Put32(DWORD(Bits.size()));
        W.PutInt(1);
        W.PutInt(C.HS);
        W.PutBytes(Bmi);
        W.PutBytes(Bits);
        W.End();
        HENHMETAFILE E = SetEnhMetaFileBits(Finished(W));
        ASSERT_NE(E, nullptr);
        const QByteArray Wmf = WinMetaFileBits(E, MM_ANISOTROPIC, nullptr);
        EXPECT_EQ(CheckWinMetaFile(Wmf), QString());
        // The META_STRETCHDIB record: rop (2 words), usage, source height, width, y, x, ...
        std::optional<int16_t> SourceY;
        for (qsizetype At = 18; At + 6 <= Wmf.size();) {
            const uint32_t Words = qFromLittleEndian<uint32_t>(Wmf.constData() + At);
            const uint16_t F = qFromLittleEndian<uint16_t>(Wmf.constData() + At + 4);
            if (F == META_STRETCHDIB) SourceY = qFromLittleEndian<int16_t>(Wmf.constData() + At + 6 + 5 * 2);
            if (Words < 3) break;
            At += qsizetype(Words) * 2;
        }
        ASSERT_TRUE(SourceY.has_value());
        EXPECT_EQ(*SourceY, C.Written);
        DeleteEnhMetaFile(E);
    }
}
