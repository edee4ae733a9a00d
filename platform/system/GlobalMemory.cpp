/*
 * Keeps the address of every live block in one set, and the functions look a handle up there
 * before reading through it, so a pointer that is not in the set is refused without being touched.
 */
#include "platform/system/GlobalMemory.h"

#include <QByteArray>
#include <QSet>

#include <cstring>

namespace {

// The set is never deleted, so blocks can still be released while static objects are destroyed at
// exit.
QSet<const void*>& Blocks() {
    static QSet<const void*>* B = new QSet<const void*>;
    return *B;
}

}  // namespace

TGlobalBlock* GlobalBlock(HGLOBAL M) { return M && Blocks().contains(M) ? M : nullptr; }

HGLOBAL GlobalFromBytes(const QByteArray& Data) {
    HGLOBAL M = GlobalAlloc(GMEM_MOVEABLE, size_t(Data.size()));
    if (M && !Data.isEmpty()) std::memcpy(M->Data.data(), Data.constData(), size_t(Data.size()));
    return M;
}

bool IsGlobalBlock(const void* Mem) { return Mem && Blocks().contains(Mem); }

HGLOBAL GlobalAlloc(UINT Flags, size_t Bytes) {
    (void)Flags;  // blocks are always zeroed and never move while locked
    // More than 2 GiB (2147483648 bytes) is refused.
    if (Bytes > size_t(1) << 31) return nullptr;
    auto* B = new TGlobalBlock;
    B->Data = QByteArray(qsizetype(Bytes), '\0');
    Blocks().insert(B);
    return B;
}

void* GlobalLock(HGLOBAL Mem) {
    TGlobalBlock* B = GlobalBlock(Mem);
    if (!B) return nullptr;
    ++B->Locks;
    return B->Data.data();
}

BOOL GlobalUnlock(HGLOBAL Mem) {
    TGlobalBlock* B = GlobalBlock(Mem);
    if (!B || B->Locks == 0) return FALSE;
    // TRUE means still locked: with two locks the first call gives TRUE and the second FALSE.
    return --B->Locks > 0 ? TRUE : FALSE;
}

size_t GlobalSize(HGLOBAL Mem) {
    TGlobalBlock* B = GlobalBlock(Mem);
    return B ? size_t(B->Data.size()) : 0;
}

void GlobalRelease(HGLOBAL Mem) {
    if (!GlobalBlock(Mem)) return;
    Blocks().remove(Mem);
    delete Mem;
}

HGLOBAL GlobalFree(HGLOBAL Mem) {
    TGlobalBlock* B = GlobalBlock(Mem);
    if (!B || B->Clipboard) return Mem;
    GlobalRelease(B);
    return nullptr;
}

