#pragma once
// Function numbers of Windows metafile records, and the conversions between the two metafile kinds
// that the metafile modules share.
#include "platform/graphics/Metafile.h"

enum : uint16_t {
    META_EOF = 0x0000, META_SAVEDC = 0x001E, META_REALIZEPALETTE = 0x0035, META_CREATEPALETTE = 0x00F7,
    META_SETBKMODE = 0x0102, META_SETMAPMODE = 0x0103, META_SETROP2 = 0x0104, META_SETPOLYFILLMODE = 0x0106,
    META_SETSTRETCHBLTMODE = 0x0107, META_SETTEXTCHAREXTRA = 0x0108, META_RESTOREDC = 0x0127,
    META_SELECTCLIPREGION = 0x012C, META_SELECTOBJECT = 0x012D, META_SETTEXTALIGN = 0x012E,
    META_DIBCREATEPATTERNBRUSH = 0x0142, META_DELETEOBJECT = 0x01F0, META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201, META_SETTEXTCOLOR = 0x0209, META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C, META_SETVIEWPORTORG = 0x020D, META_SETVIEWPORTEXT = 0x020E,
    META_LINETO = 0x0213, META_MOVETO = 0x0214, META_SELECTPALETTE = 0x0234, META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB, META_CREATEBRUSHINDIRECT = 0x02FC, META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325, META_EXCLUDECLIPRECT = 0x0415, META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418, META_RECTANGLE = 0x041B, META_SETPIXEL = 0x041F, META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538, META_ROUNDRECT = 0x061C, META_ESCAPE = 0x0626, META_CREATEREGION = 0x06FF,
    META_ARC = 0x0817, META_PIE = 0x081A, META_CHORD = 0x0830, META_DIBBITBLT = 0x0940,
    META_EXTTEXTOUT = 0x0A32, META_DIBSTRETCHBLT = 0x0B41, META_STRETCHDIB = 0x0F43,
};

// An EMF image of Windows metafile records (METAHEADER first): the window Box of the metafile maps onto
// the frame (0.01 mm) in MM_ANISOTROPIC/MM_ISOTROPIC; other modes keep the records' own mapping.
QByteArray WmfRecordsToEmf(const QByteArray& Records, const TRect& Box, const TRect& FrameHundredthsMM, int MapMode,
                           TSize RefPixels, TSize RefMM);
// The EMF of a placeable metafile file's header and records.
HENHMETAFILE EnhMetaFileFromPlaceable(const TPlaceableHeader& Header, const QByteArray& Records, HDC Ref);
// A Windows metafile's objects take the lowest free slot of its object table: marks it taken.
int TakeWmfSlot(std::vector<bool>& Slots);
