// Icons and cursors: an AND plane and an XOR plane; drawing gives (screen AND mask) XOR image.
#include "Raster.h"

#include "platform/graphics/Bmp.h"
#include "platform/graphics/ScreenInfo.h"

#include <QSet>

#include <utility>

using namespace Raster;

namespace {
// Handles that were made here and not yet destroyed. The local static is built on first use, so it
// is ready however early an icon is made.
QSet<const void*>& IconTable() {
    static QSet<const void*> T;
    return T;
}

// The pointer is looked up before it is followed: a destroyed or foreign handle is only compared
// and gives nullptr.
TGdiIcon* Known(HICON H) { return H && IconTable().contains(H) ? H : nullptr; }
// A live icon with its planes decoded.
TGdiIcon* IconOf(HICON H) {
    TGdiIcon* I = Known(H);
    // The result can be ignored because a failed decode still leaves planes of the recorded size.
    if (I) RealizeIcon(I);
    return I;
}

// From here on the table knows the icon and DestroyIcon deletes it; one that fails half-built has
// to be deleted before this call.
HICON Register(TGdiIcon* I) {
    IconTable().insert(I);
    return I;
}

// A monochrome plane of word-aligned rows, eight pixels a byte (the stock cursors' planes are made at
// start).
QImage Plane(const void* Bits, int W, int H) {
    QImage Img(W, H, QImage::Format_RGB32);
    if (!Bits) {
        Img.fill(0xFF000000u);
        return Img;
    }
    // Rows are padded to 16 bits. For W = 20, RowBytes is (35 / 16) * 2 = 4, Whole is 2 and Rest
    // is 4: two full bytes, the top half of the third, then a padding byte.
    const int RowBytes = ((W + 15) / 16) * 2, Whole = W / 8, Rest = W % 8;
    auto Put = [](QRgb* Dst, uint8_t B, int N) {
        // The high bit is the leftmost pixel: 0xA0 with N = 4 gives white, black, white, black.
        for (int K = 0; K < N; ++K) Dst[K] = (B >> (7 - K)) & 1 ? 0xFFFFFFFFu : 0xFF000000u;
    };
    // Bytes of one colour (most of a cursor's planes) are stored eight pixels at once.
    auto PutByte = [&Put](QRgb* Dst, uint8_t B) {
        if (B == 0x00 || B == 0xFF) {
            const QRgb C = B ? 0xFFFFFFFFu : 0xFF000000u;
            for (int K = 0; K < 8; ++K) Dst[K] = C;
        } else {
            Put(Dst, B, 8);
        }
    };
    const uint8_t* Src = static_cast<const uint8_t*>(Bits);
    uchar* Out = Img.bits();
    const qsizetype Stride = Img.bytesPerLine();
    for (int Y = 0; Y < H; ++Y, Src += RowBytes, Out += Stride) {
        QRgb* Row = reinterpret_cast<QRgb*>(Out);
        for (int I = 0; I < Whole; ++I) PutByte(Row + 8 * I, Src[I]);
        // Without the test, a width of 16 would read Src[2], which belongs to the next row and
        // lies past the plane on the last one.
        if (Rest) Put(Row + 8 * Whole, Src[Whole], Rest);
    }
    return Img;
}
}  // namespace

// Asks the table only and decodes nothing, so an icon accepted here can still have its image in
// Pending.
bool IsIcon(const void* Icon) { return Icon && IconTable().contains(Icon); }

// Decodes on first need what CreateIconFromFile kept. Pending is emptied before decoding, so a
// broken image is tried once: that call returns false, later ones return true with the substitute
// planes.
bool RealizeIcon(TGdiIcon* I) {
    if (!I || I->Pending.isNull()) return true;
    const QByteArray Img = std::exchange(I->Pending, QByteArray());
    if (ReadIconImage(Img, I->Color, I->Mask)) return true;
    // A white mask with a black colour plane makes drawing change nothing: (screen AND 1) XOR 0 is
    // the screen.
    I->Mask = QImage(I->PendingWidth, I->PendingHeight, QImage::Format_RGB32);
    I->Mask.fill(0xFFFFFFFFu);
    I->Color = QImage(I->PendingWidth, I->PendingHeight, QImage::Format_RGB32);
    I->Color.fill(0xFF000000u);
    return false;
}

HICON CreateIconFromFile(const QByteArray& File, bool Icon) {
    TIconImageInfo Info;
    QByteArray Img = IconFileImage(File, GetScreenInfo().IconSize.width(), &Info);
    if (Img.isNull()) return nullptr;
    auto* I = new TGdiIcon;
    I->IsIcon = Icon;
    // The file's hot spot counts only when a cursor is asked for and the image is one; otherwise
    // it is the centre, (16, 16) for 32 by 32.
    I->HotX = Icon || !Info.Cursor ? Info.Width / 2 : Info.HotX;
    I->HotY = Icon || !Info.Cursor ? Info.Height / 2 : Info.HotY;
    I->Pending = std::move(Img);
    I->PendingWidth = Info.Width;
    I->PendingHeight = Info.Height;
    return Register(I);
}

// Copies the planes out of the bitmaps, so the caller still owns both and may delete them
// afterwards, as ImageList_GetIcon does.
HICON CreateIconIndirect(const ICONINFO* Info) {
    if (!Info) return nullptr;
    TGdiBitmap* Mask = Gdi::Bitmap(Info->hbmMask);
    if (!Mask) return nullptr;
    TGdiBitmap* Color = Info->hbmColor ? Gdi::Bitmap(Info->hbmColor) : nullptr;
    if (Info->hbmColor && !Color) return nullptr;
    auto* I = new TGdiIcon;
    I->IsIcon = Info->fIcon != 0;
    I->HotX = I->IsIcon ? 0 : int(Info->xHotspot);
    I->HotY = I->IsIcon ? 0 : int(Info->yHotspot);
    if (Color) {
        // The mask is cut to the colour bitmap's size. Where it is smaller, QImage::copy fills
        // with 0, which counts as opaque.
        I->Mask = Mask->Image.copy(0, 0, Color->Image.width(), Color->Image.height());
        I->Color = Color->Image.copy();
        I->MonoColor = Color->Mono();
    } else {
        // A monochrome icon: the mask bitmap holds the AND plane above the XOR plane.
        int H = Mask->Image.height() / 2;
        if (H < 1) {
            delete I;
            return nullptr;
        }
        I->Mask = Mask->Image.copy(0, 0, Mask->Image.width(), H);
        I->Color = Mask->Image.copy(0, H, Mask->Image.width(), H);
        I->MonoColor = true;
    }
    // Done last because the centre is known only once the mask has been cut; an icon's hot spot in
    // Info is ignored.
    if (I->IsIcon) {
        I->HotX = I->Mask.width() / 2;
        I->HotY = I->Mask.height() / 2;
    }
    return Register(I);
}

HCURSOR CreateCursor(void*, int XHot, int YHot, int W, int H, const void* AndPlane, const void* XorPlane) {
    if (W <= 0 || H <= 0 || W > 256 || H > 256 || !AndPlane || !XorPlane) return nullptr;
    auto* I = new TGdiIcon;
    I->IsIcon = false;
    I->HotX = XHot;
    I->HotY = YHot;
    I->Mask = Plane(AndPlane, W, H);
    I->Color = Plane(XorPlane, W, H);
    I->MonoColor = true;
    return Register(I);
}

HICON CreateIcon(void*, int W, int H, BYTE Planes, BYTE BitsPixel, const void* AndBits, const void* XorBits) {
    if (W <= 0 || H <= 0 || W > 256 || H > 256 || !AndBits || !XorBits || Planes != 1) return nullptr;
    auto* I = new TGdiIcon;
    I->Mask = Plane(AndBits, W, H);
    if (BitsPixel == 1) {
        I->Color = Plane(XorBits, W, H);
        I->MonoColor = true;
    } else if (BitsPixel == 24 || BitsPixel == 32) {
        int Bpp = BitsPixel / 8;
        // Five pixels of 24 bits are 120 bits: (135 / 16) * 2 = 16 bytes a row, of which 15 are
        // used.
        int RowBytes = ((W * BitsPixel + 15) / 16) * 2;
        I->Color = QImage(W, H, QImage::Format_RGB32);
        const uint8_t* P = static_cast<const uint8_t*>(XorBits);
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X) {
                const uint8_t* Px = P + size_t(Y) * size_t(RowBytes) + size_t(X) * size_t(Bpp);
                // The bytes are stored blue, green, red; a fourth one at 32 bits is skipped.
                I->Color.setPixel(X, Y, qRgb(Px[2], Px[1], Px[0]));
            }
    } else {
        delete I;
        return nullptr;
    }
    I->HotX = W / 2;
    I->HotY = H / 2;
    return Register(I);
}

BOOL GetIconInfo(HICON Icon, ICONINFO* Info) {
    TGdiIcon* I = IconOf(Icon);
    if (!I || !Info) return FALSE;
    Info->fIcon = I->IsIcon;
    Info->xHotspot = DWORD(I->HotX);
    Info->yHotspot = DWORD(I->HotY);
    // Both bitmaps are new on each call and belong to the caller.
    Info->hbmMask = CreateBitmapFromImage(I->Mask, 1);
    Info->hbmColor = CreateBitmapFromImage(I->Color, I->MonoColor ? 1 : 32);
    return TRUE;
}

// IconOf decodes the planes first, so there is no Pending image left to carry over.
HICON CopyIcon(HICON Icon) {
    TGdiIcon* I = IconOf(Icon);
    if (!I) return nullptr;
    auto* C = new TGdiIcon;
    C->IsIcon = I->IsIcon;
    C->HotX = I->HotX;
    C->HotY = I->HotY;
    C->Mask = I->Mask;  // shared until either is changed
    C->Color = I->Color;
    C->MonoColor = I->MonoColor;
    return Register(C);
}

// Uses Known, not IconOf, so an icon that was never drawn is not decoded just to be deleted.
BOOL DestroyIcon(HICON Icon) {
    TGdiIcon* I = Known(Icon);
    if (!I) return FALSE;
    IconTable().remove(I);
    delete I;
    return TRUE;
}

BOOL DrawIconEx(HDC Dc, int X, int Y, HICON Icon, int W, int H, UINT, HBRUSH Flicker, UINT Flags) {
    TDeviceContext* D = Gdi::DC(Dc);
    TGdiIcon* I = IconOf(Icon);
    if (!D || !I) return FALSE;
    // A size of 0 means the system icon size with DI_DEFAULTSIZE, otherwise the icon's own; width
    // and height are decided separately.
    if (W == 0) W = (Flags & DI_DEFAULTSIZE) ? GetScreenInfo().IconSize.width() : I->Mask.width();
    if (H == 0) H = (Flags & DI_DEFAULTSIZE) ? GetScreenInfo().IconSize.height() : I->Mask.height();
    if ((Flags & DI_NORMAL) == 0) Flags |= DI_NORMAL;
    HDC Target = Dc;
    HDC Back = nullptr;
    HBITMAP BackBmp = nullptr, OldBack = nullptr;
    int TX = X, TY = Y;
    if (Flicker) {
        // Drawn off-screen over the brush first, then copied.
        Back = CreateCompatibleDC(Dc);
        BackBmp = CreateCompatibleBitmap(Dc, W, H);
        OldBack = static_cast<HBITMAP>(SelectObject(Back, BackBmp));
        TRect R(0, 0, W, H);
        FillRect(Back, &R, Flicker);
        Target = Back;
        TX = TY = 0;
    }
    HDC Mem = CreateCompatibleDC(Dc);
    HBITMAP MaskBmp = CreateBitmapFromImage(I->Mask, 1);
    HBITMAP ColorBmp = CreateBitmapFromImage(I->Color, I->MonoColor ? 1 : 32);
    // A monochrome source takes the target's colours: 0 bits become the text colour, 1 bits the
    // background colour. Black and white make them all zeros and all ones, as the AND and XOR
    // steps need.
    COLORREF OldText = SetTextColor(Target, RGB(0, 0, 0)), OldBk = SetBkColor(Target, RGB(255, 255, 255));
    HGDIOBJ Old = SelectObject(Mem, MaskBmp);
    if ((Flags & DI_NORMAL) == DI_NORMAL) {
        // The AND has to come first: it blackens the icon's shape and keeps the surroundings, and
        // the XOR then puts the colours into the black.
        StretchBlt(Target, TX, TY, W, H, Mem, 0, 0, I->Mask.width(), I->Mask.height(), SRCAND);
        SelectObject(Mem, ColorBmp);
        StretchBlt(Target, TX, TY, W, H, Mem, 0, 0, I->Color.width(), I->Color.height(), SRCINVERT);
    } else if (Flags & DI_MASK) {
        StretchBlt(Target, TX, TY, W, H, Mem, 0, 0, I->Mask.width(), I->Mask.height(), SRCCOPY);
    } else {
        SelectObject(Mem, ColorBmp);
        StretchBlt(Target, TX, TY, W, H, Mem, 0, 0, I->Color.width(), I->Color.height(), SRCCOPY);
    }
    SetTextColor(Target, OldText);
    SetBkColor(Target, OldBk);
    // The bitmaps have to be out of the memory DC before they are deleted.
    SelectObject(Mem, Old);
    DeleteDC(Mem);
    DeleteObject(MaskBmp);
    DeleteObject(ColorBmp);
    if (Back) {
        BitBlt(Dc, X, Y, W, H, Back, 0, 0, SRCCOPY);
        SelectObject(Back, OldBack);
        DeleteDC(Back);
        DeleteObject(BackBmp);
    }
    return TRUE;
}

BOOL DrawIcon(HDC Dc, int X, int Y, HICON Icon) {
    TGdiIcon* I = IconOf(Icon);
    if (!I) return FALSE;
    return DrawIconEx(Dc, X - 0, Y - 0, Icon, 0, 0, 0, nullptr, DI_NORMAL);
}
