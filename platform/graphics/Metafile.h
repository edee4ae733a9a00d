#pragma once
// Enhanced metafiles (EMF) and Windows metafiles (WMF) with the Windows API names.
//
// A metafile handle holds the bytes of the documented file format: little-endian records of 32-bit
// type and size, starting with EMR_HEADER (bounds in reference-device pixels, frame in 0.01 mm, the
// reference device's size in pixels and millimetres) and ending with EMR_EOF. Bytes from outside are
// checked when a handle is made of them: a damaged file (a record running past the end, a size that is
// not a multiple of four, no header or no end record) is refused with a reason and nothing past the data
// is ever read. Playback skips records it does not know and records whose counts do not fit their size.
#include "platform/core/Exceptions.h"
#include "platform/graphics/GdiObjects.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

DECLARE_EXCEPTION(EMetafileError, Exception)

// ---- Record types ----
enum : DWORD {
    EMR_HEADER = 1, EMR_POLYBEZIER = 2, EMR_POLYGON = 3, EMR_POLYLINE = 4, EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6, EMR_POLYPOLYLINE = 7, EMR_POLYPOLYGON = 8, EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10, EMR_SETVIEWPORTEXTEX = 11, EMR_SETVIEWPORTORGEX = 12, EMR_SETBRUSHORGEX = 13,
    EMR_EOF = 14, EMR_SETPIXELV = 15, EMR_SETMAPPERFLAGS = 16, EMR_SETMAPMODE = 17, EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19, EMR_SETROP2 = 20, EMR_SETSTRETCHBLTMODE = 21, EMR_SETTEXTALIGN = 22,
    EMR_SETCOLORADJUSTMENT = 23, EMR_SETTEXTCOLOR = 24, EMR_SETBKCOLOR = 25, EMR_OFFSETCLIPRGN = 26,
    EMR_MOVETOEX = 27, EMR_SETMETARGN = 28, EMR_EXCLUDECLIPRECT = 29, EMR_INTERSECTCLIPRECT = 30,
    EMR_SCALEVIEWPORTEXTEX = 31, EMR_SCALEWINDOWEXTEX = 32, EMR_SAVEDC = 33, EMR_RESTOREDC = 34,
    EMR_SETWORLDTRANSFORM = 35, EMR_MODIFYWORLDTRANSFORM = 36, EMR_SELECTOBJECT = 37, EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39, EMR_DELETEOBJECT = 40, EMR_ANGLEARC = 41, EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43, EMR_ROUNDRECT = 44, EMR_ARC = 45, EMR_CHORD = 46, EMR_PIE = 47,
    EMR_SELECTPALETTE = 48, EMR_CREATEPALETTE = 49, EMR_SETPALETTEENTRIES = 50, EMR_RESIZEPALETTE = 51,
    EMR_REALIZEPALETTE = 52, EMR_EXTFLOODFILL = 53, EMR_LINETO = 54, EMR_ARCTO = 55, EMR_POLYDRAW = 56,
    EMR_SETARCDIRECTION = 57, EMR_SETMITERLIMIT = 58, EMR_BEGINPATH = 59, EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61, EMR_FILLPATH = 62, EMR_STROKEANDFILLPATH = 63, EMR_STROKEPATH = 64,
    EMR_FLATTENPATH = 65, EMR_WIDENPATH = 66, EMR_SELECTCLIPPATH = 67, EMR_ABORTPATH = 68,
    EMR_GDICOMMENT = 70, EMR_FILLRGN = 71, EMR_FRAMERGN = 72, EMR_INVERTRGN = 73, EMR_PAINTRGN = 74,
    EMR_EXTSELECTCLIPRGN = 75, EMR_BITBLT = 76, EMR_STRETCHBLT = 77, EMR_MASKBLT = 78, EMR_PLGBLT = 79,
    EMR_SETDIBITSTODEVICE = 80, EMR_STRETCHDIBITS = 81, EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83, EMR_EXTTEXTOUTW = 84, EMR_POLYBEZIER16 = 85, EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87, EMR_POLYBEZIERTO16 = 88, EMR_POLYLINETO16 = 89, EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91, EMR_POLYDRAW16 = 92, EMR_CREATEMONOBRUSH = 93, EMR_CREATEDIBPATTERNBRUSHPT = 94,
    EMR_EXTCREATEPEN = 95, EMR_POLYTEXTOUTA = 96, EMR_POLYTEXTOUTW = 97, EMR_SETICMMODE = 98,
    EMR_ALPHABLEND = 114, EMR_SETLAYOUT = 115, EMR_TRANSPARENTBLT = 116, EMR_GRADIENTFILL = 118,
};
constexpr DWORD ENHMETA_SIGNATURE = 0x464D4520;  // " EMF"
// Stock objects are selected by their index with this bit set.
constexpr DWORD ENHMETA_STOCK_OBJECT = 0x80000000;

// The header record as read (rectangles inclusive on all sides, as in the file).
struct ENHMETAHEADER {
    DWORD iType = EMR_HEADER;
    DWORD nSize = 0;
    TRect rclBounds;  // device units of the reference device
    TRect rclFrame;   // 0.01 mm
    DWORD dSignature = ENHMETA_SIGNATURE;
    DWORD nVersion = 0x10000;
    DWORD nBytes = 0;
    DWORD nRecords = 0;
    WORD nHandles = 1;
    WORD sReserved = 0;
    DWORD nDescription = 0;
    DWORD offDescription = 0;
    DWORD nPalEntries = 0;
    TSize szlDevice;       // reference device, pixels
    TSize szlMillimeters;  // reference device, millimetres
};

// A record as it lies in the data: nSize bytes, 4-aligned, parameters after the first eight bytes.
struct ENHMETARECORD {
    DWORD iType;
    DWORD nSize;
    DWORD dParm[1];
};

// The objects a metafile creates while it plays, by the index its records use (0 is the metafile).
struct HANDLETABLE {
    std::vector<HGDIOBJ> objectHandle;
};

struct TGdiEnhMetaFile : TGdiObject {
    TGdiEnhMetaFile() : TGdiObject(OBJ_ENHMETAFILE) {}
    QByteArray Bits;  // the whole checked file, nBytes long
    ENHMETAHEADER Header;
};
using HENHMETAFILE = TGdiEnhMetaFile*;

// ---- Checking and reading bytes ----

// Checks an EMF image and reads its header; an empty string when it is sound, else the reason.
// Trailing bytes past nBytes are allowed and ignored.
QString CheckEnhMetaFile(const QByteArray& Data, ENHMETAHEADER* Header = nullptr);
// The description strings of the header (application, then title), empty when there is none.
QStringList EnhMetaFileDescription(const QByteArray& Data);

// ---- Handles ----

// A handle over a copy of the bytes; null (with the reason in *Error) for a damaged image.
HENHMETAFILE SetEnhMetaFileBits(UINT Size, const BYTE* Data, QString* Error = nullptr);
HENHMETAFILE SetEnhMetaFileBits(const QByteArray& Data, QString* Error = nullptr);
// A picture the recorder of this process has just finished: its header is checked, its records (our
// writer's) are not walked once more.
HENHMETAFILE SetRecordedEnhMetaFileBits(const QByteArray& Data);
// Size needed when Buffer is null; else copies at most Size bytes (0 when the buffer is too small).
UINT GetEnhMetaFileBits(HENHMETAFILE Emf, UINT Size, BYTE* Buffer);
QByteArray EnhMetaFileBits(HENHMETAFILE Emf);
// Reads an .emf file; null when it cannot be read or is damaged.
HENHMETAFILE GetEnhMetaFile(const QString& FileName, QString* Error = nullptr);
// A copy in memory (FileName empty) or written to FileName (null when it cannot be written).
HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE Emf, const QString& FileName);
BOOL DeleteEnhMetaFile(HENHMETAFILE Emf);
// Size of the header when Header is null; else copies min(Size, header size) bytes' worth of fields.
UINT GetEnhMetaFileHeader(HENHMETAFILE Emf, UINT Size, ENHMETAHEADER* Header);
// The description (application \0 title \0 \0) as stored; its length in characters when Buffer is null.
UINT GetEnhMetaFileDescription(HENHMETAFILE Emf, UINT Size, char16_t* Buffer);
bool IsEnhMetaFile(const void* Emf);

// ---- Playback ----

// Returns nonzero to go on, zero to stop.
using ENHMFENUMPROC =
    std::function<int(HDC Dc, HANDLETABLE* Table, const ENHMETARECORD* Record, int Objects, void* Data)>;
// Plays the picture so that its frame fills Rect (logical units of Dc). The DC's state is kept.
BOOL PlayEnhMetaFile(HDC Dc, HENHMETAFILE Emf, const TRect* Rect);
// Calls Proc for every record in order; Proc may play it (PlayEnhMetaFileRecord), play a changed copy,
// or leave it out. Dc may be null to only walk the records (Rect is then ignored).
BOOL EnumEnhMetaFile(HDC Dc, HENHMETAFILE Emf, const ENHMFENUMPROC& Proc, void* Data, const TRect* Rect);
// Plays one record within EnumEnhMetaFile, with the table the callback was given.
BOOL PlayEnhMetaFileRecord(HDC Dc, HANDLETABLE* Table, const ENHMETARECORD* Record, UINT Objects);
// The frame of the picture in the reference device's pixels (what PlayEnhMetaFile maps onto Rect).
TRect EnhMetaFileFramePixels(const ENHMETAHEADER& Header);

// ---- Recording ----

// A DC that records what is drawn on it. Ref is the reference device (the screen when null); Frame the
// picture's frame in 0.01 mm (the bounds of what is drawn when null); Description "Application\0Title\0\0"
// (or empty). Returns null when Ref is not a valid DC.
HDC CreateEnhMetaFile(HDC Ref, const QString& FileName, const TRect* Frame, const QString& Description);
HENHMETAFILE CloseEnhMetaFile(HDC Dc);
bool IsEnhMetaFileDC(HDC Dc);

// A recorder driver on its own, for a driver that keeps a copy of what it draws (the printer's copies
// of pages): fed the calls of another DC, it gives the EMF of them. Pixels and MM describe the device.
class TDCDriver;
std::unique_ptr<TDCDriver> MakeEmfRecorderDriver(TSize Pixels, TSize MM, const TRect* Frame);
QByteArray FinishEmfRecorderDriver(TDCDriver* Driver);

// ---- Building records (the recorder, conversions and tests use it) ----

// Appends records to an EMF image and writes the header and end record around them.
class TEmfWriter {
public:
    TEmfWriter();
    // Starts a record; its size is filled in by End().
    void Begin(DWORD Type);
    void Put32(uint32_t V);
    void PutInt(int32_t V) { Put32(uint32_t(V)); }
    void Put16(uint16_t V);
    void PutFloat(float V);
    void PutRect(const TRect& R);  // as stored: four 32-bit values in the order given
    void PutPoint(int32_t X, int32_t Y) { PutInt(X); PutInt(Y); }
    void PutBytes(const QByteArray& B);
    void Pad4();
    void End();
    // A whole record of 32-bit parameters.
    void Record(DWORD Type, std::initializer_list<int32_t> Params);
    // EMR_EXTTEXTOUTW: Bounds (device, inclusive; empty right < left when unknown), the reference point,
    // options with their rectangle, the text and one advance per UTF-16 unit (none when Dx is empty).
    void ExtTextOutW(const TRect& Bounds, int X, int Y, UINT Options, const TRect& Rect, const QString& Text,
                     const std::vector<int>& Dx);
    // Grows the bounds by a rectangle of reference-device pixels (inclusive).
    void AddBounds(const TRect& R);
    void SetHandleCount(int N) { FHandles = N; }
    int HandleCount() const { return FHandles; }
    int RecordCount() const { return FRecords; }
    // The finished image: header (with Frame, or the bounds in 0.01 mm when Frame is null), the records
    // written so far and EMR_EOF. Device and Millimetres describe the reference device.
    QByteArray Finish(const TRect* Frame, TSize Device, TSize Millimetres, const QString& Description) const;
    // The same, handing over the records without copying them when the header fits the room kept with
    // ReserveHeader; the writer is empty afterwards.
    QByteArray TakeFinished(const TRect* Frame, TSize Device, TSize Millimetres, const QString& Description);
    // Keeps Bytes before the first record for the header (before anything is written).
    void ReserveHeader(int Bytes);
    bool HasBounds() const { return FHasBounds; }
    TRect Bounds() const { return FBounds; }

private:
    char* Grow(qsizetype Bytes);
    QByteArray Header(const TRect* Frame, TSize Device, TSize Millimetres, const QString& Description) const;
    static QByteArray EofRecord();
    QByteArray FData;      // sized to its room; the first FLen bytes are written
    qsizetype FLen = 0;
    int FGap = 0;  // bytes kept for the header before the records
    int FStart = -1;
    int FRecords = 0;
    int FHandles = 1;
    TRect FBounds;
    bool FHasBounds = false;
};

// ---- Windows metafiles ----

constexpr DWORD WMF_PLACEABLE_KEY = 0x9AC6CDD7;
enum : LONG { MM_METAFILE_INCH_DEFAULT = 1440 };

struct TGdiMetaFile : TGdiObject {
    TGdiMetaFile() : TGdiObject(OBJ_METAFILE) {}
    QByteArray Bits;  // the records from METAHEADER on, without a placeable header
};
using HMETAFILE = TGdiMetaFile*;

// The clipboard's and the host's form of a Windows metafile.
struct METAFILEPICT {
    LONG mm = MM_ANISOTROPIC;
    LONG xExt = 0;  // 0.01 mm for MM_ANISOTROPIC/MM_ISOTROPIC (a suggested size), else logical units
    LONG yExt = 0;
    HMETAFILE hMF = nullptr;
};

// The 22-byte header of a placeable metafile file.
struct TPlaceableHeader {
    TRect Box;        // logical units of the metafile (left, top, right, bottom as stored, 16-bit)
    WORD Inch = 1440; // logical units per inch
};

// Checks a Windows metafile (METAHEADER and records; no placeable header); empty when sound.
QString CheckWinMetaFile(const QByteArray& Data);
// Reads a .wmf file image: a placeable header (key, box, inch, checksum checked) and the metafile.
// False with the reason for a damaged image; a plain metafile without the header is accepted too
// (Placeable is then false).
bool ReadPlaceableMetaFile(const QByteArray& Data, TPlaceableHeader& Header, QByteArray& Records,
                           bool* Placeable = nullptr, QString* Error = nullptr);
// A .wmf file image: the placeable header (with its checksum) followed by the records.
QByteArray WritePlaceableMetaFile(const TPlaceableHeader& Header, const QByteArray& Records);
// The XOR of the first ten 16-bit words of a placeable header.
WORD PlaceableChecksum(const QByteArray& First20Bytes);

HMETAFILE SetMetaFileBitsEx(UINT Size, const BYTE* Data);
UINT GetMetaFileBitsEx(HMETAFILE Mf, UINT Size, void* Buffer);
BOOL DeleteMetaFile(HMETAFILE Mf);
bool IsMetaFile(const void* Mf);

// EMF from Windows metafile records. Pict gives the mapping and suggested size (0.01 mm) when not null,
// else the picture is taken as MM_ANISOTROPIC at the metafile's own window extent at 1440 units/inch.
// Ref is the reference device (screen when null).
HENHMETAFILE SetWinMetaFileBits(UINT Size, const BYTE* Data, HDC Ref, const METAFILEPICT* Pict);
// Windows metafile records of an EMF, for MapMode (MM_ANISOTROPIC: a window origin and extent in the
// units of the reference device's pixels are written). Size needed when Buffer is null.
UINT GetWinMetaFileBits(HENHMETAFILE Emf, UINT Size, BYTE* Buffer, int MapMode, HDC Ref);
QByteArray WinMetaFileBits(HENHMETAFILE Emf, int MapMode, HDC Ref);
