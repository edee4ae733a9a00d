#pragma once
// The device-context API of the drawing layer, with the Windows GDI names and constant values.
//
// Handles are pointers to objects of this layer (GdiObjects.h). Every call checks its handle against
// the table of live objects, so a stale or foreign handle makes the call fail instead of crashing.
// Coordinates are logical units of the DC's mapping mode unless a function says device units.
// All drawing is aliased: XOR drawing done twice restores every pixel.
#include "platform/graphics/Colors.h"
#include "platform/graphics/GdiTypes.h"

#include <QImage>
#include <QRegion>
#include <QString>

#include <functional>
#include <vector>

class QPaintDevice;

struct TGdiObject;
struct TGdiPen;
struct TGdiBrush;
struct TGdiFont;
struct TGdiBitmap;
struct TGdiRegion;
struct TGdiPalette;
struct TDeviceContext;
struct TGdiIcon;

using HGDIOBJ = TGdiObject*;
using HPEN = TGdiPen*;
using HBRUSH = TGdiBrush*;
using HFONT = TGdiFont*;
using HBITMAP = TGdiBitmap*;
using HRGN = TGdiRegion*;
using HPALETTE = TGdiPalette*;
using HINSTANCE = void*;  // the module handle, as the window layer declares it too
using HDC = TDeviceContext*;
using HICON = TGdiIcon*;
using HCURSOR = TGdiIcon*;

// ---- Object types (GetObjectType) ----
enum : int {
    OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_DC = 3, OBJ_METADC = 4, OBJ_PAL = 5, OBJ_FONT = 6, OBJ_BITMAP = 7,
    OBJ_REGION = 8, OBJ_METAFILE = 9, OBJ_MEMDC = 10, OBJ_EXTPEN = 11, OBJ_ENHMETADC = 12,
    OBJ_ENHMETAFILE = 13,
};

// ---- Stock objects ----
enum : int {
    WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4, NULL_BRUSH = 5,
    HOLLOW_BRUSH = NULL_BRUSH, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8, OEM_FIXED_FONT = 10,
    ANSI_FIXED_FONT = 11, ANSI_VAR_FONT = 12, SYSTEM_FONT = 13, DEVICE_DEFAULT_FONT = 14,
    DEFAULT_PALETTE = 15, SYSTEM_FIXED_FONT = 16, DEFAULT_GUI_FONT = 17, DC_BRUSH = 18, DC_PEN = 19,
};

// ---- Pens ----
enum : UINT {
    PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
    PS_INSIDEFRAME = 6, PS_USERSTYLE = 7, PS_ALTERNATE = 8, PS_STYLE_MASK = 0x0000000F,
    PS_ENDCAP_ROUND = 0x00000000, PS_ENDCAP_SQUARE = 0x00000100, PS_ENDCAP_FLAT = 0x00000200,
    PS_ENDCAP_MASK = 0x00000F00, PS_JOIN_ROUND = 0x00000000, PS_JOIN_BEVEL = 0x00001000,
    PS_JOIN_MITER = 0x00002000, PS_JOIN_MASK = 0x0000F000, PS_COSMETIC = 0x00000000,
    PS_GEOMETRIC = 0x00010000, PS_TYPE_MASK = 0x000F0000,
};

// ---- Brushes ----
enum : UINT {
    BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = BS_NULL, BS_HATCHED = 2, BS_PATTERN = 3, BS_INDEXED = 4,
    BS_DIBPATTERN = 5, BS_DIBPATTERNPT = 6, BS_PATTERN8X8 = 7,
};
enum : int {
    HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4, HS_DIAGCROSS = 5,
};

// ---- Background, ROP2, fill, stretch, arc direction, graphics mode ----
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : int {
    R2_BLACK = 1, R2_NOTMERGEPEN = 2, R2_MASKNOTPEN = 3, R2_NOTCOPYPEN = 4, R2_MASKPENNOT = 5, R2_NOT = 6,
    R2_XORPEN = 7, R2_NOTMASKPEN = 8, R2_MASKPEN = 9, R2_NOTXORPEN = 10, R2_NOP = 11, R2_MERGENOTPEN = 12,
    R2_COPYPEN = 13, R2_MERGEPENNOT = 14, R2_MERGEPEN = 15, R2_WHITE = 16,
};
enum : int { ALTERNATE = 1, WINDING = 2 };
enum : int {
    BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4, STRETCH_ANDSCANS = BLACKONWHITE,
    STRETCH_ORSCANS = WHITEONBLACK, STRETCH_DELETESCANS = COLORONCOLOR, STRETCH_HALFTONE = HALFTONE,
};
enum : int { AD_COUNTERCLOCKWISE = 1, AD_CLOCKWISE = 2 };
enum : int { GM_COMPATIBLE = 1, GM_ADVANCED = 2 };

// ---- World transforms ----
enum : DWORD { MWT_IDENTITY = 1, MWT_LEFTMULTIPLY = 2, MWT_RIGHTMULTIPLY = 3, MWT_SET = 4 };
// x' = x * eM11 + y * eM21 + eDx, y' = x * eM12 + y * eM22 + eDy (world -> page).
struct XFORM {
    float eM11 = 1, eM12 = 0, eM21 = 0, eM22 = 1, eDx = 0, eDy = 0;
    bool operator==(const XFORM&) const = default;
};

// ---- Mapping modes ----
enum : int {
    MM_TEXT = 1, MM_LOMETRIC = 2, MM_HIMETRIC = 3, MM_LOENGLISH = 4, MM_HIENGLISH = 5, MM_TWIPS = 6,
    MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8,
};

// ---- Text alignment ----
enum : UINT {
    TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0,
    TA_BOTTOM = 8, TA_BASELINE = 24, TA_RTLREADING = 256, TA_MASK = TA_BASELINE + TA_CENTER + TA_UPDATECP + TA_RTLREADING,
};
enum : UINT {
    ETO_OPAQUE = 0x0002, ETO_CLIPPED = 0x0004, ETO_GLYPH_INDEX = 0x0010, ETO_RTLREADING = 0x0080,
    ETO_IGNORELANGUAGE = 0x1000, ETO_PDY = 0x2000,
};

// ---- DrawText ----
enum : UINT {
    DT_TOP = 0x00000000, DT_LEFT = 0x00000000, DT_CENTER = 0x00000001, DT_RIGHT = 0x00000002,
    DT_VCENTER = 0x00000004, DT_BOTTOM = 0x00000008, DT_WORDBREAK = 0x00000010,
    DT_SINGLELINE = 0x00000020, DT_EXPANDTABS = 0x00000040, DT_TABSTOP = 0x00000080,
    DT_NOCLIP = 0x00000100, DT_EXTERNALLEADING = 0x00000200, DT_CALCRECT = 0x00000400,
    DT_NOPREFIX = 0x00000800, DT_INTERNAL = 0x00001000, DT_EDITCONTROL = 0x00002000,
    DT_PATH_ELLIPSIS = 0x00004000, DT_END_ELLIPSIS = 0x00008000, DT_MODIFYSTRING = 0x00010000,
    DT_RTLREADING = 0x00020000, DT_WORD_ELLIPSIS = 0x00040000, DT_NOFULLWIDTHCHARBREAK = 0x00080000,
    DT_HIDEPREFIX = 0x00100000, DT_PREFIXONLY = 0x00200000,
};

// ---- Fonts ----
constexpr int LF_FACESIZE = 32;
enum : int {
    FW_DONTCARE = 0, FW_THIN = 100, FW_EXTRALIGHT = 200, FW_LIGHT = 300, FW_NORMAL = 400, FW_MEDIUM = 500,
    FW_SEMIBOLD = 600, FW_BOLD = 700, FW_EXTRABOLD = 800, FW_HEAVY = 900,
};
enum : BYTE {
    ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, SHIFTJIS_CHARSET = 128, HANGEUL_CHARSET = 129,
    GB2312_CHARSET = 134, CHINESEBIG5_CHARSET = 136, OEM_CHARSET = 255, JOHAB_CHARSET = 130,
    HEBREW_CHARSET = 177, ARABIC_CHARSET = 178, GREEK_CHARSET = 161, TURKISH_CHARSET = 162,
    VIETNAMESE_CHARSET = 163, THAI_CHARSET = 222, EASTEUROPE_CHARSET = 238, RUSSIAN_CHARSET = 204,
    MAC_CHARSET = 77, BALTIC_CHARSET = 186,
};
enum : BYTE {
    OUT_DEFAULT_PRECIS = 0, OUT_STRING_PRECIS = 1, OUT_CHARACTER_PRECIS = 2, OUT_STROKE_PRECIS = 3,
    OUT_TT_PRECIS = 4, OUT_DEVICE_PRECIS = 5, OUT_RASTER_PRECIS = 6, OUT_TT_ONLY_PRECIS = 7,
    OUT_OUTLINE_PRECIS = 8,
    CLIP_DEFAULT_PRECIS = 0, CLIP_CHARACTER_PRECIS = 1, CLIP_STROKE_PRECIS = 2,
    DEFAULT_QUALITY = 0, DRAFT_QUALITY = 1, PROOF_QUALITY = 2, NONANTIALIASED_QUALITY = 3,
    ANTIALIASED_QUALITY = 4,
    DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2,
    FF_DONTCARE = 0x00, FF_ROMAN = 0x10, FF_SWISS = 0x20, FF_MODERN = 0x30, FF_SCRIPT = 0x40,
    FF_DECORATIVE = 0x50,
    TMPF_FIXED_PITCH = 0x01, TMPF_VECTOR = 0x02, TMPF_TRUETYPE = 0x04, TMPF_DEVICE = 0x08,
};
enum : int { RASTER_FONTTYPE = 0x0001, DEVICE_FONTTYPE = 0x0002, TRUETYPE_FONTTYPE = 0x0004 };

struct LOGFONT {
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char16_t lfFaceName[LF_FACESIZE] = {};
};
// The face name of a LOGFONT as a string, and setting it (cut to 31 characters).
QString LogFontFaceName(const LOGFONT& LF);
void SetLogFontFaceName(LOGFONT& LF, const QString& Name);

struct TEXTMETRIC {
    LONG tmHeight, tmAscent, tmDescent, tmInternalLeading, tmExternalLeading, tmAveCharWidth,
        tmMaxCharWidth, tmWeight, tmOverhang, tmDigitizedAspectX, tmDigitizedAspectY;
    char16_t tmFirstChar, tmLastChar, tmDefaultChar, tmBreakChar;
    BYTE tmItalic, tmUnderlined, tmStruckOut, tmPitchAndFamily, tmCharSet;
};

struct ENUMLOGFONT {
    LOGFONT elfLogFont;
    char16_t elfFullName[64];
    char16_t elfStyle[32];
};

struct ABC {
    int abcA;
    UINT abcB;
    int abcC;
};

// ---- Pens, brushes, bitmaps ----
struct LOGPEN {
    UINT lopnStyle;
    TPoint lopnWidth;
    COLORREF lopnColor;
};
struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    uintptr_t lbHatch;  // hatch style, or the HBITMAP of a pattern brush
};
struct EXTLOGPEN {
    DWORD elpPenStyle;
    DWORD elpWidth;
    UINT elpBrushStyle;
    COLORREF elpColor;
    uintptr_t elpHatch;
    DWORD elpNumEntries;
};
struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    void* bmBits;
};
struct RGBQUAD {
    BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
};
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
enum : DWORD { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };
enum : UINT { DIB_RGB_COLORS = 0, DIB_PAL_COLORS = 1 };
struct PALETTEENTRY {
    BYTE peRed, peGreen, peBlue, peFlags;
};

// ---- Regions ----
enum : int { ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3, RGN_ERROR = ERROR };
enum : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };

// ---- ROP3 codes ----
enum : DWORD {
    SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
    SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008, NOTSRCERASE = 0x001100A6, MERGECOPY = 0x00C000CA,
    MERGEPAINT = 0x00BB0226, PATCOPY = 0x00F00021, PATPAINT = 0x00FB0A09, PATINVERT = 0x005A0049,
    DSTINVERT = 0x00550009, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062, NOMIRRORBITMAP = 0x80000000,
    CAPTUREBLT = 0x40000000,
};
// The ternary operation index of a ROP3 code and a ROP4 of two of them (MaskBlt).
constexpr DWORD MAKEROP4(DWORD Fore, DWORD Back) { return ((Back << 8) & 0xFF000000) | Fore; }

// ---- Device capabilities ----
enum : int {
    DRIVERVERSION = 0, TECHNOLOGY = 2, HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, BITSPIXEL = 12,
    PLANES = 14, NUMBRUSHES = 16, NUMPENS = 18, NUMMARKERS = 20, NUMFONTS = 22, NUMCOLORS = 24, PDEVICESIZE = 26,
    CURVECAPS = 28, LINECAPS = 30, POLYGONALCAPS = 32, TEXTCAPS = 34, CLIPCAPS = 36, RASTERCAPS = 38,
    ASPECTX = 40, ASPECTY = 42, ASPECTXY = 44, LOGPIXELSX = 88, LOGPIXELSY = 90, SIZEPALETTE = 104,
    NUMRESERVED = 106, COLORRES = 108, PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111, PHYSICALOFFSETX = 112,
    PHYSICALOFFSETY = 113, SCALINGFACTORX = 114, SCALINGFACTORY = 115, VREFRESH = 116, DESKTOPVERTRES = 117,
    DESKTOPHORZRES = 118, BLTALIGNMENT = 119,
};
enum : int {
    DT_PLOTTER = 0, DT_RASDISPLAY = 1, DT_RASPRINTER = 2, DT_RASCAMERA = 3, DT_CHARSTREAM = 4,
    DT_METAFILE = 5, DT_DISPFILE = 6,
};
enum : int {
    RC_BITBLT = 1, RC_BANDING = 2, RC_SCALING = 4, RC_BITMAP64 = 8, RC_GDI20_OUTPUT = 0x0010,
    RC_DI_BITMAP = 0x0080, RC_PALETTE = 0x0100, RC_DIBTODEV = 0x0200, RC_STRETCHBLT = 0x0800,
    RC_FLOODFILL = 0x1000, RC_STRETCHDIB = 0x2000,
};

// ---- Flood fill ----
enum : UINT { FLOODFILLBORDER = 0, FLOODFILLSURFACE = 1 };

// ---- DrawEdge / DrawFrameControl / DrawState ----
enum : UINT {
    BDR_RAISEDOUTER = 0x0001, BDR_SUNKENOUTER = 0x0002, BDR_RAISEDINNER = 0x0004, BDR_SUNKENINNER = 0x0008,
    BDR_OUTER = 0x0003, BDR_INNER = 0x000C, BDR_RAISED = 0x0005, BDR_SUNKEN = 0x000A,
    EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER, EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
    EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER, EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER,
};
enum : UINT {
    BF_LEFT = 0x0001, BF_TOP = 0x0002, BF_RIGHT = 0x0004, BF_BOTTOM = 0x0008,
    BF_TOPLEFT = BF_TOP | BF_LEFT, BF_TOPRIGHT = BF_TOP | BF_RIGHT, BF_BOTTOMLEFT = BF_BOTTOM | BF_LEFT,
    BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT, BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM,
    BF_DIAGONAL = 0x0010, BF_DIAGONAL_ENDTOPRIGHT = BF_DIAGONAL | BF_TOP | BF_RIGHT,
    BF_DIAGONAL_ENDTOPLEFT = BF_DIAGONAL | BF_TOP | BF_LEFT,
    BF_DIAGONAL_ENDBOTTOMLEFT = BF_DIAGONAL | BF_BOTTOM | BF_LEFT,
    BF_DIAGONAL_ENDBOTTOMRIGHT = BF_DIAGONAL | BF_BOTTOM | BF_RIGHT, BF_MIDDLE = 0x0800, BF_SOFT = 0x1000,
    BF_ADJUST = 0x2000, BF_FLAT = 0x4000, BF_MONO = 0x8000,
};
enum : UINT { DFC_CAPTION = 1, DFC_MENU = 2, DFC_SCROLL = 3, DFC_BUTTON = 4, DFC_POPUPMENU = 5 };
enum : UINT {
    DFCS_CAPTIONCLOSE = 0x0000, DFCS_CAPTIONMIN = 0x0001, DFCS_CAPTIONMAX = 0x0002,
    DFCS_CAPTIONRESTORE = 0x0003, DFCS_CAPTIONHELP = 0x0004, DFCS_MENUARROW = 0x0000,
    DFCS_MENUCHECK = 0x0001, DFCS_MENUBULLET = 0x0002, DFCS_MENUARROWRIGHT = 0x0004,
    DFCS_SCROLLUP = 0x0000, DFCS_SCROLLDOWN = 0x0001, DFCS_SCROLLLEFT = 0x0002, DFCS_SCROLLRIGHT = 0x0003,
    DFCS_SCROLLCOMBOBOX = 0x0005, DFCS_SCROLLSIZEGRIP = 0x0008, DFCS_SCROLLSIZEGRIPRIGHT = 0x0010,
    DFCS_BUTTONCHECK = 0x0000, DFCS_BUTTONRADIOIMAGE = 0x0001, DFCS_BUTTONRADIOMASK = 0x0002,
    DFCS_BUTTONRADIO = 0x0004, DFCS_BUTTON3STATE = 0x0008, DFCS_BUTTONPUSH = 0x0010,
    DFCS_INACTIVE = 0x0100, DFCS_PUSHED = 0x0200, DFCS_CHECKED = 0x0400, DFCS_TRANSPARENT = 0x0800,
    DFCS_HOT = 0x1000, DFCS_ADJUSTRECT = 0x2000, DFCS_FLAT = 0x4000, DFCS_MONO = 0x8000,
};
enum : UINT {
    DST_COMPLEX = 0x0000, DST_TEXT = 0x0001, DST_PREFIXTEXT = 0x0002, DST_ICON = 0x0003,
    DST_BITMAP = 0x0004, DSS_NORMAL = 0x0000, DSS_UNION = 0x0010, DSS_DISABLED = 0x0020,
    DSS_MONO = 0x0080, DSS_HIDEPREFIX = 0x0200, DSS_PREFIXONLY = 0x0400, DSS_RIGHT = 0x8000,
};

// ---- Icons ----
enum : UINT { DI_MASK = 0x0001, DI_IMAGE = 0x0002, DI_NORMAL = 0x0003, DI_COMPAT = 0x0004, DI_DEFAULTSIZE = 0x0008 };
struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};

// ---- Targets ----
// What a device context paints on. A window peer gives its backing image, a printer its page; the
// bitmap DCs of this layer use their selected bitmap instead. The target outlives its DCs.
class TDCTarget {
public:
    virtual ~TDCTarget() = default;
    // The pixels, Format_RGB32 or Format_ARGB32(_Premultiplied); null for a vector device.
    virtual QImage* Image() = 0;
    // The device painted through QPainter when Image() is null (a printer page).
    virtual QPaintDevice* Device() { return nullptr; }
    virtual QSize Size() const = 0;
    virtual int LogPixelsX() const;
    virtual int LogPixelsY() const;
    virtual int Technology() const { return DT_RASDISPLAY; }
    // The device's resolution (HORZRES/VERTRES): the screen's for a display, whatever the window size.
    virtual QSize Resolution() const;
    // The physical size in millimetres (HORZSIZE/VERTSIZE); derived from the resolution by default.
    virtual QSize SizeMM() const;
    // Limits every drawing (the part of a window that may be painted); device units.
    virtual QRegion VisibleRegion() const { return QRegion(QRect(QPoint(0, 0), Size())); }
    // Called after pixels in DeviceRect changed, so that a window can show them.
    virtual void Changed(const QRect& DeviceRect) { (void)DeviceRect; }
};

// A target over an image the caller owns (a window's backing image, a test image).
class TImageTarget : public TDCTarget {
public:
    explicit TImageTarget(QImage* AImage) : FImage(AImage) {}
    QImage* Image() override { return FImage; }
    QSize Size() const override { return FImage ? FImage->size() : QSize(); }

private:
    QImage* FImage;
};

// ---- Device contexts ----
HDC CreateTargetDC(TDCTarget* Target);
// A memory DC: starts with a 1x1 monochrome bitmap selected, as GDI's do.
HDC CreateCompatibleDC(HDC Dc);
BOOL DeleteDC(HDC Dc);
int SaveDC(HDC Dc);
BOOL RestoreDC(HDC Dc, int SavedDC);
int GetDeviceCaps(HDC Dc, int Index);
HGDIOBJ SelectObject(HDC Dc, HGDIOBJ Obj);
HGDIOBJ GetCurrentObject(HDC Dc, UINT ObjType);
inline HPEN SelectPen(HDC Dc, HPEN P) { return reinterpret_cast<HPEN>(SelectObject(Dc, reinterpret_cast<HGDIOBJ>(P))); }
inline HBRUSH SelectBrush(HDC Dc, HBRUSH B) { return reinterpret_cast<HBRUSH>(SelectObject(Dc, reinterpret_cast<HGDIOBJ>(B))); }
inline HFONT SelectFont(HDC Dc, HFONT F) { return reinterpret_cast<HFONT>(SelectObject(Dc, reinterpret_cast<HGDIOBJ>(F))); }
inline HBITMAP SelectBitmap(HDC Dc, HBITMAP B) { return reinterpret_cast<HBITMAP>(SelectObject(Dc, reinterpret_cast<HGDIOBJ>(B))); }

COLORREF SetTextColor(HDC Dc, COLORREF Color);
COLORREF GetTextColor(HDC Dc);
COLORREF SetBkColor(HDC Dc, COLORREF Color);
COLORREF GetBkColor(HDC Dc);
int SetBkMode(HDC Dc, int Mode);
int GetBkMode(HDC Dc);
int SetROP2(HDC Dc, int Rop2);
int GetROP2(HDC Dc);
int SetPolyFillMode(HDC Dc, int Mode);
int GetPolyFillMode(HDC Dc);
int SetStretchBltMode(HDC Dc, int Mode);
int GetStretchBltMode(HDC Dc);
UINT SetTextAlign(HDC Dc, UINT Align);
UINT GetTextAlign(HDC Dc);
int SetTextCharacterExtra(HDC Dc, int Extra);
int GetTextCharacterExtra(HDC Dc);
int SetArcDirection(HDC Dc, int Direction);
int GetArcDirection(HDC Dc);
BOOL SetBrushOrgEx(HDC Dc, int X, int Y, TPoint* Old);
BOOL GetBrushOrgEx(HDC Dc, TPoint* Org);
COLORREF SetDCBrushColor(HDC Dc, COLORREF Color);
COLORREF SetDCPenColor(HDC Dc, COLORREF Color);
// GM_COMPATIBLE cannot come back while the world transform is not the identity.
int SetGraphicsMode(HDC Dc, int Mode);
int GetGraphicsMode(HDC Dc);
// World transforms: only in GM_ADVANCED; a transform that is not finite or collapses the plane fails.
// MWT_LEFTMULTIPLY applies X before the current transform, MWT_RIGHTMULTIPLY after it.
BOOL SetWorldTransform(HDC Dc, const XFORM* X);
BOOL GetWorldTransform(HDC Dc, XFORM* X);
BOOL ModifyWorldTransform(HDC Dc, const XFORM* X, DWORD Mode);
// Out = A then B.
BOOL CombineTransform(XFORM* Out, const XFORM* A, const XFORM* B);

// Mapping
int SetMapMode(HDC Dc, int Mode);
int GetMapMode(HDC Dc);
BOOL SetWindowOrgEx(HDC Dc, int X, int Y, TPoint* Old);
BOOL GetWindowOrgEx(HDC Dc, TPoint* P);
BOOL SetViewportOrgEx(HDC Dc, int X, int Y, TPoint* Old);
BOOL GetViewportOrgEx(HDC Dc, TPoint* P);
BOOL OffsetWindowOrgEx(HDC Dc, int DX, int DY, TPoint* Old);
BOOL OffsetViewportOrgEx(HDC Dc, int DX, int DY, TPoint* Old);
BOOL SetWindowExtEx(HDC Dc, int X, int Y, TSize* Old);
BOOL GetWindowExtEx(HDC Dc, TSize* S);
BOOL SetViewportExtEx(HDC Dc, int X, int Y, TSize* Old);
BOOL GetViewportExtEx(HDC Dc, TSize* S);
BOOL ScaleViewportExtEx(HDC Dc, int XNum, int XDenom, int YNum, int YDenom, TSize* Old);
BOOL ScaleWindowExtEx(HDC Dc, int XNum, int XDenom, int YNum, int YDenom, TSize* Old);
BOOL LPtoDP(HDC Dc, TPoint* Points, int Count);
BOOL DPtoLP(HDC Dc, TPoint* Points, int Count);
// The DC origin of a window DC in screen units; (0, 0) for the DCs of this layer.
BOOL GetDCOrgEx(HDC Dc, TPoint* P);

// Current position and lines
BOOL MoveToEx(HDC Dc, int X, int Y, TPoint* Old);
BOOL GetCurrentPositionEx(HDC Dc, TPoint* P);
BOOL LineTo(HDC Dc, int X, int Y);
BOOL Polyline(HDC Dc, const TPoint* Points, int Count);
BOOL PolylineTo(HDC Dc, const TPoint* Points, int Count);
BOOL PolyPolyline(HDC Dc, const TPoint* Points, const DWORD* Counts, int PolyCount);
BOOL PolyBezier(HDC Dc, const TPoint* Points, int Count);
BOOL PolyBezierTo(HDC Dc, const TPoint* Points, int Count);
BOOL Arc(HDC Dc, int L, int T, int R, int B, int XStart, int YStart, int XEnd, int YEnd);
BOOL ArcTo(HDC Dc, int L, int T, int R, int B, int XStart, int YStart, int XEnd, int YEnd);
BOOL AngleArc(HDC Dc, int X, int Y, DWORD Radius, float StartAngle, float SweepAngle);

// Filled shapes
BOOL Rectangle(HDC Dc, int L, int T, int R, int B);
BOOL RoundRect(HDC Dc, int L, int T, int R, int B, int W, int H);
BOOL Ellipse(HDC Dc, int L, int T, int R, int B);
BOOL Pie(HDC Dc, int L, int T, int R, int B, int XStart, int YStart, int XEnd, int YEnd);
BOOL Chord(HDC Dc, int L, int T, int R, int B, int XStart, int YStart, int XEnd, int YEnd);
BOOL Polygon(HDC Dc, const TPoint* Points, int Count);
BOOL PolyPolygon(HDC Dc, const TPoint* Points, const int* Counts, int PolyCount);
int FillRect(HDC Dc, const TRect* R, HBRUSH Brush);
int FrameRect(HDC Dc, const TRect* R, HBRUSH Brush);
BOOL InvertRect(HDC Dc, const TRect* R);
BOOL DrawFocusRect(HDC Dc, const TRect* R);
COLORREF SetPixel(HDC Dc, int X, int Y, COLORREF Color);
BOOL SetPixelV(HDC Dc, int X, int Y, COLORREF Color);
COLORREF GetPixel(HDC Dc, int X, int Y);
BOOL FloodFill(HDC Dc, int X, int Y, COLORREF Color);
BOOL ExtFloodFill(HDC Dc, int X, int Y, COLORREF Color, UINT Type);
COLORREF GetNearestColor(HDC Dc, COLORREF Color);

// Paths
BOOL BeginPath(HDC Dc);
BOOL EndPath(HDC Dc);
BOOL AbortPath(HDC Dc);
BOOL CloseFigure(HDC Dc);
BOOL StrokePath(HDC Dc);
BOOL FillPath(HDC Dc);
BOOL StrokeAndFillPath(HDC Dc);
HRGN PathToRegion(HDC Dc);
BOOL SelectClipPath(HDC Dc, int Mode);

// Clipping (regions are in device units, rectangles in logical units)
int SelectClipRgn(HDC Dc, HRGN Rgn);
int ExtSelectClipRgn(HDC Dc, HRGN Rgn, int Mode);
int GetClipRgn(HDC Dc, HRGN Rgn);
int GetClipBox(HDC Dc, TRect* R);
int IntersectClipRect(HDC Dc, int L, int T, int R, int B);
int ExcludeClipRect(HDC Dc, int L, int T, int R, int B);
int OffsetClipRgn(HDC Dc, int DX, int DY);
BOOL PtVisible(HDC Dc, int X, int Y);
BOOL RectVisible(HDC Dc, const TRect* R);

// Objects
HPEN CreatePen(int Style, int Width, COLORREF Color);
HPEN CreatePenIndirect(const LOGPEN* LP);
HPEN ExtCreatePen(DWORD Style, DWORD Width, const LOGBRUSH* LB, DWORD StyleCount, const DWORD* StyleArray);
HBRUSH CreateSolidBrush(COLORREF Color);
HBRUSH CreateHatchBrush(int Hatch, COLORREF Color);
HBRUSH CreatePatternBrush(HBITMAP Bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* LB);
HFONT CreateFontIndirect(const LOGFONT* LF);
HFONT CreateFont(int Height, int Width, int Escapement, int Orientation, int Weight, DWORD Italic,
                 DWORD Underline, DWORD StrikeOut, DWORD CharSet, DWORD OutPrecision, DWORD ClipPrecision,
                 DWORD Quality, DWORD PitchAndFamily, const QString& FaceName);
HGDIOBJ GetStockObject(int Index);
BOOL DeleteObject(HGDIOBJ Obj);
int GetObject(HGDIOBJ Obj, int Size, void* Buffer);
DWORD GetObjectType(HGDIOBJ Obj);
BOOL UnrealizeObject(HGDIOBJ Obj);
// True when Obj is a live object of this layer.
bool IsGdiObject(const void* Obj);

// Palettes (true-colour devices: kept for callers, no effect on drawing)
HPALETTE CreatePalette(const PALETTEENTRY* Entries, int Count);
HPALETTE SelectPalette(HDC Dc, HPALETTE Pal, BOOL ForceBackground);
UINT RealizePalette(HDC Dc);
UINT GetPaletteEntries(HPALETTE Pal, UINT Start, UINT Count, PALETTEENTRY* Entries);

// Bitmaps
HBITMAP CreateBitmap(int Width, int Height, UINT Planes, UINT BitsPerPixel, const void* Bits);
HBITMAP CreateCompatibleBitmap(HDC Dc, int Width, int Height);
// A 32-bit (or other depth) DIB section; *Bits receives the top-down 32-bit pixels of this layer.
HBITMAP CreateDIBSection(HDC Dc, const BITMAPINFO* Info, UINT Usage, void** Bits, void* Section, DWORD Offset);
HBITMAP CreateDIBitmap(HDC Dc, const BITMAPINFOHEADER* Header, DWORD Init, const void* Bits,
                       const BITMAPINFO* Info, UINT Usage);
enum : DWORD { CBM_INIT = 4 };
int GetDIBits(HDC Dc, HBITMAP Bitmap, UINT Start, UINT Lines, void* Bits, BITMAPINFO* Info, UINT Usage);
int SetDIBits(HDC Dc, HBITMAP Bitmap, UINT Start, UINT Lines, const void* Bits, const BITMAPINFO* Info, UINT Usage);
int StretchDIBits(HDC Dc, int XDest, int YDest, int DestWidth, int DestHeight, int XSrc, int YSrc, int SrcWidth,
                  int SrcHeight, const void* Bits, const BITMAPINFO* Info, UINT Usage, DWORD Rop);
int SetDIBitsToDevice(HDC Dc, int XDest, int YDest, DWORD W, DWORD H, int XSrc, int YSrc, UINT StartScan,
                      UINT Lines, const void* Bits, const BITMAPINFO* Info, UINT Usage);
BOOL GetBitmapDimensionEx(HBITMAP Bitmap, TSize* Size);

// Bit transfers
BOOL BitBlt(HDC Dest, int X, int Y, int W, int H, HDC Src, int XSrc, int YSrc, DWORD Rop);
BOOL StretchBlt(HDC Dest, int X, int Y, int W, int H, HDC Src, int XSrc, int YSrc, int WSrc, int HSrc, DWORD Rop);
BOOL PatBlt(HDC Dc, int X, int Y, int W, int H, DWORD Rop);
BOOL MaskBlt(HDC Dest, int X, int Y, int W, int H, HDC Src, int XSrc, int YSrc, HBITMAP Mask, int XMask,
             int YMask, DWORD Rop4);
// Copies the source, leaving out pixels of the colour Transparent (the source DC's colour).
BOOL TransparentBlt(HDC Dest, int X, int Y, int W, int H, HDC Src, int XSrc, int YSrc, int WSrc, int HSrc,
                    UINT Transparent);

// Regions
HRGN CreateRectRgn(int L, int T, int R, int B);
HRGN CreateRectRgnIndirect(const TRect* R);
HRGN CreateEllipticRgn(int L, int T, int R, int B);
HRGN CreateEllipticRgnIndirect(const TRect* R);
HRGN CreateRoundRectRgn(int L, int T, int R, int B, int W, int H);
HRGN CreatePolygonRgn(const TPoint* Points, int Count, int FillMode);
HRGN CreatePolyPolygonRgn(const TPoint* Points, const int* Counts, int PolyCount, int FillMode);
int CombineRgn(HRGN Dest, HRGN Src1, HRGN Src2, int Mode);
BOOL EqualRgn(HRGN A, HRGN B);
int OffsetRgn(HRGN Rgn, int DX, int DY);
BOOL PtInRegion(HRGN Rgn, int X, int Y);
BOOL RectInRegion(HRGN Rgn, const TRect* R);
int GetRgnBox(HRGN Rgn, TRect* R);
BOOL SetRectRgn(HRGN Rgn, int L, int T, int R, int B);
BOOL FillRgn(HDC Dc, HRGN Rgn, HBRUSH Brush);
BOOL FrameRgn(HDC Dc, HRGN Rgn, HBRUSH Brush, int W, int H);
BOOL PaintRgn(HDC Dc, HRGN Rgn);
BOOL InvertRgn(HDC Dc, HRGN Rgn);
// The region as a QRegion (device units); empty for an invalid handle.
QRegion RegionToQRegion(HRGN Rgn);
HRGN CreateRgnFromQRegion(const QRegion& R);

// Text
BOOL TextOut(HDC Dc, int X, int Y, const QString& Text);
BOOL ExtTextOut(HDC Dc, int X, int Y, UINT Options, const TRect* R, const QString& Text, const int* Dx);
int DrawText(HDC Dc, const QString& Text, TRect* R, UINT Format);
// DT_MODIFYSTRING: receives the text as drawn (with the ellipsis).
int DrawTextEx(HDC Dc, QString* Text, TRect* R, UINT Format);
LONG TabbedTextOut(HDC Dc, int X, int Y, const QString& Text, int TabCount, const int* Tabs, int TabOrigin);
BOOL GetTextExtentPoint32(HDC Dc, const QString& Text, TSize* Size);
inline BOOL GetTextExtentPoint(HDC Dc, const QString& Text, TSize* Size) { return GetTextExtentPoint32(Dc, Text, Size); }
// Fit: how many characters fit in MaxExtent (when Fit is not null); Dx: the partial extents.
BOOL GetTextExtentExPoint(HDC Dc, const QString& Text, int MaxExtent, int* Fit, int* Dx, TSize* Size);
BOOL GetTextMetrics(HDC Dc, TEXTMETRIC* TM);
BOOL GetCharWidth32(HDC Dc, UINT First, UINT Last, int* Widths);
inline BOOL GetCharWidth(HDC Dc, UINT First, UINT Last, int* Widths) { return GetCharWidth32(Dc, First, Last, Widths); }
BOOL GetCharABCWidths(HDC Dc, UINT First, UINT Last, ABC* Widths);
int GetTextFace(HDC Dc, int Count, QString* Face);
int GetTextCharset(HDC Dc);
// Not GDI's: how far the ink of Text's characters, each at its own origin, reaches out of its character
// cell in the DC's font: above the cell's top (the ascent over the baseline), below its bottom (the
// descent), left of its origin and right of its advance; 0 where every character stays inside. The free
// faces that stand in for the Windows ones keep those faces' ascents, and some of their accented capitals
// ("Ś", "Ó") reach above them: a text drawn at the top of a box of its height loses their accents.
struct TInkOverhang {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};
BOOL GetTextInkOverhang(HDC Dc, const QString& Text, TInkOverhang* Overhang);

using FONTENUMPROC = std::function<int(const ENUMLOGFONT* LogFont, const TEXTMETRIC* Metric, DWORD FontType)>;
// One call per family (LogFont null or an empty face name) or per style of the named family.
int EnumFontFamilies(HDC Dc, const QString& Family, const FONTENUMPROC& Proc);
int EnumFontFamiliesEx(HDC Dc, const LOGFONT* LogFont, const FONTENUMPROC& Proc, DWORD Flags);
int AddFontResource(const QString& FileName);

// 3-D edges, frame controls and state drawing, painted by this layer in the classic look.
BOOL DrawEdge(HDC Dc, TRect* R, UINT Edge, UINT Flags);
BOOL DrawFrameControl(HDC Dc, TRect* R, UINT Type, UINT State);
// DST_TEXT, DST_PREFIXTEXT, DST_BITMAP (Data = HBITMAP), DST_ICON (Data = HICON); DSS_DISABLED embosses,
// DSS_UNION dithers, DSS_MONO draws in Brush.
BOOL DrawState(HDC Dc, HBRUSH Brush, const QString* Text, uintptr_t Data, int X, int Y, int W, int H, UINT Flags);

// Icons and cursors (AND plane, then XOR plane: dest = (dest AND mask) XOR image)
HICON CreateIconIndirect(const ICONINFO* Info);
// Planes of 1 bit per pixel, rows padded to 16 bits, as the documented cursor format.
HCURSOR CreateCursor(void* Instance, int XHot, int YHot, int W, int H, const void* AndPlane, const void* XorPlane);
HICON CreateIcon(void* Instance, int W, int H, BYTE Planes, BYTE BitsPixel, const void* AndBits, const void* XorBits);
BOOL GetIconInfo(HICON Icon, ICONINFO* Info);
// An icon (Icon true) or a cursor from the bytes of an .ico or .cur file: the image nearest the system
// icon size; a cursor has the hot spot of the file's first entry (an .ico file's: the middle). The
// handle is made at once and its planes when first used; nullptr when the file holds no readable image.
HICON CreateIconFromFile(const QByteArray& File, bool Icon);
HICON CopyIcon(HICON Icon);
BOOL DestroyIcon(HICON Icon);
inline BOOL DestroyCursor(HCURSOR Cursor) { return DestroyIcon(Cursor); }
BOOL DrawIcon(HDC Dc, int X, int Y, HICON Icon);
BOOL DrawIconEx(HDC Dc, int X, int Y, HICON Icon, int W, int H, UINT Step, HBRUSH Flicker, UINT Flags);
bool IsIcon(const void* Icon);

// The pixels of a bitmap handle (null for an invalid one). Monochrome bitmaps hold only black and white.
QImage* BitmapImage(HBITMAP Bitmap);
bool BitmapIsMonochrome(HBITMAP Bitmap);
// A bitmap holding a copy of Image (converted to 32 bits; BitsPerPixel is the depth it reports).
HBITMAP CreateBitmapFromImage(const QImage& Image, int BitsPerPixel = 32);
// The bitmap selected into a memory DC, the target of a target DC.
HBITMAP GetDCBitmap(HDC Dc);
TDCTarget* GetDCTarget(HDC Dc);

// Complete handle types, so that a handle converts to HGDIOBJ.
#include "platform/graphics/GdiObjects.h"
