#pragma once
// Device-independent bitmaps: the Windows BMP file format (read: 1, 4, 8, 16, 24 and 32 bits, RLE4 and
// RLE8, bit fields, core and info headers of every version; write: 1, 4, 8, 24 and 32 bits, bottom-up),
// and packing of pixels to and from DIB rows.
#include "platform/graphics/Gdi.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <vector>

struct TDib {
    QImage Image;                // Format_RGB32, top-down
    int BitsPixel = 24;          // depth stored in the file
    std::vector<QRgb> Palette;   // colour table of 1, 4 and 8-bit images
    int XPelsPerMeter = 0;
    int YPelsPerMeter = 0;
};

// The most pixels a BMP file or DIB may have to be read: 8192 x 8192 (256 MB as 32-bit pixels, an A4
// page at 600 dpi with room to spare). A few kilobytes of RLE data, or a file of one bit per pixel, can
// stand for far more; larger images are refused as "BMP is too large" before anything is made.
constexpr int64_t MaxDibPixels = int64_t(8192) * 8192;

// Reads a BMP file (with its 14-byte file header); false with a reason when the data is not a
// readable BMP. A truncated or inconsistent file is refused, never read past its end; the image is made
// only once the data can fill it (RLE data: at most 255 x 255 pixels per two bytes) and when it is
// within MaxDibPixels. RLE data is decoded straight into the image.
bool ReadBmp(const QByteArray& Data, TDib& Out, QString* Error = nullptr);
// What a BMP file's headers say, checked as ReadBmp checks them but without reading the pixels: false
// with ReadBmp's reason where ReadBmp would fail before decoding. Uncompressed pixels that pass are
// decoded by ReadBmp; run-length coded ones (Rle) are checked only when decoded.
struct TBmpInfo {
    int Width = 0, Height = 0, BitsPixel = 0;
    bool Rle = false;
    // ReadBmp may still fail: the pixels are run-length coded, or the image is large enough that making
    // it may fail.
    bool MayFailToDecode() const { return Rle || int64_t(Width) * Height > (int64_t(1) << 24); }
};
bool ReadBmpInfo(const QByteArray& Data, TBmpInfo& Info, QString* Error = nullptr);
// Reads a packed DIB (BITMAPINFOHEADER or BITMAPCOREHEADER, colour table, pixels) without file header.
bool ReadPackedDib(const QByteArray& Data, TDib& Out, QString* Error = nullptr);
// Icon and cursor files (.ico, .cur). The image of the entry nearest Want pixels wide, its headers
// checked (a null array when the file has none readable), with its size and, for a cursor file, the
// hot spot of the first entry.
struct TIconImageInfo {
    int Width = 0, Height = 0;
    bool Cursor = false;
    int HotX = 0, HotY = 0;
};
QByteArray IconFileImage(const QByteArray& File, int Want, TIconImageInfo* Info = nullptr);
// Decodes such an image: the XOR plane and the AND plane (white = transparent; all black when the image
// has no AND plane). False when its pixels are not readable.
bool ReadIconImage(const QByteArray& Image, QImage& Color, QImage& Mask);
// Writes a BMP file; 1, 4 and 8-bit images use the palette given (a default one when it is empty),
// mapping each pixel to the nearest entry.
QByteArray WriteBmp(const TDib& Dib);
// The packed DIB of WriteBmp without the file header.
QByteArray WritePackedDib(const TDib& Dib);

// The default colour tables: black and white; the 16 standard colours; a 256-entry table of the 16
// standard colours, a 6x6x6 colour cube and greys.
std::vector<QRgb> DefaultPalette(int BitsPixel);
// Bytes per DIB row (rows are padded to 4 bytes).
inline int DibRowBytes(int Width, int BitsPixel) { return ((Width * BitsPixel + 31) / 32) * 4; }
// Packs one image row into DIB row bytes of the given depth (palette for 1, 4 and 8 bits).
void PackRow(const QRgb* Src, int Width, int BitsPixel, const std::vector<QRgb>& Palette, uint8_t* Dst);
// Unpacks one DIB row of the given depth.
void UnpackRow(const uint8_t* Src, int Width, int BitsPixel, const std::vector<QRgb>& Palette, QRgb* Dst,
               const uint32_t* Masks = nullptr);
