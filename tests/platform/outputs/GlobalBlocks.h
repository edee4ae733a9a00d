#pragma once
// Global memory blocks from and to bytes, for the clipboard tests and their second program.
#include "platform/system/GlobalMemory.h"

#include <cstring>

inline HGLOBAL Block(const QByteArray& B) {
    HGLOBAL H = GlobalAlloc(GMEM_MOVEABLE, size_t(B.size()));
    std::memcpy(GlobalLock(H), B.constData(), size_t(B.size()));
    GlobalUnlock(H);
    return H;
}

inline QByteArray Bytes(HANDLE H) {
    auto* G = static_cast<HGLOBAL>(H);
    if (!IsGlobalBlock(G)) return {};
    QByteArray B(static_cast<const char*>(GlobalLock(G)), qsizetype(GlobalSize(G)));
    GlobalUnlock(G);
    return B;
}
