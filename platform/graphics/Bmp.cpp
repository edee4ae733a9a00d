/*
 * Turns BMP files, packed DIBs and the DIB images inside icon files into QImages and back. The
 * readers all meet in ReadDibAt, which checks header, masks, colour table and data length in file
 * order, and then decodes through DecodeRle or, row by row, through UnpackRow. With no output DIB
 * it stops after the checks, which is how ReadBmpInfo and IconFileImage use it. Writing runs the
 * other way: WritePackedDib emits header, table and rows made by PackRow, and WriteBmp puts the
 * file header in front. Nothing is kept between calls.
 */
#include "Bmp.h"

#include <cstring>
#include <limits>

namespace {

// Builds the value byte by byte, low byte first, so alignment and host byte order don't matter.
// The caller must have checked that Off + 1 lies inside D.
uint16_t Get16(const QByteArray& D, qsizetype Off) {
    return uint16_t(uint8_t(D[Off]) | (uint8_t(D[Off + 1]) << 8));
}
// Each byte is widened to uint32_t before its shift; as an int, a top byte of 0x80 or more would
// not fit after moving up 24 bits.
uint32_t Get32(const QByteArray& D, qsizetype Off) {
    return uint32_t(uint8_t(D[Off])) | (uint32_t(uint8_t(D[Off + 1])) << 8) | (uint32_t(uint8_t(D[Off + 2])) << 16) |
           (uint32_t(uint8_t(D[Off + 3])) << 24);
}
void Put16(QByteArray& D, uint16_t V) {
    D.append(char(V & 0xFF));
    D.append(char(V >> 8));
}
void Put32(QByteArray& D, uint32_t V) {
    for (int I = 0; I < 4; ++I) D.append(char((V >> (8 * I)) & 0xFF));
}

// Returns false in each case, so a failed check can store its reason and leave in one statement. E
// may be null when the caller wants no reason.
bool Fail(QString* E, const char* Why) {
    if (E) *E = QString::fromLatin1(Why);
    return false;
}

// Picks the entry with the smallest squared RGB distance. The strict comparison gives ties to the
// lowest index, and an empty palette yields 0. The largest distance, 3 * 255 * 255 = 195075, fits
// a long of 32 bits.
int Nearest(const std::vector<QRgb>& Pal, QRgb C) {
    int Best = 0;
    long BestD = std::numeric_limits<long>::max();
    for (size_t I = 0; I < Pal.size(); ++I) {
        long DR = qRed(Pal[I]) - qRed(C), DG = qGreen(Pal[I]) - qGreen(C), DB = qBlue(Pal[I]) - qBlue(C);
        long D = DR * DR + DG * DG + DB * DB;
        if (D < BestD) {
            BestD = D;
            Best = int(I);
            if (D == 0) break;
        }
    }
    return Best;
}

int MaskShift(uint32_t M) {
    int S = 0;
    // Without this exit a zero mask would keep the loop below running forever. For 0x7C00 the
    // result is 10.
    if (!M) return 0;
    while (!(M & 1)) {
        M >>= 1;
        ++S;
    }
    return S;
}
int MaskBits(uint32_t M) {
    int N = 0;
    while (M) {
        N += M & 1;
        M >>= 1;
    }
    return N;
}
// Extracts one colour channel and scales it to 0..255. Masks of 8 bits or more keep their top 8
// bits; narrower ones are scaled with rounding, so that full intensity becomes 255. With mask
// 0x7C00, a 5-bit value of 16 gives (16 * 255 + 15) / 31 = 132. An empty mask gives 0, which also
// keeps the divisor from being zero.
uint8_t Channel(uint32_t V, uint32_t M) {
    if (!M) return 0;
    uint32_t X = (V & M) >> MaskShift(M);
    int Bits = MaskBits(M);
    if (Bits >= 8) return uint8_t(X >> (Bits - 8));
    return uint8_t((X * 255 + ((1u << Bits) - 1) / 2) / ((1u << Bits) - 1));
}

// Decodes RLE8/RLE4 data straight into the image (rows stored bottom-up); pixels the data leaves out
// keep colour 0 of the table.
bool DecodeRle(const QByteArray& D, qsizetype Off, qsizetype End, int Bits, const std::vector<QRgb>& Pal, QImage& Img) {
    const int W = Img.width(), H = Img.height();
    // Pal must not be empty; ReadDibAt pads it to at least 1 << Bits entries. The fill comes first
    // because deltas, short lines and an early end skip pixels without writing them.
    Img.fill(0xFF000000u | Pal[0]);
    uchar* Bits0 = Img.bits();
    const qsizetype Stride = Img.bytesPerLine();
    int64_t X = 0, Y = 0;  // moves may carry them far past the image
    QRgb* Row = reinterpret_cast<QRgb*>(Bits0 + Stride * (H - 1));
    auto Put = [&](uint8_t V) {
        // X advances even when the pixel is dropped, so later positions on the line stay true to
        // the data.
        if (X < W) Row[X] = 0xFF000000u | Pal[V % Pal.size()];
        ++X;
    };
    // Y counts up from the bottom scan line. Past the top Row becomes null, and the loop condition
    // on Y ends decoding before it could be used.
    auto NextRow = [&] { Row = Y < H ? reinterpret_cast<QRgb*>(Bits0 + Stride * (H - 1 - Y)) : nullptr; };
    qsizetype P = Off;
    // Each turn needs a whole two-byte code, so a single trailing byte is ignored. Data that ends
    // without an end-of-bitmap code still counts as success.
    while (P + 1 < End && Y < H) {
        uint8_t N = uint8_t(D[P]), V = uint8_t(D[P + 1]);
        P += 2;
        if (N > 0) {
            // Pixels past the row's end are dropped, as a run never wraps.
            const int Count = int(std::min<int64_t>(N, std::max<int64_t>(0, W - X)));
            // A 4-bit run alternates the two halves of V, high half first: V = 0x12 with N = 3
            // draws 1, 2, 1.
            for (int I = 0; I < Count; ++I) Put(Bits == 8 ? V : uint8_t(I % 2 == 0 ? V >> 4 : V & 15));
            X += N - Count;
            continue;
        }
        if (V == 0) {  // end of line
            X = 0;
            ++Y;
            NextRow();
        } else if (V == 1) {  // end of bitmap
            return true;
        } else if (V == 2) {  // delta
            if (P + 1 >= End) return false;
            // A delta moves relative to the current position, and X is not reset as it is at an
            // end of line.
            X += uint8_t(D[P]);
            Y += uint8_t(D[P + 1]);
            P += 2;
            NextRow();
        } else {  // absolute run of V pixels
            // Two 4-bit pixels share a byte and an odd count rounds up: V = 5 takes 3 bytes.
            int Bytes = Bits == 8 ? V : (V + 1) / 2;
            if (P + Bytes > End) return false;
            for (int I = 0; I < V; ++I) {
                // The rest of the run lies beyond the row. X still counts it, and P below skips
                // the run's bytes whether or not they were drawn.
                if (X >= W) {
                    X += V - I;
                    break;
                }
                uint8_t B = uint8_t(D[P + (Bits == 8 ? I : I / 2)]);
                Put(Bits == 8 ? B : uint8_t(I % 2 == 0 ? B >> 4 : B & 15));
            }
            // Absolute runs are padded to an even number of bytes, so 3 bytes of pixels advance P
            // by 4. Without this the next code would be read from the padding.
            P += (Bytes + 1) & ~1;
        }
    }
    return true;
}

// Out null: the headers are only checked. Height (not 0) stands for the header's height: an icon image
// is a DIB of twice its height, the colour plane read alone.
bool ReadDibAt(const QByteArray& D, qsizetype HeaderOff, qsizetype PixelOff, TDib* Out, QString* E, int Height = 0,
              TBmpInfo* Info = nullptr) {
    const qsizetype Size = D.size();
    // 12 bytes is the shortest header accepted and covers the fields read in the core branch; the
    // longer form is checked again once its stated size is known.
    if (HeaderOff + 12 > Size) return Fail(E, "BMP header is truncated");
    uint32_t HSize = Get32(D, HeaderOff);
    int W, H, Bits;
    uint32_t Compression = BI_RGB, ClrUsed = 0;
    int XPM = 0, YPM = 0;
    // The core header has 16-bit sizes, 3-byte colour entries and no compression, resolution or
    // colour count, so those keep their defaults.
    bool Core = HSize == 12;
    if (Core) {
        W = Get16(D, HeaderOff + 4);
        H = Height ? Height : int16_t(Get16(D, HeaderOff + 6));
        Bits = Get16(D, HeaderOff + 10);
    } else {
        if (HSize < 40 || HeaderOff + qsizetype(HSize) > Size) return Fail(E, "BMP header is truncated");
        W = int32_t(Get32(D, HeaderOff + 4));
        H = Height ? Height : int32_t(Get32(D, HeaderOff + 8));
        Bits = Get16(D, HeaderOff + 14);
        Compression = Get32(D, HeaderOff + 16);
        XPM = int32_t(Get32(D, HeaderOff + 24));
        YPM = int32_t(Get32(D, HeaderOff + 28));
        ClrUsed = Get32(D, HeaderOff + 32);
    }
    bool TopDown = H < 0;
    // This must come before std::abs, since the smallest int has no positive counterpart.
    if (H == std::numeric_limits<int>::min()) return Fail(E, "BMP size is invalid");
    H = std::abs(H);
    // The limit also keeps the int arithmetic of DibRowBytes in range: 32768 pixels of 32 bits are
    // 1048576 bits.
    if (W <= 0 || H <= 0 || W > 32768 || H > 32768) return Fail(E, "BMP size is invalid");
    if (Bits != 1 && Bits != 4 && Bits != 8 && Bits != 16 && Bits != 24 && Bits != 32)
        return Fail(E, "BMP depth is not supported");
    if (Compression != BI_RGB && Compression != BI_BITFIELDS && Compression != BI_RLE8 && Compression != BI_RLE4)
        return Fail(E, "BMP compression is not supported");
    if ((Compression == BI_RLE8 && Bits != 8) || (Compression == BI_RLE4 && Bits != 4) ||
        (Compression == BI_BITFIELDS && Bits != 16 && Bits != 32))
        return Fail(E, "BMP compression does not match its depth");
    // DecodeRle fills rows from the bottom only, so a run-length coded image with negative height
    // is refused.
    if (TopDown && (Compression == BI_RLE8 || Compression == BI_RLE4)) return Fail(E, "BMP size is invalid");
    // P walks over what follows the header, first any separate masks and then the colour table,
    // and ends where the pixels start if no offset is given.
    qsizetype P = HeaderOff + HSize;
    uint32_t Masks[3] = {0, 0, 0};
    if (Compression == BI_BITFIELDS) {
        // Headers of 52 bytes and more hold the masks; shorter ones are followed by them.
        if (HSize < 52) {
            if (P + 12 > Size) return Fail(E, "BMP header is truncated");
            for (int I = 0; I < 3; ++I) Masks[I] = Get32(D, P + 4 * I);
            P += 12;
        } else {
            for (int I = 0; I < 3; ++I) Masks[I] = Get32(D, HeaderOff + 40 + 4 * I);
        }
    } else if (Bits == 16) {
        // Uncompressed 16-bit pixels are 5-5-5: red in bits 10 to 14, green in 5 to 9, blue in 0
        // to 4.
        Masks[0] = 0x7C00;
        Masks[1] = 0x03E0;
        Masks[2] = 0x001F;
    } else if (Bits == 32 || Bits == 24) {
        Masks[0] = 0xFF0000;
        Masks[1] = 0x00FF00;
        Masks[2] = 0x0000FF;
    }
    std::vector<QRgb> Pal;
    if (Bits <= 8) {
        // A colour count of zero means a full table, 2 entries for 1 bit up to 256 for 8 bits.
        uint32_t N = ClrUsed ? ClrUsed : (1u << Bits);
        if (N > 256) return Fail(E, "BMP colour table is too large");
        int Entry = Core ? 3 : 4;
        if (P + qsizetype(N) * Entry > Size) return Fail(E, "BMP colour table is truncated");
        for (uint32_t I = 0; I < N; ++I) {
            qsizetype Q = P + qsizetype(I) * Entry;
            Pal.push_back(qRgb(uint8_t(D[Q + 2]), uint8_t(D[Q + 1]), uint8_t(D[Q])));
        }
        // P passes only the entries stored in the data. The black ones added next bring the table
        // to 1 << Bits, so a pixel index has an entry of its own: an 8-bit image with 10 stored
        // colours moves P by 40 but ends with 256 entries.
        P += qsizetype(N) * Entry;
        while (Pal.size() < (1u << Bits)) Pal.push_back(qRgb(0, 0, 0));
    }
    // A negative offset means the pixels directly follow the table, as in packed DIBs and icon
    // images.
    if (PixelOff < 0) PixelOff = P;
    if (PixelOff > Size) return Fail(E, "BMP pixel data is truncated");
    // The data must be able to fill the image before the image is made. Two bytes of RLE describe at
    // most 255 x 255 pixels (a run of 255, or a move of up to 255 columns and rows): an image beyond
    // what its data can reach is damage, not a bitmap worth gigabytes.
    const bool Rle = Compression == BI_RLE8 || Compression == BI_RLE4;
    const qsizetype RowBytes = DibRowBytes(W, Bits);
    if (Rle) {
        if (int64_t(W) * H > int64_t(255) * 255 * ((Size - PixelOff) / 2 + 1))
            return Fail(E, "BMP pixel data is too short for its size");
    } else if (PixelOff + RowBytes * H > Size) {
        return Fail(E, "BMP pixel data is truncated");
    }
    // Data that can fill the image may still stand for far more pixels than it holds.
    if (int64_t(W) * H > MaxDibPixels) return Fail(E, "BMP is too large");
    // Filled only after the checks have passed. H is already positive here, whichever way the rows
    // run.
    if (Info) *Info = TBmpInfo{W, H, Bits, Rle};
    if (!Out) return true;
    Out->Image = QImage(W, H, QImage::Format_RGB32);
    // QImage reports a failed allocation as a null image.
    if (Out->Image.isNull()) return Fail(E, "BMP is too large");
    Out->BitsPixel = Bits;
    Out->Palette = Bits <= 8 ? Pal : std::vector<QRgb>();
    Out->XPelsPerMeter = XPM;
    Out->YPelsPerMeter = YPM;
    uchar* Bits0 = Out->Image.bits();
    const qsizetype Stride = Out->Image.bytesPerLine();
    if (Rle) {
        // By now Out holds the new image, perhaps partly drawn, so callers must go by the result
        // and not by the contents of Out.
        if (!DecodeRle(D, PixelOff, Size, Bits, Pal, Out->Image)) return Fail(E, "BMP pixel data is truncated");
        return true;
    }
    for (int Y = 0; Y < H; ++Y) {
        const uint8_t* Src = reinterpret_cast<const uint8_t*>(D.constData() + PixelOff + RowBytes * Y);
        QRgb* Row = reinterpret_cast<QRgb*>(Bits0 + Stride * (TopDown ? Y : H - 1 - Y));
        UnpackRow(Src, W, Bits, Pal, Row, Masks);
    }
    return true;
}

}  // namespace

// Depths other than 1 and 4 get 256 entries: 16 standard colours, 6 * 6 * 6 = 216 cube colours in
// steps of 51, and 24 greys from 8 to 238.
std::vector<QRgb> DefaultPalette(int BitsPixel) {
    static const QRgb Std16[16] = {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
                                   qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
                                   qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
                                   qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    if (BitsPixel == 1) return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    std::vector<QRgb> P(Std16, Std16 + 16);
    if (BitsPixel == 4) return P;
    for (int R = 0; R < 6; ++R)
        for (int G = 0; G < 6; ++G)
            for (int B = 0; B < 6; ++B) P.push_back(qRgb(R * 51, G * 51, B * 51));
    for (int I = 0; P.size() < 256; ++I) P.push_back(qRgb(8 + I * 10, 8 + I * 10, 8 + I * 10));
    return P;
}

void PackRow(const QRgb* Src, int Width, int BitsPixel, const std::vector<QRgb>& Palette, uint8_t* Dst) {
    // Dst must have room for a full padded row. Clearing it zeroes the padding and is needed for 1
    // and 4 bits, where pixels are ORed into shared bytes.
    std::memset(Dst, 0, size_t(DibRowBytes(Width, BitsPixel)));
    switch (BitsPixel) {
    case 1:
    case 4:
    case 8: {
        // Consecutive equal pixels are common; remember the last match.
        QRgb Last = 0;
        // -1 marks that nothing has been matched yet, so the initial value of Last is not mistaken
        // for a colour already looked up.
        int LastIdx = -1;
        for (int X = 0; X < Width; ++X) {
            QRgb C = Src[X] | 0xFF000000u;
            int I;
            if (LastIdx >= 0 && C == Last) I = LastIdx;
            else I = Nearest(Palette, C), Last = C, LastIdx = I;
            // The leftmost pixel takes the highest bits of its byte. At 4 bits, X = 5 lands in the
            // low half of byte 2; at 1 bit, X = 10 sets 0x20 in byte 1.
            if (BitsPixel == 8) Dst[X] = uint8_t(I);
            else if (BitsPixel == 4) Dst[X / 2] |= uint8_t((I & 15) << (X % 2 == 0 ? 4 : 0));
            else if (I & 1) Dst[X / 8] |= uint8_t(0x80 >> (X % 8));
        }
        break;
    }
    case 16:
        for (int X = 0; X < Width; ++X) {
            // Drops the low 3 bits of each channel to reach 5-5-5: red 255, green 128, blue 64
            // become 31, 16, 8 and pack to 0x7E08.
            uint16_t V = uint16_t(((qRed(Src[X]) >> 3) << 10) | ((qGreen(Src[X]) >> 3) << 5) | (qBlue(Src[X]) >> 3));
            Dst[2 * X] = uint8_t(V);
            Dst[2 * X + 1] = uint8_t(V >> 8);
        }
        break;
    case 24:
        for (int X = 0; X < Width; ++X) {
            Dst[3 * X] = uint8_t(qBlue(Src[X]));
            Dst[3 * X + 1] = uint8_t(qGreen(Src[X]));
            Dst[3 * X + 2] = uint8_t(qRed(Src[X]));
        }
        break;
    default:
        for (int X = 0; X < Width; ++X) {
            Dst[4 * X] = uint8_t(qBlue(Src[X]));
            Dst[4 * X + 1] = uint8_t(qGreen(Src[X]));
            Dst[4 * X + 2] = uint8_t(qRed(Src[X]));
            Dst[4 * X + 3] = 0;
        }
        break;
    }
}

// Expands one row into opaque pixels, wrapping palette indexes at the table's size. Masks matter
// only for 16 and 32 bits; when they are null or all zero, the usual 5-5-5 or 8-8-8 layout
// applies.
void UnpackRow(const uint8_t* Src, int Width, int BitsPixel, const std::vector<QRgb>& Palette, QRgb* Dst,
               const uint32_t* Masks) {
    auto Pal = [&](unsigned I) -> QRgb {
        // With no palette, index 0 is black and any other index white.
        if (Palette.empty()) return I ? 0xFFFFFFFFu : 0xFF000000u;
        return 0xFF000000u | Palette[I % Palette.size()];
    };
    static const uint32_t Mask16[3] = {0x7C00, 0x03E0, 0x001F};
    static const uint32_t Mask32[3] = {0xFF0000, 0x00FF00, 0x0000FF};
    switch (BitsPixel) {
    case 1:
        for (int X = 0; X < Width; ++X) Dst[X] = Pal((Src[X / 8] >> (7 - X % 8)) & 1);
        break;
    case 4:
        for (int X = 0; X < Width; ++X) Dst[X] = Pal(X % 2 == 0 ? Src[X / 2] >> 4 : Src[X / 2] & 15);
        break;
    case 8:
        for (int X = 0; X < Width; ++X) Dst[X] = Pal(Src[X]);
        break;
    case 16: {
        const uint32_t* M = Masks && (Masks[0] | Masks[1] | Masks[2]) ? Masks : Mask16;
        for (int X = 0; X < Width; ++X) {
            uint32_t V = uint32_t(Src[2 * X]) | (uint32_t(Src[2 * X + 1]) << 8);
            Dst[X] = qRgb(Channel(V, M[0]), Channel(V, M[1]), Channel(V, M[2]));
        }
        break;
    }
    case 24:
        for (int X = 0; X < Width; ++X) Dst[X] = qRgb(Src[3 * X + 2], Src[3 * X + 1], Src[3 * X]);
        break;
    default: {
        const uint32_t* M = Masks && (Masks[0] | Masks[1] | Masks[2]) ? Masks : Mask32;
        for (int X = 0; X < Width; ++X) {
            uint32_t V = uint32_t(Src[4 * X]) | (uint32_t(Src[4 * X + 1]) << 8) | (uint32_t(Src[4 * X + 2]) << 16) |
                         (uint32_t(Src[4 * X + 3]) << 24);
            Dst[X] = qRgb(Channel(V, M[0]), Channel(V, M[1]), Channel(V, M[2]));
        }
        break;
    }
    }
}

namespace {
bool ReadBmpFile(const QByteArray& Data, TDib* Out, TBmpInfo* Info, QString* Error) {
    // The length test comes first so that the signature bytes and the offset at byte 10 can be
    // read: 14 bytes of file header plus the shortest DIB header.
    if (Data.size() < 14 + 12 || Data[0] != 'B' || Data[1] != 'M') return Fail(Error, "Not a BMP file");
    uint32_t PixelOff = Get32(Data, 10);
    if (PixelOff >= uint32_t(Data.size())) return Fail(Error, "BMP pixel data is truncated");
    return ReadDibAt(Data, 14, qsizetype(PixelOff), Out, Error, 0, Info);
}
}  // namespace

bool ReadBmp(const QByteArray& Data, TDib& Out, QString* Error) { return ReadBmpFile(Data, &Out, nullptr, Error); }

// The null output makes ReadDibAt return once the headers and data length are checked, before an
// image is allocated. Info is left alone on failure.
bool ReadBmpInfo(const QByteArray& Data, TBmpInfo& Info, QString* Error) {
    return ReadBmpFile(Data, nullptr, &Info, Error);
}

bool ReadPackedDib(const QByteArray& Data, TDib& Out, QString* Error) { return ReadDibAt(Data, 0, -1, &Out, Error); }

QByteArray IconFileImage(const QByteArray& File, int Want, TIconImageInfo* Info) {
    const qsizetype Size = File.size();
    // The directory must start with 0, then type 1 (icon) or 2 (cursor), then a nonzero number of
    // entries.
    if (Size < 6 || Get16(File, 0) != 0 || (Get16(File, 2) != 1 && Get16(File, 2) != 2) || Get16(File, 4) == 0)
        return QByteArray();
    const int Count = Get16(File, 4);
    int Best = -1, BestScore = std::numeric_limits<int>::max();
    for (int I = 0; I < Count; ++I) {
        const qsizetype E = 6 + qsizetype(I) * 16;
        // A directory cut short is not an error in itself; the complete entries before the cut
        // still compete.
        if (E + 16 > Size) break;
        // The width is stored in one byte, where 0 stands for 256.
        const int W = uint8_t(File[E]) ? uint8_t(File[E]) : 256;
        const int Score = std::abs(W - Want);
        // Equal distances keep the earlier entry: wanting 32 with widths 16 and 48 on offer takes
        // whichever is listed first.
        if (Score < BestScore) BestScore = Score, Best = I;
    }
    if (Best < 0) return QByteArray();
    const qsizetype E = 6 + qsizetype(Best) * 16;
    const int64_t Bytes = Get32(File, E + 8), Offset = Get32(File, E + 12);
    // Both values are 64-bit here, so the sum of two 32-bit fields cannot wrap around and pass the
    // test.
    if (Bytes <= 40 || Offset + Bytes > Size) return QByteArray();
    QByteArray Img(File.constData() + Offset, qsizetype(Bytes));  // a copy: File may be borrowed bytes
    // A DIB of double height: the XOR plane above the AND plane, both bottom-up.
    const int32_t W = int32_t(Get32(Img, 4)), H2 = int32_t(Get32(Img, 8));
    // H2 counts both planes, so the image itself is 1 to 256 rows high. PNG entries end here too:
    // their signature read as a width is far above 256.
    if (W <= 0 || W > 256 || H2 < 2 || H2 > 512) return QByteArray();
    // Only the colour plane is checked, at half the stored height. A missing AND plane is left to
    // ReadIconImage, which accepts it.
    if (!ReadDibAt(Img, 0, -1, nullptr, nullptr, H2 / 2)) return QByteArray();
    if (Info) {
        Info->Width = W;
        Info->Height = H2 / 2;
        // A cursor file keeps its hot spot where an icon file has planes and bits (the first entry's).
        Info->Cursor = Get16(File, 2) == 2 && Size >= 22;
        Info->HotX = Info->Cursor ? Get16(File, 10) : 0;
        Info->HotY = Info->Cursor ? Get16(File, 12) : 0;
    }
    return Img;
}

// Decodes the colour plane through ReadDibAt and reads the AND plane itself. Both outputs are
// assigned only after the colour plane has decoded, so they are untouched when the result is
// false.
bool ReadIconImage(const QByteArray& Img, QImage& Color, QImage& Mask) {
    if (Img.size() < 40) return false;
    const int W = int32_t(Get32(Img, 4)), H = int32_t(Get32(Img, 8)) / 2;
    TDib Dib;
    if (W <= 0 || H <= 0 || !ReadDibAt(Img, 0, -1, &Dib, nullptr, H)) return false;
    const int Bits = Get16(Img, 14);
    int PalCount = Bits <= 8 ? (1 << Bits) : 0;
    // The low 16 bits are enough for the depths that use this, as ReadDibAt has already refused
    // tables of more than 256 entries.
    const int ClrUsed = Get16(Img, 32);
    if (Bits <= 8 && ClrUsed) PalCount = ClrUsed;
    // The AND plane follows header, table and colour plane. For 32 x 32 at 4 bits that is 40 + 64
    // + 16 * 32 = 616, with 4 bytes for each mask row.
    const qsizetype AndOff = 40 + qsizetype(PalCount) * 4 + qsizetype(DibRowBytes(W, Bits)) * H;
    const int AndRow = DibRowBytes(W, 1);
    Mask = QImage(W, H, QImage::Format_RGB32);
    if (AndOff + qsizetype(AndRow) * H <= Img.size()) {
        for (int Y = 0; Y < H; ++Y) {
            const uint8_t* Src = reinterpret_cast<const uint8_t*>(Img.constData() + AndOff + qsizetype(AndRow) * (H - 1 - Y));
            QRgb* Row = reinterpret_cast<QRgb*>(Mask.scanLine(Y));
            for (int X = 0; X < W; ++X) Row[X] = ((Src[X / 8] >> (7 - X % 8)) & 1) ? 0xFFFFFFFFu : 0xFF000000u;
        }
    } else {
        Mask.fill(0xFF000000u);  // no AND plane: opaque
    }
    Color = std::move(Dib.Image);
    return true;
}

QByteArray WritePackedDib(const TDib& Dib) {
    // PackRow reads scan lines as QRgb values, so other formats are converted first.
    const QImage Img = Dib.Image.format() == QImage::Format_RGB32 ? Dib.Image : Dib.Image.convertToFormat(QImage::Format_RGB32);
    int Bits = Dib.BitsPixel;
    if (Bits != 1 && Bits != 4 && Bits != 8 && Bits != 16 && Bits != 24 && Bits != 32) Bits = 24;
    std::vector<QRgb> Pal;
    if (Bits <= 8) {
        Pal = Dib.Palette.empty() ? DefaultPalette(Bits) : Dib.Palette;
        // The table gets exactly 1 << Bits entries, padded with black or cut. Without the cut,
        // Nearest could return an index such as 17 for a 4-bit image, which PackRow would store as
        // 1.
        Pal.resize(size_t(1) << Bits, qRgb(0, 0, 0));
    }
    const int W = Img.width(), H = Img.height(), RowBytes = DibRowBytes(W, Bits);
    QByteArray D;
    Put32(D, 40);
    Put32(D, uint32_t(W));
    // A positive height declares bottom-up rows and must agree with the loop below, which starts
    // at the last scan line.
    Put32(D, uint32_t(H));
    Put16(D, 1);
    Put16(D, uint16_t(Bits));
    Put32(D, BI_RGB);
    Put32(D, uint32_t(RowBytes * H));
    Put32(D, uint32_t(Dib.XPelsPerMeter));
    Put32(D, uint32_t(Dib.YPelsPerMeter));
    // WriteBmp reads this count back at offset 32, so the fields before it must keep their sizes
    // and order.
    Put32(D, uint32_t(Pal.size()));
    Put32(D, 0);
    for (QRgb C : Pal) {
        D.append(char(qBlue(C)));
        D.append(char(qGreen(C)));
        D.append(char(qRed(C)));
        D.append(char(0));
    }
    std::vector<uint8_t> Row(static_cast<size_t>(RowBytes));
    for (int Y = H - 1; Y >= 0; --Y) {
        PackRow(reinterpret_cast<const QRgb*>(Img.constScanLine(Y)), W, Bits, Pal, Row.data());
        D.append(reinterpret_cast<const char*>(Row.data()), RowBytes);
    }
    return D;
}

QByteArray WriteBmp(const TDib& Dib) {
    QByteArray Packed = WritePackedDib(Dib);
    uint32_t PalSize = Get32(Packed, 32) * 4;
    QByteArray D;
    D.append('B');
    D.append('M');
    Put32(D, uint32_t(14 + Packed.size()));
    Put16(D, 0);
    Put16(D, 0);
    // The pixels start after both headers and the table: 14 + 40 + 1024 = 1078 for 8 bits, and 54
    // when there is no table.
    Put32(D, 14 + 40 + PalSize);
    D.append(Packed);
    return D;
}
