#pragma once
// Named resources: bitmaps, icons and cursors compiled into the program from the image files of the
// source folders (*.bmp, *.ico, *.cur, picked up by the build as form resources are). A resource is
// named by its file name without the extension, in any case ("BARCOLORCOMBO" is barcolorcombo.bmp);
// a number n ("#n", MakeIntResource) is the file n.bmp, n.ico or n.cur.
#include "platform/graphics/ImgList.h"
#include "platform/windows/WinApi.h"

#include <QStringList>

class TCustomImageList;

// The program's module, as the class library's HInstance.
inline HINSTANCE const HInstance = reinterpret_cast<HINSTANCE>(intptr_t(0x400000));
inline QString MakeIntResource(int Id) { return QLatin1Char('#') + QString::number(Id); }

enum class TResourceKind { Bitmap, Icon, Cursor };
// The resource path (":/lib/folder/NAME.bmp") of a named resource; empty when there is none.
QString FindImageResource(TResourceKind Kind, const QString& Name);
// The names of every resource of a kind, upper-cased, sorted.
QStringList ImageResourceNames(TResourceKind Kind);

// A new bitmap the caller frees; nullptr when there is no such resource or it is no readable BMP.
HBITMAP LoadBitmap(HINSTANCE Instance, const QString& Name);
// Shared handles, loaded once and kept until the program ends (do not destroy them); nullptr when
// missing or unreadable.
HICON LoadIcon(HINSTANCE Instance, const QString& Name);
HCURSOR LoadCursor(HINSTANCE Instance, const QString& Name);

// LoadImage's kinds and flags, for the image-list loaders.
enum : UINT { IMAGE_BITMAP = 0, IMAGE_ICON = 1, IMAGE_CURSOR = 2 };
enum : UINT { LR_DEFAULTCOLOR = 0, LR_CREATEDIBSECTION = 0x2000, LR_SHARED = 0x8000, LR_LOADTRANSPARENT = 0x20 };
// An image list of the images of a bitmap resource cut into squares CX wide (CX 0: as wide as high),
// the colour Mask transparent (CLR_NONE: none; CLR_DEFAULT: the top-left pixel's colour).
HIMAGELIST ImageList_LoadImage(HINSTANCE Instance, const QString& Name, int CX, int Grow, COLORREF Mask, UINT Type,
                               UINT Flags);
inline HIMAGELIST ImageList_LoadBitmap(HINSTANCE Instance, const QString& Name, int CX, int Grow, COLORREF Mask) {
    return ImageList_LoadImage(Instance, Name, CX, Grow, Mask, IMAGE_BITMAP, 0);
}
// The class library's loaders: ResourceLoad adds the images of the bitmap resource (cut at the list's
// width) with MaskColor transparent; GetResource first makes the list Width wide (0: the bitmap's
// height) and as high as the bitmap, and empties it. Both answer whether the resource was found.
bool ImageListResourceLoad(TCustomImageList* List, const QString& Name, TColor MaskColor);
bool ImageListGetResource(TCustomImageList* List, const QString& Name, int Width, TColor MaskColor);
