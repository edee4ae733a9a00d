// Bitmaps, DIB transfers and the ROP3 bit transfers.
#include "Bmp.h"
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Raster;

namespace {

// The pixels are stored as 32-bit RGB whatever Bits says; Bits is only recorded as the bitmap's
// nominal depth. Sides below 1 are raised to 1, and the image starts opaque black. If the image
// cannot be allocated, the object is deleted before it is registered and the result is nullptr.
HBITMAP NewBitmap(int W, int H, int Bits) {
    auto* B = new TGdiBitmap;
    B->Image = QImage(std::max(W, 1), std::max(H, 1), QImage::Format_RGB32);
    if (B->Image.isNull()) {
        delete B;
        return nullptr;
    }
    B->Image.fill(Bits == 1 ? 0xFF000000u : 0xFF000000u);
    B->BitsPixel = Bits;
    Gdi::Register(B);
    return B;
}

// Each side may be 1 to 65536 and the area at most 2^28 pixels, which is 1 GiB at four bytes each:
// 65536 x 4096 just passes, 65536 x 4097 does not. The product is taken in 64 bits because 65536 x
// 65536 overflows an int.
bool SaneSize(int W, int H) { return W > 0 && H > 0 && W <= 65536 && H <= 65536 && int64_t(W) * H <= (int64_t(1) << 28); }

}  // namespace

// A zero side gives a 1 x 1 monochrome bitmap, not a failure. With Bits null the new bitmap stays
// black; otherwise every row is unpacked into 32-bit pixels and the requested depth stays as a
// label in BitsPixel.
HBITMAP CreateBitmap(int Width, int Height, UINT Planes, UINT BitsPerPixel, const void* Bits) {
    if (Width == 0 || Height == 0) return NewBitmap(1, 1, 1);
    if (!SaneSize(Width, Height) || Planes != 1) return nullptr;
    int Depth = int(BitsPerPixel);
    if (Depth != 1 && Depth != 4 && Depth != 8 && Depth != 16 && Depth != 24 && Depth != 32) return nullptr;
    HBITMAP B = NewBitmap(Width, Height, Depth == 1 ? 1 : 32);
    if (!B) return nullptr;
    B->BitsPixel = Depth;
    if (Bits) {
        // Device-dependent rows are padded to 16 bits.
        int RowBytes = ((Width * Depth + 15) / 16) * 2;
        std::vector<QRgb> Pal = Depth <= 8 ? DefaultPalette(Depth) : std::vector<QRgb>();
        // A device row can be shorter than a DIB row of the same width: 10 pixels at 1 bit take
        // (10 + 15) / 16 * 2 = 2 bytes, while a DIB row takes 4. Copying into Row hands UnpackRow
        // a buffer of the full DIB length.
        std::vector<uint8_t> Row(static_cast<size_t>(DibRowBytes(Width, Depth)));
        for (int Y = 0; Y < Height; ++Y) {
            std::memcpy(Row.data(), static_cast<const uint8_t*>(Bits) + size_t(RowBytes) * size_t(Y), size_t(RowBytes));
            UnpackRow(Row.data(), Width, Depth, Pal, reinterpret_cast<QRgb*>(B->Image.scanLine(Y)));
        }
    }
    return B;
}

// The DC is looked up before the zero-size case, so a DC that cannot be resolved gives nullptr
// even for an empty size.
HBITMAP CreateCompatibleBitmap(HDC Dc, int Width, int Height) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return nullptr;
    if (Width == 0 || Height == 0) return NewBitmap(1, 1, 1);
    if (!SaneSize(Width, Height)) return nullptr;
    // A memory DC makes bitmaps like the one it holds: monochrome while its default bitmap is selected.
    HBITMAP B = NewBitmap(Width, Height, D->MonoSurface() ? 1 : 32);
    return B;
}

// Depth 1 changes the pixels, reducing each to pure black or white; any other depth is only
// recorded. The caller's image is left as it was.
HBITMAP CreateBitmapFromImage(const QImage& Image, int BitsPerPixel) {
    if (Image.isNull()) return nullptr;
    auto* B = new TGdiBitmap;
    B->Image = Image.convertToFormat(QImage::Format_RGB32);
    B->BitsPixel = BitsPerPixel;
    if (BitsPerPixel == 1)
        for (int Y = 0; Y < B->Image.height(); ++Y) {
            // The non-const scanLine detaches the image first, so thresholding in place cannot
            // reach pixel data still shared with the caller's QImage.
            QRgb* Row = reinterpret_cast<QRgb*>(B->Image.scanLine(Y));
            for (int X = 0; X < B->Image.width(); ++X)
                Row[X] = Gdi::ToMono(QRgbToColorRef(Row[X])) ? 0xFFFFFFFFu : 0xFF000000u;
        }
    Gdi::Register(B);
    return B;
}

// The pointer leads into the bitmap object itself: writing through it changes the bitmap, the
// caller must not delete it, and it is valid only as long as the bitmap lives.
QImage* BitmapImage(HBITMAP Bitmap) {
    TGdiBitmap* B = Gdi::Bitmap(Bitmap);
    return B ? &B->Image : nullptr;
}

// False has two meanings here: a colour bitmap, or a handle that does not resolve to a bitmap.
bool BitmapIsMonochrome(HBITMAP Bitmap) {
    TGdiBitmap* B = Gdi::Bitmap(Bitmap);
    return B && B->Mono();
}

// Reports the separately stored Dimension, not the width and height of the image in pixels.
BOOL GetBitmapDimensionEx(HBITMAP Bitmap, TSize* Size) {
    TGdiBitmap* B = Gdi::Bitmap(Bitmap);
    if (!B || !Size) return FALSE;
    *Size = B->Dimension;
    return TRUE;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* Info, UINT Usage, void** Bits, void*, DWORD) {
    if (!Info) return nullptr;
    const BITMAPINFOHEADER& H = Info->bmiHeader;
    int W = H.biWidth, Ht = std::abs(H.biHeight);
    if (!SaneSize(W, Ht)) return nullptr;
    int Depth = H.biBitCount;
    if (Depth != 1 && Depth != 4 && Depth != 8 && Depth != 16 && Depth != 24 && Depth != 32) return nullptr;
    HBITMAP B = NewBitmap(W, Ht, Depth);
    if (!B) return nullptr;
    B->DIBSection = true;
    if (Depth <= 8 && Usage == DIB_RGB_COLORS) {
        // A biClrUsed of 0 means the full table for the depth, for example 1 << 4 = 16 entries at
        // 4 bits. The loop below also stops at 256, whatever count the header gives.
        int N = H.biClrUsed ? int(H.biClrUsed) : (1 << Depth);
        for (int I = 0; I < N && I < 256; ++I) {
            const RGBQUAD& Q = Info->bmiColors[I];
            B->Palette.push_back(qRgb(Q.rgbRed, Q.rgbGreen, Q.rgbBlue));
        }
    }
    // The order of the two entries counts: black then white keeps the depth at 1, while white then
    // black is treated as colour as well, since its indexes mean the opposite.
    if (Depth == 1 && B->Palette.size() == 2 && !(B->Palette[0] == qRgb(0, 0, 0) && B->Palette[1] == qRgb(255, 255, 255)))
        B->BitsPixel = 8;  // a two-colour table other than black and white is a colour bitmap
    if (Bits) *Bits = B->Image.bits();
    return B;
}

// Works in three ways. A zero biBitCount fills in the header alone; a null Bits fills in the
// colour table and image size; otherwise rows are packed into Bits. The first two return the
// bitmap's height, the last the number of rows written.
int GetDIBits(HDC Dc, HBITMAP Bitmap, UINT Start, UINT Lines, void* Bits, BITMAPINFO* Info, UINT) {
    TGdiBitmap* B = Gdi::Bitmap(Bitmap);
    if (!Gdi::DC(Dc) || !B || !Info) return 0;
    BITMAPINFOHEADER& H = Info->bmiHeader;
    int W = B->Image.width(), Ht = B->Image.height();
    if (H.biBitCount == 0) {
        // Only the description is asked for.
        H.biWidth = W;
        H.biHeight = Ht;
        H.biPlanes = 1;
        // The header reports just two depths, 1 or 32, because the pixels are held as 32-bit
        // whatever the nominal depth. It must be set before biSizeImage, which is computed from
        // it: 10 x 3 pixels at 32 bits give 40 * 3 = 120 bytes.
        H.biBitCount = WORD(B->BitsPixel == 1 ? 1 : 32);
        H.biCompression = BI_RGB;
        H.biSizeImage = DWORD(DibRowBytes(W, H.biBitCount) * Ht);
        return Ht;
    }
    int Depth = H.biBitCount;
    if (Depth != 1 && Depth != 4 && Depth != 8 && Depth != 16 && Depth != 24 && Depth != 32) return 0;
    std::vector<QRgb> Pal;
    if (Depth <= 8) {
        // The bitmap's own table is used only if it has exactly as many entries as the requested
        // depth, such as 256 at 8 bits; otherwise the default one serves. The same table goes to
        // the caller and to PackRow, so that the packed indexes match the colours returned.
        Pal = (Depth == 1 && B->Mono()) ? DefaultPalette(1) : (B->Palette.size() == (1u << Depth) ? B->Palette : DefaultPalette(Depth));
        for (size_t I = 0; I < Pal.size(); ++I)
            Info->bmiColors[I] = RGBQUAD{BYTE(qBlue(Pal[I])), BYTE(qGreen(Pal[I])), BYTE(qRed(Pal[I])), 0};
    }
    H.biSizeImage = DWORD(DibRowBytes(W, Depth) * Ht);
    if (!Bits) return Ht;
    bool TopDown = H.biHeight < 0;
    // The row length follows the bitmap's own width, so the buffer must be sized for that width.
    int RowBytes = DibRowBytes(W, Depth);
    int Done = 0;
    for (UINT L = 0; L < Lines; ++L) {
        int DibRow = int(Start + L);
        if (DibRow >= Ht) break;
        // Scan lines of a bottom-up DIB count from the lowest row. With a height of 10 and Start
        // 2, the first line comes from Y = 7, or from Y = 2 when top-down. It is stored at the
        // beginning of Bits in both cases, since the buffer is indexed by L.
        int Y = TopDown ? DibRow : Ht - 1 - DibRow;
        PackRow(reinterpret_cast<const QRgb*>(B->Image.constScanLine(Y)), W, Depth, Pal,
                static_cast<uint8_t*>(Bits) + size_t(RowBytes) * L);
        ++Done;
    }
    return Done;
}

// Returns the number of rows actually stored: lines past the DIB's height end the loop, and lines
// that fall outside the bitmap are skipped without being counted. Only uncompressed DIBs are
// taken.
int SetDIBits(HDC, HBITMAP Bitmap, UINT Start, UINT Lines, const void* Bits, const BITMAPINFO* Info, UINT) {
    TGdiBitmap* B = Gdi::Bitmap(Bitmap);
    if (!B || !Info || !Bits) return 0;
    const BITMAPINFOHEADER& H = Info->bmiHeader;
    int Depth = H.biBitCount;
    if (Depth != 1 && Depth != 4 && Depth != 8 && Depth != 16 && Depth != 24 && Depth != 32) return 0;
    if (H.biCompression != BI_RGB) return 0;
    std::vector<QRgb> Pal;
    if (Depth <= 8) {
        int N = H.biClrUsed ? int(H.biClrUsed) : (1 << Depth);
        for (int I = 0; I < N && I < 256; ++I)
            Pal.push_back(qRgb(Info->bmiColors[I].rgbRed, Info->bmiColors[I].rgbGreen, Info->bmiColors[I].rgbBlue));
    }
    // The DIB and the bitmap may differ in width. Extra DIB columns are dropped, and bitmap
    // columns to the right of a narrower DIB keep their old pixels.
    int W = std::min(B->Image.width(), int(H.biWidth));
    int Ht = std::abs(H.biHeight);
    bool TopDown = H.biHeight < 0;
    // The step between rows comes from the DIB's full width, not from the clipped W; otherwise
    // every row after the first would be read from the wrong place.
    int RowBytes = DibRowBytes(int(H.biWidth), Depth);
    std::vector<QRgb> Row(static_cast<size_t>(H.biWidth));
    int Done = 0;
    for (UINT L = 0; L < Lines; ++L) {
        int DibRow = int(Start + L);
        if (DibRow >= Ht) break;
        int Y = TopDown ? DibRow : Ht - 1 - DibRow;
        if (Y < 0 || Y >= B->Image.height()) continue;
        // The whole DIB row is unpacked into a buffer of its own width, since it could run past
        // the end of a narrower bitmap's row.
        UnpackRow(static_cast<const uint8_t*>(Bits) + size_t(RowBytes) * L, int(H.biWidth), Depth, Pal, Row.data());
        QRgb* Dst = reinterpret_cast<QRgb*>(B->Image.scanLine(Y));
        // A monochrome bitmap must hold only pure black and white, so colours are thresholded on
        // the way in; for the rest the alpha is forced to opaque.
        for (int X = 0; X < W; ++X) Dst[X] = B->Mono() ? (Gdi::ToMono(QRgbToColorRef(Row[size_t(X)])) ? 0xFFFFFFFFu : 0xFF000000u) : (Row[size_t(X)] | 0xFF000000u);
        ++Done;
    }
    return Done;
}

HBITMAP CreateDIBitmap(HDC Dc, const BITMAPINFOHEADER* Header, DWORD Init, const void* Bits, const BITMAPINFO* Info,
                       UINT Usage) {
    if (!Header) return nullptr;
    // The header supplies only the size here. Whether the bitmap is monochrome or 32-bit is
    // decided by the DC, not by the header's depth.
    HBITMAP B = CreateCompatibleBitmap(Dc ? Dc : nullptr, Header->biWidth, std::abs(Header->biHeight));
    if (!B && !Dc) B = NewBitmap(Header->biWidth, std::abs(Header->biHeight), 32);
    // Pixels are copied only when CBM_INIT is given together with both Bits and Info; otherwise
    // the bitmap stays black.
    if (B && (Init & CBM_INIT) && Bits && Info) SetDIBits(Dc, B, 0, UINT(std::abs(Header->biHeight)), Bits, Info, Usage);
    return B;
}

// ---- Bit transfers ----

namespace {

// Pixel (0, 0) of Pixels corresponds to the top left corner of Rect, so readers must subtract that
// corner from device coordinates.
struct TSource {
    QImage Pixels;   // Format_RGB32 copy, already in the destination's colour domain
    QRect Rect;      // device rectangle of the source that Pixels holds
};

// Copies the source rectangle and converts colours between monochrome and colour as GDI does.
bool ReadSource(TDeviceContext* S, TDeviceContext* D, const QRect& R, TSource& Out) {
    QImage* Img = S->Driver->Pixels(S);
    if (!Img) return false;
    Out.Rect = R;
    Out.Pixels = QImage(R.size(), QImage::Format_RGB32);
    // Only the part of the rectangle that lies on the source surface is copied below, so this fill
    // is what makes everything outside it read as black.
    Out.Pixels.fill(0xFF000000u);
    bool SMono = S->MonoSurface(), DMono = D->MonoSurface();
    QRect Avail = R.intersected(QRect(QPoint(0, 0), Img->size()));
    uint32_t SBk = RefToPix(S->S.BkColor);
    // From monochrome to colour, black pixels take the destination's text colour and the others
    // its background colour. From colour to monochrome, pixels exactly equal to the source's
    // background colour become white and all others black. Between surfaces of the same kind
    // colours pass unchanged.
    uint32_t DText = RefToPix(D->S.TextColor), DBk = RefToPix(D->S.BkColor);
    for (int Y = Avail.top(); Y <= Avail.bottom(); ++Y) {
        const QRgb* Src = reinterpret_cast<const QRgb*>(Img->constScanLine(Y));
        QRgb* Dst = reinterpret_cast<QRgb*>(Out.Pixels.scanLine(Y - R.top()));
        for (int X = Avail.left(); X <= Avail.right(); ++X) {
            uint32_t P = Src[X] & 0xFFFFFF;
            if (SMono && !DMono) P = P ? DBk : DText;
            else if (!SMono && DMono) P = P == SBk ? 0xFFFFFF : 0;
            Dst[X - R.left()] = 0xFF000000u | P;
        }
    }
    return true;
}

// A negative extent mirrors: the rectangle then runs from the origin pixel back by the extent.
QRect Normalized(QPoint A, QPoint B, bool& FlipX, bool& FlipY) {
    // B is the mapped corner one past the end. From A.x = 10, B.x = 15 gives columns 10 to 14, and
    // B.x = 5 gives 6 to 10 with FlipX set: five columns either way. Equal corners give 10 to 9,
    // an empty rectangle, which Transfer checks for.
    FlipX = B.x() < A.x();
    FlipY = B.y() < A.y();
    int L = FlipX ? B.x() + 1 : A.x(), R = FlipX ? A.x() : B.x() - 1;
    int T = FlipY ? B.y() + 1 : A.y(), Bt = FlipY ? A.y() : B.y() - 1;
    return QRect(QPoint(L, T), QPoint(R, Bt));
}

}  // namespace

// The core of BitBlt, StretchBlt, MaskBlt and TransparentBlt: mapped, checked and handed to the driver.
// TransparentColor leaves out source pixels of that colour; Mask chooses between two ROP3 codes per pixel.
static BOOL Transfer(HDC Dest, int X, int Y, int W, int H, HDC Src, int XS, int YS, int WS, int HS, DWORD Rop,
              const TGdiBitmap* Mask, int XM, int YM, DWORD BackRop, const uint32_t* TransparentColor) {
    TDeviceContext* D = Gdi::DC(Dest);
    if (!D) return FALSE;
    // The top byte is not part of a ROP3 code: it can carry flags such as CAPTUREBLT. Left in
    // place, it would defeat later comparisons with codes such as SRCCOPY.
    Rop &= 0x00FFFFFF;
    BackRop &= 0x00FFFFFF;
    // A source DC is required only if one of the codes reads it or a transparent colour has to be
    // compared. PATCOPY therefore works with a null Src, while SRCCOPY fails without a valid one.
    bool UsesSrc = RopUsesSource(Rop) || (Mask && RopUsesSource(BackRop)) || TransparentColor;
    TDeviceContext* S = UsesSrc ? Gdi::DC(Src) : nullptr;
    if (UsesSrc && !S) return FALSE;
    bool FX, FY;
    QRect DR = Normalized(D->ToDevice(X, Y), D->ToDevice(X + W, Y + H), FX, FY);
    // A transfer that covers no pixels counts as a success and never reaches the driver; the same
    // goes for an empty source rectangle.
    if (DR.isEmpty()) return TRUE;
    TTransferCall C;
    bool SFX = false, SFY = false;
    if (S) {
        QRect SR = Normalized(S->ToDevice(XS, YS), S->ToDevice(XS + WS, YS + HS), SFX, SFY);
        if (SR.isEmpty()) return TRUE;
        C.Source = S;
        C.SourceRect = SR;
    }
    C.Dest = DR;
    // Mirroring both the source and the destination cancels out, so only a difference between the
    // two flips the picture.
    C.MirrorX = FX != SFX;
    C.MirrorY = FY != SFY;
    C.Rop = Rop;
    C.Mask = Mask;
    C.MaskOrg = QPoint(XM, YM);
    C.BackRop = BackRop;
    C.HasTransparent = TransparentColor != nullptr;
    C.Transparent = TransparentColor ? *TransparentColor : 0;
    // ReadSource recolours pixels only when one side is monochrome and the other is not, so the
    // key needs converting in just that case.
    if (TransparentColor && S && D->MonoSurface() != S->MonoSurface()) {
        // Compare in the source's own colours: convert the key as the source's pixels are converted.
        if (S->MonoSurface()) C.Transparent = (*TransparentColor & 0xFFFFFF) ? RefToPix(D->S.BkColor) : RefToPix(D->S.TextColor);
        else C.Transparent = (*TransparentColor & 0xFFFFFF) == RefToPix(S->S.BkColor) ? 0xFFFFFF : 0;
    }
    C.Bounds = DR;
    return D->Driver->Transfer(D, C) ? TRUE : FALSE;
}

namespace {

// Whether every pixel of a row has an opaque alpha (bits of a DIB section written by hand may not).
__attribute__((target_clones("avx2", "default"))) bool AllOpaque(const uint32_t* Src, int N) {
    // ANDing all pixels into the alpha mask clears a bit as soon as one pixel lacks it: a single
    // alpha of 0x80 leaves 0x80000000, and the result is false. A row of no pixels counts as
    // opaque.
    uint32_t Alpha = 0xFF000000u;
    for (int I = 0; I < N; ++I) Alpha &= Src[I];
    return Alpha == 0xFF000000u;
}

// One row of a transfer without stretching: Dst and Src are the first pixels (never the same memory: a
// source overlapping its destination is copied first), Pat the pattern's row painter (PATCOPY and the
// general codes).
void TransferRow(uint32_t* __restrict Dst, const uint32_t* __restrict Src, int N, DWORD Rop, const TPaintSpans& Pat,
                 int X, int Y) {
    // Clipping and colour conversion are already done by PlainTransfer. Src may be null for codes
    // that do not read the source, and each case leaves the destination's alpha opaque or leaves
    // the painting to Pat.
    switch (Rop) {
    case SRCCOPY: {
        // A plain copy writes the destination without reading it first; pixels whose alpha is not opaque
        // are made opaque afterwards.
        const bool Opaque = AllOpaque(Src, N);
        std::memcpy(Dst, Src, size_t(N) * sizeof(uint32_t));
        if (!Opaque)
            for (int I = 0; I < N; ++I) Dst[I] |= 0xFF000000u;
        return;
    }
    case SRCPAINT:
        for (int I = 0; I < N; ++I) Dst[I] = 0xFF000000u | ((Dst[I] | Src[I]) & 0xFFFFFF);
        return;
    case SRCAND:
        for (int I = 0; I < N; ++I) Dst[I] = 0xFF000000u | (Dst[I] & Src[I] & 0xFFFFFF);
        return;
    case SRCINVERT:
        for (int I = 0; I < N; ++I) Dst[I] = 0xFF000000u | ((Dst[I] ^ Src[I]) & 0xFFFFFF);
        return;
    case DSTINVERT:
        for (int I = 0; I < N; ++I) Dst[I] = 0xFF000000u | (~Dst[I] & 0xFFFFFF);
        return;
    case BLACKNESS: std::fill(Dst, Dst + N, 0xFF000000u); return;
    case WHITENESS: std::fill(Dst, Dst + N, 0xFFFFFFFFu); return;
    // Span addresses pixels by device column, so it gets the address of column 0: Dst is column X,
    // and Dst - X leads back to the start of the row.
    case PATCOPY: Pat.Span(Dst - X, Y, X, X + N, R2_COPYPEN); return;
    default: {
        const bool UsesPat = RopUsesPattern(Rop);
        for (int I = 0; I < N; ++I) {
            uint32_t P = 0;
            // P stays 0 for codes without a pattern, whose result does not depend on it.
            if (UsesPat) Pat.At(X + I, Y, P);
            Dst[I] = 0xFF000000u | Rop3(Rop, P, Src ? Src[I] & 0xFFFFFF : 0, Dst[I] & 0xFFFFFF);
        }
        return;
    }
    }
}

// A transfer without stretching, mirroring, mask or transparent colour, row by row.
bool PlainTransfer(TDeviceContext* D, const TTransferCall& C) {
    QImage* Img = D->Surface();
    TDeviceContext* S = C.Source;
    const QRect DR = C.Dest;
    const DWORD Rop = C.Rop;
    // The source's pixels are read in place when they need no conversion and do not overlap the
    // destination; otherwise through a converted copy (which also reads black outside the source).
    TSource Copy;
    const QImage* SImg = nullptr;
    QRect SR = C.SourceRect;
    if (S) {
        QImage* Own = S->Driver->Pixels(S);
        if (!Own) return false;
        // Sharing one image counts as overlapping even if the two rectangles are apart, because
        // TransferRow promises the compiler that Dst and Src never alias. The containment test
        // keeps the direct reads inside the source image.
        const bool InPlace = Own != Img && S->MonoSurface() == D->MonoSurface() &&
                             QRect(QPoint(0, 0), Own->size()).contains(SR);
        if (InPlace) {
            SImg = Own;
        } else {
            if (!ReadSource(S, D, SR, Copy)) return false;
            SImg = &Copy.Pixels;
            // The copy begins at the corner of the source rectangle, so from here on the rectangle
            // is measured from (0, 0).
            SR.moveTopLeft(QPoint(0, 0));
        }
    }
    TGdiBrush* Br = Gdi::Brush(D->S.Brush);
    TPaint Pat = Br ? BrushPaint(D, Br) : SolidPaint(0);
    Pat.Opaque = true;
    const TPaintSpans PatSpans = RopUsesPattern(Rop) ? TPaintSpans(Pat, D->MonoSurface(), true) : TPaintSpans(SolidPaint(0), false);
    const TClipRects Clip = ClipOf(D, DR);
    const TPixels Px(*Img);
    for (const QRect& R : Clip) {
        for (int Y = R.top(); Y <= R.bottom(); ++Y) {
            const uint32_t* Src = nullptr;
            // The offset into the source is taken from the unclipped destination corner. With
            // DR.left() 100, a clip rectangle starting at 110 and SR.left() 5, reading begins at
            // source column 5 + 10 = 15.
            if (SImg)
                Src = reinterpret_cast<const uint32_t*>(SImg->constScanLine(SR.top() + Y - DR.top())) + SR.left() +
                      (R.left() - DR.left());
            uint32_t* Dst = Px.Row(Y) + R.left();
            // Every code keeps only the colour bits of the source, whatever its alpha.
            TransferRow(Dst, Src, R.width(), Rop, PatSpans, R.left(), Y);
        }
    }
    // The change is reported once for the bounds of all clip rectangles, and not at all when
    // everything was clipped away.
    if (!Clip.Empty()) D->SurfaceChanged(Clip.Bound());
    return true;
}

}  // namespace

// Equal-sized transfers without mask, key or mirroring take the row-by-row path if the destination
// has a surface. Everything else is worked out pixel by pixel below. Both paths return false only
// when the source's pixels cannot be obtained.
bool Raster::TransferCall(TDeviceContext* D, const TTransferCall& C) {
    if (D->Surface() && !C.Mask && !C.HasTransparent && !C.MirrorX && !C.MirrorY &&
        (!C.Source || C.SourceRect.size() == C.Dest.size()))
        return PlainTransfer(D, C);
    TDeviceContext* S = C.Source;
    TSource Source;
    if (S && !ReadSource(S, D, C.SourceRect, Source)) return false;
    const QRect DR = C.Dest;
    const bool MirrorX = C.MirrorX, MirrorY = C.MirrorY;
    const DWORD Rop = C.Rop, BackRop = C.BackRop;
    const TGdiBitmap* Mask = C.Mask;
    const int XM = C.MaskOrg.x(), YM = C.MaskOrg.y();
    const uint32_t Transparent = C.Transparent;
    const uint32_t* TransparentColor = C.HasTransparent ? &Transparent : nullptr;
    TGdiBrush* Br = Gdi::Brush(D->S.Brush);
    TPaint Pat = Br ? BrushPaint(D, Br) : SolidPaint(0);
    Pat.Opaque = true;
    bool DMono = D->MonoSurface();
    TSurfaceWriter Wr(D, DR);
    const int SW = Source.Rect.width(), SH = Source.Rect.height();
    const int DW = DR.width(), DH = DR.height();
    // When shrinking, the remaining stretch modes merge all source pixels that fall on one
    // destination pixel; COLORONCOLOR and HALFTONE take just the first of them.
    const bool Shrink = S && (SW > DW || SH > DH) && D->S.StretchMode != COLORONCOLOR && D->S.StretchMode != HALFTONE;
    // The source columns of each destination column, worked out once.
    std::vector<int> Col0, Col1;
    int ColBase = 0;
    if (S && !Wr.Rects().empty()) {
        // The tables cover only the columns that the clip rectangles span, and ColBase turns a
        // device column into an index into them.
        QRect Span;
        for (const QRect& R : Wr.Rects()) Span |= R;
        ColBase = Span.left();
        Col0.resize(size_t(Span.width()));
        Col1.resize(size_t(Span.width()));
        for (int DX = Span.left(); DX <= Span.right(); ++DX) {
            int RX = DX - DR.left();
            if (MirrorX) RX = DW - 1 - RX;
            // The product is taken in 64 bits so that large extents cannot overflow. Shrinking 10
            // columns to 4, destination column 1 starts at 1 * 10 / 4 = 2 and ends before 2 * 10 /
            // 4 = 5, so it merges columns 2 to 4.
            const int SX0 = int(int64_t(RX) * SW / DW);
            Col0[size_t(DX - ColBase)] = SX0;
            Col1[size_t(DX - ColBase)] = Shrink ? std::max(SX0 + 1, int(int64_t(RX + 1) * SW / DW)) : SX0 + 1;
        }
    }
    for (const QRect& R : Wr.Rects()) {
        for (int DY = R.top(); DY <= R.bottom(); ++DY) {
            int RY = DY - DR.top();
            if (MirrorY) RY = DH - 1 - RY;
            int SY0 = S ? int(int64_t(RY) * SH / DH) : 0;
            // At least one row is always read: if only the width shrinks and 2 rows stretch to 5,
            // row 0 would otherwise end at 1 * 2 / 5 = 0 and read nothing.
            int SY1 = S ? std::max(SY0 + 1, int(int64_t(RY + 1) * SH / DH)) : 0;
            for (int DX = R.left(); DX <= R.right(); ++DX) {
                uint32_t SPix = 0;
                if (S) {
                    const int SX0 = Col0[size_t(DX - ColBase)], SX1 = Col1[size_t(DX - ColBase)];
                    bool First = true;
                    for (int SY = SY0; SY < (Shrink ? SY1 : SY0 + 1); ++SY) {
                        const QRgb* Row = reinterpret_cast<const QRgb*>(Source.Pixels.constScanLine(SY));
                        for (int SX = SX0; SX < SX1; ++SX) {
                            uint32_t V = Row[SX] & 0xFFFFFF;
                            // The first pixel starts the merge; starting from 0 would make every
                            // AND come out black. After that, WHITEONBLACK ORs, so white wins over
                            // black, and the other merging mode ANDs, so black wins.
                            if (First) SPix = V, First = false;
                            else if (D->S.StretchMode == WHITEONBLACK) SPix |= V;
                            else SPix &= V;
                        }
                    }
                    // The key is compared after merging, and a match leaves the destination pixel
                    // untouched.
                    if (TransparentColor && SPix == Transparent) continue;
                }
                DWORD UseRop = Rop;
                if (Mask) {
                    // The mask is neither stretched nor mirrored: it runs one to one with
                    // destination pixels from its origin, so with XM = 2 the fourth destination
                    // column reads mask column 5. Positions outside the mask count as 0 and use
                    // the background code.
                    int MX = XM + (DX - DR.left()), MY = YM + (DY - DR.top());
                    bool Bit = MX >= 0 && MY >= 0 && MX < Mask->Image.width() && MY < Mask->Image.height() &&
                               (Mask->Image.pixel(MX, MY) & 0xFFFFFF);
                    if (!Bit) UseRop = BackRop;
                }
                uint32_t PPix = 0;
                // Tested per pixel, because with a mask the foreground and background codes may
                // differ in whether they need the brush.
                if (RopUsesPattern(UseRop)) {
                    COLORREF PC = 0;
                    Pat.ColorAt(DX, DY, PC);
                    if (DMono) PC = Gdi::ToMono(PC);
                    PPix = RefToPix(PC);
                }
                uint32_t DPix = Wr.Get(DX, DY);
                uint32_t Res = UseRop == SRCCOPY ? SPix : Rop3(UseRop, PPix, SPix, DPix);
                Wr.Put(DX, DY, Res);
            }
        }
    }
    return true;
}

// The logical extents are equal, but if the two DCs map them to different device sizes, the
// transfer still stretches.
BOOL BitBlt(HDC Dest, int X, int Y, int W, int H, HDC Src, int XS, int YS, DWORD Rop) {
    return Transfer(Dest, X, Y, W, H, Src, XS, YS, W, H, Rop, nullptr, 0, 0, 0, nullptr);
}

BOOL StretchBlt(HDC Dest, int X, int Y, int W, int H, HDC Src, int XS, int YS, int WS, int HS, DWORD Rop) {
    return Transfer(Dest, X, Y, W, H, Src, XS, YS, WS, HS, Rop, nullptr, 0, 0, 0, nullptr);
}

BOOL PatBlt(HDC Dc, int X, int Y, int W, int H, DWORD Rop) {
    // There is no source DC here, so a code that reads one is refused.
    if (RopUsesSource(Rop & 0xFFFFFF)) return FALSE;
    return Transfer(Dc, X, Y, W, H, nullptr, 0, 0, 0, 0, Rop, nullptr, 0, 0, 0, nullptr);
}

BOOL MaskBlt(HDC Dest, int X, int Y, int W, int H, HDC Src, int XS, int YS, HBITMAP Mask, int XM, int YM, DWORD Rop4) {
    DWORD Fore = Rop4 & 0x00FFFFFF;
    // The background code sits in the top byte of Rop4. For 0xAACC0020 the foreground is
    // 0x00CC0020, which is SRCCOPY, and the background becomes 0x00AAAA29, which keeps the
    // destination.
    DWORD Back = ((Rop4 >> 8) & 0x00FF0000) | 0x0000AA29;  // only the ternary index byte matters
    if (!Mask) return Transfer(Dest, X, Y, W, H, Src, XS, YS, W, H, Fore, nullptr, 0, 0, 0, nullptr);
    TGdiBitmap* M = Gdi::Bitmap(Mask);
    if (!M || !M->Mono()) return FALSE;
    return Transfer(Dest, X, Y, W, H, Src, XS, YS, W, H, Fore, M, XM, YM, Back, nullptr);
}

BOOL TransparentBlt(HDC Dest, int X, int Y, int W, int H, HDC Src, int XS, int YS, int WS, int HS, UINT Transparent) {
    // Unlike StretchBlt, negative extents are refused here, not mirrored.
    if (W < 0 || H < 0 || WS < 0 || HS < 0) return FALSE;
    // The key is a colour of the source; Transfer compares it in the destination's colours.
    uint32_t K = RefToPix(Transparent & 0xFFFFFF);
    return Transfer(Dest, X, Y, W, H, Src, XS, YS, WS, HS, SRCCOPY, nullptr, 0, 0, 0, &K);
}

int StretchDIBits(HDC Dc, int XD, int YD, int DW, int DH, int XS, int YS, int SW, int SH, const void* Bits,
                  const BITMAPINFO* Info, UINT Usage, DWORD Rop) {
    if (!Info || !Bits) return 0;
    const BITMAPINFOHEADER& H = Info->bmiHeader;
    // The DIB goes through a temporary 32-bit bitmap selected into a memory DC, so that StretchBlt
    // can do the mapping, clipping and raster operation.
    HBITMAP B = NewBitmap(H.biWidth, std::abs(H.biHeight), 32);
    if (!B) return 0;
    HDC Mem = CreateCompatibleDC(Dc);
    SelectObject(Mem, B);
    SetDIBits(Mem, B, 0, UINT(std::abs(H.biHeight)), Bits, Info, Usage);
    // DIB coordinates count from the bottom row for bottom-up DIBs.
    int SrcY = H.biHeight > 0 ? std::abs(H.biHeight) - YS - SH : YS;
    BOOL Ok = StretchBlt(Dc, XD, YD, DW, DH, Mem, XS, SrcY, SW, SH, Rop);
    // The DC goes first because the bitmap is still selected into it.
    DeleteDC(Mem);
    DeleteObject(B);
    return Ok ? SH : 0;
}

// Passes the same extents for source and destination. StretchDIBits reads every row the header
// describes, so Bits must hold the complete DIB.
int SetDIBitsToDevice(HDC Dc, int XD, int YD, DWORD W, DWORD H, int XS, int YS, UINT, UINT, const void* Bits,
                      const BITMAPINFO* Info, UINT Usage) {
    return StretchDIBits(Dc, XD, YD, int(W), int(H), XS, YS, int(W), int(H), Bits, Info, Usage, SRCCOPY);
}
