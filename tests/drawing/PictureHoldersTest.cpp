// The metafile and bitmap holders' records (hand-checked bytes), the combination of colour modes, the
// coloured playback of metafiles and the stretched bitmaps.
#include <gtest/gtest.h>

#include "StreamBytes.h"
#include "drawing/DrawAttrs.h"
#include "drawing/DrawState.h"
#include "drawing/PictureHolders.h"
#include "drawing/config/DrawConfig.h"
#include "objects/tools/ColorHelpers.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Gdi.h"

#include <QImage>

#include <functional>
#include <memory>

namespace {

// A minimal EMF: the 88-byte header (bounds 0,0,9,9; frame 0,0,264,264; 108 bytes, 2 records, 1 handle;
// a 1024 x 768 pixel, 271 x 203 mm device) and the end record.
const char* const EmfHex =
    "01000000 58000000 00000000 00000000 09000000 09000000"
    "00000000 00000000 08010000 08010000 20454d46 00000100"
    "6c000000 02000000 0100 0000 00000000 00000000 00000000"
    "00040000 00030000 0f010000 cb000000"
    "0e000000 14000000 00000000 10000000 14000000";

// A placeable WMF: key, handle 0, box 0,0,100,50, 1440 units an inch, reserved, checksum 0x52E7; the
// metafile header (memory, 9 words, version 3.0, 12 words, no objects, largest record 3 words) and the
// end record.
const char* const WmfHex =
    "d7cdc69a 0000 0000 0000 6400 3200 a005 00000000 e752"
    "0100 0900 0003 0c000000 0000 03000000 0000"
    "030000000000";

// A 1 x 1 red bitmap of 24 bits whose image size field is 0 (allowed for uncompressed data).
const char* const BmpHex =
    "424d 3a000000 0000 0000 36000000"
    "28000000 01000000 01000000 0100 1800 00000000 00000000 00000000 00000000 00000000 00000000"
    "0000ff00";

QByteArray Str(const char* S) {
    const QByteArray Text(S);
    QByteArray B(2, '\0');
    B[0] = char(Text.size());
    return B + Text;
}

QByteArray Int32(int32_t V) {
    QByteArray B(4, '\0');
    for (int I = 0; I < 4; ++I) B[I] = char((uint32_t(V) >> (8 * I)) & 0xFF);
    return B;
}

const QByteArray Tail = Int32(0x0BADF00D);

template <class T> QByteArray Stored(T& Holder) {
    TObjectStream S;
    Holder.Store(S);
    return StreamBytes(S);
}

// Reads the holder from Bytes followed by the tail marker, and checks that the stream stays in step.
template <class T> void LoadThenTail(T& Holder, const QByteArray& Bytes) {
    TObjectStream S;
    FillStream(S, Bytes + Tail);
    Holder.Load(S);
    EXPECT_EQ(S.ReadInteger(), 0x0BADF00D);
}

}  // namespace

TEST(PictureHolders, MetafileRecordsReadAndWriteByteForByte) {
    struct TCase {
        const char* Name;
        QByteArray Data;
        bool Enhanced;
        const char* Format;
    } Cases[] = {{"a.emf", HexBytes(EmfHex), true, "EMF"}, {"b.wmf", HexBytes(WmfHex), false, "WMF"}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const QByteArray Record = Str(C.Name) + Int32(int32_t(C.Data.size()) + 4) + C.Data;
        TNewMetaFile M;
        LoadThenTail(M, Record);
        EXPECT_FALSE(M.Empty());
        EXPECT_EQ(M.FileName, QString::fromLatin1(C.Name));
        EXPECT_EQ(M.Enhanced(), C.Enhanced);
        EXPECT_EQ(M.PicFormatStr(), QString::fromLatin1(C.Format));
        // The placeable metafile is turned into records for painting; its own bytes are written back.
        EXPECT_EQ(Stored(M).toHex(), Record.toHex());
        TNewMetaFile Copy;
        Copy.Assign(&M);
        EXPECT_EQ(Copy.FileName, M.FileName);
        EXPECT_EQ(Stored(Copy).toHex(), Record.toHex());
    }
    // The WMF's size: its box at 1440 units an inch.
    TNewMetaFile W;
    LoadThenTail(W, Str("b.wmf") + Int32(50) + HexBytes(WmfHex));
    EXPECT_EQ(W.Inch(), 1440);
    EXPECT_EQ(W.MMWidth(), 176);  // 100 / 1440 inch
}

// A length of 4 or less is an empty metafile; an empty one writes the length 4, so that the field after
// it is read as itself.
TEST(PictureHolders, EmptyMetafileKeepsItsNameAndTheStreamInStep) {
    for (int32_t L : {4, 0, -1}) {
        SCOPED_TRACE(L);
        TNewMetaFile M;
        LoadThenTail(M, Str("pusty.emf") + Int32(L));
        EXPECT_TRUE(M.Empty());
        EXPECT_EQ(M.FileName, "pusty.emf");
    }
    TNewMetaFile Empty;
    Empty.FileName = QStringLiteral("x");
    EXPECT_EQ(Stored(Empty).toHex(), QByteArray("010078" "04000000"));
    TNewMetaFile Back;
    LoadThenTail(Back, Stored(Empty));
    EXPECT_TRUE(Back.Empty());
    EXPECT_EQ(Back.FileName, "x");
}

// Damaged data inside a whole record: a clear error after the record has been read (the reader of the
// drawing goes on with the next field), nothing half-loaded; a record longer than the stream: -15.
TEST(PictureHolders, DamagedRecordsGiveClearErrors) {
    QByteArray BadEmf = HexBytes(EmfHex);
    BadEmf[41] = 'X';  // the signature
    QByteArray BadBmp = HexBytes(BmpHex);
    BadBmp[1] = 'X';
    {
        TNewMetaFile M;
        TObjectStream S;
        FillStream(S, Str("a") + Int32(int32_t(BadEmf.size()) + 4) + BadEmf + Tail);
        EXPECT_THROW(M.Load(S), EInvalidGraphic);
        EXPECT_EQ(S.ReadInteger(), 0x0BADF00D);
        EXPECT_TRUE(M.Empty());
    }
    {
        TNewBitmap B;
        TObjectStream S;
        FillStream(S, Str("a") + Int32(int32_t(BadBmp.size())) + BadBmp + Tail);
        EXPECT_THROW(B.Load(S), EInvalidGraphic);
        EXPECT_EQ(S.ReadInteger(), 0x0BADF00D);
        EXPECT_TRUE(B.Empty());
    }
    struct TShort {
        const char* What;
        QByteArray Bytes;
        bool Bitmap;
    } Short[] = {
        {"metafile longer than the stream", Str("a") + Int32(200) + HexBytes(EmfHex), false},
        {"metafile without length", Str("a") + QByteArray(2, '\0'), false},
        {"name longer than the stream", QByteArray::fromHex("ff00") + "ab", false},
        {"bitmap longer than the stream", Str("a") + Int32(59) + HexBytes(BmpHex), true},
        {"bitmap with a negative size", Str("a") + Int32(-2) + HexBytes(BmpHex), true},
    };
    for (const TShort& C : Short) {
        SCOPED_TRACE(C.What);
        TObjectStream S;
        FillStream(S, C.Bytes);
        try {
            if (C.Bitmap) {
                TNewBitmap B;
                B.Load(S);
            } else {
                TNewMetaFile M;
                M.Load(S);
            }
            ADD_FAILURE() << "no error";
        } catch (const EObjectStream& E) {
            EXPECT_EQ(E.ErrorCode(), -15);
        }
    }
}

TEST(PictureHolders, BitmapRecordsReadAndWriteByteForByte) {
    const QByteArray Record = Str("r.bmp") + Int32(58) + HexBytes(BmpHex);
    TNewBitmap B;
    LoadThenTail(B, Record);
    ASSERT_FALSE(B.Empty());
    EXPECT_EQ(B.Width(), 1);
    EXPECT_EQ(B.FileName, "r.bmp");
    EXPECT_EQ(B.PicFormatStr(), "BMP");
    EXPECT_EQ(B.Image().pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    // Written back as read, image size field 0 included.
    EXPECT_EQ(Stored(B).toHex(), Record.toHex());

    // Once changed, the bitmap is written from its pixels (and reads back as them).
    B.Canvas()->SetPixels(0, 0, clLime);
    const QByteArray Changed = Stored(B);
    EXPECT_NE(Changed.toHex(), Record.toHex());
    TNewBitmap Back;
    LoadThenTail(Back, Changed);
    EXPECT_EQ(Back.Image().pixel(0, 0) & 0xFFFFFF, 0x00FF00u);

    TNewBitmap Empty;
    EXPECT_EQ(Stored(Empty).toHex(), QByteArray("0000" "00000000"));
    TNewBitmap Nothing;
    LoadThenTail(Nothing, Str("n.bmp") + Int32(0));
    EXPECT_TRUE(Nothing.Empty());
    EXPECT_EQ(Nothing.FileName, "n.bmp");
}

TEST(PictureHolders, FormatTexts) {
    const char* Texts[] = {"No ", "EMF", "WMF", "BMP", "ICO", "TIF", "JPG", "GIF", "PNG", "DXF", "DWG"};
    for (Integer I = 0; I <= 10; ++I) EXPECT_EQ(PicFormatText(I), QString::fromLatin1(Texts[I]));
    EXPECT_EQ(PicFormatText(11), "No ");
    EXPECT_EQ(PicFormatText(-1), "No ");
}

TEST(ColorModes, CombinedWithThePicturesOwn) {
    const Integer Table[9][8] = {
        {1, 2, 3, 4, 5, 6, 7, 8},  // current 0 counts as 1
        {1, 2, 3, 4, 5, 6, 7, 8}, {2, 2, 3, 4, 5, 6, 2, 2}, {3, 3, 3, 4, 5, 6, 3, 3}, {4, 4, 4, 4, 4, 4, 4, 4},
        {5, 5, 5, 6, 5, 6, 5, 5}, {6, 6, 6, 6, 6, 6, 6, 6}, {7, 2, 3, 4, 5, 6, 7, 8}, {8, 2, 3, 4, 5, 6, 8, 8},
    };
    for (Integer Current = 0; Current <= 8; ++Current)
        for (Integer Own = 1; Own <= 8; ++Own)
            EXPECT_EQ(CombineColorModes(Current, Own), Table[Current][Own - 1]) << Current << " x " << Own;
    EXPECT_EQ(CombineColorModes(4, 1), 4);
    EXPECT_EQ(CombineColorModes(1, 5), 5);
    EXPECT_EQ(CombineColorModes(5, 4), 6);
}

namespace {

// An image with a DC on it, filled with a background colour.
struct TCanvasImage {
    explicit TCanvasImage(int W, int H, QRgb Back = 0xFFFFFF00) : Image(W, H, QImage::Format_RGB32) {
        Image.fill(Back);
        Target = std::make_unique<TImageTarget>(&Image);
        Dc = CreateTargetDC(Target.get());
    }
    ~TCanvasImage() { DeleteDC(Dc); }
    COLORREF At(int X, int Y) const {
        const QRgb P = Image.pixel(X, Y);
        return RGB(qRed(P), qGreen(P), qBlue(P));
    }
    QImage Image;
    std::unique_ptr<TImageTarget> Target;
    HDC Dc = nullptr;
};

// A metafile of W x H reference pixels recorded by Paint.
std::unique_ptr<TMetafile> Record(int W, int H, const std::function<void(HDC)>& Paint) {
    auto M = std::make_unique<TMetafile>();
    M->SetWidth(W);
    M->SetHeight(H);
    {
        TMetafileCanvas C(M.get(), nullptr);
        Paint(C.Handle());
    }
    return M;
}

// Sets the colour mode and fixed colour for the life of the object.
struct TModeScope {
    TModeScope(Integer Mode, TColor Fixed) : FMode(DrawState().DrawColorMode), FFixed(DrawState().DrawFixedColor) {
        DrawState().DrawColorMode = Mode;
        DrawState().DrawFixedColor = Fixed;
    }
    ~TModeScope() {
        DrawState().DrawColorMode = FMode;
        DrawState().DrawFixedColor = FFixed;
    }
    Integer FMode;
    TColor FFixed;
};

COLORREF Ref(Integer C) { return COLORREF(C) & 0xFFFFFF; }

}  // namespace

// A red filled rectangle with a blue outline, a text in red and a red pixel, played in each colour mode,
// filled and not: the fill, the outline, the text and the pixel take the mode's colours.
TEST(PlayMetafileColored, ColoursFollowTheColourMode) {
    auto M = Record(80, 60, [](HDC Dc) {
        HPEN Pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 255));
        HBRUSH Brush = CreateSolidBrush(RGB(255, 0, 0));
        HGDIOBJ OldPen = SelectObject(Dc, Pen), OldBrush = SelectObject(Dc, Brush);
        Rectangle(Dc, 10, 10, 50, 40);
        SelectObject(Dc, OldPen);
        SelectObject(Dc, OldBrush);
        DeleteObject(Pen);
        DeleteObject(Brush);
        SetTextColor(Dc, RGB(255, 0, 0));
        SetBkMode(Dc, TRANSPARENT);
        TextOut(Dc, 55, 5, QStringLiteral("WWW"));
        SetPixelV(Dc, 70, 50, RGB(255, 0, 0));
    });
    const COLORREF Green = RGB(0, 160, 0);
    const COLORREF LightGray = Ref(GlobalDrawConfig()->LightGrayColor());
    struct TCase {
        Integer Mode;
        bool Filled;
        COLORREF Fill, Outline, Pixel, Text;
    } Cases[] = {
        {1, true, RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 0, 0), RGB(255, 0, 0)},
        {0, true, RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 0, 0), RGB(255, 0, 0)},
        // The text colour is turned when it is set and again for each text (the DC's colour).
        {2, true, Ref(ColorToGray(clRed)), Ref(ColorToGray(clBlue)), Ref(ColorToGray(clRed)),
         Ref(ColorToGray(ColorToGray(clRed)))},
        {3, true, Ref(ColorToGray16(clRed)), Ref(ColorToGray16(clBlue)), Ref(ColorToGray16(clRed)),
         Ref(ColorToGray16(ColorToGray16(clRed)))},
        {4, true, RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0)},
        {5, true, Ref(ToLightGray(clRed)), Ref(ToLightGray(clBlue)), Ref(ToLightGray(clRed)),
         Ref(ToLightGray(ToLightGray(clRed)))},
        {6, true, LightGray, LightGray, LightGray, LightGray},
        {7, true, RGB(255, 255, 255), Green, Green, Green},
        {8, true, Green, Green, Green, Green},
        // Not filled: the background shows through in every mode.
        {1, false, RGB(255, 255, 0), RGB(0, 0, 255), RGB(255, 0, 0), RGB(255, 0, 0)},
        {7, false, RGB(255, 255, 0), Green, Green, Green},
        {4, false, RGB(255, 255, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0)},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << "mode " << C.Mode << (C.Filled ? " filled" : " hollow"));
        TModeScope Mode(C.Mode, TColor(Green));
        TCanvasImage Img(80, 60);
        PlayMetafileColored(M.get(), Img.Dc, 0, 0, 80, 60, C.Filled);
        EXPECT_EQ(Img.At(30, 25), C.Fill);
        EXPECT_EQ(Img.At(10, 25), C.Outline);
        EXPECT_EQ(Img.At(70, 50), C.Pixel);
        int TextPixels = 0, Other = 0;
        for (int Y = 0; Y < 30; ++Y)
            for (int X = 55; X < 80; ++X) {
                const COLORREF P = Img.At(X, Y);
                if (P == C.Text) ++TextPixels;
                else if (P != RGB(255, 255, 0)) ++Other;
            }
        EXPECT_GT(TextPixels, 20);
        // The text is not antialiased in another colour than the mode's.
        EXPECT_LT(Other, TextPixels);
        // The DC's state comes back.
        EXPECT_EQ(GetCurrentObject(Img.Dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    }
}

// The picture's scaling of its own extents is left out (records 31 and 32), and a mapping the picture
// sets for itself still applies; an empty graphic or another kind of graphic plays nothing.
TEST(PlayMetafileColored, ScalingRecordsAreLeftOut) {
    TEmfWriter W;
    W.Record(EMR_SETMAPMODE, {MM_ANISOTROPIC});
    W.Record(EMR_SETWINDOWEXTEX, {40, 30});
    W.Record(EMR_SETVIEWPORTEXTEX, {40, 30});
    W.Record(EMR_SCALEVIEWPORTEXTEX, {1, 2, 1, 2});
    W.Record(EMR_SCALEWINDOWEXTEX, {2, 1, 2, 1});
    W.Record(EMR_SELECTOBJECT, {int32_t(ENHMETA_STOCK_OBJECT | BLACK_BRUSH)});
    W.Record(EMR_RECTANGLE, {20, 15, 40, 30});
    W.AddBounds(TRect(0, 0, 39, 29));
    const TRect Frame(0, 0, 1058, 793);  // 40 x 30 pixels at 96 dpi in 0.01 mm
    const QByteArray Bytes = W.Finish(&Frame, TSize(1024, 768), TSize(271, 203), QString());
    TMetafile M;
    M.LoadFromBytes(Bytes);
    for (Integer Mode : {1, 2}) {
        TModeScope Scope(Mode, TColor(0));
        TCanvasImage Img(40, 30);
        PlayMetafileColored(&M, Img.Dc, 0, 0, 40, 30);
        EXPECT_EQ(Img.At(30, 22), RGB(0, 0, 0)) << Mode;
        EXPECT_EQ(Img.At(10, 7), RGB(255, 255, 0)) << Mode;
    }
    TCanvasImage Img(40, 30);
    TMetafile Empty;
    PlayMetafileColored(&Empty, Img.Dc, 0, 0, 40, 30);
    TBitmap NotAMetafile;
    NotAMetafile.SetSize(4, 4);
    PlayMetafileColored(&NotAMetafile, Img.Dc, 0, 0, 40, 30);
    PlayMetafileColored(nullptr, Img.Dc, 0, 0, 40, 30);
    EXPECT_EQ(Img.Image.pixel(0, 0) & 0xFFFFFF, 0xFFFF00u);
}

// SRCAND: the bitmap's white leaves the background, its colours mask it.
TEST(StretchBitmap, WhiteLeavesTheBackground) {
    TBitmap B;
    B.SetSize(2, 1);
    B.Canvas()->SetPixels(0, 0, clWhite);
    B.Canvas()->SetPixels(1, 0, clLime);
    TCanvasImage Img(40, 20, 0xFF00FFFF);  // cyan
    StretchBitmap(&B, Img.Dc, 0, 0, 40, 20);
    EXPECT_EQ(Img.At(5, 10), RGB(0, 255, 255));
    EXPECT_EQ(Img.At(35, 10), RGB(0, 255, 0));
    EXPECT_EQ(GetStretchBltMode(Img.Dc), BLACKONWHITE);  // the DC's own mode comes back
    TBitmap Empty;
    TCanvasImage Blank(10, 10);
    StretchBitmap(&Empty, Blank.Dc, 0, 0, 10, 10);
    StretchBitmap(nullptr, Blank.Dc, 0, 0, 10, 10);
    EXPECT_EQ(Blank.At(5, 5), RGB(255, 255, 0));
}
