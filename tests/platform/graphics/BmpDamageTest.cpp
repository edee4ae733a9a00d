// Damaged and hostile BMP data: headers of odd sizes, sizes the data cannot fill, RLE data that claims
// a huge image. Each is refused quickly, without reading past the data or allocating from the header.
#include "platform/graphics/Bmp.h"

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
    const auto Start = std::chrono::steady_clock::now();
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
    EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(2));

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
