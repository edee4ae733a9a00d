#pragma once
// One DWG R2000 object while it is written: the data stream starts with the type, the data size in bits
// (filled in at the end), the object's own handle and its extended data (written by the common part);
// the handle stream is kept apart and joined at the bit where the data stream ends, as readers find it
// through that size.
#include "cad/DwgBits.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Object type numbers of R2000 used by the writer (classes from 500 have theirs in DwgFile.h).
enum TDwgType : uint16_t {
    dtText = 1, dtAttrib = 2, dtAttdef = 3, dtBlock = 4, dtEndblk = 5, dtSeqend = 6, dtInsert = 7,
    dtVertex2d = 10, dtVertex3d = 11, dtPolyline2d = 15, dtPolyline3d = 16, dtArc = 17, dtCircle = 18, dtLine = 19,
    dtDimensionLinear = 21, dtDimensionAligned = 22, dtPoint = 27, dtSolid = 31, dtTrace = 32, dtEllipse = 35,
    dtSpline = 36, dtDictionary = 42, dtMText = 44,
    dtBlockControl = 48, dtBlockHeader = 49, dtLayerControl = 50, dtLayer = 51, dtStyleControl = 52,
    dtStyle = 53, dtLtypeControl = 56, dtLtype = 57, dtViewControl = 60, dtView = 61, dtUcsControl = 62,
    dtUcs = 63, dtVportControl = 64, dtVport = 65, dtAppidControl = 66, dtAppid = 67,
    dtDimstyleControl = 68, dtDimstyle = 69, dtVxControl = 70, dtVx = 71, dtMlinestyle = 73,
    dtGroup = 72, dtLwPolyline = 77, dtHatch = 78, dtXRecord = 79,
    dtMInsert = 8, dtVertexMesh = 12, dtVertexPface = 13, dtVertexPfaceFace = 14, dtDimensionOrdinate = 20,
    dtDimensionAngular3Point = 23, dtDimensionAngular2Line = 24, dtDimensionRadius = 25, dtDimensionDiameter = 26,
    dt3dFace = 28, dtPolylinePface = 29, dtPolylineMesh = 30, dtViewport = 34, dtRay = 40, dtXline = 41,
    dtLeader = 45, dtTolerance = 46, dtShape = 33, dtRegion = 37, dt3dSolid = 38, dtBody = 39, dtMline = 47,
};

// Extended data of one application: its APPID entry and the items (TDwgItems, extended form).
struct TDwgExtendedData {
    uint64_t Application = 0;
    QByteArray Items;
};
// What any object may carry besides its own fields: extended data, an extension dictionary and the
// objects that react to it.
struct TDwgAttached {
    std::vector<TDwgExtendedData> ExtendedData;
    uint64_t XDictionary = 0;
    std::vector<uint64_t> Reactors;
    bool Empty() const { return ExtendedData.empty() && !XDictionary && Reactors.empty(); }
};

// Values by DXF group code, as extended data items (codes 1000-1071) or XRECORD items (any code). The
// kind of value follows from the code (DwgGroupKind); strings are bytes in the drawing's code page.
enum class TDwgGroupKind { None, String, Real, Point, Short, Long, Char, Binary, Handle };
TDwgGroupKind DwgGroupKind(int Code);
class TDwgItems {
public:
    // Extended: one byte of code (less 1000); strings with a byte count, a big-endian code page; points
    // only as 1010-1013 with their three reals. XRECORD: a short code; strings with a short count and a
    // one-byte code page.
    TDwgItems(bool Extended, uint16_t CodePage) : FExtended(Extended), FCodePage(CodePage) {}
    void String(int Code, const QByteArray& Text);
    void Real(int Code, double Value);
    void Point(int Code, double X, double Y, double Z);
    void Integer(int Code, int64_t Value);      // short, long or char by the code
    void Binary(int Code, const QByteArray& Bytes);
    void Handle(int Code, uint64_t Value);      // 8 bytes: extended highest first, XRECORD lowest first
    void Brace(bool Close);                     // 1002 "{" or "}"
    const QByteArray& Bytes() const { return FBytes; }

private:
    void Code(int Code);
    bool FExtended;
    uint16_t FCodePage;
    QByteArray FBytes;
};

class TDwgObjectWriter {
public:
    TDwgObjectWriter(uint16_t Type, uint64_t Handle);
    // The extended data, once and first (the common parts write it).
    void ExtendedData(const std::vector<TDwgExtendedData>& Data);
    TDwgBitWriter& Data() { return FData; }
    TDwgBitWriter& Handles() { return FHandles; }
    // The object's bytes (without its size and CRC: DwgObjectRecord adds them).
    QByteArray Finish();

private:
    TDwgBitWriter FData;
    TDwgBitWriter FHandles;
    int64_t FSizeAt = 0;    // class types (500 on) take a longer BS than the fixed ones
    bool FExtendedDone = false;
};

// The common part of a non-entity: its extended data, its reactors (the dictionaries that own it as an
// item, then the attached ones), its owner and extension dictionary.
void DwgNonEntityCommon(TDwgObjectWriter& Object, uint64_t Owner, const std::vector<uint64_t>& Reactors = {},
                        const TDwgAttached& Attached = {});

// A control object of the empty or filled tables: the entries it lists, then for BLOCK_CONTROL the
// model and paper space block headers and for LTYPE_CONTROL "ByBlock" and "ByLayer" (not counted);
// DIMSTYLE_CONTROL has no extra handles. Counts above 255 are refused for the tables one reader counts
// with a bit short (linetypes, views, UCSs, viewports, application ids, dimension styles, VX). Attached:
// the table's own extended data, extension dictionary and reactors (its TABLE object in DXF).
QByteArray DwgControlObject(uint16_t Type, uint64_t Handle, const std::vector<uint64_t>& Entries,
                            uint64_t Special1 = 0, uint64_t Special2 = 0, const TDwgAttached& Attached = {});

// The common part of an entity. Mode: 0 owner in the handle stream, 1 paper space, 2 model space.
// Linetype 0 means ByLayer; otherwise its handle is written (flags 3).
struct TDwgEntityCommon {
    unsigned Mode = 2;
    uint64_t Owner = 0;             // for mode 0
    uint16_t Color = 256;
    double LinetypeScale = 1.0;
    uint64_t Linetype = 0;
    bool Invisible = false;
    uint8_t Lineweight = 29;        // ByLayer
    uint64_t Layer = 0;
    uint64_t Previous = 0, Next = 0;
    TDwgAttached Attached{};
};
// Writes the data part now and the handles to the handle stream; an entity's own handles follow them.
void DwgEntityCommon(TDwgObjectWriter& Object, const TDwgEntityCommon& Common);
