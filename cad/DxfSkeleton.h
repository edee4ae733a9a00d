#pragma once
// The text of an empty DXF R2000 drawing; the handles it uses stay below its $HANDSEED.
const char* DxfSkeletonR2000();

// Handles of the skeleton that new objects refer to.
enum : unsigned {
    dxfHandleBlockRecordTable = 0x1, dxfHandleLayerTable = 0x2, dxfHandleStyleTable = 0x3,
    dxfHandleLtypeTable = 0x5, dxfHandleAppIdTable = 0x9, dxfHandlePlotStyleNormal = 0xF,
    dxfHandleModelSpace = 0x1F, dxfHandlePaperSpace = 0x1B, dxfHandleRootDictionary = 0xC
};
