#include "server/StartupPages.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <link.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_READ
#define MADV_POPULATE_READ 22
#define MADV_POPULATE_WRITE 23
#endif

namespace {
uintptr_t PageDown(uintptr_t A) { return A & ~uintptr_t(::getpagesize() - 1); }
uintptr_t PageUp(uintptr_t A) { return PageDown(A + uintptr_t(::getpagesize() - 1)); }

size_t Populate(uintptr_t From, uintptr_t To, int Advice) {
    if (To <= From) return 0;
    return ::madvise(reinterpret_cast<void*>(From), To - From, Advice) == 0 ? To - From : 0;
}

// The executable's segments that are neither written nor relocated: code and constants.
int PopulateProgram(dl_phdr_info* Info, size_t, void* Total) {
    if (Info->dlpi_name && *Info->dlpi_name) return 0;  // a shared library
    for (int I = 0; I < Info->dlpi_phnum; ++I) {
        const ElfW(Phdr)& P = Info->dlpi_phdr[I];
        if (P.p_type != PT_LOAD || (P.p_flags & PF_W)) continue;
        const uintptr_t At = Info->dlpi_addr + P.p_vaddr;
        *static_cast<size_t*>(Total) += Populate(PageDown(At), PageUp(At + P.p_memsz), MADV_POPULATE_READ);
    }
    return 1;  // the executable comes first and alone
}
}  // namespace

TStartupPages ReserveStartupHeap(size_t Bytes) {
    TStartupPages Pages;
#ifdef __GLIBC__
    constexpr size_t Limit = size_t(16) << 20;  // half the mapping threshold's limit
    if (Bytes == 0 || Bytes > Limit) return Pages;
    // The heap's top (what allocations take once the freed blocks do not fit) ends at the break; the
    // top pad makes it keep Bytes when it shrinks.
    ::mallopt(M_TOP_PAD, int(Bytes));
    struct mallinfo2 Info = ::mallinfo2();
    if (Info.keepcost < Bytes) {
        // Grown by a block larger than every free one, so that it comes from the top (and below the
        // mapping threshold, from the heap), then given back to the top.
        const size_t Block = std::max(Bytes, Info.fordblks - Info.keepcost + size_t(::getpagesize()));
        if (Block > Limit) return Pages;
        ::mallopt(M_MMAP_THRESHOLD, int(2 * Block));
        void* volatile Grown = std::malloc(Block);  // volatile: the compiler drops a malloc freed unused
        std::free(Grown);
        Info = ::mallinfo2();
    }
    // The C library's own allocator only (a sanitizer's reports no top): anything else is no range of ours.
    const auto Break = reinterpret_cast<uintptr_t>(::sbrk(0));
    if (Info.keepcost == 0 || Info.keepcost > 4 * Limit || Info.keepcost > Break) return Pages;
    const uintptr_t From = PageUp(Break - Info.keepcost), To = PageDown(Break);
    if (To > From) {
        Pages.HeapFrom = reinterpret_cast<char*>(From);
        Pages.HeapTo = reinterpret_cast<char*>(To);
    }
#else
    (void)Bytes;
#endif
    return Pages;
}

size_t PrefaultStartupPages(const TStartupPages& Pages) {
    size_t Total = 0;
    if (Pages.Program) dl_iterate_phdr(PopulateProgram, &Total);
    return Total + Populate(reinterpret_cast<uintptr_t>(Pages.HeapFrom), reinterpret_cast<uintptr_t>(Pages.HeapTo),
                            MADV_POPULATE_WRITE);
}

size_t PrepareStartupMemory(size_t HeapBytes) { return PrefaultStartupPages(ReserveStartupHeap(HeapBytes)); }
