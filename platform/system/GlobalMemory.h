#pragma once
// Global memory blocks, the form in which the clipboard and printer settings hand data around.
#include "platform/graphics/GdiTypes.h"

#include <cstddef>

#include <QByteArray>

struct TGlobalBlock {
    QByteArray Data;
    int Locks = 0;
    bool Clipboard = false;  // owned by the clipboard: callers cannot free it
};
using HGLOBAL = TGlobalBlock*;
using HANDLE = void*;
enum : UINT { GMEM_FIXED = 0x0000, GMEM_MOVEABLE = 0x0002, GMEM_ZEROINIT = 0x0040, GHND = 0x0042, GMEM_DDESHARE = 0x2000 };
HGLOBAL GlobalAlloc(UINT Flags, size_t Bytes);
void* GlobalLock(HGLOBAL Mem);
BOOL GlobalUnlock(HGLOBAL Mem);
size_t GlobalSize(HGLOBAL Mem);
// Null when freed, the block itself when it cannot be (it belongs to the clipboard).
HGLOBAL GlobalFree(HGLOBAL Mem);
bool IsGlobalBlock(const void* Mem);


// The block behind a handle (null for anything else), a block holding a copy of Data, and freeing a
// block whoever owns it (the clipboard's own use).
TGlobalBlock* GlobalBlock(HGLOBAL Mem);
HGLOBAL GlobalFromBytes(const QByteArray& Data);
void GlobalRelease(HGLOBAL Mem);
