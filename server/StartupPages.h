#pragma once
// The memory start-up will touch, made present ahead in a few system calls. A page fault costs tens of
// microseconds on virtual machines, and start-up would take some hundreds of them in the program's code
// and in the heap it grows; populating the same pages at once costs a small part of that. It is done
// on the main thread before any other thread runs: populating while another thread of the process
// runs makes every page-table change interrupt that thread's processor, which on such machines slows
// both more than it gains.
#include <cstddef>

// The heap reserved for start-up and the program's own code and constants.
struct TStartupPages {
    char* HeapFrom = nullptr;  // page-aligned; empty range when nothing was reserved
    char* HeapTo = nullptr;
    bool Program = true;  // the executable's read-only segments too
    bool Huge = false;    // the heap range is whole huge pages, marked for the kernel to back as such
};

// Grows the heap's top to at least Bytes and keeps it so: the heap keeps Bytes spare when it shrinks,
// and blocks up to twice the growth come from the heap. Where the kernel gives huge pages on request
// (and HugePages), the range is Bytes rounded up to whole huge pages at the top's start, marked for
// them: a fault of a small page costs about as much as one of a huge page on virtual machines. Else it
// is the top's whole pages. Nothing is reserved for 0 or more than 16 MB, nor where the allocator is
// not the C library's (a sanitizer's, non-glibc).
TStartupPages ReserveStartupHeap(size_t Bytes, bool HugePages = true);
// Whether the kernel backs ranges marked for it with huge pages (transparent huge pages "always" or
// "madvise").
bool HugePagesOnRequest();
// Makes the pages of Pages present without touching them (MADV_POPULATE_READ/WRITE); the bytes made
// present, 0 where the kernel cannot (before Linux 5.14). Present pages keep their contents.
size_t PrefaultStartupPages(const TStartupPages& Pages);
// Both, for a start-up that allocates about HeapBytes: the bytes made present.
size_t PrepareStartupMemory(size_t HeapBytes);
