/*
 * Keeps lists of equally sized images with optional masks, behind both a handle-based API and the
 * component classes built on it. Added strips, BMP files and streamed grids are only queued, with
 * empty slots reserved so that counts and indexes are right at once; the first call that needs
 * pixels cuts the whole queue. Code that reads or changes the image vectors therefore has to cut
 * the queue first. The component creates its handle on demand, passes edits to the API and then
 * notifies its registered links and its own event, unless an update is in progress.
 */
#include "ImgList.h"

#include "platform/core/Filer.h"
#include "platform/core/Streams.h"
#include "platform/graphics/Bmp.h"
#include "platform/graphics/GdiObjects.h"

#include <QSet>

#include <algorithm>
#include <cstring>
#include <utility>

// One image list. Images and Masks run in parallel: they have the same length, and an index means
// the same picture in both, so an edit to one needs the matching edit to the other. Once cut, an
// image and its mask are CX by CY.
struct TImageListData {
    int CX = 16, CY = 16;
    UINT Flags = ILC_MASK;
    // Kept at 1 or more by ImageList_Create and written to streams; the vectors grow by
    // themselves.
    int Grow = 4;
    // CLR_NONE means that masked-out pixels leave the destination as it is; another colour is
    // painted into them by ImageList_DrawEx.
    COLORREF Bk = CLR_NONE;
    std::vector<QImage> Images;  // RGB32
    std::vector<QImage> Masks;   // RGB32, white = transparent
    // Image index for each overlay number, -1 for none. Numbers 1 to 15 are used; slot 0 is never
    // set, since 0 in a drawing style means no overlay.
    int Overlays[16];
    // Strips added or read keep their pixels and the images are cut out when one is first asked for:
    // most lists are loaded with their module and never drawn. Until then Images and Masks hold null
    // images (no allocation) from First on, so the count is right.
    struct TPending {
        QImage Strip, Mask;  // the list's own copies
        QByteArray File;     // not empty: a BMP file whose pixels become Strip when cut
        // The queued images fill slots First to First + Count - 1, which have to exist in both
        // vectors until the cut.
        int First = 0, Count = 0;
        int Cols = 0;        // > 0: a stream's grid, Cols images a row; 0: a strip, one row
        int CX = 0, CY = 0;
        // Masked is the list's mask flag at the time of adding, which is why SetMasked cuts before
        // it changes the flag. Keyed means the mask comes from the colour Key and not from a mask
        // bitmap.
        bool Masked = false, Keyed = false;
        QRgb Key = 0;
    };
    std::vector<TPending> Pending;
    TImageListData() { std::fill(std::begin(Overlays), std::end(Overlays), -1); }
    bool HasMask() const { return Flags & ILC_MASK; }
};

namespace {
// Handles that ImageList_Create made and ImageList_Destroy has not yet removed; ListOf checks
// against it before following a pointer.
QSet<const void*>& Lists() {
    static QSet<const void*> L;
    return L;
}
TImageListData* ListOf(HIMAGELIST H) { return H && Lists().contains(H) ? H : nullptr; }

QImage Blank(int W, int H, QRgb C);

void CutStripImage(const TImageListData::TPending& P, int I, QImage& Img, QImage& MI);

QImage DecodeStrip(const QByteArray& File);

// Fills the slots of all queued additions and empties the queue; a null list or an empty queue
// costs nothing, so callers need not test first.
void CutPending(TImageListData* L) {
    if (!L || L->Pending.empty()) return;
    std::vector<TImageListData::TPending> All;
    All.swap(L->Pending);
    for (TImageListData::TPending& P : All) {
        // Decoding happens here once per file, and the exchange lets go of the file's bytes as
        // soon as they are decoded.
        if (!P.File.isEmpty()) P.Strip = DecodeStrip(std::exchange(P.File, QByteArray()));
        for (int I = 0; I < P.Count; ++I) {
            const size_t At = size_t(P.First + I);
            if (P.Cols > 0) {
                // With Cols = 4 and 16 by 16 images, image 6 is at column 2 of row 1: X0 = 32, Y0
                // = 16.
                const int X0 = (I % P.Cols) * P.CX, Y0 = (I / P.Cols) * P.CY;
                L->Images[At] = P.Strip.copy(X0, Y0, P.CX, P.CY);
                // A grid mask too short to hold the row whole gives a black mask, so that image is
                // fully opaque.
                L->Masks[At] = P.Masked && Y0 + P.CY <= P.Mask.height() ? P.Mask.copy(X0, Y0, P.CX, P.CY)
                                                                         : Blank(P.CX, P.CY, 0xFF000000u);
            } else {
                CutStripImage(P, I, L->Images[At], L->Masks[At]);
            }
        }
    }
}

// The list with every image cut out: for everything that reads or changes images.
TImageListData* ListCut(HIMAGELIST H) {
    TImageListData* L = ListOf(H);
    CutPending(L);
    return L;
}

QImage Blank(int W, int H, QRgb C) {
    QImage I(W, H, QImage::Format_RGB32);
    I.fill(C);
    return I;
}

// Image I of a strip (whole scan lines: a strip holds dozens of images).
void CutStripImage(const TImageListData::TPending& P, int I, QImage& Img, QImage& MI) {
    const QImage& S = P.Strip;
    const QImage& M = P.Mask;
    // Both start black, so whatever the strip or its mask does not cover ends up as black, opaque
    // pixels. A strip that failed to decode has height 0 and gives wholly black images.
    Img = Blank(P.CX, P.CY, 0xFF000000u);
    MI = Blank(P.CX, P.CY, 0xFF000000u);
    const int X0 = I * P.CX;
    const int Rows = std::min(P.CY, S.height());
    // Columns of this image that the mask bitmap covers.
    const int MaskCols = M.isNull() ? 0 : std::clamp(M.width() - X0, 0, P.CX);
    for (int Y = 0; Y < Rows; ++Y) {
        // The row is read without a width check: Count is the strip's width divided by CX, so X0 +
        // CX stays inside it.
        const QRgb* Src = reinterpret_cast<const QRgb*>(S.constScanLine(Y)) + X0;
        QRgb* Dst = reinterpret_cast<QRgb*>(Img.scanLine(Y));
        QRgb* DstMask = reinterpret_cast<QRgb*>(MI.scanLine(Y));
        // Alpha is forced to 0xFF because the key has it too; otherwise the comparison below could
        // miss pixels of the same colour.
        for (int X = 0; X < P.CX; ++X) Dst[X] = Src[X] | 0xFF000000u;
        if (!P.Masked) continue;
        if (P.Keyed) {
            for (int X = 0; X < P.CX; ++X)
                if (Dst[X] == P.Key) {
                    DstMask[X] = 0xFFFFFFFFu;
                    Dst[X] = 0xFF000000u;  // masked-out pixels turn black, as the list keeps them
                }
        } else if (MaskCols > 0 && Y < M.height()) {
            const QRgb* MS = reinterpret_cast<const QRgb*>(M.constScanLine(Y)) + X0;
            // With a mask 40 wide, CX = 16 and image 2, X0 is 32 and MaskCols is 8: columns 8 to
            // 15 keep the black mask and stay opaque.
            for (int X = 0; X < MaskCols; ++X)
                if (MS[X] & 0xFFFFFF) DstMask[X] = 0xFFFFFFFFu;
        }
    }
}

// Cuts a strip into images of the list's size (a part beyond the last whole image is dropped). Lazy:
// appended images are cut when the list is first asked for one.
int AddStrip(TImageListData* L, const QImage& Strip, const QImage* Mask, const QRgb* Key, int At = -1,
             bool Lazy = false, bool Share = false) {
    // Needs at least one whole image across; -1 leaves the list untouched.
    if (Strip.height() < 1 || Strip.width() < L->CX) return -1;
    // Kept for later, the list takes its own copy unless sharing is safe (a bitmap later drawn on copies
    // its pixels first, but a painter already on them or a DIB section's bits would write into the list's);
    // anything other than RGB32 is read as pixel() would give it.
    auto Own = [Lazy, Share](const QImage& I) {
        // CutStripImage reads the strip as rows of 32-bit pixels, so other formats have to be
        // converted; the conversion is a new image and needs no further copy.
        if (I.format() != QImage::Format_RGB32 && I.format() != QImage::Format_ARGB32)
            return I.convertToFormat(QImage::Format_ARGB32);
        return Lazy && !Share ? I.copy() : I;
    };
    TImageListData::TPending P;
    P.CX = L->CX;
    P.CY = L->CY;
    P.Masked = L->HasMask();
    P.Keyed = Key != nullptr;
    P.Key = Key ? (*Key | 0xFF000000u) : 0;
    // A strip 100 wide in a list of 16 gives 6 images; the last 4 columns are not used.
    P.Count = Strip.width() / L->CX;
    P.Strip = Own(Strip);
    // A colour key wins over a mask bitmap, and a list without masks ignores both.
    if (Mask && !Key && P.Masked) P.Mask = Own(*Mask);
    // An At of -1 or beyond the end means append, and only appending can be put off.
    const bool Append = At < 0 || At >= int(L->Images.size());
    P.First = Append ? int(L->Images.size()) : At;
    if (Append && Lazy) {
        // Null images reserve the slots now, so the count and the returned index are right before
        // anything is cut.
        L->Images.resize(L->Images.size() + size_t(P.Count));
        L->Masks.resize(L->Masks.size() + size_t(P.Count));
        const int First = P.First;
        L->Pending.push_back(std::move(P));
        return First;
    }
    for (int I = 0; I < P.Count; ++I) {
        QImage Img, MI;
        CutStripImage(P, I, Img, MI);
        if (Append) {
            L->Images.push_back(std::move(Img));
            L->Masks.push_back(std::move(MI));
        } else {
            L->Images.insert(L->Images.begin() + At + I, std::move(Img));
            L->Masks.insert(L->Masks.begin() + At + I, std::move(MI));
        }
    }
    return P.First;
}

// The pixels of a BMP file as the bitmap it makes holds them (so that a file added undecoded gives what
// the bitmap would have given); its headers were checked when it was added.
QImage DecodeStrip(const QByteArray& File) {
    TBitmap B;
    try {
        B.LoadFromBytes(File);
    } catch (const Exception&) {
        // The index was handed out long ago, so a failure cannot be reported here; the null strip
        // makes the images black.
        return QImage();
    }
    const QImage* I = BitmapImage(B.Handle());
    if (!I) return QImage();
    if (I->format() != QImage::Format_RGB32 && I->format() != QImage::Format_ARGB32)
        return I->convertToFormat(QImage::Format_ARGB32);
    // The copy shares the pixels and keeps them alive when B is destroyed on return; the pointer
    // itself would not outlast B.
    return *I;
}

// Whether a strip may be kept shared with its bitmap: no DC and no painter holds its pixels, and it is no
// DIB section (whose bits the caller writes directly).
bool Shareable(HBITMAP B) {
    // A null handle counts as shareable, so that a missing mask does not force a copy of the
    // image.
    const TGdiBitmap* G = B ? Gdi::Bitmap(B) : nullptr;
    return !B || (G && !G->DIBSection && !G->SelectedInto && !G->Image.paintingActive());
}

// The bitmap is new and the caller has to delete it.
HBITMAP ToBitmap(const QImage& I, int Bits = 32) { return CreateBitmapFromImage(I, Bits); }

// Puts Img (with Mask: white = keep the destination) on the DC at (X, Y).
void PutMasked(HDC Dc, int X, int Y, const QImage& Img, const QImage* Mask) {
    HDC Mem = CreateCompatibleDC(Dc);
    HBITMAP B = ToBitmap(Img);
    HGDIOBJ Old = SelectObject(Mem, B);
    if (Mask) {
        HBITMAP M = ToBitmap(*Mask, 1);
        // Where the mask bit is 1 (white) the first operation applies and keeps the destination;
        // where it is 0 the second copies the source.
        MaskBlt(Dc, X, Y, Img.width(), Img.height(), Mem, 0, 0, M, 0, 0, MAKEROP4(0x00AA0029, SRCCOPY));
        DeleteObject(M);
    } else {
        BitBlt(Dc, X, Y, Img.width(), Img.height(), Mem, 0, 0, SRCCOPY);
    }
    SelectObject(Mem, Old);
    DeleteObject(B);
    DeleteDC(Mem);
}
}  // namespace

HIMAGELIST ImageList_Create(int CX, int CY, UINT Flags, int, int Grow) {
    // Later code divides by CX and CY, so sizes below 1 must not get in; ImageList_Read relies on
    // this check for sizes that come from a stream.
    if (CX <= 0 || CY <= 0 || CX > 4096 || CY > 4096) return nullptr;
    auto* L = new TImageListData;
    L->CX = CX;
    L->CY = CY;
    L->Flags = Flags;
    L->Grow = std::max(Grow, 1);
    Lists().insert(L);
    return L;
}

// Queued strips are thrown away uncut. The handle leaves the table first, so a second call finds
// nothing and returns FALSE.
BOOL ImageList_Destroy(HIMAGELIST List) {
    TImageListData* L = ListOf(List);
    if (!L) return FALSE;
    Lists().remove(L);
    delete L;
    return TRUE;
}

// Needs no cut, because queued images already have their slots.
int ImageList_GetImageCount(HIMAGELIST List) {
    TImageListData* L = ListOf(List);
    return L ? int(L->Images.size()) : 0;
}

BOOL ImageList_SetImageCount(HIMAGELIST List, UINT Count) {
    // The queue has to be cut before the resize: a smaller count would otherwise leave it pointing
    // at slots that are gone.
    TImageListData* L = ListCut(List);
    if (!L || Count > 65535) return FALSE;
    // New slots are black with a black mask, that is opaque black; a smaller count drops images
    // from the end.
    L->Images.resize(Count, Blank(L->CX, L->CY, 0xFF000000u));
    L->Masks.resize(Count, Blank(L->CX, L->CY, 0xFF000000u));
    return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST List, int* CX, int* CY) {
    TImageListData* L = ListOf(List);
    if (!L || !CX || !CY) return FALSE;
    *CX = L->CX;
    *CY = L->CY;
    return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST List, int CX, int CY) {
    TImageListData* L = ListOf(List);
    if (!L || CX <= 0 || CY <= 0) return FALSE;
    L->CX = CX;
    L->CY = CY;
    // All images go, because those kept would have the old size. The queue goes with them, as its
    // slots no longer exist.
    L->Images.clear();
    L->Masks.clear();
    L->Pending.clear();
    return TRUE;
}

// Queues the strip and returns the index of its first image, or -1. The pixels are shared with the
// bitmaps only if both allow it.
int ImageList_Add(HIMAGELIST List, HBITMAP Image, HBITMAP Mask) {
    TImageListData* L = ListOf(List);
    QImage* I = BitmapImage(Image);
    if (!L || !I) return -1;
    return AddStrip(L, *I, BitmapImage(Mask), nullptr, -1, true, Shareable(Image) && Shareable(Mask));
}

int ImageList_AddMasked(HIMAGELIST List, HBITMAP Image, COLORREF Mask) {
    TImageListData* L = ListOf(List);
    QImage* I = BitmapImage(Image);
    if (!L || !I) return -1;
    // The top byte of a COLORREF is not part of the colour and is dropped.
    QRgb Key = ColorRefToQRgb(Mask & 0xFFFFFF);
    return AddStrip(L, *I, nullptr, &Key, -1, true, Shareable(Image));
}

// Adds a BMP file by its headers alone and leaves the pixels for CutPending. Mask is the
// transparent colour, or CLR_NONE for an image without one.
int ImageListAddBitmapFile(HIMAGELIST List, const QByteArray& File, COLORREF Mask) {
    TImageListData* L = ListOf(List);
    TBmpInfo Info;
    if (!L || !ReadBmpInfo(File, Info)) return -1;
    // Pixels that may fail to decode are decoded now, so that they fail now.
    if (Info.MayFailToDecode()) {
        TBitmap B;
        try {
            B.LoadFromBytes(File);
        } catch (const Exception&) {
            return -1;
        }
        return Mask == CLR_NONE ? ImageList_Add(List, B.Handle(), nullptr) : ImageList_AddMasked(List, B.Handle(), Mask);
    }
    // The same test AddStrip makes, here on the width from the header since there is no image yet.
    if (Info.Width < L->CX) return -1;
    TImageListData::TPending P;
    P.CX = L->CX;
    P.CY = L->CY;
    P.Masked = L->HasMask();
    P.Keyed = Mask != CLR_NONE;
    P.Key = P.Keyed ? (ColorRefToQRgb(Mask & 0xFFFFFF) | 0xFF000000u) : 0;
    P.Count = Info.Width / L->CX;
    P.File = File;
    const int First = P.First = int(L->Images.size());
    L->Images.resize(L->Images.size() + size_t(P.Count));
    L->Masks.resize(L->Masks.size() + size_t(P.Count));
    L->Pending.push_back(std::move(P));
    return First;
}

BOOL ImageList_Replace(HIMAGELIST List, int Index, HBITMAP Image, HBITMAP Mask) {
    TImageListData* L = ListCut(List);
    QImage* I = BitmapImage(Image);
    if (!L || !I || Index < 0 || Index >= int(L->Images.size())) return FALSE;
    // A throwaway list of the same size and flags lets AddStrip do the cutting and masking; it is
    // not lazy here, so the result is there at once. Only the strip's first image is used.
    TImageListData Tmp;
    Tmp.CX = L->CX;
    Tmp.CY = L->CY;
    Tmp.Flags = L->Flags;
    if (AddStrip(&Tmp, *I, BitmapImage(Mask), nullptr) < 0) return FALSE;
    L->Images[size_t(Index)] = Tmp.Images[0];
    L->Masks[size_t(Index)] = Tmp.Masks[0];
    return TRUE;
}

int ImageList_ReplaceIcon(HIMAGELIST List, int Index, HICON Icon) {
    TImageListData* L = ListCut(List);
    // An Index of -1 appends; others have to name an existing image.
    if (!L || !IsIcon(Icon) || Index < -1 || Index >= int(L->Images.size())) return -1;
    // The icon drawn at the list's size on black (image) and its mask.
    QImage Img = Icon->Color.scaled(L->CX, L->CY).convertToFormat(QImage::Format_RGB32);
    QImage M = Icon->Mask.scaled(L->CX, L->CY).convertToFormat(QImage::Format_RGB32);
    // A list without masks keeps its masks black, so the icon's own mask is dropped.
    if (!L->HasMask()) M.fill(0xFF000000u);
    if (Index < 0) {
        L->Images.push_back(Img);
        L->Masks.push_back(M);
        return int(L->Images.size()) - 1;
    }
    L->Images[size_t(Index)] = Img;
    L->Masks[size_t(Index)] = M;
    return Index;
}

BOOL ImageList_Remove(HIMAGELIST List, int Index) {
    TImageListData* L = ListCut(List);
    if (!L) return FALSE;
    if (Index == -1) {
        L->Images.clear();
        L->Masks.clear();
        return TRUE;
    }
    if (Index < 0 || Index >= int(L->Images.size())) return FALSE;
    L->Images.erase(L->Images.begin() + Index);
    L->Masks.erase(L->Masks.begin() + Index);
    // Overlays keep pointing at the same pictures: after removing image 3, an overlay on 5 moves
    // to 4, and one on 3 becomes -1.
    for (int& O : L->Overlays)
        if (O == Index) O = -1;
        else if (O > Index) --O;
    return TRUE;
}

BOOL ImageList_Copy(HIMAGELIST Dest, int IDest, HIMAGELIST Src, int ISrc, UINT) {
    TImageListData* D = ListCut(Dest);
    TImageListData* S = ListCut(Src);
    if (!D || !S || ISrc < 0 || ISrc >= int(S->Images.size()) || IDest < 0 || IDest >= int(D->Images.size()))
        return FALSE;
    if (D == S) {
        std::swap(D->Images[size_t(IDest)], D->Images[size_t(ISrc)]);
        std::swap(D->Masks[size_t(IDest)], D->Masks[size_t(ISrc)]);
    } else {
        // Scaled to the destination's size, so that its images all stay CX by CY.
        D->Images[size_t(IDest)] = S->Images[size_t(ISrc)].scaled(D->CX, D->CY);
        D->Masks[size_t(IDest)] = S->Masks[size_t(ISrc)].scaled(D->CX, D->CY);
    }
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST List, COLORREF Color) {
    TImageListData* L = ListOf(List);
    if (!L) return CLR_NONE;
    COLORREF Old = L->Bk;
    // CLR_NONE has to be kept whole: cut to 24 bits it would turn into white.
    L->Bk = Color == CLR_NONE ? CLR_NONE : (Color & 0xFFFFFF);
    return Old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST List) {
    TImageListData* L = ListOf(List);
    return L ? L->Bk : CLR_NONE;
}

BOOL ImageList_SetOverlayImage(HIMAGELIST List, int Image, int Overlay) {
    TImageListData* L = ListOf(List);
    // Needs no cut, since only the count matters. An Image of -1 takes the overlay away.
    if (!L || Overlay < 1 || Overlay > 15 || Image < -1 || Image >= int(L->Images.size())) return FALSE;
    L->Overlays[Overlay] = Image;
    return TRUE;
}

// Draws one image in stages: masked-out pixels are filled with a background or left for
// transparency, blending is dotted in, and the overlay comes last on top.
BOOL ImageList_DrawEx(HIMAGELIST List, int Index, HDC Dc, int X, int Y, int DX, int DY, COLORREF Bk, COLORREF Fg,
                      UINT Style) {
    TImageListData* L = ListCut(List);
    if (!L || !Gdi::DC(Dc) || Index < 0 || Index >= int(L->Images.size())) return FALSE;
    // DX and DY can only clip: in a list of 16, 8 draws the left half, while 0 or 40 draws all 16
    // columns.
    int W = DX > 0 ? std::min(DX, L->CX) : L->CX, H = DY > 0 ? std::min(DY, L->CY) : L->CY;
    // Copies, because the background and blend steps below paint into Img and must not change the
    // list.
    QImage Img = L->Images[size_t(Index)].copy(0, 0, W, H);
    QImage Mask = L->Masks[size_t(Index)].copy(0, 0, W, H);
    if (Style & ILD_MASK) {
        // The mask alone: black where the image is, white elsewhere (drawn as a monochrome bitmap).
        COLORREF OT = SetTextColor(Dc, 0), OB = SetBkColor(Dc, 0xFFFFFF);
        HDC Mem = CreateCompatibleDC(Dc);
        // Without a mask the whole rectangle counts as image and comes out black.
        HBITMAP M = ToBitmap(L->HasMask() ? Mask : Blank(W, H, 0xFF000000u), 1);
        HGDIOBJ Old = SelectObject(Mem, M);
        BitBlt(Dc, X, Y, W, H, Mem, 0, 0, SRCCOPY);
        SelectObject(Mem, Old);
        DeleteObject(M);
        DeleteDC(Mem);
        SetTextColor(Dc, OT);
        SetBkColor(Dc, OB);
        return TRUE;
    }
    // CLR_DEFAULT falls back on the list's own colour, which may itself be CLR_NONE and then means
    // transparent.
    COLORREF Back = Bk == CLR_DEFAULT ? L->Bk : Bk;
    // ILD_IMAGE turns masking off altogether. Otherwise ILD_TRANSPARENT wins over a background
    // colour, and without it CLR_NONE has the same effect.
    bool Transparent = L->HasMask() && !(Style & ILD_IMAGE) && ((Style & ILD_TRANSPARENT) || Back == CLR_NONE);
    if (L->HasMask() && !(Style & ILD_IMAGE) && !Transparent) {
        // The transparent part takes the background colour.
        QRgb B = ColorRefToQRgb(Back & 0xFFFFFF);
        for (int YY = 0; YY < H; ++YY)
            for (int XX = 0; XX < W; ++XX)
                if (Mask.pixel(XX, YY) & 0xFFFFFF) Img.setPixel(XX, YY, B);
    }
    if (Style & (ILD_BLEND25 | ILD_BLEND50)) {
        COLORREF Blend = Fg == CLR_DEFAULT || Fg == CLR_NONE ? GetSysColor(COLOR_HIGHLIGHT) : (Fg & 0xFFFFFF);
        QRgb B = ColorRefToQRgb(Blend);
        // With both blend flags set, the 50 percent pattern is used.
        bool Half = Style & ILD_BLEND50;
        for (int YY = 0; YY < H; ++YY)
            for (int XX = 0; XX < W; ++XX) {
                // Half colours two pixels in each 2 by 2 block, as a checkerboard; the other
                // pattern colours one, where both coordinates are even.
                bool Dot = Half ? ((XX + YY) % 2 == 0) : (XX % 2 == 0 && YY % 2 == 0);
                // Transparent pixels are skipped, as PutMasked would not draw them; a filled
                // background does get the dots.
                if (Dot && !(Transparent && (Mask.pixel(XX, YY) & 0xFFFFFF))) Img.setPixel(XX, YY, B);
            }
    }
    PutMasked(Dc, X, Y, Img, Transparent ? &Mask : nullptr);
    // The overlay number sits in bits 8 to 11 of the style: 0x0300 gives 3.
    int Ov = int((Style & ILD_OVERLAYMASK) >> 8);
    // The index is checked again here, because the list may have shrunk since the overlay was set.
    if (Ov >= 1 && Ov <= 15 && L->Overlays[Ov] >= 0 && L->Overlays[Ov] < int(L->Images.size())) {
        int O = L->Overlays[Ov];
        QImage OM = L->HasMask() ? L->Masks[size_t(O)].copy(0, 0, W, H) : Blank(W, H, 0xFF000000u);
        PutMasked(Dc, X, Y, L->Images[size_t(O)].copy(0, 0, W, H), &OM);
    }
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST List, int Index, HDC Dc, int X, int Y, UINT Style) {
    // Zero sizes draw the whole image, and CLR_DEFAULT takes the list's background and the system
    // highlight as blend colour.
    return ImageList_DrawEx(List, Index, Dc, X, Y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, Style);
}

BOOL ImageList_GetImages(HIMAGELIST List, int Index, HBITMAP* Image, HBITMAP* Mask) {
    TImageListData* L = ListCut(List);
    if (!L || Index < 0 || Index >= int(L->Images.size())) return FALSE;
    // Either pointer may be null if that bitmap is not wanted. The bitmaps are new ones and belong
    // to the caller.
    if (Image) *Image = ToBitmap(L->Images[size_t(Index)]);
    if (Mask) *Mask = ToBitmap(L->Masks[size_t(Index)], 1);
    return TRUE;
}

HICON ImageList_GetIcon(HIMAGELIST List, int Index, UINT) {
    TImageListData* L = ListCut(List);
    if (!L || Index < 0 || Index >= int(L->Images.size())) return nullptr;
    ICONINFO II{TRUE, 0, 0, ToBitmap(L->Masks[size_t(Index)], 1), ToBitmap(L->Images[size_t(Index)])};
    HICON I = CreateIconIndirect(&II);
    // CreateIconIndirect copied the planes, so these bitmaps are no longer needed, whether or not
    // it succeeded.
    DeleteObject(II.hbmMask);
    DeleteObject(II.hbmColor);
    return I;
}

// Writes a 28-byte header, a 24-bit BMP with the images in rows of four and, for a masked list, a
// 1-bit BMP of the masks in the same layout. ImageList_Read depends on this order.
QByteArray ImageList_Write(HIMAGELIST List) {
    TImageListData* L = ListCut(List);
    if (!L) return QByteArray();
    // Six images need (6 + 3) / 4 = 2 rows; an empty list still writes one black row.
    const int N = int(L->Images.size()), Cols = 4, Rows = std::max(1, (N + Cols - 1) / Cols);
    QByteArray D;
    // Low byte first on any machine, as U16 in ImageList_Read puts it together again.
    auto P16 = [&](int V) { D.append(char(V & 0xFF)); D.append(char((V >> 8) & 0xFF)); };
    P16(0x4C49);  // "IL"
    P16(0x0101);
    P16(N);
    P16(N);
    P16(L->Grow);
    P16(L->CX);
    P16(L->CY);
    for (int I = 0; I < 4; ++I) D.append(char((L->Bk >> (8 * I)) & 0xFF));
    P16(int(L->Flags & 0xFFFF));
    // The stream has room for overlays 1 to 4 only. None (-1) is stored as 0xFFFF.
    for (int I = 0; I < 4; ++I) P16(L->Overlays[I + 1] & 0xFFFF);
    QImage All = Blank(L->CX * Cols, L->CY * Rows, 0xFF000000u), AllMask = Blank(L->CX * Cols, L->CY * Rows, 0xFF000000u);
    for (int I = 0; I < N; ++I)
        for (int Y = 0; Y < L->CY; ++Y)
            for (int X = 0; X < L->CX; ++X) {
                All.setPixel((I % Cols) * L->CX + X, (I / Cols) * L->CY + Y, L->Images[size_t(I)].pixel(X, Y));
                AllMask.setPixel((I % Cols) * L->CX + X, (I / Cols) * L->CY + Y, L->Masks[size_t(I)].pixel(X, Y));
            }
    TDib Dib;
    Dib.Image = All;
    Dib.BitsPixel = 24;
    D.append(WriteBmp(Dib));
    // The reader looks for this second BMP by the same flag in the header.
    if (L->HasMask()) {
        TDib M;
        M.Image = AllMask;
        M.BitsPixel = 1;
        D.append(WriteBmp(M));
    }
    return D;
}

// Reads what ImageList_Write produced and returns a new list for the caller to destroy, or
// nullptr. The BMPs are decoded at once, so bad data fails here, but the grid is cut later.
HIMAGELIST ImageList_Read(const QByteArray& Data) {
    auto U16 = [&](qsizetype O) { return int(uint8_t(Data[O]) | (uint8_t(Data[O + 1]) << 8)); };
    // 28 is the header: seven 16-bit values, a 4-byte colour, the flags and four overlays. The
    // size is tested first, because U16 does not check its offset.
    if (Data.size() < 28 || U16(0) != 0x4C49) return nullptr;
    int N = U16(4), Grow = U16(8), CX = U16(10), CY = U16(12);
    COLORREF Bk = uint32_t(U16(14)) | (uint32_t(U16(16)) << 16);
    UINT Flags = UINT(U16(18));
    HIMAGELIST L = ImageList_Create(CX, CY, Flags, N, Grow);
    if (!L) return nullptr;
    L->Bk = Bk;
    for (int I = 0; I < 4; ++I) {
        // The cast restores the sign, so 0xFFFF becomes -1 again.
        int O = int16_t(U16(20 + 2 * I));
        L->Overlays[I + 1] = O;
    }
    // Decodes the BMP at At and returns the position just after it, or -1. The length comes from
    // the BMP's own header, so the mask is found right behind the image.
    auto ReadOne = [&](qsizetype At, TDib& Out) -> qsizetype {
        if (At + 14 > Data.size()) return -1;
        uint32_t Size = uint32_t(U16(At + 2)) | (uint32_t(U16(At + 4)) << 16);
        if (Size < 14 || At + qsizetype(Size) > Data.size()) return -1;
        return ReadBmp(Data.mid(At, Size), Out) ? At + Size : -1;
    };
    TDib Img, Mask;
    qsizetype P = ReadOne(28, Img);
    bool HasMask = Flags & ILC_MASK;
    if (P < 0 || (HasMask && ReadOne(P, Mask) < 0)) {
        // Nobody else has the handle yet, so the unfinished list has to be destroyed here.
        ImageList_Destroy(L);
        return nullptr;
    }
    // Taken from the width of the picture, so grids with other than four columns are read as well.
    const int Cols = std::max(1, Img.Image.width() / CX);
    // Images whose row the strip holds whole.
    const int Whole = std::min(N, (Img.Image.height() / CY) * Cols);
    if (Whole > 0) {
        TImageListData::TPending Grid;
        Grid.Strip = std::move(Img.Image);
        Grid.Mask = HasMask ? std::move(Mask.Image) : QImage();
        Grid.Count = Whole;
        Grid.Cols = Cols;
        Grid.CX = CX;
        Grid.CY = CY;
        Grid.Masked = HasMask;
        // First keeps its default of 0, since the list is new and the grid fills it from the
        // start.
        L->Images.resize(size_t(Whole));
        L->Masks.resize(size_t(Whole));
        L->Pending.push_back(std::move(Grid));
    }
    return L;
}

// ---- TChangeLink ----

IMPLEMENT_CLASS(TChangeLink, TObject)

void TChangeLink::Change() { OnChange(FSender); }

TChangeLink::~TChangeLink() {
    // Without this the list would keep a pointer to a destroyed link and call it on its next
    // change.
    if (FSender) FSender->UnRegisterChanges(this);
}

// ---- TCustomImageList ----

IMPLEMENT_CLASS(TCustomImageList, TComponent)

BEGIN_CLASS(TImageList, TCustomImageList)
    PROPERTY("AllocBy", &TImageList::AllocBy, &TImageList::SetAllocBy) DEFAULT(4)
    PROPERTY("BlendColor", &TImageList::BlendColor, &TImageList::SetBlendColor) DEFAULT(clNone) TYPE_NAME("TColor")
    PROPERTY("BkColor", &TImageList::BkColor, &TImageList::SetBkColor) DEFAULT(clNone) TYPE_NAME("TColor")
    PROPERTY("DrawingStyle", &TImageList::DrawingStyle, &TImageList::SetDrawingStyle) DEFAULT(dsNormal)
    PROPERTY("Height", &TImageList::Height, &TImageList::SetHeight) DEFAULT(16)
    PROPERTY("ImageType", &TImageList::ImageType, &TImageList::SetImageType) DEFAULT(itImage)
    PROPERTY("Masked", &TImageList::Masked, &TImageList::SetMasked) DEFAULT(true)
    PROPERTY("ShareImages", &TImageList::ShareImages, &TImageList::SetShareImages) DEFAULT(false)
    PROPERTY("Width", &TImageList::Width, &TImageList::SetWidth) DEFAULT(16)
    PROPERTY("OnChange", &TImageList::OnChange, &TImageList::OnChange)
END_CLASS

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::TCustomImageList(TComponent* AOwner, int AWidth, int AHeight) : TComponent(AOwner) {
    FWidth = std::max(AWidth, 1);
    FHeight = std::max(AHeight, 1);
}

TCustomImageList::~TCustomImageList() {
    // Links may outlive the list; with the sender cleared, their destructors no longer call back
    // into it.
    for (TChangeLink* C : FClients) C->SetSender(nullptr);
    FreeList();
}

// Makes the list from the current properties when a handle is first needed. Once there is one, the
// setters have to pass changes on to it themselves.
void TCustomImageList::CreateList() {
    if (FHandle) return;
    FHandle = ImageList_Create(FWidth, FHeight, FMasked ? ILC_MASK | ILC_COLOR32 : ILC_COLOR32, FAllocBy, FAllocBy);
    ImageList_SetBkColor(FHandle, FBkColor == clNone ? CLR_NONE : COLORREF(ColorToRGB(FBkColor)));
}

// A shared handle is only let go, not destroyed.
void TCustomImageList::FreeList() {
    if (FHandle && !FShareImages) ImageList_Destroy(FHandle);
    FHandle = nullptr;
}

HIMAGELIST TCustomImageList::Handle() {
    CreateList();
    return FHandle;
}

void TCustomImageList::SetHandle(HIMAGELIST Value) {
    FreeList();
    FHandle = Value;
    if (FHandle) {
        // The size and background now come from the new handle, so that the properties describe
        // the list in use.
        ImageList_GetIconSize(FHandle, &FWidth, &FHeight);
        COLORREF B = ImageList_GetBkColor(FHandle);
        FBkColor = B == CLR_NONE ? clNone : TColor(B);
    }
    Change();
}

// Does not create a handle: without one the list is empty.
int TCustomImageList::Count() const { return FHandle ? ImageList_GetImageCount(FHandle) : 0; }

// Tells the links first, then the component's own event. During an update it only notes the
// change, and EndUpdate sends one notice for all of them.
void TCustomImageList::Change() {
    if (FUpdateCount > 0) {
        FChanged = true;
        return;
    }
    FChanged = false;
    // Works on a copy, because a handler may register or unregister links and that would upset a
    // loop over FClients itself.
    std::vector<TChangeLink*> Clients = FClients;
    for (TChangeLink* C : Clients) C->Change();
    OnChange(this);
}

void TCustomImageList::EndUpdate() {
    // Nested updates count down, and only the last one notifies. A call without a matching start
    // does nothing.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FChanged) Change();
}

void TCustomImageList::RegisterChanges(TChangeLink* Value) {
    if (!Value) return;
    Value->SetSender(this);
    // A link registered twice is still notified once.
    if (std::find(FClients.begin(), FClients.end(), Value) == FClients.end()) FClients.push_back(Value);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value) {
    auto It = std::find(FClients.begin(), FClients.end(), Value);
    if (It != FClients.end()) {
        (*It)->SetSender(nullptr);
        FClients.erase(It);
    }
}

void TCustomImageList::SetWidth(Integer Value) {
    if (Value == FWidth || Value <= 0) return;
    FWidth = Value;
    // A new width or height empties the list, as ImageList_SetIconSize drops its images.
    if (FHandle) ImageList_SetIconSize(FHandle, FWidth, FHeight);
    Change();
}

void TCustomImageList::SetHeight(Integer Value) {
    if (Value == FHeight || Value <= 0) return;
    FHeight = Value;
    if (FHandle) ImageList_SetIconSize(FHandle, FWidth, FHeight);
    Change();
}

void TCustomImageList::SetBkColor(TColor Value) {
    FBkColor = Value;
    if (FHandle) ImageList_SetBkColor(FHandle, Value == clNone ? CLR_NONE : COLORREF(ColorToRGB(Value)));
    Change();
}

void TCustomImageList::SetBlendColor(TColor Value) {
    FBlendColor = Value;
    Change();
}
void TCustomImageList::SetDrawingStyle(TDrawingStyle Value) {
    FDrawingStyle = Value;
    Change();
}
void TCustomImageList::SetImageType(TImageType Value) {
    FImageType = Value;
    Change();
}

void TCustomImageList::SetMasked(bool Value) {
    if (Value == FMasked) return;
    FMasked = Value;
    if (FHandle) {
        // Queued strips remember the old flag, so they are cut under it before it changes.
        CutPending(FHandle);
        FHandle->Flags = Value ? (FHandle->Flags | ILC_MASK) : (FHandle->Flags & ~UINT(ILC_MASK));
        // Black masks make the images fully opaque. The old masks are lost, so setting Masked
        // again does not bring them back.
        if (!Value)
            for (QImage& M : FHandle->Masks) M.fill(0xFF000000u);
    }
    Change();
}

int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
    if (!Image || Image->Empty()) return -1;
    int R = ImageList_Add(Handle(), Image->Handle(), Mask && !Mask->Empty() ? Mask->Handle() : nullptr);
    Change();
    return R;
}

int TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
    if (!Image || Image->Empty()) return -1;
    int R;
    // Without masks or a mask colour the strip goes in as a plain image.
    if (FMasked && MaskColor != clNone) R = ImageList_AddMasked(Handle(), Image->Handle(), COLORREF(ColorToRGB(MaskColor)));
    else R = ImageList_Add(Handle(), Image->Handle(), nullptr);
    Change();
    return R;
}

int TCustomImageList::AddMaskedFile(const QByteArray& File, TColor MaskColor) {
    const bool Keyed = FMasked && MaskColor != clNone;
    int R = ImageListAddBitmapFile(Handle(), File, Keyed ? COLORREF(ColorToRGB(MaskColor)) : CLR_NONE);
    Change();
    return R;
}

int TCustomImageList::AddIcon(TIcon* Image) {
    if (!Image || Image->Empty()) return -1;
    int R = ImageList_AddIcon(Handle(), Image->Handle());
    Change();
    return R;
}

void TCustomImageList::AddImages(TCustomImageList* Value) {
    if (!Value || !Value->HandleAllocated()) return;
    // Values in the source that are still queued are null images and would be copied as such.
    CutPending(Value->FHandle);
    CutPending(Handle());
    for (int I = 0; I < Value->Count(); ++I) {
        HIMAGELIST S = Value->FHandle;
        TImageListData* D = Handle();
        D->Images.push_back(S->Images[size_t(I)].scaled(FWidth, FHeight));
        D->Masks.push_back(S->Masks[size_t(I)].scaled(FWidth, FHeight));
    }
    Change();
}

// ImageList_Remove takes -1 to mean all images, so it also passes the check in Delete.
void TCustomImageList::Clear() { Delete(-1); }

void TCustomImageList::Delete(int Index) {
    if (Index >= Count()) throw EInvalidOperation(QStringLiteral("Invalid ImageList Index"));
    if (FHandle) ImageList_Remove(FHandle, Index);
    Change();
}

// Appends, then moves the image into place. The index is checked before Add, so a bad one leaves
// the list unchanged; Index equal to Count() is allowed and simply appends.
void TCustomImageList::Insert(int Index, TBitmap* Image, TBitmap* Mask) {
    if (Index < 0 || Index > Count()) throw EInvalidOperation(QStringLiteral("Invalid ImageList Index"));
    int At = Add(Image, Mask);
    if (At >= 0) Move(At, Index);
}

void TCustomImageList::InsertIcon(int Index, TIcon* Image) {
    if (Index < 0 || Index > Count()) throw EInvalidOperation(QStringLiteral("Invalid ImageList Index"));
    int At = AddIcon(Image);
    if (At >= 0) Move(At, Index);
}

void TCustomImageList::InsertMasked(int Index, TBitmap* Image, TColor MaskColor) {
    if (Index < 0 || Index > Count()) throw EInvalidOperation(QStringLiteral("Invalid ImageList Index"));
    int At = AddMasked(Image, MaskColor);
    if (At >= 0) Move(At, Index);
}

void TCustomImageList::Move(int CurIndex, int NewIndex) {
    int N = Count();
    if (CurIndex < 0 || CurIndex >= N || NewIndex < 0 || NewIndex >= N) throw EInvalidOperation(QStringLiteral("Invalid ImageList Index"));
    if (CurIndex == NewIndex) return;
    TImageListData* D = Handle();
    CutPending(D);
    // Copies are needed, since the erase below destroys the originals. NewIndex is the position
    // after the removal: moving 0 to 2 in A B C D gives B C A D.
    QImage I = D->Images[size_t(CurIndex)], M = D->Masks[size_t(CurIndex)];
    D->Images.erase(D->Images.begin() + CurIndex);
    D->Masks.erase(D->Masks.begin() + CurIndex);
    D->Images.insert(D->Images.begin() + NewIndex, I);
    D->Masks.insert(D->Masks.begin() + NewIndex, M);
    Change();
}

void TCustomImageList::Replace(int Index, TBitmap* Image, TBitmap* Mask) {
    if (!Image || !ImageList_Replace(Handle(), Index, Image->Handle(), Mask ? Mask->Handle() : nullptr))
        throw EInvalidOperation(QStringLiteral("Failed to replace image"));
    Change();
}

void TCustomImageList::ReplaceIcon(int Index, TIcon* Image) {
    if (!Image || ImageList_ReplaceIcon(Handle(), Index, Image->Handle()) < 0)
        throw EInvalidOperation(QStringLiteral("Failed to replace image"));
    Change();
}

void TCustomImageList::ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor) {
    // A valid index also proves that there is a handle, as Count() is 0 without one; FHandle is
    // used directly below.
    if (!NewImage || Index < 0 || Index >= Count()) throw EInvalidOperation(QStringLiteral("Failed to replace image"));
    TImageListData Tmp;
    Tmp.CX = FWidth;
    Tmp.CY = FHeight;
    Tmp.Flags = FHandle->Flags;
    QRgb Key = ColorRefToQRgb(COLORREF(ColorToRGB(MaskColor)));
    // Cut in a throwaway list first, so a bitmap that is too narrow throws before the real list is
    // touched.
    if (AddStrip(&Tmp, NewImage->Image(), nullptr, FMasked ? &Key : nullptr) < 0)
        throw EInvalidOperation(QStringLiteral("Failed to replace image"));
    CutPending(FHandle);
    FHandle->Images[size_t(Index)] = Tmp.Images[0];
    FHandle->Masks[size_t(Index)] = Tmp.Masks[0];
    Change();
}

bool TCustomImageList::Overlay(int ImageIndex, TOverlay Overlay) {
    // TOverlay counts from 0 and the API from 1: value 0 becomes overlay 1.
    return ImageList_SetOverlayImage(Handle(), ImageIndex, Overlay + 1);
}

bool TCustomImageList::GetBitmap(int Index, TBitmap* Image) {
    if (!Image || Index < 0 || Index >= Count()) return false;
    Image->SetSize(FWidth, FHeight);
    TRect R(0, 0, FWidth, FHeight);
    // Painted first, because transparent pixels leave the canvas as it is.
    Image->Canvas()->Brush()->SetColor(FBkColor == clNone ? clWhite : FBkColor);
    Image->Canvas()->FillRect(R);
    ImageList_Draw(FHandle, Index, Image->Canvas()->Handle(), 0, 0, ILD_NORMAL);
    return true;
}

void TCustomImageList::GetIcon(int Index, TIcon* Image) {
    if (!Image || Index < 0 || Index >= Count()) return;
    Image->SetHandle(ImageList_GetIcon(FHandle, Index, ILD_NORMAL));
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
    Draw(Canvas, X, Y, Index, FDrawingStyle, FImageType, Enabled);
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, TDrawingStyle ADrawingStyle, TImageType AImageType,
                            bool Enabled) {
    if (!Canvas || !FHandle || Index < 0 || Index >= Count()) return;
    // Indexed by the value of TDrawingStyle, so the order has to follow that enum; DrawOverlay has
    // the same table.
    static const UINT Styles[4] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
    UINT Style = Styles[ADrawingStyle];
    if (AImageType == itMask) Style |= ILD_MASK;
    DoDraw(Index, Canvas, X, Y, Style, Enabled);
}

void TCustomImageList::DrawOverlay(TCanvas* Canvas, int X, int Y, int ImageIndex, TOverlay Overlay, bool Enabled) {
    // Overlay + 1 has to stay within 1 to 15, the four bits the style has for it.
    if (!Canvas || !FHandle || ImageIndex < 0 || ImageIndex >= Count() || Overlay < 0 || Overlay > 14) return;
    static const UINT Styles[4] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
    DoDraw(ImageIndex, Canvas, X, Y, Styles[FDrawingStyle] | INDEXTOOVERLAYMASK(Overlay + 1), Enabled);
}

void TCustomImageList::DoDraw(int Index, TCanvas* Canvas, int X, int Y, UINT Style, bool Enabled) {
    HDC Dc = Canvas->Handle();
    if (Enabled) {
        // clNone becomes CLR_DEFAULT, for which ImageList_DrawEx blends with the system highlight
        // colour.
        COLORREF Fg = FBlendColor == clNone ? CLR_DEFAULT : COLORREF(ColorToRGB(FBlendColor));
        ImageList_DrawEx(FHandle, Index, Dc, X, Y, 0, 0, CLR_DEFAULT, Fg, Style);
        return;
    }
    // Disabled: the image's shape (visible pixels that are not white) in the highlight colour one pixel
    // lower right, then in the shadow colour.
    CutPending(FHandle);
    const QImage& Img = FHandle->Images[size_t(Index)];
    const QImage& Mask = FHandle->Masks[size_t(Index)];
    QImage Shape(Img.size(), QImage::Format_RGB32);
    for (int YY = 0; YY < Img.height(); ++YY)
        for (int XX = 0; XX < Img.width(); ++XX) {
            bool Visible = !(FMasked && (Mask.pixel(XX, YY) & 0xFFFFFF));
            bool White = (Img.pixel(XX, YY) & 0xFFFFFF) == 0xFFFFFF;
            Shape.setPixel(XX, YY, Visible && !White ? 0xFF000000u : 0xFFFFFFFFu);
        }
    // At one bit a pixel the shape is 0 and the rest 1; with the black text and white background
    // colours set below, the raster operation can tell them apart.
    HBITMAP S = CreateBitmapFromImage(Shape, 1);
    HDC Mem = CreateCompatibleDC(Dc);
    HGDIOBJ Old = SelectObject(Mem, S);
    COLORREF OT = ::SetTextColor(Dc, 0), OB = ::SetBkColor(Dc, 0xFFFFFF);
    HBRUSH Hi = CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT)), Sh = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ OldBrush = SelectObject(Dc, Hi);
    BitBlt(Dc, X + 1, Y + 1, Img.width(), Img.height(), Mem, 0, 0, 0x00B8074A);  // brush where the shape is
    // The shadow goes on second, so it covers the highlight where they overlap and leaves a light
    // edge at the lower right.
    SelectObject(Dc, Sh);
    BitBlt(Dc, X, Y, Img.width(), Img.height(), Mem, 0, 0, 0x00B8074A);
    // The brushes have to be out of the DC before they are deleted.
    SelectObject(Dc, OldBrush);
    DeleteObject(Hi);
    DeleteObject(Sh);
    ::SetTextColor(Dc, OT);
    ::SetBkColor(Dc, OB);
    SelectObject(Mem, Old);
    DeleteDC(Mem);
    DeleteObject(S);
}

void TCustomImageList::Assign(TPersistent* Source) {
    if (!Source) {
        Clear();
        return;
    }
    if (auto* L = dynamic_cast<TCustomImageList*>(Source)) {
        // The old list goes first and the properties are copied before CreateList, which reads the
        // size, the mask flag and the background from them.
        FreeList();
        FWidth = L->FWidth;
        FHeight = L->FHeight;
        FAllocBy = L->FAllocBy;
        FBkColor = L->FBkColor;
        FBlendColor = L->FBlendColor;
        FDrawingStyle = L->FDrawingStyle;
        FImageType = L->FImageType;
        FMasked = L->FMasked;
        CreateList();
        AddImages(L);
        // The images went into an empty list in the same order, so the source's overlay indexes
        // fit here too.
        for (int I = 1; I < 16; ++I)
            if (L->FHandle) FHandle->Overlays[I] = L->FHandle->Overlays[I];
        Change();
        return;
    }
    inherited::Assign(Source);
}

void TCustomImageList::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    Filer->DefineBinaryProperty(
        QStringLiteral("Bitmap"),
        [this](TStream* S) {
            int64_t Left = S->Size() - S->Position();
            // The limit of 2 to the power 28 bytes also keeps the length within int32_t for
            // ReadBuffer. Nothing left to read keeps the list as it is.
            if (Left <= 0 || Left > (int64_t(1) << 28)) return;
            QByteArray D(qsizetype(Left), '\0');
            S->ReadBuffer(D.data(), int32_t(Left));
            HIMAGELIST L = ImageList_Read(D);
            if (!L) throw EReadError(QStringLiteral("Failed to read ImageList data from stream"));
            // The old list is freed only after the new one was read, so a bad stream throws with
            // the old images still in place.
            FreeList();
            FHandle = L;
            FWidth = L->CX;
            FHeight = L->CY;
            Change();
        },
        [this](TStream* S) {
            QByteArray D = ImageList_Write(Handle());
            S->WriteBuffer(D.constData(), int32_t(D.size()));
        },
        Count() > 0);
}
