// Windows BMP files: round trips of every depth, hand-made files, damaged data, an independent reader.
#include "TestSkips.h"
#include "Support.h"

#include "platform/graphics/Bmp.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {
// Checks WriteBmp and ReadBmp from four sides. Patterned images are written, read back and written
// again at each supported depth, which shows that the two agree with each other. Files put
// together byte by byte then tie the reader to the format itself, and Python's imaging library
// does the same for the writer. Cut or altered copies of a good file must be refused. Sample
// supplies the test pictures, with opaque pixels in a pattern that changes along both axes, and Le
// supplies the little-endian fields.
QImage Sample(int W, int H, const std::vector<QRgb>& Colours) {
    QImage I(W, H, QImage::Format_RGB32);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) I.setPixel(X, Y, Colours[size_t(X * 7 + Y * 3) % Colours.size()] | 0xFF000000u);
    return I;
}

// Appends the low N bytes of V, lowest first, so Le(D, 54, 4) gives 36 00 00 00. Negative fields
// are passed as their two's complement.
void Le(QByteArray& D, uint32_t V, int N) {
    for (int I = 0; I < N; ++I) D.append(char((V >> (8 * I)) & 0xFF));
}
}  // namespace

TEST(Bmp, WrittenAndReadBackIdenticalAtEveryDepth) {
    std::vector<QRgb> Any = {qRgb(255, 0, 0), qRgb(1, 2, 3), qRgb(0, 200, 100), qRgb(255, 255, 255), qRgb(17, 99, 250)};
    for (int Bits : {1, 4, 8, 24, 32}) {
        for (int W : {1, 3, 13, 32}) {
            TDib Dib;
            Dib.BitsPixel = Bits;
            // Up to 8 bits the picture may use only palette colours, or the round trip could not
            // be exact.
            std::vector<QRgb> Colours = Bits <= 8 ? DefaultPalette(Bits) : Any;
            Dib.Image = Sample(W, 5, Colours);
            QByteArray File = WriteBmp(Dib);
            // File header, info header, palette of four bytes per colour (8, 64 or 1024 bytes),
            // then five rows padded to four bytes: three pixels at 24 bits take 9 bytes, stored as
            // 12.
            EXPECT_EQ(File.size(), 14 + 40 + (Bits <= 8 ? (4 << Bits) : 0) + DibRowBytes(W, Bits) * 5);
            TDib Back;
            QString Error;
            ASSERT_TRUE(ReadBmp(File, Back, &Error)) << Bits << " " << Error.toStdString();
            EXPECT_EQ(Back.BitsPixel, Bits);
            EXPECT_EQ(Back.Image, Dib.Image) << Bits << " bits, width " << W;
            // Equal bytes also cover what the image comparison can't see, such as the headers and
            // the order of the palette.
            EXPECT_EQ(WriteBmp(Back), File) << Bits;
        }
    }
}

TEST(Bmp, ReadsHandMadeFiles) {
    // A 2x2 top-down 24-bit file, and a 4x2 RLE8 file, built byte by byte.
    QByteArray Top;
    Top.append("BM");
    Le(Top, 14 + 40 + 16, 4);
    Le(Top, 0, 4);
    Le(Top, 54, 4);
    Le(Top, 40, 4);
    Le(Top, 2, 4);
    // A negative height marks rows stored from the top, so the first row below is y = 0.
    Le(Top, uint32_t(-2), 4);
    Le(Top, 1, 2);
    Le(Top, 24, 2);
    Le(Top, 0, 4);
    Le(Top, 16, 4);
    for (int I = 0; I < 4; ++I) Le(Top, 0, 4);
    // Pixels are stored blue, green, red. The explicit length is needed because the data holds
    // zero bytes.
    Top.append("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8);  // red, green (+2 padding)
    Top.append("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8);  // blue, white
    TDib D;
    ASSERT_TRUE(ReadBmp(Top, D));
    EXPECT_EQ(D.Image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(D.Image.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(D.Image.pixel(0, 1), qRgb(0, 0, 255));

    QByteArray Rle;
    Rle.append("BM");
    // Built apart from the file header, which needs its size: 40 + 8 + 12 = 60 bytes, so 74 for
    // the file.
    QByteArray Body;
    Le(Body, 40, 4);
    Le(Body, 4, 4);
    Le(Body, 2, 4);
    Le(Body, 1, 2);
    Le(Body, 8, 2);
    Le(Body, BI_RLE8, 4);
    Le(Body, 0, 4);
    Le(Body, 0, 4);
    Le(Body, 0, 4);
    // Two colours used: the palette is 8 bytes instead of 1024, which puts the pixels at 14 + 40 +
    // 8 = 62.
    Le(Body, 2, 4);
    Le(Body, 0, 4);
    Body.append("\x00\x00\xFF\x00", 4);  // index 0 red
    Body.append("\xFF\x00\x00\x00", 4);  // index 1 blue
    Body.append("\x04\x01\x00\x00", 4);  // bottom row: four of index 1, end of line
    // A zero followed by 3 or more announces that many literal indices, padded to an even count.
    // Three indices leave the fourth pixel of the row unset.
    Body.append("\x00\x03\x00\x01\x00\x00", 6);  // top row: absolute run 0 1 0 (+pad)
    Body.append("\x00\x01", 2);          // end of bitmap
    Le(Rle, uint32_t(14 + Body.size()), 4);
    Le(Rle, 0, 4);
    Le(Rle, 14 + 40 + 8, 4);
    Rle.append(Body);
    TDib R;
    QString E;
    ASSERT_TRUE(ReadBmp(Rle, R, &E)) << E.toStdString();
    EXPECT_EQ(R.Image.pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(R.Image.pixel(3, 1), qRgb(0, 0, 255));
    EXPECT_EQ(R.Image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(R.Image.pixel(1, 0), qRgb(0, 0, 255));
    EXPECT_EQ(R.Image.pixel(3, 0), qRgb(255, 0, 0));  // skipped by the end of line: colour index 0
}

TEST(Bmp, RefusesDamagedData) {
    TDib Dib;
    Dib.BitsPixel = 24;
    Dib.Image = Sample(8, 8, {qRgb(1, 2, 3), qRgb(200, 100, 50)});
    QByteArray Good = WriteBmp(Dib);
    TDib Out;
    // Cuts fall at nothing, inside the headers, one byte before their end, in the first pixel row
    // and just before the last byte.
    for (int Cut : {0, 10, 20, 53, 60, int(Good.size()) - 1}) EXPECT_FALSE(ReadBmp(Good.left(Cut), Out)) << Cut;
    QByteArray Huge = Good;
    // Width is the 32-bit field at offset 18, lowest byte first.
    Huge[18] = char(0xFF);
    Huge[19] = char(0xFF);
    Huge[20] = char(0xFF);
    Huge[21] = char(0x7F);  // width 2^31 - 1
    EXPECT_FALSE(ReadBmp(Huge, Out));
    QByteArray Depth = Good;
    // Offset 28 is the low byte of the bit count, and 7 is not a BMP depth.
    Depth[28] = 7;
    EXPECT_FALSE(ReadBmp(Depth, Out));
}

TEST(Bmp, OpensInAnIndependentReader) {
    QString Python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
    if (Python.isEmpty()) SKIP_MISSING() << "python3 is not installed";
    QProcess Probe;
    Probe.start(Python, {"-c", "import PIL"});
    Probe.waitForFinished(20000);
    if (Probe.exitCode() != 0) SKIP_MISSING() << "Python's imaging library is not installed";
    for (int Bits : {1, 8, 24, 32}) {
        TDib Dib;
        Dib.BitsPixel = Bits;
        Dib.Image = QImage(7, 3, QImage::Format_RGB32);
        Dib.Image.fill(qRgb(255, 255, 255));
        // The 1-bit palette has no red, so black marks the pixel there.
        Dib.Image.setPixel(2, 1, Bits == 1 ? qRgb(0, 0, 0) : qRgb(255, 0, 0));
        QString Name = QDir(TestTempFolder()).filePath(QString("test%1.bmp").arg(Bits));
        QFile F(Name);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(WriteBmp(Dib));
        // Closing flushes the data before the other process opens the file.
        F.close();
        QProcess P;
        P.start(Python, {"-c", "import sys; from PIL import Image; im = Image.open(sys.argv[1]).convert('RGB'); "
                               "print(im.size[0], im.size[1], *im.getpixel((2, 1)), *im.getpixel((0, 0)))",
                         Name});
        ASSERT_TRUE(P.waitForFinished(20000));
        EXPECT_EQ(P.exitCode(), 0) << P.readAllStandardError().toStdString();
        // Width and height, then the marked pixel and the corner as red, green, blue.
        QString Expect = Bits == 1 ? "7 3 0 0 0 255 255 255" : "7 3 255 0 0 255 255 255";
        EXPECT_EQ(QString::fromUtf8(P.readAllStandardOutput()).trimmed(), Expect) << Bits;
    }
}
