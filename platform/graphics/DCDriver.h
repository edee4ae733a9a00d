#pragma once
// Device-context drivers: what a DC hands to the device it draws on.
//
// Everything GDI defines once lives above the driver, in the DC: the selected objects and attributes,
// SaveDC/RestoreDC, mapping modes and the world transform, clipping (the DC's clip region intersected
// with the device's visible region), the current position, paths, the realisation of pens and fonts
// for the device, text layout and measurement. A drawing call reaches the driver once, in device units,
// with the DC's state readable through the TDeviceContext (colours, ROP2, background mode, brush,
// brush origin, ClipRegion()). A driver only puts the call on its device: the raster driver into
// pixels, a metafile recorder into records, a printer into a page.
//
// The device itself (resolution, size, pixels per inch, technology: what GetDeviceCaps answers) is the
// DC's TDCTarget; a recorder gives its reference device there.
#include "platform/graphics/GdiObjects.h"

#include <QPointF>
#include <QRect>
#include <QRegion>

#include <array>
#include <functional>
#include <memory>
#include <vector>

struct TRealizedFont;

// What colour a painted pixel gets before the raster operation: a solid colour or a brush with the DC's
// colours (text and background colour for monochrome patterns, background colour for the gaps of an
// opaque hatch) at a brush origin.
struct TPaint {
    enum TKind { Solid, Brush } Kind = Solid;
    COLORREF Color = 0;
    const TGdiBrush* BrushObj = nullptr;
    COLORREF TextColor = 0;
    COLORREF BkColor = 0xFFFFFF;
    bool Opaque = true;  // hatch gaps in the background colour
    QPoint Origin;       // brush origin, device units
    // The colour at a device pixel; false for a transparent gap.
    bool ColorAt(int X, int Y, COLORREF& C) const;
};
TPaint SolidPaint(COLORREF C);
// The DC's brush B (or a brush passed to FillRect) with the DC's colours and brush origin.
TPaint BrushPaint(TDeviceContext* D, const TGdiBrush* B);

// A wide stroke along device-unit figures.
struct TStroke {
    double Width = 1;
    Qt::PenCapStyle Cap = Qt::RoundCap;
    Qt::PenJoinStyle Join = Qt::RoundJoin;
    std::vector<qreal> Dashes;  // in units of the width; empty = solid
};

// The DC's pen realised for the device.
struct TDevicePen {
    bool Null = true;       // draws nothing (no pen, PS_NULL)
    bool Thin = true;       // one device pixel wide: drawn pixel by pixel with Dash
    int Width = 1;          // device pixels
    COLORREF Color = 0;
    UINT Style = PS_SOLID;  // the pen's full style (PS_* with end cap, join and type bits)
    std::vector<int> Dash;  // thin pens: on/off runs in device pixels; empty = solid
    bool InsideFrame = false;
    TStroke Stroke;         // wide pens
};
TDevicePen RealizePen(TDeviceContext* D);

// Lines and shapes: one call per GDI call (LineTo, Polyline, Rectangle, Ellipse, Pie, StrokePath...).
enum class TFigureKind {
    Polyline, PolyPolyline, PolyBezier, Polygon, PolyPolygon, Rectangle, RoundRect, Ellipse, Arc, Chord, Pie, Path,
};
struct TFigureCall {
    TFigureKind Kind = TFigureKind::Polyline;
    TDevicePen Pen;          // realised; Pen.Null when the call draws no outline
    bool Fill = false;       // closed figures filled with the DC's brush (a null brush fills nothing)
    bool Winding = false;    // polygon fill mode
    bool Curved = false;     // Figures are samples of curves (thin outlines follow them pixel by pixel)
    // Rectangle, RoundRect, Ellipse, Arc, Chord, Pie: the device box (right and bottom exclusive) and the
    // centre line of the outline inside an inclusive box (GDI's pixel rules shrink the box for a null or
    // inside-frame pen, so a driver may ask for another box). Corner: RoundRect's ellipse in device units.
    // Start/End: the radials of Arc, Chord and Pie (device points), ArcDirection: the DC's.
    QRect Box;
    // Outline fills Out with the figures (Out's memory is reused from shape to shape).
    std::function<void(std::vector<TPathFigure>& Out, double L, double T, double R, double B)> Outline;
    QSize Corner;
    QPointF Start, End;
    int ArcDirection = AD_COUNTERCLOCKWISE;
    // OutlineKeyed: Outline's figures move with their box and depend on nothing but its size, the kind and
    // OutlineArgs (RoundRect's corner ellipse; the radials from the box's centre and the direction), so
    // that a driver may keep what it makes of them.
    bool OutlineKeyed = false;
    std::array<double, 5> OutlineArgs{};
    // The other kinds: the figures in device units (empty for box shapes: Outline gives theirs).
    std::vector<TPathFigure> Figures;
    // Device pixels the call may touch before clipping (for bounds accumulation).
    QRect Bounds;
};

// Text: one call per ExtTextOut (TextOut, DrawText and TabbedTextOut come down to it).
struct TTextCall {
    const TRealizedFont* Font = nullptr;  // the DC's font realised for the device; null: no font file
    QPointF Ref;                          // reference point, device units
    UINT Align = 0;                       // TA_* (horizontal and vertical alignment)
    UINT Options = 0;                     // ETO_*
    QRect Rect;                           // ETO_OPAQUE / ETO_CLIPPED rectangle, device units (inclusive)
    bool HasRect = false;
    bool OpaqueCells = false;             // background mode OPAQUE: character cells in the background colour
    QString Text;                         // as given
    std::vector<char32_t> Chars;          // the characters drawn
    std::vector<int> Advances;            // device pixels, one per character
    int Width = 0;                        // sum of the advances
    QRect Bounds;
};

// Bit transfers: BitBlt, StretchBlt, PatBlt, MaskBlt, TransparentBlt (and the DIB calls over them).
struct TTransferCall {
    QRect Dest;                           // device units, normalised
    bool MirrorX = false, MirrorY = false;
    TDeviceContext* Source = nullptr;     // null when the operation uses no source
    QRect SourceRect;                     // source device units, normalised
    DWORD Rop = SRCCOPY;                  // ROP3 (low 24 bits)
    const TGdiBitmap* Mask = nullptr;     // MaskBlt: chooses Rop (bit set) or BackRop per pixel
    QPoint MaskOrg;
    DWORD BackRop = 0;
    bool HasTransparent = false;          // TransparentBlt: source pixels of this colour are left out
    uint32_t Transparent = 0;             // 0xRRGGBB in the source's colours as read for the destination
    QRect Bounds;
};

// Areas filled with a paint through a ROP2: FillRect, FrameRect, InvertRect, FillRgn, PaintRgn, InvertRgn,
// FrameRgn, the underline of a DrawText prefix. The region is in device units.
enum class TRegionKind { FillRect, FrameRect, InvertRect, FillRgn, PaintRgn, InvertRgn, FrameRgn, Underline };
struct TRegionCall {
    TRegionKind Kind = TRegionKind::FillRect;
    QRegion Region;
    TPaint Paint;
    int Rop2 = R2_COPYPEN;
    QRect Bounds;
};

// Single pixels: SetPixel, DrawFocusRect's dotted frame.
struct TPixelCall {
    std::vector<QPoint> Points;  // device units, each once
    TPaint Paint;
    int Rop2 = R2_COPYPEN;
    QRect Bounds;
};

class TDCDriver {
public:
    virtual ~TDCDriver() = default;
    // The pixels drawn on, when the device has any (raster devices): read by GetPixel, FloodFill and
    // bit transfers from this DC; null for vector devices and recorders.
    virtual QImage* Pixels(TDeviceContext* D) { (void)D; return nullptr; }
    virtual void Figures(TDeviceContext* D, const TFigureCall& C) = 0;
    virtual void Text(TDeviceContext* D, const TTextCall& C) = 0;
    // False when the transfer cannot be done (a source without pixels).
    virtual bool Transfer(TDeviceContext* D, const TTransferCall& C) = 0;
    virtual void Region(TDeviceContext* D, const TRegionCall& C) = 0;
    virtual void Pixel(TDeviceContext* D, const TPixelCall& C) = 0;
    // Flood fills need the pixels: devices without them refuse.
    virtual bool FloodFill(TDeviceContext* D, QPoint P, COLORREF Color, UINT Type) {
        (void)D; (void)P; (void)Color; (void)Type;
        return false;
    }
    // The DC is being deleted (a recorder closes its stream, a printer its page).
    virtual void Detach(TDeviceContext* D) { (void)D; }
};

// The raster driver shared by image, window and bitmap DCs (also the drawing of the legacy vector
// targets, whose pixels go through a transparent image).
TDCDriver* RasterDriver();

// A DC drawing through Driver (owned by the DC from now on) on the device Target describes (also owned
// by the caller, outliving the DC). Kind is OBJ_DC, OBJ_ENHMETADC or OBJ_METADC.
HDC CreateDriverDC(TDCTarget* Target, std::unique_ptr<TDCDriver> Driver, int Kind = OBJ_DC);
// The driver of a DC (null for an invalid handle).
TDCDriver* GetDCDriver(HDC Dc);
