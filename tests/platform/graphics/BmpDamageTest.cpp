// Damaged and hostile BMP data: headers of odd sizes, sizes the data cannot fill, RLE data that claims
// a huge image. Each is refused quickly, without reading past the data or allocating from the header.
#include "platform/graphics/Bmp.h"
#include "platform/graphics/Graphics.h"

#include <gtest/gtest.h>

#include "AllocationWatch.h"

#include <chrono>
#include <memory>

namespace {
void Le(QByteArray& D, uint32_t V, int N) {
    for (int I = 0; I < N; ++I) D.append(char((V >> (8 * I)) & 0xFF));
}

// An info header of HeaderSize bytes (the 40 standard ones, then zeros).
QByteArray InfoHeader(uint32_t HeaderSize, int32_t W, int32_t H, int Bits, uint32_t Compression) {
    QByteArray D;
    Le(D, HeaderSize, 4);
    Le(D, uint32_t(W), 4);
    Le(D, uint32_t(H), 4);
    Le(D, 1, 2);
    Le(D, uint32_t(Bits), 2);
    Le(D, Compression, 4);
    for (int I = 0; I < 5; ++I) Le(D, 0, 4);
    while (D.size() < qsizetype(HeaderSize)) D.append('\0');
    return D;
}

// Reads Bytes from a block of exactly their size, so that the address sanitizer sees any read past it.
bool ReadExact(const QByteArray& Bytes, bool Packed, QString* Error) {
    std::unique_ptr<char[]> Block(new char[size_t(Bytes.size())]);
    std::memcpy(Block.get(), Bytes.constData(), size_t(Bytes.size()));
    const QByteArray Raw = QByteArray::fromRawData(Block.get(), Bytes.size());
    TDib Dib;
    return Packed ? ReadPackedDib(Raw, Dib, Error) : ReadBmp(Raw, Dib, Error);
}

QByteArray FileOf(const QByteArray& Dib, uint32_t PixelOffset) {
    QByteArray F("BM");
    Le(F, uint32_t(14 + Dib.size()), 4);
    Le(F, 0, 4);
    Le(F, PixelOffset, 4);
    return F + Dib;
}
}  // namespace

TEST(BmpDamage, BitFieldMasksOfEveryHeaderSizeStayInsideTheData) {
    for (uint32_t HSize : {40u, 41u, 44u, 51u, 52u, 56u}) {
        SCOPED_TRACE(HSize);
        // The header alone, ending the data: nothing after it may be read.
        QString Error;
        EXPECT_FALSE(ReadExact(InfoHeader(HSize, 1, 1, 32, BI_BITFIELDS), true, &Error));
        // Masks (inside a header of 52 bytes or more, else after it), then one pixel.
        QByteArray Dib = InfoHeader(HSize, 1, 1, 32, BI_BITFIELDS);
        QByteArray Masks;
        Le(Masks, 0x0000FF00, 4);  // red from the second byte
        Le(Masks, 0x00FF0000, 4);
        Le(Masks, 0xFF000000, 4);
        if (HSize >= 52)
            Dib.replace(40, 12, Masks);
        else
            Dib += Masks;
        Le(Dib, 0x332211AA, 4);
        TDib Out;
        ASSERT_TRUE(ReadPackedDib(Dib, Out, &Error)) << Error.toStdString();
        EXPECT_EQ(Out.Image.pixel(0, 0), qRgb(0x11, 0x22, 0x33));
    }
}

TEST(BmpDamage, ASizeTheDataCannotFillIsRefusedBeforeTheImageIsMade) {
    // 32768 x 32768 pixels of 24 bits claimed by a file of a few bytes: refused as truncated (not as
    // an image too large to make, which would mean it was made first).
    // Nothing near the claimed 4 GB is allocated on the way.
    QString Error;
    QByteArray Dib = InfoHeader(40, 32768, 32768, 24, BI_RGB);
    Le(Dib, 0, 4);
    const size_t Largest = LargestAllocationIn([&] { EXPECT_FALSE(ReadExact(FileOf(Dib, 54), false, &Error)); });
    EXPECT_EQ(Error, QStringLiteral("BMP pixel data is truncated"));
    EXPECT_LT(Largest, size_t(1) << 20);
}

TEST(BmpDamage, RleDataMustBeAbleToDescribeItsImage) {
    for (int Bits : {8, 4}) {
        SCOPED_TRACE(Bits);
        // 51 bytes: a header claiming 32768 x 32768 and one run.
        QByteArray Dib = InfoHeader(40, 32768, 32768, Bits, Bits == 8 ? BI_RLE8 : BI_RLE4);
        Dib.replace(32, 4, QByteArray("\x01\x00\x00\x00", 4));  // one colour
        Le(Dib, 0x00FFFFFF, 4);
        Dib.append("\x05\x00\x00\x01", 4);
        const QByteArray File = FileOf(Dib, 14 + 44).left(51 + 14);
        QString Error;
        const size_t Largest = LargestAllocationIn([&] { EXPECT_FALSE(ReadExact(File, false, &Error)); });
        EXPECT_EQ(Error, QStringLiteral("BMP pixel data is too short for its size"));
        EXPECT_LT(Largest, size_t(1) << 20);
    }

    // A wide image of one row and a tall one described row by row are read.
    for (auto [W, H] : {std::pair{32768, 1}, std::pair{4, 200}}) {
        QByteArray Dib = InfoHeader(40, W, H, 8, BI_RLE8);
        Le(Dib, 0x000000FF, 4);
        Le(Dib, 0x0000FF00, 4);
        Dib.replace(32, 4, QByteArray("\x02\x00\x00\x00", 4));
        for (int Y = 0; Y < H; ++Y) Dib.append("\x02\x01\x00\x00", 4);  // two of colour 1, end of line
        Dib.append("\x00\x01", 2);
        TDib Out;
        QString Error;
        ASSERT_TRUE(ReadPackedDib(Dib, Out, &Error)) << W << "x" << H << " " << Error.toStdString();
        EXPECT_EQ(Out.Image.pixel(1, 0), qRgb(0, 0xFF, 0));
        EXPECT_EQ(Out.Image.pixel(2, 0), qRgb(0, 0, 0xFF));
    }
}

namespace {
// An RLE8 or RLE4 DIB of W x H with two colours (black, then red): a run of Run pixels of colour 1 at
// the bottom-left, the end of the bitmap, then padding up to DataBytes bytes of pixel data.
QByteArray RleDib(int32_t W, int32_t H, int Bits, int Run, qsizetype DataBytes) {
    QByteArray Dib = InfoHeader(40, W, H, Bits, Bits == 8 ? BI_RLE8 : BI_RLE4);
    Dib.replace(32, 4, QByteArray("\x02\x00\x00\x00", 4));
    Le(Dib, 0x00000000, 4);
    Le(Dib, 0x00FF0000, 4);
    const qsizetype Start = Dib.size();
    Dib.append(char(Run));
    Dib.append(char(Bits == 8 ? 1 : 0x11));
    Dib.append("\x00\x01", 2);
    Dib.append(QByteArray(DataBytes - (Dib.size() - Start), '\0'));
    return Dib;
}
}  // namespace

// The decoder makes at most 8192 x 8192 pixels (MaxDibPixels) whatever the data: a few kilobytes of RLE
// data can describe a billion pixels, and so can a file of one bit per pixel a few hundred times
// smaller than the image. The budget is checked before anything is made.
TEST(BmpDamage, ImagesBeyondThePixelBudgetAreRefusedBeforeTheyAreMade) {
    struct TCase {
        int32_t W, H;
        int Bits;
        qsizetype DataBytes;
    };
    // 34 KB of RLE data may stand for 32768 x 32768 pixels; one pixel over the budget (8065 x 8321 is
    // 2^26 + 1) needs about 2 KB.
    for (const TCase& C : {TCase{32768, 32768, 8, 34400}, TCase{32768, 32768, 4, 34400}, TCase{8065, 8321, 8, 2200},
                           TCase{8065, 8321, 4, 2200}}) {
        SCOPED_TRACE(testing::Message() << C.W << "x" << C.H << " RLE" << C.Bits);
        const QByteArray File = FileOf(RleDib(C.W, C.H, C.Bits, 5, C.DataBytes), 14 + 48);
        QString Error;
        const size_t Largest = LargestAllocationIn([&] { EXPECT_FALSE(ReadExact(File, false, &Error)); });
        EXPECT_EQ(Error, QStringLiteral("BMP is too large"));
        EXPECT_LT(Largest, size_t(1) << 20);
        TBmpInfo Info;
        EXPECT_FALSE(ReadBmpInfo(File, Info, &Error));
        EXPECT_EQ(Error, QStringLiteral("BMP is too large"));
        // As a bitmap's data (form data, lookup row glyphs).
        TBitmap Bitmap;
        EXPECT_LT(LargestAllocationIn([&] { EXPECT_THROW(Bitmap.LoadFromBytes(File), EInvalidGraphic); }),
                  size_t(File.size()) + 4096);
    }
    // Uncompressed, one bit per pixel: 8.4 MB of data for 268 MB of image.
    QByteArray Mono = InfoHeader(40, 8065, 8321, 1, BI_RGB);
    Le(Mono, 0x00000000, 4);
    Le(Mono, 0x00FFFFFF, 4);
    Mono.append(QByteArray(qsizetype(DibRowBytes(8065, 1)) * 8321, '\0'));
    QString Error;
    TDib Out;
    const size_t Largest = LargestAllocationIn([&] { EXPECT_FALSE(ReadPackedDib(Mono, Out, &Error)); });
    EXPECT_EQ(Error, QStringLiteral("BMP is too large"));
    EXPECT_LT(Largest, size_t(1) << 20);
}

// At the budget the image is read, and RLE data is decoded straight into it: the image is the only
// large block made.
TEST(BmpDamage, RleImageAtThePixelBudgetIsDecodedWithoutACopy) {
    for (auto [Side, Bits] : {std::pair{8192, 8}, std::pair{4096, 4}}) {
        SCOPED_TRACE(Bits);
        const QByteArray File = FileOf(RleDib(Side, Side, Bits, 5, 2200), 14 + 48);
        TDib Out;
        QString Error;
        const TAllocations A = AllocationsIn([&] { EXPECT_TRUE(ReadBmp(File, Out, &Error)) << Error.toStdString(); });
        ASSERT_EQ(Out.Image.size(), QSize(Side, Side));
        EXPECT_EQ(Out.Image.pixel(4, Side - 1), qRgb(0xFF, 0, 0));
        EXPECT_EQ(Out.Image.pixel(5, Side - 1), qRgb(0, 0, 0));
        EXPECT_EQ(Out.Image.pixel(0, 0), qRgb(0, 0, 0));
        const size_t ImageBytes = size_t(Side) * Side * 4;
        EXPECT_LE(A.Total, ImageBytes + (size_t(1) << 20));
    }
}
