#pragma once
// Image lists: equally sized images with masks, a background colour, overlays and the draw styles of
// the common controls (HIMAGELIST and ImageList_*), and the class library's TCustomImageList over them.
#include "platform/core/Component.h"
#include "platform/graphics/Graphics.h"

#include <vector>

struct TImageListData;
using HIMAGELIST = TImageListData*;

enum : UINT {
    ILC_MASK = 0x0001, ILC_COLOR = 0x0000, ILC_COLORDDB = 0x00FE, ILC_COLOR4 = 0x0004, ILC_COLOR8 = 0x0008,
    ILC_COLOR16 = 0x0010, ILC_COLOR24 = 0x0018, ILC_COLOR32 = 0x0020,
};
enum : UINT {
    ILD_NORMAL = 0x0000, ILD_TRANSPARENT = 0x0001, ILD_MASK = 0x0010, ILD_IMAGE = 0x0020, ILD_ROP = 0x0040,
    ILD_BLEND25 = 0x0002, ILD_BLEND50 = 0x0004, ILD_OVERLAYMASK = 0x0F00, ILD_FOCUS = ILD_BLEND25,
    ILD_SELECTED = ILD_BLEND50, ILD_BLEND = ILD_BLEND50,
};
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;
constexpr UINT INDEXTOOVERLAYMASK(int I) { return UINT(I) << 8; }

HIMAGELIST ImageList_Create(int CX, int CY, UINT Flags, int Initial, int Grow);
BOOL ImageList_Destroy(HIMAGELIST List);
int ImageList_GetImageCount(HIMAGELIST List);
BOOL ImageList_SetImageCount(HIMAGELIST List, UINT Count);
BOOL ImageList_GetIconSize(HIMAGELIST List, int* CX, int* CY);
// Changing the size empties the list.
BOOL ImageList_SetIconSize(HIMAGELIST List, int CX, int CY);
// Adds the images of a bitmap as wide as several images; Mask (monochrome, white = transparent) may be
// null. Returns the index of the first image, -1 on failure.
int ImageList_Add(HIMAGELIST List, HBITMAP Image, HBITMAP Mask);
// The mask comes from the pixels of colour Mask, which become black in the image.
int ImageList_AddMasked(HIMAGELIST List, HBITMAP Image, COLORREF Mask);
BOOL ImageList_Replace(HIMAGELIST List, int Index, HBITMAP Image, HBITMAP Mask);
// Index -1 adds the icon.
int ImageList_ReplaceIcon(HIMAGELIST List, int Index, HICON Icon);
inline int ImageList_AddIcon(HIMAGELIST List, HICON Icon) { return ImageList_ReplaceIcon(List, -1, Icon); }
// Index -1 removes every image.
BOOL ImageList_Remove(HIMAGELIST List, int Index);
BOOL ImageList_Copy(HIMAGELIST Dest, int IDest, HIMAGELIST Src, int ISrc, UINT Flags);
COLORREF ImageList_SetBkColor(HIMAGELIST List, COLORREF Color);
COLORREF ImageList_GetBkColor(HIMAGELIST List);
// Overlay 1..15 stands for image Image.
BOOL ImageList_SetOverlayImage(HIMAGELIST List, int Image, int Overlay);
BOOL ImageList_Draw(HIMAGELIST List, int Index, HDC Dc, int X, int Y, UINT Style);
// Bk: CLR_DEFAULT is the list's background colour, CLR_NONE transparent. Fg: the blend colour,
// CLR_DEFAULT the highlight colour. Blending dithers: half of the pixels (ILD_BLEND50) or a quarter
// (ILD_BLEND25) take the blend colour.
BOOL ImageList_DrawEx(HIMAGELIST List, int Index, HDC Dc, int X, int Y, int DX, int DY, COLORREF Bk, COLORREF Fg,
                      UINT Style);
HICON ImageList_GetIcon(HIMAGELIST List, int Index, UINT Flags);
// Image Index as bitmaps the caller owns (colour; monochrome mask).
BOOL ImageList_GetImages(HIMAGELIST List, int Index, HBITMAP* Image, HBITMAP* Mask);
// Adds the images of a BMP file as ImageList_AddMasked (Mask CLR_NONE: ImageList_Add without a mask)
// adds those of the bitmap the file makes. The count comes from the file's headers; its pixels are
// decoded when the list is first drawn or asked for an image. The file is kept as given (shared, not
// copied): bytes of QByteArray::fromRawData, as the program's compiled-in resources give, must stay until
// then. -1 when the file is no readable BMP (or narrower than one image), the list unchanged.
int ImageListAddBitmapFile(HIMAGELIST List, const QByteArray& File, COLORREF Mask);
// The list's stream form ("IL" header, then the images and the mask as BMP files, four per row).
QByteArray ImageList_Write(HIMAGELIST List);
HIMAGELIST ImageList_Read(const QByteArray& Data);

ENUM(TDrawingStyle, dsFocus, dsSelected, dsNormal, dsTransparent)
ENUM(TImageType, itImage, itMask)
using TOverlay = int;  // 0..14

class TCustomImageList;

// Tells a control that an image list it shows has changed.
class TChangeLink : public TObject {
    DECLARE_CLASS(TChangeLink, TObject)
public:
    TChangeLink() = default;
    ~TChangeLink() override;
    TCustomImageList* Sender() const { return FSender; }
    void SetSender(TCustomImageList* Value) { FSender = Value; }
    virtual void Change();
    TNotifyEvent OnChange;

private:
    TCustomImageList* FSender = nullptr;
};

class TCustomImageList : public TComponent {
    DECLARE_CLASS(TCustomImageList, TComponent)
public:
    explicit TCustomImageList(TComponent* AOwner);
    TCustomImageList(TComponent* AOwner, int AWidth, int AHeight);
    ~TCustomImageList() override;
    void Assign(TPersistent* Source) override;

    int Add(TBitmap* Image, TBitmap* Mask);
    int AddIcon(TIcon* Image);
    void AddImages(TCustomImageList* Value);
    int AddMasked(TBitmap* Image, TColor MaskColor);
    // AddMasked of the bitmap a BMP file makes, decoded when first needed (ImageListAddBitmapFile).
    int AddMaskedFile(const QByteArray& File, TColor MaskColor);
    void Clear();
    void Delete(int Index);
    void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);
    void Draw(TCanvas* Canvas, int X, int Y, int Index, TDrawingStyle ADrawingStyle, TImageType AImageType,
              bool Enabled = true);
    void DrawOverlay(TCanvas* Canvas, int X, int Y, int ImageIndex, TOverlay Overlay, bool Enabled = true);
    bool GetBitmap(int Index, TBitmap* Image);
    void GetIcon(int Index, TIcon* Image);
    void Insert(int Index, TBitmap* Image, TBitmap* Mask);
    void InsertIcon(int Index, TIcon* Image);
    void InsertMasked(int Index, TBitmap* Image, TColor MaskColor);
    void Move(int CurIndex, int NewIndex);
    bool Overlay(int ImageIndex, TOverlay Overlay);
    void Replace(int Index, TBitmap* Image, TBitmap* Mask);
    void ReplaceIcon(int Index, TIcon* Image);
    void ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor);
    void RegisterChanges(TChangeLink* Value);
    void UnRegisterChanges(TChangeLink* Value);
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();

    int Count() const;
    HIMAGELIST Handle();
    // Takes over a list handle (freed with the component unless ShareImages).
    void SetHandle(HIMAGELIST Value);
    bool HandleAllocated() const { return FHandle != nullptr; }

    Integer Width() const { return FWidth; }
    void SetWidth(Integer Value);
    Integer Height() const { return FHeight; }
    void SetHeight(Integer Value);
    Integer AllocBy() const { return FAllocBy; }
    void SetAllocBy(Integer Value) { FAllocBy = Value; }
    TColor BkColor() const { return FBkColor; }
    void SetBkColor(TColor Value);
    TColor BlendColor() const { return FBlendColor; }
    void SetBlendColor(TColor Value);
    TDrawingStyle DrawingStyle() const { return FDrawingStyle; }
    void SetDrawingStyle(TDrawingStyle Value);
    TImageType ImageType() const { return FImageType; }
    void SetImageType(TImageType Value);
    bool Masked() const { return FMasked; }
    void SetMasked(bool Value);
    bool ShareImages() const { return FShareImages; }
    void SetShareImages(bool Value) { FShareImages = Value; }
    TNotifyEvent OnChange;

protected:
    virtual void Change();
    void DefineProperties(TFiler* Filer) override;
    // Draws with the common-control flags; Enabled false embosses the image in the shadow and highlight
    // colours.
    virtual void DoDraw(int Index, TCanvas* Canvas, int X, int Y, UINT Style, bool Enabled);

private:
    void CreateList();
    void FreeList();
    HIMAGELIST FHandle = nullptr;
    Integer FWidth = 16;
    Integer FHeight = 16;
    Integer FAllocBy = 4;
    TColor FBkColor = clNone;
    TColor FBlendColor = clNone;
    TDrawingStyle FDrawingStyle = dsNormal;
    TImageType FImageType = itImage;
    bool FMasked = true;
    bool FShareImages = false;
    int FUpdateCount = 0;
    bool FChanged = false;
    std::vector<TChangeLink*> FClients;
};

class TImageList : public TCustomImageList {
    DECLARE_CLASS(TImageList, TCustomImageList)
public:
    using TCustomImageList::TCustomImageList;
};
