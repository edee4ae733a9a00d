#pragma once
// TObjectPool: the memory of the drawing objects. An object of 190 to 280 bytes is above the general
// allocator's small bins, so each free coalesced with its neighbours and loading and closing a big
// drawing spent a fifth of its time there. The pool hands out cells of one size class (16-byte steps,
// up to MaxCell) carved in order from 64 KiB blocks, and a freed cell goes back on its block's list.
// It only replaces new and delete (TGraphObject's operators): who owns and frees an object is unchanged,
// objects may move between drawings and be freed one by one. A block whose cells are all free is kept for
// reuse up to KeptEmptyBytes and handed back beyond that.
//
// Drawing objects belong to the user-interface thread, and so does the pool: it takes no lock.
// With AddressSanitizer the objects bypass the pool (each object its own allocation, so that the
// sanitiser sees every use after free and LeakSanitizer every object left behind); the pool's own
// tests still run it.
#include <cstddef>
#include <cstdint>

class TObjectPool {
public:
    static constexpr size_t BlockSize = 64 * 1024;
    static constexpr size_t Granule = 16;
    static constexpr size_t MaxCell = 1024;
    struct TBlock;

    constexpr explicit TObjectPool(size_t AKeptEmptyBytes) : FKeptEmptyBytes(AKeptEmptyBytes) {}
    TObjectPool(const TObjectPool&) = delete;
    TObjectPool& operator=(const TObjectPool&) = delete;
    // Hands every block back; cells still in use then are lost with them (tests only: the process's
    // pool is never destroyed, objects freed at exit still need it).
    void ReleaseAll();

    void* Allocate(size_t Size);
    void Release(void* P, size_t Size);

    // Cells in use (larger objects included), blocks held (in use or kept empty) and blocks kept empty.
    size_t LiveCells() const { return FLive; }
    size_t BlockCount() const { return FBlocks; }
    size_t EmptyBlockCount() const { return FEmptyCount; }

private:
    static constexpr size_t ClassCount = MaxCell / Granule;
    TBlock* FPartial[ClassCount] = {};  // per class, the blocks with a free cell
    TBlock* FEmpty = nullptr;           // blocks kept with no cell in use
    TBlock* FAll = nullptr;             // every block held (for ReleaseAll)
    size_t FKeptEmptyBytes;
    size_t FEmptyCount = 0;
    size_t FBlocks = 0;
    size_t FLive = 0;

    TBlock* NewBlock(size_t Class);
    void Unlist(TBlock* B);
    void Retire(TBlock* B);
};

// The pool TGraphObject's new and delete use.
TObjectPool& DrawingObjectPool();
// Whether the drawing objects come from it in this build (not under AddressSanitizer).
bool DrawingObjectsPooled();
// Drawing objects allocated and not yet freed, pooled or not.
size_t DrawingObjectsLive();
