#pragma once
// The objects behind the drawing layer's handles. Callers treat handles as opaque; the definitions are
// public so that handle types convert with static_cast.
#include "platform/graphics/Gdi.h"

#include <QPointF>
#include <QRegion>

#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

struct TGdiObject {
    explicit TGdiObject(int AKind) : Kind(AKind) {}
    virtual ~TGdiObject() = default;
    TGdiObject(const TGdiObject&) = delete;
    TGdiObject& operator=(const TGdiObject&) = delete;
    int Kind;
    bool Stock = false;
    // How many DCs hold it selected: such an object cannot be deleted. Stock objects are selected on
    // every thread that draws.
    std::atomic<int> SelectCount{0};
};

struct TGdiPen : TGdiObject {
    TGdiPen() : TGdiObject(OBJ_PEN) {}
    UINT Style = PS_SOLID;  // PS_* with end cap, join and type bits
    int Width = 0;          // logical units; 0 = one device pixel
    COLORREF Color = 0;
    bool Extended = false;  // made by ExtCreatePen
    std::vector<DWORD> UserStyle;
    bool DCPen = false;     // the DC_PEN stock object: colour from the DC
    UINT BaseStyle() const { return Style & PS_STYLE_MASK; }
    bool Geometric() const { return (Style & PS_TYPE_MASK) == PS_GEOMETRIC; }
};

struct TGdiBrush : TGdiObject {
    TGdiBrush() : TGdiObject(OBJ_BRUSH) {}
    UINT Style = BS_SOLID;
    COLORREF Color = 0;
    int Hatch = 0;
    // Pattern brushes: a copy of the bitmap taken at creation; a monochrome pattern takes the DC's
    // text colour for black and background colour for white when it is drawn.
    QImage Pattern;
    bool MonoPattern = false;
    bool DCBrush = false;  // the DC_BRUSH stock object: colour from the DC
};

struct TFontRealization;  // Fonts.h

struct TGdiFont : TGdiObject {
    TGdiFont();
    ~TGdiFont() override;
    LOGFONT LogFont;
    // The font as last realised for a DC (Fonts.cpp), read without a lock. Every realisation made stays
    // until the font is deleted, so that one in use is not freed by a newer one.
    std::atomic<const TFontRealization*> Realized{nullptr};
    std::vector<std::unique_ptr<TFontRealization>> Realizations;  // under the realisations' lock
};

struct TGdiBitmap : TGdiObject {
    TGdiBitmap() : TGdiObject(OBJ_BITMAP) {}
    QImage Image;           // always Format_RGB32, top-down
    int BitsPixel = 32;     // depth reported to callers and used when saving
    std::vector<QRgb> Palette;
    bool DIBSection = false;
    TSize Dimension;        // SetBitmapDimensionEx
    TDeviceContext* SelectedInto = nullptr;
    bool Mono() const { return BitsPixel == 1; }
};

struct TGdiRegion : TGdiObject {
    TGdiRegion() : TGdiObject(OBJ_REGION) {}
    QRegion Region;
};

struct TGdiPalette : TGdiObject {
    TGdiPalette() : TGdiObject(OBJ_PAL) {}
    std::vector<PALETTEENTRY> Entries;
};

struct TGdiIcon : TGdiObject {
    // Icons are not GDI objects (DestroyIcon, not DeleteObject); the kind marks them apart.
    TGdiIcon() : TGdiObject(-1) {}
    bool IsIcon = true;
    int HotX = 0;
    int HotY = 0;
    QImage Mask;   // AND plane, black and white, RGB32
    QImage Color;  // XOR plane, RGB32 (for monochrome cursors: black and white)
    bool MonoColor = false;
    // An icon or cursor made from a file keeps the file's image until first used (start-up loads
    // cursors that are seldom shown); RealizeIcon decodes it into the planes.
    QByteArray Pending;
    int PendingWidth = 0, PendingHeight = 0;
};
// Decodes a pending icon's planes; false when its pixels turned out unreadable (the icon is then
// transparent, of its stated size). Everything that reads the planes calls it first.
bool RealizeIcon(TGdiIcon* Icon);

// Everything SaveDC keeps.
struct TDCState {
    HPEN Pen = nullptr;
    HBRUSH Brush = nullptr;
    HFONT Font = nullptr;
    HPALETTE Palette = nullptr;
    HBITMAP Bitmap = nullptr;
    COLORREF TextColor = 0x000000;
    COLORREF BkColor = 0xFFFFFF;
    COLORREF DCBrushColor = 0xFFFFFF;
    COLORREF DCPenColor = 0x000000;
    int BkMode = OPAQUE;
    int Rop2 = R2_COPYPEN;
    int PolyFillMode = ALTERNATE;
    int StretchMode = BLACKONWHITE;
    UINT TextAlign = TA_TOP | TA_LEFT | TA_NOUPDATECP;
    int TextCharExtra = 0;
    int ArcDirection = AD_COUNTERCLOCKWISE;
    int GraphicsMode = GM_COMPATIBLE;
    int MapMode = MM_TEXT;
    TPoint WindowOrg;
    TPoint ViewportOrg;
    TSize WindowExt{1, 1};
    TSize ViewportExt{1, 1};
    TPoint BrushOrg;
    TPoint CurPos;  // logical
    XFORM World;    // world -> page (GM_ADVANCED only)
    std::optional<QRegion> ClipRgn;  // device units
};

struct TPathFigure {
    std::vector<QPointF> Points;  // device units
    bool Closed = false;
};

class TDCDriver;

struct TDeviceContext : TGdiObject {
    TDeviceContext() : TGdiObject(OBJ_DC) {}
    TDCState S;
    std::vector<TDCState> Saved;
    TDCTarget* Target = nullptr;  // target DCs; the device (or reference device) of driver DCs
    TDCDriver* Driver = nullptr;  // what the drawing calls go to (DCDriver.h)
    bool OwnsDriver = false;
    bool Memory = false;          // memory DCs draw on S.Bitmap
    HBITMAP DefaultBitmap = nullptr;  // the 1x1 monochrome bitmap of a memory DC, owned
    // Path bracket
    bool PathOpen = false;
    bool PathReady = false;
    bool PathStartNew = true;  // the next line starts a new figure at the current position
    std::vector<TPathFigure> Path;

    // Helpers used throughout the layer.
    QImage* Surface();            // pixels drawn on, null for a vector target
    QSize SurfaceSize();
    bool MonoSurface();
    QRegion ClipRegion();         // effective clip in device units (visible part ∩ clip region)
    void SurfaceChanged(const QRect& R);
    int LogPixelsX();
    int LogPixelsY();
    // Mapping: logical (world) -> page by the world transform, page -> device by the window and viewport.
    // ScaleX/ScaleY are the page scale only.
    double ScaleX() const { return double(S.ViewportExt.cx) / S.WindowExt.cx; }
    double ScaleY() const { return double(S.ViewportExt.cy) / S.WindowExt.cy; }
    bool HasWorld() const { return !(S.World == XFORM()); }
    bool WorldTurns() const { return S.World.eM12 != 0 || S.World.eM21 != 0; }  // rotation or shear
    bool WorldMirrors() const { return double(S.World.eM11) * S.World.eM22 - double(S.World.eM12) * S.World.eM21 < 0; }
    QPointF ToDeviceF(double X, double Y) const;
    QPoint ToDevice(int X, int Y) const;
    QPointF ToLogicalF(double X, double Y) const;
    QPoint ToLogical(int X, int Y) const;
    QPointF PageToDeviceF(double X, double Y) const;
    QPointF DeviceToPageF(double X, double Y) const;
    // Device pixels per logical unit along the logical x and y axes (world and page).
    double LengthScaleX() const;
    double LengthScaleY() const;
    // A logical length along x or y in device units (absolute value, rounded).
    int DeviceLengthX(double L) const;
    int DeviceLengthY(double L) const;
    // The direction arcs take on the device: the DC's, turned when the world transform mirrors.
    int DeviceArcDirection() const;
    // The counter-clockwise angle on the device (tenths of a degree) by which the world transform turns
    // the logical x axis; 0 without a world transform.
    int WorldAngle() const;
};

// Internal: object table and selection helpers used by the layer's modules.
namespace Gdi {
void Register(TGdiObject* Obj);
void Unregister(TGdiObject* Obj);
template <class T> T* Cast(const void* H, int Kind) {
    if (!H || !IsGdiObject(H)) return nullptr;
    auto* O = static_cast<TGdiObject*>(const_cast<void*>(H));
    return O->Kind == Kind ? static_cast<T*>(O) : nullptr;
}
TDeviceContext* DC(HDC Dc);
TGdiBitmap* Bitmap(HBITMAP B);
TGdiRegion* Region(HRGN R);
TGdiBrush* Brush(HBRUSH B);
TGdiPen* Pen(HPEN P);
TGdiFont* Font(HFONT F);
// Rounds halves up, towards +infinity: a drawing moved by whole pixels (a scrolled window's viewport
// origin) then keeps its pixels on either side of zero, so that what a scroll moves on the screen meets
// what it paints anew. Results are kept within +-2^29, so that far-away coordinates and their
// differences cannot overflow.
inline int Round(double V) {
    if (!(V > -536870912.0)) return -536870912;
    if (V > 536870912.0) return 536870912;
    return int(std::floor(V + 0.5));
}
// Colours drawn on a monochrome surface become black or white, whichever is nearer.
COLORREF ToMono(COLORREF C);
}  // namespace Gdi
