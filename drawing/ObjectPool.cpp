/*
 * Hands out fixed-size cells from 64 KiB blocks and takes them back, with TGraphObject's new and
 * delete as the callers in an ordinary build. Allocate takes a cell from the first partial block
 * of its size class, or has NewBlock reuse an empty block or get a fresh one. Release finds the
 * block from the cell's address alone, and a block whose last cell returns goes through Retire to
 * the empty list or back to the system. The state of a block must match the list it is linked in,
 * since Unlist picks the list head from it.
 */
#include "drawing/ObjectPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ARD_POOL_BYPASSED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ARD_POOL_BYPASSED 1
#endif
#endif

// The header at the start of each block; the cells follow it. A cell finds its block by masking its
// address (blocks are aligned to their size).
struct alignas(128) TObjectPool::TBlock {
    // Full means on neither list, Partial on FPartial[Class], Empty on FEmpty.
    enum : uint8_t { Full, Partial, Empty };
    TBlock* Next = nullptr;  // in the class's partial list or the empty list
    TBlock* Prev = nullptr;
    TBlock* AllNext = nullptr;
    TBlock* AllPrev = nullptr;
    void* Free = nullptr;  // freed cells, each holding the next
    char* Bump = nullptr;  // the cells never handed out start here
    uint32_t Live = 0;
    uint32_t Class = 0;
    uint8_t State = Full;

    size_t CellSize() const { return (size_t(Class) + 1) * Granule; }
    char* End() { return reinterpret_cast<char*>(this) + BlockSize; }
    // With 192-byte cells, the 65408 bytes after the 128-byte header give 340 cells; the 128 bytes
    // left over are too few for another.
    bool HasRoom() { return Free || size_t(End() - Bump) >= CellSize(); }
    void Start(uint32_t C) {
        Free = nullptr;
        Bump = reinterpret_cast<char*>(this + 1);
        Live = 0;
        Class = C;
    }
};

namespace {
void PushFront(TObjectPool::TBlock*& Head, TObjectPool::TBlock* B) {
    B->Prev = nullptr;
    B->Next = Head;
    if (Head) Head->Prev = B;
    Head = B;
}
}  // namespace

TObjectPool::TBlock* TObjectPool::NewBlock(size_t Class) {
    TBlock* B = FEmpty;
    if (B) {
        FEmpty = B->Next;
        if (FEmpty) FEmpty->Prev = nullptr;
        --FEmptyCount;
    } else {
        B = new (::operator new(BlockSize, std::align_val_t(BlockSize))) TBlock();
        B->AllNext = FAll;
        if (FAll) FAll->AllPrev = B;
        FAll = B;
        ++FBlocks;
    }
    // An empty block may have served another class: with no cell in use it can be carved anew for
    // this one.
    B->Start(uint32_t(Class));
    B->State = TBlock::Partial;
    PushFront(FPartial[Class], B);
    return B;
}

void TObjectPool::Unlist(TBlock* B) {
    // Chosen before State changes below, because State and Class tell which list holds the block.
    TBlock*& Head = B->State == TBlock::Empty ? FEmpty : FPartial[B->Class];
    if (B->Prev)
        B->Prev->Next = B->Next;
    else
        Head = B->Next;
    if (B->Next) B->Next->Prev = B->Prev;
    B->Next = B->Prev = nullptr;
    if (B->State == TBlock::Empty) --FEmptyCount;
    B->State = TBlock::Full;
}

void TObjectPool::Retire(TBlock* B) {
    Unlist(B);
    // With 32 MiB to keep, up to 512 empty blocks stay; the next one is given back.
    if ((FEmptyCount + 1) * BlockSize <= FKeptEmptyBytes) {
        B->State = TBlock::Empty;
        PushFront(FEmpty, B);
        ++FEmptyCount;
        return;
    }
    if (B->AllPrev)
        B->AllPrev->AllNext = B->AllNext;
    else
        FAll = B->AllNext;
    if (B->AllNext) B->AllNext->AllPrev = B->AllPrev;
    --FBlocks;
    B->~TBlock();
    ::operator delete(B, std::align_val_t(BlockSize));
}

void* TObjectPool::Allocate(size_t Size) {
    if (Size == 0 || Size > MaxCell) {
        void* P = ::operator new(Size);
        ++FLive;
        return P;
    }
    // Sizes 177 to 192 share class 11, whose cells are 192 bytes; 1024 falls in class 63, the
    // last.
    const size_t Class = (Size - 1) / Granule;
    TBlock* B = FPartial[Class];
    if (!B) B = NewBlock(Class);
    void* P;
    if (B->Free) {
        P = B->Free;
        B->Free = *static_cast<void**>(P);
    } else {
        P = B->Bump;
        const size_t Cell = B->CellSize();
        B->Bump += Cell;
        // The constructor writes the whole cell: the cell two ahead is fetched for writing meanwhile.
        const char* Ahead = B->Bump + Cell;
        if (Ahead + Cell <= B->End())
            for (size_t Off = 0; Off < Cell; Off += 64) __builtin_prefetch(Ahead + Off, 1);
    }
    ++B->Live;
    ++FLive;
    // A block leaves the list with its last cell, so the head of a partial list has room and needs
    // no test above.
    if (!B->HasRoom()) Unlist(B);
    return P;
}

// Size must fall on the same side of MaxCell as in Allocate, as it alone tells a cell from a
// separate allocation.
void TObjectPool::Release(void* P, size_t Size) {
    if (!P) return;
    if (Size == 0 || Size > MaxCell) {
        ::operator delete(P);
        --FLive;
        return;
    }
    auto* B = reinterpret_cast<TBlock*>(reinterpret_cast<uintptr_t>(P) & ~uintptr_t(BlockSize - 1));
    *static_cast<void**>(P) = B->Free;
    B->Free = P;
    --B->Live;
    --FLive;
    // A full block is on no list; it must be back on one before Retire unlinks it.
    if (B->State == TBlock::Full) {
        B->State = TBlock::Partial;
        PushFront(FPartial[B->Class], B);
    }
    if (B->Live == 0) Retire(B);
}

void TObjectPool::ReleaseAll() {
    while (FAll) {
        TBlock* B = FAll;
        FAll = B->AllNext;
        B->~TBlock();
        ::operator delete(B, std::align_val_t(BlockSize));
    }
    for (TBlock*& H : FPartial) H = nullptr;
    FEmpty = nullptr;
    FEmptyCount = FBlocks = FLive = 0;
}

namespace {
// Never destroyed: objects freed at exit still give their cells back.
constinit TObjectPool GDrawingPool(32u << 20);
size_t GBypassedLive = 0;
}  // namespace

TObjectPool& DrawingObjectPool() { return GDrawingPool; }

bool DrawingObjectsPooled() {
#ifdef ARD_POOL_BYPASSED
    return false;
#else
    return true;
#endif
}

size_t DrawingObjectsLive() { return GDrawingPool.LiveCells() + GBypassedLive; }

// TGraphObject's operators live here, beside the switch.
#include "drawing/GraphObject.h"

void* TGraphObject::operator new(size_t Size) {
#ifdef ARD_POOL_BYPASSED
    void* P = ::operator new(Size);
    ++GBypassedLive;
    return P;
#else
    return GDrawingPool.Allocate(Size);
#endif
}

void TGraphObject::operator delete(void* P, size_t Size) {
#ifdef ARD_POOL_BYPASSED
    if (!P) return;
    --GBypassedLive;
    (void)Size;
    ::operator delete(P);  // unsized: clang offers the sized form only with -fsized-deallocation
#else
    // With a virtual destructor, Size is that of the object's real type, even when deleted through
    // a base pointer.
    GDrawingPool.Release(P, Size);
#endif
}
