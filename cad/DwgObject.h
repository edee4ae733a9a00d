#pragma once
// One DWG R2000 object while it is written: the data stream starts with the type, the data size in bits
// (filled in at the end), the object's own handle and no extended data; the handle stream is kept apart
// and joined at the bit where the data stream ends, as readers find it through that size.
#include "cad/DwgBits.h"

#include <cstdint>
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
    dtLwPolyline = 77, dtHatch = 78,
    dtMInsert = 8, dtVertexMesh = 12, dtVertexPface = 13, dtVertexPfaceFace = 14, dtDimensionOrdinate = 20,
    dtDimensionAngular3Point = 23, dtDimensionAngular2Line = 24, dtDimensionRadius = 25, dtDimensionDiameter = 26,
    dt3dFace = 28, dtPolylinePface = 29, dtPolylineMesh = 30, dtViewport = 34, dtRay = 40, dtXline = 41,
    dtLeader = 45, dtTolerance = 46,
};

class TDwgObjectWriter {
public:
    TDwgObjectWriter(uint16_t Type, uint64_t Handle);
    TDwgBitWriter& Data() { return FData; }
    TDwgBitWriter& Handles() { return FHandles; }
    // The object's bytes (without its size and CRC: DwgObjectRecord adds them).
    QByteArray Finish();

private:
    TDwgBitWriter FData;
    TDwgBitWriter FHandles;
    int64_t FSizeAt = 0;    // class types (500 on) take a longer BS than the fixed ones
};

// The common part of a non-entity: its reactors (the dictionaries that own it as an item), its owner
// and no extended dictionary.
void DwgNonEntityCommon(TDwgObjectWriter& Object, uint64_t Owner, const std::vector<uint64_t>& Reactors = {});

// A control object of the empty or filled tables: the entries it lists, then for BLOCK_CONTROL the
// model and paper space block headers and for LTYPE_CONTROL "ByBlock" and "ByLayer" (not counted);
// DIMSTYLE_CONTROL has no extra handles. Counts above 255 are refused for the tables one reader counts
// with a bit short (linetypes, views, UCSs, viewports, application ids, dimension styles, VX).
QByteArray DwgControlObject(uint16_t Type, uint64_t Handle, const std::vector<uint64_t>& Entries,
                            uint64_t Special1 = 0, uint64_t Special2 = 0);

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
};
// Writes the data part now and the handles to the handle stream; an entity's own handles follow them.
void DwgEntityCommon(TDwgObjectWriter& Object, const TDwgEntityCommon& Common);
