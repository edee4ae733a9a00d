#include "server/StartupPages.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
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

#ifdef __GLIBC__
constexpr size_t Limit = size_t(16) << 20;  // half the mapping threshold's limit
constexpr size_t HugePage = size_t(2) << 20;
void* KeptSpacer = nullptr;  // reachable, for leak checkers

// The heap's top made to begin 16 bytes before a huge-page boundary (its header takes those) and to
// hold whole huge pages from there, marked for the kernel to back with huge pages while still
// untouched: populating them is then one fault. A block reaching past them is taken from the top, the
// range is marked, and the block is shrunk in place to a spacer that ends at the top's header; the
// spacer stays allocated, its pages never touched, so that later blocks come from the huge pages.
bool ReserveHugeTop(size_t Bytes, TStartupPages& Pages) {
    const size_t Span = (Bytes + HugePage - 1) / HugePage * HugePage;
    const struct mallinfo2 Info = ::mallinfo2();
    const auto Break = reinterpret_cast<uintptr_t>(::sbrk(0));
    if (Info.keepcost == 0 || Info.keepcost > Break) return false;
    const uintptr_t Top = Break - Info.keepcost;  // the top chunk
    // Above the break: pages below it may have been touched by blocks since freed, and one present
    // small page keeps the kernel from putting a huge page around it.
    const uintptr_t From = (std::max(Top + 256, Break) + HugePage - 1) & ~uintptr_t(HugePage - 1);
    const size_t Ask = From + Span + size_t(::getpagesize()) - (Top + 16);
    if (Ask > Limit) return false;
    ::mallopt(M_TOP_PAD, int(Span));  // what the top keeps when it shrinks: the huge pages stay in it
    ::mallopt(M_MMAP_THRESHOLD, int(2 * Ask));
    void* Block = std::malloc(Ask);
    if (reinterpret_cast<uintptr_t>(Block) != Top + 16) {  // not the top's: a freed block held it
        std::free(Block);
        return false;
    }
    const bool Marked = ::madvise(reinterpret_cast<void*>(From), Span, MADV_HUGEPAGE) == 0;
    void* Spacer = std::realloc(Block, From - 16 - Top - 8);  // a chunk of From - 16 - Top bytes
    if (Spacer != Block) {
        std::free(Spacer);
        return false;
    }
    KeptSpacer = Spacer;
    if (!Marked) return false;
    Pages.HeapFrom = reinterpret_cast<char*>(From);
    Pages.HeapTo = reinterpret_cast<char*>(From + Span);
    Pages.Huge = true;
    return true;
}
#endif
}  // namespace

bool HugePagesOnRequest() {
    const int F = ::open("/sys/kernel/mm/transparent_hugepage/enabled", O_RDONLY | O_CLOEXEC);
    if (F < 0) return false;
    char Text[64];
    const ssize_t N = ::read(F, Text, sizeof Text - 1);
    ::close(F);
    if (N <= 0) return false;
    Text[N] = 0;
    return std::strstr(Text, "[always]") || std::strstr(Text, "[madvise]");
}

TStartupPages ReserveStartupHeap(size_t Bytes, bool HugePages) {
    TStartupPages Pages;
#ifdef __GLIBC__
    if (Bytes == 0 || Bytes > Limit) return Pages;
    if (HugePages && HugePagesOnRequest() && ReserveHugeTop(Bytes, Pages)) return Pages;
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
    (void)HugePages;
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
